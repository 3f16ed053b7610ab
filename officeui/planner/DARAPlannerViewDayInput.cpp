// The day view's answers to points and keys: hit areas, the date under a
// point, clicks on captions and the all-day area, and keyboard moves of the
// time selection.
#include "officeui/planner/DARAPlannerView.h"
#include "officeui/planner/DARAPlannerHelpers.h"
#include "officeui/planner/DARAPlannerManagerCtrl.h"

#include <algorithm>

namespace {

// Added to a midnight, this gives the last second of that day. Whole-day selections end there, and
// DrawTimeRows recognises them by exactly this time.
const COleDateTimeSpan kPlannerViewDayInputLastSecond(0, 23, 59, 59);

}  // namespace

// Tells the areas apart by position alone, without looking at appointments. The ranges include
// their top and exclude their bottom: with a header of 20 and an all-day area of 40 pixels,
// offsets 0 to 19 are the header and 20 to 59 the all-day area.
int CDARAPlannerViewDay::HitTestArea(CPoint point) const
{
    if (!m_rectTimeScale.PtInRect(point)) {
        if (point.x >= m_rectView.left && point.x <= m_rectView.right) {
            const int top = m_rectTimeScale.top;
            if (point.y >= top && point.y < top + m_nHeaderHeight)
                return HT_Header;
            if (point.y >= top + m_nHeaderHeight && point.y < top + m_nHeaderHeight + m_nAllDayHeight)
                return HT_AllDay;
        }
        return m_rectView.PtInRect(point) ? HT_Client : HT_Nothing;
    }
    // On the time scale only the part below the corner reacts. The arrows are tested before the
    // time bar because they stand on it.
    if (point.y > m_rectTimeScale.top + m_nHeaderHeight + m_nAllDayHeight) {
        if (m_UpRects.GetSize() && m_UpRects[0].PtInRect(point))
            return HT_UpIcon;
        if (m_DownRects.GetSize() && m_DownRects[0].PtInRect(point))
            return HT_DownIcon;
        return HT_TimeBar;
    }
    return HT_Nothing;
}

// An appointment wins over the area it lies in. Where none is hit, the area code is returned, so
// callers can rely on header and all-day codes meaning free space.
int CDARAPlannerViewDay::HitTest(CPoint point) const
{
    const int area = HitTestArea(point);
    if (area == HT_Client || area == HT_AllDay) {
        const int app = HitTestAppointment(point);
        if (app != HT_Nothing)
            return app;
    }
    return area;
}

// Returns the start of the row under the point, or an empty date with m_dt 0.0 when the view is
// inactive or has no row height or column width. Callers test for that value before using the
// result.
COleDateTime CDARAPlannerViewDay::GetDateFromPoint(CPoint point) const
{
    if (!m_bActive || m_nRowHeight <= 0)
        return COleDateTime();
    const int left = m_rectTimeScale.IsRectEmpty() ? m_rectView.left : m_rectTimeScale.right;
    const int days = GetViewDays();
    COleDateTime day = m_Date;
    if (days > 1) {
        // A view too narrow for its days has no day under any point.
        const int width = Round(static_cast<double>(m_rectView.right - left) / days);
        if (width <= 0)
            return COleDateTime();
        // With left at 50, right at 750 and seven days, a day is 100 pixels wide and x = 260 gives
        // index 2. Points outside are held to the first or last day shown.
        const int index = std::max<int>(0, (point.x - left) / width);
        day = DARADayOf(m_DateStart) + COleDateTimeSpan(static_cast<double>(index));
        if (day > m_DateEnd)
            day = DARADayOf(m_DateEnd);
    }
    // Above the rows an unscrolled view gives plain midnight. A scrolled one still computes a row:
    // 30 pixels above the rows, with 20-pixel rows of 30 minutes and an offset of 16, (-30 + 320)
    // / 20 = 14, or 7:00. Callers that want whole days therefore apply DARADayOf.
    if (point.y >= m_rectView.top || m_nScrollOffset != 0) {
        const int m = GetTimeDeltaInMinutes(m_pPlanner ? m_pPlanner->GetTimeDelta() : 0);
        const int row = (point.y - m_rectView.top + m_nScrollOffset * m_nRowHeight) / m_nRowHeight;
        // The time scale belongs to no column, so a point on it takes the current day.
        if (m_rectTimeScale.PtInRect(point))
            day = m_Date;
        return DARADayOf(day) + COleDateTimeSpan(0, 0, m * row, 0);
    }
    return DARADayOf(day);
}

