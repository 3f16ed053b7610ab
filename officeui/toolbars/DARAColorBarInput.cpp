// The colour bar's commands: a chosen colour reported to the popup's button,
// or to the owner window; the colour dialog; keys, mouse and tooltips.
#include "officeui/controls/DARAColorPickerDialog.h"
#include "officeui/grid/DARAGridColorPopup.h"
#include "officeui/grid/DARAGridCtrl.h"
#include "officeui/toolbars/DARAColorBar.h"
#include "officeui/toolbars/DARAColorMenuButton.h"

#include <windowsx.h>

namespace {

// Turns a click, the Enter key or a colour dialog into one chosen colour and passes it on.
// OnLButtonUp and OnKey both end in OnSendCommand, which gives the colour to the popup's menu
// button if there is one, else to the owning grid, else to ReportColor. A grid-owned bar holds the
// mouse capture, so it has to detect outside presses and the mouse leaving by itself. Closing a
// popup can destroy the bar, so code that sends such a message must not use the bar's members
// afterwards.
constexpr UINT kIdlePrompt = 0xE001;  // AFX_IDS_IDLEMESSAGE

// The hook, when set, replaces both dialogs and may receive a null pBar, as the menu button has no
// bar to pass. With the real dialogs, colorRes is written only after OK.
BOOL RunColorDialog(const CDARAColorBar* pBar, BOOL bSystem, COLORREF colorInit, COLORREF& colorRes, CWnd* pParent)
{
    if (CDARAColorBar::s_pfnColorDialog)
        return CDARAColorBar::s_pfnColorDialog(pBar, colorInit, colorRes);
    if (bSystem) {
        CColorDialog dialog(colorInit, CC_FULLOPEN | CC_ANYCOLOR, pParent);
        if (dialog.DoModal() != IDOK)
            return FALSE;
        colorRes = dialog.GetColor();
        return TRUE;
    }
    CDARAColorPickerDialog dialog(colorInit, pParent);
    if (dialog.DoModal() != IDOK)
        return FALSE;
    colorRes = dialog.GetColor();
    return TRUE;
}

}  // namespace

BOOL (*CDARAColorBar::s_pfnColorDialog)(const CDARAColorBar*, COLORREF, COLORREF&) = nullptr;

// WM_NCPAINT is mapped with ON_MESSAGE because OnNcPaint takes the raw parameters and returns a
// result, which does not fit the ON_WM_NCPAINT signature.
BEGIN_MESSAGE_MAP(CDARAColorBar, CDARAPopupMenuBar)
    ON_WM_CREATE()
    ON_WM_MOUSEMOVE()
    ON_WM_MOUSELEAVE()
    ON_WM_NCCALCSIZE()
    ON_MESSAGE(WM_NCPAINT, OnNcPaint)
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_QUERYNEWPALETTE()
    ON_WM_PALETTECHANGED()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CDARAColorMenuButton* CDARAColorBar::GetParentMenuButton() const
{
    // Null for a bar whose parent is not a popup, such as a torn-off bar or a dialog control, and
    // for a popup opened by some other kind of button.
    CDARAPopupMenu* popup = DYNAMIC_DOWNCAST(CDARAPopupMenu, GetParent());
    return popup ? DYNAMIC_DOWNCAST(CDARAColorMenuButton, popup->GetParentButton()) : nullptr;
}

BOOL CDARAColorBar::OpenColorDialog(const COLORREF colorDefault, COLORREF& colorRes)
{
    // In a menu button's popup the button runs the dialog, so its own m_bSystemColorDialog decides
    // which one appears, not the bar's.
    if (CDARAColorMenuButton* button = GetParentMenuButton())
        return button->OpenColorDialog(colorDefault, colorRes);
    return RunColorDialog(this, m_bSystemColorDialog, colorDefault, colorRes, this);
}

