// The 2007 look's non-client painting on real windows: the status bar
// continued into the bottom border, the dialog border (and the dialog's own
// background where the style has none), maximised captions with and without
// a ribbon, and the MDI client area erased through the look.
#include "officeui/controls/DARADialog.h"
#include "officeui/docking/DARAStatusBar.h"
#include "officeui/frames/DARAFrameWnd.h"
#include "officeui/frames/DARAMDIFrameWnd.h"
#include "officeui/ribbon/DARARibbonBar.h"
#include "officeui/ribbon/DARARibbonButton.h"
#include "officeui/ribbon/DARARibbonStatusBar.h"
#include "officeui/visualmanagers/DARAVisualManager2007.h"

#include "BlankDialog.h"
#include "CanvasDraw.h"
#include "FullColourStyle.h"
#include "UiHarness.h"
#include "tests/officeui/LookRestorer.h"
#include "LookSkinColours.h"

#include <gtest/gtest.h>

#include <memory>

using uitest::DibCanvas;

namespace {

// Fills of the test skins' frames (tools/make_look_skins.py).
COLORREF StatusBack(int frame) { return frame == 0 ? RGB(200, 40, 40) : RGB(40, 200, 40); }  // button frames
COLORREF MainBorder(int frame) { return RGB(250, 20 + 50 * frame, 20); }           // four frames
COLORREF DialogBorder(int frame) { return RGB(10 * frame, 100, 200 - 10 * frame); } // tall frames
COLORREF Caption(int frame) { return RGB(30 * frame, 240 - 30 * frame, 128); }      // eight frames
const COLORREF kSkinEdge = RGB(0, 0, 0), kStatusEdge = RGB(20, 20, 20);
const COLORREF kDialogBack = RGB(200, 215, 235);

// A window's non-client area as the look paints it, in window coordinates.
struct NonClientPicture {
    CRect window, client;
    std::unique_ptr<DibCanvas> canvas;
    BOOL painted = FALSE;
    NonClientPicture(CDARAVisualManager2007& look, CWnd* pWnd)
    {
        pWnd->GetWindowRect(&window);
        pWnd->GetClientRect(&client);
        pWnd->ClientToScreen(&client);
        client.OffsetRect(-window.left, -window.top);
        window.OffsetRect(-window.left, -window.top);
        canvas = std::make_unique<DibCanvas>(window.Width(), window.Height(), kBack);
        CObList noButtons;
        DrawOn(*canvas, [&](CDC* dc) { painted = look.PaintNonClient(dc, pWnd, noButtons); });
    }
    COLORREF At(int x, int y) const { return canvas->Pixel(x, y); }
};

class NonClient2007 : public FullColourStyle {
protected:
    void SetUp() override
    {
        FullColourStyle::SetUp();
        m_look = std::make_unique<Look2007WithStyle>();
        m_look->m_nStyleType = 20;
    }
    void TearDown() override
    {
        for (HWND frame : m_frames)
            if (::IsWindow(frame))
                ::DestroyWindow(frame);
        for (CWnd* wnd : m_windows) {
            wnd->DestroyWindow();
            delete wnd;
        }
        m_look.reset();
        FullColourStyle::TearDown();
    }
    // A library frame, shown (the look continues only visible status bars);
    // it deletes itself with its window.
    CDARAFrameWnd* Frame(DWORD style = WS_OVERLAPPEDWINDOW)
    {
        auto* frame = new CDARAFrameWnd;
        EXPECT_TRUE(frame->Create(nullptr, L"", style, CRect(0, 0, 200, 120)));
        frame->ShowWindow(SW_SHOWNA);
        m_frames.push_back(frame->GetSafeHwnd());
        return frame;
    }
    CWnd* Popup(DWORD style)
    {
        auto* wnd = new CWnd;
        m_windows.push_back(wnd);
        EXPECT_TRUE(wnd->CreateEx(0, AfxRegisterWndClass(0), L"", style, CRect(0, 0, 200, 120), nullptr, 0));
        return wnd;
    }
    // Lays a status bar of 20 pixels along the bottom of its parent's client.
    static void AtTheBottom(CWnd* bar)
    {
        CRect client;
        bar->GetParent()->GetClientRect(&client);
        bar->MoveWindow(0, client.bottom - 20, client.Width(), 20);
    }
    std::unique_ptr<CDARAVisualManager2007> m_look;
    std::vector<CWnd*> m_windows;
    std::vector<HWND> m_frames;
};

TEST_F(NonClient2007, StatusBarRunsIntoTheBottomBorder)
{
    ASSERT_TRUE(m_look->m_ctrlStatusBarBack.IsValid());
    const int border = CDARAVisualManager2007::GetNcFrameSize(FALSE).cy;
    ASSERT_GT(border, 2);
    enum Kind { kNone, kPlain, kHidden, kForeign, kRibbon, kRibbonBottomFrame };
    const struct {
        const char* name;
        Kind kind;
        bool sideIsStatus, bottomIsStatus;
    } cases[] = {
        {"no status bar", kNone, false, false},
        {"the library's status bar", kPlain, true, true},
        {"a hidden status bar", kHidden, false, false},
        {"another kind of window", kForeign, false, false},
        {"a ribbon status bar", kRibbon, true, true},
        // Covering the bottom border itself, its band starts lower.
        {"a ribbon status bar over the bottom border", kRibbonBottomFrame, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CDARAFrameWnd* frame = Frame();
        std::unique_ptr<CWnd> status;
        if (c.kind == kPlain || c.kind == kHidden) {
            auto* bar = new CDARAStatusBar;
            status.reset(bar);
            ASSERT_TRUE(bar->Create(frame, WS_CHILD | (c.kind == kHidden ? 0 : WS_VISIBLE) | CBRS_BOTTOM));
        } else if (c.kind == kForeign) {
            status = std::make_unique<CWnd>();
            ASSERT_TRUE(status->CreateEx(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), frame, 0xE801));
        } else if (c.kind == kRibbon || c.kind == kRibbonBottomFrame) {
            auto* bar = new CDARARibbonStatusBar;
            status.reset(bar);
            bar->m_bBottomFrame = c.kind == kRibbonBottomFrame;
            ASSERT_TRUE(bar->Create(frame));
        }
        if (status)
            AtTheBottom(status.get());
        m_look->SetFrameActive(frame->GetSafeHwnd(), TRUE);
        NonClientPicture picture(*m_look, frame);
        EXPECT_TRUE(picture.painted);
        const int h = picture.window.Height(), w = picture.window.Width();
        // Beside the status bar, above the bottom border; and the bottom
        // border under it.
        const int side = h - border - 18;
        EXPECT_EQ(c.sideIsStatus ? StatusBack(0) : MainBorder(0), picture.At(1, side));
        EXPECT_EQ(c.bottomIsStatus ? StatusBack(0) : MainBorder(0), picture.At(w / 2, h - 2));
        EXPECT_EQ(c.bottomIsStatus ? kStatusEdge : kSkinEdge, picture.At(w / 2, h - 1));
        // Above the band the frame keeps its border.
        EXPECT_EQ(MainBorder(0), picture.At(1, h - border - 22));
        // The frame goes first: it may keep its bars in its lists.
        frame->DestroyWindow();
    }

    // An inactive frame takes the band's second frame.
    CDARAFrameWnd* frame = Frame();
    CDARAStatusBar bar;
    ASSERT_TRUE(bar.Create(frame));
    AtTheBottom(&bar);
    m_look->SetFrameActive(frame->GetSafeHwnd(), FALSE);
    NonClientPicture picture(*m_look, frame);
    EXPECT_EQ(StatusBack(1), picture.At(picture.window.Width() / 2, picture.window.Height() - 2));
    frame->DestroyWindow();
}

TEST_F(NonClient2007, ARibbonStatusBarsExtendedAreaRunsIntoTheBorderToo)
{
    ASSERT_TRUE(m_look->m_ctrlStatusBarBackExt.IsValid());
    const CSize border = CDARAVisualManager2007::GetNcFrameSize(FALSE);
    // The extended skin (the four-frame bitmap, as the main border's)
    // starts its side margin left of the area and reaches the window's
    // right edge; the rest of the band is the main status skin.
    const int sideMargin = m_look->m_ctrlStatusBarBackExt.GetParams().m_rectSides.left;
    ASSERT_GT(sideMargin, 0);
    for (const BOOL active : {TRUE, FALSE}) {
        SCOPED_TRACE(active ? "active" : "inactive");
        CDARAFrameWnd* frame = Frame();
        auto* bar = new CDARARibbonStatusBar;
        std::unique_ptr<CWnd> owner(bar);
        ASSERT_TRUE(bar->Create(frame));
        AtTheBottom(bar);
        auto* info = new CDARARibbonButton(1, L"");
        bar->AddExtendedElement(info, L"");
        info->m_rect = CRect(120, 2, 150, 18);
        m_look->SetFrameActive(frame->GetSafeHwnd(), active);
        NonClientPicture picture(*m_look, frame);
        ASSERT_TRUE(picture.painted);
        const int frameNo = active ? 0 : 1, bottom = picture.window.Height() - 2;
        // The area moves by what lies right of the bar less the border.
        const int areaLeft = 120 + picture.window.Width() - picture.client.Width() - border.cx;
        EXPECT_EQ(MainBorder(frameNo), picture.At(areaLeft + 10, bottom));
        EXPECT_EQ(MainBorder(frameNo), picture.At(picture.window.Width() - 2, bottom));
        EXPECT_EQ(kSkinEdge, picture.At(areaLeft - sideMargin, bottom));
        EXPECT_EQ(StatusBack(frameNo), picture.At(areaLeft - sideMargin - 2, bottom));
        EXPECT_EQ(StatusBack(frameNo), picture.At(border.cx + 40, bottom));
        frame->DestroyWindow();
    }
}

TEST_F(NonClient2007, DialogBorderOrTheDialogsOwnBackground)
{
    ASSERT_TRUE(m_look->m_ctrlDialogBorder.IsValid());
    ASSERT_TRUE(m_look->m_ctrlMDIChildBorder.IsValid());
    // An empty dialog without a sizing frame.
    CDARADialog dialog(0u);
    ASSERT_TRUE(CreateBlankDialog(dialog, WS_POPUP | WS_CAPTION));
    // A status bar in a dialog is not continued into its border.
    CDARAStatusBar status;
    ASSERT_TRUE(status.Create(&dialog));
    AtTheBottom(&status);

    for (BOOL active : {TRUE, FALSE}) {
        SCOPED_TRACE(active ? "active" : "inactive");
        m_look->SetFrameActive(dialog.GetSafeHwnd(), active);
        NonClientPicture picture(*m_look, &dialog);
        EXPECT_TRUE(picture.painted);
        const int mid = picture.client.CenterPoint().y;
        EXPECT_EQ(kSkinEdge, picture.At(0, mid));
        EXPECT_EQ(DialogBorder(active ? 0 : 1), picture.At(1, mid));
        EXPECT_EQ(DialogBorder(active ? 0 : 1), picture.At(picture.window.Width() / 2, picture.window.Height() - 2));
        // The caption sits on a dialog frame's border height.
        const int captionTop = ::GetSystemMetrics(SM_CYDLGFRAME);
        EXPECT_EQ(Caption(active ? 0 : 1), picture.At(picture.window.Width() / 4, captionTop + 3));
        EXPECT_EQ(kBack, picture.At(picture.client.CenterPoint().x, mid));
    }

    // Without a dialog border in the style: the dialog's background next to
    // the client, the MDI child border's outer line around it.
    m_look->m_ctrlDialogBorder.CleanUp();
    m_look->SetFrameActive(dialog.GetSafeHwnd(), TRUE);
    NonClientPicture plain(*m_look, &dialog);
    const int mid = plain.client.CenterPoint().y;
    EXPECT_EQ(kSkinEdge, plain.At(0, mid));
    EXPECT_EQ(kDialogBack, plain.At(1, mid));
    EXPECT_EQ(kDialogBack, plain.At(plain.window.Width() / 2, plain.window.Height() - 2));
    EXPECT_EQ(kSkinEdge, plain.At(plain.window.Width() / 2, plain.window.Height() - 1));
    status.DestroyWindow();
    dialog.DestroyWindow();
}

TEST_F(NonClient2007, AMaximisedCaptionLeavesTheBorderAlone)
{
    CWnd* normal = Popup(WS_POPUP | WS_CAPTION | WS_THICKFRAME);
    NonClientPicture framed(*m_look, normal);
    const int mid = framed.client.CenterPoint().y;
    ASSERT_EQ(MainBorder(0), framed.At(1, mid));

    CWnd* zoomed = Popup(WS_POPUP | WS_CAPTION | WS_THICKFRAME | WS_MAXIMIZE);
    ASSERT_TRUE(zoomed->IsZoomed());
    NonClientPicture picture(*m_look, zoomed);
    EXPECT_TRUE(picture.painted);
    // The caption is painted over the whole top, the border is not.
    EXPECT_EQ(Caption(0), picture.At(picture.window.Width() / 4, picture.client.top / 2));
    EXPECT_EQ(kBack, picture.At(1, picture.client.CenterPoint().y));
    EXPECT_EQ(kBack, picture.At(picture.window.Width() / 2, picture.window.Height() - 2));
}

TEST_F(NonClient2007, ARibbonCaptionIsLeftToAMaximisedRibbon)
{
    for (BOOL maximised : {FALSE, TRUE}) {
        SCOPED_TRACE(maximised ? "maximised" : "restored");
        CDARAFrameWnd* frame = Frame(WS_OVERLAPPEDWINDOW | (maximised ? WS_MAXIMIZE : 0));
        ASSERT_EQ(maximised, frame->IsZoomed());
        CDARARibbonBar ribbon;
        ASSERT_TRUE(ribbon.Create(frame));
        ribbon.m_bReplaceFrameCaption = TRUE;
        frame->m_pRibbonBar = &ribbon;
        ASSERT_EQ(&ribbon, CDARAVisualManager2007::GetCaptionRibbonBar(frame));
        ASSERT_TRUE(ribbon.IsWindowVisible());
        NonClientPicture picture(*m_look, frame);
        EXPECT_TRUE(picture.painted);
        const int width = picture.window.Width(), height = picture.window.Height();
        if (maximised) {
            // Nothing at all: the ribbon draws its own caption.
            EXPECT_EQ(width * height, picture.canvas->CountColor(RECT{0, 0, width, height}, kBack));
        } else {
            // The caption strip in the caption skin, the small border below.
            EXPECT_EQ(Caption(0), picture.At(width / 4, 1));
            EXPECT_EQ(MainBorder(0), picture.At(1, picture.client.CenterPoint().y));
        }
        frame->DestroyWindow();
    }
}

TEST_F(NonClient2007, TheMDIClientAreaIsErasedThroughTheLook)
{
    m_look.reset();
    const LookRestorer restoreLook(RUNTIME_CLASS(CDARAVisualManager2007));
    auto* frame = new CDARAMDIFrameWnd;
    ASSERT_TRUE(frame->Create(nullptr, L"mdi", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, CRect(0, 0, 300, 200)));
    CWnd& client = frame->GetClientArea();
    ASSERT_TRUE(client.GetSafeHwnd() != nullptr);
    for (int bits : {32, 8}) {
        SCOPED_TRACE(bits);
        DARAGlobals().m_nBitsPerPixel = bits;
        DibCanvas canvas(40, 40, kBack);
        client.SendMessage(WM_ERASEBKGND, reinterpret_cast<WPARAM>(canvas.Dc()));
        // The style's client area colour; without a usable style, the
        // system's own erasing.
        const COLORREF area = RGB(90, 100, 110);
        if (bits == 32)
            EXPECT_EQ(area, canvas.Pixel(20, 20));
        else
            EXPECT_NE(area, canvas.Pixel(20, 20));
    }
    frame->DestroyWindow();
}

}  // namespace
