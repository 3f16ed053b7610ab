// Raw DEFLATE decoder (no zlib or gzip wrapper) over a 32 KB history window.
// The whole compressed input is handed over at once; output leaves the
// window through a caller-given sink whenever the window fills.
#pragma once

#include "core/CircBuf.h"

#include <stddef.h>
#include <stdint.h>

// One entry of a two-level Huffman lookup table.
struct InflateCode {
    uint16_t m_value;  // symbol, or the offset of a second-level table
    uint8_t m_bits;    // code length (symbol) or index bits (link)
    uint8_t m_kind;    // one of InflateState2::CodeKind
};

class InflateState2 {
public:
    // Failure codes; each point of failure has its own number.
    enum Error {
        kOk = 0,
        kTruncatedHeader = 1,
        kTruncatedStoredHeader = 2,
        kBadBlockType = 3,
        kTruncatedStoredData = 4,
        kTruncatedDynamicHeader = 5,
        kStoredLengthMismatch = 6,
        kTruncatedCodeLengths = 7,
        kTruncatedSymbol = 8,
        kTruncatedExtraBits = 9,
        kOutputRefused = 10,
        kTooManyCodes = 11,
        kTruncatedDistance = 12,
        kBadCodeLengthCode = 13,
        kBadCodeLengthSymbol = 14,
        kDistanceBeforeStart = 15,
        kBadDistanceSymbol = 16,
        kRepeatOverrun = 17,
        kBadDistanceCode = 18,
        kZeroRepeatOverrun = 19,
        kLongZeroRepeatOverrun = 21,
        kBadLiteralCode = 22,
        kBadLengthSymbol = 23,
        kTableTooLarge = 24,
        kInvalidCode = 25,
        kOutOfMemory = 26,
        kBadFixedSymbol = 27,
        kMissingInput = 28,
        // Internal: the input ended inside a stored block of kLongStoredBlock bytes or more.
        kStoredInputEnded = 29,
    };
    // Stored blocks this long are copied as their input arrives (see kStoredInputEnded).
    static const unsigned kLongStoredBlock = 4096;
    enum CodeKind { kSymbol = 0, kLink = 1, kUnused = 2 };

    // Called with each run of decoded bytes; false stops decoding.
    typedef bool (*Sink)(void* context, const unsigned char* bytes, unsigned n);

    InflateState2();
    virtual ~InflateState2();

    // Clears the block state and the input; the window size is 32768 in every use.
    void reset(int windowSize);

    // Decodes the whole of the input. Returns kOk when the last block ended (finished()) or the
    // input ended inside a long stored block (not finished()), otherwise an error code. Bytes
    // passed to the sink before a failure stay there.
    int inflateAll(const unsigned char* in, size_t n, Sink sink, void* context);

    // True once the block marked last has ended.
    bool finished() const { return m_finished; }
    uint64_t totalOut() const { return m_totalOut; }

private:
    InflateState2(const InflateState2&);
    InflateState2& operator=(const InflateState2&);

    // Bit reader over the queued input: least significant bit first.
    bool need(unsigned bits);
    uint32_t peek(unsigned bits) const { return (uint32_t)(m_bitBuf & ((1ull << bits) - 1)); }
    void drop(unsigned bits) { m_bitBuf >>= bits; m_bitCount -= bits; }
    void refill();
    // Moves the next whole input byte (8 or 16 bits of the queue's window) into the bit buffer.
    void takeByte();
    void takeTwoBytes();

    int storedBlock();
    int dynamicTables();
    int codedBlock(const InflateCode* lit, unsigned litRoot, const InflateCode* dist, unsigned distRoot);
    int fastSymbols(const InflateCode* lit, unsigned litRoot, const InflateCode* dist, unsigned distRoot);
    int decodeSymbol(const InflateCode* table, unsigned root, int truncatedError, unsigned& symbol);
    bool putByte(unsigned char b);
    bool copyMatch(unsigned distance, unsigned length);
    bool flushWindow();

    unsigned char* m_window;
    unsigned m_windowSize;
    unsigned m_windowPos;
    uint64_t m_totalOut;
    bool m_finished;
    bool m_sinkFailed;

    // The compressed input, and how many of its bytes are not yet in the bit buffer.
    CircBuf m_input;
    size_t m_inLeft;
    uint64_t m_bitBuf;
    unsigned m_bitCount;

    Sink m_sink;
    void* m_sinkContext;

    unsigned short m_lengths[288 + 32];
    InflateCode m_litTable[2048];
    InflateCode m_distTable[1024];
};

// Builds a two-level lookup table for a canonical prefix code. Returns 0, or
// 1 when the lengths over-subscribe the code space, 2 when the code is
// incomplete, 3 when the table would not fit in capacity entries. An
// incomplete table is still filled (unused entries are marked kUnused).
int buildInflateTable(const unsigned short* lengths, unsigned count, unsigned root,
                      InflateCode* table, unsigned capacity);
