// CDARACalendar: creation, layout, geometry and painting.
#include "officeui/controls/DARACalendar.h"

#include "officeui/controls/DARAControlMarks.h"
#include "officeui/controls/DARADateTimeCtrl.h"
#include "officeui/controls/DARALocaleScope.h"
#include "officeui/foundation/DARABufferedDC.h"
#include "officeui/foundation/DARAGlobals.h"
#include "officeui/foundation/DARAMenuGlyphs.h"
#include "officeui/foundation/DARAVisualManager.h"

#include <algorithm>

// The number is assigned by Windows at run time and is the same for every program registering this
// string, so it cannot be used as a case label.
const UINT VUZU_CALENDAR_ON_SELCHANGED = ::RegisterWindowMessageW(L"VUZU_CALENDAR_ON_SELCHANGED");

IMPLEMENT_DYNAMIC(CDARACalendar, CWnd)

BEGIN_MESSAGE_MAP(CDARACalendar, CWnd)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_PAINT()
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
    ON_WM_TIMER()
    ON_WM_CANCELMODE()
    ON_WM_KILLFOCUS()
    ON_WM_NCPAINT()
    ON_WM_SETCURSOR()
END_MESSAGE_MAP()

CDARACalendar::CDARACalendar()
{
    const COleDateTime now = COleDateTime::GetCurrentTime();
    m_nFirstMonth = now.GetMonth();
    m_nFirstYear = now.GetYear();
    // Date 0.0 serves as "no date"; OnSetCursor tests hit results against the same value.
    m_FirstVisibleDate = COleDateTime(0.0);
    m_LastVisibleDate = COleDateTime(0.0);
    m_dateDragCurrent = COleDateTime(0.0);
    m_dateDragAnchor = COleDateTime(0.0);
    m_rectPrevButton.SetRectEmpty();
    m_rectNextButton.SetRectEmpty();
    m_rectMonths.SetRectEmpty();
    m_rectRepeatButton.SetRectEmpty();
}

// Creates either a child control or a drop-down. With WS_POPUP the window gets no parent and
// ignores nID; pParentWnd merely links the date field, and stays unlinked if it is of another
// class. Such a calendar deletes itself, so it must be allocated with new.
BOOL CDARACalendar::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    const CString className = DARAGlobals().RegisterWindowClass(L"DARACalendar");
    if (dwStyle & WS_POPUP) {
        m_bAutoDelete = TRUE;
        m_pOwnerDateTimeCtrl = DYNAMIC_DOWNCAST(CDARADateTimeCtrl, pParentWnd);
        return CreateEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_WINDOWEDGE, className, L"", dwStyle | WS_BORDER, rect,
                        nullptr, 0);
    }
    return CWnd::Create(className, L"", dwStyle, rect, pParentWnd, nID);
}

void CDARACalendar::PostNcDestroy()
{
    // A drop-down frees itself once its window is gone, so no member may be touched after this.
    // Other calendars belong to whoever created them.
    if (m_bAutoDelete)
        delete this;
}

int CDARACalendar::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    wchar_t text[64] = {};
    CString caption = ::LoadStringW(AfxGetResourceHandle(), kTodayCaptionId, text, 64) > 0 ? CString(text) : CString(L"Today");
    // Created without WS_VISIBLE and with an empty rectangle; RecalcLayout sizes the button and
    // decides whether it is shown.
    m_wndTodayButton.Create(caption, WS_CHILD | BS_PUSHBUTTON, CRect(0, 0, 0, 0), this, kTodayButtonId);
    if (GetStyle() & WS_POPUP)
        PlacePopup();
    return 0;
}

void CDARACalendar::OnSize(UINT nType, int cx, int cy)
{
    CWnd::OnSize(nType, cx, cy);
    RecalcLayout(TRUE);
}

void CDARACalendar::SetShowTodayButton(BOOL bShow)
{
    m_bShowTodayButton = bShow;
    RecalcLayout(TRUE);
}

void CDARACalendar::SetShowWeekNumbers(BOOL bShow)
{
    m_bShowWeekNumbers = bShow;
    RecalcLayout(TRUE);
}

