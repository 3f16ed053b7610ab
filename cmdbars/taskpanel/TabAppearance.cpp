// Tab appearance sets: tab shapes, metrics, header and client backgrounds.
#include "cmdbars/taskpanel/TabManager.h"
#include "cmdbars/taskpanel/TabPosition.h"

#include <algorithm>
#include <vector>

using namespace tab_position;

namespace {

}  // namespace

// --- Position-relative rectangles -----------------------------------------------------------

void CTKPTabAppearanceSet::InflateRectByPosition(CRect& rect, int l, int t, int r, int b, int position)
{
    // The amounts are given relative to the tab strip: t is the side of the control where the
    // strip lies, b the opposite side, and l and r are the two ends along the strip. Position 0 is
    // the top, 1 the left, 2 the bottom and anything else the right. So b = 1 moves the bottom
    // edge at position 0, the right edge at 1, the top edge at 2 and the left edge at 3.
    switch (position) {
    case 0: rect.InflateRect(l, t, r, b); break;
    case 1: rect.InflateRect(t, l, b, r); break;
    case 2: rect.InflateRect(l, b, r, t); break;
    default: rect.InflateRect(b, l, t, r); break;
    }
}

void CTKPTabAppearanceSet::DeflateRectByPosition(CRect& rect, int l, int t, int r, int b, int position)
{
    // Negating the amounts keeps the mapping of sides to positions in one place.
    InflateRectByPosition(rect, -l, -t, -r, -b, position);
}

void CTKPTabAppearanceSet::DrawLine(CDC* dc, COLORREF color, int x1, int y1, int x2, int y2)
{
    // CLR_NONE stands for a line that is to be left out, not for a colour.
    if (color == CLR_NONE)
        return;
    CPen pen;
    pen.CreatePen(PS_SOLID, 1, color);
    CPen* old = dc->SelectObject(&pen);
    dc->MoveTo(x1, y1);
    // GDI leaves out the last pixel of a line, so (x2, y2) itself is not painted; callers count on
    // this where lines meet.
    dc->LineTo(x2, y2);
    // The pen must be deselected before its destructor deletes it.
    dc->SelectObject(old);
}

void CTKPTabAppearanceSet::DrawSideLine(CDC* dc, CRect rect, int position, COLORREF first, COLORREF second)
{
    // Draws just the edge of the page that faces the tabs. The top and left edges take the first
    // colour, the bottom and right ones the second, so that a caller can pass the lit and the
    // shaded colour of a 3-D edge.
    switch (position) {
    case 0:
        if (first != CLR_NONE)
            dc->FillSolidRect(rect.left, rect.top, rect.Width(), 1, first);
        break;
    case 1:
        if (first != CLR_NONE)
            dc->FillSolidRect(rect.left, rect.top, 1, rect.Height(), first);
        break;
    case 2:
        if (second != CLR_NONE)
            dc->FillSolidRect(rect.left, rect.bottom - 1, rect.Width(), 1, second);
        break;
    default:
        if (second != CLR_NONE)
            dc->FillSolidRect(rect.right - 1, rect.top, 1, rect.Height(), second);
        break;
    }
}

CTKPTabColorSet* CTKPTabAppearanceSet::GetColorSet() const
{
    // Null without a painter. Drawing methods such as DrawTabControl use the result untested, so
    // they need a painter with a colour set.
    return m_pPainter ? m_pPainter->GetColorSet() : nullptr;
}

int CTKPTabAppearanceSet::GetPosition(const CTKPTabManagerItem* item) const
{
    // The item's own manager decides; the painter's position is the fallback for an item without
    // one, and 0 the last resort.
    return item && item->GetTabManager() ? item->GetTabManager()->GetPosition()
                                         : (m_pPainter ? m_pPainter->GetPosition() : 0);
}

void CTKPTabAppearanceSet::DrawPolyLine(CDC* dc, COLORREF color, const POINT* points, int count)
{
    if (color == CLR_NONE || count <= 0)
        return;
    CPen pen;
    pen.CreatePen(PS_SOLID, 1, color);
    CPen* old = dc->SelectObject(&pen);
    // Only points[0] is a position, and the later entries are steps from the point before: {10,
    // 5}, {3, 0}, {0, 4} runs from (10, 5) over (13, 5) to (13, 9).
    CPoint at = points[0];
    dc->MoveTo(at);
    for (int i = 1; i < count; i++) {
        at.Offset(points[i].x, points[i].y);
        dc->LineTo(at);
    }
    dc->SelectObject(old);
}

