// The cell grid with 100,000 rows of 6 columns: filling it, sorting it by a
// text column, and repainting it while scrolling down a page at a time
// (into a memory surface, as a buffered paint does).
//   grid_bench [ROWS]
#include "gridctrl/CellGridCtrl.h"
#include "bench/BenchClock.h"

#include <cstdio>
#include <cstdlib>

// Builds a grid inside a host window that is never shown, then takes clock readings around three
// phases that depend on each other: the fill supplies the rows to sort, and the sorted rows are
// what gets painted. Painting goes to a bitmap through OnDraw, while scrolling goes through the
// grid's own WM_VSCROLL handling.
int wmain(int argc, wchar_t** argv)
{
    const int rows = argc > 1 ? _wtoi(argv[1]) : 100000;
    WNDCLASSW wc{};
    wc.lpfnWndProc = ::DefWindowProcW;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.lpszClassName = L"GridBenchHost";
    ::RegisterClassW(&wc);
    HWND host = ::CreateWindowExW(0, wc.lpszClassName, L"bench", WS_OVERLAPPEDWINDOW, 0, 0, 800, 600, nullptr,
                                  nullptr, wc.hInstance, nullptr);

    CCellGridCtrl grid(0, 6, 0, 0);
    grid.Create(CRect(0, 0, 780, 560), CWnd::FromHandle(host), 100, WS_CHILD | WS_BORDER | WS_TABSTOP | WS_VISIBLE);
    // Row 0 is the fixed row, which is why rows + 1 rows are set and the data starts at row 1.
    grid.SetFixedRowCount(1);

    double t0 = BenchSeconds();
    grid.SetRowCount(rows + 1);
    for (int row = 1; row <= rows; row++) {
        wchar_t text[64];
        // Multiplying by an odd constant modulo 2^32 gives each row a different key in scrambled
        // order, so the sort has real work: row 1 gives 9e3779b1, row 2 gives 3c6ef362 and sorts
        // before it as text.
        unsigned key = static_cast<unsigned>(row) * 2654435761u;
        swprintf(text, 64, L"Subject %08x", key);
        grid.SetItemText(row, 0, text);
        swprintf(text, 64, L"sender%u@example.com", key % 977);
        grid.SetItemText(row, 1, text);
        swprintf(text, 64, L"2026-%02u-%02u", key % 12 + 1, key % 28 + 1);
        grid.SetItemText(row, 2, text);
        swprintf(text, 64, L"%u KB", key % 5000);
        grid.SetItemText(row, 3, text);
        grid.SetItemText(row, 4, L"Inbox");
        swprintf(text, 64, L"%d", row);
        grid.SetItemText(row, 5, text);
        grid.SetRowHeight(row, 20);
    }
    double t1 = BenchSeconds();
    grid.SortTextItems(0, TRUE, 0);
    double t2 = BenchSeconds();

    CRect client;
    grid.GetClientRect(client);
    CClientDC screen(&grid);
    CDC memory;
    memory.CreateCompatibleDC(&screen);
    CBitmap bitmap;
    // Made from the screen DC because a new memory DC holds a monochrome bitmap, and a surface
    // compatible with that would be monochrome too.
    bitmap.CreateCompatibleBitmap(&screen, client.Width(), client.Height());
    CBitmap* old = memory.SelectObject(&bitmap);
    int pages = 0;
    for (; pages < 200; pages++) {
        grid.OnDraw(&memory);
        int before = grid.GetScrollPos32(SB_VERT, FALSE);
        grid.SendMessage(WM_VSCROLL, SB_PAGEDOWN, 0);
        // An unchanged position after a page down means the bottom is reached.
        if (grid.GetScrollPos32(SB_VERT, FALSE) == before)
            break;
    }
    double t3 = BenchSeconds();
    // GDI cannot delete a bitmap that is still selected into a DC, and bitmap is destroyed before
    // memory.
    memory.SelectObject(old);

    printf("rows %d x 6 columns\n", rows);
    printf("fill:  %8.1f ms (%.2f us per row)\n", (t1 - t0) * 1000, (t1 - t0) * 1e6 / rows);
    printf("sort:  %8.1f ms\n", (t2 - t1) * 1000);
    printf("page:  %8.2f ms per page (scroll + repaint, %d pages)\n", (t3 - t2) * 1000 / (pages + 1),
           pages + 1);
    ::DestroyWindow(host);
    return 0;
}
