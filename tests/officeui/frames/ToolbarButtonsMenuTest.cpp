// The frame's toolbar-buttons menu, opened from a toolbar's customize
// button: it lists the toolbar's buttons and the original ones it lacks,
// a click on an item hides its button, and the toolbar listed is the one
// the menu was opened for, whatever the items' texts say.
#include "DockingFixture.h"

#include "officeui/toolbars/DARACustomizeMenuButton.h"
#include "officeui/toolbars/DARAPopupMenu.h"
#include "officeui/toolbars/DARAToolBar.h"
#include "UiHarness.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Opens the list of a toolbar's buttons through its chain of popups and checks what is listed and
// what a click does to the toolbar. The fixture docks two toolbars, and OpenButtonsMenu walks from
// the customize button's menu to the list of toolbars and on to the first one's buttons. Tests
// then hand that menu to the frame's ShowPopupMenu, or call BuildToolbarButtonsMenu themselves,
// before comparing its items. The popups hang from the toolbars' customize buttons, so teardown
// closes them before the fixture destroys the rest.
constexpr UINT kA = 0x8B00, kB = 0x8B01, kC = 0x8B02, kD = 0x8B03;
constexpr UINT kCustomize = 0x8B10;
constexpr UINT kButtonsStandardId = 0xE820, kButtonsOtherId = 0xE821;
constexpr UINT kNoCommand = CDARACustomizeMenuButton::kNoCommand;
constexpr int kReset = CDARACustomizeMenuButton::kResetTarget;

// What an item of the list says about itself (a separator of the menu: id 0, target -2).
struct Entry {
    UINT id;
    // An index: the button's place on the toolbar or, for a button the toolbar lacks, its place in
    // the original set. The reset item has kReset here.
    int target;
    BOOL onToolbar;
    // The negations compare the BOOLs as truth values, so any two non-zero values count as equal.
    bool operator==(const Entry& o) const { return id == o.id && target == o.target && !onToolbar == !o.onToolbar; }
};
// Lets a failed comparison print the entries. The id is in hex, and the stream is switched back to
// decimal because std::hex would otherwise stay in force for the target.
std::ostream& operator<<(std::ostream& os, const Entry& e)
{
    return os << "{" << std::hex << e.id << std::dec << ", " << e.target << ", " << e.onToolbar << "}";
}

