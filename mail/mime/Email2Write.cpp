// E-mail model: writing the message as MIME text, into a text or a stream.
#include "mime/Email2.h"

#include "charset/EncodingConvert.h"
#include "core/ContentCoding.h"
#include "core/LogBase.h"
#include "core/Output.h"
#include "mime/HtmlHelp.h"

#include <string.h>

namespace {

bool hasUtf8LeadPair(const DataBuffer& b)
{
    const unsigned char* p = b.getData();
    for (unsigned i = 0; i + 1 < b.getSize(); ++i)
        if ((p[i] == 0xC2 || p[i] == 0xC3) && p[i + 1] >= 0x80)
            return true;
    return false;
}

// The charset of undeclared single-byte text: windows-1252 where it has bytes 0x80-0x9F (the
// euro sign, dashes, curly quotes; control characters in Latin-1), all of them defined there;
// else iso-8859-1.
int singleByteCodePage(const DataBuffer& b)
{
    const unsigned char* p = b.getData();
    bool c1 = false;
    for (unsigned i = 0; i < b.getSize(); ++i) {
        if (p[i] < 0x80 || p[i] > 0x9F)
            continue;
        if (p[i] == 0x81 || p[i] == 0x8D || p[i] == 0x8F || p[i] == 0x90 || p[i] == 0x9D)
            return 28591;
        c1 = true;
    }
    return c1 ? 1252 : 28591;
}

// A line that starts with "From " (after any '>'): mbox files quote such lines, and their
// readers disagree on how to unquote them.
bool hasMboxQuotedLine(const DataBuffer& b)
{
    const char* p = (const char*)b.getData();
    size_t n = b.getSize();
    for (size_t i = 0; i < n;) {
        size_t k = i;
        while (k < n && p[k] == '>')
            ++k;
        if (n - k >= 5 && memcmp(p + k, "From ", 5) == 0)
            return true;
        const void* lf = memchr(p + i, '\n', n - i);
        if (!lf)
            break;
        i = (size_t)((const char*)lf - p) + 1;
    }
    return false;
}

} // namespace

bool Email2::writePiece(Output* stream, StringBuffer& out, const char* text, unsigned n, LogBase& log)
{
    if (!stream)
        return out.appendN(text, (int)n);
    return n == 0 || stream->writeBytes(text, n, nullptr, &log) != 0;
}

// The body bytes in the part's declared charset. A text that the charset
// cannot carry completely is written as UTF-8 and the part relabelled, so
// that no character is lost.
bool Email2::prepareBodyBytes(DataBuffer& out, LogBase& log)
{
    out.clear();
    int cp = (int)m_charset.m_codePage;
    if (!m_contentType.beginsWithIgnoreCase("text/") || cp == 0 || cp == 65001) {
        out.appendBuffer(m_body);
        if (cp == 65001)
            declareHtmlCharset(out, false);
        return true;
    }
    EncodingConvert conv;
    bool ok = cp == 20127 ? conv.convertToAnsi(65001, m_body.getData(), m_body.getSize(), out)
                          : conv.convert(65001, cp, m_body.getData(), m_body.getSize(), out);
    if (!ok && m_body.getSize()) {
        log.LogInfo("Body text does not fit its charset; writing it as utf-8.");
        setCharsetByName("utf-8");
        out.clear();
        out.appendBuffer(m_body);
        declareHtmlCharset(out, false);
        return true;
    }
    if (cp != 20127 && cp != 1200 && cp != 1201)
        declareHtmlCharset(out, true);
    return true;
}

// HTML written in a charset other than UTF-8 is a whole document that names that charset.
// HTML held and written as UTF-8 goes out as it is, unless it names another charset itself:
// a reader that believed it would misread every character outside ASCII.
void Email2::declareHtmlCharset(DataBuffer& out, bool wholeDocument)
{
    if (!m_contentType.beginsWithIgnoreCase("text/html"))
        return;
    StringBuffer html;
    html.appendBytesFromDb(out);
    HtmlHelp help;
    StringBuffer declared;
    help.getCharset(html, declared);
    bool named = declared.equalsIgnoreCase(m_charset.getName());
    if (!wholeDocument && (named || declared.isEmpty()))
        return;
    help.ensureSkeleton(html);
    if (!named) {
        help.removeContentTypeMeta(html);
        help.addCharsetMeta(html, m_charset.getName());
    }
    out.clear();
    out.append(html.getString(), (unsigned)html.getSize());
}

