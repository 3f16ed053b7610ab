// The week page: six boxes in two columns, the weekend's two days sharing
// the last one, each day's appointments stacked in its box.
#include "officeui/planner/DARAPlannerPrint.h"
#include "classlib/View.h"
#include "officeui/planner/DARAPlannerHelpers.h"
#include "officeui/planner/DARAPlannerManagerCtrl.h"

// Fixes a seven-day range, splits the page into boxes and draws captions, appointments and lines
// in them. CalcDayRects stores seven rectangles in date order, so index i is m_DateStart plus i
// days, and OnDrawClient draws nothing unless there are exactly seven. WeekPageFirstDay feeds both
// the dates and the position of the weekend box, which keeps the two in step.
IMPLEMENT_DYNCREATE(CDARAPlannerPrintWeek, CDARAPlannerPrint)

// The first day of the week in COleDateTime numbering (1 Sunday); a week
// that would begin on Sunday begins on Monday, as in the week view.
static int WeekPageFirstDay()
{
    const int first = CDARAPlannerManagerCtrl::GetFirstDayOfWeek() + 1;
    return first == 1 ? 2 : first;
}

void CDARAPlannerPrintWeek::SetDates(const COleDateTime& date)
{
    m_DateStart = DARADayOf(GetFirstDayOfWeekDate(DARADayOf(date), WeekPageFirstDay()));
    // Ends at the last second of the seventh day.
    m_DateEnd = m_DateStart + COleDateTimeSpan(6, 23, 59, 59);
}

void CDARAPlannerPrintWeek::GetCaptionFormatStrings(CArray<CString, const CString&>& pictures) const
{
    DARAGetWeekCaptionFormats(m_dwDrawFlags, pictures);
}

CString CDARAPlannerPrintWeek::GetPageHeaderText() const
{
    const BOOL dayFirst = IsDayFirstInDateFormat();
    CString picture = dayFirst ? L"d MMMM" : L"MMMM d";
    // The year appears only when the week crosses into a new one, and then on both dates, as in
    // "29 December 2025 - 4 January 2026".
    if (m_DateStart.GetYear() != m_DateEnd.GetYear())
        picture += L" yyyy";
    return DARAFormatDate(m_DateStart, picture) + L" -\r" + DARAFormatDate(m_DateEnd, picture);
}

void CDARAPlannerPrintWeek::CalcDayRects()
{
    const CRect& body = m_rectApps;
    const int half = body.Width() / 2, third = body.Height() / 3;
    // Saturday and Sunday share the box that falls on them.
    const int weekend = 7 - WeekPageFirstDay();
    CRect box(body.left, body.top, body.left + half, body.top + third);
    for (int i = 0; i < 6; ++i) {
        // The fourth box starts the right-hand column at the top again, leaving a gap for the line
        // between the columns.
        if (i == 3)
            box = CRect(body.left + half + m_szScale.cx, body.top, body.right, body.top + third);
        if (i == 2)
            box.bottom = body.bottom;
        if (i == weekend) {
            // Saturday takes the upper half and Sunday the lower, with a gap for the line between
            // them. Adding both here keeps the array in date order.
            const int middle = box.top + box.Height() / 2;
            m_arDayRects.Add(CRect(box.left, box.top, box.right, middle));
            m_arDayRects.Add(CRect(box.left, middle + m_szScale.cy, box.right, box.bottom));
        } else {
            m_arDayRects.Add(box);
        }
        box.OffsetRect(0, third + m_szScale.cy);
    }
}

void CDARAPlannerPrintWeek::AdjustAppointments()
{
    StackAppointments(FALSE);
}

void CDARAPlannerPrintWeek::OnPrint(CDC* pDC, CPrintInfo* pInfo)
{
    CDARAPlannerPrint::OnPrint(pDC, pInfo);
    if (!pDC || !pDC->GetSafeHdc())
        return;
    CFont* old = pDC->SelectObject(&m_Font);
    const int mode = pDC->SetBkMode(TRANSPARENT);
    OnDrawClient(pDC);
    OnDrawAppointments(pDC, CRect(0, 0, 0, 0), COleDateTime());
    pDC->SetBkMode(mode);
    pDC->SelectObject(old);
    DrawFrame(pDC, m_rectApps);
}

void CDARAPlannerPrintWeek::OnDrawClient(CDC* pDC)
{
    if (m_arDayRects.GetSize() != 7)
        return;
    // Stays null without flag 0x400, so the font is put back only if it was changed.
    CFont* old = (m_dwDrawFlags & 0x400) ? pDC->SelectObject(&m_FontBold) : nullptr;
    for (int i = 0; i < 7; ++i) {
        const CRect& r = m_arDayRects[i];
        const COleDateTime date = DARADayOf(m_DateStart) + COleDateTimeSpan(static_cast<double>(i));
        OnDrawCaption(pDC, CRect(r.left, r.top, r.right, r.top + m_nRowHeight), date, FALSE, TRUE, &m_brGray);
    }
    if (old)
        pDC->SelectObject(old);
    // The first day is in the left column whatever the week start, so its right edge marks the
    // middle line.
    Line(pDC, m_arDayRects[0].right, m_rectApps.top, m_arDayRects[0].right, m_rectApps.bottom);
    for (int i = 1; i < 7; ++i) {
        const CRect& r = m_arDayRects[i];
        // Boxes at the top of a column need no line above them. The others, Sunday's half
        // included, get one in the gap over their top edge.
        if (r.top != m_rectApps.top)
            Line(pDC, r.left, r.top - m_szScale.cy, r.right, r.top - m_szScale.cy);
    }
}
