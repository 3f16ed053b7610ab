// Tabbed bars: panes joined as tabs, dropped, shown and hidden, the close
// button's rule, the strip that other bars attach to, tearing a tab off with
// the mouse and joining it again, the bar ids they archive (damaged ones
// included), and the tabbed toolbar's size.
#include "ArchiveBytes.h"
#include "DockingFixture.h"

#include "officeui/controls/DARATabWnd.h"
#include "officeui/docking/DARAMiniFrameWnd.h"
#include "officeui/docking/DARATabbedBar.h"
#include "officeui/frames/DARADockingCBWrapper.h"
#include "officeui/docking/DARATooltipManager.h"
#include "officeui/foundation/DARAVisualManager.h"
#include "officeui/visualmanagers/DARAVisualManager2003.h"
#include "UiHarness.h"

#include <gtest/gtest.h>

using docktest::DockingFrameTest;

namespace {

// A key of this process's own: copies of the program running at the same time
// share HKEY_CURRENT_USER.
const std::wstring g_root = uitest::ProcessKey(L"Software\\gwmigrate-tests\\tabbedstate");

// Each test starts with the tabs at the bottom and builds its groups and panes as children of the
// fixture's frame. A pane begins as an ordinary docking bar and becomes a tab only when the test
// inserts it, so a test can keep the raw pointer and look at the pane before, during and after its
// time in a group.
class TabbedBarTest : public DockingFrameTest {
protected:
    void SetUp() override
    {
        // The tab position is a static shared by all groups, and TabStripIsWhereOtherBarsAttach
        // leaves it TRUE after its last pass. Putting it back here keeps the order in which tests
        // run from mattering.
        DockingFrameTest::SetUp();
        CDARATabbedControlBar::s_bTabsOnTop = FALSE;
    }
    // A tabbed bar, floating-capable, child of the frame; deleted by the fixture.
    CDARATabbedControlBar* MakeTabbed(UINT id = 900)
    {
        auto* bar = new CDARATabbedControlBar;
        if (!bar->Create(L"group", frame, CRect(0, 0, 200, 150), TRUE, id, WS_CHILD | WS_VISIBLE | CBRS_LEFT, 0x20,
                         DARA_CBRS_FULL)) {
            // The bar has not been handed to bars yet, so a failed Create has to free it here.
            delete bar;
            return nullptr;
        }
        bars.emplace_back(bar);
        return bar;
    }
    // Makes a pane that is already shown, so what the tests later see of tab visibility and of the
    // WS_VISIBLE bit comes from the group and not from how the pane started. A null from MakePane
    // is passed on unchanged.
    CDARADockingControlBar* Pane(UINT id, LPCWSTR title)
    {
        CDARADockingControlBar* pane = MakePane(id, CSize(120, 100), DARA_CBRS_FULL, title);
        if (pane)
            pane->ShowWindow(SW_SHOW);
        return pane;
    }
};

}  // namespace

TEST_F(TabbedBarTest, PanesBecomeTabsWithoutTheirCaptions)
{
    CDARATabbedControlBar* group = MakeTabbed();
    ASSERT_NE(nullptr, group);
    ASSERT_NE(nullptr, group->TabWindow());
    CDARADockingControlBar* a = Pane(1001, L"Alpha");
    CDARADockingControlBar* b = Pane(1002, L"Beta");
    ASSERT_TRUE(group->InsertBarAsTab(a));
    ASSERT_TRUE(group->InsertBarAsTab(b));
    EXPECT_EQ(2, group->TabCount());
    EXPECT_EQ(group->TabWindow(), a->GetParent());
    // A tab has its name on the strip, so the pane's own caption shrinks to height 0. The tear-off
    // test checks the way back, where the height becomes positive again.
    EXPECT_EQ(0, a->m_cyGripper);
    EXPECT_TRUE(a->IsTabbed());
    EXPECT_EQ(b, group->TabBarById(1002));
    EXPECT_EQ(a, group->TabBarAt(0));
    // With two tabs the valid indexes are 0 and 1. One past the end and one below the start must
    // both give null, so callers may probe an index without checking the count first.
    EXPECT_EQ(nullptr, group->TabBarAt(2));
    EXPECT_EQ(nullptr, group->TabBarAt(-1));
    // The title follows the active tab.
    CString title;
    group->GetWindowText(title);
    // Beta went in last with the default arguments, which also made it the active tab.
    EXPECT_STREQ(L"Beta", title);
    group->TabWindow()->SetActiveTab(0);
    group->GetWindowText(title);
    EXPECT_STREQ(L"Alpha", title);
    CObList collected;
    EXPECT_EQ(2, group->CollectTabBars(collected));
    EXPECT_EQ(2, collected.GetCount());
}

TEST_F(TabbedBarTest, HiddenTabStaysHiddenAndInactive)
{
    CDARATabbedControlBar* group = MakeTabbed();
    ASSERT_TRUE(group->InsertBarAsTab(Pane(1001, L"Alpha")));
    // Beta goes in hidden (second argument FALSE) although the third asks for it to become active.
    // Being hidden wins: Alpha at index 0 stays active and is the one visible tab.
    ASSERT_TRUE(group->InsertBarAsTab(Pane(1002, L"Beta"), FALSE, TRUE));
    EXPECT_EQ(0, group->TabWindow()->GetActiveTab());
    EXPECT_FALSE(group->TabWindow()->IsTabVisible(1));
    EXPECT_EQ(1, group->VisibleTabCount());
}

