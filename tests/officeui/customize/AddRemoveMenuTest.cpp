// The customize button's add-or-remove-buttons menu: its list follows the
// toolbar (shown, hidden and removed buttons), a click hides or shows a
// button (and the separator after it) with the menu left open, a removed
// original button comes back in its place, the reset item asks and resets,
// and the row item moves the sibling toolbar between one row and two.
#include "MenuFrameFixture.h"
#include "customize_sheet_res.h"

#include "officeui/frames/DARADockBarRow.h"
#include "officeui/foundation/DARAVisualManager.h"
#include "officeui/frames/DARAFrameWnd.h"
#include "officeui/toolbars/DARACustomizeMenuButton.h"
#include "officeui/toolbars/DARAMenuBar.h"
#include "officeui/toolbars/DARAPopupMenu.h"
#include "officeui/toolbars/DARAToolBar.h"
#include "officeui/toolbars/DARAToolbarCustomize.h"
#include "officeui/toolbars/DARADropDownToolBar.h"
#include "officeui/visualmanagers/DARAVisualManagerXP.h"
#include "officeui/foundation/DARAGlobals.h"
#include "../LookRestorer.h"

#include "UiHarness.h"
#include "../menus/ShadowWitness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

constexpr UINT kMenuA = 0x8A00, kMenuB = 0x8A01, kMenuC = 0x8A02, kMenuD = 0x8A03;
constexpr UINT kMenuCustomize = 0x8A10;
constexpr UINT kNoCommand = CDARACustomizeMenuButton::kNoCommand;
constexpr int kReset = CDARACustomizeMenuButton::kResetTarget;

// A toolbar whose reset question is answered by the test.
class AnsweringToolBar : public CDARAToolBar {
public:
    BOOL ConfirmReset() override
    {
        ++m_nAsked;
        return m_bAnswer;
    }
    int m_nAsked = 0;
    BOOL m_bAnswer = TRUE;
};

// What an item of the list says about itself.
struct Entry {
    UINT id;
    int target;
    BOOL checked, onToolbar, separator, enabled;
    bool operator==(const Entry& o) const
    {
        return id == o.id && target == o.target && !checked == !o.checked && !onToolbar == !o.onToolbar &&
               !separator == !o.separator && !enabled == !o.enabled;
    }
};
std::ostream& operator<<(std::ostream& os, const Entry& e)
{
    return os << "{" << std::hex << e.id << std::dec << ", " << e.target << ", " << e.checked << e.onToolbar
              << e.separator << e.enabled << "}";
}
// A separator of the menu itself.
const Entry kMenuSeparator{0, -2, FALSE, FALSE, TRUE, TRUE};

