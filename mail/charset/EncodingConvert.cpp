// The conversion engine: every conversion runs into UTF-16LE and out of it.
#include "charset/EncodingConvert.h"

#include "charset/CharsetInternal.h"
#include "charset/CharsetNames.h"
#include "charset/CharsetTables.h"
#include "charset/Iso2022.h"
#include "charset/UtfForms.h"
#include "core/DataBuffer.h"
#include "core/SystemCalls.h"

#include <cstring>

void DataBufferSink::put(const unsigned char* bytes, unsigned count) { m_out.append(bytes, count); }

// The count is what is still to come, so the size already held is added: 100 bytes held and 50
// expected ask for a capacity of 150.
void DataBufferSink::reserveMore(unsigned count) {
    unsigned want = m_out.getSize() + count;
    if (want > m_out.getCapacity()) m_out.ensureCapacity(want);
}

namespace {
// Both hold for the whole process. 0 means no override, so charsetAnsiCodePage() and
// charsetOemCodePage() ask the system.
int g_ansiOverride = 0;
int g_oemOverride = 0;

// The forms keepBytes() must not copy raw in either direction. 65001 is left out on purpose: UTF-8
// bytes and bytes of an unknown page are passed through unchanged there.
bool isUnicodeForm(int cp) { return cp == 1200 || cp == 1201 || cp == 65000 || cp == 65005 || cp == 65006; }
bool isIso2022Jp(int cp) { return cp >= 50220 && cp <= 50222; }
// Pages where onBadMultiByte() takes a bad lead and its follower as one two-byte error. 1361 and
// 10001 are double-byte tables too but are not listed, so their errors are handled one byte at a
// time.
bool isDbcsErrorSource(int cp) {
    return cp == 932 || cp == 936 || cp == 949 || cp == 950 || cp == 51932 || cp == 51936 || cp == 51949;
}

const char kHexDigits[] = "0123456789ABCDEF";

// Mac Arabic text keeps digits and neutral punctuation in visual order;
// runs of them are turned back and mapped to their ASCII forms.
bool inMacArabicRunSet(unsigned char b) {
    // 0xA5, 0xAC, 0xBB and 0xBF fall between these ranges: they end a run, and
    // macArabicReplacement() leaves them as they are as well, so the code page table decides what
    // they become.
    return b == 0x81 || b == 0x8C || b == 0x93 || b == 0x98 || b == 0x9B || (b >= 0xA0 && b <= 0xA4) ||
           (b >= 0xA6 && b <= 0xAB) || (b >= 0xAD && b <= 0xBA) || (b >= 0xBC && b <= 0xBE) || b == 0xC0 ||
           (b >= 0xDB && b <= 0xDF) || (b >= 0xFB && b <= 0xFD);
}
unsigned char macArabicReplacement(unsigned char b) {
    // The high copies of ASCII sit 0x80 above it: 0xB1 becomes 0x31, the digit 1. Run members
    // outside these ranges, such as 0x8C or 0xC0, take part in the turning but keep their value.
    if ((b >= 0xA0 && b <= 0xBA && b != 0xA5 && b != 0xAC) || (b >= 0xBC && b <= 0xBE) || (b >= 0xDB && b <= 0xDF) ||
        (b >= 0xFB && b <= 0xFD))
        return (unsigned char)(b - 0x80);
    // The result is itself a byte that the test above would change, so the replacement must be
    // applied exactly once per byte: a second pass would turn this 0xA0 into 0x20.
    if (b == 0x81) return 0xA0;
    return b;
}
// Works in three passes whose order matters: runs are found on the original bytes, since the
// replaced ones mostly drop below 0x80 and leave the set; then every byte is replaced; then each
// run is reversed in place. B1 B2 B3 becomes 31 32 33 and then 33 32 31.
void rearrangeMacArabic(std::vector<unsigned char>& text) {
    size_t n = text.size();
    size_t runStart = 0;
    bool inRun = false;
    std::vector<std::pair<size_t, size_t>> runs;
    for (size_t i = 0; i < n; ++i) {
        unsigned char b = text[i];
        bool member = b >= 0x20 && inMacArabicRunSet(b);
        if (member && !inRun) {
            inRun = true;
            runStart = i;
        } else if (!member && inRun) {
            inRun = false;
            // Ends are exclusive. A run of one byte has nothing to turn, so it is not recorded;
            // its byte is still replaced below.
            if (i - runStart >= 2) runs.push_back({runStart, i});
        }
    }
    // A run that reaches the end of the text has no following byte to close it in the loop.
    if (inRun && n - runStart >= 2) runs.push_back({runStart, n});
    for (size_t i = 0; i < n; ++i) text[i] = macArabicReplacement(text[i]);
    for (auto& r : runs) {
        for (size_t a = r.first, b = r.second - 1; a < b; ++a, --b) std::swap(text[a], text[b]);
    }
}

// One UTF-8 character; returns its length, 0 when invalid or cut off.
unsigned utf8DecodeUnit(const unsigned char* p, unsigned left, unsigned& cp) {
    // The caller must pass at least one byte. ASCII also returns 0 here, so utf8ToUtf16() deals
    // with bytes below 0x80 first. cp is written only on success.
    unsigned char b = p[0];
    // C0 and C1 are refused because they could only start overlong forms of ASCII characters.
    if (b >= 0xC2 && b <= 0xDF) {
        if (left < 2 || (p[1] & 0xC0) != 0x80) return 0;
        cp = ((b & 0x1Fu) << 6) | (p[1] & 0x3Fu);
        return 2;
    }
    if (b >= 0xE0 && b <= 0xEF) {
        if (left < 3 || (p[1] & 0xC0) != 0x80 || (p[2] & 0xC0) != 0x80) return 0;
        // E0 followed by less than A0 would be an overlong form. ED A0 to ED BF, the surrogates,
        // are accepted, which lets the lone surrogates written by utf16ToUtf8() be read back.
        if (b == 0xE0 && p[1] < 0xA0) return 0;
        cp = ((b & 0x0Fu) << 12) | ((p[1] & 0x3Fu) << 6) | (p[2] & 0x3Fu);
        return 3;
    }
    if (b >= 0xF0 && b <= 0xF4) {
        if (left < 4 || (p[1] & 0xC0) != 0x80 || (p[2] & 0xC0) != 0x80 || (p[3] & 0xC0) != 0x80) return 0;
        // Below F0 90 the form is overlong; above F4 8F the value would pass U+10FFFF.
        if ((b == 0xF0 && p[1] < 0x90) || (b == 0xF4 && p[1] > 0x8F)) return 0;
        cp = ((b & 0x07u) << 18) | ((p[1] & 0x3Fu) << 12) | ((p[2] & 0x3Fu) << 6) | (p[3] & 0x3Fu);
        return 4;
    }
    return 0;
}

}  // namespace

