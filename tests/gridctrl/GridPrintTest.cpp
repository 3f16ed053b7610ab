// Printing into enhanced metafiles standing in for the printer: page
// counts, the page each row lands on, the footer's text and colours, read
// back from the metafile's own records.
#include "GridTestSupport.h"

#include "UiHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

using namespace gridtest;

namespace {

struct Recorded {
    std::vector<std::wstring> texts;
    std::vector<COLORREF> textColors;
    int fills = 0;
};

int CALLBACK Collect(HDC, HANDLETABLE*, const ENHMETARECORD* record, int, LPARAM param)
{
    auto* out = reinterpret_cast<Recorded*>(param);
    if (record->iType == EMR_EXTTEXTOUTW) {
        auto* text = reinterpret_cast<const EMREXTTEXTOUTW*>(record);
        const wchar_t* chars =
            reinterpret_cast<const wchar_t*>(reinterpret_cast<const BYTE*>(record) + text->emrtext.offString);
        out->texts.emplace_back(chars, text->emrtext.nChars);
    } else if (record->iType == EMR_SETTEXTCOLOR) {
        out->textColors.push_back(reinterpret_cast<const EMRSETTEXTCOLOR*>(record)->crColor);
    } else if (record->iType == EMR_EXTCREATEPEN || record->iType == EMR_CREATEBRUSHINDIRECT) {
        out->fills += record->iType == EMR_CREATEBRUSHINDIRECT;
    }
    return 1;
}

bool Contains(const Recorded& recorded, const std::wstring& text)
{
    for (const std::wstring& t : recorded.texts)
        if (t.find(text) != std::wstring::npos)
            return true;
    return false;
}

// Prints every page of the grid into its own metafile.
struct PrintJob {
    // afterBegin runs between OnBeginPrinting and the first page.
    explicit PrintJob(CCellGridCtrl& grid, const std::function<void()>& afterBegin = {})
    {
        CDC reference;
        reference.Attach(::GetDC(nullptr));
        CMetaFileDC probe;
        probe.CreateEnhanced(&reference, nullptr, nullptr, nullptr);
        probe.m_bPrinting = TRUE;
        grid.OnBeginPrinting(&probe, &info);
        pages = static_cast<int>(info.GetMaxPage());
        ::DeleteEnhMetaFile(probe.CloseEnhanced());
        if (afterBegin)
            afterBegin();
        for (int page = 1; page <= pages; page++) {
            CMetaFileDC dc;
            dc.CreateEnhanced(&reference, nullptr, nullptr, nullptr);
            dc.m_bPrinting = TRUE;
            info.m_nCurPage = static_cast<UINT>(page);
            grid.OnPrint(&dc, &info);
            HENHMETAFILE meta = dc.CloseEnhanced();
            Recorded recorded;
            ::EnumEnhMetaFile(nullptr, meta, Collect, &recorded, nullptr);
            ::DeleteEnhMetaFile(meta);
            recordedPages.push_back(recorded);
        }
        grid.OnEndPrinting(nullptr, &info);
        ::ReleaseDC(nullptr, reference.Detach());
    }
    int PageOf(const std::wstring& text) const
    {
        for (size_t i = 0; i < recordedPages.size(); i++)
            for (const std::wstring& t : recordedPages[i].texts)
                if (t == text)
                    return static_cast<int>(i) + 1;
        return 0;
    }
    CPrintInfo info;
    int pages = 0;
    std::vector<Recorded> recordedPages;
};

struct PrintFixture : ::testing::Test {
    PrintFixture() : grid(101, 3, 1, 1)
    {
        CreateGrid(grid, host, 80, 20, 400, 260);
        FillTexts(grid);
    }
    // Three rows of 40 columns, 80 pixels each, printed scaled: several
    // column pages.
    void MakeWideScaled()
    {
        grid.SetRowCount(3);
        grid.SetColumnCount(40);
        for (int col = 0; col < 40; col++)
            grid.SetColumnWidth(col, 80);
        FillTexts(grid);
        grid.SetPrintScaled(TRUE);
    }
    GridHost host;
    ProbeGrid grid;
};

TEST_F(PrintFixture, RowsFillPagesInOrderAndEveryRowPrintsOnce)
{
    PrintJob job(grid);
    const int perPage = GridState::PageHeight(grid) / 20;
    ASSERT_GT(perPage, 0);
    EXPECT_EQ(job.pages, (100 + perPage - 1) / perPage);
    EXPECT_EQ(GridState::PageCount(grid), job.pages);
    for (int row = 1; row <= 100; row++) {
        CString text;
        text.Format(L"r%dc2", row);
        EXPECT_EQ(job.PageOf(std::wstring(text)), (row - 1) / perPage + 1) << row;
    }
    // The fixed row is repeated on every page, the row headings beside its rows.
    for (const Recorded& page : job.recordedPages)
        EXPECT_TRUE(Contains(page, L"r0c1"));
    CString footer;
    footer.Format(L"Page 2 of %d", job.pages);
    EXPECT_TRUE(Contains(job.recordedPages[1], std::wstring(footer)));
}

TEST_F(PrintFixture, ARowTallerThanAPageIsPrintedOnItsOwnPage)
{
    grid.SetRowCount(4);
    PrintJob measure(grid);
    const int pageHeight = GridState::PageHeight(grid);
    grid.SetRowHeight(2, pageHeight + 50);
    PrintJob job(grid);
    EXPECT_EQ(job.pages, 3);
    EXPECT_EQ(job.PageOf(L"r1c2"), 1);
    EXPECT_EQ(job.PageOf(L"r2c2"), 2);
    EXPECT_EQ(job.PageOf(L"r3c2"), 3);
}

TEST_F(PrintFixture, GridWithoutBodyRowsPrintsHeadingsOnly)
{
    grid.SetRowCount(1);
    PrintJob job(grid);
    ASSERT_EQ(job.pages, 1);
    EXPECT_TRUE(Contains(job.recordedPages[0], L"r0c1"));
    EXPECT_FALSE(Contains(job.recordedPages[0], L"Page 1 of 1"));
}

TEST_F(PrintFixture, APageWithoutBodyRowsEndsWhereTheHeadingsLeftTheOrigin)
{
    grid.SetRowCount(1);
    CDC reference;
    reference.Attach(::GetDC(nullptr));
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(&reference));
    dc.m_bPrinting = TRUE;
    const HGDIOBJ hostFont = ::GetCurrentObject(dc.GetSafeHdc(), OBJ_FONT);
    CPrintInfo info;
    grid.OnBeginPrinting(&dc, &info);
    ASSERT_EQ(1u, info.GetMaxPage());
    grid.OnPrint(&dc, &info);
    // No footer band moves the origin back: it stays right of the fixed
    // columns and below the header, the gap and the fixed rows.
    int header, footer, left, right, top, bottom, gap;
    grid.GetPrintMargins(header, footer, left, right, top, bottom, gap);
    const CSize ch = GridState::CharSize(grid);
    ASSERT_GT(ch.cx, 0);
    EXPECT_EQ(dc.GetWindowOrg(), CPoint(-left * ch.cx - grid.GetFixedColumnWidth(),
                                        -(header + gap) * ch.cy - grid.GetFixedRowHeight()));
    EXPECT_EQ(::GetCurrentObject(dc.GetSafeHdc(), OBJ_FONT), hostFont);
    grid.OnEndPrinting(&dc, &info);
    ::ReleaseDC(nullptr, reference.Detach());
}

