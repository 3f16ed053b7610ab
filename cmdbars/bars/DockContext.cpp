/*
 * Runs the mouse loop behind toolbar dragging and resizing and applies mouse steps to the real
 * window as they arrive. StartDrag and StartResize set the hit code, the last point and two
 * tracking rectangles before calling Track, because Track picks Move, ResizeFloating or
 * ResizeDocked from the hit code and those steps build on the stored values. Between messages the
 * loop carries out pending frame layout and follows the bar to a new window handle. Afterwards the
 * starters store the resulting place, which ToggleDocking uses to switch without a loop.
 */
#include "cmdbars/bars/DockContext.h"

#include "cmdbars/bars/CommandBars.h"
#include "cmdbars/bars/CommandBarsOptions.h"
#include "cmdbars/bars/DockBar.h"
#include "cmdbars/bars/ToolBar.h"
#include "cmdbars/common/DrawUtil.h"
#include "cmdbars/common/MouseTracker.h"

#include "classlib/MouseParams.h"

namespace {

// Horizontal, most-recently-used width, commit.
constexpr DWORD kFloatLayout = TKPLM_HORZ | TKPLM_MRUWIDTH | TKPLM_COMMIT;

void MarkCustomized(CTKPToolBar* bar)
{
    if (CTKPCommandBars* commandBars = bar->GetCommandBars())
        commandBars->GetCommandBarsOptions()->customized = TRUE;
}

}  // namespace

BOOL CTKPDockContext::CanDockAt(DWORD flags, int position)
{
    // The order must match the codes of CTKPDockBar::GetPosition: code 2 is left and so tests
    // TKPDOCK_LEFT.
    static const DWORD bits[] = {TKPDOCK_TOP, TKPDOCK_BOTTOM, TKPDOCK_LEFT, TKPDOCK_RIGHT};
    return position >= 0 && position <= 3 && (flags & bits[position]) != 0;
}

// The right and bottom edges lie outside a rectangle, hence the extra 1: for edges 100 to 200 and
// a point at 250 the shift is 51, giving 151 to 251 with 250 inside.
CRect CTKPDockContext::ShiftToContain(CRect rect, CPoint point)
{
    if (point.x < rect.left)
        rect.OffsetRect(point.x - rect.left, 0);
    else if (point.x >= rect.right)
        rect.OffsetRect(point.x - rect.right + 1, 0);
    if (point.y < rect.top)
        rect.OffsetRect(0, point.y - rect.top);
    else if (point.y >= rect.bottom)
        rect.OffsetRect(0, point.y - rect.bottom + 1);
    return rect;
}

// A corner code passes two of the tests and moves both its edges; a code that names no border
// leaves the rectangle unchanged.
CRect CTKPDockContext::MoveEdges(CRect rect, int hitTest, CSize delta)
{
    if (hitTest == HTLEFT || hitTest == HTTOPLEFT || hitTest == HTBOTTOMLEFT)
        rect.left += delta.cx;
    if (hitTest == HTRIGHT || hitTest == HTTOPRIGHT || hitTest == HTBOTTOMRIGHT)
        rect.right += delta.cx;
    if (hitTest == HTTOP || hitTest == HTTOPLEFT || hitTest == HTTOPRIGHT)
        rect.top += delta.cy;
    if (hitTest == HTBOTTOM || hitTest == HTBOTTOMLEFT || hitTest == HTBOTTOMRIGHT)
        rect.bottom += delta.cy;
    return rect;
}

// Track waits in its own message loop, where the frame's idle processing does not run, so a layout
// put off until idle would otherwise wait for the end of the drag. The flag is cleared first so
// that the same layout is not done again at idle.
void CTKPDockContext::LayOutFrameNow()
{
    CTKPCommandBars* commandBars = m_pBar->GetCommandBars();
    auto* frame = commandBars ? DYNAMIC_DOWNCAST(CFrameWnd, commandBars->GetSite()) : nullptr;
    if (frame && frame->GetSafeHwnd() && (frame->m_nIdleFlags & CFrameWnd::idleLayout)) {
        frame->m_nIdleFlags &= ~CFrameWnd::idleLayout;
        frame->RecalcLayout();
    }
}

