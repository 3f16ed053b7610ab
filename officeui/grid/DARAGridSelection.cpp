// The selection: ranges of cells, the current cell and the moving end of the
// last range, changed through SetCurSel alone.
#include "officeui/grid/DARAGridCtrl.h"

#include "officeui/grid/DARAGridItem.h"
#include "officeui/grid/DARAGridRow.h"

#include <algorithm>

// Walks the display order and collects from whichever end comes first, so the two ends may be
// passed either way round. With the order 2, 0, 3, 1, the ends 3 and 2 give 2, 0, 3. The result is
// empty when neither end is in that order.
std::vector<int> CDARAGridCtrl::ColumnsBetween(int nFirst, int nSecond) const
{
    std::vector<int> columns;
    BOOL inside = FALSE;
    for (int column : m_columns.VisibleInOrder()) {
        const BOOL edge = column == nFirst || column == nSecond;
        if (edge && !inside) {
            inside = TRUE;
            columns.push_back(column);
            // With equal ends no second edge will follow, so without this stop the run would take
            // in all remaining columns.
            if (nFirst == nSecond)
                break;
            continue;
        }
        if (inside) {
            columns.push_back(column);
            if (edge)
                break;
        }
    }
    return columns;
}

CDARAGridRow* CDARAGridCtrl::GetCurSel() const
{
    // Virtual rows are not kept between look-ups: the current one is found by its index.
    if (m_virtualMode)
        return m_currentId.m_nRow >= 0 ? RowOfId(m_currentId.m_nRow) : nullptr;
    if (m_currentRow)
        return m_currentRow;
    return m_currentItem ? m_currentItem->m_pRow : nullptr;
}

// The row argument counts only in virtual mode, where it saves a look-up; otherwise the cached
// current item is returned whatever row is passed.
CDARAGridItem* CDARAGridCtrl::GetCurSelItem(CDARAGridRow* pRow) const
{
    if (m_virtualMode) {
        CDARAGridRow* row = pRow ? pRow : GetCurSel();
        return row ? row->GetItem(m_currentId.m_nColumn) : nullptr;
    }
    return m_currentItem;
}

BOOL CDARAGridCtrl::GetSelection(int nIndex, CDARAGridRange& range) const
{
    if (nIndex < 0 || nIndex >= static_cast<int>(m_selRanges.size()))
        return FALSE;
    range = m_selRanges[static_cast<size_t>(nIndex)];
    return TRUE;
}

// Ranges may be stored with their ends reversed, so rows are compared through min and max. Columns
// go through ColumnsBetween, because what lies between two columns depends on display order and
// not on their numbers.
BOOL CDARAGridCtrl::IsItemSelected(int nRow, int nColumn) const
{
    for (const CDARAGridRange& range : m_selRanges) {
        if (nRow < std::min(range.m_nTop, range.m_nBottom) || nRow > std::max(range.m_nTop, range.m_nBottom))
            continue;
        const std::vector<int> columns = ColumnsBetween(range.m_nLeft, range.m_nRight);
        if (std::find(columns.begin(), columns.end(), nColumn) != columns.end())
            return TRUE;
    }
    return FALSE;
}

// A row counts as selected as soon as a range touches it, even if that range covers only some of
// its columns.
BOOL CDARAGridCtrl::IsRowSelected(int nRow) const
{
    for (const CDARAGridRange& range : m_selRanges)
        if (nRow >= std::min(range.m_nTop, range.m_nBottom) && nRow <= std::max(range.m_nTop, range.m_nBottom))
            return TRUE;
    return FALSE;
}

// Compares positions rather than column numbers, and skips a range when either of its end columns
// has no position.
BOOL CDARAGridCtrl::IsColumnSelected(int nColumn) const
{
    const int position = m_columns.GetColumnPosition(nColumn);
    if (position < 0)
        return FALSE;
    for (const CDARAGridRange& range : m_selRanges) {
        const int a = m_columns.GetColumnPosition(range.m_nLeft), b = m_columns.GetColumnPosition(range.m_nRight);
        if (a >= 0 && b >= 0 && position >= std::min(a, b) && position <= std::max(a, b))
            return TRUE;
    }
    return FALSE;
}

