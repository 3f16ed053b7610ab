// Input of the abstract tab window: clicks and moves on the tab row, the
// close button, dragging a tab along the row or off it, in-place renaming,
// tooltips and drags over the row.
#include "officeui/frames/DARABaseTabWnd.h"

#include "officeui/docking/DARADockingControlBar.h"
#include "officeui/docking/DARADragFrameImpl.h"
#include "officeui/docking/DARAMiniFrameWnd.h"
#include "officeui/docking/DARATabbedBar.h"
#include "officeui/docking/DARATooltipManager.h"
#include "officeui/foundation/DARAGlobals.h"
#include "officeui/frames/DARAMDITabStrip.h"
#include "officeui/frames/DARAMainClientAreaWnd.h"
#include "officeui/toolbars/DARAToolBar.h"
#include "officeui/toolbars/DARAToolbarButton.h"

#include "classlib/MouseParams.h"
#include <algorithm>

// Turns mouse, keyboard, tooltip and OLE drag input on the tab row into activation, reordering,
// tearing off, closing and renaming of tabs. A left press activates a tab or, with
// m_bActivateOnRelease, only notes it, and then may arm a drag through BeginDrag. While
// m_bReadyToDetach is set, mouse moves swap tabs inside the row and call DetachTab outside it; the
// release reports the net move and ends the drag. Renaming runs beside this: while m_pInPlaceEdit
// exists, PreTranslateMessage takes key and mouse messages before they are dispatched. Drags from
// other windows arrive through CDARATabDropTarget, which activates the tab under the cursor or
// forwards toolbar customization drags to the tab window.
BEGIN_MESSAGE_MAP(CDARABaseTabWnd, CDARAWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_RBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_CANCELMODE()
    ON_WM_SYSCOLORCHANGE()
    ON_WM_WINDOWPOSCHANGED()
    ON_NOTIFY_EX_RANGE(TTN_NEEDTEXTW, 0, 0xFFFF, OnNeedTipText)
END_MESSAGE_MAP()

int CDARABaseTabWnd::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CDARAWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    // Without a top-level frame around this window, tabs are not wrapped in detachable bars,
    // whatever the setting said before creation.
    if (!DARAGlobals().GetTopLevelFrame(this))
        m_bWrapDetachable = FALSE;
    // Drags over the row need OLE in this thread; without it the
    // registration fails and the row simply takes no drags.
    m_DropTarget.Register(this);
    return 0;
}

// The order matters: the editor is a child window and the drop target is registered on this
// window's handle, so both go while the handle is still valid. The tab records follow, and the
// base class comes last.
void CDARABaseTabWnd::OnDestroy()
{
    StopLabelEdit();
    m_DropTarget.Revoke();
    ReleaseTabs();
    CDARAWnd::OnDestroy();
}

// Leaves a mark for OnLButtonDown, which clears the flag on entry and tests it at the end. If
// activating the clicked tab moved or resized this window, the press does not become a drag.
void CDARABaseTabWnd::OnWindowPosChanged(WINDOWPOS* lpwndpos)
{
    m_bWindowPosChanged = TRUE;
    CDARAWnd::OnWindowPosChanged(lpwndpos);
}

// The automatic tab colours are built again after the base class has handled the change.
void CDARABaseTabWnd::OnSysColorChange()
{
    CDARAWnd::OnSysColorChange();
    BuildAutoColors();
}

// ---- mouse ----

void CDARABaseTabWnd::BeginDrag()
{
    // From here OnMouseMove treats moves as a drag, and the capture keeps them coming when the
    // cursor leaves the window. The start point is kept in screen coordinates, as DetachTab
    // compares it with a later cursor position.
    m_bReadyToDetach = TRUE;
    SetCapture();
    CDARADragFrameImpl::s_pfnGetCursorPos(&m_ptStartDrag);
    CRect rect;
    if (GetTabRect(m_iActiveTab, rect)) {
        ClientToScreen(&rect);
        // The grab point within the tab: with the cursor at screen x 130 and the tab's left edge
        // at 100 the offset is 30. OnMouseMove uses it to put the cursor back on the same spot
        // after a swap.
        m_nOffsetFromTabLeft = m_ptStartDrag.x - rect.left;
    } else {
        m_nOffsetFromTabLeft = 0;
    }
    // Remembered so that OnLButtonUp can report one move from the first to the last index, however
    // many swaps lie between.
    m_iTabBeforeDrag = m_iActiveTab;
}

