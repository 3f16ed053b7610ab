/*
 * Decodes DEFLATE blocks: inflateAll reads each block header and hands the body to storedBlock or
 * codedBlock, with dynamicTables first filling the member tables when the block brings its own
 * codes. Input bytes move from m_input into m_bitBuf through refill, and peek and drop consume
 * them once need has confirmed enough bits. Decoded bytes land in m_window, which is both the
 * output buffer and the history that copyMatch reads. flushWindow passes a full window to the sink
 * and rewinds the position without clearing the bytes, so later matches can still reach them.
 */
#include "core/InflateState2.h"

#include <new>
#include <string.h>

namespace {

// Code-length symbols in the order their own lengths arrive. Symbols less likely to be used come
// last, so a header can stop early and leave them at zero.
const unsigned char kCodeLengthOrder[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};

// Indexed by length symbol minus 257: symbol 265 is index 8, base 11 with one extra bit, so length
// 11 or 12.
const unsigned short kLengthBase[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                        31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
const unsigned char kLengthExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                        2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
// Indexed by distance symbol: symbol 4 has base 5 and one extra bit, so distance 5 or 6. The last
// one reaches 24577 + 8191 = 32768, a full window.
const unsigned short kDistBase[30] = {1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
                                      193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
const unsigned char kDistExtra[30] = {0, 0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6,
                                      6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

// Index widths of the first-level tables; a code longer than its root width needs a second lookup.
// Fixed distance codes are 5 bits long, so theirs never do.
const unsigned kLitRootBits = 9;
const unsigned kDistRootBits = 6;
const unsigned kFixedLitRootBits = 7;
const unsigned kFixedDistRootBits = 5;

// Canonical codes are numbered from their most significant bit, but the reader delivers the first
// bit lowest. Reversing them lets peeked bits index a table directly: 110 becomes 011.
unsigned reverseBits(unsigned code, unsigned len)
{
    unsigned r = 0;
    for (unsigned i = 0; i < len; ++i) {
        r = (r << 1) | (code & 1);
        code >>= 1;
    }
    return r;
}

// The code tables of fixed-code blocks, built once per process.
struct FixedTables {
    // The fixed literal code takes 392 entries: 128 in the root, 76 subtables of 2 and 28
    // subtables of 4.
    InflateCode m_lit[1024];
    InflateCode m_dist[64];
    FixedTables()
    {
        unsigned short lengths[288];
        for (unsigned i = 0; i < 288; ++i)
            lengths[i] = i < 144 ? 8 : i < 256 ? 9 : i < 280 ? 7 : 8;
        buildInflateTable(lengths, 288, kFixedLitRootBits, m_lit, 1024);
        // 30 codes of length 5: the code space for 30 and 31 stays unused.
        for (unsigned i = 0; i < 30; ++i)
            lengths[i] = 5;
        buildInflateTable(lengths, 30, kFixedDistRootBits, m_dist, 64);
    }
};

const FixedTables& fixedTables()
{
    // Built on the first call; the language runs this initialisation once even if several threads
    // arrive together.
    static const FixedTables tables;
    return tables;
}

} // namespace

// Counts the codes of each length, derives the first code of each, sizes the second-level tables,
// then fills every slot. Symbols are walked twice in the same order from the same first codes, so
// both passes give a symbol the same code.
int buildInflateTable(const unsigned short* lengths, unsigned count, unsigned root, InflateCode* table, unsigned capacity)
{
    unsigned short counts[16] = {0};
    for (unsigned i = 0; i < count; ++i) {
        if (lengths[i] > 15)
            return 1;
        counts[lengths[i]]++;
    }
    // Length 0 marks an unused symbol; counting it would shift the first codes computed below.
    counts[0] = 0;
    // Codes still free at the current length: they double with each bit and shrink by the codes
    // used. Lengths 1, 2, 2 give 2 - 1 = 1, then 2 - 2 = 0, a complete code.
    int left = 1;
    for (unsigned len = 1; len <= 15; ++len) {
        left <<= 1;
        left -= counts[len];
        if (left < 0)
            return 1;
    }
    unsigned firstCode[16];
    unsigned code = 0;
    firstCode[0] = 0;
    for (unsigned len = 1; len <= 15; ++len) {
        // Lengths 2, 1, 3, 3 give first codes 0, 10 and 110 in binary for lengths 1, 2 and 3.
        code = (code + counts[len - 1]) << 1;
        firstCode[len] = code;
    }

    const unsigned rootSize = 1u << root;
    // The limit of 9 root bits matches the 512 prefixes that subBits can hold.
    if (rootSize > capacity || root > 9)
        return 3;
    const InflateCode unused = {0, 0, InflateState2::kUnused};
    for (unsigned i = 0; i < rootSize; ++i)
        table[i] = unused;

    // Second-level tables: one per root prefix shared by codes longer than root.
    unsigned char subBits[512] = {0};
    unsigned next[16];
    memcpy(next, firstCode, sizeof(next));
    for (unsigned sym = 0; sym < count; ++sym) {
        unsigned len = lengths[sym];
        if (len == 0)
            continue;
        unsigned rev = reverseBits(next[len]++, len);
        if (len > root) {
            unsigned prefix = rev & (rootSize - 1);
            // The longest code behind a prefix sets the index width of its subtable.
            if (len - root > subBits[prefix])
                subBits[prefix] = (unsigned char)(len - root);
        }
    }
    unsigned used = rootSize;
    for (unsigned prefix = 0; prefix < rootSize; ++prefix) {
        if (!subBits[prefix])
            continue;
        unsigned size = 1u << subBits[prefix];
        if (used + size > capacity)
            return 3;
        // The link holds the subtable's offset from the start of the whole table, not from the end
        // of the root part.
        InflateCode link = {(uint16_t)used, subBits[prefix], InflateState2::kLink};
        table[prefix] = link;
        for (unsigned i = 0; i < size; ++i)
            table[used + i] = unused;
        used += size;
    }

    memcpy(next, firstCode, sizeof(next));
    for (unsigned sym = 0; sym < count; ++sym) {
        unsigned len = lengths[sym];
        if (len == 0)
            continue;
        unsigned rev = reverseBits(next[len]++, len);
        InflateCode entry = {(uint16_t)sym, (uint8_t)len, InflateState2::kSymbol};
        if (len <= root) {
            // The bits above a short code belong to whatever follows, so each index ending in the
            // code gets the entry: reversed code 1 of length 2 fills 1, 5, 9 and so on.
            for (unsigned i = rev; i < rootSize; i += 1u << len)
                table[i] = entry;
        } else {
            const InflateCode& link = table[rev & (rootSize - 1)];
            unsigned subSize = 1u << link.m_bits;
            // Same replication inside the subtable, indexed by the bits that follow the root bits.
            for (unsigned i = rev >> root; i < subSize; i += 1u << (len - root))
                table[link.m_value + i] = entry;
        }
    }
    // Lengths that are all zero also end here with 2, which lets a block without any distance code
    // pass in dynamicTables.
    return left > 0 ? 2 : 0;
}

InflateState2::InflateState2()
    : m_window(0), m_windowSize(32768), m_windowPos(0), m_totalOut(0), m_finished(false), m_sinkFailed(false),
      m_inLeft(0), m_bitBuf(0), m_bitCount(0), m_sink(0), m_sinkContext(0)
{
    // Builds the shared tables now rather than in the middle of the first decode.
    fixedTables();
    // A failed allocation leaves m_window null, which inflateAll reports as kOutOfMemory.
    m_window = new (std::nothrow) unsigned char[m_windowSize];
    if (m_window)
        memset(m_window, 0, m_windowSize);
}

InflateState2::~InflateState2()
{
    delete[] m_window;
}

// Sizes outside 1 to 32768 fall back to 32768. A window of unchanged size keeps its old bytes, but
// zeroing m_totalOut and m_windowPos puts them out of reach of the distance checks. A window that
// could not be allocated before is tried again.
void InflateState2::reset(int windowSize)
{
    unsigned size = windowSize > 0 && windowSize <= 32768 ? (unsigned)windowSize : 32768;
    if (size != m_windowSize || !m_window) {
        delete[] m_window;
        m_windowSize = size;
        m_window = new (std::nothrow) unsigned char[m_windowSize];
        if (m_window)
            memset(m_window, 0, m_windowSize);
    }
    m_windowPos = 0;
    m_totalOut = 0;
    m_finished = false;
    m_sinkFailed = false;
    m_input.reset();
    m_inLeft = 0;
    m_bitBuf = 0;
    m_bitCount = 0;
}

// Needs a byte left in the input and at most 56 bits in the buffer, or the shifted byte would lose
// its top bits.
void InflateState2::takeByte()
{
    // The window's first byte at bit offset 0, its second at 8; advancing past 16 moves it on.
    m_bitBuf |= (uint64_t)m_input.window()[m_input.bitOffset() >> 3] << m_bitCount;
    m_bitCount += 8;
    --m_inLeft;
    m_input.advanceBits(8);
}

// Reads the queue window from its first byte, so the queue must stand at bit offset 0, with two
// bytes left and at most 48 bits held.
void InflateState2::takeTwoBytes()
{
    const unsigned char* w = m_input.window();
    m_bitBuf |= (uint64_t)(w[0] | (unsigned)w[1] << 8) << m_bitCount;
    m_bitCount += 16;
    m_inLeft -= 2;
    m_input.advanceBits(16);
}

// A single byte first brings the queue back to offset 0 if needed, then pairs follow, then one
// more byte if it fits. With enough input at least 57 bits are held afterwards: starting from 3
// bits it goes 19, 35, 51, 59.
void InflateState2::refill()
{
    if (m_input.bitOffset() != 0 && m_bitCount <= 56 && m_inLeft > 0)
        takeByte();
    while (m_bitCount <= 48 && m_inLeft >= 2)
        takeTwoBytes();
    if (m_bitCount <= 56 && m_inLeft > 0)
        takeByte();
}

// False means the input has run out, since a refill with bytes to spare covers the 32 bits that
// storedBlock asks for, the largest request.
bool InflateState2::need(unsigned bits)
{
    if (m_bitCount < bits)
        refill();
    return m_bitCount >= bits;
}

bool InflateState2::flushWindow()
{
    if (m_windowPos == 0)
        return true;
    // The sink sees the window itself, and those bytes will be overwritten as decoding goes on.
    if (!m_sink(m_sinkContext, m_window, m_windowPos)) {
        m_sinkFailed = true;
        return false;
    }
    m_totalOut += m_windowPos;
    m_windowPos = 0;
    return true;
}

bool InflateState2::putByte(unsigned char b)
{
    m_window[m_windowPos++] = b;
    // Flushing as soon as the window is full keeps m_windowPos below m_windowSize for the next
    // write.
    return m_windowPos < m_windowSize || flushWindow();
}

bool InflateState2::copyMatch(unsigned distance, unsigned length)
{
    if (m_windowPos >= distance && m_windowSize - m_windowPos > length + 8) {
        // Neither end reaches the window's edge: eight bytes at a time where the source lies
        // at least that far back (every byte read was written already), else one by one.
        unsigned char* dst = m_window + m_windowPos;
        const unsigned char* from = dst - distance;
        if (distance >= 8) {
            for (unsigned i = 0; i < length; i += 8)
                memcpy(dst + i, from + i, 8);
        } else {
            for (unsigned i = 0; i < length; ++i)
                dst[i] = from[i];
        }
        m_windowPos += length;
        return true;
    }
    unsigned char* w = m_window;
    while (length) {
        // A distance beyond the current position reaches bytes left from before the last flush:
        // position 10, distance 100 and size 32768 give source 32678.
        unsigned src = m_windowPos >= distance ? m_windowPos - distance : m_windowPos + m_windowSize - distance;
        unsigned run = length;
        // Each run stops at the window's edge for both source and destination; the loop then
        // carries on with the wrapped position.
        if (run > m_windowSize - m_windowPos)
            run = m_windowSize - m_windowPos;
        if (run > m_windowSize - src)
            run = m_windowSize - src;
        unsigned char* dst = w + m_windowPos;
        const unsigned char* from = w + src;
        if (from < dst && (unsigned)(dst - from) < run) {
            // Overlapping copy repeats the last distance bytes.
            for (unsigned i = 0; i < run; ++i)
                dst[i] = from[i];
        } else {
            // A source that wrapped round the window may lie just after dst.
            memmove(dst, from, run);
        }
        m_windowPos += run;
        length -= run;
        if (m_windowPos == m_windowSize && !flushWindow())
            return false;
    }
    return true;
}

// Looks up one code and consumes its bits; on failure nothing is dropped and symbol is left unset.
// The caller supplies the error for truncation, so each table's failures stay distinguishable.
int InflateState2::decodeSymbol(const InflateCode* table, unsigned root, int truncatedError, unsigned& symbol)
{
    // 15 bits is the longest code, so one refill is enough unless the input is ending.
    if (m_bitCount < 15)
        refill();
    uint32_t bits = (uint32_t)m_bitBuf;
    InflateCode entry = table[bits & ((1u << root) - 1)];
    if (entry.m_kind == kLink)
        entry = table[entry.m_value + ((bits >> root) & ((1u << entry.m_bits) - 1))];
    if (entry.m_kind != kSymbol) {
        // The bits seen so far lead nowhere; when the input is exhausted
        // that is a truncation rather than a bad code.
        return !m_input.hasBytes(1) && m_bitCount < 15 ? truncatedError : kInvalidCode;
    }
    // Bits above m_bitCount are zero, so near the end of the input a lookup can match a code
    // completed by zeros that were never read.
    if (entry.m_bits > m_bitCount)
        return truncatedError;
    drop(entry.m_bits);
    symbol = entry.m_value;
    return kOk;
}

int InflateState2::storedBlock()
{
    // Bytes enter the buffer whole, so the count modulo 8 is what remains of the current byte: 61
    // bits held means 5 are skipped to reach the boundary.
    drop(m_bitCount & 7);
    if (!need(32))
        return kTruncatedStoredHeader;
    unsigned len = peek(16);
    drop(16);
    unsigned nlen = peek(16);
    drop(16);
    // The length is followed by its one's complement, which guards against a misplaced or damaged
    // header.
    if ((len ^ 0xFFFF) != nlen)
        return kStoredLengthMismatch;
    const unsigned blockLength = len;
    // Whole bytes still held in the bit buffer come first.
    while (len && m_bitCount >= 8) {
        unsigned char b = (unsigned char)peek(8);
        drop(8);
        if (!putByte(b))
            return kOutputRefused;
        --len;
    }
    // If data is still due, the bit buffer is empty by now, so each byte passes straight through
    // it.
    while (len) {
        if (!m_input.hasBytes(1)) {
            // A long stored block is copied as its input arrives: the data runs out inside it
            // without an error, the last block just never ends.
            if (blockLength >= kLongStoredBlock)
                return kStoredInputEnded;
            return kTruncatedStoredData;
        }
        takeByte();
        unsigned char b = (unsigned char)peek(8);
        drop(8);
        if (!putByte(b))
            return kOutputRefused;
        --len;
    }
    return kOk;
}

int InflateState2::dynamicTables()
{
    if (!need(14))
        return kTruncatedDynamicHeader;
    // Gives 257 to 288 literal and length codes, and the next field 1 to 32 distance codes;
    // m_lengths has room for both maxima.
    unsigned hlit = peek(5) + 257;
    drop(5);
    unsigned hdist = peek(5) + 1;
    drop(5);
    unsigned hclen = peek(4) + 4;
    drop(4);
    if (hlit > 288 || hdist > 32)
        return kTooManyCodes;

    // Lengths the header does not send stay 0, which marks those symbols unused.
    unsigned short clLengths[19] = {0};
    for (unsigned i = 0; i < hclen; ++i) {
        if (!need(3))
            return kTruncatedDynamicHeader;
        clLengths[kCodeLengthOrder[i]] = (unsigned short)peek(3);
        drop(3);
    }
    InflateCode clTable[128];
    // Here an incomplete code is refused too. Its lengths are 3-bit values, at most 7, so the
    // 7-bit root needs no subtables.
    if (buildInflateTable(clLengths, 19, 7, clTable, 128) != 0)
        return kBadCodeLengthCode;

    // Both sets of lengths form one sequence, so a repeat may run from the literal lengths into
    // the distance lengths.
    const unsigned total = hlit + hdist;
    unsigned n = 0;
    unsigned short previous = 0;
    while (n < total) {
        unsigned sym;
        int err = decodeSymbol(clTable, 7, kTruncatedCodeLengths, sym);
        if (err)
            return err == kInvalidCode ? kBadCodeLengthSymbol : err;
        if (sym < 16) {
            m_lengths[n++] = (unsigned short)sym;
            previous = (unsigned short)sym;
            continue;
        }
        unsigned repeat;
        unsigned short value = 0;
        int overrun;
        if (sym == 16) {
            if (!need(2))
                return kTruncatedCodeLengths;
            // Symbol 16 copies the previous length 3 to 6 times; 17 writes 3 to 10 zeros and 18
            // writes 11 to 138.
            repeat = 3 + peek(2);
            drop(2);
            value = previous;
            overrun = kRepeatOverrun;
        } else if (sym == 17) {
            if (!need(3))
                return kTruncatedCodeLengths;
            repeat = 3 + peek(3);
            drop(3);
            overrun = kZeroRepeatOverrun;
        } else {
            if (!need(7))
                return kTruncatedCodeLengths;
            repeat = 11 + peek(7);
            drop(7);
            overrun = kLongZeroRepeatOverrun;
        }
        // Checked before writing, so a run may end exactly at total but never pass it.
        if (n + repeat > total)
            return overrun;
        while (repeat--)
            m_lengths[n++] = value;
        // After a run of zeros, a following 16 repeats zero rather than the length before the run.
        previous = value;
    }

    int litResult = buildInflateTable(m_lengths, hlit, kLitRootBits, m_litTable, 2048);
    if (litResult == 3)
        return kTableTooLarge;
    // Unlike the distance code below, an incomplete literal code is refused.
    if (litResult != 0)
        return kBadLiteralCode;
    // An incomplete distance code is allowed (a lone distance code is
    // common); one that over-subscribes the code space is not.
    int distResult = buildInflateTable(m_lengths + hlit, hdist, kDistRootBits, m_distTable, 1024);
    if (distResult == 1)
        return kBadDistanceCode;
    if (distResult == 3)
        return kTableTooLarge;
    return kOk;
}

// Literals and matches while at least eight bytes of input remain (one refill then holds
// the bits of a whole length and distance) and the window has room for the longest match.
// Anything else (the block's end, a bad code, a distance before the start) stops it with
// the state as it was before that symbol, for the careful loop to take and report.
int InflateState2::fastSymbols(const InflateCode* lit, unsigned litRoot, const InflateCode* dist, unsigned distRoot)
{
    const uint32_t litMask = (1u << litRoot) - 1, distMask = (1u << distRoot) - 1;
    while (m_inLeft >= 8 && m_windowSize - m_windowPos > 258 + 8) {
        // A pair needs at most 15 + 5 bits for the length and 15 + 13 for the distance, 48 in all,
        // so no refill is needed halfway through.
        if (m_bitCount < 48)
            refill();
        // Length and distance are parsed on copies and written back once both have proved valid;
        // returning earlier leaves the members at the start of the symbol.
        uint64_t bb = m_bitBuf;
        unsigned bc = m_bitCount;
        InflateCode e = lit[(uint32_t)bb & litMask];
        if (e.m_kind == kLink)
            e = lit[e.m_value + ((uint32_t)(bb >> litRoot) & ((1u << e.m_bits) - 1))];
        if (e.m_kind != kSymbol)
            return kOk;
        unsigned sym = e.m_value;
        if (sym < 256) {
            // A literal is complete at once, so its bits are dropped from the members directly.
            drop(e.m_bits);
            m_window[m_windowPos++] = (unsigned char)sym;
            continue;
        }
        if (sym == 256 || sym - 257 >= 29)
            return kOk;
        bb >>= e.m_bits;
        bc -= e.m_bits;
        sym -= 257;
        const unsigned extra = kLengthExtra[sym];
        // With no extra bits the mask is 0 and the base stands alone.
        const unsigned length = kLengthBase[sym] + ((uint32_t)bb & ((1u << extra) - 1));
        bb >>= extra;
        bc -= extra;
        InflateCode d = dist[(uint32_t)bb & distMask];
        if (d.m_kind == kLink)
            d = dist[d.m_value + ((uint32_t)(bb >> distRoot) & ((1u << d.m_bits) - 1))];
        if (d.m_kind != kSymbol || d.m_value >= 30)
            return kOk;
        bb >>= d.m_bits;
        bc -= d.m_bits;
        const unsigned dextra = kDistExtra[d.m_value];
        const unsigned distance = kDistBase[d.m_value] + ((uint32_t)bb & ((1u << dextra) - 1));
        bb >>= dextra;
        bc -= dextra;
        if ((uint64_t)distance > m_totalOut + m_windowPos || distance > m_windowSize)
            return kOk;
        m_bitBuf = bb;
        m_bitCount = bc;
        if (!copyMatch(distance, length))
            return kOutputRefused;
    }
    return kOk;
}

int InflateState2::codedBlock(const InflateCode* lit, unsigned litRoot, const InflateCode* dist, unsigned distRoot)
{
    // Comparing table addresses tells a fixed block from a dynamic one; it affects just the error
    // code for a bad length symbol.
    const bool fixed = lit == fixedTables().m_lit;
    for (;;) {
        // Zero means the fast loop stopped, not that the block ended. The code below then takes
        // one symbol with full checks before the fast loop is tried again.
        if (int fastErr = fastSymbols(lit, litRoot, dist, distRoot))
            return fastErr;
        unsigned sym;
        int err = decodeSymbol(lit, litRoot, kTruncatedSymbol, sym);
        if (err)
            return err;
        if (sym < 256) {
            if (!putByte((unsigned char)sym))
                return kOutputRefused;
            continue;
        }
        if (sym == 256)
            return kOk;
        sym -= 257;
        // Symbols 286 and 287 can have codes but stand for no length.
        if (sym >= 29)
            return fixed ? kBadFixedSymbol : kBadLengthSymbol;
        unsigned length = kLengthBase[sym];
        if (kLengthExtra[sym]) {
            if (!need(kLengthExtra[sym]))
                return kTruncatedExtraBits;
            length += peek(kLengthExtra[sym]);
            drop(kLengthExtra[sym]);
        }
        unsigned dsym;
        err = decodeSymbol(dist, distRoot, kTruncatedDistance, dsym);
        if (err)
            return err == kInvalidCode ? kBadDistanceSymbol : err;
        // A dynamic header may define distance symbols 30 and 31, which have no entry in the base
        // table.
        if (dsym >= 30)
            return kBadDistanceSymbol;
        unsigned distance = kDistBase[dsym];
        if (kDistExtra[dsym]) {
            if (!need(kDistExtra[dsym]))
                return kTruncatedExtraBits;
            distance += peek(kDistExtra[dsym]);
            drop(kDistExtra[dsym]);
        }
        // A reference may only reach bytes that were actually produced.
        if ((uint64_t)distance > m_totalOut + m_windowPos || distance > m_windowSize)
            return kDistanceBeforeStart;
        if (!copyMatch(distance, length))
            return kOutputRefused;
    }
}

// Starts with fresh input and bit state, but m_totalOut and the window carry over, so a separate
// stream needs reset() first; otherwise its distances could pass the check by counting earlier
// output.
int InflateState2::inflateAll(const unsigned char* in, size_t n, Sink sink, void* context)
{
    if (!m_window)
        return kOutOfMemory;
    if (!in || n == 0)
        return kMissingInput;
    m_input.reset();
    m_bitBuf = 0;
    m_bitCount = 0;
    if (n > 0x7FFFFFF0u || !m_input.addChunk(in, (unsigned)n))
        return kOutOfMemory;
    // Mirrors the bytes left in m_input; the take functions lower it as they advance the queue.
    m_inLeft = n;
    m_sink = sink;
    m_sinkContext = context;
    m_finished = false;
    const FixedTables& fixed = fixedTables();
    bool last = false;
    while (!last) {
        if (!need(3))
            return kTruncatedHeader;
        last = peek(1) != 0;
        // The low bit is the last-block flag and the next two are the type: 5, binary 101, is a
        // last block of type 2.
        unsigned type = (peek(3) >> 1) & 3;
        drop(3);
        int err;
        if (type == 0)
            err = storedBlock();
        else if (type == 1)
            err = codedBlock(fixed.m_lit, kFixedLitRootBits, fixed.m_dist, kFixedDistRootBits);
        else if (type == 2) {
            err = dynamicTables();
            if (!err)
                err = codedBlock(m_litTable, kLitRootBits, m_distTable, kDistRootBits);
        } else
            err = kBadBlockType;
        if (err == kStoredInputEnded) {
            // Not an error of the data: the stream stops before its last block has ended.
            return flushWindow() ? kOk : kOutputRefused;
        }
        if (err) {
            // Hand over what was decoded before the damage.
            if (err != kOutputRefused)
                flushWindow();
            return err;
        }
    }
    // Delivers the partly filled window; m_finished is set only once the sink has accepted it.
    if (!flushWindow())
        return kOutputRefused;
    m_finished = true;
    return kOk;
}
