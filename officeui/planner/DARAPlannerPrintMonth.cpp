// The month page: a row of weekday names, a row of cells per week with the
// weekend optionally sharing a column, optional week labels at the left,
// and each day's appointments stacked in its cell.
#include "officeui/planner/DARAPlannerPrint.h"
#include "classlib/View.h"
#include "officeui/planner/DARAPlannerHelpers.h"
#include "officeui/planner/DARAPlannerManagerCtrl.h"

// Computes the dates, cells and headings of a printed page of whole weeks, then draws them.
// CalcDayRects stores one rectangle per day in m_arDayRects in date order, so index i stands for
// m_DateStart plus i days, and the drawing methods depend on that. AdjustLayout has to cut the
// margins from m_rectApps before the cells are computed; OnPrint later finds the two strips again
// by stepping back out from m_rectApps. With m_bCompressWeekend set there are still seven
// rectangles a week, but in six columns.
IMPLEMENT_DYNCREATE(CDARAPlannerPrintMonth, CDARAPlannerPrint)

COleDateTime CDARAPlannerPrintMonth::GetWeekStart(const COleDateTime& date, int nDayOfWeek) const
{
    // nDayOfWeek counts from 1 for Sunday. A compressed week can't begin on Sunday, because
    // Saturday and Sunday must follow each other within one week to share a column, so it begins
    // on Monday instead.
    if (m_bCompressWeekend && nDayOfWeek == 1)
        nDayOfWeek = 2;
    return DARADayOf(GetFirstDayOfWeekDate(DARADayOf(date), nDayOfWeek));
}

// Uses GetWeekStart, so m_bCompressWeekend has to be set before this runs. The range test counts
// both end days: the 1st to the 14th is 13 + 1 = 14 and is kept.
void CDARAPlannerPrintMonth::SetDates(const COleDateTime& date)
{
    // The view's own range of two weeks or more stays; else five weeks
    // from the week of the first of the month.
    if (m_DateStart.m_dt != 0.0 && m_DateEnd.m_dt != 0.0 &&
        (DARADayOf(m_DateEnd) - DARADayOf(m_DateStart)).GetTotalDays() + 1 >= 14.0)
        return;
    const int first = CDARAPlannerManagerCtrl::GetFirstDayOfWeek();
    m_DateStart = GetWeekStart(COleDateTime(date.GetYear(), date.GetMonth(), 1, 0, 0, 0), first + 1);
    // 34 days and 23:59:59 after the start is the last second of the 35th day, which makes five
    // full weeks.
    m_DateEnd = m_DateStart + COleDateTimeSpan(34, 23, 59, 59);
}

void CDARAPlannerPrintMonth::GetCaptionFormatStrings(CArray<CString, const CString&>& pictures) const
{
    pictures.RemoveAll();
    pictures.Add(L"dddd");
    pictures.Add(L"ddd");
}

CString CDARAPlannerPrintMonth::GetPageHeaderText() const
{
    // The months the page mostly shows, not those of a few days at its ends.
    COleDateTime d1 = DARADayOf(m_DateStart), d2 = DARADayOf(m_DateEnd);
    // If one week in from an end is already another month, that month is named instead. A page
    // from 28 September to 1 November gives 5 October and 25 October, so the heading names October
    // alone.
    if ((d1 + COleDateTimeSpan(7.0)).GetMonth() != d1.GetMonth())
        d1 = d1 + COleDateTimeSpan(7.0);
    if ((d2 - COleDateTimeSpan(7.0)).GetMonth() != d2.GetMonth())
        d2 = d2 - COleDateTimeSpan(7.0);
    CString text = DARAFormatDate(d1, L"MMMM yyyy");
    if (d2.GetMonth() != d1.GetMonth())
        text += L" -\r" + DARAFormatDate(d2, L"MMMM yyyy");
    return text;
}

// Takes the weekday row off the top and, with flag 0x200, the week label strip off the left. What
// is left of m_rectApps is the area that CalcDayRects divides.
void CDARAPlannerPrintMonth::AdjustLayout(CDC*, const CRect&)
{
    m_nWeekdaysHeight = m_nRowHeight;
    m_nWeekLabelsWidth = (m_dwDrawFlags & 0x200) ? m_nRowHeight : 0;
    m_rectApps.left += m_nWeekLabelsWidth;
    m_rectApps.top += m_nRowHeight;
}

