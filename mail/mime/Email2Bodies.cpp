// E-mail model: where the plain and HTML bodies live, how new bodies are
// stored, how a message grows an HTML alternative or attachments.
#include "mime/Email2.h"

#include "charset/EncodingConvert.h"
#include "core/LogBase.h"
#include "mime/HtmlHelp.h"
#include "mime/MimeMessage2.h"

#include <string.h>

namespace {

// Trial run of the conversion from UTF-8 (65001): the converted bytes are dropped and only the
// success flag is returned. setBody uses it to test whether a code page can hold a text before it
// labels a part with it.
bool convertsCleanly(const void* utf8, unsigned n, int codePage)
{
    DataBuffer out;
    EncodingConvert conv;
    return conv.convert(65001, codePage, utf8, n, out);
}

// True for zero bytes as well, so an empty text never makes a caller pick a charset.
bool is7bitBytes(const void* p, unsigned n)
{
    const unsigned char* b = static_cast<const unsigned char*>(p);
    for (unsigned i = 0; i < n; ++i)
        if (b[i] & 0x80)
            return false;
    return true;
}

// Settles the cases both attachment tests share: a multipart container is
// never an attachment, an enclosed message only when it travels as an .mht file.
bool settledByContainerType(const StringBuffer& type, const StringBuffer& disposition,
                            const StringBuffer& filename, bool& attached)
{
    if (type.beginsWithIgnoreCase("multipart/")) {
        attached = false;
        return true;
    }
    if (type.equalsIgnoreCase("message/rfc822")) {
        StringBuffer f(filename);
        f.toLowerCase();
        attached = disposition.equalsIgnoreCase("attachment") && f.endsWith(".mht");
        return true;
    }
    // attached has not been written on this path, so a caller may read it only after a true
    // return.
    return false;
}

_mkCharset charsetOf(int codePage)
{
    _mkCharset cs;
    cs.setByCodePage(codePage);
    return cs;
}

} // namespace

// ---------------------------------------------------------------- tests

bool Email2::isAttachment() const
{
    // The tests run from explicit to implied. A part without a disposition still counts as an
    // attachment when it has a name and is base64: image/png named "a.png" does, and so does a
    // named base64 text/plain, which the body search then passes over.
    bool attached;
    if (settledByContainerType(m_contentType, m_disposition, m_filename, attached))
        return attached;
    if (m_disposition.equalsIgnoreCase("attachment"))
        return true;
    if (!m_name.isEmpty() && m_transferEncoding.equalsIgnoreCase("base64"))
        return true;
    if (m_name.endsWithIgnoreCase(".pem"))
        return true;
    return m_contentType.equals("application/edifact") || m_contentType.equals("application/smil");
}

// Wider than isAttachment in that the application/ prefix is enough by itself, and narrower in
// that an inline disposition or a signature type can settle the answer as no. The order of the
// tests matters, since the first one that applies decides.
bool Email2::isAttachmentForWriting() const
{
    bool attached;
    if (settledByContainerType(m_contentType, m_disposition, m_filename, attached))
        return attached;
    // Has to come before the application/ test, which application/pkcs7-signature would otherwise
    // match.
    if (m_contentType.containsSubstringNoCase("pkcs7-signature"))
        return false;
    if (m_disposition.equalsIgnoreCase("attachment"))
        return true;
    if (m_contentType.beginsWith("application/"))
        return true;
    // Inline is final: without a filename, and unless it is one of these image types, the part is
    // no attachment, even if it has a name and base64 encoding that the later tests would accept.
    if (m_disposition.equalsIgnoreCase("inline"))
        return !m_filename.isEmpty() ||
               (m_contentType.beginsWithIgnoreCase("image/") && m_contentType.containsSubstringNoCase("-tiff"));
    if (!m_name.isEmpty() && m_transferEncoding.equalsIgnoreCase("base64"))
        return true;
    return m_name.endsWithIgnoreCase(".pem") || m_name.endsWithIgnoreCase(".pmi") ||
           m_name.endsWithIgnoreCase(".gtr");
}

// ---------------------------------------------------------------- finding bodies

