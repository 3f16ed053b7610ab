// The base look's frames and dialogs, ribbon, text on glass, tooltips,
// group boxes, sliders and the menu and customisation answers.
#include "officeui/foundation/DARAVisualManager.h"

#include "officeui/controls/DARAGroup.h"
#include "officeui/controls/DARAWnd.h"
#include "officeui/docking/DARAGlobalUtils.h"
#include "officeui/foundation/DARADCPainter.h"
#include "officeui/foundation/DARAGlobals.h"
#include "officeui/foundation/DARAImageStrip.h"
#include "officeui/foundation/DARAMenuGlyphs.h"
#include "officeui/frames/DARAFrameWnd.h"
#include "officeui/ribbon/DARARibbonElements.h"
#include "officeui/toolbars/DARAPopupMenu.h"

#include <algorithm>

namespace {

// Passing one colour for both edges turns Draw3dRect into a flat one-pixel outline just inside the
// rectangle. Callers that want an etched edge call this twice, moving or growing the rectangle in
// between.
void VisualManagerRibbonFrame(CDC* pDC, const CRect& rect, COLORREF clr) { pDC->Draw3dRect(&rect, clr, clr); }

// True at 8 bits per pixel or fewer, or under either high contrast scheme. The category colours,
// the default image and the slider drawing use it to choose between their simple and richer looks.
bool LowColourOrHighContrast()
{
    CDARAGlobals& g = DARAGlobals();
    return g.m_nBitsPerPixel <= 8 || g.m_bIsBlackHighContrast || g.m_bIsWhiteHighContrast;
}

// The two frame classes are tried in turn, each through its own GetRibbonBar. DYNAMIC_DOWNCAST
// gives null for a null pointer or another class, so any other window simply yields no ribbon.
CDARARibbonBar* RibbonOf(CWnd* pFrame)
{
    if (auto* frame = DYNAMIC_DOWNCAST(CDARAFrameWnd, pFrame))
        return frame->GetRibbonBar();
    if (auto* frame = DYNAMIC_DOWNCAST(CDARAMDIFrameWnd, pFrame))
        return frame->GetRibbonBar();
    return nullptr;
}

}  // namespace

// ---- frames and dialogs ----

BOOL CDARAVisualManager::SetFrameWindowRegion(CWnd* pFrame, int cx, int cy)
{
    // FALSE means no region was set here. While desktop composition is on the window keeps
    // whatever shape it has.
    if (DARAGlobals().IsDwmCompositionEnabled())
        return FALSE;
    CDARARibbonBar* ribbon = RibbonOf(pFrame);
    // The rounded shape is applied just when a live, visible ribbon stands in for the frame's
    // caption. The null test has to come first because the later tests call through the pointer.
    if (!ribbon || !ribbon->GetSafeHwnd() || !ribbon->IsWindowVisible() || !ribbon->IsReplaceFrameCaption())
        return FALSE;
    // Starts from the full window rectangle, cuts a 5 by 5 square out of each top corner, then
    // adds an ellipse back there to leave a rounded corner. The bottom corners stay square. For cx
    // = 800 the right square covers x 795 to 800 and the right ellipse is bounded by 790 and 801.
    HRGN region = ::CreateRectRgn(0, 0, cx, cy);
    HRGN corner = ::CreateRectRgn(0, 0, 5, 5);
    ::CombineRgn(region, region, corner, RGN_DIFF);
    ::SetRectRgn(corner, cx - 5, 0, cx, 5);
    ::CombineRgn(region, region, corner, RGN_DIFF);
    ::DeleteObject(corner);
    // The ellipse is larger than the square that was cut, so its inner part overlaps the remaining
    // region and RGN_OR only adds back the curved piece of the corner.
    HRGN round = ::CreateEllipticRgn(0, 0, 11, 11);
    ::CombineRgn(region, region, round, RGN_OR);
    ::DeleteObject(round);
    round = ::CreateEllipticRgn(cx - 10, 0, cx + 1, 11);
    ::CombineRgn(region, region, round, RGN_OR);
    ::DeleteObject(round);
    ::SetWindowRgn(pFrame->GetSafeHwnd(), region, TRUE);
    // A successful SetWindowRgn hands the region to the system, which is why it is not deleted
    // here while the corner and ellipse regions are.
    return TRUE;
}

// Takes its brush from GetDialogBackgroundBrush, so the fill and any caller asking for the brush
// agree on the colour. TRUE reports that the background has been painted.
BOOL CDARAVisualManager::OnFillDialog(CDC* pDC, CWnd* pDlg, CRect rect)
{
    pDC->FillRect(&rect, &GetDialogBackgroundBrush(pDlg));
    return TRUE;
}

// Returns a reference to the brush held in the shared globals, the same one for every window.
// Callers may paint with it but must not delete or change it.
CBrush& CDARAVisualManager::GetDialogBackgroundBrush(CWnd*) { return DARAGlobals().m_brBarFace; }

// ---- ribbon ----

COLORREF CDARAVisualManager::OnDrawRibbonLine(CDC* pDC, int, int x1, int y, int x2, int)
{
    CDARAGlobals& g = DARAGlobals();
    // The pen belongs to the shared globals, so it is only borrowed: the previous pen goes back
    // into the DC before returning.
    CPen* old = pDC->SelectObject(&g.m_penBarShadow);
    // LineTo leaves out its end point, so x1 = 10 and x2 = 20 paint pixels 10 to 19.
    pDC->MoveTo(x1, y);
    pDC->LineTo(x2, y);
    pDC->SelectObject(old);
    // Throughout these drawing methods (COLORREF)-1 stands for "no colour", here meaning that the
    // line implies no text colour.
    return (COLORREF)-1;
}

void CDARAVisualManager::OnDrawRibbonApplicationButton(CDC* pDC, CDARARibbonButton* pButton)
{
    if (!pButton)
        return;
    CDARAGlobals& g = DARAGlobals();
    CRect rect = pButton->GetRect();
    // The two-pixel margin keeps the ellipse clear of the button's edges.
    rect.DeflateRect(2, 2);
    // Fill and border are chosen independently: pressing or dropping down changes the fill, while
    // highlight or focus darkens the border, so a pressed and highlighted button shows both.
    const COLORREF fill = (pButton->IsPressed() || pButton->IsDroppedDown()) ? g.m_clrBarLight : g.m_clrBarFace;
    const COLORREF border =
        (pButton->IsHighlighted() || pButton->IsFocused()) ? g.m_clrBarDarkShadow : g.m_clrBarShadow;
    CDARADCPainter(*pDC).DrawEllipse(rect, fill, border);
}

// Draws the page behind the category's panels: a filled body, an outline left open beneath the
// category's tab so that the two look joined, and a drop shadow.
void CDARAVisualManager::OnDrawRibbonCategory(CDC* pDC, CDARARibbonCategory* pCategory, CRect rectCategory)
{
    CDARAGlobals& g = DARAGlobals();
    CRect fill = rectCategory;
    // Two pixels on the right and bottom are kept out of the body, matching the shadow size of 2
    // passed to DrawDropShadow below.
    fill.right -= 2;
    fill.bottom -= 2;
    pDC->FillRect(&fill, &g.m_brBarFace);
    // A null category gives an empty tab rectangle, which is handled like a tab that is not laid
    // out: the top line then runs unbroken.
    const CRect tab = pCategory ? pCategory->GetTabRect() : CRect();
    CPen pen(PS_SOLID, 1, g.m_clrBarShadow);
    CPen* old = pDC->SelectObject(&pen);
    pDC->MoveTo(fill.left, fill.top);
    // With the body starting at 0 and a tab from 50 to 120, the first stroke paints up to pixel 50
    // and the line resumes at 118. The gap is what opens the page to its tab. With no tab this
    // stroke already reaches the right edge, and the later one to the same point adds nothing.
    pDC->LineTo(tab.IsRectEmpty() ? fill.right : tab.left + 1, fill.top);
    if (!tab.IsRectEmpty())
        pDC->MoveTo(tab.right - 2, fill.top);
    pDC->LineTo(fill.right, fill.top);
    pDC->LineTo(fill.right, fill.bottom);
    pDC->LineTo(fill.left, fill.bottom);
    pDC->LineTo(fill.left, fill.top);
    // The pen is a local object, so it has to leave the DC before it is destroyed at the end of
    // the method.
    pDC->SelectObject(old);
    // The shadow is given the full rectCategory, not the shrunken body, so that it can use the two
    // pixels left free.
    CDARADCPainter(*pDC).DrawDropShadow(rectCategory, 2, 100, 75, nullptr, nullptr, m_clrMenuShadow, TRUE);
}

