// A small program that shows the Gantt chart in its main states, for a
// person to look at and for the screenshot test: two header rows, a group
// bar over its tasks, bars with and without progress, a milestone, a
// selected task and finish-to-start and start-to-start links.
#include "officeui/planner/DARAGanttChart.h"

#include <commctrl.h>

#include "DemoHost.h"
#include "DemoWindow.h"

namespace {

CDARAGanttItem* AddTask(CDARAGanttItemStorageBase* storage, LPCWSTR name, const COleDateTime& start,
                        const COleDateTime& finish, double progress, int level = 1, BOOL group = FALSE)
{
    auto* item = new CDARAGanttItem;
    item->m_strName = name;
    item->m_dtStart = start;
    item->m_dtFinish = finish;
    item->m_dProgress = progress;
    item->m_nLevel = level;
    item->m_bGroup = group;
    item->m_pStorage = storage;
    storage->AddItem(item);
    return item;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, LPWSTR, int)
{
    INITCOMMONCONTROLSEX icc = {sizeof(icc), ICC_WIN95_CLASSES};
    ::InitCommonControlsEx(&icc);
    DemoHost host;
    if (!host.Make(L"office ui gantt", 640, 240))
        return 1;
    CDARAGanttChart chart;
    chart.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 640, 240), &host, 1);
    // Sunday 3 March 2024 at the left edge; 20 minutes a pixel, 72 pixels a day.
    chart.SetLeftMostTime(COleDateTime(2024, 3, 3, 0, 0, 0));
    CDARAGanttItemStorageBase* storage = chart.GetStorage();
    AddTask(storage, L"Migration", COleDateTime(2024, 3, 4, 0, 0, 0), COleDateTime(2024, 3, 9, 0, 0, 0), 0.0, 0, TRUE);
    CDARAGanttItem* exportTask = AddTask(storage, L"Export mailboxes", COleDateTime(2024, 3, 4, 8, 0, 0),
                                         COleDateTime(2024, 3, 6, 0, 0, 0), 0.6);
    CDARAGanttItem* convert = AddTask(storage, L"Convert", COleDateTime(2024, 3, 6, 0, 0, 0),
                                      COleDateTime(2024, 3, 8, 12, 0, 0), 0.2);
    CDARAGanttItem* cutOver = AddTask(storage, L"Cut-over", COleDateTime(2024, 3, 8, 12, 0, 0),
                                      COleDateTime(2024, 3, 8, 12, 0, 0), 0.0);
    CDARAGanttItem* check = AddTask(storage, L"Check folders", COleDateTime(2024, 3, 5, 0, 0, 0),
                                    COleDateTime(2024, 3, 7, 12, 0, 0), 0.0);
    check->m_bSelected = TRUE;
    storage->AddLink(exportTask, convert, DARA_GANTT_LINK_FINISH_START);
    storage->AddLink(convert, cutOver, DARA_GANTT_LINK_FINISH_START);
    storage->AddLink(exportTask, check, DARA_GANTT_LINK_START_START);
    chart.RefreshAll();
    return uitest::RunDemoLoop();
}
