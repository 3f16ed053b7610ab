// The dock manager's own rules: fitting a bar to its edge, the share of the
// client area a docked rectangle may take, registration order, and the
// bars menu that shows and hides bars.
#include "DockingFixture.h"

#include "officeui/docking/DARAAutoHideBars.h"
#include "officeui/docking/DARATabbedBar.h"
#include "officeui/foundation/DARAVisualManager.h"
#include "officeui/toolbars/DARAPopupMenu.h"
#include "officeui/toolbars/DARAPopupMenuBar.h"

#include <classlib/OleDocument.h>

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

// Only the thickness of the input counts; its position is dropped. A rectangle 40 wide becomes 10
// to 50 on the left and 310 - 40 = 270 to 310 on the right, and runs the full length of the
// reference along the side.
TEST(DockManagerRules, FitToEdgeKeepsTheThicknessAcrossTheSide)
{
    const CRect reference(10, 20, 310, 220);
    const struct {
        const char* name;
        CRect rect;
        DWORD side;
        // A resizable bar is cut to the reference: 400 wide becomes its 300. One that is not
        // resizable keeps its thickness and may stick out, as 20 + 500 = 520 does in the last row.
        BOOL horizontal, resizable;
        CRect expected;
    } cases[] = {
        {"left", CRect(50, 50, 90, 60), CBRS_ALIGN_LEFT, FALSE, FALSE, CRect(10, 20, 50, 220)},
        {"right", CRect(50, 50, 90, 60), CBRS_ALIGN_RIGHT, FALSE, FALSE, CRect(270, 20, 310, 220)},
        {"top", CRect(50, 50, 90, 60), CBRS_ALIGN_TOP, TRUE, FALSE, CRect(10, 20, 310, 30)},
        {"bottom", CRect(50, 50, 90, 60), CBRS_ALIGN_BOTTOM, TRUE, FALSE, CRect(10, 210, 310, 220)},
        {"too wide on the left", CRect(0, 0, 400, 10), CBRS_ALIGN_LEFT, FALSE, TRUE, CRect(10, 20, 310, 220)},
        {"too wide on the right", CRect(0, 0, 400, 10), CBRS_ALIGN_RIGHT, FALSE, TRUE, CRect(10, 20, 310, 220)},
        {"too tall at the top", CRect(0, 0, 10, 500), CBRS_ALIGN_TOP, TRUE, TRUE, CRect(10, 20, 310, 220)},
        {"too tall, not resizable", CRect(0, 0, 10, 500), CBRS_ALIGN_TOP, TRUE, FALSE, CRect(10, 20, 310, 520)},
    };
    for (const auto& c : cases) {
        // FitToEdge changes the rectangle in place, so each row works on a copy.
        CRect rect = c.rect;
        CDARADockManager::FitToEdge(reference, rect, c.side, c.horizontal, c.resizable);
        EXPECT_EQ(c.expected, rect) << c.name;
    }
}

using DockManagerTest = docktest::DockingFrameTest;

// The client area is 600 by 400, which makes the limits 300 across and 200 down. The cut is made
// on the inner edge, so the frame side stays put: on the right, 100 to 600 becomes 300 to 600.
// Without a side there is no limit, even at 500 wide.
TEST_F(DockManagerTest, ADockedRectangleTakesAtMostHalfTheClientArea)
{
    frame->RecalcLayout();
    const struct {
        const char* name;
        CRect rect;
        DWORD side;
        BOOL limited;
        CRect expected;
    } cases[] = {
        {"left, too wide", CRect(0, 0, 400, 400), CBRS_ALIGN_LEFT, TRUE, CRect(0, 0, 300, 400)},
        {"right, too wide", CRect(100, 0, 600, 400), CBRS_ALIGN_RIGHT, TRUE, CRect(300, 0, 600, 400)},
        {"top, too tall", CRect(0, 0, 600, 300), CBRS_ALIGN_TOP, TRUE, CRect(0, 0, 600, 200)},
        {"bottom, too tall", CRect(0, 100, 600, 400), CBRS_ALIGN_BOTTOM, TRUE, CRect(0, 200, 600, 400)},
        {"narrow enough", CRect(0, 0, 120, 400), CBRS_ALIGN_LEFT, FALSE, CRect(0, 0, 120, 400)},
        {"no side", CRect(0, 0, 500, 400), 0, FALSE, CRect(0, 0, 500, 400)},
    };
    for (const auto& c : cases) {
        CRect rect = c.rect;
        // The return value tells whether the rectangle was cut, and a rectangle within its share
        // must come back unchanged.
        EXPECT_EQ(c.limited, Manager()->LimitToClientShare(rect, c.side)) << c.name;
        EXPECT_EQ(c.expected, rect) << c.name;
    }
}

