// The XP look's caption bar: while the bar asks for flat buttons, its
// information strip framed flat and its buttons drawn in the highlight
// colours.
#include "officeui/visualmanagers/DARAVisualManagerXP.h"

#include "officeui/docking/DARACaptionBar.h"
#include "officeui/foundation/DARAGlobals.h"
#include "officeui/visualmanagers/DARALookObjects.h"

namespace {

BOOL HasFlatButtons(const CDARACaptionBar* pBar) { return pBar && pBar->m_bFlatBorder; }

}  // namespace

void CDARAVisualManagerXP::OnDrawCaptionBarInfoArea(CDC* pDC, CDARACaptionBar* pBar, CRect rect)
{
    // Flat like the buttons only while the bar asks for flat buttons.
    if (!HasFlatButtons(pBar)) {
        CDARAVisualManager::OnDrawCaptionBarInfoArea(pDC, pBar, rect);
        return;
    }
    ::FillRect(pDC->GetSafeHdc(), &rect, ::GetSysColorBrush(COLOR_INFOBK));
    DARALook::Frame(pDC, rect, DARAGlobals().m_clrBarShadow);
}

COLORREF CDARAVisualManagerXP::OnFillCaptionBarButton(CDC* pDC, CDARACaptionBar* pBar, CRect rect, BOOL bIsPressed,
                                                      BOOL bIsHighlighted, BOOL bIsDisabled,
                                                      BOOL bHasDropDownArrow, BOOL bIsSysButton)
{
    if (!HasFlatButtons(pBar))
        return CDARAVisualManager::OnFillCaptionBarButton(pDC, pBar, rect, bIsPressed, bIsHighlighted, bIsDisabled,
                                                          bHasDropDownArrow, bIsSysButton);
    if (bIsDisabled)
        return (COLORREF)-1;
    if (bIsHighlighted) {
        OnFillHighlightedArea(pDC, rect, &m_brHighlight, nullptr);
        return GetTextOnHighlight();
    }
    // The close glyph sits on the bar itself; a command button gets the
    // menus' light face.
    if (!bIsSysButton)
        pDC->FillRect(&rect, &m_brMenuLight);
    return DARAGlobals().m_clrBarText;
}

void CDARAVisualManagerXP::OnDrawCaptionBarButtonBorder(CDC* pDC, CDARACaptionBar* pBar, CRect rect,
                                                        BOOL bIsPressed, BOOL bIsHighlighted, BOOL bIsDisabled,
                                                        BOOL bHasDropDownArrow, BOOL bIsSysButton)
{
    if (!HasFlatButtons(pBar)) {
        CDARAVisualManager::OnDrawCaptionBarButtonBorder(pDC, pBar, rect, bIsPressed, bIsHighlighted, bIsDisabled,
                                                         bHasDropDownArrow, bIsSysButton);
        return;
    }
    if (bIsHighlighted) {
        const bool pressedSystem = bIsPressed && bIsSysButton && m_clrPressedButtonBorder != (COLORREF)-1;
        DARALook::Frame(pDC, rect, pressedSystem ? m_clrPressedButtonBorder : m_clrMenuItemBorder);
        return;
    }
    if (!bIsSysButton)
        DARALook::Frame(pDC, rect, DARAGlobals().m_clrBarDarkShadow);
}
