/*
 * Shows seven consecutive months in a small topmost window and moves the calendar to the one under
 * the mouse when the button is released. The window captures the mouse as it is created, so moves
 * and the release reach it even from outside its edges. Inside, moves set the highlighted line;
 * outside, a timer shifts the first month and rearms itself according to the cursor's distance.
 * Choosing, Escape and a cancelled mode all end in Close, after which the object must not be used.
 */
#include "officeui/controls/DARACalendarMonthPopup.h"

#include "officeui/controls/DARACalendar.h"
#include "officeui/controls/DARALocaleScope.h"
#include "officeui/foundation/DARABufferedDC.h"
#include "officeui/foundation/DARAGlobals.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CDARACalendarMonthPopup, CMiniFrameWnd)

BEGIN_MESSAGE_MAP(CDARACalendarMonthPopup, CMiniFrameWnd)
    ON_WM_CREATE()
    ON_WM_PAINT()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
    ON_WM_TIMER()
    ON_WM_CANCELMODE()
END_MESSAGE_MAP()

CDARACalendarMonthPopup::CDARACalendarMonthPopup(CDARACalendar* pCalendar, int nMonthIndex)
    : m_pCalendar(pCalendar), m_nMonthIndex(nMonthIndex)
{
    const COleDateTime first = pCalendar->GetMonthDate(nMonthIndex - 3);
    m_nFirstMonth = first.GetMonth();
    m_nFirstYear = first.GetYear();
    pCalendar->m_bMonthPopupOpen = TRUE;
}

CDARACalendarMonthPopup::~CDARACalendarMonthPopup()
{
    if (m_pCalendar)
        m_pCalendar->m_bMonthPopupOpen = FALSE;
}

int CDARACalendarMonthPopup::ScrollPeriod(int nRowHeight, int nDistance)
{
    if (nDistance <= 0)
        return 200;
    // One row away gives 200 ms, two rows 100 ms, and from four rows on the lower limit of 50 ms
    // holds. Nearer than one row the period grows: with 17-pixel rows and a distance of 5 it is
    // 680 ms.
    return std::max(50, 200 * nRowHeight / nDistance);
}

void CDARACalendarMonthPopup::GetLineMonth(int nLine, int& nYear, int& nMonth) const
{
    // Works for lines before the first one as well. From February 2024, line -3 gives index -2;
    // (-2 - 11) / 12 is -1, so the year is 2023, and the month comes out as 11. The shift by 11 is
    // needed because C++ division rounds toward zero. The index is computed before either output
    // is written, since Scroll passes the members themselves as outputs.
    const int index = (m_nFirstMonth - 1) + nLine;
    nYear = m_nFirstYear + (index >= 0 ? index / 12 : (index - 11) / 12);
    nMonth = ((index % 12) + 12) % 12 + 1;
}

void CDARACalendarMonthPopup::Scroll(int nDelta)
{
    GetLineMonth(nDelta, m_nFirstYear, m_nFirstMonth);
    if (GetSafeHwnd())
        RedrawWindow();
}

BOOL CDARACalendarMonthPopup::Create(int x, int y)
{
    static CString className;
    if (className.IsEmpty())
        className = AfxRegisterWndClass(0, ::LoadCursor(nullptr, IDC_ARROW), nullptr, nullptr);
    // The window starts empty at the given point; OnCreate sizes it once the text is measured and
    // centres it there.
    return CMiniFrameWnd::CreateEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_WINDOWEDGE, className, L"",
                                   WS_POPUP | MFS_SYNCACTIVE, CRect(x, y, x, y), nullptr, 0);
}

int CDARACalendarMonthPopup::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CMiniFrameWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    SetCapture();
    CClientDC dc(this);
    CFont* old = dc.SelectObject(&DARAGlobals().m_fontRegular);
    int width = 0, height = 0;
    {
        CDARALocaleScope scope;
        const int year = COleDateTime::GetCurrentTime().GetYear();
        for (int m = 0; m < 12; ++m) {
            m_arMonthNames[m] = COleDateTime(year, m + 1, 1, 0, 0, 0).Format(L"%B");
            const CSize extent = dc.GetTextExtent(m_arMonthNames[m]);
            width = std::max<int>(width, extent.cx);
            height = std::max<int>(height, extent.cy);
        }
    }
    m_nRowHeight = height + 4;
    // Leaves room for the widest month name, a space and a four-digit year, in the font OnPaint
    // uses. The 2 extra pixels of height are the frame: text 13 high gives rows of 17 and a height
    // of 121.
    const int totalWidth = dc.GetTextExtent(L" 9999").cx + width + 20;
    const int totalHeight = 7 * m_nRowHeight + 2;
    dc.SelectObject(old);
    SetWindowPos(nullptr, lpCreateStruct->x - totalWidth / 2, lpCreateStruct->y - totalHeight / 2, totalWidth,
                 totalHeight, SWP_NOZORDER | SWP_NOACTIVATE);
    // Shown active: the list takes the keyboard (Escape closes it) while the
    // calendar keeps its drop-down open.
    ShowWindow(SW_SHOW);
    SetTimer(m_nTimerID, static_cast<UINT>(m_nScrollPeriod));
    return 0;
}

