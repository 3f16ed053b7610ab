/*
 * Builds the complete text of a mail message from a ComposedMessage, and supplies the UTF-8, file
 * type and date helpers that go with it. ComposeMime writes the header fields, then one text part,
 * and wraps that part together with the attachments in multipart/mixed when there are attachments.
 * Address lists, the subject and attachment names pass through OneLine before they are quoted or
 * encoded. Each part string begins with its own header fields, which is why a lone text part can
 * be appended straight to the message header. Nothing is kept between calls.
 */
#include "MimeComposer.h"

#include <windows.h>

#include <cstring>

namespace cdo {
namespace {

const char kBase64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
// RFC 2045 allows at most 76 characters in a line of base64 or quoted-printable. Header folding
// aims at the same width but lets a long token exceed it.
const size_t kFoldWidth = 76;
// The RFC 5322 limit for one line, not counting its CRLF.
const size_t kMaxLine = 998;

// Encodes three bytes at a time into four characters and pads a short last group with '='. The
// single byte 0x41 gives v = 0x410000, whose top two six-bit groups are both 16, so the output is
// "QQ==". A lineWidth of 0 means no line breaks, as encoded words need.
std::string Base64(const std::string& in, size_t lineWidth) {
  std::string out;
  out.reserve(in.size() * 4 / 3 + in.size() / 38 + 8);
  size_t lineLen = 0;
  for (size_t i = 0; i < in.size(); i += 3) {
    unsigned v = static_cast<unsigned char>(in[i]) << 16;
    size_t n = in.size() - i;
    if (n > 1) v |= static_cast<unsigned char>(in[i + 1]) << 8;
    if (n > 2) v |= static_cast<unsigned char>(in[i + 2]);
    out += kBase64[(v >> 18) & 63];
    out += kBase64[(v >> 12) & 63];
    out += n > 1 ? kBase64[(v >> 6) & 63] : '=';
    out += n > 2 ? kBase64[v & 63] : '=';
    lineLen += 4;
    // The last test keeps a break from following the final group, so the output does not end in
    // CRLF.
    if (lineWidth && lineLen >= lineWidth && i + 3 < in.size()) {
      out += "\r\n";
      lineLen = 0;
    }
  }
  return out;
}

// Tab is the one control character accepted; empty text counts as plain.
bool IsPlainAscii(const std::wstring& text) {
  for (wchar_t c : text)
    if (c >= 0x7F || (c < 0x20 && c != L'\t')) return false;
  return true;
}

// Header values never carry line breaks of their own: a CR or LF would start a new field.
std::wstring OneLine(const std::wstring& text) {
  // Characters are replaced one for one, so a CRLF turns into two blanks. In a subject that double
  // blank then makes UnstructuredField choose encoded words.
  std::wstring out = text;
  for (wchar_t& c : out)
    if (c == L'\r' || c == L'\n' || c == 0) c = L' ';
  return out;
}

// RFC 2047 encoded words of at most 45 UTF-8 bytes each, never splitting a character.
std::vector<std::string> EncodedWords(const std::wstring& text) {
  std::string utf8 = WideToUtf8(text);
  std::vector<std::string> words;
  size_t pos = 0;
  while (pos < utf8.size()) {
    // A byte of the form 10xxxxxx continues a character, so the cut moves back to that character's
    // first byte. If a three-byte character occupies bytes 44 to 46, end goes from 45 to 44 and
    // the character opens the next word. The test against pos + 1 ensures that each round consumes
    // at least one byte.
    size_t end = pos + 45 < utf8.size() ? pos + 45 : utf8.size();
    while (end < utf8.size() && end > pos + 1 && (static_cast<unsigned char>(utf8[end]) & 0xC0) == 0x80) --end;
    // 45 bytes become 60 base64 characters; with 12 for the frame the word has 72, within the 75
    // that RFC 2047 permits.
    words.push_back("=?utf-8?B?" + Base64(utf8.substr(pos, end - pos), 0) + "?=");
    pos = end;
  }
  return words;
}

// Appends `tokens` to a field, folding between tokens so that lines stay near 76 characters.
std::string FoldTokens(const std::string& name, const std::vector<std::string>& tokens, const char* separator) {
  std::string out = name + ":";
  size_t lineLen = out.size();
  for (size_t i = 0; i < tokens.size(); ++i) {
    std::string piece = tokens[i] + (i + 1 < tokens.size() ? separator : "");
    // The second test keeps the first token on the line of the field name, however long it is.
    // After "Subject:" a 72-character word makes 8 + 1 + 72 = 81, over 76, but lineLen is still 8
    // and not above 7 + 1, so there is no fold.
    if (lineLen + 1 + piece.size() > kFoldWidth && lineLen > name.size() + 1) {
      out += "\r\n";
      lineLen = 0;
    }
    // After a fold this blank marks the line as a continuation; without it the line would be read
    // as a new field.
    out += " " + piece;
    lineLen += 1 + piece.size();
  }
  return out + "\r\n";
}

// Runs of blanks yield no empty words, and a blank or empty text yields an empty list.
std::vector<std::string> SplitWords(const std::string& text) {
  std::vector<std::string> words;
  std::string word;
  for (char c : text) {
    if (c == ' ' || c == '\t') {
      if (!word.empty()) words.push_back(word);
      word.clear();
    } else {
      word += c;
    }
  }
  if (!word.empty()) words.push_back(word);
  return words;
}

std::string UnstructuredField(const std::string& name, const std::wstring& rawValue) {
  std::wstring value = OneLine(rawValue);
  if (IsPlainAscii(value)) {
    std::vector<std::string> words = SplitWords(WideToUtf8(value));
    bool fits = true;
    // The 2 stands for the colon and the blank after the name. For "Subject" the longest word that
    // fits has 989 characters, as 989 + 7 + 2 = 998.
    for (const std::string& w : words) fits = fits && w.size() + name.size() + 2 <= kMaxLine;
    // Folding at blanks would collapse runs of blanks; keep such values exact through encoding.
    bool singleBlanks = value.find(L"  ") == std::wstring::npos && value.find(L'\t') == std::wstring::npos &&
                        (value.empty() || (value.front() != L' ' && value.back() != L' '));
    if (fits && singleBlanks) return FoldTokens(name, words, "");
  }
  // Blanks inside the value are carried in the base64 data. Those between neighbouring encoded
  // words are dropped by decoders, so folding there does not alter the text.
  return FoldTokens(name, EncodedWords(value), "");
}

bool NeedsQuoting(const std::string& phrase) {
  for (char c : phrase)
    if (std::strchr("()<>@,;:\\\".[]", c)) return true;
  return false;
}

std::string Trim(const std::string& s) {
  size_t b = s.find_first_not_of(" \t");
  if (b == std::string::npos) return std::string();
  size_t e = s.find_last_not_of(" \t");
  return s.substr(b, e - b + 1);
}

// Splits an address list at ',' and ';' outside quotes and angle brackets.
std::vector<std::wstring> SplitAddresses(const std::wstring& list) {
  std::vector<std::wstring> items;
  std::wstring current;
  bool quoted = false;
  int angle = 0;
  for (wchar_t c : list) {
    if (c == L'"') quoted = !quoted;
    if (!quoted && c == L'<') ++angle;
    if (!quoted && c == L'>' && angle > 0) --angle;
    if (!quoted && angle == 0 && (c == L',' || c == L';')) {
      items.push_back(current);
      current.clear();
    } else {
      current += c;
    }
  }
  // The last item has no separator after it. It is pushed even when empty, and AddressField skips
  // blank items.
  items.push_back(current);
  return items;
}

std::string RenderPhrase(const std::wstring& name) {
  // Encoded words stay outside quotes because decoders do not look for them inside a quoted
  // string.
  if (!IsPlainAscii(name)) {
    std::string out;
    for (const std::string& w : EncodedWords(name)) out += (out.empty() ? "" : " ") + w;
    return out;
  }
  std::string phrase = WideToUtf8(name);
  // A name such as Sales, West has to be quoted, or its comma would split the entry into two
  // addresses.
  if (!NeedsQuoting(phrase)) return phrase;
  std::string quoted = "\"";
  for (char c : phrase) {
    if (c == '"' || c == '\\') quoted += '\\';
    quoted += c;
  }
  return quoted + "\"";
}

std::string RenderAddress(const std::wstring& item) {
  std::wstring text = item;
  // Searching from the end takes the last bracket pair as the address, so a '<' earlier in the
  // item stays in the name.
  size_t lt = text.rfind(L'<');
  size_t gt = text.rfind(L'>');
  if (lt != std::wstring::npos && gt != std::wstring::npos && gt > lt) {
    std::wstring name = text.substr(0, lt);
    std::wstring addr = text.substr(lt + 1, gt - lt - 1);
    std::string nameUtf8 = Trim(WideToUtf8(name));
    if (nameUtf8.size() >= 2 && nameUtf8.front() == '"' && nameUtf8.back() == '"') {
      // An already quoted phrase: unquote so that it is quoted once, correctly.
      std::string inner;
      for (size_t i = 1; i + 1 < nameUtf8.size(); ++i) {
        // Drops the backslash and keeps the character after it. The bound stops a backslash just
        // before the closing quote from skipping past it.
        if (nameUtf8[i] == '\\' && i + 2 < nameUtf8.size()) ++i;
        inner += nameUtf8[i];
      }
      nameUtf8 = inner;
    }
    std::string address = Trim(WideToUtf8(addr));
    if (nameUtf8.empty()) return "<" + address + ">";
    return RenderPhrase(Utf8ToWide(nameUtf8)) + " <" + address + ">";
  }
  std::string plain = Trim(WideToUtf8(text));
  // A bare address goes out untouched. Text without '@', with a blank or with other than plain
  // ASCII is written as a phrase instead.
  if (plain.find('@') != std::string::npos && IsPlainAscii(text) && plain.find(' ') == std::string::npos)
    return plain;
  return RenderPhrase(Utf8ToWide(plain));
}

std::string AddressField(const std::string& name, const std::wstring& list) {
  std::vector<std::string> tokens;
  for (const std::wstring& item : SplitAddresses(OneLine(list))) {
    if (Trim(WideToUtf8(item)).empty()) continue;
    tokens.push_back(RenderAddress(item));
  }
  // A list with no usable entry gives no field at all, unlike Subject, which ComposeMime writes
  // even when empty.
  if (tokens.empty()) return std::string();
  return FoldTokens(name, tokens, ",");
}

// Turns a lone CR, a lone LF and a CRLF pair into one CRLF each. IsSevenBitSafe and
// QuotedPrintable rely on this form to find the line ends.
std::string WithCrLf(const std::string& text) {
  std::string out;
  out.reserve(text.size() + text.size() / 40);
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '\r') {
      out += "\r\n";
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else if (c == '\n') {
      out += "\r\n";
    } else {
      out += c;
    }
  }
  return out;
}

bool IsSevenBitSafe(const std::string& crlfText) {
  size_t lineLen = 0;
  for (char ch : crlfText) {
    unsigned char c = static_cast<unsigned char>(ch);
    if (c >= 0x80 || c == 0) return false;
    if (c == '\n') {
      lineLen = 0;
    } else if (++lineLen > kMaxLine) {
      return false;
    }
  }
  return true;
}

std::string QuotedPrintable(const std::string& crlfText) {
  static const char hex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(crlfText.size() * 11 / 10 + 16);
  size_t lineLen = 0;
  for (size_t i = 0; i < crlfText.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(crlfText[i]);
    // Real line ends are copied as they are; encoding them would join the text into a single line.
    if (c == '\r' && i + 1 < crlfText.size() && crlfText[i + 1] == '\n') {
      out += "\r\n";
      ++i;
      lineLen = 0;
      continue;
    }
    // A blank or tab at the end of a line may be stripped in transit, so it is written as =20 or
    // =09.
    bool atLineEnd = i + 1 == crlfText.size() || crlfText[i + 1] == '\r';
    std::string piece;
    if ((c >= 33 && c <= 126 && c != '=') || ((c == ' ' || c == '\t') && !atLineEnd)) {
      piece = static_cast<char>(c);
    } else {
      piece = "=";
      piece += hex[c >> 4];
      piece += hex[c & 15];
    }
    // One column is held back for the '=' of the soft break, which keeps lines within 76. The test
    // uses the whole piece, so an escape such as =C3 is not cut in two.
    if (lineLen + piece.size() > kFoldWidth - 1) {
      out += "=\r\n";
      lineLen = 0;
    }
    out += piece;
    lineLen += piece.size();
  }
  return out;
}

std::string TextPart(const std::wstring& body, const char* subtype) {
  std::string content = WithCrLf(WideToUtf8(body));
  std::string out = std::string("Content-Type: text/") + subtype + "; charset=\"utf-8\"\r\n";
  // Plain ASCII with short lines stays readable as 7bit. Otherwise quoted-printable both escapes
  // the high bytes and breaks the long lines. The charset is the same either way.
  if (IsSevenBitSafe(content)) {
    out += "Content-Transfer-Encoding: 7bit\r\n\r\n" + content;
  } else {
    out += "Content-Transfer-Encoding: quoted-printable\r\n\r\n" + QuotedPrintable(content);
  }
  return out;
}

// RFC 2231 extended value: utf-8''percent-encoded.
std::string ExtendedParameter(const std::string& name, const std::wstring& value) {
  static const char hex[] = "0123456789ABCDEF";
  std::string encoded = name + "*=utf-8''";
  for (unsigned char c : WideToUtf8(value)) {
    // The characters ', * and % are left out of this list because they have a role of their own in
    // the extended syntax. U+00E9 is C3 A9 in UTF-8 and becomes %C3%A9.
    if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || std::strchr("!#$&+-.^_`|~", c)) {
      encoded += static_cast<char>(c);
    } else {
      encoded += '%';
      encoded += hex[c >> 4];
      encoded += hex[c & 15];
    }
  }
  return encoded;
}

