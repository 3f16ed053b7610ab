// Painting of the day view: time rows with working hours and the
// selection, the all-day area, the time scale, the captions and the
// appointments with their duration strips.
#include "officeui/planner/DARAPlannerView.h"
#include "officeui/foundation/DARAGlobals.h"
#include "officeui/foundation/DARAVisualManager.h"
#include "officeui/planner/DARAPlannerHelpers.h"
#include "officeui/visualmanagers/DARALookObjects.h"
#include "officeui/planner/DARAPlannerManagerCtrl.h"

#include <algorithm>
#include <cmath>

namespace {

// Hours and minutes of a working-hour value (8.30 = 8:30), in minutes.
int WorkingMinute(double value)
{
    const int hour = static_cast<int>(value);
    return hour * 60 + static_cast<int>((value - hour) * 100 + 0.05);
}


}  // namespace

int CDARAPlannerViewDay::GetWorkingMinute(BOOL bEnd) const
{
    if (bEnd)
        return WorkingMinute(m_pPlanner ? m_pPlanner->m_dLastWorkingHour : 18.0);
    return WorkingMinute(m_pPlanner ? m_pPlanner->m_dFirstWorkingHour : 9.0);
}

void CDARAPlannerViewDay::DrawTimeColumns(CDC* pDC)
{
    const int days = std::min<int>(GetViewDays(), static_cast<int>(m_ViewRects.GetSize()));
    for (int d = 0; d < days; ++d) {
        DrawTimeRows(pDC, m_ViewRects[d], DARADayOf(m_DateStart) + COleDateTimeSpan(static_cast<double>(d)),
                     GetWorkingMinute(FALSE), GetWorkingMinute(TRUE), TRUE);
        if (d > 0)
            DARALook::Line(pDC, DARAGlobals().m_clrShadow, m_ViewRects[d].left, m_ViewRects[d].top, m_ViewRects[d].left,
                           m_ViewRects[d].bottom);
    }
}

void CDARAPlannerViewDay::DrawTimeRows(CDC* pDC, const CRect& col, const COleDateTime& day, int workFromMinute,
                                       int workToMinute, BOOL bSelectable)
{
    CDARAGlobals& g = DARAGlobals();
    CDARAVisualManager* vm = CDARAVisualManager::GetInstance();
    const int m = GetMinutesPerRow();
    const int rowsPerDay = 1440 / m;
    const BOOL strips = !((m_pPlanner ? m_pPlanner->GetDrawFlags() : 0) & 0x100);
    const COLORREF separator = GetSeparatorColor();
    const COLORREF hourSeparator = GetSeparatorColor(TRUE);
    const COLORREF selection = vm->GetPlannerSelectionColor(this);
    const int workFrom = workFromMinute / m, workTo = workToMinute / m;
    const BOOL partDay = !(m_SelectionStart.GetSecond() == 0 && MinuteOfDay(m_SelectionStart) == 0 &&
                           m_SelectionEnd.GetSecond() == 59 && MinuteOfDay(m_SelectionEnd) == 1439) &&
                         !(m_SelectionEnd.GetSecond() == 0 && MinuteOfDay(m_SelectionEnd) == 0 &&
                           m_SelectionStart.GetSecond() == 59 && MinuteOfDay(m_SelectionStart) == 1439);
    const COleDateTime selLo = std::min(m_SelectionStart, m_SelectionEnd);
    const COleDateTime selHi = std::max(m_SelectionStart, m_SelectionEnd);
    const int lastRow = std::min(rowsPerDay, m_nScrollOffset + m_rectView.Height() / std::max(1, m_nRowHeight) + 1);
    const int dow = day.GetDayOfWeek();
    const BOOL weekend = dow == 1 || dow == 7;
    CRect row(strips ? col.left + 7 : col.left, col.top, col.right, col.top + m_nRowHeight - 1);
    for (int i = m_nScrollOffset; i < lastRow; ++i) {
        const COleDateTime time = day + COleDateTimeSpan(0, 0, i * m, 0);
        if (bSelectable && partDay && time >= selLo && time <= selHi)
            pDC->FillSolidRect(&row, selection);
        else if (!weekend && i >= workFrom && i < workTo)
            FillDayCell(pDC, row, TRUE);
        const BOOL hourLine = (i + 1) % (60 / m) == 0;
        DARALook::Line(pDC, hourLine ? hourSeparator : separator, row.left, row.bottom, row.right, row.bottom);
        row.OffsetRect(0, m_nRowHeight);
    }
    if (strips) {
        pDC->FillSolidRect(CRect(col.left, col.top, col.left + 6, col.bottom), g.m_clrWindow);
        DARALook::Line(pDC, separator, col.left + 6, col.top, col.left + 6, col.bottom);
    }
}

