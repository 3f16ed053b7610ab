// The in-memory e-mail: one part (header, decoded body, sub-parts) with the
// values the library works with kept in members beside the header fields
// that mirror them. Text bodies are held as UTF-8; the declared charset is
// applied only when the message is written.
#pragma once

#include "charset/MkCharset.h"
#include "core/DataBuffer.h"
#include "core/ExtPtrArray.h"
#include "core/MailObject.h"
#include "core/StringBuffer.h"
#include "mime/DateTime.h"
#include "mime/EmailSecurity.h"
#include "mime/MimeHeader.h"
#include "mime/PartSource.h"

#include <string>
#include <vector>

class LogBase;
class MimeMessage2;
class Output;
class ProgressMonitor;
class Rfc822Address;

class Email2 : public MailObject, public ExpressionTermSource
{
public:
    struct EmptyPart {};

    // A default e-mail: MIME-Version, Date, Message-ID, Content-Type,
    // Content-Transfer-Encoding and X-Priority, in this order; empty body.
    Email2();
    // A part with no fields at all (the loader fills it).
    explicit Email2(EmptyPart);
    ~Email2() override;
    Email2(const Email2&) = delete;
    Email2& operator=(const Email2&) = delete;

    static Email2* createDefault();
    // A default e-mail without the fields a sub-part must not carry.
    static Email2* createDefaultSubPart();

    void getTermValue(const char* name, StringBuffer& out) override;

    // ---- header fields (names compare without regard to case)
    void setHeaderField(const char* name, const char* value, bool putFirst);
    bool getHeaderField(const char* name, StringBuffer& out) const;
    void removeHeaderField(const char* name);
    void setContentType(const char* type, const char* name, const char* protocol, const char* micalg,
                        const _mkCharset* charset, const char* boundary, const char* smimeType,
                        const char* typeParam);
    void rebuildContentType();
    void setCharset(const _mkCharset& charset);
    void setCharsetByName(const char* name);
    void setDisposition(const char* disposition, const char* filename);
    void setTransferEncoding(const char* encoding);
    void setTransferEncodingAll(const char* encoding);
    void setTransferEncodingForCodePage(int codePage);
    void setContentId(const char* id);
    void setDate(const char* rfc822Date);
    void generateMessageId();
    void setFrom(const char* text);
    void setReplyTo(const char* text);
    bool addTo(const char* friendlyName, const char* address);
    int addCc(const char* list, LogBase& log);
    int addBcc(const char* list, LogBase& log);

    // ---- accessors and questions
    const char* contentType() const { return m_contentType.getString(); }
    void getContentType(StringBuffer& out) const { out.setSb(m_contentType); }
    void getTransferEncoding(StringBuffer& out) const { out.setSb(m_transferEncoding); }
    void getCharset(_mkCharset& out) const { out.copyFrom(m_charset); }
    int codePage() const { return (int)m_charset.m_codePage; }
    void getMicalg(StringBuffer& out) const { out.setSb(m_micalg); }
    void getDispositionAndFilename(StringBuffer& disposition, StringBuffer& filename) const;
    // The Content-Type's values; micalg only for a type that names pkcs7 (empty otherwise).
    void getContentTypeParams(StringBuffer& type, StringBuffer& name, StringBuffer& protocol, StringBuffer& micalg,
                              _mkCharset& charset, StringBuffer& boundary, StringBuffer& smimeType,
                              StringBuffer& typeParam) const;
    int getNumParts() const { return m_parts.getSize(); }
    Email2* getPart(int i) const { return m_parts.elementAtAs<Email2>(i); }
    MimeHeader& header() { return m_header; }
    const MimeHeader& header() const { return m_header; }
    DataBuffer& body() { return m_body; }
    Rfc822Address* from() const { return m_from; }
    int numTo() const { return m_to.getSize(); }
    int numCc() const { return m_cc.getSize(); }
    int numBcc() const { return m_bcc.getSize(); }
    Rfc822Address* toAt(int i) const;
    Rfc822Address* ccAt(int i) const;
    Rfc822Address* bccAt(int i) const;

