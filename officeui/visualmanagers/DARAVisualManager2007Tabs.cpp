// The 2007 look's tab controls and header controls: flat and plain 3D tabs
// on the style's tab skins (flipped for tabs at the bottom), the tab row's
// gradient, the style's tab colours and labels, and header items in the
// style's header gradients. Notebook, style 5, rounded and coloured tabs
// keep the 2003 drawing.
#include "officeui/visualmanagers/DARAVisualManager2007.h"

#include "officeui/controls/DARAButton.h"
#include "officeui/controls/DARATabWnd.h"
#include "officeui/foundation/DARADCPainter.h"
#include "officeui/foundation/DARAGlobals.h"
#include "officeui/frames/DARABaseTabWnd.h"

namespace {

// Null gives false, so callers that go on to use the window test the pointer separately.
bool VisualManager2007TabsInDialog(const CDARABaseTabWnd* pTabWnd)
{
    return pTabWnd && pTabWnd->IsDialogControl();
}

// Skin 0 is for tabs on top and 1 for tabs at the bottom. The pointer is used untested, so callers
// must have ruled out null.
int SkinIndex(const CDARABaseTabWnd* pTabWnd)
{
    return pTabWnd->IsTabsOnTop() ? 0 : 1;
}

// CLR_DEFAULT marks a colour the style does not give; the answer then keeps what the 2003 look put
// there.
void Replace(COLORREF& answer, COLORREF clrStyle)
{
    if (clrStyle != CLR_DEFAULT)
        answer = clrStyle;
}

void VisualManager2007TabsLine(CDC* pDC, CPen& pen, int x1, int y1, int x2, int y2)
{
    // A pen the style never created draws nothing.
    if (!pen.GetSafeHandle())
        return;
    CPen* old = pDC->SelectObject(&pen);
    pDC->MoveTo(x1, y1);
    pDC->LineTo(x2, y2);
    // The old pen must go back, or the DC would keep holding a pen it does not own.
    pDC->SelectObject(old);
}

}  // namespace

// True only when none of the special tab kinds applies. Null gives false, so callers that pass
// this test may use the pointer.
BOOL CDARAVisualManager2007::IsPlain3DTabs(const CDARABaseTabWnd* pTabWnd)
{
    return pTabWnd && !pTabWnd->IsFlatTab() && !pTabWnd->IsVS2005Style() && !pTabWnd->IsOneNoteStyle() &&
           !pTabWnd->IsLeftRightRounded() && !pTabWnd->HasColouredTabs();
}

void CDARAVisualManager2007::GetTabFrameColors(const CDARABaseTabWnd* pTabWnd, COLORREF& clrDark,
                                               COLORREF& clrBlack, COLORREF& clrHighlight, COLORREF& clrFace,
                                               COLORREF& clrDarkShadow, COLORREF& clrLight, CBrush*& pbrFace,
                                               CBrush*& pbrBlack)
{
    // The base call fills in every output first. Only the six colours may be replaced below; the
    // two brushes stay as the base set them.
    CDARAVisualManager2003::GetTabFrameColors(pTabWnd, clrDark, clrBlack, clrHighlight, clrFace, clrDarkShadow,
                                              clrLight, pbrFace, pbrBlack);
    if (!IsStyleUsable() || !pTabWnd || VisualManager2007TabsInDialog(pTabWnd))
        return;
    const bool flat = pTabWnd->IsFlatTab() != FALSE;
    Replace(clrFace, flat ? m_clrTabFlatFace : m_clrTab3DFace);
    Replace(clrBlack, flat ? m_clrTabFlatBlack : m_clrTab3DBlack);
    Replace(clrDark, flat ? m_clrTabFlatDark : m_clrTab3DDark);
    Replace(clrDarkShadow, flat ? m_clrTabFlatDarkShadow : m_clrTab3DDarkShadow);
    Replace(clrLight, flat ? m_clrTabFlatLight : m_clrTab3DLight);
    Replace(clrHighlight, flat ? m_clrTabFlatHighlight : m_clrTab3DHighlight);
}

