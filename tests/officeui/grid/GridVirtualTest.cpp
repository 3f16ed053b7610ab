// Virtual mode: a million rows asked for on demand, the row block cache and
// the owner's answers.
#include "GridTestSupport.h"
#include "officeui/grid/DARAGridRowCache.h"
#include "UiHarness.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace grid_test;

namespace {

// What a test tells Answer to do and what it learns back. The test passes its address as the
// LPARAM of EnableVirtualMode, Answer casts it back, and the test reads the counter after the grid
// has painted or fetched rows.
struct Source {
    // Counts calls rather than cells: calls with a negative column are included, so it is an upper
    // bound on the values delivered.
    int asked = 0;
    // The default of -1 refuses nothing, since Answer returns for negative columns before it
    // compares with this.
    int refuseColumn = -1;
    // Looked at for column 1 alone, and there VT_CY is the one setting that changes the answer.
    VARTYPE type = VT_I4;
};

// Answers with row * 10 + column, so with up to ten columns the text of a cell names its place:
// row 4, column 2 gives 42. Returning FALSE refuses the cell.
BOOL CALLBACK Answer(DARAGRID_DISPINFO* info, LPARAM param)
{
    Source* source = reinterpret_cast<Source*>(param);
    ++source->asked;
    // Has to come before the refusal check: with the default refuseColumn of -1, a call for column
    // -1 would otherwise be refused.
    if (info->nColumn < 0)
        return TRUE;
    if (info->nColumn == source->refuseColumn)
        return FALSE;
    if (info->nColumn == 1 && source->type == VT_CY) {
        info->varValue.vt = VT_CY;
        // A CY holds ten-thousandths, so this is the amount 1.
        info->varValue.cyVal.int64 = 10000;
        return TRUE;
    }
    info->varValue.vt = VT_I4;
    info->varValue.lVal = info->nRow * 10 + info->nColumn;
    return TRUE;
}

int Blocks(CDARAGridCtrl& grid) { return static_cast<int>(grid.GetRowCache().Blocks().size()); }

}  // namespace

// Scrolls a million rows to the end and uses the callback's counter and the cache's block count to
// show that the rows are fetched piecemeal.
TEST(GridVirtual, AMillionRowsScrollAndAnswerOnDemand)
{
    GridFixture f(3, 80);
    Source source;
    f.Grid().EnableVirtualMode(Answer, reinterpret_cast<LPARAM>(&source));
    f.Grid().SetVirtualRows(1000000);
    const int h = f.Grid().m_rowHeight;
    // GetScrollInfo needs the structure's size and the mask of wanted fields set before the call;
    // the remaining fields start at zero.
    SCROLLINFO bar{sizeof(bar), SIF_ALL};
    ASSERT_TRUE(::GetScrollInfo(f.Grid().GetScrollBarCtrl(SB_VERT)->GetSafeHwnd(), SB_CTL, &bar));
    // The range is in pixels, not rows. The product stays within an int for row heights up to
    // 2147.
    EXPECT_EQ(1000000 * h, bar.nMax);
    EXPECT_EQ(f.Grid().m_rectRows.Height(), static_cast<int>(bar.nPage));
    // RDW_UPDATENOW paints before the call returns, so the counter on the next line already
    // includes this paint.
    f.Grid().RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    const int askedForFirstPage = source.asked;
    EXPECT_GT(askedForFirstPage, 0);
    // The bound is four calls a row for 100 rows, enough for three cells and one call with a
    // negative column; asking for the whole million would pass it at once.
    EXPECT_LT(askedForFirstPage, 4 * 100);
    f.Grid().SendMessage(WM_VSCROLL, SB_BOTTOM, 0);
    // The bottom position is a whole number of rows, so a row starts exactly at the top of the
    // rows area.
    EXPECT_EQ(0, f.Grid().m_vScrollPos % h);
    f.Grid().RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    CDARAGridItemID id;
    CDARAGridItem* item = nullptr;
    // Row 999999 begins 999999 * h pixels into the content; adding the area's top and taking off
    // the scroll position turns that into a client coordinate.
    const int lastTop = f.Grid().m_rectRows.top + 999999 * h - f.Grid().m_vScrollPos - 1;
    // If the last row began below the rows area, the hit test that follows would miss it.
    ASSERT_LT(lastTop, f.Grid().m_rectRows.bottom);
    CDARAGridRow* row = f.Grid().HitTest(CPoint(f.Grid().m_rectRows.left + 100, lastTop + h / 2), id, item);
    ASSERT_NE(nullptr, row);
    EXPECT_EQ(999999, id.m_nRow);
    EXPECT_EQ(1, id.m_nColumn);
    // Row 999999 and column 1 give 999999 * 10 + 1 = 9999991, which proves that the value was
    // asked for by the true row index.
    EXPECT_EQ(CString(L"9999991"), item->GetFormattedText());
    EXPECT_LE(Blocks(f.Grid()), 5);
    // Keys reach the last row; the selection is kept by index.
    f.Grid().SetCurSel(5, 0);
    f.Grid().SendMessage(WM_KEYDOWN, VK_END, 0);
    EXPECT_EQ(999999, f.Grid().GetCurSelItemID().m_nRow);
    EXPECT_TRUE(f.Grid().GetVirtualRow(999999)->GetItem(0)->IsSelected());
}