    bool isMultipartMixed() const { return m_contentType.equalsIgnoreCase("multipart/mixed"); }
    bool isMultipartAlternative() const { return m_contentType.equalsIgnoreCase("multipart/alternative"); }
    bool isMultipartRelated() const { return m_contentType.equalsIgnoreCase("multipart/related"); }
    bool isMultipartReport() const { return m_contentType.equalsIgnoreCase("multipart/report"); }
    bool isMultipart() const { return m_contentType.beginsWithIgnoreCase("multipart"); }
    bool isMessageRfc822() const { return m_contentType.equalsIgnoreCase("message/rfc822"); }
    bool contentTypeIs(const char* type) const { return m_contentType.equalsIgnoreCase(type); }
    bool isAttachment() const;
    // A multipart that holds its body and attachments as multipart/mixed does (report, and
    // subtypes without a rule of their own).
    bool isMixedLikeMultipart() const;
    // A leaf of a text/ type, or without any Content-Type (text/plain by default).
    bool isTextLeaf() const;
    bool isAttachmentForWriting() const;

    // ---- loading from MIME
    // Never null unless memory runs out; text that is not MIME loads as one part.
    // With security, signed and encrypted S/MIME parts are verified and
    // decrypted first (the outcome in m_security).
    static Email2* createFromMimeBytes(DataBuffer& bytes, bool consume, LogBase& log,
                                       const LoadSecurity* security = nullptr);
    static Email2* createFromMimeText(StringBuffer& text, bool consume, LogBase& log,
                                      const LoadSecurity* security = nullptr);
    static Email2* createFromMimeObject(MimeMessage2& part, bool moveBodies, LogBase& log);
    void fixMhtLocations(LogBase& log);
    void getAttachmentFilename(StringBuffer& out) const;

    // ---- bodies, alternatives, attachments
    Email2* findHtmlBodyPart();
    Email2* findPlainBodyPart();
    Email2* findHtmlPartForCharset();
    Email2* findPlainPartForCharset();
    void getTextBodyData(DataBuffer& out);
    DataBuffer* getBodyDataRef();
    void setBody(const void* utf8, unsigned n, bool html, LogBase& log);
    void setHtmlBody(const void* utf8, unsigned n, LogBase& log);
    static Email2* createPlainPart(const void* utf8, unsigned n, int codePage, LogBase& log);
    static Email2* createHtmlPart(const void* utf8, unsigned n, const _mkCharset& charset, LogBase& log);
    static Email2* createAttachmentPart(const char* fileName, const char* contentType, const void* bytes,
                                        unsigned n, LogBase& log);
    void addAlternativeBody(Email2* part, LogBase& log);
    void addAttachment(Email2* part);
    // Puts text in as the plain-text body of a message that has none (or only an empty plain
    // part, which takes it), replacing nothing: an HTML body gets it as its plain alternative,
    // other content (an image, a document, an enclosed message, parts without text) is kept
    // whole beside it in multipart/mixed. False when the message has text of its own.
    bool addPlainTextBeside(const void* utf8, unsigned n, LogBase& log);
    // An attached message (message/rfc822) made from its MIME text.
    static Email2* createAttachedMessagePart(const char* fileName, const void* mime, unsigned n);
    // The names the message's attachments go by (UTF-8): file names, name
    // parameters and the subjects of attached messages, in part order.
    void collectAttachmentNames(std::vector<std::string>& out) const;
    // Whether a part below the top holds exactly these (decoded, non-empty) bytes.
    bool hasAttachmentContent(const void* bytes, unsigned n) const;
    bool setHtmlCharset(const _mkCharset& charset);
    bool setPlainCharset(const _mkCharset& charset);
    // The part's effective charset for new text: its own, else its HTML body's, else its plain body's.
    void getEffectiveCharset(_mkCharset& out);

    // ---- attached messages (message/rfc822 parts)
    int numAttachedMessages(LogBase& log);
    // With security, the message is unwrapped as a load would unwrap it.
    Email2* getAttachedMessage(int index, LogBase& log);
    bool getAttachedMessageFilename(int index, StringBuffer& out);
    void removeAttachedMessages();

