// Helpers shared by the files of the charset folder.
#pragma once

#include "charset/EncodingConvert.h"

#include <cstdint>
#include <cstring>
#include <vector>

class DataBuffer;

// Where the engine's internal stages write. DataBuffer outputs are wrapped in
// one of these; tests and tools may supply their own.
class CharsetSink {
public:
    virtual ~CharsetSink() {}
    virtual void put(const unsigned char* bytes, unsigned count) = 0;
    // Hint: at least this many more bytes are coming.
    virtual void reserveMore(unsigned /*count*/) {}
};

// The engine's conversion into any sink (EncodingConvert::convert wraps this).
bool charsetConvertToSink(EncodingConvert& engine, int fromCodePage, int toCodePage, const void* bytes,
                          unsigned count, CharsetSink& out);

// Collects small writes and hands them to a sink in blocks of N bytes.
template <unsigned N>
class BasicStager {
public:
    explicit BasicStager(CharsetSink& sink) : m_sink(sink), m_count(0) {}
    ~BasicStager() { flush(); }
    void byte(unsigned char b) {
        if (m_count == sizeof(m_buf)) flush();
        m_buf[m_count++] = b;
    }
    void unit(unsigned u) {
        if (m_count + 2 > sizeof(m_buf)) flush();
        m_buf[m_count++] = (unsigned char)u;
        m_buf[m_count++] = (unsigned char)(u >> 8);
    }
    void bytes(const unsigned char* p, unsigned n) {
        if (!n) return;
        if (m_count + n > sizeof(m_buf)) {
            flush();
            if (n > sizeof(m_buf)) {
                m_sink.put(p, n);
                return;
            }
        }
        std::memcpy(m_buf + m_count, p, n);
        m_count += n;
    }
    void flush() {
        if (m_count) m_sink.put(m_buf, m_count);
        m_count = 0;
    }
    CharsetSink& sink() { return m_sink; }

private:
    CharsetSink& m_sink;
    unsigned m_count;
    unsigned char m_buf[N];
};
// The engine's per-character routines stage up to 512 output bytes.
typedef BasicStager<512> Stager;

// Writes into a block of its own and hands whole blocks to the sink: the hot
// loops ask for room once per character instead of checking every byte.
template <unsigned N>
class BasicChunkOut {
public:
    explicit BasicChunkOut(CharsetSink& sink) : m_sink(sink), m_count(0) {}
    ~BasicChunkOut() { flush(); }
    // Room for at least k (at most 64) bytes at the returned place.
    unsigned char* room(unsigned k) {
        if (m_count + k > sizeof(m_buf)) flush();
        return m_buf + m_count;
    }
    void advance(unsigned k) { m_count += k; }
    void flush() {
        if (m_count) m_sink.put(m_buf, m_count);
        m_count = 0;
    }

private:
    CharsetSink& m_sink;
    unsigned m_count;
    unsigned char m_buf[N];
};
typedef BasicChunkOut<512> ChunkOut;

// The UTF-8 form of a code point below 0x110000 at d; returns its length.
inline unsigned writeUtf8(unsigned char* d, unsigned u) {
    if (u < 0x80) {
        d[0] = (unsigned char)u;
        return 1;
    }
    if (u < 0x800) {
        d[0] = (unsigned char)(0xC0 | (u >> 6));
        d[1] = (unsigned char)(0x80 | (u & 0x3F));
        return 2;
    }
    if (u < 0x10000) {
        d[0] = (unsigned char)(0xE0 | (u >> 12));
        d[1] = (unsigned char)(0x80 | ((u >> 6) & 0x3F));
        d[2] = (unsigned char)(0x80 | (u & 0x3F));
        return 3;
    }
    d[0] = (unsigned char)(0xF0 | (u >> 18));
    d[1] = (unsigned char)(0x80 | ((u >> 12) & 0x3F));
    d[2] = (unsigned char)(0x80 | ((u >> 6) & 0x3F));
    d[3] = (unsigned char)(0x80 | (u & 0x3F));
    return 4;
}

// True when the eight bytes at p are all ASCII and none is 0.
inline bool eightPlainAscii(const unsigned char* p) {
    uint64_t w;
    std::memcpy(&w, p, 8);
    const uint64_t ones = 0x0101010101010101ull, highs = 0x8080808080808080ull;
    return (w & highs) == 0 && ((w - ones) & ~w & highs) == 0;
}

// The same, and none of them the escape character (0x1B).
inline bool eightPlainAsciiNoEscape(const unsigned char* p) {
    uint64_t w;
    std::memcpy(&w, p, 8);
    const uint64_t ones = 0x0101010101010101ull, highs = 0x8080808080808080ull, escapes = 0x1B1B1B1B1B1B1B1Bull;
    uint64_t x = w ^ escapes;
    return (w & highs) == 0 && ((w - ones) & ~w & highs) == 0 && ((x - ones) & ~x & highs) == 0;
}

class VectorSink : public CharsetSink {
public:
    void put(const unsigned char* bytes, unsigned count) override {
        if (count) m_bytes.insert(m_bytes.end(), bytes, bytes + count);
    }
    void reserveMore(unsigned count) override { m_bytes.reserve(m_bytes.size() + count); }
    const unsigned char* data() const { return m_bytes.empty() ? nullptr : m_bytes.data(); }
    unsigned size() const { return (unsigned)m_bytes.size(); }
    std::vector<unsigned char> m_bytes;
};

class DataBufferSink : public CharsetSink {
public:
    explicit DataBufferSink(DataBuffer& out) : m_out(out) {}
    void put(const unsigned char* bytes, unsigned count) override;
    void reserveMore(unsigned count) override;

private:
    DataBuffer& m_out;
};

// ISO-2022-JP to UTF-8 in one pass through the Shift_JIS table, into text: what the two
// stages (to Shift_JIS, then to UTF-8 dropping what cannot be converted) give. False for text
// those stages would read otherwise than unit by unit (text is then of no use). 'staged' says
// whether the first stage would have written anything.
bool iso2022jpToUtf8Direct(const unsigned char* p, unsigned n, VectorSink& text, bool& staged);