class ToolbarButtonsMenuTest : public docktest::DockingFrameTest {
protected:
    void SetUp() override
    {
        DockingFrameTest::SetUp();
        ASSERT_TRUE(Manager()->EnableDocking(CBRS_ALIGN_ANY));
        // The 0 is a separator and takes a place of its own, so the original indices are A 0, B 1,
        // separator 2 and C 3.
        const UINT standard[] = {kA, kB, 0, kC};
        const UINT other[] = {kD};
        m_standard = MakeToolbar(kButtonsStandardId, L"Standard", standard, 4);
        m_other = MakeToolbar(kButtonsOtherId, L"Other", other, 1);
        ASSERT_TRUE(m_standard && m_other);
    }
    void TearDown() override
    {
        // The pointers are still null if SetUp stopped early, so each step of the chain is checked
        // before the next one is used.
        for (CDARAToolBar* toolbar : {m_standard, m_other}) {
            CDARACustomizeButton* chevron = toolbar ? toolbar->GetCustomizeButton() : nullptr;
            CDARAToolbarMenuButton* menu = chevron ? chevron->GetMenuButton() : nullptr;
            if (menu && menu->GetPopupMenu())
                menu->GetPopupMenu()->DestroyWindow();
        }
        DockingFrameTest::TearDown();
    }
    CDARAToolBar* MakeToolbar(UINT id, LPCWSTR name, const UINT* ids, int count)
    {
        auto toolbar = std::make_unique<CDARAToolBar>();
        // On failure the unique_ptr deletes the toolbar, and SetUp sees the null result.
        if (!toolbar->Create(frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, id) || !toolbar->SetButtons(ids, count))
            return nullptr;
        toolbar->SetOwner(frame);
        toolbar->SetWindowText(name);
        toolbar->ShowCustomizeButton(TRUE, kCustomize, L"Customize...");
        // Gives the customize menu its add-or-remove item, which OpenButtonsMenu expects to be the
        // last one.
        toolbar->m_bChevronAddRemove = TRUE;
        toolbar->EnableDocking(CBRS_ALIGN_ANY);
        frame->DockControlBar(toolbar.get(), AFX_IDW_DOCKBAR_TOP);
        frame->RecalcLayout();
        bars.push_back(std::move(toolbar));
        // The local pointer is empty after the move, so the address is taken from the list, which
        // now owns the toolbar.
        return static_cast<CDARAToolBar*>(bars.back().get());
    }
    // The sub-menu of an item, opened.
    static CDARAPopupMenu* Open(CDARAPopupMenu* menu, int index)
    {
        // A null menu gives a null result, so a failed step passes down the chain and the test
        // needs to check only the last menu.
        CDARAToolbarMenuButton* item = menu ? menu->GetMenuItem(index) : nullptr;
        if (!item)
            return nullptr;
        // A sub-menu that is already open is used as it is.
        if (!item->GetPopupMenu())
            item->OpenPopupMenu(menu->GetMenuBar());
        return item->GetPopupMenu();
    }
    // The customize button's menu, then its add-or-remove item's list of
    // toolbars, then the list of the first toolbar there.
    CDARAPopupMenu* OpenButtonsMenu(CDARAToolBar& toolbar)
    {
        CDARACustomizeButton* chevron = toolbar.GetCustomizeButton();
        chevron->OnClick(&toolbar, FALSE);
        m_chevronMenu = chevron->GetMenuButton() ? chevron->GetMenuButton()->GetPopupMenu() : nullptr;
        // Both menus are kept in members so that tests can check that neither of them is taken for
        // the buttons list.
        m_toolbarsMenu = m_chevronMenu ? Open(m_chevronMenu, m_chevronMenu->GetMenuItemCount() - 1) : nullptr;
        return Open(m_toolbarsMenu, 0);
    }
    static std::vector<Entry> Entries(CDARAPopupMenu& menu)
    {
        std::vector<Entry> entries;
        for (int i = 0; i < menu.GetMenuItemCount(); ++i) {
            CDARAToolbarButton* button = menu.GetMenuBar()->GetButton(i);
            // Items of any other kind, such as the separator before the reset item, get the target
            // -2.
            auto* item = DYNAMIC_DOWNCAST(CDARACustomizeMenuButton, button);
            if (item)
                entries.push_back({item->m_nID, item->m_iTarget, item->m_bIsToolbarButton});
            else
                entries.push_back({button->IsSeparator() ? 0u : button->m_nID, -2, FALSE});
        }
        return entries;
    }
    static CDARACustomizeMenuButton* Item(CDARAPopupMenu& menu, UINT id)
    {
        for (int i = 0; i < menu.GetMenuItemCount(); ++i) {
            auto* item = DYNAMIC_DOWNCAST(CDARACustomizeMenuButton, menu.GetMenuBar()->GetButton(i));
            if (item && item->m_nID == id)
                return item;
        }
        return nullptr;
    }
    // A click on the item as the mouse makes it.
    static void Click(CDARAPopupMenu& menu, CDARAToolbarButton& item)
    {
        CDARAPopupMenuBar* bar = menu.GetMenuBar();
        // The item must have been laid out, or its rectangle gives no useful point; the first test
        // checks that before it clicks.
        const CPoint at = item.m_rect.CenterPoint();
        const LPARAM point = MAKELPARAM(at.x, at.y);
        bar->SendMessage(WM_MOUSEMOVE, 0, point);
        bar->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, point);
        bar->SendMessage(WM_LBUTTONUP, 0, point);
    }

    CDARAToolBar* m_standard = nullptr;
    CDARAToolBar* m_other = nullptr;
    CDARAPopupMenu* m_chevronMenu = nullptr;
    CDARAPopupMenu* m_toolbarsMenu = nullptr;
};

}  // namespace

