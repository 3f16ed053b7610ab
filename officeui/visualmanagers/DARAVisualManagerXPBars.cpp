// The XP look's bars and popup menus: dotted grippers, single-line
// separators, the flat menu frame and the framed highlight of menu items.
#include "officeui/visualmanagers/DARAVisualManagerXP.h"
#include "officeui/visualmanagers/DARALookObjects.h"

#include "officeui/foundation/DARADCPainter.h"
#include "officeui/foundation/DARAGlobals.h"
#include "officeui/foundation/DARAMenuGlyphs.h"
#include "officeui/foundation/DARAVisualManagerDraw.h"
#include "officeui/controls/DARACalculator.h"
#include "officeui/controls/DARACalendarBar.h"
#include "officeui/docking/DARAAutoHideBars.h"
#include "officeui/docking/DARADockingControlBar.h"
#include "officeui/frames/DARAOutlookBarPane.h"
#include "officeui/ribbon/DARARibbonPanelMenu.h"
#include "officeui/toolbars/DARAColorBar.h"
#include "officeui/toolbars/DARAMenuBar.h"
#include "officeui/toolbars/DARAPopupMenu.h"
#include "officeui/toolbars/DARAPopupMenuBar.h"
#include "officeui/toolbars/DARAToolBar.h"

// Highlight fills for menu items, the tear-off caption and the resize bar go through here. A null
// brush, a brush without a handle or an empty rectangle paints nothing, so callers need not test
// for them.
void CDARAVisualManagerXP::OnFillHighlightedArea(CDC* pDC, CRect rect, CBrush* pBrush, CDARAToolbarButton*)
{
    if (!pBrush || !pBrush->GetSafeHandle() || rect.IsRectEmpty())
        return;
    // On glass the fill needs a colour rather than a brush, so it is read back from the brush's
    // LOGBRUSH. That works for a solid brush; for a pattern brush lbColor would not describe the
    // fill.
    if (CDARADCPainter::m_bIsDrawOnGlass) {
        LOGBRUSH info = {};
        ::GetObject(pBrush->GetSafeHandle(), sizeof(info), &info);
        CDARADCPainter(*pDC).DrawPixelRect(rect, info.lbColor, (COLORREF)-1);
        return;
    }
    pDC->FillRect(&rect, pBrush);
}

// Picks one brush by the bar's class and fills the clip with it at the end. A brush left null
// sends the bar to the base look, which is how bars in dialog colours, outlook panes with a
// picture and unlisted classes are drawn. The order of the tests matters: colour, calculator and
// calendar bars may be popup menu bars too, so they must be matched before the general popup menu
// branch.
void CDARAVisualManagerXP::OnFillBarBackground(CDC* pDC, CDARABaseControlBar* pBar, CRect rectClient,
                                               CRect rectClip, BOOL bNCArea)
{
    // Black written by GDI carries no alpha, which the desktop compositor shows as clear glass.
    if (pBar && pBar->m_bOnGlass) {
        pDC->FillSolidRect(&rectClient, RGB(0, 0, 0));
        return;
    }
    // The null test must stay first, since the rebar tests use the bar's window. A bar counts as
    // being in a rebar when either it or its direct parent is one.
    if (!pBar || DARADraw::IsRebarWindow(pBar->GetSafeHwnd()) ||
        DARADraw::IsRebarWindow(::GetParent(pBar->GetSafeHwnd()))) {
        CDARAVisualManager::OnFillBarBackground(pDC, pBar, rectClient, rectClip, bNCArea);
        return;
    }
    // An empty clip stands for the whole client area; without this the fills of the clip below
    // would paint nothing.
    if (rectClip.IsRectEmpty())
        rectClip = rectClient;
    const bool dialogMode = DARADraw::UsesButtonColors(pBar);
    CBrush* brush = nullptr;
    if (pBar->IsKindOf(RUNTIME_CLASS(CDARAMenuBar))) {
        // A menu bar keeps the null brush and so gets the base background; being tested first, it
        // cannot fall into the toolbar branch below.
        brush = nullptr;
    } else if (auto* pane = DYNAMIC_DOWNCAST(CDARAOutlookBarPane, pBar)) {
        if (!pane->HasBackgroundPicture() && !dialogMode)
            brush = &m_brBarBkgnd;
    } else if (auto* colorBar = DYNAMIC_DOWNCAST(CDARAColorBar, pBar)) {
        // A colour bar built for a popup has the menu's background; one used
        // as a toolbar (torn off) has the toolbars'.
        if (!dialogMode)
            brush = colorBar->m_bTearOff ? &m_brBarBkgnd : &m_brMenuLight;
    } else if (pBar->IsKindOf(RUNTIME_CLASS(CDARACalculator))) {
        if (!dialogMode)
            brush = &m_brMenuLight;
    } else if (pBar->IsKindOf(RUNTIME_CLASS(CDARACalendarBar))) {
        brush = &m_brMenuLight;
    } else if (auto* menuBar = DYNAMIC_DOWNCAST(CDARAPopupMenuBar, pBar)) {
        // A popup menu needs two fills, so it paints here and returns. The light background goes
        // first, because the image column is laid over its left part. The column is measured from
        // the client area, not the clip, so that it keeps its place when only part of the menu is
        // repainted.
        pDC->FillRect(&rectClip, &m_brMenuLight);
        if (!menuBar->m_bNoGutter) {
            const CRect column = GetMenuImageColumn(menuBar, rectClient);
            pDC->FillRect(&column, &m_brBarBkgnd);
        }
        return;
    } else if (pBar->IsKindOf(RUNTIME_CLASS(CDARAToolBar))) {
        if (!dialogMode)
            brush = &m_brBarBkgnd;
    } else if (pBar->IsKindOf(RUNTIME_CLASS(CDARAAutoHideDockBar))) {
        brush = &m_brTabBack;
    }
    if (brush)
        pDC->FillRect(&rectClip, brush);
    else
        CDARAVisualManager::OnFillBarBackground(pDC, pBar, rectClient, rectClip, bNCArea);
}

