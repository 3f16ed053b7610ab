// The tab window's activation, mouse and keyboard, tooltips, the shared
// scroll bar and the tab-list menu.
#include "officeui/controls/DARATabWnd.h"

#include "officeui/docking/DARAMiniFrameWnd.h"
#include "officeui/docking/DARATabbedBar.h"
#include "officeui/docking/DARATooltipManager.h"
#include "officeui/foundation/DARAGlobals.h"
#include "officeui/foundation/DARAVisualManager.h"
#include "officeui/frames/DARAFrameWnd.h"
#include "officeui/frames/DARAMDIChildWnd.h"
#include "officeui/frames/DARAMDIFrameWnd.h"
#include "officeui/toolbars/DARAToolbarButton.h"

#include "classlib/MouseParams.h"
#include <algorithm>

// Switches between pages and turns mouse, keyboard, menu and drag input into page switches, layout
// changes or messages to the parent. SetActiveTab does the switch itself, while ActivateTabWindow
// adds MDI activation and focus. A press starts splitter tracking, a resize drag or the base
// class's tab handling, and m_bTrackSplitter, m_bResize and m_bReadyToDetach together with the
// mouse capture carry that choice to the move, release and cancel handlers. When the horizontal
// scroll bar is shared, the active page's own bar is hidden and positions are copied between the
// page and the shared bar.
UINT (*CDARATabWnd::s_pfnTrackTabListMenu)(CMenu& menu, CPoint point, CWnd* pOwner) = nullptr;

// ---- activation ----

