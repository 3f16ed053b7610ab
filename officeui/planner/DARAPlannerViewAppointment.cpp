// The base drawing of appointments: every laid out appointment (with a
// drag's preview) through its pieces, each piece as a bar in the look's
// colours, and the up and down icons of the days whose appointments do not
// all show.
#include "officeui/planner/DARAPlannerView.h"
#include "officeui/foundation/DARADCPainter.h"
#include "officeui/planner/DARAPlannerHelpers.h"
#include "officeui/planner/DARAPlannerManagerCtrl.h"
#include "officeui/planner/DARAPlannerShape.h"

#include <algorithm>

DWORD CDARAPlannerView::OnDrawAppointments(CDC* pDC, CRect rect, const COleDateTime& date)
{
    const CDARAAppointmentArray* apps = GetQueryApps();
    if (!pDC || !apps || apps->GetSize() == 0)
        return 0;
    const BOOL anyDate = date.GetStatus() != COleDateTime::valid || date == COleDateTime();
    DWORD bits = 0;
    // In query order, the preview after the real ones. Dragged originals
    // show unselected or not at all; the preview shows where they go.
    for (INT_PTR a = 0; a < apps->GetSize(); ++a) {
        CDARAAppointment* app = apps->GetAt(a);
        const int original = GetDraggedOriginalDrawing(*app);
        if (original == 2)
            continue;
        if (!anyDate && !IsAppointmentInDate(*app, date))
            continue;
        if (anyDate || app->IsVisibleDraw(date)) {
            if (original == 1)
                app->SetSelected(FALSE);
            if (anyDate)
                app->OnDraw(pDC, this);  // every visible piece once
            else
                app->OnDraw(pDC, this, date);
            if (original == 1)
                app->SetSelected(TRUE);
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
            // What the drag takes away is not drawn, so not pointed at either.
            if (GetDraggedOriginalDrawing(*app) == 2 || !IsAppointmentInDate(*app, date) || app->IsVisibleDraw(date))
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
            else if (r.top + 1 >= dayRect.bottom)
                bits |= 2;
        }
        if (bits)
            AddUpDownRect(bits, dayRect);
    }
}