// With a client area of (0, 0, 200, 100) and a gutter of 24 the column is (0, 1, 24, 99).
CRect CDARAVisualManagerXP::GetMenuImageColumn(CDARAPopupMenuBar* pMenuBar, CRect rectClient)
{
    rectClient.right = rectClient.left + pMenuBar->GetGutterWidth();
    rectClient.DeflateRect(0, 1);
    return rectClient;
}

// Draws a one-pixel line on each side the bar's style asks for, then shrinks the caller's
// rectangle, which is passed by reference. With no border style set, nothing is drawn and the
// rectangle stays as it was.
void CDARAVisualManagerXP::OnDrawBarBorder(CDC* pDC, CDARABaseControlBar* pBar, CRect& rect)
{
    if (!pBar || DARADraw::UsesButtonColors(pBar)) {
        CDARAVisualManager::OnDrawBarBorder(pDC, pBar, rect);
        return;
    }
    const DWORD style = pBar->GetBarStyle();
    if (!(style & CBRS_BORDER_ANY))
        return;
    const COLORREF clr = pBar->m_bOnGlass ? RGB(0, 0, 0) : DARAGlobals().m_clrBarFace;
    // FillSolidRect changes the background colour of the device context, so the old one is kept
    // and put back at the end.
    const COLORREF oldBk = pDC->GetBkColor();
    const int w = rect.Width(), h = rect.Height();
    // The left line stops one pixel short of the bottom and the top line one pixel short of the
    // right, leaving those corners to the bottom and right lines.
    if (style & CBRS_BORDER_LEFT)
        pDC->FillSolidRect(rect.left, rect.top, 1, h - 1, clr);
    if (style & CBRS_BORDER_TOP)
        pDC->FillSolidRect(rect.left, rect.top, w - 1, 1, clr);
    // The negative width makes the line grow inwards from the right edge: with right at 100 it
    // fills column 99. The bottom line does the same with its height.
    if (style & CBRS_BORDER_RIGHT)
        pDC->FillSolidRect(rect.right, rect.top, -1, h, clr);
    if (style & CBRS_BORDER_BOTTOM)
        pDC->FillSolidRect(rect.left, rect.bottom, w - 1, -1, clr);
    DARADraw::ShrinkByBorders(rect, style);
    pDC->SetBkColor(oldBk);
}

