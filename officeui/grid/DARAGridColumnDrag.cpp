// Column drag and drop: moving columns in the header, grouping by dropping
// on the group-by box, hiding by dropping on the chooser or outside, and the
// column chooser itself.
#include "officeui/grid/DARAGridCtrl.h"

#include "officeui/grid/DARAGridColumnChooser.h"
#include "officeui/grid/DARAGridDragWindows.h"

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

BOOL CDARAGridCtrl::CreateDragWindow()
{
    CRect rect;
    m_columns.GetColumnRect(m_dragColumn, rect);
    ClientToScreen(rect);
    if (m_dragFromGroupBox || m_dragFromChooser) {
        CClientDC dc(this);
        HGDIOBJ old = ::SelectObject(dc.GetSafeHdc(), GetGridFont());
        const CSize text = dc.GetTextExtent(GetColumnName(m_dragColumn));
        ::SelectObject(dc.GetSafeHdc(), old);
        int width = text.cx + 52;
        if (m_dragFromChooser) {
            CRect list;
            if (m_pColumnChooser && m_pColumnChooser->GetList().GetSafeHwnd())
                m_pColumnChooser->GetList().GetWindowRect(list);
            width = std::max(static_cast<int>(list.Width()) - ::GetSystemMetrics(SM_CXHSCROLL),
                             static_cast<int>(text.cx) + 20);
        }
        rect = CRect(m_ptDragStart.x, m_ptDragStart.y, m_ptDragStart.x + width, m_ptDragStart.y + text.cy + 10);
    }
    m_pDragWnd = new CDARAGridHeaderDragWnd(this, m_dragColumn);
    if (!m_pDragWnd->Create(rect)) {
        if (!m_pDragWnd->GetSafeHwnd())
            delete m_pDragWnd;
        m_pDragWnd = nullptr;
        return FALSE;
    }
    return TRUE;
}

void CDARAGridCtrl::ShowDropMarker(BOOL bShow, CPoint ptScreen)
{
    if (!bShow) {
        if (m_pDropMarker)
            m_pDropMarker->Hide();
        return;
    }
    if (!m_pDropMarker) {
        m_pDropMarker = new CDARAGridDropMarkerWnd;
        if (!m_pDropMarker->Create(std::max(1, m_rectHeader.Height()))) {
            if (!m_pDropMarker->GetSafeHwnd())
                delete m_pDropMarker;
            m_pDropMarker = nullptr;
            return;
        }
    }
    m_pDropMarker->ShowAt(ptScreen);
}

void CDARAGridCtrl::DestroyDragWindows()
{
    // Both windows delete themselves with their window.
    if (m_pDragWnd && m_pDragWnd->GetSafeHwnd())
        m_pDragWnd->DestroyWindow();
    m_pDragWnd = nullptr;
    if (m_pDropMarker && m_pDropMarker->GetSafeHwnd())
        m_pDropMarker->DestroyWindow();
    m_pDropMarker = nullptr;
}

BOOL CDARAGridCtrl::DragColumn(CPoint ptScreen)
{
    if (m_dragColumn < 0 || !m_columnMoveEnabled) {
        ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
        return FALSE;
    }
    if (!m_pDragWnd && std::abs(ptScreen.x - m_ptDragStart.x) <= ::GetSystemMetrics(SM_CXDRAG) &&
        std::abs(ptScreen.y - m_ptDragStart.y) <= ::GetSystemMetrics(SM_CYDRAG))
        return TRUE;
    m_dragMoved = TRUE;
    if (!m_pDragWnd && !CreateDragWindow()) {
        if (::GetCapture() == m_hWnd)
            ReleaseCapture();
        return FALSE;
    }
    CPoint pt = ptScreen;
    ScreenToClient(&pt);
    BOOL inZone = FALSE, markerShown = FALSE;
    CRect chooser;
    CPoint marker;
    int groupIndex = -1;
    if (IsColumnsChooserVisible() && (m_pColumnChooser->GetWindowRect(chooser), chooser.PtInRect(ptScreen))) {
        inZone = TRUE;
    } else if (m_rectHeader.PtInRect(pt)) {
        inZone = TRUE;
        int position = HeaderDropPosition(pt);
        const int own = m_columns.GetColumnPosition(m_dragColumn);
        const std::vector<int> order = m_columns.VisibleInOrder();
        if (position < 0 && order.empty())
            position = 0;
        if (position >= 0 && (m_dragFromGroupBox || m_dragFromChooser || (position != own && position != own + 1)) &&
            CanMoveColumn(own >= 0 && own < position ? position - 1 : position, own)) {
            CRect edge;
            if (position < static_cast<int>(order.size())) {
                m_columns.GetColumnRect(order[static_cast<size_t>(position)], edge);
                marker = CPoint(edge.left, m_rectHeader.CenterPoint().y);
            } else if (!order.empty()) {
                m_columns.GetColumnRect(order.back(), edge);
                marker = CPoint(edge.right, m_rectHeader.CenterPoint().y);
            } else {
                marker = m_rectHeader.TopLeft();
            }
            markerShown = TRUE;
        }
    } else if ((groupIndex = GroupBoxDropPosition(pt, marker)) >= 0) {
        inZone = TRUE;
        const int own = m_columns.GetGroupColumnPosition(m_dragColumn);
        markerShown = (m_dragFromGroupBox || own < 0) && CanGroupByColumn(m_dragColumn) && groupIndex != own &&
                      groupIndex != own + 1;
    }
    if (markerShown) {
        ClientToScreen(&marker);
        ShowDropMarker(TRUE, marker);
    } else {
        ShowDropMarker(FALSE);
    }
    CRect window;
    m_pDragWnd->GetWindowRect(window);
    const BOOL zoneChanged = m_pDragWnd->m_bOverZone != inZone;
    m_pDragWnd->m_bOverZone = inZone;
    m_pDragWnd->SetWindowPos(&CWnd::wndTopMost, ptScreen.x - window.Width() / 2, ptScreen.y + 6 - window.Height(), 0,
                             0, SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    if (zoneChanged)
        m_pDragWnd->Invalidate();
    const BOOL removable = !m_dragFromChooser && CanRemoveColumnByDrag(m_dragColumn);
    ::SetCursor(::LoadCursor(nullptr, (inZone ? (markerShown || !m_rectHeader.PtInRect(pt)) : removable) ? IDC_ARROW
                                                                                                         : IDC_NO));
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
    DestroyDragWindows();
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
