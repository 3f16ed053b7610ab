/*
 * Turns an item's body into RTF for a rich edit window. PreviewRtf reads the body file and picks a
 * route by its name and content: RTF passes unchanged, HTML is reduced to text by HtmlToText, MIME
 * source is loaded as a mail and its body taken, and the rest is read as UTF-8 text. The routes
 * other than RTF end in TextToRtf, and a file that can't be read gives way to the item's own text.
 * StreamRtfInto puts finished RTF into the window.
 */
#include "PreviewText.h"

#include <richedit.h>

#include "PipelineText.h"
#include "classlib/ControlsCommon.h"
#include "mime/MkEmail.h"

namespace {
// Changes A to Z alone, so the result keeps its length and does not depend on the locale; that is
// enough for the tag names and file extensions compared here.
std::wstring PreviewTextLower(std::wstring s) {
  for (auto& c : s)
    if (c >= L'A' && c <= L'Z') c = static_cast<wchar_t>(c - L'A' + L'a');
  return s;
}

// The size test comes first because the subtraction would wrap around for a text shorter than the
// tail.
bool EndsWith(const std::wstring& text, const std::wstring& tail) {
  return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

bool ReadFileBytes(const std::wstring& path, std::string& bytes) {
  HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  LARGE_INTEGER size{};
  // The file must be smaller than 64 MB (67,108,864 bytes), so its size also fits the DWORD that
  // ReadFile takes.
  bool ok = GetFileSizeEx(file, &size) && size.QuadPart < (64 << 20);
  if (ok) {
    bytes.resize(static_cast<size_t>(size.QuadPart));
    DWORD done = 0;
    // An empty file counts as read without a call to ReadFile; fewer bytes than the size promised
    // count as a failure.
    ok = bytes.empty() || (ReadFile(file, &bytes[0], static_cast<DWORD>(bytes.size()), &done, nullptr) &&
                           done == bytes.size());
  }
  CloseHandle(file);
  return ok;
}

// The Latin-1 letters and signs mail bodies name most.
wchar_t NamedEntity(const std::wstring& name) {
  static const struct {
    const wchar_t* name;
    wchar_t c;
  } kEntities[] = {
      {L"copy", 0xA9},   {L"reg", 0xAE},    {L"deg", 0xB0},    {L"euro", 0x20AC}, {L"laquo", 0xAB},
      {L"raquo", 0xBB},  {L"szlig", 0xDF},  {L"agrave", 0xE0}, {L"aacute", 0xE1}, {L"acirc", 0xE2},
      {L"auml", 0xE4},   {L"ccedil", 0xE7}, {L"egrave", 0xE8}, {L"eacute", 0xE9}, {L"ecirc", 0xEA},
      {L"iacute", 0xED}, {L"ntilde", 0xF1}, {L"oacute", 0xF3}, {L"ouml", 0xF6},   {L"uacute", 0xFA},
      {L"uuml", 0xFC},   {L"Auml", 0xC4},   {L"Ouml", 0xD6},   {L"Uuml", 0xDC},   {L"Eacute", 0xC9},
      {L"mdash", 0x2014}, {L"ndash", 0x2013}, {L"hellip", 0x2026},
  };
  // Case matters here: "auml" gives 0xE4 and "Auml" gives 0xC4. The 0 for an unknown name tells
  // HtmlToText to leave the ampersand in the text.
  for (const auto& e : kEntities)
    if (name == e.name) return e.c;
  return 0;
}

}  // namespace

std::wstring HtmlToText(const std::string& html) {
  std::wstring source = pipeline::FromUtf8(html);
  std::wstring out;
  size_t i = 0;
  bool skipping = false;  // inside <script> or <style>
  while (i < source.size()) {
    wchar_t c = source[i];
    if (c == L'<') {
      size_t close = source.find(L'>', i);
      // A tag that is never closed ends the text at its opening bracket.
      if (close == std::wstring::npos) break;
      std::wstring tag = PreviewTextLower(source.substr(i + 1, close - i - 1));
      // The search starts after a leading slash so that the slash stays in the name: "/div " gives
      // "/div", "br/" gives "br" and "p class=x" gives "p".
      std::wstring name = tag.substr(0, tag.find_first_of(L" \t\r\n/", tag[0] == L'/' ? 1 : 0));
      if (name == L"script" || name == L"style") skipping = true;
      if (name == L"/script" || name == L"/style") skipping = false;
      if (name == L"br" || name == L"/p" || name == L"/div" || name == L"/tr" || name == L"/h1" || name == L"/h2" ||
          name == L"/li")
        out += L"\n";
      i = close + 1;
      continue;
    }
    if (skipping) {
      ++i;
      continue;
    }
    if (c == L'&') {
      size_t semi = source.find(L';', i);
      // At most seven characters may stand between & and the semicolon, so an ampersand in running
      // text is not paired with a semicolon far behind it.
      if (semi != std::wstring::npos && semi - i <= 8) {
        std::wstring entity = source.substr(i + 1, semi - i - 1);
        wchar_t decoded = 0;
        if (entity == L"amp") decoded = L'&';
        else if (entity == L"lt") decoded = L'<';
        else if (entity == L"gt") decoded = L'>';
        else if (entity == L"quot") decoded = L'"';
        else if (entity == L"nbsp") decoded = L' ';
        else if (entity == L"apos") decoded = L'\'';
        else if (!entity.empty() && entity[0] == L'#')
          decoded = static_cast<wchar_t>(entity.size() > 1 && (entity[1] == L'x' || entity[1] == L'X')
                                             ? wcstol(entity.c_str() + 2, nullptr, 16)
                                             : wcstol(entity.c_str() + 1, nullptr, 10));
        else decoded = NamedEntity(entity);
        // A decoded character is added directly, past the collapsing of blanks below, so two
        // &nbsp; in a row stay two blanks. When nothing was decoded, the & goes out as an ordinary
        // character and the scan goes on right behind it.
        if (decoded) {
          out += decoded;
          i = semi + 1;
          continue;
        }
      }
    }
    if (c == L'\r' || c == L'\n' || c == L'\t') c = L' ';
    // Runs of blanks collapse as a browser would show them.
    if (!(c == L' ' && !out.empty() && (out.back() == L' ' || out.back() == L'\n'))) out += c;
    ++i;
  }
  return out;
}

namespace {
// Characters of the Chinese, Japanese and Korean scripts, with their punctuation and full-width forms.
bool IsCjkCharacter(wchar_t c) {
  return (c >= 0x1100 && c <= 0x11FF) || (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xA960 && c <= 0xA97F) ||
         (c >= 0xAC00 && c <= 0xD7FF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) ||
         (c >= 0xFF00 && c <= 0xFFEF);
}
}  // namespace

std::string TextToRtf(const std::wstring& text) {
  // CJK characters are written in a CJK face of their own, as rich text of such text carries it:
  // a rich edit window draws a character only from the font of its run, and Arial has none of them.
  bool hasCjk = false;
  for (wchar_t c : text) hasCjk = hasCjk || IsCjkCharacter(c);
  std::string rtf = hasCjk ? "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}{\\f1\\fnil\\fcharset134 Microsoft YaHei;}}\\f0\\fs20 "
                           : "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 ";
  bool inCjkFont = false;
  for (size_t i = 0; i < text.size(); ++i) {
    wchar_t c = text[i];
    // The font is switched only where the script changes, so a run of CJK characters costs one \f1
    // and the next other character one \f0. Line ends never switch it.
    if (c != L'\r' && c != L'\n' && IsCjkCharacter(c) != inCjkFont) {
      inCjkFont = !inCjkFont;
      rtf += inCjkFont ? "\\f1 " : "\\f0 ";
    }
    if (c == L'\\' || c == L'{' || c == L'}') {
      rtf += '\\';
      rtf += static_cast<char>(c);
    } else if (c == L'\n') {
      rtf += "\\par\n";
    } else if (c == L'\r') {
      // The \r of a \r\n pair is skipped and its \n writes the paragraph, so a pair gives one
      // \par; a lone \r gives one too.
      if (i + 1 < text.size() && text[i + 1] == L'\n') continue;
      rtf += "\\par\n";
    } else if (c < 0x80) {
      rtf += static_cast<char>(c);
    } else {
      rtf += "\\u" + std::to_string(static_cast<short>(c)) + "?";
    }
  }
  rtf += "}";
  return rtf;
}

bool LooksLikeMimeSource(const std::string& bytes) {
  // A header section: "Name: value" lines (or their continuations) up to a blank line, with
  // at least one field that only a message has.
  bool messageField = false;
  size_t at = 0;
  for (int lines = 0; at < bytes.size() && lines < 1000; ++lines) {
    size_t end = bytes.find('\n', at);
    if (end == std::string::npos) return false;
    std::string line = bytes.substr(at, end - at);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    at = end + 1;
    // The blank line decides: it must follow at least one header line, and one of the known fields
    // must have been seen. Bytes that end, or reach 1000 lines, before such a line are not taken
    // for a message.
    if (line.empty()) return lines > 0 && messageField;
    if (line[0] == ' ' || line[0] == '\t') {
      if (lines == 0) return false;
      continue;
    }
    size_t colon = line.find(':');
    if (colon == std::string::npos || colon == 0) return false;
    // A field name holds printable ASCII without blanks, so a sentence such as "Please note: ..."
    // is refused at its blank.
    for (size_t i = 0; i < colon; ++i)
      if (line[i] <= ' ' || line[i] > '~') return false;
    std::string name = line.substr(0, colon);
    for (auto& c : name)
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (name == "mime-version" || name == "content-type" || name == "from" || name == "subject" || name == "date")
      messageField = true;
  }
  return false;
}

std::wstring MimeSourceBody(const std::string& bytes) {
  MkEmail email;
  // Both branches below decode the body as UTF-8, so the mail object is switched to it before
  // loading.
  email.put_Utf8(true);
  if (!email.LoadEmlBytes(bytes.data(), static_cast<unsigned>(bytes.size()), nullptr)) return std::wstring();
  MkString body;
  if (email.GetHtmlBody(body)) return HtmlToText(body.getString());
  if (email.GetPlainTextBody(body)) return pipeline::FromUtf8(body.getString());
  return std::wstring();
}

std::string PreviewRtf(const std::wstring& bodyFilePath, const std::wstring& itemText) {
  std::string bytes;
  if (!bodyFilePath.empty() && ReadFileBytes(bodyFilePath, bytes)) {
    std::wstring lower = PreviewTextLower(bodyFilePath);
    if (EndsWith(lower, L".rtf") || bytes.compare(0, 5, "{\\rtf") == 0) return bytes;
    if (EndsWith(lower, L".htm") || EndsWith(lower, L".html")) return TextToRtf(HtmlToText(bytes));
    // The engine may hand over the message's MIME source: its body is what the operator reads.
    if (LooksLikeMimeSource(bytes)) {
      std::wstring body = MimeSourceBody(bytes);
      // An empty body means that the mail did not load or held no text; the item's own text is
      // shown then.
      return TextToRtf(body.empty() ? itemText : body);
    }
    return TextToRtf(pipeline::FromUtf8(bytes));
  }
  // No body file: the item's own text, never what was shown before.
  return TextToRtf(itemText);
}

bool IsHtmlBodyFile(const std::wstring& path) {
  std::wstring lower = PreviewTextLower(path);
  if (!EndsWith(lower, L".htm") && !EndsWith(lower, L".html")) return false;
  // A folder whose name ends in .htm is refused as well as a missing file.
  DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

void StreamRtfInto(HWND richEdit, const std::string& rtf) {
  AfxStreamInRichEdit(richEdit, rtf, SF_RTF);
  // The preview is for reading: no selection is left behind.
  SendMessageW(richEdit, EM_SETSEL, 0, 0);
}