BOOL CDARATabWnd::SetActiveTab(int iTab)
{
    // An index without a tab is refused here, before any state changes.
    CDARATabInfo* tab = GetTabInfo(iTab);
    if (!tab)
        return FALSE;
    // Choosing the active tab again is a success. In an MDI group it still brings the window
    // forward; ActivateTabWindow calls back into SetActiveTab just for a different index, so the
    // two do not recurse.
    if (iTab == m_iActiveTab) {
        if (IsInMDIClientArea())
            ActivateTabWindow(iTab);
        return TRUE;
    }
    // The veto comes before the old page is hidden, so a refused switch leaves the window as it
    // was.
    if (!QueryActiveTabChanging(iTab))
        return FALSE;

    CWnd* parent = GetParent();
    // An MDI tab bar may keep the client area from redrawing while the
    // windows swap (only when the application switched locking on).
    auto* mdiFrame = DYNAMIC_DOWNCAST(CDARAMDIFrameWnd, GetParentFrame());
    // Locking needs a parent inside an MDI frame, neither of the two no-lock flags set, and more
    // than one tab. The result is kept because each later exit has to undo exactly what was done
    // here.
    const BOOL lockRedraw = parent && mdiFrame && IsInMDIClientArea() && !mdiFrame->m_bNoRedrawLock &&
                            !CDARAMDIChildWnd::s_bNoRedrawFreeze && m_iTabsNum > 1;
    if (lockRedraw)
        parent->SendMessage(WM_SETREDRAW, FALSE);
    const int oldActive = m_iActiveTab;
    // Fetched before m_iActiveTab changes, since afterwards the old page would no longer be the
    // active one.
    CWnd* oldWnd = GetActiveWnd();
    if (m_bHideInactiveWnd && oldWnd && oldWnd->GetSafeHwnd())
        oldWnd->ShowWindow(SW_HIDE);
    m_iLastActiveTab = oldActive;
    m_iActiveTab = iTab;
    // Runs after the index has changed, so that it deals with the page coming in and not the one
    // going out.
    HideActiveWndScrollBar();

    CWnd* wnd = tab->m_pWnd;
    if (!wnd || !wnd->GetSafeHwnd()) {
        // This early exit must switch redrawing on again too, or the parent would stay frozen.
        if (lockRedraw)
            parent->SendMessage(WM_SETREDRAW, TRUE);
        return FALSE;
    }
    wnd->ShowWindow(SW_SHOW);
    // Inactive pages stay visible in this mode, so the new page has to be raised above them.
    // SWP_NOACTIVATE keeps the raise from changing the activation.
    if (!m_bHideInactiveWnd)
        wnd->SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    // Setting an unchanged size sends no WM_SIZE. With a page area 300 wide the page goes to 301
    // and then back to 300, which gives two real size changes.
    if (m_bResizeWindows) {
        // One pixel wider first, so that the window lays itself out again.
        const UINT flags = SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE;
        wnd->SetWindowPos(nullptr, 0, 0, m_rectWndArea.Width() + 1, m_rectWndArea.Height(), flags);
        wnd->SetWindowPos(nullptr, 0, 0, m_rectWndArea.Width(), m_rectWndArea.Height(), flags);
    }
    EnsureVisible(iTab);
    if (m_bFlat)
        SynchronizeScrollBar();

    auto* tabbed = DYNAMIC_DOWNCAST(CDARABaseTabbedBar, parent);
    if (tabbed && tabbed->TitleFollowsTab()) {
        tabbed->SetWindowText(tab->m_strText);
        CWnd* toRedraw = tabbed;
        // A floating frame that holds a single bar is repainted in place of the bar, frame area
        // included, so that the new title shows there.
        if (CDARAMiniFrameWnd* mini = tabbed->GetParentMiniFrame(TRUE))
            if (mini->GetControlBarCount() == 1)
                toRedraw = mini;
        toRedraw->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME);
    }

    // A bold label or a close button on the active tab changes the room that the old and the new
    // tab need, so the tabs are laid out again before painting.
    if (m_bIsActiveTabBold || m_bCloseOnActiveTab)
        RecalcLayout();
    Invalidate();
    UpdateWindow();

    // The first activation, with no earlier tab, leaves the focus alone. A view is made active
    // through its frame, unless m_bFocusOnly is set; other windows get the focus directly if
    // s_bEnableFocus allows it.
    if (oldActive != -1) {
        if (auto* view = DYNAMIC_DOWNCAST(CView, wnd)) {
            if (!m_bFocusOnly)
                if (CFrameWnd* frame = DARAGlobals().GetTopLevelFrame(this))
                    frame->SetActiveView(view);
        } else if (s_bEnableFocus) {
            wnd->SetFocus();
        }
    }

    // The close button follows the page's own Close command. GetMenuState gives 0xFFFFFFFF when
    // the menu has no such item, which also disables the button; a page without a system menu
    // leaves it enabled.
    if (m_btnClose.GetSafeHwnd()) {
        BOOL enable = TRUE;
        if (CMenu* sysMenu = wnd->GetSystemMenu(FALSE)) {
            const UINT state = sysMenu->GetMenuState(SC_CLOSE, MF_BYCOMMAND);
            enable = state != 0xFFFFFFFF && !(state & (MF_DISABLED | MF_GRAYED));
        }
        m_btnClose.EnableWindow(enable);
    }

    // Cleared before the notification, so that handlers called from it already see the flag reset.
    m_bActivateTabNotified = FALSE;
    NotifyActiveTabChanged(iTab);
    if (lockRedraw) {
        parent->SendMessage(WM_SETREDRAW, TRUE);
        CRect area;
        // The area is converted to the parent's client coordinates because the parent does the
        // redrawing. Without partial redraw a null rectangle repaints its whole client area.
        if (m_bPartialRedraw) {
            GetWindowRect(&area);
            parent->ScreenToClient(&area);
        }
        parent->RedrawWindow(m_bPartialRedraw ? &area : nullptr, nullptr,
                             RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    }

    // The tabbed bar rolls up with its floating frame as its active bar does.
    if (tabbed)
        if (auto* bar = DYNAMIC_DOWNCAST(CDARABaseControlBar, wnd)) {
            // Just the roll-up bit is taken over: it is cleared in the tabbed bar's style and then
            // set from the page's bar, and the other style bits stay.
            const DWORD bit = bar->GetControlBarStyle() & DARA_CBRS_AUTO_ROLLUP;
            tabbed->SetControlBarStyle((tabbed->GetControlBarStyle() & ~DARA_CBRS_AUTO_ROLLUP) | bit);
            if (CDARAMiniFrameWnd* mini = bar->GetParentMiniFrame(TRUE)) {
                if (bit)
                    mini->CheckRollUpStyle();
                else
                    mini->CheckRollUpStyleOff();
            }
        }
    return TRUE;
}

// Makes a tab's window the active MDI child and gives it the focus; -1 stands for the current tab.
// A tab without a live window is ignored, and a vetoed switch ends the call before the parent is
// told.
void CDARATabWnd::ActivateTabWindow(int iTab)
{
    if (iTab == -1)
        iTab = m_iActiveTab;
    CWnd* wnd = GetTabWnd(iTab);
    if (!wnd || !wnd->GetSafeHwnd())
        return;
    if (iTab != m_iActiveTab && !SetActiveTab(iTab))
        return;
    // WM_MDIACTIVATE goes to the parent with the child's handle in wParam, the form an MDI client
    // window expects.
    if (CWnd* parent = GetParent())
        parent->SendMessage(WM_MDIACTIVATE, reinterpret_cast<WPARAM>(wnd->GetSafeHwnd()));
    wnd->SetFocus();
}

