// Shows the MDI frame with tabs: a toolbar docked at the top, three
// children on tabs below it (the third active), and the active child's view
// filling the content area under the tab row. Bars and views are solid
// colours, so that a screenshot can be checked by probing pixels.
#include "officeui/docking/DARADockManager.h"
#include "officeui/frames/DARAFrameWnd.h"
#include "officeui/frames/DARAMDIChildWnd.h"
#include "DemoDocument.h"
#include "DemoWindow.h"
#include "SolidBar.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, LPWSTR, int)
{
    auto* frame = new CDARAMDIFrameWnd;
    if (!frame->Create(nullptr, L"MDI tabs demo", WS_POPUP | WS_CLIPCHILDREN, CRect(40, 30, 520, 330)))
        return 1;
    frame->GetDockManager()->EnableDocking(CBRS_ALIGN_ANY);
    frame->ShowWindow(SW_SHOW);

    auto* toolbar = new SolidBar(CSize(480, 26), RGB(70, 110, 190));
    toolbar->Create(nullptr, WS_CHILD | WS_VISIBLE | CBRS_TOP, CRect(0, 0, 480, 26), frame, 101);
    toolbar->EnableDocking(CBRS_ALIGN_ANY);
    frame->DockControlBar(toolbar, AFX_IDW_DOCKBAR_TOP);

    DemoDocument(frame, L"Inbox", CRect(10, 10, 200, 150), RGB(90, 160, 90));
    DemoDocument(frame, L"Sent Items", CRect(10, 10, 200, 150), RGB(230, 150, 60));
    DemoDocument(frame, L"Calendar", CRect(10, 10, 200, 150), RGB(150, 100, 190));
    frame->EnableMDITabs(TRUE);
    frame->RecalcLayout();
    frame->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);

    return uitest::RunDemoLoop();
}
