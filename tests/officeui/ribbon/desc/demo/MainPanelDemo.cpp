// Shows the application menu's main panel in its main state: a column of
// commands with images, the recent files list with six numbered files, and
// the bottom row of buttons. Images are solid squares (New blue, Open
// green, Save red, Print orange; Options teal, Exit violet), so that a
// screenshot can be checked by colour. With the argument "menu" the panel
// is shown as it opens from the application button (a magenta square) of a
// ribbon, the button drawn over the menu that hangs from its middle.
#include "DemoWindow.h"
#include "RibbonDemoFrame.h"
#include "RibbonImages.h"

#include "officeui/foundation/DARAGlobals.h"
#include "officeui/ribbon/DARARibbonElements.h"
#include "officeui/ribbon/DARARibbonMainPanel.h"

#include <cwchar>

namespace {

CDARARibbonCategory* g_category = nullptr;
CDARARibbonMainPanel* g_panel = nullptr;

// Lays the panel out on the DC; its size.
CSize LayOut(CDC& dc)
{
    CFont* old = dc.SelectObject(&DARAGlobals().m_fontRegular);
    g_panel->RepositionMain(&dc, CRect(0, 0, 32767, 32767));
    dc.SelectObject(old);
    return g_panel->m_rect.Size();
}

LRESULT CALLBACK PanelProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_PAINT) {
        PAINTSTRUCT ps;
        HDC hdc = ::BeginPaint(hwnd, &ps);
        CDC dc;
        dc.Attach(hdc);
        CRect client;
        ::GetClientRect(hwnd, &client);
        dc.FillSolidRect(&client, ::GetSysColor(COLOR_BTNFACE));
        CFont* old = dc.SelectObject(&DARAGlobals().m_fontRegular);
        dc.SetBkMode(TRANSPARENT);
        g_panel->RepositionMain(&dc, CRect(0, 0, 32767, 32767));
        g_panel->OnDraw(&dc);
        dc.SelectObject(old);
        dc.Detach();
        ::EndPaint(hwnd, &ps);
        return 0;
    }
    return uitest::QuitOnDestroyProc(hwnd, message, wParam, lParam);
}

// The images of the commands and the commands of the panel.
void FillPanel(CDARARibbonCategory& category, CDARARibbonMainPanel& panel)
{
    ribbontest::FillStrip(category.m_SmallImages, 16,
                          {RGB(30, 60, 200), RGB(30, 160, 60), RGB(210, 30, 30), RGB(240, 140, 20),
                           RGB(20, 160, 160), RGB(140, 40, 170)});
    panel.Add(new CDARARibbonMainPanelButton(57600, L"&New", 0));
    panel.Add(new CDARARibbonMainPanelButton(57601, L"&Open...", 1));
    panel.Add(new CDARARibbonMainPanelButton(57603, L"&Save", 2));
    panel.Add(new CDARARibbonSeparator(TRUE));
    panel.Add(new CDARARibbonMainPanelButton(57607, L"&Print...", 3));
    panel.AddToBottom(new CDARARibbonMainPanelButton(2001, L"Options", 4));
    panel.AddToBottom(new CDARARibbonMainPanelButton(57665, L"E&xit", 5));
    panel.AddRecentFilesList(L"Recent Mailboxes", 260);
}

// The panel opened from the application button of a ribbon.
int ShowAsMenu()
{
    CDARAFrameWnd* frame = CreateRibbonDemoFrame(L"application menu demo", L"560", 400);
    if (!frame)
        return 1;
    auto* bar = new CDARARibbonBar(FALSE);
    bar->Create(frame);
    auto* button = new CDARARibbonMainButton;
    ribbontest::FillStrip(button->m_Image, 24, {RGB(200, 40, 160)});
    bar->SetApplicationButton(button, CSize(40, 40));
    bar->m_bAutoDestroyMainButton = TRUE;
    CDARARibbonMainPanel* panel = bar->AddMainCategory(L"File", 0, 0);
    if (!panel)
        return 2;
    FillPanel(*bar->GetMainCategory(), *panel);
    bar->AddCategory(L"Home", 0, 0)->AddPanel(L"Edit")->Add(new CDARARibbonButton(3001, L"Undo"));
    frame->ShowWindow(SW_SHOW);
    frame->RecalcLayout();
    frame->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    CDARAPopupMenu::SetAnimationType(DARA_ANIMATION_NONE);
    if (!button->ShowMainMenu())
        return 3;
    return uitest::RunDemoLoop();
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, LPWSTR commandLine, int)
{
    if (commandLine && std::wcsncmp(commandLine, L"menu", 4) == 0)
        return ShowAsMenu();
    g_category = new CDARARibbonCategory(nullptr, L"File", 0, 0, CSize(16, 16), CSize(32, 32));
    g_panel = static_cast<CDARARibbonMainPanel*>(
        g_category->AddPanel(L"File", nullptr, RUNTIME_CLASS(CDARARibbonMainPanel)));
    FillPanel(*g_category, *g_panel);

    CRecentFileList files(0, L"Recent", L"File%d", 8);
    for (LPCWSTR path : {L"C:\\Mail\\archive-2019.pst", L"C:\\Mail\\projects.mbox", L"D:\\Exports\\sales.mbox",
                         L"C:\\Mail\\personal.pst", L"E:\\Old\\team folders.mbox", L"C:\\Mail\\inbox.mbox"})
        files.Add(path);
    static_cast<CDARARibbonRecentFilesList*>(g_panel->GetRightElement())->FillList(&files);

    CDC measure;
    measure.CreateCompatibleDC(nullptr);
    const CSize size = LayOut(measure);
    HWND window = uitest::MakeDemoWindow(instance, PanelProc, L"MainPanelDemo", L"main panel demo", size.cx,
                                         size.cy);
    if (!window)
        return 1;
    ::UpdateWindow(window);
    const int result = uitest::RunDemoLoop();
    delete g_category;
    return result;
}
