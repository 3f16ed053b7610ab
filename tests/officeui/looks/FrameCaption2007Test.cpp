// The library's frames under the 2007 look: the look owns their caption,
// so painting, activation and size changes of a real frame go through it,
// and a frame whose look cannot draw keeps the system caption.
#include "officeui/frames/DARAFrameWnd.h"
#include "officeui/frames/DARAMDIChildWnd.h"
#include "officeui/ribbon/DARARibbonBar.h"
#include "officeui/ribbon/DARARibbonStatusBar.h"
#include "officeui/ribbon/DARARibbonStatusBarPane.h"
#include "officeui/visualmanagers/DARAVisualManager2007.h"

#include "CanvasDraw.h"
#include "FullColourStyle.h"
#include "UiHarness.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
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
        const BOOL handled = CDARAVisualManager2007::OnNcActivate(pWnd, bActive);
        if (handled)
            ++s_handledActivations;
        return handled;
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
        s_handledActivations = 0;
        s_regions.clear();
    }
    static std::vector<HWND> s_paints;
    static std::vector<std::pair<HWND, BOOL>> s_activations;
    static int s_handledActivations;  // activations the look drew itself
    static std::vector<std::pair<HWND, CSize>> s_regions;
};
IMPLEMENT_DYNCREATE(RecordingLook2007, CDARAVisualManager2007)
std::vector<HWND> RecordingLook2007::s_paints;
std::vector<std::pair<HWND, BOOL>> RecordingLook2007::s_activations;
int RecordingLook2007::s_handledActivations = 0;
std::vector<std::pair<HWND, CSize>> RecordingLook2007::s_regions;

// The test style's caption skin: one colour per frame (active, inactive).
COLORREF CaptionSkin(int frame) { return RGB(30 * frame, 240 - 30 * frame, 128); }
// A caption button's glyph: the normal picture, or the fourth when inactive.
COLORREF GlyphSkin(int picture) { return RGB(40 + 60 * picture, 20, 220 - 50 * picture); }
// Its MDI child border skin, likewise.
COLORREF MDIChildBorderSkin(int frame) { return RGB(20 * frame, 60, 250 - 20 * frame); }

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
    COLORREF CaptionPixel(CDARADialogLook& look) { return CaptionPixel(m_frame, look); }
    COLORREF CaptionPixel(CWnd* pWnd, CDARADialogLook& look)
    {
        // Clear of the title (left or centred) and the buttons (right).
        return NonClientPixel(pWnd, look, [](const CRect& window, const CRect& client) {
            return CPoint(window.Width() / 4, client.top / 2);
        });
    }
    // The centre of the close button.
    COLORREF CloseButtonPixel(CWnd* pWnd, CDARADialogLook& look)
    {
        CDARADialogCaptionButton* close = look.FindCaptionButton(19);
        const CPoint centre = close ? close->m_rect.CenterPoint() : CPoint(0, 0);
        return NonClientPixel(pWnd, look, [&](const CRect&, const CRect&) { return centre; });
    }
    // A pixel of the left border, half way down the client area.
    COLORREF BorderPixel(CWnd* pWnd, CDARADialogLook& look)
    {
        return NonClientPixel(pWnd, look,
                              [](const CRect&, const CRect& client) { return CPoint(1, client.CenterPoint().y); });
    }
    // The pixel the look paints for the window in its present state, at a
    // point chosen from the window's size and its client rectangle (both
    // relative to the window's top-left corner).
    COLORREF NonClientPixel(CWnd* pWnd, CDARADialogLook& look,
                            const std::function<CPoint(const CRect&, const CRect&)>& where)
    {
        CRect window, client;
        pWnd->GetWindowRect(&window);
        pWnd->GetClientRect(&client);
        pWnd->ClientToScreen(&client);
        client.OffsetRect(-window.left, -window.top);
        DibCanvas canvas(window.Width(), window.Height(), RGB(10, 200, 10));
        DrawOn(canvas, [&](CDC* dc) { m_look->PaintNonClient(dc, pWnd, look.GetCaptionButtons()); });
        const CPoint at = where(window, client);
        return canvas.Pixel(at.x, at.y);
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

        // A new title or icon: the look paints the caption again, the
        // system does not paint its own over it.
        for (UINT message : {WM_SETTEXT, WM_SETICON}) {
            RecordingLook2007::Forget();
            if (message == WM_SETTEXT)
                m_frame->SetWindowText(L"renamed");
            else
                m_frame->SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(::LoadIconW(nullptr, IDI_APPLICATION)));
            EXPECT_LE(1, Count(RecordingLook2007::s_paints, m_hwnd)) << message;
        }

        // A new size gets a region of that size.
        RecordingLook2007::Forget();
        m_frame->SetWindowPos(nullptr, 0, 0, 360, 250, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        ASSERT_FALSE(RecordingLook2007::s_regions.empty());
        EXPECT_EQ(m_hwnd, RecordingLook2007::s_regions.back().first);
        EXPECT_EQ(CSize(360, 250), RecordingLook2007::s_regions.back().second);
    }
}

