// The 2003 look's tab controls (gradient tab areas, tinted tab fills, the
// window-coloured active tab) and task panes (gradient backgrounds, group
// captions with a rounded top-left corner, gradient group areas).
#include "officeui/visualmanagers/DARAVisualManager2003.h"

#include "officeui/controls/DARAButton.h"
#include "officeui/controls/DARATabWnd.h"
#include "officeui/foundation/DARADCPainter.h"
#include "officeui/foundation/DARAGlobals.h"
#include "officeui/foundation/DARAMenuGlyphs.h"
#include "officeui/foundation/DARAVisualManagerDraw.h"
#include "officeui/frames/DARABaseTabWnd.h"
#include "officeui/frames/DARATasksPane.h"

#include <algorithm>

namespace {

void VisualManager2003TabsFillVertical(CDC* pDC, const CRect& rect, COLORREF clrTop, COLORREF clrBottom)
{
    // The bottom colour is the first of the two arguments, the reverse of this helper's own order.
    CDARADCPainter(*pDC).FillLinearGradient(rect, clrBottom, clrTop, TRUE);
}

COLORREF VisualManager2003TabsScale(COLORREF clr, int percent)
{
    return CDARADCPainter::ScaleColor(clr, percent);
}

bool InDialog(const CDARABaseTabWnd* pTabWnd)
{
    // A null window counts as not being in a dialog, so callers may ask before they have checked
    // the pointer themselves.
    return pTabWnd && pTabWnd->IsDialogControl();
}

using DARADraw::IsTabStyle5;
bool IsNotebook(const CDARABaseTabWnd* pTabWnd) { return DARADraw::IsTabStyle4(pTabWnd); }


} // namespace

// ---- tabs ----

void CDARAVisualManager2003::OnEraseTabsArea(CDC* pDC, CRect rect, const CDARABaseTabWnd* pTabWnd)
{
    if (!pTabWnd || pTabWnd->IsFlatTab() || IsClassic()) {
        CDARAVisualManagerXP::OnEraseTabsArea(pDC, rect, pTabWnd);
        return;
    }
    // In a dialog the strip has to match what surrounds it: the dialog's own background when the
    // control follows the visual manager, else the plain face colour.
    if (InDialog(pTabWnd)) {
        if (pTabWnd->m_bVisualManagerStyle)
            OnFillDialog(pDC, pTabWnd->GetParent(), rect);
        else
            pDC->FillRect(&rect, &DARAGlobals().m_brFace);
        return;
    }
    // The light end is towards the pages.
    if (pTabWnd->IsTabsOnTop())
        VisualManager2003TabsFillVertical(pDC, rect, m_clrToolBarGradientDark, m_clrToolBarGradientLight);
    else
        VisualManager2003TabsFillVertical(pDC, rect, m_clrToolBarGradientLight, m_clrToolBarGradientDark);
}

// Picks a base colour, then fills with a gradient from it to a lighter shade. The caller's brush
// is used only when the call is passed on to the base class.
void CDARAVisualManager2003::OnFillTab(CDC* pDC, CRect rectFill, CBrush* pbrFill, int iTab, BOOL bIsActive,
                                       const CDARABaseTabWnd* pTabWnd)
{
    if (!pTabWnd || pTabWnd->IsFlatTab() || IsClassic() || InDialog(pTabWnd)) {
        CDARAVisualManagerXP::OnFillTab(pDC, rectFill, pbrFill, iTab, bIsActive, pTabWnd);
        return;
    }
    const COLORREF window = DARAGlobals().m_clrWindow;
    COLORREF base = VisualManager2003TabsScale(m_clrBarGradientDark, 105);
    const COLORREF own = pTabWnd->GetTabBkColor(iTab);
    // A tab with a colour of its own keeps the gradient whether active or not. The window colour
    // is the exception: it goes to the last branch, where an active tab is filled flat.
    if (own != (COLORREF)-1 && own != window) {
        base = own;
    } else if (own == (COLORREF)-1 && !IsTabStyle5(pTabWnd) && !pTabWnd->IsLeftRightRounded()) {
        // Inactive tabs show the tab area behind them.
        if (!bIsActive)
            return;
    } else {
        // Reached with the window colour as the tab's own, or with no own colour in style 5 or
        // with rounded sides. An active tab then becomes plain window colour, and an inactive one
        // goes on to the gradient.
        if (own != (COLORREF)-1)
            base = own;
        if (bIsActive) {
            pDC->FillRect(&rectFill, &DARAGlobals().m_brWindow);
            return;
        }
    }
    // The light end is away from the pages, the opposite of the tab area, so the tab's base colour
    // is the one that meets the page.
    const COLORREF light = VisualManager2003TabsScale(base, 120);
    if (pTabWnd->IsTabsOnTop())
        VisualManager2003TabsFillVertical(pDC, rectFill, light, base);
    else
        VisualManager2003TabsFillVertical(pDC, rectFill, base, light);
}