void Email2::addCollected(ExtPtrArray& found, Email2* part)
{
    // Keeps one part per content type, and the first one offered wins, so the order in which
    // collectBodyParts visits parts is the order of preference. A part without a Content-Type and
    // a text/plain part have different type strings, so both can be in the list.
    for (int i = 0; i < found.getSize(); ++i) {
        Email2* have = found.elementAtAs<Email2>(i);
        if (have == part || have->m_contentType.equalsIgnoreCaseSb(part->m_contentType))
            return;
    }
    found.appendPtr(part);
}

// A multipart kind that holds a body and attachments the way multipart/mixed does: report,
// parallel and the subtypes this library has no rule for (which a reader treats as mixed).
// Alternative, related and signed have rules of their own; a digest's parts are messages,
// and encrypted content is no text.
bool Email2::isMixedLikeMultipart() const
{
    if (!isMultipart() || isMultipartAlternative() || isMultipartRelated())
        return false;
    return !m_contentType.equalsIgnoreCase("multipart/signed") &&
           !m_contentType.equalsIgnoreCase("multipart/encrypted") &&
           !m_contentType.equalsIgnoreCase("multipart/digest");
}

// A leaf that carries text: a text/ type, or no Content-Type at all (text/plain by default).
bool Email2::isTextLeaf() const
{
    return getNumParts() == 0 && (m_contentType.beginsWith("text/") || (m_contentType.isEmpty() && !isMultipart()));
}

// Gathers the candidate bodies below this part, which findHtmlBodyPart and findPlainBodyPart then
// filter by type. top is the part where the search began and is handed down unchanged through the
// recursion; each kind of container has its own rule for which children are entered.
void Email2::collectBodyParts(Email2* top, ExtPtrArray& found)
{
    // Only the starting part gets this shortcut: without a type and a disposition it is itself the
    // body, and neither its name nor its encoding is asked about.
    if (this == top && m_contentType.isEmpty() && m_disposition.isEmpty()) {
        addCollected(found, this);
        return;
    }
    // Three passes give the preference: alternatives first, then related and nested mixed-like
    // containers, then loose text leaves. With mixed[html A, alternative[plain, html B]] the first
    // pass stores plain and html B, and html A is refused later as a second text/html.
    if (isMixedLikeMultipart()) {
        for (int i = 0; i < getNumParts(); ++i)
            if (getPart(i)->isMultipartAlternative())
                getPart(i)->collectBodyParts(top, found);
        for (int i = 0; i < getNumParts(); ++i)
            if (getPart(i)->isMultipartRelated() || getPart(i)->isMixedLikeMultipart())
                getPart(i)->collectBodyParts(top, found);
        for (int i = 0; i < getNumParts(); ++i) {
            Email2* s = getPart(i);
            if (!s->isAttachment() && !s->isMultipart() && s->isTextLeaf())
                addCollected(found, s);
        }
        return;
    }
    // The first child whose type does not name pkcs7 is taken as the signed content, and the
    // search goes on in that child alone.
    if (m_contentType.equalsIgnoreCase("multipart/signed")) {
        for (int i = 0; i < getNumParts(); ++i) {
            if (!getPart(i)->m_contentType.containsSubstringNoCase("pkcs7")) {
                getPart(i)->collectBodyParts(top, found);
                break;
            }
        }
        return;
    }
    if (getNumParts() == 0) {
        if (!isAttachment() && isTextLeaf())
            addCollected(found, this);
        return;
    }
    // Here the children are taken in part order, in a single pass. Only nested alternative and
    // related containers are entered; a child that is any other multipart is passed over.
    if (isMultipartAlternative() || isMultipartRelated()) {
        for (int i = 0; i < getNumParts(); ++i) {
            Email2* s = getPart(i);
            if (s->isMultipartAlternative() || s->isMultipartRelated())
                s->collectBodyParts(top, found);
            else if (!s->isMultipart() && !s->isAttachment() && s->isTextLeaf())
                addCollected(found, s);
        }
    }
}

static Email2* firstOfType(Email2* top, ExtPtrArray& found, const char* type)
{
    (void)top;
    // A text leaf without a Content-Type is text/plain.
    bool plain = strcmp(type, "text/plain") == 0;
    for (int i = 0; i < found.getSize(); ++i) {
        Email2* part = found.elementAtAs<Email2>(i);
        if (part->m_contentType.equalsIgnoreCase(type) || (plain && part->m_contentType.isEmpty() && part->isTextLeaf()))
            return part;
    }
    return nullptr;
}

