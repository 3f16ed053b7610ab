// The popup chain as the frame routes the mouse to it: presses outside the
// chain, on a menu of the chain and on the button of the open menu; the
// tips over menu items; tearing a menu off into a floating mini frame.
#include "MenuFixture.h"
#include "ToolbarFixtures.h"

#include "officeui/docking/DARAMiniFrameWnd.h"
#include "officeui/toolbars/DARACommandUsage.h"
#include "officeui/visualmanagers/DARAVisualManagerXP.h"
#include "officeui/toolbars/DARATearOffMenuManager.h"
#include "tests/uisupport/UiHarness.h"
#include "tests/officeui/IdlePass.h"
#include "tests/officeui/LookRestorer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

using namespace menutest;

namespace {

// A frame that draws nothing of a popup's logo but notes where it was
// asked to, and that may refuse torn-off menus.
class HookFrame : public MenuFrame {
public:
    void OnDrawMenuLogo(CDC* /*pDC*/, CWnd* pPopup, const CRect& rectLogo) override
    {
        m_logoPopup = pPopup;
        m_logo = rectLogo;
    }
    BOOL OnTearOffMenu(CWnd* /*pPopup*/, CWnd* /*pBar*/) override { return m_allowTearOff; }
    CWnd* m_logoPopup = nullptr;
    CRect m_logo;
    BOOL m_allowTearOff = TRUE;
};

class PopupChainTest : public MenuTest {
protected:
    void SetUp() override
    {
        MenuTest::SetUp();
        ASSERT_TRUE(toolbar.Create(frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, 0xE809));
        toolbar.SetWindowPos(nullptr, 0, 0, 300, 26, SWP_NOZORDER);
    }
    void TearDown() override
    {
        CDARAMenuBar::SetRecentlyUsedMenus(FALSE);
        CDARAMenuBar::SetShowAllCommands(FALSE);
        CDARAToolBar::SetBasicCommands({});
        toolbar.DestroyWindow();
        MenuTest::TearDown();
    }
    // A toolbar button whose menu has a sub-menu first; the chain is open
    // down to the sub-menu.
    CDARAToolbarMenuButton* OpenChain()
    {
        CDARAToolbarMenuButton* button = AddMenuButton(
            toolbar, MakeMenu({{L"&Sub", kSub}, {L"Inner", ID_FIRST + 9}, {nullptr, kEnd}, {L"&Plain", ID_FIRST}}),
            L"&Menu");
        if (!button->OnClick(&toolbar, FALSE))
            return nullptr;
        CDARAPopupMenuBar* bar = button->GetPopupMenu()->GetMenuBar();
        auto* sub = DYNAMIC_DOWNCAST(CDARAToolbarMenuButton, bar->GetButton(0));
        if (!sub || !sub->OpenPopupMenu(bar))
            return nullptr;
        return button;
    }
    // A left press at the screen point as the frame's message routing sees it.
    BOOL Press(CPoint screen)
    {
        CPoint client = screen;
        frame->ScreenToClient(&client);
        MSG msg{frame->GetSafeHwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(client.x, client.y), 0, {0, 0}};
        return frame->PreTranslateMessage(&msg);
    }
    static CRect Window(CWnd* wnd)
    {
        CRect rect;
        wnd->GetWindowRect(&rect);
        return rect;
    }
    CDARAToolBar toolbar;
};

// A look that leaves a wider gap between a menu and its sub-menus.
class WideGapLook : public CDARAVisualManager {
    DECLARE_DYNCREATE(WideGapLook)
public:
    int GetPopupMenuGap() const override { return 7; }
};
IMPLEMENT_DYNCREATE(WideGapLook, CDARAVisualManager)

TEST_F(PopupChainTest, SubMenuOpensTheLooksGapBesideItsMenu)
{
    int left[2] = {0, 0};
    for (int i = 0; i < 2; ++i) {
        const LookRestorer restoreLook(i == 0 ? nullptr : RUNTIME_CLASS(WideGapLook));
        CDARAToolbarMenuButton* button = OpenChain();
        ASSERT_NE(button, nullptr);
        CDARAPopupMenu* sub = Deepest(button->GetPopupMenu());
        ASSERT_NE(sub, button->GetPopupMenu());
        left[i] = Window(sub).left - Window(button->GetPopupMenu()).right;
        button->OnCancelMode();
        toolbar.RemoveAllButtons();
    }
    EXPECT_EQ(left[0], 1) << "the base look's gap";
    EXPECT_EQ(left[1], 7);
}

TEST_F(PopupChainTest, PressOutsideTheChainClosesAllOfIt)
{
    CDARAToolbarMenuButton* button = OpenChain();
    ASSERT_NE(button, nullptr);
    CDARAPopupMenu* root = button->GetPopupMenu();
    CDARAPopupMenu* sub = Deepest(root);
    ASSERT_NE(sub, root);
    const HWND hRoot = root->GetSafeHwnd();
    const HWND hSub = sub->GetSafeHwnd();
    ASSERT_EQ(CDARAFrameImpl::GetActivePopupMenu(), sub);
    // The pointer rests on the first menu; the press is elsewhere, and it
    // decides: every menu of the chain closes.
    ::SetCursorPos(Window(root).CenterPoint().x, Window(root).CenterPoint().y);
    CRect client;
    frame->GetClientRect(&client);
    frame->ClientToScreen(&client);
    const CPoint outside(client.left + 20, client.bottom - 20);
    ASSERT_FALSE(Window(root).PtInRect(outside));
    ASSERT_FALSE(Window(sub).PtInRect(outside));
    EXPECT_FALSE(Press(outside)) << "the press goes on to its window";
    EXPECT_FALSE(::IsWindow(hSub));
    EXPECT_FALSE(::IsWindow(hRoot));
    EXPECT_FALSE(button->IsPopupOpen());
    EXPECT_EQ(CDARAFrameImpl::GetActivePopupMenu(), nullptr);
}

TEST_F(PopupChainTest, PressOnAMenuOfTheChainLeavesItToThatMenu)
{
    CDARAToolbarMenuButton* button = OpenChain();
    ASSERT_NE(button, nullptr);
    CDARAPopupMenu* root = button->GetPopupMenu();
    CDARAPopupMenu* sub = Deepest(root);
    // On the first menu's second item: nothing closes here.
    CRect item = root->GetMenuBar()->GetButton(1)->m_rect;
    root->GetMenuBar()->ClientToScreen(&item);
    EXPECT_FALSE(Press(item.CenterPoint()));
    EXPECT_TRUE(::IsWindow(root->GetSafeHwnd()));
    EXPECT_TRUE(::IsWindow(sub->GetSafeHwnd()));
    // On the sub-menu's own item in the first menu: kept open, press used up.
    CRect own = root->GetMenuBar()->GetButton(0)->m_rect;
    root->GetMenuBar()->ClientToScreen(&own);
    EXPECT_TRUE(Press(own.CenterPoint()));
    EXPECT_TRUE(::IsWindow(sub->GetSafeHwnd()));
    button->OnCancelMode();
}

TEST_F(PopupChainTest, PressOnTheOpenMenusButtonClosesItForGood)
{
    CDARAToolbarMenuButton* button = OpenChain();
    ASSERT_NE(button, nullptr);
    const HWND hRoot = button->GetPopupMenu()->GetSafeHwnd();
    CRect rect = button->m_rect;
    toolbar.ClientToScreen(&rect);
    // Used up: the toolbar must not see it and open the menu again.
    EXPECT_TRUE(Press(rect.CenterPoint()));
    EXPECT_FALSE(::IsWindow(hRoot));
    EXPECT_FALSE(button->IsPopupOpen());
}

TEST_F(PopupChainTest, AltDropStoresEveryLevelInItsButton)
{
    CDARAToolbarMenuButton* button = OpenChain();
    ASSERT_NE(button, nullptr);
    CDARAPopupMenu* sub = Deepest(button->GetPopupMenu());
    CDARAToolBar::s_bCustomizing = TRUE;
    // An item dropped into the sub-menu, with Alt.
    auto* dropped = new CDARAToolbarMenuButton(ID_FIRST + 20, nullptr, -1, L"New");
    sub->GetMenuBar()->InsertButton(dropped);
    dropped->OnAltDrop();
    CDARAToolBar::s_bCustomizing = FALSE;
    // The toolbar button's menu now has it, one level down.
    ASSERT_EQ(button->GetCommands().GetCount(), 2);
    auto* subItem = static_cast<CDARAToolbarMenuButton*>(button->GetCommands().GetHead());
    ASSERT_EQ(subItem->m_nID, DARA_MENU_SUBMENU_ID);
    ASSERT_EQ(subItem->GetCommands().GetCount(), 2);
    EXPECT_EQ(static_cast<CDARAToolbarButton*>(subItem->GetCommands().GetTail())->m_nID, ID_FIRST + 20);
    button->OnCancelMode();
}

TEST_F(PopupChainTest, ItemTipsAndTheShowAllRowsOwnTip)
{
    CDARAToolBar::SetBasicCommands({ID_FIRST});
    CDARAToolBar::GetCommandUsage().Reset();
    CDARAMenuBar::SetRecentlyUsedMenus(TRUE);
    CDARAToolbarMenuButton* button =
        AddMenuButton(toolbar, MakeMenu({{L"&Basic", ID_FIRST}, {L"&Rare", ID_FIRST + 1}}), L"&Menu");
    ASSERT_TRUE(button->OpenPopupMenu(&toolbar));
    CDARAPopupMenuBar* bar = button->GetPopupMenu()->GetMenuBar();
    ASSERT_EQ(bar->GetCount(), 2);
    struct Case {
        int index;
        const wchar_t* text;
        BOOL own;
    } const cases[] = {
        {0, L"", FALSE},  // an item shows its name already: no tip of the command's
        {1, L"Ctrl+Down", TRUE},  // the show-all row names its key
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        const CDARAToolbarButton* item = bar->GetButton(c.index);
        BOOL own = !c.own;
        const CString tip = bar->GetItemTip(item, &own);
        if (*c.text)
            EXPECT_NE(tip.Find(c.text), -1) << static_cast<LPCWSTR>(tip);
        else
            EXPECT_EQ(tip, CString()) << static_cast<LPCWSTR>(tip);
        EXPECT_EQ(own, c.own);
        // The tooltip control's question gets the same text.
        NMTTDISPINFOW info{};
        info.hdr.hwndFrom = bar->GetToolTip() ? bar->GetToolTip()->GetSafeHwnd() : nullptr;
        info.hdr.idFrom = static_cast<UINT_PTR>(c.index) + 1;
        info.hdr.code = TTN_NEEDTEXTW;
        ASSERT_NE(info.hdr.hwndFrom, nullptr);
        bar->SendMessage(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&info));
        ASSERT_NE(info.lpszText, nullptr);
        EXPECT_EQ(CString(info.lpszText), tip);
    }
    EXPECT_EQ(bar->GetItemTip(nullptr), CString());
    button->OnCancelMode();
}

