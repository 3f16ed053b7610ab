// A toolbar's window region follows the look: rounded corners while it sits
// in a dock bar under a look that wants them, a rectangular window under
// the base look and while it floats.
#include "FrameBars.h"

#include "officeui/foundation/DARAVisualManager.h"
#include "officeui/toolbars/DARAToolBar.h"
#include "officeui/visualmanagers/DARAVisualManager2003.h"

#include <gtest/gtest.h>

namespace {

// What the window region lets through, probed at the corners and edges.
struct RegionProbe {
    // When this is false the window has no region and the points below were never probed. They are
    // false as well then, so this has to be checked first.
    bool hasRegion = false;
    bool topLeft = false, topRight = false, bottomLeft = false, bottomRight = false;
    bool topMiddle = false, leftMiddle = false, centre = false;
    bool rightMiddle = false, bottomMiddle = false;
};

// Copies the window's region and tests single points in it. GetWindowRgn needs an existing region
// to copy into, so an empty one is made first; it returns ERROR when the window has none. The copy
// belongs to this function and is deleted at the end.
RegionProbe Probe(CWnd* wnd)
{
    RegionProbe probe;
    CRect window;
    wnd->GetWindowRect(&window);
    // A window region is measured from the window's own corner, so only the size matters. The last
    // pixels are w - 1 and h - 1: in a window 100 wide, x = 99.
    const int w = window.Width(), h = window.Height();
    HRGN region = ::CreateRectRgn(0, 0, 0, 0);
    probe.hasRegion = ::GetWindowRgn(wnd->GetSafeHwnd(), region) != ERROR;
    if (probe.hasRegion) {
        probe.topLeft = ::PtInRegion(region, 0, 0) != FALSE;
        probe.topRight = ::PtInRegion(region, w - 1, 0) != FALSE;
        probe.bottomLeft = ::PtInRegion(region, 0, h - 1) != FALSE;
        probe.bottomRight = ::PtInRegion(region, w - 1, h - 1) != FALSE;
        probe.topMiddle = ::PtInRegion(region, w / 2, 0) != FALSE;
        probe.leftMiddle = ::PtInRegion(region, 0, h / 2) != FALSE;
        probe.centre = ::PtInRegion(region, w / 2, h / 2) != FALSE;
        probe.rightMiddle = ::PtInRegion(region, w - 1, h / 2) != FALSE;
        probe.bottomMiddle = ::PtInRegion(region, w / 2, h - 1) != FALSE;
    }
    ::DeleteObject(region);
    return probe;
}

void ExpectRounded(CWnd* wnd)
{
    const RegionProbe p = Probe(wnd);
    ASSERT_TRUE(p.hasRegion);
    EXPECT_FALSE(p.topLeft);
    EXPECT_FALSE(p.topRight);
    EXPECT_FALSE(p.bottomLeft);
    EXPECT_FALSE(p.bottomRight);
    EXPECT_TRUE(p.topMiddle);
    EXPECT_TRUE(p.leftMiddle);
    EXPECT_TRUE(p.centre);
    // The region reaches the window's right and bottom edges.
    EXPECT_TRUE(p.rightMiddle);
    EXPECT_TRUE(p.bottomMiddle);
}

class ToolBarRegionTest : public frametest::FrameBarsTest {
protected:
    void TearDown() override
    {
        // The look is shared by the whole process, so the base look is put back for the next test,
        // while the fixture's frame and bars still exist.
        CDARAVisualManager::ChangeVisualManager(nullptr);
        FrameBarsTest::TearDown();
    }
    // Creates a bar with three buttons, owned by the fixture's list, and docks it. The final
    // layout gives the bar its docked place and size before a test probes the region.
    CDARAToolBar* DockedToolBar(UINT dockBar = AFX_IDW_DOCKBAR_TOP)
    {
        auto* bar = new CDARAToolBar;
        bars.emplace_back(bar);
        EXPECT_TRUE(bar->Create(frame, WS_CHILD | WS_VISIBLE | (dockBar == AFX_IDW_DOCKBAR_LEFT ? CBRS_LEFT : CBRS_TOP),
                                0x7402));
        for (UINT id : {0x7501u, 0x7502u, 0x7503u})
            bar->InsertButton(new CDARAToolbarButton(id, -1, L"B"));
        bar->EnableDocking(CBRS_ALIGN_ANY);
        Manager()->DockControlBar(bar, dockBar);
        frame->RecalcLayout();
        return bar;
    }
};

}  // namespace

TEST_F(ToolBarRegionTest, DockedToolBarIsRoundedUnderThe2003LookOnly)
{
    const struct {
        const char* name;
        CRuntimeClass* look;
        UINT dockBar;
        bool rounded;
    } cases[] = {
        {"2003, top", RUNTIME_CLASS(CDARAVisualManager2003), AFX_IDW_DOCKBAR_TOP, true},
        {"2003, left", RUNTIME_CLASS(CDARAVisualManager2003), AFX_IDW_DOCKBAR_LEFT, true},
        {"base, top", nullptr, AFX_IDW_DOCKBAR_TOP, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The look is chosen before the bar exists; the next test covers a change of look under a
        // bar already docked. Bars from earlier cases stay docked while the loop runs.
        CDARAVisualManager::ChangeVisualManager(c.look);
        CDARAToolBar* bar = DockedToolBar(c.dockBar);
        EXPECT_EQ(c.rounded, bar->m_bRoundedRegion != FALSE);
        if (c.rounded)
            ExpectRounded(bar);
        else
            EXPECT_FALSE(Probe(bar).hasRegion);
    }
}

TEST_F(ToolBarRegionTest, LookChangeSetsAndRemovesTheRegion)
{
    CDARAToolBar* bar = DockedToolBar();
    EXPECT_FALSE(Probe(bar).hasRegion);
    CDARAVisualManager::ChangeVisualManager(RUNTIME_CLASS(CDARAVisualManager2003));
    ExpectRounded(bar);
    CDARAVisualManager::ChangeVisualManager(nullptr);
    EXPECT_FALSE(bar->m_bRoundedRegion);
    EXPECT_FALSE(Probe(bar).hasRegion);
}

TEST_F(ToolBarRegionTest, RegionFollowsTheBarsSize)
{
    CDARAVisualManager::ChangeVisualManager(RUNTIME_CLASS(CDARAVisualManager2003));
    CDARAToolBar* bar = DockedToolBar();
    CRect window;
    bar->GetWindowRect(&window);
    // Only the width changes, as SWP_NOMOVE makes the zeros for the position meaningless. A region
    // left at the old width would fail the probe at the new right edge.
    bar->SetWindowPos(nullptr, 0, 0, window.Width() + 40, window.Height(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    ExpectRounded(bar);
}

TEST_F(ToolBarRegionTest, FloatingToolBarStaysRectangular)
{
    CDARAVisualManager::ChangeVisualManager(RUNTIME_CLASS(CDARAVisualManager2003));
    CDARAToolBar* bar = DockedToolBar();
    ExpectRounded(bar);
    ASSERT_TRUE(bar->FloatControlBar(CRect(Screen(40, 40), CSize(120, 40))));
    // The flag stays set while the bar floats, although the window has no region. The flag alone
    // therefore does not tell whether the window is rounded now.
    EXPECT_TRUE(bar->m_bRoundedRegion);
    EXPECT_FALSE(Probe(bar).hasRegion);
}
