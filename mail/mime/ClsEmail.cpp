/*
 * Wraps one owned Email2 message in a logging object that loads it from MIME bytes, edits its
 * headers, bodies and attachments, reads them back and writes it out again. Most operations open a
 * CallFrame under their own name, test m_email, log details to m_log and pass their result through
 * the frame. Both load methods meet in loadMime, which replaces m_email only after a successful
 * parse. Several text setters first call checkCharset, so the first text that settles a charset
 * decides it for the later ones. The certificates and crypto settings held here are lent to the
 * parser during a load, and the security getters read what that message then carries.
 */
#include "mime/ClsEmail.h"

#include "charset/CharsetNames.h"
#include "charset/EncodingConvert.h"
#include "charset/MkCharset.h"
#include "charset/UnicodeInfo.h"
#include "core/DataBuffer.h"
#include "core/Output.h"
#include "core/XString.h"
#include "mime/DateTime.h"
#include "mime/Email2.h"
#include "pki/SystemCerts.h"
#include "pki/UnwrapInfo.h"

#include <new>
#include <stdlib.h>

namespace {

// Logged as information, not as an error, so its presence in the log does not mean that the call
// failed.
const char kNotice[] = "ATTENTION: This is the last-error information for the Email object, NOT the MailMan or Imap objects.";

void trimmedCopy(XString& text, StringBuffer& out)
{
    out.setString(text.getUtf8());
    out.trim2();
}

// Finds the length by the terminating zero, then lets the script counts pick the charset. The cast
// relies on a 16-bit wchar_t, as on Windows; with a wider one, n would count units of another
// size.
void suggestCharset(XString& text, _mkCharset& out, LogBase& log)
{
    const wchar_t* units = text.getUtf16();
    int n = 0;
    while (units[n])
        ++n;
    UnicodeInfo info;
    info.countScripts(reinterpret_cast<const unsigned short*>(units), n);
    info.SuggestCharset(out, nullptr, log, false);
}

// Gathers the writer's many small pieces into large writes to the file.
class BufferedFileOutput : public Output
{
public:
    // Keeps a reference, so the file must outlive this object. Nothing is flushed on destruction:
    // the owner has to call flush after the last write and before closing the file.
    explicit BufferedFileOutput(OutputFile& file) : m_file(file), m_failed(false) {}

    // Returns the element count on success and 0 on failure. An empty write also returns 0 but
    // leaves m_failed alone, so hasFailed is what tells the two apart.
    unsigned write(const void* data, unsigned elemSize, unsigned count, ProgressMonitor* pm, LogBase* log) override
    {
        unsigned n = elemSize * count;
        if (m_failed || !data || n == 0)
            return 0;
        // Pending bytes go out first when the new piece would overfill the chunk: with 200,000
        // pending and 100,000 new, the sum passes 262,144, so the 200,000 are written and the new
        // piece starts an empty buffer.
        if (m_pending.getSize() + n > kChunk && !flush(pm, log))
            return 0;
        // A piece of a full chunk or more skips the buffer. The order of the bytes holds because
        // m_pending is empty here: had it held even one byte, the sum would have passed kChunk and
        // been flushed above.
        if (n >= kChunk) {
            if (!m_file.writeBytes(data, n, pm, log)) {
                m_failed = true;
                return 0;
            }
            return count;
        }
        if (!m_pending.append(data, n)) {
            m_failed = true;
            return 0;
        }
        return count;
    }

    // Writes the remainder and reports on the whole run: after an earlier failure it returns false
    // without touching the file.
    bool flush(ProgressMonitor* pm, LogBase* log)
    {
        if (m_failed)
            return false;
        if (m_pending.getSize() && !m_file.writeBytes(m_pending.getData(), m_pending.getSize(), pm, log))
            m_failed = true;
        // Cleared after a failed write too, so the same bytes are not tried again.
        m_pending.clear();
        return !m_failed;
    }

    bool hasFailed() override { return m_failed; }

private:
    static const unsigned kChunk = 256 * 1024;
    OutputFile& m_file;
    DataBuffer m_pending;
    // Once set it stays set, and write and flush then refuse to go on, so no later bytes can
    // follow a gap in the output.
    bool m_failed;
};

} // namespace

