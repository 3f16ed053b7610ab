// The context-menu manager: its registry of menus by name and resource id,
// and a tracked menu that hands back the chosen command.
#include "MenuFixture.h"

#include "officeui/toolbars/DARAContextMenuManager.h"
#include "tests/uisupport/UiHarness.h"

#include <gtest/gtest.h>

using namespace menutest;

namespace {

TEST(ContextMenuManager, MenusByExactName)
{
    CDARAContextMenuManager manager;
    EXPECT_EQ(DARAGetContextMenuManager(), &manager);
    HMENU edit = MakeMenu({{L"Cut", ID_FIRST}});
    HMENU view = MakeMenu({{L"Zoom", ID_FIRST + 1}});
    ASSERT_TRUE(manager.AddMenu(L"Edit", edit, 300));
    ASSERT_TRUE(manager.AddMenu(L"View", view));  // by name only
    EXPECT_FALSE(manager.AddMenu(L"Edit", MakeMenu({{L"x", 1}}), 301));  // the name is taken
    EXPECT_FALSE(manager.AddMenu(L"", MakeMenu({{L"x", 1}})));

    CStringList names;
    manager.GetMenuNames(names);
    ASSERT_EQ(names.GetCount(), 2);
    EXPECT_EQ(names.GetHead(), L"Edit");
    EXPECT_EQ(names.GetTail(), L"View");

    UINT id = 99;
    EXPECT_EQ(manager.GetMenuByName(L"Edit", &id), edit);
    EXPECT_EQ(id, 300u);
    id = 99;
    EXPECT_EQ(manager.GetMenuByName(L"View", &id), view);
    EXPECT_EQ(id, 0u);
    id = 99;
    EXPECT_EQ(manager.GetMenuByName(L"edit", &id), nullptr);  // case counts
    EXPECT_EQ(id, 99u);
    EXPECT_EQ(manager.GetMenuById(300), edit);
}

TEST(ContextMenuManager, NoManagerAfterItGoes)
{
    {
        CDARAContextMenuManager manager;
    }
    EXPECT_EQ(DARAGetContextMenuManager(), nullptr);
}

using ContextMenuTest = MenuTest;

TEST_F(ContextMenuTest, TrackedMenuReturnsTheChoiceWithoutSendingIt)
{
    CDARAContextMenuManager manager;
    manager.m_dwTrackTimeoutMs = uitest::ScaledWait(5000);
    HMENU menu = MakeMenu({{L"&First", ID_FIRST}, {L"&Second", ID_FIRST + 1}});
    // Keys queued before the loop starts: down twice, then Enter.
    for (UINT key : {VK_DOWN, VK_DOWN, VK_RETURN})
        ::PostMessageW(frame->GetSafeHwnd(), WM_KEYDOWN, key, 0);
    EXPECT_EQ(manager.TrackContextMenu(menu, 100, 100, frame), ID_FIRST + 1);
    uitest::PumpPending();
    EXPECT_TRUE(frame->m_commands.empty());
    // Esc: no choice.
    ::PostMessageW(frame->GetSafeHwnd(), WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_EQ(manager.TrackContextMenu(menu, 100, 100, frame), 0u);
    ::DestroyMenu(menu);
}

TEST_F(ContextMenuTest, ShownMenuSendsTheChoiceToTheOwner)
{
    CDARAContextMenuManager manager;
    HMENU menu = MakeMenu({{L"&First", ID_FIRST}, {L"&Second", ID_FIRST + 1}});
    CWnd* popup = manager.ShowContextMenu(menu, 100, 100, frame);
    ASSERT_NE(popup, nullptr);
    ::DestroyMenu(menu);  // the popup has its own copy
    popup->SendMessage(WM_KEYDOWN, 'S');
    ASSERT_TRUE(uitest::PumpUntil([&] { return !frame->m_commands.empty(); }, 3000));
    EXPECT_EQ(frame->m_commands, std::vector<UINT>{ID_FIRST + 1});
}

TEST_F(ContextMenuTest, AMenuShownAsCallersAskOpensRightOfThePoint)
{
    CDARAContextMenuManager manager;
    HMENU menu = MakeMenu({{L"&First", ID_FIRST}, {L"&Second", ID_FIRST + 1}});
    // The controls' call: not their own message, the popup goes when it
    // closes, not right-aligned.
    CWnd* popup = manager.ShowContextMenu(menu, 200, 150, frame, FALSE, TRUE, FALSE);
    ::DestroyMenu(menu);
    ASSERT_NE(popup, nullptr);
    CRect rect;
    popup->GetWindowRect(&rect);
    EXPECT_EQ(rect.left, 200);
    EXPECT_EQ(rect.top, 150);
    popup->SendMessage(WM_CLOSE);
}

}  // namespace
