/*
 * Implements a growable byte string that keeps a null after its last byte, so C string functions
 * and length-based ones can work on the same block. Appends work out the room they need, go
 * through growTo() when the block is too small, then write the bytes, the length and the null.
 * Trimming, chopping and removal work in place, while substring replacement, XML escaping and CRLF
 * conversion build a second buffer and copy it back through setSb(). An object that gets no memory
 * points at one shared static byte, which must not be freed, so code that frees m_data has to rule
 * that byte out first.
 */
#include "core/StringBuffer.h"

#include <cassert>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <new>

#include "core/DataBuffer.h"
#include "core/ExtPtrArray.h"
#include "core/SystemCalls.h"
#include "core/TextSearch.h"
#include "crypto/Md5.h"

namespace {
// The constructors store this value and the destructor zeroes it, so SB_CHECK() can catch a call
// on a destroyed object in builds where assert is active.
const unsigned char kStringBufferMarker = 0xAA;
// Shared by every object that could not get memory; only its first byte is
// ever written, and only with 0.
char g_emptyText[1] = {0};

inline bool stringBufferIsWs(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
// Changes ASCII letters only, so the IgnoreCase comparisons match bytes from 0x80 up exactly,
// unlike toLowerCase() and toUpperCase().
inline unsigned char upperAscii(unsigned char c) { return (c >= 'a' && c <= 'z') ? c - 32 : c; }
const char kStringBufferHexDigits[] = "0123456789ABCDEF";

// Takes a 64-bit size so that a caller's sum such as length + 1 cannot wrap before it is checked.
// The memory must come from malloc, because the blocks are released with free().
char* allocText(long long n) {
    if (n <= 0 || n > INT_MAX) return nullptr;
    return static_cast<char*>(malloc(static_cast<size_t>(n)));
}

// A character that is no hex digit yields its low four bits: 'G' (0x47) gives 7, and decoding goes
// on.
int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return (static_cast<unsigned char>(c) & 0x0F);  // not rejected, meaningless value
}
}  // namespace

#define SB_CHECK() assert(m_marker == kStringBufferMarker)

// Tries a normal block, then a tiny one, then falls back to the shared byte, so m_data is never
// null. The capacity counts the terminating null: 202 bytes hold a text of 201.
StringBuffer::StringBuffer() : m_marker(kStringBufferMarker), m_data(nullptr), m_capacity(0), m_length(0), m_growth(202) {
    m_data = allocText(202);
    m_capacity = 202;
    if (!m_data) {
        m_data = allocText(4);
        m_capacity = 4;
    }
    if (!m_data) {
        m_data = g_emptyText;
        m_capacity = 1;
    }
    m_data[0] = 0;
}

// The block fits exactly: "abc" gets a capacity of 4, so the first append already has to grow it.
// A null pointer gives an empty text, and so does one of INT_MAX bytes or more.
StringBuffer::StringBuffer(const char* s) : m_marker(kStringBufferMarker), m_data(nullptr), m_capacity(0), m_length(0), m_growth(200) {
    size_t n = s ? strlen(s) : 0;
    if (n >= static_cast<size_t>(INT_MAX)) n = 0;
    long long cap = s ? static_cast<long long>(n) + 1 : 4;
    m_data = allocText(cap);
    if (!m_data) {
        m_data = g_emptyText;
        m_capacity = 1;
        m_data[0] = 0;
        return;
    }
    m_capacity = static_cast<int>(cap);
    if (n) memcpy(m_data, s, n);
    m_length = static_cast<int>(n);
    m_data[m_length] = 0;
}

// Copies by length, so null bytes inside the text survive. The copy is a tight block with the
// default growth step, whatever spare room or step the other object has.
StringBuffer::StringBuffer(const StringBuffer& other)
    : MailObject(), m_marker(kStringBufferMarker), m_data(nullptr), m_capacity(0), m_length(0), m_growth(200) {
    m_data = allocText(static_cast<long long>(other.m_length) + 1);
    if (!m_data) {
        m_data = g_emptyText;
        m_capacity = 1;
        m_data[0] = 0;
        return;
    }
    m_capacity = other.m_length + 1;
    memcpy(m_data, other.m_data, static_cast<size_t>(other.m_length));
    m_length = other.m_length;
    m_data[m_length] = 0;
}

// The bytes may contain nulls, as n alone sets the length. If memory runs out the object is simply
// empty, which is why callers that need the copy compare its m_length with n afterwards.
StringBuffer::StringBuffer(const char* bytes, int n, int growth)
    : m_marker(kStringBufferMarker), m_data(nullptr), m_capacity(0), m_length(0), m_growth(growth > 0 ? growth : 200) {
    if (!bytes || n < 0) n = 0;
    m_data = allocText(static_cast<long long>(n) + 1);
    if (!m_data) {
        m_data = g_emptyText;
        m_capacity = 1;
        m_data[0] = 0;
        return;
    }
    m_capacity = n + 1;
    if (n) memcpy(m_data, bytes, static_cast<size_t>(n));
    m_length = n;
    m_data[n] = 0;
}