TEST_F(PrintFixture, ScaledPrintingSplitsWideGridsAcrossThenDown)
{
    MakeWideScaled();
    PrintJob job(grid);
    const int columnPages = GridState::PageMultiplier(grid);
    ASSERT_GT(columnPages, 1);
    EXPECT_EQ(job.pages, columnPages);
    EXPECT_EQ(job.PageOf(L"r1c1"), 1);
    EXPECT_EQ(job.PageOf(L"r1c39"), columnPages);
    // The fixed column is repeated on every column page.
    for (const Recorded& page : job.recordedPages)
        EXPECT_TRUE(Contains(page, L"r1c0"));
}

TEST_F(PrintFixture, ColumnHeadingsCoverExactlyTheColumnsOfTheirPage)
{
    MakeWideScaled();
    PrintJob job(grid);
    ASSERT_GT(job.pages, 1);
    for (int page = 0; page < job.pages; page++) {
        std::vector<int> headings, body;
        for (const std::wstring& text : job.recordedPages[page].texts) {
            int col = 0;
            if (swscanf(text.c_str(), L"r0c%d", &col) == 1 && col >= 1)
                headings.push_back(col);
            if (swscanf(text.c_str(), L"r1c%d", &col) == 1 && col >= 1)
                body.push_back(col);
        }
        std::sort(headings.begin(), headings.end());
        std::sort(body.begin(), body.end());
        ASSERT_FALSE(body.empty()) << "page " << page + 1;
        EXPECT_EQ(headings, body) << "page " << page + 1;
    }
}

TEST_F(PrintFixture, ColoursCanBeLeftOut)
{
    grid.SetRowCount(2);
    grid.SetItemBkColour(1, 1, RGB(250, 0, 0));
    grid.SetItemFgColour(1, 1, RGB(0, 0, 200));
    PrintJob coloured(grid);
    const auto& colours = coloured.recordedPages[0].textColors;
    EXPECT_NE(std::find(colours.begin(), colours.end(), RGB(0, 0, 200)), colours.end());
    grid.SetPrintColours(FALSE);
    PrintJob plain(grid);
    const auto& black = plain.recordedPages[0].textColors;
    EXPECT_EQ(std::find(black.begin(), black.end(), RGB(0, 0, 200)), black.end());
}

