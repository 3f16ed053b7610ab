// Base64, quoted-printable and URL form: the decoders take any bytes, and
// encoding then decoding gives the input back.
#include "core/ContentCoding.h"
#include "core/DataBuffer.h"
#include "core/StringBuffer.h"

#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

namespace {
void check(bool condition)
{
    if (!condition)
        abort();
}
bool same(const DataBuffer& db, const uint8_t* p, size_t n)
{
    // The length test comes first, so memcmp never reads past a shorter buffer, and an empty one
    // is not read at all.
    return db.getSize() == n && (n == 0 || memcmp(db.getData(), p, n) == 0);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > 100000)
        return 0;
    // The low two bits pick the coding and the upper six the line length, 10 to 73. For example 45
    // gives 45 & 3 = 1, quoted-printable, and 10 + 11 = 21 for the line.
    unsigned selector = data[0];
    const uint8_t* p = data + 1;
    unsigned n = (unsigned)size - 1;
    const char* text = reinterpret_cast<const char*>(p);
    ContentCoding cc;
    cc.setLineLength(10 + (int)(selector >> 2));
    switch (selector & 3) {
    case 0: {
        DataBuffer out;
        // The raw input need not be valid base64, so this result is ignored; only the round trip
        // below is checked.
        ContentCoding::decodeBase64ToDb(text, n, out);
        StringBuffer enc;
        cc.encodeBase64(p, n, enc);
        DataBuffer back;
        check(ContentCoding::decodeBase64ToDb(enc.getString(), (unsigned)enc.getSize(), back));
        check(same(back, p, n));
        break;
    }
    case 1: {
        DataBuffer out;
        ContentCoding::decodeQuotedPrintableToDb(text, n, out);
        StringBuffer enc;
        cc.encodeQuotedPrintable(p, n, enc);
        // Empty input is encoded but not decoded back, so nothing is asserted about it.
        if (n > 0) {
            DataBuffer back;
            check(ContentCoding::decodeQuotedPrintableToDb(enc.getString(), (unsigned)enc.getSize(), back));
            check(same(back, p, n));
        }
        break;
    }
    case 2: {
        StringBuffer sb;
        sb.appendN(text, (int)n);
        DataBuffer out;
        urlDecodeToDb(sb, out);
        StringBuffer enc;
        urlEncode(p, n, enc);
        DataBuffer back;
        urlDecodeToDb(enc, back);
        check(same(back, p, n));
        break;
    }
    default: {
        StringBuffer sb, unfolded;
        sb.appendN(text, (int)n);
        unfoldLineBreaks(sb, unfolded);
        unsigned len = 0;
        char* raw = encodeBase64Raw(p, n, len);
        unsigned count = 0;
        unsigned char* dec = raw ? decodeBase64(raw, len, count) : nullptr;
        // For n = 0 any result passes, a null one included. Otherwise the count is compared before
        // the bytes, so memcmp stays within dec.
        check(n == 0 || (dec && count == n && memcmp(dec, p, n) == 0));
        delete[] raw;
        delete[] dec;
        break;
    }
    }
    return 0;
}
