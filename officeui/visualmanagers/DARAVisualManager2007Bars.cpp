// The 2007 look's bars: backgrounds (menu bars, popup menus, status bars,
// tool boxes, the Outlook bar's toolbar), the toolbar gripper (the style's
// gripper image tiled along the bar's edge), two-line and ribbon separators,
// the combo drop button and the menu label row.
#include "officeui/visualmanagers/DARAVisualManager2007.h"

#include <climits>

#include "officeui/docking/DARABaseControlBar.h"
#include "officeui/foundation/DARADCPainter.h"
#include "officeui/foundation/DARAMenuGlyphs.h"
#include "officeui/foundation/DARAVisualManagerDraw.h"
#include "officeui/controls/DARACalculator.h"
#include "officeui/controls/DARACalendarBar.h"
#include "officeui/frames/DARAOutlookBarToolBar.h"
#include "officeui/frames/DARATasksPane.h"
#include "officeui/frames/DARAToolBox.h"
#include "officeui/docking/DARAStatusBar.h"
#include "officeui/ribbon/DARARibbonBar.h"
#include "officeui/ribbon/DARARibbonBaseElement.h"
#include "officeui/ribbon/DARARibbonStatusBar.h"
#include "officeui/ribbon/DARARibbonPanelMenu.h"
#include "officeui/toolbars/DARAColorBar.h"
#include "officeui/toolbars/DARAMenuBar.h"
#include "officeui/toolbars/DARAPopupMenu.h"
#include "officeui/toolbars/DARAPopupMenuBar.h"
#include "officeui/toolbars/DARAToolBar.h"

// Works along one axis only: it returns how many tiles to draw and puts in nOffset the gap before
// the first one, so that the run is centred. With a length of 22 and a tile of 4, (22 - 4) / 4
// gives 4 tiles and the offset is (22 - 16) / 2 = 3. A length below two tiles gives 0, and nOffset
// then stays 0.
int CDARAVisualManager2007::GripperTiles(int nLength, int nTile, int& nOffset)
{
    nOffset = 0;
    // One tile fewer than would fit; a tile of no length draws nothing.
    if (nTile <= 0 || nLength <= 0)
        return 0;
    const int count = (nLength - nTile) / nTile;
    if (count < 1)
        return 0;
    nOffset = (nLength - count * nTile) / 2;
    return count;
}

// bHorz describes the bar, not the gripper: on a horizontal bar the tiles run down a column at the
// right edge of rectGripper, otherwise they run along a row at its bottom edge. The base look
// draws the gripper when the style is unusable, the bar uses button colours or the style brought
// no gripper image.
void CDARAVisualManager2007::OnDrawBarGripper(CDC* pDC, CRect rectGripper, BOOL bHorz, CDARABaseControlBar* pBar)
{
    if (!IsStyleUsable() || DARADraw::UsesButtonColors(pBar) || m_imgToolBarGripper.GetCount() == 0) {
        CDARAVisualManager2003::OnDrawBarGripper(pDC, rectGripper, bHorz, pBar);
        return;
    }
    const CSize image = m_imgToolBarGripper.GetImageSize();
    if (image.cx <= 0 && image.cy <= 0)
        return;
    CRect rect = rectGripper;
    if (bHorz)
        rect.left = rect.right - image.cx;
    else
        rect.top = rect.bottom - image.cy;
    if (auto* toolbar = DYNAMIC_DOWNCAST(CDARAToolBar, pBar)) {
        // Centred across the bar on the buttons' images; the buttons carry the
        // look's extra margin where the toolbar takes it.
        CSize button = toolbar->GetButtonSize();
        const CSize images = toolbar->GetImageSize();
        if (toolbar->UsesButtonExtraSize()) {
            CSize extra(0, 0);
            GetButtonExtraSize(&extra);
            button += extra;
        }
        // With buttons 22 high and images 16 high the run loses 3 pixels at each end. Images
        // larger than the button would give a negative inset and make the run longer than the
        // gripper, so that case leaves the rectangle alone.
        const int inset = bHorz ? (button.cy - images.cy) / 2 : (button.cx - images.cx) / 2;
        if (inset >= 0) {
            if (bHorz)
                rect.DeflateRect(0, inset);
            else
                rect.DeflateRect(inset, 0);
        }
    }
    const int length = bHorz ? rect.Height() : rect.Width();
    const int tile = bHorz ? image.cy : image.cx;
    int offset = 0;
    const int count = GripperTiles(length, tile, offset);
    // The offset starts at the centring gap set by GripperTiles and moves on by one tile per pass,
    // so the tiles touch without overlapping.
    for (int i = 0; i < count; ++i, offset += tile) {
        const CPoint at = bHorz ? CPoint(rect.left, rect.top + offset) : CPoint(rect.left + offset, rect.top);
        m_imgToolBarGripper.DrawImageAligned(pDC, CRect(at, image), 0, 0, 0, CRect(0, 0, 0, 0), 255);
    }
}

