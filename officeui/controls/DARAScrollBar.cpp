/*
 * Draws and runs a scroll bar in place of the standard look, while range, page and position stay
 * stored in the standard control. Layout splits the bar into arrows, track and thumb for both
 * DoPaint and HitTest, so both work from the same geometry. A press sets m_PressedPart and takes
 * the capture; timers or mouse moves then send scroll messages to the parent until StopTracking
 * ends the press. The parent answers by setting the position, and WindowProc decides whether that
 * needs a repaint. When IsCustom is false, the handlers leave their messages to the standard
 * control.
 */
#include "officeui/controls/DARAScrollBar.h"

#include "officeui/controls/DARATrackMouseLeave.h"
#include "officeui/foundation/DARABufferedDC.h"
#include "officeui/foundation/DARAVisualManager.h"

#include <cmath>

IMPLEMENT_DYNAMIC(CDARAScrollBar, CScrollBar)

namespace {

// RDW_UPDATENOW paints before the call returns; a plain invalidation would wait until the queue is
// empty, and the thumb would lag behind the mouse.
const UINT kRedrawNow = RDW_INVALIDATE | RDW_UPDATENOW;

// Start and end of a rectangle along the bar's axis.
int AxisStart(const CRect& r, BOOL bHorz) { return bHorz ? r.left : r.top; }
int AxisEnd(const CRect& r, BOOL bHorz) { return bHorz ? r.right : r.bottom; }

// Changes the two edges along the axis and leaves the other two alone, so a part keeps the full
// thickness of the bar.
void SetAxis(CRect& r, BOOL bHorz, int start, int end)
{
    if (bHorz) {
        r.left = start;
        r.right = end;
    } else {
        r.top = start;
        r.bottom = end;
    }
}

}  // namespace

UINT DARAGetDrawScrollBarMessage()
{
    // The number is assigned at run time, so an owner has to compare against this function's
    // result and cannot use it as a case label.
    static const UINT msg = ::RegisterWindowMessageW(L"VUZU_ON_DRAW_SCROLLBAR");
    return msg;
}

// The SBM_ messages are not mapped here: WindowProc takes them, as it has to act both before and
// after the standard processing.
BEGIN_MESSAGE_MAP(CDARAScrollBar, CScrollBar)
    ON_WM_CREATE()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_CANCELMODE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_RBUTTONUP()
    ON_WM_MOUSEMOVE()
    ON_WM_MOUSELEAVE()
    ON_WM_TIMER()
END_MESSAGE_MAP()

CDARAScrollBar::~CDARAScrollBar()
{
    if (::IsWindow(m_hWnd))
        DestroyWindow();
}

void CDARAScrollBar::PostNcDestroy()
{
    // With m_bAutoDelete set the object must come from new, and nobody may use it once its window
    // is destroyed.
    if (m_bAutoDelete)
        delete this;
}

BOOL CDARAScrollBar::IsCustom() const
{
    // Asked again for each message, so a change of visual manager takes effect without recreating
    // the window. An owner-drawn bar also falls back to the standard one when the manager does not
    // draw scroll bars.
    return m_VisualStyle != StyleStandard && CDARAVisualManager::GetInstance()->DrawsScrollBars();
}

BOOL CDARAScrollBar::IsHorz() const
{
    // SBS_HORZ is 0 and cannot be tested for, so horizontal means that SBS_VERT is absent.
    return (GetStyle() & SBS_VERT) == 0;
}

int CDARAScrollBar::ArrowSize() const
{
    return IsHorz() ? ::GetSystemMetrics(SM_CXHSCROLL) : ::GetSystemMetrics(SM_CYVSCROLL);
}

BOOL CDARAScrollBar::ReadInfo(SCROLLINFO& si) const
{
    // Cleared first because DoPaint and PosFromThumb ignore the result; an empty range then counts
    // as disabled in DoPaint.
    si = SCROLLINFO{};
    si.cbSize = sizeof(si);
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    return ::GetScrollInfo(m_hWnd, SB_CTL, &si);
}

// ---------------------------------------------------------------- arithmetic

