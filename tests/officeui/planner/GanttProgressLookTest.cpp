// The completed part of a task bar goes to the look's progress hook: the
// arguments it gets, and the 2003 look's two gradients probed in a memory DC.
#include "officeui/foundation/DARADCPainter.h"
#include "officeui/foundation/DARAGlobals.h"
#include "officeui/planner/DARAGanttRenderer.h"
#include "officeui/visualmanagers/DARAVisualManager2003.h"

#include "UiHarness.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using uitest::ColorNear;
using uitest::DescribeColor;

// The colours differ clearly, so a probed pixel tells which part was painted there. No channel of
// kDone is 0 or 255, which leaves room for the 2003 look to lighten and to darken it.
const COLORREF kBack = RGB(255, 255, 255);
const COLORREF kFill = RGB(0, 0, 200);
const COLORREF kDone = RGB(60, 120, 200);
const COLORREF kBorder = RGB(200, 0, 0);

// One captured hook call. The rectangle is stored by value because the fill hook receives a
// pointer to it; that hook gets neither progress nor item, so its entries hold 0.0 and null.
struct Call {
    CRect rect;
    COLORREF color;
    double progress;
    CObject* item;
};

// Records the two bar hooks and fills nothing.
struct RecordingLook : CDARAVisualManager {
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

// Members are initialised in order of declaration, so canvas must stay ahead of dc, which wraps
// its handle. FromHandle gives a temporary CDC that does not own the DC, so the canvas has to
// outlive its use.
struct Scene {
    uitest::DibCanvas canvas{80, 50, kBack};
    CDC* dc = CDC::FromHandle(canvas.Dc());
    CDARAGanttItem item;
    CDARAGanttRenderer renderer;
    // A 40 by 24 bar: the inner rectangle is (11, 11, 49, 33).
    void Draw(double progress, const CRect& bar = CRect(10, 10, 50, 34))
    {
        item.m_dProgress = progress;
        CDARAGanttDrawContext ctx;
        ctx.pItem = &item;
        ctx.pDC = dc;
        ctx.rectClip = CRect(0, 0, 80, 50);
        ctx.rectBar = bar;
        ctx.clrFill = kFill;
        ctx.clrComplete = kDone;
        ctx.clrBorder = kBorder;
        renderer.DrawItem(ctx);
    }
};

class GanttProgressLook : public ::testing::Test {
protected:
    void SetUp() override { CDARAVisualManager::ChangeVisualManager(nullptr); }
    // The 2003 test overwrites the shared colour depth and high-contrast flags, so the globals are
    // refreshed as well as the look dropped, to keep one test from affecting the next.
    void TearDown() override
    {
        CDARAVisualManager::ChangeVisualManager(nullptr);
        DARAGlobals().UpdateSysColors();
    }
};

}  // namespace

TEST_F(GanttProgressLook, CompletedPartGoesToTheProgressHook)
{
    // The inner width is 38. Progress 0.5 gives 19 pixels, 11 to 29, then the divider at x = 30
    // and the rest from 31. Progress 0.02 is 0.76 of a pixel and counts as nothing done, while
    // 0.99 leaves 0.38 of a pixel and counts as complete.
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
        // Constructing the look is expected to make it the current one; otherwise the renderer
        // would call another look and both vectors would stay empty.
        ASSERT_EQ(&look, CDARAVisualManager::GetInstance());
        Scene s;
        s.Draw(c.progress);
        if (c.done.IsRectEmpty()) {
            EXPECT_TRUE(look.progress.empty());
        } else {
            ASSERT_EQ(1u, look.progress.size());
            EXPECT_EQ(c.done, look.progress[0].rect);
            EXPECT_EQ(kDone, look.progress[0].color);
            // The hook gets the item's own fraction, not one derived from the rectangle: 0.99
            // arrives as 0.99 although the rectangle covers the whole inner bar.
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
    s.Draw(0.6, CRect(10, 10, 14, 34));  // inner width 2
    ASSERT_EQ(1u, look.progress.size());
    EXPECT_EQ(CRect(11, 11, 13, 33), look.progress[0].rect);
    EXPECT_TRUE(look.fills.empty());
}

TEST_F(GanttProgressLook, BaseLookFillsTheCompletedPartPlainly)
{
    Scene s;
    s.Draw(0.5);
    // These are the first, a middle and the last inner row, so a gradient of any visible strength
    // would show up here.
    for (int y : {11, 22, 32})
        EXPECT_EQ(kDone, s.canvas.Pixel(20, y)) << y;
    EXPECT_EQ(kBorder, s.canvas.Pixel(30, 22));
    EXPECT_EQ(kFill, s.canvas.Pixel(40, 22));
}

TEST_F(GanttProgressLook, Look2003ShadesTheCompletedPart)
{
    CDARAVisualManager::ChangeVisualManager(RUNTIME_CLASS(CDARAVisualManager2003));
    ASSERT_NE(nullptr, DYNAMIC_DOWNCAST(CDARAVisualManager2003, CDARAVisualManager::GetInstance()));
    CDARAGlobals& g = DARAGlobals();
    // Fixed display settings keep the expected shading independent of the machine that runs the
    // test.
    g.m_nBitsPerPixel = 32;
    g.m_bIsBlackHighContrast = g.m_bIsWhiteHighContrast = FALSE;
    const COLORREF upperTop = CDARADCPainter::InterpolateColor(kDone, RGB(255, 255, 255), 0.15);
    const COLORREF upperBottom = CDARADCPainter::InterpolateColor(kDone, RGB(255, 255, 255), 0.3);
    const COLORREF lowerBottom = CDARADCPainter::InterpolateColor(kDone, RGB(0, 0, 0), 0.2);
    // Progress 0.5 over an inner height of 22 splits the gradients at y = 22.
    Scene s;
    s.Draw(0.5);
    // The probes take the first and last row of both gradients. The upper one grows lighter down
    // to row 21, then the colour steps back to kDone at row 22 and darkens to row 32. The
    // tolerance of 4 allows for a last row that falls just short of the end colour.
    const struct { int y; COLORREF expected; } probes[] = {
        {11, upperTop}, {21, upperBottom}, {22, kDone}, {32, lowerBottom},
    };
    for (const auto& p : probes)
        EXPECT_TRUE(ColorNear(p.expected, s.canvas.Pixel(20, p.y), 4)) << p.y << " " << DescribeColor(s.canvas.Pixel(20, p.y));
    // The remaining part keeps its plain fill and the divider stays.
    EXPECT_EQ(kFill, s.canvas.Pixel(40, 22));
    EXPECT_EQ(kBorder, s.canvas.Pixel(30, 22));
}
