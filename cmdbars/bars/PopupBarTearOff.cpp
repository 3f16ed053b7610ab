// Tearing a menu off into a floating toolbar by the strip at its top.
#include "cmdbars/bars/PopupBar.h"

#include "cmdbars/bars/CommandBars.h"
#include "cmdbars/bars/Control.h"
#include "cmdbars/bars/Controls.h"
#include "cmdbars/bars/ToolBar.h"
#include "cmdbars/common/MouseTracker.h"

#include "classlib/MouseParams.h"

namespace {

// Serves both as the margin around the strip in which the menu stays and as the gap between the
// mouse and the toolbar's bottom edge.
constexpr int kKeepDistance = 10;

}  // namespace

void CTKPPopupBar::OnLButtonDown(UINT flags, CPoint point)
{
    if (TearOffPopup && m_rcTearOff.PtInRect(point) && !IsCustomizeMode()) {
        TrackTearOff();
        return;
    }
    CTKPCommandBar::OnLButtonDown(flags, point);
}

CTKPToolBar* CTKPPopupBar::TearOffToolBar()
{
    CTKPCommandBars* commandBars = GetCommandBars();
    if (!commandBars)
        return nullptr;
    // A toolbar that already has this id is shown again with the controls it holds; the menu's
    // present controls are not copied into it.
    if (CTKPToolBar* existing = commandBars->FindBar(TearOffId)) {
        existing->SetPosition(TKPBAR_FLOATING);
        existing->SetVisible(TRUE);
        return existing;
    }
    CTKPToolBar* bar = commandBars->AddCustomToolBar(TearOffCaption, static_cast<UINT>(TearOffId), TRUE);
    if (!bar)
        return nullptr;
    bar->MRUWidth = TearOffWidth;
    for (int i = 0; i < Controls->GetCount(); ++i) {
        CTKPControl* control = Controls->GetAt(i);
        if (control->GetID() == TKP_ID_EXPAND_MENU && control->m_bTemporary)
            continue;
        // Clones can arrive hidden because the menu was scrolled or kept rare commands back.
        // Neither applies to the toolbar, so these two flags are cleared and other reasons for
        // hiding stay.
        if (CTKPControl* copy = bar->GetControls()->AddClone(control, -1, FALSE))
            copy->HideFlags &= ~static_cast<DWORD>(TKPHIDE_SCROLL | TKPHIDE_MRU);
    }
    return bar;
}

// Runs its own message loop for as long as the popup's window holds the mouse capture, so it
// returns only when the drag is over. Whether the toolbar is visible at that moment decides the
// outcome: if it is, the menus close; otherwise the menu is shown again.
void CTKPPopupBar::TrackTearOff()
{
    if (!m_hWnd)
        return;
    const HWND hwnd = m_hWnd;
    CTKPMouseTracker* tracker = GetMouseTracker();
    InternalAddRef();  // the menus may close under the drag
    tracker->LockAll(TRUE);
    m_bTearing = TRUE;
    ::SetCursor(::LoadCursorW(nullptr, IDC_SIZEALL));
    ::SetCapture(hwnd);
    CRect keep = m_rcTearOff;
    ClientToScreen(&keep);
    keep.InflateRect(kKeepDistance, kKeepDistance);
    m_pTearOffBar = nullptr;
    m_szTearOffBar = CSize(0, 0);
    while (::GetCapture() == hwnd) {
        MSG msg;
        // Zero means WM_QUIT, which this loop has now consumed; it is posted again so that the
        // outer message loop ends too.
        if (!::GetMessageW(&msg, nullptr, 0, 0)) {
            ::PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        if (msg.message == WM_LBUTTONUP || (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE))
            break;
        if (msg.message != WM_MOUSEMOVE || msg.hwnd != hwnd) {
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
            continue;
        }
        // Under capture the client coordinates turn negative left of or above the window, so they
        // must be read as signed values.
        CPoint point(GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam));
        ::ClientToScreen(hwnd, &point);
        if (keep.PtInRect(point)) {
            // Back at the strip: the menu again.
            if (m_pTearOffBar && m_pTearOffBar->GetSafeHwnd())
                m_pTearOffBar->ShowWindow(SW_HIDE);
            ::ShowWindow(hwnd, SW_SHOWNA);
            continue;
        }
        ::ShowWindow(hwnd, SW_HIDE);
        if (!m_pTearOffBar) {
            m_pTearOffBar = TearOffToolBar();
            if (m_pTearOffBar && m_pTearOffBar->GetSafeHwnd()) {
                m_szTearOffBar = m_pTearOffBar->CalcDynamicLayout(-1, TKPLM_HORZ | TKPLM_MRUWIDTH | TKPLM_COMMIT);
                m_pTearOffBar->OnUpdateCmdUI(TRUE);
            }
        }
        // The toolbar is centred above the mouse: at (500, 300) a 200 by 60 bar starts at x 400
        // and spans y 230 to 290.
        if (m_pTearOffBar && m_pTearOffBar->GetSafeHwnd())
            m_pTearOffBar->SetWindowPos(nullptr, point.x - m_szTearOffBar.cx / 2,
                                        point.y - m_szTearOffBar.cy - kKeepDistance, m_szTearOffBar.cx,
                                        m_szTearOffBar.cy, SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    }
    if (::GetCapture() == hwnd)
        ::ReleaseCapture();
    m_bTearing = FALSE;
    tracker->LockAll(FALSE);
    CTKPToolBar* torn = m_pTearOffBar;
    m_pTearOffBar = nullptr;
    if (torn && torn->GetSafeHwnd() && torn->IsWindowVisible()) {
        tracker->CloseAllTracking();
    } else {
        if (torn)
            torn->SetVisible(FALSE);  // dropped back on the menu: no toolbar
        // Messages dispatched during the drag may have destroyed the window, hence the saved
        // handle and this test.
        if (::IsWindow(hwnd))
            ::ShowWindow(hwnd, SW_SHOWNA);
    }
    // This may drop the last reference, so no member may be used after it.
    InternalRelease();
}
