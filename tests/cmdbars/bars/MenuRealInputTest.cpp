// The menu bar worked through the real input path under Xvfb: Alt and the
// arrows reach it through the thread's keyboard hook, clicks through the
// mouse, and the chosen command arrives at the frame; a toolbar combo box's
// list opened and closed by real clicks.
#include "BarsTestApp.h"
#include "CommandFrame.h"
#include "UiHarness.h"
#include "cmdbars/bars/CommandBars.h"
#include "cmdbars/bars/Control.h"
#include "cmdbars/bars/ControlComboBox.h"
#include "cmdbars/bars/Controls.h"
#include "cmdbars/bars/PopupBar.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

CTKPPopupBar* PopupOf(CTKPControl* control)
{
    return DYNAMIC_DOWNCAST(CTKPPopupBar, control->GetCommandBar());
}

bool IsOpen(CTKPPopupBar* popup)
{
    return popup->GetSafeHwnd() && popup->IsWindowVisible();
}

struct RealFrame {
    RealFrame()
    {
        BarsApp();
        frame.ShowWindow(SW_SHOW);
        frame.SetForegroundWindow();
        // Keys go to the active window of the thread.
        uitest::PumpUntil([&] { return ::GetActiveWindow() == frame.GetSafeHwnd(); }, 2000);
        file = frame.menuBar->GetControls()->GetAt(0);
        help = frame.menuBar->GetControls()->GetAt(1);
    }
    ~RealFrame()
    {
        if (CTKPMouseTracker* tracker = CTKPMouseTracker::GetIfAny())
            tracker->CloseAllTracking();
    }
    CPoint ScreenCentre(CTKPCommandBar* bar, CTKPControl* control)
    {
        CPoint point = control->GetRect().CenterPoint();
        bar->ClientToScreen(&point);
        return point;
    }
    CCommandFrame frame{CRect(100, 100, 500, 300)};
    CTKPControl* file = nullptr;
    CTKPControl* help = nullptr;
};

TEST(MenuRealInput, AltAndArrowsThroughTheKeyboardHook)
{
    if (!uitest::RealInputAvailable())
        GTEST_SKIP() << "no display: real input needs Xvfb";
    RealFrame r;
    uitest::SendKeyPress(VK_MENU);  // Alt alone
    ASSERT_TRUE(uitest::PumpUntil([&] { return r.frame.menuBar->m_nTrackingMode == 1; }, 5000));
    EXPECT_EQ(r.frame.menuBar->GetSelected(), 0);
    uitest::SendKeyPress(VK_DOWN);
    ASSERT_TRUE(uitest::PumpUntil([&] { return IsOpen(PopupOf(r.file)); }, 5000));
    uitest::SendKeyPress(VK_RETURN);  // &New, selected first
    EXPECT_TRUE(uitest::PumpUntil([&] { return !r.frame.commands.empty(); }, 5000));
    ASSERT_EQ(r.frame.commands.size(), 1u);
    EXPECT_EQ(r.frame.commands[0], 57600u);
    EXPECT_FALSE(PopupOf(r.file)->GetSafeHwnd());
}

TEST(MenuRealInput, ClicksOpenTheMenuAndChooseAnItem)
{
    if (!uitest::RealInputAvailable())
        GTEST_SKIP() << "no display: real input needs Xvfb";
    RealFrame r;
    uitest::SendMouseClick(r.ScreenCentre(r.frame.menuBar, r.help));
    CTKPPopupBar* popup = PopupOf(r.help);
    ASSERT_TRUE(uitest::PumpUntil([&] { return IsOpen(popup); }, 5000));
    uitest::SendMouseClick(r.ScreenCentre(popup, popup->GetControls()->GetAt(0)));  // &About
    EXPECT_TRUE(uitest::PumpUntil([&] { return !r.frame.commands.empty(); }, 5000));
    ASSERT_EQ(r.frame.commands.size(), 1u);
    EXPECT_EQ(r.frame.commands[0], 57664u);
    EXPECT_FALSE(popup->GetSafeHwnd());
}