// The argument also becomes the growth step, and it must include the null's byte.
StringBuffer::StringBuffer(int initialCapacity)
    : m_marker(kStringBufferMarker), m_data(nullptr), m_capacity(0), m_length(0),
      m_growth(initialCapacity > 0 ? initialCapacity : 200) {
    m_data = allocText(m_growth);
    if (!m_data) {
        m_data = g_emptyText;
        m_capacity = 1;
    } else {
        m_capacity = m_growth;
    }
    m_data[0] = 0;
}

StringBuffer::~StringBuffer() {
    SB_CHECK();
    m_marker = 0;
    if (m_data != g_emptyText) free(m_data);
    m_data = reinterpret_cast<char*>(static_cast<uintptr_t>(0xDDDDDDDDu));
    m_capacity = m_length = m_growth = static_cast<int>(0xDDDDDDDDu);
}

// Moves the text into a larger block; on false the old block, text and capacity are untouched. A
// default buffer (capacity 202, step 202) that gets 300 bytes asks for 202 + 300 + 1 = 503, and
// its step then becomes 251.
bool StringBuffer::growTo(long long newCapacity, bool adjustStep) {
    // Callers ask for the room they need plus the growth step; the step is a
    // wish, so near the 32-bit limit it is cut, never the need (checked by them).
    if (newCapacity > INT_MAX) newCapacity = INT_MAX;
    // The capacity must exceed the length, or the null copied below would not fit.
    if (newCapacity <= m_length) return false;
    char* p = allocText(newCapacity);
    if (!p) return false;
    memcpy(p, m_data, static_cast<size_t>(m_length) + 1);
    if (m_data != g_emptyText) free(m_data);
    m_data = p;
    m_capacity = static_cast<int>(newCapacity);
    // The step becomes half of the new capacity at every size (geometric growth): a fixed cap
    // would make a large text cost quadratic copying.
    if (adjustStep && m_growth < m_capacity) m_growth = m_capacity / 2;
    return true;
}

// Drops the block and starts again with one growth step of room. clear() is the cheaper choice
// when the block can be kept.
void StringBuffer::resetToEmpty() {
    if (m_data != g_emptyText) free(m_data);
    m_data = allocText(m_growth > 0 ? m_growth : 202);
    m_capacity = m_growth > 0 ? m_growth : 202;
    if (!m_data) {
        m_data = g_emptyText;
        m_capacity = 1;
    }
    m_length = 0;
    m_data[0] = 0;
}

bool StringBuffer::checkMarker() const { return m_marker == kStringBufferMarker; }

// ---- appending and setting ----

bool StringBuffer::append(const char* s) {
    SB_CHECK();
    if (!s || !*s) return true;
    size_t n = strlen(s);
    // Compared by subtraction before anything is added, so the new length and its null still fit
    // an int.
    if (n >= static_cast<size_t>(INT_MAX) - static_cast<size_t>(m_length)) return false;
    long long need = static_cast<long long>(m_length) + static_cast<long long>(n);
    // Equality also means growth, because the null needs a byte of its own: a capacity of 202 is
    // full at length 201.
    if (need >= m_capacity) {
        if (s >= m_data && s < m_data + m_capacity) {
            // A text inside this very buffer: copy it before the block moves.
            StringBuffer copy(s, static_cast<int>(n), 0);
            if (copy.m_length != static_cast<int>(n)) return false;
            // The copy lies in a block of its own, so this second call cannot come back to this
            // branch.
            return append(copy.m_data);
        }
        if (!growTo(m_growth + need + 1, true)) return false;
    }
    memcpy(m_data + m_length, s, n);
    m_length += static_cast<int>(n);
    m_data[m_length] = 0;
    return true;
}

// Takes bytes by count, so nulls among them are stored and counted. Nothing to append counts as
// success; false means that the text is unchanged.
bool StringBuffer::appendN(const char* p, int n) {
    SB_CHECK();
    if (!p || n <= 0) return true;
    long long need = static_cast<long long>(m_length) + n;
    if (need >= INT_MAX) return false;
    if (need >= m_capacity) {
        if (p >= m_data && p < m_data + m_capacity) {
            // Appending part of this very text: copy it before the block moves.
            StringBuffer copy(p, n, 0);
            if (copy.m_length != n) return false;
            return appendN(copy.m_data, n);
        }
        long long cap = m_growth + need;
        // Leaves a byte for the null even if the growth step is zero.
        if (cap < need + 1) cap = need + 1;
        if (!growTo(cap, true)) return false;
    }
    // When no growth was needed, p may still lie in this block and its range may reach the
    // destination, so the regions can overlap and memcpy would not do.
    memmove(m_data + m_length, p, static_cast<size_t>(n));
    m_length += n;
    m_data[m_length] = 0;
    return true;
}

// Appending an object to itself works on a copy, which keeps the source apart from the text being
// extended.
bool StringBuffer::appendSb(const StringBuffer& other) {
    if (&other == this) {
        StringBuffer copy(*this);
        return appendN(copy.m_data, copy.m_length);
    }
    return appendN(other.m_data, other.m_length);
}

bool StringBuffer::appendBytesFromDb(const DataBuffer& db) {
    // A larger size would turn negative in the cast below, and appendN() would then report success
    // without adding anything.
    if (db.getSize() > static_cast<unsigned>(INT_MAX)) return false;
    return appendN(reinterpret_cast<const char*>(db.getData()), static_cast<int>(db.getSize()));
}

