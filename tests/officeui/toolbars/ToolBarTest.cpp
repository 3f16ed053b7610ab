// The toolbar in a frame: its button list and the edge cases of inserting
// and removing, layout in rows, hidden buttons behind the customize button,
// commands and command updates through real mouse and idle messages, and
// its state saved to and read from the registry.
#include "FreedMemoryWatch.h"
#include "ToolbarFixtures.h"
#include "toolbar_tests_res.h"

#include "officeui/controls/DARATabWnd.h"
#include "officeui/docking/DARAMiniFrameWnd.h"
#include "officeui/foundation/DARAGlobals.h"
#include "officeui/foundation/DARARegistry.h"
#include "officeui/toolbars/DARACommandImageMap.h"
#include "officeui/toolbars/DARACommandUsage.h"
#include "officeui/toolbars/DARAKeyHelper.h"
#include "officeui/toolbars/DARAKeyboardManager.h"
#include "officeui/toolbars/DARAPopupMenu.h"
#include "officeui/toolbars/DARAToolbarCustomize.h"
#include "officeui/toolbars/DARAToolbarMenuButton.h"

#include "UiHarness.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

const std::wstring g_profile = uitest::ProcessKey(L"Software\\GwMigrateTests\\Toolbars\\");
const LPCWSTR kProfile = g_profile.c_str();

std::vector<UINT> Ids(const CDARAToolBar& bar)
{
    std::vector<UINT> ids;
    for (int i = 0; i < bar.GetCount(); ++i)
        ids.push_back(bar.GetButton(i)->IsSeparator() ? 0 : bar.GetButton(i)->m_nID);
    return ids;
}

// The "Buttons" value the bar saved under the test profile.
std::vector<BYTE> SavedButtons(const CDARAToolBar& bar)
{
    CDARARegistryHolder registryHolder;
    CDARARegistry& registry = *registryHolder.Create(FALSE, TRUE);
    BYTE* data = nullptr;
    UINT size = 0;
    if (!registry.Open(bar.GetStateKey(kProfile, -1, (UINT)-1)) || !registry.Read(L"Buttons", data, size))
        return {};
    std::vector<BYTE> bytes(data, data + size);
    delete[] data;
    return bytes;
}

// A frame with one toolbar loaded from the test resource: New, Open, a
// separator, Save, Bold; 300 pixels wide.
class ToolBarFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        GetCommandImageMap().RemoveAll();
        CDARAToolBar::s_commandImages.clear();
        ASSERT_TRUE(bar.Create(&frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, 100));
        ASSERT_TRUE(bar.LoadToolBar(IDR_TEST_TOOLBAR));
        Place(300);
    }
    void TearDown() override
    {
        CDARAToolBar::s_images.Clear();
        CDARAToolBar::s_commandImages.clear();
        GetCommandImageMap().RemoveAll();
    }
    // The frame shown and the bar three buttons wide with its customize
    // button, which hides the last two; that button.
    CDARACustomizeButton* ShowChevronOverHiddenButtons()
    {
        frame.ShowWindow(SW_SHOWNOACTIVATE);
        bar.ShowCustomizeButton(TRUE, 0, nullptr);
        Place(bar.GetColumnWidth() * 3);
        return bar.GetCustomizeButton();
    }
    // Gives the buttons that much room: the window adds the borders and
    // the gripper round it.
    void Place(int width)
    {
        const CSize size = bar.CalcFixedLayout(FALSE, TRUE);
        bar.SetWindowPos(nullptr, 0, 0, width + bar.BorderSize(TRUE).cx, size.cy, SWP_NOZORDER | SWP_NOACTIVATE);
        bar.AdjustLocations();
    }
    CPoint Centre(int index)
    {
        CRect rect;
        bar.GetItemRect(index, &rect);
        return rect.CenterPoint();
    }
    void Click(CPoint p, CPoint release)
    {
        bar.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(p.x, p.y));
        bar.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(p.x, p.y));
        bar.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(release.x, release.y));
        bar.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(release.x, release.y));
    }
    void Click(CPoint p) { Click(p, p); }
    void Idle() { bar.SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0); }
    // A text-only "&File" menu button with the given items, added after the
    // bar's five buttons.
    void AddFileMenuButton(std::initializer_list<std::pair<UINT, const wchar_t*>> items, CDARAToolbarMenuButton*& file)
    {
        HMENU menu = ::CreatePopupMenu();
        for (const auto& [id, text] : items)
            ::AppendMenuW(menu, MF_STRING, id, text);
        file = new CDARAToolbarMenuButton(0, menu, -1, L"&File");
        ::DestroyMenu(menu);
        file->m_bText = TRUE;
        file->m_bImage = FALSE;
        ASSERT_EQ(bar.InsertButton(file), 5);
    }

    CTestFrame frame;
    CDARAToolBar bar;
};

TEST_F(ToolBarFixture, LoadingBuildsButtonsAndGivesCommandsTheirImages)
{
    EXPECT_EQ(Ids(bar), (std::vector<UINT>{ID_TEST_NEW, ID_TEST_OPEN, 0, ID_TEST_SAVE, ID_TEST_BOLD}));
    const int first = bar.m_nFirstImage;
    EXPECT_EQ(CDARAToolBar::GetDefaultImage(ID_TEST_NEW), first);
    EXPECT_EQ(CDARAToolBar::GetDefaultImage(ID_TEST_SAVE), first + 2);
    EXPECT_EQ(bar.GetButton(4)->GetImage(), first + 3);
    EXPECT_EQ(CDARAToolBar::s_images.GetCount(), first + 4);
    EXPECT_EQ(bar.m_nResourceId, static_cast<UINT>(IDR_TEST_TOOLBAR));
    // A second bar of the same resource shares its images.
    CDARAToolBar twin;
    ASSERT_TRUE(twin.Create(&frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, 101));
    ASSERT_TRUE(twin.LoadToolBar(IDR_TEST_TOOLBAR));
    EXPECT_EQ(twin.m_nFirstImage, first);
    EXPECT_EQ(CDARAToolBar::s_images.GetCount(), first + 4);
    EXPECT_EQ(twin.GetButton(4)->GetImage(), first + 3);
    EXPECT_FALSE(bar.LoadToolBar(4711)) << "a missing resource";
    EXPECT_EQ(bar.GetCount(), 5) << "keeps the buttons it had";
    EXPECT_EQ(bar.SendMessage(TB_BUTTONCOUNT), 5);
}

TEST_F(ToolBarFixture, InsertingAndRemovingKeepTheSeparatorsSound)
{
    struct Case {
        const char* what;
        std::vector<UINT> (*run)(CDARAToolBar&);
        std::vector<UINT> expected;
    };
    const Case cases[] = {
        {"removing the first button keeps the separator after the second",
         [](CDARAToolBar& b) { b.RemoveButton(0); return Ids(b); },
         {ID_TEST_OPEN, 0, ID_TEST_SAVE, ID_TEST_BOLD}},
        {"removing the button between two separators leaves one",
         [](CDARAToolBar& b) { b.InsertSeparator(4); b.RemoveButton(3); return Ids(b); },
         {ID_TEST_NEW, ID_TEST_OPEN, 0, ID_TEST_BOLD}},
        {"trailing separators go with the last buttons",
         [](CDARAToolBar& b) { b.RemoveButton(4); b.RemoveButton(3); return Ids(b); },
         {ID_TEST_NEW, ID_TEST_OPEN}},
        {"a separator cannot start the bar",
         [](CDARAToolBar& b) { EXPECT_EQ(b.InsertSeparator(0), -1); return Ids(b); },
         {ID_TEST_NEW, ID_TEST_OPEN, 0, ID_TEST_SAVE, ID_TEST_BOLD}},
        {"indexes beyond the list are refused",
         [](CDARAToolBar& b) {
             EXPECT_EQ(b.InsertButton(new CDARAToolbarButton(ID_TEST_NOTEXT, -1, L"x"), 6), -1);
             EXPECT_EQ(b.InsertButton(CDARAToolbarButton(ID_TEST_NOTEXT, -1, L"x"), -2), -1);
             EXPECT_FALSE(b.RemoveButton(5));
             return Ids(b);
         },
         {ID_TEST_NEW, ID_TEST_OPEN, 0, ID_TEST_SAVE, ID_TEST_BOLD}},
        {"appending goes before the customize button, which cannot be removed",
         [](CDARAToolBar& b) {
             b.ShowCustomizeButton(TRUE, 0, nullptr);
             EXPECT_EQ(b.InsertButton(CDARAToolbarButton(ID_TEST_NOTEXT, -1, L"x")), 5);
             EXPECT_FALSE(b.RemoveButton(6));
             EXPECT_EQ(b.GetButton(6), b.GetCustomizeButton());
             return Ids(b);
         },
         {ID_TEST_NEW, ID_TEST_OPEN, 0, ID_TEST_SAVE, ID_TEST_BOLD, ID_TEST_NOTEXT, 0}},
    };
    for (const Case& c : cases) {
        bar.ShowCustomizeButton(FALSE);
        ASSERT_TRUE(bar.SetButtons(std::vector<UINT>{ID_TEST_NEW, ID_TEST_OPEN, 0, ID_TEST_SAVE, ID_TEST_BOLD}.data(),
                                   5, FALSE));
        EXPECT_EQ(c.run(bar), c.expected) << c.what;
    }
    CDARAToolBar none;
    EXPECT_EQ(none.InsertSeparator(-1), -1) << "an empty bar takes no separator";
}

