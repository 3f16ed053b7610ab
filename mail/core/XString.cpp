/*
 * Keeps one text in several encodings, with a flag for each form that tells whether it is current.
 * Setting or editing writes one form and marks the others stale through onlyCurrent; a getter
 * first calls the matching make...Current method, which converts from a form that is still
 * current. An edit must therefore bring its form up to date before changing it. The UTF-16 buffer
 * carries a two-byte terminator that counts in its size, so code that adds text takes it off first
 * and puts it back afterwards. A separate verdict remembers whether the text fits the ANSI code
 * page.
 */
#include "core/XString.h"

#include <climits>
#include <cstring>

#include "charset/EncodingConvert.h"
#include "charset/MkCharset.h"
#include "core/Utf16Case.h"

namespace {
const int kUtf16 = 1200;
const int kUtf8 = 65001;

// The comparison stops at the first byte that differs, so a terminated string shorter than three
// bytes is not read past its end. Null comes back as null.
const char* skipBom(const char* s) {
    if (s && static_cast<unsigned char>(s[0]) == 0xEF && static_cast<unsigned char>(s[1]) == 0xBB &&
        static_cast<unsigned char>(s[2]) == 0xBF)
        return s + 3;
    return s;
}

bool convertInto(int from, int to, const void* p, unsigned n, DataBuffer& out) {
    EncodingConvert conv;
    return conv.convert(from, to, p, n, out);
}

// Converts into a buffer of its own and replaces out only afterwards. When the conversion reports
// failure, whatever it produced is still stored in out, and false tells the caller that the result
// is not faithful. Empty input succeeds with an empty result.
bool convertToSb(int from, int to, const void* p, unsigned n, StringBuffer& out, unsigned reserve = 0) {
    DataBuffer db;
    if (reserve) db.ensureCapacity(reserve);
    bool ok = n ? convertInto(from, to, p, n, db) : true;
    out.clear();
    // appendN takes an int length, so a larger result cannot be passed on; out stays empty then.
    if (db.getSize() > static_cast<unsigned>(INT_MAX)) return false;
    out.appendN(reinterpret_cast<const char*>(db.getData()), static_cast<int>(db.getSize()));
    return ok;
}

// Counts units up to the terminator, not bytes; null counts as 0.
unsigned wideLength(const wchar_t* s) {
    unsigned n = 0;
    if (s)
        while (s[n]) ++n;
    return n;
}

// Maps 'a' (97) to 'A' (65) and leaves everything outside a-z alone, so accented letters still
// differ by case.
inline unsigned short foldAscii(unsigned short u) { return (u >= 'a' && u <= 'z') ? u - 32 : u; }
}  // namespace

// The 8-bit forms start as a default text would after minimizeMemory (one
// byte, the default growth step), without first taking the 202-byte block.
XString::XString()
    : m_ansiVerdict(AnsiUnknown), m_utf16Valid(true), m_ansiValid(true), m_utf8Valid(true), m_ansi(nullptr, 0, 202),
      m_utf8(nullptr, 0, 202) {
    // The terminator alone: a first append would reserve 20,000 bytes, and
    // most texts never hold UTF-16 at all.
    m_utf16.ensureCapacity(2);
    terminateUtf16();
}

XString::~XString() {}

// Only appends, so the buffer must hold no terminator when this is called: either it was just
// cleared or filled, or shorten(2) removed the old one.
void XString::terminateUtf16() {
    static const unsigned char zeros[2] = {0, 0};
    m_utf16.append(zeros, 2);
}

// Three units take 8 bytes with the terminator, and (8 - 2) / 2 gives 3. The size test keeps the
// subtraction from wrapping on a buffer without a terminator.
unsigned XString::utf16Units() const {
    unsigned size = m_utf16.getSize();
    return size >= 2 ? (size - 2) / 2 : 0;
}

// Changes flags only. The bytes of a stale form stay in place until it is rebuilt or cleared.
void XString::onlyCurrent(bool utf16, bool ansi, bool utf8) {
    m_utf16Valid = utf16;
    m_ansiValid = ansi;
    m_utf8Valid = utf8;
}