int charsetAnsiCodePage() { return g_ansiOverride ? g_ansiOverride : sys::ansiCodePage(); }
int charsetOemCodePage() { return g_oemOverride ? g_oemOverride : sys::oemCodePage(); }
// Each value stands alone, and passing 0 for one gives that page back to the system setting.
void charsetOverrideSystemCodePages(int ansiCodePage, int oemCodePage) {
    g_ansiOverride = ansiCodePage;
    g_oemOverride = oemCodePage;
}

// The steps are static and keep their state in the engine passed in: the current source and target
// pages, the error action and the two marker flags. convert() settles framing and byte order
// around convertCore(), which runs one stage when either side is UTF-16LE and two stages
// otherwise. The on... handlers write what the error action asks for in place of bad input.
class EncodingConvert::Impl {
public:
    typedef EncodingConvert E;

    static bool convert(E& e, int a, int b, const unsigned char* p, unsigned n, CharsetSink& out);
    static bool convertCore(E& e, int a, int b, const unsigned char* p, unsigned n, CharsetSink& out);
    static bool keepBytes(E& e, int a, int b, const unsigned char* p, unsigned n, CharsetSink& out);
    static bool utf16ToUtf8(E& e, const unsigned char* p, unsigned n, CharsetSink& out);
    static bool utf8ToUtf16(E& e, const unsigned char* p, unsigned n, CharsetSink& out);
    static bool codePageToUtf16(E& e, int cp, const unsigned char* p, unsigned n, CharsetSink& out);
    static bool singleByteToUtf16(E& e, const CodePageTable& t, const unsigned char* p, unsigned n, CharsetSink& out);
    static bool multiByteToUtf16(E& e, int cp, const CodePageTable& t, const unsigned char* p, unsigned n,
                                 CharsetSink& out);
    static bool utf16ToCodePage(E& e, int cp, const unsigned char* p, unsigned n, CharsetSink& out);
    static bool utf16ToMappedBytes(E& e, const CodePageTable& t, const unsigned char* p, unsigned n,
                                   CharsetSink& out);

