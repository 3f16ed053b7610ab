// Merged blocks after a layout pass: the cells that moved report to the
// grid, and each block listed gets its rectangle from its top-left cell.
#include "officeui/grid/DARAGridCtrl.h"

#include "officeui/grid/DARAGridItem.h"
#include "officeui/grid/DARAGridMergedRange.h"
#include "officeui/grid/DARAGridRow.h"

void CDARAGridItem::OnPosSizeChanged(CRect)
{
    CDARAGridMergedRange* block = m_pMerged;
    CDARAGridCtrl* grid = GetOwnerList();
    if (!block || !grid)
        return;
    if (!m_rect.IsRectEmpty())
        grid->AddMergedItemToUpdate(this);
    // The first cell painted since the last pass leaves the block without a
    // rectangle until the pass gives it one.
    const CDARAGridItemID painted = block->GetPaintedID();
    if (m_pRow && painted.m_nRow == m_pRow->GetRowId() && painted.m_nColumn == m_nColumn && !block->IsPending())
        block->ClearRect();
}

void CDARAGridCtrl::AddMergedItemToUpdate(CDARAGridItem* pItem)
{
    CDARAGridMergedRange* block = pItem ? pItem->GetMergedRange() : nullptr;
    if (!block)
        return;
    const CRect& rect = pItem->GetRect();
    if (rect.bottom <= m_rectRows.top || rect.top >= m_rectRows.bottom)
        return;
    CDARAGridRow* row = pItem->GetOwnerRow();
    const CDARAGridItemID id(row ? row->GetRowId() : -1, pItem->GetColumnId());
    block->MarkPainted(rect, id);
    if (id == block->GetMainItemID())
        m_mergedItemsToUpdate.AddTail(pItem);
}

void CDARAGridCtrl::UpdateMergedItems()
{
    while (!m_mergedItemsToUpdate.IsEmpty()) {
        CDARAGridItem* item = m_mergedItemsToUpdate.RemoveHead();
        CDARAGridMergedRange* block = item->GetMergedRange();
        if (!block || !block->IsPending())
            continue;
        const CDARAGridItemID main = block->GetMainItemID();
        if (main.m_nRow < 0 || main.m_nColumn < 0)
            continue;
        const CDARAGridRange& range = block->GetRange();
        CRect rect = item->GetRect();
        if (!rect.IsRectEmpty()) {
            const int rowHeight = m_printing ? m_printRowHeight : m_rowHeight;
            rect.top -= (main.m_nRow - range.m_nTop) * rowHeight;
            rect.bottom += (range.m_nBottom - main.m_nRow) * rowHeight;
            // Column widths by index; the tree column also takes the indent
            // and the expand boxes.
            const int treeColumn = m_treeColumn >= 0 ? m_treeColumn : m_columns.GetFirstVisibleColumn();
            auto width = [&](int column) {
                return m_columns.GetColumnWidth(column) +
                       (column == treeColumn ? GetGroupIndent() + GetExpandBoxWidth() : 0);
            };
            for (int column = range.m_nLeft; column < main.m_nColumn; ++column)
                rect.left -= width(column);
            for (int column = main.m_nColumn + 1; column <= range.m_nRight; ++column)
                rect.right += width(column);
        } else {
            rect.SetRectEmpty();
        }
        block->SetRect(rect);
        block->ResetPending();
    }
    // The list's node blocks go with its last entry.
    m_mergedItemsToUpdate.RemoveAll();
}

void CDARAGridCtrl::ForgetMergedItem(CDARAGridItem* pItem)
{
    for (POSITION pos = m_mergedItemsToUpdate.GetHeadPosition(); pos;) {
        const POSITION at = pos;
        if (m_mergedItemsToUpdate.GetNext(pos) == pItem)
            m_mergedItemsToUpdate.RemoveAt(at);
    }
}
