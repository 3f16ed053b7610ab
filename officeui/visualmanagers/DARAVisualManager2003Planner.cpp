// The 2003 look's planner colours and Gantt chart colours.
#include "officeui/visualmanagers/DARAVisualManager2003.h"

#include "officeui/foundation/DARADCPainter.h"
#include "officeui/foundation/DARAGlobals.h"
#include "officeui/planner/DARAGanttColors.h"
#include "officeui/planner/DARAPlannerManagerCtrl.h"
#include "officeui/planner/DARAPlannerView.h"

#include <algorithm>

namespace {

// The planner's "no colour of its own".
constexpr COLORREF kNoPlannerColor = 0xFF000000;

}  // namespace

// Derives the shade for non-working hours from the working colour, so that a view with its own
// background keeps two related shades. White is handled apart and takes the face colour.
COLORREF CDARAVisualManager2003::GetPlannerNonWorkColorFrom(COLORREF clr) const
{
    if (clr == RGB(255, 255, 255))
        return DARAGlobals().m_clrFace;
    double h = 0, s = 0, l = 0;
    CDARADCPainter::RgbToHls(clr, &h, &s, &l);
    // A fully saturated colour has its hue shifted and is darkened a little; others are just
    // darkened, but more. A lightness of 0.50 becomes 0.475 in the first case and 0.42 in the
    // second.
    if (s == 1.0) {
        h *= 0.84;
        l *= 0.95;
    } else {
        l *= 0.84;
    }
    // Lightness comes before saturation here, the reverse of the order in the RgbToHls call above.
    return CDARADCPainter::HlsToRgb(h, l, s);
}

COLORREF CDARAVisualManager2003::GetPlannerBackColor(CDARAPlannerView*, COLORREF clrViewBackground) const
{
    // Two values mean that the view has no colour: the planner's own marker and -1. Both lead to
    // the look's working colour. Black is 0 and differs from the marker in the top byte, so it
    // passes as a real colour.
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
    // Starts from the resolved working colour rather than the raw background, so a marker value
    // has normally been replaced before the shade is worked out.
    const COLORREF working = GetPlannerWorkingColor(pView, clrViewBackground);
    return GetPlannerNonWorkColorFrom(working == kNoPlannerColor ? GetPlannerBackColor(pView, clrViewBackground)
                                                                 : working);
}

COLORREF CDARAVisualManager2003::GetPlannerWindowColor(CDARAPlannerView* pView)
{
    // A missing view or planner gives the marker value instead of an error, and
    // GetPlannerBackColor later turns that into the look's working colour.
    CDARAPlannerManagerCtrl* planner = pView ? pView->GetPlanner() : nullptr;
    return planner ? planner->m_clrBackground : kNoPlannerColor;
}

COLORREF CDARAVisualManager2003::GetPlannerViewBackgroundColor(CDARAPlannerView* pView, BOOL bNonWorking,
                                                               BOOL bDark) const
{
    if (IsClassic())
        return CDARAVisualManagerXP::GetPlannerViewBackgroundColor(pView, bNonWorking, bDark);
    // The planner's background is fetched once and passed to each of the colour methods, which do
    // not look it up themselves.
    const COLORREF window = GetPlannerWindowColor(pView);
    COLORREF clr = bNonWorking ? GetPlannerNonWorkingColor(pView, window) : GetPlannerWorkingColor(pView, window);
    if (clr == kNoPlannerColor)
        clr = GetPlannerBackColor(pView, window);
    // The resolved colour is scaled by 85 for the dark variant and by 95 otherwise, so both
    // variants follow a background chosen for the planner.
    return CDARADCPainter::ScaleColor(clr, bDark ? 85 : 95);
}

COLORREF CDARAVisualManager2003::OnFillPlannerCaption(CDC* pDC, CDARAPlannerView* pView, CRect rect, BOOL bIsToday,
                                                      BOOL bIsSelected, BOOL bNoBorder, BOOL bVertical)
{
    // Just today's caption has its own drawing in this look. Other days go to the XP method with
    // all their flags, which are not used beyond this point apart from bVertical.
    if (IsClassic() || !bIsToday)
        return CDARAVisualManagerXP::OnFillPlannerCaption(pDC, pView, rect, bIsToday, bIsSelected, bNoBorder,
                                                          bVertical);
    const CDARAGlobals& g = DARAGlobals();
    // The fill and the line both work on the reduced rectangle. A bottom of 20 becomes 19, so the
    // line drawn at rect.bottom falls on the last pixel row of the original area.
    rect.DeflateRect(1, 1);
    // Today's colour at the bottom (vertical) or at the left.
    CDARADCPainter(*pDC).FillLinearGradient(rect, m_clrPlannerTodayFill, g.m_clrFace, bVertical);
    CPen* old = pDC->SelectObject(&m_penPlannerTodayLine);
    pDC->MoveTo(rect.left, rect.bottom);
    pDC->LineTo(rect.right, rect.bottom);
    // The line pen is a member of the manager, so the previous pen goes back before the device
    // context returns to the caller.
    pDC->SelectObject(old);
    return g.m_clrButtonText;
}