TEST_F(ToolbarButtonsMenuTest, ListsTheToolbarsButtonsAndAClickHidesOne)
{
    ASSERT_TRUE(m_standard->RemoveButton(1));  // B goes: A, separator, C
    CDARAPopupMenu* menu = OpenButtonsMenu(*m_standard);
    ASSERT_NE(nullptr, menu);
    EXPECT_FALSE(CDARAFrameImpl::IsToolbarButtonsMenu(m_chevronMenu));
    EXPECT_FALSE(CDARAFrameImpl::IsToolbarButtonsMenu(m_toolbarsMenu));
    ASSERT_TRUE(CDARAFrameImpl::IsToolbarButtonsMenu(menu));
    EXPECT_EQ(m_standard, CDARAFrameImpl::GetToolbarButtonsMenuToolbar(menu));

    ASSERT_TRUE(frame->ShowPopupMenu(menu));
    // The toolbar is now A 0, separator 1, C 2. A and C carry those indices, while B, which is
    // missing, carries 1 from the original set. The toolbar's own separator is not listed; the one
    // here stands before the reset item.
    const std::vector<Entry> expected = {
        {kA, 0, TRUE},
        {kB, 1, FALSE},  // the original button it lacks, in its original place
        {kC, 2, TRUE},
        {0, -2, FALSE},
        {kNoCommand, kReset, TRUE},
    };
    EXPECT_EQ(expected, Entries(*menu));
    EXPECT_EQ(m_standard, CDARACustomizeMenuButton::GetCustomizedToolbar());

    CDARACustomizeMenuButton* itemA = Item(*menu, kA);
    ASSERT_NE(nullptr, itemA);
    ASSERT_FALSE(itemA->m_rect.IsRectEmpty());
    Click(*menu, *itemA);
    // The click hides the button without removing it: A is still at index 0 and C still at index
    // 2.
    EXPECT_FALSE(m_standard->GetButton(0)->IsVisible());
    EXPECT_TRUE(m_standard->GetButton(2)->IsVisible());
    EXPECT_TRUE(menu->IsWindowVisible()) << "the menu stays open";
    // A second click on the same item shows the button again. The item can be reused because the
    // menu stayed open.
    Click(*menu, *itemA);
    EXPECT_TRUE(m_standard->GetButton(0)->IsVisible());
}

TEST_F(ToolbarButtonsMenuTest, ALabelBeginningWithDigitsDoesNotChooseAnotherToolbar)
{
    CDARAPopupMenu* menu = OpenButtonsMenu(*m_standard);
    ASSERT_NE(nullptr, menu);
    ASSERT_LT(0, menu->GetMenuItemCount());
    // The first item reads as the other toolbar's control id.
    CString label;
    // The id 0xE821 is 59425 in decimal, so the label reads "59425 Other".
    label.Format(L"%u Other", kButtonsOtherId);
    menu->GetMenuItem(0)->m_strText = label;
    EXPECT_EQ(m_standard, CDARAFrameImpl::GetToolbarButtonsMenuToolbar(menu));
    ASSERT_TRUE(frame->ShowPopupMenu(menu));
    // D is only on the other toolbar, so finding it would mean that the label had chosen the
    // toolbar.
    EXPECT_EQ(nullptr, Item(*menu, kD));
    EXPECT_NE(nullptr, Item(*menu, kA));
    EXPECT_EQ(m_standard, CDARACustomizeMenuButton::GetCustomizedToolbar());
}

TEST_F(ToolbarButtonsMenuTest, TheFrameBuildsTheListOfTheToolbarItIsGiven)
{
    CDARAPopupMenu* menu = OpenButtonsMenu(*m_standard);
    ASSERT_NE(nullptr, menu);
    // The menu was opened for the standard toolbar, yet the toolbar passed in decides both the
    // list and the toolbar being customized.
    frame->GetFrameImpl().BuildToolbarButtonsMenu(menu, m_other);
    const std::vector<Entry> expected = {{kD, 0, TRUE}, {0, -2, FALSE}, {kNoCommand, kReset, TRUE}};
    EXPECT_EQ(expected, Entries(*menu));
    EXPECT_EQ(m_other, CDARACustomizeMenuButton::GetCustomizedToolbar());
    // Without a toolbar nothing changes.
    frame->GetFrameImpl().BuildToolbarButtonsMenu(menu, nullptr);
    EXPECT_EQ(expected, Entries(*menu));
}

TEST_F(ToolbarButtonsMenuTest, AnOriginalButtonReachedThroughAMenuButtonIsNotOfferedAgain)
{
    constexpr UINT kMore = 0x8B20;
    // The More button's menu holds B, so B can still be reached after its own button is removed
    // below. The handle is destroyed once the button is inserted, so the button has to keep its
    // items without it.
    HMENU more = ::CreatePopupMenu();
    ::AppendMenuW(more, MF_STRING, kB, L"B");
    const int at = m_standard->InsertButton(CDARAToolbarMenuButton(kMore, more, -1, L"More"));
    ::DestroyMenu(more);
    ASSERT_LE(0, at);
    ASSERT_TRUE(m_standard->RemoveButton(m_standard->CommandToIndex(kB)));
    // C is gone too, and is offered again.
    ASSERT_TRUE(m_standard->RemoveButton(m_standard->CommandToIndex(kC)));

    CDARAPopupMenu* menu = OpenButtonsMenu(*m_standard);
    ASSERT_NE(nullptr, menu);
    ASSERT_TRUE(frame->ShowPopupMenu(menu));
    EXPECT_EQ(nullptr, Item(*menu, kB));
    CDARACustomizeMenuButton* itemC = Item(*menu, kC);
    ASSERT_NE(nullptr, itemC);
    EXPECT_FALSE(itemC->m_bIsToolbarButton);
    // Original indices count the separator: A 0, B 1, separator 2, C 3.
    EXPECT_EQ(3, itemC->m_iTarget);  // its place in the original set
    EXPECT_NE(nullptr, Item(*menu, kMore));
}

