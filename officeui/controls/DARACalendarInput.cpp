// CDARACalendar: selection, navigation, mouse input and the drop-down form.
#include "officeui/controls/DARACalendar.h"

#include "officeui/controls/DARACalendarBar.h"
#include "officeui/controls/DARACalendarMonthPopup.h"
#include "officeui/controls/DARAControlMarks.h"
#include "officeui/controls/DARADateTimeCtrl.h"
#include "officeui/controls/DARALocaleScope.h"
#include "officeui/foundation/DARAGlobals.h"

#include <algorithm>
#include <set>
#include <vector>

namespace {

constexpr UINT_PTR kRepeatTimer = 1;

// The zero date stands for "no date" throughout: hit tests return it for a miss, and a zero drag
// anchor means that no drag is running.
BOOL IsNull(const COleDateTime& date)
{
    return date.GetStatus() == COleDateTime::valid && static_cast<DATE>(date) == 0.0;
}

// Selection and mark maps are looked up by the exact DATE value, so the time of day has to go:
// 45000.75 becomes 45000.0.
COleDateTime Midnight(const COleDateTime& date)
{
    return COleDateTime(date.GetYear(), date.GetMonth(), date.GetDay(), 0, 0, 0);
}

const COleDateTimeSpan kCalendarInputOneDay(1, 0, 0, 0);

// The dates of a selection map, in map order.
std::vector<DATE> KeysOf(const CMap<DATE, DATE, BOOL, BOOL>& map)
{
    // Being a copy, the list stays good while the caller changes the map. Map order is hash order,
    // so the front entry need not be the earliest date.
    std::vector<DATE> keys;
    DATE key = 0.0;
    BOOL value = FALSE;
    for (POSITION pos = map.GetStartPosition(); pos;) {
        map.GetNextAssoc(pos, key, value);
        keys.push_back(key);
    }
    return keys;
}

}  // namespace

// A date counts as selected when its key is present, whatever value is stored. The caller passes a
// midnight value.
BOOL CDARACalendar::IsDateSelected(DATE date) const
{
    BOOL value = FALSE;
    return m_SelectedDates.Lookup(date, value);
}

BOOL CDARACalendar::IsDateMarked(int nYear, int nMonth, int nDay) const
{
    BOOL value = FALSE;
    return m_MarkedDates.Lookup(COleDateTime(nYear, nMonth, nDay, 0, 0, 0), value);
}

void CDARACalendar::SetSelectionMode(BOOL bMultiple, int, BOOL bWholeWeeks)
{
    m_bSelectWholeWeeks = bWholeWeeks;
    const BOOL wasMultiple = m_bMultipleSelection;
    m_bMultipleSelection = bMultiple;
    // A single date survives the change of mode. Two or more are dropped without a notification,
    // so a caller that wants one clears the selection first.
    if (wasMultiple && !bMultiple && m_SelectedDates.GetCount() >= 2) {
        m_SelectedDates.RemoveAll();
        if (GetSafeHwnd()) {
            Invalidate();
            UpdateWindow();
        }
    }
}

