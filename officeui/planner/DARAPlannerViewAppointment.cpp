// The base drawing of appointments: every laid out appointment (with a
// drag's preview) through its pieces, each piece as a bar in the look's
// colours, and the up and down icons of the days whose appointments do not
// all show.
#include "officeui/planner/DARAPlannerView.h"
#include "officeui/foundation/DARADCPainter.h"
#include "officeui/planner/DARAPlannerHelpers.h"
#include "officeui/planner/DARAPlannerManagerCtrl.h"
#include "officeui/planner/DARAPlannerShape.h"

DWORD CDARAPlannerView::OnDrawAppointments(CDC* pDC, CRect rect, const COleDateTime& date)
{
    const CDARAAppointmentArray* apps = GetQueryApps();
    if (!pDC || !apps || apps->GetSize() == 0)
        return 0;
    const BOOL anyDate = date.GetStatus() != COleDateTime::valid || date == COleDateTime();
    DWORD bits = 0;
    // Selected ones last, so that their frames lie on top.
    for (int selected = 0; selected < 2; ++selected)
        for (INT_PTR a = 0; a < apps->GetSize(); ++a) {
            CDARAAppointment* app = apps->GetAt(a);
            if ((app->IsSelected() != 0) != (selected != 0))
                continue;
            if (anyDate) {
                app->OnDraw(pDC, this);  // every visible piece once
                continue;
            }
            if (!IsAppointmentInDate(*app, date))
                continue;
            if (app->IsVisibleDraw(date)) {
                app->OnDraw(pDC, this, date);
                continue;
            }
            // Hidden on the date: it lies below the area when the area
            // starts above its bottom, else above it.
            const CRect r = app->GetRectDraw(date);
            bits |= !rect.IsRectEmpty() && rect.top < r.bottom ? 2 : 1;
        }
    return bits;
}

void CDARAPlannerView::CheckUpDownIcons(BOOL bHiddenAsBelow)
{
    const CDARAAppointmentArray* apps = GetQueryApps();
    if (!m_pPlanner || !m_pPlanner->m_ImagesUpDown.GetSafeHandle() || !apps || apps->GetSize() == 0)
        return;
    for (INT_PTR i = 0; i < m_ViewRects.GetSize(); ++i) {
        const CRect& dayRect = m_ViewRects[i];
        const COleDateTime date = DARADayOf(m_DateStart) + COleDateTimeSpan(static_cast<double>(i));
        int bits = 0;
        for (INT_PTR a = 0; a < apps->GetSize() && bits != 3; ++a) {
            const CDARAAppointment* app = apps->GetAt(a);
            if (!IsAppointmentInDate(*app, date) || app->IsVisibleDraw(date))
                continue;
            if (bHiddenAsBelow) {
                bits |= 2;
                continue;
            }
            // Laid out nowhere on the day: nothing to point at.
            const CRect r = app->GetRectDraw(date);
            if (dayRect.IsRectEmpty() || r.IsRectEmpty())
                continue;
            if (r.bottom <= dayRect.top)
                bits |= 1;
            else if (r.top + 1 <= dayRect.bottom)
                bits |= 2;
        }
        if (bits)
            AddUpDownRect(bits, dayRect);
    }
}

