// E-mail model: construction and the header-field operations that keep the
// members and the fields that mirror them in step.
#include "mime/Email2.h"

#include "charset/CharsetNames.h"
#include "core/ContentCoding.h"
#include "core/LogBase.h"
#include "core/SystemServices.h"
#include "mime/MimeText.h"
#include "mime/Rfc822Address.h"

#include <string.h>

namespace {

// Trimmed of blanks, tabs, CR and LF.
void trimmed(const char* text, StringBuffer& out)
{
    out.setString(text ? text : "");
    out.trim2();
}

// Header names compare without regard to case, so callers may spell them in any way.
bool nameIs(const char* name, const char* expected)
{
    StringBuffer n(name);
    return n.equalsIgnoreCase(expected);
}

} // namespace


// Writes the whole name as a single UTF-8 Q encoded word, replacing what out held. A null or empty
// name still produces the frame, so callers that want no word must test for an empty name first,
// as parseForHeader does.
void encodeFriendlyNameQ(const char* utf8Name, StringBuffer& out)
{
    out.clear();
    const char* p = utf8Name ? utf8Name : "";
    // Skips a UTF-8 byte order mark, which would otherwise be encoded as part of the name. The
    // tests stop at the first mismatch, so a shorter string is not read past its terminator.
    if ((unsigned char)p[0] == 0xEF && (unsigned char)p[1] == 0xBB && (unsigned char)p[2] == 0xBF)
        p += 3;
    unsigned n = 0;
    char* q = ContentCoding::qEncodeCommas(p, (unsigned)strlen(p), n);
    out.append("=?utf-8?Q?");
    if (q)
        out.appendN(q, (int)n);
    out.append("?=");
    // The encoder's buffer belongs to this function; deleting null is harmless.
    delete[] q;
}

// ---------------------------------------------------------------- construction

void Email2::initMembers()
{
    // The lists own their addresses and parts. Code that takes an object out with removeAt must
    // therefore delete it or hand it to another owner.
    m_parts.setOwnsObjects(true);
    m_to.setOwnsObjects(true);
    m_cc.setOwnsObjects(true);
    m_bcc.setOwnsObjects(true);
    // setFrom and the destructor delete this pointer, so it has to be null before either can run.
    m_from = nullptr;
    m_formatFlowed = false;
}

