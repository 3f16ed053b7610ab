// The 2003 look's ribbon: category tabs with cut corners in gradients,
// panel captions in the bar's dark shade, rounded button groups, context
// captions fading into their colour, highlighted status panes, the zoom
// buttons, themed progress bars and the quick access toolbar's separator.
#include "officeui/visualmanagers/DARAVisualManager2003.h"

#include "officeui/foundation/DARADCPainter.h"
#include "officeui/foundation/DARAGlobals.h"
#include "officeui/ribbon/DARARibbonBar.h"
#include "officeui/ribbon/DARARibbonButtonsGroup.h"
#include "officeui/ribbon/DARARibbonCaptionButtons.h"
#include "officeui/ribbon/DARARibbonCategory.h"
#include "officeui/ribbon/DARARibbonPanel.h"
#include "officeui/ribbon/DARARibbonQuickAccessToolbar.h"

#include <algorithm>

namespace {

COLORREF VisualManager2003RibbonScale(COLORREF clr, int nPercent) { return CDARADCPainter::ScaleColor(clr, nPercent); }

// A vertical gradient from the top colour down to the bottom one.
void VisualManager2003RibbonFillVertical(CDC* pDC, const CRect& rect, COLORREF clrTop, COLORREF clrBottom)
{
    // FillLinearGradient is given the bottom colour first, so the two are swapped here and callers
    // can name them from top to bottom.
    CDARADCPainter(*pDC).FillLinearGradient(rect, clrBottom, clrTop, TRUE);
}

// The line stays open: nothing joins the last point to the first, so a tab outline that starts and
// ends at the bottom gets no bottom edge. The old pen goes back before the local one is destroyed,
// because GDI cannot delete an object that is still selected.
void PolylineInColor(CDC* pDC, const POINT* pts, int nCount, COLORREF clr)
{
    CPen pen(PS_SOLID, 1, clr);
    CPen* old = pDC->SelectObject(&pen);
    pDC->Polyline(pts, nCount);
    pDC->SelectObject(old);
}

}  // namespace

