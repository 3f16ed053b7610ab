// Popup menus in real windows: the bar's items from a menu, placement at a
// fixed work area, scrolling a too-tall menu, and the keys through a chain
// of nested popups.
#include "MenuFixture.h"

#include "officeui/frames/DARAFrameImpl.h"
#include "officeui/toolbars/DARACommandUsage.h"
#include "tests/uisupport/UiHarness.h"

#include <gtest/gtest.h>

using namespace menutest;

namespace {

std::vector<UINT> Ids(CDARAPopupMenuBar* bar)
{
    std::vector<UINT> ids;
    for (int i = 0; i < bar->GetCount(); ++i)
        ids.push_back(bar->GetButton(i)->IsSeparator() ? 0 : bar->GetButton(i)->m_nID);
    return ids;
}

CRect Window(CWnd* wnd)
{
    CRect rect;
    wnd->GetWindowRect(&rect);
    return rect;
}

HMENU NumberedMenu(int count)
{
    HMENU menu = ::CreatePopupMenu();
    for (int i = 0; i < count; ++i) {
        CString text;
        text.Format(L"Item %d", i);
        ::AppendMenuW(menu, MF_STRING, ID_FIRST + i, text);
    }
    return menu;
}

using PopupMenuTest = MenuTest;

TEST_F(PopupMenuTest, SeparatorsOnlyBetweenItems)
{
    CDARAPopupMenu* popup = Open(MakeMenu({{nullptr, 0},
                                           {L"A", ID_FIRST},
                                           {nullptr, 0},
                                           {nullptr, 0},
                                           {L"B", ID_FIRST + 1},
                                           {nullptr, 0}}),
                                 100, 100);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(Ids(popup->GetMenuBar()), (std::vector<UINT>{ID_FIRST, 0, ID_FIRST + 1}));
    popup->DestroyWindow();
}

TEST_F(PopupMenuTest, EmptyBarMeasuresItsBase)
{
    CDARAPopupMenu* popup = Open(::CreatePopupMenu(), 100, 100);
    ASSERT_NE(popup, nullptr);
    CDARAPopupMenuBar* bar = popup->GetMenuBar();
    // The base 50 x 20 plus 2, within the bar's width limits.
    struct Case {
        int minWidth, maxWidth;
        CSize size;
    };
    const Case cases[] = {{-1, -1, CSize(52, 22)}, {120, -1, CSize(120, 22)}, {-1, 40, CSize(40, 22)}};
    for (const Case& c : cases) {
        bar->m_iMinWidth = c.minWidth;
        bar->m_iMaxWidth = c.maxWidth;
        EXPECT_EQ(bar->CalcSize(TRUE), c.size) << c.minWidth << " " << c.maxWidth;
        EXPECT_EQ(bar->GetColumnEdges(), std::vector<int>{c.size.cx}) << "one column as wide as the bar";
    }
    popup->DestroyWindow();
}

TEST_F(PopupMenuTest, ASeparatorBeforeHiddenCommandsStays)
{
    CDARAToolBar::SetBasicCommands({ID_FIRST});
    CDARAToolBar::GetCommandUsage().Reset();
    CDARAMenuBar::SetRecentlyUsedMenus(TRUE);
    HMENU menu = MakeMenu({{L"&Basic", ID_FIRST}, {nullptr, 0}, {L"&Hidden", ID_FIRST + 1}});
    CDARAToolbarMenuButton parent(0, menu, -1, L"&Menu");
    ::DestroyMenu(menu);
    CDARAToolBar toolbar;
    ASSERT_TRUE(toolbar.Create(frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, 0xE805));
    toolbar.InsertButton(&parent);
    toolbar.AdjustLocations();
    ASSERT_TRUE(parent.OpenPopupMenu(&toolbar));
    CDARAPopupMenuBar* bar = parent.GetPopupMenu()->GetMenuBar();
    // The basic command, the separator the menu has after it, the show-all row.
    ASSERT_EQ(bar->GetCount(), 3);
    EXPECT_EQ(bar->GetButton(0)->m_nID, ID_FIRST);
    EXPECT_TRUE(bar->GetButton(1)->IsSeparator());
    EXPECT_TRUE(DYNAMIC_DOWNCAST(CDARAShowAllButton, bar->GetButton(2)) != nullptr);
    parent.GetPopupMenu()->DestroyWindow();
    toolbar.RemoveAllButtons();
    CDARAToolBar::SetBasicCommands({});
    CDARAMenuBar::SetRecentlyUsedMenus(FALSE);
}

// A frame that records the menus it is told of.
class InitMenuFrame : public MenuFrame {
public:
    std::vector<WPARAM> m_initMenus;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_INITMENUPOPUP)
            m_initMenus.push_back(wParam);
        return MenuFrame::WindowProc(message, wParam, lParam);
    }
};