TEST_F(ToolBarFixture, BarredCommandsAreRefused)
{
    CDARAToolBar::s_barredCommands.push_back(ID_TEST_NOTEXT);
    EXPECT_EQ(bar.InsertButton(CDARAToolbarButton(ID_TEST_NOTEXT, -1, L"x")), -1);
    CDARAToolBar::s_barredCommands.clear();
    EXPECT_EQ(bar.GetCount(), 5);
}

TEST_F(ToolBarFixture, ButtonsWrapIntoRowsFiveApart)
{
    const int column = bar.GetColumnWidth(), row = bar.GetRowHeight();
    // Room for two buttons and the separator: the separator ends the row.
    EXPECT_EQ(bar.WrapToolBar(2 * column + 2), 2);
    EXPECT_FALSE(bar.GetButton(1)->m_bWrap);
    EXPECT_TRUE(bar.GetButton(2)->m_bWrap);
    bar.AdjustLocations();
    CRect first, save, bold;
    bar.GetItemRect(0, &first);
    bar.GetItemRect(3, &save);
    bar.GetItemRect(4, &bold);
    EXPECT_EQ(first.TopLeft(), CPoint(1, 0));
    EXPECT_EQ(save.TopLeft(), CPoint(1, row + 5));
    EXPECT_EQ(bold.left, save.right);
    EXPECT_EQ(bold.top, row + 5);
    EXPECT_EQ(bar.CalcSize(FALSE).cy, row + 5 + row);
    // Narrower: a row per button, the separator riding on Open's row.
    EXPECT_EQ(bar.WrapToolBar(column + 2), 4);
    // One row again at full length.
    EXPECT_EQ(bar.WrapToolBar(32767), 1);
    EXPECT_EQ(bar.CalcSize(FALSE).cy, row);
}

TEST_F(ToolBarFixture, InvisibleButtonsTakeNoRoom)
{
    bar.GetButton(1)->SetVisible(FALSE);
    bar.AdjustLocations();
    CRect newRect, open, save;
    bar.GetItemRect(0, &newRect);
    bar.GetItemRect(1, &open);
    bar.GetItemRect(3, &save);
    EXPECT_EQ(open.Width(), 0);
    EXPECT_EQ(save.left, newRect.right + 8) << "New, then the separator, then Save";
}

TEST_F(ToolBarFixture, WhatDoesNotFitHidesBehindTheChevron)
{
    bar.ShowCustomizeButton(TRUE, 0, nullptr);
    const int column = bar.GetColumnWidth();
    Place(column * 3);
    CDARACustomizeButton* chevron = bar.GetCustomizeButton();
    ASSERT_NE(chevron, nullptr);
    const std::vector<CDARAToolbarButton*>& hidden = chevron->GetHiddenButtons();
    ASSERT_EQ(hidden.size(), 2u);
    EXPECT_EQ(hidden[0], bar.GetButton(3));
    EXPECT_EQ(hidden[1], bar.GetButton(4));
    EXPECT_TRUE(bar.GetButton(3)->IsHidden());
    EXPECT_FALSE(bar.GetButton(1)->IsHidden());
    CRect client;
    bar.GetClientRect(&client);
    EXPECT_EQ(chevron->m_rect.right, client.right - 1);
    EXPECT_FALSE(chevron->m_rect.IsRectEmpty());
    // Hidden buttons have no place; the chevron's place answers for itself.
    EXPECT_TRUE(bar.GetButton(4)->m_rect.IsRectEmpty());
    EXPECT_EQ(bar.HitTest(chevron->m_rect.CenterPoint()), bar.GetCount() - 1);
    // Wide enough for all: nothing hidden, and the chevron without command goes.
    Place(column * 8);
    EXPECT_TRUE(chevron->GetHiddenButtons().empty());
    EXPECT_TRUE(chevron->m_rect.IsRectEmpty());
    // A floating bar never hides anything.
    bar.m_bInMiniFrame = TRUE;
    Place(column * 2);
    EXPECT_TRUE(chevron->GetHiddenButtons().empty());
    EXPECT_FALSE(bar.GetButton(4)->IsHidden());
}

// Popup menus show at once (no animation) while it lives.
class MenusWithoutAnimation {
public:
    MenusWithoutAnimation() : m_saved(CDARAPopupMenu::GetAnimationType())
    {
        CDARAPopupMenu::SetAnimationType(DARA_ANIMATION_NONE);
    }
    ~MenusWithoutAnimation() { CDARAPopupMenu::SetAnimationType(m_saved); }

private:
    int m_saved;
};

// The customize button is itself a menu button; a hidden menu button goes
// into its menu as it is, of its own class, and opens its own menu there.
TEST_F(ToolBarFixture, AHiddenMenuButtonKeepsItsClassInTheCustomizeMenu)
{
    MenusWithoutAnimation menus;
    CDARAToolbarMenuButton* file = nullptr;
    ASSERT_NO_FATAL_FAILURE(AddFileMenuButton({{ID_TEST_NEW, L"&New"}}, file));
    CDARACustomizeButton* chevron = ShowChevronOverHiddenButtons();
    ASSERT_NE(chevron, nullptr);
    EXPECT_TRUE(chevron->IsKindOf(RUNTIME_CLASS(CDARAToolbarMenuButton)));
    ASSERT_TRUE(file->IsHidden());
    ASSERT_TRUE(chevron->OnClick(&bar, FALSE));
    CDARAPopupMenu* popup = chevron->GetPopupMenu();
    ASSERT_NE(popup, nullptr);
    CDARAToolbarMenuButton* item = nullptr;
    for (int i = 0; i < popup->GetMenuItemCount(); ++i)
        if (CDARAToolbarMenuButton* candidate = popup->GetMenuItem(i); candidate && candidate->m_strText == L"&File")
            item = candidate;
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(RUNTIME_CLASS(CDARAToolbarMenuButton), item->GetRuntimeClass());
    EXPECT_EQ(1, item->GetCommands().GetCount()) << "its own menu came along";
    const HWND window = popup->GetSafeHwnd();
    popup->SendMessage(WM_CLOSE);
    uitest::PumpUntil([&] { return !::IsWindow(window); }, 2000);
}

// The customize button's menu ends at the button's right edge, or, with
// that alignment off, starts at its left edge.
TEST_F(ToolBarFixture, TheCustomizeMenuAlignsToTheButtonsRightEdgeUnlessTurnedOff)
{
    MenusWithoutAnimation menus;
    CDARACustomizeButton* chevron = ShowChevronOverHiddenButtons();
    ASSERT_NE(chevron, nullptr);
    CRect button = chevron->m_rect;
    bar.ClientToScreen(&button);
    for (BOOL right : {TRUE, FALSE}) {
        SCOPED_TRACE(right ? "aligned right" : "aligned left");
        chevron->m_bAlignRight = right;
        ASSERT_TRUE(chevron->OnClick(&bar, FALSE));
        CDARAPopupMenu* popup = chevron->GetMenuButton() ? chevron->GetMenuButton()->GetPopupMenu() : nullptr;
        ASSERT_NE(popup, nullptr);
        CRect menu;
        popup->GetWindowRect(&menu);
        ASSERT_GT(menu.Width(), button.Width()) << "the menu is wider than the button";
        if (right)
            EXPECT_LT(menu.left, button.left);
        else
            EXPECT_EQ(menu.left, button.left);
        const HWND window = popup->GetSafeHwnd();
        popup->SendMessage(WM_CLOSE);
        uitest::PumpUntil([&] { return !::IsWindow(window); }, 2000);
    }
}

