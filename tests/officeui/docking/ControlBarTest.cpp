// The control bar: inside rectangle, stretching and moving within limits,
// the change-of-state test, registry values, its menu, and toolbar-like
// bars docked in rows of the frame's dock bars.
#include "DockingFixture.h"
#include "UiHarness.h"

#include <gtest/gtest.h>

namespace {

// A key of this process's own: copies of the program running at the same time
// share HKEY_CURRENT_USER.
const std::wstring g_controlBarRoot = uitest::ProcessKey(L"Software\\gwmigrate-tests\\docking");

using docktest::SizedBar;

// Adds bar creation to the docking frame fixture, so a test can ask for a bar by id and size and
// then change only the setting it is about.
class ControlBarTest : public docktest::DockingFrameTest {
protected:
    // The new bar goes into the fixture's list before its window is created, so it is already held
    // there if creation fails. A failed creation is recorded with EXPECT because gtest's fatal
    // ASSERT macros cannot be used in a function that returns a value. Docking is opened to all
    // sides here; tests that need fewer sides call EnableDocking again.
    SizedBar* MakeBar(UINT id, CSize size, DWORD style = CBRS_TOP, DWORD controlBarStyle = DARA_CBRS_FULL)
    {
        auto* bar = new SizedBar(size);
        bars.emplace_back(bar);
        EXPECT_TRUE(bar->Create(nullptr, WS_CHILD | WS_VISIBLE | style, CRect(CPoint(0, 0), size), frame, id,
                                controlBarStyle));
        bar->EnableDocking(CBRS_ALIGN_ANY);
        return bar;
    }
};

}  // namespace

// Each row starts from the same 100 by 30 rectangle and lists what is left of it. With borders of
// 6 and 2, the horizontal case gives 6, 2, 100 - 6 = 94 and 30 - 2 = 28. The gripper adds 7 more
// at the leading edge, so 6 becomes 13.
TEST_F(ControlBarTest, InsideRectLosesBordersAndGripper)
{
    SizedBar* bar = MakeBar(101, CSize(100, 30));
    bar->SetBorders(6, 2, 6, 2);
    const struct {
        const char* name;
        DWORD style;
        BOOL horizontal;
        CRect expected;
    } cases[] = {
        {"plain horizontal", 0, TRUE, CRect(6, 2, 94, 28)},
        {"plain vertical swaps the borders", 0, FALSE, CRect(2, 6, 98, 24)},
        {"border lines take a pixel each", CBRS_BORDER_ANY, TRUE, CRect(7, 3, 93, 27)},
        {"gripper on the left", CBRS_GRIPPER, TRUE, CRect(13, 2, 94, 28)},
        {"gripper on top when vertical", CBRS_GRIPPER, FALSE, CRect(2, 13, 98, 24)},
        {"no gripper while floating", CBRS_GRIPPER | CBRS_FLOATING, TRUE, CRect(6, 2, 94, 28)},
    };
    for (const auto& c : cases) {
        // Only the alignment bits are carried over, so the border, gripper or floating bits of one
        // row do not leak into the next.
        bar->SetBarStyle((bar->GetBarStyle() & CBRS_ALIGN_ANY) | c.style);
        CRect rect(0, 0, 100, 30);
        bar->CalcInsideRect(rect, c.horizontal);
        EXPECT_EQ(c.expected, rect) << c.name;
    }
}

// The calls build on each other: each starts from the width the previous one left. The return
// value is the part of the request that was applied, not the request itself.
TEST_F(ControlBarTest, StretchIsLimitedByVirtualAndMinimumSizes)
{
    SizedBar* bar = MakeBar(101, CSize(100, 30));
    bar->SetCurrentAlignment(CBRS_ALIGN_TOP);
    bar->SetVirtualRect(CRect(0, 0, 120, 30));
    bar->SetMinSize(CSize(70, 10));
    // From 100 wide, 50 more would make 150, but the virtual rectangle ends at 120, so only 20 is
    // taken.
    EXPECT_EQ(20, bar->StretchControlBar(50, FALSE));
    EXPECT_EQ(120, InFrame(bar).Width());
    EXPECT_EQ(0, bar->StretchControlBar(5, FALSE));
    // This request fits exactly: 120 - 50 is the minimum of 70. The next one therefore has nothing
    // left to give and returns 0.
    EXPECT_EQ(-50, bar->StretchControlBar(-50, FALSE));
    EXPECT_EQ(70, InFrame(bar).Width());
    EXPECT_EQ(0, bar->StretchControlBar(-10, FALSE));
}