// ---- mouse ----

CWnd* CDARATabWnd::FindDblClkTarget(CPoint pt)
{
    // With a tabs height of 22, a point at y = 10 stays here, while one at y = 200 goes to the
    // parent unless it hits a visible tab.
    if (pt.y < GetTabsHeight())
        return nullptr;
    for (int i = 0; i < m_iTabsNum; ++i)
        if (m_arTabs[i]->m_bVisible && m_arTabs[i]->m_rect.PtInRect(pt))
            return nullptr;
    return GetParent();
}

void CDARATabWnd::OnLButtonDown(UINT nFlags, CPoint point)
{
    // The splitter is tested first, then the resize bar, then the tabs. A press on either bar
    // returns before the base class can take it for a tab click.
    if (!m_rectTabSplitter.IsRectEmpty() && m_rectTabSplitter.PtInRect(point)) {
        m_bTrackSplitter = TRUE;
        SetCapture();
        return;
    }
    if (m_nResizeMode != RESIZE_NO && m_rectResize.PtInRect(point)) {
        CRect bounds;
        bounds.SetRectEmpty();
        CWnd* parent = GetParent();
        // The parent writes the allowed range into bounds during the call. The drag starts if it
        // answers nonzero and the range is not empty; otherwise the press is still used up.
        if (parent && parent->SendMessage(DARATabWndMessages().m_uiGetDragBounds, reinterpret_cast<WPARAM>(this),
                                      reinterpret_cast<LPARAM>(&bounds)) &&
            !bounds.IsRectEmpty()) {
            m_rectResizeBounds = bounds;
            m_bResize = TRUE;
            SetCapture();
            m_rectResizeDrag = m_rectResize;
            // The outline is drawn on the desktop, so it is kept in screen coordinates, and so are
            // the bounds it is compared with in OnMouseMove.
            ClientToScreen(&m_rectResizeDrag);
            // An empty old rectangle says that there is no earlier outline to erase.
            CRect empty;
            DrawResizeDragRect(m_rectResizeDrag, empty);
        }
        return;
    }
    // In an MDI tab group a press on the active tab brings its window back.
    if (IsInMDIClientArea() && m_iActiveTab != -1 && GetTabFromPoint(point) == m_iActiveTab)
        ActivateTabWindow(-1);
    CDARABaseTabWnd::OnLButtonDown(nFlags, point);
    // Tested after the base class has handled the press. A press that started no tab drag may be
    // passed on, converted to the target's coordinates.
    if (!m_bReadyToDetach)
        if (CWnd* target = FindDblClkTarget(point)) {
            CPoint inTarget = point;
            MapWindowPoints(target, &inTarget, 1);
            target->SendMessage(WM_LBUTTONDOWN, nFlags, MAKELPARAM(inTarget.x, inTarget.y));
        }
}

void CDARATabWnd::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    // A double click on one of the strip's buttons ends here, so it reaches neither the parent nor
    // the base class.
    for (POSITION pos = m_lstButtons.GetHeadPosition(); pos;) {
        CDARATabButton* button = m_lstButtons.GetNext(pos);
        CRect rect;
        button->GetWindowRect(&rect);
        ScreenToClient(&rect);
        if (rect.PtInRect(point))
            return;
    }
    if (CWnd* target = FindDblClkTarget(point)) {
        CPoint inTarget = point;
        MapWindowPoints(target, &inTarget, 1);
        target->SendMessage(WM_LBUTTONDBLCLK, nFlags, MAKELPARAM(inTarget.x, inTarget.y));
        return;
    }
    CDARABaseTabWnd::OnLButtonDblClk(nFlags, point);
}

