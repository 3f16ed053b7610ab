#include "ContentLines.h"

#include "PipelineText.h"

namespace pipeline {

std::string EscapeText(const std::wstring& value) {
  std::string utf8 = ToUtf8(value);
  std::string out;
  out.reserve(utf8.size() + 8);
  for (size_t i = 0; i < utf8.size(); ++i) {
    char c = utf8[i];
    switch (c) {
      case '\\': out += "\\\\"; break;
      case ';': out += "\\;"; break;
      case ',': out += "\\,"; break;
      case '\r':
        out += "\\n";
        if (i + 1 < utf8.size() && utf8[i + 1] == '\n') ++i;
        break;
      case '\n': out += "\\n"; break;
      default:
        // Other control characters are not allowed in text values.
        if (static_cast<unsigned char>(c) < 0x20 && c != '\t') break;
        out += c;
    }
  }
  return out;
}

void AppendContentLine(std::string& out, const std::string& name, const std::string& value) {
  std::string line = name + ":" + value;
  size_t pos = 0;
  size_t limit = 75;
  while (line.size() - pos > limit) {
    size_t cut = pos + limit;
    // Step back to the start of a UTF-8 sequence.
    while (cut > pos && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80) --cut;
    out.append(line, pos, cut - pos);
    out += "\r\n ";
    pos = cut;
    limit = 74;  // the leading blank of a continuation counts
  }
  out.append(line, pos, std::string::npos);
  out += "\r\n";
}

}  // namespace pipeline
