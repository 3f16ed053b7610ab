// Printing: pages by rows and by page width, on a metafile DC, and what a
// printed page shows.
#include "GridTestSupport.h"
#include "officeui/foundation/DARAGlobals.h"
#include "officeui/grid/DARAGridItemKinds.h"
#include "officeui/grid/DARAGridView.h"
#include "UiHarness.h"

#include <gtest/gtest.h>

using namespace grid_test;

namespace {

class GridPrinting : public ::testing::Test {
protected:
    GridPrinting() : m_f(3, 90)
    {
        for (int i = 0; i < 25; ++i)
            m_f.AddRow({I4(i), Str(L"row"), I4(i * 2)}, FALSE);
        m_f.Grid().RecalcLayout();
        m_dc = ::CreateEnhMetaFileW(nullptr, nullptr, nullptr, nullptr);
        m_cdc.Attach(m_dc);
    }
    ~GridPrinting() override
    {
        m_cdc.Detach();
        ::DeleteEnhMetaFile(::CloseEnhMetaFile(m_dc));
    }
    // Starts a job over every shown row on the DC.
    void Begin(CDC& dc, CPrintInfo& info)
    {
        CDARAGridCtrl& g = m_f.Grid();
        g.PreparePrintInfo(&info, 0, g.GetShownRowCount(FALSE) - 1);
        g.OnBeginPrinting(&dc, &info);
    }
    // A page that holds exactly nRows rows below the header, and is wide
    // enough for the given part of the columns.
    CRect Page(int nRows, double widthShare)
    {
        CDARAGridCtrl& g = m_f.Grid();
        CPrintInfo info;
        g.PreparePrintInfo(&info, 0, g.GetShownRowCount(FALSE) - 1);
        g.OnBeginPrinting(&m_cdc, &info);
        const int width = static_cast<int>(g.m_columns.m_totalWidth * widthShare);
        // The header is a row and 4 pixels high (a metafile DC has the
        // screen's resolution).
        return CRect(0, 0, width, g.m_printRowHeight * nRows + g.m_printRowHeight + 4);
    }
    // Prints the rows' first page, 400 x 300, onto the canvas through dc.
    void PrintFirstPage(uitest::DibCanvas& canvas, CDC& dc, CPrintInfo& info)
    {
        CDARAGridCtrl& g = m_f.Grid();
        dc.Attach(canvas.Dc());
        g.PreparePrintInfo(&info, 0, g.GetShownRowCount(FALSE) - 1);
        g.OnBeginPrinting(&dc, &info);
        const CRect page(0, 0, 400, 300);
        ASSERT_GE(g.CalcPrintPages(&dc, page), 1);
        g.PrintPage(&dc, 0, page);
    }
    GridFixture m_f;
    HDC m_dc;
    CDC m_cdc;
};

}  // namespace

TEST_F(GridPrinting, RowsAndWidthSplitIntoPages)
{
    const CRect page = Page(10, 0.4);  // 2.5 page widths of columns
    EXPECT_EQ(9, m_f.Grid().CalcPrintPages(&m_cdc, page));
    const auto& pages = m_f.Grid().GetPrintPages();
    const int width = page.Width();
    const int offsets[] = {0, width, 2 * width};
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(offsets[i % 3], pages[static_cast<size_t>(i)].m_nOffsetX) << i;
        EXPECT_EQ((i / 3) * 10, pages[static_cast<size_t>(i)].m_nFirstRow) << i;
    }
    EXPECT_EQ(5, pages[8].m_nRows);
    m_f.Grid().OnEndPrinting(&m_cdc, nullptr);
}

TEST_F(GridPrinting, AnEmptyGridPrintsOnePage)
{
    CRect page = Page(10, 1.5);
    EXPECT_EQ(3, m_f.Grid().CalcPrintPages(&m_cdc, page));
    m_f.Grid().RemoveAll();
    m_f.Grid().RecalcLayout();
    page = Page(10, 1.5);
    EXPECT_EQ(1, m_f.Grid().CalcPrintPages(&m_cdc, page));
    EXPECT_EQ(0, m_f.Grid().GetPrintPages()[0].m_nRows);
    m_f.Grid().OnEndPrinting(&m_cdc, nullptr);
}

