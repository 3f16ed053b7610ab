// With a context-menu manager, a right click on a bar shows the bar's menu
// as the library's popup and carries out the command chosen; a bar's menu
// and a tab window's list of tabs go back to none when the manager goes.
// The menus are answered by keys queued before the click, and every
// tracking loop has a time limit.
#include "DockingFixture.h"

#include "officeui/controls/DARATabWnd.h"
#include "officeui/docking/DARADockingControlBar.h"
#include "officeui/toolbars/DARAContextMenuManager.h"
#include "officeui/toolbars/DARAPopupMenu.h"
#include "tests/uisupport/UiHarness.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

class BarContextMenuTest : public docktest::DockingFrameTest {
protected:
    void SetUp() override
    {
        docktest::DockingFrameTest::SetUp();
        manager = std::make_unique<CDARAContextMenuManager>();
        manager->m_dwTrackTimeoutMs = uitest::ScaledWait(3000);
        pane = MakePane(811, CSize(150, 120), DARA_CBRS_FULL, L"Folders");
        Manager()->DockControlBar(pane, AFX_IDW_DOCKBAR_LEFT);
        pane->ShowControlBar(TRUE, FALSE, TRUE);
        frame->RecalcLayout();
    }
    void TearDown() override
    {
        manager.reset();
        docktest::DockingFrameTest::TearDown();
    }
    // A right click in the middle of the pane, as the platform reports it.
    void RightClick()
    {
        CRect rect;
        pane->GetWindowRect(&rect);
        const CPoint at = rect.CenterPoint();
        pane->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(pane->GetSafeHwnd()), MAKELPARAM(at.x, at.y));
    }
    static void QueueKeys(CWnd* target, std::initializer_list<UINT> keys)
    {
        for (UINT key : keys)
            ::PostMessageW(target->GetSafeHwnd(), WM_KEYDOWN, key, 0);
    }
    std::unique_ptr<CDARAContextMenuManager> manager;
    CDARADockingControlBar* pane = nullptr;
};

}  // namespace

TEST_F(BarContextMenuTest, TheManagerTracksTheBarsMenuAndTheChosenCommandIsCarriedOut)
{
    ASSERT_NE(nullptr, CDARAControlBar::s_pfnTrackBarMenu);
    ASSERT_TRUE(pane->IsVisible());
    // Escape: the menu closes and the pane stays.
    QueueKeys(frame, {VK_ESCAPE});
    RightClick();
    EXPECT_EQ(nullptr, CDARAPopupMenu::GetActiveTrackedPopup());
    EXPECT_TRUE(pane->IsWindowVisible());
    // The mnemonic of "Hide" hides the pane.
    QueueKeys(frame, {'H'});
    RightClick();
    uitest::PumpPending();
    EXPECT_FALSE(pane->IsWindowVisible());
}

TEST_F(BarContextMenuTest, WithoutTheManagerNoMenuIsTrackedAndNothingHappens)
{
    manager.reset();
    EXPECT_EQ(nullptr, CDARAControlBar::s_pfnTrackBarMenu);
    EXPECT_EQ(nullptr, CDARATabWnd::s_pfnTrackTabListMenu);
    QueueKeys(frame, {'H'});
    RightClick();
    uitest::PumpPending();
    EXPECT_TRUE(pane->IsWindowVisible());
}

TEST_F(BarContextMenuTest, TheTabListIsTrackedByTheManagerAndItsChoiceActivatesTheTab)
{
    ASSERT_NE(nullptr, CDARATabWnd::s_pfnTrackTabListMenu);
    CWnd host;
    ASSERT_TRUE(host.CreateEx(0, AfxRegisterWndClass(0), L"host", WS_POPUP | WS_VISIBLE, CRect(0, 0, 150, 100),
                              nullptr, 0));
    CDARATabWnd tabs;
    ASSERT_TRUE(tabs.Create(CDARATabWnd::STYLE_3D_SCROLLED, CRect(0, 0, 150, 100), &host, 900,
                            CDARATabWnd::LOCATION_BOTTOM));
    std::vector<std::unique_ptr<CWnd>> pages;
    for (LPCWSTR label : {L"Inbox of the shared mailbox", L"Archive", L"Sent"}) {
        auto page = std::make_unique<CWnd>();
        ASSERT_TRUE(page->Create(AfxRegisterWndClass(0), L"", WS_CHILD, CRect(0, 0, 10, 10), &tabs,
                                 910 + static_cast<UINT>(pages.size())));
        tabs.AddTab(page.get(), label, (UINT)-1, FALSE);
        pages.push_back(std::move(page));
    }
    ASSERT_TRUE(tabs.SetActiveTab(0));
    tabs.SetTabListMode(TRUE);
    // Sorted: Archive, Inbox, Sent; the first Down selects "Archive", the
    // third reaches "Sent". (Where the chosen tab has no room in the row,
    // it moves to the front: the label tells which tab is active.)
    QueueKeys(&host, {VK_DOWN, VK_DOWN, VK_DOWN, VK_RETURN});
    tabs.ShowTabListMenu(0, 0);
    CString active;
    ASSERT_TRUE(tabs.GetTabLabel(tabs.GetActiveTab(), active));
    EXPECT_STREQ(L"Sent", active);
    EXPECT_EQ(nullptr, CDARAPopupMenu::GetActiveTrackedPopup());
    tabs.DestroyWindow();
    host.DestroyWindow();
}
