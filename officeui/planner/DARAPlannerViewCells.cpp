// What the week and month views share: whole-day selection, the virtual
// week scroll bar, keyboard moves by days and weeks, hidden appointments
// and the more indicator, and one-line appointment bars.
#include "officeui/planner/DARAPlannerView.h"
#include "officeui/foundation/DARADCPainter.h"
#include "officeui/foundation/DARAGlobals.h"
#include "officeui/foundation/DARAVisualManager.h"
#include "officeui/planner/DARAPlannerHelpers.h"
#include "officeui/planner/DARAPlannerManagerCtrl.h"
#include "officeui/planner/DARAPlannerShape.h"

#include <algorithm>
#include <cmath>

IMPLEMENT_DYNAMIC(CDARAPlannerViewCells, CDARAPlannerView)

namespace {

const COleDateTimeSpan kLastSecond(0, 23, 59, 59);

}  // namespace

void CDARAPlannerViewCells::SetRange(const COleDateTime& first, int days)
{
    m_DateStart = DARADayOf(first);
    m_DateEnd = m_DateStart + COleDateTimeSpan(days - 1, 23, 59, 59);
}

void CDARAPlannerViewCells::AttachCells(CDARAPlannerManagerCtrl* pPlanner, CDARAPlannerView* pPrevious, int days)
{
    if (m_bActive)
        return;
    m_pPlanner = pPlanner;
    if (pPrevious)
        m_Date = DARADayOf(pPrevious->GetDate());
    SetRange(CalculateDateStart(DARADayOf(m_Date)), days);
    if (m_Date < m_DateStart || m_Date > m_DateEnd)
        m_Date = m_DateStart;
    CDARAPlannerView::Attach(pPlanner, pPrevious);
    m_bActive = TRUE;
    if (pPrevious)
        SetSelection(pPrevious->GetSelectionStart(), pPrevious->GetSelectionEnd(), FALSE);
    else
        SetSelection(m_Date, m_Date, FALSE);
}

void CDARAPlannerViewCells::SetSelection(const COleDateTime& start, const COleDateTime& end, BOOL bRedraw)
{
    // The earlier end starts its day, the later one ends its day; on one
    // day the first given is the earlier.
    COleDateTime s = DARADayOf(start), e = DARADayOf(end);
    if (s <= e)
        e = e + kLastSecond;
    else
        s = s + kLastSecond;
    CDARAPlannerView::SetSelection(s, e, bRedraw);
}

BOOL CDARAPlannerViewCells::CanResize(int hitCode) const
{
    if (m_pPlanner && m_pPlanner->m_bReadOnly)
        return FALSE;
    return hitCode == HT_AppointmentLast - 1 || hitCode == HT_AppointmentLast;
}

void CDARAPlannerViewCells::SetDrawTimeFinish(BOOL bDraw)
{
    if (m_bDrawTimeFinish == bDraw)
        return;
    m_bDrawTimeFinish = bDraw;
    if (m_pPlanner && m_bActive)
        m_pPlanner->AdjustLayout(TRUE);
}

void CDARAPlannerViewCells::SetDrawTimeAsIcons(BOOL bDraw)
{
    if (m_bDrawTimeAsIcons == bDraw)
        return;
    m_bDrawTimeAsIcons = bDraw;
    if (m_pPlanner && m_bActive)
        m_pPlanner->AdjustLayout(TRUE);
}

int CDARAPlannerViewCells::HitTestArea(CPoint point) const
{
    // Outside the view and on the icons as the base has it; in the client area, the captions.
    const int area = CDARAPlannerView::HitTestArea(point);
    if (area != HT_Client)
        return area;
    for (INT_PTR i = 0; i < m_ViewRects.GetSize(); ++i) {
        const CRect& r = m_ViewRects[i];
        if (point.x < r.left || point.x > r.right || point.y < r.top || point.y > r.bottom)
            continue;
        const int captionRows = std::min<int>(r.Height() + 1, m_nRowHeight);
        return point.y < r.top + captionRows ? HT_DayCaption : HT_Client;
    }
    return HT_Client;
}

int CDARAPlannerViewCells::HitTest(CPoint point) const
{
    const int area = HitTestArea(point);
    if (area == HT_Client) {
        const int app = HitTestAppointment(point);
        if (app != HT_Nothing)
            return app;
    }
    return area;
}