TEST_F(TabbedBarTest, AnotherGroupMovesOverWholeAndGoes)
{
    CDARATabbedControlBar* target = MakeTabbed(900);
    CDARATabbedControlBar* source = MakeTabbed(901);
    // The merge below destroys the source's window. The object itself belongs to the fixture
    // through bars, so it must not delete itself along with that window.
    source->m_bDeleteSelf = FALSE;
    ASSERT_TRUE(target->InsertBarAsTab(Pane(1001, L"Alpha")));
    ASSERT_TRUE(source->InsertBarAsTab(Pane(1002, L"Beta")));
    // Gamma is inserted hidden, inactive and not detachable, the opposite of Beta's defaults, so
    // the merge has two different sets of tab flags to carry over.
    ASSERT_TRUE(source->InsertBarAsTab(Pane(1003, L"Gamma"), FALSE, FALSE, FALSE));
    // Outside a floating frame the moved bars take the group's floating record.
    CDARARecentDockInfo& recorded = source->GetRecentDockInfo();
    recorded.m_rectRecentFloatingRect = CRect(40, 50, 240, 210);
    recorded.RecentRect(FALSE) = CRect(1, 2, 101, 82);
    recorded.m_recentMiniFrameInfo.m_nRecentPercent = 37;
    recorded.RecentSiblings(FALSE).AddTail(1002);
    const HWND sourceWnd = source->GetSafeHwnd();
    // FALSE is no failure here: the source's panes have moved over, but the source itself did not
    // become a tab and its window is gone. A caller must not go on using the source group after
    // this call.
    EXPECT_FALSE(target->InsertBarAsTab(source));
    EXPECT_FALSE(::IsWindow(sourceWnd));
    ASSERT_EQ(3, target->TabCount());
    // Tabs are appended in their old order behind Alpha: Beta lands at index 1 and Gamma at 2,
    // each with the visible and detachable flags it had in the source.
    EXPECT_TRUE(target->TabWindow()->IsTabVisible(1));
    EXPECT_FALSE(target->TabWindow()->IsTabVisible(2));
    EXPECT_FALSE(target->TabWindow()->IsTabDetachable(2));
    EXPECT_TRUE(target->TabWindow()->IsTabDetachable(1));
    auto* moved = DYNAMIC_DOWNCAST(CDARADockingControlBar, target->TabBarById(1002));
    ASSERT_NE(nullptr, moved);
    CDARARecentDockInfo& taken = moved->GetRecentDockInfo();
    EXPECT_EQ(CRect(40, 50, 240, 210), taken.m_rectRecentFloatingRect);
    EXPECT_EQ(CRect(1, 2, 101, 82), taken.RecentRect(FALSE));
    // The 37 was written through m_recentMiniFrameInfo and comes back through
    // RecentPercent(FALSE), so a FALSE argument selects the floating record.
    EXPECT_EQ(37, taken.RecentPercent(FALSE));
    ASSERT_EQ(1, taken.RecentSiblings(FALSE).GetCount());
    EXPECT_EQ(1002u, taken.RecentSiblings(FALSE).GetHead());
}

TEST_F(TabbedBarTest, DroppingTheLastTabDestroysTheGroup)
{
    CDARATabbedControlBar* group = MakeTabbed();
    CDARADockingControlBar* a = Pane(1001, L"Alpha");
    CDARADockingControlBar* b = Pane(1002, L"Beta");
    group->InsertBarAsTab(a);
    group->InsertBarAsTab(b);
    // A pane that was never inserted is refused, and the group keeps both of its tabs.
    EXPECT_FALSE(group->DropTabBar(Pane(1003, L"not a tab")));
    EXPECT_TRUE(group->DropTabBar(a));
    EXPECT_EQ(1, group->TabCount());
    // The handle is copied first because the drop below destroys the group's window.
    const HWND hwnd = group->GetSafeHwnd();
    // FALSE has a second meaning here. Above it said that the pane was not a tab; now it comes
    // with the end of the group, so a caller must check the window before touching the group
    // again.
    EXPECT_FALSE(group->DropTabBar(b));
    EXPECT_FALSE(::IsWindow(hwnd));
}

TEST_F(TabbedBarTest, FloatingTheOnlyTabIsRefused)
{
    CDARATabbedControlBar* group = MakeTabbed();
    CDARADockingControlBar* a = Pane(1001, L"Alpha");
    group->InsertBarAsTab(a);
    EXPECT_FALSE(group->FloatTabBar(a, 0, DM_SHOW));
    EXPECT_EQ(1, group->TabCount());
}

TEST_F(TabbedBarTest, CloseButtonHidesTheActiveTabOrTheWholeGroup)
{
    CDARATabbedControlBar* group = MakeTabbed();
    group->InsertBarAsTab(Pane(1001, L"Alpha"));
    group->InsertBarAsTab(Pane(1002, L"Beta"));
    group->ShowWindow(SW_SHOW);
    // Beta at index 1 is active, so the first press hides that tab alone. This leaves Alpha as the
    // last visible tab, and the second press hides it together with the group.
    group->OnPressCloseButton();
    EXPECT_FALSE(group->TabWindow()->IsTabVisible(1));
    EXPECT_TRUE(group->TabWindow()->IsTabVisible(0));
    EXPECT_TRUE(group->IsWindowVisible());
    group->OnPressCloseButton();
    EXPECT_FALSE(group->TabWindow()->IsTabVisible(0));
    // The group's own style bit is tested because IsWindowVisible also answers FALSE when a parent
    // window is hidden.
    EXPECT_FALSE(group->GetStyle() & WS_VISIBLE);
}

TEST_F(TabbedBarTest, TabStripIsWhereOtherBarsAttach)
{
    for (BOOL onTop : {FALSE, TRUE}) {
        SCOPED_TRACE(onTop);
        CDARATabbedControlBar::s_bTabsOnTop = onTop;
        // The group of the first pass still exists during the second, so the ids are shifted by
        // onTop: group 900 with panes 1001 and 1002, then group 901 with panes 1011 and 1012.
        CDARATabbedControlBar* group = MakeTabbed(900 + onTop);
        group->InsertBarAsTab(Pane(1001 + 10 * onTop, L"Alpha"));
        group->InsertBarAsTab(Pane(1002 + 10 * onTop, L"Beta"));
        CRect top, bottom;
        group->GetResizeRects(top, bottom);
        CRect strip;
        group->TabWindow()->GetTabsRect(strip);
        // GetTabsRect answers in the tab window's client coordinates, while GetResizeRects gives
        // screen coordinates, so the strip is converted before the two are compared.
        group->TabWindow()->ClientToScreen(&strip);
        EXPECT_EQ(!onTop, group->TabsAtBottom());
        // One of the two rectangles is the strip and the other stays empty, depending on the side
        // the tabs are on.
        EXPECT_EQ(onTop ? strip : CRect(), top);
        EXPECT_EQ(onTop ? CRect() : strip, bottom);
        // An empty strip could equal an empty answer, so the comparisons above mean something only
        // when the strip has an area.
        EXPECT_FALSE(strip.IsRectEmpty());
    }
}