void CDARACalendar::SetFirstDayOfWeek(int nDay)
{
    // Folds any number into 0 to 6, where 0 is Sunday: 9 becomes 2 and -1 becomes 6.
    m_nFirstDayOfWeek = ((nDay % 7) + 7) % 7;
    RecalcLayout(TRUE);
}

int CDARACalendar::ColumnOf(const COleDateTime& date) const
{
    // GetDayOfWeek counts from 1 for Sunday, and adding 6 keeps the sum positive. With weeks
    // starting on Monday (1), Monday gives (2 - 1 + 6) % 7 = 0 and Sunday gives 6.
    return (date.GetDayOfWeek() - m_nFirstDayOfWeek + 6) % 7;
}

COleDateTime CDARACalendar::WeekStart(const COleDateTime& date) const
{
    // The time of day is dropped, so the result is midnight of the first day in that week row.
    const COleDateTime day(date.GetYear(), date.GetMonth(), date.GetDay(), 0, 0, 0);
    return day - COleDateTimeSpan(ColumnOf(day), 0, 0, 0);
}

COleDateTime CDARACalendar::GetMonthDate(int i) const
{
    // Counts months from January of m_nFirstYear, and i may lie outside the shown months. If the
    // first month is January, i = -1 gives index -1; plain division would round that to year 0, so
    // 11 is subtracted first, giving December of the year before.
    const int index = (m_nFirstMonth - 1) + i;
    const int year = m_nFirstYear + (index >= 0 ? index / 12 : (index - 11) / 12);
    const int month = ((index % 12) + 12) % 12 + 1;
    return COleDateTime(year, month, 1, 0, 0, 0);
}

int CDARACalendar::GetMonthIndex(int nYear, int nMonth) const
{
    const int index = (nYear - m_nFirstYear) * 12 + (nMonth - m_nFirstMonth);
    return index >= 0 && index < m_nMonthCount ? index : -1;
}

BOOL CDARACalendar::GetMonthRect(int i, LPRECT rect) const
{
    ::SetRectEmpty(rect);
    // Before the first layout m_nMonthColumns is 0, and this check also keeps the divisions below
    // from failing. The caller then gets an empty rectangle.
    if (i < 0 || i >= m_nMonthCount || m_nMonthColumns <= 0 || !GetSafeHwnd())
        return FALSE;
    CRect client;
    GetClientRect(&client);
    // The block of months is centred across the client area; if the window is too narrow it starts
    // at the left edge, so the first column stays in view. Rows are packed from the top.
    const int left = client.left + std::max(0, (client.Width() - m_nMonthWidth * m_nMonthColumns) / 2) +
                     m_nMonthWidth * (i % m_nMonthColumns);
    const int top = client.top + (i / m_nMonthColumns) * m_nMonthHeight;
    ::SetRect(rect, left, top, left + m_nMonthWidth, top + m_nMonthHeight);
    return TRUE;
}

BOOL CDARACalendar::GetMonthRectByDate(int nYear, int nMonth, LPRECT rect) const
{
    return GetMonthRect(GetMonthIndex(nYear, nMonth), rect);
}

BOOL CDARACalendar::GetDayCellRect(int nYear, int nMonth, int nDay, LPRECT rect) const
{
    ::SetRectEmpty(rect);
    CRect month;
    if (!GetMonthRectByDate(nYear, nMonth, &month))
        return FALSE;
    const int offset = ColumnOf(COleDateTime(nYear, nMonth, 1, 0, 0, 0));
    // Cell number in the 7 by 6 grid. If the 1st falls in column 3, the 15th has k = 17, which is
    // row 2, column 3.
    const int k = offset + nDay - 1;
    if (k < 0 || k >= 42)
        return FALSE;
    const int left = month.left + m_nLeftIndent + (k % 7) * m_nColumnWidth;
    // The caption and the day names take up two rows plus 4 pixels. DrawMonth computes its cells
    // in the same way, and the two must change together or hits and frames will miss the drawn
    // days.
    const int top = month.top + 2 * m_nRowHeight + 4 + (k / 7) * m_nRowHeight;
    ::SetRect(rect, left, top, left + m_nColumnWidth, top + m_nRowHeight);
    return TRUE;
}