// A c of 0 is stored and counted too, but the methods built on strstr, strchr or strcmp will see
// the text end there.
bool StringBuffer::appendChar(char c) {
    SB_CHECK();
    if (m_length + 1 >= m_capacity) {
        if (m_length >= INT_MAX - 1) return false;  // no room for the byte and its null
        long long cap = static_cast<long long>(m_growth) + m_length + 1;
        if (cap < m_length + 2LL) cap = m_length + 2LL;
        if (!growTo(cap, true)) return false;
    }
    m_data[m_length++] = c;
    m_data[m_length] = 0;
    return true;
}

bool StringBuffer::appendCharN(char c, int n) {
    if (n <= 0) return true;
    // After this succeeds, n bytes and the null fit behind the current text, so the writes below
    // need no further check.
    if (!expectNumBytes(n)) return false;
    memset(m_data + m_length, c, static_cast<size_t>(n));
    m_length += n;
    m_data[m_length] = 0;
    return true;
}

// Writes one to four bytes by the size of cp: 0x20AC gives E2 82 AC. The value is encoded as it
// comes, with no test for surrogates or for an upper limit, so the caller must pass a valid code
// point.
bool StringBuffer::appendUtf8CodePoint(unsigned cp) {
    char b[4];
    int n;
    if (cp < 0x80) {
        b[0] = (char)cp;
        n = 1;
    } else if (cp < 0x800) {
        b[0] = (char)(0xC0 | (cp >> 6));
        b[1] = (char)(0x80 | (cp & 0x3F));
        n = 2;
    } else if (cp < 0x10000) {
        b[0] = (char)(0xE0 | (cp >> 12));
        b[1] = (char)(0x80 | ((cp >> 6) & 0x3F));
        b[2] = (char)(0x80 | (cp & 0x3F));
        n = 3;
    } else {
        b[0] = (char)(0xF0 | (cp >> 18));
        b[1] = (char)(0x80 | ((cp >> 12) & 0x3F));
        b[2] = (char)(0x80 | ((cp >> 6) & 0x3F));
        b[3] = (char)(0x80 | (cp & 0x3F));
        n = 4;
    }
    return appendN(b, n);
}

// Digits are produced from the last to the first, so the buffer is filled from its end. The
// longest result, "-2147483648", takes 11 characters and a null, which fits in 16 bytes.
bool StringBuffer::appendInt(int v) {
    char buf[16];
    int i = 15;
    buf[i] = 0;
    // Work on the unsigned magnitude so that INT_MIN needs no special case.
    unsigned u = v < 0 ? 0u - static_cast<unsigned>(v) : static_cast<unsigned>(v);
    // The body runs at least once, so that 0 gives "0" and not an empty string.
    do {
        buf[--i] = static_cast<char>('0' + u % 10);
        u /= 10;
    } while (u);
    if (v < 0) buf[--i] = '-';
    return append(buf + i);
}

bool StringBuffer::appendUInt(unsigned v) {
    char buf[16];
    int i = 15;
    buf[i] = 0;
    do {
        buf[--i] = static_cast<char>('0' + v % 10);
        v /= 10;
    } while (v);
    return append(buf + i);
}

bool StringBuffer::appendInt64(long long v) {
    char buf[24];
    int i = 23;
    buf[i] = 0;
    // Negating in unsigned arithmetic is defined for the smallest value too, whose 20 characters
    // and null fit in the 24 bytes.
    unsigned long long u = v < 0 ? 0ull - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v);
    do {
        buf[--i] = static_cast<char>('0' + u % 10);
        u /= 10;
    } while (u);
    if (v < 0) buf[--i] = '-';
    return append(buf + i);
}

bool StringBuffer::appendHex(const unsigned char* p, int n) {
    if (!p || n <= 0) return true;
    char chunk[256];
    int used = 0;
    for (int i = 0; i < n; ++i) {
        chunk[used++] = kStringBufferHexDigits[p[i] >> 4];
        chunk[used++] = kStringBufferHexDigits[p[i] & 15];
        // Two characters are added per byte and the chunk size is even, so the count meets it
        // exactly, after 128 input bytes.
        if (used == static_cast<int>(sizeof chunk)) {
            if (!appendN(chunk, used)) return false;
            used = 0;
        }
    }
    return appendN(chunk, used);
}

// Prints 16 bytes to a line in groups of two: the bytes 01 02 03 give "0102 03". A full line ends
// with a line feed in place of the blank, and an unfinished last line gets no line feed.
bool StringBuffer::appendHexDump(const unsigned char* p, int n) {
    if (!p || n <= 0) return true;
    char chunk[128];
    int used = 0;
    for (int i = 0; i < n; ++i) {
        // One byte adds at most three characters, so flushing above 124 keeps the index within the
        // 128.
        if (used > static_cast<int>(sizeof chunk) - 4) {
            if (!appendN(chunk, used)) return false;
            used = 0;
        }
        int col = i % 16;
        chunk[used++] = kStringBufferHexDigits[p[i] >> 4];
        chunk[used++] = kStringBufferHexDigits[p[i] & 15];
        if (col == 15)
            chunk[used++] = '\n';
        else if (col % 2 == 1)
            chunk[used++] = ' ';
    }
    return appendN(chunk, used);
}

void StringBuffer::appendLastWindowsError() { appendWindowsErrorText(sys::lastError()); }