// Remembers the address and rectangle of a screen row and the number of cached blocks, runs a
// print job, and compares them during and after it.
TEST(GridVirtual, PrintingLeavesTheScreenRowsAlone)
{
    GridFixture f(3, 80);
    Source source;
    f.Grid().EnableVirtualMode(Answer, reinterpret_cast<LPARAM>(&source));
    f.Grid().SetVirtualRows(500);
    f.Grid().RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    CDARAGridRow* screenRow = f.Grid().GetVirtualRow(0);
    ASSERT_NE(nullptr, screenRow);
    const CRect screenRect = screenRow->GetRect();
    const int blocks = Blocks(f.Grid());
    // With an empty cache the later comparison of block counts would hold trivially.
    ASSERT_GT(blocks, 0);
    uitest::DibCanvas canvas(600, 400, RGB(10, 20, 30));
    CDC dc;
    // The canvas owns this DC. A CDC deletes the handle it still holds when it is destroyed, hence
    // the Detach after printing.
    dc.Attach(canvas.Dc());
    CPrintInfo info;
    // The range 0 to 499 covers the whole grid, which makes the job long enough for several pages.
    f.Grid().PreparePrintInfo(&info, 0, 499);
    f.Grid().OnBeginPrinting(&dc, &info);
    const CRect page(40, 60, 600, 400);  // away from the screen's origin
    ASSERT_GE(f.Grid().CalcPrintPages(&dc, page), 2);
    f.Grid().PrintPage(&dc, 1, page);
    // Mid-job, the screen's cache still holds its own rows where the screen
    // shows them: a paint now would not draw print-positioned rows.
    EXPECT_EQ(blocks, Blocks(f.Grid()));
    // The same address means that row 0 was neither rebuilt nor dropped while the page was
    // printed.
    EXPECT_EQ(screenRow, f.Grid().GetVirtualRow(0));
    EXPECT_EQ(screenRect, screenRow->GetRect());
    f.Grid().OnEndPrinting(&dc, &info);
    dc.Detach();
    EXPECT_EQ(screenRect, f.Grid().GetVirtualRow(0)->GetRect());
}

TEST(GridVirtual, ARefusedCellEndsTheRowAndUnknownTypesAreEmpty)
{
    GridFixture f(3, 80);
    Source source;
    source.refuseColumn = 2;
    source.type = VT_CY;
    f.Grid().EnableVirtualMode(Answer, reinterpret_cast<LPARAM>(&source));
    f.Grid().SetVirtualRows(10);
    CDARAGridRow* row = f.Grid().GetVirtualRow(3);
    ASSERT_NE(nullptr, row);
    // Columns 0 and 1 are answered and column 2 is refused, so the row has two cells instead of
    // three.
    EXPECT_EQ(2, row->GetItemCount());
    // The currency answer is not kept, yet its cell still exists and counts; the value alone
    // becomes empty.
    EXPECT_EQ(VT_EMPTY, row->GetItem(1)->GetValue().vt);
    // Ten rows have the indices 0 to 9, so 10 is the first one past the end.
    EXPECT_EQ(nullptr, f.Grid().GetVirtualRow(10));
    EXPECT_EQ(nullptr, f.Grid().GetVirtualRow(-1));
}

