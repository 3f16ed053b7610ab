// Shows a popup menu opened through its frame: a toolbar's View menu whose
// only item is the frame's control-bars entry drops down as the list of the
// frame's bars, the two shown ones checked and the hidden one not. The
// bars and the view are solid colours, so that a screenshot can be checked
// by probing pixels.
#include "DemoDockFrame.h"
#include "DemoWindow.h"
#include "SolidBar.h"
#include "SolidView.h"
#include "officeui/toolbars/DARAPopupMenu.h"
#include "officeui/toolbars/DARAToolBar.h"

namespace {

constexpr UINT kBarsEntry = 0x8D00;

SolidBar* Bar(CFrameWnd* frame, UINT id, LPCWSTR name, CSize size, COLORREF colour, DWORD side)
{
    auto* bar = new SolidBar(size, colour, TRUE);
    bar->Create(nullptr, WS_CHILD | WS_VISIBLE | side, CRect(CPoint(0, 0), size), frame, id);
    bar->SetWindowText(name);
    bar->SetControlBarStyle(bar->GetControlBarStyle() | DARA_CBRS_CLOSE);
    bar->EnableDocking(CBRS_ALIGN_ANY);
    return bar;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, LPWSTR, int)
{
    CDARAFrameWnd* frame = MakeDemoDockFrame(L"popup demo");
    if (!frame)
        return 1;
    // The view in one colour, under the menu.
    if (CWnd* plain = frame->GetDlgItem(AFX_IDW_PANE_FIRST))
        plain->DestroyWindow();
    auto* view = new SolidView(RGB(250, 240, 200));
    view->Create(nullptr, L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), frame, AFX_IDW_PANE_FIRST);

    auto* toolbar = new CDARAToolBar;
    toolbar->Create(frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, 0xE830);
    toolbar->SetWindowText(L"Menus");
    HMENU menu = ::CreatePopupMenu();
    ::AppendMenuW(menu, MF_STRING, kBarsEntry, L"Toolbars");
    toolbar->InsertButton(CDARAToolbarMenuButton(0, menu, -1, L"View"));
    ::DestroyMenu(menu);
    toolbar->EnableDocking(CBRS_ALIGN_ANY);
    frame->DockControlBar(toolbar, AFX_IDW_DOCKBAR_TOP);

    SolidBar* blue = Bar(frame, 0xE831, L"Blue", CSize(28, 120), RGB(70, 110, 190), CBRS_LEFT);
    SolidBar* green = Bar(frame, 0xE832, L"Green", CSize(28, 120), RGB(90, 160, 90), CBRS_RIGHT);
    SolidBar* hidden = Bar(frame, 0xE833, L"Hidden", CSize(28, 120), RGB(230, 150, 60), CBRS_RIGHT);
    frame->DockControlBar(blue, AFX_IDW_DOCKBAR_LEFT);
    frame->DockControlBar(green, AFX_IDW_DOCKBAR_RIGHT);
    frame->DockControlBar(hidden, AFX_IDW_DOCKBAR_RIGHT);
    hidden->ShowControlBar(FALSE, FALSE, FALSE);
    frame->RecalcLayout();
    toolbar->AdjustLocations();
    frame->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);

    // The View menu drops down; the frame turns its entry into the bars.
    frame->GetFrameImpl().m_uiControlbarsMenuEntryID = kBarsEntry;
    frame->GetDockManager()->EnableBarsMenu(TRUE);
    CDARAPopupMenu::SetAnimationType(DARA_ANIMATION_NONE);
    if (auto* view_menu = DYNAMIC_DOWNCAST(CDARAToolbarMenuButton, toolbar->GetButton(0)))
        view_menu->OpenPopupMenu(toolbar);

    return uitest::RunDemoLoop(frame->GetSafeHwnd());
}
