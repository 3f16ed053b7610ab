// ISO-2022-JP through Shift_JIS, ISO-2022-KR through 8-bit Korean.
#include "charset/Iso2022.h"

#include "charset/CharsetInternal.h"
#include "charset/CharsetTables.h"
#include "core/ContentCoding.h"
#include "core/DataBuffer.h"

#include <cstring>

namespace {

// Both directions collect their output in blocks of 200 bytes.
typedef BasicStager<200> IsoStager;
typedef BasicChunkOut<200> IsoChunkOut;

// Full-width Shift_JIS codes of the half-width katakana bytes 0xA1-0xDF.
const unsigned short kFullWidthKana[63] = {
    0x8142, 0x8175, 0x8176, 0x8141, 0x8145, 0x8392, 0x8340, 0x8342,
    0x8344, 0x8346, 0x8348, 0x8383, 0x8385, 0x8387, 0x8362, 0x815B,
    0x8341, 0x8343, 0x8345, 0x8347, 0x8349, 0x834A, 0x834C, 0x834E,
    0x8350, 0x8352, 0x8354, 0x8356, 0x8358, 0x835A, 0x835C, 0x835E,
    0x8360, 0x8363, 0x8365, 0x8367, 0x8369, 0x836A, 0x836B, 0x836C,
    0x836D, 0x836E, 0x8371, 0x8374, 0x8377, 0x837A, 0x837D, 0x837E,
    0x8380, 0x8381, 0x8382, 0x8384, 0x8386, 0x8388, 0x8389, 0x838A,
    0x838B, 0x838C, 0x838D, 0x838F, 0x8393, 0x814A, 0x814B,
};

// Packs two JIS rows into one lead byte: 24 22 becomes 82 A0, and 25 22 becomes 83 41. Expects row
// and cell in 0x21-0x7E.
void jisToShiftJis(unsigned char row, unsigned char cell, unsigned char& s1, unsigned char& s2) {
    // From row 0x5F on, the lead jumps over 0xA0-0xDF, where the half-width katakana lie: row 0x5E
    // gives 0x9F, row 0x5F gives 0xE0.
    s1 = (unsigned char)(((row + 1) >> 1) + (row < 0x5F ? 0x70 : 0xB0));
    // Even rows take the trails 0x9F-0xFC, odd rows 0x40-0x9E without 0x7F: cell 0x5F becomes 0x7E
    // and cell 0x60 becomes 0x80.
    if (row % 2 == 0)
        s2 = (unsigned char)(cell + 0x7E);
    else
        s2 = (unsigned char)(cell > 0x5F ? cell + 0x20 : cell + 0x1F);
}

// Inverse of jisToShiftJis. A trail below 0x9F means the odd row of the two that share the lead:
// 83 41 gives 0x13 * 2 - 1 = row 0x25 and cell 0x22.
void shiftJisToJis(unsigned char s1, unsigned char s2, unsigned char& row, unsigned char& cell) {
    int adjust = s2 < 0x9F ? 1 : 0;
    row = (unsigned char)(((s1 < 0xA0 ? s1 - 0x70 : s1 - 0xB0) * 2 - adjust) & 0xFF);
    if (adjust)
        cell = (unsigned char)(s2 > 0x7F ? s2 - 0x20 : s2 - 0x1F);
    else
        cell = (unsigned char)(s2 - 0x7E);
}

// IBM extension pair (lead 0xFA-0xFC) -> JIS row and cell of rows 0x79-0x7C.
bool ibmExtensionToJis(unsigned char lead, unsigned char t, unsigned char& row, unsigned char& cell) {
    // A trail from lo to hi under this lead belongs to the given row, and its cell is trail +
    // delta: FA 5C gives 79 21. Ranges break at 0x7F, which is no trail byte, so 0x7E and 0x80
    // land on the neighbouring cells 0x43 and 0x44.
    struct Range { unsigned char lead, lo, hi, row; int delta; };
    static const Range ranges[] = {
        {0xFA, 0x40, 0x49, 0x7C, 0x31},  {0xFA, 0x55, 0x57, 0x7C, 0x27},  {0xFA, 0x5C, 0x7E, 0x79, -0x3B},
        {0xFA, 0x80, 0xBA, 0x79, -0x3C}, {0xFA, 0xBB, 0xFC, 0x7A, -0x9A}, {0xFB, 0x40, 0x5B, 0x7A, 0x23},
        {0xFB, 0x5C, 0x7E, 0x7B, -0x3B}, {0xFB, 0x80, 0xBA, 0x7B, -0x3C}, {0xFB, 0xBB, 0xFC, 0x7C, -0x9A},
        {0xFC, 0x40, 0x4B, 0x7C, 0x23},
    };
    for (const Range& r : ranges) {
        if (r.lead == lead && t >= r.lo && t <= r.hi) {
            row = r.row;
            cell = (unsigned char)((t + r.delta) & 0xFF);
            return true;
        }
    }
    // Pairs outside the ranges, such as FA 4A, are left to standardTwinOf.
    return false;
}

// The standard (or NEC row 13) Shift_JIS code of an IBM extension pair that
// duplicates one, as a JIS row and cell.
bool standardTwinOf(unsigned char lead, unsigned char trail, unsigned char& row, unsigned char& cell) {
    // The detour through Unicode needs both directions of the table, so both are loaded before the
    // lookup.
    EncodingConvert::loadToUnicodeTable(932);
    EncodingConvert::loadFromUnicodeTable(932);
    const CodePageTable* table = charsetTable(932);
    if (!table) return false;
    unsigned unit = table->pairUnit(lead, trail);
    unsigned code = unit ? table->bytesOfUnit((uint16_t)unit) : 0;
    // Rejects unmapped and single-byte results, and leads from 0xF0 up: 0xEF still gives row 0x7D
    // or 0x7E, but 0xF0 would give 0x7F or 0x80, outside the 7-bit JIS rows.
    if (code <= 0xFF || (code >> 8) >= 0xF0) return false;
    shiftJisToJis((unsigned char)(code >> 8), (unsigned char)code, row, cell);
    return true;
}

}  // namespace

