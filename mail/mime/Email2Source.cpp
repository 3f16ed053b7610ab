// E-mail model: knowing whether a loaded part is still as it was loaded, so
// that the writer can give back its original bytes.
#include "mime/Email2.h"

#include "core/ContentCoding.h"
#include "mime/MimeField.h"

// Records the state that later checks compare with, so it has to run once the body, type,
// encoding, fields and parts are in place. A part that was not loaded gets no valid snapshot and
// never counts as unchanged.
void Email2::snapshotSource()
{
    PartSource& s = m_source;
    s.m_snapshot = s.m_loaded;
    // Hash and size stand in for a second copy of the body.
    s.m_bodyHash = partSourceHash(m_body.getData(), m_body.getSize());
    s.m_bodySize = m_body.getSize();
    s.m_contentType = m_contentType.getString();
    s.m_encoding = m_transferEncoding.getString();
    s.m_codePage = m_charset.m_codePage;
    s.m_fieldCount = m_header.getNumFields();
    s.m_partCount = m_parts.getSize();
}

// True only for a part that had no subparts at load and has none now. The hash comes last, so it
// is computed only when every cheaper comparison has matched.
bool Email2::bodyAsLoaded() const
{
    const PartSource& s = m_source;
    return s.m_snapshot && s.m_hasBody && m_parts.getSize() == 0 && s.m_partCount == 0 &&
           s.m_bodySize == m_body.getSize() && m_contentType.equals(s.m_contentType.c_str()) &&
           m_transferEncoding.equals(s.m_encoding.c_str()) && s.m_codePage == m_charset.m_codePage &&
           s.m_bodyHash == partSourceHash(m_body.getData(), m_body.getSize());
}

bool Email2::unencodedBytesNeedBase64() const
{
    if (m_parts.getSize() != 0 || m_body.getSize() == 0)
        return false;
    return partSourceIsUnencodedContent(m_transferEncoding, m_contentType) &&
           !partSourceIsCrlf((const char*)m_body.getData(), m_body.getSize());
}

// Walks the tree from this part down. Returning at multipart/signed leaves its whole subtree
// alone, because a new encoding would change the bytes that the signature covers.
void Email2::encodeBareLineEndLeaves()
{
    // Nor does an enclosed message (message/rfc822, message/partial, ...) take base64: it may
    // only travel as lines.
    if (m_contentType.equalsIgnoreCase("multipart/signed") || m_contentType.beginsWithIgnoreCase("message/"))
        return;
    // The changed encoding makes bodyAsLoaded fail, so AssembleMime encodes the body afresh
    // instead of writing the kept source.
    if (unencodedBytesNeedBase64())
        setTransferEncoding("base64");
    for (int i = 0; i < getNumParts(); ++i)
        if (Email2* part = getPart(i))
            part->encodeBareLineEndLeaves();
}

bool Email2::unchangedSinceLoad() const
{
    const PartSource& s = m_source;
    if (!s.m_snapshot || m_header.getNumFields() != s.m_fieldCount)
        return false;
    // The count catches added or removed fields, this loop edited ones.
    for (int i = 0; i < m_header.getNumFields(); ++i) {
        MimeField* f = m_header.getField(i);
        if (!f || !f->hasUnchangedRaw())
            return false;
    }
    if (!s.m_multipart)
        return bodyAsLoaded();
    if (!m_boundary.equals(s.m_boundary.c_str()) || m_parts.getSize() != s.m_partCount ||
        !m_contentType.equals(s.m_contentType.c_str()))
        return false;
    // One changed leaf makes each multipart around it count as changed, yet its untouched siblings
    // can still be written from their own source.
    for (int i = 0; i < m_parts.getSize(); ++i)
        if (!getPart(i)->unchangedSinceLoad())
            return false;
    return true;
}

// Decodes the kept source by the current transfer encoding, so the result fits only while that
// encoding is the loaded one; AssembleMime checks bodyAsLoaded first. An empty body succeeds with
// empty output.
bool Email2::sourceBodyBytes(DataBuffer& out) const
{
    out.clear();
    const PartSource& s = m_source;
    if (!s.m_hasBody || m_parts.getSize() != 0)
        return false;
    const char* p = s.m_body.data();
    unsigned n = (unsigned)s.m_body.size();
    if (m_transferEncoding.equalsIgnoreCase("base64"))
        return n == 0 || ContentCoding::decodeBase64ToDb(p, n, out);
    if (m_transferEncoding.equalsIgnoreCase("quoted-printable"))
        return n == 0 || ContentCoding::decodeQuotedPrintableToDb(p, n, out);
    return out.append(p, n);
}