void CDARAPlannerView::DrawAppointment(CDC* pDC, CDARAAppointment* pApp, CDARAAppointmentDrawPartEx* pPart)
{
    if (!pDC || !pApp || !pPart || !pDC->GetSafeHdc())
        return;
    const DWORD flags = m_pPlanner ? m_pPlanner->GetDrawFlags() : 0;
    const BOOL isLong = IsLong(*pApp);
    const BOOL selected = pApp->IsSelected();
    const BOOL holdsStart = (pPart->m_Edges & CDARAAppointmentDrawPart::EdgeStart) != 0;
    const BOOL holdsFinish = (pPart->m_Edges & CDARAAppointmentDrawPart::EdgeFinish) != 0;
    CRect rect = pPart->m_Rect;
    const AppointmentColors colors = GetAppointmentColors(*pApp, isLong);
    const COLORREF back1 = colors.back, frame = colors.frame, frameSel = colors.frameSelected, text = colors.text;

    // A long bar leaves a gap where it starts and ends; a short one is
    // drawn only when it carries its own colour or is selected.
    if (isLong) {
        rect.left += holdsStart ? 2 : 0;
        rect.right -= holdsFinish ? 2 : 0;
    }
    // The rounded form: a round rectangle, square where a long bar goes on.
    HRGN shape = nullptr;
    if (flags & 0x02) {
        shape = DARACreatePieceRoundRgn(rect.left, rect.top, rect.right, rect.bottom);
        if (isLong && !holdsStart) {
            HRGN band = ::CreateRectRgn(rect.left, rect.top, rect.left + 4, rect.bottom);
            ::CombineRgn(shape, shape, band, RGN_OR);
            ::DeleteObject(band);
        }
        if (isLong && !holdsFinish) {
            HRGN band = ::CreateRectRgn(rect.right - 4, rect.top, rect.right, rect.bottom);
            ::CombineRgn(shape, shape, band, RGN_OR);
            ::DeleteObject(band);
        }
    }
    const int saved = pDC->SaveDC();
    if (shape)
        ::ExtSelectClipRgn(pDC->GetSafeHdc(), shape, RGN_AND);
    pDC->FillSolidRect(&rect, back1);
    if ((flags & 0x01) && !(selected && !(flags & 0x04)) && colors.back2 != back1) {
        CRect inner = rect;
        inner.DeflateRect(1, 1);
        CDARADCPainter(*pDC).FillLinearGradient(inner, back1, colors.back2, TRUE);
    }
    pDC->RestoreDC(saved);
    if (shape) {
        if (isLong || selected) {
            CBrush brush(selected ? frameSel : frame);
            const int width = selected ? 2 : 1;
            ::FrameRgn(pDC->GetSafeHdc(), shape, static_cast<HBRUSH>(brush.GetSafeHandle()), width, width);
        }
        ::DeleteObject(shape);
    } else if (isLong || selected) {
        CBrush brush(selected ? frameSel : frame);
        pDC->FrameRect(&rect, &brush);
    }

    CRect inner = rect;
    inner.DeflateRect(3, 1, 2, 1);
    const int textSaved = pDC->SaveDC();
    pDC->IntersectClipRect(&rect);
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(text);
    if (!isLong) {
        // The times first: as clock faces or as text.
        CDARAPlannerClockIcons* clock = m_pPlanner ? m_pPlanner->GetClockIcons() : nullptr;
        if (IsDrawTimeAsIcons() && clock && clock->Initialize()) {
            const CSize icon = clock->GetIconSize();
            const int y = inner.top + (inner.Height() - icon.cy) / 2;
            clock->DrawTime(pDC, CPoint(inner.left, y), pApp->GetStart());
            inner.left += icon.cx + 2;
            if (IsDrawTimeFinish()) {
                clock->DrawTime(pDC, CPoint(inner.left, y), pApp->GetFinish());
                inner.left += icon.cx + 2;
            }
        } else {
            CString times = DARAFormatTime(pApp->GetStart(), DARA_TIME_NOSECONDS, FALSE);
            if (IsDrawTimeFinish())
                times += L" " + DARAFormatTime(pApp->GetFinish(), DARA_TIME_NOSECONDS, FALSE);
            pDC->DrawText(times, &inner, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
            inner.left += pDC->GetTextExtent(times).cx + 4;
        }
    }
    pPart->m_DrawFlags &= ~1;
    // The recurrence mark and the appointment's images, left to right, centred.
    const CSize image = CDARAPlannerManagerCtrl::GetImageSize();
    if (image.cx > 0) {
        const int y = inner.top + (inner.Height() - image.cy) / 2;
        if (pApp->IsRecurrenceClone() && !(flags & 0x80) && inner.Width() * 2 > 3 * image.cx) {
            CDARAPlannerManagerCtrl::DrawImage(pDC, CPoint(inner.left, y), pApp->IsExceptionChanged() ? 1 : 0);
            inner.left += image.cx + 1;
        }
        if (!(flags & 0x40))
            for (POSITION pos = pApp->GetImages().GetHeadPosition(); pos;) {
                const int index = pApp->GetImages().GetNext(pos);
                if (inner.Width() <= image.cx) {
                    pPart->m_DrawFlags |= 1;
                    break;
                }
                CDARAPlannerManagerCtrl::DrawImage(pDC, CPoint(inner.left, y), index);
                inner.left += image.cx + 1;
            }
    }
    const CString description = pApp->GetDescription();
    if (!description.IsEmpty()) {
        if (pDC->GetTextExtent(description).cx > inner.Width())
            pPart->m_DrawFlags |= 1;  // cut: the tooltip shows the whole text
        pDC->DrawText(description, &inner,
                      DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS | (isLong ? DT_CENTER : 0));
    }
    pDC->RestoreDC(textSaved);
    CRect edit = rect;
    edit.DeflateRect(1, 1);
    pPart->m_RectEdit = edit;
    pPart->m_RectText = inner;
}
