// What a person sees of opened popups (real input under Xvfb, read back from
// the screen): the key a menu item's caption names, the soft shadow of the
// gradient looks, and the customize entry of a toolbar's expand menu.
#include "BarHost.h"
#include "BarsTestApp.h"
#include "CommandFrame.h"
#include "UiHarness.h"
#include "cmdbars/bars/CommandBars.h"
#include "cmdbars/bars/CommandBarsOptions.h"
#include "cmdbars/bars/Control.h"
#include "cmdbars/bars/Controls.h"
#include "cmdbars/bars/PaintManager.h"
#include "cmdbars/bars/PopupBar.h"
#include "cmdbars/bars/Shadow.h"
#include "cmdbars/common/MouseTracker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>

namespace {

CTKPPopupBar* OpenedBy(CTKPControl* control)
{
    return DYNAMIC_DOWNCAST(CTKPPopupBar, control->GetCommandBar());
}

bool IsShown(CTKPCommandBar* popup)
{
    return popup && popup->GetSafeHwnd() && popup->IsWindowVisible();
}

// The screen inside the rectangle (screen coordinates).
struct ScreenArea {
    explicit ScreenArea(const CRect& rect) : area(rect), canvas(rect.Width(), rect.Height())
    {
        HDC screen = ::GetDC(nullptr);
        ::BitBlt(canvas.Dc(), 0, 0, rect.Width(), rect.Height(), screen, rect.left, rect.top, SRCCOPY);
        ::ReleaseDC(nullptr, screen);
        ::GdiFlush();
    }
    COLORREF At(CPoint screen) const { return canvas.Pixel(screen.x - area.left, screen.y - area.top); }
    // Pixels inside the rectangle that stand out from its commonest colour
    // (the face behind the text): text.
    int Ink(const CRect& rect) const
    {
        std::map<COLORREF, int> counts;
        for (int y = rect.top; y < rect.bottom; ++y)
            for (int x = rect.left; x < rect.right; ++x)
                ++counts[At(CPoint(x, y))];
        if (counts.empty())
            return 0;
        const COLORREF face =
            std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) { return a.second < b.second; })->first;
        int ink = 0;
        for (const auto& [color, count] : counts) {
            const int distance = std::abs(GetRValue(color) - GetRValue(face)) +
                                 std::abs(GetGValue(color) - GetGValue(face)) +
                                 std::abs(GetBValue(color) - GetBValue(face));
            if (distance > 150)
                ink += count;
        }
        return ink;
    }
    CRect area;
    uitest::DibCanvas canvas;
};

CRect ScreenRectOf(CTKPCommandBar* bar, CTKPControl* control)
{
    CRect rect = control->GetRect();
    bar->ClientToScreen(&rect);
    return rect;
}

// A shown frame in the theme, active so that keys reach it.
struct LooksFrame {
    explicit LooksFrame(int theme)
    {
        BarsApp();
        CTKPBarPaintManager::SetTheme(theme);
        frame = new CCommandFrame(CRect(100, 100, 600, 420));
        frame->ShowWindow(SW_SHOW);
        frame->SetForegroundWindow();
        uitest::PumpUntil([&] { return ::GetActiveWindow() == frame->GetSafeHwnd(); }, 2000);
        uitest::PumpPending();
    }
    ~LooksFrame()
    {
        if (CTKPMouseTracker* tracker = CTKPMouseTracker::GetIfAny())
            tracker->CloseAllTracking();
        delete frame;
        CTKPBarPaintManager::SetTheme(0);
    }
    // Opens the File menu with Alt and Down, as a person does.
    CTKPPopupBar* OpenFileMenu()
    {
        uitest::SendKeyPress(VK_MENU);
        if (!uitest::PumpUntil([&] { return frame->menuBar->m_nTrackingMode == 1; }, 5000))
            return nullptr;
        uitest::SendKeyPress(VK_DOWN);
        CTKPPopupBar* popup = OpenedBy(frame->menuBar->GetControls()->GetAt(0));
        if (!uitest::PumpUntil([&] { return IsShown(popup); }, 5000))
            return nullptr;
        uitest::PumpPending();
        popup->UpdateWindow();
        return popup;
    }
    CCommandFrame* frame = nullptr;
};

}  // namespace