// Run twice, the second time with the frame mirrored from right to left. The rectangles are in
// screen coordinates, so the outline must appear on the side where the cursor is seen, not on the
// mirrored one.
TEST_F(DockManagerTest, AFrameEdgeOutlineIsAsThickAsTheDraggedWindowOnTheSideUnderTheCursor)
{
    CDARADockingControlBar* pane = MakePane(705, CSize(100, 100));
    pane->ShowWindow(SW_SHOWNOACTIVATE);
    ASSERT_TRUE(pane->FloatControlBar(CRect(Screen(300, 150), CSize(100, 100)), DM_UNKNOWN, true));
    CDARAMiniFrameWnd* mini = pane->GetParentMiniFrame(TRUE);
    ASSERT_NE(nullptr, mini);
    CRect window;
    // The outline is compared with the measured size of the mini frame rather than the pane's 100
    // by 100, because it is the frame window that is being dragged.
    mini->GetWindowRect(&window);
    for (const bool mirrored : {false, true}) {
        if (mirrored)
            frame->ModifyStyleEx(0, WS_EX_LAYOUTRTL);
        frame->RecalcLayout();
        CRect client;
        frame->GetClientRect(&client);
        frame->ClientToScreen(&client);
        const struct {
            const char* name;
            CPoint at;
            CRect expected;
        } cases[] = {
            {"left", CPoint(client.left + 5, client.top + 200),
             CRect(client.left, client.top, client.left + window.Width(), client.bottom)},
            {"right", CPoint(client.right - 5, client.top + 200),
             CRect(client.right - window.Width(), client.top, client.right, client.bottom)},
            {"top", CPoint(client.left + 300, client.top + 5),
             CRect(client.left, client.top, client.right, client.top + window.Height())},
        };
        for (const auto& c : cases) {
            CRect preview;
            // Starts as TRUE so that the check below proves the call clears it.
            BOOL tab = TRUE;
            CDARABaseControlBar* target = nullptr;
            Manager()->CalcDockPreviewRect(mini, c.at, preview, tab, &target);
            EXPECT_EQ(c.expected, preview) << c.name << (mirrored ? ", mirrored" : "");
            EXPECT_FALSE(tab) << c.name;
            // A frame edge is not a bar, so no target comes back: the preview rectangle alone
            // describes the drop.
            EXPECT_EQ(nullptr, target) << c.name;
        }
    }
}

// A pane 150 pixels wide docked on the left: the inner area starts right
// of it, the outer area is the whole client area.
class DockSiteBandsTest : public DockManagerTest {
protected:
    // The frame exists only after the base class's SetUp, and the two areas are right only after
    // the layout has run with the pane docked, so the order here matters.
    void SetUp() override
    {
        DockManagerTest::SetUp();
        docked = MakePane(720, CSize(150, 120));
        docked->ShowWindow(SW_SHOWNOACTIVATE);
        Manager()->DockControlBar(docked, AFX_IDW_DOCKBAR_LEFT);
        frame->RecalcLayout();
        inner = Manager()->GetInnerRect();
        outer = Manager()->GetOuterRect();
    }
    CDARADockingControlBar* docked = nullptr;
    // Copies in client coordinates taken at the end of SetUp. A test that changes the layout has
    // to read them again.
    CRect inner, outer;
};

