// Shows the tab windows in their main looks and the panes built on them:
// a 3-D strip at the bottom, a flat strip with coloured tabs, the VS-2005
// look on top, the OneNote look with auto colours, the rounded look that
// scrolls, a tabbed docking bar docked to the right and an Outlook bar in
// its classic look on the left (its active page of large buttons), one in
// the 2003 look beside it (two page buttons, the rest on its page toolbar), and a
// tasks pane with its navigation toolbar on the far right. Every page is one
// solid colour, so that a screenshot can be checked by probing pixels.
#include "officeui/controls/DARATabWnd.h"
#include "officeui/docking/DARADockManager.h"
#include "officeui/docking/DARATabbedBar.h"
#include "officeui/frames/DARAFrameWnd.h"
#include "officeui/frames/DARAOutlookBarPane.h"
#include "officeui/frames/DARAOutlookWnd.h"
#include "officeui/frames/DARATasksPane.h"
#include "DemoWindow.h"
#include "../SolidImages.h"

#include <memory>
#include <vector>

namespace {

// A page in one colour.
class Page : public CWnd {
public:
    explicit Page(COLORREF colour) : m_colour(colour) {}
    void PostNcDestroy() override { delete this; }
    BOOL OnEraseBkgnd(CDC* pDC)
    {
        CRect rect;
        GetClientRect(&rect);
        pDC->FillSolidRect(&rect, m_colour);
        return TRUE;
    }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_ERASEBKGND)
            return OnEraseBkgnd(CDC::FromHandle(reinterpret_cast<HDC>(wParam)));
        if (message == WM_PAINT) {
            PAINTSTRUCT ps;
            ::BeginPaint(m_hWnd, &ps);
            ::EndPaint(m_hWnd, &ps);
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
    COLORREF m_colour;
};

// A docking pane in one colour.
class ColourPane : public CDARADockingControlBar {
public:
    explicit ColourPane(COLORREF colour) : m_colour(colour) {}
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_ERASEBKGND) {
            CRect rect;
            GetClientRect(&rect);
            ::SetBkColor(reinterpret_cast<HDC>(wParam), m_colour);
            ::ExtTextOutW(reinterpret_cast<HDC>(wParam), 0, 0, ETO_OPAQUE, &rect, nullptr, 0, nullptr);
            return TRUE;
        }
        return CDARADockingControlBar::WindowProc(message, wParam, lParam);
    }
    COLORREF m_colour;
};

// A 32 x 32 bitmap of one colour, for a large button's image.
CWnd* AddPage(CDARATabWnd& tabs, LPCWSTR label, COLORREF colour)
{
    auto* page = new Page(colour);
    page->Create(AfxRegisterWndClass(0), L"", WS_CHILD, CRect(0, 0, 10, 10), &tabs, 0);
    tabs.AddTab(page, label, (UINT)-1, FALSE);
    return page;
}