TEST_F(ControlBarTest, MovesAreRaisedToTheMinimumSize)
{
    SizedBar* bar = MakeBar(101, CSize(100, 30));
    bar->SetMinSize(CSize(50, 20));
    CRect window;
    bar->GetWindowRect(&window);
    // Same left edge: the right edge moves out to the minimum width.
    CSize change = bar->MoveControlBar(CRect(window.left, window.top, window.left + 10, window.top + 5), FALSE);
    // The returned size is new minus old: 50 - 100 and 20 - 30, measured after the requested 10 by
    // 5 was raised to the minimum.
    EXPECT_EQ(CSize(-50, -10), change);
    bar->GetWindowRect(&window);
    EXPECT_EQ(CSize(50, 20), window.Size());
    // Forced moves take the rectangle as it is.
    change = bar->MoveControlBar(CRect(window.left, window.top, window.left + 10, window.top + 5), TRUE);
    // Measured from the 50 by 20 window the first move left: 10 - 50 and 5 - 20. The minimum is
    // still set, so only the TRUE argument lets the bar go below it.
    EXPECT_EQ(CSize(-40, -15), change);
}

TEST_F(ControlBarTest, ChangeOfStateNearADockBarDependsOnTheGrabPoint)
{
    Manager()->EnableDocking(CBRS_ALIGN_ANY);
    frame->RecalcLayout();
    SizedBar* bar = MakeBar(101, CSize(100, 20));
    // The cursor 5 pixels below the empty top dock bar, within the
    // sensitivity of 15: the bar changes when the part of it on the dock
    // bar's side of the cursor, weighed against the sensitivity, reaches.
    const CPoint cursor = Screen(150, 5);
    // The bar is tested against the mouse position, which is not passed to IsChangeState, so the
    // cursor has to be placed before the loop.
    docktest::SetCursor(cursor.x, cursor.y);
    const struct {
        const char* name;
        CRect rect;
        BOOL changes;
    } cases[] = {
        {"held at its bottom edge", CRect(100, -15, 200, 5), TRUE},
        {"held a third down", CRect(100, -2, 200, 18), TRUE},
        {"held near its top", CRect(100, 4, 200, 24), FALSE},
        // A bar without extent gives no fraction to weigh: no change, no fault.
        {"no extent", CRect(100, 5, 100, 5), FALSE},
    };
    for (const auto& c : cases) {
        // The qualified call uses the plain window move, so the bar gets exactly this rectangle,
        // even the empty one, whatever a bar class does in a move of its own.
        bar->CWnd::MoveWindow(&c.rect);
        CDARABaseControlBar* target = nullptr;
        EXPECT_EQ(c.changes, bar->IsChangeState(15, &target)) << c.name;
        // The nearby dock bar is reported in every row, also when the answer is no change, so a
        // caller must look at the return value and not just at the target.
        EXPECT_EQ(Manager()->DockBarOfSide(CBRS_ALIGN_TOP), target) << c.name;
    }
}

// The bars' sizes make the layout readable: top rows of 26 and 30 add up to 56, and the left bar,
// 24 wide, starts below them and ends at 56 + 90 = 146. What remains for the view begins at 24,
// 56.
TEST_F(ControlBarTest, ToolbarsDockInRowsAndTheViewTakesTheRest)
{
    Manager()->EnableDocking(CBRS_ALIGN_ANY);
    SizedBar* first = MakeBar(101, CSize(120, 26));
    SizedBar* second = MakeBar(102, CSize(80, 30));
    SizedBar* left = MakeBar(103, CSize(24, 90), CBRS_LEFT);
    Manager()->DockControlBar(first, AFX_IDW_DOCKBAR_TOP);
    Manager()->DockControlBar(second, AFX_IDW_DOCKBAR_TOP);
    Manager()->DockControlBar(left, AFX_IDW_DOCKBAR_LEFT);
    frame->RecalcLayout();

    CDARADockBar* top = Manager()->DockBarOfSide(CBRS_ALIGN_TOP);
    ASSERT_NE(nullptr, top);
    EXPECT_EQ(top, first->GetParentDockBar());
    EXPECT_EQ(2, top->GetRowCount());
    EXPECT_EQ(CRect(0, 0, kWidth, 56), InFrame(top));
    EXPECT_EQ(CRect(0, 0, 120, 26), InFrame(first));
    EXPECT_EQ(CRect(0, 26, 80, 56), InFrame(second));
    EXPECT_EQ(CRect(0, 56, 24, 146), InFrame(left));
    EXPECT_EQ(CRect(24, 56, kWidth, kHeight), Manager()->GetInnerRect());
    EXPECT_TRUE(first->IsDocked());
    EXPECT_FALSE(first->IsFloating());

    // Leaving the dock bar removes the emptied row.
    second->UndockControlBar(FALSE);
    EXPECT_EQ(1, top->GetRowCount());
    EXPECT_EQ(CRect(24, 26, kWidth, kHeight), Manager()->GetInnerRect());
}

