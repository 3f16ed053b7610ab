// The floating mini toolbar: its fading by the pointer's distance, one
// floaty at a time, and a floaty shown with a context menu that stays until
// one of its commands is used.
#include "RibbonFixtures.h"

#include "UiHarness.h"
#include "officeui/frames/DARAFrameImpl.h"
#include "officeui/toolbars/DARAContextMenuManager.h"

#include <memory>
#include <set>

using ribbontest::RibbonFrameTest;

// The object is created without arguments from its class alone. It never gets a window, so it can
// simply be deleted.
TEST(RibbonFloaty, AProgramMakesOneThroughItsRunTimeClass)
{
    std::unique_ptr<CObject> made(RUNTIME_CLASS(CDARARibbonFloaty)->CreateObject());
    ASSERT_NE(nullptr, made);
    EXPECT_TRUE(made->IsKindOf(RUNTIME_CLASS(CDARARibbonFloaty)));
}

TEST(RibbonFloaty, AlphaFallsWithTheDistanceAndClosesBeyondTheLimit)
{
    // Until the pointer has been over the floaty, alpha drops at 11 and reaches 0 at 33, and the
    // floaty closes beyond 44. After a hover the steps lie twice as far out, at 22 and 66, and the
    // limit four times as far, at 176.
    struct Case {
        int distance;
        BOOL hovered, open;
        int alpha;
    } cases[] = {{0, FALSE, TRUE, 200},   {10, FALSE, TRUE, 200},  {11, FALSE, TRUE, 100}, {32, FALSE, TRUE, 50},
                 {33, FALSE, TRUE, 0},    {44, FALSE, TRUE, 0},    {45, FALSE, FALSE, 0},  {21, TRUE, TRUE, 200},
                 {22, TRUE, TRUE, 100},   {66, TRUE, TRUE, 0},     {176, TRUE, TRUE, 0},   {177, TRUE, FALSE, 0}};
    for (const Case& c : cases) {
        BYTE alpha = 255;
        EXPECT_EQ(c.open, CDARARibbonFloaty::AlphaAtDistance(c.distance, c.hovered, alpha)) << c.distance;
        // When the answer is to close, alpha has no agreed value and is not checked.
        if (c.open) {
            EXPECT_EQ(c.alpha, alpha) << c.distance;
        }
    }
}

namespace {

class FloatyTest : public RibbonFrameTest {
protected:
    void SetUp() override
    {
        RibbonFrameTest::SetUp();
        CDARARibbonPanel* panel = bar->AddCategory(L"Home", 0, 0)->AddPanel(L"Font");
        bold = new CDARARibbonButton(7001, L"Bold");
        panel->Add(bold);
        panel->Add(new CDARARibbonButton(7002, L"Italic"));
        // The array holds the ribbon's own buttons, which stay with their panel. The floaty shows
        // copies of them, so tests look a copy up with FindByOrigin.
        elements.Add(panel->GetElement(0));
        elements.Add(panel->GetElement(1));
        frame->ShowWindow(SW_SHOWNA);
        frame->RecalcLayout();
    }
    CDARARibbonFloaty* ShowFloaty(BOOL contextMenu = FALSE)
    {
        auto* floaty = new CDARARibbonFloaty;
        // If Show fails, the floaty still belongs to this helper and is deleted here. After a
        // success the tests end it by closing its window and never delete it.
        if (!floaty->Show(frame, elements, CPoint(100, 100), contextMenu)) {
            delete floaty;
            return nullptr;
        }
        return floaty;
    }
    CDARARibbonButton* bold = nullptr;
    CDARARibbonElementArray elements;
};

}  // namespace

TEST_F(FloatyTest, DistanceIsTheLargerOfTheTwoAxes)
{
    CDARARibbonFloaty* floaty = ShowFloaty();
    ASSERT_NE(nullptr, floaty);
    EXPECT_EQ(floaty, CDARARibbonFloaty::GetCurrent());
    EXPECT_TRUE(floaty->GetExStyle() & WS_EX_LAYERED);
    CRect rect;
    floaty->GetWindowRect(&rect);
    // 10 left and 30 above: 30 counts, not the diagonal.
    EXPECT_TRUE(floaty->UpdateTransparency(CPoint(rect.left - 10, rect.top - 30)));
    EXPECT_EQ(50, floaty->m_nTransparency);
    // With the axes swapped the distance is again 30, so the transparency stays at 50. FALSE here
    // means no change, not that the floaty has closed.
    EXPECT_FALSE(floaty->UpdateTransparency(CPoint(rect.left - 30, rect.top - 10)));  // unchanged
    EXPECT_TRUE(floaty->UpdateTransparency(rect.CenterPoint()));
    // Inside the window the floaty is fully opaque at 255, not at the 200 that AlphaAtDistance
    // gives for distance 0.
    EXPECT_EQ(255, floaty->m_nTransparency);
    EXPECT_TRUE(floaty->m_bWasHovered);
    floaty->CloseMenu();
    EXPECT_EQ(nullptr, CDARARibbonFloaty::GetCurrent());
}

