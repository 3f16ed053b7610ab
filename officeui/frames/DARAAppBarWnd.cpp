/*
 * Docks a window to a screen edge by exchanging APPBARDATA messages with the shell, or lets it
 * float, hide itself and be dragged. The setters, the end of a drag and the shell's notifications
 * lead to SetDockedRect, which asks the shell for a strip, reserves it and moves the window.
 * Registration is what docked means here, so the placement methods do nothing until Register has
 * succeeded. The window's own moves come back through WindowProc as WM_MOVE and WM_SIZE, and a set
 * of flags tells moves made here from moves to follow.
 */
#include "officeui/frames/DARAAppBarWnd.h"

#include "officeui/foundation/DARAGlobals.h"
#include "officeui/foundation/DARARegistry.h"
#include "officeui/foundation/DARAVisualManager.h"
#include "officeui/toolbars/DARARegistryPath.h"

#include <cstdlib>

IMPLEMENT_SERIAL(CDARAAppBarWnd, CWnd, VERSIONABLE_SCHEMA | 2)

UINT_PTR(WINAPI* CDARAAppBarWnd::s_pfnAppBarMessage)(DWORD, PAPPBARDATA) = ::SHAppBarMessage;
// Holds a handle only between the opening and the closing notice of a full-screen application, so
// that the bar can return to its old place in the Z order.
HWND CDARAAppBarWnd::s_hwndAboveFullScreen = nullptr;

namespace {

const wchar_t kSection[] = L"DARAAppBars";
constexpr UINT_PTR kAutoHideTimer = 1;
// Milliseconds between looks at the cursor: a shown auto-hide bar leaves at the first tick that
// finds the cursor outside it.
constexpr UINT kAutoHideDelay = 500;
constexpr UINT_PTR kSlideInTimer = 2;
constexpr DWORD kSlideTime = 200;
// SWP_FRAMECHANGED forces a new WM_NCCALCSIZE even when the size stays the same. The border
// depends on the side, so a move from the left edge to the right one needs a new client area.
constexpr UINT kMoveFlags = SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED;

BOOL IsHorizontalSide(int nSide)
{
    return nSide == ABE_TOP || nSide == ABE_BOTTOM;
}

// The index keeps several bars of one profile apart: index 0 gives a key that ends in
// DARAAppBar-0. The format puts no separator between the path and the name.
CString StateKey(LPCTSTR lpszProfileName, int nIndex)
{
    CString path;
    DARABuildRegistryPath(path, kSection, lpszProfileName);
    CString key;
    key.Format(L"%sDARAAppBar-%d", static_cast<LPCTSTR>(path), nIndex);
    return key;
}

}  // namespace

// The caption height is taken from the global text height once, here; a later change of that
// height does not reach an existing bar.
CDARAAppBarWnd::CDARAAppBarWnd() : m_nCaptionHeight(DARAGlobals().m_nTextHeight + 4)
{
    m_nPrevSide = m_nSide;
}

// A registered message has the same number for the same string throughout the session, so it is
// looked up once and kept.
UINT CDARAAppBarWnd::GetCallbackMessage()
{
    static const UINT message = ::RegisterWindowMessageW(L"VUZU_APPBAR_CALLBACK");
    return message;
}

// ---- shell protocol ----

void CDARAAppBarWnd::FillData(APPBARDATA& data) const
{
    data = {};
    data.cbSize = sizeof(data);
    data.hWnd = m_hWnd;
    // kFloating is -2 and would turn into a huge unsigned edge, so a bar without a side names the
    // top edge.
    data.uEdge = static_cast<UINT>(m_nSide >= 0 ? m_nSide : ABE_TOP);
}

// Safe to repeat: a registered bar returns at once and sends no second ABM_NEW. The shell needs a
// live window handle here, as its notices are sent to that window.
BOOL CDARAAppBarWnd::Register()
{
    if (m_bRegistered)
        return TRUE;
    APPBARDATA data;
    FillData(data);
    data.uCallbackMessage = GetCallbackMessage();
    m_bRegistered = s_pfnAppBarMessage(ABM_NEW, &data) != 0;
    return m_bRegistered;
}

// The flag falls only when the call reports success, so the result says whether the bar ends up
// unregistered.
BOOL CDARAAppBarWnd::Unregister()
{
    APPBARDATA data;
    FillData(data);
    if (s_pfnAppBarMessage(ABM_REMOVE, &data))
        m_bRegistered = FALSE;
    return !m_bRegistered;
}

// The rectangle goes in as the wish and comes back as the shell adjusted it. Nothing is reserved
// yet; SetPos does that.
void CDARAAppBarWnd::QueryPos(CRect& rect)
{
    APPBARDATA data;
    FillData(data);
    data.rc = rect;
    s_pfnAppBarMessage(ABM_QUERYPOS, &data);
    rect = data.rc;
}

void CDARAAppBarWnd::SetPos(CRect& rect)
{
    APPBARDATA data;
    FillData(data);
    data.rc = rect;
    // The shell may send notices or cause moves before this call returns. While the flag is up,
    // SetDockedRect does not call SetPos again and WindowProc does not follow WM_MOVE or WM_SIZE.
    m_bInSetPos = TRUE;
    s_pfnAppBarMessage(ABM_SETPOS, &data);
    m_bInSetPos = FALSE;
    rect = data.rc;
}

UINT CDARAAppBarWnd::GetTaskbarState()
{
    APPBARDATA data;
    FillData(data);
    return static_cast<UINT>(s_pfnAppBarMessage(ABM_GETSTATE, &data));
}