ClsEmail::ClsEmail()
    : m_email(Email2::createDefault()), m_systemCerts(new SystemCerts), m_cryptoSettings(new CryptoSettings2)
{
}

// Takes ownership of the message, which the destructor deletes. Null is replaced by a default
// message.
ClsEmail::ClsEmail(Email2* email)
    : m_email(email ? email : Email2::createDefault()), m_systemCerts(new SystemCerts),
      m_cryptoSettings(new CryptoSettings2)
{
}

ClsEmail::~ClsEmail()
{
    // Held while the message and settings are freed, and released as this body ends, before the
    // members and bases are destroyed.
    MailCritSecLock lock(*this);
    delete m_email;
    m_email = nullptr;
    delete m_systemCerts;
    delete m_cryptoSettings;
}

// Reports a missing message as an error in the log. Methods that should stay silent in that case
// test m_email themselves.
bool ClsEmail::checkHaveEmail()
{
    if (m_email)
        return true;
    m_log.LogError("No internal email object");
    return false;
}

// Settles the message charset from the text about to be stored. A nonzero effective code page is
// kept whatever the text contains.
void ClsEmail::checkCharset(XString& text, LogBase& log)
{
    if (!m_email)
        return;
    _mkCharset effective;
    m_email->getEffectiveCharset(effective);
    if (effective.m_codePage) {
        log.LogInfo("Email charset already defined.");
        log.LogData("charset", effective.getName());
        return;
    }
    // An empty text gives nothing to judge by, so the choice stays open for a later setter.
    if (text.isEmpty())
        return;
    _mkCharset chosen;
    suggestCharset(text, chosen, log);
    m_email->setCharset(chosen);
    log.LogInfo("No email charset defined yet.");
    log.LogData("usingCharset", chosen.getName());
}

bool ClsEmail::LoadEml(XString& path)
{
    CallFrame frame(*this, "LoadEml");
    m_log.LogData("filename", path.getUtf8());
    DataBuffer bytes;
    if (!bytes.loadFileUtf8(path.getUtf8(), &m_log))
        return frame.done(false);
    // The path goes along because its ending decides whether the .mht step in loadMime runs.
    return frame.done(loadMime(bytes, path.getUtf8()));
}

// The name is only looked at for its ending, not opened. A null name counts as empty, which leaves
// the .mht step out.
bool ClsEmail::LoadEmlBytes(const void* data, unsigned n, const char* name)
{
    CallFrame frame(*this, "LoadEmlBytes");
    DataBuffer bytes;
    if (!bytes.append(data, n)) {
        m_log.LogError("Too low on memory...");
        return frame.done(false);
    }
    return frame.done(loadMime(bytes, name ? name : ""));
}

// A trial block shows whether there is room to take a message of this size apart.
bool ClsEmail::checkMemory(unsigned size)
{
    // The probe has a floor: a message of 1,000 bytes still asks for 64,000, while one of
    // 1,000,000 asks for its own size. It is freed at once, so nothing stays reserved for the
    // parse.
    void* probe = malloc(size > 64000 ? size : 64000);
    if (!probe) {
        m_log.LogError("Too low on memory...");
        return false;
    }
    free(probe);
    return true;
}

// The common end of both load methods. It may shorten the caller's buffer, and on failure the
// previous message stays in place.
bool ClsEmail::loadMime(DataBuffer& bytes, const char* name)
{
    if (!checkMemory(bytes.getSize()))
        return false;
    const unsigned char* p = bytes.getData();
    // Drops a UTF-8 byte order mark, which would otherwise stand in front of the first header
    // name. A buffer holding nothing but the mark is left as it is.
    if (bytes.getSize() > 3 && p[0] == 0xEF && p[1] == 0xBB && p[2] == 0xBF)
        bytes.removeFromStart(3);
    LoadSecurity security = {m_systemCerts, m_cryptoSettings, false};
    Email2* loaded = Email2::createFromMimeBytes(bytes, true, m_log, &security);
    if (!loaded)
        return false;
    // The old message is freed only now that its successor exists; deleting it before the parse
    // would leave the object without a message after a failure.
    delete m_email;
    m_email = loaded;
    // The ending is compared without regard to case, so "PAGE.MHT" matches too. The step works on
    // the new message, so it has to follow the swap.
    StringBuffer fileName(name);
    if (fileName.endsWithIgnoreCase(".mht"))
        m_email->fixMhtLocations(m_log);
    return true;
}