// Here bHorz is the direction of the lines themselves. The two lines lie side by side around the
// middle of the rectangle: a height of 10 from top 0 puts pen1 at y = 4 and pen2 at y = 5. A
// rectangle two pixels thick is covered exactly, which callers rely on when they pass such a band.
void CDARAVisualManager2007::DrawSeparator(CDC* pDC, const CRect& rect, CPen& pen1, CPen& pen2, BOOL bHorz)
{
    CPoint from1, to1, from2, to2;
    if (bHorz) {
        const int y = rect.top + rect.Height() / 2 - 1;
        from1 = CPoint(rect.left, y);
        to1 = CPoint(rect.right, y);
        from2 = CPoint(rect.left, y + 1);
        to2 = CPoint(rect.right, y + 1);
    } else {
        const int x = rect.left + rect.Width() / 2 - 1;
        from1 = CPoint(x, rect.top);
        to1 = CPoint(x, rect.bottom);
        from2 = CPoint(x + 1, rect.top);
        to2 = CPoint(x + 1, rect.bottom);
    }
    const struct {
        CPen* pen;
        CPoint from, to;
    } lines[] = {{&pen1, from1, to1}, {&pen2, from2, to2}};
    for (const auto& line : lines) {
        // A pen the style did not give draws nothing.
        if (!line.pen->GetSafeHandle())
            continue;
        // Plain GDI lines carry no alpha, which glass composition needs, so on glass the line goes
        // through the painter. Only the pen's colour is taken over; its width and style have no
        // effect there.
        if (CDARADCPainter::m_bIsDrawOnGlass) {
            LOGPEN info = {};
            ::GetObject(line.pen->GetSafeHandle(), sizeof(info), &info);
            CDARADCPainter(*pDC).DrawPixelLine(line.from.x, line.from.y, line.to.x, line.to.y, info.lopnColor);
            continue;
        }
        CPen* old = pDC->SelectObject(line.pen);
        pDC->MoveTo(line.from);
        pDC->LineTo(line.to);
        // The pen belongs to the caller, so it must not stay selected in the device context after
        // the line is drawn.
        pDC->SelectObject(old);
    }
}

void CDARAVisualManager2007::DrawMenuSeparator(CDC* pDC, const CRect& rect, BOOL bHorz)
{
    DrawSeparator(pDC, rect, m_penSeparator, m_penSeparator2, bHorz);
}

// Paints the label's background and returns the colour for its text, leaving the text itself to
// the caller. Both the brush and the text colour fall back to the general bar or menu values when
// the style gave none; -1 marks an unset colour.
COLORREF CDARAVisualManager2007::OnDrawMenuLabel(CDC* pDC, CRect rect)
{
    pDC->FillRect(&rect, m_brMenuGroupBack.GetSafeHandle() ? &m_brMenuGroupBack : &m_brBarBkgnd);
    CRect band = rect;
    // Two pixels are just enough for both separator lines, so they end up on the label's last two
    // rows.
    band.top = band.bottom - 2;
    DrawMenuSeparator(pDC, band, TRUE);
    return m_clrMenuGroupText != (COLORREF)-1 ? m_clrMenuGroupText : m_clrMenuText;
}

void CDARAVisualManager2007::OnDrawMenuScrollButton(CDC* pDC, CRect rect, BOOL bIsScrollDown, BOOL bIsHighlited,
                                                    BOOL bIsPressed, BOOL bIsDisabled)
{
    // The first renderer also serves the down button when the style has no valid second one. The
    // pressed and disabled states matter only to the base look; here only highlighting changes the
    // picture.
    CDARAControlRenderer* renderer = &m_ctrlMenuScrollBtn[0];
    if (bIsScrollDown && m_ctrlMenuScrollBtn[1].IsValid())
        renderer = &m_ctrlMenuScrollBtn[1];
    if (!IsStyleUsable()) {
        CDARAVisualManager2003::OnDrawMenuScrollButton(pDC, rect, bIsScrollDown, bIsHighlited, bIsPressed,
                                                       bIsDisabled);
        return;
    }
    // Without its skin the button is just its arrow.
    rect.top--;
    DrawSkin(*renderer, pDC, rect, bIsHighlited ? 1 : 0);
    CDARAMenuGlyphs::DrawGlyphCentred(pDC, bIsScrollDown ? 0 : 7, rect, CDARAMenuGlyphs::kNormal, CSize(0, 0));
}

