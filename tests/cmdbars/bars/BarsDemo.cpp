// Shows a frame with menu bar, toolbar and status bar in one of the five
// bar themes:  tkbars_demo [theme 0-4]
// With --snap-all it draws the frame in each theme into
// <build tree>/ui-shots/tkbars-theme-<n>.png and ends.
#include "DemoFrame.h"
#include "classlib/WinApp.h"
#include "cmdbars/bars/PaintManager.h"

#include <cwchar>
#include <string>

namespace {

class CDemoApp : public CWinApp {
public:
    CDemoApp() : CWinApp(L"GwBarsDemo") {}

    BOOL InitInstance() override
    {
        std::wstring arguments = m_lpCmdLine ? m_lpCmdLine : L"";
        if (arguments.find(L"--snap-all") != std::wstring::npos) {
            m_exitCode = SnapAll() ? 0 : 1;
            return FALSE;
        }
        int theme = arguments.empty() ? 0 : _wtoi(arguments.c_str());
        CTKPBarPaintManager::SetTheme(theme);
        auto* frame = new CDemoFrame(CRect(40, 40, 680, 340), true);
        m_pMainWnd = frame;
        frame->ShowWindow(SW_SHOW);
        frame->UpdateWindow();
        return TRUE;
    }

    int ExitInstance() override
    {
        CWinApp::ExitInstance();
        return m_exitCode;
    }

private:
    static bool SnapAll()
    {
        bool ok = true;
        for (int theme = 0; theme <= 4; ++theme) {
            CTKPBarPaintManager::SetTheme(theme);
            CDemoFrame frame;
            CRect client;
            frame.GetClientRect(&client);
            uitest::DibCanvas canvas(client.Width(), client.Height());
            RenderWindowTree(frame.GetSafeHwnd(), canvas);
            ok = canvas.SavePng(L"tkbars-theme-" + std::to_wstring(theme)) && ok;
        }
        return ok;
    }

    int m_exitCode = 0;
};

CDemoApp theApp;

}  // namespace
