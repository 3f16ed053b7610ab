/*
 * Paints the parts of a Gantt chart through GDI, taking the target DC, item, rectangles and
 * colours from a draw context that the caller fills for each call. DrawItem picks the milestone,
 * group or task routine, and the two shape helpers trace outlines that the item, shadow and
 * selection code share. Bar fills go through the visual manager when there is one and fall back to
 * solid colour. Shadows of milestones and groups, and the selection frame, are drawn on an alpha
 * layer limited to the part inside the clip rectangle. Pens and brushes are held by selector
 * objects, so leaving a scope restores the DC.
 */
#include "officeui/planner/DARAGanttRenderer.h"

#include "officeui/foundation/DARABufferedDC.h"
#include "officeui/foundation/DARADCPainter.h"
#include "officeui/foundation/DARAVisualManager.h"

#include <algorithm>
#include <cstdlib>

IMPLEMENT_DYNAMIC(CDARAGanttRenderer, CObject)

namespace {

// A solid brush made and selected, or the hollow stock brush.
class BrushSelector : public CDARAGdiSelector {
public:
    BrushSelector(HDC dc, COLORREF color) : CDARAGdiSelector(dc, ::CreateSolidBrush(color), true) {}
    explicit BrushSelector(HDC dc) : CDARAGdiSelector(dc, ::GetStockObject(HOLLOW_BRUSH), false) {}
};

// Accepts a null item, because DrawSelection works without one and then draws the rounded frame.
bool IsMilestone(const CDARAGanttItem* item) { return item && item->IsMilestone(); }

}  // namespace

// The rectangle is taken by value because the manager's hook receives its address. An empty or
// inverted rectangle paints nothing, so callers need not test narrow bars themselves.
void CDARAGanttRenderer::FillBar(CDARAGanttDrawContext& ctx, CRect rect, COLORREF color, int factor)
{
    if (rect.IsRectEmpty())
        return;
    if (CDARAVisualManager* manager = CDARAVisualManager::GetInstance())
        manager->OnFillGanttItemBar(0, ctx.pDC, &rect, color, factor, 0);
    else
        ctx.pDC->FillSolidRect(&rect, color);
}

// With a visual manager present this reads the item's progress, so ctx.pItem must not be null;
// DrawTaskBar checks that before calling.
void CDARAGanttRenderer::FillProgress(CDARAGanttDrawContext& ctx, CRect rect)
{
    if (rect.IsRectEmpty())
        return;
    if (CDARAVisualManager* manager = CDARAVisualManager::GetInstance())
        manager->OnDrawGanttItemProgress(ctx.pItem, ctx.pDC, rect, ctx.clrComplete, ctx.pItem->m_dProgress);
    else
        ctx.pDC->FillSolidRect(&rect, ctx.clrComplete);
}

void CDARAGanttRenderer::DrawItem(CDARAGanttDrawContext& ctx)
{
    if (!ctx.pItem || !ctx.pDC)
        return;
    if (ctx.pItem->IsMilestone())
        DrawMilestone(ctx);
    else if (ctx.pItem->m_bGroup)
        DrawGroupBar(ctx);
    else
        DrawTaskBar(ctx);
}

// Splits the bar, less a one-pixel border, at the completed width. With an inner width of 100 and
// progress 0.5, the first 50 pixels are shaded as complete, the pixel column at 50 is a divider in
// the border colour, and the plain fill starts at 51. The outline comes last, over the fills.
void CDARAGanttRenderer::DrawTaskBar(CDARAGanttDrawContext& ctx)
{
    if (!ctx.pItem || !ctx.pDC)
        return;
    CDARAPenSelector pen(*ctx.pDC, PS_SOLID, 1, ctx.clrBorder);
    CRect inner = ctx.rectBar;
    inner.DeflateRect(1, 1);
    const int w = inner.Width();
    const double progress = ctx.pItem->m_dProgress;
    const int c = static_cast<int>(progress * w);
    // A completed part of one pixel or less is dropped unless more than half the task is done, so
    // a tiny bar still shows which side of the middle it is on.
    const bool visible = c > 1 || progress > 0.5;
    // With at most one pixel left over there is no room for a divider and a remainder, so the
    // whole bar is shown as complete: at width 100 this starts at 99 pixels.
    if (c >= w - 1 && visible) {
        FillProgress(ctx, inner);
    } else if (!visible) {
        FillBar(ctx, inner, ctx.clrFill, 60);
    } else if (c > 1) {
        FillProgress(ctx, CRect(inner.left, inner.top, inner.left + c, inner.bottom));
        ::MoveToEx(ctx.pDC->GetSafeHdc(), inner.left + c, inner.top, nullptr);
        ::LineTo(ctx.pDC->GetSafeHdc(), inner.left + c, inner.bottom);
        FillBar(ctx, CRect(inner.left + c + 1, inner.top, inner.right, inner.bottom), ctx.clrFill, 60);
    } else {
        // Reached by bars a few pixels wide that are over half done, such as width 3 at 0.6, where
        // the completed width is 1; they are shown as complete.
        FillProgress(ctx, inner);
    }
    // The hollow brush keeps RoundRect from painting over the fills just drawn; the pen selected
    // above gives the outline.
    BrushSelector hollow(ctx.pDC->GetSafeHdc());
    ::RoundRect(ctx.pDC->GetSafeHdc(), ctx.rectBar.left, ctx.rectBar.top, ctx.rectBar.right, ctx.rectBar.bottom, 6, 6);
}

