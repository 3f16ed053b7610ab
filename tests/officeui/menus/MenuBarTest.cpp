// The menu bar in a frame: its buttons from a menu, the state it keeps per
// menu, a maximised child's buttons, the keyboard from the bar into the
// popups down to the frame's command, and the state it saves.
#include "MenuFixture.h"

#include "officeui/foundation/DARAGlobals.h"
#include "officeui/foundation/DARARegistry.h"
#include "officeui/toolbars/DARAMenuStateStore.h"
#include "officeui/toolbars/DARAMenuSystemButtons.h"
#include "officeui/visualmanagers/DARAVisualManager2007.h"
#include "tests/uisupport/UiHarness.h"

#include "tests/officeui/ContrastProbe.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

using namespace menutest;

namespace {

using menutest::MenuBarTest;

TEST_F(MenuBarTest, ButtonsFromTheMenu)
{
    ASSERT_EQ(bar->GetCount(), 4);
    ASSERT_NE(Menu(0), nullptr);
    EXPECT_EQ(Menu(0)->GetCommands().GetCount(), 2);
    EXPECT_TRUE(bar->GetButton(1)->IsSeparator());
    ASSERT_NE(Menu(2), nullptr);
    CDARAToolbarButton* help = bar->GetButton(3);
    EXPECT_EQ(DYNAMIC_DOWNCAST(CDARAToolbarMenuButton, help), nullptr);
    EXPECT_EQ(help->m_nID, ID_FIRST + 3);
    for (int i : {0, 2, 3}) {
        EXPECT_TRUE(bar->GetButton(i)->m_bText) << i;
        EXPECT_FALSE(bar->GetButton(i)->m_bImage) << i;
    }
}

TEST_F(MenuBarTest, EachMenuKeepsItsOwnCustomization)
{
    HMENU other = MakeMenu({{L"&View", kSub}, {L"&Zoom", ID_FIRST + 4}, {nullptr, kEnd}}, FALSE);
    bar->RemoveButton(3);  // the user removes Help from the first menu
    bar->BuildFromMenu(other);
    EXPECT_EQ(bar->GetCount(), 1);
    bar->BuildFromMenu(main);
    ASSERT_EQ(bar->GetCount(), 3);
    EXPECT_EQ(bar->CommandToIndex(ID_FIRST + 3), -1);
    ::DestroyMenu(other);
}

TEST_F(MenuBarTest, MaximizedChildButtons)
{
    struct Case {
        DWORD style;
        BOOL greyClose;
        int captionButtons;
        BOOL closeDisabled;
    };
    const Case cases[] = {
        {WS_OVERLAPPED | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX, FALSE, 3, FALSE},
        {WS_OVERLAPPED | WS_SYSMENU, FALSE, 1, FALSE},
        {WS_OVERLAPPED | WS_SYSMENU, TRUE, 1, TRUE},
    };
    for (const Case& c : cases) {
        CWnd child;
        ASSERT_TRUE(child.CreateEx(0, L"Static", L"child", c.style, CRect(0, 0, 100, 80), nullptr, 0));
        if (c.greyClose)
            ::EnableMenuItem(::GetSystemMenu(child.GetSafeHwnd(), FALSE), SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);
        bar->SetMaximizeMode(TRUE, &child);
        EXPECT_TRUE(bar->IsMaximizeMode());
        EXPECT_EQ(bar->GetCaptionButtonCount(), c.captionButtons);
        ASSERT_EQ(bar->GetCount(), 4 + 1 + c.captionButtons);
        EXPECT_NE(DYNAMIC_DOWNCAST(CDARAToolbarSystemMenuButton, bar->GetButton(0)), nullptr);
        auto* close = DYNAMIC_DOWNCAST(CDARAToolbarMenuButtonsButton, bar->GetButton(bar->GetCount() - 1));
        ASSERT_NE(close, nullptr);
        EXPECT_EQ(close->m_uiSystemCommand, static_cast<UINT>(SC_CLOSE));
        EXPECT_EQ((close->m_nStyle & DARA_TBBS_DISABLED) != 0, c.closeDisabled);
        // In the far corner of the bar less its borders: the last one ends at
        // the right end of the bottom edge, each other one pixel to its left.
        CRect inside;
        bar->GetClientRect(&inside);
        bar->CalcInsideRect(inside, TRUE);
        EXPECT_EQ(close->m_rect.right, inside.right);
        EXPECT_EQ(close->m_rect.bottom, inside.bottom);
        for (int i = 1; i < c.captionButtons; ++i) {
            const CRect& right = bar->GetButton(bar->GetCount() - i)->m_rect;
            const CRect& left = bar->GetButton(bar->GetCount() - i - 1)->m_rect;
            EXPECT_EQ(left.right + 1, right.left) << i;
            EXPECT_EQ(left.bottom, inside.bottom) << i;
        }
        bar->SetMaximizeMode(FALSE);
        EXPECT_EQ(bar->GetCount(), 4);
        child.DestroyWindow();
    }
    // Showing the same menu again keeps a maximised child's buttons.
    CWnd child;
    ASSERT_TRUE(child.CreateEx(0, L"Static", L"child", WS_OVERLAPPED | WS_SYSMENU, CRect(0, 0, 100, 80), nullptr, 0));
    bar->SetMaximizeMode(TRUE, &child);
    bar->BuildFromMenu(main);
    EXPECT_TRUE(bar->IsMaximizeMode());
    EXPECT_EQ(bar->GetCaptionButtonCount(), 1);
    bar->SetMaximizeMode(FALSE);
    child.DestroyWindow();
    // No child: no maximize mode.
    bar->SetMaximizeMode(TRUE, nullptr);
    EXPECT_FALSE(bar->IsMaximizeMode());
}

TEST_F(MenuBarTest, KeysFromTheBarToTheCommand)
{
    bar->SetFocus();
    ASSERT_EQ(::GetFocus(), bar->GetSafeHwnd());
    EXPECT_EQ(bar->GetHotIndex(), 0);  // the focus highlights the first menu
    // Right moves over the separator to Edit, Left back, and round.
    Key(VK_RIGHT);
    EXPECT_EQ(bar->GetHotIndex(), 2);
    Key(VK_RIGHT);
    EXPECT_EQ(bar->GetHotIndex(), 3);
    Key(VK_RIGHT);
    EXPECT_EQ(bar->GetHotIndex(), 0);
    Key(VK_LEFT);
    EXPECT_EQ(bar->GetHotIndex(), 3);
    Key(VK_RIGHT);
    // Down opens File, nothing in it highlighted yet (Enter would highlight
    // its first item); keys now go to the popup.
    Key(VK_DOWN);
    CDARAPopupMenu* popup = Menu(0)->GetPopupMenu();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(CDARAFrameImpl::GetActivePopupMenu(), popup);
    EXPECT_EQ(popup->GetMenuBar()->GetHotIndex(), -1);
    // Right in the popup moves to the next menu of the bar.
    Key(VK_RIGHT);
    EXPECT_FALSE(Menu(0)->IsPopupOpen());
    ASSERT_TRUE(Menu(2)->IsPopupOpen());
    Key(VK_LEFT);
    ASSERT_TRUE(Menu(0)->IsPopupOpen());
    popup = Menu(0)->GetPopupMenu();
    Key(VK_DOWN);
    EXPECT_EQ(popup->GetMenuBar()->GetHotIndex(), 1);
    Key(VK_RETURN);
    ASSERT_TRUE(uitest::PumpUntil([&] { return !frame->m_commands.empty(); }, 3000));
    EXPECT_EQ(frame->m_commands, std::vector<UINT>{ID_FIRST + 1});
    EXPECT_FALSE(Menu(0)->IsPopupOpen());
    EXPECT_EQ(CDARAFrameImpl::GetActivePopupMenu(), nullptr);
}

// With a menu of the bar open, making another menu button the keyboard's
// one closes the open menu and opens that one, which is then highlighted;
// a plain command of the bar closes the menu and is highlighted.
TEST_F(MenuBarTest, AnotherMenuMadeHotWhileOneIsOpenOpensInstead)
{
    bar->SetFocus();
    Key(VK_DOWN);
    ASSERT_TRUE(Menu(0)->IsPopupOpen());
    ASSERT_TRUE(bar->SetHotButton(bar->GetButton(2)));
    EXPECT_FALSE(Menu(0)->IsPopupOpen());
    EXPECT_TRUE(Menu(2)->IsPopupOpen());
    EXPECT_EQ(bar->GetHotIndex(), 2);
    ASSERT_TRUE(bar->SetHotButton(bar->GetButton(3)));
    EXPECT_FALSE(Menu(2)->IsPopupOpen());
    EXPECT_EQ(bar->GetHotIndex(), 3);
    uitest::PumpPending();
}

// The pointer lights up the items of the bar it passes over, except a
// disabled one.
TEST_F(MenuBarTest, ThePointerLightsUpNoDisabledItem)
{
    struct Case {
        int index;
        bool disabled;
        int hot;
    } cases[] = {{0, false, 0}, {2, true, -1}, {3, true, -1}, {3, false, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        CDARAToolbarButton* button = bar->GetButton(c.index);
        const UINT enabled = button->m_nStyle & ~DARA_TBBS_DISABLED;
        button->SetStyle(c.disabled ? enabled | DARA_TBBS_DISABLED : enabled);
        // From empty space first, so that every case is a fresh move.
        bar->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(-5, -5));
        const CPoint centre = button->m_rect.CenterPoint();
        bar->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(centre.x, centre.y));
        EXPECT_EQ(c.hot, bar->GetHotIndex());
        button->SetStyle(enabled);
    }
    bar->SendMessage(WM_MOUSELEAVE);
}

