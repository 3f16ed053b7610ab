// Sorting and grouping: the comparison of cells and rows, and the rebuild
// of the shown list with the group rows the grid makes.
#include "officeui/grid/DARAGridCtrl.h"

#include "officeui/grid/DARAGridItem.h"
#include "officeui/grid/DARAGridRow.h"
#include "officeui/grid/DARAGridValueText.h"

#include <algorithm>
#include <unordered_map>

// Only the rebuild flag is set while there is no window yet. With a window, the row rectangles are
// recalculated before the layout. The -1, -1 passed to SetCurSel is the "no cell" position.
void CDARAGridCtrl::SetSortColumn(int nColumn, BOOL bAscending, BOOL bAdd)
{
    CDARAGridWaitCursor wait;
    m_columns.SetSortColumn(nColumn, bAscending, bAdd);
    SetCurSel(-1, -1, 0, TRUE);
    m_rebuildDisplay = TRUE;
    if (GetSafeHwnd()) {
        RecalcRowRects();
        RecalcLayout();
    }
}

// Bit 4 of m_headerFlags must be set for a toggle to do anything. State 1 is ascending and -1
// descending. An unsorted column becomes ascending and an ascending one descending. From
// descending, multi-sort removes the column from the sort, while single sort goes back to
// ascending.
void CDARAGridCtrl::ToggleColumnSort(int nColumn)
{
    if (!(m_headerFlags & 4))
        return;
    const int state = m_columns.GetSortState(nColumn);
    if (m_columns.m_multiSort && state == -1) {
        RemoveSortColumn(nColumn);
        if (GetSafeHwnd()) {
            RecalcRowRects();
            RecalcLayout();
        }
        return;
    }
    SetSortColumn(nColumn, state != 1, m_columns.m_multiSort);
}

// Marks the list for rebuilding but does no layout, so a caller with a window follows it with
// RecalcRowRects and RecalcLayout, as ToggleColumnSort does.
BOOL CDARAGridCtrl::RemoveSortColumn(int nColumn)
{
    const BOOL removed = m_columns.RemoveSortColumn(nColumn);
    m_rebuildDisplay = TRUE;
    return removed;
}

int CDARAGridCtrl::InsertGroupColumn(int nPosition, int nColumn)
{
    const int result = m_columns.InsertGroupColumn(nPosition, nColumn);
    // A negative result means the column was not inserted, so the shown list and the layout stay
    // as they are.
    if (result >= 0) {
        m_rebuildDisplay = TRUE;
        RecalcLayout();
    }
    return result;
}

BOOL CDARAGridCtrl::RemoveGroupColumn(int nColumn)
{
    if (m_columns.RemoveGroupColumn(nColumn)) {
        m_rebuildDisplay = TRUE;
        if (GetSafeHwnd()) {
            RecalcRowRects();
            RecalcLayout();
        }
    }
    return TRUE;
}

