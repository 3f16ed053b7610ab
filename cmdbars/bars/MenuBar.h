// The frame's menu bar: a toolbar of bar type 0 made from the frame's menu
// resource. It takes the Windows menu away from the frame and turns a lone
// Alt press on the frame into keyboard tracking of the bar.
#pragma once

#include "cmdbars/bars/ToolBar.h"

class CTKPMenuBar : public CTKPToolBar {
    DECLARE_DYNCREATE(CTKPMenuBar)
public:
    CTKPMenuBar();
    ~CTKPMenuBar() override;

    // Loads the menu resource into the bar's controls and removes the
    // frame's own menu; FALSE (the frame keeps its menu) when the resource
    // is missing. Id 0 loads nothing.
    virtual BOOL LoadMenuBar(UINT menuId);
    // The Windows menu taken from the frame.
    HMENU GetMenu() const { return m_hMenuFrame; }
    void ResetToolBar() override;
    void Copy(CTKPCommandBar* source, BOOL recursive = FALSE) override;
    // Watches the frame: Alt alone starts keyboard tracking, a menu the
    // frame sets is taken away again.
    int OnHookMessage(HWND hwnd, UINT message, WPARAM& wParam, LPARAM& lParam, LRESULT& result) override;

    BOOL m_bMdiApp = FALSE;
    HWND m_hwndMdiChild = nullptr;
    HMENU m_hMenuFrame = nullptr;
    int ResourceId = 0;
    int m_nCurrentMenuId = 0;
    // The name the collection used before the menu bar had its own id.
    int& m_nResourceId = ResourceId;

protected:
    // The frame whose messages the bar watches.
    CWnd* GetFrame() const;
    HWND m_hwndWatched = nullptr;
};
