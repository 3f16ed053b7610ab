// The 2003-look demo's frame, for the demo program and for the tests that
// work it with the mouse: a toolbar docked at the top with rounded ends and
// its customize area running on to the bar's end, and a view holding an
// Outlook pane in the upright toolbar gradient down its left and a Gantt
// chart whose task bars show their completed part in the look's two
// gradients (none, part and all done).
#pragma once

#include "officeui/docking/DARAMiniFrameWnd.h"
#include "officeui/foundation/DARAGlobals.h"
#include "officeui/frames/DARAOutlookBarPane.h"
#include "officeui/planner/DARAGanttControl.h"
#include "officeui/toolbars/DARAToolBar.h"
#include "officeui/visualmanagers/DARAVisualManager2003.h"

#include <algorithm>

#include "DemoDockFrame.h"
#include "toolbar_tests_res.h"

namespace bars2003demo {

constexpr UINT kToolBarId = 201, kPaneId = 202, kChartId = 203;
constexpr int kPaneWidth = 80;

// The view keeps the pane 80 pixels wide at its left and the chart in the
// rest whatever size the frame gives it (a docked bar moving to another
// side changes both).
class SplitView : public CWnd {
public:
    void PostNcDestroy() override { delete this; }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        LRESULT result = CWnd::WindowProc(message, wParam, lParam);
        if (message == WM_SIZE)
            Arrange(LOWORD(lParam), HIWORD(lParam));
        return result;
    }
    void Arrange(int width, int height)
    {
        const int paneWidth = std::min(kPaneWidth, width);
        if (CWnd* pane = GetDlgItem(kPaneId))
            pane->MoveWindow(0, 0, paneWidth, height);
        if (CWnd* chart = GetDlgItem(kChartId))
            chart->MoveWindow(paneWidth, 0, width - paneWidth, height);
    }
};

inline void AddTask(CDARAGanttItemStorageBase* storage, LPCWSTR name, int startDay, int finishDay, double progress)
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

// The frame, shown in the 2003 look, and its toolbar; null when something
// could not be made.
inline CDARAFrameWnd* MakeFrame(CDARAToolBar** toolBar = nullptr)
{
    DARAGlobals();
    CDARAVisualManager::ChangeVisualManager(RUNTIME_CLASS(CDARAVisualManager2003));
    auto* view = new SplitView;
    CDARAFrameWnd* frame = MakeDemoDockFrame(L"2003 bars demo", view);
    if (!frame || !view->GetSafeHwnd())
        return nullptr;

    auto* bar = new CDARAToolBar;
    if (!bar->Create(frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, kToolBarId) || !bar->LoadToolBar(IDR_TEST_TOOLBAR))
        return nullptr;
    // Its name is the floating caption's title.
    bar->SetWindowText(L"Standard");
    bar->ShowCustomizeButton(TRUE, ID_TEST_NOTEXT, L"Customize...");
    bar->EnableDocking(CBRS_ALIGN_ANY);
    frame->DockControlBar(bar, AFX_IDW_DOCKBAR_TOP);
    if (toolBar)
        *toolBar = bar;
    frame->RecalcLayout();

    auto* pane = new CDARAOutlookBarPane;
    if (!pane->Create(view, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_LEFT, kPaneId, 0))
        return nullptr;
    // The chart is made at its size: its grid takes its share of that.
    CRect client;
    view->GetClientRect(&client);
    auto* control = new CDARAGanttControl;
    if (!control->Create(WS_CHILD | WS_VISIBLE, CRect(kPaneWidth, 0, client.right, client.bottom), view, kChartId))
        return nullptr;
    view->Arrange(client.Width(), client.Height());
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
    return frame;
}

}  // namespace bars2003demo
