// The application button over its open menu: the menu hangs from the
// button's middle, so the button's lower half is drawn again on the popup's
// frame and on the panel, the commands start below it, and a click
// released there closes the menu.
#include "RibbonFixtures.h"

#include "UiHarness.h"
#include "officeui/foundation/DARAVisualManager.h"
#include "officeui/ribbon/DARARibbonMainPanel.h"
#include "officeui/ribbon/DARARibbonPanelMenu.h"

#include <gtest/gtest.h>

namespace mainbuttontest {

const COLORREF kButtonFill = RGB(10, 200, 30);

// Paints the application button in one flat colour and records where.
class ButtonLook : public CDARAVisualManager {
    DECLARE_DYNCREATE(ButtonLook)
public:
    void OnDrawRibbonApplicationButton(CDC* pDC, CDARARibbonButton* pButton) override
    {
        pDC->FillSolidRect(pButton->GetRect(), kButtonFill);
        s_drawn.push_back(pButton->GetRect());
    }
    static std::vector<CRect> s_drawn;
};
IMPLEMENT_DYNCREATE(ButtonLook, CDARAVisualManager)
std::vector<CRect> ButtonLook::s_drawn;

class MainButtonOverMenu : public ribbontest::RibbonFrameTest {
protected:
    void SetUp() override
    {
        RibbonFrameTest::SetUp();
        CDARAVisualManager::ChangeVisualManager(RUNTIME_CLASS(ButtonLook));
        button = ribbontest::AddApplicationButton(*bar);
        CDARARibbonMainPanel* main = bar->AddMainCategory(L"File", 0, 0);
        ASSERT_NE(nullptr, main);
        main->Add(new CDARARibbonButton(7601, L"&New"));
        main->Add(new CDARARibbonButton(7602, L"&Open"));
        bar->AddCategory(L"Home", 0, 0)->AddPanel(L"Edit")->Add(new CDARARibbonButton(7603, L"Undo"));
        frame->ShowWindow(SW_SHOWNA);
        frame->RecalcLayout();
        ASSERT_FALSE(button->m_rect.IsRectEmpty());
        OpenMenu();
    }
    // Opens the application menu and finds its panel.
    void OpenMenu()
    {
        ASSERT_TRUE(button->ShowMainMenu());
        popup = CDARARibbonPanelMenu::GetActive();
        ASSERT_NE(nullptr, popup);
        panel = dynamic_cast<CDARARibbonMainPanel*>(popup->GetRibbonMenuBar()->GetPanel());
        ASSERT_NE(nullptr, panel);
        ButtonLook::s_drawn.clear();
    }
    void TearDown() override
    {
        while (CDARARibbonPanelMenu* open = CDARARibbonPanelMenu::GetActive())
            open->CloseMenu();
        CDARAVisualManager::ChangeVisualManager(RUNTIME_CLASS(CDARAVisualManager));
        RibbonFrameTest::TearDown();
    }
    // The button's rectangle in a window's client coordinates.
    CRect ButtonIn(CWnd& wnd) const
    {
        CRect rect = button->m_rect;
        bar->ClientToScreen(&rect);
        wnd.ScreenToClient(&rect);
        return rect;
    }