TEST_F(TabbedBarTest, TabDraggedOffFloatsAndJoinsAgain)
{
    CDARATabbedControlBar* group = MakeTabbed();
    ASSERT_TRUE(Manager()->AddControlBar(group));
    CDARADockingControlBar* a = Pane(1001, L"Alpha");
    CDARADockingControlBar* b = Pane(1002, L"Beta");
    group->InsertBarAsTab(a);
    group->InsertBarAsTab(b);
    group->ShowWindow(SW_SHOW);
    CDARABaseTabWnd* tabs = group->TabWindow();
    // The drag below presses on tab 1, which must be Beta and already active, so that the press
    // changes no selection.
    ASSERT_EQ(1, tabs->GetActiveTab());

    CRect tabRect;
    ASSERT_TRUE(tabs->GetTabRect(1, tabRect));
    CPoint press = tabRect.CenterPoint();
    CPoint screen = press;
    tabs->ClientToScreen(&screen);
    // The real cursor is placed to match the message, because the drag looks at the cursor's
    // position as well as at the point in the mouse messages.
    docktest::SetCursor(screen.x, screen.y);
    tabs->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(press.x, press.y));

    // A move within the drag threshold, out of the row, does not tear it off.
    docktest::SetCursor(screen.x + 1, screen.y + 1);
    const CPoint nearby(press.x, press.y - 40);
    tabs->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(nearby.x, nearby.y));
    EXPECT_EQ(2, group->TabCount());
    EXPECT_EQ(nullptr, b->GetParentMiniFrame(TRUE));

    // Far enough: the tab floats in its own frame.
    docktest::SetCursor(screen.x + 60, screen.y - 80);
    const CPoint away(press.x + 60, press.y - 80);
    tabs->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(away.x, away.y));
    CDARAMiniFrameWnd* mini = b->GetParentMiniFrame(TRUE);
    ASSERT_NE(nullptr, mini);
    EXPECT_GT(b->m_cyGripper, 0);
    // The torn-off tab may still be in a mouse drag that holds the capture. WM_CANCELMODE ends it
    // without a button-up, so that no drag is left running during the checks and the second join.
    if (CWnd::GetCapture())
        CWnd::GetCapture()->SendMessage(WM_CANCELMODE);
    ReleaseCapture();
    // The group hides its lone tab: the other pane takes the group's place.
    EXPECT_EQ(0, group->TabCount());
    EXPECT_FALSE(group->GetStyle() & WS_VISIBLE);
    EXPECT_EQ(frame, a->GetParent());
    EXPECT_TRUE(a->GetStyle() & WS_VISIBLE);
    EXPECT_GT(a->m_cyGripper, 0);

    // Joined again as tabs: the floating one leaves its frame and loses its caption.
    ASSERT_TRUE(group->InsertBarAsTab(a));
    ASSERT_TRUE(group->InsertBarAsTab(b));
    EXPECT_EQ(2, group->TabCount());
    EXPECT_EQ(tabs, b->GetParent());
    EXPECT_EQ(0, b->m_cyGripper);
    EXPECT_EQ(nullptr, b->GetParentMiniFrame(TRUE));
    // Beta is inserted after Alpha, so it is again the active tab at index 1, as before the drag.
    EXPECT_EQ(1, group->TabWindow()->GetActiveTab());
}

namespace {
// Writes the group's tab ids into memory and returns the raw bytes, so a test can check their
// length and damage them before reading them back.
std::vector<BYTE> StoreIds(const CDARABaseTabbedBar& bar)
{
    return docktest::ArchiveBytes([&](CArchive& ar) { bar.WriteTabBarIds(ar); });
}

// The callback itself answers TRUE, so a refusal by ReadTabBarIds cannot come through its return
// value; it has to break off the read for this function to return FALSE. The bytes are taken by
// value, which leaves the caller's copy untouched.
BOOL ReadIds(std::vector<BYTE> bytes, CList<UINT, UINT>& ids)
{
    return docktest::ReadArchiveBytes(std::move(bytes), [&](CArchive& ar) {
        CDARABaseTabbedBar::ReadTabBarIds(ar, ids);
        return TRUE;
    });
}
}  // namespace

TEST_F(TabbedBarTest, TabIdsRoundTripAndDamagedCountsAreRefused)
{
    CDARATabbedControlBar* group = MakeTabbed();
    EXPECT_TRUE(StoreIds(*group).empty());  // no tabs: nothing written
    group->InsertBarAsTab(Pane(1001, L"Alpha"));
    group->InsertBarAsTab(Pane(1002, L"Beta"));
    const std::vector<BYTE> bytes = StoreIds(*group);
    // A four-byte count followed by a four-byte id for each tab: 4 + 2 * 4 = 12.
    ASSERT_EQ(12u, bytes.size());
    CList<UINT, UINT> ids;
    ASSERT_TRUE(ReadIds(bytes, ids));
    ASSERT_EQ(2, ids.GetCount());
    EXPECT_EQ(1001u, ids.GetHead());
    EXPECT_EQ(1002u, ids.GetTail());

    // A group without tabs writes nothing, so a stored 0 is as wrong as -5. A count of 3 asks for
    // one id more than the two that follow. 0x40000000 ids of four bytes would need 2^32 bytes, a
    // size that wraps to 0 in 32 bits.
    for (int count : {0, -5, 3, 0x40000000}) {
        SCOPED_TRACE(count);
        std::vector<BYTE> damaged = bytes;
        *reinterpret_cast<int*>(damaged.data()) = count;
        CList<UINT, UINT> none;
        EXPECT_FALSE(ReadIds(damaged, none));
    }
}

