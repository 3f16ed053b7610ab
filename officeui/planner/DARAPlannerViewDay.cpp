// The day view's layout: time rows, the all-day area, day columns and the
// placement of appointments, with overlapping ones side by side.
#include "officeui/planner/DARAPlannerView.h"
#include "officeui/planner/DARAPlannerHelpers.h"
#include "officeui/planner/DARAPlannerManagerCtrl.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {


// Rectangles that merely touch do not overlap, as their intersection is empty: an appointment
// ending on the row line where the next begins can share its column.
BOOL Overlap(const CRect& a, const CRect& b)
{
    CRect r;
    return r.IntersectRect(&a, &b);
}

typedef CArray<CDARAAppointment*, CDARAAppointment*> AppList;

}  // namespace

// The minute must stay within 0 to 1439, as 1440 would give hour 24; 570 gives 9:30.
COleDateTime CDARAPlannerViewDay::AtMinute(const COleDateTime& day, int minute, int second)
{
    // Built from its parts, so that equal times compare equal.
    return COleDateTime(day.GetYear(), day.GetMonth(), day.GetDay(), minute / 60, minute % 60, second);
}

// Seconds are dropped, so 9:30:59 counts as minute 570, like 9:30:00.
int CDARAPlannerViewDay::MinuteOfDay(const COleDateTime& t)
{
    return t.GetHour() * 60 + t.GetMinute();
}

CDARAPlannerViewDay::CDARAPlannerViewDay()
{
    m_DateEnd = m_DateStart + COleDateTimeSpan(0, 23, 59, 59);
}

CDARAPlannerViewDay::~CDARAPlannerViewDay()
{
    // No repaint is asked for here, since that would draw through OnTimer on a view being
    // destroyed.
    StopTimeMarkerTimer(FALSE);
}

static COleDateTime SystemNow()
{
    return COleDateTime::GetCurrentTime();
}

// The time marker and IsTodayShown both read the clock through this pointer, so replacing it moves
// them together.
COleDateTime (*CDARAPlannerViewDay::s_pfnNow)() = &SystemNow;

BOOL CDARAPlannerViewDay::IsTodayShown() const
{
    const COleDateTime now = s_pfnNow();
    return m_DateStart <= now && now <= m_DateEnd;
}

// Each layout that shows today calls this, so a timer already running is left alone and its period
// is not begun anew. With bRedraw the scale is painted at once by calling the timer's handler
// directly.
void CDARAPlannerViewDay::StartTimeMarkerTimer(BOOL bRedraw)
{
    if (!m_pPlanner || !m_pPlanner->GetSafeHwnd())
        return;
    if (!m_nTimeMarkerTimer) {
        m_dtTimeMarker = s_pfnNow();
        m_nTimeMarkerTimer = m_pPlanner->SetTimer(TimeMarkerTimerID, TimeMarkerPeriod, nullptr);
    }
    if (bRedraw)
        OnTimer(TimeMarkerTimerID);
}

// Without a window there is nothing to kill and only the id is forgotten. OnTimer itself calls
// this with FALSE; TRUE there would send the two calling each other without end once today is out
// of range.
void CDARAPlannerViewDay::StopTimeMarkerTimer(BOOL bRedraw)
{
    if (!m_pPlanner || !m_pPlanner->GetSafeHwnd()) {
        m_nTimeMarkerTimer = 0;
        return;
    }
    if (m_nTimeMarkerTimer) {
        m_pPlanner->KillTimer(TimeMarkerTimerID);
        m_nTimeMarkerTimer = 0;
    }
    if (bRedraw)
        OnTimer(TimeMarkerTimerID);
}