    // With no error action the first stage writes no markers, so the bytes FD EF are then the
    // ordinary unit U+EFFD and must be converted as such.
    static bool readingMarkers(const E& e) { return e.m_markersInInput && e.m_errorAction != 0; }
    // Announces that the next count bytes are finished output, not UTF-16 units. m_writeMarkers is
    // set just for the first of two stages; elsewhere the output is already final and this writes
    // nothing.
    static void marker(const E& e, Stager& st, unsigned count) {
        if (!e.m_writeMarkers) return;
        st.byte(0xFD);
        st.byte(0xEF);
        st.byte((unsigned char)count);
    }
    // Each byte as two upper-case hexadecimal digits, high digit first.
    static void appendHexBytes(const unsigned char* p, unsigned n, Stager& st) {
        for (unsigned i = 0; i < n; ++i) {
            st.byte((unsigned char)kHexDigits[p[i] >> 4]);
            st.byte((unsigned char)kHexDigits[p[i] & 15]);
        }
    }
    // Writes the bytes as they lie in the source, not a code point: the pair 81 20 gives &#x8120;
    static void hexReference(Stager& st, const unsigned char* p, unsigned n) {
        st.bytes((const unsigned char*)"&#x", 3);
        appendHexBytes(p, n, st);
        st.byte(';');
    }
    static void substitution(const E& e, Stager& st, bool withMarker) {
        int len = e.m_substitutionLength;
        // With no substitution text set, the bad input simply disappears from the output.
        if (len <= 0) return;
        if (len > (int)sizeof(e.m_substitution)) len = (int)sizeof(e.m_substitution);
        if (withMarker) marker(e, st, (unsigned)len);
        st.bytes(e.m_substitution, (unsigned)len);
    }
    // Converts the bad bytes alone into the alternate page, or into the target page when none is
    // set. convert() overwrites the engine's page and marker fields, so all of them are saved here
    // and put back for the conversion that is still running.
    static void nested(E& e, int from, const unsigned char* p, unsigned n, Stager& st) {
        // The nested conversion writes straight to the sink, so staged bytes must go out first or
        // they would land after its output.
        st.flush();
        int savedSource = e.m_sourceCodePage, savedTarget = e.m_targetCodePage, savedAction = e.m_errorAction;
        unsigned char savedWrite = e.m_writeMarkers, savedRead = e.m_markersInInput;
        int to = e.m_alternateCodePage ? e.m_alternateCodePage : e.m_targetCodePage;
        // With the action off, bytes that are bad in the nested conversion too are dropped instead
        // of starting another nested one without end.
        e.m_errorAction = 0;
        convert(e, from, to, p, n, st.sink());
        e.m_errorAction = savedAction;
        e.m_sourceCodePage = savedSource;
        e.m_targetCodePage = savedTarget;
        e.m_writeMarkers = savedWrite;
        e.m_markersInInput = savedRead;
    }
    static void onBadByte(E& e, unsigned char b, Stager& st) {
        switch (e.m_errorAction) {
        case kSubstitute: substitution(e, st, true); break;
        case kHexReference: marker(e, st, 5); hexReference(st, &b, 1); break;
        case kAlternate: if (!e.m_markersInInput) nested(e, e.m_sourceCodePage, &b, 1, st); break;
        case kKeepBytes: marker(e, st, 1); st.byte(b); break;
        // The byte becomes the low half of a UTF-16LE unit, so 0x81 gives U+0081. The other
        // handlers have no case of their own for this action and write nothing for it.
        case kByteAsUnit: st.byte(b); st.byte(0); break;
        default: break;
        }
    }
    // Returns how many source bytes were used up, which the caller adds to its position. Needs two
    // readable bytes at p; multiByteToUtf16() sends a last lone byte to onBadByte() instead.
    static unsigned onBadMultiByte(E& e, const unsigned char* p, Stager& st) {
        if (!isDbcsErrorSource(e.m_sourceCodePage)) {
            onBadByte(e, p[0], st);
            return 1;
        }
        switch (e.m_errorAction) {
        case kSubstitute: substitution(e, st, true); break;
        case kHexReference: marker(e, st, 6); hexReference(st, p, 2); break;
        case kAlternate: if (!e.m_markersInInput) nested(e, e.m_sourceCodePage, p, 2, st); break;
        case kKeepBytes: marker(e, st, 2); st.bytes(p, 2); break;
        default: break;
        }
        return 2;
    }
    static unsigned onBadUtf8Sequence(E& e, const unsigned char* p, unsigned left, Stager& st) {
        int k = utf8SequenceLength(p, (int)left);
        // At least one byte has to be used up, or the loop in utf8ToUtf16() would stay at the same
        // place.
        if (k < 1) k = 1;
        switch (e.m_errorAction) {
        case kSubstitute: substitution(e, st, true); break;
        case kHexReference: marker(e, st, (unsigned)k + 4); hexReference(st, p, (unsigned)k); break;
        case kAlternate: if (!e.m_markersInInput) nested(e, 65001, p, (unsigned)k, st); break;
        case kKeepBytes: marker(e, st, (unsigned)k); st.bytes(p, (unsigned)k); break;
        default: break;
        }
        return (unsigned)k;
    }
    // The unit is given as its two bytes, low byte first. Nothing is returned because the caller
    // always steps over exactly one unit.
    static void onBadUtf16Unit(E& e, const unsigned char* unit, Stager& st) {
        switch (e.m_errorAction) {
        case kSubstitute: substitution(e, st, true); break;
        case kHexReference: marker(e, st, 6); hexReference(st, unit, 2); break;
        case kAlternate: nested(e, 1200, unit, 2, st); break;
        case kKeepBytes: marker(e, st, 2); st.bytes(unit, 2); break;
        default: break;
        }
    }
    // Second stage of a two-stage conversion: the unit goes back into the
    // source code page for actions that want the original bytes.
    static void onUnmappedInSecondStage(E& e, const unsigned char* unit, Stager& st) {
        // This stage writes the final output, so the substitution goes out without a marker.
        if (e.m_errorAction == kSubstitute) {
            substitution(e, st, false);
            return;
        }
        // The alternate action can start from the UTF-16 unit itself and needs no way back to the
        // source page.
        if (e.m_errorAction != kKeepBytes && e.m_errorAction != kHexReference) {
            onBadUtf16Unit(e, unit, st);
            return;
        }
        st.flush();
        VectorSink back;
        int savedAction = e.m_errorAction;
        unsigned char savedWrite = e.m_writeMarkers, savedRead = e.m_markersInInput;
        int savedSource = e.m_sourceCodePage, savedTarget = e.m_targetCodePage;
        // Action and markers are off for the way back, so a unit the source page cannot express
        // gives an empty result instead of calling this handler again.
        e.m_errorAction = 0;
        e.m_writeMarkers = e.m_markersInInput = 0;
        // Example: byte E9 read from 1252 is U+00E9, which 1251 lacks. This turns the unit back
        // into E9, and then either that byte or &#xE9; is written.
        convertCore(e, 1200, savedSource, unit, 2, back);
        e.m_errorAction = savedAction;
        e.m_writeMarkers = savedWrite;
        e.m_markersInInput = savedRead;
        e.m_sourceCodePage = savedSource;
        e.m_targetCodePage = savedTarget;
        if (savedAction == kKeepBytes)
            st.bytes(back.data(), back.size());
        else if (back.size())
            hexReference(st, back.data(), back.size());
    }
    // A pass-through marker at p (FD EF count bytes); returns the bytes to
    // skip before the next unit, 0 when p holds no marker.
    static unsigned passMarker(const unsigned char* p, unsigned left, unsigned minLeft, Stager& st) {
        // Both callers pass a minLeft of at least 3, which makes reading p[2] and the subtraction
        // left - 3 below valid. FD EF 02 81 20 copies 81 20 and returns 5, so the scan may go on
        // at an odd offset.
        if (left < minLeft || p[0] != 0xFD || p[1] != 0xEF) return 0;
        unsigned count = p[2];
        if (count >= 6) return 2;
        // The announced bytes are cut off by the end of the text: just the three marker bytes are
        // skipped, and what remains is read as units.
        if (left - 3 < count) return 3;
        st.bytes(p + 3, count);
        return 3 + count;
    }
};

