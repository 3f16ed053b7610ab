// The week view: Monday to Wednesday in the left column, Thursday, Friday
// and the weekend (Saturday over Sunday) in the right one; each day lays
// out its own lines of appointments.
#include "officeui/planner/DARAPlannerView.h"
#include "officeui/foundation/DARAGlobals.h"
#include "officeui/foundation/DARAVisualManager.h"
#include "officeui/planner/DARAPlannerHelpers.h"
#include "officeui/planner/DARAPlannerManagerCtrl.h"

#include <algorithm>

IMPLEMENT_DYNCREATE(CDARAPlannerViewWeek, CDARAPlannerViewCells)

CDARAPlannerViewWeek::CDARAPlannerViewWeek()
{
    // Seven days counted to their last second: six whole days plus 23:59:59.
    m_DateEnd = m_DateStart + COleDateTimeSpan(6, 23, 59, 59);
}

COleDateTime CDARAPlannerViewWeek::CalculateWeekStart(const COleDateTime& date) const
{
    // Always a Monday, whatever the first day of the week: the weekend
    // shares the last cell.
    return DARADayOf(GetFirstDayOfWeekDate(date, 2));
}

COleDateTime CDARAPlannerViewWeek::CalculateDateStart(const COleDateTime& date) const
{
    return CalculateWeekStart(date);
}

void CDARAPlannerViewWeek::Attach(CDARAPlannerManagerCtrl* pPlanner, CDARAPlannerView* pPrevious)
{
    AttachCells(pPlanner, pPrevious, 7);
}

void CDARAPlannerViewWeek::SetDate(const COleDateTime& date)
{
    const COleDateTime day = DARADayOf(date);
    SetRange(CalculateDateStart(day), 7);
    CDARAPlannerView::SetDate(day);
    SetSelection(day, day, FALSE);
}

void CDARAPlannerViewWeek::AdjustRects(const CRect&)
{
    StartScrollBar(1, 50);
}

// Appends seven rectangles in day order, Monday first, and painting indexes them by day. It does
// not empty m_ViewRects, which must be empty beforehand: painting stops when the count differs
// from the number of days.
void CDARAPlannerViewWeek::AdjustDayRects()
{
    const CRect& view = m_rectView;
    const int w = view.Width() / 2, h = view.Height() / 3;
    CRect cell(view.left, view.top, view.left + w, view.top + h);
    for (int i = 0; i < 6; ++i) {
        // The fourth cell opens the right column one pixel further on; that pixel column holds the
        // vertical separator.
        if (i == 3)
            cell = CRect(view.left + w + 1, view.top, view.right, view.top + h);
        // The one-pixel gaps are not taken off the height, so the last cell of a column ends at
        // the view's edge: with a height of 300 from top 0, cells start at 0, 101 and 202, and the
        // third would otherwise end at 302.
        if (i == 2 || i == 5)
            cell.bottom = view.bottom;
        if (i == 5) {
            // Saturday and Sunday share the cell with a one-pixel gap: 202 to 300 splits into 202
            // to 251 and 252 to 300.
            const int middle = cell.top + cell.Height() / 2;
            m_ViewRects.Add(CRect(cell.left, cell.top, cell.right, middle));
            m_ViewRects.Add(CRect(cell.left, middle + 1, cell.right, cell.bottom));
        } else {
            m_ViewRects.Add(cell);
        }
        cell.OffsetRect(0, h + 1);
    }
}

void CDARAPlannerViewWeek::AdjustAppointments()
{
    if (!PrepareAppointments())
        return;
    const CDARAAppointmentArray& apps = *GetQueryApps();
    const int lineHeight = m_nRowHeight + 2;
    // The drag preview's appointments, then the window's: unsorted, each
    // day on its own.
    std::vector<CDARAAppointment*> ordered;
    // Rotates the list by the number of the window's own appointments: with 3 own out of 5, the
    // order is 3, 4, 0, 1, 2. Without a preview the order stays as it is, and an empty list never
    // reaches the modulo.
    const INT_PTR count = apps.GetSize(), own = std::min(count, m_pPlanner->m_arQueryApps.GetSize());
    for (INT_PTR k = 0; k < count; ++k)
        ordered.push_back(apps[(k + own) % count]);
    DayLists days;
    CollectDays(ordered, days);
    for (int i = 0; i < 7; ++i) {
        const COleDateTime day = DARADayOf(m_DateStart) + COleDateTimeSpan(static_cast<double>(i));
        const CRect c = GetLinesRect(i);
        // The line counter starts again for each day, so an appointment listed under several days
        // gets a rectangle for each, possibly on different lines.
        int n = 0;
        for (CDARAAppointment* app : days[static_cast<size_t>(i)]) {
            const int top = c.top + n++ * lineHeight;
            app->SetRectDraw(CRect(c.left, top, c.right, top + m_nRowHeight), day);
        }
        CheckVisibleLines(day, c, days[static_cast<size_t>(i)]);
    }
    // A cell's lines run downwards only: whatever is hidden is below.
    CheckUpDownIcons(TRUE);
    // The rectangles have changed, so the tooltips wait for an update, which OnPaint asks for
    // after drawing.
    m_bUpdateToolTipInfo = TRUE;
}