BOOL CDARAPlannerViewDay::OnTimer(UINT_PTR id)
{
    if (id != TimeMarkerTimerID)
        return CDARAPlannerView::OnTimer(id);
    if (!m_pPlanner || !m_pPlanner->GetSafeHwnd())
        return FALSE;
    // The marker stops by itself once today has left the shown range.
    if (!IsTodayShown())
        StopTimeMarkerTimer(FALSE);
    // The time is stored before the drawing, so the marker's time is current when the scale is
    // painted.
    m_dtTimeMarker = s_pfnNow();
    // Only the time scale changes: it is drawn again at once.
    CClientDC dc(m_pPlanner);
    const int mode = dc.SetBkMode(TRANSPARENT);
    DrawTimeScale(&dc, m_rectTimeScale, IsTodayShown());
    dc.SetBkMode(mode);
    return TRUE;
}

void CDARAPlannerViewDay::Detach()
{
    // This must come before the base call, which clears m_pPlanner: without the planner the stop
    // would only zero the id and leave the window's timer running.
    StopTimeMarkerTimer(FALSE);
    CDARAPlannerView::Detach();
}

// The layout divides by this value and takes 1440 / m as the rows of a day, so it must not be
// zero. Without a planner, time delta 0 is used.
int CDARAPlannerViewDay::GetMinutesPerRow() const
{
    return GetTimeDeltaInMinutes(m_pPlanner ? m_pPlanner->GetTimeDelta() : 0);
}

COleDateTimeSpan CDARAPlannerViewDay::GetMinimumSpan() const
{
    const int m = GetMinutesPerRow();
    return COleDateTimeSpan(0, m / 60, m % 60, 0);
}

// The argument is not used: the stored m_Date is compared with the shown range, and the start
// moves by a single day however far outside the date lies.
COleDateTime CDARAPlannerViewDay::CalculateDateStart(const COleDateTime&) const
{
    const COleDateTime first = DARADayOf(m_DateStart);
    if (m_Date < first)
        return first - COleDateTimeSpan(1.0);
    if (m_Date > m_DateEnd)
        return first + COleDateTimeSpan(1.0);
    return first;
}

COleDateTime CDARAPlannerViewDay::GetNextDateStart() const
{
    return DARADayOf(m_DateStart) + COleDateTimeSpan(1.0);
}

COleDateTime CDARAPlannerViewDay::GetPrevDateStart() const
{
    return DARADayOf(m_DateStart) - COleDateTimeSpan(1.0);
}

// The range is set before attaching, because the base lays the view out for these dates at once.
// Only the date comes from the previous view; the selection starts at the first working row.
void CDARAPlannerViewDay::Attach(CDARAPlannerManagerCtrl* pPlanner, CDARAPlannerView* pPrevious)
{
    if (pPrevious)
        m_Date = pPrevious->GetDate();
    m_DateStart = DARADayOf(m_Date);
    m_DateEnd = m_DateStart + COleDateTimeSpan(0, 23, 59, 59);
    AttachAtFirstWorkingRow(pPlanner);
}

void CDARAPlannerViewDay::AttachAtFirstWorkingRow(CDARAPlannerManagerCtrl* pPlanner)
{
    // The base call makes the view active, and SetSelection ignores calls until then.
    CDARAPlannerView::Attach(pPlanner, nullptr);
    const int m = GetMinutesPerRow();
    const double first = pPlanner ? pPlanner->m_dFirstWorkingHour : 9.0;
    const int hour = static_cast<int>(first);
    // The fraction is read as minutes in hundredths: 8.30 means 8:30. The added 0.05 keeps a value
    // such as 28.9999, from 9.29, from being cut to 28. The next step goes back to the row's
    // start, so 8.45 with 30-minute rows gives 8:30.
    int minute = static_cast<int>((first - hour) * 100 + 0.05);
    minute -= minute % m;
    const COleDateTime start = AtMinute(m_DateStart, hour * 60 + minute, 0);
    // The selection covers exactly one row: with 30-minute rows, 8:30:00 to 8:59:59.
    SetSelection(start, start + COleDateTimeSpan(0, 0, m - 1, 59), TRUE);
}

