// The menu bar is the way to every command: unlike a toolbar, its user can
// never hide it, neither from the bars menu nor by the close button of its
// floating frame, so it cannot vanish with the commands it carries.
#include "DockingFixture.h"

#include "officeui/docking/DARAMiniFrameWnd.h"
#include "officeui/toolbars/DARAMenuBar.h"
#include "officeui/toolbars/DARAToolBar.h"
#include "UiHarness.h"

#include <gtest/gtest.h>

namespace {

// Docks a menu bar and an ordinary toolbar in one frame and checks that the ways of hiding the
// toolbar are missing for the menu bar. SetUp builds both bars and hands them to the fixture's
// list, keeping raw pointers for the tests. The toolbar is the control: without it, a missing menu
// entry or close button could just as well mean that no bar gets one.
constexpr UINT kMenuBarId = 0xE81A, kToolbarId = 0xE820;

class MenuBarHideTest : public docktest::DockingFrameTest {
protected:
    void SetUp() override
    {
        DockingFrameTest::SetUp();
        ASSERT_TRUE(Manager()->EnableDocking(CBRS_ALIGN_ANY));
        m_menu = ::CreateMenu();
        ::AppendMenuW(m_menu, MF_STRING, 0x8C00, L"&Help");
        auto menuBar = std::make_unique<CDARAMenuBar>();
        ASSERT_TRUE(menuBar->Create(frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, kMenuBarId));
        menuBar->CreateFromMenu(m_menu, TRUE, TRUE);
        menuBar->SetWindowText(L"Menu Bar");
        menuBar->EnableDocking(CBRS_ALIGN_ANY);
        frame->DockControlBar(menuBar.get(), AFX_IDW_DOCKBAR_TOP);
        // The raw pointer is taken before the move, which leaves the local unique_ptr empty.
        m_menuBar = menuBar.get();
        bars.push_back(std::move(menuBar));
        auto toolbar = std::make_unique<CDARAToolBar>();
        const UINT buttons[] = {0x8C01};
        ASSERT_TRUE(toolbar->Create(frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, kToolbarId));
        ASSERT_TRUE(toolbar->SetButtons(buttons, 1));
        toolbar->SetWindowText(L"Standard");
        toolbar->EnableDocking(CBRS_ALIGN_ANY);
        frame->DockControlBar(toolbar.get(), AFX_IDW_DOCKBAR_TOP);
        m_toolbar = toolbar.get();
        bars.push_back(std::move(toolbar));
        frame->RecalcLayout();
    }
    void TearDown() override
    {
        // The base goes first, so the menu the bar was built from is still valid while the base
        // tears down. A failed ASSERT in SetUp still leads here, possibly before the menu exists,
        // hence the null check.
        DockingFrameTest::TearDown();
        if (m_menu)
            ::DestroyMenu(m_menu);
    }
    HMENU m_menu = nullptr;
    CDARAMenuBar* m_menuBar = nullptr;
    CDARAToolBar* m_toolbar = nullptr;
};

TEST_F(MenuBarHideTest, TheBarsMenuOffersTheToolbarButNeverTheMenuBar)
{
    EXPECT_TRUE(m_toolbar->CanBeClosed());
    EXPECT_FALSE(m_menuBar->CanBeClosed());
    Manager()->EnableBarsMenu(TRUE);
    CMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    Manager()->BuildBarsMenu(menu);
    // GetMenuState returns -1 for a command the menu lacks and the item's flags otherwise. The
    // lookup goes by the bar's own control ID.
    EXPECT_NE(static_cast<UINT>(-1), menu.GetMenuState(kToolbarId, MF_BYCOMMAND));
    EXPECT_EQ(static_cast<UINT>(-1), menu.GetMenuState(kMenuBarId, MF_BYCOMMAND)) << "the menu bar may be hidden";
    menu.DestroyMenu();
}

TEST_F(MenuBarHideTest, AFloatingMenuBarHasNoCloseButtonWhereAFloatingToolbarHasOne)
{
    struct Case {
        CDARAToolBar* bar;
        bool closable;
    };
    for (const Case& c : {Case{m_toolbar, true}, Case{m_menuBar, false}}) {
        SCOPED_TRACE(c.closable ? "toolbar" : "menu bar");
        ASSERT_TRUE(c.bar->FloatControlBar(CRect(Screen(100, 100), CSize(160, 60)), DM_UNKNOWN, true));
        CDARAMiniFrameWnd* mini = c.bar->GetParentMiniFrame(TRUE);
        ASSERT_NE(nullptr, mini);
        EXPECT_EQ(c.closable, mini->FindButton(DARA_HTMINFRAME_CLOSE) != nullptr);
    }
}

}  // namespace