void CDARAVisualManager2003::OnDrawTabsButtonBorder(CDC* pDC, CRect& rect, CDARAButton* pButton, UINT,
                                                    const CDARABaseTabWnd*)
{
    // A button at rest gets no border at all, as the base class is not called either.
    if (pButton && (pButton->m_bPushed || pButton->m_bHighlighted))
        CDARADCPainter(*pDC).DrawPixelRect(rect, (COLORREF)-1, m_clrMenuItemBorder);
}

void CDARAVisualManager2003::GetTabFrameColors(const CDARABaseTabWnd* pTabWnd, COLORREF& clrDark, COLORREF& clrBlack,
                                               COLORREF& clrHighlight, COLORREF& clrFace, COLORREF& clrDarkShadow,
                                               COLORREF& clrLight, CBrush*& pbrFace, CBrush*& pbrBlack)
{
    // The base class goes first so that every output has a value on the early return. The two
    // brushes are not touched afterwards, so they stay as that call left them.
    CDARAVisualManagerXP::GetTabFrameColors(pTabWnd, clrDark, clrBlack, clrHighlight, clrFace, clrDarkShadow,
                                            clrLight, pbrFace, pbrBlack);
    if (!pTabWnd || IsClassic() || !m_bIsStandardWinXPTheme || IsNotebook(pTabWnd) || InDialog(pTabWnd))
        return;
    CDARAGlobals& g = DARAGlobals();
    // Only an uncoloured active tab gives the frame the window colour; with a coloured one the
    // face from the base class stands.
    if (pTabWnd->GetTabBkColor(pTabWnd->GetActiveTab()) == (COLORREF)-1)
        clrFace = g.m_clrWindow;
    clrDark = g.m_clrBarShadow;
    clrBlack = g.m_clrBarDarkShadow;
    // In style 5 the highlight equals the dark edge, so the frame shows no separate light line.
    clrHighlight = IsTabStyle5(pTabWnd) ? g.m_clrBarShadow : g.m_clrBarLight;
    clrDarkShadow = g.m_clrBarShadow;
    clrLight = g.m_clrBarFace;
}

void CDARAVisualManager2003::OnEraseTabsButton(CDC* pDC, CRect rect, CWnd* pButton, const CDARABaseTabWnd* pTabWnd)
{
    // Comes before the null check below, which works because InDialog is false for a null window.
    if (InDialog(pTabWnd)) {
        if (pTabWnd->m_bVisualManagerStyle)
            OnFillDialog(pDC, pTabWnd->GetParent(), rect);
        else
            CDARAVisualManagerXP::OnEraseTabsButton(pDC, rect, pButton, pTabWnd);
        return;
    }
    if (!pTabWnd || !pTabWnd->IsKindOf(RUNTIME_CLASS(CDARATabWnd)) || pTabWnd->IsFlatTab() || IsClassic()) {
        CDARAVisualManagerXP::OnEraseTabsButton(pDC, rect, pButton, pTabWnd);
        return;
    }
    // The cast gives null for a null pointer or another class of window, and such a button simply
    // gets the tab area's background.
    auto* button = DYNAMIC_DOWNCAST(CDARAButton, pButton);
    // Pushed matters only together with highlighted: a pushed button without the highlight is
    // erased like one at rest.
    if ((IsNotebook(pTabWnd) || IsTabStyle5(pTabWnd)) && button && button->m_bHighlighted) {
        if (button->m_bPushed)
            VisualManager2003TabsFillVertical(pDC, rect, m_clrHighlightDnGradientLight, m_clrHighlightDnGradientDark);
        else
            VisualManager2003TabsFillVertical(pDC, rect, m_clrHighlightGradientLight, m_clrHighlightGradientDark);
        return;
    }
    EraseTabsAreaBehind(pDC, rect, pButton, pTabWnd);
}

