// A category fitting its panels: the panel with most stages left gives way
// (the rightmost of equals), everything collapses at the minimum width, and
// the row scrolls when even that does not fit.
#include "RibbonFixtures.h"

using ribbontest::FixedElement;
using ribbontest::MeasureDC;

namespace {

// Gives a panel a stage list directly, so that fitting is checked alone.
void Stages(CDARARibbonPanel* panel, std::initializer_list<int> widths)
{
    panel->m_arWidths.RemoveAll();
    for (int w : widths)
        panel->m_arWidths.Add(w);
}

int RowWidth(const CDARARibbonCategory& category)
{
    int sum = 0;
    for (int i = 0; i < category.GetPanelCount(); ++i) {
        CDARARibbonPanel* p = category.GetPanel(i);
        sum += p->m_arWidths[p->m_nCurrWidthIndex] + 2 * p->m_nXMargin + 2;
    }
    return sum;
}

}  // namespace

TEST(RibbonCategory, TheRightmostOfEqualPanelsGivesWayFirst)
{
    CDARARibbonCategory category;
    CDARARibbonPanel* left = category.AddPanel(L"Left");
    CDARARibbonPanel* right = category.AddPanel(L"Right");
    Stages(left, {200, 150, 40});
    Stages(right, {200, 150, 40});
    category.m_nMinWidth = 2 + 2 * (40 + 2);
    // Both at 200 need 2 * 210; one step of the right one fits 370.
    category.FitPanels(370);
    EXPECT_EQ(0, left->m_nCurrWidthIndex);
    EXPECT_EQ(1, right->m_nCurrWidthIndex);
    EXPECT_LE(RowWidth(category), 370);
    // 330 needs both at their middle stage.
    category.FitPanels(330);
    EXPECT_EQ(1, left->m_nCurrWidthIndex);
    EXPECT_EQ(1, right->m_nCurrWidthIndex);
    // The last stage collapses the panel.
    category.FitPanels(250);
    EXPECT_EQ(2, right->m_nCurrWidthIndex);
    EXPECT_TRUE(right->m_bForceCollapse);
    EXPECT_FALSE(left->m_bForceCollapse);
}

TEST(RibbonCategory, AtTheMinimumWidthEveryPanelCollapses)
{
    CDARARibbonCategory category;
    CDARARibbonPanel* a = category.AddPanel(L"A");
    CDARARibbonPanel* b = category.AddPanel(L"B");
    Stages(a, {300, 40});
    Stages(b, {300, 40});
    category.m_nMinWidth = 86;
    category.FitPanels(86);
    EXPECT_TRUE(a->m_bForceCollapse && b->m_bForceCollapse);
    EXPECT_EQ(1, a->m_nCurrWidthIndex);
}

TEST(RibbonCategory, PanelLookupsAreBoundsChecked)
{
    CDARARibbonCategory category;
    category.AddPanel(L"Only");
    EXPECT_NE(nullptr, category.GetPanel(0));
    EXPECT_EQ(nullptr, category.GetPanel(1));
    EXPECT_EQ(nullptr, category.GetPanel(-1));
    // A run-time class that does not make a panel adds nothing.
    EXPECT_EQ(nullptr, category.AddPanel(L"Wrong", nullptr, RUNTIME_CLASS(CDARARibbonButton)));
    EXPECT_EQ(1, category.GetPanelCount());
}

TEST(RibbonCategory, NameLosesItsAmpersandsToTheTabKeys)
{
    CDARARibbonCategory category;
    category.SetName(L"&Home && Start");
    EXPECT_STREQ(L"Home & Start", (LPCTSTR)category.m_strName);
    EXPECT_STREQ(L"H&", (LPCTSTR)category.m_Tab.m_strKeys);
}

TEST(RibbonCategory, ACollapsedRowScrollsWithinItsOverflow)
{
    CDARARibbonCategory category;
    for (int i = 0; i < 4; ++i)
        category.AddPanel(L"P")->Add(new FixedElement);
    MeasureDC dc;
    category.m_rect = CRect(0, 0, 60, 100);
    category.RecalcLayout(dc.Get());
    const int overflow = category.m_nMinWidth - category.m_rect.Width();
    ASSERT_GT(overflow, 0);
    for (int i = 0; i < category.GetPanelCount(); ++i)
        EXPECT_TRUE(category.GetPanel(i)->IsCollapsed() || category.GetPanel(i)->m_rect.IsRectEmpty()) << i;
    EXPECT_FALSE(category.m_ScrollRight.m_rect.IsRectEmpty());
    EXPECT_TRUE(category.m_ScrollLeft.m_rect.IsRectEmpty());
    EXPECT_TRUE(category.OnScrollHorz(FALSE));
    EXPECT_EQ(std::min(50, overflow), category.m_nScrollOffset);
    for (int i = 0; i < 10; ++i)
        category.OnScrollHorz(FALSE);
    EXPECT_EQ(overflow, category.m_nScrollOffset);
    EXPECT_FALSE(category.OnScrollHorz(FALSE));
    for (int i = 0; i < 10; ++i)
        category.OnScrollHorz(TRUE);
    EXPECT_EQ(0, category.m_nScrollOffset);
}

TEST(RibbonCategory, PanelsCollapsedByANarrowRowStayCollapsedWhenLaidOutAgain)
{
    CDARARibbonCategory category;
    for (int i = 0; i < 4; ++i)
        category.AddPanel(L"P")->Add(new FixedElement);
    MeasureDC dc;
    category.m_rect = CRect(0, 0, 60, 100);
    category.RecalcLayout(dc.Get());
    ASSERT_LT(category.m_rect.Width() - 8, category.m_nMinWidth);
    for (int i = 0; i < category.GetPanelCount(); ++i)
        EXPECT_TRUE(category.GetPanel(i)->m_bForceCollapse) << i;
    // The panel in sight, laid out again with room to spare, still shows
    // only its own button.
    CDARARibbonPanel* first = category.GetPanel(0);
    ASSERT_FALSE(first->m_rect.IsRectEmpty());
    first->Reposition(dc.Get(), CRect(4, 3, 304, 96));
    EXPECT_FALSE(first->GetDefaultButton().m_rect.IsRectEmpty());
    EXPECT_TRUE(first->GetElement(0)->m_rect.IsRectEmpty());
}