// Streams the message to the file through the buffer instead of building it in memory. True needs
// both the assembly and the final flush to succeed.
bool ClsEmail::SaveEml(XString& path)
{
    CallFrame frame(*this, "SaveEml");
    frame.withoutOutcome();
    if (!checkHaveEmail())
        return false;
    StringBuffer name;
    trimmedCopy(path, name);
    if (name.isEmpty()) {
        frame.error("The filename parameter is missing");
        return false;
    }
    m_log.LogData("filename", name.getString());
    OutputFile file;
    if (!file.openForWrite(name.getString(), &m_log)) {
        frame.error("Failed to create EML file.");
        return false;
    }
    StringBuffer scratch;
    BufferedFileOutput buffered(file);
    bool ok = m_email->AssembleMime(m_email, scratch, &buffered, nullptr, nullptr, m_log, 0, false, false);
    // The flush stands on the left so that it runs even when the assembly failed; the other way
    // round, && would skip it and the buffered tail would be lost.
    ok = buffered.flush(nullptr, &m_log) && ok;
    // X-Unsent marks a draft for the first save only.
    m_email->removeHeaderField("X-Unsent");
    file.close();
    if (!ok)
        frame.error("Failed to write EML file.");
    return ok;
}

bool ClsEmail::GetMimeBytes(DataBuffer& out)
{
    CallFrame frame(*this, "GetMimeBytes");
    // Cleared before the first check, so a failed call leaves no bytes from an earlier one.
    out.clear();
    if (!checkHaveEmail())
        return frame.done(false);
    // The same bytes SaveEml writes, kept in memory.
    StringBuffer scratch;
    OutputDataBuffer sink(&out);
    // The sink is asked as well, so an append that failed for lack of memory counts as a failure
    // even if the assembly reported success.
    bool ok = m_email->AssembleMime(m_email, scratch, &sink, nullptr, nullptr, m_log, 0, false, false) &&
              !sink.hasFailed();
    // This uses up the draft mark just as a save does: a SaveEml after this call writes no
    // X-Unsent field.
    m_email->removeHeaderField("X-Unsent");
    if (!ok) {
        // Partly assembled text is dropped, so the caller gets the complete message or nothing.
        out.clear();
        frame.error("Failed to assemble the MIME text.");
    }
    return frame.done(ok);
}

void ClsEmail::EncodeBareLineEndLeaves()
{
    if (m_email)
        m_email->encodeBareLineEndLeaves();
}

void ClsEmail::AddHeaderField(XString& name, XString& value)
{
    CallFrame frame(*this, "AddHeaderField");
    if (!checkHaveEmail()) {
        frame.abandon();
        return;
    }
    // A 7-bit value fits without a charset choice, so it leaves the charset open for a later text
    // that needs one.
    if (!value.getUtf8Sb().is7bit(0))
        checkCharset(value, m_log);
    StringBuffer trimmedName;
    trimmedCopy(name, trimmedName);
    // This field has its own setter instead of being stored as plain header text. The test uses
    // the trimmed name and ignores case, so " Content-Transfer-Encoding " is caught as well.
    if (trimmedName.equalsIgnoreCase("content-transfer-encoding"))
        m_email->setTransferEncodingAll(value.getUtf8());
    else
        m_email->setHeaderField(name.getUtf8(), value.getUtf8(), false);
    frame.done(true);
}

