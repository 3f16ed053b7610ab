// Shows the application menu's main panel in its main state: a column of
// commands with images, the recent files list with six numbered files, and
// the bottom row of buttons. Images are solid squares (New blue, Open
// green, Save red, Print orange; Options teal, Exit violet), so that a
// screenshot can be checked by colour.
#include "DemoWindow.h"
#include "RibbonImages.h"

#include "officeui/foundation/DARAGlobals.h"
#include "officeui/ribbon/DARARibbonMainPanel.h"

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

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, LPWSTR, int)
{
    g_category = new CDARARibbonCategory(nullptr, L"File", 0, 0, CSize(16, 16), CSize(32, 32));
    ribbontest::FillStrip(g_category->m_SmallImages, 16,
                          {RGB(30, 60, 200), RGB(30, 160, 60), RGB(210, 30, 30), RGB(240, 140, 20),
                           RGB(20, 160, 160), RGB(140, 40, 170)});
    g_panel = static_cast<CDARARibbonMainPanel*>(
        g_category->AddPanel(L"File", nullptr, RUNTIME_CLASS(CDARARibbonMainPanel)));
    g_panel->Add(new CDARARibbonMainPanelButton(57600, L"&New", 0));
    g_panel->Add(new CDARARibbonMainPanelButton(57601, L"&Open...", 1));
    g_panel->Add(new CDARARibbonMainPanelButton(57603, L"&Save", 2));
    g_panel->Add(new CDARARibbonSeparator(TRUE));
    g_panel->Add(new CDARARibbonMainPanelButton(57607, L"&Print...", 3));
    g_panel->AddToBottom(new CDARARibbonMainPanelButton(2001, L"Options", 4));
    g_panel->AddToBottom(new CDARARibbonMainPanelButton(57665, L"E&xit", 5));
    g_panel->AddRecentFilesList(L"Recent Mailboxes", 260);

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
