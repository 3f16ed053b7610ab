// The toolbar's window messages: painting, hot tracking, pressing and
// releasing buttons (which sends their commands to the owner), idle-time
// command updates, tooltips and the common toolbar control's queries.
#include "officeui/foundation/DARAGlobals.h"
#include "officeui/foundation/DARAVisualManager.h"
#include "officeui/controls/DARATabWnd.h"
#include "officeui/docking/DARADockingMessages.h"
#include "officeui/docking/DARADragFrameImpl.h"
#include "officeui/docking/DARAMiniFrameWnd.h"
#include "officeui/docking/DARAReBar.h"
#include "officeui/docking/DARATooltipManager.h"
#include "officeui/frames/DARAFrameImpl.h"
#include "officeui/frames/DARAFrameWnd.h"
#include "officeui/frames/DARAMDIChildWnd.h"
#include "officeui/toolbars/DARAKeyboardManager.h"
#include "officeui/toolbars/DARAToolBar.h"
#include "officeui/toolbars/DARAToolbarCustomize.h"
#include "officeui/toolbars/DARAPopupMenu.h"
#include "officeui/frames/DARABaseTabWnd.h"
#include "officeui/toolbars/DARATipText.h"
#include "officeui/toolbars/DARAMenuSystemButtons.h"
#include "officeui/toolbars/DARAToolbarMenuButton.h"
#include "officeui/toolbars/DARAUserTools.h"

#include <algorithm>

namespace {

constexpr UINT kToolBarInputIdleMessage = 0xE001;  // AFX_IDS_IDLEMESSAGE

// The part of a command's string resource after its first newline: the
// tooltip; empty when there is none.
CString CommandTip(UINT id)
{
    wchar_t buffer[257] = {};
    if (!::LoadStringW(AfxGetResourceHandle(), id, buffer, 256))
        return CString();
    CString text = buffer;
    const int newline = text.Find(L'\n');
    return newline < 0 ? CString() : text.Mid(newline + 1);
}

}  // namespace

int CDARAToolBar::HitTest(CPoint point) const
{
    for (int i = 0; i < GetCount(); ++i) {
        CDARAToolbarButton* button = GetButton(i);
        if (button->IsHidden() || !button->IsVisible() || !button->m_rect.PtInRect(point))
            continue;
        return button->IsSeparator() ? -1 : i;
    }
    return -1;
}

void CDARAToolBar::SetHot(int nIndex)
{
    if (nIndex == m_nHotIndex)
        return;
    const int old = m_nHotIndex;
    m_nHotIndex = nIndex;
    for (int index : {old, nIndex}) {
        if (CDARAToolbarButton* button = GetButton(index))
            button->m_bHighlighted = index == m_nHotIndex;
        // A pressed toolbar button keeps the others from lighting up; a
        // menu's items light up all the same.
        if (m_bIsMenu || m_nPressedIndex == -1 || index == m_nPressedIndex)
            InvalidateButton(index);
    }
}

void CDARAToolBar::ShowCommandPrompt(UINT uiCmd)
{
    // Context help owns the status bar while its hook runs.
    if (s_hMouseHook)
        return;
    UINT prompt = uiCmd;
    if (uiCmd >= 0xF000 && uiCmd < 0xF1F0)
        prompt = 0xEF00 + (uiCmd - 0xF000) / 16;
    else if (uiCmd == static_cast<UINT>(-1) || uiCmd == static_cast<UINT>(-20))
        prompt = kToolBarInputIdleMessage;
    else if (uiCmd > 0xFEFF)
        prompt = 0xEF1F;
    if (CWnd* owner = GetOwnerOrParent())
        owner->SendMessage(WM_SETMESSAGESTRING, prompt, 0);
}

void CDARAToolBar::OnMouseMove(UINT nFlags, CPoint point)
{
    if (s_bCustomizing && !m_bPrivate && m_bResizingButton) {
        // The outline's right edge follows the pointer, never closer than
        // 5 pixels to the button's left edge.
        if (m_pDraggedButton && point.x - m_pDraggedButton->m_rect.left >= 5) {
            const CRect old = m_rectResizeOutline;
            m_rectResizeOutline.right = point.x;
            DrawResizeOutline(m_rectResizeOutline, old);
        }
        if (HCURSOR stretch = DARAGlobals().m_hcurStretch)
            ::SetCursor(stretch);
        return;
    }
    // While the bar itself is being moved its buttons do not light up: a
    // button painted over the moving outline would be inverted again when
    // the outline is erased, leaving pieces of it on the bar.
    if (m_bCaptured) {
        CDARABaseToolBar::OnMouseMove(nFlags, point);
        return;
    }
    // The system repeats a move where the pointer rests (after a window
    // under it changed): only the position is noted then.
    if (point == m_ptMouseLast)
        return;
    m_ptMouseLast = point;
    if (TrackHot(point))
        CDARABaseToolBar::OnMouseMove(nFlags, point);  // the bar's own dragging
}

void CDARAToolBar::DrawResizeOutline(const CRect& rectNew, const CRect& rectOld)
{
    CRect both = rectOld;
    both.UnionRect(&both, &rectNew);
    both.InflateRect(3, 3);
    InvalidateRect(&both, FALSE);
    UpdateWindow();
}

void CDARAToolBar::EndButtonResize(CPoint point, BOOL bApply)
{
    CDARAToolbarButton* button = m_pDraggedButton;
    if (bApply && button && ButtonToIndex(button) >= 0) {
        const int left = button->m_rect.left;
        if (point.x - left >= 5 && abs(point.x - button->m_rect.right) > 6) {
            button->OnSize(point.x - left);
            AdjustLayout();
        }
    }
    m_rectResizeOutline.SetRectEmpty();
    m_bResizingButton = FALSE;
    m_pDraggedButton = nullptr;
    Invalidate();
    if (::GetCapture() == m_hWnd)
        ReleaseCapture();
    if (m_hwndPrevCapture && ::IsWindow(m_hwndPrevCapture) && m_hwndPrevCapture != m_hWnd)
        ::SetCapture(m_hwndPrevCapture);
    m_hwndPrevCapture = nullptr;
    UpdateWindow();
    // The bar's length changed with the button: its row and frame follow.
    RecalcFixedSize(TRUE);
}

void CDARAToolBar::ShowMoveCursor()
{
    // The size-all cursor while a bar that can be moved is grabbed.
    if (!CanFloat())
        return;
    const HCURSOR sizeAll = DARAGlobals().m_hcurSizeAll;
    ::SetCursor(sizeAll ? sizeAll : ::LoadCursorW(nullptr, IDC_SIZEALL));
}