void CDARATabWnd::OnMouseMove(UINT nFlags, CPoint point)
{
    if (m_bResize) {
        CPoint screen = point;
        ClientToScreen(&screen);
        CRect outline = m_rectResizeDrag;
        // The outline keeps its size and is centred on the cursor, then pushed back inside the
        // bounds. With width 6 and the cursor at 500 it spans 497 to 503; if the right bound is
        // 502 it moves to 496 to 502.
        if (m_nResizeMode == RESIZE_VERT) {
            const int w = outline.Width();
            outline.left = screen.x - w / 2;
            outline.right = outline.left + w;
            if (outline.left < m_rectResizeBounds.left)
                outline.OffsetRect(m_rectResizeBounds.left - outline.left, 0);
            if (outline.right > m_rectResizeBounds.right)
                outline.OffsetRect(m_rectResizeBounds.right - outline.right, 0);
        } else {
            const int h = outline.Height();
            outline.top = screen.y - h / 2;
            outline.bottom = outline.top + h;
            if (outline.top < m_rectResizeBounds.top)
                outline.OffsetRect(0, m_rectResizeBounds.top - outline.top);
            if (outline.bottom > m_rectResizeBounds.bottom)
                outline.OffsetRect(0, m_rectResizeBounds.bottom - outline.bottom);
        }
        CRect previous = m_rectResizeDrag;
        // Stored before drawing, because DrawResizeDragRect takes the line thickness from this
        // member. The previous rectangle is passed along to be erased.
        m_rectResizeDrag = outline;
        DrawResizeDragRect(m_rectResizeDrag, previous);
        return;
    }
    if (m_bTrackSplitter) {
        const int oldLeft = m_rectTabSplitter.left;
        // The scroll bar's width is its right end minus the cursor position, leaving at least 5
        // pixels for the tabs where possible. With the right end at 400 and the tabs starting at
        // 20, a cursor at 300 gives 100, and the upper limit is 375.
        m_nHorzScrollWidth = (std::min)(m_nScrollBarRight - point.x, m_nScrollBarRight - m_rectTabsArea.left - 5);
        // Applied last, so the minimum of two arrow buttons wins over the upper limit in a narrow
        // window.
        m_nHorzScrollWidth = (std::max)(m_nHorzScrollWidth, 2 * ::GetSystemMetrics(SM_CXHSCROLL));
        AdjustSharedScrollBar();
        // Moving right uncovers room for tabs. The repaint starts 20 pixels left of the old
        // splitter so that what was drawn next to it is renewed too.
        if (m_rectTabSplitter.left > oldLeft) {
            const int b = m_nTabBorderSize;
            CRect area(oldLeft - 20, m_rectTabsArea.top, m_rectTabSplitter.left, m_rectTabsArea.bottom);
            area.InflateRect(0, b + 1);
            InvalidateRect(&area);
        }
        CRect splitter = m_rectTabSplitter;
        splitter.InflateRect(0, m_nTabBorderSize);
        InvalidateRect(&splitter);
        UpdateWindow();
        AdjustTabsScroll();
        return;
    }
    if (IsInMDIClientArea() && GetCapture() == this && m_bReadyToDetach) {
        // A tab dragged within an MDI tab group: the client area decides
        // whether it goes to another group once it left the drag distance.
        CPoint screen = point;
        ClientToScreen(&screen);
        const int threshold = ::GetSystemMetrics(SM_CXDRAG);
        // Both distances must stay below the threshold for the move to be ignored. With a
        // threshold of 4, a move of 3 by 3 does nothing and 4 by 0 goes to the parent.
        if (abs(screen.x - m_ptStartDrag.x) < threshold && abs(screen.y - m_ptStartDrag.y) < threshold)
            return;
        if (CWnd* parent = GetParent())
            if (parent->SendMessage(DARATabWndMessages().m_uiTabGroupMouseMove, nFlags, MAKELPARAM(point.x, point.y)))
                return;
    }
    if (!m_bFlat) {
        CDARAVisualManager* vm = CDARAVisualManager::GetInstance();
        // Read again on each move, so a change of look takes effect without a separate
        // notification.
        m_bHighLightTabs = vm->IsHighlight3DTabs() || (m_bIsStyle4 && vm->IsHighlightStyle4Tabs());
    }
    CDARABaseTabWnd::OnMouseMove(nFlags, point);
}

// Ends a resize drag. Without bCancel the parent receives the wanted window rectangle; this window
// does not resize itself here. A call with no drag running does nothing.
void CDARATabWnd::StopResizeTracking(BOOL bCancel)
{
    if (!m_bResize)
        return;
    CRect empty;
    // An empty new rectangle just erases the last outline. This must come before m_rectResizeDrag
    // is cleared, as the thickness is worked out from it.
    DrawResizeDragRect(empty, m_rectResizeDrag);
    // Cleared before the capture is released, so that messages caused by the release find no drag
    // in progress.
    m_bResize = FALSE;
    if (GetCapture() == this)
        ReleaseCapture();
    if (!bCancel) {
        CRect window;
        GetWindowRect(&window);
        // One edge moves, the right or the bottom one, and the other three keep their place. The
        // rectangle is in screen coordinates.
        if (m_nResizeMode == RESIZE_VERT)
            window.right = m_rectResizeDrag.right;
        else
            window.bottom = m_rectResizeDrag.bottom;
        // The parent gets the address of a local variable, which is valid for the length of this
        // SendMessage.
        if (CWnd* parent = GetParent())
            parent->SendMessage(DARATabWndMessages().m_uiDragComplete, reinterpret_cast<WPARAM>(this),
                                reinterpret_cast<LPARAM>(&window));
    }
    m_rectResizeDrag.SetRectEmpty();
    m_rectResizeBounds.SetRectEmpty();
}