TEST_F(TabbedBarTest, TabbedToolbarDocksTopOrBottomAndFitsItsLargestTab)
{
    CDARATabbedToolbar toolbar;
    // Left alignment is asked for on purpose: the toolbar has to strip it from both its allowed
    // sides and its current style.
    ASSERT_TRUE(toolbar.CreateTabbed(frame, WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_ALIGN_LEFT, 950));
    EXPECT_FALSE(toolbar.GetEnabledAlignment() & CBRS_ALIGN_LEFT);
    EXPECT_FALSE(toolbar.GetBarStyle() & (CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT));
    // Neither bar is larger in both directions: the first is wider (140 against 90) and the second
    // taller (40 against 24). The toolbar must therefore combine the two to fit both.
    docktest::SizedBar first(CSize(140, 24));
    docktest::SizedBar second(CSize(90, 40));
    ASSERT_TRUE(first.Create(nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 140, 24), frame, 951));
    ASSERT_TRUE(second.Create(nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 90, 40), frame, 952));
    first.SetWindowText(L"First");
    second.SetWindowText(L"Second");
    ASSERT_TRUE(toolbar.AddToolbarTab(&first));
    // A single tab still shows its strip.
    EXPECT_GT(toolbar.TabWindow()->GetTabsHeight(), 0);
    // A hidden, detachable tab leaves the active one and still widens the bar.
    ASSERT_TRUE(toolbar.AddToolbarTab(&second, FALSE, FALSE, TRUE));
    EXPECT_EQ(0, toolbar.TabWindow()->GetActiveTab());
    CRect tabsRect;
    toolbar.TabWindow()->GetWindowRect(&tabsRect);
    const int b = toolbar.TabWindow()->GetTabFrameSize();
    // The width comes from the first bar and the height from the hidden second one, each with the
    // tab frame on both sides; the height also takes in the strip. Measuring visible tabs alone
    // would give 24 in place of 40.
    EXPECT_EQ(140 + 2 * b, tabsRect.Width());
    EXPECT_EQ(40 + toolbar.TabWindow()->GetTabsHeight() + 2 * b + 2, tabsRect.Height());
    // The bars and the toolbar live on the stack, so their windows are destroyed while all three
    // objects still exist, the tabs before the toolbar that holds them.
    first.DestroyWindow();
    second.DestroyWindow();
    toolbar.DestroyWindow();
}

TEST_F(TabbedBarTest, TabbedToolbarTakesNoRoomBeyondItsTabWindow)
{
    // No gripper and no border bits: the bar is its tab window and its own
    // inner borders, which the tabbed toolbar has none of.
    CDARATabbedToolbar toolbar;
    ASSERT_TRUE(toolbar.CreateTabbed(frame, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP, 954, 0));
    CRect tabsRect;
    toolbar.TabWindow()->GetWindowRect(&tabsRect);
    // Made as large as the bar's creation asked for: nothing yet.
    EXPECT_EQ(CSize(0, 0), tabsRect.Size());
    // Without tabs the tab window has no size, and the layout must report exactly that, with no
    // padding added.
    EXPECT_EQ(tabsRect.Size(), toolbar.CalcFixedLayout(FALSE, TRUE));
    docktest::SizedBar first(CSize(140, 24));
    ASSERT_TRUE(first.Create(nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 140, 24), frame, 955));
    first.SetWindowText(L"First");
    ASSERT_TRUE(toolbar.AddToolbarTab(&first));
    // Measured again because adding a tab resizes the tab window; the layout has to follow its new
    // size.
    toolbar.TabWindow()->GetWindowRect(&tabsRect);
    EXPECT_EQ(tabsRect.Size(), toolbar.CalcFixedLayout(FALSE, TRUE));
    first.DestroyWindow();
    toolbar.DestroyWindow();
}

namespace {
// Both pointers below refer into strings that are never changed afterwards. Objects in one source
// file are initialised in order of definition, so g_root must stay defined above these lines.
const std::wstring kProfileKey = g_root + L"\\";
const wchar_t* const kProfile = kProfileKey.c_str();
// SaveLayout gets the profile path and the number 0, and its value is found under this key, the
// path with the manager's name and number appended.
const std::wstring kKeyKey = g_root + L"\\DARADockManager-0";
const wchar_t* const kKey = kKeyKey.c_str();

// The index counts four-byte integers and not bytes: index 2 reads bytes 8 to 11.
int IntAt(const std::vector<BYTE>& data, size_t index)
{
    return *reinterpret_cast<const int*>(data.data() + 4 * index);
}
}  // namespace