TEST_F(FloatyTest, OneFloatyAtATimeAndAStaleOneForgetsOnlyItself)
{
    CDARARibbonFloaty* first = ShowFloaty();
    ASSERT_NE(nullptr, first);
    HWND firstWindow = first->GetSafeHwnd();
    // Construction alone closes the current floaty, before any call to Show. This one never gets a
    // window, so the test deletes it itself.
    auto* stale = new CDARARibbonFloaty;  // closes the first at once
    EXPECT_FALSE(::IsWindow(firstWindow));
    CDARARibbonFloaty* second = ShowFloaty();
    ASSERT_NE(nullptr, second);
    EXPECT_EQ(second, CDARARibbonFloaty::GetCurrent());
    // The destructor may clear the current floaty only if that is the object being destroyed.
    // Otherwise this late delete would make GetCurrent lose the second one, which is still open.
    delete stale;
    EXPECT_EQ(second, CDARARibbonFloaty::GetCurrent());
    second->CloseMenu();
}

TEST_F(FloatyTest, WithAContextMenuItStaysOpaqueUntilACommandIsUsed)
{
    CDARARibbonFloaty* floaty = ShowFloaty(TRUE);
    ASSERT_NE(nullptr, floaty);
    EXPECT_FALSE(floaty->GetExStyle() & WS_EX_LAYERED);
    CDARARibbonPanelMenuBar& menuBar = *floaty->GetRibbonMenuBar();
    CDARABaseRibbonElement* copy = menuBar.FindByOrigin(bold);
    ASSERT_NE(nullptr, copy);
    EXPECT_TRUE(copy->m_bCompactMode || copy->m_bFloatyMode);
    const CPoint at = copy->m_rect.CenterPoint();
    // The click is played as the mouse would send it, with the move first so that the copy is
    // under the pointer when the press arrives.
    menuBar.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(at.x, at.y));
    menuBar.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
    menuBar.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
    EXPECT_TRUE(::IsWindow(floaty->GetSafeHwnd()));  // a floaty stays after a command
    // Using a command ends the context menu mode, and only then does the window become layered,
    // which the fading needs.
    EXPECT_FALSE(floaty->m_bContextMenuMode);
    EXPECT_TRUE(floaty->GetExStyle() & WS_EX_LAYERED);
    // The command may reach the frame through the message queue after the click has returned, so
    // the test pumps messages for up to two seconds.
    EXPECT_TRUE(uitest::PumpUntil([&] { return !frame->m_commands.empty(); }, 2000));
    // The copy sends the id of the button it was made from.
    EXPECT_EQ(std::vector<UINT>{7001}, frame->m_commands);
    floaty->CloseMenu();
}