CRect CDARAPlannerView::ShrinkSquarePiece(CRect rect, BOOL bLong, BOOL bHoldsStart, BOOL bHoldsFinish)
{
    // Without rounded frames the bars keep clear of the cell lines and of
    // each other by a pixel above and below. A short one stands 3 pixels in
    // from the sides so that its text and frame do not touch the cell's
    // edge; a long one runs on to a pixel from the edge where it goes on
    // into the next day and starts (ends) 5 pixels in where it holds its
    // start (finish), so that the day shows where it begins and ends.
    rect.DeflateRect(0, 1);
    if (!bLong) {
        rect.DeflateRect(3, 0);
        return rect;
    }
    rect.left += bHoldsStart ? 5 : 1;
    rect.right -= bHoldsFinish ? 5 : 1;
    return rect;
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

    const BOOL rounded = (flags & 0x02) != 0;
    if (rounded) {
        // A long bar leaves a gap where it starts and ends.
        if (isLong) {
            rect.left += holdsStart ? 2 : 0;
            rect.right -= holdsFinish ? 2 : 0;
        }
    } else {
        rect = ShrinkSquarePiece(rect, isLong, holdsStart, holdsFinish);
    }
    // A piece thinner than the bar's margins (a column squeezed narrow, a
    // crowded day) shows no bar: turned inside out it would paint over the
    // pieces and days beside it.
    if (rect.Width() <= 0 || rect.Height() <= 0) {
        pPart->m_RectEdit = pPart->m_RectText = CRect(rect.TopLeft(), rect.TopLeft());
        pPart->m_DrawFlags |= 1;  // nothing of it shows: the tooltip tells it
        return;
    }
    // The rounded form: a round rectangle, square where a long bar goes on.
    HRGN shape = nullptr;
    if (rounded) {
        shape = DARACreatePieceRoundRgn(rect.left, rect.top, rect.right, rect.bottom);
        if (isLong && !holdsStart) {
            // Square corners where the bar goes on, within the bar.
            HRGN band = ::CreateRectRgn(rect.left, rect.top, std::min<int>(rect.left + 4, rect.right), rect.bottom);
            ::CombineRgn(shape, shape, band, RGN_OR);
            ::DeleteObject(band);
        }
        if (isLong && !holdsFinish) {
            HRGN band = ::CreateRectRgn(std::max<int>(rect.right - 4, rect.left), rect.top, rect.right, rect.bottom);
            ::CombineRgn(shape, shape, band, RGN_OR);
            ::DeleteObject(band);
        }
    }
    // Bars of a view with a time scale stand off the rows a little, unless
    // the selection lifts them already.
    if (HasTimeScale() && !selected)
        CDARADCPainter(*pDC).DrawDropShadow(rect, kShadowDepth, 100, 50, nullptr, nullptr, (COLORREF)-1, TRUE);
    // The bar stays within its piece, however small (a frame two pixels
    // wide, rounded corners wider than the bar).
    const int pieceSaved = pDC->SaveDC();
    pDC->IntersectClipRect(&pPart->m_Rect);
    // Selected pieces are filled solid (unless selection fills are off);
    // otherwise a gradient when asked for, else a fill only for an
    // appointment of its own colour or a long one.
    const BOOL solidSelected = selected && !(flags & 0x04);
    const BOOL gradient = !solidSelected && (flags & 0x01);
    const BOOL ownBack = pApp->GetBackgroundColor() != CDARAAppointment::kNoColor;
    const int saved = pDC->SaveDC();
    if (shape)
        ::ExtSelectClipRgn(pDC->GetSafeHdc(), shape, RGN_AND);
    if (solidSelected || gradient || ownBack || isLong)
        pDC->FillSolidRect(&rect, back1);
    if (gradient && colors.back2 != back1) {
        CRect inner = rect;
        inner.DeflateRect(1, 1);
        CDARADCPainter(*pDC).FillLinearGradient(inner, back1, colors.back2, TRUE);
    }
    pDC->RestoreDC(saved);
    const COLORREF frameColour = selected ? frameSel : frame;
    if (shape) {
        if (isLong || selected) {
            CBrush brush(frameColour);
            const int width = selected ? 2 : 1;
            ::FrameRgn(pDC->GetSafeHdc(), shape, static_cast<HBRUSH>(brush.GetSafeHandle()), width, width);
        }
        ::DeleteObject(shape);
    } else if (isLong) {
        // Lines along the bar, closed only at the ends it holds; a second
        // pair outside them when selected.
        pDC->FillSolidRect(rect.left, rect.top, rect.Width(), 1, frameColour);
        pDC->FillSolidRect(rect.left, rect.bottom - 1, rect.Width(), 1, frameColour);
        if (selected) {
            // The second pair lies in the pixel the bar was shrunk by.
            pDC->FillSolidRect(rect.left, rect.top - 1, rect.Width(), 1, frameColour);
            pDC->FillSolidRect(rect.left, rect.bottom, rect.Width(), 1, frameColour);
        }
        if (holdsStart)
            pDC->FillSolidRect(rect.left, rect.top, 1, rect.Height(), frameColour);
        if (holdsFinish)
            pDC->FillSolidRect(rect.right - 1, rect.top, 1, rect.Height(), frameColour);
    } else if (selected && (flags & 0x04)) {
        // Not filled: a double frame shows the selection.
        CBrush brush(frameColour);
        pDC->FrameRect(&rect, &brush);
        CRect second = rect;
        second.DeflateRect(1, 1);
        pDC->FrameRect(&second, &brush);
    }

    CRect inner = rect;
    inner.DeflateRect(3, 1, 2, 1);
    const int textSaved = pDC->SaveDC();
    pDC->IntersectClipRect(&rect);
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(text);
    const BOOL timesCut = DrawAppointmentTimes(pDC, *pApp, *pPart, isLong, inner);
    pPart->m_DrawFlags &= ~1;
    if (timesCut)
        pPart->m_DrawFlags |= 1;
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
    pDC->RestoreDC(pieceSaved);
    CRect edit = rect;
    edit.DeflateRect(1, 1);
    pPart->m_RectEdit = edit;
    pPart->m_RectText = inner;
}

CSize CDARAPlannerView::GetClockIconSize() const
{
    CDARAPlannerClockIcons* clock = m_pPlanner ? m_pPlanner->GetClockIcons() : nullptr;
    return clock && clock->Initialize() ? clock->GetIconSize() : CSize(0, 0);
}

