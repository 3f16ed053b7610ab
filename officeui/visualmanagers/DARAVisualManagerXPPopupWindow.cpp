// The XP look's popup (alert) windows: the menus' light face and frame, a
// caption in the highlight colour, caption buttons lit as toolbar buttons.
#include "officeui/visualmanagers/DARAVisualManagerXP.h"

#include "officeui/foundation/DARAGlobals.h"
#include "officeui/foundation/DARAPopupWindowParts.h"
#include "officeui/visualmanagers/DARALookObjects.h"

void CDARAVisualManagerXP::OnFillPopupWindowBackground(CDC* pDC, CRect rect)
{
    pDC->FillRect(&rect, &m_brMenuLight);
}

void CDARAVisualManagerXP::OnDrawPopupWindowBorder(CDC* pDC, CRect rect)
{
    DARALook::Frame(pDC, rect, m_clrMenuBorder);
    rect.DeflateRect(1, 1);
    DARALook::Frame(pDC, rect, m_clrMenuLight);
}

COLORREF CDARAVisualManagerXP::OnDrawPopupWindowCaption(CDC* pDC, CRect rectCaption, const CDARAPopupWindowInfo*)
{
    pDC->FillRect(&rectCaption, &m_brHighlight);
    return DARAGlobals().m_clrBarText;
}

void CDARAVisualManagerXP::FillPopupWindowButtonAsWindow(CDC* pDC, CRect rect,
                                                          const CDARAPopupWindowButtonInfo* pButton)
{
    // The background may be a gradient over the whole window: it is laid
    // out over the window's area, and only the button's part is painted.
    const CRect area = pButton ? pButton->GetWindowAreaInButton() : rect;
    const int saved = pDC->SaveDC();
    pDC->IntersectClipRect(&rect);
    OnFillPopupWindowBackground(pDC, area.IsRectEmpty() ? rect : area);
    pDC->RestoreDC(saved);
}

void CDARAVisualManagerXP::OnFillPopupWindowCaptionButton(CDC* pDC, CRect rect,
                                                          const CDARAPopupWindowButtonInfo* pButton)
{
    const BOOL hot = pButton && pButton->IsHighlighted();
    const BOOL pushed = pButton && pButton->IsPushed();
    if (hot && pushed)
        pDC->FillSolidRect(&rect, m_clrHighlightDn);
    else if (hot || pushed)
        pDC->FillSolidRect(&rect, m_clrHighlight);
    else
        FillPopupWindowButtonAsWindow(pDC, rect, pButton);
}

void CDARAVisualManagerXP::OnDrawPopupWindowCaptionButtonBorder(CDC* pDC, CRect rect,
                                                                const CDARAPopupWindowButtonInfo* pButton)
{
    if (pButton && (pButton->IsHighlighted() || pButton->IsPushed() || pButton->IsChecked()))
        DARALook::Frame(pDC, rect, m_clrMenuItemBorder);
}
