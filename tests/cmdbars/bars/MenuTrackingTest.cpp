// The menu bar of a frame worked as a user works it: Alt and the keys the
// thread's keyboard hook passes on, clicks on the bar and in its popups;
// the chosen command arrives at the frame.
#include "BarsTestApp.h"
#include "CommandFrame.h"
#include "UiHarness.h"
#include "cmdbars/bars/CommandBars.h"
#include "cmdbars/bars/Control.h"
#include "cmdbars/bars/Controls.h"
#include "cmdbars/bars/PopupBar.h"
#include "cmdbars/common/Hooks.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A key as the thread's keyboard hook hands it to the tracking bars.
void Key(UINT vk)
{
    CTKPHookList::Get().Dispatch(WM_KEYDOWN, vk, 0);
}

CTKPPopupBar* PopupOf(CTKPControl* control)
{
    return DYNAMIC_DOWNCAST(CTKPPopupBar, control ? control->GetCommandBar() : nullptr);
}

struct MenuFixture : ::testing::Test {
    void SetUp() override
    {
        frame.ShowWindow(SW_SHOWNA);
        ASSERT_NE(frame.menuBar, nullptr);
        file = frame.menuBar->GetControls()->GetAt(0);
        help = frame.menuBar->GetControls()->GetAt(1);
        ASSERT_NE(PopupOf(file), nullptr);
    }
    void TearDown() override
    {
        if (CTKPMouseTracker* tracker = CTKPMouseTracker::GetIfAny())
            tracker->CloseAllTracking();
    }
    CCommandFrame frame;
    CTKPControl* file = nullptr;
    CTKPControl* help = nullptr;
};

TEST_F(MenuFixture, TheFrameKeepsNoWindowsMenu)
{
    EXPECT_EQ(::GetMenu(frame.GetSafeHwnd()), nullptr);
    EXPECT_EQ(frame.menuBar->GetControls()->GetCount(), 2);
    EXPECT_EQ(file->GetCaption(), CString(L"&File"));
    EXPECT_EQ(PopupOf(file)->GetControls()->GetCount(), 2);
}

TEST_F(MenuFixture, AltThenKeysRunACommand)
{
    frame.SendMessage(WM_SYSCOMMAND, SC_KEYMENU, 0);  // Alt pressed and released alone
    EXPECT_EQ(frame.menuBar->m_nTrackingMode, 1);
    EXPECT_EQ(frame.menuBar->GetSelected(), 0);

    Key(VK_RIGHT);
    EXPECT_EQ(frame.menuBar->GetSelected(), 1);
    Key(VK_LEFT);
    Key(VK_DOWN);  // opens File with its first item selected
    CTKPPopupBar* popup = PopupOf(file);
    ASSERT_TRUE(popup->GetSafeHwnd());
    EXPECT_TRUE(popup->IsWindowVisible());
    EXPECT_EQ(frame.menuBar->m_nTrackingMode, 2);
    EXPECT_EQ(popup->GetSelected(), 0);

    // The popup lies below its control, on the same monitor.
    CRect control = file->GetRect();
    frame.menuBar->ClientToScreen(&control);
    CRect window;
    popup->GetWindowRect(&window);
    EXPECT_GE(window.top, control.bottom - 1);
    EXPECT_NEAR(window.left, control.left, 2);

    Key(VK_DOWN);
    EXPECT_EQ(popup->GetSelected(), 1);
    Key(VK_RETURN);
    ASSERT_EQ(frame.commands.size(), 1u);
    EXPECT_EQ(frame.commands[0], 57665u);  // E&xit
    EXPECT_FALSE(popup->GetSafeHwnd());
    EXPECT_EQ(frame.menuBar->m_nTrackingMode, 0);
}

TEST_F(MenuFixture, EscapeClosesOneLevelAtATime)
{
    frame.SendMessage(WM_SYSCOMMAND, SC_KEYMENU, 0);
    Key(VK_DOWN);
    CTKPPopupBar* popup = PopupOf(file);
    ASSERT_TRUE(popup->GetSafeHwnd());
    Key(VK_ESCAPE);
    EXPECT_FALSE(popup->GetSafeHwnd());
    EXPECT_EQ(frame.menuBar->m_nTrackingMode, 1);
    EXPECT_EQ(frame.menuBar->GetSelected(), 0);
    Key(VK_ESCAPE);
    EXPECT_EQ(frame.menuBar->m_nTrackingMode, 0);
    EXPECT_EQ(frame.menuBar->GetSelected(), -1);
    EXPECT_TRUE(frame.commands.empty());
}

TEST_F(MenuFixture, AccessLettersOpenAndRun)
{
    frame.SendMessage(WM_SYSCOMMAND, SC_KEYMENU, 0);
    Key('H');  // &Help opens
    CTKPPopupBar* popup = PopupOf(help);
    ASSERT_TRUE(popup->GetSafeHwnd());
    Key('A');  // &About runs
    ASSERT_EQ(frame.commands.size(), 1u);
    EXPECT_EQ(frame.commands[0], 57664u);
    EXPECT_FALSE(popup->GetSafeHwnd());
}

// Left and right in a menu without submenus have nothing to open or close:
// the menu stays open with its item, and the menu bar stays where it was.
TEST_F(MenuFixture, ArrowsAcrossAMenuWithoutSubmenusKeepItOpen)
{
    frame.SendMessage(WM_SYSCOMMAND, SC_KEYMENU, 0);
    Key(VK_DOWN);
    CTKPPopupBar* popup = PopupOf(file);
    ASSERT_TRUE(popup->GetSafeHwnd());
    const int selected = popup->GetSelected();
    for (UINT key : {VK_RIGHT, VK_LEFT}) {
        SCOPED_TRACE(key);
        Key(key);
        EXPECT_TRUE(popup->GetSafeHwnd());
        EXPECT_FALSE(PopupOf(help)->GetSafeHwnd());
        EXPECT_EQ(frame.menuBar->GetSelected(), 0);
        EXPECT_EQ(popup->GetSelected(), selected);
    }
}

TEST_F(MenuFixture, ClicksOpenTheMenuAndRunItsItem)
{
    CPoint center = file->GetRect().CenterPoint();
    frame.menuBar->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(center.x, center.y));
    CTKPPopupBar* popup = PopupOf(file);
    ASSERT_TRUE(popup->GetSafeHwnd());
    EXPECT_EQ(frame.menuBar->m_nTrackingMode, 2);
    CPoint item = popup->GetControls()->GetAt(0)->GetRect().CenterPoint();
    popup->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(item.x, item.y));
    ASSERT_EQ(frame.commands.size(), 1u);
    EXPECT_EQ(frame.commands[0], 57600u);  // &New
    EXPECT_FALSE(popup->GetSafeHwnd());

    // A second click on an open menu's control closes it.
    frame.menuBar->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(center.x, center.y));
    ASSERT_TRUE(popup->GetSafeHwnd());
    frame.menuBar->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(center.x, center.y));
    EXPECT_FALSE(popup->GetSafeHwnd());
    EXPECT_EQ(frame.menuBar->m_nTrackingMode, 0);
}

}  // namespace