// The two edges have different bands. The outer one reaches only outwards, so a point 5 pixels
// inside it is not near; the inner one reaches both ways. With a pane only on the left, the areas
// share their other three edges, and a point just beyond a shared edge counts as the outer one.
TEST_F(DockSiteBandsTest, TheFrameEdgeIsJustOutsideTheOuterAreaAndThePanesEdgeAcrossTheInnerOne)
{
    ASSERT_EQ(CRect(0, 0, kWidth, kHeight), outer);
    // The pane must be wider than two bands, or a point at the frame's left edge could also be
    // near the inner edge and the rows would no longer tell the two apart.
    ASSERT_GT(inner.left, outer.left + 2 * CDARADockManager::s_nDockSensitivity);
    const struct {
        const char* name;
        CPoint at;  // client coordinates
        BOOL isNear;
        DWORD side;
        BOOL outerEdge;
    } cases[] = {
        {"just above the outer area", CPoint(300, outer.top - 5), TRUE, CBRS_ALIGN_TOP, TRUE},
        {"just left of the outer area", CPoint(outer.left - 5, 200), TRUE, CBRS_ALIGN_LEFT, TRUE},
        {"just below the outer area", CPoint(300, outer.bottom + 5), TRUE, CBRS_ALIGN_BOTTOM, TRUE},
        {"inside the outer area at its left edge, over the pane", CPoint(outer.left + 5, 200), FALSE, 0, FALSE},
        {"just left of the inner area", CPoint(inner.left - 5, 200), TRUE, CBRS_ALIGN_LEFT, FALSE},
        {"just inside the inner area's left edge", CPoint(inner.left + 5, 200), TRUE, CBRS_ALIGN_LEFT, FALSE},
        {"just inside the inner area's bottom edge", CPoint(300, inner.bottom - 5), TRUE, CBRS_ALIGN_BOTTOM,
         FALSE},
        {"inside the inner area's right edge", CPoint(inner.right - 5, 200), TRUE, CBRS_ALIGN_RIGHT, FALSE},
        {"in the middle", CPoint(300, 200), FALSE, 0, FALSE},
        {"farther out than the band", CPoint(300, outer.top - 20), FALSE, 0, FALSE},
    };
    for (const auto& c : cases) {
        DWORD side = 0;
        BOOL outerEdge = FALSE;
        EXPECT_EQ(c.isNear, Manager()->IsPointNearDockSite(Screen(c.at.x, c.at.y), side, outerEdge)) << c.name;
        // Side and edge are compared only when the point is near; after a FALSE the test expects
        // nothing of them.
        if (c.isNear) {
            EXPECT_EQ(c.side, side) << c.name;
            EXPECT_EQ(c.outerEdge, outerEdge) << c.name;
        }
    }
}

// The point lies close to the frame's top edge too, so this also fixes the precedence: a caption
// under the cursor wins over docking at the frame side.
TEST_F(DockSiteBandsTest, AFrameOverThePanesCaptionIsOfferedItAsATabAndADockedPaneItsOwnCaption)
{
    CDARADockingControlBar* other = MakePane(721, CSize(120, 100));
    other->ShowWindow(SW_SHOWNOACTIVATE);
    ASSERT_TRUE(other->FloatControlBar(CRect(Screen(300, 150), CSize(120, 100)), DM_UNKNOWN, true));
    CDARAMiniFrameWnd* mini = other->GetParentMiniFrame(TRUE);
    ASSERT_NE(nullptr, mini);
    CRect pane;
    docked->GetWindowRect(&pane);
    // The point used below is 2 pixels under the pane's top, which is on the caption only if the
    // caption is high enough.
    ASSERT_GT(docked->GetCaptionHeight(), 4);
    // On the docked pane's caption, near the frame's top edge.
    const CPoint caption(pane.left + 40, pane.top + 2);
    // The list type is written out because the two pointers are of different classes and the
    // element type could not be deduced.
    for (CWnd* dragged : std::initializer_list<CWnd*>{mini, docked}) {
        CRect preview;
        BOOL tab = FALSE;
        CDARABaseControlBar* target = nullptr;
        Manager()->CalcDockPreviewRect(dragged, caption, preview, tab, &target);
        EXPECT_TRUE(tab) << (dragged == mini ? "frame" : "the pane itself");
        EXPECT_EQ(docked, target) << (dragged == mini ? "frame" : "the pane itself");
    }
}

