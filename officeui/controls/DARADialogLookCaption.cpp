// CDARADialogLook: the caption drawn by the visual manager, with its own
// caption buttons, hit testing, button tracking and maximized size.
#include "officeui/controls/DARADialogLook.h"

#include "officeui/foundation/DARAGlobals.h"
#include "officeui/foundation/DARAVisualManager.h"

#include <algorithm>

// Lets the visual manager draw the window's caption and runs the caption buttons that go with it.
// HandleCaptionMessage takes the owner's messages and passes them to the handlers;
// IsOwnerDrawCaption gates layout, painting and hit testing. UpdateCaptionButtons creates the
// buttons and places them in coordinates counted from the window's corner, and HitTest converts
// screen points to match. A mouse move sets the hot button and takes the capture, a press copies
// the hot button to the pressed one, and a release on that same button posts its system command.
// ApplyCaptionStyle switches between this caption and the system's.
const UINT VUZU_ONAFTERUPDATECAPTION = ::RegisterWindowMessageW(L"VUZU_ONAFTERUPDATECAPTION");

namespace {

// HitTest returns these values as the WM_NCHITTEST result. They differ from the system's HTCLOSE,
// HTMAXBUTTON, HTMINBUTTON and HTHELP, so the look itself has to track the buttons and send their
// commands.
enum : int { kHitClose = 19, kHitMaximize = 26, kHitMinimize = 27, kHitHelp = 28 };

}  // namespace

BOOL CDARADialogLook::IsOwnerDrawCaption() const
{
    return m_bVisualManagerStyle && m_bVisualManagerNCArea && CDARAVisualManager::GetInstance()->IsOwnerDrawCaption();
}

void CDARADialogLook::RedrawFrame()
{
    if (m_Dlg.GetSafeHwnd())
        m_Dlg.RedrawWindow(nullptr, nullptr, RDW_FRAME | RDW_UPDATENOW | RDW_NOCHILDREN | RDW_INVALIDATE);
}

int CDARADialogLook::GetCaptionHeight() const
{
    if (!m_Dlg.GetSafeHwnd())
        return 0;
    return ::GetSystemMetrics((m_Dlg.GetExStyle() & WS_EX_TOOLWINDOW) ? SM_CYSMCAPTION : SM_CYCAPTION);
}

// The result counts from the window's top left corner, not from the client area. With a frame of
// 8, a caption of 23 and a window 400 wide, the window's corner is (-8, -31) in client
// coordinates; the offset brings it to (0, 0), and the caption becomes (8, 8, 392, 31).
CRect CDARADialogLook::GetCaptionRect() const
{
    const BOOL minimized = m_Dlg.IsIconic(), maximized = m_Dlg.IsZoomed();
    CSize frame(::GetSystemMetrics(SM_CXFRAME), ::GetSystemMetrics(SM_CYFRAME));
    // A minimized or maximized window is measured without a frame, so its caption starts right at
    // the offset corner.
    if (minimized || maximized)
        frame = CSize(0, 0);
    else if (!(m_Dlg.GetStyle() & WS_THICKFRAME))
        frame = CSize(::GetSystemMetrics(SM_CXDLGFRAME), ::GetSystemMetrics(SM_CXDLGFRAME));
    const int caption = GetCaptionHeight();
    CRect window;
    m_Dlg.GetWindowRect(&window);
    m_Dlg.ScreenToClient(&window);
    window.OffsetRect(frame.cx, frame.cy + (minimized ? 0 : caption));
    CRect result(window.left + frame.cx, window.top + frame.cy, window.right - frame.cx,
                 window.top + frame.cy + caption);
    if (minimized) {
        result.top += ::GetSystemMetrics(SM_CYFRAME);
        result.right -= ::GetSystemMetrics(SM_CXFRAME);
    }
    return result;
}

void CDARADialogLook::OnChangeVisualManager()
{
    ApplyCaptionStyle(IsOwnerDrawCaption());
}