// Expects a date without a time of day, since Sunday is recognised by equality with midnight. A
// key other than up, down or left counts as right.
COleDateTime CDARAPlannerViewWeek::MoveByArrow(const COleDateTime& end, UINT nChar) const
{
    if (nChar == VK_UP || nChar == VK_DOWN)
        return end + COleDateTimeSpan(nChar == VK_UP ? -1.0 : 1.0);
    // Three days step between the columns; leaving the week skips one day
    // more for the weekend's shared cell.
    const COleDateTime last = DARADayOf(m_DateStart) + COleDateTimeSpan(6.0);
    COleDateTime h = end;
    // Sunday steps as if it were Saturday, so left from either one gives Wednesday.
    if (h == last)
        h = h - COleDateTimeSpan(1.0);
    h = h + COleDateTimeSpan(nChar == VK_LEFT ? -3.0 : 3.0);
    // Friday plus three is the next Monday, and the extra day makes it Tuesday, the same row of
    // the left column. Leftwards, Monday minus three is Friday and becomes Thursday.
    if (h < m_DateStart)
        h = h - COleDateTimeSpan(1.0);
    else if (h > last)
        h = h + COleDateTimeSpan(1.0);
    return h;
}

void CDARAPlannerViewWeek::GetCaptionFormatStrings(CArray<CString, const CString&>& pictures) const
{
    DARAGetWeekCaptionFormats(m_pPlanner ? m_pPlanner->GetDrawFlags() : 0, pictures);
}

void CDARAPlannerViewWeek::OnDrawClient(CDC* pDC, const CRect& rect)
{
    if (m_ViewRects.GetSize() != GetViewDays())
        return;
    pDC->FillSolidRect(&rect, DARAGlobals().m_clrFace);
    CPen pen(PS_SOLID, 0, GetSeparatorColor());
    CPen* oldPen = pDC->SelectObject(&pen);
    pDC->MoveTo(m_ViewRects[0].right, rect.top);
    pDC->LineTo(m_ViewRects[0].right, rect.bottom);
    for (INT_PTR i = 1; i < m_ViewRects.GetSize(); ++i) {
        const CRect& r = m_ViewRects[i];
        // Monday and Thursday head their columns and need no line above them.
        if (r.top == m_rectView.top)
            continue;
        // One pixel above the cell is the gap left by AdjustDayRects, so the line covers neither
        // neighbour.
        pDC->MoveTo(r.left, r.top - 1);
        pDC->LineTo(r.right, r.top - 1);
    }
    // The pen must leave the device context before its destructor deletes it at the end of the
    // method.
    pDC->SelectObject(oldPen);

    // The cells and their captions.
    CFont* oldFont = SelectCaptionFont(pDC);
    // Comes after the caption font is selected, so that the date picture is chosen with that font
    // in the device context.
    CheckCaptionFormat(pDC);
    const CString& picture = m_strCaptionFormat;
    const BOOL compact = m_pPlanner && (m_pPlanner->GetDrawFlags() & 0x800);
    for (int i = 0; i < 7; ++i) {
        const COleDateTime day = DARADayOf(m_DateStart) + COleDateTimeSpan(static_cast<double>(i));
        const CRect& r = m_ViewRects[i];
        DrawCell(pDC, r, day, TRUE);
        const CRect caption(r.left, r.top, r.right, r.top + m_nRowHeight);
        const CString text = DARAFormatDate(day, picture);
        const int lineBreak = text.Find(L'\n');
        if (!compact || lineBreak < 0) {
            DrawCaption(pDC, caption, day, text, compact ? 0 : 2);
            continue;
        }
        // The day number at the left, the day name in the middle.
        const COLORREF colour = DrawCaption(pDC, caption, day, text.Left(lineBreak), 0);
        // DrawCaption has returned the text colour for the number; the name reuses it and is
        // highlighted only when the day is both today and selected.
        const BOOL highlight = day == DARADayOf(COleDateTime::GetCurrentTime()) && IsDateInSelection(day);
        DrawCaptionText(pDC, caption, text.Mid(lineBreak + 1), colour, 1, highlight);
    }
    if (oldFont)
        pDC->SelectObject(oldFont);
}

void CDARAPlannerViewWeek::OnPaint(CDC* pDC, const CRect& client)
{
    if (!pDC || !pDC->GetSafeHdc() || !m_bActive || m_ViewRects.GetSize() != GetViewDays())
        return;
    pDC->SetBkMode(TRANSPARENT);
    OnDrawClient(pDC, client);
    DrawAppointmentsAndIcons(pDC);
    UpdateToolTipsIfNeeded();
}