// The point is chosen so that two answers compete: the frame's side, which is near enough, and the
// pane under the cursor, which does not accept a toolbar. The pane decides, and the result is no
// place at all instead of a fall back to the frame side.
TEST_F(DockSiteBandsTest, AToolbarsFrameOverADockedPaneHasNoPlaceThere)
{
    auto* toolbar = new docktest::SizedBar(CSize(120, 26));
    bars.emplace_back(toolbar);
    ASSERT_TRUE(toolbar->Create(nullptr, WS_CHILD | WS_VISIBLE | CBRS_TOP, CRect(0, 0, 120, 26), frame, 722,
                                DARA_CBRS_FULL));
    toolbar->EnableDocking(CBRS_ALIGN_ANY);
    // The toolbar is docked once before it floats, so its mini frame comes from a bar that already
    // had a place in the frame.
    Manager()->DockControlBar(toolbar, AFX_IDW_DOCKBAR_TOP);
    ASSERT_TRUE(toolbar->FloatControlBar(CRect(Screen(300, 150), CSize(120, 26)), DM_UNKNOWN, true));
    CDARAMiniFrameWnd* mini = toolbar->GetParentMiniFrame(TRUE);
    ASSERT_NE(nullptr, mini);
    frame->RecalcLayout();
    // The copy from SetUp is refreshed, as a toolbar has been docked and floated since then.
    inner = Manager()->GetInnerRect();
    // Over the pane's top right corner, across the inner area's left edge:
    // the frame side would take a pane there, the pane takes no toolbar.
    const CRect pane = InFrame(docked);
    // Makes sure that a point 3 pixels inside the pane's right edge still falls in the band of the
    // inner area's left edge.
    ASSERT_GE(pane.right - 3, inner.left - CDARADockManager::s_nDockSensitivity);
    const CPoint over = Screen(pane.right - 3, 5);
    DWORD side = 0;
    BOOL outerEdge = TRUE;
    // Without this the test could pass for the wrong reason, simply because no dock site was near.
    ASSERT_TRUE(Manager()->IsPointNearDockSite(over, side, outerEdge));
    CRect preview;
    BOOL tab = TRUE;
    // Tab and target start with the wrong answers, so the checks below show that the call resets
    // both.
    CDARABaseControlBar* target = docked;
    Manager()->CalcDockPreviewRect(mini, over, preview, tab, &target);
    EXPECT_TRUE(preview.IsRectEmpty()) << preview.left << "," << preview.top << "," << preview.right;
    EXPECT_FALSE(tab);
    EXPECT_EQ(nullptr, target);
}

using LonePaneGroupTest = DockManagerTest;

// Asks two functions about the same point: DetermineDockTarget, which is given the dragged pane,
// and CalcDockPreviewRect, which is given its frame. They have to agree, or the user would be
// shown something other than what the drop does.
TEST_F(LonePaneGroupTest, AFrameOverTheCaptionOfAGroupShowingOnePaneIsOfferedThatPaneAsATab)
{
    CDARADockingControlBar* lone = FloatingGroupPane(730, CSize(200, 150), CPoint(60, 60), L"lone");
    ASSERT_NE(nullptr, lone);
    auto* group = DYNAMIC_DOWNCAST(CDARAMultiMiniFrameWnd, lone->GetParentMiniFrame(TRUE));
    ASSERT_NE(nullptr, group);
    CDARADockingControlBar* dragged = FloatingGroupPane(731, CSize(120, 100), CPoint(380, 220), L"dragged");
    ASSERT_NE(nullptr, dragged);
    CDARAMiniFrameWnd* mini = dragged->GetParentMiniFrame(TRUE);
    ASSERT_NE(nullptr, mini);
    // Two separate frames are needed; a group asked about itself would not test a drop.
    ASSERT_NE(group, mini);
    CRect window;
    group->GetWindowRect(&window);
    CPoint caption(window.CenterPoint().x, window.top + 8);
    // The offset of 8 pixels from the window's top is a guess at where the caption lies, so the
    // frame's own hit test has to confirm it first.
    ASSERT_EQ(HTCAPTION, group->HitTest(caption, TRUE));
    // The drop there joins the lone pane as a tab...
    CDARABaseControlBar* joined = nullptr;
    EXPECT_EQ(DS_ATTACH_TAB,
              Manager()->DetermineDockTarget(caption, CDARADockManager::s_nDockSensitivity, CBRS_ALIGN_ANY,
                                             dragged, &joined));
    EXPECT_EQ(lone, joined);
    // ...and the group frame's own answer says so: a tab on that pane, no
    // rectangle of its own.
    CRect preview;
    BOOL tab = FALSE;
    CDARABaseControlBar* target = nullptr;
    Manager()->CalcDockPreviewRect(mini, caption, preview, tab, &target);
    EXPECT_TRUE(preview.IsRectEmpty());
    EXPECT_TRUE(tab);
    EXPECT_EQ(lone, target);
}