BOOL CDARAColorMenuButton::OpenColorDialog(const COLORREF colorDefault, COLORREF& colorRes)
{
    // The parent comes from the button and not from the popup, which OnSendCommand has hidden by
    // this time.
    CWnd* parent = GetParentWnd();
    return RunColorDialog(nullptr, m_bSystemColorDialog, colorDefault, colorRes, parent);
}

void CDARAColorBar::ReportColor(COLORREF color)
{
    SetColor(color);
    CObList buttons;
    // Colour menu buttons that share the command take the new colour too, so they agree with the
    // bar.
    CDARAToolBar::GetCommandButtons(m_nCommandID, buttons);
    for (POSITION pos = buttons.GetHeadPosition(); pos;) {
        if (auto* button = DYNAMIC_DOWNCAST(CDARAColorMenuButton, buttons.GetNext(pos)))
            button->SetColor(color, FALSE);
    }
    // Stored before WM_COMMAND is sent, so the handler can already get the colour from
    // GetLastColor.
    LastColors()[m_nCommandID] = color;
    CWnd* target = GetOwner() ? GetOwner() : GetParent();
    if (target && target->GetSafeHwnd())
        target->SendMessage(WM_COMMAND, MAKEWPARAM(m_nCommandID, 0), 0);
    // The command handler may have destroyed the window, so the handle is tested again before the
    // focus moves.
    if (GetSafeHwnd()) {
        if (CWnd* top = GetTopLevelFrame())
            top->SetFocus();
    }
}

// TRUE means the button was dealt with, even if the user cancelled the dialog. FALSE comes back
// for a button of another class and for the document caption, which is only a label.
BOOL CDARAColorBar::OnSendCommand(const CDARAToolbarButton* pButton)
{
    auto* button = DYNAMIC_DOWNCAST(CDARAToolBarColorButton, const_cast<CDARAToolbarButton*>(pButton));
    if (!button)
        return FALSE;
    // Released before anything else, so that a colour dialog opened below can receive the mouse.
    if (m_pOwnerGrid && ::GetCapture() == m_hWnd)
        ::ReleaseCapture();
    CDARAColorMenuButton* menuOwner = GetParentMenuButton();
    if (button->m_bIsDocCaption)
        return FALSE;
    COLORREF color = button->m_Color;
    if (button->m_bIsAutomatic) {
        // The automatic choice is reported as -1, not as the colour its box shows.
        color = (COLORREF)-1;
    } else if (button->m_bIsOther) {
        // The popup chain runs a modal dialog: nothing closes it meanwhile.
        SetInCommand(TRUE);
        CDARAPopupMenu* popup = DYNAMIC_DOWNCAST(CDARAPopupMenu, GetParent());
        if (popup) {
            popup->ShowWindow(SW_HIDE);
            CDARAPopupMenu::ActivatePopupMenu(CDARAPopupMenu::GetMenuFrame(popup), nullptr);
        }
        InvalidateRect(&button->m_rect);
        UpdateWindow();
        // Kept in a local, because after the dialog the bar may be gone and its members unusable
        // until IsWindow has confirmed the handle.
        const HWND self = m_hWnd;
        // The dialog needs a real colour to start from, so the automatic colour stands in for a
        // selection of -1.
        const COLORREF initial = m_colorSelected == (COLORREF)-1 ? m_colorAutomatic : m_colorSelected;
        const BOOL chosen = OpenColorDialog(initial, color);
        // The popup may have closed while the dialog ran: the choice is dropped.
        if (!::IsWindow(self))
            return TRUE;
        // Cleared only once the window is known to exist. Until then the flag stops
        // ClosesGridPopup from ending the popup under the dialog.
        SetInCommand(FALSE);
        // Cancelling reports no colour: a grid popup is closed, a menu button's bar invokes an
        // empty command, and any other bar gives the focus back to its frame.
        if (!chosen) {
            if (m_pOwnerGrid) {
                if (CWnd* parent = GetParent())
                    parent->SendMessage(WM_CLOSE);
            } else if (menuOwner)
                InvokeCommand(0, nullptr);
            else if (CWnd* top = GetTopLevelFrame())
                top->SetFocus();
            return TRUE;
        }
    }
    // The menu button has priority over the grid, and ReportColor serves only bars with neither.
    // The colour is set before the command is invoked, so a handler finds it in the button.
    if (menuOwner) {
        menuOwner->SetColor(color, TRUE);
        InvokeCommand(menuOwner->m_nID, menuOwner);
    } else if (m_pOwnerGrid) {
        m_pOwnerGrid->OnColorSelected(color);
        // Posted: the bar is still in the click that chose.
        if (CWnd* parent = GetParent())
            parent->PostMessage(WM_CLOSE);
    } else {
        ReportColor(color);
    }
    return TRUE;
}

