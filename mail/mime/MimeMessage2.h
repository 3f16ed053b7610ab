// One MIME part: its header, its decoded body (text as UTF-8) and, for a
// multipart, its sub-parts. Loading repairs damaged line ends and boundaries;
// the content fields are cached from the header and kept in step with it.
#pragma once

#include "charset/MkCharset.h"
#include "core/DataBuffer.h"
#include "core/ExtPtrArray.h"
#include "core/MailObject.h"
#include "core/StringBuffer.h"
#include "mime/MimeHeader.h"
#include "mime/PartSource.h"

#include <string>
#include <utility>
#include <vector>

class LogBase;
class SystemCerts;
class UnwrapInfo;

class MimeMessage2 : public MailObject
{
public:
    // Multiparts nested deeper than this keep their body unsplit.
    static constexpr int kMaxNestingDepth = 40;

    MimeMessage2();
    ~MimeMessage2() override;
    MimeMessage2(const MimeMessage2&) = delete;
    MimeMessage2& operator=(const MimeMessage2&) = delete;

    void clear();

    // Loading. text must be readable for length bytes; nothing beyond is read.
    bool LoadMimeComplete2(const char* text, unsigned length, bool allowBareLf, LogBase& log, bool bodyIsUtf8,
                           bool verbose);
    bool loadMime(const StringBuffer& text, LogBase& log, bool bodyIsUtf8, bool verbose);
    bool loadMimeDb(const DataBuffer& bytes, LogBase& log, bool verbose);
    // A loaded message's source spans (m_source) refer to the text it was
    // loaded from rather than copying it, so that text must outlive them.
    // keepSource copies the text once and makes the tree refer to the copy;
    // adoptSource makes it refer to owner, which must hold the loaded bytes
    // at the same address (e.g. a DataBuffer that took the buffer over).
    void keepSource();
    void adoptSource(const std::shared_ptr<const void>& owner);

    // Cached content fields.
    void appendContentType(StringBuffer& out) const { out.appendSb(m_contentType); }
    const char* getContentType() const { return m_contentType.getString(); }
    void appendDisposition(StringBuffer& out) const { out.appendSb(m_disposition); }
    void appendEncoding(StringBuffer& out) const { out.appendSb(m_encoding); }
    const char* getEncoding() const { return m_encoding.getString(); }
    void appendContentId(StringBuffer& out) const { out.appendSb(m_contentId); }
    void appendName(StringBuffer& out) const { out.appendSb(m_name); }
    void appendFilename(StringBuffer& out) const { out.appendSb(m_filename); }
    void appendProtocol(StringBuffer& out) const { out.appendSb(m_protocol); }
    void appendMicalg(StringBuffer& out) const { out.appendSb(m_micalg); }
    void appendSmimeType(StringBuffer& out) const { out.appendSb(m_smimeType); }
    void appendBoundary(StringBuffer& out) const { out.appendSb(m_boundary); }
    void appendCharsetName(StringBuffer& out) const;
    const _mkCharset& getCharset() const { return m_charset; }

    MimeHeader& getHeader() { return m_header; }
    const MimeHeader& getHeader() const { return m_header; }
    int getHeaderCodePage() const { return m_header.getCodePage(); }
    DataBuffer* getBody() { return &m_body; }
    bool copyBody(DataBuffer& out) const;
    void takeBody(DataBuffer& out);
    DataBuffer* getRawMime() { return &m_rawMime; }
    void setRawMime(const void* bytes, unsigned n);
    bool getFormatFlowed() const { return m_formatFlowed; }

    // Sub-parts (owned).
    int getNumParts() const { return m_parts.getSize(); }
    MimeMessage2* getPart(int i) const { return m_parts.elementAtAs<MimeMessage2>(i); }
    void addPart(MimeMessage2* part);
    void insertPartAtTop(MimeMessage2* part);
    MimeMessage2* removePart(int i);
    void replacePartPointer(int i, MimeMessage2* part);

    bool getDecodedFieldValue(const char* name, StringBuffer& out) const;
    void getAddressList(const char* fieldName, ExtPtrArray& list) const;

    // Questions.
    bool isAttachment() const;
    bool isMultipart() const;
    bool isMultipartMixed() const;
    bool isMultipartSigned() const;
    bool isPkcs7SignedData() const;
    bool isPkcs7EnvelopedData() const;
    MimeMessage2* takeAppleDoubleDataPart();

    // S/MIME: verifies and decrypts signed and enveloped parts in place
    // (up to 30 layers on one part); the outcome goes into info.
    void unwrapSecurityBegin(UnwrapInfo& info, SystemCerts& certs, LogBase& log, bool verbose);
    void decodeUuencodedBody();

    // Header fields and the cache.
    void setHeaderField(const char* name, const char* value);
    void mergeHeaderFields(const char* name);
    void assembleHeader(StringBuffer& out, LogBase& log, bool verbose) const;
    void cacheContentType();
    void cacheDisposition();
    void cacheContentId();
    void cacheEncoding();
    void cacheHeaderParams();
    static void decodeExtendedValue(const char* value, const char* charsetName, StringBuffer& out,
                                    StringBuffer& charsetOut);

