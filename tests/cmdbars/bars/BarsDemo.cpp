// Shows a frame with menu bar, toolbar and status bar in one of the five
// bar themes:  tkbars_demo [theme 0-4]
// With --snap-all it draws the frame in each theme into
// <build tree>/ui-shots/tkbars-theme-<n>.png, and the frame with a toolbar
// of buttons and the File menu open into tkbars-menu-open-<n>.png, and ends.
#include "DemoFrame.h"
#include "classlib/WinApp.h"
#include "cmdbars/bars/CommandBarsOptions.h"
#include "cmdbars/bars/Control.h"
#include "cmdbars/bars/Controls.h"
#include "cmdbars/bars/PaintManager.h"
#include "cmdbars/bars/PopupBar.h"
#include "cmdbars/common/MouseTracker.h"

#include <cstdio>
#include <cwchar>
#include <string>

namespace {

// The demo's commands do nothing, but have handlers so that they show
// enabled.
class CMenuDemoFrame : public CDemoFrame {
public:
    using CDemoFrame::CDemoFrame;
    void OnNothing() {}
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CMenuDemoFrame, CDemoFrame)
    ON_COMMAND(57600, OnNothing)
    ON_COMMAND(57601, OnNothing)
    ON_COMMAND(57664, OnNothing)
END_MESSAGE_MAP()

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
        auto* frame = new CMenuDemoFrame(CRect(40, 40, 680, 340), true);
        // A double click floats the docked toolbar as well as docking it again.
        frame->GetCommandBars()->GetCommandBarsOptions()->dblClickFloat = TRUE;
        FillToolBar(frame);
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
            CMenuDemoFrame frame;
            FillToolBar(&frame);
            CRect client;
            frame.GetClientRect(&client);
            uitest::DibCanvas canvas(client.Width(), client.Height());
            RenderWindowTree(frame.GetSafeHwnd(), canvas);
            ok = (canvas.SavePng(L"tkbars-theme-" + std::to_wstring(theme)) ||
                  Failed("a picture of a theme could not be written")) &&
                 ok;
        }
        for (int theme : {0, 2})
            ok = SnapOpenMenu(theme) && ok;
        return ok;
    }

    // A picture that could not be made says why: the run's exit code alone would not.
    static bool Failed(const char* what)
    {
        std::fprintf(stderr, "tkbars_demo --snap-all: %s\n", what);
        return false;
    }

    // The two buttons of toolbar 9016 with their icons, then two captioned
    // ones.
    static void FillToolBar(CDemoFrame* frame)
    {
        if (!frame->toolBar || !frame->toolBar->LoadToolBar(9016))
            return;
        CTKPControls* controls = frame->toolBar->GetControls();
        const struct {
            int id;
            const wchar_t* caption;
        } captioned[] = {{57664, L"About"}, {57665, L"Exit"}};
        for (const auto& button : captioned) {
            CTKPControl* control = controls->Add(TKPCONTROL_BUTTON, button.id);
            control->SetCaption(button.caption);
            control->Style = TKPSTYLE_CAPTION;
            control->BeginGroup = button.id == 57664;
        }
        frame->RecalcLayout();
        frame->toolBar->OnUpdateCmdUI(TRUE);
    }

    // The frame with its File menu opened as by the keyboard; the popup, a
    // window of its own, is drawn into the picture where it lies.
    static bool SnapOpenMenu(int theme)
    {
        CTKPBarPaintManager::SetTheme(theme);
        CMenuDemoFrame frame(CRect(0, 0, 400, 220));
        FillToolBar(&frame);
        frame.ShowWindow(SW_SHOWNA);
        frame.menuBar->SetTrackingMode(1, FALSE, TRUE);
        if (!frame.menuBar->SetPopuped(0, TRUE))
            return Failed("the File menu did not open");
        auto* popup = DYNAMIC_DOWNCAST(CTKPPopupBar, frame.menuBar->GetControls()->GetAt(0)->GetCommandBar());
        if (!popup || !popup->GetSafeHwnd())
            return Failed("the File menu has no popup window");
        CRect client, window;
        frame.GetClientRect(&client);
        popup->GetWindowRect(&window);
        frame.ScreenToClient(&window);
        uitest::DibCanvas canvas(client.Width(), client.Height());
        RenderWindowTree(frame.GetSafeHwnd(), canvas);
        HDC dc = canvas.Dc();
        int saved = ::SaveDC(dc);
        ::SetViewportOrgEx(dc, window.left, window.top, nullptr);
        popup->SendMessage(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
        ::RestoreDC(dc, saved);
        // The open menu covers the white view below the bars with its own face.
        bool drawn = canvas.Pixel(window.left + window.Width() / 2, window.bottom - 3) != RGB(255, 255, 255) ||
                     Failed("the open menu is not drawn over the view");
        bool saved_ = canvas.SavePng(L"tkbars-menu-open-" + std::to_wstring(theme)) ||
                      Failed("the open menu's picture could not be written");
        CTKPMouseTracker::Get()->CloseAllTracking();
        return drawn && saved_;
    }

    int m_exitCode = 0;
};

CDemoApp theApp;

}  // namespace
