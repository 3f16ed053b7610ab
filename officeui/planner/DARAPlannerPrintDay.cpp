// The day page: a time scale, the day's time slots with overlapping
// appointments in layers side by side, the all-day band above them; and
// the dual page of a day and its week.
#include "officeui/planner/DARAPlannerPrint.h"
#include "classlib/View.h"
#include "officeui/foundation/DARAGlobals.h"
#include "officeui/planner/DARAPlannerHelpers.h"
#include "officeui/planner/DARAPlannerManagerCtrl.h"

#include <algorithm>
#include <cmath>
#include <vector>

// Places appointments on a page in printer units and paints them over a grid of time slots.
// AdjustLayout cuts the body into time scale, captions, all-day band and slots, CalcDayRects
// splits the slots into day columns, and AdjustAppointments stores a rectangle per date in each
// appointment. OnPrint then paints from back to front, and DrawAppointment works out the exact
// minutes again inside the slot-snapped rectangle. These steps share m_nRowHeight and Step(), so a
// change to either needs the layout and the rectangles worked out again. The dual printer owns a
// day and a week printer and runs them in turn on two halves of its own body.
IMPLEMENT_DYNCREATE(CDARAPlannerPrintDay, CDARAPlannerPrint)
IMPLEMENT_DYNCREATE(CDARAPlannerPrintDual, CDARAPlannerPrint)

namespace {

// Seconds are dropped, so 9:40:30 gives 580, the same as 9:40. An appointment of a few seconds can
// therefore start and finish on the same minute, which the callers handle as a case of its own.
int MinuteOfDay(const COleDateTime& t)
{
    return t.GetHour() * 60 + t.GetMinute();
}

}  // namespace

// Minutes in one slot, looked up from the step code. The result is used as a divisor throughout,
// so a code must map to a non-zero number of minutes.
int CDARAPlannerPrintDay::Step() const
{
    return GetTimeDeltaInMinutes(m_TimeDelta);
}

void CDARAPlannerPrintDay::SetDates(const COleDateTime& date)
{
    // The range ends one second before midnight, so both ends fall on the same calendar day and
    // the day counts below come out as 1, not 2.
    m_DateStart = DARADayOf(date);
    m_DateEnd = m_DateStart + COleDateTimeSpan(0, 23, 59, 59);
}

void CDARAPlannerPrintDay::GetCaptionFormatStrings(CArray<CString, const CString&>& pictures) const
{
    DARAGetDayCaptionFormats(m_dwDrawFlags, pictures);
}

