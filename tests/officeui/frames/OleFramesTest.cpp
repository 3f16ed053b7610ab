// OLE in-place frames: the container's frame wrapped once for the server's
// bars, and the top-level role handed on and back as in-place frames are
// activated, deactivated and destroyed.
#include "officeui/frames/DARAOleFrames.h"

#include <gtest/gtest.h>

namespace {

class OleFramesTest : public ::testing::Test {
protected:
    template <class TFrame>
    TFrame* MakeInPlace()
    {
        auto* frame = new TFrame;  // deletes itself with its window
        EXPECT_TRUE(frame->Create(nullptr, L"in place", WS_POPUP, CRect(10, 10, 210, 110)));
        return frame;
    }
    void TearDown() override { CDARAFrameImpl::SetTopLevelFrameOverride(nullptr); }
};

}  // namespace

TEST_F(OleFramesTest, ContainerFrameIsWrappedOnceForTheServersBars)
{
    const HWND container = ::CreateWindowExW(0, L"STATIC", L"container", WS_POPUP, 0, 0, 300, 200, nullptr, nullptr,
                                             nullptr, nullptr);
    ASSERT_NE(nullptr, container);
    auto* ipFrame = MakeInPlace<CDARAOleIPFrameWnd>();
    auto* platformWrapper = new COleCntrFrameWnd(ipFrame);
    ASSERT_TRUE(platformWrapper->Attach(container));
    ipFrame->m_pMainFrame = platformWrapper;

    ASSERT_TRUE(ipFrame->OnCreateControlBars(platformWrapper, nullptr));
    auto* wrapper = DYNAMIC_DOWNCAST(CDARAOleCntrFrameWnd, ipFrame->m_pMainFrame);
    ASSERT_NE(nullptr, wrapper);
    EXPECT_EQ(container, wrapper->GetSafeHwnd());
    EXPECT_EQ(wrapper, CWnd::FromHandlePermanent(container));
    EXPECT_EQ(wrapper, wrapper->GetDockManager()->GetDockSite());

    // A second call keeps the library's wrapper.
    ASSERT_TRUE(ipFrame->OnCreateControlBars(wrapper, nullptr));
    EXPECT_EQ(wrapper, ipFrame->m_pMainFrame);

    ipFrame->m_pMainFrame = nullptr;
    ipFrame->DestroyWindow();
    delete wrapper;
    EXPECT_TRUE(::IsWindow(container)) << "the container's window is the container's";
    ::DestroyWindow(container);
}

TEST_F(OleFramesTest, ActivationHandsTheTopLevelRoleOnAndBack)
{
    // The container's main frame is the top-level frame to start with.
    auto* main = new CFrameWnd;  // deletes itself with its window
    ASSERT_TRUE(main->Create(nullptr, L"main", WS_POPUP, CRect(0, 0, 300, 200)));
    CDARAFrameImpl::SetTopLevelFrameOverride(main);
    auto* ipFrame = MakeInPlace<CDARAOleIPFrameWnd>();
    auto* docFrame = MakeInPlace<CDARAOleDocIPFrameWnd>();
    const struct {
        const char* name;
        CWnd* frame;
        UINT state;
        CWnd* current;
    } steps[] = {
        {"in-place frame activated", ipFrame, WA_ACTIVE, ipFrame},
        {"deactivated: the main frame again", ipFrame, WA_INACTIVE, main},
        {"activated by a click", ipFrame, WA_CLICKACTIVE, ipFrame},
        {"activated twice keeps the main frame to go back to", ipFrame, WA_ACTIVE, ipFrame},
        {"deactivated", ipFrame, WA_INACTIVE, main},
        {"a frame that is not current leaves the role alone", docFrame, WA_INACTIVE, main},
        {"document frame activated", docFrame, WA_ACTIVE, docFrame},
    };
    for (const auto& step : steps) {
        step.frame->SendMessage(WM_ACTIVATE, MAKEWPARAM(step.state, 0), 0);
        EXPECT_EQ(step.current, CDARAFrameImpl::GetTopLevelFrameOverride()) << step.name;
    }
    // Destroying the current one hands the role back too.
    docFrame->DestroyWindow();
    EXPECT_EQ(main, CDARAFrameImpl::GetTopLevelFrameOverride());
    ipFrame->DestroyWindow();
    EXPECT_EQ(main, CDARAFrameImpl::GetTopLevelFrameOverride());
    main->DestroyWindow();
}