COLORREF CTKPTabAppearanceSet::FillPolygon(CDC* dc, CTKPTabManagerItem* item, const POINT* points, int count,
                                           int, BOOL absolute)
{
    std::vector<POINT> corners(points, points + count);
    // Relative points are steps, as in DrawPolyLine. Each sum builds on the corner already worked
    // out before it, so the steps add up; absolute points are used as they come.
    if (!absolute)
        for (size_t i = 1; i < corners.size(); i++)
            corners[i] = {corners[i - 1].x + points[i].x, corners[i - 1].y + points[i].y};
    CRgn region;
    region.CreatePolygonRgn(corners.data(), count, ALTERNATE);
    CRect box;
    region.GetRgnBox(box);
    // Saved because the clip set below must not outlast this call.
    int saved = dc->SaveDC();
    // The region is in device units; the DC may have a moved origin.
    CPoint origin = dc->GetWindowOrg();
    CPoint viewport = dc->GetViewportOrg();
    CRgn deviceRegion;
    deviceRegion.CreateRectRgn(0, 0, 0, 0);
    deviceRegion.CopyRgn(&region);
    // Device position is logical position minus window origin plus viewport origin: with a
    // viewport origin of 20 and a window origin of 0, a corner at x 5 clips at device x 25. This
    // holds for a mapping without scaling.
    deviceRegion.OffsetRgn(viewport.x - origin.x, viewport.y - origin.y);
    // RGN_AND narrows the clip that is already set, so the polygon stays inside the tab area that
    // DrawTabControl clipped to.
    dc->SelectClipRgn(&deviceRegion, RGN_AND);
    CDC memory;
    memory.CreateCompatibleDC(dc);
    CBitmap bitmap;
    // A flat polygon can have an empty box, so both sides are raised to at least 1 to ask for a
    // real bitmap.
    bitmap.CreateCompatibleBitmap(dc, (std::max)(1, box.Width()), (std::max)(1, box.Height()));
    CBitmap* old = memory.SelectObject(&bitmap);
    // The colour set paints a plain rectangle at the memory bitmap's origin, and the copy through
    // the clip cuts the polygon out of it. The returned colour goes back to the caller, which uses
    // it to paint over the line between a selected tab and its page.
    const COLORREF color = GetColorSet()->FillPropertyButton(&memory, CRect(0, 0, box.Width(), box.Height()), item);
    dc->BitBlt(box.left, box.top, box.Width(), box.Height(), &memory, 0, 0, SRCCOPY);
    memory.SelectObject(old);
    dc->RestoreDC(saved);
    return color;
}

// --- Base behaviour ----------------------------------------------------------------------------------

void CTKPTabAppearanceSet::RefreshMetrics()
{
    int cy = 0;
    // Measured on the window DC of the desktop.
    HDC dc = ::GetWindowDC(nullptr);
    if (dc) {
        HGDIOBJ old = m_pPainter ? ::SelectObject(dc, m_pPainter->m_fontNormal.GetSafeHandle()) : nullptr;
        // The height of a text extent depends on the font and not on the characters, so one space
        // is enough.
        SIZE size{};
        ::GetTextExtentPoint32W(dc, L" ", 1, &size);
        cy = size.cy;
        if (old)
            ::SelectObject(dc, old);
        ::ReleaseDC(nullptr, dc);
    }
    // A font 13 pixels high gives 16 and is raised to 18, one of 20 gives 23. Without a DC cy is
    // still 0 and the minimum applies.
    m_nButtonHeight = (std::max)(18, cy + 3);
}