// Border and region are settled first and the buttons last, because their layout reads the caption
// rectangle that results. The border style is touched only when m_bHasBorder is set, so a window
// without that flag keeps its style in both directions.
void CDARADialogLook::ApplyCaptionStyle(BOOL bOwnerDrawn)
{
    if (!m_Dlg.GetSafeHwnd())
        return;
    CRect window;
    m_Dlg.GetWindowRect(&window);
    const BOOL maximized = m_Dlg.IsZoomed();
    BOOL changed = FALSE;
    if (bOwnerDrawn) {
        if ((m_Dlg.GetStyle() & WS_BORDER) && m_bHasBorder) {
            // ModifyStyle with SWP_FRAMECHANGED sends WM_WINDOWPOSCHANGED before it returns. The
            // flag makes OnWindowPosChanged ignore it, so the region is set once, below, and not
            // from inside the style change.
            m_bWindowPosChanging = TRUE;
            m_Dlg.ModifyStyle(WS_BORDER, 0, SWP_FRAMECHANGED);
            m_bWindowPosChanging = FALSE;
            changed = TRUE;
        }
        m_bIsWindowRgn = CDARAVisualManager::GetInstance()->OnSetWindowRegion(&m_Dlg, window.Size());
        // A window that is already maximized keeps the size it got with the old border; going
        // through minimized makes the system work out the maximized size again, this time through
        // OnGetMinMaxInfo without WS_BORDER.
        if (maximized && changed) {
            m_Dlg.ShowWindow(SW_MINIMIZE);
            m_Dlg.ShowWindow(SW_MAXIMIZE);
        }
    } else {
        if (!(m_Dlg.GetStyle() & WS_BORDER) && m_bHasBorder) {
            m_bWindowPosChanging = TRUE;
            m_Dlg.ModifyStyle(0, WS_BORDER, SWP_FRAMECHANGED);
            m_bWindowPosChanging = FALSE;
            changed = TRUE;
        }
        // The region is removed only if the manager had set one, which leaves a region from
        // elsewhere alone.
        if (m_bIsWindowRgn) {
            m_bIsWindowRgn = FALSE;
            m_Dlg.SetWindowRgn(nullptr, TRUE);
        }
        if (maximized && changed && m_Dlg.IsFrameWnd()) {
            // A frame: the window around its maximised client area, its top
            // moved by the system caption the style brings back.
            CRect rect;
            m_Dlg.GetClientRect(&rect);
            m_Dlg.ClientToScreen(&rect);
            m_Dlg.CalcWindowRect(&rect);
            if ((m_Dlg.GetStyle() & WS_CAPTION) == WS_CAPTION)
                rect.top += ::GetSystemMetrics(SM_CYCAPTION);
            m_Dlg.SetWindowPos(nullptr, rect.left, rect.top, rect.Width(), rect.Height(),
                               SWP_NOZORDER | SWP_NOACTIVATE);
        } else if (maximized && changed) {
            CRect client;
            m_Dlg.GetClientRect(&client);
            m_Dlg.ClientToScreen(&client);
            if (m_Dlg.GetStyle() & WS_CAPTION)
                client.top -= GetCaptionHeight();
            m_Dlg.SetWindowPos(nullptr, client.left, client.top, client.Width(), client.Height(),
                               SWP_NOZORDER | SWP_NOACTIVATE);
        } else {
            // A size change one pixel out and back makes the frame recalculate.
            m_Dlg.SetWindowPos(nullptr, 0, 0, window.Width() + 1, window.Height() + 1,
                               SWP_NOZORDER | SWP_NOMOVE | SWP_NOACTIVATE);
            m_Dlg.SetWindowPos(nullptr, 0, 0, window.Width(), window.Height(),
                               SWP_NOZORDER | SWP_NOMOVE | SWP_NOACTIVATE);
        }
    }
    UpdateCaptionButtons();
    UpdateCaptionButtonsState();
    m_rectRedraw.SetRectEmpty();
}

