// More tab shapes: raised selected tabs only, rounded corners, slanted and
// steep-sided tabs, state buttons, separated flat tabs and the list.
#include "cmdbars/taskpanel/TabManager.h"
#include "cmdbars/taskpanel/TabPosition.h"

#include "cmdbars/bars/PaintManager.h"
#include "cmdbars/common/DrawUtil.h"

#include <algorithm>

using namespace tab_position;

// --- Code 1 ------------------------------------------------------------------------------------

void CTKPTabAppearancePropertyPageSelected::DrawSingleButton(CDC* dc, CTKPTabManagerItem* item)
{
    // Any other tab gets no fill or frame of its own: just its content is drawn, over whatever is
    // already painted in the strip.
    if (item->IsSelected() || item->IsHighlighted())
        CTKPTabAppearancePropertyPage::DrawSingleButton(dc, item);
    else
        m_pPainter->DrawItemContent(dc, item, item->m_rcItem, TRUE);
}

// --- Code 2 ------------------------------------------------------------------------------------

void CTKPTabAppearanceRounded::DrawSingleButton(CDC* dc, CTKPTabManagerItem* item)
{
    CTKPTabColorSet* colors = GetColorSet();
    const int position = GetPosition(item);
    // The rectangle grows by one pixel along the strip so that neighbours share a border. An item
    // spanning x 10 to 60 is framed to 61, so its right line falls on x = 60, the first column of
    // a next item that starts there.
    CRect r = item->m_rcItem;
    if (Vertical(position))
        r.bottom += 1;
    else
        r.right += 1;
    CRect corners = r;
    // The corner rectangle reaches one pixel further on the page side. The two corners there then
    // fall outside the item, and it matches the larger frame a selected tab gets below.
    InflateRectByPosition(corners, 0, 0, 0, 1, position);
    const int L = corners.left, T = corners.top, R = corners.right, B = corners.bottom;
    // The saved state brackets the corner exclusion. It has to be restored before the smoothing,
    // because the first steps use the excluded corner pixels, such as (L, T), as neighbours.
    int saved = dc->SaveDC();
    // The corner pixels stay as the header and the page painted them.
    CTKPBarPaintManager::ExcludeCorners(dc, corners);
    CRect interior = r;
    // One pixel is left free on three sides for the frame, while the fill runs right up to the
    // edge that faces the page.
    DeflateRectByPosition(interior, 1, 1, 1, 0, position);
    colors->FillPropertyButton(dc, interior, item);
    // For a selected tab the frame's page-side line moves one pixel out, past the filled interior,
    // so no line crosses the tab where it meets the page. An unselected tab keeps that line on its
    // own last row or column.
    if (item->IsSelected())
        InflateRectByPosition(r, 0, 0, 0, 1, position);
    dc->Draw3dRect(r, colors->m_clrFrameBorder, colors->m_clrFrameBorder);
    dc->RestoreDC(saved);
    // Soften the two outer corners.
    struct Step {
        POINT pixel, neighbour;
    };
    Step steps[10] = {};
    // The copy does not check the size of steps, so a list may hold ten entries at most. A shorter
    // one would leave zeroed steps that still reach the smoothing and address pixel (0, 0).
    auto set = [&steps](std::initializer_list<Step> list) { std::copy(list.begin(), list.end(), steps); };
    switch (position) {
    // The order matters. The pixels beside each corner come first, then the diagonal ones, then
    // those further in, whose neighbours were themselves changed by earlier steps.
    case 0:
        set({{{L, T + 1}, {L, T}},         {{L + 1, T}, {L, T}},         {{R - 2, T}, {R - 1, T}},
                 {{R - 1, T + 1}, {R - 1, T}}, {{L + 1, T + 1}, {L, T + 1}}, {{R - 2, T + 1}, {R - 1, T + 1}},
                 {{L + 2, T + 1}, {L + 1, T + 1}}, {{L + 1, T + 2}, {L + 1, T + 1}},
                 {{R - 3, T + 1}, {R - 2, T + 1}}, {{R - 2, T + 2}, {R - 2, T + 1}}});
        break;
    case 1:
        set({{{L, T + 1}, {L, T}},         {{L + 1, T}, {L, T}},         {{L, B - 2}, {L, B - 1}},
                 {{L + 1, B - 1}, {L, B - 1}}, {{L + 1, T + 1}, {L, T + 1}}, {{L + 1, B - 2}, {L, B - 2}},
                 {{L + 2, T + 1}, {L + 1, T + 1}}, {{L + 1, T + 2}, {L + 1, T + 1}},
                 {{L + 2, B - 2}, {L + 1, B - 2}}, {{L + 1, B - 3}, {L + 1, B - 2}}});
        break;
    case 2:
        set({{{L, B - 2}, {L, B - 1}},         {{L + 1, B - 1}, {L, B - 1}},
                 {{R - 1, B - 2}, {R - 1, B - 1}}, {{R - 2, B - 1}, {R - 1, B - 1}},
                 {{L + 1, B - 2}, {L + 1, B - 1}}, {{R - 2, B - 2}, {R - 1, B - 2}},
                 {{L + 2, B - 2}, {L + 1, B - 2}}, {{L + 1, B - 3}, {L + 1, B - 2}},
                 {{R - 3, B - 2}, {R - 2, B - 2}}, {{R - 2, B - 3}, {R - 2, B - 2}}});
        break;
    default:
        set({{{R - 1, T + 1}, {R - 1, T}},         {{R - 2, T}, {R - 1, T}},
                 {{R - 1, B - 2}, {R - 1, B - 1}},     {{R - 2, B - 1}, {R - 1, B - 1}},
                 {{R - 2, T + 1}, {R - 1, T + 1}},     {{R - 2, B - 2}, {R - 1, B - 2}},
                 {{R - 3, T + 1}, {R - 2, T + 1}},     {{R - 2, T + 2}, {R - 2, T + 1}},
                 {{R - 3, B - 2}, {R - 2, B - 2}},     {{R - 2, B - 3}, {R - 2, B - 2}}});
        break;
    }
    // Step 4 of positions 1 and 3 softens the far outer corner's own
    // neighbour, inside the corner rectangle like every other step.
    int entries[10][4];
    for (int i = 0; i < 10; i++) {
        const Step& step = steps[i];
        entries[i][0] = step.pixel.x;
        entries[i][1] = step.pixel.y;
        // The neighbour is stored as an offset from the pixel. With L = 10 and T = 0 the first
        // step of position 0, pixel (10, 1) with neighbour (10, 0), becomes 10, 1, 0, -1.
        entries[i][2] = step.neighbour.x - step.pixel.x;
        entries[i][3] = step.neighbour.y - step.pixel.y;
    }
    // Each step sees the steps before it: the list is smoothed in order.
    CTKPDrawUtil::SmoothPixels(dc, &entries[0][0], 2 * 10);
    m_pPainter->DrawItemContent(dc, item, item->m_rcItem, TRUE);
}