// The customize button has no command: its tip names what it offers.
TEST_F(ToolBarFixture, TheCustomizeButtonsTipNamesTheToolbarOptions)
{
    bar.ShowCustomizeButton(TRUE, 0, nullptr);
    Place(bar.GetColumnWidth() * 3);
    CDARACustomizeButton* chevron = bar.GetCustomizeButton();
    ASSERT_NE(chevron, nullptr);
    ASSERT_FALSE(chevron->m_rect.IsRectEmpty());
    const CString expected = CDARAToolbarCustomize::LoadLibraryString(17017);
    ASSERT_FALSE(expected.IsEmpty());
    TOOLINFOW tool{};
    tool.cbSize = sizeof(tool);
    // As the tooltip machinery asks the bar.
    const CWnd& window = bar;
    ASSERT_GE(window.OnToolHitTest(chevron->m_rect.CenterPoint(), &tool), 0) << "the button has a tip";
    ASSERT_NE(tool.lpszText, nullptr);
    EXPECT_EQ(CString(tool.lpszText), expected);
    free(tool.lpszText);
}

// A locked bar's image indices are into its own images: its hidden buttons
// go into the chevron's menu without an image (the shared menu images would
// show another command's), and the menu keeps to the bar's image size.
TEST_F(ToolBarFixture, HiddenButtonsOfALockedBarShowNoImageInTheMenu)
{
    MenusWithoutAnimation menus;
    CDARACustomizeButton* chevron = ShowChevronOverHiddenButtons();
    ASSERT_NE(chevron, nullptr);
    ASSERT_FALSE(chevron->GetHiddenButtons().empty());
    CDARAToolbarButton* hidden = chevron->GetHiddenButtons().front();
    ASSERT_GE(hidden->GetImage(), 0) << "the hidden button has an image on the bar";
    for (BOOL locked : {FALSE, TRUE}) {
        SCOPED_TRACE(locked ? "locked bar" : "ordinary bar");
        bar.m_bPrivate = locked;
        CObList items;
        chevron->BuildHiddenMenu(items);
        ASSERT_FALSE(items.IsEmpty());
        auto* first = static_cast<CDARAToolbarButton*>(items.GetHead());
        EXPECT_EQ(first->m_nID, hidden->m_nID);
        EXPECT_EQ(first->GetImage(), locked ? -1 : hidden->GetImage());
        while (!items.IsEmpty())
            delete static_cast<CDARAToolbarButton*>(items.RemoveHead());
        ASSERT_TRUE(chevron->OnClick(&bar, FALSE));
        ASSERT_NE(chevron->GetMenuButton(), nullptr);
        CDARAPopupMenu* popup = chevron->GetMenuButton()->GetPopupMenu();
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->GetMenuBar()->m_pRelatedToolbar, locked ? &bar : nullptr);
        const HWND menu = popup->GetSafeHwnd();
        popup->SendMessage(WM_CLOSE);
        uitest::PumpUntil([&] { return !::IsWindow(menu); }, 2000);
    }
    bar.m_bPrivate = FALSE;
}

// The watch itself: a write into a block freed while it looks is seen.
TEST(FreedMemoryWatchTest, SeesAWriteIntoAFreedBlock)
{
    uitest::FreedMemoryWatch watch;
    auto* block = new char[32];
    volatile char* volatile stale = block;  // the compiler cannot follow it past the delete
    delete[] block;
    EXPECT_EQ(watch.Kept(), 1u);
    EXPECT_EQ(watch.Overwritten(), 0u);
    stale[5] = 1;
    EXPECT_EQ(watch.Overwritten(), 1u);
}

// The chevron taken away while its menu is open closes the menu and forgets
// it before the menu's button goes: nothing freed is written to.
TEST_F(ToolBarFixture, RemovingTheChevronWithItsMenuOpenTouchesNothingFreed)
{
    const int animation = CDARAPopupMenu::GetAnimationType();
    CDARAPopupMenu::SetAnimationType(DARA_ANIMATION_NONE);
    frame.ShowWindow(SW_SHOWNOACTIVATE);
    bar.ShowCustomizeButton(TRUE, 0, nullptr);
    Place(bar.GetColumnWidth() * 3);
    CDARACustomizeButton* chevron = bar.GetCustomizeButton();
    ASSERT_NE(chevron, nullptr);
    ASSERT_TRUE(chevron->OnClick(&bar, FALSE));
    ASSERT_NE(chevron->GetMenuButton(), nullptr);
    CDARAPopupMenu* popup = chevron->GetMenuButton()->GetPopupMenu();
    ASSERT_NE(popup, nullptr);
    const HWND menu = popup->GetSafeHwnd();
    ASSERT_TRUE(::IsWindow(menu));
    {
        uitest::FreedMemoryWatch watch;
        bar.ShowCustomizeButton(FALSE);
        EXPECT_FALSE(::IsWindow(menu));
        EXPECT_GT(watch.Kept(), 0u);
        EXPECT_EQ(watch.Overwritten(), 0u);
    }
    EXPECT_EQ(bar.GetCustomizeButton(), nullptr);
    CDARAPopupMenu::SetAnimationType(animation);
}

TEST_F(ToolBarFixture, ClickingSendsTheCommandToTheOwner)
{
    CDARACommandUsageStatistics& usage = CDARAToolBar::GetCommandUsage();
    usage.Reset();
    Click(Centre(0));
    Click(Centre(3));
    EXPECT_EQ(frame.m_commands, (std::vector<UINT>{ID_TEST_NEW, ID_TEST_SAVE}));
    // Each command run counts for the personalised menus.
    EXPECT_EQ(usage.GetCount(ID_TEST_NEW), 1u);
    EXPECT_EQ(usage.GetCount(ID_TEST_SAVE), 1u);
    // Released elsewhere: no command, nothing left pressed.
    Click(Centre(1), Centre(4));
    EXPECT_EQ(frame.m_commands.size(), 2u);
    EXPECT_EQ(bar.GetPressedIndex(), -1);
    EXPECT_EQ(bar.GetButtonStyle(1) & DARA_TBBS_PRESSED, 0u);
    EXPECT_EQ(usage.GetCount(ID_TEST_OPEN), 0u);
    // A separator sends nothing.
    Click(Centre(2));
    EXPECT_EQ(frame.m_commands.size(), 2u);
    usage.Reset();
}

TEST_F(ToolBarFixture, CommandUpdatesEnableAndCheckThroughTheFrame)
{
    bar.InsertButton(CDARAToolbarButton(ID_TEST_NOTEXT, -1, L"No handler"));
    struct Case {
        BOOL saveEnabled;
        int boldCheck;
        UINT saveDisabled, boldChecked, boldIndeterminate;
    };
    const Case cases[] = {
        {TRUE, 0, 0, 0, 0},
        {FALSE, 1, DARA_TBBS_DISABLED, DARA_TBBS_CHECKED, 0},
        {TRUE, 2, 0, 0, DARA_TBBS_INDETERMINATE},
        {TRUE, 5, 0, DARA_TBBS_CHECKED, 0},  // above 2 counts as checked
    };
    for (const Case& c : cases) {
        frame.m_bSaveEnabled = c.saveEnabled;
        frame.m_nBoldCheck = c.boldCheck;
        Idle();
        EXPECT_EQ(bar.GetButtonStyle(3) & DARA_TBBS_DISABLED, c.saveDisabled);
        EXPECT_EQ(bar.GetButtonStyle(4) & DARA_TBBS_CHECKED, c.boldChecked);
        EXPECT_EQ(bar.GetButtonStyle(4) & DARA_TBBS_INDETERMINATE, c.boldIndeterminate);
        EXPECT_NE(bar.GetButtonStyle(4) & TBSTYLE_CHECK, 0u);
        EXPECT_NE(bar.GetButtonStyle(5) & DARA_TBBS_DISABLED, 0u) << "no handler: disabled";
        EXPECT_EQ(bar.GetButtonStyle(0) & DARA_TBBS_DISABLED, 0u) << "handled: enabled";
    }
    // A disabled button neither presses nor sends.
    frame.m_bSaveEnabled = FALSE;
    Idle();
    Click(Centre(3));
    EXPECT_TRUE(frame.m_commands.empty());
    // A check button toggles on release.
    frame.m_nBoldCheck = 0;
    Idle();
    Click(Centre(4));
    EXPECT_EQ(frame.m_commands, (std::vector<UINT>{ID_TEST_BOLD}));
}