// Panes from MakePane are not registered yet, so the first AddControlBar succeeds and the second
// call for the same bar is refused. InsertControlBar refuses a duplicate in the same way.
TEST_F(DockManagerTest, RegistrationKeepsOneEntryPerBarInOrder)
{
    CDARADockingControlBar* a = MakePane(701, CSize(100, 100));
    CDARADockingControlBar* b = MakePane(702, CSize(100, 100));
    CDARADockingControlBar* c = MakePane(703, CSize(100, 100));
    ASSERT_TRUE(Manager()->AddControlBar(a));
    EXPECT_FALSE(Manager()->AddControlBar(a));
    ASSERT_TRUE(Manager()->AddControlBar(c));
    // TRUE places the bar after the given one: a, c becomes a, b, c. Appended at the end, b would
    // follow c and the check below would find c.
    EXPECT_TRUE(Manager()->InsertControlBar(b, a, TRUE));
    EXPECT_FALSE(Manager()->InsertControlBar(b, a, TRUE));
    const CObList& list = Manager()->GetBarList();
    POSITION pos = list.Find(a);
    ASSERT_NE(nullptr, pos);
    // GetNext returns the element at the position and moves the position on, so the GetAt that
    // follows reads the entry after a.
    list.GetNext(pos);
    EXPECT_EQ(b, list.GetAt(pos));
    EXPECT_EQ(a, Manager()->FindBarWithId(701));
    // Removal ends only the registration. The pane itself still exists, but can no longer be found
    // by its id.
    Manager()->RemoveControlBar(b);
    EXPECT_EQ(nullptr, Manager()->FindBarWithId(702));
    EXPECT_EQ(nullptr, Manager()->FindBarWithId(999, TRUE));
}

TEST_F(DockManagerTest, TheBarsMenuListsClosableBarsAndTogglesThem)
{
    CDARADockingControlBar* shown = MakePane(711, CSize(100, 100), DARA_CBRS_FULL, L"Shown");
    // Has the float and resize styles but not the close style, which is what keeps it out of the
    // menu.
    CDARADockingControlBar* fixed = MakePane(712, CSize(100, 100), DARA_CBRS_FLOAT | DARA_CBRS_RESIZE, L"Fixed");
    Manager()->DockControlBar(shown, AFX_IDW_DOCKBAR_LEFT);
    Manager()->DockControlBar(fixed, AFX_IDW_DOCKBAR_RIGHT);
    frame->RecalcLayout();
    Manager()->EnableBarsMenu(TRUE);
    CMenu menu;
    menu.CreatePopupMenu();
    Manager()->BuildBarsMenu(menu);
    ASSERT_EQ(1, menu.GetMenuItemCount());  // a bar that cannot close is not listed
    // The menu items use the bars' own ids as commands, which is how a chosen command leads back
    // to its bar.
    EXPECT_EQ(711u, menu.GetMenuItemID(0));
    EXPECT_EQ(static_cast<UINT>(MF_CHECKED), menu.GetMenuState(711, MF_BYCOMMAND) & MF_CHECKED);
    menu.DestroyMenu();

    // The CMenu is already destroyed at this point. The manager goes by its own note that a menu
    // was built, and that note is good for a single command.
    EXPECT_TRUE(Manager()->ProcessBarsMenuCommand(711));
    EXPECT_FALSE(shown->IsWindowVisible());
    EXPECT_FALSE(Manager()->ProcessBarsMenuCommand(711));  // the menu is gone once used
    // With the feature off, building a menu must not make the manager accept a command, so the
    // same id that worked above is now refused.
    Manager()->EnableBarsMenu(FALSE);
    CMenu again;
    again.CreatePopupMenu();
    Manager()->BuildBarsMenu(again);
    EXPECT_FALSE(Manager()->ProcessBarsMenuCommand(711));  // switched off
    again.DestroyMenu();
}