// --- Codes 3 and 9 ------------------------------------------------------------------------------

CRect CTKPTabAppearanceSlanted::GetHeaderMargin()
{
    CRect margin = m_rcHeaderMargin;
    // The slanted side reaches back before the item by almost its full height. For a height of 20
    // the outline starts at L + 4 - 20, which is L - 16, so this margin keeps the first tab's
    // slope inside the strip.
    margin.left += m_nButtonHeight;
    return margin;
}

CRect CTKPTabAppearanceSlanted::DrawHeaderBackground(CTKPTabManager* manager, CDC* dc, CRect rect)
{
    CTKPTabColorSet* colors = GetColorSet();
    const CRect header = GetHeaderRect(rect, manager);
    colors->FillHeader(dc, header, manager);
    CRect client = GetClientRect(rect, manager);
    // Frame value 0 fills the client and draws a border all round it, 1 draws a single line on the
    // strip's side and leaves the client unfilled, and any other value draws nothing here.
    if (m_pPainter->m_nClientFrame == 0) {
        colors->FillClient(dc, client, manager);
        dc->Draw3dRect(client, colors->m_clrTabBorderSelected, colors->m_clrTabBorderSelected);
    } else if (m_pPainter->m_nClientFrame == 1) {
        DrawSideLine(dc, client, manager->GetPosition(), colors->m_clrTabBorderSelected,
                     colors->m_clrTabBorderSelected);
    }
    return header;
}

