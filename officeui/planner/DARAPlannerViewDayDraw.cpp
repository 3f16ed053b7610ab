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
    // Taking the hour off 9.20 leaves a little less than 0.20, which a plain cast would turn into
    // 19 minutes. Adding 0.05 lifts it over the edge, so the result is 9 * 60 + 20 = 560.
    const int hour = static_cast<int>(value);
    return hour * 60 + static_cast<int>((value - hour) * 100 + 0.05);
}


}  // namespace

// Gives the start or end of the working day in minutes since midnight. A view without a planner
// falls back to 9:00 and 18:00, that is 540 and 1080.
int CDARAPlannerViewDay::GetWorkingMinute(BOOL bEnd) const
{
    if (bEnd)
        return WorkingMinute(m_pPlanner ? m_pPlanner->m_dLastWorkingHour : 18.0);
    return WorkingMinute(m_pPlanner ? m_pPlanner->m_dFirstWorkingHour : 9.0);
}

void CDARAPlannerViewDay::DrawTimeColumns(CDC* pDC)
{
    int from = GetWorkingMinute(FALSE), to = GetWorkingMinute(TRUE);
    // A resource may keep hours of its own: those of the current one, when
    // it says two different times.
    if (m_pPlanner && m_pPlanner->IsMultiResource())
        if (const auto* multi = DYNAMIC_DOWNCAST(CDARAAppointmentBaseMultiStorage, m_pPlanner->GetStorage()))
            if (const CDARAAppointmentBaseResourceInfo* info = multi->GetResourceInfo(m_pPlanner->GetCurrentResourceID())) {
                // A value of 0.0 counts as not set. Unless both times are set and differ, from and
                // to keep the planner's hours read above.
                const COleDateTime start = info->GetWorkStart(), end = info->GetWorkEnd();
                if (start.m_dt != 0.0 && end.m_dt != 0.0 && start != end) {
                    from = start.GetHour() * 60 + start.GetMinute();
                    to = end.GetHour() * 60 + end.GetMinute();
                }
            }
    // Takes the smaller count so that the loop cannot index m_ViewRects past its end when fewer
    // columns are laid out than the view has days.
    const int days = std::min<int>(GetViewDays(), static_cast<int>(m_ViewRects.GetSize()));
    for (int d = 0; d < days; ++d) {
        DrawTimeRows(pDC, m_ViewRects[d], DARADayOf(m_DateStart) + COleDateTimeSpan(static_cast<double>(d)), from, to,
                     TRUE);
        if (d > 0)
            DARALook::Line(pDC, GetSeparatorColor(), m_ViewRects[d].left, m_ViewRects[d].top, m_ViewRects[d].left,
                           m_ViewRects[d].bottom);
    }
}