void CDARAToolBar::TakeCustomizeSelection()
{
    if (s_pCustomizeSelBar != this) {
        if (CDARAToolBar* previous = s_pCustomizeSelBar;
            previous && GetAllToolbars().Find(previous) && previous->GetSafeHwnd()) {
            const int old = previous->m_nCustomizeSelIndex;
            previous->m_nCustomizeSelIndex = -1;
            previous->InvalidateButton(old);
            previous->UpdateWindow();
        }
        s_pCustomizeSelBar = this;
    }
}

void CDARAToolBar::CustomizeButtonDown(UINT nFlags, CPoint point, int nIndex)
{
    // The pressed bar holds the selection from now on.
    TakeCustomizeSelection();
    if (m_bPrivate)
        return;
    CDARAToolbarButton* button = GetButton(nIndex);
    if (!button || button->IsSeparator()) {
        const int old = m_nCustomizeSelIndex;
        m_nCustomizeSelIndex = -1;
        InvalidateButton(old);
        UpdateWindow();
        m_nKeyboardIndex = -1;
        ShowMoveCursor();
        CDARABaseToolBar::OnLButtonDown(nFlags, point);
        return;
    }
    const int old = m_nCustomizeSelIndex;
    m_nCustomizeSelIndex = nIndex;
    InvalidateButton(old);
    m_pDraggedButton = button;
    m_bDragCopies = (nFlags & MK_CONTROL) != 0;
    if (!button->IsCustomizable()) {
        m_nCustomizeSelIndex = -1;
        m_pDraggedButton = nullptr;
        return;
    }
    InvalidateButton(nIndex);
    UpdateWindow();
    // A combo or edit button grabbed at its right edge is made wider or
    // narrower instead of dragged.
    if (button->IsResizable() && !s_bAltDragging && point.x >= button->m_rect.right - 6 &&
        point.x <= button->m_rect.right) {
        m_bResizingButton = TRUE;
        m_rectResizeOutline = button->m_rect;
        if (button->GetHwnd())
            m_rectResizeOutline.InflateRect(2, 2);
        CWnd* previous = SetCapture();
        m_hwndPrevCapture = previous ? previous->GetSafeHwnd() : nullptr;
        if (HCURSOR stretch = DARAGlobals().m_hcurStretch)
            ::SetCursor(stretch);
        DrawResizeOutline(m_rectResizeOutline, m_rectResizeOutline);
        return;
    }
    m_ptDragOrigin = point;
    const HWND self = m_hWnd;
    DragButton(nIndex);
    if (!::IsWindow(self))
        return;
    m_pDraggedButton = nullptr;
    m_ptDragOrigin = CPoint(-1, -1);
}

BOOL CDARAToolBar::TrackHot(CPoint point)
{
    if (s_bCustomizing)
        return TRUE;
    int hit = HitTest(point);
    const int seen = hit;
    // The keyboard's highlight stays while the pointer crosses empty space
    // of the focused bar, and nothing moves while an open menu of the bar
    // holds the input.
    const CDARAToolbarMenuButton* dropped = GetDroppedDownMenu();
    if ((hit == -1 && m_bReturnsFocus && ::GetFocus() == m_hWnd) || (dropped && dropped->IsExclusive()))
        return FALSE;
    if (CDARAToolbarButton* button = GetButton(hit)) {
        if ((button->m_nStyle & DARA_TBBS_DISABLED) && !CanHotTrackDisabled())
            hit = -1;  // a disabled button is not hot
    }
    // With accessibility on, a menu announces an item it cannot highlight
    // (a separator or a disabled item) once the pointer rests on it.
    if (m_bIsMenu && hit == -1 && DARAGlobals().m_bAccessibilitySupport) {
        const int under = ItemUnderPoint(point);
        if (under >= 0 && under != m_nHoverTimerIndex) {
            m_nHoverTimerIndex = under;
            SetTimer(kHoverTimerId, 500, nullptr);
        }
    }
    if (!m_bLeaveTracked) {
        TRACKMOUSEEVENT track{sizeof(track), TME_LEAVE, m_hWnd, 0};
        m_bLeaveTracked = ::TrackMouseEvent(&track);
    }
    // A bar keeping buttons of its own may answer HitTest beyond this list.
    CDARAToolbarButton* under = GetButton(seen);
    if (seen != m_nHotIndex && under && (m_nPressedIndex == -1 || m_nPressedIndex == seen || m_bIsMenu))
        ShowCommandPrompt(under->m_nID);
    else if (seen != m_nHotIndex && seen < 0 && (m_nPressedIndex == -1 || m_bIsMenu))
        ShowCommandPrompt(static_cast<UINT>(-1));
    if (hit == m_nHotIndex)
        return TRUE;
    // A pressed button shows pressed only while the pointer is over it.
    if (CDARAToolbarButton* pressed = GetButton(m_nPressedIndex)) {
        const UINT style = hit == m_nPressedIndex ? pressed->m_nStyle | DARA_TBBS_PRESSED
                                                  : pressed->m_nStyle & ~DARA_TBBS_PRESSED;
        if (style != pressed->m_nStyle) {
            pressed->SetStyle(style);
            InvalidateButton(m_nPressedIndex);
        }
    }
    SetHot(hit);
    // With accessibility on, a button the pointer rests on is announced
    // when the hover timer fires (a menu button with a sub-menu later).
    if (hit >= 0 && DARAGlobals().m_bAccessibilitySupport && hit != m_nHoverTimerIndex) {
        m_nHoverTimerIndex = hit;
        const auto* menuButton = DYNAMIC_DOWNCAST(CDARAToolbarMenuButton, GetButton(hit));
        SetTimer(kHoverTimerId, menuButton && menuButton->m_bDrawDownArrow ? 1300 : 500, nullptr);
    }
    // The keyboard goes on from where the pointer left the highlight.
    if (m_nKeyboardIndex != m_nHotIndex)
        SetKeyboardHot(m_nHotIndex);
    UpdateWindow();
    return TRUE;
}

int CDARAToolBar::ItemUnderPoint(CPoint point) const
{
    for (int i = 0; i < GetCount(); ++i) {
        CDARAToolbarButton* button = GetButton(i);
        if (!button->IsHidden() && button->IsVisible() && button->m_rect.PtInRect(point))
            return i;
    }
    return -1;
}

void CDARAToolBar::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent != kHoverTimerId) {
        CDARABaseToolBar::OnTimer(nIDEvent);
        return;
    }
    KillTimer(kHoverTimerId);
    if (m_nHoverTimerIndex >= 0 && m_nHoverTimerIndex == m_nHotIndex)
        AccNotifyButton(m_nHoverTimerIndex);
}