CRect CTKPTabAppearanceSet::GetHeaderRect(CRect rect, CTKPTabManager* manager)
{
    const int rows = (std::max)(1, static_cast<int>(manager->m_pRows->rows.size()));
    const CRect margin = GetHeaderMargin();
    // The thickness is measured across the strip at every position, so only the margin's top and
    // bottom count. Two rows of 22, a spacing of 2 and margins of 3 and 1 give 44 + 2 + 4 = 50. A
    // manager without rows gets the thickness of one.
    int thickness = rows * GetRowHeight(manager) + (rows - 1) * m_nRowSpacing + margin.top + margin.bottom;
    // With layout 5 the strip must also be as thick as the longest item, whatever its rows need.
    if (m_pPainter && m_pPainter->GetLayout() == 5) {
        int longest = 0;
        for (CTKPTabManagerItem* item : manager->m_arrItems)
            longest = (std::max)(longest, item->m_nLength);
        thickness = (std::max)(thickness, static_cast<int>(longest + margin.top + margin.bottom));
    }
    switch (manager->GetPosition()) {
    case 0: return CRect(rect.left, rect.top, rect.right, rect.top + thickness);
    case 1: return CRect(rect.left, rect.top, rect.left + thickness, rect.bottom);
    case 2: return CRect(rect.left, rect.bottom - thickness, rect.right, rect.bottom);
    default: return CRect(rect.right - thickness, rect.top, rect.right, rect.bottom);
    }
}

CRect CTKPTabAppearanceSet::GetClientRect(CRect rect, CTKPTabManager* manager)
{
    // The page overlaps the header by one pixel, so both share a line: a top header ending at 24
    // gives a page that starts at 23. A selected tab can paint over the page's edge there and look
    // joined to it.
    const CRect header = GetHeaderRect(rect, manager);
    CRect client = rect;
    switch (manager->GetPosition()) {
    case 0: client.top = header.bottom - 1; break;
    case 1: client.left = header.right - 1; break;
    case 2: client.bottom = header.top + 1; break;
    default: client.right = header.left + 1; break;
    }
    return client;
}

CRect CTKPTabAppearanceSet::GetClientMargin()
{
    return m_pPainter ? m_pPainter->m_rcClientMargin : CRect(0, 0, 0, 0);
}

int CTKPTabAppearanceSet::GetButtonLength(CDC* dc, CTKPTabManagerItem* item)
{
    // The length comes from the same painter method that draws the content, here called with an
    // empty rectangle and FALSE where the drawing calls pass TRUE.
    return m_pPainter->DrawItemContent(dc, item, CRect(0, 0, 0, 0), FALSE);
}

int CTKPTabAppearanceSet::GetRowHeight(CTKPTabManager* manager)
{
    const CRect m = m_pPainter ? m_pPainter->m_rcButtonMargin : CRect(0, 0, 0, 0);
    CSize minSize(0, 0);
    manager->GetItemMetrics(nullptr, &minSize, nullptr);
    int height = (std::max)(static_cast<int>(m_nButtonHeight + m.top + m.bottom), static_cast<int>(minSize.cy));
    // The manager tells whether its tabs show icons and may give their size.
    CSize icon = m_pPainter ? m_pPainter->m_szIcon : CSize(0, 0);
    if (m_pPainter && m_pPainter->m_bShowIcons && manager->DrawIcon(nullptr, CPoint(0, 0), nullptr, FALSE, &icon)) {
        // The larger side of the icon counts, so the result is the same for strips along either
        // axis. A 16x16 icon with margins of 1 and 1 needs 16 + 2 + 4 = 22.
        height = (std::max)(height, static_cast<int>((std::max)(icon.cx, icon.cy) + m.top + m.bottom + 4));
    }
    return height;
}