TEST_F(PopupChainTest, TornOffMenuFloatsInAMiniFrameThatFollowsTheMouse)
{
    CDARATearOffMenuManager manager(0xE900, 0xE90F);
    DARASetTearOffMenuManager(&manager);
    CDARAToolbarMenuButton* button =
        AddMenuButton(toolbar, MakeMenu({{L"&Cut", ID_FIRST}, {L"&Copy", ID_FIRST + 1}}), L"&Edit", 0xE900);
    ASSERT_TRUE(button->OpenPopupMenu(&toolbar));
    CDARAPopupMenu* popup = button->GetPopupMenu();
    const HWND hPopup = popup->GetSafeHwnd();
    // The frame follows the mouse in a loop of its own until the button is
    // up: the mouse messages are queued for it first.
    auto moveAndRelease = [this](CPoint client) {
        frame->PostMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(client.x, client.y));
        frame->PostMessage(WM_LBUTTONUP, 0, MAKELPARAM(client.x, client.y));
    };
    moveAndRelease(CPoint(150, 120));
    ASSERT_TRUE(popup->TearOff(CPoint(20, 5)));
    EXPECT_FALSE(::IsWindow(hPopup)) << "the menu closes once torn off";
    const CObList& bars = frame->GetFrameImpl().GetTearOffToolbars();
    ASSERT_EQ(bars.GetCount(), 1);
    auto* bar = static_cast<CDARAToolBar*>(bars.GetHead());
    EXPECT_EQ(bar->GetDlgCtrlID(), 0xE900);
    EXPECT_EQ(bar->GetCount(), 2);
    CDARAMiniFrameWnd* mini = bar->GetParentMiniFrame(TRUE);
    ASSERT_NE(mini, nullptr);
    EXPECT_FALSE(mini->IsMoving());
    EXPECT_EQ(::GetCapture(), nullptr);
    CRect window;
    mini->GetWindowRect(&window);
    CPoint cursor(150, 120);
    frame->ClientToScreen(&cursor);
    EXPECT_EQ(window.top, cursor.y - 5) << "the mini frame moved with the mouse";
    // Torn off again: the same bar comes back, no second one.
    ASSERT_TRUE(button->OpenPopupMenu(&toolbar));
    moveAndRelease(CPoint(160, 130));
    ASSERT_TRUE(button->GetPopupMenu()->TearOff(CPoint(20, 5)));
    EXPECT_EQ(bars.GetCount(), 1);
    EXPECT_EQ(bar->GetParentMiniFrame(TRUE), mini);
    DARASetTearOffMenuManager(nullptr);
}