std::string NameParameter(const std::string& name, const std::wstring& value) {
  std::wstring clean = OneLine(value);
  bool simple = IsPlainAscii(clean) && clean.find(L'"') == std::wstring::npos &&
                clean.find(L'\\') == std::wstring::npos && clean.size() < 200;
  // The value has no quote or backslash at this point, so it can stand between quotes without
  // escaping.
  if (simple) return name + "=\"" + WideToUtf8(clean) + "\"";
  return ExtendedParameter(name, clean);
}

std::string AttachmentPart(const ComposedAttachment& a) {
  std::string out = "Content-Type: " + a.contentType + ";\r\n\t" + NameParameter("name", a.fileName) + "\r\n";
  // MIME forbids base64 and quoted-printable on message/rfc822, so an attached message is copied
  // in with normalized line ends, and the transfer encoding only describes what it contains.
  if (a.contentType == "message/rfc822") {
    std::string content = WithCrLf(a.data);
    bool sevenBit = IsSevenBitSafe(content);
    bool shortLines = true;
    size_t lineLen = 0;
    for (char c : content) {
      lineLen = c == '\n' ? 0 : lineLen + 1;
      shortLines = shortLines && lineLen <= kMaxLine;
    }
    out += std::string("Content-Transfer-Encoding: ") + (sevenBit ? "7bit" : shortLines ? "8bit" : "binary") + "\r\n";
    out += "Content-Disposition: attachment;\r\n\t" + NameParameter("filename", a.fileName) + "\r\n\r\n";
    out += content;
    return out;
  }
  out += "Content-Transfer-Encoding: base64\r\n";
  out += "Content-Disposition: attachment;\r\n\t" + NameParameter("filename", a.fileName) + "\r\n\r\n";
  out += Base64(a.data, kFoldWidth);
  return out;
}

}  // namespace