// Paints from the outside in: static frame, control face, header and page background, tab rows,
// and last the navigate buttons. The rectangle shrinks on the way, so the order of the steps also
// fixes where the header ends up.
void CTKPTabAppearanceSet::DrawTabControl(CTKPTabManager* manager, CDC* dc, CRect rect)
{
    CTKPTabColorSet* colors = GetColorSet();
    const int position = manager->GetPosition();
    if (manager->IsDrawStaticFrame()) {
        dc->Draw3dRect(rect, colors->m_clrFrameBorder, colors->m_clrFrameBorder);
        DeflateRectByPosition(rect, 1, 1, 1, 1, position);
        dc->Draw3dRect(rect, colors->m_clrControlFace, colors->m_clrControlFace);
        // The side where the strip lies gives up nothing here, so the header starts on the inner
        // frame line instead of beside it.
        DeflateRectByPosition(rect, 1, 0, 1, 1, position);
    }
    if (m_pPainter->m_bFillBackground)
        dc->FillSolidRect(rect, colors->m_clrControlFace);
    const CRect controlMargin = m_pPainter->m_rcControlMargin;
    DeflateRectByPosition(rect, controlMargin.left, controlMargin.top, controlMargin.right, controlMargin.bottom, position);
    dc->SetBkMode(TRANSPARENT);
    // Without background filling the header is only computed, and the page background and edges
    // that overrides draw are left out too.
    CRect header = m_pPainter->m_bFillBackground ? DrawHeaderBackground(manager, dc, rect) : GetHeaderRect(rect, manager);
    CRect clip = header;
    for (CTKPTabNavigateButton* button : manager->m_arrNavigateButtons) {
        if (!button->IsPlaced())
            continue;
        CRect overlap;
        if (!overlap.IntersectRect(button->m_rcButton, clip))
            continue;
        // The tabs end where the nearest button begins. In a header from 0 to 200, buttons at 160
        // and 180 cut the clip to 160 in either order: after 160 the other no longer overlaps and
        // is skipped, and after 180 the first still cuts further.
        if (Vertical(position))
            clip.bottom = (std::min)(clip.bottom, button->m_rcButton.top);
        else
            clip.right = (std::min)(clip.right, button->m_rcButton.left);
    }
    int saved = dc->SaveDC();
    dc->IntersectClipRect(clip);
    colors->ExcludeClientCorners(dc, rect, manager);
    // Row 0, whose selected tab joins the page, is painted last and so lies over the rows behind
    // it.
    for (int row = static_cast<int>(manager->m_pRows->rows.size()) - 1; row >= 0; row--)
        m_pPainter->DrawTabRow(manager, dc, clip, row);
    // The clip is for the tabs alone; it was cut back to exclude the buttons, so it has to go
    // before they are drawn.
    dc->RestoreDC(saved);
    // In reverse, so an earlier button lies over a later one where they overlap.
    for (auto it = manager->m_arrNavigateButtons.rbegin(); it != manager->m_arrNavigateButtons.rend(); ++it)
        (*it)->Draw(dc);
}

CRect CTKPTabAppearanceSet::DrawHeaderBackground(CTKPTabManager* manager, CDC*, CRect rect)
{
    // The base paints nothing. An override must still return the header rectangle, because
    // DrawTabControl clips the tabs to it.
    return GetHeaderRect(rect, manager);
}

void CTKPTabAppearanceSet::RepositionTabControl(CTKPTabManager* manager, CDC* dc, CRect rect)
{
    m_pPainter->RepositionSingleRow(manager, dc, rect);
}

void CTKPTabAppearanceSet::AdjustClientRect(CTKPTabManager* manager, CRect* rect)
{
    // Turns the control's rectangle into the page's in a fixed order: control margin, header,
    // client margin, frame lines. Each step works on the result of the one before.
    const int position = manager->GetPosition();
    const CRect controlMargin = m_pPainter->m_rcControlMargin;
    DeflateRectByPosition(*rect, controlMargin.left, controlMargin.top, controlMargin.right, controlMargin.bottom,
                          position);
    *rect = GetClientRect(*rect, manager);
    const CRect clientMargin = GetClientMargin();
    DeflateRectByPosition(*rect, clientMargin.left, clientMargin.top, clientMargin.right, clientMargin.bottom, position);
    // Frame 0 takes two pixels on all four sides, frame 1 only on the side facing the tabs, which
    // is t at every position.
    if (m_pPainter->m_nClientFrame == 0)
        DeflateRectByPosition(*rect, 2, 2, 2, 2, position);
    else if (m_pPainter->m_nClientFrame == 1)
        DeflateRectByPosition(*rect, 0, 2, 0, 0, position);
}