EncodingConvert::EncodingConvert()
    : m_errorAction(0), m_alternateCodePage(0), m_substitutionLength(0), m_sourceCodePage(0), m_targetCodePage(0),
      m_writeMarkers(0), m_markersInInput(0) {
    std::memset(m_substitution, 0, sizeof(m_substitution));
}

EncodingConvert::~EncodingConvert() {}

bool EncodingConvert::isConvertibleCodePage(int cp) {
    if (cp == 1200 || cp == 1201 || cp == 65000 || cp == 65001 || cp == 65005 || cp == 65006) return true;
    // ISO-2022 text is converted by way of Shift-JIS (932) or the Korean page 949, so it depends
    // on those tables being present.
    if (isIso2022Jp(cp)) return charsetHasTable(932);
    if (cp == 50225) return charsetHasTable(949);
    return charsetHasTable(cp);
}

bool charsetConvertToSink(EncodingConvert& engine, int fromCodePage, int toCodePage, const void* bytes,
                          unsigned count, CharsetSink& out) {
    // A null pointer counts as empty text, whatever count says.
    return EncodingConvert::Impl::convert(engine, fromCodePage, toCodePage, (const unsigned char*)bytes,
                                          bytes ? count : 0, out);
}

bool EncodingConvert::convert(int fromCodePage, int toCodePage, const void* bytes, unsigned count, DataBuffer& out) {
    // The sink appends, so whatever out already holds stays in front of the converted text.
    DataBufferSink sink(out);
    const unsigned char* p = (const unsigned char*)bytes;
    const unsigned char* block = out.getData();
    // The test runs to the capacity rather than the size, since the whole block can move when the
    // buffer grows.
    if (p && block && p >= block && p < block + out.getCapacity()) {
        // Input inside the output: appending may move it, so read a copy.
        std::vector<unsigned char> copy(p, p + count);
        return charsetConvertToSink(*this, fromCodePage, toCodePage, copy.data(), count, sink);
    }
    return charsetConvertToSink(*this, fromCodePage, toCodePage, bytes, count, sink);
}

bool EncodingConvert::convertByNames(const char* fromCharset, const char* toCharset, const void* bytes,
                                     unsigned count, DataBuffer& out) {
    m_markersInInput = 0;
    int a = charsetNameToCodePage(fromCharset);
    int b = charsetNameToCodePage(toCharset);
    // An unknown name has to stop here: convert() takes code page 0 to mean no conversion, and
    // would copy the text and report success.
    if (a == 0 || b == 0) return false;
    return convert(a, b, bytes, count, out);
}

bool EncodingConvert::convertFromName(const char* fromCharset, int toCodePage, const void* bytes, unsigned count,
                                      DataBuffer& out) {
    m_markersInInput = 0;
    int a = charsetNameToCodePage(fromCharset);
    // Only the source name is checked. A toCodePage of 0 is still valid and makes convert() copy
    // the text unchanged.
    if (a == 0) return false;
    return convert(a, toCodePage, bytes, count, out);
}

bool EncodingConvert::convertFromAnsi(int toCodePage, const void* bytes, unsigned count, DataBuffer& out) {
    // The page is asked for on every call, so a changed override takes effect on the next
    // conversion.
    return convert(charsetAnsiCodePage(), toCodePage, bytes, count, out);
}