TEST_F(PopupChainTest, JoinedLookHangsASubMenuOnItsDownArrowItem)
{
    const LookRestorer restoreLook;
    for (BOOL joined : {FALSE, TRUE}) {
        SCOPED_TRACE(joined);
        CDARAVisualManager::ChangeVisualManager(joined ? RUNTIME_CLASS(CDARAVisualManagerXP) : nullptr);
        auto* root = new CDARAPopupMenu;
        root->ForceShowAllCommands();
        HMENU menu = MakeMenu({{L"&Plain", ID_FIRST}, {L"&Sub", kSub}, {L"Inner", ID_FIRST + 9}, {nullptr, kEnd}});
        ASSERT_TRUE(root->Create(frame, 100, 100, menu, FALSE, TRUE));
        CDARAPopupMenuBar* bar = root->GetMenuBar();
        auto* item = DYNAMIC_DOWNCAST(CDARAToolbarMenuButton, bar->GetButton(1));
        ASSERT_NE(item, nullptr);
        item->m_bMenuArrowDown = TRUE;
        ASSERT_TRUE(item->OpenPopupMenu(bar));
        CRect itemRect = item->m_rect;
        bar->ClientToScreen(&itemRect);
        const CRect sub = Window(item->GetPopupMenu());
        if (joined) {
            EXPECT_EQ(sub.TopLeft(), CPoint(itemRect.right, itemRect.top));
        } else {
            EXPECT_EQ(sub.left, Window(root).right + 1);
            EXPECT_EQ(sub.top, itemRect.top - 2);
        }
        root->DestroyWindow();
    }
}