// One range must span everything by itself; several ranges that cover the grid together do not
// count. The column ends may be stored in either order.
BOOL CDARAGridCtrl::IsAllSelected() const
{
    const int first = m_columns.GetFirstVisibleColumn(), last = m_columns.GetLastVisibleColumn();
    const int lastRow = GetShownRowCount(FALSE) - 1;
    for (const CDARAGridRange& range : m_selRanges)
        if (std::min(range.m_nTop, range.m_nBottom) == 0 && std::max(range.m_nTop, range.m_nBottom) == lastRow &&
            ((range.m_nLeft == first && range.m_nRight == last) || (range.m_nLeft == last && range.m_nRight == first)))
            return TRUE;
    return FALSE;
}

// The null id leaves an existing current cell in place, as SetCurSel replaces it only when there
// is none. Redraw is off during the call, so a single full repaint replaces one invalidation per
// cell.
void CDARAGridCtrl::SelectAll()
{
    SetCurSel(CDARAGridItemID(), 0x001, FALSE);
    if (GetSafeHwnd())
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
}

// The ids are the lasting record of the selection and the pointers are derived from them, so this
// has to run after the ids change. In virtual mode the pointers stay null, because the row cache
// may delete a row at a later Store.
void CDARAGridCtrl::RefreshCachedSelection()
{
    if (m_virtualMode) {
        m_currentRow = m_lastSelRow = nullptr;
        m_currentItem = m_lastSelItem = nullptr;
        return;
    }
    m_currentRow = m_currentId.m_nRow >= 0 ? RowOfId(m_currentId.m_nRow) : nullptr;
    m_currentItem = m_currentRow ? m_currentRow->GetItem(m_currentId.m_nColumn) : nullptr;
    m_lastSelRow = m_lastSelId.m_nRow >= 0 ? RowOfId(m_lastSelId.m_nRow) : nullptr;
    m_lastSelItem = m_lastSelRow ? m_lastSelRow->GetItem(m_lastSelId.m_nColumn) : nullptr;
}

// A given item is used as it is and spares the look-up by row and column. The result is either the
// address of the caller's range, now filled in, or null when the cell is not merged.
CDARAGridRange* CDARAGridCtrl::GetCellMergedRange(int nRow, int nColumn, CDARAGridItem* pItemHint, CDARAGridRange& range)
{
    CDARAGridItem* item = pItemHint;
    if (!item) {
        CDARAGridRow* row = nRow >= 0 ? RowOfId(nRow) : nullptr;
        item = row && nColumn >= 0 ? row->GetItem(nColumn) : nullptr;
    }
    return item && item->GetMergedCells(&range) ? &range : nullptr;
}

// Grows the range until it covers the merged block that the cell belongs to. A cell outside any
// merged block leaves the range untouched, without even normalizing its rows.
void CDARAGridCtrl::WidenToMergedRange(CDARAGridRange& range, int nRow, int nColumn, CDARAGridItem* pItemHint)
{
    CDARAGridRange merged;
    if (!GetCellMergedRange(nRow, nColumn, pItemHint, merged))
        return;
    // The two steps below take the top as the smaller row, so the rows have to be put in order
    // first.
    range.NormalizeRows();
    range.m_nTop = std::min(range.m_nTop, std::min(merged.m_nTop, merged.m_nBottom));
    range.m_nBottom = std::max(range.m_nBottom, std::max(merged.m_nTop, merged.m_nBottom));
    // Columns widen in display order: the outermost of the four shown positions.
    const std::vector<int> order = m_columns.VisibleInOrder();
    auto position = [&](int column) {
        const auto it = std::find(order.begin(), order.end(), column);
        return it == order.end() ? -1 : static_cast<int>(it - order.begin());
    };
    int first = -1, last = -1;
    // With the order 2, 0, 3, 1, a range from 0 to 3 and a merged block from 2 to 0 give the
    // positions 1, 2, 0, 1. The outermost are 0 and 2, so the range becomes 2 to 3. Columns that
    // are not shown are passed over.
    for (int column : {range.m_nLeft, range.m_nRight, merged.m_nLeft, merged.m_nRight}) {
        const int at = position(column);
        if (at < 0)
            continue;
        first = first < 0 ? at : std::min(first, at);
        last = std::max(last, at);
    }
    if (first >= 0) {
        range.m_nLeft = order[static_cast<size_t>(first)];
        range.m_nRight = order[static_cast<size_t>(last)];
    }
}

