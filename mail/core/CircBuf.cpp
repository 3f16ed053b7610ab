/*
 * Stores incoming byte chunks in a ring of heap blocks and shows the reader a 4-byte window plus a
 * bit offset. addChunk fills the write slot; advanceBits moves the read position two bytes at a
 * time. The window points straight into a block while enough bytes follow there, and otherwise at
 * m_stitch, a zero-padded copy that fillStitch gathers across slots. A block stays allocated after
 * it is read, so the writer can reuse it a round later.
 */
#include "core/CircBuf.h"

#include <cstdlib>
#include <cstring>

namespace {
inline int nextSlot(int s) { return s + 1 == CircBuf::kSlots ? 0 : s + 1; }
}

CircBuf::CircBuf() : m_readSlot(0), m_readOffset(0), m_writeSlot(0), m_window(nullptr), m_bitOffset(0) {
    memset(m_chunks, 0, sizeof m_chunks);
    memset(m_lengths, 0, sizeof m_lengths);
    memset(m_capacities, 0, sizeof m_capacities);
    memset(m_stitch, 0, sizeof m_stitch);
}

CircBuf::~CircBuf() { freeAll(); }

void CircBuf::freeAll() {
    for (int i = 0; i < kSlots; ++i) {
        free(m_chunks[i]);
        m_chunks[i] = nullptr;
        m_lengths[i] = m_capacities[i] = 0;
    }
}

void CircBuf::reset() {
    freeAll();
    m_readSlot = m_readOffset = m_writeSlot = m_bitOffset = 0;
    m_window = nullptr;
    memset(m_stitch, 0, sizeof m_stitch);
}

bool CircBuf::addChunk(const void* p, unsigned n) {
    if (!p || n == 0) return true;
    int w = m_writeSlot;
    int b = m_lengths[w];
    // The ring is full when the next write slot would be the one being read.
    if (b + static_cast<long long>(n) > 3 && nextSlot(w) == m_readSlot && m_window && m_readSlot != w) return false;
    // Keeps b + n + 8 below within the range of int.
    if (n > 0x7FFFFFF0u - static_cast<unsigned>(b)) return false;
    // The write slot holds at most 3 bytes here, because a longer one is closed at the end of this
    // method. They are saved since the block under them may be replaced.
    unsigned char kept[4];
    if (b) memcpy(kept, m_chunks[w], static_cast<size_t>(b));
    if (static_cast<unsigned>(m_capacities[w]) < n + 8) {
        unsigned char* block = static_cast<unsigned char*>(calloc(static_cast<size_t>(b) + n + 8, 1));
        if (!block) return false;
        // The window must not point into the block freed next. Clearing it makes the code below
        // start reading afresh at this slot.
        if (m_window && m_window >= m_chunks[w] && m_window < m_chunks[w] + m_capacities[w] + 0) {
            m_window = nullptr;
            m_bitOffset = 0;
        }
        free(m_chunks[w]);
        m_chunks[w] = block;
        m_capacities[w] = b + static_cast<int>(n) + 8;
    }
    if (b) memcpy(m_chunks[w], kept, static_cast<size_t>(b));
    memcpy(m_chunks[w] + b, p, n);
    m_lengths[w] = b + static_cast<int>(n);
    if (!m_window) {
        m_readSlot = w;
        m_readOffset = 0;
        m_bitOffset = 0;
        if (m_lengths[w] <= 3) {
            memset(m_stitch, 0, sizeof m_stitch);
            memcpy(m_stitch, m_chunks[w], static_cast<size_t>(m_lengths[w]));
            m_window = m_stitch;
        } else {
            m_window = m_chunks[w];
        }
    } else if (m_window == m_stitch && m_lengths[m_readSlot] - m_readOffset >= 4) {
        m_window = m_chunks[m_readSlot] + m_readOffset;
    } else if (m_window == m_stitch) {
        // The stitch bytes may now have real data behind them.
        fillStitch();
    }
    // A slot with 3 bytes or fewer stays open, and the next chunk is joined to it.
    if (m_lengths[w] > 3) {
        // The next slot was read a round ago: its old bytes no longer count.
        m_writeSlot = nextSlot(w);
        m_lengths[m_writeSlot] = 0;
    }
    return true;
}

void CircBuf::fillStitch() {
    int slot = m_readSlot, off = m_readOffset, k = 0;
    memset(m_stitch, 0, sizeof m_stitch);
    while (k < 4) {
        if (off < m_lengths[slot]) {
            m_stitch[k++] = m_chunks[slot][off++];
            continue;
        }
        // Nothing lies beyond the write slot, so the rest of the window stays zero.
        if (slot == m_writeSlot) break;
        slot = nextSlot(slot);
        off = 0;
    }
}

unsigned CircBuf::availableBytes() const {
    long long total = 0;
    int slot = m_readSlot;
    int left = m_lengths[slot] - m_readOffset;
    if (left < 0) left = 0;
    // From bit offset 8 on, the first byte is used up though m_readOffset has not moved yet.
    if (m_bitOffset > 7 && left > 0) --left;
    total += left;
    while (slot != m_writeSlot) {
        slot = nextSlot(slot);
        total += m_lengths[slot];
        if (slot == m_writeSlot) break;
    }
    return total > 0xFFFFFFFFll ? 0xFFFFFFFFu : static_cast<unsigned>(total);
}

bool CircBuf::hasBytes(unsigned n) const { return availableBytes() >= n; }

bool CircBuf::hasBytes(unsigned n, unsigned* available) const {
    unsigned a = availableBytes();
    if (a >= n) return true;
    if (available) *available = a;
    return false;
}

bool CircBuf::advanceBits(unsigned bits) {
    // With no bytes left the window shows four zeros and the bit offset stays as it was.
    if (m_readSlot == m_writeSlot && m_lengths[m_readSlot] - m_readOffset <= 0) {
        memset(m_stitch, 0, sizeof m_stitch);
        m_window = m_stitch;
        return false;
    }
    m_bitOffset += static_cast<int>(bits);
    if (m_bitOffset < 9) return true;
    if (m_bitOffset < 16) return m_lengths[m_readSlot] - m_readOffset >= 2;
    while (m_bitOffset >= 16) {
        // Sixteen bits are two whole bytes: offset 13 plus 7 bits gives 20, which becomes 4 with
        // m_readOffset two further on.
        m_bitOffset -= 16;
        int remainingBefore = m_lengths[m_readSlot] - m_readOffset;
        m_readOffset += 2;
        // Move on to the next chunk once this one is used up.
        while (m_readOffset >= m_lengths[m_readSlot] && m_readSlot != m_writeSlot) {
            // The excess carries over: in a 5-byte slot, offset 4 moves to 6 and becomes offset 1
            // of the next slot.
            m_readOffset -= m_lengths[m_readSlot];
            m_readSlot = nextSlot(m_readSlot);
        }
        // Six bytes before the step leave four after it, a full window inside the same block.
        if (remainingBefore >= 6) {
            m_window = m_chunks[m_readSlot] + m_readOffset;
            continue;
        }
        fillStitch();
        m_window = m_stitch;
    }
    return true;
}