// Returns a part that still belongs to this tree, possibly this part itself, or null when there is
// no HTML body. The caller must not delete it.
Email2* Email2::findHtmlBodyPart()
{
    ExtPtrArray found;
    collectBodyParts(this, found);
    return firstOfType(this, found, "text/html");
}

Email2* Email2::findPlainBodyPart()
{
    ExtPtrArray found;
    collectBodyParts(this, found);
    return firstOfType(this, found, "text/plain");
}

// Finds the part to relabel by following first children only, which is stricter than the body
// search. In mixed[related[html, image]] it reaches the html; in mixed[plain, html] a request for
// text/html gives null, because the walk ends at the plain leaf.
static Email2* findPartForCharset(Email2* p, const char* type, bool html)
{
    while (p && !p->isMultipartAlternative()) {
        // Signed content is never relabelled: its signature covers its bytes.
        if (p->m_contentType.equalsIgnoreCase("multipart/signed"))
            return nullptr;
        if (!p->isMultipart())
            return p->m_contentType.equalsIgnoreCase(type) ? p : nullptr;
        p = p->getNumParts() ? p->getPart(0) : nullptr;
    }
    if (!p)
        return nullptr;
    // From an alternative on, the full search is used, since the wanted type need not be the first
    // child there.
    return html ? p->findHtmlBodyPart() : p->findPlainBodyPart();
}

Email2* Email2::findHtmlPartForCharset() { return findPartForCharset(this, "text/html", true); }
Email2* Email2::findPlainPartForCharset() { return findPartForCharset(this, "text/plain", false); }

// Copies the bytes of the body a reader would see first. Every step moves to a child, so the loop
// ends at a part without sub-parts, or earlier at a leaf found under a part that is no multipart.
// out is cleared first and stays empty when only binary content is reached.
void Email2::getTextBodyData(DataBuffer& out)
{
    out.clear();
    Email2* p = this;
    for (;;) {
        if (p->isMultipart() && p->getNumParts()) {
            // A leading attachment is skipped only if the second part is none: [pdf attachment,
            // text] continues with the text, while [pdf attachment, zip attachment] continues with
            // the pdf.
            Email2* first = p->getPart(0);
            if (first->isAttachment() && p->getNumParts() > 1 && !p->getPart(1)->isAttachment())
                p = p->getPart(1);
            else
                p = first;
            continue;
        }
        // A part that has sub-parts without being a multipart: its first direct leaf that is no
        // attachment is the answer, and only without one does the walk go deeper.
        if (!p->isMultipart() && p->getNumParts()) {
            Email2* leaf = nullptr;
            for (int i = 0; i < p->getNumParts() && !leaf; ++i)
                if (!p->getPart(i)->getNumParts() && !p->getPart(i)->isAttachment())
                    leaf = p->getPart(i);
            if (leaf) {
                out.appendBuffer(leaf->m_body);
                return;
            }
            p = p->getPart(0);
            continue;
        }
        break;
    }
    const StringBuffer& ct = p->m_contentType;
    if (ct.beginsWith("application") || ct.beginsWith("image") || ct.beginsWith("video") || ct.beginsWith("audio"))
        return;
    out.appendBuffer(p->m_body);
}

// Gives the live body rather than a copy, so writing through the pointer changes the part; it is
// valid only as long as that part exists. It is never null. Unlike getTextBodyData, it does not
// step over a leading attachment in a multipart and does not look at the type of the part it ends
// at.
DataBuffer* Email2::getBodyDataRef()
{
    Email2* p = this;
    for (;;) {
        if (p->isMultipart() && p->getNumParts()) {
            p = p->getPart(0);
            continue;
        }
        if (!p->isMultipart() && p->getNumParts()) {
            for (int i = 0; i < p->getNumParts(); ++i)
                if (!p->getPart(i)->getNumParts() && !p->getPart(i)->isAttachment())
                    return &p->getPart(i)->m_body;
            p = p->getPart(0);
            continue;
        }
        return &p->m_body;
    }
}