// Splits m_rectApps, which arrives as the whole body and leaves as the slot area alone. Caption
// and band heights are first held as numbers of rows and become printer units only once a row
// height has been found. CalcDayRects and AdjustAppointments read the results, so this has to run
// before them.
void CDARAPlannerPrintDay::AdjustLayout(CDC*, const CRect&)
{
    const int sx = m_szScale.cx, sy = m_szScale.cy;
    const int slots = 1440 / Step();
    // Adds 1 because both end days count and 0.5 so that truncation rounds: a difference of 0.9999
    // days still gives 2. The same formula is repeated in CalcDayRects and AdjustAppointments and
    // has to stay equal in all three.
    const int days = static_cast<int>((DARADayOf(m_DateEnd) - DARADayOf(m_DateStart)).GetTotalDays() + 1.5);
    m_nCaptionHeight = days > 1 ? 1 : 0;
    m_nAllDayHeight = 1;
    // The scale is copied before the top of the body moves down, so it runs the full height beside
    // captions and band. OnDrawTimeBar adds both heights back to find the first hour.
    m_rectTimeBar = m_rectApps;
    m_rectTimeBar.right = m_rectTimeBar.left + 5 * sx + 3 * m_nRowHeight;
    m_rectApps.left = m_rectTimeBar.right;

    // Long appointments per day; the fullest day decides how many rows the band gets.
    std::vector<int> counts(static_cast<size_t>(std::max(days, 1)), 0);
    for (INT_PTR i = 0; i < m_arQueryApps.GetSize(); ++i) {
        const CDARAAppointment& app = *m_arQueryApps[i];
        if (!IsLong(app))
            continue;
        if (days < 2) {
            counts[0]++;
            continue;
        }
        // An appointment that began before the printed range is counted from the first printed
        // day, which keeps the index below from going negative.
        COleDateTime first = std::max(DARADayOf(app.GetStart()), DARADayOf(m_DateStart));
        // The end is the first day no longer covered. An all-day entry from the 3rd to the 4th
        // ends on the 5th and runs 2 days; a timed one finishing on the 5th at 00:00 also ends on
        // the 5th, but one finishing at 00:01 covers the 5th too and ends on the 6th.
        COleDateTime end = app.IsAllDay() ? DARADayOf(app.GetFinish()) + COleDateTimeSpan(1.0)
                                          : (app.GetFinish() == DARADayOf(app.GetFinish())
                                                 ? app.GetFinish()
                                                 : DARADayOf(app.GetFinish()) + COleDateTimeSpan(1.0));
        const int from = static_cast<int>((first - DARADayOf(m_DateStart)).GetTotalDays() + 0.5);
        const int run = static_cast<int>((end - first).GetTotalDays() + 0.5);
        for (int k = from; k < from + run && k < days; ++k)
            counts[static_cast<size_t>(k)]++;
    }
    const int most = *std::max_element(counts.begin(), counts.end());
    if (most > 0)
        m_nAllDayHeight = most;

    // The height before stretching is kept because the second fit below is compared with it, not
    // with the first result.
    const int rowBefore = m_nRowHeight;
    // First fit, with captions, band and slots taken as equal rows. With a height of 1000, no
    // captions, one band row and 24 slots this gives 1000 / 25 = 40. Rows only grow here; if the
    // page is too short they keep their height and fewer slots fit.
    int n = m_rectApps.Height() / (m_nCaptionHeight + m_nAllDayHeight + slots);
    if (n > m_nRowHeight)
        m_nRowHeight = n;
    m_nCaptionHeight *= m_nRowHeight;
    m_nAllDayHeight *= m_nRowHeight + 2 * sy;
    m_rectApps.top += m_nCaptionHeight;
    // Second fit, now that the band has its real height with a margin of sy above and below each
    // row. Continuing the example with sy 1: the band is 42 high, and (1000 - 42) / 24 gives rows
    // of 39.
    n = (m_rectApps.Height() - m_nAllDayHeight) / slots;
    if (n > rowBefore)
        m_nRowHeight = n;
    // What integer division leaves over goes to the band, so the slot area holds whole rows. In
    // the example 958 / 39 is at least 24, so the band becomes 1000 - 39 * 24 = 64. If not all
    // slots fit, the band takes just the remainder of a row; if even the band does not fit, it
    // takes the whole height and no slot area is left.
    const int rest = m_rectApps.Height() - m_nAllDayHeight;
    if (rest < 0)
        m_nAllDayHeight = m_rectApps.Height();
    else if (rest / m_nRowHeight >= slots)
        m_nAllDayHeight = m_rectApps.Height() - m_nRowHeight * slots;
    else
        m_nAllDayHeight += rest % m_nRowHeight;
    m_rectApps.top += m_nAllDayHeight;
}

// Cuts the slot area into one column per day. The width is rounded and the last column ends at the
// area's right edge to absorb the difference: 100 units over 3 days give columns of 33, 33 and 34.
void CDARAPlannerPrintDay::CalcDayRects()
{
    const int days = static_cast<int>((DARADayOf(m_DateEnd) - DARADayOf(m_DateStart)).GetTotalDays() + 1.5);
    const int width = Round(static_cast<double>(m_rectApps.Width()) / std::max(days, 1));
    for (int i = 0; i < days; ++i) {
        CRect column(m_rectApps.left + i * width, m_rectApps.top, m_rectApps.left + (i + 1) * width, m_rectApps.bottom);
        if (i == days - 1)
            column.right = m_rectApps.right;
        m_arDayRects.Add(column);
    }
}

