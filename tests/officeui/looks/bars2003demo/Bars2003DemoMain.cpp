// A frame in the 2003 look, for a person to look at and for the screenshot
// test: a toolbar docked at the top with rounded ends and its customize
// area running on to the bar's end, an Outlook pane in
// the upright toolbar gradient down the left, and a Gantt chart whose task
// bars show their completed part in the look's two gradients (none, part
// and all done).
#include "officeui/foundation/DARAGlobals.h"
#include "officeui/frames/DARAOutlookBarPane.h"
#include "officeui/planner/DARAGanttControl.h"
#include "officeui/toolbars/DARAToolBar.h"
#include "officeui/visualmanagers/DARAVisualManager2003.h"

#include <commctrl.h>

#include "DemoDockFrame.h"
#include "DemoWindow.h"
#include "toolbar_tests_res.h"

namespace {

void AddTask(CDARAGanttItemStorageBase* storage, LPCWSTR name, int startDay, int finishDay, double progress)
{
    auto* item = new CDARAGanttItem;
    item->m_strName = name;
    item->m_dtStart = COleDateTime(2024, 3, startDay, 0, 0, 0);
    item->m_dtFinish = COleDateTime(2024, 3, finishDay, 0, 0, 0);
    item->m_dProgress = progress;
    item->m_nLevel = 0;
    item->m_pStorage = storage;
    storage->AddItem(item);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, LPWSTR, int)
{
    INITCOMMONCONTROLSEX icc = {sizeof(icc), ICC_WIN95_CLASSES};
    ::InitCommonControlsEx(&icc);
    DARAGlobals();
    CDARAVisualManager::ChangeVisualManager(RUNTIME_CLASS(CDARAVisualManager2003));
    CDARAFrameWnd* frame = MakeDemoDockFrame(L"2003 bars demo");
    if (!frame)
        return 1;

    auto* bar = new CDARAToolBar;
    if (!bar->Create(frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, 201) || !bar->LoadToolBar(IDR_TEST_TOOLBAR))
        return 1;
    bar->ShowCustomizeButton(TRUE, ID_TEST_NOTEXT, L"Customize...");
    bar->EnableDocking(CBRS_ALIGN_ANY);
    frame->DockControlBar(bar, AFX_IDW_DOCKBAR_TOP);
    frame->RecalcLayout();

    // The pane and the chart share the view: the pane 80 pixels wide at
    // its left, the chart in the rest.
    CWnd* view = frame->GetDlgItem(AFX_IDW_PANE_FIRST);
    if (!view)
        return 1;
    CRect client;
    view->GetClientRect(&client);
    auto* pane = new CDARAOutlookBarPane;
    if (!pane->Create(view, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_LEFT, 202, 0))
        return 1;
    pane->MoveWindow(0, 0, 80, client.Height());

    auto* control = new CDARAGanttControl;
    if (!control->Create(WS_CHILD | WS_VISIBLE, CRect(80, 0, client.right, client.bottom), view, 203))
        return 1;
    CDARAGanttGrid* grid = control->GetGrid();
    grid->InsertColumn(0, L"Task", 90);
    control->m_nGridNameColumn = 0;
    CDARAGanttChart* chart = control->GetChart();
    chart->SetLeftMostTime(COleDateTime(2024, 3, 3, 0, 0, 0));
    CDARAGanttItemStorageBase* storage = chart->GetStorage();
    AddTask(storage, L"Export", 3, 6, 0.0);
    AddTask(storage, L"Convert", 3, 6, 0.5);
    AddTask(storage, L"Check", 3, 6, 1.0);
    control->UpdateGrid();
    control->AdjustLayout();
    frame->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    return uitest::RunDemoLoop(frame->GetSafeHwnd());
}
