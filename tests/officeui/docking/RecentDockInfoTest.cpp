// The recent dock info: counted containers are freed when the last record
// lets go, assignment keeps the receiver's side, and recording a floating
// place asks the frame recorded before to close when empty.
#include "officeui/docking/DARABarContainer.h"
#include "officeui/docking/DARARecentDockInfo.h"

#include "DockingFixture.h"

#include "UiHarness.h"

#include <gtest/gtest.h>

// One container's count is followed through two records: RecordPlace takes the first reference
// (1), Assign takes a second (2), and each ReleaseContainers gives one back. The last release
// deletes the container, so the test never deletes it.
TEST(RecentDockInfo, ContainersAreFreedWithTheirLastReference)
{
    // The live count is a static shared by the whole process, so the test compares against its
    // starting value instead of zero.
    const int before = CDARABarContainer::s_nAlive;
    auto* container = new CDARABarContainer;
    {
        CDARARecentContainerInfo first, second;
        first.RecordPlace(container, nullptr, nullptr);
        EXPECT_EQ(1u, container->GetRefCount());
        second.Assign(first);
        EXPECT_EQ(2u, container->GetRefCount());
        first.ReleaseContainers();
        EXPECT_EQ(1u, container->GetRefCount());
        // The second record still holds a reference, so the first record's release must leave the
        // object alive.
        EXPECT_EQ(before + 1, CDARABarContainer::s_nAlive);
        second.ReleaseContainers();
    }
    EXPECT_EQ(before, CDARABarContainer::s_nAlive);
}

TEST(RecentDockInfo, AssignCopiesThePlaceButKeepsTheSide)
{
    CDARARecentContainerInfo source, target;
    source.m_rectRecentDockedRect = CRect(1, 2, 3, 4);
    source.m_nRecentPercent = 33;
    source.m_bIsRecentLeftBar = FALSE;
    source.m_lstRecentListOfBars.AddTail(7);
    // The target's side is the opposite of the source's, so a side copied by mistake would show up
    // below as FALSE.
    target.m_bIsRecentLeftBar = TRUE;
    target.Assign(source);
    EXPECT_EQ(CRect(1, 2, 3, 4), target.m_rectRecentDockedRect);
    EXPECT_EQ(33, target.m_nRecentPercent);
    EXPECT_TRUE(target.m_bIsRecentLeftBar);
    EXPECT_EQ(1, static_cast<int>(target.m_lstRecentListOfBars.GetCount()));

    CDARARecentContainerInfo copy;
    // Unlike Assign, the assignment operator takes the side along with the rest.
    copy = source;
    EXPECT_FALSE(copy.m_bIsRecentLeftBar);
}

using RecentDockInfoFrame = docktest::DockingFrameTest;

TEST_F(RecentDockInfoFrame, RecordingAFloatingPlaceChecksTheEarlierFrame)
{
    CDARADockingControlBar* pane = MakePane(201, CSize(120, 200));
    ASSERT_NE(nullptr, pane);
    auto* earlier = new CDARAMiniFrameWnd;
    ASSERT_TRUE(earlier->Create(L"earlier", WS_POPUP | WS_CAPTION, CRect(0, 0, 100, 100), frame));
    const HWND earlierHandle = earlier->GetSafeHwnd();
    auto* current = new CDARAMiniFrameWnd;
    ASSERT_TRUE(current->Create(L"current", WS_POPUP | WS_CAPTION, CRect(200, 200, 400, 400), frame));
    pane->SetParent(current);
    current->AddControlBar(pane);

    CDARARecentDockInfo& info = pane->m_recentDockInfo;
    // The earlier frame holds no bars, so when RecordPlace replaces this handle with the current
    // frame's, the check it triggers finds an empty frame.
    info.m_hRecentMiniFrame = earlierHandle;
    info.RecordPlace(nullptr, nullptr);
    EXPECT_EQ(current->GetSafeHwnd(), info.m_hRecentMiniFrame);
    EXPECT_EQ(CRect(200, 200, 400, 400), info.m_rectRecentFloatingRect);
    // The emptied earlier frame closes itself on the posted check.
    EXPECT_TRUE(uitest::PumpUntil([&] { return !::IsWindow(earlierHandle); }, 2000));
    EXPECT_TRUE(::IsWindow(current->GetSafeHwnd()));
}
