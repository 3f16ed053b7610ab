/*
 * Public calls are passed here to one wrapped ClsEmail, with the arguments prepared first and
 * results put into caller-supplied objects. Most char* texts go through readArg, which reads them
 * under the current UTF-8 flag, so the flag has to be set before the texts it governs are passed;
 * changing it later does not reread them. Byte ranges are put in a DataBuffer first, or handed on
 * with their length. The wrapped pointer may be null, so the methods test it before use and fall
 * back to a fixed result.
 */
#include "mime/MkEmail.h"

#include "core/DataBuffer.h"
#include "core/XString.h"
#include "mime/ClsEmail.h"
#include "mime/DateTime.h"

#ifdef _WIN32
#include <windows.h>
#endif

#include <new>

MkObject::~MkObject() {}

MkString::MkString() : m_text(new XString) {}

MkString::~MkString() { delete m_text; }

// Successive calls build up one text, since nothing is cleared here; a null adds nothing.
void MkString::appendU(const wchar_t* text)
{
    if (text)
        m_text->appendUtf16(text);
}

const wchar_t* MkString::getUnicode() { return m_text->getUtf16(); }

const char* MkString::getString() { return m_text->getUtf8(); }

// The nothrow form leaves m_email null when memory runs out, which is why the methods check the
// pointer before using it.
MkEmail::MkEmail() : m_utf8(false), m_owns(true), m_email(new (std::nothrow) ClsEmail) {}

MkEmail::MkEmail(ClsEmail* email, bool owns) : m_utf8(false), m_owns(owns), m_email(email) {}

MkEmail::~MkEmail()
{
    // A wrapper made with owns false leaves the object to whoever created it, and that object must
    // outlive the wrapper's calls.
    if (m_owns)
        delete m_email;
}

void MkEmail::readArg(const char* text, XString& out) const
{
    // Null becomes an empty text, so callers of readArg cannot tell the two apart afterwards; a
    // method where null means something else must test for it first.
    out.setFromUtf8OrAnsi(text ? text : "", m_utf8);
}

bool MkEmail::callWithText(bool (ClsEmail::*method)(XString&), const char* arg)
{
    if (!m_email)
        return false;
    // The method takes a non-const reference, so it gets a local text it may change without
    // touching the caller's argument.
    XString text;
    readArg(arg, text);
    return (m_email->*method)(text);
}

void MkEmail::setWithText(void (ClsEmail::*method)(XString&), const char* arg)
{
    if (!m_email)
        return;
    XString text;
    readArg(arg, text);
    (m_email->*method)(text);
}

bool MkEmail::LoadEml(const char* path)
{
    return callWithText(&ClsEmail::LoadEml, path);
}

bool MkEmail::SaveEml(const char* path)
{
    return callWithText(&ClsEmail::SaveEml, path);
}

bool MkEmail::LoadEmlBytes(const void* bytes, unsigned length, const char* name)
{
    if (!m_email)
        return false;
    XString fileName;
    readArg(name, fileName);
    // The name reaches ClsEmail as UTF-8 whatever the flag says. The pointer belongs to fileName,
    // which lives until the call returns.
    return m_email->LoadEmlBytes(bytes, length, fileName.getUtf8());
}

bool MkEmail::GetMimeBytes(std::string& out)
{
    // Clearing before the checks keeps a failed call from leaving an earlier message in out.
    out.clear();
    DataBuffer bytes;
    if (!m_email || !m_email->GetMimeBytes(bytes))
        return false;
    // The explicit size keeps zero bytes inside the message; assigning from the pointer alone
    // would stop at the first one.
    out.assign(reinterpret_cast<const char*>(bytes.getData()), bytes.getSize());
    return true;
}

void MkEmail::EncodeBareLineEndLeaves()
{
    if (m_email)
        m_email->EncodeBareLineEndLeaves();
}

void MkEmail::AddHeaderField(const char* name, const char* value)
{
    if (!m_email)
        return;
    XString n, v;
    readArg(name, n);
    readArg(value, v);
    m_email->AddHeaderField(n, v);
}

bool MkEmail::AddTo(const char* friendlyName, const char* address)
{
    if (!m_email)
        return false;
    XString n, a;
    readArg(friendlyName, n);
    readArg(address, a);
    return m_email->AddTo(n, a);
}

bool MkEmail::AddMultipleCC(const char* addressList)
{
    // Null is caught before callWithText, which would turn it into an empty text. The cast gives
    // the null a type, so overload resolution takes the pointer form and not the reference form.
    if (!addressList)
        return m_email && m_email->AddMultipleCC(static_cast<XString*>(nullptr));
    return callWithText(&ClsEmail::AddMultipleCC, addressList);
}

bool MkEmail::AddMultipleBcc(const char* addressList)
{
    if (!addressList)
        return m_email && m_email->AddMultipleBcc(static_cast<XString*>(nullptr));
    return callWithText(&ClsEmail::AddMultipleBcc, addressList);
}

bool MkEmail::put_Charset(const char* charsetName)
{
    return m_email ? m_email->Charset(charsetName) : false;
}

#ifdef _WIN32
void MkEmail::put_LocalDate(const _SYSTEMTIME* localTime)
{
    if (!localTime)
        return;
    // Both date setters meet in put_LocalDateValue, so the platform structure is converted here
    // and goes no further.
    SystemTimeValue v;
    v.fromSystemTime(*localTime);
    put_LocalDateValue(v);
}
#endif