// Can be called again at any time: the buttons are created only while the list is empty, and later
// calls just place them anew.
void CDARADialogLook::UpdateCaptionButtons()
{
    if (!IsOwnerDrawCaption())
        return;
    const DWORD style = m_Dlg.GetStyle();
    CMenu* sysMenu = m_Dlg.GetSystemMenu(FALSE);
    if (m_lstCaptionSysButtons.IsEmpty() && (style & WS_SYSMENU) && sysMenu && ::IsMenu(sysMenu->GetSafeHmenu())) {
        // The order of creation is the order from the right edge inwards, since the layout below
        // walks the list from its head.
        m_lstCaptionSysButtons.AddTail(new CDARADialogCaptionButton(kHitClose));
        if (style & WS_MAXIMIZEBOX)
            m_lstCaptionSysButtons.AddTail(new CDARADialogCaptionButton(kHitMaximize));
        if (style & WS_MINIMIZEBOX)
            m_lstCaptionSysButtons.AddTail(new CDARADialogCaptionButton(kHitMinimize));
        // On a frame the bit is another style: only dialogs have a help button.
        if ((style & DS_CONTEXTHELP) && !m_Dlg.IsKindOf(RUNTIME_CLASS(CPropertySheet)) && !m_Dlg.IsFrameWnd())
            m_lstCaptionSysButtons.AddTail(new CDARADialogCaptionButton(kHitHelp));
    }
    const CRect caption = GetCaptionRect();
    CDARAVisualManager* vm = CDARAVisualManager::GetInstance();
    // A manager that places the buttons itself returns TRUE. Otherwise they are set side by side
    // from the right: with a caption ending at 392 and buttons 20 wide, close gets 372 to 392 and
    // the next one 352 to 372. In a caption 23 high a button of 25 is cut to 21 and starts one
    // pixel down.
    if (!vm->OnUpdateNcButtons(&m_Dlg, m_lstCaptionSysButtons, caption)) {
        const CSize size = vm->GetNcBtnSize(FALSE);
        const int h = std::min<int>(size.cy, caption.Height() - 2);
        const int top = caption.top + std::max<int>(0, (caption.Height() - h) / 2);
        int right = caption.right;
        for (POSITION pos = m_lstCaptionSysButtons.GetHeadPosition(); pos;) {
            auto* button = static_cast<CDARACaptionButton*>(m_lstCaptionSysButtons.GetNext(pos));
            button->m_rect.SetRect(right - size.cx, top, right, top + h);
            right -= size.cx;
        }
    }
    // Sent, not posted, so the window has handled it before the frame is repainted.
    m_Dlg.SendMessage(VUZU_ONAFTERUPDATECAPTION);
    RedrawFrame();
}

void CDARADialogLook::UpdateCaptionButtonsState()
{
    CMenu* sysMenu = m_Dlg.GetSafeHwnd() ? m_Dlg.GetSystemMenu(FALSE) : nullptr;
    if (!(m_Dlg.GetSafeHwnd() && (m_Dlg.GetStyle() & WS_SYSMENU)) || !sysMenu)
        return;
    for (POSITION pos = m_lstCaptionSysButtons.GetHeadPosition(); pos;) {
        auto* button = static_cast<CDARADialogCaptionButton*>(m_lstCaptionSysButtons.GetNext(pos));
        UINT command = 0;
        switch (button->m_nHitCode) {
        case kHitClose:
            command = SC_CLOSE;
            break;
        case kHitMaximize:
            command = SC_MAXIMIZE;
            break;
        case kHitMinimize:
            command = SC_MINIMIZE;
            break;
        default:
            // The help button has no state to read from the system menu and keeps the one it has.
            continue;
        }
        const UINT state = ::GetMenuState(sysMenu->GetSafeHmenu(), command, MF_BYCOMMAND);
        // GetMenuState returns -1 for a command the menu lacks. That value has every bit set and
        // would read as grayed, so it is tested first and leaves the button enabled.
        button->m_bEnabled = state == (UINT)-1 || !(state & (MF_GRAYED | MF_DISABLED));
    }
    m_Dlg.SendMessage(VUZU_ONAFTERUPDATECAPTION);
    RedrawFrame();
}

BOOL CDARADialogLook::OnNcCalcSize(BOOL, NCCALCSIZE_PARAMS* lpncsp)
{
    // WS_CAPTION is two bits, WS_BORDER and WS_DLGFRAME, and either one passes this test. That is
    // why the look stays engaged after ApplyCaptionStyle has taken WS_BORDER away. With neither
    // bit the flag is cleared, and nothing in this function sets it again.
    if (!(m_Dlg.GetStyle() & WS_CAPTION))
        m_bVisualManagerNCArea = FALSE;
    if (!IsOwnerDrawCaption())
        return FALSE;
    // Moving the top down reserves the caption's strip. When maximized, TRUE ends the calculation
    // here, so the client area fills all the rest; otherwise FALSE lets the owner's own handling
    // go on from the lowered rectangle.
    lpncsp->rgrc[0].top += GetCaptionHeight();
    return m_Dlg.IsZoomed();
}

