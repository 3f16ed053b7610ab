// The ribbon through a frame's print preview: the preview category that the
// first layout makes stays hidden and out of the application's way until a
// preview opens, stands alone on the ribbon while it lasts, and gives the
// categories back when it closes. Also the bar's answers to system colour
// and metric changes.
#include "RibbonFixtures.h"

#include "UiHarness.h"
#include "classlib/PreviewView.h"
#include "officeui/foundation/DARAGlobals.h"
#include "officeui/foundation/DARAVisualManager.h"
#include "officeui/frames/DARAPrintPreviewView.h"

#include <memory>
#include <vector>

namespace {

// Three pages measured on a metafile DC in place of a printer.
class PagesView : public CView {
public:
    void OnDraw(CDC*) override {}
    BOOL OnPreparePrinting(CPrintInfo* info) override
    {
        info->SetMaxPage(3);
        info->m_pPD->m_pd.hDC = ::CreateEnhMetaFileW(nullptr, nullptr, nullptr, nullptr);
        return info->m_pPD->m_pd.hDC != nullptr;
    }
};

// A frame with a view and a ribbon of two ordinary categories and a
// context category, laid out once.
class RibbonPreviewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        frame = new CDARAFrameWnd;  // deletes itself with its window
        ASSERT_TRUE(frame->Create(nullptr, L"ribbon preview", WS_POPUP | WS_CLIPCHILDREN, CRect(0, 0, 640, 480)));
        bar = std::make_unique<CDARARibbonBar>(FALSE);
        ASSERT_TRUE(bar->Create(frame));
        view = new PagesView;  // deletes itself with its window
        ASSERT_TRUE(view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), frame,
                                 AFX_IDW_PANE_FIRST));
        frame->SetActiveView(view);
        home = bar->AddCategory(L"Home", 0, 0);
        home->AddPanel(L"Edit")->Add(new CDARARibbonButton(9201, L"Undo"));
        insert = bar->AddCategory(L"Insert", 0, 0);
        insert->AddPanel(L"Pictures")->Add(new CDARARibbonButton(9202, L"Picture"));
        design = bar->AddContextCategory(L"Design", L"Table Tools", 5, RGB(0, 128, 0), 0, 0);
        design->AddPanel(L"Styles")->Add(new CDARARibbonButton(9203, L"Shading"));
        frame->ShowWindow(SW_SHOWNA);
        frame->RecalcLayout();
    }
    void TearDown() override
    {
        if (frame && frame->GetSafeHwnd())
            frame->DestroyWindow();
        bar.reset();
    }
    // The categories that show a tab, in tab order.
    std::vector<CDARARibbonCategory*> Tabs() const
    {
        std::vector<CDARARibbonCategory*> tabs;
        for (INT_PTR i = 0; i < bar->m_arCategories.GetSize(); ++i)
            if (bar->m_arCategories[i]->IsVisible() && !bar->m_arCategories[i]->GetTabRect().IsRectEmpty())
                tabs.push_back(bar->m_arCategories[i]);
        return tabs;
    }
    CDARARibbonCategory* PreviewCategory() const
    {
        CDARABaseRibbonElement* close = bar->FindByID(AFX_ID_PREVIEW_CLOSE, FALSE, TRUE);
        return close ? close->m_pParent : nullptr;
    }

    CDARAFrameWnd* frame = nullptr;
    std::unique_ptr<CDARARibbonBar> bar;
    PagesView* view = nullptr;
    CDARARibbonCategory *home = nullptr, *insert = nullptr, *design = nullptr;
};

}  // namespace