void CDARABaseTabWnd::OnLButtonDown(UINT nFlags, CPoint point)
{
    m_bWindowPosChanged = FALSE;
    CDARAWnd::OnLButtonDown(nFlags, point);

    // The close button is tested before the tabs, so pressing it neither activates a tab nor
    // starts a drag. The closing itself waits for the release.
    if (!m_rectCloseButton.IsRectEmpty() && m_rectCloseButton.PtInRect(point)) {
        m_bCloseBtnPressed = TRUE;
        InvalidateRect(&m_rectCloseButton);
        return;
    }
    m_iHighlighted = TabFromPoint(point);
    if (m_iHighlighted == -1)
        return;

    int underMouse = m_iHighlighted;
    // In this mode the press only records the tab; OnLButtonUp activates it if the release falls
    // on the same one.
    if (m_bActivateOnRelease) {
        m_iPressed = m_iHighlighted;
    } else {
        if (m_iHighlighted != m_iActiveTab) {
            m_iLastActiveTab = m_iActiveTab;
            // Both flags are set only around the call, so that code reached from the activation
            // can tell a user's click from a programmatic switch. They must be cleared before the
            // early return on refusal.
            m_bUserSelectedTab = TRUE;
            m_bMouseActivation = TRUE;
            const BOOL activated = ActivateAndNotify(m_iHighlighted);
            m_bMouseActivation = FALSE;
            m_bUserSelectedTab = FALSE;
            if (!activated)
                return;
        } else if (CWnd* active = GetActiveWnd()) {
            // A click on the tab that is already active just moves the focus into its window.
            if (active->GetSafeHwnd())
                active->SetFocus();
        }
        m_iHighlighted = -1;
        // Hot tracking may have taken the capture in OnMouseMove; it is given back here, and
        // BeginDrag takes it anew if a drag follows.
        if (GetCapture() == this)
            ReleaseCapture();
        // The activation may have laid the row out again, so the point is tested a second time
        // instead of relying on the index from before.
        underMouse = TabFromPoint(point);
    }
    const int pressedTab = m_bActivateOnRelease ? m_iPressed : underMouse;
    if (pressedTab != -1 && pressedTab != m_iActiveTab)
        InvalidateTab(pressedTab);
    // If another tab, or none, now lies under the cursor, a drag would begin with the mouse off
    // the active tab, and the next small move could swap or detach it. No drag is armed then.
    const BOOL rowShifted = !m_bActivateOnRelease && underMouse != m_iActiveTab;
    if (!m_bWindowPosChanged && !rowShifted)
        BeginDrag();
}

