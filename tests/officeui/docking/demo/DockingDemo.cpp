// Shows the docking layer in its main states: two toolbars in the rows of
// the top dock bar with a message bar below them, a status bar along the
// bottom, panes docked left (two sharing the side), right and bottom with
// their captions and sliders, a pane floating in its mini frame over the
// view, two panes floating together in one frame, stacked with a slider
// between them, one pinned away to a button on the right-hand strip, a tab
// group of three pinned there as three linked strips, and a
// toolbar floating in its frame with the menu and close buttons. Each
// pane's content is one solid colour, so that a screenshot can be checked
// by probing pixels. With /smart the floating pane's frame is held by its
// caption over the bottom pane's centre marker under smart docking: the
// side markers, the diamond over that pane and the tab-shaped hint show.
#include "officeui/docking/DARABaseControlBar.h"
#include "officeui/docking/DARACaptionBar.h"
#include "officeui/docking/DARADockManager.h"
#include "officeui/docking/DARADragFrameImpl.h"
#include "officeui/docking/DARAMiniFrameWnd.h"
#include "officeui/docking/DARAMultiMiniFrameWnd.h"
#include "officeui/docking/DARAStatusBar.h"
#include "officeui/docking/DARATabbedBar.h"
#include "officeui/frames/DARABaseTabWnd.h"
#include "officeui/frames/DARAFrameWnd.h"
#include "officeui/toolbars/DARAToolBar.h"
#include "DemoWindow.h"
#include "SolidBar.h"
#include "SolidView.h"

#include <cwchar>
#include <initializer_list>

namespace {

// A view of one colour, child of the parent.
void Swatch(CWnd* parent, COLORREF colour, UINT id)
{
    auto* view = new SolidView(colour);
    view->Create(nullptr, L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), parent, id);
}

// A toolbar of one colour and a fixed size.
class SolidToolBar : public CDARAToolBar {
public:
    SolidToolBar(CSize size, COLORREF colour) : m_size(size), m_colour(colour) {}
    CSize CalcFixedLayout(BOOL, BOOL) override { return m_size; }
    void DoPaint(CDC* pDC) override
    {
        CRect rect;
        GetClientRect(&rect);
        pDC->FillSolidRect(&rect, m_colour);
    }
    CSize m_size;
    COLORREF m_colour;
};

// A docking pane showing one swatch, which it keeps as large as its client
// area.
class SwatchPane : public CDARADockingControlBar {
protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        const LRESULT result = CDARADockingControlBar::WindowProc(message, wParam, lParam);
        if (message == WM_SIZE)
            if (CWnd* swatch = GetDlgItem(1))
                swatch->SetWindowPos(nullptr, 0, 0, LOWORD(lParam), HIWORD(lParam), SWP_NOZORDER | SWP_NOACTIVATE);
        return result;
    }
};