TEST_F(GridPrinting, APrintedPageShowsHeaderAndGridLinesInPrintColours)
{
    uitest::DibCanvas canvas(400, 300, RGB(10, 20, 30));
    CDC dc;
    dc.Attach(canvas.Dc());
    CDARAGridCtrl& g = m_f.Grid();
    CPrintInfo info;
    g.PreparePrintInfo(&info, 0, g.GetShownRowCount(FALSE) - 1);
    g.OnBeginPrinting(&dc, &info);
    const CRect page(0, 0, 400, 300);
    ASSERT_GE(g.CalcPrintPages(&dc, page), 1);
    g.PrintPage(&dc, 0, page);
    const int h = g.m_printRowHeight;
    // Header cells: white with grey frames; rows: light grey lines below.
    EXPECT_EQ(RGB(255, 255, 255), canvas.Pixel(20, h / 2 + 1));
    EXPECT_EQ(RGB(128, 128, 128), canvas.Pixel(20, 0));
    EXPECT_GT(canvas.CountColor(CRect(0, h, 400, 300), RGB(192, 192, 192)), 200);
    g.OnEndPrinting(&dc, &info);
    dc.Detach();
    EXPECT_FALSE(g.m_printing);
    // The screen layout is back.
    EXPECT_EQ(g.m_rectRows.top - 1, g.GetShownRow(0)->GetRect().top);
}

TEST(GridView, MakesItsGridAndRefusesCreationWithoutOne)
{
    class CNoGridView : public CDARAGridView {
    public:
        CDARAGridCtrl* CreateGrid() override { return nullptr; }
    };
    GridHost host;
    auto* view = new CDARAGridView;
    ASSERT_TRUE(view->Create(nullptr, L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 200), &host, 1));
    ASSERT_NE(nullptr, view->GetGridCtrl());
    CRect rect;
    view->GetGridCtrl()->GetWindowRect(rect);
    EXPECT_EQ(CSize(300, 200), rect.Size());
    view->SetFocus();
    EXPECT_EQ(view->GetGridCtrl()->GetSafeHwnd(), ::GetFocus());
    view->DestroyWindow();
    auto* refused = new CNoGridView;
    EXPECT_FALSE(refused->Create(nullptr, L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 200), &host, 2));
}

TEST_F(GridPrinting, TheViewSetsThePageCountFromTheGrid)
{
    GridHost host;
    auto* view = new CDARAGridView;
    ASSERT_TRUE(view->Create(nullptr, L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 200), &host, 1));
    CDARAGridCtrl* grid = view->GetGridCtrl();
    grid->InsertColumn(0, L"A", 100);
    for (int i = 0; i < 30; ++i) {
        CDARAGridRow* row = grid->CreateRow(0);
        row->AddItem(new CDARAGridItem(I4(i)));
        grid->AddRow(row, FALSE);
    }
    grid->RecalcLayout();
    CPrintInfo info;
    view->OnBeginPrinting(&m_cdc, &info);
    EXPECT_EQ(static_cast<UINT>(grid->GetPrintPageCount()), info.GetMaxPage());
    EXPECT_GE(grid->GetPrintPageCount(), 1);
    // Half an inch of margin on every side, in the printer's units.
    const int mx = m_cdc.GetDeviceCaps(LOGPIXELSX) / 2, my = m_cdc.GetDeviceCaps(LOGPIXELSY) / 2;
    EXPECT_EQ(CRect(mx, my, m_cdc.GetDeviceCaps(HORZRES) - mx, m_cdc.GetDeviceCaps(VERTRES) - my), info.m_rectDraw);
    EXPECT_EQ(CRect(mx, my, mx, my), grid->GetPrintMargins(&m_cdc));
    info.m_nCurPage = 1;
    view->OnPrint(&m_cdc, &info);
    view->OnEndPrinting(&m_cdc, &info);
    EXPECT_FALSE(grid->m_printing);
    view->DestroyWindow();
}

namespace {

// Columns of x in the rectangle holding a pixel that is neither the print
// fill nor the print line colour.
int InkColumns(const uitest::DibCanvas& canvas, const CRect& rect)
{
    int columns = 0;
    for (int x = rect.left; x < rect.right; ++x)
        for (int y = rect.top; y < rect.bottom; ++y) {
            const COLORREF c = canvas.Pixel(x, y);
            if (c != RGB(255, 255, 255) && c != RGB(128, 128, 128)) {
                ++columns;
                break;
            }
        }
    return columns;
}

}  // namespace