    // ---- writing as MIME text
    // With a stream every piece goes to it; without one, to out.
    bool AssembleMime(Email2* top, StringBuffer& out, Output* stream, const char* excludePrefix,
                      ProgressMonitor* monitor, LogBase& log, int depth, bool contentFieldsOnly, bool detail);
    bool getEncodedBody(StringBuffer& out, ProgressMonitor* monitor, LogBase& log, Output* stream);

    // Members (mirrored by header fields).
    DataBuffer m_body;
    MimeHeader m_header;
    ExtPtrArray m_parts;
    ExtPtrArray m_to;
    ExtPtrArray m_cc;
    ExtPtrArray m_bcc;
    Rfc822Address* m_from;
    SystemTimeValue m_date;
    StringBuffer m_contentType;
    StringBuffer m_disposition;
    StringBuffer m_transferEncoding;
    StringBuffer m_contentId;
    StringBuffer m_name;
    StringBuffer m_protocol;
    StringBuffer m_micalg;
    _mkCharset m_charset;
    StringBuffer m_boundary;
    StringBuffer m_smimeType;
    StringBuffer m_filename;
    StringBuffer m_typeParam;
    bool m_formatFlowed;
    // The part as loaded; what is unchanged is written back byte for byte.
    PartSource m_source;

    // Records the loaded state that m_source's bytes stand for.
    void snapshotSource();
    // The leaf body, its type, encoding and charset are as loaded.
    bool bodyAsLoaded() const;
    // The part and everything in it are as loaded.
    bool unchangedSinceLoad() const;
    // A leaf that is no text, sent unencoded, whose bytes hold a bare LF or CR.
    bool unencodedBytesNeedBase64() const;
    // Gives such leaves base64 (outside signed content, whose bytes stay): a
    // store that ends every line with CRLF, as an mbox file does, keeps their
    // bytes then.
    void encodeBareLineEndLeaves();
    EmailSecurity m_security;
    // 8-bit text whose charset was declared nowhere and that is no UTF-8, held as its own bytes:
    // written unlabelled, as it came, rather than under a charset it may not be in.
    bool m_undeclaredBytes = false;
    // The body as its source bytes decode (transfer encoding removed); false without a source body.
    bool sourceBodyBytes(DataBuffer& out) const;

private:
    // Moves this single part's or multipart's content (type with all its parameters, content
    // fields, body or sub-parts, source bytes) to q.
    void moveContentTo(Email2* q);
    // The shared end of loading: recipients merged, shapes normalised, then
    // converted, each part unwrapped (when asked) as it is converted.
    static Email2* fromParsedMime(MimeMessage2& mime, const char* context, LogBase& log,
                                  const LoadSecurity* security);
    static void unwrapForLoad(MimeMessage2& mime, const LoadSecurity& security, EmailSecurity& out, LogBase& log);
    void initMembers();
    void removeSubPartFields();
    void rebuildAddressField(const char* fieldName, ExtPtrArray& list);
    int addAddressList(const char* list, ExtPtrArray& target);
    void collectBodyParts(Email2* top, ExtPtrArray& found);
    void addCollected(ExtPtrArray& found, Email2* part);
    void convertToAlternative();
    void convertToMixed();
    void wrapRelatedInMixed();
    void countAttached(int& count, LogBase* log);
    Email2* findAttached(int index, int& seen, bool& isSelf);
    bool prepareBodyBytes(DataBuffer& out, LogBase& log);
    // HTML bytes in the part's charset: a whole document naming that charset, or (not
    // wholeDocument: bytes held as UTF-8) only a charset they name themselves made the part's own.
    void declareHtmlCharset(DataBuffer& out, bool wholeDocument);
    bool writePiece(Output* stream, StringBuffer& out, const char* text, unsigned n, LogBase& log);
};

// The encoded-word form of a display name as the From field keeps it.
void encodeFriendlyNameQ(const char* utf8Name, StringBuffer& out);
// True when the bytes are well-formed UTF-8 throughout.
bool isValidUtf8(const unsigned char* bytes, unsigned n);
