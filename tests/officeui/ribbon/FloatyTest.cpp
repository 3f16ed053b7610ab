// The floating mini toolbar: its fading by the pointer's distance, one
// floaty at a time, and a floaty shown with a context menu that stays until
// one of its commands is used.
#include "RibbonFixtures.h"

#include "UiHarness.h"

using ribbontest::RibbonFrameTest;

TEST(RibbonFloaty, AlphaFallsWithTheDistanceAndClosesBeyondTheLimit)
{
    struct Case {
        int distance;
        BOOL hovered, open;
        int alpha;
    } cases[] = {{0, FALSE, TRUE, 200},   {10, FALSE, TRUE, 200},  {11, FALSE, TRUE, 100}, {32, FALSE, TRUE, 50},
                 {33, FALSE, TRUE, 0},    {44, FALSE, TRUE, 0},    {45, FALSE, FALSE, 0},  {21, TRUE, TRUE, 200},
                 {22, TRUE, TRUE, 100},   {66, TRUE, TRUE, 0},     {176, TRUE, TRUE, 0},   {177, TRUE, FALSE, 0}};
    for (const Case& c : cases) {
        BYTE alpha = 255;
        EXPECT_EQ(c.open, CDARARibbonFloaty::AlphaAtDistance(c.distance, c.hovered, alpha)) << c.distance;
        if (c.open)
            EXPECT_EQ(c.alpha, alpha) << c.distance;
    }
}

namespace {

class FloatyTest : public RibbonFrameTest {
protected:
    void SetUp() override
    {
        RibbonFrameTest::SetUp();
        CDARARibbonPanel* panel = bar->AddCategory(L"Home", 0, 0)->AddPanel(L"Font");
        bold = new CDARARibbonButton(7001, L"Bold");
        panel->Add(bold);
        panel->Add(new CDARARibbonButton(7002, L"Italic"));
        elements.Add(panel->GetElement(0));
        elements.Add(panel->GetElement(1));
        frame->ShowWindow(SW_SHOWNA);
        frame->RecalcLayout();
    }
    CDARARibbonFloaty* ShowFloaty(BOOL contextMenu = FALSE)
    {
        auto* floaty = new CDARARibbonFloaty;
        if (!floaty->Show(frame, elements, CPoint(100, 100), contextMenu)) {
            delete floaty;
            return nullptr;
        }
        return floaty;
    }
    CDARARibbonButton* bold = nullptr;
    CDARARibbonElementArray elements;
};

}  // namespace

TEST_F(FloatyTest, DistanceIsTheLargerOfTheTwoAxes)
{
    CDARARibbonFloaty* floaty = ShowFloaty();
    ASSERT_NE(nullptr, floaty);
    EXPECT_EQ(floaty, CDARARibbonFloaty::GetCurrent());
    EXPECT_TRUE(floaty->GetExStyle() & WS_EX_LAYERED);
    CRect rect;
    floaty->GetWindowRect(&rect);
    // 10 left and 30 above: 30 counts, not the diagonal.
    EXPECT_TRUE(floaty->UpdateTransparency(CPoint(rect.left - 10, rect.top - 30)));
    EXPECT_EQ(50, floaty->m_nTransparency);
    EXPECT_FALSE(floaty->UpdateTransparency(CPoint(rect.left - 30, rect.top - 10)));  // unchanged
    EXPECT_TRUE(floaty->UpdateTransparency(rect.CenterPoint()));
    EXPECT_EQ(255, floaty->m_nTransparency);
    EXPECT_TRUE(floaty->m_bWasHovered);
    floaty->CloseMenu();
    EXPECT_EQ(nullptr, CDARARibbonFloaty::GetCurrent());
}

TEST_F(FloatyTest, OneFloatyAtATimeAndAStaleOneForgetsOnlyItself)
{
    CDARARibbonFloaty* first = ShowFloaty();
    ASSERT_NE(nullptr, first);
    HWND firstWindow = first->GetSafeHwnd();
    auto* stale = new CDARARibbonFloaty;  // closes the first at once
    EXPECT_FALSE(::IsWindow(firstWindow));
    CDARARibbonFloaty* second = ShowFloaty();
    ASSERT_NE(nullptr, second);
    EXPECT_EQ(second, CDARARibbonFloaty::GetCurrent());
    delete stale;
    EXPECT_EQ(second, CDARARibbonFloaty::GetCurrent());
    second->CloseMenu();
}

TEST_F(FloatyTest, WithAContextMenuItStaysOpaqueUntilACommandIsUsed)
{
    CDARARibbonFloaty* floaty = ShowFloaty(TRUE);
    ASSERT_NE(nullptr, floaty);
    EXPECT_FALSE(floaty->GetExStyle() & WS_EX_LAYERED);
    CDARARibbonPanelMenuBar& menuBar = *floaty->GetRibbonMenuBar();
    CDARABaseRibbonElement* copy = menuBar.FindByOrigin(bold);
    ASSERT_NE(nullptr, copy);
    EXPECT_TRUE(copy->m_bCompactMode || copy->m_bFloatyMode);
    const CPoint at = copy->m_rect.CenterPoint();
    menuBar.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(at.x, at.y));
    menuBar.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
    menuBar.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
    EXPECT_TRUE(::IsWindow(floaty->GetSafeHwnd()));  // a floaty stays after a command
    EXPECT_FALSE(floaty->m_bContextMenuMode);
    EXPECT_TRUE(floaty->GetExStyle() & WS_EX_LAYERED);
    EXPECT_TRUE(uitest::PumpUntil([&] { return !frame->m_commands.empty(); }, 2000));
    EXPECT_EQ(std::vector<UINT>{7001}, frame->m_commands);
    floaty->CloseMenu();
}

TEST_F(FloatyTest, OpensAtOnceEvenWhenMenusAnimate)
{
    // With sliding menus an ordinary popup hides its bar until its
    // animation ends; the floaty shows its bar and its fading runs.
    const int saved = CDARAPopupMenu::GetAnimationType();
    CDARAPopupMenu::SetAnimationType(DARA_ANIMATION_SLIDE);
    CDARARibbonFloaty* floaty = ShowFloaty();
    CDARAPopupMenu::SetAnimationType(saved);
    ASSERT_NE(nullptr, floaty);
    EXPECT_TRUE(floaty->IsAnimationDone());
    EXPECT_TRUE(floaty->GetRibbonMenuBar()->IsWindowVisible());
    floaty->CloseMenu();
}