// Traces a bar whose lower edge is notched, leaving a point at each end. For 0, 0, 100, 12 the top
// is 1, the bottom 11 and the notch height 6, so the notch runs from (5, 6) to (95, 6). It only
// moves and draws lines, so it serves both for recording a path and for stroking with the current
// pen.
void CDARAGanttRenderer::DrawGroupBarShape(CDC* pDC, int l, int t, int r, int b)
{
    if (!pDC)
        return;
    HDC dc = pDC->GetSafeHdc();
    ++t;
    --b;
    int m = (t + b) / 2;
    int kl = l + (b - m), kr = r - (b - m);
    // On a narrow bar the two slopes would cross, so the notch is made shallower until they part.
    // At width 8 and the same height, 5 and 3 become 3 and 5 with the notch at 8. If no depth is
    // left, the bottom edge is drawn straight.
    while (kl >= kr && m < b) {
        --kl;
        ++kr;
        ++m;
    }
    ::MoveToEx(dc, l, b, nullptr);
    if (m < b && kl < kr) {
        ::LineTo(dc, kl, m);
        ::LineTo(dc, kr, m);
    }
    ::LineTo(dc, r, b);
    ::LineTo(dc, r, t);
    ::LineTo(dc, l, t);
    ::LineTo(dc, l, b);
}

// The fill covers a plain rectangle, so the shape is first recorded as a path and used as the
// clip. The outline is traced a second time after the clip is restored, since selecting the path
// as a clip uses it up.
void CDARAGanttRenderer::DrawGroupBar(CDARAGanttDrawContext& ctx)
{
    if (!ctx.pDC)
        return;
    HDC dc = ctx.pDC->GetSafeHdc();
    const CRect& bar = ctx.rectBar;
    ::BeginPath(dc);
    DrawGroupBarShape(ctx.pDC, bar.left, bar.top, bar.right, bar.bottom);
    ::CloseFigure(dc);
    ::EndPath(dc);
    // GetClipRgn copies into an existing region, hence the empty one made first. It returns 1 only
    // when the DC has a clip region; otherwise the clip is removed afterwards rather than set to
    // the empty region.
    HRGN saved = ::CreateRectRgn(0, 0, 0, 0);
    const bool hadClip = ::GetClipRgn(dc, saved) == 1;
    ::SelectClipPath(dc, RGN_AND);
    FillBar(ctx, bar, ctx.clrFill, 36);
    ::SelectClipRgn(dc, hadClip ? saved : nullptr);
    ::DeleteObject(saved);
    CDARAPenSelector pen(*ctx.pDC, PS_SOLID, 1, ctx.clrBorder);
    DrawGroupBarShape(ctx.pDC, bar.left, bar.top, bar.right, bar.bottom);
}

void CDARAGanttRenderer::DrawMilestoneShape(CDC* pDC, int l, int t, int r, int b)
{
    if (!pDC)
        return;
    // The diamond's size follows from the height alone. A 13 by 13 square at the origin has its
    // centre at (6, 6) and a reach of 5, so its corners lie at 1 and 11.
    const int cx = (l + r) / 2, cy = (t + b) / 2, e = (b - t) / 2 - 1;
    const POINT points[4] = {{cx - e, cy}, {cx, cy - e}, {cx + e, cy}, {cx, cy + e}};
    ::Polygon(pDC->GetSafeHdc(), points, 4);
}

void CDARAGanttRenderer::DrawMilestone(CDARAGanttDrawContext& ctx)
{
    if (!ctx.pItem || !ctx.pDC)
        return;
    CDARAPenSelector pen(*ctx.pDC, PS_SOLID, 1, ctx.clrBorder);
    // A milestone has no partial state: it takes the completed colour only once progress reaches
    // 1.0.
    BrushSelector brush(ctx.pDC->GetSafeHdc(), ctx.pItem->m_dProgress >= 1.0 ? ctx.clrComplete : ctx.clrFill);
    DrawMilestoneShape(ctx.pDC, ctx.rectBar.left, ctx.rectBar.top, ctx.rectBar.right, ctx.rectBar.bottom);
}

void CDARAGanttRenderer::DrawSelection(CDARAGanttDrawContext& ctx)
{
    if (!ctx.pDC)
        return;
    const bool milestone = IsMilestone(ctx.pItem);
    CRect rect = ctx.rectBar;
    rect.InflateRect(milestone ? 4 : 3, milestone ? 4 : 3);
    CRect overlap;
    if (!overlap.IntersectRect(&rect, &ctx.rectClip))
        return;
    const int corner = std::min(rect.Height(), 10);
    // The layer covers only the visible part, yet drawing keeps the chart's coordinates. The pen
    // and brush are declared after the layer, so they are deselected before it is destroyed.
    CDARAAlphaLayerDC layer(*ctx.pDC, overlap, 0.37);
    CDC* target = &layer;
    CDARAPenSelector pen(*target, PS_SOLID, 1, ctx.clrBorder);
    BrushSelector brush(target->GetSafeHdc(), ctx.clrFill);
    if (milestone)
        DrawMilestoneShape(target, rect.left, rect.top, rect.right, rect.bottom);
    else
        ::RoundRect(target->GetSafeHdc(), rect.left, rect.top, rect.right, rect.bottom, corner, corner);
}

