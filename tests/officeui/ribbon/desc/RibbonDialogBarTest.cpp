// The ribbon dialog bar: a docking pane holding a ribbon with one "Main"
// category that fills the pane's client area.
#include "RibbonFixtures.h"

#include "officeui/docking/DARADockManager.h"
#include "officeui/ribbon/DARARibbonDialogBar.h"

#include <gtest/gtest.h>

namespace dialogbartest {

class RibbonDialogBarTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        frame = new ribbontest::RecordingFrame;
        ASSERT_TRUE(frame->Create(nullptr, L"dialog bar test", WS_POPUP | WS_CLIPCHILDREN, CRect(0, 0, 640, 400)));
        frame->GetDockManager()->EnableDocking(CBRS_ALIGN_ANY);
        pane = new CDARARibbonDialogBar;
        ASSERT_TRUE(pane->Create(L"Ribbon", frame, CRect(0, 0, 300, 200), TRUE, 930,
                                 WS_CHILD | WS_VISIBLE | CBRS_LEFT));
    }
    void TearDown() override
    {
        if (frame && frame->GetSafeHwnd())
            frame->DestroyWindow();
    }
    ribbontest::RecordingFrame* frame = nullptr;
    CDARARibbonDialogBar* pane = nullptr;
};

TEST_F(RibbonDialogBarTest, HoldsOneMainCategory)
{
    CDARARibbonBar& ribbon = pane->GetRibbonBar();
    ASSERT_TRUE(::IsWindow(ribbon.GetSafeHwnd()));
    EXPECT_EQ(ribbon.GetParent(), pane);
    ASSERT_EQ(ribbon.GetCategoryCount(), 1);
    EXPECT_EQ(ribbon.GetCategory(0), pane->GetMainCategory());
    EXPECT_EQ(pane->GetMainCategory()->m_strName, CString(L"Main"));
    EXPECT_EQ(pane->GetMainCategory()->GetImageCount(FALSE), 0);
    EXPECT_EQ(pane->GetMainCategory()->GetImageCount(TRUE), 0);
    // The pane's frame does not take the hosted ribbon for its own.
    EXPECT_NE(frame->m_pRibbonBar, &ribbon);
}

TEST_F(RibbonDialogBarTest, RibbonFillsTheClientArea)
{
    for (CSize size : {CSize(300, 200), CSize(180, 320)}) {
        pane->SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(size.cx, size.cy));
        CRect rect;
        pane->GetRibbonBar().GetWindowRect(&rect);
        pane->ScreenToClient(&rect);
        EXPECT_EQ(rect, CRect(CPoint(0, 0), size));
    }
    // A real resize of the pane: the ribbon covers exactly its client area.
    pane->SetWindowPos(nullptr, 0, 0, 260, 240, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    CRect client, rect;
    pane->GetClientRect(&client);
    pane->GetRibbonBar().GetWindowRect(&rect);
    pane->ScreenToClient(&rect);
    EXPECT_EQ(rect, client);
    // It never erases its own background: the ribbon covers it.
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    EXPECT_TRUE(pane->SendMessage(WM_ERASEBKGND, (WPARAM)dc.GetSafeHdc(), 0));
}

TEST_F(RibbonDialogBarTest, PanelsStandOneBelowTheOther)
{
    CDARARibbonCategory* main = pane->GetMainCategory();
    ASSERT_NE(main, nullptr);
    for (UINT id : {701u, 702u}) {
        CDARARibbonPanel* panel = main->AddPanel(L"Panel");
        ASSERT_NE(panel, nullptr);
        panel->Add(new CDARARibbonButton(id, L"Go"));
    }
    pane->SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(300, 400));
    pane->GetRibbonBar().ForceRecalcLayout();
    const CRect first = main->GetPanel(0)->m_rect;
    const CRect second = main->GetPanel(1)->m_rect;
    ASSERT_FALSE(first.IsRectEmpty());
    ASSERT_FALSE(second.IsRectEmpty());
    // A pane is narrow and tall: the panels stack, each as wide as the pane's
    // category, instead of standing side by side in a row.
    EXPECT_GE(second.top, first.bottom);
    EXPECT_EQ(second.left, first.left);
    EXPECT_EQ(first.right, main->m_rect.right - 4);
    EXPECT_EQ(second.right, first.right);
}

}  // namespace dialogbartest