void CDARAVisualManager::OnDrawRibbonCategoryScroll(CDC* pDC, CDARARibbonButton* pScroll, BOOL bIsLeft)
{
    if (!pScroll)
        return;
    CDARAGlobals& g = DARAGlobals();
    CRect rect = pScroll->GetRect();
    // The bottom row is left unpainted, and the glyph and frame below use the same shortened
    // rectangle.
    rect.bottom--;
    pDC->FillRect(&rect, &g.m_brBarFace);
    if (pScroll->IsHighlighted())
        CDARADCPainter(*pDC).HighlightArea(rect, -1, (COLORREF)-1, 0, (COLORREF)-1);
    // In a right-to-left layout the arrow is swapped so that it still points the way the row
    // scrolls on screen: a left button then gets glyph 14 instead of 17.
    BOOL left = bIsLeft;
    if (g.m_bIsRTL)
        left = !left;
    CDARAMenuGlyphs::DrawGlyphCentred(pDC, left ? 17 : 14, rect, 0, CSize(0, 0));
    VisualManagerRibbonFrame(pDC, rect, g.m_clrBarShadow);
}

// Draws the separator at the tab's right edge, then the tab's shape if it is selected or hot. The
// tab's text is not drawn here. Its colour is the return value, the bar text colour on every path.
COLORREF CDARAVisualManager::OnDrawRibbonCategoryTab(CDC* pDC, CDARARibbonTab* pTab, BOOL bIsActive)
{
    CDARAGlobals& g = DARAGlobals();
    if (!pTab)
        return g.m_clrBarText;
    CDARARibbonCategory* category = pTab->m_pParent;
    CDARARibbonBar* bar = category ? category->GetParentRibbonBar() : nullptr;
    CRect rect = pTab->GetRect();
    // Without a category or a bar the separator value is 0 and no separator is drawn.
    const int separator = bar ? bar->GetTabSeparatorValue() : 0;
    if (separator > 0) {
        const int half = separator / 2;
        // The separator darkens as the value grows: 40 gives half = 20 and a scale of 80, while 1
        // gives half = 0 and the unscaled face colour. From half = 90 upwards the scale stays at
        // 10, so it never reaches zero or goes negative.
        const COLORREF clr = CDARADCPainter::ScaleColor(g.m_clrBarFace, half >= 91 ? 10 : 100 - half);
        pDC->FillSolidRect(rect.right - 1, rect.top + 3, 1, rect.Height() - 3, clr);
    }
    const bool minimized = bar && bar->IsMinimized();
    // In a minimized ribbon the active tab counts as selected only while its category is dropped
    // down, because otherwise no page is showing for it to join.
    const bool selected = bIsActive && !(minimized && !pTab->IsDroppedDown());
    // Keyboard focus counts as hot just in a minimized ribbon. A dropped-down tab is never hot, so
    // its look comes from the selected state alone.
    const bool hot = (pTab->IsHighlighted() || (minimized && pTab->IsFocused())) && !pTab->IsDroppedDown();
    // An ordinary tab has no shape of its own: it stops here with at most the separator painted.
    if (!selected && !hot)
        return g.m_clrBarText;
    const int top = rect.top + 3;
    // The points run up the left side, across the top and down the right, with two-pixel slanted
    // corners and a one-pixel foot at each end. For a tab from 0 to 60 the feet are at 0 and 58
    // and the flat top runs from 3 to 55. The same points serve as clip shape and as outline.
    POINT pts[8] = {{rect.left, rect.bottom},      {rect.left + 1, rect.bottom - 1}, {rect.left + 1, top + 2},
                    {rect.left + 3, top},          {rect.right - 5, top},            {rect.right - 3, top + 2},
                    {rect.right - 3, rect.bottom - 1}, {rect.right - 2, rect.bottom}};
    if (selected) {
        // Clipping to the polygon keeps the rectangular fill from spilling past the slanted
        // corners. The DC takes a copy of the region, so the local object may go out of scope
        // afterwards.
        CRgn region;
        region.CreatePolygonRgn(pts, 8, WINDING);
        pDC->SelectClipRgn(&region);
        CRect fill(rect.left, top, rect.right - 2, rect.bottom);
        // A tab that asks for plain fill ignores its category's colour. Otherwise the index is
        // looked up, and a missing category uses index 0, which has no colour and leads to the
        // brush fallback below.
        COLORREF clr = pTab->IsPlainFill() ? g.m_clrBarHighlight
                                           : GetRibbonCategoryColor(category ? category->GetColorIndex() : 0);
        if (clr == (COLORREF)-1)
            pDC->FillRect(&fill, hot ? &g.m_brWindow : &g.m_brBarFace);
        else
            pDC->FillSolidRect(&fill, clr);
        // A polygon region leaves out its right and bottom boundary pixels, so the clip has to be
        // lifted before the outline is drawn or parts of it would be lost.
        pDC->SelectClipRgn(nullptr);
    }
    CPen pen(PS_SOLID, 1, g.m_clrBarShadow);
    CPen* old = pDC->SelectObject(&pen);
    // Polyline does not join the last point to the first, so the bottom stays open towards the
    // page. This matches the gap that OnDrawRibbonCategory leaves in its top line.
    pDC->Polyline(pts, 8);
    pDC->SelectObject(old);
    return g.m_clrBarText;
}

COLORREF CDARAVisualManager::OnDrawRibbonPanel(CDC* pDC, CDARARibbonPanel* pPanel, CRect rectPanel, CRect)
{
    CDARAGlobals& g = DARAGlobals();
    COLORREF text = g.m_clrBarText;
    // A collapsed panel with its popup open is painted as selected, and the returned text colour
    // changes along with the fill so the caption stays readable on it. This state wins over plain
    // highlighting.
    if (pPanel && pPanel->IsCollapsed() && pPanel->GetDefaultButton().IsDroppedDown()) {
        pDC->FillRect(&rectPanel, &g.m_brSelection);
        text = g.m_clrSelectionText;
    } else if (pPanel && pPanel->IsHighlighted()) {
        CDARADCPainter(*pDC).HighlightArea(rectPanel, -1, (COLORREF)-1, 0, (COLORREF)-1);
    }
    VisualManagerRibbonFrame(pDC, rectPanel, g.m_clrBarHighlight);
    // The second frame sits one pixel up and to the left of the first and is painted over it. The
    // light lines that remain visible on the right and bottom give an etched edge. rectPanel is a
    // copy, so moving it does not affect the caller.
    rectPanel.OffsetRect(-1, -1);
    VisualManagerRibbonFrame(pDC, rectPanel, g.m_clrBarShadow);
    return text;
}

void CDARAVisualManager::OnDrawRibbonPanelCaption(CDC* pDC, CDARARibbonPanel* pPanel, CRect rectCaption)
{
    rectCaption.DeflateRect(1, 1);
    rectCaption.right -= 2;
    // The fill comes first and decides the text colour, so background and text always come from
    // the same highlighted or normal pair.
    const COLORREF color = OnFillRibbonPanelCaption(pDC, pPanel, rectCaption);
    if (!pPanel)
        return;
    CRect text = rectCaption;
    // A launch button with ID 0 counts as absent. A real one ends the text at its left edge, so a
    // long name gets an ellipsis instead of running beneath it.
    if (pPanel->GetLaunchButton().GetID() != 0)
        text.right = pPanel->GetLaunchButton().GetRect().left;
    const COLORREF old = pDC->SetTextColor(color);
    const int oldMode = pDC->SetBkMode(TRANSPARENT);
    pDC->DrawText(pPanel->m_strName, &text,
                  DT_END_ELLIPSIS | DT_NOPREFIX | DT_SINGLELINE | DT_VCENTER | DT_CENTER);
    pDC->SetBkMode(oldMode);
    pDC->SetTextColor(old);
}

// Returns the text colour that belongs to the fill it has just painted. Callers should use it
// rather than work out the panel's state again. A null panel counts as not highlighted.
COLORREF CDARAVisualManager::OnFillRibbonPanelCaption(CDC* pDC, CDARARibbonPanel* pPanel, CRect rectCaption)
{
    CDARAGlobals& g = DARAGlobals();
    const bool hot = pPanel && pPanel->IsHighlighted();
    pDC->FillSolidRect(&rectCaption, hot ? g.m_clrActiveCaption : g.m_clrInactiveCaption);
    return hot ? g.m_clrCaptionText : g.m_clrInactiveCaptionText;
}