TEST_F(PopupMenuTest, WithoutAMessageWindowTheActiveInPlaceFrameHearsOfTheMenu)
{
    InitMenuFrame inPlace;
    ASSERT_TRUE(inPlace.GetSafeHwnd());
    CDARAFrameImpl::SetTopLevelFrameOverride(&inPlace);
    HMENU menu = MakeMenu({{L"A", ID_FIRST}});
    auto* popup = new CDARAPopupMenu;
    const BOOL created = popup->Create(frame, 100, 100, menu, FALSE, FALSE);
    EXPECT_TRUE(created);
    EXPECT_EQ(inPlace.m_initMenus.size(), 1u) << "the in-place frame stands for the frame";
    if (created)
        popup->DestroyWindow();
    CDARAFrameImpl::SetTopLevelFrameOverride(nullptr);
}

TEST_F(PopupMenuTest, ItemsWithoutHandlerGoGreyOnlyWhenTheFrameGreysItsMenus)
{
    constexpr UINT kUnhandled = 0x9100;
    // The popup is the frame its items are updated against; neither it nor
    // the frame (told of the menu first) greys menus from the start.
    frame->m_bAutoMenuEnable = FALSE;
    auto* popup = new CDARAPopupMenu;
    popup->m_bAutoMenuEnable = FALSE;
    ASSERT_TRUE(popup->Create(frame, 100, 100, MakeMenu({{L"Handled", ID_FIRST}, {L"Unhandled", kUnhandled}}), FALSE,
                              TRUE));
    CDARAPopupMenuBar* bar = popup->GetMenuBar();
    ASSERT_TRUE(bar->IsWindowVisible());
    for (BOOL automatic : {FALSE, TRUE}) {
        frame->m_bAutoMenuEnable = automatic;
        popup->m_bAutoMenuEnable = automatic;
        bar->SendMessage(WM_IDLEUPDATECMDUI, TRUE);
        EXPECT_EQ((bar->GetButton(1)->m_nStyle & DARA_TBBS_DISABLED) != 0, automatic != FALSE) << automatic;
        EXPECT_EQ(bar->GetButton(0)->m_nStyle & DARA_TBBS_DISABLED, 0u) << automatic;
    }
    popup->DestroyWindow();
}

TEST_F(PopupMenuTest, TabWhileCustomizingSelectsTheItemItReaches)
{
    CDARAPopupMenu* popup = Open(MakeMenu({{L"A", ID_FIRST}, {L"B", ID_FIRST + 1}}), 100, 100);
    ASSERT_NE(popup, nullptr);
    CDARAPopupMenuBar* bar = popup->GetMenuBar();
    CDARAToolBar::s_bCustomizing = TRUE;
    popup->SendMessage(WM_KEYDOWN, VK_TAB);
    EXPECT_EQ(bar->GetCustomizeSelIndex(), 0);
    popup->SendMessage(WM_KEYDOWN, VK_TAB);
    EXPECT_EQ(bar->GetCustomizeSelIndex(), 1);
    CDARAToolBar::s_bCustomizing = FALSE;
    popup->DestroyWindow();
}

TEST_F(PopupMenuTest, TheMnemonicOfAGreyedSubMenuOpensIt)
{
    HMENU menu = MakeMenu({{L"&More", kSub, MF_GRAYED}, {L"Inner", ID_FIRST + 9}, {nullptr, kEnd}, {L"Last", ID_FIRST}});
    CDARAPopupMenu* popup = Open(menu, 100, 100);
    ASSERT_NE(popup, nullptr);
    const HWND window = popup->GetSafeHwnd();
    popup->SendMessage(WM_KEYDOWN, 'M');
    uitest::PumpPending();
    ASSERT_TRUE(::IsWindow(window)) << "the menu stays";
    CDARAPopupMenu* sub = Deepest(popup);
    EXPECT_NE(sub, popup) << "its sub-menu opened";
    EXPECT_TRUE(frame->m_commands.empty());
    popup->DestroyWindow();
}

