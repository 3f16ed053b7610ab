// A small program that shows what gwmbox takes from the toolkit, for a
// person to look at and for the screenshot test: the saving page's task
// panel (list look, status lines and a link), below it an Explorer-look
// panel with circular expand buttons (one group collapsed, a special one
// open with a link being renamed), a tab window with trapezoid
// tabs over a cell grid with a header row and a selection, and a strip
// of tab windows in every appearance, in a 640 x 480 popup window.
#include "cmdbars/taskpanel/TabManager.h"
#include "cmdbars/taskpanel/TaskPanel.h"
#include "cmdbars/taskpanel/TaskPanelEditItem.h"
#include "gridctrl/CellGridCtrl.h"

#include <memory>
#include <vector>

#include "DemoWindow.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, LPWSTR, int)
{
    HWND hwnd = uitest::MakeDemoWindow(instance, uitest::QuitOnDestroyProc, L"GwToolkitDemo", L"toolkit demo", 640, 480,
                                       WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN,
                                       reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
    if (!hwnd)
        return 1;
    CWnd* frame = CWnd::FromHandle(hwnd);

    // The saving page: theme 4, no user expanding, one group of status lines and a link.
    CTKPTaskPanel panel;
    panel.Create(WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_TABSTOP, CRect(0, 0, 200, 150),
                 frame, 1);
    panel.SetTheme(4);
    panel.SetGroupsExpandable(FALSE);
    panel.SetAnimation(0);
    CTKPTaskPanelGroup* group = panel.AddGroup(0, -1);
    group->SetCaption(L"Saving the mailbox");
    group->m_rcMarginsOuter.SetRect(0, 10, 0, 0);
    group->AddTextItem(L"Folder 3 of 7: Sent Items");
    group->AddTextItem(L"128 of 512 items");
    group->AddTextItem(L"Elapsed 00:01:12");
    group->AddLinkItem(61204, -1)->SetCaption(L"Open the migration log");
    panel.Reposition(FALSE);  // shown at rest, without the first animation

    // The Explorer look: tinted circular buttons (no shell bitmaps here),
    // Office tooltips headed by the caption, a link under renaming.
    CTKPTaskPanel explorer;
    explorer.Create(WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_TABSTOP,
                    CRect(0, 150, 200, 300), frame, 3);
    explorer.SetTheme(2);
    explorer.SetAnimation(1);
    explorer.SetToolTipStyle(TKPTIP_OFFICE, TRUE);
    explorer.SetMargins(8, 8, 8, 8);
    explorer.SetGroupSpacing(8);
    CTKPTaskPanelGroup* tasks = explorer.AddGroup(0, -1);
    tasks->SetCaption(L"Mailbox tasks");
    tasks->SetSpecialGroup(TRUE);
    CTKPTaskPanelGroupItem* rename = tasks->AddLinkItem(0, -1);
    rename->SetCaption(L"Rename a folder");
    tasks->AddLinkItem(0, -1)->SetCaption(L"Show the log");
    CTKPTaskPanelGroup* details = explorer.AddGroup(0, -1);
    details->SetCaption(L"Details");
    details->AddTextItem(L"Hidden while collapsed");
    details->SetExpanded(FALSE);
    explorer.Reposition(FALSE);
    explorer.UpdateWindow();  // the caption rectangles the editor goes over

    // A tab window with two pages, the first a grid.
    CTKPTabCtrlWnd tabs;
    tabs.Create(WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, CRect(210, 0, 640, 300), frame, 2);
    tabs.SetAppearance(7);
    CCellGridCtrl grid(6, 4, 1, 1);
    grid.Create(CRect(0, 0, 100, 100), &tabs, 100, WS_CHILD | WS_BORDER | WS_TABSTOP | WS_VISIBLE);
    const wchar_t* headers[] = {L"#", L"From", L"Subject", L"Date"};
    for (int col = 0; col < 4; col++)
        grid.SetItemText(0, col, headers[col]);
    const wchar_t* subjects[] = {L"Minutes", L"Budget; plan; owners", L"Re: lunch", L"Photos", L"Draft"};
    for (int row = 1; row < 6; row++) {
        CString text;
        text.Format(L"%d", row);
        grid.SetItemText(row, 0, text);
        grid.SetItemText(row, 1, row % 2 ? L"Ada" : L"Grace");
        grid.SetItemText(row, 2, subjects[row - 1]);
        grid.SetItemText(row, 3, L"2026-12-12");
    }
    const int widths[] = {30, 80, 160, 90};
    for (int col = 0; col < 4; col++)
        grid.SetColumnWidth(col, widths[col]);
    HWND text = ::CreateWindowExW(0, L"EDIT", L"The message text.", WS_CHILD | ES_MULTILINE, 0, 0, 10, 10, tabs,
                                  nullptr, instance, nullptr);
    tabs.InsertItem(0, L"Items", grid.GetSafeHwnd(), -1);
    tabs.InsertItem(1, L"Text", text, -1);
    grid.SetFocusCell(2, 2);
    grid.SetSelectedRange(4, 1, 5, 3, FALSE, TRUE);

    // Every appearance, at the top of a small tab window each.
    std::vector<std::unique_ptr<CTKPTabCtrlWnd>> strips;
    for (int appearance = 0; appearance <= 9; appearance++) {
        auto strip = std::make_unique<CTKPTabCtrlWnd>();
        const int x = (appearance % 5) * 128, y = 310 + (appearance / 5) * 85;
        strip->Create(WS_CHILD | WS_VISIBLE, CRect(x, y, x + 126, y + 80), frame, 10 + appearance);
        strip->SetAppearance(appearance);
        strip->InsertItem(0, L"One", nullptr, -1);
        strip->InsertItem(1, L"Two", nullptr, -1);
        strips.push_back(std::move(strip));
    }

    // One editor can hold the focus: the link's caption editor, which
    // closes when it loses it (the grid's editor would likewise).
    if (CTKPTaskPanelEditItem* edit = explorer.RenameItem(rename)) {
        edit->SetWindowText(L"Rename the Inbox");
        edit->SendMessage(EM_SETSEL, 0, -1);
    }

    return uitest::RunDemoLoop();
}
