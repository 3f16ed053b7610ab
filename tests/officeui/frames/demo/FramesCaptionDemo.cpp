// Shows an MDI frame under the 2007 look with the test style: the look
// draws the frame's caption and those of its two children, the second
// child active and the first inactive, each child's view a solid colour
// inside the look's MDI child border, so that a screenshot can be checked
// by probing pixels.
#include "officeui/visualmanagers/DARAVisualManager2007.h"
#include "DemoDocument.h"
#include "DemoWindow.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, LPWSTR, int)
{
    CDARAVisualManager::ChangeVisualManager(RUNTIME_CLASS(CDARAVisualManager2007));
    auto* frame = new CDARAMDIFrameWnd;  // deletes itself with its window
    if (!frame->Create(nullptr, L"Captions demo", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, CRect(40, 30, 560, 390)))
        return 1;
    frame->ShowWindow(SW_SHOW);
    DemoDocument(frame, L"Inbox", CRect(10, 10, 235, 230), RGB(90, 160, 90));
    DemoDocument(frame, L"Sent Items", CRect(250, 10, 475, 230), RGB(230, 150, 60));
    frame->RecalcLayout();
    frame->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    return uitest::RunDemoLoop(frame->GetSafeHwnd());
}
