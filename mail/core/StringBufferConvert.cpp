// StringBuffer operations that go through the conversion engine.
#include "charset/EncodingConvert.h"
#include "core/DataBuffer.h"
#include "core/StringBuffer.h"
#include "core/XString.h"

void StringBuffer::convertEncoding(int fromCodePage, int toCodePage) {
    if (m_length == 0 || fromCodePage == 0 || toCodePage == 0) return;
    // Text without bytes above 127 reads the same in 437 and in these three targets, so it can
    // stay as it is.
    if (fromCodePage == 437 && (toCodePage == 1252 || toCodePage == 28591 || toCodePage == 65001) && is7bit(0))
        return;
    DataBuffer out;
    EncodingConvert conv;
    conv.convert(fromCodePage, toCodePage, m_data, static_cast<unsigned>(m_length), out);
    // The input pointer is m_data itself, so the text is cleared only after convert has filled the
    // separate buffer.
    clear();
    appendBytesFromDb(out);
}

void StringBuffer::toCodePageFromAnsi(int toCodePage) { convertEncoding(charsetAnsiCodePage(), toCodePage); }

void StringBuffer::utf8ToAnsi() { convertEncoding(65001, charsetAnsiCodePage()); }

void StringBuffer::replaceChar(char a, char b) {
    if (!containsChar(a) || a == 0) return;
    if (is7bit(0)) {
        replaceCharInPlace(a, b);
        return;
    }
    // Text with high bytes is read as UTF-8 here, whatever its real encoding.
    XString x;
    x.setFromUtf8(m_data);
    x.replaceChar(a, b);
    setString(x.getUtf8());
}