// The cast relies on the parent of a grid-owned bar being a CDARAGridColorPopup, so code that sets
// m_pOwnerGrid must keep to that.
void CDARAColorBar::OnDestroy()
{
    // The grid's colour item gives the focus back to its editor.
    if (m_pOwnerGrid)
        m_pOwnerGrid->OnColorPopupClosed(static_cast<CDARAGridColorPopup*>(GetParent()));
    CDARAPopupMenuBar::OnDestroy();
}

// Only decides; PreTranslateMessage and WindowProc do the closing.
BOOL CDARAColorBar::ClosesGridPopup(const MSG& msg) const
{
    // While the bar's own command runs, for instance a colour dialog, no key or press closes the
    // popup.
    if (!m_pOwnerGrid || IsInCommand())
        return FALSE;
    switch (msg.message) {
    case WM_KEYDOWN:
        return msg.wParam == VK_ESCAPE;
    case WM_CONTEXTMENU:
    case WM_SYSKEYDOWN:
        return TRUE;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN: {
        // A press outside the bar (it holds the mouse, so the point is in
        // its own coordinates) ends the popup.
        CPoint point(GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam));
        // The message may belong to another window, whose coordinates must be converted before the
        // comparison with this client area.
        if (msg.hwnd != m_hWnd)
            ::MapWindowPoints(msg.hwnd, m_hWnd, &point, 1);
        CRect client;
        GetClientRect(&client);
        // PtInRect leaves out the right and bottom edges: in a client 93 wide, x = 92 is inside
        // and x = 93 closes the popup.
        return !client.PtInRect(point);
    }
    default:
        return FALSE;
    }
}

BOOL CDARAColorBar::PreTranslateMessage(MSG* pMsg)
{
    if (ClosesGridPopup(*pMsg)) {
        if (CWnd* parent = GetParent())
            parent->SendMessage(WM_CLOSE);
        // The message is consumed, because the window it was meant for may no longer exist after
        // the close.
        return TRUE;
    }
    return CDARAPopupMenuBar::PreTranslateMessage(pMsg);
}

LRESULT CDARAColorBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // A loop that offers nothing to PreTranslateMessage brings the same keys
    // and presses here (a context menu is sent, never queued, so it stays as
    // it was); closing destroys the bar, so nothing follows it.
    MSG msg{};
    // Only the fields ClosesGridPopup reads are filled; time and cursor position stay zero.
    msg.hwnd = m_hWnd;
    msg.message = message;
    msg.wParam = wParam;
    msg.lParam = lParam;
    if (message != WM_CONTEXTMENU && ClosesGridPopup(msg)) {
        // Without a parent there is nothing to close, and the message goes on to the base class.
        if (CWnd* parent = GetParent()) {
            parent->SendMessage(WM_CLOSE);
            return 0;
        }
    }
    return CDARAPopupMenuBar::WindowProc(message, wParam, lParam);
}

BOOL CDARAColorBar::OnKey(UINT nChar)
{
    if (nChar == VK_RETURN) {
        // With no hot button, Enter is left to the base class.
        if (CDARAToolbarButton* hot = GetButton(m_nHotIndex)) {
            // The message line is reset first, because the command below may close the bar.
            if (CWnd* owner = GetOwner() ? GetOwner() : GetParent())
                owner->SendMessage(WM_SETMESSAGESTRING, kIdlePrompt);
            OnSendCommand(hot);
            return TRUE;
        }
    }
    return CDARAPopupMenuBar::OnKey(nChar);
}

