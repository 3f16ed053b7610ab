// The bar non-client painter: the client area inside the borders and the
// gripper, the gripper strip's side, and what WM_NCPAINT asks the look to
// draw (border, background, gripper) and within which clip.
#include "FrameBars.h"

#include "officeui/foundation/DARAVisualManager.h"
#include "officeui/frames/DARABarNcPainter.h"

#include <gtest/gtest.h>

#include <vector>

using frametest::FrameBarsTest;

namespace nctest {

// Records the hooks the painter calls and the clip box each one sees.
class RecordingLook : public CDARAVisualManager {
    DECLARE_DYNCREATE(RecordingLook)
public:
    struct Call {
        char hook;
        CRect rect;
        CRect clip;
        BOOL horizontal;
    };
    void OnDrawBarBorder(CDC* pDC, CDARABaseControlBar*, CRect& rect) override { Record('B', pDC, rect, FALSE); }
    void OnFillBarBackground(CDC* pDC, CDARABaseControlBar*, CRect rectClient, CRect, BOOL) override
    {
        Record('F', pDC, rectClient, FALSE);
    }
    void OnDrawBarGripper(CDC* pDC, CRect rect, BOOL bHorz, CDARABaseControlBar*) override
    {
        Record('G', pDC, rect, bHorz);
    }
    void Record(char hook, CDC* pDC, const CRect& rect, BOOL horizontal)
    {
        CRect clip;
        ::GetClipBox(pDC->GetSafeHdc(), &clip);
        s_calls.push_back({hook, rect, clip, horizontal});
    }
    static std::vector<Call> s_calls;
};
IMPLEMENT_DYNCREATE(RecordingLook, CDARAVisualManager)
std::vector<RecordingLook::Call> RecordingLook::s_calls;

// A toolbar-like bar whose non-client area the painter owns.
class PaintedBar : public docktest::SizedBar {
public:
    PaintedBar() : SizedBar(CSize(200, 30)), m_painter(this) {}
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_NCCALCSIZE) {
            m_painter.CalcNcSize(*reinterpret_cast<RECT*>(lParam));
            return 0;
        }
        if (message == WM_NCPAINT) {
            m_painter.DoNcPaint(reinterpret_cast<HRGN>(wParam));
            return 0;
        }
        return SizedBar::WindowProc(message, wParam, lParam);
    }
    CDARABarNcPainter m_painter;
};

}  // namespace nctest

using nctest::PaintedBar;
using nctest::RecordingLook;

namespace {

class BarNcPainterTest : public FrameBarsTest {
protected:
    void SetUp() override
    {
        FrameBarsTest::SetUp();
        CDARAVisualManager::ChangeVisualManager(RUNTIME_CLASS(RecordingLook));
        RecordingLook::s_calls.clear();
    }
    void TearDown() override
    {
        CDARAVisualManager::ChangeVisualManager(nullptr);
        FrameBarsTest::TearDown();
    }
    PaintedBar* MakePainted(DWORD exStyle = 0)
    {
        auto* bar = new PaintedBar;
        bars.emplace_back(bar);
        EXPECT_TRUE(bar->CreateEx(exStyle, nullptr, WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER,
                                  CRect(0, 0, 200, 30), frame, 0x7401, DARA_CBRS_FULL));
        bar->EnableDocking(CBRS_ALIGN_ANY);
        return bar;
    }
    // The client rectangle inside the window, in window coordinates.
    static CRect ClientInWindow(CWnd* wnd)
    {
        CRect window, client;
        wnd->GetWindowRect(&window);
        wnd->GetClientRect(&client);
        wnd->ClientToScreen(&client);
        client.OffsetRect(-window.left, -window.top);
        return client;
    }
};

}  // namespace