void StringBuffer::appendWindowsErrorText(unsigned code) {
    int before = m_length;
    sys::appendErrorText(code, *this);
    // Trims only when the lookup added something, and then at both ends of the whole text, not
    // just around the new part.
    if (m_length != before) trim2();
}

bool StringBuffer::prepend(const char* s) {
    SB_CHECK();
    if (!s || !*s) return true;
    size_t n = strlen(s);
    if (n >= static_cast<size_t>(INT_MAX) - static_cast<size_t>(m_length)) return false;
    long long need = static_cast<long long>(m_length) + static_cast<long long>(n);
    if (need >= m_capacity) {
        // s may point into this text: keep a copy across the reallocation.
        StringBuffer copy(s);
        if (copy.m_length != static_cast<int>(n)) return false;
        // The step is left alone here, so a prepend that grows the block does not change how far
        // later appends reach.
        if (!growTo(m_growth + need + 1, false)) return false;
        memmove(m_data + n, m_data, static_cast<size_t>(m_length) + 1);
        memcpy(m_data, copy.m_data, n);
    } else {
        // s may point into this text, and the memmove below would shift the bytes under it, so
        // they are set aside first.
        char* tmp = static_cast<char*>(malloc(n));
        if (!tmp) return false;
        memcpy(tmp, s, n);
        memmove(m_data + n, m_data, static_cast<size_t>(m_length) + 1);
        memcpy(m_data, tmp, n);
        free(tmp);
    }
    m_length += static_cast<int>(n);
    return true;
}

// Puts a '0' in front of an odd number of hex digits, which keeps the value: "ABC" becomes "0ABC".
void StringBuffer::padToEvenLength() {
    if (m_length % 2 == 1) prepend("0");
}

bool StringBuffer::setString(const char* s) {
    SB_CHECK();
    if (!s || !*s) {
        clear();
        return true;
    }
    if (s >= m_data && s < m_data + m_capacity) {
        // A tail of this very text: move it down in place.
        size_t n = strlen(s);
        // clear() must not run first in this case: it writes a null at the start of the block,
        // which would destroy the source when s is m_data. The ranges overlap, hence memmove.
        memmove(m_data, s, n + 1);
        m_length = static_cast<int>(n);
        return true;
    }
    size_t n = strlen(s);
    // Tested before clear(), so a text that is too long leaves the old one in place. If growing
    // fails later, the old text is already gone.
    if (n >= static_cast<size_t>(INT_MAX)) return false;
    clear();
    return appendN(s, static_cast<int>(n));
}

bool StringBuffer::setSb(const StringBuffer& other) {
    // Without this test clear() would empty the source as well.
    if (&other == this) return true;
    clear();
    return appendN(other.m_data, other.m_length);
}

// Makes room for n more bytes and their null without changing the text or its length. As long as
// no more than n bytes are then appended, the block does not move.
bool StringBuffer::expectNumBytes(int n) {
    SB_CHECK();
    if (n <= 0) return true;
    long long need = static_cast<long long>(m_length) + n;
    if (need >= INT_MAX) return false;
    if (need >= m_capacity) return growTo(m_growth + need + 1, true);
    return true;
}

// Keeps the block and its capacity, so refilling a cleared buffer often needs no allocation.
void StringBuffer::clear() {
    SB_CHECK();
    m_length = 0;
    m_data[0] = 0;
}

void StringBuffer::minimizeMemory() {
    SB_CHECK();
    // A gain of four bytes or fewer is not worth a copy. The shared byte also leaves here, so the
    // free() below needs no comparison of its own.
    if (m_data == g_emptyText || m_capacity <= m_length + 4) return;
    char* p = allocText(static_cast<long long>(m_length) + 1);
    if (!p) return;
    memcpy(p, m_data, static_cast<size_t>(m_length) + 1);
    free(m_data);
    m_data = p;
    m_capacity = m_length + 1;
}

// Takes over the block of db without copying it; db's size includes the null, so a size of 6 gives
// a length of 5. On refusal this text is empty and db keeps its data. The block is later released
// with free(), so it must have come from malloc.
void StringBuffer::takeDataBuffer(DataBuffer& db) {
    clear();
    // The buffer must end with its null byte and own its block.
    if (db.getSize() < 2 || db.isBorrowed() || db.getSize() > static_cast<unsigned>(INT_MAX)) return;
    if (db.getData()[db.getSize() - 1] != 0) return;
    // Both are read before releaseData(), after which db no longer holds the block they describe.
    unsigned size = db.getSize();
    unsigned cap = db.getCapacity();
    char* block = static_cast<char*>(db.releaseData());
    if (m_data != g_emptyText) free(m_data);
    m_data = block;
    m_length = static_cast<int>(size - 1);
    m_capacity = cap > static_cast<unsigned>(INT_MAX) ? INT_MAX : static_cast<int>(cap);
    m_growth = 1024;
}

// Hands the block to the caller, who must release it with free(), and gives this object a new
// empty one. The result can be null if the text was the shared byte and even one byte could not be
// allocated.
char* StringBuffer::releaseString(int* lengthOut) {
    SB_CHECK();
    char* p = m_data;
    if (lengthOut) *lengthOut = m_length;
    if (p == g_emptyText) {
        // The caller frees what it gets: never hand out the shared text.
        p = static_cast<char*>(malloc(1));
        if (p) p[0] = 0;
    }
    // Pointing at the shared byte first keeps resetToEmpty() from freeing the block that was just
    // handed out.
    m_data = g_emptyText;
    m_capacity = 1;
    m_length = 0;
    resetToEmpty();
    return p;
}

