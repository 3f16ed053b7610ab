#include "mime/PartSource.h"

#include <string.h>

uint64_t partSourceHash(const unsigned char* p, size_t n)
{
    // Eight bytes a step: bodies can be large, and this runs at load and at save.
    uint64_t h = 1469598103934665603ull ^ (uint64_t)n;
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        uint64_t w;
        memcpy(&w, p + i, 8);
        h = (h ^ w) * 1099511628211ull;
        h ^= h >> 29;
    }
    for (; i < n; ++i)
        h = (h ^ p[i]) * 1099511628211ull;
    return h;
}

std::string partSourceCrlf(const char* p, size_t n)
{
    // Most sources already end every line with CRLF: one plain pass finds out.
    bool clean = true;
    char prev = 0;
    for (size_t i = 0; i < n; ++i) {
        char c = p[i];
        clean &= !((c == '\n' && prev != '\r') || (prev == '\r' && c != '\n'));
        prev = c;
    }
    if (clean && prev != '\r')
        return std::string(p, n);
    std::string out;
    size_t done = 0;
    for (size_t i = 0; i < n;) {
        const char* hit = (const char*)memchr(p + i, '\n', n - i);
        const char* cr = (const char*)memchr(p + i, '\r', (hit ? (size_t)(hit - p) : n) - i);
        if (!hit && !cr)
            break;
        size_t at = cr ? (size_t)(cr - p) : (size_t)(hit - p);
        if (cr && at + 1 < n && p[at + 1] == '\n') {
            i = at + 2;  // a CRLF stays as it is
            continue;
        }
        // A bare CR or LF becomes CRLF.
        if (out.empty())
            out.reserve(n + n / 16);
        out.append(p + done, at - done);
        out += "\r\n";
        done = i = at + 1;
    }
    if (done == 0)
        return std::string(p, n);
    out.append(p + done, n - done);
    return out;
}