void CTKPTabAppearanceSet::DrawWorkspacePart(CDC* dc, LPRECT rect, int part)
{
    CTKPTabColorSet* colors = GetColorSet();
    CRect r(*rect);
    // Part 1 draws nothing and instead changes the caller's rectangle: it grows by 2 on each side
    // here, while with a static frame only its top moves up by 1. Without the frame, part 0 has
    // nothing to do.
    if (!m_pPainter->m_bStaticFrame) {
        if (part == 1)
            ::InflateRect(rect, 2, 2);
        else if (part == 2 || part == 3)
            dc->FillSolidRect(r, colors->m_clrHeaderFace.m_clrFirst);
        return;
    }
    switch (part) {
    case 0:
        // Only the size of the rectangle is used, so the DC's origin must be its corner. The inner
        // frame's top line falls on row 0, where the outer frame then covers it; the second line
        // therefore shows at the left, right and bottom only.
        dc->Draw3dRect(1, 0, r.Width() - 2, r.Height() - 1, CTKPTabColorSet::Index(15), CTKPTabColorSet::Index(15));
        dc->Draw3dRect(0, 0, r.Width(), r.Height(), colors->m_clrFrameBorder, colors->m_clrFrameBorder);
        break;
    case 1: rect->top -= 1; break;
    case 2:
        dc->FillSolidRect(r, colors->m_clrControlFace);
        dc->FillSolidRect(r.right - 1, r.top, 1, r.Height(), colors->m_clrFrameBorder);
        break;
    case 3:
        dc->FillSolidRect(r, colors->m_clrControlFace);
        dc->FillSolidRect(r.left, r.bottom - 1, r.Width(), 1, colors->m_clrFrameBorder);
        break;
    default: break;
    }
}

// --- Code 0: raised 3-D tabs ------------------------------------------------------------------

CRect CTKPTabAppearancePropertyPage::GetClientMargin()
{
    CRect margin = CTKPTabAppearanceSet::GetClientMargin();
    // A themed pane draws its own shadow along the right and bottom.
    CTKPTabColorSet* colors = GetColorSet();
    if (colors && colors->IsAppThemed() && m_pPainter->m_nClientFrame == 0) {
        margin.right += 2;
        // This margin is relative to the strip, and AdjustClientRect turns it. Its right is the
        // real right at positions 0 and 2 and the real bottom at 1 and 3; its bottom is the real
        // bottom at 0 and the real right at 1. At 2 and 3 it would land on the top or left, where
        // no shadow lies, so it is left out.
        const int position = m_pPainter->GetPosition();
        if (position == 0 || position == 1)
            margin.bottom += 2;
    }
    return margin;
}

CRect CTKPTabAppearancePropertyPage::DrawHeaderBackground(CTKPTabManager* manager, CDC* dc, CRect rect)
{
    CTKPTabColorSet* colors = GetColorSet();
    const int position = manager->GetPosition();
    CRect header = GetHeaderRect(rect, manager);
    CRect grown = header;
    // The fill goes one pixel further toward the page. With a header ending at 24 the page starts
    // at 23, so a fill up to 25 lies under the page's first two lines.
    InflateRectByPosition(grown, 0, 0, 0, 1, position);
    colors->FillHeader(dc, grown, manager);
    CRect client = GetClientRect(rect, manager);
    if (m_pPainter->m_nClientFrame == 0) {
        colors->FillClient(dc, client, manager);
        if (colors->m_clrEdgeHighlight != CLR_NONE && colors->m_clrEdgeDarkShadow != CLR_NONE)
            dc->Draw3dRect(client, colors->m_clrEdgeHighlight, colors->m_clrEdgeDarkShadow);
        // A colour set without 3-D edges (a themed pane) has no inner lines either.
        if (colors->m_clrEdgeShadow != CLR_NONE) {
            // The shadow lies just inside the dark edge: in a page of 100 by 50 at the origin it
            // is row 48 and column 98, beside the dark row 49 and column 99.
            dc->FillSolidRect(client.left + 1, client.bottom - 2, client.Width() - 2, 1, colors->m_clrEdgeShadow);
            dc->FillSolidRect(client.right - 2, client.top + 1, 1, client.Height() - 2, colors->m_clrEdgeShadow);
        }
    } else if (m_pPainter->m_nClientFrame == 1) {
        DrawSideLine(dc, client, position, colors->m_clrEdgeHighlight, colors->m_clrEdgeDarkShadow);
        // A page edge at the bottom or the right is two lines deep, as the raised tabs' edges are.
        const COLORREF shadow = colors->m_clrEdgeShadow;
        if (position == 2 && shadow != CLR_NONE)
            dc->FillSolidRect(client.left, client.bottom - 2, client.Width(), 1, shadow);
        else if (position == 3 && shadow != CLR_NONE)
            dc->FillSolidRect(client.right - 2, client.top, 1, client.Height(), shadow);
    }
    return header;
}