// Gives each appointment its rectangle for each printed day. Short ones are snapped to slots and
// set side by side where they overlap, long ones are collected over the days and stacked in the
// band afterwards. The rectangles live in the appointments themselves, so another printer laying
// out the same objects replaces them.
void CDARAPlannerPrintDay::AdjustAppointments()
{
    const int days = static_cast<int>((DARADayOf(m_DateEnd) - DARADayOf(m_DateStart)).GetTotalDays() + 1.5);
    // Without a column for each day there is nothing to place on. This makes a call before the
    // first layout harmless, which matters to the dual page, where the call comes ahead of
    // OnPrint.
    if (m_arQueryApps.GetSize() == 0 || m_arDayRects.GetSize() != days)
        return;
    for (INT_PTR i = 0; i < m_arQueryApps.GetSize(); ++i)
        m_arQueryApps[i]->ResetPrint();
    const int sx = m_szScale.cx, sy = m_szScale.cy, step = Step();
    std::vector<CDARAAppointment*> longApps;
    for (int d = 0; d < days; ++d) {
        const COleDateTime date = DARADayOf(m_DateStart) + COleDateTimeSpan(static_cast<double>(d));
        const CRect& c = m_arDayRects[d];
        std::vector<CDARAAppointment*> list;
        for (INT_PTR i = 0; i < m_arQueryApps.GetSize(); ++i) {
            CDARAAppointment* app = m_arQueryApps[i];
            if (!IsAppointmentInDate(*app, date))
                continue;
            if (IsLong(*app)) {
                // A long appointment turns up on each day it covers but must enter the band list
                // once, or it would be stacked against itself.
                if (std::find(longApps.begin(), longApps.end(), app) == longApps.end())
                    longApps.push_back(app);
                continue;
            }
            // The start snaps down to its slot: 9:40 with a 30 minute step is 580 / 30 = 19, so
            // the box begins 19 rows down. The sy offset puts the top edge on the grid line that
            // closes the row above, and 6 * sx stay free at the right of the column.
            CRect r(c.left, c.top - sy + MinuteOfDay(app->GetStart()) / step * m_nRowHeight, c.right - 6 * sx, 0);
            if (app->GetStart() == app->GetFinish()) {
                r.bottom = r.top + m_nRowHeight;
            } else {
                int end = MinuteOfDay(app->GetFinish());
                // A short appointment that crosses midnight gets two parts: on its start day it
                // runs to the end of the day, on the next it begins at the top of the column.
                if (!IsOneDay(app->GetStart(), app->GetFinish())) {
                    if (IsOneDay(date, app->GetStart()))
                        end = 1440;
                    else
                        r.top = c.top - sy;
                }
                // The finish snaps up: 10:10 is 610, and (610 + 29) / 30 = 21, so 9:40 to 10:10
                // fills rows 19 and 20.
                r.bottom = c.top - sy + (end + step - 1) / step * m_nRowHeight;
                // Less than a slot on a slot boundary, or seconds only: one slot high.
                if (r.bottom <= r.top)
                    r.bottom = r.top + m_nRowHeight;
            }
            app->SetRectPrint(r, date);
            list.push_back(app);
        }
        // Layers: what overlaps the one kept before it moves on to the next layer.
        std::vector<std::vector<CDARAAppointment*>> layers;
        // Take 9-11, 10-12 and 11-13 in hourly slots. The first layer keeps 9-11, passes 10-12 on,
        // and keeps 11-13, because rectangles that merely touch do not intersect. Comparing with
        // the last one kept is enough as long as the list runs in order of start. Each round
        // removes at least rest[0], so the loop ends.
        std::vector<CDARAAppointment*> rest = list;
        while (!rest.empty()) {
            std::vector<CDARAAppointment*> layer{rest[0]}, next;
            for (size_t k = 1; k < rest.size(); ++k) {
                CRect cut;
                const CRect a = rest[k]->GetRectPrint(date), b = layer.back()->GetRectPrint(date);
                if (cut.IntersectRect(&a, &b))
                    next.push_back(rest[k]);
                else
                    layer.push_back(rest[k]);
            }
            layers.push_back(layer);
            rest = next;
        }
        if (layers.size() > 1) {
            const int w = c.Width() / static_cast<int>(layers.size());
            // All left edges are set before any right edge is cut, since the overlap tests in the
            // next pass compare the final left positions.
            for (size_t k = 0; k < layers.size(); ++k)
                for (CDARAAppointment* app : layers[k]) {
                    CRect r = app->GetRectPrint(date);
                    r.left = c.left + static_cast<int>(k) * w;
                    app->SetRectPrint(r, date);
                }
            // An appointment is cut back to the first later layer it really overlaps and otherwise
            // keeps its right edge. In the example 9-11 and 11-13 end 3 * sx before the second
            // layer, while 10-12 runs on to the column's usual right margin.
            for (size_t i = 0; i < layers.size(); ++i)
                for (CDARAAppointment* app : layers[i]) {
                    CRect r = app->GetRectPrint(date);
                    BOOL narrowed = FALSE;
                    for (size_t k = i + 1; k < layers.size() && !narrowed; ++k)
                        for (CDARAAppointment* other : layers[k]) {
                            CRect cut;
                            const CRect o = other->GetRectPrint(date);
                            if (cut.IntersectRect(&r, &o)) {
                                r.right = c.left + static_cast<int>(k) * w - 3 * sx;
                                app->SetRectPrint(r, date);
                                narrowed = TRUE;
                                break;
                            }
                        }
                }
        }
        CheckVisibleAppointments(date, m_rectApps, FALSE);
    }

    // The all-day band: one row each, stacked where they meet.
    const int top = m_rectApps.top - m_nAllDayHeight - m_nCaptionHeight + sy;
    // One rectangle for each printed day the appointment covers, at first all on the same row; the
    // next loop moves them apart.
    for (CDARAAppointment* app : longApps)
        for (int d = 0; d < days; ++d) {
            const COleDateTime date = DARADayOf(m_DateStart) + COleDateTimeSpan(static_cast<double>(d));
            if (IsAppointmentInDate(*app, date))
                app->SetRectPrint(CRect(m_arDayRects[d].left, top, m_arDayRects[d].right, top + m_nRowHeight), date);
        }
    // The first appointment keeps the top row and each later one is tested against those already
    // placed, using the rectangle on each one's first printed day.
    for (size_t a = 1; a < longApps.size(); ++a) {
        const COleDateTime date = std::max(DARADayOf(longApps[a]->GetStart()), DARADayOf(m_DateStart));
        CRect r = longApps[a]->GetRectPrint(date);
        for (size_t b = 0; b < a; ++b) {
            const COleDateTime other = std::max(DARADayOf(longApps[b]->GetStart()), DARADayOf(m_DateStart));
            CRect cut;
            const CRect o = longApps[b]->GetRectPrint(other);
            if (!cut.IntersectRect(&r, &o))
                continue;
            // One row plus the two margins down, the same pitch AdjustLayout used to size the
            // band. With rows of 39 and sy 1, the rows start 41 apart.
            r.top = o.top + m_nRowHeight + 2 * sy;
            r.bottom = o.bottom + m_nRowHeight + 2 * sy;
            // After a move the rectangle may meet one already passed, so the scan starts over: the
            // loop's increment wraps this value round to 0. It ends because each move goes
            // strictly downwards.
            b = static_cast<size_t>(-1);
        }
        // The row found on the first day is copied to the other days, so the appointment stays on
        // one line across the columns.
        for (int d = 0; d < days; ++d) {
            const COleDateTime day = DARADayOf(m_DateStart) + COleDateTimeSpan(static_cast<double>(d));
            if (IsAppointmentInDate(*longApps[a], day)) {
                CRect piece = longApps[a]->GetRectPrint(day);
                piece.top = r.top;
                piece.bottom = r.bottom;
                longApps[a]->SetRectPrint(piece, day);
            }
        }
    }
    for (int d = 0; d < days; ++d)
        CheckVisibleAppointments(DARADayOf(m_DateStart) + COleDateTimeSpan(static_cast<double>(d)), m_rectApps, FALSE);
}

