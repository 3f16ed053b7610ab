// A context category or panel shown in a popup: the element whose popup it
// is, and the 2007 look drawing it in the context's colours unless that
// element is a copy on the quick access toolbar.
#include "officeui/ribbon/DARARibbonCategory.h"
#include "officeui/ribbon/DARARibbonElements.h"
#include "officeui/ribbon/DARARibbonPanel.h"
#include "officeui/ribbon/DARARibbonPanelMenu.h"
#include "officeui/visualmanagers/DARAVisualManager2007.h"

#include "CanvasDraw.h"
#include "FullColourStyle.h"
#include "UiHarness.h"
#include "LookSkinColours.h"

#include <gtest/gtest.h>

using uitest::DibCanvas;

namespace {

const COLORREF kCategorySkin = RGB(0, 240, 128);  // frame 0 of the category skin
const COLORREF kContextSkin = RGB(0, 100, 200);   // frame 0 of the first context's skin
const COLORREF kContextText = RGB(90, 0, 90);

// The tests share one category in the first context's colours and one host window that owns the
// popups. Each test builds its own look and opens one popup per entry of Parents(), so that only
// the parent element differs between the turns.
class RibbonPopupParent2007 : public FullColourStyle {
protected:
    void SetUp() override
    {
        FullColourStyle::SetUp();
        ASSERT_TRUE(m_host.CreateEx(0, AfxRegisterWndClass(0), L"", WS_POPUP, CRect(0, 0, 200, 100), nullptr, 0));
        // Tab colours count from 1: colour 1 stands for m_ContextStyles[0], whose skin shows
        // kContextSkin.
        m_category.GetTab().m_Color = 1;
        // This flag is the only thing set differently on the two buttons, so a difference in
        // colours between them comes from it.
        m_toolbarCopy.m_bQuickAccessMode = TRUE;
    }
    void TearDown() override
    {
        m_host.DestroyWindow();
        FullColourStyle::TearDown();
    }
    struct Parent {
        const char* name;
        CDARABaseRibbonElement* element;
        bool contextColours;
    };
    // The entries point at the fixture's own buttons and so hold only during the test. The null
    // entry stands for a popup opened without an element, which keeps the context's colours.
    std::vector<Parent> Parents()
    {
        return {{"no element", nullptr, true},
                {"a button on the ribbon", &m_onRibbon, true},
                {"a copy on the quick access toolbar", &m_toolbarCopy, false}};
    }

    CWnd m_host;
    CDARARibbonCategory m_category;
    CDARARibbonButton m_onRibbon, m_toolbarCopy;
};

TEST_F(RibbonPopupParent2007, NoParentButtonOutsideAPopup)
{
    CDARARibbonPanel panel(L"");
    EXPECT_EQ(nullptr, panel.GetParentButton());
    EXPECT_EQ(nullptr, m_category.GetParentButton());
    // A bar that is no window yet has no popup either.
    CDARARibbonPanelMenuBar bar;
    panel.m_pParentMenuBar = &bar;
    EXPECT_EQ(nullptr, panel.GetParentButton());
}

TEST_F(RibbonPopupParent2007, APanelOpenedFromTheToolbarTakesThePlainColours)
{
    Look2007WithStyle look;
    ASSERT_TRUE(look.IsStyleUsable());
    look.m_clrRibbonContextPanelText = kContextText;
    CDARARibbonPanel panel(L"");
    // The panel has no colour of its own; it reaches the context's colour through the category.
    panel.m_pParent = &m_category;
    for (const Parent& parent : Parents()) {
        SCOPED_TRACE(parent.name);
        auto* popup = new CDARARibbonPanelMenu(panel);  // deletes itself with its window
        ASSERT_TRUE(popup->Create(&m_host, CPoint(20, 20), parent.element));
        // The checks use the panel that the popup shows, not the local one handed to the
        // constructor.
        CDARARibbonPanel* shown = popup->GetRibbonMenuBar()->GetPanel();
        ASSERT_NE(nullptr, shown);
        EXPECT_EQ(parent.element, shown->GetParentButton());
        DibCanvas canvas(60, 50, kBack);
        COLORREF text = 0;
        DrawOn(canvas, [&](CDC* dc) {
            text = look.OnDrawRibbonPanel(dc, shown, CRect(0, 0, 60, 50), CRect(0, 35, 60, 50));
        });
        EXPECT_EQ(parent.contextColours ? kContextText : look.m_clrRibbonPanelText, text);
        // The popup is gone after this call, and the shown panel must not be used any more either.
        popup->DestroyWindow();
    }
}

TEST_F(RibbonPopupParent2007, ACategoryOpenedFromTheToolbarTakesThePlainBackground)
{
    Look2007WithStyle look;
    ASSERT_TRUE(look.IsStyleUsable());
    ASSERT_TRUE(look.m_ContextStyles[0].m_ctrlBack.IsValid());
    for (const Parent& parent : Parents()) {
        SCOPED_TRACE(parent.name);
        auto* popup = new CDARARibbonPanelMenu(m_category, CSize(120, 60));
        ASSERT_TRUE(popup->Create(&m_host, CPoint(20, 20), parent.element));
        // The popup shows its own copy of the category.
        CDARARibbonCategory* shown = popup->GetRibbonMenuBar()->GetCategory();
        ASSERT_NE(nullptr, shown);
        EXPECT_EQ(parent.element, shown->GetParentButton());
        DibCanvas canvas(70, 50, kBack);
        // The category covers 60 by 40 of the canvas, so the pixel read below, (30, 20), is its
        // middle.
        DrawOn(canvas, [&](CDC* dc) { look.OnDrawRibbonCategory(dc, shown, CRect(0, 0, 60, 40)); });
        const COLORREF expected = parent.contextColours ? kContextSkin : kCategorySkin;
        EXPECT_TRUE(uitest::ColorNear(expected, canvas.Pixel(30, 20), 20)) << uitest::DescribeColor(canvas.Pixel(30, 20));
        popup->DestroyWindow();
    }
    // The parent element was set on the copies only; after three popups the original category
    // still has none.
    EXPECT_EQ(nullptr, m_category.GetParentButton());
}

}  // namespace