CRect CDARAScrollBar::CalcThumbRect(CRect rect, BOOL bHorz, int nArrow, const SCROLLINFO& si)
{
    // From here on rect is the track between the arrows. Example: a bar from 0 to 200 with arrows
    // of 17 leaves 17 to 183, a travel of 166.
    SetAxis(rect, bHorz, AxisStart(rect, bHorz) + nArrow, AxisEnd(rect, bHorz) - nArrow);
    const int travel = AxisEnd(rect, bHorz) - AxisStart(rect, bHorz);
    if (travel <= 4)
        return CRect();
    int thumb = nArrow;
    // The thumb takes the page's share of the range, but at least 8 pixels. With range 0 to 99 and
    // page 10 it is 166 * 10 / 100, rounded to 17. A page of 0 gives a thumb as long as an arrow.
    if (si.nPage != 0) {
        thumb = ::MulDiv(travel, static_cast<int>(si.nPage), si.nMax - si.nMin + 1);
        if (thumb <= 8)
            thumb = 8;
    }
    // A page larger than the range makes the thumb longer than the track, and the empty rectangle
    // then stands for no thumb.
    if (thumb <= 0 || thumb > travel)
        return CRect();
    // The last position a page can start at; a page of 0 counts as one past
    // the maximum, as the unsigned arithmetic of the standard control does.
    const int limit = si.nPage == 0 ? si.nMax + 1 : si.nMax - (static_cast<int>(si.nPage) - 1);
    int offset = AxisStart(rect, bHorz);
    // With one possible position the thumb stays at the start of the track, and the test also
    // keeps a zero divisor from MulDiv. In the example the limit is 90, so position 45 adds 149 *
    // 45 / 90, rounded to 75, and the thumb covers 92 to 109.
    if (si.nMin < limit)
        offset += ::MulDiv(travel - thumb, si.nPos - si.nMin, limit - si.nMin);
    SetAxis(rect, bHorz, offset, offset + thumb);
    return rect;
}

int CDARAScrollBar::CalcPosFromThumb(int nOffset, int nTravelLow, int nTravelHigh, const SCROLLINFO& si)
{
    // The inverse of CalcThumbRect: span is the number of steps between the first and last
    // position, and nOffset counts pixels from nTravelLow, not from the edge of the bar.
    const int span = si.nMax - static_cast<int>(si.nPage) + 1 - si.nMin;
    if (span < 0)
        return 0;
    // The thumb fills the track, so there is no travel to divide by.
    if (nTravelHigh == nTravelLow)
        return si.nMin;
    // Adding 0.5 before the cast rounds to the nearest position. Offset 75 in a travel from 17 to
    // 166 with span 90 gives 45.8, cut to 45, which is the position CalcThumbRect started from.
    const double value = static_cast<double>(span) * nOffset / (nTravelHigh - nTravelLow) + 0.5;
    int pos = si.nMin + static_cast<int>(value);
    const int last = si.nMax - static_cast<int>(si.nPage) + 1;
    if (pos > last)
        pos = last;
    if (pos < si.nMin)
        pos = si.nMin;
    return pos;
}

CRect CDARAScrollBar::GetThumbRect(CRect rect, BOOL bHorz) const
{
    // During a drag the thumb follows the mouse, not the stored position. This rectangle is in
    // client coordinates whatever coordinates rect is in.
    if (m_PressedPart == PartThumb)
        return m_rectDragThumb;
    if (!IsWindowEnabled() || m_DisabledArrows == ESB_DISABLE_BOTH)
        return CRect();
    SCROLLINFO si;
    if (!ReadInfo(si))
        return CRect();
    const int arrow = bHorz ? ::GetSystemMetrics(SM_CXHSCROLL) : ::GetSystemMetrics(SM_CYVSCROLL);
    return CalcThumbRect(rect, bHorz, arrow, si);
}

int CDARAScrollBar::PosFromThumb(int nOffset, int nTravelLow, int nTravelHigh) const
{
    SCROLLINFO si;
    ReadInfo(si);
    return CalcPosFromThumb(nOffset, nTravelLow, nTravelHigh, si);
}