void CDARACalendar::SetMarkedDates(const CArray<DATE, DATE>& dates, BOOL bRedraw)
{
    m_MarkedDates.RemoveAll();
    for (INT_PTR i = 0; i < dates.GetSize(); ++i) {
        const COleDateTime date(dates[i]);
        // Dates outside the months now shown are dropped, not kept for later, so the visible range
        // must be right before the marks are set.
        if (date < m_FirstVisibleDate || date > m_LastVisibleDate)
            continue;
        m_MarkedDates.SetAt(Midnight(date), TRUE);
    }
    if (bRedraw && GetSafeHwnd())
        RedrawWindow(&m_rectMonths, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

void CDARACalendar::RedrawDateCell(const COleDateTime& date)
{
    CRect cell;
    if (GetSafeHwnd() && GetDayCellRect(date.GetYear(), date.GetMonth(), date.GetDay(), &cell)) {
        cell.InflateRect(3, 3);
        RedrawWindow(&cell, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    }
}

void CDARACalendar::SetFirstMonth(int nYear, int nMonth, BOOL bRedraw)
{
    m_nFirstYear = nYear;
    m_nFirstMonth = nMonth;
    if (GetSafeHwnd()) {
        RecalcLayout(bRedraw);
    } else {
        // Without a window there is no layout to set the range, yet SelectDate and SetMarkedDates
        // compare against it. Starting at January 2024 with three months, it runs from 1 January
        // to 31 March, 23:59:59, so that a time late on the last day still falls inside.
        m_FirstVisibleDate = GetMonthDate(0);
        const COleDateTime last = GetMonthDate(std::max(1, m_nMonthCount) - 1);
        m_LastVisibleDate = COleDateTime(last.GetYear(), last.GetMonth(),
                                         DARADaysInMonth(last.GetMonth(), last.GetYear()), 23, 59, 59);
    }
}

void CDARACalendar::SelectDate(const COleDateTime& date, BOOL bAdd, BOOL bNotify, BOOL bRedraw)
{
    const COleDateTime day = Midnight(date);
    // Selecting the one date already selected does nothing: no repaint, no notice, and
    // m_bSelectionChanged stays as it was.
    if (m_SelectedDates.GetCount() == 1 && KeysOf(m_SelectedDates).front() == static_cast<DATE>(date))
        return;
    // Single mode replaces the selection even when bAdd is set.
    const BOOL replace = !m_bMultipleSelection || !bAdd;
    if (!replace && IsDateSelected(day))
        return;
    BOOL manyRemoved = FALSE;
    COleDateTime previous(0.0);
    if (replace) {
        // Decides the repaint below. After one removed date it is enough to redraw that cell and
        // the new one; after several the whole month area is redrawn.
        manyRemoved = m_SelectedDates.GetCount() > 1;
        if (m_SelectedDates.GetCount() == 1)
            previous = COleDateTime(KeysOf(m_SelectedDates).front());
        m_SelectedDates.RemoveAll();
    }
    m_SelectedDates.SetAt(day, TRUE);
    // A date out of view brings its month up, and that call repaints, so no cell is redrawn here.
    if (date < m_FirstVisibleDate || date > m_LastVisibleDate) {
        SetFirstMonth(date.GetYear(), date.GetMonth(), TRUE);
    } else if (bRedraw && GetSafeHwnd()) {
        if (manyRemoved) {
            RedrawWindow(&m_rectMonths, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        } else {
            if (replace && !IsNull(previous))
                RedrawDateCell(previous);
            RedrawDateCell(day);
        }
    }
    if (bNotify)
        NotifySelectionChanged();
    m_bSelectionChanged = TRUE;
}

void CDARACalendar::UnselectDate(const COleDateTime& date, BOOL bNotify, BOOL bRedraw)
{
    // The key must match exactly. A date that was not selected causes neither repaint nor notice.
    if (!m_SelectedDates.RemoveKey(date))
        return;
    m_bSelectionChanged = TRUE;
    if (bRedraw)
        RedrawDateCell(date);
    if (bNotify)
        NotifySelectionChanged();
}

// Returns whether anything was removed; an empty selection sends no notice.
BOOL CDARACalendar::ClearSelection(BOOL bNotify, BOOL bRedraw)
{
    if (m_SelectedDates.IsEmpty())
        return FALSE;
    m_SelectedDates.RemoveAll();
    m_bSelectionChanged = TRUE;
    if (bRedraw && GetSafeHwnd())
        RedrawWindow(&m_rectMonths, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    if (bNotify)
        NotifySelectionChanged();
    return TRUE;
}

COleDateTime CDARACalendar::GetDate() const
{
    // Callers get the zero date for an empty selection. With several dates selected, the one
    // returned is simply the first in map order.
    if (m_SelectedDates.IsEmpty())
        return COleDateTime(0.0);
    return COleDateTime(KeysOf(m_SelectedDates).front());
}

void CDARACalendar::SetSelectedDates(const CList<DATE, DATE&>& lstDates, BOOL bNotify, BOOL bRedraw)
{
    // In single mode the call is ignored and the old selection stays.
    if (!m_bMultipleSelection)
        return;
    // The months shown that hold a date of the old or the new selection.
    std::set<int> affected;
    auto note = [&](DATE value) {
        const COleDateTime date(value);
        const int index = GetMonthIndex(date.GetYear(), date.GetMonth());
        if (index >= 0)
            affected.insert(index);
    };
    // The old dates are noted before the map is emptied, because their months need repainting too.
    for (DATE date : KeysOf(m_SelectedDates))
        note(date);
    m_SelectedDates.RemoveAll();
    for (POSITION pos = lstDates.GetHeadPosition(); pos;) {
        const COleDateTime date(lstDates.GetNext(pos));
        if (date.GetStatus() == COleDateTime::valid) {
            m_SelectedDates.SetAt(Midnight(date), TRUE);
            note(date);
        }
    }
    // The head of the list, not the earliest date, decides whether the view has to move.
    const COleDateTime first(lstDates.IsEmpty() ? 0.0 : lstDates.GetHead());
    if (!lstDates.IsEmpty() && (first < m_FirstVisibleDate || first > m_LastVisibleDate)) {
        SetFirstMonth(first.GetYear(), first.GetMonth(), bRedraw);
    } else if (bRedraw && GetSafeHwnd()) {
        // With three months shown, two affected months give 4 > 3 and the whole area is redrawn;
        // one gives 2 and just that month is invalidated.
        if (static_cast<int>(affected.size()) * 2 > m_nMonthCount) {
            RedrawWindow(&m_rectMonths, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        } else {
            for (int index : affected) {
                CRect month;
                if (GetMonthRect(index, &month))
                    InvalidateRect(&month);
            }
            UpdateWindow();
        }
    }
    m_bSelectionChanged = TRUE;
    if (bNotify)
        NotifySelectionChanged();
}

void CDARACalendar::GetSelectedDates(CList<DATE, DATE&>& lstDates) const
{
    // Appends to the list without emptying it first.
    for (DATE date : KeysOf(m_SelectedDates))
        lstDates.AddTail(date);
}

void CDARACalendar::ShiftSelection(COleDateTimeSpan span)
{
    // All dates are taken out before any goes back. Shifting 45000 and 45001 by one day in place
    // would let the first overwrite the second before it was moved.
    const std::vector<DATE> dates = KeysOf(m_SelectedDates);
    m_SelectedDates.RemoveAll();
    for (DATE date : dates)
        m_SelectedDates.SetAt(COleDateTime(date) + span, TRUE);
    m_bSelectionChanged = TRUE;
    NotifySelectionChanged();
}

BOOL CDARACalendar::GetSelectionRange(const CList<DATE, DATE&>& lstDates, COleDateTime& first, COleDateTime& last)
{
    if (lstDates.IsEmpty())
        return FALSE;
    // The list need not be in date order, so the whole of it is searched for both ends.
    DATE low = lstDates.GetHead(), high = low;
    for (POSITION pos = lstDates.GetHeadPosition(); pos;) {
        const DATE date = lstDates.GetNext(pos);
        low = std::min(low, date);
        high = std::max(high, date);
    }
    first = COleDateTime(low);
    last = COleDateTime(high);
    return TRUE;
}

// Turns a point into a day by its grid cell. Misses return the zero date. pnOutside tells whether
// the day belongs to the month before (-1) or after (1) the months shown, and pCell receives the
// cell only on a hit.
COleDateTime CDARACalendar::HitTestDate(CPoint point, int* pnOutside, LPRECT pCell) const
{
    if (pnOutside)
        *pnOutside = 0;
    for (int i = 0; i < m_nMonthCount; ++i) {
        CRect month;
        if (!GetMonthRect(i, &month) || !month.PtInRect(point))
            continue;
        const COleDateTime first = GetMonthDate(i);
        const int offset = ColumnOf(first);
        const int days = DARADaysInMonth(first.GetMonth(), first.GetYear());
        const int left = month.left + m_nLeftIndent;
        const int top = month.top + 2 * m_nRowHeight + 4;
        // Besides guarding the divisions below, this keeps points just left of or above the grid
        // out: integer division would round them to column or row 0.
        if (point.x < left || point.y < top || m_nColumnWidth <= 0 || m_nRowHeight <= 0)
            return COleDateTime(0.0);
        const int column = (point.x - left) / m_nColumnWidth;
        const int row = (point.y - top) / m_nRowHeight;
        if (column >= 7 || row >= 6)
            return COleDateTime(0.0);
        // With the first of the month in column 3, row 1 and column 2 give 7 + 2 - 3 + 1 = day 7,
        // and the top left cell gives -2.
        const int day = row * 7 + column - offset + 1;
        int outside = 0;
        // Leading days count only in the first month shown and trailing days only in the last.
        // Elsewhere those cells are misses, so no date can be hit in two places.
        if (day < 1) {
            if (i != 0)
                return COleDateTime(0.0);
            outside = -1;
        } else if (day > days) {
            if (i != m_nMonthCount - 1)
                return COleDateTime(0.0);
            outside = 1;
        }
        if (pnOutside)
            *pnOutside = outside;
        if (pCell)
            ::SetRect(pCell, left + column * m_nColumnWidth, top + row * m_nRowHeight,
                      left + (column + 1) * m_nColumnWidth, top + (row + 1) * m_nRowHeight);
        // Date arithmetic carries days below 1 or past the month's end into the neighbouring
        // month.
        return first + COleDateTimeSpan(day - 1, 0, 0, 0);
    }
    return COleDateTime(0.0);
}

COleDateTime CDARACalendar::HitTestDateInMonth(CPoint point) const
{
    int outside = 0;
    const COleDateTime date = HitTestDate(point, &outside);
    return outside == 0 ? date : COleDateTime(0.0);
}

// Returns the start of the week whose row holds the point. A week drag begins in the number column
// only, but once begun it follows the row across the full month width, hence the flag.
COleDateTime CDARACalendar::HitTestWeekNumber(CPoint point, BOOL bWeekColumnOnly) const
{
    for (int i = 0; i < m_nMonthCount; ++i) {
        CRect month;
        if (!GetMonthRect(i, &month) || !month.PtInRect(point))
            continue;
        const int top = month.top + 2 * m_nRowHeight + 4;
        const int right = bWeekColumnOnly ? month.left + m_nLeftIndent : month.right;
        if (point.x >= right || point.y < top || m_nRowHeight <= 0)
            return COleDateTime(0.0);
        const int row = (point.y - top) / m_nRowHeight;
        if (row >= 6)
            return COleDateTime(0.0);
        const COleDateTime first = GetMonthDate(i);
        const COleDateTime start = WeekStart(first + COleDateTimeSpan(7 * row, 0, 0, 0));
        // The sixth row can lie wholly in the next month. With the first in column 3 its week
        // starts 32 days after the first, so the row is a miss.
        if (row == 5 && start.GetMonth() != first.GetMonth())
            return COleDateTime(0.0);
        return start;
    }
    return COleDateTime(0.0);
}

int CDARACalendar::HitTestHeader(CPoint point, LPRECT pRect) const
{
    for (int i = 0; i < m_nMonthCount; ++i) {
        CRect month;
        GetMonthRect(i, &month);
        // A column's width and two pixels at either end are not part of the caption, so a press
        // there does not open the month list.
        CRect caption(month.left + m_nColumnWidth + 2, month.top, month.right - m_nColumnWidth - 2,
                      month.top + m_nRowHeight + 2);
        if (caption.PtInRect(point)) {
            if (pRect)
                *pRect = caption;
            return i;
        }
    }
    return -1;
}

void CDARACalendar::NavigateTo(int nYear, int nMonth)
{
    // Raised only while the view moves. SelectDate and SetSelectedDates call SetFirstMonth without
    // it, which keeps a user's paging distinct from a move made to show a selection.
    m_bNavigating = TRUE;
    SetFirstMonth(nYear, nMonth, TRUE);
    m_bNavigating = FALSE;
}

void CDARACalendar::GoPrevMonth()
{
    m_bNavigating = TRUE;
    // Pages by one month however many are shown.
    const COleDateTime prev = GetMonthDate(-1);
    SetFirstMonth(prev.GetYear(), prev.GetMonth(), TRUE);
    m_bNavigating = FALSE;
}

void CDARACalendar::GoNextMonth()
{
    m_bNavigating = TRUE;
    const COleDateTime next = GetMonthDate(1);
    SetFirstMonth(next.GetYear(), next.GetMonth(), TRUE);
    m_bNavigating = FALSE;
}

void CDARACalendar::NotifySelectionChanged()
{
    if (!GetSafeHwnd())
        return;
    // Inside a bar the bar reports instead, with its own window handle and subject to its
    // m_bNotifyOwner, so a change is not reported twice.
    if (auto* bar = DYNAMIC_DOWNCAST(CDARACalendarBar, GetParent())) {
        bar->NotifySelectionChanged();
        return;
    }
    if (CWnd* target = DARANotifyTarget(this))
        target->SendMessage(VUZU_CALENDAR_ON_SELCHANGED, 0, reinterpret_cast<LPARAM>(m_hWnd));
}

// Carries the selection along when the visible months have moved away from it. It picks a
// reference date w, finds its counterpart j in view, and shifts all selected dates by j - w, so
// their distances from each other stay the same.
void CDARACalendar::FollowSelection()
{
    COleDateTime j = GetDate();
    BOOL whole = FALSE, oneWeek = FALSE, outOfView = FALSE;
    if (m_bMultipleSelection && m_bSelectWholeWeeks) {
        CList<DATE, DATE&> dates;
        GetSelectedDates(dates);
        COleDateTime first, last;
        GetSelectionRange(dates, first, last);
        const double span = static_cast<DATE>(last) - static_cast<DATE>(first);
        // Whole weeks means a start on the first day of a week and either seven days or more, or
        // exactly five (a span of 4).
        if (WeekStart(first) == first && (span >= 6 || span == 4)) {
            whole = TRUE;
            oneWeek = span == 6 || span == 4;
            j = first;
            // A run of weeks that starts in view but ends beyond it also has to move.
            outOfView = first < m_FirstVisibleDate || last > m_LastVisibleDate;
        }
    }
    COleDateTime w = j;
    const int d = j.GetDay(), m = j.GetMonth(), y = j.GetYear();
    bool moved = false;
    if (j < m_FirstVisibleDate) {
        if (whole) {
            // For one week, w becomes the week holding the first of its month, so the selection
            // keeps its row: a third row lands in the third row. Longer runs leave w at their
            // first day and so start in the first visible week.
            j = WeekStart(m_FirstVisibleDate);
            if (oneWeek)
                w = WeekStart(COleDateTime(y, m, 1, 0, 0, 0));
        } else {
            while (j < m_FirstVisibleDate) {
                // From the first of a month, 32 days on is always in the next month. The day
                // wanted is the original d, so 31 January 2023 goes through 28 February and is
                // back at 31 in March.
                const COleDateTime next = COleDateTime(j.GetYear(), j.GetMonth(), 1, 0, 0, 0) + COleDateTimeSpan(32, 0, 0, 0);
                j = COleDateTime(next.GetYear(), next.GetMonth(), std::min(d, DARADaysInMonth(next.GetMonth(), next.GetYear())), 0, 0, 0);
            }
        }
        moved = true;
    } else if (j > m_LastVisibleDate || outOfView) {
        if (whole) {
            j = WeekStart(GetMonthDate(m_nMonthCount - 1));
            if (oneWeek)
                w = WeekStart(COleDateTime(y, m, 1, 0, 0, 0));
        } else {
            while (j > m_LastVisibleDate) {
                // The day before the first is in the previous month, and the day is clipped there:
                // 31 May becomes 30 April.
                const COleDateTime prev = COleDateTime(j.GetYear(), j.GetMonth(), 1, 0, 0, 0) - COleDateTimeSpan(1, 0, 0, 0);
                j = COleDateTime(prev.GetYear(), prev.GetMonth(), std::min(d, DARADaysInMonth(prev.GetMonth(), prev.GetYear())), 0, 0, 0);
            }
        }
        moved = true;
    }
    if (moved)
        ShiftSelection(j - w);
}

BOOL CDARACalendar::GetDragRange(COleDateTime& first, COleDateTime& last) const
{
    if (IsNull(m_dateDragAnchor) || IsNull(m_dateDragCurrent))
        return FALSE;
    first = std::min(m_dateDragAnchor, m_dateDragCurrent);
    last = std::max(m_dateDragAnchor, m_dateDragCurrent);
    // In whole-week mode a drag widens only past seven days. Wednesday to the next Tuesday
    // (difference 6) stays as drawn; one day more selects both weeks in full, 14 days.
    if (m_bWeekDrag || (m_bSelectWholeWeeks && static_cast<DATE>(last) - static_cast<DATE>(first) > 6)) {
        first = WeekStart(first);
        last = WeekStart(last) + COleDateTimeSpan(6, 0, 0, 0);
    }
    return TRUE;
}

// Shows the drag before it is applied, since the selected dates are not changed until the button
// is released. Holding Ctrl inverts days in the range, as OnLButtonUp then does for real.
BOOL CDARACalendar::IsDrawnSelected(const COleDateTime& day) const
{
    const BOOL selected = IsDateSelected(day);
    COleDateTime first, last;
    if (m_bMultipleSelection && GetDragRange(first, last) && day >= first && day <= last)
        return ::GetKeyState(VK_CONTROL) < 0 ? !selected : TRUE;
    return selected;
}

void CDARACalendar::OnLButtonDown(UINT nFlags, CPoint point)
{
    CWnd::OnLButtonDown(nFlags, point);
    // Cleared at each press so that the release can tell whether this click changed anything.
    m_bSelectionChanged = FALSE;
    SetFocus();
    // With the mouse captured, the release arrives here even when the pointer has left the window;
    // it must, to stop the timer and end the drag.
    SetCapture();
    if (m_rectPrevButton.PtInRect(point) || m_rectNextButton.PtInRect(point)) {
        m_bRepeatForward = m_rectNextButton.PtInRect(point);
        if (m_bRepeatForward)
            GoNextMonth();
        else
            GoPrevMonth();
        // The first page turn has just happened. The timer repeats it while the button is held,
        // slowly at first.
        m_bRepeatFirstPhase = TRUE;
        m_nRepeatCount = 0;
        m_rectRepeatButton = m_bRepeatForward ? m_rectNextButton : m_rectPrevButton;
        SetTimer(kRepeatTimer, 300);
        return;
    }
    CRect caption;
    const int header = HitTestHeader(point, &caption);
    if (header >= 0) {
        // The list deletes itself when its window goes, a failed creation
        // included (a frame's clean-up runs then too).
        auto* list = new CDARACalendarMonthPopup(this, header);
        ClientToScreen(&caption);
        list->Create(caption.CenterPoint().x, caption.CenterPoint().y);
        return;
    }
    m_bWeekDrag = FALSE;
    if (m_bShowWeekNumbers && m_bMultipleSelection) {
        const COleDateTime week = HitTestWeekNumber(point, TRUE);
        if (!IsNull(week)) {
            m_bWeekDrag = TRUE;
            m_dateDragAnchor = m_dateDragCurrent = week;
            // Silent, because the release sends one notice for the finished selection.
            if (!(nFlags & MK_CONTROL))
                ClearSelection(FALSE, TRUE);
            // Paints the first day or week of the drag at once. MK_LBUTTON is added because
            // OnMouseMove ignores moves without it.
            OnMouseMove(nFlags | MK_LBUTTON, point);
            return;
        }
    }
    int outside = 0;
    const COleDateTime day = HitTestDate(point, &outside);
    if (IsNull(day))
        return;
    m_dateDragAnchor = m_dateDragCurrent = day;
    if (m_bMultipleSelection && outside == 0) {
        if (!(nFlags & MK_CONTROL)) {
            // Set by hand because ClearSelection leaves the flag alone when nothing was selected.
            m_bSelectionChanged = TRUE;
            ClearSelection(FALSE, TRUE);
        }
        OnMouseMove(nFlags | MK_LBUTTON, point);
        return;
    }
    if (outside != 0) {
        if (outside < 0)
            GoPrevMonth();
        else
            GoNextMonth();
        // Without an anchor the release returns early, so a click on a neighbouring month's day
        // turns the page and selects it but does not count as a finished pick.
        m_dateDragAnchor = m_dateDragCurrent = COleDateTime(0.0);
    }
    // Here the selection changes and is reported on the press; the release only has the pick left
    // to report.
    SelectDate(day, FALSE, TRUE, TRUE);
}

void CDARACalendar::OnMouseMove(UINT nFlags, CPoint point)
{
    CWnd::OnMouseMove(nFlags, point);
    if (!(nFlags & MK_LBUTTON) || IsNull(m_dateDragAnchor) || !m_bMultipleSelection)
        return;
    // A pointer over no day or week leaves the drag at its last good position.
    const COleDateTime current = m_bWeekDrag ? HitTestWeekNumber(point, FALSE) : HitTestDateInMonth(point);
    if (IsNull(current))
        return;
    const COleDateTime previous = m_dateDragCurrent;
    m_dateDragCurrent = current;
    const UINT redraw = RDW_INVALIDATE | RDW_UPDATENOW;
    // A single month's repaint is not enough when whole rows change or when the drag has crossed
    // into another month, as days in both look different.
    if (m_bWeekDrag || previous.GetYear() != current.GetYear() || previous.GetMonth() != current.GetMonth()) {
        RedrawWindow(&m_rectMonths, nullptr, redraw);
        return;
    }
    CRect month;
    if (GetMonthRectByDate(current.GetYear(), current.GetMonth(), &month))
        RedrawWindow(&month, nullptr, redraw);
    if (!m_bSelectWholeWeeks)
        return;
    // Widening to whole weeks reaches the months of the span's first week
    // start and last week end.
    const COleDateTime earliest = std::min({previous, current, m_dateDragAnchor});
    // The previous position is included so that weeks drawn for a longer drag are also redrawn
    // when it shrinks.
    const COleDateTime latest = std::max({previous, current, m_dateDragAnchor});
    if (static_cast<DATE>(latest) - static_cast<DATE>(earliest) <= 6)
        return;
    const COleDateTime start = WeekStart(earliest);
    const COleDateTime end = WeekStart(latest) + COleDateTimeSpan(6, 0, 0, 0);
    if (GetMonthRectByDate(start.GetYear(), start.GetMonth(), &month))
        RedrawWindow(&month, nullptr, redraw);
    if (GetMonthRectByDate(end.GetYear(), end.GetMonth(), &month))
        RedrawWindow(&month, nullptr, redraw);
}

void CDARACalendar::OnLButtonUp(UINT nFlags, CPoint point)
{
    CWnd::OnLButtonUp(nFlags, point);
    if (::GetCapture() == m_hWnd)
        ::ReleaseCapture();
    KillTimer(kRepeatTimer);
    // Presses on an arrow or a neighbouring month's day end here, with nothing to apply.
    if (IsNull(m_dateDragAnchor))
        return;
    if (m_bMultipleSelection) {
        COleDateTime first, last;
        GetDragRange(first, last);
        for (COleDateTime day = first; day <= last; day = day + COleDateTimeSpan(1, 0, 0, 0)) {
            // Each day is toggled with Ctrl and added without it. The press has already emptied
            // the selection in the second case, so the result is just the range. Repaint and
            // notice are off for single days, and one notice follows the loop.
            if ((nFlags & MK_CONTROL) && IsDateSelected(day))
                UnselectDate(day, FALSE, FALSE);
            else
                SelectDate(day, TRUE, FALSE, FALSE);
        }
        m_bSelectionChanged = TRUE;
    } else {
        SelectDate(m_dateDragAnchor, TRUE, FALSE, FALSE);
    }
    // Only a press and release on the same day, or in the same week of a week drag, count as a
    // pick.
    const COleDateTime picked = m_dateDragAnchor == m_dateDragCurrent ? m_dateDragAnchor : COleDateTime(0.0);
    // The drag state is reset before anything outside is called, because the calls below can close
    // the popup this calendar lives in.
    m_dateDragAnchor = m_dateDragCurrent = COleDateTime(0.0);
    m_bWeekDrag = FALSE;
    if (m_bSelectionChanged) {
        m_bSelectionChanged = FALSE;
        // In single mode the press has already sent the notice.
        if (m_bMultipleSelection)
            NotifySelectionChanged();
    }
    if (IsNull(picked))
        return;
    // Keep this last: after either call the calendar may be gone, so no member may be used.
    if (auto* bar = DYNAMIC_DOWNCAST(CDARACalendarBar, GetParent()))
        bar->OnDateSelected(picked);
    else if (m_pOwnerDateTimeCtrl)
        m_pOwnerDateTimeCtrl->CloseDropCalendar(picked);
}

void CDARACalendar::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent != kRepeatTimer) {
        CWnd::OnTimer(nIDEvent);
        return;
    }
    CPoint point;
    ::GetCursorPos(&point);
    ScreenToClient(&point);
    // Leaving the arrow pauses the paging but not the timer, so coming back with the button still
    // down resumes it.
    if (!m_rectRepeatButton.PtInRect(point))
        return;
    // The first ten repeats come 300 ms apart; the eleventh tick sets the same timer to 100 ms,
    // which replaces the old interval.
    if (m_bRepeatFirstPhase && m_nRepeatCount >= 10) {
        m_bRepeatFirstPhase = FALSE;
        SetTimer(kRepeatTimer, 100);
    }
    if (m_bRepeatForward)
        GoNextMonth();
    else
        GoPrevMonth();
    if (m_bRepeatFirstPhase)
        ++m_nRepeatCount;
}

void CDARACalendar::OnCancelMode()
{
    CWnd::OnCancelMode();
    if (::GetCapture() == m_hWnd)
        ::ReleaseCapture();
    // A cancelled press may bring no button release, and without this the months would go on
    // turning.
    KillTimer(kRepeatTimer);
}

void CDARACalendar::OnToday()
{
    SetFocus();
    const COleDateTime now = COleDateTime::GetCurrentTime();
    // Only the view moves; the selection is left alone. A drop-down hands the current date and
    // time to its field.
    if (now < m_FirstVisibleDate || now > m_LastVisibleDate)
        SetFirstMonth(now.GetYear(), now.GetMonth(), TRUE);
    if (m_pOwnerDateTimeCtrl)
        m_pOwnerDateTimeCtrl->CloseDropCalendar(now);
}

BOOL CDARACalendar::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (LOWORD(wParam) == kTodayButtonId && HIWORD(wParam) == BN_CLICKED) {
        OnToday();
        return TRUE;
    }
    return CWnd::OnCommand(wParam, lParam);
}

void CDARACalendar::OnKillFocus(CWnd* pNewWnd)
{
    CWnd::OnKillFocus(pNewWnd);
    // Only the drop-down form closes when it loses the focus; a calendar inside another window
    // stays.
    if (!m_pOwnerDateTimeCtrl || !(GetStyle() & WS_POPUP))
        return;
    // The Today button and the month list belong to the drop-down. Closing when they take the
    // focus would end it before the click or choice is done.
    if (pNewWnd && pNewWnd->GetSafeHwnd() == m_wndTodayButton.GetSafeHwnd())
        return;
    if (m_bMonthPopupOpen)
        return;
    m_pOwnerDateTimeCtrl->CloseDropCalendar(COleDateTime(0.0));
}

BOOL CDARACalendar::PreTranslateMessage(MSG* pMsg)
{
    // Tested before the planner gets the key, so that Escape closes the drop-down. The zero date
    // means that none was picked.
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_ESCAPE && m_pOwnerDateTimeCtrl && (GetStyle() & WS_POPUP)) {
        m_pOwnerDateTimeCtrl->CloseDropCalendar(COleDateTime(0.0));
        return TRUE;
    }
    if (pMsg->message == WM_KEYDOWN && ForwardKeyToPlanner(pMsg))
        return TRUE;
    if (pMsg->message == WM_LBUTTONUP && pMsg->hwnd == m_wndTodayButton.GetSafeHwnd()) {
        // A press on Today that is let go elsewhere gives no click, so OnToday does not take the
        // focus back. It is done here instead, or the button would keep it.
        CPoint point;
        ::GetCursorPos(&point);
        CRect button;
        m_wndTodayButton.GetWindowRect(&button);
        if (!button.PtInRect(point))
            SetFocus();
    }
    return CWnd::PreTranslateMessage(pMsg);
}

int CDARACalendar::GetTodayButtonHeight()
{
    // No button, no height. Otherwise it is the caption's text height in the regular font plus 8
    // pixels.
    if (!m_wndTodayButton.GetSafeHwnd())
        return 0;
    CString caption;
    m_wndTodayButton.GetWindowText(caption);
    CClientDC dc(this);
    CFont* old = dc.SelectObject(&DARAGlobals().m_fontRegular);
    const int height = dc.GetTextExtent(caption).cy + 8;
    dc.SelectObject(old);
    return height;
}

void CDARACalendar::PlacePopup()
{
    if (m_nMonthWidth == 0)
        RecalcLayout(FALSE);
    int height = m_nMonthHeight + 2 * m_nMarginY;
    if (m_bShowTodayButton && m_wndTodayButton.GetSafeHwnd())
        height += GetTodayButtonHeight() + 10;
    const int width = m_nMonthWidth + 2 * m_nMarginX;
    CRect rect;
    GetWindowRect(&rect);
    rect.right = rect.left + width;
    rect.bottom = rect.top + height;
    if (m_pOwnerDateTimeCtrl && m_pOwnerDateTimeCtrl->GetSafeHwnd()) {
        CRect field;
        m_pOwnerDateTimeCtrl->GetWindowRect(&field);
        // Opens below the field with right edges in line, so a calendar wider than the field
        // extends to the left.
        rect = CRect(field.right - width, field.bottom, field.right, field.bottom + height);
    }
    CRect work;
    MONITORINFO info = {sizeof(info)};
    if (::GetMonitorInfoW(::MonitorFromPoint(rect.TopLeft(), MONITOR_DEFAULTTONEAREST), &info))
        work = info.rcWork;
    else
        ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    // The popup is moved into the work area, not made smaller: with a right limit of 1920, 1800 to
    // 1980 becomes 1740 to 1920. Near the bottom it slides up, over the field if need be.
    if (rect.left < work.left)
        rect.OffsetRect(work.left - rect.left, 0);
    else if (rect.right > work.right)
        rect.OffsetRect(work.right - rect.right, 0);
    if (rect.top < work.top)
        rect.OffsetRect(0, work.top - rect.top);
    else if (rect.bottom > work.bottom)
        rect.OffsetRect(0, work.bottom - rect.bottom);
    SetWindowPos(&CWnd::wndTop, rect.left, rect.top, rect.Width(), rect.Height(), SWP_SHOWWINDOW);
    // The focus has to be here for the drop-down to work: its loss is what closes it when the user
    // clicks elsewhere.
    SetFocus();
}