TEST_F(FrameCaption2007, ADestroyedFramesActiveStateIsForgotten)
{
    for (const FrameKind& kind : kFrames) {
        SCOPED_TRACE(kind.name);
        ASSERT_NE(nullptr, Make(kind));
        m_frame->SendMessage(WM_NCACTIVATE, FALSE);
        ASSERT_FALSE(m_look->IsFrameActive(m_hwnd));
        const int entries = m_look->GetFrameActiveCount();
        m_frame->DestroyWindow();
        EXPECT_EQ(entries - 1, m_look->GetFrameActiveCount());
        // A later window with the same handle starts active.
        EXPECT_TRUE(m_look->IsFrameActive(m_hwnd));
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

TEST_F(FrameCaption2007, TheLookSaysItDrawsTheCaptionOnlyWhereItsStyleApplies)
{
    struct Screen {
        const char* name;
        int bitsPerPixel;
        BOOL highContrast;
        BOOL drawsCaption;
    };
    const Screen screens[] = {
        {"full colour", 32, FALSE, TRUE},
        {"high colour", 16, FALSE, TRUE},
        {"256 colours", 8, FALSE, FALSE},
        {"high contrast", 32, TRUE, FALSE},
    };
    CDARAGlobals& g = DARAGlobals();
    for (const Screen& screen : screens) {
        SCOPED_TRACE(screen.name);
        g.m_nBitsPerPixel = screen.bitsPerPixel;
        g.m_bIsBlackHighContrast = screen.highContrast;
        EXPECT_EQ(screen.drawsCaption, m_look->DrawsFrameCaption());
        EXPECT_EQ(m_look->IsOwnerDrawCaption(), m_look->DrawsFrameCaption());
    }
    g.m_bIsBlackHighContrast = FALSE;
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
        // The frame asks the look about each activation; the look leaves
        // both to the system and paints nothing.
        EXPECT_TRUE(RecordingLook2007::s_paints.empty());
        EXPECT_FALSE(RecordingLook2007::s_activations.empty());
        EXPECT_EQ(0, RecordingLook2007::s_handledActivations);
    }
}

// An MDI frame with one child document window.
class MDIChildCaption2007 : public FrameCaption2007 {
protected:
    void SetUp() override
    {
        FrameCaption2007::SetUp();
        auto* mdi = new CDARAMDIFrameWnd;  // deletes itself with its window
        ASSERT_TRUE(mdi->Create(nullptr, L"mdi", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, CRect(40, 40, 640, 480)));
        m_frame = mdi;
        m_hwnd = mdi->GetSafeHwnd();
        mdi->ShowWindow(SW_SHOWNOACTIVATE);
        m_child = new CDARAMDIChildWnd;  // deletes itself with its window
        ASSERT_TRUE(m_child->Create(nullptr, L"doc", WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, CRect(10, 10, 260, 210),
                                    mdi));
        m_hchild = m_child->GetSafeHwnd();
        // The child takes up the look when its posted notice arrives.
        uitest::PumpPending();
        RecordingLook2007::Forget();
    }
    CDARAMDIFrameWnd* Mdi() { return static_cast<CDARAMDIFrameWnd*>(m_frame); }
    int Painted()
    {
        RecordingLook2007::Forget();
        m_child->SendMessage(WM_NCPAINT, 1);
        return Count(RecordingLook2007::s_paints, m_hchild);
    }
    BOOL HasRegion()
    {
        CRgn region;
        region.CreateRectRgn(0, 0, 0, 0);
        return ::GetWindowRgn(m_hchild, static_cast<HRGN>(region.GetSafeHandle())) != ERROR;
    }
    CDARAMDIChildWnd* m_child = nullptr;
    HWND m_hchild = nullptr;
};

TEST_F(MDIChildCaption2007, TheLookPaintsAChildsCaptionAndBorders)
{
    CDARADialogLook& look = m_child->GetCaptionLook();
    EXPECT_EQ(3, look.GetCaptionButtons().GetCount());
    // Round top corners only: the bottom corners stay square.
    CRect window;
    m_child->GetWindowRect(&window);
    CRgn region;
    region.CreateRectRgn(0, 0, 0, 0);
    ASSERT_NE(ERROR, ::GetWindowRgn(m_hchild, static_cast<HRGN>(region.GetSafeHandle())));
    EXPECT_FALSE(region.PtInRegion(0, 0));
    EXPECT_TRUE(region.PtInRegion(0, window.Height() - 1));

    EXPECT_EQ(1, Painted());

    // Deactivated, then activated: the look records the state and paints it.
    for (BOOL active : {FALSE, TRUE}) {
        SCOPED_TRACE(active);
        RecordingLook2007::Forget();
        m_child->SendMessage(WM_NCACTIVATE, active);
        ASSERT_FALSE(RecordingLook2007::s_activations.empty());
        EXPECT_EQ(m_hchild, RecordingLook2007::s_activations.back().first);
        EXPECT_EQ(active, m_look->IsFrameActive(m_hchild));
        EXPECT_LE(1, Count(RecordingLook2007::s_paints, m_hchild));
        EXPECT_EQ(CaptionSkin(active ? 0 : 1), CaptionPixel(m_child, look));
        EXPECT_EQ(MDIChildBorderSkin(active ? 0 : 1), BorderPixel(m_child, look));
        EXPECT_EQ(GlyphSkin(active ? 0 : 3), CloseButtonPixel(m_child, look));
    }

    // A new title is painted by the look too, not by the system.
    RecordingLook2007::Forget();
    m_child->SetWindowText(L"renamed");
    EXPECT_LE(1, Count(RecordingLook2007::s_paints, m_hchild));
}

TEST_F(MDIChildCaption2007, AClosedChildsActiveStateIsForgotten)
{
    m_child->SendMessage(WM_NCACTIVATE, FALSE);
    ASSERT_FALSE(m_look->IsFrameActive(m_hchild));
    const int entries = m_look->GetFrameActiveCount();
    m_child->DestroyWindow();
    EXPECT_EQ(entries - 1, m_look->GetFrameActiveCount());
    EXPECT_TRUE(m_look->IsFrameActive(m_hchild));
}

TEST_F(MDIChildCaption2007, TheActiveChildsCaptionFollowsTheFrame)
{
    ASSERT_EQ(m_child, Mdi()->MDIGetActive());
    for (BOOL active : {FALSE, TRUE}) {
        SCOPED_TRACE(active);
        m_frame->SendMessage(WM_NCACTIVATE, active);
        EXPECT_EQ(active, m_look->IsFrameActive(m_hwnd));
        EXPECT_EQ(active, m_look->IsFrameActive(m_hchild));
        EXPECT_EQ(CaptionSkin(active ? 0 : 1), CaptionPixel(m_child, m_child->GetCaptionLook()));
    }
}

TEST_F(MDIChildCaption2007, AMaximisedChildLeavesItsFrameToTheSystemAndAMinimisedOneDoesNot)
{
    ASSERT_TRUE(HasRegion());
    Mdi()->MDIMaximize(m_child);
    ASSERT_TRUE(m_child->IsZoomed());
    EXPECT_EQ(0, Painted());
    EXPECT_FALSE(HasRegion());

    Mdi()->MDIRestore(m_child);
    ASSERT_FALSE(m_child->IsZoomed());
    EXPECT_EQ(1, Painted());
    EXPECT_TRUE(HasRegion());

    m_child->ShowWindow(SW_MINIMIZE);
    ASSERT_TRUE(m_child->IsIconic());
    EXPECT_EQ(1, Painted());
}

TEST_F(MDIChildCaption2007, AnotherLookGivesTheChildBackTheSystemsFrame)
{
    ASSERT_TRUE(HasRegion());
    CDARAVisualManager::ChangeVisualManager(nullptr);
    m_look = nullptr;
    EXPECT_FALSE(HasRegion());
    EXPECT_EQ(0, Painted());
    CRect window;
    m_child->GetWindowRect(&window);
    EXPECT_EQ(CSize(250, 200), window.Size());
}

TEST_F(MDIChildCaption2007, AChildWithoutCaptionKeepsASquareWindow)
{
    ASSERT_TRUE(HasRegion());
    // The tabbed look: the child fills the client area, its view uncut.
    m_child->ModifyStyle(WS_SYSMENU | WS_CAPTION | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX, 0,
                         SWP_FRAMECHANGED);
    EXPECT_FALSE(HasRegion());
    EXPECT_EQ(0, Painted());
    m_child->ModifyStyle(0, WS_SYSMENU | WS_CAPTION | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX,
                         SWP_FRAMECHANGED);
    EXPECT_TRUE(HasRegion());
    EXPECT_EQ(1, Painted());
}

// A ribbon in the frame's caption that counts its paints.
class PaintCountingRibbon : public CDARARibbonBar {
public:
    PaintCountingRibbon() : CDARARibbonBar(TRUE) {}
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_PAINT)
            ++m_nPaints;
        return CDARARibbonBar::WindowProc(message, wParam, lParam);
    }
    int m_nPaints = 0;
};

