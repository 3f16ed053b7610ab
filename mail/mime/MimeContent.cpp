// Writing a part's content fields from its cache, and storing bodies:
// transfer encoding removed, text brought into UTF-8.
#include "mime/MimeMessage2.h"

#include "charset/EncodingConvert.h"
#include "core/ContentCoding.h"
#include "core/LogBase.h"
#include "core/Uu.h"
#include "mime/MimeText.h"

#include <string.h>

using namespace mimetext;

namespace {

// Null and empty count as the same thing here, so the setters can treat a left-out argument and an
// empty one alike.
bool given(const char* s)
{
    return s && *s;
}

std::string mimeContentTrimmed(const char* s)
{
    return s ? trimWs(s) : std::string();
}

}  // namespace

// Static, so one flag serves all message objects. setQpBody raises it when bytes labelled as code
// page 28591 are read as 1252 instead.
bool MimeMessage2::s_windows1252Mark = false;

// ---------------------------------------------------------------- header fields

void MimeMessage2::setHeaderField(const char* name, const char* value)
{
    if (!name)
        return;
    std::string n = trimWs(name);
    std::string v = mimeContentTrimmed(value);
    // A value that is null, empty or just blanks removes the field instead of storing an empty
    // one.
    if (!v.empty())
        m_header.setField(n.c_str(), v.c_str());
    else
        m_header.removeField(n.c_str(), true);
    // These four fields have parsed copies in members, which must be read again after the header
    // changes in either way. Without this step the getters of the cache would go on serving the
    // old value.
    if (equalsNoCase(n, "content-type"))
        cacheContentType();
    else if (equalsNoCase(n, "content-disposition"))
        cacheDisposition();
    else if (equalsNoCase(n, "content-id"))
        cacheContentId();
    else if (equalsNoCase(n, "content-transfer-encoding"))
        cacheEncoding();
}

void MimeMessage2::mergeHeaderFields(const char* name)
{
    m_header.mergeFields(name);
}

void MimeMessage2::assembleHeader(StringBuffer& out, LogBase& log, bool verbose) const
{
    m_header.AssembleMimeHeader(out, nullptr, m_charset, false, log, verbose);
}

// ---------------------------------------------------------------- Content-Type

void MimeMessage2::setContentTypeImpl(const char* type, const char* name, const char* protocol, const char* micalg,
                                      const char* charset, const char* boundary, const char* smimeType,
                                      const char* typeParam, bool asciiDefault)
{
    // Copies first: the arguments may point into the cached fields.
    std::string t = type ? type : "", nm = name ? name : "", pr = protocol ? protocol : "";
    std::string mi = micalg ? micalg : "", cs = charset ? charset : "", bo = boundary ? boundary : "";
    std::string sm = smimeType ? smimeType : "", tp = typeParam ? typeParam : "";

    // Cache and header text are filled from the same copies, so they agree without a call to
    // cacheContentType at the end.
    assign(m_contentType, t);
    assign(m_name, nm);
    assign(m_protocol, pr);
    assign(m_micalg, mi);
    m_charset.setByName(cs.empty() ? nullptr : cs.c_str());
    if (cs.empty())
        m_charset.clear();
    assign(m_boundary, bo);
    assign(m_smimeType, sm);
    assign(m_typeParam, tp);

    // The us-ascii default goes into a local copy. The field can then say us-ascii while m_charset
    // still shows that no charset was given.
    _mkCharset fieldCharset;
    fieldCharset.copyFrom(m_charset);
    // The default applies to text types whose charset has no code page; text/rfc822-headers is
    // left without one.
    if (asciiDefault && beginsWithNoCase(t, "text") && fieldCharset.m_codePage == 0 &&
        !containsNoCase(t, "rfc822-headers"))
        fieldCharset.setByName("us-ascii");

    // The pieces are joined with a ';' after each, and the one left at the end is cut off below.
    // For text/plain with no charset and the default on, the text grows to text/plain;
    // charset="us-ascii"; and loses its last ';'.
    std::string v = t;
    if (fieldCharset.m_codePage != 0) {
        v += "; charset=\"";
        v += fieldCharset.getName();
        v += "\";";
    } else {
        v += ";";
    }
    if (!tp.empty() && v.find("multipart") == std::string::npos)
        v += " type=\"" + tp + "\";";
    if (!bo.empty())
        v += "\r\n\tboundary=\"" + bo + "\";";
    if (!nm.empty())
        v += "\r\n\tname=\"" + nm + "\";";
    if (!pr.empty())
        v += "\r\n\tprotocol=\"" + pr + "\";";
    if (!mi.empty())
        v += "\r\n\tmicalg=" + mi + ";";
    if (!sm.empty())
        v += "\r\n\tsmime-type=" + sm + ";";
    // This parameter comes from the message's own flag, not from an argument, and needs the exact
    // type text/plain.
    if (m_formatFlowed && equalsNoCase(t, "text/plain"))
        v += "\r\n\tformat=flowed;";
    v = trimWs(v);
    if (!v.empty() && v.back() == ';')
        v.pop_back();
    v = trimWs(v);
    m_header.setField("Content-Type", v.c_str());
}

