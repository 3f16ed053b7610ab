// An open popup menu under the real mouse (SendInput under Xvfb), in each
// look: the item under the pointer is drawn highlighted on the screen, and
// no tooltip repeats the item's name over the menu, nor over the menu of a
// toolbar's customize button.
#include "MenuFixture.h"

#include "tests/officeui/LookRestorer.h"
#include "tests/uisupport/DemoWindow.h"
#include "tests/uisupport/UiHarness.h"

#include "officeui/toolbars/DARAToolBar.h"
#include "officeui/visualmanagers/DARAVisualManager2003.h"
#include "officeui/visualmanagers/DARAVisualManager2007.h"
#include "officeui/visualmanagers/DARAVisualManagerXP.h"

#include <gtest/gtest.h>

#include <string>

using namespace menutest;

namespace {

void MoveMouseTo(CPoint to)
{
    INPUT input = {};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    const int w = ::GetSystemMetrics(SM_CXSCREEN), h = ::GetSystemMetrics(SM_CYSCREEN);
    input.mi.dx = ::MulDiv(to.x, 65535, w - 1);
    input.mi.dy = ::MulDiv(to.y, 65535, h - 1);
    ::SendInput(1, &input, sizeof(input));
}

bool CursorIs(CPoint at)
{
    POINT now;
    ::GetCursorPos(&now);
    return CPoint(now) == at;
}

void MoveAndWaitTo(CPoint to)
{
    MoveMouseTo(to);
    uitest::PumpUntil([&] { return CursorIs(to); });
    uitest::PumpPending();
}

// A tooltip window of this thread that shows.
bool TooltipShows()
{
    bool shows = false;
    ::EnumThreadWindows(
        ::GetCurrentThreadId(),
        [](HWND hwnd, LPARAM found) -> BOOL {
            wchar_t name[64] = {};
            ::GetClassNameW(hwnd, name, 64);
            if (::IsWindowVisible(hwnd) && std::wstring(name).find(L"tooltips_class") != std::wstring::npos)
                *reinterpret_cast<bool*>(found) = true;
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&shows));
    return shows;
}

class MenuHoverInput : public MenuTest {
protected:
    void SetUp() override
    {
        if (!uitest::RealInputAvailable())
            GTEST_SKIP() << "no display: real input needs Xvfb";
        MenuTest::SetUp();
        frame->SetWindowPos(nullptr, 20, 20, 300, 200, SWP_NOZORDER);
        frame->ShowWindow(SW_SHOW);
        frame->SetForegroundWindow();
        uitest::PumpUntil([&] { return ::GetForegroundWindow() == frame->GetSafeHwnd(); }, 2000);
        MoveAndWaitTo(CPoint(700, 500));  // away from where the menus open
    }
};

struct Look {
    const char* name;
    CRuntimeClass* look;
};
const Look kLooks[] = {{"base", RUNTIME_CLASS(CDARAVisualManager)},
                       {"XP", RUNTIME_CLASS(CDARAVisualManagerXP)},
                       {"2003", RUNTIME_CLASS(CDARAVisualManager2003)},
                       {"2007", RUNTIME_CLASS(CDARAVisualManager2007)}};

std::wstring LookName(const Look& look)
{
    return std::wstring(look.name, look.name + strlen(look.name));
}

// Moves the pointer onto the bar's second item as a person does (a popup
// takes its first move for the one that opened it) and looks at the screen:
// that row is drawn highlighted, the first row stays as it was. The picture
// is saved as `shot`.
void ExpectTheSecondItemHighlightedUnderThePointer(CDARAPopupMenuBar* bar, const std::wstring& shot)
{
    CRect item;
    bar->GetItemRect(1, &item);
    // Right of the text, inside the row: only the fill shows there.
    const CPoint probe(item.right - 6, item.CenterPoint().y);
    uitest::DibCanvas before(300, 200);
    ASSERT_TRUE(uitest::CaptureWindow(bar->GetSafeHwnd(), before, true));
    const COLORREF plain = before.Pixel(probe.x, probe.y);

    CPoint over = item.CenterPoint();
    bar->ClientToScreen(&over);
    MoveAndWaitTo(CPoint(over.x - 4, over.y));
    MoveAndWaitTo(over);
    ASSERT_TRUE(uitest::PumpUntil([&] { return bar->GetHotIndex() == 1; }, 5000))
        << "the pointer's item is not hot: " << bar->GetHotIndex();
    bar->UpdateWindow();
    uitest::DibCanvas after(300, 200);
    ASSERT_TRUE(uitest::CaptureWindow(bar->GetSafeHwnd(), after, true));
    after.SavePng(shot);
    const COLORREF hot = after.Pixel(probe.x, probe.y);
    EXPECT_NE(plain, hot) << "not highlighted: " << uitest::DescribeColor(hot);
    CRect first;
    bar->GetItemRect(0, &first);
    EXPECT_EQ(before.Pixel(probe.x, first.CenterPoint().y), after.Pixel(probe.x, first.CenterPoint().y));
}

// The pointer rests over each item of the popup's bar in turn; TRUE when a
// tooltip shows over any (its delay is made 1 ms, so one would show at once).
// Items from `first` on; `hovered` counts those that the menu took as
// under the pointer.
bool ATipShowsOverAnItem(CDARAPopupMenuBar* bar, int first, int& hovered)
{
    hovered = 0;
    if (CToolTipCtrl* tip = bar->GetToolTip())
        tip->SetDelayTime(TTDT_INITIAL, 1);
    for (int i = first; i < bar->GetCount(); ++i) {
        const CDARAToolbarButton* item = bar->GetButton(i);
        if (!item || item->IsSeparator())
            continue;
        CRect rect;
        bar->GetItemRect(i, &rect);
        CPoint over = rect.CenterPoint();
        bar->ClientToScreen(&over);
        MoveAndWaitTo(CPoint(over.x - 4, over.y));
        MoveAndWaitTo(over);
        if (uitest::PumpUntil([&] { return bar->GetHotIndex() == i; }, 3000))
            ++hovered;
        if (uitest::PumpUntil(TooltipShows, 1500))
            return true;
    }
    return false;
}

TEST_F(MenuHoverInput, TheItemUnderThePointerIsHighlightedAndNoTipRepeatsItsName)
{
    for (const Look& c : kLooks) {
        SCOPED_TRACE(c.name);
        LookRestorer look(c.look);
        CDARAPopupMenu* popup = Open(MakeMenu({{L"&New message", ID_FIRST}, {L"&Open message", ID_FIRST + 1},
                                               {L"&Delete message", ID_FIRST + 2}}),
                                     100, 100);
        ASSERT_NE(nullptr, popup);
        const HWND popupWnd = popup->GetSafeHwnd();
        CDARAPopupMenuBar* bar = popup->GetMenuBar();
        popup->UpdateWindow();
        bar->UpdateWindow();
        if (CToolTipCtrl* tip = bar->GetToolTip())
            tip->SetDelayTime(TTDT_INITIAL, 1);

        ExpectTheSecondItemHighlightedUnderThePointer(bar, L"menu_hover_" + LookName(c));

        // The tooltip would show at once (its delay is 1 ms): none comes.
        EXPECT_FALSE(uitest::PumpUntil(TooltipShows, 1500)) << "a tooltip shows over the menu";

        MoveMouseTo(CPoint(700, 500));
        uitest::PumpPending();
        if (::IsWindow(popupWnd))
            ::DestroyWindow(popupWnd);
        uitest::PumpPending();
    }
}

}  // namespace