void CDARABaseTabWnd::OnMouseMove(UINT nFlags, CPoint point)
{
    // The close button's hot state; pressing follows the left button.
    if (!m_rectCloseButton.IsRectEmpty()) {
        const BOOL over = m_rectCloseButton.PtInRect(point);
        if (over != m_bCloseBtnHighlighted) {
            m_bCloseBtnHighlighted = over;
            // The pressed state is taken from the button only on entering the rectangle. Leaving
            // it clears the highlight but not the pressed flag, so the release handler still sees
            // that a press was under way.
            if (over)
                m_bCloseBtnPressed = (nFlags & MK_LBUTTON) != 0;
            InvalidateRect(&m_rectCloseButton);
        }
    }

    if (m_bHighLightTabs || IsTrackingHighlight()) {
        CPoint screen = point;
        ClientToScreen(&screen);
        // The window really under the cursor is asked for because, with the mouse captured, moves
        // also arrive while another window covers the row. Such a position counts as no tab.
        CWnd* under = CWnd::WindowFromPoint(screen);
        const int hot = under == this ? TabFromPoint(point) : -1;
        if (hot != m_iHighlighted) {
            const int old = m_iHighlighted;
            m_iHighlighted = hot;
            InvalidateTab(old);
            InvalidateTab(hot);
            // The capture lets this window notice the mouse leaving, which clears the highlight.
            // It is not released while a drag is armed, since the drag depends on it.
            if (hot != -1 && GetCapture() != this)
                SetCapture();
            else if (hot == -1 && !m_bReadyToDetach && GetCapture() == this)
                ReleaseCapture();
        }
    }

    if (!m_bReadyToDetach) {
        CDARAWnd::OnMouseMove(nFlags, point);
        return;
    }
    if (IsInTabRow(point.x, point.y)) {
        const int under = TabFromPoint(point);
        if (m_iTabsNum > 1 && m_bReorderByDrag && under != -1 && under != m_iActiveTab) {
            const int active = m_iActiveTab;
            // The dragged record takes the index of the tab under the cursor, so that index is
            // activated afterwards. Dragging active tab 1 over tab 2 swaps the two and makes 2 the
            // active index.
            SwapTabs(active, under);
            RecalcLayout();
            SetActiveTab(under);
            // This happens when the neighbour is wider. Say the dragged tab spans 0 to 40, its
            // neighbour 40 to 140, and the grab offset is 10. At x 40 they swap, the dragged tab
            // lands at 100 to 140, and x 40 is now on the neighbour. Without moving the cursor to
            // 110, the next move would swap them back.
            if (TabFromPoint(point) != m_iActiveTab) {
                // The row shifted: keep the cursor at the same place on the tab.
                CRect rect;
                if (GetTabRect(m_iActiveTab, rect)) {
                    CPoint cursor(rect.left + m_nOffsetFromTabLeft, point.y);
                    ClientToScreen(&cursor);
                    ::SetCursorPos(cursor.x, cursor.y);
                }
            }
        }
        return;
    }
    // The count is kept in a local because DetachTab can destroy or replace the parent bar when
    // one or two tabs were there, and this window may go with it. Members are touched afterwards
    // only if more than two tabs existed.
    const int before = m_iTabsNum;
    if (DetachTab(1, -1, FALSE) && before > 2)
        m_bReadyToDetach = FALSE;
}

void CDARABaseTabWnd::OnLButtonUp(UINT nFlags, CPoint point)
{
    if (m_bCloseBtnPressed) {
        m_bCloseBtnPressed = FALSE;
        m_bCloseBtnHighlighted = FALSE;
        InvalidateRect(&m_rectCloseButton);
        // Releasing outside the button cancels the close, and the rest of the release is handled
        // as usual.
        if (m_rectCloseButton.PtInRect(point)) {
            CloseTabWindow(GetActiveWnd());
            return;
        }
    }
    // This must come before the activation on release below, which changes m_iActiveTab as well
    // and would otherwise be reported as a move. A tab dragged from index 1 to index 3 is reported
    // once, as 1 to 3.
    if (m_iTabBeforeDrag != -1 && m_iActiveTab != m_iTabBeforeDrag)
        NotifyTabMoved(m_iTabBeforeDrag, m_iActiveTab);
    m_iTabBeforeDrag = -1;

    if (m_bReadyToDetach) {
        m_bReadyToDetach = FALSE;
        if (GetCapture() == this)
            ReleaseCapture();
        // With activation on release both values are still needed by the block below, so they are
        // reset there instead.
        if (!m_bActivateOnRelease) {
            m_iHighlighted = -1;
            m_iPressed = -1;
        }
    }

    if (m_bActivateOnRelease) {
        // The release itself says which tab is under the mouse: without hot
        // tracking the highlight still names the pressed tab.
        if (m_iPressed != -1)
            m_iHighlighted = TabFromPoint(point);
        const int highlighted = m_iHighlighted;
        const int pressed = m_iPressed;
        // Taken before the activation, which makes the two indexes equal; afterwards the need to
        // repaint could no longer be seen.
        const BOOL wasInactive = highlighted != m_iActiveTab;
        // The tab is activated only if press and release hit the same one, so sliding off a tab
        // before letting go cancels the click.
        if (highlighted == pressed && highlighted != -1 && highlighted != m_iActiveTab) {
            m_iLastActiveTab = m_iActiveTab;
            m_bUserSelectedTab = TRUE;
            const BOOL activated = ActivateAndNotify(highlighted);
            m_bUserSelectedTab = FALSE;
            if (!activated) {
                m_iPressed = -1;
                if (!KeepsHighlightOnRelease())
                    m_iHighlighted = -1;
                if (GetCapture() == this)
                    ReleaseCapture();
                return;
            }
        }
        m_iPressed = -1;
        if (!KeepsHighlightOnRelease())
            m_iHighlighted = -1;
        if (GetCapture() == this)
            ReleaseCapture();
        if (wasInactive) {
            InvalidateTab(highlighted);
            if (pressed != highlighted)
                InvalidateTab(pressed);
        }
    }
    if (KeepsHighlightOnRelease()) {
        CRect top, bottom;
        GetTabRowRects(top, bottom);
        InvalidateRect(&top, FALSE);
        InvalidateRect(&bottom, FALSE);
        UpdateWindow();
    }
    CDARAWnd::OnLButtonUp(nFlags, point);
}