void CDARAVisualManager::OnDrawRibbonLaunchButton(CDC* pDC, CDARARibbonButton* pButton, CDARARibbonPanel* pPanel)
{
    if (!pButton)
        return;
    CDARAGlobals& g = DARAGlobals();
    // Order matters: fill, then glyph, then border, so that neither the fill nor the glyph covers
    // the edge.
    OnFillRibbonButton(pDC, pButton);
    int state;
    if (pButton->IsDisabled()) {
        state = CDARAMenuGlyphs::kGray;
    } else {
        // Repeats the choice made in OnFillRibbonPanelCaption, because the glyph has to contrast
        // with the caption it lies on. A change to one should be made in both.
        const COLORREF caption =
            (pPanel && pPanel->IsHighlighted()) ? g.m_clrCaptionText : g.m_clrInactiveCaptionText;
        // The caption text counts as dark if any channel is below 193. White (255, 255, 255) is
        // not dark and gives a white glyph, while (200, 200, 100) is dark because of its blue and
        // gives the normal one. A highlighted button takes the normal glyph either way.
        const bool dark = GetRValue(caption) < 193 || GetGValue(caption) < 193 || GetBValue(caption) < 193;
        state = (pButton->IsHighlighted() || dark) ? CDARAMenuGlyphs::kNormal : CDARAMenuGlyphs::kWhite;
    }
    CDARAMenuGlyphs::DrawGlyphCentred(pDC, 35, pButton->GetRect(), state, CSize(0, 0));
    OnDrawRibbonButtonBorder(pDC, pButton);
}

void CDARAVisualManager::OnDrawRibbonDefaultPanelButton(CDC* pDC, CDARARibbonButton* pButton)
{
    if (!pButton)
        return;
    // A button without its own frame gets just its content, leaving the background and edge to
    // whatever was painted before. With a frame, the content goes between fill and border.
    if (!pButton->HasOwnFrame()) {
        OnDrawRibbonDefaultPanelButtonContent(pDC, pButton);
        return;
    }
    OnFillRibbonButton(pDC, pButton);
    OnDrawRibbonDefaultPanelButtonContent(pDC, pButton);
    OnDrawRibbonButtonBorder(pDC, pButton);
}

void CDARAVisualManager::OnDrawRibbonDefaultPanelButtonContent(CDC* pDC, CDARARibbonButton* pButton)
{
    if (!pButton)
        return;
    const CRect rect = pButton->GetRect();
    // With its own frame the button shows its large image over the whole rectangle and no text.
    if (pButton->HasOwnFrame()) {
        pButton->DrawImage(pDC, CDARABaseRibbonElement::ImageLarge, rect);
        return;
    }
    const CSize image = pButton->GetImageSize(CDARABaseRibbonElement::ImageLarge);
    // The image band starts 10 pixels below the top and is exactly as tall as the image: with top
    // 5 and a 32-pixel image it spans 15 to 47. The text below is left to DrawBottomText.
    CRect imageRect(rect.left, rect.top + 10, rect.right, rect.top + 10 + image.cy);
    pButton->DrawImage(pDC, CDARABaseRibbonElement::ImageLarge, imageRect);
    pButton->DrawBottomText(pDC, FALSE);
}

void CDARAVisualManager::OnDrawRibbonGalleryButton(CDC* pDC, CDARARibbonPaletteIcon* pButton)
{
    // The casts go to the common base class, so a palette icon is filled and framed by the same
    // two routines as other ribbon elements.
    OnFillRibbonButton(pDC, static_cast<CDARABaseRibbonElement*>(pButton));
    OnDrawRibbonButtonBorder(pDC, static_cast<CDARABaseRibbonElement*>(pButton));
}

void CDARAVisualManager::OnDrawRibbonGalleryButton(CDC* pDC, int, CRect rect, int, int)
{
    CDARAGlobals& g = DARAGlobals();
    // Reduces the area to a square at its right end: a rectangle 100 wide and 20 high becomes 80
    // to 100, then 81 to 99 after the one-pixel deflation.
    rect.left = rect.right - rect.Height();
    rect.DeflateRect(1, 1);
    pDC->FillRect(&rect, &g.m_brBarFace);
    VisualManagerRibbonFrame(pDC, rect, g.m_clrBarShadow);
    // The white glyph is drawn first, one pixel down and to the right, and the normal one over it,
    // which leaves a light edge showing. In the opposite order the white copy would cover the
    // arrow.
    CRect shifted = rect;
    shifted.OffsetRect(1, 1);
    CDARAMenuGlyphs::DrawGlyphCentred(pDC, 0, shifted, CDARAMenuGlyphs::kWhite, CSize(0, 0));
    CDARAMenuGlyphs::DrawGlyphCentred(pDC, 0, rect, CDARAMenuGlyphs::kNormal, CSize(0, 0));
}

// Paints the background of a ribbon element according to its kind and state and returns a text
// colour, or -1 when the fill calls for none. Highlighting outside a menu adds no fill here. It
// shows through OnDrawRibbonButtonBorder, so the two are normally called as a pair.
COLORREF CDARAVisualManager::OnFillRibbonButton(CDC* pDC, CDARABaseRibbonElement* pButton)
{
    if (!pButton)
        return (COLORREF)-1;
    CDARAGlobals& g = DARAGlobals();
    const bool glass = CDARADCPainter::m_bIsDrawOnGlass != FALSE;
    const CRect rect = pButton->GetRect();
    if (auto* edit = DYNAMIC_DOWNCAST(CDARARibbonEdit, pButton)) {
        const CRect box = edit->GetEditRect();
        // The frame spans the element's full height from the left of the edit box to the element's
        // right end. It therefore takes in whatever lies right of the box but leaves out anything
        // to its left.
        const CRect frame(box.left, rect.top, rect.right, rect.bottom);
        if (glass) {
            CDARADCPainter(*pDC).DrawPixelRect(frame, g.m_clrWindow, g.m_clrBarShadow);
        } else {
            // A hot or open edit box gets the solid window colour, while an idle one just has the
            // existing background lightened.
            if (edit->IsDroppedDown() || edit->IsHighlighted())
                pDC->FillRect(&box, &g.m_brWindow);
            else
                CDARADCPainter(*pDC).HighlightArea(box, -1, (COLORREF)-1, 0, (COLORREF)-1);
            VisualManagerRibbonFrame(pDC, frame, g.m_clrBarShadow);
        }
        // An edit box is finished here with its frame included, which is why
        // OnDrawRibbonButtonBorder skips that class.
        return (COLORREF)-1;
    }
    // An item of a menu drawn in the plain menu look fills as a bar button.
    if (!pButton->IsMenuMode() || pButton->m_bIsDefaultMenuLook) {
        // Outside a menu just the checked and not highlighted state has a fill. On glass it is a
        // solid rectangle, elsewhere a dither pattern.
        if (pButton->IsChecked() && !pButton->IsHighlighted()) {
            if (glass)
                CDARADCPainter(*pDC).DrawPixelRect(rect, g.m_clrWindow, (COLORREF)-1);
            else
                CDARAImageStrip::FillDitheredRect(pDC, rect);
        }
        return (COLORREF)-1;
    }
    // In a menu the highlight is a solid selection bar, so the text colour has to change with it.
    // This is the one path that returns a real colour.
    if (pButton->IsHighlighted()) {
        pDC->FillRect(&rect, &g.m_brSelection);
        return g.m_clrSelectionText;
    }
    return (COLORREF)-1;
}

void CDARAVisualManager::OnFillRibbonButtonPart(CDC* pDC, int, CRect rect, BOOL bFirst, int, BOOL bSecond)
{
    CDARAGlobals& g = DARAGlobals();
    const bool glass = CDARADCPainter::m_bIsDrawOnGlass != FALSE;
    // The plain window colour is used only when bFirst is set and bSecond is not. The other three
    // combinations get the bar face, lightened as well when not on glass.
    if (!bFirst || bSecond) {
        if (glass) {
            CDARADCPainter(*pDC).DrawPixelRect(rect, g.m_clrBarFace, (COLORREF)-1);
        } else {
            pDC->FillRect(&rect, &g.m_brBarFace);
            CDARADCPainter(*pDC).HighlightArea(rect, -1, (COLORREF)-1, 0, (COLORREF)-1);
        }
    } else if (glass) {
        CDARADCPainter(*pDC).DrawPixelRect(rect, g.m_clrWindow, (COLORREF)-1);
    } else {
        pDC->FillRect(&rect, &g.m_brWindow);
    }
}

