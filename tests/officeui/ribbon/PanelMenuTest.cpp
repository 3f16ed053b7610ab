// A collapsed panel opens a copy of itself in a popup; a click on a command
// there runs it and closes the popup, as does Escape.
#include "RibbonFixtures.h"

#include "UiHarness.h"
#include "officeui/ribbon/DARARibbonPanelMenu.h"

using ribbontest::RibbonFrameTest;

namespace {

class PanelMenuTest : public RibbonFrameTest {
protected:
    void SetUp() override
    {
        RibbonFrameTest::SetUp();
        CDARARibbonCategory* home = bar->AddCategory(L"Home", 0, 0);
        for (int p = 0; p < 4; ++p) {
            CDARARibbonPanel* added = home->AddPanel(L"Panel");
            for (int i = 0; i < 4; ++i)
                added->Add(new CDARARibbonButton(6000 + 10 * p + i, L"Command with a long name"));
        }
        panel = home->GetPanel(3);
        frame->ShowWindow(SW_SHOWNA);
        SetClientWidth(260);
    }
    CDARARibbonPanel* panel = nullptr;
};

}  // namespace

TEST_F(PanelMenuTest, ACollapsedPanelOpensItsCopyAndAClickRunsTheCommand)
{
    ASSERT_TRUE(panel->IsCollapsed());
    CDARARibbonDefaultPanelButton& button = panel->GetDefaultButton();
    button.OnClick(button.m_rect.CenterPoint());
    CDARARibbonPanelMenu* popup = CDARARibbonPanelMenu::GetActive();
    ASSERT_NE(nullptr, popup);
    EXPECT_TRUE(button.IsDroppedDown());
    CDARARibbonPanelMenuBar& menuBar = *popup->GetRibbonMenuBar();
    CDARARibbonPanel* copy = menuBar.GetPanel();
    ASSERT_EQ(4, copy->GetCount());
    EXPECT_FALSE(copy->IsCollapsed());
    CDARABaseRibbonElement* second = menuBar.FindByOrigin(panel->GetElement(1));
    ASSERT_NE(nullptr, second);
    EXPECT_FALSE(second->m_rect.IsRectEmpty());
    // The popup opens below the button.
    CRect popupRect, buttonRect = button.m_rect;
    popup->GetWindowRect(&popupRect);
    bar->ClientToScreen(&buttonRect);
    EXPECT_EQ(buttonRect.bottom, popupRect.top);
    const CPoint at = second->m_rect.CenterPoint();
    menuBar.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(at.x, at.y));
    menuBar.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
    menuBar.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
    EXPECT_EQ(nullptr, CDARARibbonPanelMenu::GetActive());
    EXPECT_FALSE(button.IsDroppedDown());
    EXPECT_TRUE(uitest::PumpUntil([&] { return !frame->m_commands.empty(); }, 2000));
    EXPECT_EQ(std::vector<UINT>{6031}, frame->m_commands);
}

TEST_F(PanelMenuTest, EscapeAndAClickOutsideCloseThePopup)
{
    CDARARibbonDefaultPanelButton& button = panel->GetDefaultButton();
    button.OnClick(button.m_rect.CenterPoint());
    ASSERT_NE(nullptr, CDARARibbonPanelMenu::GetActive());
    CDARARibbonPanelMenu::GetActive()->GetRibbonMenuBar()->SendMessage(WM_KEYDOWN, VK_ESCAPE);
    EXPECT_EQ(nullptr, CDARARibbonPanelMenu::GetActive());
    button.OnClick(button.m_rect.CenterPoint());
    ASSERT_NE(nullptr, CDARARibbonPanelMenu::GetActive());
    CDARARibbonPanelMenu::GetActive()->GetRibbonMenuBar()->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(-50, -50));
    EXPECT_EQ(nullptr, CDARARibbonPanelMenu::GetActive());
    EXPECT_FALSE(button.IsDroppedDown());
    EXPECT_TRUE(frame->m_commands.empty());
}