TEST_F(PopupMenuTest, AnAcceleratorTheKeyboardDoesNotHaveDoesNotWidenTheItem)
{
    CDARAPopupMenu* popup = Open(MakeMenu({{L"Save", ID_FIRST}}), 100, 100);
    ASSERT_NE(popup, nullptr);
    CDARAPopupMenuBar* bar = popup->GetMenuBar();
    const int plain = bar->CalcSize(TRUE).cx;
    // The accelerator part comes from the keyboard's table when the item is
    // measured: a text after a TAB that it does not give goes.
    bar->GetButton(0)->m_strText = L"Save\tCtrl+Shift+Alt+F12";
    EXPECT_EQ(plain, bar->CalcSize(TRUE).cx);
    EXPECT_EQ(CString(L"Save"), bar->GetButton(0)->m_strText);
    popup->DestroyWindow();
}

TEST_F(PopupMenuTest, MenuShowDelayTable)
{
    struct Case {
        const wchar_t* text;  // null: no value
        UINT delay;
    };
    const Case cases[] = {{nullptr, 500}, {L"400", 400}, {L"9000", 5000}, {L"-1", 5000}, {L"abc", 0}, {L"0", 0}};
    for (const Case& c : cases) {
        CString text = c.text ? c.text : L"";
        EXPECT_EQ(CDARAPopupMenuBar::ParseMenuShowDelay(c.text ? &text : nullptr), c.delay)
            << (c.text ? "text" : "none");
    }
}

TEST_F(PopupMenuTest, HiddenCommandsKeepTheirMnemonics)
{
    CDARAToolBar::SetBasicCommands({ID_FIRST});
    CDARAToolBar::GetCommandUsage().Reset();
    CDARAMenuBar::SetRecentlyUsedMenus(TRUE);
    // A parent button makes the popup personalised.
    HMENU menu = MakeMenu({{L"&Basic", ID_FIRST}, {L"&Hidden", ID_FIRST + 1}});
    CDARAToolbarMenuButton parent(0, menu, -1, L"&Menu");
    ::DestroyMenu(menu);
    CDARAToolBar toolbar;
    ASSERT_TRUE(toolbar.Create(frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, 0xE805));
    toolbar.InsertButton(&parent);
    toolbar.AdjustLocations();
    ASSERT_TRUE(parent.OpenPopupMenu(&toolbar));
    CDARAPopupMenu* popup = parent.GetPopupMenu();
    ASSERT_NE(popup, nullptr);
    CDARAPopupMenuBar* bar = popup->GetMenuBar();
    EXPECT_FALSE(bar->AreAllCommandsShown());
    // The basic command and the show-all row.
    ASSERT_EQ(bar->GetCount(), 2);
    EXPECT_EQ(bar->GetButton(0)->m_nID, ID_FIRST);
    EXPECT_TRUE(DYNAMIC_DOWNCAST(CDARAShowAllButton, bar->GetButton(1)) != nullptr);
    popup->SendMessage(WM_KEYDOWN, 'H');
    uitest::PumpUntil([&] { return !frame->m_commands.empty(); }, 2000);
    EXPECT_EQ(frame->m_commands, std::vector<UINT>{ID_FIRST + 1});
    EXPECT_FALSE(parent.IsPopupOpen());
    toolbar.RemoveAllButtons();
    CDARAToolBar::SetBasicCommands({});
}

// ---- placement ----

TEST_F(PopupMenuTest, PlacementAtAFixedWorkArea)
{
    CDARAPopupMenu* fits = Open(NumberedMenu(3), 100, 100);
    ASSERT_NE(fits, nullptr);
    const CSize size = Window(fits).Size();
    EXPECT_EQ(Window(fits).TopLeft(), CPoint(100, 100));
    fits->DestroyWindow();

    // Too far right: moved left to fit, no longer attached.
    CDARAPopupMenu* right = Open(NumberedMenu(3), 790, 100);
    ASSERT_NE(right, nullptr);
    EXPECT_EQ(Window(right).right, 800 - 1);
    EXPECT_EQ(right->GetDirection(), DARA_POPUP_FREE);
    right->DestroyWindow();

    // Too low without parent: moved up above the point.
    CDARAPopupMenu* low = Open(NumberedMenu(3), 100, 590);
    ASSERT_NE(low, nullptr);
    EXPECT_EQ(Window(low).top, 590 - size.cy);
    EXPECT_FALSE(low->IsTooTall());
    low->DestroyWindow();

    // Taller than the work area: cut to it and scrolling.
    CDARAPopupMenu* tall = Open(NumberedMenu(60), 100, 0);
    ASSERT_NE(tall, nullptr);
    EXPECT_TRUE(tall->IsTooTall());
    EXPECT_GE(Window(tall).top, 0);
    EXPECT_LE(Window(tall).bottom, 600);
    tall->DestroyWindow();

    // (-1, -1): the parent's client corner + (5, 5).
    CDARAPopupMenu* corner = Open(NumberedMenu(1), -1, -1);
    ASSERT_NE(corner, nullptr);
    CPoint expected(5, 5);
    frame->ClientToScreen(&expected);
    EXPECT_EQ(Window(corner).TopLeft(), expected);
    corner->DestroyWindow();
}

