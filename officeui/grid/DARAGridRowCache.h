// Rows made on demand in virtual mode, kept in blocks of consecutive row
// indexes; the oldest blocks are evicted with a second-chance rule.
#pragma once

#include "classlib/Afx.h"

#include <list>
#include <vector>

class CDARAGridRow;

class CDARAGridRowCache {
public:
    struct Block {
        int m_nFirst = 0;
        std::vector<CDARAGridRow*> m_rows;  // owned; entries may be null
        BOOL m_bUsed = TRUE;
        int Count() const { return static_cast<int>(m_rows.size()); }
    };

    CDARAGridRowCache(int nBlockRows = 150, int nMaxBlocks = 5) : m_nBlockRows(nBlockRows), m_nMaxBlocks(nMaxBlocks) {}
    ~CDARAGridRowCache() { RemoveAll(); }
    CDARAGridRowCache(const CDARAGridRowCache&) = delete;
    CDARAGridRowCache& operator=(const CDARAGridRowCache&) = delete;

    // The cached row (null when none); marks its block used.
    CDARAGridRow* Lookup(int nIndex);
    // Stores a row (the cache owns it); FALSE for a negative index.
    BOOL Store(int nIndex, CDARAGridRow* pRow);
    void RemoveAll();
    // Newest first.
    const std::list<Block*>& Blocks() const { return m_blocks; }

private:
    void Trim();

    int m_nBlockRows;
    int m_nMaxBlocks;
    std::list<Block*> m_blocks;
};
