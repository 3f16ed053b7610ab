// Quoted-printable bodies: the encoder with soft line breaks and the lenient decoder.
#include "core/CodingChunk.h"
#include "core/ContentCoding.h"
#include "core/DataBuffer.h"

#include <cstdint>
#include <new>
#include <string.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

inline bool isPlainQpByte(unsigned char b)
{
    return (unsigned)(b - 33) <= 126u - 33u && b != '=';
}

// Plain bytes, and blanks or TABs that neither end the data nor stand before CR LF.
// ">", ">>", ... followed by "From " at position i.
inline bool quotedFromFollows(const unsigned char* p, unsigned n, unsigned i)
{
    while (i < n && p[i] == '>')
        ++i;
    return n - i >= 5 && memcmp(p + i, "From ", 5) == 0;
}

inline bool writtenAsIs(const unsigned char* p, unsigned n, unsigned i)
{
    unsigned char b = p[i];
    if (isPlainQpByte(b))
        return true;
    if (b != ' ' && b != '\t')
        return false;
    return i + 1 < n && !(n - i >= 3 && p[i + 1] == '\r' && p[i + 2] == '\n');
}

// Sixteen bytes at a time, the end of the run from j (before lim) of bytes written as they are:
// plain bytes, and blanks whose next byte is plain or a blank (so no CR LF follows). Stops
// early where unsure; the caller's byte-wise scan goes on from there with the full rule.
inline unsigned plainRunEnd(const unsigned char* p, unsigned n, unsigned j, unsigned lim)
{
#if defined(__SSE2__)
    const __m128i above = _mm_set1_epi8(32), below = _mm_set1_epi8(127), eq = _mm_set1_epi8('=');
    const __m128i space = _mm_set1_epi8(' '), tab = _mm_set1_epi8('\t');
    while (lim - j >= 16 && n - j >= 17) {
        __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + j));
        __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + j + 1));
        // Signed compares: bytes above 0x7F are negative, so never within 33..126.
        __m128i plain = _mm_andnot_si128(_mm_cmpeq_epi8(v, eq),
                                          _mm_and_si128(_mm_cmpgt_epi8(v, above), _mm_cmplt_epi8(v, below)));
        __m128i blank = _mm_or_si128(_mm_cmpeq_epi8(v, space), _mm_cmpeq_epi8(v, tab));
        __m128i nextOk = _mm_or_si128(
            _mm_andnot_si128(_mm_cmpeq_epi8(next, eq), _mm_and_si128(_mm_cmpgt_epi8(next, above), _mm_cmplt_epi8(next, below))),
            _mm_or_si128(_mm_cmpeq_epi8(next, space), _mm_cmpeq_epi8(next, tab)));
        unsigned ok = (unsigned)_mm_movemask_epi8(_mm_or_si128(plain, _mm_and_si128(blank, nextOk)));
        if (ok != 0xFFFFu)
            return j + (unsigned)__builtin_ctz(~ok);
        j += 16;
    }
#else
    (void)p;
    (void)n;
    (void)lim;
#endif
    return j;
}

inline bool isQpTrailing(unsigned char c) { return c == ' ' || c == '\t' || c == '\r'; }

// Decodes into dst (room for 2 * length + 2 bytes: a LF may become CR LF); returns the count.
// One pass: plain runs are copied up to the next '=' or LF, and the blanks and CRs that end
// a line are taken back from the output at the LF (never past the line's start or the
// last escape, whose decoded byte stays even when it is a blank).
unsigned decodeQpInto(const unsigned char* text, unsigned length, unsigned char* dst)
{
    const unsigned char* end = text + length;
    const unsigned char* zero = static_cast<const unsigned char*>(memchr(text, 0, length));
    if (zero)
        end = zero;
    unsigned char* out = dst;
    unsigned char* barrier = out;
    const unsigned char* p = text;
    for (;;) {
        // The copy may run ahead of what is kept: the room is twice the text, and the output
        // never gets ahead of twice the text read.
#if defined(__SSE2__)
        while (end - p >= 16) {
            __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
            unsigned hit = (unsigned)_mm_movemask_epi8(
                _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('=')), _mm_cmpeq_epi8(v, _mm_set1_epi8('\n'))));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out), v);
            if (hit) {
                const unsigned k = (unsigned)__builtin_ctz(hit);
                out += k;
                p += k;
                break;
            }
            out += 16;
            p += 16;
        }