void CDARABaseTabWnd::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    // With renaming enabled, a double click on the active tab opens the editor and never reaches
    // the detaching below.
    if (m_bIsInPlaceEdit && TabFromPoint(point) == m_iActiveTab && m_iActiveTab != -1) {
        BeginLabelEdit(m_iActiveTab);
        return;
    }
    // A null target means that a tab was hit. Method 2 skips the drag distance test in DetachTab,
    // as a double click has no drag start to measure from. The click is consumed even if the tab
    // cannot be detached.
    if (!FindDblClkTarget(point)) {
        DetachTab(2, -1, FALSE);
        return;
    }
    CDARAWnd::OnLButtonDblClk(nFlags, point);
}

void CDARABaseTabWnd::OnRButtonDown(UINT nFlags, CPoint point)
{
    // The base class gets the right click in each case, whether or not the tab was activated.
    if (m_bActivateOnRightClick) {
        const int tab = TabFromPoint(point);
        if (tab != -1 && tab != m_iActiveTab) {
            m_iLastActiveTab = m_iActiveTab;
            m_bUserSelectedTab = TRUE;
            ActivateAndNotify(tab);
            m_bUserSelectedTab = FALSE;
        } else if (tab != -1 && tab == m_iActiveTab) {
            if (CWnd* active = GetActiveWnd())
                if (active->GetSafeHwnd())
                    active->SetFocus();
        }
    }
    CDARAWnd::OnRButtonDown(nFlags, point);
}

// Abandons whatever the mouse had begun, without activating, closing or detaching anything, and
// discards an open rename. The highlight is cleared before its tab is invalidated, so the repaint
// shows it in the normal state.
void CDARABaseTabWnd::OnCancelMode()
{
    CDARAWnd::OnCancelMode();
    if (m_bCloseBtnPressed || m_bCloseBtnHighlighted) {
        m_bCloseBtnPressed = FALSE;
        m_bCloseBtnHighlighted = FALSE;
        InvalidateRect(&m_rectCloseButton);
    }
    const int old = m_iHighlighted;
    m_iHighlighted = -1;
    m_iPressed = -1;
    InvalidateTab(old);
    StopLabelEdit();
    m_bReadyToDetach = FALSE;
    if (GetCapture() == this)
        ReleaseCapture();
}

void CDARABaseTabWnd::NotifyTabMoved(int iFrom, int iTo)
{
    CWnd* parent = GetParent();
    if (!parent)
        return;
    const UINT message = DARATabMessages().m_uiMoveTab;
    parent->SendMessage(message, static_cast<WPARAM>(iFrom), static_cast<LPARAM>(iTo));
    // Only the tabs of docking groups and of MDI children are the frame's
    // business; a tab row elsewhere (a dialog, a pane) tells its parent alone.
    // (An MDI tab window sits in its strip, in the frame or the client area.)
    if (!parent->IsKindOf(RUNTIME_CLASS(CDARABaseTabbedBar)) &&
        !parent->IsKindOf(RUNTIME_CLASS(CDARAMainClientAreaWnd)) &&
        !parent->IsKindOf(RUNTIME_CLASS(CDARAMDITabStrip)))
        return;
    CFrameWnd* frame = DARAGlobals().GetTopLevelFrame(parent);
    // The frame is left out when it is the parent itself, which has already received the message.
    if (frame && frame != parent && ::IsWindow(frame->GetSafeHwnd()))
        frame->SendMessage(message, static_cast<WPARAM>(iFrom), static_cast<LPARAM>(iTo));
}