// ---- reading ----

char StringBuffer::charAt(int i) const {
    // An index outside the text gives 0, which a caller cannot tell from a null byte stored inside
    // it.
    if (i < 0 || i >= m_length) return 0;
    return m_data[i];
}

char StringBuffer::lastChar() const { return m_length ? m_data[m_length - 1] : 0; }

// Reads leading digits after blanks and a sign and ignores what follows: "12abc" gives 12, and a
// text without digits gives 0. The limit in the loop is one above INT_MAX so that the smallest int
// can be reached: "-99999999999" gives -2147483648, and without the sign 2147483647.
int StringBuffer::intValue() const {
    const char* p = m_data;
    while (*p == ' ' || *p == '\t' || *p == '\r' || *p == '\n' || *p == '\f' || *p == '\v') ++p;
    bool neg = false;
    if (*p == '-' || *p == '+') neg = (*p++ == '-');
    long long v = 0;
    while (*p >= '0' && *p <= '9') {
        v = v * 10 + (*p++ - '0');
        if (v > 2147483648LL) v = 2147483648LL;  // saturate rather than overflow
    }
    if (neg) v = -v;
    if (v > INT_MAX) v = INT_MAX;
    return static_cast<int>(v);
}

bool StringBuffer::containsChar(char c) const {
    // The terminating null counts as contained.
    if (c == 0) return true;
    return memchr(m_data, c, static_cast<size_t>(m_length)) != nullptr;
}

int StringBuffer::countChar(char c) const {
    int n = 0;
    for (int i = 0; i < m_length; ++i)
        if (m_data[i] == c) ++n;
    return n;
}

bool StringBuffer::containsSubstring(const char* s) const { return s && strstr(m_data, s) != nullptr; }

// An empty s is not found here, whereas containsSubstring() reports it as found.
bool StringBuffer::containsSubstringNoCase(const char* s) const {
    return s && *s && stristr(m_data, s) != nullptr;
}

bool StringBuffer::beginsWith(const char* s) const {
    if (!s) return false;
    size_t n = strlen(s);
    // The length test comes first so that memcmp stays inside the text. An empty s matches.
    return n <= static_cast<size_t>(m_length) && memcmp(m_data, s, n) == 0;
}

bool StringBuffer::beginsWithIgnoreCase(const char* s) const {
    if (!s) return false;
    size_t n = strlen(s);
    if (n > static_cast<size_t>(m_length)) return false;
    for (size_t i = 0; i < n; ++i)
        if (upperAscii(m_data[i]) != upperAscii(s[i])) return false;
    return true;
}

bool StringBuffer::endsWith(const char* s) const {
    if (!s) return false;
    size_t n = strlen(s);
    if (n > static_cast<size_t>(m_length)) return false;
    return memcmp(m_data + m_length - n, s, n) == 0;
}

bool StringBuffer::endsWithIgnoreCase(const char* s) const {
    if (!s) return false;
    size_t n = strlen(s);
    if (n > static_cast<size_t>(m_length)) return false;
    const char* t = m_data + m_length - n;
    for (size_t i = 0; i < n; ++i)
        if (upperAscii(t[i]) != upperAscii(s[i])) return false;
    return true;
}

// A null pointer equals an empty text. strcmp stops at the first null, so bytes behind an embedded
// one are ignored here but compared in equalsSb().
bool StringBuffer::equals(const char* s) const {
    if (!s) return m_length == 0;
    return strcmp(m_data, s) == 0;
}

bool StringBuffer::equalsSb(const StringBuffer& other) const {
    return m_length == other.m_length && memcmp(m_data, other.m_data, static_cast<size_t>(m_length)) == 0;
}

bool StringBuffer::equalsIgnoreCase(const char* s) const {
    if (!s) return m_length == 0;
    const char* a = m_data;
    while (*a && *s) {
        if (upperAscii(*a) != upperAscii(*s)) return false;
        ++a;
        ++s;
    }
    // Both must have ended; otherwise "abc" would equal "abcd".
    return *a == 0 && *s == 0;
}

bool StringBuffer::equalsIgnoreCaseSb(const StringBuffer& other) const {
    if (m_length != other.m_length) return false;
    for (int i = 0; i < m_length; ++i)
        if (upperAscii(m_data[i]) != upperAscii(other.m_data[i])) return false;
    return true;
}

// Compares as unsigned bytes, so 0xE9 sorts after 'z' even where char is signed. The result is
// exactly -1, 0 or 1.
int StringBuffer::compare(const char* s) const {
    if (!s) s = "";
    const unsigned char* a = reinterpret_cast<const unsigned char*>(m_data);
    const unsigned char* b = reinterpret_cast<const unsigned char*>(s);
    while (*a && *a == *b) {
        ++a;
        ++b;
    }
    if (*a == *b) return 0;
    return *a < *b ? -1 : 1;
}