CRect CDARAPlannerViewDay::GetRect() const
{
    CRect rect = m_rectView;
    rect.left = m_rectTimeScale.left;
    return rect;
}

// Returns FALSE when the code has no target or the clamped offset does not change. The new offset
// is stored before the base class is called.
BOOL CDARAPlannerViewDay::OnVScroll(UINT code, UINT pos, CScrollBar* pScrollBar)
{
    if (!m_bActive)
        return FALSE;
    int offset = m_nScrollOffset;
    if (!GetScrollTarget(code, pos, offset))
        return FALSE;
    // With 48 rows and a page of 20 the largest offset is 29. The outer std::max gives 0 when the
    // page is larger than the total. CanScroll and EnsureVisible use the same limit and have to
    // change along with it.
    offset = std::max(0, std::min(offset, m_nScrollTotal - m_nScrollPage + 1));
    if (offset == m_nScrollOffset)
        return FALSE;
    m_nScrollOffset = offset;
    return CDARAPlannerView::OnVScroll(code, pos, pScrollBar);
}

BOOL CDARAPlannerViewDay::CanScroll(UINT code) const
{
    if (!m_bActive)
        return FALSE;
    if (code == SB_LINEUP)
        return m_nScrollOffset > 0;
    if (code == SB_LINEDOWN)
        return m_nScrollOffset < m_nScrollTotal - m_nScrollPage + 1;
    return FALSE;
}

// Returns TRUE without scrolling when the appointment is already in view, and FALSE when it has no
// rectangle or the offset cannot change. With bPartial, one visible part is enough.
BOOL CDARAPlannerViewDay::EnsureVisible(const CDARAAppointment* pApp, BOOL bPartial)
{
    if (!pApp || !m_bActive || m_ViewRects.GetSize() == 0 || m_nRowHeight <= 0)
        return FALSE;
    if (IsLong(*pApp))
        return TRUE;  // the all-day area shows it
    const CDARAAppointmentPartListEx& parts = pApp->GetDrawParts();
    CRect rect = parts.IsEmpty() ? pApp->GetRectDraw() : parts.GetPart(0)->m_Rect;
    BOOL visible = parts.IsEmpty() ? pApp->IsVisibleDraw() : parts.GetPart(0)->m_bVisible;
    if (bPartial)
        for (INT_PTR i = 0; i < parts.GetSize(); ++i)
            visible = visible || parts.GetPart(i)->m_bVisible;
    if (rect.IsRectEmpty())
        return FALSE;
    rect.OffsetRect(0, 1);
    const CRect& day = m_ViewRects[0];
    if (visible && (bPartial || (rect.top >= day.top && rect.bottom <= day.bottom)))
        return TRUE;
    int offset = m_nScrollOffset;
    // Above the view, or taller than it, the appointment is aligned by its top; otherwise by its
    // bottom. With 20-pixel rows and a page of 20, a top 100 pixels above moves 5 rows up, and a
    // bottom 700 pixels below day.top moves 35 - 20 = 15 rows down.
    if (rect.top < day.top || rect.Height() > day.Height())
        offset += (rect.top - day.top) / m_nRowHeight;
    else
        offset += (rect.bottom - day.top) / m_nRowHeight - m_nScrollPage;
    offset = std::max(0, std::min(offset, m_nScrollTotal - m_nScrollPage + 1));
    if (offset == m_nScrollOffset)
        return FALSE;
    m_nScrollOffset = offset;
    // Calls the base class directly because the offset has been worked out and stored here
    // already.
    return CDARAPlannerView::OnVScroll(SB_THUMBPOSITION, static_cast<UINT>(offset), nullptr);
}

