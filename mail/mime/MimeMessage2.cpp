/*
 * Loads raw MIME text into a tree of parts and answers questions about their cached content
 * fields. The public loaders all end in load, which finds or repairs the end of the header, parses
 * the header and caches its parameters. parseMimeBody then reads that cache: a multipart is split
 * at its boundary, each piece going through load again one level deeper, while any other body is
 * decoded and stored as a leaf. Beside the decoded bodies, m_source keeps spans of the text as it
 * came. After a top-level load these may still point into the caller's text until keepSource or
 * adoptSource gives them an owner.
 */
#include "mime/MimeMessage2.h"

#include "core/ContentCoding.h"
#include "core/LogBase.h"
#include "mime/HtmlHelp.h"
#include "mime/MimeText.h"
#include "mime/Rfc822Address.h"

#include <new>
#include <string.h>
#include <vector>

using namespace mimetext;

namespace {

// Applies only when no end of header was found: longer text is then refused instead of being
// parsed as one huge header.
const size_t kMaxHeaderOnlyBytes = 20000000;

// First occurrence of needle inside [p, p + n); npos when absent.
size_t findIn(const char* p, size_t n, const char* needle, size_t from = 0)
{
    size_t m = strlen(needle);
    // Without this test n - m would wrap around below. An empty needle counts as absent.
    if (m == 0 || n < m)
        return std::string::npos;
    const char first = needle[0];
    for (size_t i = from; i + m <= n; ++i) {
        // The count is the number of start positions left, so a hit always has room for the whole
        // needle. With n = 10, m = 4 and i = 2 it is 5, covering positions 2 to 6.
        const void* hit = memchr(p + i, first, n - m + 1 - i);
        if (!hit)
            return std::string::npos;
        i = (size_t)((const char*)hit - p);
        if (memcmp(p + i, needle, m) == 0)
            return i;
    }
    return std::string::npos;
}

// Offset of the first line before limit that cannot be part of a header (not
// a field "name:", not a folded continuation, not a leading mbox "From "
// line), or npos. Readers take such a line and all after it as the body.
size_t strayHeaderLine(const char* p, size_t limit)
{
    size_t pos = 0;
    while (pos < limit) {
        const char* nl = (const char*)memchr(p + pos, '\n', limit - pos);
        size_t end = nl ? (size_t)(nl - p) : limit;
        size_t len = end - pos;
        if (len && p[pos + len - 1] == '\r')
            --len;
        const char* line = p + pos;
        // A line that starts with a blank passes even as the very first line, where there is no
        // field for it to continue.
        bool ok = len > 0 && (line[0] == ' ' || line[0] == '\t');
        if (!ok && pos == 0 && len >= 5 && memcmp(line, "From ", 5) == 0)
            ok = true;
        if (!ok) {
            // A field name is a run of visible ASCII directly followed by the colon, so "Subject:
            // x" passes, while "hello" and "Subject : x" are stray.
            size_t k = 0;
            while (k < len && (unsigned char)line[k] >= 0x21 && (unsigned char)line[k] <= 0x7E && line[k] != ':')
                ++k;
            ok = k < len && line[k] == ':';
        }
        // An empty line with a line feed is stray and its offset is returned. A lone CR left at
        // the end of the range is not.
        if (!ok)
            return len == 0 && !nl ? std::string::npos : pos;
        if (!nl)
            break;
        pos = end + 1;
    }
    return std::string::npos;
}

}  // namespace

MimeMessage2::MimeMessage2() : m_formatFlowed(false)
{
    m_parts.setOwnsObjects(true);
}

MimeMessage2::~MimeMessage2()
{
    m_parts.removeAllObjects();
}

void MimeMessage2::clear()
{
    // load calls this first, so whatever a caller puts on a part before loading it is lost.
    // m_formatFlowed is the member that keeps its value. Dropping m_rootText turns a later
    // keepSource or adoptSource into a no-op until the next load.
    m_body.clear();
    m_rawMime.clear();
    m_contentType.clear();
    m_disposition.clear();
    m_encoding.clear();
    m_name.clear();
    m_filename.clear();
    m_protocol.clear();
    m_micalg.clear();
    m_charset.clear();
    m_boundary.clear();
    m_contentId.clear();
    m_smimeType.clear();
    m_typeParam.clear();
    m_header.clear();
    m_parts.removeAllObjects();
    m_source.clear();
    m_rootText = nullptr;
    m_rootSize = 0;
}

// ---------------------------------------------------------------- accessors