void CDARAScrollBar::Layout(const CRect& rect, CRect& first, CRect& second, CRect& track, CRect& thumb) const
{
    const BOOL horz = IsHorz();
    const int start = AxisStart(rect, horz), end = AxisEnd(rect, horz);
    int arrow = ArrowSize();
    // A bar too short for two full arrows shares its length between them: 20 pixels with arrows of
    // 17 give 10 each and an empty track.
    if (end - start < 2 * arrow)
        arrow = (end - start) / 2;
    first = second = track = rect;
    SetAxis(first, horz, start, start + arrow);
    SetAxis(second, horz, end - arrow, end);
    SetAxis(track, horz, start + arrow, end - arrow);
    thumb = GetThumbRect(rect, horz);
    // A thumb that would overlap an arrow is dropped, so callers must be ready for an empty one.
    if (!thumb.IsRectEmpty() &&
        (AxisStart(thumb, horz) < AxisEnd(first, horz) || AxisEnd(thumb, horz) > AxisStart(second, horz)))
        thumb.SetRectEmpty();
}

// ---------------------------------------------------------------- drawing

void CDARAScrollBar::DoPaint(CDC* pDC)
{
    CRect client;
    GetClientRect(&client);
    if (client.IsRectEmpty())
        return;
    SCROLLINFO si;
    ReadInfo(si);
    const BOOL horz = IsHorz();
    // An empty range or a page of 0 draws like a disabled window: both arrows disabled and no
    // thumb, even if CalcThumbRect could place one.
    const BOOL disabled = !IsWindowEnabled() || m_DisabledArrows == ESB_DISABLE_BOTH || si.nMax <= si.nMin ||
                          si.nPage == 0;
    CRect first, second, track, thumb;
    Layout(client, first, second, track, thumb);
    if (disabled)
        thumb.SetRectEmpty();

    DrawArrow(pDC, first, horz, m_HotPart == PartFirstArrow, m_PressedPart == PartFirstArrow, TRUE,
              disabled || (m_DisabledArrows & ESB_DISABLE_LTUP) != 0);
    DrawArrow(pDC, second, horz, m_HotPart == PartSecondArrow, m_PressedPart == PartSecondArrow, FALSE,
              disabled || (m_DisabledArrows & ESB_DISABLE_RTDN) != 0);

    if (!disabled && !thumb.IsRectEmpty()) {
        DrawThumb(pDC, thumb, horz, m_HotPart == PartThumb || m_PressedPart == PartThumb,
                  m_PressedPart == PartThumb, FALSE);
        // The track is drawn as two pieces around the thumb, because each piece is a page button
        // with its own hot and pressed state. A piece of no length is skipped.
        if (AxisStart(track, horz) < AxisStart(thumb, horz)) {
            CRect before = track;
            SetAxis(before, horz, AxisStart(track, horz), AxisStart(thumb, horz));
            DrawTrack(pDC, before, horz, m_HotPart == PartPageBefore, m_PressedPart == PartPageBefore, TRUE, FALSE);
        }
        if (AxisEnd(thumb, horz) < AxisEnd(track, horz)) {
            CRect after = track;
            SetAxis(after, horz, AxisEnd(thumb, horz), AxisEnd(track, horz));
            DrawTrack(pDC, after, horz, m_HotPart == PartPageAfter, m_PressedPart == PartPageAfter, FALSE, FALSE);
        }
    } else if (!track.IsRectEmpty()) {
        DrawTrack(pDC, track, horz, FALSE, FALSE, TRUE, disabled);
    }
}

namespace {

LRESULT SendDrawInfo(CDARAScrollBar* bar, CDC* pDC, int kind, const CRect& rect, BOOL bFirst, BOOL bHorz,
                     BOOL bHighlighted, BOOL bPressed, BOOL bDisabled)
{
    // The structure lives on the stack and is sent, not posted, so the owner may use it only while
    // handling the message. Kind is 0 for track, 1 for arrow and 2 for thumb.
    CDARAScrollBarDrawInfo info{pDC, bar, kind, rect, bFirst, bHorz, bHighlighted, bPressed, bDisabled};
    CWnd* owner = bar->GetOwner();
    if (!owner || !owner->GetSafeHwnd())
        return 0;
    return owner->SendMessage(DARAGetDrawScrollBarMessage(), bar->GetDlgCtrlID(), reinterpret_cast<LPARAM>(&info));
}

}  // namespace

