// The 2003 look's grid: the gradient expand box, themed column headers,
// row headers lined in the bar shadow and the grid's colour set in the
// toolbar's shades.
#include "officeui/visualmanagers/DARAVisualManager2003.h"

#include "officeui/foundation/DARADCPainter.h"
#include "officeui/foundation/DARAGlobals.h"
#include "officeui/ribbon/DARATagParser.h"

namespace {

// Draws with whatever pen is selected. LineTo leaves out the end point, so callers pass an end one
// pixel beyond the last one they want painted.
void PenLine(CDC* pDC, int x1, int y1, int x2, int y2)
{
    pDC->MoveTo(x1, y1);
    pDC->LineTo(x2, y2);
}

}  // namespace

void CDARAVisualManager2003::OnDrawGridExpandBox(CDC* pDC, CRect rect, BOOL bIsOpened, COLORREF colorBox)
{
    // The classic box comes from CDARAVisualManager::OnDrawExpandBox, which the themed tree box
    // also falls back to. colorBox is used just there.
    if (IsClassic()) {
        CDARAVisualManager::OnDrawExpandBox(pDC, rect, bIsOpened, colorBox);
        return;
    }
    // An even box keeps the sign centred.
    if (rect.Width() % 2)
        rect.right++;
    if (rect.Height() % 2)
        rect.bottom++;
    // Fills just the inside. The frame runs along left, top, right and bottom themselves, so the
    // painted box is one pixel wider and higher than the rectangle's size.
    CDARADCPainter(*pDC).FillGradientEx(CRect(rect.left + 1, rect.top + 1, rect.right, rect.bottom),
                                        RGB(255, 255, 255), m_clrToolBarGradientDark, 45);
    CPen* old = pDC->SelectObject(&m_penGridExpandBoxLight);
    // Each side starts one pixel in and stops one short, so the four corner pixels stay unpainted
    // and the box looks slightly rounded.
    PenLine(pDC, rect.left + 1, rect.top, rect.right, rect.top);
    PenLine(pDC, rect.left, rect.top + 1, rect.left, rect.bottom);
    // This pen stays selected for the plus or minus sign as well, not just for the lower and right
    // sides.
    pDC->SelectObject(&m_penGridExpandBoxDark);
    PenLine(pDC, rect.left + 1, rect.bottom, rect.right, rect.bottom);
    PenLine(pDC, rect.right, rect.top + 1, rect.right, rect.bottom);

    const int cx = (rect.left + rect.right) / 2;
    const int cy = (rect.top + rect.bottom) / 2;
    // The arm length leaves room inside the frame. A width of 9 was raised to 10, so the arm is 2
    // and the bar covers five pixels, from cx - 2 to cx + 2.
    const int h = rect.Width() / 2 - 3;
    const int v = rect.Height() / 2 - 3;
    PenLine(pDC, cx - h, cy, cx + h + 1, cy);
    if (!bIsOpened)
        PenLine(pDC, cx, cy - v, cx, cy + v + 1);
    // The grid pens belong to the manager, so the device context must get its own pen back before
    // this returns.
    pDC->SelectObject(old);
}

BOOL CDARAVisualManager2003::OnDrawGridHeaderItemBorder(CDARAGridCtrl* pCtrl, CDC* pDC, CRect rect, BOOL bPressed)
{
    if (IsClassic() || !m_hThemeHeader || !m_pfnDrawThemeBackground)
        return CDARAVisualManagerXP::OnDrawGridHeaderItemBorder(pCtrl, pDC, rect, bPressed);
    // Part 1 is drawn in state 1 whether or not the item is pressed; bPressed has an effect just
    // in the XP drawing.
    m_pfnDrawThemeBackground(m_hThemeHeader, pDC->GetSafeHdc(), 1, 1, &rect, nullptr);
    return TRUE;
}

BOOL CDARAVisualManager2003::OnDrawGridRowHeaderItemBorder(CDARAGridCtrl*, CDC* pDC, CRect rect, BOOL)
{
    CPen* old = pDC->SelectObject(&DARAGlobals().m_penBarShadow);
    PenLine(pDC, rect.left, rect.top, rect.left, rect.bottom);
    // The rectangle's right edge lies outside it, hence the step back of one pixel. The top line
    // stops before this column, which already holds the corner. No line is drawn along the bottom.
    PenLine(pDC, rect.right - 1, rect.top, rect.right - 1, rect.bottom);
    PenLine(pDC, rect.left, rect.top, rect.right - 1, rect.top);
    pDC->SelectObject(old);
    return TRUE;
}

BOOL CDARAVisualManager2003::OnDrawGridSelectAllAreaBorder(CDARAGridCtrl* pCtrl, CDC* pDC, CRect rect, BOOL bPressed)
{
    // Naming the class bypasses virtual dispatch, so a derived look that changes the header items
    // does not change this corner with them.
    return CDARAVisualManager2003::OnDrawGridHeaderItemBorder(pCtrl, pDC, rect, bPressed);
}

BOOL CDARAVisualManager2003::GetGridColors(CWnd* pGrid, CDARAGridColors& colors, COLORREF clrLeftOffset)
{
    // The colours depend on the header theme like the header drawing does, so without it both fall
    // back to the XP look together.
    if (IsClassic() || !m_hThemeHeader)
        return CDARAVisualManagerXP::GetGridColors(pGrid, colors, clrLeftOffset);
    const COLORREF text = DARAGlobals().m_clrBarText;
    colors.m_EvenColors.m_clrBackground = m_clrToolBarGradientLight;
    colors.m_EvenColors.m_clrText = text;
    colors.m_OddColors.m_clrBackground = m_clrToolBarGradientDark;
    colors.m_OddColors.m_clrText = text;
    colors.m_GroupColors.m_clrBackground = m_clrToolBarGradientDark;
    colors.m_GroupColors.m_clrGradient = m_clrToolBarGradientLight;
    colors.m_GroupColors.m_clrText = text;
    colors.m_GroupSelColors.m_clrBackground = m_clrHighlightGradientDark;
    colors.m_GroupSelColors.m_clrGradient = m_clrHighlightGradientLight;
    colors.m_GroupSelColors.m_clrText = text;
    colors.m_SelColors.m_clrBackground = m_clrHighlightMenuItem;
    const COLORREF sel = m_clrHighlightMenuItem;
    // One channel at 128 or below is enough to call the selection dark and give it white text.
    // RGB(49, 106, 197) gets white, while RGB(255, 238, 194) has all three above 128 and gets
    // black.
    const bool dark = GetRValue(sel) <= 128 || GetGValue(sel) <= 128 || GetBValue(sel) <= 128;
    colors.m_SelColors.m_clrText = dark ? RGB(255, 255, 255) : RGB(0, 0, 0);
    colors.m_OffsetColors.m_clrBackground = m_clrToolBarGradientDark;
    colors.m_OffsetColors.m_clrBorder = m_clrToolBarGradientDark;
    colors.m_clrHorzLine = m_clrToolBarGradientDark;
    colors.m_clrVertLine = m_clrToolBarBottomLine;
    return TRUE;
}
