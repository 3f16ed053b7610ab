// The library's frames under the 2007 look: the look owns their caption,
// so painting, activation and size changes of a real frame go through it,
// and a frame whose look cannot draw keeps the system caption.
#include "officeui/frames/DARAFrameWnd.h"
#include "officeui/visualmanagers/DARAVisualManager2007.h"

#include "CanvasDraw.h"
#include "FullColourStyle.h"
#include "UiHarness.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

using uitest::DibCanvas;

namespace {

// The 2007 look, noting which windows reach its non-client operations.
class RecordingLook2007 : public CDARAVisualManager2007 {
    DECLARE_DYNCREATE(RecordingLook2007)
public:
    BOOL OnNcPaint(CWnd* pWnd, const CObList& lstSysButtons, CRect rectRedraw) override
    {
        s_paints.push_back(pWnd->GetSafeHwnd());
        return CDARAVisualManager2007::OnNcPaint(pWnd, lstSysButtons, rectRedraw);
    }
    BOOL OnNcActivate(CWnd* pWnd, BOOL bActive) override
    {
        s_activations.emplace_back(pWnd->GetSafeHwnd(), bActive);
        return CDARAVisualManager2007::OnNcActivate(pWnd, bActive);
    }
    BOOL OnSetWindowRegion(CWnd* pWnd, CSize sizeWindow) override
    {
        s_regions.emplace_back(pWnd->GetSafeHwnd(), sizeWindow);
        return CDARAVisualManager2007::OnSetWindowRegion(pWnd, sizeWindow);
    }
    static void Forget()
    {
        s_paints.clear();
        s_activations.clear();
        s_regions.clear();
    }
    static std::vector<HWND> s_paints;
    static std::vector<std::pair<HWND, BOOL>> s_activations;
    static std::vector<std::pair<HWND, CSize>> s_regions;
};
IMPLEMENT_DYNCREATE(RecordingLook2007, CDARAVisualManager2007)
std::vector<HWND> RecordingLook2007::s_paints;
std::vector<std::pair<HWND, BOOL>> RecordingLook2007::s_activations;
std::vector<std::pair<HWND, CSize>> RecordingLook2007::s_regions;

// The test style's caption skin: one colour per frame (active, inactive).
COLORREF CaptionSkin(int frame) { return RGB(30 * frame, 240 - 30 * frame, 128); }

struct FrameKind {
    const char* name;
    // Makes the frame's window; the frame deletes itself with it.
    std::function<CFrameWnd*(const CRect&)> make;
    std::function<CDARADialogLook&(CFrameWnd*)> captionLook;
};

const FrameKind kFrames[] = {
    {"frame",
     [](const CRect& rect) -> CFrameWnd* {
         auto* frame = new CDARAFrameWnd;
         return frame->Create(nullptr, L"frame", WS_OVERLAPPEDWINDOW, rect) ? frame : nullptr;
     },
     [](CFrameWnd* frame) -> CDARADialogLook& { return static_cast<CDARAFrameWnd*>(frame)->GetCaptionLook(); }},
    {"MDI frame",
     [](const CRect& rect) -> CFrameWnd* {
         auto* frame = new CDARAMDIFrameWnd;
         return frame->Create(nullptr, L"mdi", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, rect) ? frame : nullptr;
     },
     [](CFrameWnd* frame) -> CDARADialogLook& {
         return static_cast<CDARAMDIFrameWnd*>(frame)->GetCaptionLook();
     }},
};

class FrameCaption2007 : public FullColourStyle {
protected:
    void SetUp() override
    {
        FullColourStyle::SetUp();
        CDARAVisualManager::ChangeVisualManager(RUNTIME_CLASS(RecordingLook2007));
        m_look = DYNAMIC_DOWNCAST(RecordingLook2007, CDARAVisualManager::GetInstance());
        ASSERT_NE(nullptr, m_look);
        m_look->m_nStyleType = 20;
        RecordingLook2007::Forget();
    }
    void TearDown() override
    {
        if (m_frame && ::IsWindow(m_hwnd))
            m_frame->DestroyWindow();
        CDARAVisualManager::ChangeVisualManager(nullptr);
        RecordingLook2007::Forget();
        FullColourStyle::TearDown();
    }
    CFrameWnd* Make(const FrameKind& kind, BOOL bShow = TRUE)
    {
        if (m_frame && ::IsWindow(m_hwnd))
            m_frame->DestroyWindow();
        m_frame = kind.make(CRect(40, 40, 440, 340));
        m_hwnd = m_frame ? m_frame->GetSafeHwnd() : nullptr;
        if (m_frame && bShow)
            m_frame->ShowWindow(SW_SHOWNOACTIVATE);
        return m_frame;
    }
    static int Count(const std::vector<HWND>& calls, HWND hwnd)
    {
        int n = 0;
        for (HWND h : calls)
            n += h == hwnd;
        return n;
    }
    // The caption pixel the look paints for the frame in its present state.
    COLORREF CaptionPixel(CDARADialogLook& look)
    {
        CRect window, client;
        m_frame->GetWindowRect(&window);
        m_frame->GetClientRect(&client);
        m_frame->ClientToScreen(&client);
        DibCanvas canvas(window.Width(), window.Height(), RGB(10, 200, 10));
        DrawOn(canvas, [&](CDC* dc) { m_look->PaintNonClient(dc, m_frame, look.GetCaptionButtons()); });
        // Clear of the title (left or centred) and the buttons (right).
        return canvas.Pixel(window.Width() / 4, (client.top - window.top) / 2);
    }
    RecordingLook2007* m_look = nullptr;
    CFrameWnd* m_frame = nullptr;
    HWND m_hwnd = nullptr;
};

TEST_F(FrameCaption2007, TheLookOwnsTheFramesNonClientArea)
{
    ASSERT_TRUE(m_look->IsOwnerDrawCaption());
    for (const FrameKind& kind : kFrames) {
        SCOPED_TRACE(kind.name);
        RecordingLook2007::Forget();
        ASSERT_NE(nullptr, Make(kind));
        CDARADialogLook& look = kind.captionLook(m_frame);
        // Close, maximise and minimise, and a round window region.
        EXPECT_EQ(3, look.GetCaptionButtons().GetCount());
        CRgn region;
        region.CreateRectRgn(0, 0, 0, 0);
        EXPECT_NE(ERROR, ::GetWindowRgn(m_hwnd, static_cast<HRGN>(region.GetSafeHandle())));

        RecordingLook2007::Forget();
        m_frame->SendMessage(WM_NCPAINT, 1);
        EXPECT_EQ(1, Count(RecordingLook2007::s_paints, m_hwnd));

        // Deactivation: the look records it and repaints; the system's
        // own caption painting is skipped.
        RecordingLook2007::Forget();
        EXPECT_TRUE(m_frame->SendMessage(WM_NCACTIVATE, FALSE));
        ASSERT_EQ(1u, RecordingLook2007::s_activations.size());
        EXPECT_EQ(m_hwnd, RecordingLook2007::s_activations[0].first);
        EXPECT_FALSE(RecordingLook2007::s_activations[0].second);
        EXPECT_FALSE(m_look->IsFrameActive(m_hwnd));
        EXPECT_LE(1, Count(RecordingLook2007::s_paints, m_hwnd));
        EXPECT_EQ(CaptionSkin(1), CaptionPixel(look));

        RecordingLook2007::Forget();
        EXPECT_TRUE(m_frame->SendMessage(WM_NCACTIVATE, TRUE));
        ASSERT_EQ(1u, RecordingLook2007::s_activations.size());
        EXPECT_TRUE(RecordingLook2007::s_activations[0].second);
        EXPECT_TRUE(m_look->IsFrameActive(m_hwnd));
        EXPECT_EQ(CaptionSkin(0), CaptionPixel(look));

        // A new size gets a region of that size.
        RecordingLook2007::Forget();
        m_frame->SetWindowPos(nullptr, 0, 0, 360, 250, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        ASSERT_FALSE(RecordingLook2007::s_regions.empty());
        EXPECT_EQ(m_hwnd, RecordingLook2007::s_regions.back().first);
        EXPECT_EQ(CSize(360, 250), RecordingLook2007::s_regions.back().second);
    }
}

TEST_F(FrameCaption2007, AHiddenFrameLeavesActivationToTheSystem)
{
    for (const FrameKind& kind : kFrames) {
        SCOPED_TRACE(kind.name);
        ASSERT_NE(nullptr, Make(kind, FALSE));
        RecordingLook2007::Forget();
        m_frame->SendMessage(WM_NCACTIVATE, FALSE);
        EXPECT_TRUE(RecordingLook2007::s_activations.empty());
    }
}

TEST_F(FrameCaption2007, WithoutTheStyleTheFrameKeepsTheSystemCaption)
{
    // A low-colour display: the style does not apply, the look draws no
    // caption.
    DARAGlobals().m_nBitsPerPixel = 8;
    ASSERT_FALSE(m_look->IsOwnerDrawCaption());
    for (const FrameKind& kind : kFrames) {
        SCOPED_TRACE(kind.name);
        ASSERT_NE(nullptr, Make(kind));
        EXPECT_EQ(0, kind.captionLook(m_frame).GetCaptionButtons().GetCount());
        EXPECT_TRUE(m_frame->GetStyle() & WS_CAPTION);
        RecordingLook2007::Forget();
        m_frame->SendMessage(WM_NCPAINT, 1);
        m_frame->SendMessage(WM_NCACTIVATE, FALSE);
        m_frame->SendMessage(WM_NCACTIVATE, TRUE);
        EXPECT_TRUE(RecordingLook2007::s_paints.empty());
        EXPECT_TRUE(RecordingLook2007::s_activations.empty());
    }
}

}  // namespace
