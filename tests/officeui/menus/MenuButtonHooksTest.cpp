// The menu button's hooks around opening its popup, the show-all row that
// expands a personalised menu at a click or after resting on it, and the
// system-menu button that opens the maximised MDI child's system menu.
#include "MenuFixture.h"

#include "classlib/MdiFrameWnd.h"
#include "officeui/toolbars/DARACommandUsage.h"
#include "officeui/toolbars/DARAMenuSystemButtons.h"
#include "tests/uisupport/UiHarness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace menutest;

namespace {

// Records the hooks the opening calls, in their order.
class RecordingButton : public CDARAToolbarMenuButton {
public:
    // The log is held by reference, so the vector must live as long as the button can still open a
    // popup. Command 0 makes this a button that stands for its menu alone.
    RecordingButton(HMENU menu, std::vector<std::string>& log)
        : CDARAToolbarMenuButton(0, menu, -1, L"&Menu"), m_log(log)
    {
    }
    // A const method can still write to the log, because the member is a reference and its target
    // is not const.
    HMENU CreateMenu() const override
    {
        m_log.push_back("menu");
        return CDARAToolbarMenuButton::CreateMenu();
    }
    CDARAPopupMenu* CreatePopupMenu() override
    {
        m_log.push_back("popup");
        return CDARAToolbarMenuButton::CreatePopupMenu();
    }
    // The log tells a hook called too early from one called in time: "after" is written only if
    // GetPopupMenu already gives the popup, the popup has a window and it holds both items, A and
    // B. The 2 is tied to the menu of the test below, so a menu of another size would log
    // "after-early".
    void OnAfterCreatePopupMenu() override
    {
        // By now the popup is a window with its items.
        CDARAPopupMenu* popup = GetPopupMenu();
        m_log.push_back(popup && popup->GetSafeHwnd() && popup->GetMenuItemCount() == 2 ? "after" : "after-early");
    }
    std::vector<std::string>& m_log;
};

// The personalised-menu switches are static, shared by the whole process, so what a test sets here
// would reach later tests if TearDown did not put it back.
class MenuButtonHooksTest : public MenuTest {
protected:
    void SetUp() override
    {
        MenuTest::SetUp();
        ASSERT_TRUE(toolbar.Create(frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, 0xE807));
    }
    // The toolbar goes before the base class's TearDown, because it is a child window of the
    // fixture's frame.
    void TearDown() override
    {
        CDARAMenuBar::SetRecentlyUsedMenus(FALSE);
        CDARAMenuBar::SetShowAllCommands(FALSE);
        CDARAToolBar::SetBasicCommands({});
        CDARAShowAllButton::s_bShowAllAfterDelay = TRUE;
        toolbar.DestroyWindow();
        MenuTest::TearDown();
    }
    // A personalised menu of a toolbar button: only the basic command shows.
    CDARAToolbarMenuButton* PersonalisedButton()
    {
        // The usage counts are reset so that a command used in an earlier test is not shown as a
        // recent one. Of the three commands only ID_FIRST is basic, so the popup opens with two
        // items: Basic and the show-all row that stands for the two hidden ones.
        CDARAToolBar::SetBasicCommands({ID_FIRST});
        CDARAToolBar::GetCommandUsage().Reset();
        CDARAMenuBar::SetRecentlyUsedMenus(TRUE);
        return AddMenuButton(
            toolbar, MakeMenu({{L"&Basic", ID_FIRST}, {L"&Rare", ID_FIRST + 1}, {L"R&are too", ID_FIRST + 2}}),
            L"&Menu");
    }
    CDARAToolBar toolbar;
};

TEST_F(MenuButtonHooksTest, OpeningCallsTheHooksInOrder)
{
    std::vector<std::string> log;
    HMENU menu = MakeMenu({{L"A", ID_FIRST}, {L"B", ID_FIRST + 1}});
    // The constructor has turned the menu into sub-items by the time it returns, so the handle can
    // be destroyed at once, before the popup is opened.
    auto* button = new RecordingButton(menu, log);
    ::DestroyMenu(menu);
    toolbar.InsertButton(button);
    toolbar.AdjustLocations();
    ASSERT_TRUE(button->OnClick(&toolbar, FALSE));
    EXPECT_EQ(log, (std::vector<std::string>{"menu", "popup", "after"}));
    ASSERT_TRUE(button->IsPopupOpen());
    EXPECT_EQ(button->GetPopupMenu()->GetParentButton(), button);
    // The bare handle is kept because the popup must not be touched through its pointer after the
    // cancel; IsWindow needs only the handle.
    const HWND popup = button->GetPopupMenu()->GetSafeHwnd();
    button->OnCancelMode();
    uitest::PumpPending();
    EXPECT_FALSE(button->IsPopupOpen());
    EXPECT_FALSE(::IsWindow(popup));
}

TEST_F(MenuButtonHooksTest, ShowAllRowExpandsAtAClick)
{
    CDARAToolbarMenuButton* button = PersonalisedButton();
    ASSERT_TRUE(button->OpenPopupMenu(&toolbar));
    CDARAPopupMenu* popup = button->GetPopupMenu();
    CDARAPopupMenuBar* bar = popup->GetMenuBar();
    ASSERT_EQ(bar->GetCount(), 2);
    auto* showAll = DYNAMIC_DOWNCAST(CDARAShowAllButton, bar->GetButton(1));
    ASSERT_NE(showAll, nullptr);
    // A click on the row: the same popup now shows every command, no row.
    EXPECT_TRUE(bar->OnSendCommand(showAll));
    // The same pointer shows that the popup was refilled in place and not closed and opened anew.
    // The count goes from 2 to 3: the row leaves and the two hidden commands come in, with the
    // last one at index 2.
    ASSERT_EQ(button->GetPopupMenu(), popup);
    EXPECT_TRUE(bar->AreAllCommandsShown());
    ASSERT_EQ(bar->GetCount(), 3);
    EXPECT_EQ(bar->GetButton(2)->m_nID, ID_FIRST + 2);
    EXPECT_TRUE(frame->m_commands.empty()) << "expanding runs no command";
    button->OnCancelMode();
}

TEST_F(MenuButtonHooksTest, ShowAllRowExpandsUnderTheMouse)
{
    CDARAToolbarMenuButton* button = PersonalisedButton();
    ASSERT_TRUE(button->OpenPopupMenu(&toolbar));
    CDARAPopupMenuBar* bar = button->GetPopupMenu()->GetMenuBar();
    ASSERT_EQ(bar->GetCount(), 2);
    // The row's centre is read before the click, since expanding replaces the items and their
    // rectangles.
    const CPoint row = bar->GetButton(1)->m_rect.CenterPoint();
    // The real cursor is moved to the same point as the messages carry, so that code asking for
    // the cursor's position and code reading the message agree on where the mouse is.
    CPoint screen = row;
    bar->ClientToScreen(&screen);
    ::SetCursorPos(screen.x, screen.y);
    bar->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(row.x, row.y));
    bar->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(row.x, row.y));
    uitest::PumpPending();
    ASSERT_TRUE(button->IsPopupOpen());
    EXPECT_TRUE(bar->AreAllCommandsShown());
    EXPECT_EQ(bar->GetCount(), 3);
    EXPECT_TRUE(frame->m_commands.empty());
    button->OnCancelMode();
}