const unsigned char* ibmExtensionTable() {
    // Decoded once, on first use; later calls share the block.
    static const unsigned char* const table = [] {
        DataBuffer bytes;
        const char* text = charset_tables::kIbmExtensionText;
        ContentCoding::decodeBase64ToDb(text, (unsigned)std::strlen(text), bytes);
        // Zero-filled, so entries the decoded text doesn't reach read as 00 00; the loop bound
        // ignores surplus bytes. The block is kept for the life of the process.
        unsigned char* block = new unsigned char[kIbmExtensionEntries * 2]();
        for (unsigned i = 0; i < bytes.getSize() && i < kIbmExtensionEntries * 2u; ++i) block[i] = bytes.getData()[i];
        return block;
    }();
    return table;
}

namespace {

// The Shift_JIS code the first stage writes for a JIS pair.
inline void jisPairToShiftJis(unsigned char row, unsigned char cell, const unsigned char*& ibm, unsigned char& s1,
                              unsigned char& s2) {
    // Counts 94 cells per row from 79 21: 7A 23 is entry 94 + 2 = 96. For rows below 0x79 the
    // unsigned subtraction wraps, which is why the row is tested as well.
    unsigned index = (row - 0x79u) * 94u + ((cell - 0x21) & 0xFF);
    if (row >= 0x79 && row <= 0x7C && index < (unsigned)kIbmExtensionEntries) {
        // The caller keeps this pointer across pairs, so the table is fetched once per conversion
        // and not at all for text without these rows.
        if (!ibm) ibm = ibmExtensionTable();
        s1 = ibm[index * 2];
        s2 = ibm[index * 2 + 1];
    } else {
        jisToShiftJis(row, cell, s1, s2);
    }
}

}  // namespace

void Japanese::iso2022jpToShiftJis(const unsigned char* p, unsigned n, DataBuffer& out) {
    if (!p || !n) return;
    DataBufferSink sink(out);
    // The output can't outgrow the input: escapes disappear, and the other bytes keep their
    // number.
    sink.reserveMore(n);
    const unsigned char* ibm = nullptr;
    IsoChunkOut o(sink);
    // At most one of the two flags is set; with both clear the text is ASCII, which is also the
    // starting state.
    bool doubleByte = false, kana = false;
    unsigned i = 0;
    while (i < n) {
        unsigned char b = p[i];
        if (b == 0x1B) {
            // An escape cut off by the end of the input is dropped.
            if (i + 1 >= n) break;
            unsigned char c = p[i + 1];
            // Only escapes starting with $ or ( are read as three bytes. After others, two bytes
            // are skipped and the mode stays.
            if (c != '$' && c != '(') {
                i += 2;
                continue;
            }
            if (i + 2 >= n) break;
            unsigned char d = p[i + 2];
            if (c == '$' && (d == '@' || d == 'B')) {
                doubleByte = true;
                kana = false;
            } else if (c == '(' && (d == 'B' || d == 'J')) {
                doubleByte = kana = false;
            } else if (c == '(' && d == 'I') {
                kana = true;
                doubleByte = false;
            }
            // Three-byte escapes with another final byte are skipped too, without a change of
            // mode.
            i += 3;
            continue;
        }
        if (!doubleByte && !kana) {
            // Everything up to the next escape goes through as it is.
            const unsigned char* esc = static_cast<const unsigned char*>(std::memchr(p + i, 0x1B, n - i));
            unsigned end = esc ? (unsigned)(esc - p) : n;
            while (i < end) {
                // Pieces of at most 64 bytes keep each request to room() well within the 200-byte
                // block.
                unsigned take = end - i < 64 ? end - i : 64;
                std::memcpy(o.room(take), p + i, take);
                o.advance(take);
                i += take;
            }
            continue;
        }
        // Asks for the longest result, two bytes, up front; advance() then counts just the bytes
        // written, so leaving the loop before it adds nothing.
        unsigned char* d = o.room(2);
        if (b == '\r' || b == '\n') {
            // A line end closes double-byte mode even without an escape, so a lost ESC ( B harms
            // one line at most. Katakana mode carries on.
            if (doubleByte) doubleByte = kana = false;
            *d = b;
            o.advance(1);
            ++i;
            continue;
        }
        if (!doubleByte) {
            *d = (unsigned char)(b + 0x80);  // half-width katakana
            o.advance(1);
            ++i;
            continue;
        }
        // A first byte without its second at the end of the input is dropped.
        if (i + 1 >= n) break;
        jisPairToShiftJis(b, p[i + 1], ibm, d[0], d[1]);
        i += 2;
        o.advance(2);
    }
}