void MimeMessage2::appendCharsetName(StringBuffer& out) const
{
    // Other types add nothing, even when m_charset is set. The prefix test takes in every subtype,
    // such as text/html or message/rfc822.
    if (m_contentType.beginsWithIgnoreCase("text") || m_contentType.beginsWithIgnoreCase("message"))
        out.append(m_charset.getName());
}

bool MimeMessage2::copyBody(DataBuffer& out) const
{
    out.clear();
    return out.appendBuffer(m_body);
}

void MimeMessage2::takeBody(DataBuffer& out)
{
    out.clear();
    out.takeOwnership(m_body);
}

void MimeMessage2::setRawMime(const void* bytes, unsigned n)
{
    m_rawMime.clear();
    m_rawMime.append(bytes, n);
}

void MimeMessage2::addPart(MimeMessage2* part)
{
    if (part)
        m_parts.appendPtr(part);
}

void MimeMessage2::insertPartAtTop(MimeMessage2* part)
{
    if (part)
        m_parts.insertAt(0, part);
}

MimeMessage2* MimeMessage2::removePart(int i)
{
    return static_cast<MimeMessage2*>(m_parts.removeAt(i));
}

void MimeMessage2::replacePartPointer(int i, MimeMessage2* part)
{
    if (i >= 0 && i < m_parts.getSize())
        m_parts.setAt(i, part);
}

bool MimeMessage2::getDecodedFieldValue(const char* name, StringBuffer& out) const
{
    out.clear();
    if (!m_header.getFieldValue(name, out))
        return false;
    // The second test looks at what the first decoding left, so a value that mixes B and Q words
    // can be decoded twice, while one with Q words alone goes through once.
    if (out.containsSubstringNoCase("?B?"))
        ContentCoding::decodeRfc2047ToUtf8(out);
    if (out.containsSubstringNoCase("?Q?"))
        ContentCoding::decodeRfc2047ToUtf8(out);
    return true;
}

void MimeMessage2::getAddressList(const char* fieldName, ExtPtrArray& list) const
{
    StringBuffer v;
    // When the field is missing, list stays as the caller passed it.
    if (getDecodedFieldValue(fieldName, v))
        parseAddressList(v.getString(), true, list, false);
}

// ---------------------------------------------------------------- questions

bool MimeMessage2::isAttachment() const
{
    return m_disposition.equalsIgnoreCase("attachment");
}

bool MimeMessage2::isMultipart() const
{
    return m_contentType.beginsWithIgnoreCase("multipart");
}

bool MimeMessage2::isMultipartMixed() const
{
    return m_contentType.equalsIgnoreCase("multipart/mixed");
}

bool MimeMessage2::isMultipartSigned() const
{
    if (!m_contentType.equalsIgnoreCase("multipart/signed"))
        return false;
    // The protocol is read from the header itself, not from m_protocol. If the parameter is
    // missing the answer is true; only the PGP protocol turns a multipart/signed away.
    // splitMultipart uses the answer to decide whether to keep raw bytes.
    StringBuffer protocol;
    m_header.getFieldParam("Content-Type", "protocol", protocol);
    return !protocol.equalsIgnoreCase("application/pgp-signature");
}

static bool looksLikeGroupWiseSigned(const MimeMessage2& m)
{
    const DataBuffer& b = m.m_body;
    // The size test comes first so that the third byte can be read; an empty or very short body
    // never matches.
    return b.getSize() > 3 && b.getData()[2] == '2' && m.getHeader().fieldValueMatches("X-Mailer", "*GroupWise*", true);
}

bool MimeMessage2::isPkcs7SignedData() const
{
    if (!m_contentType.equalsIgnoreCase("application/pkcs7-mime") &&
        !m_contentType.equalsIgnoreCase("application/x-pkcs7-mime"))
        return false;
    // Together with isPkcs7EnvelopedData this splits the two pkcs7-mime types without overlap: one
    // of the two is true for such a part. With no smime-type the part counts as enveloped, unless
    // the GroupWise test says signed.
    return looksLikeGroupWiseSigned(*this) || m_smimeType.equalsIgnoreCase("signed-data");
}

bool MimeMessage2::isPkcs7EnvelopedData() const
{
    if (!m_contentType.equalsIgnoreCase("application/pkcs7-mime") &&
        !m_contentType.equalsIgnoreCase("application/x-pkcs7-mime"))
        return false;
    return !m_smimeType.equalsIgnoreCase("signed-data") && !looksLikeGroupWiseSigned(*this);
}