void CDARACalendarMonthPopup::OnPaint()
{
    CPaintDC paintDC(this);
    // Declared after paintDC and so destroyed before it, while the paint DC is still valid.
    CDARABufferedDC buffered(&paintDC, this);
    CDC* pDC = buffered.GetDrawDC();
    CDARAGlobals& g = DARAGlobals();
    CRect client;
    GetClientRect(&client);
    pDC->FillSolidRect(&client, g.m_clrWindow);
    pDC->Draw3dRect(&client, g.m_clrWindowText, g.m_clrWindowText);
    CFont* old = pDC->SelectObject(&g.m_fontRegular);
    pDC->SetBkMode(TRANSPARENT);
    for (int i = 0; i < 7; ++i) {
        int year = 0, month = 0;
        GetLineMonth(i, year, month);
        CRect line(client.left + 1, client.top + 1 + i * m_nRowHeight, client.right - 1,
                   client.top + 1 + (i + 1) * m_nRowHeight);
        CString text;
        text.Format(L"%s %04d", static_cast<LPCWSTR>(m_arMonthNames[month - 1]), year);
        if (i == m_nHighlighted) {
            pDC->FillSolidRect(&line, g.m_clrWindowText);
            pDC->SetTextColor(g.m_clrWindow);
        } else {
            pDC->SetTextColor(g.m_clrWindowText);
        }
        pDC->DrawText(text, &line, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
    pDC->SelectObject(old);
}

void CDARACalendarMonthPopup::OnMouseMove(UINT nFlags, CPoint point)
{
    CRect client;
    GetClientRect(&client);
    const int old = m_nHighlighted;
    if (client.PtInRect(point)) {
        KillTimer(m_nTimerID);
        m_nHighlighted = m_nRowHeight > 0 ? std::min<int>(6, (point.y - 1) / m_nRowHeight) : -1;
    } else if (m_nHighlighted >= 0) {
        m_nHighlighted = -1;
        SetTimer(m_nTimerID, static_cast<UINT>(m_nScrollPeriod));
    }
    if (old != m_nHighlighted)
        RedrawWindow();
    CMiniFrameWnd::OnMouseMove(nFlags, point);
}

void CDARACalendarMonthPopup::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent != static_cast<UINT_PTR>(m_nTimerID)) {
        CMiniFrameWnd::OnTimer(nIDEvent);
        return;
    }
    // The timer is stopped and set again on each tick because the period depends on where the
    // cursor is now. Only the vertical position counts: beside the list nothing scrolls, but the
    // timer goes on.
    KillTimer(m_nTimerID);
    CPoint point;
    ::GetCursorPos(&point);
    ScreenToClient(&point);
    CRect client;
    GetClientRect(&client);
    int period = m_nScrollPeriod;
    if (point.y < client.top) {
        Scroll(-1);
        period = ScrollPeriod(m_nRowHeight, client.top - point.y);
    } else if (point.y >= client.bottom) {
        Scroll(1);
        // The bottom edge is outside the rectangle, so 1 is added to make the first pixel below
        // count as distance 1, as it does above.
        period = ScrollPeriod(m_nRowHeight, point.y - client.bottom + 1);
    }
    SetTimer(m_nTimerID, static_cast<UINT>(period));
}

void CDARACalendarMonthPopup::Choose()
{
    // The list lets the mouse go before the calendar moves (and tells its
    // owner of the selection that follows the view).
    StopTracking();
    if (m_nHighlighted >= 0 && m_pCalendar) {
        int year = 0, month = 0;
        GetLineMonth(m_nHighlighted - m_nMonthIndex, year, month);
        if (year != m_pCalendar->m_nFirstYear || month != m_pCalendar->m_nFirstMonth)
            m_pCalendar->NavigateTo(year, month);
    }
    Close();
}

void CDARACalendarMonthPopup::OnLButtonUp(UINT, CPoint)
{
    Choose();
}

void CDARACalendarMonthPopup::StopTracking()
{
    if (!GetSafeHwnd())
        return;
    KillTimer(m_nTimerID);
    if (::GetCapture() == m_hWnd)
        ::ReleaseCapture();
}

void CDARACalendarMonthPopup::Close()
{
    if (!GetSafeHwnd())
        return;
    // Choose may already have done this; a second call finds no timer and no capture of its own to
    // release. WM_CLOSE is sent, not posted, and an MFC frame deletes itself with its window, so
    // callers touch no member after this.
    StopTracking();
    SendMessage(WM_CLOSE);
}

void CDARACalendarMonthPopup::OnCancelMode()
{
    // The base handler runs first, because Close can destroy the object.
    CMiniFrameWnd::OnCancelMode();
    Close();
}

BOOL CDARACalendarMonthPopup::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_ESCAPE) {
        Close();
        return TRUE;
    }
    return CMiniFrameWnd::PreTranslateMessage(pMsg);
}
