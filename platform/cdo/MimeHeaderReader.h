// Reads header fields of a loaded message: unfolds them and decodes RFC 2047
// encoded words, so that a message read back answers with the texts it was given.
#pragma once
#include <string>

namespace cdo {

// The first field of that name (case-insensitive) in the header section of `mime`;
// false when there is none.
bool ReadHeaderField(const std::string& mime, const char* name, std::wstring& value);

// Decodes the encoded words of an unfolded header value; other text is taken as UTF-8,
// or as Windows-1252 when it is not valid UTF-8.
std::wstring DecodeHeaderText(const std::string& value);

}  // namespace cdo