void XString::clear() {
    m_ansiVerdict = AnsiUnknown;
    m_utf16.clear();
    terminateUtf16();
    m_ansi.clear();
    m_ansi.minimizeMemory();
    m_utf8.clear();
    m_utf8.minimizeMemory();
    // Three empty forms agree with each other, so all of them are current and no getter has to
    // convert.
    onlyCurrent(true, true, true);
}

void XString::copyFrom(const XString& other) {
    // Without this test a self-copy would clear the UTF-16 form before reading it.
    if (&other == this) return;
    m_ansiVerdict = other.m_ansiVerdict;
    m_utf16Valid = other.m_utf16Valid;
    m_ansiValid = other.m_ansiValid;
    m_utf8Valid = other.m_utf8Valid;
    m_utf16.clear();
    // The copied bytes already include the terminator, so none is added here.
    m_utf16.appendBuffer(other.m_utf16);
    m_ansi.setSb(other.m_ansi);
    m_utf8.setSb(other.m_utf8);
}

void XString::setFromUtf8(const char* s) {
    s = skipBom(s);
    if (!s || !*s) {
        clear();
        return;
    }
    m_utf8.setString(s);
    m_ansiVerdict = AnsiUnknown;
    onlyCurrent(false, false, true);
}

void XString::setFromUtf8N(const char* s, int n) {
    // Text whose first byte is 0 counts as empty, whatever n says.
    if (!s || n <= 0 || !*s) {
        clear();
        return;
    }
    // n is tested first so that the BOM check does not look beyond the n bytes given.
    if (n >= 3 && skipBom(s) != s) {
        s += 3;
        n -= 3;
    }
    // The input was nothing but a BOM.
    if (n == 0) {
        clear();
        return;
    }
    m_utf8.clear();
    m_utf8.appendN(s, n);
    m_ansiVerdict = AnsiUnknown;
    onlyCurrent(false, false, true);
}

void XString::setFromAnsi(const char* s) {
    if (!s || !*s) {
        clear();
        return;
    }
    m_ansi.setString(s);
    // Text that arrives in the code page is representable in it by definition, so no trial
    // conversion is needed later.
    m_ansiVerdict = AnsiYes;
    onlyCurrent(false, true, false);
}

void XString::setFromUtf8OrAnsi(const char* s, bool utf8) {
    if (utf8)
        setFromUtf8(s);
    else
        setFromAnsi(s);
}

void XString::setFromUtf16(const wchar_t* s) { setFromUtf16N(s, static_cast<int>(wideLength(s))); }

void XString::setFromUtf16N(const wchar_t* s, int n) {
    if (!s || n <= 0 || !s[0]) {
        clear();
        return;
    }
    // The length is doubled into a byte count below; the limit of 1,073,741,823 units keeps that
    // within 31 bits.
    if (static_cast<unsigned>(n) > 0x7FFFFFFFu / 2) {
        clear();
        return;
    }
    m_utf16.clear();
    m_utf16.append(s, static_cast<unsigned>(n) * 2);
    terminateUtf16();
    m_ansiVerdict = AnsiUnknown;
    onlyCurrent(true, false, false);
}

// ---- appending and editing ----

void XString::appendUtf8(const char* s) {
    if (!s) return;
    // The append must go onto the full current text; a stale UTF-8 form would otherwise be marked
    // current with old contents in it.
    makeUtf8Current();
    m_utf8.append(skipBom(s));
    // The added text may hold characters the code page lacks, so an earlier verdict no longer
    // applies.
    m_ansiVerdict = AnsiUnknown;
    onlyCurrent(false, false, true);
}

void XString::appendUtf8N(const char* s, int n) {
    if (!s || n <= 0) return;
    makeUtf8Current();
    if (n >= 3 && skipBom(s) != s) {
        s += 3;
        n -= 3;
    }
    m_utf8.appendN(s, n);
    m_ansiVerdict = AnsiUnknown;
    onlyCurrent(false, false, true);
}