TEST_F(GridPrinting, PagesShowTheGroupByBoxTheCornerAndNumberedRowHeaders)
{
    CDARAGridCtrl& g = m_f.Grid();
    g.m_showGroupBox = TRUE;
    g.m_showRowHeader = TRUE;
    g.m_showRowNumbers = TRUE;
    g.InsertGroupColumn(0, 1);
    g.InsertGroupColumn(1, 2);
    g.RecalcLayout();
    uitest::DibCanvas canvas(500, 400, RGB(10, 20, 30));
    CDC dc;
    dc.Attach(canvas.Dc());
    CPrintInfo info;
    Begin(dc, info);
    const int h = g.m_printRowHeight;
    // A memory DC has the screen's resolution: print sizes are screen sizes.
    const int box = h + 3 + 10 + 2 * 7;
    const CRect page(0, 0, 500, box + h + 4 + 10 * h);
    ASSERT_GE(g.CalcPrintPages(&dc, page), 2);
    EXPECT_EQ(10, g.GetPrintPages()[1].m_nFirstRow);

    HGDIOBJ oldFont = ::SelectObject(dc.GetSafeHdc(), g.GetGridFont());
    const int w1 = dc.GetTextExtent(L"C1").cx + 52;
    ::SelectObject(dc.GetSafeHdc(), oldFont);
    const COLORREF white = RGB(255, 255, 255), grey = RGB(128, 128, 128);
    const int rowHeader = 30;
    int firstNumberInk = 0;
    for (int p = 0; p < 2; ++p) {
        SCOPED_TRACE(p);
        canvas.Fill(RGB(10, 20, 30));
        g.PrintPage(&dc, p, page);
        // The group-by box: a staircase of two outlined items joined by a
        // connector, on the print fill.
        const CRect first(9, 7, 9 + w1, 7 + h + 3);
        EXPECT_EQ(white, canvas.Pixel(2, 2));
        EXPECT_EQ(grey, canvas.Pixel(first.left, first.top + 2));
        EXPECT_EQ(grey, canvas.Pixel(first.left + 10, first.top));
        EXPECT_EQ(white, canvas.Pixel(first.left + 1, first.top + 1));
        const int second = first.right + 4;
        EXPECT_EQ(grey, canvas.Pixel(second, first.top + 10 + 2));
        EXPECT_EQ(white, canvas.Pixel(second - 2, first.top + 10 + 2));
        EXPECT_EQ(grey, canvas.Pixel(first.right - 5, first.bottom + 2));
        EXPECT_EQ(grey, canvas.Pixel(first.right + 1, first.bottom + 4));
        // The corner below the box, left of the header; the header cells
        // start right of it.
        EXPECT_EQ(grey, canvas.Pixel(0, box + h / 2));
        EXPECT_EQ(white, canvas.Pixel(rowHeader / 2, box + 2));
        EXPECT_EQ(grey, canvas.Pixel(rowHeader - 1, box + h / 2));
        EXPECT_EQ(grey, canvas.Pixel(rowHeader, box + h / 2));
        // The first row's header, with its position + 1 in it, below the
        // header (a row and 4 pixels high).
        const int rowsTop = box + h + 4;
        const CRect number(1, rowsTop + 1, rowHeader - 1, rowsTop + h - 1);
        EXPECT_EQ(grey, canvas.Pixel(0, rowsTop + h / 2));
        const int ink = InkColumns(canvas, number);
        EXPECT_GT(ink, 0);
        if (p == 0)
            firstNumberInk = ink;
        else
            EXPECT_GT(ink, firstNumberInk);  // "11" after "1"
    }
    g.OnEndPrinting(&dc, &info);
    dc.Detach();
}

namespace {

// Pixels in the rectangle that are neither the print fill nor the print
// line colour: text, arrows.
int InkPixels(const uitest::DibCanvas& canvas, const CRect& rect)
{
    int ink = 0;
    for (int x = rect.left; x < rect.right; ++x)
        for (int y = rect.top; y < rect.bottom; ++y) {
            const COLORREF c = canvas.Pixel(x, y);
            ink += c != RGB(255, 255, 255) && c != RGB(128, 128, 128);
        }
    return ink;
}

}  // namespace

TEST_F(GridPrinting, RowsHaveVerticalGridLinesAndSortedColumnsTheirArrow)
{
    CDARAGridCtrl& g = m_f.Grid();
    uitest::DibCanvas canvas(400, 300, RGB(10, 20, 30));
    CDC dc;
    dc.Attach(canvas.Dc());
    const CRect page(0, 0, 400, 300);
    auto print = [&] {
        canvas.Fill(RGB(10, 20, 30));
        CPrintInfo info;
        g.PreparePrintInfo(&info, 0, g.GetShownRowCount(FALSE) - 1);
        g.OnBeginPrinting(&dc, &info);
        g.CalcPrintPages(&dc, page);
        g.PrintPage(&dc, 0, page);
        g.OnEndPrinting(&dc, &info);
    };
    print();
    const int h = g.m_printRowHeight;
    // Across the middle of the first row: one light grey line per column
    // edge (three columns), besides the text.
    const int mid = h + h / 2;
    int lines = 0;
    for (int x = 0; x < 400; ++x)
        lines += canvas.Pixel(x, mid) == RGB(192, 192, 192);
    EXPECT_GE(lines, 3);
    // The lines run down through the rows: the same columns a few rows on.
    for (int x = 0; x < 400; ++x) {
        if (canvas.Pixel(x, mid) == RGB(192, 192, 192)) {
            EXPECT_EQ(canvas.Pixel(x, mid + 3 * h), RGB(192, 192, 192)) << x;
        }
    }
    const int unsortedInk = InkPixels(canvas, CRect(0, 0, 400, h));
    g.SetSortColumn(1, TRUE);
    print();
    const int sortedInk = InkPixels(canvas, CRect(0, 0, 400, h));
    EXPECT_GT(sortedInk, unsortedInk) << "the arrow of the sorted column";
    dc.Detach();
}