bool Email2::getEncodedBody(StringBuffer& out, ProgressMonitor* monitor, LogBase& log, Output* stream)
{
    DataBuffer bytes;
    prepareBodyBytes(bytes, log);
    ContentCoding coder;
    if (m_transferEncoding.equalsIgnoreCase("base64")) {
        if (stream)
            return coder.encodeBase64Opts(bytes.getData(), bytes.getSize(), *stream, monitor, log);
        coder.encodeBase64(bytes.getData(), bytes.getSize(), out);
        return true;
    }
    if (m_transferEncoding.equalsIgnoreCase("quoted-printable")) {
        StringBuffer qp;
        coder.encodeQuotedPrintable(bytes.getData(), bytes.getSize(), qp);
        if (stream)
            return stream->writeSb(qp, monitor, &log);
        out.appendSb(qp);
        return true;
    }
    if (stream)
        return bytes.getSize() == 0 || stream->writeBytes(bytes.getData(), bytes.getSize(), monitor, &log) != 0;
    out.appendN((const char*)bytes.getData(), (int)bytes.getSize());
    return true;
}

bool Email2::AssembleMime(Email2* top, StringBuffer& out, Output* stream, const char* excludePrefix,
                          ProgressMonitor* monitor, LogBase& log, int depth, bool contentFieldsOnly, bool detail)
{
    if (detail)
        log.EnterContext("AssembleMime", true);
    auto fail = [&](const char* text) {
        if (detail) {
            log.LogError(text);
            log.LeaveContext();
        }
        return false;
    };

    // Content whose bytes must stay exact (what a signature covers) goes out
    // as it came in, as long as nothing in it changed.
    if (!m_source.m_whole.empty() && !(excludePrefix && *excludePrefix) && !contentFieldsOnly &&
        unchangedSinceLoad()) {
        bool ok = writePiece(stream, out, m_source.m_whole.data(), (unsigned)m_source.m_whole.size(), log);
        if (detail)
            log.LeaveContext();
        return ok;
    }
    // Unlabelled 8-bit text: UTF-8 when it is valid UTF-8, else windows-1252 or Latin-1; bytes of a charset
    // that cannot be told (a double-byte one) stay unlabelled, as they came.
    // A part without any header field (a digest's message) stays as it is.
    bool leafText = getNumParts() == 0 && (m_contentType.isEmpty() || m_contentType.containsSubstringNoCase("text/"));
    bool bare = m_header.getNumFields() == 0 && getNumParts() == 0 && bodyAsLoaded();
    bool undeclared = m_undeclaredBytes && bodyAsLoaded();
    if (!bare && !undeclared && !m_disposition.equalsIgnoreCase("attachment") && leafText && m_charset.m_codePage == 0 &&
        !m_body.is7bit() && !m_body.containsByte(0)) {
        StringBuffer type(m_contentType.isEmpty() ? "text/plain" : m_contentType.getString());
        _mkCharset cs;
        // The bytes as they came decide where there are any: what loading held may be a
        // Latin-1 reading of them.
        DataBuffer original;
        bool haveOriginal = bodyAsLoaded() && sourceBodyBytes(original) && !original.containsByte(0);
        const DataBuffer& bytes = haveOriginal ? original : m_body;
        if (isValidUtf8(bytes.getData(), bytes.getSize())) {
            if (haveOriginal) {
                m_body.clear();
                m_body.takeOwnership(original);
            }
            cs.setByCodePage(65001);
        } else if (haveOriginal) {
            const int cp = singleByteCodePage(original);
            DataBuffer latin;
            EncodingConvert conv;
            if (conv.convert(cp, 65001, original.getData(), original.getSize(), latin) && latin.getSize()) {
                m_body.clear();
                m_body.takeOwnership(latin);
            }
            cs.setByCodePage(cp);
        } else {
            int cp = 28591;
            if (!hasUtf8LeadPair(m_body)) {
                cp = singleByteCodePage(m_body);
                DataBuffer utf8;
                EncodingConvert conv;
                if (conv.convert(cp, 65001, m_body.getData(), m_body.getSize(), utf8) && utf8.getSize()) {
                    m_body.clear();
                    m_body.takeOwnership(utf8);
                }
            }
            cs.setByCodePage(cp);
        }
        setContentType(type.getString(), nullptr, nullptr, nullptr, &cs, nullptr, nullptr, nullptr);
        if (m_transferEncoding.isEmpty())
            setTransferEncoding("quoted-printable");
    }
    if (m_contentType.equals("multipart/alternative"))
        removeHeaderField("Content-Transfer-Encoding");
    // A leaf's body decides its final charset before the header is written.
    // A body nobody changed keeps its original encoding and bytes.
    DataBuffer leafBytes;
    bool sourceBody = getNumParts() == 0 && bodyAsLoaded();
    if (getNumParts() == 0 && !sourceBody) {
        prepareBodyBytes(leafBytes, log);
        // Text this writer encodes itself escapes what mbox files would quote ("=46rom").
        bool plainCoding = m_transferEncoding.isEmpty() || m_transferEncoding.equalsIgnoreCase("7bit") ||
                           m_transferEncoding.equalsIgnoreCase("8bit");
        if (plainCoding && (m_contentType.isEmpty() || m_contentType.beginsWithIgnoreCase("text/")) &&
            hasMboxQuotedLine(leafBytes))
            setTransferEncoding("quoted-printable");
    }

    _mkCharset headerCharset;
    headerCharset.copyFrom(top->m_charset);
    if (headerCharset.m_codePage == 0) {
        if (depth > 0) {
            headerCharset.copyFrom(m_charset);
        } else {
            Email2* html = top->findHtmlBodyPart();
            if (html)
                headerCharset.copyFrom(html->m_charset);
            if (headerCharset.m_codePage == 0)
                if (Email2* plain = top->findPlainBodyPart())
                    headerCharset.copyFrom(plain->m_charset);
        }
    }
    if (isAttachmentForWriting() && m_charset.m_codePage)
        headerCharset.copyFrom(m_charset);

    StringBuffer scratch;
    StringBuffer& target = stream ? scratch : out;
    if (stream)
        scratch.clear();
    int before = target.getSize();
    m_header.AssembleMimeHeader(target, excludePrefix, headerCharset, contentFieldsOnly, log, false);
    // No fields: the blank line alone separates the (empty) header.
    target.append(target.getSize() == before ? "\r\n" : "\r\n\r\n");
    if (stream && !stream->writeSb(scratch, monitor, &log))
        return fail("Failed to write MIME header to output.");

    if (getNumParts() == 0) {
        bool ok = sourceBody ? writePiece(stream, out, m_source.m_body.data(), (unsigned)m_source.m_body.size(), log)
                             : getEncodedBody(out, monitor, log, stream);
        if (detail) {
            log.LogDataLong("GetEncodedBodyStatus", ok ? 1 : 0);
            log.LeaveContext();
        }
        return ok;
    }

    // A loaded multipart keeps its own preamble (one without gets the usual
    // note) and its epilogue.
    bool sourceLayout = m_source.m_multipart && m_boundary.equals(m_source.m_boundary.c_str());
    if (sourceLayout && !m_source.m_preamble.empty()) {
        if (!writePiece(stream, out, m_source.m_preamble.data(), (unsigned)m_source.m_preamble.size(), log))
            return fail("Failed to write MM to output.");
    } else if (!m_contentType.equals("multipart/report")) {
        static const char kPreamble[] = "This is a multi-part message in MIME format.\r\n\r\n";
        if (!writePiece(stream, out, kPreamble, sizeof(kPreamble) - 1, log))
            return fail("Failed to write MM to output.");
    }
    for (int i = 0; i < getNumParts(); ++i) {
        StringBuffer line("--");
        line.appendSb(m_boundary);
        line.append("\r\n");
        if (!writePiece(stream, out, line.getString(), (unsigned)line.getSize(), log))
            return fail("Failed to write boundary to output.");
        if (!getPart(i)->AssembleMime(top, out, stream, excludePrefix, monitor, log, depth + 1, contentFieldsOnly,
                                      detail)) {
            if (detail)
                log.LeaveContext();
            return false;
        }
        if (!writePiece(stream, out, "\r\n", 2, log))
            return fail("Failed to write CRLF to output.");
    }
    StringBuffer closing("--");
    closing.appendSb(m_boundary);
    closing.append("--\r\n");
    if (!writePiece(stream, out, closing.getString(), (unsigned)closing.getSize(), log))
        return fail("Failed to write final boundary to output.");
    if (sourceLayout &&
        !writePiece(stream, out, m_source.m_epilogue.data(), (unsigned)m_source.m_epilogue.size(), log))
        return fail("Failed to write final boundary to output.");
    if (detail) {
        log.LogInfo("Success.");
        log.LeaveContext();
    }
    return true;
}