void XString::prependUtf8(const char* s) {
    if (!s) return;
    makeUtf8Current();
    m_utf8.prepend(skipBom(s));
    m_ansiVerdict = AnsiUnknown;
    onlyCurrent(false, false, true);
}

void XString::appendAnsi(const char* s) {
    if (!s) return;
    makeAnsiCurrent();
    m_ansi.append(s);
    m_ansiVerdict = AnsiUnknown;
    onlyCurrent(false, true, false);
}

void XString::appendAnsiN(const char* s, int n) {
    if (!s || n <= 0) return;
    makeAnsiCurrent();
    m_ansi.appendN(s, n);
    m_ansiVerdict = AnsiUnknown;
    onlyCurrent(false, true, false);
}

void XString::appendUtf16(const wchar_t* s) {
    if (!s) return;
    appendUtf16N(s, static_cast<int>(wideLength(s)));
}

void XString::appendUtf16N(const wchar_t* s, int n) {
    if (!s || n <= 0) return;
    if (static_cast<unsigned>(n) > 0x7FFFFFFFu / 2) return;
    makeUtf16Current();
    // With "ab" the buffer holds 6 bytes. It shrinks to 4, one new unit makes 6, and the
    // terminator makes 8. Left in place, the old terminator would end the text before the new
    // units.
    m_utf16.shorten(2);
    m_utf16.append(s, static_cast<unsigned>(n) * 2);
    terminateUtf16();
    m_ansiVerdict = AnsiUnknown;
    onlyCurrent(true, false, false);
}

void XString::appendX(const XString& other) {
    // The source must not change while it is being read, so a self-append works from a copy; the
    // nested call then takes one of the branches below.
    if (&other == this) {
        XString copy;
        copy.copyFrom(other);
        appendX(copy);
        return;
    }
    // The other object is const and cannot convert itself, so one of its current forms is used as
    // it stands. The form chosen also becomes the only current one here.
    if (other.m_utf8Valid) {
        makeUtf8Current();
        m_utf8.appendSb(other.m_utf8);
        m_ansiVerdict = AnsiUnknown;
        onlyCurrent(false, false, true);
    } else if (other.m_utf16Valid) {
        unsigned units = other.utf16Units();
        if (units) appendUtf16N(reinterpret_cast<const wchar_t*>(other.m_utf16.getData()), static_cast<int>(units));
    } else if (other.m_ansiValid) {
        appendAnsiN(other.m_ansi.getString(), other.m_ansi.getSize());
    }
}

void XString::padToEvenLength() {
    // "ABC" becomes "0ABC"; an even length, including 0, is left alone.
    if (getNumChars() % 2 == 1) prependUtf8("0");
}

void XString::shortenBy(int n) {
    if (n <= 0) return;
    makeUtf16Current();
    unsigned units = utf16Units();
    // Cutting off everything, or more than there is, leaves an empty text instead of letting the
    // byte count below exceed the buffer.
    if (static_cast<unsigned>(n) >= units) {
        clear();
        return;
    }
    // The terminator goes together with the cut units: for n = 1 that is 4 bytes.
    m_utf16.shorten(2 + 2 * static_cast<unsigned>(n));
    terminateUtf16();
    m_ansiVerdict = AnsiUnknown;
    onlyCurrent(true, false, false);
}

void XString::toLowerCase() {
    makeUtf16Current();
    m_utf16.toLowerUtf16();
    m_ansiVerdict = AnsiUnknown;
    onlyCurrent(true, false, false);
}

void XString::replaceChar(char a, char b) {
    makeUtf16Current();
    char pair[2] = {a, b};
    DataBuffer wide;
    // Both characters are converted in one call. Exactly 4 bytes means that each became one UTF-16
    // unit; with any other size the text is left unchanged.
    convertInto(charsetAnsiCodePage(), kUtf16, pair, 2, wide);
    if (wide.getSize() == 4) {
        const unsigned char* w = wide.getData();
        // The terminator is taken off so that replacing the zero character cannot alter it.
        m_utf16.shorten(2);
        m_utf16.replaceUtf16Char(static_cast<unsigned short>(w[0] | (w[1] << 8)),
                                 static_cast<unsigned short>(w[2] | (w[3] << 8)));
        terminateUtf16();
    }
    m_ansiVerdict = AnsiUnknown;
    onlyCurrent(true, false, false);
}