void CDARAVisualManager2007::OnDrawTearOffCaption(CDC* pDC, CRect rect, BOOL bIsActive)
{
    if (!IsStyleUsable() || m_imgToolBarTear.GetCount() == 0) {
        CDARAVisualManager2003::OnDrawTearOffCaption(pDC, rect, bIsActive);
        return;
    }
    pDC->FillRect(&rect, &m_brBarBkgnd);
    // The highlight goes over the bar fill and under the tear image, so this order has to stay.
    if (bIsActive && m_ctrlMenuHighlighted[0].IsValid())
        m_ctrlMenuHighlighted[0].Draw(pDC, rect, 0, 255);
    m_imgToolBarTear.DrawImageAligned(pDC, rect, 0, 1, 1, CRect(0, 0, 0, 0), 255);
}

void CDARAVisualManager2007::OnDrawMenuResizeBar(CDC* pDC, CRect rect, int nResizeFlags)
{
    // The grip is picked before the fallback test so that the test checks the very image that
    // would be drawn. If the one for these flags is missing, the base look draws the entire resize
    // bar.
    CDARAImageStrip& grip = nResizeFlags == 1   ? m_imgPopupResizeBar_HV
                            : nResizeFlags == 3 ? m_imgPopupResizeBar_HVT
                                                : m_imgPopupResizeBar_V;
    if (!IsStyleUsable() || !m_ctrlPopupResizeBar.IsValid() || grip.GetCount() == 0) {
        CDARAVisualManager2003::OnDrawMenuResizeBar(pDC, rect, nResizeFlags);
        return;
    }
    m_ctrlPopupResizeBar.Draw(pDC, rect, 0, 255);
    // The corner grip sits at the right end (bottom or top), the plain one centred.
    const int horz = nResizeFlags == 1 || nResizeFlags == 3 ? 2 : 1;
    const int vert = nResizeFlags == 1 ? 2 : nResizeFlags == 3 ? 0 : 1;
    grip.DrawImageAligned(pDC, rect, 0, horz, vert, CRect(0, 0, 0, 0), 255);
}

