// A side's default slider and its group: the group's rectangle, a slider
// kept for a pane that left but will come back, and the minimum-size
// layout that clips the panes to their part.
#include "DockingFixture.h"

#include "officeui/docking/DARABarContainer.h"
#include "officeui/docking/DARABarContainerManager.h"
#include "officeui/docking/DARADockingControlBar.h"
#include "officeui/docking/DARASlider.h"
#include "classlib/AfxRes.h"

#include <gtest/gtest.h>

namespace {

class SliderGroupTest : public docktest::DockingFrameTest {
protected:
    void TearDown() override
    {
        CDARADockingControlBar::s_bMinSizeMode = FALSE;
        docktest::DockingFrameTest::TearDown();
    }
    // Whether a window lies below another in the z-order of their parent.
    static bool Below(CWnd* lower, CWnd* upper)
    {
        for (HWND next = ::GetWindow(upper->GetSafeHwnd(), GW_HWNDNEXT); next; next = ::GetWindow(next, GW_HWNDNEXT))
            if (next == lower->GetSafeHwnd())
                return true;
        return false;
    }
    // The bounding box of a window's region, or an empty rectangle when it
    // has none.
    static CRect RegionBox(CWnd* wnd)
    {
        HRGN region = ::CreateRectRgn(0, 0, 0, 0);
        CRect box;
        if (::GetWindowRgn(wnd->GetSafeHwnd(), region) != ERROR)
            ::GetRgnBox(region, &box);
        ::DeleteObject(region);
        return box;
    }
};

}  // namespace

TEST_F(SliderGroupTest, TheGroupsRectangleIsWhereItsPanesLieInTheFrame)
{
    CDARADockingControlBar* upper = MakePane(451, CSize(150, 120));
    CDARADockingControlBar* lower = MakePane(452, CSize(100, 100));
    ASSERT_TRUE(upper && lower);
    Manager()->DockControlBar(upper, AFX_IDW_DOCKBAR_RIGHT);
    ASSERT_TRUE(lower->DockToWindow(upper, CBRS_ALIGN_BOTTOM));
    frame->RecalcLayout();
    CDARASlider* slider = upper->GetDefaultSlider();
    ASSERT_NE(nullptr, slider);
    CRect both;
    both.UnionRect(InFrame(upper), InFrame(lower));
    EXPECT_EQ(CRect(450, 0, 600, 400), both);
    EXPECT_EQ(both, slider->GroupRect());
}

TEST_F(SliderGroupTest, ASideKeepsItsSliderWhileAPaneRecordsItsPlaceInTheGroup)
{
    // Two panes one above the other at the left; the upper one floats
    // (recording its place), then the lower one docks on the right side.
    // The left group keeps its slider, hidden, and the floating pane
    // docks back into it where it was.
    CDARADockingControlBar* upper = MakePane(453, CSize(150, 120));
    CDARADockingControlBar* lower = MakePane(454, CSize(150, 100));
    ASSERT_TRUE(upper && lower);
    Manager()->DockControlBar(upper, AFX_IDW_DOCKBAR_LEFT);
    ASSERT_TRUE(lower->DockToWindow(upper, CBRS_ALIGN_BOTTOM));
    frame->RecalcLayout();
    CDARASlider* slider = upper->GetDefaultSlider();
    ASSERT_NE(nullptr, slider);
    const HWND sliderHandle = slider->GetSafeHwnd();
    const CRect upperPlace = InFrame(upper);

    ASSERT_TRUE(upper->FloatControlBar(CRect(Screen(250, 100), CSize(150, 120)), DM_UNKNOWN, true));
    ASSERT_TRUE(lower->DockToFrameWindow(CBRS_ALIGN_RIGHT));
    frame->RecalcLayout();
    ASSERT_NE(slider, lower->GetDefaultSlider());
    ASSERT_TRUE(::IsWindow(sliderHandle));
    EXPECT_FALSE(::IsWindowVisible(sliderHandle));
    EXPECT_EQ(0, slider->GetBarCount());

    ASSERT_TRUE(upper->DockControlBar(nullptr, nullptr, DM_DBL_CLICK));
    frame->RecalcLayout();
    ASSERT_FALSE(upper->IsFloating());
    EXPECT_EQ(sliderHandle, upper->GetDefaultSlider()->GetSafeHwnd());
    EXPECT_EQ(static_cast<DWORD>(CBRS_ALIGN_LEFT), upper->GetCurrentAlignment());
    EXPECT_EQ(upperPlace.Width(), InFrame(upper).Width());
    EXPECT_TRUE(::IsWindowVisible(sliderHandle));
}

TEST_F(SliderGroupTest, UnderTheMinimumSizeSwitchPanesAreClippedToTheirPartAndTheSlidersGoBelowThem)
{
    // Two panes one above the other at the left, each at least 100 wide:
    // squeezed to 60 pixels, they keep their minimum width, are clipped
    // where the group's part ends, and the slider between them lies under
    // them.
    CDARADockingControlBar* upper = MakePane(455, CSize(150, 120));
    CDARADockingControlBar* lower = MakePane(456, CSize(150, 100));
    ASSERT_TRUE(upper && lower);
    upper->SetMinSize(CSize(100, 50));
    lower->SetMinSize(CSize(100, 50));
    Manager()->DockControlBar(upper, AFX_IDW_DOCKBAR_LEFT);
    ASSERT_TRUE(lower->DockToWindow(upper, CBRS_ALIGN_BOTTOM));
    frame->RecalcLayout();
    CDARASlider* side = upper->GetDefaultSlider();
    ASSERT_NE(nullptr, side);
    BOOL left = TRUE;
    CDARABarContainer* pair = side->ContainerOfBar(upper, left);
    ASSERT_NE(nullptr, pair);
    CDARASlider* between = pair->GetSlider();
    ASSERT_NE(nullptr, between);
    EXPECT_EQ(CRect(), RegionBox(upper));
    EXPECT_EQ(CRect(), RegionBox(lower));

    CDARADockingControlBar::s_bMinSizeMode = TRUE;
    side->SetGroupThickness(60);
    frame->RecalcLayout();
    for (CDARADockingControlBar* pane : {upper, lower}) {
        const CRect place = InFrame(pane);
        EXPECT_EQ(0, place.left);
        EXPECT_EQ(100, place.Width());
        // The part is 0..60: the pane shows only up to there.
        EXPECT_EQ(CRect(0, 0, 60, place.Height()), RegionBox(pane));
        EXPECT_TRUE(Below(between, pane));
    }

    // Room again, or the switch off: no pane is clipped.
    side->SetGroupThickness(200);
    frame->RecalcLayout();
    EXPECT_EQ(CRect(), RegionBox(upper));
    EXPECT_EQ(CRect(), RegionBox(lower));
    side->SetGroupThickness(60);
    frame->RecalcLayout();
    ASSERT_FALSE(RegionBox(upper).IsRectEmpty());
    CDARADockingControlBar::s_bMinSizeMode = FALSE;
    frame->RecalcLayout();
    EXPECT_EQ(CRect(), RegionBox(upper));
    EXPECT_EQ(CRect(), RegionBox(lower));
}
