// The base look's scroll-bar parts and toolbar edit frame, in the classic
// 3-D colours.
#include "officeui/foundation/DARAGlobals.h"
#include "officeui/foundation/DARAVisualManager.h"
#include "officeui/toolbars/DARAToolbarButton.h"

// Paints the parts of a scroll bar straight into the given DC, taking thumb and track colours from
// the shared globals and arrows from the system's frame control. The thumb ignores its four flags,
// so it looks the same in every state. Edit frames are passed on to OnDrawEditBorder.
void CDARAVisualManager::OnDrawScrollBarThumb(CDC* pDC, CDARAScrollBar*, CRect rect, BOOL, BOOL, BOOL, BOOL)
{
    CDARAGlobals& g = DARAGlobals();
    pDC->FillRect(&rect, &g.m_brBarFace);
    pDC->Draw3dRect(&rect, g.m_clrBarHighlight, g.m_clrBarDarkShadow);
    // Shrinking the by-value copy puts the second bevel just inside the first, giving a two-pixel
    // edge.
    rect.DeflateRect(1, 1);
    pDC->Draw3dRect(&rect, g.m_clrBarLight, g.m_clrBarShadow);
}

void CDARAVisualManager::OnDrawScrollBarArrow(CDC* pDC, CDARAScrollBar*, CRect rect, BOOL bHorz, BOOL,
                                              BOOL bPressed, BOOL bFirst, BOOL bDisabled)
{
    // Orientation picks the pair and bFirst the end: bHorz FALSE with bFirst TRUE gives
    // DFCS_SCROLLUP.
    UINT state = bHorz ? (bFirst ? DFCS_SCROLLLEFT : DFCS_SCROLLRIGHT) : (bFirst ? DFCS_SCROLLUP : DFCS_SCROLLDOWN);
    if (bPressed)
        state |= DFCS_PUSHED | DFCS_FLAT;
    // Added to the pressed bits, not instead of them, so both states can reach DrawFrameControl
    // together.
    if (bDisabled)
        state |= DFCS_INACTIVE;
    pDC->DrawFrameControl(&rect, DFC_SCROLL, state);
}

void CDARAVisualManager::OnDrawScrollBarTrack(CDC* pDC, CDARAScrollBar*, CRect rect, BOOL, BOOL, BOOL bPressed,
                                              BOOL, BOOL)
{
    CDARAGlobals& g = DARAGlobals();
    // Only the pressed flag changes the track.
    pDC->FillSolidRect(&rect, bPressed ? g.m_clrBarDarkShadow : g.m_clrBarLight);
}

void CDARAVisualManager::OnDrawEditBoxFrame(CDC* pDC, CRect rect, BOOL bDisabled, BOOL bHighlighted,
                                            CDARAToolbarButton* pButton)
{
    // One frame for edit fields, the one the looks give.
    OnDrawEditBorder(pDC, rect, bDisabled, bHighlighted, pButton);
}