void CDARAVisualManager2007::OnFillBarBackground(CDC* pDC, CDARABaseControlBar* pBar, CRect rectClient,
                                                 CRect rectClip, BOOL bNCArea)
{
    // Glass is tested before everything else. Black written by GDI leaves the alpha at zero, which
    // glass composition shows as transparent.
    if (pBar && pBar->m_bOnGlass) {
        pDC->FillSolidRect(&rectClient, RGB(0, 0, 0));
        return;
    }
    // The colour bar, calculator and calendar bar are sorted out here, ahead of the popup branch,
    // so they get the base fill even when they are popup menu bars too. Past this point pBar is
    // known to be non-null.
    const bool plain = !pBar || !IsStyleUsable() || DARADraw::UsesButtonColors(pBar) ||
                       pBar->IsKindOf(RUNTIME_CLASS(CDARAColorBar)) || pBar->IsKindOf(RUNTIME_CLASS(CDARACalculator)) ||
                       pBar->IsKindOf(RUNTIME_CLASS(CDARACalendarBar));
    if (plain) {
        CDARAVisualManager2003::OnFillBarBackground(pDC, pBar, rectClient, rectClip, bNCArea);
        return;
    }
    CDARADCPainter painter(*pDC);
    if (pBar->IsKindOf(RUNTIME_CLASS(CDARAMenuBar))) {
        // A bar docked at the top or bottom uses one colour pair, any other bar the "Vert" pair
        // with the gradient turned. In both cases the second half mirrors the first, so the two
        // outer edges match.
        if (pBar->GetBarStyle() & (CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM))
            painter.FillSplitGradient(rectClient, m_clrMenuBarGradientDark, m_clrMenuBarGradientLight,
                                      m_clrMenuBarGradientLight, m_clrMenuBarGradientDark, FALSE, 50);
        else
            painter.FillSplitGradient(rectClient, m_clrMenuBarGradientVertLight, m_clrMenuBarGradientVertDark,
                                      m_clrMenuBarGradientVertDark, m_clrMenuBarGradientVertLight, TRUE, 50);
        return;
    }
    if (auto* popupBar = DYNAMIC_DOWNCAST(CDARAPopupMenuBar, pBar)) {
        // An empty clip rectangle is taken to mean the whole client area; otherwise nothing would
        // be filled.
        if (rectClip.IsRectEmpty())
            rectClip = rectClient;
        pDC->FillRect(&rectClip, &m_brMenuLight);
        const int gutter = popupBar->GetGutterWidth();
        if (gutter > 0) {
            // The gutter is laid over the light fill, one pixel short at top and bottom. With left
            // 0 and a gutter of 24 it covers x = 0 to 23, and the two separator lines fall on x =
            // 24 and 25.
            CRect column(rectClient.left, rectClient.top + 1, rectClient.left + gutter, rectClient.bottom - 1);
            pDC->FillRect(&column, &m_brBarBkgnd);
            DrawMenuSeparator(pDC, CRect(column.right, column.top, column.right + 2, column.bottom), FALSE);
        }
        return;
    }
    // FillStatusBarBackground draws the main skin without checking it, so its validity is part of
    // this condition. A status bar without that skin falls through to the base fill at the end.
    if ((pBar->IsKindOf(RUNTIME_CLASS(CDARAStatusBar)) || pBar->IsKindOf(RUNTIME_CLASS(CDARARibbonStatusBar))) &&
        m_ctrlStatusBarBack.IsValid()) {
        FillStatusBarBackground(pDC, pBar, rectClient);
        return;
    }
    if (pBar->IsKindOf(RUNTIME_CLASS(CDARAOutlookBarToolBar))) {
        if (m_ctrlOutlookWndBar.IsValid())
            m_ctrlOutlookWndBar.Draw(pDC, rectClient, 0, 255);
        else
            painter.FillLinearGradient(rectClient, m_clrToolBarGradientDark, m_clrToolBarGradientLight, TRUE);
        return;
    }
    if (pBar->IsKindOf(RUNTIME_CLASS(CDARAToolBoxPage)) || pBar->IsKindOf(RUNTIME_CLASS(CDARAToolBox)) ||
        pBar->IsKindOf(RUNTIME_CLASS(CDARAToolBoxEx))) {
        painter.FillLinearGradient(rectClient, m_clrToolBarGradientLight, m_clrToolBarGradientDark, FALSE);
        return;
    }
    CDARAVisualManager2003::OnFillBarBackground(pDC, pBar, rectClient, rectClip, bNCArea);
}

// Returns an empty rectangle when the bar has no extended area, and callers test for that. For a
// CDARAStatusBar the bar itself supplies the area and rectClient is not used; for a ribbon status
// bar rectClient gives the top, right and bottom.
CRect CDARAVisualManager2007::GetStatusBarExtendedArea(CDARABaseControlBar* pBar, const CRect& rectClient)
{
    CRect area;
    if (auto* status = DYNAMIC_DOWNCAST(CDARAStatusBar, pBar)) {
        status->GetExtendedArea(area);
        return area;
    }
    // A ribbon status bar's extended elements sit together at its right end.
    auto* ribbon = DYNAMIC_DOWNCAST(CDARARibbonStatusBar, pBar);
    if (!ribbon)
        return area;
    bool found = false;
    int left = 0;
    for (INT_PTR i = 0; i < ribbon->m_arExElements.GetSize(); ++i) {
        const CRect& rect = ribbon->m_arExElements[i]->m_rect;
        // Elements with an empty rectangle are passed over, and the leftmost of the rest wins
        // whatever their order in the array. The found flag is needed because 0 is a possible left
        // edge and cannot stand for "none yet".
        if (!rect.IsRectEmpty() && (!found || rect.left < left)) {
            left = rect.left;
            found = true;
        }
    }
    if (found)
        area.SetRect(left, rectClient.top, rectClient.right, rectClient.bottom);
    return area;
}

