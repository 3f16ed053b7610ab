// The frame's menu bar: a toolbar of bar type 0 made from the frame's menu
// resource. It takes the Windows menu away from the frame and turns a lone
// Alt press on the frame into keyboard tracking of the bar.
#pragma once

#include "cmdbars/bars/ToolBar.h"

#include <map>

class CTKPMenuBar : public CTKPToolBar {
    DECLARE_SERIAL(CTKPMenuBar)
public:
    CTKPMenuBar();
    ~CTKPMenuBar() override;

    // Loads the menu resource into the bar's controls and removes the
    // frame's own menu; FALSE (the frame keeps its menu) when the resource
    // is missing. Id 0 loads nothing.
    BOOL LoadMenuBar(UINT menuId);
    // The Windows menu taken from the frame.
    HMENU GetMenu() const { return m_hMenuFrame; }
    void ResetToolBar() override;
    void Copy(CTKPCommandBar* source, BOOL recursive = FALSE) override;
    void DoPropExchange(CTKPPropExchange* px) override;
    void GenerateCommandBarList(CTKPBarInfoList* list, TKPPROPEXCHANGEOPTIONS* options) override;
    void RestoreCommandBarList(CTKPBarInfoList* list) override;
    // Watches the frame: Alt alone starts keyboard tracking, a menu the
    // frame sets is taken away again.
    int OnHookMessage(HWND hwnd, UINT message, WPARAM& wParam, LPARAM& lParam, LRESULT& result) override;

    // The active MDI child (null outside an MDI frame) and whether it is
    // maximized.
    HWND GetActiveMdiChild(BOOL* maximized = nullptr) const;
    // The maximized child's system-menu icon first and its minimize, restore
    // and close buttons last; none while no child is maximized.
    void RefreshMdiButtons();
    // Shows the controls of the menu the frame switched to, keeping the
    // customized controls of each document menu.
    void SwitchMdiMenu(HMENU menu);
    CTKPControl* AddMdiButton(CTKPControl* control, int id, LPCWSTR parameter, int before);
    // Before saving: the default menu back in, unchanged document menus
    // dropped.
    void RemoveUnchangedMdiMenus();

    BOOL m_bMdiApp = FALSE;
    HWND m_hwndMdiChild = nullptr;
    HMENU m_hMenuFrame = nullptr;
    int ResourceId = 0;
    int m_nCurrentMenuId = 0;
    std::map<int, CTKPControls*> m_mapMdiMenus;  // references held
    BOOL m_bMdiMenusSaved = FALSE;

protected:
    // The frame whose messages the bar watches.
    CWnd* GetFrame() const;
    HWND GetMdiClient() const;
    void WatchMdiChild(HWND child);
    void RefreshSystemMenuControl(HWND child, BOOL maximized);
    void OnTimer(UINT_PTR id);
    DECLARE_MESSAGE_MAP()

    HWND m_hwndWatched = nullptr;
    HWND m_hwndWatchedClient = nullptr;
};

// Posted to the menu bar when the MDI children change.
constexpr UINT_PTR TKPTIMER_MDIREFRESH = 12223;
