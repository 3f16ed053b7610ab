// CWnd scroll bars: the window's own, or a sibling scroll-bar control that
// GetScrollBarCtrl names (as splitter panes share the splitter's bars).
#include "classlib/Wnd.h"

#include "classlib/Controls.h"
#include "classlib/Gdi.h"

CScrollBar* CWnd::GetScrollBarCtrl(int) const
{
    // Null means the window uses its own bars; an override that returns a control redirects the
    // position, range, info and arrow calls below to it.
    return nullptr;
}

namespace {

// The window and bar kind the calls go to.
struct ScrollTarget {
    HWND hwnd;
    int bar;
};

ScrollTarget TargetOf(const CWnd* wnd, int bar)
{
    CScrollBar* control = wnd->GetScrollBarCtrl(bar);
    if (control)
        return { control->m_hWnd, SB_CTL };
    return { wnd->m_hWnd, bar };
}

}  // namespace

int CWnd::GetScrollPos(int bar) const
{
    ScrollTarget t = TargetOf(this, bar);
    // The leading :: is needed to reach the Win32 function, as the member of the same name hides
    // it here.
    return ::GetScrollPos(t.hwnd, t.bar);
}

int CWnd::SetScrollPos(int bar, int pos, BOOL redraw)
{
    ScrollTarget t = TargetOf(this, bar);
    return ::SetScrollPos(t.hwnd, t.bar, pos, redraw);
}

void CWnd::GetScrollRange(int bar, LPINT minPos, LPINT maxPos) const
{
    ScrollTarget t = TargetOf(this, bar);
    ::GetScrollRange(t.hwnd, t.bar, minPos, maxPos);
}

void CWnd::SetScrollRange(int bar, int minPos, int maxPos, BOOL redraw)
{
    ScrollTarget t = TargetOf(this, bar);
    ::SetScrollRange(t.hwnd, t.bar, minPos, maxPos, redraw);
}

BOOL CWnd::GetScrollInfo(int bar, LPSCROLLINFO info, UINT mask) const
{
    ScrollTarget t = TargetOf(this, bar);
    info->cbSize = sizeof(SCROLLINFO);
    // The mask decides which fields are filled in; whatever the caller had in fMask and cbSize is
    // overwritten.
    info->fMask = mask;
    return ::GetScrollInfo(t.hwnd, t.bar, info);
}

BOOL CWnd::SetScrollInfo(int bar, LPSCROLLINFO info, BOOL redraw)
{
    ScrollTarget t = TargetOf(this, bar);
    // Only the size is set here, so the caller must have chosen fMask.
    info->cbSize = sizeof(SCROLLINFO);
    ::SetScrollInfo(t.hwnd, t.bar, info, redraw);
    return TRUE;
}

int CWnd::GetScrollLimit(int bar) const
{
    SCROLLINFO info{};
    if (!GetScrollInfo(bar, &info, SIF_RANGE | SIF_PAGE))
        return 0;
    // The last page starts before nMax: with a range of 0 to 99 and a page of 10 the limit is 99 -
    // 9 = 90. A page of 0 leaves nMax itself.
    int limit = info.nMax - (info.nPage > 0 ? static_cast<int>(info.nPage) - 1 : 0);
    // When the page is larger than the range the limit would fall below the start: a range of 0 to
    // 5 with a page of 10 gives -4, raised to 0.
    return limit < info.nMin ? info.nMin : limit;
}

void CWnd::ShowScrollBar(UINT bar, BOOL show)
{
    ::ShowScrollBar(m_hWnd, static_cast<int>(bar), show);
}

void CWnd::EnableScrollBarCtrl(int bar, BOOL enable)
{
    // Shared controls are enabled and disabled; own bars shown and hidden.
    if (bar == SB_BOTH) {
        // Each direction is asked for separately, as one may have a shared control and the other
        // not.
        EnableScrollBarCtrl(SB_HORZ, enable);
        EnableScrollBarCtrl(SB_VERT, enable);
        return;
    }
    CScrollBar* control = GetScrollBarCtrl(bar);
    if (control) {
        control->EnableWindow(enable);
        return;
    }
    ::ShowScrollBar(m_hWnd, bar, enable);
}

BOOL CWnd::EnableScrollBar(int bar, UINT arrows)
{
    ScrollTarget t = TargetOf(this, bar);
    return ::EnableScrollBar(t.hwnd, t.bar, arrows);
}

void CWnd::ScrollWindow(int dx, int dy, LPCRECT scroll, LPCRECT clip)
{
    ::ScrollWindow(m_hWnd, dx, dy, scroll, clip);
}

int CWnd::ScrollWindowEx(int dx, int dy, LPCRECT scroll, LPCRECT clip, CRgn* update, LPRECT updateRect, UINT flags)
{
    return ::ScrollWindowEx(m_hWnd, dx, dy, scroll, clip, update ? static_cast<HRGN>(*update) : nullptr, updateRect,
                            flags);
}