// Marks which parts get drawn, testing long appointments against the band and the others against
// the slot area. A date of zero stands for no date and lets all appointments through.
void CDARAPlannerPrintDay::CheckVisibleAppointments(const COleDateTime& date, const CRect& rect, BOOL bFullVisible)
{
    const CRect band(rect.left, rect.top - m_nAllDayHeight, rect.right, rect.top);
    for (INT_PTR i = 0; i < m_arQueryApps.GetSize(); ++i) {
        CDARAAppointment* app = m_arQueryApps[i];
        if (date.m_dt != 0.0 && !IsAppointmentInDate(*app, date))
            continue;
        const CRect& area = IsLong(*app) ? band : rect;
        const CRect r = app->GetRectPrint(date);
        CRect cut;
        cut.IntersectRect(&r, &area);
        // With bFullVisible the part must lie wholly inside and end above the bottom edge.
        // Otherwise more than one unit of height must show, so a part that just touches the area
        // by its border line stays hidden.
        app->SetVisiblePrint(bFullVisible ? cut.Height() == r.Height() && r.bottom < area.bottom : cut.Height() > 1,
                             date);
    }
}

// The order of drawing matters: the grid and the band fill their backgrounds, so both have to come
// before the appointments that lie on them. The frame grows with each area drawn and is outlined
// last, round the whole body.
void CDARAPlannerPrintDay::OnPrint(CDC* pDC, CPrintInfo* pInfo)
{
    CDARAPlannerPrint::OnPrint(pDC, pInfo);
    if (!pDC || !pDC->GetSafeHdc())
        return;
    CFont* old = pDC->SelectObject(&m_Font);
    const int mode = pDC->SetBkMode(TRANSPARENT);
    CRect frame = m_rectApps;
    OnDrawClient(pDC);
    // Goes after OnDrawClient, which fills the strip these bars are drawn in.
    OnDrawDurationBars(pDC);
    if (m_nAllDayHeight > 0) {
        const CRect band(m_rectApps.left, m_rectApps.top - m_nAllDayHeight, m_rectApps.right, m_rectApps.top);
        OnDrawAllDayArea(pDC, band);
        frame.top = band.top;
    }
    // An empty date asks for the appointments of the whole range, not of one day.
    OnDrawAppointments(pDC, m_rectApps, COleDateTime());
    if (!m_rectTimeBar.IsRectEmpty()) {
        OnDrawTimeBar(pDC, m_rectTimeBar);
        frame.left = m_rectTimeBar.left;
    }
    if (m_nCaptionHeight != 0) {
        const CRect captions(m_rectApps.left, frame.top - m_nCaptionHeight, m_rectApps.right, frame.top);
        OnDrawDayCaptions(pDC, captions);
        frame.top = captions.top;
    }
    pDC->SetBkMode(mode);
    pDC->SelectObject(old);
    DrawFrame(pDC, frame);
}

