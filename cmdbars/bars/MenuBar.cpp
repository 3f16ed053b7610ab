/*
 * Takes the Windows menu off a frame window and shows its commands as controls of a toolbar.
 * LoadMenuBar fills the controls, hooks the frame and its MDI client and keeps the removed menu.
 * From then on OnHookMessage turns a lone Alt into tracking of the bar and a menu sent to the
 * client into a switch of controls. Changes among the MDI children come back as a posted timer
 * message that refreshes the window buttons. The destructor removes the hooks, releases the stored
 * document menus and destroys the frame's menu.
 */
#include "cmdbars/bars/MenuBar.h"

#include "classlib/MdiFrameWnd.h"

#include "cmdbars/bars/CommandBars.h"
#include "cmdbars/bars/Controls.h"
#include "cmdbars/common/ImageManager.h"
#include "cmdbars/common/MouseTracker.h"

IMPLEMENT_SERIAL(CTKPMenuBar, CTKPToolBar, VERSIONABLE_SCHEMA | 16)


CTKPMenuBar::CTKPMenuBar()
{
    Type = TKPBARTYPE_MENUBAR;
    m_bShowExpandButton = FALSE;
}

CTKPMenuBar::~CTKPMenuBar()
{
    // The hooks were set with this object as their receiver, so they must go before it does.
    if (m_hwndWatched)
        CTKPSubclassManager::RemoveHook(m_hwndWatched, this);
    if (m_hwndWatchedClient)
        CTKPSubclassManager::RemoveHook(m_hwndWatchedClient, this);
    if (m_hwndMdiChild)
        CTKPSubclassManager::RemoveHook(m_hwndMdiChild, this);
    for (auto& entry : m_mapMdiMenus)
        entry.second->InternalRelease();
    // A menu taken off its window is no longer destroyed with that window, so the bar has to do
    // it.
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
    // Id 0 skips the loading, but the frame is still hooked and its menu still taken.
    if (menuId != 0) {
        HMENU menu = ::LoadMenuW(AfxGetResourceHandle(), MAKEINTRESOURCEW(menuId));
        if (!menu)
            return FALSE;
        BOOL loaded = LoadMenu(menu, TRUE);
        ::DestroyMenu(menu);
        if (!loaded)
            return FALSE;
        ResourceId = m_nCurrentMenuId = static_cast<int>(menuId);
    }
    CWnd* frame = GetFrame();
    HWND frameWnd = frame ? frame->GetSafeHwnd() : nullptr;
    m_bMdiApp = frame && DYNAMIC_DOWNCAST(CMDIFrameWnd, frame) != nullptr;
    // Comparing with the window already hooked lets LoadMenuBar run again without hooking the same
    // frame twice.
    if (frameWnd && frameWnd != m_hwndWatched) {
        if (m_hwndWatched)
            CTKPSubclassManager::RemoveHook(m_hwndWatched, this);
        CTKPSubclassManager::SetHook(frameWnd, this);
        m_hwndWatched = frameWnd;
    }
    HWND client = GetMdiClient();
    if (client && client != m_hwndWatchedClient) {
        if (m_hwndWatchedClient)
            CTKPSubclassManager::RemoveHook(m_hwndWatchedClient, this);
        CTKPSubclassManager::SetHook(client, this);
        m_hwndWatchedClient = client;
    }
    if (CTKPCommandBars* commandBars = GetCommandBars()) {
        static const UINT mdiCommands[] = {SC_RESTORE, SC_MINIMIZE, SC_MAXIMIZE, SC_CLOSE};
        commandBars->GetImageManager()->SetIconsFromBitmap(9407, mdiCommands, 4, 16, 16);
    }
    if (frameWnd) {
        HMENU current = ::GetMenu(frameWnd);
        if (current) {
            // An earlier menu is destroyed when the frame has since been given another one; the
            // same handle is kept.
            if (m_hMenuFrame && m_hMenuFrame != current && ::IsMenu(m_hMenuFrame))
                ::DestroyMenu(m_hMenuFrame);
            m_hMenuFrame = current;
            ::SetMenu(frameWnd, nullptr);
        }
    }
    if (m_bMdiApp)
        RefreshMdiButtons();
    return TRUE;
}

int CTKPMenuBar::OnHookMessage(HWND hwnd, UINT message, WPARAM& wParam, LPARAM& lParam, LRESULT& result)
{
    if (hwnd && hwnd == m_hwndWatched) {
        // The low four bits of wParam belong to the system and are masked off. lParam is 0 for Alt
        // or F10 alone; with Alt and a letter it holds the character, and the message passes on.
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
            // The key is swallowed even when tracking does not start, for example with Shift down
            // or the bar hidden.
            result = 0;
            return TKPHOOK_HANDLED;
        }
        return TKPHOOK_PASS;
    }
    if (hwnd && (hwnd == m_hwndWatchedClient || hwnd == m_hwndMdiChild)) {
        // A size or position change of the watched child may mean it was maximized or restored.
        const BOOL childChange = hwnd == m_hwndMdiChild && (message == WM_SIZE || message == WM_WINDOWPOSCHANGED);
        if (childChange || message == WM_MDICREATE || message == WM_MDIDESTROY || message == WM_MDIACTIVATE)
            if (m_hWnd)
                PostMessage(WM_TIMER, TKPTIMER_MDIREFRESH, 0);
        if (hwnd == m_hwndWatchedClient && message == WM_MDISETMENU) {
            HWND frame = m_hwndWatched;
            if (m_hWnd && IsVisible()) {
                if (!(Flags & 0x400)) {
                    HMENU menu = reinterpret_cast<HMENU>(wParam);
                    // A null menu in WM_MDISETMENU falls back to the frame's own menu.
                    SwitchMdiMenu(menu ? menu : m_hMenuFrame);
                }
                if (frame)
                    ::SetMenu(frame, nullptr);
                RefreshMdiButtons();
                result = 0;
                return TKPHOOK_HANDLED;
            }
            // The frame gets no Windows menu back while it has none.
            if (!frame || !::GetMenu(frame)) {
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
    // Document menus, or controls without originals, go back to the menu
    // resource shown; otherwise the originals are the default.
    CTKPControls* originals = Controls->GetOriginalControls();
    if ((!m_mapMdiMenus.empty() || !originals) && m_nCurrentMenuId != 0) {
        // Without a callback, or when it declines, the controls stay as they are and just the
        // refresh below runs.
        if (s_pfnConfirmReset && s_pfnConfirmReset(this)) {
            if (HMENU menu = ::LoadMenuW(AfxGetResourceHandle(), MAKEINTRESOURCEW(m_nCurrentMenuId))) {
                LoadMenu(menu, TRUE);
                ::DestroyMenu(menu);
            }
        }
    } else if (originals) {
        CTKPToolBar::ResetToolBar();
    }
    RefreshMdiButtons();
    OnUpdateCmdUI(TRUE);
    OnRecalcLayout();
}

void CTKPMenuBar::Copy(CTKPCommandBar* source, BOOL recursive)
{
    CTKPToolBar::Copy(source, recursive);
    auto* menuBar = DYNAMIC_DOWNCAST(CTKPMenuBar, source);
    // Copying from itself would release and clear the very map that is to be duplicated.
    if (!menuBar || menuBar == this)
        return;
    ResourceId = menuBar->ResourceId;
    for (auto& entry : m_mapMdiMenus)
        entry.second->InternalRelease();
    m_mapMdiMenus.clear();
    for (auto& entry : menuBar->m_mapMdiMenus)
        m_mapMdiMenus[entry.first] = entry.second->Duplicate(recursive);
}