// Paints one day column, starting with the first row scrolled into view. A row outside working
// time and selection gets only its line and no fill, so the column must already carry the
// background that OnDrawClient puts down before it calls DrawTimeColumns.
void CDARAPlannerViewDay::DrawTimeRows(CDC* pDC, const CRect& col, const COleDateTime& day, int workFromMinute,
                                       int workToMinute, BOOL bSelectable)
{
    CDARAGlobals& g = DARAGlobals();
    CDARAVisualManager* vm = CDARAVisualManager::GetInstance();
    const int m = GetMinutesPerRow();
    const int rowsPerDay = 1440 / m;
    // With the strip column, rows start 7 pixels further right: 6 for the strip and one for its
    // separator. Without it they start at col.left.
    const BOOL strips = !((m_pPlanner ? m_pPlanner->GetDrawFlags() : 0) & 0x100);
    // The lines between rows, of working time or not, at an hour or not.
    const COLORREF lines[2][2] = {{GetHourLineColor(FALSE, FALSE), GetHourLineColor(FALSE, TRUE)},
                                  {GetHourLineColor(TRUE, FALSE), GetHourLineColor(TRUE, TRUE)}};
    const COLORREF separator = GetSeparatorColor();
    const COLORREF selection = vm->GetPlannerSelectionColor(this);
    // Both ends are rounded down to a row. With 30-minute rows, 8:30 to 17:00 gives 510 / 30 = 17
    // and 1020 / 30 = 34, so rows 17 to 33 count as working.
    const int workFrom = workFromMinute / m, workTo = workToMinute / m;
    // False when the selection runs from 00:00:00 to 23:59:59, whichever end comes first, because
    // a selection made backwards keeps its later end in m_SelectionStart. The rows do not mark
    // such whole days; that is left to DrawAllDayArea.
    const BOOL partDay = !(m_SelectionStart.GetSecond() == 0 && MinuteOfDay(m_SelectionStart) == 0 &&
                           m_SelectionEnd.GetSecond() == 59 && MinuteOfDay(m_SelectionEnd) == 1439) &&
                         !(m_SelectionEnd.GetSecond() == 0 && MinuteOfDay(m_SelectionEnd) == 0 &&
                           m_SelectionStart.GetSecond() == 59 && MinuteOfDay(m_SelectionStart) == 1439);
    // std::max guards the division against a row height of zero. With 20-pixel rows, a view height
    // of 400 and an offset of 16, the loop runs from row 16 to row 35; rowsPerDay stops it at the
    // end of the day.
    const int lastRow = std::min(rowsPerDay, m_nScrollOffset + m_rectView.Height() / std::max(1, m_nRowHeight));
    // GetDayOfWeek counts from 1 for Sunday to 7 for Saturday. These two days get no working rows,
    // whatever hours are set.
    const int dow = day.GetDayOfWeek();
    const BOOL weekend = dow == 1 || dow == 7;
    // The rectangle is one pixel shorter than the row, which leaves row.bottom free for the line;
    // the next row's fill starts just below it.
    CRect row(strips ? col.left + 7 : col.left, col.top, col.right, col.top + m_nRowHeight - 1);
    for (int i = m_nScrollOffset; i < lastRow; ++i) {
        const COleDateTime time = day + COleDateTimeSpan(0, 0, i * m, 0);
        const BOOL working = !weekend && i >= workFrom && i < workTo;
        // The selection colour takes precedence over the working-time fill.
        if (bSelectable && partDay && IsDateInSelection(time))
            pDC->FillSolidRect(&row, selection);
        else if (working)
            FillDayCell(pDC, row, TRUE);
        // A line is an hour line when the row above it ends on the hour. With 30-minute rows 60 /
        // m is 2, so the lines under rows 1, 3 and 5 qualify. Rows longer than an hour would make
        // the divisor zero.
        const BOOL hourLine = (i + 1) % (60 / m) == 0;
        DARALook::Line(pDC, lines[working ? 1 : 0][hourLine ? 1 : 0], row.left, row.bottom, row.right, row.bottom);
        row.OffsetRect(0, m_nRowHeight);
    }
    if (strips) {
        // Fills the pixels the rows left free, down the full height of the column and so
        // independently of how many rows were drawn.
        pDC->FillSolidRect(CRect(col.left, col.top, col.left + 6, col.bottom), g.m_clrWindow);
        DARALook::Line(pDC, separator, col.left + 6, col.top, col.left + 6, col.bottom);
    }
}

// Does nothing without a usable device context or while the view is inactive. The header starts at
// m_rectView.left because the corner to its left belongs to DrawTimeScale.
void CDARAPlannerViewDay::OnPaint(CDC* pDC, const CRect& client)
{
    if (!pDC || !pDC->GetSafeHdc() || !m_bActive)
        return;
    PaintBelowHeader(pDC);
    if (m_nHeaderHeight > 0)
        DrawHeader(pDC, CRect(m_rectView.left, client.top, client.right, client.top + m_nHeaderHeight));
    UpdateToolTipsIfNeeded();
}