// EnableVirtualMode without arguments leaves the grid no callback, so the request reaches the host
// window as WM_NOTIFY and is answered by the handler set here.
TEST(GridVirtual, WithoutACallbackTheOwnerAnswersByNotification)
{
    GridFixture f(2, 80);
    f.m_host.m_handler = [](UINT msg, WPARAM, LPARAM lp, LRESULT* result) {
        // NMHDR holds its code as an unsigned value; the cast lets it be compared as a signed
        // number.
        if (msg != WM_NOTIFY || static_cast<int>(reinterpret_cast<NMHDR*>(lp)->code) != DARAGRID_GETDISPINFO)
            return FALSE;
        auto* info = reinterpret_cast<DARAGRID_DISPINFO*>(lp);
        if (info->nColumn >= 0) {
            info->varValue.vt = VT_BSTR;
            // A VT_BSTR value must point to a real BSTR with its length prefix, so a plain literal
            // would not do.
            info->varValue.bstrVal = ::SysAllocString(info->nColumn == 0 ? L"left" : L"right");
        }
        *result = 1;
        return TRUE;
    };
    f.Grid().EnableVirtualMode();
    f.Grid().SetVirtualRows(5);
    CDARAGridRow* row = f.Grid().GetVirtualRow(4);
    ASSERT_NE(nullptr, row);
    EXPECT_EQ(CString(L"right"), row->GetItem(1)->GetFormattedText());
    CString html;
    // The export of a virtual grid gets its texts by the same notification; no cell was filled
    // beforehand by the test.
    f.Grid().ExportToHTML(html);
    EXPECT_NE(-1, html.Find(L"<TD>left</TD>"));
}

// A block holds 150 rows. Row 1000 opens the block 1000 to 1149; row 950 lies before it, so the
// new block is placed to end where that one begins.
TEST(GridRowCache, BlocksReachBackToTheirNeighbours)
{
    CDARAGridRowCache cache;
    auto* a = new CDARAGridRow;
    auto* b = new CDARAGridRow;
    ASSERT_TRUE(cache.Store(1000, a));
    ASSERT_TRUE(cache.Store(950, b));
    ASSERT_EQ(2u, cache.Blocks().size());
    const auto* newest = cache.Blocks().front();
    const auto* oldest = cache.Blocks().back();
    // 1000 - 150 = 850, so the two blocks meet without a gap or an overlap, although the row
    // stored was 950.
    EXPECT_EQ(850, newest->m_nFirst);
    EXPECT_EQ(150, newest->Count());
    EXPECT_EQ(1000, oldest->m_nFirst);
    EXPECT_EQ(150, oldest->Count());
    EXPECT_EQ(b, cache.Lookup(950));
    // Row 960 falls within the block 850 to 999, but nothing was stored there: being covered by a
    // block does not mean being cached.
    EXPECT_EQ(nullptr, cache.Lookup(960));
    EXPECT_FALSE(cache.Store(-1, nullptr));
}

TEST(GridRowCache, TheOldestUnusedBlockIsEvicted)
{
    CDARAGridRowCache cache;
    // The rows lie 1000 apart, far more than a block's 150, so each store opens a block of its own
    // and the sixth exceeds the limit of five.
    for (int i = 0; i < 6; ++i)
        cache.Store(i * 1000, new CDARAGridRow);
    ASSERT_EQ(5u, cache.Blocks().size());
    EXPECT_EQ(nullptr, cache.Lookup(0));
    // The failed lookup of row 0 marks nothing, and no other row has been looked up, so the marks
    // are still clear.
    for (const auto* block : cache.Blocks())
        EXPECT_EQ(FALSE, block->m_bUsed);
    // A block looked up survives the next trim.
    EXPECT_NE(nullptr, cache.Lookup(1000));
    // The block of row 1000 is now the oldest, but the lookup marked it as used, so the trim
    // passes over it and takes the next oldest, that of row 2000.
    cache.Store(9000, new CDARAGridRow);
    EXPECT_NE(nullptr, cache.Lookup(1000));
    EXPECT_EQ(nullptr, cache.Lookup(2000));
}

