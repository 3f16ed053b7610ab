// Modal loops: ended by posted messages, by WM_QUIT (which stays queued),
// and the pre-translation walk that stops at a modal window so that its
// keys do not reach the frame's accelerators.
#include "UiTestApp.h"
#include "UiTestIds.h"

#include <gtest/gtest.h>

namespace {

const UINT WM_TEST_END = WM_APP + 10;

class CLoopWnd : public CWnd {
public:
    LRESULT OnTestEnd(WPARAM result, LPARAM)
    {
        m_kicks = m_kicksSeen;
        EndModalLoop(static_cast<int>(result));
        return 0;
    }
    LRESULT OnKickIdle(WPARAM, LPARAM count)
    {
        m_kicksSeen++;
        m_counts.push_back(static_cast<int>(count));
        // Two more idle calls are asked for; after the third the loop
        // waits, and the end comes.
        if (count == 2)
            PostMessage(WM_TEST_END, 7);
        return count < 2;
    }
    int m_kicksSeen = 0;
    int m_kicks = -1;
    std::vector<int> m_counts;
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CLoopWnd, CWnd)
    ON_MESSAGE(WM_TEST_END, OnTestEnd)
    ON_MESSAGE(WM_KICKIDLE, OnKickIdle)
END_MESSAGE_MAP()

}  // namespace

TEST(RunModalLoop, EndsWithTheResultOfAPostedEndAndShowsOnIdle)
{
    CUiTestApp::EnsureStarted();
    CLoopWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, L"loop", WS_POPUP, CRect(0, 0, 50, 50), nullptr, 0));
    ModalWatchdog watchdog(&wnd);
    wnd.PostMessage(WM_TEST_END, 42);
    EXPECT_EQ(42, wnd.RunModalLoop(MLF_SHOWONIDLE));
    EXPECT_FALSE(wnd.IsWindowVisible()) << "the queue never went idle";
    EXPECT_EQ(0u, wnd.m_nFlags & (WF_MODALLOOP | WF_CONTINUEMODAL));
    EXPECT_EQ(0, wnd.m_kicks) << "the end came before idle time";

    // Idle time: WM_KICKIDLE until the window asks for no more.
    EXPECT_EQ(7, wnd.RunModalLoop(MLF_NOIDLEMSG | MLF_SHOWONIDLE));
    EXPECT_TRUE(wnd.IsWindowVisible()) << "shown when the queue first went idle";
    // Other messages may restart the count; it always ends 0, 1, 2.
    ASSERT_GE(wnd.m_counts.size(), 3u);
    std::vector<int> last(wnd.m_counts.end() - 3, wnd.m_counts.end());
    EXPECT_EQ((std::vector<int>{ 0, 1, 2 }), last);
    wnd.DestroyWindow();
}

TEST(RunModalLoop, QuitEndsTheLoopAndStaysQueued)
{
    CUiTestApp::EnsureStarted();
    CLoopWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, L"quit", WS_POPUP, CRect(0, 0, 50, 50), nullptr, 0));
    ModalWatchdog watchdog(&wnd);
    ::PostQuitMessage(5);
    EXPECT_EQ(-1, wnd.RunModalLoop(MLF_NOKICKIDLE));
    MSG msg;
    ASSERT_TRUE(::PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(5u, msg.wParam);
    wnd.DestroyWindow();
}

namespace {

class CKeyFrame : public CFrameWnd {
public:
    void OnRefresh() { m_refreshes++; }
    int m_refreshes = 0;
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CKeyFrame, CFrameWnd)
    ON_COMMAND(ID_TEST_REFRESH, OnRefresh)
END_MESSAGE_MAP()

// A popup with an edit box: its own PreTranslateMessage takes nothing.
class CModalPopup : public CWnd {
public:
    LRESULT OnTestEnd(WPARAM result, LPARAM)
    {
        EndModalLoop(static_cast<int>(result));
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CModalPopup, CWnd)
    ON_MESSAGE(WM_TEST_END, OnTestEnd)
END_MESSAGE_MAP()

}  // namespace

TEST(RunModalLoop, KeysInAModalDialogDoNotReachTheFramesAccelerators)
{
    CUiTestApp::EnsureStarted();
    CUiTestApp& app = TestApp();
    auto* frame = new CKeyFrame;
    ASSERT_TRUE(frame->LoadFrame(IDR_TESTFRAME, WS_OVERLAPPEDWINDOW));
    ASSERT_NE(nullptr, frame->m_hAccelTable);
    CWnd* oldMain = app.m_pMainWnd;
    app.m_pMainWnd = frame;
    frame->ShowWindow(SW_SHOWNORMAL);

    // The same key sent to the frame runs the command.
    MSG key = { frame->m_hWnd, WM_KEYDOWN, VK_F5, 0x003F0001, 0, { 0, 0 } };
    EXPECT_TRUE(AfxPreTranslateMessage(&key));
    EXPECT_EQ(1, frame->m_refreshes);

    // A popup owned by the frame, running modally: F5 typed into its edit
    // box is offered to the popup and not to its owner.
    CModalPopup popup;
    ASSERT_TRUE(popup.CreateEx(0, nullptr, L"modal", WS_POPUP | WS_VISIBLE, CRect(0, 0, 100, 40), frame, 0));
    HWND edit = ::CreateWindowExW(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE, 0, 0, 90, 20, popup.m_hWnd, nullptr,
                                  nullptr, nullptr);
    ASSERT_NE(nullptr, edit);
    // Outside a modal loop a key from the popup's edit box goes on to the
    // owner's accelerators, as the walk goes from parent to owner.
    MSG fromEdit = { edit, WM_KEYDOWN, VK_F5, 0x003F0001, 0, { 0, 0 } };
    EXPECT_TRUE(AfxPreTranslateMessage(&fromEdit));
    EXPECT_EQ(2, frame->m_refreshes);

    ::PostMessageW(edit, WM_KEYDOWN, VK_F5, 0x003F0001);
    ::PostMessageW(edit, WM_KEYUP, VK_F5, 0xC03F0001);
    popup.PostMessage(WM_TEST_END, 3);
    {
        ModalWatchdog watchdog(&popup);
        EXPECT_EQ(3, popup.RunModalLoop(MLF_NOIDLEMSG));
    }
    EXPECT_EQ(2, frame->m_refreshes) << "the modal window's key stayed with it";
    popup.DestroyWindow();

    app.m_pMainWnd = oldMain;
    frame->DestroyWindow();
}
