// One appointment piece of the day view: its outline (rounded or square,
// open where the appointment goes on), the strip of its exact times, the
// shadow, the fill, times or clock faces, images, text, the rectangles kept
// for editing and tooltips, and the frame with the resize handles; and the
// strips of long appointments beside each day's rows.
#include "officeui/planner/DARAPlannerView.h"
#include "officeui/foundation/DARADCPainter.h"
#include "officeui/foundation/DARAGlobals.h"
#include "officeui/foundation/DARAVisualManager.h"
#include "officeui/planner/DARAPlannerClockIcons.h"
#include "officeui/planner/DARAPlannerHelpers.h"
#include "officeui/visualmanagers/DARALookObjects.h"
#include "officeui/planner/DARAPlannerManagerCtrl.h"

#include <algorithm>
#include <vector>

namespace {

const COLORREF kNoPieceColour = 0xFF000000;

// A region handle deleted with its scope.
class PieceRegion {
public:
    PieceRegion() = default;
    ~PieceRegion()
    {
        if (m_h)
            ::DeleteObject(m_h);
    }
    PieceRegion(const PieceRegion&) = delete;
    PieceRegion& operator=(const PieceRegion&) = delete;
    void Reset(HRGN h)
    {
        if (m_h)
            ::DeleteObject(m_h);
        m_h = h;
    }
    void Add(HRGN part)
    {
        if (!part)
            return;
        if (!m_h) {
            m_h = part;  // the first part is the region
            return;
        }
        ::CombineRgn(m_h, m_h, part, RGN_OR);
        ::DeleteObject(part);
    }
    void AddRect(int l, int t, int r, int b) { Add(::CreateRectRgn(l, t, r, b)); }
    void AddTriangle(int x, int y, int size)
    {
        const POINT pts[3] = {{x, y}, {x + size, y}, {x + size, y + size}};
        Add(::CreatePolygonRgn(pts, 3, WINDING));
    }
    HRGN Get() const { return m_h; }

private:
    HRGN m_h = nullptr;
};

void PieceFrame(CDC* pDC, const CRect& rect, COLORREF clr)
{
    CBrush brush(clr);
    pDC->FrameRect(&rect, &brush);
}

void FillTriangle(CDC* pDC, int x, int y, int size, COLORREF clr)
{
    PieceRegion triangle;
    triangle.AddTriangle(x, y, size);
    CBrush brush(clr);
    ::FillRgn(pDC->GetSafeHdc(), triangle.Get(), static_cast<HBRUSH>(brush.GetSafeHandle()));
}

BOOL HasTimeOfDay(const COleDateTime& t) { return t.GetHour() != 0 || t.GetMinute() != 0 || t.GetSecond() != 0; }

// The time of a long piece's end: hours and minutes, the half of the day on
// a 12-hour clock, lower-cased as the rows' labels are.
CString PieceTimeText(const COleDateTime& t)
{
    CString picture = L"%H" + GetTimeSeparator() + L"%M";
    if (!IsTimeFormat24Hours())
        picture += L" %p";
    CString text = t.Format(picture);
    text.MakeLower();
    return text;
}

}  // namespace

CString CDARAPlannerViewDay::GetPieceTimeText(const CDARAAppointment& app, const CDARAAppointmentDrawPart& part,
                                              BOOL bZero) const
{
    const int m = GetMinutesPerRow();
    const int from = (part.m_Edges & CDARAAppointmentDrawPart::EdgeStart) ? MinuteOfDay(app.GetStart()) : 0;
    const int to = (part.m_Edges & CDARAAppointmentDrawPart::EdgeFinish) ? MinuteOfDay(app.GetFinish()) : 1440;
    if (from % m == 0 && to % m == 0)
        return CString();
    // The appointment's own times, on each of its pieces.
    CString text = app.GetStartTimeText();
    const CString finish = app.GetFinishTimeText();
    if (!finish.IsEmpty() && !bZero)
        text += L"-" + finish;
    return text;
}