// Leaves the stored place alone for a floating bar, so the last docked one survives. The code
// stored is 0 to 3, which ToggleDocking uses as an index into the dock bars.
void CTKPDockContext::RememberDockedPlace()
{
    CTKPDockBar* dockBar = m_pBar->GetDockBar();
    if (!dockBar || !dockBar->GetSafeHwnd() || !m_pBar->GetSafeHwnd() || m_pBar->GetPosition() == TKPBAR_FLOATING)
        return;
    // A bar docked without a rectangle (as every bar is at first) has none
    // remembered; where it lies now is the place to come back to.
    CRect rect;
    m_pBar->GetWindowRect(&rect);
    dockBar->ScreenToClient(&rect);
    m_rectMRUDockPos = rect;
    m_uMRUDockID = static_cast<UINT>(dockBar->GetPosition());
}

void CTKPDockContext::StartDrag(CPoint point)
{
    m_nHitTest = 1;
    RememberDockedPlace();
    // Copied before the loop, since the members are put back from here if a docked bar ends up
    // floating.
    const UINT dockId = m_uMRUDockID;
    const CRect dockRect = m_rectMRUDockPos;
    const BOOL wasFloating = m_pBar->GetPosition() == TKPBAR_FLOATING;
    CRect window;
    m_pBar->GetWindowRect(&window);
    m_ptLast = point;
    // Both rectangles start equal: m_rectDragFrame is what Move offers to a dock bar,
    // m_rectFrameDragHorz is where the bar floats.
    m_rectDragFrame = m_rectFrameDragHorz = ShiftToContain(window, point);
    ::SetCursor(::LoadCursorW(nullptr, IDC_SIZEALL));
    CTKPMouseTracker* tracker = CTKPMouseTracker::Get();
    ++tracker->m_nCaptureLoop;
    Track();
    --tracker->m_nCaptureLoop;
    if (m_pBar->GetPosition() == TKPBAR_FLOATING) {
        m_ptMRUFloatPos = m_rectFrameDragHorz.TopLeft();
        // Torn off: the place it was docked stays the one to go back to.
        if (!wasFloating) {
            m_uMRUDockID = dockId;
            m_rectMRUDockPos = dockRect;
        }
    }
}

void CTKPDockContext::StartResize(int hitTest, CPoint point)
{
    m_nHitTest = hitTest;
    m_ptLast = point;
    m_pBar->GetWindowRect(&m_rectDragFrame);
    m_rectFrameDragHorz = m_rectDragFrame;
    Track();
    CRect window;
    m_pBar->GetWindowRect(&window);
    if (m_pBar->GetPosition() == TKPBAR_FLOATING)
        m_ptMRUFloatPos = window.TopLeft();
    // Taken from the window after the loop, not from the tracked rectangle, because a docked bar
    // gets the size its layout returns and not the exact length dragged.
    m_pBar->MRUWidth = window.Width();
}

