/*
 * Shows the task list beside a Gantt chart and keeps the two panes in step through the control
 * that holds them. User actions go out: edits, expanded rows, scrolling and selection changes each
 * look up the control and report to it. Heights come in through SetHeaderAndRowHeight, so that
 * grid rows line up with chart rows. Layout is deferred: AdjustLayout sets m_bLayoutPending, and
 * the next OnPaint runs RecalcLayout and reports what it changed.
 */
#include "officeui/planner/DARAGanttGrid.h"

#include "officeui/planner/DARAGanttControl.h"
#include "officeui/foundation/DARAVisualManager.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CDARAGanttGridRow, CDARAGridRow)
IMPLEMENT_DYNCREATE(CDARAGanttGrid, CDARAGridCtrl)

BEGIN_MESSAGE_MAP(CDARAGanttGrid, CDARAGridCtrl)
    ON_WM_CREATE()
    ON_WM_PAINT()
END_MESSAGE_MAP()

void CDARAGanttGridRow::OnExpand(BOOL bExpand)
{
    if (auto* grid = DYNAMIC_DOWNCAST(CDARAGanttGrid, GetOwnerList()))
        grid->OnRowExpanded(this, bExpand);
}

int CDARAGanttGrid::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CDARAGridCtrl::OnCreate(lpCreateStruct) == -1)
        return -1;
    // The chart's scroll bar serves both panes.
    m_vertScrollAllowed = FALSE;
    if (m_vertScrollBar.GetSafeHwnd())
        m_vertScrollBar.ShowWindow(SW_HIDE);
    m_alwaysHorzScroll = TRUE;
    SetOptionAndFlags(TRUE, 2);
    return 0;
}

CDARAGanttControl* CDARAGanttGrid::GetGanttControl() const
{
    // The control is sought two levels up, and one level up when the parent has no parent of its
    // own. A window of another class gives null, so callers test the result before using it.
    CWnd* parent = GetSafeHwnd() ? GetParent() : nullptr;
    if (!parent)
        return nullptr;
    CWnd* grand = parent->GetParent();
    return DYNAMIC_DOWNCAST(CDARAGanttControl, grand ? grand : parent);
}

void CDARAGanttGrid::OnItemChanged(CDARAGridItem* pItem, int nRow, int nColumn)
{
    CDARAGridCtrl::OnItemChanged(pItem, nRow, nColumn);
    if (CDARAGanttControl* control = GetGanttControl())
        control->OnGridItemChanged(pItem, nRow, nColumn);
}

CDARAGridRow* CDARAGanttGrid::CreateNewRow()
{
    // Rows must be of the Gantt class: its OnExpand is what passes expanding on to the control.
    return new CDARAGanttGridRow(0, 0, 10);
}

CDARAGridRow* CDARAGanttGrid::CreateRow(const CString& strName)
{
    return new CDARAGanttGridRow(strName);
}

void CDARAGanttGrid::UpdateRowHeights()
{
    // The chart decides the row height; the font only while printing or
    // before the chart said anything.
    if (m_printing || m_rowHeight < 1)
        CDARAGridCtrl::UpdateRowHeights();
}

CRect CDARAGanttGrid::GetHeaderRect(CDC* pDC, const CRect& rectClient)
{
    CRect rect = CDARAGridCtrl::GetHeaderRect(pDC, rectClient);
    // A header height of 0 keeps the base class's rectangle, and an empty rectangle stays empty.
    if (m_nHeaderHeight != 0 && !m_printing && !rect.IsRectEmpty())
        rect.bottom = rect.top + m_nHeaderHeight;
    return rect;
}

void CDARAGanttGrid::OnVertScrolled()
{
    if (CDARAGanttControl* control = GetGanttControl())
        control->OnSyncScroll(this, m_vScrollPos);
}

BOOL CDARAGanttGrid::SetCurSel(int nRow, int nColumn, DWORD dwFlags, BOOL bRedraw)
{
    // The grid's own clearing, for a new layout or removed rows, leaves the
    // tasks' selection alone.
    const BOOL saved = m_bSyncSelection;
    // No flags together with no redraw marks the grid's own clearing. NotifySelChanged reads this
    // member while the base call below runs, so it has to be set first.
    m_bSyncSelection = dwFlags != 0 || bRedraw;
    const BOOL result = CDARAGridCtrl::SetCurSel(nRow, nColumn, dwFlags, bRedraw);
    // Restoring the earlier value, not FALSE, keeps an outer SetCurSel call intact when calls
    // nest.
    m_bSyncSelection = saved;
    return result;
}

void CDARAGanttGrid::NotifySelChanged(const CDARAGridRange& range, BOOL bSelect)
{
    CDARAGridCtrl::NotifySelChanged(range, bSelect);
    CDARAGanttControl* control = m_bSyncSelection ? GetGanttControl() : nullptr;
    if (!control || !range.IsValid())
        return;
    CDARAGridRange rows = range;
    // The loop counts upwards, so the top row must not lie below the bottom one.
    rows.NormalizeRows();
    for (int shown = rows.m_nTop; shown <= rows.m_nBottom; ++shown) {
        CDARAGridRow* row = GetShownRow(shown);
        if (!row)
            break;
        // A shown position leaves out hidden rows, so it is turned into the row's place in the
        // list of all rows, by which the control finds the task.
        control->OnSyncSelection(this, control->GetItemByRow(IndexOfRow(row)), bSelect);
    }
}

