// Internal to the content codecs: output staged in a fixed block on the stack
// and appended to the destination one block at a time.
#pragma once

#include "core/StringBuffer.h"

#include <string.h>

namespace coding {

extern const char kHexDigits[17];           // "0123456789ABCDEF"
extern const char kBase64Alphabet[65];

// Value of a hexadecimal digit (either case), or -1.
inline int hexValue(unsigned char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

template <unsigned N>
class ChunkWriter {
public:
    explicit ChunkWriter(StringBuffer& out) : m_out(out), m_used(0) {}
    ~ChunkWriter() { flush(); }
    // Room for at least n more characters without a flush in between.
    char* reserve(unsigned n)
    {
        if (m_used + n > N)
            flush();
        return m_buf + m_used;
    }
    void commit(unsigned n) { m_used += n; }
    void put(char c)
    {
        if (m_used == N)
            flush();
        m_buf[m_used++] = c;
    }
    void put(const char* s, unsigned n)
    {
        if (m_used + n <= N && n <= 16) {
            // Short runs are the common case: no library call.
            for (unsigned i = 0; i < n; ++i)
                m_buf[m_used + i] = s[i];
            m_used += n;
            return;
        }
        while (n) {
            if (m_used == N)
                flush();
            unsigned run = N - m_used < n ? N - m_used : n;
            memcpy(m_buf + m_used, s, run);
            m_used += run;
            s += run;
            n -= run;
        }
    }
    void flush()
    {
        if (m_used)
            m_out.appendN(m_buf, (int)m_used);
        m_used = 0;
    }

private:
    StringBuffer& m_out;
    unsigned m_used;
    char m_buf[N];
};

} // namespace coding