// Needs a valid tab window, which OnEraseTabsButton has checked before it calls. The whole strip
// is repainted through a clip of the button's size, so the gradient runs on without a break at the
// button's edges.
void CDARAVisualManager2003::EraseTabsAreaBehind(CDC* pDC, const CRect& rect, CWnd* pButton,
                                                 const CDARABaseTabWnd* pTabWnd)
{
    // The tab area's background behind the button, as if it were not there.
    CRect area;
    pTabWnd->GetClientRect(&area);
    CRect tabs;
    pTabWnd->GetTabsRect(tabs);
    // The strip spans the full client width, from the window's outer edge to the inner edge of the
    // tabs.
    if (pTabWnd->IsTabsOnTop())
        area.bottom = tabs.bottom;
    else
        area.top = tabs.top;
    // The button paints in its own coordinates. For a button 4 pixels below the window's top, a
    // strip from 0 to 24 becomes -4 to 20, so the button shows the right slice of the gradient.
    // Without a window handle the area stays in the tab window's coordinates.
    if (pButton && pButton->GetSafeHwnd())
        pTabWnd->MapWindowPoints(pButton, &area);
    // Saving the state lets the narrowed clip be undone before the caller draws on.
    const int saved = pDC->SaveDC();
    pDC->IntersectClipRect(&rect);
    OnEraseTabsArea(pDC, area, pTabWnd);
    pDC->RestoreDC(saved);
}

BOOL CDARAVisualManager2003::OnEraseTabsFrame(CDC* pDC, CRect rect, const CDARABaseTabWnd* pTabWnd)
{
    if (!pTabWnd || pTabWnd->IsFlatTab() || IsClassic() || InDialog(pTabWnd))
        return CDARAVisualManagerXP::OnEraseTabsFrame(pDC, rect, pTabWnd);
    // The frame follows the active tab's colour, so that tab and page border look like one piece.
    COLORREF clr = pTabWnd->GetTabBkColor(pTabWnd->GetActiveTab());
    if (clr == (COLORREF)-1 && (IsNotebook(pTabWnd) || IsTabStyle5(pTabWnd))) {
        pDC->FillRect(&rect, &DARAGlobals().m_brWindow);
        return TRUE;
    }
    if (clr == (COLORREF)-1)
        clr = m_clrBarGradientDark;
    // The lighter shade is mixed from whichever colour won, and the two ends change places when
    // the tabs are at the bottom.
    const COLORREF light = VisualManager2003TabsScale(clr, 130);
    CDARADCPainter painter(*pDC);
    if (pTabWnd->IsTabsOnTop())
        painter.FillGradientEx(rect, clr, light, 45);
    else
        painter.FillGradientEx(rect, light, clr, 45);
    return TRUE;
}

void CDARAVisualManager2003::OnDrawTab(CDC* pDC, CRect rectTab, int iTab, BOOL bIsActive,
                                       const CDARABaseTabWnd* pTabWnd)
{
    if (!pTabWnd || !IsNotebook(pTabWnd) || pTabWnd->IsLeftRightRounded() || IsClassic()) {
        CDARAVisualManagerXP::OnDrawTab(pDC, rectTab, iTab, bIsActive, pTabWnd);
        return;
    }
    DrawNotebookTab(pDC, rectTab, iTab, bIsActive, pTabWnd);
}