BOOL CDARAPlannerViewDay::OnLButtonDown(UINT flags, CPoint point)
{
    const int code = HitTest(point);
    if (code < HT_Header || code > HT_HeaderResource)
        return CDARAPlannerView::OnLButtonDown(flags, point);
    // A click on a caption or the all-day area selects whole days.
    if (m_pPlanner)
        m_pPlanner->ClearAppointmentSelection(FALSE);
    // Whole days from midnight, also when the rows below are scrolled.
    const COleDateTime p = DARADayOf(GetDateFromPoint(point));
    const COleDateTime day = DARADayOf(p);
    // No day lies under the point, but appointments may just have been deselected, so the view is
    // still redrawn.
    if (p.m_dt == 0.0) {
        Redraw();
        return TRUE;
    }
    const UINT resource = GetResourceIDFromPoint(point);
    if (day == m_Date && p == m_SelectionStart && p == m_SelectionEnd &&
        (resource == 0 || resource == GetCurrentResourceID()))
        return TRUE;
    COleDateTime start = p, end = p + kPlannerViewDayInputLastSecond;
    // Shift keeps the day of m_SelectionStart as anchor. From the 10th, a click on the 12th
    // selects the 10th 0:00:00 to the 12th 23:59:59; a click on the 8th gives the 10th 23:59:59
    // back to the 8th 0:00:00. Either way both end days are included whole.
    if (flags & MK_SHIFT) {
        const COleDateTime anchor = DARADayOf(m_SelectionStart);
        if (m_SelectionStart >= p) {
            start = anchor + kPlannerViewDayInputLastSecond;
            end = p;
        } else {
            start = anchor;
            end = p + kPlannerViewDayInputLastSecond;
        }
    }
    m_Date = day;
    // Resource 0 means that the point names none, and the current one stays.
    if (resource != 0)
        SetCurrentResourceID(resource, FALSE, TRUE);
    SetSelection(start, end, TRUE);
    return TRUE;
}

BOOL CDARAPlannerViewDay::OnMouseMove(UINT flags, CPoint point)
{
    const int code = HitTestArea(point);
    if (code < HT_Header || code > HT_HeaderResource || m_pCapturedAppointment)
        return CDARAPlannerView::OnMouseMove(flags, point);
    // Over captions and the all-day area whole days follow the mouse.
    const COleDateTime r = DARADayOf(GetDateFromPoint(point));
    if (r.m_dt == 0.0)
        return TRUE;
    // Still over the same day: nothing to repaint.
    if (r == m_dtCaptureCurrent && code == m_nHitAreaCurrent)
        return TRUE;
    m_dtCaptureCurrent = r;
    m_nHitAreaCurrent = code;
    // Cutting the start to its day gives the same anchor whether it was stored as 0:00:00 or
    // 23:59:59, so the selection can swing to either side of it repeatedly.
    const COleDateTime anchor = DARADayOf(m_SelectionStart);
    if (m_SelectionStart >= r)
        SetSelection(anchor + kPlannerViewDayInputLastSecond, r, TRUE);
    else
        SetSelection(anchor, r + kPlannerViewDayInputLastSecond, TRUE);
    return TRUE;
}