// The order matters, since later steps paint over earlier ones: OnDrawClient fills the background,
// so strips and appointments must follow it, and DrawAllDayArea must fill its cells before the
// long appointments go on top.
void CDARAPlannerViewDay::PaintBelowHeader(CDC* pDC)
{
    // Each step is virtual, so that a program can draw any part its own way.
    OnDrawClient(pDC, m_rectView);
    DrawDurationStrips(pDC);
    // Long appointments in the all-day area, short ones in the rows.
    if (m_nAllDayHeight > 0) {
        const CRect allDay(m_rectView.left, m_rectView.top - m_nAllDayHeight, m_rectView.right, m_rectView.top);
        DrawAllDayArea(pDC, allDay);
        // IntersectClipRect can only shrink the clip region. Without RestoreDC the clip for the
        // rows would be cut against the all-day area, which does not overlap them, and no short
        // appointment would show.
        const int saved = pDC->SaveDC();
        pDC->IntersectClipRect(&allDay);
        // The default date stands for no particular day, so one call covers the appointments of
        // the whole view; the rectangle decides whether long or short ones are drawn.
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
    for (int d = 1; d < days; ++d)
        DARALook::Line(pDC, separator, m_ViewRects[d].left, rect.top, m_ViewRects[d].left, rect.bottom - 1);
    // Both sides of the later comparison are cut to midnight, so plain equality finds today's cell
    // at whatever time the view is painted.
    const COleDateTime today = DARADayOf(COleDateTime::GetCurrentTime());
    for (int d = 0; d < days; ++d) {
        const COleDateTime date = DARADayOf(m_DateStart) + COleDateTimeSpan(d, 0, 0, 0);
        const CRect cell(m_ViewRects[d].left, rect.top, m_ViewRects[d].right, rect.bottom - 1);
        vm->OnDrawPlannerDayCell(pDC, this, cell, date == today, IsWholeDaySelected(d));
    }
}

// Works in two passes: the first draws unselected appointments and collects the selected ones, the
// second draws those on top. The returned bits are only filled when a date is given; otherwise the
// result is 0.
DWORD CDARAPlannerViewDay::OnDrawAppointments(CDC* pDC, CRect rect, const COleDateTime& date)
{
    const CDARAAppointmentArray* apps = GetQueryApps();
    if (!apps || apps->GetSize() == 0)
        return 0;
    // The rows take the short appointments, the all-day area the long ones.
    const BOOL inArea = CRect().IntersectRect(&rect, &m_rectView);
    const BOOL anyDate = date.GetStatus() != COleDateTime::valid || date.m_dt == 0.0;
    auto draw = [&](CDARAAppointment* app) {
        if (anyDate)
            app->OnDraw(pDC, this);  // every visible piece once
        else
            app->OnDraw(pDC, this, date);
    };
    DWORD bits = 0;
    CArray<CDARAAppointment*, CDARAAppointment*> last;  // selected ones, drawn last so that their handles lie on top
    for (INT_PTR a = 0; a < apps->GetSize(); ++a) {
        CDARAAppointment* app = apps->GetAt(a);
        if (!app || (!anyDate && !IsAppointmentInDate(*app, date)))
            continue;
        const BOOL bLong = IsLong(*app);
        // inArea is true for the rows, so equal values mean a long appointment while painting the
        // rows or a short one while painting the all-day area. Either is left to the other call.
        if (bLong == inArea)
            continue;
        // The preview shows where dragged originals go.
        const int original = GetDraggedOriginalDrawing(*app);
        // Zero means normal drawing. With 1 the appointment is drawn in the first pass in its
        // unselected look; with another value a selected appointment enters neither pass and stays
        // out of the picture.
        if (app->IsSelected() && !original)
            last.Add(app);
        const BOOL visible = anyDate || app->IsVisibleDraw(date);
        if (visible && original == 1) {
            // The flag is cleared only for this one drawing and set again at once, so the
            // selection itself survives the drag.
            app->SetSelected(FALSE);
            draw(app);
            app->SetSelected(TRUE);
        } else if (visible && !app->IsSelected()) {
            draw(app);
        }
        // Notes short appointments hidden from the rows: 2 for one whose bottom lies below the top
        // of rect, 1 for one that ends at or above it, or when rect is empty.
        if (!bLong && !anyDate && !app->IsVisibleDraw(date))
            bits |= !rect.IsRectEmpty() && rect.top < app->GetRectDraw(date).bottom ? 2 : 1;
    }
    // Runs backwards, so that the selected appointment found first is painted last and lies on top
    // of the others.
    for (INT_PTR i = last.GetSize() - 1; i >= 0; --i) {
        CDARAAppointment* app = last[i];
        if (!anyDate) {
            if (IsLong(*app)) {
                if (!app->IsVisibleDraw(date))
                    continue;
            } else {
                // With room for the resize handles above and below.
                CRect r = app->GetRectDraw(date);
                r.InflateRect(0, 5);
                if (!CRect().IntersectRect(&r, &rect))
                    continue;
            }
        }
        draw(app);
    }
    return bits;
}

// Lays out the hours from midnight on, starting above the visible part by the scrolled amount.
// Whatever reaches above firstTop is skipped or covered by the corner fill, which therefore has to
// come after the loop.
void CDARAPlannerViewDay::DrawTimeScale(CDC* pDC, CRect rect, BOOL bShowMarker)
{
    CDARAGlobals& g = DARAGlobals();
    CDARAVisualManager* vm = CDARAVisualManager::GetInstance();
    const int m = GetMinutesPerRow();
    const int rowsPerHour = 60 / m;
    const BOOL is24 = IsTimeFormat24Hours();
    CString am, pm;
    if (!is24) {
        am = GetTimeDesignator(TRUE);
        pm = GetTimeDesignator(FALSE);
        am.MakeLower();
        pm.MakeLower();
    }
    const CString sep = GetTimeSeparator();
    COLORREF lineColour = g.m_clrWindow;
    // The look returns the text colour and may replace the line colour through the pointer;
    // otherwise the window colour stays.
    const COLORREF textColour = vm->OnFillPlannerTimeBar(pDC, this, rect, &lineColour);
    const COLORREF oldText = pDC->SetTextColor(textColour);
    const int oldMode = pDC->SetBkMode(TRANSPARENT);
    const UINT format = m == 60 ? DT_RIGHT | DT_VCENTER | DT_SINGLELINE : DT_RIGHT | DT_SINGLELINE;
    CFont* font = GetFont(FALSE);
    CFont* oldFont = pDC->SelectObject(font);
    // Shorter rows: the hour in print twice as high beside its minutes.
    LOGFONT lf = {};
    if (font)
        font->GetLogFont(&lf);
    // lfHeight may be negative, which asks for a character height instead of a cell height.
    // Doubling keeps the sign and with it the meaning.
    lf.lfHeight *= 2;
    CFont large;
    large.CreateFontIndirect(&lf);

    // Rows above firstTop lie under the caption row and the all-day area.
    const int firstTop = rect.top + m_nHeaderHeight + m_nAllDayHeight;
    // With 30-minute rows of 20 pixels and an offset of 16, y starts at firstTop - 321. Eight
    // hours of 40 pixels further down, 8:00 begins at firstTop - 1, on the line that closes the
    // corner.
    int y = firstTop - m_nScrollOffset * m_nRowHeight - 1;
    if (bShowMarker) {
        // In the same example 9:30 lies 9.5 * 20 * 2 = 380 pixels below midnight, which puts the
        // marker at firstTop + 59. It is drawn before the hours, so their lines and text stay on
        // top.
        const int markerY =
            Round((m_dtTimeMarker.GetHour() + m_dtTimeMarker.GetMinute() / 60.0) * m_nRowHeight * rowsPerHour) + y;
        const int depth = rowsPerHour < 2 ? m_nRowHeight / 4 : m_nRowHeight / 2;
        DrawTimeMarker(pDC, CRect(rect.left + 5, markerY - depth, rect.right, markerY));
    }
    // Width of the minutes column: room for three digits in the normal font, but at least 18
    // pixels.
    const int cx = std::max(18, static_cast<int>(pDC->GetTextExtent(CString(L"000")).cx));
    BOOL firstVisible = TRUE;
    for (int h = 0; h < 24; ++h) {
        const CRect block(rect.left + 5, y, rect.right - 5, y + m_nRowHeight * rowsPerHour);
        if (block.bottom >= firstTop) {
            // Only rows shorter than half an hour get lines inside the hour: 15-minute rows have
            // three, as wide as the minutes column.
            if (rowsPerHour > 2)
                for (int r = 1; r < rowsPerHour; ++r) {
                    const int ty = block.top + r * m_nRowHeight;
                    if (ty >= firstTop)
                        DARALook::Line(pDC, lineColour, block.right - cx, ty, block.right, ty);
                }
            DARALook::Line(pDC, lineColour, block.left, block.bottom, block.right, block.bottom);
        }
        // An hour that is partly scrolled away still gets its label; the piece above firstTop is
        // painted over later.
        if (block.top >= firstTop || block.bottom > firstTop) {
            if (rowsPerHour == 1) {
                CRect text = block;
                pDC->DrawText(DARAGetHourLabel(h, is24, TRUE, sep, am, pm), &text, format);
            } else {
                // The first hour in view names its half of the day too.
                const BOOL shown = block.top >= firstTop - 1;
                CString minutes;
                // firstVisible stays set until an hour starts in view, so a half-hidden hour at
                // the top does not use up the am or pm. The tolerance of one pixel in shown
                // matches the - 1 in the start of y.
                const CString number = DARAGetHourLabel(h, is24, FALSE, sep, am, pm, &minutes, shown && firstVisible);
                if (shown)
                    firstVisible = FALSE;
                CRect right(block.right - cx, block.top, block.right, block.top + m_nRowHeight);
                pDC->DrawText(minutes, &right, DT_CENTER | DT_SINGLELINE);
                CFont* normal = pDC->SelectObject(&large);
                CRect left(block.left, block.top, right.left, block.bottom);
                pDC->DrawText(number, &left, format);
                // The next hour's minutes need the normal font again, and large must not be
                // selected in the context when it is destroyed at the end of the method.
                pDC->SelectObject(normal);
            }
        }
        y = block.bottom;
    }
    // The corner above the rows is time scale too, closed by a line.
    COLORREF cornerLine = lineColour;
    // Passes a colour variable of its own, so that the call cannot change lineColour, which the
    // two closing lines still use.
    vm->OnFillPlannerTimeBar(pDC, this, CRect(rect.left, rect.top, rect.right, firstTop), &cornerLine);
    DARALook::Line(pDC, lineColour, rect.left, firstTop - 1, rect.right - 5, firstTop - 1);
    DARALook::Line(pDC, lineColour, rect.right - 1, rect.top, rect.right - 1, rect.bottom);
    // The arrows to hidden appointments stand on the time scale.
    OnDrawUpDownIcons(pDC);
    pDC->SelectObject(oldFont);
    pDC->SetBkMode(oldMode);
    pDC->SetTextColor(oldText);
}

void CDARAPlannerViewDay::DrawTimeMarker(CDC* pDC, CRect rect)
{
    CDARAVisualManager::GetInstance()->OnDrawPlannerTimeMarker(pDC, this, rect);
}

void CDARAPlannerViewDay::DrawHeader(CDC* pDC, CRect rect)
{
    const int days = std::min<int>(GetViewDays(), static_cast<int>(m_ViewRects.GetSize()));
    if (days <= 0)
        return;
    CDARAVisualManager* vm = CDARAVisualManager::GetInstance();
    const int saved = pDC->SaveDC();
    DrawHeaderBackground(pDC, rect, m_ViewRects[0].Width());
    pDC->SetBkMode(TRANSPARENT);
    const COleDateTime today = DARADayOf(COleDateTime::GetCurrentTime());
    SelectCaptionFont(pDC);  // the saved state puts the font back
    // Runs with the caption font already selected and before the loop, where two-line captions
    // read m_strCaptionFormat.
    CheckCaptionFormat(pDC);
    const BOOL twoLines = m_pPlanner && (m_pPlanner->GetDrawFlags() & 0x800);
    for (int d = 0; d < days; ++d) {
        const COleDateTime day = DARADayOf(m_DateStart) + COleDateTimeSpan(static_cast<double>(d));
        const CRect cell(m_ViewRects[d].left, rect.top, m_ViewRects[d].right, rect.bottom);
        vm->SetPlannerMode(1);
        // The cell goes first: it supplies the text colour and would otherwise cover the caption.
        const COLORREF colour = DrawCaptionCell(pDC, cell, day == today, FALSE, FALSE);
        if (!twoLines) {
            DrawCaptionDate(pDC, cell, day, colour, 1, FALSE);
            continue;
        }
        const CString text = DARAFormatDate(day, m_strCaptionFormat);
        const int lineBreak = text.Find(L'\n');
        if (lineBreak < 0) {
            DrawCaptionText(pDC, cell, text, colour, 0, FALSE);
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

// Finds the stretch of an appointment's rectangle that matches its real times, since the rectangle
// covers whole rows. A part without the start or finish edge counts from midnight or up to
// midnight.
CRect CDARAPlannerViewDay::GetDurationStrip(const CDARAAppointment& app, const CDARAAppointmentDrawPart& part,
                                            BOOL& bZero) const
{
    const int m = GetMinutesPerRow();
    const CRect& r = part.m_Rect;
    // Seconds do not show: an appointment shorter than a minute is a point.
    const int startMin = (part.m_Edges & CDARAAppointmentDrawPart::EdgeStart) ? MinuteOfDay(app.GetStart()) : 0;
    int endMin = (part.m_Edges & CDARAAppointmentDrawPart::EdgeFinish) ? MinuteOfDay(app.GetFinish()) : 1440;
    // When one part holds both edges but the finish falls on another day, it ends at midnight. For
    // 22:00 to 0:00 the finish would otherwise count as minute 0, before the start.
    if ((part.m_Edges & CDARAAppointmentDrawPart::EdgeFinish) && !IsOneDay(app.GetStart(), app.GetFinish()) &&
        (part.m_Edges & CDARAAppointmentDrawPart::EdgeStart))
        endMin = 1440;
    // Example with 30-minute rows: 9:10 to 10:15 gives a = 18.33 and b = 20.5, so the rectangle
    // spans rows 18 to 21. At a height of 60 a row is 20 pixels, and the strip starts 7 pixels
    // below the top and ends 10 above the bottom.
    const double a = static_cast<double>(startMin) / m, b = static_cast<double>(endMin) / m;
    const double ta = std::floor(a), tb = std::ceil(b);
    // With no time to show, the result is a rectangle of zero height at the top edge, and bZero
    // tells the caller so. This also keeps tb - ta from being zero in the division below.
    bZero = app.GetStart() == app.GetFinish() || tb <= ta || endMin <= startMin;
    if (bZero)
        return CRect(r.left, r.top, r.left + 6, r.top);
    const double unit = (r.bottom - r.top) / (tb - ta);
    return CRect(r.left, r.top + Round(unit * (a - ta)), r.left + 6, r.bottom - Round(unit * (tb - b)));
}