void CDARAPlannerViewDay::OnPaint(CDC* pDC, const CRect& client)
{
    if (!pDC || !pDC->GetSafeHdc() || !m_bActive)
        return;
    // Each step is virtual, so that a program can draw any part its own way.
    OnDrawClient(pDC, m_rectView);
    DrawDurationStrips(pDC);
    // Long appointments in the all-day area, short ones in the rows.
    if (m_nAllDayHeight > 0) {
        const CRect allDay(m_rectView.left, m_rectView.top - m_nAllDayHeight, m_rectView.right, m_rectView.top);
        DrawAllDayArea(pDC, allDay);
        const int saved = pDC->SaveDC();
        pDC->IntersectClipRect(&allDay);
        OnDrawAppointments(pDC, allDay, COleDateTime());
        pDC->RestoreDC(saved);
    }
    {
        const int saved = pDC->SaveDC();
        pDC->IntersectClipRect(&m_rectView);
        OnDrawAppointments(pDC, m_rectView, COleDateTime());
        pDC->RestoreDC(saved);
    }
    if (!m_rectTimeScale.IsRectEmpty())
        DrawTimeScale(pDC, m_rectTimeScale, IsTodayShown());
    OnDrawUpDownIcons(pDC);
    if (m_nHeaderHeight > 0)
        DrawHeader(pDC, CRect(m_rectView.left, client.top, client.right, client.top + m_nHeaderHeight));
}

void CDARAPlannerViewDay::OnDrawClient(CDC* pDC, const CRect& rect)
{
    // Time rows: all of them as hours off first (the look may leave that to
    // the face colour), then working rows of weekdays.
    pDC->FillSolidRect(&rect, DARAGlobals().m_clrFace);
    CDARAVisualManager::GetInstance()->PreparePlannerBackItem(FALSE, FALSE);
    FillDayCell(pDC, rect, FALSE);
    DrawTimeColumns(pDC);
}

void CDARAPlannerViewDay::DrawAllDayArea(CDC* pDC, CRect rect)
{
    // Whole selected days are highlighted.
    CDARAVisualManager* vm = CDARAVisualManager::GetInstance();
    const int days = std::min<int>(GetViewDays(), static_cast<int>(m_ViewRects.GetSize()));
    const COLORREF separator = GetSeparatorColor();
    vm->OnFillPlannerHeaderAllDay(pDC, this, rect);
    const COleDateTime today = DARADayOf(COleDateTime::GetCurrentTime());
    for (int d = 0; d < days; ++d) {
        const COleDateTime date = DARADayOf(m_DateStart) + COleDateTimeSpan(d, 0, 0, 0);
        vm->OnDrawPlannerDayCell(pDC, this, GetWholeDayHighlight(d, rect), date == today, IsWholeDaySelected(d));
        if (d > 0)
            DARALook::Line(pDC, separator, m_ViewRects[d].left, rect.top, m_ViewRects[d].left, rect.bottom - 1);
    }
}

DWORD CDARAPlannerViewDay::OnDrawAppointments(CDC* pDC, CRect rect, const COleDateTime& date)
{
    const CDARAAppointmentArray* apps = GetQueryApps();
    if (!apps || apps->GetSize() == 0)
        return 0;
    // The rows take the short appointments, the all-day area the long ones;
    // selected ones last, so that their handles lie on top.
    const BOOL inRows = CRect().IntersectRect(&rect, &m_rectView);
    const BOOL anyDate = date.GetStatus() != COleDateTime::valid || date == COleDateTime();
    for (int selected = 0; selected < 2; ++selected)
        for (INT_PTR a = 0; a < apps->GetSize(); ++a) {
            CDARAAppointment* app = apps->GetAt(a);
            if (IsLong(*app) == inRows || (app->IsSelected() != 0) != (selected != 0))
                continue;
            if (anyDate)
                app->OnDraw(pDC, this);  // every visible piece once
            else if (app->IsVisibleDraw(date))
                app->OnDraw(pDC, this, date);
        }
    return 0;
}

