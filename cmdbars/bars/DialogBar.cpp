/*
 * Sizes a bar around one hosted child window and handles dragging of its edges. The size is built
 * outwards from a stored client size, docked or floating, by adding the margins and the measured
 * caption; a drag goes the other way and takes them off again. Measuring also records
 * captionBottom and lays out the caption's controls, so the caption height is valid only after a
 * layout. The child is placed below the caption when it is set and after every WM_SIZE.
 */
#include "cmdbars/bars/DialogBar.h"

#include "cmdbars/bars/CommandBars.h"
#include "cmdbars/bars/PopupBar.h"

#include <algorithm>

IMPLEMENT_SERIAL(CTKPDialogBar, CTKPToolBar, VERSIONABLE_SCHEMA | 16)

namespace {

// The caption's popup of commands.
class CTKPDialogBarPopupBar : public CTKPPopupBar {
};

}  // namespace

CTKPDialogBar::CTKPDialogBar() : captionPopupBar(new CTKPDialogBarPopupBar)
{
    Customizable = FALSE;
}

CTKPDialogBar::~CTKPDialogBar()
{
    // The popup is reference counted, so the bar gives up its reference instead of deleting it.
    captionPopupBar->InternalRelease();
}

// A 200 by 200 client with margins of 3 and a caption 20 high gives 206 by 226, and captionBottom
// becomes 23. Without a caption the plain sum is returned, neither stretched nor limited to the
// length.
CSize CTKPDialogBar::CalcSize(int length, DWORD mode, int clientWidth, int clientHeight)
{
    int width = clientWidth + margins.left + margins.right;
    int height = clientHeight + margins.top + margins.bottom;
    int gripperWidth = 0;
    if (captionVisible) {
        CTKPBarPaintManager* manager = GetPaintManager();
        CSize grip(0, 0);
        HDC screen = ::GetDC(nullptr);
        {
            CDC dc;
            dc.Attach(screen);
            grip = manager->DrawDialogBarGripper(&dc, this, FALSE);
            // Detached so that the CDC destructor does not delete a screen DC that ReleaseDC has
            // to give back.
            dc.Detach();
        }
        ::ReleaseDC(nullptr, screen);
        captionBottom = margins.top + grip.cy;
        height += grip.cy;
        gripperWidth = grip.cx;
    }
    if (!captionVisible)
        return CSize(width, height);
    // A stretched bar grows to the length along its row: 206 becomes 500 in a row of 500. The
    // limit below then keeps the bar from passing the length.
    if (mode & TKPLM_STRETCH) {
        if (mode & TKPLM_VERTDOCK)
            height = std::max(height, length);
        else
            width = std::max(width, length);
    }
    if (mode & TKPLM_HORZ)
        width = std::min(width, length);
    else
        height = std::min(height, length);
    LayoutCaption(width, gripperWidth, captionBottom - margins.top);
    return CSize(width, height);
}

CSize CTKPDialogBar::CalcDockingLayout(int length, DWORD layoutFlags, int minimum)
{
    // A floating bar gets 32000 as its length, so the limit in CalcSize has no effect on ordinary
    // sizes.
    CSize size = GetPosition() == TKPBAR_FLOATING
                     ? CalcSize(32000, layoutFlags, floatingClientSize.cx, floatingClientSize.cy)
                     : CalcSize(length, layoutFlags, dockedClientSize.cx, dockedClientSize.cy);
    // The minimum applies across the row: the dock bar passes the row's thickness here, so a lower
    // bar fills its row.
    if (layoutFlags & TKPLM_HORZDOCK)
        size.cy = std::max(size.cy, static_cast<LONG>(minimum));
    else if (layoutFlags & TKPLM_VERTDOCK)
        size.cx = std::max(size.cx, static_cast<LONG>(minimum));
    return size;
}

// Answers 1 just within the caption strip; the hosted child's area below it counts as outside.
int CTKPDialogBar::IsPointInBar(POINT screen) const
{
    if (!m_hWnd)
        return -2;
    CRect window;
    GetWindowRect(&window);
    window.bottom = window.top + captionBottom;
    return window.PtInRect(screen) ? 1 : -2;
}