TEST_F(PopupMenuTest, SubMenuFlipsToTheLeftWhenTheRightIsFull)
{
    struct Case {
        int x;
        int direction;
    };
    const Case cases[] = {{700, DARA_POPUP_LEFT}, {100, DARA_POPUP_RIGHT}};
    for (const Case& c : cases) {
        HMENU menu = MakeMenu({{L"&More", kSub}, {L"Inner", ID_FIRST + 9}, {nullptr, kEnd}, {L"Last", ID_FIRST}});
        CDARAPopupMenu* popup = Open(menu, c.x, 100);
        ASSERT_NE(popup, nullptr);
        popup->SendMessage(WM_KEYDOWN, VK_HOME);
        popup->SendMessage(WM_KEYDOWN, VK_RIGHT);
        CDARAPopupMenu* sub = Deepest(popup);
        ASSERT_NE(sub, popup) << c.x;
        EXPECT_EQ(sub->GetDirection(), c.direction) << c.x;
        if (c.direction == DARA_POPUP_LEFT)
            EXPECT_EQ(Window(sub).right, Window(popup).left);
        else
            EXPECT_GT(Window(sub).left, Window(popup).left);
        popup->DestroyWindow();
    }
}

TEST_F(PopupMenuTest, RightOpensTheHighlightedSubMenuAlsoWhenItIsGreyed)
{
    HMENU menu = MakeMenu({{L"&More", kSub, MF_GRAYED}, {L"Inner", ID_FIRST + 9}, {nullptr, kEnd}, {L"Last", ID_FIRST}});
    CDARAPopupMenu* popup = Open(menu, 100, 100);
    ASSERT_NE(popup, nullptr);
    popup->SendMessage(WM_KEYDOWN, VK_HOME);
    ASSERT_TRUE(popup->GetMenuBar()->GetButton(0)->m_nStyle & DARA_TBBS_DISABLED);
    popup->SendMessage(WM_KEYDOWN, VK_RIGHT);
    CDARAPopupMenu* sub = Deepest(popup);
    ASSERT_NE(sub, popup);
    EXPECT_EQ(sub->GetMenuBar()->GetHotIndex(), 0) << "its first item highlighted";
    popup->DestroyWindow();
}

// A 400 x 24 menu bar at (0, y) of the frame showing File (A, B), the work
// area ending 10 pixels below it; File clicked. The popup, or null; main
// gets the bar's menu, which the caller destroys.
CDARAPopupMenu* OpenFileNearWorkAreaEnd(CDARAMenuBar& bar, CWnd* frame, int y, HMENU& main)
{
    main = nullptr;
    if (!bar.Create(frame, WS_CHILD | WS_VISIBLE | CBRS_TOP))
        return nullptr;
    bar.SetWindowPos(nullptr, 0, y, 400, 24, SWP_NOZORDER);
    main = MakeMenu({{L"&File", kSub}, {L"A", ID_FIRST}, {L"B", ID_FIRST + 1}, {nullptr, kEnd}}, FALSE);
    bar.BuildFromMenu(main, TRUE, TRUE);
    bar.AdjustLocations();
    CDARAPopupMenu::s_rectWorkAreaOverride = CRect(0, 0, 800, Window(&bar).bottom + 10);
    auto* file = DYNAMIC_DOWNCAST(CDARAToolbarMenuButton, bar.GetButton(0));
    return file && file->OnClick(&bar, FALSE) ? file->GetPopupMenu() : nullptr;
}