// A tab window of the given look at a place of the view, with three pages.
CDARATabWnd* Strip(CWnd* parent, int style, const CRect& rect, int location, const COLORREF colours[3])
{
    auto* tabs = new CDARATabWnd;
    tabs->Create(style, rect, parent, 0, location);
    AddPage(*tabs, L"Mail", colours[0]);
    AddPage(*tabs, L"Calendar", colours[1]);
    AddPage(*tabs, L"Contacts", colours[2]);
    return tabs;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, LPWSTR, int)
{
    auto* frame = new CDARAFrameWnd;
    if (!frame->Create(nullptr, L"tabs demo", WS_POPUP | WS_CLIPCHILDREN, CRect(40, 30, 1190, 450)))
        return 1;
    CWnd* view = new CWnd;
    view->CreateEx(0, AfxRegisterWndClass(0, nullptr, ::GetSysColorBrush(COLOR_BTNFACE)), L"",
                   WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, CRect(0, 0, 10, 10), frame, AFX_IDW_PANE_FIRST);
    frame->GetDockManager()->EnableDocking(CBRS_ALIGN_ANY);

    const COLORREF warm[3] = {RGB(200, 60, 60), RGB(60, 160, 60), RGB(60, 90, 200)};
    const COLORREF cool[3] = {RGB(230, 200, 40), RGB(40, 190, 190), RGB(170, 80, 170)};

    // Left column: 3-D at the bottom, flat at the bottom with its own tab colours.
    CDARATabWnd* plain = Strip(view, CDARATabWnd::STYLE_3D, CRect(10, 10, 230, 130), CDARATabWnd::LOCATION_BOTTOM, warm);
    CDARATabWnd* flat = Strip(view, CDARATabWnd::STYLE_FLAT, CRect(10, 140, 230, 260), CDARATabWnd::LOCATION_BOTTOM, cool);
    flat->SetActiveTab(1);
    flat->SetTabBackColour(0, RGB(255, 220, 180));
    flat->SetTabBackColour(2, RGB(200, 220, 255));
    // Middle column: VS-2005 on top, OneNote on top with auto colours.
    CDARATabWnd* vs = Strip(view, CDARATabWnd::STYLE_3D_VS2005, CRect(240, 10, 460, 130), CDARATabWnd::LOCATION_TOP, warm);
    vs->SetActiveTab(2);
    CDARATabWnd* onenote =
        Strip(view, CDARATabWnd::STYLE_3D_ONENOTE, CRect(240, 140, 460, 260), CDARATabWnd::LOCATION_TOP, cool);
    onenote->EnableAutoColor(TRUE);
    // Bottom: the rounded look, scrolled to its last tab.
    CDARATabWnd* rounded =
        Strip(view, CDARATabWnd::STYLE_3D_ROUNDED_SCROLL, CRect(10, 270, 460, 400), CDARATabWnd::LOCATION_BOTTOM, warm);
    AddPage(*rounded, L"Tasks", RGB(120, 120, 120));
    AddPage(*rounded, L"Notes", RGB(230, 130, 40));
    rounded->SetActiveTab(4);
    (void)plain;

    // Right: a tabbed docking bar holding two coloured panes.
    auto* group = new CDARATabbedControlBar(TRUE);
    group->Create(L"Panes", frame, CRect(0, 0, 160, 200), TRUE, 900, WS_CHILD | WS_VISIBLE | CBRS_RIGHT);
    group->EnableDocking(CBRS_ALIGN_ANY);
    auto* folders = new ColourPane(RGB(250, 170, 200));
    folders->Create(L"Folders", frame, CRect(0, 0, 160, 200), TRUE, 901, WS_CHILD | WS_VISIBLE | CBRS_RIGHT);
    auto* search = new ColourPane(RGB(140, 200, 250));
    search->Create(L"Search", frame, CRect(0, 0, 160, 200), TRUE, 902, WS_CHILD | WS_VISIBLE | CBRS_RIGHT);
    group->InsertBarAsTab(folders);
    group->InsertBarAsTab(search);
    group->TabWindow()->SetActiveTab(0);
    frame->GetDockManager()->AddControlBar(group);
    group->DockToFrameWindow(CBRS_ALIGN_RIGHT);

    // Far right: a tasks pane with an open group and a collapsed one, and a
    // second page, so that its navigation toolbar stands at its top.
    auto* tasks = new CDARATasksPane;
    tasks->m_bNavToolbar = TRUE;
    tasks->Create(L"Tasks", frame, CRect(0, 0, 190, 400), TRUE, 920, WS_CHILD | WS_VISIBLE | CBRS_RIGHT);
    tasks->EnableDocking(CBRS_ALIGN_ANY);
    const int files = tasks->AddGroup(0, L"File Tasks");
    tasks->AddTask(files, L"Make a new folder", -1, 32801);
    tasks->AddTask(files, L"Publish to the web", -1, 32802);
    tasks->AddSeparator(files);
    tasks->AddLabel(files, L"Select a file to see more", -1, FALSE);
    const int other = tasks->AddGroup(0, L"Other Places");
    tasks->AddTask(other, L"My Documents", -1, 32803);
    tasks->CollapseGroup(other, TRUE);
    tasks->AppendPage(L"Details");
    frame->GetDockManager()->AddControlBar(tasks);
    tasks->DockToFrameWindow(CBRS_ALIGN_RIGHT);

    frame->ShowWindow(SW_SHOW);
    // Left: an Outlook bar whose second page is active.
    auto* outlook = new CDARAOutlookBar;
    outlook->Create(L"Shortcuts", frame, CRect(0, 0, 150, 400), 910, WS_CHILD | WS_VISIBLE | CBRS_LEFT,
                    DARA_CBRS_RESIZE);
    const COLORREF pages[3] = {RGB(255, 240, 150), RGB(150, 230, 150), RGB(200, 200, 255)};
    const wchar_t* names[3] = {L"Shortcuts", L"Folders", L"Other"};
    for (int i = 0; i < 3; ++i) {
        if (i == 1) {
            // The active page: large buttons on the page's colour.
            auto* buttons = new CDARAOutlookBarPane;
            buttons->Create(outlook, WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_HIDE_INPLACE, 911 + i);
            buttons->SetWindowText(names[i]);
            buttons->m_clrBackColor = pages[i];
            buttons->m_clrRegText = RGB(0, 0, 0);
            buttons->m_nExtraSpace = 6;
            buttons->m_bDisableUnhandled = FALSE;  // no handlers here: the buttons stay enabled
            const COLORREF images[2] = {RGB(200, 60, 60), RGB(60, 90, 200)};
            const wchar_t* labels[2] = {L"Inbox", L"Calendar"};
            for (int b = 0; b < 2; ++b)
                buttons->AddButton(SolidBitmap(images[b]), labels[b], 32810 + b);
            outlook->InsertBarAsTab(buttons, TRUE, TRUE, FALSE);
            continue;
        }
        auto* page = new ColourPane(pages[i]);
        page->Create(names[i], frame, CRect(0, 0, 150, 200), FALSE, 911 + i, WS_CHILD | CBRS_LEFT);
        outlook->InsertBarAsTab(page, TRUE, FALSE, FALSE);
    }

    // Beside it: the 2003 look with two page buttons in the stack, the other
    // pages on the toolbar along its bottom edge, laid out from the right:
    // by their labels, the one with an icon (Tasks, green) by its icon.
    auto* look2003 = new CDARAOutlookBar;
    look2003->SetMode2003(TRUE);
    look2003->Create(L"Navigation", frame, CRect(0, 0, 150, 400), 930, WS_CHILD | WS_VISIBLE | CBRS_LEFT,
                     DARA_CBRS_RESIZE);
    const wchar_t* navigation[5] = {L"Mail", L"Calendar", L"Contacts", L"Tasks", L"Notes"};
    for (int i = 0; i < 5; ++i) {
        auto* page = new ColourPane(i == 0 ? RGB(255, 240, 150) : RGB(200, 200, 255));
        page->Create(navigation[i], frame, CRect(0, 0, 150, 200), FALSE, 931 + i, WS_CHILD | CBRS_LEFT);
        look2003->InsertBarAsTab(page, TRUE, i == 0, FALSE);
    }
    HICON tasksIcon = SolidIcon(RGB(40, 170, 60));
    look2003->OutlookWindow()->SetTabIconHandle(3, tasksIcon);
    ::DestroyIcon(tasksIcon);

    frame->RecalcLayout();
    for (int i = 0; i < 3; ++i)
        look2003->OutlookWindow()->ShowFewerButtons();
    frame->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    return uitest::RunDemoLoop(frame->GetSafeHwnd());
}