void CDARAScrollBar::DrawThumb(CDC* pDC, CRect rect, BOOL bHorz, BOOL bHighlighted, BOOL bPressed, BOOL bDisabled)
{
    if (m_VisualStyle == StyleOwnerDraw)
        SendDrawInfo(this, pDC, 2, rect, FALSE, bHorz, bHighlighted, bPressed, bDisabled);
    else
        CDARAVisualManager::GetInstance()->OnDrawScrollBarThumb(pDC, this, rect, bHorz, bHighlighted, bPressed,
                                                                bDisabled);
}

void CDARAScrollBar::DrawArrow(CDC* pDC, CRect rect, BOOL bHorz, BOOL bHighlighted, BOOL bPressed, BOOL bFirst,
                               BOOL bDisabled)
{
    if (m_VisualStyle == StyleOwnerDraw)
        SendDrawInfo(this, pDC, 1, rect, bFirst, bHorz, bHighlighted, bPressed, bDisabled);
    else
        CDARAVisualManager::GetInstance()->OnDrawScrollBarArrow(pDC, this, rect, bHorz, bHighlighted, bPressed,
                                                                bFirst, bDisabled);
}

void CDARAScrollBar::DrawTrack(CDC* pDC, CRect rect, BOOL bHorz, BOOL bHighlighted, BOOL bPressed, BOOL bFirst,
                               BOOL bDisabled)
{
    if (m_VisualStyle == StyleOwnerDraw)
        SendDrawInfo(this, pDC, 0, rect, bFirst, bHorz, bHighlighted, bPressed, bDisabled);
    else
        CDARAVisualManager::GetInstance()->OnDrawScrollBarTrack(pDC, this, rect, bHorz, bHighlighted, bPressed,
                                                                bFirst, bDisabled);
}

void CDARAScrollBar::Redraw(BOOL bErase)
{
    RedrawWindow(nullptr, nullptr, bErase ? (kRedrawNow | RDW_ERASE) : kRedrawNow);
}

void CDARAScrollBar::OnPaint()
{
    // This test must come before CPaintDC, whose BeginPaint would validate the update region and
    // leave the standard control nothing to paint.
    if (!IsCustom()) {
        Default();
        return;
    }
    CPaintDC dc(this);
    // Declared after dc and therefore destroyed first, while the paint DC still exists.
    CDARABufferedDC buffered(&dc, this);
    DoPaint(buffered.GetDrawDC());
}

BOOL CDARAScrollBar::OnEraseBkgnd(CDC* pDC)
{
    if (!IsCustom())
        return CScrollBar::OnEraseBkgnd(pDC);
    // Reports the background as erased, since DoPaint covers the bar and erasing first would
    // flicker.
    return TRUE;
}

int CDARAScrollBar::OnCreate(LPCREATESTRUCT)
{
    return Default() == -1 ? -1 : 0;
}

// ---------------------------------------------------------------- hit testing

int CDARAScrollBar::HitTest(const CPoint& ptScreen) const
{
    CRect rect;
    GetClientRect(&rect);
    // The whole layout is done in screen coordinates here, so callers must convert client points
    // first.
    ClientToScreen(&rect);
    if (!rect.PtInRect(ptScreen))
        return PartNone;
    CRect first, second, track, thumb;
    Layout(rect, first, second, track, thumb);
    if (first.PtInRect(ptScreen))
        return PartFirstArrow;
    if (second.PtInRect(ptScreen))
        return PartSecondArrow;
    if (m_PressedPart == PartThumb) {
        // Layout gave the stored thumb in client coordinates.
        thumb = m_rectDragThumb;
        ClientToScreen(&thumb);
    }
    // Without a thumb there is no before or after, so the track is one part, for which ScrollStep
    // sends nothing.
    if (thumb.IsRectEmpty())
        return PartTrack;
    if (thumb.PtInRect(ptScreen))
        return PartThumb;
    const BOOL horz = IsHorz();
    return (horz ? ptScreen.x : ptScreen.y) < AxisStart(thumb, horz) ? PartPageBefore : PartPageAfter;
}

// ---------------------------------------------------------------- mouse

void CDARAScrollBar::SendScroll(UINT code, int pos) const
{
    CWnd* parent = GetParent();
    if (!parent)
        return;
    // Only the low 16 bits of pos fit: 70000 arrives as 4464. A parent with larger ranges has to
    // ask for SIF_TRACKPOS, which WindowProc answers in full.
    parent->SendMessage(IsHorz() ? WM_HSCROLL : WM_VSCROLL, MAKEWPARAM(code, pos), reinterpret_cast<LPARAM>(m_hWnd));
}

