// A small program that shows the colour bars for a person to look at and
// for the screenshot test, in a 480 x 300 popup window: on the left a colour
// bar as a dialog control with the 20 system colours (blue selected); in
// the middle a bar with an automatic button (selected), six colours and the
// other-colours button; on the right a bar whose selected colour is in no
// box, so that the last box shows it beside the other-colours button, with
// a group of document colours; under the control a toolbar with a colour
// menu button whose strip shows red, and a drop-down palette button with
// its corner marker and its palette of three commands dropped down. The
// demo window is 960 x 440: on its right the customization sheet, with its
// caption, is open on its commands page, the "Mail" category selected and
// its "Reply" command chosen with its description. The sheet works as in an
// application: its tabs and lists take the mouse, its commands can be
// dragged onto the toolbar, and its close button ends the customization.
#include "officeui/foundation/DARAGlobals.h"
#include "officeui/frames/DARAFrameWnd.h"
#include "officeui/toolbars/DARAContextMenuManager.h"
#include "officeui/toolbars/DARAMenuBar.h"
#include "officeui/toolbars/DARAMenuPage.h"
#include "officeui/toolbars/DARAPopupMenu.h"
#include "officeui/toolbars/DARAColorBar.h"
#include "officeui/toolbars/DARAColorMenuButton.h"
#include "officeui/toolbars/DARACustomizePage.h"
#include "officeui/toolbars/DARADropDownToolBar.h"
#include "officeui/toolbars/DARAToolbarCustomize.h"
#include "officeui/toolbars/DARAUserTools.h"
#include "officeui/toolbars/DARAUserToolsPage.h"

#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

#include "CustomizeShowcase.h"
#include "DemoWindow.h"

namespace {

using customizedemo::AdoptAsChild;

HMENU MakeMenu(std::initializer_list<std::pair<const wchar_t*, std::vector<std::pair<UINT, const wchar_t*>>>> popups)
{
    HMENU bar = ::CreateMenu();
    for (const auto& popup : popups) {
        HMENU items = ::CreatePopupMenu();
        for (const auto& item : popup.second)
            ::AppendMenuW(items, MF_STRING, item.first, item.second);
        ::AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(items), popup.first);
    }
    return bar;
}

// "menu": a library frame with its menu bar on the left; the sheet on its
// menu page, the default menu chosen and the "Message" context menu shown
// in its preview under the frame.
int RunMenuPage(HWND hwnd)
{
    auto* frame = new CDARAFrameWnd;
    if (!frame->Create(nullptr, L"Mailbox", WS_CHILD | WS_VISIBLE | WS_CAPTION | WS_CLIPCHILDREN,
                       CRect(10, 10, 390, 170), CWnd::FromHandle(hwnd)))
        return 1;
    auto* bar = new CDARAMenuBar;
    if (!bar->Create(frame, WS_CHILD | WS_VISIBLE | CBRS_TOP))
        return 1;
    bar->CreateFromMenu(MakeMenu({{L"&File", {{0x8400, L"&Open"}}},
                                  {L"&Edit", {{0x8401, L"&Copy"}}},
                                  {L"&View", {{0x8402, L"&Folders"}}},
                                  {L"&Help", {{0x8403, L"&About"}}}}),
                        TRUE, TRUE);
    CRect client;
    frame->GetClientRect(&client);
    bar->MoveWindow(0, 0, client.Width(), bar->CalcFixedLayout(FALSE, TRUE).cy);
    bar->AdjustLayout();
    auto* context = new CDARAContextMenuManager;
    // A context menu is registered as its resource holds it: the first popup is the menu.
    context->AddMenu(L"Message", MakeMenu({{L"", {{0x8410, L"&Reply"}, {0x8411, L"&Forward"}, {0x8412, L"&Delete"}}}}));
    auto* sheet = new CDARAToolbarCustomize(frame, FALSE,
                                            CDARAToolbarCustomize::kMenuShadows | CDARAToolbarCustomize::kMenuAnimations);
    if (!sheet->Create())
        return 1;
    AdoptAsChild(*sheet, hwnd, 405, 10);
    CDARAMenuPage* page = sheet->GetMenuPage();
    sheet->SetActivePage(page);
    if (!page->GetSafeHwnd())
        return 1;
    auto* contextMenus = static_cast<CComboBox*>(page->GetDlgItem(CDARAMenuPage::kContextMenus));
    contextMenus->SetCurSel(1);
    CDARAMenuPage::s_ptMenuPreview = CPoint(40 + 30, 30 + 200);
    page->SendMessage(WM_COMMAND, MAKEWPARAM(CDARAMenuPage::kContextMenus, CBN_SELCHANGE),
                      reinterpret_cast<LPARAM>(contextMenus->GetSafeHwnd()));
    if (CDARAPopupMenu* preview = page->GetContextMenuPreview())
        AdoptAsChild(*preview, hwnd, 30, 200);
    sheet->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    return uitest::RunDemoLoop();
}

