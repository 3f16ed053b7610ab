// The 2003 look's planner colours and Gantt chart colours.
#include "officeui/visualmanagers/DARAVisualManager2003.h"

#include "officeui/foundation/DARADCPainter.h"
#include "officeui/foundation/DARAGlobals.h"
#include "officeui/planner/DARAGanttColors.h"

namespace {

// The planner's "no colour of its own".
constexpr COLORREF kNoPlannerColor = 0xFF000000;

}  // namespace

COLORREF CDARAVisualManager2003::GetPlannerNonWorkColorFrom(COLORREF clr) const
{
    if (clr == RGB(255, 255, 255))
        return DARAGlobals().m_clrFace;
    double h = 0, s = 0, l = 0;
    CDARADCPainter::RgbToHls(clr, &h, &s, &l);
    if (s == 1.0) {
        h *= 0.84;
        l *= 0.95;
    } else {
        l *= 0.84;
    }
    return CDARADCPainter::HlsToRgb(h, l, s);
}

COLORREF CDARAVisualManager2003::GetPlannerBackColor(CDARAPlannerView*, COLORREF clrViewBackground) const
{
    return clrViewBackground != kNoPlannerColor && clrViewBackground != (COLORREF)-1 ? clrViewBackground
                                                                                       : m_clrPlannerWork;
}

COLORREF CDARAVisualManager2003::GetPlannerWorkingColor(CDARAPlannerView* pView, COLORREF clrViewBackground) const
{
    return GetPlannerBackColor(pView, clrViewBackground);
}

COLORREF CDARAVisualManager2003::GetPlannerNonWorkingColor(CDARAPlannerView* pView,
                                                           COLORREF clrViewBackground) const
{
    const COLORREF working = GetPlannerWorkingColor(pView, clrViewBackground);
    return GetPlannerNonWorkColorFrom(working == kNoPlannerColor ? GetPlannerBackColor(pView, clrViewBackground)
                                                                 : working);
}

void CDARAVisualManager2003::GetGanttColors(CObject* pChart, CDARAGanttColors* pColors, COLORREF clrBase)
{
    CDARAVisualManagerXP::GetGanttColors(pChart, pColors, clrBase);
    if (!pColors || IsClassic())
        return;
    const CDARAGlobals& g = DARAGlobals();
    pColors->clr[6] = CDARADCPainter::ScaleColor(pColors->clr[2], 85);
    pColors->clr[7] = CDARADCPainter::ScaleColor(pColors->clr[2], 95);
    pColors->clr[8] = g.m_clrWindowFrame;
    pColors->clr[10] = pColors->clr[11] = g.m_clrHighlight;
}

void CDARAVisualManager2003::OnDrawGridSelectionBorder(CDARAGridCtrl*, CDC* pDC, CRect rect, BOOL)
{
    pDC->Draw3dRect(&rect, m_clrHighlightGradientDark, m_clrHighlightGradientDark);
    rect.DeflateRect(1, 1);
    pDC->Draw3dRect(&rect, m_clrHighlightGradientDark, m_clrHighlightGradientDark);
}