void Japanese::shiftJisToIso2022jp(const unsigned char* p, unsigned n, DataBuffer& out) {
    if (!p || !n) return;
    DataBufferSink sink(out);
    // Leaves room for some escapes but is no upper bound: a pair followed by an ASCII letter turns
    // 3 bytes into 9.
    sink.reserveMore(n + n / 4 + 8);
    IsoStager st(sink);
    bool doubleByte = false;
    // enter and leave write an escape only when the mode changes, so a run of Japanese characters
    // shares one pair of escapes.
    auto enter = [&]() {
        if (!doubleByte) st.bytes((const unsigned char*)"\x1B$B", 3);
        doubleByte = true;
    };
    auto leave = [&]() {
        if (doubleByte) st.bytes((const unsigned char*)"\x1B(B", 3);
        doubleByte = false;
    };
    // Writes bare row and cell bytes, so enter must have run before it.
    auto writeJis = [&](unsigned char s1, unsigned char s2) {
        unsigned char row, cell;
        shiftJisToJis(s1, s2, row, cell);
        st.byte(row);
        st.byte(cell);
    };
    unsigned i = 0;
    while (i < n) {
        unsigned char b = p[i];
        // Tested ahead of the ordinary leads, because the row arithmetic doesn't hold for these. A
        // pair that neither helper can map is left out, and the mode stays as it is.
        if (b >= 0xFA && b <= 0xFC) {
            if (i + 1 >= n) break;
            unsigned char row, cell;
            if (ibmExtensionToJis(b, p[i + 1], row, cell)) {
                enter();
                st.byte(row);
                st.byte(cell);
            } else if (standardTwinOf(b, p[i + 1], row, cell)) {
                // IBM duplicates of standard or NEC characters go as those.
                enter();
                st.byte(row);
                st.byte(cell);
            }
            i += 2;
            continue;
        }
        if (b == '\r' || b == '\n') {
            // Each line has to end in ASCII; iso2022jpToShiftJis likewise falls back to ASCII at a
            // line end.
            leave();
            st.byte(b);
            ++i;
            continue;
        }
        if ((b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xEF)) {
            if (i + 1 >= n) break;
            unsigned char t = p[i + 1];
            if (t >= 0x40 && t <= 0xFC) {
                enter();
                writeJis(b, t);
            } else {
                st.byte(b);
                st.byte(t);
            }
            i += 2;
            continue;
        }
        if (b >= 0xA1 && b <= 0xDF) {
            unsigned char k = b, second = 0;
            // Kind 5 looks for a sound mark in the very next byte. B6 DE becomes 83 4B and goes
            // out as 25 2C, with used = 1 so that the mark isn't converted again.
            int used = halfWidthKanaToFullWidth(p + i + 1, n - i - 1, &k, &second, 5);
            enter();
            writeJis(k, second);
            i += 1 + used;
            continue;
        }
        if (!doubleByte) {
            st.byte(b);
            ++i;
        } else if (b <= 0x80) {
            // ASCII after Japanese text needs the escape first, or a reader would take it as half
            // of a pair.
            leave();
            st.byte(b);
            ++i;
        } else {
            if (i + 1 >= n) break;
            writeJis(b, p[i + 1]);
            i += 2;
        }
    }
    // Also reached by the breaks above, so the output ends in ASCII even when the input stops
    // inside a character.
    leave();
}

