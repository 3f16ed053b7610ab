// The record the items of one merged block of cells share: the block's cells
// and its rectangle on the screen. Items hold references on it; a block made
// to delete itself goes with its last item.
#pragma once

#include "officeui/grid/DARAGridTypes.h"

class CDARAGridMergedRange {
public:
    explicit CDARAGridMergedRange(const CDARAGridRange& range, BOOL bAutoDelete = TRUE)
        : m_range(range), m_bAutoDelete(bAutoDelete)
    {
        if (m_range.m_nTop > m_range.m_nBottom)
            std::swap(m_range.m_nTop, m_range.m_nBottom);
    }
    virtual ~CDARAGridMergedRange() = default;
    CDARAGridMergedRange(const CDARAGridMergedRange&) = delete;
    CDARAGridMergedRange& operator=(const CDARAGridMergedRange&) = delete;

    // The top-left cell, whose value the whole block shows.
    CDARAGridItemID GetMainItemID() const { return CDARAGridItemID(m_range.m_nTop, m_range.m_nLeft); }
    CDARAGridItemID GetPaintedID() const { return m_painted; }
    void SetRect(const CRect& rect) { m_rect = rect; }
    void ClearRect() { m_rect.SetRectEmpty(); }
    const CRect& GetRect() const { return m_rect; }
    const CDARAGridRange& GetRange() const { return m_range; }
    void MarkPainted(const CRect& rect, const CDARAGridItemID& id)
    {
        if (rect.IsRectEmpty() || (id.m_nRow < 0 && id.m_nColumn < 0))
            return;
        if (!m_bPending)
            m_painted = id;
        m_bPending = TRUE;
    }
    void ResetPending() { m_bPending = FALSE; }
    BOOL IsPending() const { return m_bPending; }
    void AddRef() { ++m_nRefs; }
    void Release()
    {
        if (--m_nRefs <= 0 && m_bAutoDelete)
            delete this;
    }
    int GetRefCount() const { return m_nRefs; }

private:
    CRect m_rect;
    CDARAGridRange m_range;
    CDARAGridItemID m_painted;
    BOOL m_bPending = FALSE;
    int m_nRefs = 0;
    BOOL m_bAutoDelete;
};
