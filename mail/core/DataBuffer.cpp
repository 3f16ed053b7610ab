/*
 * Implements a growable byte buffer whose block is either owned, and released with free, or
 * borrowed from the caller. The appending methods first check that the block is large enough and
 * owned; if not, reallocExact moves the content into a new owned block, so an append does not
 * write into borrowed memory. Edits in place, such as removeRange or byteSwap4, change the block
 * as it stands, borrowed or not. Shrinking mostly just lowers m_size and keeps the block for later
 * use.
 */
#include "core/DataBuffer.h"

#include <cassert>
#include <cstdlib>
#include <cstring>

#include "core/LogBase.h"
#include "core/StringBuffer.h"
#include "core/Utf16Case.h"

namespace {
const unsigned char kMarker = 0xDB;
const unsigned kMaxSize = 0xFFFFFFFFu;

// Capacity after an append of n bytes to a buffer of size bytes; 0 when the
// result would not fit in 32 bits.
unsigned appendCapacity(unsigned size, unsigned n) {
    // A rule applies when n is below nBelow and the size has reached sizeFrom. Rules run from
    // large to small, so the first hit gives the largest step. Each step equals its nBelow and
    // therefore covers n. With size 60000 and n 100 the last rule matches and gives 110000.
    struct Rule { unsigned nBelow, sizeFrom, step; };
    static const Rule rules[] = {
        {12000000, 12000000, 12000000}, {8000000, 8000000, 8000000}, {4000000, 4000000, 4000000},
        {3000000, 3000000, 3000000},    {2000000, 2000000, 2000000}, {1000000, 1000000, 1000000},
        {100000, 100000, 100000},       {50000, 50000, 50000},
    };
    unsigned long long cap = 0;
    for (const Rule& r : rules) {
        if (n < r.nBelow && size >= r.sizeFrom) {
            cap = static_cast<unsigned long long>(size) + r.step;
            break;
        }
    }
    // Small buffers, or large pieces, grow by n but at least by 20000: 5 bytes into an empty
    // buffer reserve 20000.
    if (!cap) cap = static_cast<unsigned long long>(size) + (n > 20000 ? n : 20000);
    // Never less than half the size again: with fixed steps a big buffer would
    // be copied once per step, and filling it would cost quadratic time.
    unsigned long long geometric = static_cast<unsigned long long>(size) + size / 2;
    // This takes over once half the size exceeds the step: at 30000000 bytes the step gives
    // 42000000, the half 45000000.
    if (cap < geometric) cap = geometric;
    unsigned long long need = static_cast<unsigned long long>(size) + n;
    if (need > kMaxSize) return 0;
    if (cap > kMaxSize) cap = kMaxSize;  // the step is a wish; the need is not
    return static_cast<unsigned>(cap);
}
// Capacity for the byte-wise appends: a fixed step of `step` bytes for small
// buffers, but the size-dependent steps of append() once the buffer is large,
// so that filling a big buffer byte by byte does not copy it quadratically.
unsigned byteAppendCapacity(unsigned size, unsigned n, unsigned step) {
    unsigned long long need = static_cast<unsigned long long>(size) + n;
    if (need > kMaxSize) return 0;
    // The step is added on top of the need, so callers that pass n as 0 still get room for their
    // few bytes.
    unsigned long long cap = need + step;
    // At 60000 bytes with a step of 10000 the sum is 70000, but appendCapacity gives 110000 and
    // wins.
    if (size >= 50000) {
        unsigned big = appendCapacity(size, n);
        if (big > cap) cap = big;
    }
    return cap > kMaxSize ? kMaxSize : static_cast<unsigned>(cap);
}
}  // namespace

// The constructors set the marker and the destructor clears it, so where assert is active, use of
// a destroyed or overwritten object stops here.
#define DB_CHECK() assert(m_marker == kMarker)

DataBuffer::DataBuffer() : m_marker(kMarker), m_borrowed(false), m_data(nullptr), m_size(0), m_capacity(0) {}

// Reserves n zeroed bytes while the size stays 0. If the allocation fails, the buffer is simply
// empty with capacity 0 and can still grow later.
DataBuffer::DataBuffer(unsigned n) : m_marker(kMarker), m_borrowed(false), m_data(nullptr), m_size(0), m_capacity(0) {
    if (n) {
        m_data = static_cast<unsigned char*>(calloc(n, 1));
        if (m_data) m_capacity = n;
    }
}