LRESULT CTKPDialogBar::HitTestEdges(CRect window, CPoint point, int position, BOOL stretched)
{
    // The edges are 3 pixels deep. For a floating window from 0 to 100, the point (1, 1) lies
    // above and left of the deflated rectangle and gives HTTOPLEFT, (50, 98) gives HTBOTTOM.
    window.DeflateRect(3, 3);
    const int x = point.x, y = point.y;
    if (position == TKPBAR_FLOATING) {
        bool above = y < window.top, below = y >= window.bottom;
        bool left = x < window.left, right = x >= window.right;
        if (above && (left || right))
            return left ? HTTOPLEFT : HTTOPRIGHT;
        if (below && (left || right))
            return left ? HTBOTTOMLEFT : HTBOTTOMRIGHT;
        if (above)
            return HTTOP;
        if (below)
            return HTBOTTOM;
        if (left)
            return HTLEFT;
        if (right)
            return HTRIGHT;
        return HTNOWHERE;
    }
    // A docked bar can be dragged at the edge facing away from its docking side, and at its right
    // or bottom end along the row unless it is stretched, where the row sets the length.
    switch (position) {
    case TKPBAR_BOTTOM:
        if (y <= window.top)
            return HTTOP;
        if (x >= window.right && !stretched)
            return HTRIGHT;
        break;
    case TKPBAR_TOP:
        if (y >= window.bottom)
            return HTBOTTOM;
        if (x >= window.right && !stretched)
            return HTRIGHT;
        break;
    case TKPBAR_LEFT:
    case TKPBAR_POPUP:
        if (y >= window.bottom && !stretched)
            return HTBOTTOM;
        if (x >= window.right)
            return HTRIGHT;
        break;
    case TKPBAR_RIGHT:
        if (y >= window.bottom && !stretched)
            return HTBOTTOM;
        if (x <= window.left)
            return HTLEFT;
        break;
    default:
        break;
    }
    return HTNOWHERE;
}

void CTKPDialogBar::OnResize(const CRect& rect, UINT hitCode)
{
    // A drag below the minimum in either direction is ignored as a whole, and the last size stays.
    if (rect.Width() < minSize.cx || rect.Height() < minSize.cy)
        return;
    int caption = GetCaptionHeight();
    if (GetPosition() == TKPBAR_FLOATING) {
        floatingClientSize = CSize(rect.Width() - margins.left - margins.right,
                                   rect.Height() - margins.top - margins.bottom - caption);
        // Called for its side effects: it measures the caption again and moves the caption's
        // controls to the new width. The returned size is not needed, as the window takes the
        // dragged rectangle.
        CalcDockingLayout(32000, TKPLM_HORZ | TKPLM_MRUWIDTH);
        if (m_hWnd) {
            MoveWindow(rect);
            Invalidate();
        }
        return;
    }
    // Docked, one drag changes one dimension, and the layout then decides the window's final
    // rectangle.
    if (hitCode == HTLEFT || hitCode == HTRIGHT)
        dockedClientSize.cx = rect.Width() - margins.left - margins.right;
    else
        dockedClientSize.cy = rect.Height() - margins.top - margins.bottom - caption;
    OnRecalcLayout();
}

void CTKPDialogBar::SetChildWindow(HWND child)
{
    childWindow = child;
    PlaceChild();
}

void CTKPDialogBar::PlaceChild()
{
    // Safe to call early: the child handle is kept, and the next WM_SIZE places the child.
    if (!m_hWnd || !childWindow || !::IsWindow(childWindow))
        return;
    CRect client;
    GetClientRect(&client);
    int caption = GetCaptionHeight();
    ::SetWindowPos(childWindow, nullptr, margins.left, margins.top + caption,
                   client.Width() - margins.left - margins.right,
                   client.Height() - margins.top - caption - margins.bottom, SWP_NOZORDER | SWP_NOACTIVATE);
    ::InvalidateRect(childWindow, nullptr, TRUE);
}

LRESULT CTKPDialogBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCHITTEST && resizable) {
        CRect window;
        GetWindowRect(&window);
        // The casts keep the sign, since screen coordinates are negative on monitors left of or
        // above the primary one.
        CPoint point(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
        LRESULT hit = HitTestEdges(window, point, GetPosition(), (GetFlags() & TKPBARFLAG_STRETCHED) != 0);
        if (hit != HTNOWHERE)
            return hit;
    }
    // The base class handles WM_SIZE first, then the child is fitted to the new client area.
    LRESULT result = CTKPToolBar::WindowProc(message, wParam, lParam);
    if (message == WM_SIZE)
        PlaceChild();
    return result;
}
