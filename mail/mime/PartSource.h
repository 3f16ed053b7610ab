// What a loaded MIME part looked like in its source. A part that nothing
// changed after loading is written back with these bytes, so that a message
// comes out as it went in (signatures over it still verify), while a changed
// part is encoded afresh.
#pragma once

#include <memory>
#include <vector>
#include <stddef.h>
#include <stdint.h>
#include <string>

class DataBuffer;

// A span of a part's source bytes. Loading refers to the loaded text rather
// than copying it (a message's bodies are most of its bytes); m_keep holds
// the storage alive where the span lives in a buffer of our own, and is null
// while it still lies in the caller's text (see MimeMessage2::keepSource).
class SourceBytes
{
public:
    const char* data() const { return m_p; }
    size_t size() const { return m_n; }
    bool empty() const { return m_n == 0; }
    void clear() { *this = SourceBytes(); }
    void refer(const char* p, size_t n, const std::shared_ptr<const void>& keep)
    {
        m_keep = keep;
        m_p = n ? p : "";
        m_n = n;
    }
    void own(std::string bytes);
    bool equals(const char* p, size_t n) const;
    // Moves a span that lies in [base, base + n) of the caller's text over to
    // the same offset in copy, which holds those bytes.
    void rebase(const char* base, size_t n, const char* copy, const std::shared_ptr<const void>& keep);

private:
    std::shared_ptr<const void> m_keep;
    const char* m_p = "";
    size_t m_n = 0;
};

struct PartSource
{
    bool m_loaded = false;
    // A leaf: the body as it was encoded, line ends made CRLF.
    bool m_hasBody = false;
    SourceBytes m_body;
    // A multipart: the text before its first delimiter line and after its
    // closing one, and the boundary those delimiters used.
    bool m_multipart = false;
    SourceBytes m_preamble;
    SourceBytes m_epilogue;
    std::string m_boundary;
    // The whole part (header and body) where its bytes must stay exact: the
    // signed content of a multipart/signed.
    SourceBytes m_whole;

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

// Where loading made a text's line ends CRLF: the positions, in the repaired
// text, of each CR the repair put in (before a LF) and of each CR it took out
// (it stood before the byte now at that position), so that the bytes of a span
// can be had back as they came.
struct LineEndRepairs
{
    std::vector<size_t> added;
    std::vector<size_t> removed;
};

// The text a part is being loaded from: spans of it are referred to under
// keep (null for the caller's own text); crlf tells that all of it already
// ends its lines with CRLF, so that a span needs only its two ends checked;
// repairs, where the line ends of the text as it came were repaired.
struct PartSourceText
{
    const char* base = nullptr;
    size_t size = 0;
    std::shared_ptr<const void> keep;
    bool crlf = false;
    std::shared_ptr<const LineEndRepairs> repairs;
};

class StringBuffer;
// A leaf whose transfer encoding leaves its bytes as they are (none, 7bit,
// 8bit or binary) and whose type is not text: its bytes, bare line ends and
// all, are its content rather than lines.
bool partSourceIsUnencodedContent(const StringBuffer& encoding, const StringBuffer& contentType);

// The text with every line end made CRLF (CRs dropped, a CR put before each LF),
// noting each change in repairs.
std::string partSourceRepairLineEnds(const char* p, size_t n, LineEndRepairs& repairs);
// The bytes of repaired[from, from + n) as they were before the repair.
std::string partSourceAsItCame(const char* repaired, size_t from, size_t n, const LineEndRepairs& repairs);

// A 64-bit FNV-1a digest of the bytes (change detection only).
uint64_t partSourceHash(const unsigned char* p, size_t n);
// Bare LFs and bare CRs made CRLF; CRLF pairs stay.
std::string partSourceCrlf(const char* p, size_t n);
// True when every line end in the bytes is CRLF (no bare CR, no bare LF).
bool partSourceIsCrlf(const char* p, size_t n);
