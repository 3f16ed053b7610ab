// Print preview: the preview takes the frame's pane and bars, shows the
// pages as the view prints them, counts and turns pages, and gives
// everything back when closed. Printing itself goes through the print seam.
#include "UiHarness.h"
#include "UiTestApp.h"

#include "classlib/PreviewView.h"

#include <gtest/gtest.h>

namespace {

const COLORREF kInk = RGB(200, 0, 0);

// Prints three pages, each a block of ink in its upper left quarter; the
// "printer" is a memory DC of 850 x 1100 pixels.
class CPagesView : public CView {
public:
    void OnDraw(CDC*) override {}
    BOOL OnPreparePrinting(CPrintInfo* info) override
    {
        info->SetMaxPage(3);
        HDC screen = ::GetDC(nullptr);
        HDC printer = ::CreateCompatibleDC(screen);
        if (m_paper)
            ::DeleteObject(m_paper);
        m_paper = ::CreateCompatibleBitmap(screen, 850, 1100);
        ::SelectObject(printer, m_paper);
        ::ReleaseDC(nullptr, screen);
        info->m_pPD->m_pd.hDC = printer;
        return TRUE;
    }
    void OnPrint(CDC* dc, CPrintInfo* info) override
    {
        m_printed.push_back(info->m_nCurPage);
        CRect page = info->m_rectDraw;
        dc->FillSolidRect(CRect(0, 0, page.Width() / 2, page.Height() / 2), kInk);
    }
    ~CPagesView() override
    {
        if (m_paper)
            ::DeleteObject(m_paper);
    }
    std::vector<UINT> m_printed;
    HBITMAP m_paper = nullptr;
};

class RecordingPrinter : public GwPrintSeam {
public:
    int StartDoc(HDC, const DOCINFOW*) override { m_calls.push_back("doc"); return 1; }
    int StartPage(HDC) override { m_calls.push_back("page"); return 1; }
    int EndPage(HDC) override { return 1; }
    int EndDoc(HDC) override { m_calls.push_back("end"); return 1; }
    int AbortDoc(HDC) override { m_calls.push_back("abort"); return 1; }
    std::vector<std::string> m_calls;
};

}  // namespace

TEST(PrintPreview, ShowsPagesAndGivesThePaneBackWhenClosed)
{
    CUiTestApp::EnsureStarted();
    auto* frame = new CFrameWnd;
    ASSERT_TRUE(frame->Create(nullptr, L"preview", WS_OVERLAPPEDWINDOW, CRect(0, 0, 500, 400)));
    static const UINT indicators[] = { ID_SEPARATOR };
    CStatusBar status;
    ASSERT_TRUE(status.Create(frame));
    status.SetIndicators(indicators, 1);
    auto* view = new CPagesView;
    ASSERT_TRUE(view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), frame, AFX_IDW_PANE_FIRST));
    frame->SetActiveView(view);
    frame->RecalcLayout();

    ASSERT_TRUE(AfxDoPrintPreview(view, new CPrintPreviewState));
    auto* preview = dynamic_cast<CPreviewView*>(frame->GetActiveView());
    ASSERT_NE(nullptr, preview);
    EXPECT_EQ(AFX_IDW_PANE_FIRST, preview->GetDlgCtrlID());
    EXPECT_EQ(AFX_IDW_PANE_SAVE, view->GetDlgCtrlID()) << "the view steps aside";
    EXPECT_FALSE(view->IsWindowVisible());
    EXPECT_EQ(0u, status.GetStyle() & WS_VISIBLE) << "the frame's bars are hidden";
    EXPECT_NE(nullptr, frame->GetDescendantWindow(AFX_IDW_PREVIEW_BAR));
    EXPECT_EQ(1u, preview->m_nCurrentPage);

    // The page drawn on the screen as printed: ink in the paper's first quarter.
    CRect client;
    preview->GetClientRect(&client);
    uitest::DibCanvas canvas(client.Width(), client.Height());
    CDC dc;
    dc.Attach(canvas.Dc());
    preview->OnDraw(&dc);
    dc.Detach();
    canvas.SavePng(L"classlib-preview");
    RECT ink = canvas.BoundsOfColor(kInk);
    EXPECT_GT(ink.right - ink.left, 10);
    RECT paper = canvas.BoundsOfColor(RGB(255, 255, 255));
    EXPECT_NEAR((paper.right - paper.left) / 2.0, ink.right - ink.left, 2.0) << "half the paper's width";

    // Page descriptions follow the spread shown.
    preview->OnDisplayPageNumber(1, 1);
    EXPECT_EQ(CString(L"Page 1"), status.GetPaneText(0));
    frame->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_NUMPAGE);
    EXPECT_EQ(2u, preview->m_nPages);
    EXPECT_EQ(CString(L"Pages 1-2"), status.GetPaneText(0));
    frame->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_NEXT);
    EXPECT_EQ(2u, preview->m_nCurrentPage);
    frame->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_NEXT);
    EXPECT_EQ(2u, preview->m_nCurrentPage) << "pages 2-3 are the last spread";

    // Closing gives everything back.
    frame->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_CLOSE);
    EXPECT_EQ(view, frame->GetActiveView());
    EXPECT_EQ(AFX_IDW_PANE_FIRST, view->GetDlgCtrlID());
    EXPECT_NE(0u, status.GetStyle() & WS_VISIBLE);
    EXPECT_EQ(nullptr, frame->GetDescendantWindow(AFX_IDW_PREVIEW_BAR));

    // Printing the same view goes page by page through the print seam.
    RecordingPrinter printer;
    GwPrintSeam* old = GwSetPrintSeam(&printer);
    CPrintInfo info;
    ASSERT_TRUE(view->OnPreparePrinting(&info));
    CDC printerDc;
    printerDc.Attach(info.m_pPD->m_pd.hDC);
    info.m_pPD->m_pd.hDC = nullptr;
    view->m_printed.clear();
    EXPECT_TRUE(view->PrintPages(&printerDc, &info));
    GwSetPrintSeam(old);
    EXPECT_EQ((std::vector<UINT>{ 1, 2, 3 }), view->m_printed);
    EXPECT_EQ((std::vector<std::string>{ "doc", "page", "page", "page", "end" }), printer.m_calls);
    frame->DestroyWindow();
}