void Korean::iso2022krToEucKr(const unsigned char* p, unsigned n, DataBuffer& out) {
    if (!p || !n) return;
    DataBufferSink sink(out);
    sink.reserveMore(n);
    IsoStager st(sink);
    bool shifted = false;
    unsigned i = 0;
    while (i < n) {
        unsigned char b = p[i];
        if (b == 0x1B) {
            // The designator is removed and ends a shifted run. For another escape just the ESC
            // byte goes, and what follows is read as text.
            if (n - i >= 4 && p[i + 1] == '$' && p[i + 2] == ')' && p[i + 3] == 'C') {
                i += 4;
                shifted = false;
            } else {
                ++i;
            }
            continue;
        }
        if (b == 0x0E || b == 0x0F) {
            // 0x0E starts the two-byte Korean run and 0x0F ends it; neither reaches the output.
            shifted = b == 0x0E;
            ++i;
            continue;
        }
        if (shifted) {
            if (i + 1 >= n) break;
            // Sets the high bit of both bytes: 30 21 becomes B0 A1.
            st.byte((unsigned char)(b + 0x80));
            st.byte((unsigned char)(p[i + 1] + 0x80));
            i += 2;
            continue;
        }
        st.byte(b);
        ++i;
    }
}

void Korean::eucKrToIso2022kr(const unsigned char* p, unsigned n, DataBuffer& out) {
    // Empty input adds nothing, not even the designator.
    if (!p || !n) return;
    DataBufferSink sink(out);
    sink.reserveMore(n + n / 4 + 8);
    // The designator goes out before the first block.
    sink.put((const unsigned char*)"\x1B$)C", 4);
    IsoStager st(sink);
    bool shifted = false;
    unsigned i = 0;
    while (i < n) {
        unsigned char b = p[i];
        if (b < 0x80) {
            // The shift byte is written only on a change of mode. B0 A1 41 becomes 0E 30 21 0F 41
            // after the designator.
            if (shifted) st.byte(0x0F);
            shifted = false;
            st.byte(b);
            ++i;
            continue;
        }
        if (i + 1 >= n) break;
        if (!shifted) st.byte(0x0E);
        shifted = true;
        // Adding 0x80 wraps within the byte and clears the high bit: 0xB0 + 0x80 leaves 0x30.
        st.byte((unsigned char)(b + 0x80));
        st.byte((unsigned char)(p[i + 1] + 0x80));
        i += 2;
    }
}

// Replaces *kana with the lead and sets *second to the trail of the full-width code, merging a
// sound mark that follows. Returns how many bytes of following were used up, which the caller must
// skip.
int Japanese::halfWidthKanaToFullWidth(const unsigned char* following, unsigned count, unsigned char* kana,
                                       unsigned char* second, int kind) {
    unsigned char k = *kana;
    int mark = 0, consumed = 0;
    const unsigned char* m = nullptr;
    // Kind 5 has the mark as a single byte; kind 4 has it behind a 0x8E prefix and so uses two
    // bytes.
    if (kind == 5 && count >= 1) {
        m = following;
        consumed = 1;
    } else if (kind == 4 && count >= 2 && following[0] == 0x8E) {
        m = following + 1;
        consumed = 2;
    }
    if (m) {
        // 0xDE applies to B6-C4, CA-CE and B3, 0xDF only to CA-CE.
        if (*m == 0xDE && ((k >= 0xB6 && k <= 0xC4) || (k >= 0xCA && k <= 0xCE) || k == 0xB3))
            mark = 1;
        else if (*m == 0xDF && k >= 0xCA && k <= 0xCE)
            mark = 2;
    }
    // A mark that doesn't fit this kana isn't used up and stays in the input as a character of its
    // own.
    if (!mark) consumed = 0;
    // Bytes outside the table get 0x8145, the same code as byte 0xA5.
    unsigned code = (k >= 0xA1 && k <= 0xDF) ? kFullWidthKana[k - 0xA1] : 0x8145;
    unsigned char hi = (unsigned char)(code >> 8), lo = (unsigned char)code;
    // The voiced form comes right after the plain one: 0x834A becomes 0x834B. B3 is the exception,
    // with 0x8345 becoming 0x8394.
    if (mark == 1) {
        if ((lo >= 0x4A && lo <= 0x67) || (lo >= 0x6E && lo <= 0x7A))
            ++lo;
        else if (code == 0x8345)
            lo = 0x94;
    } else if (mark == 2 && lo >= 0x6E && lo <= 0x7A) {
        // The 0xDF form lies two codes after the plain one: CA DF gives 0x836E + 2 = 0x8370.
        lo = (unsigned char)(lo + 2);
    }
    *kana = hi;
    *second = lo;
    return consumed;
}
