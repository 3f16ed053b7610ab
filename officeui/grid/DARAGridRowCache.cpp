/*
 * Keeps grid rows by index in blocks of consecutive slots, held in one list with the newest block
 * in front. Lookup and Store search that list and mark the block they hit; Store adds a block when
 * none covers the index, then Trim spends those marks while it cuts the list to its limit. The
 * cache owns the rows, so a pointer from Lookup lasts only until Store or RemoveAll deletes its
 * row.
 */
#include "officeui/grid/DARAGridRowCache.h"

#include "officeui/grid/DARAGridRow.h"

#include <algorithm>

CDARAGridRow* CDARAGridRowCache::Lookup(int nIndex)
{
    for (Block* block : m_blocks) {
        if (nIndex >= block->m_nFirst && nIndex < block->m_nFirst + block->Count()) {
            block->m_bUsed = TRUE;
            return block->m_rows[nIndex - block->m_nFirst];
        }
    }
    return nullptr;
}

BOOL CDARAGridRowCache::Store(int nIndex, CDARAGridRow* pRow)
{
    if (nIndex < 0)
        return FALSE;
    for (Block* block : m_blocks) {
        if (nIndex >= block->m_nFirst && nIndex < block->m_nFirst + block->Count()) {
            CDARAGridRow*& slot = block->m_rows[nIndex - block->m_nFirst];
            // Storing the same pointer again must not delete it, or the slot would keep a freed
            // row.
            if (slot != pRow)
                delete slot;
            slot = pRow;
            block->m_bUsed = TRUE;
            return TRUE;
        }
    }
    // The new block runs from the index up to the next block (at most a
    // block's rows) and, when that leaves room, reaches back to the end of
    // the blocks before it.
    int d = m_nBlockRows;
    int lower = std::max(0, nIndex - m_nBlockRows);
    for (Block* block : m_blocks) {
        if (block->m_nFirst > nIndex)
            d = std::min(d, block->m_nFirst - nIndex);
        const int end = block->m_nFirst + block->Count();
        if (end <= nIndex)
            lower = std::max(lower, end);
    }
    // With 150 rows a block and a neighbour at 200, index 190 gets d = 10 and lower = 40, so b =
    // min(140, 150) = 140: the block covers 50 to 199 and the row sits in slot 140.
    int b = 0;
    if (d < m_nBlockRows && lower < nIndex)
        b = std::min(m_nBlockRows - d, nIndex - lower);
    Block* block = new Block;
    block->m_nFirst = nIndex - b;
    block->m_rows.assign(static_cast<size_t>(b + d), nullptr);
    block->m_rows[b] = pRow;
    m_blocks.push_front(block);
    Trim();
    return TRUE;
}

void CDARAGridRowCache::Trim()
{
    // Bounded: each pass either frees a block or clears a used flag.
    int passes = 2 * static_cast<int>(m_blocks.size()) + 1;
    // When all blocks are marked, the first round only clears marks and restores the order; the
    // next pass then frees the oldest.
    while (static_cast<int>(m_blocks.size()) > m_nMaxBlocks && passes-- > 0) {
        Block* oldest = m_blocks.back();
        m_blocks.pop_back();
        if (!oldest->m_bUsed) {
            for (auto it = oldest->m_rows.rbegin(); it != oldest->m_rows.rend(); ++it)
                delete *it;
            delete oldest;
        } else {
            oldest->m_bUsed = FALSE;
            m_blocks.push_front(oldest);
        }
    }
}

void CDARAGridRowCache::RemoveAll()
{
    for (Block* block : m_blocks) {
        for (auto it = block->m_rows.rbegin(); it != block->m_rows.rend(); ++it)
            delete *it;
        delete block;
    }
    m_blocks.clear();
}