// Fills the slanted tab under one clip, then draws outline, page join and label under another. The
// order counts: the outline must lie over the fill, and the join must cover the outline where the
// active tab meets its page.
void CDARAVisualManager2003::DrawNotebookTab(CDC* pDC, CRect rect, int iTab, BOOL bIsActive,
                                             const CDARABaseTabWnd* pTabWnd)
{
    CDARAGlobals& g = DARAGlobals();
    const int height = rect.Height();
    CRect area;
    pTabWnd->GetTabsRect(area);
    int firstVisible = -1;
    pTabWnd->GetFirstVisibleTab(firstVisible);
    // An inactive tab other than the first must show 10 pixels beyond its slant to be worth
    // drawing. With height 20 and left edge 100 the area has to reach at least 130. On the other
    // side more than 10 pixels must lie right of the area's left edge.
    const int slant = (!bIsActive && iTab != 0) ? height : 0;
    if (area.right < rect.left + slant + 10 || area.left >= rect.right - 10)
        return;

    const COLORREF own = pTabWnd->GetTabBkColor(iTab);
    COLORREF base = own;
    // The highlight beats the tab's own colour, and the window colour is used just for an active
    // tab without one. If the base is still -1 after this, the toolbar gradient's two colours
    // stay.
    if (iTab == pTabWnd->GetHighlightedTab())
        base = m_clrHighlightMenuItem;
    else if (bIsActive && own == (COLORREF)-1)
        base = g.m_clrWindow;
    COLORREF dark = m_clrToolBarGradientDark, light = m_clrToolBarGradientLight;
    if (base != (COLORREF)-1) {
        dark = base;
        light = CDARADCPainter::ScaleColorChannels(base, 1.22, 1.22, 1.22);
    }

    const BOOL top = pTabWnd->IsTabsOnTop();
    // Shifts everything taken from the rectangle afterwards, the label included.
    if (!top)
        rect.OffsetRect(0, -1);
    const int L = rect.left, T = rect.top, R = rect.right, B = rect.bottom;
    // The left side slants as far across as the tab is high, and the top right corner is cut by
    // two pixels. For (50, 0, 150, 20) the points are (50,20), (70,0), (148,0), (150,2), (150,20).
    POINT outline[] = {{L, B}, {L + height, T}, {R - 2, T}, {R, T + 2}, {R, B}};
    const bool pulled = DARADraw::FitTabOutline(outline, 5, area.right, !top, T + B);

    const int saved = pDC->SaveDC();
    const HDC hdc = pDC->GetSafeHdc();
    CRect client;
    pTabWnd->GetClientRect(&client);
    CRgn region;
    // The region is combined with the current clip instead of replacing it, so a limit set by the
    // caller still holds.
    region.CreatePolygonRgn(outline, 5, WINDING);
    ::ExtSelectClipRgn(hdc, static_cast<HRGN>(region.GetSafeHandle()), RGN_AND);
    // A tab scrolled partly out on the left must not paint beside the tab area.
    pDC->ExcludeClipRect(client.left, client.top, area.left, client.bottom);

    // Three bands: light, a short blend of three rows, then dark. With T 0 and B 20 the middle is
    // 9, which gives light rows 0 to 8, the blend in 9 to 11 and dark rows 12 to 19. The bands are
    // plain rectangles; the clip gives them the tab's shape.
    const int middle = (T + B) / 2 - 1;
    const int fillTop = top ? T : T + 1;
    pDC->FillSolidRect(L, fillTop, R - L, middle - fillTop, light);
    VisualManager2003TabsFillVertical(pDC, CRect(L, middle, R, middle + 3), light, dark);
    pDC->FillSolidRect(L, middle + 3, R - L, B - middle - 3, dark);

    // Back to the caller's clip, still without what lies left of the area.
    pDC->RestoreDC(saved);
    const int saved2 = pDC->SaveDC();
    pDC->ExcludeClipRect(client.left, client.top, area.left, client.bottom);
    // Cuts off the lower part of the slant's line where the tab before it lies. With L 50 and
    // height 20 nothing is drawn left of x 60 from here on. The first visible tab has no visible
    // neighbour there, so it keeps its whole slant.
    if (iTab != 0 && !bIsActive && iTab != firstVisible)
        pDC->ExcludeClipRect(area.left, area.top, L + height - 10, area.bottom);

    CPen pen(PS_SOLID, 1, g.m_clrBarDarkShadow);
    CPen* oldPen = pDC->SelectObject(&pen);
    pDC->Polyline(outline, 5);
    // An outline that had to be fitted to the area's right edge is closed there with an upright
    // line.
    if (pulled) {
        pDC->MoveTo(area.right, T);
        pDC->LineTo(area.right, B);
    }
    pDC->SelectObject(oldPen);
    // From here on the strip right of the tab is out of bounds, so highlight, join and label can't
    // spill onto the next tab.
    pDC->ExcludeClipRect(R, area.top, area.right, area.bottom);
    if (top) {
        // Follows the slant and the top one pixel inside the outline, for tabs on top only.
        CPen hilite(PS_SOLID, 1, g.m_clrBarHighlight);
        oldPen = pDC->SelectObject(&hilite);
        pDC->MoveTo(L + 1, B);
        pDC->LineTo(L + height, T + 1);
        pDC->LineTo(R - 1, T + 1);
        pDC->SelectObject(oldPen);
    }

    // The active tab runs into its page.
    if (bIsActive) {
        // Paints over a single row: the last one for tabs on top, the first one for tabs at the
        // bottom.
        CRect join = top ? CRect(L + 2, B - 1, R + 1, B) : CRect(L + 1, T, R, T + 1);
        join.right = std::min<LONG>(join.right, area.right);
        // Takes the tab's own colour and not the fill's, so an active tab under the pointer still
        // joins its page in the page's colour.
        pDC->FillSolidRect(&join, own != (COLORREF)-1 ? own : g.m_clrWindow);
    }

    const int margin = 4;
    CRect label = rect;
    if (top) {
        // The text starts where the slant ends. In the example above it runs from 70 to 146 on
        // top, and from 74 to 150 at the bottom.
        label.left = L + height;
        label.right = R - margin;
    } else {
        label.left = L + height + margin;
    }
    // Text of a tab cut off by the area's edge ends two pixels before it.
    label.right = std::min<LONG>(label.right, area.right - 2);
    const COLORREF ownText = pTabWnd->GetTabTextColour(iTab);
    const COLORREF oldText = pDC->GetTextColor();
    // The tab's own text colour applies to inactive tabs; an active one keeps the colour already
    // set in the device context.
    if (ownText != (COLORREF)-1 && !bIsActive)
        pDC->SetTextColor(ownText);
    OnDrawTabContent(pDC, label, iTab, bIsActive, pTabWnd, (COLORREF)-1);
    pDC->SetTextColor(oldText);
    pDC->RestoreDC(saved2);
}