// Fills a band with a dotted pattern brush. A monochrome pattern takes its two colours from the
// text and background colours of the device context, so both are set before the fill and restored
// after it.
void CDARAVisualManagerXP::OnDrawBarGripper(CDC* pDC, CRect rectGripper, BOOL bHorz, CDARABaseControlBar* pBar)
{
    if (DARADraw::UsesButtonColors(pBar)) {
        CDARAVisualManager::OnDrawBarGripper(pDC, rectGripper, bHorz, pBar);
        return;
    }
    // The brushes are made on first use. Only the horizontal one is tested although either may be
    // used below, so an override of CreateGripperBrushes has to create both.
    if (!m_brGripperHorz.GetSafeHandle())
        CreateGripperBrushes();

    auto* docking = DYNAMIC_DOWNCAST(CDARADockingControlBar, pBar);
    CRect band = rectGripper;
    CBrush* pattern = nullptr;
    if (docking) {
        // A docking bar's whole caption is dotted, its title drawn over it.
        band.DeflateRect(4, 0);
        // The choice of pattern is the reverse of the one for other bars below: here a horizontal
        // call takes the vertical brush.
        pattern = bHorz ? &m_brGripperVert : &m_brGripperHorz;
    } else if (bHorz) {
        // The grip is a strip three pixels wide around the centre: for left 0 and right 10 the
        // centre is 5 and the band covers columns 4 to 6. The other orientation does the same with
        // rows.
        const int centre = (band.left + band.right) / 2;
        band.left = centre - 1;
        band.right = centre + 2;
        band.DeflateRect(0, 5);
        pattern = &m_brGripperHorz;
    } else {
        const int middle = (band.top + band.bottom) / 2;
        band.top = middle - 1;
        band.bottom = middle + 2;
        band.DeflateRect(5, 0);
        pattern = &m_brGripperVert;
    }
    // The insets above can use up a small gripper: a strip 10 pixels long or less, or a docking
    // caption 8 pixels wide or less, leaves no band.
    if (band.IsRectEmpty())
        return;
    CDARAGlobals& g = DARAGlobals();
    // The gaps between the dots must match what lies behind the gripper: the bar face for docking
    // bars and menu bars, the look's own bar colour for the others.
    const bool onFace = docking || (pBar && pBar->IsKindOf(RUNTIME_CLASS(CDARAMenuBar)));
    const COLORREF oldText = pDC->SetTextColor(m_clrGripper);
    const COLORREF oldBack = pDC->SetBkColor(onFace ? g.m_clrBarFace : m_clrBarBkgnd);
    pDC->FillRect(&band, pattern);
    if (docking)
        DrawDockingGripperTitle(pDC, band, bHorz, docking);
    pDC->SetTextColor(oldText);
    pDC->SetBkColor(oldBack);
}

// Relies on OnDrawBarGripper in two ways: the opaque text background is the bar face colour the
// caller has set, and the text colour changed here is restored by the caller. It has to run after
// the dots are filled, because it covers them.
void CDARAVisualManagerXP::DrawDockingGripperTitle(CDC* pDC, const CRect& band, BOOL bHorz,
                                                   CDARADockingControlBar* pBar)
{
    CString title;
    pBar->GetWindowText(title);
    CDARAGlobals& g = DARAGlobals();
    // The blanks clear a gap in the dots on both sides of the text.
    title = L" " + title + L" ";
    const int oldMode = pDC->SetBkMode(OPAQUE);
    pDC->SetTextColor(g.m_clrBarText);
    CFont* oldFont = pDC->SelectObject(bHorz ? &g.m_fontVert : &g.m_fontRegular);
    // GDI measures the extent as if the text ran horizontally, so cy is the line height for the
    // vertical font too.
    const int textHeight = pDC->GetTextExtent(title).cy;
    if (bHorz) {
        CRect text = band;
        // Centres the line across the band, measured from its right edge: a band 20 wide and text
        // 13 high give (20 - 13 + 1) / 2 = 4, so the text starts 4 pixels left of the edge. That
        // leaves a rectangle only 4 pixels wide, and DT_NOCLIP keeps DrawText from cutting the
        // title off at it.
        text.left = band.right - (band.Width() - textHeight + 1) / 2;
        pDC->DrawText(title, &text, DT_NOCLIP);
    } else {
        CRect text = band;
        text.top = band.top + (band.Height() - textHeight - 1) / 2;
        pDC->DrawText(title, &text, 0);
    }
    pDC->SelectObject(oldFont);
    pDC->SetBkMode(oldMode);
}

