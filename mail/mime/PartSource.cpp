#include "mime/PartSource.h"

uint64_t partSourceHash(const unsigned char* p, size_t n)
{
    uint64_t h = 1469598103934665603ull;
    for (size_t i = 0; i < n; ++i) {
        h ^= p[i];
        h *= 1099511628211ull;
    }
    return h;
}

std::string partSourceCrlf(const char* p, size_t n)
{
    std::string out;
    out.reserve(n + n / 32);
    for (size_t i = 0; i < n; ++i) {
        char c = p[i];
        if (c == '\r') {
            out += "\r\n";
            if (i + 1 < n && p[i + 1] == '\n')
                ++i;
        } else if (c == '\n') {
            out += "\r\n";
        } else {
            out.push_back(c);
        }
    }
    return out;
}