// ---- tearing a tab off ----

BOOL CDARABaseTabWnd::DetachTab(int nDockMethod, int nTabNum, BOOL bHide)
{
    // An index of -1 stands for the active tab, unless a derived window resolves it differently.
    const int index = ResolveTabToDetach(nTabNum);
    CDARATabInfo* info = GetTabInfo(index);
    if (!info || !info->m_bDetachable)
        return FALSE;
    auto* bar = DYNAMIC_DOWNCAST(CDARAControlBar, info->m_pWnd);
    // Only a control bar that has a window and can float may leave the row; other child windows
    // stay where they are.
    if (!bar || !bar->GetSafeHwnd() || !bar->CanFloat())
        return FALSE;
    CRect rectFloat = bar->GetRecentFloatingRect();
    if (!bar->OnBeforeFloat(rectFloat, static_cast<DARA_DOCK_METHOD>(nDockMethod)))
        return FALSE;
    if (nDockMethod == 1) {
        CPoint cursor;
        CDARADragFrameImpl::s_pfnGetCursorPos(&cursor);
        // The drag must reach the system threshold on at least one axis. With a threshold of 4 by
        // 4, an offset of (3, 3) does nothing, while (2, 5) goes on to tear the tab off.
        if (abs(cursor.x - m_ptStartDrag.x) < ::GetSystemMetrics(SM_CXDRAG) &&
            abs(cursor.y - m_ptStartDrag.y) < ::GetSystemMetrics(SM_CYDRAG))
            return FALSE;
        if (!bar->CanBeAttached())
            return FALSE;
    }

    auto* tabbed = DYNAMIC_DOWNCAST(CDARABaseTabbedBar, GetParent());
    auto* pane = DYNAMIC_DOWNCAST(CDARADockingControlBar, bar);
    if (tabbed) {
        // A tabbed bar that cannot float itself keeps its last visible tab.
        if (!tabbed->CanFloat() && GetVisibleTabCount() <= 1)
            return FALSE;
        if (pane)
            pane->EnableGripper(TRUE);
        if (nDockMethod == 1 && (bar->GetDockingMode() & 2))
            bHide = TRUE;
        // The window of an inactive tab may be hidden, so it is shown before it is floated.
        if (index != m_iActiveTab)
            bar->ShowWindow(SW_SHOW);
        if (!tabbed->FloatTabBar(bar, index, nDockMethod, bHide))
            return FALSE;
        // The last tab has left. In a mini frame the empty tabbed bar is first taken off the
        // frame's list and then destroyed. This window is a child of that bar, so the code returns
        // at once after each DestroyWindow without touching members.
        if (m_iTabsNum == 0) {
            if (CDARAMiniFrameWnd* mini = tabbed->GetParentMiniFrame(TRUE)) {
                mini->RemoveControlBar(tabbed);
                tabbed->DestroyWindow();
                return TRUE;
            }
            if (tabbed->DiesWhenEmpty()) {
                tabbed->DestroyWindow();
                return TRUE;
            }
            ShowWindow(SW_HIDE);
        } else if (GetVisibleTabCount() == 0) {
            tabbed->ShowControlBar(FALSE, FALSE, FALSE);
        }
        RecalcLayout();
    } else {
        // Outside a tabbed bar no container does the floating, so the tab is removed here first
        // and its bar then floats by itself at the rectangle fetched above.
        RemoveTab(index, TRUE);
        if (pane)
            pane->EnableGripper(TRUE);
        bar->FloatControlBar(rectFloat, static_cast<DARA_DOCK_METHOD>(nDockMethod), !bHide);
    }

    CDARAMiniFrameWnd* mini = bar->GetParentMiniFrame(TRUE);
    if (nDockMethod == 1 && (bar->GetDockingMode() & 2) && mini) {
        // The capture is released so that the new mini frame can take over the mouse for the rest
        // of the drag.
        if (GetCapture() == this)
            ReleaseCapture();
        mini->SetFocus();
        if (CWnd* parent = GetParent())
            parent->SendMessage(WM_IDLEUPDATECMDUI, TRUE);
    }
    // The drag state is cleared before ReplaceWithLastTab, which may do away with this window.
    // After that call only locals are used.
    m_bReadyToDetach = FALSE;

    if (tabbed && m_iTabsNum == 1 && m_bHideSingleTab)
        tabbed->ReplaceWithLastTab();

    if (nDockMethod == 1 && mini) {
        if (bar->GetDockingMode() & 2)
            mini->EnterDragMode(static_cast<HWND>(nullptr));
        else if (bar->GetDockingMode() & 1)
            mini->SetFocus();
    }
    return TRUE;
}