// Either appends a range for the id or stretches the last range from the current cell to the id.
// The caller passes the bounds of the whole grid, which serve for whole-row and whole-column
// spans. It only sets the ranges and ids; selecting the cells of the result is left to SetCurSel.
BOOL CDARAGridCtrl::UpdateSelectionRange(const CDARAGridItemID& id, DWORD dwFlags, BOOL bNewRange, BOOL bRedraw,
                                         int nFirstColumn, int nFirstRow, int nLastColumn, int nLastRow)
{
    auto spanOf = [&](const CDARAGridItemID& at) {
        CDARAGridRange range(at.m_nColumn, at.m_nRow, at.m_nColumn, at.m_nRow);
        // Bit 0x002 or a row id spreads the range over all columns, and bit 0x004 or a column id
        // over all rows.
        if ((dwFlags & 0x002) || at.IsRow()) {
            range.m_nLeft = nFirstColumn;
            range.m_nRight = nLastColumn;
        }
        if ((dwFlags & 0x004) || at.IsColumn()) {
            range.m_nTop = nFirstRow;
            range.m_nBottom = nLastRow;
        }
        // The click hint belongs to the clicked cell alone. Any other cell, such as the current
        // one when the first range is built, has to be looked up.
        WidenToMergedRange(range, at.m_nRow, at.m_nColumn, at == id ? m_clickItemHint : nullptr);
        return range;
    };
    if (bNewRange) {
        m_currentId = m_lastSelId = id;
        const CDARAGridRange range = spanOf(id);
        // An identical range is not added twice, but the current cell and the moving end have
        // already been set to the id by then.
        if (std::find(m_selRanges.begin(), m_selRanges.end(), range) != m_selRanges.end())
            return FALSE;
        m_selRanges.push_back(range);
        return TRUE;
    }
    if (m_currentId.IsNull())
        m_currentId = id;
    m_lastSelId = id;
    if (m_selRanges.empty())
        m_selRanges.push_back(spanOf(m_currentId));
    CDARAGridRange& last = m_selRanges.back();
    // The old extent is deselected before the range changes; otherwise cells that drop out when
    // the range shrinks would stay marked.
    SelectRange(last, FALSE, bRedraw);
    if ((dwFlags & 0x002) || m_currentId.IsRow()) {
        last.m_nLeft = nFirstColumn;
        last.m_nRight = nLastColumn;
    } else if (!id.IsRow()) {
        // Ordering by column number is enough here, since ColumnsBetween accepts the ends either
        // way round. When the id is a row and the current cell is not, the columns keep their
        // former extent.
        last.m_nLeft = std::min(m_currentId.m_nColumn, id.m_nColumn);
        last.m_nRight = std::max(m_currentId.m_nColumn, id.m_nColumn);
    }
    if ((dwFlags & 0x004) || m_currentId.IsColumn() || id.IsColumn()) {
        last.m_nTop = nFirstRow;
        last.m_nBottom = nLastRow;
    } else {
        // The current cell is the fixed end: with it in row 5, moving to row 2 gives 2 to 5, and
        // moving on to row 8 gives 5 to 8.
        last.m_nTop = std::min(m_currentId.m_nRow, id.m_nRow);
        last.m_nBottom = std::max(m_currentId.m_nRow, id.m_nRow);
    }
    // Both ends may lie in merged blocks, so the range is widened for each of them in turn.
    WidenToMergedRange(last, m_currentId.m_nRow, m_currentId.m_nColumn, nullptr);
    WidenToMergedRange(last, id.m_nRow, id.m_nColumn, m_clickItemHint);
    return TRUE;
}

