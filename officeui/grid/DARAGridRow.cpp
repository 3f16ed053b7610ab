/*
 * Holds a grid line's cells and its place in a tree of group rows, and does the layout, drawing,
 * printing, hit testing and event forwarding for them. Layout comes first: Repos stores rectangles
 * in the row and its items, and painting, hit tests and clicks later read those rectangles, taking
 * an empty one as not shown. Scrolling moves the stored rectangles through Shift instead of laying
 * out again. Editing runs through m_bEditing, set by OnEdit and cleared by OnEndEdit, with the
 * grid's current row and item choosing who gets keyboard and combo events.
 */
#include "officeui/grid/DARAGridRow.h"

#include "officeui/foundation/DARAGlobals.h"
#include "officeui/foundation/DARAMenuGlyphs.h"
#include "officeui/foundation/DARAVisualManager.h"
#include "officeui/grid/DARAGridCtrl.h"
#include "officeui/grid/DARAGridItem.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CDARAGridRow, CObject)

CDARAGridRow::CDARAGridRow(int, DWORD_PTR dwData, int) : m_dwData(dwData) {}

// Starts out as a group, so AddSubItem accepts sub-rows at once; the other constructor leaves
// m_bGroup FALSE until SetGroup or AllowSubItems sets it.
CDARAGridRow::CDARAGridRow(const CString&, DWORD_PTR dwData, int) : m_dwData(dwData), m_bGroup(TRUE) {}

// The row owns its items but not its sub-rows: the items are deleted, last column first, while the
// sub-rows are merely dropped from the list.
CDARAGridRow::~CDARAGridRow()
{
    m_subRows.clear();
    for (auto it = m_items.rbegin(); it != m_items.rend(); ++it)
        delete *it;
}

// Takes ownership of the item, which the destructor or ReplaceItem later deletes. The column is
// the item's index in m_items, so the order of the calls fixes the columns: the third item added
// gets column 2.
CDARAGridItem* CDARAGridRow::AddItem(CDARAGridItem* pItem)
{
    if (!pItem)
        return nullptr;
    pItem->SetOwnerRow(this);
    pItem->SetColumn(static_cast<int>(m_items.size()));
    m_items.push_back(pItem);
    return pItem;
}

CDARAGridItem* CDARAGridRow::GetItem(int nColumn) const
{
    return nColumn >= 0 && nColumn < GetItemCount() ? m_items[static_cast<size_t>(nColumn)] : nullptr;
}

// Refuses a null row and a parent that is not a group. A group missing from the grid's all-rows
// list still gets the sub-row in its tree, but nothing is inserted in that list.
BOOL CDARAGridRow::AddSubItem(CDARAGridRow* pRow, BOOL)
{
    if (!m_bGroup || !pRow)
        return FALSE;
    pRow->m_pParent = this;
    if (m_pGrid) {
        // After the group's last descendant in the all-rows list.
        const auto& all = m_pGrid->m_allRows;
        auto self = std::find(all.begin(), all.end(), this);
        // The descendants must be counted before pRow joins m_subRows, or the index would be one
        // too high. A group at index 4 with 3 descendants inserts after index 7, its last
        // descendant.
        if (self != all.end())
            m_pGrid->InsertRowAfter(static_cast<int>(self - all.begin()) + GetSubItemsCount(TRUE), pRow);
    }
    m_subRows.push_back(pRow);
    // Runs after the insertion so that pRow's whole subtree, not just pRow, points at this grid,
    // or at none if the group has no grid yet.
    pRow->SetOwnerGrid(m_pGrid);
    return TRUE;
}

// The recursive count takes in each sub-row plus its own descendants, but not this row. Two
// sub-rows, one of them with three children, give 5.
int CDARAGridRow::GetSubItemsCount(BOOL bRecursive) const
{
    if (!bRecursive)
        return static_cast<int>(m_subRows.size());
    int count = 0;
    for (CDARAGridRow* row : m_subRows)
        count += 1 + row->GetSubItemsCount(TRUE);
    return count;
}

// Appends in display order, a row before its own sub-rows, and does not clear the vector first,
// which is what lets the recursion collect into one list.
void CDARAGridRow::GetSubItems(std::vector<CDARAGridRow*>& rows, BOOL bRecursive) const
{
    for (CDARAGridRow* row : m_subRows) {
        rows.push_back(row);
        if (bRecursive)
            row->GetSubItems(rows, TRUE);
    }
}

void CDARAGridRow::GetSubItems(CList<CDARAGridRow*, CDARAGridRow*>& rows, BOOL bRecursive) const
{
    std::vector<CDARAGridRow*> found;
    GetSubItems(found, bRecursive);
    for (CDARAGridRow* row : found)
        rows.AddTail(row);
}