// ---- renaming ----

BOOL CDARABaseTabWnd::BeginLabelEdit(int iTab)
{
    CDARATabInfo* info = GetTabInfo(iTab);
    // An empty rectangle means that the tab has no place on the row, so there is nowhere to put
    // the editor.
    if (!info || !m_bIsInPlaceEdit || info->m_rect.IsRectEmpty() || !GetSafeHwnd())
        return FALSE;
    StopLabelEdit();
    CRect rect = info->m_rect;
    AdjustEditRect(rect);
    m_pInPlaceEdit = new CEdit;
    if (!m_pInPlaceEdit->Create(WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, rect, this, 1)) {
        delete m_pInPlaceEdit;
        m_pInPlaceEdit = nullptr;
        return FALSE;
    }
    m_iEditedTab = iTab;
    m_pInPlaceEdit->SetWindowText(info->m_strText);
    m_pInPlaceEdit->SetFont(&DARAGlobals().m_fontRegular);
    m_pInPlaceEdit->SetSel(0, -1);
    m_pInPlaceEdit->SetFocus();
    // With the capture here, clicks outside the editor also arrive as messages of this window,
    // where PreTranslateMessage can close the editor.
    SetCapture();
    return TRUE;
}

// Ends renaming without applying the text. The member is cleared before the window is destroyed,
// because destroying it can send messages that lead back here; a nested call then finds null and
// returns instead of deleting the editor twice.
void CDARABaseTabWnd::StopLabelEdit()
{
    if (!m_pInPlaceEdit)
        return;
    CEdit* edit = m_pInPlaceEdit;
    m_pInPlaceEdit = nullptr;
    m_iEditedTab = -1;
    if (edit->GetSafeHwnd())
        edit->DestroyWindow();
    delete edit;
    if (GetCapture() == this)
        ReleaseCapture();
}

// Returns FALSE with the editor still open when the text is empty, or when OnLabelEdited or the
// parent refuses it, so the user can correct the entry. The parent receives a pointer to a local
// string, valid only during the SendMessage call.
BOOL CDARABaseTabWnd::EndLabelEdit()
{
    if (!m_pInPlaceEdit || !GetTabInfo(m_iEditedTab))
        return FALSE;
    CString text;
    m_pInPlaceEdit->GetWindowText(text);
    if (text.IsEmpty() || !OnLabelEdited(m_iEditedTab, text))
        return FALSE;
    CWnd* parent = GetParent();
    if (parent && parent->SendMessage(DARATabMessages().m_uiRenameTab, static_cast<WPARAM>(m_iEditedTab),
                                      reinterpret_cast<LPARAM>(static_cast<LPCTSTR>(text))))
        return FALSE;
    // StopLabelEdit resets m_iEditedTab to -1, so the index is saved first.
    const int tab = m_iEditedTab;
    StopLabelEdit();
    return SetTabLabel(tab, text);
}