// Changes ids and ranges first, then refreshes the cached pointers and the border, then marks and
// repaints cells, and last tells the target window. FALSE means that the flags asked for no
// change; TRUE does not prove that the selection differs from before.
BOOL CDARAGridCtrl::SetCurSel(int nRow, int nColumn, DWORD dwFlags, BOOL bRedraw)
{
    const CDARAGridItemID id(nRow, nColumn);
    // For the id that is already the moving end, flags outside 0x46F alone, such as 0x010, have
    // nothing to do. Flags of zero still go on.
    if (id == m_lastSelId && dwFlags != 0 && !(dwFlags & 0x46F))
        return FALSE;
    if (FindEditingRow())
        EndEditItem(FALSE);
    const int firstColumn = m_columns.GetFirstVisibleColumn();
    const int lastColumn = m_columns.GetLastVisibleColumn();
    const int lastRow = GetShownRowCount(FALSE) - 1;
    const BOOL empty = firstColumn < 0 || lastRow < 0;
    // With no visible column or no row, select-all would build a range with an end of -1. Dropping
    // the flags sends the call to the branch that clears the selection.
    if (empty)
        dwFlags = 0;
    // RefreshCachedSelection overwrites these pointers, and the old row and item are still needed
    // below for repainting.
    CDARAGridItem* oldCurrentItem = m_currentItem;
    CDARAGridRow* oldCurrentRow = m_currentRow;

    if (dwFlags & 0x001) {
        if (m_currentId.IsNull())
            m_currentId = id;
        m_lastSelId = id;
        // The former ranges are dropped without deselecting them, as the new range covers all
        // visible columns and shown rows and is selected further down.
        m_selRanges.clear();
        m_selRanges.emplace_back(firstColumn, 0, lastColumn, lastRow);
    } else if (id.IsNull() || empty) {
        m_currentId = m_lastSelId = CDARAGridItemID();
        for (const CDARAGridRange& range : m_selRanges)
            SelectRange(range, FALSE, bRedraw);
        m_selRanges.clear();
    } else if (dwFlags & 0x010) {
        // Bit 0x010 moves the current cell inside the existing selection. The ranges and the
        // moving end stay as they are, and a cell outside every range leaves the current cell
        // where it was.
        for (const CDARAGridRange& range : m_selRanges) {
            const int top = std::min(range.m_nTop, range.m_nBottom), bottom = std::max(range.m_nTop, range.m_nBottom);
            if (nRow < top || nRow > bottom)
                continue;
            const std::vector<int> columns = ColumnsBetween(range.m_nLeft, range.m_nRight);
            auto has = [&](int c) { return std::find(columns.begin(), columns.end(), c) != columns.end(); };
            // A whole-row id has no column to look for, so the range must contain both the first
            // and the last visible column.
            if (nColumn == -1 && nRow >= 0 ? (has(firstColumn) && has(lastColumn)) : has(nColumn)) {
                m_currentId = id;
                break;
            }
        }
    } else {
        BOOL newRange = FALSE;
        // With 0x008 or 0x020, bit 0x080 replaces all ranges, 0x100 stretches the last one and
        // 0x200 adds another, tested in that order. Without those two bits, only 0x040 is
        // accepted, and it stretches the last range.
        if (dwFlags & (0x008 | 0x020)) {
            if (dwFlags & 0x080) {
                for (const CDARAGridRange& range : m_selRanges)
                    SelectRange(range, FALSE, bRedraw);
                m_selRanges.clear();
                newRange = TRUE;
            } else if (!(dwFlags & 0x100)) {
                if (!(dwFlags & 0x200))
                    return FALSE;
                newRange = TRUE;
            }
        } else if (!(dwFlags & 0x040)) {
            return FALSE;
        }
        UpdateSelectionRange(id, dwFlags, newRange, bRedraw, firstColumn, 0, lastColumn, lastRow);
    }
    // In whole-row mode the last range is spread over all visible columns, whichever branch above
    // built it.
    if (m_wholeRowSel && !m_selRanges.empty()) {
        m_selRanges.back().m_nLeft = firstColumn;
        m_selRanges.back().m_nRight = lastColumn;
    }
    // The border is computed from the cached pointers outside virtual mode, so they must be
    // refreshed before it.
    RefreshCachedSelection();
    UpdateSelectionBorder(bRedraw);
    const BOOL canPaint = bRedraw && GetSafeHwnd();
    if (m_wholeRowSel && m_singleSel) {
        OnChangeCurrentRow(m_currentRow, oldCurrentRow);
        // The old row is told before the new one, and each is handed the other, which may be null.
        if (oldCurrentRow) {
            oldCurrentRow->ExtensionHook3(m_currentRow);
            if (canPaint && IsRowShown(oldCurrentRow))
                InvalidateRect(oldCurrentRow->m_rect);
        }
        if (m_currentRow) {
            m_currentRow->ExtensionHook2(oldCurrentRow);
            if (canPaint && IsRowShown(m_currentRow))
                InvalidateRect(m_currentRow->m_rect);
        }
    }
    if (canPaint && oldCurrentRow && oldCurrentRow != m_currentRow && IsRowShown(oldCurrentRow))
        InvalidateRect(oldCurrentRow->m_rect);
    // All ranges are selected again, not just the last. Deselecting a range above also clears
    // cells it shares with another range, and this pass marks them once more.
    for (const CDARAGridRange& range : m_selRanges)
        SelectRange(range, TRUE, bRedraw);
    // Only the current item keeps a button area. The old item's is emptied before the new item's
    // is placed.
    if (oldCurrentItem && oldCurrentItem != m_currentItem && IsRowShown(oldCurrentItem->m_pRow)) {
        oldCurrentItem->m_rectButton.SetRectEmpty();
        if (GetSafeHwnd())
            InvalidateRect(oldCurrentItem->m_rect);
    }
    if (m_currentItem && m_currentItem->HasButton()) {
        m_currentItem->AdjustButtonRect();
        if (GetSafeHwnd())
            InvalidateRect(m_currentItem->m_rect);
    }
    if (m_showRowHeader && GetSafeHwnd())
        InvalidateRect(m_rectCorner);
    if (bRedraw && GetSafeHwnd() && !m_noUpdateWindow)
        UpdateWindow();
    // Sent after all state is in place, so a handler that asks for the selection gets the new one.
    if (CWnd* target = NotifyTarget())
        if (target->GetSafeHwnd())
            target->SendMessage(DARAGridSelChangedMessage(), 0, reinterpret_cast<LPARAM>(this));
    return TRUE;
}

