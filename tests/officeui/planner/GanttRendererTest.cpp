// The Gantt renderer, by pixel probes in a memory DC: progress split, small
// bars, milestones, group bars, shadows and arrow heads.
#include "officeui/planner/DARAGanttRenderer.h"

#include "UiHarness.h"

#include <gtest/gtest.h>

namespace {

const COLORREF kBack = RGB(255, 255, 255);
const COLORREF kFill = RGB(0, 0, 200);
const COLORREF kDone = RGB(0, 160, 0);
const COLORREF kBorder = RGB(200, 0, 0);

struct Scene {
    uitest::DibCanvas canvas{120, 60, kBack};
    CDC* dc = CDC::FromHandle(canvas.Dc());
    CDARAGanttItem item;
    CDARAGanttRenderer renderer;
    CDARAGanttDrawContext Context(const CRect& bar)
    {
        CDARAGanttDrawContext ctx;
        ctx.pItem = &item;
        ctx.pDC = dc;
        ctx.rectClip = CRect(0, 0, 120, 60);
        ctx.rectBar = bar;
        ctx.clrFill = kFill;
        ctx.clrComplete = kDone;
        ctx.clrBorder = kBorder;
        return ctx;
    }
};

}  // namespace

TEST(GanttRenderer, ProgressSplitsTheBar)
{
    // A 40-pixel bar: the inner width is 38, from x = 11 to 48.
    const struct { double progress; int lastDone; } cases[] = {
        {0.0, 10}, {1.0, 48}, {0.5, 29}, {0.02, 10}, {0.99, 48},
    };
    for (const auto& c : cases) {
        Scene s;
        s.item.m_dProgress = c.progress;
        auto ctx = s.Context(CRect(10, 10, 50, 24));
        s.renderer.DrawItem(ctx);
        for (int x = 11; x <= 48; ++x) {
            COLORREF expected = x <= c.lastDone ? kDone : kFill;
            if (c.lastDone > 10 && c.lastDone < 48 && x == c.lastDone + 1)
                expected = kBorder;  // the divider
            EXPECT_EQ(s.canvas.Pixel(x, 17), expected) << c.progress << " x=" << x;
        }
        EXPECT_EQ(s.canvas.Pixel(30, 10), kBorder) << c.progress;  // outline
        EXPECT_EQ(s.canvas.Pixel(30, 25), kBack) << c.progress;
    }
}

TEST(GanttRenderer, NarrowBarIsWhollyDoneOrNot)
{
    const struct { double progress; COLORREF color; } cases[] = {{0.6, kDone}, {0.4, kFill}};
    for (const auto& c : cases) {
        Scene s;
        s.item.m_dProgress = c.progress;
        auto ctx = s.Context(CRect(10, 10, 14, 24));  // inner width 2
        s.renderer.DrawItem(ctx);
        EXPECT_EQ(s.canvas.Pixel(11, 17), c.color) << c.progress;
        EXPECT_EQ(s.canvas.Pixel(12, 17), c.color) << c.progress;
    }
}

TEST(GanttRenderer, MilestoneFilledByProgress)
{
    const struct { double progress; COLORREF color; } cases[] = {{1.0, kDone}, {0.9, kFill}};
    for (const auto& c : cases) {
        Scene s;
        s.item.m_dtFinish = s.item.m_dtStart;
        s.item.m_dProgress = c.progress;
        auto ctx = s.Context(CRect(20, 10, 33, 23));
        s.renderer.DrawItem(ctx);
        EXPECT_EQ(s.canvas.Pixel(26, 16), c.color) << c.progress;
        EXPECT_EQ(s.canvas.Pixel(21, 11), kBack) << c.progress;  // outside the diamond
    }
}

TEST(GanttRenderer, GroupBarEndsInPoints)
{
    Scene s;
    s.item.m_bGroup = TRUE;
    auto ctx = s.Context(CRect(10, 10, 60, 24));
    s.renderer.DrawItem(ctx);
    EXPECT_EQ(s.canvas.Pixel(35, 14), kFill);  // upper half, middle
    EXPECT_EQ(s.canvas.Pixel(35, 21), kBack);  // lower half between the points
    EXPECT_NE(s.canvas.Pixel(11, 21), kBack);  // inside the left point
}

TEST(GanttRenderer, ShadowOnlyUnderWideEnoughBars)
{
    const struct { int width; bool shadow; } cases[] = {{6, false}, {30, true}};
    for (const auto& c : cases) {
        Scene s;
        auto ctx = s.Context(CRect(10, 10, 10 + c.width, 30));
        s.renderer.DrawShadow(ctx);
        bool darker = false;
        for (int x = 8 + c.width; x < 16 + c.width; ++x)
            for (int y = 8; y < 36; ++y)
                darker = darker || s.canvas.Pixel(x, y) != kBack;
        EXPECT_EQ(darker, c.shadow) << c.width;
    }
}

TEST(GanttRenderer, ArrowHeadsOnlyOnLongLastSegments)
{
    const struct { CPoint from, to; bool last; bool head; CPoint probe; } cases[] = {
        {{50, 10}, {50, 30}, true, true, {49, 27}},    // downwards: base above the tip
        {{50, 40}, {50, 20}, true, true, {49, 23}},    // upwards
        {{20, 30}, {60, 30}, true, true, {57, 29}},    // rightwards
        {{50, 10}, {50, 30}, false, false, {49, 27}},  // not the last segment
        {{50, 25}, {50, 30}, true, false, {49, 28}},   // length 5
    };
    for (const auto& c : cases) {
        Scene s;
        auto ctx = s.Context(CRect(0, 0, 10, 10));
        CDARAPenSelector pen(*s.dc, PS_SOLID, 1, kFill);
        HGDIOBJ old = ::SelectObject(s.dc->GetSafeHdc(), ::GetStockObject(BLACK_BRUSH));
        s.renderer.DrawLinkSegment(ctx, c.from.x, c.from.y, c.to.x, c.to.y, FALSE, c.last);
        ::SelectObject(s.dc->GetSafeHdc(), old);
        const int midX = (c.from.x + c.to.x) / 2, midY = (c.from.y + c.to.y) / 2;
        EXPECT_EQ(s.canvas.Pixel(midX, midY), kFill) << c.to.x << "," << c.to.y;
        EXPECT_EQ(s.canvas.Pixel(c.probe.x, c.probe.y) != kBack, c.head) << c.to.x << "," << c.to.y;
    }
}

TEST(GanttRenderer, LinkPointsAreRelativeToTheSourceBar)
{
    Scene s;
    CDARAGanttLink link;
    link.points.AddTail(CPoint(30, 5));
    link.points.AddTail(CPoint(40, 5));
    link.points.AddTail(CPoint(40, 25));
    auto ctx = s.Context(CRect(10, 10, 40, 20));
    s.renderer.DrawLink(ctx, link);
    EXPECT_EQ(s.canvas.Pixel(45, 15), kFill);  // first segment, moved by (10, 10)
    EXPECT_EQ(s.canvas.Pixel(50, 25), kFill);  // second segment
    EXPECT_NE(s.canvas.Pixel(49, 32), kBack);  // arrow head at (50, 35) pointing down
    EXPECT_EQ(s.canvas.Pixel(35, 5), kBack);   // nothing at the unmoved position
}