// Paints the tab's background and frame but no text; the colour for the text is the return value.
COLORREF CDARAVisualManager2003::OnDrawRibbonCategoryTab(CDC* pDC, CDARARibbonTab* pTab, BOOL bIsActive)
{
    if (IsClassic() || !pTab)
        return CDARAVisualManagerXP::OnDrawRibbonCategoryTab(pDC, pTab, bIsActive);
    const CDARAGlobals& g = DARAGlobals();
    CDARARibbonCategory* category = pTab->m_pParent;
    CDARARibbonBar* bar = category ? category->GetParentRibbonBar() : nullptr;
    const bool minimized = bar && bar->IsMinimized();
    // On a minimized ribbon the active category counts as active only while it is dropped down;
    // otherwise its tab is painted like an inactive one.
    const bool active = bIsActive && (!minimized || pTab->GetDroppedDown() != nullptr);
    // Focus makes a tab hot only on a minimized bar; on a full one it just changes the key colour
    // below. A dropped-down tab is not hot even under the pointer.
    const bool hot = (pTab->IsHighlighted() || (pTab->IsFocused() && minimized)) && !pTab->IsDroppedDown();
    const CRect rect = pTab->GetRect();
    const int L = rect.left, T0 = rect.top, R0 = rect.right, B = rect.bottom;

    // Shortened tab texts: every tab gets a separator at its right edge,
    // the deeper the more the texts were cut.
    const int truncate = bar ? bar->m_nTabTruncateRatio : 0;
    if (truncate > 0) {
        // A ratio of 60 scales the shadow colour to 70 percent and a ratio of 100 to 50 percent;
        // from 180 on the floor of 10 holds, so the percentage can't reach zero or go negative.
        const COLORREF bottom = VisualManager2003RibbonScale(g.m_clrBarShadow, std::max(10, 100 - truncate / 2));
        VisualManager2003RibbonFillVertical(pDC, CRect(R0 - 1, T0 + 3, R0, B), VisualManager2003RibbonScale(bottom, 120), bottom);
    }
    // This exit comes after the separator, so plain tabs get one too. They have no fill or outline
    // of their own.
    if (!active && !hot)
        return g.m_clrBarText;

    // The tab stops two pixels short of its rectangle, which keeps the separator's column at R0 -
    // 1 free.
    const int R1 = R0 - 2;
    // Runs from the bottom left over the top to the bottom right. For a rectangle of (10, 0, 60,
    // 22) R1 is 58 and the points are (10,22), (11,21), (11,5), (13,3), (55,3), (57,5), (57,21),
    // (58,22): corners cut by two pixels and a foot one pixel wider on each side.
    POINT pts[8] = {{L, B},          {L + 1, B - 1},  {L + 1, T0 + 5}, {L + 3, T0 + 3},
                    {R1 - 3, T0 + 3}, {R1 - 1, T0 + 5}, {R1 - 1, B - 1}, {R1, B}};

    // A key of -1 means the category has no colour of its own; focus overrides the category's
    // colour.
    const COLORREF key = pTab->m_bIsFocused ? m_clrHighlightGradientDark
                                            : GetRibbonCategoryColor(static_cast<int>(pTab->m_Color));
    COLORREF clrBottom = g.m_clrBarFace;
    COLORREF clrTop = key == (COLORREF)-1 ? VisualManager2003RibbonScale(g.m_clrBarFace, 120) : key;
    // Hot and active keeps the bar face at the bottom so that the tab still merges with it. A tab
    // that is hot but not active is coloured down to its lower edge, from the key if there is one
    // and from the highlight gradient if not.
    if (hot && active) {
        clrTop = m_clrHighlightGradientLight;
    } else if (hot && key == (COLORREF)-1) {
        clrBottom = m_clrHighlightGradientDark;
        clrTop = m_clrHighlightGradientLight;
    } else if (hot) {
        clrBottom = key;
        clrTop = VisualManager2003RibbonScale(key, 120);
    }
    CRgn region;
    region.CreatePolygonRgn(pts, 8, WINDING);
    // The clip holds the gradient inside the cut corners. It has to go before the outline is
    // drawn, because a polygon region leaves out the pixels on its right and bottom edges and
    // would swallow part of the line.
    pDC->SelectClipRgn(&region);
    VisualManager2003RibbonFillVertical(pDC, CRect(L, T0 + 3, R1, B), clrTop, clrBottom);
    pDC->SelectClipRgn(nullptr);

    PolylineInColor(pDC, pts, 8, g.m_clrBarShadow);
    // The second, inner outline reuses the points by moving each one a pixel towards the centre,
    // so it must follow the outer one. In the example above the centre is (34, 12), and (10,22)
    // becomes (11,21) while (11,5) becomes (12,6).
    if (hot && active && !pTab->m_bIsFocused) {
        const int midX = (L + R1) / 2, midY = (T0 + 3 + B) / 2;
        for (POINT& pt : pts) {
            pt.x += pt.x < midX ? 1 : -1;
            pt.y += pt.y < midY ? 1 : -1;
        }
        PolylineInColor(pDC, pts, 8, m_clrHighlightGradientDark);
    }
    return g.m_clrBarText;
}

COLORREF CDARAVisualManager2003::OnFillRibbonPanelCaption(CDC* pDC, CDARARibbonPanel* pPanel, CRect rectCaption)
{
    if (IsClassic())
        return CDARAVisualManagerXP::OnFillRibbonPanelCaption(pDC, pPanel, rectCaption);
    // A null panel is allowed here and gets the normal shade.
    const bool hot = pPanel && pPanel->m_bIsHighlighted;
    pDC->FillSolidRect(&rectCaption, hot ? VisualManager2003RibbonScale(m_clrBarGradientDark, 108) : m_clrBarGradientDark);
    return DARAGlobals().m_clrBarText;
}