// Empty labels are refused. An accepted one is carried to the tooltip and the child window's
// caption, and the row is laid out again, as the tab's width may depend on its text.
BOOL CDARABaseTabWnd::SetTabLabel(int iTab, const CString& strLabel)
{
    CDARATabInfo* info = GetTabInfo(iTab);
    if (!info || strLabel.IsEmpty())
        return FALSE;
    info->m_strText = strLabel;
    if (m_pToolTip && m_pToolTip->GetSafeHwnd()) {
        if (m_bCustomToolTips) {
            DeleteToolFor(*info);
            AddToolFor(*info);
        } else {
            m_pToolTip->UpdateTipText(strLabel, this, static_cast<UINT_PTR>(info->m_iTabID));
        }
    }
    if (info->m_pWnd && info->m_pWnd->GetSafeHwnd())
        info->m_pWnd->SetWindowText(strLabel);
    RecalcLayout();
    if (iTab == m_iActiveTab) {
        auto* tabbed = DYNAMIC_DOWNCAST(CDARABaseTabbedBar, GetParent());
        if (tabbed && tabbed->TitleFollowsTab()) {
            tabbed->SetWindowText(strLabel);
            // A docked tabbed bar is redrawn itself; a floating one has its parent redrawn
            // instead. RDW_FRAME includes the non-client area, where a caption is painted.
            CWnd* toRedraw = tabbed->IsDocked() ? static_cast<CWnd*>(tabbed) : tabbed->GetParent();
            if (toRedraw)
                toRedraw->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME);
        }
    }
    return TRUE;
}

BOOL CDARABaseTabWnd::PreTranslateMessage(MSG* pMsg)
{
    // Without an editor all messages take the normal route. With one, returning TRUE below keeps
    // the message from being dispatched a second time.
    if (!m_pInPlaceEdit || !m_pInPlaceEdit->GetSafeHwnd())
        return CDARAWnd::PreTranslateMessage(pMsg);
    switch (pMsg->message) {
    case WM_KEYDOWN:
        if (pMsg->wParam == VK_RETURN) {
            // A refused label beeps and leaves the editor open; the Enter key is consumed either
            // way.
            if (!EndLabelEdit())
                ::MessageBeep(static_cast<UINT>(-1));
            return TRUE;
        }
        if (pMsg->wParam == VK_ESCAPE) {
            StopLabelEdit();
            return TRUE;
        }
        // Taken here, the key would never be translated into the characters
        // the editor types; they come back through here as WM_CHAR.
        ::TranslateMessage(pMsg);
        m_pInPlaceEdit->SendMessage(pMsg->message, pMsg->wParam, pMsg->lParam);
        return TRUE;
    case WM_CHAR:
    case WM_KEYUP:
        m_pInPlaceEdit->SendMessage(pMsg->message, pMsg->wParam, pMsg->lParam);
        return TRUE;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_MBUTTONDOWN: {
        // The coordinates are read as signed values, since a captured mouse can be left of or
        // above the window. They are then converted from the receiving window to the editor, for
        // example (120, 8) in the row to (20, 6) for an editor whose client area starts at (100,
        // 2).
        CPoint point(GET_X_LPARAM(pMsg->lParam), GET_Y_LPARAM(pMsg->lParam));
        ::MapWindowPoints(pMsg->hwnd, m_pInPlaceEdit->GetSafeHwnd(), &point, 1);
        CRect client;
        m_pInPlaceEdit->GetClientRect(&client);
        if (client.PtInRect(point)) {
            m_pInPlaceEdit->SendMessage(pMsg->message, pMsg->wParam, MAKELPARAM(point.x, point.y));
            return TRUE;
        }
        // A button message outside the editor discards the rename and is swallowed, so the same
        // click does not activate a tab. Mere movement outside leaves the editor open.
        if (pMsg->message != WM_MOUSEMOVE)
            StopLabelEdit();
        return TRUE;
    }
    default:
        return CDARAWnd::PreTranslateMessage(pMsg);
    }
}

// ---- tooltips ----