void CDARAScrollBar::ScrollStep()
{
    // Moving off the pressed part pauses the scrolling without ending it; the timer runs on, and
    // steps resume when the mouse comes back.
    if (!GetParent() || m_PressedPart != m_HotPart)
        return;
    switch (m_PressedPart) {
    // The up and down codes have the same values as the left and right ones, so they serve both
    // directions.
    case PartFirstArrow: SendScroll(SB_LINEUP); break;
    case PartSecondArrow: SendScroll(SB_LINEDOWN); break;
    case PartPageBefore: SendScroll(SB_PAGEUP); break;
    case PartPageAfter: SendScroll(SB_PAGEDOWN); break;
    default: break;
    }
}

void CDARAScrollBar::OnLButtonDown(UINT, CPoint point)
{
    if (!IsCustom()) {
        Default();
        return;
    }
    m_pPrevCapture = SetCapture();
    ClientToScreen(&point);
    m_PressedPart = HitTest(point);
    Redraw();
    if (m_PressedPart == PartNone)
        return;
    if (m_PressedPart != PartThumb) {
        // The first step is immediate, provided an earlier mouse move has made this part hot. The
        // next follows after about 550 ms, the delay plus one repeat interval, then one about
        // every 50 ms.
        ScrollStep();
        m_FirstDelayTimer = SetTimer(kFirstDelayTimer, 500, nullptr);
        return;
    }
    // Kept in screen coordinates, as HandleMove compares it with a converted point.
    m_ptDragStart = point;
    CRect client;
    GetClientRect(&client);
    // While the thumb counts as pressed, GetThumbRect returns the stored drag rectangle. Clearing
    // the part for this call makes it calculate the thumb from the current scroll position.
    m_PressedPart = PartNone;
    m_rectDragThumbStart = m_rectDragThumb = GetThumbRect(client, IsHorz());
    m_PressedPart = PartThumb;
    // Set before the message goes out, because the parent may ask for the track position while
    // handling it.
    m_nDragPos = GetScrollPos();
    SendScroll(SB_THUMBTRACK, m_nDragPos);
    Redraw();
}

void CDARAScrollBar::OnTimer(UINT_PTR nIDEvent)
{
    // The stored id is tested too, since KillTimer does not remove a WM_TIMER that is already
    // queued.
    if (IsCustom() && nIDEvent == kFirstDelayTimer && m_FirstDelayTimer) {
        KillTimer(kFirstDelayTimer);
        m_FirstDelayTimer = 0;
        m_RepeatTimer = SetTimer(kRepeatTimer, 50, nullptr);
        return;
    }
    if (IsCustom() && nIDEvent == kRepeatTimer && m_RepeatTimer) {
        ScrollStep();
        return;
    }
    Default();
}

void CDARAScrollBar::HandleMove(UINT nFlags, CPoint point)
{
    // One request lasts until WM_MOUSELEAVE arrives, so the flag saves asking again on each move;
    // OnMouseLeave clears it.
    if ((nFlags & MK_LBUTTON) == 0 && !m_bTrackingLeave) {
        DARATrackMouseLeave(m_hWnd);
        m_bTrackingLeave = TRUE;
    }
    ClientToScreen(&point);
    const int hot = HitTest(point);
    if (hot != m_HotPart) {
        m_HotPart = hot;
        Redraw();
    }
    if ((nFlags & MK_LBUTTON) == 0 || m_PressedPart != PartThumb)
        return;

    const BOOL horz = IsHorz();
    CRect client;
    GetClientRect(&client);
    const int arrow = ArrowSize();
    const int trackStart = AxisStart(client, horz) + arrow;
    const int thumbLen = AxisEnd(m_rectDragThumbStart, horz) - AxisStart(m_rectDragThumbStart, horz);
    // The thumb's start may run from trackStart to lastStart; in the example above that is 17 to
    // 166.
    const int lastStart = AxisEnd(client, horz) - arrow - thumbLen;
    CRect thumb = m_rectDragThumbStart;
    const int across = horz ? point.y - m_ptDragStart.y : point.x - m_ptDragStart.x;
    // Straying 150 pixels or more sideways from the bar puts the thumb back where the drag began,
    // and the position with it, until the mouse returns.
    if (std::abs(across) < 150) {
        // Measured from the start of the drag, not from the last move, so overshoot does not add
        // up. A thumb at 92 dragged 100 pixels on would start at 192, is held at 166, and lines up
        // with the mouse again on the way back.
        int start = AxisStart(thumb, horz) + (horz ? point.x - m_ptDragStart.x : point.y - m_ptDragStart.y);
        if (start > lastStart)
            start = lastStart;
        if (start < trackStart)
            start = trackStart;
        SetAxis(thumb, horz, start, start + thumbLen);
    }
    if (thumb == m_rectDragThumb)
        return;
    m_rectDragThumb = thumb;
    const int pos = PosFromThumb(AxisStart(thumb, horz) - trackStart, trackStart, lastStart);
    // Several pixels can map to one position, so the parent hears only of real changes, while the
    // thumb still moves smoothly.
    if (pos != m_nDragPos) {
        m_nDragPos = pos;
        SendScroll(SB_THUMBTRACK, pos);
    }
    Redraw();
}