// A frame whose ribbon bar replaces its caption; the bar outlives the frame.
class RibbonCaption2007 : public FrameCaption2007 {
protected:
    void TearDown() override
    {
        FrameCaption2007::TearDown();
        m_ribbon.reset();
    }
    std::unique_ptr<PaintCountingRibbon> m_ribbon = std::make_unique<PaintCountingRibbon>();
};

TEST_F(RibbonCaption2007, ARibbonInTheCaptionFollowsActivationAndLosesItsKeyTips)
{
    auto* frame = new CDARAFrameWnd;  // deletes itself with its window
    ASSERT_TRUE(frame->Create(nullptr, L"ribbon", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, CRect(40, 40, 680, 480)));
    m_frame = frame;
    m_hwnd = frame->GetSafeHwnd();
    frame->GetDockManager()->EnableDocking(CBRS_ALIGN_ANY);
    PaintCountingRibbon* ribbon = m_ribbon.get();
    ASSERT_TRUE(ribbon->Create(frame));
    ribbon->AddCategory(L"&Home", 0, 0);
    ribbon->AddCategory(L"&View", 0, 0);
    frame->ShowWindow(SW_SHOWNOACTIVATE);
    frame->RecalcLayout();
    ASSERT_TRUE(frame->GetFrameImpl().IsRibbonInCaption());

    // Key tips show in the frame the user works in.
    ::SetFocus(frame->GetSafeHwnd());
    ribbon->ShowKeyTips(nullptr, FALSE);
    ASSERT_LT(0, (int)ribbon->GetKeyTips().GetSize());

    // Activation repaints the ribbon's caption and keeps the key tips.
    ribbon->m_nPaints = 0;
    EXPECT_TRUE(frame->SendMessage(WM_NCACTIVATE, TRUE));
    EXPECT_LT(0, ribbon->m_nPaints);
    EXPECT_LT(0, (int)ribbon->GetKeyTips().GetSize());

    // Deactivation ends them, and the ribbon shows its inactive caption.
    ribbon->m_nPaints = 0;
    frame->SendMessage(WM_NCACTIVATE, FALSE);
    EXPECT_EQ(0, (int)ribbon->GetKeyTips().GetSize());
    EXPECT_EQ(-1, ribbon->GetKeyboardNavLevel());
    EXPECT_LT(0, ribbon->m_nPaints);
    EXPECT_FALSE(m_look->IsFrameActive(m_hwnd));
}