TEST_F(GridPrinting, GroupRowsPrintTheirExpandBoxesOnTheTreeStrip)
{
    CDARAGridCtrl& g = m_f.Grid();
    g.InsertGroupColumn(0, 1);
    g.RecalcLayout();
    uitest::DibCanvas canvas(400, 300, RGB(10, 20, 30));
    CDC dc;
    dc.Attach(canvas.Dc());
    CPrintInfo info;
    Begin(dc, info);
    const CRect page(0, 0, 400, 300);
    ASSERT_GE(g.CalcPrintPages(&dc, page), 1);
    g.PrintPage(&dc, 0, page);
    CDARAGridRow* group = g.GetShownRow(0);
    ASSERT_TRUE(group->IsGroup());
    const int h = g.m_printRowHeight;
    const CRect rect = group->GetRect();  // still the printed place
    ASSERT_GT(g.GetExpandBoxWidth(), 0);
    // The strip's corner around the box is the tree-indent grey; the box's
    // left edge is drawn in the text colour of bars, the minus across it.
    EXPECT_EQ(RGB(192, 192, 192), canvas.Pixel(rect.left + 1, rect.top + 1));
    const CPoint c = CRect(rect.left, rect.top, rect.left + h, rect.top + h).CenterPoint();
    const COLORREF frame = DARAGlobals().m_clrBarText;
    EXPECT_EQ(frame, canvas.Pixel(c.x - 4, c.y - 2));
    EXPECT_EQ(frame, canvas.Pixel(c.x - 4, c.y + 2));
    EXPECT_EQ(frame, canvas.Pixel(c.x - 1, c.y));
    // An ordinary row under it has the strip but no box.
    CDARAGridRow* child = g.GetShownRow(1);
    ASSERT_FALSE(child->IsGroup());
    const CRect childRect = child->GetRect();
    EXPECT_EQ(RGB(192, 192, 192), canvas.Pixel(childRect.left + 1, childRect.CenterPoint().y));
    g.OnEndPrinting(&dc, &info);
    dc.Detach();
}

TEST_F(GridPrinting, PrintFontsAreScaledWithABoldOneUnlessTheGridUsesTheSystemFont)
{
    CDARAGridCtrl& g = m_f.Grid();
    CPrintInfo info;
    g.PreparePrintInfo(&info, 0, 0);
    g.OnBeginPrinting(&m_cdc, &info);
    LOGFONTW normal{}, bold{};
    ASSERT_NE(g.GetPrintFont(FALSE), nullptr);
    ASSERT_NE(g.GetPrintFont(TRUE), nullptr);
    ::GetObjectW(g.GetPrintFont(FALSE), sizeof(normal), &normal);
    ::GetObjectW(g.GetPrintFont(TRUE), sizeof(bold), &bold);
    EXPECT_EQ(bold.lfWeight, FW_BOLD) << "group rows";
    EXPECT_EQ(bold.lfHeight, normal.lfHeight);
    g.OnEndPrinting(&m_cdc, &info);
    EXPECT_EQ(g.GetPrintFont(FALSE), nullptr) << "deleted with the job";

    LOGFONTW system{};
    ::GetObjectW(::GetStockObject(SYSTEM_FONT), sizeof(system), &system);
    CFont font;
    font.CreateFontIndirect(&system);
    g.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font.GetSafeHandle()), FALSE);
    g.PreparePrintInfo(&info, 0, 0);
    g.OnBeginPrinting(&m_cdc, &info);
    EXPECT_EQ(g.GetPrintFont(FALSE), nullptr) << "the printer's own font";
    EXPECT_EQ(g.GetPrintFont(TRUE), nullptr);
    g.OnEndPrinting(&m_cdc, &info);
    g.SendMessage(WM_SETFONT, 0, FALSE);
}

namespace {

// A grid whose printed rows are three times as tall as the printer font's.
class CTallPrintedRowsGrid : public CDARAGridCtrl {
public:
    void UpdateRowHeights() override
    {
        CDARAGridCtrl::UpdateRowHeights();
        if (m_printing)
            m_printRowHeight = m_printGroupRowHeight = 3 * m_printRowHeight;
    }
};

// The printed row height a job on the DC gives the grid.
int PrintedRowHeight(CDARAGridCtrl& g, CDC& dc)
{
    CPrintInfo info;
    g.PreparePrintInfo(&info, 0, g.GetShownRowCount(FALSE) - 1);
    g.OnBeginPrinting(&dc, &info);
    const int h = g.m_printRowHeight;
    g.OnEndPrinting(&dc, &info);
    return h;
}

}  // namespace