TEST_F(ControlBarTest, DockingRefusesSidesTheBarDoesNotAllow)
{
    Manager()->EnableDocking(CBRS_ALIGN_ANY);
    SizedBar* bar = MakeBar(101, CSize(100, 20));
    // Replaces the permission for all sides that MakeBar gave.
    bar->EnableDocking(CBRS_ALIGN_TOP);
    CDARADockBar* bottom = Manager()->DockBarOfSide(CBRS_ALIGN_BOTTOM);
    EXPECT_FALSE(bar->DockControlBar(bottom, nullptr, DM_RECT));
    // A refused docking must leave the bar without a parent dock bar, so that the allowed docking
    // below starts from a clean state.
    EXPECT_EQ(nullptr, bar->GetParentDockBar());
    EXPECT_TRUE(bar->DockControlBar(Manager()->DockBarOfSide(CBRS_ALIGN_TOP), nullptr, DM_RECT));
}

TEST_F(ControlBarTest, RegistryStateKeepsPlacementValues)
{
    const std::wstring pathKey = g_controlBarRoot + L"\\";
    const wchar_t* const path = pathKey.c_str();
    ::RegDeleteTreeW(HKEY_CURRENT_USER, g_controlBarRoot.c_str());
    SizedBar* bar = MakeBar(101, CSize(100, 20));
    // The tree was deleted just before, so there is nothing to load: LoadState fails and the bar
    // does not count as restored.
    EXPECT_FALSE(bar->LoadState(path));
    EXPECT_FALSE(bar->IsRestoredFromRegistry());

    bar->m_nMRUWidth = 222;
    bar->m_nPinState = 3;
    bar->m_recentDockInfo.m_rectRecentFloatingRect = CRect(5, 6, 305, 206);
    ASSERT_TRUE(bar->SaveState(path));

    // The same id is needed because the saved key is named after it, as DARAControlBar-101 below
    // shows. The different size and fresh object ensure the values come from the registry and not
    // from the first bar.
    SizedBar* other = MakeBar(101, CSize(10, 10));
    ASSERT_TRUE(other->LoadState(path));
    EXPECT_EQ(222, other->m_nMRUWidth);
    EXPECT_EQ(3, other->m_nPinState);
    EXPECT_EQ(CRect(5, 6, 305, 206), other->m_recentDockInfo.m_rectRecentFloatingRect);
    EXPECT_FALSE(other->m_bRecentFloatingState);
    EXPECT_TRUE(other->GetRecentVisibleState());
    EXPECT_TRUE(other->IsRestoredFromRegistry());

    BYTE raw[16] = {};
    DWORD size = sizeof(raw);
    // The raw value is read as well, since a matching save and load would still agree with each
    // other after a change of format that breaks settings already stored.
    ASSERT_EQ(ERROR_SUCCESS, ::RegGetValueW(HKEY_CURRENT_USER, (g_controlBarRoot + L"\\DARAControlBar-101").c_str(),
                                            L"RectRecentFloat", RRF_RT_REG_BINARY, nullptr, raw, &size));
    // Four 32-bit numbers, low byte first, in the order left, top, right, bottom: 305 is 49 + 1 *
    // 256.
    const BYTE expected[16] = {5, 0, 0, 0, 6, 0, 0, 0, 49, 1, 0, 0, 206, 0, 0, 0};
    EXPECT_EQ(0, memcmp(expected, raw, 16));
    ::RegDeleteTreeW(HKEY_CURRENT_USER, g_controlBarRoot.c_str());
}