TEST_F(PopupMenuTest, MenuBarMenuOpensAboveWhenBelowIsFull)
{
    frame->SetWindowPos(nullptr, 0, 300, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    CDARAMenuBar bar;
    HMENU main = nullptr;
    CDARAPopupMenu* popup = OpenFileNearWorkAreaEnd(bar, frame, 0, main);
    ASSERT_NE(popup, nullptr);
    auto* file = DYNAMIC_DOWNCAST(CDARAToolbarMenuButton, bar.GetButton(0));
    CRect button = file->m_rect;
    bar.ClientToScreen(&button);
    EXPECT_EQ(popup->GetDirection(), DARA_POPUP_ABOVE);
    EXPECT_EQ(Window(popup).bottom, button.top);
    popup->DestroyWindow();
    bar.DestroyWindow();
    ::DestroyMenu(main);
}

// ---- scrolling ----

TEST_F(PopupMenuTest, ScrollButtonsComeWithTheFirstRowTooMany)
{
    // How tall are 10 rows?
    CDARAPopupMenu* probe = Open(NumberedMenu(10), 100, 0);
    ASSERT_NE(probe, nullptr);
    const int height = Window(probe).Height();
    probe->DestroyWindow();

    CDARAPopupMenu::s_rectWorkAreaOverride = CRect(0, 0, 800, height);
    CDARAPopupMenu* fits = Open(NumberedMenu(10), 100, 0);
    ASSERT_NE(fits, nullptr);
    EXPECT_FALSE(fits->IsTooTall());
    EXPECT_FALSE(fits->CanScrollUp());
    EXPECT_FALSE(fits->CanScrollDown());
    fits->DestroyWindow();

    CDARAPopupMenu* tall = Open(NumberedMenu(11), 100, 0);
    ASSERT_NE(tall, nullptr);
    EXPECT_TRUE(tall->IsTooTall());
    EXPECT_FALSE(tall->CanScrollUp());
    EXPECT_TRUE(tall->CanScrollDown());
    // The wheel scrolls an ordinary (untracked) popup too.
    tall->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)), 0);
    EXPECT_EQ(tall->GetMenuBar()->GetOffset(), 1);
    EXPECT_TRUE(tall->CanScrollUp());
    // Scrolling stops at the end.
    for (int i = 0; i < 20; ++i)
        tall->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)), 0);
    EXPECT_FALSE(tall->CanScrollDown());
    const int last = tall->GetMenuBar()->GetOffset();
    tall->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA * 2), 0);
    EXPECT_EQ(tall->GetMenuBar()->GetOffset(), last - 2);
    tall->DestroyWindow();
}

TEST_F(PopupMenuTest, FrameHandsTheWheelToTheOpenPopup)
{
    CDARAPopupMenu::s_rectWorkAreaOverride = CRect(0, 0, 800, 200);
    CDARAPopupMenu* tall = Open(NumberedMenu(30), 100, 0);
    ASSERT_NE(tall, nullptr);
    ASSERT_EQ(CDARAFrameImpl::GetActivePopupMenu(), tall);
    MSG msg{frame->GetSafeHwnd(), WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)), 0, 0, {0, 0}};
    EXPECT_TRUE(frame->PreTranslateMessage(&msg));
    EXPECT_EQ(tall->GetMenuBar()->GetOffset(), 1);
    tall->DestroyWindow();
}

TEST_F(PopupMenuTest, KeysScrollTheHighlightIntoView)
{
    CDARAPopupMenu::s_rectWorkAreaOverride = CRect(0, 0, 800, 200);
    CDARAPopupMenu* tall = Open(NumberedMenu(30), 100, 0);
    ASSERT_NE(tall, nullptr);
    tall->SendMessage(WM_KEYDOWN, VK_END);
    EXPECT_EQ(tall->GetMenuBar()->GetHotIndex(), 29);
    EXPECT_FALSE(tall->CanScrollDown());
    tall->SendMessage(WM_KEYDOWN, VK_HOME);
    EXPECT_EQ(tall->GetMenuBar()->GetHotIndex(), 0);
    EXPECT_EQ(tall->GetMenuBar()->GetOffset(), 0);
    tall->DestroyWindow();
}

// ---- keys ----

TEST_F(PopupMenuTest, ArrowKeysSkipSeparatorsAndLabelsAndWrap)
{
    HMENU menu = MakeMenu({{L"&One", ID_FIRST},
                           {nullptr, 0},
                           {L"T&wo", ID_FIRST + 1, MF_GRAYED},
                           {L"&Three", ID_FIRST + 2}});
    CDARAPopupMenu* popup = Open(menu, 100, 100);
    ASSERT_NE(popup, nullptr);
    CDARAPopupMenuBar* bar = popup->GetMenuBar();
    struct Step {
        UINT key;
        int hot;
    };
    const Step steps[] = {
        {VK_DOWN, 0},  // from nothing to the first
        {VK_DOWN, 2},  // the separator is skipped; a disabled item is not
        {VK_DOWN, 3},
        {VK_DOWN, 0},  // wraps
        {VK_UP, 3},    // wraps back
        {VK_HOME, 0},
        {VK_END, 3},
        {VK_TAB, 0},
    };
    for (const Step& s : steps) {
        popup->SendMessage(WM_KEYDOWN, s.key);
        EXPECT_EQ(bar->GetHotIndex(), s.hot) << s.key;
    }
    popup->DestroyWindow();
}

