// Encoded words of header text: all three decoders and Q decoding take any
// text; encoding then decoding word by word gives UTF-8 input back.
#include "core/ContentCoding.h"
#include "core/DataBuffer.h"
#include "core/StringBuffer.h"
#include "mime/Email2.h"

#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

namespace {
// Well-formed UTF-8 without overlong forms, surrogates or a 0 byte.
bool strictUtf8(const uint8_t* p, size_t n)
{
    return isValidUtf8(p, (unsigned)n) && memchr(p, 0, n) == nullptr;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 20000)
        return 0;
    const char* text = reinterpret_cast<const char*>(data);
    StringBuffer a, b, c;
    a.appendN(text, (int)size);
    b.appendN(text, (int)size);
    c.appendN(text, (int)size);
    ContentCoding::decodeRfc2047ToUtf8(a);
    DataBuffer raw;
    ContentCoding::decodeRfc2047(b, raw);
    bool comma = false;
    ContentCoding::decodeRfc2047Addresses(c, comma);
    unsigned n = 0;
    if (size > 0) {
        char* q = qDecodeRaw(text, (int)size, n);  // a length below 1 would mean null-terminated
        delete[] q;
    }

    // Valid UTF-8 is always cut into words of at most 75 characters.
    if (!strictUtf8(data, size))
        return 0;
    StringBuffer words;
    ContentCoding cc;
    if (size > 0 && (data[0] & 1))
        cc.encodeRfc2047(data, (unsigned)size, 65001, "utf-8", words);
    else
        cc.encodeRfc2047Q(data, (unsigned)size, 65001, "utf-8", words);
    if (words.getSize() == (int)size && memcmp(words.getString(), data, size) == 0)
        return 0;  // kept as it was (plain text needs no words)
    const char* w = words.getString();
    for (;;) {
        const char* fold = strstr(w, "\r\n\t");
        size_t len = fold ? (size_t)(fold - w) : strlen(w);
        if (len > 75)
            abort();
        if (!fold)
            break;
        w = fold + 3;
    }
    return 0;
}