TEST_F(RibbonPreviewTest, TheLayoutMakesTheCategoryHiddenAndLastOutOfTheApplicationsWay)
{
    CDARARibbonCategory* preview = PreviewCategory();
    ASSERT_NE(nullptr, preview) << "made by the first layout";
    EXPECT_FALSE(preview->IsVisible());
    EXPECT_FALSE(preview->IsActive());
    EXPECT_EQ(nullptr, bar->FindByID(AFX_ID_PREVIEW_CLOSE, TRUE, TRUE)) << "not among the visible elements";
    EXPECT_EQ(home, bar->GetActiveCategory());
    EXPECT_EQ(2, bar->GetVisibleCategoryCount());
    EXPECT_EQ((std::vector<CDARARibbonCategory*>{home, insert}), Tabs());
    // The application's categories keep their indexes, also those it adds
    // after the first layout, and an index past them is refused.
    EXPECT_EQ(0, bar->GetCategoryIndex(home));
    EXPECT_EQ(2, bar->GetCategoryIndex(design));
    CDARARibbonCategory* view2 = bar->AddCategory(L"View", 0, 0);
    EXPECT_EQ(3, bar->GetCategoryIndex(view2));
    CDARARibbonCategory* first = bar->AddCategory(L"File", 0, 0, CSize(16, 16), CSize(32, 32), 0);
    EXPECT_EQ(0, bar->GetCategoryIndex(first));
    EXPECT_EQ(nullptr, bar->AddCategory(L"Far", 0, 0, CSize(16, 16), CSize(32, 32), 6));
    // Reached through the preview mode alone, never by an index.
    EXPECT_EQ(5, bar->GetCategoryCount());
    EXPECT_EQ(-1, bar->GetCategoryIndex(preview));
    EXPECT_EQ(nullptr, bar->GetCategory(5));
    EXPECT_FALSE(bar->RemoveCategory(5));
    EXPECT_EQ(preview, bar->m_arCategories[bar->m_arCategories.GetSize() - 1]);
    bar->UpdatePositionRecord();
    EXPECT_EQ(preview, PreviewCategory()) << "made once";
    EXPECT_EQ((std::vector<CDARARibbonCategory*>{first, home, insert, view2}), Tabs());
}

TEST_F(RibbonPreviewTest, ARibbonWithoutCategoriesYetDoesNotTakeThePreviewCategoryAsActive)
{
    auto other = std::make_unique<CDARARibbonBar>(FALSE);
    CDARAFrameWnd* second = new CDARAFrameWnd;  // deletes itself with its window
    ASSERT_TRUE(second->Create(nullptr, L"empty ribbon", WS_POPUP, CRect(0, 0, 400, 300)));
    ASSERT_TRUE(other->Create(second));
    second->RecalcLayout();
    EXPECT_EQ(nullptr, other->GetActiveCategory());
    CDARARibbonCategory* own = other->AddCategory(L"Home", 0, 0);
    EXPECT_EQ(own, other->GetActiveCategory()) << "the first of its own is active";
    EXPECT_EQ(0, other->GetCategoryIndex(own));
    // A context category first of its own is hidden and so not active.
    auto third = std::make_unique<CDARARibbonBar>(FALSE);
    CDARAFrameWnd* thirdFrame = new CDARAFrameWnd;
    ASSERT_TRUE(thirdFrame->Create(nullptr, L"context ribbon", WS_POPUP, CRect(0, 0, 400, 300)));
    ASSERT_TRUE(third->Create(thirdFrame));
    thirdFrame->RecalcLayout();
    third->AddContextCategory(L"Design", L"Tools", 7, RGB(0, 0, 255), 0, 0);
    EXPECT_EQ(nullptr, third->GetActiveCategory());
    second->DestroyWindow();
    thirdFrame->DestroyWindow();
}