void CDARAPlannerViewDay::SetDate(const COleDateTime& date)
{
    // The number of days is read before the start moves, so the view keeps its length: for five
    // days this is 4, and the end falls on the last second of the fifth.
    const int days = GetViewDays() - 1;
    m_DateStart = DARADayOf(date);
    m_DateEnd = m_DateStart + COleDateTimeSpan(days, 23, 59, 59);
    CDARAPlannerView::SetDate(date);
}

void CDARAPlannerViewDay::SetDateInterval(const COleDateTime& start, const COleDateTime& end)
{
    // The bounds are stored as given just so that SetDate can count the days between them; it then
    // widens them to whole days. Monday 10:00 to Wednesday 9:00 becomes Monday 0:00 to Wednesday
    // 23:59:59.
    m_DateStart = start;
    m_DateEnd = end;
    SetDate(start);
}

// Shares the client height among the header, the all-day area and the time rows, enlarging the
// rows if a whole day fits. For example, 1000 pixels, 48 rows of at least 18, one header row and
// one all-day row: fit is 20, the header takes 20 and the all-day area 22, then 958 / 48 sets rows
// of 19. The all-day area ends up with the spare pixels, 980 - 912 = 68.
void CDARAPlannerViewDay::AdjustRects(const CRect& client)
{
    const int m = GetMinutesPerRow();
    const int rowsPerDay = 1440 / m;
    // The least height from the font and images; the second estimate below is measured against it,
    // not against a height the first has already enlarged.
    const int rowHeightBefore = m_nRowHeight;
    if (IsTodayShown())
        StartTimeMarkerTimer(FALSE);
    else
        StopTimeMarkerTimer(FALSE);
    // Both heights hold counts of rows up to the point where they are multiplied by the row
    // height; from there on they are pixels.
    m_nHeaderHeight = GetHeaderRows();
    m_nAllDayHeight = 1;

    m_rectTimeScale = client;
    // Hourly rows get a scale two row heights wide, finer ones three: at 18 pixels, 41 or 59.
    m_rectTimeScale.right = client.left + (rowsPerDay == 24 ? 2 : 3) * m_nRowHeight + 5;
    m_rectView.left = m_rectTimeScale.right;

    // All-day rows: the most long appointments over any one shown day.
    const int allDayRows = CountAllDayRows();
    // One all-day row remains even when there are no long appointments.
    if (allDayRows > 0)
        m_nAllDayHeight = allDayRows;

    const int fit = client.Height() / (m_nHeaderHeight + m_nAllDayHeight + rowsPerDay);
    if (fit > m_nRowHeight)
        m_nRowHeight = fit;
    m_nHeaderHeight = m_nRowHeight * m_nHeaderHeight;
    m_nAllDayHeight = (m_nRowHeight + 2) * m_nAllDayHeight;
    m_rectView.top += m_nHeaderHeight;

    const int t = (m_rectView.Height() - m_nAllDayHeight) / rowsPerDay;
    if (t > rowHeightBefore)
        m_nRowHeight = t;

    // Pixels that do not make up a whole row go to the all-day area, so the last visible row ends
    // at the bottom edge. With 500 left and rows of 19, 26 rows take 494 and the area grows by 6.
    // If even the all-day rows do not fit, they take the whole height and no time rows are left.
    const int rest = m_rectView.Height() - m_nAllDayHeight;
    if (rest < 0) {
        m_nAllDayHeight = m_rectView.Height();
    } else {
        const int q = rest / m_nRowHeight;
        if (q >= rowsPerDay)
            m_nAllDayHeight = m_rectView.Height() - m_nRowHeight * rowsPerDay;
        else
            m_nAllDayHeight += rest - m_nRowHeight * q;
    }
    m_rectView.top += m_nAllDayHeight;

    m_nScrollPage = m_nRowHeight > 0 ? m_rectView.Height() / m_nRowHeight : 0;
    m_nScrollTotal = rowsPerDay - 1;
    // The last offset still shows a full page: with 48 rows and a page of 26 it is 22, and 0 when
    // the whole day fits.
    m_nScrollOffset = std::max(0, std::min(m_nScrollOffset, rowsPerDay - m_nScrollPage));
    UpdateScrollBar();
    // The row length may have changed, so the selection is snapped to the present rows again.
    SetSelection(m_SelectionStart, m_SelectionEnd, FALSE);
}