TEST_F(PopupChainTest, DroppedButtonsBecomeMenuItems)
{
    CDARAToolbarMenuButton* button = OpenChain();
    ASSERT_NE(button, nullptr);
    CDARAPopupMenu* root = button->GetPopupMenu();
    CDARAPopupMenuBar* bar = root->GetMenuBar();
    // A plain toolbar button with an image, through the drag data.
    CDARAToolbarButton plain(ID_FIRST + 30, 2, L"&Save");
    DataObject data;
    ASSERT_TRUE(plain.ExportToDataSource(*data.source));
    std::unique_ptr<CDARAToolbarMenuButton> item(bar->CreateDroppedButton(&data.object));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->m_nID, ID_FIRST + 30);
    EXPECT_EQ(item->m_strText, L"&Save");
    EXPECT_EQ(item->GetImage(), 2);
    EXPECT_TRUE(item->m_bText);
    EXPECT_TRUE(item->m_bImage);
    // A menu button brings its menu; a menu with locked images shows none.
    HMENU menu = MakeMenu({{L"A", ID_FIRST + 31}, {L"B", ID_FIRST + 32}});
    CDARAToolbarMenuButton withMenu(0, menu, -1, L"&More");
    ::DestroyMenu(menu);
    bar->m_bLocked = TRUE;
    item.reset(bar->MakeMenuItem(withMenu));
    bar->m_bLocked = FALSE;
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->GetCommands().GetCount(), 2);
    EXPECT_FALSE(item->m_bImage);
    // No caption, no item.
    CDARAToolbarButton bare(ID_FIRST + 33, 1, nullptr);
    EXPECT_EQ(bar->MakeMenuItem(bare), nullptr);
    // The menu's own button moves into it only as a copy.
    EXPECT_FALSE(bar->CanDropButton(button, FALSE));
    EXPECT_TRUE(bar->CanDropButton(button, TRUE));
    EXPECT_TRUE(bar->CanDropButton(&plain, FALSE));
    button->OnCancelMode();
}

