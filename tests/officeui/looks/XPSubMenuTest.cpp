// Popup menus in the XP look that a caller asks to stand apart or to hang
// together: a popup made without a shadow (and its bar button then casts
// none), and a sub-menu joined to its parent item, whose frame stays open
// towards the parent menu beside its first item. Menus carry no text.
#include "officeui/toolbars/DARAMenuBar.h"
#include "officeui/toolbars/DARAPopupMenu.h"
#include "officeui/toolbars/DARAPopupMenuBar.h"
#include "officeui/toolbars/DARAToolbarMenuButton.h"

#include "XPLookFixture.h"

using namespace xplook;

namespace {

// Shadows and animation as these tests need them, put back afterwards.
struct MenuSwitches {
    const BOOL popupShadows = CDARAPopupMenu::s_bMenuShadows;
    const BOOL barShadows = CDARAMenuBar::IsMenuShadows();
    const int animation = CDARAPopupMenu::GetAnimationType();
    MenuSwitches()
    {
        CDARAPopupMenu::s_bMenuShadows = TRUE;
        CDARAMenuBar::EnableMenuShadows(TRUE);
        CDARAPopupMenu::SetAnimationType(DARA_ANIMATION_NONE);
    }
    ~MenuSwitches()
    {
        CDARAPopupMenu::s_bMenuShadows = popupShadows;
        CDARAMenuBar::EnableMenuShadows(barShadows);
        CDARAPopupMenu::SetAnimationType(animation);
    }
};

struct XPSubMenus : XPDrawing {
    MenuSwitches switches;
    uitest::ScopedWindow host{CRect(0, 0, 300, 200), WS_POPUP | WS_VISIBLE};

    // A popup of two items at a screen point; it deletes itself when its
    // window goes.
    CDARAPopupMenu* MakePopup(CPoint at, CDARAToolbarMenuButton* parentItem = nullptr, BOOL noShadow = FALSE)
    {
        CMenu menu;
        menu.CreatePopupMenu();
        menu.AppendMenu(MF_STRING, 0x9701, L"");
        menu.AppendMenu(MF_STRING, 0x9702, L"");
        auto* popup = new CDARAPopupMenu;
        popup->m_bSuppressShadow = noShadow;
        popup->SetParentButton(parentItem);
        if (!popup->Create(CWnd::FromHandle(host), at.x, at.y, menu.Detach(), FALSE, TRUE))
            return nullptr;
        popup->SetWindowPos(nullptr, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        return popup;
    }
};

TEST_F(XPSubMenus, APopupMadeWithoutAShadowCastsNoneNorDoesItsButton)
{
    CDARAPopupMenu* shadowed = MakePopup(CPoint(100, 100));
    CDARAPopupMenu* plain = MakePopup(CPoint(200, 100), nullptr, TRUE);
    ASSERT_TRUE(shadowed && plain);
    // The shadow is drawn by the popup itself or by its shadow window.
    EXPECT_TRUE(shadowed->GetShadowDepth() > 0 || shadowed->GetShadowWnd());
    EXPECT_EQ(0, plain->GetShadowDepth());
    EXPECT_EQ(nullptr, plain->GetShadowWnd());
    EXPECT_TRUE(look.IsDroppedButtonShadowed(shadowed));
    EXPECT_FALSE(look.IsDroppedButtonShadowed(plain));
    shadowed->DestroyWindow();
    plain->DestroyWindow();
}

TEST_F(XPSubMenus, AJoinedSubMenuIsOpenTowardsItsParentBesideItsFirstItem)
{
    CDARAPopupMenu* parent = MakePopup(CPoint(100, 60));
    ASSERT_NE(nullptr, parent);
    CDARAToolbarMenuButton* item = parent->GetMenuItem(0);
    ASSERT_NE(nullptr, item);
    CRect parentWindow;
    parent->GetWindowRect(&parentWindow);

    CDARAPopupMenu* sub = MakePopup(CPoint(parentWindow.right, parentWindow.top), item);
    ASSERT_NE(nullptr, sub);
    ASSERT_EQ(parent, sub->GetParentPopupMenu());
    CDARAToolbarMenuButton* first = sub->GetMenuItem(0);
    ASSERT_NE(nullptr, first);
    CRect firstItem = first->m_rect;
    first->GetParentWnd()->MapWindowPoints(sub, &firstItem);
    CRect client, window;
    sub->GetClientRect(&client);
    sub->GetWindowRect(&window);
    ASSERT_GT(client.Height(), firstItem.bottom + 4);

    // The column that faces the parent, on the given side, at a height.
    auto edge = [&](bool left, int y) {
        Canvas canvas(client.Width(), client.Height());
        look.OnDrawMenuBorder(&canvas.dc, sub, client);
        return canvas.At(left ? 0 : client.Width() - 1, y);
    };
    const int beside = (firstItem.top + firstItem.bottom) / 2;
    const int below = firstItem.bottom + 2;

    const struct {
        const char* name;
        BOOL parentJoins, itemJoins;
        COLORREF besideFirst;
    } cases[] = {
        {"joined", TRUE, TRUE, look.m_clrBarBkgnd},
        {"the parent keeps its sub-menus apart", FALSE, TRUE, look.m_clrMenuBorder},
        {"the item keeps its sub-menu apart", TRUE, FALSE, look.m_clrMenuBorder},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        parent->m_bJoinSubMenus = c.parentJoins;
        item->m_bJoinSubMenu = c.itemJoins;
        EXPECT_EQ(c.besideFirst, edge(true, beside));
        EXPECT_EQ(look.m_clrMenuBorder, edge(true, 0));
        EXPECT_EQ(look.m_clrMenuBorder, edge(true, below));
        EXPECT_EQ(look.m_clrMenuBorder, edge(false, beside));
    }

    parent->m_bJoinSubMenus = TRUE;
    item->m_bJoinSubMenu = TRUE;
    {
        SCOPED_TRACE("the parent on the right");
        sub->SetWindowPos(nullptr, parentWindow.left - window.Width(), parentWindow.top, 0, 0,
                          SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        EXPECT_EQ(look.m_clrBarBkgnd, edge(false, beside));
        EXPECT_EQ(look.m_clrMenuBorder, edge(false, below));
        EXPECT_EQ(look.m_clrMenuBorder, edge(true, beside));
    }
    {
        SCOPED_TRACE("pushed up above the parent: open beside its last rows");
        sub->SetWindowPos(nullptr, parentWindow.right, parentWindow.top - 10, 0, 0,
                          SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        const int h = firstItem.Height();
        EXPECT_EQ(look.m_clrBarBkgnd, edge(true, client.bottom - 1 - h / 2));
        EXPECT_EQ(look.m_clrMenuBorder, edge(true, client.bottom - 1 - h - 2));
        EXPECT_EQ(look.m_clrMenuBorder, edge(true, beside));
    }
    sub->SetParentButton(nullptr);
    sub->DestroyWindow();
    parent->DestroyWindow();
}

}  // namespace
