/*
 * Keeps the bars docked in one row in a list that follows their order along the row, and places
 * their windows so that they do not overlap and, where their lengths allow, stay inside the row.
 * Measuring goes through Start, End and Length, which read either the real windows or a cached
 * rectangle; the virtual rectangle of a bar holds the place it tries to return to. PlaceBar and
 * PlaceBarFromOtherRow position a window first, then InsertByPosition lists it and FitBars settles
 * the others. Changes of thickness or visibility go through the dock bar, because later rows must
 * move too.
 */
#include "officeui/frames/DARADockBarRow.h"

#include "officeui/docking/DARAAutoHideBars.h"
#include "officeui/docking/DARAControlBar.h"
#include "officeui/docking/DARADockManager.h"
#include "officeui/docking/DARADragFrameImpl.h"
#include "officeui/foundation/DARAGlobals.h"
#include "officeui/foundation/DARAVisualManager.h"
#include "officeui/frames/DARADockBar.h"

#include <algorithm>
#include <cstdlib>

IMPLEMENT_DYNAMIC(CDARADockBarRow, CObject)

CDARADockBarRow::CDARADockBarRow(CDARADockBar* pParentDockBar, int nOffset, int nThickness)
    : m_pOwnerDockBar(pParentDockBar),
      m_nOffset(nOffset),
      m_nThickness(nThickness),
      m_dwAlignment(pParentDockBar ? pParentDockBar->GetCurrentAlignment() : 0)
{
}

// Without an owning dock bar the answer is FALSE, so the row then measures along the vertical
// axis.
BOOL CDARADockBarRow::IsHorz() const
{
    return m_pOwnerDockBar && m_pOwnerDockBar->IsHorizontal();
}

// Nearly every walk over the row filters by this answer, so it decides which bars take up room. A
// bar without a window never counts; with m_bLayoutHiddenBars set, each bar that has a window
// counts, hidden or not.
BOOL CDARADockBarRow::IsBarVisible(const CDARAControlBar* pBar) const
{
    if (!pBar->GetSafeHwnd())
        return FALSE;
    if (m_bLayoutHiddenBars)
        return TRUE;
    // While a saved layout is restored a bar counts as the layout left it,
    // whatever its window shows at that moment; a bar the layout does not
    // know keeps counting as its window shows, or restored bars would be
    // laid over it.
    if (CDARADockManager::s_bRestoringDockState && !pBar->IsRestoredFromRegistry())
        return (pBar->GetStyle() & WS_VISIBLE) != 0;
    return pBar->IsVisible();
}

// Both sources are in screen coordinates, and the result is in the dock bar's client coordinates,
// which SetWindowPos needs for a child. Without a dock bar window the rectangle stays in screen
// coordinates.
CRect CDARADockBarRow::BarRect(const CDARAControlBar* pBar) const
{
    CRect rect;
    if (m_bOnRowPositions)
        rect = pBar->m_rectRowPosition;
    else
        pBar->GetWindowRect(&rect);
    if (m_pOwnerDockBar && m_pOwnerDockBar->GetSafeHwnd())
        m_pOwnerDockBar->ScreenToClient(&rect);
    return rect;
}

int CDARADockBarRow::Start(const CDARAControlBar* pBar) const
{
    const CRect rect = BarRect(pBar);
    return IsHorz() ? rect.left : rect.top;
}

int CDARADockBarRow::End(const CDARAControlBar* pBar) const
{
    const CRect rect = BarRect(pBar);
    return IsHorz() ? rect.right : rect.bottom;
}

int CDARADockBarRow::Length(const CDARAControlBar* pBar) const
{
    const CRect rect = BarRect(pBar);
    return IsHorz() ? rect.Width() : rect.Height();
}

// A length of zero or more in m_nLayoutLength overrides the dock bar's own. AdaptToLength sets it
// while it lays out for a size the dock bar does not have yet, and puts back -1 at the end.
int CDARADockBarRow::RowLength() const
{
    if (m_nLayoutLength >= 0)
        return m_nLayoutLength;
    return m_pOwnerDockBar ? m_pOwnerDockBar->GetRowLength() : 0;
}

// The start of the place the bar wants to return to, in the same coordinates as Start. A
// difference between the two means that the bar has been pushed away from its place.
int CDARADockBarRow::VirtualStart(const CDARAControlBar* pBar) const
{
    CRect rect;
    pBar->GetVirtualRect(rect);
    if (m_pOwnerDockBar && m_pOwnerDockBar->GetSafeHwnd())
        m_pOwnerDockBar->ScreenToClient(&rect);
    return IsHorz() ? rect.left : rect.top;
}

// Answers the change that was really made, which can be smaller than nDelta; callers carry the
// remainder on to the next bar. On cached positions, a request of -50 to a bar that can give up 30
// shortens it by 30 and answers -30.
int CDARADockBarRow::StretchBar(CDARAControlBar* pBar, int nDelta)
{
    if (!m_bOnRowPositions)
        return pBar->StretchControlBar(nDelta, !IsHorz());
    // Only the cached rectangle's end changes, within the bar's own room.
    if (nDelta > 0)
        nDelta = std::min(nDelta, pBar->GetAvailableExpandSize());
    else if (nDelta < 0)
        nDelta = std::max(nDelta, -pBar->GetAvailableStretchSize());
    if (IsHorz())
        pBar->m_rectRowPosition.right += nDelta;
    else
        pBar->m_rectRowPosition.bottom += nDelta;
    return nDelta;
}

CRect CDARADockBarRow::OffsetAlong(CRect rect, int nDelta) const
{
    rect.OffsetRect(IsHorz() ? CSize(nDelta, 0) : CSize(0, nDelta));
    return rect;
}