TEST_F(RibbonPreviewTest, TheFramesPreviewShowsTheCategoryAloneAndClosingGivesTheRibbonBack)
{
    ASSERT_TRUE(bar->SetActiveCategory(insert));
    ASSERT_TRUE(AfxDoPrintPreview(view, new CPrintPreviewState, RUNTIME_CLASS(CDARAPrintPreviewView)));
    ASSERT_TRUE(bar->IsPrintPreviewMode());
    EXPECT_TRUE(bar->IsWindowVisible()) << "the ribbon stays through the preview";
    CDARARibbonCategory* preview = bar->GetActiveCategory();
    ASSERT_NE(nullptr, preview);
    EXPECT_EQ(PreviewCategory(), preview);
    EXPECT_STREQ(L"Print Preview", (LPCTSTR)preview->m_strName);
    EXPECT_EQ((std::vector<CDARARibbonCategory*>{preview}), Tabs());
    EXPECT_FALSE(preview->m_rect.IsRectEmpty()) << "its panels are laid out";
    // Print; zoom in, zoom out and pages; next, previous, a line and close.
    const std::vector<std::vector<UINT>> panels{
        {AFX_ID_PREVIEW_PRINT},
        {AFX_ID_PREVIEW_ZOOMIN, AFX_ID_PREVIEW_ZOOMOUT, AFX_ID_PREVIEW_NUMPAGE},
        {AFX_ID_PREVIEW_NEXT, AFX_ID_PREVIEW_PREV, 0, AFX_ID_PREVIEW_CLOSE}};
    ASSERT_EQ(3, preview->GetPanelCount());
    for (int p = 0; p < 3; ++p) {
        std::vector<UINT> ids;
        for (int i = 0; i < preview->GetPanel(p)->GetCount(); ++i)
            ids.push_back(preview->GetPanel(p)->GetElement(i)->GetID());
        EXPECT_EQ(panels[p], ids) << p;
    }
    // The pages button is as wide as the longer of its two names.
    CString pages = bar->FindByID(AFX_ID_PREVIEW_NUMPAGE, FALSE, TRUE)->m_strText;
    for (UINT id : {(UINT)AFX_IDS_ONEPAGE, (UINT)AFX_IDS_TWOPAGE}) {
        CString name = AfxLoadFrameworkString(id);
        name.Remove(L'&');
        EXPECT_GE(pages.GetLength(), name.GetLength()) << (LPCTSTR)name;
        EXPECT_EQ(-1, pages.Find(L'&'));
    }
    // The bar's own paint, into a picture to look at.
    CRect client;
    bar->GetClientRect(&client);
    uitest::DibCanvas canvas(client.Width(), client.Height());
    {
        CDC dc;
        dc.Attach(canvas.Dc());
        bar->OnFillBackground(&dc, client);
        bar->OnDrawBar(&dc, client);
        dc.Detach();
    }
    canvas.SavePng(L"ribbon_print_preview");

    frame->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_CLOSE);
    EXPECT_FALSE(bar->IsPrintPreviewMode());
    EXPECT_EQ(view, frame->GetActiveView());
    EXPECT_EQ(insert, bar->GetActiveCategory()) << "the category active before the preview";
    EXPECT_EQ((std::vector<CDARARibbonCategory*>{home, insert}), Tabs());
    EXPECT_FALSE(preview->IsVisible());
    EXPECT_FALSE(design->IsVisible()) << "a context hidden before stays hidden";
    EXPECT_EQ(preview, PreviewCategory()) << "kept for the next preview";
}

// The pages button shows the two-page picture (large image 4) until the
// preview shows one page, then the one-page picture (5): two pictures of
// their own, neither empty.
TEST_F(RibbonPreviewTest, ThePagesButtonHasAPictureForTwoPagesAndAnotherForOne)
{
    CDARARibbonCategory* preview = PreviewCategory();
    ASSERT_NE(nullptr, preview);
    CDARAImageStrip& large = preview->m_LargeImages;
    ASSERT_EQ(CSize(32, 32), large.GetImageSize());
    ASSERT_GE(large.GetCount(), 6) << "print, zoom in, zoom out, close, two pages, one page";
    auto inked = [&](int image) {
        uitest::DibCanvas canvas(32, 32);
        ::PatBlt(canvas.Dc(), 0, 0, 32, 32, WHITENESS);
        CDC dc;
        dc.Attach(canvas.Dc());
        CDARAImageDrawInfo info;
        EXPECT_TRUE(large.PrepareDrawing(info, CSize(0, 0), FALSE));
        large.DrawImage(&dc, 0, 0, image, FALSE, FALSE, FALSE, FALSE, FALSE);
        large.EndDrawing(info);
        dc.Detach();
        std::vector<bool> ink;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                ink.push_back(canvas.Pixel(x, y) != RGB(255, 255, 255));
        return ink;
    };
    const std::vector<bool> two = inked(4), one = inked(5);
    EXPECT_NE(std::vector<bool>(32 * 32, false), two) << "two pages";
    EXPECT_NE(std::vector<bool>(32 * 32, false), one) << "one page";
    EXPECT_NE(two, one);
}

