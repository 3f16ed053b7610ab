// Helpers shared by the files of the charset folder.
#pragma once

#include "charset/EncodingConvert.h"

#include <cstring>
#include <vector>

class DataBuffer;

// Collects small writes and hands them to a sink in blocks.
class Stager {
public:
    explicit Stager(CharsetSink& sink) : m_sink(sink), m_count(0) {}
    ~Stager() { flush(); }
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
    unsigned char m_buf[512];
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

// Raw forms of the UTF-32, UTF-7 and ISO-2022 conversions.
bool utf8ToUtf32Raw(const unsigned char* p, unsigned n, bool bigEndian, CharsetSink& out);
bool utf32LeToUtf8Raw(const unsigned char* p, unsigned n, CharsetSink& out);
bool utf16ToUtf7Raw(const unsigned char* p, unsigned n, CharsetSink& out);
bool utf7ToUtf16Raw(const unsigned char* p, unsigned n, CharsetSink& out);
void iso2022jpToShiftJisRaw(const unsigned char* p, unsigned n, CharsetSink& out);
void shiftJisToIso2022jpRaw(const unsigned char* p, unsigned n, CharsetSink& out);
void iso2022krToEucKrRaw(const unsigned char* p, unsigned n, CharsetSink& out);
void eucKrToIso2022krRaw(const unsigned char* p, unsigned n, CharsetSink& out);
