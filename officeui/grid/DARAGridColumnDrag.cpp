// Column drag and drop: moving columns in the header, grouping by dropping
// on the group-by box, hiding by dropping on the chooser or outside, and the
// column chooser itself.
#include "officeui/grid/DARAGridCtrl.h"

#include "officeui/grid/DARAGridColumnChooser.h"
#include "officeui/grid/DARAGridDragWindows.h"

#include <algorithm>

// Records a possible drag and captures the mouse, but shows nothing yet: DragColumn makes the drag
// window once the mouse has moved far enough, and a press without such a move can end as a click
// in StopDragColumn. The rectangle is in client coordinates. A refused start returns FALSE and
// leaves the drag state as it was.
BOOL CDARAGridCtrl::StartDragColumn(int nColumn, CRect rect, BOOL bFromGroupBox, BOOL bFromChooser)
{
    // Only a press of the primary button still held starts a drag.
    if (!IsPrimaryButtonDown())
        return FALSE;
    const BOOL headerPress = !bFromGroupBox && !bFromChooser;
    // Bit 1 of the header flags admits a drag from any source. With bit 4 alone only a press in
    // the header passes, which StopDragColumn needs to turn its release into a sorting click.
    if (!(m_headerFlags & 1) && !(headerPress && (m_headerFlags & 4)))
        return FALSE;
    m_dragFromGroupBox = bFromGroupBox;
    m_dragFromChooser = bFromChooser;
    m_dragColumn = nColumn;
    m_dragMoved = FALSE;
    // The press's own place, unless the source chose another (the chooser
    // starts from the origin, so its first move shows the drag).
    if (!bFromChooser)
        ::GetCursorPos(&m_ptDragStart);
    // Kept in screen coordinates once there is a window; StopDragColumn converts it back to
    // repaint the pressed cell.
    m_rectDragScreen = rect;
    if (GetSafeHwnd()) {
        InvalidateRect(rect);
        ClientToScreen(m_rectDragScreen);
        SetCapture();
    }
    return TRUE;
}

void CDARAGridCtrl::ClickColumnHeader(int nColumn)
{
    // Called for every click on a caption, whether or not the header sorts.
    OnHeaderClick(nColumn);
    if (m_headerFlags & 4)
        ToggleColumnSort(nColumn);
}

void CDARAGridCtrl::ReapplyCurrentSelection()
{
    // The item is lent as a hint for this one call and cleared right after it, so a later
    // selection doesn't meet a stale pointer.
    m_clickItemHint = m_currentItem;
    SetCurSel(m_currentId, 0x088);
    m_clickItemHint = nullptr;
}

BOOL CDARAGridCtrl::CreateDragWindow()
{
    // A column dragged from the header keeps the size of its pressed cell; from the other two
    // sources the size is worked out from the caption.
    CRect rect = m_rectDragScreen;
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
            // As wide as the list without its scroll bar, or as the caption needs: a list of 160,
            // a scroll bar of 17 and a caption of 60 give the larger of 143 and 80. Without a list
            // window the rectangle is empty and the caption decides.
            width = std::max(static_cast<int>(list.Width()) - ::GetSystemMetrics(SM_CXHSCROLL),
                             static_cast<int>(text.cx) + 20);
        }
        rect.right = rect.left + width;
        rect.bottom = rect.top + text.cy + 10;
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
    // Made on first use and then just hidden and shown until DestroyDragWindows. If creation fails
    // the drag goes on without a marker, and the next call tries again.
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
    // Cleared even when no live window was found, so the next drag starts by creating its own.
    m_pDragWnd = nullptr;
    if (m_pDropMarker && m_pDropMarker->GetSafeHwnd())
        m_pDropMarker->DestroyWindow();
    m_pDropMarker = nullptr;
}

