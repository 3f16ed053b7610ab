// The commands of the customization menu, posted to a real toolbar in
// customization mode with a button selected, as choosing the item does.
#include "ColorFixture.h"

#include "officeui/toolbars/DARAToolBar.h"

#include "UiHarness.h"

#include <vector>

namespace colortest {
namespace {

constexpr UINT kCmd = 0x8700;

class ButtonCommandsTest : public ColorBarTest {
protected:
    void SetUp() override
    {
        ColorBarTest::SetUp();
        ASSERT_TRUE(bar.Create(&sink, WS_CHILD | WS_VISIBLE | CBRS_TOP, 0x9302));
        bar.SetOwner(&sink);
        CDARAToolBar::s_bCustomizeMode = TRUE;
    }
    void TearDown() override
    {
        CDARAToolBar::s_bCustomizeMode = FALSE;
        bar.DestroyWindow();
        ColorBarTest::TearDown();
    }
    CDARAToolbarButton* Add(UINT id, int image = 0, BOOL text = FALSE, BOOL showImage = TRUE)
    {
        const int at = bar.InsertButton(CDARAToolbarButton(id, image, L"Label"));
        CDARAToolbarButton* button = bar.GetButton(at);
        button->m_bText = text;
        button->m_bImage = showImage;
        return button;
    }
    void Layout()
    {
        bar.MoveWindow(CRect(0, 0, 360, 60));
        bar.AdjustLayout();
    }
    // Selects the button at the index and chooses the menu item.
    void Choose(int index, UINT command)
    {
        if (index >= 0)
            ASSERT_TRUE(bar.SetHotButton(bar.GetButton(index)));
        bar.PostMessage(WM_COMMAND, MAKEWPARAM(command, 0), 0);
        uitest::PumpPending();
    }
    // The bar's buttons by command (separators as 0).
    std::vector<UINT> Ids() const
    {
        std::vector<UINT> ids;
        for (int i = 0; i < bar.GetCount(); ++i)
            ids.push_back(bar.GetButton(i)->IsSeparator() ? 0 : bar.GetButton(i)->m_nID);
        return ids;
    }
    CDARAToolBar bar;
};

TEST_F(ButtonCommandsTest, DeleteRemovesTheSelectionAndClosesTheGap)
{
    Add(kCmd);
    Add(kCmd + 1);
    bar.InsertSeparator();
    Add(kCmd + 2);
    Layout();
    const int firstGap = bar.GetButton(1)->m_rect.left;

    Choose(1, CDARAToolBar::kMenuDeleteButton);
    EXPECT_EQ(Ids(), (std::vector<UINT>{ kCmd, 0, kCmd + 2 }));
    EXPECT_EQ(bar.GetHotIndex(), -1);
    EXPECT_EQ(bar.GetButton(1)->m_rect.left, firstGap);  // laid out again

    // The last button goes with the separator that would trail.
    Choose(2, CDARAToolBar::kMenuDeleteButton);
    EXPECT_EQ(Ids(), (std::vector<UINT>{ kCmd }));
}

TEST_F(ButtonCommandsTest, WithoutASelectionNothingHappens)
{
    Add(kCmd);
    Add(kCmd + 1);
    Layout();
    for (UINT command = CDARAToolBar::kMenuResetImage; command <= CDARAToolBar::kMenuNewMenu; ++command) {
        Choose(-1, command);
        EXPECT_EQ(Ids(), (std::vector<UINT>{ kCmd, kCmd + 1 })) << command;
    }
}

TEST_F(ButtonCommandsTest, BeginAGroupTogglesTheSeparatorBeforeTheSelection)
{
    struct Case {
        const char* what;
        bool separatorBefore, hidden;
        int selected;
        std::vector<UINT> after;
        int selectionAfter;
    };
    const Case cases[] = {
        { "new group", false, false, 1, { kCmd, 0, kCmd + 1, kCmd + 2 }, 2 },
        { "group ended", true, false, 2, { kCmd, kCmd + 1, kCmd + 2 }, 1 },
        { "hidden separator kept", true, true, 2, { kCmd, 0, kCmd + 1, kCmd + 2 }, 2 },
        { "first button", false, false, 0, { kCmd, kCmd + 1, kCmd + 2 }, 0 },
    };
    for (const Case& c : cases) {
        bar.RemoveAllButtons();
        Add(kCmd);
        if (c.separatorBefore)
            bar.GetButton(bar.InsertSeparator())->m_bVisible = !c.hidden;
        Add(kCmd + 1);
        Add(kCmd + 2);
        Layout();
        const int left = bar.GetButton(c.selected)->m_rect.left;

        Choose(c.selected, CDARAToolBar::kMenuBeginGroup);
        EXPECT_EQ(Ids(), c.after) << c.what;
        ASSERT_EQ(bar.GetHotIndex(), c.selectionAfter) << c.what;
        const int now = bar.GetButton(c.selectionAfter)->m_rect.left;
        if (c.after.size() > 3 && !c.separatorBefore)
            EXPECT_GT(now, left) << c.what;  // moved to make room for the separator
        else if (c.after.size() == 3 && c.separatorBefore)
            EXPECT_LT(now, left) << c.what;
        else
            EXPECT_EQ(now, left) << c.what;
    }
}

}  // namespace
}  // namespace colortest
