// The small pop-up that shows an element's access keys while the ribbon is
// in key-tip mode; never activated, painted by the element itself.
#pragma once

#include "classlib/Afx.h"

class CDARABaseRibbonElement;

class CDARARibbonKeyTip : public CWnd {
public:
    CDARARibbonKeyTip(CDARABaseRibbonElement* pElement, BOOL bIsMenu) : m_pElement(pElement), m_bIsMenu(bIsMenu) {}
    ~CDARARibbonKeyTip() override;

    // Shows the window at the element's key-tip place; FALSE when the
    // element has no key tip or no host window.
    BOOL Show(BOOL bRepos);
    void Hide();
    // Moves a screen rectangle inside the work area of its monitor.
    static CRect KeepInWorkArea(CRect rect, const CRect& rectWork);

    CDARABaseRibbonElement* m_pElement;
    CRect m_rectScreen;
    BOOL m_bIsMenu;

protected:
    void OnPaint();
    // Hidden before it goes, so that no trace stays on a menu's shadow.
    void OnDestroy();
    // The shadows of the open popups behind the window are repainted.
    void RefreshShadows();
    int OnMouseActivate(CWnd*, UINT, UINT) { return MA_NOACTIVATE; }
    DECLARE_MESSAGE_MAP()
};