// ---- forms ----

void XString::makeUtf16Current() {
    if (m_utf16Valid) return;
    // UTF-8 is preferred as the source because it can hold characters that the ANSI code page
    // cannot.
    if (m_utf8Valid) {
        m_utf16.clear();
        if (m_utf8.getSize()) convertInto(kUtf8, kUtf16, m_utf8.getString(), static_cast<unsigned>(m_utf8.getSize()), m_utf16);
        terminateUtf16();
    } else if (m_ansiValid) {
        m_utf16.clear();
        if (m_ansi.getSize())
            convertInto(charsetAnsiCodePage(), kUtf16, m_ansi.getString(), static_cast<unsigned>(m_ansi.getSize()), m_utf16);
        terminateUtf16();
    } else {
        // With no current form there is nothing to convert from, so the object falls back to an
        // empty text with all forms current.
        clear();
        return;
    }
    m_utf16Valid = true;
}

// The conversion also answers whether the text fits the code page, so the verdict is stored along
// the way and isAnsiRepresentable need not convert again.
void XString::makeAnsiCurrent() {
    if (m_ansiValid) return;
    int acp = charsetAnsiCodePage();
    if (m_utf8Valid) {
        bool ok = convertToSb(kUtf8, acp, m_utf8.getString(), static_cast<unsigned>(m_utf8.getSize()), m_ansi);
        m_ansiVerdict = ok ? AnsiYes : AnsiNo;
    } else if (m_utf16Valid) {
        unsigned units = utf16Units();
        if (units) {
            bool ok = convertToSb(kUtf16, acp, m_utf16.getData(), units * 2, m_ansi);
            m_ansiVerdict = ok ? AnsiYes : AnsiNo;
        } else {
            m_ansi.clear();
            m_ansiVerdict = AnsiYes;
        }
    } else {
        clear();
        return;
    }
    // The form counts as current even when the conversion failed; the verdict is what records the
    // failure.
    m_ansiValid = true;
}

void XString::makeUtf8Current() {
    if (m_utf8Valid) return;
    if (m_ansiValid) {
        unsigned len = static_cast<unsigned>(m_ansi.getSize());
        // The third size is only a starting capacity: 160 ANSI bytes reserve 160 + 10 + 4 = 174.
        // Non-ASCII characters take at least two bytes in UTF-8, so the result can be longer.
        convertToSb(charsetAnsiCodePage(), kUtf8, m_ansi.getString(), len, m_utf8, len + len / 16 + 4);
    } else if (m_utf16Valid) {
        unsigned units = utf16Units();
        if (units)
            convertToSb(kUtf16, kUtf8, m_utf16.getData(), units * 2, m_utf8);
        else
            m_utf8.clear();
    } else {
        clear();
        return;
    }
    m_utf8Valid = true;
}

const wchar_t* XString::getUtf16() {
    makeUtf16Current();
    return reinterpret_cast<const wchar_t*>(m_utf16.getData());
}

const char* XString::getAnsi() {
    makeAnsiCurrent();
    return m_ansi.getString();
}

const char* XString::getUtf8() {
    makeUtf8Current();
    return m_utf8.getString();
}

StringBuffer& XString::getUtf8Sb() {
    makeUtf8Current();
    return m_utf8;
}

bool XString::getConverted(const _mkCharset& cs, DataBuffer& out) {
    int cp = static_cast<int>(cs.m_codePage);
    if (m_utf16Valid) {
        out.clear();
        unsigned units = utf16Units();
        if (!units) return true;
        return convertInto(kUtf16, cp, m_utf16.getData(), units * 2, out);
    }
    // Text held only as ANSI goes through UTF-8, and that form stays current for later calls.
    makeUtf8Current();
    if (!m_utf8.getSize()) return true;
    return convertInto(kUtf8, cp, m_utf8.getString(), static_cast<unsigned>(m_utf8.getSize()), out);
}