TEST_F(MenuButtonHooksTest, ShowAllRowExpandsAfterRestingOnItWhenAllowed)
{
    for (BOOL afterDelay : {TRUE, FALSE}) {
        SCOPED_TRACE(afterDelay);
        CDARAShowAllButton::s_bShowAllAfterDelay = afterDelay;
        // Expanding a menu in the first pass can leave this static flag on; the second pass's menu
        // would then open with its three commands and no row to rest on. The old button is removed
        // for the same fresh start.
        CDARAMenuBar::SetShowAllCommands(FALSE);
        toolbar.RemoveAllButtons();
        CDARAToolbarMenuButton* button = PersonalisedButton();
        ASSERT_TRUE(button->OpenPopupMenu(&toolbar));
        CDARAPopupMenuBar* bar = button->GetPopupMenu()->GetMenuBar();
        ASSERT_EQ(bar->GetCount(), 2);
        ::SetCursorPos(0, 0);  // away from every item
        // Resting on the row, then the bar's open timer fires.
        bar->HighlightItem(1);
        // The timer message is sent by hand, so the test waits for no real delay. With the delay
        // allowed the row gives way to the hidden commands, 3 items; without it the menu stays at
        // 2.
        bar->SendMessage(WM_TIMER, 1);
        EXPECT_EQ(bar->AreAllCommandsShown(), afterDelay);
        EXPECT_EQ(bar->GetCount(), afterDelay ? 3 : 2);
        button->OnCancelMode();
    }
}

class CTestMdiFrame : public CMDIFrameWnd {
protected:
    // An MFC frame deletes itself here once its window is gone, which would be fatal for an object
    // that is a plain member of the fixture.
    void PostNcDestroy() override {}  // lives on the test's stack
};

