/*
 * Keeps a registry of menus by name and by resource id, owns their handles, and opens popups on
 * copies of the menus it is given. Constructing a manager publishes it through one global pointer
 * and fills two static hooks, by which control bars and tab windows reach TrackContextMenu. A
 * tracked choice comes back through a member that is cleared before the popup opens and read once
 * its window is gone.
 */
#include "officeui/toolbars/DARAContextMenuManager.h"

#include "officeui/controls/DARATabWnd.h"
#include "officeui/docking/DARAControlBar.h"
#include "officeui/foundation/DARAGlobals.h"
#include "officeui/toolbars/DARAPopupMenu.h"

namespace {

CDARAContextMenuManager* g_pContextMenuManager = nullptr;

// The bars' menus and the tab windows' lists of tabs are tracked as the
// library's popups while a manager exists.
UINT TrackThroughManager(CMenu& menu, CPoint point, CWnd* pOwner)
{
    CDARAContextMenuManager* manager = g_pContextMenuManager;
    // Without a manager the answer is 0, the same as a menu closed without a choice.
    return manager ? manager->TrackContextMenu(menu.GetSafeHmenu(), point.x, point.y, pOwner) : 0;
}

}  // namespace

CDARAContextMenuManager* DARAGetContextMenuManager()
{
    return g_pContextMenuManager;
}

CDARAContextMenuManager::CDARAContextMenuManager()
{
    // The manager constructed last is the current one; a hook that is already set is kept.
    g_pContextMenuManager = this;
    if (!CDARAControlBar::s_pfnTrackBarMenu)
        CDARAControlBar::s_pfnTrackBarMenu = TrackThroughManager;
    if (!CDARATabWnd::s_pfnTrackTabListMenu)
        CDARATabWnd::s_pfnTrackTabListMenu = TrackThroughManager;
}

CDARAContextMenuManager::~CDARAContextMenuManager()
{
    // One handle may be registered under two names and so stand here twice; the IsMenu test skips
    // it the second time.
    for (HMENU menu : m_owned) {
        if (::IsMenu(menu))
            ::DestroyMenu(menu);
    }
    // A manager that a later one has replaced leaves the pointer and the hooks alone. Each hook is
    // cleared only if it still holds this file's function.
    if (g_pContextMenuManager == this) {
        g_pContextMenuManager = nullptr;
        if (CDARAControlBar::s_pfnTrackBarMenu == TrackThroughManager)
            CDARAControlBar::s_pfnTrackBarMenu = nullptr;
        if (CDARATabWnd::s_pfnTrackTabListMenu == TrackThroughManager)
            CDARATabWnd::s_pfnTrackTabListMenu = nullptr;
    }
}

BOOL CDARAContextMenuManager::AddMenu(LPCTSTR lpszName, UINT uiMenuResId)
{
    // Testing name and id before loading means a refusal leaves no loaded menu without an owner.
    if (!lpszName || !*lpszName || m_names.count(lpszName) || m_menus.count(uiMenuResId))
        return FALSE;
    // The menu as its resource has it: the context menu is its first popup.
    HMENU resource = ::LoadMenuW(AfxGetResourceHandle(), MAKEINTRESOURCEW(uiMenuResId));
    if (!resource)
        return FALSE;
    m_owned.push_back(resource);
    m_names[lpszName] = resource;
    m_menus[uiMenuResId] = resource;
    return TRUE;
}

BOOL CDARAContextMenuManager::AddMenu(LPCTSTR lpszName, HMENU hMenu, UINT uiMenuResId)
{
    // On FALSE the handle is not taken over and stays the caller's to destroy. Id 0 means no id,
    // so any number of menus may have it.
    if (!lpszName || !*lpszName || !::IsMenu(hMenu) || m_names.count(lpszName) ||
        (uiMenuResId && m_menus.count(uiMenuResId)))
        return FALSE;
    m_owned.push_back(hMenu);
    m_names[lpszName] = hMenu;
    if (uiMenuResId)
        m_menus[uiMenuResId] = hMenu;
    return TRUE;
}

void CDARAContextMenuManager::GetMenuNames(CStringList& listOfNames) const
{
    // Names are appended in the map's sorted order; what the list already holds stays.
    for (const auto& entry : m_names)
        listOfNames.AddTail(entry.first);
}

