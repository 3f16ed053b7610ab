// The customization context menu of a toolbar button: a right click while
// customizing selects the button and opens the library's menu; what does not
// apply to the button is greyed, its style and grouping are checked. The
// menu runs its own loop: a timer reads the open menu's items and ends it.
#include "CustomizingBarFixture.h"
#include "MenuFrameFixture.h"

#include "officeui/frames/DARAOutlookBarPane.h"
#include "officeui/toolbars/DARACommandImageMap.h"
#include "officeui/toolbars/DARAMenuBar.h"
#include "officeui/toolbars/DARAToolBar.h"

#include "UiHarness.h"

#include <functional>
#include <map>
#include <vector>

namespace colortest {
namespace {

constexpr UINT kContextCmd = 0x8600;
constexpr UINT kFirstItem = CDARAToolBar::kMenuResetImage;
constexpr UINT kLastItem = CDARAToolBar::kMenuNewMenu;

// What the open menu showed: each command's state bits.
struct OpenedMenu {
    bool shown = false;
    std::map<UINT, UINT> states;
    bool Greyed(UINT id) const { return states.count(id) && (states.at(id) & MF_GRAYED); }
    bool Checked(UINT id) const { return states.count(id) && (states.at(id) & MF_CHECKED); }
};

OpenedMenu g_seen;
// Run on the open menu instead of dismissing it (choosing an item, say).
std::function<void(HWND)> g_onOpen;

void CALLBACK ReadOpenMenu(HWND, UINT, UINT_PTR id, DWORD)
{
    HWND window = ::FindWindowW(L"#32768", nullptr);
    if (!window || !::IsWindowVisible(window))
        return;
    ::KillTimer(nullptr, id);
    if (HMENU menu = reinterpret_cast<HMENU>(::SendMessageW(window, MN_GETHMENU, 0, 0))) {
        g_seen.shown = true;
        for (UINT item = kFirstItem; item <= kLastItem; ++item) {
            const UINT state = ::GetMenuState(menu, item, MF_BYCOMMAND);
            if (state != static_cast<UINT>(-1))
                g_seen.states[item] = state;
        }
    }
    if (g_onOpen)
        g_onOpen(window);
    else
        ::EndMenu();
}

// A button that sets up the menu itself: it greys delete only.
class SelfPreparingButton : public CDARAToolbarButton {
public:
    using CDARAToolbarButton::CDARAToolbarButton;
    BOOL PrepareCustomizeMenu(CMenu* pMenu) override
    {
        pMenu->EnableMenuItem(CDARAToolBar::kMenuDeleteButton, MF_BYCOMMAND | MF_GRAYED);
        return TRUE;
    }
};

class ContextMenuTest : public CustomizingBarTest {
protected:
    void Layout(CDARAToolBar& toolbar)
    {
        toolbar.MoveWindow(CRect(0, 0, 360, 60));
        toolbar.AdjustLayout();
        toolbar.AdjustLocations();
    }
    // What the menu showed that opening it ran into (none: not shown); a
    // last timer ends any menu loop that is still open.
    static OpenedMenu WhileMenuRuns(const std::function<void()>& open, std::function<void(HWND)> onOpen = nullptr)
    {
        g_seen = OpenedMenu();
        g_onOpen = std::move(onOpen);
        const UINT_PTR reader = ::SetTimer(nullptr, 0, 10, &ReadOpenMenu);
        const UINT_PTR safety = ::SetTimer(nullptr, 0, uitest::ScaledWait(3000), &uitest::EndMenuOnTimer);
        open();
        ::KillTimer(nullptr, reader);
        ::KillTimer(nullptr, safety);
        g_onOpen = nullptr;
        return g_seen;
    }
    // A right click on the button (as the mouse sends it).
    static OpenedMenu RightClick(CDARAToolBar& toolbar, int index, std::function<void(HWND)> onOpen = nullptr)
    {
        return WhileMenuRuns([&] {
            uitest::PostClick(toolbar.GetSafeHwnd(), toolbar.GetButton(index)->m_rect.CenterPoint(), true);
            // The click's messages (and the menu's loop inside them) are
            // done once nothing of ours is queued for the bar.
            MSG msg;
            uitest::PumpUntil(
                [&] { return !::PeekMessageW(&msg, toolbar.GetSafeHwnd(), WM_MOUSEFIRST, WM_MOUSELAST, PM_NOREMOVE); },
                2000);
            uitest::PumpPending();
        }, std::move(onOpen));
    }
    // Chooses Delete (its mnemonic) in the open menu.
    static void ChooseDelete(HWND menu) { ::PostMessageW(menu, WM_CHAR, L'd', 0); }
    std::vector<UINT> Ids() const
    {
        std::vector<UINT> ids;
        for (int i = 0; i < bar.GetCount(); ++i)
            ids.push_back(bar.GetButton(i)->m_nID);
        return ids;
    }
};

TEST_F(ContextMenuTest, ItemsFollowTheButtonsImageTextAndPlace)
{
    Add(kContextCmd);                                   // 0: first, image only
    Add(kContextCmd + 1, -1, TRUE, FALSE);              // 1: text only, no image
    bar.InsertSeparator();                       // 2
    Add(kContextCmd + 2, 0, TRUE);                      // 3: image and text, after a separator
    Add(kContextCmd + 3, 0)->m_bLocked = TRUE;          // 4: locked
    Add(0);                                      // 5: no command
    Layout(bar);

    struct Case {
        int index;
        UINT checkedStyle;
        bool copyGreyed, resetGreyed, groupGreyed, groupChecked;
    };
    const Case cases[] = {
        {0, CDARAToolBar::kMenuImageOnly, false, false, true, false},
        {1, CDARAToolBar::kMenuTextOnly, true, false, false, false},
        {3, CDARAToolBar::kMenuImageAndText, false, false, false, true},
        {4, CDARAToolBar::kMenuImageOnly, false, true, false, false},
        {5, CDARAToolBar::kMenuImageOnly, false, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        const OpenedMenu menu = RightClick(bar, c.index);
        ASSERT_TRUE(menu.shown);
        EXPECT_EQ(c.index, bar.GetHotIndex()) << "the clicked button becomes the selection";
        for (UINT style : {CDARAToolBar::kMenuImageOnly, CDARAToolBar::kMenuTextOnly, CDARAToolBar::kMenuImageAndText}) {
            EXPECT_EQ(style == c.checkedStyle, menu.Checked(style)) << style;
            EXPECT_FALSE(menu.Greyed(style)) << style;
        }
        EXPECT_EQ(c.copyGreyed, menu.Greyed(CDARAToolBar::kMenuCopyImage));
        EXPECT_EQ(c.resetGreyed, menu.Greyed(CDARAToolBar::kMenuResetImage));
        EXPECT_EQ(c.groupGreyed, menu.Greyed(CDARAToolBar::kMenuBeginGroup));
        EXPECT_EQ(c.groupChecked, menu.Checked(CDARAToolBar::kMenuBeginGroup));
        for (UINT always : {CDARAToolBar::kMenuDeleteButton, CDARAToolBar::kMenuAppearance, CDARAToolBar::kMenuNewMenu})
            EXPECT_FALSE(menu.Greyed(always)) << always;
    }
    EXPECT_TRUE(sink.m_commands.empty()) << "a dismissed menu runs nothing";
}

TEST_F(ContextMenuTest, TextLabelsAndMenuBarsRestrictTheStyles)
{
    Add(kContextCmd);
    Add(kContextCmd + 1);
    Layout(bar);
    bar.m_bTextUnderImages = TRUE;
    OpenedMenu menu = RightClick(bar, 1);
    ASSERT_TRUE(menu.shown);
    EXPECT_TRUE(menu.Greyed(CDARAToolBar::kMenuImageOnly)) << "labels under the images cannot be hidden";
    EXPECT_TRUE(menu.Checked(CDARAToolBar::kMenuImageAndText));
    EXPECT_FALSE(menu.Greyed(CDARAToolBar::kMenuTextOnly));

    bar.m_bTextUnderImages = FALSE;
    bar.m_bIsMenu = TRUE;
    menu = RightClick(bar, 1);
    ASSERT_TRUE(menu.shown);
    for (UINT style : {CDARAToolBar::kMenuImageOnly, CDARAToolBar::kMenuTextOnly, CDARAToolBar::kMenuImageAndText})
        EXPECT_TRUE(menu.Greyed(style)) << style;
    EXPECT_TRUE(bar.GetButton(1)->m_bText) << "a menu item always shows its text";
    EXPECT_FALSE(bar.GetButton(0)->m_bText);
    bar.m_bIsMenu = FALSE;
}

TEST_F(ContextMenuTest, AButtonThatPreparesTheMenuDecidesAlone)
{
    Add(kContextCmd);
    bar.InsertButton(new SelfPreparingButton(kContextCmd + 1, -1, L"Own"));
    Layout(bar);
    const OpenedMenu menu = RightClick(bar, 1);
    ASSERT_TRUE(menu.shown);
    EXPECT_TRUE(menu.Greyed(CDARAToolBar::kMenuDeleteButton));
    EXPECT_FALSE(menu.Greyed(CDARAToolBar::kMenuCopyImage)) << "no image, yet the button's own choice holds";
    for (UINT style : {CDARAToolBar::kMenuImageOnly, CDARAToolBar::kMenuTextOnly, CDARAToolBar::kMenuImageAndText})
        EXPECT_FALSE(menu.Checked(style)) << style;
}

TEST_F(ContextMenuTest, NoMenuWhereNothingCanBeCustomized)
{
    Add(kContextCmd);
    Add(0xE110 + 1);  // a recently used file: not customizable
    Layout(bar);
    // Outside customization the button menu never opens.
    CDARAToolBar::s_bCustomizing = FALSE;
    EXPECT_FALSE(RightClick(bar, 0).states.count(CDARAToolBar::kMenuResetImage));
    CDARAToolBar::s_bCustomizing = TRUE;

    ASSERT_TRUE(RightClick(bar, 0).shown);
    ASSERT_EQ(0, bar.GetHotIndex());
    EXPECT_FALSE(RightClick(bar, 1).shown);
    EXPECT_EQ(-1, bar.GetHotIndex()) << "a button that cannot be customized is deselected";

    // A private bar takes no part; a bar that only has sizes of its own does.
    for (const bool isPrivate : {true, false}) {
        CDARAToolBar own;
        ASSERT_TRUE(own.Create(&sink, WS_CHILD | WS_VISIBLE | CBRS_TOP, 0x9302));
        own.SetLockedSizes(CSize(23, 22), CSize(16, 15));
        own.m_bPrivate = isPrivate;
        own.InsertButton(CDARAToolbarButton(kContextCmd, 0, L"Own"));
        Layout(own);
        EXPECT_EQ(RightClick(own, 0).shown, !isPrivate) << (isPrivate ? "private" : "own sizes");
        own.DestroyWindow();
    }
}

TEST_F(ContextMenuTest, OutlookPaneGreysImageStyleAndGroupItems)
{
    CDARAOutlookBarPane pane;
    ASSERT_TRUE(pane.Create(&sink, WS_CHILD | WS_VISIBLE | CBRS_TOP, 0xE901, 0));
    HDC screen = ::GetDC(nullptr);
    HBITMAP image = ::CreateCompatibleBitmap(screen, 32, 32);
    ::ReleaseDC(nullptr, screen);
    ASSERT_TRUE(pane.AddButton(image, L"Mail", kContextCmd));
    ASSERT_TRUE(pane.AddButton(image, L"Calendar", kContextCmd + 1));
    pane.SetWindowPos(nullptr, 0, 0, 120, 300, SWP_NOZORDER | SWP_NOACTIVATE);
    pane.AdjustLocations();

    const OpenedMenu menu = RightClick(pane, 1);
    ASSERT_TRUE(menu.shown);
    for (UINT id = kFirstItem; id <= CDARAToolBar::kMenuBeginGroup; ++id)
        EXPECT_EQ(id != CDARAToolBar::kMenuDeleteButton, menu.Greyed(id)) << id;
    EXPECT_FALSE(menu.Greyed(CDARAToolBar::kMenuNewMenu));

    // Outside customization the pane leaves a menu as the bar would.
    CMenu direct;
    ASSERT_TRUE(direct.LoadMenu(CDARAToolBar::kCustomizeMenuResId));
    CDARAToolBar::s_bCustomizing = FALSE;
    pane.EnableContextMenuItems(pane.GetButton(1), direct.GetSubMenu(0));
    EXPECT_FALSE(direct.GetSubMenu(0)->GetMenuState(CDARAToolBar::kMenuAppearance, MF_BYCOMMAND) & MF_GRAYED);
    CDARAToolBar::s_bCustomizing = TRUE;
    pane.DestroyWindow();
    ::DeleteObject(image);
}

// Shift+F10 (no point) opens the menu for the selected button, none without one.
TEST_F(ContextMenuTest, FromTheKeyboardTheMenuIsForTheSelection)
{
    Add(kContextCmd);
    Add(kContextCmd + 1, -1, TRUE, FALSE);
    Layout(bar);
    auto fromKeyboard = [&] {
        return WhileMenuRuns(
            [&] { bar.SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(bar.GetSafeHwnd()), MAKELPARAM(-1, -1)); });
    };
    EXPECT_FALSE(fromKeyboard().shown) << "nothing is selected yet";
    ASSERT_TRUE(RightClick(bar, 1).shown);
    const OpenedMenu menu = fromKeyboard();
    ASSERT_TRUE(menu.shown);
    EXPECT_TRUE(menu.Checked(CDARAToolBar::kMenuTextOnly)) << "the menu is the second button's";
    EXPECT_TRUE(menu.Greyed(CDARAToolBar::kMenuCopyImage));
}

// What happens to the bar while the menu is open does not redirect the
// command chosen: it is for the button the menu was opened on, and for
// nothing once that button has gone.
TEST_F(ContextMenuTest, TheChosenCommandIsForTheButtonTheMenuWasOpenedOn)
{
    struct Case {
        const char* what;
        std::function<void(CDARAToolBar&)> meanwhile;
        std::vector<UINT> after;
    };
    const Case cases[] = {
        {"nothing changes", [](CDARAToolBar&) {}, {kContextCmd, kContextCmd + 2}},
        {"the selection moves", [](CDARAToolBar& b) { b.SetHotButton(b.GetButton(0)); }, {kContextCmd, kContextCmd + 2}},
        {"the button goes",
         [](CDARAToolBar& b) {
             b.RemoveButton(1);
             b.SetHotButton(b.GetButton(0));
         },
         {kContextCmd, kContextCmd + 2}},
        {"a button before it goes", [](CDARAToolBar& b) { b.RemoveButton(0); }, {kContextCmd + 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bar.RemoveAllButtons();
        Add(kContextCmd);
        Add(kContextCmd + 1);
        Add(kContextCmd + 2);
        Layout(bar);
        const OpenedMenu menu = RightClick(bar, 1, [&](HWND open) {
            c.meanwhile(bar);
            ChooseDelete(open);
        });
        ASSERT_TRUE(menu.shown);
        uitest::PumpPending();
        EXPECT_EQ(c.after, Ids());
    }
}

// Outside customizing a right click shows the bars menu: the button the
// keyboard lit does not stay lit under it.
TEST_F(ContextMenuTest, TheKeyboardHighlightGoesWithTheBarsMenu)
{
    Add(kContextCmd);
    Add(kContextCmd + 1);
    Layout(bar);
    CDARAToolBar::s_bCustomizing = FALSE;
    ASSERT_TRUE(bar.SetHotButton(bar.GetButton(1)));
    CPoint point = bar.GetButton(0)->m_rect.CenterPoint();
    bar.ClientToScreen(&point);
    WhileMenuRuns([&] {
        bar.SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(bar.GetSafeHwnd()), MAKELPARAM(point.x, point.y));
    });
    CDARAToolBar::s_bCustomizing = TRUE;
    EXPECT_EQ(-1, bar.GetHotIndex());
    EXPECT_FALSE(bar.GetButton(1)->m_bHighlighted);
}

class MenuItemContextMenuTest : public menuframetest::MenuFrameTest {};

// A menu item: the bar greys the styles, then the menu opens text only and
// image and text again and checks the one its command is shown with.
TEST_F(MenuItemContextMenuTest, TheMenuDecidesTheStylesAfterTheBar)
{
    CMenu file, top;
    file.CreatePopupMenu();
    file.AppendMenu(MF_STRING, kContextCmd, L"&New");
    top.CreateMenu();
    top.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(file.Detach()), L"&File");
    CDARAMenuBar menuBar;
    ASSERT_TRUE(menuBar.Create(frame, WS_CHILD | WS_VISIBLE | CBRS_TOP));
    menuBar.BuildFromMenu(top.GetSafeHmenu(), TRUE, TRUE);
    menuBar.MoveWindow(CRect(0, 0, 400, 24));
    menuBar.AdjustLocations();
    auto* fileButton = DYNAMIC_DOWNCAST(CDARAToolbarMenuButton, menuBar.GetButton(0));
    ASSERT_NE(nullptr, fileButton);
    fileButton->OnClick(&menuBar, FALSE);
    ASSERT_NE(nullptr, fileButton->GetPopupMenu());
    CDARAPopupMenuBar* items = fileButton->GetPopupMenu()->GetMenuBar();
    ASSERT_NE(nullptr, items);
    CDARAToolbarButton* item = items->GetButton(0);
    ASSERT_NE(nullptr, item);
    items->HighlightItem(0);
    ASSERT_EQ(0, items->GetHotIndex());

    for (BOOL textOnly : {FALSE, TRUE}) {
        SCOPED_TRACE(textOnly);
        GetCommandImageMap().SetMenuImageMode(kContextCmd, !textOnly, -1);
        CMenu menu;
        ASSERT_TRUE(menu.LoadMenu(CDARAToolBar::kCustomizeMenuResId));
        CMenu* popup = menu.GetSubMenu(0);
        item->m_bText = FALSE;
        EXPECT_TRUE(items->EnableContextMenuItems(item, popup));
        EXPECT_TRUE(item->m_bText);
        auto state = [&](UINT id) { return popup->GetMenuState(id, MF_BYCOMMAND); };
        EXPECT_TRUE(state(CDARAToolBar::kMenuImageOnly) & MF_GRAYED);
        EXPECT_FALSE(state(CDARAToolBar::kMenuTextOnly) & MF_GRAYED);
        EXPECT_FALSE(state(CDARAToolBar::kMenuImageAndText) & MF_GRAYED);
        EXPECT_EQ(textOnly, (state(CDARAToolBar::kMenuTextOnly) & MF_CHECKED) != 0);
        EXPECT_EQ(!textOnly, (state(CDARAToolBar::kMenuImageAndText) & MF_CHECKED) != 0);
    }
    GetCommandImageMap().SetMenuImageMode(kContextCmd, TRUE, -1);
}

}  // namespace
}  // namespace colortest
