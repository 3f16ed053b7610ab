// The month view's dates and layout: the shown weeks, the day cells with a
// compressed weekend, the week bar, and the lines of appointments in each
// cell (long ones first, keeping their line across the days of a row).
#include "officeui/planner/DARAPlannerView.h"
#include "officeui/planner/DARAPlannerHelpers.h"
#include "officeui/planner/DARAPlannerManagerCtrl.h"

#include <algorithm>
#include <cmath>
#include <vector>

// Lays the month out in rows of seven days and stacks the appointments in the day cells. SetDate,
// SetDateInterval and SetCompressWeekend choose a range that begins on a week start. AdjustRects
// then takes the header and week bar off the view, AdjustDayRects cuts the rest into m_ViewRects,
// one rectangle for each day, and AdjustAppointments puts bars into those cells, so the three
// depend on that order. Hit testing reads the same measurements back.
IMPLEMENT_DYNCREATE(CDARAPlannerViewMonth, CDARAPlannerViewCells)

namespace {

int FirstDayOfWeek()
{
    return CDARAPlannerManagerCtrl::GetFirstDayOfWeek();
}

}  // namespace

CDARAPlannerViewMonth::CDARAPlannerViewMonth()
{
    // 35 days, less the last second: five whole weeks.
    m_DateEnd = m_DateStart + COleDateTimeSpan(34, 23, 59, 59);
}

COleDateTime CDARAPlannerViewMonth::GetWeekStart(const COleDateTime& date, int s) const
{
    // A compressed weekend is the last column: rows cannot start on Sunday.
    if (m_bCompressWeekend && s == 1)
        s = 2;
    return DARADayOf(GetFirstDayOfWeekDate(date, s));
}

COleDateTime CDARAPlannerViewMonth::CalculateWeekStart(const COleDateTime& date) const
{
    // The setting counts from 0 for Sunday, GetWeekStart from 1, hence the added one.
    return GetWeekStart(date, FirstDayOfWeek() + 1);
}

COleDateTime CDARAPlannerViewMonth::CalculateDateStart(const COleDateTime& date) const
{
    return CalculateWeekStart(COleDateTime(date.GetYear(), date.GetMonth(), 1, 0, 0, 0));
}

void CDARAPlannerViewMonth::Attach(CDARAPlannerManagerCtrl* pPlanner, CDARAPlannerView* pPrevious)
{
    if (m_bActive)
        return;
    m_nDayCount = 35;
    AttachCells(pPlanner, pPrevious, m_nDayCount);
}

void CDARAPlannerViewMonth::SetDate(const COleDateTime& date)
{
    COleDateTime day = DARADayOf(date);
    // m_DateEnd carries 23:59:59, so a day compares greater only when it lies past the last shown
    // one. A date already in view leaves the range alone.
    if (day > m_DateEnd || day < DARADayOf(m_DateStart))
        SetRange(CalculateWeekStart(day), m_nDayCount);
    if (day > m_DateEnd || day < DARADayOf(m_DateStart))
        day = DARADayOf(m_DateStart);
    CDARAPlannerView::SetDate(day);
    SetSelection(day, day, FALSE);
}

void CDARAPlannerViewMonth::SetDateInterval(const COleDateTime& start, const COleDateTime& end)
{
    const double x = (end - start).GetTotalDays();
    // Rounds up to whole weeks: 10 days and 23:59:59 give x just under 11, n becomes 7 and then
    // 14. The result is held between two and six weeks, so 60 days give 63 and end as 42.
    int n = static_cast<int>(x / 7) * 7;
    if (x > n)
        n += 7;
    m_nDayCount = std::max(14, std::min(42, n));
    COleDateTime first = start;
    // With a compressed weekend rows start on Monday, and a Sunday start would fall back to the
    // Monday six days earlier. One day more makes it the Monday that follows.
    if (m_bCompressWeekend && FirstDayOfWeek() == 0)
        first = first + COleDateTimeSpan(1.0);
    SetRange(CalculateWeekStart(first), m_nDayCount);
    if (m_Date < DARADayOf(m_DateStart) || m_Date > m_DateEnd)
        m_Date = DARADayOf(m_DateStart);
    SetDate(m_Date);
}

