// Writes what the engine makes of every byte, every double-byte pair after a
// lead byte, and every UTF-16 unit, for each table code page; then the same
// between the code page and UTF-8. The reference checker (check_tables.py)
// compares the dump with the published mappings.
#include "charset/EncodingConvert.h"
#include "charset/CharsetInternal.h"

#include <cstdio>
#include <vector>

namespace {

const int kTableCodePages[] = {
    28591, 28592, 28593, 28594, 28595, 28596, 28597, 28598, 28599, 28603, 28605,
    874, 1250, 1251, 1252, 1253, 1254, 1255, 1256, 1257, 1258,
    437, 708, 720, 737, 775, 850, 852, 855, 857, 858, 860, 861, 862, 863, 864, 865, 866, 869,
    37, 500, 870, 875, 1026, 1047, 1140, 1141, 1142, 1143, 1144, 1145, 1146, 1147, 1148, 1149,
    20273, 20277, 20278, 20280, 20284, 20285, 20290, 20297, 20420, 20423, 20424, 20838, 20871, 20880,
    20905, 20924, 21025,
    10000, 10004, 10005, 10006, 10007, 10010, 10017, 10021, 10029, 10079, 10081, 10082,
    20105, 20106, 20107, 20108, 20127, 20261, 20269, 20866, 21866, 38598,
    932, 936, 949, 950, 1361, 10001, 51932, 51936, 51949,
};

void putU32(std::vector<unsigned char>& out, unsigned v) {
    for (int i = 0; i < 4; ++i) out.push_back((unsigned char)(v >> (8 * i)));
}

// ok flag, unit count, units.
bool decodeRecord(EncodingConvert& engine, int cp, const unsigned char* p, unsigned n,
                  std::vector<unsigned char>& out) {
    VectorSink sink;
    bool ok = charsetConvertToSink(engine, cp, 1200, p, n, sink);
    out.push_back(ok ? 1 : 0);
    out.push_back((unsigned char)(sink.size() / 2));
    out.insert(out.end(), sink.m_bytes.begin(), sink.m_bytes.end());
    return ok && sink.size() == 2;
}

// To UTF-8: ok flag, byte count, bytes.
void utf8Record(EncodingConvert& engine, int cp, const unsigned char* p, unsigned n, std::vector<unsigned char>& out) {
    VectorSink sink;
    bool ok = charsetConvertToSink(engine, cp, 65001, p, n, sink);
    out.push_back(ok ? 1 : 0);
    out.push_back((unsigned char)sink.size());
    out.insert(out.end(), sink.m_bytes.begin(), sink.m_bytes.end());
}

// The UTF-8 form of a BMP unit.
unsigned utf8Of(unsigned u, unsigned char* seq) {
    if (u < 0x80) { seq[0] = (unsigned char)u; return 1; }
    if (u < 0x800) { seq[0] = (unsigned char)(0xC0 | u >> 6); seq[1] = (unsigned char)(0x80 | (u & 0x3F)); return 2; }
    seq[0] = (unsigned char)(0xE0 | u >> 12);
    seq[1] = (unsigned char)(0x80 | (u >> 6 & 0x3F));
    seq[2] = (unsigned char)(0x80 | (u & 0x3F));
    return 3;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: charset_table_dump OUTPUT\n");
        return 2;
    }
    std::vector<unsigned char> out;
    EncodingConvert engine;
    for (int cp : kTableCodePages) {
        out.push_back('C');
        putU32(out, (unsigned)cp);
        out.push_back(EncodingConvert::isConvertibleCodePage(cp) ? 1 : 0);
        std::vector<int> leads;
        for (int b = 0; b < 256; ++b) {
            unsigned char byte = (unsigned char)b;
            if (!decodeRecord(engine, cp, &byte, 1, out) && b >= 0x80) leads.push_back(b);
        }
        // Pairs after every byte that does not stand alone.
        out.push_back((unsigned char)leads.size());
        for (int lead : leads) {
            out.push_back((unsigned char)lead);
            for (int t = 0; t < 256; ++t) {
                unsigned char pair[2] = {(unsigned char)lead, (unsigned char)t};
                decodeRecord(engine, cp, pair, 2, out);
            }
        }
        for (unsigned u = 1; u < 0x10000; ++u) {
            if (u >= 0xD800 && u <= 0xDFFF) continue;
            // After a byte-order mark, so that FEFF and FFFE are read as text.
            unsigned char unit[4] = {0xFF, 0xFE, (unsigned char)u, (unsigned char)(u >> 8)};
            VectorSink sink;
            if (!charsetConvertToSink(engine, 1200, cp, unit, 4, sink)) continue;
            out.push_back((unsigned char)u);
            out.push_back((unsigned char)(u >> 8));
            out.push_back((unsigned char)sink.size());
            out.insert(out.end(), sink.m_bytes.begin(), sink.m_bytes.end());
        }
        out.push_back(0);
        out.push_back(0);

        // Every byte and pair to UTF-8, every unit's UTF-8 form back.
        for (int b = 0; b < 256; ++b) {
            unsigned char byte = (unsigned char)b;
            utf8Record(engine, cp, &byte, 1, out);
        }
        for (int lead : leads) {
            for (int t = 0; t < 256; ++t) {
                unsigned char pair[2] = {(unsigned char)lead, (unsigned char)t};
                utf8Record(engine, cp, pair, 2, out);
            }
        }
        for (unsigned u = 1; u < 0x10000; ++u) {
            // EF BB BF at the start is read as a byte-order mark, not as U+FEFF.
            if ((u >= 0xD800 && u <= 0xDFFF) || u == 0xFEFF) continue;
            unsigned char seq[3];
            VectorSink sink;
            if (!charsetConvertToSink(engine, 65001, cp, seq, utf8Of(u, seq), sink)) continue;
            out.push_back((unsigned char)u);
            out.push_back((unsigned char)(u >> 8));
            out.push_back((unsigned char)sink.size());
            out.insert(out.end(), sink.m_bytes.begin(), sink.m_bytes.end());
        }
        out.push_back(0);
        out.push_back(0);
    }
    // Four-byte GB18030 codes read through 936: every one of the BMP, and
    // every 97th above it.
    out.push_back('G');
    std::vector<unsigned> codes;
    for (unsigned i = 0; i < 39420; ++i) codes.push_back(i);
    for (unsigned i = 0x2E248; i < 0x2E248 + 0x100000; i += 97) codes.push_back(i);
    putU32(out, (unsigned)codes.size());
    for (unsigned linear : codes) {
        unsigned char seq[4] = {(unsigned char)(0x81 + linear / 12600), (unsigned char)(0x30 + linear / 1260 % 10),
                                (unsigned char)(0x81 + linear / 10 % 126), (unsigned char)(0x30 + linear % 10)};
        out.insert(out.end(), seq, seq + 4);
        decodeRecord(engine, 936, seq, 4, out);
    }
    FILE* f = std::fopen(argv[1], "wb");
    if (!f) return 1;
    bool written = std::fwrite(out.data(), 1, out.size(), f) == out.size();
    return std::fclose(f) == 0 && written ? 0 : 1;
}
