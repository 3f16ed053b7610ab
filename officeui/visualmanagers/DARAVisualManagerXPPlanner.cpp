// The XP look's planner: the day view's time scale and all-day area in the
// bars' background, the current-time marker as a highlighted item.
#include "officeui/visualmanagers/DARAVisualManagerXP.h"

#include "officeui/foundation/DARAGlobals.h"
#include "officeui/visualmanagers/DARALookObjects.h"

COLORREF CDARAVisualManagerXP::OnFillPlannerTimeBar(CDC* pDC, CDARAPlannerView*, CRect rect, COLORREF* pClrLine)
{
    CDARAGlobals& g = DARAGlobals();
    pDC->FillSolidRect(&rect, m_clrBarBkgnd);
    if (pClrLine)
        *pClrLine = g.m_clrShadow;
    return g.m_clrButtonText;
}

void CDARAVisualManagerXP::OnDrawPlannerTimeMarker(CDC* pDC, CDARAPlannerView*, CRect rect)
{
    DARALook::FillUnderlined(pDC, rect, m_clrHighlight, m_clrMenuItemBorder);
}

void CDARAVisualManagerXP::OnFillPlannerHeaderAllDay(CDC* pDC, CDARAPlannerView*, CRect rect)
{
    pDC->FillSolidRect(&rect, m_clrBarBkgnd);
}