namespace {

// The toolbar's customize button opens a menu of its hidden buttons, the
// add-or-remove item and the customize command: in no look does the pointer
// over one of them bring up a tooltip with the item's own name.
TEST_F(MenuHoverInput, NoTipRepeatsAnItemsNameInTheCustomizeButtonsMenu)
{
    CDARAToolBar bar;
    ASSERT_TRUE(bar.Create(frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, 0x9401));
    for (UINT i = 0; i < 6; ++i)
        bar.InsertButton(CDARAToolbarButton(ID_FIRST + 0x40 + i, -1, L"Hidden item"));
    bar.ShowCustomizeButton(TRUE, ID_FIRST + 0x50, L"Customize...");
    CDARACustomizeButton* chevron = bar.GetCustomizeButton();
    ASSERT_NE(nullptr, chevron);
    for (const Look& c : kLooks) {
        SCOPED_TRACE(c.name);
        LookRestorer look(c.look);
        // Too narrow for its buttons: the customize button lists the rest.
        // (A new look fits the bar to its buttons again: narrowed after it.)
        bar.MoveWindow(CRect(0, 0, 90, 30));
        bar.AdjustLayout();
        bar.MoveWindow(CRect(0, 0, 90, 30));
        bar.AdjustLocations();
        bar.UpdateWindow();
        ASSERT_TRUE(chevron->OnClick(&bar, FALSE));
        CDARAToolbarMenuButton* menu = chevron->GetMenuButton();
        ASSERT_TRUE(menu && menu->GetPopupMenu());
        CDARAPopupMenu* popup = menu->GetPopupMenu();
        const HWND popupWnd = popup->GetSafeHwnd();
        CDARAPopupMenuBar* items = popup->GetMenuBar();
        ASSERT_GE(items->GetCount(), 2) << "hidden buttons and the customize command";
        popup->UpdateWindow();
        // The items of the customize button's own, after the hidden buttons
        // (plain commands, as in any menu) and their separator.
        int first = items->GetCount();
        while (first > 0 && !items->GetButton(first - 1)->IsSeparator())
            --first;
        const int shown = items->GetCount() - first;
        ASSERT_GE(shown, 1);
        int hovered = 0;
        EXPECT_FALSE(ATipShowsOverAnItem(items, first, hovered)) << "a tooltip shows over the customize button's menu";
        EXPECT_EQ(shown, hovered) << "the pointer did not reach every item";

        MoveMouseTo(CPoint(700, 500));
        uitest::PumpPending();
        if (::IsWindow(popupWnd))
            ::DestroyWindow(popupWnd);
        uitest::PumpPending();
    }
    bar.DestroyWindow();
}

}  // namespace