    // Content-Type and friends.
    void setContentType(const char* type, const char* name, const char* protocol, const char* micalg,
                        const char* charset, const char* boundary, const char* smimeType, const char* typeParam);
    void setContentTypeKeepCharset(const char* type, const char* name, const char* protocol, const char* micalg,
                                   const char* charset, const char* boundary, const char* smimeType,
                                   const char* typeParam);
    void setCharset(const char* charsetName);
    void setCharsetObj(const _mkCharset& charset);
    void setBoundary(const char* text);
    void setContentTypeOnly(const char* type);
    void setName(const char* text);
    void makeMultipartAlternative();
    void setDisposition(const char* type, const char* filename);
    void setDispositionFilename(const char* filename);
    void setDispositionType(const char* type);
    void setTransferEncoding(const char* name);
    void setFormatFlowed(bool on) { m_formatFlowed = on; }

    // Bodies.
    void setEncodedBody(const char* encodingName, const void* bytes, unsigned n, int codePage, bool isText);
    void setBody(const void* bytes, unsigned n, int codePage, bool convert);
    void setBodyRaw(const void* bytes, unsigned n);
    void setBase64Body(const char* text, unsigned n, int codePage);
    void setQpBody(const char* text, unsigned n, int codePage);
    void clearBody() { m_body.clear(); }

    // Media types for file names and extensions (empty when unknown).
    static void contentTypeFromFilename(const char* filename, StringBuffer& out);
    static void contentTypeFromExtension(const char* ext, StringBuffer& out);
    // The first table alone (first character exactly, the rest in any case); empty when it has no row.
    static void primaryContentTypeFromExtension(const char* ext, StringBuffer& out);
    // The extension of the first row of the first table with this media type (any case); empty when none.
    static void extensionFromContentType(const char* type, StringBuffer& out);

    DataBuffer m_rawMime;
    DataBuffer m_body;
    MimeHeader m_header;
    ExtPtrArray m_parts;
    StringBuffer m_contentType;
    StringBuffer m_disposition;
    StringBuffer m_encoding;
    StringBuffer m_name;
    StringBuffer m_filename;
    StringBuffer m_protocol;
    StringBuffer m_micalg;
    _mkCharset m_charset;
    StringBuffer m_boundary;
    StringBuffer m_contentId;
    StringBuffer m_smimeType;
    StringBuffer m_typeParam;
    bool m_formatFlowed;
    // The part's bytes as loaded, for writing back what nobody changes.
    PartSource m_source;

private:
    bool load(const char* text, size_t length, bool allowBareLf, LogBase& log, bool bodyIsUtf8, bool verbose,
              int depth, const PartSourceText* src = nullptr);
    void parseMimeBody(const char* body, size_t length, bool allowBareLf, LogBase& log, bool bodyIsUtf8,
                       bool verbose, int depth, const PartSourceText& src);
    bool splitMultipart(const char* body, size_t length, bool allowBareLf, LogBase& log, bool bodyIsUtf8,
                        bool verbose, int depth, const PartSourceText& src);
    void rebaseSource(const char* base, size_t n, const char* copy, const std::shared_ptr<const void>& keep);
    void storeLeafBody(const char* body, size_t length, LogBase& log, bool bodyIsUtf8, bool verbose);
    void setContentTypeImpl(const char* type, const char* name, const char* protocol, const char* micalg,
                            const char* charset, const char* boundary, const char* smimeType,
                            const char* typeParam, bool asciiDefault);
    void readFieldParams(const char* fieldName, bool leadEndsAtBlank, std::string& leading,
                         std::vector<std::pair<std::string, std::string>>& params) const;

    // The windows-1252 mark: one flag for the process, cleared by the loader before it
    // stores a leaf body and set when a quoted-printable body labelled iso-8859-1 is read
    // as windows-1252.
    static bool s_windows1252Mark;
    // The caller's text a top-level load referred to, until kept or adopted.
    const char* m_rootText = nullptr;
    size_t m_rootSize = 0;

    void unwrapSecurity(UnwrapInfo& info, SystemCerts& certs, LogBase& log, bool verbose, int depth);
    void unwrapMultipartSigned(UnwrapInfo& info, SystemCerts& certs, LogBase& log, bool verbose, int depth);
    void unwrapSignedData(UnwrapInfo& info, SystemCerts& certs, LogBase& log, bool verbose, int depth);
    bool unenvelopeMime(UnwrapInfo& info, SystemCerts& certs, bool& wasSigned, LogBase& log, bool verbose, int depth);
    void replaceWithUnenveloped(const DataBuffer& content, UnwrapInfo* info, SystemCerts& certs, LogBase& log,
                                bool verbose, int depth);
    // Takes over c's sub-parts, body and content fields, keeping this part's
    // other fields and its place; c is deleted.
    void replaceWithContentPart(MimeMessage2* c);
};
