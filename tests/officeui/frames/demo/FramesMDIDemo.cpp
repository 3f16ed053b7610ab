// Shows the MDI frame with two tab groups side by side: a toolbar docked at
// the top, two children on the left group's tabs (the second active), the
// third alone in the right group (the active group), each group's active
// view filling its content area under its tab row, and the splitter between
// the groups, as they come back after the groups were turned off and on
// again. Bars and views are solid colours, so that a screenshot can be
// checked by probing pixels.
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
    if (!frame->Create(nullptr, L"MDI tab groups demo", WS_POPUP | WS_CLIPCHILDREN, CRect(40, 30, 520, 330)))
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
    frame->EnableMDITabbedGroups(TRUE);
    // The active child (the last made) goes to a new group on the right half.
    CDARAMainClientAreaWnd& client = frame->GetClientArea();
    CDARAMDITabStrip* left = client.GetGroup(0);
    CRect half;
    left->GetWindowRect(&half);
    half.left += half.Width() / 2;
    if (CDARAMDITabStrip* right = client.AddGroupAfter(left, half, TRUE))
        client.MoveTabBetweenGroups(left, right, -1);
    // Turned off and on again, the groups come back as they were.
    frame->EnableMDITabbedGroups(FALSE);
    frame->EnableMDITabbedGroups(TRUE);
    frame->RecalcLayout();
    frame->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);

    return uitest::RunDemoLoop(frame->GetSafeHwnd());
}
