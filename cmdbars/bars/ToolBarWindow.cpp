// The toolbar's window: clicks beside its controls (a press drags the bar, a
// double click toggles it between its docked and floating places), the
// borders of a floating toolbar that resize it, the toolbars menu on a right
// click, activation, focus and Tab inside a dialog, and the layout of a
// floating toolbar with its caption row.
#include "cmdbars/bars/ToolBar.h"

#include "cmdbars/bars/CommandBars.h"
#include "cmdbars/bars/Control.h"
#include "cmdbars/bars/Controls.h"
#include "cmdbars/common/MouseTracker.h"

#include <algorithm>

namespace {

// The bar may dock at one of the four sides or float.
constexpr DWORD kDockingFlags = TKPDOCK_TOP | TKPDOCK_BOTTOM | TKPDOCK_LEFT | TKPDOCK_RIGHT | TKPDOCK_FLOAT;

}  // namespace

BEGIN_MESSAGE_MAP(CTKPToolBar, CTKPCommandBar)
    ON_WM_MOUSEACTIVATE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_NCHITTEST()
    ON_WM_NCLBUTTONDOWN()
    ON_WM_RBUTTONDOWN()
    ON_WM_SETFOCUS()
    ON_WM_CLOSE()
    ON_MESSAGE(WM_SIZEPARENT, OnSizeParent)
    ON_MESSAGE(WM_FLOATSTATUS, OnFloatStatus)
    ON_MESSAGE(WM_NCACTIVATE, OnNcActivateMessage)
END_MESSAGE_MAP()

LRESULT CTKPToolBar::OnNcActivateMessage(WPARAM wParam, LPARAM lParam)
{
    // The bar draws its own caption: activation paints nothing.
    if (wParam)
        return 0;
    return DefWindowProc(WM_NCACTIVATE, wParam, lParam);
}

LRESULT CTKPToolBar::OnSizeParent(WPARAM, LPARAM lParam)
{
    auto* layout = reinterpret_cast<AFX_SIZEPARENTPARAMS*>(lParam);
    if (!layout || m_pDockBar || !IsVisible() || !(GetStyle() & WS_VISIBLE))
        return 0;
    DWORD mode = TKPLM_HORZ | TKPLM_HORZDOCK | TKPLM_COMMIT;
    if (Flags & TKPBARFLAG_STRETCHED)
        mode |= TKPLM_STRETCH;
    if (Flags & TKPBARFLAG_HIDEWRAP)
        mode |= TKPLM_HIDEWRAP;
    if (!layout->hDWP)
        mode &= ~static_cast<DWORD>(TKPLM_COMMIT);
    const CRect available = layout->rect;
    CSize size = CalcDockingLayout(available.Width(), mode);
    size.cx = std::min<LONG>(size.cx, available.Width());
    size.cy = std::min<LONG>(size.cy, available.Height());
    CRect rect(available.left, available.top, available.left + size.cx, available.top + size.cy);
    layout->rect.top += size.cy;
    AfxRepositionWindow(layout, m_hWnd, &rect);
    Invalidate(FALSE);
    return 0;
}

LRESULT CTKPToolBar::OnFloatStatus(WPARAM wParam, LPARAM)
{
    if (wParam & FS_SYNCACTIVE)
        return (GetStyle() & MFS_SYNCACTIVE) ? 1 : 0;
    CTKPCommandBars* commandBars = GetCommandBars();
    const BOOL sync = commandBars ? commandBars->options->syncFloatingBars : TRUE;
    if (Position != TKPBAR_FLOATING || !m_bVisible || !sync)
        return 0;
    CWnd* top = GetTopLevelParent();
    const HWND topWnd = top ? top->GetSafeHwnd() : nullptr;
    if ((wParam & FS_DEACTIVATE) && ::GetActiveWindow() != topWnd)
        ShowWindow(SW_HIDE);
    if ((wParam & FS_ACTIVATE) && !IsWindowVisible() && ::GetActiveWindow() == topWnd) {
        HWND foreground = ::GetForegroundWindow();
        if (foreground && ::IsWindowVisible(foreground) && !::IsIconic(foreground))
            ShowWindow(SW_SHOWNA);
    }
    if (wParam & FS_SHOW)
        ShowWindow(SW_SHOWNA);
    if (wParam & FS_HIDE)
        ShowWindow(SW_HIDE);
    if (wParam & FS_ENABLE)
        EnableWindow(TRUE);
    if (wParam & FS_DISABLE)
        EnableWindow(FALSE);
    return 0;
}