// Takes absolute points and turns them into the form DrawPolyLine is given: the first point
// absolute, each later one an offset from the point before. (10, 20), (10, 5), (12, 3) becomes
// (10, 20), (0, -15), (2, -2).
void CTKPTabAppearanceSlanted::PolyLine(CDC* dc, COLORREF color, const std::vector<POINT>& points)
{
    std::vector<POINT> steps(points);
    // The loop stops before index 0, so the start point stays absolute. An empty or one-point list
    // skips the body altogether.
    for (size_t i = points.size(); i-- > 1;)
        steps[i] = {points[i].x - points[i - 1].x, points[i].y - points[i - 1].y};
    DrawPolyLine(dc, color, steps.data(), static_cast<int>(steps.size()));
}

void CTKPTabAppearanceSlanted::DrawOutline(CDC* dc, CTKPTabManagerItem* item, const std::vector<POINT>& fill,
                                            const std::vector<POINT>& outline, const std::vector<POINT>& innerFar,
                                            const std::vector<POINT>& innerTop, COLORREF* filled)
{
    // The fill goes down first because the outline and both inner lines run along its edge and
    // must end up on top. The colour of the fill is handed back through filled so the caller can
    // extend it into the page border.
    CTKPTabColorSet* colors = GetColorSet();
    *filled = FillPolygon(dc, item, fill.data(), static_cast<int>(fill.size()), GetPosition(item), TRUE);
    const BOOL selected = item->IsSelected();
    PolyLine(dc, selected ? colors->m_clrTabBorderSelected : colors->m_clrTabBorder, outline);
    // Selected tabs get white inner lines. In the base colour set the unselected inner colours
    // equal the normal button colour, so there the lines merge into the fill. The cast gives both
    // arms of the conditional the same type.
    PolyLine(dc, selected ? RGB(255, 255, 255) : static_cast<COLORREF>(colors->m_clrTabInnerFar), innerFar);
    PolyLine(dc, selected ? RGB(255, 255, 255) : static_cast<COLORREF>(colors->m_clrTabInnerTop), innerTop);
}

