#include "core/Uu.h"

#include "core/DataBuffer.h"
#include "core/ExtPtrArray.h"

#include <new>
#include <string.h>
#include <vector>

namespace {

// One line of the text: [begin, end) without its LF; CRs are skipped when read.
struct Line {
    const char* m_begin;
    const char* m_end;
};

class LineReader {
public:
    LineReader(const char* text, size_t n) : m_pos(text), m_end(text)
    {
        // The text ends at its first 0 byte.
        const char* zero = static_cast<const char*>(memchr(text, 0, n));
        m_end = zero ? zero : text + n;
    }
    bool next(Line& line)
    {
        if (m_pos >= m_end)
            return false;
        const char* lf = static_cast<const char*>(memchr(m_pos, '\n', (size_t)(m_end - m_pos)));
        line.m_begin = m_pos;
        line.m_end = lf ? lf : m_end;
        m_pos = lf ? lf + 1 : m_end;
        return true;
    }

private:
    const char* m_pos;
    const char* m_end;
};

// The line without its CR characters.
void lineText(const Line& line, StringBuffer& out)
{
    out.clear();
    for (const char* p = line.m_begin; p < line.m_end; ++p)
        if (*p != '\r')
            out.appendChar(*p);
}

bool startsWithBegin(const StringBuffer& line)
{
    return line.getSize() >= 6 && line.beginsWithIgnoreCase("begin ");
}

// Parses "begin <octal mode> [name]"; false without an octal mode.
bool parseBeginLine(const StringBuffer& line, StringBuffer& name)
{
    const char* p = line.getString() + 5;
    while (*p == ' ' || *p == '\t')
        ++p;
    if (*p == '+' || *p == '-')
        ++p;
    if (*p < '0' || *p > '7')
        return false;
    while (*p && *p != ' ' && *p != '\t')
        ++p;
    while (*p == ' ' || *p == '\t')
        ++p;
    name.setString(p);
    return true;
}

inline unsigned uuValue(char c)
{
    return ((unsigned)(unsigned char)c - 32) & 63;
}

// Decoded bytes are collected in a block of 200 and appended to the output
// whenever more than 195 are pending.
class PendingBytes {
public:
    explicit PendingBytes(DataBuffer& out) : m_out(out), m_used(0) {}
    ~PendingBytes() { flush(); }
    void put(unsigned char b)
    {
        m_bytes[m_used++] = b;
        if (m_used > 195)
            flush();
    }
    void flush()
    {
        if (m_used)
            m_out.append(m_bytes, m_used);
        m_used = 0;
    }

private:
    DataBuffer& m_out;
    unsigned char m_bytes[200];
    unsigned m_used;
};

// Decodes one data line; returns false when the line ends the file.
bool decodeDataLine(const StringBuffer& line, PendingBytes& out)
{
    if (line.getSize() == 0)
        return false;
    const char* p = line.getString();
    unsigned remaining = uuValue(p[0]);
    if (remaining == 0)
        return false;
    const char* q = p + 1;
    const char* end = p + line.getSize();
    while (remaining) {
        // Characters missing at the end of a short line count as zero.
        unsigned s[4];
        for (int i = 0; i < 4; ++i)
            s[i] = q + i < end ? uuValue(q[i]) : 0;
        q = q + 4 < end ? q + 4 : end;
        unsigned char b[3] = {(unsigned char)(s[0] << 2 | s[1] >> 4), (unsigned char)((s[1] & 15) << 4 | s[2] >> 2),
                              (unsigned char)((s[2] & 3) << 6 | s[3])};
        for (int i = 0; i < 3 && remaining; ++i, --remaining)
            out.put(b[i]);
    }
    return true;
}

// Decodes the data lines that follow a begin line, up to a line of length
// zero, an "end" line (which is not data) or the end of the text; with
// stopAtBegin also up to the next begin line.
void decodeBody(LineReader& reader, DataBuffer& out, bool stopAtBegin = false)
{
    PendingBytes pending(out);
    Line line;
    StringBuffer text;
    while (reader.next(line)) {
        lineText(line, text);
        if (text.equals("end"))
            return;
        if (stopAtBegin && startsWithBegin(text))
            return;
        if (!decodeDataLine(text, pending))
            return;
    }
}

} // namespace

bool Uu::uudecodeSb(const StringBuffer& text, DataBuffer& out)
{
    LineReader reader(text.getString(), (size_t)text.getSize());
    Line line;
    StringBuffer lineSb;
    while (reader.next(line)) {
        lineText(line, lineSb);
        if (!startsWithBegin(lineSb))
            continue;
        // The first begin line decides; it needs a mode and a name.
        StringBuffer name;
        if (!parseBeginLine(lineSb, name) || name.getSize() == 0)
            return false;
        m_fileName.setSb(name);
        decodeBody(reader, out);
        return true;
    }
    return false;
}

int Uu::uudecodeFiles(const DataBuffer& text, ExtPtrArray& files, ExtPtrArray& names)
{
    if (text.getSize() == 0)
        return 0;
    const char* start = reinterpret_cast<const char*>(text.getData());
    const char* zero = static_cast<const char*>(memchr(start, 0, text.getSize()));
    const size_t length = zero ? (size_t)(zero - start) : text.getSize();

    // Where every line that begins with "begin " (in any case) starts.
    std::vector<size_t> beginLines;
    {
        LineReader reader(start, length);
        Line line;
        StringBuffer lineSb;
        while (reader.next(line)) {
            lineText(line, lineSb);
            if (startsWithBegin(lineSb))
                beginLines.push_back((size_t)(line.m_begin - start));
        }
    }

    // Every "begin " in the text (matched exactly) leads to the first begin
    // line at or after it, and each such line is decoded as a file. Several
    // occurrences can lead to the same line; it is decoded only once.
    int count = 0;
    size_t next = 0;
    size_t decoded = (size_t)-1;
    for (size_t pos = 0; pos + 6 <= length; ++pos) {
        if (memcmp(start + pos, "begin ", 6) != 0)
            continue;
        while (next < beginLines.size() && beginLines[next] < pos)
            ++next;
        if (next == beginLines.size())
            break;
        if (next == decoded)
            continue;
        decoded = next;
        const size_t offset = beginLines[next];
        LineReader reader(start + offset, length - offset);
        Line line = {nullptr, nullptr};
        if (!reader.next(line))
            break;
        StringBuffer lineSb;
        lineText(line, lineSb);
        StringBuffer* name = new (std::nothrow) StringBuffer();
        DataBuffer* data = new (std::nothrow) DataBuffer();
        if (!name || !data) {
            delete name;
            delete data;
            break;
        }
        if (!parseBeginLine(lineSb, *name)) {
            delete name;
            delete data;
            continue;
        }
        // A file without its ending lines ends at the next begin line, which
        // starts a file of its own: decoding on through every later file
        // would make the output grow with the square of the text.
        decodeBody(reader, *data, true);
        files.appendPtr(data);
        names.appendPtr(name);
        ++count;
    }
    return count;
}
