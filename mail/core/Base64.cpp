// Base64: line-broken encoding for bodies, unbroken forms for words and
// tokens, and the lenient decoder.
#include "core/CodingChunk.h"
#include "core/ContentCoding.h"
#include "core/DataBuffer.h"
#include "core/Output.h"

#include <new>
#include <stdint.h>
#include <string.h>

namespace coding {
const char kHexDigits[17] = "0123456789ABCDEF";
const char kBase64Alphabet[65] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
} // namespace coding

namespace {

// Encodes up to three bytes into four characters.
inline void encodeGroup(const unsigned char* p, unsigned n, const char* alphabet, char* out)
{
    unsigned v = (unsigned)p[0] << 16;
    if (n > 1)
        v |= (unsigned)p[1] << 8;
    if (n > 2)
        v |= p[2];
    out[0] = alphabet[(v >> 18) & 63];
    out[1] = alphabet[(v >> 12) & 63];
    out[2] = n > 1 ? alphabet[(v >> 6) & 63] : '=';
    out[3] = n > 2 ? alphabet[v & 63] : '=';
}

// Every 12-bit value as its two characters of the standard alphabet: a group of
// three bytes becomes two look-ups instead of four.
struct Base64Pairs {
    char pair[4096][2];
    Base64Pairs()
    {
        for (unsigned i = 0; i < 4096; ++i) {
            pair[i][0] = coding::kBase64Alphabet[i >> 6];
            pair[i][1] = coding::kBase64Alphabet[i & 63];
        }
    }
};

const Base64Pairs& base64Pairs()
{
    static const Base64Pairs pairs;
    return pairs;
}

// Encodes count whole groups of three bytes into dst.
inline void encodeGroups(const unsigned char* p, unsigned count, const char* alphabet, char* dst)
{
    if (alphabet != coding::kBase64Alphabet) {
        for (unsigned i = 0; i < count; ++i, p += 3, dst += 4)
            encodeGroup(p, 3, alphabet, dst);
        return;
    }
    const Base64Pairs& t = base64Pairs();
    unsigned i = 0;
#if defined(__GNUC__) && defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    // Two groups from one eight-byte read, while a third group keeps the read inside the input.
    for (; i + 3 <= count; i += 2, p += 6, dst += 8) {
        uint64_t v;
        memcpy(&v, p, 8);
        v = __builtin_bswap64(v);
        memcpy(dst, t.pair[(v >> 52) & 0xFFF], 2);
        memcpy(dst + 2, t.pair[(v >> 40) & 0xFFF], 2);
        memcpy(dst + 4, t.pair[(v >> 28) & 0xFFF], 2);
        memcpy(dst + 6, t.pair[(v >> 16) & 0xFFF], 2);
    }
#endif
    for (; i < count; ++i, p += 3, dst += 4) {
        const unsigned v = ((unsigned)p[0] << 16) | ((unsigned)p[1] << 8) | p[2];
        memcpy(dst, t.pair[v >> 12], 2);
        memcpy(dst + 2, t.pair[v & 0xFFF], 2);
    }
}

// Writes the group of the last 0 to 2 bytes and the final CR LF.
template <class Writer>
void encodeLastGroup(const unsigned char* p, unsigned rest, const char* alphabet, Writer& w)
{
    char* dst = w.reserve(6);
    unsigned used = 0;
    if (rest) {
        encodeGroup(p, rest, alphabet, dst);
        used = 4;
    }
    dst[used++] = '\r';
    dst[used++] = '\n';
    w.commit(used);
}

// Writes the encoding of all groups without line breaks.
template <class Writer>
void encodeUnbroken(const unsigned char* p, unsigned n, const char* alphabet, Writer& w)
{
    unsigned full = n / 3;
    while (full) {
        unsigned batch = full < 64 ? full : 64;
        char* dst = w.reserve(batch * 4);
        encodeGroups(p, batch, alphabet, dst);
        p += 3 * batch;
        w.commit(batch * 4);
        full -= batch;
    }
    if (n % 3) {
        char* dst = w.reserve(4);
        encodeGroup(p, n % 3, alphabet, dst);
        w.commit(4);
    }
}

// Writes the encoding in lines of the line length, each ended by CR LF, and a final CR LF.
template <class Writer>
void encodeLines(const unsigned char* p, unsigned n, unsigned lineLength, Writer& w)
{
    const char* alphabet = coding::kBase64Alphabet;
    unsigned groupsPerLine = (lineLength + 3) / 4;
    unsigned full = n / 3;
    unsigned lineGroups = 0;
    while (full) {
        unsigned batch = groupsPerLine - lineGroups;
        if (batch > full)
            batch = full;
        // A batch and its CR LF fit in the 256-character chunk.
        if (batch > 63)
            batch = 63;
        char* dst = w.reserve(batch * 4 + 2);
        encodeGroups(p, batch, alphabet, dst);
        p += 3 * batch;
        dst += 4 * batch;
        full -= batch;
        lineGroups += batch;
        if (lineGroups == groupsPerLine) {
            dst[0] = '\r';
            dst[1] = '\n';
            w.commit(batch * 4 + 2);
            lineGroups = 0;
        } else {
            w.commit(batch * 4);
        }
    }
    encodeLastGroup(p, n % 3, alphabet, w);
}

// Stages text for an output stream; remembers whether the stream refused a chunk.
class StreamWriter {
public:
    StreamWriter(Output& out, ProgressMonitor* monitor, LogBase& log)
        : m_out(out), m_monitor(monitor), m_log(log), m_used(0), m_failed(false)
    {
    }
    char* reserve(unsigned n)
    {
        if (m_used + n > sizeof(m_buf))
            flush();
        return m_buf + m_used;
    }
    void commit(unsigned n) { m_used += n; }
    bool flush()
    {
        if (m_used && !m_failed && m_out.writeBytes(m_buf, m_used, m_monitor, &m_log) == 0)
            m_failed = true;
        m_used = 0;
        return !m_failed;
    }
    bool failed() const { return m_failed; }

private:
    Output& m_out;
    ProgressMonitor* m_monitor;
    LogBase& m_log;
    char m_buf[256];
    unsigned m_used;
    bool m_failed;
};

// Decoder table: the six-bit value, kSkip for characters that are ignored,
// kStop for '=' and the 0 byte.
const unsigned char kSkip = 0x40;
const unsigned char kStop = 0x80;

struct DecodeTable {
    unsigned char m_value[256];
    DecodeTable()
    {
        memset(m_value, kSkip, sizeof(m_value));
        for (int i = 0; i < 64; ++i)
            m_value[(unsigned char)coding::kBase64Alphabet[i]] = (unsigned char)i;
        m_value[(unsigned char)'='] = kStop;
        m_value[0] = kStop;
    }
};

const DecodeTable& decodeTable()
{
    static const DecodeTable table;
    return table;
}

// The same values pre-shifted to where they land in a group's three bytes
// (byte 0 lowest), so that a group is four lookups ORed; anything but an
// alphabet character sets the top byte.
struct DecodeWords {
    static const uint32_t kBad = 0x01000000u;
    uint32_t m_word[4][256];
    DecodeWords()
    {
        for (int k = 0; k < 4; ++k)
            for (int c = 0; c < 256; ++c)
                m_word[k][c] = kBad;
        for (uint32_t i = 0; i < 64; ++i) {
            unsigned char c = (unsigned char)coding::kBase64Alphabet[i];
            m_word[0][c] = i << 2;
            m_word[1][c] = (i >> 4) | ((i & 0xF) << 12);
            m_word[2][c] = ((i >> 2) << 8) | ((i & 3) << 22);
            m_word[3][c] = i << 16;
        }
    }
    uint32_t group(const unsigned char* p) const
    {
        return m_word[0][p[0]] | m_word[1][p[1]] | m_word[2][p[2]] | m_word[3][p[3]];
    }
};

const DecodeWords& decodeWords()
{
    static const DecodeWords words;
    return words;
}

inline void putGroup(unsigned char* dst, uint32_t v)
{
    dst[0] = (unsigned char)v;
    dst[1] = (unsigned char)(v >> 8);
    dst[2] = (unsigned char)(v >> 16);
}

// Decodes into dst, which has room for length * 3 / 4 + 3 bytes; returns the count.
unsigned decodeInto(const unsigned char* p, unsigned length, unsigned char* dst)
{
    const unsigned char* t = decodeTable().m_value;
    const DecodeWords& w = decodeWords();
    const unsigned char* end = p + length;
    unsigned char* start = dst;
    unsigned acc = 0;
    int bits = 0;
    while (p < end) {
        // Fast path: whole groups of alphabet characters, two at a time while
        // a line lasts, then one.
        if (bits == 0) {
            while (end - p >= 8) {
                uint32_t x = w.group(p), y = w.group(p + 4);
                if ((x | y) & 0xFF000000u)
                    break;
                putGroup(dst, x);
                putGroup(dst + 3, y);
                dst += 6;
                p += 8;
            }
            if (end - p >= 4) {
                uint32_t x = w.group(p);
                if (!(x & 0xFF000000u)) {
                    putGroup(dst, x);
                    dst += 3;
                    p += 4;
                    continue;
                }
            }
            // The groups may have taken the whole text.
            if (p == end)
                break;
        }
        unsigned v = t[*p++];
        if (v & kStop)
            break;
        if (v & kSkip)
            continue;
        acc = (acc << 6) | v;
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            *dst++ = (unsigned char)(acc >> bits);
        }
    }
    return (unsigned)(dst - start);
}

} // namespace