// A horizontal bar gets a vertical line, but a popup menu gets a horizontal line whatever bIsHoriz
// says. The ends are worked out once and used by both the glass and the pen drawing.
void CDARAVisualManagerXP::OnDrawSeparator(CDC* pDC, CDARABaseControlBar* pBar, CRect rect, BOOL bIsHoriz)
{
    if (DARADraw::UsesButtonColors(pBar)) {
        CDARAVisualManager::OnDrawSeparator(pDC, pBar, rect, bIsHoriz);
        return;
    }
    auto* menuBar = DYNAMIC_DOWNCAST(CDARAPopupMenuBar, pBar);
    CPoint from, to;
    if (bIsHoriz && !menuBar) {
        const int x = (rect.left + rect.right) / 2;
        from = CPoint(x, rect.top);
        // LineTo leaves out its end point, so with top 0 and bottom 20 the pen paints rows 0 to
        // 18. The horizontal line below ends at rect.right and so covers the full width.
        to = CPoint(x, rect.bottom - 1);
    } else {
        const int y = (rect.top + rect.bottom) / 2;
        from = CPoint(rect.left, y);
        to = CPoint(rect.right, y);
        if (menuBar && IsMenuSeparatorIndented(menuBar))
            GetMenuSeparatorSpan(menuBar, rect, from.x, to.x);
    }
    if (CDARADCPainter::m_bIsDrawOnGlass) {
        CDARADCPainter(*pDC).DrawPixelLine(from.x, from.y, to.x, to.y, m_clrSeparator);
        return;
    }
    CPen* old = pDC->SelectObject(&m_penSeparator);
    pDC->MoveTo(from);
    pDC->LineTo(to);
    pDC->SelectObject(old);
}

BOOL CDARAVisualManagerXP::IsMenuSeparatorIndented(CDARAPopupMenuBar* pMenuBar)
{
    if (pMenuBar->IsKindOf(RUNTIME_CLASS(CDARAColorBar)) || pMenuBar->IsKindOf(RUNTIME_CLASS(CDARACalculator)) ||
        pMenuBar->IsKindOf(RUNTIME_CLASS(CDARACalendarBar)))
        return FALSE;
    auto* ribbonBar = DYNAMIC_DOWNCAST(CDARARibbonPanelMenuBar, pMenuBar);
    return !ribbonBar || ribbonBar->m_bDefaultMenuLook;
}

// Takes the span from the gutter width. With 16-pixel images and a margin of 2, a gutter of up to
// 22 counts as one column and the line starts at rect.left + 19; a wider gutter counts as two and
// it starts at rect.left + 40. Without a gutter the line starts at 0, the client's left edge,
// whatever rect.left is.
void CDARAVisualManagerXP::GetMenuSeparatorSpan(CDARAPopupMenuBar* pMenuBar, const CRect& rect, LONG& left,
                                                LONG& right) const
{
    // The line starts right of the image column (of both columns where the
    // menu has two) and runs to the menu's edge when that is near.
    const int margin = GetMenuImageMargin();
    const int image = CDARAToolBar::GetMenuImageSize().cx;
    const int gutter = pMenuBar->GetGutterWidth();
    if (pMenuBar->m_bNoGutter || gutter == 0)
        left = 0;
    else if (gutter > image + 2 * margin + 2)
        left = rect.left + 3 * margin + 2 * image + 2;
    else
        left = rect.left + margin + image + 1;
    right = rect.right;
    // In a client area 200 wide, a right end of 160 is 40 away and moves to 200, while one of 140
    // is 60 away and stays. An end beyond the client area is pulled back to its edge. Without a
    // window the item's own right edge is used.
    if (pMenuBar->GetSafeHwnd()) {
        CRect client;
        pMenuBar->GetClientRect(&client);
        if (client.right - right < 50)
            right = client.right;
    }
}