void CTKPTabAppearancePropertyPage::DrawSingleButton(CDC* dc, CTKPTabManagerItem* item)
{
    CTKPTabColorSet* colors = GetColorSet();
    const int position = GetPosition(item);
    CRect r = item->m_rcItem;
    // A selected tab grows by 2 to overlap its neighbours. At positions 0 and 1 the side toward
    // the page stays where it is; at 2 and 3 it grows as well.
    if (item->IsSelected()) {
        if (position == 0)
            r.InflateRect(2, 2, 2, 0);
        else if (position == 1)
            r.InflateRect(2, 2, 0, 2);
        else
            r.InflateRect(2, 2, 2, 2);
    }
    const int L = r.left, T = r.top, R = r.right, B = r.bottom;
    const COLORREF fill = colors->FillPropertyButton(dc, CRect(L + 1, T + 1, R - 1, B - 1), item);
    const COLORREF hi = colors->m_clrEdgeHighlight, sh = colors->m_clrEdgeShadow, dk = colors->m_clrEdgeDarkShadow;
    // Both helpers skip CLR_NONE, so a colour set without 3-D edges gets the fill alone.
    auto rect = [dc](COLORREF c, int x, int y, int cx, int cy) {
        if (c != CLR_NONE)
            dc->FillSolidRect(x, y, cx, cy, c);
    };
    auto pixel = [dc](COLORREF c, int x, int y) {
        if (c != CLR_NONE)
            dc->SetPixelV(x, y, c);
    };
    // The light comes from the top left: highlight on top and left edges, shadow with a darker
    // line outside it on right and bottom ones. The side toward the page gets no line, and single
    // pixels round off the outer corners.
    switch (position) {
    case 0:
        // For a tab from (0, 0) to (60, 20) the highlight is column 0 from row 2 down, pixel (1,
        // 1) and row 0 from column 2 to 57; the dark line is pixel (58, 1) and column 59 from row
        // 2 to 18.
        rect(hi, L, T + 2, 1, B - T - 2);
        pixel(hi, L + 1, T + 1);
        rect(hi, L + 2, T, R - L - 4, 1);
        pixel(dk, R - 2, T + 1);
        rect(dk, R - 1, T + 2, 1, B - T - 3);
        rect(sh, R - 2, T + 2, 1, B - T - 3);
        break;
    case 1:
        rect(hi, L + 2, T, R - L - 2, 1);
        pixel(hi, L + 1, T + 1);
        rect(hi, L, T + 2, 1, B - T - 4);
        rect(sh, L + 1, B - 2, R - L - 2, 1);
        rect(dk, L + 2, B - 1, R - L - 3, 1);
        pixel(dk, L + 2, B - 2);
        pixel(sh, L + 2, B - 1);
        break;
    case 2:
        rect(hi, L, T + 1, 1, B - T - 2);
        pixel(hi, L + 1, B - 1);
        rect(sh, L + 2, B - 1, R - L - 4, 1);
        // Row B is one past the rectangle, as is column R at position 3, so these tabs reach one
        // pixel further out than the others.
        rect(dk, L + 2, B, R - L - 4, 1);
        pixel(dk, R - 2, B - 1);
        rect(dk, R - 1, T, 1, B - T - 1);
        rect(sh, R - 2, T, 1, B - T - 1);
        break;
    default:
        rect(hi, L + 1, T, R - L - 2, 1);
        pixel(hi, R - 1, T + 1);
        rect(sh, R - 1, T + 2, 1, B - T - 4);
        rect(dk, R, T + 2, 1, B - T - 4);
        pixel(dk, R - 1, B - 2);
        rect(sh, L + 1, B - 2, R - L - 2, 1);
        rect(dk, L + 1, B - 1, R - L - 2, 1);
        break;
    }
    // The tab's own fill colour covers the line between it and the page, so the two look like one
    // surface. Tabs in other rows do not border on the page.
    if (item->IsSelected() && item->m_nRow == 0) {
        if (fill != CLR_NONE) {
            switch (position) {
            case 0: dc->FillSolidRect(L + 1, B - 1, R - L - 3, 1, fill); break;
            case 1: dc->FillSolidRect(R - 1, T + 1, 1, B - T - 3, fill); break;
            case 2: dc->FillSolidRect(L + 1, T + 1, R - L - 1, 1, fill); break;
            default: dc->FillSolidRect(L + 1, T + 1, 1, B - T - 1, fill); break;
            }
        }
        // With the growth above, the outward side has now gained 4 pixels and the page side 2. At
        // positions 0 and 1 it is 2 and 0, so the content gets the same 2 extra pixels outward at
        // every position.
        if (position == 2)
            r.bottom += 2;
        else if (position == 3)
            r.right += 2;
    }
    m_pPainter->DrawItemContent(dc, item, r, TRUE);
}