bool EncodingConvert::convertToAnsi(int fromCodePage, const void* bytes, unsigned count, DataBuffer& out) {
    return convert(fromCodePage, charsetAnsiCodePage(), bytes, count, out);
}

// Handles what lies outside the plain tables: copying, unknown pages, Mac Arabic order, ISO-2022
// framing, and targets that are written from a finished intermediate text. It calls itself for
// ISO-2022 sources, and nested() and keepBytes() call it too, so its writes to the engine's fields
// reach callers further up.
bool EncodingConvert::Impl::convert(E& e, int a, int b, const unsigned char* p, unsigned n, CharsetSink& out) {
    if (b == 0) b = a;
    // Runs before the pages are checked, so equal pages copy the text even when no table exists
    // for them. A byte order mark is copied along.
    if (a == 0 || a == b) {
        if (p && n) out.put(p, n);
        return true;
    }
    if (!isConvertibleCodePage(a) || !isConvertibleCodePage(b)) return keepBytes(e, a, b, p, n, out);

    // Declared out here because p points into it until the function returns.
    std::vector<unsigned char> arabic;
    if (a == 10004) {
        arabic.assign(p, p + n);
        rearrangeMacArabic(arabic);
        p = arabic.empty() ? nullptr : arabic.data();
    } else if (isIso2022Jp(a) || a == 50225) {
        DataBuffer scratch;
        if (a == 50225) {
            Korean korean;
            korean.iso2022krToEucKr(p, n, scratch);
        } else {
            Japanese japanese;
            japanese.iso2022jpToShiftJis(p, n, scratch);
        }
        // Input that holds nothing but escape sequences, or nothing at all, is a success with no
        // output.
        if (scratch.getSize() == 0) return true;
        // One level deep at most, since 949 and 932 are not ISO-2022 pages. From here on the error
        // handlers see the unwrapped bytes and page as the source.
        return convert(e, a == 50225 ? 949 : 932, b, scratch.getData(), scratch.getSize(), out);
    }

    // Set after the recursive branch above, and read by the error handlers: they need the source
    // page to give back original bytes and the target page for nested conversions.
    e.m_markersInInput = 0;
    e.m_sourceCodePage = a;
    e.m_targetCodePage = b;

    if (b == 65000 || b == 65005 || b == 65006) {
        DataBuffer scratch;
        DataBufferSink scratchSink(scratch);
        // On failure this returns before anything reaches out, unlike the ISO-2022 branch below,
        // which writes what it has and then reports the failure.
        if (!convertCore(e, a, b == 65000 ? 1200 : 65001, p, n, scratchSink)) return false;
        DataBuffer written;
        bool ok = b == 65000   ? utf16ToUtf7(scratch, written)
                  : b == 65005 ? utf8ToUtf32Le(scratch, written)
                               : utf8ToUtf32Be(scratch, written);
        if (written.getSize()) out.put(written.getData(), written.getSize());
        return ok;
    }
    if (b == 1201) {
        // Everything is built low byte first and swapped at the end. A nested conversion must
        // therefore aim at 1200 as well, or its units would be swapped twice.
        e.m_targetCodePage = 1200;
        VectorSink scratch;
        convertCore(e, a, 1200, p, n, scratch);
        Stager st(out);
        for (unsigned i = 0; i + 1 < scratch.size(); i += 2) {
            st.byte(scratch.m_bytes[i + 1]);
            st.byte(scratch.m_bytes[i]);
        }
        return true;
    }
    if (isIso2022Jp(b) || b == 50225) {
        DataBuffer scratch;
        DataBufferSink scratchSink(scratch);
        // The text first becomes plain 949 or 932 bytes; the escape sequences are added afterwards
        // over the whole text.
        bool ok = convertCore(e, a, b == 50225 ? 949 : 932, p, n, scratchSink);
        if (scratch.getSize()) {
            DataBuffer framed;
            if (b == 50225) {
                Korean korean;
                korean.eucKrToIso2022kr(scratch.getData(), scratch.getSize(), framed);
            } else {
                Japanese japanese;
                japanese.shiftJisToIso2022jp(scratch.getData(), scratch.getSize(), framed);
            }
            if (framed.getSize()) out.put(framed.getData(), framed.getSize());
        }
        return ok;
    }
    return convertCore(e, a, b, p, n, out);
}

// A code page this engine cannot convert: rather than lose the text, the
// bytes go through as they are (widened to units for a UTF-16 family
// target; as UTF-8 when the source is a Unicode or ISO-2022 form), and the
// conversion reports failure.
bool EncodingConvert::Impl::keepBytes(E& e, int a, int b, const unsigned char* p, unsigned n, CharsetSink& out) {
    // Even empty input reports failure here, because the page itself is not supported.
    if (!p || !n) return false;
    if (!isConvertibleCodePage(a)) {
        if (isUnicodeForm(b) && isConvertibleCodePage(b)) {
            VectorSink widened;
            {
                // The inner block ends this Stager before widened is read, so no staged bytes are
                // missed.
                Stager st(widened);
                // Each byte becomes the unit of the same value, so E9 gives U+00E9.
                for (unsigned i = 0; i < n; ++i) st.unit(p[i]);
            }
            convert(e, 1200, b, widened.data(), widened.size(), out);
        } else {
            out.put(p, n);
        }
        return false;
    }
    // At this point a is convertible and b is the unknown page. The result of convert() is ignored
    // because failure is reported either way.
    if (isUnicodeForm(a) || isIso2022Jp(a) || a == 50225)
        convert(e, a, 65001, p, n, out);
    else
        out.put(p, n);
    return false;
}

