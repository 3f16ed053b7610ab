// The 2007 look's category background: the style's skin on the ribbon,
// the toolbar gradient for a dialog bar's vertical category, and in a
// minimised ribbon's popup a plain gradient only while the category is
// scrolled out of place; the quick access toolbar's overflow popup and
// the border of each kind of ribbon popup; a vertical category and a
// panel's caption drawn without the skins they do not need.
#include "officeui/foundation/DARAGlobals.h"
#include "officeui/ribbon/DARARibbonCategory.h"
#include "officeui/ribbon/DARARibbonPanel.h"
#include "officeui/ribbon/DARARibbonPanelMenu.h"
#include "officeui/visualmanagers/DARAVisualManager2007.h"

#include "CanvasDraw.h"
#include "FullColourStyle.h"
#include "UiHarness.h"
#include "LookSkinColours.h"

#include <gtest/gtest.h>

#include <memory>

using uitest::DibCanvas;

namespace {

const COLORREF kSkin = RGB(0, 240, 128);  // frame 0 of the test category skin

using RibbonCategory2007 = FullColourStyle;

// A popup's bar that names the category it hosts without showing it.
struct HostingBar : CDARARibbonPanelMenuBar {
    void Host(CDARARibbonCategory* pCategory) { m_pCategory = pCategory; }
};

TEST_F(RibbonCategory2007, BackgroundBySettingAndPlace)
{
    enum Popup { kNone, kWithCategory, kWithoutCategory };
    struct Case {
        const char* name;
        BOOL vertical;
        Popup popup;
        CRect rect;
        COLORREF top, bottom;  // expected near the top and the bottom
    } cases[] = {
        {"on the ribbon", FALSE, kNone, CRect(0, 0, 60, 40), kSkin, kSkin},
        {"vertical layout", TRUE, kNone, CRect(0, 0, 60, 40), RGB(200, 210, 250), RGB(0, 0, 160)},
        {"popup, in place", FALSE, kWithCategory, CRect(0, 0, 60, 40), kSkin, kSkin},
        {"popup, scrolled", FALSE, kWithCategory, CRect(-4, 0, 60, 40), RGB(200, 2, 1), RGB(1, 2, 200)},
        // Only a popup that hosts the category counts as scrolled.
        {"other popup, negative rectangle", FALSE, kWithoutCategory, CRect(-4, 0, 60, 40), kSkin, kSkin},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Look2007WithStyle look;
        ASSERT_TRUE(look.IsStyleUsable());
        look.m_clrToolBarGradientDark = RGB(0, 0, 160);
        look.m_clrToolBarGradientLight = RGB(200, 210, 250);
        look.m_clrBarGradientDark = RGB(1, 2, 200);
        look.m_clrBarGradientLight = RGB(200, 2, 1);
        CDARARibbonCategory category;
        category.m_bIsVerticalLayout = c.vertical;
        HostingBar menuBar;
        if (c.popup != kNone)
            category.m_pParentMenuBar = &menuBar;
        if (c.popup == kWithCategory)
            menuBar.Host(&category);
        DibCanvas canvas(70, 50, kBack);
        DrawOn(canvas, [&](CDC* dc) { look.OnDrawRibbonCategory(dc, &category, c.rect); });
        menuBar.Host(nullptr);
        EXPECT_TRUE(uitest::ColorNear(c.top, canvas.Pixel(30, 1), 20)) << std::hex << canvas.Pixel(30, 1);
        EXPECT_TRUE(uitest::ColorNear(c.bottom, canvas.Pixel(30, 38), 20)) << std::hex << canvas.Pixel(30, 38);
        EXPECT_EQ(kBack, canvas.Pixel(65, 20));
    }
}

TEST_F(RibbonCategory2007, PartsThatNeedNoSkinDrawWithoutIt)
{
    Look2007WithStyle look;
    ASSERT_TRUE(look.IsStyleUsable());
    look.m_ctrlRibbonCategoryBack.CleanUp();
    look.m_ctrlRibbonPanelBack_T.CleanUp();
    look.m_ctrlRibbonPanelBack_B.CleanUp();

    // A dialog bar's vertical category: the toolbar gradient, light at the top.
    look.m_clrToolBarGradientDark = RGB(0, 0, 160);
    look.m_clrToolBarGradientLight = RGB(200, 210, 250);
    CDARARibbonCategory category;
    category.m_bIsVerticalLayout = TRUE;
    DibCanvas back(70, 50, kBack);
    DrawOn(back, [&](CDC* dc) { look.OnDrawRibbonCategory(dc, &category, CRect(0, 0, 60, 40)); });
    EXPECT_TRUE(uitest::ColorNear(RGB(200, 210, 250), back.Pixel(30, 1), 20)) << std::hex << back.Pixel(30, 1);
    EXPECT_TRUE(uitest::ColorNear(RGB(0, 0, 160), back.Pixel(30, 38), 20)) << std::hex << back.Pixel(30, 38);

    // A panel's caption: only its name, in the style's caption colour.
    look.m_clrRibbonPanelCaptionText = RGB(250, 0, 0);
    CDARARibbonPanel panel(L"Clipboard");
    const CRect caption(0, 0, 80, 18);
    DibCanvas text(90, 20, kBack);
    DrawOn(text, [&](CDC* dc) { look.OnDrawRibbonPanelCaption(dc, &panel, caption); });
    EXPECT_GT(text.CountColor(RECT{0, 0, 90, 20}, RGB(250, 0, 0)), 0);
    EXPECT_EQ(kBack, text.Pixel(2, 2));
    EXPECT_EQ(kBack, text.Pixel(77, 16));
}

TEST_F(RibbonCategory2007, QuickAccessPopupBackground)
{
    // Without the style's popup border skin: the bar gradient, light at the top.
    Look2007WithStyle look;
    ASSERT_TRUE(look.IsStyleUsable());
    ASSERT_FALSE(look.m_ctrlRibbonBorder_QAT.IsValid());
    look.m_clrBarGradientDark = RGB(1, 2, 200);
    look.m_clrBarGradientLight = RGB(200, 2, 1);
    DibCanvas canvas(70, 50, kBack);
    DrawOn(canvas, [&](CDC* dc) { look.OnFillRibbonQATPopup(dc, nullptr, CRect(0, 0, 60, 40)); });
    EXPECT_TRUE(uitest::ColorNear(RGB(200, 2, 1), canvas.Pixel(30, 0), 12));
    EXPECT_TRUE(uitest::ColorNear(RGB(1, 2, 200), canvas.Pixel(30, 39), 12));
    EXPECT_EQ(kBack, canvas.Pixel(30, 45));

    // Other looks fill it with the button face.
    CDARAVisualManager2003 look2003(TRUE);
    DibCanvas plain(70, 50, kBack);
    DrawOn(plain, [&](CDC* dc) { look2003.OnFillRibbonQATPopup(dc, nullptr, CRect(0, 0, 60, 40)); });
    EXPECT_EQ(DARAGlobals().m_clrFace, plain.Pixel(30, 20));
    EXPECT_EQ(kBack, plain.Pixel(65, 20));
}

TEST_F(RibbonCategory2007, PopupBorderByKindOfPopup)
{
    enum Kind { kCategory, kPanel, kItems, kQuickAccess, kFloaty, kPlainMenu };
    struct Case {
        const char* name;
        Kind kind;
        int styleType;
        bool usable;
        int border;
    } cases[] = {
        {"minimised ribbon's category", kCategory, 20, true, 0},
        {"collapsed panel", kPanel, 20, true, 0},
        {"collapsed panel, style type 10", kPanel, 10, true, 3},
        {"items menu", kItems, 20, true, 3},
        // The test style has no popup border skins: the menu border stands.
        {"quick access overflow", kQuickAccess, 20, true, 3},
        {"floaty", kFloaty, 20, true, 3},
        {"ordinary popup menu", kPlainMenu, 20, true, 3},
        {"panel without a usable style", kPanel, 20, false, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Look2007WithStyle look;
        ASSERT_TRUE(look.IsStyleUsable());
        look.m_nMenuBorderSize = 3;
        look.m_nStyleType = c.styleType;
        if (!c.usable)
            DARAGlobals().m_nBitsPerPixel = 8;
        CDARARibbonCategory category;
        CDARARibbonPanel panel;
        std::unique_ptr<CDARAPopupMenu> menu;
        if (c.kind == kCategory) {
            menu = std::make_unique<CDARARibbonPanelMenu>(category, CSize(100, 50));
        } else if (c.kind == kPlainMenu) {
            menu = std::make_unique<CDARAPopupMenu>();
        } else {
            auto ribbonMenu = std::make_unique<CDARARibbonPanelMenu>(panel);
            CDARARibbonPanelMenuBar* bar = ribbonMenu->GetRibbonMenuBar();
            ASSERT_NE(nullptr, bar->GetPanel());
            bar->m_bIsItemsMenu = c.kind == kItems;
            bar->GetPanel()->m_bIsQATPopup = c.kind == kQuickAccess;
            bar->GetPanel()->m_bFloatyMode = c.kind == kFloaty;
            bar->m_bIsFloaty = c.kind == kFloaty;  // as a floaty's bar is
            menu = std::move(ribbonMenu);
        }
        EXPECT_EQ(c.border, look.GetRibbonPopupBorderSize(menu.get()));
        DARAGlobals().m_nBitsPerPixel = 32;
    }
    // Other looks keep the popup menu's own border.
    CDARAVisualManager2003 look2003(TRUE);
    CDARARibbonPanel panel;
    CDARARibbonPanelMenu menu(panel);
    EXPECT_EQ(menu.CDARAPopupMenu::GetBorderSize(), look2003.GetRibbonPopupBorderSize(&menu));
}

}  // namespace