// Dock is checked in all rows although no bar was put in a dock bar, and taking away every side
// only adds the grey to that check mark.
TEST_F(ControlBarTest, MenuStatesFollowWhatTheBarAllows)
{
    const struct {
        const char* name;
        DWORD controlBarStyle;
        DWORD sides;
        UINT floatState, dockState, hideState;
    } cases[] = {
        {"full", DARA_CBRS_FULL, CBRS_ALIGN_ANY, MF_ENABLED, MF_CHECKED, MF_ENABLED},
        {"cannot float or close", DARA_CBRS_RESIZE, CBRS_ALIGN_ANY, MF_GRAYED, MF_CHECKED, MF_GRAYED},
        {"no side", DARA_CBRS_FULL, 0, MF_ENABLED, MF_GRAYED | MF_CHECKED, MF_ENABLED},
    };
    for (const auto& c : cases) {
        SizedBar* bar = MakeBar(101, CSize(100, 20), CBRS_TOP, c.controlBarStyle);
        bar->EnableDocking(c.sides);
        CMenu menu;
        bar->BuildControlBarMenu(menu);
        ASSERT_EQ(5, menu.GetMenuItemCount()) << c.name;
        // MF_ENABLED is 0, so the state is masked down to the grey and check bits before it can be
        // compared.
        EXPECT_EQ(c.floatState, menu.GetMenuState(ID_DARA_BAR_FLOAT, MF_BYCOMMAND) & (MF_GRAYED | MF_CHECKED))
            << c.name;
        EXPECT_EQ(c.dockState, menu.GetMenuState(ID_DARA_BAR_DOCK, MF_BYCOMMAND) & (MF_GRAYED | MF_CHECKED))
            << c.name;
        EXPECT_EQ(c.hideState, menu.GetMenuState(ID_DARA_BAR_HIDE, MF_BYCOMMAND) & (MF_GRAYED | MF_CHECKED))
            << c.name;
        menu.DestroyMenu();
    }
}

TEST_F(ControlBarTest, TheMenuRunsTheChosenCommand)
{
    struct Tracker {
        // Stands in for the user's choice: it returns a command at once, so no menu opens and
        // waits for input.
        static UINT Hide(CMenu&, CPoint, CWnd*) { return ID_DARA_BAR_HIDE; }
    };
    SizedBar* bar = MakeBar(101, CSize(100, 20));
    EXPECT_FALSE(bar->OnShowControlBarMenu(CPoint(0, 0)));  // no menu manager: the frame's menu instead
    CDARAControlBar::s_pfnTrackBarMenu = &Tracker::Hide;
    bar->EnableDocking(0);
    bar->SetControlBarStyle(DARA_CBRS_CLOSE);
    EXPECT_FALSE(bar->OnShowControlBarMenu(CPoint(0, 0)));  // neither docks nor floats
    // The sides are still 0 from above, so being able to float is enough for the menu to be
    // offered.
    bar->SetControlBarStyle(DARA_CBRS_FULL);
    EXPECT_TRUE(bar->OnShowControlBarMenu(CPoint(0, 0)));
    // The hook is a static member shared by all bars; left set, it would answer for the menus of
    // later tests.
    CDARAControlBar::s_pfnTrackBarMenu = nullptr;
}

TEST_F(ControlBarTest, AMenuItsHookRefusesIsNotShown)
{
    struct Refusing : SizedBar {
        using SizedBar::SizedBar;
        BOOL OnBeforeShowControlBarMenu(CMenu&) override { return FALSE; }
    };
    // A static member function of a local class cannot use the test's automatic variables, so the
    // counter is static. It is set to 0 separately because a static keeps its value when the test
    // is repeated in one process.
    static int tracked;
    tracked = 0;
    struct Tracker {
        static UINT Hide(CMenu&, CPoint, CWnd*)
        {
            ++tracked;
            return ID_DARA_BAR_HIDE;
        }
    };
    // Built by hand because MakeBar creates a plain SizedBar, which lacks the override.
    auto* bar = new Refusing(CSize(100, 20));
    bars.emplace_back(bar);
    ASSERT_TRUE(bar->Create(nullptr, WS_CHILD | WS_VISIBLE | CBRS_TOP, CRect(0, 0, 100, 20), frame, 102, DARA_CBRS_FULL));
    bar->EnableDocking(CBRS_ALIGN_ANY);
    CDARAControlBar::s_pfnTrackBarMenu = &Tracker::Hide;
    // Nothing tracked: the caller shows the frame's menu instead.
    EXPECT_FALSE(bar->OnShowControlBarMenu(CPoint(0, 0)));
    EXPECT_EQ(0, tracked);
    CDARAControlBar::s_pfnTrackBarMenu = nullptr;
}
