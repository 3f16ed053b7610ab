// The 2007 look's open menu buttons: a menu bar's or a toolbar's button
// whose menu is open reaches over to the menu in its skin and casts a
// shadow with it; probed in memory DCs, no text drawn.
#include "officeui/toolbars/DARAMenuBar.h"
#include "officeui/toolbars/DARAPopupMenu.h"
#include "officeui/toolbars/DARAPopupMenuBar.h"
#include "officeui/toolbars/DARAToolBar.h"
#include "officeui/toolbars/DARAToolbarMenuButton.h"
#include "officeui/visualmanagers/DARAVisualManager2007.h"

#include "CanvasDraw.h"
#include "FullColourStyle.h"
#include "UiHarness.h"
#include "LookSkinColours.h"

#include <gtest/gtest.h>

using uitest::DibCanvas;

namespace {

// A one-item popup below a 20-pixel button, wider than the button; the
// button's menu stays open while the fixture lives.
struct OpenMenuButton2007 : FullColourStyle {
    void SetUp() override
    {
        FullColourStyle::SetUp();
        look = std::make_unique<Look2007WithStyle>();
        ASSERT_TRUE(look->m_bStyleLoaded);
        CMenu menu;
        ASSERT_TRUE(menu.CreatePopupMenu());
        menu.AppendMenu(MF_STRING, 0x9701, L"");
        popup = new CDARAPopupMenu;
        ASSERT_TRUE(popup->Create(CWnd::FromHandle(owner), 100, 100, menu.Detach(), FALSE, TRUE));
        popup->SetDirection(DARA_POPUP_BELOW);
        CRect window;
        popup->GetWindowRect(&window);
        ASSERT_GT(window.Width(), kButton.Width());
        ASSERT_TRUE(popup->IsWindowVisible());
        shadows = CDARAPopupMenu::s_bMenuShadows;
        CDARAPopupMenu::s_bMenuShadows = TRUE;
    }
    void TearDown() override
    {
        CDARAPopupMenu::s_bMenuShadows = shadows;
        CDARAToolBar::s_bCustomizing = FALSE;
        button.m_pPopupMenu = nullptr;
        if (popup && popup->GetSafeHwnd())
            popup->DestroyWindow();
        look.reset();
        FullColourStyle::TearDown();
    }
    void Draw(DibCanvas& canvas, CWnd* bar, BOOL open, int state)
    {
        button.OnChangeParentWnd(bar);
        button.m_pPopupMenu = open ? popup : nullptr;
        DrawOn(canvas, [&](CDC* dc) {
            look->OnFillCheckedButton(dc, &button, kButton, state);
            look->OnDrawButtonBorder(dc, &button, kButton, state);
        });
    }
    const CRect kButton{0, 0, 20, 20};
    uitest::ScopedWindow owner{CRect(0, 0, 300, 200), WS_POPUP | WS_VISIBLE};
    std::unique_ptr<CDARAVisualManager2007> look;
    CDARAPopupMenu* popup = nullptr;  // destroys itself with its window
    CDARAToolbarMenuButton button{0x9702, nullptr, -1, L""};
    BOOL shadows = TRUE;
};

TEST_F(OpenMenuButton2007, SkinReachesOverToTheMenu)
{
    CDARAMenuBar menuBar;
    CDARAToolBar toolBar;
    // The skin's black border closes the button: 4 pixels further down
    // when its menu is open below it.
    const struct {
        const char* name;
        CWnd* bar;
        BOOL open;
        COLORREF fill;
        int bottom;
    } cases[] = {
        {"menu bar, open", &menuBar, TRUE, Four(1), 24},
        {"menu bar, hot", &menuBar, FALSE, Four(0), 20},
        {"toolbar, open", &toolBar, TRUE, Tall(1), 24},
        {"toolbar, hot", &toolBar, FALSE, Tall(1), 20},
    };
    look->m_bShadowDroppedDownButton = FALSE;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DibCanvas canvas(40, 40, kBack);
        Draw(canvas, c.bar, c.open, 2);
        EXPECT_EQ(c.fill, canvas.Pixel(10, 10)) << uitest::DescribeColor(canvas.Pixel(10, 10));
        EXPECT_EQ(c.fill, canvas.Pixel(10, c.bottom - 2));
        EXPECT_EQ(RGB(0, 0, 0), canvas.Pixel(10, c.bottom - 1));
        EXPECT_EQ(kBack, canvas.Pixel(10, c.bottom));
    }
}

TEST_F(OpenMenuButton2007, ShadowOnlyUnderAnOpenBarMenuButton)
{
    CDARAMenuBar menuBar;
    CDARAToolBar toolBar;
    CDARAPopupMenuBar items;
    ASSERT_GT(look->m_nMenuShadowDepth, 1);
    const struct {
        const char* name;
        CWnd* bar;
        BOOL open, buttonShadow, menuShadows, customizing;
        int state;
        bool shadow;
        BOOL menuWithoutShadow = FALSE;
    } cases[] = {
        {"toolbar, hot", &toolBar, TRUE, TRUE, TRUE, FALSE, 2, true},
        {"menu bar, pressed", &menuBar, TRUE, TRUE, TRUE, FALSE, 1, true},
        {"menu closed", &toolBar, FALSE, TRUE, TRUE, FALSE, 2, false},
        {"normal state", &toolBar, TRUE, TRUE, TRUE, FALSE, 0, false},
        {"look's switch off", &toolBar, TRUE, FALSE, TRUE, FALSE, 2, false},
        {"menu shadows off", &toolBar, TRUE, TRUE, FALSE, FALSE, 2, false},
        {"customizing", &toolBar, TRUE, TRUE, TRUE, TRUE, 2, false},
        {"item of a menu", &items, TRUE, TRUE, TRUE, FALSE, 2, false},
        // The button casts its shadow even when its menu was made without one.
        {"menu made without a shadow", &toolBar, TRUE, TRUE, TRUE, FALSE, 2, true, TRUE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        look->m_bShadowDroppedDownButton = c.buttonShadow;
        CDARAPopupMenu::s_bMenuShadows = c.menuShadows;
        CDARAToolBar::s_bCustomizing = c.customizing;
        popup->m_bSuppressShadow = c.menuWithoutShadow;
        DibCanvas canvas(40, 40, kBack);
        Draw(canvas, c.bar, c.open, c.state);
        CDARAToolBar::s_bCustomizing = FALSE;
        // Right of the button, and just under the button stretched 4 pixels
        // down, beyond the shadow the unstretched one would cast.
        const COLORREF right = canvas.Pixel(kButton.right + 1, 12);
        const COLORREF under = canvas.Pixel(10, kButton.bottom + 4);
        EXPECT_EQ(c.shadow, right != kBack) << uitest::DescribeColor(right);
        EXPECT_EQ(c.shadow, under != kBack) << uitest::DescribeColor(under);
    }
}

}  // namespace