void CDARAPlannerPrintMonth::CalcDayRects()
{
    // The extra 0.5 keeps the cast from losing a day when the difference falls just short of a
    // whole number: 34 gives 35.5 and so 35 days. Days beyond the last whole week get no cell.
    const int days = static_cast<int>((DARADayOf(m_DateEnd) - DARADayOf(m_DateStart)).GetTotalDays() + 1.5);
    const int weeks = days / 7;
    if (weeks <= 0)
        return;
    const int sx = m_szScale.cx, sy = m_szScale.cy;
    const CRect& body = m_rectApps;
    const int columns = m_bCompressWeekend ? 6 : 7;
    // The step from cell to cell is the rounded share, and the gap for the line is taken out of
    // the cell. With a width of 1000, seven columns and a gap of 2, cells are 141 wide and start
    // 143 apart; the last would end at 999 and is stretched to 1000.
    const int cellW = Round(static_cast<double>(body.Width()) / columns) - sx;
    const int cellH = Round(static_cast<double>(body.Height()) / weeks) - sy;
    const int first = CDARAPlannerManagerCtrl::GetFirstDayOfWeek();
    // Same shift from Sunday to Monday as in GetWeekStart; the two must agree or the weekend
    // halves would land on the wrong dates.
    const int offset = m_bCompressWeekend && first == 0 ? 1 : first;
    for (int i = 0; i < weeks; ++i) {
        const int top = body.top + i * (cellH + sy);
        const int bottom = i == weeks - 1 ? body.bottom : top + cellH;
        CRect cell(body.left, top, body.left + cellW, bottom);
        int saturdayBottom = top;
        for (int j = 0; j < 7; ++j) {
            // With Monday first, offset is 1, so j = 5 gives -1 and j = 6 gives 0. In a compressed
            // week offset is at least 1, so Sunday comes right after Saturday in the same row.
            const int w = offset + j - 7;  // -1 Saturday, 0 Sunday
            const BOOL saturday = m_bCompressWeekend && w == -1;
            if (saturday) {
                cell.top = top;
                cell.bottom = saturdayBottom = top + cellH / 2;
                // Saturday is in the last column here. Sunday inherits the stretched right edge,
                // since the cell isn't moved between the two.
                if (j == 5)
                    cell.right = body.right;
            } else if (m_bCompressWeekend && w == 0) {
                cell.top = saturdayBottom + sy;
                cell.bottom = bottom;
            } else {
                cell.top = top;
                cell.bottom = bottom;
                if (!m_bCompressWeekend && j == 6)
                    cell.right = body.right;
            }
            m_arDayRects.Add(cell);
            // Staying put after Saturday is what places Sunday beneath it in the same column.
            if (!saturday)
                cell.OffsetRect(cellW + sx, 0);
        }
    }
}

void CDARAPlannerPrintMonth::AdjustAppointments()
{
    StackAppointments(TRUE);
}

void CDARAPlannerPrintMonth::OnPrint(CDC* pDC, CPrintInfo* pInfo)
{
    CDARAPlannerPrint::OnPrint(pDC, pInfo);
    if (!pDC || !pDC->GetSafeHdc())
        return;
    const CRect& body = m_rectApps;
    if (m_nWeekLabelsWidth != 0)
        OnDrawWeekLabels(pDC, CRect(body.left - m_nWeekLabelsWidth, body.top, body.left, body.bottom));
    CFont* old = pDC->SelectObject(&m_Font);
    const int mode = pDC->SetBkMode(TRANSPARENT);
    OnDrawClient(pDC);
    if (m_nWeekdaysHeight != 0)
        OnDrawWeekdays(pDC, CRect(body.left, body.top - m_nWeekdaysHeight, body.right, body.top));
    OnDrawAppointments(pDC, CRect(0, 0, 0, 0), COleDateTime());
    pDC->SetBkMode(mode);
    pDC->SelectObject(old);
    // The frame takes in the weekday row but not the week labels, and is drawn last, over the
    // edges of the earlier fills.
    DrawFrame(pDC, CRect(body.left, body.top - m_nWeekdaysHeight, body.right, body.bottom));
}

void CDARAPlannerPrintMonth::OnDrawClient(CDC* pDC)
{
    const INT_PTR days = m_arDayRects.GetSize();
    if (days < 7)
        return;
    const int sx = m_szScale.cx, sy = m_szScale.cy;
    const CRect& body = m_rectApps;
    // The first week's cells give the column lines for the whole height. In a compressed week
    // Sunday has Saturday's left edge and merely repeats its line.
    for (int k = 1; k < 7; ++k)
        Line(pDC, m_arDayRects[k].left - sx, body.top, m_arDayRects[k].left - sx, body.bottom);
    for (INT_PTR w = 0; w + 6 < days; w += 7) {
        // The seventh day reaches the bottom of its row in both layouts, as a half-height Saturday
        // can't come seventh.
        Line(pDC, body.left, m_arDayRects[w + 6].bottom, body.right, m_arDayRects[w + 6].bottom);
        if (m_bCompressWeekend)
            for (INT_PTR k = w; k < w + 6; ++k)
                if (m_arDayRects[k].right == m_arDayRects[k + 1].right) {
                    Line(pDC, m_arDayRects[k].left, m_arDayRects[k].bottom, m_arDayRects[k].right,
                         m_arDayRects[k].bottom);
                    break;
                }
    }
    CFont* old = (m_dwDrawFlags & 0x400) ? pDC->SelectObject(&m_FontBold) : nullptr;
    for (INT_PTR i = 0; i < days; ++i) {
        const CRect& r = m_arDayRects[i];
        // A cell too low for a caption row, such as half of a weekend cell on a crowded page, goes
        // without one.
        if (r.Height() < m_nRowHeight - 2 * sy)
            continue;
        const COleDateTime date = DARADayOf(m_DateStart) + COleDateTimeSpan(static_cast<double>(i));
        const CRect caption(r.left, r.top, r.right, r.top + m_nRowHeight + sy);
        const CString text = DARAGetMonthCellCaption(pDC, date, i == 0, r.Width(), (m_dwDrawFlags & 0x800) != 0);
        // Days outside the month of m_Date get the darker caption.
        CBrush* brush = date.GetMonth() != m_Date.GetMonth() ? &m_brDarkGray : &m_brGray;
        OnDrawCaptionText(pDC, caption, text, FALSE, TRUE, brush);
    }
    if (old)
        pDC->SelectObject(old);
}