COLORREF CDARAVisualManager2003::OnDrawRibbonButtonsGroup(CDC* pDC, CDARARibbonButtonsGroup* pGroup, CRect rectGroup)
{
    // Only a group that laid out its own elements gets a frame; the quick
    // access toolbar is a group too but never has one.
    if (!pGroup || pGroup->IsKindOf(RUNTIME_CLASS(CDARARibbonQuickAccessToolbar)))
        return (COLORREF)-1;
    // The first button's flag decides for the whole group.
    CDARABaseRibbonElement* first = pGroup->GetButton(0);
    if (!first || !first->m_bGroupLayoutFlag)
        return (COLORREF)-1;
    rectGroup.DeflateRect(1, 1);
    CPen pen(PS_SOLID, 1, m_clrToolBarGradientDark);
    CPen* oldPen = pDC->SelectObject(&pen);
    // RoundRect fills its inside with the selected brush; the null brush leaves what is already
    // painted there visible.
    CGdiObject* oldBrush = pDC->SelectStockObject(NULL_BRUSH);
    pDC->RoundRect(&rectGroup, CPoint(2, 2));
    pDC->SelectObject(oldBrush);
    pDC->SelectObject(oldPen);
    return (COLORREF)-1;
}

COLORREF CDARAVisualManager2003::OnDrawRibbonCategoryCaption(CDC* pDC, CDARARibbonContextCaption* pCaption)
{
    if (IsClassic() || !pCaption)
        return CDARAVisualManagerXP::OnDrawRibbonCategoryCaption(pDC, pCaption);
    const CDARAGlobals& g = DARAGlobals();
    const COLORREF clr = GetRibbonCategoryColor(static_cast<int>(pCaption->m_Color));
    // Without a context colour nothing is painted, and just the text colour is returned.
    if (clr == (COLORREF)-1)
        return g.m_clrBarText;
    CRect rect = pCaption->GetRect();
    if (CDARADCPainter::m_bIsDrawOnGlass)
        rect.DeflateRect(0, 1);
    VisualManager2003RibbonFillVertical(pDC, rect, g.m_clrBarFace, clr);
    return g.m_clrBarText;
}

COLORREF CDARAVisualManager2003::OnDrawRibbonStatusBarPane(CDC* pDC, CObject* pBar, CDARABaseRibbonElement* pPane)
{
    // The status bar theme handle serves merely as a switch here: nothing below draws with it.
    if (IsClassic() || !m_hThemeStatusBar || !pPane)
        return CDARAVisualManagerXP::OnDrawRibbonStatusBarPane(pDC, pBar, pPane);
    if (pPane->IsHighlighted()) {
        CRect inner = pPane->GetRect();
        inner.DeflateRect(1, 1);
        // The fill comes first because the border lies on the outermost pixels of the same
        // rectangle. The pressed brush is used only while the pane is also highlighted.
        OnFillHighlightedArea(pDC, inner, pPane->IsPressed() ? &m_brHighlightDn : &m_brHighlight, nullptr);
        pDC->Draw3dRect(&inner, m_clrMenuItemBorder, m_clrMenuItemBorder);
    }
    return (COLORREF)-1;
}

