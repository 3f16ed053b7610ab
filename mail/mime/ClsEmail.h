// The e-mail API object: one in-memory e-mail and the operations the
// converter needs on it. Every public call leaves its log in callLog().
#pragma once

#include "core/MailCritSec.h"
#include "mime/ClsBase.h"

#include <string>
#include <vector>

class CryptoSettings2;
class DataBuffer;
class Email2;
class SystemCerts;
class SystemTimeValue;
class XString;

class ClsEmail : public ClsBase, public MailCritSec
{
public:
    ClsEmail();
    // Adopts the e-mail; a null one is replaced by a new default e-mail.
    explicit ClsEmail(Email2* email);
    ~ClsEmail() override;

    bool LoadEml(XString& path);
    bool SaveEml(XString& path);
    // The same as LoadEml, from bytes already in memory; 'name' (may be empty) is the file
    // name the bytes came from, which decides the MHT fix-ups as it does for LoadEml.
    bool LoadEmlBytes(const void* data, unsigned n, const char* name);
    // What SaveEml would write, into 'out'.
    bool GetMimeBytes(DataBuffer& out);
    // Parts that are no text, sent unencoded, whose bytes hold bare LFs or CRs
    // go in base64, so that a store ending every line with CRLF keeps them.
    void EncodeBareLineEndLeaves();
    void AddHeaderField(XString& name, XString& value);
    bool AddTo(XString& friendlyName, XString& address);
    bool AddMultipleCC(XString& list);
    bool AddMultipleBcc(XString& list);
    // The same for a list that may be null (no list at all).
    bool AddMultipleCC(XString* list);
    bool AddMultipleBcc(XString* list);
    bool Charset(const char* charsetName);
    void put_LocalDate(const SystemTimeValue& date);
    void put_From(XString& address);
    void Subject(XString& subject);
    void Body(XString& text);
    // The text as the plain-text body of a message that has no text of its own (or only an
    // empty plain part), beside what it carries: nothing is replaced. False when the message
    // has text, or nothing could be added.
    bool AddPlainTextBody(XString& text);
    bool SetMbHtmlBody(const char* charsetName, const DataBuffer& bytes);
    // The text of the HTML body; false when the message has none.
    bool GetHtmlBody(XString& out);
    // The text of the plain-text body; false when the message has none.
    bool GetPlainTextBody(XString& out);
    int NumAttachedMessages();
    ClsEmail* GetAttachedMessage(int index);
    bool GetAttachedMessageFilename(int index, XString& out);
    void RemoveAttachedMessages();
    // Adds a file attachment (content type from the name when none is given)
    // or an attached message given as its MIME text.
    bool AddDataAttachment(XString& fileName, const char* contentType, const DataBuffer& bytes);
    bool AddAttachedMessage(XString& fileName, const DataBuffer& mime);
    // The names the attachments already in the message go by, UTF-8.
    void GetAttachmentNames(std::vector<std::string>& names);
    bool HasAttachmentWithContent(const DataBuffer& bytes);

    // S/MIME: LoadEml verifies and decrypts signed and encrypted messages (keys
    // from the supplied PFX files, then the system's stores) and keeps their content.
    bool AddPfxSourceFile(XString& path, XString& password);
    bool get_ReceivedSecurity() const;
    bool get_SignaturesValid() const;
    bool get_Decrypted() const;
    int get_NumPartsSigned() const;
    int get_NumPartsEncrypted() const;
    // Whether every valid signature's signer chains to a trusted root; why not.
    bool get_SignersTrusted() const;
    void GetTrustProblem(XString& out) const;

    Email2* email() { return m_email; }
    SystemCerts& systemCerts() { return *m_systemCerts; }

private:
    bool checkHaveEmail();
    // The decoded text of a body part (UTF-8); false for no part.
    static bool bodyText(Email2* part, XString& out);
    bool checkMemory(unsigned size);
    bool loadMime(DataBuffer& bytes, const char* name);
    void checkCharset(XString& text, LogBase& log);
    bool setHtmlBodyUtf8(const char* utf8, unsigned n);
    bool addMultiple(const char* method, XString* list, bool bcc);

    Email2* m_email;
    SystemCerts* m_systemCerts;
    CryptoSettings2* m_cryptoSettings;
};