// Saves a group, changes it and loads it back, then feeds the manager damaged copies of the same
// saved value. The registry key is removed before the save and after the last case, so nothing
// carries over between runs.
TEST_F(TabbedBarTest, FixedGroupKeepsItsTabSetInTheSavedLayout)
{
    ::RegDeleteTreeW(HKEY_CURRENT_USER, g_root.c_str());
    // A group that cannot float (as the Outlook bar) and an empty floating one.
    CDARATabbedControlBar* group = MakeTabbed(900);
    // SetControlBarStyle replaces the whole style, so passing the resize bit alone takes away the
    // float ability that MakeTabbed gave the group.
    group->SetControlBarStyle(DARA_CBRS_RESIZE);
    ASSERT_FALSE(group->CanFloat());
    ASSERT_TRUE(Manager()->AddControlBar(group));
    CDARATabbedControlBar* empty = MakeTabbed(901);
    ASSERT_TRUE(Manager()->AddControlBar(empty));
    CDARADockingControlBar* a = Pane(1001, L"Alpha");
    CDARADockingControlBar* b = Pane(1002, L"Beta");
    group->InsertBarAsTab(a);
    group->InsertBarAsTab(b);
    group->TabWindow()->SetTabLabel(0, L"First");
    // Inserting left Beta active. Choosing Alpha makes the saved active tab differ from what
    // insertion alone would produce.
    group->TabWindow()->SetActiveTab(0);

    ASSERT_TRUE(Manager()->SaveLayout(kProfile, 0));
    const std::vector<BYTE> good = docktest::ReadSavedLayout(kKey);
    ASSERT_GE(good.size(), 8u);
    EXPECT_EQ(1, IntAt(good, 0));    // one group: the empty one is left out
    EXPECT_EQ(900, IntAt(good, 1));  // its id, then its tab set
    EXPECT_EQ(2, IntAt(good, 2));

    // Changed since: the load puts the saved order, label and active tab back.
    group->TabWindow()->SwapTabs(0, 1);
    group->TabWindow()->SetTabLabel(1, L"Other");
    group->TabWindow()->SetActiveTab(0);
    // Restoring takes two steps: LoadLayout reads and checks the saved value, and
    // ApplyLoadedLayout then changes the groups. HasLoadedLayout tells in between whether there is
    // something to apply.
    ASSERT_TRUE(Manager()->LoadLayout(kProfile, 0));
    ASSERT_TRUE(Manager()->HasLoadedLayout());
    Manager()->ApplyLoadedLayout();
    EXPECT_EQ(a, group->TabBarAt(0));
    EXPECT_EQ(b, group->TabBarAt(1));
    CString label;
    group->TabWindow()->GetTabLabel(0, label);
    EXPECT_STREQ(L"First", label);
    EXPECT_EQ(0, group->TabWindow()->GetActiveTab());

    // Damaged values change nothing.
    group->TabWindow()->SwapTabs(0, 1);
    // Overwrites one integer in a fresh copy of the good value: index 0 is the group count, 1 the
    // first group's id and 2 its tab count.
    auto patched = [&](size_t index, int value) {
        std::vector<BYTE> data = good;
        *reinterpret_cast<int*>(data.data() + 4 * index) = value;
        return data;
    };
    // Pane 1001 exists but is not a group, and 777 does not exist at all. A tab count of 3 is
    // plausible in itself but exceeds the two tabs stored. The last case keeps 16 bytes, four
    // integers, and so ends inside the tab set.
    const struct {
        const char* name;
        std::vector<BYTE> value;
    } cases[] = {
        {"group count out of bounds", patched(0, 0x7FFFFFFF)},
        {"negative group count", patched(0, -1)},
        {"a group the frame does not have", patched(1, 777)},
        {"a pane that is no group", patched(1, 1001)},
        {"tab count out of bounds", patched(2, 100000)},
        {"tab count past the end", patched(2, 3)},
        {"cut short", std::vector<BYTE>(good.begin(), good.begin() + 16)},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(docktest::WriteSavedLayout(kKey, c.value));
        EXPECT_FALSE(Manager()->LoadLayout(kProfile, 0)) << c.name;
        EXPECT_FALSE(Manager()->HasLoadedLayout()) << c.name;
        // Called even after a refused load: with nothing loaded it must leave the groups alone.
        Manager()->ApplyLoadedLayout();
        EXPECT_EQ(b, group->TabBarAt(0)) << c.name;
    }
    ::RegDeleteTreeW(HKEY_CURRENT_USER, g_root.c_str());
}

TEST_F(TabbedBarTest, ATabFloatsAsItsTabAllowsAndShowsItsBarsIcon)
{
    CDARATabbedControlBar* group = MakeTabbed();
    ASSERT_NE(nullptr, group);
    CDARADockingControlBar* a = Pane(1001, L"Alpha");
    CDARADockingControlBar* b = Pane(1002, L"Beta");
    ASSERT_TRUE(group->InsertBarAsTab(a));
    ASSERT_TRUE(group->InsertBarAsTab(b));
    CDARABaseTabWnd* tabs = group->TabWindow();
    // The tab's detachable flag decides, whatever the bar's own float flag says.
    tabs->SetTabDetachable(0, FALSE);
    EXPECT_FALSE(a->CanFloat());
    tabs->SetTabDetachable(0, TRUE);
    // This style has no float bit, yet the pane can still float, because its tab is detachable.
    a->SetControlBarStyle(DARA_CBRS_CLOSE);
    EXPECT_TRUE(a->CanFloat());
    // A bar given a small icon puts it on its tab.
    EXPECT_EQ(nullptr, tabs->GetTabIconHandle(1));
    // A system icon loaded this way is shared, so it needs no DestroyIcon.
    HICON icon = ::LoadIconW(nullptr, IDI_APPLICATION);
    b->SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
    EXPECT_NE(nullptr, tabs->GetTabIconHandle(1));
}

TEST_F(TabbedBarTest, AWrappedBarIsATabThroughItsWrapper)
{
    CDARATabbedControlBar* group = MakeTabbed();
    ASSERT_NE(nullptr, group);
    auto* inner = new CDARAControlBar;
    // Given to the fixture before Create, because a failing ASSERT leaves the test at once and the
    // bar would otherwise leak. The wrapper below is treated the same way.
    bars.emplace_back(inner);
    ASSERT_TRUE(inner->Create(nullptr, WS_CHILD | WS_VISIBLE | CBRS_TOP, CRect(0, 0, 100, 30), frame, 1010, 0));
    auto* wrapper = new CDARADockingCBWrapper;
    bars.emplace_back(wrapper);
    ASSERT_TRUE(wrapper->Create(L"wrapped", frame, CRect(0, 0, 120, 100), TRUE, 1011,
                                WS_CHILD | WS_VISIBLE | CBRS_LEFT, 0x20, DARA_CBRS_FULL));
    ASSERT_TRUE(wrapper->SetWrappedWnd(inner));
    ASSERT_TRUE(group->InsertBarAsTab(wrapper));
    EXPECT_TRUE(inner->IsTabbed());
    HWND hwndTab = nullptr;
    // The question goes to the inner bar, but the handle that comes back is the wrapper's: the
    // wrapper is the window the tab window knows, and a tab lookup has to use that handle.
    EXPECT_EQ(group->TabWindow(), inner->GetParentTabWnd(hwndTab));
    EXPECT_EQ(wrapper->GetSafeHwnd(), hwndTab);
    // The wrapped bar floats as the wrapper's tab allows, not by its own flags.
    EXPECT_TRUE(inner->CanFloat());
    group->TabWindow()->SetTabDetachable(0, FALSE);
    EXPECT_FALSE(inner->CanFloat());
}