// Paints from the outside in and then overpaints: the outer frame, the light inner frame, the
// image column's pixel at x = 1, and last the openings towards a parent item or button. The
// openings must come last, as they erase parts of the frames. The column's coordinates assume that
// rect starts at (0, 0).
void CDARAVisualManagerXP::OnDrawMenuBorder(CDC* pDC, CWnd* pMenu, CRect rect)
{
    DARALook::Frame(pDC, rect, m_clrMenuBorder);
    CRect inner = rect;
    inner.DeflateRect(1, 1);
    DARALook::Frame(pDC, inner, m_clrMenuLight);
    // The image column runs into the inner frame.
    const CRect column(1, 1, 2, rect.bottom - 1);
    if (!column.IsRectEmpty())
        pDC->FillRect(&column, &m_brBarBkgnd);
    auto* popup = DYNAMIC_DOWNCAST(CDARAPopupMenu, pMenu);
    if (popup) {
        const CRect strip = GetSubMenuJoinStrip(popup, rect);
        if (!strip.IsRectEmpty())
            pDC->FillRect(&strip, &m_brBarBkgnd);
    }
    // Unlike the strip to a parent item above, this opening depends on m_bConnectMenuToParent and
    // is left out while toolbars are being customised.
    if (popup && m_bConnectMenuToParent && !CDARAToolBar::s_bCustomizing) {
        const CRect opening = GetMenuOpeningToButton(popup, rect);
        if (!opening.IsRectEmpty())
            pDC->FillRect(&opening, &m_brBarBkgnd);
    }
}

// Both the parent menu and the parent item must allow joining, and both menus need a window
// because their screen positions decide the side. Right-to-left menus and menus without items get
// an empty rectangle, which OnDrawMenuBorder takes as no opening.
CRect CDARAVisualManagerXP::GetSubMenuJoinStrip(CDARAPopupMenu* pPopup, const CRect& rect)
{
    CDARAPopupMenu* parent = pPopup->GetParentPopupMenu();
    CDARAToolbarMenuButton* item = pPopup->GetParentButton();
    if (!parent || !parent->m_bJoinSubMenus || !item || !item->m_bJoinSubMenu || pPopup->IsRightToLeft() ||
        !pPopup->GetSafeHwnd() || !parent->GetSafeHwnd() || pPopup->GetMenuItemCount() < 1)
        return CRect();
    CDARAToolbarMenuButton* first = pPopup->GetMenuItem(0);
    CWnd* bar = first ? first->GetParentWnd() : nullptr;
    if (!first || !bar || !bar->GetSafeHwnd())
        return CRect();
    // The item's rectangle is in its bar's coordinates, while the strip is drawn in the popup's.
    CRect firstItem = first->m_rect;
    bar->MapWindowPoints(pPopup, &firstItem);

    CRect window, parentWindow;
    pPopup->GetWindowRect(&window);
    parent->GetWindowRect(&parentWindow);
    const bool parentOnRight = parentWindow.left > window.left;
    // A sub-menu pushed up above its parent's top meets the item with its
    // last rows.
    const bool above = window.top < parentWindow.top;
    CRect inner = rect;
    inner.DeflateRect(1, 1);
    // The strip covers the outer and the inner frame line on the parent's side. For a rect from 0
    // to 100 the inner frame runs from 1 to 99, so the strip covers columns 0 and 1, or 98 and 99
    // when the parent lies to the right.
    const int x = parentOnRight ? inner.right : inner.left;
    if (above)
        return CRect(x - 1, inner.bottom - firstItem.Height(), x + 1, inner.bottom);
    return CRect(x - 1, inner.top, x + 1, firstItem.bottom);
}

// Builds the one-pixel segment of the frame that faces the button, then trims it to the popup and
// to the button's surroundings. Sub-menus are turned away here, since GetSubMenuJoinStrip serves
// them.
CRect CDARAVisualManagerXP::GetMenuOpeningToButton(CDARAPopupMenu* pPopup, const CRect& rect)
{
    // Only a menu dropped from a bar button opens towards it.
    CDARAToolbarMenuButton* button = pPopup->GetParentButton();
    CWnd* bar = button ? button->GetParentWnd() : nullptr;
    if (!button || !bar || !bar->GetSafeHwnd() || pPopup->GetParentPopupMenu() || !pPopup->GetSafeHwnd())
        return CRect();
    CRect facing = button->m_rect;
    bar->MapWindowPoints(pPopup, &facing);
    // The frame's row or column facing the button, from one pixel inside its
    // facing edge to one inside its far edge.
    CRect segment;
    bool across = true;
    switch (pPopup->GetDirection()) {
    case DARA_POPUP_BELOW:
        segment.SetRect(facing.left + 1, rect.top, facing.right - 1, rect.top + 1);
        break;
    case DARA_POPUP_ABOVE:
        segment.SetRect(facing.left + 1, rect.bottom - 1, facing.right - 1, rect.bottom);
        break;
    case DARA_POPUP_RIGHT:
        segment.SetRect(rect.left, facing.top + 1, rect.left + 1, facing.bottom - 1);
        across = false;
        break;
    case DARA_POPUP_LEFT:
        segment.SetRect(rect.right - 1, facing.top + 1, rect.right, facing.bottom - 1);
        across = false;
        break;
    default:
        return CRect();
    }
    // A button much longer than its popup gets no opening. For a popup 100 wide, a button of 120
    // gives a segment of 118, over the limit of 102; a button of 104 gives exactly 102 and still
    // opens, trimmed to the popup below.
    if ((across ? segment.Width() : segment.Height()) > (across ? rect.Width() : rect.Height()) + 2)
        return CRect();
    // The frame opens only where the popup touches the button. For a menu below, a button bottom
    // at 0 grows to 1 and still meets the frame's row 0; a bottom at -1 grows only to 0, and the
    // intersection is empty.
    CRect grown = facing;
    grown.InflateRect(1, 1);
    segment &= rect;
    segment &= grown;
    return segment;
}