// Takes over a block that must come from malloc or calloc, since the destructor frees it. All n
// bytes count as content.
DataBuffer::DataBuffer(void* block, unsigned n)
    : m_marker(kMarker), m_borrowed(false), m_data(static_cast<unsigned char*>(block)), m_size(block ? n : 0),
      m_capacity(block ? n : 0) {}

DataBuffer::~DataBuffer() {
    DB_CHECK();
    m_marker = 0;
    freeBlock();
    m_size = m_capacity = 0;
}

// Leaves m_size and m_capacity alone; the caller must set them to match the new block.
void DataBuffer::freeBlock() {
    if (!m_borrowed) free(m_data);
    m_data = nullptr;
    m_borrowed = false;
}

// Moves the content into a new owned block of exactly m bytes, which is also how a borrowed buffer
// becomes an owned one. The old block is freed only after the copy. A smaller m cuts the content
// to m bytes, and m = 0 fails.
bool DataBuffer::reallocExact(unsigned m) {
    unsigned char* p = m ? static_cast<unsigned char*>(malloc(m)) : nullptr;
    if (!p) return false;  // out of memory: the buffer stays as it was
    unsigned keep = m_size < m ? m_size : m;
    if (keep) memcpy(p, m_data, keep);
    freeBlock();
    m_data = p;
    m_size = keep;
    m_capacity = m;
    return true;
}

// Here n is the total capacity wanted, not an addition to the size. A borrowed block that is large
// enough stays borrowed. Asking for 0 on a buffer without a block returns false.
bool DataBuffer::ensureCapacity(unsigned n) {
    DB_CHECK();
    if (m_capacity < n) return reallocExact(n);
    return m_data != nullptr;
}

void DataBuffer::minimizeMemory() {
    DB_CHECK();
    // Keeps m_size + 4 from wrapping around.
    if (m_size > kMaxSize - 4) return;
    if (m_capacity > m_size + 4) reallocExact(m_size + 4);
}

void DataBuffer::clear() { m_size = 0; }

void DataBuffer::secureClear() {
    if (m_data && m_size) {
        // Volatile keeps the compiler from dropping writes to memory that is not read again. The
        // loop runs over the current size, so this must be called before the size is lowered.
        volatile unsigned char* p = m_data;
        for (unsigned i = 0; i < m_size; ++i) p[i] = 0;
    }
    m_size = 0;
}

// Sets the size after bytes were written directly into the block, and never beyond the capacity.
void DataBuffer::setSizeClamped(unsigned n) { m_size = n > m_capacity ? m_capacity : n; }

void DataBuffer::shorten(unsigned n) { m_size = n >= m_size ? 0 : m_size - n; }

// Hands the block to the caller and leaves the buffer empty. The borrowed flag is lost here, so
// the caller must know whether the block is its own to free.
void* DataBuffer::releaseData() {
    void* p = m_data;
    m_data = nullptr;
    m_size = m_capacity = 0;
    m_borrowed = false;
    return p;
}

// Forgets the block without freeing it, as needed once another buffer holds the same pointer.
void DataBuffer::resetNoFree() {
    m_data = nullptr;
    m_size = m_capacity = 0;
    m_borrowed = false;
}

void DataBuffer::takeOwnership(DataBuffer& other) {
    // Without this check the buffer would free its own block and then keep the dangling pointer.
    if (&other == this) return;
    freeBlock();
    m_data = other.m_data;
    m_size = other.m_size;
    m_capacity = other.m_capacity;
    // The borrowed flag moves with the block, so a borrowed one is still not freed by the new
    // holder.
    m_borrowed = other.m_borrowed;
    other.resetNoFree();
}

void DataBuffer::takeData(DataBuffer* other) {
    if (other)
        takeOwnership(*other);
    else
        clear();
}

// The block must stay valid while the buffer uses it. The first append of any bytes copies it into
// owned memory, even when the capacity would do.
void DataBuffer::borrowData(void* block, unsigned n) {
    freeBlock();
    m_data = static_cast<unsigned char*>(block);
    m_size = m_capacity = block ? n : 0;
    m_borrowed = block != nullptr;
}

