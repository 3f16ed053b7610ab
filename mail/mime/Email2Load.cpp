// E-mail model: building the model from MIME text, and the attached
// messages (message/rfc822 parts) held inside it.
#include "mime/Email2.h"

#include "charset/EncodingConvert.h"
#include "core/ContentCoding.h"
#include "core/LogBase.h"
#include "core/MailFile.h"
#include "core/Uu.h"
#include "core/XString.h"
#include "mime/MimeMessage2.h"
#include "mime/Rfc822Address.h"
#include "pki/SystemCerts.h"
#include "pki/UnwrapInfo.h"

#include <string.h>
#include <utility>

namespace {

const unsigned kUuScanLimit = 50000;

bool windowHas(const DataBuffer& body, const char* text)
{
    return body.containsSubstring(text, kUuScanLimit);
}

// One line [p, end) of a uuencoded block: a length character and the
// characters that carry exactly that many bytes, all from the uu alphabet.
bool isUuDataLine(const char* p, const char* end)
{
    while (end > p && (end[-1] == '\r' || end[-1] == ' '))
        --end;
    if (end <= p)
        return false;
    unsigned n = ((unsigned)(unsigned char)p[0] - 32) & 63;
    if (n == 0 || (unsigned char)p[0] < 32 || (unsigned char)p[0] > 96)
        return false;
    unsigned needed = (n + 2) / 3 * 4;
    unsigned have = (unsigned)(end - p - 1);
    // Some encoders drop trailing blanks or add a check character.
    if (have + 2 < needed || have > needed + 1)
        return false;
    for (const char* q = p + 1; q < end; ++q)
        if ((unsigned char)*q < 32 || (unsigned char)*q > 96)
            return false;
    return true;
}

// Offset of the first "begin <mode> <name>" line that real uuencoded lines
// follow, or -1. Prose that merely mentions "begin 644" does not count.
int findUuBlock(const DataBuffer& body)
{
    const char* text = (const char*)body.getData();
    unsigned size = body.getSize() < kUuScanLimit ? body.getSize() : kUuScanLimit;
    const char* zero = (const char*)memchr(text, 0, size);
    const char* end = text + (zero ? (unsigned)(zero - text) : body.getSize());
    const char* line = text;
    while (line < end && line < text + size) {
        const char* lf = (const char*)memchr(line, '\n', (size_t)(end - line));
        const char* lineEnd = lf ? lf : end;
        if (lineEnd - line > 10 && strncmp(line, "begin 6", 7) == 0) {
            const char* p = line + 6;
            int digits = 0;
            while (p < lineEnd && *p >= '0' && *p <= '7') {
                ++p;
                ++digits;
            }
            bool named = digits >= 3 && p < lineEnd && *p == ' ' && p + 1 < lineEnd && p[1] != '\r';
            if (named && lf) {
                int dataLines = 0;
                const char* d = lf + 1;
                bool closed = false;
                while (d < end) {
                    const char* dlf = (const char*)memchr(d, '\n', (size_t)(end - d));
                    const char* dEnd = dlf ? dlf : end;
                    const char* t = dEnd;
                    while (t > d && t[-1] == '\r')
                        --t;
                    if ((t - d == 1 && (*d == '`' || *d == ' ')) || (t - d == 3 && strncmp(d, "end", 3) == 0)) {
                        closed = true;
                        break;
                    }
                    if (!isUuDataLine(d, t))
                        break;
                    ++dataLines;
                    if (!dlf)
                        break;
                    d = dlf + 1;
                }
                if (dataLines > 0 && closed)
                    return (int)(line - text);
            }
        }
        if (!lf)
            break;
        line = lf + 1;
    }
    return -1;
}

bool mentionsUuencode(Email2& e, const DataBuffer& body)
{
    if (!windowHas(body, "begin 6"))
        return false;
    if (e.m_contentType.isEmpty()) {
        StringBuffer has;
        if (e.m_header.getFieldValue("X-MS-Has-Attach", has) && has.equalsIgnoreCase("yes"))
            return windowHas(body, "<<");
    }
    return windowHas(body, "begin 666") || windowHas(body, "begin 600") || windowHas(body, "begin 664") ||
           windowHas(body, "begin 644");
}

// The single-part attachment becomes a message with an empty text body.
void wrapSingleAttachment(MimeMessage2& top)
{
    StringBuffer ct(top.m_contentType);
    ct.toLowerCase();
    if (!top.m_disposition.equalsIgnoreCase("attachment") || ct.beginsWith("multipart") ||
        ct.containsSubstringNoCase("pkcs7"))
        return;
    MimeMessage2* text = new (std::nothrow) MimeMessage2;
    MimeMessage2* att = new (std::nothrow) MimeMessage2;
    if (!text || !att) {
        delete text;
        delete att;
        return;
    }
    text->setContentType("text/plain", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    att->setContentType(top.m_contentType.getString(), top.m_name.isEmpty() ? nullptr : top.m_name.getString(),
                        nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    int cp = 0;
    if (top.m_charset.m_codePage) {
        att->setCharset(top.m_charset.getName());
        cp = (int)top.m_charset.m_codePage;
    } else if (top.getHeaderCodePage()) {
        cp = top.getHeaderCodePage();
        _mkCharset cs;
        cs.setByCodePage(cp);
        text->setCharsetObj(cs);
        att->setCharsetObj(cs);
    }
    // Every parameter of the attachment's type stays with it (a calendar's method=, say).
    StringBuffer topType, attType;
    if (top.getHeader().getFieldValue("Content-Type", topType) &&
        att->getHeader().getFieldValue("Content-Type", attType)) {
        appendExtraContentTypeParams(topType.getString(), attType);
        att->getHeader().setField("Content-Type", attType.getString());
    }
    att->setDisposition("attachment", top.m_filename.isEmpty() ? nullptr : top.m_filename.getString());
    if (!top.m_encoding.isEmpty())
        att->setTransferEncoding(top.m_encoding.getString());
    bool isText = top.m_contentType.beginsWithIgnoreCase("text/");
    DataBuffer body;
    top.takeBody(body);
    if (isText)
        att->setBody(body.getData(), body.getSize(), cp, true);
    else
        att->setBodyRaw(body.getData(), body.getSize());
    top.insertPartAtTop(text);
    top.addPart(att);
    StringBuffer boundary;
    generateBoundary(boundary);
    top.clearBody();
    top.getHeader().removeField("Content-Transfer-Encoding", true);
    top.getHeader().removeField("Content-Disposition", true);
    top.m_encoding.clear();
    top.m_disposition.clear();
    top.m_filename.clear();
    top.m_name.clear();
    top.setContentType("multipart/mixed", nullptr, nullptr, nullptr, nullptr, boundary.getString(), nullptr, nullptr);
}

void decodedField(MimeMessage2& m, const char* name, StringBuffer& out)
{
    m.getDecodedFieldValue(name, out);
}

// Bytes shaped like a double-byte CJK charset (GB2312, GBK, Big5, Shift_JIS, EUC-KR): every
// byte above 0x7F leads a pair, and most pairs have a high second byte. Latin text has lone
// accented letters instead.
bool looksDoubleByte(const unsigned char* p, unsigned n)
{
    unsigned highPairs = 0, lowPairs = 0;
    for (unsigned i = 0; i < n; ++i) {
        if (p[i] < 0x80)
            continue;
        if (p[i] == 0x80 || p[i] == 0xFF || i + 1 >= n || p[i + 1] < 0x40 || p[i + 1] == 0x7F || p[i + 1] == 0xFF)
            return false;
        ++(p[i + 1] >= 0x80 ? highPairs : lowPairs);
        ++i;
    }
    return highPairs > 0 && highPairs > lowPairs;
}

// Text whose charset was never declared. The MIME layer reads its 8-bit bytes as Latin-1
// unless they hold an obvious UTF-8 pair, which cannot tell Latin-1 from UTF-8 or from a
// double-byte charset: what the source bytes are decides here. UTF-8 is held as UTF-8 (the
// writer labels it so); bytes of a double-byte charset are held as they are and written
// unlabelled (no label is better than a wrong one); anything else is left to the writer,
// which labels it windows-1252 or iso-8859-1 and gives the same bytes back.
void settleUndeclaredText(Email2& e)
{
    // Attachments are held as their bytes already.
    if (e.m_charset.m_codePage != 0 || e.getNumParts() || e.m_body.is7bit() ||
        e.m_disposition.equalsIgnoreCase("attachment") ||
        !(e.m_contentType.isEmpty() || e.m_contentType.beginsWithIgnoreCase("text/")))
        return;
    DataBuffer original;
    if (!e.sourceBodyBytes(original) || original.is7bit() || original.containsByte(0))
        return;
    DataBuffer held;
    if (isValidUtf8(original.getData(), original.getSize())) {
        held.takeOwnership(original);
    } else if (looksDoubleByte(original.getData(), original.getSize())) {
        held.takeOwnership(original);
        e.m_undeclaredBytes = true;
    } else {
        return;
    }
    e.m_body.clear();
    e.m_body.takeOwnership(held);
    // The body stands for the source bytes it was settled from.
    e.snapshotSource();
}

} // namespace

namespace {

// While a load unwraps S/MIME, every part it converts is unwrapped in place and
// the messages attached inside it are unwrapped as they are read back
// (quietly); what the message and those messages held is the load's result.
struct NestedUnwrap {
    const LoadSecurity* security;
    EmailSecurity* found;
    int depth;
    // The top part's unwrapping (which reaches every layer below it) is the
    // message's; the parts after it find only what that left wrapped.
    bool topDone;
};
thread_local NestedUnwrap* g_nestedUnwrap = nullptr;
// As deep as attached messages are read back anywhere.
const int kMaxNestedUnwrap = 40;

class NestedUnwrapScope {
public:
    NestedUnwrapScope(const LoadSecurity* security, EmailSecurity* found) : m_saved(g_nestedUnwrap)
    {
        m_level.security = security;
        m_level.found = found;
        m_level.depth = m_saved ? m_saved->depth + 1 : 0;
        m_level.topDone = false;
        g_nestedUnwrap = security ? &m_level : nullptr;
    }
    ~NestedUnwrapScope() { g_nestedUnwrap = m_saved; }

private:
    NestedUnwrap m_level;
    NestedUnwrap* m_saved;
};

} // namespace

Email2* Email2::fromParsedMime(MimeMessage2& mime, const char* context, LogBase& log, const LoadSecurity* security)
{
    EmailSecurity found;
    NestedUnwrapScope nested(security && security->certs ? security : nullptr, &found);
    // A recipient list given in several fields is one field (as RFC 5322 has it): readers
    // show the first field of a name only.
    mime.mergeHeaderFields("to");
    mime.mergeHeaderFields("cc");
    mime.mergeHeaderFields("bcc");
    wrapSingleAttachment(mime);
    LogContextExitor ctx(log, context);
    Email2* e = createFromMimeObject(mime, true, log);
    if (e)
        e->m_security.takeFrom(found);
    return e;
}

Email2* Email2::createFromMimeBytes(DataBuffer& bytes, bool consume, LogBase& log, const LoadSecurity* security)
{
    MimeMessage2 mime;
    mime.LoadMimeComplete2((const char*)bytes.getData(), bytes.getSize(), false, log, false, false);
    if (consume && !bytes.isBorrowed()) {
        // The parsed parts refer to the loaded bytes: they take the buffer over
        // where it stands rather than copying it.
        auto held = std::make_shared<DataBuffer>();
        held->takeOwnership(bytes);
        mime.adoptSource(held);
    } else {
        mime.keepSource();
        if (consume)
            bytes.clear();
    }
    return fromParsedMime(mime, "createFromMimeObject1", log, security);
}

Email2* Email2::createFromMimeText(StringBuffer& text, bool consume, LogBase& log, const LoadSecurity* security)
{
    MimeMessage2 mime;
    mime.loadMime(text, log, false, false);
    mime.keepSource();
    if (consume) {
        text.clear();
        text.minimizeMemory();
    }
    return fromParsedMime(mime, "createFromMimeObject2", log, security);
}

Email2* Email2::createFromMimeObject(MimeMessage2& m, bool moveBodies, LogBase& log)
{
    // An attached message is held in normalised form.
    if (m.m_contentType.equalsIgnoreCase("message/rfc822")) {
        StringBuffer text;
        text.appendBytesFromDb(m.m_body);
        Email2* inner = nullptr;
        NestedUnwrap* nested = g_nestedUnwrap && g_nestedUnwrap->depth < kMaxNestedUnwrap ? g_nestedUnwrap : nullptr;
        LoadSecurity innerSecurity = {nullptr, nullptr, false};
        if (nested) {
            innerSecurity = *nested->security;
            innerSecurity.verbose = false;
        }
        {
            LogContextExitor ctx(log, "createFromMimeText7");
            inner = createFromMimeText(text, true, log, nested ? &innerSecurity : nullptr);
        }
        if (inner && nested)
            nested->found->addNested(inner->m_security);
        if (inner) {
            StringBuffer written;
            inner->AssembleMime(inner, written, nullptr, nullptr, nullptr, log, 0, false, false);
            bool eightBit = inner->m_transferEncoding.equalsIgnoreCase("8bit");
            m.setEncodedBody(eightBit ? "8bit" : "7bit", written.getString(), (unsigned)written.getSize(),
                             eightBit ? 65001 : 20127, false);
            // The message as read back differs from its source: the source no longer stands for it.
            if (!m.m_source.m_body.equals(written.getString(), (size_t)written.getSize()))
                m.m_source.m_hasBody = false;
            delete inner;
        }
    }

    Email2* e = new (std::nothrow) Email2(EmptyPart{});
    if (!e)
        return nullptr;

    if (NestedUnwrap* unwrap = g_nestedUnwrap) {
        // The parts below the top are unwrapped without verbose logging.
        LoadSecurity security = *unwrap->security;
        if (unwrap->topDone)
            security.verbose = false;
        EmailSecurity here;
        unwrapForLoad(m, security, here, log);
        if (!unwrap->topDone)
            unwrap->found->addNested(here);
        unwrap->topDone = true;
    }

    {
        StringBuffer from;
        decodedField(m, "From", from);
        if (!from.isEmpty())
            e->m_from = Rfc822Address::parseOne(from);
    }

    m.getAddressList("To", e->m_to);
    m.getAddressList("Cc", e->m_cc);
    m.getAddressList("Bcc", e->m_bcc);
    StringBuffer date;
    decodedField(m, "Date", date);
    if (date.isEmpty())
        decodedField(m, "Delivery-Date", date);
    if (!date.isEmpty())
        DateParser().parseRfc822Date(date.getString(), e->m_date);

    StringBuffer headerText;
    m.assembleHeader(headerText, log, false);
    e->m_header.clear();
    e->m_header.ParseMimeHeader(headerText.getString(), log, false);
    if (moveBodies)
        e->m_source = std::move(m.m_source);
    else
        e->m_source = m.m_source;
    e->m_contentType.setSb(m.m_contentType);

    int uuOffset = -1;
    if (mentionsUuencode(*e, m.m_body))
        uuOffset = findUuBlock(m.m_body);
    bool uuencoded = uuOffset >= 0;

    e->m_disposition.setSb(m.m_disposition);
    e->m_transferEncoding.setSb(m.m_encoding);
    e->m_contentId.setSb(m.m_contentId);
    e->m_name.setSb(m.m_name);
    e->m_protocol.setSb(m.m_protocol);
    e->m_micalg.setSb(m.m_micalg);
    if (m.m_contentType.beginsWithIgnoreCase("text") || m.m_contentType.beginsWithIgnoreCase("message")) {
        const char* n = m.m_charset.getName();
        StringBuffer nm(n);
        if (!nm.equalsIgnoreCase("default") && !nm.equalsIgnoreCase("x-user-defined"))
            e->m_charset.copyFrom(m.m_charset);
    }
    e->m_boundary.setSb(m.m_boundary);
    e->m_smimeType.setSb(m.m_smimeType);
    e->m_filename.setSb(m.m_filename);
    e->m_typeParam.setSb(m.m_typeParam);
    e->m_formatFlowed = m.m_formatFlowed;

    StringBuffer hasAttach;
    e->m_header.getFieldValue("X-MS-Has-Attach", hasAttach);
    if (!uuencoded && hasAttach.equalsIgnoreCase("yes") && e->m_disposition.equals("attachment") &&
        !e->m_filename.isEmpty() && !e->m_contentType.containsSubstringNoCase("pkcs7-mime")) {
        log.LogInfo("This email has no body and is simply an attachment...");
        Email2* att = createAttachmentPart(e->m_filename.getString(), nullptr, m.m_body.getData(),
                                           m.m_body.getSize(), log);
        e->removeHeaderField("Content-Disposition");
        e->removeHeaderField("Content-Transfer-Encoding");
        e->setContentType("text/plain", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
        e->addAttachment(att);
    }

    for (int i = 0; i < m.getNumParts(); ++i) {
        MimeMessage2* s = m.getPart(i);
        if (s->m_contentType.equalsIgnoreCase("multipart/appledouble")) {
            if (MimeMessage2* data = s->takeAppleDoubleDataPart()) {
                data->setDispositionType("attachment");
                m.replacePartPointer(i, data);
                delete s;
                s = data;
            }
        }
        if (s->m_encoding.equalsIgnoreCase("X-UUencode"))
            s->decodeUuencodedBody();
        LogContextExitor ctx(log, "createFromMimeObject4");
        if (Email2* sub = createFromMimeObject(*s, moveBodies, log))
            e->m_parts.appendPtr(sub);
    }

    if (uuencoded) {
        DataBuffer block;
        block.append(m.m_body.getData() + uuOffset, m.m_body.getSize() - (unsigned)uuOffset);
        ExtPtrArray files, names;
        files.setOwnsObjects(true);
        names.setOwnsObjects(true);
        Uu uu;
        uu.uudecodeFiles(block, files, names);
        for (int i = 0; i < files.getSize(); ++i) {
            DataBuffer* f = files.elementAtAs<DataBuffer>(i);
            StringBuffer* nm = names.elementAtAs<StringBuffer>(i);
            e->addAttachment(createAttachmentPart(nm ? nm->getString() : nullptr, nullptr, f->getData(),
                                                  f->getSize(), log));
        }
        e->setBody(m.m_body.getData(), (unsigned)uuOffset, false, log);
    } else if (moveBodies) {
        e->m_body.takeOwnership(m.m_body);
    } else {
        e->m_body.appendBuffer(m.m_body);
    }
    if (uuencoded)
        e->m_source.m_hasBody = false;
    e->snapshotSource();

    if (e->m_contentType.equals("text/html") && e->m_charset.m_name.isEmpty()) {
        StringBuffer fname;
        e->getAttachmentFilename(fname);
        if (!fname.containsSubstringNoCase(".doc") && e->m_body.containsByte(0)) {
            e->setCharsetByName("utf-8");
            DataBuffer utf8;
            EncodingConvert conv;
            conv.convert(1200, 65001, e->m_body.getData(), e->m_body.getSize(), utf8);
            e->m_body.clear();
            e->m_body.takeOwnership(utf8);
        }
    }
    settleUndeclaredText(*e);
    return e;
}

void Email2::getAttachmentFilename(StringBuffer& out) const
{
    out.setSb(m_filename);
    if (out.isEmpty())
        out.setSb(m_name);
    if (out.isEmpty()) {
        StringBuffer loc;
        if (m_header.getFieldValue("content-location", loc) && loc.containsChar('.'))
            out.setSb(loc);
    }
    if (out.isEmpty()) {
        StringBuffer ext;
        MimeMessage2::extensionFromContentType(m_contentType.getString(), ext);
        out.setString("attachedFile.");
        out.append(ext.isEmpty() ? "dat" : ext.getString());
    }
    if (out.containsSubstringNoCase("?Q?") || out.containsSubstringNoCase("?B?"))
        ContentCoding::decodeRfc2047ToUtf8(out);
    if (out.containsSubstring("\x1b$B") || out.containsSubstring("\x1b(B"))
        out.convertEncoding(50222, 65001);
}

void Email2::fixMhtLocations(LogBase& log)
{
    (void)log;
    Email2* h = findHtmlBodyPart();
    if (!h)
        return;
    StringBuffer loc;
    if (!h->m_header.getFieldValue("Content-Location", loc) || !loc.beginsWith("file:///"))
        return;
    DataBuffer text;
    h->getTextBodyData(text);
    if (!text.containsSubstring("schemas-microsoft-com:office", text.getSize()))
        return;
    // The prefix is the location less the file part the system's full-path routine finds in it.
    XString location;
    location.setFromUtf8(loc.getString());
    removeFileNamePart(location);
    StringBuffer prefix(location.getUtf8());
    for (int i = 0; i < m_parts.getSize();) {
        Email2* p = getPart(i);
        StringBuffer v;
        if (p->m_header.getFieldValue("Content-Location", v)) {
            if (v.containsSubstringNoCase("filelist.xml")) {
                delete m_parts.removeAt(i);
                continue;
            }
            v.replaceFirst(prefix.getString(), "");
            p->setHeaderField("Content-Location", v.getString(), false);
        }
        ++i;
    }
}

// ---------------------------------------------------------------- attached messages

void Email2::countAttached(int& count, LogBase* log)
{
    if (log)
        log->LogData("contentType", m_contentType.getString());
    if (isMessageRfc822()) {
        if (log)
            log->LogInfo("Found message attachment.");
        ++count;
        return;
    }
    if (isMultipartMixed() || isMultipartReport()) {
        if (log)
            log->EnterContext("SubParts2", true);
        for (int i = 0; i < getNumParts(); ++i) {
            if (log)
                log->LogData("contentType", getPart(i)->m_contentType.getString());
            if (getPart(i)->isMessageRfc822()) {
                if (log)
                    log->LogInfo("Found attached message.");
                ++count;
            }
        }
        if (log)
            log->LeaveContext();
        return;
    }
    if (log)
        log->EnterContext("SubParts1", true);
    for (int i = 0; i < getNumParts(); ++i)
        getPart(i)->countAttached(count, log);
    if (log)
        log->LeaveContext();
}

Email2* Email2::findAttached(int index, int& seen, bool& isSelf)
{
    if (isMessageRfc822()) {
        isSelf = true;
        return seen++ == index ? this : nullptr;
    }
    if (isMultipartMixed() || isMultipartReport()) {
        for (int i = 0; i < getNumParts(); ++i)
            if (getPart(i)->isMessageRfc822() && seen++ == index) {
                isSelf = false;
                return getPart(i);
            }
        return nullptr;
    }
    for (int i = 0; i < getNumParts(); ++i)
        if (Email2* found = getPart(i)->findAttached(index, seen, isSelf))
            return found;
    return nullptr;
}

int Email2::numAttachedMessages(LogBase& log)
{
    int count = 0;
    countAttached(count, &log);
    return count;
}

Email2* Email2::getAttachedMessage(int index, LogBase& log)
{
    int seen = 0;
    bool isSelf = false;
    Email2* part = index >= 0 ? findAttached(index, seen, isSelf) : nullptr;
    if (!part)
        return nullptr;
    StringBuffer text;
    text.appendBytesFromDb(*part->getBodyDataRef());
    LogContextExitor ctx(log, isSelf ? "createFromMimeText1" : "createFromMimeText3");
    // The attached message is read on its own: settings and certificates of its own.
    SystemCerts certs;
    CryptoSettings2 settings;
    LoadSecurity security = {&certs, &settings, false};
    return createFromMimeText(text, true, log, &security);
}

bool Email2::getAttachedMessageFilename(int index, StringBuffer& out)
{
    out.clear();
    int seen = 0;
    bool isSelf = false;
    Email2* part = index >= 0 ? findAttached(index, seen, isSelf) : nullptr;
    if (!part)
        return false;
    out.appendSb(part->m_filename);
    return true;
}

static bool removeFirstAttached(Email2* p)
{
    if (p->isMultipartMixed() || p->isMultipartReport()) {
        for (int i = 0; i < p->getNumParts(); ++i)
            if (p->getPart(i)->isMessageRfc822()) {
                delete p->m_parts.removeAt(i);
                return true;
            }
        return false;
    }
    for (int i = 0; i < p->getNumParts(); ++i)
        if (removeFirstAttached(p->getPart(i)))
            return true;
    return false;
}

void Email2::removeAttachedMessages()
{
    while (removeFirstAttached(this)) {
    }
}
