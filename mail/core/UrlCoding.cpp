// URL form encoding of parameter values, and unfolding of header text.
#include "core/CodingChunk.h"
#include "core/ContentCoding.h"
#include "core/DataBuffer.h"

namespace {

inline bool isAlnum(unsigned char b)
{
    return (b >= '0' && b <= '9') || (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z');
}

// A '%' not followed by two hexadecimal digits is kept as it stands, so no
// input text is lost.
void urlDecodeBytes(const unsigned char* p, unsigned n, DataBuffer& out)
{
    for (unsigned i = 0; i < n; ++i) {
        unsigned char b = p[i];
        // In form encoding a plus sign stands for a space; a real plus arrives as %2B and takes
        // the branch below.
        if (b == '+') {
            out.appendChar(' ');
        } else if (b == '%' && n - i >= 3 && coding::hexValue(p[i + 1]) >= 0 && coding::hexValue(p[i + 2]) >= 0) {
            // For "%4A" the digits give 4 and 10, so the byte is 4 * 16 + 10 = 74, the letter J.
            // The loop's own step then passes the '%' and the line below passes the two digits.
            out.appendChar((unsigned char)((coding::hexValue(p[i + 1]) << 4) | coding::hexValue(p[i + 2])));
            i += 2;
        } else {
            out.appendChar(b);
        }
    }
}

} // namespace

// Appends to out without clearing it. Apart from ASCII letters, digits and the space, each byte
// becomes a three-character escape, punctuation such as '-' and '.' included.
void urlEncode(const void* bytes, unsigned n, StringBuffer& out)
{
    if (!bytes || n == 0)
        return;
    const unsigned char* p = static_cast<const unsigned char*>(bytes);
    coding::ChunkWriter<2000> w(out);
    for (unsigned i = 0; i < n; ++i) {
        unsigned char b = p[i];
        if (isAlnum(b)) {
            w.put((char)b);
        } else if (b == ' ') {
            w.put('+');
        } else {
            // The byte 0x3D ('=') is split into 3 and 13, which index the digit table.
            char esc[3] = {'%', coding::kHexDigits[b >> 4], coding::kHexDigits[b & 15]};
            w.put(esc, 3);
        }
    }
}

void urlDecodeToDb(const StringBuffer& text, DataBuffer& out)
{
    urlDecodeBytes(reinterpret_cast<const unsigned char*>(text.getString()), (unsigned)text.getSize(), out);
}

void urlDecodeSb(StringBuffer& text)
{
    DataBuffer out;
    urlDecodeToDb(text, out);
    text.clear();
    text.appendN(reinterpret_cast<const char*>(out.getData()), (int)out.getSize());
}

void unfoldLineBreaks(const StringBuffer& in, StringBuffer& out)
{
    // in and out must be two objects, since out is emptied before in is read.
    out.clear();
    const char* p = in.getString();
    int n = in.getSize();
    coding::ChunkWriter<1024> w(out);
    for (int i = 0; i < n; ++i) {
        char c = p[i];
        if (c == '\r' || c == '\n')
            continue;
        // The test looks at the input, because the LF before the tab was not copied: "a\r\n\tb"
        // becomes "a b". A space that starts a continuation line is kept as it is.
        if (c == '\t' && i > 0 && p[i - 1] == '\n')
            c = ' ';
        w.put(c);
    }
}
