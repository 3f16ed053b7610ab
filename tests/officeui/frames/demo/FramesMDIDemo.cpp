// Shows the MDI frame with tabs: a toolbar docked at the top, three
// children on tabs below it (the third active), and the active child's view
// filling the content area under the tab row. Bars and views are solid
// colours, so that a screenshot can be checked by probing pixels.
#include "officeui/docking/DARADockManager.h"
#include "officeui/frames/DARAFrameWnd.h"
#include "officeui/frames/DARAMDIChildWnd.h"
#include "DemoWindow.h"
#include "SolidBar.h"
#include "SolidView.h"

namespace {

void Document(CDARAMDIFrameWnd* frame, LPCWSTR title, COLORREF colour)
{
    auto* child = new CDARAMDIChildWnd;
    if (!child->Create(nullptr, title, WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, CRect(10, 10, 200, 150), frame))
        return;
    auto* view = new SolidView(colour);
    view->Create(nullptr, L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), child, AFX_IDW_PANE_FIRST);
    child->RecalcLayout();
}

}  // namespace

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

    Document(frame, L"Inbox", RGB(90, 160, 90));
    Document(frame, L"Sent Items", RGB(230, 150, 60));
    Document(frame, L"Calendar", RGB(150, 100, 190));
    frame->EnableMDITabs(TRUE);
    frame->RecalcLayout();
    frame->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);

    return uitest::RunDemoLoop();
}