// Looks at the first n bytes; an n that is zero, negative or beyond the length means the whole
// text. An empty text passes.
bool StringBuffer::is7bit(int n) const {
    if (n <= 0 || n > m_length) n = m_length;
    for (int i = 0; i < n; ++i)
        if (static_cast<unsigned char>(m_data[i]) >= 0x80) return false;
    return true;
}

// ---- editing ----

void StringBuffer::trim2() {
    int end = m_length;
    while (end > 0 && stringBufferIsWs(m_data[end - 1])) --end;
    // Scanning only up to the new end makes a text of nothing but blanks come out with length 0.
    // For "  ab " the end is 4 and the start 2, which leaves two bytes to move.
    int start = 0;
    while (start < end && stringBufferIsWs(m_data[start])) ++start;
    if (start > 0) memmove(m_data, m_data + start, static_cast<size_t>(end - start));
    m_length = end - start;
    m_data[m_length] = 0;
}

void StringBuffer::trimSpacesAndTabs() {
    int end = m_length;
    while (end > 0 && (m_data[end - 1] == ' ' || m_data[end - 1] == '\t')) --end;
    int start = 0;
    while (start < end && (m_data[start] == ' ' || m_data[start] == '\t')) ++start;
    if (start > 0) memmove(m_data, m_data + start, static_cast<size_t>(end - start));
    m_length = end - start;
    m_data[m_length] = 0;
}

// Turns a run of blanks, TABs and line ends into one space, also at the ends of the text: " a\r\n
// b" becomes " a b". The write index never passes the read index, so this works in place.
void StringBuffer::collapseWhitespace() {
    int out = 0;
    bool lastBlank = false;
    for (int i = 0; i < m_length; ++i) {
        char c = m_data[i];
        if (c == '\t' || c == '\r' || c == '\n') c = ' ';
        if (c == ' ') {
            if (lastBlank) continue;
            lastBlank = true;
        } else {
            lastBlank = false;
        }
        m_data[out++] = c;
    }
    m_length = out;
    m_data[out] = 0;
}

void StringBuffer::shortenBy(int n) {
    if (n <= 0) return;
    m_length = n >= m_length ? 0 : m_length - n;
    m_data[m_length] = 0;
}

void StringBuffer::chopAtChar(char c) {
    char* p = strchr(m_data, c);
    // strchr finds the terminating null for a c of 0, so that case is left out explicitly.
    if (!p || c == 0) return;
    m_length = static_cast<int>(p - m_data);
    m_data[m_length] = 0;
}

// Cuts at the last c and drops it if removeIt is set: "a/b/c" with '/' becomes "a/b", otherwise
// "a/b/". A text without c stays whole.
void StringBuffer::chopAtLastChar(char c, bool removeIt) {
    if (c == 0) return;
    char* p = strrchr(m_data, c);
    if (!p) return;
    m_length = static_cast<int>(p - m_data) + (removeIt ? 0 : 1);
    m_data[m_length] = 0;
}

void StringBuffer::chopAtSubstring(const char* s, bool keepIt) {
    if (!s || !*s) return;
    char* p = strstr(m_data, s);
    if (!p) return;
    m_length = static_cast<int>(p - m_data) + (keepIt ? static_cast<int>(strlen(s)) : 0);
    m_data[m_length] = 0;
}

void StringBuffer::removeBeforeChar(char c, bool alsoIt) {
    if (c == 0) return;
    char* p = strchr(m_data, c);
    if (!p) return;
    int start = static_cast<int>(p - m_data) + (alsoIt ? 1 : 0);
    // The extra byte carries the null along. For "key=val" with '=' and alsoIt, start is 4 and
    // "val" moves down.
    memmove(m_data, m_data + start, static_cast<size_t>(m_length - start) + 1);
    m_length -= start;
}

void StringBuffer::removeChunk(int pos, int n) {
    // A range that does not lie fully inside the text is ignored rather than cut to fit. The sum
    // is made in 64 bits so that a large n cannot wrap.
    if (pos < 0 || n < 0 || pos >= m_length || static_cast<long long>(pos) + n > m_length) return;
    memmove(m_data + pos, m_data + pos + n, static_cast<size_t>(m_length - pos - n) + 1);
    m_length -= n;
}

void StringBuffer::removeCharOccurances(char c) { removeCharFrom(c, 0); }

void StringBuffer::removeCharFrom(char c, int pos) {
    if (pos < 0) pos = 0;
    if (pos >= m_length) return;
    int out = pos;
    for (int i = pos; i < m_length; ++i)
        if (m_data[i] != c) m_data[out++] = m_data[i];
    m_length = out;
    m_data[out] = 0;
}

// Bytes from 0x80 up are kept, so multi-byte UTF-8 characters stay whole while blanks and other
// ASCII punctuation drop out.
void StringBuffer::keepNameChars() {
    int out = 0;
    for (int i = 0; i < m_length; ++i) {
        unsigned char c = static_cast<unsigned char>(m_data[i]);
        bool keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c >= 0x80 ||
                    c == '.' || c == '-' || c == '_' || c == ':' || c == '!';
        if (keep) m_data[out++] = static_cast<char>(c);
    }
    m_length = out;
    m_data[out] = 0;
}

void StringBuffer::replaceCharInPlace(char a, char b) {
    for (int i = 0; i < m_length; ++i)
        if (m_data[i] == a) m_data[i] = b;
}