// Derives all geometry from the client size and the fonts. The order matters: the button first
// takes its strip from the bottom, the cell sizes give the month count, and the arrows, visible
// range and week numbers depend on that count. Without a window it does nothing.
void CDARACalendar::RecalcLayout(BOOL bRedraw)
{
    if (!GetSafeHwnd())
        return;
    CDARAGlobals& g = DARAGlobals();
    CClientDC dc(this);
    CFont* oldFont = dc.SelectObject(&g.m_fontRegular);
    CRect r;
    GetClientRect(&r);

    if (m_bShowTodayButton && m_wndTodayButton.GetSafeHwnd()) {
        m_wndTodayButton.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(g.m_fontRegular.GetSafeHandle()), TRUE);
        CString caption;
        m_wndTodayButton.GetWindowText(caption);
        const CSize size = dc.GetTextExtent(caption) + CSize(10, 8);
        m_wndTodayButton.SetWindowPos(nullptr, r.CenterPoint().x - size.cx / 2, r.bottom - 4 - size.cy, size.cx,
                                      size.cy, SWP_NOZORDER | SWP_NOACTIVATE);
        m_wndTodayButton.EnableWindow(TRUE);
        // Reserves the button's height plus 4 pixels above and below it. The button is only placed
        // here; whether it is shown is decided once the month height is known.
        r.bottom -= size.cy + 8;
    } else if (m_wndTodayButton.GetSafeHwnd()) {
        m_wndTodayButton.ShowWindow(SW_HIDE);
        m_wndTodayButton.EnableWindow(FALSE);
    }
    m_rectMonths = r;

    // Measures the widest and the tallest digit, so that any two-digit day fits a column even in a
    // proportional font.
    int e = 0, h = 0;
    for (wchar_t digit = L'0'; digit <= L'9'; ++digit) {
        const CSize extent = dc.GetTextExtent(CString(digit));
        e = std::max<int>(e, extent.cx);
        h = std::max<int>(h, extent.cy);
    }
    dc.SelectObject(&g.m_fontSmall);
    const int w99 = dc.GetTextExtent(L"99").cx;
    dc.SelectObject(&g.m_fontRegular);
    m_nColumnWidth = 2 * e + 5;
    m_nRowHeight = h + 2;
    m_nLeftIndent = e + w99;
    m_nRightIndent = 2 * e + 2;
    if (m_bFitSingleMonth) {
        // A single month grows to at most one and a half times the normal cell size, limited by
        // what seven columns and eight rows can take of the window.
        m_nColumnWidth = std::min(m_nColumnWidth * 3 / 2,
                                  (r.Width() - 2 * m_nMarginX - m_nLeftIndent - m_nRightIndent) / 7);
        m_nRowHeight = std::min(m_nRowHeight * 3 / 2, (r.Height() - 2 * m_nMarginY) / 8);
    }
    m_nMonthWidth = m_nLeftIndent + 7 * m_nColumnWidth + m_nRightIndent;
    // Eight rows are the caption, the day names and six weeks.
    m_nMonthHeight = 8 * m_nRowHeight + 5;
    // At least one month is laid out even when the window is too small for it. A width of 320 with
    // months 150 wide gives two columns.
    m_nMonthColumns = m_bFitSingleMonth ? 1 : std::max(1, m_nMonthWidth > 0 ? r.Width() / m_nMonthWidth : 1);
    const int rows = m_bFitSingleMonth ? 1 : std::max(1, m_nMonthHeight > 0 ? r.Height() / m_nMonthHeight : 1);
    m_nMonthCount = m_nMonthColumns * rows;

    if (m_bShowTodayButton && m_wndTodayButton.GetSafeHwnd()) {
        // If the button's strip leaves too little height for one month, the button gives way.
        if (r.Height() < m_nMonthHeight) {
            m_wndTodayButton.ShowWindow(SW_HIDE);
            m_wndTodayButton.EnableWindow(FALSE);
        } else {
            m_wndTodayButton.SetWindowPos(nullptr, 0, 0, 0, 0,
                                          SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
        }
    }

    {
        CDARALocaleScope scope;
        const COleDateTime today = COleDateTime::GetCurrentTime();
        for (int i = 0; i < 7; ++i) {
            COleDateTime day(today.GetYear(), today.GetMonth(), today.GetDay(), 0, 0, 0);
            // Formatting a day name needs a real date, so this walks forward from today, at most
            // six days, to the wanted weekday. Weeks starting on Monday (1) make column 0 look for
            // day number 2.
            while (day.GetDayOfWeek() != (i + m_nFirstDayOfWeek) % 7 + 1)
                day = day + COleDateTimeSpan(1, 0, 0, 0);
            m_arDayNames[i] = day.Format(L"%a").Left(1);
        }
    }

    CRect first, lastOfRow;
    GetMonthRect(0, &first);
    GetMonthRect(m_nMonthColumns - 1, &lastOfRow);
    // The arrows sit at the outer ends of the captions in the top row: the left one on the first
    // month, the right one on the last month of that row.
    m_rectPrevButton.SetRect(first.left, first.top, first.left + m_nColumnWidth, first.top + m_nRowHeight + 2);
    m_rectNextButton.SetRect(lastOfRow.right - m_nColumnWidth, lastOfRow.top, lastOfRow.right,
                             lastOfRow.top + m_nRowHeight + 2);

    m_FirstVisibleDate = GetMonthDate(0);
    const COleDateTime lastMonth = GetMonthDate(m_nMonthCount - 1);
    // Ends one second before midnight, so that a time during the last day still falls within the
    // visible range. The grey days of neighbouring months are not part of it.
    m_LastVisibleDate = COleDateTime(lastMonth.GetYear(), lastMonth.GetMonth(),
                                     DARADaysInMonth(lastMonth.GetMonth(), lastMonth.GetYear()), 23, 59, 59);
    if (m_bNavigating && !m_SelectedDates.IsEmpty())
        FollowSelection();

    m_arWeekNumbers.RemoveAll();
    if (m_bShowWeekNumbers) {
        for (int i = 0; i < m_nMonthCount; ++i) {
            const COleDateTime firstDay = GetMonthDate(i);
            const COleDateTime jan1(firstDay.GetYear(), 1, 1, 0, 0, 0);
            // Week 1 is the row that holds 1 January. If that day is in column 3, 1 February is
            // day 32 in column 6, and (32 + 3 - 6) / 7 + 1 gives week 5.
            m_arWeekNumbers.Add((firstDay.GetDayOfYear() + ColumnOf(jan1) - ColumnOf(firstDay)) / 7 + 1);
        }
    }
    dc.SelectObject(oldFont);
    if (bRedraw) {
        Invalidate();
        UpdateWindow();
    }
}