// An MDI frame with a child, and a toolbar to hold the system-menu button.
class SystemMenuTest : public MenuTest {
protected:
    void SetUp() override
    {
        MenuTest::SetUp();
        mdi.Create(nullptr, L"mdi", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 500, 300));
        // The child comes from the heap and is not deleted here: an MDI child deletes itself when
        // its window is destroyed. After a close the pointer is therefore dead, and tests ask the
        // handle kept in hChild instead.
        child = new CMDIChildWnd;
        ASSERT_TRUE(child->Create(nullptr, L"doc", WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW,
                                  CFrameWnd::rectDefault, &mdi));
        hChild = child->GetSafeHwnd();
        ASSERT_TRUE(bar.Create(&mdi, WS_CHILD | WS_VISIBLE | CBRS_TOP, 0xE808));
        // With FALSE the call gives the child's own copy of the system menu, so the tests can grey
        // its items without touching other windows.
        system = ::GetSystemMenu(hChild, FALSE);
        ASSERT_NE(system, nullptr);
        button = new CDARAToolbarSystemMenuButton(system, nullptr);
        bar.InsertButton(button);
        bar.AdjustLocations();
    }
    // Inner windows go first: the bar, then the frame with whatever child it still has, and the
    // fixture's base last.
    void TearDown() override
    {
        bar.DestroyWindow();
        mdi.DestroyWindow();
        MenuTest::TearDown();
    }
    // Looks among the items of the open popup, so it may be called only while one is open. It
    // gives null for an absent command, and its result lasts no longer than that popup; the tests
    // look an item up anew after reopening.
    CDARAToolbarMenuButton* Item(UINT id) const
    {
        CDARAPopupMenuBar* items = button->GetPopupMenu()->GetMenuBar();
        for (int i = 0; i < items->GetCount(); ++i)
            if (items->GetButton(i)->m_nID == id)
                return DYNAMIC_DOWNCAST(CDARAToolbarMenuButton, items->GetButton(i));
        return nullptr;
    }
    CTestMdiFrame mdi;
    CMDIChildWnd* child = nullptr;
    HWND hChild = nullptr;
    CDARAToolBar bar;
    HMENU system = nullptr;
    CDARAToolbarSystemMenuButton* button = nullptr;
};

TEST_F(SystemMenuTest, PopupShowsTheSystemMenusStatesOfTheMoment)
{
    ::EnableMenuItem(system, SC_MOVE, MF_BYCOMMAND | MF_GRAYED);
    ASSERT_TRUE(button->OnClick(&bar, FALSE));
    ASSERT_TRUE(button->IsPopupOpen());
    ASSERT_NE(Item(SC_MOVE), nullptr);
    ASSERT_NE(Item(SC_CLOSE), nullptr);
    EXPECT_TRUE(Item(SC_MOVE)->m_nStyle & DARA_TBBS_DISABLED);
    EXPECT_FALSE(Item(SC_CLOSE)->m_nStyle & DARA_TBBS_DISABLED);
    EXPECT_EQ(button->GetPopupMenu()->GetMessageWnd(), child) << "the commands go to the active child";
    button->OnCancelMode();
    EXPECT_FALSE(button->IsPopupOpen());
    // Enabled again, and disabled Close: the next popup follows.
    ::EnableMenuItem(system, SC_MOVE, MF_BYCOMMAND | MF_ENABLED);
    ::EnableMenuItem(system, SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);
    // The handle is the same as before and only its item states changed, so the swapped result
    // shows that they are read at each opening and not kept from the first.
    ASSERT_TRUE(button->OnClick(&bar, FALSE));
    EXPECT_FALSE(Item(SC_MOVE)->m_nStyle & DARA_TBBS_DISABLED);
    EXPECT_TRUE(Item(SC_CLOSE)->m_nStyle & DARA_TBBS_DISABLED);
    button->OnCancelMode();
}

TEST_F(SystemMenuTest, ChosenCommandReachesTheChild)
{
    ASSERT_TRUE(button->OnClick(&bar, FALSE));
    CDARAPopupMenu* popup = button->GetPopupMenu();
    const HWND hPopup = popup->GetSafeHwnd();
    popup->GetMenuBar()->InvokeCommand(SC_CLOSE, Item(SC_CLOSE));
    // The close may reach the child through posted messages, so they are pumped for up to two
    // seconds. A timeout is not checked here; it shows in the next line.
    uitest::PumpUntil([&] { return !::IsWindow(hChild); }, 2000);
    EXPECT_FALSE(::IsWindow(hChild));
    EXPECT_FALSE(::IsWindow(hPopup));
    EXPECT_FALSE(button->IsPopupOpen());
}

// For this button CreateFromMenu only stores the handle: the sub-item count stays as it was,
// although the menu given has one item.
TEST_F(SystemMenuTest, ReadingAMenuOnlyKeepsIt)
{
    HMENU other = MakeMenu({{L"X", ID_FIRST}});
    const int before = static_cast<int>(button->GetCommands().GetCount());
    button->CreateFromMenu(other);
    EXPECT_EQ(button->m_hSystemMenu, other);
    EXPECT_EQ(static_cast<int>(button->GetCommands().GetCount()), before);
    // The child's menu is put back before the other one is destroyed, so the button is not left
    // holding a dead handle.
    button->CreateFromMenu(system);
    ::DestroyMenu(other);
}

}  // namespace