void StringBuffer::replaceCharsInPlace(const char* set, char c) {
    if (!set) return;
    int n = 0;
    while (n < 5 && set[n]) ++n;  // at most five, never past a shorter set's end
    for (int i = 0; i < m_length; ++i)
        if (memchr(set, m_data[i], static_cast<size_t>(n))) m_data[i] = c;
}

bool StringBuffer::replaceFirst(const char* find, const char* repl) {
    if (!find || !*find) return false;
    char* p = strstr(m_data, find);
    if (!p) return false;
    size_t fl = strlen(find);
    size_t pos = static_cast<size_t>(p - m_data);
    // The result is built apart, so repl may point into this text, and running out of memory while
    // building leaves the text as it was. A null repl just removes the match.
    StringBuffer result;
    if (!result.appendN(m_data, static_cast<int>(pos)) || !result.append(repl) ||
        !result.append(m_data + pos + fl))
        return false;
    return setSb(result);
}

int StringBuffer::replaceAllOccurances(const char* find, const char* repl) {
    if (!find || !*find) return 0;
    const char* p = strstr(m_data, find);
    if (!p) return 0;
    size_t fl = strlen(find);
    StringBuffer result;
    const char* from = m_data;
    int count = 0;
    while (p) {
        if (!result.appendN(from, static_cast<int>(p - from)) || !result.append(repl)) return 0;
        ++count;
        // The search goes on behind the match in the old text, so a replacement that contains find
        // is not replaced again: "a" to "aa" ends, and "aaa" with "aa" to "b" gives "ba" and a
        // count of 1.
        from = p + fl;
        p = strstr(from, find);
    }
    if (!result.append(from)) return 0;
    setSb(result);
    return count;
}

void StringBuffer::encodeXmlSpecial() {
    bool any = false;
    // A first look avoids building a second buffer for a text that needs no escape.
    for (int i = 0; i < m_length && !any; ++i) {
        char c = m_data[i];
        any = c == '&' || c == '<' || c == '>' || c == '"';
    }
    if (!any) return;
    StringBuffer out;
    for (int i = 0; i < m_length; ++i) {
        switch (m_data[i]) {
            case '&': out.append("&amp;"); break;
            case '<': out.append("&lt;"); break;
            case '>': out.append("&gt;"); break;
            case '"': out.append("&quot;"); break;
            default: out.appendChar(m_data[i]);
        }
    }
    setSb(out);
}

void StringBuffer::toCrlf() {
    // Existing CRs go first, or CR LF would become CR CR LF. A CR without a LF is therefore lost
    // as well.
    removeCharOccurances('\r');
    int lf = countChar('\n');
    if (!lf) return;
    // Sized for the final text and its null: "a\nb\n" has length 4 and two LFs, so 7 bytes hold
    // the 6 characters and the null.
    StringBuffer out(m_length + lf + 1);
    for (int i = 0; i < m_length; ++i) {
        if (m_data[i] == '\n') out.appendChar('\r');
        out.appendChar(m_data[i]);
    }
    setSb(out);
}

void StringBuffer::crlfToLf() { replaceAllOccurances("\r\n", "\n"); }

// Shifts bytes 0xC0 to 0xDF as well as ASCII letters, so it suits single-byte Latin text and not
// UTF-8, where a lead byte 0xC3 would become 0xE3. It stops at the first null byte.
void StringBuffer::toLowerCase() {
    for (unsigned char* p = reinterpret_cast<unsigned char*>(m_data); *p; ++p) {
        if ((*p >= 'A' && *p <= 'Z') || (*p >= 0xC0 && *p <= 0xDF)) *p = static_cast<unsigned char>(*p + 0x20);
    }
}

void StringBuffer::toUpperCase() {
    for (unsigned char* p = reinterpret_cast<unsigned char*>(m_data); *p; ++p) {
        if ((*p >= 'a' && *p <= 'z') || *p >= 0xE0) *p = static_cast<unsigned char>(*p - 0x20);
    }
}

// Shuffles the bytes in an order drawn from an MD5 digest of the length times the byte sum.
// Neither number changes when bytes trade places, so the same order can be computed again from the
// shuffled text. If the table cannot be allocated, the text stays as it is.
void StringBuffer::permuteByMd5() {
    int n = m_length;
    if (n < 2) return;
    int* perm = static_cast<int*>(malloc(static_cast<size_t>(n) * sizeof(int)));
    if (!perm) return;
    uint64_t sum = 0;
    for (int i = 0; i < n; ++i) {
        perm[i] = i;
        sum += static_cast<unsigned char>(m_data[i]);
    }
    // Signed 64-bit product, computed without signed overflow.
    uint64_t x = static_cast<uint64_t>(static_cast<int64_t>(n)) * sum;
    unsigned char le[8];
    // Writing the product out low byte first gives the same digest on machines of either byte
    // order.
    for (int k = 0; k < 8; ++k) le[k] = static_cast<unsigned char>(x >> (8 * k));
    unsigned char d[16];
    Md5::digestBytes(le, 8, d);
    int j = 0, k = 0;
    for (int i = 0; i < n; ++i) {
        // Mixes the table entry and a digest byte into j, with the 16 digest bytes used in
        // rotation. The sum is 64 bits wide because j and perm[i] can together exceed an int.
        j = static_cast<int>((static_cast<long long>(j) + perm[i] + d[k]) % n);
        int t = perm[i];
        perm[i] = perm[j];
        perm[j] = t;
        k = (k + 1) % 16;
    }
    // The entries name swap partners, not final places, so the direction matters: undoing the
    // shuffle means making the same swaps with i rising from 0.
    for (int i = n - 1; i >= 0; --i) {
        char t = m_data[i];
        m_data[i] = m_data[perm[i]];
        m_data[perm[i]] = t;
    }
    free(perm);
}