TEST_F(RibbonPreviewTest, SystemColourChangesReachTheGlobalColours)
{
    const COLORREF face = ::GetSysColor(COLOR_BTNFACE);
    DARAGlobals().m_clrBarFace = face ^ 0x00FFFFFF;
    bar->SendMessage(WM_SYSCOLORCHANGE);
    EXPECT_EQ(face, DARAGlobals().m_clrBarFace);
    const COLORREF selection = DARAGlobals().m_clrSelection;
    CDARAVisualManager::GetInstance()->m_clrSelectionCopy = selection ^ 0x00FFFFFF;
    bar->SendMessage(WM_SYSCOLORCHANGE);
    EXPECT_EQ(selection, CDARAVisualManager::GetInstance()->m_clrSelectionCopy) << "the look refreshes too";
}

TEST_F(RibbonPreviewTest, FontMetricAndWorkAreaChangesMeasureTheCategoriesAgain)
{
    const int measured = bar->m_nCategoryHeight;
    ASSERT_GT(measured, 0);
    const struct {
        UINT flag;
        bool measuresAgain;
    } cases[] = {{SPI_SETICONTITLELOGFONT, true}, {SPI_SETNONCLIENTMETRICS, true}, {SPI_SETWORKAREA, true},
                 {SPI_SETDESKWALLPAPER, false}};
    for (const auto& c : cases) {
        bar->m_nCategoryHeight = 1;
        bar->SendMessage(WM_SETTINGCHANGE, c.flag, 0);
        frame->RecalcLayout();
        EXPECT_EQ(c.measuresAgain ? measured : 1, bar->m_nCategoryHeight) << c.flag;
    }
    bar->m_bRecalcCategoryHeight = TRUE;
    frame->RecalcLayout();
}

TEST_F(RibbonPreviewTest, CategoriesAddedOrRemovedDuringThePreviewComeBackAsTheyWere)
{
    // Hidden for the preview: home and insert; design was hidden already.
    bar->SetPrintPreviewMode(TRUE);
    ASSERT_TRUE(bar->IsPrintPreviewMode());
    ASSERT_TRUE(bar->RemoveCategory(bar->GetCategoryIndex(home)));
    CDARARibbonCategory* file = bar->AddCategory(L"File", 0, 0, CSize(16, 16), CSize(32, 32), 0);
    ASSERT_NE(nullptr, file);
    file->m_bIsVisible = FALSE;
    bar->SetPrintPreviewMode(FALSE);
    EXPECT_TRUE(insert->IsVisible());
    EXPECT_FALSE(design->IsVisible()) << "not hidden by the preview, so not shown after it";
    EXPECT_FALSE(file->IsVisible());
    EXPECT_EQ((std::vector<CDARARibbonCategory*>{insert}), Tabs());
    EXPECT_EQ(insert, bar->GetActiveCategory()) << "the one active before was removed";
}

TEST_F(RibbonPreviewTest, PreviewTurnedOffWhileItIsOpenGivesTheRibbonBack)
{
    // The application turns the preview off while one is open: the
    // preview's category goes, and the ribbon is as it was before the
    // preview, not left with no category to show.
    bar->SetActiveCategory(insert);
    const std::vector<CDARARibbonCategory*> before = Tabs();
    ASSERT_EQ((std::vector<CDARARibbonCategory*>{home, insert}), before);
    bar->SetPrintPreviewMode(TRUE);
    ASSERT_TRUE(bar->IsPrintPreviewMode());
    ASSERT_NE(nullptr, PreviewCategory());

    bar->EnablePrintPreview(FALSE);
    EXPECT_FALSE(bar->IsPrintPreviewMode());
    EXPECT_EQ(nullptr, PreviewCategory());
    EXPECT_TRUE(home->IsVisible());
    EXPECT_TRUE(insert->IsVisible());
    EXPECT_FALSE(design->IsVisible());
    EXPECT_EQ(insert, bar->GetActiveCategory());
    frame->RecalcLayout();
    EXPECT_EQ(before, Tabs());
}