#endif
        while (p < end && *p != '=' && *p != '\n')
            *out++ = *p++;
        if (p == end || *p == '\n') {
            while (out > barrier && isQpTrailing(out[-1]))
                --out;
            if (p == end)
                break;
            *out++ = '\r';
            *out++ = '\n';
            ++p;
            barrier = out;
            continue;
        }
        // p is at '='. Nothing but blanks after it on the line: a soft break.
        const unsigned char* q = p + 1;
        while (q < end && isQpTrailing(*q))
            ++q;
        if (q == end || *q == '\n') {
            p = q == end ? end : q + 1;
            barrier = out;
            if (p == end)
                break;
            continue;
        }
        if (end - p >= 9 && (p[1] | 0x20) == 'f' && (p[2] | 0x20) == 'f' && (p[3] | 0x20) == 'f' &&
            (p[4] | 0x20) == 'f' && (p[5] | 0x20) == 'f' && (p[6] | 0x20) == 'f') {
            // A sign-extended escape such as =FFFFFFE9 (the last two digits are the byte), when
            // its nine characters end before the line's trailing blanks.
            const unsigned char* lf = static_cast<const unsigned char*>(memchr(p, '\n', (size_t)(end - p)));
            const unsigned char* e = lf ? lf : end;
            while (e > p && isQpTrailing(e[-1]))
                --e;
            if (e - p >= 9) {
                int hi = coding::hexValue(p[7]), lo = coding::hexValue(p[8]);
                *out++ = (unsigned char)(((hi < 0 ? 0 : hi) << 4) | (lo < 0 ? 0 : lo));
                p += 9;
                barrier = out;
                continue;
            }
        }
        // Hex digits are never blanks, so two of them lie inside the line.
        if (end - p >= 3) {
            int hi = coding::hexValue(p[1]), lo = coding::hexValue(p[2]);
            if (hi >= 0 && lo >= 0) {
                *out++ = (unsigned char)((hi << 4) | lo);
                p += 3;
                barrier = out;
                continue;
            }
        }
        *out++ = '=';
        ++p;
        barrier = out;
    }
    return (unsigned)(out - dst);
}

} // namespace

