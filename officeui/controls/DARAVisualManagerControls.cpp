// The base look's drawing of the library's own controls: the dialog
// background brush, the calculator's keys and display, and the calendar's
// colours.
#include "officeui/foundation/DARAGlobals.h"
#include "officeui/foundation/DARAVisualManager.h"

CBrush* CDARAVisualManager::GetDlgBackBrush(CWnd*)
{
    // The brush belongs to the shared globals, so callers must not delete it.
    return &DARAGlobals().m_brBarFace;
}

BOOL CDARAVisualManager::OnDrawCalculatorButton(CDC* pDC, CRect rect, CDARACalculatorButton*, int nState, int)
{
    CDARAGlobals& g = DARAGlobals();
    pDC->FillSolidRect(&rect, nState == 2 ? g.m_clrHighlight : g.m_clrBarFace);
    // State 1 swaps the two edge colours, dark at top left, so the key looks sunken. Every other
    // state is drawn raised, and state 2 also changes the fill.
    if (nState == 1)
        pDC->Draw3dRect(&rect, g.m_clrBarShadow, g.m_clrBarHighlight);
    else
        pDC->Draw3dRect(&rect, g.m_clrBarHighlight, g.m_clrBarShadow);
    return TRUE;
}

// Paints only the background and a sunken frame; the text passed in is not drawn here.
BOOL CDARAVisualManager::OnDrawCalculatorDisplay(CDC* pDC, CRect rect, const CString&, BOOL)
{
    CDARAGlobals& g = DARAGlobals();
    pDC->FillSolidRect(&rect, g.m_clrWindow);
    pDC->Draw3dRect(&rect, g.m_clrBarShadow, g.m_clrBarHighlight);
    return TRUE;
}

void CDARAVisualManager::GetCalendarColors(const CDARACalendar*, CDARACalendarColors& colors)
{
    CDARAGlobals& g = DARAGlobals();
    colors.clrCaption = g.m_clrFace;
    colors.clrCaptionText = g.m_clrButtonText;
    colors.clrSelected = g.m_clrFace;
    colors.clrSelectedText = g.m_clrButtonText;
    // Unlike the colours above, this one is fixed and does not follow the globals.
    colors.clrTodayBorder = RGB(187, 85, 3);
}
