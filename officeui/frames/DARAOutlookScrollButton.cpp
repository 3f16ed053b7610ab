/*
 * Hands both the fill and the border to the visual manager's page-button calls, passing the parent
 * as the window drawn for, with the button's own highlight and pressed state.
 */
#include "officeui/frames/DARAOutlookScrollButton.h"

#include "officeui/foundation/DARAVisualManager.h"

void CDARAOutlookScrollButton::OnFillBackground(CDC* pDC, const CRect& rectClient)
{
    CDARAVisualManager::GetInstance()->OnFillOutlookPageButton(GetParent(), pDC, rectClient, TRUE, IsHighlighted(),
                                                               IsPressed(), nullptr);
}

void CDARAOutlookScrollButton::OnDrawBorder(CDC* pDC, CRect& rectClient, UINT)
{
    CDARAVisualManager::GetInstance()->OnDrawOutlookPageButtonBorder(GetParent(), pDC, rectClient, IsPressed(), TRUE);
}
