// The base look's planner cells: the flags for the next cell, the plain time-cell
// fill, the highlight for a selected whole day and a sunken separator.
#include "officeui/foundation/DARAVisualManager.h"

#include "officeui/foundation/DARAGlobals.h"

int CDARAVisualManager::PreparePlannerBackItem(BOOL bIsToday, BOOL bIsSelected)
{
    m_bPlannerBackItemToday = bIsToday;
    m_bPlannerBackItemSelected = bIsSelected;
    return 0;
}

void CDARAVisualManager::OnFillPlannerBackItem(CDC* pDC, CDARAPlannerView* pView, CRect rect, BOOL bWorkTime)
{
    OnFillPlannerTimeCell(pDC, pView, rect, bWorkTime, 0);
}

COLORREF CDARAVisualManager::GetPlannerViewBackgroundColor(CDARAPlannerView*, BOOL, BOOL) const
{
    return DARAGlobals().m_clrWindow;
}

void CDARAVisualManager::OnDrawPlannerDayCell(CDC* pDC, CDARAPlannerView*, CRect rect, BOOL, BOOL bFill)
{
    if (bFill)
        pDC->FillSolidRect(&rect, GetPlannerHighlightColor(0));
}

void CDARAVisualManager::OnDrawPlannerTimeLine(CDC* pDC, CDARAPlannerView*, CRect rect)
{
    CDARAGlobals& g = DARAGlobals();
    pDC->Draw3dRect(&rect, g.m_clrShadow, g.m_clrHighlight);
}