// Runs the shared builder with the us-ascii default switched on.
void MimeMessage2::setContentType(const char* type, const char* name, const char* protocol, const char* micalg,
                                  const char* charset, const char* boundary, const char* smimeType,
                                  const char* typeParam)
{
    setContentTypeImpl(type, name, protocol, micalg, charset, boundary, smimeType, typeParam, true);
}

// Runs the same builder with the default off, for changes that should not bring a charset into a
// field that had none.
void MimeMessage2::setContentTypeKeepCharset(const char* type, const char* name, const char* protocol,
                                             const char* micalg, const char* charset, const char* boundary,
                                             const char* smimeType, const char* typeParam)
{
    setContentTypeImpl(type, name, protocol, micalg, charset, boundary, smimeType, typeParam, false);
}

// The field is rebuilt from the cached parts with a new charset, so a parameter that the cache has
// no member for does not survive. A null or empty name takes the charset out, after which a text
// type is written as us-ascii.
void MimeMessage2::setCharset(const char* charsetName)
{
    setContentType(m_contentType.getString(), m_name.getString(), m_protocol.getString(), m_micalg.getString(),
                   charsetName, m_boundary.getString(), m_smimeType.getString(), m_typeParam.getString());
}

void MimeMessage2::setCharsetObj(const _mkCharset& charset)
{
    std::string name = charset.getName();
    setCharset(name.c_str());
}

// Null or blank text drops the boundary. Since this goes through setContentType, a text type
// without a charset also gains us-ascii here.
void MimeMessage2::setBoundary(const char* text)
{
    std::string b = mimeContentTrimmed(text);
    std::string cs = m_charset.getName();
    setContentType(m_contentType.getString(), m_name.getString(), m_protocol.getString(), m_micalg.getString(),
                   cs.c_str(), b.c_str(), m_smimeType.getString(), m_typeParam.getString());
}

void MimeMessage2::setContentTypeOnly(const char* type)
{
    std::string cs = m_charset.getName();
    setContentType(type, m_name.getString(), m_protocol.getString(), m_micalg.getString(), cs.c_str(),
                   m_boundary.getString(), m_smimeType.getString(), m_typeParam.getString());
}

// Uses the variant without the default, so naming a text part does not add a charset to it.
void MimeMessage2::setName(const char* text)
{
    std::string n = mimeContentTrimmed(text);
    std::string cs = m_charset.getName();
    setContentTypeKeepCharset(m_contentType.getString(), n.c_str(), m_protocol.getString(), m_micalg.getString(),
                              cs.c_str(), m_boundary.getString(), m_smimeType.getString(),
                              m_typeParam.getString());
}

void MimeMessage2::makeMultipartAlternative()
{
    clear();
    StringBuffer b;
    generateBoundary(b);
    b.append("_.ALT");
    setContentType("multipart/alternative", nullptr, nullptr, nullptr, nullptr, b.getString(), nullptr, nullptr);
}

// ---------------------------------------------------------------- Content-Disposition