BOOL CDARABaseTabWnd::OnNeedTipText(UINT /*id*/, NMHDR* pNMH, LRESULT* pResult)
{
    // Static because the tooltip control reads lpszText after this handler has returned, so a
    // local string would be gone by then. All tab windows share it, and the next request
    // overwrites the text.
    static CDARATabToolTipInfo s_info;
    auto* text = reinterpret_cast<NMTTDISPINFOW*>(pNMH);
    if (m_pToolTipClose && pNMH->hwndFrom == m_pToolTipClose->GetSafeHwnd()) {
        s_info.m_strText = DARALoadTabString(16032, L"Close");
        text->lpszText = const_cast<LPWSTR>(static_cast<LPCWSTR>(s_info.m_strText));
        *pResult = 0;
        return TRUE;
    }
    if (!m_pToolTip || pNMH->hwndFrom != m_pToolTip->GetSafeHwnd())
        return FALSE;
    // The cursor as the drags of the row read it.
    CPoint point;
    CDARADragFrameImpl::s_pfnGetCursorPos(&point);
    ScreenToClient(&point);
    s_info.m_pTabWnd = this;
    s_info.m_nTabIndex = m_rectCloseButton.PtInRect(point) ? -1 : TabFromPoint(point);
    // The previous answer is emptied, so that an owner who fills in nothing does not get another
    // tab's text shown.
    s_info.m_strText.Empty();
    if (s_info.m_nTabIndex != -1) {
        NotifyOwner(DARATabMessages().m_uiGetTabToolTip, 0, reinterpret_cast<LPARAM>(&s_info), TRUE);
    }
    if (s_info.m_strText.IsEmpty())
        return FALSE;
    text->lpszText = const_cast<LPWSTR>(static_cast<LPCWSTR>(s_info.m_strText));
    *pResult = 0;
    return TRUE;
}

// ---- drags over the row ----

namespace {
// True only during toolbar customization and for data in the toolbar button format. The drop
// target hands such drags to the tab window; others merely switch tabs.
BOOL IsCustomizingButtonDrag(COleDataObject* pDataObject)
{
    return CDARAToolBar::s_bCustomizing && pDataObject &&
           pDataObject->IsDataAvailable(CDARAToolbarButton::GetClipboardFormat());
}

DROPEFFECT HoverTab(CDARABaseTabWnd* owner, CPoint point)
{
    // The owner hears of it as of a click: it may have to follow the tab.
    const int tab = owner->TabFromPoint(point);
    if (tab != -1 && tab != owner->GetActiveTab())
        owner->ActivateAndNotify(tab);
    // The row takes no data itself: hovering switches the tab so that the drag can go on into the
    // window it reveals.
    return DROPEFFECT_NONE;
}
}  // namespace

DROPEFFECT CDARATabDropTarget::OnDragEnter(CWnd*, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point)
{
    if (!m_pOwner)
        return DROPEFFECT_NONE;
    if (IsCustomizingButtonDrag(pDataObject))
        return m_pOwner->OnDragEnter(pDataObject, dwKeyState, point);
    return HoverTab(m_pOwner, point);
}

DROPEFFECT CDARATabDropTarget::OnDragOver(CWnd*, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point)
{
    if (!m_pOwner)
        return DROPEFFECT_NONE;
    if (IsCustomizingButtonDrag(pDataObject))
        return m_pOwner->OnDragOver(pDataObject, dwKeyState, point);
    return HoverTab(m_pOwner, point);
}

void CDARATabDropTarget::OnDragLeave(CWnd*)
{
    // Forwarded for every kind of drag, so an override must also cope with a leave whose enter was
    // handled by HoverTab.
    if (m_pOwner)
        m_pOwner->OnDragLeave();
}

BOOL CDARATabDropTarget::OnDrop(CWnd*, COleDataObject* pDataObject, DROPEFFECT dropEffect, CPoint point)
{
    if (!m_pOwner || !IsCustomizingButtonDrag(pDataObject))
        return FALSE;
    // The tab window answers with a drop effect, while OLE's caller here expects a BOOL; any
    // effect but none counts as a completed drop.
    return m_pOwner->OnDrop(pDataObject, dropEffect, point) != DROPEFFECT_NONE;
}