void CDARAGanttRenderer::DrawShadow(CDARAGanttDrawContext& ctx)
{
    // A selected item gets no shadow.
    if (!ctx.pItem || !ctx.pDC || ctx.pItem->m_bSelected)
        return;
    CRect overlap;
    if (ctx.pItem->IsMilestone()) {
        CRect rect = ctx.rectBar;
        rect.OffsetRect(4, 2);
        if (!overlap.IntersectRect(&rect, &ctx.rectClip))
            return;
        CDARAAlphaLayerDC layer(*ctx.pDC, overlap, 0.12);
        CDC* target = &layer;
        CDARAPenSelector pen(*target, PS_SOLID, 1, ctx.clrFill);
        BrushSelector brush(target->GetSafeHdc(), ctx.clrFill);
        DrawMilestoneShape(target, rect.left, rect.top, rect.right, rect.bottom);
    } else if (ctx.pItem->m_bGroup) {
        CRect rect = ctx.rectBar;
        rect.OffsetRect(4, 3);
        if (!overlap.IntersectRect(&rect, &ctx.rectClip))
            return;
        CDARAAlphaLayerDC layer(*ctx.pDC, overlap, 0.12);
        CDC* target = &layer;
        HDC dc = target->GetSafeHdc();
        ::BeginPath(dc);
        DrawGroupBarShape(target, rect.left, rect.top, rect.right + 1, rect.bottom + 1);
        ::CloseFigure(dc);
        ::EndPath(dc);
        // FillPath paints with the brush alone, so this branch selects no pen.
        BrushSelector brush(dc, ctx.clrFill);
        ::FillPath(dc);
    } else {
        CRect rect = ctx.rectBar;
        rect.OffsetRect(-1, -1);
        // Bars under 7 pixels in either direction get no drop shadow; the offset above does not
        // change the size.
        if (rect.Width() < 7 || rect.Height() < 7)
            return;
        CDARADCPainter painter(*ctx.pDC);
        painter.DrawDropShadow(rect, 5, 100, 64, nullptr, nullptr, (COLORREF)-1, TRUE);
    }
}

// The link's points are relative to the source bar, so ctx.rectBar must hold that bar and not the
// target's. Fewer than two points make no segment.
void CDARAGanttRenderer::DrawLink(CDARAGanttDrawContext& ctx, const CDARAGanttLink& link)
{
    if (!ctx.pDC || link.points.GetCount() < 2)
        return;
    CDARAPenSelector pen(*ctx.pDC, PS_SOLID, 1, ctx.clrFill);
    BrushSelector brush(ctx.pDC->GetSafeHdc(), ctx.clrFill);
    const CPoint origin = ctx.rectBar.TopLeft();
    POSITION pos = link.points.GetHeadPosition();
    CPoint previous = link.points.GetNext(pos) + origin;
    bool first = true;
    while (pos) {
        const CPoint current = link.points.GetNext(pos) + origin;
        // GetNext has already moved pos on, so a null pos here means current is the last point and
        // this segment carries the arrow head.
        DrawLinkSegment(ctx, previous.x, previous.y, current.x, current.y, first, pos == nullptr);
        first = false;
        previous = current;
    }
}

void CDARAGanttRenderer::DrawLinkSegment(CDARAGanttDrawContext& ctx, int x1, int y1, int x2, int y2, BOOL bFirst,
                                         BOOL bLast)
{
    // The length is compared as a square, in 64 bits so that long segments do not overflow. The
    // start mark needs more than 4 pixels (16) and the head at least 6 (36), which keeps them from
    // swamping a short segment.
    const long long dx = x1 - x2, dy = y1 - y2;
    const long long d = dx * dx + dy * dy;
    if (d < 1 || !ctx.pDC)
        return;
    HDC dc = ctx.pDC->GetSafeHdc();
    ::MoveToEx(dc, x2, y2, nullptr);
    ::LineTo(dc, x1, y1);
    if (d > 16 && bFirst)
        ::Rectangle(dc, x1, y1 - 1, x1 + 1, y1 + 2);
    if (d >= 36 && bLast) {
        POINT head[3];
        if (std::abs(dx) >= std::abs(dy)) {
            const int back = x2 > x1 ? -4 : 4;  // rightwards: the base lies to the left
            head[0] = {x2 + back, y2 - 2};
            head[1] = {x2 + back, y2 + 2};
        } else {
            const int back = y2 > y1 ? -4 : 4;  // downwards: the base lies above
            head[0] = {x2 - 2, y2 + back};
            head[1] = {x2 + 2, y2 + back};
        }
        head[2] = {x2, y2};
        ::Polygon(dc, head, 3);
    }
}