TEST_F(MenuBarTest, MnemonicsOnTheBar)
{
    bar->SetFocus();
    Key('E');
    ASSERT_TRUE(Menu(2)->IsPopupOpen());
    Key('C');
    ASSERT_TRUE(uitest::PumpUntil([&] { return !frame->m_commands.empty(); }, 3000));
    EXPECT_EQ(frame->m_commands, std::vector<UINT>{ID_FIRST + 2});
    // A command on the bar itself runs at once.
    bar->SetFocus();
    Key('H');
    ASSERT_TRUE(uitest::PumpUntil([&] { return frame->m_commands.size() == 2; }, 3000));
    EXPECT_EQ(frame->m_commands.back(), ID_FIRST + 3);
}

TEST_F(MenuBarTest, EscapeLeavesTheBar)
{
    bar->SetFocus();
    Key(VK_DOWN);
    ASSERT_TRUE(Menu(0)->IsPopupOpen());
    Key(VK_ESCAPE);
    EXPECT_FALSE(Menu(0)->IsPopupOpen());
    EXPECT_EQ(CDARAFrameImpl::GetActivePopupMenu(), nullptr);
    Key(VK_ESCAPE);
    EXPECT_EQ(bar->GetHotIndex(), -1);
}

// Menus opened after the user expanded one show all their commands until
// the highlight moves on the bar with no menu open, by mouse or by key.
TEST_F(MenuBarTest, MovingTheHighlightByKeyEndsShowingAllCommands)
{
    bar->SetFocus();
    CDARAMenuBar::SetShowAllCommands(TRUE);
    Key(VK_RIGHT);
    const BOOL showAll = CDARAMenuBar::IsShowAllCommands();
    CDARAMenuBar::SetShowAllCommands(FALSE);
    EXPECT_EQ(bar->GetHotIndex(), 2);
    EXPECT_FALSE(showAll);
}