BOOL CDARAToolBar::FillAccessibleData(const CPoint& point)
{
    CPoint client = point;
    ScreenToClient(&client);
    CDARAToolbarButton* button = GetButton(HitTest(client));
    if (!button)
        return FALSE;
    m_AccData.Clear();
    button->FillAccessibilityData(this, m_AccData);
    return TRUE;
}

BOOL CDARAToolBar::OnSetAccData(long lVal)
{
    // What the last element said must not answer for empty space.
    m_AccData.Clear();
    return FillAccessibleData(UnpackAccChild(lVal));
}

void CDARAToolBar::AccNotifyButton(int nIndex)
{
    CDARAGlobals& g = DARAGlobals();
    CDARAToolbarButton* button = GetButton(nIndex);
    if (!g.m_bAccessibilitySupport || !button)
        return;
    button->FillAccessibilityData(this, m_AccData);
    g.NotifyAccessibilityEvent(EVENT_OBJECT_FOCUS, m_hWnd, OBJID_CLIENT, nIndex + 1);
}

void CDARAToolBar::OnMouseLeave()
{
    // Context help follows the pointer through its hook; a menu bar keeps
    // the item whose menu is open lit while the pointer is in the menu.
    if (s_hMouseHook || (m_bIsMenu && !s_bCustomizing && GetDroppedDownMenu()))
        return;
    m_bLeaveTracked = FALSE;
    m_ptMouseLast = CPoint(-1, -1);
    if (m_nHotIndex < 0) {
        ShowCommandPrompt(static_cast<UINT>(-1));
        return;
    }
    // The keyboard's highlight stays while the focus is in the bar (or, for
    // a bar on a tab window, in that window or its parent).
    const HWND focus = ::GetFocus();
    BOOL focused = focus && (focus == m_hWnd || ::IsChild(m_hWnd, focus));
    if (!focused) {
        if (auto* tabs = DYNAMIC_DOWNCAST(CDARATabWnd, GetParent()))
            focused = focus && (focus == tabs->GetSafeHwnd() || focus == ::GetParent(tabs->GetSafeHwnd()));
    }
    if (focused || KeepsHotOnLeave())
        return;
    CDARAToolbarButton* hot = GetButton(m_nHotIndex);
    const BOOL menuOpen = hot && hot->IsPopupOpen();
    m_nKeyboardIndex = -1;
    SetHot(-1);
    UpdateWindow();
    if (!menuOpen)
        ShowCommandPrompt(static_cast<UINT>(-1));
}

void CDARAToolBar::OnLButtonDown(UINT nFlags, CPoint point)
{
    if (s_bCustomizing) {
        // Customizing: a button is selected, then dragged to another place
        // or bar, or resized.
        CustomizeButtonDown(nFlags, point, HitTest(point));
        return;
    }
    if (CDARAControlBar* parent = DYNAMIC_DOWNCAST(CDARAControlBar, GetParent()))
        parent->SetFocus();
    const int index = HitTest(point);
    if (index < 0) {
        m_nPressedIndex = -1;
        ShowMoveCursor();
        CDARABaseToolBar::OnLButtonDown(nFlags, point);  // starts moving the bar
        return;
    }
    // Alt+drag: a quick customization of one button without the sheet.
    if (s_bAltDragAllowed && CanAltDrag() && (::GetKeyState(VK_MENU) & 0x8000)) {
        s_bAltDragging = TRUE;
        s_bCustomizing = TRUE;
        m_nCustomizeSelIndex = index;
        SetHot(-1);
        s_pCustomizeSelBar = this;
        const HWND self = m_hWnd;
        CustomizeButtonDown(nFlags, point, index);
        if (!::IsWindow(self)) {
            s_bCustomizing = s_bAltDragging = FALSE;
            s_pCustomizeSelBar = nullptr;
            return;
        }
        // SwitchCustomizeMode acts on a change only: it finds the mode on.
        SwitchCustomizeMode(FALSE);
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        return;
    }
    UpdateButton(index);
    CDARAToolbarButton* button = GetButton(index);
    if (!button || (button->m_nStyle & DARA_TBBS_DISABLED))
        return;
    m_nPressedIndex = index;
    button->SetStyle(button->m_nStyle | DARA_TBBS_PRESSED);
    InvalidateButton(index);
    UpdateWindow();
    ShowCommandPrompt(button->m_nID);
    if (button->OnClick(this, FALSE)) {
        // The button handled the click itself (a menu opening).
        if (ButtonToIndex(button) >= 0)
            button->SetStyle(button->m_nStyle & ~DARA_TBBS_PRESSED);
        m_nPressedIndex = m_nHotIndex = -1;
        InvalidateButton(index);
        return;
    }
    CWnd* previous = SetCapture();
    m_hwndPrevCapture = previous ? previous->GetSafeHwnd() : nullptr;
}

void CDARAToolBar::OnLButtonUp(UINT nFlags, CPoint point)
{
    if (s_bCustomizing) {
        // A resize ends here; a bar grabbed by its empty space is let go by
        // the base handling.
        if (!m_bPrivate && m_bResizingButton)
            EndButtonResize(point, TRUE);
        CDARABaseToolBar::OnLButtonUp(nFlags, point);
        return;
    }
    if (m_bCaptured) {
        CDARABaseToolBar::OnLButtonUp(nFlags, point);
        return;
    }
    const HWND self = m_hWnd;
    if (m_nPressedIndex < 0) {
        if (HitTest(point) >= 0)
            return;
        CDARABaseToolBar::OnLButtonUp(nFlags, point);
        if (!::IsWindow(self))
            return;
        // The pointer is taken afresh: whatever lies under it lights up.
        m_ptMouseLast = CPoint(-1, -1);
        OnMouseMove(0, point);
        return;
    }
    const int pressedIndex = m_nPressedIndex;
    ReleaseCapture();
    if (m_hwndPrevCapture && ::IsWindow(m_hwndPrevCapture) && m_hwndPrevCapture != m_hWnd)
        ::SetCapture(m_hwndPrevCapture);
    m_hwndPrevCapture = nullptr;
    const int hit = HitTest(point);
    CDARAToolbarButton* button = GetButton(pressedIndex);
    BOOL run = FALSE;
    if (button && hit == pressedIndex) {
        UpdateButton(pressedIndex);
        if (!(button->m_nStyle & DARA_TBBS_DISABLED)) {
            run = TRUE;
            if (button->m_nStyle & TBSTYLE_CHECK) {
                UINT style = button->m_nStyle & ~DARA_TBBS_INDETERMINATE;
                style ^= DARA_TBBS_CHECKED;
                button->SetStyle(style);
            }
        }
    }
    ShowCommandPrompt(static_cast<UINT>(-1));
    m_nPressedIndex = -1;
    SetHot(-1);
    GiveBackFocus();
    if (button)
        button->SetStyle(button->m_nStyle & ~DARA_TBBS_PRESSED);
    if (run && button->m_nID != 0 && button->m_nID != static_cast<UINT>(-1) && !InterceptButtonCommand(button)) {
        InvalidateButton(pressedIndex);
        AddCommandUsage(button->m_nID);
        if (!button->OnClickFinished() && !OnSendCommand(button)) {
            CDARAUserToolsManager* tools = DARAGetUserToolsManager();
            const UINT id = button->m_nID;
            if (!(tools && tools->InvokeTool(id))) {
                if (CWnd* owner = GetOwnerOrParent())
                    owner->SendMessage(WM_COMMAND, id, 0);
            }
        }
    }
    // The command may have destroyed the bar or changed its buttons.
    if (!::IsWindow(self) || pressedIndex >= GetCount())
        return;
    UpdateButton(pressedIndex);
    InvalidateButton(pressedIndex);
    m_ptMouseLast = CPoint(-1, -1);
    OnMouseMove(0, point);
}

