// Content lines of iCalendar and vCard files: value escaping and folding at 75 octets.
#pragma once
#include <string>

namespace pipeline {

// Escapes a text value: backslash, semicolon and comma get a backslash; every line
// break (CR LF, CR or LF) becomes "\n".
std::string EscapeText(const std::wstring& value);

// Appends "name:value" (value already escaped, UTF-8) as one logical line, folded so that no
// physical line exceeds 75 octets and no UTF-8 sequence is split, ended by CR LF.
void AppendContentLine(std::string& out, const std::string& name, const std::string& value);

}  // namespace pipeline