// The printed rows are as high as the grid's row heights say while it
// prints: a derived grid's own heights lay out and split its pages.
TEST(GridPrintPages, ADerivedGridsPrintedRowHeightsMakeItsPages)
{
    uitest::DibCanvas canvas(400, 600, RGB(10, 20, 30));
    CDC dc;
    dc.Attach(canvas.Dc());
    GridFixture plain(3, 90);
    const int h = PrintedRowHeight(plain.Grid(), dc);
    ASSERT_GT(h, 4);

    GridFixture f(new CTallPrintedRowsGrid, 3, 90);
    for (int i = 0; i < 20; ++i)
        f.AddRow({I4(i), Str(L"row"), I4(i)}, FALSE);
    f.Grid().RecalcLayout();
    CDARAGridCtrl& g = f.Grid();
    EXPECT_EQ(3 * h, PrintedRowHeight(g, dc));
    CPrintInfo info;
    g.PreparePrintInfo(&info, 0, g.GetShownRowCount(FALSE) - 1);
    g.OnBeginPrinting(&dc, &info);
    // The header (a row and 4 pixels) and three of these rows.
    const CRect page(0, 0, 400, 3 * h + 4 + 9 * h);
    ASSERT_EQ(7, g.CalcPrintPages(&dc, page));
    EXPECT_EQ(3, g.GetPrintPages()[0].m_nTotalRows);
    g.PrintPage(&dc, 0, page);
    for (int r = 0; r < 3; ++r) {
        const CRect rect = g.GetShownRow(r)->GetRect();
        EXPECT_EQ(3 * h, rect.Height()) << r;
        EXPECT_LE(rect.bottom, page.bottom) << r;
    }
    g.OnEndPrinting(&dc, &info);
    dc.Detach();
}

TEST(GridPrintPages, PagesAreFilledByTheRowsHeightsCountingTallGroupRows)
{
    GridFixture f(new TallGroupRowsGrid, 3, 90);
    for (int i = 0; i < 24; ++i)
        f.AddRow({I4(i), Str(L"row"), I4(i / 4)}, FALSE);
    f.Grid().SetSortColumn(0, TRUE);
    ASSERT_EQ(0, f.Grid().InsertGroupColumn(0, 2));
    f.Grid().RecalcLayout();
    CDARAGridCtrl& g = f.Grid();
    const int shown = g.GetShownRowCount(FALSE);
    ASSERT_EQ(30, shown);  // six groups of four

    uitest::DibCanvas canvas(600, 400, RGB(10, 20, 30));
    CDC dc;
    dc.Attach(canvas.Dc());
    CPrintInfo info;
    g.PreparePrintInfo(&info, 0, shown - 1);
    g.OnBeginPrinting(&dc, &info);
    const int h = g.m_printRowHeight;
    ASSERT_EQ(2 * h, g.m_printGroupRowHeight);
    const CRect page(0, 0, 600, h * 11 + 4);  // the header (a row and 4 pixels) and ten ordinary rows
    const int count = g.CalcPrintPages(&dc, page);
    const auto& pages = g.GetPrintPages();
    ASSERT_EQ(static_cast<size_t>(count), pages.size());
    // The pages follow each other without a gap or a lost row, and what each
    // holds fits below its header.
    int next = 0;
    for (const CDARAGridPage& p : pages) {
        EXPECT_EQ(next, p.m_nFirstRow);
        EXPECT_EQ(p.m_nTotalRows, p.m_nRows + p.m_nGroupRows);
        EXPECT_LE(p.m_nGroupRows * 2 * h + p.m_nRows * h, 10 * h) << p.m_nFirstRow;
        next += p.m_nTotalRows;
    }
    EXPECT_EQ(shown, next);
    // Group, four rows, group, two rows: 2 + 4 + 2 + 2 units.
    ASSERT_GE(pages.size(), 2u);
    EXPECT_EQ(2, pages[0].m_nGroupRows);
    EXPECT_EQ(6, pages[0].m_nRows);
    // Every row of a printed page lies inside its rows area.
    for (int i = 0; i < count; ++i) {
        g.PrintPage(&dc, i, page);
        const CDARAGridPage& p = pages[static_cast<size_t>(i)];
        for (int r = p.m_nFirstRow; r < p.m_nFirstRow + p.m_nTotalRows; ++r) {
            const CRect rect = g.GetShownRow(r)->GetRect();
            EXPECT_LE(rect.bottom, page.bottom) << "page " << i << " row " << r;
            EXPECT_EQ(rect.Height(), g.GetShownRow(r)->IsGroup() ? 2 * h : h) << r;
        }
    }
    g.OnEndPrinting(&dc, &info);
    dc.Detach();
}