void CDARAToolBar::OnCancelMode()
{
    CDARABaseToolBar::OnCancelMode();
    if (m_bResizingButton)
        EndButtonResize(CPoint(-1, -1), FALSE);
    if (CDARAToolbarButton* pressed = GetButton(m_nPressedIndex)) {
        pressed->SetStyle(pressed->m_nStyle & ~DARA_TBBS_PRESSED);
        if (::GetCapture() == m_hWnd)
            ReleaseCapture();
    }
    m_nPressedIndex = -1;
    m_nKeyboardIndex = -1;
    SetHot(-1);
    for (int i = 0; i < GetCount(); ++i)
        GetButton(i)->OnCancelMode();
    Invalidate();
}

CString CDARAToolBar::GetButtonTip(const CDARAToolbarButton* pButton) const
{
    CString text;
    if (GetOwnButtonTip(pButton, text))
        return text;
    if (QueryFrameTooltipText(pButton, text))
        return text;
    if (pButton->m_nID != 0 && (!pButton->m_bUserButton || pButton->m_strText.IsEmpty()))
        text = CommandTip(pButton->m_nID);
    if (text.IsEmpty())
        text = pButton->m_strText;
    text.Remove(L'&');
    return text;
}

BOOL CDARAToolBar::QueryFrameTooltipText(const CDARAToolbarButton* pButton, CString& strText) const
{
    if (!pButton || !GetSafeHwnd())
        return FALSE;
    CFrameWnd* frame = GetParentFrame();
    if (auto* sdiFrame = DYNAMIC_DOWNCAST(CDARAFrameWnd, frame)) {
        CString text;
        if (!sdiFrame->GetToolbarButtonToolTipText(const_cast<CDARAToolbarButton*>(pButton), text) || text.IsEmpty())
            return FALSE;
        strText = text;
        return TRUE;
    }
    auto* child = DYNAMIC_DOWNCAST(CDARAMDIChildWnd, frame);
    if (!child) {
        if (auto* mdi = DYNAMIC_DOWNCAST(CMDIFrameWnd, frame))
            child = DYNAMIC_DOWNCAST(CDARAMDIChildWnd, mdi->MDIGetActive());
    }
    CString text;
    if (!child || !child->GetToolbarButtonToolTipText(const_cast<CDARAToolbarButton*>(pButton), text) ||
        text.IsEmpty())
        return FALSE;
    strText = text;
    return TRUE;
}

CString CDARAToolBar::GetButtonTipWithKeys(const CDARAToolbarButton* pButton) const
{
    CString text = GetButtonTip(pButton);
    const UINT id = pButton->m_nID;
    if (text.IsEmpty() || !s_bShowShortcutKeys || id == 0 || id == static_cast<UINT>(-1) || !GetSafeHwnd())
        return text;
    // The key from the main frame's table, else from its active frame's.
    CFrameWnd* frame = DARAGlobals().GetTopLevelFrame(const_cast<CDARAToolBar*>(this));
    if (!frame)
        return text;
    CString keys;
    if (!CDARAKeyboardManager::FindDefaultAccelerator(id, keys, frame, TRUE)) {
        CFrameWnd* active = frame->GetActiveFrame();
        if (!active || active == frame || !CDARAKeyboardManager::FindDefaultAccelerator(id, keys, active, FALSE))
            return text;
    }
    return keys.IsEmpty() ? text : text + L" (" + keys + L")";
}

INT_PTR CDARAToolBar::OnToolHitTest(CPoint point, TOOLINFOW* pTI) const
{
    if (!s_bShowTooltips)
        return -1;
    const int index = HitTest(point);
    CDARAToolbarButton* button = GetButton(index);
    if (!button)
        return -1;
    // The frame may give the button's tool itself.
    if (auto* frame = DYNAMIC_DOWNCAST(CDARAFrameWnd, GetParentFrame());
        frame && pTI && frame->OnButtonToolHitTest(button, pTI))
        return static_cast<INT_PTR>(pTI->uId);
    const CString text = GetButtonTipWithKeys(button);
    if (text.IsEmpty())
        return -1;
    const UINT_PTR id = button->m_nID == static_cast<UINT>(-1) ? 0 : button->m_nID;
    if (pTI) {
        pTI->hwnd = m_hWnd;
        pTI->uId = id;
        pTI->rect = button->m_rect;
        pTI->lpszText = DARAHeapTipText(text);  // the caller frees it
    }
    return static_cast<INT_PTR>(id);
}