TEST_F(ToolbarButtonsMenuTest, AButtonWithoutTextIsListedUnderItsMenuCommandsName)
{
    HMENU menuBar = ::CreateMenu();
    HMENU edit = ::CreatePopupMenu();
    ::AppendMenuW(edit, MF_STRING, kA, L"&Alpha Command");
    ::AppendMenuW(menuBar, MF_POPUP, reinterpret_cast<UINT_PTR>(edit), L"&Edit");
    // Gives the frame a menu in which A's command has a name, the only place left to find one once
    // the button's text is emptied below. C has a text of its own, which has to win.
    frame->m_hMenuDefault = menuBar;
    m_standard->GetButton(m_standard->CommandToIndex(kA))->m_strText.Empty();
    m_standard->GetButton(m_standard->CommandToIndex(kC))->m_strText = L"Own text";

    CDARAPopupMenu* menu = OpenButtonsMenu(*m_standard);
    ASSERT_NE(nullptr, menu);
    ASSERT_TRUE(frame->ShowPopupMenu(menu));
    CDARACustomizeMenuButton* itemA = Item(*menu, kA);
    CDARACustomizeMenuButton* itemC = Item(*menu, kC);
    ASSERT_TRUE(itemA && itemC);
    CString name = itemA->m_strText;
    // The name may arrive with its mnemonic mark, so "&Alpha Command" is compared without the
    // ampersand.
    name.Remove(L'&');
    EXPECT_EQ(CString(L"Alpha Command"), name);
    EXPECT_EQ(CString(L"Own text"), itemC->m_strText);
    // The items toggle buttons; no command of theirs goes to the frame.
    EXPECT_EQ(nullptr, menu->GetMessageWnd());

    // Cleared first so that the frame does not keep a handle to a destroyed menu. Destroying the
    // menu bar also destroys the Edit popup attached to it.
    frame->m_hMenuDefault = nullptr;
    ::DestroyMenu(menuBar);
}

// A floating toolbar's frame offers the same list from its menu button:
// that frame's menu, its add-or-remove item, the toolbar's list.
TEST_F(ToolbarButtonsMenuTest, AFloatingToolbarsMenuButtonOpensTheSameList)
{
    ASSERT_TRUE(m_other->FloatControlBar(CRect(Screen(200, 200), CSize(120, 60)), DM_UNKNOWN, true));
    CDARAMiniFrameWnd* mini = m_other->GetParentMiniFrame();
    ASSERT_NE(nullptr, mini);
    mini->OnPressButton(DARA_HTMINFRAME_MENU);
    // Pressing the button returns no menu, so the popup is picked up from the static pointer to
    // the active one.
    auto* frameMenu = DYNAMIC_DOWNCAST(CDARAPopupMenu, CDARAPopupMenu::s_pActivePopup);
    ASSERT_NE(nullptr, frameMenu);
    // In this menu the add-or-remove item is the first, where the customize button's menu has it
    // last.
    CDARAPopupMenu* toolbars = Open(frameMenu, 0);
    CDARAPopupMenu* menu = Open(toolbars, 0);
    ASSERT_NE(nullptr, menu);
    EXPECT_FALSE(CDARAFrameImpl::IsToolbarButtonsMenu(toolbars));
    ASSERT_TRUE(CDARAFrameImpl::IsToolbarButtonsMenu(menu));
    EXPECT_EQ(m_other, CDARAFrameImpl::GetToolbarButtonsMenuToolbar(menu));
    ASSERT_TRUE(frame->ShowPopupMenu(menu));
    const std::vector<Entry> expected = {{kD, 0, TRUE}, {0, -2, FALSE}, {kNoCommand, kReset, TRUE}};
    EXPECT_EQ(expected, Entries(*menu));
    // This popup belongs to the floating frame, and TearDown closes only those opened from a
    // customize button, so it is closed here.
    frameMenu->DestroyWindow();
}