void CDARAPlannerPrintMonth::OnDrawWeekdays(CDC* pDC, const CRect& rect)
{
    if (m_arDayRects.GetSize() == 0)
        return;
    const int w = m_arDayRects[0].Width();
    OnDrawCaptionBackground(pDC, rect, w);
    // Only the names matter, so the week of m_Date serves for all rows. The loop doesn't change
    // day itself; moving it on is left to DARANextWeekdayName.
    COleDateTime day = GetWeekStart(m_Date, CDARAPlannerManagerCtrl::GetFirstDayOfWeek() + 1);
    const int count = m_bCompressWeekend ? 6 : 7;
    CRect box(rect.left, rect.top, rect.left + w, rect.bottom);
    for (int j = 0; j < count; ++j) {
        const CString name = DARANextWeekdayName(day, m_bCompressWeekend, m_strCaptionFormat);
        OnDrawCaptionText(pDC, box, name, TRUE, TRUE, &m_brGray);
        box.OffsetRect(w + m_szScale.cx, 0);
    }
}

void CDARAPlannerPrintMonth::OnDrawWeekLabels(CDC* pDC, const CRect& rect)
{
    if (rect.IsRectEmpty() || m_arDayRects.GetSize() < 7)
        return;
    const int sx = m_szScale.cx, sy = m_szScale.cy;
    CFont* old = pDC->SelectObject(&m_Font);
    // 1.5 times the width, without losing the half.
    const BOOL narrow = pDC->GetTextExtent(CString(L"AAA 00 - AAA 00")).cx * 3 >
                        2 * (m_arDayRects[0].Height() - m_nRowHeight - sy);
    const CString month = narrow ? CString(L"M") : CString(L"MMM");
    const CString separator = narrow ? GetDateSeparator() : CString(L" ");
    const BOOL dayFirst = IsDayFirstInDateFormat();
    const CString full = dayFirst ? L"d" + separator + month : month + separator + L"d";
    pDC->SelectObject(&m_FontVert);
    const COLORREF colour = pDC->SetTextColor(m_clrText);
    const int mode = pDC->SetBkMode(TRANSPARENT);
    for (INT_PTR w = 0; w + 6 < m_arDayRects.GetSize(); w += 7) {
        const CRect* ref = &m_arDayRects[w];
        // Differing tops mean the week opens with the stacked Saturday and Sunday. The third day
        // has the full row height, which the label needs.
        if (m_bCompressWeekend && m_arDayRects[w].top != m_arDayRects[w + 1].top)
            ref = &m_arDayRects[w + 2];
        CRect label(rect.left - sy, ref->top + sy + m_nRowHeight, rect.right, ref->bottom);
        if (label.Height() <= 0)
            continue;
        pDC->FillRect(&label, &m_brGray);
        Line(pDC, label.left, label.top, label.right, label.top);
        Line(pDC, label.left, label.top, label.left, label.bottom);
        Line(pDC, label.left, label.bottom, label.right, label.bottom);
        label.DeflateRect(sx, sy);
        const COleDateTime a = DARADayOf(m_DateStart) + COleDateTimeSpan(static_cast<double>(w));
        const COleDateTime b = a + COleDateTimeSpan(6.0);
        const BOOL same = a.GetMonth() == b.GetMonth();
        // Within one month the month is written once, on the side the date order calls for: "3 - 9
        // Mar" or "Mar 3 - 9". Across two months both dates carry it.
        const CString first = same ? (dayFirst ? CString(L"d") : full) : full;
        const CString last = same ? (dayFirst ? full : CString(L"d")) : full;
        const CString text = DARAFormatDate(a, first) + L" - " + DARAFormatDate(b, last);
        const CSize extent = pDC->GetTextExtent(text);
        // The text is turned, so its height is centred across the strip and its length along it,
        // starting from the bottom. A length of 60 in a height of 100 starts 20 above the bottom
        // edge.
        const int x = label.left + (label.Width() - extent.cy) / 2;
        const int y = label.bottom - (label.Height() - extent.cx) / 2;
        pDC->TextOut(x, y, text);
    }
    pDC->SetBkMode(mode);
    pDC->SetTextColor(colour);
    pDC->SelectObject(old);
}