namespace {

// Reads the commands by position, so that order and separators can be compared in one go; a
// separator shows up as 0.
std::vector<UINT> MenuIds(CMenu& menu)
{
    std::vector<UINT> ids;
    for (UINT i = 0; i < menu.GetMenuItemCount(); ++i)
        ids.push_back(menu.GetMenuItemID(i));
    return ids;
}

// Looks the item up by command rather than position, so the checks do not depend on where it
// stands.
CString MenuText(CMenu& menu, UINT id)
{
    CString text;
    menu.GetMenuString(id, text, MF_BYCOMMAND);
    return text;
}

}  // namespace

// Follows one group of three tabs through a full menu, a hidden tab and a menu of toolbars only.
// The menu is built anew after each change, because its check marks show the state at the time of
// building.
TEST_F(DockManagerTest, TheBarsMenuListsTheTabsOfAGroupAndEndsWithTheCustomizeItem)
{
    CDARADockingControlBar* folders = MakePane(721, CSize(150, 200), DARA_CBRS_FULL, L"Folders");
    CDARADockingControlBar* tasks = MakePane(722, CSize(150, 200), DARA_CBRS_FULL, L"Tasks");
    CDARADockingControlBar* notes = MakePane(723, CSize(150, 200), DARA_CBRS_FULL, L"Notes");
    Manager()->EnableDocking(CBRS_ALIGN_ANY);
    Manager()->DockControlBar(folders, AFX_IDW_DOCKBAR_LEFT);
    folders->ShowControlBar(TRUE, FALSE, FALSE);
    // Each pane is shown before it is attached. Both are attached to the first pane, and the
    // expected ids below show that they follow it in the order of attaching.
    for (CDARADockingControlBar* tab : {tasks, notes}) {
        tab->ShowWindow(SW_SHOWNOACTIVATE);
        ASSERT_EQ(tab, tab->AttachToTabWnd(folders, DM_STANDARD, TRUE));
    }
    CDARABaseTabbedBar* group = folders->GetParentTabbedBar();
    ASSERT_NE(nullptr, group);
    frame->RecalcLayout();
    Manager()->EnableBarsMenu(TRUE);
    // The command adds a last item with a separator before it; the id has to differ from every
    // bar's id for the menu to tell them apart.
    Manager()->SetBarsMenuCustomizeCommand(0x9001, L"Customize...");

    CMenu menu;
    menu.CreatePopupMenu();
    Manager()->BuildBarsMenu(menu);
    // Each tab is an item of its own; the group is none.
    EXPECT_EQ((std::vector<UINT>{721, 722, 723, 0, 0x9001}), MenuIds(menu));
    EXPECT_EQ(CString(L"Tasks"), MenuText(menu, 722));
    EXPECT_EQ(static_cast<UINT>(MF_SEPARATOR), menu.GetMenuState(3, MF_BYPOSITION) & MF_SEPARATOR);
    EXPECT_EQ(CString(L"Customize..."), MenuText(menu, 0x9001));
    menu.DestroyMenu();

    // A chosen tab is hidden, its group stays.
    EXPECT_TRUE(Manager()->ProcessBarsMenuCommand(722));
    EXPECT_FALSE(tasks->IsVisible());
    EXPECT_TRUE(group->IsWindowVisible());
    CMenu after;
    after.CreatePopupMenu();
    Manager()->BuildBarsMenu(after);
    // A hidden tab stays listed, or it could not be brought back. The 0 proves that too: for a
    // missing item GetMenuState returns -1, which has the check bit set.
    EXPECT_EQ(0u, after.GetMenuState(722, MF_BYCOMMAND) & MF_CHECKED);
    EXPECT_EQ(static_cast<UINT>(MF_CHECKED), after.GetMenuState(723, MF_BYCOMMAND) & MF_CHECKED);
    after.DestroyMenu();

    // Listing toolbars only, no pane is listed and no separator leads.
    CMenu toolbars;
    toolbars.CreatePopupMenu();
    // With TRUE the panes are left out. The separator goes with them, since it is only needed
    // between bars and the customize item.
    Manager()->BuildBarsMenu(toolbars, TRUE);
    EXPECT_EQ((std::vector<UINT>{0x9001}), MenuIds(toolbars));
    toolbars.DestroyMenu();
}