COLORREF CDARAVisualManager::GetRibbonEditBackgroundColor(CDARARibbonEditCtrl*, BOOL bHighlighted, BOOL,
                                                          BOOL bDisabled)
{
    CDARAGlobals& g = DARAGlobals();
    // Needs both conditions for the window colour: a highlighted but disabled edit still blends in
    // with the bar.
    return (!bHighlighted || bDisabled) ? g.m_clrBarFace : g.m_clrWindow;
}

void CDARAVisualManager::OnFillRibbonEdit(CDC* pDC, CDARARibbonEditCtrl* pEdit, CRect rect, BOOL bIsHighlighted,
                                          BOOL bIsPaneHighlighted, BOOL bIsDisabled, COLORREF& clrText,
                                          COLORREF& clrSelBackground, COLORREF& clrSelText)
{
    const CDARAGlobals& g = DARAGlobals();
    // The background comes from GetRibbonEditBackgroundColor, so the painted area and a caller
    // asking for the colour stay in step.
    CDARADCPainter(*pDC).DrawPixelRect(
        rect, GetRibbonEditBackgroundColor(pEdit, bIsHighlighted, bIsPaneHighlighted, bIsDisabled), (COLORREF)-1);
    // All three output colours are set on every call, so callers need not initialise them.
    // Disabling an edit greys the normal text but leaves the selection colours alone.
    clrText = bIsDisabled ? g.m_clrGrayText : g.m_clrWindowText;
    clrSelBackground = g.m_clrSelection;
    clrSelText = g.m_clrSelectionText;
}

void CDARAVisualManager::OnDrawRibbonButtonBorder(CDC* pDC, CDARABaseRibbonElement* pButton)
{
    // Edit boxes already have their frame from OnFillRibbonButton, and a second one here would go
    // around the whole element instead of the box.
    if (!pButton || pButton->IsKindOf(RUNTIME_CLASS(CDARARibbonEdit)))
        return;
    // A checked menu item is left without an edge until it is highlighted. This test must precede
    // the next one, which would let it through because it is checked.
    if (pButton->IsMenuMode() && pButton->IsChecked() && !pButton->IsHighlighted())
        return;
    if (!pButton->IsHighlighted() && !pButton->IsChecked() && !pButton->IsDroppedDown() && !pButton->IsFocused())
        return;
    CDARAGlobals& g = DARAGlobals();
    const CRect rect = pButton->GetRect();
    const bool glass = CDARADCPainter::m_bIsDrawOnGlass != FALSE;
    // On glass the edge is a flat line. Elsewhere a pressed, checked or open button has its dark
    // edge at the top left and looks sunken, and the remaining states reverse the colours and look
    // raised.
    if (glass)
        CDARADCPainter(*pDC).DrawPixelRect(rect, (COLORREF)-1, g.m_clrBarShadow);
    else if (pButton->IsPressed() || pButton->IsChecked() || pButton->IsDroppedDown())
        pDC->Draw3dRect(&rect, g.m_clrBarShadow, g.m_clrBarHighlight);
    else
        pDC->Draw3dRect(&rect, g.m_clrBarHighlight, g.m_clrBarShadow);
    // The rest concerns the line between the two halves of a split button. Elements of another
    // class, and buttons with an empty split rectangle, are finished at this point.
    auto* split = DYNAMIC_DOWNCAST(CDARARibbonButton, pButton);
    if (!split)
        return;
    const CRect part = split->GetSplitRect();
    if (part.IsRectEmpty())
        return;
    if (glass) {
        CDARADCPainter painter(*pDC);
        // A horizontal split puts the line along the top of the split part, a vertical one along
        // its left side.
        if (split->IsSplitHorizontal())
            painter.DrawPixelLine(part.left, part.top, part.right - 1, part.top, g.m_clrBarShadow);
        else
            painter.DrawPixelLine(part.left, part.top, part.left, part.bottom - 1, g.m_clrBarShadow);
        return;
    }
    // LineTo stops one pixel before its end point, so ending at part.right or part.bottom still
    // stays inside the split rectangle.
    CPen* old = pDC->SelectObject(&g.m_penBarShadow);
    pDC->MoveTo(part.left, part.top);
    if (split->IsSplitHorizontal())
        pDC->LineTo(part.right, part.top);
    else
        pDC->LineTo(part.left, part.bottom);
    pDC->SelectObject(old);
}

void CDARAVisualManager::OnDrawRibbonMenuCheckFrame(CDC* pDC, CDARABaseRibbonElement*, CRect rect)
{
    CDARAGlobals& g = DARAGlobals();
    pDC->FillRect(&rect, &g.m_brFace);
    pDC->Draw3dRect(&rect, g.m_clrHighlight, g.m_clrShadow);
}

COLORREF CDARAVisualManager::OnFillRibbonMainPanelButton(CDC* pDC, CDARARibbonButton* pButton)
{
    // Main panel buttons share the ordinary button fill, including its returned text colour, so a
    // change to OnFillRibbonButton shows in the main panel too.
    return OnFillRibbonButton(pDC, pButton);
}

void CDARAVisualManager::OnDrawRibbonMainPanelButtonBorder(CDC* pDC, CDARARibbonButton* pButton)
{
    OnDrawRibbonButtonBorder(pDC, pButton);
}

// Draws the frame's icon and title in the caption that the ribbon provides. rectText is a copy
// that is narrowed step by step: first past the icon, then to the centred title.
void CDARAVisualManager::OnDrawRibbonCaption(CDC* pDC, CDARARibbonBar* pBar, CRect rectCaption, CRect rectText)
{
    if (!pBar)
        return;
    CDARAGlobals& g = DARAGlobals();
    // Until the bar has a window there is no frame to ask, and the icon is then skipped and the
    // title stays empty.
    CWnd* frame = pBar->GetSafeHwnd() ? pBar->GetParent() : nullptr;
    const bool glass = CDARADCPainter::m_bIsDrawOnGlass != FALSE;
    if (frame && pBar->IsCaptionIconShown()) {
        BOOL destroy = FALSE;
        // GetWndIcon reports through the flag whether the icon handle must be destroyed by this
        // method. That happens after drawing, further down.
        HICON icon = CDARAGlobalUtils::GetWndIcon(frame, &destroy);
        if (icon) {
            const CSize size(::GetSystemMetrics(SM_CXSMICON), ::GetSystemMetrics(SM_CYSMICON));
            // Centres the icon vertically but never above the caption's top: a 24-pixel caption
            // puts a 16-pixel icon 4 pixels down, while for a 10-pixel one the offset of -3 is
            // raised to 0.
            const int y = std::max<LONG>(rectCaption.top, rectCaption.top + (rectCaption.Height() - size.cy) / 2);
            const CRect iconRect(rectCaption.left + 2, y, rectCaption.left + 2 + size.cx, y + size.cy);
            if (glass)
                g.DrawIconOnGlass(m_hThemeWindow, pDC, icon, iconRect);
            else
                ::DrawIconEx(pDC->GetSafeHdc(), iconRect.left, iconRect.top, icon, size.cx, size.cy, 0, nullptr,
                             DI_NORMAL);
            // Keeps a gap of 4 pixels after the icon. With the caption at 0 and a 16-pixel icon
            // from 2 to 18, the text starts at 22 or further right if it already did.
            rectText.left = std::max<LONG>(rectText.left, iconRect.right + 4);
            if (destroy)
                ::DestroyIcon(icon);
        }
    }
    CString title;
    if (frame)
        frame->GetWindowText(title);
    // The bold font must be in the DC before the extent is measured, or the centring would be
    // worked out from the wrong width.
    CFont* oldFont = pDC->SelectObject(&g.m_fontBold);
    const int oldMode = pDC->SetBkMode(TRANSPARENT);
    const CSize extent = pDC->GetTextExtent(title);
    // A title that fits is centred by narrowing the rectangle to its width: 300 pixels of room and
    // a 100-pixel title move the left edge by 100. A longer title keeps the whole rectangle and
    // ends in an ellipsis.
    if (extent.cx < rectText.Width()) {
        rectText.left += (rectText.Width() - extent.cx) / 2;
        rectText.right = rectText.left + extent.cx;
    }
    UINT format = DT_END_ELLIPSIS | DT_SINGLELINE | DT_VCENTER;
    // A mirrored frame gets right-to-left reading order and right alignment, so a title too long
    // to be centred is anchored at the right.
    if (frame && (frame->GetExStyle() & WS_EX_LAYOUTRTL))
        format |= DT_RTLREADING | DT_RIGHT;
    // Glass needs the glowing text routine, and -1 passes no explicit colour. The ordinary path
    // paints in black and then restores the DC's colour.
    if (glass) {
        DrawTextOnGlass(pDC, title, rectText, format, 10, (COLORREF)-1);
    } else {
        const COLORREF old = pDC->SetTextColor(RGB(0, 0, 0));
        pDC->DrawText(title, &rectText, format);
        pDC->SetTextColor(old);
    }
    pDC->SetBkMode(oldMode);
    pDC->SelectObject(oldFont);
}

