// Keys in a ribbon popup pressed for real (SendInput needs Xvfb): the Apps
// key opens the context menu of the element the keys reached.
#include "RibbonFixtures.h"

#include "UiHarness.h"
#include "officeui/frames/DARAFrameImpl.h"
#include "officeui/ribbon/DARARibbonPanelMenu.h"

#include <functional>

using ribbontest::PumpWithPreTranslate;

namespace {

// A ribbon that records the context menus asked of it instead of showing one.
class ContextRecordingRibbon : public CDARARibbonBar {
public:
    ContextRecordingRibbon() : CDARARibbonBar(FALSE) {}
    BOOL OnShowRibbonContextMenu(CWnd* pWnd, int x, int y, CDARABaseRibbonElement* pHit) override
    {
        ++m_nAsked;
        m_pWnd = pWnd;
        m_at = CPoint(x, y);
        m_pHit = pHit;
        return TRUE;
    }
    int m_nAsked = 0;
    CWnd* m_pWnd = nullptr;
    CPoint m_at;
    CDARABaseRibbonElement* m_pHit = nullptr;
};

}  // namespace

TEST(RibbonPanelMenuKeys, TheAppsKeyOpensTheContextMenuOfTheElementReached)
{
    if (!uitest::RealInputAvailable())
        GTEST_SKIP() << "no display: real input needs Xvfb";
    auto* frame = new ribbontest::RecordingFrame;
    ASSERT_TRUE(frame->Create(nullptr, L"ribbon keys", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, CRect(20, 20, 660, 420)));
    frame->GetDockManager()->EnableDocking(CBRS_ALIGN_ANY);
    ContextRecordingRibbon bar;
    ASSERT_TRUE(bar.Create(frame));
    CDARARibbonPanel* panel = bar.AddCategory(L"Home", 0, 0)->AddPanel(L"Font");
    auto* menuButton = new CDARARibbonButton(3002, L"More");
    menuButton->m_bIsDefaultCommand = FALSE;  // a click anywhere opens its menu
    menuButton->AddSubItem(new CDARARibbonButton(3003, L"First"));
    menuButton->AddSubItem(new CDARARibbonButton(3004, L"Second"));
    panel->Add(menuButton);
    frame->ShowWindow(SW_SHOW);
    frame->SetForegroundWindow();
    frame->RecalcLayout();
    ASSERT_TRUE(PumpWithPreTranslate([&] { return ::GetForegroundWindow() == frame->GetSafeHwnd(); }));

    CPoint at(menuButton->m_rect.CenterPoint());
    bar.ClientToScreen(&at);
    uitest::SendMouseClick(at);
    ASSERT_TRUE(PumpWithPreTranslate([&] { return menuButton->GetPopupMenu() != nullptr; }));
    auto* popup = dynamic_cast<CDARARibbonPanelMenu*>(menuButton->GetPopupMenu());
    ASSERT_NE(nullptr, popup);
    CDARARibbonPanel* popupPanel = popup->GetRibbonMenuBar()->GetPanel();
    ASSERT_NE(nullptr, popupPanel);

    // Down reaches the first entry; Apps then asks for its context menu.
    uitest::SendKeyPress(VK_DOWN);
    ASSERT_TRUE(PumpWithPreTranslate([&] { return popupPanel->GetHighlighted() != nullptr; }));
    CDARABaseRibbonElement* reached = popupPanel->GetHighlighted();
    uitest::SendKeyPress(VK_APPS);
    ASSERT_TRUE(PumpWithPreTranslate([&] { return bar.m_nAsked > 0; }));
    EXPECT_EQ(1, bar.m_nAsked);
    EXPECT_EQ(reached, bar.m_pHit);
    CPoint corner = reached->m_rect.TopLeft();
    popup->GetRibbonMenuBar()->ClientToScreen(&corner);
    EXPECT_EQ(corner, bar.m_at);

    if (CWnd* open = CDARAFrameImpl::GetActivePopupMenu())
        open->DestroyWindow();
    frame->DestroyWindow();
}