// A disabled item is still framed when highlighted, but over the plain menu background. The text
// colour handed back comes from GetHighlightedMenuItemTextColor, so asking for the colour alone
// gives the same answer. A null button counts as enabled.
void CDARAVisualManagerXP::OnHighlightMenuItem(CDC* pDC, CDARAToolbarMenuButton* pButton, CRect rect,
                                               COLORREF& clrText)
{
    rect.DeflateRect(1, 0);
    const bool disabled = pButton && (pButton->m_nStyle & DARA_TBBS_DISABLED);
    OnFillHighlightedArea(pDC, rect, disabled ? &m_brMenuLight : &m_brHighlight, pButton);
    DARALook::Frame(pDC, rect, m_clrMenuItemBorder);
    clrText = GetHighlightedMenuItemTextColor(pButton);
}

COLORREF CDARAVisualManagerXP::GetHighlightedMenuItemTextColor(CDARAToolbarMenuButton* pButton)
{
    if (pButton && (pButton->m_nStyle & DARA_TBBS_DISABLED))
        return DARAGlobals().m_clrGrayText;
    return GetTextOnHighlight();
}

COLORREF CDARAVisualManagerXP::OnDrawMenuLabel(CDC* pDC, CRect rect)
{
    const CDARAGlobals& g = DARAGlobals();
    pDC->FillRect(&rect, &m_brBarBkgnd);
    CRect band = rect;
    // The last two rows form an etched line, shadow above highlight: for a label from 0 to 20
    // these are rows 18 and 19.
    band.top = band.bottom - 2;
    pDC->Draw3dRect(&band, g.m_clrBarShadow, g.m_clrBarHighlight);
    return g.m_clrBarText;
}

int CDARAVisualManagerXP::GetMenuImageWidth()
{
    return CDARAToolBar::GetMenuImageSize().cx;
}

// With 16-pixel images and a margin of 2, a run starting at x = 1 gives a column from 0 to 22.
// Only this column is tinted, not the rest of the rows.
CRect CDARAVisualManagerXP::GetRareItemsColumn(CRect rect) const
{
    rect.left -= 1;
    rect.right = rect.left + GetMenuImageWidth() + 2 * GetMenuImageMargin() + 2;
    return rect;
}

void CDARAVisualManagerXP::OnHighlightRareMenuItems(CDC* pDC, CRect rect)
{
    const CRect column = GetRareItemsColumn(rect);
    pDC->FillRect(&column, &m_brMenuRarelyUsed);
}

void CDARAVisualManagerXP::OnDrawFloatingToolbarBorder(CDC* pDC, CDARABaseToolBar*, CRect rectBorder,
                                                       CRect rectBorderSize)
{
    DrawFloatingBorderBands(pDC, rectBorder, rectBorderSize, FALSE);
}