TEST(GridVirtual, AVirtualCellIsEditedAndTheEditEnds)
{
    GridFixture f(3, 80);
    Source source;
    f.Grid().EnableVirtualMode(Answer, reinterpret_cast<LPARAM>(&source));
    f.Grid().SetVirtualRows(100);
    CDARAGridRow* row = f.Grid().GetVirtualRow(2);
    ASSERT_NE(nullptr, row);
    // The rectangle of a virtual cell is in client coordinates, so its centre can serve directly
    // as a mouse position.
    const CPoint cell = row->GetItem(1)->GetRect().CenterPoint();
    f.Grid().SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(cell.x, cell.y));
    f.Grid().SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(cell.x, cell.y));
    // The editing row is the very object fetched before the click, so the cache kept it while the
    // editor opened.
    ASSERT_EQ(row, f.Grid().FindEditingRow());
    ASSERT_NE(nullptr, row->GetItem(1)->GetInPlaceWnd());
    EXPECT_TRUE(f.Grid().EndEditItem(FALSE));
    EXPECT_EQ(nullptr, f.Grid().FindEditingRow());
    EXPECT_EQ(nullptr, row->GetItem(1)->GetInPlaceWnd());
}

TEST(GridVirtual, TheCurrentRowAndCellAreFoundByTheirIndex)
{
    GridFixture f(3, 80);
    Source source;
    f.Grid().EnableVirtualMode(Answer, reinterpret_cast<LPARAM>(&source));
    f.Grid().SetVirtualRows(100);
    EXPECT_EQ(nullptr, f.Grid().GetCurSel());
    const CPoint cell = f.Grid().GetVirtualRow(4)->GetItem(2)->GetRect().CenterPoint();
    f.Grid().SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(cell.x, cell.y));
    f.Grid().SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(cell.x, cell.y));
    // A click opens the in-place editor, as the test above shows; it is closed before the current
    // cell is read.
    f.Grid().EndEditItem(FALSE);
    CDARAGridRow* row = f.Grid().GetCurSel();
    ASSERT_NE(nullptr, row);
    EXPECT_EQ(CString(L"40"), row->GetItem(0)->GetFormattedText());
    ASSERT_NE(nullptr, f.Grid().GetCurSelItem());
    EXPECT_EQ(CString(L"42"), f.Grid().GetCurSelItem()->GetFormattedText());
}

namespace {

// A cell class that comes with a list button, disabled.
class CListedCell : public CDARAGridItem {
    DECLARE_DYNCREATE(CListedCell)
public:
    CListedCell()
    {
        // Both settings are the opposite of what the test expects of a number cell, so it passes
        // only if the grid resets them when it fills the cell.
        m_dwFlags |= DARAGRID_HAS_LIST;
        m_bEnabled = FALSE;
    }
};
IMPLEMENT_DYNCREATE(CListedCell, CDARAGridItem)

BOOL CALLBACK AnswerBoolInColumnZero(DARAGRID_DISPINFO* info, LPARAM)
{
    // Columns 0 and 1 get a value; other columns, negative ones included, are accepted without
    // one.
    if (info->nColumn == 0) {
        info->varValue.vt = VT_BOOL;
        info->varValue.boolVal = VARIANT_TRUE;
    } else if (info->nColumn == 1) {
        info->varValue.vt = VT_I4;
        info->varValue.lVal = 7;
    }
    return TRUE;
}

}  // namespace

TEST(GridVirtual, CellsStartPlainAndOnlyBooleansOfferAList)
{
    GridFixture f(2, 80);
    // Set before the first row is fetched, so that its cells are made from this class.
    f.Grid().SetDefaultItemClass(RUNTIME_CLASS(CListedCell));
    f.Grid().EnableVirtualMode(AnswerBoolInColumnZero, 0);
    f.Grid().SetVirtualRows(3);
    CDARAGridRow* row = f.Grid().GetVirtualRow(1);
    ASSERT_NE(nullptr, row);
    struct Case {
        int column;
        BOOL listButton;
    } cases[] = {{0, TRUE}, {1, FALSE}};
    for (const Case& c : cases) {
        CDARAGridItem* item = row->GetItem(c.column);
        ASSERT_NE(nullptr, item) << c.column;
        EXPECT_EQ(c.listButton, item->HasButton()) << c.column;
        EXPECT_TRUE(item->IsEnabled()) << c.column;
    }
}