// Moves only this bar, without looking at neighbours or at the row's ends; callers follow with
// ResolveOverlaps or FitBars where that matters. The virtual rectangle is not written here, so the
// bar can still find its way back.
void CDARADockBarRow::MoveAlong(CDARAControlBar* pBar, int nDelta)
{
    if (nDelta == 0)
        return;
    if (m_bOnRowPositions) {
        pBar->m_rectRowPosition = OffsetAlong(pBar->m_rectRowPosition, nDelta);
        return;
    }
    const CRect rect = OffsetAlong(BarRect(pBar), nDelta);
    pBar->CWnd::SetWindowPos(nullptr, rect.left, rect.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Leaves pos beyond the bar it answers, so repeated calls walk through the visible bars. Null
// means that none is left in that direction.
CDARAControlBar* CDARADockBarRow::NextVisible(POSITION& pos, BOOL bForward) const
{
    while (pos) {
        CDARAControlBar* bar = bForward ? m_rowBars.GetNext(pos) : m_rowBars.GetPrev(pos);
        if (IsBarVisible(bar))
            return bar;
    }
    return nullptr;
}

CDARAControlBar* CDARADockBarRow::FirstVisible(BOOL bForward) const
{
    POSITION pos = bForward ? m_rowBars.GetHeadPosition() : m_rowBars.GetTailPosition();
    return NextVisible(pos, bForward);
}

int CDARADockBarRow::GetVisibleCount() const
{
    int count = 0;
    for (POSITION pos = m_rowBars.GetHeadPosition(); pos;)
        if (IsBarVisible(m_rowBars.GetNext(pos)))
            ++count;
    return count;
}

// The margin is added once for the row, not per bar: bars of 24 and 30 with a margin of 2 need 32.
// A row whose bars need nothing, or which has none, answers 0 without the margin.
int CDARADockBarRow::MaxThickness(BOOL bVisibleOnly) const
{
    const BOOL horz = IsHorz();
    int largest = 0;
    for (POSITION pos = m_rowBars.GetHeadPosition(); pos;) {
        CDARAControlBar* bar = m_rowBars.GetNext(pos);
        if (bVisibleOnly && !IsBarVisible(bar))
            continue;
        const CSize size = bar->CalcFixedLayout(FALSE, horz);
        largest = std::max<int>(largest, horz ? size.cy : size.cx);
    }
    return largest > 0 ? largest + m_nMargin : 0;
}

// Adds the bars' sizes along the row and takes the largest across it. A hidden row asks for no
// thickness but an open length of 32767, so it does not limit the length.
CSize CDARADockBarRow::CalcRowSize(BOOL bStretch, BOOL bHorz)
{
    if (!m_bShown)
        return bHorz ? CSize(32767, 0) : CSize(0, 32767);
    int length = 0;
    int thickness = 0;
    for (POSITION pos = m_rowBars.GetHeadPosition(); pos;) {
        CDARAControlBar* bar = m_rowBars.GetNext(pos);
        if (!IsBarVisible(bar))
            continue;
        const CSize size = bar->CalcFixedLayout(bStretch, bHorz);
        length += bHorz ? size.cx : size.cy;
        thickness = std::max<int>(thickness, bHorz ? size.cy : size.cx);
    }
    if (thickness > 0)
        thickness += m_nMargin;
    return bHorz ? CSize(length, thickness) : CSize(thickness, length);
}

// Negative when the bars are longer than the row: in a row of 400, bars of 150 and 200 leave 50,
// and a third one of 100 makes it -50. With bUseVirtual the bars count with the lengths they want
// back, not with those they were shrunk to. Gaps between bars are part of the free length.
int CDARADockBarRow::GetFreeLength(BOOL bUseVirtual) const
{
    int used = 0;
    for (POSITION pos = m_rowBars.GetHeadPosition(); pos;) {
        CDARAControlBar* bar = m_rowBars.GetNext(pos);
        if (!IsBarVisible(bar))
            continue;
        if (bUseVirtual) {
            CRect rect;
            bar->GetVirtualRect(rect);
            used += IsHorz() ? rect.Width() : rect.Height();
        } else {
            used += Length(bar);
        }
    }
    return RowLength() - used;
}

// Along the row the rectangle spans the whole dock bar; across it, m_nOffset and m_nThickness set
// the extent. The answer is the row's top or left edge on the screen, or 0 with an empty rectangle
// when there is no dock bar window.
int CDARADockBarRow::GetScreenRect(CRect& rect) const
{
    rect.SetRectEmpty();
    if (!m_pOwnerDockBar || !m_pOwnerDockBar->GetSafeHwnd())
        return 0;
    // A hidden row keeps its place and its thickness here; it only takes
    // no room in the dock bar.
    m_pOwnerDockBar->GetWindowRect(&rect);
    if (IsHorz()) {
        rect.top += m_nOffset;
        rect.bottom = rect.top + m_nThickness;
        return rect.top;
    }
    rect.left += m_nOffset;
    rect.right = rect.left + m_nThickness;
    return rect.left;
}

// Across the row the result starts at 0 whatever the row's offset, so it describes the row's size,
// not its place among the other rows.
void CDARADockBarRow::GetLocalRect(CRect& rect) const
{
    GetScreenRect(rect);
    if (!m_pOwnerDockBar || !m_pOwnerDockBar->GetSafeHwnd())
        return;
    m_pOwnerDockBar->ScreenToClient(&rect);
    if (IsHorz())
        rect.OffsetRect(0, -rect.top);
    else
        rect.OffsetRect(-rect.left, 0);
}

void CDARADockBarRow::GetShrunkRect(CRect& rect) const
{
    GetScreenRect(rect);
    for (POSITION pos = m_rowBars.GetHeadPosition(); pos;) {
        CDARAControlBar* bar = m_rowBars.GetNext(pos);
        if (!IsBarVisible(bar))
            continue;
        const int length = Length(bar);
        if (IsHorz())
            rect.InflateRect(-length, 0);
        else
            rect.InflateRect(0, -length);
    }
}

// Exchanges list entries only: pNew takes over the position in the order, but its window is not
// moved here. Nothing changes when pOld is not in the row or pNew is null.
BOOL CDARADockBarRow::SwapBarEntry(CDARAControlBar* pOld, CDARAControlBar* pNew)
{
    POSITION pos = m_rowBars.Find(pOld);
    if (!pos || !pNew)
        return FALSE;
    m_rowBars.SetAt(pos, pNew);
    // The dock bar's list of what is docked on it follows the row.
    if (m_pOwnerDockBar)
        m_pOwnerDockBar->ReplaceDockedBar(pOld, pNew);
    return TRUE;
}

void CDARADockBarRow::MoveBarToOffset(CDARAControlBar* pBar, int nOffset)
{
    if (HasBar(pBar))
        MoveAlong(pBar, nOffset - Start(pBar));
}

// Walks back from the bar to the nearest one with m_bBarFlag1, then collects forward up to and
// including the first with m_bBarFlag2, or to the end of the row. With A (flag 1), B, C (flag 2)
// and D, asking for B adds A, B and C. When no bar up to this one has flag 1, nothing is added.
void CDARADockBarRow::GetGroup(CDARAControlBar* pBar, CList<CDARAControlBar*, CDARAControlBar*>& lstGroup) const
{
    POSITION pos = m_rowBars.Find(pBar);
    while (pos && !m_rowBars.GetAt(pos)->m_bBarFlag1)
        m_rowBars.GetPrev(pos);
    while (pos) {
        CDARAControlBar* bar = m_rowBars.GetNext(pos);
        lstGroup.AddTail(bar);
        if (bar->m_bBarFlag2)
            break;
    }
}

void CDARADockBarRow::RedrawBars()
{
    for (POSITION pos = m_rowBars.GetHeadPosition(); pos;) {
        CDARAControlBar* bar = m_rowBars.GetNext(pos);
        if (bar->GetSafeHwnd())
            bar->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME);
    }
}

// Only the list and the thickness change here: no window moves, and the dock bar is not asked to
// shift later rows as InsertByPosition does. The thickness can grow but not shrink, and hidden
// bars count in it.
void CDARADockBarRow::AddBar(CDARAControlBar* pBar)
{
    if (!pBar || HasBar(pBar))
        return;
    m_rowBars.AddTail(pBar);
    const int thickness = MaxThickness(FALSE);
    if (thickness > m_nThickness)
        m_nThickness = thickness;
}

// Recalculates the thickness from the bars that stay, hidden ones included, so it drops to 0 with
// the last bar. The thickness is set directly, without ResizeRow, so the dock bar is not told.
void CDARADockBarRow::RemoveBar(CDARAControlBar* pBar)
{
    if (POSITION pos = m_rowBars.Find(pBar))
        m_rowBars.RemoveAt(pos);
    m_nThickness = MaxThickness(FALSE);
}

// lpRect is in screen coordinates, and only its start along the row is used: the size comes from
// CalcFixedLayout and the place across from the row's offset. Without a usable rectangle the bar
// goes to 0, or with bAppend behind the last bar; a last bar ending at 120 and a spacing of 4 give
// 124.
void CDARADockBarRow::PlaceBar(CDARAControlBar* pBar, DARA_DOCK_METHOD /*dockMethod*/, LPCRECT lpRect, BOOL bAppend)
{
    if (!pBar || !m_pOwnerDockBar)
        return;
    const BOOL horz = IsHorz();
    int along = 0;
    int across = m_nOffset;
    if (lpRect && !CRect(*lpRect).IsRectEmpty()) {
        CRect rect(*lpRect);
        m_pOwnerDockBar->ScreenToClient(&rect);
        along = horz ? rect.left : rect.top;
    } else {
        if (bAppend && !m_rowBars.IsEmpty()) {
            const int end = End(m_rowBars.GetTail());
            if (end > 0)
                along = end + DARAGlobals().m_nBarSpacing;
        }
        if (m_nMarginBefore == 1)
            across += m_nMargin;
    }
    const CSize size = pBar->CalcFixedLayout(FALSE, horz);
    const CPoint at = horz ? CPoint(along, across) : CPoint(across, along);
    pBar->CWnd::SetWindowPos(nullptr, at.x, at.y, size.cx, size.cy,
                             SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    // The window has to be in place before this call, since InsertByPosition finds the bar's
    // position in the list from where its window stands.
    InsertByPosition(pBar);
    // Taken after the fitting, so the place the bar ended up in becomes the one it returns to, not
    // the place that was asked for.
    pBar->UpdateVirtualRect();
}

// The list order must match the order of the windows, because the pushing and shifting code takes
// list neighbours for real ones. With bars at 0 and 100, a new one at 60 goes between them; one at
// 100 goes behind the second, as only a smaller start puts it in front.
void CDARADockBarRow::InsertByPosition(CDARAControlBar* pBar)
{
    if (!pBar || HasBar(pBar))
        return;
    const int start = Start(pBar);
    POSITION before = nullptr;
    for (POSITION pos = m_rowBars.GetHeadPosition(); pos;) {
        POSITION at = pos;
        CDARAControlBar* other = m_rowBars.GetNext(pos);
        // A bar that has lost its dock bar has no place to compare with: it
        // goes after the new one.
        if (!other->GetParentDockBar() || start < Start(other)) {
            before = at;
            break;
        }
    }
    if (before)
        m_rowBars.InsertBefore(before, pBar);
    else
        m_rowBars.AddTail(pBar);
    // The shown state is settled before the thickness, because the dock bar moves later rows for a
    // change of thickness only when this row is visible.
    RefreshShown(TRUE);
    const CSize size = pBar->CalcFixedLayout(FALSE, IsHorz());
    const int thickness = IsHorz() ? size.cy : size.cx;
    if (thickness > m_nThickness && m_pOwnerDockBar)
        m_pOwnerDockBar->ResizeRow(this, thickness + m_nMargin, TRUE);
    pBar->SetDockBarRow(this);
    // Passing the new bar makes its place the fixed point: neighbours on both sides give way
    // first, and it moves only if the row's ends force it.
    FitBars(pBar);
}

// Unlike PlaceBar this keeps the window's size and, unless the mouse places it, its present start
// along the row. The list and the virtual rectangle are updated only after the window has moved,
// for the same reasons as there.
void CDARADockBarRow::PlaceBarFromOtherRow(CDARAControlBar* pBar, DARA_DOCK_METHOD dockMethod)
{
    if (!pBar || !m_pOwnerDockBar || !m_pOwnerDockBar->GetSafeHwnd())
        return;
    const BOOL horz = IsHorz();
    int along = Start(pBar);
    if (dockMethod == DM_MOUSE) {
        // The point the mouse holds stays under the cursor.
        CPoint cursor;
        CDARADragFrameImpl::s_pfnGetCursorPos(&cursor);
        m_pOwnerDockBar->ScreenToClient(&cursor);
        CRect window, client;
        pBar->GetWindowRect(&window);
        pBar->GetClientRect(&client);
        pBar->ClientToScreen(&client);
        const int border = client.left - window.left;
        // The hot spot is in the bar's client coordinates while the window is placed by its outer
        // edge, hence the border. With the cursor at 200, a hot spot of 10 and a border of 3, the
        // window goes to 187, its client area starts at 190 and the held point is at 200 again.
        along = (horz ? cursor.x - pBar->m_ptClientHotSpot.x : cursor.y - pBar->m_ptClientHotSpot.y) - border;
    }
    const CPoint at = horz ? CPoint(along, m_nOffset) : CPoint(m_nOffset, along);
    pBar->CWnd::SetWindowPos(nullptr, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    InsertByPosition(pBar);
    pBar->UpdateVirtualRect();
}

BOOL CDARADockBarRow::HasExclusiveBar() const
{
    for (POSITION pos = m_rowBars.GetHeadPosition(); pos;)
        if (!m_rowBars.GetNext(pos)->CanShareRow())
            return TRUE;
    return FALSE;
}

// The remaining bars first return to their places, then grow into the room set free, and only then
// is the row made thinner. Growing before the return would measure positions that are about to
// change.
void CDARADockBarRow::TakeOutBar(CDARAControlBar* pBar)
{
    POSITION pos = m_rowBars.Find(pBar);
    if (!pos)
        return;
    // It leaves with its full length.
    pBar->StretchControlBar(65535, !IsHorz());
    m_rowBars.RemoveAt(pos);
    pBar->SetDockBarRow(nullptr);
    if (!m_rowBars.IsEmpty()) {
        RestorePositions(pBar);
        StretchBars();
        RefreshShown(FALSE);
        const int thickness = MaxThickness(FALSE);
        if (thickness < m_nThickness && m_pOwnerDockBar)
            m_pOwnerDockBar->ResizeRow(this, thickness, TRUE);
        return;
    }
    // A row does not stay without bars. This is the last step and no member is read after it,
    // which matters if the dock bar destroys the row in this call.
    if (m_pOwnerDockBar)
        m_pOwnerDockBar->RemoveRow(this);
}

// Bars with an empty virtual rectangle, or already in place, are left alone. The virtual rectangle
// restores the length as well as the position, so a shrunk bar gets its former size back.
void CDARADockBarRow::RestorePositions(CDARAControlBar* pExcept)
{
    // The bars go back to their own places in one batch.
    HDWP hdwp = ::BeginDeferWindowPos(static_cast<int>(m_rowBars.GetCount()));
    for (POSITION pos = m_rowBars.GetHeadPosition(); pos;) {
        CDARAControlBar* bar = m_rowBars.GetNext(pos);
        if (bar == pExcept || !IsBarVisible(bar))
            continue;
        CRect wanted;
        bar->GetVirtualRect(wanted);  // on the screen; the bar moves in the dock bar
        if (m_pOwnerDockBar && m_pOwnerDockBar->GetSafeHwnd())
            m_pOwnerDockBar->ScreenToClient(&wanted);
        if (!wanted.IsRectEmpty() && wanted != BarRect(bar))
            hdwp = bar->SetWindowPos(nullptr, wanted.left, wanted.top, wanted.Width(), wanted.Height(),
                                     SWP_NOZORDER | SWP_NOACTIVATE, hdwp);
    }
    // Each deferred move can hand back a different handle, and null once the batch has failed, so
    // only the last one received may be ended, and not when it is null.
    if (hdwp)
        ::EndDeferWindowPos(hdwp);
}

void CDARADockBarRow::UpdateVirtualRects()
{
    for (POSITION pos = m_rowBars.GetHeadPosition(); pos;) {
        CDARAControlBar* bar = m_rowBars.GetNext(pos);
        if (IsBarVisible(bar))
            bar->UpdateVirtualRect();
    }
}

// Gives the free length out from the first bar on, each taking what it can: of 80 free, a first
// bar able to grow by 50 leaves 30 for the next. Growing moves only a bar's end, which can then
// cover its neighbour, so FitBars has to follow.
void CDARADockBarRow::StretchBars()
{
    int free = GetFreeLength(FALSE);
    for (POSITION pos = m_rowBars.GetHeadPosition(); pos && free >= 1;) {
        CDARAControlBar* bar = NextVisible(pos, TRUE);
        if (!bar)
            break;
        free -= StretchBar(bar, free);
    }
    FitBars(nullptr);
}

// Changes the number and the bars' position records but moves no window. Moving the later rows is
// the dock bar's part, so a change of thickness should come through its ResizeRow.
int CDARADockBarRow::ChangeThickness(int nDelta)
{
    m_nThickness += nDelta;
    for (POSITION pos = m_rowBars.GetHeadPosition(); pos;)
        m_rowBars.GetNext(pos)->UpdatePositionRecord();
    return nDelta;
}

// Hidden bars move as well, or they would reappear at the row's old offset when shown. Answers the
// new offset: a row at 30 moved by 26 answers 56.
int CDARADockBarRow::MoveAcross(int nDelta)
{
    for (POSITION pos = m_rowBars.GetHeadPosition(); pos;) {
        CDARAControlBar* bar = m_rowBars.GetNext(pos);
        CRect rect = BarRect(bar);
        const CSize by = IsHorz() ? CSize(0, nDelta) : CSize(nDelta, 0);
        rect.OffsetRect(by);
        bar->CWnd::SetWindowPos(nullptr, rect.left, rect.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        // The virtual rectangle is kept in dock bar coordinates: moved by
        // the same amount, never rewritten from its screen form.
        bar->OffsetVirtualRect(IsHorz() ? 0 : nDelta, IsHorz() ? nDelta : 0);
    }
    m_nOffset += nDelta;
    return m_nOffset;
}

// Pushes bars in one direction, each gap absorbing part of the push. With A at 0 to 100 and B at
// 120 to 200, a forward shift of 50 takes A to 50; the gap of 20 absorbs 20, so B moves 30 to 150.
// nAmount must be positive forward and negative backward, otherwise nothing moves. A null pStart
// begins at the head going forward and at the tail going backward.
void CDARADockBarRow::Shift(CDARAControlBar* pStart, int nAmount, BOOL bForward)
{
    if (nAmount == 0)
        return;
    POSITION pos = bForward ? m_rowBars.GetHeadPosition() : m_rowBars.GetTailPosition();
    if (pStart)
        pos = m_rowBars.Find(pStart);
    CDARAControlBar* previous = nullptr;
    int prevStart = 0;
    int prevEnd = 0;
    while (pos) {
        CDARAControlBar* bar = NextVisible(pos, bForward);
        if (!bar)
            break;
        if (previous)
            nAmount += bForward ? prevEnd - Start(bar) : prevStart - End(bar);
        if (bForward ? nAmount <= 0 : nAmount >= 0)
            break;
        // The edges are kept from before the move, since the gap to the next bar has to be
        // measured as it was; after the move it would already be partly used up.
        prevStart = Start(bar);
        prevEnd = End(bar);
        MoveAlong(bar, nAmount);
        previous = bar;
    }
}

// pBar stays where it is and the bars on one side are pushed just far enough to clear each other;
// gaps stay open. If pBar ends at 150 and the next starts at 130, that one moves by 20. The row's
// ends are not checked, so bars can be pushed out until FitBars brings them back.
void CDARADockBarRow::ResolveOverlaps(CDARAControlBar* pBar, BOOL bForward)
{
    POSITION pos = m_rowBars.Find(pBar);
    if (!pos)
        return;
    CDARAControlBar* current = bForward ? m_rowBars.GetNext(pos) : m_rowBars.GetPrev(pos);
    while (CDARAControlBar* next = NextVisible(pos, bForward)) {
        if (bForward) {
            const int overlap = End(current) - Start(next);
            if (overlap > 0)
                MoveAlong(next, overlap);
        } else {
            const int overlap = End(next) - Start(current);
            if (overlap > 0)
                MoveAlong(next, -overlap);
        }
        current = next;
    }
}

// Tells how far pBar could go if the bars on that side closed all their gaps. In a row of 400,
// with pBar ending at 150 and 100 of bars beyond it, 150 is left. Backward the amount is negative:
// a start of 80 with 50 of bars before it gives -30. nAmount is set even when the answer is FALSE.
BOOL CDARADockBarRow::FreeSpace(CDARAControlBar* pBar, BOOL bForward, int& nAmount) const
{
    const int start = Start(pBar);
    int others = 0;
    for (POSITION pos = m_rowBars.GetHeadPosition(); pos;) {
        CDARAControlBar* bar = m_rowBars.GetNext(pos);
        if (bar == pBar || !IsBarVisible(bar))
            continue;
        const int otherStart = Start(bar);
        if (bForward ? otherStart > start : otherStart < start)
            others += Length(bar);
    }
    if (bForward) {
        nAmount = (RowLength() - End(pBar)) - others;
        return nAmount > 0;
    }
    nAmount = (0 - start) + others;
    return nAmount < 0;
}

// Cuts a wanted move down to the room on that side and keeps its sign: 40 wanted with 25 of room
// gives 25, and no room gives 0.
int CDARADockBarRow::WithinRoom(CDARAControlBar* pBar, int nDelta) const
{
    int room = 0;
    if (nDelta == 0 || !FreeSpace(pBar, nDelta > 0, room))
        return 0;
    return std::abs(room) < std::abs(nDelta) ? room : nDelta;
}

// Brings the bars into the row in stages: remove overlaps around pBar (or the first visible bar),
// push them in from the start, then back from the end, and shrink them only when their lengths
// exceed the row. Moves leave the sum of the lengths alone, so the free length measured at the top
// holds until the shrinking starts.
void CDARADockBarRow::FitBars(CDARAControlBar* pBar)
{
    if (m_rowBars.IsEmpty() || RowLength() <= 0)
        return;
    int free = GetFreeLength(FALSE);
    const BOOL overflow = free < 0;
    CDARAControlBar* first = FirstVisible(TRUE);
    if (!first)
        return;
    // A single bar that is too long needs no neighbours considered: it is shortened by the missing
    // length and put at 0. One that fits goes on through the general steps.
    if (GetVisibleCount() == 1) {
        if (overflow) {
            StretchBar(first, free);
            MoveAlong(first, -Start(first));
            return;
        }
    }
    if (pBar && HasBar(pBar)) {
        ResolveOverlaps(pBar, FALSE);
    } else {
        pBar = first;
    }
    ResolveOverlaps(pBar, TRUE);
    const int before = 0 - Start(first);
    if (before > 0)
        Shift(first, before, TRUE);
    CDARAControlBar* last = FirstVisible(FALSE);
    const int after = End(last) - RowLength();
    if (after <= 0)
        return;
    // With length to spare, the gaps add up to more than the overhang, so shifting back from the
    // last bar cannot push the first one below 0.
    if (free >= 1) {
        Shift(last, -after, FALSE);
        return;
    }
    // Close the gaps, leaving the overflow past the end ...
    Shift(last, std::abs(free) - after, FALSE);
    if (!overflow)
        return;
    // ... then shrink from the end, each bar as far as it can.
    for (POSITION pos = m_rowBars.GetTailPosition(); pos;) {
        CDARAControlBar* bar = NextVisible(pos, FALSE);
        if (!bar)
            break;
        const int shrunk = StretchBar(bar, free);
        MoveAlong(bar, -(std::abs(free) - std::abs(shrunk)));
        if (shrunk == free)
            break;
        free -= shrunk;
    }
}

// Moves a bar along the row after cutting the step to the room there is, so the others can always
// make way. Only the component along the row counts; the other one is ignored. The returned handle
// replaces the one passed in.
HDWP CDARADockBarRow::DragInRow(CDARAControlBar* pBar, int dx, int dy, BOOL bAllowJump, HDWP hdwp)
{
    if (!HasBar(pBar))
        return hdwp;
    int delta = IsHorz() ? dx : dy;
    if (delta == 0)
        return hdwp;
    const BOOL forward = delta > 0;
    // With a deferred positioning the steps work on the cached row
    // positions (windows move only when the batch ends); every bar that
    // moved then joins the batch once.
    const BOOL cached = hdwp && !m_bOnRowPositions;
    if (cached) {
        CopyWindowsToRowPositions();
        m_bOnRowPositions = TRUE;
    }
    delta = WithinRoom(pBar, delta);
    if (delta != 0) {
        // The neighbours react before the bar itself moves, because ResolveMove compares the new
        // rectangle with the bar's old start to tell which places lie behind it.
        ResolveMove(OffsetAlong(BarRect(pBar), delta), pBar, forward, delta, bAllowJump);
        MoveAlong(pBar, delta);
        FitBars(pBar);
    }
    if (cached) {
        // From here on measuring reads the windows again, and these still stand at their old
        // places until the caller ends the batch.
        m_bOnRowPositions = FALSE;
        hdwp = MoveToRowPositions(hdwp);
    }
    return hdwp;
}

// Makes way for pBar going to rectNew. The first visible bar it would cover either jumps behind it
// or is pushed ahead; with none in the way, only the bars left behind follow.
void CDARADockBarRow::ResolveMove(const CRect& rectNew, CDARAControlBar* pBar, BOOL bForward, int nDelta,
                                  BOOL bAllowJump)
{
    if (m_rowBars.GetCount() == 1 || GetVisibleCount() == 1 || !m_pOwnerDockBar || !m_pOwnerDockBar->GetSafeHwnd())
        return;
    CDARAControlBar* hit = nullptr;
    for (POSITION pos = m_rowBars.GetHeadPosition(); pos && !hit;) {
        CDARAControlBar* other = m_rowBars.GetNext(pos);
        CRect overlap;
        const CRect otherRect = BarRect(other);
        if (other != pBar && IsBarVisible(other) && overlap.IntersectRect(&rectNew, &otherRect))
            hit = other;
    }
    if (!hit) {
        ReturnDisplacedBars(pBar, nDelta, bForward);
        return;
    }
    // A neighbour whose own place lies behind the moving bar goes back
    // there, over the bar, instead of being pushed further away.
    CRect place;
    hit->GetVirtualRect(place);
    m_pOwnerDockBar->ScreenToClient(&place);
    CRect overlap;
    const int placeStart = VirtualStart(hit);
    const BOOL placeBehind = bForward ? placeStart < Start(pBar) : placeStart >= Start(pBar);
    if (bAllowJump && placeBehind && overlap.IntersectRect(&place, &rectNew)) {
        JumpOver(hit, rectNew, pBar, bForward, nDelta);
        return;
    }
    const CRect hitRect = BarRect(hit);
    overlap.IntersectRect(&hitRect, &rectNew);
    const int length = IsHorz() ? overlap.Width() : overlap.Height();
    // The neighbour moves by just the overlap: going forward to 60 to 160 against a bar at 140 to
    // 240, it is pushed by 20 to 160.
    MoveAlong(hit, bForward ? length : -length);
    ResolveOverlaps(hit, bForward);
    ReturnDisplacedBars(pBar, nDelta, bForward);
}

// Puts the jumper against the rear edge of the moving bar's new rectangle: ending at its start
// when going forward, starting at its end when going backward. Its list entry changes sides at the
// same time, because later walks rely on the list order.
void CDARADockBarRow::JumpOver(CDARAControlBar* pJumper, const CRect& rectNew, CDARAControlBar* pBar, BOOL bForward,
                               int nDelta)
{
    if (!m_pOwnerDockBar || !HasBar(pJumper) || !HasBar(pBar))
        return;
    const int length = Length(pJumper);
    const int newStart = IsHorz() ? rectNew.left : rectNew.top;
    const int newEnd = IsHorz() ? rectNew.right : rectNew.bottom;
    MoveAlong(pJumper, (bForward ? newStart - length : newEnd) - Start(pJumper));
    m_rowBars.RemoveAt(m_rowBars.Find(pJumper));
    POSITION at = m_rowBars.Find(pBar);
    if (bForward)
        m_rowBars.InsertBefore(at, pJumper);
    else
        m_rowBars.InsertAfter(at, pJumper);
    ResolveOverlaps(pJumper, !bForward);
    // The bars the jumper had pushed ahead of the moving bar get the room
    // it leaves there.
    const int back = length - std::abs(nDelta);
    POSITION pos = m_rowBars.Find(pBar);
    bForward ? m_rowBars.GetNext(pos) : m_rowBars.GetPrev(pos);
    while (CDARAControlBar* bar = NextVisible(pos, bForward))
        if (VirtualStart(bar) != Start(bar))
            MoveAlong(bar, bForward ? -back : back);
}

void CDARADockBarRow::ReturnDisplacedBars(CDARAControlBar* pBar, int nDelta, BOOL bForward)
{
    const int delta = std::abs(nDelta);
    POSITION pos = m_rowBars.Find(pBar);
    if (!pos)
        return;
    // The side the bar leaves: bars there were pushed earlier in the drag
    // and follow it back toward their places.
    bForward ? m_rowBars.GetPrev(pos) : m_rowBars.GetNext(pos);
    while (CDARAControlBar* bar = NextVisible(pos, !bForward)) {
        const int place = VirtualStart(bar);
        const int start = Start(bar);
        if (place == start)
            continue;
        // The way to a bar's own place limits the step, so it does not overshoot: going forward by
        // 50, a bar at 60 whose place is 100 moves only 40.
        const int toPlace = std::min(delta, std::abs(place - start));
        const int amount = (place < start) == (bForward != FALSE) ? delta : toPlace;
        MoveAlong(bar, bForward ? amount : -amount);
        ResolveOverlaps(bar, !bForward);
    }
}

// Fits the bars to a new length; of rectNew only the size along the row is used. nEdge is the WMSZ
// edge being dragged, or -1 for none, and nAmount is the length gained when bGrows is set. The
// change is measured against the present length, so the dock bar must not have been resized yet.
void CDARADockBarRow::AdaptToLength(const CRect& rectNew, int nEdge, BOOL bGrows, int nAmount)
{
    CRect screen;
    GetScreenRect(screen);
    if (m_rowBars.IsEmpty() || GetVisibleCount() == 0 || screen.IsRectEmpty())
        return;
    const BOOL horz = IsHorz();
    const int newLength = horz ? rectNew.Width() : rectNew.Height();
    const int change = newLength - RowLength();
    if (HasExclusiveBar()) {
        // A bar with a row of its own spans the row.
        CDARAControlBar* bar = m_rowBars.GetHead();
        const CSize size = horz ? CSize(newLength, m_nThickness) : CSize(m_nThickness, newLength);
        bar->CWnd::SetWindowPos(nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        bar->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        return;
    }
    const int free = GetFreeLength(TRUE);
    if (!bGrows && free < std::abs(change)) {
        // Shorter than the bars' own lengths: close the gaps toward the
        // edge that does not move, then shrink from the end.
        const BOOL forward = nEdge == WMSZ_LEFT || nEdge == WMSZ_TOP;
        int absorb = change;
        if (free >= 0) {
            const int overhang = forward ? 0 - Start(FirstVisible(TRUE)) : End(FirstVisible(FALSE)) - RowLength();
            // Example with the right edge dragged: a row of 400 goes to 300, bars of 340 leave 60
            // free and the last ends at 380. The bars shift back by 60 - 20 = 40 to end at 340,
            // and the remaining 100 - 60 = 40 has to come from shrinking them.
            Shift(nullptr, (free - std::abs(overhang)) * (change < 0 ? -1 : 1), forward);
            absorb = (change < 0 ? -1 : 1) * (std::abs(change) - free);
        }
        AbsorbFromEnd(absorb, forward);
        return;
    }
    // From here to the reset at the end, RowLength answers the coming length, so room and fitting
    // are judged against it. A return in between would leave the row measuring by a stale length.
    m_nLayoutLength = newLength;
    if (free < 0 && bGrows) {
        // Shrunk bars get their length back, the first one first.
        int remaining = nAmount;
        // Each bar grows as far as it can, and the bars after it move on by the same amount to
        // keep their gaps. Of 50 gained, a first bar taking 30 leaves 20 for the next.
        for (POSITION pos = m_rowBars.GetHeadPosition(); pos && remaining >= 1;) {
            CDARAControlBar* bar = NextVisible(pos, TRUE);
            if (!bar)
                break;
            const int grown = StretchBar(bar, remaining);
            for (POSITION later = pos; grown != 0 && later;)
                if (CDARAControlBar* next = NextVisible(later, TRUE))
                    MoveAlong(next, grown);
            remaining -= grown;
        }
    }
    // The first and then the last bar are brought inside the new length.
    for (BOOL head : {TRUE, FALSE}) {
        CDARAControlBar* bar = FirstVisible(head);
        if (Start(bar) < 0)
            DragInRow(bar, horz ? -Start(bar) : 0, horz ? 0 : -Start(bar), FALSE);
        else if (End(bar) > newLength)
            DragInRow(bar, horz ? newLength - End(bar) : 0, horz ? 0 : newLength - End(bar), FALSE);
    }
    if (nEdge != -1 && bGrows && change + GetFreeLength(TRUE) > 0) {
        const BOOL alongEdge = horz ? (nEdge == WMSZ_LEFT || nEdge == WMSZ_RIGHT)
                                    : (nEdge == WMSZ_TOP || nEdge == WMSZ_BOTTOM);
        if (alongEdge)
            MoveBackTowardPlaces(nAmount);
    }
    m_nLayoutLength = -1;
}

// For -40, a last bar that can give up 25 shrinks by 25 and moves back 15; the bar before it then
// shrinks by the 15 and the walk ends. With bForward the moves go toward the row's end instead.
void CDARADockBarRow::AbsorbFromEnd(int nAmount, BOOL bForward)
{
    // Walking from the last bar, each shrinks as far as it can and moves
    // by what the bars after it could not take.
    for (POSITION pos = m_rowBars.GetTailPosition(); pos && nAmount != 0;) {
        CDARAControlBar* bar = NextVisible(pos, FALSE);
        if (!bar)
            break;
        const int shrunk = StretchBar(bar, nAmount);
        const int rest = std::abs(nAmount) - std::abs(shrunk);
        MoveAlong(bar, bForward ? rest : -rest);
        if (shrunk == nAmount)
            break;
        nAmount -= shrunk;
    }
}

// Each displaced bar moves by at most nAmount and not beyond its place, nor farther than the room
// allows. A bar at 150 whose place is 200 goes to 180 when the row gains 30, and a second gain of
// 30 moves it just the last 20.
void CDARADockBarRow::MoveBackTowardPlaces(int nAmount)
{
    for (POSITION pos = m_rowBars.GetHeadPosition(); pos;) {
        CDARAControlBar* bar = NextVisible(pos, TRUE);
        if (!bar)
            break;
        const int distance = VirtualStart(bar) - Start(bar);
        if (distance == 0)
            continue;
        const BOOL forward = distance > 0;
        const int step = WithinRoom(bar, forward ? std::min(std::abs(nAmount), distance)
                                                 : -std::min(std::abs(nAmount), -distance));
        MoveAlong(bar, step);
        ResolveOverlaps(bar, forward);
    }
}

// Hidden bars keep whatever their cached rectangle held before, so the cached positions may be
// used for visible bars only.
void CDARADockBarRow::CopyWindowsToRowPositions()
{
    for (POSITION pos = m_rowBars.GetHeadPosition(); pos;) {
        CDARAControlBar* bar = m_rowBars.GetNext(pos);
        if (IsBarVisible(bar))
            bar->GetWindowRect(&bar->m_rectRowPosition);
    }
}

// Turns the cached screen rectangles into window moves, leaving out bars that did not change. A
// batch handle is passed from bar to bar and the latest one is answered; RelayoutBars passes null,
// having no batch.
HDWP CDARADockBarRow::MoveToRowPositions(HDWP hdwp)
{
    for (POSITION pos = m_rowBars.GetHeadPosition(); pos;) {
        CDARAControlBar* bar = m_rowBars.GetNext(pos);
        CRect window;
        bar->GetWindowRect(&window);
        if (!IsBarVisible(bar) || window == bar->m_rectRowPosition)
            continue;
        CRect local = bar->m_rectRowPosition;
        m_pOwnerDockBar->ScreenToClient(&local);
        hdwp = bar->SetWindowPos(nullptr, local.left, local.top, local.Width(), local.Height(),
                                 SWP_NOZORDER | SWP_NOACTIVATE, hdwp);
    }
    return hdwp;
}

// Computes the whole layout on cached rectangles first, so a bar that is stretched and pushed
// several times on the way still gets a single window move. The copy must come before the flag is
// set, or measuring would read old rectangles.
void CDARADockBarRow::RelayoutBars()
{
    CopyWindowsToRowPositions();
    m_bOnRowPositions = TRUE;
    StretchBars();
    m_bOnRowPositions = FALSE;
    MoveToRowPositions(nullptr);
}

// One shown bar is enough to show the row, and a row without bars is hidden. The window style is
// read instead of IsWindowVisible, which would also be FALSE when merely a parent is hidden. While
// the frame is not visible, a restored bar counts by its saved state.
void CDARADockBarRow::RefreshShown(BOOL bDelay)
{
    BOOL shown = FALSE;
    CWnd* top = m_pOwnerDockBar && m_pOwnerDockBar->GetSafeHwnd() ? m_pOwnerDockBar->GetTopLevelParent() : nullptr;
    const BOOL frameVisible = top && top->IsWindowVisible();
    for (POSITION pos = m_rowBars.GetHeadPosition(); pos && !shown;) {
        CDARAControlBar* bar = m_rowBars.GetNext(pos);
        if (!frameVisible && bar->IsRestoredFromRegistry())
            shown = bar->GetRecentVisibleState();
        else
            shown = bar->GetSafeHwnd() && (bar->GetStyle() & WS_VISIBLE) != 0;
    }
    if (shown != m_bShown)
        SetShown(shown, bDelay);
}

// Only a real change reaches the dock bar, whose thickness depends on which rows are visible.
// bDelay is turned round on the way: a delayed change does not adjust the layout at once.
void CDARADockBarRow::SetShown(BOOL bShow, BOOL bDelay)
{
    if (m_bShown == bShow)
        return;
    m_bShown = bShow;
    if (m_pOwnerDockBar)
        m_pOwnerDockBar->ShowRow(this, bShow, !bDelay);
}

// The window is shown or hidden before RefreshShown, which reads its style. With a delay, showing
// stops before the bars are fitted, while hiding still lets the others grow into the room first.
BOOL CDARADockBarRow::ShowBarInRow(CDARAControlBar* pBar, BOOL bShow, BOOL bDelay)
{
    if (!HasBar(pBar))
        return FALSE;
    pBar->ShowWindow(bShow ? SW_SHOW : SW_HIDE);
    RefreshShown(bDelay);
    // With a delay the frame's next layout places the bars.
    if (bShow) {
        if (bDelay)
            return TRUE;
        pBar->AdjustLayout();
        FitBars(pBar);
    } else {
        StretchBars();
        if (bDelay)
            return TRUE;
    }
    CRect rect;
    GetLocalRect(rect);
    if (m_pOwnerDockBar)
        m_pOwnerDockBar->RelayoutAfterResize(rect);
    // The edge of -1 and bGrows being FALSE mean that no side is dragged: bars are brought inside
    // the row, but none is moved back toward its place.
    AdaptToLength(rect, -1, FALSE, 0);
    return TRUE;
}

// Gives each visible bar its fixed layout size at its present start along the row and lines it up
// across it. UpdateVirtualRect comes before FitBars here, whereas PlaceBar calls it after the
// fitting.
void CDARADockBarRow::ArrangeBars()
{
    const BOOL horz = IsHorz();
    const int across = m_nOffset + (m_nMarginBefore == 1 ? m_nMargin : 0);
    for (POSITION pos = m_rowBars.GetHeadPosition(); pos;) {
        CDARAControlBar* bar = m_rowBars.GetNext(pos);
        if (!IsBarVisible(bar))
            continue;
        const CSize size = bar->CalcFixedLayout(FALSE, horz);
        const int along = Start(bar);
        const CPoint at = horz ? CPoint(along, across) : CPoint(across, along);
        bar->CWnd::SetWindowPos(nullptr, at.x, at.y, size.cx, size.cy, SWP_NOZORDER | SWP_NOACTIVATE);
        bar->UpdateVirtualRect();
    }
    FitBars(nullptr);
}

// Lays the visible bars out one after another from nStart, ignoring where they stood before.
// FitBars is not called, so the strip may run past the end of the row.
void CDARADockBarRow::ArrangeStrip(int nStart, int nSpacing)
{
    if (!m_pOwnerDockBar || !m_pOwnerDockBar->GetSafeHwnd())
        return;
    const BOOL horz = IsHorz();
    const BOOL overlapped = CDARAVisualManager::GetInstance()->IsAutoHideButtonPlain();
    int along = nStart;
    for (POSITION pos = m_rowBars.GetHeadPosition(); pos;) {
        const BOOL first = pos == m_rowBars.GetHeadPosition();
        CDARAControlBar* bar = m_rowBars.GetNext(pos);
        if (!IsBarVisible(bar))
            continue;
        // A bar without m_bBarFlag1 joins the one before it: the spacing is taken back and the
        // borders overlap. After a bar of 80 with a spacing of 4, along is 84; a border of 1
        // brings it to 79, and when overlapped is set, a thickness of 22 takes off another 11,
        // giving 68.
        if (!first && !bar->m_bBarFlag1) {
            const CRect rect = BarRect(bar);
            along -= CDARAAutoHideButton::s_nBorderSize + nSpacing;
            if (overlapped)
                along -= (horz ? rect.Height() : rect.Width()) / 2;
        }
        MoveAlong(bar, along - Start(bar));
        bar->CalcStripSize(Length(bar), !horz);
        bar->UpdateVirtualRect();
        // The length is measured again because CalcStripSize may have changed it since the bar was
        // moved.
        along += Length(bar) + nSpacing;
    }
}
