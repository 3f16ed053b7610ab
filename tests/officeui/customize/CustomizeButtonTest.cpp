// The customize button's menu of hidden buttons: repeated separators are
// dropped, texts come from the command strings where a button has none, and
// choosing an item runs the hidden button it shows.
#include "ColorFixture.h"

#include "UiHarness.h"

namespace colortest {
namespace {

constexpr UINT kB = 0x8600;
constexpr UINT kCustomize = 0x8700;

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
    CDARAToolBar bar;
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

}  // namespace
}  // namespace colortest