COLORREF CDARAVisualManager::GetRibbonDisabledTextColor(BOOL bDisabled)
{
    // An enabled element gets -1, meaning no special colour. The grey itself comes from the
    // toolbar's setting, so ribbon and toolbars look alike when disabled.
    return bDisabled ? GetToolbarDisabledTextColor() : (COLORREF)-1;
}

void CDARAVisualManager::OnDrawRibbonCaptionButton(CDC* pDC, CDARARibbonCaptionButton* pButton)
{
    if (!pButton)
        return;
    OnFillRibbonButton(pDC, pButton);
    // The button's ID is a system command that picks the glyph. An unknown ID keeps -1 and gives a
    // button with its fill and border but no picture.
    int glyph = -1;
    switch (pButton->GetID()) {
    case SC_MINIMIZE: glyph = 3; break;
    case SC_CLOSE: glyph = 5; break;
    case SC_MAXIMIZE: glyph = 6; break;
    case SC_RESTORE: glyph = 4; break;
    default: break;
    }
    if (glyph >= 0)
        CDARAMenuGlyphs::DrawGlyphCentred(pDC, glyph, pButton->GetRect(),
                                          pButton->IsDisabled() ? CDARAMenuGlyphs::kGray : CDARAMenuGlyphs::kNormal,
                                          CSize(0, 0));
    OnDrawRibbonButtonBorder(pDC, pButton);
}

void CDARAVisualManager::OnDrawDefaultRibbonImage(CDC* pDC, CRect rectImage, BOOL bIsDisabled, BOOL, BOOL)
{
    CDARAGlobals& g = DARAGlobals();
    const CPoint c = rectImage.CenterPoint();
    // The right and bottom bounds are exclusive, so the extra pixel there makes the circle 11
    // pixels across with the centre pixel in the middle.
    const CRect circle(c.x - 5, c.y - 5, c.x + 6, c.y + 6);
    // Few colours, high contrast and Windows 9x get a plain GDI circle in a pure colour. The other
    // case below uses the painter, with softer colours and a border.
    if (LowColourOrHighContrast() || g.m_bIsWin9x) {
        CBrush brush(bIsDisabled ? g.m_clrGrayText : RGB(0, 127, 0));
        CBrush* oldBrush = pDC->SelectObject(&brush);
        // The null pen suppresses the outline. It is a stock object, so it is put aside again but
        // not deleted.
        HGDIOBJ oldPen = ::SelectObject(pDC->GetSafeHdc(), ::GetStockObject(NULL_PEN));
        pDC->Ellipse(&circle);
        ::SelectObject(pDC->GetSafeHdc(), oldPen);
        // The local brush must leave the DC before it goes out of scope.
        pDC->SelectObject(oldBrush);
        return;
    }
    CDARADCPainter(*pDC).DrawEllipse(circle, bIsDisabled ? g.m_clrGrayText : RGB(160, 208, 128),
                                     bIsDisabled ? g.m_clrShadow : RGB(71, 117, 44));
}

void CDARAVisualManager::OnDrawRibbonMainPanelFrame(CDC* pDC, CObject*, CRect rect)
{
    CDARAGlobals& g = DARAGlobals();
    VisualManagerRibbonFrame(pDC, rect, g.m_clrBarShadow);
    // The light frame goes one pixel outside the dark one, so this draws beyond the rectangle
    // passed in. The caller's clipping has to allow for that pixel.
    rect.InflateRect(1, 1);
    VisualManagerRibbonFrame(pDC, rect, g.m_clrBarHighlight);
}

void CDARAVisualManager::OnFillRibbonMainPanelArea(CDC* pDC, CObject*, CRect rect)
{
    pDC->FillRect(&rect, &DARAGlobals().m_brWindow);
}

void CDARAVisualManager::OnFillRibbonRecentFilesList(CDC* pDC, CObject*, CRect rect)
{
    CDARAGlobals& g = DARAGlobals();
    pDC->FillRect(&rect, &g.m_brFace);
    // At two pixels wide the sunken frame collapses into a dark column beside a light one, giving
    // an etched line along the list's left edge.
    CRect strip(rect.left, rect.top, rect.left + 2, rect.bottom);
    pDC->Draw3dRect(&strip, g.m_clrShadow, g.m_clrHighlight);
}

void CDARAVisualManager::OnDrawRibbonPaletteIcon(CDC* pDC, CDARABaseRibbonElement* pIcon)
{
    OnFillRibbonButton(pDC, pIcon);
    OnDrawRibbonButtonBorder(pDC, pIcon);
}

void CDARAVisualManager::OnDrawRibbonPaletteBorder(CDC* pDC, CObject*, CRect rect)
{
    VisualManagerRibbonFrame(pDC, rect, DARAGlobals().m_clrBarShadow);
}

// Turns a category's colour index into a colour. Indices 1 to 7 pick a table entry and everything
// else, including 0, returns -1, which callers must test for before painting. Index 2 gives
// RGB(239, 189, 55), or RGB(255, 128, 0) when LowColourOrHighContrast is true.
COLORREF CDARAVisualManager::GetRibbonCategoryColor(int nColorIndex)
{
    static const COLORREF low[7] = {RGB(255, 0, 0),   RGB(255, 128, 0), RGB(255, 255, 0), RGB(0, 255, 0),
                                    RGB(0, 0, 255),   RGB(0, 0, 128),   RGB(255, 0, 255)};
    static const COLORREF deep[7] = {RGB(255, 160, 160), RGB(239, 189, 55),  RGB(253, 229, 27), RGB(113, 190, 89),
                                     RGB(128, 181, 196), RGB(114, 163, 224), RGB(214, 178, 209)};
    if (nColorIndex < 1 || nColorIndex > 7)
        return (COLORREF)-1;
    return LowColourOrHighContrast() ? low[nColorIndex - 1] : deep[nColorIndex - 1];
}

COLORREF CDARAVisualManager::OnDrawRibbonCategoryCaption(CDC* pDC, CDARARibbonContextCaption* pCaption)
{
    CDARAGlobals& g = DARAGlobals();
    if (!pCaption)
        return g.m_clrBarText;
    const COLORREF clr = GetRibbonCategoryColor((int)pCaption->m_Color);
    // A category without a colour leaves the caption background untouched, and the text colour is
    // the same either way.
    if (clr != (COLORREF)-1) {
        CRect rect = pCaption->GetRect();
        if (CDARADCPainter::m_bIsDrawOnGlass) {
            // On glass the coloured area gives up one pixel at the top and the bottom.
            rect.DeflateRect(0, 1);
            CDARADCPainter(*pDC).DrawPixelRect(rect, clr, (COLORREF)-1);
        } else {
            pDC->FillSolidRect(&rect, clr);
        }
    }
    return g.m_clrBarText;
}

COLORREF CDARAVisualManager::OnDrawRibbonElementBorder(CDC* pDC, int, CDARABaseRibbonElement* pElement)
{
    // Nothing is drawn unless the element is highlighted, so a pressed element without highlight
    // has no edge. Once highlighted, pressing swaps the two colours and the edge turns from raised
    // to sunken.
    if (pElement && pElement->IsHighlighted()) {
        CDARAGlobals& g = DARAGlobals();
        CRect rect = pElement->GetRect();
        rect.DeflateRect(1, 1);
        if (pElement->IsPressed())
            pDC->Draw3dRect(&rect, g.m_clrBarShadow, g.m_clrBarHighlight);
        else
            pDC->Draw3dRect(&rect, g.m_clrBarHighlight, g.m_clrBarShadow);
    }
    return (COLORREF)-1;
}

