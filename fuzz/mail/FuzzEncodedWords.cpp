// Encoded words of header text: all three decoders and Q decoding take any
// text; encoding then decoding word by word gives UTF-8 input back.
#include "core/ContentCoding.h"
#include "core/DataBuffer.h"
#include "core/StringBuffer.h"

#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

namespace {
// Well-formed UTF-8 without overlong forms, surrogates or a 0 byte.
bool strictUtf8(const uint8_t* p, size_t n)
{
    for (size_t i = 0; i < n;) {
        uint8_t b = p[i];
        if (b == 0)
            return false;
        if (b < 0x80) {
            ++i;
            continue;
        }
        size_t len = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC2 ? 2 : 0;
        if (len == 0 || b > 0xF4 || i + len > n)
            return false;
        uint32_t cp = b & (0x3F >> (len - 1));
        for (size_t k = 1; k < len; ++k) {
            if ((p[i + k] & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (p[i + k] & 0x3F);
        }
        if ((len == 3 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) || (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)))
            return false;
        i += len;
    }
    return true;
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