TEST(PopupRealInput, AMenuItemShowsTheKeyTheShortcutTableGives)
{
    if (!uitest::RealInputAvailable())
        GTEST_SKIP() << "no display: real input needs Xvfb";
    // "&New\tCtrl+N": the table decides, not the caption. Without a key in it
    // the item shows none; with Ctrl+N in it, that key.
    for (bool keyed : {false, true}) {
        LooksFrame f(0);
        if (keyed) {
            ACCEL record{FVIRTKEY | FCONTROL, 'N', 57600};
            f.frame->GetCommandBars()->shortcuts->SetAccelerators(&record, 1);
        }
        CTKPPopupBar* popup = f.OpenFileMenu();
        ASSERT_TRUE(popup) << keyed;
        CTKPControl* item = popup->GetControls()->GetAt(0);
        EXPECT_EQ(item->GetShortcutText(), keyed ? CString(L"Ctrl+N") : CString()) << keyed;
        // On the screen: the right part of the item's row, where the key text
        // goes; "Exit" below it names no key and has none there.
        const CRect row = ScreenRectOf(popup, item);
        const CRect exitRow = ScreenRectOf(popup, popup->GetControls()->GetAt(1));
        ScreenArea screen(CRect(row.left, row.top, row.right, exitRow.bottom));
        const int keyLeft = row.left + row.Width() * 3 / 5;
        EXPECT_EQ(screen.Ink(CRect(keyLeft, row.top, row.right - 2, row.bottom)) > 0, keyed) << keyed;
        EXPECT_EQ(screen.Ink(CRect(keyLeft, exitRow.top, exitRow.right - 2, exitRow.bottom)), 0) << keyed;
    }
}

TEST(PopupRealInput, GradientLooksCastASoftShadowOverWhatLiesBelow)
{
    if (!uitest::RealInputAvailable())
        GTEST_SKIP() << "no display: real input needs Xvfb";
    for (int theme : {1, 2, 4}) {
        LooksFrame f(theme);
        CTKPPopupBar* popup = f.OpenFileMenu();
        ASSERT_TRUE(popup) << theme;
        CRect window;
        popup->GetWindowRect(&window);
        ASSERT_TRUE(uitest::PumpUntil([] { return CTKPShadowManager::Get().shadows.GetCount() >= 2; }, 5000)) << theme;
        uitest::PumpPending();
        // Below the popup's middle: the bottom shadow over the frame's view.
        const CPoint under(window.CenterPoint().x, window.bottom + 1);
        const CPoint beside(window.CenterPoint().x, window.bottom + 12);
        ScreenArea screen(CRect(under.x - 1, window.bottom, under.x + 1, beside.y + 1));
        // For people to look at: the open menu and its shadow.
        ScreenArea(CRect(window.left - 20, window.top - 30, window.right + 30, window.bottom + 30))
            .canvas.SavePng(L"tkbars-popup-shadow-" + std::to_wstring(theme));
        const COLORREF shade = screen.At(under), view = screen.At(beside);
        const int shadeSum = GetRValue(shade) + GetGValue(shade) + GetBValue(shade);
        const int viewSum = GetRValue(view) + GetGValue(view) + GetBValue(view);
        // Darker than the view, but the view shows through: not a black strip.
        EXPECT_LT(shadeSum, viewSum) << theme << " " << uitest::DescribeColor(shade);
        EXPECT_GT(shadeSum, viewSum / 3) << theme << " " << uitest::DescribeColor(shade);
    }
}

// The customize entry takes its caption from the program's string 35001.
TEST(PopupRealInput, TheExpandMenusCustomizeEntryHasItsCaption)
{
    if (!uitest::RealInputAvailable())
        GTEST_SKIP() << "no display: real input needs Xvfb";
    LooksFrame f(0);
    CTKPCommandBars* bars = f.frame->GetCommandBars();
    bars->customizable = TRUE;
    CTKPToolBar* bar = f.frame->toolBar;
    bar->LoadToolBar(9016);
    f.frame->RecalcLayout();
    uitest::PumpPending();
    CTKPControl* expand = bar->GetControls()->FindControl(9400);
    ASSERT_TRUE(expand);
    ASSERT_TRUE(expand->IsVisible());
    uitest::SendMouseClick(ScreenRectOf(bar, expand).CenterPoint());
    ASSERT_TRUE(uitest::PumpUntil([&] { return IsShown(expand->GetCommandBar()); }, 5000));
    CTKPCommandBar* menu = expand->GetCommandBar();
    CTKPControls* entries = menu->GetControls();
    CTKPControl* addRemove = entries->GetAt(entries->GetCount() - 1);
    uitest::SendMouseClick(ScreenRectOf(menu, addRemove).CenterPoint());
    ASSERT_TRUE(uitest::PumpUntil([&] { return IsShown(addRemove->GetCommandBar()); }, 5000));
    CTKPCommandBar* list = addRemove->GetCommandBar();
    uitest::PumpPending();
    list->UpdateWindow();
    CTKPControl* customize = list->GetControls()->GetAt(list->GetControls()->GetCount() - 1);
    EXPECT_EQ(customize->GetID(), 35001);
    EXPECT_EQ(customize->GetCaption(), CString(L"&Customize..."));
    const CRect row = ScreenRectOf(list, customize);
    ScreenArea screen(row);
    EXPECT_GT(screen.Ink(CRect(row.left + row.Width() / 4, row.top, row.right - 2, row.bottom)), 0);
}