// Unlike borrowData, this makes the buffer free the block later, so it must come from malloc or
// calloc.
void DataBuffer::takeMemory(void* block, unsigned n) {
    freeBlock();
    m_data = static_cast<unsigned char*>(block);
    m_size = m_capacity = block ? n : 0;
    m_borrowed = false;
}

// ---- appending ----

bool DataBuffer::appendGrow(unsigned n) {
    unsigned cap = appendCapacity(m_size, n);
    if (!cap) return false;
    return reallocExact(cap);
}

bool DataBuffer::append(const void* p, unsigned n) {
    DB_CHECK();
    if (!p || !n) return true;
    // Subtracting avoids the wraparound that m_size + n could have in 32 bits.
    if (n > kMaxSize - m_size) return false;
    if (m_size + n > m_capacity || m_borrowed) {
        const unsigned char* src = static_cast<const unsigned char*>(p);
        if (m_data && src >= m_data && src < m_data + m_capacity) {
            // Appending part of this very buffer: copy it before the block moves.
            DataBuffer copy;
            if (!copy.append(p, n)) return false;
            // The source now lies outside this block, so the second call goes on to grow and copy.
            return append(copy.m_data, n);
        }
        // Either the block is too small, or it is borrowed with room to spare and is copied to an
        // owned block of the same capacity.
        if (m_size + n > m_capacity) {
            if (!appendGrow(n)) return false;
        } else if (!reallocExact(m_capacity)) {
            return false;
        }
    }
    // When nothing was reallocated, p may point into this same block, hence memmove.
    memmove(m_data + m_size, p, n);
    m_size += n;
    return true;
}

bool DataBuffer::appendChar(unsigned char c) {
    DB_CHECK();
    if (m_size == kMaxSize) return false;
    if (m_size + 1 > m_capacity || m_borrowed) {
        // The size is passed with n = 0 because the step already covers the one byte: a full
        // buffer of 1000 bytes grows to 11000.
        unsigned cap = m_size + 1 <= m_capacity ? m_capacity : byteAppendCapacity(m_size, 0, 10000);
        if (!reallocExact(cap)) return false;
    }
    m_data[m_size++] = c;
    return true;
}

bool DataBuffer::appendCharN(unsigned char c, unsigned n) {
    DB_CHECK();
    if (!n) return true;
    if (n > kMaxSize - m_size) return false;
    if (m_size + n > m_capacity || m_borrowed) {
        unsigned cap = m_size + n <= m_capacity ? m_capacity : byteAppendCapacity(m_size, n, 10000);
        if (!reallocExact(cap)) return false;
    }
    memset(m_data + m_size, c, n);
    m_size += n;
    return true;
}

bool DataBuffer::appendStr(const char* s) { return s ? append(s, static_cast<unsigned>(strlen(s))) : true; }

bool DataBuffer::appendSb(const StringBuffer& sb) {
    return append(sb.getString(), static_cast<unsigned>(sb.getSize()));
}

bool DataBuffer::appendBuffer(const DataBuffer& other) { return append(other.m_data, other.m_size); }

// Clips the range to what src holds: with 10 bytes, offset 8 and n = 5 append 2 bytes. An offset
// at or past the end appends nothing and still succeeds.
bool DataBuffer::appendRange(const DataBuffer& src, unsigned offset, unsigned n) {
    if (offset >= src.m_size) return true;
    unsigned avail = src.m_size - offset;
    return append(src.m_data + offset, n < avail ? n : avail);
}

bool DataBuffer::appendUtf16WithNull(const wchar_t* s) {
    static_assert(sizeof(wchar_t) == 2, "the mail library needs a 16-bit wchar_t");
    unsigned units = 0;
    if (s)
        while (s[units]) ++units;
    // Ensures that the text and its two-byte terminator together fit a 32-bit count.
    if (units > (kMaxSize - 2) / 2) return false;
    unsigned oldSize = m_size;
    if (units && !append(s, units * 2)) return false;
    static const unsigned char zeros[2] = {0, 0};
    if (!append(zeros, 2)) {
        // Takes the text off again, so a failed call leaves the content as it was.
        m_size = oldSize;
        return false;
    }
    return true;
}