int CTKPToolBar::OnMouseActivate(CWnd* topLevel, UINT hitTest, UINT message)
{
    if (Position == TKPBAR_FLOATING || IsCustomizeMode())
        return MA_NOACTIVATE;
    // A click on the bar leaves the focus where it is inside a floating mini
    // frame of the active window (a palette being typed into).
    if (CWnd* focus = CWnd::GetFocus(); focus && topLevel && topLevel->GetSafeHwnd()) {
        for (HWND wnd = focus->GetSafeHwnd(); wnd; wnd = ::GetParent(wnd)) {
            CWnd* known = CWnd::FromHandlePermanent(wnd);
            if (known && known->IsKindOf(RUNTIME_CLASS(CMiniFrameWnd))) {
                if (::GetAncestor(wnd, GA_ROOTOWNER) == topLevel->GetSafeHwnd())
                    return MA_NOACTIVATE;
                break;
            }
        }
    }
    return CTKPCommandBar::OnMouseActivate(topLevel, hitTest, message);
}

void CTKPToolBar::OnLButtonDown(UINT flags, CPoint point)
{
    if (Position == TKPBAR_FLOATING)
        SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    if (Controls->HitTest(point)) {
        CTKPCommandBar::OnLButtonDown(flags, point);
        return;
    }
    // Beside the controls: no menu stays open, and the press drags the bar.
    if (CTKPMouseTracker* tracker = CTKPMouseTracker::GetIfAny())
        tracker->CloseAllTracking();
    if (m_pDockContext && (GetFlags() & kDockingFlags)) {
        CPoint screen = point;
        ClientToScreen(&screen);
        m_pDockContext->StartDrag(screen);
    }
}

void CTKPToolBar::OnLButtonDblClk(UINT flags, CPoint point)
{
    if (Controls->HitTest(point) || !m_pDockContext) {
        CTKPCommandBar::OnLButtonDblClk(flags, point);
        return;
    }
    m_pDockContext->ToggleDocking();
}

LRESULT CTKPToolBar::OnNcHitTest(CPoint point)
{
    if (Position != TKPBAR_FLOATING || IsHelpMode())
        return CTKPCommandBar::OnNcHitTest(point);
    CRect window;
    GetWindowRect(&window);
    if (!window.PtInRect(point))
        return HTNOWHERE;
    // The outer 3 pixels are the resize borders.
    constexpr int kBorder = 3;
    if (point.y < window.top + kBorder)
        return HTTOP;
    if (point.y >= window.bottom - kBorder)
        return HTBOTTOM;
    if (point.x < window.left + kBorder)
        return HTLEFT;
    if (point.x >= window.right - kBorder)
        return HTRIGHT;
    return HTCLIENT;
}

void CTKPToolBar::OnNcLButtonDown(UINT hitTest, CPoint point)
{
    // The borders a hit test answers: a floating bar's sides, and a dialog
    // bar's edges and corners, docked too.
    const BOOL border = hitTest >= HTLEFT && hitTest <= HTBOTTOMRIGHT;
    if (!border || !m_pDockContext || (Position != TKPBAR_FLOATING && !IsDialogBar())) {
        CTKPCommandBar::OnNcLButtonDown(hitTest, point);
        return;
    }
    if (CWnd* top = GetTopLevelParent(); top && top != this)
        top->SetActiveWindow();
    SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    if (CTKPMouseTracker* tracker = CTKPMouseTracker::GetIfAny())
        tracker->CloseAllTracking();
    m_pDockContext->StartResize(static_cast<int>(hitTest), point);
}

