// Panel layouts at fixed sizes: column stacking and its shrink steps, row
// flow, collapsing to the default button, and the list of stage widths.
#include "RibbonFixtures.h"

#include "officeui/toolbars/DARAToolBar.h"

#include <vector>

using ribbontest::FixedElement;
using ribbontest::MeasureDC;

namespace {

class PanelTest : public ::testing::Test {
protected:
    CDARARibbonPanel panel{L"Panel"};
    MeasureDC dc;
    std::vector<FixedElement*> Fill(int count)
    {
        std::vector<FixedElement*> elements;
        for (int i = 0; i < count; ++i) {
            elements.push_back(new FixedElement);
            EXPECT_TRUE(panel.Add(elements.back()));
        }
        return elements;
    }
    // Lays out in a rectangle 70 pixels high (60 for elements).
    void Layout(int width) { panel.Reposition(dc.Get(), CRect(0, 0, width, 70 + CaptionHeight())); }
    int CaptionHeight() { return panel.GetCaptionSize(dc.Get()).cy; }
};

}  // namespace

TEST_F(PanelTest, LargeElementsStandSideBySideWhenThereIsRoom)
{
    auto e = Fill(3);
    Layout(400);
    EXPECT_FALSE(panel.IsCollapsed());
    EXPECT_EQ(CRect(4, 2, 44, 62), e[0]->m_rect);
    EXPECT_EQ(CRect(44, 2, 84, 62), e[1]->m_rect);  // columns abut
    EXPECT_EQ(CRect(84, 2, 124, 62), e[2]->m_rect);
    EXPECT_EQ(120, panel.m_nUsedWidth);
    EXPECT_FALSE(panel.m_rectCaption.IsRectEmpty());
}

TEST_F(PanelTest, ShrinkingTurnsTheLastThreeIntermediateFirst)
{
    auto e = Fill(6);
    Layout(200);  // six large ones need 240
    ASSERT_FALSE(panel.IsCollapsed());
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(e[i]->IsLarge()) << i;
    for (int i = 3; i < 6; ++i) {
        EXPECT_TRUE(e[i]->m_bIntermediateMode) << i;
        EXPECT_EQ(e[3]->m_rect.left, e[i]->m_rect.left) << i;  // one column of three
    }
    EXPECT_EQ(e[3]->m_rect.top + 20, e[4]->m_rect.top);
    EXPECT_EQ(CRect(124, 2, 184, 22), e[3]->m_rect);
}

TEST_F(PanelTest, FurtherShrinkingGoesCompactThenCollapses)
{
    auto e = Fill(6);
    Layout(110);
    ASSERT_FALSE(panel.IsCollapsed());
    for (int i = 0; i < 6; ++i)
        EXPECT_FALSE(e[i]->IsLarge()) << i;
    Layout(20);
    EXPECT_TRUE(panel.IsCollapsed());
    for (int i = 0; i < 6; ++i)
        EXPECT_TRUE(e[i]->m_rect.IsRectEmpty()) << i;
    EXPECT_EQ(panel.m_rect, panel.GetDefaultButton().m_rect);
}

TEST_F(PanelTest, AColumnOfIntermediatesGoesCompactOnlyWhenItsRunIsWhole)
{
    // Three large elements, then two that have no large size: after the
    // first shrink step the large ones make a column of three intermediate
    // ones beside a column of two. Counting from the end the short column
    // breaks the run at the first element of the other one, which is not
    // counted, so no whole column qualifies; the last step then makes every
    // intermediate element from the second one on compact.
    std::vector<FixedElement*> e;
    for (int i = 0; i < 5; ++i) {
        e.push_back(new FixedElement(i < 3 ? CSize(40, 60) : CSize(0, 0)));
        ASSERT_TRUE(panel.Add(e.back()));
    }
    Layout(100);
    ASSERT_FALSE(panel.IsCollapsed());
    EXPECT_TRUE(e[0]->m_bIntermediateMode);
    for (int i = 1; i < 5; ++i)
        EXPECT_TRUE(e[i]->m_bCompactMode) << i;
    EXPECT_EQ(e[0]->m_rect.left, e[2]->m_rect.left);
    EXPECT_EQ(e[3]->m_rect.left, e[4]->m_rect.left);
}

TEST_F(PanelTest, AnElementTallerThanThePanelCollapsesIt)
{
    panel.Add(new FixedElement(CSize(40, 100)));
    Layout(400);
    EXPECT_TRUE(panel.IsCollapsed());
}

TEST_F(PanelTest, RowFlowWrapsBalancesAndCollapsesOnAnElementWiderThanTheLimit)
{
    // Two elements that break column alignment switch the panel to rows.
    auto* a = new FixedElement(CSize(0, 0), CSize(50, 20), CSize(0, 0), FALSE);
    auto* b = new FixedElement(CSize(0, 0), CSize(50, 20), CSize(0, 0), FALSE);
    auto* c = new FixedElement(CSize(0, 0), CSize(50, 20), CSize(0, 0), FALSE);
    panel.Add(a);
    panel.Add(b);
    panel.Add(c);
    EXPECT_FALSE(panel.m_bAlignByColumn);
    Layout(120);
    ASSERT_FALSE(panel.IsCollapsed());
    EXPECT_EQ(2, panel.m_nRows);
    // Two in the first row, one wrapped; balancing then moves the first
    // row's narrowest element to the end of the shorter second row.
    EXPECT_EQ(0, b->m_nRow);
    EXPECT_EQ(1, a->m_nRow);
    EXPECT_EQ(1, c->m_nRow);
    EXPECT_EQ(c->m_rect.right + panel.m_nXMargin, a->m_rect.left);
    EXPECT_EQ(c->m_rect.top, a->m_rect.top);
    EXPECT_LT(b->m_rect.top, a->m_rect.top);
    Layout(40);
    EXPECT_TRUE(panel.IsCollapsed());
}