// The control that holds the focus while the demo window is active. The sheet
// is a child of the demo window here, so nothing restores its focus when the
// window is activated again (on a loaded display the window can be activated
// after the focus was set): the window hands it back as a dialog would.
HWND g_focusedControl = nullptr;

LRESULT CALLBACK DemoWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_SETFOCUS && g_focusedControl && ::IsWindow(g_focusedControl)) {
        ::SetFocus(g_focusedControl);
        return 0;
    }
    return uitest::QuitOnDestroyProc(hwnd, message, wParam, lParam);
}

// "tools": the sheet on its user-tools page with two tools, the second
// chosen, its arguments menu button shown.
int RunToolsPage(HWND hwnd)
{
    auto* manager = new CDARAUserToolsManager(0x8500, 0x8501, 0x8510);
    manager->m_uiArgumentsMenuId = 0x7B00;
    DARASetUserToolsManager(manager);
    const wchar_t* tools[][3] = {{L"Notepad", L"notepad.exe", L"$(FilePath)"},
                                 {L"Archive", L"C:\\Tools\\zip.exe", L"-r mail.zip"}};
    for (const auto& t : tools) {
        CDARAUserTool* tool = manager->CreateNewTool();
        tool->m_strLabel = t[0];
        tool->SetCommand(t[1]);
        tool->m_strArguments = t[2];
        tool->m_strInitialDirectory = L"C:\\Mail";
    }
    auto* sheet = new CDARAToolbarCustomize(nullptr, FALSE, 0);
    if (!sheet->Create())
        return 1;
    AdoptAsChild(*sheet, hwnd, 405, 10);
    CDARAUserToolsPage* page = sheet->GetUserToolsPage();
    sheet->SetActivePage(page);
    if (!page->GetSafeHwnd())
        return 1;
    page->GetToolsList().SetCurrentEntry(1);
    g_focusedControl = page->GetToolsList().GetList()->GetSafeHwnd();
    ::SetFocus(g_focusedControl);
    sheet->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    return uitest::RunDemoLoop();
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, LPWSTR commandLine, int)
{
    HWND hwnd = uitest::MakeDemoWindow(instance, DemoWindowProc, L"GwCustomizeDemo", L"colour demo", 960,
                                       440, WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN,
                                       reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1));
    if (!hwnd)
        return 1;
    DARAGlobals();
    // The sheet's other pages, one per run.
    const CString mode = commandLine ? commandLine : L"";
    if (mode.Find(L"menu") >= 0)
        return RunMenuPage(hwnd);
    if (mode.Find(L"tools") >= 0)
        return RunToolsPage(hwnd);

    customizedemo::CustomizeShowcase showcase;
    if (!showcase.Build(hwnd))
        return 1;
    return uitest::RunDemoLoop();
}