namespace {

// A grid that keeps a page header and a page footer of its own.
class CPageAreasGrid : public CDARAGridCtrl {
public:
    int GetPrintPageHeaderHeight(CDC*) override { return 40; }
    int GetPrintPageFooterHeight(CDC*) override { return 30; }
};

}  // namespace

TEST(GridPrintPages, PageHeaderAndFooterAreasAreKeptFree)
{
    GridFixture f(new CPageAreasGrid, 3, 90);
    for (int i = 0; i < 25; ++i)
        f.AddRow({I4(i), Str(L"row"), I4(i)}, FALSE);
    f.Grid().RecalcLayout();
    CDARAGridCtrl& g = f.Grid();
    uitest::DibCanvas canvas(400, 400, RGB(10, 20, 30));
    CDC dc;
    dc.Attach(canvas.Dc());
    CPrintInfo info;
    g.PreparePrintInfo(&info, 0, g.GetShownRowCount(FALSE) - 1);
    g.OnBeginPrinting(&dc, &info);
    const int h = g.m_printRowHeight;
    // The header (a row and 4 pixels) and ten rows fit between the two areas.
    const CRect page(0, 0, 400, 40 + 11 * h + 4 + 30);
    ASSERT_EQ(3, g.CalcPrintPages(&dc, page));
    EXPECT_EQ(10, g.GetPrintPages()[0].m_nTotalRows);
    g.PrintPage(&dc, 0, page);
    // Nothing is drawn in either area; the column header starts below the
    // page header.
    const COLORREF untouched = RGB(10, 20, 30);
    for (int y : {0, 20, 39, static_cast<int>(page.bottom) - 30, static_cast<int>(page.bottom) - 1})
        EXPECT_EQ(untouched, canvas.Pixel(20, y)) << y;
    EXPECT_EQ(RGB(128, 128, 128), canvas.Pixel(20, 40));
    EXPECT_EQ(RGB(255, 255, 255), canvas.Pixel(20, 40 + h / 2 + 1));
    EXPECT_LE(g.GetShownRow(9)->GetRect().bottom, page.bottom - 30);
    g.OnEndPrinting(&dc, &info);
    dc.Detach();
}

namespace {

// A grid that prints only the left part of wide columns: no pages across.
class CNoContinuationsGrid : public CDARAGridCtrl {
public:
    int AddPrintPage(const CDARAGridPage& page, const CRect& rectPage) override
    {
        ++m_calls;
        const int before = GetPrintPageCount();
        CDARAGridCtrl::AddPrintPage(page, rectPage);
        m_pagesAcross.push_back(GetPrintPageCount() - before);
        m_printPages.resize(static_cast<size_t>(before) + 1);
        return 1;
    }
    int m_calls = 0;
    std::vector<int> m_pagesAcross;
};

}  // namespace

TEST(GridPrintPages, EachPageOfRowsIsAddedWithItsContinuationsThroughAHook)
{
    auto* grid = new CNoContinuationsGrid;
    GridFixture f(grid, 3, 90);
    for (int i = 0; i < 25; ++i)
        f.AddRow({I4(i), Str(L"row"), I4(i)}, FALSE);
    f.Grid().RecalcLayout();
    CDC dc;
    dc.Attach(::CreateCompatibleDC(nullptr));
    CPrintInfo info;
    grid->PreparePrintInfo(&info, 0, 24);
    grid->OnBeginPrinting(&dc, &info);
    const int h = grid->m_printRowHeight;
    const CRect page(0, 0, static_cast<int>(grid->m_columns.m_totalWidth * 0.4), h * 11);
    EXPECT_EQ(3, grid->CalcPrintPages(&dc, page));
    EXPECT_EQ(3, grid->m_calls);
    EXPECT_EQ((std::vector<int>{3, 3, 3}), grid->m_pagesAcross) << "2.5 page widths: three across";
    for (const CDARAGridPage& p : grid->GetPrintPages())
        EXPECT_EQ(0, p.m_nOffsetX);
    grid->OnEndPrinting(&dc, &info);
    ::DeleteDC(dc.Detach());
}

