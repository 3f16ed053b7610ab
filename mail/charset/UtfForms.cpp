// UTF-8 sequence checks, UTF-32 and UTF-7.
#include "charset/UtfForms.h"

#include "charset/CharsetInternal.h"
#include "core/DataBuffer.h"

namespace {

// Derives the length from the lead byte alone. A stray continuation byte gives 0, and the old
// five- and six-byte leads give 4 and 5, so callers must check legality before relying on the
// result.
int trailingBytes(unsigned char b) {
    if (b < 0xC0) return 0;
    if (b < 0xE0) return 1;
    if (b < 0xF0) return 2;
    if (b < 0xF8) return 3;
    if (b < 0xFC) return 4;
    return 5;
}

// Sum of the marker bits left in when whole bytes are accumulated six bits at a time, indexed by
// trailing byte count. For two bytes it is (0xC0 << 6) + 0x80 = 0x3080. C3 A9 adds up to 0x3169,
// and subtracting 0x3080 leaves 0xE9.
const unsigned kUtf8Offsets[4] = {0, 0x3080, 0xE2080, 0x3C82080};
const char kBase64Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// UTF-7 character classes: base64 digit values and the must-shift flags.
struct Utf7Tables {
    // -1 marks a character that is not a base64 digit; the type must be signed for that.
    signed char value[128];
    bool mustShift[128];
    Utf7Tables() {
        for (int i = 0; i < 128; ++i) {
            value[i] = -1;
            // Characters must shift unless listed as direct below, so '+', '~' and the backslash
            // are encoded.
            mustShift[i] = true;
        }
        for (int i = 0; i < 64; ++i) value[(unsigned char)kBase64Alphabet[i]] = (signed char)i;
        const char* direct = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789'(),-./:? \t\r\n";
        for (const char* p = direct; *p; ++p) mustShift[(unsigned char)*p] = false;
    }
};
const Utf7Tables& utf7Tables() {
    static const Utf7Tables tables;
    return tables;
}

}  // namespace

// Expects count to be the length announced by the lead byte, as both callers pass it. Trailing
// bytes are checked from the last to the second, whose lower or upper limit depends on the lead.
bool utf8IsLegalSequence(const unsigned char* bytes, int count) {
    if (!bytes || count < 1 || count > 4) return false;
    unsigned char b1 = bytes[0];
    if (count == 4 && (bytes[3] < 0x80 || bytes[3] > 0xBF)) return false;
    if (count >= 3 && (bytes[2] < 0x80 || bytes[2] > 0xBF)) return false;
    if (count >= 2) {
        unsigned char b2 = bytes[1];
        if (b2 > 0xBF) return false;
        // E0 and F0 need a higher second byte to exclude overlong forms; F4 needs a lower one to
        // stay within U+10FFFF.
        switch (b1) {
        case 0xE0: if (b2 < 0xA0) return false; break;
        case 0xF0: if (b2 < 0x90) return false; break;
        case 0xF4: if (b2 > 0x8F) return false; break;
        default: if (b2 < 0x80) return false; break;
        }
    }
    // Refuses continuation bytes used as a lead, and C0 and C1, which could only start overlong
    // forms.
    if (b1 >= 0x80 && b1 < 0xC2) return false;
    return b1 <= 0xF4;
}

// Returns 0 for no input, all remaining bytes for a sequence cut off by the end, and 1 for an
// illegal one so that the caller can resume at the next byte. C3 41 gives 1.
int utf8SequenceLength(const unsigned char* bytes, int remaining) {
    if (!bytes || remaining <= 0) return 0;
    int t = trailingBytes(bytes[0]);
    if (remaining < t + 1) return remaining;
    return utf8IsLegalSequence(bytes, t + 1) ? t + 1 : 1;
}

namespace {

bool utf8ToUtf32(const DataBuffer& in, bool bigEndian, DataBuffer& out) {
    const unsigned char* p = in.getData();
    unsigned n = in.getSize();
    if (!p || !n) return true;
    DataBufferSink sink(out);
    Stager st(sink);
    unsigned i = 0;
    while (i < n) {
        int t = trailingBytes(p[i]);
        // The length test comes first so that the legality check can't read past the input. The
        // legality check also refuses t of 4 or 5, which would overrun kUtf8Offsets.
        if (n - i < (unsigned)t + 1 || !utf8IsLegalSequence(p + i, t + 1)) return false;
        unsigned acc = 0;
        for (int k = 0; k <= t; ++k) acc = (acc << 6) + p[i + k];
        acc -= kUtf8Offsets[t];
        i += t + 1;
        unsigned char v[4] = {(unsigned char)acc, (unsigned char)(acc >> 8), (unsigned char)(acc >> 16),
                              (unsigned char)(acc >> 24)};
        if (bigEndian) {
            st.byte(v[3]); st.byte(v[2]); st.byte(v[1]); st.byte(v[0]);
        } else {
            st.bytes(v, 4);
        }
    }
    return true;
}

}  // namespace

bool utf8ToUtf32Le(const DataBuffer& in, DataBuffer& out) { return utf8ToUtf32(in, false, out); }

bool utf8ToUtf32Be(const DataBuffer& in, DataBuffer& out) { return utf8ToUtf32(in, true, out); }