BOOL CDARAPlannerViewDay::IsOfResource(const CDARAAppointment& app, UINT resource)
{
    return resource == kAnyResource || app.GetResourceID() == resource;
}

// Counts the long appointments on each shown day and returns the highest count. One from Monday to
// Wednesday and one from Tuesday to Thursday give 1, 2, 2, 1, so two rows.
int CDARAPlannerViewDay::CountAllDayRows(UINT resource) const
{
    const int days = GetViewDays();
    std::vector<int> counts(static_cast<size_t>(std::max(days, 1)), 0);
    if (const CDARAAppointmentArray* apps = GetQueryApps()) {
        for (INT_PTR a = 0; a < apps->GetSize(); ++a) {
            const CDARAAppointment& app = *apps->GetAt(a);
            if (!IsLong(app) || !IsOfResource(app, resource))
                continue;
            // With a single day, each long appointment of the query counts, without a test of its
            // dates.
            if (days < 2) {
                counts[0]++;
                continue;
            }
            COleDateTime first = DARADayOf(app.GetStart());
            if (first < m_DateStart)
                first = DARADayOf(m_DateStart);
            COleDateTime last = DARADayOf(app.GetFinish());
            // From here last is the day after the final one covered. A finish at Wednesday 0:00
            // leaves Wednesday out, unless the appointment is all-day; a finish at Wednesday 10:00
            // takes it in.
            if (app.IsAllDay() || app.GetFinish() != last)
                last = last + COleDateTimeSpan(1.0);
            int from = static_cast<int>(std::floor((first - DARADayOf(m_DateStart)).GetTotalDays() + 0.5));
            const int run = static_cast<int>(std::floor((last - first).GetTotalDays() + 0.5));
            for (int k = 0; k < run && from + k < days; ++k)
                if (from + k >= 0)
                    counts[static_cast<size_t>(from + k)]++;
        }
    }
    // The vector has at least one element, so there is a maximum to read even for an empty query.
    return *std::max_element(counts.begin(), counts.end());
}

void CDARAPlannerViewDay::AdjustDayRects()
{
    const int days = GetViewDays();
    // The width is rounded and the last day takes up the difference: 1000 pixels over seven days
    // give six of 143 and a last one of 142.
    const int width = Round(static_cast<double>(m_rectView.Width()) / days);
    for (int i = 0; i < days; ++i) {
        CRect day(m_rectView.left + i * width, m_rectView.top, m_rectView.left + (i + 1) * width, m_rectView.bottom);
        if (i == days - 1)
            day.right = m_rectView.right;
        m_ViewRects.Add(day);
    }
    // A new layout keeps the selected whole days highlighted.
    m_arWholeDaySelected.SetSize(days);
    // This has to follow the resizing, since it does nothing while the array's size differs from
    // the number of days.
    UpdateWholeDaySelection();
}

