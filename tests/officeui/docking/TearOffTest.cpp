// A bar torn off a popup menu: its frame follows the mouse in a loop of its
// own (docking nowhere on the way), stays where the button comes up, and is
// thrown away when the user cancels. The mouse messages are posted before
// the loop starts; it reads them in turn.
#include "DockingFixture.h"

#include "UiHarness.h"

#include "officeui/frames/DARADockBar.h"
#include "officeui/toolbars/DARAPopupMenu.h"
#include "officeui/toolbars/DARATearOffMenuManager.h"
#include "officeui/toolbars/DARAToolBar.h"
#include "officeui/toolbars/DARAToolbarMenuButton.h"

#include <gtest/gtest.h>

namespace {

const UINT kTearOffId = 0xE900;

// Every read of the clock is 150 ms later than the one before: a frame that
// rests over a docking place would have waited long enough there.
DWORD g_tearOffTicks = 0;
DWORD WINAPI TearOffSteppingClock()
{
    return g_tearOffTicks += 150;
}

// The loop must end even when a test is wrong: Escape comes after a while.
void CALLBACK GiveUp(HWND, UINT, UINT_PTR, DWORD)
{
    if (HWND capture = ::GetCapture())
        ::PostMessageW(capture, WM_KEYDOWN, VK_ESCAPE, 0);
}

class TearOffTest : public docktest::DockingFrameTest {
protected:
    void SetUp() override
    {
        docktest::DockingFrameTest::SetUp();
        DARASetTearOffMenuManager(&tearOffs);
        CDARADockManager::s_pfnTickCount = &TearOffSteppingClock;
        ASSERT_TRUE(toolbar.Create(frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, 0xE809));
        HMENU menu = ::CreatePopupMenu();
        ::AppendMenuW(menu, MF_STRING, 0x8001, L"&Cut");
        ::AppendMenuW(menu, MF_STRING, 0x8002, L"&Copy");
        button = new CDARAToolbarMenuButton(0, menu, -1, L"&Edit");
        ::DestroyMenu(menu);
        button->SetTearOffId(kTearOffId);
        toolbar.InsertButton(button);
        toolbar.AdjustLocations();
        // The menu's toolbar stands in the top dock bar.
        toolbar.EnableDocking(CBRS_ALIGN_ANY);
        Manager()->DockControlBar(&toolbar, AFX_IDW_DOCKBAR_TOP);
        frame->RecalcLayout();
        safety = ::SetTimer(nullptr, 0, uitest::ScaledWait(10000), &GiveUp);
    }
    void TearDown() override
    {
        ::KillTimer(nullptr, safety);
        docktest::DockingFrameTest::TearDown();
        CDARADockManager::SetDockingMode(DT_STANDARD);
        CDARADockManager::s_pfnTickCount = ::GetTickCount;
        DARASetTearOffMenuManager(nullptr);
    }
    // Queues a move of the mouse to a client point of the frame, where the
    // cursor then is.
    void PostMove(CPoint client)
    {
        const CPoint screen = Screen(client.x, client.y);
        docktest::SetCursor(screen.x, screen.y);
        frame->PostMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(client.x, client.y));
    }
    CDARAPopupMenu* OpenMenu()
    {
        return button->OpenPopupMenu(&toolbar) ? button->GetPopupMenu() : nullptr;
    }
    CDARAToolBar* TornBar() const
    {
        const CObList& list = frame->GetFrameImpl().GetTearOffToolbars();
        return list.IsEmpty() ? nullptr : static_cast<CDARAToolBar*>(list.GetHead());
    }

    CDARATearOffMenuManager tearOffs{kTearOffId, kTearOffId + 15};
    CDARAToolBar toolbar;
    CDARAToolbarMenuButton* button = nullptr;
    UINT_PTR safety = 0;
};

}  // namespace