MimeMessage2* MimeMessage2::takeAppleDoubleDataPart()
{
    if (!m_contentType.equalsIgnoreCase("multipart/appledouble"))
        return nullptr;
    return removePart(1);
}

// ---------------------------------------------------------------- loading

bool MimeMessage2::loadMime(const StringBuffer& text, LogBase& log, bool bodyIsUtf8, bool verbose)
{
    return load(text.getString(), (size_t)text.getSize(), true, log, bodyIsUtf8, verbose, 0);
}

bool MimeMessage2::loadMimeDb(const DataBuffer& bytes, LogBase& log, bool verbose)
{
    // load takes a null pointer as failure, so an empty buffer is passed as a valid pointer with
    // length 0.
    static const char empty[1] = {0};
    const char* p = bytes.getSize() ? (const char*)bytes.getData() : empty;
    return load(p, bytes.getSize(), false, log, false, verbose, 0);
}

bool MimeMessage2::LoadMimeComplete2(const char* text, unsigned length, bool allowBareLf, LogBase& log,
                                     bool bodyIsUtf8, bool verbose)
{
    return load(text, length, allowBareLf, log, bodyIsUtf8, verbose, 0);
}

void MimeMessage2::keepSource()
{
    // Nothing is left to do when the load repaired the text, since the spans then share ownership
    // of the repaired copy, or when the source was already kept or adopted.
    if (!m_rootText)
        return;
    auto copy = std::make_shared<const std::string>(m_rootText, m_rootSize);
    rebaseSource(m_rootText, m_rootSize, copy->data(), copy);
    m_rootText = nullptr;
    m_rootSize = 0;
}

void MimeMessage2::adoptSource(const std::shared_ptr<const void>& owner)
{
    if (!m_rootText)
        return;
    // Old and new address are the same here: the bytes stay where they are and the spans only gain
    // an owner.
    rebaseSource(m_rootText, m_rootSize, m_rootText, owner);
    m_rootText = nullptr;
    m_rootSize = 0;
}

void MimeMessage2::rebaseSource(const char* base, size_t n, const char* copy, const std::shared_ptr<const void>& keep)
{
    // Must cover each span a part can hold, and all sub-parts, because they refer to the same root
    // text. A span left out would still point at the caller's memory after that is freed.
    m_source.m_body.rebase(base, n, copy, keep);
    m_source.m_preamble.rebase(base, n, copy, keep);
    m_source.m_epilogue.rebase(base, n, copy, keep);
    m_source.m_whole.rebase(base, n, copy, keep);
    for (int i = 0; i < getNumParts(); ++i)
        getPart(i)->rebaseSource(base, n, copy, keep);
}

namespace {

// Refers to a span of the text being loaded where its bytes can stand as they
// are (CRLF line ends, or kept as-is), else keeps a repaired copy.
void sourceSpan(SourceBytes& out, const char* p, size_t n, const PartSourceText& src, bool asIs)
{
    // Testing n against src.size first keeps the subtraction from wrapping. Bytes in a temporary
    // buffer fall outside the range and are therefore copied.
    bool inside = p >= src.base && n <= src.size && (size_t)(p - src.base) <= src.size - n;
    // A span that starts with LF or ends with CR may have cut a CRLF pair in two, so it is not
    // clean even if the whole text is CRLF. When src.crlf is set, the scan of the span itself is
    // skipped.
    bool clean = asIs || n == 0 || (p[0] != '\n' && p[n - 1] != '\r' && (src.crlf || partSourceIsCrlf(p, n)));
    if (inside && clean)
        out.refer(p, n, src.keep);
    else
        out.own(clean ? std::string(p, n) : partSourceCrlf(p, n));
}

}  // namespace

