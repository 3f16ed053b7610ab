// The MDI frame: listed while its window exists, and its MDI client takes
// what the docked bars leave.
#include "FrameBars.h"

#include "officeui/frames/DARAFrameImpl.h"

#include <gtest/gtest.h>

TEST(MDIFrame, ClientTakesWhatTheDockedBarsLeave)
{
    const INT_PTR listed = CDARAFrameImpl::GetFrameList().GetCount();
    auto* frame = new CDARAMDIFrameWnd;  // deletes itself with its window
    ASSERT_TRUE(frame->Create(nullptr, L"mdi", WS_POPUP | WS_CLIPCHILDREN, CRect(50, 50, 550, 350)));
    ASSERT_NE(nullptr, frame->m_hWndMDIClient);
    EXPECT_EQ(listed + 1, CDARAFrameImpl::GetFrameList().GetCount());
    frame->ShowWindow(SW_SHOWNOACTIVATE);

    CDARADockManager* manager = frame->GetDockManager();
    ASSERT_TRUE(manager->EnableDocking(CBRS_ALIGN_ANY));
    auto* bar = new docktest::SizedBar(CSize(200, 26));
    ASSERT_TRUE(bar->Create(nullptr, WS_CHILD | WS_VISIBLE | CBRS_TOP, CRect(0, 0, 200, 26), frame, 101,
                            DARA_CBRS_FULL));
    bar->EnableDocking(CBRS_ALIGN_ANY);
    manager->DockControlBar(bar, AFX_IDW_DOCKBAR_TOP);
    frame->RecalcLayout();

    CRect client;
    ::GetWindowRect(frame->m_hWndMDIClient, &client);
    frame->ScreenToClient(&client);
    EXPECT_EQ(CRect(0, 26, 500, 300), client);

    frame->DestroyWindow();
    EXPECT_EQ(listed, CDARAFrameImpl::GetFrameList().GetCount());
    delete bar;
}