bool ClsEmail::AddTo(XString& friendlyName, XString& address)
{
    CallFrame frame(*this, "AddTo");
    if (!checkHaveEmail())
        return frame.abandon();
    m_log.LogInfo(kNotice);
    StringBuffer nm, addr;
    trimmedCopy(friendlyName, nm);
    trimmedCopy(address, addr);
    // A name that only repeats the address adds nothing, so the recipient is stored without one.
    if (nm.equalsSb(addr))
        nm.clear();
    // Only a name with characters beyond 7 bits settles the charset. This comes before the address
    // is checked, so a call refused below may already have set the message charset.
    if (!nm.is7bit(0)) {
        XString n;
        n.setFromUtf8(nm.getString());
        checkCharset(n, m_log);
    }
    m_log.LogData("name", nm.getString());
    m_log.LogData("address", addr.getString());
    if (addr.isEmpty()) {
        frame.error("No Email Address was provided");
        return frame.abandon();
    }
    bool ok = m_email->addTo(nm.getString(), addr.getString());
    if (!ok) {
        StringBuffer msg("Invalid email address: name = [");
        msg.appendSb(nm);
        msg.append("], address = [");
        msg.appendSb(addr);
        msg.append("]");
        frame.error(msg.getString());
    }
    return frame.done(ok);
}

// Shared by the CC and BCC methods; method is the name under which the call is logged, and bcc
// picks the list.
bool ClsEmail::addMultiple(const char* method, XString* list, bool bcc)
{
    CallFrame frame(*this, method);
    if (!checkHaveEmail())
        return frame.abandon();
    if (!list) {
        frame.error("No email addresses were provided");
        return frame.abandon();
    }
    StringBuffer text;
    trimmedCopy(*list, text);
    // Semicolons count as separators only in a list without commas: "a; b" becomes "a, b", but "a,
    // b; c" stays as it is, since there the semicolon may belong to an entry.
    if (!text.containsChar(',') && text.containsChar(';'))
        text.replaceCharInPlace(';', ',');
    m_log.LogData("addresses", text.getString());
    if (text.isEmpty()) {
        frame.error("No Email Address was provided");
        return frame.abandon();
    }
    int n = bcc ? m_email->addBcc(text.getString(), m_log) : m_email->addCc(text.getString(), m_log);
    // Any positive result is a success, so true does not say that every entry of the list was
    // accepted.
    if (n > 0)
        return frame.done(true);
    frame.error("No valid email addresses in the following string:");
    frame.error(text.getString());
    return frame.done(false);
}

bool ClsEmail::AddMultipleCC(XString& list) { return addMultiple("AddMultipleCC", &list, false); }

bool ClsEmail::AddMultipleBcc(XString& list) { return addMultiple("AddMultipleBcc", &list, true); }

// The pointer forms accept null, which addMultiple logs as an error and answers with a failure.
bool ClsEmail::AddMultipleCC(XString* list) { return addMultiple("AddMultipleCC", list, false); }

bool ClsEmail::AddMultipleBcc(XString* list) { return addMultiple("AddMultipleBcc", list, true); }

// Sets the charset on the HTML body, the plain body and the message itself. The result is true
// whenever there is a message, even for a null name, so it does not confirm that the name was
// recognised.
bool ClsEmail::Charset(const char* charsetName)
{
    if (!m_email)
        return false;
    CallFrame frame(*this, "Charset");
    _mkCharset cs;
    if (charsetName)
        cs.setByName(charsetName);
    m_email->setHtmlCharset(cs);
    m_email->setPlainCharset(cs);
    m_email->setCharsetByName(charsetName);
    return frame.done(true);
}

void ClsEmail::put_LocalDate(const SystemTimeValue& date)
{
    CallFrame frame(*this, "put_LocalDate");
    m_log.LogSystemTime("dateTime", date);
    // The copy is marked local whatever the caller's flag says, so the fields are formatted as
    // local time and the caller's value stays unchanged.
    SystemTimeValue local = date;
    local.m_isLocal = true;
    StringBuffer text;
    DateParser().formatRfc822Date(local, text);
    if (m_email)
        m_email->setDate(text.getString());
    frame.done(m_email != nullptr);
}

void ClsEmail::put_From(XString& address)
{
    if (!m_email)
        return;
    CallFrame frame(*this, "put_From");
    m_log.LogInfo(kNotice);
    // The charset choice is made as in the other setters, but its log lines are discarded.
    LogNull quiet;
    checkCharset(address, quiet);
    m_email->setFrom(address.getUtf8());
    frame.done(true);
}