void Email2::getEffectiveCharset(_mkCharset& out)
{
    // Code page 0 stands for no charset. An HTML body that has none either leaves out at 0, so the
    // plain body is still asked.
    out.copyFrom(m_charset);
    if (out.m_codePage)
        return;
    if (Email2* h = findHtmlBodyPart())
        out.copyFrom(h->m_charset);
    if (out.m_codePage)
        return;
    if (Email2* p = findPlainBodyPart())
        out.copyFrom(p->m_charset);
}

// ---------------------------------------------------------------- storing bodies

void Email2::setBody(const void* utf8, unsigned n, bool html, LogBase& log)
{
    // Walks down to the part that should hold the text, settling a charset on each level it
    // passes, then stores by the shape found there: a new alternative, the first leaf of some
    // other container, or the part's own body. The content type of an existing leaf is not changed
    // here; setHtmlBody does that afterwards.
    Email2* p = this;
    for (;;) {
        // A charset is chosen only for text with 8-bit bytes in a part that has none. The header's
        // own code page is tried first, then 28591, then 28592; 65001 is the last resort and needs
        // no trial, because the text is UTF-8 already.
        if (p->m_charset.m_codePage == 0 && !is7bitBytes(utf8, n)) {
            int detected = p->m_header.getCodePage();
            if (detected > 0 && convertsCleanly(utf8, n, detected))
                p->setCharset(charsetOf(detected));
            if (p->m_charset.m_codePage == 0) {
                int cp = convertsCleanly(utf8, n, 28591) ? 28591 : convertsCleanly(utf8, n, 28592) ? 28592 : 65001;
                p->setCharset(charsetOf(cp));
            }
        }
        if ((p->isMultipartRelated() || p->isMultipartMixed()) && p->getNumParts())
            p = p->getPart(0);
        else
            break;
    }
    // The new part is handed to addAlternativeBody, which owns it from then on. It is called on
    // this rather than on p, so it finds its own way down and can also update the type parameter
    // of a multipart/related on that way.
    if (p->isMultipartAlternative()) {
        Email2* part = html ? createHtmlPart(utf8, n, p->m_charset, log)
                            : createPlainPart(utf8, n, (int)p->m_charset.m_codePage, log);
        if (part)
            addAlternativeBody(part, log);
        return;
    }
    // Containers other than mixed, related and alternative: the first child without sub-parts
    // takes the text. If every child is itself a container, a new part is put in front; the
    // recursive call ends at once, as that part has no sub-parts.
    if (p->getNumParts()) {
        for (int i = 0; i < p->getNumParts(); ++i) {
            Email2* s = p->getPart(i);
            if (!s->getNumParts()) {
                s->m_body.clear();
                s->m_body.append(utf8, n);
                return;
            }
        }
        Email2* q = createDefaultSubPart();
        if (!q)
            return;
        q->setBody(utf8, n, html, log);
        q->setTransferEncoding("quoted-printable");
        p->m_parts.insertAt(0, q);
        return;
    }
    // The test p != this limits the rule to an HTML leaf reached by descent. A call made directly
    // on a text/html part does overwrite it, and addAlternativeBody depends on that when it
    // refreshes an existing HTML alternative with html set to false.
    if (!html && p != this && p->m_contentType.equalsIgnoreCase("text/html")) {
        // Plain text never replaces an HTML body (as inside multipart/related):
        // it becomes the plain alternative beside it.
        if (Email2* part = createPlainPart(utf8, n, (int)p->m_charset.m_codePage, log))
            addAlternativeBody(part, log);
        return;
    }
    p->setTransferEncoding("quoted-printable");
    p->m_body.clear();
    p->m_body.append(utf8, n);
}