void CDARAScrollBar::OnMouseMove(UINT nFlags, CPoint point)
{
    if (!IsCustom()) {
        Default();
        return;
    }
    HandleMove(nFlags, point);
}

void CDARAScrollBar::StopTracking()
{
    if (m_FirstDelayTimer) {
        KillTimer(kFirstDelayTimer);
        m_FirstDelayTimer = 0;
    }
    if (m_RepeatTimer) {
        KillTimer(kRepeatTimer);
        m_RepeatTimer = 0;
    }
    // The standard control's cancel-mode processing, also when a release
    // ends the tracking.
    DefWindowProc(WM_CANCELMODE, 0, 0);
    // Released only if still ours, as another window may have taken the capture in the meantime.
    if (::GetCapture() == m_hWnd)
        ::ReleaseCapture();
    m_ptDragStart = CPoint(0, 0);
    if (m_pPrevCapture) {
        if (::IsWindow(m_pPrevCapture->GetSafeHwnd()))
            m_pPrevCapture->SetCapture();
        m_pPrevCapture = nullptr;
    }
    CPoint cursor;
    ::GetCursorPos(&cursor);
    // The mouse may have ended up over another part or outside, so the hot part is found afresh
    // from the cursor.
    const int hot = HitTest(cursor);
    if (m_PressedPart != PartNone || hot != m_HotPart) {
        m_HotPart = hot;
        // Must precede the redraw: from now on the thumb is placed by the control's own position
        // again. If the parent did not set it in answer to SB_THUMBTRACK, the thumb jumps back.
        m_PressedPart = PartNone;
        Redraw();
    }
}

void CDARAScrollBar::OnCancelMode()
{
    if (!IsCustom()) {
        Default();
        return;
    }
    // StopTracking passes WM_CANCELMODE on through DefWindowProc, which goes past the message map
    // and so does not come back here.
    StopTracking();
}

void CDARAScrollBar::OnLButtonUp(UINT, CPoint)
{
    if (!IsCustom()) {
        Default();
        return;
    }
    const BOOL hadPrevCapture = m_pPrevCapture != nullptr;
    StopTracking();
    if (hadPrevCapture)
        SendScroll(SB_ENDSCROLL);
}

void CDARAScrollBar::OnLButtonDblClk(UINT, CPoint point)
{
    if (!IsCustom()) {
        Default();
        return;
    }
    ClientToScreen(&point);
    const int part = HitTest(point);
    CWnd* parent = GetParent();
    // The second press of a double click comes here instead of to OnLButtonDown. On an arrow it
    // counts as one more line step, posted so that the parent handles it later; elsewhere it does
    // nothing.
    if (!parent || (part != PartFirstArrow && part != PartSecondArrow))
        return;
    parent->PostMessage(IsHorz() ? WM_HSCROLL : WM_VSCROLL, part == PartFirstArrow ? SB_LINEUP : SB_LINEDOWN,
                        reinterpret_cast<LPARAM>(m_hWnd));
}

void CDARAScrollBar::OnRButtonUp(UINT, CPoint)
{
    // Default processing would turn this into WM_CONTEXTMENU; leaving it out keeps the standard
    // scroll menu from opening on a right click.
    if (!IsCustom())
        Default();
}