void CTKPToolBar::OnRButtonDown(UINT flags, CPoint point)
{
    if (IsCustomizeMode()) {
        CTKPCommandBar::OnRButtonDown(flags, point);
        return;
    }
    SetTrackingMode(0, TRUE, FALSE);
    SetSelected(-1);
    CTKPCommandBars* commandBars = GetCommandBars();
    if (!commandBars)
        return;
    CPoint screen = point;
    ClientToScreen(&screen);
    commandBars->ShowToolbarsMenu(this, screen.x, screen.y);
}

void CTKPToolBar::OnSetFocus(CWnd* oldWindow)
{
    CTKPCommandBar::OnSetFocus(oldWindow);
    if (!m_hwndFocus && oldWindow)
        m_hwndFocus = oldWindow->GetSafeHwnd();
    // A toolbar placed in a dialog is worked by the keyboard once focused.
    if (!m_pDockContext)
        SetTrackingMode(1, TRUE, TRUE);
}

int CTKPToolBar::OnHookKeyDown(UINT key, LPARAM keyData)
{
    if (!m_pDockContext && key == VK_TAB && m_hWnd) {
        if (HWND parent = ::GetParent(m_hWnd)) {
            const BOOL previous = ::GetKeyState(VK_SHIFT) < 0;
            if (HWND next = ::GetNextDlgTabItem(parent, m_hWnd, previous))
                ::SetFocus(next);
            if (::GetFocus() != m_hWnd)
                SetTrackingMode(0, TRUE, FALSE);
            return TKPHOOK_HANDLED;
        }
    }
    return CTKPCommandBar::OnHookKeyDown(key, keyData);
}

CSize CTKPToolBar::CalcDynamicLayout(int length, DWORD mode)
{
    CTKPBarPaintManager* manager = GetPaintManager();
    CClientDC dc(m_hWnd ? this : nullptr);
    // The caption row above the controls: the gripper's height plus 4.
    const int caption = manager->DrawGripper(&dc, this, FALSE).cy;
    CRect borders(3, caption + 4, 3, 3);
    CTKPControl* close = nullptr;
    if (Type != TKPBARTYPE_MENUBAR && Closeable)
        close = GetCloseButton();
    CTKPCommandBars* commandBars = GetCommandBars();
    CTKPControl* expand = m_bShowExpandButton && commandBars ? GetExpandButton() : nullptr;
    CSize size = LayoutControls(length, mode, borders, 0);
    int right = size.cx - 3;
    if (close) {
        close->HideFlags &= ~static_cast<DWORD>(TKPHIDE_GENERIC);
        close->SetRect(CRect(right - caption, 3, right, 3 + caption));
        right -= caption;
    }
    const BOOL expandWanted = !commandBars || commandBars->options->showExpandButtonAlways;
    if (expand && expandWanted && right - caption >= 3) {
        expand->HideFlags &= ~static_cast<DWORD>(TKPHIDE_GENERIC);
        expand->SetRect(CRect(right - caption, 3, right, 3 + caption));
        expand->m_bWrap = TRUE;
    }
    return size;
}

void CTKPToolBar::OnResize(const CRect& rect, UINT hitCode)
{
    // The bar lays out for the new width and takes the height it needs.
    MRUWidth = std::max<int>(rect.Width(), 1);
    CSize size = CalcDynamicLayout(rect.Width(), TKPLM_HORZ | TKPLM_MRUWIDTH | TKPLM_COMMIT);
    CRect placed = rect;
    if (hitCode == HTLEFT || hitCode == HTTOPLEFT || hitCode == HTBOTTOMLEFT)
        placed.left = placed.right - size.cx;
    else
        placed.right = placed.left + size.cx;
    if (hitCode == HTTOP || hitCode == HTTOPLEFT || hitCode == HTTOPRIGHT)
        placed.top = placed.bottom - size.cy;
    else
        placed.bottom = placed.top + size.cy;
    SetWindowPos(nullptr, placed.left, placed.top, placed.Width(), placed.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
}