Email2::Email2()
{
    // Has to come first: setContentType reads m_formatFlowed, which gets its value here.
    initMembers();
    m_header.setField("MIME-Version", "1.0");
    StringBuffer date;
    DateParser().currentLocalRfc822Date(date);
    setDate(date.getString());
    generateMessageId();
    setContentType("text/plain", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    setTransferEncoding("7bit");
    m_header.setField("X-Priority", "3 (Normal)");
}

Email2::Email2(EmptyPart)
{
    // Sets up ownership and null pointers only and writes no default header fields.
    initMembers();
}

Email2::~Email2()
{
    delete m_from;
    m_from = nullptr;
}

Email2* Email2::createDefault()
{
    // Returns null when memory for the object cannot be had; otherwise the caller owns the result.
    return new (std::nothrow) Email2();
}

Email2* Email2::createDefaultSubPart()
{
    // Builds a complete message and then strips the fields that belong to the message as a whole,
    // so Content-Type and Content-Transfer-Encoding remain as the defaults for the part.
    Email2* e = createDefault();
    if (e)
        e->removeSubPartFields();
    return e;
}

void Email2::removeSubPartFields()
{
    static const char* const kNames[] = {"Date", "X-Mailer", "X-Priority", "MIME-Version", "Message-ID"};
    for (const char* n : kNames)
        removeHeaderField(n);
}

// Appends to out without clearing it, unlike getHeaderField. The name "body" is a pseudo-field
// that selects the text body, so a real header field of that name cannot be reached here.
void Email2::getTermValue(const char* name, StringBuffer& out)
{
    if (nameIs(name, "body")) {
        DataBuffer b;
        getTextBodyData(b);
        out.appendBytesFromDb(b);
        return;
    }
    StringBuffer v;
    if (m_header.getFieldValue(name, v))
        out.appendSb(v);
}

Rfc822Address* Email2::toAt(int i) const { return m_to.elementAtAs<Rfc822Address>(i); }
Rfc822Address* Email2::ccAt(int i) const { return m_cc.elementAtAs<Rfc822Address>(i); }
Rfc822Address* Email2::bccAt(int i) const { return m_bcc.elementAtAs<Rfc822Address>(i); }

void Email2::getDispositionAndFilename(StringBuffer& disposition, StringBuffer& filename) const
{
    disposition.setSb(m_disposition);
    filename.setSb(m_filename);
}

void Email2::getContentTypeParams(StringBuffer& type, StringBuffer& name, StringBuffer& protocol, StringBuffer& micalg,
                                  _mkCharset& charset, StringBuffer& boundary, StringBuffer& smimeType,
                                  StringBuffer& typeParam) const
{
    type.setSb(m_contentType);
    name.setSb(m_name);
    protocol.setSb(m_protocol);
    micalg.clear();
    // micalg is handed out for pkcs7 types only; for others it comes back empty even when m_micalg
    // holds a value.
    if (m_contentType.containsSubstringNoCase("pkcs7"))
        micalg.setSb(m_micalg);
    charset.copyFrom(m_charset);
    boundary.setSb(m_boundary);
    smimeType.setSb(m_smimeType);
    typeParam.setSb(m_typeParam);
}

// ---------------------------------------------------------------- fields

void Email2::setHeaderField(const char* name, const char* value, bool putFirst)
{
    if (!name || !*name)
        return;
    StringBuffer v(value ? value : "");
    // Line breaks are removed because a CR or LF inside the value would end the field and start
    // another header line.
    v.removeCharOccurances('\r');
    v.removeCharOccurances('\n');
    // Fields mirrored in members go through their setters, so that member and header change
    // together. putFirst has an effect only in the final branch, since the setters take no
    // position.
    if (nameIs(name, "Content-Transfer-Encoding"))
        setTransferEncoding(v.getString());
    else if (nameIs(name, "Content-ID"))
        setContentId(v.getString());
    else if (nameIs(name, "Date"))
        setDate(v.getString());
    else if (nameIs(name, "From"))
        setFrom(v.getString());
    else if (nameIs(name, "Reply-To"))
        setReplyTo(v.getString());
    else
        m_header.setFieldEx(name, v.getString(), putFirst);
}

bool Email2::getHeaderField(const char* name, StringBuffer& out) const
{
    out.clear();
    return m_header.getFieldValue(name, out);
}

void Email2::removeHeaderField(const char* name)
{
    if (!name)
        return;
    // Drops the field itself first; the branches below then reset the members that mirror it, or a
    // later rebuild would write the removed values back.
    m_header.removeField(name, true);
    if (nameIs(name, "to")) {
        m_to.removeAllObjects();
        m_header.removeField("To", true);
    } else if (nameIs(name, "cc")) {
        m_cc.removeAllObjects();
        m_header.removeField("Cc", true);
    } else if (nameIs(name, "content-type")) {
        m_contentType.clear();
        m_name.clear();
        m_protocol.clear();
        m_micalg.clear();
        m_boundary.clear();
        m_smimeType.clear();
        m_charset.clear();
        m_formatFlowed = false;
    } else if (nameIs(name, "Content-Disposition")) {
        m_disposition.clear();
        m_filename.clear();
    } else if (nameIs(name, "Content-Transfer-Encoding")) {
        m_transferEncoding.clear();
    } else if (nameIs(name, "Content-ID")) {
        m_contentId.clear();
    } else if (nameIs(name, "From")) {
        delete m_from;
        // Null after the delete, so that neither the destructor nor the next setFrom frees it
        // again.
        m_from = nullptr;
    }
}

// Leaves text ending in a semicolon, which the next call reuses instead of adding a second. Adding
// name to text/plain gives text/plain; name="a.txt"; and the caller strips the last semicolon.
// With quoted false the value is still quoted when its characters demand it.
static void addParam(StringBuffer& text, const char* label, const char* value, bool quoted)
{
    if (text.lastChar() != ';')
        text.appendChar(';');
    text.appendChar(' ');
    text.append(label);
    text.appendChar('=');
    size_t n = strlen(value);
    if (quoted || mimetext::paramNeedsQuotes(value, n)) {
        std::string q;
        mimetext::appendQuotedParam(q, value, n);
        text.append(q.c_str());
    } else {
        text.append(value);
    }
    text.appendChar(';');
}

// Replaces the cached type and parameters and writes the Content-Type field from them. A null or
// empty parameter is dropped, not kept, so a caller changing one value must pass the others again,
// as rebuildContentType does. m_formatFlowed is read but not changed.
void Email2::setContentType(const char* type, const char* name, const char* protocol, const char* micalg,
                            const _mkCharset* charset, const char* boundary, const char* smimeType,
                            const char* typeParam)
{
    // Arguments may point into our own members: copy them first.
    StringBuffer t(type ? type : ""), nm(name ? name : ""), pr(protocol ? protocol : ""),
        mc(micalg ? micalg : ""), bd(boundary ? boundary : ""), sm(smimeType ? smimeType : ""),
        tp(typeParam ? typeParam : "");
    _mkCharset cs;
    if (charset)
        cs.copyFrom(*charset);
    // An empty type means the present one, or text/plain when there is none yet.
    if (t.isEmpty())
        t.setSb(m_contentType.isEmpty() ? StringBuffer("text/plain") : m_contentType);
    m_contentType.setSb(t);
    m_name.clear();
    m_protocol.clear();
    m_micalg.clear();
    m_boundary.clear();
    m_smimeType.clear();
    m_typeParam.clear();

    StringBuffer text(t);
    // Code page 0 means no charset is known: no parameter is written, but the member still takes
    // the value.
    auto addCharset = [&]() {
        if (cs.m_codePage != 0) {
            text.append("; charset=\"");
            text.append(cs.getName());
            text.append("\";");
        }
        m_charset.copyFrom(cs);
    };
    // A charset is written for text and message types, and also when the type parameter begins
    // with text. For multipart/signed it is only remembered in the member. Types that reach the
    // last branch get no charset parameter, and m_charset keeps its earlier value.
    if (t.beginsWithIgnoreCase("text") || tp.beginsWithIgnoreCase("text")) {
        if (!t.containsSubstring("multipart/signed"))
            addCharset();
        else
            m_charset.copyFrom(cs);
    } else if (t.containsSubstring("multipart/signed")) {
        m_charset.copyFrom(cs);
    } else if (t.beginsWithIgnoreCase("message")) {
        addCharset();
    } else {
        // The semicolon only prepares for a parameter; if none follows, it is cut off below, so
        // image/png; ends up as image/png.
        text.appendChar(';');
    }
    // Multipart types get no type parameter here, and m_typeParam then stays empty.
    if (!tp.isEmpty() && !text.containsSubstring("multipart")) {
        addParam(text, "type", tp.getString(), true);
        m_typeParam.setSb(tp);
    }
    // Parameters in the order they are written, each cached in its member.
    const struct {
        const StringBuffer& value;
        const char* label;
        bool quoted;
        StringBuffer& member;
    } params[] = {
        {nm, "name", true, m_name},           {pr, "protocol", true, m_protocol},
        {mc, "micalg", false, m_micalg},      {sm, "smime-type", false, m_smimeType},
        {bd, "boundary", true, m_boundary},
    };
    for (const auto& param : params) {
        if (param.value.isEmpty())
            continue;
        addParam(text, param.label, param.value.getString(), param.quoted);
        param.member.setSb(param.value);
    }
    // Depends on the type alone being text/plain; the flag is ignored for other types without
    // being reset.
    if (m_formatFlowed && t.equalsIgnoreCase("text/plain")) {
        if (text.lastChar() != ';')
            text.appendChar(';');
        text.append(" format=flowed;");
    }
    text.trim2();
    if (text.lastChar() == ';')
        text.shortenBy(1);
    text.trim2();
    // The same type keeps the parameters that no member holds (a text/calendar part's method=).
    StringBuffer old;
    // Must run before the field is overwritten, as the old text is the only source of these
    // parameters. When the type differs they are left behind, since they described the former
    // content.
    if (m_header.getFieldValue("Content-Type", old)) {
        StringBuffer oldType(old.getString());
        oldType.chopAtChar(';');
        oldType.trim2();
        if (oldType.equalsIgnoreCaseSb(t))
            appendExtraContentTypeParams(old.getString(), text);
    }
    m_header.setFieldEx("Content-Type", text.getString(), false);
}

void Email2::rebuildContentType()
{
    // Feeds the cached members back through setContentType, so that a change to a single member,
    // such as the charset, reaches the header while the other parameters stay.
    StringBuffer t(m_contentType), n(m_name), p(m_protocol), m(m_micalg), b(m_boundary), s(m_smimeType),
        tp(m_typeParam);
    _mkCharset cs;
    cs.copyFrom(m_charset);
    setContentType(t.getString(), n.getString(), p.getString(), m.getString(), &cs, b.getString(), s.getString(),
                   tp.getString());
}

void Email2::setCharset(const _mkCharset& charset)
{
    // A loaded multipart keeps its Content-Type field as it was: rebuilt from
    // the members it would lose what they do not hold (a multipart/related's
    // type= parameter) and take a charset it has no use for.
    if (m_source.m_loaded && isMultipart()) {
        // Skips copying the member onto itself when the caller passes m_charset.
        if (&charset != &m_charset)
            m_charset.copyFrom(charset);
        return;
    }
    // Takes a copy because the argument may refer to m_charset, which is being written.
    _mkCharset cs;
    cs.copyFrom(charset);
    m_charset.copyFrom(cs);
    rebuildContentType();
}

void Email2::setCharsetByName(const char* name)
{
    // A null name passes on a default-constructed charset.
    _mkCharset cs;
    if (name)
        cs.setByName(name);
    setCharset(cs);
}

void Email2::setDisposition(const char* disposition, const char* filename)
{
    m_disposition.setString(disposition ? disposition : "");
    m_filename.setString(filename ? filename : "");
    StringBuffer text(m_disposition);
    // Null and empty differ: null writes no filename parameter, while an empty string writes
    // filename="". With attachment and a.pdf the field reads attachment; filename="a.pdf".
    if (filename) {
        text.append("; filename=\"");
        text.append(filename);
        text.appendChar('"');
    }
    m_header.setFieldEx("Content-Disposition", text.getString(), false);
}

void Email2::setTransferEncoding(const char* encoding)
{
    // Copied before the member changes, since encoding may point into m_transferEncoding. The
    // field gets the text as given, the member the trimmed form.
    StringBuffer given(encoding ? encoding : "");
    trimmed(encoding, m_transferEncoding);
    m_header.setFieldEx("Content-Transfer-Encoding", given.getString(), false);
}

static bool takesCallerEncoding(const StringBuffer& contentType)
{
    return contentType.beginsWith("text/") || contentType.containsSubstringNoCase("edifact");
}

// Text (and EDIFACT) parts below p take the caller's encoding; others keep theirs.
static void applyEncodingBelow(Email2* p, const char* encoding)
{
    // Walks the whole tree below p. A part that keeps its own encoding, such as a multipart
    // container, is still descended into, because text parts may lie beneath it.
    for (int i = 0; i < p->getNumParts(); ++i) {
        Email2* s = p->getPart(i);
        if (takesCallerEncoding(s->m_contentType)) {
            trimmed(encoding, s->m_transferEncoding);
            s->m_header.setFieldEx("Content-Transfer-Encoding", encoding, false);
        }
        applyEncodingBelow(s, encoding);
    }
}

void Email2::setTransferEncodingAll(const char* encoding)
{
    // The copy keeps the text alive while this part and those below overwrite their members, one
    // of which may be the source of the pointer.
    StringBuffer given(encoding ? encoding : "");
    trimmed(given.getString(), m_transferEncoding);
    if (takesCallerEncoding(m_contentType))
        m_header.setFieldEx("Content-Transfer-Encoding", given.getString(), false);
    applyEncodingBelow(this, given.getString());
}

void Email2::setTransferEncodingForCodePage(int codePage)
{
    setTransferEncoding(codePage == 20127 ? "7bit" : "quoted-printable");
}

void Email2::setContentId(const char* id)
{
    m_contentId.setString(id ? id : "");
    m_header.setFieldEx("Content-ID", m_contentId.getString(), false);
}

void Email2::setDate(const char* rfc822Date)
{
    StringBuffer text(rfc822Date ? rfc822Date : "");
    m_date.clear();
    // The result of the parse is not checked: the field is written with the caller's text even
    // when it is not a valid date. m_date is cleared beforehand so that nothing of the earlier
    // date lingers.
    DateParser().parseRfc822Date(text.getString(), m_date);
    m_header.setFieldEx("Date", text.getString(), false);
}

void Email2::generateMessageId()
{
    // Shared by all messages in the process: the generator is seeded once, on the first id.
    // Seeding again from a tick count for each message could repeat an id within the same tick.
    static bool seeded = false;
    if (!seeded) {
        seedRandom(sys::tickCount());
        seeded = true;
    }
    DataBuffer bytes;
    randomBytes(20, bytes);
    // Also stays true when no bytes came back. An id made of zeros would be the same for message
    // after message, so the generator is reseeded and asked once more; the second result is used
    // as it is.
    bool allZero = true;
    for (unsigned i = 0; i < bytes.getSize(); ++i)
        if (bytes.getData()[i])
            allZero = false;
    if (allZero) {
        reseedRandomFromTime();
        bytes.clear();
        randomBytes(20, bytes);
    }
    StringBuffer id("<");
    static const char kHex[] = "0123456789ABCDEF";
    for (unsigned i = 0; i < bytes.getSize(); ++i) {
        // High half first, so byte 0xA7 becomes A7, and 20 bytes give 40 digits before the @ sign.
        id.appendChar(kHex[bytes.getData()[i] >> 4]);
        id.appendChar(kHex[bytes.getData()[i] & 15]);
    }
    id.appendChar('@');
    StringBuffer host;
    LogNull quiet;
    getLocalHostName(host, quiet);
    host.trim2();
    // The id needs something after the @ sign, so a missing host name is replaced by a fixed word.
    id.append(host.isEmpty() ? "unknown" : host.getString());
    id.appendChar('>');
    m_header.setFieldEx("Message-ID", id.getString(), false);
}

// Parses one address, re-encodes its display name as a UTF-8 Q word and
// returns the header form; null when the text holds no address.
static Rfc822Address* parseForHeader(const char* text, StringBuffer& headerForm)
{
    // text must not be null here; both callers test it first. The returned object belongs to the
    // caller.
    StringBuffer t(text);
    Rfc822Address* a = Rfc822Address::parseOne(t);
    if (!a)
        return nullptr;
    StringBuffer name(a->getName());
    // A name that is already an encoded word is decoded first; otherwise it would be encoded a
    // second time and readers would see the raw word.
    if (name.containsSubstringNoCase("?Q?") || name.containsSubstringNoCase("?B?"))
        ContentCoding::decodeRfc2047ToUtf8(name);
    if (!name.isEmpty()) {
        StringBuffer word;
        encodeFriendlyNameQ(name.getString(), word);
        // The encoded word is put into the object only while the header form is emitted.
        a->setName(word.getString());
    } else {
        a->setName("");
    }
    headerForm.clear();
    a->emitRaw(headerForm);
    // The stored object keeps the plain name.
    a->setName(name.getString());
    return a;
}

void Email2::setFrom(const char* text)
{
    if (!text)
        return;
    StringBuffer form;
    // Parsing comes before the old sender is freed, for two reasons: text without an address
    // leaves From as it was, and text may point into the old object. An empty string therefore
    // does not clear the sender; removeHeaderField does.
    Rfc822Address* a = parseForHeader(text, form);
    if (!a)
        return;
    delete m_from;
    m_from = a;
    m_header.setFieldEx("From", form.getString(), false);
    // Filled in only when absent, so a later change of From leaves the existing Return-Path alone.
    if (!m_header.hasField("return-path"))
        m_header.setFieldEx("Return-Path", a->getAddress(), false);
}

void Email2::setReplyTo(const char* text)
{
    if (!text)
        return;
    StringBuffer form;
    Rfc822Address* a = parseForHeader(text, form);
    if (!a)
        return;
    // No member mirrors Reply-To; the object was needed only to produce the header form, which is
    // held separately.
    delete a;
    m_header.setFieldEx("Reply-To", form.getString(), false);
}

// Writes the whole field again from the list, so callers change the list first and then call this.
// Repeated fields are merged before the old value is read, so that the read covers them all.
void Email2::rebuildAddressField(const char* fieldName, ExtPtrArray& list)
{
    StringBuffer text, old;
    // A list that changes is written as one field, whatever it came as.
    m_header.mergeFields(fieldName);
    if (m_header.getFieldValue(fieldName, old))
        appendEmptyGroups(old.getString(), text);
    for (int i = 0; i < list.getSize(); ++i) {
        // Tests the text and not the index, because the old field may already have put something
        // ahead of the first address.
        if (!text.isEmpty())
            text.append(", ");
        list.elementAtAs<Rfc822Address>(i)->emitRaw(text);
    }
    m_header.setFieldEx(fieldName, text.getString(), false);
}

// Returns false for a null or empty address or when memory runs out. Unlike addAddressList it does
// not look for duplicates, so the same recipient can be added twice.
bool Email2::addTo(const char* friendlyName, const char* address)
{
    if (!address || !*address)
        return false;
    // An address text that carries its own mailbox syntax ("Name <a@b>", a
    // list) is taken apart, so that no malformed To field is written.
    StringBuffer text(address);
    if (text.containsChar('<') || text.containsChar(',') || text.containsChar(';')) {
        // Semicolons count as separators only when there is no comma: a;b becomes a,b, while a
        // text that already has a comma is passed on unchanged.
        if (!text.containsChar(','))
            text.replaceCharInPlace(';', ',');
        ExtPtrArray parsed;
        // Owning the parsed objects means that those not moved out are freed on every return path.
        parsed.setOwnsObjects(true);
        parseAddressList(text.getString(), true, parsed, false);
        // Counted in advance because the loop must know whether there is exactly one valid
        // address: friendlyName cannot belong to several, and it does not replace a name found in
        // the text. If none is valid, control falls through and the text is stored as the address
        // unparsed.
        int valid = 0;
        for (int i = 0; i < parsed.getSize(); ++i)
            if (parsed.elementAtAs<Rfc822Address>(i)->isValid())
                ++valid;
        if (valid > 0) {
            while (parsed.getSize()) {
                // removeAt passes ownership to this loop, so each object is either deleted or
                // given to m_to.
                Rfc822Address* a = static_cast<Rfc822Address*>(parsed.removeAt(0));
                if (!a->isValid()) {
                    delete a;
                    continue;
                }
                if (valid == 1 && friendlyName && *friendlyName && !*a->getName())
                    a->setName(friendlyName);
                m_to.appendPtr(a);
            }
            rebuildAddressField("To", m_to);
            return true;
        }
    }
    Rfc822Address* a = new (std::nothrow) Rfc822Address(friendlyName ? friendlyName : "", address);
    if (!a)
        return false;
    m_to.appendPtr(a);
    rebuildAddressField("To", m_to);
    return true;
}

// Adds to target only and leaves the header alone; addCc rebuilds its field afterwards and addBcc
// does not. The result is the number of addresses added, which can be less than the list holds.
int Email2::addAddressList(const char* list, ExtPtrArray& target)
{
    if (!list)
        return 0;
    StringBuffer text(list);
    // Decoded before parsing, so the stored objects carry plain names.
    if (text.containsSubstringNoCase("?Q?") || text.containsSubstringNoCase("?B?"))
        ContentCoding::decodeRfc2047ToUtf8(text);
    ExtPtrArray parsed;
    parsed.setOwnsObjects(true);
    parseAddressList(text.getString(), true, parsed, false);
    int added = 0;
    while (parsed.getSize()) {
        Rfc822Address* a = static_cast<Rfc822Address*>(parsed.removeAt(0));
        bool dup = false;
        // Only the address is compared, without regard to case; a different display name does not
        // make it a new recipient. As target grows during the loop, repeats within the same list
        // are caught as well: one address given twice in different case adds 1.
        for (int i = 0; i < target.getSize() && !dup; ++i) {
            StringBuffer have(target.elementAtAs<Rfc822Address>(i)->getAddress());
            dup = have.equalsIgnoreCase(a->getAddress());
        }
        if (dup || !a->isValid()) {
            delete a;
            continue;
        }
        target.appendPtr(a);
        ++added;
    }
    return added;
}

int Email2::addCc(const char* list, LogBase& log)
{
    (void)log;
    if (!list)
        return 0;
    int n = addAddressList(list, m_cc);
    // Runs even when nothing was added, so the Cc field is rewritten from the list on each call
    // with a non-null list.
    rebuildAddressField("Cc", m_cc);
    return n;
}

int Email2::addBcc(const char* list, LogBase& log)
{
    (void)log;
    // Bcc recipients are kept but never written.
    return addAddressList(list, m_bcc);
}