// The first call measures and the second fills. Passing the length keeps embedded nulls and adds
// no terminator; a failed conversion yields an empty string.
std::string WideToUtf8(const std::wstring& text) {
  if (text.empty()) return std::string();
  int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
  std::string out(n > 0 ? n : 0, '\0');
  if (n > 0) WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), &out[0], n, nullptr, nullptr);
  return out;
}

std::wstring Utf8ToWide(const std::string& text) {
  if (text.empty()) return std::wstring();
  int n = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring out(n > 0 ? n : 0, L'\0');
  if (n > 0) MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), &out[0], n);
  return out;
}

// Only the name decides the type, not the content. The part after the last dot is compared without
// regard to case, so "a.tar.gz" is looked up as "gz" and falls to the default. An "eml" name also
// switches AttachmentPart to its unencoded branch.
std::string ContentTypeForFileName(const std::wstring& fileName) {
  static const struct { const wchar_t* ext; const char* type; } kTypes[] = {
      {L"eml", "message/rfc822"}, {L"txt", "text/plain"}, {L"htm", "text/html"}, {L"html", "text/html"},
      {L"pdf", "application/pdf"}, {L"doc", "application/msword"}, {L"xls", "application/vnd.ms-excel"},
      {L"ppt", "application/vnd.ms-powerpoint"}, {L"zip", "application/zip"}, {L"jpg", "image/jpeg"},
      {L"jpeg", "image/jpeg"}, {L"gif", "image/gif"}, {L"png", "image/png"}, {L"bmp", "image/bmp"},
      {L"xml", "text/xml"}, {L"rtf", "application/rtf"}, {L"ics", "text/calendar"}, {L"vcf", "text/x-vcard"},
  };
  size_t dot = fileName.rfind(L'.');
  if (dot != std::wstring::npos) {
    std::wstring ext = fileName.substr(dot + 1);
    for (const auto& t : kTypes)
      if (CompareStringOrdinal(ext.c_str(), -1, t.ext, -1, TRUE) == CSTR_EQUAL) return t.type;
  }
  return "application/octet-stream";
}

