#include "officeui/planner/DARAPlannerView.h"
#include "officeui/planner/DARAPlannerHelpers.h"
#include "officeui/planner/DARAPlannerManagerCtrl.h"

#include "classlib/Dc.h"
#include "officeui/foundation/DARAGlobals.h"
#include "officeui/foundation/DARAVisualManager.h"

#include <algorithm>

void CDARAPlannerView::Attach(CDARAPlannerManagerCtrl* pPlanner, CDARAPlannerView*)
{
    if (m_bActive)
        return;
    m_pPlanner = pPlanner;
    m_bActive = TRUE;
    m_nScrollOffset = m_nScrollTotal = m_nScrollPage = 0;
    OnActivate();
    if (m_pPlanner && m_pPlanner->GetSafeHwnd()) {
        OnUpdate();
        AdjustLayout(TRUE);
    }
}

void CDARAPlannerView::Detach()
{
    if (!m_bActive)
        return;
    StopEditTimer();
    StopEditing();
    m_bActive = FALSE;
    m_pPlanner = nullptr;
}

void CDARAPlannerView::AdjustLayout(BOOL bRedraw)
{
    if (!m_bActive || !m_pPlanner || !m_pPlanner->GetSafeHwnd())
        return;
    // The edit would stand over a place the appointment may have left.
    StopEditing();
    CRect client;
    m_pPlanner->GetClientRect(&client);
    // The bar takes its width off the view's right edge while it is shown.
    CDARAScrollBar& bar = m_pPlanner->m_wndScrollVert;
    if (bar.GetSafeHwnd()) {
        if (m_pPlanner->m_bShowScrollBar) {
            const int cx = std::min<int>(::GetSystemMetrics(SM_CXVSCROLL), client.Width());
            client.right -= cx;
            bar.SetWindowPos(nullptr, client.right, client.top, cx, client.Height(),
                             SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
        } else {
            bar.ShowWindow(SW_HIDE);
        }
    }
    m_rectView = client;
    m_nRowHeight = m_pPlanner->GetRowHeight();
    // A row holds an appointment's images with a pixel to spare each side.
    CDARAPlannerManagerCtrl::InitImages();
    m_nRowHeight = std::max<int>(m_nRowHeight, CDARAPlannerManagerCtrl::GetImageSize().cy + 2);
    AdjustRects(client);
    m_ViewRects.RemoveAll();
    m_UpRects.RemoveAll();
    m_DownRects.RemoveAll();
    AdjustDayRects();
    {
        // The caption picture for the days as laid out, in the font they are painted with.
        CClientDC dc(m_pPlanner);
        CFont* oldFont = dc.SelectObject(CFont::FromHandle(m_pPlanner->GetPaintFont()));
        SelectCaptionFont(&dc);
        CheckCaptionFormat(&dc);
        dc.SelectObject(oldFont);
    }
    AdjustAppointments();
    // Tools of pieces laid out before (or of none at all now) are stale.
    m_bUpdateToolTipInfo = TRUE;
    if (bRedraw)
        Redraw();
}

int CDARAPlannerView::HitTestArea(CPoint point) const
{
    if (!m_rectView.PtInRect(point))
        return HT_Nothing;
    for (INT_PTR i = 0; i < m_UpRects.GetSize(); ++i)
        if (m_UpRects[i].PtInRect(point))
            return HT_UpIcon;
    for (INT_PTR i = 0; i < m_DownRects.GetSize(); ++i)
        if (m_DownRects[i].PtInRect(point))
            return HT_DownIcon;
    return HT_Client;
}

int CDARAPlannerView::HitTest(CPoint point) const
{
    const int area = HitTestArea(point);
    if (area != HT_Nothing && area != HT_Client)
        return area;
    const int app = HitTestAppointment(point);
    return app != HT_Nothing ? app : area;
}

COleDateTime CDARAPlannerView::GetDateFromPoint(CPoint point) const
{
    const double span = DARADayOf(m_DateEnd).m_dt - DARADayOf(m_DateStart).m_dt;
    if (span < 0 || span >= 0x7FFFFFFF)
        return COleDateTime();
    const int days = std::min<int>(static_cast<int>(span + 0.5), static_cast<int>(m_ViewRects.GetSize()) - 1);
    for (int i = 0; i <= days; ++i) {
        CRect day = m_ViewRects[i];
        // The day's right and bottom lines are its own.
        day.right++;
        day.bottom++;
        if (day.PtInRect(point))
            return DARADayOf(m_DateStart) + COleDateTimeSpan(static_cast<double>(i));
    }
    return COleDateTime();
}

void CDARAPlannerView::CheckVisibleAppointments(const COleDateTime& date, const CRect& clip, BOOL bFullVisible)
{
    MarkVisibleAppointments(date, bFullVisible, [&clip](const CDARAAppointment&) { return clip; });
}

void CDARAPlannerView::MarkVisibleAppointments(const COleDateTime& date, BOOL bFullVisible,
                                               const std::function<CRect(const CDARAAppointment&)>& referenceOf)
{
    const CDARAAppointmentArray* apps = GetQueryApps();
    if (!apps)
        return;
    for (INT_PTR a = 0; a < apps->GetSize(); ++a) {
        CDARAAppointment* app = apps->GetAt(a);
        if (!app || (date.m_dt != 0.0 && !IsAppointmentInDate(*app, date)))
            continue;
        const CRect ref = referenceOf(*app);
        const CRect r = app->GetRectDraw(date);
        CRect in;
        in.IntersectRect(&r, &ref);
        const BOOL visible =
            bFullVisible ? !r.IsRectEmpty() && in.Height() == r.Height() && in.bottom < ref.bottom : in.Height() > 1;
        app->SetVisibleDraw(visible, date);
    }
}

int CDARAPlannerView::GetViewDays() const
{
    return static_cast<int>(DARADayOf(m_DateEnd).m_dt - DARADayOf(m_DateStart).m_dt + 0.5) + 1;
}

void CDARAPlannerView::SetDate(const COleDateTime& date)
{
    m_Date = DARADayOf(date);
    // The days shown may have changed: an open edit is applied, their
    // appointments are queried, the day is the selection, and the view is
    // laid out and painted anew (a detached view keeps only the dates).
    OnActivate();
    SetSelection(m_Date, m_Date, FALSE);
    if (m_bActive && m_pPlanner && m_pPlanner->GetSafeHwnd())
        m_pPlanner->AdjustLayout(TRUE);
}

void CDARAPlannerView::SetDateInterval(const COleDateTime&, const COleDateTime&)
{
    // A view of fixed weeks keeps its range; the day views show what they are given.
}

void CDARAPlannerView::SetSelection(const COleDateTime& start, const COleDateTime& end, BOOL bRedraw)
{
    // The selection lies within the days shown.
    auto clamp = [this](const COleDateTime& t) { return t < m_DateStart ? m_DateStart : t > m_DateEnd ? m_DateEnd : t; };
    m_SelectionStart = clamp(start);
    m_SelectionEnd = clamp(end);
    if (bRedraw && m_pPlanner && m_pPlanner->GetSafeHwnd() && m_pPlanner->IsWindowVisible())
        Redraw();
}

void CDARAPlannerView::Redraw() const
{
    if (m_pPlanner && m_pPlanner->GetSafeHwnd())
        m_pPlanner->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}


void CDARAPlannerView::ClearUpDownIcons()
{
    m_UpRects.RemoveAll();
    m_DownRects.RemoveAll();
}

BOOL CDARAPlannerView::OnVScroll(UINT, UINT, CScrollBar*)
{
    if (!m_bActive || !m_pPlanner || !m_pPlanner->GetSafeHwnd())
        return FALSE;
    StopEditing();
    if (m_pPlanner->m_wndScrollVert.GetSafeHwnd())
        m_pPlanner->m_wndScrollVert.SetScrollPos(m_nScrollOffset, TRUE);
    if (IsDragPreviewShown()) {
        // The rows or weeks moved under a resting cursor: the preview goes
        // with the day now under it.
        CPoint point;
        ::GetCursorPos(&point);
        m_pPlanner->ScreenToClient(&point);
        const COleDateTime previous = m_dtCaptureCurrent;
        const COleDateTime day = GetDateFromPoint(point);
        if (day.m_dt != 0.0) {
            m_dtCaptureCurrent = day;
            if (previous.m_dt != 0.0 && day != previous) {
                const BOOL later = previous < day;
                CDARAPlannerManagerCtrl::MoveAppointments(m_arDragAppointments, later ? day - previous : previous - day,
                                                          later);
            }
        }
    }
    AdjustLayout(TRUE);
    return TRUE;
}

void CDARAPlannerView::UpdateScrollBar() const
{
    if (!m_pPlanner || !m_pPlanner->GetSafeHwnd() || !m_pPlanner->m_wndScrollVert.GetSafeHwnd())
        return;
    CDARAScrollBar& bar = m_pPlanner->m_wndScrollVert;
    SCROLLINFO si = {};
    si.cbSize = sizeof(si);
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    si.nMin = 0;
    si.nMax = m_nScrollTotal;
    si.nPage = static_cast<UINT>(std::max(0, m_nScrollPage));
    si.nPos = m_nScrollOffset;
    bar.SetScrollInfo(&si, TRUE);
    // A range that fits the page leaves the bar usable: the views scroll
    // past it (the week and month views without end).
    bar.EnableScrollBar(ESB_ENABLE_BOTH);
    bar.EnableWindow(TRUE);
}

CDARAAppointment* CDARAPlannerView::GetAppointmentFromPoint(CPoint point) const
{
    const CDARAAppointmentArray* apps = GetQueryApps();
    if (!apps)
        return nullptr;
    // The last drawn lies on top.
    for (INT_PTR i = apps->GetSize() - 1; i >= 0; --i) {
        CDARAAppointment* app = apps->GetAt(i);
        if (app && app->PointInRectDraw(point))
            return app;
    }
    return nullptr;
}

int CDARAPlannerView::HitTestAppointment(CPoint point) const
{
    const CDARAAppointment* app = GetAppointmentFromPoint(point);
    if (!app)
        return HT_Nothing;
    // The appointment's own codes 1..6 (inside, move area, the four edges) are 11..16 here.
    const int code = app->HitTest(point);
    return code >= 1 && code <= 6 ? code + 10 : HT_Nothing;
}

BOOL CDARAPlannerView::OnLButtonDown(UINT flags, CPoint point)
{
    // Outside the view, on the views' own areas, a week caption or an icon
    // the click changes nothing here.
    const int code = HitTest(point);
    if (code == HT_Nothing || (code >= HT_WeekBarArea && code <= HT_HeaderResource) || code == HT_WeekBar ||
        code == HT_UpIcon || code == HT_DownIcon)
        return TRUE;
    const CDARAAppointmentArray* apps = GetQueryApps();
    CDARAAppointment* hit = GetAppointmentFromPoint(point);
    // Shift or Ctrl adds to the appointment selection, so it stays.
    const BOOL add = (flags & (MK_CONTROL | MK_SHIFT)) != 0;
    // The parent hears of each change and may refuse single ones.
    // (A hit implies a planner: the query is its.)
    if (apps && !add)
        m_pPlanner->ClearAppointmentSelection(FALSE);
    if (hit)
        m_pPlanner->SelectAppointment(hit, !hit->IsSelected(), FALSE);
    // The time selection follows the click, also onto an appointment.
    const COleDateTime date = GetDateFromPoint(point);
    if (date.m_dt == 0.0) {
        Redraw();
        return hit != nullptr;
    }
    const UINT resource = GetResourceIDFromPoint(point);
    if (DARADayOf(date) == m_Date && date == m_SelectionStart && date == m_SelectionEnd &&
        (resource == 0 || resource == GetCurrentResourceID())) {
        Redraw();
        return TRUE;
    }
    const COleDateTime from = (flags & MK_SHIFT) && !hit ? m_SelectionStart : date;
    m_Date = DARADayOf(date);
    if (resource != 0)
        SetCurrentResourceID(resource, FALSE, TRUE);
    SetSelection(from, date, TRUE);
    return TRUE;
}

BOOL CDARAPlannerView::OnRButtonDown(UINT, CPoint point)
{
    if (!m_bActive || !m_pPlanner)
        return FALSE;
    CDARAAppointment* hit = HitTest(point) >= HT_AppointmentFirst ? GetAppointmentFromPoint(point) : nullptr;
    if (!hit || hit->IsSelected())
        return TRUE;
    m_pPlanner->ClearAppointmentSelection(FALSE);
    m_pPlanner->SelectAppointment(hit, TRUE, FALSE);
    const COleDateTime date = GetDateFromPoint(point);
    UINT resource = GetResourceIDFromPoint(point);
    if (resource == GetCurrentResourceID())
        resource = 0;
    if (date.m_dt != 0.0 &&
        (DARADayOf(date) != m_Date || date != m_SelectionStart || date != m_SelectionEnd || resource != 0)) {
        m_Date = DARADayOf(date);
        if (resource != 0)
            SetCurrentResourceID(resource, FALSE, TRUE);
        SetSelection(date, date, TRUE);
    } else {
        Redraw();
    }
    return TRUE;
}

BOOL CDARAPlannerView::OnMouseMove(UINT, CPoint point)
{
    if (!m_bActive)
        return FALSE;
    const int area = HitTestArea(point);
    if (area == HT_Nothing || area == HT_Header)
        return FALSE;
    m_nHitAreaCurrent = area;
    const COleDateTime at = GetDateFromPoint(point);
    if (at.m_dt == 0.0 || at == m_dtCaptureCurrent)
        return FALSE;
    // Where the press has got to: the end of a dragged time interval.
    m_dtCaptureCurrent = at;
    if (m_pCapturedAppointment) {
        // The held edge follows the mouse by the rows or days it crosses.
        ResizeCaptured(at, point);
        return TRUE;
    }
    if (at == m_SelectionEnd)
        return FALSE;
    SetSelection(m_SelectionStart, at, TRUE);
    return TRUE;
}

void CDARAPlannerView::OnDrawUpDownIcons(CDC* pDC)
{
    // The window's arrows stand for hidden appointments above or below.
    if (!m_pPlanner || (m_UpRects.GetSize() == 0 && m_DownRects.GetSize() == 0))
        return;
    const CSize size = m_pPlanner->m_sizeUpDown;
    auto draw = [&](const CArray<CRect, const CRect&>& rects, int image) {
        HICON icon = rects.GetSize() ? m_pPlanner->GetUpDownIcon(image) : nullptr;
        if (!icon)
            return;
        for (INT_PTR i = 0; i < rects.GetSize(); ++i)
            ::DrawIconEx(pDC->GetSafeHdc(), rects[i].left, rects[i].top, icon, size.cx, size.cy, 0, nullptr,
                         DI_NORMAL);
        ::DestroyIcon(icon);
    };
    draw(m_UpRects, 0);
    draw(m_DownRects, 1);
}

CString CDARAPlannerView::ChooseCaptionFormat(CDC* pDC, const CArray<CString, const CString&>& pictures) const
{
    if (pictures.GetSize() == 0)
        return CString();
    // The first picture that fits every day; the last one when none does. Under draw flag 0x800
    // a caption counts as 10/6 of its width.
    const BOOL wide = m_pPlanner && (m_pPlanner->GetDrawFlags() & 0x800);
    for (INT_PTR p = 0; p + 1 < pictures.GetSize(); ++p) {
        BOOL fits = TRUE;
        for (INT_PTR d = 0; d < m_ViewRects.GetSize() && fits; ++d) {
            const COleDateTime day = DARADayOf(m_DateStart) + COleDateTimeSpan(static_cast<double>(d));
            int width = pDC->GetTextExtent(DARAFormatDate(day, pictures[p])).cx;
            if (wide)
                width = width * 10 / 6;
            fits = width + 6 <= m_ViewRects[d].Width();
        }
        if (fits)
            return pictures[p];
    }
    return pictures[pictures.GetSize() - 1];
}

BOOL CDARAPlannerView::IsDateInSelection(const COleDateTime& date) const
{
    return std::min(m_SelectionStart, m_SelectionEnd) <= date && date <= std::max(m_SelectionStart, m_SelectionEnd);
}

BOOL CDARAPlannerView::GetScrollTarget(UINT code, UINT pos, int& offset) const
{
    offset = m_nScrollOffset;
    switch (code) {
    case SB_LINEUP: offset -= 1; break;
    case SB_LINEDOWN: offset += 1; break;
    case SB_PAGEUP: offset -= m_nScrollPage; break;
    case SB_PAGEDOWN: offset += m_nScrollPage; break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: offset = static_cast<int>(pos); break;
    case SB_TOP: offset = 0; break;
    case SB_BOTTOM: offset = m_nScrollTotal; break;
    default: return FALSE;
    }
    return TRUE;
}

CDARAPlannerView::AppointmentColors CDARAPlannerView::GetAppointmentColors(const CDARAAppointment& app, BOOL bLong)
{
    const COLORREF none = CDARAAppointment::kNoColor;
    CDARAGlobals& g = DARAGlobals();
    const DWORD flags = m_pPlanner ? m_pPlanner->GetDrawFlags() : 0;
    COLORREF back = app.GetBackgroundColor(), back2 = none, frame = none, frameSelected = none;
    COLORREF text = app.GetForegroundColor();
    CDARAVisualManager::GetInstance()->GetPlannerAppointmentColors(this, app.IsSelected(), !bLong, flags, back, back2,
                                                                   frame, frameSelected, text);
    back = back == none ? g.m_clrWindow : back;
    return {back, frame, frameSelected, text == none ? g.m_clrWindowText : text, back2 == none ? back : back2};
}

CString CDARAPlannerView::GetToolTipText(CPoint point) const
{
    const CDARAAppointment* app = GetAppointmentFromPoint(point);
    return app ? app->GetToolTipText() : CString();
}

CFont* CDARAPlannerView::SelectCaptionFont(CDC* pDC)
{
    if (!m_pPlanner || !(m_pPlanner->GetDrawFlags() & 0x400))
        return nullptr;
    // Without a font of its own the view makes the bold form of the one the
    // window paints with.
    if (!m_FontBold.GetSafeHandle()) {
        LOGFONT lf = {};
        ::GetObjectW(::GetCurrentObject(pDC->GetSafeHdc(), OBJ_FONT), sizeof(lf), &lf);
        lf.lfWeight = FW_BOLD;
        m_FontBold.CreateFontIndirect(&lf);
    }
    return SelectFont(pDC, TRUE);
}

COLORREF CDARAPlannerView::GetHourLineColor(BOOL, BOOL bHourLine) const
{
    return CDARAVisualManager::GetInstance()->GetPlannerSeparatorColor(const_cast<CDARAPlannerView*>(this), bHourLine,
                                                                       m_pPlanner ? m_pPlanner->GetDrawFlags() : 0);
}

void CDARAPlannerView::FillDayCell(CDC* pDC, CRect rect, BOOL bWorking)
{
    CDARAVisualManager::GetInstance()->OnFillPlannerBackItem(pDC, this, rect, bWorking);
}

COLORREF CDARAPlannerView::DrawCaptionCell(CDC* pDC, CRect rect, BOOL bToday, BOOL bSelected, BOOL bNoBottomLine,
                                           BOOL bHorizontal)
{
    return CDARAVisualManager::GetInstance()->OnFillPlannerCaption(pDC, this, rect, bToday, bSelected, bNoBottomLine,
                                                                   bHorizontal);
}

void CDARAPlannerView::DrawCaptionText(CDC* pDC, CRect rect, const CString& strText, COLORREF clrText, int nAlign,
                                       BOOL bHighlight)
{
    CDARAVisualManager::GetInstance()->OnDrawPlannerCaptionText(pDC, this, rect, strText, clrText, nAlign, bHighlight);
}