BOOL CDARADialogLook::OnNcPaint()
{
    if (!IsOwnerDrawCaption() || DARAGlobals().m_bSuspendNcPaint)
        return FALSE;
    return CDARAVisualManager::GetInstance()->OnNcPaint(&m_Dlg, m_lstCaptionSysButtons, m_rectRedraw);
}

// Takes a screen point. Zero means the look has no answer, and HandleCaptionMessage then leaves
// the message to the owner.
UINT CDARADialogLook::HitTest(CPoint point) const
{
    if (!IsOwnerDrawCaption())
        return 0;
    m_Dlg.ScreenToClient(&point);
    const BOOL minimized = m_Dlg.IsIconic();
    point.Offset(::GetSystemMetrics(SM_CXFRAME), ::GetSystemMetrics(SM_CYFRAME) + (minimized ? 0 : GetCaptionHeight()));
    // Buttons come before the caption because they lie inside it and would otherwise be reported
    // as HTCAPTION.
    for (POSITION pos = m_lstCaptionSysButtons.GetHeadPosition(); pos;) {
        auto* button = static_cast<CDARADialogCaptionButton*>(m_lstCaptionSysButtons.GetNext(pos));
        if (button->m_rect.PtInRect(point))
            return static_cast<UINT>(button->m_nHitCode);
    }
    const CRect caption = GetCaptionRect();
    if (!caption.PtInRect(point))
        return 0;
    if (m_Dlg.GetExStyle() & WS_EX_TOOLWINDOW)
        return HTCAPTION;
    // The left end of the caption acts as the system menu icon: with a small icon of 16, the first
    // 18 pixels count, and more when maximized. Tool windows have returned above and get no such
    // zone.
    int icon = ::GetSystemMetrics(SM_CXSMICON) + 2;
    if (m_Dlg.IsZoomed())
        icon += ::GetSystemMetrics(SM_CXFRAME);
    return point.x < caption.left + icon ? HTSYSMENU : HTCAPTION;
}

CDARADialogCaptionButton* CDARADialogLook::FindCaptionButton(int nHit) const
{
    for (POSITION pos = m_lstCaptionSysButtons.GetHeadPosition(); pos;) {
        auto* button = static_cast<CDARADialogCaptionButton*>(m_lstCaptionSysButtons.GetNext(pos));
        if (button->m_nHitCode == nHit)
            return button;
    }
    return nullptr;
}

// m_rectRedraw narrows the painting to one button. WM_NCPAINT has to be sent, not posted, because
// OnNcPaint reads the rectangle during the call and it is emptied right after.
void CDARADialogLook::RedrawCaptionButton(CDARACaptionButton* pButton)
{
    if (!pButton || !m_Dlg.GetSafeHwnd())
        return;
    m_rectRedraw = pButton->m_rect;
    m_Dlg.SendMessage(WM_NCPAINT);
    m_rectRedraw.SetRectEmpty();
    m_Dlg.UpdateWindow();
}

void CDARADialogLook::OnNcMouseMove(UINT, CPoint point)
{
    if (IsOwnerDrawCaption())
        OnTrackCaptionButtons(point);
}

// While the look holds the capture, moves outside the client area arrive here too, in client
// coordinates. Converting them to screen coordinates lets both kinds of move share one tracking
// routine.
void CDARADialogLook::OnMouseMove(CPoint point)
{
    if (!IsOwnerDrawCaption())
        return;
    m_Dlg.ClientToScreen(&point);
    OnTrackCaptionButtons(point);
}

void CDARADialogLook::OnTrackCaptionButtons(CPoint point)
{
    if (GetActiveMenu())
        return;
    const int oldHot = m_nHotSysButton;
    const UINT hit = HitTest(point);
    CDARADialogCaptionButton* button = FindCaptionButton(static_cast<int>(hit));
    // A disabled button is never hot, so it can be neither highlighted nor pressed.
    m_nHotSysButton = (button && button->m_bEnabled) ? button->m_nHitCode : 0;
    if (m_nHotSysButton != oldHot) {
        // Either lookup may find nothing: code 0 stands for no button, and no button in the list
        // carries it.
        if (CDARADialogCaptionButton* hot = FindCaptionButton(m_nHotSysButton)) {
            hot->m_bHighlighted = TRUE;
            RedrawCaptionButton(hot);
        }
        if (CDARADialogCaptionButton* old = FindCaptionButton(oldHot)) {
            old->m_bHighlighted = FALSE;
            RedrawCaptionButton(old);
        }
    }
    // The capture is taken on entering the first button and given back on leaving the last, which
    // is how the look notices the mouse going away. Moving from one button straight to the next
    // keeps it. While a button is pressed nothing changes here, so the release still arrives after
    // the mouse was dragged off.
    if (m_nHitSysButton == 0) {
        if (oldHot == 0 && m_nHotSysButton != 0)
            m_Dlg.SetCapture();
        else if (oldHot != 0 && m_nHotSysButton == 0 && ::GetCapture() == m_Dlg.m_hWnd)
            ::ReleaseCapture();
    }
}