// The time must already be UTC, since the +0000 is fixed. A dayOfWeek of 0 means Sunday and other
// values wrap, so -1 gives (-1 + 7) % 7 = 6, Sat; a month outside 1 to 12 is written as Jan.
std::string RfcDate(int year, int month, int day, int dayOfWeek, int hour, int minute, int second) {
  static const char* kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                  "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  char buf[64];
  wsprintfA(buf, "%s, %d %s %04d %02d:%02d:%02d +0000", kDays[(dayOfWeek % 7 + 7) % 7], day,
            kMonths[(month >= 1 && month <= 12) ? month - 1 : 0], year, hour, minute, second);
  return buf;
}

std::string ComposeMime(const ComposedMessage& m, const std::string& uniqueSeed, const std::string& dateField) {
  std::string head;
  head += AddressField("From", m.from);
  head += AddressField("To", m.to);
  head += AddressField("Cc", m.cc);
  head += AddressField("Bcc", m.bcc);
  head += UnstructuredField("Subject", m.subject);
  // The date goes in as given, with just the field name and the line end added.
  if (!dateField.empty()) head += "Date: " + dateField + "\r\n";
  head += "MIME-Version: 1.0\r\n";

  // One body is written, never both: with htmlSet the plain text is left out.
  std::string body = m.htmlSet ? TextPart(m.htmlBody, "html") : TextPart(m.textBody, "plain");
  // The blank line inside the text part ends the header here, so head must not end with one of its
  // own.
  if (m.attachments.empty()) return head + body;

  std::vector<std::string> parts;
  parts.push_back(body);
  for (const ComposedAttachment& a : m.attachments) parts.push_back(AttachmentPart(a));

  // The boundary must not occur in any part; the seed makes a clash unlikely, the loop makes it impossible.
  std::string boundary;
  for (int attempt = 0;; ++attempt) {
    boundary = "----=_NextPart_" + uniqueSeed + "_" + std::to_string(attempt);
    bool clash = false;
    // All parts are finished before this search, so it sees the text exactly as it will be
    // written, encodings included.
    for (const std::string& p : parts) clash = clash || p.find(boundary) != std::string::npos;
    if (!clash) break;
  }
  std::string out = head + "Content-Type: multipart/mixed;\r\n\tboundary=\"" + boundary + "\"\r\n\r\n";
  // This line comes before the first delimiter, where MIME readers ignore it; only software
  // without MIME support shows it.
  out += "This is a multi-part message in MIME format.\r\n";
  for (const std::string& p : parts) {
    // The line break before each delimiter belongs to the delimiter, not to the part.
    out += "\r\n--" + boundary + "\r\n" + p;
  }
  // The two hyphens after the boundary mark the end of the last part.
  out += "\r\n--" + boundary + "--\r\n";
  return out;
}

}  // namespace cdo