// Here the manager opens the menu itself, as a popup window of the library, instead of filling a
// CMenu that the caller tracks. The choice then arrives through the frame's normal command
// handling.
TEST_F(DockManagerTest, TheBarsMenuOpensAsALibraryMenuWhoseChoiceTogglesTheBar)
{
    CDARADockingControlBar* pane = MakePane(731, CSize(100, 100), DARA_CBRS_FULL, L"Folders");
    Manager()->DockControlBar(pane, AFX_IDW_DOCKBAR_LEFT);
    pane->ShowControlBar(TRUE, FALSE, FALSE);
    frame->RecalcLayout();

    Manager()->ShowBarsMenu(Screen(100, 100));  // switched off: nothing opens
    EXPECT_EQ(nullptr, CDARAPopupMenu::s_pActivePopup);

    Manager()->EnableBarsMenu(TRUE);
    Manager()->ShowBarsMenu(Screen(100, 100));
    auto* popup = DYNAMIC_DOWNCAST(CDARAPopupMenu, CDARAPopupMenu::s_pActivePopup);
    ASSERT_NE(nullptr, popup);
    // The handle is kept because the popup object may be gone once the command has run; a handle
    // can still be tested with IsWindow, a dangling pointer cannot.
    const HWND popupWnd = popup->GetSafeHwnd();
    EXPECT_GE(popup->GetMenuBar()->CommandToIndex(731), 0);
    EXPECT_TRUE(Manager()->IsBarsMenuShown());

    // The chosen item comes back to the frame as its command.
    frame->SendMessage(WM_COMMAND, 731, 0);
    EXPECT_FALSE(pane->IsVisible());
    // Closes the popup if it is still open, since the active popup is a static that later tests
    // would see.
    if (::IsWindow(popupWnd))
        ::SendMessage(popupWnd, WM_CLOSE, 0, 0);
    EXPECT_FALSE(Manager()->IsBarsMenuShown());
}

// Covers panes that are not direct entries of the frame: a tab inside a docked group and the
// second pane of a floating group frame. Code that looks up or lists bars would miss them if only
// the outermost bars were visited.
TEST_F(DockManagerTest, LookupsAndListsReachTabsAndEveryFloatingPane)
{
    CDARADockingControlBar* a = MakePane(711, CSize(150, 120), DARA_CBRS_FULL, L"a");
    CDARADockingControlBar* b = MakePane(712, CSize(150, 120), DARA_CBRS_FULL, L"b");
    Manager()->DockControlBar(a, AFX_IDW_DOCKBAR_LEFT);
    frame->RecalcLayout();
    CDARADockingControlBar* group = nullptr;
    ASSERT_NE(nullptr, b->AttachToTabWnd(a, DM_SHOW, TRUE, &group));
    // A tab is found by its own id, and listed when groups are expanded.
    EXPECT_EQ(b, Manager()->FindBarWithId(712));
    // A dock bar answers by its own id too.
    CDARADockBar* top = Manager()->DockBarOfSide(CBRS_ALIGN_TOP);
    ASSERT_NE(nullptr, top);
    EXPECT_EQ(top, Manager()->FindBarWithId(AFX_IDW_DOCKBAR_TOP));
    CObList plain, expanded;
    Manager()->CollectBars(plain, FALSE, nullptr, FALSE);
    Manager()->CollectBars(expanded, FALSE, nullptr, TRUE);
    // Unexpanded, a group stands for its tabs, so b is missing from the list. A caller that needs
    // every pane has to ask for expansion with the last argument.
    EXPECT_EQ(nullptr, plain.Find(b));
    EXPECT_NE(nullptr, expanded.Find(b));

    // Both panes of a group frame are listed, not only its first.
    CDARADockingControlBar* first = FloatingGroupPane(713, CSize(200, 150), CPoint(50, 50), L"first");
    CDARADockingControlBar* second = FloatingGroupPane(714, CSize(100, 120), CPoint(400, 250), L"second");
    ASSERT_TRUE(first && second);
    auto* groupFrame = DYNAMIC_DOWNCAST(CDARAMultiMiniFrameWnd, first->GetParentMiniFrame(TRUE));
    ASSERT_NE(nullptr, groupFrame);
    CRect window;
    first->GetWindowRect(&window);
    // DockBar is given no position here, so the cursor is first put 5 pixels inside the first
    // pane's right edge, halfway down, to mark where the second pane should go.
    docktest::SetCursor(window.right - 5, window.CenterPoint().y);
    ASSERT_EQ(0, groupFrame->DockBar(second));
    CObList all;
    Manager()->CollectBars(all, FALSE);
    EXPECT_NE(nullptr, all.Find(first));
    EXPECT_NE(nullptr, all.Find(second));
}