void CDARAPlannerViewMonth::SetCompressWeekend(BOOL bCompress)
{
    if (m_bCompressWeekend == bCompress)
        return;
    // Set before the range is worked out, since GetWeekStart reads it: compressing turns the
    // Sunday start asked for below into a Monday.
    m_bCompressWeekend = bCompress;
    if (FirstDayOfWeek() == 1) {
        // Rows start on Monday either way: only the columns change.
        if (m_pPlanner && m_bActive)
            m_pPlanner->AdjustLayout(TRUE);
        return;
    }
    SetRange(GetWeekStart(m_DateStart, 1), m_nDayCount);
    SetDate(m_Date);
}

void CDARAPlannerViewMonth::AdjustRects(const CRect&)
{
    m_nHeaderHeight = m_nRowHeight;
    const DWORD flags = m_pPlanner ? m_pPlanner->GetDrawFlags() : 0;
    // Zero width stands for no week bar; layout, painting and hit testing go by it.
    m_nWeekBarWidth = (flags & 0x200) ? m_nHeaderHeight + 3 : 0;
    m_rectView.left += m_nWeekBarWidth;
    StartScrollBar(5, 250);
    m_rectView.top += m_nHeaderHeight;
}

void CDARAPlannerViewMonth::AdjustDayRects()
{
    const int days = GetViewDays();
    const int weeks = days / 7;
    if (weeks <= 0)
        return;
    const CRect& view = m_rectView;
    const BOOL compress = m_bCompressWeekend;
    // Cells step by cellW but are one pixel narrower, which leaves a column free for the grid
    // line; rows do the same with rowH. A view 703 wide gives 100 for each step, so the first six
    // cells are 99 wide and the last runs from 600 to 703.
    const int cellW = Round(static_cast<double>(view.Width()) / (compress ? 6 : 7));
    const int rowH = Round(static_cast<double>(view.Height()) / weeks);
    int first = FirstDayOfWeek();
    if (compress && first == 0)
        first = 1;
    m_ViewRects.SetSize(days);
    for (int w = 0; w < weeks; ++w) {
        const int top = view.top + w * rowH;
        const int rowBottom = w == weeks - 1 ? view.bottom : top + rowH - 1;
        CRect cell(view.left, top, view.left + cellW - 1, rowBottom);
        int column = 0, saturdayBottom = top;
        for (int k = 0; k < 7 && w * 7 + k < days; ++k) {
            // With Monday first, k = 5 gives -1 and k = 6 gives 0.
            const int j = first + k - 7;  // -1 Saturday, 0 Sunday
            const BOOL saturday = compress && j == -1;
            if (saturday) {
                cell.top = top;
                // Saturday takes the upper half and does not step the cell on, so Sunday lands
                // below it in the same column. With rowH = 101 Saturday ends at top + 50 and
                // Sunday starts at top + 51, the pixel between being left for a line.
                cell.bottom = saturdayBottom = top + (rowH - 1) / 2;
            } else if (compress && j == 0) {
                cell.top = saturdayBottom + 1;
                cell.bottom = rowBottom;
            } else {
                cell.top = top;
                cell.bottom = rowBottom;
            }
            m_ViewRects[w * 7 + k] = cell;
            if (saturday)
                continue;
            cell.OffsetRect(cellW, 0);
            // The last column takes what the division left over.
            if (++column == (compress ? 5 : 6))
                cell.right = view.right;
        }
    }
    m_arWeekBarRects.RemoveAll();
    if (m_nWeekBarWidth > 0) {
        m_arWeekBarRects.SetSize(weeks);
        for (int w = 0; w < weeks; ++w) {
            const CRect& ref = m_ViewRects[w * 7];
            // Starts beside the lower edge of the day caption. The rectangle is as wide as a row
            // is high, so the bar's three leftmost pixels belong to no week.
            m_arWeekBarRects[w] = CRect(view.left - m_nRowHeight, ref.top + m_nRowHeight - 1, view.left, ref.bottom + 1);
        }
    }
}

