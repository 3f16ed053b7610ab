// Bytes as lower-case hex, the way test vectors are written.
#pragma once

#include "core/DataBuffer.h"

#include <string>

inline std::string hex(const unsigned char* p, size_t n)
{
    static const char digits[] = "0123456789abcdef";
    std::string s;
    for (size_t i = 0; i < n; ++i) {
        s += digits[p[i] >> 4];
        s += digits[p[i] & 15];
    }
    return s;
}

inline std::string hex(const DataBuffer& db) { return hex(db.getData(), db.getSize()); }
