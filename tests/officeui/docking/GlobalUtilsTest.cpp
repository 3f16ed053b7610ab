// The docking utilities: the side test, work-area clamping, rectangle
// rotation, the text conversions and finding a window's dock manager.
#include "officeui/docking/DARAGlobalUtils.h"

#include "DockingFixture.h"

#include "officeui/docking/DARAMultiMiniFrameWnd.h"
#include "officeui/docking/DARATabbedBar.h"
#include "officeui/frames/DARAOleFrames.h"

#include <gtest/gtest.h>

namespace {

// Exercises the helpers behind the CDARAGlobalUtils singleton, together with the free Variant
// functions that do the same conversions. Most helpers answer through a reference argument, so the
// tests compare both the returned flag and the object passed in. The plain tests work on
// rectangles, text and frame objects that never get a window. Those on DockingUtilsFrame need real
// windows, and take the parent frame, its Manager() and the list of bars from the fixture.
struct AlignmentCase {
    const char* name;
    POINT point;
    // FALSE puts the bands just inside the rectangle's edges, TRUE just outside them.
    BOOL outerEdge;
    DWORD enabled;
    BOOL found;
    // Compared only when found is TRUE; the 0 in the other rows is a filler.
    DWORD side;
};

}  // namespace

TEST(DockingUtils, CheckAlignmentPicksTheBandHoldingThePoint)
{
    // With a band of 15, the point (200, 190) is 10 above the bottom edge at 200 and so in the
    // bottom band, while (200, 150) is 50 from the nearest edge and in none.
    const CRect rect(100, 100, 300, 200);
    const AlignmentCase cases[] = {
        {"corner is top before left", {102, 102}, FALSE, CBRS_ALIGN_ANY, TRUE, CBRS_ALIGN_TOP},
        {"corner without top is left", {102, 102}, FALSE, CBRS_ALIGN_LEFT | CBRS_ALIGN_BOTTOM, TRUE, CBRS_ALIGN_LEFT},
        {"inside the bottom band", {200, 190}, FALSE, CBRS_ALIGN_ANY, TRUE, CBRS_ALIGN_BOTTOM},
        {"inside the right band", {295, 150}, FALSE, CBRS_ALIGN_ANY, TRUE, CBRS_ALIGN_RIGHT},
        {"middle is no band", {200, 150}, FALSE, CBRS_ALIGN_ANY, FALSE, 0},
        {"disabled side is skipped", {200, 190}, FALSE, CBRS_ALIGN_TOP, FALSE, 0},
        {"outer band above", {200, 90}, TRUE, CBRS_ALIGN_ANY, TRUE, CBRS_ALIGN_TOP},
        {"outer bands lie outside", {200, 105}, TRUE, CBRS_ALIGN_ANY, FALSE, 0},
        {"outer band right", {310, 150}, TRUE, CBRS_ALIGN_ANY, TRUE, CBRS_ALIGN_RIGHT},
    };
    for (const auto& c : cases) {
        DWORD side = 0;
        const BOOL found = CDARAGlobalUtils::Instance().CheckAlignment(c.point, nullptr, 15, nullptr, c.outerEdge,
                                                                       side, c.enabled, &rect);
        EXPECT_EQ(c.found, found) << c.name;
        if (c.found) {
            EXPECT_EQ(c.side, side) << c.name;
        }
    }
    DWORD side = 0;
    // With neither a window nor a rectangle there is nothing to measure against, so the answer
    // must be FALSE.
    EXPECT_FALSE(CDARAGlobalUtils::Instance().CheckAlignment(CPoint(0, 0), nullptr, 15, nullptr, FALSE, side));
}

TEST(DockingUtils, RotateRectTurnsByQuarters)
{
    // Four different edge values show where each one goes. At 90 the old bottom, left, top and
    // right become left, top, right and bottom, giving (4, 1, 2, 3). The 180 row swaps only top
    // and bottom, -90 equals 270, and 45 changes nothing. Results are not normalized.
    const struct {
        int angle;
        CRect expected;
    } cases[] = {
        {90, CRect(4, 1, 2, 3)}, {180, CRect(1, 4, 3, 2)}, {270, CRect(2, 3, 4, 1)}, {-90, CRect(2, 3, 4, 1)},
        {45, CRect(1, 2, 3, 4)},
    };
    for (const auto& c : cases) {
        CRect rect(1, 2, 3, 4);
        CDARAGlobalUtils::RotateRect(rect, c.angle);
        EXPECT_EQ(c.expected, rect) << c.angle;
    }
}

TEST(DockingUtils, RectsOffTheWorkAreaComeBackInsideTheMargins)
{
    CRect work;
    ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    CRect margins(16, 16, 16, 16);
    CDARAGlobalUtils& utils = CDARAGlobalUtils::Instance();

    // Lies wholly left of the work area. It moves right by 416, so only its last 16 pixels reach
    // in; width and top stay.
    CRect left(work.left - 500, work.top + 10, work.left - 400, work.top + 60);
    utils.AdjustRectToWorkArea(left, &margins);
    EXPECT_EQ(work.left + 16, left.right);
    EXPECT_EQ(100, left.Width());
    EXPECT_EQ(work.top + 10, left.top);

    // The same rule downwards: a shift of 116 up leaves the top 16 pixels in view.
    CRect below(work.left + 10, work.bottom + 100, work.left + 110, work.bottom + 150);
    utils.AdjustRectToWorkArea(below, &margins);
    EXPECT_EQ(work.bottom - 16, below.top);
    EXPECT_EQ(50, below.Height());

    CRect inside(work.left + 20, work.top + 20, work.left + 120, work.top + 70);
    const CRect before = inside;
    utils.AdjustRectToWorkArea(inside, &margins);
    EXPECT_EQ(before, inside);
}