const std::wstring g_key = uitest::ProcessKey(L"SOFTWARE\\GwMenuTests");
const std::wstring g_profile = g_key + L"\\";
const LPCWSTR kProfile = g_profile.c_str();

// The saved bytes of the bar with the default menu (bar index 1, menu id 0).
std::vector<BYTE> SavedButtons()
{
    CDARARegistryHolder registryHolder;
    CDARARegistry& registry = *registryHolder.Create(FALSE, TRUE);
    std::vector<BYTE> bytes;
    if (!registry.Open((g_profile + L"VIVOvadOde-10").c_str()))
        return bytes;
    BYTE* data = nullptr;
    UINT size = 0;
    if (registry.Read(L"Buttons", data, size) && data)
        bytes.assign(data, data + size);
    delete[] data;
    return bytes;
}

TEST_F(MenuBarTest, SavedStateIsTheButtonArchive)
{
    ::RegDeleteTreeW(HKEY_CURRENT_USER, g_key.c_str());
    // The two menus only: the archive stays short.
    bar->RemoveButton(3);
    bar->RemoveButton(1);
    ASSERT_TRUE(bar->SaveState(kProfile, 1));
    const std::vector<BYTE> golden = {
        // the control bar part
        0x00, 0x20, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00,
        // two buttons
        0x02, 0x00,
        // a new class: tag, schema 1, "CDARAToolbarMenuButton"
        0xFF, 0xFF, 0x01, 0x00, 0x16, 0x00, 0x43, 0x44, 0x41, 0x52, 0x41, 0x54,
        0x6F, 0x6F, 0x6C, 0x62, 0x61, 0x72, 0x4D, 0x65, 0x6E, 0x75, 0x42, 0x75,
        0x74, 0x74, 0x6F, 0x6E,
        // "&File" (command 0): command, style, image -1
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF,
        // its text
        0xFF, 0xFE, 0xFF, 0x05, 0x26, 0x00, 0x46, 0x00, 0x69, 0x00, 0x6C, 0x00,
        0x65, 0x00,
        // user image, from collection, text shown, image not shown
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00,
        0x00, 0x00, 0x00, 0x00,
        // tear-off id 0
        0x00, 0x00, 0x00, 0x00,
        // two sub-items
        0x02, 0x00,
        // the class again
        0x01, 0x80,
        // "&New": command, style, image -1
        0x00, 0x81, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF,
        // its text
        0xFF, 0xFE, 0xFF, 0x04, 0x26, 0x00, 0x4E, 0x00, 0x65, 0x00, 0x77, 0x00,
        // user image, from collection, text shown, image not shown
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00,
        0x00, 0x00, 0x00, 0x00,
        // tear-off id 0, no sub-items
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
        // the class again
        0x01, 0x80,
        // "&Open": command, style, image -1
        0x01, 0x81, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF,
        // its text
        0xFF, 0xFE, 0xFF, 0x05, 0x26, 0x00, 0x4F, 0x00, 0x70, 0x00, 0x65, 0x00,
        0x6E, 0x00,
        // user image, from collection, text shown, image not shown
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00,
        0x00, 0x00, 0x00, 0x00,
        // tear-off id 0, no sub-items
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
        // the class again
        0x01, 0x80,
        // "&Edit": command, style, image -1
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF,
        // its text
        0xFF, 0xFE, 0xFF, 0x05, 0x26, 0x00, 0x45, 0x00, 0x64, 0x00, 0x69, 0x00,
        0x74, 0x00,
        // user image, from collection, text shown, image not shown
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00,
        0x00, 0x00, 0x00, 0x00,
        // tear-off id 0
        0x00, 0x00, 0x00, 0x00,
        // one sub-item
        0x01, 0x00,
        // the class again
        0x01, 0x80,
        // "&Copy": command, style, image -1
        0x02, 0x81, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF,
        // its text
        0xFF, 0xFE, 0xFF, 0x05, 0x26, 0x00, 0x43, 0x00, 0x6F, 0x00, 0x70, 0x00,
        0x79, 0x00,
        // user image, from collection, text shown, image not shown
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00,
        0x00, 0x00, 0x00, 0x00,
        // tear-off id 0, no sub-items
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
        // no text labels
        0x00, 0x00, 0x00, 0x00,
        // the bar's name, "Menu Bar"
        0xFF, 0xFE, 0xFF, 0x08, 0x4D, 0x00, 0x65, 0x00, 0x6E, 0x00, 0x75, 0x00,
        0x20, 0x00, 0x42, 0x00, 0x61, 0x00, 0x72, 0x00,
    };
    EXPECT_EQ(SavedButtons(), golden);

    // Loading brings the saved buttons back over a changed bar.
    bar->RemoveAllButtons();
    ASSERT_TRUE(bar->LoadState(kProfile, 1));
    ASSERT_EQ(bar->GetCount(), 2);
    EXPECT_EQ(Menu(0)->m_strText, L"&File");
    EXPECT_EQ(Menu(1)->GetCommands().GetCount(), 1);
    ::RegDeleteTreeW(HKEY_CURRENT_USER, g_key.c_str());
}