void CDARAPlannerPrintDay::OnDrawClient(CDC* pDC)
{
    const int sx = m_szScale.cx, sy = m_szScale.cy;
    // No more rows than fit the column and no more than a day has slots, so a short page does not
    // get lines below its body.
    const int rows = std::min(m_rectApps.Height() / std::max(1, m_nRowHeight), 1440 / Step());
    CBrush face(DARAGlobals().m_clrFace);
    for (INT_PTR d = 0; d < m_arDayRects.GetSize(); ++d) {
        const CRect& c = m_arDayRects[d];
        for (int k = 0; k < rows; ++k) {
            // A line takes the last unit of its row, where the appointment rectangles, shifted up
            // by sy, have their edges. It starts at 7 * sx to leave out the duration strip and the
            // line closing it.
            const int y = c.top + m_nRowHeight - sy + k * m_nRowHeight;
            Line(pDC, c.left + 7 * sx, y, c.right, y);
        }
        pDC->FillRect(CRect(c.left, c.top, c.left + 6 * sx, c.bottom), &face);
        if (d > 0)
            Line(pDC, c.left, c.top, c.left, c.bottom);
        Line(pDC, c.left + 6 * sx, c.top, c.left + 6 * sx, c.bottom);
    }
}

void CDARAPlannerPrintDay::OnDrawDurationBars(CDC* pDC)
{
    const int sx = m_szScale.cx, sy = m_szScale.cy, step = Step();
    const int days = static_cast<int>(m_arDayRects.GetSize());
    const COleDateTime first = DARADayOf(m_DateStart);
    const int height = 1440 / step * m_nRowHeight;
    // Unlike the rectangles, bars are not snapped: 9:40 with a step of 30 and rows of 39 lies 580
    // / 30 * 39 = 754 units down, not at the slot's 741.
    auto position = [&](const COleDateTime& t) { return Round(static_cast<double>(MinuteOfDay(t)) / step * m_nRowHeight); };
    for (INT_PTR i = 0; i < m_arQueryApps.GetSize(); ++i) {
        const CDARAAppointment* app = m_arQueryApps[i];
        if (app->IsAllDay() || (app->GetFinish() - app->GetStart()).GetTotalDays() < 1.0)
            continue;
        const COleDateTime startDay = DARADayOf(app->GetStart()), finishDay = DARADayOf(app->GetFinish());
        COLORREF color = app->GetDurationColor();
        if (color == CDARAAppointment::kNoColor)
            color = m_clrPen;
        for (int d = 0; d < days; ++d) {
            const COleDateTime date = first + COleDateTimeSpan(static_cast<double>(d));
            if (date < startDay || date > finishDay)
                continue;
            const CRect& c = m_arDayRects[d];
            const int top = c.top - sy;
            // A full day's bar to begin with, cut at the top on the first day and at the bottom on
            // the last. Columns after the first give up sx so the line between the days stays
            // visible.
            CRect bar(c.left + (d > 0 ? sx : 0), top, c.left + 6 * sx, top + height);
            if (date == startDay)
                bar.top = top + position(app->GetStart());
            if (date == finishDay)
                bar.bottom = top + position(app->GetFinish());
            // Keeps the bar inside its column when fewer slots fit than a day has. A finish at
            // midnight leaves an empty bar on the finish day, and nothing is drawn there.
            bar.IntersectRect(&bar, &c);
            if (!bar.IsRectEmpty())
                pDC->FillSolidRect(&bar, color);
        }
    }
}

void CDARAPlannerPrintDay::OnDrawAllDayArea(CDC* pDC, const CRect& rect)
{
    pDC->FillRect(&rect, &m_brGray);
    // The lines between days stop at the band's bottom line, which is also the upper edge of the
    // first slot.
    for (INT_PTR d = 1; d < m_arDayRects.GetSize(); ++d)
        Line(pDC, m_arDayRects[d].left, rect.top, m_arDayRects[d].left, rect.bottom - m_szScale.cy);
    Line(pDC, rect.left, rect.bottom - m_szScale.cy, rect.right, rect.bottom - m_szScale.cy);
}