// A frame whose ribbon bar replaces its caption, with a ribbon status bar
// when asked; both bars outlive the frame.
class RibbonFrame2007 : public RibbonCaption2007 {
protected:
    void TearDown() override
    {
        CDARAGlobals& g = DARAGlobals();
        g.m_bSuspendNcPaint = FALSE;
        RibbonCaption2007::TearDown();
        m_status.reset();
        g.m_pfnDwmIsCompositionEnabled = m_composition;
        g.m_pfnDwmExtendFrameIntoClientArea = m_extendFrame;
        g.m_pfnDwmDefWindowProc = m_dwmProc;
    }
    // A composed desktop: the frame is glass, and the system answers for
    // the caption buttons it draws on it (the maximise button here).
    void ComposeDesktop()
    {
        CDARAGlobals& g = DARAGlobals();
        g.m_pfnDwmIsCompositionEnabled = [](BOOL* enabled) -> HRESULT {
            *enabled = TRUE;
            return S_OK;
        };
        g.m_pfnDwmExtendFrameIntoClientArea = [](HWND, const MARGINS*) -> HRESULT { return S_OK; };
        g.m_pfnDwmDefWindowProc = [](HWND, UINT message, WPARAM, LPARAM, LRESULT* result) -> BOOL {
            *result = message == WM_NCHITTEST ? HTMAXBUTTON : 0;
            return message == WM_NCHITTEST;
        };
    }
    CDARAFrameWnd* MakeFrame(BOOL bRibbon, BOOL bStatusBar)
    {
        auto* frame = new CDARAFrameWnd;  // deletes itself with its window
        if (!frame->Create(nullptr, L"ribbon", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, CRect(40, 40, 680, 480)))
            return nullptr;
        m_frame = frame;
        m_hwnd = frame->GetSafeHwnd();
        frame->GetDockManager()->EnableDocking(CBRS_ALIGN_ANY);
        if (bRibbon) {
            if (!m_ribbon->Create(frame))
                return nullptr;
            m_ribbon->AddCategory(L"&Home", 0, 0);
        }
        if (bStatusBar) {
            m_status = std::make_unique<CDARARibbonStatusBar>();
            if (!m_status->Create(frame))
                return nullptr;
            m_status->AddElement(new CDARARibbonStatusBarPane(901, L"Ready", TRUE), L"Ready");
        }
        frame->ShowWindow(SW_SHOWNOACTIVATE);
        frame->RecalcLayout();
        return frame;
    }
    // The client rectangle relative to the window's top-left corner.
    CRect ClientInWindow() const
    {
        CRect window, client;
        ::GetWindowRect(m_hwnd, &window);
        ::GetClientRect(m_hwnd, &client);
        ::MapWindowPoints(m_hwnd, nullptr, reinterpret_cast<POINT*>(&client), 2);
        client.OffsetRect(-window.left, -window.top);
        return client;
    }
    CSize WindowSize() const
    {
        CRect window;
        ::GetWindowRect(m_hwnd, &window);
        return window.Size();
    }
    BOOL HasRegion() const
    {
        CRgn region;
        region.CreateRectRgn(0, 0, 0, 0);
        return ::GetWindowRgn(m_hwnd, static_cast<HRGN>(region.GetSafeHandle())) != ERROR;
    }
    std::unique_ptr<CDARARibbonStatusBar> m_status;
    CDARAGlobals::PFN_DwmIsCompositionEnabled m_composition = DARAGlobals().m_pfnDwmIsCompositionEnabled;
    CDARAGlobals::PFN_DwmExtendFrameIntoClientArea m_extendFrame = DARAGlobals().m_pfnDwmExtendFrameIntoClientArea;
    CDARAGlobals::PFN_DwmDefWindowProc m_dwmProc = DARAGlobals().m_pfnDwmDefWindowProc;
};