TEST_F(TearOffTest, TheFrameFollowsTheMouseAndStaysWhereTheButtonComesUp)
{
    CDARAPopupMenu* popup = OpenMenu();
    ASSERT_NE(nullptr, popup);
    const HWND hPopup = popup->GetSafeHwnd();
    PostMove(CPoint(200, 150));
    PostMove(CPoint(320, 240));
    frame->PostMessage(WM_LBUTTONUP, 0, MAKELPARAM(320, 240));
    ASSERT_TRUE(popup->TearOff(CPoint(20, 5)));

    EXPECT_FALSE(::IsWindow(hPopup)) << "the menu closes once the bar is placed";
    EXPECT_EQ(nullptr, ::GetCapture());
    CDARAToolBar* bar = TornBar();
    ASSERT_NE(nullptr, bar);
    EXPECT_EQ(kTearOffId, static_cast<UINT>(bar->GetDlgCtrlID()));
    CDARAMiniFrameWnd* mini = bar->GetParentMiniFrame(TRUE);
    ASSERT_NE(nullptr, mini);
    EXPECT_FALSE(mini->IsMoving());
    // The cursor holds the frame by the middle of its top.
    CRect window;
    mini->GetWindowRect(&window);
    const CPoint cursor = Screen(320, 240);
    EXPECT_EQ(cursor.x - window.Width() / 2, window.left);
    EXPECT_EQ(cursor.y - 5, window.top);
}

TEST_F(TearOffTest, InImmediateModeABarRestingAtTheFramesTopEdgeStaysFloatingWhereTheButtonComesUp)
{
    CDARADockManager::SetDockingMode(DT_IMMEDIATE);
    CDARAPopupMenu* popup = OpenMenu();
    ASSERT_NE(nullptr, popup);
    PostMove(CPoint(300, 200));
    for (int i = 0; i < 3; ++i)
        PostMove(CPoint(400, 10));
    frame->PostMessage(WM_LBUTTONUP, 0, MAKELPARAM(400, 10));
    ASSERT_TRUE(popup->TearOff(CPoint(20, 5)));

    CDARAToolBar* bar = TornBar();
    ASSERT_NE(nullptr, bar);
    CDARAMiniFrameWnd* mini = bar->GetParentMiniFrame(TRUE);
    ASSERT_NE(nullptr, mini);
    EXPECT_EQ(nullptr, bar->GetParentDockBar());
    EXPECT_EQ(nullptr, ::GetCapture());
    CRect window;
    mini->GetWindowRect(&window);
    const CPoint cursor = Screen(400, 10);
    EXPECT_EQ(cursor.x - window.Width() / 2, window.left);
    EXPECT_EQ(cursor.y - 5, window.top);
}

TEST_F(TearOffTest, CancellingThrowsTheBarAwayAndShowsTheMenuAgain)
{
    struct Case {
        const char* name;
        UINT message;
        WPARAM wParam;
    } const cases[] = {{"right button", WM_RBUTTONDOWN, MK_RBUTTON}, {"Escape", WM_KEYDOWN, VK_ESCAPE}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CDARAPopupMenu* popup = OpenMenu();
        ASSERT_NE(nullptr, popup);
        const HWND hPopup = popup->GetSafeHwnd();
        PostMove(CPoint(250, 200));
        // Other keys do not end the move.
        frame->PostMessage(WM_KEYDOWN, 'A', 0);
        frame->PostMessage(c.message, c.wParam, MAKELPARAM(250, 200));
        EXPECT_FALSE(popup->TearOff(CPoint(20, 5)));
        EXPECT_EQ(nullptr, TornBar());
        EXPECT_EQ(nullptr, frame->GetDescendantWindow(kTearOffId)) << "the new bar is gone";
        EXPECT_EQ(nullptr, ::GetCapture());
        ASSERT_TRUE(::IsWindow(hPopup));
        EXPECT_TRUE(::IsWindowVisible(hPopup));
        popup->SendMessage(WM_CLOSE);
    }
}

TEST_F(TearOffTest, NoTearOffWhileAnotherWindowHoldsTheMouse)
{
    CDARAPopupMenu* popup = OpenMenu();
    ASSERT_NE(nullptr, popup);
    toolbar.SetCapture();
    EXPECT_FALSE(popup->TearOff(CPoint(20, 5)));
    EXPECT_EQ(toolbar.GetSafeHwnd(), ::GetCapture());
    EXPECT_EQ(nullptr, TornBar());
    ::ReleaseCapture();
    if (::IsWindow(popup->GetSafeHwnd()))
        popup->SendMessage(WM_CLOSE);
}
