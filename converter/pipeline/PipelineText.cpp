/*
 * Converts and cuts text for the pipeline, with UTF-16 in wstring and UTF-8 in string. The
 * functions keep no state and can be called in any order. Malformed input never stops a
 * conversion: a lone surrogate or a bad byte becomes U+FFFD and the loop goes on.
 */
#include "PipelineText.h"

#include <windows.h>

#include <cstring>
#include <cwctype>

namespace pipeline {

std::wstring ToUpper(const std::wstring& text) {
  // The platform's own upper-casing, which covers every script, not only a to z.
  std::wstring out(text);
  // The buffer is changed in place, so the length stays the same. Empty text is skipped, as there
  // is nothing to convert.
  if (!out.empty()) CharUpperBuffW(&out[0], static_cast<DWORD>(out.size()));
  return out;
}

// An empty part counts as contained in every text.
bool Contains(const std::wstring& text, const std::wstring& part) {
  return text.find(part) != std::wstring::npos;
}

std::wstring ReplaceAll(std::wstring text, const std::wstring& from, const std::wstring& to) {
  // An empty search text matches at every position, so the loop below would never end.
  if (from.empty()) return text;
  size_t pos = 0;
  while ((pos = text.find(from, pos)) != std::wstring::npos) {
    text.replace(pos, from.size(), to);
    pos += to.size();
  }
  return text;
}

// The text is scanned once: removing "ab" from "aabb" leaves "ab", because the search goes on from
// the cut and does not step back.
std::wstring RemoveAll(std::wstring text, const std::wstring& part) {
  return ReplaceAll(std::move(text), part, L"");
}

std::wstring RemoveLineBreaks(const std::wstring& text) {
  std::wstring out;
  out.reserve(text.size());
  for (wchar_t c : text)
    if (c != L'\r' && c != L'\n') out += c;
  return out;
}

std::string ToUtf8(const std::wstring& text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    unsigned cp = static_cast<unsigned short>(text[i]);
    if (cp >= 0xD800 && cp < 0xDC00 && i + 1 < text.size()) {
      unsigned low = static_cast<unsigned short>(text[i + 1]);
      if (low >= 0xDC00 && low < 0xE000) {
        // Each half carries ten bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600, written
        // below as F0 9F 98 80.
        cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
        ++i;
      } else {
        // The unit after the unpaired half is not consumed; the next round encodes it by itself.
        cp = 0xFFFD;
      }
    } else if (cp >= 0xD800 && cp < 0xE000) {
      cp = 0xFFFD;  // lone surrogate
    }
    if (cp < 0x80) {
      out += static_cast<char>(cp);
    } else if (cp < 0x800) {
      out += static_cast<char>(0xC0 | (cp >> 6));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
      out += static_cast<char>(0xE0 | (cp >> 12));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (cp >> 18));
      out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    }
  }
  return out;
}

std::wstring FromUtf8(const std::string& text) {
  std::wstring out;
  out.reserve(text.size());
  const auto* s = reinterpret_cast<const unsigned char*>(text.data());
  size_t n = text.size();
  for (size_t i = 0; i < n;) {
    unsigned c = s[i];
    unsigned cp = 0xFFFD;
    // A byte that fits no branch below uses up just itself, so C3 41 gives U+FFFD and then "A".
    size_t len = 1;
    if (c < 0x80) {
      cp = c;
    } else if ((c & 0xE0) == 0xC0 && i + 1 < n && (s[i + 1] & 0xC0) == 0x80) {
      cp = ((c & 0x1F) << 6) | (s[i + 1] & 0x3F);
      len = 2;
      // Overlong forms are refused: C0 80 would decode to 0, and both bytes together become one
      // U+FFFD.
      if (cp < 0x80) cp = 0xFFFD;
    } else if ((c & 0xF0) == 0xE0 && i + 2 < n && (s[i + 1] & 0xC0) == 0x80 && (s[i + 2] & 0xC0) == 0x80) {
      cp = ((c & 0x0F) << 12) | ((s[i + 1] & 0x3F) << 6) | (s[i + 2] & 0x3F);
      len = 3;
      if (cp < 0x800 || (cp >= 0xD800 && cp < 0xE000)) cp = 0xFFFD;
    } else if ((c & 0xF8) == 0xF0 && i + 3 < n && (s[i + 1] & 0xC0) == 0x80 && (s[i + 2] & 0xC0) == 0x80 &&
               (s[i + 3] & 0xC0) == 0x80) {
      cp = ((c & 0x07) << 18) | ((s[i + 1] & 0x3F) << 12) | ((s[i + 2] & 0x3F) << 6) | (s[i + 3] & 0x3F);
      len = 4;
      if (cp < 0x10000 || cp > 0x10FFFF) cp = 0xFFFD;
    }
    i += len;
    if (cp >= 0x10000) {
      cp -= 0x10000;
      out += static_cast<wchar_t>(0xD800 + (cp >> 10));
      out += static_cast<wchar_t>(0xDC00 + (cp & 0x3FF));
    } else {
      out += static_cast<wchar_t>(cp);
    }
  }
  return out;
}

bool CopyToField(wchar_t* field, size_t units, const std::wstring& text) {
  if (units == 0) return text.empty();
  size_t n = text.size();
  bool whole = n <= units - 1;
  if (!whole) {
    n = units - 1;
    unsigned last = static_cast<unsigned short>(text[n - 1]);
    // With 3 units, "A" plus a surrogate pair is cut to 2 units, then to "A" alone.
    if (n > 0 && last >= 0xD800 && last < 0xDC00) --n;  // do not cut a surrogate pair
  }
  std::memcpy(field, text.data(), n * sizeof(wchar_t));
  field[n] = 0;
  return whole;
}

// A field without a terminator yields all its units.
std::wstring ReadField(const wchar_t* field, size_t units) {
  size_t n = 0;
  while (n < units && field[n] != 0) ++n;
  return std::wstring(field, n);
}

}  // namespace pipeline