TEST(ToolBarCommandTarget, TheOwnerOrItsFrameByTheRoutingFlag)
{
    CTestFrame frame;
    CWnd page, lone;
    ASSERT_TRUE(page.CreateEx(0, AfxRegisterWndClass(0), L"page", WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 100), &frame,
                              7));
    ASSERT_TRUE(lone.CreateEx(0, AfxRegisterWndClass(0), L"lone", WS_POPUP, CRect(0, 0, 300, 100), nullptr, 0));
    const struct {
        CWnd* parent;
        BOOL toFrame;
        CWnd* target;
        const char* what;
    } cases[] = {
        {&page, TRUE, &frame, "a bar in a window inside a frame: the frame"},
        {&page, FALSE, &page, "routing off: the owner"},
        {&frame, TRUE, &frame, "owned by the frame itself"},
        {&lone, FALSE, &lone, "routing off, no frame: the owner"},
        {&lone, TRUE, nullptr, "routing on and no frame anywhere: no target"},
    };
    for (const auto& c : cases) {
        CDARAToolBar bar;
        ASSERT_TRUE(bar.Create(c.parent, WS_CHILD | WS_VISIBLE | CBRS_TOP, 101)) << c.what;
        bar.RouteCommandsToFrame(c.toFrame);
        EXPECT_EQ(c.target, bar.GetCommandTarget()) << c.what;
        bar.DestroyWindow();
    }
    lone.DestroyWindow();
    page.DestroyWindow();
}

TEST_F(ToolBarFixture, GroupsStartAfterSeparatorsAndEndBeforeThem)
{
    struct Case {
        int index;
        BOOL first, last;
    };
    const Case cases[] = {{0, TRUE, FALSE}, {1, FALSE, TRUE}, {3, TRUE, FALSE}, {4, FALSE, TRUE}};
    for (const Case& c : cases) {
        EXPECT_EQ(bar.GetButton(c.index)->IsFirstInGroup(), c.first) << c.index;
        EXPECT_EQ(bar.GetButton(c.index)->IsLastInGroup(), c.last) << c.index;
    }
    // A wrapping button ends its group even before an ordinary button.
    bar.GetButton(0)->m_bWrap = TRUE;
    EXPECT_TRUE(bar.GetButton(0)->IsLastInGroup());
    EXPECT_TRUE(bar.GetButton(1)->IsFirstInGroup());
    // A button on no toolbar belongs to no group.
    CDARAToolbarButton loose(ID_TEST_NEW, -1);
    EXPECT_FALSE(loose.IsFirstInGroup());
}

TEST_F(ToolBarFixture, CommandButtonsAreFoundOnEveryBar)
{
    CDARAToolBar second;
    ASSERT_TRUE(second.Create(&frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, 101));
    second.InsertButton(CDARAToolbarButton(ID_TEST_SAVE, -1, L"Save"));
    CObList found;
    EXPECT_EQ(CDARAToolBar::GetCommandButtons(ID_TEST_SAVE, found), 2);
    EXPECT_EQ(found.GetHead(), bar.GetButton(3));
    EXPECT_EQ(found.GetTail(), second.GetButton(0));
    EXPECT_EQ(CDARAToolBar::GetCommandButtons(0, found), 0);
    second.DestroyWindow();
    EXPECT_EQ(CDARAToolBar::GetCommandButtons(ID_TEST_SAVE, found), 1) << "a destroyed bar leaves the list";
}

TEST_F(ToolBarFixture, MnemonicKeysRunTheirButtonsCommands)
{
    CDARACommandUsageStatistics& usage = CDARAToolBar::GetCommandUsage();
    usage.Reset();
    bar.SetButtonText(4, L"&Bold");
    bar.GetButton(4)->m_bText = TRUE;
    bar.RebuildMnemonicMap();
    CDARAKeyboardManager::SetMenusEnteredByKeyboard(FALSE);
    EXPECT_FALSE(bar.ProcessMnemonicKey('X'));
    // The keypad's 2 shares its code with 'b' but types no 'B'.
    EXPECT_FALSE(bar.ProcessMnemonicKey(VK_NUMPAD2));
    EXPECT_FALSE(CDARAKeyboardManager::AreMenusEnteredByKeyboard());
    EXPECT_TRUE(bar.ProcessMnemonicKey('B'));
    EXPECT_TRUE(CDARAKeyboardManager::AreMenusEnteredByKeyboard()) << "the command came from the keyboard";
    CDARAKeyboardManager::SetMenusEnteredByKeyboard(FALSE);
    ASSERT_TRUE(uitest::PumpUntil([&] { return !frame.m_commands.empty(); }));
    EXPECT_EQ(frame.m_commands, (std::vector<UINT>{ID_TEST_BOLD}));
    // The command run from its key counts for the personalised menus.
    EXPECT_EQ(usage.GetCount(ID_TEST_BOLD), 1u);
    usage.Reset();
}

// In help mode a click asks the bar for the help of the button under it: a
// command's own help, the system menu's help for a system command, none
// where there is no button.
TEST_F(ToolBarFixture, HelpModeAsksForTheButtonsCommandsHelp)
{
    bar.InsertButton(CDARAToolbarButton(SC_MINIMIZE, -1, L"Minimize"));
    Place(600);
    CRect client;
    bar.GetClientRect(&client);
    const struct {
        const char* name;
        CPoint point;
        LRESULT answer;
    } cases[] = {
        {"a command", Centre(0), static_cast<LRESULT>(HID_BASE_COMMAND + ID_TEST_NEW)},
        {"a system command", Centre(bar.GetCount() - 1), 0x1EF00 + (SC_MINIMIZE - 0xF000) / 16},
        {"no button", CPoint(client.right - 2, client.bottom - 2), -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.answer, bar.SendMessage(WM_HELPHITTEST, 0, MAKELPARAM(c.point.x, c.point.y))) << c.name;
}

// A menu button's key opens its menu, at once and with the first item
// highlighted, instead of sending the button's command; the animation
// setting is kept.
TEST_F(ToolBarFixture, AMenuButtonsMnemonicOpensItsMenuAtTheFirstItem)
{
    frame.ShowWindow(SW_SHOWNOACTIVATE);
    CDARAToolbarMenuButton* file = nullptr;
    ASSERT_NO_FATAL_FAILURE(AddFileMenuButton({{ID_TEST_NEW, L"&New"}, {ID_TEST_OPEN, L"&Open"}}, file));
    Place(600);
    bar.RebuildMnemonicMap();
    const int saved = CDARAPopupMenu::GetAnimationType();
    CDARAPopupMenu::SetAnimationType(DARA_ANIMATION_SLIDE);
    EXPECT_TRUE(bar.ProcessMnemonicKey('F'));
    CDARAPopupMenu* popup = file->GetPopupMenu();
    ASSERT_NE(nullptr, popup);
    EXPECT_TRUE(popup->IsWindowVisible());
    EXPECT_EQ(CDARAPopupMenu::GetAnimationType(), DARA_ANIMATION_SLIDE);
    EXPECT_EQ(bar.GetHotIndex(), 5);
    CDARAPopupMenuBar* items = popup->GetMenuBar();
    ASSERT_NE(nullptr, items);
    CDARAToolbarButton* highlighted = items->GetSelectedButton();
    ASSERT_NE(nullptr, highlighted);
    EXPECT_EQ(highlighted->m_nID, static_cast<UINT>(ID_TEST_NEW));
    uitest::PumpPending();
    EXPECT_TRUE(frame.m_commands.empty()) << "the key opened the menu and ran nothing";
    popup->SendMessage(WM_CLOSE);
    uitest::PumpPending();
    CDARAPopupMenu::SetAnimationType(saved);
}

// In help mode a menu button opens its menu instead of asking for help;
// a plain button asks for the help of its command.
TEST_F(ToolBarFixture, InHelpModeAMenuButtonOpensItsMenuAndAPlainButtonNamesItsCommand)
{
    MenusWithoutAnimation menus;
    frame.ShowWindow(SW_SHOWNOACTIVATE);
    CDARAToolbarMenuButton* file = nullptr;
    ASSERT_NO_FATAL_FAILURE(AddFileMenuButton({{ID_TEST_NEW, L"&New"}}, file));
    Place(600);
    const CPoint onFile = Centre(5);
    EXPECT_EQ(-1, bar.SendMessage(WM_HELPHITTEST, 0, MAKELPARAM(onFile.x, onFile.y)));
    CDARAPopupMenu* popup = file->GetPopupMenu();
    ASSERT_NE(nullptr, popup);
    popup->SendMessage(WM_CLOSE);
    uitest::PumpPending();
    const CPoint onNew = Centre(0);
    EXPECT_EQ(static_cast<LRESULT>(HID_BASE_COMMAND + bar.GetButton(0)->m_nID),
              bar.SendMessage(WM_HELPHITTEST, 0, MAKELPARAM(onNew.x, onNew.y)));
}

// The pixels the bar draws inside the area, row by row.
std::vector<COLORREF> Pixels(CDARAToolBar& bar, const CRect& area)
{
    CRect client;
    bar.GetClientRect(&client);
    uitest::DibCanvas canvas(client.Width(), client.Height(), RGB(1, 2, 3));
    CDC dc;
    dc.Attach(canvas.Dc());
    bar.DoPaint(&dc);
    dc.Detach();
    std::vector<COLORREF> pixels;
    for (int y = area.top; y < area.bottom; ++y) {
        for (int x = area.left; x < area.right; ++x)
            pixels.push_back(canvas.Pixel(x, y));
    }
    return pixels;
}

// The pointer crossing the bar leaves the highlight where it is while the
// focused bar's keyboard highlight is up and the pointer is over no button;
// an open menu of the bar gives way to the button under the pointer.
TEST_F(ToolBarFixture, TheKeyboardsHighlightStaysOverEmptySpaceAndAnOpenMenuGivesWay)
{
    MenusWithoutAnimation quick;
    frame.ShowWindow(SW_SHOW);
    ::SetForegroundWindow(frame.GetSafeHwnd());
    CDARAToolbarMenuButton* file = nullptr;
    ASSERT_NO_FATAL_FAILURE(AddFileMenuButton({{ID_TEST_NEW, L"&New"}}, file));
    Place(300);
    bar.RebuildMnemonicMap();
    CRect newRect, fileRect, client;
    bar.GetItemRect(0, &newRect);
    bar.GetItemRect(5, &fileRect);
    bar.GetClientRect(&client);
    const CPoint empty(client.right - 4, client.CenterPoint().y);
    ASSERT_EQ(bar.HitTest(empty), -1);
    const std::vector<COLORREF> cold = Pixels(bar, newRect);
    ASSERT_FALSE(cold.empty());
    bar.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(Centre(0).x, Centre(0).y));
    const std::vector<COLORREF> hot = Pixels(bar, newRect);
    ASSERT_NE(cold, hot) << "a highlighted button looks other than a plain one";
    bar.SendMessage(WM_MOUSELEAVE);
    ASSERT_EQ(Pixels(bar, newRect), cold);

    // The highlight on the focused bar.
    bar.SetFocus();
    ASSERT_EQ(::GetFocus(), bar.GetSafeHwnd());
    bar.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(Centre(0).x, Centre(0).y));
    ASSERT_EQ(Pixels(bar, newRect), hot);
    bar.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(empty.x, empty.y));
    EXPECT_EQ(Pixels(bar, newRect), hot) << "the keyboard's highlight stays over empty space";
    // Over a button the pointer takes the highlight as always.
    const CPoint save = Centre(3);
    bar.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(save.x, save.y));
    EXPECT_EQ(Pixels(bar, newRect), cold);
    MSG escape{bar.GetSafeHwnd(), WM_KEYDOWN, VK_ESCAPE, 0};
    bar.PreTranslateMessage(&escape);
    ::SetFocus(frame.GetSafeHwnd());

    // An open menu of the bar does not keep the pointer from the bar: over
    // another button the menu closes and that button lights up.
    ASSERT_TRUE(bar.ProcessMnemonicKey('F'));
    ASSERT_NE(nullptr, file->GetPopupMenu());
    bar.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(Centre(0).x, Centre(0).y));
    EXPECT_FALSE(file->IsPopupOpen()) << "the open menu closes";
    EXPECT_EQ(Pixels(bar, newRect), hot) << "the button under the pointer is highlighted";
    uitest::PumpPending();
}