void CDARAPlannerViewMonth::AdjustAppointments()
{
    if (!PrepareAppointments())
        return;
    const CDARAAppointmentArray& apps = *GetQueryApps();
    const int days = GetViewDays();
    const int lineHeight = m_nRowHeight + 2;

    // Long ones first, in the planner's order, so that they lie on the top
    // lines; then the short ones of the drag preview and those of the window.
    std::vector<CDARAAppointment*> longApps, shortApps;
    // The copies lie behind the window's own entries, and starting at own with a wrap brings them
    // to the front. With five own and two copies the order is 5, 6, 0, 1, 2, 3, 4; without copies
    // own equals count and the order is unchanged.
    const INT_PTR count = apps.GetSize(), own = std::min(count, m_pPlanner->m_arQueryApps.GetSize());
    for (INT_PTR a = 0; a < count; ++a)
        if (IsLong(*apps[a]))
            longApps.push_back(apps[a]);
    for (INT_PTR k = 0; k < count; ++k) {
        CDARAAppointment* app = apps[(k + own) % count];
        if (!IsLong(*app))
            shortApps.push_back(app);
    }
    if (!longApps.empty())
        DARASortAppointments(longApps.data(), static_cast<INT_PTR>(longApps.size()));

    DayLists longDays, shortDays;
    CollectDays(longApps, longDays);
    CollectDays(shortApps, shortDays);
    std::vector<int> used;
    std::vector<CDARAAppointment*> placed;
    for (int i = 0; i < days; ++i) {
        const COleDateTime day = DARADayOf(m_DateStart) + COleDateTimeSpan(static_cast<double>(i));
        const COleDateTime before = day - COleDateTimeSpan(1.0);
        const CRect c = GetLinesRect(i);
        // Sunday under a compressed Saturday has another top, so it counts as a new row and its
        // bars find their lines afresh.
        const BOOL sameRow = i == 0 || m_ViewRects[i].top == m_ViewRects[i - 1].top;
        used.clear();
        placed.clear();
        for (int pass = 0; pass < 2; ++pass)
            for (CDARAAppointment* app : pass == 0 ? longDays[i] : shortDays[i]) {
                int line = 0;
                // Takes the lowest free line, so a gap left by a bar that ended the day before is
                // filled again.
                while (std::find(used.begin(), used.end(), line) != used.end())
                    ++line;
                CRect bar(c.left, c.top + line * lineHeight, c.right, c.top + line * lineHeight + m_nRowHeight);
                // A bar that goes on from the day before in the same row keeps its line.
                if (i > 0 && sameRow && pass == 0 && !app->GetDrawParts().IsEmpty()) {
                    const CRect prev = app->GetRectDraw(before);
                    if (!prev.IsRectEmpty() && prev.top != bar.top) {
                        bar.top = prev.top;
                        bar.bottom = prev.bottom;
                    }
                }
                app->SetRectDraw(bar, day);
                // Worked out from the bar, not from line, because the bar may just have been moved
                // to its earlier line.
                used.push_back((bar.top - c.top) / lineHeight);
                placed.push_back(app);
            }
        CheckVisibleLines(day, c, placed);
    }
    // A cell's lines run downwards only: whatever is hidden is below.
    CheckUpDownIcons(TRUE);
    m_bUpdateToolTipInfo = TRUE;
}

int CDARAPlannerViewMonth::HitTestArea(CPoint point) const
{
    const int code = CDARAPlannerViewCells::HitTestArea(point);
    if (code != HT_Nothing)
        return code;
    if (point.x >= m_rectView.left && point.x <= m_rectView.right && point.y >= 0 && point.y < m_nHeaderHeight)
        return HT_Header;
    // Inside the strip but on no week's rectangle, for instance beside a day caption, the answer
    // is HT_WeekBarArea.
    if (point.x >= 0 && point.x < m_nWeekBarWidth)
        return GetWeekFromPoint(point) >= 0 ? HT_WeekBar : HT_WeekBarArea;
    return HT_Nothing;
}

// Gives the row counted from 0, or -1 where no week lies.
int CDARAPlannerViewMonth::GetWeekFromPoint(CPoint point) const
{
    if (point.x < 0 || point.x >= m_nWeekBarWidth)
        return -1;
    for (INT_PTR w = 0; w < m_arWeekBarRects.GetSize(); ++w)
        if (m_arWeekBarRects[w].PtInRect(point))
            return static_cast<int>(w);
    return -1;
}
