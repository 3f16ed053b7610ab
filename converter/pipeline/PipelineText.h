// Small text helpers shared by the conversion pipeline (UTF-16 strings as on Windows).
#pragma once
#include <string>

namespace pipeline {

std::wstring ToUpper(const std::wstring& text);
bool Contains(const std::wstring& text, const std::wstring& part);
// Replaces every occurrence; the search continues after the inserted text, so it always ends.
std::wstring ReplaceAll(std::wstring text, const std::wstring& from, const std::wstring& to);
std::wstring RemoveAll(std::wstring text, const std::wstring& part);
std::wstring RemoveLineBreaks(const std::wstring& text);

std::string ToUtf8(const std::wstring& text);
std::wstring FromUtf8(const std::string& text);

// Copies text into a fixed field of 'units' UTF-16 units, always terminated; a surrogate pair
// that would be cut in half is left out. Returns false when the text had to be shortened.
bool CopyToField(wchar_t* field, size_t units, const std::wstring& text);
// Reads a text from a fixed field without running past its end.
std::wstring ReadField(const wchar_t* field, size_t units);

}  // namespace pipeline