void CDARAPlannerView::DrawClockIcon(CDC* pDC, CPoint point, const COleDateTime& time) const
{
    CDARAPlannerClockIcons* clock = m_pPlanner ? m_pPlanner->GetClockIcons() : nullptr;
    if (pDC && clock && clock->Initialize())
        clock->DrawTime(pDC, point, time);
}

BOOL CDARAPlannerView::DrawAppointmentTimes(CDC* pDC, const CDARAAppointment& app,
                                            const CDARAAppointmentDrawPartEx& part, BOOL bLong, CRect& inner)
{
    const DWORD flags = m_pPlanner ? m_pPlanner->GetDrawFlags() : 0;
    const BOOL holdsStart = (part.m_Edges & CDARAAppointmentDrawPart::EdgeStart) != 0;
    const BOOL holdsFinish = (part.m_Edges & CDARAAppointmentDrawPart::EdgeFinish) != 0;
    // A short appointment over midnight: each piece shows the midnight
    // where it is cut.
    COleDateTime start = app.GetStart(), finish = app.GetFinish();
    BOOL startAtMidnight = FALSE, finishAtMidnight = FALSE;
    if (!bLong && DARADayOf(start) != DARADayOf(finish)) {
        if (holdsStart && !holdsFinish) {
            finish = DARADayOf(start) + COleDateTimeSpan(1.0);
            finishAtMidnight = TRUE;
        } else if (holdsFinish && !holdsStart) {
            start = DARADayOf(finish);
            startAtMidnight = TRUE;
        }
    }
    // Long pieces show the times of day of the ends they hold.
    const BOOL showStart = bLong ? holdsStart && start != DARADayOf(start) : TRUE;
    const BOOL showFinish = bLong ? holdsFinish && finish != DARADayOf(finish) : IsDrawTimeFinish();
    const int room = inner.Width();
    const CSize icon = GetClockIconSize();
    if (icon.cx > 0 && icon.cy > 0 && (IsDrawTimeAsIcons() || (bLong && !(flags & 0x08)))) {
        const int y = inner.top + (inner.Height() - icon.cy) / 2;
        // A short piece needs three icon widths for its start, four for both.
        const BOOL startFits = bLong || room >= 3 * icon.cx;
        const BOOL finishFits = bLong || room >= 4 * icon.cx;
        if (showStart && startFits) {
            DrawClockIcon(pDC, CPoint(inner.left, y), start);
            inner.left += icon.cx + 2;
        }
        if (showFinish && finishFits) {
            if (bLong) {
                DrawClockIcon(pDC, CPoint(inner.right - icon.cx, y), finish);
                inner.right -= icon.cx + 2;
            } else {
                DrawClockIcon(pDC, CPoint(inner.left, y), finish);
                inner.left += icon.cx + 2;
            }
        }
        return (showStart && !startFits) || (showFinish && !finishFits);
    }
    // As text, each in a slot as wide as the widest time and a blank.
    auto text = [](const COleDateTime& t, BOOL bLower) {
        CString s = DARAFormatTime(t, DARA_TIME_NOSECONDS, FALSE);
        if (bLower)
            s.MakeLower();
        return s;
    };
    const int slot = pDC->GetTextExtent(text(COleDateTime(2005, 1, 1, 23, 59, 0), FALSE) + L" ").cx;
    const int blank = pDC->GetTextExtent(L" ").cx;
    const UINT format = DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;
    const BOOL startFits = bLong ? room >= slot : room >= 2 * slot;
    const BOOL finishFits = bLong ? room >= (showStart ? 2 : 1) * slot : room >= 3 * slot;
    // Times at the left are followed by the slot's blank, a finish at the
    // right is preceded by it.
    if (showStart && startFits) {
        CRect box(inner.left, inner.top, inner.left + slot - blank, inner.bottom);
        pDC->DrawText(text(start, startAtMidnight), &box, format);
        inner.left += slot;
    }
    if (showFinish && finishFits) {
        if (bLong) {
            CRect box(inner.right - slot + blank, inner.top, inner.right, inner.bottom);
            pDC->DrawText(text(finish, finishAtMidnight), &box, format);
            inner.right -= slot;
        } else {
            CRect box(inner.left, inner.top, inner.left + slot - blank, inner.bottom);
            pDC->DrawText(text(finish, finishAtMidnight), &box, format);
            inner.left += slot;
        }
    }
    return (showStart && !startFits) || (showFinish && !finishFits);
}
