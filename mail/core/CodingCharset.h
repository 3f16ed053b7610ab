// Internal to the content codecs and the XML reader: the few charset
// services they need, kept in one place.
#pragma once

class DataBuffer;

namespace coding {

bool charsetKnown(const char* name);
int codePageOfName(const char* name);
// Append the converted bytes to out; false when something was not converted.
bool convertNameToUtf8(const char* charsetName, const unsigned char* bytes, unsigned n, DataBuffer& out);
// The same, the target named "utf-8" (the decoded words of a header).
bool convertNamesToUtf8(const char* charsetName, const unsigned char* bytes, unsigned n, DataBuffer& out);
bool convertCodePages(int fromCodePage, int toCodePage, const unsigned char* bytes, unsigned n, DataBuffer& out);

} // namespace coding