// Only the top and bottom rows are measured, and their union takes in the rows between. If one of
// them has no row or an empty rectangle, the other alone gives the result.
CRect CDARAGridCtrl::GetRangeRect(const CDARAGridRange& range)
{
    CDARAGridRange normal = range;
    normal.NormalizeRows();
    const std::vector<int> columns = ColumnsBetween(normal.m_nLeft, normal.m_nRight);
    auto rowPart = [&](int nRow) {
        CDARAGridRow* row = nRow >= 0 ? RowOfId(nRow) : nullptr;
        if (!row)
            return CRect();
        // A group row counts with its full width, whatever columns the range names.
        if (row->IsGroup() || columns.empty())
            return CRect(row->m_rect);
        CRect rect(row->m_rect);
        CDARAGridItem* first = row->GetItem(columns.front());
        CDARAGridItem* last = row->GetItem(columns.back());
        if (first)
            rect.left = first->m_rect.left;
        if (last)
            rect.right = last->m_rect.right;
        return rect;
    };
    CRect rect = rowPart(normal.m_nTop);
    const CRect bottom = rowPart(normal.m_nBottom);
    if (rect.IsRectEmpty())
        return bottom;
    if (!bottom.IsRectEmpty())
        rect.UnionRect(rect, bottom);
    return rect;
}

void CDARAGridCtrl::InvalidateRange(const CDARAGridRange& range)
{
    CRect rect = GetRangeRect(range);
    // Emptiness is tested before growing, because an empty rectangle inflated by 1 would no longer
    // be empty and would cause a needless repaint.
    if (rect.IsRectEmpty() || !GetSafeHwnd())
        return;
    rect.InflateRect(1, 1);
    InvalidateRect(rect);
}