class AddRemoveMenuTest : public menuframetest::MenuFrameTest {
protected:
    void SetUp() override
    {
        MenuFrameTest::SetUp();
        ASSERT_TRUE(frame->GetDockManager()->EnableDocking(CBRS_ALIGN_ANY));
        const UINT ids[] = {kMenuA, kMenuB, 0, kMenuC, kMenuD};
        MakeBar(bar, 0xE820, L"Standard");
        ASSERT_TRUE(bar.SetButtons(ids, 5));
        Dock(bar);
    }
    void TearDown() override
    {
        for (AnsweringToolBar* b : {&bar, &other}) {
            if (CDARACustomizeButton* chevron = b->GetCustomizeButton()) {
                if (CDARAToolbarMenuButton* menu = chevron->GetMenuButton(); menu && menu->GetPopupMenu())
                    menu->GetPopupMenu()->DestroyWindow();
            }
            if (b->GetSafeHwnd())
                b->DestroyWindow();
        }
        MenuFrameTest::TearDown();
    }
    void MakeBar(AnsweringToolBar& toolbar, UINT id, LPCWSTR name)
    {
        ASSERT_TRUE(toolbar.Create(frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, id));
        toolbar.SetOwner(frame);
        toolbar.SetWindowText(name);
        toolbar.ShowCustomizeButton(TRUE, kMenuCustomize, L"Customize...");
        toolbar.m_bChevronAddRemove = TRUE;
    }
    void Dock(AnsweringToolBar& toolbar)
    {
        toolbar.EnableDocking(CBRS_ALIGN_ANY);
        frame->DockControlBar(&toolbar, AFX_IDW_DOCKBAR_TOP);
        frame->RecalcLayout();
    }
    // The customize button's open menu (opened when it is not).
    CDARAPopupMenuBar* ChevronMenu(CDARAToolBar& toolbar)
    {
        CDARACustomizeButton* chevron = toolbar.GetCustomizeButton();
        if (!chevron->GetMenuButton() || !chevron->GetMenuButton()->GetPopupMenu())
            chevron->OnClick(&toolbar, FALSE);
        CDARAPopupMenu* popup = chevron->GetMenuButton() ? chevron->GetMenuButton()->GetPopupMenu() : nullptr;
        return popup ? popup->GetMenuBar() : nullptr;
    }
    BOOL ChevronMenuOpen(CDARAToolBar& toolbar)
    {
        CDARAToolbarMenuButton* menu = toolbar.GetCustomizeButton()->GetMenuButton();
        return menu && menu->GetPopupMenu() && menu->GetPopupMenu()->IsWindowVisible();
    }
    // The sub-menu of the item, opened.
    static CDARAPopupMenuBar* Open(CDARAPopupMenuBar* items, int index)
    {
        auto* item = DYNAMIC_DOWNCAST(CDARAToolbarMenuButton, items ? items->GetButton(index) : nullptr);
        if (!item)
            return nullptr;
        if (!item->GetPopupMenu())
            item->OpenPopupMenu(items);
        return item->GetPopupMenu() ? item->GetPopupMenu()->GetMenuBar() : nullptr;
    }
    // The toolbar's add-or-remove list: the last item of the customize
    // button's menu, then the first toolbar in it.
    CDARAPopupMenuBar* List(CDARAToolBar& toolbar, int toolbarIndex = 0)
    {
        CDARAPopupMenuBar* menu = ChevronMenu(toolbar);
        return menu ? Open(Open(menu, menu->GetCount() - 1), toolbarIndex) : nullptr;
    }
    static std::vector<Entry> Entries(CDARAPopupMenuBar& list)
    {
        std::vector<Entry> entries;
        for (int i = 0; i < list.GetCount(); ++i) {
            auto* item = DYNAMIC_DOWNCAST(CDARACustomizeMenuButton, list.GetButton(i));
            if (!item) {
                entries.push_back(list.GetButton(i)->IsSeparator() ? kMenuSeparator : Entry{});
                continue;
            }
            entries.push_back({item->m_nID, item->m_iTarget, item->m_bChecked, item->m_bIsToolbarButton,
                               item->m_bSeparatorItem, item->m_bEnabled});
        }
        return entries;
    }
    static CDARACustomizeMenuButton* Item(CDARAPopupMenuBar& list, UINT id)
    {
        for (int i = 0; i < list.GetCount(); ++i) {
            auto* item = DYNAMIC_DOWNCAST(CDARACustomizeMenuButton, list.GetButton(i));
            if (item && item->m_nID == id)
                return item;
        }
        return nullptr;
    }
    static CDARACustomizeMenuButton* ResetItem(CDARAPopupMenuBar& list)
    {
        auto* item = DYNAMIC_DOWNCAST(CDARACustomizeMenuButton, list.GetButton(list.GetCount() - 1));
        return item && item->m_iTarget == kReset ? item : nullptr;
    }

    AnsweringToolBar bar;
    AnsweringToolBar other;
};