// All boxes stand for one command, so its state is asked once and then applied to each of them.
void CDARAColorBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler)
{
    // A command of 0 or -1 means there is nothing to ask about, and the boxes keep their state.
    if (m_nCommandID != 0 && m_nCommandID != (UINT)-1 && pTarget) {
        CTestCmdUI state;
        state.m_nID = m_nCommandID;
        BOOL enabled = FALSE;
        if (pTarget->OnCmdMsg(m_nCommandID, static_cast<int>(CN_UPDATE_COMMAND_UI), &state, nullptr)) {
            enabled = state.m_bEnabled;
        } else if (bDisableIfNoHndler && !state.m_bEnableChanged) {
            // Passing a handler-info structure makes OnCmdMsg only look for a command handler
            // without running it, so the boxes are enabled if one exists.
            AFX_CMDHANDLERINFO info{};
            enabled = pTarget->OnCmdMsg(m_nCommandID, CN_COMMAND, &state, &info);
        }
        // Frames update their bars repeatedly when idle, so the boxes are touched and repainted
        // only on a real change.
        if (enabled != m_bEnabled) {
            m_bEnabled = enabled;
            for (int i = 0; i < GetCount(); ++i) {
                if (auto* button = DYNAMIC_DOWNCAST(CDARAToolBarColorButton, GetButton(i))) {
                    if (enabled)
                        button->m_nStyle &= ~DARA_TBBS_DISABLED;
                    else
                        button->m_nStyle |= DARA_TBBS_DISABLED;
                }
            }
            Invalidate();
            UpdateWindow();
        }
    }
    CDARAToolBar::OnUpdateCmdUI(pTarget, bDisableIfNoHndler);
}

// ---- mouse ----

void CDARAColorBar::OnMouseMove(UINT nFlags, CPoint point)
{
    if (s_bCustomizing && !m_bActiveInCustomizeMode)
        return;
    // Holding the mouse, the bar gets no leave message: a move off it is
    // the leave.
    if (m_pOwnerGrid && ::GetCapture() == m_hWnd) {
        // Captured moves arrive even from outside, so the point is compared with the client area
        // to notice the leave.
        CRect client;
        GetClientRect(&client);
        if (!client.PtInRect(point)) {
            ClearHotOnLeave();
            return;
        }
    }
    CDARAToolBar::OnMouseMove(nFlags, point);
}

void CDARAColorBar::OnMouseLeave()
{
    // An ordinary bar uses the toolbar's handling; a grid-owned one goes through ClearHotOnLeave,
    // the same path as a captured move off the bar.
    if (!m_pOwnerGrid) {
        CDARAToolBar::OnMouseLeave();
        return;
    }
    m_bLeaveTracked = FALSE;
    ClearHotOnLeave();
}

void CDARAColorBar::ClearHotOnLeave()
{
    if (IsHookSet())
        return;
    // An open drop-down keeps its button highlighted, except during customization.
    if (!s_bCustomizing && GetDroppedDownMenu())
        return;
    m_ptMouseLast = CPoint(-1, -1);
    // Saved first, because OnChangeHot(-1) changes the hot index and the old box still has to be
    // repainted.
    const int hot = m_nHotIndex;
    if (hot >= 0) {
        OnChangeHot(-1);
        InvalidateButton(hot);
        UpdateWindow();
        ShowCommandPrompt(static_cast<UINT>(-1));
    }
}

void CDARAColorBar::ShowCommandPrompt(UINT uiCmd)
{
    // uiCmd matters only as -1, for no box. For any other value the bar's own command supplies the
    // prompt, or the idle text if that command is -1.
    const UINT prompt = uiCmd == static_cast<UINT>(-1) || m_nCommandID == static_cast<UINT>(-1) ? kIdlePrompt
                                                                                             : m_nCommandID;
    if (CWnd* owner = GetOwner() ? GetOwner() : GetParent())
        owner->SendMessage(WM_SETMESSAGESTRING, prompt);
}