TEST_F(MenuBarTest, MissingStateRebuildsFromTheMenuAndTellsTheOwner)
{
    ::RegDeleteTreeW(HKEY_CURRENT_USER, g_key.c_str());
    bar->SetDefaultMenuResId(0);
    bar->RemoveAllButtons();
    EXPECT_TRUE(bar->LoadState(kProfile, 1));
    EXPECT_EQ(bar->GetCount(), 4);  // rebuilt from the default menu
    EXPECT_EQ(frame->m_resetMenus, std::vector<WPARAM>{0});
}

}  // namespace

namespace {

using MenuBarFrameTest = MenuTest;

TEST_F(MenuBarFrameTest, BarTakesTheFramesMenu)
{
    HMENU menu = MakeMenu({{L"&File", kSub}, {L"&New", ID_FIRST}, {nullptr, kEnd}, {L"&Help", ID_FIRST + 3}}, FALSE);
    ASSERT_TRUE(::SetMenu(frame->GetSafeHwnd(), menu));
    CDARAMenuBar bar;
    ASSERT_TRUE(bar.Create(frame, WS_CHILD | WS_VISIBLE | CBRS_TOP));
    EXPECT_EQ(frame->GetFrameImpl().m_pMenuBar, &bar);
    EXPECT_EQ(::GetMenu(frame->GetSafeHwnd()), nullptr);
    EXPECT_EQ(bar.GetDefaultMenu(), menu);
    ASSERT_EQ(bar.GetCount(), 2);
    EXPECT_EQ(bar.GetButton(1)->m_nID, ID_FIRST + 3);
    bar.DestroyWindow();
    EXPECT_EQ(frame->GetFrameImpl().m_pMenuBar, nullptr);
    DARAGetMenuStateStore().DiscardAll();
    ::DestroyMenu(menu);
}

}  // namespace