// Turns the day's times into row rectangles, sorts overlapping ones into columns, then trims right
// edges where a neighbour is in the way. The query must not be null; AdjustAppointments checks
// that before placing.
void CDARAPlannerViewDay::PlaceShortAppointments(const COleDateTime& day, const CRect& col, UINT resource)
{
    const CDARAAppointmentArray* apps = GetQueryApps();
    const int m = GetMinutesPerRow();
    // The y position of midnight, above the column when scrolled. With top 90, offset 16 and rows
    // of 20 it is -231, so 9:00 in 30-minute rows (row 18) lands at 129.
    const int base = col.top - m_nScrollOffset * m_nRowHeight - 1;
    AppList list;
    for (INT_PTR a = 0; a < apps->GetSize(); ++a) {
        CDARAAppointment* app = apps->GetAt(a);
        if (IsLong(*app) || !IsAppointmentInDate(*app, day) || !IsOfResource(*app, resource))
            continue;
        CRect rect(col.left, 0, col.right - 6, 0);
        const BOOL startsToday = DARADayOf(app->GetStart()) == day;
        // One that began on an earlier day starts at the day's first row.
        rect.top = (startsToday ? MinuteOfDay(app->GetStart()) / m * m_nRowHeight : 0) + base;
        if (app->GetStart() == app->GetFinish()) {
            rect.bottom = rect.top + m_nRowHeight;
        } else {
            int e = MinuteOfDay(app->GetFinish());
            // One that runs past its starting day fills that day to midnight; on its last day the
            // finish time counts.
            if (!IsOneDay(app->GetStart(), app->GetFinish()) && startsToday)
                e = 1440;
            // The finish is rounded up to a full row: with 30-minute rows 9:40 reaches to 10:00,
            // while 10:00 itself stays there.
            rect.bottom = (e + m - 1) / m * m_nRowHeight + base;
        }
        // Less than a minute on a row boundary would have no height: it
        // shows as a point in time, one row high.
        if (rect.bottom <= rect.top)
            rect.bottom = rect.top + m_nRowHeight;
        app->SetRectDraw(rect, day);
        list.Add(app);
    }
    // Besides saving work, this ensures that the loop below has a first element to take.
    if (list.GetSize() < 2)
        return;

    // Columns: an appointment that overlaps the last one kept in a column
    // moves on to the next column.
    CArray<AppList*, AppList*> columns;
    AppList* current = new AppList;
    current->Append(list);
    columns.Add(current);
    // Each pass keeps at least its first entry, so the lists shrink and the loop ends. For A 9-11,
    // B 10-12 and C 11-13, A and C stay in the first column and B moves to the second. Testing
    // only the last one kept relies on the list being in order of start.
    for (;;) {
        AppList* next = new AppList;
        AppList kept;
        kept.Add(current->GetAt(0));
        for (INT_PTR i = 1; i < current->GetSize(); ++i) {
            CDARAAppointment* app = current->GetAt(i);
            if (Overlap(app->GetRectDraw(day), kept[kept.GetSize() - 1]->GetRectDraw(day)))
                next->Add(app);
            else
                kept.Add(app);
        }
        current->RemoveAll();
        current->Append(kept);
        if (next->GetSize() == 0) {
            // This list was not added to columns, so the clean-up at the end would miss it.
            delete next;
            break;
        }
        columns.Add(next);
        current = next;
    }

    const INT_PTR n = columns.GetSize();
    if (n > 1) {
        const int w = col.Width() / static_cast<int>(n);
        for (INT_PTR c = 0; c < n; ++c)
            for (INT_PTR i = 0; i < columns[c]->GetSize(); ++i) {
                CDARAAppointment* app = columns[c]->GetAt(i);
                CRect rect = app->GetRectDraw(day);
                // Only the left edge moves here; the right edges still reach across the day, which
                // the next pass needs to find overlaps with later columns.
                rect.left = col.left + static_cast<int>(c) * w;
                app->SetRectDraw(rect, day);
            }
        for (INT_PTR c = 0; c < n; ++c)
            for (INT_PTR i = 0; i < columns[c]->GetSize(); ++i) {
                CDARAAppointment* app = columns[c]->GetAt(i);
                CRect rect = app->GetRectDraw(day);
                // The nearest later column with an overlap sets the right edge; without one the
                // appointment keeps its width to the right. In a 300-pixel day with three columns,
                // one that meets only the third ends at 200, or 197 with a time scale.
                for (INT_PTR later = c + 1; later < n; ++later) {
                    BOOL hit = FALSE;
                    for (INT_PTR j = 0; j < columns[later]->GetSize() && !hit; ++j)
                        hit = Overlap(rect, columns[later]->GetAt(j)->GetRectDraw(day));
                    if (hit) {
                        rect.right = col.left + static_cast<int>(later) * w - (HasTimeScale() ? 3 : 0);
                        app->SetRectDraw(rect, day);
                        break;
                    }
                }
            }
    }
    for (INT_PTR c = 0; c < n; ++c)
        delete columns[c];
}