void CDARAVisualManager2007::FillStatusBarBackground(CDC* pDC, CDARABaseControlBar* pBar, CRect rectClient)
{
    // The skins continue into the frame's border below and beside the bar.
    const CSize border = GetNcFrameSize(TRUE);
    CWnd* frame = pBar->GetSafeHwnd() ? pBar->GetParent() : nullptr;
    // Picture 1 is for an inactive parent frame. A bar without a window has no frame to ask and
    // gets picture 0.
    const UINT picture = (frame && !IsFrameActive(frame->GetSafeHwnd())) ? 1 : 0;
    auto* ribbon = DYNAMIC_DOWNCAST(CDARARibbonStatusBar, pBar);
    // With m_bBottomFrame set, the -1 makes InflateRect pull the bottom up by one pixel instead of
    // stretching it over the border.
    const int below = (ribbon && ribbon->m_bBottomFrame) ? -1 : border.cy;

    CRect extended = GetStatusBarExtendedArea(pBar, rectClient);
    // Without an extended skin the area is dropped, so the main skin spans the full width and
    // leaves no gap at the right.
    if (!m_ctrlStatusBarBackExt.IsValid())
        extended.SetRectEmpty();
    CRect main = rectClient;
    if (!extended.IsRectEmpty())
        main.right = extended.left;
    // The main skin is also widened on the side facing the extended part, and the extended skin
    // reaches left by its own side margin, so the two overlap. For a client from 0 to 800, an
    // extended part at 600, a border of 4 and a margin of 6, they span -4 to 604 and 594 to 804.
    // The extended skin must be drawn second to cover the join.
    main.InflateRect(border.cx, 0, border.cx, below);
    m_ctrlStatusBarBack.Draw(pDC, main, picture, 255);
    if (extended.IsRectEmpty())
        return;
    extended.InflateRect(m_ctrlStatusBarBackExt.GetParams().m_rectSides.left, 0, border.cx, below);
    m_ctrlStatusBarBackExt.Draw(pDC, extended, picture, 255);
}

// bIsHoriz is the direction of the bar, so the separator line runs the other way; that is why the
// last call passes !bIsHoriz to DrawSeparator. The branches go from special bars to general ones,
// and a bar that matches none gets the toolbar separator.
void CDARAVisualManager2007::OnDrawSeparator(CDC* pDC, CDARABaseControlBar* pBar, CRect rect, BOOL bIsHoriz)
{
    if (!IsStyleUsable() || !pBar || DARADraw::UsesButtonColors(pBar)) {
        CDARAVisualManager2003::OnDrawSeparator(pDC, pBar, rect, bIsHoriz);
        return;
    }
    if (pBar->IsKindOf(RUNTIME_CLASS(CDARARibbonStatusBar))) {
        // The pane border picture, over the bar's height and into its edges.
        // Whether the bar has an extended area at all, wherever this pane is.
        const CRect wholeBar(INT_MIN / 2, rect.top, INT_MAX / 2, rect.bottom);
        const bool hasExtended = !GetStatusBarExtendedArea(pBar, wholeBar).IsRectEmpty();
        rect.InflateRect(1, 5, 1, hasExtended ? 2 : 5);
        m_imgStatusBarPaneBorder.DrawImageAligned(pDC, rect, 0, 2, 3, CRect(0, 0, 0, 0), 255);
        return;
    }
    auto* panelMenu = DYNAMIC_DOWNCAST(CDARARibbonPanelMenuBar, pBar);
    // A ribbon panel menu takes the picture only when bIsHoriz is set. Otherwise it goes on to the
    // popup branch if it has the default menu look, or to the toolbar separator if not.
    if (pBar->IsKindOf(RUNTIME_CLASS(CDARARibbonBar)) || (panelMenu && bIsHoriz)) {
        const int width = m_imgRibbonPanelSeparator.GetImageSize().cx;
        // A rectangle narrower than the picture grows to the left, keeping its right edge.
        if (rect.Width() < width)
            rect.left = rect.right - width;
        m_imgRibbonPanelSeparator.DrawImageAligned(pDC, rect, 0, 1, 1, CRect(0, 0, 0, 0), 255);
        return;
    }
    auto* popupBar = DYNAMIC_DOWNCAST(CDARAPopupMenuBar, pBar);
    if (!bIsHoriz && popupBar && (!panelMenu || panelMenu->m_bDefaultMenuLook)) {
        const bool special = pBar->IsKindOf(RUNTIME_CLASS(CDARAColorBar)) ||
                             pBar->IsKindOf(RUNTIME_CLASS(CDARACalculator)) ||
                             pBar->IsKindOf(RUNTIME_CLASS(CDARACalendarBar));
        if (!special) {
            const int margin = GetMenuImageMargin();
            const int image = CDARAToolBar::GetMenuImageSize().cx;
            // A separator that nearly reaches the bar's edge runs to it.
            CRect client;
            if (pBar->GetSafeHwnd()) {
                pBar->GetClientRect(&client);
                // In a client 200 wide, a separator ending at 160 leaves 40 and is drawn out to
                // 200, while one ending at 140 stays as it is. Without a window the right edge is
                // left alone.
                if (client.right - rect.right < 50)
                    rect.right = client.right;
            }
            if (popupBar->GetGutterWidth() == 0)
                rect.left = 0;
            else if (CDARAPopupMenu* parent = DYNAMIC_DOWNCAST(CDARAPopupMenu, pBar->GetParent());
                     parent && parent->m_nMenuKind == 0)
                rect.left += 3 * margin + 2 * image + 2;
            else
                rect.left += margin + image + 1;
        }
        DrawMenuSeparator(pDC, rect, TRUE);
        return;
    }
    // A toolbar separator: a fifth shorter at each end, across the bar.
    if (bIsHoriz) {
        const int cut = rect.Height() / 5;
        rect.DeflateRect(0, cut);
    } else {
        const int cut = rect.Width() / 5;
        rect.DeflateRect(cut, 0);
    }
    DrawSeparator(pDC, rect, m_penBottomLineLight, m_penSeparatorLight, !bIsHoriz);
}