TEST_F(BarNcPainterTest, ClientAreaLeavesRoomForBordersAndTheGripperSide)
{
    const struct {
        const char* name;
        DWORD exStyle;
        BOOL floating;
        CRect client;  // in a 200 x 30 window
    } cases[] = {
        {"docked: gripper on the left", 0, FALSE, CRect(13, 2, 194, 27)},
        {"right to left: gripper on the right", WS_EX_LAYOUTRTL, FALSE, CRect(6, 2, 187, 27)},
        {"floating: no gripper", 0, TRUE, CRect(6, 2, 194, 27)},
    };
    for (const auto& c : cases) {
        PaintedBar* bar = MakePainted(c.exStyle);
        if (c.floating)
            bar->SetBarStyle(bar->GetBarStyle() | CBRS_FLOATING);
        bar->SetWindowPos(nullptr, 0, 0, 200, 30, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
        EXPECT_EQ(c.client, ClientInWindow(bar)) << c.name;
    }
}

TEST_F(BarNcPainterTest, GripperStripIsBesideTheClientAreaOnlyWhenDocked)
{
    PaintedBar* bar = MakePainted();
    CRect gripper;
    bar->m_painter.GetGripperRect(gripper, FALSE);
    EXPECT_TRUE(gripper.IsRectEmpty()) << "not docked";

    Manager()->DockControlBar(bar, AFX_IDW_DOCKBAR_TOP);
    frame->RecalcLayout();
    bar->SetWindowPos(nullptr, 0, 0, 200, 30, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    // Up to one pixel short of the client area, over the whole height.
    const CRect client = ClientInWindow(bar);
    ASSERT_GT(client.left, 7);
    bar->m_painter.GetGripperRect(gripper, FALSE);
    EXPECT_EQ(CRect(0, 0, client.left - 1, 30), gripper);
    bar->m_painter.GetGripperRect(gripper, TRUE);
    EXPECT_EQ(CRect(-client.left, -client.top, -1, 30 - client.top), gripper) << "in client coordinates";
}

TEST_F(BarNcPainterTest, PaintAsksTheLookForBorderBackgroundAndGripperWithinTheUpdate)
{
    PaintedBar* bar = MakePainted();
    Manager()->DockControlBar(bar, AFX_IDW_DOCKBAR_TOP);
    frame->RecalcLayout();
    bar->SetWindowPos(nullptr, 0, 0, 200, 30, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);

    RecordingLook::s_calls.clear();
    bar->SendMessage(WM_NCPAINT, 1);
    ASSERT_EQ(3u, RecordingLook::s_calls.size());
    EXPECT_EQ('B', RecordingLook::s_calls[0].hook);
    EXPECT_EQ(CRect(0, 0, 200, 30), RecordingLook::s_calls[0].rect);
    EXPECT_EQ('F', RecordingLook::s_calls[1].hook);
    EXPECT_EQ(CRect(0, 0, 200, 30), RecordingLook::s_calls[1].clip) << "the whole frame";
    EXPECT_EQ('G', RecordingLook::s_calls[2].hook);
    EXPECT_EQ(CRect(0, 0, ClientInWindow(bar).left - 1, 30), RecordingLook::s_calls[2].rect);
    EXPECT_TRUE(RecordingLook::s_calls[2].horizontal);

    // A smaller update region limits the painting to it.
    CRect window;
    bar->GetWindowRect(&window);
    HRGN part = ::CreateRectRgn(window.left, window.top, window.left + 10, window.top + 30);
    RecordingLook::s_calls.clear();
    bar->SendMessage(WM_NCPAINT, reinterpret_cast<WPARAM>(part));
    ::DeleteObject(part);
    ASSERT_EQ(3u, RecordingLook::s_calls.size());
    EXPECT_EQ(CRect(0, 0, 10, 30), RecordingLook::s_calls[1].clip);

    // A floating bar shows no gripper.
    bar->SetBarStyle(bar->GetBarStyle() | CBRS_FLOATING);
    RecordingLook::s_calls.clear();
    bar->SendMessage(WM_NCPAINT, 1);
    EXPECT_EQ(2u, RecordingLook::s_calls.size());
}
