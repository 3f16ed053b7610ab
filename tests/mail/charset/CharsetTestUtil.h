// Small helpers for the charset tests: bytes in, bytes out.
#pragma once

#include "charset/EncodingConvert.h"
#include "core/DataBuffer.h"

#include <string>
#include <vector>

using Bytes = std::vector<unsigned char>;

inline Bytes bytesOf(const std::string& s) { return Bytes(s.begin(), s.end()); }
inline Bytes bytesOf(std::initializer_list<int> list) {
    Bytes b;
    for (int v : list) b.push_back((unsigned char)v);
    return b;
}
// An empty buffer gives an empty vector without getData() being used, so the pair of pointers is
// formed only when there are bytes between them.
inline Bytes toBytes(const DataBuffer& db) {
    return db.getSize() ? Bytes(db.getData(), db.getData() + db.getSize()) : Bytes();
}
// UTF-16LE bytes of the given code units.
inline Bytes utf16(std::initializer_list<unsigned> units) {
    Bytes b;
    for (unsigned u : units) {
        // The low byte goes first: 0x20AC becomes AC 20. Bits above the sixteenth are dropped by
        // the casts, so a character beyond 0xFFFF has to be given as its two surrogates.
        b.push_back((unsigned char)u);
        b.push_back((unsigned char)(u >> 8));
    }
    return b;
}

struct Converted {
    bool ok;
    Bytes out;
};

inline Converted convertWith(EncodingConvert& engine, int from, int to, const Bytes& in) {
    DataBuffer out;
    // Empty input is passed as a null pointer with length 0.
    bool ok = engine.convert(from, to, in.empty() ? nullptr : in.data(), (unsigned)in.size(), out);
    return {ok, toBytes(out)};
}
inline Converted convertBytes(int from, int to, const Bytes& in) {
    // A new engine for each call keeps settings from carrying over between cases.
    EncodingConvert engine;
    return convertWith(engine, from, to, in);
}

inline std::string hexOf(const Bytes& b) {
    static const char* digits = "0123456789ABCDEF";
    std::string s;
    for (unsigned char c : b) {
        if (!s.empty()) s += ' ';
        s += digits[c >> 4];
        s += digits[c & 15];
    }
    return s;
}