TEST_F(AddRemoveMenuTest, ListFollowsTheToolbar)
{
    ASSERT_TRUE(bar.RemoveButton(1));       // B goes: A, separator, C, D
    bar.GetButton(2)->SetVisible(FALSE);    // C is hidden
    CDARAPopupMenuBar* list = List(bar);
    ASSERT_NE(list, nullptr);
    // The frame lists the buttons (not the separator, which goes with the
    // button before it) and puts a missing original button in its place.
    const std::vector<Entry> expected = {
        {kMenuA, 0, TRUE, TRUE, FALSE, TRUE},
        {kMenuB, 1, FALSE, FALSE, FALSE, TRUE},  // the original button that is missing
        {kMenuC, 2, FALSE, TRUE, FALSE, TRUE},
        {kMenuD, 3, TRUE, TRUE, FALSE, TRUE},
        kMenuSeparator,
        {kNoCommand, kReset, FALSE, TRUE, FALSE, TRUE},  // offered: the bar is not one the user made
    };
    EXPECT_EQ(Entries(*list), expected);
    EXPECT_EQ(ResetItem(*list)->m_strText, L"&Reset Toolbar");
    EXPECT_EQ(CDARACustomizeMenuButton::GetCustomizedToolbar(), &bar);
    // Without the add-or-remove offer the menu holds the customize command.
    bar.GetCustomizeButton()->GetMenuButton()->GetPopupMenu()->DestroyWindow();
    bar.m_bChevronAddRemove = FALSE;
    CDARAPopupMenuBar* menu = ChevronMenu(bar);
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->GetCount(), 1);
    EXPECT_EQ(menu->GetButton(0)->m_nID, kMenuCustomize);
}

TEST_F(AddRemoveMenuTest, ClickHidesAndShowsTheButtonAndItsSeparatorWithTheMenuOpen)
{
    CDARAPopupMenuBar* list = List(bar);
    ASSERT_NE(list, nullptr);
    const int cLeft = bar.GetButton(3)->m_rect.left;
    CDARACustomizeMenuButton* itemB = Item(*list, kMenuB);
    ASSERT_NE(itemB, nullptr);
    for (BOOL shown : {FALSE, TRUE}) {
        SCOPED_TRACE(shown);
        EXPECT_TRUE(list->OnSendCommand(itemB));
        EXPECT_EQ(bar.GetButton(1)->IsVisible(), shown);
        EXPECT_EQ(bar.GetButton(2)->IsVisible(), shown) << "the separator after B";
        EXPECT_TRUE(bar.GetButton(0)->IsVisible());
        EXPECT_TRUE(bar.GetButton(3)->IsVisible());
        EXPECT_EQ(itemB->m_bChecked, shown);
        if (shown)
            EXPECT_EQ(bar.GetButton(3)->m_rect.left, cLeft);
        else
            EXPECT_LT(bar.GetButton(3)->m_rect.left, cLeft) << "C moves into B's place";
        EXPECT_TRUE(ChevronMenuOpen(bar));
        EXPECT_TRUE(list->IsWindowVisible());
    }
    // Clicking a separator's item changes nothing.
    const int at = CDARACustomizeMenuButton::InsertListItem(*list->GetParentPopupMenu(), 0, -1, L"", 2, TRUE, TRUE, 2);
    auto* separator = DYNAMIC_DOWNCAST(CDARACustomizeMenuButton, list->GetButton(at));
    ASSERT_TRUE(separator && separator->m_bSeparatorItem);
    EXPECT_TRUE(list->OnSendCommand(separator));
    EXPECT_TRUE(bar.GetButton(2)->IsVisible());
    EXPECT_TRUE(ChevronMenuOpen(bar));
}