// Relies on the hot button from the last move and not on the point. The capture held over a hot
// button is also what makes the press arrive as WM_LBUTTONDOWN although the button lies outside
// the client area.
BOOL CDARADialogLook::OnLButtonDown(CPoint)
{
    CDARADialogCaptionButton* hot = FindCaptionButton(m_nHotSysButton);
    if (!hot)
        return FALSE;
    m_nHitSysButton = m_nHotSysButton;
    hot->m_bPushed = TRUE;
    RedrawCaptionButton(hot);
    return TRUE;
}

UINT CDARADialogLook::CaptionButtonCommand(int nHit) const
{
    switch (nHit) {
    case kHitClose:
        return SC_CLOSE;
    case kHitMaximize:
        return m_Dlg.IsZoomed() ? SC_RESTORE : SC_MAXIMIZE;
    case kHitMinimize:
        return m_Dlg.IsIconic() ? SC_RESTORE : SC_MINIMIZE;
    case kHitHelp:
        return SC_CONTEXTHELP;
    default:
        return 0;
    }
}

BOOL CDARADialogLook::OnLButtonUp(CPoint)
{
    if (!IsOwnerDrawCaption())
        return FALSE;
    const int pressed = m_nHitSysButton;
    if (pressed != kHitClose && pressed != kHitMaximize && pressed != kHitMinimize && pressed != kHitHelp)
        return FALSE;
    // Saved first, because StopCaptionButtonsTracking sets both codes to 0. After pressing close
    // and dragging off, hot is 0 and pressed is 19: the release is used up, but no command goes
    // out.
    const int hot = m_nHotSysButton;
    StopCaptionButtonsTracking();
    // Posted, so that closing or resizing starts only after this handler has returned.
    if (hot == pressed)
        m_Dlg.PostMessage(WM_SYSCOMMAND, CaptionButtonCommand(pressed));
    return TRUE;
}

// The buttons are looked up and repainted before the codes are cleared, since the codes are the
// only way to find them. The capture is released only if this window holds it.
void CDARADialogLook::StopCaptionButtonsTracking()
{
    if (CDARADialogCaptionButton* pressed = FindCaptionButton(m_nHitSysButton)) {
        pressed->m_bPushed = FALSE;
        RedrawCaptionButton(pressed);
    }
    if (CDARADialogCaptionButton* hot = FindCaptionButton(m_nHotSysButton)) {
        hot->m_bHighlighted = FALSE;
        RedrawCaptionButton(hot);
    }
    m_nHitSysButton = m_nHotSysButton = 0;
    if (::GetCapture() == m_Dlg.GetSafeHwnd())
        ::ReleaseCapture();
}

void CDARADialogLook::OnWindowPosChanged(WINDOWPOS* lpwndpos)
{
    if (m_bWindowPosChanging || !lpwndpos)
        return;
    if ((lpwndpos->flags & SWP_NOSIZE) && !(lpwndpos->flags & SWP_FRAMECHANGED))
        return;
    if (!IsOwnerDrawCaption())
        return;
    // Setting a window region sends WM_WINDOWPOSCHANGED again; the flag stops that from recursing.
    m_bWindowPosChanging = TRUE;
    m_bIsWindowRgn = CDARAVisualManager::GetInstance()->OnSetWindowRegion(&m_Dlg, CSize(lpwndpos->cx, lpwndpos->cy));
    m_bWindowPosChanging = FALSE;
}