BEGIN_MESSAGE_MAP(CDARAToolBar, CDARABaseToolBar)
    ON_WM_CREATE()
    ON_WM_ERASEBKGND()
    ON_WM_NCHITTEST()
    ON_WM_NCCALCSIZE()
    ON_MESSAGE(WM_NCPAINT, OnNcPaint)
    ON_WM_SETCURSOR()
    ON_WM_SIZE()
    ON_WM_SETTINGCHANGE()
    ON_WM_CTLCOLOR()
    ON_WM_WINDOWPOSCHANGING()
    ON_WM_WINDOWPOSCHANGED()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_LBUTTONUP()
    ON_WM_MOUSELEAVE()
    ON_WM_CANCELMODE()
    ON_WM_TIMER()
    ON_WM_CONTEXTMENU()
    ON_COMMAND_RANGE(kMenuResetImage, kMenuNewMenu, OnCustomizeCommand)
    ON_WM_DESTROY()
    ON_WM_SETFOCUS()
    ON_WM_KILLFOCUS()
    ON_WM_SHOWWINDOW()
    ON_WM_RBUTTONDOWN()
    ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
    ON_MESSAGE(TB_BUTTONCOUNT, OnTbButtonCount)
    ON_MESSAGE(TB_GETITEMRECT, OnTbGetItemRect)
    ON_MESSAGE(TB_GETBUTTON, OnTbGetButton)
    ON_MESSAGE(TB_GETBUTTONTEXTW, OnTbGetButtonText)
    ON_MESSAGE(WM_HELPHITTEST, OnToolbarHelpHitTest)
    ON_REGISTERED_MESSAGE(VIVOVADODE_RESETRPROMPT, OnResetPrompt)
    ON_REGISTERED_MESSAGE(VUZU_ONSETCONTROLAERO, OnSetBarOnGlass)
    ON_REGISTERED_MESSAGE(DARAMessages().m_uiUpdateToolTips, OnUpdateToolTips)
    ON_WM_SYSCOLORCHANGE()
END_MESSAGE_MAP()

LRESULT CDARAToolBar::OnSetBarOnGlass(WPARAM wParam, LPARAM lParam)
{
    // The bar keeps the state for its own painting; its buttons draw their
    // text and controls for it.
    const LRESULT result = OnSetControlAero(wParam, lParam);
    for (int i = 0; i < GetCount(); ++i)
        GetButton(i)->SetOnGlass(static_cast<BOOL>(wParam));
    return result;
}

LRESULT CDARAToolBar::OnToolbarHelpHitTest(WPARAM wParam, LPARAM lParam)
{
    // In help mode a click on a button asks for the help of its command.
    OnCancelMode();
    const CPoint point(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
    CDARAToolbarButton* button = GetButton(HitTest(point));
    if (!button) {
        ::MessageBeep(static_cast<UINT>(-1));
        return -1;
    }
    if (button->OnHelpHitTest(this))
        return -1;
    LRESULT result = 0;
    if (!button->IsSeparator() && button->m_nID != 0 && button->m_nID != static_cast<UINT>(-1))
        result = static_cast<LRESULT>(HID_BASE_COMMAND + button->m_nID);
    else
        result = CDARABaseToolBar::OnHelpHitTest(wParam, lParam);
    // A system command has the help of the frame's system menu.
    UINT command = button->m_nID;
    if (auto* system = DYNAMIC_DOWNCAST(CDARAToolbarMenuButtonsButton, button))
        command = system->m_uiSystemCommand;
    if (command >= 0xF000 && command <= 0xF1EF)
        result = static_cast<LRESULT>(0x1EF00 + (command - 0xF000) / 16);
    if (result > 0)
        SetHook(FALSE);
    return result;
}

BOOL CDARAToolBar::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // Customizing: the customization menu's commands go to the handlers.
    if (s_bCustomizing && !m_bPrivate)
        return CDARABaseToolBar::OnCommand(wParam, lParam);
    const HWND control = reinterpret_cast<HWND>(lParam);
    if (!control) {
        // Escape in a control of the bar: the focus goes back to where it came from.
        if (wParam == IDCANCEL) {
            GiveBackFocus();
            return TRUE;
        }
        // Enter in a control of the bar: that control's button tells the owner.
        if (wParam == IDOK) {
            const HWND focus = ::GetFocus();
            for (int i = 0; focus && i < GetCount(); ++i) {
                CDARAToolbarButton* button = GetButton(i);
                if (button->OwnsWindow(focus))
                    return ForwardControlCommand(button, TRUE, HIWORD(wParam), wParam, lParam);
            }
        }
        return FALSE;
    }
    // A control of ours may take its notification itself (reflection)...
    LRESULT result = 0;
    CWnd* child = CWnd::FromHandlePermanent(control);
    if (child && child->OnChildNotify(WM_COMMAND, wParam, lParam, &result))
        return TRUE;
    // ...or the button hosting it decides whether the owner hears of it.
    for (int i = 0; i < GetCount(); ++i) {
        CDARAToolbarButton* button = GetButton(i);
        if (button->OwnsWindow(control))
            return ForwardControlCommand(button, FALSE, HIWORD(wParam), wParam, lParam);
    }
    return FALSE;
}

BOOL CDARAToolBar::ForwardControlCommand(CDARAToolbarButton* pButton, BOOL bFromKeyboard, int nCode, WPARAM,
                                         LPARAM lParam)
{
    if (!bFromKeyboard && !pButton->OnControlNotify(nCode))
        return TRUE;
    if (CWnd* owner = GetOwnerOrParent())
        owner->PostMessage(WM_COMMAND, MAKEWPARAM(pButton->m_nID, nCode), lParam);
    return TRUE;
}

BOOL CDARAToolBar::OnEraseBkgnd(CDC*)
{
    return TRUE;
}

LRESULT CDARAToolBar::OnNcHitTest(CPoint)
{
    // The gripper too answers client: a press there reaches OnLButtonDown,
    // which finds no button and starts moving the bar.
    return HTCLIENT;
}

void CDARAToolBar::OnNcCalcSize(BOOL, NCCALCSIZE_PARAMS* lpncsp)
{
    m_ncPainter.CalcNcSize(lpncsp->rgrc[0]);
}

LRESULT CDARAToolBar::OnNcPaint(WPARAM wParam, LPARAM)
{
    m_ncPainter.DoNcPaint(reinterpret_cast<HRGN>(wParam));
    return 0;
}

BOOL CDARAToolBar::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
{
    // Customizing: the stretch cursor while a button is resized or over
    // the right edge of a selected combo or edit button.
    if (s_bCustomizing && !m_bPrivate && nHitTest == HTCLIENT) {
        CPoint point;
        ::GetCursorPos(&point);
        ScreenToClient(&point);
        const CDARAToolbarButton* selected = GetButton(m_nCustomizeSelIndex);
        const BOOL onEdge = selected && selected->IsResizable() && point.x >= selected->m_rect.right - 6 &&
                            point.x <= selected->m_rect.right && point.y >= selected->m_rect.top &&
                            point.y < selected->m_rect.bottom;
        if (m_bResizingButton || onEdge) {
            const HCURSOR stretch = DARAGlobals().m_hcurStretch;
            ::SetCursor(stretch ? stretch : ::LoadCursorW(nullptr, IDC_SIZEWE));
            return TRUE;
        }
    }
    if (nHitTest == HTCLIENT && !CDARAFrameImpl::GetActivePopupMenu()) {
        CRect gripper;
        m_ncPainter.GetGripperRect(gripper, TRUE);
        CPoint point;
        CDARADragFrameImpl::s_pfnGetCursorPos(&point);
        ScreenToClient(&point);
        if (gripper.PtInRect(point)) {
            const HCURSOR sizeAll = DARAGlobals().m_hcurSizeAll;
            ::SetCursor(sizeAll ? sizeAll : ::LoadCursorW(nullptr, IDC_SIZEALL));
            return TRUE;
        }
    }
    return CDARABaseToolBar::OnSetCursor(pWnd, nHitTest, message);
}

