// Reproducible pseudo-random bytes for the codec tests (same seed, same bytes).
#pragma once

#include <stddef.h>
#include <string>

inline std::string randomBytes(size_t n, unsigned seed)
{
    std::string s(n, '\0');
    for (size_t i = 0; i < n; ++i) {
        seed = seed * 1664525 + 1013904223;
        s[i] = (char)(seed >> 24);
    }
    return s;
}