void CDARATabWnd::OnLButtonUp(UINT nFlags, CPoint point)
{
    if (m_bTrackSplitter || m_bResize) {
        StopResizeTracking(FALSE);
        m_bTrackSplitter = FALSE;
        m_bResize = FALSE;
        if (GetCapture() == this)
            ReleaseCapture();
    }
    if (IsInMDIClientArea()) {
        CPoint screen = point;
        ClientToScreen(&screen);
        // The move has to exceed SM_CXDRAG on one axis: with a value of 4, 4 pixels still count as
        // a click and 5 as a drag. The capture must still be held, so a splitter or resize drag
        // finished above does not count.
        const BOOL dragged = GetCapture() == this && m_bReadyToDetach &&
                             (abs(screen.x - m_ptStartDrag.x) > ::GetSystemMetrics(SM_CXDRAG) ||
                              abs(screen.y - m_ptStartDrag.y) > ::GetSystemMetrics(SM_CXDRAG));
        if (dragged) {
            ReleaseCapture();
            // A drop inside the tabs area moves nothing to another group. Elsewhere the parent
            // gets the drop point in this window's client coordinates.
            if (!m_rectTabsArea.PtInRect(point))
                if (CWnd* parent = GetParent())
                    parent->SendMessage(DARATabWndMessages().m_uiMoveTabComplete, reinterpret_cast<WPARAM>(this),
                                        MAKELPARAM(point.x, point.y));
        } else {
            // A plain click also activates the window of the current tab and gives it the focus.
            ActivateTabWindow(-1);
        }
    }
    CDARABaseTabWnd::OnLButtonUp(nFlags, point);
}

void CDARATabWnd::OnCancelMode()
{
    // The parent is told first, because the default handling of WM_CANCELMODE releases the capture
    // that this test depends on.
    if (IsInMDIClientArea() && GetCapture() == this)
        if (CWnd* parent = GetParent())
            parent->SendMessage(DARATabWndMessages().m_uiCancelTabMove);
    CDARABaseTabWnd::OnCancelMode();
    // Cancelling erases the outline without sending the parent a new rectangle.
    StopResizeTracking(TRUE);
    if (m_bTrackSplitter) {
        m_bTrackSplitter = FALSE;
        if (GetCapture() == this)
            ReleaseCapture();
    }
}

BOOL CDARATabWnd::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
{
    // WM_SETCURSOR carries no position, so the cursor is asked for it.
    CPoint point;
    ::GetCursorPos(&point);
    ScreenToClient(&point);
    if (m_bFlat && !m_rectTabSplitter.IsRectEmpty() && m_rectTabSplitter.PtInRect(point)) {
        ::SetCursor(s_hCursorSplitHorz);
        return TRUE;
    }
    // A bar with RESIZE_VERT is upright and moves sideways, so it takes the left-right cursor.
    if (m_nResizeMode != RESIZE_NO && m_rectResize.PtInRect(point)) {
        ::SetCursor(m_nResizeMode == RESIZE_VERT ? s_hCursorSplitHorz : s_hCursorSplitVert);
        return TRUE;
    }
    return CDARABaseTabWnd::OnSetCursor(pWnd, nHitTest, message);
}

void CDARATabWnd::OnSetFocus(CWnd* pOldWnd)
{
    CDARABaseTabWnd::OnSetFocus(pOldWnd);
    // The tab window passes the focus on to its page, so that typing goes there.
    if (CWnd* active = GetActiveWnd())
        if (active->GetSafeHwnd())
            active->SetFocus();
}

void CDARATabWnd::OnWindowPosChanging(WINDOWPOS* lpwndpos)
{
    CDARABaseTabWnd::OnWindowPosChanging(lpwndpos);
    // Set after the base class, so that it has the last word: within an MDI client area the tab
    // window goes beneath its siblings and does not cover them.
    if (IsInMDIClientArea())
        lpwndpos->hwndInsertAfter = HWND_BOTTOM;
}