CDARAGridRow* CDARAGridRow::GetSubItem(int nIndex) const
{
    return nIndex >= 0 && nIndex < static_cast<int>(m_subRows.size()) ? m_subRows[static_cast<size_t>(nIndex)] : nullptr;
}

// Searches at any depth. A row is not a sub-item of itself.
BOOL CDARAGridRow::IsSubItem(const CDARAGridRow* pRow) const
{
    for (CDARAGridRow* row : m_subRows)
        if (row == pRow || row->IsSubItem(pRow))
            return TRUE;
    return FALSE;
}

// Depth-first search by the number that Repos hands out. Numbers change with each layout, so an id
// is good only until the next one.
CDARAGridRow* CDARAGridRow::FindSubItemById(int nId) const
{
    for (CDARAGridRow* row : m_subRows) {
        if (row->m_nIdRow == nId)
            return row;
        if (CDARAGridRow* found = row->FindSubItemById(nId))
            return found;
    }
    return nullptr;
}

void CDARAGridRow::SetOwnerGrid(CDARAGridCtrl* pGrid)
{
    m_pGrid = pGrid;
    for (CDARAGridItem* item : m_items)
        item->SetOwnerRow(this);
    for (CDARAGridRow* row : m_subRows)
        row->SetOwnerGrid(pGrid);
}

// Sorting without grouping shows a flat list; indentation, expand boxes and hiding under collapsed
// parents are then switched off. A row without a grid counts as a tree.
BOOL CDARAGridRow::IsTreeDisplay() const
{
    return !m_pGrid || !(m_pGrid->IsSortingActive() && !m_pGrid->IsGrouping());
}