TEST(GridVirtual, TheFirstRowInViewIsTheFirstCachedRowThatReachesTheRowsArea)
{
    GridFixture f(3, 80);
    Source source;
    f.Grid().EnableVirtualMode(Answer, reinterpret_cast<LPARAM>(&source));
    f.Grid().SetVirtualRows(100);
    EXPECT_EQ(-1, f.Grid().m_firstVisibleRow) << "no row is cached yet";
    f.Grid().RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    // The paint brings rows into the cache; the layout then picks the first visible one from among
    // them.
    f.Grid().RecalcLayout();
    EXPECT_EQ(0, f.Grid().m_firstVisibleRow);
    for (int i = 0; i < 3; ++i)
        f.Grid().SendMessage(WM_VSCROLL, SB_LINEDOWN, 0);
    EXPECT_EQ(3, f.Grid().m_firstVisibleRow);
    // At the end, before any row there is asked for, the cached rows all
    // lie above the rows area.
    f.Grid().SendMessage(WM_VSCROLL, SB_BOTTOM, 0);
    EXPECT_EQ(-1, f.Grid().m_firstVisibleRow);
    f.Grid().RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    f.Grid().RecalcLayout();
    // For example, a scroll position of 1600 with rows 20 high makes row 80 the first in view.
    EXPECT_EQ(f.Grid().m_vScrollPos / f.Grid().m_rowHeight, f.Grid().m_firstVisibleRow);
}

TEST(GridVirtual, APressOnTheExpandBoxStripSelectsTheWholeRow)
{
    GridFixture f(3, 80);
    Source source;
    f.Grid().EnableVirtualMode(Answer, reinterpret_cast<LPARAM>(&source));
    f.Grid().SetVirtualRows(100);
    // The press lands 2 pixels into the strip, so the strip must be wider than that for the first
    // case to mean anything.
    ASSERT_GT(f.Grid().GetExpandBoxWidth(), 4);
    const CRect rowRect = f.Grid().GetVirtualRow(3)->GetRect();
    const CRect cell = f.Grid().GetVirtualRow(3)->GetItem(0)->GetRect();
    struct Case {
        int x;
        // The arguments are left column, top row, right column, bottom row: (0, 3, 2, 3) is
        // columns 0 to 2 of row 3.
        CDARAGridRange expected;
    } cases[] = {
        {rowRect.left + 2, CDARAGridRange(0, 3, 2, 3)},  // the strip: every column
        {cell.CenterPoint().x, CDARAGridRange(0, 3, 0, 3)},  // the cell alone
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        const int y = rowRect.CenterPoint().y;
        f.Grid().SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(c.x, y));
        f.Grid().SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(c.x, y));
        f.Grid().EndEditItem(FALSE);
        CDARAGridRange range;
        ASSERT_TRUE(f.Grid().GetSelection(0, range));
        EXPECT_EQ(c.expected, range);
    }
}

// In a virtual grid the current row's marker stands in its row header, as
// in any grid whose row headers show no numbers.
TEST(GridVirtual, TheCurrentRowsHeaderShowsTheMarker)
{
    GridFixture f(2, 80);
    Source source;
    CDARAGridCtrl& g = f.Grid();
    g.EnableVirtualMode(Answer, reinterpret_cast<LPARAM>(&source));
    g.SetVirtualRows(10);
    g.m_showRowHeader = TRUE;
    g.m_showRowMarker = TRUE;
    g.m_showRowNumbers = FALSE;
    // The flags above are plain fields; the header's rectangle follows them once the layout is
    // computed again.
    g.RecalcLayout();
    ASSERT_FALSE(g.m_rectRowHeader.IsRectEmpty());
    g.SetCurSel(2, 1);
    CRect client;
    g.GetClientRect(client);
    uitest::DibCanvas canvas(client.Width(), client.Height(), RGB(1, 2, 3));
    CDC dc;
    dc.Attach(canvas.Dc());
    g.OnDraw(&dc);
    dc.Detach();
    auto header = [&](int index) {
        const CRect row = g.GetVirtualRow(index)->GetRect();
        return CRect(g.m_rectRowHeader.left, row.top, g.m_rectRowHeader.right, row.bottom);
    };
    // Counts the positions at which two areas of the canvas differ, within the size they have in
    // common.
    auto differing = [&](const CRect& a, const CRect& b) {
        int n = 0;
        for (int y = 0; y < std::min(a.Height(), b.Height()); ++y)
            for (int x = 0; x < std::min(a.Width(), b.Width()); ++x)
                n += canvas.Pixel(a.left + x, a.top + y) != canvas.Pixel(b.left + x, b.top + y);
        return n;
    };
    EXPECT_GT(differing(header(2), header(1)), 5) << "the marker's glyph";
    EXPECT_EQ(0, differing(header(1), header(3)));
}