void CDARAVisualManager::OnDrawRibbonSliderZoomButton(CDC* pDC, CObject*, CRect rect, BOOL bIsZoomOut,
                                                      BOOL bIsHighlighted, BOOL bIsPressed, BOOL bIsDisabled)
{
    CDARAGlobals& g = DARAGlobals();
    const CPoint c = rect.CenterPoint();
    // The exclusive right and bottom bounds make the circle 15 pixels across, centred on the
    // middle pixel.
    const CRect circle(c.x - 7, c.y - 7, c.x + 8, c.y + 8);
    // Disabled outranks highlighted for the fill. The border depends on pressing alone and also
    // colours the sign inside.
    const COLORREF fill = bIsDisabled ? g.m_clrBarFace : bIsHighlighted ? g.m_clrBarShadow : g.m_clrBarHighlight;
    const COLORREF border = bIsPressed ? g.m_clrBarShadow : g.m_clrBarDarkShadow;
    CDARADCPainter painter(*pDC);
    painter.DrawEllipse(circle, fill, border);
    if (CDARADCPainter::m_bIsDrawOnGlass) {
        painter.DrawPixelLine(c.x - 3, c.y, c.x + 4, c.y, border);
        if (!bIsZoomOut)
            painter.DrawPixelLine(c.x, c.y - 3, c.x, c.y + 4, border);
        return;
    }
    CPen pen(PS_SOLID, 1, border);
    CPen* old = pDC->SelectObject(&pen);
    pDC->MoveTo(c.x - 3, c.y);
    // The end point is not painted, so the bar runs from c.x - 3 to c.x + 3: seven pixels, evenly
    // placed around the centre. The upright bar below is built the same way and is added just for
    // zooming in.
    pDC->LineTo(c.x + 4, c.y);
    if (!bIsZoomOut) {
        pDC->MoveTo(c.x, c.y - 3);
        pDC->LineTo(c.x, c.y + 4);
    }
    pDC->SelectObject(old);
}

void CDARAVisualManager::OnDrawRibbonSliderChannel(CDC* pDC, CDARARibbonSlider* pSlider, CRect rect)
{
    // The channel shares the ordinary slider's drawing. A null slider counts as horizontal, and
    // the painter's static flag says whether the target is glass.
    const BOOL vert = pSlider && pSlider->IsVert();
    OnDrawSliderChannel(pDC, nullptr, vert, rect, CDARADCPainter::m_bIsDrawOnGlass);
}

void CDARAVisualManager::OnDrawRibbonSliderThumb(CDC* pDC, CDARARibbonSlider* pSlider, CRect rect,
                                                 BOOL bIsHighlighted, BOOL bIsPressed, BOOL bIsDisabled)
{
    const DWORD style = pSlider ? pSlider->m_dwStyle : 0;
    const BOOL vert = pSlider && pSlider->IsVert();
    // Turns two style bits into the sides the thumb points to. Bit 8 means both sides whatever bit
    // 4 says, bit 4 alone means left or top, and neither bit means right or bottom. So style 0
    // gives (false, true), 4 gives (true, false) and 12 gives (true, true).
    OnDrawSliderThumb(pDC, nullptr, rect, bIsHighlighted, bIsPressed, bIsDisabled, vert,
                      (style & 8) || (style & 4), (style & 8) || !(style & 4), CDARADCPainter::m_bIsDrawOnGlass);
}

void CDARAVisualManager::OnDrawProgressBar(CDC* pDC, CObject*, CRect rectProgress, CRect rectChunk, BOOL)
{
    CDARAGlobals& g = DARAGlobals();
    if (CDARADCPainter::m_bIsDrawOnGlass) {
        CDARADCPainter painter(*pDC);
        // The filled part goes first and the frame second, so the frame stays whole even where the
        // two overlap. An empty chunk, meaning no progress yet, is skipped.
        if (!rectChunk.IsRectEmpty())
            painter.DrawPixelRect(rectChunk, g.m_clrSelection, (COLORREF)-1);
        painter.DrawPixelRect(rectProgress, (COLORREF)-1, g.m_clrBarShadow);
        return;
    }
    if (!rectChunk.IsRectEmpty())
        pDC->FillRect(&rectChunk, &g.m_brSelection);
    pDC->Draw3dRect(&rectProgress, g.m_clrBarShadow, g.m_clrBarHighlight);
}

void CDARAVisualManager::OnFillRibbonMenuFrame(CDC* pDC, int, CRect rect)
{
    pDC->FillRect(&rect, &DARAGlobals().m_brBarFace);
}

void CDARAVisualManager::OnFillRibbonQATPopup(CDC* pDC, CObject*, CRect rect)
{
    pDC->FillRect(&rect, &DARAGlobals().m_brFace);
}

int CDARAVisualManager::GetRibbonPopupBorderSize(const CDARAPopupMenu* pPopup) const
{
    // The qualified call uses CDARAPopupMenu's own GetBorderSize even if the popup's class
    // overrides it. A null popup has no border.
    return pPopup ? pPopup->CDARAPopupMenu::GetBorderSize() : 0;
}

void CDARAVisualManager::OnDrawRibbonSeparator(CDC* pDC, CObject*, CRect rect)
{
    CDARAGlobals& g = DARAGlobals();
    // On glass the separator is outlined in a single colour. Elsewhere it is a sunken frame, which
    // at a width of two pixels becomes a dark line beside a light one.
    if (CDARADCPainter::m_bIsDrawOnGlass)
        CDARADCPainter(*pDC).DrawPixelRect(rect, (COLORREF)-1, g.m_clrShadow);
    else
        pDC->Draw3dRect(&rect, g.m_clrBarShadow, g.m_clrBarHighlight);
}

void CDARAVisualManager::OnDrawRibbonDefaultPaneButtonIndicator(CDC* pDC, CDARARibbonButton*, CRect rect, BOOL,
                                                                BOOL)
{
    const CDARAGlobals& g = DARAGlobals();
    const CSize glyph = CDARAMenuGlyphs::GetGlyphSize();
    // The arrow's box is as wide as the glyph plus 4 pixels and sits at the right end over the
    // full height.
    CRect box(rect.right - glyph.cx - 4, rect.top, rect.right, rect.bottom);
    // Trims the box when the button is narrower than that: a 10-pixel rectangle from 0 and a
    // 9-pixel glyph would start at -3, and this brings it back to 0. An empty result leaves
    // nothing to draw.
    box.IntersectRect(&box, &rect);
    if (box.IsRectEmpty())
        return;
    // FillRect takes a non-const brush pointer, while the globals are held here by const
    // reference. The brush is only painted with, not changed.
    pDC->FillRect(&box, const_cast<CBrush*>(&g.m_brBarFace));
    pDC->Draw3dRect(&box, g.m_clrBarShadow, g.m_clrBarShadow);
    CRect shadow = box;
    // The light copy is moved straight down here, not diagonally as in the gallery button.
    shadow.OffsetRect(0, 1);
    CDARAMenuGlyphs::DrawGlyphCentred(pDC, CDARAMenuGlyphs::kArrowDown, shadow, CDARAMenuGlyphs::kWhite, CSize(0, 0));
    CDARAMenuGlyphs::DrawGlyphCentred(pDC, CDARAMenuGlyphs::kArrowDown, box, CDARAMenuGlyphs::kNormal, CSize(0, 0));
}