void ClsEmail::Subject(XString& subject)
{
    if (!m_email)
        return;
    CallFrame frame(*this, "Subject");
    m_log.LogInfo(kNotice);
    checkCharset(subject, m_log);
    m_email->setHeaderField("Subject", subject.getUtf8(), false);
    frame.done(true);
}

void ClsEmail::Body(XString& text)
{
    CallFrame frame(*this, "Body");
    m_log.LogInfo(kNotice);
    if (!m_email) {
        frame.error("No internal email object.");
        frame.abandon();
        return;
    }
    checkCharset(text, m_log);
    // A message that is itself HTML is retyped before the body is replaced, or the plain text
    // would be labelled as HTML.
    if (m_email->m_contentType.equalsIgnoreCase("text/html")) {
        m_log.LogInfo("HTML email changed to plain-text.");
        Email2& e = *m_email;
        // Copies, because setContentType works on the very object that owns these strings: passing
        // the fields directly could have it read a value it is just overwriting. The same goes for
        // the charset.
        StringBuffer nm(e.m_name), pr(e.m_protocol), mc(e.m_micalg), bd(e.m_boundary), sm(e.m_smimeType),
            tp(e.m_typeParam);
        _mkCharset cs;
        cs.copyFrom(e.m_charset);
        e.setContentType("text/plain", nm.getString(), pr.getString(), mc.getString(), &cs, bd.getString(),
                         sm.getString(), tp.getString());
    }
    m_log.LogDataLong("NumChars", text.getNumChars());
    // Kept aside and put back after setBody, so that replacing the text does not lose this
    // parameter. An empty value is not put back.
    StringBuffer micalg(m_email->m_micalg);
    StringBuffer& utf8 = text.getUtf8Sb();
    // The length is in UTF-8 bytes, not in the characters logged above: a single "é" counts as 1
    // there and as 2 here.
    m_email->setBody(utf8.getString(), (unsigned)utf8.getSize(), false, m_log);
    if (!micalg.isEmpty())
        m_email->m_micalg.setSb(micalg);
    frame.done(true);
}

// Adds plain text beside the existing content and does not overwrite: a refusal is reported as a
// plain-text body already being there.
bool ClsEmail::AddPlainTextBody(XString& text)
{
    CallFrame frame(*this, "AddPlainTextBody");
    if (!checkHaveEmail())
        return frame.done(false);
    StringBuffer& utf8 = text.getUtf8Sb();
    m_log.LogDataLong("NumChars", text.getNumChars());
    if (!m_email->addPlainTextBeside(utf8.getString(), (unsigned)utf8.getSize(), m_log)) {
        frame.error("The message has a plain-text body of its own.");
        return frame.done(false);
    }
    return frame.done(true);
}

// Replaces the content of an existing HTML part, or else adds a new part as an alternative body.
// The text must be UTF-8, with n counted in bytes.
bool ClsEmail::setHtmlBodyUtf8(const char* utf8, unsigned n)
{
    if (!m_email)
        return false;
    bool ok = true;
    if (Email2* html = m_email->findHtmlBodyPart()) {
        html->setHtmlBody(utf8, n, m_log);
    } else {
        // A new part starts with the message's own charset; when that is unset, the step below
        // chooses one from the text.
        _mkCharset cs;
        cs.copyFrom(m_email->m_charset);
        Email2* part = Email2::createHtmlPart(utf8, n, cs, m_log);
        if (part)
            m_email->addAlternativeBody(part, m_log);
        else
            ok = false;
    }
    // Searched again because the part may have been created just now. A charset is chosen only if
    // the part has none and there is text to judge by.
    Email2* html = m_email->findHtmlBodyPart();
    if (html && html->m_charset.m_codePage == 0 && n > 0) {
        XString text;
        text.setFromUtf8N(utf8, (int)n);
        _mkCharset chosen;
        suggestCharset(text, chosen, m_log);
        html->setCharset(chosen);
    }
    return ok;
}