TEST_F(TabbedBarTest, ADestroyedTabLeavesItsGroupAndTheLastTakesTheGroup)
{
    CDARATabbedControlBar* group = MakeTabbed();
    ASSERT_NE(nullptr, group);
    CDARADockingControlBar* a = Pane(1001, L"Alpha");
    CDARADockingControlBar* b = Pane(1002, L"Beta");
    ASSERT_TRUE(group->InsertBarAsTab(a));
    ASSERT_TRUE(group->InsertBarAsTab(b));
    const HWND hwndGroup = group->GetSafeHwnd();
    // The pane's window is destroyed directly, without DropTabBar, so the group has to notice by
    // itself and remove the tab. Otherwise index 0 would still refer to a dead window.
    a->DestroyWindow();
    ASSERT_TRUE(::IsWindow(hwndGroup));
    EXPECT_EQ(1, group->TabCount());
    EXPECT_EQ(b, group->TabBarAt(0));
    // With its last tab gone the group's window goes too, the same end that dropping the last tab
    // has.
    b->DestroyWindow();
    EXPECT_FALSE(::IsWindow(hwndGroup));
}

TEST_F(TabbedBarTest, TheFloatCommandDetachesATab)
{
    // Stands in for the popup menu: it returns the float command at once, so the test needs no
    // user to choose an item.
    struct Tracker {
        static UINT Float(CMenu&, CPoint, CWnd*) { return ID_DARA_BAR_FLOAT; }
    };
    CDARATabbedControlBar* group = MakeTabbed();
    ASSERT_NE(nullptr, group);
    CDARADockingControlBar* a = Pane(1001, L"Alpha");
    CDARADockingControlBar* b = Pane(1002, L"Beta");
    ASSERT_TRUE(group->InsertBarAsTab(a));
    ASSERT_TRUE(group->InsertBarAsTab(b));
    // The menu of the tab on show.
    group->TabWindow()->SetActiveTab(0);
    CDARAControlBar::s_pfnTrackBarMenu = &Tracker::Float;
    EXPECT_TRUE(a->OnShowControlBarMenu(CPoint(0, 0)));
    // The hook is static and would answer menus in later tests too, so it is cleared right after
    // the call and before the checks.
    CDARAControlBar::s_pfnTrackBarMenu = nullptr;
    EXPECT_FALSE(a->IsTabbed());
    EXPECT_NE(nullptr, a->GetParentMiniFrame(TRUE));
    // The other pane takes the group's place; the emptied group hides.
    EXPECT_EQ(0, group->TabCount());
    EXPECT_EQ(frame, b->GetParent());
    EXPECT_FALSE(group->GetStyle() & WS_VISIBLE);
}

// Asked through any of its tabs, the float command takes the active tab out.
TEST_F(TabbedBarTest, TheFloatCommandDetachesTheActiveTab)
{
    struct Tracker {
        static UINT Float(CMenu&, CPoint, CWnd*) { return ID_DARA_BAR_FLOAT; }
    };
    CDARATabbedControlBar* group = MakeTabbed();
    ASSERT_NE(nullptr, group);
    CDARADockingControlBar* a = Pane(1001, L"Alpha");
    CDARADockingControlBar* b = Pane(1002, L"Beta");
    ASSERT_TRUE(group->InsertBarAsTab(a));
    ASSERT_TRUE(group->InsertBarAsTab(b));
    ASSERT_EQ(1, group->TabWindow()->GetActiveTab());
    CDARAControlBar::s_pfnTrackBarMenu = &Tracker::Float;
    // Alpha is asked while Beta is active. Beta must be the one that floats, and Alpha, left
    // alone, moves out of the group to the frame.
    EXPECT_TRUE(a->OnShowControlBarMenu(CPoint(0, 0)));
    CDARAControlBar::s_pfnTrackBarMenu = nullptr;
    EXPECT_NE(nullptr, b->GetParentMiniFrame(TRUE));
    EXPECT_EQ(nullptr, a->GetParentMiniFrame(TRUE));
    EXPECT_EQ(frame, a->GetParent());
}

TEST_F(TabbedBarTest, ATabFollowsItsPanesTitleAndShowingItWithActivationSelectsIt)
{
    CDARATabbedControlBar* group = MakeTabbed();
    ASSERT_NE(nullptr, group);
    CDARADockingControlBar* a = Pane(1001, L"Alpha");
    CDARADockingControlBar* b = Pane(1002, L"Beta");
    ASSERT_TRUE(group->InsertBarAsTab(a));
    ASSERT_TRUE(group->InsertBarAsTab(b));
    // The title is changed on the pane and not on the tab, so the group has to pass it on to the
    // label.
    a->SetWindowText(L"Gamma");
    CString label;
    ASSERT_TRUE(group->TabWindow()->GetTabLabel(0, label));
    EXPECT_STREQ(L"Gamma", label);
    ASSERT_EQ(1, group->TabWindow()->GetActiveTab());
    // Alpha is already visible, so what the call adds is the activation asked for by the last
    // argument: the active tab goes from 1 to 0.
    a->ShowControlBar(TRUE, FALSE, TRUE);
    EXPECT_EQ(0, group->TabWindow()->GetActiveTab());
}

namespace {

// A tooltip of the kind an application installs through the tooltip manager.
class CountedTip : public CToolTipCtrl {
    // The manager is given only the runtime class and makes the tooltips from it, so the class
    // must support dynamic creation.
    DECLARE_DYNCREATE(CountedTip)
public:
    // Counts constructions, which shows both that this class was used and how many tooltips were
    // made.
    CountedTip() { ++s_made; }
    static int s_made;
};
IMPLEMENT_DYNCREATE(CountedTip, CToolTipCtrl)
int CountedTip::s_made = 0;

}  // namespace