bool MimeMessage2::load(const char* text, size_t length, bool allowBareLf, LogBase& log, bool bodyIsUtf8,
                        bool verbose, int depth, const PartSourceText* src)
{
    clear();
    if (!text)
        return false;
    if (verbose)
        log.EnterContext("LoadMimeComplete2", true);

    const size_t npos = std::string::npos;
    std::string normalised;  // owns the text when line ends had to be repaired
    // What a repair of every line end changed: the bytes of leaves that are no
    // text are taken back as they came.
    std::shared_ptr<LineEndRepairs> repairs;
    auto repairLineEnds = [&]() {
        repairs = std::make_shared<LineEndRepairs>();
        normalised = partSourceRepairLineEnds(text, length, *repairs);
        text = normalised.data();
        length = normalised.size();
    };
    size_t hdrEnd = npos, markerLen = 0;
    // Reads on from repaired text; its header ends at its first CRLF CRLF (if any).
    auto adoptRepaired = [&](std::string& repaired) {
        // This path leaves repairs unset, so binary leaves of text fixed this way keep the fixed
        // bytes; only repairLineEnds records how to get the original ones back.
        normalised.swap(repaired);
        text = normalised.data();
        length = normalised.size();
        hdrEnd = normalised.find("\r\n\r\n");
        markerLen = 4;
    };
    if (length >= 2 && text[0] == '\r' && text[1] == '\n') {
        // With hdrEnd at 0 no header is parsed and the cached fields stay empty; the body starts
        // at offset 2.
        log.LogInfo("MIME is missing initial header because it begins with CRLF");
        hdrEnd = 0;
        markerLen = 2;
    } else {
        hdrEnd = findIn(text, length, "\r\n\r\n");
        if (hdrEnd != npos)
            markerLen = 4;
    }

    size_t lflf = npos;
    if (allowBareLf) {
        lflf = findIn(text, length, "\n\n");
        if (lflf != npos && hdrEnd == npos) {
            log.LogInfo("Double CRLF not found, but found double-LF");
            // Only the text before the double LF is searched for a CRLF. If there is one, hdrEnd
            // is set to the double LF, which makes the next test repair the whole text. Pure LF
            // text leaves hdrEnd unset and is converted further down.
            if (findIn(text, lflf, "\r\n") != npos) {
                log.LogInfo("Also found CRLF.  The MIME contains a mixture of bare-LF's and CRLF's");
                hdrEnd = lflf;
                markerLen = 2;
            }
        }
    }
    // Bare LFs are repaired only when they end the header; a body is left as it came.
    if (hdrEnd != npos && lflf != npos && lflf < hdrEnd + markerLen) {
        // With a double LF at 50 and the CRLF pair at 200, 50 < 204 and everything is converted;
        // with the double LF at 300 it lies in the body and nothing is touched. The repair moves
        // offsets, so hdrEnd has to be searched again.
        log.LogInfo("Converting all line endings to CRLF.");
        repairLineEnds();
        hdrEnd = findIn(text, length, "\r\n\r\n");
        markerLen = 4;
    }

    if (hdrEnd == npos) {
        size_t at;
        // The longest marker must be tried first. CRLFCR is its prefix, and matching that would
        // leave the remaining CRLF at the head of the body.
        if ((at = findIn(text, length, "\r\n\r\r\n")) != npos) {
            hdrEnd = at;
            markerLen = 5;
            log.LogInfo("Found CRLFCRCRLF.");
        } else if ((at = findIn(text, length, "\r\n\r")) != npos) {
            hdrEnd = at;
            markerLen = 3;
            log.LogInfo("Found CRLFCR.");
        } else if ((at = findIn(text, length, "\n\r\n")) != npos) {
            hdrEnd = at;
            markerLen = 3;
            log.LogInfo("Found LFCRLF.");
        } else if (findIn(text, length, "\n\n") != npos) {
            log.LogInfo("Found LFLF, converting to CRLF");
            repairLineEnds();
            hdrEnd = findIn(text, length, "\r\n\r\n");
            markerLen = 4;
        } else {
            log.LogInfo("Found CRCRLF. Fixing..");
            const char* given = text;
            size_t givenLength = length;
            std::string copy(text, length);
            replaceAll(copy, "\r\r\r\n", "\r\n");
            replaceAll(copy, "\r\r\n", "\r\n");
            // Each replacement shortens the text, so an equal size means nothing was replaced and
            // the text as given stays in use.
            if (copy.size() != length)
                adoptRepaired(copy);
            // Works on the text as given, since text may already point at the fixed copy. "A: 1",
            // CR, CR, "body" becomes "A: 1", CRLF, CRLF, "body", which puts hdrEnd at 4 and the
            // body at 8.
            if (hdrEnd == npos && findIn(given, givenLength, "\r\r") != npos) {
                // The fix gave no blank line: every CR of the text as given ends a line.
                log.LogInfo("Found CRCR.");
                std::string lines;
                lines.reserve(givenLength + givenLength / 8);
                for (size_t i = 0; i < givenLength; ++i) {
                    if (given[i] == '\r')
                        lines += "\r\n";
                    else
                        lines.push_back(given[i]);
                }
                adoptRepaired(lines);
            }
        }
    }

    // A line that is no header field ends the header early: it and all after
    // it are body text, as other readers take them.
    size_t headerLimit = hdrEnd != npos ? hdrEnd : (length <= kMaxHeaderOnlyBytes ? length : 0);
    // For "Subject: x", CRLF, "hello", CRLF, CRLF, "body" the limit is 17 and the stray line
    // starts at 12, so the body begins with "hello". If the first line is already stray, the
    // header is empty and the whole text is body. Text over the size limit with no header end is
    // not scanned.
    size_t stray = strayHeaderLine(text, headerLimit);
    bool strayBody = stray != npos;
    if (strayBody) {
        log.LogInfo("Header ends at a line that is not a header field.");
        hdrEnd = stray;
        // No marker is skipped, because the stray line itself belongs to the body.
        markerLen = 0;
    }

    // Where this part's source spans live: repaired text is held here, the
    // caller's text is referred to (see keepSource), a sub-part's lies in its
    // parent's.
    PartSourceText own;
    // Equal pointers mean that one of the repairs replaced the text. The address is read again
    // after the move, since a short string keeps its characters inside the object. For a sub-part
    // this text takes the place of the parent's, so its spans no longer depend on it.
    if (text == normalised.data()) {
        auto held = std::make_shared<const std::string>(std::move(normalised));
        text = held->data();
        own.crlf = partSourceIsCrlf(text, length);
        own.repairs = repairs;
        own.keep = std::move(held);
        own.base = text;
        own.size = length;
        src = &own;
    } else if (!src) {
        // Only a top-level load without repairs gets here. No owner is set, and the root range is
        // remembered so that keepSource or adoptSource can find it later.
        own.base = text;
        own.size = length;
        own.crlf = partSourceIsCrlf(text, length);
        m_rootText = text;
        m_rootSize = length;
        src = &own;
    }

    bool ok = true;
    m_source.m_loaded = true;
    if (hdrEnd != npos) {
        log.LogInfo("Found end-of-header.");
        if (hdrEnd > 0) {
            std::string headerText(text, hdrEnd);
            // The stray line starts right after a line break, so the header text normally ends in
            // CRLF and one more makes the blank line. After a bare LF, or with other endings, both
            // are added.
            if (strayBody)
                headerText.append(headerText.size() >= 2 && headerText.compare(headerText.size() - 2, 2, "\r\n") == 0
                                      ? "\r\n"
                                      : "\r\n\r\n");
            else
                headerText.append(text + hdrEnd, markerLen);
            m_header.ParseMimeHeaderWithin(headerText.c_str(), text, length, log, verbose);
            // Has to run before the body is parsed: the type, boundary, encoding and charset that
            // steer parseMimeBody are read from this cache.
            cacheHeaderParams();
        }
        size_t bodyStart = hdrEnd + markerLen;
        if (bodyStart < length) {
            if (verbose)
                log.EnterContext("parseMimeBody", true);
            parseMimeBody(text + bodyStart, length - bodyStart, allowBareLf, log, bodyIsUtf8, verbose, depth, *src);
            if (verbose)
                log.LeaveContext();
        } else if (!isMultipart()) {
            m_source.m_hasBody = true;  // an empty body is the body as it came
        }
    } else {
        log.LogInfo("End-of-header not found.");
        if (length >= 2 && text[0] == '\r' && text[1] == '\n') {
            log.LogInfo("Parsing MIME assuming an empty header.  The default content-type is text/plain.");
            m_header.ParseMimeHeader("Content-Type: text/plain", log, verbose);
            cacheHeaderParams();
            setBody(text, (unsigned)length, 0, true);
        } else if (length <= kMaxHeaderOnlyBytes) {
            log.LogInfo("Assuming the entire MIME message is a header with no body.");
            std::string headerText(text, length);
            m_header.ParseMimeHeader(headerText.c_str(), log, verbose);
            cacheHeaderParams();
        } else {
            // Apart from null text this is the one case where loading fails. The part is emptied,
            // so no half-loaded state remains.
            log.LogError("Header larger than 20MB?  This cannot be MIME...");
            clear();
            ok = false;
        }
    }
    if (verbose)
        log.LeaveContext();
    return ok;
}