void CDARAPlannerPrintDay::OnDrawDayCaptions(CDC* pDC, const CRect& rect)
{
    OnDrawCaptionBackground(pDC, rect, 0);
    for (INT_PTR d = 0; d < m_arDayRects.GetSize(); ++d) {
        const CRect cell(m_arDayRects[d].left, rect.top, m_arDayRects[d].right, rect.bottom);
        OnDrawCaption(pDC, cell, DARADayOf(m_DateStart) + COleDateTimeSpan(static_cast<double>(d)), TRUE, TRUE,
                      &m_brGray);
    }
}

// Draws the hours from the first slot down until the scale is full. With one slot an hour the
// label is a single text; with finer steps a number in double height stands beside small minutes.
void CDARAPlannerPrintDay::OnDrawTimeBar(CDC* pDC, const CRect& rect)
{
    const int sx = m_szScale.cx, sy = m_szScale.cy;
    const BOOL h24 = IsTimeFormat24Hours();
    CString am = GetTimeDesignator(TRUE), pm = GetTimeDesignator(FALSE);
    am.MakeLower();
    pm.MakeLower();
    pDC->FillRect(&rect, &m_brGray);
    const int perHour = std::max(1, 60 / Step());
    LOGFONT lf = {};
    m_Font.GetLogFont(&lf);
    lf.lfHeight *= 2;
    CFont large;
    large.CreateFontIndirect(&lf);
    // The captions and the band are skipped and sy taken off, so the hour lines meet the grid
    // lines of the day columns.
    int y = rect.top - sy + m_nCaptionHeight + m_nAllDayHeight;
    const int saved = pDC->SaveDC();
    // The last hour may reach past the bottom of a short page. The clip cuts it off, and RestoreDC
    // takes the clip away again.
    pDC->IntersectClipRect(&rect);
    for (int hour = 0; hour < 24 && y < rect.bottom; ++hour) {
        const CRect block(rect.left + 5 * sx, y, rect.right - 5 * sx, y + perHour * m_nRowHeight);
        // Ticks appear from three slots an hour on; with two, the half hour gets no tick.
        if (perHour > 2)
            for (int k = 1; k < perHour; ++k)
                Line(pDC, block.right - 18 * sx, block.top + k * m_nRowHeight, block.right, block.top + k * m_nRowHeight);
        Line(pDC, block.left, block.bottom, block.right, block.bottom);
        if (perHour == 1) {
            CRect text = block;
            pDC->DrawText(DARAGetHourLabel(hour, h24, TRUE, L":", am, pm), &text, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
        } else {
            CString minutesText;
            const CString number = DARAGetHourLabel(hour, h24, FALSE, L":", am, pm, &minutesText);
            CRect minutes(block.right - 18 * sx, block.top, block.right, block.top + m_nRowHeight);
            pDC->DrawText(minutesText, &minutes, DT_CENTER | DT_SINGLELINE);
            CFont* old = pDC->SelectObject(&large);
            CRect numberBox(block.left, block.top, minutes.left, block.bottom);
            pDC->DrawText(number, &numberBox, DT_RIGHT | DT_TOP | DT_SINGLELINE);
            pDC->SelectObject(old);
        }
        y = block.bottom;
    }
    pDC->RestoreDC(saved);
    // The first hour's block begins one unit above the slots, so the part beside captions and band
    // is filled again before its closing line is drawn.
    const CRect above(rect.left, rect.top, rect.right, rect.top + m_nCaptionHeight + m_nAllDayHeight);
    pDC->FillRect(&above, &m_brGray);
    Line(pDC, rect.left, above.bottom - sy, rect.right - 5 * sx, above.bottom - sy);
    Line(pDC, rect.right - sx, rect.top, rect.right - sx, rect.bottom);
}

void CDARAPlannerPrintDay::OnDrawPageHeader(CDC* pDC)
{
    if (m_rectPageHeader.IsRectEmpty())
        return;
    DrawGrayBox(pDC, m_rectPageHeader);
    CRect inner = m_rectPageHeader;
    inner.DeflateRect(4 * m_szScale.cx, m_szScale.cy);
    const int mode = pDC->SetBkMode(TRANSPARENT);
    const COLORREF colour = pDC->SetTextColor(m_clrText);
    CFont* old = pDC->SelectObject(&m_FontHeader);
    const CString date = DARAFormatDate(m_Date, IsDayFirstInDateFormat() ? L"d MMMM yyyy" : L"MMMM d yyyy");
    pDC->DrawText(date, &inner, DT_SINGLELINE | DT_NOPREFIX);
    // Measured while the header font is still selected, as this height places the weekday below
    // the date.
    const int height = pDC->GetTextExtent(date).cy;
    LOGFONT lf = {};
    m_FontHeader.GetLogFont(&lf);
    lf.lfWeight = FW_NORMAL;
    // Multiplied before dividing, since 2 / 3 alone would be 0 in integers: a height of -90
    // becomes -60.
    lf.lfHeight = lf.lfHeight * 2 / 3;
    CFont weekday;
    weekday.CreateFontIndirect(&lf);
    pDC->SelectObject(&weekday);
    inner.top += height;
    pDC->DrawText(DARAFormatDate(m_Date, L"dddd"), &inner, DT_SINGLELINE | DT_NOPREFIX);
    // The old font goes back into the DC before the local one is destroyed at the end of the
    // function.
    pDC->SelectObject(old);
    pDC->SetTextColor(colour);
    pDC->SetBkMode(mode);
}

// Long appointments go to the base painter. The others get a strip 6 * sx wide with their real
// duration, then the background, the texts and a frame. The strip is needed because the rectangle
// covers whole slots and so does not show the exact times.
void CDARAPlannerPrintDay::DrawAppointment(CDC* pDC, CDARAAppointment* pApp, CDARAAppointmentDrawPart* pPart)
{
    if (!pDC || !pDC->GetSafeHdc() || !pApp || !pPart)
        return;
    if (IsLong(*pApp)) {
        // The base painter, 4 units in at the sides (the base stands 3 in).
        CDARAAppointmentDrawPart part = *pPart;
        // Done on a copy, so the caller's part keeps its rectangle.
        part.m_Rect.DeflateRect(m_szScale.cx, 0);
        CDARAPlannerPrint::DrawAppointment(pDC, pApp, &part);
        return;
    }
    const int sx = m_szScale.cx, sy = m_szScale.cy, step = Step();
    CRect r = pPart->m_Rect;
    const CRect box(r.left, r.top, r.left + 6 * sx, r.bottom);
    pDC->FillSolidRect(&box, RGB(255, 255, 255));
    // Exact times within the snapped slots; a part cut at midnight runs to
    // the day's end or from its start.
    const BOOL oneDay = IsOneDay(pApp->GetStart(), pApp->GetFinish());
    // Start and finish in slots since midnight, with fractions. A finish at 00:00 of the following
    // day counts as the end of the day, not as 0, which would put it before the start.
    const double s = (pPart->m_Edges & CDARAAppointmentDrawPart::EdgeStart) ? MinuteOfDay(pApp->GetStart()) / double(step) : 0.0;
    const double e = (pPart->m_Edges & CDARAAppointmentDrawPart::EdgeFinish) && (oneDay || MinuteOfDay(pApp->GetFinish()) > 0)
                         ? MinuteOfDay(pApp->GetFinish()) / double(step)
                         : 1440.0 / step;
    // The box spans slots k to m. For 9:40 to 10:10 with a step of 30, s is 19.33 and e 20.33, so
    // k is 19 and m is 21. In a box 78 high the bar starts 13 units down and ends 26 above the
    // bottom, leaving 39 units for the half hour.
    const double k = std::floor(s), m = std::ceil(e);
    COLORREF duration = pApp->GetDurationColor();
    if (duration == CDARAAppointment::kNoColor)
        duration = m_clrPen;
    // Start and finish within one slot boundary have no length to show.
    if (pApp->GetStart() == pApp->GetFinish() || m <= k || e <= s) {
        DARADrawPointMarker(pDC, box, duration, duration);
    } else {
        const double h = box.Height();
        pDC->FillSolidRect(CRect(box.left, box.top + Round((s - k) * h / (m - k)), box.right,
                                 box.bottom - Round((m - e) * h / (m - k))),
                           duration);
    }
    {
        // The box is closed in the appointments' pen colour.
        CPen pen(PS_SOLID, 0, m_clrPen);
        CPen* oldPen = pDC->SelectObject(&pen);
        pDC->MoveTo(box.right, box.top);
        pDC->LineTo(box.right, box.bottom);
        pDC->SelectObject(oldPen);
    }
    // Starts one sx further on, so the fill does not cover the line just drawn along the strip.
    r.left = box.right + sx;
    COLORREF back = pApp->GetBackgroundColor();
    pDC->FillSolidRect(&r, back == CDARAAppointment::kNoColor ? RGB(255, 255, 255) : back);
    COLORREF text = pApp->GetForegroundColor();
    const COLORREF oldText = pDC->SetTextColor(text == CDARAAppointment::kNoColor ? m_clrText : text);
    CRect inner = r;
    inner.DeflateRect(4 * sx, sy, sx, 0);
    // Times are written only when the slots cannot show them: with a step of 30, 9:00 to 9:30 gets
    // none, while 9:10 to 9:30 does.
    const BOOL times = MinuteOfDay(pApp->GetStart()) % step != 0 || MinuteOfDay(pApp->GetFinish()) % step != 0;
    const CString description = pApp->GetDescription();
    if (times) {
        // The appointment's own time texts.
        const CString& start = pApp->GetStartTimeText();
        const CString& finish = pApp->GetFinishTimeText();
        CString label = start;
        if (!finish.IsEmpty() && pApp->GetStart() != pApp->GetFinish())
            label += L"-" + finish;
        pDC->DrawText(label, &inner, DT_NOPREFIX);
        inner.left += pDC->GetTextExtent(label + L" ").cx;
        // No room beside the times in a part of more than two lines: the
        // description goes one line lower, from the part's left.
        const int line = pDC->GetTextExtent(CString(L"0")).cy;
        if (!description.IsEmpty() && r.Width() < pDC->GetTextExtent(description).cx + 4 * sx &&
            r.Height() > 2 * line) {
            inner.left = pPart->m_Rect.left + 7 * sx;
            inner.top += line;
        }
    }
    if (!description.IsEmpty())
        pDC->DrawText(description, &inner, DT_NOPREFIX);
    pDC->SetTextColor(oldText);
    // The frame follows the full part, strip included, and comes last so that the fills do not
    // cover it.
    CBrush frame(m_clrPen);
    pDC->FrameRect(&pPart->m_Rect, &frame);
}

// Both halves belong to this object and live as long as it does; the destructor frees them.
CDARAPlannerPrintDual::CDARAPlannerPrintDual()
{
    m_pPrintDay = new CDARAPlannerPrintDay;
    m_pPrintWeek = new CDARAPlannerPrintWeek;
}

CDARAPlannerPrintDual::~CDARAPlannerPrintDual()
{
    delete m_pPrintDay;
    delete m_pPrintWeek;
}

void CDARAPlannerPrintDual::OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo, CDARAPlannerManagerCtrl* pPlanner)
{
    if (!pPlanner || !pPlanner->GetSafeHwnd())
        return;
    CDARAPlannerPrint::OnBeginPrinting(pDC, pInfo, pPlanner);
    for (CDARAPlannerPrint* half : {static_cast<CDARAPlannerPrint*>(m_pPrintDay), static_cast<CDARAPlannerPrint*>(m_pPrintWeek)}) {
        // The dual page prints one footer for both halves, so theirs are turned off before they
        // start. Its own header rectangle is empty instead, and each half prints its own header.
        half->SetDrawPageFooter(FALSE);
        half->OnBeginPrinting(pDC, pInfo, pPlanner);
    }
}