TEST_F(TabbedBarTest, ALookChangeGivesTabbedBarsTheCurrentTabSettingsAndNewTooltips)
{
    CDARATooltipManager manager;
    CDARATooltipManager::s_pInstalled = &manager;
    // Declared after the manager and so destroyed before it, which clears the static pointer while
    // the manager still exists. It also runs when an ASSERT leaves the test early. The look is
    // reset last, so the group, still alive, picks up the restored settings.
    struct Restore {
        ~Restore()
        {
            CDARATooltipManager::s_pInstalled = nullptr;
            CDARATabbedControlBar::s_bAutoColor = FALSE;
            CDARATabbedControlBar::s_arAutoColors.RemoveAll();
            CDARAVisualManager::ChangeVisualManager(nullptr);
        }
    } restore;
    CDARATabbedControlBar* group = MakeTabbed();
    ASSERT_NE(nullptr, group);
    ASSERT_TRUE(group->InsertBarAsTab(Pane(1001, L"Alpha")));
    ASSERT_TRUE(group->InsertBarAsTab(Pane(1002, L"Beta")));
    group->ShowWindow(SW_SHOW);
    CDARABaseTabWnd* tabs = group->TabWindow();
    ASSERT_NE(nullptr, tabs);
    CRect tab;
    ASSERT_TRUE(tabs->GetTabRect(0, tab));
    ASSERT_FALSE(tab.IsRectEmpty());

    // Settings changed after the bar was made reach it with the next look.
    const COLORREF red = RGB(200, 30, 30);
    CDARATabbedControlBar::s_bAutoColor = TRUE;
    CDARATabbedControlBar::s_arAutoColors.RemoveAll();
    // With red as the one colour in the list, the first tab has to be painted in it.
    CDARATabbedControlBar::s_arAutoColors.Add(red);
    manager.SetTooltipClass(2, RUNTIME_CLASS(CountedTip), FALSE);  // type 4: tab windows
    // Reset just before the look change, so that the count covers the tooltips made by the change
    // alone.
    CountedTip::s_made = 0;
    CDARAVisualManager::ChangeVisualManager(nullptr);

    // RDW_UPDATENOW paints before the call returns; otherwise the pixels read below could still be
    // the old ones.
    tabs->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    int reds = 0;
    {
        CClientDC dc(tabs);
        for (int y = tab.top; y < tab.bottom; ++y)
            for (int x = tab.left; x < tab.right; ++x)
                reds += dc.GetPixel(x, y) == red;
    }
    // The label and the tab's edges are not red, so a third of the rectangle is enough to tell a
    // recoloured tab from one that kept its old colours.
    EXPECT_GT(reds, tab.Width() * tab.Height() / 3) << "the tab keeps its old colours";
    // The tab window made its tooltip and its close button's tooltip again,
    // of the class the application installed.
    EXPECT_EQ(2, CountedTip::s_made);
}

TEST_F(TabbedBarTest, FloatingGroupRollsUpWhenItsActiveBarDoes)
{
    CDARATabbedControlBar* group = MakeTabbed();
    ASSERT_TRUE(Manager()->AddControlBar(group));
    CDARADockingControlBar* plain = Pane(1001, L"Alpha");
    CDARADockingControlBar* rolling = Pane(1002, L"Beta");
    // The style is set as a whole, so the roll-up bit is added to the bits the pane already has.
    rolling->SetControlBarStyle(rolling->GetControlBarStyle() | DARA_CBRS_AUTO_ROLLUP);
    ASSERT_TRUE(group->InsertBarAsTab(plain));
    ASSERT_TRUE(group->InsertBarAsTab(rolling));
    group->ShowWindow(SW_SHOW);
    Manager()->DockControlBar(group, AFX_IDW_DOCKBAR_TOP);
    // Floating gives the group a mini frame of its own, whose buttons the checks below look at.
    group->FloatControlBar(CRect(Screen(200, 120), CSize(200, 160)), DM_UNKNOWN, true);
    CDARAMiniFrameWnd* mini = group->GetParentMiniFrame(TRUE);
    ASSERT_NE(nullptr, mini);
    CDARABaseTabWnd* tabs = group->TabWindow();

    // The group takes the roll-up bit of its active bar; the frame follows
    // (a rolling frame carries a pin).
    ASSERT_TRUE(tabs->SetActiveTab(0));
    EXPECT_FALSE(group->GetControlBarStyle() & DARA_CBRS_AUTO_ROLLUP);
    ASSERT_TRUE(tabs->SetActiveTab(1));
    EXPECT_TRUE(group->GetControlBarStyle() & DARA_CBRS_AUTO_ROLLUP);
    EXPECT_NE(nullptr, mini->FindButton(DARA_HTPIN));
    // Going back to the plain pane checks the other direction: the bit and the pin must also
    // disappear again, not just be added.
    ASSERT_TRUE(tabs->SetActiveTab(0));
    EXPECT_FALSE(group->GetControlBarStyle() & DARA_CBRS_AUTO_ROLLUP);
    EXPECT_EQ(nullptr, mini->FindButton(DARA_HTPIN));
}

namespace {

// A look with extended tab styles and no flat tab frames of its own.
class ExtendedTabsLook : public CDARAVisualManager {
    DECLARE_DYNCREATE(ExtendedTabsLook)
public:
    // The one override here, so the frame flag checked below can come from nothing else in this
    // look.
    BOOL IsTabExtendedStyle() const override { return TRUE; }
};
IMPLEMENT_DYNCREATE(ExtendedTabsLook, CDARAVisualManager)

}  // namespace

TEST_F(TabbedBarTest, ALookWithExtendedTabStylesGivesTheTabWindowsTheFrameFlag)
{
    struct Restore {
        ~Restore() { CDARAVisualManager::ChangeVisualManager(nullptr); }
    } restore;
    CDARATabbedControlBar* group = MakeTabbed();
    ASSERT_NE(nullptr, group);
    ASSERT_TRUE(group->InsertBarAsTab(Pane(1001, L"Alpha")));
    CDARABaseTabWnd* tabs = group->TabWindow();
    ASSERT_NE(nullptr, tabs);
    // Sets a known starting point. Without the FALSE measured here, the TRUE under the other look
    // would not show that the look change caused it.
    CDARAVisualManager::ChangeVisualManager(nullptr);
    EXPECT_FALSE(tabs->GetFrameFlag()) << "the base look neither frames flat nor has extended tab styles";
    CDARAVisualManager::ChangeVisualManager(RUNTIME_CLASS(ExtendedTabsLook));
    EXPECT_TRUE(tabs->GetFrameFlag());
}

namespace {

// A look that imposes flat tabs on tabbed bars and refuses them auto colours.
class FlatTabbedBarsLook : public CDARAVisualManager {
    DECLARE_DYNCREATE(FlatTabbedBarsLook)
public:
    // Gives flat tabs whatever the argument says, so it overrides the class-wide choice.
    int GetTabbedBarTabStyle(BOOL) const override { return CDARATabWnd::STYLE_FLAT; }
    BOOL IsTabbedBarAutoColor() const override { return FALSE; }
};
IMPLEMENT_DYNCREATE(FlatTabbedBarsLook, CDARAVisualManager)

}  // namespace