void CDARAVisualManager2007::OnEraseTabsArea(CDC* pDC, CRect rect, const CDARABaseTabWnd* pTabWnd)
{
    if (!IsStyleUsable() || !pTabWnd || VisualManager2007TabsInDialog(pTabWnd) ||
        !(pTabWnd->IsFlatTab() || IsPlain3DTabs(pTabWnd))) {
        CDARAVisualManager2003::OnEraseTabsArea(pDC, rect, pTabWnd);
        return;
    }
    const bool top = pTabWnd->IsTabsOnTop() != FALSE;
    if (pTabWnd->IsFlatTab()) {
        // The pages' window fill is already under the row; a style without
        // the flat skin leaves it there.
        CDARAControlRenderer& skin = m_ctrlTabFlat[SkinIndex(pTabWnd)];
        if (skin.IsValid())
            skin.Draw(pDC, rect, 0);
        return;
    }
    // The dark end is away from the pages.
    CDARADCPainter painter(*pDC);
    // With tabs on top the pages lie below, so the light colour, passed first, belongs at the
    // bottom; for tabs at the bottom the two swap.
    if (top)
        painter.FillLinearGradient(rect, m_clrBarGradientLight, m_clrBarGradientDark, TRUE);
    else
        painter.FillLinearGradient(rect, m_clrBarGradientDark, m_clrBarGradientLight, TRUE);
}

BOOL CDARAVisualManager2007::OnEraseTabsFrame(CDC* pDC, CRect rect, const CDARABaseTabWnd* pTabWnd)
{
    if (!IsStyleUsable() || !pTabWnd || VisualManager2007TabsInDialog(pTabWnd) || !(pTabWnd->IsFlatTab() || IsPlain3DTabs(pTabWnd)))
        return CDARAVisualManager2003::OnEraseTabsFrame(pDC, rect, pTabWnd);
    // FALSE tells the caller that nothing was painted here for plain 3D tabs.
    if (!pTabWnd->IsFlatTab())
        return FALSE;
    pDC->FillRect(&rect, &DARAGlobals().m_brWindow);
    if (pTabWnd->IsTabsOnTop() && m_clrTabFlatBlack != CLR_DEFAULT) {
        CPen pen(PS_SOLID, 1, m_clrTabFlatBlack);
        // The line sits just under the tab row: with rect.top 0 and tabs 24 high it is drawn at y
        // = 25.
        const int y = rect.top + pTabWnd->GetTabsHeight() + 1;
        VisualManager2007TabsLine(pDC, pen, rect.left, y, rect.right, y);
    }
    return TRUE;
}

// Below style type 20 an idle inactive tab has no frame, and -1 tells OnFillTab to draw nothing.
// From type 20 on it has one, which moves each number up by one: -1, 0, 2, 3 become 0, 1, 3, 4 for
// idle, hot, active, and active and hot.
int CDARAVisualManager2007::GetTab3DFillFrame(BOOL bIsActive, BOOL bIsHot) const
{
    if (m_nStyleType < 20) {
        if (!bIsActive)
            return bIsHot ? 0 : -1;
        return bIsHot ? 3 : 2;
    }
    if (!bIsActive)
        return bIsHot ? 1 : 0;
    return bIsHot ? 4 : 3;
}

void CDARAVisualManager2007::OnFillTab(CDC* pDC, CRect rectFill, CBrush* pbrFill, int iTab, BOOL bIsActive,
                                       const CDARABaseTabWnd* pTabWnd)
{
    if (!IsStyleUsable() || !IsPlain3DTabs(pTabWnd) || VisualManager2007TabsInDialog(pTabWnd)) {
        CDARAVisualManager2003::OnFillTab(pDC, rectFill, pbrFill, iTab, bIsActive, pTabWnd);
        return;
    }
    // Without the 3D skin the tab row shows through.
    CDARAControlRenderer& skin = m_ctrlTab3D[SkinIndex(pTabWnd)];
    const int frame = GetTab3DFillFrame(bIsActive, iTab == pTabWnd->GetHighlightedTab());
    // The sign has to be tested before the cast, since -1 as a UINT would be a huge frame number.
    if (frame >= 0 && skin.IsValid())
        skin.Draw(pDC, rectFill, static_cast<UINT>(frame));
}