void CTKPTabAppearanceSlanted::DrawSingleButton(CDC* dc, CTKPTabManagerItem* item)
{
    const int position = GetPosition(item);
    const CRect rc = item->m_rcItem;
    // Positions 0 and 2 slope by the height h along x, while 1 and 3 slope by the width w along y.
    // The left or top end of each tab therefore overlaps the space of the tab before it.
    const int L = rc.left, T = rc.top, R = rc.right, B = rc.bottom, h = B - T, w = R - L;
    std::vector<POINT> fill, outline, innerFar, innerTop;
    CRect page;
    switch (position) {
    case 0:
        // With L = 100, T = 0, R = 160, B = 20 the slope of the fill runs from (104, 2) to (88,
        // 18), sixteen pixels each way, so it is an exact 45 degree line. The outline runs
        // parallel, two pixels further left.
        fill = {{R - 1, B - 1}, {R - 1, T + 2}, {L + 4, T + 2}, {L + 8 - h, B - 2}};
        outline = {{R, B - 2}, {R, T + 2}, {R - 2, T}, {L + 7, T}, {L + 2, T + 2}, {L + 6 - h, B - 2}, {L + 4 - h, B - 2}};
        innerFar = {{R - 1, B - 2}, {R - 1, T + 2}, {R - 3, T}};
        innerTop = {{R - 3, T + 1}, {L + 6, T + 1}, {L + 1, T + 4}, {L + 6 - h, B - 1}};
        // This strip, one pixel thick, covers the tab's foot including the slope. For the same
        // numbers it starts at x = 85 and is 76 wide, ending at x = 160, the column of the
        // outline's straight side.
        page = CRect(CPoint(L + 5 - h, B - 1), CSize(w + h - 4, 1));
        break;
    case 1:
        fill = {{R - 1, B - 1}, {L + 2, B - 1}, {L + 2, T + 4}, {R - 1, T + 7 - w}};
        outline = {{R - 2, B}, {L + 2, B}, {L, B - 2}, {L, T + 7}, {L + 2, T + 2}, {R - 2, T + 6 - w}, {R - 2, T + 4 - w}};
        innerFar = {{R - 2, B - 1}, {L + 2, B - 1}, {L, B - 3}};
        innerTop = {{L + 1, B - 3}, {L + 1, T + 6}, {L + 4, T + 1}, {R - 1, T + 6 - w}};
        page = CRect(CPoint(R - 1, T + 5 - w), CSize(1, h + w - 4));
        break;
    case 2:
        fill = {{R - 1, T}, {R - 1, B - 1}, {L + 4, B - 1}, {L + 7 - h, T + 1}};
        outline = {{R, T + 1}, {R, B - 2}, {R - 2, B}, {L + 7, B}, {L + 2, B - 2}, {L + 5 - h, T + 1}, {L + 3 - h, T + 1}};
        innerFar = {{R - 1, T + 1}, {R - 1, B - 2}, {R - 3, B}};
        innerTop = {{R - 3, B - 1}, {L + 6, B - 1}, {L + 1, B - 4}, {L + 5 - h, T}};
        page = CRect(CPoint(L + 4 - h, T), CSize(w + h - 3, 1));
        break;
    default:
        fill = {{L + 1, B - 1}, {R - 1, B - 1}, {R - 1, T + 4}, {L + 1, T + 6 - w}};
        outline = {{L + 1, B}, {R - 2, B}, {R, B - 2}, {R, T + 7}, {R - 2, T + 2}, {L + 1, T + 5 - w}, {L + 1, T + 3 - w}};
        innerFar = {{L + 1, B - 1}, {R - 2, B - 1}, {R, B - 3}};
        innerTop = {{R - 1, B - 3}, {R - 1, T + 6}, {R - 4, T + 1}, {L, T + 5 - w}};
        page = CRect(CPoint(L, T + 4 - w), CSize(1, h + w - 3));
        break;
    }
    COLORREF filled = CLR_NONE;
    DrawOutline(dc, item, fill, outline, innerFar, innerTop, &filled);
    // Painting the foot in the tab's own colour opens a selected tab into the page. It comes after
    // the outline so that it overwrites the border there, and it is skipped when no fill colour
    // was reported.
    if (item->IsSelected() && filled != CLR_NONE)
        dc->FillSolidRect(page, filled);
    m_pPainter->DrawItemContent(dc, item, rc, TRUE);
}

CRect CTKPTabAppearanceSlantedRounded::GetHeaderMargin()
{
    CRect margin = m_rcHeaderMargin;
    // Sides here lean by half the height, so half the margin of the fully slanted shape is enough.
    // For a height of 20 the outline starts at L - 6 and the margin adds 10.
    margin.left += m_nButtonHeight / 2;
    return margin;
}