HWND CDARAAppBarWnd::GetAutoHideBar(int nEdge)
{
    APPBARDATA data;
    FillData(data);
    // Replaces the edge that FillData took from m_nSide, since the caller names the edge to ask
    // about.
    data.uEdge = static_cast<UINT>(nEdge);
    return reinterpret_cast<HWND>(s_pfnAppBarMessage(ABM_GETAUTOHIDEBAR, &data));
}

BOOL CDARAAppBarWnd::SetAutoHideBar(int nEdge, BOOL bRegister)
{
    APPBARDATA data;
    FillData(data);
    data.uEdge = static_cast<UINT>(nEdge);
    data.lParam = bRegister;
    return s_pfnAppBarMessage(ABM_SETAUTOHIDEBAR, &data) != 0;
}

// ---- placement ----

void CDARAAppBarWnd::GetScreenRect(CRect& rect) const
{
    rect.SetRect(0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN));
}

// Measures from the rectangle of the virtual GetScreenRect, so an override moves the strips too.
// On a 1920 by 1080 screen, ABE_RIGHT with a thickness of 80 gives left 1840 and right 1920. A
// side outside 0 to 3 yields the whole screen.
CRect CDARAAppBarWnd::StripOf(int nSide, int nThickness) const
{
    CRect rect;
    GetScreenRect(rect);
    switch (nSide) {
    case ABE_LEFT: rect.right = rect.left + nThickness; break;
    case ABE_TOP: rect.bottom = rect.top + nThickness; break;
    case ABE_RIGHT: rect.left = rect.right - nThickness; break;
    case ABE_BOTTOM: rect.top = rect.bottom - nThickness; break;
    default: break;
    }
    return rect;
}

// Stretches the strip along its whole edge, lets the shell push it clear of other bars, then
// rebuilds the thickness. For example, a top strip from 0 to 60 that the shell moves to start at
// 40 ends at 100.
void CDARAAppBarWnd::QueryDockedRect(CRect& rect)
{
    if (!m_bRegistered)
        return;
    // Both sizes are taken before the rectangle is stretched and before the shell can shrink it.
    const int width = rect.Width();
    const int height = rect.Height();
    CRect screen;
    GetScreenRect(screen);
    if (IsHorizontalSide(m_nSide)) {
        rect.left = screen.left;
        rect.right = screen.right;
    } else {
        rect.top = screen.top;
        rect.bottom = screen.bottom;
    }
    QueryPos(rect);
    // The shell gives the edge; the bar keeps its thickness.
    switch (m_nSide) {
    case ABE_LEFT: rect.right = rect.left + width; break;
    case ABE_TOP: rect.bottom = rect.top + height; break;
    case ABE_RIGHT: rect.left = rect.right - width; break;
    case ABE_BOTTOM: rect.top = rect.bottom - height; break;
    default: break;
    }
}

// The common last step of docking. bMove decides whether the window goes along, and bNoSetPos
// leaves the shell's reservation as it is, for callers that will reserve a different strip or
// none.
void CDARAAppBarWnd::SetDockedRect(int nSide, CRect rect, BOOL bMove, BOOL bNoSetPos)
{
    if (!m_bRegistered)
        return;
    // Must come first: QueryDockedRect and FillData read the side from the member, not from the
    // parameter.
    m_nSide = nSide;
    QueryDockedRect(rect);
    if (!bNoSetPos && !m_bInSetPos)
        SetPos(rect);
    if (bMove && m_hWnd) {
        // The move is this placement, not one to follow.
        const BOOL placing = m_bPlacing;
        m_bPlacing = TRUE;
        SetWindowPos(nullptr, rect.left, rect.top, rect.Width(), rect.Height(), kMoveFlags);
        m_bPlacing = placing;
    }
    // For a hidden bar the rectangle is the 2-pixel strip, which must not replace the full
    // rectangle that SlideIn goes back to, nor the thickness for this side. A size the user gave
    // to a shown auto-hide bar arrives through UpdateDockedRect and is kept.
    if (!m_bAutoHidden || m_bUpdatingFromMove) {
        m_rectDocked = rect;
        if (nSide >= 0 && nSide <= 3)
            m_nDockDims[nSide] = IsHorizontalSide(nSide) ? rect.Height() : rect.Width();
    }
}

// Uses the thickness remembered for that side, so a bar returns to each edge as wide or as high as
// it was left there.
BOOL CDARAAppBarWnd::DockToSide(int nSide, BOOL bMove, BOOL bNoSetPos)
{
    if (!m_bRegistered || nSide < 0 || nSide > 3)
        return FALSE;
    SetDockedRect(nSide, StripOf(nSide, m_nDockDims[nSide]), bMove, bNoSetPos);
    m_bDockedInDrag = TRUE;
    return TRUE;
}

