// Painting of the month view: the week bar, grid lines, cells whose months
// alternate their look, day captions, the header of day names, then the
// appointments and the more indicators.
#include "officeui/planner/DARAPlannerView.h"
#include "officeui/foundation/DARAGlobals.h"
#include "officeui/foundation/DARAVisualManager.h"
#include "officeui/planner/DARAPlannerHelpers.h"
#include "officeui/planner/DARAPlannerManagerCtrl.h"

#include <algorithm>

namespace {

// Paints the month view from the rectangles that layout left in m_ViewRects and m_arWeekBarRects.
// OnPaint goes from back to front: week bar, day cells with their grid, header, then appointments
// and icons over the cells. Colours and backgrounds come from the visual manager, and the cell
// drawing hands back the text colour for the caption that follows. Pens, fonts and text colour
// selected on the way are put back before the drawing methods return.
void PlannerViewMonthDrawLine(CDC* pDC, int x1, int y1, int x2, int y2)
{
    pDC->MoveTo(x1, y1);
    pDC->LineTo(x2, y2);
}

}  // namespace

// Pictures for the header's day names, the full name before the abbreviated one.
void CDARAPlannerViewMonth::GetCaptionFormatStrings(CArray<CString, const CString&>& pictures) const
{
    pictures.RemoveAll();
    pictures.Add(L"dddd");
    pictures.Add(L"ddd");
}

// OnDrawClient sets bFirst for the first shown day alone.
CString CDARAPlannerViewMonth::GetCellCaption(CDC* pDC, const COleDateTime& day, BOOL bFirst, int width) const
{
    return DARAGetMonthCellCaption(pDC, day, bFirst, width, m_pPlanner && (m_pPlanner->GetDrawFlags() & 0x800));
}

void CDARAPlannerViewMonth::OnPaint(CDC* pDC, const CRect& client)
{
    if (!pDC || !pDC->GetSafeHdc() || !m_bActive)
        return;
    pDC->SetBkMode(TRANSPARENT);
    if (m_nWeekBarWidth != 0)
        DrawWeekBar(pDC, CRect(client.left, client.top, client.left + m_nWeekBarWidth, client.bottom));
    OnDrawClient(pDC, m_rectView);
    if (m_nHeaderHeight != 0)
        DrawHeader(pDC, CRect(m_rectView.left, client.top, client.right, client.top + m_nHeaderHeight));
    // Has to follow OnDrawClient, whose background fill would wipe the appointments out.
    DrawAppointmentsAndIcons(pDC);
    UpdateToolTipsIfNeeded();
}

void CDARAPlannerViewMonth::DrawHeaderBackground(CDC* pDC, CRect rect, int nStep)
{
    CDARAVisualManager* vm = CDARAVisualManager::GetInstance();
    vm->OnFillPlannerHeader(pDC, this, rect, nullptr);
    // Without a column width there is nothing to divide, and the fill is all that is drawn.
    if (nStep <= 0)
        return;
    CRect cell(rect.left, rect.top, rect.left + nStep, rect.bottom);
    cell.DeflateRect(1, 1);
    // Marks sit at the right end of a column, and the margin of 4 keeps one from being drawn after
    // the last. With a step of 99 in a header 700 wide they fall at 98, 198 and so on to 598; 698
    // is past 696 and ends the loop, six marks for seven columns.
    for (; cell.right < rect.right - 4; cell.OffsetRect(nStep + 1, 0))
        vm->OnDrawPlannerTimeLine(pDC, this, CRect(cell.right, cell.top + 2, cell.right + 2, cell.bottom - 2));
}

void CDARAPlannerViewMonth::OnDrawClient(CDC* pDC, const CRect& rect)
{
    const int days = GetViewDays();
    // Rectangles from a layout with another number of days would be indexed wrongly, so nothing is
    // drawn until they match.
    if (m_ViewRects.GetSize() != days)
        return;
    const COleDateTime today = DARADayOf(COleDateTime::GetCurrentTime());
    const int weeks = days / 7;

    pDC->FillSolidRect(&rect, DARAGlobals().m_clrFace);
    CPen pen(PS_SOLID, 0, GetSeparatorColor());
    CPen* oldPen = pDC->SelectObject(&pen);
    // The line goes into the pixel left free before a cell. The first column needs one only when a
    // week bar stands to its left.
    for (int k = m_nWeekBarWidth == 0 ? 1 : 0; k < 7; ++k)
        PlannerViewMonthDrawLine(pDC, m_ViewRects[k].left - 1, rect.top, m_ViewRects[k].left - 1, rect.bottom);
    for (int w = 0; w < weeks; ++w) {
        const CRect& last = m_ViewRects[w * 7 + 6];
        PlannerViewMonthDrawLine(pDC, rect.left, last.bottom, rect.right, last.bottom);
        if (m_bCompressWeekend)
            for (int k = 0; k < 7; ++k) {
                const COleDateTime day = DARADayOf(m_DateStart) + COleDateTimeSpan(static_cast<double>(w * 7 + k));
                // COleDateTime counts Sunday as 1, so 7 is Saturday. Its lower edge is the free
                // pixel above Sunday.
                if (day.GetDayOfWeek() == 7) {
                    const CRect& sat = m_ViewRects[w * 7 + k];
                    PlannerViewMonthDrawLine(pDC, sat.left, sat.bottom, sat.right, sat.bottom);
                }
            }
    }
    // A pen must not be destroyed while it is selected, and this one goes at the end of the
    // method.
    pDC->SelectObject(oldPen);

    CFont* oldFont = SelectCaptionFont(pDC);
    const BOOL compact = m_pPlanner && (m_pPlanner->GetDrawFlags() & 0x800);
    for (int i = 0; i < days; ++i) {
        const COleDateTime day = DARADayOf(m_DateStart) + COleDateTimeSpan(static_cast<double>(i));
        const CRect& r = m_ViewRects[i];
        const BOOL isToday = day == today;
        // Odd and even months differ in look, which also holds from December (12) to January (1).
        DrawCell(pDC, r, day, day.GetMonth() % 2 == 1);
        CRect caption(r.left, r.top, r.right, r.top + m_nRowHeight + (isToday ? 0 : 1));
        DrawCaption(pDC, caption, day, GetCellCaption(pDC, day, i == 0, caption.Width()), compact ? 0 : 2);
    }
    if (oldFont)
        pDC->SelectObject(oldFont);
}