void ContentCoding::encodeBase64(const void* bytes, unsigned n, StringBuffer& out) const
{
    if (!bytes || n == 0)
        return;
    unsigned long long chars = (5ull * n + 10) / 3;
    unsigned long long want = (unsigned long long)out.getSize() + chars + 2 * (chars / (unsigned)m_lineLength) + 3;
    if (want < 0x7FFFFFFFull)
        out.expectNumBytes((int)(chars + 2 * (chars / (unsigned)m_lineLength) + 3));
    coding::ChunkWriter<256> w(out);
    encodeLines(static_cast<const unsigned char*>(bytes), n, (unsigned)m_lineLength, w);
}

bool ContentCoding::encodeBase64Opts(const void* bytes, unsigned n, Output& out, ProgressMonitor* monitor,
                                     LogBase& log) const
{
    if (!bytes || n == 0)
        return true;
    StreamWriter w(out, monitor, log);
    const unsigned char* p = static_cast<const unsigned char*>(bytes);
    // Feed the encoder a line's worth of groups at a time so a refused chunk stops early.
    unsigned step = ((unsigned)(m_lineLength + 3) / 4) * 3 * 16;
    unsigned groupsPerLine = ((unsigned)m_lineLength + 3) / 4;
    const char* alphabet = coding::kBase64Alphabet;
    unsigned full = n / 3;
    unsigned lineGroups = 0;
    while (full && !w.failed()) {
        unsigned batch = full < step / 3 ? full : step / 3;
        for (unsigned i = 0; i < batch; ++i, p += 3) {
            char* dst = w.reserve(6);
            encodeGroup(p, 3, alphabet, dst);
            unsigned used = 4;
            if (++lineGroups == groupsPerLine) {
                dst[4] = '\r';
                dst[5] = '\n';
                used = 6;
                lineGroups = 0;
            }
            w.commit(used);
        }
        full -= batch;
    }
    if (w.failed())
        return false;
    encodeLastGroup(p, n % 3, alphabet, w);
    return w.flush();
}