// Switches the shell's auto-hide registration and the reserved strip together. It works on the
// edge in m_nSide, so a caller that changes sides has to switch hiding off while the old side is
// still in place.
BOOL CDARAAppBarWnd::SetAutoHideState(BOOL bOn, BOOL bMove, BOOL bNoSetPos)
{
    if (!m_bRegistered)
        return FALSE;
    if (!bOn) {
        // Only the bar that the shell names as the edge's holder may give the edge up; otherwise
        // the state stays unchanged.
        if (!m_bAutoHidden || GetAutoHideBar(m_nSide) != m_hWnd || !SetAutoHideBar(m_nSide, FALSE))
            return FALSE;
        // Cleared before docking, so that SetDockedRect records the full strip again.
        m_bAutoHidden = m_bSlidOut = FALSE;
        if (m_hWnd)
            KillTimer(kAutoHideTimer);
        DockToSide(m_nSide, bMove, bNoSetPos);
        return TRUE;
    }
    if (!(m_dwAllowedStates & kAllowAutoHide))
        return FALSE;
    const HWND holder = GetAutoHideBar(m_nSide);
    // One auto-hide bar per edge.
    if ((holder && holder != m_hWnd) || !SetAutoHideBar(m_nSide, TRUE))
        return FALSE;
    // Set before the placement: SetDockedRect then reserves only the thin strip and leaves
    // m_rectDocked at full size.
    m_bAutoHidden = TRUE;
    SetDockedRect(m_nSide, StripOf(m_nSide, kHiddenThickness), bMove, bNoSetPos);
    if (m_hWnd)
        SetTimer(kAutoHideTimer, kAutoHideDelay, nullptr);
    return TRUE;
}

// Refuses a side that the allowed states exclude and registers the bar if it floats. Hiding is
// taken off the old edge, the window is docked to the new one, and hiding is then tried there.
BOOL CDARAAppBarWnd::SetSide(int nSide)
{
    if (nSide == kFloating)
        return Float();
    if (nSide < 0 || nSide > 3)
        return FALSE;
    if (!(m_dwAllowedStates & (IsHorizontalSide(nSide) ? kAllowTopBottom : kAllowLeftRight)))
        return FALSE;
    if (!Register())
        return FALSE;
    const BOOL wasHidden = m_bAutoHidden;
    // Has to run while m_nSide still names the old edge. Nothing is moved or reserved, as the
    // docking below does both.
    if (wasHidden)
        SetAutoHideState(FALSE, FALSE, TRUE);
    const BOOL hide = wasHidden || m_bAutoHideWanted;
    // A bar about to hide does not reserve its full strip first, which would make other windows
    // shrink and grow again.
    DockToSide(nSide, TRUE, hide);
    // Another bar may hold this edge. The window already stands in place, so only the full
    // reservation is still to be made.
    if (hide && !SetAutoHideState(TRUE, TRUE, FALSE))
        DockToSide(nSide, FALSE, FALSE);
    return TRUE;
}

// Auto-hide is given up before the registration, because SetAutoHideState needs both the
// registration and the old side. m_bAutoHideWanted is left alone, so the bar hides again when it
// is next docked.
BOOL CDARAAppBarWnd::Float()
{
    if (!(m_dwAllowedStates & kAllowFloating))
        return FALSE;
    if (m_bRegistered) {
        if (m_bAutoHidden)
            SetAutoHideState(FALSE, FALSE, TRUE);
        Unregister();
    }
    m_bDockedInDrag = m_bSlidOut = FALSE;
    m_nSide = kFloating;
    // An empty rectangle means no floating place is known yet; the window then stays where it is.
    if (m_hWnd && !m_rectFloat.IsRectEmpty())
        SetWindowPos(nullptr, m_rectFloat.left, m_rectFloat.top, m_rectFloat.Width(), m_rectFloat.Height(), kMoveFlags);
    return TRUE;
}

// The wish is stored even while the bar floats, and SetSide acts on it at the next docking. If the
// edge is taken, the result is FALSE and the bar docks in full, but the wish remains.
BOOL CDARAAppBarWnd::SetAutoHide(BOOL bOn)
{
    if (!(m_dwAllowedStates & kAllowAutoHide))
        return FALSE;
    m_bAutoHideWanted = bOn;
    if (!m_bRegistered)
        return TRUE;
    if (bOn == m_bAutoHidden)
        return TRUE;
    if (SetAutoHideState(bOn, TRUE, FALSE))
        return TRUE;
    if (bOn)
        DockToSide(m_nSide, TRUE, FALSE);
    return FALSE;
}