void CDARATabWnd::OnWindowPosChanged(WINDOWPOS* lpwndpos)
{
    CDARABaseTabWnd::OnWindowPosChanged(lpwndpos);
    if (IsInMDIClientArea())
        lpwndpos->hwndInsertAfter = HWND_BOTTOM;
}

// ---- keyboard and tooltips ----

BOOL CDARATabWnd::PreTranslateMessage(MSG* pMsg)
{
    // Ctrl+Page Up and Ctrl+Page Down step through the tabs. The high bit of GetAsyncKeyState
    // tells that the key is down now.
    if (pMsg->message == WM_KEYDOWN && m_iActiveTab != -1 && (::GetAsyncKeyState(VK_CONTROL) & 0x8000) &&
        (pMsg->wParam == VK_PRIOR || pMsg->wParam == VK_NEXT)) {
        const int step = pMsg->wParam == VK_NEXT ? 1 : -1;
        int next = m_iActiveTab;
        for (int n = 1; n < m_iTabsNum; ++n) {
            // The extra addition keeps the index from going negative, as % keeps the sign in C++.
            // With 4 tabs, tab 0 active and step -1, -1 % 4 is -1, plus 4 is 3, so the last tab is
            // tried first.
            const int i = ((m_iActiveTab + step * n) % m_iTabsNum + m_iTabsNum) % m_iTabsNum;
            if (m_arTabs[i]->m_bVisible) {
                next = i;
                break;
            }
        }
        if (next != m_iActiveTab) {
            // Marks the change as made by the user for the length of the call; the menu and the
            // drag code below do the same.
            m_bUserSelectedTab = TRUE;
            const BOOL activated = ActivateAndNotify(next);
            m_bUserSelectedTab = FALSE;
            if (activated)
                if (CWnd* active = GetActiveWnd())
                    active->SetFocus();
        }
        // The key is used up even when there is no other visible tab to go to.
        return TRUE;
    }
    switch (pMsg->message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
    case WM_NCLBUTTONDOWN:
    case WM_NCRBUTTONDOWN:
    case WM_NCMBUTTONDOWN:
    case WM_NCLBUTTONUP:
    case WM_NCRBUTTONUP:
    case WM_NCMBUTTONUP:
    case WM_MOUSEMOVE:
    case WM_NCMOUSEMOVE:
        // A tooltip control learns about mouse and key events through RelayEvent; without it the
        // tips would not follow the cursor.
        for (CToolTipCtrl* tip : {m_pToolTipClose, m_pToolTip})
            if (tip && tip->GetSafeHwnd())
                tip->RelayEvent(pMsg);
        break;
    case WM_LBUTTONDBLCLK:
        // The position in lParam is relative to the window that gets the message, so the test
        // holds for this window alone. A double click on the close rectangle is swallowed.
        if (pMsg->hwnd == m_hWnd && !m_rectCloseButton.IsRectEmpty() &&
            m_rectCloseButton.PtInRect(CPoint(GET_X_LPARAM(pMsg->lParam), GET_Y_LPARAM(pMsg->lParam))))
            return TRUE;
        break;
    default:
        break;
    }
    return CDARABaseTabWnd::PreTranslateMessage(pMsg);
}

BOOL CDARATabWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    const BOOL handled = CDARABaseTabWnd::OnNotify(wParam, lParam, pResult);
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    // Tips are raised as they appear, without activation, so that they are not covered by other
    // windows.
    if (header->code == TTN_SHOW) {
        if (m_pToolTip && m_pToolTip->GetSafeHwnd())
            m_pToolTip->SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        if (m_pToolTipClose && header->hwndFrom == m_pToolTipClose->GetSafeHwnd())
            m_pToolTipClose->SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    } else if (header->code == HDN_ITEMCHANGEDW) {
        // A changed header item, such as a resized column in a list page, can change the page's
        // horizontal range, so the shared bar is brought up to date.
        SynchronizeScrollBar();
    }
    return handled;
}

LRESULT CDARATabWnd::OnUpdateToolTips(WPARAM wParam, LPARAM)
{
    // Tests one bit: a wParam of 6 passes, 3 does not. The same value goes to MakeTip below.
    if (!(wParam & 4))
        return 0;
    CDARATooltipManager::MakeTip(m_pToolTipClose, this, 4);
    // The tool starts with an empty rectangle and asks for its text through a callback when
    // needed.
    if (m_pToolTipClose && m_pToolTipClose->GetSafeHwnd())
        m_pToolTipClose->AddTool(this, LPSTR_TEXTCALLBACKW, CRect(0, 0, 0, 0), 1);
    CDARATooltipManager::MakeTip(m_pToolTip, this, 4);
    for (int i = 0; i < m_iTabsNum; ++i)
        AddToolFor(*m_arTabs[i]);
    RecalcLayout();
    return 0;
}

