// A small program that shows the cell grid in its main states, for a person
// to look at and for the screenshot test: a header row and a fixed first
// column, a sorted column with its arrow, a selected block, a coloured
// cell, a cell too narrow for its text (hover it for the title tip) and an
// open in-place editor, in a 480 x 300 popup window.
#include "gridctrl/CellGridCtrl.h"
#include "DemoWindow.h"

namespace {

const COLORREF kOuter = RGB(0xE6, 0xFF, 0xFF);
const COLORREF kMarked = RGB(255, 210, 0);

void FillGrid(CCellGridCtrl& grid)
{
    const wchar_t* headers[] = {L"#", L"From", L"Subject", L"Date", L"Size"};
    const wchar_t* senders[] = {L"Ada", L"Grace", L"Edsger", L"Barbara", L"Donald", L"Niklaus", L"Tony"};
    const wchar_t* subjects[] = {L"Minutes", L"Release plan; dates; owners", L"Re: lunch", L"Budget",
                                 L"A subject far too long for its column", L"Photos", L"Draft"};
    for (int col = 0; col < 5; col++)
        grid.SetItemText(0, col, headers[col]);
    for (int row = 1; row < 8; row++) {
        CString text;
        text.Format(L"%d", row);
        grid.SetItemText(row, 0, text);
        grid.SetItemText(row, 1, senders[row - 1]);
        grid.SetItemText(row, 2, subjects[row - 1]);
        text.Format(L"2026-12-%02d", row + 3);
        grid.SetItemText(row, 3, text);
        text.Format(L"%d KB", row * 37 % 200 + 3);
        grid.SetItemText(row, 4, text);
    }
    const int widths[] = {30, 90, 150, 90, 60};
    for (int col = 0; col < 5; col++)
        grid.SetColumnWidth(col, widths[col]);
    for (int row = 0; row < 8; row++)
        grid.SetRowHeight(row, 24);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, LPWSTR, int)
{
    HWND hwnd = uitest::MakeDemoWindow(instance, uitest::QuitOnDestroyProc, L"GwGridDemo", L"cell grid demo", 480, 300,
                                       WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN,
                                       reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
    if (!hwnd)
        return 1;

    CCellGridCtrl grid(8, 5, 1, 1);
    grid.Create(CRect(0, 0, 480, 300), CWnd::FromHandle(hwnd), 100, WS_CHILD | WS_BORDER | WS_TABSTOP | WS_VISIBLE);
    FillGrid(grid);
    grid.SetOuterBkColor(kOuter);
    grid.SetHeaderSort(TRUE);
    grid.SortTextItems(1, TRUE, 0);
    grid.SetItemBkColour(3, 4, kMarked);
    grid.SetSelectedRange(5, 1, 6, 3, FALSE, TRUE);
    grid.SetFocusCell(2, 1);
    grid.SetFocus();
    grid.SendMessage(WM_KEYDOWN, VK_F2, 0);  // an open editor over the focus cell

    return uitest::RunDemoLoop();
}
