// The Office-style grid with 100,000 rows of 8 columns: filling it, sorting
// it by two columns, grouping it by one, and repainting it while scrolling
// down a page at a time (into a memory surface, as its own paint does);
// then a virtual grid of 1,000,000 rows scrolled and repainted the same way.
//   officeui_grid_bench [ROWS [VIRTUAL_ROWS [PAGES]]]
#include "officeui/grid/DARAGridCtrl.h"
#include "officeui/grid/DARAGridItem.h"
#include "officeui/grid/DARAGridRow.h"
#include "bench/BenchClock.h"

#include <cstdio>
#include <cstdlib>

namespace {

// Scrolls a page at a time and paints each page into a memory bitmap;
// returns the number of pages painted, and the seconds spent in each step.
int ScrollAndPaint(CDARAGridCtrl& grid, int pages, double& scrolling, double& painting)
{
    // The bitmap takes the size of the client area, so each paint covers one full page of the
    // grid.
    CRect client;
    grid.GetClientRect(client);
    CClientDC screen(&grid);
    CDC dc;
    dc.CreateCompatibleDC(&screen);
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(&screen, client.Width(), client.Height());
    CBitmap* old = dc.SelectObject(&bitmap);
    int painted = 0;
    // Both totals restart from zero here, which lets wmain pass the same two variables for the
    // second grid.
    scrolling = painting = 0;
    for (int i = 0; i < pages; ++i) {
        const double t0 = BenchSeconds();
        // SendMessage returns only when the grid has handled the scroll, so the whole of that work
        // falls between t0 and t1.
        grid.SendMessage(WM_VSCROLL, SB_PAGEDOWN, 0);
        const double t1 = BenchSeconds();
        // Drawing straight into the memory DC keeps the paint time free of the screen and of
        // waiting for a WM_PAINT.
        grid.OnDraw(&dc);
        const double t2 = BenchSeconds();
        scrolling += t1 - t0;
        painting += t2 - t1;
        ++painted;
    }
    // A bitmap must not be destroyed while selected into a DC, and the local bitmap is destroyed
    // before dc, so the old one goes back first.
    dc.SelectObject(old);
    return painted;
}

// Supplies the virtual grid's cells by computing them from the position, so no row data is stored.
// Row 3, column 2 gives 3 * 8 + 2 = 26, and each cell has a different number.
BOOL CALLBACK Answer(DARAGRID_DISPINFO* info, LPARAM)
{
    // A negative column names no cell, so the call is answered without filling in a value.
    if (info->nColumn < 0)
        return TRUE;
    info->varValue.vt = VT_I4;
    info->varValue.lVal = info->nRow * 8 + info->nColumn;
    return TRUE;
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    const int rows = argc > 1 ? _wtoi(argv[1]) : 100000;
    const int virtualRows = argc > 2 ? _wtoi(argv[2]) : 1000000;
    const int pages = argc > 3 ? _wtoi(argv[3]) : 200;
    CWnd host;
    // The host has no WS_VISIBLE, so nothing appears on the screen although its child grids carry
    // that style.
    host.CreateEx(0, AfxRegisterWndClass(0), L"grid bench", WS_POPUP, 0, 0, 800, 600, nullptr, nullptr, nullptr);
    auto* grid = new CDARAGridCtrl;
    grid->Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 800, 600), &host, 1);
    for (int c = 0; c < 8; ++c) {
        wchar_t caption[16];
        swprintf(caption, 16, L"Column %d", c);
        grid->InsertColumn(c, caption, 90);
    }

    double t0 = BenchSeconds();
    // Room for all rows is set aside at once, so the fill time does not include the list growing
    // again and again.
    grid->m_allRows.reserve(static_cast<size_t>(rows));
    for (int r = 0; r < rows; ++r) {
        CDARAGridRow* row = grid->CreateRow();
        // The product wraps modulo 2^32. As the multiplier is odd, different rows get different
        // keys, but in scattered order: rows 0, 1 and 2 get 0, 2654435761 and 1013904226. The sort
        // therefore does not start from sorted data, and every run has the same rows.
        const unsigned key = static_cast<unsigned>(r) * 2654435761u;
        wchar_t text[64];
        swprintf(text, 64, L"Subject %08x", key);
        row->AddItem(new CDARAGridItem(COleVariant(text)));
        swprintf(text, 64, L"sender%u@example.com", key % 977);
        row->AddItem(new CDARAGridItem(COleVariant(text)));
        // Only 50 different values, so the sort on this column meets many equal rows.
        row->AddItem(new CDARAGridItem(COleVariant(static_cast<long>(key % 50), VT_I4)));
        COleVariant size;
        // The type is set by hand to keep the key unsigned; as a VT_I4, any key above 2147483647
        // would turn negative.
        size.vt = VT_UI4;
        size.ulVal = key;
        row->AddItem(new CDARAGridItem(size));
        row->AddItem(new CDARAGridItem(COleVariant(static_cast<double>(key % 10000) / 7.0)));
        VARIANT date;
        ::VariantInit(&date);
        date.vt = VT_DATE;
        // A VT_DATE counts days from 30 December 1899, so the dates start on 15 March 2023 and
        // spread over 3650 days, about ten years.
        date.date = 45000.0 + (key % 3650);
        row->AddItem(new CDARAGridItem(date));
        row->AddItem(new CDARAGridItem(COleVariant(static_cast<short>((key & 1) ? VARIANT_TRUE : VARIANT_FALSE), VT_BOOL)));
        // At most 12 different folders, which bounds the number of groups when the grid is grouped
        // by this column, number 7.
        swprintf(text, 64, L"Folder %u", key % 12);
        row->AddItem(new CDARAGridItem(COleVariant(text)));
        grid->AddRow(row, FALSE);
    }
    // The layout of the filled grid counts as part of the fill time, because t1 is taken after it.
    grid->RecalcLayout();
    double t1 = BenchSeconds();

    grid->EnableMultipleSort();
    // At 100,000 rows about 2,000 share each value of column 2, while column 3 holds a different
    // value in every row, so the pair leaves no two rows equal.
    grid->GetColumnsInfo().SetSortColumn(2, TRUE, TRUE);
    grid->SetSortColumn(3, FALSE, TRUE);
    double t2 = BenchSeconds();

    grid->InsertGroupColumn(0, 7);
    double t3 = BenchSeconds();

    double scrolling = 0, painting = 0;
    const int painted = ScrollAndPaint(*grid, pages, scrolling, painting);
    // This span also covers creating the DC and bitmap in ScrollAndPaint, so the time per page
    // comes out slightly above the scroll and paint times added together.
    double t4 = BenchSeconds();

    std::printf("officeui grid, %d rows x 8 columns\n", rows);
    std::printf("  fill:                 %8.3f s\n", t1 - t0);
    std::printf("  sort by two columns:  %8.3f s\n", t2 - t1);
    std::printf("  group by one column:  %8.3f s (%d group rows)\n", (t3 - t2),
                static_cast<int>(grid->m_groupRows.size()));
    std::printf("  scroll and repaint:   %8.3f ms per page (%d pages; scroll %.3f ms, paint %.3f ms)\n",
                1000.0 * (t4 - t3) / painted, painted, 1000.0 * scrolling / painted, 1000.0 * painting / painted);
    grid->DestroyWindow();
    // The first grid and its rows are gone before the virtual grid is created, so the two are not
    // in memory together.
    delete grid;

    auto* virtualGrid = new CDARAGridCtrl;
    virtualGrid->Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 800, 600), &host, 2);
    for (int c = 0; c < 8; ++c)
        virtualGrid->InsertColumn(c, L"Value", 90);
    virtualGrid->EnableVirtualMode(Answer, 0);
    // Setting up the virtual mode and the row count comes before t5 and is left out of the times.
    virtualGrid->SetVirtualRows(virtualRows);
    double t5 = BenchSeconds();
    const int virtualPainted = ScrollAndPaint(*virtualGrid, pages, scrolling, painting);
    double t6 = BenchSeconds();
    // The jump is timed up to t7, so it includes making a new memory bitmap and one paint of the
    // last page.
    virtualGrid->SendMessage(WM_VSCROLL, SB_BOTTOM, 0);
    CClientDC screen(virtualGrid);
    CDC dc;
    dc.CreateCompatibleDC(&screen);
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(&screen, 800, 600);
    CBitmap* old = dc.SelectObject(&bitmap);
    virtualGrid->OnDraw(&dc);
    dc.SelectObject(old);
    double t7 = BenchSeconds();
    std::printf("virtual grid, %d rows x 8 columns\n", virtualRows);
    std::printf("  scroll and repaint:   %8.3f ms per page (%d pages; scroll %.3f ms, paint %.3f ms)\n",
                1000.0 * (t6 - t5) / virtualPainted, virtualPainted, 1000.0 * scrolling / virtualPainted,
                1000.0 * painting / virtualPainted);
    std::printf("  jump to the end:      %8.3f ms\n", 1000.0 * (t7 - t6));
    virtualGrid->DestroyWindow();
    delete virtualGrid;
    host.DestroyWindow();
    return 0;
}
