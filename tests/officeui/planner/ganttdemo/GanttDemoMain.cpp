// A small program that shows the Gantt control in its main states, for a
// person to look at and for the screenshot test: the task grid with its
// columns and group rows (one expanded, one collapsed), the splitter, and
// the chart with two header rows, a group bar over its tasks, bars with and
// without progress, a milestone, a selected task and finish-to-start and
// start-to-start links.
#include "officeui/controls/DARAGridPercentItem.h"
#include "officeui/planner/DARAGanttControl.h"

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

COleDateTime Day(int day, int hour = 0)
{
    return COleDateTime(2024, 3, day, hour, 0, 0);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, LPWSTR, int)
{
    INITCOMMONCONTROLSEX icc = {sizeof(icc), ICC_WIN95_CLASSES};
    ::InitCommonControlsEx(&icc);
    DemoHost host;
    if (!host.Make(L"office ui gantt", 900, 240))
        return 1;
    CDARAGanttControl control;
    if (!control.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 900, 240), &host, 1))
        return 1;
    CDARAGanttGrid* grid = control.GetGrid();
    grid->InsertColumn(0, L"Task", 130);
    grid->InsertColumn(1, L"Start", 80);
    grid->InsertColumn(2, L"Done", 50);
    control.m_nGridNameColumn = 0;
    control.m_nGridStartColumn = 1;
    control.m_nGridProgressColumn = 2;
    grid->SetItemClass(2, RUNTIME_CLASS(CDARAGridPercentItem));

    CDARAGanttChart* chart = control.GetChart();
    // Sunday 3 March 2024 at the left edge; 20 minutes a pixel, 72 pixels a day.
    chart->SetLeftMostTime(Day(3));
    CDARAGanttItemStorageBase* storage = chart->GetStorage();
    AddTask(storage, L"Migration", Day(4), Day(9), 0.0, 0, TRUE);
    CDARAGanttItem* exportTask = AddTask(storage, L"Export mailboxes", Day(4, 8), Day(6), 0.6);
    CDARAGanttItem* convert = AddTask(storage, L"Convert", Day(6), Day(8, 12), 0.2);
    CDARAGanttItem* cutOver = AddTask(storage, L"Cut-over", Day(8, 12), Day(8, 12), 0.0);
    CDARAGanttItem* check = AddTask(storage, L"Check folders", Day(5), Day(7, 12), 0.0);
    AddTask(storage, L"Rollback", Day(9), Day(10), 0.0, 0, TRUE);
    AddTask(storage, L"Restore", Day(9), Day(10), 0.0, 1);
    check->m_bSelected = TRUE;
    storage->AddLink(exportTask, convert, DARA_GANTT_LINK_FINISH_START);
    storage->AddLink(convert, cutOver, DARA_GANTT_LINK_FINISH_START);
    storage->AddLink(exportTask, check, DARA_GANTT_LINK_START_START);
    control.UpdateGrid();
    // The second group shown collapsed: its task leaves the chart too.
    if (grid->GetRowCount() == 7)
        grid->m_allRows[5]->Expand(FALSE);
    control.AdjustLayout();
    return uitest::RunDemoLoop();
}