void CDARAToolBar::OnSize(UINT nType, int cx, int cy)
{
    ApplyRoundedRegion();
    CDARABaseToolBar::OnSize(nType, cx, cy);
    // A resize ends whatever the mouse was doing to a customized bar.
    if (s_bCustomizing && !m_bPrivate)
        OnCancelMode();
    if (!m_bNoLayoutOnSize)
        AdjustLocations();
    // A floating toolbar's frame is neither restored, minimized nor maximized.
    if (CDARAMiniFrameWnd* mini = IsFloating() ? GetParentMiniFrame(TRUE) : nullptr) {
        if (HMENU menu = ::GetSystemMenu(mini->GetSafeHwnd(), FALSE)) {
            for (UINT command : {SC_RESTORE, SC_MINIMIZE, SC_MAXIMIZE})
                ::DeleteMenu(menu, command, MF_BYCOMMAND);
            if (!CanBeClosed())
                ::EnableMenuItem(menu, SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);
        }
    }
}

void CDARAToolBar::OnSettingChange(UINT uFlags, LPCTSTR lpszSection)
{
    CDARABaseToolBar::OnSettingChange(uFlags, lpszSection);
    // The icon-title font, the non-client metrics and the work area carry
    // the fonts the bar measures with.
    if (uFlags == SPI_SETICONTITLELOGFONT || uFlags == SPI_SETNONCLIENTMETRICS || uFlags == SPI_SETWORKAREA) {
        DARAGlobals().UpdateFonts();
        AdjustLayout();
    }
}

HBRUSH CDARAToolBar::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
{
    if (s_bCustomizing && !m_bPrivate && pWnd) {
        const HWND control = pWnd->GetSafeHwnd();
        for (int i = 0; i < GetCount(); ++i) {
            CDARAToolbarButton* button = GetButton(i);
            if (!button->OwnsWindow(control))
                continue;
            if (HBRUSH brush = button->OnCtlColor(pDC, nCtlColor))
                return brush;
            break;
        }
    }
    return CDARABaseToolBar::OnCtlColor(pDC, pWnd, nCtlColor);
}

void CDARAToolBar::OnWindowPosChanging(WINDOWPOS* lpwndpos)
{
    CDARABaseToolBar::OnWindowPosChanging(lpwndpos);
    // Setting the band's sizes moves this window again: once is enough.
    if (m_bReBarLayoutRunning || !DYNAMIC_DOWNCAST(CDARAReBar, GetParent()))
        return;
    m_bReBarLayoutRunning = TRUE;
    AdjustLayout();
    m_bReBarLayoutRunning = FALSE;
}

void CDARAToolBar::OnWindowPosChanged(WINDOWPOS* lpwndpos)
{
    CDARABaseToolBar::OnWindowPosChanged(lpwndpos);
    CRect client;
    GetClientRect(&client);
    const CSize size = client.Size();
    const BOOL grew = size.cx > m_sizeClientLast.cx || size.cy > m_sizeClientLast.cy;
    m_sizeClientLast = size;
    if (grew || DYNAMIC_DOWNCAST(CDARAReBar, GetParent()))
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_FRAME);
    if (m_pChevron)
        InvalidateButton(ButtonToIndex(m_pChevron));
}

void CDARAToolBar::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    // On empty space (the gripper among it) a double click floats a docked
    // bar, or docks a floating one back through its mini frame.
    if (!s_bCustomizing && HitTest(point) < 0) {
        if (CDARAMiniFrameWnd* mini = GetParentMiniFrame(TRUE)) {
            mini->DockToRecentPos();
            return;
        }
        // A bar that never floated has only the record's first guess at the
        // screen's corner, outside the frame: it floats over its docked place.
        CRect& recent = m_recentDockInfo.m_rectRecentFloatingRect;
        if (recent == CDARARecentDockInfo(nullptr).m_rectRecentFloatingRect) {
            CRect window;
            GetWindowRect(&window);
            recent = CRect(window.TopLeft(), recent.Size());
        }
        CDARABaseToolBar::OnLButtonDblClk(nFlags, point);
        return;
    }
    OnLButtonDown(nFlags, point);
}

void CDARAToolBar::OnSetFocus(CWnd* pOldWnd)
{
    CDARABaseToolBar::OnSetFocus(pOldWnd);
    HWND previous = pOldWnd ? pOldWnd->GetSafeHwnd() : nullptr;
    if (!m_bReturnsFocus || !previous || !::IsWindow(previous) || DYNAMIC_DOWNCAST(CDARABaseTabWnd, GetParent()))
        return;
    auto isBar = [](HWND hwnd) {
        return hwnd && DYNAMIC_DOWNCAST(CDARAToolBar, CWnd::FromHandlePermanent(hwnd)) != nullptr;
    };
    if (!isBar(previous) && !isBar(::GetParent(previous)))
        m_hwndPrevFocus = previous;
}

void CDARAToolBar::OnShowWindow(BOOL bShow, UINT nStatus)
{
    CDARABaseToolBar::OnShowWindow(bShow, nStatus);
    if (!s_bCustomizing || m_bPrivate)
        return;
    // The toolbars page shows which bars are up.
    if (CDARAToolbarCustomize* sheet = CDARAToolbarCustomize::GetCurrent())
        sheet->ShowToolBar(this, bShow);
    if (!bShow && s_pCustomizeSelBar == this) {
        s_pCustomizeSelBar = nullptr;
        m_nCustomizeSelIndex = -1;
    }
}

void CDARAToolBar::OnRButtonDown(UINT nFlags, CPoint point)
{
    if (!s_bCustomizing) {
        if (CWnd* parent = GetParent(); parent && DYNAMIC_DOWNCAST(CDARAControlBar, parent))
            parent->SetFocus();
    }
    CDARABaseToolBar::OnRButtonDown(nFlags, point);
}