BOOL CTKPDockContext::ToggleDocking()
{
    CTKPCommandBars* commandBars = m_pBar->GetCommandBars();
    if (!commandBars)
        return FALSE;
    const DWORD flags = m_pBar->GetFlags();
    if (m_pBar->GetPosition() == TKPBAR_FLOATING) {
        // The code is unsigned, so this one comparison keeps the index below within 0 to 3.
        if (!(flags & (TKPDOCK_TOP | TKPDOCK_BOTTOM | TKPDOCK_LEFT | TKPDOCK_RIGHT)) || m_uMRUDockID > 3)
            return FALSE;
        CTKPDockBar* dockBar = commandBars->dockBars[m_uMRUDockID];
        if (!dockBar || !dockBar->GetSafeHwnd())
            return FALSE;
        // The place is kept in dock bar coordinates and turned into screen ones only now, so it
        // still fits after the frame has moved.
        CRect rect = m_rectMRUDockPos;
        dockBar->ClientToScreen(&rect);
        if (!commandBars->DockBar(m_pBar, dockBar, &rect))
            return FALSE;
        commandBars->RecalcFrameLayout(FALSE);
    } else {
        if (!(flags & TKPDOCK_FLOAT) || !commandBars->GetCommandBarsOptions()->dblClickFloat)
            return FALSE;
        // Must come before FloatBar: once the bar floats, this call returns without storing
        // anything.
        RememberDockedPlace();
        CPoint at = m_ptMRUFloatPos;
        // A coordinate below 1, such as the initial (0, 0), counts as no remembered position. The
        // bar then floats over its docked place, which has to be converted while its parent is
        // still the docked one.
        if (at.x < 1 || at.y < 1) {
            at = m_rectMRUDockPos.TopLeft();
            if (CWnd* parent = m_pBar->GetParent())
                parent->ClientToScreen(&at);
        }
        if (!commandBars->FloatBar(m_pBar))
            return FALSE;
        CSize size = m_pBar->CalcDynamicLayout(0, kFloatLayout);
        m_pBar->SetWindowPos(nullptr, at.x, at.y, size.cx, size.cy, SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
        commandBars->RecalcFrameLayout(FALSE);
    }
    commandBars->GetCommandBarsOptions()->customized = TRUE;
    return TRUE;
}

// Docking is tried first, floating second. With neither allowed the bar stays put, while the
// tracked rectangles still follow the mouse.
void CTKPDockContext::Move(CPoint point)
{
    CSize delta = point - m_ptLast;
    m_rectFrameDragHorz.OffsetRect(delta);
    m_rectDragFrame.OffsetRect(delta);
    CTKPCommandBars* commandBars = m_pBar->GetCommandBars();
    if (!commandBars)
        return;
    const DWORD flags = m_pBar->GetFlags();
    CTKPDockBar* dockBar = commandBars->CanDock(point, m_pBar->GetDockBar());
    if (dockBar && CanDockAt(flags, dockBar->GetPosition())) {
        CTKPDockBar* before = m_pBar->GetDockBar();
        commandBars->DockBar(m_pBar, dockBar, &m_rectDragFrame);
        if (m_pBar->GetDockBar() != before || m_pBar->GetPosition() == TKPBAR_FLOATING) {
            // The layout must run before the rectangle is read, so that later steps start from
            // where the new dock bar really put the bar.
            commandBars->RecalcFrameLayout(FALSE);
            m_pBar->GetWindowRect(&m_rectDragFrame);
        }
        m_ptLast = point;
        return;
    }
    if (flags & TKPDOCK_FLOAT) {
        if (m_pBar->GetPosition() != TKPBAR_FLOATING) {
            if (!commandBars->FloatBar(m_pBar))
                return;
            commandBars->RecalcFrameLayout(FALSE);
            CSize size = m_pBar->CalcDynamicLayout(0, kFloatLayout);
            // The floating size can be much smaller than the docked one, so the rectangle is
            // shifted to keep the cursor on it. With left edge 0, a new width of 200 and the
            // cursor at 350, it moves by 151 to span 151 to 351.
            m_rectFrameDragHorz = ShiftToContain(CRect(m_rectFrameDragHorz.TopLeft(), size), point);
        }
        m_pBar->SetWindowPos(nullptr, m_rectFrameDragHorz.left, m_rectFrameDragHorz.top,
                             m_rectFrameDragHorz.Width(), m_rectFrameDragHorz.Height(),
                             SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    }
    m_ptLast = point;
}

// The dragged rectangle is stored before the early returns, so movement that changes nothing yet
// still adds up for the next step.
void CTKPDockContext::ResizeFloating(CPoint point)
{
    CSize delta = point - m_ptLast;
    m_ptLast = point;
    CRect rect = MoveEdges(m_rectDragFrame, m_nHitTest, delta);
    CRect window;
    m_pBar->GetWindowRect(&window);
    m_rectDragFrame = rect;
    if (rect.Size() == window.Size())
        return;
    CRect area = CTKPDrawUtil::GetWorkAreaOfWindow(m_pBar);
    CRect meet;
    if (!meet.IntersectRect(&rect, &area))
        return;
    m_pBar->OnResize(rect, static_cast<UINT>(m_nHitTest));
    m_pBar->Invalidate();
}

// The dragged edge is set to the cursor itself, not moved by a delta. Its length goes to the
// layout, which answers with the size the bar really takes, and the window changes only when that
// size differs from the present one.
void CTKPDockContext::ResizeDocked(CPoint point)
{
    DWORD mode;
    int length;
    switch (m_nHitTest) {
    case HTLEFT:
        m_rectFrameDragHorz.left = point.x;
        length = m_rectFrameDragHorz.Width();
        mode = TKPLM_HORZ | TKPLM_COMMIT;
        break;
    case HTRIGHT:
        m_rectFrameDragHorz.right = point.x;
        length = m_rectFrameDragHorz.Width();
        mode = TKPLM_HORZ | TKPLM_COMMIT;
        break;
    case HTTOP:
        m_rectFrameDragHorz.top = point.y;
        length = m_rectFrameDragHorz.Height();
        mode = TKPLM_LENGTHY | TKPLM_HORZ | TKPLM_COMMIT;
        break;
    default:
        m_rectFrameDragHorz.bottom = point.y;
        length = m_rectFrameDragHorz.Height();
        mode = TKPLM_LENGTHY | TKPLM_HORZ | TKPLM_COMMIT;
        break;
    }
    m_ptLast = point;
    // Dragging an edge past the opposite one makes the length negative: a left edge at 320 with
    // the right at 300 gives -20, which is passed as 0.
    CSize size = m_pBar->CalcDynamicLayout(std::max(length, 0), mode);
    CRect window;
    m_pBar->GetWindowRect(&window);
    if (size == window.Size())
        return;
    CRect rect = window;
    // The edge opposite the dragged one stays fixed. For a window from 100 to 300 and a new width
    // of 150, HTLEFT moves the left edge to 150 and keeps 300.
    switch (m_nHitTest) {
    case HTLEFT:
        rect.left = rect.right - size.cx;
        rect.bottom = rect.top + size.cy;
        break;
    case HTTOP:
        rect.top = rect.bottom - size.cy;
        rect.right = rect.left + size.cx;
        break;
    default:
        rect.right = rect.left + size.cx;
        rect.bottom = rect.top + size.cy;
        break;
    }
    CRect area = CTKPDrawUtil::GetWorkAreaOfWindow(m_pBar);
    CRect meet;
    if (!meet.IntersectRect(&rect, &area))
        return;
    CWnd* parent = m_pBar->GetParent();
    // SetWindowPos takes a child window's position in its parent's client coordinates.
    if (parent)
        parent->ScreenToClient(&rect);
    m_pBar->SetWindowPos(nullptr, rect.left, rect.top, rect.Width(), rect.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
    m_pBar->Invalidate();
}

void CTKPDockContext::Track()
{
    if (::GetCapture())
        return;
    HWND hwnd = m_pBar->GetSafeHwnd();
    if (!hwnd)
        return;
    ::SetCapture(hwnd);
    // Ends as well when another window takes the capture.
    while (hwnd && ::GetCapture() == hwnd) {
        MSG msg;
        // Windows hands out WM_PAINT only when no other message waits, so a steady run of mouse
        // moves would hold back repainting without this.
        while (::PeekMessageW(&msg, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE))
            ::DispatchMessageW(&msg);
        // GetMessage has taken WM_QUIT off the queue; it is posted again so that the outer message
        // loop ends too.
        if (!::GetMessageW(&msg, nullptr, 0, 0)) {
            ::PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        bool leave = false;
        switch (msg.message) {
        case WM_LBUTTONUP:
            leave = true;
            break;
        case WM_MOUSEMOVE: {
            CPoint point(GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam));
            // The coordinates are relative to the window the message was sent to. That window may
            // be gone after the bar floated or docked, and then the message's own screen point
            // serves.
            if (::IsWindow(msg.hwnd))
                ::ClientToScreen(msg.hwnd, &point);
            else
                point = msg.pt;
            if (point == m_ptLast) {
                ::DispatchMessageW(&msg);
            } else if (m_nHitTest == 1) {
                Move(point);
            } else if (m_pBar->GetPosition() == TKPBAR_FLOATING || m_pBar->IsDialogBar()) {
                // A dialog bar takes whatever rectangle its edges are dragged to, docked too.
                ResizeFloating(point);
            } else {
                ResizeDocked(point);
            }
            break;
        }
        case WM_KEYDOWN:
            // Escape ends the loop just as releasing the button does; steps already applied stay
            // in effect.
            leave = msg.wParam == VK_ESCAPE;
            break;
        default:
            ::DispatchMessageW(&msg);
            break;
        }
        if (leave)
            break;
        LayOutFrameNow();
        // The bar's window is made again when it floats or docks; the
        // new one takes the capture over.
        if (HWND now = m_pBar->GetSafeHwnd(); now != hwnd) {
            hwnd = now;
            if (hwnd)
                ::SetCapture(hwnd);
        }
    }
    // Released only while still held here, so that a capture taken by another window is left to
    // it.
    if (::GetCapture() == hwnd)
        ::ReleaseCapture();
    MarkCustomized(m_pBar);
}
