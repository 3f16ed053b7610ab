// A bar torn off a popup menu: the mini frame that already holds the new bar
// follows the mouse in a loop of its own until the button comes up (the bar
// stays floating there) or the user cancels (the bar is thrown away and the
// menu shows again).
#include "officeui/docking/DARAMiniFrameWnd.h"

#include "officeui/docking/DARADockManager.h"
#include "officeui/docking/DARAGlobalUtils.h"
#include "officeui/foundation/DARAGlobals.h"
#include "officeui/frames/DARAFrameImpl.h"
#include "officeui/frames/DARAFrameWnd.h"
#include "officeui/frames/DARAMDIFrameWnd.h"
#include "officeui/frames/DARAOleFrames.h"
#include "officeui/toolbars/DARAPopupMenu.h"
#include "officeui/toolbars/DARAToolBar.h"
#include "officeui/toolbars/DARAToolbarMenuButton.h"

namespace {

// The frame implementation that keeps the torn-off bars of a frame.
CDARAFrameImpl* TearOffOwner(HWND hFrame)
{
    CWnd* wnd = CWnd::FromHandlePermanent(hFrame);
    if (auto* frame = DYNAMIC_DOWNCAST(CDARAFrameWnd, wnd))
        return &frame->GetFrameImpl();
    if (auto* mdi = DYNAMIC_DOWNCAST(CDARAMDIFrameWnd, wnd))
        return &mdi->GetFrameImpl();
    if (auto* ip = DYNAMIC_DOWNCAST(CDARAOleIPFrameWnd, wnd))
        return &ip->GetFrameImpl();
    if (auto* doc = DYNAMIC_DOWNCAST(CDARAOleDocIPFrameWnd, wnd))
        return &doc->GetFrameImpl();
    return nullptr;
}

// How many pending paint messages are handled before the move starts; a
// window that never validates must not hold the loop.
const int kMaxPendingPaints = 64;
// The cursor stays this far below the frame's top while it moves.
const int kGripDepth = 5;

}  // namespace

int CDARAMiniFrameWnd::StartTearOff(CDARAPopupMenu* pMenu)
{
    const HWND popup = pMenu ? pMenu->GetSafeHwnd() : nullptr;
    if (popup) {
        pMenu->ShowWindow(SW_HIDE);
        CDARAToolbarMenuButton* button = pMenu->GetParentButton();
        CDARAToolBar* toolbar = pMenu->GetParentToolBar();
        if (button && toolbar && toolbar->GetSafeHwnd()) {
            CRect rect = button->GetRedrawRect();
            rect.InflateRect(4, 4);
            toolbar->InvalidateRect(&rect);
            toolbar->UpdateWindow();
        }
    }
    CDARABaseControlBar* bar = GetFirstControlBar();
    if (!bar) {
        if (::IsWindow(popup))
            ::ShowWindow(popup, SW_SHOWNOACTIVATE);
        return 0;
    }
    // Everything the loop needs is kept apart from this object: a message
    // dispatched on the way may take the frame down.
    const HWND self = GetSafeHwnd();
    const HWND hBar = bar->GetSafeHwnd();
    const HWND owner = m_hParentWnd;
    MSG msg;
    for (int i = 0; i < kMaxPendingPaints && ::PeekMessageW(&msg, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE); ++i)
        ::DispatchMessageW(&msg);
    // Another window holding the mouse refuses the tear-off as a cancel
    // does: no bar is left floating, and the menu comes back.
    int accepted = ::GetCapture() ? 0 : -1;
    if (accepted < 0)
        ::SetCapture(hBar);
    CRect window;
    GetWindowRect(&window);
    const int offset = window.Width() / 2;
    if (accepted < 0)
        ::SetCursorPos(window.left + offset, window.top + kGripDepth);

    while (accepted < 0) {
        if (::GetCapture() != hBar) {
            accepted = 0;
            break;
        }
        const BOOL got = ::GetMessageW(&msg, nullptr, 0, 0);
        if (got <= 0) {
            ::PostQuitMessage(static_cast<int>(msg.wParam));
            accepted = 0;
            break;
        }
        switch (msg.message) {
        case WM_MOUSEMOVE: {
            CPoint cursor(static_cast<short>(LOWORD(msg.lParam)), static_cast<short>(HIWORD(msg.lParam)));
            ::ClientToScreen(msg.hwnd, &cursor);
            ::SetWindowPos(self, nullptr, cursor.x - offset, cursor.y - kGripDepth, 0, 0,
                           SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            break;
        }
        case WM_LBUTTONUP:
            accepted = 1;
            break;
        case WM_RBUTTONDOWN:
            accepted = 0;
            break;
        case WM_KEYDOWN:
            if (msg.wParam == VK_ESCAPE)
                accepted = 0;
            break;
        default:
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
            break;
        }
    }
    if (::GetCapture() == hBar)
        ::ReleaseCapture();
    if (::IsWindow(self))
        if (auto* frame = DYNAMIC_DOWNCAST(CDARAMiniFrameWnd, CWnd::FromHandlePermanent(self)))
            frame->KillDockTimer();

    if (::IsWindow(popup)) {
        if (accepted) {
            ::SendMessageW(popup, WM_CLOSE, 0, 0);
            if (CFrameWnd* top = DARAGlobals().GetTopLevelFrame(CWnd::FromHandle(owner)))
                top->SetFocus();
        } else {
            ::ShowWindow(popup, SW_SHOWNOACTIVATE);
        }
    }
    if (accepted)
        return 1;
    // Cancelled: the new bar is no one's any more.
    auto* thrown = DYNAMIC_DOWNCAST(CDARAToolBar, CWnd::FromHandlePermanent(hBar));
    if (CDARAFrameImpl* impl = TearOffOwner(owner); impl && thrown)
        impl->RemoveTearOffToolbar(thrown);
    if (CWnd* wnd = CWnd::FromHandlePermanent(hBar)) {
        wnd->DestroyWindow();
        delete wnd;
    }
    return 0;
}