// ---- producing other objects ----

void StringBuffer::split(ExtPtrArray& out, char sep, bool quoteAware, bool escapeAware) const {
    // An empty text gives no parts, but empty fields between or after separators do count: "a,,b"
    // gives three parts and "a," gives two.
    if (m_length == 0) return;
    StringBuffer* part = new (std::nothrow) StringBuffer();
    if (!part) return;
    bool escaped = false, inQuotes = false;
    for (int i = 0; i < m_length; ++i) {
        char c = m_data[i];
        // Escapes are looked at before quotes, so an escaped quote does not open or close a quoted
        // stretch. Backslashes and quotes stay in the part: a\,b,c gives a\,b and c.
        if (escapeAware && escaped) {
            part->appendChar(c);
            escaped = false;
        } else if (escapeAware && c == '\\') {
            part->appendChar(c);
            escaped = true;
        } else if (quoteAware && c == '"') {
            part->appendChar(c);
            inQuotes = !inQuotes;
        } else if (quoteAware && inQuotes) {
            part->appendChar(c);
        } else if (c == sep) {
            part->minimizeMemory();
            // Once appendPtr() accepts a part, it is out's to keep; a refused one is deleted here
            // and the split ends with the parts delivered so far.
            if (!out.appendPtr(part)) {
                delete part;
                return;
            }
            part = new (std::nothrow) StringBuffer();
            if (!part) return;
        } else {
            part->appendChar(c);
        }
    }
    // The text behind the last separator has none to close it, so it is delivered here, even if
    // empty.
    part->minimizeMemory();
    if (!out.appendPtr(part)) delete part;
}

void StringBuffer::splitOnString(const StringBuffer& sep, ExtPtrArray& out, int maxParts) const {
    if (sep.m_length == 0) return;
    StringBuffer copy(*this);
    const char* p = copy.m_data;
    const char* end = p + copy.m_length;
    size_t sl = static_cast<size_t>(sep.m_length);
    int taken = 0;
    while (p < end && *p) {
        // Skipping separators at the start of a part means that empty parts are dropped, unlike in
        // split(): "a----b" on "--" gives just "a" and "b".
        if (strncmp(p, sep.m_data, sl) == 0) {
            p += sl;
            continue;
        }
        const char* hit = strstr(p, sep.m_data);
        const char* stop = hit ? hit : end;
        if (stop > p) {
            StringBuffer* part = new (std::nothrow) StringBuffer(p, static_cast<int>(stop - p), 0);
            if (part && !out.appendPtr(part)) delete part;
        }
        ++taken;
        // The rest of the text is left out, not joined to the last part: "a,b,c" with a limit of 2
        // gives "a" and "b". Zero means no limit.
        if (maxParts != 0 && taken >= maxParts) return;
        if (!hit) return;
        p = hit + sl;
    }
}

void StringBuffer::splitNameValue(StringBuffer& name, StringBuffer& value) const {
    // Both outputs are emptied before the text is read, so neither may be this object.
    name.clear();
    value.clear();
    if (m_length == 0) return;
    const char* p = m_data;
    while (stringBufferIsWs(*p)) ++p;
    // The first '=' divides, so later ones belong to the value. Without one the whole text becomes
    // the name and the value stays empty.
    const char* eq = strchr(p, '=');
    if (!eq) {
        name.append(p);
        name.trim2();
        return;
    }
    name.appendN(p, static_cast<int>(eq - p));
    name.trim2();
    p = eq + 1;
    while (stringBufferIsWs(*p)) ++p;
    if (*p == '"') ++p;
    value.append(p);
    // Trimmed before the test for a closing quote, so that name = "x y" followed by blanks still
    // gives x y.
    value.trim2();
    if (value.lastChar() == '"') value.shortenBy(1);
}

bool StringBuffer::decodeHexInto(DataBuffer& out) const {
    unsigned char chunk[500];
    int used = 0;
    int i = 0;
    // With an odd number of digits the first stands alone as a low half: "ABC" gives 0A BC, the
    // same bytes as after padToEvenLength().
    if (m_length % 2 == 1) {
        chunk[used++] = static_cast<unsigned char>(hexValue(m_data[0]));
        i = 1;
    }
    for (; i + 1 < m_length; i += 2) {
        chunk[used++] = static_cast<unsigned char>(hexValue(m_data[i]) * 16 + hexValue(m_data[i + 1]));
        // One byte is added per pair, so the count meets the chunk size exactly. Chunks already
        // passed to out remain there if a later append fails.
        if (used == static_cast<int>(sizeof chunk)) {
            if (!out.append(chunk, static_cast<unsigned>(used))) return false;
            used = 0;
        }
    }
    return out.append(chunk, static_cast<unsigned>(used));
}