bool ContentCoding::decodeBase64ToDb(const char* text, unsigned length, DataBuffer& out)
{
    out.clear();
    if (!text || length == 0)
        return true;
    if (!out.ensureCapacity(length / 4 * 3 + 8))
        return false;
    unsigned count = decodeInto(reinterpret_cast<const unsigned char*>(text), length, out.getData());
    out.setSizeClamped(count);
    return true;
}

void encodeBase64NoCrlf(const void* bytes, unsigned n, StringBuffer& out)
{
    encodeBase64WithAlphabet(bytes, n, coding::kBase64Alphabet, out);
}

void encodeBase64WithAlphabet(const void* bytes, unsigned n, const char* alphabet, StringBuffer& out)
{
    if (!bytes || n == 0 || !alphabet || strlen(alphabet) < 64)
        return;
    coding::ChunkWriter<256> w(out);
    encodeUnbroken(static_cast<const unsigned char*>(bytes), n, alphabet, w);
}

namespace {
// Stages into a caller-sized array.
class ArrayWriter {
public:
    explicit ArrayWriter(char* dst) : m_dst(dst), m_used(0) {}
    char* reserve(unsigned) { return m_dst + m_used; }
    void commit(unsigned n) { m_used += n; }
    char* m_dst;
    unsigned m_used;
};
} // namespace

char* encodeBase64Raw(const void* bytes, unsigned n, unsigned& outLength)
{
    outLength = 0;
    if (!bytes || n == 0)
        return nullptr;
    unsigned long long room = (unsigned long long)n * 5 / 3 + 4;
    if ((unsigned long long)(n + 2) / 3 * 4 + 1 > room)
        room = (unsigned long long)(n + 2) / 3 * 4 + 1;
    if (room > 0xFFFFFFF0ull)
        return nullptr;
    char* dst = new (std::nothrow) char[(size_t)room];
    if (!dst)
        return nullptr;
    ArrayWriter w(dst);
    encodeUnbroken(static_cast<const unsigned char*>(bytes), n, coding::kBase64Alphabet, w);
    dst[w.m_used] = 0;
    outLength = w.m_used;
    return dst;
}

unsigned char* decodeBase64(const char* text, unsigned length, unsigned& outCount)
{
    outCount = 0;
    if (!text || length == 0)
        return nullptr;
    unsigned char* dst = new (std::nothrow) unsigned char[(size_t)length * 3 / 4 + 8];
    if (!dst)
        return nullptr;
    outCount = decodeInto(reinterpret_cast<const unsigned char*>(text), length, dst);
    return dst;
}