namespace {

// A frame whose update handler disables one of its commands on demand.
class UpdatingFrame : public MenuFrame {
public:
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override
    {
        if (nCode == static_cast<int>(CN_UPDATE_COMMAND_UI) && nID == kUpdated && pExtra) {
            static_cast<CCmdUI*>(pExtra)->Enable(!m_disabled);
            return TRUE;
        }
        return MenuFrame::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
    }
    static constexpr UINT kUpdated = ID_FIRST + 1;
    BOOL m_disabled = FALSE;
};

}  // namespace

TEST_F(PopupChainTest, AtTheLoopsIdlePassOpenMenusFollowTheFramesUpdateHandlersAndKeepTheRestAsOpened)
{
    // The frame is the application's window, whose loop runs the idle pass.
    UpdatingFrame owner;
    IdlePass idle(&owner);
    constexpr UINT kUpdated = UpdatingFrame::kUpdated, kNoHandler = ID_FIRST + 0x200;
    auto* popup = new CDARAPopupMenu;
    ASSERT_TRUE(popup->Create(&owner, 100, 100,
                              MakeMenu({{L"&Sub", kSub},
                                        {L"Inner", kUpdated},
                                        {L"Lone", kNoHandler},
                                        {nullptr, kEnd},
                                        {L"Outer", kUpdated},
                                        {L"Bare", kNoHandler}}),
                              FALSE, TRUE));
    CDARAPopupMenuBar* outer = popup->GetMenuBar();
    auto* sub = DYNAMIC_DOWNCAST(CDARAToolbarMenuButton, outer->GetButton(0));
    ASSERT_TRUE(sub && sub->OpenPopupMenu(outer));
    CDARAPopupMenuBar* inner = sub->GetPopupMenu()->GetMenuBar();
    ASSERT_EQ(sub->GetPopupMenu(), CDARAFrameImpl::GetActivePopupMenu());
    auto disabled = [](CDARAPopupMenuBar* bar, UINT id) {
        return (bar->GetButton(bar->CommandToIndex(id))->m_nStyle & DARA_TBBS_DISABLED) != 0;
    };
    const bool outerBareAtOpen = disabled(outer, kNoHandler), innerLoneAtOpen = disabled(inner, kNoHandler);
    owner.m_disabled = TRUE;
    for (CDARAPopupMenuBar* bar : {outer, inner})
        ASSERT_FALSE(disabled(bar, kUpdated));
    idle.Run();
    const struct {
        const char* menu;
        CDARAPopupMenuBar* bar;
        bool bareAtOpen;
    } cases[] = {{"outer", outer, outerBareAtOpen}, {"sub-menu", inner, innerLoneAtOpen}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.menu);
        EXPECT_TRUE(disabled(c.bar, kUpdated)) << "its update handler says so";
        EXPECT_EQ(c.bareAtOpen, disabled(c.bar, kNoHandler)) << "as when the menu opened";
    }
    popup->DestroyWindow();
}