// --- Code 6: flat rectangles ---------------------------------------------------------------------

CRect CTKPTabAppearanceFlat::DrawHeaderBackground(CTKPTabManager* manager, CDC* dc, CRect rect)
{
    CTKPTabColorSet* colors = GetColorSet();
    const CRect header = GetHeaderRect(rect, manager);
    colors->FillHeader(dc, header, manager);
    CRect client = GetClientRect(rect, manager);
    // Both frame kinds fill the page and differ in the border: all round for 0, only beside the
    // tabs for 1. Other values leave the page unpainted.
    if (m_pPainter->m_nClientFrame == 0) {
        colors->FillClient(dc, client, manager);
        dc->Draw3dRect(client, colors->m_clrFrameBorder, colors->m_clrFrameBorder);
    } else if (m_pPainter->m_nClientFrame == 1) {
        colors->FillClient(dc, client, manager);
        DrawSideLine(dc, client, manager->GetPosition(), colors->m_clrFrameBorder, colors->m_clrFrameBorder);
    }
    return header;
}

void CTKPTabAppearanceFlat::DrawSingleButton(CDC* dc, CTKPTabManagerItem* item)
{
    CTKPTabColorSet* colors = GetColorSet();
    const int position = GetPosition(item);
    CRect r = item->m_rcItem;
    // Neighbours share the line between them: one more pixel along the strip.
    if (Vertical(position))
        r.bottom += 1;
    else
        r.right += 1;
    colors->FillPropertyButton(dc, r, item);
    // Moves the outline's line on the page side one pixel past the fill, so it no longer closes
    // the tab off there. Where the tab ends at the header's edge, the clip set by DrawTabControl
    // cuts that line away.
    if (item->IsSelected())
        InflateRectByPosition(r, 0, 0, 0, 1, position);
    dc->Draw3dRect(r, colors->m_clrFrameBorder, colors->m_clrFrameBorder);
    // The content uses the item's own rectangle and not the widened one, so it does not shift when
    // the tab is selected.
    m_pPainter->DrawItemContent(dc, item, item->m_rcItem, TRUE);
}

// --- Code 7: trapezoids ---------------------------------------------------------------------------

CRect CTKPTabAppearanceTrapezoid::GetHeaderMargin()
{
    // The slanted sides reach past the ends of the items, so the first and last tab need room: a
    // button height of 21 adds 10 at each end.
    CRect margin = m_rcHeaderMargin;
    margin.left += m_nButtonHeight / 2;
    margin.right += m_nButtonHeight / 2;
    return margin;
}