void MimeMessage2::parseMimeBody(const char* body, size_t length, bool allowBareLf, LogBase& log, bool bodyIsUtf8,
                                 bool verbose, int depth, const PartSourceText& src)
{
    if (!body) {
        m_body.clear();
        return;
    }
    // A multipart without a boundary cannot be split and is stored like a leaf.
    if (isMultipart() && !m_boundary.isEmpty()) {
        // The top level has depth 0, so a multipart at depth 40 is the first to stay whole. This
        // bounds the recursion through load, and the load still succeeds.
        if (depth >= kMaxNestingDepth) {
            log.LogError("Multipart nesting too deep; keeping the body unsplit.");
            setBody(body, (unsigned)length, (int)m_charset.m_codePage, false);
            return;
        }
        if (splitMultipart(body, length, allowBareLf, log, bodyIsUtf8, verbose, depth, src))
            return;
        // No delimiter at all: the body stays whole.
        setBody(body, (unsigned)length, (int)m_charset.m_codePage, true);
        return;
    }
    m_source.m_hasBody = true;
    // Line ends are made CRLF only in text (where they are line breaks); the
    // bytes of any other leaf sent unencoded are its content.
    bool asIs = m_encoding.equalsIgnoreCase("binary") || partSourceIsUnencodedContent(m_encoding, m_contentType);
    if (asIs && src.repairs && body >= src.base && (size_t)(body - src.base) + length <= src.size) {
        // The message's line ends were repaired as a whole; such a leaf keeps
        // the bytes it came with.
        std::string came = partSourceAsItCame(src.base, (size_t)(body - src.base), length, *src.repairs);
        // came is a local buffer outside src, so sourceSpan stores a copy of it and no span is
        // left pointing at freed memory.
        sourceSpan(m_source.m_body, came.data(), came.size(), src, true);
        storeLeafBody(came.data(), came.size(), log, bodyIsUtf8, verbose);
        return;
    }
    sourceSpan(m_source.m_body, body, length, src, asIs);
    storeLeafBody(body, length, log, bodyIsUtf8, verbose);
}

