#include "MimeHeaderReader.h"

#include <windows.h>

#include <cstring>

namespace cdo {
namespace {

int Base64Value(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

std::string DecodeBase64(const std::string& in) {
  std::string out;
  unsigned acc = 0;
  int bits = 0;
  for (char c : in) {
    int v = Base64Value(c);
    if (v < 0) continue;
    acc = (acc << 6) | static_cast<unsigned>(v);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out += static_cast<char>((acc >> bits) & 0xFF);
    }
  }
  return out;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

std::string DecodeQ(const std::string& in) {
  std::string out;
  for (size_t i = 0; i < in.size(); ++i) {
    if (in[i] == '_') {
      out += ' ';
    } else if (in[i] == '=' && i + 2 < in.size() && HexValue(in[i + 1]) >= 0 && HexValue(in[i + 2]) >= 0) {
      out += static_cast<char>(HexValue(in[i + 1]) * 16 + HexValue(in[i + 2]));
      i += 2;
    } else {
      out += in[i];
    }
  }
  return out;
}

UINT CodePageForCharset(std::string name) {
  for (char& c : name) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
  size_t star = name.find('*');  // RFC 2231 language suffix
  if (star != std::string::npos) name.erase(star);
  static const struct { const char* name; UINT cp; } kNames[] = {
      {"utf-8", CP_UTF8}, {"us-ascii", 20127}, {"iso-8859-1", 28591}, {"latin1", 28591},
      {"iso-8859-2", 28592}, {"iso-8859-5", 28595}, {"iso-8859-7", 28597}, {"iso-8859-15", 28605},
      {"windows-1250", 1250}, {"windows-1251", 1251}, {"windows-1252", 1252}, {"windows-1253", 1253},
      {"koi8-r", 20866}, {"shift_jis", 932}, {"gb2312", 936}, {"gbk", 936}, {"big5", 950},
      {"euc-kr", 949}, {"euc-jp", 20932}, {"iso-2022-jp", 50220},
  };
  for (const auto& n : kNames)
    if (name == n.name) return n.cp;
  return 0;
}

std::wstring BytesToWide(const std::string& bytes, UINT codePage) {
  if (bytes.empty()) return std::wstring();
  DWORD flags = codePage == CP_UTF8 ? MB_ERR_INVALID_CHARS : 0;
  int n = MultiByteToWideChar(codePage, flags, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
  if (n <= 0 && codePage == CP_UTF8) return BytesToWide(bytes, 1252);
  if (n <= 0) return std::wstring();
  std::wstring out(n, L'\0');
  MultiByteToWideChar(codePage, flags, bytes.data(), static_cast<int>(bytes.size()), &out[0], n);
  return out;
}

// Tries to decode an encoded word starting at `pos`; on success advances `pos` past it.
bool DecodeWordAt(const std::string& text, size_t& pos, std::wstring& out) {
  if (text.compare(pos, 2, "=?") != 0) return false;
  size_t q1 = text.find('?', pos + 2);
  if (q1 == std::string::npos || q1 + 2 >= text.size() || text[q1 + 2] != '?') return false;
  size_t end = text.find("?=", q1 + 3);
  if (end == std::string::npos) return false;
  std::string charset = text.substr(pos + 2, q1 - pos - 2);
  char mode = static_cast<char>(toupper(static_cast<unsigned char>(text[q1 + 1])));
  std::string payload = text.substr(q1 + 3, end - q1 - 3);
  if (payload.find(' ') != std::string::npos) return false;
  UINT cp = CodePageForCharset(charset);
  if (cp == 0 || (mode != 'B' && mode != 'Q')) return false;
  out += BytesToWide(mode == 'B' ? DecodeBase64(payload) : DecodeQ(payload), cp);
  pos = end + 2;
  return true;
}

}  // namespace

std::wstring DecodeHeaderText(const std::string& value) {
  std::wstring out;
  std::string plain;
  size_t pos = 0;
  bool lastWasWord = false;
  while (pos < value.size()) {
    size_t save = pos;
    std::wstring word;
    if (DecodeWordAt(value, pos, word)) {
      // Blanks between two adjacent encoded words are not part of the text.
      bool onlyBlanks = plain.find_first_not_of(" \t") == std::string::npos;
      if (!(lastWasWord && onlyBlanks)) out += BytesToWide(plain, CP_UTF8);
      plain.clear();
      out += word;
      lastWasWord = true;
      continue;
    }
    pos = save;
    plain += value[pos++];
  }
  out += BytesToWide(plain, CP_UTF8);
  return out;
}

bool ReadHeaderField(const std::string& mime, const char* name, std::wstring& value) {
  size_t nameLen = std::strlen(name);
  size_t pos = 0;
  while (pos < mime.size()) {
    size_t eol = mime.find('\n', pos);
    if (eol == std::string::npos) eol = mime.size();
    std::string line = mime.substr(pos, eol - pos);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) return false;  // end of the header section
    size_t next = eol + 1;
    if (line.size() > nameLen && line[nameLen] == ':' && _strnicmp(line.c_str(), name, nameLen) == 0) {
      std::string raw = line.substr(nameLen + 1);
      // Continuation lines begin with a blank; unfolding removes only the line break.
      while (next < mime.size() && (mime[next] == ' ' || mime[next] == '\t')) {
        size_t e = mime.find('\n', next);
        if (e == std::string::npos) e = mime.size();
        std::string cont = mime.substr(next, e - next);
        if (!cont.empty() && cont.back() == '\r') cont.pop_back();
        raw += cont;
        next = e + 1;
      }
      size_t b = raw.find_first_not_of(" \t");
      raw = b == std::string::npos ? std::string() : raw.substr(b);
      while (!raw.empty() && (raw.back() == ' ' || raw.back() == '\t')) raw.pop_back();
      value = DecodeHeaderText(raw);
      return true;
    }
    pos = next;
  }
  return false;
}

}  // namespace cdo