// Handles one mouse move, in screen coordinates: finds the zone under the mouse, then places the
// marker, the drag window and the cursor to match. It changes no columns; StopDragColumn works out
// the drop again from the release point.
BOOL CDARAGridCtrl::DragColumn(CPoint ptScreen)
{
    if (m_dragColumn < 0 || !m_columnMoveEnabled) {
        ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
        return FALSE;
    }
    // The drag begins once the mouse leaves the system's drag distance on either axis: with a
    // distance of 4, a move of 5 starts it. After the window exists the test is skipped, so moving
    // back to the start doesn't end the drag.
    if (!m_pDragWnd && std::abs(ptScreen.x - m_ptDragStart.x) <= ::GetSystemMetrics(SM_CXDRAG) &&
        std::abs(ptScreen.y - m_ptDragStart.y) <= ::GetSystemMetrics(SM_CYDRAG))
        return TRUE;
    m_dragMoved = TRUE;
    if (!m_pDragWnd) {
        if (!CreateDragWindow()) {
            if (::GetCapture() == m_hWnd)
                ReleaseCapture();
            return FALSE;
        }
    }
    CPoint pt = ptScreen;
    ScreenToClient(&pt);
    m_pDragWnd->m_bOverZone = FALSE;
    BOOL inZone = FALSE, markerShown = FALSE, overGroupBox = FALSE, moveRefused = FALSE;
    CRect chooser;
    CPoint marker;
    int position = -1;
    const std::vector<int> order = m_columns.VisibleInOrder();
    // The chooser floats over the grid, so it is tested before the header and the group-by box
    // that may lie beneath it. No marker is shown for it.
    if (IsColumnsChooserVisible() && (m_pColumnChooser->GetWindowRect(chooser), chooser.PtInRect(ptScreen))) {
        inZone = TRUE;
    } else if (m_rectHeader.PtInRect(pt) && (HeaderDropPosition(pt) >= 0 || order.empty())) {
        inZone = TRUE;
        // Over another column the dragged one takes its place: after it when
        // it lies to the right, before it when to the left; over itself (or
        // for a column not shown) the half of the column decides.
        BOOL rightHalf = FALSE;
        const int hitPosition = HeaderDropPosition(pt, &rightHalf);
        // Positions count visible columns, and a hidden one gives -1. With A, B, C shown, A
        // dragged over C gets position 2 with the marker at C's right edge, and MoveColumn makes
        // that B, C, A; C dragged over A gets position 0 and the marker at A's left edge.
        const int own = m_columns.GetColumnPosition(m_dragColumn);
        BOOL after = FALSE;
        if (hitPosition < 0) {
            position = 0;
        } else if (own < 0) {
            after = rightHalf;
            position = hitPosition + (rightHalf ? 1 : 0);
        } else if (hitPosition == own) {
            after = rightHalf;
            position = own;
        } else {
            after = hitPosition > own;
            position = hitPosition;
        }
        // A column from the group-by box gets past this test even at its own place.
        if (position == own && !m_dragFromGroupBox) {
            // its own place: no marker
        } else if (!CanMoveColumn(position, own)) {
            moveRefused = TRUE;
        } else {
            CRect edge;
            if (hitPosition >= 0) {
                m_columns.GetColumnRect(order[static_cast<size_t>(hitPosition)], edge);
                marker = CPoint(after ? edge.right : edge.left, m_rectHeader.CenterPoint().y);
            } else {
                marker = CPoint(m_rectHeader.left, m_rectHeader.CenterPoint().y);
            }
            markerShown = TRUE;
        }
    } else if (pt.y >= 0 && pt.y < m_groupBoxHeight) {
        inZone = overGroupBox = TRUE;
        // A column that is already grouped can't be grouped again from elsewhere. Moved inside the
        // box, it gets no marker on either side of itself: from place 1, both 1 and 2 would leave
        // the order unchanged.
        const int index = GroupBoxDropPosition(pt, marker);
        const int own = m_columns.GetGroupColumnPosition(m_dragColumn);
        markerShown = index >= 0 && (m_dragFromGroupBox || own < 0) && CanGroupByColumn(m_dragColumn) &&
                      !(own >= 0 && (index == own || index == own + 1));
    }
    if (markerShown) {
        ClientToScreen(&marker);
        ShowDropMarker(TRUE, marker);
    } else {
        ShowDropMarker(FALSE);
    }
    CRect window;
    m_pDragWnd->GetWindowRect(window);
    m_pDragWnd->m_bOverZone = inZone;
    // Centred on the mouse with the lower edge 6 pixels below it: a window of 100 by 24 with the
    // mouse at 300, 200 goes to 250, 182. It is shown without activation, so the focus stays where
    // it is.
    m_pDragWnd->SetWindowPos(&CWnd::wndTopMost, ptScreen.x - window.Width() / 2, ptScreen.y + 6 - window.Height(), 0,
                             0, SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    // Repainted only when the zone state changes, not on every move.
    if (m_pDragWnd->m_bOverZone != m_pDragWnd->m_bZoneShown) {
        m_pDragWnd->m_bZoneShown = m_pDragWnd->m_bOverZone;
        m_pDragWnd->Invalidate();
    }
    HCURSOR cursor = ::LoadCursor(nullptr, IDC_ARROW);
    // From the chooser only a marked place accepts the column. Otherwise leaving the zones means
    // removal if the grid allows it, and within them a refused move or an unmarked place in the
    // group-by box forbids the drop, the latter not for a column that came from the box.
    if (m_dragFromChooser)
        cursor = markerShown ? cursor : s_hcurNoDropColumn;
    else if (!inZone)
        cursor = CanRemoveColumnByDrag(m_dragColumn) ? s_hcurRemoveColumn : s_hcurNoDropColumn;
    else if ((!markerShown && !m_dragFromGroupBox && overGroupBox) || moveRefused)
        cursor = s_hcurNoDropColumn;
    ::SetCursor(cursor);
    return TRUE;
}

int CDARAGridCtrl::HeaderDropPosition(CPoint ptClient, BOOL* pRightHalf) const
{
    if (pRightHalf)
        *pRightHalf = FALSE;
    if (!m_rectHeader.PtInRect(ptClient))
        return -1;
    const std::vector<int> order = m_columns.VisibleInOrder();
    // Frozen columns come first in the order, so they win over scrolled columns that lie beneath
    // them.
    for (size_t i = 0; i < order.size(); ++i) {
        CRect rect;
        m_columns.GetColumnRect(order[i], rect);
        if (ptClient.x >= rect.left && ptClient.x < rect.right) {
            // The middle itself belongs to the left half: in a column from 100 to 200, 150 is left
            // and 151 is right.
            if (pRightHalf)
                *pRightHalf = ptClient.x > (rect.left + rect.right) / 2;
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Ends the drag at a point in client coordinates. A drop is tried on the chooser, the group-by
// box, the header and then anywhere else, in that order. TRUE means it was cancelled or dealt
// with, FALSE that there was no drag or the drop was refused.
BOOL CDARAGridCtrl::StopDragColumn(int x, int y, BOOL bDrop)
{
    if (m_dragColumn < 0)
        return FALSE;
    CDARAGridWaitCursor wait;
    // The state is copied and then reset before anything else happens: releasing the capture sends
    // a message, and a nested call has to find no drag in progress.
    const int column = m_dragColumn;
    const BOOL fromGroupBox = m_dragFromGroupBox, fromChooser = m_dragFromChooser, dragShown = m_dragMoved;
    const BOOL fromHeader = !fromGroupBox && !fromChooser;
    DestroyDragWindows();
    m_dragColumn = -1;
    m_dragMoved = FALSE;
    if (GetSafeHwnd()) {
        CRect rect = m_rectDragScreen;
        ScreenToClient(rect);
        InvalidateRect(rect);
        UpdateWindow();
        if (::GetCapture() == m_hWnd)
            ReleaseCapture();
    }
    if (!bDrop)
        return TRUE;
    const BOOL moving = m_columnMoveEnabled;
    // With moving off a release is a click, except in a grid whose header
    // only sorts: there only a release on the pressed caption is one.
    if (!moving && !(fromHeader && (m_headerFlags & 4) && !(m_headerFlags & 1))) {
        ClickColumnHeader(column);
        return TRUE;
    }
    const CPoint pt(x, y);
    CPoint screen = pt;
    if (GetSafeHwnd())
        ClientToScreen(&screen);
    // On the chooser: hidden (from the header) or ungrouped (from the box).
    if (moving && IsColumnsChooserVisible()) {
        CRect rect;
        m_pColumnChooser->GetWindowRect(rect);
        if (rect.PtInRect(screen)) {
            if (fromGroupBox) {
                RemoveGroupColumn(column);
            } else if (fromHeader) {
                m_columns.SetColumnVisible(column, FALSE);
                RecalcLayout();
                if (m_pColumnChooser)
                    m_pColumnChooser->UpdateList();
            }
            // A column taken from the chooser and released on it again stays hidden.
            return TRUE;
        }
    }
    // On the group-by box: grouped at the drop place.
    CPoint marker;
    // With moving off this stays -1, so the release of a header that only sorts goes on to the
    // header test below.
    const int groupIndex = moving ? GroupBoxDropPosition(pt, marker) : -1;
    if (groupIndex >= 0) {
        const int own = m_columns.GetGroupColumnPosition(column);
        if ((own >= 0 && !fromGroupBox) || !CanGroupByColumn(column))
            return FALSE;
        // Either side of its own place changes nothing. If no drag was shown, the release counts
        // as a click on the grouped column.
        if (own >= 0 && (groupIndex == own || groupIndex == own + 1)) {
            if (fromGroupBox && !dragShown)
                ClickColumnHeader(column);
            return TRUE;
        }
        if (fromHeader && HideGroupedColumn(column)) {
            m_columns.SetColumnVisible(column, FALSE);
            if (m_pColumnChooser)
                m_pColumnChooser->UpdateList();
        }
        InsertGroupColumn(groupIndex, column);
        ReapplyCurrentSelection();
        RecalcLayout();
        return TRUE;
    }
    // In the header: moved to the drop place (shown again from the chooser).
    const BOOL anyVisible = m_columns.GetColumnCount(TRUE) > 0;
    const int hit = m_columns.HitTestColumn(pt.x, pt.y, FALSE, 0);
    if (m_rectHeader.PtInRect(pt) && (hit >= 0 || !anyVisible)) {
        // The hit column's place; from the group-by box or the chooser the
        // place after it when the release is right of its middle.
        BOOL rightHalf = FALSE;
        int position = std::max(HeaderDropPosition(pt, &rightHalf), 0);
        if (!fromHeader && rightHalf)
            ++position;
        const int old = m_columns.GetColumnPosition(column);
        if (moving && !CanMoveColumn(position, old))
            return FALSE;
        if (moving && fromGroupBox)
            RemoveGroupColumn(column);
        // Tested before the return for disabled moving, because a header that only sorts gets its
        // clicks here.
        if (hit == column && fromHeader && !dragShown) {
            ClickColumnHeader(column);
            return TRUE;
        }
        if (!moving)
            return TRUE;
        // Has to come before MoveColumn, which refuses a hidden column.
        if (!m_columns.IsColumnVisible(column)) {
            m_columns.SetColumnVisible(column, TRUE);
            if (m_pColumnChooser)
                m_pColumnChooser->UpdateList();
        }
        ReapplyCurrentSelection();
        if (!m_columns.MoveColumn(position, column))
            return FALSE;
        m_rebuildDisplay = TRUE;
        RecalcRowRects();
        RecalcLayout();
        return TRUE;
    }
    // Anywhere else: removed from view, when the grid allows it.
    if (!moving || fromChooser || !CanRemoveColumnByDrag(column))
        return FALSE;
    // A column from the box is only ungrouped here; one from the header is hidden.
    if (fromGroupBox) {
        RemoveGroupColumn(column);
    } else {
        m_columns.SetColumnVisible(column, FALSE);
        ReapplyCurrentSelection();
        RecalcLayout();
        if (m_pColumnChooser)
            m_pColumnChooser->UpdateList();
    }
    return TRUE;
}

void CDARAGridCtrl::ShowColumnsChooser(BOOL bShow)
{
    if (!bShow) {
        // The window stays, with its place, for the next time.
        if (m_pColumnChooser && m_pColumnChooser->GetSafeHwnd())
            m_pColumnChooser->ShowWindow(SW_HIDE);
        // No notice is sent on this path; OnHideColumnChooser is called from the chooser's own
        // OnClose.
        m_chooserVisible = FALSE;
        return;
    }
    if (!GetSafeHwnd())
        return;
    if (!m_pColumnChooser) {
        // The first place is near the grid's upper right corner: a right edge of 900 and a top of
        // 200 give 800, 250. The size hardly matters, as the list fits the frame on creation.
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
    // An existing chooser is not refilled here, so code that changes a column's visibility has to
    // call UpdateList even while the window is hidden.
    m_pColumnChooser->ShowWindow(SW_SHOWNOACTIVATE);
    m_chooserVisible = TRUE;
}

BOOL CDARAGridCtrl::IsColumnsChooserVisible() const
{
    // Asks the window itself rather than m_chooserVisible.
    return m_pColumnChooser && m_pColumnChooser->GetSafeHwnd() && m_pColumnChooser->IsWindowVisible();
}

void CDARAGridCtrl::OnHideColumnChooser()
{
    // Sent rather than posted, so the target has handled the notice before the chooser's OnClose
    // returns.
    CWnd* target = NotifyTarget();
    if (target && target->GetSafeHwnd())
        target->SendMessage(DARAGridHideColumnChooserMessage(), 0, 0);
}