void CDARAPlannerViewDay::DrawTimeScale(CDC* pDC, CRect rect, BOOL bShowMarker)
{
    CDARAGlobals& g = DARAGlobals();
    CDARAVisualManager* vm = CDARAVisualManager::GetInstance();
    const int m = GetMinutesPerRow();
    COLORREF lineColour = g.m_clrWindow;
    const COLORREF textColour = vm->OnFillPlannerTimeBar(pDC, this, rect, &lineColour);
    const int saved = pDC->SaveDC();
    pDC->IntersectClipRect(rect.left, m_rectView.top, rect.right, m_rectView.bottom);
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(textColour);
    const int rowsPerHour = 60 / m;
    int y = m_rectView.top - m_nScrollOffset * m_nRowHeight - 1;
    if (bShowMarker) {
        // The current time: a bar over the time scale ending at its row
        // position, under the labels.
        const int markerY =
            Round((m_dtTimeMarker.GetHour() + m_dtTimeMarker.GetMinute() / 60.0) * m_nRowHeight * rowsPerHour) + y;
        const int depth = rowsPerHour < 2 ? m_nRowHeight / 4 : m_nRowHeight / 2;
        DrawTimeMarker(pDC, CRect(rect.left + 5, markerY - depth, rect.right, markerY));
    }
    const CString sep = GetTimeSeparator();
    const BOOL is24 = IsTimeFormat24Hours();
    CString am = GetTimeDesignator(TRUE), pm = GetTimeDesignator(FALSE);
    am.MakeLower();
    pm.MakeLower();
    // Shorter rows: the hour in large print beside its minutes.
    LOGFONT lf = {};
    ::GetObjectW(::GetCurrentObject(pDC->GetSafeHdc(), OBJ_FONT), sizeof(lf), &lf);
    lf.lfHeight *= 2;
    CFont large;
    large.CreateFontIndirect(&lf);
    const int minutesWidth = MeasureTimeScale(pDC).minutesWidth;
    BOOL firstVisible = TRUE;
    for (int h = 0; h < 24; ++h) {
        CRect block(rect.left + 1, y, rect.right - 3, y + m_nRowHeight * rowsPerHour);
        if (rowsPerHour == 1) {
            pDC->DrawText(DARAGetHourLabel(h, is24, TRUE, sep, am, pm), &block, DT_RIGHT | DT_SINGLELINE | DT_VCENTER);
        } else {
            // The first hour in view names its half of the day too.
            const BOOL shown = block.bottom > m_rectView.top;
            CString minutes;
            const CString number = DARAGetHourLabel(h, is24, FALSE, sep, am, pm, &minutes, shown && firstVisible);
            if (shown)
                firstVisible = FALSE;
            CRect right(block.right - minutesWidth, block.top, block.right, block.top + m_nRowHeight);
            pDC->DrawText(minutes, &right, DT_CENTER | DT_SINGLELINE);
            CFont* old = pDC->SelectObject(&large);
            CRect left(block.left, block.top, right.left, block.bottom);
            pDC->DrawText(number, &left, DT_RIGHT | DT_SINGLELINE);
            pDC->SelectObject(old);
        }
        // Short ticks at the rows inside the hour, under the minutes.
        if (rowsPerHour > 2)
            for (int r = 1; r < rowsPerHour; ++r) {
                const int ty = block.top + r * m_nRowHeight;
                DARALook::Line(pDC, lineColour, block.right - minutesWidth, ty, block.right, ty);
            }
        DARALook::Line(pDC, lineColour, block.left, block.bottom, block.right, block.bottom);
        y = block.bottom;
    }
    pDC->RestoreDC(saved);
    // The corner above the rows is time scale too, closed by a line.
    const int firstTop = m_rectView.top - rect.top;
    if (firstTop > 0) {
        COLORREF cornerLine = lineColour;
        vm->OnFillPlannerTimeBar(pDC, this, CRect(rect.left, rect.top, rect.right, rect.top + firstTop), &cornerLine);
        DARALook::Line(pDC, cornerLine, rect.left, rect.top + firstTop - 1, rect.right - 5, rect.top + firstTop - 1);
    }
    DARALook::Line(pDC, g.m_clrShadow, rect.right - 1, rect.top, rect.right - 1, rect.bottom);
}

void CDARAPlannerViewDay::DrawTimeMarker(CDC* pDC, CRect rect)
{
    CDARAVisualManager::GetInstance()->OnDrawPlannerTimeMarker(pDC, this, rect);
}

void CDARAPlannerViewDay::DrawHeader(CDC* pDC, CRect rect)
{
    const int days = std::min<int>(GetViewDays(), static_cast<int>(m_ViewRects.GetSize()));
    const int saved = pDC->SaveDC();
    pDC->SetBkMode(TRANSPARENT);
    const COleDateTime today = DARADayOf(COleDateTime::GetCurrentTime());
    SelectCaptionFont(pDC);  // the saved state puts the font back
    CheckCaptionFormat(pDC);
    const BOOL twoLines = m_pPlanner && (m_pPlanner->GetDrawFlags() & 0x800);
    for (int d = 0; d < days; ++d) {
        const COleDateTime day = DARADayOf(m_DateStart) + COleDateTimeSpan(static_cast<double>(d));
        const CRect cell(m_ViewRects[d].left, rect.top, m_ViewRects[d].right, rect.bottom);
        const COLORREF colour = DrawCaptionCell(pDC, cell, day == today, FALSE);
        const CString text = twoLines ? DARAFormatDate(day, m_strCaptionFormat) : CString();
        const int lineBreak = twoLines ? text.Find(L'\n') : -1;
        if (lineBreak < 0) {
            DrawCaptionDate(pDC, cell, day, colour, twoLines ? 0 : 1, FALSE);
            continue;
        }
        // The day number at the left, the day name in the middle.
        DrawCaptionText(pDC, cell, text.Left(lineBreak), colour, 0, FALSE);
        DrawCaptionText(pDC, cell, text.Mid(lineBreak + 1), colour, 1, FALSE);
    }
    pDC->RestoreDC(saved);
}