void CDARADialogLook::OnGetMinMaxInfo(MINMAXINFO* lpMMI)
{
    const DWORD style = m_Dlg.GetStyle();
    // A window with the system's caption keeps the system's limits. Once WS_BORDER is gone, the
    // work area has to be applied here, or the maximized window could cover the taskbar.
    if ((style & WS_CAPTION) && (style & WS_BORDER))
        return;
    CRect window;
    // A minimized window's rectangle does not tell where it belongs, so its restored position
    // chooses the monitor.
    if (m_Dlg.IsIconic()) {
        WINDOWPLACEMENT placement = {sizeof(placement)};
        m_Dlg.GetWindowPlacement(&placement);
        window = placement.rcNormalPosition;
    } else {
        m_Dlg.GetWindowRect(&window);
    }
    CRect work, monitor(0, 0, 0, 0);
    MONITORINFO info = {sizeof(info)};
    if (::GetMonitorInfoW(::MonitorFromPoint(window.CenterPoint(), MONITOR_DEFAULTTONEAREST), &info)) {
        work = info.rcWork;
        monitor = info.rcMonitor;
    } else {
        ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    }
    const int edges = DARAGlobals().m_nAutoHideTaskbarEdges;
    // The position counts from the monitor's corner. On a monitor of 1920 by 1080 with a work area
    // down to 1040 and only bit 1 set, the position is (2, 0) and the size 1918 by 1040.
    lpMMI->ptMaxPosition.x = work.left - monitor.left + ((edges & 0x1) ? 2 : 0);
    lpMMI->ptMaxPosition.y = work.top - monitor.top + ((edges & 0x4) ? 2 : 0);
    lpMMI->ptMaxSize.x = (work.right - monitor.left - ((edges & 0x2) ? 2 : 0)) - lpMMI->ptMaxPosition.x;
    lpMMI->ptMaxSize.y = (work.bottom - monitor.top - ((edges & 0x8) ? 2 : 0)) - lpMMI->ptMaxPosition.y;
}

// The old flag is read before it is replaced. A maximize gives TRUE, the restore after it gives
// TRUE once more, and further plain sizing gives FALSE.
BOOL CDARADialogLook::SizeNeedsDefault(UINT nType, BOOL& bWasMaximized)
{
    const BOOL needed = nType == SIZE_MINIMIZED || nType == SIZE_MAXIMIZED || bWasMaximized;
    bWasMaximized = nType == SIZE_MAXIMIZED;
    return needed;
}

void CDARADialogLook::OnSetText(LRESULT lDefaultResult)
{
    if (lDefaultResult && m_bVisualManagerStyle && m_bVisualManagerNCArea && m_Dlg.GetSafeHwnd())
        m_Dlg.RedrawWindow(nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
}

BOOL CDARADialogLook::HandleCaptionMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    // The cast to short keeps the sign: on a monitor left of the primary one, 0xFFF6 has to become
    // -10, not 65526. The point has meaning only for the mouse messages.
    const CPoint point(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
    result = 0;
    switch (message) {
    case WM_NCPAINT:
        return OnNcPaint();
    case WM_NCMOUSEMOVE:
        OnNcMouseMove(static_cast<UINT>(wParam), point);
        return FALSE;
    case WM_MOUSEMOVE:
        OnMouseMove(point);
        return FALSE;
    case WM_LBUTTONDOWN:
        return OnLButtonDown(point);
    case WM_LBUTTONUP:
        return OnLButtonUp(point);
    case WM_NCHITTEST:
        result = HitTest(point);
        return result != 0;
    case WM_NCCALCSIZE:
        return OnNcCalcSize(static_cast<BOOL>(wParam), reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam));
    case WM_WINDOWPOSCHANGED: {
        auto* pos = reinterpret_cast<WINDOWPOS*>(lParam);
        // Plain size changes are left to WM_SIZE below, which builds a WINDOWPOS from the current
        // window rectangle with SWP_FRAMECHANGED set, so that the region follows the new size.
        if (pos && (pos->flags & SWP_FRAMECHANGED))
            OnWindowPosChanged(pos);
        return FALSE;
    }
    case WM_GETMINMAXINFO:
        OnGetMinMaxInfo(reinterpret_cast<MINMAXINFO*>(lParam));
        return FALSE;
    case WM_SIZE:
        if (IsOwnerDrawCaption()) {
            CRect window;
            m_Dlg.GetWindowRect(&window);
            WINDOWPOS pos = {m_Dlg.m_hWnd, nullptr, window.left, window.top, window.Width(), window.Height(),
                             SWP_FRAMECHANGED};
            OnWindowPosChanged(&pos);
        }
        UpdateCaptionButtons();
        return FALSE;
    default:
        return FALSE;
    }
}