void CDARAPlannerViewDay::DrawAppointment(CDC* pDC, CDARAAppointment* pApp, CDARAAppointmentDrawPartEx* pPart)
{
    if (!pDC || !pApp || !pPart || !pDC->GetSafeHdc())
        return;
    CDARAGlobals& g = DARAGlobals();
    CDARAVisualManager* vm = CDARAVisualManager::GetInstance();
    const HDC hdc = pDC->GetSafeHdc();
    const DWORD flags = m_pPlanner ? m_pPlanner->GetDrawFlags() : 0;
    const BOOL isLong = IsLong(*pApp);
    const BOOL selected = pApp->IsSelected();
    const BOOL holdsStart = (pPart->m_Edges & CDARAAppointmentDrawPart::EdgeStart) != 0;
    const BOOL holdsFinish = (pPart->m_Edges & CDARAAppointmentDrawPart::EdgeFinish) != 0;
    const BOOL rounded = (flags & 0x02) != 0;
    const BOOL showStrip = (flags & 0x10) && !(flags & 0x20);  // the strip is part of the shape
    const BOOL noStripOffset = (flags & 0x04) || showStrip;
    const BOOL hasStrip = !isLong && !(flags & 0x20);
    const AppointmentColors colors = GetAppointmentColors(*pApp, isLong);
    const COLORREF duration = pApp->GetDurationColor();
    const COLORREF durationOrWindow = duration == kNoPieceColour ? g.m_clrWindow : duration;
    const CRect piece = pPart->m_Rect;
    CRect rect = piece;

    // A point in time; the strip also counts one shorter than a minute.
    BOOL zero = !isLong && pApp->GetStart() == pApp->GetFinish();
    CRect strip;
    if (hasStrip) {
        BOOL stripZero = FALSE;
        strip = GetDurationStrip(*pApp, *pPart, stripZero);
        zero = zero || stripZero;
    }
    const BOOL stripFills = hasStrip && !zero && strip.top <= rect.top && strip.bottom >= rect.bottom;
    const BOOL stripInShape = hasStrip && showStrip && !stripFills;
    // The strip's part of the shape, kept at least 3 pixels high inside the piece.
    auto stripBand = [&](int width) {
        int top = strip.top, bottom = std::max(strip.bottom, strip.top + 3);
        if (bottom > rect.bottom) {
            top -= bottom - rect.bottom;
            bottom = rect.bottom;
        }
        return CRect(rect.left, std::max<int>(top, rect.top), rect.left + width, bottom);
    };

    // The outline: a long piece leaves a gap at the ends it holds.
    PieceRegion region;
    // The strip as part of the shape: a triangle for a point in time, else
    // a band between the strip's ends.
    auto AddStripToShape = [&](int triangle, int bandWidth) {
        if (!stripInShape)
            return;
        if (zero) {
            region.AddTriangle(rect.left, rect.top, triangle);
            return;
        }
        const CRect band = stripBand(bandWidth);
        region.AddRect(band.left, band.top, band.right, band.bottom);
    };
    if (isLong) {
        if (rounded) {
            if (holdsStart)
                rect.left += 4;
            if (holdsFinish)
                rect.right -= 4;
            if (selected)
                rect.InflateRect(0, 1);
            region.Reset(::CreateRoundRectRgn(rect.left, rect.top, rect.right + 1, rect.bottom + 1, 5, 5));
            if (!holdsStart)
                region.AddRect(rect.left, rect.top, rect.left + 3, rect.bottom);
            if (!holdsFinish)
                region.AddRect(rect.right - 3, rect.top, rect.right, rect.bottom);
        } else {
            rect.DeflateRect(4, 0);
        }
    } else if (rounded) {
        // A selected piece's shape takes in its resize handles.
        CRect shape = rect;
        if (selected && !noStripOffset)
            shape.InflateRect(0, 5);
        const int left = stripInShape ? rect.left + 6 : rect.left;
        region.Reset(::CreateRoundRectRgn(left, shape.top, shape.right, shape.bottom, 5, 5));
        // Square where the appointment goes on past midnight.
        if (!holdsStart)
            region.AddRect(left, shape.top, shape.right, shape.top + 3);
        if (!holdsFinish)
            region.AddRect(left, shape.bottom - 4, shape.right, shape.bottom + 1);
        AddStripToShape(9, 10);
    } else if (showStrip) {
        region.Reset(::CreateRectRgn(stripInShape ? rect.left + 6 : rect.left, rect.top, rect.right, rect.bottom));
        AddStripToShape(6, 7);
    }

    // A short appointment stands off the rows on a soft shadow.
    CDARADCPainter painter(*pDC);
    if (HasTimeScale() && !isLong && (!selected || noStripOffset)) {
        CRect shadow = rect;
        if (!DARAGlobals().m_bIsLayeredSupported)
            shadow.bottom++;  // before Windows 98 and 2000
        if (region.Get()) {
            // The shadow takes the piece's shape, moved down and right.
            const int saved = pDC->SaveDC();
            HRGN moved = ::CreateRectRgn(0, 0, 0, 0);
            ::CombineRgn(moved, region.Get(), nullptr, RGN_COPY);
            ::OffsetRgn(moved, 5, 5);
            ::ExtSelectClipRgn(hdc, moved, RGN_AND);
            ::DeleteObject(moved);
            shadow.OffsetRect(-3, -3);
            painter.DrawDropShadow(shadow, 8, 100, 50, nullptr, nullptr, (COLORREF)-1, TRUE);
            pDC->RestoreDC(saved);
        } else {
            painter.DrawDropShadow(shadow, 5, 100, 70, nullptr, nullptr, (COLORREF)-1, TRUE);
        }
    }

    const int saved = pDC->SaveDC();
    if (region.Get())
        ::ExtSelectClipRgn(hdc, region.Get(), RGN_AND);
    // The fill: a gradient between the look's two colours inside the
    // outline when asked for, else the whole shape in one colour.
    if ((flags & 0x01) && !(selected && isLong && !noStripOffset)) {
        CRect inner = rect;
        inner.DeflateRect(1, 1);
        painter.FillLinearGradient(inner, colors.back, colors.back2, TRUE);
    } else {
        CRect shapeBox = rect;
        if (region.Get()) {
            CRect box;
            ::GetRgnBox(region.Get(), &box);
            shapeBox.UnionRect(&shapeBox, &box);
        }
        pDC->FillSolidRect(&shapeBox, colors.back);
    }

    // The strip of the exact times inside the snapped rows.
    CRect content = rect;
    if (hasStrip) {
        const int x = rect.left;
        if (showStrip) {
            if (duration != kNoPieceColour) {
                if (zero)
                    FillTriangle(pDC, x, rect.top, 6, duration);
                else
                    pDC->FillSolidRect(CRect(x, stripBand(6).top, x + 6, stripBand(6).bottom), duration);
            }
            content.left = x + 6;
        } else {
            const CRect band(x, rect.top, x + 6, rect.bottom);
            pDC->FillSolidRect(&band, g.m_clrWindow);
            if (zero) {
                DARADrawPointMarker(pDC, band, durationOrWindow, colors.frame);
            } else {
                pDC->FillSolidRect(&strip, durationOrWindow);
                PieceFrame(pDC, strip, colors.frame);
            }
            DARALook::Line(pDC, colors.frame, band.right, band.top, band.right, band.bottom);
            content.left = band.right + 1;
        }
    }

    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(colors.text);
    BOOL cut = FALSE;
    CRect area = content;
    area.DeflateRect(4, isLong ? 0 : 1, 1, 1);

    // Times at the ends of a long piece that has them: clock faces, or
    // texts when the flags or a missing clock ask for them.
    if (isLong && !pApp->IsAllDay()) {
        const BOOL startTime = holdsStart && HasTimeOfDay(pApp->GetStart());
        const BOOL finishTime = holdsFinish && HasTimeOfDay(pApp->GetFinish());
        const CSize icon = GetClockIconSize();
        if (((flags & 0x08) && !IsDrawTimeAsIcons()) || icon.cx <= 0 || icon.cy <= 0) {
            const int timeWidth = pDC->GetTextExtent(PieceTimeText(COleDateTime(2005, 1, 1, 23, 59, 0))).cx;
            const int blank = pDC->GetTextExtent(CString(L" ")).cx;
            // A piece too narrow for them leaves the times out.
            if (!((startTime || finishTime) && piece.Width() < 3 * blank + 3 * timeWidth)) {
                const UINT format = DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;
                if (startTime) {
                    CRect at(area.left, area.top, area.left + timeWidth, area.bottom);
                    pDC->DrawText(PieceTimeText(pApp->GetStart()), &at, format);
                    area.left = at.right + blank;
                }
                if (finishTime) {
                    CRect at(area.right - timeWidth, area.top, area.right, area.bottom);
                    pDC->DrawText(PieceTimeText(pApp->GetFinish()), &at, format);
                    area.right = at.left - blank;
                }
            }
        } else {
            const int y = rect.top + (rect.Height() - icon.cy) / 2;
            if (startTime) {
                DrawClockIcon(pDC, CPoint(rect.left + 1, y), pApp->GetStart());
                area.left += icon.cx + 3;
            }
            if (finishTime) {
                DrawClockIcon(pDC, CPoint(rect.right - icon.cx - 1, y), pApp->GetFinish());
                area.right -= icon.cx + 3;
            }
        }
    }

    // The short piece's exact times when they lie off the rows, before the text.
    const CString timeText = isLong ? CString() : GetPieceTimeText(*pApp, *pPart, zero);

    // Images: the recurrence mark first, then the appointment's own.
    std::vector<int> images;
    const CSize image = CDARAPlannerManagerCtrl::GetImageSize();
    int room = area.Width();
    BOOL imagesCut = FALSE;  // an image that does not fit leaves the text to the tooltip
    if (image.cx > 0 && CDARAPlannerManagerCtrl::GetImageCount() > 0) {
        const int step = image.cx + 1;
        if (pApp->IsRecurrenceClone() && !(flags & 0x80) && room * 2 > 3 * image.cx) {
            images.push_back(pApp->IsExceptionChanged() ? 1 : 0);
            room -= step;
        }
        if (!(flags & 0x40))
            for (POSITION pos = pApp->GetImages().GetHeadPosition(); pos;) {
                const int index = pApp->GetImages().GetNext(pos);
                if (room <= image.cx) {
                    cut = imagesCut = TRUE;
                    break;
                }
                images.push_back(index);
                room -= step;
            }
    }

    const CString description = pApp->GetDescription();
    const int textWidth = description.IsEmpty() ? 0 : pDC->GetTextExtent(description).cx;
    const int imagesWidth = static_cast<int>(images.size()) * (image.cx + 1);
    int x = area.left;
    if (isLong && !images.empty() && imagesWidth + textWidth <= area.Width())
        x = area.left + (area.Width() - imagesWidth - textWidth) / 2;  // icons and text centred together
    const int firstRow = std::min<int>(rect.Height(), m_nRowHeight);
    const int imageY = isLong ? rect.top + (rect.Height() - image.cy) / 2 : rect.top + (firstRow - image.cy) / 2;
    for (int index : images) {
        CDARAPlannerManagerCtrl::DrawImage(pDC, CPoint(x, imageY), index);
        x += image.cx + 1;
    }
    CRect textRect(images.empty() ? area.left : x + 1, area.top, area.right, area.bottom);

    if (!timeText.IsEmpty()) {
        const COLORREF timeColour = vm->GetPlannerTimeTextColor(this, selected, !isLong);
        pDC->SetTextColor(timeColour == kNoPieceColour ? colors.text : timeColour);
        CRect at = textRect;
        pDC->DrawText(timeText, &at, DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
        pDC->SetTextColor(colors.text);
        const int after = pDC->GetTextExtent(timeText).cx + 4;
        const int lineHeight = pDC->GetTextExtent(CString(L"0")).cy;
        if (textRect.Width() - after < textWidth + 4 && rect.Height() >= 2 * lineHeight) {
            // No room beside the times: the text goes one line lower.
            textRect.top += lineHeight;
            textRect.left = piece.left + (hasStrip ? 7 : 0) + 4;
        } else {
            textRect.left += after;
        }
    }
    if (!description.IsEmpty() && !imagesCut) {
        if (textWidth > textRect.Width())
            cut = TRUE;  // the tooltip shows the whole text
        UINT format = DT_NOPREFIX;
        if (isLong) {
            format |= DT_SINGLELINE | DT_VCENTER;
            if (images.empty() && textWidth <= textRect.Width())
                format |= DT_CENTER;
        } else {
            format |= DT_WORDBREAK;
        }
        pDC->DrawText(description, &textRect, format);
    }
    pPart->m_DrawFlags = cut ? (pPart->m_DrawFlags | 1) : (pPart->m_DrawFlags & ~1);

    // Where the in-place edit goes and what the text covers.
    CRect edit = piece;
    if (isLong) {
        edit.DeflateRect(4, 0);
        if (rounded) {
            edit.left = holdsStart ? edit.left + 1 : piece.left + 1;
            edit.right = holdsFinish ? edit.right - 1 : piece.right - 1;
        } else {
            if (!holdsStart)
                edit.left -= 1;
            if (!holdsFinish)
                edit.right += 1;
            edit.InflateRect(0, 1);
        }
    } else {
        if (!(flags & 0x20) && (!showStrip || !stripFills))
            edit.left += noStripOffset ? 7 : 8;
        else
            edit.left += 1;
        if (rounded || noStripOffset) {
            edit.top += 1;
            edit.right -= 1;
            edit.bottom -= 1;
        }
        edit.IntersectRect(&edit, &m_rectView);
    }
    edit.DeflateRect(1, edit.top == m_rectView.top ? 0 : 1, 1, 1);
    pPart->m_RectEdit = edit;
    pPart->m_RectText = edit;
    if (isLong)
        pPart->m_RectText.DeflateRect(0, 1);

    // The frame, with resize handles on a selected short piece, still in the
    // shape's clip: a rounded piece keeps its corners.
    if (!isLong) {
        PieceFrame(pDC, rect, selected && noStripOffset ? colors.frameSelected : colors.frame);
        if (selected && !noStripOffset) {
            const auto handle = [&](int top) {
                const CRect box(rect.left, top, rect.right, top + 4);
                pDC->FillSolidRect(&box, durationOrWindow);
            };
            if (holdsStart)
                handle(rect.top - 4);
            if (holdsFinish)
                handle(rect.bottom);
        }
        if (selected && !rounded) {
            CRect second = rect;
            if (noStripOffset)
                second.DeflateRect(1, 1);
            PieceFrame(pDC, second, colors.frameSelected);
        }
    } else if (!rounded) {
        const COLORREF line = selected ? colors.frameSelected : colors.frame;
        DARALook::Line(pDC, line, rect.left, rect.top, rect.right, rect.top);
        DARALook::Line(pDC, line, rect.left, rect.bottom - 1, rect.right, rect.bottom - 1);
        if (holdsStart)
            DARALook::Line(pDC, line, rect.left, rect.top, rect.left, rect.bottom);
        if (holdsFinish)
            DARALook::Line(pDC, line, rect.right - 1, rect.top, rect.right - 1, rect.bottom);
        if (selected) {
            DARALook::Line(pDC, line, rect.left, rect.top - 1, rect.right, rect.top - 1);
            DARALook::Line(pDC, line, rect.left, rect.bottom, rect.right, rect.bottom);
        }
    }
    if (region.Get()) {
        CBrush brush(colors.frameSelected);
        const int width = selected && (noStripOffset || isLong) ? 2 : 1;
        ::FrameRgn(hdc, region.Get(), static_cast<HBRUSH>(brush.GetSafeHandle()), width, width);
    }
    pDC->RestoreDC(saved);
}

void CDARAPlannerViewDay::DrawDurationStrips(CDC* pDC)
{
    DrawDurationStripsIn(pDC, m_ViewRects, kAnyResource);
}

void CDARAPlannerViewDay::DrawDurationStripsIn(CDC* pDC, const CArray<CRect, const CRect&>& columns, UINT resource)
{
    if (!pDC || !m_pPlanner || (m_pPlanner->GetDrawFlags() & 0x100) || columns.GetSize() == 0 || m_nRowHeight <= 0)
        return;
    const int m = GetMinutesPerRow();
    const int rowsPerDay = 1440 / m;
    const COleDateTime first = DARADayOf(m_DateStart);
    const int days = static_cast<int>(columns.GetSize());
    auto draw = [&](const CDARAAppointment& app) {
        if (!IsLong(app) || app.GetDurationColor() == kNoPieceColour || !IsOfResource(app, resource))
            return;
        COleDateTime lastDay = DARADayOf(app.GetFinish());
        int finishMinutes = MinuteOfDay(app.GetFinish());
        if (finishMinutes == 0 && app.GetFinish() > app.GetStart()) {
            // Ending at midnight: the day before is the last one, to its end.
            lastDay = lastDay - COleDateTimeSpan(1, 0, 0, 0);
            finishMinutes = 1440;
        }
        const int from = static_cast<int>((DARADayOf(app.GetStart()) - first).GetTotalDays() + 0.5);
        const int to = static_cast<int>((lastDay - first).GetTotalDays() + 0.5);
        const BOOL cutStart = from < 0, cutEnd = to >= days;
        CBrush brush(app.GetDurationColor());
        for (int k = std::max(0, from); k <= std::min(days - 1, to); ++k) {
            const CRect& day = columns[k];
            CRect s(k == 0 ? day.left : day.left + 1, day.top - 1, day.left + 6,
                    day.top - 1 + m_nRowHeight * rowsPerDay);
            if (!app.IsAllDay())
                s.OffsetRect(0, -m_nScrollOffset * m_nRowHeight);
            const int t = s.top;
            if (k == to && !cutEnd)
                s.bottom = t + Round(static_cast<double>(finishMinutes) / m * m_nRowHeight);
            if (k == from && !cutStart)
                s.top = t + Round(static_cast<double>(MinuteOfDay(app.GetStart())) / m * m_nRowHeight);
            s.IntersectRect(&s, &day);
            if (!s.IsRectEmpty())
                pDC->FillRect(&s, &brush);
        }
    };
    // The appointment lists hold the drag preview too, after the originals.
    if (const CDARAAppointmentArray* apps = GetQueryApps())
        for (INT_PTR i = 0; i < apps->GetSize(); ++i) {
            const CDARAAppointment* app = apps->GetAt(i);
            // Dragged appointments that have left their place show in the preview.
            if (app && GetDraggedOriginalDrawing(*app) != 2)
                draw(*app);
        }
}