void MimeMessage2::setDisposition(const char* type, const char* filename)
{
    // With neither a type nor a filename there is nothing to write, so the field goes. The cache
    // is read again afterwards so that the old type and filename go with it.
    if (!given(type) && !given(filename)) {
        m_header.removeField("Content-Disposition", true);
        cacheDisposition();
        return;
    }
    // Copied before the assignments below, since a caller may hand in pointers into m_disposition
    // or m_filename.
    std::string t = type ? type : "", f = filename ? filename : "";
    assign(m_disposition, t);
    assign(m_filename, f);
    std::string v = t;
    if (!f.empty())
        v += "; filename=\"" + f + "\"";
    m_header.setField("Content-Disposition", v.c_str());
    cacheDisposition();
}

void MimeMessage2::setDispositionFilename(const char* filename)
{
    // The type has to stand before the parameters, so a filename on a part without a disposition
    // brings in "attachment". If the filename is empty too, both arguments end up empty and
    // setDisposition removes the field.
    std::string d = trimWs(str(m_disposition));
    if (d.empty() && given(filename))
        d = "attachment";
    std::string f = filename ? filename : "";
    setDisposition(d.c_str(), f.c_str());
}

void MimeMessage2::setDispositionType(const char* type)
{
    // Taking away the type takes the filename with it, because the field as a whole is removed.
    if (!given(type)) {
        setDisposition(nullptr, nullptr);
        return;
    }
    std::string f = trimWs(str(m_filename));
    std::string t = type;
    setDisposition(t.c_str(), f.c_str());
}

void MimeMessage2::setTransferEncoding(const char* name)
{
    std::string n = name ? name : "";
    assign(m_encoding, n);
    m_header.setField("Content-Transfer-Encoding", n.c_str());
    cacheEncoding();
}

// ---------------------------------------------------------------- bodies

void MimeMessage2::setEncodedBody(const char* encodingName, const void* bytes, unsigned n, int codePage, bool isText)
{
    // Base64 and quoted-printable are decoded and then converted according to codePage alone;
    // isText matters just for the other branches, where it becomes setBody's convert flag. Names
    // not listed here, such as 7bit or 8bit, need no decoding and go to setBody.
    std::string enc = encodingName ? encodingName : "";
    if (enc.empty()) {
        setBody(bytes, n, codePage, isText);
    } else if (equalsNoCase(enc, "base64")) {
        setBase64Body((const char*)bytes, n, codePage);
    } else if (equalsNoCase(enc, "quoted-printable")) {
        setQpBody((const char*)bytes, n, codePage);
    } else if (equalsNoCase(enc, "binary")) {
        // An embedded message labelled binary is stored and then relabelled 8bit, in the cache and
        // in the header.
        if (m_contentType.equalsIgnoreCase("message/rfc822")) {
            setBody(bytes, n, codePage, isText);
            setTransferEncoding("8bit");
        } else if (!isText) {
            // Binary data that is not text must keep its exact bytes, so no charset conversion is
            // tried.
            setBodyRaw(bytes, n);
        } else {
            setBody(bytes, n, codePage, isText);
        }
    } else {
        setBody(bytes, n, codePage, isText);
    }
}

// The old body is cleared before the copy, so bytes must not point into m_body. Null or zero
// length leaves an empty body.
void MimeMessage2::setBodyRaw(const void* bytes, unsigned n)
{
    m_body.clear();
    if (bytes && n)
        m_body.append(bytes, n);
}

// Replaces the body by its conversion to UTF-8; a conversion that yields
// nothing (unknown code page, nothing mappable) keeps the original bytes.
static void convertBodyToUtf8(DataBuffer& body, int cp)
{
    // Code page 0 means no charset is known and 65001 is UTF-8 already, so neither calls for a
    // conversion.
    if (body.getSize() == 0 || cp == 0 || cp == 65001)
        return;
    // Converting into a second buffer keeps the body intact until there is a result to replace it
    // with.
    DataBuffer out;
    convertBytes(cp, 65001, body.getData(), body.getSize(), out);
    if (out.getSize() == 0)
        return;
    body.clear();
    body.takeOwnership(out);
}

