#include "cmdbars/bars/ControlButton.h"

#include "cmdbars/bars/CommandBar.h"
#include "cmdbars/bars/CommandBars.h"
#include "cmdbars/bars/Controls.h"
#include "cmdbars/bars/CustomizeDrag.h"

IMPLEMENT_DYNCREATE(CTKPControlButton, CTKPControl)

void CTKPControlButton::StartCustomizing(CPoint point)
{
    if (!m_pParent)
        return;
    if (m_pParent->m_nPopuped >= 0) {
        if (CTKPControl* open = m_pParent->GetControls()->GetAt(m_pParent->m_nPopuped))
            open->OnSetPopup(FALSE);
    }
    m_pParent->SetSelected(-1);
    TKPCustomizeStartDrag(this, point);
}

void CTKPControlButton::OnClick(BOOL keyboard, CPoint point)
{
    if (!m_bEnabled)
        return;
    if (IsCustomizeMode()) {
        StartCustomizing(point);
        return;
    }
    if (keyboard) {
        OnExecute();
        return;
    }
    if (m_pParent && m_pParent->GetType() != TKPBARTYPE_POPUP)
        TrackPress();
}

void CTKPControlButton::OnLButtonUp(CPoint)
{
    if (m_bEnabled && m_pParent && m_pParent->GetPosition() == TKPBAR_POPUP)
        OnExecute();
}
