// Column drag and drop: moving columns in the header, grouping by dropping
// on the group-by box, hiding by dropping on the chooser or outside, and the
// column chooser itself.
#include "officeui/grid/DARAGridCtrl.h"

#include "officeui/grid/DARAGridColumnChooser.h"

#include <algorithm>

BOOL CDARAGridCtrl::StartDragColumn(int nColumn, CRect rect, BOOL bFromGroupBox, BOOL bFromChooser)
{
    const BOOL headerPress = !bFromGroupBox && !bFromChooser;
    if (!(m_headerFlags & 1) && !(headerPress && (m_headerFlags & 4)))
        return FALSE;
    m_dragFromGroupBox = bFromGroupBox;
    m_dragFromChooser = bFromChooser;
    m_dragColumn = nColumn;
    m_dragMoved = FALSE;
    ::GetCursorPos(&m_ptDragStart);
    if (GetSafeHwnd()) {
        InvalidateRect(rect);
        SetCapture();
    }
    return TRUE;
}

BOOL CDARAGridCtrl::DragColumn(CPoint ptScreen)
{
    if (m_dragColumn < 0 || !m_columnMoveEnabled) {
        ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
        return FALSE;
    }
    if (!m_dragMoved && std::abs(ptScreen.x - m_ptDragStart.x) <= ::GetSystemMetrics(SM_CXDRAG) &&
        std::abs(ptScreen.y - m_ptDragStart.y) <= ::GetSystemMetrics(SM_CYDRAG))
        return TRUE;
    m_dragMoved = TRUE;
    // Outside every zone a drop removes the column (when allowed).
    CPoint pt = ptScreen;
    ScreenToClient(&pt);
    CPoint marker;
    const BOOL inZone = m_rectHeader.PtInRect(pt) || GroupBoxDropPosition(pt, marker) >= 0 ||
                        (IsColumnsChooserVisible() && m_pColumnChooser->GetSafeHwnd() &&
                         [&] {
                             CRect r;
                             m_pColumnChooser->GetWindowRect(r);
                             return r.PtInRect(ptScreen);
                         }());
    ::SetCursor(::LoadCursor(nullptr, (inZone || CanRemoveColumnByDrag(m_dragColumn)) ? IDC_ARROW : IDC_NO));
    return TRUE;
}

int CDARAGridCtrl::HeaderDropPosition(CPoint ptClient) const
{
    if (!m_rectHeader.PtInRect(ptClient))
        return -1;
    const std::vector<int> order = m_columns.VisibleInOrder();
    for (size_t i = 0; i < order.size(); ++i) {
        CRect rect;
        m_columns.GetColumnRect(order[i], rect);
        if (ptClient.x >= rect.left && ptClient.x < rect.right)
            return static_cast<int>(i) + (ptClient.x > (rect.left + rect.right) / 2 ? 1 : 0);
    }
    return -1;
}