static CRect FirstRect(const CDARAAppointment& app)
{
    const CDARAAppointmentPartListEx& parts = app.GetDrawParts();
    return parts.IsEmpty() ? app.GetRectDraw() : parts.GetPart(0)->m_Rect;
}

// Only the first piece of each appointment is tested and moved. The step of a row height plus 2
// matches the height AdjustRects gives each all-day row.
void CDARAPlannerViewDay::StackLongAppointments(AppList& longApps)
{
    // Each lands in the first all-day row that is free at its first piece.
    for (INT_PTR a = 1; a < longApps.GetSize(); ++a) {
        CDARAAppointment* app = longApps[a];
        CRect rect = FirstRect(*app);
        for (INT_PTR b = 0; b < a; ++b) {
            const CRect other = FirstRect(*longApps[b]);
            if (!Overlap(rect, other))
                continue;
            rect.top = other.top + m_nRowHeight + 2;
            rect.bottom = other.bottom + m_nRowHeight + 2;
            CDARAAppointmentPartListEx& parts = app->GetDrawParts();
            if (parts.IsEmpty())
                app->SetRectDraw(rect);
            else
                parts.GetPart(0)->m_Rect = rect;
            // After a move the search starts over, since the new place may hit one already passed.
            // Each move goes downwards, so this comes to an end.
            b = -1;
        }
    }
}

// The order matters: old rectangles are reset, new ones placed, visibility is read from them, and
// the arrows are worked out last. If the laid-out columns do not match the number of days, nothing
// is placed.
void CDARAPlannerViewDay::AdjustAppointments()
{
    const CDARAAppointmentArray* apps = GetQueryApps();
    const int days = GetViewDays();
    if (!apps || apps->GetSize() == 0 || m_ViewRects.GetSize() != days) {
        ClearUpDownIcons();
        return;
    }
    for (INT_PTR a = 0; a < apps->GetSize(); ++a)
        apps->GetAt(a)->ResetDraw();
    PlaceAllAppointments();
    ClearUpDownIcons();
    for (int i = 0; i < days; ++i)
        CheckVisibleAppointments(DARADayOf(m_DateStart) + COleDateTimeSpan(static_cast<double>(i)), m_rectView, FALSE);
    CheckUpDownIcons(FALSE);
    m_bUpdateToolTipInfo = TRUE;
}

// Here the piece of the given day is tested and moved, so an appointment over several days may
// stand in a different row on each.
void CDARAPlannerViewDay::StackLongAppointmentsOn(const COleDateTime& day, AppList& longApps)
{
    // Each lands in the first all-day row that is free on the day.
    for (INT_PTR a = 1; a < longApps.GetSize(); ++a) {
        CDARAAppointment* app = longApps[a];
        CDARAAppointmentDrawPart* piece = app->GetDrawParts().FindPart(day);
        CRect rect = piece ? piece->m_Rect : app->GetRectDraw();
        for (INT_PTR b = 0; b < a; ++b) {
            const CDARAAppointmentDrawPart* other = longApps[b]->GetDrawParts().FindPart(day);
            const CRect hit = other ? other->m_Rect : longApps[b]->GetRectDraw();
            if (!Overlap(rect, hit))
                continue;
            rect.top = hit.top + m_nRowHeight + 2;
            rect.bottom = hit.bottom + m_nRowHeight + 2;
            if (piece)
                piece->m_Rect = rect;
            else
                app->SetRectDraw(rect);
            b = -1;
        }
    }
}