void CDARAColorBar::OnNcCalcSize(BOOL bCalcValidRects, NCCALCSIZE_PARAMS* lpncsp)
{
    // Without the base call the client area fills the whole window, which is why OnNcPaint has
    // nothing to draw in that case.
    if (IsStandAlone())
        CDARAToolBar::OnNcCalcSize(bCalcValidRects, lpncsp);
}

LRESULT CDARAColorBar::OnNcPaint(WPARAM wParam, LPARAM lParam)
{
    return IsStandAlone() ? CDARAToolBar::OnNcPaint(wParam, lParam) : 0;
}

void CDARAColorBar::OnLButtonDown(UINT nFlags, CPoint point)
{
    if (s_bCustomizing && !m_bActiveInCustomizeMode)
        return;
    // A press on a button is not passed on; the choice is made on release, in OnLButtonUp.
    if (HitTest(point) < 0)
        CDARAToolBar::OnLButtonDown(nFlags, point);
}

void CDARAColorBar::OnLButtonUp(UINT nFlags, CPoint point)
{
    if (s_bCustomizing && !m_bActiveInCustomizeMode)
        return;
    const int hit = HitTest(point);
    CDARAToolbarButton* button = GetButton(hit);
    // Releases on empty space, separators and disabled boxes go to the toolbar and report no
    // colour.
    if (!button || button->IsSeparator() || (button->m_nStyle & DARA_TBBS_DISABLED)) {
        CDARAToolBar::OnLButtonUp(nFlags, point);
        return;
    }
    // Boxes carry no command of their own: the bar reports the colour.
    OnSendCommand(button);
}

void CDARAColorBar::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    if (s_bCustomizing && !m_bActiveInCustomizeMode)
        return;
    CDARAToolBar::OnLButtonDblClk(nFlags, point);
}

BOOL CDARAColorBar::OnQueryNewPalette()
{
    // Repainting runs DoPaint, which selects and realizes the bar's palette again.
    Invalidate();
    UpdateWindow();
    return static_cast<BOOL>(Default());
}

void CDARAColorBar::OnPaletteChanged(CWnd* pFocusWnd)
{
    Default();
    // If this window caused the change it must not repaint, since realizing its palette again
    // could set off the same message endlessly.
    if (pFocusWnd != this) {
        Invalidate();
        UpdateWindow();
    }
}

BOOL CDARAColorBar::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    if (header && GetToolTip() && header->hwndFrom == GetToolTip()->GetSafeHwnd() && header->code == TTN_NEEDTEXTW) {
        // Tool IDs are button indices plus one, so ID 1 belongs to button 0.
        auto* button = DYNAMIC_DOWNCAST(CDARAToolBarColorButton, GetButton(static_cast<int>(header->idFrom) - 1));
        if (button) {
            // The tooltip reads the text after this method returns, so the string has to outlive
            // the call. Each new request replaces it.
            static CString s_text;
            TOOLINFOW tool{};
            tool.cbSize = sizeof(tool);
            s_text.Empty();
            if (button->OnToolHitTest(this, &tool) && tool.lpszText) {
                s_text = tool.lpszText;
                // OnToolHitTest hands over an allocated string, which is freed once its text has
                // been copied.
                free(tool.lpszText);
            }
            auto* info = reinterpret_cast<NMTTDISPINFOW*>(lParam);
            info->lpszText = const_cast<LPWSTR>(static_cast<LPCWSTR>(s_text));
            info->szText[0] = 0;
            // A null instance marks lpszText as a plain string and not a resource ID.
            info->hinst = nullptr;
            if (pResult)
                *pResult = 0;
            return TRUE;
        }
    }
    return CDARAPopupMenuBar::OnNotify(wParam, lParam, pResult);
}