TEST_F(AddRemoveMenuTest, PuttingBackAnOriginalButtonMovesTheItemsAfterIt)
{
    ASSERT_TRUE(bar.RemoveButton(1));  // A, separator, C, D
    CDARAPopupMenuBar* list = List(bar);
    ASSERT_NE(list, nullptr);
    CDARACustomizeMenuButton* itemB = Item(*list, kMenuB);
    ASSERT_TRUE(itemB && !itemB->m_bIsToolbarButton);
    EXPECT_TRUE(list->OnSendCommand(itemB));
    ASSERT_EQ(bar.GetButton(1)->m_nID, kMenuB);
    EXPECT_TRUE(bar.GetButton(1)->IsVisible());
    EXPECT_TRUE(itemB->m_bIsToolbarButton);
    EXPECT_TRUE(itemB->m_bChecked);
    EXPECT_EQ(itemB->m_iTarget, 1);
    EXPECT_EQ(Item(*list, kMenuA)->m_iTarget, 0);
    EXPECT_EQ(Item(*list, kMenuC)->m_iTarget, 3);
    EXPECT_EQ(Item(*list, kMenuD)->m_iTarget, 4);
    EXPECT_EQ(ResetItem(*list)->m_iTarget, kReset);
    EXPECT_TRUE(ChevronMenuOpen(bar));
    // The shifted items still toggle their own buttons.
    EXPECT_TRUE(list->OnSendCommand(Item(*list, kMenuD)));
    EXPECT_EQ(bar.GetButton(4)->m_nID, kMenuD);
    EXPECT_FALSE(bar.GetButton(4)->IsVisible());
    EXPECT_TRUE(bar.GetButton(3)->IsVisible());
    // And B now hides like any button on the bar.
    EXPECT_TRUE(list->OnSendCommand(itemB));
    EXPECT_FALSE(bar.GetButton(1)->IsVisible());
    EXPECT_EQ(bar.GetCount(), 6);  // five buttons and the customize button
}

TEST_F(AddRemoveMenuTest, ResetItemAsksTheToolbarWhichResetsOnYes)
{
    struct Case {
        const char* name;
        BOOL answer;
        BOOL restored;
    } const cases[] = {{"yes", TRUE, TRUE}, {"no", FALSE, FALSE}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AnsweringToolBar loaded;
        ASSERT_TRUE(loaded.Create(frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, 0xE822));
        loaded.SetOwner(frame);
        ASSERT_TRUE(loaded.LoadToolBar(IDR_SHEET_TOOLBAR));
        loaded.ShowCustomizeButton(TRUE, kMenuCustomize, L"Customize...");
        loaded.m_bChevronAddRemove = TRUE;
        loaded.m_bAnswer = c.answer;
        loaded.MoveWindow(CRect(0, 200, 400, 230));
        loaded.AdjustLayout();
        ASSERT_TRUE(loaded.RemoveButton(loaded.CommandToIndex(ID_SHEET_SAVE)));
        CDARAPopupMenuBar* list = List(loaded);
        ASSERT_NE(list, nullptr);
        CDARACustomizeMenuButton* reset = ResetItem(*list);
        ASSERT_TRUE(reset && reset->m_bEnabled);
        EXPECT_TRUE(list->OnSendCommand(reset));
        ASSERT_TRUE(uitest::PumpUntil([&] { return loaded.m_nAsked == 1; }, 3000));
        EXPECT_FALSE(ChevronMenuOpen(loaded)) << "the reset item closes the menu";
        EXPECT_EQ(loaded.CommandToIndex(ID_SHEET_SAVE) >= 0, c.restored);
        loaded.DestroyWindow();
    }
}

