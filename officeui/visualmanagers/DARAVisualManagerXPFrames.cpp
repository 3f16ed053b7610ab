// The XP look's mini frame captions and splitters.
#include "officeui/visualmanagers/DARAVisualManagerXP.h"

#include "officeui/docking/DARAMiniFrameWnd.h"
#include "officeui/docking/DARATaskPaneMiniFrameWnd.h"
#include "officeui/foundation/DARAGlobals.h"

// Picks fill and text colour together for the XP look's mini frame captions, and draws splitters
// as one-pixel outlines. A frame that holds a tool bar is tested first, so it looks the same
// whether active or not; bActive matters to neither it nor a floating task pane.
COLORREF CDARAVisualManagerXP::OnFillMiniFrameCaption(CDC* pDC, CRect rect, CDARAMiniFrameWnd* pFrameWnd,
                                                      BOOL bActive)
{
    CDARAGlobals& g = DARAGlobals();
    if (pFrameWnd && pFrameWnd->HoldsToolBar()) {
        pDC->FillRect(&rect, &m_brFloatingToolbarBorder);
        return g.m_clrCaptionText;
    }
    // A floating task pane keeps the bars' face, as its pages do.
    if (pFrameWnd && pFrameWnd->IsKindOf(RUNTIME_CLASS(CDARATaskPaneMiniFrameWnd))) {
        pDC->FillRect(&rect, &g.m_brBarFace);
        return g.m_clrBarText;
    }
    pDC->FillRect(&rect, bActive ? &g.m_brActiveCaption : &g.m_brInactiveCaption);
    return g.m_clrCaptionText;
}

void CDARAVisualManagerXP::OnDrawSplitterBorder(CDC* pDC, CWnd*, CRect rect)
{
    const CDARAGlobals& g = DARAGlobals();
    pDC->Draw3dRect(&rect, g.m_clrBarShadow, g.m_clrBarShadow);
    // The rectangle is this method's own copy, so shrinking it puts the face-coloured ring just
    // inside the shadow ring.
    rect.DeflateRect(1, 1);
    pDC->Draw3dRect(&rect, g.m_clrBarFace, g.m_clrBarFace);
}

void CDARAVisualManagerXP::OnDrawSplitterBox(CDC* pDC, CWnd*, CRect& rect)
{
    const CDARAGlobals& g = DARAGlobals();
    pDC->Draw3dRect(&rect, g.m_clrBarFace, g.m_clrBarFace);
}
