// Toolbars docked in a frame, for a person to look at and for the
// screenshot test: their borders and grippers, and the customize button's
// marks. The first row's bar fits and shows only the customize arrow; the
// second row's bar is longer than the frame and shows the chevron above the
// arrow; the bar docked on the left is taller than the room below the rows
// and shows the arrow left of the chevron.
#include "officeui/foundation/DARAGlobals.h"
#include "officeui/toolbars/DARAToolBar.h"

#include "DemoDockFrame.h"
#include "DemoWindow.h"
#include "toolbar_tests_res.h"

namespace {

// A bar of `count` buttons showing the four test images in turn.
CDARAToolBar* MakeBar(CDARAFrameWnd* frame, UINT id, DWORD align, int count)
{
    auto* bar = new CDARAToolBar;
    if (!bar->Create(frame, WS_CHILD | WS_VISIBLE | align, id))
        return nullptr;
    if (count == 0) {
        if (!bar->LoadToolBar(IDR_TEST_TOOLBAR))
            return nullptr;
    } else {
        for (int i = 0; i < count; ++i)
            bar->InsertButton(CDARAToolbarButton(ID_TEST_NEW + i % 4, i % 4, L""));
    }
    bar->ShowCustomizeButton(TRUE, ID_TEST_NOTEXT, L"Customize...");
    bar->EnableDocking(CBRS_ALIGN_ANY);
    return bar;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, LPWSTR, int)
{
    DARAGlobals();
    CDARAFrameWnd* frame = MakeDemoDockFrame(L"docked toolbars demo");
    if (!frame)
        return 1;

    // The first bar loads the images the others show.
    CDARAToolBar* standard = MakeBar(frame, 201, CBRS_TOP, 0);
    CDARAToolBar* wide = MakeBar(frame, 202, CBRS_TOP, 24);
    CDARAToolBar* vertical = MakeBar(frame, 203, CBRS_LEFT, 14);
    if (!standard || !wide || !vertical)
        return 1;
    frame->DockControlBar(standard, AFX_IDW_DOCKBAR_TOP);
    frame->DockControlBar(wide, AFX_IDW_DOCKBAR_TOP);
    frame->DockControlBar(vertical, AFX_IDW_DOCKBAR_LEFT);
    frame->RecalcLayout();
    frame->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);

    return uitest::RunDemoLoop(frame->GetSafeHwnd());
}