// The same toolbar is laid out three times: without a hook, with one and without it again. The top
// of the inner area shows the effect, going from the bar's height of 30 to 0 and back to 30.
TEST_F(DockManagerTest, AnInPlaceOleHookLeavesTheSideBarsToTheContainer)
{
    ASSERT_TRUE(Manager()->EnableDocking(CBRS_ALIGN_ANY));
    auto* bar = new docktest::SizedBar(CSize(100, 30));
    bars.emplace_back(bar);
    ASSERT_TRUE(bar->Create(nullptr, WS_CHILD | WS_VISIBLE | CBRS_TOP, CRect(0, 0, 100, 30), frame, 715));
    bar->EnableDocking(CBRS_ALIGN_ANY);
    Manager()->DockControlBar(bar, AFX_IDW_DOCKBAR_TOP);
    frame->RecalcLayout();
    ASSERT_EQ(30, Manager()->GetInnerRect().top);
    // While hooked, the dock bars take no room: the container's frame holds the bars.
    COleFrameHook hook(frame, nullptr);
    // The frame only holds a pointer to this local object, so it must be cleared again before the
    // test ends.
    frame->m_pNotifyHook = &hook;
    // Setting or clearing the hook does not move anything by itself in this test; the bars are
    // arranged again by hand after each change.
    Manager()->ArrangeDockedBars(nullptr);
    // The result is kept in a copy so that the hook can be taken off first and checked afterwards.
    const CRect hooked = Manager()->GetInnerRect();
    frame->m_pNotifyHook = nullptr;
    EXPECT_EQ(0, hooked.top);
    Manager()->ArrangeDockedBars(nullptr);
    EXPECT_EQ(30, Manager()->GetInnerRect().top);
}

// The three settings are static and hold for the whole process. Each is first set away from the
// value expected at the end, otherwise the checks would pass even if nothing were put back.
TEST_F(DockManagerTest, ANewLookPutsTheDockingSettingsItOwnsBack)
{
    CDARADockingControlBar* pane = MakePane(950, CSize(120, 100));
    ASSERT_NE(nullptr, pane);
    CDARADockManager::SetDockingMode(DT_SMART);
    CDARADockingControlBar::s_bShowMenuButton = TRUE;
    CDARAAutoHideButton::s_bOverlappingTabs = FALSE;
    // Shows that the pane follows the general mode, as it has none of its own. Smart docking comes
    // back with the immediate flag added, so comparing with DT_SMART alone would fail.
    ASSERT_EQ(DT_SMART | DT_IMMEDIATE, pane->GetDockingMode());
    CDARAVisualManager::ChangeVisualManager(nullptr);
    // The look is fetched after the change, so that a current one is in place before the settings
    // are read.
    CDARAVisualManager::GetInstance();
    // Panes without a mode of their own drag the standard way again, the
    // caption's menu button is hidden and grouped auto-hide buttons overlap.
    EXPECT_EQ(DT_STANDARD, pane->GetDockingMode());
    EXPECT_FALSE(CDARADockingControlBar::s_bShowMenuButton);
    EXPECT_TRUE(CDARAAutoHideButton::s_bOverlappingTabs);
}