// rectBorderSize holds the four side widths, not a position. The outer bands are painted first and
// the inner ones over them, which leaves a 2-pixel line of the border colour along the outside.
void CDARAVisualManagerXP::DrawFloatingBorderBands(CDC* pDC, CRect rectBorder, CRect rectBorderSize,
                                                   BOOL bInnerSidesToBottom, CBrush* pInner)
{
    // The inset keeps bands out of the corners. The outer pass uses 0 and fills them; the inner
    // pass uses 1, so each inner corner keeps one pixel of the border colour, except the bottom
    // ones when the sides are asked to reach the bottom. A side of zero width gives an empty band
    // and is skipped.
    auto bands = [pDC](const CRect& r, const CRect& w, CBrush* brush, int inset, int sideBottomInset) {
        const CRect left(r.left, r.top + inset, r.left + w.left, r.bottom - sideBottomInset);
        const CRect top(r.left + inset, r.top, r.right - inset, r.top + w.top);
        const CRect right(r.right - w.right, r.top + inset, r.right, r.bottom - sideBottomInset);
        const CRect bottom(r.left + inset, r.bottom - w.bottom, r.right - inset, r.bottom);
        for (const CRect* band : {&left, &top, &right, &bottom})
            if (!band->IsRectEmpty())
                pDC->FillRect(band, brush);
    };
    bands(rectBorder, rectBorderSize, &m_brFloatingToolbarBorder, 0, 0);
    // The widths shrink as a rectangle does: the left and top ones grow.
    rectBorder.DeflateRect(2, 2);
    rectBorderSize.DeflateRect(2, 2);
    // For a border of (0, 0, 100, 50) with widths of 3, the inner rectangle is (2, 2, 98, 48) with
    // widths 5, 5, 1, 1: the left band covers columns 2 to 6 and the right band column 97.
    bands(rectBorder, rectBorderSize, pInner ? pInner : &DARAGlobals().m_brBarFace, 1, bInnerSidesToBottom ? 0 : 1);
}

void CDARAVisualManagerXP::OnFillDroppedMenuButton(CDC* pDC, CDARAToolbarMenuButton*, CRect rect)
{
    pDC->FillRect(&rect, &m_brBarBkgnd);
    DARALook::Frame(pDC, rect, m_clrMenuBorder);
}

void CDARAVisualManagerXP::OnDrawTearOffCaption(CDC* pDC, CRect rect, BOOL bIsActive)
{
    const CDARAGlobals& g = DARAGlobals();
    if (!m_brGripperHorz.GetSafeHandle())
        CreateGripperBrushes();
    pDC->FillRect(&rect, &m_brMenuLight);
    CRect inner = rect;
    inner.DeflateRect(1, 1);
    OnFillHighlightedArea(pDC, inner, bIsActive ? &m_brHighlight : &m_brBarBkgnd, nullptr);

    // The grip is twice the image width but at least 20: 16-pixel images give 32, 8-pixel images
    // give 20.
    const int width = 2 * GetMenuImageWidth() > 20 ? 2 * GetMenuImageWidth() : 20;
    CRect band(inner.CenterPoint().x - width / 2, inner.top + 1, 0, inner.bottom - 1);
    band.right = band.left + width;
    if (bIsActive)
        band.DeflateRect(0, 1);
    if (!band.IsRectEmpty()) {
        const COLORREF oldText = pDC->SetTextColor(bIsActive ? g.m_clrBarDarkShadow : g.m_clrBarShadow);
        // The pattern's background repeats the fill beneath it, so that only the dots stand out in
        // either state.
        const COLORREF oldBack = pDC->SetBkColor(bIsActive ? m_clrHighlight : m_clrBarBkgnd);
        pDC->FillRect(&band, &m_brGripperHorz);
        pDC->SetTextColor(oldText);
        pDC->SetBkColor(oldBack);
    }
    // The frame goes on last so that neither the fill nor the dots cover it.
    if (bIsActive)
        DARALook::Frame(pDC, inner, g.m_clrBarDarkShadow);
}

void CDARAVisualManagerXP::OnDrawMenuResizeBar(CDC* pDC, CRect rect, int nResizeFlags)
{
    if (!m_brGripperHorz.GetSafeHandle())
        CreateGripperBrushes();
    pDC->FillRect(&rect, &m_brMenuLight);
    CRect inner = rect;
    inner.DeflateRect(1, 1);
    OnFillHighlightedArea(pDC, inner, &m_brBarBkgnd, nullptr);
    // A square grip: in the corner when the width changes too (1 and 3),
    // else in the middle.
    const int side = inner.Height();
    // The grip takes its size from the bar's height: a bar 11 high has an inner height of 9 and,
    // after the inset, a 5 by 5 grip. A bar 6 high or less shows none.
    CRect grip(0, inner.top, 0, inner.bottom);
    grip.left = (nResizeFlags == 1 || nResizeFlags == 3) ? inner.right - side : inner.CenterPoint().x - side / 2;
    grip.right = grip.left + side;
    grip.DeflateRect(2, 2);
    if (grip.IsRectEmpty())
        return;
    const COLORREF oldText = pDC->SetTextColor(DARAGlobals().m_clrBarShadow);
    const COLORREF oldBack = pDC->SetBkColor(m_clrBarBkgnd);
    pDC->FillRect(&grip, &m_brGripperHorz);
    pDC->SetTextColor(oldText);
    pDC->SetBkColor(oldBack);
}