TEST_F(AddRemoveMenuTest, ResetItemOfABarTheUserMadeDoesNothing)
{
    // Made by the user: nothing to go back to. A bar the program gave its
    // buttons keeps the item (it is no user's bar).
    {
        CDARAPopupMenuBar* list = List(bar);
        ASSERT_NE(list, nullptr);
        ASSERT_TRUE(ResetItem(*list));
        EXPECT_TRUE(ResetItem(*list)->m_bEnabled);
        bar.GetCustomizeButton()->GetMenuButton()->GetPopupMenu()->DestroyWindow();
    }
    AnsweringToolBar mine;
    ASSERT_TRUE(frame->GetFrameImpl().SetUserToolbarRange(0xE823, 0xE823));
    ASSERT_TRUE(mine.Create(frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, 0xE823));
    mine.SetOwner(frame);
    ASSERT_TRUE(mine.LoadToolBar(IDR_SHEET_TOOLBAR));
    ASSERT_TRUE(mine.IsUserDefined());
    mine.ShowCustomizeButton(TRUE, kMenuCustomize, L"Customize...");
    mine.m_bChevronAddRemove = TRUE;
    mine.MoveWindow(CRect(0, 200, 400, 230));
    mine.AdjustLayout();
    for (AnsweringToolBar* toolbar : {&mine}) {
        CDARAPopupMenuBar* list = List(*toolbar);
        ASSERT_NE(list, nullptr);
        CDARACustomizeMenuButton* reset = ResetItem(*list);
        ASSERT_TRUE(reset);
        EXPECT_FALSE(reset->m_bEnabled);
        EXPECT_TRUE(list->OnSendCommand(reset));
        uitest::PumpPending();
        EXPECT_EQ(toolbar->m_nAsked, 0);
        EXPECT_TRUE(ChevronMenuOpen(*toolbar));
        toolbar->GetCustomizeButton()->GetMenuButton()->GetPopupMenu()->DestroyWindow();
    }
    mine.DestroyWindow();
}

TEST_F(AddRemoveMenuTest, RowItemMovesThePairBetweenOneRowAndTwo)
{
    MakeBar(other, 0xE821, L"");
    const UINT ids[] = {kMenuA, kMenuC};
    ASSERT_TRUE(other.SetButtons(ids, 2));
    Dock(other);
    bar.SetSiblingToolBar(&other);
    ASSERT_EQ(other.GetSiblingToolBar(), &bar);
    ASSERT_FALSE(bar.IsPairOnOneRow());
    struct Step {
        LPCWSTR text;
        BOOL oneRowAfter;
        int toolbarsListed;  // in the add-or-remove menu, before the click
    } const steps[] = {{L"Show Buttons on One Row", TRUE, 1}, {L"Show Buttons on Two Rows", FALSE, 2}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.oneRowAfter);
        CDARAPopupMenuBar* menu = ChevronMenu(bar);
        ASSERT_NE(menu, nullptr);
        ASSERT_EQ(menu->GetCount(), 2);
        CDARAPopupMenuBar* addRemove = Open(menu, 1);
        ASSERT_NE(addRemove, nullptr);
        ASSERT_EQ(addRemove->GetCount(), s.toolbarsListed + 1);
        EXPECT_EQ(addRemove->GetButton(0)->m_strText, L"Standard");
        if (s.toolbarsListed == 2) {
            EXPECT_EQ(addRemove->GetButton(1)->m_strText, L"Custom") << "an unnamed toolbar";
        }
        EXPECT_EQ(addRemove->GetButton(s.toolbarsListed)->m_nID, kMenuCustomize);
        auto* toggle = DYNAMIC_DOWNCAST(CDARACustomizeMenuButton, menu->GetButton(0));
        ASSERT_TRUE(toggle && toggle->m_bRowToggle);
        EXPECT_EQ(toggle->m_strText, s.text);
        EXPECT_TRUE(menu->OnSendCommand(toggle));
        ASSERT_TRUE(uitest::PumpUntil([&] { return !ChevronMenuOpen(bar); }, 3000));
        frame->RecalcLayout();
        EXPECT_EQ(bar.IsPairOnOneRow(), s.oneRowAfter);
        CRect mine, theirs;
        bar.GetWindowRect(&mine);
        other.GetWindowRect(&theirs);
        if (s.oneRowAfter) {
            EXPECT_EQ(theirs.top, mine.top);
            EXPECT_GE(theirs.left, mine.right);
        } else {
            // The first of the pair leaves for a row of its own after the shared one.
            EXPECT_GE(mine.top, theirs.bottom);
        }
    }
}

}  // namespace