namespace {

struct Delimiter
{
    size_t lineStart;  // index of the "--" that opens the delimiter line
    size_t next;       // index just past the line (its line break included)
    bool closing;
};

// Finds the next delimiter line "--boundary" at a line start at or after from:
// the boundary must be followed by "--" (closing), or by optional blanks and
// the line end. A boundary that is only a prefix of other text does not count.
bool findDelimiter(const char* p, size_t n, const std::string& dash, size_t from, Delimiter& d)
{
    size_t pos = from;
    for (;;) {
        size_t hit = findIn(p, n, dash.c_str(), pos);
        if (hit == std::string::npos)
            return false;
        // A rejected hit is stepped over by one byte, so the search always moves forward.
        pos = hit + 1;
        if (hit != 0 && p[hit - 1] != '\n')
            continue;
        size_t k = hit + dash.size();
        // With boundary "ab", "--ab--" closes and "--ab" followed by blanks and a line end opens a
        // part, while "--abc" is passed over. The end of the text counts as a line end.
        bool closing = k + 1 < n && p[k] == '-' && p[k + 1] == '-';
        if (closing)
            k += 2;
        while (k < n && (p[k] == ' ' || p[k] == '\t'))
            ++k;
        if (k == n) {
            d.next = n;
        } else if (p[k] == '\r' && k + 1 < n && p[k + 1] == '\n') {
            d.next = k + 2;
        } else if (p[k] == '\n') {
            d.next = k + 1;
        } else if (closing) {
            // Text after a closing delimiter does not spoil it; next points at that text, which
            // then falls into the epilogue.
            d.next = k;
        } else {
            continue;  // more text on the line: not this boundary
        }
        d.lineStart = hit;
        d.closing = closing;
        return true;
    }
}

// End of a part's text: before the line break that precedes the delimiter line.
size_t partEndBefore(const char* p, size_t start, size_t lineStart)
{
    // The line break before a delimiter belongs to the delimiter: for "x", CRLF, "--ab" the line
    // starts at 3 and the part ends at 1. The checks against start keep the end from moving before
    // the part when two delimiter lines follow each other.
    size_t e = lineStart;
    if (e > start && p[e - 1] == '\n') {
        --e;
        if (e > start && p[e - 1] == '\r')
            --e;
    }
    return e;
}

}  // namespace