// Returns the number of bytes appended, or 0 on failure with the content unchanged. 0xE9 becomes
// C3 A9 and 0x20AC becomes E2 82 AC.
int DataBuffer::appendUtf8Char(unsigned short cp) {
    unsigned char b[3];
    int n;
    if (cp < 0x80) {
        b[0] = static_cast<unsigned char>(cp);
        n = 1;
    } else if (cp < 0x800) {
        b[0] = static_cast<unsigned char>(0xC0 | (cp >> 6));
        b[1] = static_cast<unsigned char>(0x80 | (cp & 0x3F));
        n = 2;
    } else {
        b[0] = static_cast<unsigned char>(0xE0 | (cp >> 12));
        b[1] = static_cast<unsigned char>(0x80 | ((cp >> 6) & 0x3F));
        b[2] = static_cast<unsigned char>(0x80 | (cp & 0x3F));
        n = 3;
    }
    if (static_cast<unsigned>(n) > kMaxSize - m_size) return 0;
    if (m_size + n > m_capacity || m_borrowed) {
        unsigned cap = m_size + n <= m_capacity ? m_capacity : byteAppendCapacity(m_size, 0, 20000);
        if (!reallocExact(cap)) return 0;
    }
    memcpy(m_data + m_size, b, static_cast<size_t>(n));
    m_size += static_cast<unsigned>(n);
    return n;
}

// ---- reading ----

const unsigned char* DataBuffer::getDataAt(int i) const {
    if (!m_data || i < 0 || static_cast<unsigned>(i) >= m_size) return nullptr;
    return m_data + i;
}

// An empty buffer gives 0, which looks the same as a real zero byte.
unsigned char DataBuffer::firstByte() const { return (m_data && m_size) ? m_data[0] : 0; }

bool DataBuffer::equals(const DataBuffer& other) const {
    if (m_size != other.m_size) return false;
    // The size test comes first because empty buffers may have no block to compare.
    return m_size == 0 || memcmp(m_data, other.m_data, m_size) == 0;
}

bool DataBuffer::equalsBytes(const void* p, unsigned n) const {
    if (n != m_size) return false;
    if (n == 0) return true;
    if (!p) return false;
    return memcmp(m_data, p, n) == 0;
}

bool DataBuffer::containsByte(unsigned char b) const {
    return m_size && memchr(m_data, b, m_size) != nullptr;
}

bool DataBuffer::containsSubstring(const char* s, unsigned window) const {
    if (!s || !m_data) return false;
    size_t n = strlen(s);
    // The whole match must lie within the first window bytes; 0 searches everything. With window
    // 10 and a text of 4 bytes, the last start tried is 6.
    unsigned limit = (window == 0 || window > m_size) ? m_size : window;
    if (n == 0) return true;
    if (n > limit) return false;
    for (unsigned i = 0; i + n <= limit; ++i)
        if (m_data[i] == static_cast<unsigned char>(s[0]) && memcmp(m_data + i, s, n) == 0) return true;
    return false;
}

bool DataBuffer::is7bit() const {
    for (unsigned i = 0; i < m_size; ++i)
        if (m_data[i] >= 0x80) return false;
    return true;
}

void DataBuffer::toHexSb(StringBuffer& out) const {
    // Hex needs two characters per byte, and this limit keeps their number within int. Larger
    // content leaves out untouched.
    if (m_size > 0x3FFFFFFF) return;
    out.appendHex(m_data, static_cast<int>(m_size));
}

// ---- editing ----

void DataBuffer::removeRange(int pos, int n) {
    if (pos < 0 || n < 1 || static_cast<unsigned>(pos) > m_size) return;
    // The sum is taken in 64 bits so it cannot wrap. A range reaching past the end just cuts the
    // tail: size 10, pos 7, n 5 leaves 7 bytes.
    if (static_cast<unsigned long long>(pos) + static_cast<unsigned>(n) > m_size) {
        m_size = static_cast<unsigned>(pos);
        return;
    }
    unsigned from = static_cast<unsigned>(pos) + static_cast<unsigned>(n);
    // With size 10, pos 2 and n 3, the 5 bytes from offset 5 move down to offset 2 and the size
    // becomes 7.
    memmove(m_data + pos, m_data + from, m_size - from);
    m_size -= static_cast<unsigned>(n);
}

void DataBuffer::removeFromStart(unsigned n) {
    if (n >= m_size) {
        m_size = 0;
        return;
    }
    memmove(m_data, m_data + n, m_size - n);
    m_size -= n;
}