bool utf32LeToUtf8(const DataBuffer& in, DataBuffer& out) {
    const unsigned char* p = in.getData();
    unsigned n = in.getSize();
    if (!p || !n) return true;
    if (n < 4) return false;
    DataBufferSink sink(out);
    Stager st(sink);
    for (unsigned i = 0; i + 3 < n; i += 4) {
        // The value is assembled byte by byte, so the host's byte order doesn't matter. 0x20AC
        // takes the three-byte branch and becomes E2 82 AC.
        unsigned v = p[i] | (p[i + 1] << 8) | (p[i + 2] << 16) | ((unsigned)p[i + 3] << 24);
        if (v < 0x80) {
            st.byte((unsigned char)v);
        } else if (v < 0x800) {
            st.byte((unsigned char)(0xC0 | (v >> 6)));
            st.byte((unsigned char)(0x80 | (v & 0x3F)));
        } else if (v < 0x10000) {
            st.byte((unsigned char)(0xE0 | (v >> 12)));
            st.byte((unsigned char)(0x80 | ((v >> 6) & 0x3F)));
            st.byte((unsigned char)(0x80 | (v & 0x3F)));
        } else if (v < 0x200000) {
            st.byte((unsigned char)(0xF0 | (v >> 18)));
            st.byte((unsigned char)(0x80 | ((v >> 12) & 0x3F)));
            st.byte((unsigned char)(0x80 | ((v >> 6) & 0x3F)));
            st.byte((unsigned char)(0x80 | (v & 0x3F)));
        } else {
            // Values too large for the 21 bits of a four-byte form are written as U+FFFD.
            st.byte(0xEF); st.byte(0xBF); st.byte(0xBD);
        }
    }
    return true;
}

// Direct characters are copied and the others collected into base64 runs between '+' and '-'.
// U+00E9 becomes "+AOk-": two full digits, then its last four bits padded to a third.
bool utf16ToUtf7(const DataBuffer& in, DataBuffer& out) {
    const unsigned char* p = in.getData();
    unsigned n = in.getSize();
    if (!p || n < 2) return true;
    const Utf7Tables& tables = utf7Tables();
    DataBufferSink sink(out);
    Stager st(sink);
    bool inRun = false;
    unsigned bits = 0, buffer = 0;
    auto endRun = [&]() {
        // The remaining two or four bits are padded with zeros on the right to fill one digit.
        if (bits) st.byte((unsigned char)kBase64Alphabet[(buffer << (6 - bits)) & 63]);
        // The '-' is written even where it is optional, so a following letter or '-' can't be read
        // as part of the run.
        st.byte('-');
        bits = buffer = 0;
        inRun = false;
    };
    unsigned i = 0;
    // A leading byte order mark is skipped, not encoded.
    if ((p[0] | (p[1] << 8)) == 0xFEFF) i = 2;
    for (; i + 1 < n; i += 2) {
        unsigned u = p[i] | (p[i + 1] << 8);
        // The range test must come first, as the table has only 128 entries.
        bool shift = u > 0x7F || tables.mustShift[u];
        if (!shift) {
            if (inRun) endRun();
            st.byte((unsigned char)u);
            continue;
        }
        if (!inRun) {
            st.byte('+');
            // A plus sign outside a run has the short form "+-"; inside a run it is encoded like
            // any other unit.
            if (u == '+') {
                st.byte('-');
                continue;
            }
            inRun = true;
        }
        // At most four bits are left from the previous unit, so the buffer never holds more than
        // 20.
        buffer = (buffer << 16) | u;
        bits += 16;
        while (bits >= 6) {
            bits -= 6;
            st.byte((unsigned char)kBase64Alphabet[(buffer >> bits) & 63]);
        }
        buffer &= (1u << bits) - 1;
    }
    if (inRun) endRun();
    return true;
}

// Malformed input doesn't stop the decoding: the result turns false, but the text that can be read
// is still written.
bool utf7ToUtf16(const DataBuffer& in, DataBuffer& out) {
    const unsigned char* p = in.getData();
    unsigned n = in.getSize();
    if (!p || !n) return true;
    const Utf7Tables& tables = utf7Tables();
    DataBufferSink sink(out);
    Stager st(sink);
    bool clean = true;
    bool inRun = false, sawDigit = false, wroteUnit = false;
    unsigned bits = 0, buffer = 0;
    for (unsigned i = 0; i < n; ++i) {
        unsigned char b = p[i];
        if (inRun) {
            if (b < 0x80 && tables.value[b] >= 0) {
                buffer = (buffer << 6) | (unsigned)tables.value[b];
                bits += 6;
                sawDigit = true;
                // Three digits bring 18 bits, enough for one unit with two left over. "AOk" yields
                // 0xE9 and two zero bits.
                if (bits >= 16) {
                    bits -= 16;
                    st.unit((buffer >> bits) & 0xFFFF);
                    wroteUnit = true;
                }
                // Dropping the bits already written leaves only padding for the leftover test at
                // the end of the run.
                buffer &= (1u << bits) - 1;
                continue;
            }
            inRun = false;
            if (buffer) clean = false;        // leftover bits must be zero
            buffer = bits = 0;
            // The '-' that ends a run is swallowed. With no digits before it, it stands for a plus
            // sign; digits too few for one unit, as in "+A-", count as malformed.
            if (b == '-') {
                if (!sawDigit)
                    st.unit('+');
                else if (!wroteUnit)
                    clean = false;
                continue;
            }
            // Any other byte also ends the run, but falls through to be handled as ordinary text,
            // or as the start of a new run if it is '+'.
            if (!wroteUnit) clean = false;
        }
        if (b == '+') {
            inRun = true;
            sawDigit = wroteUnit = false;
        } else if (b == 0) {
            continue;
        } else if (b < 0x80) {
            st.unit(b);
        } else {
            // Not UTF-7 at all: keep the byte's value rather than lose it.
            st.unit(b);
            clean = false;
        }
    }
    // A run may end with the input, without '-', provided it produced a unit and its padding is
    // zero.
    if (inRun && (buffer || !wroteUnit)) clean = false;
    return clean;
}