// Underlines that the keyboard brought up go when the bar gives the focus
// back; those the system shows always stay.
TEST_F(ToolBarFixture, GivingTheFocusBackHidesTheUnderlinesTheKeyboardBroughtUp)
{
    frame.ShowWindow(SW_SHOW);
    ::SetForegroundWindow(frame.GetSafeHwnd());
    bar.SetButtonText(4, L"&Bold");
    bar.GetButton(4)->m_bText = TRUE;
    Place(300);
    CRect bold;
    bar.GetItemRect(4, &bold);
    CDARAGlobals& globals = DARAGlobals();
    const BOOL savedShown = globals.m_bShowKeyboardCues, savedSystem = globals.m_bSysKeyboardCues;
    globals.m_bShowKeyboardCues = FALSE;
    const std::vector<COLORREF> plain = Pixels(bar, bold);
    globals.m_bShowKeyboardCues = TRUE;
    const std::vector<COLORREF> underlined = Pixels(bar, bold);
    ASSERT_FALSE(plain.empty());
    ASSERT_NE(plain, underlined) << "the underline shows";
    const struct {
        const char* what;
        BOOL systemCues;
        const std::vector<COLORREF>& after;
    } cases[] = {{"brought up by the keyboard", FALSE, plain}, {"shown by the system", TRUE, underlined}};
    for (const auto& c : cases) {
        globals.m_bSysKeyboardCues = c.systemCues;
        globals.m_bShowKeyboardCues = TRUE;
        EXPECT_EQ(Pixels(bar, bold), underlined) << c.what;
        bar.SetFocus();
        MSG escape{bar.GetSafeHwnd(), WM_KEYDOWN, VK_ESCAPE, 0};
        EXPECT_TRUE(bar.PreTranslateMessage(&escape));
        EXPECT_EQ(Pixels(bar, bold), c.after) << c.what;
    }
    globals.m_bShowKeyboardCues = savedShown;
    globals.m_bSysKeyboardCues = savedSystem;
}

// A change of the system's fonts or work area lays the bar out again in
// the fonts made anew; other settings leave the layout alone.
TEST_F(ToolBarFixture, AFontOrWorkAreaChangeLaysTheBarOutAgain)
{
    CRect placed;
    bar.GetItemRect(3, &placed);
    ASSERT_FALSE(placed.IsRectEmpty());
    const struct {
        UINT action;
        bool laidOut;
    } cases[] = {{SPI_SETNONCLIENTMETRICS, true},
                 {SPI_SETICONTITLELOGFONT, true},
                 {SPI_SETWORKAREA, true},
                 {SPI_SETBEEP, false}};
    for (const auto& c : cases) {
        bar.GetButton(3)->m_rect = CRect(0, 0, 1, 1);
        bar.SendMessage(WM_SETTINGCHANGE, c.action, 0);
        CRect now;
        bar.GetItemRect(3, &now);
        EXPECT_EQ(now == placed, c.laidOut) << c.action;
        bar.AdjustLocations();
    }
}

// A bar floats once it has been told that a mini frame is its parent, and no longer once it
// is told of another parent.
TEST_F(ToolBarFixture, FloatingFollowsTheParentTheBarWasToldOf)
{
    auto* mini = new CDARAMiniFrameWnd;  // the window deletes it
    ASSERT_TRUE(mini->Create(L"", WS_POPUP, CRect(0, 0, 160, 120), nullptr));
    CWnd* old = bar.GetParent();
    EXPECT_FALSE(bar.IsFloating());
    bar.SetParent(mini);
    EXPECT_FALSE(bar.IsFloating()) << "moved without telling the bar";
    bar.OnAfterChangeParent(old);
    EXPECT_TRUE(bar.IsFloating());
    bar.SetParent(old);
    bar.OnAfterChangeParent(mini);
    EXPECT_FALSE(bar.IsFloating());
    mini->DestroyWindow();
}

// A bar that is a page of a tab window fills the page area after its
// layout, not only the height of its buttons.
TEST_F(ToolBarFixture, ABarOnATabPageFillsThePageArea)
{
    CDARATabWnd tabs;
    ASSERT_TRUE(tabs.Create(CDARATabWnd::STYLE_3D, CRect(0, 0, 300, 200), &frame, 300));
    CDARAToolBar page;
    ASSERT_TRUE(page.Create(&tabs, WS_CHILD | WS_VISIBLE | CBRS_TOP, 301));
    page.InsertButton(CDARAToolbarButton(ID_TEST_NEW, 0, L""));
    tabs.AddTab(&page, L"Bar", static_cast<UINT>(-1), FALSE);
    page.AdjustLayout();
    CRect window;
    page.GetWindowRect(&window);
    const CSize area = tabs.GetWndArea().Size();
    ASSERT_GT(area.cy, page.CalcFixedLayout(FALSE, TRUE).cy) << "the page is taller than the bar's buttons";
    EXPECT_EQ(area, window.Size());
    tabs.RemoveAllTabs();
    page.DestroyWindow();
    tabs.DestroyWindow();
}