namespace {

TEST_F(MenuBarTest, DropsKeepAMaximisedChildsButtonsInPlace)
{
    CWnd child;
    ASSERT_TRUE(child.CreateEx(0, L"Static", L"child", WS_OVERLAPPED | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX,
                               CRect(0, 0, 100, 80), nullptr, 0));
    // Without a maximised child every index stands.
    CRect mark(10, 0, 16, 20);
    for (int index : {-1, 0, 2, 4})
        EXPECT_EQ(bar->AdjustDropIndex(index, mark), index);
    EXPECT_EQ(mark, CRect(10, 0, 16, 20));
    // system menu, File, separator, Edit, Help, then three caption buttons.
    bar->SetMaximizeMode(TRUE, &child);
    bar->AdjustLocations();
    ASSERT_EQ(bar->GetCount(), 8);
    const CRect help = bar->GetButton(4)->m_rect;
    struct Case {
        int index, expected;
        BOOL markMoves;
    } const cases[] = {
        {-1, -1, FALSE}, {0, -1, FALSE}, {1, 1, FALSE}, {5, 5, FALSE}, {6, 5, TRUE}, {8, 5, TRUE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        CRect rect(10, 0, 16, 20);
        EXPECT_EQ(bar->AdjustDropIndex(c.index, rect), c.expected);
        if (c.markMoves)
            EXPECT_EQ(rect, CRect(help.right - 3, help.top, help.right + 3, help.bottom));
        else
            EXPECT_EQ(rect, CRect(10, 0, 16, 20));
    }
    bar->SetMaximizeMode(FALSE);
    child.DestroyWindow();
}

}  // namespace

namespace {

TEST_F(MenuBarTest, AnOpenMenusLabelReadsOnTheFaceItIsDrawnOnInEveryLook)
{
    // The open button is filled like its menu: its label must not take the
    // selection's text colour (white) there.
    for (CRuntimeClass* look : {RUNTIME_CLASS(CDARAVisualManagerXP), RUNTIME_CLASS(CDARAVisualManager2003),
                                RUNTIME_CLASS(CDARAVisualManager2007)}) {
        SCOPED_TRACE(look->m_lpszClassName);
        CDARAVisualManager::ChangeVisualManager(look);
        bar->SetFocus();
        Key(VK_DOWN);
        ASSERT_TRUE(Menu(0)->IsPopupOpen());
        // The bar's own paint, into a canvas.
        uitest::DibCanvas canvas(500, 24);
        {
            CDC dc;
            dc.Attach(canvas.Dc());
            bar->DoPaint(&dc);
            dc.Detach();
        }
        const CRect button = Menu(0)->m_rect;
        // The best-reading pixel of the label area against the face beside
        // it on the same row.
        double best = 1;
        for (int y = button.top + 3; y < button.bottom - 3; ++y) {
            const COLORREF face = canvas.Pixel(button.left + 3, y);
            for (int x = button.left + 4; x < button.right - 4; ++x)
                best = std::max(best, uitest::ContrastRatio(canvas.Pixel(x, y), face));
        }
        EXPECT_GE(best, 4.5) << "face " << uitest::DescribeColor(canvas.Pixel(button.left + 3, button.CenterPoint().y));
        canvas.SavePng(std::wstring(L"menubar_open_file_") + (look == RUNTIME_CLASS(CDARAVisualManagerXP) ? L"xp"
                                                               : look == RUNTIME_CLASS(CDARAVisualManager2003)
                                                                   ? L"2003"
                                                                   : L"2007"));
        Key(VK_ESCAPE);
        Key(VK_ESCAPE);
        ASSERT_TRUE(uitest::PumpUntil([&] { return !Menu(0)->IsPopupOpen(); }, 3000));
    }
    CDARAVisualManager::ChangeVisualManager(nullptr);
    CDARAVisualManager::GetInstance();
}

}  // namespace

namespace {

// Docked in stretch mode the bar spans its dock site and always wants more
// room; its rows without images are the menu-button height less 2, never
// lower than the menu font; menu buttons show no tool tip.
TEST_F(MenuBarTest, TheBarSpansItsSiteAndSizesItsRowsByTheMenuButtons)
{
    EXPECT_TRUE(bar->IsStretchMode());
    EXPECT_EQ(0xFFFF, bar->GetAvailableExpandSize());
    CRect client;
    frame->GetClientRect(&client);
    const CSize horizontal = bar->CalcFixedLayout(FALSE, TRUE);
    EXPECT_EQ(client.Width(), horizontal.cx);

    EXPECT_FALSE(bar->HasImages());
    EXPECT_EQ((std::max)(static_cast<int>(CDARAToolBar::GetMenuButtonSize().cy) - 2, DARAGlobals().m_nTextHeight),
              bar->GetRowHeight());

    // A command button keeps its tip; a menu button has none.
    TOOLINFOW tool{};
    tool.cbSize = sizeof(tool);
    const CPoint onFile = bar->GetButton(0)->m_rect.CenterPoint();
    EXPECT_EQ(-1, bar->OnToolHitTest(onFile, &tool));
    CString tip;
    EXPECT_TRUE(bar->GetOwnButtonTip(bar->GetButton(0), tip));
    EXPECT_TRUE(tip.IsEmpty());
    EXPECT_FALSE(bar->GetOwnButtonTip(bar->GetButton(3), tip));
}

// The customization dialog's reset of the bar brings its menus back from
// their resources, and the image reset reaches every menu it keeps.
TEST_F(MenuBarTest, TheToolbarLayersResetsReachEveryMenuOfTheBar)
{
    EXPECT_TRUE(bar->HasResourceToReset());
    // The Help command (which has no image) shown with an image.
    CDARAToolbarButton* help = bar->GetButton(3);
    help->m_iImage = 0;
    help->m_bImage = TRUE;
    help->m_bText = FALSE;
    bar->RestoreDefaultImages();
    ASSERT_EQ(4, bar->GetCount());
    EXPECT_FALSE(bar->GetButton(3)->m_bImage) << "the command's image again: none, so its text";
    EXPECT_TRUE(bar->GetButton(3)->m_bText);
}

}  // namespace

namespace {

TEST_F(MenuBarTest, AFloatingBarsMenuPushedBackOntoTheScreenNoLongerHangsBesideIt)
{
    // A floating bar in rows, File first: its menu opens to the left of the
    // item, which at the screen's left edge has no room.
    ASSERT_TRUE(bar->FloatControlBar(CRect(5, 100, 205, 160)));
    ASSERT_TRUE(bar->IsFloating());
    bar->AdjustLocations();
    bar->GetButton(bar->GetCount() - 1)->m_bWrap = TRUE;
    ASSERT_EQ(bar->GetFloatingPopupDirection(Menu(0)), 4);
    ASSERT_TRUE(Menu(0)->OnClick(bar, FALSE));
    CDARAPopupMenu* popup = Menu(0)->GetPopupMenu();
    ASSERT_NE(popup, nullptr);
    CRect window;
    popup->GetWindowRect(&window);
    EXPECT_EQ(window.left, 0);
    EXPECT_EQ(popup->GetDirection(), DARA_POPUP_FREE);
    popup->DestroyWindow();
}

}  // namespace