namespace {

TEST_F(AddRemoveMenuTest, CheckColumnShowsWhichButtonsAreShown)
{
    bar.GetButton(3)->SetVisible(FALSE);  // C
    CDARAPopupMenuBar* list = List(bar);
    ASSERT_NE(list, nullptr);
    CRect client;
    list->GetClientRect(&client);
    uitest::DibCanvas canvas(client.Width(), client.Height());
    list->DoPaint(CDC::FromHandle(canvas.Dc()));
    // Dark pixels of a check mark in the check column of the item's row.
    const int column = CDARAToolBar::GetMenuImageSize().cx + 2 * CDARAVisualManager::GetInstance()->GetMenuImageMargin();
    auto marked = [&](CDARAToolbarButton* item) {
        int dark = 0;
        for (int y = item->m_rect.top; y < item->m_rect.bottom; ++y)
            for (int x = item->m_rect.left; x < item->m_rect.left + column; ++x)
                dark += uitest::ColorNear(canvas.Pixel(x, y), RGB(0, 0, 0), 60) ? 1 : 0;
        return dark;
    };
    EXPECT_GT(marked(Item(*list, kMenuA)), 3);
    EXPECT_GT(marked(Item(*list, kMenuD)), 3);
    EXPECT_EQ(marked(Item(*list, kMenuC)), 0);
    EXPECT_EQ(marked(ResetItem(*list)), 0);
    // A separator's item is a thin line, the others are menu rows.
    const int at = CDARACustomizeMenuButton::InsertListItem(*list->GetParentPopupMenu(), 0, -1, L"", 2, TRUE, TRUE, 2);
    list->AdjustLocations();
    auto* separator = DYNAMIC_DOWNCAST(CDARACustomizeMenuButton, list->GetButton(at));
    ASSERT_TRUE(separator && separator->m_bSeparatorItem);
    EXPECT_EQ(separator->m_rect.Height(), 4);
    EXPECT_GT(Item(*list, kMenuA)->m_rect.Height(), 10);
}

// The frame's list of bars to hide and show offers toolbars, not the
// palettes of drop-down buttons.
TEST_F(AddRemoveMenuTest, ThePalettesOfDropDownButtonsAreNotAmongTheFramesBars)
{
    CDARADropDownToolBar palette;
    ASSERT_TRUE(palette.Create(frame, WS_CHILD | CBRS_TOP, 0xE830));
    palette.SetWindowText(L"Shapes");
    palette.EnableDocking(CBRS_ALIGN_ANY);
    frame->DockControlBar(&palette, AFX_IDW_DOCKBAR_TOP);
    CMenu menu;
    menu.CreatePopupMenu();
    frame->GetDockManager()->BuildBarsMenu(menu, TRUE);
    std::vector<UINT> ids;
    for (UINT i = 0; i < menu.GetMenuItemCount(); ++i)
        ids.push_back(menu.GetMenuItemID(i));
    menu.DestroyMenu();
    palette.DestroyWindow();
    EXPECT_NE(std::find(ids.begin(), ids.end(), 0xE820u), ids.end()) << "the toolbar";
    EXPECT_EQ(std::find(ids.begin(), ids.end(), 0xE830u), ids.end()) << "not the palette";
}

// A look that keeps the image column of checked items plain: it shows
// only their marks.
class PlainCheckColumnLook : public CDARAVisualManager {
    DECLARE_DYNCREATE(PlainCheckColumnLook)
public:
    BOOL IsMenuImageAreaPlain() const override { return TRUE; }
};
IMPLEMENT_DYNCREATE(PlainCheckColumnLook, CDARAVisualManager)

// Pixels of the colour in the check column of the list's item.
int InCheckColumn(CDARAPopupMenuBar& list, CDARAToolbarButton& item, COLORREF colour)
{
    CRect client;
    list.GetClientRect(&client);
    uitest::DibCanvas canvas(client.Width(), client.Height(), RGB(1, 2, 3));
    list.DoPaint(CDC::FromHandle(canvas.Dc()));
    const int column = CDARAToolBar::GetMenuImageSize().cx + 2 * CDARAVisualManager::GetInstance()->GetMenuImageMargin();
    return canvas.CountColor(CRect(item.m_rect.left, item.m_rect.top, item.m_rect.left + column, item.m_rect.bottom),
                             colour);
}

// The check box of a shown button: the face and frame of a checked button
// unless the look keeps checked image columns plain.
TEST_F(AddRemoveMenuTest, CheckBoxIsFramedUnlessTheLookKeepsTheColumnPlain)
{
    CDARAPopupMenuBar* list = List(bar);
    ASSERT_NE(list, nullptr);
    CDARACustomizeMenuButton* itemA = Item(*list, kMenuA);
    ASSERT_TRUE(itemA && itemA->m_bChecked);
    for (const BOOL plain : {FALSE, TRUE}) {
        SCOPED_TRACE(plain);
        const LookRestorer restoreLook(plain ? RUNTIME_CLASS(PlainCheckColumnLook) : RUNTIME_CLASS(CDARAVisualManager));
        const int frame = InCheckColumn(*list, *itemA, DARAGlobals().m_clrBarShadow);
        if (plain)
            EXPECT_EQ(frame, 0);
        else
            EXPECT_GT(frame, 6);
    }
}

// A look that marks hot checked items frames the hot item's check box as
// pressed; another frames it as any checked item.
TEST_F(AddRemoveMenuTest, HotCheckBoxIsMarkedOnlyWhenTheLookAsks)
{
    const LookRestorer restoreLook(RUNTIME_CLASS(CDARAVisualManagerXP));
    auto* look = static_cast<CDARAVisualManagerXP*>(CDARAVisualManager::GetInstance());
    const COLORREF pressed = RGB(0, 200, 0);
    look->m_clrPressedButtonBorder = pressed;
    CDARAPopupMenuBar* list = List(bar);
    ASSERT_NE(list, nullptr);
    CDARACustomizeMenuButton* itemA = Item(*list, kMenuA);
    ASSERT_TRUE(itemA && itemA->m_bChecked);
    list->HighlightItem(list->ButtonToIndex(itemA));
    ASSERT_EQ(list->GetHotIndex(), list->ButtonToIndex(itemA));
    for (const BOOL mark : {FALSE, TRUE}) {
        SCOPED_TRACE(mark);
        look->m_bMenuButtonMark = mark;
        const int framed = InCheckColumn(*list, *itemA, pressed);
        if (mark)
            EXPECT_GT(framed, 6);
        else
            EXPECT_EQ(framed, 0);
    }
    look->m_bMenuButtonMark = FALSE;
}

TEST(CustomizeMenuItem, ItemWithoutTextShowsTheCommandsTip)
{
    CDARACustomizeMenuButton item(ID_SHEET_OPEN, nullptr, -1, L"");
    CDARACustomizeMenuButton named(ID_SHEET_OPEN, nullptr, -1, L"Open it\tCtrl+O");
    uitest::DibCanvas canvas(10, 10);
    CDC* dc = CDC::FromHandle(canvas.Dc());
    const CSize size = item.CalculateSize(dc, CSize(23, 22), TRUE);
    EXPECT_EQ(item.m_strText, L"Open");
    named.CalculateSize(dc, CSize(23, 22), TRUE);
    EXPECT_EQ(named.m_strText, L"Open it") << "the keys the command has are the menu's, not the text's";
    // Wider by the characters of its text.
    TEXTMETRICW metrics{};
    dc->GetTextMetrics(&metrics);
    CDARACustomizeMenuButton longer(ID_SHEET_OPEN, nullptr, -1, L"Open a mailbox");
    EXPECT_EQ(longer.CalculateSize(dc, CSize(23, 22), TRUE).cx - size.cx, 10 * metrics.tmAveCharWidth);
    CDARACustomizeMenuButton separator;
    separator.m_bSeparatorItem = TRUE;
    EXPECT_EQ(separator.CalculateSize(dc, CSize(23, 22), TRUE), CSize(0, 4));
}

}  // namespace