// Tries the typed values first, then the formatted texts by plain character code, and last the
// image indices when both texts are empty. Two VT_I4 values 9 and 10 give -1, but a number against
// a string is compared as text, where "9" comes after "10" and gives 1.
int CDARAGridCtrl::CompareItems(const CDARAGridItem* pItem1, const CDARAGridItem* pItem2) const
{
    int result = 0;
    if (DARAGridCompareValues(pItem1->GetValue(), pItem2->GetValue(), result))
        return result;
    const CString text1 = const_cast<CDARAGridItem*>(pItem1)->GetFormattedText();
    const CString text2 = const_cast<CDARAGridItem*>(pItem2)->GetFormattedText();
    if (!text1.IsEmpty() || !text2.IsEmpty()) {
        const int c = wcscmp(text1, text2);
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    return pItem1->GetImage() < pItem2->GetImage() ? -1 : (pItem1->GetImage() > pItem2->GetImage() ? 1 : 0);
}

// Zero means "no preference", so rows without a value field, group rows made by the grid and rows
// lacking the cell all tie. A group column with no sort state is ordered ascending. With state -1,
// cells 3 and 5 give -1 from CompareItems and 1 here, which puts 5 first.
int CDARAGridCtrl::CompareRowsByItems(const CDARAGridRow* pRow1, const CDARAGridRow* pRow2, int nColumn) const
{
    if (!pRow1->HasValueField() || !pRow2->HasValueField() || pRow1->IsAutoGroup() || pRow2->IsAutoGroup())
        return 0;
    const int state = m_columns.GetSortState(nColumn);
    if (state == 0 && !m_columns.IsGroupColumn(nColumn))
        return 0;
    const CDARAGridItem* item1 = pRow1->GetItem(nColumn);
    const CDARAGridItem* item2 = pRow2->GetItem(nColumn);
    if (!item1 || !item2)
        return 0;
    const int result = CompareItems(item1, item2);
    return state == -1 ? -result : result;
}

int CDARAGridCtrl::CompareRows(const CDARAGridRow* pRow1, const CDARAGridRow* pRow2, int nColumn) const
{
    const int n1 = GetRowSortNumber(pRow1, nColumn);
    const int n2 = GetRowSortNumber(pRow2, nColumn);
    // Cell values decide only when neither row has a sort number. If just one has, the other's -1
    // takes part in the subtraction: -1 against 4 gives -5, so the unnumbered row comes first when
    // ascending.
    if (n1 == -1 && n2 == -1)
        return CompareRowsByItems(pRow1, pRow2, nColumn);
    const int state = m_columns.GetSortState(nColumn);
    if (state == 0 && !m_columns.IsGroupColumn(nColumn))
        return 0;
    return state == -1 ? n2 - n1 : n1 - n2;
}

// The first m_compareGroupCount entries of m_compareColumns are group columns and go through
// CompareRows, the same test RebuildGroups uses to find group boundaries. This keeps rows of one
// group adjacent after the sort.
int CDARAGridCtrl::CompareRowsAll(const CDARAGridRow* pRow1, const CDARAGridRow* pRow2) const
{
    for (size_t i = 0; i < m_compareColumns.size(); ++i) {
        const int column = m_compareColumns[i];
        const int result = static_cast<int>(i) < m_compareGroupCount ? CompareRows(pRow1, pRow2, column)
                                                                      : CompareRowsByItems(pRow1, pRow2, column);
        if (result != 0)
            return result;
    }
    return 0;
}

CString CDARAGridCtrl::GetGroupRowCaption(int nColumn, CDARAGridItem* pItem)
{
    CString caption;
    // A null item leaves the part after the colon empty. Otherwise a column "City" and a cell
    // "Paris" give "City: Paris".
    caption.Format(L"%s: %s", static_cast<LPCWSTR>(m_columns.GetColumnName(nColumn)),
                   pItem ? static_cast<LPCWSTR>(pItem->GetFormattedText()) : L"");
    return caption;
}

BOOL CDARAGridCtrl::GetGroupRowFirstText(const CDARAGridRow* pRow, CString& strText) const
{
    if (!pRow || !pRow->IsAutoGroup() || pRow->GetItemCount() == 0)
        return FALSE;
    strText = pRow->GetItem(0)->GetFormattedText();
    return !strText.IsEmpty();
}

void CDARAGridCtrl::GroupRowsLife(GroupRowsMode mode)
{
    auto forget = [](std::vector<CDARAGridRow*>& groups) {
        // The back pointer is cleared only if it still names this group, because the row may
        // already belong to another one.
        for (CDARAGridRow* group : groups) {
            for (CDARAGridRow* row : group->m_subRows)
                if (row->m_pGroupRow == group)
                    row->m_pGroupRow = nullptr;
        }
    };
    if (mode == SetAsideGroups) {
        forget(m_groupRows);
        // Set-aside groups keep their m_subRows, from which RebuildGroups learns the earlier group
        // of each data row.
        m_setAsideGroupRows.insert(m_setAsideGroupRows.end(), m_groupRows.begin(), m_groupRows.end());
        m_groupRows.clear();
        return;
    }
    // The sub rows are not dereferenced here: their back pointers were cleared when the groups
    // were set aside and may by now name new groups. Groups do not own their rows, so the list is
    // emptied before the delete.
    for (CDARAGridRow* group : m_setAsideGroupRows) {
        group->m_subRows.clear();
        delete group;
    }
    m_setAsideGroupRows.clear();
    if (mode == DeleteAllGroups) {
        forget(m_groupRows);
        for (CDARAGridRow* group : m_groupRows) {
            group->m_subRows.clear();
            delete group;
        }
        m_groupRows.clear();
    }
}

// Sorts a copy, so m_allRows keeps its own order, then appends rows to m_displayRows.
void CDARAGridCtrl::RebuildGroups()
{
    const int total = m_columns.GetGroupAndSortColumns(nullptr, -1);
    if (total == 0)
        return;
    std::vector<CDARAGridRow*> rows(m_allRows);
    m_compareColumns.assign(static_cast<size_t>(total), -1);
    m_columns.GetGroupAndSortColumns(m_compareColumns.data(), total);
    m_compareGroupCount = m_columns.GetGroupColumnCount();

    // The earlier group of each data row, for the expanded state of the
    // groups that take its place.
    m_savedGroupOf.clear();
    for (CDARAGridRow* group : m_setAsideGroupRows)
        for (CDARAGridRow* row : group->m_subRows)
            if (!row->IsAutoGroup())
                m_savedGroupOf[row] = group;

    // Rows with equal keys keep their order.
    std::stable_sort(rows.begin(), rows.end(),
                     [this](const CDARAGridRow* a, const CDARAGridRow* b) { return CompareRowsAll(a, b) < 0; });

    const int levels = m_compareGroupCount;
    std::vector<CDARAGridRow*> levelGroups(static_cast<size_t>(levels), nullptr);
    CDARAGridRow* previous = nullptr;
    m_displayRows.reserve(rows.size() + 16);
    for (CDARAGridRow* row : rows) {
        if (levels > 0) {
            // The deepest level on which this row agrees with the one before it, or -1 for none.
            // With levels country and city, France/Paris followed by France/Lyon gives 0. The
            // break matters: an equal city under a different country must not count as shared.
            int shared = -1;
            if (previous) {
                for (int level = 0; level < levels; ++level) {
                    if (CompareRows(previous, row, m_compareColumns[static_cast<size_t>(level)]) != 0)
                        break;
                    shared = level;
                }
            }
            // Called before the row itself is appended, so that group rows added to m_displayRows
            // stand above it.
            CDARAGridRow* group = row->BuildGroupRows(m_displayRows, levelGroups, shared);
            if (group) {
                group->m_subRows.push_back(row);
                row->m_pGroupRow = group;
            }
        }
        m_displayRows.push_back(row);
        previous = row;
    }
    // The map points at set-aside groups, so it is emptied before they are deleted.
    m_savedGroupOf.clear();
    m_compareColumns.clear();
    m_compareGroupCount = 0;
    GroupRowsLife(DeleteSetAsideGroups);
}