// Places one resource's appointments in the given day columns. Short ones are finished day by day;
// long ones are gathered first and then stacked, either on each day separately or once for the
// whole range.
void CDARAPlannerViewDay::PlaceAppointments(const CArray<CRect, const CRect&>& columns, UINT resource,
                                            BOOL bStackPerDay)
{
    const CDARAAppointmentArray* apps = GetQueryApps();
    // The columns passed in may be fewer than the days shown, and limit the loops.
    const int days = std::min<int>(GetViewDays(), static_cast<int>(columns.GetSize()));
    const DWORD flags = m_pPlanner ? m_pPlanner->GetDrawFlags() : 0;
    AppList longApps;
    for (int i = 0; i < days; ++i) {
        const COleDateTime day = DARADayOf(m_DateStart) + COleDateTimeSpan(static_cast<double>(i));
        CRect col = columns[i];
        if ((flags & 0x100) && i > 0)
            col.left++;
        for (INT_PTR a = 0; a < apps->GetSize(); ++a) {
            CDARAAppointment* app = apps->GetAt(a);
            if (!IsLong(*app) || !IsAppointmentInDate(*app, day) || !IsOfResource(*app, resource))
                continue;
            // An appointment over several days turns up on each of them but may be listed only
            // once: a second entry would be stacked against itself and pushed down without end.
            BOOL known = FALSE;
            for (INT_PTR k = 0; k < longApps.GetSize() && !known; ++k)
                known = longApps[k] == app;
            if (!known)
                longApps.Add(app);
        }
        PlaceShortAppointments(day, col, resource);
    }

    // Measured from the time scale's top, which stays at the client's top, whereas AdjustRects
    // moves m_rectView down below the header and all-day area.
    const int top = m_rectTimeScale.top + m_nHeaderHeight + 1;
    if (bStackPerDay) {
        for (int i = 0; i < days; ++i) {
            const COleDateTime day = DARADayOf(m_DateStart) + COleDateTimeSpan(static_cast<double>(i));
            // Each resource's bar takes the column as its short ones do,
            // one pixel in past the day's line when the strips are off.
            CRect col = columns[i];
            if ((flags & 0x100) && i > 0)
                col.left++;
            AppList onDay;
            for (INT_PTR a = 0; a < longApps.GetSize(); ++a)
                if (IsAppointmentInDate(*longApps[a], day)) {
                    longApps[a]->SetRectDraw(CRect(col.left, top, col.right, top + m_nRowHeight), day);
                    onDay.Add(longApps[a]);
                }
            StackLongAppointmentsOn(day, onDay);
        }
        return;
    }
    // The rectangles of all days are set before the stacking, which reads them.
    for (INT_PTR a = 0; a < longApps.GetSize(); ++a)
        for (int i = 0; i < days; ++i) {
            const COleDateTime day = DARADayOf(m_DateStart) + COleDateTimeSpan(static_cast<double>(i));
            if (IsAppointmentInDate(*longApps[a], day))
                longApps[a]->SetRectDraw(CRect(columns[i].left, top, columns[i].right, top + m_nRowHeight), day);
        }
    StackLongAppointments(longApps);
}

void CDARAPlannerViewDay::CheckVisibleAppointments(const COleDateTime& date, const CRect& rect, BOOL bFullVisible)
{
    // A long appointment shows in the all-day area above the rows.
    MarkVisibleAppointments(date, bFullVisible, [this, &rect](const CDARAAppointment& app) {
        // With the rows starting at 90 and an all-day height of 22, long ones are checked against
        // 68 to 90.
        return IsLong(app) ? CRect(rect.left, rect.top - m_nAllDayHeight, rect.right, rect.top) : rect;
    });
}