bool ClsEmail::SetMbHtmlBody(const char* charsetName, const DataBuffer& bytes)
{
    CallFrame frame(*this, "SetMbHtmlBody");
    frame.withoutOutcome();
    DataBuffer utf8;
    EncodingConvert conv;
    // A null name gives 0 and so takes the same path as an unknown charset.
    int codePage = charsetName ? charsetNameToCodePage(charsetName) : 0;
    bool relabel = false;
    if (codePage != 0 && EncodingConvert::isConvertibleCodePage(codePage)) {
        // A character the charset does not map is dropped; the rest is the text.
        conv.convert(codePage, 65001, bytes.getData(), bytes.getSize(), utf8);
    } else {
        // No charset, or one this library cannot read: the text is kept rather
        // than dropped, as UTF-8 when it is, else byte for byte as windows-1252.
        m_log.LogData("unknownCharset", charsetName ? charsetName : "");
        if (isValidUtf8(bytes.getData(), bytes.getSize()))
            utf8.appendBuffer(bytes);
        else
            conv.convert(1252, 65001, bytes.getData(), bytes.getSize(), utf8);
        // The text did not come in under a usable charset name, so the part is labelled as UTF-8
        // at the end.
        relabel = true;
    }
    // Ends the text for the length count below and guarantees at least one byte to read, even for
    // empty input. The count stops at the first zero, so anything after an embedded zero is left
    // out.
    utf8.appendChar(0);
    const char* text = (const char*)utf8.getData();
    unsigned n = 0;
    while (text[n])
        ++n;
    // Input that yields no text is refused before the current HTML body is touched. Empty input
    // passes and sets an empty body.
    if (n == 0 && bytes.getSize() != 0) {
        frame.error("The HTML text could not be read.");
        return false;
    }
    bool ok = setHtmlBodyUtf8(text, n);
    // Has to follow setHtmlBodyUtf8, which may itself have given the part a charset; code page
    // 65001 then replaces that choice.
    if (ok && relabel && n)
        if (Email2* html = m_email->findHtmlBodyPart()) {
            _mkCharset cs;
            cs.setByCodePage(65001);
            html->setCharset(cs);
        }
    return ok;
}

bool ClsEmail::GetHtmlBody(XString& out)
{
    CallFrame frame(*this, "GetHtmlBody");
    return frame.done(bodyText(m_email ? m_email->findHtmlBodyPart() : nullptr, out));
}

bool ClsEmail::GetPlainTextBody(XString& out)
{
    CallFrame frame(*this, "GetPlainTextBody");
    return frame.done(bodyText(m_email ? m_email->findPlainBodyPart() : nullptr, out));
}

// False means that there is no such part; a part with an empty body gives true and an empty text.
// The output is cleared in both cases.
bool ClsEmail::bodyText(Email2* part, XString& out)
{
    out.clear();
    if (!part)
        return false;
    DataBuffer text;
    part->getTextBodyData(text);
    out.setFromUtf8N((const char*)text.getData(), (int)text.getSize());
    return true;
}

// Gives 0 both for a message without attached messages and for a missing message; only the log
// tells them apart.
int ClsEmail::NumAttachedMessages()
{
    CallFrame frame(*this, "NumAttachedMessages");
    if (!m_email) {
        frame.abandon();
        return 0;
    }
    int n = m_email->numAttachedMessages(m_log);
    frame.done(true);
    return n;
}

// Returns a new object that the caller has to delete, or null.
ClsEmail* ClsEmail::GetAttachedMessage(int index)
{
    CallFrame frame(*this, "GetAttachedMessage");
    if (!checkHaveEmail()) {
        frame.abandon();
        return nullptr;
    }
    Email2* inner = m_email->getAttachedMessage(index, m_log);
    if (inner) {
        // The wrapper takes over the inner message. If it cannot be allocated, nobody else owns
        // that message, so it is deleted here.
        ClsEmail* result = new (std::nothrow) ClsEmail(inner);
        if (!result)
            delete inner;
        frame.done(result != nullptr);
        return result;
    }
    StringBuffer msg("Index out of range: no attached message at index = ");
    msg.appendInt(index);
    msg.appendChar('.');
    frame.error(msg.getString());
    m_log.LogDataLong("index", index);
    // The count is only for the error report, so the lines written while counting are discarded.
    LogNull quiet;
    m_log.LogDataLong("num_attached_msgs", m_email->numAttachedMessages(quiet));
    frame.done(false);
    return nullptr;
}

