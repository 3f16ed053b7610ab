// The Gantt renderer, by pixel probes in a memory DC: progress split, small
// bars, milestones, group bars, shadows and arrow heads; the completed part
// handed to the look's progress hook, and the 2003 look's gradients there.
#include "officeui/foundation/DARADCPainter.h"
#include "officeui/foundation/DARAGlobals.h"
#include "officeui/planner/DARAGanttRenderer.h"
#include "officeui/visualmanagers/DARAVisualManager2003.h"

#include "UiHarness.h"
#include "tests/officeui/LookRestorer.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Fill, completed part, border and background all have different colours, so a single pixel is
// enough to tell them apart.
const COLORREF kBack = RGB(255, 255, 255);
const COLORREF kFill = RGB(0, 0, 200);
const COLORREF kDone = RGB(0, 160, 0);
const COLORREF kBorder = RGB(200, 0, 0);

// The canvas must be declared before dc, whose initialiser uses its handle. A context made by
// Context points at this scene's item and DC, so the scene has to outlive it.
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
            // The divider exists only between two visible parts and takes its column from the
            // remaining one: for 0.5 it is x = 30, and the plain fill starts at 31.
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
    // An inner width of 2 has no room for two parts and a divider, so the bar gets one colour,
    // chosen by whether progress is past half. Both inner columns are probed to rule out a split.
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
    // A milestone is not split: anything short of full progress, even 0.9, leaves the plain fill.
    const struct { double progress; COLORREF color; } cases[] = {{1.0, kDone}, {0.9, kFill}};
    for (const auto& c : cases) {
        Scene s;
        // Equal start and finish turn the item into a milestone, which the renderer draws as a
        // diamond in the 13 by 13 square. Its centre is (26, 16); the probe at (21, 11) is 5 + 5 =
        // 10 steps away, beyond the reach of 6.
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
    // Tested against the background only, since this pixel may belong to the outline or to the
    // fill of the point.
    EXPECT_NE(s.canvas.Pixel(11, 21), kBack);  // inside the left point
}

TEST(GanttRenderer, ShadowOnlyUnderWideEnoughBars)
{
    const struct { int width; bool shadow; } cases[] = {{6, false}, {30, true}};
    for (const auto& c : cases) {
        Scene s;
        auto ctx = s.Context(CRect(10, 10, 10 + c.width, 30));
        // DrawItem is not called, so any changed pixel in the scan comes from the shadow.
        s.renderer.DrawShadow(ctx);
        bool darker = false;
        // The scan runs from 2 columns inside the bar's right edge to 5 beyond it, and down past
        // the bottom at 30. For width 30 that is x = 38 to 45. Any difference counts as darker
        // because the background is white.
        for (int x = 8 + c.width; x < 16 + c.width; ++x)
            for (int y = 8; y < 36; ++y)
                darker = darker || s.canvas.Pixel(x, y) != kBack;
        EXPECT_EQ(darker, c.shadow) << c.width;
    }
}

TEST(GanttRenderer, ArrowHeadsOnlyOnLongLastSegments)
{
    // Each probe lies one pixel beside the line and two or three pixels back from the tip, where
    // the line itself does not reach. For the tip (50, 30) it is (49, 27), which is painted only
    // if a head is drawn.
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
        // The segment is drawn on its own here, so the test selects the pen and brush itself. The
        // pen selector is declared after the scene and is therefore destroyed before the canvas.
        // The black brush is a stock object and needs no deletion.
        CDARAPenSelector pen(*s.dc, PS_SOLID, 1, kFill);
        HGDIOBJ old = ::SelectObject(s.dc->GetSafeHdc(), ::GetStockObject(BLACK_BRUSH));
        s.renderer.DrawLinkSegment(ctx, c.from.x, c.from.y, c.to.x, c.to.y, FALSE, c.last);
        ::SelectObject(s.dc->GetSafeHdc(), old);
        // The midpoint shows that the line is drawn even where the head is left out, as for the
        // 5-pixel segment, probed at y = (25 + 30) / 2 = 27.
        const int midX = (c.from.x + c.to.x) / 2, midY = (c.from.y + c.to.y) / 2;
        EXPECT_EQ(s.canvas.Pixel(midX, midY), kFill) << c.to.x << "," << c.to.y;
        EXPECT_EQ(s.canvas.Pixel(c.probe.x, c.probe.y) != kBack, c.head) << c.to.x << "," << c.to.y;
    }
}