// Bit 1 asks for the up arrow and bit 2 for the down arrow. Both stand in the time scale rather
// than in a day, so the day's rectangle is not used and further calls add no second arrow of a
// kind.
void CDARAPlannerViewDay::AddUpDownRect(int bits, const CRect&)
{
    const CSize size = m_pPlanner ? m_pPlanner->m_sizeUpDown : CSize(16, 16);
    const CRect& ts = m_rectTimeScale;
    if ((bits & 1) && m_UpRects.GetSize() == 0) {
        const int top = m_nHeaderHeight + m_nAllDayHeight + ts.top + 1;
        m_UpRects.Add(CRect(ts.right - size.cx, top, ts.right, top + size.cy));
    }
    if ((bits & 2) && m_DownRects.GetSize() == 0)
        m_DownRects.Add(CRect(ts.right - size.cx, ts.bottom - size.cy - 1, ts.right, ts.bottom - 1));
}

// Widens the selection to whole rows but keeps its direction, so the start may be the later end
// after dragging upwards. Calls on an inactive view are ignored.
void CDARAPlannerViewDay::SetSelection(const COleDateTime& start, const COleDateTime& end, BOOL bRedraw)
{
    if (!m_bActive)
        return;
    const int m = GetMinutesPerRow();
    // Second 59 marks the end of a row and other times its start: with 30-minute rows 9:40:59
    // becomes 9:59:59 and 9:10:00 becomes 9:00:00.
    auto snap = [m](const COleDateTime& t) {
        const int minute = MinuteOfDay(t);
        if (t.GetSecond() == 59)
            return AtMinute(t, minute / m * m + m - 1, 59);
        return AtMinute(t, minute / m * m, 0);
    };
    COleDateTime s = start, e = end;
    if (s != e) {
        s = snap(s);
        e = snap(e);
    }
    const BOOL forward = s <= e;
    // These are references, so widening the earlier and later ends changes s and e themselves
    // without swapping them.
    COleDateTime& lo = forward ? s : e;
    COleDateTime& hi = forward ? e : s;
    const BOOL same = s == e;
    // After a drag upwards the earlier end can be a row's last second; it goes back to that row's
    // start so the row is included.
    if (lo.GetSecond() == 59)
        lo = AtMinute(lo, MinuteOfDay(lo) / m * m, 0);
    if (hi.GetSecond() == 0) {
        // A row's last second; past 23:59 it runs on into the next day.
        const COleDateTime& from = same ? lo : hi;
        hi = AtMinute(hi, MinuteOfDay(from), 0) + COleDateTimeSpan(0, 0, m - 1, 59);
    }
    // The base clamps to the shown days and must not paint yet, because the whole-day flags are
    // updated only after it.
    CDARAPlannerView::SetSelection(s, e, FALSE);
    UpdateWholeDaySelection();
    if (bRedraw)
        Redraw();
}

BOOL CDARAPlannerViewDay::IsDateInSelection(const COleDateTime& date) const
{
    const COleDateTime lo = std::min(m_SelectionStart, m_SelectionEnd);
    const COleDateTime day = DARADayOf(date);
    // Within one day the start is matched by its clock parts, so a tiny difference in the stored
    // date values does not leave out the first selected row.
    if (DARADayOf(m_SelectionStart) == day && DARADayOf(m_SelectionEnd) == day && date.GetHour() == lo.GetHour() &&
        date.GetMinute() == lo.GetMinute() && date.GetSecond() == lo.GetSecond())
        return TRUE;
    return CDARAPlannerView::IsDateInSelection(date);
}

void CDARAPlannerViewDay::UpdateWholeDaySelection()
{
    const COleDateTime low = std::min(m_SelectionStart, m_SelectionEnd);
    const COleDateTime high = std::max(m_SelectionStart, m_SelectionEnd);
    if (m_arWholeDaySelected.GetSize() == GetViewDays())
        for (int i = 0; i < m_arWholeDaySelected.GetSize(); ++i) {
            const COleDateTime day = DARADayOf(m_DateStart) + COleDateTimeSpan(static_cast<double>(i));
            // A day counts only if covered from midnight to its last second: Monday 12:00 to
            // Wednesday 23:59:59 marks Tuesday and Wednesday.
            m_arWholeDaySelected[i] = day >= low && day + COleDateTimeSpan(0, 23, 59, 59) <= high ? 1 : 0;
        }
}