COleDateTime CDARAPlannerViewCells::GetDateFromPoint(CPoint point) const
{
    // Only as many days as were laid out: before the first layout there are none.
    const INT_PTR days = std::min<INT_PTR>(m_ViewRects.GetSize(), GetViewDays());
    for (INT_PTR i = 0; i < days; ++i) {
        const CRect& r = m_ViewRects[i];
        if (point.x >= r.left && point.x <= r.right && point.y >= r.top && point.y <= r.bottom)
            return DARADayOf(m_DateStart) + COleDateTimeSpan(static_cast<double>(i));
    }
    return COleDateTime();
}

void CDARAPlannerViewCells::StartScrollBar(int page, int total)
{
    if (m_nScrollPage != page && m_nScrollTotal != total) {
        m_nScrollPage = page;
        m_nScrollTotal = total;
        m_nScrollOffset = total / 2;
    }
    UpdateScrollBar();
}

BOOL CDARAPlannerViewCells::OnVScroll(UINT code, UINT pos, CScrollBar* pScrollBar)
{
    if (!m_bActive || code > SB_BOTTOM)
        return FALSE;
    int offset = m_nScrollOffset;
    if (!GetScrollTarget(code, pos, offset) || offset == m_nScrollOffset)
        return FALSE;
    // The range of weeks is not bounded by the bar: it only says how far.
    const COleDateTimeSpan span(7.0 * (offset - m_nScrollOffset));
    m_nScrollOffset = offset;
    m_Date = m_Date + span;
    m_DateStart = m_DateStart + span;
    m_DateEnd = m_DateEnd + span;
    SetSelection(m_SelectionStart + span, m_SelectionEnd + span, TRUE);
    // The weeks' appointments are queried again, then placed in their cells.
    OnActivate();
    return CDARAPlannerView::OnVScroll(code, pos, pScrollBar);
}

COleDateTime CDARAPlannerViewCells::MoveByArrow(const COleDateTime& end, UINT nChar) const
{
    switch (nChar) {
    case VK_LEFT: return end - COleDateTimeSpan(1.0);
    case VK_RIGHT: return end + COleDateTimeSpan(1.0);
    case VK_UP: return end - COleDateTimeSpan(7.0);
    default: return end + COleDateTimeSpan(7.0);
    }
}

BOOL CDARAPlannerViewCells::OnKeyDown(UINT nChar, UINT, UINT)
{
    if (!m_bActive)
        return FALSE;
    // A key ends a held edge, which puts the appointment's times back.
    if (m_pCapturedAppointment) {
        if (m_pPlanner && m_pPlanner->GetSafeHwnd())
            m_pPlanner->SendMessage(WM_CANCELMODE);
        return TRUE;
    }
    const BOOL shift = ::GetKeyState(VK_SHIFT) < 0;
    switch (nChar) {
    case VK_PRIOR:
    case VK_NEXT:
        OnVScroll(nChar == VK_PRIOR ? SB_PAGEUP : SB_PAGEDOWN, 0);
        SetSelection(m_Date, m_Date, TRUE);
        return TRUE;
    case VK_HOME:
    case VK_END: {
        // The week start by the view's own rule: the day the row begins with.
        COleDateTime ws = CalculateWeekStart(m_Date);
        if (nChar == VK_END)
            ws = ws + COleDateTimeSpan(6.0);
        if (!shift) {
            m_Date = ws;
            SetSelection(ws, ws, TRUE);
        } else if (nChar == VK_HOME) {
            const COleDateTime old = m_Date;
            m_Date = ws;
            SetSelection(ws, old, TRUE);
        } else {
            m_Date = DARADayOf(m_SelectionEnd);
            SetSelection(m_SelectionEnd, ws, TRUE);
        }
        return TRUE;
    }
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN: {
        const COleDateTime h = MoveByArrow(m_SelectionEnd, nChar);
        BOOL scrolled = FALSE;
        if (h < m_DateStart)
            scrolled = OnVScroll(SB_LINEUP, 0);
        else if (h >= m_DateStart + COleDateTimeSpan(static_cast<double>(GetViewDays())))
            scrolled = OnVScroll(SB_LINEDOWN, 0);
        if (!shift || scrolled) {
            m_Date = DARADayOf(h);
            SetSelection(h, h, TRUE);
        } else {
            SetSelection(m_SelectionStart, h, TRUE);
            if (h <= m_Date)
                m_Date = DARADayOf(h);
        }
        return TRUE;
    }
    default:
        return FALSE;
    }
}