TEST_F(PrintFixture, TheHeadingsHaveALineAlongTheirTop)
{
    // Three body rows without texts, black lines on white, printed into a
    // memory DC: down the middle of the page (inside column 1) every
    // horizontal line is one black run.
    grid.SetRowCount(4);
    for (int row = 0; row < 4; row++)
        for (int col = 0; col < 3; col++)
            grid.SetItemText(row, col, L"");
    grid.SetPrintColours(FALSE);
    ::SetWindowTextW(host.Hwnd(), L"");
    HDC screen = ::GetDC(nullptr);
    const int width = ::GetDeviceCaps(screen, HORZRES), height = ::GetDeviceCaps(screen, VERTRES);
    ::ReleaseDC(nullptr, screen);
    uitest::DibCanvas paper(width, height);
    CDC dc;
    dc.Attach(paper.Dc());
    dc.m_bPrinting = TRUE;
    CPrintInfo info;
    grid.OnBeginPrinting(&dc, &info);
    ASSERT_EQ(1u, info.GetMaxPage());
    info.m_nCurPage = 1;
    grid.OnPrint(&dc, &info);
    grid.OnEndPrinting(&dc, &info);
    dc.Detach();

    const COLORREF black = RGB(0, 0, 0);
    std::vector<int> lines;
    for (int y = 0; y < height; y++)
        if (paper.Pixel(width / 2, y) == black && (y == 0 || paper.Pixel(width / 2, y - 1) != black))
            lines.push_back(y);
    // The header's line, the headings' top and bottom, three rows, the footer's line.
    ASSERT_EQ(7u, lines.size());
    // The headings' top lies a gap (one character high) below the header's
    // line, closer than a row's height.
    EXPECT_LT(lines[1] - lines[0], lines[3] - lines[2]);
    // A cell's lines lie on its own last pixel row, and the headings' top line
    // on their first: one logical pixel (more than one on paper) closer
    // together than the lines of a body row.
    EXPECT_NEAR(lines[4] - lines[3], lines[3] - lines[2], 1);
    EXPECT_GE((lines[3] - lines[2]) - (lines[2] - lines[1]), 2);

    // Across a body row: the fixed column's left line lies on its first pixel
    // column, every other line on a cell's last.
    const int y = (lines[3] + lines[4]) / 2;
    std::vector<int> columns;
    for (int x = 0; x < width; x++)
        if (paper.Pixel(x, y) == black && (x == 0 || paper.Pixel(x - 1, y) != black))
            columns.push_back(x);
    ASSERT_EQ(4u, columns.size());
    EXPECT_NEAR(columns[3] - columns[2], columns[2] - columns[1], 1);
    EXPECT_GE((columns[2] - columns[1]) - (columns[1] - columns[0]), 2);
}

TEST_F(PrintFixture, TheHeaderShowsTheWholeApplicationTitle)
{
    wchar_t exe[MAX_PATH];
    ::GetModuleFileNameW(nullptr, exe, MAX_PATH);
    std::wstring path = exe;
    path = path.substr(0, path.find_last_of(L"\\/") + 1) + L"title_fixture.dll";
    HMODULE strings = ::LoadLibraryW(path.c_str());
    ASSERT_NE(strings, nullptr);
    grid.SetRowCount(3);
    HINSTANCE previous = AfxGetResourceHandle();
    AfxSetResourceHandle(strings);
    PrintJob job(grid);
    AfxSetResourceHandle(previous);
    ::FreeLibrary(strings);
    std::wstring title;
    for (int i = 0; i < 300; i++)
        title += static_cast<wchar_t>(L'0' + i % 10);
    title += L" end";
    ASSERT_EQ(job.pages, 1);
    const auto& texts = job.recordedPages[0].texts;
    EXPECT_NE(std::find(texts.begin(), texts.end(), title), texts.end());
}

TEST_F(PrintFixture, WithoutScalingABodyColumnPastThePageWidthIsLeftOut)
{
    // The last column grows past the page after the job was measured: the
    // body stops where the headings stop.
    grid.SetRowCount(3);
    PrintJob job(grid, [this] { grid.SetColumnWidth(2, grid.GetColumnWidth(2) + GridState::PageWidth(grid)); });
    ASSERT_EQ(job.pages, 1);
    EXPECT_TRUE(Contains(job.recordedPages[0], L"r1c1"));
    EXPECT_TRUE(Contains(job.recordedPages[0], L"r0c1"));
    EXPECT_FALSE(Contains(job.recordedPages[0], L"r0c2"));
    EXPECT_FALSE(Contains(job.recordedPages[0], L"r1c2"));
    EXPECT_FALSE(Contains(job.recordedPages[0], L"r2c2"));
}

TEST(GridPrintMargins, NegativeValuesKeepTheStoredOnes)
{
    ProbeGrid grid;
    grid.SetPrintMargins(-1, -1, -1, -1, -1, -1, -1);
    int h, f, l, r, t, b, g;
    grid.GetPrintMargins(h, f, l, r, t, b, g);
    EXPECT_EQ(std::vector<int>({h, f, l, r, t, b, g}), std::vector<int>({2, 2, 4, 4, 1, 1, 1}));
    grid.SetPrintMargins(3, -1, 0, -1, -1, -1, 2);
    grid.GetPrintMargins(h, f, l, r, t, b, g);
    EXPECT_EQ(std::vector<int>({h, f, l, r, t, b, g}), std::vector<int>({3, 2, 0, 4, 1, 1, 2}));
}

}  // namespace