// ---- the shared scroll bar ----

BOOL CDARATabWnd::SynchronizeScrollBar(SCROLLINFO* pScrollInfo)
{
    if (!m_bSharedScroll || !m_wndScrollWnd.GetSafeHwnd())
        return FALSE;
    SCROLLINFO info = {};
    info.cbSize = sizeof(info);
    if (pScrollInfo) {
        info = *pScrollInfo;
    } else {
        CWnd* active = GetActiveWnd();
        info.fMask = SIF_ALL;
        // A page that fits needs no scrolling. With a range of 0 to 99, a page size of 100
        // disables the bar and a page size of 40 leaves it usable.
        if (!active || !active->GetSafeHwnd() || !::GetScrollInfo(active->GetSafeHwnd(), SB_HORZ, &info) ||
            info.nMin + static_cast<int>(info.nPage) >= info.nMax) {
            m_wndScrollWnd.EnableScrollBar(ESB_DISABLE_BOTH);
            return TRUE;
        }
    }
    m_wndScrollWnd.EnableScrollBar(ESB_ENABLE_BOTH);
    m_wndScrollWnd.SetScrollInfo(&info, TRUE);
    HideActiveWndScrollBar();
    return TRUE;
}

void CDARATabWnd::HideActiveWndScrollBar()
{
    if (!m_bSharedScroll)
        return;
    CWnd* active = GetActiveWnd();
    if (!active || !active->GetSafeHwnd())
        return;
    active->ShowScrollBar(SB_HORZ, FALSE);
    // Dropping the style as well, with the frame recalculated, gives the bar's space back to the
    // page.
    active->ModifyStyle(WS_HSCROLL, 0, SWP_FRAMECHANGED);
}

void CDARATabWnd::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    // The handle is compared as well, because MFC may pass a different CScrollBar object for the
    // same window.
    if (pScrollBar != &m_wndScrollWnd && (!pScrollBar || pScrollBar->GetSafeHwnd() != m_wndScrollWnd.GetSafeHwnd())) {
        CDARABaseTabWnd::OnHScroll(nSBCode, nPos, pScrollBar);
        return;
    }
    CDARATabInfo* tab = GetTabInfo(m_iActiveTab);
    // The messages sent below can lead back here, and the static flag stops that second round. It
    // is shared by all tab windows.
    if (!tab || s_bScrollReentrancy || !tab->m_pWnd || !tab->m_pWnd->GetSafeHwnd())
        return;
    CWnd* active = tab->m_pWnd;
    s_bScrollReentrancy = TRUE;
    // LVM_SCROLL takes a distance, not a position. Dragging to 120 from a current position of 100
    // sends 20.
    if (tab->m_bIsListView && (nSBCode == SB_THUMBPOSITION || nSBCode == SB_THUMBTRACK))
        active->SendMessage(LVM_SCROLL, static_cast<WPARAM>(static_cast<int>(nPos) - active->GetScrollPos(SB_HORZ)),
                            0);
    active->SendMessage(WM_HSCROLL, MAKEWPARAM(nSBCode, nPos), 0);
    s_bScrollReentrancy = FALSE;
    // The page decides where it really ends up, so its position is read back and not nPos.
    m_wndScrollWnd.SetScrollPos(active->GetScrollPos(SB_HORZ));
    // The page may have shown its own bar again while scrolling.
    HideActiveWndScrollBar();
    if (CWnd* parent = GetParent())
        parent->SendMessage(DARATabWndMessages().m_uiOnHScroll, MAKEWPARAM(nSBCode, nPos), 0);
}

// ---- the tab-list menu ----

HICON CDARATabWnd::GetTabListMenuIcon(UINT uiCmdID)
{
    // Looks up an icon by the command id that ShowTabListMenu gave the item; null means there is
    // none.
    HICON icon = nullptr;
    if (s_mapTabListIcons.IsEmpty() || !s_mapTabListIcons.Lookup(uiCmdID, icon))
        return nullptr;
    return icon;
}

