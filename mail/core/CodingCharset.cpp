/*
 * Answers charset questions by name and converts text between encodings, using a fresh
 * EncodingConvert for each conversion so that no state passes from call to call.
 */
#include "core/CodingCharset.h"

#include "charset/CharsetNames.h"
#include "charset/EncodingConvert.h"
#include "core/DataBuffer.h"

namespace coding {

bool charsetKnown(const char* name)
{
    // A null or empty name is answered here and does not reach the lookup.
    return name && *name && charsetNameIsKnown(name);
}

int codePageOfName(const char* name)
{
    // Without a name the result is 0.
    return name && *name ? charsetNameToCodePage(name) : 0;
}

bool convertNameToUtf8(const char* charsetName, const unsigned char* bytes, unsigned n, DataBuffer& out)
{
    EncodingConvert conv;
    // 65001 is the Windows code page number of UTF-8.
    return conv.convertFromName(charsetName, 65001, bytes, n, out);
}

bool convertNamesToUtf8(const char* charsetName, const unsigned char* bytes, unsigned n, DataBuffer& out)
{
    EncodingConvert conv;
    return conv.convertByNames(charsetName, "utf-8", bytes, n, out);
}

bool convertCodePages(int fromCodePage, int toCodePage, const unsigned char* bytes, unsigned n, DataBuffer& out)
{
    EncodingConvert conv;
    return conv.convert(fromCodePage, toCodePage, bytes, n, out);
}

} // namespace coding