namespace {

// Opens the bar's first menu with a real click and moves the pointer onto
// its second item, in each look: that item is drawn highlighted.
void ExpectTheMenusHoveredItemHighlighted(CDARAMenuBar& menuBar)
{
    for (const Look& c : kLooks) {
        SCOPED_TRACE(c.name);
        LookRestorer look(c.look);
        menuBar.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        CDARAToolbarMenuButton* file = DYNAMIC_DOWNCAST(CDARAToolbarMenuButton, menuBar.GetButton(0));
        ASSERT_NE(nullptr, file);
        CRect fileRect = file->m_rect;
        menuBar.ClientToScreen(&fileRect);
        MoveAndWaitTo(fileRect.CenterPoint());
        uitest::SendMouseClick(fileRect.CenterPoint());
        ASSERT_TRUE(uitest::PumpUntil([&] { return file->GetPopupMenu() && file->GetPopupMenu()->IsWindowVisible(); }));
        CDARAPopupMenu* popup = file->GetPopupMenu();
        const HWND popupWnd = popup->GetSafeHwnd();
        CDARAPopupMenuBar* items = popup->GetMenuBar();
        popup->UpdateWindow();
        items->UpdateWindow();

        ExpectTheSecondItemHighlightedUnderThePointer(items, L"menubar_hover_" + LookName(c));

        MoveMouseTo(CPoint(700, 500));
        uitest::PumpPending();
        if (::IsWindow(popupWnd))
            ::DestroyWindow(popupWnd);
        uitest::PumpPending();
    }
}

// As a program has it: a menu bar in its frame, menus with their shadows
// (the library's default), opened by a real click on the bar.
class MenuBarHoverInput : public MenuBarTest {
protected:
    void SetUp() override
    {
        if (!uitest::RealInputAvailable())
            GTEST_SKIP() << "no display: real input needs Xvfb";
        MenuBarTest::SetUp();
        CDARAMenuBar::EnableMenuShadows(TRUE);
        frame->SetWindowPos(nullptr, 20, 20, 520, 200, SWP_NOZORDER);
        frame->ShowWindow(SW_SHOW);
        frame->SetForegroundWindow();
        uitest::PumpUntil([&] { return ::GetForegroundWindow() == frame->GetSafeHwnd(); }, 2000);
        MoveAndWaitTo(CPoint(700, 500));
    }
};

TEST_F(MenuBarHoverInput, AMenuOpenedFromTheBarHighlightsTheItemUnderThePointer)
{
    ExpectTheMenusHoveredItemHighlighted(*bar);
}

// The same bar in a plain window of the program's own, as the showcases
// have it, with no frame of the library around it.
TEST_F(MenuBarHoverInput, AMenuOfABarInAPlainWindowHighlightsTheItemUnderThePointer)
{
    HWND plain = uitest::MakeDemoWindow(::GetModuleHandleW(nullptr), ::DefWindowProcW, L"GwMenuHoverPlain", L"",
                                        520, 200, WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN,
                                        reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1));
    ASSERT_NE(nullptr, plain);
    ::SetForegroundWindow(plain);
    CDARAMenuBar plainBar;
    ASSERT_TRUE(plainBar.Create(CWnd::FromHandle(plain), WS_CHILD | WS_VISIBLE | CBRS_TOP));
    plainBar.MoveWindow(CRect(0, 0, 500, 24));
    plainBar.BuildFromMenu(main, TRUE, TRUE);
    plainBar.MoveWindow(CRect(0, 0, 500, 24));
    plainBar.AdjustLocations();
    ExpectTheMenusHoveredItemHighlighted(plainBar);
    plainBar.DestroyWindow();
    ::DestroyWindow(plain);
}

}  // namespace