void DataBuffer::reverseBytes() {
    // Also keeps m_size - 1 from wrapping on an empty buffer.
    if (m_size < 2) return;
    for (unsigned i = 0, j = m_size - 1; i < j; ++i, --j) {
        unsigned char t = m_data[i];
        m_data[i] = m_data[j];
        m_data[j] = t;
    }
}

// Reverses each group of four bytes, and a shorter group at the end within itself: 1 2 3 4 5 6 7
// becomes 4 3 2 1 7 6 5. A single last byte stays.
void DataBuffer::byteSwap4() {
    if (!m_data) return;
    unsigned i = 0;
    for (; i + 4 <= m_size; i += 4) {
        unsigned char* p = m_data + i;
        unsigned char t = p[0]; p[0] = p[3]; p[3] = t;
        t = p[1]; p[1] = p[2]; p[2] = t;
    }
    unsigned rest = m_size - i;
    unsigned char* p = m_data + i;
    if (rest == 2) {
        unsigned char t = p[0]; p[0] = p[1]; p[1] = t;
    } else if (rest == 3) {
        unsigned char t = p[0]; p[0] = p[2]; p[2] = t;
    }
}

bool DataBuffer::xorOf(const DataBuffer& a, const DataBuffer& b) {
    if (a.m_size != b.m_size) return false;
    unsigned n = a.m_size;
    // Handled apart, because ensureCapacity(0) on the new buffer would report failure.
    if (n == 0) {
        clear();
        return true;
    }
    // Building the result separately lets a or b be this very buffer, and keeps the old content if
    // memory runs out.
    DataBuffer result;
    if (!result.ensureCapacity(n)) return false;
    for (unsigned i = 0; i < n; ++i) result.m_data[i] = a.m_data[i] ^ b.m_data[i];
    result.m_size = n;
    takeOwnership(result);
    return true;
}

// The last byte gives the number of pad bytes, itself included: 16 bytes ending in 03 03 03 shrink
// to 13. Schemes other than 0 and 1, and empty content, succeed unchanged. On failure nothing is
// removed.
bool DataBuffer::removeTrailingPad(int scheme, unsigned blockSize, LogBase* log) {
    if (scheme != 0 && scheme != 1) return true;
    if (m_size == 0) return true;
    unsigned n = m_data[m_size - 1];
    // Without a block size, the count may be anything a byte can hold except 0.
    unsigned limit = blockSize ? blockSize : 255;
    bool ok = n >= 1 && n <= limit && n <= m_size;
    // Scheme 0 repeats the count in every pad byte; scheme 1 only promises the count.
    for (unsigned i = 1; ok && scheme == 0 && i < n; ++i)
        ok = m_data[m_size - 1 - i] == n;
    if (!ok) {
        if (log) {
            log->LogError("Invalid padding in decrypted data.");
            log->LogDataLong("padByte", static_cast<int>(n));
            log->LogDataLong("dataSize", static_cast<int>(m_size));
        }
        return false;
    }
    m_size -= n;
    return true;
}

// Works on 16-bit units stored low byte first, in place. A zero for either character does nothing,
// and an odd last byte is left alone.
void DataBuffer::replaceUtf16Char(unsigned short a, unsigned short b) {
    if (!a || !b || !m_data) return;
    for (unsigned i = 0; i + 1 < m_size; i += 2) {
        unsigned short u = static_cast<unsigned short>(m_data[i] | (m_data[i + 1] << 8));
        if (u == a) {
            m_data[i] = static_cast<unsigned char>(b & 0xFF);
            m_data[i + 1] = static_cast<unsigned char>(b >> 8);
        }
    }
}

void DataBuffer::toLowerUtf16() {
    if (!m_data) return;
    // One unit is replaced by one unit, so the size stays the same; an odd last byte is not
    // touched.
    for (unsigned i = 0; i + 1 < m_size; i += 2) {
        unsigned short u = static_cast<unsigned short>(m_data[i] | (m_data[i + 1] << 8));
        unsigned short l = toLowerUtf16Char(u);
        if (l != u) {
            m_data[i] = static_cast<unsigned char>(l & 0xFF);
            m_data[i + 1] = static_cast<unsigned char>(l >> 8);
        }
    }
}
