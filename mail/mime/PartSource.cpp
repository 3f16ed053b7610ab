#include "mime/PartSource.h"
#include "mime/MimeText.h"
#include "core/StringBuffer.h"

#include <algorithm>
#include <string.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

void SourceBytes::own(std::string bytes)
{
    if (bytes.empty()) {
        clear();
        return;
    }
    auto held = std::make_shared<const std::string>(std::move(bytes));
    m_p = held->data();
    m_n = held->size();
    m_keep = std::move(held);
}

bool SourceBytes::equals(const char* p, size_t n) const
{
    return n == m_n && (n == 0 || memcmp(p, m_p, n) == 0);
}

void SourceBytes::rebase(const char* base, size_t n, const char* copy, const std::shared_ptr<const void>& keep)
{
    if (m_keep || !m_n || m_p < base || m_p + m_n > base + n)
        return;
    m_p = copy + (m_p - base);
    m_keep = keep;
}

bool partSourceIsCrlf(const char* p, size_t n)
{
    // Sixteen bytes a step where the processor has SSE2: every CR must have an
    // LF right after it and every LF a CR right before it, so the LFs of a
    // block are its CRs moved up one byte (a CR in a block's last byte pairs
    // with an LF in the next block's first).
    size_t i = 0;
    bool pendingCr = false;  // the byte before i is a CR
#if defined(__SSE2__)
    const __m128i crs = _mm_set1_epi8('\r'), lfs = _mm_set1_epi8('\n');
    unsigned carry = 0;
    for (; i + 16 <= n; i += 16) {
        __m128i w = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        unsigned cr = (unsigned)_mm_movemask_epi8(_mm_cmpeq_epi8(w, crs));
        unsigned lf = (unsigned)_mm_movemask_epi8(_mm_cmpeq_epi8(w, lfs));
        if (lf != (((cr << 1) | carry) & 0xFFFFu))
            return false;
        carry = cr >> 15;
    }
    pendingCr = carry != 0;
#endif
    for (; i < n; ++i) {
        if (pendingCr != (p[i] == '\n'))
            return false;
        pendingCr = p[i] == '\r';
    }
    return !pendingCr;
}

std::string partSourceCrlf(const char* p, size_t n)
{
    // Most sources already end every line with CRLF.
    if (partSourceIsCrlf(p, n))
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

bool partSourceIsUnencodedContent(const StringBuffer& encoding, const StringBuffer& contentType)
{
    const bool unencoded = encoding.isEmpty() || encoding.equalsIgnoreCase("7bit") ||
                           encoding.equalsIgnoreCase("8bit") || encoding.equalsIgnoreCase("binary");
    const bool textual = contentType.isEmpty() || contentType.beginsWithIgnoreCase("text/") ||
                         contentType.beginsWithIgnoreCase("message/") ||
                         contentType.beginsWithIgnoreCase("multipart/");
    return unencoded && !textual;
}

std::string partSourceRepairLineEnds(const char* p, size_t n, LineEndRepairs& repairs)
{
    return normaliseToCrlf(p, n, &repairs.removed, &repairs.added);
}

std::string partSourceAsItCame(const char* repaired, size_t from, size_t n, const LineEndRepairs& repairs)
{
    std::string out;
    out.reserve(n);
    auto added = std::lower_bound(repairs.added.begin(), repairs.added.end(), from);
    auto removed = std::lower_bound(repairs.removed.begin(), repairs.removed.end(), from);
    for (size_t k = from; k < from + n; ++k) {
        for (; removed != repairs.removed.end() && *removed == k; ++removed)
            out.push_back('\r');
        if (added != repairs.added.end() && *added == k) {
            ++added;  // a CR the repair put in
            continue;
        }
        out.push_back(repaired[k]);
    }
    return out;
}
