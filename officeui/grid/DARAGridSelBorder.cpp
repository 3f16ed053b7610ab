// The selection border: a frame around the cells between the current cell
// and the moving end of the selection, computed on layout, selection and
// scrolling and drawn over the rows.
#include "officeui/grid/DARAGridCtrl.h"

#include "officeui/foundation/DARAVisualManager.h"
#include "officeui/grid/DARAGridItem.h"
#include "officeui/grid/DARAGridRow.h"

#include <algorithm>

namespace {

// One end of the selection. A row without an item stands for the whole row, and a null row means
// that this end has no rectangle.
struct SelectionEnd {
    CDARAGridRow* row = nullptr;
    CDARAGridItem* item = nullptr;
};

// The cell's rectangle (the row's without an item), with its merged block.
CRect EndRect(const SelectionEnd& end)
{
    CRect rect = end.item ? end.item->GetRect() : end.row->GetRect();
    if (end.item) {
        const CRect merged = end.item->GetMergedRect();
        if (!merged.IsRectEmpty())
            rect.UnionRect(rect, merged);
    }
    return rect;
}

// UnionRect ignores an empty rectangle, so a missing end leaves the frame around the other one. An
// empty union is not inflated, because callers take an empty result as no frame. A union of (10,
// 20, 50, 40) becomes (8, 19, 52, 42).
CRect Grown(const CRect& a, const CRect& b)
{
    CRect u;
    u.UnionRect(a, b);
    if (!u.IsRectEmpty())
        u.InflateRect(2, 1, 2, 2);
    return u;
}

}  // namespace

// Returns the frame and, as a side effect, sets m_rectSelBorderClip, the part of it that may be
// painted. Both come out empty when there is more than one range.
CRect CDARAGridCtrl::CalcSelectionBorderRect()
{
    m_rectSelBorderClip.SetRectEmpty();
    if (m_selRanges.size() > 1 || !IsSelectionBorderShown())
        return CRect();
    SelectionEnd first, second;
    // RefreshCachedSelection keeps no row or item pointers in virtual mode, so both ends are
    // looked up from their ids.
    if (m_virtualMode) {
        auto itemAt = [](CDARAGridRow* row, int column) {
            return row && column >= 0 && column < row->GetItemCount() ? row->GetItem(column) : nullptr;
        };
        first.row = RowOfId(m_currentId.m_nRow);
        first.item = itemAt(first.row, m_currentId.m_nColumn);
        second.row = RowOfId(m_lastSelId.m_nRow);
        second.item = itemAt(second.row, m_lastSelId.m_nColumn);
    } else {
        first = {m_currentRow, m_currentItem};
        second = {m_lastSelRow, m_lastSelItem};
    }
    // A whole column selected: the ends are the corners of its range.
    const BOOL columnId = m_currentId.IsColumn() || m_lastSelId.IsColumn();
    if (columnId && !first.row && !first.item && m_selRanges.size() == 1) {
        CDARAGridRange range = m_selRanges.front();
        range.NormalizeRows();
        CDARAGridRow* top = RowOfId(range.m_nTop);
        CDARAGridRow* bottom = RowOfId(range.m_nBottom);
        CDARAGridItem* left = top ? top->GetItem(range.m_nLeft) : nullptr;
        CDARAGridItem* right = bottom ? bottom->GetItem(range.m_nRight) : nullptr;
        if (top && bottom && left && right) {
            first = {top, left};
            second = {bottom, right};
        }
    }
    const int indent = GetGroupIndent() + GetExpandBoxWidth();
    const BOOL frozenScroll = m_columns.m_frozenCount > 0 && m_hScrollPos > 0;
    CRect r1, r2;
    if (first.row) {
        r1 = EndRect(first);
        if (!first.item) {
            // A whole-row end starts after the indent. With frozen columns and a scrolled grid the
            // indent counts from the rows area, since the row's own left edge has moved with the
            // scrolling.
            r1.right = std::max(r1.right - 1, r1.left);
            r1.left = std::min(r1.right, (frozenScroll ? m_rectRows.left : r1.left) + indent);
        }
    }
    if (second.row) {
        r2 = EndRect(second);
        if (!second.item) {
            r2.left = std::min(frozenScroll ? r1.right : r2.right, (frozenScroll ? m_rectRows.left : r2.left) + indent);
            r2.right = r1.right;
        }
    }
    CRect u = Grown(r1, r2);
    m_rectSelBorderClip = u;
    if (frozenScroll && first.item && second.item) {
        const int edge = m_rectRows.left + m_columns.m_frozenWidth;
        const BOOL frozen1 = m_columns.IsColumnFrozen(first.item->GetColumnId());
        const BOOL frozen2 = m_columns.IsColumnFrozen(second.item->GetColumnId());
        if (frozen1 && frozen2)
            return u;
        if (!frozen1 && !frozen2) {
            // Both cells scroll, so the clip starts at the frozen edge and hides whatever part of
            // the frame has slid under the frozen columns. The frame itself keeps its full size.
            m_rectSelBorderClip.left = std::min<LONG>(edge, m_rectSelBorderClip.right);
            return u;
        }
        // One end frozen, the other scrolled: the frame runs from the frozen
        // cell to at least the frozen edge.
        const CRect& frozenRect = frozen1 ? r1 : r2;
        // With the edge at 100, a frozen cell from 20 to 60 and a scrolled one from -30 to 40, the
        // union runs from -32 to 62 and is corrected to 20 and 100.
        u = Grown(r1, r2);
        u.left = std::max(u.left, frozenRect.left);
        u.right = std::max<LONG>(u.right, edge);
        m_rectSelBorderClip = u;
        return u;
    }
    // The clip starts at the left of the rows area, so a frame reaching further left is cut there.
    if (m_showRowHeader)
        m_rectSelBorderClip.left = std::min(m_rectRows.left, m_rectSelBorderClip.right);
    return u;
}

void CDARAGridCtrl::DrawSelectionBorder(CDC* pDC)
{
    if (m_printing || IsGrouping() || m_rectSelBorder.IsRectEmpty() || m_rectSelBorderClip.IsRectEmpty())
        return;
    CDARAVisualManager* look = CDARAVisualManager::GetInstance();
    if (!look)
        return;
    CRgn clip;
    clip.CreateRectRgnIndirect(m_rectSelBorderClip);
    // RGN_AND narrows the clip already in the device context instead of replacing it. The rows'
    // region is selected again afterwards, so later drawing is not confined to the frame.
    pDC->SelectClipRgn(&clip, RGN_AND);
    look->OnDrawGridSelectionBorder(this, pDC, m_rectSelBorder, TRUE);
    pDC->SelectClipRgn(&m_rowsClipRgn);
}

void CDARAGridCtrl::UpdateSelectionBorder(BOOL bRedraw)
{
    const CRect old = m_rectSelBorder;
    m_rectSelBorder = CalcSelectionBorderRect();
    // The old and the new frame are both invalidated: one to erase the former border, the other to
    // paint the new one.
    if (bRedraw && GetSafeHwnd() && old != m_rectSelBorder) {
        if (!old.IsRectEmpty())
            InvalidateRect(old, FALSE);
        if (!m_rectSelBorder.IsRectEmpty())
            InvalidateRect(m_rectSelBorder, FALSE);
    }
}