// ---- task panes ----

void CDARAVisualManager2003::OnFillTasksPaneArea(CDC* pDC, CRect rect)
{
    if (IsClassic()) {
        CDARAVisualManagerXP::OnFillTasksPaneArea(pDC, rect);
        return;
    }
    VisualManager2003TabsFillVertical(pDC, rect, m_clrTaskPaneGradientLight, m_clrTaskPaneGradientDark);
}

void CDARAVisualManager2003::OnFillTasksGroupInterior(CDC* pDC, CRect rect, BOOL bSpecial)
{
    if (IsClassic()) {
        CDARAVisualManagerXP::OnFillTasksGroupInterior(pDC, rect, bSpecial);
        return;
    }
    if (bSpecial)
        VisualManager2003TabsFillVertical(pDC, rect, m_clrTaskPaneGroupAreaSpecLight, m_clrTaskPaneGroupAreaSpecDark);
    else
        VisualManager2003TabsFillVertical(pDC, rect, m_clrTaskPaneGroupAreaLight, m_clrTaskPaneGroupAreaDark);
}

void CDARAVisualManager2003::OnDrawTasksGroupAreaBorder(CDC* pDC, int left, int top, int right, int bottom, BOOL,
                                                        BOOL)
{
    // Right and bottom are exclusive, so (0, 0, 100, 40) puts the far corners at 99 and 39. The
    // last line returns to the start because LineTo omits its end point and the left side would
    // otherwise stay open.
    CPen* old = pDC->SelectObject(&m_penTaskPaneGroupBorder);
    pDC->MoveTo(left, top);
    pDC->LineTo(right - 1, top);
    pDC->LineTo(right - 1, bottom - 1);
    pDC->LineTo(left, bottom - 1);
    pDC->LineTo(left, top);
    pDC->SelectObject(old);
}

void CDARAVisualManager2003::OnDrawTask(CDC* pDC, CDARATaskItem* pTask, CImageList* pIcons, BOOL bIsHighlighted,
                                        BOOL bIsSelected)
{
    // Ordinary tasks, and a null one, are left to the base class; only separators are drawn here,
    // as one line at half height.
    if (!pTask || !pTask->m_bIsSeparator) {
        CDARAVisualManagerXP::OnDrawTask(pDC, pTask, pIcons, bIsHighlighted, bIsSelected);
        return;
    }
    const CRect& rect = pTask->m_rect;
    const int y = (rect.top + rect.bottom) / 2;
    CPen* old = pDC->SelectObject(&m_penSeparator);
    pDC->MoveTo(rect.left, y);
    pDC->LineTo(rect.right, y);
    pDC->SelectObject(old);
}