// Works on row starts: g is the fixed end of the selection and j the one that moves. Each key sets
// them, then the current day, the dates shown and the scroll position follow. Keys it does not
// know return FALSE before anything has changed.
BOOL CDARAPlannerViewDay::OnKeyDown(UINT nChar, UINT, UINT)
{
    if (!m_bActive)
        return FALSE;
    // A key ends a held edge, which puts the appointment's times back.
    if (m_pCapturedAppointment) {
        if (m_pPlanner && m_pPlanner->GetSafeHwnd())
            m_pPlanner->SendMessage(WM_CANCELMODE);
        return TRUE;
    }
    const int m = GetMinutesPerRow();
    const BOOL shift = ::GetKeyState(VK_SHIFT) < 0;
    // An end stored as the last second of a row is taken back to the row's start: with 30-minute
    // rows, 9:29:59 is minute 569, and 569 - 30 + 1 = 540 is 9:00.
    auto rowStart = [m](COleDateTime t) {
        if (t.GetSecond() == 59)
            t = AtMinute(t, MinuteOfDay(t) - m + 1);
        return t;
    };
    COleDateTime g = rowStart(m_SelectionStart);
    COleDateTime j = rowStart(m_SelectionEnd);
    const COleDateTime q = m_Date;
    const COleDateTimeSpan row(0, 0, m, 0);
    const COleDateTime lastRow = DARADayOf(q) + COleDateTimeSpan(0, 23, 60 - m, 0);
    BOOL rangeChanged = FALSE;
    const int days = GetViewDays();
    switch (nChar) {
    case VK_UP:
    case VK_DOWN: {
        const COleDateTime old = j;
        j = nChar == VK_UP ? j - row : j + row;
        // Leaving the dates shown moves the old position by the distance between two period
        // starts, so the time of day is kept. Within them, or in a single-day view, j is held
        // between the first and last row of the current day.
        if (days > 1 && j < m_DateStart) {
            j = old - (m_DateStart - GetPrevDateStart());
            rangeChanged = TRUE;
        } else if (days > 1 && j > m_DateEnd) {
            j = old + (GetNextDateStart() - m_DateStart);
            rangeChanged = TRUE;
        } else {
            j = std::max(DARADayOf(q), std::min(lastRow, j));
        }
        // Without Shift the selection shrinks to the row just reached; a change of the dates shown
        // does the same even with Shift.
        if (!shift || rangeChanged)
            g = j;
        break;
    }
    case VK_LEFT:
    case VK_RIGHT: {
        const BOOL left = nChar == VK_LEFT;
        // Without Shift the outer end in the direction of travel decides whether the move leaves
        // the dates shown; with Shift it is the moving end.
        const COleDateTime anchor = shift ? j : (left ? std::min(g, j) : std::max(g, j));
        COleDateTimeSpan step(1.0);
        if (left && IsOneDay(anchor, m_DateStart)) {
            step = m_DateStart - GetPrevDateStart();
            rangeChanged = TRUE;
        }
        if (!left && IsOneDay(anchor, m_DateEnd)) {
            step = GetNextDateStart() - m_DateStart;
            rangeChanged = TRUE;
        }
        j = left ? j - step : j + step;
        if (!shift || rangeChanged)
            g = left ? g - step : g + step;
        break;
    }
    case VK_PRIOR:
    case VK_NEXT: {
        const BOOL up = nChar == VK_PRIOR;
        const int before = m_nScrollOffset;
        OnVScroll(up ? SB_PAGEUP : SB_PAGEDOWN, 0);
        // If the view cannot scroll further, the key goes to the first or last row of the day.
        // Otherwise it moves by one page: 20 rows of 30 minutes are 600 minutes, held within the
        // day afterwards.
        int minute = up ? 0 : 1440 - m;
        if (m_nScrollOffset != before)
            minute = MinuteOfDay(j) + (up ? -1 : 1) * m_nScrollPage * m;
        j = AtMinute(q, std::max(0, std::min(1440 - m, minute)));
        if (!shift)
            g = j;
        break;
    }
    case VK_HOME:
    case VK_END: {
        const double hours = nChar == VK_HOME ? (m_pPlanner ? m_pPlanner->m_dFirstWorkingHour : 9.0)
                                              : (m_pPlanner ? m_pPlanner->m_dLastWorkingHour : 18.0);
        int hour = static_cast<int>(hours);
        int minute = static_cast<int>((hours - hour) * 100 + 0.05);
        minute -= minute % m;
        if (nChar == VK_END) {
            // The last row that starts before the working day ends.
            if (minute == 0) {
                hour = std::max(0, hour - 1);
                minute = 60;
            }
            minute -= m;
        }
        j = AtMinute(q, hour * 60 + minute);
        if (!shift)
            g = j;
        const int row = MinuteOfDay(j) / m;
        // Home brings its row to the top, End to the bottom: row 35 with a page of 20 scrolls to
        // offset 16.
        if (row < m_nScrollOffset || row > m_nScrollOffset + m_nScrollPage)
            OnVScroll(SB_THUMBPOSITION, static_cast<UINT>(nChar == VK_HOME ? row : row + 1 - m_nScrollPage));
        break;
    }
    default:
        return FALSE;
    }
    if (!IsOneDay(j, q)) {
        m_Date = DARADayOf(j);
        // A day outside the dates shown starts a new period, which runs to the last second of its
        // final day; for seven days that is 6 days and 23:59:59 after the start.
        if (m_Date < DARADayOf(m_DateStart) || m_Date > m_DateEnd) {
            m_DateStart = CalculateDateStart(m_Date);
            m_DateEnd = m_DateStart + COleDateTimeSpan(days - 1, 23, 59, 59);
            rangeChanged = TRUE;
        }
    }
    SetSelection(g, j, !rangeChanged);
    // New dates need the columns laid out again, so the line-by-line scrolling below applies only
    // while the dates stay the same. Page, Home and End are left out there because they have
    // scrolled already.
    if (rangeChanged && m_pPlanner) {
        OnActivate();
        AdjustLayout(TRUE);
    } else if (nChar != VK_PRIOR && nChar != VK_NEXT && nChar != VK_HOME && nChar != VK_END && m_nRowHeight > 0) {
        // A selection leaving the rows in view takes them one line along.
        const COleDateTime top = GetDateFromPoint(m_rectView.TopLeft());
        const COleDateTime bottom = GetDateFromPoint(m_rectView.BottomRight());
        // With 30-minute rows and an offset of 16 the top row is 8:00, so moving up to 7:30
        // scrolls one line.
        if (nChar == VK_UP) {
            if (top.m_dt != 0.0 && MinuteOfDay(g) < MinuteOfDay(top))
                OnVScroll(SB_LINEUP, 0);
        } else if (bottom.m_dt != 0.0 && MinuteOfDay(j) >= MinuteOfDay(bottom)) {
            OnVScroll(SB_LINEDOWN, 0);
        }
    }
    return TRUE;
}

