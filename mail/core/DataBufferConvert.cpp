// DataBuffer operations that go through the conversion engine.
#include "charset/EncodingConvert.h"
#include "core/DataBuffer.h"
#include "core/StringBuffer.h"

// Two tests must both hold: a 0xC2 or 0xC3 byte followed by one of 0x80 or more, such as C3 A9,
// and a failed conversion of the whole buffer from codePage to UTF-8.
bool DataBuffer::looksLikeUtf8Latin1(int codePage) const {
    if (m_size < 2) return false;
    bool candidate = false;
    for (unsigned i = 0; i + 1 < m_size && !candidate; ++i)
        candidate = (m_data[i] == 0xC2 || m_data[i] == 0xC3) && m_data[i + 1] >= 0x80;
    if (!candidate) return false;
    DataBuffer scratch;
    EncodingConvert conv;
    return !conv.convert(codePage, 65001, m_data, m_size, scratch);
}

void DataBuffer::toStringConverted(StringBuffer& out) const {
    out.clear();
    if (!m_size) return;
    DataBuffer utf8;
    EncodingConvert conv;
    // The bytes are read as little-endian UTF-16 (1200) and come out as UTF-8 (65001).
    conv.convert(1200, 65001, m_data, m_size, utf8);
    out.appendBytesFromDb(utf8);
}