bool ClsEmail::GetAttachedMessageFilename(int index, XString& out)
{
    CallFrame frame(*this, "GetAttachedMessageFilename");
    if (!checkHaveEmail())
        return frame.abandon();
    StringBuffer name;
    bool ok = m_email->getAttachedMessageFilename(index, name);
    // Cleared on failure as well, so no name from an earlier call remains.
    out.clear();
    if (ok)
        out.setFromUtf8(name.getString());
    return frame.done(ok);
}

void ClsEmail::RemoveAttachedMessages()
{
    if (m_email)
        m_email->removeAttachedMessages();
}

bool ClsEmail::AddDataAttachment(XString& fileName, const char* contentType, const DataBuffer& bytes)
{
    CallFrame frame(*this, "AddDataAttachment");
    if (!checkHaveEmail())
        return frame.done(false);
    m_log.LogData("filename", fileName.getUtf8());
    // An empty content type is passed as null, so both ways of leaving it out are handled alike.
    Email2* part = Email2::createAttachmentPart(fileName.getUtf8(), contentType && *contentType ? contentType : nullptr,
                                               bytes.getData(), bytes.getSize(), m_log);
    if (!part)
        return frame.done(false);
    // The message takes the part over; nothing here frees it afterwards.
    m_email->addAttachment(part);
    return frame.done(true);
}

// Adds a whole message as an attachment. The MIME bytes are not checked here: the only failure
// after the first test is that no part could be created.
bool ClsEmail::AddAttachedMessage(XString& fileName, const DataBuffer& mime)
{
    CallFrame frame(*this, "AddAttachedMessage");
    if (!checkHaveEmail())
        return frame.done(false);
    m_log.LogData("filename", fileName.getUtf8());
    Email2* part = Email2::createAttachedMessagePart(fileName.getUtf8(), mime.getData(), mime.getSize());
    if (!part)
        return frame.done(false);
    m_email->addAttachment(part);
    return frame.done(true);
}

bool ClsEmail::HasAttachmentWithContent(const DataBuffer& bytes)
{
    return m_email && m_email->hasAttachmentContent(bytes.getData(), bytes.getSize());
}

// Replaces the content of the vector, so without a message the list comes back empty.
void ClsEmail::GetAttachmentNames(std::vector<std::string>& names)
{
    names.clear();
    if (m_email)
        m_email->collectAttachmentNames(names);
}

// Has to come before the load that needs the key: loadMime lends these certificates to the parser,
// and adding a file afterwards does not parse the current message again.
bool ClsEmail::AddPfxSourceFile(XString& path, XString& password)
{
    CallFrame frame(*this, "AddPfxSourceFile");
    m_log.LogData("filename", path.getUtf8());
    return frame.done(m_systemCerts->addPfxFile(path.getUtf8(), password.getUtf8(), m_log));
}

// Without a message this is true, as are get_SignaturesValid and get_Decrypted. True alone
// therefore does not show that anything was signed or encrypted; get_ReceivedSecurity and the two
// counts give false and 0 in that case.
bool ClsEmail::get_SignersTrusted() const { return !m_email || m_email->m_security.m_allSignersTrusted; }

// Empty when there is no message, so an empty text is no proof of a trusted signer.
void ClsEmail::GetTrustProblem(XString& out) const
{
    out.clear();
    if (m_email)
        out.setFromUtf8(m_email->m_security.m_trustProblem.getString());
}

bool ClsEmail::get_ReceivedSecurity() const { return m_email && m_email->m_security.m_wrapped; }
bool ClsEmail::get_SignaturesValid() const { return !m_email || m_email->m_security.m_allSigsValid; }
bool ClsEmail::get_Decrypted() const { return !m_email || m_email->m_security.m_allDecrypted; }
int ClsEmail::get_NumPartsSigned() const { return m_email ? m_email->m_security.m_numSigned : 0; }
int ClsEmail::get_NumPartsEncrypted() const { return m_email ? m_email->m_security.m_numEncrypted : 0; }