void MimeMessage2::setBody(const void* bytes, unsigned n, int cp, bool convert)
{
    setBodyRaw(bytes, n);
    if (!convert || m_body.getSize() == 0)
        return;
    const char* p = (const char*)m_body.getData();
    unsigned size = m_body.getSize();
    // Without a charset, 7-bit text and text showing a UTF-8 pair for a Latin letter stay as they
    // are. Anything else is read as 28591, where each byte value maps to one character.
    if (cp == 0) {
        if (is7bit(p, size) || hasUtf8LatinPair(p, size))
            return;
        cp = 28591;
    }
    // Text labelled with a single-byte code page may already be UTF-8, and converting it again
    // would encode it twice: the bytes C3 A9, read as 28591, would turn into C3 83 C2 A9. A code
    // page of 28591 chosen just above passes through this check as well.
    if ((cp >= 1250 && cp <= 1258) || cp == 20127 || (cp >= 28591 && cp <= 28605)) {
        if (!is7bit(p, size) && m_body.looksLikeUtf8Latin1(cp))
            return;
    }
    convertBodyToUtf8(m_body, cp);
}

void MimeMessage2::setBase64Body(const char* text, unsigned n, int cp)
{
    m_body.clear();
    if (text && n)
        ContentCoding::decodeBase64ToDb(text, n, m_body);
    if (cp == 0 || cp == 65001)
        return;
    // Latin text in UTF-16 has a zero in every second byte. A 7-bit body with no zero byte is
    // therefore taken for plain single-byte text under a wrong label and kept.
    if (cp == 1200 && m_body.is7bit() && !m_body.containsByte(0))
        return;
    convertBodyToUtf8(m_body, cp);
}

void MimeMessage2::setQpBody(const char* text, unsigned n, int cp)
{
    m_body.clear();
    if (text && n)
        ContentCoding::decodeQuotedPrintableToDb(text, n, m_body);
    unsigned size = m_body.getSize();
    const unsigned char* p = m_body.getData();
    // A UTF-8 byte order mark outweighs the declared code page. The body is kept with the mark in
    // place.
    if (size >= 3 && p[0] == 0xEF && p[1] == 0xBB && p[2] == 0xBF)
        return;
    if (cp == 0 || cp == 65001)
        return;
    // In these code pages a C2 or C3 followed by a high byte is ordinary text; in 28595, for
    // instance, both are Cyrillic letters. The guesses below would misread them, so the label is
    // followed.
    switch (cp) {
    case 932: case 936: case 949: case 950: case 1200: case 1201:
    case 28595: case 51932: case 51949: case 52936:
        break;
    default:
        if (size >= 2) {
            bool sawC1 = false;
            for (unsigned i = 0; i + 1 < size; ++i) {
                // C2 or C3 before a high byte looks like a Latin letter in UTF-8. That alone is
                // weak evidence, so the body is treated as UTF-8 just when it also mentions utf-8,
                // as an HTML meta tag would. The scan ends at the first such pair either way.
                if ((p[i] == 0xC2 || p[i] == 0xC3) && p[i + 1] >= 0x80) {
                    std::string text(reinterpret_cast<const char*>(p), size);
                    if (containsNoCase(text, "utf-8"))
                        cp = 65001;
                    break;
                }
                // These values are control codes in 28591 but mostly printable in 1252, where 0x93
                // is an opening curly quote. Finding one moves a 28591 body to 1252.
                if (p[i] >= 0x82 && p[i] <= 0x9F)
                    sawC1 = true;
            }
            if (sawC1 && cp == 28591) {
                s_windows1252Mark = true;
                cp = 1252;
            }
        }
        break;
    }
    if (cp != 65001)
        convertBodyToUtf8(m_body, cp);
}

void MimeMessage2::decodeUuencodedBody()
{
    if (!m_encoding.equalsIgnoreCase("X-UUencode"))
        return;
    m_source.m_hasBody = false;
    StringBuffer text;
    text.appendN((const char*)m_body.getData(), (int)m_body.getSize());
    DataBuffer decoded;
    Uu uu;
    // A body that holds no uuencoded file keeps its bytes.
    if (!uu.uudecodeSb(text, decoded))
        return;
    // The body now holds the decoded file, so the uuencode label no longer fits it. Cache and
    // header both change to base64, which can carry arbitrary bytes when the part is written.
    m_body.clear();
    m_body.takeOwnership(decoded);
    assign(m_encoding, "base64");
    m_header.setField("Content-Transfer-Encoding", "base64");
}