void CDARAPlannerViewMonth::DrawHeader(CDC* pDC, const CRect& rect)
{
    if (m_ViewRects.GetSize() == 0)
        return;
    // A cell is one pixel narrower than the column step, hence cellW + 1 in the positions below.
    const int cellW = m_ViewRects[0].Width();
    DrawHeaderBackground(pDC, rect, cellW);
    CheckCaptionFormat(pDC);
    const CString& picture = m_strCaptionFormat;
    const int count = m_bCompressWeekend ? 6 : 7;
    // Only the weekdays matter here, so the week of the selected date serves as well as the first
    // shown one.
    COleDateTime day = CalculateWeekStart(m_Date);
    for (int j = 0; j < count; ++j) {
        // The loop itself does not change day; moving on to the next name is left to the helper,
        // which is told of the compressed weekend because that has six captions for seven days.
        const CString text = DARANextWeekdayName(day, m_bCompressWeekend, picture);
        const CRect cell(rect.left + j * (cellW + 1), rect.top, rect.left + j * (cellW + 1) + cellW, rect.bottom);
        CDARAVisualManager::GetInstance()->SetPlannerMode(1);
        const COLORREF colour = DrawCaptionCell(pDC, cell, FALSE, FALSE);
        DrawCaptionText(pDC, cell, text, colour, 1, FALSE);
    }
}

void CDARAPlannerViewMonth::DrawWeekBar(CDC* pDC, const CRect& rect)
{
    if (rect.IsRectEmpty() || m_arWeekBarRects.GetSize() == 0)
        return;
    CDARAVisualManager* vm = CDARAVisualManager::GetInstance();
    vm->SetPlannerMode(0);
    vm->OnFillPlannerWeekBar(pDC, this, rect);
    const COLORREF sep = GetSeparatorColor();

    // The short form when the long one would not fit along a cell.
    CFont* oldFont = pDC->SelectObject(GetFont(FALSE));
    // One and a half widths against the height, halves counted.
    const BOOL narrow = pDC->GetTextExtent(CString(L"AAA 00 - AAA 00")).cx * 3 > 2 * m_arWeekBarRects[0].Height();
    // A sample 80 wide asks for a bar at least 120 high; below that the month becomes a number and
    // the date separator replaces the space.
    const CString month = narrow ? CString(L"M") : CString(L"MMM");
    const CString separator = narrow ? GetDateSeparator() : CString(L" ");
    const BOOL dayFirst = IsDayFirstInDateFormat();
    const CString full = dayFirst ? L"d" + separator + month : month + separator + L"d";
    // Within one month the month is written once, next to the outer date: "3 - 9 May" with the day
    // first, "May 3 - 9" with the month first. Across two months both ends use the full form, as
    // in "28 Apr - 4 May".
    const CString first = dayFirst ? CString(L"d") : full, second = dayFirst ? full : CString(L"d");

    const COLORREF oldText = pDC->GetTextColor();
    // The sample was measured with the level font; from here on the upright one is used. oldFont
    // still holds the font from before both.
    pDC->SelectObject(GetVerticalFont());
    for (INT_PTR w = 0; w < m_arWeekBarRects.GetSize(); ++w) {
        CRect r = m_arWeekBarRects[w];
        if (r.top >= r.bottom)
            continue;
        const COleDateTime a = DARADayOf(m_DateStart) + COleDateTimeSpan(7.0 * w);
        const COleDateTime b = a + COleDateTimeSpan(6.0);
        pDC->SetTextColor(DrawCaptionCell(pDC, r, FALSE, FALSE, TRUE, FALSE));
        pDC->Draw3dRect(&r, sep, sep);
        r.DeflateRect(1, 1);
        const BOOL sameMonth = a.GetMonth() == b.GetMonth();
        const CString text = DARAFormatDate(a, sameMonth ? first : full) + L" - " +
                             DARAFormatDate(b, sameMonth ? second : full);
        const CSize extent = pDC->GetTextExtent(text);
        const int x = r.left + (r.right - extent.cy - r.left + 1) / 2;
        // The text runs upwards from y, so its length extent.cx is set against the height and
        // extent.cy against the width. With a height of 100 and a length of 60 it starts 20 above
        // the bottom; a text that is too long starts at the bottom itself.
        const int y = extent.cx < r.Height() ? r.bottom - (r.Height() - extent.cx + 1) / 2 : r.bottom;
        pDC->TextOut(x, y, text);
    }
    pDC->SetTextColor(oldText);
    pDC->SelectObject(oldFont);
}