void CDARAToolBar::OnKillFocus(CWnd* pNewWnd)
{
    CDARABaseToolBar::OnKillFocus(pNewWnd);
    // The focus going to a menu of this bar keeps the bar's highlight.
    auto* popup = pNewWnd ? DYNAMIC_DOWNCAST(CDARAPopupMenu, CWnd::FromHandlePermanent(pNewWnd->GetSafeHwnd()))
                          : nullptr;
    if (!s_bCustomizing && !(popup && popup->GetParentToolBar() == this))
        LeaveKeyboardMode();
}

void CDARAToolBar::GiveBackFocus()
{
    const HWND previous = m_hwndPrevFocus;
    m_hwndPrevFocus = nullptr;
    if (previous && ::IsWindow(previous))
        ::SetFocus(previous);
    // Underlines the keyboard brought up (the system shows none) go with it.
    CDARAGlobals& globals = DARAGlobals();
    if (globals.m_bShowKeyboardCues && !globals.m_bSysKeyboardCues && !s_bCustomizing) {
        globals.m_bShowKeyboardCues = FALSE;
        RedrawMnemonicButtons();
    }
}

void CDARAToolBar::LeaveKeyboardMode()
{
    if (m_nHotIndex >= 0) {
        m_nKeyboardIndex = -1;
        SetHot(-1);
        UpdateWindow();
        ShowCommandPrompt(static_cast<UINT>(-1));
    }
    GiveBackFocus();
}

BOOL CDARAToolBar::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_ESCAPE && m_bResizingButton) {
        EndButtonResize(CPoint(-1, -1), FALSE);
        return TRUE;
    }
    // With a popup open, Escape is the popup's (the frame hands it over).
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_ESCAPE && !CDARAFrameImpl::GetActivePopupMenu()) {
        LeaveKeyboardMode();
        return TRUE;
    }
    if (pMsg->message == VIVOVADODE_RESETRPROMPT && pMsg->hwnd == m_hWnd) {
        OnResetPrompt(0, 0);
        return TRUE;
    }
    // The tooltip sees the mouse (client and non-client) and key messages.
    CDARATooltipManager::RelayCaptionKeyAndMouse(m_pTipCtrl, pMsg);
    return CDARABaseToolBar::PreTranslateMessage(pMsg);
}

int CDARAToolBar::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CDARABaseToolBar::OnCreate(lpCreateStruct) == -1)
        return -1;
    // The cursors over a bar's stretchable edges, shared by every bar.
    CDARAGlobals& globals = DARAGlobals();
    DARALoadStretchCursors();
    if (!globals.m_hcurSizeAll)
        globals.m_hcurSizeAll = ::LoadCursorW(nullptr, IDC_SIZEALL);
    // The images are mirrored with a right-to-left frame.
    CWnd* frame = CDARAFrameImpl::GetMainFrame();
    if (!frame)
        frame = GetTopLevelFrame();
    if (frame && frame->GetSafeHwnd())
        CDARAImageStrip::EnableRTL((frame->GetExStyle() & WS_EX_LAYOUTRTL) != 0);
    // Buttons are dropped here only where OLE runs on the thread.
    m_dropTarget.m_pOwner = this;
    APTTYPE apartment;
    APTTYPEQUALIFIER qualifier;
    if (SUCCEEDED(::CoGetApartmentType(&apartment, &qualifier)))
        m_dropTarget.Register(this);
    if (!m_penInsertMark.GetSafeHandle())
        m_penInsertMark.CreatePen(PS_SOLID, 1, globals.m_clrButtonText);
    CDARATooltipManager::CreateToolTip(m_pTipCtrl, this, 2);
    m_bRoundedRegion = CDARAVisualManager::GetInstance()->IsToolbarShaped(this);
    ApplyRoundedRegion();
    // Every toolbar window that exists, in creation order.
    GetAllToolbars().AddTail(this);
    return 0;
}

void CDARAToolBar::OnSysColorChange()
{
    DARAGlobals().UpdateSysColors();
    CDARAVisualManager::GetInstance()->RefreshColors();
    ReloadAllImages();
    if (GetSafeHwnd())
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ERASE | RDW_ALLCHILDREN);
}

void CDARAToolBar::ReloadAllImages()
{
    for (CDARAImageStrip* strip : {&s_images, &s_coldImages, &s_disabledImages, &s_largeImages, &s_largeColdImages,
                                   &s_largeDisabledImages, &s_menuImages, &s_disabledMenuImages, &m_ownImages,
                                   &m_ownColdImages, &m_ownDisabledImages, &m_ownLargeImages, &m_ownLargeColdImages,
                                   &m_ownLargeDisabledImages, &m_ownMenuImages, &m_ownDisabledMenuImages})
        strip->ReloadImages();
}

LRESULT CDARAToolBar::OnUpdateToolTips(WPARAM wParam, LPARAM)
{
    // The toolbars' tooltip type: a new control of the class now in force, with every tool again.
    if (wParam & 2) {
        CDARATooltipManager::DeleteToolTip(m_pTipCtrl);
        CDARATooltipManager::CreateToolTip(m_pTipCtrl, this, 2);
        m_nTipTools = 0;
        UpdateTooltips();
    }
    return 0;
}

void CDARAToolBar::UpdateTooltips()
{
    if (!m_pTipCtrl || !m_pTipCtrl->GetSafeHwnd())
        return;
    // Every tool goes, not only as many as were counted: nothing stale is
    // left for a rectangle that moved or a button that went.
    for (int left = static_cast<int>(m_pTipCtrl->SendMessage(TTM_GETTOOLCOUNT)); left > 0; --left) {
        TOOLINFOW tool{};
        tool.cbSize = sizeof(tool);
        if (!m_pTipCtrl->SendMessage(TTM_ENUMTOOLSW, 0, reinterpret_cast<LPARAM>(&tool)))
            break;
        m_pTipCtrl->SendMessage(TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    }
    m_nTipTools = 0;
    for (int i = 0; i < GetCount(); ++i) {
        CDARAToolbarButton* button = GetButton(i);
        if (button->m_nStyle == DARA_TBBS_SEPARATOR)
            continue;
        CString text = button->m_nID ? CommandTip(button->m_nID) : CString();
        if (!button->OnUpdateToolTip(this, i, *m_pTipCtrl, text)) {
            TOOLINFOW tool{};
            tool.cbSize = sizeof(tool);
            tool.uFlags = TTF_SUBCLASS;
            tool.hwnd = m_hWnd;
            tool.uId = static_cast<UINT_PTR>(i) + 1;
            tool.rect = button->m_rect;
            tool.lpszText = LPSTR_TEXTCALLBACKW;
            m_pTipCtrl->SendMessage(TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
        }
        ++m_nTipTools;
    }
}

BOOL CDARAToolBar::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    if (header && m_pTipCtrl && header->hwndFrom == m_pTipCtrl->GetSafeHwnd() && header->code == TTN_NEEDTEXTW) {
        auto* info = reinterpret_cast<NMTTDISPINFOW*>(lParam);
        const CDARAToolbarButton* button = GetButton(static_cast<int>(header->idFrom) - 1);
        // One text kept for the control: no copy into the record's fixed buffer.
        static CString s_text;
        // A button whose menu is open shows no tip: it would lie over the menu.
        const auto* menuButton = dynamic_cast<const CDARAToolbarMenuButton*>(button);
        const bool menuOpen = menuButton && menuButton->GetPopupMenu();
        s_text = button && s_bShowTooltips && !menuOpen ? GetButtonTipWithKeys(button) : CString();
        info->lpszText = const_cast<LPWSTR>(static_cast<LPCWSTR>(s_text));
        info->szText[0] = 0;
        info->hinst = nullptr;
        m_pTipCtrl->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(DARAGlobals().m_fontRegular.GetSafeHandle()));
        if (pResult)
            *pResult = 0;
        return TRUE;
    }
    return CDARABaseToolBar::OnNotify(wParam, lParam, pResult);
}