void CTKPTabAppearanceTrapezoid::DrawSingleButton(CDC* dc, CTKPTabManagerItem* item)
{
    CTKPTabColorSet* colors = GetColorSet();
    const int position = GetPosition(item);
    const CRect rc = item->m_rcItem;
    const int L = rc.left, T = rc.top, R = rc.right, B = rc.bottom;
    const BOOL horizontal = !Vertical(position);
    // e is how far a slanted side runs along the strip, half the tab's thickness, so it rises two
    // pixels for each one along. Moving the shape back by q centres the slants on the item's ends.
    // An item from (0, 0) to (60, 21) has e 10, q 5, x0 -5 and x1 55: its corners are (-5, 20),
    // (5, 0), (55, 0) and (65, 20). A neighbour starting at 60 has its foot at 55, so their slants
    // cross.
    const int e = horizontal ? (B - T - 1) / 2 : (R - L - 1) / 2;
    const int q = e / 2;
    const int x0 = L - q, x1 = R - q, y0 = T - q, y1 = B - q;
    POINT polygon[4];
    switch (position) {
    case 0: polygon[0] = {x0, B - 1}, polygon[1] = {x0 + e, B - 1 - 2 * e}, polygon[2] = {x1, B - 1 - 2 * e}, polygon[3] = {x1 + e, B - 1}; break;
    case 1: polygon[0] = {R - 1, y0}, polygon[1] = {R - 1 - 2 * e, y0 + e}, polygon[2] = {R - 1 - 2 * e, y1}, polygon[3] = {R - 1, y1 + e}; break;
    case 2: polygon[0] = {x0, T + 1}, polygon[1] = {x0 + e, T + 1 + 2 * e}, polygon[2] = {x1, T + 1 + 2 * e}, polygon[3] = {x1 + e, T + 1}; break;
    default: polygon[0] = {L + 1, y0}, polygon[1] = {L + 1 + 2 * e, y0 + e}, polygon[2] = {L + 1 + 2 * e, y1}, polygon[3] = {L + 1, y1 + e}; break;
    }
    const COLORREF fill = FillPolygon(dc, item, polygon, 4, position, TRUE);
    // Entries 0 and 2 colour the outer lines of the leading and trailing slants, 3 and 4 the lines
    // inside them. The edge away from the page shares 0 and 3 with the leading slant, except at
    // position 2, where it uses 1 and 5.
    const CTKPColorValue* c = item->IsSelected() ? colors->m_clrSlantSelected : colors->m_clrSlantNormal;
    switch (position) {
    case 0:
        // The inner lines come first at each position, so the outer ones win where they meet.
        DrawLine(dc, c[3], x0 + 1, B - 2, x0 + e + 1, T);
        DrawLine(dc, c[3], x0 + e, T + 1, x1, T + 1);
        DrawLine(dc, c[4], x1 - 1, T, x1 + e - 1, B - 1);
        // Each outer line starts where the one before ends, and DrawLine leaves that end point
        // out, so the three join without a gap.
        DrawLine(dc, c[0], x0, B - 2, x0 + e, T);
        DrawLine(dc, c[0], x0 + e, T, x1, T);
        DrawLine(dc, c[2], x1, T, x1 + e, B - 1);
        break;
    case 1:
        DrawLine(dc, c[3], R - 2, y0 + 1, L, y0 + e + 1);
        DrawLine(dc, c[3], L + 1, y0 + e, L + 1, y1);
        DrawLine(dc, c[4], L, y1 - 1, R - 1, y1 + e - 1);
        DrawLine(dc, c[0], R - 2, y0, L, y0 + e);
        DrawLine(dc, c[0], L, y0 + e, L, y1);
        DrawLine(dc, c[2], L, y1, R - 1, y1 + e);
        break;
    case 2:
        DrawLine(dc, c[3], x0 + 1, T + 1, x0 + e + 1, B - 1);
        DrawLine(dc, c[5], x0 + e, B - 2, x1, B - 2);
        DrawLine(dc, c[4], x1 - 1, B - 1, x1 + e - 1, T);
        DrawLine(dc, c[0], x0, T + 1, x0 + e, B - 1);
        DrawLine(dc, c[1], x0 + e, B - 1, x1, B - 1);
        DrawLine(dc, c[2], x1, B - 1, x1 + e, T);
        break;
    default:
        DrawLine(dc, c[3], L + 1, y0 + 1, R - 1, y0 + e + 1);
        DrawLine(dc, c[3], R - 2, y0 + e, R - 2, y1);
        DrawLine(dc, c[4], R - 1, y1 - 1, L, y1 + e - 1);
        DrawLine(dc, c[0], L + 1, y0, R - 1, y0 + e);
        DrawLine(dc, c[0], R - 1, y0 + e, R - 1, y1);
        DrawLine(dc, c[2], R - 1, y1, L, y1 + e);
        break;
    }
    // The strip runs from foot to foot over the line shared with the page. In the example above it
    // is 60 + 10 = 70 pixels from -5, so columns -5 to 64, up to the trailing foot at 65.
    if (item->IsSelected() && fill != CLR_NONE) {
        switch (position) {
        case 0: dc->FillSolidRect(x0, B - 1, R - L + e, 1, fill); break;
        case 1: dc->FillSolidRect(R - 1, y0, 1, B - T + e, fill); break;
        case 2: dc->FillSolidRect(x0, T, R - L + e, 1, fill); break;
        default: dc->FillSolidRect(L, y0, 1, B - T + e, fill); break;
        }
    }
    m_pPainter->DrawItemContent(dc, item, rc, TRUE);
}