TEST_F(RibbonFrameTest, AGalleryOpensAllItsIconsAndAPickSelectsAndRuns)
{
    CDARARibbonCategory* home = bar->AddCategory(L"Home", 0, 0, CSize(16, 16), CSize(32, 32));
    auto* gallery = new CDARARibbonPaletteButton(6500, L"Styles", -1, -1, CSize(30, 30), 10);
    home->AddPanel(L"Styles")->Add(gallery);
    frame->ShowWindow(SW_SHOWNA);
    frame->RecalcLayout();
    ASSERT_TRUE(gallery->IsInline());
    CDARARibbonPaletteIcon* menu = gallery->GetEdgeButton(CDARARibbonPaletteIcon::MenuButton);
    ASSERT_NE(nullptr, menu);
    menu->OnLButtonDown(menu->m_rect.CenterPoint());
    CDARARibbonPanelMenu* popup = CDARARibbonPanelMenu::GetActive();
    ASSERT_NE(nullptr, popup);
    CDARARibbonPanel* copy = popup->GetRibbonMenuBar()->GetPanel();
    ASSERT_EQ(10, copy->GetCount());
    // Six columns of large icons, in order.
    EXPECT_EQ(copy->GetElement(0)->m_rect.top, copy->GetElement(5)->m_rect.top);
    EXPECT_GT(copy->GetElement(6)->m_rect.top, copy->GetElement(5)->m_rect.top);
    EXPECT_LT(copy->GetElement(3)->m_rect.left, copy->GetElement(4)->m_rect.left);
    CDARABaseRibbonElement* eighth = copy->GetElement(7);
    const CPoint at = eighth->m_rect.CenterPoint();
    CDARARibbonPanelMenuBar& menuBar = *popup->GetRibbonMenuBar();
    menuBar.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(at.x, at.y));
    menuBar.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
    menuBar.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
    EXPECT_EQ(nullptr, CDARARibbonPanelMenu::GetActive());
    EXPECT_EQ(7, gallery->GetSelectedItem());
    EXPECT_TRUE(uitest::PumpUntil([&] { return !frame->m_commands.empty(); }, 2000));
    EXPECT_EQ(std::vector<UINT>{6500}, frame->m_commands);
}

TEST_F(PanelMenuTest, AMinimisedRibbonOpensTheClickedCategoryBelowItsTab)
{
    CDARARibbonCategory* view = bar->AddCategory(L"View", 0, 0);
    auto* ruler = new CDARARibbonButton(6901, L"Ruler");
    view->AddPanel(L"Show")->Add(ruler);
    SetClientWidth(600);
    const int categoryHeight = bar->m_nCategoryHeight;
    ASSERT_GT(categoryHeight, 0);
    bar->ToggleMinimizeState();
    ASSERT_TRUE(bar->IsMinimized());
    frame->RecalcLayout();
    CDARARibbonTab& tab = view->GetTab();
    tab.OnLButtonDown(tab.m_rect.CenterPoint());
    CDARARibbonPanelMenu* popup = CDARARibbonPanelMenu::GetActive();
    ASSERT_NE(nullptr, popup);
    EXPECT_EQ(view, bar->GetActiveCategory());
    EXPECT_TRUE(bar->IsMinimized());
    EXPECT_EQ(view, popup->GetRibbonMenuBar()->GetCategory());
    CRect barClient, popupRect, tabRect = tab.m_rect;
    bar->GetClientRect(&barClient);
    bar->ClientToScreen(&tabRect);
    popup->GetRibbonMenuBar()->GetWindowRect(&popupRect);
    EXPECT_EQ(CSize(barClient.Width(), categoryHeight), popupRect.Size());
    CRect frameRect;
    popup->GetWindowRect(&frameRect);
    EXPECT_EQ(tabRect.bottom, frameRect.top);
    // The category lays itself out in the popup and its command runs there.
    ASSERT_FALSE(ruler->m_rect.IsRectEmpty());
    EXPECT_EQ(popup->GetRibbonMenuBar(), ruler->m_pParentMenu);
    CDARARibbonPanelMenuBar& menuBar = *popup->GetRibbonMenuBar();
    const CPoint at = ruler->m_rect.CenterPoint();
    menuBar.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(at.x, at.y));
    menuBar.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
    menuBar.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
    EXPECT_EQ(nullptr, CDARARibbonPanelMenu::GetActive());
    EXPECT_EQ(nullptr, ruler->m_pParentMenu);
    EXPECT_EQ(nullptr, view->m_pParentMenuBar);
    EXPECT_TRUE(bar->IsMinimized());
    EXPECT_TRUE(uitest::PumpUntil([&] { return !frame->m_commands.empty(); }, 2000));
    EXPECT_EQ(std::vector<UINT>{6901}, frame->m_commands);
}