void CDARAPlannerPrintDual::SetDrawPageHeader(BOOL bDraw)
{
    CDARAPlannerPrint::SetDrawPageHeader(bDraw);
    if (m_pPrintDay)
        m_pPrintDay->SetDrawPageHeader(bDraw);
    if (m_pPrintWeek)
        m_pPrintWeek->SetDrawPageHeader(bDraw);
}

// Lets the base lay out the full page, then prints each half by narrowing pInfo->m_rectDraw, the
// rectangle a half takes as its page. The caller's rectangle is put back at the end.
void CDARAPlannerPrintDual::OnPrint(CDC* pDC, CPrintInfo* pInfo)
{
    if (!pDC || !pInfo)
        return;
    const CRect page = pInfo->m_rectDraw;
    CDARAPlannerPrint::OnPrint(pDC, pInfo);
    const CRect body = m_rectApps;
    pInfo->m_rectDraw = body;
    // Half the body less 3 * sx; the right half starts 6 * sx further on. With a body from 0 to
    // 1000 and sx 1, the left ends at 497 and the right begins at 503.
    pInfo->m_rectDraw.right = body.left + body.Width() / 2 - 3 * m_szScale.cx;
    // The halves share the appointments and their print rectangles, so each lays them out again
    // right before it prints; otherwise it would draw at the other half's positions.
    m_pPrintDay->AdjustAppointments();
    m_pPrintDay->OnPrint(pDC, pInfo);
    pInfo->m_rectDraw.left = pInfo->m_rectDraw.right + 6 * m_szScale.cx;
    pInfo->m_rectDraw.right = body.right;
    m_pPrintWeek->AdjustAppointments();
    m_pPrintWeek->OnPrint(pDC, pInfo);
    pInfo->m_rectDraw = page;
}
