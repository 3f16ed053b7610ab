// The public face of the e-mail object: the only mail-library types the
// converter touches. MkEmail forwards to one ClsEmail and turns the caller's
// 8-bit texts into Unicode according to its UTF-8 flag; MkString carries a
// text between UTF-16 and UTF-8. Nothing here throws: failures are results
// and entries in the object's call log.
#pragma once

#include <string>
#include <vector>

#ifdef _WIN32
struct _SYSTEMTIME;
#endif

class ClsEmail;
class XString;
class SystemTimeValue;

class MkObject
{
public:
    MkObject() {}
    virtual ~MkObject();
};

class MkString : public MkObject
{
public:
    MkString();
    ~MkString() override;
    MkString(const MkString&) = delete;
    MkString& operator=(const MkString&) = delete;

    // Appends UTF-16 text; null is ignored.
    void appendU(const wchar_t* text);
    // The text as UTF-16 / UTF-8; valid until the next change.
    const wchar_t* getUnicode();
    const char* getString();

    XString& text() { return *m_text; }

private:
    XString* m_text;
};

class MkEmail : public MkObject
{
public:
    MkEmail();
    // Wraps an existing object; deletes it on destruction when owns is set.
    MkEmail(ClsEmail* email, bool owns);
    ~MkEmail() override;
    MkEmail(const MkEmail&) = delete;
    MkEmail& operator=(const MkEmail&) = delete;

    // true: every char* text argument is UTF-8; false (the start): ANSI code page.
    void put_Utf8(bool on) { m_utf8 = on; }
    bool get_Utf8() const { return m_utf8; }

    bool LoadEml(const char* path);
    bool SaveEml(const char* path);
    // LoadEml from bytes in memory; 'name' is the file they came from (may be null).
    bool LoadEmlBytes(const void* bytes, unsigned length, const char* name);
    // The message as SaveEml would write it; empty on failure.
    bool GetMimeBytes(std::string& out);
    // Parts that are no text, sent unencoded, whose bytes hold bare LFs or CRs
    // go in base64, so that a store ending every line with CRLF keeps them.
    void EncodeBareLineEndLeaves();

    void AddHeaderField(const char* name, const char* value);
    bool AddTo(const char* friendlyName, const char* address);
    bool AddMultipleCC(const char* addressList);
    bool AddMultipleBcc(const char* addressList);
    // Charset name, passed through unconverted.
    bool put_Charset(const char* charsetName);
#ifdef _WIN32
    void put_LocalDate(const _SYSTEMTIME* localTime);
#endif
    // Portable form: the date's fields taken as local time.
    void put_LocalDateValue(const SystemTimeValue& localTime);
    void put_From(const char* address);
    void put_Subject(const char* subject);
    void put_Body(const char* plainText);
    // The text as the plain-text body of a message that has none, beside the content it
    // carries (an HTML body, an image, a document, an enclosed message): nothing is replaced.
    bool AddPlainTextBody(const char* plainText);
    // The bytes are in the named charset; they become the HTML body.
    bool SetMbHtmlBody(const char* charsetName, const void* bytes, unsigned length);
    // The HTML body's text (UTF-8 through html.getString()); false when there is none.
    bool GetHtmlBody(MkString& html);
    // The plain-text body's text, likewise.
    bool GetPlainTextBody(MkString& text);

    // What S/MIME unwrapping found when the message was loaded.
    bool get_ReceivedSecurity();
    bool get_SignaturesValid();
    bool get_Decrypted();
    int get_NumPartsSigned();
    int get_NumPartsEncrypted();
    // Whether every signer whose signature held chains to a trusted root
    // certificate; the reason when not (UTF-8 through getString()).
    bool get_SignersTrusted();
    void GetTrustProblem(MkString& out);

    int get_NumAttachedMessages();
    // A new wrapper (owned by the caller) over attached message index; null when none.
    MkEmail* GetAttachedMessage(int index);
    bool GetAttachedMessageFilename(int index, MkString& fileName);
    void RemoveAttachedMessages();
    // A file attachment from bytes (contentType null: from the file name's
    // extension), and an attached message from its MIME text; the name is a
    // text argument like the others.
    bool AddDataAttachment(const char* fileName, const char* contentType, const void* bytes, unsigned length);
    bool AddAttachedMessage(const char* fileName, const void* mime, unsigned length);
    // The names (UTF-8) of the attachments the message carries: file names,
    // name parameters and attached messages' subjects.
    void GetAttachmentNames(std::vector<std::string>& names);
    // Whether an attachment of the message holds exactly these bytes (never for none).
    bool HasAttachmentWithContent(const void* bytes, unsigned length);

    // The call log of the most recent call, as indented text or XML (diagnostics).
    void getLastErrorText(MkString& out);
    void getLastErrorXml(MkString& out);

    ClsEmail* impl() { return m_email; }

private:
    void readArg(const char* text, XString& out) const;
    // Call a method of the e-mail object with one argument read as text (false/nothing without one).
    bool callWithText(bool (ClsEmail::*method)(XString&), const char* arg);
    void setWithText(void (ClsEmail::*method)(XString&), const char* arg);

    bool m_utf8;
    bool m_owns;
    ClsEmail* m_email;
};