// Compares effect, time, area and resource with the last call and rebuilds the preview only when
// one of them differs. m_bDragPositionChanged ends as 0 for no change, 1 for a change, and 2 when
// the all-day area is affected.
DROPEFFECT CDARAPlannerViewDay::OnDragOver(COleDataObject* pDataObject, DWORD keyState, CPoint point)
{
    m_bDragPositionChanged = 0;
    if (!m_pPlanner)
        return DROPEFFECT_NONE;
    // Has to be read before the tracking members change below, as the early return compares the
    // state before and after.
    const BOOL unchangedBefore = IsTrackingUnchanged();
    const DROPEFFECT effect = GetDropEffect(keyState, point);
    const DWORD previousEffect = m_pPlanner->m_dwDragDropEffect;
    const BOOL effectChanged = effect != previousEffect;
    // Kept because m_nHitAreaCurrent is overwritten below, while the end of the method needs to
    // know which area the drag came from.
    const int previousArea = m_nHitAreaCurrent;
    COleDateTime at;
    BOOL moved = FALSE, areaChanged = FALSE, resourceChanged = FALSE;
    if (effect != DROPEFFECT_NONE) {
        at = GetDateFromPoint(point);
        moved = at.m_dt != 0.0 && at != m_dtCaptureCurrent;
        if (moved)
            m_dtCaptureCurrent = at;
        int area = HitTestArea(point);
        // The caption row and the resource row above the all-day area
        // count as the all-day area when coming from it.
        if (m_nHitAreaCurrent == HT_AllDay && (area == HT_Header || area == HT_HeaderResource))
            area = HT_AllDay;
        const UINT resource = GetResourceIDFromPoint(point);
        areaChanged = area != m_nHitAreaCurrent;
        resourceChanged = resource != m_ResourceCurrent;
        m_nHitAreaCurrent = area;
        m_ResourceCurrent = resource;
    }
    if (!effectChanged && !moved && !areaChanged && !resourceChanged) {
        if (IsTrackingUnchanged() != unchangedBefore)
            m_bDragPositionChanged = 1;
        return effect;
    }
    ResetDragPreview();
    if (effect == DROPEFFECT_NONE) {
        m_bDragPositionChanged = previousEffect != 0 && previousArea == HT_AllDay ? 2 : 1;
        return DROPEFFECT_NONE;
    }
    const BOOL allDayArea = m_nHitAreaCurrent == HT_AllDay;
    const UINT resource = m_ResourceCurrent;
    // A short appointment over the all-day area becomes an all-day one, and a long one over the
    // rows becomes a timed one; both start and end at the date under the point. Appointments that
    // already fit the area keep their kind.
    FillDragPreview(pDataObject, at, [&](CDARAAppointment& app) {
        if (allDayArea && !IsLong(app)) {
            app.SetAllDay(TRUE);
            app.SetInterval(at, at);
        } else if (!allDayArea && IsLong(app)) {
            app.SetAllDay(FALSE);
            app.SetInterval(at, at);
        }
        app.SetResourceID(resource);
    });
    // Entering or leaving the all-day area gives 2, as do a new time or resource within it.
    // Changes confined to the rows give 1.
    if ((previousArea == HT_AllDay) != allDayArea)
        m_bDragPositionChanged = 2;
    else if (allDayArea && ((effectChanged && (m_nHitAreaStart == HT_AllDay || previousEffect == 0)) || moved ||
                            resourceChanged))
        m_bDragPositionChanged = 2;
    else
        m_bDragPositionChanged = 1;
    return effect;
}
