// What a loaded MIME part looked like in its source. A part that nothing
// changed after loading is written back with these bytes, so that a message
// comes out as it went in (signatures over it still verify), while a changed
// part is encoded afresh.
#pragma once

#include <stdint.h>
#include <string>

class DataBuffer;

struct PartSource
{
    bool m_loaded = false;
    // A leaf: the body as it was encoded, line ends made CRLF.
    bool m_hasBody = false;
    std::string m_body;
    // A multipart: the text before its first delimiter line and after its
    // closing one, and the boundary those delimiters used.
    bool m_multipart = false;
    std::string m_preamble;
    std::string m_epilogue;
    std::string m_boundary;
    // The whole part (header and body) where its bytes must stay exact: the
    // signed content of a multipart/signed.
    std::string m_whole;

    // The decoded state the source bytes stand for; a part whose state
    // differs from this has been changed.
    bool m_snapshot = false;
    uint64_t m_bodyHash = 0;
    unsigned m_bodySize = 0;
    std::string m_contentType;
    std::string m_encoding;
    unsigned m_codePage = 0;
    int m_fieldCount = 0;
    int m_partCount = 0;

    void clear() { *this = PartSource(); }
};

// A 64-bit FNV-1a digest of the bytes (change detection only).
uint64_t partSourceHash(const unsigned char* p, size_t n);
// Bare LFs and bare CRs made CRLF; CRLF pairs stay.
std::string partSourceCrlf(const char* p, size_t n);