void CDARAVisualManager::OnDrawRibbonKeyTip(CDC* pDC, CDARABaseRibbonElement* pElement, CRect rect, CString str)
{
    // The system tooltip text colour is the starting value for both text and border, and it stays
    // in use when no theme colours can be fetched.
    COLORREF text = ::GetSysColor(COLOR_INFOTEXT), border = text;
    if (m_pfnDrawThemeBackground && m_hThemeToolTip) {
        // The themed background is drawn two pixels larger on each side than the rectangle used
        // for the text and the final frame, so it extends past the area passed in.
        CRect grown = rect;
        grown.InflateRect(2, 2);
        m_pfnDrawThemeBackground(m_hThemeToolTip, pDC->GetSafeHdc(), 1, 0, &grown, nullptr);
        if (m_pfnGetThemeColor) {
            m_pfnGetThemeColor(m_hThemeToolTip, 1, 0, 3803, &text);
            m_pfnGetThemeColor(m_hThemeToolTip, 1, 0, 3804, &border);
        }
    } else {
        ::FillRect(pDC->GetSafeHdc(), &rect, ::GetSysColorBrush(COLOR_INFOBK));
    }
    // The string is passed by value, so making it upper case leaves the caller's key text as it
    // was.
    str.MakeUpper();
    const COLORREF old =
        pDC->SetTextColor((pElement && pElement->IsDisabled()) ? DARAGlobals().m_clrGrayText : text);
    const int oldMode = pDC->SetBkMode(TRANSPARENT);
    pDC->DrawText(str, &rect, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    pDC->SetBkMode(oldMode);
    pDC->SetTextColor(old);
    VisualManagerRibbonFrame(pDC, rect, border);
}

void CDARAVisualManager::OnDrawRibbonCheckMark(CDC* pDC, int, CRect rect, BOOL, BOOL)
{
    // Check and radio marks are drawn twice for an embossed look, the white copy one pixel down
    // and right and the normal glyph over it. The flags passed in make no difference here.
    CRect shifted = rect;
    shifted.OffsetRect(1, 1);
    CDARAMenuGlyphs::DrawGlyphCentred(pDC, 2, shifted, CDARAMenuGlyphs::kWhite, CSize(0, 0));
    CDARAMenuGlyphs::DrawGlyphCentred(pDC, 2, rect, CDARAMenuGlyphs::kNormal, CSize(0, 0));
}

void CDARAVisualManager::OnDrawRibbonRadioMark(CDC* pDC, int, CRect rect, BOOL, BOOL)
{
    CRect shifted = rect;
    shifted.OffsetRect(1, 1);
    CDARAMenuGlyphs::DrawGlyphCentred(pDC, 12, shifted, CDARAMenuGlyphs::kWhite, CSize(0, 0));
    CDARAMenuGlyphs::DrawGlyphCentred(pDC, 12, rect, CDARAMenuGlyphs::kNormal, CSize(0, 0));
}

COLORREF CDARAVisualManager::GetRibbonHyperlinkTextColor(CDARABaseRibbonElement* pHyperLink)
{
    CDARAGlobals& g = DARAGlobals();
    // Disabled is tested first, so a disabled link keeps its grey even while the mouse is over it.
    // A null element gets the normal link colour.
    if (pHyperLink && pHyperLink->IsDisabled())
        return GetToolbarDisabledTextColor();
    return (pHyperLink && pHyperLink->IsHighlighted()) ? g.m_clrLinkTextHot : g.m_clrLinkText;
}

COLORREF CDARAVisualManager::GetRibbonBarTextColor(int) const { return DARAGlobals().m_clrBarText; }

void CDARAVisualManager::OnDrawRibbonColorPaletteBox(CDC* pDC, CDARARibbonColorButton*, CDARARibbonPaletteIcon*,
                                                     COLORREF color, CRect rect,
                                                     BOOL bDrawTopEdge, BOOL bDrawBottomEdge, BOOL bIsHighlighted,
                                                     BOOL bIsChecked, BOOL)
{
    CDARAGlobals& g = DARAGlobals();
    // The colour area leaves one pixel free at each side for the edge lines. When highlighted or
    // checked it shrinks to two pixels on every side, so the dither pattern shows around it.
    CRect inner = rect;
    inner.DeflateRect(1, 0);
    if (bIsHighlighted || bIsChecked) {
        CDARAImageStrip::FillDitheredRect(pDC, rect);
        inner.DeflateRect(1, 2);
    }
    // A cell whose colour is -1 is left unfilled and still gets its edges.
    if (color != (COLORREF)-1)
        pDC->FillSolidRect(&inner, color);
    // The side lines are drawn in every case, but top and bottom only when asked for. Boxes
    // stacked in a column can thus omit the lines between them and look like one strip.
    if (bDrawTopEdge && bDrawBottomEdge) {
        VisualManagerRibbonFrame(pDC, rect, g.m_clrShadow);
    } else {
        pDC->FillSolidRect(rect.left, rect.top, 1, rect.Height(), g.m_clrShadow);
        pDC->FillSolidRect(rect.right - 1, rect.top, 1, rect.Height(), g.m_clrShadow);
        if (bDrawTopEdge)
            pDC->FillSolidRect(rect.left, rect.top, rect.Width(), 1, g.m_clrShadow);
        if (bDrawBottomEdge)
            pDC->FillSolidRect(rect.left, rect.bottom - 1, rect.Width(), 1, g.m_clrShadow);
    }
    // Drawn last, over the grey edge lines. Highlight wins over checked, so a cell in both states
    // looks raised.
    if (bIsHighlighted)
        pDC->Draw3dRect(&rect, g.m_clrBarHighlight, g.m_clrBarShadow);
    else if (bIsChecked)
        pDC->Draw3dRect(&rect, g.m_clrBarShadow, g.m_clrBarHighlight);
}

BOOL CDARAVisualManager::DrawTextOnGlass(CDC* pDC, CString strText, CRect rect, DWORD dwFlags, int nGlowSize,
                                         COLORREF clrText)
{
    // Sets the DC's text colour to black for the duration of the call and restores it after, while
    // clrText is handed on separately. The result is passed back unchanged.
    const COLORREF old = pDC->SetTextColor(RGB(0, 0, 0));
    const BOOL result =
        DARAGlobals().DrawTextOnGlass(m_hThemeButton, pDC, 0, 0, strText, rect, dwFlags, nGlowSize, clrText);
    pDC->SetTextColor(old);
    return result;
}

BOOL CDARAVisualManager::GetToolTipParams(DWORD* pParams, UINT)
{
    if (!pParams)
        return FALSE;
    // The caller's buffer must have room for 13 DWORDs, since the whole table is copied without a
    // size being passed. The same values serve every tooltip type.
    const DWORD values[13] = {0, 1, 1, 200, 0, 1, (DWORD)-1, (DWORD)-1, (DWORD)-1, (DWORD)-1, (DWORD)-1, 0, 0};
    memcpy(pParams, values, sizeof(values));
    return TRUE;
}

void CDARAVisualManager::OnFillToolTip(CDC* pDC, CWnd*, CRect rect, COLORREF& clrText, COLORREF& clrLine)
{
    if (m_pfnDrawThemeBackground && m_hThemeToolTip) {
        m_pfnDrawThemeBackground(m_hThemeToolTip, pDC->GetSafeHdc(), 1, 0, &rect, nullptr);
        // The output colours are written just in the themed case. Without a theme the caller's own
        // values remain, so it should set both before calling.
        if (m_pfnGetThemeColor) {
            m_pfnGetThemeColor(m_hThemeToolTip, 1, 0, 3803, &clrText);
            m_pfnGetThemeColor(m_hThemeToolTip, 1, 0, 3807, &clrLine);
        }
        return;
    }
    ::FillRect(pDC->GetSafeHdc(), &rect, ::GetSysColorBrush(COLOR_INFOBK));
}

COLORREF CDARAVisualManager::GetLinkColor(int, BOOL bHot) const
{
    CDARAGlobals& g = DARAGlobals();
    return bHot ? g.m_clrLinkTextHot : g.m_clrLinkText;
}

// Draws the frame with its top edge running through the middle of the title. The title's area is
// clipped out while the frame is drawn, and the title is painted there afterwards.
void CDARAVisualManager::OnDrawGroupBox(CDC* pDC, CDARAGroup* pGroup, CRect rect, const CString& strName)
{
    CDARAGlobals& g = DARAGlobals();
    // An empty name is measured as "A" so that the frame's top edge sits at the same height as in
    // a box with a title.
    const CSize extent = pDC->GetTextExtent(strName.IsEmpty() ? CString(L"A") : strName);
    const int half = extent.cy / 2;
    CRect frame = rect;
    frame.top += half;
    const int textWidth = strName.IsEmpty() ? 0 : extent.cx;
    // The title area is wider than the text by one text height, which centring splits between the
    // sides. Text 50 wide and 16 high gets a 66-pixel gap with 8 pixels free at each end, starting
    // 8 pixels in from the box's left.
    CRect textRect(rect.left + half, rect.top, rect.left + half + textWidth + extent.cy, rect.top + extent.cy);
    if (!strName.IsEmpty())
        pDC->ExcludeClipRect(&textRect);
    const bool aero = pGroup && pGroup->m_bOnGlass;
    // A box on glass skips the theme and gets a painted outline instead, as does any box when the
    // theme is unavailable.
    if (m_pfnDrawThemeBackground && m_hThemeButton && !aero) {
        // A missing group object or one without a window counts as enabled, as IsWindowEnabled can
        // be asked only of a real window.
        const BOOL enabled = !pGroup || !pGroup->GetSafeHwnd() || pGroup->IsWindowEnabled();
        m_pfnDrawThemeBackground(m_hThemeButton, pDC->GetSafeHdc(), 4, enabled ? 1 : 2, &frame, nullptr);
    } else {
        CDARADCPainter(*pDC).DrawPixelRect(frame, (COLORREF)-1, g.m_clrBarDarkShadow);
    }
    ::SelectClipRgn(pDC->GetSafeHdc(), nullptr);
    // The clip has to be lifted before this point because the title goes into the very rectangle
    // that was excluded.
    if (strName.IsEmpty())
        return;
    const UINT format = DT_NOCLIP | DT_SINGLELINE | DT_VCENTER | DT_CENTER;
    if (aero) {
        DrawTextOnGlass(pDC, strName, textRect, format, 10, g.m_clrBarText);
    } else {
        const int oldMode = pDC->SetBkMode(TRANSPARENT);
        pDC->DrawText(strName, &textRect, format);
        pDC->SetBkMode(oldMode);
    }
}

void CDARAVisualManager::OnDrawSliderChannel(CDC* pDC, CWnd*, BOOL bVert, CRect rect, BOOL bDrawOnGlass)
{
    CDARAGlobals& g = DARAGlobals();
    // A channel thinner than 3 pixels is widened by one across its short side, so 2 becomes 3 and
    // leaves a middle row or column between the two edges.
    if (bVert ? rect.Width() < 3 : rect.Height() < 3) {
        if (bVert)
            rect.right++;
        else
            rect.bottom++;
    }
    // The theme is passed over in low colour and high contrast modes, where the user's own colours
    // should apply. The channel and the thumb use the same test, so they never mix styles.
    if (m_hThemeTrackBar && m_pfnDrawThemeBackground && !LowColourOrHighContrast()) {
        m_pfnDrawThemeBackground(m_hThemeTrackBar, pDC->GetSafeHdc(), bVert ? 2 : 1, 1, &rect, nullptr);
        return;
    }
    if (bDrawOnGlass)
        CDARADCPainter(*pDC).DrawPixelRect(rect, (COLORREF)-1, g.m_clrBarShadow);
    else
        pDC->Draw3dRect(&rect, g.m_clrBarShadow, g.m_clrBarHighlight);
}

void CDARAVisualManager::OnDrawSliderThumb(CDC* pDC, CWnd*, CRect rect, BOOL bIsHighlighted, BOOL bIsPressed,
                                           BOOL bIsDisabled, BOOL bVert, BOOL bLeftTop, BOOL bRightBottom, BOOL)
{
    CDARAGlobals& g = DARAGlobals();
    if (m_hThemeTrackBar && m_pfnDrawThemeBackground && !LowColourOrHighContrast()) {
        int part;
        // The part number combines the thumb's direction with the orientation. With both sides set
        // the thumb is the symmetrical one, and with neither set it falls into the last branch,
        // the same as right or bottom alone.
        if (bLeftTop && bRightBottom)
            part = bVert ? 6 : 3;
        else if (bLeftTop)
            part = bVert ? 7 : 5;
        else
            part = bVert ? 8 : 4;
        // Disabled outranks pressed, and pressed outranks highlighted, so a thumb in several
        // states shows the strongest one.
        const int state = bIsDisabled ? 5 : bIsPressed ? 3 : bIsHighlighted ? 2 : 1;
        m_pfnDrawThemeBackground(m_hThemeTrackBar, pDC->GetSafeHdc(), part, state, &rect, nullptr);
        return;
    }
    COLORREF border = g.m_clrBarDarkShadow;
    COLORREF fill = (bIsPressed || bIsHighlighted) ? g.m_clrBarHighlight : g.m_clrBarFace;
    // Overrides both colours chosen above, so a disabled thumb shows no reaction to the mouse.
    if (bIsDisabled) {
        border = g.m_clrBarShadow;
        fill = g.m_clrBarFace;
    }
    const CPoint c = rect.CenterPoint();
    if (bVert) {
        // Without a theme the thumb is a plain rectangle whose long side is derived from its short
        // one. At 12 pixels high, h becomes 10 and the thumb extends 10 pixels to each side of the
        // centre, 20 in all. The horizontal case does the same with width and height exchanged.
        rect.DeflateRect(2, 1);
        const int h = rect.Height();
        rect.left = c.x - h;
        rect.right = c.x + h;
    } else {
        rect.DeflateRect(1, 2);
        const int w = rect.Width();
        rect.top = c.y - w;
        rect.bottom = c.y + w;
    }
    CDARADCPainter(*pDC).DrawPixelRect(rect, fill, border);
}

// The height follows the glyph size, with 6 spare pixels so that the arrow does not touch the
// edges.
int CDARAVisualManager::GetMenuArrowAreaHeight(int, int) { return CDARAMenuGlyphs::GetGlyphSize().cy + 6; }

void CDARAVisualManager::OnDrawShowAllMenuItems(CDC* pDC, CRect rect, int)
{
    CDARAMenuGlyphs::DrawGlyphCentred(pDC, 8, rect, 0, CSize(0, 0));
}

// ---- plain defaults for the ribbon's newer drawing operations ----

// The tab row is set off from what lies above it by the ribbon's line along
// its top edge.
COLORREF CDARAVisualManager::OnDrawRibbonTabsFrame(CDC* pDC, CDARARibbonBar*, CRect rectTabs)
{
    // The two zeros fill parameters that OnDrawRibbonLine ignores, and its -1 result is passed on,
    // so the row imposes no text colour.
    return OnDrawRibbonLine(pDC, 0, rectTabs.left, rectTabs.top, rectTabs.right, 0);
}

// Returns "no colour" whatever the flag says.
COLORREF CDARAVisualManager::GetRibbonQATTextColor(BOOL) { return (COLORREF)-1; }

// Deliberately paints nothing, so a label adds no background to what is already there.
void CDARAVisualManager::OnDrawRibbonLabel(CDC*, CDARABaseRibbonElement*, CRect) {}

void CDARAVisualManager::OnDrawRibbonQATSeparator(CDC* pDC, CObject* pSeparator, CRect rect)
{
    // Shares the ordinary ribbon separator, including its separate look on glass.
    OnDrawRibbonSeparator(pDC, pSeparator, rect);
}

COLORREF CDARAVisualManager::OnDrawRibbonButtonsGroup(CDC*, CDARARibbonButtonsGroup*, CRect) { return (COLORREF)-1; }

// The bar's own background shows through a status-bar pane: only a pane that
// is hot or pressed is drawn as a button.
void CDARAVisualManager::OnDrawRibbonCheckBoxOnList(CDC* pDC, CDARABaseRibbonElement* pElement, CRect rect, BOOL,
                                                    BOOL bHighlighted)
{
    // The mark's state comes from the element, with null counting as unchecked, while the
    // highlight comes from the caller's list.
    OnDrawCheckBoxEx(pDC, rect, pElement && pElement->IsChecked() ? 1 : 0, bHighlighted, FALSE, TRUE);
}

void CDARAVisualManager::OnDrawRibbonRadioButtonOnList(CDC* pDC, CDARABaseRibbonElement* pElement, CRect rect, BOOL,
                                                       BOOL bHighlighted)
{
    OnDrawRadioButtonEx(pDC, rect, pElement && pElement->IsChecked(), bHighlighted, FALSE, TRUE);
}

COLORREF CDARAVisualManager::OnDrawRibbonStatusBarPane(CDC* pDC, CObject*, CDARABaseRibbonElement* pPane)
{
    if (!pPane || !(pPane->IsHighlighted() || pPane->IsPressed()))
        return (COLORREF)-1;
    // Fill before border, as for ordinary buttons. The text colour is whatever the fill returns,
    // which is -1 unless it painted a selection bar.
    const COLORREF text = OnFillRibbonButton(pDC, pPane);
    OnDrawRibbonButtonBorder(pDC, pPane);
    return text;
}