// Completes the document first, lets setBody choose where it goes, and only then labels the part
// that received it as text/html. The labelling has to come last because setBody leaves an existing
// leaf's type alone and sets its encoding to quoted-printable.
void Email2::setHtmlBody(const void* utf8, unsigned n, LogBase& log)
{
    // A whole document that names its charset: this part's, or UTF-8 (what it is held as)
    // while the part has none.
    StringBuffer html;
    html.appendN(static_cast<const char*>(utf8), (int)n);
    HtmlHelp help;
    help.ensureSkeleton(html);
    StringBuffer declared;
    help.getCharset(html, declared);
    // A charset that the document already names is left as it is.
    if (declared.isEmpty())
        help.addCharsetMeta(html, m_charset.m_codePage ? m_charset.getName() : "utf-8");
    setBody(html.getString(), (unsigned)html.getSize(), true, log);
    // The type parameter of multipart/related names the type of its root part, here the HTML just
    // stored. The values are copied beforehand so that no argument points into a member which
    // setContentType may be rewriting.
    if (isMultipartRelated() && getNumParts() && !getPart(0)->isMultipart() &&
        getPart(0)->m_contentType.beginsWithIgnoreCase("text")) {
        StringBuffer t(m_contentType), nm(m_name), pr(m_protocol), mc(m_micalg), bd(m_boundary), sm(m_smimeType);
        _mkCharset cs;
        cs.copyFrom(m_charset);
        setContentType(t.getString(), nm.getString(), pr.getString(), mc.getString(), &cs, bd.getString(),
                       sm.getString(), "text/html");
    }
    Email2* p = this;
    while (p && p->isMultipart())
        p = p->getNumParts() ? p->getPart(0) : nullptr;
    // The size comparison tells whether the walk along first children ended at the part that got
    // the HTML. A leaf of another size, such as the plain text in front of the HTML in an
    // alternative, keeps its type and encoding.
    if (p && p->m_body.getSize() == (unsigned)html.getSize()) {
        StringBuffer nm(p->m_name), pr(p->m_protocol), mc(p->m_micalg), bd(p->m_boundary), sm(p->m_smimeType),
            tp(p->m_typeParam);
        _mkCharset cs;
        cs.copyFrom(p->m_charset);
        p->setContentType("text/html", nm.getString(), pr.getString(), mc.getString(), &cs, bd.getString(),
                          sm.getString(), tp.getString());
        if (m_charset.m_codePage)
            p->setTransferEncodingForCodePage((int)m_charset.m_codePage);
        else
            p->setTransferEncoding("quoted-printable");
    }
}

// Builds a whole default e-mail, stores the text, then strips the fields a sub-part must not
// carry. The type is set last, so it states the caller's code page even if setBody picked one of
// its own for 8-bit text. The caller owns the result, which is null if the part cannot be created.
Email2* Email2::createPlainPart(const void* utf8, unsigned n, int codePage, LogBase& log)
{
    Email2* e = createDefault();
    if (!e)
        return nullptr;
    e->setBody(utf8, n, false, log);
    e->removeSubPartFields();
    e->m_formatFlowed = true;
    _mkCharset cs;
    if (codePage)
        cs.setByCodePage(codePage);
    e->setContentType("text/plain", nullptr, nullptr, nullptr, &cs, nullptr, nullptr, nullptr);
    return e;
}

// Type and transfer encoding come after setHtmlBody, which settles both by itself; set earlier,
// the encoding meant for the requested code page would be replaced by quoted-printable.
Email2* Email2::createHtmlPart(const void* utf8, unsigned n, const _mkCharset& charset, LogBase& log)
{
    Email2* e = createDefault();
    if (!e)
        return nullptr;
    _mkCharset cs;
    cs.copyFrom(charset);
    e->setHtmlBody(utf8, n, log);
    e->removeSubPartFields();
    e->setContentType("text/html", nullptr, nullptr, nullptr, &cs, nullptr, nullptr, nullptr);
    e->setTransferEncodingForCodePage((int)cs.m_codePage);
    return e;
}