BOOL CDARAAppBarWnd::SetAlwaysOnTop(BOOL bOn)
{
    if (!(m_dwAllowedStates & kAllowAlwaysOnTop))
        return FALSE;
    m_bAlwaysOnTop = bOn;
    if (m_hWnd)
        ::SetWindowPos(m_hWnd, bOn ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                       SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    return TRUE;
}

// Fits the docked strip to the window's present thickness, after a resize or a notice from the
// shell. A bar that is slid out is skipped, since its 2 pixels would be stored as the thickness.
void CDARAAppBarWnd::UpdateDockedRect()
{
    if (!m_bRegistered || m_bSlidOut || !m_hWnd)
        return;
    CRect window;
    GetWindowRect(&window);
    const CRect rect = StripOf(m_nSide, IsHorizontalSide(m_nSide) ? window.Height() : window.Width());
    if (rect == m_rectDocked)
        return;
    // Moving the window below sends WM_MOVE and WM_SIZE again; the flag stops WindowProc from
    // coming back here. It also lets SetDockedRect store the new size of an auto-hide bar.
    m_bUpdatingFromMove = TRUE;
    // An auto-hide bar keeps only its thin strip reserved, so the shell is not told of the full
    // size.
    SetDockedRect(m_nSide, rect, TRUE, m_bAutoHidden);
    m_bUpdatingFromMove = FALSE;
}

// ---- sliding ----

void CDARAAppBarWnd::SlideWindow(const CRect& rectTarget)
{
    CRect from;
    GetWindowRect(&from);
    BOOL fullDrag = FALSE;
    ::SystemParametersInfoW(SPI_GETDRAGFULLWINDOWS, 0, &fullDrag, 0);
    // The slide is shown only when the system drags windows with their contents; otherwise the
    // window jumps to the target.
    if (!m_bNoSlideAnimation && fullDrag && from != rectTarget) {
        const DWORD start = ::GetTickCount();
        // The steps follow the clock, not a count, so a slow machine draws fewer of them in the
        // same time. The unsigned difference stays right when the tick count wraps.
        for (DWORD elapsed = 0; elapsed < kSlideTime; elapsed = ::GetTickCount() - start) {
            // Each step is worked out from the start rectangle, so rounding does not add up. A top
            // bar that shrinks from 60 to 2 pixels is 60 - 29 = 31 high after 100 of the 200
            // milliseconds.
            const int dx = ::MulDiv(rectTarget.left - from.left, static_cast<int>(elapsed), kSlideTime);
            const int dy = ::MulDiv(rectTarget.top - from.top, static_cast<int>(elapsed), kSlideTime);
            const int dw = ::MulDiv(rectTarget.Width() - from.Width(), static_cast<int>(elapsed), kSlideTime);
            const int dh = ::MulDiv(rectTarget.Height() - from.Height(), static_cast<int>(elapsed), kSlideTime);
            SetWindowPos(nullptr, from.left + dx, from.top + dy, from.Width() + dw, from.Height() + dh,
                         SWP_NOZORDER | SWP_NOACTIVATE);
            UpdateWindow();
        }
    }
    // The loop ends without a step at the full time, so this call lands exactly on the target and
    // recalculates the frame.
    SetWindowPos(nullptr, rectTarget.left, rectTarget.top, rectTarget.Width(), rectTarget.Height(), kMoveFlags);
}

// Takes the bar out of sight, down to the thin strip on its edge; m_rectDocked keeps the full
// rectangle for the way back.
void CDARAAppBarWnd::SlideOut()
{
    if (!m_bRegistered || !m_bAutoHidden || !m_hWnd)
        return;
    // Set before the slide: its moves reach UpdateDockedRect through WM_MOVE and WM_SIZE, which
    // would otherwise take the shrinking sizes for the user's.
    m_bSlidOut = TRUE;
    CRect strip = m_rectDocked;
    switch (m_nSide) {
    case ABE_LEFT: strip.right = strip.left + kHiddenThickness; break;
    case ABE_TOP: strip.bottom = strip.top + kHiddenThickness; break;
    case ABE_RIGHT: strip.left = strip.right - kHiddenThickness; break;
    case ABE_BOTTOM: strip.top = strip.bottom - kHiddenThickness; break;
    default: break;
    }
    SlideWindow(strip);
}

void CDARAAppBarWnd::SlideIn()
{
    if (!m_bRegistered || !m_bAutoHidden || !m_hWnd)
        return;
    SlideWindow(m_rectDocked);
    // Cleared only after the slide, for the same reason that SlideOut sets it before: the steps in
    // between are no sizes to keep.
    m_bSlidOut = FALSE;
    // Starts the wait for the cursor to leave, so the bar hides again by itself.
    SetTimer(kAutoHideTimer, kAutoHideDelay, nullptr);
}

// ---- dragging ----

int CDARAAppBarWnd::SideForPoint(CPoint ptScreen, BOOL bCtrl) const
{
    CRect work;
    MONITORINFO info = {};
    info.cbSize = sizeof(info);
    HMONITOR monitor = ::MonitorFromPoint(ptScreen, MONITOR_DEFAULTTONEAREST);
    if (monitor && ::GetMonitorInfoW(monitor, &info))
        work = info.rcWork;
    else
        ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    CRect inner = work;
    // Leaves a margin one scroll bar wide along the work area; where floating is allowed, a point
    // inside the margin's inner rectangle floats the bar.
    inner.DeflateRect(::GetSystemMetrics(SM_CXVSCROLL), ::GetSystemMetrics(SM_CYHSCROLL));
    const BOOL leftRight = (m_dwAllowedStates & kAllowLeftRight) != 0;
    const BOOL topBottom = (m_dwAllowedStates & kAllowTopBottom) != 0;
    if (((m_dwAllowedStates & kAllowFloating) && inner.PtInRect(ptScreen)) || (!leftRight && !topBottom) || bCtrl)
        return kFloating;
    CRect screen;
    GetScreenRect(screen);
    const int w = screen.Width();
    const int h = screen.Height();
    // Distances are compared as shares of the screen, multiplied crosswise in 64 bits to avoid
    // division and overflow. With docking on all sides and no floating, point (300, 200) on 1920
    // by 1080 gives 200 * 1920 = 384000 against 300 * 1080 = 324000, so the left edge wins
    // although the top is fewer pixels away.
    const int dx = std::min(std::abs(ptScreen.x - screen.left), std::abs(screen.right - ptScreen.x));
    const int dy = std::min(std::abs(ptScreen.y - screen.top), std::abs(screen.bottom - ptScreen.y));
    // The nearer edge relative to the screen's size.
    if (static_cast<long long>(dy) * w <= static_cast<long long>(dx) * h || !leftRight) {
        if (!topBottom)
            return kFloating;
        return ptScreen.y - screen.top < screen.bottom - ptScreen.y ? ABE_TOP : ABE_BOTTOM;
    }
    return ptScreen.x - screen.left < screen.right - ptScreen.x ? ABE_LEFT : ABE_RIGHT;
}

// Moves the real window as the preview. Over a docking side the bar is registered and the shell is
// asked for a position, but the strip is reserved only in OnDragEnd.
void CDARAAppBarWnd::OnDragMove(CPoint ptScreen)
{
    const int side = SideForPoint(ptScreen, ::GetKeyState(VK_CONTROL) < 0);
    if (side == kFloating) {
        CPoint press = m_ptPress;
        ClientToScreen(&press);
        CRect rect = m_rectFloat.IsRectEmpty() ? m_rectDrag : m_rectFloat;
        rect.OffsetRect(ptScreen - press);
        // The floating rectangle may be smaller than the docked bar and miss the cursor. It is
        // then shifted to put the cursor one caption height in from its top left corner: a cursor
        // at (500, 300) with a height of 20 gives (480, 280).
        if (!rect.PtInRect(ptScreen))
            rect.OffsetRect(ptScreen.x - m_nCaptionHeight - rect.left, ptScreen.y - m_nCaptionHeight - rect.top);
        m_rectFloat = rect;
        m_rectDrag = rect;
        ScreenToClient(&ptScreen);
        m_ptPress = ptScreen;
        SetWindowPos(nullptr, rect.left, rect.top, rect.Width(), rect.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
        m_bDockedInDrag = m_bSlidOut = FALSE;
        return;
    }
    m_rectDrag = StripOf(side, m_nDockDims[side]);
    if (!Register())
        return;
    // Tells OnDragEnd to dock and not to float; the floating branch above clears it.
    m_bDockedInDrag = TRUE;
    m_nSide = side;
    QueryDockedRect(m_rectDrag);
    SetWindowPos(nullptr, m_rectDrag.left, m_rectDrag.top, m_rectDrag.Width(), m_rectDrag.Height(),
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

// Settles what OnDragMove previewed: floats the bar, or reserves the strip in m_rectDrag and
// restores hiding on the new edge.
void CDARAAppBarWnd::OnDragEnd()
{
    ::ReleaseCapture();
    m_bDragging = FALSE;
    if (!m_bDockedInDrag) {
        Float();
        return;
    }
    if (!m_bRegistered)
        return;
    const BOOL wasHidden = m_bAutoHidden;
    if (wasHidden) {
        const int side = m_nSide;
        // The drag has already changed m_nSide, but the shell still knows the auto-hide bar by the
        // edge it had at the press. The old side is put in for the release only.
        m_nSide = m_nPrevSide;
        SetAutoHideState(FALSE, FALSE, TRUE);
        m_nSide = side;
    }
    const BOOL hide = wasHidden || m_bAutoHideWanted;
    SetDockedRect(m_nSide, m_rectDrag, TRUE, hide);
    m_bDockedInDrag = TRUE;
    // As in SetSide, a refused edge leaves a docked bar that now reserves its full strip.
    if (hide && !SetAutoHideState(TRUE, TRUE, FALSE))
        SetDockedRect(m_nSide, m_rectDrag, FALSE, FALSE);
}

void CDARAAppBarWnd::OnDragCancel()
{
    // The drag may have floated the bar or docked a floating one; both go
    // back to how the press found them.
    m_rectFloat = m_rectFloatAtPress;
    // Docked only by this drag, so the registration is undone. Float uses m_rectFloat, which is
    // why that was restored first.
    if (m_bRegistered && !m_bRegisteredAtPress) {
        m_bDragging = FALSE;
        Float();
        ::ReleaseCapture();
        return;
    }
    if (m_bRegistered) {
        // The old side and rectangle come back while m_bDragging is still set, which keeps WM_MOVE
        // from treating this move as a new placement. The press stopped the timer, so an auto-hide
        // bar needs it again.
        m_nSide = m_nPrevSide;
        SetWindowPos(nullptr, m_rectDocked.left, m_rectDocked.top, m_rectDocked.Width(), m_rectDocked.Height(),
                     kMoveFlags);
        if (m_bAutoHidden)
            SetTimer(kAutoHideTimer, kAutoHideDelay, nullptr);
    } else if (!m_rectFloat.IsRectEmpty()) {
        SetWindowPos(nullptr, m_rectFloat.left, m_rectFloat.top, m_rectFloat.Width(), m_rectFloat.Height(), kMoveFlags);
    }
    m_bDragging = FALSE;
    ::ReleaseCapture();
}

// ---- shell notifications ----

void CDARAAppBarWnd::OnAppBarPosChanged()
{
    // During a drag or a sizing loop the user's rectangle is still in flux; the end of either
    // settles the placement.
    if (!m_bInSizeMove && !m_bDragging)
        UpdateDockedRect();
}

// Sinks the bar beneath the full-screen window and later lifts it back. SetWindowPos inserts the
// bar directly below the window it is given, so the one that was above it marks the place.
void CDARAAppBarWnd::OnAppBarFullScreenApp(BOOL bOpen)
{
    if (!m_hWnd)
        return;
    const UINT flags = SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE;
    if (bOpen) {
        s_hwndAboveFullScreen = ::GetWindow(m_hWnd, GW_HWNDPREV);
        ::SetWindowPos(m_hWnd, HWND_BOTTOM, 0, 0, 0, 0, flags);
        return;
    }
    HWND after = m_bAlwaysOnTop ? HWND_TOPMOST : s_hwndAboveFullScreen;
    // The remembered window may have closed in the meantime, or there was none above the bar.
    if (!m_bAlwaysOnTop && !::IsWindow(after))
        after = HWND_TOP;
    ::SetWindowPos(m_hWnd, after, 0, 0, 0, 0, flags);
    s_hwndAboveFullScreen = nullptr;
}

// Compares with the wish, not with the present state, so a bar that could not get its edge does
// not try again at each notice.
void CDARAAppBarWnd::OnAppBarStateChange(BOOL bAutoHide, BOOL bAlwaysOnTop)
{
    // The bar follows the taskbar where it may.
    if (bAutoHide != m_bAutoHideWanted)
        SetAutoHide(bAutoHide);
    if (bAlwaysOnTop != m_bAlwaysOnTop)
        SetAlwaysOnTop(bAlwaysOnTop);
}

// ---- non-client area ----

void CDARAAppBarWnd::CalcBorderSize(CRect& rect) const
{
    const int cx = ::GetSystemMetrics(SM_CXFRAME);
    const int cy = ::GetSystemMetrics(SM_CYFRAME);
    // The four fields are border widths, not corners of a rectangle. A docked bar has a border
    // only on the side that faces the desktop: at the top edge only bottom is set.
    rect.SetRectEmpty();
    if (IsFloating()) {
        rect.SetRect(cx, cy, cx, cy);
        return;
    }
    switch (m_nSide) {
    case ABE_LEFT: rect.right = cx; break;
    case ABE_TOP: rect.bottom = cy; break;
    case ABE_RIGHT: rect.left = cx; break;
    case ABE_BOTTOM: rect.top = cy; break;
    default: break;
    }
}

// Gives window coordinates, with the window's top left corner as the origin; HitTest adds the
// window position to compare it with a screen point.
void CDARAAppBarWnd::GetCaptionRect(CRect& rect) const
{
    CRect window, border;
    GetWindowRect(&window);
    CalcBorderSize(border);
    rect.SetRect(border.left, border.top, window.Width() - border.right, border.top + m_nCaptionHeight);
}

CString CDARAAppBarWnd::GetCaptionText() const
{
    CString text;
    if (m_hwndTitle && ::IsWindow(m_hwndTitle)) {
        // The limit of 255 includes the terminating null, so a title is cut after 254 characters.
        wchar_t buffer[256] = {};
        ::GetWindowTextW(m_hwndTitle, buffer, 255);
        return buffer;
    }
    return L"SideBar";
}

void CDARAAppBarWnd::DrawBorder(CDC* pDC)
{
    CRect window, border;
    GetWindowRect(&window);
    CalcBorderSize(border);
    CDARAVisualManager::GetInstance()->OnDrawAppBarBorder(pDC, this, CRect(0, 0, window.Width(), window.Height()),
                                                          border);
}

void CDARAAppBarWnd::DrawCaption(CDC* pDC)
{
    CRect caption;
    GetCaptionRect(caption);
    CDARAVisualManager::GetInstance()->OnDrawAppBarCaption(pDC, this, caption, GetCaptionText());
}

void CDARAAppBarWnd::OnNcPaint()
{
    CWindowDC dc(this);
    CRect window, client;
    GetWindowRect(&window);
    GetClientRect(&client);
    ClientToScreen(&client);
    // A window DC has its origin at the window's corner, so the client rectangle goes from screen
    // to window coordinates before it is cut out. Without the cut the copy below would cover the
    // client area.
    client.OffsetRect(-window.left, -window.top);
    dc.ExcludeClipRect(&client);
    // Painted off screen first so that the border and the caption do not
    // flicker while the bar slides or is dragged; directly when no bitmap
    // can be had.
    CDC memory;
    CBitmap bitmap;
    if (memory.CreateCompatibleDC(&dc) && bitmap.CreateCompatibleBitmap(&dc, window.Width(), window.Height())) {
        CBitmap* old = memory.SelectObject(&bitmap);
        DrawBorder(&memory);
        DrawCaption(&memory);
        dc.BitBlt(0, 0, window.Width(), window.Height(), &memory, 0, 0, SRCCOPY);
        // A bitmap cannot be deleted while it is selected into a DC, so the old one goes back
        // before both objects are destroyed.
        memory.SelectObject(old);
        return;
    }
    DrawBorder(&dc);
    DrawCaption(&dc);
}

// Tests from the inside out: client area, caption, corners, then edges. With bDetectCaption off,
// the caption counts as client area.
LRESULT CDARAAppBarWnd::HitTest(CPoint ptScreen, BOOL bDetectCaption)
{
    CRect window;
    GetWindowRect(&window);
    if (!window.PtInRect(ptScreen))
        return HTNOWHERE;
    CRect client;
    GetClientRect(&client);
    ClientToScreen(&client);
    if (client.PtInRect(ptScreen))
        return HTCLIENT;
    CRect caption;
    GetCaptionRect(caption);
    caption.OffsetRect(window.TopLeft());
    if (caption.PtInRect(ptScreen))
        return bDetectCaption ? HTCAPTION : HTCLIENT;
    CRect border;
    CalcBorderSize(border);
    const CPoint p = ptScreen - window.TopLeft();
    const BOOL left = p.x < border.left;
    const BOOL right = p.x >= window.Width() - border.right;
    const BOOL top = p.y < border.top;
    const BOOL bottom = p.y >= window.Height() - border.bottom;
    if (IsFloating()) {
        // Corners reach half a cursor along the edges, as the border alone is too thin to hit.
        // With a 32-pixel cursor and a 4-pixel border, the point (10, 2) lies in the top border
        // and within 16 pixels of the left, so it sizes diagonally.
        const int cx = ::GetSystemMetrics(SM_CXCURSOR) / 2;
        const int cy = ::GetSystemMetrics(SM_CYCURSOR) / 2;
        const BOOL nearLeft = p.x < cx;
        const BOOL nearRight = p.x >= window.Width() - cx;
        const BOOL nearTop = p.y < cy;
        const BOOL nearBottom = p.y >= window.Height() - cy;
        if ((top || left) && nearTop && nearLeft)
            return HTTOPLEFT;
        if ((top || right) && nearTop && nearRight)
            return HTTOPRIGHT;
        if ((bottom || left) && nearBottom && nearLeft)
            return HTBOTTOMLEFT;
        if ((bottom || right) && nearBottom && nearRight)
            return HTBOTTOMRIGHT;
    }
    if (top)
        return HTTOP;
    if (bottom)
        return HTBOTTOM;
    if (left)
        return HTLEFT;
    if (right)
        return HTRIGHT;
    return Default();
}

LRESULT CDARAAppBarWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The number is known only at run time and so cannot be a case label.
    if (message == GetCallbackMessage()) {
        switch (wParam) {
        case ABN_STATECHANGE: {
            const UINT state = GetTaskbarState();
            OnAppBarStateChange((state & ABS_AUTOHIDE) != 0, (state & ABS_ALWAYSONTOP) != 0);
            break;
        }
        case ABN_POSCHANGED: OnAppBarPosChanged(); break;
        case ABN_FULLSCREENAPP: OnAppBarFullScreenApp(lParam != 0); break;
        case ABN_WINDOWARRANGE: OnAppBarWindowArrange(lParam != 0); break;
        default: break;
        }
        return 0;
    }
    // The casts to short keep coordinates negative left of or above the origin, which happens
    // while the mouse is captured. For WM_NCHITTEST the same two words are screen coordinates.
    const CPoint client(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
    switch (message) {
    case WM_DESTROY:
        // The shell must be told while the handle is still valid, as FillData passes m_hWnd.
        if (m_bRegistered)
            Unregister();
        break;
    case WM_ACTIVATE: {
        if (m_bRegistered) {
            APPBARDATA data;
            FillData(data);
            s_pfnAppBarMessage(ABM_ACTIVATE, &data);
        }
        if (LOWORD(wParam) == WA_INACTIVE && m_bAutoHidden)
            SetTimer(kAutoHideTimer, kAutoHideDelay, nullptr);
        break;
    }
    // The shell expects to hear of this. The message then goes on to the base class, since its
    // default handling is what sends WM_MOVE and WM_SIZE.
    case WM_WINDOWPOSCHANGED:
        if (m_bRegistered) {
            APPBARDATA data;
            FillData(data);
            s_pfnAppBarMessage(ABM_WINDOWPOSCHANGED, &data);
        }
        break;
    // Starts a drag from the client area or the caption, whose presses WM_NCHITTEST reports as
    // client. The state noted here is what OnDragCancel returns to.
    case WM_LBUTTONDOWN:
        m_bDragging = TRUE;
        GetWindowRect(&m_rectDrag);
        m_ptPress = client;
        m_bRegisteredAtPress = m_bRegistered;
        m_rectFloatAtPress = m_bRegistered ? m_rectFloat : m_rectDrag;
        if (m_bRegistered)
            m_nPrevSide = m_nSide;
        // Otherwise the bar could slide away under the cursor during the drag.
        if (m_bAutoHidden)
            KillTimer(kAutoHideTimer);
        SetCapture();
        ::SetCursor(::LoadCursorW(nullptr, IDC_SIZEALL));
        return 0;
    case WM_MOUSEMOVE:
        if (m_bDragging) {
            CPoint screen = client;
            ClientToScreen(&screen);
            OnDragMove(screen);
            return 0;
        }
        // The cursor has touched the thin strip, so the hidden bar comes back.
        if (m_bSlidOut && m_bAutoHideWanted && !m_bInSizeMove)
            SlideIn();
        break;
    case WM_NCMOUSEMOVE:
        if (!m_bDragging && m_bSlidOut && m_bAutoHideWanted && !m_bInSizeMove)
            SlideIn();
        break;
    case WM_LBUTTONUP:
        if (m_bDragging) {
            ::SetCursor(::LoadCursorW(nullptr, IDC_ARROW));
            OnDragEnd();
            return 0;
        }
        break;
    case WM_CANCELMODE:
        if (m_bDragging)
            OnDragCancel();
        break;
    case WM_MOVE:
    case WM_SIZE: {
        const LRESULT result = CWnd::WindowProc(message, wParam, lParam);
        // What remains is a move from outside. The flags rule out the bar's own placements, a drag
        // and a sizing loop, each of which settles the position itself.
        if (m_bRegistered && !m_bInSizeMove && !m_bDragging && !m_bInSetPos && !m_bUpdatingFromMove && !m_bPlacing)
            UpdateDockedRect();
        return result;
    }
    case WM_ENTERSIZEMOVE:
        if (m_bRegistered && !m_bDragging) {
            m_bInSizeMove = TRUE;
            // Notes the rectangle at the start of the loop; WM_EXITSIZEMOVE compares with it and
            // leaves an unchanged bar alone.
            GetWindowRect(&m_rectDocked);
        }
        break;
    case WM_EXITSIZEMOVE:
        if (m_bRegistered) {
            m_bInSizeMove = FALSE;
            CRect window;
            GetWindowRect(&window);
            if (window != m_rectDocked)
                UpdateDockedRect();
        } else if (!m_bDockedInDrag) {
            GetWindowRect(&m_rectFloat);
        }
        break;
    case WM_TIMER:
        // While the cursor stays over the bar the timer keeps running and asks again at the next
        // tick.
        if (wParam == kAutoHideTimer && !m_bDragging) {
            CPoint cursor;
            ::GetCursorPos(&cursor);
            CRect window;
            GetWindowRect(&window);
            if (!window.PtInRect(cursor)) {
                KillTimer(kAutoHideTimer);
                SlideOut();
            }
            return 0;
        }
        // No operation here starts it: it slides the bar in once.
        if (wParam == kSlideInTimer && !m_bDragging) {
            KillTimer(kSlideInTimer);
            SlideIn();
            return 0;
        }
        break;
    case WM_NCCALCSIZE: {
        // lParam points to a RECT or to an NCCALCSIZE_PARAMS, depending on wParam. The latter
        // begins with the proposed window rectangle, so one cast serves both.
        auto* rect = reinterpret_cast<RECT*>(lParam);
        CRect border;
        CalcBorderSize(border);
        rect->left += border.left;
        rect->top += border.top + m_nCaptionHeight;
        rect->right -= border.right;
        rect->bottom -= border.bottom;
        // The caption is higher than the 2-pixel strip of a hidden bar, so the top can pass the
        // bottom; the client area then becomes empty instead of negative.
        if (rect->bottom < rect->top)
            rect->bottom = rect->top;
        return 0;
    }
    case WM_NCPAINT:
        OnNcPaint();
        return 0;
    case WM_NCHITTEST: {
        LRESULT hit = HitTest(client, TRUE);
        // GetAsyncKeyState reports physical buttons, so with swapped buttons the main one is the
        // right.
        const int button = ::GetSystemMetrics(SM_SWAPBUTTON) ? VK_RBUTTON : VK_LBUTTON;
        // With the button down the caption counts as client area, so the press arrives as
        // WM_LBUTTONDOWN and starts the bar's own drag, not the system's move loop.
        if (hit == HTCAPTION && (::GetAsyncKeyState(button) & 0x8000))
            hit = HTCLIENT;
        if (m_bRegistered) {
            // Docked, only the inner edge sizes the bar.
            const LRESULT inner = m_nSide == ABE_TOP      ? HTBOTTOM
                                  : m_nSide == ABE_BOTTOM ? HTTOP
                                  : m_nSide == ABE_LEFT   ? HTRIGHT
                                                          : HTLEFT;
            if (hit != inner && hit != HTNOWHERE)
                hit = HTCLIENT;
        }
        return hit;
    }
    case WM_IDLEUPDATECMDUI:
        // The bars inside update their buttons as a frame's do.
        SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE, TRUE);
        return 0;
    case WM_SETTINGCHANGE: {
        const LRESULT result = CWnd::WindowProc(message, wParam, lParam);
        // Docking again to the current side fits the strip to the present screen size; a floating
        // bar goes to its floating rectangle.
        SetSide(m_nSide);
        return result;
    }
    default:
        break;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

// ---- registry ----

BOOL CDARAAppBarWnd::SaveState(LPCTSTR lpszProfileName, int nIndex)
{
    CDARARegistryHolder holder;
    CDARARegistry* reg = holder.Create(FALSE, FALSE);
    if (!reg->CreateKey(StateKey(lpszProfileName, nIndex)))
        return FALSE;
    // Stores the wish and not m_bAutoHidden, which is FALSE while the bar floats.
    reg->Write(L"IsAutoHide", m_bAutoHideWanted ? 1 : 0);
    reg->Write(L"IsAlwaysOnTop", m_bAlwaysOnTop ? 1 : 0);
    reg->Write(L"Side", m_nSide);
    reg->Write(L"RectFloat", m_rectFloat);
    for (int d = 0; d < 4; ++d) {
        CString name;
        name.Format(L"DimsDock%d", d);
        reg->Write(name, m_nDockDims[d]);
    }
    return TRUE;
}

// A missing value leaves its field as it was, so a partly filled key still loads.
BOOL CDARAAppBarWnd::LoadState(LPCTSTR lpszProfileName, int nIndex)
{
    CDARARegistryHolder holder;
    CDARARegistry* reg = holder.Create(FALSE, TRUE);
    if (!reg->Open(StateKey(lpszProfileName, nIndex)))
        return FALSE;
    int value = 0;
    if (reg->Read(L"IsAutoHide", value))
        m_bAutoHideWanted = value != 0;
    if (reg->Read(L"IsAlwaysOnTop", value))
        m_bAlwaysOnTop = value != 0;
    // A side that is no side is taken as floating.
    if (reg->Read(L"Side", value))
        m_nSide = (value >= ABE_LEFT && value <= ABE_BOTTOM) ? value : kFloating;
    CRect rect;
    if (reg->Read(L"RectFloat", rect))
        m_rectFloat = rect;
    for (int d = 0; d < 4; ++d) {
        CString name;
        name.Format(L"DimsDock%d", d);
        // A thickness must leave the bar on the screen.
        if (reg->Read(name, value) && value > 0 && value < 4096)
            m_nDockDims[d] = value;
    }
    // Without a window the values only wait in the fields. With one, SetSide or Float applies
    // them, including registration with the shell.
    if (m_hWnd) {
        if (m_nSide == kFloating)
            Float();
        else
            SetSide(m_nSide);
    }
    return TRUE;
}