TEST_F(RibbonFrame2007, UnderTheRibbonsCaptionTheLookKeepsTheFramesShapeAndBorders)
{
    CDARAFrameWnd* frame = MakeFrame(TRUE, FALSE);
    ASSERT_NE(nullptr, frame);
    ASSERT_TRUE(frame->GetFrameImpl().IsRibbonInCaption());
    // The look is applied again, as after a new style: the frame stays the
    // look's, without a caption above the ribbon.
    frame->SendMessage(CDARAVisualManager::GetChangeMessage());
    EXPECT_TRUE(HasRegion());
    CRect client = ClientInWindow();
    const int border = client.left;
    EXPECT_LT(0, border);
    EXPECT_EQ(CRect(border, border, WindowSize().cx - border, WindowSize().cy - border), client);
    RecordingLook2007::Forget();
    frame->SendMessage(WM_NCPAINT, 1);
    EXPECT_EQ(1, Count(RecordingLook2007::s_paints, m_hwnd));

    // Maximised, the ribbon draws everything: the client area is the window.
    frame->ShowWindow(SW_MAXIMIZE);
    ASSERT_TRUE(frame->IsZoomed());
    EXPECT_EQ(CRect(CPoint(0, 0), WindowSize()), ClientInWindow());
}

TEST_F(RibbonFrame2007, UnderTheLooksCaptionTheRibbonStatusBarReachesIntoTheBottomBorder)
{
    const struct {
        const char* name;
        int bitsPerPixel;  // 8: the style does not apply, the system draws the caption
        bool reaches;
    } cases[] = {{"the look draws the caption", 32, true}, {"the system draws the caption", 8, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DARAGlobals().m_nBitsPerPixel = c.bitsPerPixel;
        CDARAFrameWnd* frame = MakeFrame(FALSE, TRUE);
        ASSERT_NE(nullptr, frame);
        // The user sizes the frame.
        frame->SetWindowPos(nullptr, 0, 0, 600, 420, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        const CRect client = ClientInWindow();
        CRect bar;
        m_status->GetWindowRect(&bar);
        CRect window;
        frame->GetWindowRect(&window);
        EXPECT_EQ(client.bottom, bar.bottom - window.top);
        // The bottom border is as wide as the side ones; the bar reaches
        // a frame's sizing width into it.
        const int reach = c.reaches ? ::GetSystemMetrics(SM_CYFRAME) : 0;
        EXPECT_EQ(window.Height() - client.left + reach, bar.bottom - window.top);
        frame->DestroyWindow();
        m_status.reset();
    }
}

TEST_F(RibbonFrame2007, AFrameUnderTheRibbonsCaptionKeepsAFramesLeastSize)
{
    CDARAFrameWnd* frame = MakeFrame(TRUE, FALSE);
    ASSERT_NE(nullptr, frame);
    frame->SetWindowPos(nullptr, 0, 0, 40, 12, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_EQ(CSize(::GetSystemMetrics(SM_CXMINTRACK), ::GetSystemMetrics(SM_CYMINTRACK)), WindowSize());
}

TEST_F(RibbonFrame2007, WhileNonClientPaintingIsSuspendedTheSystemPaintsTheFrame)
{
    CDARAFrameWnd* frame = MakeFrame(FALSE, FALSE);
    ASSERT_NE(nullptr, frame);
    for (BOOL suspended : {TRUE, FALSE}) {
        SCOPED_TRACE(suspended);
        DARAGlobals().m_bSuspendNcPaint = suspended;
        RecordingLook2007::Forget();
        frame->SendMessage(WM_NCPAINT, 1);
        EXPECT_EQ(suspended ? 0 : 1, Count(RecordingLook2007::s_paints, m_hwnd));
    }
}

TEST_F(RibbonFrame2007, OnTheGlassFrameTheRibbonsCaptionLiesOnTheGlass)
{
    ComposeDesktop();
    CDARAFrameWnd* frame = MakeFrame(TRUE, FALSE);
    ASSERT_NE(nullptr, frame);
    frame->SetWindowPos(nullptr, 0, 0, 600, 420, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // The client area reaches the window's top; the frame keeps its other
    // borders.
    EXPECT_EQ(CRect(::GetSystemMetrics(SM_CYFRAME), 0, 600 - ::GetSystemMetrics(SM_CXFRAME),
                    420 - ::GetSystemMetrics(SM_CYFRAME)),
              ClientInWindow());
    // Over the ribbon's caption the system answers for its own buttons.
    CRect window;
    frame->GetWindowRect(&window);
    EXPECT_EQ(HTMAXBUTTON, frame->SendMessage(WM_NCHITTEST, 0, MAKELPARAM(window.right - 60, window.top + 4)));
}

}  // namespace