TEST(DockingUtils, CurrencyAndDecimalTextRoundTrip)
{
    CDARAGlobalUtils& utils = CDARAGlobalUtils::Instance();
    CURRENCY cy = {};
    // A nonzero start proves that the zero expected next was written by the call.
    cy.int64 = 99;
    ASSERT_TRUE(utils.StringToCurrency(cy, L""));
    EXPECT_EQ(0, cy.int64);
    ASSERT_TRUE(utils.StringToCurrency(cy, L"12.5"));
    // CURRENCY counts ten-thousandths: 12.5 * 10000 = 125000.
    EXPECT_EQ(125000, cy.int64);
    CString text;
    ASSERT_TRUE(utils.CurrencyToString(text, cy));
    EXPECT_STREQ(L"12.5", text);

    CURRENCY untouched = {};
    // Text that does not parse must leave the caller's value alone.
    untouched.int64 = 7;
    EXPECT_FALSE(utils.StringToCurrency(untouched, L"not a number"));
    EXPECT_EQ(7, untouched.int64);

    DECIMAL dec = {};
    ASSERT_TRUE(utils.StringToDecimal(dec, L"-3.25"));
    ASSERT_TRUE(utils.DecimalToString(text, dec));
    EXPECT_STREQ(L"-3.25", text);

    // The grid's names for the same conversions.
    ASSERT_TRUE(VariantTextToCurrency(nullptr, cy));
    EXPECT_EQ(0, cy.int64);
    ASSERT_TRUE(VariantTextToDecimal(L"7.5", dec));
    ASSERT_TRUE(VariantDecimalToText(dec, text));
    EXPECT_STREQ(L"7.5", text);
}

using DockingUtilsFrame = docktest::DockingFrameTest;

TEST_F(DockingUtilsFrame, DockManagerIsFoundFromFramesAndTheirMiniFrames)
{
    CDARAGlobalUtils& utils = CDARAGlobalUtils::Instance();
    EXPECT_EQ(Manager(), utils.GetDockManager(frame));
    EXPECT_EQ(nullptr, utils.GetDockManager(nullptr));

    auto* mini = new CDARAMiniFrameWnd;
    ASSERT_TRUE(mini->Create(L"floating", WS_POPUP | WS_CAPTION, CRect(10, 10, 110, 90), frame));
    EXPECT_EQ(Manager(), utils.GetDockManager(mini));
    EXPECT_TRUE(Manager()->GetMiniFrames().Find(mini) != nullptr);

    // A manager set on the mini frame itself wins over its parent's. This one is a local, so it is
    // detached again before the frame is destroyed.
    CDARADockManager own;
    mini->SetDockManager(&own);
    EXPECT_EQ(&own, utils.GetDockManager(mini));
    mini->SetDockManager(nullptr);
    mini->DestroyWindow();
    EXPECT_TRUE(Manager()->GetMiniFrames().IsEmpty());

    // Being a child of the frame is not enough: an ordinary window gets no manager.
    CWnd plain;
    ASSERT_TRUE(plain.Create(nullptr, L"plain", WS_CHILD, CRect(0, 0, 10, 10), frame, 5));
    EXPECT_EQ(nullptr, utils.GetDockManager(&plain));
    plain.DestroyWindow();
}

TEST(DockingUtils, TheOleFramesAnswerWithTheirOwnDockManagers)
{
    CDARAGlobalUtils& utils = CDARAGlobalUtils::Instance();
    CDARAOleCntrFrameWnd container;
    CDARAOleIPFrameWnd inPlace;
    CDARAOleDocIPFrameWnd document;
    // Rules out the next comparison passing on two null pointers.
    EXPECT_NE(nullptr, utils.GetDockManager(&container));
    EXPECT_EQ(container.GetDockManager(), utils.GetDockManager(&container));
    EXPECT_EQ(inPlace.GetDockManager(), utils.GetDockManager(&inPlace));
    EXPECT_EQ(document.GetDockManager(), utils.GetDockManager(&document));
}

TEST_F(DockingUtilsFrame, AGroupInAGroupFrameFloatsWithOthers)
{
    CDARAGlobalUtils& utils = CDARAGlobalUtils::Instance();
    auto* group = new CDARATabbedControlBar;
    // Stored before the first assertion, since a failed ASSERT leaves the test at once.
    bars.emplace_back(group);
    ASSERT_TRUE(group->Create(L"group", frame, CRect(0, 0, 200, 150), TRUE, 900, WS_CHILD | WS_VISIBLE | CBRS_LEFT,
                              0x20, DARA_CBRS_FULL));
    // With its own multi-float style cleared, the later TRUE can come only from the new parent.
    group->SetBarStyle(group->GetBarStyle() & ~CBRS_FLOAT_MULTI);
    EXPECT_FALSE(utils.CanFloatMulti(group));
    auto* groupFrame = new CDARAMultiMiniFrameWnd;
    ASSERT_TRUE(groupFrame->Create(L"frame", WS_POPUP | WS_CAPTION, CRect(10, 10, 250, 200), frame));
    group->SetParent(groupFrame);
    EXPECT_TRUE(utils.CanFloatMulti(group));
    // Moved back first, because destroying a window also destroys its children.
    group->SetParent(frame);
    groupFrame->DestroyWindow();
}