HHOOK CDARAToolBar::s_hMouseHook = nullptr;
CDARAToolBar* CDARAToolBar::s_pHookBar = nullptr;

BOOL CDARAToolBar::SetHook(BOOL bSet)
{
    if (bSet) {
        if (!s_hMouseHook)
            s_hMouseHook = ::SetWindowsHookExW(WH_MOUSE, MouseHookProc, nullptr, ::GetCurrentThreadId());
        return s_hMouseHook != nullptr;
    }
    if (s_hMouseHook) {
        ::UnhookWindowsHookEx(s_hMouseHook);
        s_hMouseHook = nullptr;
    }
    s_pHookBar = nullptr;
    CObList& bars = GetAllToolbars();
    for (POSITION pos = bars.GetHeadPosition(); pos;) {
        auto* bar = DYNAMIC_DOWNCAST(CDARAToolBar, bars.GetNext(pos));
        if (bar && bar->GetSafeHwnd())
            bar->SendMessage(WM_CANCELMODE);
    }
    return TRUE;
}

LRESULT CALLBACK CDARAToolBar::MouseHookProc(int nCode, WPARAM wParam, LPARAM lParam)
{
    if (nCode == HC_ACTION && wParam == WM_MOUSEMOVE && lParam) {
        const POINT screen = reinterpret_cast<MOUSEHOOKSTRUCT*>(lParam)->pt;
        CDARAToolBar* under = nullptr;
        for (HWND hwnd = ::WindowFromPoint(screen); hwnd && !under; hwnd = ::GetParent(hwnd))
            under = DYNAMIC_DOWNCAST(CDARAToolBar, CWnd::FromHandlePermanent(hwnd));
        if (s_pHookBar && s_pHookBar != under && GetAllToolbars().Find(s_pHookBar) &&
            s_pHookBar->GetSafeHwnd()) {
            s_pHookBar->m_bLeaveTracked = FALSE;
            s_pHookBar->m_ptMouseLast = CPoint(-1, -1);
            s_pHookBar->SetHot(-1);
            s_pHookBar->UpdateWindow();
        }
        if (under) {
            CPoint client = screen;
            under->ScreenToClient(&client);
            under->TrackHot(client);
        }
        s_pHookBar = under;
    }
    // Every code goes on to the next hook: other hooks of the thread (the
    // tooltips', the menus') see the mouse too.
    return ::CallNextHookEx(s_hMouseHook, nCode, wParam, lParam);
}

void CDARAToolBar::OnDestroy()
{
    if (s_pHookBar == this)
        s_pHookBar = nullptr;
    m_penInsertMark.DeleteObject();
    m_pContextMenuButton = nullptr;  // a bar made again starts without a menu target
    CDARATooltipManager::DeleteToolTip(m_pTipCtrl);
    m_nTipTools = 0;
    // The default handling may take the bar out of a tab group and so end its object: only the
    // address is used after it.
    const CDARAToolBar* const self = this;
    CDARABaseToolBar::OnDestroy();
    if (s_pCustomizeSelBar == self)
        s_pCustomizeSelBar = nullptr;
    CObList& bars = GetAllToolbars();
    if (POSITION pos = bars.Find(const_cast<CDARAToolBar*>(self)))
        bars.RemoveAt(pos);
}

LRESULT CDARAToolBar::OnIdleUpdateCmdUI(WPARAM wParam, LPARAM)
{
    CWnd* target = GetCommandTarget();
    auto* frame = DYNAMIC_DOWNCAST(CFrameWnd, target);
    if (!frame)
        frame = DARAGlobals().GetTopLevelFrame(this);
    if (frame)
        OnUpdateCmdUI(frame, static_cast<BOOL>(wParam));
    return 0;
}

LRESULT CDARAToolBar::OnTbButtonCount(WPARAM, LPARAM)
{
    return GetCount();
}

LRESULT CDARAToolBar::OnTbGetItemRect(WPARAM wParam, LPARAM lParam)
{
    if (lParam)
        GetItemRect(static_cast<int>(wParam), reinterpret_cast<LPRECT>(lParam));
    return 1;
}

LRESULT CDARAToolBar::OnTbGetButton(WPARAM wParam, LPARAM lParam)
{
    auto* record = reinterpret_cast<TBBUTTON*>(lParam);
    CDARAToolbarButton* button = GetButton(static_cast<int>(wParam));
    if (!record || !button)
        return 0;
    *record = TBBUTTON();
    record->idCommand = static_cast<int>(button->m_nID);
    record->fsState = static_cast<BYTE>((button->m_nStyle >> 16) & 0xFF);
    record->fsStyle = static_cast<BYTE>(button->m_nStyle & 0xFF);
    return 1;
}

LRESULT CDARAToolBar::OnTbGetButtonText(WPARAM wParam, LPARAM lParam)
{
    // As the common control: the caller sizes the buffer from a first call
    // without one.
    const int index = CommandToIndex(static_cast<UINT>(wParam));
    const CString text = index >= 0 ? GetButtonText(index) : CString();
    if (lParam)
        memcpy(reinterpret_cast<LPWSTR>(lParam), static_cast<LPCWSTR>(text),
               (static_cast<size_t>(text.GetLength()) + 1) * sizeof(wchar_t));
    return text.GetLength();
}
