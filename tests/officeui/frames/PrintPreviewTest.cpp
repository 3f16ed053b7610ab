// Print preview in the library's look: the toolbar made in the preview bar
// from the library's resource, kept as wide as the frame, the pages button
// following the pages shown, and the page numbers shown only when the
// page description is a sound format.
#include "FrameBars.h"

#include "officeui/frames/DARAPrintPreviewView.h"
#include "officeui/ribbon/DARARibbonBar.h"
#include "officeui/ribbon/DARARibbonButton.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using frametest::FrameBarsTest;

namespace {

// The view being previewed: five pages, measured on a metafile DC in place
// of a printer; it notes every page it is asked to print.
class FivePageView : public CView {
public:
    // Pure virtual in CView, so it has to be there; the pages go through OnPrint.
    void OnDraw(CDC*) override {}
    // Fills in the print information directly instead of calling DoPreparePrinting, so no printer
    // is needed. The metafile DC has neither a file nor a reference device: it stays in memory and
    // measures like the display. Returning false without a DC makes the preview fail to start.
    BOOL OnPreparePrinting(CPrintInfo* info) override
    {
        info->SetMaxPage(5);
        info->m_pPD->m_pd.hDC = ::CreateEnhMetaFileW(nullptr, nullptr, nullptr, nullptr);
        return info->m_pPD->m_pd.hDC != nullptr;
    }
    void OnPrint(CDC* dc, CPrintInfo* info) override
    {
        // Pages are kept in the order they are asked for and repeats are not removed, so a page
        // drawn twice shows up in the comparison.
        m_printed.push_back(info->m_nCurPage);
        m_printedOnDC = dc && dc->m_hAttribDC != nullptr;
    }
    std::vector<UINT> m_printed;
    BOOL m_printedOnDC = FALSE;
};

// A dialog template of no controls, standing in for the platform's preview bar.
std::vector<WORD> EmptyBarTemplate()
{
    // The words follow the DLGTEMPLATE layout: style, extended style, a control count of 0,
    // position 0,0 and size 200 by 16, then an empty menu, class and title. DS_CONTROL fits the
    // dialog for use as a child, and as DS_SETFONT is absent no font data follows.
    std::vector<WORD> t = {LOWORD(WS_CHILD | DS_CONTROL), HIWORD(WS_CHILD | DS_CONTROL), 0, 0, 0, 0, 0, 200, 16,
                           0, 0, 0};
    return t;
}

class PreviewFrame : public CDARAFrameWnd {
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // Notes the text a message brings before the frame handles it. CString copies the text, so
        // it can be read after the sender's buffer is gone; messages without text are not noted.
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
        // Static, so the template is built once and shared by the tests of this fixture.
        static std::vector<WORD> bar = EmptyBarTemplate();
        previewBar = new CDialogBar;
        ASSERT_TRUE(previewBar->CreateDlgIndirect(reinterpret_cast<LPCDLGTEMPLATEW>(bar.data()), frame));
        view = new CDARAPrintPreviewView;  // deletes itself with its window
        // Must be set before Create, because the view makes its own toolbar inside this bar while
        // it is being created.
        view->m_pToolBar = previewBar;
        ASSERT_TRUE(view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 100), frame,
                                 AFX_IDW_PANE_FIRST));
    }
    void TearDown() override
    {
        // The view goes down with the frame, so it first lets go of the bar, which belongs to the
        // fixture. The bar object is deleted last, when its window has already gone with the
        // frame.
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
    // The one-page picture is kept as image 2 even though its button was removed, since the pages
    // button switches between images 1 and 2.
    EXPECT_EQ(2, view->m_iOnePageImage);
    // Loaded locked: its own images and sizes, out of the customization.
    EXPECT_TRUE(toolbar.HasLockedSizes());
    EXPECT_EQ(4, toolbar.GetLockedImages().GetCount());
    CDARAToolbarButton* print = toolbar.GetButton(toolbar.CommandToIndex(AFX_ID_PREVIEW_PRINT));
    CDARAToolbarButton* close = toolbar.GetButton(toolbar.CommandToIndex(AFX_ID_PREVIEW_CLOSE));
    ASSERT_TRUE(print && close);
    EXPECT_TRUE(print->m_bText && print->m_bImage);
    EXPECT_TRUE(close->m_bText && !close->m_bImage);

    EXPECT_EQ(ClientWidth(), Width(&toolbar));
    EXPECT_EQ(ClientWidth(), Width(previewBar));
    // Both are resized: the frame gives the new width, and the view's own size change gives it the
    // chance to fit the toolbar.
    frame->SetWindowPos(nullptr, 0, 0, 640, 350, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    view->SetWindowPos(nullptr, 0, 0, 640, 300, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_EQ(ClientWidth(), Width(&toolbar)) << "the toolbar follows the frame's width";
    // The frame began 500 wide, so this proves it really grew; without it the widths could agree
    // just because nothing had changed.
    EXPECT_GT(ClientWidth(), 600);
}

TEST_F(PrintPreviewTest, PagesButtonShowsWhatThePagesCommandGives)
{
    CDARAToolbarButton* pages = view->m_wndToolBar.GetButton(view->m_iPagesButton);
    ASSERT_NE(nullptr, pages);
    CPrintInfo info;
    info.SetMaxPage(9);
    // The view is lent a local object. The pointer is set back to null at the end, so the view
    // does not keep it after the test.
    view->m_pPreviewInfo = &info;
    const struct {
        UINT pages;
        // One page gives image 2 and two pages give image 1; the third case goes back to one page,
        // to check the change in both directions.
        int image;
    } cases[] = {{1, 2}, {2, 1}, {1, 2}};
    for (const auto& c : cases) {
        view->m_nPages = c.pages;
        CCmdUI ui;
        ui.m_nID = AFX_ID_PREVIEW_NUMPAGE;
        // Runs the command update by hand, as the idle loop would, for the pages command only.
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
    // The description holds two formats split by a line break, the first for one page and the
    // second for a spread. Page 3 with 2 shown gives "Pages 3-4", but page 9 of 9 has no partner
    // and uses the first. A format is refused if its conversions do not match the numbers passed:
    // %s would take a number for a pointer, and a second %u would read a value that was not given.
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
        {"no description", L"", 3, 1, nullptr},
    };
    for (const auto& c : cases) {
        // Emptied for each case, so a text left from the case before cannot satisfy the check.
        frame->m_messages.clear();
        info.m_strPageDesc = c.format;
        view->OnDisplayPageNumber(c.page, c.shown);
        if (c.expected) {
            ASSERT_EQ(1u, frame->m_messages.size()) << c.name;
            EXPECT_EQ(CString(c.expected), frame->m_messages[0]) << c.name;
        } else {
            // A refused format sends no text at all, not an empty one.
            EXPECT_TRUE(frame->m_messages.empty()) << c.name;
        }
    }
    view->m_pPreviewInfo = nullptr;
}

TEST_F(PrintPreviewTest, PagesAreNumberedAndDrawnAsTheCommandsTurnThem)
{
    FivePageView printed;
    // The preview lets go of the printed view before that view goes.
    struct Detach {
        CDARAPrintPreviewView* preview;
        // Runs on an early return from a failed ASSERT too. As detach is declared after printed,
        // it is destroyed first, and the preview drops its pointer while the view still exists.
        ~Detach() { preview->m_pPrintView = nullptr; }
    } detach{view};
    ASSERT_TRUE(view->SetPrintView(&printed));
    // Set before the first page is shown, so that the first step is already numbered with this
    // text.
    view->m_pPreviewInfo->m_strPageDesc = L"Page %u\nPages %u-%u\n";
    CDARAToolbarButton* pages = view->m_wndToolBar.GetButton(view->m_iPagesButton);
    ASSERT_NE(nullptr, pages);
    // The steps build on one another and their order matters. The pages command switches between
    // one and two pages, and next advances by one page even in a spread: 2-3 becomes 3-4. On page
    // 5 alone, asking for two pages shows only page 5, yet the button has changed to image 1;
    // going back then gives the spread 4-5.
    const struct {
        UINT command;  // 0: the page shown first
        LPCWSTR text;  // null: nothing new is shown (the command is disabled)
        std::vector<UINT> drawn;
        int pagesImage;
    } steps[] = {
        {0, L"Page 1", {1}, 2},
        {AFX_ID_PREVIEW_NEXT, L"Page 2", {2}, 2},
        {AFX_ID_PREVIEW_NUMPAGE, L"Pages 2-3", {2, 3}, 1},
        {AFX_ID_PREVIEW_NEXT, L"Pages 3-4", {3, 4}, 1},
        {AFX_ID_PREVIEW_NEXT, L"Pages 4-5", {4, 5}, 1},
        // The last page shows: no next page.
        {AFX_ID_PREVIEW_NEXT, nullptr, {4, 5}, 1},
        {AFX_ID_PREVIEW_NUMPAGE, L"Page 4", {4}, 2},
        {AFX_ID_PREVIEW_NEXT, L"Page 5", {5}, 2},
        {AFX_ID_PREVIEW_NEXT, nullptr, {5}, 2},
        // The last page has no page after it to make a spread.
        {AFX_ID_PREVIEW_NUMPAGE, L"Page 5", {5}, 1},
        {AFX_ID_PREVIEW_PREV, L"Pages 4-5", {4, 5}, 1},
    };
    for (const auto& s : steps) {
        frame->m_messages.clear();
        if (s.command)
            view->SendMessage(WM_COMMAND, s.command, 0);
        else
            view->SetCurrentPage(1, TRUE);
        CCmdUI ui;
        ui.m_nID = AFX_ID_PREVIEW_NUMPAGE;
        // The button's picture changes only with the command update, so it is run before the image
        // is compared.
        view->OnCmdMsg(AFX_ID_PREVIEW_NUMPAGE, CN_UPDATE_COMMAND_UI, &ui, nullptr);
        const std::wstring name = s.text ? s.text : L"(disabled)";
        if (s.text) {
            ASSERT_FALSE(frame->m_messages.empty()) << name;
            // A step may send more than one text; the last is the one left showing.
            EXPECT_EQ(CString(s.text), frame->m_messages.back());
        } else {
            EXPECT_TRUE(frame->m_messages.empty()) << name;
        }
        EXPECT_EQ(s.pagesImage, pages->GetImage()) << name;
        // Cleared right before the forced repaint, so pages drawn while the command ran are not
        // counted. RDW_UPDATENOW paints before the call returns.
        printed.m_printed.clear();
        view->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        EXPECT_EQ(s.drawn, printed.m_printed) << name;
        EXPECT_TRUE(printed.m_printedOnDC) << name;
    }
}

TEST_F(PrintPreviewTest, WithARibbonThePreviewUsesItsPagesButton)
{
    // Owned by the test, so the ribbon is gone before TearDown destroys the frame.
    auto owned = std::make_unique<CDARARibbonBar>();
    CDARARibbonBar* ribbon = owned.get();
    ASSERT_TRUE(ribbon->Create(frame));
    // A second view beside the one from SetUp, which was created before there was a ribbon; it
    // therefore needs an id of its own.
    auto* ribbonView = new CDARAPrintPreviewView;  // deletes itself with its window
    ribbonView->m_pToolBar = previewBar;
    ASSERT_TRUE(ribbonView->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 100), frame,
                                   AFX_IDW_PANE_FIRST + 1));
    EXPECT_EQ(nullptr, ribbonView->m_wndToolBar.GetSafeHwnd()) << "no toolbar beside a ribbon";
    EXPECT_TRUE(ribbon->IsPrintPreviewMode());
    CPrintInfo info;
    info.SetMaxPage(9);
    ribbonView->m_pPreviewInfo = &info;
    auto* pages = dynamic_cast<CDARARibbonButton*>(ribbon->FindByID(AFX_ID_PREVIEW_NUMPAGE, FALSE));
    ASSERT_NE(nullptr, pages);
    // The picture stands for the count shown, large image 5 for one page and 4 for two, while the
    // key is the other count: "2" while one page is shown.
    const struct {
        UINT shown;
        int image;
        LPCWSTR keys;
    } cases[] = {{1, 5, L"2"}, {2, 4, L"1"}, {1, 5, L"2"}};
    for (const auto& c : cases) {
        ribbonView->m_nPages = c.shown;
        CCmdUI ui;
        ui.m_nID = AFX_ID_PREVIEW_NUMPAGE;
        ribbonView->OnCmdMsg(AFX_ID_PREVIEW_NUMPAGE, CN_UPDATE_COMMAND_UI, &ui, nullptr);
        EXPECT_EQ(c.image, pages->m_nLargeImageIndex) << c.shown << " page(s)";
        EXPECT_EQ(CString(c.keys), pages->m_strKeys) << c.shown << " page(s)";
    }
    // The shared bar and the local print information are taken back before the window is
    // destroyed. The view deletes itself then, so afterwards only the ribbon can be asked.
    ribbonView->m_pToolBar = nullptr;
    ribbonView->m_pPreviewInfo = nullptr;
    ribbonView->DestroyWindow();
    EXPECT_FALSE(ribbon->IsPrintPreviewMode()) << "the ribbon leaves the preview with the view";
}