TEST_F(ToolBarFixture, TooltipsTakeTheCommandsShortText)
{
    CWnd* window = &bar;
    TOOLINFOW info{};
    info.cbSize = sizeof(info);
    EXPECT_EQ(window->OnToolHitTest(Centre(3), &info), ID_TEST_SAVE);
    EXPECT_STREQ(info.lpszText, L"Save");
    free(info.lpszText);
    EXPECT_EQ(window->OnToolHitTest(Centre(2), &info), -1) << "separator";
    CDARAToolBar::s_bShowTooltips = FALSE;
    EXPECT_EQ(window->OnToolHitTest(Centre(3), &info), -1);
    CDARAToolBar::s_bShowTooltips = TRUE;
}

TEST_F(ToolBarFixture, TooltipsNameTheCommandsShortcutKey)
{
    ACCEL accel{FCONTROL | FVIRTKEY, 'S', ID_TEST_SAVE};
    frame.m_hAccelTable = ::CreateAcceleratorTableW(&accel, 1);
    CString keys;
    CDARAKeyHelper(&accel).Format(keys);
    ASSERT_FALSE(keys.IsEmpty());
    const CString expected = L"Save (" + keys + L")";
    CWnd* window = &bar;
    TOOLINFOW info{};
    info.cbSize = sizeof(info);
    EXPECT_EQ(window->OnToolHitTest(Centre(3), &info), ID_TEST_SAVE);
    EXPECT_EQ(CString(info.lpszText), expected);
    free(info.lpszText);
    // The bar's own tooltip control hears the same text.
    NMTTDISPINFOW tip{};
    tip.hdr.hwndFrom = bar.GetToolTip()->GetSafeHwnd();
    tip.hdr.idFrom = 4;  // index 3 + 1: Save
    tip.hdr.code = TTN_NEEDTEXTW;
    bar.SendMessage(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&tip));
    EXPECT_EQ(CString(tip.lpszText), expected);
    // A command without a key keeps its plain text; the option turns keys off.
    EXPECT_EQ(window->OnToolHitTest(Centre(0), &info), ID_TEST_NEW);
    EXPECT_STREQ(info.lpszText, L"New");
    free(info.lpszText);
    CDARAToolBar::s_bShowShortcutKeys = FALSE;
    EXPECT_EQ(window->OnToolHitTest(Centre(3), &info), ID_TEST_SAVE);
    EXPECT_STREQ(info.lpszText, L"Save");
    free(info.lpszText);
    CDARAToolBar::s_bShowShortcutKeys = TRUE;
    ::DestroyAcceleratorTable(frame.m_hAccelTable);
    frame.m_hAccelTable = nullptr;
}

TEST_F(ToolBarFixture, ABarThatPlacesItsButtonsKeepsThemThroughASizeChange)
{
    const CRect placed(2, 2, 30, 20);
    bar.GetButton(0)->m_rect = placed;
    bar.m_bNoLayoutOnSize = TRUE;
    bar.SetWindowPos(nullptr, 0, 0, 400, 40, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE);
    EXPECT_EQ(placed, CRect(bar.GetButton(0)->m_rect));
    bar.m_bNoLayoutOnSize = FALSE;
    bar.SetWindowPos(nullptr, 0, 0, 300, 40, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE);
    EXPECT_NE(placed, CRect(bar.GetButton(0)->m_rect)) << "laid out again";
}

TEST_F(ToolBarFixture, TooltipToolsAreReplacedNotPiledUp)
{
    CToolTipCtrl* tip = bar.GetToolTip();
    ASSERT_NE(tip, nullptr);
    auto tools = [&] { return static_cast<int>(tip->SendMessage(TTM_GETTOOLCOUNT)); };
    EXPECT_EQ(tools(), 4) << "one per button, none for the separator";
    // A tool of someone else's and repeated layouts: all are redone.
    TOOLINFOW foreign{};
    foreign.cbSize = sizeof(foreign);
    foreign.hwnd = bar.GetSafeHwnd();
    foreign.uId = 999;
    foreign.lpszText = const_cast<LPWSTR>(L"stale");
    tip->SendMessage(TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&foreign));
    bar.AdjustLocations();
    bar.AdjustLocations();
    EXPECT_EQ(tools(), 4);
    bar.RemoveButton(0);
    bar.AdjustLocations();
    EXPECT_EQ(tools(), 3);
    // The tool's rectangle is its button's.
    TOOLINFOW info{};
    info.cbSize = sizeof(info);
    info.hwnd = bar.GetSafeHwnd();
    info.uId = 3;  // index 2 + 1: Save
    ASSERT_TRUE(tip->SendMessage(TTM_GETTOOLINFOW, 0, reinterpret_cast<LPARAM>(&info)));
    CRect save;
    bar.GetItemRect(2, &save);
    EXPECT_EQ(CRect(info.rect), save);
}

TEST_F(ToolBarFixture, LongTooltipTextsAreNotCopiedIntoTheRecordsBuffer)
{
    const CString caption(L'x', 200);
    auto* button = new CDARAToolbarButton(0, -1, caption);
    const int index = bar.InsertButton(button);
    bar.AdjustLocations();
    NMTTDISPINFOW info{};
    info.hdr.hwndFrom = bar.GetToolTip()->GetSafeHwnd();
    info.hdr.idFrom = static_cast<UINT_PTR>(index) + 1;
    info.hdr.code = TTN_NEEDTEXTW;
    memset(info.szText, 0x55, sizeof(info.szText));
    bar.SendMessage(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&info));
    ASSERT_NE(info.lpszText, nullptr);
    EXPECT_EQ(CString(info.lpszText), caption);
    EXPECT_EQ(info.szText[0], 0);
    EXPECT_EQ(info.szText[1], 0x5555) << "nothing written past the first character";
    // A short text of a command.
    info.hdr.idFrom = 4;  // Save
    bar.SendMessage(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&info));
    EXPECT_STREQ(info.lpszText, L"Save");
}

TEST_F(ToolBarFixture, RemovingTheMouseHookCancelsEveryBarsMode)
{
    ASSERT_TRUE(CDARAToolBar::SetHook(TRUE));
    EXPECT_TRUE(CDARAToolBar::IsHookSet());
    const CPoint p = Centre(0);
    bar.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(p.x, p.y));
    EXPECT_EQ(bar.GetHotIndex(), 0);
    CDARAToolBar::SetHook(FALSE);
    EXPECT_FALSE(CDARAToolBar::IsHookSet());
    EXPECT_EQ(bar.GetHotIndex(), -1);
}

TEST_F(ToolBarFixture, ThePointerLeavingKeepsTheHotButtonWhileTheMouseHookRuns)
{
    ASSERT_TRUE(CDARAToolBar::SetHook(TRUE));
    const CPoint p = Centre(0);
    bar.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(p.x, p.y));
    ASSERT_EQ(bar.GetHotIndex(), 0);
    bar.SendMessage(WM_MOUSELEAVE);
    EXPECT_EQ(bar.GetHotIndex(), 0) << "the hook follows the pointer";
    CDARAToolBar::SetHook(FALSE);
    // Without the hook the pointer leaving puts the button out.
    bar.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(p.x + 1, p.y));
    ASSERT_EQ(bar.GetHotIndex(), 0);
    bar.SendMessage(WM_MOUSELEAVE);
    EXPECT_EQ(bar.GetHotIndex(), -1);
}

namespace {

// Keeps the status prompts a bar sends its owner.
class CPromptOwner : public CWnd {
public:
    std::vector<UINT> m_prompts;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_SETMESSAGESTRING) {
            m_prompts.push_back(static_cast<UINT>(wParam));
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

}  // namespace

TEST_F(ToolBarFixture, OverEmptySpaceAMenuShowsTheIdlePromptAlsoWithAButtonPressed)
{
    CPromptOwner owner;
    ASSERT_TRUE(owner.CreateEx(0, L"STATIC", L"", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
    bar.SetOwner(&owner);
    const struct {
        BOOL menu;
        std::vector<UINT> prompts;
    } cases[] = {{FALSE, {}}, {TRUE, {0xE001}}};
    for (const auto& c : cases) {
        bar.m_bIsMenu = c.menu;
        Place(300);
        const CPoint p = Centre(0);
        bar.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(p.x, p.y));
        bar.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(p.x, p.y));
        ASSERT_EQ(bar.GetPressedIndex(), 0) << c.menu;
        owner.m_prompts.clear();
        bar.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(290, p.y));
        EXPECT_EQ(owner.m_prompts, c.prompts) << c.menu;
        bar.SendMessage(WM_CANCELMODE);
    }
    bar.m_bIsMenu = FALSE;
    bar.SetOwner(nullptr);
    owner.DestroyWindow();
}