// The menu bar as the screen shows it.
std::vector<COLORREF> ShownPixels(CWnd* bar, const CRect& clientRect)
{
    bar->RedrawWindow(nullptr, nullptr, RDW_UPDATENOW);
    uitest::PumpPending();
    CRect rect = clientRect;
    bar->ClientToScreen(&rect);
    uitest::DibCanvas canvas(rect.Width(), rect.Height());
    HDC screen = ::GetDC(nullptr);
    ::BitBlt(canvas.Dc(), 0, 0, rect.Width(), rect.Height(), screen, rect.left, rect.top, SRCCOPY);
    ::ReleaseDC(nullptr, screen);
    std::vector<COLORREF> pixels;
    for (int y = 0; y < rect.Height(); ++y)
        for (int x = 0; x < rect.Width(); ++x)
            pixels.push_back(canvas.Pixel(x, y));
    return pixels;
}

// The user's complaint: after a command chosen with the keyboard, "Help" stayed drawn hot
// until the mouse passed over it. Whatever way the menu was walked, the bar is drawn as
// before once the command has run, the mouse far away.
TEST(MenuRealInput, AfterACommandChosenWithTheKeyboardNoMenuStaysHot)
{
    if (!uitest::RealInputAvailable())
        GTEST_SKIP() << "no display: real input needs Xvfb";
    const struct {
        const char* name;
        std::vector<UINT> keys;
        UINT command;
    } cases[] = {
        {"Alt, Right, Down, Enter", {VK_MENU, VK_RIGHT, VK_DOWN, VK_RETURN}, 57664},
        {"Alt, H, Enter", {VK_MENU, 'H', VK_RETURN}, 57664},
        {"Alt, Down, Enter", {VK_MENU, VK_DOWN, VK_RETURN}, 57600},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RealFrame r;
        CRect frameRect;
        r.frame.GetWindowRect(&frameRect);
        // The pointer rests over the frame's lower part, away from the bars.
        ::SetCursorPos(frameRect.CenterPoint().x, frameRect.bottom - 20);
        uitest::PumpPending();
        const CRect file = r.file->GetRect(), help = r.help->GetRect();
        CRect items;
        items.UnionRect(&file, &help);
        const std::vector<COLORREF> before = ShownPixels(r.frame.menuBar, items);
        for (UINT key : c.keys)
            uitest::SendKeyPress(key);
        ASSERT_TRUE(uitest::PumpUntil([&] { return !r.frame.commands.empty(); }, 5000));
        EXPECT_EQ(c.command, r.frame.commands[0]);
        uitest::PumpUntil([&] { return r.frame.menuBar->m_nTrackingMode == 0; }, 2000);
        EXPECT_TRUE(before == ShownPixels(r.frame.menuBar, items)) << "a menu is still drawn hot";
        EXPECT_EQ(-1, r.frame.menuBar->GetSelected());
    }
}

}  // namespace

namespace {

TEST(ComboRealInput, AClickOnTheBoxOpensItsListAndAClickElsewhereClosesIt)
{
    if (!uitest::RealInputAvailable())
        GTEST_SKIP() << "no display: real input needs Xvfb";
    RealFrame r;
    auto* combo = new CTKPControlComboBox;
    for (LPCWSTR item : {L"one", L"two", L"three"})
        combo->AddString(item);
    combo->SetCurSel(0);
    r.frame.toolBar->GetControls()->AddControl(combo);
    r.frame.RecalcLayout();
    uitest::PumpPending();
    CPoint box = r.ScreenCentre(r.frame.toolBar, combo);
    uitest::SendMouseClick(box);
    ASSERT_TRUE(uitest::PumpUntil([&] { return combo->IsPopupOpen(); }, 5000));
    // A second click on the box closes the list it opened (and does not
    // open it again).
    uitest::SendMouseClick(box);
    ASSERT_TRUE(uitest::PumpUntil([&] { return !combo->IsPopupOpen(); }, 5000));
    uitest::PumpPending();
    EXPECT_FALSE(combo->IsPopupOpen());
    // Open again, then click on the frame's empty client area.
    uitest::SendMouseClick(box);
    ASSERT_TRUE(uitest::PumpUntil([&] { return combo->IsPopupOpen(); }, 5000));
    CRect client;
    r.frame.GetClientRect(&client);
    CPoint empty(client.right - 10, client.bottom - 40);
    r.frame.ClientToScreen(&empty);
    uitest::SendMouseClick(empty);
    EXPECT_TRUE(uitest::PumpUntil([&] { return !combo->IsPopupOpen(); }, 5000));
    EXPECT_FALSE(combo->GetList()->IsWindowVisible());
    EXPECT_EQ(combo->GetCurSel(), 0);
}

}  // namespace
