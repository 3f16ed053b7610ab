// A docking pane that hosts a whole ribbon bar with one category, "Main",
// so that ribbon panels and elements can stand in a docking pane. The
// application adds panels to the category once the pane exists.
#pragma once

#include "officeui/docking/DARADockingControlBar.h"
#include "officeui/ribbon/DARARibbonBar.h"

class CDARARibbonDialogBar : public CDARADockingControlBar {
    DECLARE_SERIAL(CDARARibbonDialogBar)
public:
    CDARARibbonDialogBar();
    ~CDARARibbonDialogBar() override;

    CDARARibbonBar& GetRibbonBar() { return m_wndRibbon; }
    // Null until the window exists.
    CDARARibbonCategory* GetMainCategory() const { return m_pCategory; }

    CDARARibbonBar m_wndRibbon;
    CDARARibbonCategory* m_pCategory = nullptr;
    UINT m_uiSmallImagesResID = 0;
    UINT m_uiLargeImagesResID = 0;

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    BOOL OnEraseBkgnd(CDC*) { return TRUE; }
    void OnSize(UINT nType, int cx, int cy);
    DECLARE_MESSAGE_MAP()
};