bool MimeMessage2::splitMultipart(const char* body, size_t length, bool allowBareLf, LogBase& log, bool bodyIsUtf8,
                                  bool verbose, int depth, const PartSourceText& src)
{
    std::string boundary = str(m_boundary);
    std::string dash = "--" + boundary;
    Delimiter first;
    bool found = findDelimiter(body, length, dash, 0, first);
    // Tries the boundary again with a blank after "=_alternative" (13 characters), so
    // "=_alternative00" is also looked for as "=_alternative 00". On success m_boundary takes the
    // form the body uses.
    if (!found && boundary.find("=_alternative") != std::string::npos) {
        std::string alt = boundary;
        alt.replace(alt.find("=_alternative"), 13, "=_alternative ");
        if (findDelimiter(body, length, "--" + alt, 0, first)) {
            boundary = alt;
            dash = "--" + alt;
            assign(m_boundary, alt);
            found = true;
        }
    }
    bool converted = false;
    std::string asRead = boundary;
    if (!found && !is7bit(boundary)) {
        // The header was read into UTF-8 while the body keeps the bytes as
        // sent: try the boundary in the header's code page and in ANSI too.
        std::vector<std::string> candidates(3);
        convert(ansiCodePage(), 65001, boundary, candidates[0]);
        if (m_header.getCodePage() && m_header.getCodePage() != 65001)
            convert(65001, m_header.getCodePage(), boundary, candidates[1]);
        convert(65001, ansiCodePage(), boundary, candidates[2]);
        for (const std::string& c : candidates) {
            // An empty candidate must be skipped: the search would then be for "--" alone and
            // would take any line of two dashes as a delimiter.
            if (!c.empty() && findDelimiter(body, length, "--" + c, 0, first)) {
                boundary = c;
                dash = "--" + c;
                found = true;
                converted = true;
                break;
            }
        }
    }
    if (!found)
        return false;

    // The signature covers the signed content's bytes exactly as they stood: those of the first
    // part, or, when the signature part comes first, of the part after it.
    bool keepRaw = isMultipartSigned();
    // The two flags differ: keepRaw stays on past a leading signature part so that the part after
    // it gets its raw bytes too, while signedFirst marks just the first part made.
    bool signedFirst = keepRaw;
    m_source.m_multipart = true;
    m_source.m_boundary = boundary;
    sourceSpan(m_source.m_preamble, body, first.lineStart, src, false);
    Delimiter cur = first;
    while (!cur.closing) {
        size_t start = cur.next;
        Delimiter next;
        bool haveNext = findDelimiter(body, length, dash, start, next);
        size_t end;
        if (haveNext) {
            end = partEndBefore(body, start, next.lineStart);
        } else {
            // The closing delimiter is missing: the last part runs to the end of the body, less
            // one line break.
            end = length;
            if (end > start && body[end - 1] == '\n') {
                --end;
                if (end > start && body[end - 1] == '\r')
                    --end;
            }
        }
        // Empty pieces make no part, so there can be fewer parts than delimiter lines.
        if (end > start) {
            MimeMessage2* part = new (std::nothrow) MimeMessage2;
            if (!part)
                break;  // the split ends with the parts made so far
            part->load(body + start, end - start, allowBareLf, log, bodyIsUtf8, verbose, depth + 1, &src);
            // Must come after load, which clears m_rawMime and m_source, and which also supplies
            // the content type tested here. The same holds for m_whole below.
            if (keepRaw) {
                part->setRawMime(body + start, (unsigned)(end - start));
                keepRaw = part->m_contentType.containsSubstringNoCase("pkcs7-signature");
            }
            if (signedFirst) {
                sourceSpan(part->m_source.m_whole, body + start, end - start, src, false);
                signedFirst = false;
            }
            m_parts.appendPtr(part);
        }
        if (!haveNext)
            break;
        cur = next;
    }
    // Without a closing delimiter there is no epilogue, as the last part has taken the rest of the
    // text.
    if (cur.closing)
        sourceSpan(m_source.m_epilogue, body + cur.next, length - cur.next, src, false);

    // The boundary in the header is made 7-bit, while m_source.m_boundary keeps the bytes found in
    // the body. An e-acute, read as the UTF-8 bytes C3 A9, becomes "C0": C3 less 80 is 43, the
    // letter C, and A9 less 80 is 29, which is raised to the digit 0.
    if (converted) {
        std::string seven = asRead;
        for (char& ch : seven) {
            unsigned char c = (unsigned char)ch;
            if (c > 0x80) {
                c = (unsigned char)(c - 0x80);
                if (c < '0')
                    c = '0';
                else if (c > 'z')
                    c = 'z';
                ch = (char)c;
            }
        }
        setBoundary(seven.c_str());
    }
    return true;
}