TEST(RibbonCategory, TheRowsEndsScrollIntoViewForTheKeyboardAndGiveAPanelsEndElement)
{
    CDARARibbonCategory empty;
    EXPECT_EQ(nullptr, empty.GetFirstVisibleElement());
    EXPECT_EQ(nullptr, empty.GetLastVisibleElement());

    CDARARibbonCategory category;
    for (int i = 0; i < 4; ++i)
        category.AddPanel(L"P")->Add(new FixedElement);
    CDARABaseRibbonElement* last = new FixedElement;
    category.GetPanel(3)->Add(last);
    MeasureDC dc;
    // Wide: nothing collapses, the ends are the first and last panels' elements.
    category.m_rect = CRect(0, 0, 2000, 100);
    category.RecalcLayout(dc.Get());
    ASSERT_FALSE(category.GetPanel(0)->IsCollapsed());
    EXPECT_EQ(category.GetPanel(0)->GetElement(0), category.GetFirstVisibleElement());
    EXPECT_EQ(last, category.GetLastVisibleElement());

    // Narrow: collapsed panels stand for themselves, and the row scrolls to each end.
    category.m_rect = CRect(0, 0, 60, 100);
    category.RecalcLayout(dc.Get());
    const int overflow = category.m_nMinWidth - category.m_rect.Width();
    ASSERT_GT(overflow, 0);
    CDARARibbonPanel* lastPanel = category.GetPanel(3);
    CDARABaseRibbonElement* lastEnd = lastPanel->IsCollapsed() ? &lastPanel->GetDefaultButton() : last;
    EXPECT_EQ(lastEnd, category.GetLastVisibleElement());
    EXPECT_EQ(overflow, category.m_nScrollOffset);
    ASSERT_TRUE(category.GetPanel(0)->IsCollapsed());
    EXPECT_EQ(&category.GetPanel(0)->GetDefaultButton(), category.GetFirstVisibleElement());
    EXPECT_EQ(0, category.m_nScrollOffset);
}

TEST(RibbonCategory, APopupIsKeptWithinTheMonitorsWorkArea)
{
    RECT work{};
    ASSERT_TRUE(::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0));
    CRect rect(work.left - 30, 10, work.right + 40, 50);
    CDARARibbonCategory::ClipToMonitor(nullptr, rect);
    EXPECT_EQ(work.left, rect.left);
    EXPECT_EQ(work.right, rect.right);
    EXPECT_EQ(10, rect.top);  // only the sides
    CRect inside(work.left + 5, 10, work.left + 100, 50);
    CDARARibbonCategory::ClipToMonitor(nullptr, inside);
    EXPECT_EQ(CRect(work.left + 5, 10, work.left + 100, 50), inside);
}

TEST(RibbonCategory, StackedPanelsSpanTheCategoryWithTheirLaunchButtonAtTheRight)
{
    CDARARibbonCategory category;
    category.m_bIsVerticalLayout = TRUE;
    CDARARibbonPanel* panel = category.AddPanel(L"Options");
    panel->Add(new FixedElement);
    panel->GetLaunchButton().SetID(140);
    category.m_rect = CRect(0, 0, 400, 300);
    MeasureDC dc;
    category.RecalcLayout(dc.Get());
    ASSERT_FALSE(panel->m_rect.IsRectEmpty());
    EXPECT_EQ(396, panel->m_rect.right);
    EXPECT_EQ(panel->m_rect.right - 1, panel->GetLaunchButton().m_rect.right);
    EXPECT_EQ(panel->m_rect.right, panel->m_rectCaption.right);
}

using ribbontest::RibbonFrameTest;

TEST_F(RibbonFrameTest, AHiddenPanelIsScrolledIntoViewFromTheSideItLiesOn)
{
    CDARARibbonCategory* home = bar->AddCategory(L"Home", 0, 0);
    for (int i = 0; i < 12; ++i)
        home->AddPanel(L"Panel")->Add(new FixedElement);
    frame->ShowWindow(SW_SHOWNA);
    SetLayoutWidth(200);
    ASSERT_GT(home->m_nMinWidth - home->m_rect.Width(), 200);
    // From the middle of the row both ends are out of sight.
    ASSERT_TRUE(home->OnScrollHorz(FALSE));
    ASSERT_TRUE(home->OnScrollHorz(FALSE));
    CDARARibbonPanel* first = home->GetPanel(0);
    CDARARibbonPanel* last = home->GetPanel(11);
    ASSERT_TRUE(first->m_rect.IsRectEmpty());
    ASSERT_TRUE(last->m_rect.IsRectEmpty());
    const int middle = home->m_nScrollOffset;
    // The last panel lies to the right: the row moves right until it shows.
    home->EnsureVisible(&last->GetDefaultButton());
    EXPECT_GT(home->m_nScrollOffset, middle);
    EXPECT_FALSE(last->m_rect.IsRectEmpty());
    EXPECT_LE(last->m_rect.right, home->m_rect.right);
    // And the first one from the other side.
    home->EnsureVisible(&first->GetDefaultButton());
    EXPECT_FALSE(first->m_rect.IsRectEmpty());
    EXPECT_GE(first->m_rect.left, home->m_rect.left + 4);
}
