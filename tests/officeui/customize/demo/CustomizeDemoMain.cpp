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
// its "Reply" command chosen with its description.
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

#include "DemoWindow.h"

namespace {

const std::vector<COLORREF> kSix = {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255),
                                    RGB(255, 255, 0), RGB(0, 255, 255), RGB(255, 0, 255)};

std::unique_ptr<CDARAColorBar> MakeBar(CWnd* parent, UINT id, const CRect& rect, COLORREF selected,
                                       LPCTSTR automatic, LPCTSTR docs, const std::vector<COLORREF>& docColors)
{
    auto bar = std::make_unique<CDARAColorBar>(kSix, selected, automatic, L"More Colors...", docs, docColors, 5, 0, 0,
                                               RGB(0, 0, 0), id);
    if (!bar->CreateColorBar(parent, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP, id))
        return nullptr;
    const CSize size = bar->CalcSize(TRUE);
    bar->SetWindowPos(nullptr, rect.left, rect.top, size.cx, size.cy, SWP_NOZORDER | SWP_NOACTIVATE);
    bar->AdjustLocations();
    return bar;
}

// Makes a top-level window of the library a child of the demo window at
// (x, y), so that Wine draws its caption without a window manager and it
// stays in the screenshot.
void AdoptAsChild(CWnd& wnd, HWND demo, int x, int y)
{
    wnd.ModifyStyle(WS_POPUP, WS_CHILD);
    ::SetParent(wnd.GetSafeHwnd(), demo);
    wnd.SetWindowPos(nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
    wnd.SendMessage(WM_NCACTIVATE, TRUE);
}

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
    context->AddMenu(L"Message", ::GetSubMenu(MakeMenu({{L"", {{0x8410, L"&Reply"}, {0x8411, L"&Forward"},
                                                                {0x8412, L"&Delete"}}}}), 0));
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
    page->GetToolsList().GetList()->SetFocus();
    sheet->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    return uitest::RunDemoLoop();
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, LPWSTR commandLine, int)
{
    HWND hwnd = uitest::MakeDemoWindow(instance, uitest::QuitOnDestroyProc, L"GwCustomizeDemo", L"colour demo", 960,
                                       440, WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN,
                                       reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1));
    if (!hwnd)
        return 1;
    CWnd* frame = CWnd::FromHandle(hwnd);
    DARAGlobals();
    // The sheet's other pages, one per run.
    const CString mode = commandLine ? commandLine : L"";
    if (mode.Find(L"menu") >= 0)
        return RunMenuPage(hwnd);
    if (mode.Find(L"tools") >= 0)
        return RunToolsPage(hwnd);

    CDARAColorBar control;
    if (!control.CreateControl(frame, CRect(10, 10, 150, 130), 100, 5))
        return 1;
    control.SetColor(RGB(0, 0, 255));

    std::vector<std::unique_ptr<CDARAColorBar>> bars;
    bars.push_back(MakeBar(frame, 101, CRect(170, 10, 0, 0), (COLORREF)-1, L"Automatic", nullptr, {}));
    bars.push_back(MakeBar(frame, 102, CRect(300, 10, 0, 0), RGB(128, 64, 0), nullptr, L"Document",
                           {RGB(128, 128, 128), RGB(0, 128, 128)}));
    for (auto& bar : bars) {
        if (!bar)
            return 1;
    }

    // A toolbar with a colour menu button: its image with a red strip.
    CDARAToolBar tools;
    if (!tools.Create(frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, 103))
        return 1;
    CBitmap image;
    image.CreateBitmap(16, 16, 1, 32, nullptr);
    {
        CDC dc;
        dc.CreateCompatibleDC(nullptr);
        CBitmap* old = dc.SelectObject(&image);
        dc.FillSolidRect(0, 0, 16, 16, RGB(255, 255, 255));
        dc.FillSolidRect(4, 1, 8, 9, RGB(0, 0, 0));
        dc.SelectObject(old);
    }
    CDARAToolBar::s_images.SetImageSize(CSize(16, 16));
    CDARAToolBar::s_images.AddImage(image);
    CDARAColorMenuButton color;
    color.m_nID = 0x8300;
    color.m_iImage = 0;
    color.m_Color = RGB(255, 0, 0);
    color.m_bDrawDownArrow = TRUE;
    tools.InsertButton(color);

    // A drop-down button whose hidden palette holds three commands; it
    // shows the first one's image and the corner marker.
    CDARADropDownToolBar palette;
    if (!palette.Create(frame, WS_CHILD | CBRS_TOP, 104))
        return 1;
    for (UINT i = 0; i < 3; ++i)
        palette.InsertButton(CDARAToolbarButton(0x8310 + i, 0, nullptr));
    auto* shapes = new CDARADropDownToolbarButton(L"Shapes", &palette);
    tools.InsertButton(shapes);
    tools.MoveWindow(CRect(10, 150, 200, 180));
    tools.AdjustLayout();
    tools.MoveWindow(CRect(10, 150, 200, 180));
    tools.AdjustLocations();

    // The customization sheet over the right half, on its commands page.
    // A hidden frame of the library gives the commands their descriptions.
    auto* mailFrame = new CDARAFrameWnd;
    if (!mailFrame->Create(nullptr, L"Mailbox", WS_OVERLAPPEDWINDOW, CRect(0, 0, 300, 200)))
        return 1;
    auto* sheet = new CDARAToolbarCustomize(mailFrame, FALSE, CDARAToolbarCustomize::kTextLabels);
    const wchar_t* mail[] = {L"New Message", L"Reply", L"Forward", L"Move to Folder", L"Delete"};
    for (UINT i = 0; i < 5; ++i)
        sheet->AddButton(L"Mail", CDARAToolbarButton(0x8400 + i, -1, mail[i]));
    if (!sheet->Create())
        return 1;
    AdoptAsChild(*sheet, hwnd, 405, 10);
    CDARACustomizePage* page = sheet->GetCommandsPage();
    CListBox& categories = page->GetCategoriesList();
    categories.SetCurSel(categories.FindStringExact(-1, L"Mail"));
    page->SendMessage(WM_COMMAND, MAKEWPARAM(CDARACustomizePage::kCategories, LBN_SELCHANGE),
                      reinterpret_cast<LPARAM>(categories.GetSafeHwnd()));
    // "Reply" chosen in the focused commands list, with its description.
    CListBox& commands = page->GetCommandsList();
    commands.SetCurSel(commands.FindStringExact(-1, L"Reply"));
    page->SendMessage(WM_COMMAND, MAKEWPARAM(CDARACustomizePage::kCommands, LBN_SELCHANGE),
                      reinterpret_cast<LPARAM>(commands.GetSafeHwnd()));
    commands.SetFocus();
    sheet->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);

    // The palette dropped down under its button, as after a long press.
    tools.UpdateWindow();
    shapes->DropDownToolbar(&tools);

    return uitest::RunDemoLoop();
}
