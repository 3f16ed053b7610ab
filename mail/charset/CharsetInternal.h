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