TEST_F(PopupChainTest, FrameDrawsTheLogoStripOnItsSide)
{
    HookFrame hooks;
    struct Case {
        int location;
        CRect (*expected)(const CRect& client, int strip);
    } const cases[] = {
        {0, [](const CRect& c, int w) { return CRect(c.left, c.top, c.left + w, c.bottom); }},
        {1, [](const CRect& c, int w) { return CRect(c.right - w, c.top, c.right, c.bottom); }},
        {2, [](const CRect& c, int w) { return CRect(c.left, c.top, c.right, c.top + w); }},
        {3, [](const CRect& c, int w) { return CRect(c.left, c.bottom - w, c.right, c.bottom); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.location);
        hooks.m_logoPopup = nullptr;
        auto* popup = new CDARAPopupMenu;
        popup->m_iLogoWidth = 20;
        popup->m_nLogoLocation = c.location;
        ASSERT_TRUE(popup->Create(&hooks, 100, 100, MakeMenu({{L"Item", ID_FIRST}}), FALSE, TRUE));
        popup->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        EXPECT_EQ(hooks.m_logoPopup, popup);
        CRect client;
        popup->GetClientRect(&client);
        const int strip = 20 + popup->GetBorderSize();
        EXPECT_EQ(hooks.m_logo, c.expected(client, strip));
        // The strip is where the popup's point classes put the logo.
        CPoint inside = hooks.m_logo.CenterPoint();
        popup->ClientToScreen(&inside);
        EXPECT_EQ(popup->HitTest(inside), DARA_POPUP_HIT_LOGO);
        popup->DestroyWindow();
    }
}

TEST_F(PopupChainTest, ResizedPopupRedrawsItsLogoStrip)
{
    HookFrame hooks;
    auto* popup = new CDARAPopupMenu;
    popup->m_iLogoWidth = 20;
    ASSERT_TRUE(popup->Create(&hooks, 100, 100, MakeMenu({{L"Item", ID_FIRST}, {L"Other", ID_FIRST + 1}}), FALSE, TRUE));
    popup->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    hooks.m_logoPopup = nullptr;
    CRect client;
    popup->GetClientRect(&client);
    // A new size: the strip along it is drawn again at once.
    popup->SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.Width(), client.Height()));
    EXPECT_EQ(hooks.m_logoPopup, popup);
    EXPECT_EQ(hooks.m_logo, CRect(client.left, client.top, client.left + 20 + popup->GetBorderSize(), client.bottom));
    popup->DestroyWindow();
}

TEST_F(PopupChainTest, RefusedTearOffLeavesNoBar)
{
    HookFrame hooks;
    hooks.m_allowTearOff = FALSE;
    CDARATearOffMenuManager manager(0xE900, 0xE90F);
    DARASetTearOffMenuManager(&manager);
    CDARAToolBar bar;
    ASSERT_TRUE(bar.Create(&hooks, WS_CHILD | WS_VISIBLE | CBRS_TOP, 0xE80A));
    CDARAToolbarMenuButton* button = AddMenuButton(bar, MakeMenu({{L"&Cut", ID_FIRST}}), L"&Edit", 0xE901);
    ASSERT_TRUE(button->OpenPopupMenu(&bar));
    EXPECT_FALSE(button->GetPopupMenu()->TearOff(CPoint(20, 5)));
    EXPECT_EQ(hooks.GetFrameImpl().GetTearOffToolbars().GetCount(), 0);
    EXPECT_EQ(hooks.GetDescendantWindow(0xE901), nullptr) << "the refused bar is gone";
    button->OnCancelMode();
    bar.DestroyWindow();
    DARASetTearOffMenuManager(nullptr);
}

}  // namespace

// A menu held open stays open on a press on its own button, which the press
// uses up; a right press goes on to the button of a menu a right click opened.
TEST_F(PopupChainTest, APressOnTheButtonOfAHeldMenuKeepsItOpen)
{
    CDARAToolbarMenuButton* button = AddMenuButton(toolbar, MakeMenu({{L"&Plain", ID_FIRST}}), L"&Menu");
    ASSERT_TRUE(button->OnClick(&toolbar, FALSE));
    CDARAPopupMenu* popup = button->GetPopupMenu();
    ASSERT_NE(nullptr, popup);
    popup->GetMenuBar()->SetLockedOpen(1);
    CRect rect = button->m_rect;
    toolbar.ClientToScreen(&rect);
    const struct {
        const char* name;
        UINT message;
        BOOL rightClick;
        BOOL used;
    } cases[] = {
        {"left press", WM_LBUTTONDOWN, FALSE, TRUE},
        {"right press", WM_RBUTTONDOWN, FALSE, TRUE},
        {"right press, menu of a right click", WM_RBUTTONDOWN, TRUE, FALSE},
        {"right release, menu of a right click", WM_RBUTTONUP, TRUE, FALSE},
        {"left press, menu of a right click", WM_LBUTTONDOWN, TRUE, TRUE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        popup->m_bRightClick = c.rightClick;
        EXPECT_EQ(c.used, popup->ProcessClick(c.message, rect.CenterPoint(), frame));
        EXPECT_TRUE(::IsWindow(popup->GetSafeHwnd()));
    }
    popup->GetMenuBar()->SetLockedOpen(0);
    button->OnCancelMode();
}
