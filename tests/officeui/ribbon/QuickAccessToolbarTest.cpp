// The quick access toolbar's key tips, its command list and the stored form
// of that list.
#include "RibbonFixtures.h"

#include "officeui/foundation/DARAVisualManager.h"
#include "tests/officeui/LookRestorer.h"

// Checks the toolbar's key tips, the byte form of its command list, and what becomes of commands
// that find no room. The encoding tests work on bare lists; the layout tests fill a ribbon panel
// and the toolbar, narrow or widen the bar, then read the customize button's rectangle and its
// m_lstInvisibleButtons. They click by calling OnLButtonDown directly and pick up the popup
// through CDARARibbonPanelMenu::GetActive, closing it before they end. Where a test needs a
// different bar or look, it swaps that in itself.
TEST(RibbonQuickAccessToolbar, KeyTipsRunThroughDigitsThenZeroPrefixedKeys)
{
    // Indices count from zero. 0 to 8 give "1" to "9"; from 9 the second digit runs down as 18 -
    // index, so 11 gives "07" and 17 gives "01"; 18 to 43 give "0a" to "0z", and 44 has no key
    // left.
    struct Case {
        int index;
        const wchar_t* key;
    } cases[] = {{0, L"1"}, {8, L"9"}, {9, L"09"}, {11, L"07"}, {17, L"01"}, {18, L"0a"}, {43, L"0z"}, {44, L""}};
    for (const Case& c : cases)
        EXPECT_STREQ(c.key, (LPCTSTR)CDARARibbonQuickAccessToolbar::KeyOfPosition(c.index)) << c.index;
}