void CDARAPlannerViewDay::GetCaptionFormatStrings(CArray<CString, const CString&>& pictures) const
{
    DARAGetDayCaptionFormats(m_pPlanner ? m_pPlanner->GetDrawFlags() : 0, pictures);
}

CRect CDARAPlannerViewDay::GetDurationStrip(const CDARAAppointment& app, const CDARAAppointmentDrawPart& part,
                                            BOOL& bZero) const
{
    const int m = GetMinutesPerRow();
    const CRect& r = part.m_Rect;
    // Seconds do not show: an appointment shorter than a minute is a point.
    const int startMin = (part.m_Edges & CDARAAppointmentDrawPart::EdgeStart) ? MinuteOfDay(app.GetStart()) : 0;
    int endMin = (part.m_Edges & CDARAAppointmentDrawPart::EdgeFinish) ? MinuteOfDay(app.GetFinish()) : 1440;
    if ((part.m_Edges & CDARAAppointmentDrawPart::EdgeFinish) && !IsOneDay(app.GetStart(), app.GetFinish()) &&
        (part.m_Edges & CDARAAppointmentDrawPart::EdgeStart))
        endMin = 1440;
    const double a = static_cast<double>(startMin) / m, b = static_cast<double>(endMin) / m;
    const double ta = std::floor(a), tb = std::ceil(b);
    bZero = app.GetStart() == app.GetFinish() || tb <= ta || endMin <= startMin;
    if (bZero)
        return CRect(r.left, r.top, r.left + 6, r.top);
    const double unit = (r.bottom - r.top) / (tb - ta);
    return CRect(r.left, r.top + Round(unit * (a - ta)), r.left + 6, r.bottom - Round(unit * (tb - b)));
}

CRect CDARAPlannerViewDay::GetWholeDayHighlight(int day, const CRect& allDay) const
{
    return CRect(m_ViewRects[day].left, allDay.top, m_ViewRects[day].right, allDay.bottom - 1);
}

CDARAPlannerViewDay::TimeScaleMetrics CDARAPlannerViewDay::MeasureTimeScale(CDC* pDC) const
{
    TimeScaleMetrics metrics;
    if (!pDC || !pDC->GetSafeHdc())
        return metrics;
    const CString sep = GetTimeSeparator();
    const BOOL is24 = IsTimeFormat24Hours();
    CString am = GetTimeDesignator(TRUE), pm = GetTimeDesignator(FALSE);
    am.MakeLower();
    pm.MakeLower();
    metrics.minutesWidth = pDC->GetTextExtent(CString(L"00")).cx;
    if (!is24)
        metrics.minutesWidth = std::max({metrics.minutesWidth, static_cast<int>(pDC->GetTextExtent(am).cx),
                                         static_cast<int>(pDC->GetTextExtent(pm).cx)});
    metrics.minutesWidth += 4;
    // The labels lie between one pixel in from the left and three from the right.
    const int margins = 1 + 3 + 2;
    if (GetMinutesPerRow() == 60) {
        for (int h = 0; h < 24; ++h)
            metrics.width = std::max(metrics.width,
                                     static_cast<int>(pDC->GetTextExtent(DARAGetHourLabel(h, is24, TRUE, sep, am, pm)).cx));
        metrics.width += margins;
        return metrics;
    }
    LOGFONT lf = {};
    ::GetObjectW(::GetCurrentObject(pDC->GetSafeHdc(), OBJ_FONT), sizeof(lf), &lf);
    lf.lfHeight *= 2;
    CFont large;
    large.CreateFontIndirect(&lf);
    CFont* old = pDC->SelectObject(&large);
    int number = 0;
    for (int h = 0; h < 24; ++h)
        number = std::max(number, static_cast<int>(pDC->GetTextExtent(DARAGetHourLabel(h, is24, FALSE, sep, am, pm)).cx));
    pDC->SelectObject(old);
    metrics.width = number + metrics.minutesWidth + margins;
    return metrics;
}