void CDARAVisualManager2007::OnDrawTab(CDC* pDC, CRect rectTab, int iTab, BOOL bIsActive,
                                       const CDARABaseTabWnd* pTabWnd)
{
    // Tabs with colours of their own keep the older drawing, flat or not.
    const bool flat = pTabWnd && pTabWnd->IsFlatTab();
    // Flat tabs qualify unless they are coloured; other tabs must pass the full plain 3D test.
    // Tabs in dialogs are drawn here too, although their row and frame colours come from the 2003
    // look.
    if (!IsStyleUsable() || !pTabWnd || !(flat ? !pTabWnd->HasColouredTabs() : IsPlain3DTabs(pTabWnd))) {
        CDARAVisualManager2003::OnDrawTab(pDC, rectTab, iTab, bIsActive, pTabWnd);
        return;
    }
    const int index = SkinIndex(pTabWnd);
    // A style without the tab skin leaves the tab row under the label.
    CDARAControlRenderer& skin = flat ? m_ctrlTabFlat[index] : m_ctrlTab3D[index];
    const bool hot = iTab == pTabWnd->GetHighlightedTab();
    const bool top = index == 0;
    const int L = rectTab.left, T = rectTab.top, R = rectTab.right, B = rectTab.bottom, H = rectTab.Height();
    CRect rectLabel = rectTab;
    COLORREF clrText;
    // The slant is about as wide as the tab is high. For L = 0, T = 0, R = 60, B = 20 the top
    // shape runs (0,21), (0,0), (41,0), (61,21), widening towards the pages below; the bottom
    // shape runs (0,22), (0,0), (61,0), (40,22), widest at the top, again on the pages' side.
    if (flat) {
        // The slanted right edge: the skin is clipped to the tab's shape.
        const POINT shapeTop[] = {{L, B + 1}, {L, T}, {R - H + 1, T}, {R + 1, B + 1}};
        const POINT shapeBottom[] = {{L, B + 2}, {L, T}, {R + 1, T}, {R - H, B + 2}};
        // Tabs at the bottom have their skin and label one pixel lower.
        if (!top)
            rectLabel.OffsetRect(0, 1);
        // The DC is saved before clipping so that the caller's own clip region can come back
        // afterwards. RGN_AND narrows that region rather than replacing it, so nothing is drawn
        // outside what the caller allowed.
        const int saved = pDC->SaveDC();
        CRgn shape;
        shape.CreatePolygonRgn(top ? shapeTop : shapeBottom, 4, WINDING);
        pDC->SelectClipRgn(&shape, RGN_AND);
        // Frame 0 of the flat skin is the row background drawn by OnEraseTabsArea, so tabs start
        // at 1. A hot tab shares the active frame.
        if (skin.IsValid())
            skin.Draw(pDC, rectLabel, (bIsActive || hot) ? 2 : 1);
        // The pens follow the active state alone, so a hot inactive tab has the active skin with
        // the idle edge lines.
        const int pen = bIsActive ? 1 : 0;
        if (top) {
            VisualManager2007TabsLine(pDC, m_penTabFlatOuter[pen], R - H, T, R, B);
            VisualManager2007TabsLine(pDC, m_penTabFlatInner[pen], R - H, T + 1, R - 1, B);
        } else {
            VisualManager2007TabsLine(pDC, m_penTabFlatOuter[pen], R + 1, T, R - H, B + 1);
            VisualManager2007TabsLine(pDC, m_penTabFlatInner[pen], R - 1, T + 1, R - H, B);
        }
        pDC->SelectClipRgn(nullptr);
        // Restoring comes before the label is drawn, so the text is not cut off along the slant.
        // SelectClipRgn(nullptr) alone would have dropped the caller's clip as well.
        pDC->RestoreDC(saved);
        // Flat tabs keep the bar text whatever colour a tab was given.
        clrText = DARAGlobals().m_clrBarText;
    } else {
        // A text colour of -1 means the tab has none of its own, and the menu bar button colours
        // stand in.
        clrText = pTabWnd->GetTabTextColour(iTab);
        if (clrText == (COLORREF)-1)
            clrText = bIsActive ? m_clrMenuBarBtnTextHighlighted : m_clrMenuBarBtnText;
        // Idle 0, hot 1, active 3, active and hot 4.
        int frame = hot ? 1 : 0;
        if (bIsActive)
            frame = hot ? 4 : 3;
        if (skin.IsValid())
            skin.Draw(pDC, rectTab, static_cast<UINT>(frame));
        // In a dialog the button text colour wins even over a colour the tab itself was given.
        if (VisualManager2007TabsInDialog(pTabWnd))
            clrText = DARAGlobals().m_clrButtonText;
    }
    OnDrawTabContent(pDC, rectLabel, iTab, bIsActive, pTabWnd, clrText);
}

void CDARAVisualManager2007::OnEraseTabsButton(CDC* pDC, CRect rect, CWnd* pButton, const CDARABaseTabWnd* pTabWnd)
{
    auto* button = DYNAMIC_DOWNCAST(CDARAButton, pButton);
    // DYNAMIC_DOWNCAST gives null for a null pointer or another class, and IsPlain3DTabs rejects a
    // null tab window before IsKindOf is called on it. Only a highlighted button gets the skin; an
    // idle one is left to the base.
    if (!IsStyleUsable() || !button || !button->m_bHighlighted || !IsPlain3DTabs(pTabWnd) || VisualManager2007TabsInDialog(pTabWnd) ||
        !pTabWnd->IsKindOf(RUNTIME_CLASS(CDARATabWnd))) {
        CDARAVisualManager2003::OnEraseTabsButton(pDC, rect, pButton, pTabWnd);
        return;
    }
    // The tab row is painted again behind the button before its skin goes on top.
    EraseTabsAreaBehind(pDC, rect, pButton, pTabWnd);
    if (m_ctrlToolBarBtn.IsValid())
        m_ctrlToolBarBtn.Draw(pDC, rect, button->m_bPushed ? 2 : 1);
}