void ContentCoding::encodeQuotedPrintable(const void* bytes, unsigned n, StringBuffer& out) const
{
    if (!bytes || n == 0)
        return;
    const unsigned char* p = static_cast<const unsigned char*>(bytes);
    // Room for n more bytes before writing.
    if ((unsigned long long)out.getSize() + n < 0x7FFFFFFFull)
        out.expectNumBytes((int)n);
    const unsigned maxLine = (unsigned)m_lineLength - 1;
    coding::ChunkWriter<2000> w(out);
    unsigned d = 0;
    bool afterFF = false;
    for (unsigned i = 0; i < n; ++i) {
        unsigned char b = p[i];
        // Fast path: a run of plain bytes that cannot reach the end of the line.
        if (writtenAsIs(p, n, i) && d + 1 < maxLine && (d != 0 || (b != '.' && b != 'F' && b != '>')) &&
            !(afterFF && (b == 'F' || b == 'f'))) {
            // Written here while the line has room: plain bytes, blanks inside the line, and
            // '=' and bytes above 0x7F (but 0xFF) as escapes; anything else takes the way below.
            unsigned j = i;
            bool stopped = false;
            while (j < n && !stopped) {
                char* dst = w.reserve(3 * 64);
                unsigned used = 0;
                unsigned stop = n - j < 64 ? n : j + 64;
                while (j < stop) {
                    // A run of bytes written as they are, as far as the line has room.
                    if (d + 1 < maxLine) {
                        // A line's first '.', 'F' or '>' may need its escape.
                        if (d == 0 && (p[j] == '.' || p[j] == 'F' || p[j] == '>'))
                            break;
                        unsigned lim = j + (maxLine - 1 - d);
                        if (lim > stop)
                            lim = stop;
                        unsigned k = plainRunEnd(p, n, j, lim);
                        while (k < lim && (isPlainQpByte(p[k]) || ((p[k] == ' ' || p[k] == '\t') && writtenAsIs(p, n, k))))
                            ++k;
                        if (k != j) {
                            memcpy(dst + used, p + j, k - j);
                            used += k - j;
                            d += k - j;
                            j = k;
                            continue;
                        }
                    }
                    unsigned char c = p[j];
                    if (isPlainQpByte(c) || ((c == ' ' || c == '\t') && writtenAsIs(p, n, j))) {
                        // No room left on this line.
                        break;
                    } else if ((c == '=' || (c >= 0x80 && c != 0xFF)) && d + 3 < maxLine) {
                        dst[used++] = '=';
                        dst[used++] = coding::kHexDigits[c >> 4];
                        dst[used++] = coding::kHexDigits[c & 15];
                        d += 3;
                        ++j;
                    } else if (c == '\r' && j + 1 < n && p[j + 1] == '\n') {
                        dst[used++] = '\r';
                        dst[used++] = '\n';
                        d = 0;
                        j += 2;
                    } else {
                        break;
                    }
                }
                w.commit(used);
                stopped = j < stop;
            }
            i = j - 1;
            afterFF = false;
            continue;
        }
        char* dst = w.reserve(8);
        unsigned used = 0;
        bool escape = false;
        if (d == 0 && (b == '.' || (b == 'F' && n - i >= 5 && memcmp(p + i, "From ", 5) == 0) ||
                       (b == '>' && quotedFromFollows(p, n, i)))) {
            // A dot or "From " at a line start would be taken for something else by mail
            // transports, and ">From " is what mbox files quote: escaped, every mbox reader
            // gives back the same text.
            escape = true;
        } else if (afterFF && (b == 'F' || b == 'f')) {
            // "=FF" and then "FFFF" would read as a sign-extended escape.
            escape = true;
        } else if (isPlainQpByte(b)) {
            dst[used++] = (char)b;
            ++d;
        } else if (b == ' ' || b == '\t') {
            bool trailing = i + 1 == n || (n - i >= 3 && p[i + 1] == '\r' && p[i + 2] == '\n');
            if (trailing) {
                escape = true;
            } else {
                dst[used++] = (char)b;
                ++d;
            }
        } else if (b == '\r' && i + 1 < n && p[i + 1] == '\n') {
            dst[used++] = '\r';
            dst[used++] = '\n';
            d = 0;
            ++i;
        } else {
            escape = true;
        }
        if (escape) {
            if (d != 0 && d + 2 >= maxLine) {
                dst[used++] = '=';
                dst[used++] = '\r';
                dst[used++] = '\n';
                d = 0;
            }
            dst[used++] = '=';
            dst[used++] = coding::kHexDigits[b >> 4];
            dst[used++] = coding::kHexDigits[b & 15];
            d += 3;
        }
        afterFF = escape && b == 0xFF;
        if (d >= maxLine && !(n - i >= 3 && p[i + 1] == '\r' && p[i + 2] == '\n')) {
            dst[used++] = '=';
            dst[used++] = '\r';
            dst[used++] = '\n';
            d = 0;
        }
        w.commit(used);
    }
}

unsigned char* decodeQuotedPrintableRaw(const char* text, unsigned length, unsigned& outLength)
{
    outLength = 0;
    if (!text || length == 0 || text[0] == 0)
        return nullptr;
    if (length > 0x7FFFFFF0u)
        return nullptr;
    unsigned char* dst = new (std::nothrow) unsigned char[(size_t)length * 2 + 2];
    if (!dst)
        return nullptr;
    outLength = decodeQpInto(reinterpret_cast<const unsigned char*>(text), length, dst);
    return dst;
}

bool ContentCoding::decodeQuotedPrintableToDb(const char* text, unsigned length, DataBuffer& out)
{
    if (!text || length == 0 || text[0] == 0 || length > 0x7FFFFFF0u)
        return false;
    // Straight into the caller's buffer, whose room is usually there from the last
    // body (fresh memory costs a page fault per page written), unless the text lies in it.
    const char* held = reinterpret_cast<const char*>(out.getData());
    const bool overlaps = held && text < held + out.getCapacity() && held < text + length;
    if (!overlaps && !out.isBorrowed()) {
        if (!out.ensureCapacity(length * 2 + 2))
            return false;
        unsigned count = decodeQpInto(reinterpret_cast<const unsigned char*>(text), length, out.getData());
        out.setSizeClamped(count);
        return true;
    }
    DataBuffer decoded;
    if (!decoded.ensureCapacity(length * 2 + 2))
        return false;
    unsigned count = decodeQpInto(reinterpret_cast<const unsigned char*>(text), length, decoded.getData());
    decoded.setSizeClamped(count);
    out.takeOwnership(decoded);
    return true;
}