void CDARACalendar::OnNcPaint()
{
    // The border of a popup calendar is the look's, as for the date field.
    if (!DARADrawLookBorder(this))
        Default();
}

BOOL CDARACalendar::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
{
    // The special cursor appears over the week numbers only when they are shown and several dates
    // can be selected.
    if (m_bShowWeekNumbers && m_bMultipleSelection) {
        CPoint point;
        ::GetCursorPos(&point);
        ScreenToClient(&point);
        const COleDateTime week = HitTestWeekNumber(point, TRUE);
        if (!(week.GetStatus() == COleDateTime::valid && static_cast<DATE>(week) == 0.0)) {
            // Loaded once; a program without the library's cursor keeps the arrow.
            static const HCURSOR cursor =
                ::LoadCursorW(AfxGetResourceHandle(), MAKEINTRESOURCEW(kWeekCursorId));
            if (cursor) {
                ::SetCursor(cursor);
                return TRUE;
            }
        }
    }
    return CWnd::OnSetCursor(pWnd, nHitTest, message);
}

void CDARACalendar::OnPaint()
{
    CPaintDC paintDC(this);
    CDARABufferedDC buffered(&paintDC, this);
    CDC* pDC = buffered.GetDrawDC();
    CDARAGlobals& g = DARAGlobals();
    CDARACalendarColors colors;
    CDARAVisualManager::GetInstance()->GetCalendarColors(this, colors);
    // DrawMonth reads its colours from this array, so it has to be filled before the months are
    // drawn.
    m_Colors[0] = colors.clrCaption;
    m_Colors[1] = colors.clrCaptionText;
    m_Colors[2] = colors.clrSelected;
    m_Colors[3] = colors.clrSelectedText;
    m_Colors[4] = colors.clrTodayBorder;
    CRect client;
    GetClientRect(&client);
    pDC->FillSolidRect(&client, g.m_clrWindow);
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(g.m_clrWindowText);
    CFont* oldFont = pDC->SelectObject(&g.m_fontRegular);
    CRect clip;
    pDC->GetClipBox(&clip);
    for (int i = 0; i < m_nMonthCount; ++i) {
        CRect month, common;
        GetMonthRect(i, &month);
        if (common.IntersectRect(&month, &clip))
            DrawMonth(pDC, month, i);
    }
    const COLORREF captionText = m_Colors[1];
    // The arrows lie on the caption, so they follow its text colour: when red, green and blue are
    // all above 192 the white glyphs are used.
    const int variant = (GetRValue(captionText) > 192 && GetGValue(captionText) > 192 && GetBValue(captionText) > 192)
                            ? CDARAMenuGlyphs::kWhite
                            : CDARAMenuGlyphs::kNormal;
    // Drawn after the months, whose caption fill would otherwise cover the arrows.
    CDARAMenuGlyphs::DrawGlyphCentred(pDC, 17, m_rectPrevButton, variant, CSize(0, 0));
    CDARAMenuGlyphs::DrawGlyphCentred(pDC, 14, m_rectNextButton, variant, CSize(0, 0));
    DrawDropFeedback(pDC);
    pDC->SelectObject(oldFont);
}

