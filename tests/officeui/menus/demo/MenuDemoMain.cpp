// A small program that shows the library's menu bar with its File menu
// open, for a person to look at and for the screenshot test, in a 480 x 300
// popup window: items with images (New red, Open green), a checked item
// without image (a check mark), a checked item with image (Bold, yellow, in
// a frame), a disabled item, the default item in bold, a separator, a
// sub-menu with its arrow, and the first item highlighted; at the bar's
// right end the help question box shows its grey prompt.
#include "officeui/foundation/DARAGlobals.h"
#include "officeui/toolbars/DARAMenuBar.h"
#include "officeui/toolbars/DARAPopupMenu.h"

#include "toolbar_tests_res.h"

#include "DemoWindow.h"

namespace {

constexpr UINT ID_WRAP = 62100;
constexpr UINT ID_PRINT = 62101;
constexpr UINT ID_EXIT = 62102;
constexpr UINT ID_ASK = 62103;

HMENU MakeMainMenu()
{
    HMENU file = ::CreatePopupMenu();
    ::AppendMenuW(file, MF_STRING, ID_TEST_NEW, L"&New\tCtrl+N");
    ::AppendMenuW(file, MF_STRING, ID_TEST_OPEN, L"&Open...");
    ::AppendMenuW(file, MF_STRING, ID_WRAP, L"&Word Wrap");
    ::AppendMenuW(file, MF_STRING, ID_TEST_BOLD, L"&Bold");
    ::AppendMenuW(file, MF_STRING | MF_GRAYED, ID_PRINT, L"&Print");
    ::AppendMenuW(file, MF_SEPARATOR, 0, nullptr);
    HMENU recent = ::CreatePopupMenu();
    ::AppendMenuW(recent, MF_STRING, ID_TEST_SAVE, L"Budget.xls");
    ::AppendMenuW(file, MF_POPUP, reinterpret_cast<UINT_PTR>(recent), L"&Recent");
    ::AppendMenuW(file, MF_STRING, ID_EXIT, L"E&xit");
    ::SetMenuDefaultItem(file, ID_EXIT, FALSE);
    HMENU edit = ::CreatePopupMenu();
    ::AppendMenuW(edit, MF_STRING, ID_TEST_SAVE, L"&Copy");
    HMENU main = ::CreateMenu();
    ::AppendMenuW(main, MF_POPUP, reinterpret_cast<UINT_PTR>(file), L"&File");
    ::AppendMenuW(main, MF_POPUP, reinterpret_cast<UINT_PTR>(edit), L"&Edit");
    ::AppendMenuW(main, MF_STRING, ID_TEST_NOTEXT, L"&Help");
    return main;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, LPWSTR, int)
{
    HWND hwnd = uitest::MakeDemoWindow(instance, uitest::QuitOnDestroyProc, L"GwMenuDemo", L"menu demo", 480, 300,
                                       WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN,
                                       reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1));
    if (!hwnd)
        return 1;
    CWnd* window = CWnd::FromHandle(hwnd);
    DARAGlobals();
    CDARAPopupMenu::SetAnimationType(DARA_ANIMATION_NONE);

    // A hidden toolbar loads the commands' images.
    CDARAToolBar images;
    if (!images.Create(window, WS_CHILD, 2) || !images.LoadToolBar(IDR_TEST_TOOLBAR))
        return 1;

    CDARAMenuBar bar;
    if (!bar.Create(window, WS_CHILD | WS_VISIBLE | CBRS_TOP))
        return 1;
    bar.MoveWindow(CRect(0, 0, 480, 24));
    bar.SetHelpCombo(ID_ASK, 150, L"Type a question");
    HMENU main = MakeMainMenu();
    bar.BuildFromMenu(main, TRUE, TRUE);
    bar.MoveWindow(CRect(0, 0, 480, 24));
    bar.AdjustLocations();

    auto* file = DYNAMIC_DOWNCAST(CDARAToolbarMenuButton, bar.GetButton(0));
    if (!file || !file->OnClick(&bar, FALSE) || !file->GetPopupMenu())
        return 1;
    // The checks come from the commands' state, as an application's command
    // update would give them: this window routes no command updates.
    CDARAPopupMenuBar* items = file->GetPopupMenu()->GetMenuBar();
    for (const UINT id : {ID_WRAP, static_cast<UINT>(ID_TEST_BOLD)}) {
        const int index = items->CommandToIndex(id);
        if (index < 0)
            return 1;
        items->SetButtonStyle(index, items->GetButtonStyle(index) | DARA_TBBS_CHECKED);
    }
    file->GetPopupMenu()->SendMessage(WM_KEYDOWN, VK_HOME);
    bar.Invalidate();

    const int code = uitest::RunDemoLoop();
    ::DestroyMenu(main);
    return code;
}