TEST_F(PopupMenuTest, MnemonicRunsTheCommandAndClosesTheMenu)
{
    // A command the frame does not handle stays disabled.
    HMENU menu = MakeMenu({{L"&One", ID_FIRST}, {L"&Two", ID_FIRST + 1}, {L"T&hree", ID_FIRST + 0x200, MF_GRAYED}});
    CDARAPopupMenu* popup = Open(menu, 100, 100);
    ASSERT_NE(popup, nullptr);
    const HWND window = popup->GetSafeHwnd();
    // A disabled item's mnemonic closes the menu and runs nothing.
    popup->SendMessage(WM_KEYDOWN, 'H');
    EXPECT_FALSE(::IsWindow(window));
    uitest::PumpPending();
    EXPECT_TRUE(frame->m_commands.empty());

    popup = Open(MakeMenu({{L"&One", ID_FIRST}, {L"&Two", ID_FIRST + 1}}), 100, 100);
    ASSERT_NE(popup, nullptr);
    popup->SendMessage(WM_KEYDOWN, 'T');
    uitest::PumpUntil([&] { return !frame->m_commands.empty(); }, 2000);
    EXPECT_EQ(frame->m_commands, std::vector<UINT>{ID_FIRST + 1});
    EXPECT_EQ(CDARAFrameImpl::GetActivePopupMenu(), nullptr);
}

TEST_F(PopupMenuTest, EscapeClosesOneLevelAtATime)
{
    HMENU menu = MakeMenu({{L"&Outer", kSub},
                           {L"&Middle", kSub},
                           {L"&Inner", ID_FIRST + 5},
                           {nullptr, kEnd},
                           {nullptr, kEnd},
                           {L"&Last", ID_FIRST}});
    CDARAPopupMenu* top = Open(menu, 100, 100);
    ASSERT_NE(top, nullptr);
    top->SendMessage(WM_KEYDOWN, VK_HOME);
    // Through the frame: keys go to the open popup of the chain.
    Key(VK_RIGHT);
    CDARAPopupMenu* outer = Deepest(top);
    ASSERT_NE(outer, top);
    EXPECT_EQ(CDARAFrameImpl::GetActivePopupMenu(), outer);
    EXPECT_EQ(outer->GetMenuBar()->GetHotIndex(), 0);
    Key(VK_RIGHT);
    CDARAPopupMenu* middle = Deepest(top);
    ASSERT_NE(middle, outer);
    const HWND middleWnd = middle->GetSafeHwnd(), outerWnd = outer->GetSafeHwnd(), topWnd = top->GetSafeHwnd();

    Key(VK_ESCAPE);
    EXPECT_FALSE(::IsWindow(middleWnd));
    EXPECT_TRUE(::IsWindow(outerWnd));
    EXPECT_EQ(CDARAFrameImpl::GetActivePopupMenu(), outer);
    Key(VK_LEFT);  // Left closes a sub-menu too
    EXPECT_FALSE(::IsWindow(outerWnd));
    EXPECT_TRUE(::IsWindow(topWnd));
    EXPECT_EQ(CDARAFrameImpl::GetActivePopupMenu(), top);
    Key(VK_ESCAPE);
    EXPECT_FALSE(::IsWindow(topWnd));
    EXPECT_EQ(CDARAFrameImpl::GetActivePopupMenu(), nullptr);
    EXPECT_TRUE(frame->m_commands.empty());
}

TEST_F(PopupMenuTest, EnterInANestedMenuRunsTheCommandAndClosesTheChain)
{
    HMENU menu = MakeMenu({{L"&Outer", kSub}, {L"&Inner", ID_FIRST + 5}, {nullptr, kEnd}});
    CDARAPopupMenu* top = Open(menu, 100, 100);
    ASSERT_NE(top, nullptr);
    const HWND topWnd = top->GetSafeHwnd();
    Key(VK_DOWN);
    Key(VK_RETURN);  // Enter on a sub-menu opens it, nothing in it highlighted yet
    CDARAPopupMenu* inner = Deepest(top);
    ASSERT_NE(inner, top);
    EXPECT_EQ(inner->GetMenuBar()->GetHotIndex(), -1);
    Key(VK_DOWN);
    Key(VK_RETURN);
    uitest::PumpUntil([&] { return !frame->m_commands.empty() && !::IsWindow(topWnd); }, 2000);
    EXPECT_EQ(frame->m_commands, std::vector<UINT>{ID_FIRST + 5});
    EXPECT_FALSE(::IsWindow(topWnd));
}