void CDARAScrollBar::OnMouseLeave()
{
    if (!IsCustom()) {
        Default();
        return;
    }
    if (m_bTrackingLeave) {
        m_bTrackingLeave = FALSE;
        m_HotPart = PartNone;
        Redraw();
    }
}

BOOL CDARAScrollBar::PreTranslateMessage(MSG* pMsg)
{
    // Moves during a press are handled and swallowed here, before dispatch; OnMouseMove serves the
    // others.
    if (pMsg->message == WM_MOUSEMOVE && m_PressedPart != PartNone && IsCustom()) {
        // The casts to short keep the sign: with the capture held, a point 5 pixels left of the
        // bar arrives as 65531 and must become -5.
        HandleMove(static_cast<UINT>(pMsg->wParam),
                   CPoint(static_cast<short>(LOWORD(pMsg->lParam)), static_cast<short>(HIWORD(pMsg->lParam))));
        return TRUE;
    }
    return CScrollBar::PreTranslateMessage(pMsg);
}

// ---------------------------------------------------------------- value changes

LRESULT CDARAScrollBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!IsCustom())
        return CScrollBar::WindowProc(message, wParam, lParam);
    if (!m_hWnd)
        return 0;

    const bool setter = message == SBM_SETPOS || message == SBM_SETRANGE || message == SBM_SETRANGEREDRAW ||
                        message == SBM_SETSCROLLINFO;
    if (setter) {
        bool repaint = false;
        // During a thumb drag no repaint is needed, since HandleMove redraws and the thumb stays
        // with the mouse. Otherwise the old values are read before the change and compared with
        // the requested ones.
        if (m_PressedPart != PartThumb) {
            SCROLLINFO cur{};
            cur.cbSize = sizeof(cur);
            cur.fMask = SIF_ALL;
            CScrollBar::WindowProc(SBM_GETSCROLLINFO, 0, reinterpret_cast<LPARAM>(&cur));
            switch (message) {
            // lParam is the caller's redraw flag here, and wParam is for SBM_SETSCROLLINFO.
            // SBM_SETRANGE has none and leaves the repaint to the caller.
            case SBM_SETPOS: repaint = lParam && static_cast<int>(wParam) != cur.nPos; break;
            case SBM_SETRANGEREDRAW:
                repaint = static_cast<int>(wParam) != cur.nMin || static_cast<int>(lParam) != cur.nMax;
                break;
            case SBM_SETSCROLLINFO: {
                const SCROLLINFO* si = reinterpret_cast<const SCROLLINFO*>(lParam);
                if (wParam && si) {
                    repaint = ((si->fMask & SIF_PAGE) && si->nPage != cur.nPage) ||
                              ((si->fMask & SIF_POS) && si->nPos != cur.nPos) ||
                              ((si->fMask & SIF_RANGE) && (si->nMin != cur.nMin || si->nMax != cur.nMax)) ||
                              ((si->fMask & SIF_TRACKPOS) && si->nTrackPos != cur.nTrackPos);
                }
                break;
            }
            default: break;
            }
        }
        // The standard control paints itself directly when its values change, which would put its
        // look over ours; redrawing is off while it stores them.
        CScrollBar::WindowProc(WM_SETREDRAW, FALSE, 0);
        const LRESULT result = CScrollBar::WindowProc(message, wParam, lParam);
        CScrollBar::WindowProc(WM_SETREDRAW, TRUE, 0);
        if (repaint)
            Redraw(FALSE);
        return result;
    }

    const LRESULT result = CScrollBar::WindowProc(message, wParam, lParam);
    // Remembered only when the control accepted the change; GetThumbRect and DoPaint read the
    // value.
    if (message == SBM_ENABLE_ARROWS && result && static_cast<UINT>(wParam) != m_DisabledArrows) {
        m_DisabledArrows = static_cast<UINT>(wParam);
        Redraw(FALSE);
    }
    // The standard control never saw the press and so knows no track position; the answer comes
    // from m_nDragPos.
    if (message == SBM_GETSCROLLINFO && result && m_PressedPart == PartThumb) {
        SCROLLINFO* si = reinterpret_cast<SCROLLINFO*>(lParam);
        if (si && (si->fMask & SIF_TRACKPOS))
            si->nTrackPos = m_nDragPos;
    }
    return result;
}