TEST(RibbonQuickAccessToolbar, CommandListEncodesAsTheArchiveDoes)
{
    CList<UINT, UINT> commands;
    // An empty list still writes its count, two zero bytes.
    EXPECT_EQ((std::vector<BYTE>{0, 0}), DARAEncodeRibbonCommands(commands));
    commands.AddTail(0x1234u);
    commands.AddTail(0u);
    // A 16-bit count comes first, then four bytes for each ID, low byte first: 0x1234 becomes 34
    // 12 00 00. The separator is stored as ID 0, so two entries take 2 + 2 * 4 = 10 bytes.
    const std::vector<BYTE> golden{2, 0, 0x34, 0x12, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(golden, DARAEncodeRibbonCommands(commands));
    CList<UINT, UINT> back;
    ASSERT_TRUE(DARADecodeRibbonCommands(golden.data(), (UINT)golden.size(), back));
    ASSERT_EQ(2, back.GetCount());
    EXPECT_EQ(0x1234u, back.GetHead());
}

TEST(RibbonQuickAccessToolbar, MalformedStoredListsAreRefused)
{
    // The count has to match the bytes that follow exactly. A count of 3 needs 12 bytes but gets
    // 4, and the huge count 0x7FFFFFFF times four bytes no longer fits in 32 bits, so it must be
    // refused before any such size is relied on.
    const std::vector<std::vector<BYTE>> bad{
        {},                                  // nothing
        {1},                                 // half a count
        {3, 0, 1, 0, 0, 0},                  // count beyond the data
        {1, 0, 1, 0, 0, 0, 9},               // trailing bytes
        {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}, // a huge long count
        {0xFF, 0xFF, 1},                     // long count cut short
    };
    for (const auto& data : bad) {
        CList<UINT, UINT> list;
        // The list starts with an entry so that the zero count below shows the decoder emptying it
        // on failure, not just leaving it alone.
        list.AddTail(7u);
        EXPECT_FALSE(DARADecodeRibbonCommands(data.data(), (UINT)data.size(), list)) << data.size();
        EXPECT_EQ(0, list.GetCount());
    }
    // The long form is read as well.
    const std::vector<BYTE> longForm{0xFF, 0xFF, 1, 0, 0, 0, 5, 0, 0, 0};
    // FF FF announces a 32-bit count, here 1, and the ID 5 follows in four bytes, which uses up
    // all ten.
    CList<UINT, UINT> list;
    EXPECT_TRUE(DARADecodeRibbonCommands(longForm.data(), (UINT)longForm.size(), list));
    EXPECT_EQ(5u, list.GetHead());
}

namespace {

class QuickAccessOverflowTest : public ribbontest::RibbonFrameTest {
protected:
    // Commands 8001 up to the last, each on the toolbar below the ribbon,
    // with the bar laid out the given width wide.
    void ShowCommands(UINT last, int width)
    {
        // The buttons have to be on the ribbon, since a toolbar command the ribbon lacks is
        // dropped from the list.
        CDARARibbonPanel* panel = bar->AddCategory(L"Home", 0, 0)->AddPanel(L"Edit");
        CList<UINT, UINT> commands;
        for (UINT id = 8001; id <= last; ++id) {
            CString label;
            label.Format(L"Command %u", id);
            panel->Add(new CDARARibbonButton(id, label));
            commands.AddTail(id);
        }
        bar->SetQuickAccessToolbarOnTop(FALSE);
        bar->SetQuickAccessCommands(commands, FALSE);
        frame->ShowWindow(SW_SHOWNA);
        // The width is set last, so this layout already sees the commands, the toolbar's place and
        // the shown frame.
        SetLayoutWidth(width);
    }
};

}  // namespace

TEST_F(QuickAccessOverflowTest, CommandsThatDoNotFitOpenFromTheCustomizeButton)
{
    // Twelve commands in 150 pixels leave some without room.
    ShowCommands(8012, 150);
    CDARARibbonQuickAccessToolbar& qat = bar->GetQuickAccessToolbar();
    CDARARibbonQuickAccessCustomizeButton* customize = qat.GetCustomizeButton();
    ASSERT_NE(nullptr, customize);
    EXPECT_FALSE(customize->m_rect.IsRectEmpty());  // always placed
    const INT_PTR hidden = customize->m_lstInvisibleButtons.GetSize();
    // The customize button is itself in the hidden list, so only a size above one means that a
    // command is hidden too.
    ASSERT_GT(hidden, 1);
    EXPECT_EQ(customize, customize->m_lstInvisibleButtons[hidden - 1]);  // itself last
    customize->OnLButtonDown(customize->m_rect.CenterPoint());
    CDARARibbonPanelMenu* popup = CDARARibbonPanelMenu::GetActive();
    ASSERT_NE(nullptr, popup);
    // The commands that got no room, followed by the customize button.
    CDARARibbonPanel* shown = popup->GetRibbonMenuBar()->GetPanel();
    ASSERT_EQ(hidden, shown->GetCount());
    EXPECT_NE(nullptr, DYNAMIC_DOWNCAST(CDARARibbonQuickAccessCustomizeButton, shown->GetElement(hidden - 1)));
    // The loop stops before the last entry, which is the customize button and was checked by its
    // class above.
    for (int i = 0; i < hidden - 1; ++i)
        EXPECT_EQ(customize->m_lstInvisibleButtons[i]->GetID(), shown->GetElement(i)->GetID()) << i;
    EXPECT_TRUE(customize->IsDroppedDown());
    popup->CloseMenu();
    EXPECT_FALSE(customize->IsDroppedDown());
}

TEST_F(QuickAccessOverflowTest, TheHiddenListKeepsItsSeparators)
{
    CDARARibbonPanel* panel = bar->AddCategory(L"Home", 0, 0)->AddPanel(L"Edit");
    CList<UINT, UINT> commands;
    for (UINT id = 8001; id <= 8012; ++id) {
        CString label;
        label.Format(L"Command %u", id);
        panel->Add(new CDARARibbonButton(id, label));
        commands.AddTail(id);
        // IDs divisible by three are followed by a separator: 8001, 8004, 8007 and 8010, so the
        // toolbar gets 16 entries.
        if (id % 3 == 0)
            commands.AddTail(0u);
    }
    bar->SetQuickAccessToolbarOnTop(FALSE);
    bar->SetQuickAccessCommands(commands, FALSE);
    frame->ShowWindow(SW_SHOWNA);
    SetLayoutWidth(150);
    CDARARibbonQuickAccessCustomizeButton* customize = bar->GetQuickAccessToolbar().GetCustomizeButton();
    ASSERT_NE(nullptr, customize);
    const INT_PTR hidden = customize->m_lstInvisibleButtons.GetSize();
    int separators = 0;
    for (INT_PTR i = 0; i < hidden; ++i)
        separators += customize->m_lstInvisibleButtons[i]->IsSeparator() ? 1 : 0;
    // Without a hidden separator the comparison further down would pass and prove nothing.
    ASSERT_GT(separators, 0);
    customize->OnLButtonDown(customize->m_rect.CenterPoint());
    CDARARibbonPanelMenu* popup = CDARARibbonPanelMenu::GetActive();
    ASSERT_NE(nullptr, popup);
    CDARARibbonPanel* shown = popup->GetRibbonMenuBar()->GetPanel();
    ASSERT_EQ(hidden, shown->GetCount());
    for (int i = 0; i < hidden; ++i)
        EXPECT_EQ(customize->m_lstInvisibleButtons[i]->IsSeparator(), shown->GetElement(i)->IsSeparator()) << i;
    popup->CloseMenu();
}

namespace {

// A bar whose quick-access menu records the customize button's looks while
// it would show, and is dismissed without a command.
class CRecordingQATMenuBar : public CDARARibbonBar {
public:
    // The button's state is sampled during the call because the dropped-down look is gone once the
    // menu returns. A null pHit records FALSE for both flags.
    BOOL OnShowRibbonQATMenu(CWnd*, int x, int y, CDARABaseRibbonElement* pHit) override
    {
        m_shownAt = CPoint(x, y);
        m_droppedWhileShown = pHit && pHit->IsDroppedDown();
        m_highlightedWhileShown = pHit && pHit->IsHighlighted();
        return FALSE;
    }
    CPoint m_shownAt;
    BOOL m_droppedWhileShown = FALSE, m_highlightedWhileShown = FALSE;
};

}  // namespace

TEST_F(QuickAccessOverflowTest, WithNothingHiddenTheButtonDropsDownForTheCustomizeMenuUntilItReturns)
{
    // The fixture's bar gives way to one that records its menu.
    bar->DestroyWindow();
    delete bar;
    auto* recording = new CRecordingQATMenuBar;
    // ShowCommands works through bar, so the pointer has to name the new object before it is
    // called.
    bar = recording;
    ASSERT_TRUE(bar->Create(frame));
    ShowCommands(8001, 600);
    CDARARibbonQuickAccessCustomizeButton* customize = bar->GetQuickAccessToolbar().GetCustomizeButton();
    ASSERT_NE(nullptr, customize);
    // With room for the one command the list is empty, and even the customize button is not in it.
    // That is what makes the click open the customize menu and not the overflow popup.
    ASSERT_EQ(0, customize->m_lstInvisibleButtons.GetSize());
    customize->OnLButtonDown(customize->m_rect.CenterPoint());
    EXPECT_TRUE(recording->m_droppedWhileShown);
    EXPECT_TRUE(recording->m_highlightedWhileShown);
    // The menu is expected at the button's lower left corner, in screen coordinates.
    CPoint below(customize->m_rect.left, customize->m_rect.bottom);
    bar->ClientToScreen(&below);
    EXPECT_EQ(below, recording->m_shownAt);
    // Dismissed: the dropped-down look goes.
    EXPECT_FALSE(customize->IsDroppedDown());
    EXPECT_EQ(nullptr, CDARARibbonPanelMenu::GetActive());
}

TEST_F(QuickAccessOverflowTest, TheOverflowPopupShowsItsCommandsInOneRowHoweverMany)
{
    ShowCommands(8040, 150);
    CDARARibbonQuickAccessCustomizeButton* customize = bar->GetQuickAccessToolbar().GetCustomizeButton();
    ASSERT_NE(nullptr, customize);
    customize->OnLButtonDown(customize->m_rect.CenterPoint());
    CDARARibbonPanelMenu* popup = CDARARibbonPanelMenu::GetActive();
    ASSERT_NE(nullptr, popup);
    CDARARibbonPanel* shown = popup->GetRibbonMenuBar()->GetPanel();
    // Over thirty elements make one row a real demand on the popup's width.
    ASSERT_GT(shown->GetCount(), 30);
    // The first width stage of the panel is its widest: no command wraps.
    const int top = shown->GetElement(0)->m_rect.top;
    for (int i = 1; i < shown->GetCount(); ++i)
        EXPECT_EQ(top, shown->GetElement(i)->m_rect.top) << i;
    // An element of the popup that knows no ribbon itself finds it
    // through the popup's bar.
    ribbontest::FixedElement loose;
    loose.SetParentMenu(popup->GetRibbonMenuBar());
    EXPECT_EQ(bar, loose.GetTopLevelRibbonBar());
    CRect client;
    popup->GetRibbonMenuBar()->GetClientRect(&client);
    // The popup has to be wide enough for the last element as well, not merely keep it in the row.
    EXPECT_GE(client.Width(), shown->GetElement(shown->GetCount() - 1)->m_rect.right);
    popup->CloseMenu();
}

namespace {

// A look that sets the customize button apart in the caption.
class CaptionQATLook : public CDARAVisualManager {
    // ChangeVisualManager is given only the runtime class, so the look must be creatable from it.
    DECLARE_DYNCREATE(CaptionQATLook)
public:
    int GetRibbonQATChevronOffset() const override { return s_chevron; }
    int GetRibbonQATRightMargin() const override { return s_margin; }
    // Static because the test holds no pointer to the look object; it steers the look through
    // these values.
    static inline int s_chevron = 0, s_margin = 0;
};
IMPLEMENT_DYNCREATE(CaptionQATLook, CDARAVisualManager)

}  // namespace

TEST_F(QuickAccessOverflowTest, InTheCaptionTheLookPlacesTheCustomizeButton)
{
    // Constructed before the look is changed, and destroyed on the way out even if an ASSERT
    // returns early.
    const LookRestorer restoreLook;
    CDARAVisualManager::ChangeVisualManager(RUNTIME_CLASS(CaptionQATLook));
    ShowCommands(8003, 600);
    CDARARibbonQuickAccessToolbar& qat = bar->GetQuickAccessToolbar();
    CDARARibbonQuickAccessCustomizeButton* customize = qat.GetCustomizeButton();
    ASSERT_NE(nullptr, customize);
    // ShowCommands put the toolbar below the ribbon, so the caption state is set directly
    // afterwards.
    bar->m_bQuickAccessToolbarOnTop = TRUE;
    bar->m_bReplaceFrameCaption = TRUE;
    CClientDC dc(bar);
    // Sets the three inputs, lets the toolbar place its buttons again and returns the rectangle by
    // value, so plain keeps its numbers through later calls.
    auto layout = [&](int chevron, int margin, BOOL mainButtonInTabRow) {
        CaptionQATLook::s_chevron = chevron;
        CaptionQATLook::s_margin = margin;
        bar->m_bMainButtonInTabRow = mainButtonInTabRow;
        qat.OnAfterChangeRect(&dc);
        return customize->m_rect;
    };
    // Where the group puts it when the look asks nothing.
    const CRect plain = layout(0, 0, FALSE);
    ASSERT_FALSE(plain.IsRectEmpty());
    // The margin moves the button right by its full 10 pixels, unless the main button is in the
    // tab row. A chevron offset of 3 lifts the top by 2 and the bottom by 1, so the button also
    // grows one pixel taller.
    struct Case {
        int chevron, margin;
        BOOL mainButtonInTabRow;
        CRect expected;
    } cases[] = {
        {0, 10, FALSE, CRect(plain.left + 10, plain.top, plain.right + 10, plain.bottom)},
        {3, 10, FALSE, CRect(plain.left + 10, plain.top - 2, plain.right + 10, plain.bottom - 1)},
        {3, 10, TRUE, CRect(plain.left, plain.top - 2, plain.right, plain.bottom - 1)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, layout(c.chevron, c.margin, c.mainButtonInTabRow)) << c.chevron << " " << c.margin;
    // The static values outlive the test, so they go back to zero.
    CaptionQATLook::s_chevron = CaptionQATLook::s_margin = 0;
    bar->m_bMainButtonInTabRow = FALSE;
}

TEST_F(QuickAccessOverflowTest, TheDefaultSetHoldsTheCommandsFoundWithoutSeparators)
{
    CDARARibbonPanel* panel = bar->AddCategory(L"Home", 0, 0)->AddPanel(L"Edit");
    panel->Add(new CDARARibbonButton(5, L"Five"));
    CList<UINT, UINT> commands;
    for (UINT id : {5u, 0u, 7u})  // the ribbon has no command 7
        commands.AddTail(id);
    bar->SetQuickAccessCommands(commands, FALSE);
    CDARARibbonQuickAccessToolbar& qat = bar->GetQuickAccessToolbar();
    // GetNext returns the entry and moves pos on; pos is null after the last one.
    auto listOf = [](const CList<UINT, UINT>& list) {
        std::vector<UINT> ids;
        for (POSITION pos = list.GetHeadPosition(); pos;)
            ids.push_back(list.GetNext(pos));
        return ids;
    };
    CList<UINT, UINT> shown, defaults;
    qat.GetCommands(shown);
    qat.GetDefaultCommands(defaults);
    // Command 7 is dropped, while the separator before it stays although it now ends the list. The
    // default set loses the separator too.
    EXPECT_EQ((std::vector<UINT>{5, 0}), listOf(shown));
    EXPECT_EQ((std::vector<UINT>{5}), listOf(defaults));
}