// Brings the source to UTF-16LE or UTF-8 if it is neither of those nor a table page, then runs one
// or two stages. Empty input, or a lone byte order mark, succeeds and writes nothing.
bool EncodingConvert::Impl::convertCore(E& e, int a, int b, const unsigned char* p, unsigned n, CharsetSink& out) {
    if (!p || n == 0) return true;
    if (a == 65001 && n >= 3 && p[0] == 0xEF && p[1] == 0xBB && p[2] == 0xBF) {
        p += 3;
        n -= 3;
        if (!n) return true;
    }
    // A byte order mark outranks the declared order: text labelled 1200 that starts with FE FF is
    // read as 1201. The mark itself is not converted.
    if (a == 1200 || a == 1201) {
        if (n >= 2 && p[0] == 0xFE && p[1] == 0xFF) {
            a = 1201;
            p += 2;
            n -= 2;
            if (!n) return true;
        } else if (n >= 2 && p[0] == 0xFF && p[1] == 0xFE) {
            a = 1200;
            p += 2;
            n -= 2;
            if (!n) return true;
        }
    }
    // Needed although convert() already compared the pages, since the mark may have changed a:
    // 1201 text starting with FF FE going to 1200 is copied from after the mark.
    if (a == b) {
        out.put(p, n);
        return true;
    }

    bool pivoted = true;
    // Must live as long as the stages below, because p is pointed at its data.
    DataBuffer pivot;
    if (a == 1201) {
        // An odd last byte is left out, as are up to three trailing bytes in the UTF-32 branch
        // below.
        unsigned units = n / 2;
        if (!units) return true;
        std::vector<unsigned char> swapped(units * 2);
        for (unsigned i = 0; i < units; ++i) {
            swapped[2 * i] = p[2 * i + 1];
            swapped[2 * i + 1] = p[2 * i];
        }
        pivot.append(swapped.data(), units * 2);
        a = 1200;
    } else if (a == 65006) {
        unsigned values = n / 4;
        if (!values) return true;
        std::vector<unsigned char> reversed(values * 4);
        for (unsigned i = 0; i < values * 4; i += 4) {
            reversed[i] = p[i + 3];
            reversed[i + 1] = p[i + 2];
            reversed[i + 2] = p[i + 1];
            reversed[i + 3] = p[i];
        }
        DataBuffer le;
        le.append(reversed.data(), values * 4);
        utf32LeToUtf8(le, pivot);
        a = 65001;
    } else if (a == 65005 || a == 65000) {
        // The input is only read: lend it to the converter rather than copy it.
        DataBuffer input;
        input.borrowData(const_cast<unsigned char*>(p), n);
        if (a == 65005) {
            utf32LeToUtf8(input, pivot);
            a = 65001;
        } else {
            // Malformed UTF-7 still gives the units it holds; only the later
            // stages decide the result.
            utf7ToUtf16(input, pivot);
            a = 1200;
        }
    } else {
        pivoted = false;
    }
    if (pivoted) {
        p = pivot.getData();
        n = pivot.getSize();
        if (!n || !p) return true;
    }

    if (a == 1200) {
        // A single stage writes the final output, so error text must carry no markers and FD EF in
        // the input is ordinary text.
        e.m_writeMarkers = e.m_markersInInput = 0;
        out.reserveMore(n / 2 + 4);
        if (b == 1200) {
            out.put(p, n);
            return true;
        }
        bool r = b == 65001 ? utf16ToUtf8(e, p, n, out) : utf16ToCodePage(e, b, p, n, out);
        return r;
    }
    if (b == 1200) {
        e.m_writeMarkers = e.m_markersInInput = 0;
        // A source byte gives at most one UTF-16 unit, so two bytes per source byte are enough
        // unless error text is added.
        out.reserveMore(2 * n);
        bool r = a == 65001 ? utf8ToUtf16(e, p, n, out) : codePageToUtf16(e, a, p, n, out);
        return r;
    }
    // Reached for UTF-32 sources that were turned into UTF-8 above; a source that was UTF-8 from
    // the start has already returned.
    if (a == 65001 && b == 65001) {
        out.put(p, n);
        return true;
    }
    VectorSink utf16;
    utf16.reserveMore(2 * n + 4);
    // Neither side is UTF-16, so the first stage writes units into utf16 and the second reads
    // them. Error text from the first stage is already in its final form; the markers carry it
    // past the second stage's mapping. The two flags must be switched between the stages and
    // cleared afterwards.
    e.m_writeMarkers = 1;
    e.m_markersInInput = 0;
    bool first = a == 65001 ? utf8ToUtf16(e, p, n, utf16) : codePageToUtf16(e, a, p, n, utf16);
    e.m_writeMarkers = 0;
    e.m_markersInInput = 1;
    out.reserveMore(utf16.size() / 2 + 4);
    bool second = true;
    if (utf16.size())
        second = b == 65001 ? utf16ToUtf8(e, utf16.data(), utf16.size(), out)
                            : utf16ToCodePage(e, b, utf16.data(), utf16.size(), out);
    e.m_writeMarkers = e.m_markersInInput = 0;
    // The second stage runs even when the first met bad input, so the text is converted as far as
    // possible and the failure is still reported.
    return first && second;
}