void CDARAVisualManager2003::OnDrawTasksScrollButton(CDC* pDC, CRect& rect, int nOffset, int nGlyph,
                                                     BOOL bHighlighted)
{
    CDARAGlobals& g = DARAGlobals();
    CRect back = rect;
    // The background reaches above the button by the offset: with top 50 and offset 10 it is
    // cleared from 40. The button itself is then drawn in the original rectangle.
    back.top -= nOffset;
    pDC->FillRect(&back, &g.m_brBarFace);
    CDARADCPainter painter(*pDC);
    if (bHighlighted) {
        // The menu highlight may be unset (-1), in which case the general highlight colour steps
        // in. The classic look overrides both.
        COLORREF fill = m_clrHighlightMenuItem != (COLORREF)-1 ? m_clrHighlightMenuItem : m_clrHighlight;
        if (IsClassic())
            fill = g.m_clrWindow;
        painter.DrawPixelRect(rect, fill, m_clrMenuItemBorder);
    } else {
        painter.DrawPixelRect(rect, (COLORREF)-1, g.m_clrBarShadow);
    }
    CDARAMenuGlyphs::DrawGlyphCentred(pDC, nGlyph, rect, 0, CSize(0, 0));
}

void CDARAVisualManager2003::OnDrawTasksGroupCaption(CDC* pDC, CDARATaskGroupItem* pGroup, BOOL bIsHighlighted,
                                                     BOOL bIsSelected, BOOL bCanCollapse)
{
    if (!pGroup)
        return;
    if (IsClassic()) {
        CDARAVisualManagerXP::OnDrawTasksGroupCaption(pDC, pGroup, bIsHighlighted, bIsSelected, bCanCollapse);
        return;
    }
    CDARAGlobals& g = DARAGlobals();
    CDARATasksPane* pane = pGroup->m_pPane;
    // A group without a pane is treated as an ordinary task pane group.
    const bool toolBox = pane && pane->IsKindOf(RUNTIME_CLASS(CDARAToolBoxEx));
    const CRect caption = pGroup->m_rect;
    CRect text = caption;
    COLORREF color;
    if (toolBox) {
        const COLORREF light = VisualManager2003TabsScale(m_clrToolBarGradientDark, 120);
        // For a caption from 0 to 22 the gradient covers rows 1 to 19 and the light line below is
        // row 21; row 20 keeps what was there before.
        VisualManager2003TabsFillVertical(pDC, CRect(caption.left + 1, caption.top + 1, caption.right - 1, caption.bottom - 2), light,
                     VisualManager2003TabsScale(m_clrToolBarGradientDark, 105));
        pDC->FillSolidRect(caption.left + 1, caption.bottom - 1, caption.Width() - 2, 1, light);
        CRect expand;
        if (bCanCollapse) {
            int box = 9;
            // Rounds to the nearest pixel: at a scale of 1.5 the 9 pixels become 14.
            if (g.m_dblScale != 1.0)
                box = static_cast<int>(box * g.m_dblScale + 0.5);
            // Centres the box in the caption's height: between 0 and 22 a box of 9 takes rows 7 to
            // 15. Its rectangle is read again further down under the same condition, so it is not
            // needed for a fixed group.
            const int top = (caption.top + caption.bottom) / 2 - box / 2;
            expand = CRect(caption.left + 6, top, caption.left + 6 + box, top + box);
            OnDrawExpandBox(pDC, expand, !pGroup->m_bIsCollapsed, g.m_clrBarText);
        }
        // The icon and the text's place as for any group; a collapsible
        // group's text starts after its box.
        text = DrawTasksGroupIconAndPlaceText(pDC, pGroup, bIsHighlighted, bIsSelected, bCanCollapse);
        if (bCanCollapse) {
            text.left = expand.right + 6;
            // In a very narrow caption the text's left edge can pass its right one; this makes the
            // rectangle empty instead of inverted.
            text.right = std::max(text.left, text.right);
        }
        color = g.m_clrBarText;
    } else {
        // Rounded top-left corner.
        const POINT corner[] = {{caption.left, caption.bottom},     {caption.left, caption.top + 4},
                                {caption.left + 1, caption.top + 2}, {caption.left + 2, caption.top + 1},
                                {caption.left + 4, caption.top},     {caption.right, caption.top},
                                {caption.right, caption.bottom}};
        CRgn region;
        // The region outlines the caption with its top left corner stepped in over four pixels;
        // the other corners stay square.
        region.CreatePolygonRgn(const_cast<POINT*>(corner), 7, WINDING);
        const int saved = pDC->SaveDC();
        ::ExtSelectClipRgn(pDC->GetSafeHdc(), static_cast<HRGN>(region.GetSafeHandle()), RGN_AND);
        // FALSE makes these gradients run sideways, unlike the fills from the helper above.
        if (pGroup->m_bIsSpecial)
            CDARADCPainter(*pDC).FillLinearGradient(caption, m_clrTaskPaneGroupCaptionSpecDark,
                                                    m_clrTaskPaneGroupCaptionSpecLight, FALSE);
        else
            CDARADCPainter(*pDC).FillLinearGradient(caption, m_clrTaskPaneGroupCaptionLight,
                                                    m_clrTaskPaneGroupCaptionDark, FALSE);
        pDC->RestoreDC(saved);

        text = DrawTasksGroupIconAndPlaceText(pDC, pGroup, bIsHighlighted, bIsSelected, bCanCollapse);
        // The hot text colour is a sign that a click will do something, so a group that can't
        // collapse keeps its normal colour even when highlighted.
        color = (bCanCollapse && bIsHighlighted) ? pGroup->m_clrTextHot : pGroup->m_clrText;
        // A group colour of -1 means none was set, and the look supplies one by the kind of group.
        if (color == (COLORREF)-1)
            color = pGroup->m_bIsSpecial ? m_clrTaskPaneGroupBorder : m_clrTaskPaneHotText;
    }
    DrawTasksGroupName(pDC, pGroup, text, color);
    // Tool box groups already have their expand box on the left, so they get no glyph on the
    // right.
    if (!toolBox && bCanCollapse)
        DrawTasksGroupCollapseGlyph(pDC, pGroup, text.left, bIsHighlighted);
}

