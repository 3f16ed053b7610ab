#include "cmdbars/bars/MenuBar.h"

#include "classlib/MdiFrameWnd.h"

#include "cmdbars/bars/CommandBars.h"
#include "cmdbars/bars/Controls.h"
#include "cmdbars/common/ImageManager.h"
#include "cmdbars/common/MouseTracker.h"
#include "cmdbars/common/ResourceLoader.h"

IMPLEMENT_DYNCREATE(CTKPMenuBar, CTKPToolBar)

CTKPMenuBar::CTKPMenuBar()
{
    Type = TKPBARTYPE_MENUBAR;
    m_bShowExpandButton = FALSE;
}

CTKPMenuBar::~CTKPMenuBar()
{
    if (m_hwndWatched)
        CTKPSubclassManager::RemoveHook(m_hwndWatched, this);
    if (m_hMenuFrame && ::IsMenu(m_hMenuFrame))
        ::DestroyMenu(m_hMenuFrame);
}

CWnd* CTKPMenuBar::GetFrame() const
{
    CTKPCommandBars* commandBars = GetCommandBars();
    if (commandBars && commandBars->site)
        return commandBars->site;
    return GetSite();
}

BOOL CTKPMenuBar::LoadMenuBar(UINT menuId)
{
    if (menuId != 0) {
        HMENU menu = ::LoadMenuW(AfxGetResourceHandle(), MAKEINTRESOURCEW(menuId));
        if (!menu)
            return FALSE;
        BOOL loaded = LoadMenu(menu, TRUE);
        ::DestroyMenu(menu);
        if (!loaded)
            return FALSE;
        ResourceId = m_nCurrentMenuId = static_cast<int>(menuId);
        Controls->CreateOriginalControls();
    }
    CWnd* frame = GetFrame();
    HWND frameWnd = frame ? frame->GetSafeHwnd() : nullptr;
    m_bMdiApp = frame && DYNAMIC_DOWNCAST(CMDIFrameWnd, frame) != nullptr;
    if (frameWnd && frameWnd != m_hwndWatched) {
        if (m_hwndWatched)
            CTKPSubclassManager::RemoveHook(m_hwndWatched, this);
        CTKPSubclassManager::SetHook(frameWnd, this);
        m_hwndWatched = frameWnd;
    }
    if (CTKPCommandBars* commandBars = GetCommandBars()) {
        static const UINT mdiCommands[] = {SC_RESTORE, SC_MINIMIZE, SC_MAXIMIZE, SC_CLOSE};
        commandBars->GetImageManager()->SetIconsFromBitmap(9407, mdiCommands, 4, 16, 16);
    }
    if (frameWnd) {
        HMENU current = ::GetMenu(frameWnd);
        if (current) {
            if (m_hMenuFrame && m_hMenuFrame != current && ::IsMenu(m_hMenuFrame))
                ::DestroyMenu(m_hMenuFrame);
            m_hMenuFrame = current;
            ::SetMenu(frameWnd, nullptr);
        }
    }
    return TRUE;
}

int CTKPMenuBar::OnHookMessage(HWND hwnd, UINT message, WPARAM& wParam, LPARAM& lParam, LRESULT& result)
{
    if (hwnd && hwnd == m_hwndWatched) {
        if (message == WM_SYSCOMMAND && (wParam & 0xFFF0) == SC_KEYMENU && lParam == 0) {
            CTKPCommandBars* commandBars = GetCommandBars();
            CTKPMouseTracker* tracker = GetMouseTracker();
            const BOOL shown = m_hWnd && IsVisible() && (GetStyle() & WS_VISIBLE);
            if (shown && !tracker->IsMouseLocked(this) && ::GetKeyState(VK_SHIFT) >= 0 && !IsCustomizeMode()) {
                if (commandBars)
                    commandBars->SetTrackingBar(this, 0);
                else
                    SetTrackingMode(1, TRUE, TRUE);
            }
            result = 0;
            return TKPHOOK_HANDLED;
        }
        if (message == WM_MDISETMENU) {
            // The frame gets no Windows menu back while the bar shows.
            if (IsVisible() || !::GetMenu(hwnd)) {
                result = 0;
                return TKPHOOK_HANDLED;
            }
        }
        return TKPHOOK_PASS;
    }
    return CTKPToolBar::OnHookMessage(hwnd, message, wParam, lParam, result);
}

void CTKPMenuBar::ResetToolBar()
{
    if (m_nCurrentMenuId == 0) {
        CTKPToolBar::ResetToolBar();
        return;
    }
    CString format, message;
    if (!CTKPResourceLoader::Get()->LoadString(format, 9349))
        format = L"Are you sure you want to reset the changes made to the '%s' toolbar?";
    message.Format(format.GetString(), Title.GetString());
    CWnd* site = GetSite();
    if (::MessageBoxW(site ? site->GetSafeHwnd() : nullptr, message, AfxGetAppName(), MB_OKCANCEL | MB_ICONEXCLAMATION) !=
        IDOK)
        return;
    if (HMENU menu = ::LoadMenuW(AfxGetResourceHandle(), MAKEINTRESOURCEW(m_nCurrentMenuId))) {
        LoadMenu(menu, TRUE);
        ::DestroyMenu(menu);
    }
    OnUpdateCmdUI(TRUE);
    OnRecalcLayout();
}

void CTKPMenuBar::Copy(CTKPCommandBar* source, BOOL recursive)
{
    CTKPToolBar::Copy(source, recursive);
    if (auto* menuBar = DYNAMIC_DOWNCAST(CTKPMenuBar, source))
        ResourceId = menuBar->ResourceId;
}