BOOL CDARAGridCtrl::StopDragColumn(int x, int y, BOOL bDrop)
{
    if (m_dragColumn < 0)
        return FALSE;
    CDARAGridWaitCursor wait;
    const int column = m_dragColumn;
    const BOOL fromGroupBox = m_dragFromGroupBox, fromChooser = m_dragFromChooser, moved = m_dragMoved;
    m_dragColumn = -1;
    m_dragMoved = FALSE;
    if (GetSafeHwnd()) {
        Invalidate(FALSE);
        if (::GetCapture() == m_hWnd)
            ReleaseCapture();
    }
    if (!bDrop)
        return TRUE;
    const CPoint pt(x, y);
    const BOOL moving = m_columnMoveEnabled && (m_headerFlags & 1);
    if (!moving || !moved) {
        // A press and release without a drag is a click on the caption.
        if (!fromChooser && (m_headerFlags & 4)) {
            OnHeaderClick(column);
            ToggleColumnSort(column);
        }
        return TRUE;
    }
    CPoint screen = pt;
    if (GetSafeHwnd())
        ClientToScreen(&screen);
    if (IsColumnsChooserVisible()) {
        CRect rect;
        m_pColumnChooser->GetWindowRect(rect);
        if (rect.PtInRect(screen)) {
            if (fromGroupBox)
                RemoveGroupColumn(column);
            else if (!fromChooser)
                SetColumnVisible(column, FALSE);
            return TRUE;
        }
    }
    CPoint marker;
    const int groupIndex = GroupBoxDropPosition(pt, marker);
    if (groupIndex >= 0) {
        const int own = m_columns.GetGroupColumnPosition(column);
        if ((own >= 0 && !fromGroupBox) || !CanGroupByColumn(column))
            return FALSE;
        if (fromGroupBox && (groupIndex == own || groupIndex == own + 1))
            return TRUE;
        if (!fromGroupBox && HideGroupedColumn(column))
            SetColumnVisible(column, FALSE);
        if (fromChooser)
            m_columns.SetColumnVisible(column, TRUE);
        InsertGroupColumn(groupIndex, column);
        if (m_pColumnChooser)
            m_pColumnChooser->UpdateList();
        return TRUE;
    }
    int position = HeaderDropPosition(pt);
    if (m_rectHeader.PtInRect(pt) && (position >= 0 || m_columns.GetColumnCount(TRUE) == 0)) {
        position = std::max(position, 0);
        const int old = m_columns.GetColumnPosition(column);
        if (old >= 0 && old < position)
            --position;  // the column leaves its own place first
        if (!CanMoveColumn(position, old))
            return FALSE;
        if (fromGroupBox)
            RemoveGroupColumn(column);
        if (fromChooser)
            m_columns.SetColumnVisible(column, TRUE);
        if (old != position || fromChooser)
            m_columns.MoveColumn(position, column);
        RecalcLayout();
        if (m_pColumnChooser)
            m_pColumnChooser->UpdateList();
        return TRUE;
    }
    if (fromChooser || !CanRemoveColumnByDrag(column))
        return FALSE;
    if (fromGroupBox)
        RemoveGroupColumn(column);
    else
        SetColumnVisible(column, FALSE);
    return TRUE;
}

void CDARAGridCtrl::ShowColumnsChooser(BOOL bShow)
{
    if (!bShow) {
        if (m_pColumnChooser && m_pColumnChooser->GetSafeHwnd()) {
            m_pColumnChooser->GetWindowRect(m_rectChooser);
            m_pColumnChooser->ShowWindow(SW_HIDE);
        }
        m_chooserVisible = FALSE;
        OnHideColumnChooser();
        return;
    }
    if (!GetSafeHwnd())
        return;
    if (!m_pColumnChooser) {
        if (m_rectChooser.IsRectEmpty()) {
            CRect window;
            GetWindowRect(window);
            m_rectChooser = CRect(window.right - 100, window.top + 50, window.right, window.top + 150);
        }
        m_pColumnChooser = new CDARAGridColumnChooser(this);
        if (!m_pColumnChooser->Create(m_rectChooser, this)) {
            if (!m_pColumnChooser->GetSafeHwnd())
                delete m_pColumnChooser;
            m_pColumnChooser = nullptr;
            return;
        }
    }
    m_pColumnChooser->UpdateList();
    m_pColumnChooser->ShowWindow(SW_SHOWNOACTIVATE);
    m_chooserVisible = TRUE;
}

BOOL CDARAGridCtrl::IsColumnsChooserVisible() const
{
    return m_pColumnChooser && m_pColumnChooser->GetSafeHwnd() && m_pColumnChooser->IsWindowVisible();
}

void CDARAGridCtrl::OnHideColumnChooser()
{
    CWnd* target = NotifyTarget();
    if (target && target->GetSafeHwnd())
        target->SendMessage(DARAGridHideColumnChooserMessage(), 0, 0);
}