void MimeMessage2::storeLeafBody(const char* body, size_t length, LogBase& log, bool bodyIsUtf8, bool verbose)
{
    StringBuffer ctFieldSb;
    m_header.getFieldValue("Content-Type", ctFieldSb);
    std::string ctField = str(ctFieldSb);
    bool edifact = containsNoCase(ctField, "application/edifact");
    if (verbose) {
        log.LogData("contentType", ctField.c_str());
        log.LogData("charset", m_charset.getName());
    }
    // The charset is dropped before cs is taken from it below, so a charset label on binary data
    // does not lead to a conversion. EDIFACT is exempt, as it is character data.
    if ((containsNoCase(ctField, "image/") || containsNoCase(ctField, "audio/") ||
         containsNoCase(ctField, "video/") || containsNoCase(ctField, "application/")) &&
        !edifact) {
        log.LogInfo("clearing charset based on content-type.");
        log.LogInfo("treating body as binary (non-character) data.");
        m_charset.clear();
    }
    bool attachment = isAttachment();
    if (attachment && !edifact) {
        log.LogInfo("treating body as binary data because of attachment status.");
        m_charset.clear();
    }
    log.LogDataLong("bIsAttachment", attachment ? 1 : 0);

    // Looks at the bytes as sent, before any transfer decoding, so a base64 body normally shows no
    // zero byte whatever it encodes.
    bool hasZero = memchr(body, 0, length) != nullptr;
    bool isText = false;
    if (!attachment) {
        if (containsNoCase(ctField, "text/") || containsNoCase(ctField, "application/xml")) {
            isText = true;
            // Code pages 1200 and 1201 are UTF-16, where zero bytes are normal; in any other
            // charset they mean that the data is not text.
            if (m_charset.m_codePage != 1200 && m_charset.m_codePage != 1201 && hasZero)
                isText = false;
        } else if (ctField.empty()) {
            isText = !hasZero;
        }
    }
    int cs = (int)m_charset.m_codePage;
    // US-ASCII is read as ISO-8859-1, which gives bytes above 7F a meaning too. Only cs changes;
    // m_charset keeps its label.
    if (cs == 20127)
        cs = 28591;
    // The flag is shared by the whole process, so one left over from another body would relabel
    // this one. It must be cleared before the body is stored and read right after.
    s_windows1252Mark = false;
    const char* encoding = m_encoding.isEmpty() ? nullptr : m_encoding.getString();

    if (!attachment && containsNoCase(ctField, "text/html") && m_charset.m_codePage == 0) {
        log.LogInfo("No charset specified.  Trying to get HTML charset via META tag..");
        // The body is stored here just to undo the transfer encoding, so that the META tag can be
        // read. It is stored again from the original bytes below, once the code page is known.
        setEncodedBody(encoding, body, (unsigned)length, cs, isText);
        StringBuffer html;
        html.appendN((const char*)m_body.getData(), (int)m_body.getSize());
        StringBuffer metaCharset;
        HtmlHelp help;
        help.getCharset(html, metaCharset);
        if (!metaCharset.isEmpty()) {
            log.LogData("charsetFromMetaTag", metaCharset.getString());
            if (metaCharset.equalsIgnoreCase("unicode") || metaCharset.equalsIgnoreCase("utf-16")) {
                unsigned n = m_body.getSize() < 1000 ? m_body.getSize() : 1000;
                // UTF-16 markup would have zero bytes among its first 1000. If there are none, the
                // tag is taken as wrong and windows-1252 is used instead.
                if (n == 0 || !memchr(m_body.getData(), 0, n)) {
                    log.LogInfo("Must not really be unicode HTML, no zero bytes found...");
                    metaCharset.setString("windows-1252");
                }
            }
            m_charset.setByName(metaCharset.getString());
            cs = (int)m_charset.m_codePage;
        }
    }
    // Overrides both the header's charset and the META tag for the conversion, without changing
    // m_charset.
    if (bodyIsUtf8)
        cs = 65001;
    setEncodedBody(encoding, body, (unsigned)length, cs, isText);
    if (s_windows1252Mark)
        setCharset("windows-1252");

    size_t k = 0;
    while (k < length && (body[k] == ' ' || body[k] == '\t' || body[k] == '\r' || body[k] == '\n'))
        ++k;
    // The length test keeps the 8-byte compare inside the body. The bytes are those before
    // transfer decoding, so the tag is found only where it stands in plain sight.
    if (length - k >= 8 && equalsNoCase(std::string(body + k, 8), "<x-html>") &&
        !m_contentType.equals("text/html"))
        setContentType("text/html", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
}