// With a button held down, the pointer over another button shows no prompt;
// back over the held button, that button's prompt shows again.
TEST_F(ToolBarFixture, WithAButtonHeldOnlyThatButtonShowsItsPrompt)
{
    CPromptOwner owner;
    ASSERT_TRUE(owner.CreateEx(0, L"STATIC", L"", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
    bar.SetOwner(&owner);
    Place(300);
    const CPoint first = Centre(0), second = Centre(1);
    bar.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(first.x, first.y));
    bar.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(first.x, first.y));
    ASSERT_EQ(bar.GetPressedIndex(), 0);
    owner.m_prompts.clear();
    bar.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(second.x, second.y));
    EXPECT_TRUE(owner.m_prompts.empty());
    bar.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(first.x, first.y));
    EXPECT_EQ(owner.m_prompts, std::vector<UINT>{bar.GetButton(0)->m_nID});
    bar.SendMessage(WM_CANCELMODE);
    bar.SetOwner(nullptr);
    owner.DestroyWindow();
}

// After a click the bar takes the pointer afresh: the idle prompt, then the
// prompt of the button still under the pointer, which is hot again.
TEST_F(ToolBarFixture, AfterAClickTheButtonUnderThePointerShowsItsPromptAgain)
{
    CPromptOwner owner;
    ASSERT_TRUE(owner.CreateEx(0, L"STATIC", L"", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
    bar.SetOwner(&owner);
    Place(300);
    const CPoint p = Centre(0);
    bar.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(p.x, p.y));
    bar.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(p.x, p.y));
    owner.m_prompts.clear();
    bar.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(p.x, p.y));
    EXPECT_EQ(owner.m_prompts, (std::vector<UINT>{0xE001, bar.GetButton(0)->m_nID}));
    EXPECT_EQ(bar.GetHotIndex(), 0);
    bar.SetOwner(nullptr);
    owner.DestroyWindow();
}

// Leaving keyboard mode forgets the keyboard's button with the hot one.
TEST_F(ToolBarFixture, LeavingKeyboardModeForgetsTheKeyboardsButton)
{
    const CPoint p = Centre(1);
    bar.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(p.x, p.y));
    ASSERT_EQ(bar.GetHotIndex(), 1);
    ASSERT_EQ(bar.GetKeyboardIndex(), 1);
    bar.LeaveKeyboardMode();
    EXPECT_EQ(bar.GetHotIndex(), -1);
    EXPECT_EQ(bar.GetKeyboardIndex(), -1);
}

TEST_F(ToolBarFixture, GrabbingTheBarsEmptySpaceShowsTheMoveCursor)
{
    const HCURSOR sizeAll = DARAGlobals().m_hcurSizeAll;
    ASSERT_NE(sizeAll, nullptr);
    for (BOOL customizing : {FALSE, TRUE}) {
        CDARAToolBar::s_bCustomizing = customizing;
        ::SetCursor(nullptr);
        bar.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(290, Centre(0).y));
        EXPECT_EQ(::GetCursor(), sizeAll) << customizing;
        bar.SendMessage(WM_CANCELMODE);  // the bar is not moved
    }
    CDARAToolBar::s_bCustomizing = FALSE;
    CDARAToolBar::s_pCustomizeSelBar = nullptr;
}

TEST_F(ToolBarFixture, EscapeGivesTheFocusBackToWhereItWas)
{
    frame.ShowWindow(SW_SHOW);
    ::SetForegroundWindow(frame.GetSafeHwnd());
    CEdit edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE, CRect(0, 100, 100, 120), &frame, 300));
    edit.SetFocus();
    ASSERT_EQ(::GetFocus(), edit.GetSafeHwnd());
    bar.SetFocus();
    ASSERT_EQ(::GetFocus(), bar.GetSafeHwnd());
    EXPECT_EQ(bar.GetPrevFocus(), edit.GetSafeHwnd());
    const CPoint p = Centre(0);
    bar.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(p.x, p.y));
    MSG escape{bar.GetSafeHwnd(), WM_KEYDOWN, VK_ESCAPE, 0};
    EXPECT_TRUE(bar.PreTranslateMessage(&escape));
    EXPECT_EQ(::GetFocus(), edit.GetSafeHwnd());
    EXPECT_EQ(bar.GetHotIndex(), -1);
    EXPECT_EQ(bar.GetPrevFocus(), nullptr);
    // Another key is not the bar's.
    MSG other{bar.GetSafeHwnd(), WM_KEYDOWN, 'A', 0};
    EXPECT_FALSE(bar.PreTranslateMessage(&other));
    edit.DestroyWindow();
}

TEST_F(ToolBarFixture, TheKeyboardsCancelGivesTheFocusBack)
{
    frame.ShowWindow(SW_SHOW);
    ::SetForegroundWindow(frame.GetSafeHwnd());
    CEdit edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE, CRect(0, 100, 100, 120), &frame, 300));
    edit.SetFocus();
    bar.SetFocus();
    ASSERT_EQ(::GetFocus(), bar.GetSafeHwnd());
    bar.SendMessage(WM_COMMAND, IDCANCEL, 0);
    EXPECT_EQ(::GetFocus(), edit.GetSafeHwnd());
    edit.DestroyWindow();
}

TEST_F(ToolBarFixture, SavedStateReadsBackExactly)
{
    WorkspaceVersion version(6, 41);
    CDARARegistryHolder().Create(FALSE, FALSE)->DeleteKey(CString(kProfile), FALSE);
    bar.SetWindowText(L"Standard");
    bar.SetButtonText(0, L"&New");
    bar.GetButton(0)->m_bText = TRUE;
    bar.GetButton(4)->m_nStyle |= DARA_TBBS_CHECKED;
    bar.GetButton(1)->SetVisible(FALSE);
    bar.RemoveButton(3);
    bar.m_bTextUnderImages = TRUE;
    ASSERT_TRUE(bar.SaveState(kProfile));

    CDARAToolBar restored;
    ASSERT_TRUE(restored.Create(&frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, 100));
    ASSERT_TRUE(restored.LoadState(kProfile));
    EXPECT_EQ(Ids(restored), (std::vector<UINT>{ID_TEST_NEW, ID_TEST_OPEN, 0, ID_TEST_BOLD}));
    EXPECT_EQ(restored.GetButtonText(0), L"&New");
    EXPECT_FALSE(restored.GetButton(1)->IsVisible());
    EXPECT_EQ(restored.GetButtonStyle(3) & DARA_TBBS_CHECKED, 0u) << "states are the command updates' to set";
    EXPECT_TRUE(restored.m_bTextUnderImages);
    CString name;
    restored.GetWindowText(name);
    EXPECT_EQ(name, L"Standard");

    // Without the state bit the two bars write the same bytes.
    bar.GetButton(3)->m_nStyle &= ~DARA_TBBS_CHECKED;
    ASSERT_TRUE(bar.SaveState(kProfile));
    const std::vector<BYTE> original = SavedButtons(bar);
    ASSERT_TRUE(restored.SaveState(kProfile));
    EXPECT_FALSE(original.empty());
    EXPECT_EQ(SavedButtons(restored), original);

    EXPECT_TRUE(bar.DeleteSavedState(kProfile));
    EXPECT_FALSE(restored.LoadState(kProfile)) << "no key";
    CDARARegistryHolder().Create(FALSE, FALSE)->DeleteKey(CString(kProfile), FALSE);
}

// A bar that never shows text labels does not take them from a saved state.
class CNoLabelsBar : public CDARAToolBar {
public:
    BOOL CanToggleTextLabels() const override { return FALSE; }
};

TEST_F(ToolBarFixture, ABarWithoutTextLabelsDoesNotTakeThemFromASavedState)
{
    WorkspaceVersion version(6, 41);
    CDARARegistryHolder().Create(FALSE, FALSE)->DeleteKey(CString(kProfile), FALSE);
    bar.m_bTextUnderImages = TRUE;
    ASSERT_TRUE(bar.SaveState(kProfile));
    CNoLabelsBar restored;
    ASSERT_TRUE(restored.Create(&frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, 100));
    ASSERT_TRUE(restored.LoadState(kProfile));
    EXPECT_EQ(Ids(restored), (std::vector<UINT>{ID_TEST_NEW, ID_TEST_OPEN, 0, ID_TEST_SAVE, ID_TEST_BOLD}));
    EXPECT_FALSE(restored.m_bTextUnderImages);
    CDARARegistryHolder().Create(FALSE, FALSE)->DeleteKey(CString(kProfile), FALSE);
}