// Marks or unmarks the cells of a range and sends a notification before and after. Both are sent
// even for an invalid range, and they carry the ends as the caller gave them, not the normalized
// rows.
void CDARAGridCtrl::SelectRange(const CDARAGridRange& range, BOOL bSelect, BOOL bRedraw)
{
    NotifySelChanging(range, bSelect);
    if (range.IsValid()) {
        CDARAGridRange normal = range;
        normal.NormalizeRows();
        if (m_virtualMode) {
            // Only rows already in the cache are marked, so no row is created just to carry the
            // flag.
            for (const auto* block : m_rowCache.Blocks())
                for (int i = 0; i < block->Count(); ++i) {
                    const int index = block->m_nFirst + i;
                    CDARAGridRow* row = block->m_rows[static_cast<size_t>(i)];
                    if (row && index >= normal.m_nTop && index <= normal.m_nBottom)
                        SelectItemsInRow(row, normal, bSelect, bRedraw);
                }
        } else {
            const auto& rows = ShownList();
            // A range can reach past the end of the list: rows 3 to 20 in a list of 10 stop at
            // index 9.
            const int bottom = std::min(normal.m_nBottom, static_cast<int>(rows.size()) - 1);
            for (int r = normal.m_nTop; r <= bottom; ++r)
                SelectItemsInRow(rows[static_cast<size_t>(r)], normal, bSelect, bRedraw);
        }
    }
    NotifySelChanged(range, bSelect);
}

void CDARAGridCtrl::SelectItemsInRow(CDARAGridRow* pRow, const CDARAGridRange& range, BOOL bSelect, BOOL bRedraw)
{
    if (!pRow)
        return;
    // A row with an empty rectangle has nothing to repaint, but its flags are still set.
    const BOOL redraw = bRedraw && GetSafeHwnd() && !pRow->m_rect.IsRectEmpty();
    for (int column : ColumnsBetween(range.m_nLeft, range.m_nRight)) {
        CDARAGridItem* item = pRow->GetItem(column);
        if (!item)
            continue;
        item->Select(bSelect);
        if (redraw) {
            CRect rect = item->m_rect;
            rect.InflateRect(1, 1);
            InvalidateRect(rect);
        }
    }
    // The row's flag follows the last call that reached the row, even when the range covers only
    // some of its cells.
    pRow->SetSelectedFlag(bSelect);
    if (redraw) {
        CRect rect = pRow->m_rect;
        if (pRow->IsGroup())
            rect.InflateRect(1, 1);
        InvalidateRect(rect);
        if (m_showRowMarker) {
            // The mark beside the row: its piece of the row-header strip, or the indent.
            CRect mark = m_showRowHeader ? CRect(m_rectRowHeader.left, pRow->m_rect.top, m_rectRowHeader.right, pRow->m_rect.bottom)
                                         : CRect(pRow->m_rect.left, pRow->m_rect.top, pRow->m_rect.left + GetGroupIndent() + GetExpandBoxWidth(), pRow->m_rect.bottom);
            InvalidateRect(mark);
        }
    }
}

// SendMessage returns only after the target has handled the notification, so the structure can
// live on the stack; a receiver must copy what it wants to keep.
void CDARAGridCtrl::SendSelNotify(const CDARAGridRange& range, BOOL bSelect, int nCode)
{
    CWnd* target = NotifyTarget();
    if (!target || !target->GetSafeHwnd())
        return;
    DARAGRID_SELNOTIFY info{};
    info.hdr.hwndFrom = m_hWnd;
    info.hdr.idFrom = static_cast<UINT_PTR>(GetSafeHwnd() ? GetDlgCtrlID() : 0);
    info.hdr.code = static_cast<UINT>(nCode);
    info.nTopRow = range.m_nTop;
    info.nLeftColumn = range.m_nLeft;
    info.nBottomRow = range.m_nBottom;
    info.nRightColumn = range.m_nRight;
    info.bSelect = bSelect ? 1 : 0;
    target->SendMessage(WM_NOTIFY, info.hdr.idFrom, reinterpret_cast<LPARAM>(&info));
}

// The target's answer is not passed back, so a handler is told of the coming change but cannot
// stop it.
void CDARAGridCtrl::NotifySelChanging(const CDARAGridRange& range, BOOL bSelect)
{
    SendSelNotify(range, bSelect, DARAGRID_SELCHANGING);
}

void CDARAGridCtrl::NotifySelChanged(const CDARAGridRange& range, BOOL bSelect)
{
    SendSelNotify(range, bSelect, DARAGRID_SELCHANGED);
    // Both header areas are invalidated here even when the caller asked for no redraw of the
    // cells.
    if (GetSafeHwnd()) {
        InvalidateRect(m_rectHeader);
        InvalidateRect(m_rectRowHeader);
    }
}