// Does nothing when the state would not change or there are no sub-rows. OnExpand is told before
// m_bExpanded changes, so an override still sees the old state.
void CDARAGridRow::Expand(BOOL bExpand)
{
    if (bExpand == m_bExpanded || m_subRows.empty())
        return;
    CDARAGridWaitCursor wait;
    OnExpand(bExpand);
    m_bExpanded = bExpand;
    if (m_pGrid && m_pGrid->GetSafeHwnd()) {
        // The layout runs with the rebuild flag off, and the former value is put back afterwards
        // so that a rebuild already asked for is not lost.
        const BOOL rebuild = m_pGrid->m_rebuildDisplay;
        m_pGrid->m_rebuildDisplay = FALSE;
        m_pGrid->RecalcLayout();
        m_pGrid->m_rebuildDisplay = rebuild;
        // Rows above keep their place, so the repaint starts at this row's top and reaches down to
        // the bottom of the rows area.
        CRect rect(m_pGrid->m_rectRows.left, m_rect.top, m_pGrid->m_rectRows.right, m_pGrid->m_rectRows.bottom);
        m_pGrid->RedrawWindow(rect, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    }
}

// Sets just the flags down the subtree: no OnExpand, layout or repaint, so the caller has to lay
// the grid out afterwards.
void CDARAGridRow::SetExpandedDeep(BOOL bExpand)
{
    m_bExpanded = bExpand;
    for (CDARAGridRow* row : m_subRows)
        row->SetExpandedDeep(bExpand);
}

BOOL CDARAGridRow::IsSelected() const { return (m_pGrid && m_pGrid->m_currentRow == this) || m_bSelected; }

// Walks upwards, at each step preferring the automatic group row over the tree parent. One
// collapsed ancestor is enough to hide the row. GetHierarchyLevel follows the same path, so both
// must change together.
BOOL CDARAGridRow::AreParentsExpanded() const
{
    for (const CDARAGridRow* p = m_pGroupRow ? m_pGroupRow : m_pParent; p;
         p = p->m_pGroupRow ? p->m_pGroupRow : p->m_pParent)
        if (!p->m_bExpanded)
            return FALSE;
    return TRUE;
}

BOOL CDARAGridRow::IsFilteredOut() const
{
    return m_pGrid && m_pGrid->IsRowFilteredOut(const_cast<CDARAGridRow*>(this));
}

BOOL CDARAGridRow::IsItemVisible() const { return AreParentsExpanded() && !IsFilteredOut(); }

int CDARAGridRow::GetHierarchyLevel() const
{
    int level = 0;
    for (const CDARAGridRow* p = m_pGroupRow ? m_pGroupRow : m_pParent; p;
         p = p->m_pGroupRow ? p->m_pGroupRow : p->m_pParent)
        ++level;
    return level;
}

// Invalidates this row and its direct sub-rows, not deeper ones. Painting happens at once only if
// the grid wants immediate redraw and updates are not held back.
void CDARAGridRow::Redraw()
{
    if (!m_pGrid || !m_pGrid->GetSafeHwnd())
        return;
    m_pGrid->InvalidateRect(m_rect, TRUE);
    for (CDARAGridRow* row : m_subRows)
        m_pGrid->InvalidateRect(row->m_rect, TRUE);
    if (!m_pGrid->m_noUpdateWindow && m_pGrid->m_immediateRedraw)
        m_pGrid->UpdateWindow();
}

void CDARAGridRow::AdjustButtons()
{
    for (CDARAGridItem* item : m_items) {
        if (!item->m_rect.IsRectEmpty() && item->HasButton()) {
            item->AdjustButtonRect();
            if (m_pGrid && m_pGrid->GetSafeHwnd())
                m_pGrid->InvalidateRect(item->m_rect);
        }
    }
}

namespace {

// The first of the items' in-place windows of one kind while the row edits.
template <typename Window>
Window* FirstInPlace(BOOL bEditing, const std::vector<CDARAGridItem*>& items, Window* CDARAGridItem::*window)
{
    if (!bEditing)
        return nullptr;
    for (CDARAGridItem* item : items)
        if (item->*window)
            return item->*window;
    return nullptr;
}

}  // namespace

CWnd* CDARAGridRow::GetInPlaceEditWnd() const
{
    return FirstInPlace(m_bEditing, m_items, &CDARAGridItem::m_pWndInPlace);
}

BOOL CDARAGridRow::OnEditKillFocus()
{
    CDARAGridItem* item = m_pGrid ? m_pGrid->m_currentItem : nullptr;
    // The grid's current item may sit in another row, hence the check of its owner before it is
    // asked.
    if (m_bEditing && item && item->m_pRow == this && item->m_pWndInPlace)
        return item->OnEditKillFocus();
    return TRUE;
}

CComboBox* CDARAGridRow::GetInPlaceComboWnd() const
{
    return FirstInPlace(m_bEditing, m_items, &CDARAGridItem::m_pWndCombo);
}

CSpinButtonCtrl* CDARAGridRow::GetInPlaceSpinWnd() const
{
    return FirstInPlace(m_bEditing, m_items, &CDARAGridItem::m_pWndSpin);
}

// Returns null, with nColumn at -1 and pItem null, when the point is outside the row; pArea is
// then left untouched. Otherwise the expand box is tried first, then the cells, then the bare row.
CDARAGridRow* CDARAGridRow::HitTest(CPoint point, int& nColumn, CDARAGridItem*& pItem, int* pArea)
{
    nColumn = -1;
    pItem = nullptr;
    if (!m_rect.PtInRect(point))
        return nullptr;
    const int rowHeight = m_pGrid ? m_pGrid->m_rowHeight : m_rect.Height();
    const int indent = IsTreeDisplay() ? GetHierarchyLevel() * rowHeight : 0;
    // The box is one row height wide and starts after the indentation. At level 2 with rows 20
    // high it covers 40 to 60 from the row's left edge.
    const CRect box(m_rect.left + indent, m_rect.top, m_rect.left + indent + rowHeight, m_rect.bottom);
    if (m_bGroup && IsTreeDisplay() && box.PtInRect(point)) {
        if (pArea)
            *pArea = DARAGRID_AREA_EXPAND;
        return this;
    }
    for (CDARAGridItem* item : m_items) {
        int area = DARAGRID_AREA_ITEM;
        if (item->HitTest(point, &area)) {
            nColumn = item->m_nColumn;
            pItem = item;
            if (pArea)
                *pArea = DARAGRID_AREA_ITEM;
            return this;
        }
    }
    if (pArea)
        *pArea = DARAGRID_AREA_ROW;
    return this;
}

// Lays the row out at y and moves y on to where the next row starts. Rows must be laid out from
// top to bottom, since both y and the row number run on from one call to the next.
void CDARAGridRow::Repos(int& y)
{
    CDARAGridCtrl* grid = m_pGrid;
    if (!grid)
        return;
    // Numbered before the visibility test, so hidden rows use up a number too.
    m_nIdRow = grid->m_layoutRowNumber++;
    const CRect oldRect = m_rect;
    const BOOL tree = IsTreeDisplay();
    const BOOL visible = tree ? IsItemVisible() : !IsFilteredOut();
    // A hidden row gets an empty rectangle and leaves y alone, so the next row closes the gap.
    if (!visible) {
        m_rect.SetRectEmpty();
        OnPosSizeChanged(oldRect);
        return;
    }
    const BOOL printing = grid->m_printing;
    const int rowHeight = printing ? grid->m_printRowHeight : grid->m_rowHeight;
    const int groupHeight = printing ? grid->m_printGroupRowHeight : grid->m_groupRowHeight;
    // Group rows may be taller (or lower) than ordinary ones.
    const int height = IsGroup() && groupHeight > 0 ? groupHeight : rowHeight;
    const int indent = tree ? GetHierarchyLevel() * rowHeight : 0;
    const CRect& area = printing ? grid->m_rectPrintArea : grid->m_rectRows;
    const int left = area.left - (printing ? grid->m_printPageOffsetX : grid->m_hScrollPos);
    // Printing stretches column widths by the ratio of the row heights: 60 on paper against 20 on
    // screen gives 3.0, so a column of 50 becomes 150.
    const double scale = printing && grid->m_rowHeight > 0 ? static_cast<double>(rowHeight) / grid->m_rowHeight : 1.0;
    const int right = left + static_cast<int>(grid->m_columns.m_totalWidth * scale);
    CRect rect(left, y, right, y + height);
    OnAdjustRowRect(rect);
    m_rect = rect;
    // The new positions already include the current scroll offset. A shift still owed from before
    // would otherwise be added a second time.
    m_ptPendingShift = CPoint(0, 0);
    // Items in hidden columns are not visited by the loop below. Emptying their rectangles here
    // keeps drawing, shifting and button placement from using old positions.
    for (CDARAGridItem* item : m_items) {
        item->m_rect.SetRectEmpty();
        item->m_rectButton.SetRectEmpty();
    }
    const int treeColumn = grid->m_treeColumn >= 0 ? grid->m_treeColumn : grid->m_columns.GetFirstVisibleColumn();
    const int expandWidth = static_cast<int>(grid->GetExpandBoxWidth() * scale);
    const int groupIndent = static_cast<int>(grid->GetGroupIndent() * scale);
    int x = 0;
    int position = 0;
    for (int column : grid->m_columns.VisibleInOrder()) {
        int width = static_cast<int>(grid->m_columns.GetColumnWidth(column) * scale);
        CDARAGridItem* item = GetItem(column);
        int offset = 0;
        // The tree column widens by the same amount in every row, whatever its level, so later
        // columns stay aligned; just the cell's start moves with the level. With width 100, box
        // 16, group indent 10 and indent 20, the column takes 126 and the cell starts 36 in.
        if (column == treeColumn) {
            offset = indent + expandWidth;
            width += expandWidth + groupIndent;
        }
        const BOOL frozen = !printing && position < grid->m_columns.m_frozenCount;
        // Frozen columns start from the area's edge and so ignore the horizontal scroll; the
        // others start from the scrolled left edge.
        const int start = (frozen ? area.left : left) + x;
        // Advanced before the checks for a missing item, so that a gap in the row does not pull
        // later columns to the left.
        x += width;
        ++position;
        if (!item)
            continue;
        if (width < 1)
            continue;
        CRect cell(start + offset, rect.top, std::min(start + width - 1, static_cast<int>(rect.right)), rect.bottom);
        OnAdjustItemRect(cell, item);
        const CRect old = item->m_rect;
        item->m_rect = cell;
        item->OnPosSizeChanged(old);
    }
    // Adds the nominal height, not that of the adjusted rectangle: an OnAdjustRowRect override
    // changes this row without moving the ones below.
    y += height;
    OnPosSizeChanged(oldRect);
}

void CDARAGridRow::ShiftItems(int dx, int dy)
{
    CDARAGridCtrl* grid = m_pGrid;
    for (CDARAGridItem* item : m_items) {
        if (item->m_rect.IsRectEmpty())
            continue;
        // With no vertical movement a frozen cell stays put and is merely repainted, two pixels
        // wider on the right. With vertical movement it moves like the others.
        if (dy == 0 && grid && grid->m_columns.IsColumnFrozen(item->m_nColumn)) {
            if (grid->GetSafeHwnd()) {
                CRect rect = item->m_rect;
                rect.right += 2;
                grid->InvalidateRect(rect);
            }
            continue;
        }
        const CRect old = item->m_rect;
        item->m_rect.OffsetRect(dx, dy);
        if (!item->m_rectButton.IsRectEmpty())
            item->m_rectButton.OffsetRect(dx, dy);
        item->OnPosSizeChanged(old);
    }
}

void CDARAGridRow::ApplyPendingShift()
{
    // The owed amount is taken out before the cells move, so it cannot be applied twice. The two
    // directions need separate calls because ShiftItems holds frozen cells only when dy is 0: owed
    // (-30, 20) in one call would drag them 30 to the left.
    const CPoint pending = m_ptPendingShift;
    m_ptPendingShift = CPoint(0, 0);
    // Horizontal scrolling leaves frozen columns in place, vertical moves all.
    if (pending.x != 0)
        ShiftItems(pending.x, 0);
    if (pending.y != 0)
        ShiftItems(0, pending.y);
}

void CDARAGridRow::Shift(int dx, int dy)
{
    // A group row's caption runs under the frozen columns, which a
    // horizontal scroll leaves in place: that part is painted afresh.
    CDARAGridCtrl* grid = m_pGrid;
    if (dy == 0 && IsGroup() && grid && grid->GetSafeHwnd() && !grid->m_printing &&
        grid->m_columns.m_frozenCount > 0 && !m_rect.IsRectEmpty()) {
        CRect frozen = m_rect;
        frozen.right = grid->m_rectRows.left + grid->m_columns.m_frozenWidth;
        if (!frozen.IsRectEmpty())
            grid->InvalidateRect(frozen);
    }
    const CRect oldRect = m_rect;
    if (!m_rect.IsRectEmpty())
        m_rect.OffsetRect(dx, dy);
    // A row out of view (or not shown) keeps its cells where they were until
    // it comes back or is laid out again.
    const CRect* view = m_pGrid && !m_pGrid->m_printing ? &m_pGrid->m_rectRows : nullptr;
    // Tested after the row has moved. With a view from 0 to 400, a row at 480 scrolled by -50
    // lands at 430 and its cells are owed -50. The next -50 brings it to 380, so the cells get the
    // owed -50 and then the new one.
    if (view && (m_rect.IsRectEmpty() || m_rect.bottom < view->top || m_rect.top > view->bottom)) {
        m_ptPendingShift.x += dx;
        m_ptPendingShift.y += dy;
        return;
    }
    ApplyPendingShift();
    ShiftItems(dx, dy);
    if (!oldRect.IsRectEmpty())
        OnPosSizeChanged(oldRect);
}

CRect CDARAGridRow::GetNameRect() const
{
    if (!m_pGrid || m_rect.IsRectEmpty())
        return CRect(0, 0, 0, 0);
    CRect rect = m_rect;
    // Moves past the indentation and the box, one row height wide: at level 1 with rows 20 high
    // the caption starts 40 in. A group without sub-rows keeps the full width.
    if (IsGroup() && !m_subRows.empty() && IsTreeDisplay())
        rect.left += GetHierarchyLevel() * m_pGrid->m_rowHeight + m_pGrid->m_rowHeight;
    if (rect.IsRectEmpty())
        return CRect(0, 0, 0, 0);
    return rect;
}

void CDARAGridRow::OnRClickValue(CPoint point, BOOL bSelChanged)
{
    if (m_bEditing)
        return;
    for (CDARAGridItem* item : m_items)
        if (item->m_rect.PtInRect(point)) {
            item->OnRClickValue(point, bSelChanged);
            return;
        }
}

void CDARAGridRow::OnSelectCombo()
{
    // CurrentItemInRow gives null unless this is the grid's current row, so combo events reaching
    // another row are dropped.
    CDARAGridItem* item = CurrentItemInRow();
    if (item && item->IsEditing() && item->GetComboWnd())
        item->OnSelectCombo();
}

void CDARAGridRow::OnCloseCombo()
{
    CDARAGridItem* item = CurrentItemInRow();
    if (item && item->IsEditing())
        item->OnCloseCombo();
}

// A text colour of -1 means none is set and leaves the device context's own. The brush handed back
// still belongs to the grid, so the caller must not delete it. Without a grid or a usable brush
// the first item answers.
HBRUSH CDARAGridRow::OnCtlColor(CDC* pDC, UINT nCtlColor)
{
    CDARAGridCtrl* grid = m_pGrid;
    if (!grid)
        return m_items.empty() ? nullptr : m_items.front()->OnCtlColor(pDC, nCtlColor);
    const GridColorSet& colors = grid->GetShownColors();
    if (colors.text != (COLORREF)-1)
        pDC->SetTextColor(colors.text);
    if (IsGroup() && grid->m_brGroup.GetSafeHandle()) {
        pDC->SetBkColor(colors.groupRows.background);
        return static_cast<HBRUSH>(grid->m_brGroup.GetSafeHandle());
    }
    if (grid->m_brBackground.GetSafeHandle()) {
        pDC->SetBkColor(colors.background);
        return static_cast<HBRUSH>(grid->m_brBackground.GetSafeHandle());
    }
    return m_items.empty() ? nullptr : m_items.front()->OnCtlColor(pDC, nCtlColor);
}

BOOL CDARAGridRow::OnKillFocus(CWnd* pNewWnd)
{
    CDARAGridItem* item = CurrentItemInRow();
    return item ? item->OnKillFocus(pNewWnd) : TRUE;
}

CDARAGridItem* CDARAGridRow::CreateItem(int nRow, int nColumn)
{
    return m_pGrid ? m_pGrid->CreateItem(nRow, nColumn) : nullptr;
}

// On success the row owns pItem and the old item is deleted, so no pointer to it may be used
// afterwards. On FALSE the caller keeps pItem.
BOOL CDARAGridRow::ReplaceItem(int nIndex, CDARAGridItem* pItem, BOOL bRedraw, BOOL bRepos)
{
    if (nIndex < 0 || nIndex >= GetItemCount() || !pItem)
        return FALSE;
    pItem->SetOwnerRow(this);
    pItem->SetColumn(nIndex);
    delete m_items[static_cast<size_t>(nIndex)];
    m_items[static_cast<size_t>(nIndex)] = pItem;
    if (m_pGrid) {
        // Repos takes its number from this counter, so winding it back lets the row keep its id:
        // row 7 gets 7 again and the counter ends at 8.
        m_pGrid->m_layoutRowNumber = m_nIdRow;
        if (bRepos) {
            // A local copy of the top is passed, so the advance made by Repos is thrown away and
            // the rows below stay where they are.
            int y = m_rect.top;
            Repos(y);
        }
    }
    if (bRedraw)
        pItem->Redraw();
    return TRUE;
}

BOOL CDARAGridRow::OnItemChanged(CDARAGridItem* pItem, int nRow, int nColumn)
{
    if (m_pGrid)
        m_pGrid->OnItemChanged(pItem, nRow, nColumn);
    return TRUE;
}

CString CDARAGridRow::GetValuesText() const
{
    if (!HasValueField() || m_items.empty())
        return L"There is no items in this row.";
    const WCHAR separator = m_pGrid ? m_pGrid->m_listSeparator : L',';
    CString text;
    for (size_t i = 0; i < m_items.size(); ++i) {
        if (i > 0) {
            text += separator;
            text += L' ';
        }
        text += m_items[i]->FormatItem();
    }
    return text;
}

CString CDARAGridRow::GetName() const
{
    if (IsAutoGroup()) {
        CString text;
        if (m_pGrid && m_pGrid->GetGroupRowFirstText(this, text))
            return text;
        return L"Group";
    }
    return m_bGroup ? CString(L"Group") : CString();
}

CDARAGridItem* CDARAGridRow::CurrentItemInRow() const
{
    return m_pGrid && m_pGrid->m_currentRow == this ? m_pGrid->m_currentItem : nullptr;
}

// During an edit the first item with an editor window decides, and TRUE is the answer if there is
// none. Outside an edit the current item is reported to the grid as changed.
BOOL CDARAGridRow::OnUpdateValue()
{
    if (m_bEditing) {
        for (CDARAGridItem* item : m_items)
            if (item->m_pWndInPlace)
                return item->OnUpdateValue();
        return TRUE;
    }
    // A non-null result implies that m_pGrid is set, so the grid needs no check of its own.
    if (CDARAGridItem* item = CurrentItemInRow())
        m_pGrid->OnItemChanged(item, m_nIdRow, item->m_nColumn);
    return TRUE;
}

// A click tries the enabled cell under the point; without a click the current item is used, and it
// must also have m_bAllowEdit. Automatic groups and rows without a value field refuse.
BOOL CDARAGridRow::OnEdit(LPPOINT lptClick)
{
    if (!HasValueField() || IsAutoGroup() || !m_pGrid || !m_pGrid->IsCellEditEnabled())
        return FALSE;
    if (lptClick) {
        for (CDARAGridItem* item : m_items) {
            if (item->m_bEnabled && item->m_rect.PtInRect(*lptClick)) {
                m_bEditing = item->OnEdit(lptClick);
                if (m_bEditing)
                    break;
            }
        }
        return m_bEditing;
    }
    CDARAGridItem* item = CurrentItemInRow();
    if (!item)
        return FALSE;
    // A Boolean cell reports success without opening an editor, and m_bEditing stays as it was.
    if (item->m_varValue.vt == VT_BOOL)
        return TRUE;
    if (item->m_bAllowEdit) {
        m_bEditing = item->OnEdit(nullptr);
        return m_bEditing;
    }
    return FALSE;
}

// Ends the edit in each item that is editing and clears the row's flag whatever the items do, so
// the answer is TRUE in every case.
BOOL CDARAGridRow::OnEndEdit()
{
    if (m_bEditing)
        for (CDARAGridItem* item : m_items)
            if (item->m_bEditing)
                item->OnEndEdit();
    m_bEditing = FALSE;
    return TRUE;
}

BOOL CDARAGridRow::OnClickValue(UINT uiMsg, CPoint point)
{
    for (CDARAGridItem* item : m_items)
        if (item->m_rect.PtInRect(point))
            return item->OnClickValue(uiMsg, point);
    return FALSE;
}

BOOL CDARAGridRow::OnDblClick(CPoint point)
{
    CDARAGridItem* hit = nullptr;
    for (CDARAGridItem* item : m_items)
        if (item->m_rect.PtInRect(point)) {
            hit = item;
            break;
        }
    // The target is asked even when no cell was hit, with a null item in lParam. A nonzero reply
    // means it handled the click, and the item is then not told.
    CWnd* target = m_pGrid ? m_pGrid->NotifyTarget() : nullptr;
    if (target && target->GetSafeHwnd() &&
        target->SendMessage(DARAGridItemDblClickMessage(), 0, reinterpret_cast<LPARAM>(hit)) != 0)
        return FALSE;
    return hit ? hit->OnDblClick(point) : FALSE;
}

BOOL CDARAGridRow::PushChar(UINT nChar)
{
    CDARAGridItem* item = CurrentItemInRow();
    return item ? item->PushChar(nChar) : FALSE;
}

// ---- drawing ----

void CDARAGridRow::OnDrawItems(CDC* pDC, CRect rectClip)
{
    CDARAGridCtrl* grid = m_pGrid;
    if (!grid)
        return;
    const int frozenRight = grid->m_rectRows.left + grid->m_columns.m_frozenWidth;
    for (CDARAGridItem* item : m_items) {
        if (item->m_rect.IsRectEmpty())
            continue;
        CRect visible = item->m_rect;
        if (grid->m_columns.m_frozenCount > 0 && !grid->m_columns.IsColumnFrozen(item->m_nColumn)) {
            // Scrolled cells can slide under the frozen columns, so their visible part begins at
            // the frozen edge: with that edge at 120, a cell from 100 to 180 shows from 120. One
            // wholly underneath is skipped.
            visible.left = std::max(visible.left, static_cast<LONG>(frozenRight));
            if (visible.IsRectEmpty())
                continue;
        }
        CRect clip;
        if (!clip.IntersectRect(visible, rectClip))
            continue;
        if (grid->m_cellGridLines) {
            CRect lines;
            item->GetGridLineRect(lines);
            clip.right += lines.right;
            clip.bottom += lines.bottom;
        }
        // A cell shown whole draws inside its own rectangle: only a cut one
        // needs a clip region of its own.
        CRect whole = item->m_rect;
        if (item->GetMergedRange())
            whole.SetRectEmpty();  // always cut: the block is larger than the cell
        if (grid->m_cellGridLines) {
            whole.right++;
            whole.bottom++;
        }
        // Setting clip regions costs time, so a cell whose visible part equals its full rectangle,
        // grid lines included, is drawn without one.
        const BOOL cut = clip != whole;
        if (cut) {
            // The work region is shared by the cells and must be released before a new one is
            // created in it. RGN_AND keeps the cell inside the clip already in force.
            grid->m_workRgn.DeleteObject();
            grid->m_workRgn.CreateRectRgnIndirect(clip);
            pDC->SelectClipRgn(&grid->m_workRgn, RGN_AND);
        }
        // A merged cell draws its whole block, cut to its own cell.
        const CRect merged = item->GetMergedRect();
        const CRect& face = merged.IsRectEmpty() ? item->m_rect : merged;
        item->OnDrawValue(pDC, face);
        if (grid->m_cellGridLines)
            item->OnDrawBorders(pDC, face);
        if (!item->m_rectButton.IsRectEmpty())
            item->OnDrawButton(pDC, item->m_rectButton);
        if (cut) {
            // Back to the row's own clip (the rows' clip outside a row step).
            CRgn* rowClip = grid->m_paintClipRgn.GetSafeHandle() ? &grid->m_paintClipRgn : &grid->m_rowsClipRgn;
            // Without this the next cell would be intersected with this one's clip and mostly
            // vanish. A null region removes the clip altogether.
            pDC->SelectClipRgn(rowClip->GetSafeHandle() ? rowClip : nullptr);
            grid->m_workRgn.DeleteObject();
        }
    }
}

void CDARAGridRow::OnDrawName(CDC* pDC, CRect rect)
{
    CDARAGridCtrl* grid = m_pGrid;
    if (!grid)
        return;
    // Ordinary value rows have no caption beyond the OnDrawNameArea hook. The code below serves
    // automatic groups and derived rows without a value field.
    if (HasValueField() && !IsAutoGroup()) {
        if (grid->DrawValueRowCaption())
            OnDrawNameArea(pDC, rect);
        return;
    }
    CDARAGlobals& g = DARAGlobals();
    COLORREF clrText = grid->GetShownColors().groupRows.text;
    if (clrText == (COLORREF)-1)
        clrText = grid->m_plainGroupRows ? (grid->m_notInDialog ? g.m_clrBarShadow : g.m_clrShadow) : g.m_clrWindowText;
    const BOOL selected = IsSelected();
    if (!grid->m_plainGroupRows && selected) {
        CDARAVisualManager* look = CDARAVisualManager::GetInstance();
        clrText = grid->m_hasFocus ? g.m_clrSelectionText : (look ? look->GetHotLinkColor(0) : g.m_clrLinkTextHot);
        CRect fill = m_rect;
        fill.top++;
        // The selected colour set paints the background if it can; otherwise the visual manager
        // does and may supply a text colour. The set's own text colour, when given, wins over
        // both.
        if (!grid->GetShownColors().selectedGroupRows.Draw(pDC, fill)) {
            CDARAVisualManager* vm = CDARAVisualManager::GetInstance();
            const COLORREF clr = vm ? vm->OnFillGridGroupRow(grid, pDC, fill, TRUE) : (COLORREF)-1;
            if (clr != (COLORREF)-1)
                clrText = clr;
        }
        if (grid->GetShownColors().selectedGroupRows.text != (COLORREF)-1)
            clrText = grid->GetShownColors().selectedGroupRows.text;
    }
    const COLORREF old = pDC->SetTextColor(clrText);
    const CString name = GetName();
    CRect rectText = rect;
    rectText.DeflateRect(3, 0);
    pDC->DrawText(name, rectText, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
    const int width = pDC->GetTextExtent(name).cx;
    // Read later by GetNameTooltip. The margin is 3 on each side, so a rectangle 100 wide leaves
    // 94 and a name 95 wide counts as cut.
    m_bNameTruncated = width > rectText.Width();
    pDC->SetTextColor(old);
}

void CDARAGridRow::OnDrawExpandBox(CDC* pDC, CRect rect)
{
    // A group without sub-rows is drawn closed, even though m_bExpanded starts as TRUE.
    const BOOL open = m_bExpanded && !m_subRows.empty();
    const int side = std::min(9, static_cast<int>(rect.Width()));
    const CPoint c = rect.CenterPoint();
    // Halving and adding 1 makes the width odd, giving the lines a true centre pixel: side 9 runs
    // from c.x - 4 up to but not including c.x + 5.
    CRect box(c.x - side / 2, c.y - side / 2, c.x + side / 2 + 1, c.y + side / 2 + 1);
    CDARAGlobals& g = DARAGlobals();
    const BOOL barColors = m_pGrid && m_pGrid->m_notInDialog;
    if (!m_pGrid || !m_pGrid->m_printing) {
        // On the screen the look draws the box: in the bar colours through its
        // grid expand box, inside a dialog through its general one.
        CDARAVisualManager* look = CDARAVisualManager::GetInstance();
        if (barColors)
            look->OnDrawGridExpandBox(pDC, box, open, g.m_clrBarText);
        else
            look->OnDrawExpandBox(pDC, box, open, g.m_clrButtonText);
        return;
    }
    const COLORREF clr = barColors ? g.m_clrBarText : g.m_clrButtonText;
    pDC->Draw3dRect(box, clr, clr);
    // On paper the box is drawn by hand: the horizontal bar makes a minus, and the vertical one
    // added for a closed row turns it into a plus.
    pDC->FillSolidRect(box.left + 2, c.y, box.Width() - 4, 1, g.m_clrBarText);
    if (!open)
        pDC->FillSolidRect(c.x, box.top + 2, 1, box.Height() - 4, g.m_clrBarText);
}

void CDARAGridRow::OnDrawRowMarker(CDC* pDC, CRect rect)
{
    if (m_pGrid && m_pGrid->m_printing)
        return;
    const COLORREF old = pDC->GetTextColor();
    CDARAMenuGlyphs::DrawGlyphCentred(pDC, 20, rect, 0, CSize(0, 0));
    pDC->SetTextColor(old);
}

// The rectangle just selects which items to print; a cell partly inside it is still printed with
// its full rectangle.
void CDARAGridRow::OnPrintItems(CDC* pDC, CRect rect)
{
    if (!m_pGrid)
        return;
    for (CDARAGridItem* item : m_items) {
        CRect common;
        if (!item->m_rect.IsRectEmpty() && common.IntersectRect(item->m_rect, rect))
            item->OnPrintValue(pDC, item->m_rect);
    }
}

void CDARAGridRow::OnPrintName(CDC* pDC, CRect rect)
{
    if (!m_pGrid || (HasValueField() && !IsAutoGroup()))
        return;
    const COLORREF old = pDC->SetTextColor(m_pGrid->m_clrPrintText == (COLORREF)-1 ? 0 : m_pGrid->m_clrPrintText);
    CRect rectText = rect;
    rectText.DeflateRect(3, 0);
    CRect clip;
    // The text is laid out in the part inside the print area, so a long caption gets its ellipsis
    // at the page edge instead of running off it.
    if (clip.IntersectRect(rectText, m_pGrid->m_rectPrintArea))
        pDC->DrawText(GetName(), clip, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
    pDC->SetTextColor(old);
}
