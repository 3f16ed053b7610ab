// Shows an MDI child laying out its own bars: two documents, the second
// with a bar of its own docked at its top, maximised over the first; the
// bar runs across the whole client area and the view fills what is left.
// Bars and views are solid colours, so that a screenshot can be checked by
// probing pixels.
#include "DemoDocument.h"
#include "DemoWindow.h"
#include "SolidBar.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, LPWSTR, int)
{
    auto* frame = new CDARAMDIFrameWnd;  // deletes itself with its window
    if (!frame->Create(nullptr, L"MDI child layout demo", WS_POPUP | WS_CLIPCHILDREN, CRect(40, 30, 520, 330)))
        return 1;
    frame->ShowWindow(SW_SHOW);
    DemoDocument(frame, L"Inbox", CRect(10, 10, 230, 200), RGB(90, 160, 90));
    DemoDocument(frame, L"Calendar", CRect(60, 40, 280, 230), RGB(150, 100, 190));
    auto* child = static_cast<CDARAMDIChildWnd*>(frame->MDIGetActive());
    if (!child)
        return 1;
    child->GetDockManager()->EnableDocking(CBRS_ALIGN_ANY);
    auto* bar = new SolidBar(CSize(480, 24), RGB(70, 110, 190));
    bar->Create(nullptr, WS_CHILD | WS_VISIBLE | CBRS_TOP, CRect(0, 0, 480, 24), child, 102);
    child->DockControlBar(bar, AFX_IDW_DOCKBAR_TOP);
    child->RecalcLayout();
    // Laid out again by the child at every step: maximised, restored, maximised.
    child->MDIMaximize();
    child->MDIRestore();
    child->MDIMaximize();
    frame->RecalcLayout();
    frame->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    return uitest::RunDemoLoop(frame->GetSafeHwnd());
}