CDARADockingControlBar* Pane(CFrameWnd* frame, LPCWSTR title, UINT id, CSize size, COLORREF colour)
{
    auto* pane = new SwatchPane;
    pane->Create(title, frame, CRect(CPoint(0, 0), size), TRUE, id, WS_CHILD | WS_VISIBLE | CBRS_LEFT);
    pane->EnableDocking(CBRS_ALIGN_ANY);
    Swatch(pane, colour, 1);
    CRect client;
    pane->GetClientRect(&client);
    pane->GetDlgItem(1)->SetWindowPos(nullptr, 0, 0, client.Width(), client.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
    return pane;
}

// The cursor the docking layer reads while the demo holds a frame.
POINT g_heldCursor = {0, 0};

BOOL WINAPI HeldCursor(LPPOINT point)
{
    *point = g_heldCursor;
    return TRUE;
}

// Takes the mini frame by its caption and moves it, through the cursor the
// docking layer reads, to each point in turn: the frame stays held.
void HoldFrameAt(CDARAMiniFrameWnd* mini, std::initializer_list<CPoint> points)
{
    CRect caption, window;
    mini->GetCaptionRect(caption);
    mini->GetWindowRect(&window);
    const CPoint grab = window.TopLeft() + CPoint(caption.left + 12, caption.CenterPoint().y);
    CDARADragFrameImpl::s_pfnGetCursorPos = HeldCursor;
    g_heldCursor = grab;
    mini->SendMessage(WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(grab.x, grab.y));
    for (const CPoint& point : points) {
        g_heldCursor = point;
        mini->SendMessage(WM_MOUSEMOVE, 0, 0);
    }
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, LPWSTR lpCmdLine, int)
{
    auto* frame = new CDARAFrameWnd;
    if (!frame->Create(nullptr, L"docking demo", WS_POPUP | WS_CLIPCHILDREN, CRect(40, 30, 680, 450)))
        return 1;
    // The view: white.
    Swatch(frame, RGB(255, 255, 255), AFX_IDW_PANE_FIRST);

    CDARADockManager* manager = frame->GetDockManager();
    manager->EnableDocking(CBRS_ALIGN_ANY);
    manager->EnableAutoHideBars(CBRS_ALIGN_ANY);
    // A right click on a bar lists the bars: the floating toolbar closed by its caption's
    // button comes back from there.
    manager->EnableBarsMenu(TRUE);

    auto* standard = new SolidBar(CSize(220, 26), RGB(70, 110, 190));
    standard->Create(nullptr, WS_CHILD | WS_VISIBLE | CBRS_TOP, CRect(0, 0, 220, 26), frame, 101);
    standard->EnableDocking(CBRS_ALIGN_ANY);
    auto* format = new SolidBar(CSize(140, 26), RGB(90, 160, 90));
    format->Create(nullptr, WS_CHILD | WS_VISIBLE | CBRS_TOP, CRect(0, 0, 140, 26), frame, 102);
    format->EnableDocking(CBRS_ALIGN_ANY);
    manager->DockControlBar(standard, AFX_IDW_DOCKBAR_TOP);
    manager->DockControlBar(format, AFX_IDW_DOCKBAR_TOP);

    auto* caption = new CDARACaptionBar;
    caption->Create(WS_CHILD | WS_VISIBLE | CBRS_TOP, frame, 103, -1, TRUE);
    caption->SetText(L"Mailbox opened read-only");
    caption->SetButton(L"Details", 0xE140, CDARACaptionBar::ALIGN_LEFT, FALSE);
    caption->EnableDocking(CBRS_ALIGN_TOP);
    manager->DockControlBar(caption, AFX_IDW_DOCKBAR_TOP);

    auto* status = new CDARAStatusBar;
    status->Create(frame);
    const UINT indicators[] = {0, 7001};
    status->SetIndicators(indicators, 2);
    status->SetPaneWidth(1, 60);
    status->SetPaneText(0, L"Ready");
    status->EnableDocking(CBRS_ALIGN_BOTTOM);
    manager->DockControlBar(status, AFX_IDW_DOCKBAR_BOTTOM);

    CDARADockingControlBar* folders = Pane(frame, L"Folders", 201, CSize(160, 200), RGB(250, 220, 120));
    CDARADockingControlBar* search = Pane(frame, L"Search", 202, CSize(160, 200), RGB(240, 160, 110));
    CDARADockingControlBar* properties = Pane(frame, L"Properties", 203, CSize(140, 200), RGB(150, 200, 240));
    CDARADockingControlBar* output = Pane(frame, L"Output", 204, CSize(300, 90), RGB(190, 160, 230));
    CDARADockingControlBar* floating = Pane(frame, L"Floating", 205, CSize(150, 110), RGB(120, 200, 160));
    CDARADockingControlBar* pinned = Pane(frame, L"Toolbox", 206, CSize(120, 200), RGB(230, 120, 120));
    CDARADockingControlBar* notes = Pane(frame, L"Notes", 207, CSize(70, 100), RGB(120, 170, 120));
    manager->DockControlBar(folders, AFX_IDW_DOCKBAR_LEFT);
    search->DockToWindow(folders, CBRS_ALIGN_BOTTOM);
    notes->DockToWindow(search, CBRS_ALIGN_RIGHT);
    manager->DockControlBar(properties, AFX_IDW_DOCKBAR_RIGHT);
    // A second pane joined to the right one as a tab: the two share its
    // place, their tabs along the bottom, the first one shown.
    CDARADockingControlBar* classes = Pane(frame, L"Classes", 210, CSize(140, 200), RGB(240, 200, 150));
    classes->AttachToTabWnd(properties, DM_UNKNOWN, FALSE);
    manager->DockControlBar(output, AFX_IDW_DOCKBAR_BOTTOM);
    manager->DockControlBar(floating, AFX_IDW_DOCKBAR_TOP);
    floating->FloatControlBar(CRect(215, 175, 375, 305), DM_UNKNOWN, true);
    // Two panes floating as a group: the second docked below the first in
    // their frame.
    CDARADockingControlBar* mail = Pane(frame, L"Mail", 208, CSize(136, 160), RGB(200, 120, 180));
    CDARADockingControlBar* calendar = Pane(frame, L"Calendar", 209, CSize(136, 80), RGB(110, 190, 200));
    mail->SetBarStyle(mail->GetBarStyle() | CBRS_FLOAT_MULTI);
    mail->m_pMiniFrameRTC = RUNTIME_CLASS(CDARAMultiMiniFrameWnd);
    calendar->SetBarStyle(calendar->GetBarStyle() | CBRS_FLOAT_MULTI);
    calendar->m_pMiniFrameRTC = RUNTIME_CLASS(CDARAMultiMiniFrameWnd);
    manager->DockControlBar(mail, AFX_IDW_DOCKBAR_TOP);
    mail->FloatControlBar(CRect(375, 130, 515, 330), DM_UNKNOWN, true);
    auto* group = DYNAMIC_DOWNCAST(CDARAMultiMiniFrameWnd, mail->GetParentMiniFrame());
    if (group) {
        group->InsertBarAt(calendar, mail, CBRS_ALIGN_BOTTOM);
        group->CWnd::SetWindowPos(nullptr, 375, 130, 140, 200, SWP_NOZORDER | SWP_NOACTIVATE);
    }
    manager->DockControlBar(pinned, AFX_IDW_DOCKBAR_RIGHT);
    pinned->SetAutoHideMode(TRUE, CBRS_ALIGN_RIGHT, nullptr, FALSE);
    // A tab group of three pinned to the same side: a strip for each of
    // its panes, the three linked as one group, each strip just over the
    // one before; only the shown tab's strip spells out its title.
    CDARADockingControlBar* find = Pane(frame, L"Find", 211, CSize(130, 200), RGB(200, 230, 120));
    CDARADockingControlBar* errors = Pane(frame, L"Errors", 212, CSize(130, 200), RGB(230, 200, 230));
    CDARADockingControlBar* bookmarks = Pane(frame, L"Bookmarks", 213, CSize(130, 200), RGB(180, 180, 240));
    manager->DockControlBar(find, AFX_IDW_DOCKBAR_RIGHT);
    errors->AttachToTabWnd(find, DM_UNKNOWN, FALSE);
    bookmarks->AttachToTabWnd(find, DM_UNKNOWN, FALSE);
    if (CDARABaseTabbedBar* pinnedGroup = find->GetParentTabbedBar()) {
        pinnedGroup->TabWindow()->SetActiveTab(1);
        pinnedGroup->SetAutoHideMode(TRUE, CBRS_ALIGN_RIGHT, nullptr, FALSE);
    }

    // A toolbar floating in its own frame: its caption carries the menu
    // button (the bar has a customize button) left of the close button.
    auto* tools = new SolidToolBar(CSize(96, 24), RGB(200, 90, 60));
    tools->Create(frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, 104);
    tools->SetWindowText(L"Tools");
    tools->ShowCustomizeButton(TRUE, 0xE150, L"Customize...");
    tools->SetControlBarStyle(tools->GetControlBarStyle() | DARA_CBRS_CLOSE);
    tools->EnableDocking(CBRS_ALIGN_ANY);
    manager->DockControlBar(tools, AFX_IDW_DOCKBAR_TOP);
    tools->FloatControlBar(CRect(225, 125, 335, 175), DM_UNKNOWN, true);

    // With /layoutroundtrip the layout is saved, taken apart and loaded
    // back before it shows: the picture must be the same.
    if (lpCmdLine && std::wcsstr(lpCmdLine, L"/layoutroundtrip")) {
        frame->RecalcLayout();
        CString root;
        root.Format(L"Software\\gwmigrate-tests\\dockingdemo-%lu", ::GetCurrentProcessId());
        const CString profile = root + L"\\";
        manager->SaveLayout(profile, 0);
        manager->DockControlBar(floating, AFX_IDW_DOCKBAR_TOP);
        manager->DockControlBar(folders, AFX_IDW_DOCKBAR_RIGHT);
        calendar->DockToFrameWindow(CBRS_ALIGN_BOTTOM);
        frame->RecalcLayout();
        if (manager->LoadLayout(profile, 0))
            manager->ApplyLoadedLayout();
        ::RegDeleteTreeW(HKEY_CURRENT_USER, root);
    }

    frame->ShowWindow(SW_SHOW);
    // Switching the pinned group's tab gave its pane the focus while the frame
    // was hidden: the frame became the active window before it could come to
    // the front, and was told it is inactive. Shown, it is told it is active.
    if (::GetActiveWindow() == frame->GetSafeHwnd())
        frame->SendMessage(WM_NCACTIVATE, TRUE);
    frame->RecalcLayout();
    frame->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    // The floating frames float over the frame that shows after them.
    for (CDARAControlBar* bar : {static_cast<CDARAControlBar*>(tools), static_cast<CDARAControlBar*>(floating),
                                 static_cast<CDARAControlBar*>(mail)})
        if (CDARAMiniFrameWnd* mini = bar->GetParentMiniFrame(TRUE)) {
            mini->CWnd::SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
            mini->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
        }

    if (lpCmdLine && std::wcsstr(lpCmdLine, L"/smart")) {
        CDARADockManager::SetDockingMode(DT_SMART);
        CRect target;
        output->GetWindowRect(&target);
        if (CDARAMiniFrameWnd* mini = floating->GetParentMiniFrame(TRUE))
            HoldFrameAt(mini, {target.CenterPoint() + CPoint(-30, 0), target.CenterPoint()});
    }

    return uitest::RunDemoLoop(frame->GetSafeHwnd());
}