// The media type is the caller's, else the one looked up from the file extension, else
// application/octet-stream. The part is returned to the caller, who owns it until it is passed on,
// for example to addAttachment.
Email2* Email2::createAttachmentPart(const char* fileName, const char* contentType, const void* bytes, unsigned n,
                                     LogBase& log)
{
    (void)log;
    StringBuffer file(fileName && *fileName ? fileName : "attach.dat");
    Email2* e = createDefaultSubPart();
    if (!e)
        return nullptr;
    StringBuffer type;
    if (contentType) {
        type.setString(contentType);
    } else {
        const char* dot = strrchr(file.getString(), '.');
        // A name that ends in a dot has no extension to look up and gets the default type.
        // "Report.PDF" is looked up as "pdf".
        if (dot && dot[1]) {
            // The extension in lower case, looked up in the first media-type table only.
            StringBuffer ext(dot + 1);
            ext.toLowerCase();
            MimeMessage2::primaryContentTypeFromExtension(ext.getString(), type);
        }
        if (type.isEmpty())
            type.setString("application/octet-stream");
    }
    // Catches a caller's type that is empty or nothing but blanks.
    type.trim2();
    if (type.isEmpty())
        type.setString("application/octet-stream");
    const char* s = file.getString();
    const char* slash = strrchr(s, '/');
    const char* back = strrchr(s, '\\');
    // Only the last path component is sent: "/tmp/a.txt" and "C:\tmp\a.txt" both become "a.txt". A
    // forward slash takes precedence, and backslashes count only in a name without one.
    StringBuffer shortName(slash ? slash + 1 : back ? back + 1 : s);
    e->setContentType(type.getString(), shortName.getString(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    e->setTransferEncoding(type.beginsWithIgnoreCase("text") ? "quoted-printable" : "base64");
    e->setDisposition("attachment", shortName.getString());
    e->m_body.clear();
    e->m_body.append(bytes, n);
    return e;
}

// ---------------------------------------------------------------- restructuring

// The fields that describe a part's content, besides Content-Type and Content-Transfer-Encoding.
static const char* const kContentFields[] = {"Content-Disposition", "Content-ID", "Content-Description",
                                             "Content-Location", "Content-Language"};

// First half of turning this part into a container: the content goes to q, while message fields
// such as From or Subject stay. q must be a fresh part, since sub-parts are appended to it. The
// caller must give this part its new type afterwards, not before, because the old type is both
// copied and used to choose between sub-parts and body.
void Email2::moveContentTo(Email2* q)
{
    q->m_formatFlowed = m_formatFlowed;
    q->setContentType(m_contentType.getString(), m_name.getString(), m_protocol.getString(), m_micalg.getString(),
                      &m_charset, m_boundary.getString(), m_smimeType.getString(), m_typeParam.getString());
    // The field as it stands keeps every parameter (method=, report-type=, id=, ...), not only
    // those the members hold.
    StringBuffer field;
    if (m_header.getFieldValue("Content-Type", field))
        q->m_header.setField("Content-Type", field.getString());
    q->setTransferEncoding(m_transferEncoding.getString());
    // These members are set directly because the header fields that mirror them are copied in the
    // loop below.
    q->m_disposition.setSb(m_disposition);
    q->m_filename.setSb(m_filename);
    q->m_contentId.setSb(m_contentId);
    for (const char* name : kContentFields) {
        field.clear();
        if (m_header.getFieldValue(name, field))
            q->m_header.setField(name, field.getString());
        // Removed here because the field now describes q; left in place, a Content-Disposition of
        // the old content would apply to the whole container.
        removeHeaderField(name);
    }
    if (isMultipart()) {
        // Taking from the front and appending keeps the part order, and each sub-part has one
        // owner at a time.
        while (m_parts.getSize())
            q->m_parts.appendPtr(m_parts.removeAt(0));
    } else {
        q->m_body.takeOwnership(m_body);
        q->m_undeclaredBytes = m_undeclaredBytes;
        m_undeclaredBytes = false;
    }
    // The content is as it was loaded: its bytes are written back as they came.
    q->m_source = std::move(m_source);
    // The container is a new structure that no loaded bytes stand for, so it must not keep a
    // source that could be written out in its place.
    m_source.clear();
}

// Makes this part a multipart/alternative whose only child is its former content. The object
// itself stays where it is, so pointers to it from a parent remain valid. If the child cannot be
// created, nothing is changed.
void Email2::convertToAlternative()
{
    Email2* q = createDefaultSubPart();
    if (!q)
        return;
    moveContentTo(q);
    m_parts.appendPtr(q);
    StringBuffer boundary;
    generateBoundary(boundary);
    // setContentType is given no charset, since a multipart has no text of its own. The member is
    // put back afterwards so that code reading m_charset, such as setBody on a later call, still
    // finds it.
    _mkCharset keep;
    keep.copyFrom(m_charset);
    setContentType("multipart/alternative", nullptr, nullptr, nullptr, nullptr, boundary.getString(), nullptr, nullptr);
    m_charset.copyFrom(keep);
    removeHeaderField("Content-Transfer-Encoding");
}

// Takes ownership of n, which ends up in the tree or is deleted after its text has been copied.
// Adding plain text to mixed[related[html, image]] goes to the related part, then to the html,
// turns that into an alternative and gives mixed[related[alternative[plain, html], image]].
void Email2::addAlternativeBody(Email2* n, LogBase& log)
{
    if (!n)
        return;
    Email2* p = this;
    if (p->isMultipartMixed() && p->getNumParts())
        p = p->getPart(0);
    // The root of the related part is, or is about to become, an alternative, so its type
    // parameter is changed to match.
    if (p->isMultipartRelated()) {
        StringBuffer t(p->m_contentType), bd(p->m_boundary);
        _mkCharset cs;
        cs.copyFrom(p->m_charset);
        p->setContentType(t.getString(), p->m_name.getString(), p->m_protocol.getString(), p->m_micalg.getString(),
                          &cs, bd.getString(), p->m_smimeType.getString(), "multipart/alternative");
        if (p->getNumParts())
            p = p->getPart(0);
    }
    if (!p->isMultipartAlternative()) {
        p->convertToAlternative();
        if (p->isMultipartRelated() && p->getNumParts())
            p = p->getPart(0);
    }
    for (int i = 0; i < p->getNumParts(); ++i) {
        Email2* s = p->getPart(i);
        // One alternative per type: a second text/plain or text/html replaces the text of the
        // first instead of standing beside it. n is no longer needed then and is deleted here, so
        // the caller must not use it after the call.
        if (s->m_contentType.equalsIgnoreCaseSb(n->m_contentType)) {
            DataBuffer text;
            n->getTextBodyData(text);
            s->setBody(text.getData(), text.getSize(), false, log);
            s->m_formatFlowed = true;
            s->rebuildContentType();
            delete n;
            return;
        }
    }
    // Alternatives are ordered from the simplest to the richest, and readers show the last one
    // they can handle. Plain text therefore goes first and everything else to the end.
    if (n->m_contentType.beginsWithIgnoreCase("text/plain"))
        p->m_parts.insertAt(0, n);
    else
        p->m_parts.appendPtr(n);
}

void Email2::convertToMixed()
{
    Email2* q = createDefaultSubPart();
    if (!q)
        return;
    moveContentTo(q);
    m_parts.appendPtr(q);
    StringBuffer boundary;
    generateBoundary(boundary);
    setContentType("multipart/mixed", nullptr, nullptr, nullptr, nullptr, boundary.getString(), nullptr, nullptr);
    removeHeaderField("Content-Transfer-Encoding");
}

// Puts a multipart/related one level down, so that an attachment added later stands beside the
// related group and not inside it. The new inner part takes over all sub-parts in order, and this
// part becomes the multipart/mixed around it.
void Email2::wrapRelatedInMixed()
{
    Email2* r = createDefault();
    if (!r)
        return;
    StringBuffer boundary;
    generateBoundary(boundary);
    r->setContentType("multipart/related", nullptr, nullptr, nullptr, nullptr, boundary.getString(), nullptr, nullptr);
    // createDefault makes a complete message; these fields belong to the top of a message or to a
    // single body, not to an inner multipart.
    static const char* const kDrop[] = {"X-Mailer", "Mime-Version", "Date", "Message-ID", "Content-Transfer-Encoding",
                                        "X-Priority"};
    for (const char* d : kDrop)
        r->removeHeaderField(d);
    while (m_parts.getSize())
        r->m_parts.appendPtr(m_parts.removeAt(0));
    // A second boundary is generated because nested multiparts need different ones; with a shared
    // one, the inner delimiters would end the outer parts.
    generateBoundary(boundary);
    setContentType("multipart/mixed", nullptr, nullptr, nullptr, nullptr, boundary.getString(), nullptr, nullptr);
    m_parts.appendPtr(r);
}

// A body of zero bytes counts as blank too.
static bool isBlankBytes(const DataBuffer& b)
{
    const unsigned char* p = b.getData();
    for (unsigned i = 0; i < b.getSize(); ++i)
        if (p[i] != ' ' && p[i] != '\t' && p[i] != '\r' && p[i] != '\n')
            return false;
    return true;
}

bool Email2::addPlainTextBeside(const void* utf8, unsigned n, LogBase& log)
{
    (void)log;
    if (Email2* plain = findPlainBodyPart()) {
        // An empty plain part (one that loading put before a lone attachment) takes the text.
        if (!isBlankBytes(plain->m_body))
            return false;
        // Pure ASCII reads the same under the charset the part already has, so only 8-bit text
        // changes the label, to the UTF-8 it is held in.
        if (!is7bitBytes(utf8, n))
            plain->setCharset(charsetOf(65001));
        plain->setTransferEncoding("quoted-printable");
        plain->m_body.clear();
        plain->m_body.append(utf8, n);
        return true;
    }
    // Created before anything is rearranged, so a failure here leaves the message as it was.
    Email2* text = createDefaultSubPart();
    if (!text)
        return false;
    _mkCharset cs;
    if (!is7bitBytes(utf8, n))
        cs.setByCodePage(65001);
    text->setContentType("text/plain", nullptr, nullptr, nullptr, &cs, nullptr, nullptr, nullptr);
    text->setTransferEncoding("quoted-printable");
    text->m_body.append(utf8, n);
    // HTML of the message's own gets the text as its plain alternative; any other content is
    // kept whole after it.
    Email2* p = this;
    // Looks at the first part of a mixed message, where its body would be: mixed[html, pdf]
    // becomes mixed[alternative[plain, html], pdf], and the pdf is not touched.
    if (p->isMultipartMixed() && p->getNumParts())
        p = p->getPart(0);
    if (!p->isMultipart() && p->m_contentType.equalsIgnoreCase("text/html") && !p->isAttachment()) {
        p->convertToAlternative();
        p->m_parts.insertAt(0, text);
        return true;
    }
    if (p->isMultipartAlternative() && p->findHtmlBodyPart()) {
        p->m_parts.insertAt(0, text);
        return true;
    }
    // No HTML body to pair with. A lone image becomes mixed[text, image]; a message that is
    // already mixed just gets the text as its new first part.
    if (!isMultipartMixed())
        convertToMixed();
    m_parts.insertAt(0, text);
    return true;
}

// Takes ownership of a. The message is made multipart/mixed first if it is not: related[html, png]
// plus a pdf gives mixed[related[html, png], pdf], and a single text body gives mixed[text, pdf].
void Email2::addAttachment(Email2* a)
{
    if (!a)
        return;
    if (!isMultipartMixed()) {
        if (isMultipartRelated())
            wrapRelatedInMixed();
        else
            convertToMixed();
    }
    m_parts.appendPtr(a);
}

// ---------------------------------------------------------------- charsets of the bodies

bool Email2::setHtmlCharset(const _mkCharset& charset)
{
    if (charset.m_codePage == 0)
        return false;
    Email2* h = findHtmlPartForCharset();
    if (!h)
        return false;
    // Read before setCharset changes it; both tests below compare against the former code page.
    int old = (int)h->m_charset.m_codePage;
    // A loaded body already in this charset, or plain ASCII, reads the same
    // under the new label: it keeps its bytes.
    if (h->m_source.m_loaded && (old == (int)charset.m_codePage || (h->bodyAsLoaded() && h->m_body.is7bit())))
        return true;
    // The document names its charset in a meta element, which must follow the new label. The old
    // one is removed before the new one is added, so that two declarations cannot disagree. The
    // text itself stays UTF-8, and conversion waits until the message is written.
    if (old != (int)charset.m_codePage && old != 1200 && old != 1201) {
        StringBuffer html;
        html.appendBytesFromDb(h->m_body);
        HtmlHelp help;
        help.ensureSkeleton(html);
        help.removeContentTypeMeta(html);
        help.addCharsetMeta(html, charset.getName());
        h->m_body.clear();
        h->m_body.append(html.getString(), (unsigned)html.getSize());
    }
    h->setCharset(charset);
    h->setTransferEncodingForCodePage((int)charset.m_codePage);
    return true;
}

bool Email2::setPlainCharset(const _mkCharset& charset)
{
    Email2* p = findPlainPartForCharset();
    if (!p || charset.m_codePage == 0)
        return false;
    // An unchanged, loaded ASCII body has the same bytes under either charset, so it keeps its
    // label and can still be written back as it came. The answer is true because the request is
    // met without a change.
    if (p->bodyAsLoaded() && p->m_body.is7bit())
        return true;
    p->setCharset(charset);
    return true;
}