TEST_F(PopupMenuTest, RightKeyLeavesTheSystemAnimationSetting)
{
    CDARAPopupMenu::SetAnimationType(DARA_ANIMATION_SYSTEM);
    // Opening under the system setting animates per the system; keep it
    // from animating here by turning the system's menu animation off.
    BOOL animation = FALSE;
    ::SystemParametersInfoW(SPI_GETMENUANIMATION, 0, &animation, 0);
    HMENU menu = MakeMenu({{L"&Outer", kSub}, {L"&Inner", ID_FIRST + 5}, {nullptr, kEnd}});
    CDARAPopupMenu* top = Open(menu, 100, 100);
    ASSERT_NE(top, nullptr);
    top->SendMessage(WM_KEYDOWN, VK_HOME);
    top->SendMessage(WM_KEYDOWN, VK_RIGHT);
    EXPECT_NE(Deepest(top), top);
    EXPECT_EQ(CDARAPopupMenu::GetAnimationType(), DARA_ANIMATION_SYSTEM);
    // An explicit type stays that type.
    CDARAPopupMenu::SetAnimationType(DARA_ANIMATION_NONE);
    Deepest(top)->SendMessage(WM_KEYDOWN, VK_RIGHT);
    EXPECT_EQ(CDARAPopupMenu::GetAnimationType(), DARA_ANIMATION_NONE);
    top->DestroyWindow();
    (void)animation;
}

TEST_F(PopupMenuTest, PointClasses)
{
    CDARAPopupMenu* popup = Open(NumberedMenu(3), 100, 100);
    ASSERT_NE(popup, nullptr);
    const CRect rect = Window(popup);
    EXPECT_EQ(popup->HitTest(rect.CenterPoint()), DARA_POPUP_HIT_CLIENT);
    EXPECT_EQ(popup->HitTest(CPoint(rect.left - 5, rect.top)), DARA_POPUP_HIT_OUTSIDE);
    popup->DestroyWindow();
}

}  // namespace

#include "ShadowWitness.h"

namespace {

// The animation's period while a test drives its ticks itself: an hour, so
// that the popup's own timer never comes due and no pump finishes the
// animation before the test looks.
constexpr UINT kNeverDuePeriod = 3600 * 1000;

// A clock that moves a hundred periods at each look, so that every tick of
// the animation finds it late enough to finish.
DWORD LateClock()
{
    static DWORD now = 0;
    return now += 100 * kNeverDuePeriod;
}

TEST_F(PopupMenuTest, MenuThatSlidUpwardsTakesItsShadowAgainWhenItHasGrown)
{
    CDARAMenuBar::EnableMenuShadows(TRUE);
    CDARAPopupMenu::SetAnimationType(DARA_ANIMATION_SLIDE);
    struct RestoreClock {
        DWORD (*clock)() = CDARAPopupMenu::s_pfnClock;
        UINT period = CDARAPopupMenu::s_nAnimTimerPeriod;
        ~RestoreClock()
        {
            CDARAPopupMenu::s_pfnClock = clock;
            CDARAPopupMenu::s_nAnimTimerPeriod = period;
        }
    } restore;
    CDARAPopupMenu::s_pfnClock = LateClock;
    CDARAPopupMenu::s_nAnimTimerPeriod = kNeverDuePeriod;
    frame->SetWindowPos(nullptr, 0, 100, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    // The witness fills the frame above the bar, where the menu comes out.
    ShadowWitness witness;
    ASSERT_TRUE(witness.CreateEx(0, AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 500, 200),
                                 frame, 0x9500));
    CDARAMenuBar bar;
    HMENU main = nullptr;
    CDARAPopupMenu* popup = OpenFileNearWorkAreaEnd(bar, frame, 200, main);
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(popup->GetDirection(), DARA_POPUP_ABOVE);
    const int depth = popup->GetShadowDepth();
    if (depth == 0 || popup->IsAnimationDone()) {
        popup->DestroyWindow();
        bar.DestroyWindow();
        ::DestroyMenu(main);
        GTEST_SKIP() << "no shadows or no animation on this display";
    }
    uitest::PumpPending();
    const CRect window = Window(popup);
    CRect strip(window.right - depth, window.top, window.right, window.bottom);  // the right one
    ASSERT_TRUE(strip.IntersectRect(strip, Window(&witness)));
    witness.m_hwndWatched = popup->GetSafeHwnd();
    witness.m_paintedWhileShown.clear();
    // Ticks until it has grown; what lies under its strip is painted afresh
    // under the shown popup, for the shadow to be taken from it.
    for (int tick = 0; tick < 100 && !popup->IsAnimationDone(); ++tick)
        popup->OnAnimationTimer();
    ASSERT_TRUE(popup->IsAnimationDone());
    EXPECT_TRUE(witness.Covered(strip));
    EXPECT_EQ(Window(popup), window) << "the popup keeps its place and size";
    EXPECT_EQ(popup->GetShadowDepth(), depth);
    popup->DestroyWindow();
    bar.DestroyWindow();
    ::DestroyMenu(main);
}

}  // namespace

