/*
 * Splits a log-in command line into pairs of switch name and value, in their order of appearance.
 * The parser walks the text once, matching known names at each slash and using the same test to
 * see where an unquoted value ends. Repeated switches are all kept.
 */
#include "GwLoginSwitches.h"

#include <cwctype>

namespace {

const wchar_t* const kNames[] = {L"ipa", L"ipp", L"@u", L"pc", L"pr", L"ps", L"ph", L"la"};

// The prefix must be lower-case, since only the text is folded.
bool StartsNoCase(const std::wstring& text, size_t pos, const wchar_t* prefix) {
  for (size_t i = 0; prefix[i]; ++i)
    if (pos + i >= text.size() || towlower(text[pos + i]) != prefix[i]) return false;
  return true;
}

bool KnownSwitchAt(const std::wstring& text, size_t pos) {
  if (pos >= text.size() || text[pos] != L'/') return false;
  for (const wchar_t* n : kNames)
    if (StartsNoCase(text, pos + 1, n)) return true;
  return false;
}

}  // namespace

std::vector<std::pair<std::wstring, std::wstring>> ParseLoginSwitches(const std::wstring& text) {
  std::vector<std::pair<std::wstring, std::wstring>> out;
  size_t i = 0;
  while (i < text.size()) {
    if (iswspace(text[i])) {
      ++i;
      continue;
    }
    if (text[i] != L'/') {  // stray text: keep it as an unnamed switch
      size_t end = i;
      while (end < text.size() && !iswspace(text[end]) && text[end] != L'/') ++end;
      out.emplace_back(L"", text.substr(i, end - i));
      i = end;
      continue;
    }
    std::wstring name;
    for (const wchar_t* n : kNames)
      if (StartsNoCase(text, i + 1, n)) {
        name = n;
        break;
      }
    size_t pos = i + 1;
    if (name.empty()) {  // unknown switch: its letters are its name
      while (pos < text.size() && (iswalnum(text[pos]) || text[pos] == L'@')) name += towlower(text[pos++]);
    } else {
      pos += name.size();
    }
    if (pos < text.size() && text[pos] == L'-') ++pos;
    std::wstring value;
    if (pos < text.size() && text[pos] == L'"') {
      // Without a closing quote the value runs to the end of the text.
      size_t close = text.find(L'"', pos + 1);
      if (close == std::wstring::npos) close = text.size();
      value = text.substr(pos + 1, close - pos - 1);
      pos = close < text.size() ? close + 1 : close;
    } else {
      // A slash ends the value only if a known name follows, so values may contain slashes:
      // "/ph-a/b/pc-x" gives ph with "a/b" and pc with "x".
      size_t end = pos;
      while (end < text.size() && !iswspace(text[end]) && !KnownSwitchAt(text, end)) ++end;
      value = text.substr(pos, end - pos);
      pos = end;
    }
    out.emplace_back(name, value);
    i = pos;
  }
  return out;
}