void CDARAVisualManager2003::DrawTasksGroupName(CDC* pDC, CDARATaskGroupItem* pGroup, CRect rectText, COLORREF clrText)
{
    CFont* oldFont = pDC->SelectObject(&DARAGlobals().m_fontBold);
    const int oldMode = pDC->SetBkMode(TRANSPARENT);
    const COLORREF oldColor = pDC->SetTextColor(clrText);
    // Vertical centring works only together with the single line flag. A name too long for the
    // rectangle ends in dots.
    pDC->DrawText(pGroup->m_strName, &rectText, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS);
    pDC->SetTextColor(oldColor);
    pDC->SetBkMode(oldMode);
    pDC->SelectObject(oldFont);
}

void CDARAVisualManager2003::DrawTasksGroupCollapseGlyph(CDC* pDC, CDARATaskGroupItem* pGroup, int nMinLeft,
                                                         BOOL bIsHighlighted)
{
    if (pGroup->m_strName.IsEmpty())
        return;
    const CRect& caption = pGroup->m_rect;
    const int height = caption.Height();
    const CSize glyph = CDARAMenuGlyphs::GetGlyphSize();
    // Centres the glyph in a square as wide as the caption is high, at its right end. With right
    // 200, rows 0 to 24 and a 9 by 9 glyph the box starts at (183, 7). It is held right of the
    // text's start and below the caption's top.
    CRect box(CPoint(std::max<LONG>(nMinLeft, caption.right - (glyph.cx + 1) / 2 - (height + 1) / 2),
                     std::max<LONG>(caption.top, caption.bottom - (glyph.cy + 1) / 2 - (height + 1) / 2)),
              glyph);
    // If those limits push the box out of the caption, the glyph is left out rather than drawn
    // over the edge.
    if (box.right > caption.right || box.bottom > caption.bottom)
        return;
    const CDARAGlobals& g = DARAGlobals();
    if (bIsHighlighted)
        pDC->Draw3dRect(&box, g.m_clrWindow, g.m_clrBarShadow);
    CDARAMenuGlyphs::DrawGlyphAt(pDC, pGroup->m_bIsCollapsed ? 0 : 7, box.TopLeft(), 0, CSize(0, 0));
}
