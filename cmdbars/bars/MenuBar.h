// The frame's menu bar: a toolbar of bar type 0 made from a menu resource.
#pragma once

#include "cmdbars/bars/ToolBar.h"

class CTKPMenuBar : public CTKPToolBar {
    DECLARE_DYNCREATE(CTKPMenuBar)
public:
    CTKPMenuBar();
    ~CTKPMenuBar() override;

    // Loads the menu resource the bar shows; FALSE when it is missing.
    virtual BOOL LoadMenuBar(UINT menuId);
    HMENU GetMenu() const { return m_hMenu; }

    UINT m_nResourceId = 0;

protected:
    HMENU m_hMenu = nullptr;
};