void CTKPTabAppearanceSlantedRounded::DrawSingleButton(CDC* dc, CTKPTabManagerItem* item)
{
    const int position = GetPosition(item);
    const CRect rc = item->m_rcItem;
    const int L = rc.left, T = rc.top, R = rc.right, B = rc.bottom;
    // Coordinates use 2 * f and 2 * g instead of the real height and width so that the sides keep
    // an exact two to one slope. With an odd height of 21, f is 10 and the outer edge lies at T +
    // 1.
    const int f = (B - T) / 2, g = (R - L) / 2;
    std::vector<POINT> shape, innerFar, innerTop;
    switch (position) {
    case 0:
        // The points run from the right foot over the outer edge to the left foot. With R = 160, B
        // = 20 and f = 10 the right side goes from (166, 19) to (159, 5), seven across and
        // fourteen up.
        shape = {{R + f - 4, B - 1}, {R - 1, B - 2 * f + 5}, {R - 5, B - 2 * f + 1}, {R - 8, B - 2 * f},
                 {L + 8, B - 2 * f}, {L + 5, B - 2 * f + 1}, {L + 2, B - 2 * f + 4}, {L + 4 - f, B}};
        innerFar = {{R + f - 5, B - 1}, {R - 2, B - 2 * f + 5}, {R - 5, B - 2 * f + 2}, {R - 8, B - 2 * f + 1}};
        innerTop = {{R - 7, B - 2 * f + 1}, {L + 8, B - 2 * f + 1}, {L + 5, B - 2 * f + 2}, {L + 3, B - 2 * f + 4},
                    {L + 5 - f, B}};
        break;
    case 1:
        shape = {{R - 1, B + g - 4}, {R - 2 * g + 5, B - 1}, {R - 2 * g + 1, B - 5}, {R - 2 * g, B - 8},
                 {R - 2 * g, T + 8}, {R - 2 * g + 1, T + 5}, {R - 2 * g + 4, T + 2}, {R, T + 4 - g}};
        innerFar = {{R - 1, B + g - 5}, {R - 2 * g + 5, B - 2}, {R - 2 * g + 2, B - 5}, {R - 2 * g + 1, B - 8}};
        innerTop = {{R - 2 * g + 1, B - 8}, {R - 2 * g + 1, T + 8}, {R - 2 * g + 2, T + 5}, {R - 2 * g + 4, T + 3},
                    {R, T + 5 - g}};
        break;
    case 2:
        shape = {{R + f - 4, T + 1}, {R - 1, T + 2 * f - 5}, {R - 5, T + 2 * f - 1}, {R - 7, T + 2 * f},
                 {L + 7, T + 2 * f}, {L + 5, T + 2 * f - 1}, {L + 2, T + 2 * f - 4}, {L + 4 - f, T}};
        innerFar = {{R + f - 5, T + 1}, {R - 2, T + 2 * f - 5}, {R - 5, T + 2 * f - 2}, {R - 7, T + 2 * f - 1}};
        innerTop = {{L + 7, T + 2 * f - 1}, {L + 5, T + 2 * f - 2}, {L + 3, T + 2 * f - 4}, {L + 5 - f, T}};
        break;
    default:
        shape = {{L, B + g - 4}, {L + 2 * g - 5, B - 1}, {L + 2 * g - 1, B - 5}, {L + 2 * g, B - 8},
                 {L + 2 * g, T + 8}, {L + 2 * g - 1, T + 5}, {L + 2 * g - 4, T + 2}, {L, T + 4 - g}};
        innerFar = {{L, B + g - 5}, {L + 2 * g - 5, B - 2}, {L + 2 * g - 2, B - 5}, {L + 2 * g - 1, B - 8},
                    {L + 2 * g - 1, T + 6}};
        innerTop = {{L + 2 * g - 2, T + 5}, {L + 2 * g - 4, T + 3}, {L, T + 5 - g}};
        break;
    }
    COLORREF filled = CLR_NONE;
    // One point list serves as both fill and outline, so the two cannot drift apart. The reported
    // fill colour goes unused because this shape paints no strip into the page border.
    DrawOutline(dc, item, shape, shape, innerFar, innerTop, &filled);
    m_pPainter->DrawItemContent(dc, item, rc, TRUE);
}

// --- Code 4 ---------------------------------------------------------------------------------------

void CTKPTabAppearanceStateButtons::DrawSingleButton(CDC* dc, CTKPTabManagerItem* item)
{
    // For an unselected item this call paints just a separator beyond the item's edge, so the
    // content then lies directly on the header.
    GetColorSet()->FillStateButton(dc, item->m_rcItem, item);
    m_pPainter->DrawItemContent(dc, item, item->m_rcItem, TRUE);
}

// --- Code 5 ---------------------------------------------------------------------------------------