TEST_F(FloatyTest, AKeyOrTheWheelAwayFromItClosesItAndAKeyStillGoesWhereItWasTyped)
{
    // The two results are independent. A key is never consumed, even when it closes the floaty,
    // while the wheel is always consumed, even when the floaty stays.
    const struct {
        const char* name;
        UINT message;
        BOOL focusInside;
        BOOL consumed, stays;
    } cases[] = {
        {"a key typed in the frame", WM_KEYDOWN, FALSE, FALSE, FALSE},
        {"a key typed in the floaty", WM_KEYDOWN, TRUE, FALSE, TRUE},
        {"the wheel turned over the frame", WM_MOUSEWHEEL, FALSE, TRUE, FALSE},
        {"the wheel turned in the floaty", WM_MOUSEWHEEL, TRUE, TRUE, TRUE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CDARARibbonFloaty* floaty = ShowFloaty();
        ASSERT_NE(nullptr, floaty);
        // The handle is kept because the floaty may close during the call below, after which its
        // pointer must not be used. IsWindow on the handle still gives an answer.
        const HWND window = floaty->GetSafeHwnd();
        if (c.focusInside)
            floaty->GetRibbonMenuBar()->SetFocus();
        else
            frame->SetFocus();
        MSG msg{};
        // GetFocus returns null when no window of this thread has the focus, and the message is
        // then addressed to the frame.
        msg.hwnd = ::GetFocus() ? ::GetFocus() : frame->GetSafeHwnd();
        msg.message = c.message;
        // A wheel message carries its turn in the high word of wParam and a screen position in
        // lParam. For a key, lParam holds a repeat count of 1.
        msg.wParam = c.message == WM_KEYDOWN ? 'A' : MAKEWPARAM(0, WHEEL_DELTA);
        msg.lParam = c.message == WM_KEYDOWN ? 1 : MAKELPARAM(200, 200);
        EXPECT_EQ(c.consumed, frame->PreTranslateMessage(&msg));
        EXPECT_EQ(c.stays, ::IsWindow(window));
        if (::IsWindow(window))
            floaty->CloseMenu();
    }
}

TEST_F(FloatyTest, OpensAtOnceEvenWhenMenusAnimate)
{
    // With sliding menus an ordinary popup hides its bar until its
    // animation ends; the floaty shows its bar and its fading runs.
    const int saved = CDARAPopupMenu::GetAnimationType();
    CDARAPopupMenu::SetAnimationType(DARA_ANIMATION_SLIDE);
    CDARARibbonFloaty* floaty = ShowFloaty();
    // The animation type is shared by all popup menus. It is put back before the first assertion,
    // so a failure cannot leave later tests with sliding menus.
    CDARAPopupMenu::SetAnimationType(saved);
    ASSERT_NE(nullptr, floaty);
    EXPECT_TRUE(floaty->IsAnimationDone());
    EXPECT_TRUE(floaty->GetRibbonMenuBar()->IsWindowVisible());
    floaty->CloseMenu();
}

TEST_F(FloatyTest, WithAContextMenuTheManagerKeepsItsPopupOpenUntilACommandOrTheEnd)
{
    // The manager is never handed to the floaty. Its existence is enough for the floaty to find it
    // and set its flag.
    CDARAContextMenuManager manager;
    const struct {
        const char* name;
        BOOL contextMenu, clickCommand;
        BOOL keptWhileShown;
    } cases[] = {
        {"on its own", FALSE, FALSE, FALSE},
        {"with a context menu, closed", TRUE, FALSE, TRUE},
        {"with a context menu, a command used", TRUE, TRUE, TRUE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row starts with the flag cleared, so a failure in one row cannot affect the next.
        manager.m_bDontCloseActiveMenu = FALSE;
        CDARARibbonFloaty* floaty = ShowFloaty(c.contextMenu);
        ASSERT_NE(nullptr, floaty);
        EXPECT_EQ(c.keptWhileShown, manager.m_bDontCloseActiveMenu);
        if (c.clickCommand) {
            // The floaty stays and fades from now on; the context menu has gone.
            floaty->LeaveContextMenuMode();
            EXPECT_FALSE(manager.m_bDontCloseActiveMenu);
            EXPECT_TRUE(::IsWindow(floaty->GetSafeHwnd()));
        }
        const HWND window = floaty->GetSafeHwnd();
        // SendMessage returns only after the close has been handled, so the window and the flag
        // can be checked at once.
        floaty->SendMessage(WM_CLOSE);
        EXPECT_FALSE(::IsWindow(window));
        EXPECT_FALSE(manager.m_bDontCloseActiveMenu) << "the flag does not outlive the floaty";
    }
}

namespace {

// Copies of many small commands: more than fit the floaty's two rows at one row's width.
class ManyCommandsFloatyTest : public RibbonFrameTest {
protected:
    void SetUp() override
    {
        RibbonFrameTest::SetUp();
        CDARARibbonPanel* panel = bar->AddCategory(L"Home", 0, 0)->AddPanel(L"Font");
        // Eight buttons, 7101 to 7108, without labels. Each is the panel's last element right
        // after it is added, which is how it is fetched for the array.
        for (UINT id = 7101; id < 7109; ++id) {
            panel->Add(new CDARARibbonButton(id, L""));
            elements.Add(panel->GetElement(panel->GetCount() - 1));
        }
        frame->ShowWindow(SW_SHOWNA);
        frame->RecalcLayout();
    }
    // The distinct tops of the copies' rows.
    std::set<LONG> RowTops(CDARARibbonFloaty& floaty)
    {
        // A set keeps one entry for each distinct top, so its size is the number of rows. Elements
        // with an empty rectangle were not placed and are left out, and without a panel the count
        // is zero.
        std::set<LONG> tops;
        CDARARibbonPanel* panel = floaty.GetRibbonMenuBar()->GetPanel();
        for (int i = 0; panel && i < panel->GetCount(); ++i)
            if (!panel->GetElement(i)->m_rect.IsRectEmpty())
                tops.insert(panel->GetElement(i)->m_rect.top);
        return tops;
    }
    CDARARibbonElementArray elements;
};

}  // namespace

TEST_F(ManyCommandsFloatyTest, RowsFollowThePanelsWidthStages)
{
    const struct {
        const char* name;
        BOOL firstStage;
        size_t rows;
    } cases[] = {{"second stage", FALSE, 2}, {"first stage", TRUE, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* floaty = new CDARARibbonFloaty;
        // This has to be set before Show, which lays the copies out. TRUE selects the stage that
        // puts all eight in one row, FALSE the one that wraps them into two.
        floaty->GetRibbonMenuBar()->m_bUseSecondWidth = c.firstStage;
        ASSERT_TRUE(floaty->Show(frame, elements, CPoint(100, 100)));
        CDARARibbonPanel* panel = floaty->GetRibbonMenuBar()->GetPanel();
        ASSERT_NE(nullptr, panel);
        ASSERT_GE(panel->m_arWidths.GetSize(), 3);
        EXPECT_EQ(c.rows, RowTops(*floaty).size());
        // Every copy is placed, inside the popup's bar.
        CRect client;
        floaty->GetRibbonMenuBar()->GetClientRect(&client);
        for (int i = 0; i < panel->GetCount(); ++i) {
            const CRect r = panel->GetElement(i)->m_rect;
            EXPECT_FALSE(r.IsRectEmpty()) << i;
            // One pixel beyond the client area is tolerated on the right and at the bottom.
            EXPECT_LE(r.right, client.right + 1) << i;
            EXPECT_LE(r.bottom, client.bottom + 1) << i;
        }
        floaty->SendMessage(WM_CLOSE);
    }
}

TEST_F(FloatyTest, TheContextMenuItAccompaniesOpensBesideItAndBothStay)
{
    CDARAContextMenuManager manager;
    // The floaty is shown first, so the manager's flag is already set when it opens the context
    // menu.
    CDARARibbonFloaty* floaty = ShowFloaty(TRUE);
    ASSERT_NE(nullptr, floaty);
    const HWND floatyWindow = floaty->GetSafeHwnd();
    CMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    menu.AppendMenu(MF_STRING, 7101, L"Cut");
    CWnd* popup = manager.ShowContextMenu(menu.GetSafeHmenu(), 120, 160, frame);
    ASSERT_NE(nullptr, popup);
    const HWND popupWindow = popup->GetSafeHwnd();
    // The condition is never true, so this pumps for the full 100 milliseconds and gives any
    // queued message that would close either window time to arrive.
    uitest::PumpUntil([] { return false; }, 100);
    EXPECT_TRUE(::IsWindow(popupWindow));
    EXPECT_TRUE(::IsWindow(floatyWindow)) << "the floaty stays while its context menu is open";
    EXPECT_TRUE(manager.m_bDontCloseActiveMenu);
    ::SendMessageW(popupWindow, WM_CLOSE, 0, 0);
    // The floaty may or may not have gone along with the menu. Either way the flag must be clear
    // once both are closed.
    if (::IsWindow(floatyWindow))
        ::SendMessageW(floatyWindow, WM_CLOSE, 0, 0);
    EXPECT_FALSE(manager.m_bDontCloseActiveMenu);
}

TEST_F(FloatyTest, AButtonLosesItsHighlightWhenThePointerLeavesTheFloaty)
{
    // The floaty does not hold the mouse, so only the system's leave notice
    // tells it the pointer has gone.
    CDARARibbonFloaty* floaty = ShowFloaty();
    ASSERT_NE(nullptr, floaty);
    const HWND floatyWindow = floaty->GetSafeHwnd();
    CDARARibbonPanelMenuBar& menuBar = *floaty->GetRibbonMenuBar();
    CDARABaseRibbonElement* copy = menuBar.FindByOrigin(bold);
    ASSERT_NE(nullptr, copy);
    // This point lies outside the client area, so no move sent below can match the stored start
    // position.
    menuBar.m_ptStartCursor = CPoint(-1, -1);
    const CPoint at = copy->m_rect.CenterPoint();
    CPoint screen = at;
    menuBar.ClientToScreen(&screen);
    ::SetCursorPos(screen.x, screen.y);
    CPoint cursor;
    ::GetCursorPos(&cursor);
    // The real cursor has to be in place, because the bar's answer to a leave notice depends on
    // where the pointer is. The floaty is closed first, since GTEST_SKIP leaves the test at once.
    if (cursor != screen) {
        floaty->CloseMenu();
        GTEST_SKIP() << "the display cannot place the cursor";
    }
    menuBar.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(at.x, at.y));
    EXPECT_TRUE(copy->m_bIsHighlighted);
    EXPECT_TRUE(menuBar.m_bTracked);

    // A leave notice while the pointer is still over the bar changes nothing.
    menuBar.SendMessage(WM_MOUSELEAVE);
    EXPECT_TRUE(copy->m_bIsHighlighted);
    EXPECT_FALSE(menuBar.m_bTracked);
    menuBar.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(at.x, at.y));
    ASSERT_TRUE(menuBar.m_bTracked);

    // Just beside the floaty: it stays (and fades), the button is no longer hot.
    CRect window;
    floaty->GetWindowRect(&window);
    // Four pixels past the right edge is well within the distance at which a floaty stays open, so
    // losing the highlight cannot be a side effect of closing.
    ASSERT_TRUE(::SetCursorPos(window.right + 4, window.top + window.Height() / 2));
    // No leave message is sent by hand this time. The test waits up to three seconds for the one
    // from the system.
    EXPECT_TRUE(uitest::PumpUntil([&] { return !copy->m_bIsHighlighted; }, 3000));
    ASSERT_TRUE(::IsWindow(floatyWindow));
    EXPECT_FALSE(menuBar.m_bTracked);
    EXPECT_EQ(nullptr, menuBar.GetPanel()->GetHighlighted());
    floaty->CloseMenu();
}

TEST_F(FloatyTest, AMoveWithTheButtonUpLeavesNothingPressed)
{
    CDARARibbonFloaty* floaty = ShowFloaty();
    ASSERT_NE(nullptr, floaty);
    CDARARibbonPanelMenuBar& menuBar = *floaty->GetRibbonMenuBar();
    CDARABaseRibbonElement* copy = menuBar.FindByOrigin(bold);
    ASSERT_NE(nullptr, copy);
    menuBar.m_ptStartCursor = CPoint(-1, -1);
    const CPoint at = copy->m_rect.CenterPoint();
    // Pressed, then the button let go outside the bar (the release went elsewhere).
    copy->m_bIsPressed = TRUE;
    menuBar.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(at.x, at.y));
    EXPECT_TRUE(copy->m_bIsPressed) << "held: still pressed";
    // The move's wParam no longer contains MK_LBUTTON, and that alone tells the bar that the
    // button is up.
    menuBar.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(at.x, at.y));
    EXPECT_FALSE(copy->m_bIsPressed);
    floaty->CloseMenu();
}

TEST_F(FloatyTest, ClicksPassThroughItUnlessItListsTheQuickAccessCommands)
{
    // An ordinary floaty leaves the frame's keys and clicks alone; one
    // listing the toolbar's commands takes them as any popup does.
    for (BOOL quickAccess : {FALSE, TRUE}) {
        auto* floaty = new CDARARibbonFloaty;
        floaty->GetRibbonMenuBar()->m_bIsQATPopup = quickAccess;
        ASSERT_TRUE(floaty->Show(frame, elements, CPoint(100, 100)));
        EXPECT_EQ(quickAccess ? FALSE : TRUE, floaty->AllowsClickThrough());
        // An ordinary floaty must not register as the frame's active popup, because that is what
        // would route keys and clicks to it. The comparison with FALSE turns the BOOL into a bool
        // to match the other side.
        EXPECT_EQ(quickAccess != FALSE, CDARAFrameImpl::GetActivePopupMenu() == floaty) << quickAccess;
        floaty->CloseMenu();
    }
}
