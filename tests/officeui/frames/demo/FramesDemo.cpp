// Shows the frame's dock bars in their main states: three toolbars docked
// into one row of the top dock bar that is too short for them (the last two
// give up length, the last first), a second row below, a vertical toolbar
// on the left, a rebar along the bottom holding a toolbar and a bar in its
// bands, and the view in what the bars leave. Every bar but the toolbar is
// one solid colour, so that a screenshot can be checked by probing pixels.
#include "DemoDockFrame.h"
#include "DemoWindow.h"
#include "SolidBar.h"
#include "officeui/docking/DARAReBar.h"
#include "officeui/frames/DARADockBar.h"
#include "officeui/toolbars/DARAToolBar.h"

namespace {

// A toolbar-sized bar in one colour that may shrink to its minimum.
using DemoBar = SolidBar;

DemoBar* Bar(CFrameWnd* frame, UINT id, CSize size, CSize minimum, COLORREF colour, DWORD side)
{
    auto* bar = new DemoBar(size, colour, TRUE);
    bar->Create(nullptr, WS_CHILD | WS_VISIBLE | side, CRect(CPoint(0, 0), size), frame, id);
    bar->EnableDocking(CBRS_ALIGN_ANY);
    bar->SetMinSize(minimum);
    return bar;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, LPWSTR, int)
{
    CDARAFrameWnd* frame = MakeDemoDockFrame(L"frames demo");
    if (!frame)
        return 1;

    DemoBar* standard = Bar(frame, 101, CSize(200, 26), CSize(120, 26), RGB(70, 110, 190), CBRS_TOP);
    DemoBar* format = Bar(frame, 102, CSize(250, 26), CSize(150, 26), RGB(90, 160, 90), CBRS_TOP);
    DemoBar* tools = Bar(frame, 103, CSize(100, 26), CSize(60, 26), RGB(230, 150, 60), CBRS_TOP);
    DemoBar* second = Bar(frame, 104, CSize(150, 22), CSize(150, 22), RGB(150, 100, 190), CBRS_TOP);
    DemoBar* vertical = Bar(frame, 105, CSize(28, 120), CSize(28, 120), RGB(60, 170, 170), CBRS_LEFT);

    // One row: each bar dropped at its place; the row is 70 pixels short.
    frame->DockControlBar(standard, AFX_IDW_DOCKBAR_TOP);
    frame->RecalcLayout();
    const int places[] = {200, 450};
    DemoBar* sharing[] = {format, tools};
    for (int i = 0; i < 2; ++i) {
        // The place in the top dock bar's client coordinates, which the
        // bar takes as its recent docked place.
        CPoint at(places[i], 0);
        frame->ClientToScreen(&at);
        frame->GetDockManager()->DockBarOfSide(CBRS_ALIGN_TOP)->ScreenToClient(&at);
        const CRect rect(at, sharing[i]->m_size);
        sharing[i]->GetRecentDockInfo().RecentRect(TRUE) = rect;
        frame->DockControlBar(sharing[i], AFX_IDW_DOCKBAR_TOP, &rect);
        frame->RecalcLayout();
    }
    frame->DockControlBar(second, AFX_IDW_DOCKBAR_TOP);
    frame->DockControlBar(vertical, AFX_IDW_DOCKBAR_LEFT);

    // The rebar: a toolbar in its first band, a red bar in its second.
    auto* reBar = new CDARAReBar;
    reBar->Create(frame, RBS_BANDBORDERS, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | CBRS_BOTTOM, 106);
    reBar->EnableDocking(CBRS_ALIGN_ANY);
    frame->DockControlBar(reBar, AFX_IDW_DOCKBAR_BOTTOM);
    auto* toolbar = new CDARAToolBar;
    toolbar->Create(frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, 107);
    for (UINT id : {0x8101u, 0x8102u, 0x8103u})
        toolbar->InsertButton(CDARAToolbarButton(id, -1, L"Go"));
    reBar->AddBar(toolbar, L"Tools");
    reBar->AddBar(Bar(frame, 108, CSize(150, 22), CSize(150, 22), RGB(200, 60, 60), CBRS_TOP));
    frame->RecalcLayout();
    frame->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);

    return uitest::RunDemoLoop(frame->GetSafeHwnd());
}
