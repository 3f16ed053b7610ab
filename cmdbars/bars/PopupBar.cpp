#include "cmdbars/bars/PopupBar.h"

#include "cmdbars/bars/Control.h"

IMPLEMENT_DYNCREATE(CTKPPopupBar, CTKPCommandBar)

CTKPPopupBar::CTKPPopupBar()
{
    Type = TKPBARTYPE_POPUP;
    Position = TKPBAR_POPUP;
    MRUWidth = 0;
}

CTKPCommandBar* CTKPPopupBar::GetParentCommandBar() const
{
    return m_pControlPopup ? m_pControlPopup->GetParent() : nullptr;
}