#include "tests/officeui/LookRestorer.h"

namespace {

// Notes the rectangle its menus' borders are drawn in, and whether a menu
// button was drawn while its popup counted as shown but was not yet on the
// screen.
class FrameNotingLook : public CDARAVisualManager {
    DECLARE_DYNCREATE(FrameNotingLook)
public:
    void OnDrawMenuBorder(CDC* pDC, CWnd* pMenu, CRect rect) override
    {
        s_border = rect;
        CDARAVisualManager::OnDrawMenuBorder(pDC, pMenu, rect);
    }
    void OnFillButtonInterior(CDC* pDC, CDARAToolbarButton* pButton, CRect rect, int state) override
    {
        auto* menu = DYNAMIC_DOWNCAST(CDARAToolbarMenuButton, pButton);
        CDARAPopupMenu* popup = menu ? menu->GetPopupMenu() : nullptr;
        if (popup && popup->GetSafeHwnd() && popup->IsShown() && !popup->IsWindowVisible())
            s_drawnBeforeShowing = TRUE;
        CDARAVisualManager::OnFillButtonInterior(pDC, pButton, rect, state);
    }
    static CRect s_border;
    static BOOL s_drawnBeforeShowing;
};
IMPLEMENT_DYNCREATE(FrameNotingLook, CDARAVisualManager)
CRect FrameNotingLook::s_border;
BOOL FrameNotingLook::s_drawnBeforeShowing = FALSE;

// A right-to-left menu draws its frame where its bar lies: the shadow's
// depth is taken off on the right and the bottom as for any menu.
TEST_F(PopupMenuTest, ARightToLeftMenuDrawsItsFrameOverItsBar)
{
    CDARAMenuBar::EnableMenuShadows(TRUE);
    const LookRestorer look(RUNTIME_CLASS(FrameNotingLook));
    const BOOL savedRTL = CDARAPopupMenu::s_bForceRTL;
    CDARAPopupMenu::s_bForceRTL = TRUE;
    CDARAPopupMenu* popup = Open(MakeMenu({{L"Save", ID_FIRST}, {L"Close", ID_FIRST + 1}}), 300, 100);
    CDARAPopupMenu::s_bForceRTL = savedRTL;
    ASSERT_NE(popup, nullptr);
    const int depth = popup->GetShadowDepth();
    CRect client;
    popup->GetClientRect(&client);
    if (depth > 0) {
        uitest::DibCanvas canvas(client.Width(), client.Height());
        popup->DrawMenu(CDC::FromHandle(canvas.Dc()));
        EXPECT_EQ(CRect(0, 0, client.Width() - depth, client.Height() - depth), FrameNotingLook::s_border);
    } else {
        ADD_FAILURE() << "the menu has no shadow to test with";
    }
    popup->DestroyWindow();
}

// Where the menu's shadow falls on the button that opened it (a menu that
// opens above its button casts it over the button's top), the button is
// drawn again at once, before the menu shows, as under a menu that shows.
TEST_F(PopupMenuTest, TheButtonUnderTheShadowIsDrawnAtOnce)
{
    CDARAMenuBar::EnableMenuShadows(TRUE);
    const LookRestorer look(RUNTIME_CLASS(FrameNotingLook));
    FrameNotingLook::s_drawnBeforeShowing = FALSE;
    frame->SetWindowPos(nullptr, 0, 300, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    CDARAMenuBar bar;
    HMENU main = nullptr;
    CDARAPopupMenu* popup = OpenFileNearWorkAreaEnd(bar, frame, 0, main);
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(popup->GetDirection(), DARA_POPUP_ABOVE);
    if (popup->GetShadowDepth() > 0)
        EXPECT_TRUE(FrameNotingLook::s_drawnBeforeShowing);
    else
        ADD_FAILURE() << "the menu has no shadow to test with";
    popup->DestroyWindow();
    bar.DestroyWindow();
    ::DestroyMenu(main);
}

}  // namespace
