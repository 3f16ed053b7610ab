/*
 * Runs its own message loop for the length of a drag and shows the bar by inverting screen pixels,
 * so that drawing the same rectangle twice restores the screen. Track takes the capture and the
 * window-update lock, then on each move erases the bar at its old place and draws it at the new
 * one. Leaving the loop erases the bars and gives back what was taken; m_hDC is set only while
 * Track runs.
 */
#include "cmdbars/common/SplitterTracker.h"

#include <algorithm>

namespace {

// The 50 % grey of the halftone pattern.
HBRUSH HalftoneBrush()
{
    static HBRUSH brush = [] {
        WORD pattern[8];
        // Even rows get 0x5555 and odd rows its shift by one, 0xAAAA, which makes a checkerboard.
        for (int i = 0; i < 8; ++i)
            pattern[i] = static_cast<WORD>(0x5555 << (i & 1));
        HBITMAP bitmap = ::CreateBitmap(8, 8, 1, 1, pattern);
        HBRUSH made = ::CreatePatternBrush(bitmap);
        ::DeleteObject(bitmap);
        return made;
    }();
    return brush;
}

LONG Limit(LONG value, LONG low, LONG high)
{
    // The lower limit wins when the two cross.
    return std::max(low, std::min(value, high));
}

}  // namespace

void CTKPSplitterTracker::Draw(const RECT& rect)
{
    if (m_bInvert) {
        ::InvertRect(m_hDC, &rect);
        return;
    }
    HGDIOBJ old = ::SelectObject(m_hDC, HalftoneBrush());
    ::PatBlt(m_hDC, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, PATINVERT);
    ::SelectObject(m_hDC, old);
}

BOOL CTKPSplitterTracker::Track(CWnd* wnd, const RECT& bounds, RECT& rect, POINT start, BOOL horizontal)
{
    HWND hwnd = wnd ? wnd->GetSafeHwnd() : nullptr;
    if (!hwnd)
        return FALSE;
    ::SetCapture(hwnd);
    HWND desktop = ::GetDesktopWindow();
    const BOOL locked = ::LockWindowUpdate(desktop);
    // While updates are locked, only a DC asked for with DCX_LOCKWINDOWUPDATE can draw on the
    // screen.
    m_hDC = ::GetDCEx(desktop, nullptr, DCX_WINDOW | DCX_CACHE | (locked ? DCX_LOCKWINDOWUPDATE : 0));

    // Keeps the bar at its distance from the mouse. With its left edge at 100 and a start at 103
    // the offset is -3, so a mouse at 120 puts the edge at 117.
    const POINT offset = horizontal ? POINT{rect.left - start.x, 0} : POINT{0, rect.top - start.y};
    Draw(rect);
    if (!m_rcFixed.IsRectEmpty())
        Draw(m_rcFixed);

    BOOL accepted = FALSE;
    MSG msg = {};
    while (::GetCapture() == hwnd) {
        if (!::GetMessageW(&msg, nullptr, 0, 0)) {
            ::PostQuitMessage(static_cast<int>(msg.wParam));  // for the loop outside
            break;
        }
        if (msg.message == WM_MOUSEMOVE) {
            // The casts to short keep the sign: left of the window, 0xFFFB means -5, not 65531.
            POINT point = {static_cast<short>(LOWORD(msg.lParam)), static_cast<short>(HIWORD(msg.lParam))};
            ::ClientToScreen(msg.hwnd, &point);
            point.x = Limit(point.x + offset.x, bounds.left, bounds.right);
            point.y = Limit(point.y + offset.y, bounds.top, bounds.bottom);
            const LONG delta = horizontal ? point.x - rect.left : point.y - rect.top;
            if (delta != 0) {
                Draw(rect);
                ::OffsetRect(&rect, horizontal ? delta : 0, horizontal ? 0 : delta);
                Draw(rect);
            }
        } else if (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE) {
            break;
        } else if (msg.message == WM_LBUTTONUP) {
            accepted = TRUE;
            break;
        } else {
            ::DispatchMessageW(&msg);
        }
    }

    if (!m_rcFixed.IsRectEmpty())
        Draw(m_rcFixed);
    Draw(rect);
    // After a loss of capture another window may hold it, and that one must not be released.
    if (::GetCapture() == hwnd)
        ::ReleaseCapture();
    if (locked)
        ::LockWindowUpdate(nullptr);
    ::ReleaseDC(desktop, m_hDC);
    m_hDC = nullptr;
    // The rectangle keeps its last position even after a cancelled drag, so callers must check the
    // result before using it.
    return accepted;
}