CRect CTKPTabAppearanceFlatSeparated::DrawHeaderBackground(CTKPTabManager* manager, CDC* dc, CRect rect)
{
    CTKPTabColorSet* colors = GetColorSet();
    const CRect header = GetHeaderRect(rect, manager);
    colors->FillHeader(dc, header, manager);
    CRect client = GetClientRect(rect, manager);
    if (m_pPainter->m_nClientFrame == 0) {
        colors->FillClient(dc, client, manager);
        // The selected text colour doubles as the dark right and bottom edge, here and around the
        // selected tab, so changing that colour changes these frames too.
        dc->Draw3dRect(client, colors->m_clrButtonHighlight, colors->m_clrTextSelected);
    } else if (m_pPainter->m_nClientFrame == 1) {
        DrawSideLine(dc, client, manager->GetPosition(), colors->m_clrButtonHighlight, colors->m_clrTextSelected);
    }
    return header;
}

void CTKPTabAppearanceFlatSeparated::DrawSingleButton(CDC* dc, CTKPTabManagerItem* item)
{
    CTKPTabColorSet* colors = GetColorSet();
    const int position = GetPosition(item);
    CRect r = item->m_rcItem;
    if (item->IsSelected()) {
        // The fill uses the item's own rectangle, before the frame is widened by a pixel towards
        // the page.
        colors->FillPropertyButton(dc, r, item);
        InflateRectByPosition(r, 0, 0, 0, 1, position);
        dc->Draw3dRect(r, colors->m_clrButtonHighlight, colors->m_clrTextSelected);
    } else if (Vertical(position)) {
        // An unselected tab is marked off by a line just past its end, two pixels short at both
        // ends. With a height of 20 the upright version below covers rows 2 to 17 of the item.
        dc->FillSolidRect(r.left + 2, r.bottom, r.Width() - 4, 1, colors->m_clrFrameBorder);
    } else {
        dc->FillSolidRect(r.right, r.top + 2, 1, r.Height() - 4, colors->m_clrFrameBorder);
    }
    m_pPainter->DrawItemContent(dc, item, item->m_rcItem, TRUE);
}

// --- Code 8 ---------------------------------------------------------------------------------------

void CTKPTabAppearanceList::RepositionTabControl(CTKPTabManager* manager, CDC*, CRect rect)
{
    const CRect margin = m_pPainter->m_rcControlMargin;
    DeflateRectByPosition(rect, margin.left, margin.top, margin.right, margin.bottom, manager->GetPosition());
    const int h = GetRowHeight(manager);
    // Frame value 2 has no side borders, so rows start at the very edge. Otherwise the first
    // column is left to the border.
    const int left = m_pPainter->m_nClientFrame == 2 ? rect.left : rect.left + 1;
    int top = rect.top + 1;
    const int count = manager->GetItemCount();
    const int selected = manager->GetSelectedItem() ? manager->GetSelectedItem()->m_nIndex : -1;
    for (int i = 0; i < count; i++) {
        CTKPTabManagerItem* item = manager->GetItem(i);
        // With 5 rows of 20 in a rectangle from 0 to 300 and item 1 selected, items 0 and 1 start
        // at 1 and 21, and items 2 to 4 at 240, 260 and 280. Without a selection this branch is
        // never taken and all rows stack from the top.
        if (selected >= 0 && i > selected) {
            // The items after the selected one sit at the bottom, and the
            // page below the selected one keeps at least a row's height.
            const int remaining = count - i;
            const int lowest = i == selected + 1 ? top + h : top;
            // When space runs out the rows are pushed down past the bottom, and the outer limit
            // pins each at bottom - 1. One pixel then still overlaps the control, so the row is
            // not skipped when drawing.
            top = (std::min)((std::max)(static_cast<int>(rect.bottom - remaining * h), lowest), static_cast<int>(rect.bottom - 1));
        }
        item->m_rcItem.SetRect(left, top, rect.right, top + h);
        item->m_nLength = item->m_nContentLength = h;
        top += h;
    }
}