TEST_F(GridPrinting, TheJobsPrintStateFollowsThePagePrinted)
{
    CDARAGridCtrl& g = m_f.Grid();
    uitest::DibCanvas canvas(400, 300, RGB(10, 20, 30));
    CDC dc;
    dc.Attach(canvas.Dc());
    CPrintInfo info;
    g.PreparePrintInfo(&info, 24, 3);  // either order
    ASSERT_EQ(&g.GetPrintState(), info.m_lpUserData) << "the print info carries the state";
    EXPECT_EQ(3, g.GetPrintState().m_nFirstRow);
    EXPECT_EQ(24, g.GetPrintState().m_nLastRow);
    EXPECT_EQ(3, g.GetPrintState().m_nVisibleColumns);
    EXPECT_EQ(-1, g.GetPrintState().m_nRowCounter);
    g.OnBeginPrinting(&dc, &info);
    const int h = g.m_printRowHeight;
    // Six rows a page, two page widths across: pages 1, 2 (across), 3, 4 ...
    const CRect page(0, 0, g.m_columns.m_totalWidth * 2 / 3, h * 7 + 4);
    ASSERT_EQ(8, g.CalcPrintPages(&dc, page));
    info.m_nCurPage = 4;
    g.PreparePrintPage(&dc, &info);
    const CDARAGridPrintState& state = g.GetPrintState();
    EXPECT_EQ(4, state.m_nCurPage);
    EXPECT_EQ(9, state.m_nPageFirstRow);
    EXPECT_EQ(6, state.m_nPageRows);
    EXPECT_EQ(page.Width(), state.m_nOffsetX);
    // Before it: the three rows ahead of the job and page 1's six, once.
    EXPECT_EQ(9, state.m_nRowsBefore);
    EXPECT_EQ(9 * h, state.m_nOffsetY);
    EXPECT_EQ(1, state.m_nScaleX);
    // Printing page 3 puts its first row at the top of the rows area, its
    // top line on the header's bottom one, as on the screen.
    info.m_nCurPage = 3;
    info.m_rectDraw = page;
    g.OnPrint(&dc, &info);
    EXPECT_EQ(3, state.m_nCurPage);
    EXPECT_EQ(h + 3, g.GetShownRow(9)->GetRect().top);
    EXPECT_EQ(9, g.GetShownRow(9)->GetRowId());
    EXPECT_EQ(CRect(0, h + 4, page.Width(), 7 * h + 3), state.m_rectRows);
    g.OnEndPrinting(&dc, &info);
    dc.Detach();
}

TEST_F(GridPrinting, AReportPrintsItsRowsWithoutColumnLines)
{
    struct Printed {
        int columnLines;
        int rowLines;
    };
    auto print = [](CDARAGridCtrl* grid) {
        GridFixture f(grid, 3, 90);
        for (int i = 0; i < 5; ++i)
            f.AddRow({I4(i), I4(i), I4(i)}, FALSE);
        CDARAGridCtrl& g = f.Grid();
        g.RecalcLayout();
        uitest::DibCanvas canvas(400, 300, RGB(10, 20, 30));
        CDC dc;
        dc.Attach(canvas.Dc());
        CPrintInfo info;
        g.PreparePrintInfo(&info, 0, 4);
        g.OnBeginPrinting(&dc, &info);
        const CRect page(0, 0, 400, 300);
        g.CalcPrintPages(&dc, page);
        g.PrintPage(&dc, 0, page);
        g.OnEndPrinting(&dc, &info);
        dc.Detach();
        const int h = g.m_printRowHeight;
        const COLORREF line = RGB(192, 192, 192);
        Printed printed{0, 0};
        // Across the middle of the second row, and down a column's middle.
        for (int x = 0; x < 400; ++x)
            printed.columnLines += canvas.Pixel(x, 2 * h + 4 + h / 2) == line;
        for (int y = h + 4; y < 6 * h + 4; ++y)
            printed.rowLines += canvas.Pixel(140, y) == line;
        return printed;
    };
    const Printed grid = print(new CDARAGridCtrl);
    const Printed report = print(new CDARAReportCtrl);
    EXPECT_GE(grid.columnLines - report.columnLines, 3);
    EXPECT_GE(report.rowLines, 5) << "a report keeps the lines between rows";
    EXPECT_EQ(grid.rowLines, report.rowLines);
}

TEST_F(GridPrinting, AColourCellPrintsItsSwatchOutlinedInTheGridLineColour)
{
    CDARAGridCtrl& g = m_f.Grid();
    CDARAGridRow* row = g.CreateRow();
    auto* color = new CDARAGridColorItem;
    color->SetColor(RGB(200, 0, 0));
    row->AddItem(new CDARAGridItem(I4(1)));
    row->AddItem(color);
    row->AddItem(new CDARAGridItem(I4(2)));
    g.InsertRowAfter(0, row, FALSE);  // on the first page
    g.RecalcLayout();
    uitest::DibCanvas canvas(400, 300, RGB(10, 20, 30));
    CDC dc;
    CPrintInfo info;
    PrintFirstPage(canvas, dc, info);
    const CRect cell = color->GetRect();
    ASSERT_FALSE(cell.IsRectEmpty());
    const int side = cell.Height();
    // The square at the cell's left, one pixel in and one more at the left
    // and top, framed by the grid lines' pen around the colour.
    const CRect frame(cell.left + 2, cell.top + 2, cell.left + side - 1, cell.bottom - 1);
    EXPECT_EQ(CRect(frame.left + 1, frame.top + 1, frame.right - 1, frame.bottom - 1),
              CRect(canvas.BoundsOfColor(RGB(200, 0, 0))));
    for (const CPoint& pt : {frame.TopLeft(), CPoint(frame.right - 1, frame.bottom - 1),
                             CPoint(frame.left, frame.CenterPoint().y), CPoint(frame.right - 1, frame.top)})
        EXPECT_EQ(RGB(192, 192, 192), canvas.Pixel(pt.x, pt.y)) << pt.x << "," << pt.y;
    g.OnEndPrinting(&dc, &info);
    dc.Detach();
}

