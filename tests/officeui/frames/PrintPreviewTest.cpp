// Print preview in the library's look: the toolbar made in the preview bar
// from the library's resource, kept as wide as the frame, the pages button
// following the pages shown, and the page numbers shown only when the
// page description is a sound format.
#include "FrameBars.h"

#include "officeui/frames/DARAPrintPreviewView.h"

#include <gtest/gtest.h>

#include <vector>

using frametest::FrameBarsTest;

namespace {

// A dialog template of no controls, standing in for the platform's preview bar.
std::vector<WORD> EmptyBarTemplate()
{
    std::vector<WORD> t = {LOWORD(WS_CHILD | DS_CONTROL), HIWORD(WS_CHILD | DS_CONTROL), 0, 0, 0, 0, 0, 200, 16,
                           0, 0, 0};
    return t;
}

class PreviewFrame : public CDARAFrameWnd {
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == 0x0362 && lParam)
            m_messages.emplace_back(reinterpret_cast<LPCWSTR>(lParam));
        return CDARAFrameWnd::WindowProc(message, wParam, lParam);
    }
    std::vector<CString> m_messages;
};

class PrintPreviewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        frame = new PreviewFrame;  // deletes itself with its window
        ASSERT_TRUE(frame->Create(nullptr, L"preview", WS_POPUP | WS_CLIPCHILDREN, CRect(20, 20, 520, 370)));
        frame->ShowWindow(SW_SHOWNOACTIVATE);
        static std::vector<WORD> bar = EmptyBarTemplate();
        previewBar = new CDialogBar;
        ASSERT_TRUE(previewBar->CreateDlgIndirect(reinterpret_cast<LPCDLGTEMPLATEW>(bar.data()), frame));
        view = new CDARAPrintPreviewView;  // deletes itself with its window
        view->m_pToolBar = previewBar;
        ASSERT_TRUE(view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 100), frame,
                                 AFX_IDW_PANE_FIRST));
    }
    void TearDown() override
    {
        view->m_pToolBar = nullptr;
        if (frame->GetSafeHwnd())
            frame->DestroyWindow();
        delete previewBar;
    }
    int Width(CWnd* wnd)
    {
        CRect rect;
        wnd->GetWindowRect(&rect);
        return rect.Width();
    }
    int ClientWidth()
    {
        CRect rect;
        frame->GetClientRect(&rect);
        return rect.Width();
    }

    PreviewFrame* frame = nullptr;
    CDialogBar* previewBar = nullptr;
    CDARAPrintPreviewView* view = nullptr;
};

}  // namespace

TEST_F(PrintPreviewTest, ToolbarComesFromTheLibraryAndSpansTheFrame)
{
    CDARAPrintPreviewToolBar& toolbar = view->m_wndToolBar;
    ASSERT_NE(nullptr, toolbar.GetSafeHwnd());
    EXPECT_EQ(previewBar, toolbar.GetParent());
    ASSERT_EQ(3, toolbar.GetCount()) << "print, pages and close; the one-page picture's button is gone";
    EXPECT_EQ(-1, toolbar.CommandToIndex(CDARAPrintPreviewView::kOnePageCommand));
    EXPECT_EQ(1, view->m_iPagesButton);
    EXPECT_EQ(1, view->m_iTwoPageImage);
    EXPECT_EQ(2, view->m_iOnePageImage);
    CDARAToolbarButton* print = toolbar.GetButton(toolbar.CommandToIndex(AFX_ID_PREVIEW_PRINT));
    CDARAToolbarButton* close = toolbar.GetButton(toolbar.CommandToIndex(AFX_ID_PREVIEW_CLOSE));
    ASSERT_TRUE(print && close);
    EXPECT_TRUE(print->m_bText && print->m_bImage);
    EXPECT_TRUE(close->m_bText && !close->m_bImage);

    EXPECT_EQ(ClientWidth(), Width(&toolbar));
    EXPECT_EQ(ClientWidth(), Width(previewBar));
    frame->SetWindowPos(nullptr, 0, 0, 640, 350, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    view->SetWindowPos(nullptr, 0, 0, 640, 300, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_EQ(ClientWidth(), Width(&toolbar)) << "the toolbar follows the frame's width";
    EXPECT_GT(ClientWidth(), 600);
}

TEST_F(PrintPreviewTest, PagesButtonShowsWhatThePagesCommandGives)
{
    CDARAToolbarButton* pages = view->m_wndToolBar.GetButton(view->m_iPagesButton);
    ASSERT_NE(nullptr, pages);
    CPrintInfo info;
    info.SetMaxPage(9);
    view->m_pPreviewInfo = &info;
    const struct {
        UINT pages;
        int image;
    } cases[] = {{1, 2}, {2, 1}, {1, 2}};
    for (const auto& c : cases) {
        view->m_nPages = c.pages;
        CCmdUI ui;
        ui.m_nID = AFX_ID_PREVIEW_NUMPAGE;
        view->OnCmdMsg(AFX_ID_PREVIEW_NUMPAGE, CN_UPDATE_COMMAND_UI, &ui, nullptr);
        EXPECT_EQ(c.image, pages->GetImage()) << c.pages << " page(s)";
    }
    view->m_pPreviewInfo = nullptr;
}

TEST_F(PrintPreviewTest, PageNumbersNeedASoundDescription)
{
    CPrintInfo info;
    info.SetMaxPage(9);
    view->m_pPreviewInfo = &info;
    const struct {
        const char* name;
        LPCWSTR format;
        UINT page;
        UINT shown;
        LPCWSTR expected;  // null: nothing shown
    } cases[] = {
        {"one page", L"Page %u\nPages %u-%u\n", 3, 1, L"Page 3"},
        {"a spread", L"Page %u\nPages %u-%u\n", 3, 2, L"Pages 3-4"},
        {"the last page alone", L"Page %u\nPages %u-%u\n", 9, 2, L"Page 9"},
        {"a string conversion", L"Page %s\nPages %u-%u\n", 3, 1, nullptr},
        {"too many numbers", L"Page %u %u\n", 3, 1, nullptr},
        {"no spread text", L"Page %u\n", 3, 2, nullptr},
    };
    for (const auto& c : cases) {
        frame->m_messages.clear();
        info.m_strPageDesc = c.format;
        view->OnDisplayPageNumber(c.page, c.shown);
        if (c.expected) {
            ASSERT_EQ(1u, frame->m_messages.size()) << c.name;
            EXPECT_EQ(CString(c.expected), frame->m_messages[0]) << c.name;
        } else {
            EXPECT_TRUE(frame->m_messages.empty()) << c.name;
        }
    }
    view->m_pPreviewInfo = nullptr;
}
