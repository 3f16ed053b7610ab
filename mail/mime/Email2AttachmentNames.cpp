// Attachments looked at and added from outside: the names a message already
// carries its attachments under, and attached messages given as MIME text.
#include "mime/Email2.h"

#include "core/ContentCoding.h"
#include "core/LogBase.h"

#include <string.h>

namespace {

void addName(StringBuffer name, std::vector<std::string>& out)
{
    if (name.containsSubstringNoCase("?Q?") || name.containsSubstringNoCase("?B?"))
        ContentCoding::decodeRfc2047ToUtf8(name);
    name.trim2();
    if (!name.isEmpty())
        out.push_back(name.getString());
}

// The Subject of a message given as MIME text, unfolded; empty when it has none.
void subjectOf(const DataBuffer& mime, StringBuffer& out)
{
    out.clear();
    const char* p = reinterpret_cast<const char*>(mime.getData());
    const char* end = p + mime.getSize();
    bool inSubject = false;
    while (p < end) {
        const char* eol = static_cast<const char*>(memchr(p, '\n', static_cast<size_t>(end - p)));
        const char* lineEnd = eol ? eol : end;
        const char* stop = lineEnd > p && lineEnd[-1] == '\r' ? lineEnd - 1 : lineEnd;
        if (stop == p)
            break;  // the blank line ends the header
        if (*p == ' ' || *p == '\t') {
            if (inSubject)
                out.appendN(p, static_cast<int>(stop - p));
        } else {
            inSubject = stop - p >= 8 && strncasecmp(p, "subject:", 8) == 0;
            if (inSubject)
                out.appendN(p + 8, static_cast<int>(stop - p - 8));
        }
        p = eol ? eol + 1 : end;
    }
}

void collect(const Email2* part, std::vector<std::string>& out, int depth)
{
    if (!part || depth > 64)
        return;
    if (part->isMultipart()) {
        for (int i = 0; i < part->getNumParts(); ++i)
            collect(part->getPart(i), out, depth + 1);
        return;
    }
    addName(part->m_filename, out);
    if (!part->m_name.equals(part->m_filename.getString()))
        addName(part->m_name, out);
    if (part->isMessageRfc822()) {
        StringBuffer subject;
        subjectOf(part->m_body, subject);
        addName(subject, out);
    }
}

bool holdsContent(const Email2* part, const void* bytes, unsigned n, int depth)
{
    if (!part || depth > 64)
        return false;
    if (part->isMultipart()) {
        for (int i = 0; i < part->getNumParts(); ++i)
            if (holdsContent(part->getPart(i), bytes, n, depth + 1))
                return true;
        return false;
    }
    return part->m_body.getSize() == n && memcmp(part->m_body.getData(), bytes, n) == 0;
}

} // namespace

bool Email2::hasAttachmentContent(const void* bytes, unsigned n) const
{
    if (n == 0 || (!isMultipart() && !isMessageRfc822() && m_disposition.isEmpty()))
        return false;
    return holdsContent(this, bytes, n, 0);
}

void Email2::collectAttachmentNames(std::vector<std::string>& out) const
{
    // The top part of a single-part message is its body, not an attachment.
    if (!isMultipart() && !isMessageRfc822() && m_disposition.isEmpty())
        return;
    collect(this, out, 0);
}

Email2* Email2::createAttachedMessagePart(const char* fileName, const void* mime, unsigned n)
{
    Email2* e = createDefaultSubPart();
    if (!e)
        return nullptr;
    StringBuffer name(fileName && *fileName ? fileName : "message.eml");
    e->setContentType("message/rfc822", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    // Only identity encodings are allowed for a message part.
    bool sevenBit = true;
    for (unsigned i = 0; i < n && sevenBit; ++i)
        sevenBit = static_cast<const unsigned char*>(mime)[i] < 0x80;
    e->setTransferEncoding(sevenBit ? "7bit" : "8bit");
    e->setDisposition("attachment", name.getString());
    e->m_body.clear();
    e->m_body.append(mime, n);
    return e;
}