TEST_F(ToolBarFixture, ResourceChangesAreMergedIntoASavedLayout)
{
    WorkspaceVersion version(6, 41);
    DARAGetWorkspaceState()->m_bMergeResourceChanges = TRUE;
    CDARARegistryHolder().Create(FALSE, FALSE)->DeleteKey(CString(kProfile), FALSE);
    // The user took Bold off; the layout is saved with the resource's list.
    bar.RemoveButton(4);
    ASSERT_TRUE(bar.SaveState(kProfile));

    // A later version of the program: its resource lost Open and gained a
    // button at the end.
    CDARAToolBar newer;
    ASSERT_TRUE(newer.Create(&frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, 100));
    const UINT ids[] = {ID_TEST_NEW, 0, ID_TEST_SAVE, ID_TEST_BOLD, ID_TEST_NOTEXT};
    ASSERT_TRUE(newer.SetButtons(ids, 5, TRUE));
    ASSERT_TRUE(newer.LoadState(kProfile));
    EXPECT_TRUE(newer.HasResourceChangedSinceSave());
    EXPECT_EQ(Ids(newer), (std::vector<UINT>{ID_TEST_NEW, 0, ID_TEST_SAVE, ID_TEST_NOTEXT}))
        << "Open gone with the resource, the new button in, Bold still off as the user left it";

    // The same resource as saved: nothing to merge.
    CDARAToolBar same;
    ASSERT_TRUE(same.Create(&frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, 100));
    ASSERT_TRUE(same.LoadToolBar(IDR_TEST_TOOLBAR));
    ASSERT_TRUE(same.LoadState(kProfile));
    EXPECT_FALSE(same.HasResourceChangedSinceSave());
    EXPECT_EQ(Ids(same), (std::vector<UINT>{ID_TEST_NEW, ID_TEST_OPEN, 0, ID_TEST_SAVE}));
    CDARARegistryHolder().Create(FALSE, FALSE)->DeleteKey(CString(kProfile), FALSE);
}

TEST_F(ToolBarFixture, SavedStateNamingAnotherClassResetsToTheResource)
{
    // A state whose object list holds a toolbar where a button belongs.
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        ar.WriteCount(1);
        CDARAToolBar intruder;
        ar.WriteObject(&intruder);
        ar.Close();
    }
    const UINT size = static_cast<UINT>(file.GetLength());
    BYTE* data = file.Detach();
    // The bar's docking values are saved as usual.
    ASSERT_TRUE(bar.SaveState(kProfile));
    {
        CDARARegistryHolder registryHolder;
        CDARARegistry& registry = *registryHolder.Create(FALSE, FALSE);
        ASSERT_TRUE(registry.CreateKey(bar.GetStateKey(kProfile, -1, (UINT)-1)));
        ASSERT_TRUE(registry.Write(L"Buttons", data, size));
    }
    free(data);
    bar.RemoveButton(0);
    EXPECT_TRUE(bar.LoadState(kProfile)) << "the docking values were read: the load answers as the base bar's";
    EXPECT_EQ(Ids(bar), (std::vector<UINT>{ID_TEST_NEW, ID_TEST_OPEN, 0, ID_TEST_SAVE, ID_TEST_BOLD}))
        << "back to the resource's buttons";
    CDARARegistryHolder().Create(FALSE, FALSE)->DeleteKey(CString(kProfile), FALSE);
}

// What follows a bar in an archive is read where it was written, with and
// without the bar's length field (written and read from version 6.20 on).
TEST_F(ToolBarFixture, BarArchiveReadsBackToItsEndAtEveryVersion)
{
    struct Case {
        int major, minor;
    };
    const Case cases[] = {{-1, -1}, {6, 19}, {6, 20}, {7, 0}};
    for (const Case& c : cases) {
        WorkspaceVersion version(c.major, c.minor);
        CDARAToolBar loaded;
        EXPECT_EQ(RoundTripWithMarker(bar, loaded), 0xC0FFEEu) << c.major << "." << c.minor;
        EXPECT_EQ(Ids(loaded), Ids(bar)) << c.major << "." << c.minor;
    }
}

TEST_F(ToolBarFixture, MinimumSizeFollowsTheOrientation)
{
    CSize size;
    bar.GetMinSize(size);
    EXPECT_EQ(size, CSize(40, 16));
    bar.m_dwStyle = (bar.m_dwStyle & ~CBRS_ALIGN_ANY) | CBRS_ALIGN_LEFT;
    bar.GetMinSize(size);
    EXPECT_EQ(size, CSize(16, 40));
}

TEST_F(ToolBarFixture, StateKeysFollowIndexAndSubId)
{
    EXPECT_EQ(bar.GetStateKey(kProfile, -1, (UINT)-1), CString(kProfile) + L"VIVOvadOde-100");
    EXPECT_EQ(bar.GetStateKey(kProfile, 7, 0x2A), CString(kProfile) + L"VIVOvadOde-72a");
}

TEST_F(ToolBarFixture, LargeIconsSettingIsReadFromTheProfile)
{
    const CString key = CString(kProfile) + L"VIVOvadodeParameters";
    CDARARegistryHolder().Create(FALSE, FALSE)->DeleteKey(CString(kProfile), FALSE);
    EXPECT_FALSE(CDARAToolBar::ReadToolbarParameters(kProfile)) << "no key";
    for (int value : {1, 0}) {
        {
            CDARARegistryHolder registryHolder;
            CDARARegistry& registry = *registryHolder.Create(FALSE, FALSE);
            ASSERT_TRUE(registry.CreateKey(key));
            ASSERT_TRUE(registry.Write(L"LargeIcons", value));
        }
        CDARAToolBar::s_bLargeIcons = !value;
        ASSERT_TRUE(CDARAToolBar::ReadToolbarParameters(kProfile));
        EXPECT_EQ(CDARAToolBar::s_bLargeIcons, value != 0);
    }
    CDARARegistryHolder().Create(FALSE, FALSE)->DeleteKey(CString(kProfile), FALSE);
}

TEST_F(ToolBarFixture, SwitchingLargeIconsReLaysOutEveryBar)
{
    CRect before;
    bar.GetItemRect(1, &before);
    CDARAToolBar::SwitchLargeIcons(TRUE);
    CRect after;
    bar.GetItemRect(1, &after);
    EXPECT_EQ(after.Width(), before.Width() * 2);
    EXPECT_EQ(after.left, 1 + after.Width()) << "the first button doubled too";
    CRect window;
    bar.GetWindowRect(&window);
    EXPECT_GE(window.Height(), after.Height()) << "the bar grew with its buttons";
    CDARAToolBar::SwitchLargeIcons(FALSE);
    bar.GetItemRect(1, &after);
    EXPECT_EQ(after, before);
}

TEST_F(ToolBarFixture, LargeIconsDoubleTheButtonsAndRows)
{
    const CSize normal = bar.GetButtonSize();
    const int row = bar.GetRowHeight();
    // The flag alone does not resize: the sizes in force change through the switch.
    CDARAToolBar::SwitchLargeIcons(TRUE);
    EXPECT_EQ(bar.GetButtonSize(), CSize(normal.cx * 2, normal.cy * 2));
    EXPECT_EQ(bar.GetColumnWidth(), normal.cx * 2);
    EXPECT_GE(bar.GetRowHeight(), row);
    EXPECT_EQ(bar.GetRowHeight(), (std::max)(static_cast<int>(normal.cy * 2), row));
    CDARAToolBar::SwitchLargeIcons(FALSE);
    EXPECT_EQ(bar.GetButtonSize(), normal);
}

// In the customize button's menu a hidden button without a command stands
// as a separator, between the items of the buttons around it.
TEST(CustomizeButtonMenu, AHiddenButtonWithoutCommandIsASeparator)
{
    CDARAToolbarButton save(ID_TEST_SAVE, -1, L"Save");
    CDARAToolbarButton label(0, -1, L"Label");
    CDARAToolbarButton bold(ID_TEST_BOLD, -1, L"Bold");
    CDARACustomizeButton chevron(0, L"");
    chevron.GetHiddenButtons() = {&save, &label, &bold};
    CObList items;
    chevron.BuildHiddenMenu(items);
    std::vector<UINT> ids;
    std::vector<BOOL> separators;
    while (!items.IsEmpty()) {
        auto* item = static_cast<CDARAToolbarButton*>(items.RemoveHead());
        ids.push_back(item->m_nID);
        separators.push_back(item->IsSeparator());
        delete item;
    }
    EXPECT_EQ((std::vector<UINT>{ID_TEST_SAVE, 0, ID_TEST_BOLD}), ids);
    EXPECT_EQ((std::vector<BOOL>{FALSE, TRUE, FALSE}), separators);
}

}  // namespace