TEST_F(GridPrinting, ThePrintedRowHeaderStripIsThirtyPixelsWhateverItsWidthOnTheScreen)
{
    CDARAGridCtrl& g = m_f.Grid();
    g.m_showRowHeader = TRUE;
    auto firstCellLeft = [&](int screenWidth) {
        g.m_rowHeaderWidth = screenWidth;
        g.RecalcLayout();
        uitest::DibCanvas canvas(400, 300, RGB(10, 20, 30));
        CDC dc;
        CPrintInfo info;
        PrintFirstPage(canvas, dc, info);
        const int left = g.GetShownRow(0)->GetItem(1)->GetRect().left;
        g.OnEndPrinting(&dc, &info);
        dc.Detach();
        return left;
    };
    const int standard = firstCellLeft(30);
    // A memory DC has the screen's resolution: the printed strip is 30 pixels wide, while the
    // screen's keeps its own width.
    for (int width : {60, 90}) {
        EXPECT_EQ(standard, firstCellLeft(width)) << width;
        EXPECT_EQ(width, g.m_rectRowHeader.Width());
    }
}

TEST_F(GridPrinting, ThePrintedHeaderIsARowAndFourPixelsHighAsOnTheScreen)
{
    CDARAGridCtrl& g = m_f.Grid();
    uitest::DibCanvas canvas(400, 300, RGB(10, 20, 30));
    CDC dc;
    CPrintInfo info;
    PrintFirstPage(canvas, dc, info);
    const int h = g.m_printRowHeight;
    // Screen resolution: the header ends where the screen's does, and the
    // first row starts below it.
    EXPECT_EQ(g.m_rectHeader.Height(), h + 4);
    EXPECT_EQ(h + 3, g.GetShownRow(0)->GetRect().top) << "on the header's bottom line";
    EXPECT_EQ(RGB(255, 255, 255), canvas.Pixel(20, h + 2)) << "still the header's face";
    g.OnEndPrinting(&dc, &info);
    dc.Detach();
}

TEST_F(GridPrinting, TheHeaderBarSpansThePageAndRowsStartOnItsBottomLine)
{
    CDARAGridCtrl& g = m_f.Grid();
    g.InsertGroupColumn(0, 1);  // a group row first, then its rows
    g.RecalcLayout();
    uitest::DibCanvas canvas(400, 300, RGB(10, 20, 30));
    CDC dc;
    dc.Attach(canvas.Dc());
    CPrintInfo info;
    Begin(dc, info);
    const CRect page(0, 0, 400, 300);  // wider than the three columns
    ASSERT_GE(g.CalcPrintPages(&dc, page), 1);
    g.PrintPage(&dc, 0, page);
    const int h = g.m_printRowHeight;
    ASSERT_LT(g.m_columns.m_totalWidth + g.GetGroupIndent() + g.GetExpandBoxWidth() + 10, 390);
    // The header bar (a row and four pixels high): white, framed in grey, also right of the last column.
    EXPECT_EQ(RGB(255, 255, 255), canvas.Pixel(390, h / 2));
    EXPECT_EQ(RGB(128, 128, 128), canvas.Pixel(390, 0));
    EXPECT_EQ(RGB(128, 128, 128), canvas.Pixel(399, h / 2));
    // The group row: its caption area white, its bar grey, on the line
    // above the rows area.
    CDARAGridRow* group = g.GetShownRow(0);
    ASSERT_TRUE(group->IsAutoGroup());
    EXPECT_EQ(h + 3, group->GetRect().top);
    const int x = group->GetRect().right - 3;
    EXPECT_EQ(RGB(255, 255, 255), canvas.Pixel(x, h + 4 + h / 2));
    EXPECT_EQ(RGB(128, 128, 128), canvas.Pixel(x, 2 * h + 2));
    // The row under it draws its bottom line one row height further down.
    CDARAGridRow* row = g.GetShownRow(1);
    EXPECT_EQ(2 * h + 3, row->GetRect().top);
    EXPECT_EQ(RGB(192, 192, 192), canvas.Pixel(x, 3 * h + 2));
    g.OnEndPrinting(&dc, &info);
    dc.Detach();
}