bool EncodingConvert::Impl::utf16ToUtf8(E& e, const unsigned char* p, unsigned n, CharsetSink& out) {
    if (!p || !n) return true;
    bool ok = true;
    if (n & 1) {
        ok = false;
        --n;
        if (!n) return false;
    }
    Stager st(out);
    bool markers = readingMarkers(e);
    unsigned i = 0;
    while (i + 1 < n) {
        if (markers) {
            unsigned skip = passMarker(p + i, n - i, 4, st);
            if (skip) {
                i += skip;
                continue;
            }
        }
        unsigned u = p[i] | (p[i + 1] << 8);
        i += 2;
        // Zero units write nothing here, while utf16ToMappedBytes() writes a zero byte for them.
        if (u == 0) continue;
        if (u < 0x80) {
            st.byte((unsigned char)u);
        } else if (u < 0x800) {
            st.byte((unsigned char)(0xC0 | (u >> 6)));
            st.byte((unsigned char)(0x80 | (u & 0x3F)));
        } else {
            // i already stands after the high surrogate, so this makes sure a whole second unit is
            // there to be read.
            if (u >= 0xD800 && u <= 0xDBFF && i + 1 < n) {
                unsigned low = p[i] | (p[i + 1] << 8);
                if (low >= 0xDC00 && low <= 0xDFFF) {
                    // Example: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600, written as F0
                    // 9F 98 80.
                    unsigned cp = 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00);
                    st.byte((unsigned char)(0xF0 | (cp >> 18)));
                    st.byte((unsigned char)(0x80 | ((cp >> 12) & 0x3F)));
                    st.byte((unsigned char)(0x80 | ((cp >> 6) & 0x3F)));
                    st.byte((unsigned char)(0x80 | (cp & 0x3F)));
                    i += 2;
                    continue;
                }
            }
            // A lone surrogate keeps its own three-byte form, so it survives
            // a round trip.
            st.byte((unsigned char)(0xE0 | (u >> 12)));
            st.byte((unsigned char)(0x80 | ((u >> 6) & 0x3F)));
            st.byte((unsigned char)(0x80 | (u & 0x3F)));
        }
    }
    return ok;
}

// Bad UTF-8 does not make the result false: it is dropped or handed to the error action, and the
// conversion goes on.
bool EncodingConvert::Impl::utf8ToUtf16(E& e, const unsigned char* p, unsigned n, CharsetSink& out) {
    if (!p || !n) return true;
    Stager st(out);
    unsigned i = 0;
    while (i < n) {
        unsigned char c = p[i];
        if (c < 0x80) {
            st.unit(c);
            ++i;
            continue;
        }
        unsigned cp = 0;
        unsigned len = utf8DecodeUnit(p + i, n - i, cp);
        if (len) {
            if (cp >= 0x10000) {
                // The reverse of the pairing in utf16ToUtf8(): 0x1F600 less 0x10000 is 0xF600,
                // whose upper and lower ten bits give D83D and DE00.
                st.unit(0xD800 + ((cp - 0x10000) >> 10));
                st.unit(0xDC00 + ((cp - 0x10000) & 0x3FF));
            } else {
                st.unit(cp);
            }
            i += len;
            continue;
        }
        // Without an action one byte is dropped and reading starts again at the next: E2 82 41
        // loses E2, then 82, and keeps the letter A.
        if (e.m_errorAction == 0)
            ++i;
        else
            i += onBadUtf8Sequence(e, p + i, n - i, st);
    }
    return true;
}

bool EncodingConvert::Impl::codePageToUtf16(E& e, int cp, const unsigned char* p, unsigned n, CharsetSink& out) {
    if (!p || !n) return true;
    // Has to come before the table is used: charsetTable() alone may return slots that are still
    // empty, and every lookup in them gives 0. It returns at once when the table is already
    // filled.
    loadToUnicodeTable(cp);
    const CodePageTable* t = charsetTable(cp);
    if (!t) return false;
    return charsetIsDoubleByteTable(cp) ? multiByteToUtf16(e, cp, *t, p, n, out) : singleByteToUtf16(e, *t, p, n, out);
}

bool EncodingConvert::Impl::singleByteToUtf16(E& e, const CodePageTable& t, const unsigned char* p, unsigned n,
                                              CharsetSink& out) {
    bool ok = true;
    Stager st(out);
    for (unsigned i = 0; i < n; ++i) {
        unsigned char b = p[i];
        // Byte 0 is not looked up, so a unit of 0 from the table can mean just one thing: the byte
        // has no mapping.
        unsigned u = b ? t.singleUnit(b) : 0;
        if (u || !b) {
            st.unit(u);
            continue;
        }
        ok = false;
        if (e.m_errorAction) onBadByte(e, b, st);
    }
    return ok;
}

