// Queue of input chunks read as one continuous stream through a 4-byte
// window advanced up to 16 bits at a time (the inflate decoder's input).
#pragma once

class CircBuf {
public:
    static const int kSlots = 400;

    CircBuf();
    virtual ~CircBuf();

    CircBuf(const CircBuf&) = delete;
    CircBuf& operator=(const CircBuf&) = delete;

    void reset();
    bool addChunk(const void* p, unsigned n);
    bool hasBytes(unsigned n) const;
    bool hasBytes(unsigned n, unsigned* available) const;
    bool advanceBits(unsigned bits);

    // The 4 bytes the reader looks at (null before the first chunk).
    const unsigned char* window() const { return m_window; }
    int bitOffset() const { return m_bitOffset; }
    int readSlot() const { return m_readSlot; }
    int writeSlot() const { return m_writeSlot; }
    int slotLength(int slot) const { return m_lengths[slot]; }

private:
    void freeAll();
    unsigned availableBytes() const;
    // Copies up to 4 bytes from the read position on, across chunks, zero-padded.
    void fillStitch();

    unsigned char* m_chunks[kSlots];
    int m_lengths[kSlots];
    int m_capacities[kSlots];
    int m_readSlot;
    int m_readOffset;
    int m_writeSlot;
    const unsigned char* m_window;
    unsigned char m_stitch[4];
    int m_bitOffset;
};
