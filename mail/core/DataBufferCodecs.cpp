// DataBuffer operations that go through the content codecs.
#include <cstring>

#include "core/ContentCoding.h"
#include "core/DataBuffer.h"
#include "core/StringBuffer.h"

namespace {
// b is null for a name without a second spelling, as for "url"; the test on b keeps null out of
// the comparison.
bool dataBufferCodecsNameIs(const StringBuffer& name, const char* a, const char* b) {
    return name.equalsIgnoreCase(a) || (b && name.equalsIgnoreCase(b));
}
}  // namespace

// Decodes into a separate buffer and appends the result in one step, so this buffer's contents
// stay as they were until decoding is over. Null text and an unlisted encoding name both append
// nothing and still return true; a false result comes from the final append.
bool DataBuffer::appendEncoded(const char* text, const char* encoding) {
    if (!text) return true;
    StringBuffer name(encoding ? encoding : "");
    name.trim2();
    DataBuffer decoded;
    if (dataBufferCodecsNameIs(name, "base64", "base-64")) {
        StringBuffer t(text);
        t.trim2();
        ContentCoding::decodeBase64ToDb(t.getString(), static_cast<unsigned>(t.getSize()), decoded);
    } else if (dataBufferCodecsNameIs(name, "qp", "quoted-printable")) {
        StringBuffer t(text);
        t.trim2();
        if (!t.isEmpty()) ContentCoding::decodeQuotedPrintableToDb(t.getString(), static_cast<unsigned>(t.getSize()), decoded);
    } else if (dataBufferCodecsNameIs(name, "hex", "hexidecimal")) {
        StringBuffer t(text);
        t.trim2();
        t.decodeHexInto(decoded);
    } else if (dataBufferCodecsNameIs(name, "url", nullptr)) {
        // Unlike the other branches this one does not trim, so blanks at either end reach the
        // decoder.
        StringBuffer t(text);
        urlDecodeToDb(t, decoded);
    } else {
        return true;
    }
    return appendBuffer(decoded);
}

void DataBuffer::encodeToSb(const char* encoding, StringBuffer& out) const {
    StringBuffer name(encoding ? encoding : "");
    name.trim2();
    if (dataBufferCodecsNameIs(name, "base64", "base-64")) {
        encodeBase64NoCrlf(m_data, m_size, out);
    } else if (dataBufferCodecsNameIs(name, "qp", "quoted-printable")) {
        ContentCoding qp;
        qp.encodeQuotedPrintable(m_data, m_size, out);
    } else if (dataBufferCodecsNameIs(name, "hex", "hexidecimal")) {
        toHexSb(out);
    } else if (dataBufferCodecsNameIs(name, "asc", "ansi")) {
        // The length is passed as an int, so a buffer whose size reaches 0x7FFFFFFF adds nothing.
        if (m_size < 0x7FFFFFFFu) out.appendN(reinterpret_cast<const char*>(m_data), static_cast<int>(m_size));
    } else if (dataBufferCodecsNameIs(name, "url", nullptr)) {
        urlEncode(m_data, m_size, out);
    } else {
        // An unlisted name empties out, while the base64 and "asc" branches add to what it already
        // holds.
        out.clear();
    }
}