TEST(GanttRenderer, LinkPointsAreRelativeToTheSourceBar)
{
    Scene s;
    // No source or target item is set: the points and the context's bar are enough for drawing.
    // Moved by the bar's corner, the route becomes (40, 15), (50, 15), (50, 35).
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

namespace {

using uitest::ColorNear;
using uitest::DescribeColor;

// Holds the arguments of one hook call by value, so they can be checked after drawing has ended.
struct Call {
    CRect rect;
    COLORREF color;
    double progress;
    CObject* item;
};

// Records the two bar hooks and fills nothing.
struct RecordingLook : CDARAVisualManager {
    // Two separate lists, so a test can tell which hook was called and how often, but not in which
    // order the two came.
    std::vector<Call> progress, fills;
    void OnDrawGanttItemProgress(CObject* pItem, CDC*, CRect rect, COLORREF clr, double dProgress) override
    {
        progress.push_back({rect, clr, dProgress, pItem});
    }
    void OnFillGanttItemBar(int, CDC*, CRect* pRect, COLORREF clr, int, int) override
    {
        fills.push_back({*pRect, clr, 0.0, nullptr});
    }
};

// A 40 by 24 task bar: the inner rectangle is (11, 11, 49, 33).
void DrawTask(Scene& s, double progress, const CRect& bar = CRect(10, 10, 50, 34))
{
    // The progress is stored in the scene's item, which the context refers to by pointer, so it is
    // in place when DrawItem reads it.
    s.item.m_dProgress = progress;
    auto ctx = s.Context(bar);
    s.renderer.DrawItem(ctx);
}

class GanttProgressLook : public ::testing::Test {
protected:
    void SetUp() override { ClearLook(); }
    // Looks and globals are shared by the whole process, and the 2003 test changes both, so both
    // are reset after each test.
    void TearDown() override
    {
        CDARAVisualManager::ChangeVisualManager(nullptr);
        DARAGlobals().UpdateSysColors();
    }
};

}  // namespace

TEST_F(GanttProgressLook, CompletedPartGoesToTheProgressHook)
{
    // An empty rectangle means that the hook for that part must not be called at all, not that it
    // is called with an empty area. Between the two parts at 0.5, x = 30 belongs to neither, being
    // the divider.
    const CRect none;
    const struct {
        double progress;
        CRect done, rest;
    } cases[] = {
        {0.5, CRect(11, 11, 30, 33), CRect(31, 11, 49, 33)},
        {1.0, CRect(11, 11, 49, 33), none},
        {0.99, CRect(11, 11, 49, 33), none},
        {0.0, none, CRect(11, 11, 49, 33)},
        {0.02, none, CRect(11, 11, 49, 33)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.progress);
        RecordingLook look;
        ASSERT_EQ(&look, CDARAVisualManager::GetInstance());
        Scene s;
        DrawTask(s, c.progress);
        if (c.done.IsRectEmpty()) {
            EXPECT_TRUE(look.progress.empty());
        } else {
            // A fatal assertion, since indexing an empty vector in the next lines would be
            // undefined behaviour.
            ASSERT_EQ(1u, look.progress.size());
            EXPECT_EQ(c.done, look.progress[0].rect);
            EXPECT_EQ(kDone, look.progress[0].color);
            EXPECT_DOUBLE_EQ(c.progress, look.progress[0].progress);
            EXPECT_EQ(&s.item, look.progress[0].item);
        }
        if (c.rest.IsRectEmpty()) {
            EXPECT_TRUE(look.fills.empty());
        } else {
            ASSERT_EQ(1u, look.fills.size());
            EXPECT_EQ(c.rest, look.fills[0].rect);
            EXPECT_EQ(kFill, look.fills[0].color);
        }
    }
}

TEST_F(GanttProgressLook, NarrowBarPastHalfIsAllProgress)
{
    RecordingLook look;
    Scene s;
    DrawTask(s, 0.6, CRect(10, 10, 14, 34));  // inner width 2
    ASSERT_EQ(1u, look.progress.size());
    // The completed part takes both inner columns, x = 11 and 12, although 0.6 of 2 is just 1.2
    // pixels.
    EXPECT_EQ(CRect(11, 11, 13, 33), look.progress[0].rect);
    EXPECT_TRUE(look.fills.empty());
}

TEST_F(GanttProgressLook, BaseLookFillsTheCompletedPartPlainly)
{
    Scene s;
    DrawTask(s, 0.5);
    // Rows 11 and 32 are the ends of the inner height and 22 is where the 2003 look splits its
    // gradients, so the same column here shows the contrast with that look.
    for (int y : {11, 22, 32})
        EXPECT_EQ(kDone, s.canvas.Pixel(20, y)) << y;
    EXPECT_EQ(kBorder, s.canvas.Pixel(30, 22));
    EXPECT_EQ(kFill, s.canvas.Pixel(40, 22));
}

TEST_F(GanttProgressLook, Look2003ShadesTheCompletedPart)
{
    CDARAVisualManager::ChangeVisualManager(RUNTIME_CLASS(CDARAVisualManager2003));
    // DYNAMIC_DOWNCAST yields null for another class, so the test stops here if the 2003 look did
    // not become current.
    ASSERT_NE(nullptr, DYNAMIC_DOWNCAST(CDARAVisualManager2003, CDARAVisualManager::GetInstance()));
    CDARAGlobals& g = DARAGlobals();
    g.m_nBitsPerPixel = 32;
    g.m_bIsBlackHighContrast = g.m_bIsWhiteHighContrast = FALSE;
    // The upper gradient runs between two tints of kDone, the lower one from kDone itself to a
    // darker shade.
    const COLORREF upperTop = CDARADCPainter::InterpolateColor(kDone, RGB(255, 255, 255), 0.15);
    const COLORREF upperBottom = CDARADCPainter::InterpolateColor(kDone, RGB(255, 255, 255), 0.3);
    const COLORREF lowerBottom = CDARADCPainter::InterpolateColor(kDone, RGB(0, 0, 0), 0.2);
    // Progress 0.5 over an inner height of 22 splits the gradients at y = 22.
    Scene s;
    DrawTask(s, 0.5);
    // The split row is 11 + 0.5 * 22 = 22, so row 21 ends the upper gradient and row 22 starts the
    // lower one. Column 20 lies well inside the completed part, 11 to 29.
    const struct { int y; COLORREF expected; } probes[] = {
        {11, upperTop}, {21, upperBottom}, {22, kDone}, {32, lowerBottom},
    };
    for (const auto& p : probes)
        EXPECT_TRUE(ColorNear(p.expected, s.canvas.Pixel(20, p.y), 4)) << p.y << " " << DescribeColor(s.canvas.Pixel(20, p.y));
    // The remaining part keeps its plain fill and the divider stays.
    EXPECT_EQ(kFill, s.canvas.Pixel(40, 22));
    EXPECT_EQ(kBorder, s.canvas.Pixel(30, 22));
}