// Tries the longest reading that fits at each position: a pair, then a four-byte GB18030 sequence,
// then a single byte. Only when all of them fail is the input bad.
bool EncodingConvert::Impl::multiByteToUtf16(E& e, int cp, const CodePageTable& t, const unsigned char* p,
                                             unsigned n, CharsetSink& out) {
    bool ok = true;
    Stager st(out);
    const bool gb18030 = charsetReadsGb18030(cp);
    unsigned i = 0;
    while (i < n) {
        unsigned char b = p[i];
        if (i + 1 < n) {
            unsigned u = t.pairUnit(b, p[i + 1]);
            if (u) {
                st.unit(u);
                i += 2;
                continue;
            }
            // Four-byte sequences have a digit 30 to 39 as second byte, which is no trail byte of
            // a 936 pair, so trying the pair first takes nothing from them. 90 30 81 30 gives
            // U+10000, written as D800 DC00.
            unsigned four = gb18030 ? charsetGb18030FourByte(p + i, n - i) : 0;
            if (four >= 0x10000) {
                st.unit(0xD800 + ((four - 0x10000) >> 10));
                st.unit(0xDC00 + ((four - 0x10000) & 0x3FF));
                i += 4;
                continue;
            }
            if (four) {
                st.unit(four);
                i += 4;
                continue;
            }
        }
        // Without the identity flag, ASCII bytes go through the table like the others, because the
        // page may give some of them another meaning.
        if (b == 0 || (b < 0x80 && t.asciiToUnicode())) {
            st.unit(b);
            ++i;
            continue;
        }
        unsigned u = t.singleUnit(b);
        if (u) {
            st.unit(u);
            ++i;
            continue;
        }
        ok = false;
        // onBadMultiByte() may read a second byte, so a bad byte at the very end is handled alone.
        if (i + 1 >= n) {
            if (e.m_errorAction) onBadByte(e, b, st);
            ++i;
        } else if (e.m_errorAction == 0) {
            // Without an action the follower is not dropped with the bad byte but read again, as
            // it may begin a valid character.
            ++i;
        } else {
            i += onBadMultiByte(e, p + i, st);
        }
    }
    return ok;
}

bool EncodingConvert::Impl::utf16ToCodePage(E& e, int cp, const unsigned char* p, unsigned n, CharsetSink& out) {
    if (!p || !n) return true;
    loadFromUnicodeTable(cp);
    const CodePageTable* t = charsetTable(cp);
    if (!t) return false;
    if (cp == 28596 || cp == 1256) {
        // Arabic-Indic digits are written as the ASCII digits these pages carry.
        std::vector<unsigned char> copy(p, p + (n & ~1u));
        for (size_t i = 0; i + 1 < copy.size(); i += 2) {
            unsigned u = copy[i] | (copy[i + 1] << 8);
            if ((u >= 0x660 && u <= 0x669) || (u >= 0x6F0 && u <= 0x6F9)) {
                // Both digit ranges keep the value in the low four bits: U+0665 and U+06F5 both
                // become 0x35, the digit 5. The change is made in a copy because the input belongs
                // to the caller.
                copy[i] = (unsigned char)(0x30 + (u & 0x0F));
                copy[i + 1] = 0;
            }
        }
        if (copy.empty()) return false;
        return utf16ToMappedBytes(e, *t, copy.data(), (unsigned)copy.size(), out);
    }
    return utf16ToMappedBytes(e, *t, p, n, out);
}

// Looks up units one at a time, so a surrogate pair is treated as two separate units. An odd last
// byte is ignored, and input without one whole unit returns false.
bool EncodingConvert::Impl::utf16ToMappedBytes(E& e, const CodePageTable& t, const unsigned char* p, unsigned n,
                                               CharsetSink& out) {
    n &= ~1u;
    if (!n) return false;
    bool ok = true;
    bool markers = readingMarkers(e);
    Stager st(out);
    unsigned i = 0;
    while (i + 1 < n) {
        if (markers) {
            unsigned skip = passMarker(p + i, n - i, 3, st);
            if (skip) {
                i += skip;
                continue;
            }
        }
        unsigned u = p[i] | (p[i + 1] << 8);
        if (u < 0x80 && t.asciiFromUnicode()) {
            st.byte((unsigned char)u);
            i += 2;
            continue;
        }
        unsigned code = t.bytesOfUnit((uint16_t)u);
        if (code) {
            // bytesOfUnit() packs a pair with the lead byte on top: U+3042 in 932 is 0x82A0,
            // written as 82 and then A0.
            if (code > 0xFF) st.byte((unsigned char)(code >> 8));
            st.byte((unsigned char)code);
        } else if (u == 0) {
            st.byte(0);
        } else {
            ok = false;
            if (e.m_errorAction) {
                // The flag also tells which stage this is: convertCore() sets it for the second of
                // two stages, where the unit came from another code page and its original bytes
                // can be worked out again.
                if (e.m_markersInInput)
                    onUnmappedInSecondStage(e, p + i, st);
                else
                    onBadUtf16Unit(e, p + i, st);
            }
        }
        i += 2;
    }
    return ok;
}