void CDARAVisualManager2007::OnDrawComboDropButton(CDC* pDC, CRect rect, BOOL bDisabled, BOOL bIsDropped,
                                                   BOOL bIsHighlighted, CObject* pButton)
{
    if (!IsStyleUsable()) {
        CDARAVisualManager2003::OnDrawComboDropButton(pDC, rect, bDisabled, bIsDropped, bIsHighlighted, pButton);
        return;
    }
    const CRect whole = rect;
    // A ribbon combo's or edit's drop-down takes the ribbon's colours.
    const BOOL ribbon = DYNAMIC_DOWNCAST(CDARABaseRibbonElement, pButton) != nullptr;
    const ComboButtonColors set = GetComboButtonColors(ribbon);
    if (set.image->IsValid()) {
        CRect skin = rect;
        skin.InflateRect(0, 1, 1, 1);
        // Disabled wins over dropped, and dropped over highlighted. The colour choice in the other
        // branch keeps the same order, so both ways of drawing agree on the state.
        const UINT frame = bDisabled ? 3 : (bIsDropped ? 2 : (bIsHighlighted ? 1 : 0));
        set.image->Draw(pDC, skin, frame, 255);
    } else {
        using C = ComboButtonColors;
        // The state is a base index into the colour table, and adding kStart, kFinish or kBorder
        // picks the entry. The table holds pointers, hence the dereference.
        const int state = bDisabled ? C::kDisabled : (bIsDropped ? C::kPressed : (bIsHighlighted ? C::kHighlighted : 0));
        const COLORREF start = *set.colors[state + C::kStart], finish = *set.colors[state + C::kFinish],
                       border = *set.colors[state + C::kBorder];
        // A disabled classic button keeps to its place, framed only when it
        // has a border colour.
        const bool plainDisabled = bDisabled && !ribbon;
        CRect fill = rect;
        if (!plainDisabled)
            fill.InflateRect(0, 1, 1, 1);
        // With no border colour there is nothing to frame, but the fill still shrinks at the top,
        // right and bottom, so it covers the same area as it would inside a frame.
        if (plainDisabled && border == (COLORREF)-1) {
            fill.DeflateRect(0, 1, 1, 1);
        } else {
            FramePixel(pDC, fill, border);
            fill.DeflateRect(0, 1, 1, 1);
            // The frame's left side lies inside the fill, because the deflate leaves the left edge
            // where it was. Moving the fill by one pixel keeps that side visible on a dropped or
            // highlighted button; in the other states the gradient paints over it.
            if (bIsDropped || bIsHighlighted)
                fill.left++;
        }
        CDARADCPainter(*pDC).FillLinearGradient(fill, start, finish, TRUE);
    }
    CRect glyph = whole;
    // Taking two pixels off the right shifts the centred arrow one pixel to the left.
    glyph.right -= 2;
    CDARAMenuGlyphs::DrawGlyphCentred(pDC, 0, glyph, bDisabled ? CDARAMenuGlyphs::kGray : CDARAMenuGlyphs::kNormal,
                                      CSize(0, 0));
}