namespace {

TEST_F(AddRemoveMenuTest, ButtonWithoutTextIsListedByTheSheetsNameForItsCommand)
{
    AnsweringToolBar loaded;  // its buttons carry no text
    ASSERT_TRUE(loaded.Create(frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, 0xE824));
    ASSERT_TRUE(loaded.LoadToolBar(IDR_SHEET_TOOLBAR));
    ASSERT_TRUE(loaded.GetButton(loaded.CommandToIndex(ID_SHEET_OPEN))->m_strText.IsEmpty());
    auto listedText = [&](UINT id) {
        CDARAPopupMenu popup;
        CDARACustomizeMenuButton::FillAddRemoveList(loaded, popup);
        CDARAPopupMenuBar* items = popup.GetMenuBar();
        for (int i = 0; i < items->GetCount(); ++i) {
            if (items->GetButton(i)->m_nID == id)
                return CString(items->GetButton(i)->m_strText);
        }
        return CString(L"<not listed>");
    };
    auto* sheet = new CDARAToolbarCustomize(frame, FALSE, CDARAToolbarCustomize::kTextLabels);
    sheet->AddButton(L"Mail", CDARAToolbarButton(ID_SHEET_OPEN, -1, L"&Open Mailbox...\tCtrl+O"));
    ASSERT_TRUE(sheet->Create());
    EXPECT_EQ(listedText(ID_SHEET_OPEN), L"Open Mailbox...") << "the sheet's name, not the command's tip";
    EXPECT_EQ(listedText(ID_SHEET_SAVE), L"") << "not catalogued: measured from the command's string";
    sheet->SendMessage(WM_COMMAND, IDCANCEL, 0);  // closes and deletes the sheet
    ASSERT_EQ(CDARAToolbarCustomize::GetCurrent(), nullptr);
    EXPECT_EQ(listedText(ID_SHEET_OPEN), L"") << "no sheet, no name";
    // A button with its own text keeps it.
    loaded.GetButton(loaded.CommandToIndex(ID_SHEET_OPEN))->m_strText = L"Mine";
    EXPECT_EQ(listedText(ID_SHEET_OPEN), L"Mine");
    loaded.DestroyWindow();
}

TEST_F(AddRemoveMenuTest, ChainTakesItsShadowsAgainAfterTheToolbarMoves)
{
    CDARAMenuBar::EnableMenuShadows(TRUE);
    menutest::ShadowWitness pane;
    ASSERT_TRUE(pane.CreateEx(0, AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), frame,
                              AFX_IDW_PANE_FIRST));
    frame->RecalcLayout();
    CDARAPopupMenuBar* list = List(bar);
    ASSERT_NE(list, nullptr);
    uitest::PumpPending();
    CDARAPopupMenu* top = list->GetParentPopupMenu();
    while (top && top->GetParentPopupMenu())
        top = top->GetParentPopupMenu();
    ASSERT_NE(top, nullptr);
    const int depth = top->GetShadowDepth();
    if (depth == 0)
        GTEST_SKIP() << "no shadows on this display";
    CRect window;
    top->GetWindowRect(&window);
    CRect paneRect;
    pane.GetWindowRect(&paneRect);
    // The top menu's bottom shadow strip, where it lies over the pane.
    CRect strip(window.left, window.bottom - depth, window.right, window.bottom);
    ASSERT_TRUE(strip.IntersectRect(strip, paneRect));
    pane.m_hwndWatched = top->GetSafeHwnd();
    pane.m_paintedWhileShown.clear();
    // Hiding a button hides and shows the chain while the bars move; what
    // lies under the strip must be painted afresh under the shown menu so
    // that its shadow is taken from it, not from before the move.
    ASSERT_TRUE(list->OnSendCommand(Item(*list, kMenuB)));
    ASSERT_TRUE(ChevronMenuOpen(bar));
    EXPECT_TRUE(pane.Covered(strip));
    EXPECT_EQ(top->GetShadowDepth(), depth);
    CRect after;
    top->GetWindowRect(&after);
    EXPECT_EQ(after, window) << "the menu keeps its place and size";
}

}  // namespace