CRect CDARAPlannerViewCells::GetLinesRect(int day) const
{
    CRect c = m_ViewRects[day];
    c.top += m_nRowHeight + 1;
    c.DeflateRect(1, 0);
    return c;
}

BOOL CDARAPlannerViewCells::PrepareAppointments()
{
    const CDARAAppointmentArray* apps = GetQueryApps();
    if (!apps || apps->GetSize() == 0 || m_ViewRects.GetSize() != GetViewDays()) {
        ClearUpDownIcons();
        return FALSE;
    }
    for (INT_PTR a = 0; a < apps->GetSize(); ++a)
        apps->GetAt(a)->ResetDraw();
    ClearUpDownIcons();
    return TRUE;
}

void CDARAPlannerViewCells::CollectDays(const std::vector<CDARAAppointment*>& apps, DayLists& days) const
{
    const int count = GetViewDays();
    days.assign(static_cast<size_t>(std::max(0, count)), {});
    const COleDateTime first = DARADayOf(m_DateStart);
    for (CDARAAppointment* app : apps) {
        // Only the days between its start and finish can hold it.
        const int from = std::max(0, static_cast<int>(std::floor((DARADayOf(app->GetStart()) - first).GetTotalDays() + 0.5)));
        const int to = std::min(count - 1, static_cast<int>(std::floor((DARADayOf(app->GetFinish()) - first).GetTotalDays() + 0.5)));
        for (int i = from; i <= to; ++i)
            if (IsAppointmentInDate(*app, first + COleDateTimeSpan(static_cast<double>(i))))
                days[static_cast<size_t>(i)].push_back(app);
    }
}

void CDARAPlannerViewCells::CheckVisibleLines(const COleDateTime& date, const CRect& cell,
                                                     const std::vector<CDARAAppointment*>& apps)
{
    for (CDARAAppointment* app : apps) {
        // Lines only stack downwards: a bar is shown when its line lies
        // wholly above the cell's bottom (a bar over several days of a row
        // is one piece wider than the cell).
        const CRect r = app->GetRectDraw(date);
        const BOOL visible = !r.IsRectEmpty() && r.top >= cell.top && r.bottom < cell.bottom;
        app->SetVisibleDraw(visible, date);
    }
}

void CDARAPlannerViewCells::AddUpDownRect(int flags, const CRect& dayRect)
{
    if ((flags & 0xFF) == 0)
        return;
    const CSize size = m_pPlanner ? m_pPlanner->m_sizeUpDown : CSize(16, 16);
    m_DownRects.Add(CRect(dayRect.right - size.cx, dayRect.bottom - size.cy, dayRect.right, dayRect.bottom));
}

void CDARAPlannerViewCells::DrawCell(CDC* pDC, const CRect& cell, const COleDateTime& day, BOOL bOdd) const
{
    // Months alternate their look; the visual manager fills the odd ones,
    // and may mark today's and the selected cells.
    pDC->FillSolidRect(&cell, DARAGlobals().m_clrFace);
    CDARAVisualManager* vm = CDARAVisualManager::GetInstance();
    vm->PreparePlannerBackItem(DARADayOf(day) == DARADayOf(COleDateTime::GetCurrentTime()), IsDateInSelection(day));
    const_cast<CDARAPlannerViewCells*>(this)->FillDayCell(pDC, cell, bOdd);
}

COLORREF CDARAPlannerViewCells::DrawCaption(CDC* pDC, const CRect& caption, const COleDateTime& day,
                                            const CString& text, int align)
{
    const BOOL today = day == DARADayOf(COleDateTime::GetCurrentTime());
    const BOOL selected = IsDateInSelection(day);
    CDARAVisualManager::GetInstance()->SetPlannerMode(0);
    const COLORREF colour = DrawCaptionCell(pDC, caption, today, selected);
    if (!text.IsEmpty())
        DrawCaptionText(pDC, caption, text, colour, align, today && selected);
    return colour;
}

void CDARAPlannerViewCells::DrawAppointmentsAndIcons(CDC* pDC)
{
    const int saved = pDC->SaveDC();
    pDC->IntersectClipRect(&m_rectView);
    OnDrawAppointments(pDC, CRect(0, 0, 0, 0), COleDateTime());
    pDC->RestoreDC(saved);
    OnDrawUpDownIcons(pDC);
}