void CDARAVisualManager2007::OnDrawTabsButtonBorder(CDC* pDC, CRect& rect, CDARAButton* pButton, UINT uiState,
                                                    const CDARABaseTabWnd* pTabWnd)
{
    // The button's skin is its border.
    if (!IsStyleUsable())
        CDARAVisualManager2003::OnDrawTabsButtonBorder(pDC, rect, pButton, uiState, pTabWnd);
}

// An answer of -1 means the style has no say. That covers dialogs, tabs with a background colour
// of their own and VS2005 tabs, as well as styles lacking the colour.
COLORREF CDARAVisualManager2007::GetTabTextColor(const CDARABaseTabWnd* pTabWnd, int iTab, BOOL bIsActive)
{
    if (!IsStyleUsable() || !pTabWnd || VisualManager2007TabsInDialog(pTabWnd) || pTabWnd->IsVS2005Style() ||
        pTabWnd->GetTabBkColor(iTab) != (COLORREF)-1)
        return (COLORREF)-1;
    // CLR_DEFAULT and -1 are different values, so the style's marker for a missing colour has to
    // be translated into the one this method returns.
    const COLORREF clr = bIsActive ? m_clrTabTextActive : m_clrTabTextInactive;
    // A style without tab text colours leaves the tab's own choice.
    return clr == CLR_DEFAULT ? (COLORREF)-1 : clr;
}

int CDARAVisualManager2007::GetTabsMargin(const CDARABaseTabWnd* pTabWnd)
{
    if (!IsStyleUsable() || !pTabWnd || !(pTabWnd->IsFlatTab() || IsPlain3DTabs(pTabWnd)))
        return 0;
    const CDARAControlRenderer& skin = pTabWnd->IsFlatTab() ? m_ctrlTabFlat[0] : m_ctrlTab3D[0];
    // Half the skin's right side, rounded down: a side of 15 gives 7. The top skin is measured
    // even for tabs at the bottom.
    return skin.IsValid() ? skin.GetParams().m_rectSides.right / 2 : 0;
}

void CDARAVisualManager2007::OnDrawHeaderCtrlBorder(CWnd* pHeader, CDC* pDC, CRect& rect, BOOL bIsPressed,
                                                    BOOL bIsHighlighted)
{
    if (!IsStyleUsable()) {
        CDARAVisualManager2003::OnDrawHeaderCtrlBorder(pHeader, pDC, rect, bIsPressed, bIsHighlighted);
        return;
    }
    COLORREF start = m_clrHeaderNormalStart, finish = m_clrHeaderNormalFinish, border = m_clrHeaderNormalBorder;
    // Pressed is tested first, so an item that is both pressed and hot uses the pressed colours.
    if (bIsPressed) {
        start = m_clrHeaderPressedStart;
        finish = m_clrHeaderPressedFinish;
        border = m_clrHeaderPressedBorder;
    } else if (bIsHighlighted) {
        start = m_clrHeaderHighlightedStart;
        finish = m_clrHeaderHighlightedFinish;
        border = m_clrHeaderHighlightedBorder;
    }
    CDARADCPainter(*pDC).FillLinearGradient(rect, finish, start, TRUE);
    CPen pen(PS_SOLID, 1, border);
    CPen* old = pDC->SelectObject(&pen);
    // Right edge and bottom; a hot or pressed item is closed on the left.
    pDC->MoveTo(rect.right - 1, rect.top);
    // LineTo leaves out its end point, so the last targets lie one pixel further on. For a
    // rectangle 0,0,80,20 the line goes down x = 79 to y = 19; an ordinary item then aims at x =
    // -1 to fill x = 0, and a hot one turns at (0,19) and aims at y = -1 to fill the top left
    // pixel.
    pDC->LineTo(rect.right - 1, rect.bottom - 1);
    if (bIsPressed || bIsHighlighted) {
        pDC->LineTo(rect.left, rect.bottom - 1);
        pDC->LineTo(rect.left, rect.top - 1);
    } else {
        pDC->LineTo(rect.left - 1, rect.bottom - 1);
    }
    pDC->SelectObject(old);
}