TEST_F(TabbedBarTest, TheLookDecidesTheTabbedBarsTabStyleAndAutoColours)
{
    struct Restore {
        ~Restore()
        {
            CDARAVisualManager::ChangeVisualManager(nullptr);
            CDARATabbedControlBar::s_bAutoColor = FALSE;
            CDARATabbedControlBar::s_arAutoColors.RemoveAll();
        }
    } restore;
    // Set before the group is made, so that the group receives the colours at its creation and not
    // through a later look change.
    CDARATabbedControlBar::s_bAutoColor = TRUE;
    CDARATabbedControlBar::s_arAutoColors.RemoveAll();
    CDARATabbedControlBar::s_arAutoColors.Add(RGB(10, 20, 30));
    CDARATabbedControlBar::s_arAutoColors.Add(RGB(40, 50, 60));

    // The base look leaves the class-wide style (3-D) and auto colours.
    CDARAVisualManager::ChangeVisualManager(nullptr);
    CDARATabbedControlBar* group = MakeTabbed();
    ASSERT_NE(nullptr, group);
    // TabWindow returns the base type, while the flat style and the auto colours belong to
    // CDARATabWnd. A null here would mean that the group made another kind of tab window.
    auto* tabs = dynamic_cast<CDARATabWnd*>(group->TabWindow());
    ASSERT_NE(nullptr, tabs);
    EXPECT_FALSE(tabs->IsFlatTab());
    // An ASSERT, because the next line reads the first entry of the list.
    ASSERT_FALSE(tabs->HasDefaultAutoColors());
    EXPECT_EQ(RGB(10, 20, 30), tabs->GetAutoColors()[0]);

    // A look change restyles the live bar...
    CDARAVisualManager::ChangeVisualManager(RUNTIME_CLASS(FlatTabbedBarsLook));
    EXPECT_TRUE(tabs->IsFlatTab());
    EXPECT_TRUE(tabs->HasDefaultAutoColors()) << "auto colours off: the class-wide list is taken back";

    // ...and a bar made under the look is created so.
    CDARATabbedControlBar* later = MakeTabbed(901);
    ASSERT_NE(nullptr, later);
    auto* laterTabs = dynamic_cast<CDARATabWnd*>(later->TabWindow());
    ASSERT_NE(nullptr, laterTabs);
    EXPECT_TRUE(laterTabs->IsFlatTab());
    EXPECT_TRUE(laterTabs->HasDefaultAutoColors()) << "the class-wide list is not handed over";
}

TEST_F(TabbedBarTest, TheOfficeLooksFrameTabbedBarsFlatAndThe2003LookKeepsItsOwnTabColours)
{
    struct Restore {
        ~Restore()
        {
            CDARAVisualManager::ChangeVisualManager(nullptr);
            CDARATabbedControlBar::s_bAutoColor = FALSE;
            CDARATabbedControlBar::s_arAutoColors.RemoveAll();
        }
    } restore;
    CDARATabbedControlBar::s_bAutoColor = TRUE;
    CDARATabbedControlBar::s_arAutoColors.RemoveAll();
    CDARATabbedControlBar::s_arAutoColors.Add(RGB(10, 20, 30));
    CDARATabbedControlBar* group = MakeTabbed();
    ASSERT_NE(nullptr, group);
    ASSERT_TRUE(group->InsertBarAsTab(Pane(1001, L"Alpha")));
    auto* tabs = dynamic_cast<CDARATabWnd*>(group->TabWindow());
    ASSERT_NE(nullptr, tabs);

    struct Case {
        const char* name;
        CRuntimeClass* look;
        BOOL flatFrame;
        bool ownAutoColours;
    };
    // The cases run in order on the same live group. The XP look leaves the class-wide colours in
    // place, so the 2003 pass has a list to take back and does not merely find it missing.
    const Case cases[] = {
        {"base", nullptr, FALSE, true},
        {"XP", RUNTIME_CLASS(CDARAVisualManagerXP), TRUE, true},
        {"2003", RUNTIME_CLASS(CDARAVisualManager2003), TRUE, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CDARAVisualManager::ChangeVisualManager(c.look);
        // The frame flag is compared in all cases, so the change from flat back to not flat is not
        // covered here: base comes first.
        EXPECT_EQ(c.flatFrame, tabs->GetFrameFlag());
        if (c.ownAutoColours) {
            ASSERT_FALSE(tabs->HasDefaultAutoColors());
            EXPECT_EQ(RGB(10, 20, 30), tabs->GetAutoColors()[0]);
        } else {
            EXPECT_TRUE(tabs->HasDefaultAutoColors()) << "the class-wide list is taken back";
        }
    }
}

TEST_F(TabbedBarTest, AWindowAddedAsADetachableTabKeepsTheFlagItWasGiven)
{
    CDARATabbedControlBar* group = MakeTabbed();
    ASSERT_NE(nullptr, group);
    CDARABaseTabWnd* tabs = group->TabWindow();
    // Windows go in as they are, unwrapped.
    tabs->m_bWrapDetachable = FALSE;
    auto* plain = new CWnd;
    bars.emplace_back(plain);
    ASSERT_TRUE(plain->Create(L"STATIC", L"Plain", WS_CHILD | WS_VISIBLE, CRect(0, 0, 60, 40), frame, 1099));
    ASSERT_TRUE(group->InsertBarAsTab(plain, TRUE, TRUE, TRUE));
    // The pane gets the opposite detachable flag, which shows that the flag belongs to each tab
    // and that the later insertion does not disturb the earlier one.
    ASSERT_TRUE(group->InsertBarAsTab(Pane(1001, L"Alpha"), TRUE, TRUE, FALSE));
    ASSERT_EQ(plain, group->TabBarAt(0));
    EXPECT_TRUE(tabs->IsTabDetachable(0));
    EXPECT_FALSE(tabs->IsTabDetachable(1));
}