    CDARARibbonMainButton* button = nullptr;
    CDARARibbonPanelMenu* popup = nullptr;
    CDARARibbonMainPanel* panel = nullptr;
};

TEST_F(MainButtonOverMenu, TheButtonIsDrawnOnThePopupFrameWhereItOverlapsIt)
{
    CRect window;
    popup->GetClientRect(&window);
    uitest::DibCanvas canvas(window.Width(), window.Height());
    popup->DrawMenu(CDC::FromHandle(canvas.Dc()));
    const CRect expected = ButtonIn(*popup);
    ASSERT_EQ(1u, ButtonLook::s_drawn.size());
    EXPECT_EQ(expected, ButtonLook::s_drawn[0]);
    // The lower half lies on the frame's top edge.
    ASSERT_LT(expected.top, 0);
    ASSERT_GT(expected.bottom, 1);
    EXPECT_EQ(kButtonFill, canvas.Pixel(expected.CenterPoint().x, 0));
    EXPECT_EQ(kButtonFill, canvas.Pixel(expected.CenterPoint().x, expected.bottom - 1));
    EXPECT_NE(kButtonFill, canvas.Pixel(expected.CenterPoint().x, expected.bottom + 1));
    EXPECT_NE(kButtonFill, canvas.Pixel(expected.right + 1, 0));
    // The button is itself again afterwards.
    CRect onBar = button->m_rect;
    bar->ClientToScreen(&onBar);
    popup->ScreenToClient(&onBar);
    EXPECT_EQ(expected, onBar);
}

TEST_F(MainButtonOverMenu, ThePanelDrawsTheButtonInItsWindowFirst)
{
    CDARARibbonPanelMenuBar& menuBar = *popup->GetRibbonMenuBar();
    CRect client;
    menuBar.GetClientRect(&client);
    uitest::DibCanvas canvas(client.Width(), client.Height());
    menuBar.DoPaint(CDC::FromHandle(canvas.Dc()));
    ASSERT_FALSE(ButtonLook::s_drawn.empty());
    EXPECT_EQ(ButtonIn(menuBar), ButtonLook::s_drawn[0]);
    EXPECT_EQ(button->m_rect, ButtonIn(*bar));
}

TEST_F(MainButtonOverMenu, TheCommandsStartBelowTheButton)
{
    ASSERT_GE(panel->GetCount(), 1);
    const CRect first = panel->GetElement(0)->m_rect;
    EXPECT_GE(first.top, ButtonIn(*popup->GetRibbonMenuBar()).bottom);
    EXPECT_EQ(button->m_rect.Height() / 2 - panel->m_nYMargin, panel->GetTopOffset());
    // A top offset the application set is kept.
    panel->m_nTopMargin = 5;
    EXPECT_EQ(5, panel->GetTopOffset());
    // The panel outside a menu has no button over it.
    CDARARibbonMainPanel* source = bar->GetMainPanel();
    ASSERT_NE(source, panel);
    EXPECT_EQ(0, source->GetTopOffset());
}

TEST_F(MainButtonOverMenu, FarBelowTheButtonTheFrameDrawsNoButton)
{
    // A menu whose commands end above the button's top (a menu opened far
    // below it) leaves the frame alone.
    panel->m_rectMenuElements.bottom = ButtonIn(*popup).top - 1;
    CRect window;
    popup->GetClientRect(&window);
    uitest::DibCanvas canvas(window.Width(), window.Height());
    popup->DrawMenu(CDC::FromHandle(canvas.Dc()));
    EXPECT_TRUE(ButtonLook::s_drawn.empty());
}

TEST_F(MainButtonOverMenu, AClickReleasedOnTheButtonClosesTheMenu)
{
    const HWND hwnd = popup->GetSafeHwnd();
    CDARARibbonPanelMenuBar& menuBar = *popup->GetRibbonMenuBar();
    // Elsewhere in the panel the menu stays, and the element under the
    // mouse is the one that took the release.
    CDARABaseRibbonElement* command = panel->GetElement(0);
    ASSERT_NE(nullptr, command);
    panel->m_pHighlighted = command;
    EXPECT_EQ(command, panel->MouseButtonUp(CPoint(ButtonIn(menuBar).right + 20, ButtonIn(menuBar).bottom + 20)));
    EXPECT_TRUE(::IsWindow(hwnd));
    EXPECT_TRUE(button->IsDroppedDown());
    // On the button no element took it, though one was under the mouse.
    EXPECT_EQ(nullptr, panel->MouseButtonUp(CPoint(ButtonIn(menuBar).CenterPoint().x, ButtonIn(menuBar).bottom - 2)));
    EXPECT_TRUE(uitest::PumpUntil([&] { return !::IsWindow(hwnd); }, 2000));
    EXPECT_FALSE(button->IsDroppedDown());
}

TEST_F(MainButtonOverMenu, ABarThatOpensTheMenuBelowTheButtonDrawsNoButtonOverIt)
{
    popup->CloseMenu();
    ASSERT_EQ(nullptr, CDARARibbonPanelMenu::GetActive());
    bar->m_bMainMenuBelowButton = TRUE;
    OpenMenu();
    ASSERT_FALSE(HasFatalFailure());

    // The menu starts at the button's bottom edge, so nothing of it hangs
    // over the menu and the commands need no room above them.
    CRect menu;
    popup->GetWindowRect(&menu);
    CRect onScreen = button->m_rect;
    bar->ClientToScreen(&onScreen);
    EXPECT_EQ(onScreen.bottom, menu.top);
    EXPECT_EQ(0, panel->GetTopOffset());
    EXPECT_EQ(nullptr, panel->GetButtonOverMenu());
    EXPECT_EQ(button, panel->GetMainButton());

    CRect window;
    popup->GetClientRect(&window);
    uitest::DibCanvas frameCanvas(window.Width(), window.Height());
    popup->DrawMenu(CDC::FromHandle(frameCanvas.Dc()));
    CDARARibbonPanelMenuBar& menuBar = *popup->GetRibbonMenuBar();
    CRect client;
    menuBar.GetClientRect(&client);
    uitest::DibCanvas panelCanvas(client.Width(), client.Height());
    menuBar.DoPaint(CDC::FromHandle(panelCanvas.Dc()));
    EXPECT_TRUE(ButtonLook::s_drawn.empty());
    EXPECT_NE(kButtonFill, frameCanvas.Pixel(ButtonIn(*popup).CenterPoint().x, 0));

    // A release at the panel's top left is a plain click in the menu.
    const HWND hwnd = popup->GetSafeHwnd();
    panel->MouseButtonUp(CPoint(2, 2));
    EXPECT_TRUE(::IsWindow(hwnd));
    EXPECT_TRUE(button->IsDroppedDown());
}

}  // namespace mainbuttontest
