// The bar of a menu: drops down from a menu-bar item, opens beside a menu
// item, drops down from a toolbar button or shows as a context menu. This
// holds what the menu conversion fills: the controls, the title and the
// control that opens it.
#pragma once

#include "cmdbars/bars/CommandBar.h"

class CTKPControlPopup;

class CTKPPopupBar : public CTKPCommandBar {
    DECLARE_DYNCREATE(CTKPPopupBar)
public:
    CTKPPopupBar();

    CTKPCommandBar* GetParentCommandBar() const override;

    CTKPControlPopup* m_pControlPopup = nullptr;  // not owned; null for a context menu
    CPoint m_ptPopup{0, 0};
    CRect m_rcExclude{0, 0, 0, 0};
    DWORD m_dwPopupFlags = 0;
};
