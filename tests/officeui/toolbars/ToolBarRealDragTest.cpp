// Customizing toolbars with the real mouse and keyboard under Xvfb: an
// Alt+drag moves a button without the customization sheet, pushing a button
// 10 pixels onto its own right half starts a group before it, and a combo
// button's right edge dragged makes it wider. The input is fed step by step
// from a thread timer, so that it arrives while the drag's own loop runs.
#include "ToolbarFixtures.h"
#include "toolbar_tests_res.h"

#include "officeui/toolbars/DARACommandImageMap.h"
#include "officeui/toolbars/DARAToolbarComboBoxButton.h"

#include "UiHarness.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// Plays a scripted drag into a live toolbar through the system's input queue and checks the button
// order or width that results. RunDrag fills the global step list and starts a timer, each tick
// runs one step, and the test pumps messages until the list is used up and the left button is up.
// The list and its index are shared, so only one drag can run at a time. Points are screen
// coordinates taken from the current layout, so the bar must be placed before a drag is built.
std::vector<std::function<void()>> g_steps;
// Index of the step to run next. It equals the size of the list once the last step has been
// started.
size_t g_next = 0;

// Runs one step per tick. The tick after the last step finds nothing left and only stops the
// timer, using the id passed in because the timer belongs to no window.
void CALLBACK NextStep(HWND, UINT, UINT_PTR id, DWORD)
{
    if (g_next >= g_steps.size()) {
        ::KillTimer(nullptr, id);
        return;
    }
    // The index moves on before the step is called, so a tick that arrives while the step is still
    // running takes the following step and does not repeat this one.
    g_steps[g_next++]();
}

// Sends a button event without coordinates, so it acts wherever the cursor is at that moment.
void Mouse(DWORD flags)
{
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = flags;
    ::SendInput(1, &input, sizeof(input));
}

// A real move to the screen point (absolute, normalised as the input
// path maps it back to pixels).
void MoveTo(CPoint screen)
{
    const int w = ::GetSystemMetrics(SM_CXSCREEN), h = ::GetSystemMetrics(SM_CYSCREEN);
    INPUT input{};
    input.type = INPUT_MOUSE;
    // The division rounds up so that mapping back gives the same pixel. On a screen 1920 wide, x =
    // 100 becomes 3414, which maps back to 100; rounded down, 3413 would land on 99.
    input.mi.dx = (screen.x * 65536 + w - 1) / w;
    input.mi.dy = (screen.y * 65536 + h - 1) / h;
    input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    ::SendInput(1, &input, sizeof(input));
}

void Key(WORD vk, bool up)
{
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = vk;
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    ::SendInput(1, &input, sizeof(input));
}

// Press at `from`, move in small steps to `to`, release; Alt held around
// it when asked.
void RunDrag(CPoint from, CPoint to, bool alt)
{
    // Replacing the list drops what an earlier drag left in it, and the index has to start again
    // with it.
    g_steps.clear();
    g_next = 0;
    // The points are captured by value, because the step runs from the timer after RunDrag has
    // returned.
    g_steps.push_back([=] {
        ::SetCursorPos(from.x, from.y);
        MoveTo(from);
    });
    if (alt)
        g_steps.push_back([] { Key(VK_MENU, false); });
    // Alt goes down one step earlier, so it is already held when the press arrives.
    g_steps.push_back([] { Mouse(MOUSEEVENTF_LEFTDOWN); });
    const int steps = 6;
    for (int i = 1; i <= steps; ++i) {
        // Multiplying before dividing makes the last step land exactly on the target. A distance
        // of 10 gives offsets 1, 3, 5, 6, 8 and 10.
        const CPoint at(from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps);
        g_steps.push_back([=] { MoveTo(at); });
    }
    g_steps.push_back([] { Mouse(MOUSEEVENTF_LEFTUP); });
    // Alt is let go last, so it is still held when the button is released. That makes 11 steps
    // with Alt and 9 without, well under a second at 60 ms each.
    if (alt)
        g_steps.push_back([] { Key(VK_MENU, true); });
    ::SetTimer(nullptr, 0, 60, NextStep);
}

// Shows a real frame with a loaded bar, since real input reaches only windows on the screen.
// Without a display the tests are skipped.
class ToolBarRealDrag : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!uitest::RealInputAvailable())
            GTEST_SKIP() << "no display: real input needs Xvfb";
        // OLE drag and drop needs OLE initialised on the thread that runs it.
        AfxOleInit();
        CDARAToolBar::s_commandImages.clear();
        GetCommandImageMap().RemoveAll();
        frame.MoveWindow(40, 40, 460, 200);
        frame.ShowWindow(SW_SHOW);
        frame.SetForegroundWindow();
        ASSERT_TRUE(bar.Create(&frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, 100));
        ASSERT_TRUE(bar.LoadToolBar(IDR_TEST_TOOLBAR));
        Place();
        // Keyboard input goes to the active window, so the test waits up to two seconds for the
        // frame to become active before any drag begins.
        uitest::PumpUntil([&] { return ::GetActiveWindow() == frame.GetSafeHwnd(); }, 2000);
    }
    void TearDown() override
    {
        CDARAToolBar::s_bAltDragAllowed = FALSE;
        CDARAToolBar::SwitchCustomizeMode(FALSE);
        // TearDown also runs after a skip, when the bar was never created.
        if (bar.GetSafeHwnd())
            bar.DestroyWindow();
        CDARAToolBar::s_images.Clear();
        CDARAToolBar::s_commandImages.clear();
    }
    // Measures and lays out the bar again, then paints it at once. Item rectangles taken earlier
    // no longer count after this.
    void Place()
    {
        const CSize size = bar.CalcFixedLayout(FALSE, TRUE);
        bar.SetWindowPos(nullptr, 0, 0, 400, size.cy, SWP_NOZORDER | SWP_NOACTIVATE);
        bar.AdjustLocations();
        bar.UpdateWindow();
    }
    CPoint Screen(CPoint client)
    {
        bar.ClientToScreen(&client);
        return client;
    }
    CRect Item(int index)
    {
        CRect rect;
        bar.GetItemRect(index, &rect);
        return rect;
    }
    // Starting the last step is not enough: the system must also report the left button as up,
    // which the high bit of the key state tells.
    bool Finished() { return g_next >= g_steps.size() && !(::GetAsyncKeyState(VK_LBUTTON) & 0x8000); }

    CTestFrame frame;
    CDARAToolBar bar;
};