// The pressed and disabled states are ignored; only the highlight adds a frame.
void CDARAVisualManagerXP::OnDrawMenuScrollButton(CDC* pDC, CRect rect, BOOL bIsScrollDown, BOOL bIsHighlited,
                                                  BOOL, BOOL)
{
    CDARAGlobals& g = DARAGlobals();
    rect.top--;
    pDC->FillRect(&rect, &g.m_brBarFace);
    CDARAMenuGlyphs::DrawGlyphCentred(pDC, bIsScrollDown ? 0 : 7, rect, CDARAMenuGlyphs::kNormal, CSize(0, 0));
    if (bIsHighlited) {
        CRect frame = rect;
        frame.DeflateRect(1, 1);
        CPen pen(PS_SOLID, 1, g.m_clrBarShadow);
        CPen* oldPen = pDC->SelectObject(&pen);
        // The null brush keeps RoundRect from filling over the arrow just drawn.
        HGDIOBJ oldBrush = ::SelectObject(pDC->GetSafeHdc(), ::GetStockObject(NULL_BRUSH));
        pDC->RoundRect(&frame, CPoint(2, 2));
        ::SelectObject(pDC->GetSafeHdc(), oldBrush);
        // The pen has to leave the device context before its destructor deletes it at the end of
        // this block.
        pDC->SelectObject(oldPen);
    }
}

// Without an excluded rectangle the shadow is painted straight onto the target, and the caller's
// two bitmaps are passed along. With one, it is composed off screen and those bitmaps are not
// used. Returns FALSE without painting if the off-screen surface cannot be created.
BOOL CDARAVisualManagerXP::OnDrawMenuShadow(CDC* pDC, const CRect& rectClient, const CRect& rectExclude, int nDepth,
                                            int iMinBrightness, int iMaxBrightness, CBitmap* pBmpSaveBottom,
                                            CBitmap* pBmpSaveRight, BOOL bRTL)
{
    if (rectExclude.IsRectNull() || rectExclude.IsRectEmpty())
        return CDARADCPainter(*pDC).DrawDropShadow(rectClient, nDepth, iMinBrightness, iMaxBrightness,
                                                   pBmpSaveBottom, pBmpSaveRight, m_clrMenuShadow, !bRTL);
    // Paint the shadow off screen, then put the excluded rectangle (the
    // button the menu dropped from) back as it was.
    CRect area = rectClient;
    area.right += nDepth;
    area.bottom += nDepth;
    CDC memory;
    CBitmap bitmap;
    if (!memory.CreateCompatibleDC(pDC) || !bitmap.CreateCompatibleBitmap(pDC, area.Width(), area.Height()))
        return FALSE;
    CBitmap* old = memory.SelectObject(&bitmap);
    // The shadow is drawn over what is already there, so the present picture is copied in first.
    memory.BitBlt(0, 0, area.Width(), area.Height(), pDC, area.left, area.top, SRCCOPY);
    CRect local = rectClient;
    local.OffsetRect(-area.left, -area.top);
    const BOOL drawn = CDARADCPainter(memory).DrawDropShadow(local, nDepth, iMinBrightness, iMaxBrightness, nullptr,
                                                             nullptr, m_clrMenuShadow, !bRTL);
    CRect keep = rectExclude;
    keep.OffsetRect(-area.left, -area.top);
    // This must happen before the final copy, while the target still holds the button without a
    // shadow. With the area starting at x = 10, an excluded rectangle at x = 30 lands at 20 in the
    // off-screen bitmap.
    memory.BitBlt(keep.left, keep.top, keep.Width(), keep.Height(), pDC, rectExclude.left, rectExclude.top,
                  SRCCOPY);
    pDC->BitBlt(area.left, area.top, area.Width(), area.Height(), &memory, 0, 0, SRCCOPY);
    memory.SelectObject(old);
    return drawn;
}