void MkEmail::put_LocalDateValue(const SystemTimeValue& localTime)
{
    if (m_email)
        m_email->put_LocalDate(localTime);
}

void MkEmail::put_From(const char* address)
{
    setWithText(&ClsEmail::put_From, address);
}

void MkEmail::put_Subject(const char* subject)
{
    setWithText(&ClsEmail::Subject, subject);
}

void MkEmail::put_Body(const char* plainText)
{
    setWithText(&ClsEmail::Body, plainText);
}

bool MkEmail::AddPlainTextBody(const char* plainText)
{
    return callWithText(&ClsEmail::AddPlainTextBody, plainText);
}

bool MkEmail::SetMbHtmlBody(const char* charsetName, const void* bytes, unsigned length)
{
    if (!m_email)
        return false;
    DataBuffer copy;
    // With null bytes or a zero length the buffer stays empty and the call still goes ahead,
    // passing an empty body. The charset name skips readArg and is handed on as given.
    if (bytes && length)
        copy.append(bytes, length);
    return m_email->SetMbHtmlBody(charsetName, copy);
}

bool MkEmail::get_SignersTrusted() { return !m_email || m_email->get_SignersTrusted(); }

void MkEmail::GetTrustProblem(MkString& out)
{
    // Cleared first, so a reason from an earlier call does not linger when there is no object to
    // ask.
    out.text().clear();
    if (m_email)
        m_email->GetTrustProblem(out.text());
}

bool MkEmail::get_ReceivedSecurity() { return m_email && m_email->get_ReceivedSecurity(); }
bool MkEmail::get_SignaturesValid() { return !m_email || m_email->get_SignaturesValid(); }
bool MkEmail::get_Decrypted() { return !m_email || m_email->get_Decrypted(); }
int MkEmail::get_NumPartsSigned() { return m_email ? m_email->get_NumPartsSigned() : 0; }
int MkEmail::get_NumPartsEncrypted() { return m_email ? m_email->get_NumPartsEncrypted() : 0; }

int MkEmail::get_NumAttachedMessages() { return m_email ? m_email->NumAttachedMessages() : 0; }

MkEmail* MkEmail::GetAttachedMessage(int index)
{
    if (!m_email)
        return nullptr;
    ClsEmail* inner = m_email->GetAttachedMessage(index);
    if (!inner)
        return nullptr;
    // The new wrapper takes over inner and deletes it with itself. Its UTF-8 flag starts false and
    // is not taken from this object, so a caller passing UTF-8 texts to it must set the flag there
    // too.
    MkEmail* wrapper = new (std::nothrow) MkEmail(inner, true);
    // When the allocation fails no wrapper exists to own inner, so it is deleted here or it would
    // leak.
    if (!wrapper)
        delete inner;
    return wrapper;
}

bool MkEmail::GetAttachedMessageFilename(int index, MkString& fileName)
{
    // Without an object fileName keeps its old text, so the result must be checked before the name
    // is used.
    return m_email ? m_email->GetAttachedMessageFilename(index, fileName.text()) : false;
}

bool MkEmail::GetHtmlBody(MkString& html)
{
    return m_email ? m_email->GetHtmlBody(html.text()) : false;
}

bool MkEmail::GetPlainTextBody(MkString& text)
{
    return m_email ? m_email->GetPlainTextBody(text.text()) : false;
}

void MkEmail::RemoveAttachedMessages()
{
    if (m_email)
        m_email->RemoveAttachedMessages();
}

bool MkEmail::AddDataAttachment(const char* fileName, const char* contentType, const void* bytes, unsigned length)
{
    if (!m_email)
        return false;
    XString name;
    readArg(fileName, name);
    DataBuffer copy;
    if (bytes && length)
        copy.append(bytes, length);
    return m_email->AddDataAttachment(name, contentType, copy);
}

bool MkEmail::AddAttachedMessage(const char* fileName, const void* mime, unsigned length)
{
    if (!m_email)
        return false;
    XString name;
    readArg(fileName, name);
    DataBuffer copy;
    if (mime && length)
        copy.append(mime, length);
    return m_email->AddAttachedMessage(name, copy);
}

bool MkEmail::HasAttachmentWithContent(const void* bytes, unsigned length)
{
    // Empty content is answered here without a search, so an attachment of zero length is never
    // reported as a match.
    if (!m_email || !bytes || !length)
        return false;
    DataBuffer copy;
    copy.append(bytes, length);
    return m_email->HasAttachmentWithContent(copy);
}

void MkEmail::GetAttachmentNames(std::vector<std::string>& names)
{
    names.clear();
    if (m_email)
        m_email->GetAttachmentNames(names);
}

void MkEmail::getLastErrorText(MkString& out)
{
    out.text().clear();
    if (!m_email)
        return;
    StringBuffer text;
    m_email->callLog().getLogText(text);
    // The log is read as UTF-8 regardless of the flag, which governs only texts coming in from the
    // caller.
    out.text().setFromUtf8(text.getString());
}

void MkEmail::getLastErrorXml(MkString& out)
{
    out.text().clear();
    if (!m_email)
        return;
    StringBuffer text;
    m_email->callLog().getLogXml(text);
    out.text().setFromUtf8(text.getString());
}