CString CDARATabWnd::TabListMenuText(const CString& strLabel)
{
    // Every single "&" doubled; an existing "&&" stays as it is.
    CString text;
    for (int i = 0; i < strLabel.GetLength(); ++i) {
        const wchar_t c = strLabel[i];
        if (c == L'&') {
            // Skips the second half of a pair, so "R&D" becomes "R&&D", "A&&B" stays, and "&&&"
            // becomes "&&&&". In a menu a single "&" would underline the next letter instead of
            // showing.
            if (i + 1 < strLabel.GetLength() && strLabel[i + 1] == L'&')
                ++i;
            text += L"&&";
        } else {
            text += c;
        }
    }
    return text;
}

void CDARATabWnd::ShowTabListMenu(int x, int y)
{
    // The menu is shown by a function set from outside; without one there is no menu.
    if (!s_pfnTrackTabListMenu)
        return;
    CMenu menu;
    menu.CreatePopupMenu();
    for (int i = 0; i < m_iTabsNum; ++i) {
        const CDARATabInfo* tab = m_arTabs[i];
        if (!tab->m_bVisible)
            continue;
        // The id carries the tab index as a negative number: tab 0 gets -100 and tab 3 gets -103.
        // This keeps the index intact although sorting changes the order of the items.
        const UINT id = static_cast<UINT>(-100 - i);
        const CString text = TabListMenuText(tab->m_strText);
        // Sorted case-insensitively: before the first item that sorts after it.
        int insertAt = -1;
        const int count = menu.GetMenuItemCount();
        for (int k = 0; k < count && insertAt == -1; ++k) {
            CString other;
            menu.GetMenuString(k, other, MF_BYPOSITION);
            // A strict comparison leaves labels that compare equal in tab order.
            if (other.CompareNoCase(text) > 0)
                insertAt = k;
        }
        if (insertAt == -1)
            menu.AppendMenu(MF_STRING, id, text);
        else
            menu.InsertMenu(insertAt, MF_STRING | MF_BYPOSITION, id, text);
        if (tab->m_pWnd && tab->m_pWnd->GetSafeHwnd()) {
            // The window's own small icon comes first, then the one of its window class. Both
            // belong to their owners and are not destroyed here.
            HICON icon = reinterpret_cast<HICON>(tab->m_pWnd->SendMessage(WM_GETICON, ICON_SMALL));
            if (!icon)
                icon = reinterpret_cast<HICON>(::GetClassLongPtrW(tab->m_pWnd->GetSafeHwnd(), GCLP_HICONSM));
            s_mapTabListIcons.SetAt(id, icon);
        }
    }
    // The window may be destroyed while the menu is open, so the handle is kept in a local
    // variable and checked before any member is used again.
    const HWND self = m_hWnd;
    const UINT chosen = s_pfnTrackTabListMenu(menu, CPoint(x, y), this);
    if (::IsWindow(self)) {
        const int command = static_cast<int>(chosen);
        // Back to the index: -103 gives 3. A result of 0, nothing chosen, fails this test.
        if (command <= -100) {
            const int index = -command - 100;
            // The tabs may have changed while the menu was open, so the index is checked again.
            if (GetTabInfo(index)) {
                m_bUserSelectedTab = TRUE;
                SetActiveTab(index);
                m_bUserSelectedTab = FALSE;
            }
        }
        s_mapTabListIcons.RemoveAll();
    }
    menu.DestroyMenu();
    // Checked a second time, because switching tabs runs other code that may destroy the window.
    if (::IsWindow(self) && m_btnScrollRight.GetSafeHwnd()) {
        m_btnScrollRight.SendMessage(WM_CANCELMODE);
        m_btnScrollRight.Invalidate();
    }
}

// ---- toolbar buttons dragged over the tabs while customising ----

DROPEFFECT CDARATabWnd::OnDragOver(COleDataObject* pDataObject, DWORD dwKeyState, CPoint point)
{
    if (!DYNAMIC_DOWNCAST(CDARATabbedToolbar, GetParent()))
        return DROPEFFECT_NONE;
    // The button is created just to find out whether the data holds one, and is deleted at once.
    CDARAToolbarButton* button = CDARAToolbarButton::CreateFromOleData(pDataObject);
    if (!button)
        return DROPEFFECT_NONE;
    delete button;
    const int tab = GetTabFromPoint(point);
    if (tab == -1)
        return DROPEFFECT_NONE;
    m_bUserSelectedTab = TRUE;
    // Hovering over a tab opens its page, so the button can be dropped there. Later calls over the
    // same tab return early in SetActiveTab.
    SetActiveTab(tab);
    m_bUserSelectedTab = FALSE;
    return (dwKeyState & MK_CONTROL) ? DROPEFFECT_COPY : DROPEFFECT_MOVE;
}