void CDARAGanttGrid::OnRowExpanded(CDARAGridRow* pRow, BOOL bExpanded)
{
    if (CDARAGanttControl* control = GetGanttControl())
        control->OnGridRowExpanded(this, pRow, bExpanded);
}

void CDARAGanttGrid::AdjustLayout()
{
    // Several calls before a paint cost one layout, since they set the same flag.
    m_bLayoutPending = TRUE;
    if (GetSafeHwnd())
        ::InvalidateRect(GetSafeHwnd(), nullptr, TRUE);
}

void CDARAGanttGrid::OnPaint()
{
    if (m_bLayoutPending) {
        // The old heights and scroll position are kept for comparison, because RecalcLayout may
        // change them.
        int header = 0, row = 0;
        GetHeaderAndRowHeight(&header, &row);
        const int scrolled = m_vScrollPos;
        // Cleared before the layout runs, so a request made during it stays due for the next
        // paint.
        m_bLayoutPending = FALSE;
        RecalcLayout();
        int newHeader = 0, newRow = 0;
        GetHeaderAndRowHeight(&newHeader, &newRow);
        CDARAGanttControl* control = GetGanttControl();
        if (control && (newHeader != header || newRow != row))
            control->OnSyncLayout(this);
        // Fewer rows pulled the position back: the chart follows.
        if (control && m_vScrollPos != scrolled)
            control->OnSyncScroll(this, m_vScrollPos);
    }
    // Group rows take the current look's grid background (-1: the grid's own).
    CDARAVisualManager* look = CDARAVisualManager::GetInstance();
    const COLORREF groupBackground = look ? look->GetGridBackgroundColor(this) : (COLORREF)-1;
    if (m_colors.groupRows.background != groupBackground) {
        m_colors.groupRows.background = groupBackground;
        UpdateColors();
    }
    CDARAGridCtrl::OnPaint();
}

void CDARAGanttGrid::SetHeaderAndRowHeight(int nHeaderHeight, int nRowHeight)
{
    m_nHeaderHeight = nHeaderHeight;
    // A row height of 0 or less leaves the rows as they are; the header height is taken in either
    // case.
    if (nRowHeight > 0) {
        m_rowHeight = nRowHeight;
        m_groupRowHeight = nRowHeight;
    }
    AdjustLayout();
}

// Either pointer may be null. With a band of 20 and rows of 18 the header comes to 38, or to 18
// while printing.
void CDARAGanttGrid::GetHeaderAndRowHeight(int* pHeaderHeight, int* pRowHeight) const
{
    // The band below the column header and one row: no band on paper.
    if (pHeaderHeight)
        *pHeaderHeight = (m_printing ? 0 : m_topBandHeight) + m_rowHeight;
    if (pRowHeight)
        *pRowHeight = m_rowHeight;
}

int CDARAGanttGrid::IndexOfRow(const CDARAGridRow* pRow) const
{
    const auto it = std::find(m_allRows.begin(), m_allRows.end(), pRow);
    return it == m_allRows.end() ? -1 : static_cast<int>(it - m_allRows.begin());
}

void CDARAGanttGrid::InsertRowAfter(CDARAGridRow* pParentRow, int nPos, CDARAGridRow* pRow)
{
    if (!pRow)
        return;
    if (!pParentRow) {
        CDARAGridCtrl::InsertRowAfter(nPos, pRow, TRUE);
        return;
    }
    // Counted before AddSubItem appends the new row: a position outside the old sub-rows needs no
    // further move.
    const int previous = pParentRow->GetSubItemsCount();
    pParentRow->AllowSubItems(TRUE);
    pParentRow->AddSubItem(pRow, TRUE);
    if (nPos < 0 || nPos >= previous)
        return;
    // The row goes in before the sub-row at nPos, which moves down with
    // those after it: rows stay in the order of the tasks they show.
    CDARAGridRow* other = pParentRow->m_subRows[static_cast<size_t>(nPos)];
    // Takes the appended row off the end and puts it in its place: A, B, C with nPos 1 becomes A,
    // B, C, X and then A, X, B, C.
    pParentRow->m_subRows.pop_back();
    pParentRow->m_subRows.insert(pParentRow->m_subRows.begin() + nPos, pRow);
    const int from = IndexOfRow(pRow);
    if (from >= 0)
        m_allRows.erase(m_allRows.begin() + from);
    // Looked up after the erase, which may have shifted this row's index by one.
    const int to = IndexOfRow(other);
    m_allRows.insert(to >= 0 ? m_allRows.begin() + to : m_allRows.end(), pRow);
    m_rebuildDisplay = TRUE;
    AdjustLayout();
}