TEST_F(PanelTest, InsertionIndexesAreChecked)
{
    auto* e = new FixedElement;
    EXPECT_FALSE(panel.Insert(e, 1));
    EXPECT_FALSE(panel.Insert(e, -2));
    EXPECT_EQ(0, panel.GetCount());
    EXPECT_TRUE(panel.Insert(e, -1));
    EXPECT_FALSE(panel.InsertSeparator(-1));
    EXPECT_TRUE(panel.InsertSeparator(0));
    EXPECT_TRUE(panel.GetElement(0)->IsSeparator());
    EXPECT_EQ(nullptr, panel.GetElement(2));
    EXPECT_EQ(1, panel.GetIndex(e));
}

TEST(RibbonPanel, AnEmptyPanelTakesItsDefaultButtonWidth)
{
    CDARARibbonPanel empty;
    MeasureDC dc;
    empty.Reposition(dc.Get(), CRect(10, 0, 400, 90));
    const int cxDefault = empty.GetDefaultButtonWidth(dc.Get());
    ASSERT_LT(empty.GetCaptionSize(dc.Get()).cx, cxDefault);
    EXPECT_EQ(cxDefault + empty.m_nXMargin, empty.m_nUsedWidth);
    EXPECT_EQ(10 + cxDefault + empty.m_nXMargin, empty.m_rect.right);
}

TEST_F(PanelTest, StageWidthsNarrowStepByStepAndEndCollapsed)
{
    Fill(6);
    panel.RecalcWidths(dc.Get(), 70 + CaptionHeight());
    const int stages = (int)panel.m_arWidths.GetSize();
    ASSERT_GE(stages, 3);
    EXPECT_EQ(240, panel.m_arWidths[0]);
    for (int i = 1; i < stages; ++i)
        EXPECT_LT(panel.m_arWidths[i], panel.m_arWidths[i - 1]) << i;
    EXPECT_EQ(panel.GetDefaultButtonWidth(dc.Get()), panel.m_arWidths[stages - 1]);
}

TEST(RibbonPanel, DefaultButtonIdsSkipTheReservedRange)
{
    CDARARibbonPanel::ResetDefaultButtonIDs();
    std::vector<int> ids;
    for (int i = 0; i < 95; ++i)
        ids.push_back((int)CDARARibbonPanel::NextDefaultButtonID());
    EXPECT_EQ(-10, ids[0]);
    EXPECT_EQ(-101, ids[91]);
    EXPECT_EQ(-109, ids[92]);
    EXPECT_EQ(-110, ids[93]);
    for (int id : ids)
        EXPECT_FALSE(id <= -102 && id >= -108) << id;
}

TEST_F(PanelTest, ALaunchButtonOfAHiddenCommandGetsNoPlace)
{
    Fill(2);
    panel.GetLaunchButton().SetID(130);
    Layout(400);
    EXPECT_FALSE(panel.GetLaunchButton().m_rect.IsRectEmpty());
    CDARAToolBar::s_barredCommands.push_back(130);
    Layout(400);
    CDARAToolBar::s_barredCommands.clear();
    EXPECT_TRUE(panel.GetLaunchButton().m_rect.IsRectEmpty());
}

TEST_F(PanelTest, InAMenuWithNothingLitOnlyDownAndRightStartAtTheFirstItem)
{
    panel.m_bMenuMode = TRUE;
    auto e = Fill(3);
    for (int i = 0; i < 3; ++i)
        e[i]->m_rect = CRect(0, 20 * i, 100, 20 * (i + 1));
    const struct {
        UINT key;
        int lit;
    } cases[] = {{VK_DOWN, 0}, {VK_RIGHT, 0}, {VK_TAB, 2}, {VK_UP, 2}, {VK_LEFT, 2}};
    for (const auto& c : cases) {
        panel.ResetHighlight();
        EXPECT_TRUE(panel.OnKey(c.key)) << c.key;
        EXPECT_EQ(e[c.lit], panel.GetHighlighted()) << c.key;
    }
}

TEST_F(PanelTest, AKeyThatFindsNoItemIsLeftToThePopup)
{
    panel.m_bMenuMode = TRUE;
    ASSERT_TRUE(panel.AddSeparator());
    panel.GetElement(0)->m_rect = CRect(0, 0, 100, 4);
    for (UINT key : {VK_DOWN, VK_UP, VK_TAB, VK_HOME, VK_END})
        EXPECT_FALSE(panel.OnKey(key)) << key;
    EXPECT_EQ(nullptr, panel.GetHighlighted());
}

TEST_F(PanelTest, AMenuMeasuredInAnEmptyRectangleHasItemsBelowIt)
{
    panel.m_bMenuMode = TRUE;
    Fill(2);
    panel.Reposition(dc.Get(), CRect());
    EXPECT_TRUE(panel.m_bScrollDownAvailable);
    panel.Reposition(dc.Get(), CRect(0, 0, 100, 1000));
    EXPECT_FALSE(panel.m_bScrollDownAvailable);
}