void CDARACalendar::DrawMonth(CDC* pDC, CRect rect, int nMonthIndex)
{
    CDARAGlobals& g = DARAGlobals();
    const COleDateTime first = GetMonthDate(nMonthIndex);
    CRect client;
    GetClientRect(&client);
    CRect caption(rect.left + 1, rect.top + 1, rect.right - 1, rect.top + m_nRowHeight + 2);
    // A single fitted month has its caption stretched over the whole client width, beyond the
    // month's own rectangle.
    if (m_bFitSingleMonth)
        caption.SetRect(client.left + m_nMarginX, rect.top + m_nMarginY, client.right - m_nMarginX,
                        rect.top + m_nRowHeight + 2);
    pDC->FillSolidRect(&caption, m_Colors[0]);
    {
        CDARALocaleScope scope;
        CRect text = caption;
        text.right -= 2;
        pDC->SetTextColor(m_Colors[1]);
        pDC->DrawText(first.Format(L"%B %Y"), &text, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
    }
    // From here on rect spans just the seven day columns; the week numbers are placed to the left
    // of it.
    rect.left += m_nLeftIndent;
    rect.right -= m_nRightIndent;
    const CRect names(rect.left, caption.bottom, rect.right, caption.bottom + m_nRowHeight + 1);
    pDC->SetTextColor(g.m_clrWindowText);
    for (int i = 0; i < 7; ++i) {
        CRect name(rect.left + i * m_nColumnWidth - 1, names.top, rect.left + (i + 1) * m_nColumnWidth - 1, names.bottom);
        pDC->DrawText(m_arDayNames[i], &name, DT_SINGLELINE | DT_VCENTER | (m_bFitSingleMonth ? DT_CENTER : DT_RIGHT));
    }
    pDC->FillSolidRect(rect.left, names.bottom - 1, rect.Width() + 2, 1, g.m_clrShadow);

    const int year = first.GetYear(), month = first.GetMonth();
    const int offset = ColumnOf(first);
    const int days = DARADaysInMonth(month, year);
    const COleDateTime prev = GetMonthDate(nMonthIndex - 1);
    const int prevDays = DARADaysInMonth(prev.GetMonth(), prev.GetYear());
    const COleDateTime now = COleDateTime::GetCurrentTime();
    const int areaTop = rect.top + 2 * m_nRowHeight + 4;
    CRect clip;
    pDC->GetClipBox(&clip);
    int lastRowDrawn = -1;
    for (int k = 0; k < 42; ++k) {
        const int day = k - offset + 1;
        COleDateTime date;
        bool inMonth = true;
        // Only the first month shows the grey days before it and only the last one those after it,
        // so months in between leave these cells blank. With the 1st in column 3 and 31 days in
        // the month before, cell 0 has day = -2 and shows 31 - 2 = 29.
        if (day < 1) {
            if (nMonthIndex != 0)
                continue;
            date = COleDateTime(prev.GetYear(), prev.GetMonth(), prevDays + day, 0, 0, 0);
            inMonth = false;
        } else if (day > days) {
            if (nMonthIndex != m_nMonthCount - 1)
                continue;
            const COleDateTime next = GetMonthDate(nMonthIndex + 1);
            date = COleDateTime(next.GetYear(), next.GetMonth(), day - days, 0, 0, 0);
            inMonth = false;
        } else {
            date = COleDateTime(year, month, day, 0, 0, 0);
        }
        CRect cell(rect.left + (k % 7) * m_nColumnWidth, areaTop + (k / 7) * m_nRowHeight, 0, 0);
        cell.right = cell.left + m_nColumnWidth;
        cell.bottom = cell.top + m_nRowHeight;
        // Counted before the clip test, so a partial repaint still knows how many rows need a week
        // number and where the lines below go.
        lastRowDrawn = std::max(lastRowDrawn, k / 7);
        CRect common;
        if (!common.IntersectRect(&cell, &clip))
            continue;
        CRect text = cell;
        if (!m_bFitSingleMonth)
            text.OffsetRect(-1, 0);
        COLORREF color = inMonth ? g.m_clrWindowText : g.m_clrGrayText;
        CFont* old = nullptr;
        // Grey days are never drawn as selected, marked or today, even if their date is.
        if (inMonth && IsDrawnSelected(date)) {
            pDC->FillSolidRect(&cell, m_Colors[2]);
            if (m_Colors[3] != g.m_clrWindowText)
                color = m_Colors[3];
        }
        if (inMonth && IsDateMarked(year, month, day))
            old = pDC->SelectObject(&g.m_fontBold);
        pDC->SetTextColor(color);
        // The day without a leading zero ("%d" of a date pads it).
        CString number;
        number.Format(L"%d", date.GetDay());
        pDC->DrawText(number, &text,
                      DT_SINGLELINE | DT_VCENTER | (m_bFitSingleMonth ? DT_CENTER : DT_RIGHT));
        if (old)
            pDC->SelectObject(old);
        if (inMonth && now.GetYear() == year && now.GetMonth() == month && now.GetDay() == day)
            pDC->Draw3dRect(&cell, m_Colors[4], m_Colors[4]);
    }
    // The numbers are filled in by RecalcLayout, so the size check covers a flag that was switched
    // on without a new layout.
    if (m_bShowWeekNumbers && nMonthIndex < m_arWeekNumbers.GetSize()) {
        CFont* old = pDC->SelectObject(&g.m_fontSmall);
        pDC->SetTextColor(g.m_clrGrayText);
        for (int row = 0; row <= lastRowDrawn; ++row) {
            int week = m_arWeekNumbers[nMonthIndex] + row;
            // If 1 January of a 365-day year is in the last column, December starts in week 49 and
            // its sixth row reaches 54. That row already holds the next 1 January, hence week 1.
            if (week == 54)
                week = 1;
            CString number;
            number.Format(L"%d", week);
            CRect cell(rect.left - m_nColumnWidth, areaTop + row * m_nRowHeight, rect.left - 4,
                       areaTop + (row + 1) * m_nRowHeight);
            pDC->DrawText(number, &cell, DT_SINGLELINE | DT_VCENTER | DT_RIGHT);
        }
        if (!m_bFitSingleMonth)
            pDC->FillSolidRect(rect.left - 1, areaTop, 1, (lastRowDrawn + 1) * m_nRowHeight, g.m_clrShadow);
        pDC->SelectObject(old);
    }
    // The line separating the days from the button is drawn only for a drop-down or a single
    // fitted month.
    if (m_bShowTodayButton && ((GetStyle() & WS_POPUP) || m_bFitSingleMonth) && lastRowDrawn >= 0)
        pDC->FillSolidRect(rect.left, areaTop + (lastRowDrawn + 1) * m_nRowHeight, rect.Width(), 1, g.m_clrShadow);
}