TEST_F(ToolBarRealDrag, AltDragMovesAButtonWithoutTheSheet)
{
    CDARAToolBar::s_bAltDragAllowed = TRUE;
    // The drop point lies 3 pixels inside Bold's right edge, so in its right half, and New is put
    // after Bold.
    const CRect bold = Item(4);
    RunDrag(Screen(Item(0).CenterPoint()), Screen(CPoint(bold.right - 3, bold.CenterPoint().y)), true);
    ASSERT_TRUE(uitest::PumpUntil([&] { return Finished() && !CDARAToolBar::s_bCustomizing; }, 15000));
    // The new order may arrive a little after customizing ends, so it gets its own wait. A timeout
    // here is reported by the comparison below.
    uitest::PumpUntil([&] { return ButtonIds(bar).front() != ID_TEST_NEW; }, 3000);
    EXPECT_EQ(ButtonIds(bar), (std::vector<UINT>{ID_TEST_OPEN, 0, ID_TEST_SAVE, ID_TEST_BOLD, ID_TEST_NEW}));
    EXPECT_FALSE(CDARAToolBar::s_bAltDragging) << "the quick customization ended";
    EXPECT_EQ(CDARAToolBar::s_pCustomizeSelBar, nullptr);
}

TEST_F(ToolBarRealDrag, WithoutAltAPressIsAClickNotADrag)
{
    CDARAToolBar::s_bAltDragAllowed = FALSE;
    const CRect bold = Item(4);
    // The path is the same as in the Alt test, so the missing Alt and the switched-off permission
    // are what make the difference.
    RunDrag(Screen(Item(0).CenterPoint()), Screen(CPoint(bold.right - 3, bold.CenterPoint().y)), false);
    ASSERT_TRUE(uitest::PumpUntil([&] { return Finished(); }, 15000));
    // Messages still queued are handled first, so a command sent late would be recorded before the
    // check.
    uitest::PumpPending();
    EXPECT_EQ(ButtonIds(bar), (std::vector<UINT>{ID_TEST_NEW, ID_TEST_OPEN, 0, ID_TEST_SAVE, ID_TEST_BOLD}));
    EXPECT_TRUE(frame.m_commands.empty()) << "released elsewhere: no command";
}

TEST_F(ToolBarRealDrag, PushingAButtonTenPixelsOnItselfStartsAGroup)
{
    CDARAToolBar::SwitchCustomizeMode(TRUE);
    Place();
    // Starting 5 pixels left of the centre and ending 5 right of it gives a push of 10 pixels that
    // stays on the same button and ends in its right half.
    const CPoint start(Item(1).CenterPoint().x - 5, Item(1).CenterPoint().y);
    RunDrag(Screen(start), Screen(CPoint(start.x + 10, start.y)), false);
    // The new separator raises the count from five to six, which is the sign that the push took
    // effect.
    ASSERT_TRUE(uitest::PumpUntil([&] { return Finished() && ButtonIds(bar).size() == 6; }, 15000));
    EXPECT_EQ(ButtonIds(bar), (std::vector<UINT>{ID_TEST_NEW, 0, ID_TEST_OPEN, 0, ID_TEST_SAVE, ID_TEST_BOLD}));
}

TEST_F(ToolBarRealDrag, ComboButtonEdgeDraggedMakesItWider)
{
    auto* combo = new CDARAToolbarComboBoxButton(ID_TEST_NOTEXT, -1, CBS_DROPDOWNLIST, 100);
    ASSERT_EQ(bar.InsertButton(combo, 0), 0);
    CDARAToolBar::SwitchCustomizeMode(TRUE);
    Place();
    const int width = combo->m_iWidth;
    const CRect rect = Item(0);
    // Two pixels inside the right edge is where the press takes hold of the edge and not of the
    // whole button.
    const CPoint grab(rect.right - 2, rect.CenterPoint().y);
    RunDrag(Screen(grab), Screen(CPoint(grab.x + 30, grab.y)), false);
    ASSERT_TRUE(uitest::PumpUntil([&] { return Finished() && combo->m_iWidth != width; }, 15000));
    // The new width runs from the button's left edge to the release point, so the 2 pixels of the
    // grab are not added back: a rectangle 100 wide would end at 98 + 30 = 128.
    EXPECT_EQ(combo->m_iWidth, grab.x + 30 - rect.left);
}

}  // namespace
