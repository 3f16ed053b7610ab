// The Gantt chart over a large plan: the time to lay out every row and
// route every link, and to scroll a page down and paint the chart again
// (into a memory bitmap), as the user does while paging through the plan;
// then the Gantt control's grid rows built for the same plan.
//   gantt_chart_bench [TASKS] [PAGES]
#include "officeui/planner/DARAGanttControl.h"

#include "bench/BenchClock.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    const int count = argc > 1 ? std::atoi(argv[1]) : 5000;
    const int pages = argc > 2 ? std::atoi(argv[2]) : 50;
    const int width = 1000, height = 700;
    HWND host = ::CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, width, height, nullptr, nullptr, nullptr, nullptr);
    CDARAGanttChart chart;
    if (!host || count < 1 || !chart.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, width, height), CWnd::FromHandle(host), 1))
        return 1;
    CDARAGanttItemStorageBase* storage = chart.GetStorage();
    const COleDateTime first(2024, 1, 1, 8, 0, 0);
    chart.SetLeftMostTime(first);

    // A plan of groups of ten: a group task, then nine tasks each linked to
    // the one before, one day longer than the last.
    double start = BenchSeconds();
    CDARAGanttItem* previous = nullptr;
    for (int i = 0; i < count; ++i) {
        auto* item = new CDARAGanttItem;
        item->m_pStorage = storage;
        item->m_bGroup = i % 10 == 0;
        item->m_nLevel = item->m_bGroup ? 0 : 1;
        item->m_strName = L"Task";
        const COleDateTime from = first + COleDateTimeSpan(i / 10 * 3 + i % 10, 0, 0, 0);
        item->m_dtStart = from;
        item->m_dtFinish = from + COleDateTimeSpan(1 + i % 3, 0, 0, 0);
        item->m_dProgress = (i % 5) / 4.0;
        storage->AddItem(item);
        if (previous && !item->m_bGroup)
            storage->AddLink(previous, item, DARA_GANTT_LINK_FINISH_START);
        previous = item;
    }
    storage->OnAllItemsChanged(0);
    const double filled = BenchSeconds() - start;
    CDARAGanttLinkPtrArray links;
    storage->GetAllLinks(links);

    CClientDC screen(&chart);
    CDC mem;
    mem.CreateCompatibleDC(&screen);
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(&screen, width, height);
    CBitmap* old = mem.SelectObject(&bitmap);

    const int rounds = pages > 0 ? pages : 1;
    double layout = 0;
    for (int r = 0; r < rounds; ++r) {
        chart.RefreshAll();
        layout += BenchTime([&] { chart.AdjustLayout(); });
    }

    // Page down from the top, painting after every page, as the scroll bar does.
    chart.SetVerticalScrollPosition(0);
    double scroll = 0;
    int scrolled = 0;
    for (int p = 0; p < pages; ++p) {
        scroll += BenchTime([&] {
            chart.SendMessage(WM_VSCROLL, SB_PAGEDOWN, 0);
            chart.SendMessage(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(mem.GetSafeHdc()), PRF_CLIENT);
        });
        ++scrolled;
    }
    mem.SelectObject(old);
    std::printf("%d tasks and %d links added in %.1f ms\n", count, static_cast<int>(links.GetSize()), filled * 1000);
    std::printf("layout of every row and link: %.2f ms (%d rounds)\n", layout * 1000 / rounds, rounds);
    if (scrolled > 0)
        std::printf("page down and repaint: %.2f ms a page (%d pages, now at row %d of %d)\n", scroll * 1000 / scrolled,
                    scrolled, chart.GetVerticalScrollPosition() / (chart.GetRowHeight() > 0 ? chart.GetRowHeight() : 1),
                    chart.GetRowCount());
    // The same plan in a Gantt control: its grid's rows built from the tasks.
    CDARAGanttControl control;
    if (!control.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, width, height), CWnd::FromHandle(host), 2))
        return 1;
    control.GetGrid()->InsertColumn(0, L"Task", 150);
    control.m_nGridNameColumn = 0;
    CDARAGanttItemStorageBase* rows = control.GetChart()->GetStorage();
    for (int i = 0; i < count; ++i) {
        const CDARAGanttItem* from = storage->GetItem(i);
        auto* item = new CDARAGanttItem;
        item->m_pStorage = rows;
        item->m_bGroup = from->m_bGroup;
        item->m_nLevel = from->m_nLevel;
        item->m_strName = from->m_strName;
        item->m_bVisible = i % 100 >= 10;  // every tenth group collapsed
        rows->AddItem(item);
    }
    const double grid = BenchTime([&] { control.UpdateGrid(); });
    std::printf("grid rows of %d tasks built in %.1f ms\n", control.GetGrid()->GetRowCount(), grid * 1000);
    control.DestroyWindow();
    ::DestroyWindow(host);
    return 0;
}
