// The customize button's menu of hidden buttons: repeated separators are
// dropped, texts come from the command strings where a button has none, and
// choosing an item runs the hidden button it shows.
#include "ColorFixture.h"

#include "UiHarness.h"
#include "../LookRestorer.h"

#include "officeui/toolbars/DARACommandUsage.h"
#include "officeui/toolbars/DARAMenuBar.h"
#include "officeui/toolbars/DARAMenuSounds.h"

#include <vector>

namespace colortest {
namespace {

constexpr UINT kB = 0x8600;
constexpr UINT kCustomize = 0x8700;

// A toolbar that runs one command of its own instead of sending it.
class SelfRunningBar : public CDARAToolBar {
public:
    BOOL OnSendCommand(const CDARAToolbarButton* pButton) override
    {
        if (!pButton || m_uiOwnCommand == 0 || pButton->m_nID != m_uiOwnCommand)
            return FALSE;
        m_ran.push_back(pButton->m_nID);
        // Whether the customize button's menu, when open, was running a command.
        CDARACustomizeButton* chevron = GetCustomizeButton();
        CDARAPopupMenu* menu = chevron ? chevron->GetPopupMenu() : nullptr;
        m_menuInCommand.push_back(menu && menu->GetSafeHwnd() && menu->IsInCommand());
        return TRUE;
    }
    UINT m_uiOwnCommand = 0;
    std::vector<UINT> m_ran;
    std::vector<bool> m_menuInCommand;
};

// Keeps the menu sounds from playing: the first request starts no worker,
// so the request stays where a test can read it. The worker of an earlier
// test is stopped first, and a fresh state is left behind.
class HeldMenuSounds {
public:
    HeldMenuSounds()
    {
        CDARAMenuSounds::StopAndWait(uitest::ScaledWait(5000));
        CDARAMenuSounds::s_pfnStartThread = [](void (*)(void*)) -> uintptr_t { return 1; };
    }
    ~HeldMenuSounds()
    {
        CDARAMenuSounds::StopAndWait(uitest::ScaledWait(5000));
        CDARAMenuSounds::s_pfnStartThread = m_start;
    }

private:
    uintptr_t (*m_start)(void (*)(void*)) = CDARAMenuSounds::s_pfnStartThread;
};

class CustomizeButtonTest : public ColorBarTest {
protected:
    void SetUp() override
    {
        ColorBarTest::SetUp();
        savedAnimation = CDARAPopupMenu::GetAnimationType();
        CDARAPopupMenu::SetAnimationType(DARA_ANIMATION_NONE);
        ASSERT_TRUE(bar.Create(&sink, WS_CHILD | WS_VISIBLE | CBRS_TOP, 0x9301));
        bar.SetOwner(&sink);
        for (UINT i = 0; i < 3; ++i)
            bar.InsertButton(CDARAToolbarButton(kB + i, -1, i == 1 ? L"" : L"Item"));
        bar.ShowCustomizeButton(TRUE, kCustomize, L"Customize...");
        chevron = bar.GetCustomizeButton();
        ASSERT_TRUE(chevron);
        bar.MoveWindow(CRect(0, 0, 300, 30));
        bar.AdjustLayout();
        bar.MoveWindow(CRect(0, 0, 300, 30));
        bar.AdjustLocations();
        // Hidden as the layout would leave them: a leading separator, two
        // separators in a row and a trailing one.
        for (int i = 0; i < 4; ++i) {
            separators[i].m_nStyle = DARA_TBBS_SEPARATOR;
        }
        auto& hidden = chevron->GetHiddenButtons();
        hidden = {&separators[0], bar.GetButton(0), &separators[1], &separators[2], bar.GetButton(1),
                  bar.GetButton(2), &separators[3]};
    }
    void TearDown() override
    {
        chevron->GetHiddenButtons().clear();
        bar.DestroyWindow();
        CDARAPopupMenu::SetAnimationType(savedAnimation);
        ColorBarTest::TearDown();
    }
    SelfRunningBar bar;
    CDARACustomizeButton* chevron = nullptr;
    CDARAToolbarButton separators[4];
    int savedAnimation = 0;
};

TEST_F(CustomizeButtonTest, MenuDropsRepeatedSeparators)
{
    CObList items;
    chevron->BuildHiddenMenu(items);
    std::vector<UINT> ids;
    while (!items.IsEmpty()) {
        auto* item = static_cast<CDARAToolbarButton*>(items.RemoveHead());
        ids.push_back(item->IsSeparator() ? 0 : item->m_nID);
        delete item;
    }
    EXPECT_EQ(ids, (std::vector<UINT>{kB, 0, kB + 1, kB + 2, 0, kCustomize}));
}

TEST_F(CustomizeButtonTest, ChoosingAnItemRunsTheHiddenButtonItShows)
{
    ASSERT_TRUE(chevron->OnClick(&bar, FALSE));
    CDARAToolbarMenuButton* menu = chevron->GetMenuButton();
    ASSERT_TRUE(menu && menu->GetPopupMenu());
    CDARAPopupMenuBar* items = menu->GetPopupMenu()->GetMenuBar();
    ASSERT_EQ(items->GetCount(), 6);
    // The third item shows the third hidden button, after the dropped separators.
    CDARAToolbarButton* third = items->GetButton(3);
    EXPECT_EQ(third->m_nID, kB + 2);
    EXPECT_EQ(third->m_strText, L"Item");
    EXPECT_TRUE(items->OnSendCommand(third));
    ASSERT_TRUE(uitest::PumpUntil([&] { return !sink.m_commands.empty(); }, 3000));
    EXPECT_EQ(sink.m_commands, (std::vector<UINT>{kB + 2}));
    ASSERT_TRUE(uitest::PumpUntil([&] { return menu->GetPopupMenu() == nullptr; }, 3000));
}

// A hidden button chosen from the menu runs as every chosen menu command
// does: the menu is marked as running a command while the button runs, the
// command sound is asked for, the chosen item's index is the last chosen
// one, and the menu closes. The command goes to the toolbar, when it runs
// the button itself, or once to the toolbar's owner.
TEST_F(CustomizeButtonTest, AHiddenButtonChosenFromTheMenuRunsAsAMenuCommand)
{
    struct Case {
        const char* what;
        int item;
        UINT command;
        BOOL toolbarRunsIt;
    } const cases[] = {
        {"sent to the toolbar's owner", 3, kB + 2, FALSE},
        {"run by the toolbar itself", 2, kB + 1, TRUE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HeldMenuSounds sounds;
        sink.m_commands.clear();
        bar.m_ran.clear();
        bar.m_menuInCommand.clear();
        bar.m_uiOwnCommand = c.toolbarRunsIt ? c.command : 0;
        CDARAPopupMenuBar::s_nLastCommandIndex = 99;
        ASSERT_TRUE(chevron->OnClick(&bar, FALSE));
        CDARAPopupMenu* popup = chevron->GetMenuButton()->GetPopupMenu();
        ASSERT_NE(popup, nullptr);
        const HWND popupHwnd = popup->GetSafeHwnd();
        CDARAPopupMenuBar* items = popup->GetMenuBar();
        CDARAToolbarButton* chosen = items->GetButton(c.item);
        ASSERT_EQ(chosen->m_nID, c.command);
        EXPECT_TRUE(items->OnSendCommand(chosen));
        EXPECT_EQ(CDARAPopupMenuBar::s_nLastCommandIndex, c.item);
        EXPECT_EQ(CDARAMenuSounds::GetRequest(), CDARAMenuSounds::kCommand);
        EXPECT_FALSE(::IsWindow(popupHwnd)) << "the menu closed";
        uitest::PumpPending();
        if (c.toolbarRunsIt) {
            EXPECT_EQ(bar.m_ran, (std::vector<UINT>{c.command}));
            EXPECT_EQ(bar.m_menuInCommand, (std::vector<bool>{true}));
            EXPECT_TRUE(sink.m_commands.empty());
        } else {
            EXPECT_TRUE(bar.m_ran.empty());
            EXPECT_EQ(sink.m_commands, (std::vector<UINT>{c.command}));
        }
        EXPECT_EQ(chevron->GetMenuButton()->GetPopupMenu(), nullptr);
    }
    bar.m_uiOwnCommand = 0;
    CDARAPopupMenuBar::s_nLastCommandIndex = -1;
}

// Under an open menu, a screen point belongs to the toolbar of the button
// that opened it only inside the toolbar's client area, not on its borders.
TEST_F(CustomizeButtonTest, TheMenuFindsItsToolbarByTheToolbarsClientArea)
{
    ASSERT_TRUE(chevron->OnClick(&bar, FALSE));
    CDARAPopupMenu* popup = chevron->GetMenuButton()->GetPopupMenu();
    ASSERT_NE(popup, nullptr);
    CDARAPopupMenuBar* items = popup->GetMenuBar();
    CRect window, client;
    bar.GetWindowRect(&window);
    bar.GetClientRect(&client);
    bar.ClientToScreen(&client);
    ASSERT_NE(window, client) << "the toolbar has borders";
    const CPoint corners[] = {window.TopLeft(), CPoint(window.right - 1, window.top),
                              CPoint(window.left, window.bottom - 1), CPoint(window.right - 1, window.bottom - 1)};
    int onBorder = 0;
    for (const CPoint& corner : corners) {
        if (client.PtInRect(corner))
            continue;
        ++onBorder;
        EXPECT_EQ(items->FindMenuBarAtPoint(corner), nullptr) << corner.x << "," << corner.y;
    }
    EXPECT_GT(onBorder, 0);
    EXPECT_EQ(items->FindMenuBarAtPoint(CPoint(client.left, client.top)), &bar);
    popup->DestroyWindow();
    uitest::PumpUntil([&] { return chevron->GetMenuButton()->GetPopupMenu() == nullptr; }, 3000);
}

// The add-or-remove menu holds an item per toolbar whose menu is one
// placeholder: command 1 with the toolbar's control id as its text. A
// library frame puts the toolbar's list in its place; a plain window shows
// it as it is.
TEST_F(CustomizeButtonTest, AToolbarsAddOrRemoveMenuIsAPlaceholderWithoutALibraryFrame)
{
    bar.m_bChevronAddRemove = TRUE;
    ASSERT_TRUE(chevron->OnClick(&bar, FALSE));
    CDARAPopupMenu* popup = chevron->GetMenuButton()->GetPopupMenu();
    ASSERT_NE(popup, nullptr);
    CDARAPopupMenuBar* items = popup->GetMenuBar();
    auto* addRemove = DYNAMIC_DOWNCAST(CDARAToolbarMenuButton, items->GetButton(items->GetCount() - 1));
    ASSERT_NE(addRemove, nullptr);
    ASSERT_TRUE(addRemove->OpenPopupMenu(items));
    ASSERT_NE(addRemove->GetPopupMenu(), nullptr);
    CDARAPopupMenuBar* bars = addRemove->GetPopupMenu()->GetMenuBar();
    // This toolbar (it is in no dock row), then the customize command.
    ASSERT_EQ(bars->GetCount(), 2);
    EXPECT_EQ(bars->GetButton(1)->m_nID, kCustomize);
    auto* mine = DYNAMIC_DOWNCAST(CDARAToolbarMenuButton, bars->GetButton(0));
    ASSERT_NE(mine, nullptr);
    ASSERT_TRUE(mine->OpenPopupMenu(bars));
    ASSERT_NE(mine->GetPopupMenu(), nullptr);
    CDARAPopupMenuBar* list = mine->GetPopupMenu()->GetMenuBar();
    ASSERT_EQ(list->GetCount(), 1);
    EXPECT_EQ(list->GetButton(0)->m_nID, 1u);
    EXPECT_EQ(list->GetButton(0)->m_strText, CString(L"37633"));  // 0x9301
    mine->GetPopupMenu()->DestroyWindow();
    uitest::PumpUntil([&] { return chevron->GetMenuButton()->GetPopupMenu() == nullptr; }, 3000);
    if (CDARAPopupMenu* left = chevron->GetMenuButton()->GetPopupMenu())
        left->DestroyWindow();
    bar.m_bChevronAddRemove = FALSE;
}

TEST_F(CustomizeButtonTest, RunHiddenButtonCommandFollowsTheItemsNotTheHiddenList)
{
    CObList items;
    chevron->BuildHiddenMenu(items);
    while (!items.IsEmpty())
        delete items.RemoveHead();
    struct Case {
        int item;
        BOOL runs;
        UINT command;
    };
    for (const Case& c : {Case{0, TRUE, kB}, Case{1, FALSE, 0}, Case{2, TRUE, kB + 1}, Case{3, TRUE, kB + 2},
                          Case{5, FALSE, 0}, Case{9, FALSE, 0}}) {
        sink.m_commands.clear();
        EXPECT_EQ(chevron->RunHiddenButtonCommand(&bar, c.item), c.runs) << c.item;
        uitest::PumpPending();
        if (c.command)
            EXPECT_EQ(sink.m_commands, (std::vector<UINT>{c.command})) << c.item;
        else
            EXPECT_TRUE(sink.m_commands.empty()) << c.item;
    }
}

TEST_F(CustomizeButtonTest, NothingOpensWhileCustomizing)
{
    CDARAToolBar::s_bCustomizing = TRUE;
    EXPECT_TRUE(chevron->OnClick(&bar, FALSE));
    CDARAToolBar::s_bCustomizing = FALSE;
    EXPECT_TRUE(!chevron->GetMenuButton() || !chevron->GetMenuButton()->GetPopupMenu());
}

TEST_F(CustomizeButtonTest, ABarThatRunsTheCommandItselfGetsItFromTheMenu)
{
    bar.m_uiOwnCommand = kB + 1;
    CObList items;
    chevron->BuildHiddenMenu(items);
    while (!items.IsEmpty())
        delete items.RemoveHead();
    EXPECT_TRUE(chevron->RunHiddenButtonCommand(&bar, 2));
    uitest::PumpPending();
    EXPECT_EQ(bar.m_ran, (std::vector<UINT>{kB + 1}));
    EXPECT_TRUE(sink.m_commands.empty()) << "nothing goes to the owner";
    // Another command still goes to the owner.
    EXPECT_TRUE(chevron->RunHiddenButtonCommand(&bar, 0));
    uitest::PumpPending();
    EXPECT_EQ(sink.m_commands, (std::vector<UINT>{kB}));
}

TEST_F(CustomizeButtonTest, TheButtonTakesNoRoomWhereItIsNotShown)
{
    struct Case {
        const char* what;
        BOOL floating, noRoom;
        bool empty;
    };
    CClientDC dc(&bar);
    for (const Case& c : {Case{"docked", FALSE, FALSE, false}, Case{"floating", TRUE, FALSE, true},
                          Case{"no room", FALSE, TRUE, true}}) {
        SCOPED_TRACE(c.what);
        bar.m_bInMiniFrame = c.floating;
        chevron->m_bNoRoom = c.noRoom;
        const CSize size = chevron->CalculateSize(&dc, CSize(23, 22), TRUE);
        if (c.empty)
            EXPECT_EQ(size, CSize(0, 0));
        else
            EXPECT_TRUE(size.cx > 0 && size.cy == 22);
    }
    bar.m_bInMiniFrame = FALSE;
    chevron->m_bNoRoom = FALSE;
    // Given to a bar again, it takes room again.
    chevron->m_bNoRoom = TRUE;
    chevron->OnChangeParentWnd(&bar);
    EXPECT_GT(chevron->CalculateSize(&dc, CSize(23, 22), TRUE).cx, 0);
}

// A look that paints the runs of rarely used menu items in a colour of its own.
class RareRunLook : public CDARAVisualManager {
    DECLARE_DYNCREATE(RareRunLook)
public:
    void OnHighlightRareMenuItems(CDC* pDC, CRect rect) override { pDC->FillSolidRect(&rect, kRare); }
    static constexpr COLORREF kRare = RGB(9, 200, 9);
};
IMPLEMENT_DYNCREATE(RareRunLook, CDARAVisualManager)

// The menu that offers to add or remove buttons lists the hidden buttons
// as they are, however rarely used; menus are personalized again once it
// closes.
TEST_F(CustomizeButtonTest, TheAddOrRemoveMenuIsNotPersonalized)
{
    // A change of look lays the bar out again: the hidden buttons are set
    // anew before each opening.
    const std::vector<CDARAToolbarButton*> hidden = chevron->GetHiddenButtons();
    const LookRestorer restoreLook(RUNTIME_CLASS(RareRunLook));
    CDARACommandUsageStatistics& usage = CDARAToolBar::GetCommandUsage();
    usage.Reset();
    CDARAToolBar::SetBasicCommands({0x8001});
    for (int i = 0; i < 10; ++i)
        CDARAToolBar::AddCommandUsage(0x8200);
    const BOOL personalized = CDARAMenuBar::IsRecentlyUsedMenus();
    CDARAMenuBar::SetRecentlyUsedMenus(TRUE);
    ASSERT_TRUE(CDARAToolBar::IsCommandRarelyUsed(kB));
    auto rarePixels = [&] {
        chevron->GetHiddenButtons() = hidden;
        chevron->OnClick(&bar, FALSE);
        CDARAToolbarMenuButton* menu = chevron->GetMenuButton();
        CDARAPopupMenu* popup = menu ? menu->GetPopupMenu() : nullptr;
        if (!popup)
            return -1;
        CDARAPopupMenuBar* items = popup->GetMenuBar();
        CRect client;
        items->GetClientRect(&client);
        uitest::DibCanvas canvas(client.Width(), client.Height(), RGB(1, 2, 3));
        items->DoPaint(CDC::FromHandle(canvas.Dc()));
        popup->DestroyWindow();
        return canvas.CountColor(client, RareRunLook::kRare);
    };
    const int plainMenu = rarePixels();
    bar.m_bChevronAddRemove = TRUE;
    const int addOrRemove = rarePixels();
    const BOOL afterwards = CDARAMenuBar::IsRecentlyUsedMenus();
    bar.m_bChevronAddRemove = FALSE;
    CDARAMenuBar::SetRecentlyUsedMenus(personalized);
    CDARAToolBar::SetBasicCommands({});
    usage.Reset();
    EXPECT_GT(plainMenu, 0) << "a plain menu of hidden buttons shades its rarely used ones";
    EXPECT_EQ(addOrRemove, 0);
    EXPECT_TRUE(afterwards) << "personalized again once closed";
}

}  // namespace
}  // namespace colortest