// Same colours and line as today's caption in OnFillPlannerCaption, but the gradient is always
// vertical, the rectangle is not reduced and no text colour is returned.
void CDARAVisualManager2003::OnFillPlannerTodayCaption(CDC* pDC, CDARAPlannerView* pView, CRect rect)
{
    if (IsClassic()) {
        CDARAVisualManagerXP::OnFillPlannerTodayCaption(pDC, pView, rect);
        return;
    }
    // Today's colour at the bottom.
    CDARADCPainter(*pDC).FillLinearGradient(rect, m_clrPlannerTodayFill, DARAGlobals().m_clrFace, TRUE);
    CPen* old = pDC->SelectObject(&m_penPlannerTodayLine);
    pDC->MoveTo(rect.left, rect.bottom);
    pDC->LineTo(rect.right, rect.bottom);
    pDC->SelectObject(old);
}

void CDARAVisualManager2003::OnFillPlannerBackItem(CDC* pDC, CDARAPlannerView* pView, CRect rect, BOOL bWorkTime)
{
    if (IsClassic()) {
        CDARAVisualManagerXP::OnFillPlannerBackItem(pDC, pView, rect, bWorkTime);
        return;
    }
    // Follows the same steps as GetPlannerViewBackgroundColor but fills with the colour unscaled.
    const COLORREF window = GetPlannerWindowColor(pView);
    COLORREF clr = bWorkTime ? GetPlannerWorkingColor(pView, window) : GetPlannerNonWorkingColor(pView, window);
    if (clr == kNoPlannerColor)
        clr = GetPlannerBackColor(pView, window);
    pDC->FillSolidRect(&rect, clr);
}

void CDARAVisualManager2003::GetGanttColors(CObject* pChart, CDARAGanttColors* pColors, COLORREF clrBase)
{
    // The XP colours must be set first, since entries 6 and 7 below are computed from entry 2. The
    // base call also comes before the null test, so it receives a null pColors as it is.
    CDARAVisualManagerXP::GetGanttColors(pChart, pColors, clrBase);
    if (!pColors || IsClassic())
        return;
    const CDARAGlobals& g = DARAGlobals();
    // Entries 6 and 7 are two shades of the same colour, so they follow whatever the XP look chose
    // for entry 2.
    pColors->clr[6] = CDARADCPainter::ScaleColor(pColors->clr[2], 85);
    pColors->clr[7] = CDARADCPainter::ScaleColor(pColors->clr[2], 95);
    pColors->clr[8] = g.m_clrWindowFrame;
    // The system highlight (selection) colour.
    pColors->clr[10] = pColors->clr[11] = g.m_clrSelection;
}

// Two nested frames in one colour make a border two pixels thick, lying entirely inside the cell's
// rectangle.
void CDARAVisualManager2003::OnDrawGridSelectionBorder(CDARAGridCtrl*, CDC* pDC, CRect rect, BOOL)
{
    pDC->Draw3dRect(&rect, m_clrHighlightGradientDark, m_clrHighlightGradientDark);
    rect.DeflateRect(1, 1);
    pDC->Draw3dRect(&rect, m_clrHighlightGradientDark, m_clrHighlightGradientDark);
}

void CDARAVisualManager2003::OnDrawGanttHeaderCell(int nArg, CDC* pDC, CRect* pRect, int nHot,
                                                   const CDARAGanttHeaderCellInfo* pCell)
{
    // A null rectangle also takes the XP path, along with a missing header theme. nHot and pCell
    // are used just there, as the themed cell has one fixed state.
    if (!pRect || !m_hThemeHeader || !m_pfnDrawThemeBackground) {
        CDARAVisualManagerXP::OnDrawGanttHeaderCell(nArg, pDC, pRect, nHot, pCell);
        return;
    }
    m_pfnDrawThemeBackground(m_hThemeHeader, pDC->GetSafeHdc(), 1, 1, pRect, nullptr);
}

void CDARAVisualManager2003::OnDrawGanttItemProgress(CObject* pItem, CDC* pDC, CRect rect, COLORREF clr,
                                                     double dProgress)
{
    if (IsClassic()) {
        CDARAVisualManagerXP::OnDrawGanttItemProgress(pItem, pDC, rect, clr, dProgress);
        return;
    }
    // Limits the share to the range 0 to 1, so a value of 1.5 counts as complete and -0.2 as not
    // started. Without this the dividing line could fall outside the bar.
    const double progress = std::min(1.0, std::max(0.0, dProgress));
    // The bar is divided from the top down, with the fraction of a pixel dropped. With top 10,
    // height 20 and a progress of 0.25 the line is at 15.
    const int y = rect.top + static_cast<int>(progress * rect.Height());
    CDARADCPainter painter(*pDC);
    // The two parts share y as edge, so they meet without a gap or overlap. At 0 the upper one is
    // empty and at 1 the lower one, and an empty part is skipped.
    const CRect upper(rect.left, rect.top, rect.right, y), lower(rect.left, y, rect.right, rect.bottom);
    // Vertical gradients: the painter takes the bottom colour first.
    if (!upper.IsRectEmpty())
        painter.FillLinearGradient(upper, CDARADCPainter::InterpolateColor(clr, RGB(255, 255, 255), 0.3),
                                   CDARADCPainter::InterpolateColor(clr, RGB(255, 255, 255), 0.15), TRUE);
    // The remaining part runs from the plain colour at the top to a mix with black at the bottom,
    // while the finished part above is mixed with white, which keeps the two apart.
    if (!lower.IsRectEmpty())
        painter.FillLinearGradient(lower, CDARADCPainter::InterpolateColor(clr, RGB(0, 0, 0), 0.2), clr, TRUE);
}