bool XString::isAnsiRepresentable() {
    if (m_ansiVerdict == AnsiYes) return true;
    if (m_ansiVerdict == AnsiNo) return false;
    int acp = charsetAnsiCodePage();
    bool ok;
    // The trial result is kept apart from m_ansi until the outcome is known.
    StringBuffer converted;
    if (m_utf16Valid) {
        unsigned units = utf16Units();
        ok = units ? convertToSb(kUtf16, acp, m_utf16.getData(), units * 2, converted) : true;
    } else if (m_utf8Valid) {
        ok = convertToSb(kUtf8, acp, m_utf8.getString(), static_cast<unsigned>(m_utf8.getSize()), converted);
    } else {
        return true;  // only the ANSI form exists: it is ANSI by definition
    }
    if (ok) {
        // A successful trial is kept as the ANSI form, so a following getAnsi has nothing to
        // convert.
        m_ansi.setSb(converted);
        m_ansiValid = true;
        m_ansiVerdict = AnsiYes;
    } else {
        // No text is lost here, because this point is reached only when UTF-16 or UTF-8 is
        // current.
        m_ansi.clear();
        m_ansiValid = false;
        m_ansiVerdict = AnsiNo;
    }
    return ok;
}

int XString::getNumChars() {
    if (m_ansiValid) return m_ansi.getSize();
    // Counted this way, a character outside the BMP is a surrogate pair and counts as two.
    makeUtf16Current();
    return static_cast<int>(utf16Units());
}

// Asks a form that is already current, so the test never triggers a conversion.
bool XString::isEmpty() {
    if (m_utf8Valid) return m_utf8.isEmpty();
    if (m_ansiValid) return m_ansi.isEmpty();
    if (m_utf16Valid) return utf16Units() == 0;
    return true;
}

// ---- comparing ----

bool XString::equalsUtf8(const char* s) {
    makeUtf8Current();
    return m_utf8.equals(skipBom(s));
}

// Compares in UTF-16, ignoring case for ASCII letters only. A null or empty argument equals an
// empty text.
bool XString::equalsIgnoreCaseUtf8(const char* s) {
    s = skipBom(s);
    makeUtf16Current();
    DataBuffer other;
    if (s && *s) convertInto(kUtf8, kUtf16, s, static_cast<unsigned>(strlen(s)), other);
    unsigned units = utf16Units();
    // Folding never changes the number of units, so different sizes already mean different texts.
    if (other.getSize() != units * 2) return false;
    const unsigned char* a = m_utf16.getData();
    const unsigned char* b = other.getData();
    for (unsigned i = 0; i < units; ++i) {
        // The low byte comes first: 0x41, 0x00 gives 0x0041.
        unsigned short ua = static_cast<unsigned short>(a[2 * i] | (a[2 * i + 1] << 8));
        unsigned short ub = static_cast<unsigned short>(b[2 * i] | (b[2 * i + 1] << 8));
        if (foldAscii(ua) != foldAscii(ub)) return false;
    }
    return true;
}

bool XString::beginsWithUtf8(const char* s) {
    if (!s) return false;
    makeUtf8Current();
    return m_utf8.beginsWith(skipBom(s));
}

bool XString::endsWithUtf8(const char* s) {
    if (!s) return false;
    makeUtf8Current();
    return m_utf8.endsWith(skipBom(s));
}

bool XString::containsSubstringUtf8(const char* s) {
    if (!s) return false;
    makeUtf8Current();
    return m_utf8.containsSubstring(skipBom(s));
}

int XString::indexOfUtf8(const char* s) {
    if (!s) return -1;
    s = skipBom(s);
    makeUtf8Current();
    const char* hit = strstr(m_utf8.getString(), s);
    if (!hit) return -1;
    int before = static_cast<int>(hit - m_utf8.getString());
    if (before == 0) return 0;
    XString head;
    // strstr yields a byte offset, while callers get a character position, so the part before the
    // hit is measured as a text of its own. Looking for "x" in "é=x" hits at byte 3, and the head
    // "é=" has 2 characters, so the result is 2.
    head.setFromUtf8N(m_utf8.getString(), before);
    return head.getNumChars();
}