CRect CTKPTabAppearanceList::GetClientRect(CRect rect, CTKPTabManager* manager)
{
    // This repeats the arithmetic of RepositionTabControl, so a change to one needs the same
    // change in the other. The rectangle passed in must already have the control margin taken off.
    const int h = GetRowHeight(manager);
    const int n = manager->GetItemCount();
    // Without a selection the last item stands in for it, which puts the page below all rows. With
    // no items s is -1 and the page starts one pixel below the top.
    const int s = manager->GetSelectedItem() ? manager->GetSelectedItem()->m_nIndex : n - 1;
    CRect client = rect;
    client.top = rect.top + h * (s + 1) + 1;
    client.bottom = (std::max)(static_cast<int>(rect.bottom - h * (n - s - 1)), static_cast<int>(client.top + h));
    // If no rows follow the page, its bottom edge meets the control's border and gives up a pixel
    // for it.
    if (s == n - 1 && m_pPainter->m_nClientFrame != 2)
        client.bottom--;
    if (m_pPainter->m_nClientFrame != 2)
        client.DeflateRect(1, 0);
    return client;
}

void CTKPTabAppearanceList::AdjustClientRect(CTKPTabManager* manager, CRect* rect)
{
    const CRect margin = m_pPainter->m_rcControlMargin;
    // The control margin comes off first, since the rows are laid out inside it. The client margin
    // comes last and narrows just the page between the rows.
    DeflateRectByPosition(*rect, margin.left, margin.top, margin.right, margin.bottom, manager->GetPosition());
    *rect = GetClientRect(*rect, manager);
    const CRect clientMargin = GetClientMargin();
    DeflateRectByPosition(*rect, clientMargin.left, clientMargin.top, clientMargin.right, clientMargin.bottom,
                          manager->GetPosition());
}

void CTKPTabAppearanceList::DrawTabControl(CTKPTabManager* manager, CDC* dc, CRect rect)
{
    CTKPTabColorSet* colors = GetColorSet();
    // The face colour is painted before the margin is taken off, so the margin gets it as well.
    dc->FillSolidRect(rect, colors->m_clrControlFace);
    const CRect margin = m_pPainter->m_rcControlMargin;
    DeflateRectByPosition(rect, margin.left, margin.top, margin.right, margin.bottom, manager->GetPosition());
    int saved = dc->SaveDC();
    dc->IntersectClipRect(rect);
    if (m_pPainter->m_nClientFrame != 2)
        dc->Draw3dRect(rect, colors->m_clrFrameBorder, colors->m_clrFrameBorder);
    else if (manager->GetItemCount() > 0)
        dc->FillSolidRect(rect.left, rect.top, rect.Width(), 1, colors->m_clrFrameBorder);
    dc->SetBkMode(TRANSPARENT);
    // Rows are drawn from last to first, so where rows are squeezed together at the bottom the one
    // with the lower index ends up on top. The rectangles must already have been set by
    // RepositionTabControl.
    for (int i = manager->GetItemCount() - 1; i >= 0; i--) {
        CTKPTabManagerItem* item = manager->GetItem(i);
        CRect overlap;
        if (!item->m_rcItem.IsRectEmpty() && overlap.IntersectRect(item->m_rcItem, rect))
            DrawSingleButton(dc, item);
    }
    dc->RestoreDC(saved);
}

void CTKPTabAppearanceList::DrawSingleButton(CDC* dc, CTKPTabManagerItem* item)
{
    CTKPTabColorSet* colors = GetColorSet();
    CRect r = item->m_rcItem;
    colors->FillPropertyButton(dc, r, item);
    dc->Draw3dRect(r, colors->m_clrButtonHighlight, colors->m_clrFrameBorder);
    const COLORREF grip = CTKPTabColorSet::Index(38);
    // Short dashes, three pixels wide on every second row, form a grip near the right edge. A row
    // of height 20 gets seven, at offsets 4 to 16.
    for (int y = r.top + 4; y < r.bottom - 3; y += 2)
        dc->FillSolidRect(r.right - 7, y, 3, 1, grip);
    // The content loses the seven pixels that the grip and the gap beside it take up, so text does
    // not run into them.
    r.right -= 7;
    m_pPainter->DrawItemContent(dc, item, r, TRUE);
}