void CDARAVisualManager2003::OnDrawRibbonSliderZoomButton(CDC* pDC, CObject* pSlider, CRect rect, BOOL bIsZoomOut,
                                                          BOOL bIsHighlighted, BOOL bIsPressed, BOOL bIsDisabled)
{
    if (IsClassic()) {
        CDARAVisualManagerXP::OnDrawRibbonSliderZoomButton(pDC, pSlider, rect, bIsZoomOut, bIsHighlighted, bIsPressed,
                                                           bIsDisabled);
        return;
    }
    const CDARAGlobals& g = DARAGlobals();
    const COLORREF line = (bIsPressed || bIsHighlighted) ? g.m_clrBarDarkShadow : g.m_clrDarkShadow;
    // Pressed is tested first, so it wins when the button is highlighted as well.
    const COLORREF fill = bIsPressed       ? m_clrHighlightDnGradientLight
                          : bIsHighlighted ? m_clrHighlightDnGradientDark
                                           : (COLORREF)-1;
    // Only the centre of the rectangle matters, not its size. For (0, 0, 20, 20) the circle's box
    // is (3, 3, 18, 18) and the minus covers x 7 to 13, since LineTo leaves out its end point.
    const int cx = (rect.left + rect.right) / 2, cy = (rect.top + rect.bottom) / 2;
    CDARADCPainter painter(*pDC);
    painter.DrawEllipse(CRect(cx - 7, cy - 7, cx + 8, cy + 8), fill, line);
    // Plain GDI lines do not set the alpha that glass needs, so the same sign is drawn through the
    // painter there.
    if (CDARADCPainter::m_bIsDrawOnGlass) {
        painter.DrawPixelLine(cx - 3, cy, cx + 4, cy, line);
        if (!bIsZoomOut)
            painter.DrawPixelLine(cx, cy - 3, cx, cy + 4, line);
        return;
    }
    CPen pen(PS_SOLID, 1, line);
    CPen* old = pDC->SelectObject(&pen);
    pDC->MoveTo(cx - 3, cy);
    pDC->LineTo(cx + 4, cy);
    if (!bIsZoomOut) {
        pDC->MoveTo(cx, cy - 3);
        pDC->LineTo(cx, cy + 4);
    }
    pDC->SelectObject(old);
}

void CDARAVisualManager2003::OnDrawProgressBar(CDC* pDC, CObject* pProgress, CRect rectProgress, CRect rectChunk,
                                               BOOL bInfiniteMode)
{
    // Only the ribbon's progress bar (which names itself) takes the theme;
    // the plain progress control keeps its own drawing.
    if (!pProgress || !m_hThemeProgress || !m_pfnDrawThemeBackground) {
        CDARAVisualManagerXP::OnDrawProgressBar(pDC, pProgress, rectProgress, rectChunk, bInfiniteMode);
        return;
    }
    m_pfnDrawThemeBackground(m_hThemeProgress, pDC->GetSafeHdc(), 1, 0, &rectProgress, nullptr);
    // An empty chunk still leaves the themed track drawn above.
    if (rectChunk.IsRectEmpty())
        return;
    // Keeps the chunk two pixels inside the track on each side. The infinite mode flag has no
    // effect on this themed path.
    rectChunk.DeflateRect(2, 2);
    m_pfnDrawThemeBackground(m_hThemeProgress, pDC->GetSafeHdc(), 3, 0, &rectChunk, nullptr);
}

void CDARAVisualManager2003::OnDrawRibbonQATSeparator(CDC* pDC, CObject*, CRect rect)
{
    // A dark line with a light one beside it, shifted down by a pixel, looks engraved. With top 4
    // and bottom 20 the pens cover rows 4 to 18 and 5 to 19.
    const int x = (rect.left + rect.right) / 2;
    if (CDARADCPainter::m_bIsDrawOnGlass) {
        const CDARAGlobals& g = DARAGlobals();
        CDARADCPainter painter(*pDC);
        painter.DrawPixelLine(x, rect.top, x, rect.bottom - 1, g.m_clrBarDarkShadow);
        painter.DrawPixelLine(x + 1, rect.top + 1, x + 1, rect.bottom, g.m_clrBarLight);
        return;
    }
    // The caller's pen is kept from this first selection; the second one below returns the dark
    // pen, which needs no restoring.
    CPen* old = pDC->SelectObject(&m_penSeparator);
    pDC->MoveTo(x, rect.top);
    pDC->LineTo(x, rect.bottom - 1);
    pDC->SelectObject(&m_penSeparatorLight);
    pDC->MoveTo(x + 1, rect.top + 1);
    pDC->LineTo(x + 1, rect.bottom);
    pDC->SelectObject(old);
}