HMENU CDARAContextMenuManager::GetMenuByName(LPCTSTR lpszName, UINT* puiOrigResID) const
{
    auto it = lpszName ? m_names.find(lpszName) : m_names.end();
    if (it == m_names.end())
        return nullptr;
    // Written only when the name is found; otherwise the caller's variable keeps its value.
    if (puiOrigResID) {
        *puiOrigResID = 0;
        // Searches back from handle to id, lowest id first: a handle added as "A" with 200 and as
        // "B" with 100 reports 100 for both names.
        for (const auto& entry : m_menus) {
            if (entry.second == it->second) {
                *puiOrigResID = entry.first;
                break;
            }
        }
    }
    return it->second;
}

HMENU CDARAContextMenuManager::GetMenuById(UINT uiMenuResId) const
{
    auto it = m_menus.find(uiMenuResId);
    return it == m_menus.end() ? nullptr : it->second;
}

CWnd* CDARAContextMenuManager::ShowContextMenu(HMENU hMenu, int x, int y, CWnd* pWndOwner, BOOL /*bOwnMessage*/,
                                               BOOL /*bAutoDestroy*/, BOOL bRightAlign)
{
    if (!::IsMenu(hMenu) || !pWndOwner)
        return nullptr;
    // The popup works on its own copy: it destroys its menu when it closes.
    CDARAToolbarMenuButton source(0, hMenu, -1);
    HMENU copy = source.CreateMenu();
    if (!copy)
        return nullptr;
    auto* popup = new CDARAPopupMenu;
    popup->m_bRightAlign = bRightAlign;
    // The owner receives the chosen command.
    if (!popup->Create(pWndOwner, x, y, copy, FALSE, TRUE))
        return nullptr;
    return popup;
}

UINT CDARAContextMenuManager::TrackContextMenu(HMENU hMenu, int x, int y, CWnd* pWndOwner, BOOL bRightAlign)
{
    if (!::IsMenu(hMenu) || !pWndOwner)
        return 0;
    CDARAToolbarMenuButton source(0, hMenu, -1);
    HMENU copy = source.CreateMenu();
    if (!copy)
        return 0;
    // Cleared so that closing without a choice does not return the previous menu's command.
    m_uiTrackResult = 0;
    auto* popup = new CDARAPopupMenu;
    popup->m_bTrackMode = TRUE;
    popup->m_bRightAlign = bRightAlign;
    if (!popup->Create(pWndOwner, x, y, copy, FALSE, TRUE))
        return 0;
    // The loop watches the window handle and does not touch the popup object again, so it does not
    // rely on the object outliving its window.
    const HWND window = popup->GetSafeHwnd();
    // The loop runs until the popup closes (a choice, Esc, a click
    // elsewhere) or the time is up.
    const DWORD start = ::GetTickCount();
    MSG msg;
    while (::IsWindow(window)) {
        // Unsigned subtraction stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10
        // gives 32 ms.
        if (m_dwTrackTimeoutMs != INFINITE && ::GetTickCount() - start > m_dwTrackTimeoutMs) {
            ::DestroyWindow(window);
            return 0;
        }
        // Waits at most 10 ms, so the window and the timeout are checked again even when no
        // message arrives.
        if (!::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
            continue;
        }
        // The quit message is posted again for the outer message loop, which would otherwise never
        // see it.
        if (msg.message == WM_QUIT) {
            ::PostQuitMessage(static_cast<int>(msg.wParam));
            ::DestroyWindow(window);
            return 0;
        }
        // Keys go to the open popup of the chain.
        if (msg.message == WM_KEYDOWN) {
            CDARAPopupMenu* active = CDARAPopupMenu::GetActiveTrackedPopup();
            HWND target = active && active->GetSafeHwnd() ? active->GetSafeHwnd() : window;
            // Follows each popup's dropped-down menu to the innermost open one; with two nested
            // submenus open, the second gets the key.
            for (CWnd* deepest = CWnd::FromHandlePermanent(target); deepest;) {
                auto* p = DYNAMIC_DOWNCAST(CDARAPopupMenu, deepest);
                CDARAToolbarMenuButton* open = p ? p->GetMenuBar()->GetDroppedDownMenu() : nullptr;
                if (!open || !open->GetPopupMenu())
                    break;
                target = open->GetPopupMenu()->GetSafeHwnd();
                deepest = open->GetPopupMenu();
            }
            ::SendMessageW(target, WM_KEYDOWN, msg.wParam, msg.lParam);
            // The key is neither translated nor dispatched, so the window with the focus does not
            // receive it as well.
            continue;
        }
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
    return m_uiTrackResult;
}
