// The 2003 look's toolbar gripper (a column of raised 2x2 dots) and its
// gradient highlights of buttons and menu items.
#include "officeui/visualmanagers/DARAVisualManager2003.h"

#include "officeui/foundation/DARADCPainter.h"
#include "officeui/foundation/DARAGlobals.h"
#include "officeui/foundation/DARAMenuGlyphs.h"
#include "officeui/docking/DARABaseControlBar.h"
#include "officeui/foundation/DARAVisualManagerDraw.h"
#include "officeui/controls/DARACalculator.h"
#include "officeui/controls/DARACalendarBar.h"
#include "officeui/toolbars/DARAColorBar.h"
#include "officeui/toolbars/DARAPopupMenu.h"
#include "officeui/toolbars/DARAPopupMenuBar.h"
#include "officeui/toolbars/DARAToolBar.h"
#include "officeui/toolbars/DARADropDownToolBar.h"
#include "officeui/toolbars/DARAMenuBar.h"
#include "officeui/docking/DARAAutoHideBars.h"
#include "officeui/docking/DARAStatusBar.h"
#include "officeui/frames/DARADockBar.h"
#include "officeui/frames/DARAToolBox.h"
#include "officeui/frames/DARAOutlookBarPane.h"
#include "officeui/frames/DARATasksPane.h"
#include "officeui/ribbon/DARARibbonBaseElement.h"
#include "officeui/ribbon/DARARibbonStatusBar.h"

#include <algorithm>

namespace {

// IsKindOf also accepts derived classes, so the menu bar has to be ruled out by name. A TRUE
// result is also what makes the static_casts to CDARAToolBar in DockedToolBar and
// OnFillBarBackground valid. pBar must not be null.
bool IsPlainToolBar(const CDARABaseControlBar* pBar)
{
    return pBar->IsKindOf(RUNTIME_CLASS(CDARAToolBar)) && !pBar->IsKindOf(RUNTIME_CLASS(CDARAMenuBar));
}

bool IsToolBox(const CDARABaseControlBar* pBar)
{
    return pBar->IsKindOf(RUNTIME_CLASS(CDARAToolBoxPage)) || pBar->IsKindOf(RUNTIME_CLASS(CDARAToolBox)) ||
           pBar->IsKindOf(RUNTIME_CLASS(CDARAToolBoxEx));
}

// Top and bottom alignment both count, since the mask tests either bit. Any other alignment gives
// false and is treated as vertical by the callers.
bool IsDockedHorizontally(const CDARABaseControlBar* pBar)
{
    return (pBar->GetCurrentAlignment() & (CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM)) != 0;
}

// An Outlook pane otherwise takes the toolbar gradient; its own picture
// (drawn by the base) is not painted over.
bool HasOutlookPicture(CDARABaseControlBar* pBar)
{
    auto* pane = DYNAMIC_DOWNCAST(CDARAOutlookBarPane, pBar);
    return pane && pane->HasBackgroundPicture();
}

// A toolbar docked in a dock bar: its non-client pass shows the dock bar
// behind its rounded ends.
CDARAToolBar* DockedToolBar(CDARABaseControlBar* pBar)
{
    if (!IsPlainToolBar(pBar) || !pBar->IsDocked() || !pBar->GetParentDockBar())
        return nullptr;
    return static_cast<CDARAToolBar*>(pBar);
}

}  // namespace

// In a vertical gradient the first colour lies at the bottom, in a horizontal one at the left. A
// toolbar docked at the top is therefore light above and dark below, and one at the side light on
// the left and dark on the right. The toolbar test comes first; menu bars fail it and end in the
// last case with the other bars.
CDARAVisualManager2003::BarGradient CDARAVisualManager2003::GetBarGradient(CDARABaseControlBar* pBar) const
{
    if (IsPlainToolBar(pBar)) {
        // The light end starts flat for a quarter.
        if (IsDockedHorizontally(pBar))
            return {m_clrToolBarGradientDark, m_clrToolBarGradientLight, TRUE, 25};
        return {m_clrToolBarGradientVertLight, m_clrToolBarGradientVertDark, FALSE, 25};
    }
    if (IsToolBox(pBar))
        return {m_clrBarGradientLight, m_clrBarGradientDark, FALSE, 0};
    return {m_clrBarGradientDark, m_clrBarGradientLight, FALSE, 0, TRUE};
}

// Works as a chain of early returns, from special cases to the general gradient, so the order of
// the tests decides which look a bar gets. bNCArea tells a non-client pass from a client pass; for
// a docked toolbar the two must produce colours that meet at the border.
void CDARAVisualManager2003::OnFillBarBackground(CDC* pDC, CDARABaseControlBar* pBar, CRect rectClient,
                                                 CRect rectClip, BOOL bNCArea)
{
    // On glass, black filled by GDI has zero alpha, which the desktop compositor shows as
    // transparent. This goes ahead of the other fills because they would cover the glass.
    if (pBar && pBar->m_bOnGlass) {
        pDC->FillSolidRect(&rectClient, RGB(0, 0, 0));
        return;
    }
    // The null test must stay first, because the later conditions dereference pBar. The bars
    // listed here are left to the XP look.
    if (!pBar || IsClassic() || DARADraw::UsesButtonColors(pBar) ||
        DARADraw::IsRebarWindow(pBar->GetSafeHwnd()) || DARADraw::IsRebarWindow(::GetParent(pBar->GetSafeHwnd())) ||
        HasOutlookPicture(pBar) || pBar->IsKindOf(RUNTIME_CLASS(CDARAColorBar)) ||
        pBar->IsKindOf(RUNTIME_CLASS(CDARACalculator)) || pBar->IsKindOf(RUNTIME_CLASS(CDARACalendarBar))) {
        CDARAVisualManagerXP::OnFillBarBackground(pDC, pBar, rectClient, rectClip, bNCArea);
        return;
    }
    // Without an open status bar theme or the theme drawing function, a status bar falls through
    // to the general gradient below.
    if ((pBar->IsKindOf(RUNTIME_CLASS(CDARAStatusBar)) || pBar->IsKindOf(RUNTIME_CLASS(CDARARibbonStatusBar))) &&
        m_hThemeStatusBar && m_pfnDrawThemeBackground) {
        m_pfnDrawThemeBackground(m_hThemeStatusBar, pDC->GetSafeHdc(), 0, 0, &rectClient, nullptr);
        return;
    }
    // An empty clip stands for the whole client area. The popup menu fill below uses it, and with
    // an empty rectangle it would paint nothing.
    if (rectClip.IsRectEmpty())
        rectClip = rectClient;
    CDARADCPainter painter(*pDC);
    if (auto* caption = DYNAMIC_DOWNCAST(CDARACaptionBar, pBar)) {
        if (caption->m_bIsMessageBarMode)
            painter.FillLinearGradient(rectClient, m_clrBarGradientDark, m_clrBarGradientLight, FALSE);
        else
            painter.FillLinearGradient(rectClient, m_clrCaptionBarGradientDark, m_clrCaptionBarGradientLight, TRUE);
        return;
    }
    if (auto* menuBar = DYNAMIC_DOWNCAST(CDARAPopupMenuBar, pBar)) {
        // The light fill is limited to the clip, but the image column is laid out from rectClient,
        // so its gradient does not shift when a part of the menu is repainted.
        pDC->FillRect(&rectClip, &m_brMenuLight);
        // The image column's gradient starts flat for a third of its width.
        if (!menuBar->m_bNoGutter)
            painter.FillLinearGradient(GetMenuImageColumn(menuBar, rectClient), m_clrToolBarGradientLight,
                                       m_clrToolBarGradientDark, FALSE, 35);
        return;
    }
    // Clearing the flag sends this bar past both non-client branches below, so it gets the plain
    // client gradient.
    if (pBar->IsKindOf(RUNTIME_CLASS(CDARADropDownToolBar)))
        bNCArea = FALSE;

    const BarGradient gradient = GetBarGradient(pBar);
    CDARAToolBar* docked = DockedToolBar(pBar);
    if (bNCArea && docked) {
        FillDockedToolBarEnds(pDC, docked, rectClient, gradient);
        return;
    }
    // Only a docked toolbar's customize area runs on through its border.
    if (bNCArea && IsPlainToolBar(pBar)) {
        // Clears the extension that an earlier docked paint may have left in the button, so that a
        // toolbar which is no longer docked does not go on using it.
        if (CDARACustomizeButton* area = GetCustomizeArea(static_cast<CDARAToolBar*>(pBar)->GetCustomizeButton()))
            area->m_sizeExtra = CSize(0, 0);
    }
    // The client pass of a docked toolbar spreads the gradient over the borders too, so it
    // continues what the non-client pass painted. With a 22 pixel high client and borders of 2
    // above and below, it runs from -2 to 24 and the client starts two rows into it.
    CRect rect = rectClient;
    if (docked)
        rect.InflateRect(docked->m_cxLeftBorder, docked->m_cyTopBorder, docked->m_cxRightBorder,
                         docked->m_cyBottomBorder);
    // With equal colours the position makes no difference, so the frame lookup is skipped.
    if (pBar->GetCurrentAlignment() == CBRS_ALIGN_RIGHT && gradient.first != gradient.second &&
        (pBar->IsKindOf(RUNTIME_CLASS(CDARADockBar)) || pBar->IsKindOf(RUNTIME_CLASS(CDARAAutoHideToolBar)))) {
        // Bars docked at the right pick up the gradient where the frame's
        // client area has it.
        if (CFrameWnd* frame = DARAGlobals().GetTopLevelFrame(pBar)) {
            // The frame's client rectangle is converted to the bar's coordinates, so its left edge
            // usually becomes negative and the bar shows the right-hand part of the gradient. If
            // no frame is found, the bar's own rectangle stays in use.
            frame->GetClientRect(&rect);
            frame->MapWindowPoints(pBar, &rect);
        }
    }
    // A width taken from the screen's work area, not from the bar, keeps the colour at a given x
    // the same when the bar is resized. With a work area 1920 wide the gradient spans 1930 pixels,
    // and a bar 193 wide shows its first tenth. This must follow the frame mapping, which sets
    // rect.left.
    if (gradient.workAreaWide)
        rect.right = rect.left + DARAGlobals().m_rectWorkArea.Width() + 10;
    painter.FillLinearGradient(rect, gradient.first, gradient.second, gradient.vertical, gradient.flat);
}

// Paints in window coordinates, in layers: dock bar, body, end columns, edge line and customize
// glyphs. Each layer goes over the one before, so the order matters. It also leaves m_sizeExtra in
// the customize button for that button's later paint.
void CDARAVisualManager2003::FillDockedToolBarEnds(CDC* pDC, CDARAToolBar* pBar, const CRect& rectWindow,
                                                   const BarGradient& gradient)
{
    // The dock bar's own background first: the corners the toolbar's
    // rounded region leaves show it.
    auto* parent = pBar->GetParentDockBar();
    if (parent->GetSafeHwnd() && pBar->GetSafeHwnd()) {
        CRect inParent;
        pBar->GetWindowRect(&inParent);
        parent->ScreenToClient(&inParent);
        CRect parentClient;
        parent->GetClientRect(&parentClient);
        // Moves the origin so that the dock bar can be painted in its own client coordinates. For
        // a toolbar at (30, 4) in the dock bar, the dock bar's pixel (30, 4) lands on the
        // toolbar's (0, 0). The previous origin is kept for restoring.
        const CPoint old = pDC->OffsetViewportOrg(-inParent.left, -inParent.top);
        // Calls back into the general fill for the parent. FALSE makes it a client pass, which
        // keeps the nested call out of the branch that led here.
        OnFillBarBackground(pDC, parent, parentClient, parentClient, FALSE);
        // Must come before the toolbar's own gradient, which is given in the window's coordinates.
        pDC->SetViewportOrg(old);
    }
    CDARADCPainter painter(*pDC);
    CRect body = rectWindow;
    // Leaves one column free at each side; the two narrow fills below take care of those.
    body.DeflateRect(1, 0);
    painter.FillLinearGradient(body, gradient.first, gradient.second, gradient.vertical, gradient.flat);
    // The end columns without the flat part; the top-left pixel stays the
    // dock bar's.
    painter.FillLinearGradient(CRect(rectWindow.left, rectWindow.top + 1, rectWindow.left + 1, rectWindow.bottom),
                               gradient.first, gradient.second, gradient.vertical);
    painter.FillLinearGradient(CRect(rectWindow.right - 1, rectWindow.top, rectWindow.right, rectWindow.bottom),
                               gradient.first, gradient.second, gradient.vertical);

    // The bottom (or right) line, up to the customize button.
    CDARACustomizeButton* button = pBar->GetCustomizeButton();
    CRect customize;
    if (button)
        customize = button->m_rect;
    const BOOL horz = IsDockedHorizontally(pBar);
    // The pen is a member shared by later paints, so the old one is selected back once the line is
    // drawn.
    CPen* old = pDC->SelectObject(&m_penBottomLine);
    // Starting two pixels in keeps the line off the rounded end. LineTo leaves out its end point:
    // with a right edge of 200 and a button 12 wide, the line covers x from 2 to 187 and the
    // button's area starts at 188.
    if (horz) {
        pDC->MoveTo(rectWindow.left + 2, rectWindow.bottom - 1);
        pDC->LineTo(rectWindow.right - customize.Width(), rectWindow.bottom - 1);
    } else {
        pDC->MoveTo(rectWindow.right - 1, rectWindow.top + 2);
        pDC->LineTo(rectWindow.right - 1, rectWindow.bottom - 2 - customize.Height());
    }
    pDC->SelectObject(old);

    // The customize area runs on from the button through the border to the
    // bar's end; the button's own paint needs to know how far.
    CDARACustomizeButton* area = GetCustomizeArea(button);
    // Reset before the early return below, so a button without an area to extend does not keep the
    // size of an earlier layout.
    if (area)
        area->m_sizeExtra = CSize(0, 0);
    if (customize.IsRectEmpty() || !area || !pBar->GetSafeHwnd())
        return;
    // The button's rectangle is in client coordinates while this pass paints in window
    // coordinates. The distance between the two origins, both taken on the screen, is added to it;
    // with borders of 2 pixels it moves by (2, 2).
    CRect window, client;
    pBar->GetWindowRect(&window);
    pBar->GetClientRect(&client);
    pBar->ClientToScreen(&client);
    customize.OffsetRect(client.left - window.left, client.top - window.top);
    // Taken before the rectangle grows, since the extension is measured against it.
    const CSize own = customize.Size();
    // Taking the larger edge means the area can grow to the bar's end but not shrink. A button
    // from 188 to 198 in a window ending at 200 becomes 12 wide instead of 10, and m_sizeExtra is
    // (2, 0).
    if (horz)
        customize.right = (std::max)(customize.right, rectWindow.right);
    else
        customize.bottom = (std::max)(customize.bottom, rectWindow.bottom);
    area->m_sizeExtra = customize.Size() - own;
    CDARAToolbarMenuButton* menu = area->GetMenuButton();
    int highlighted = 0;
    // Being selected or having an open popup menu wins over being checked or pressed, so a button
    // in both states gets 2.
    if (pBar->GetSelectedButton() == area || (menu && menu->GetPopupMenu()))
        highlighted = 2;
    else if (area->m_nStyle & DARA_TBBS_CHECKED_OR_PRESSED)
        highlighted = 1;
    // The cast to int makes an id such as (UINT)-1 negative, so neither that nor 0 counts as a
    // customize command.
    OnDrawCustomizeButtonGlyphs(pDC, customize, horz, highlighted, static_cast<int>(area->m_uiCustomizeCmdId) > 0,
                                !area->GetHiddenButtons().empty());
}

// Finds the toolbar through the menu's parent button and compares that button with the one inside
// the customize button. A null at any step of the lookup ends in the ordinary border.
void CDARAVisualManager2003::OnDrawMenuBorder(CDC* pDC, CWnd* pMenu, CRect rect)
{
    // The customize button's menu stays closed towards its button: the
    // button is drawn as a strip of its own, not as the menu's tab.
    auto* popup = DYNAMIC_DOWNCAST(CDARAPopupMenu, pMenu);
    CDARAToolbarMenuButton* parent = popup ? popup->GetParentButton() : nullptr;
    auto* toolBar = parent ? DYNAMIC_DOWNCAST(CDARAToolBar, parent->GetParentWnd()) : nullptr;
    CDARACustomizeButton* customize = toolBar ? toolBar->GetCustomizeButton() : nullptr;
    if (!customize || customize->GetMenuButton() != parent) {
        CDARAVisualManagerXP::OnDrawMenuBorder(pDC, pMenu, rect);
        return;
    }
    // m_bConnectMenuToParent belongs to the shared manager, so it is changed for this one base
    // call and then put back; otherwise later menus would lose their connection too.
    const BOOL connect = m_bConnectMenuToParent;
    m_bConnectMenuToParent = FALSE;
    CDARAVisualManagerXP::OnDrawMenuBorder(pDC, pMenu, rect);
    m_bConnectMenuToParent = connect;
}

// A null toolbar counts as shaped.
BOOL CDARAVisualManager2003::IsToolbarShaped(CDARAToolBar* pToolBar) const
{
    return !pToolBar || !pToolBar->IsKindOf(RUNTIME_CLASS(CDARAMenuBar));
}

// Bars in the 2003 colours get no border here; their edge comes from the background fill.
void CDARAVisualManager2003::OnDrawBarBorder(CDC* pDC, CDARABaseControlBar* pBar, CRect& rect)
{
    if (!pBar || IsClassic() || DARADraw::UsesButtonColors(pBar))
        CDARAVisualManagerXP::OnDrawBarBorder(pDC, pBar, rect);
}

namespace {

// A toolbar's gripper and separators keep clear of the margin its buttons
// leave around their images (half of it at each end of the strip).
void ShortenToButtonImages(CRect& strip, BOOL bVertStrip, CDARABaseControlBar* pBar)
{
    // A null bar gives a null result as well, so the tear-off caption, which passes no bar, keeps
    // its full strip.
    auto* toolBar = DYNAMIC_DOWNCAST(CDARAToolBar, pBar);
    if (!toolBar)
        return;
    const CSize button = toolBar->GetButtonSize(), image = toolBar->GetImageSize();
    const int half = bVertStrip ? (button.cy - image.cy) / 2 : (button.cx - image.cx) / 2;
    // Images larger than the buttons would give a negative margin, and DeflateRect would then
    // lengthen the strip.
    if (half < 0)
        return;
    if (bVertStrip)
        strip.DeflateRect(0, half);
    else
        strip.DeflateRect(half, 0);
}

}  // namespace

void CDARAVisualManager2003::OnDrawBarGripper(CDC* pDC, CRect rectGripper, BOOL bHorz, CDARABaseControlBar* pBar)
{
    if (IsClassic() || DARADraw::UsesButtonColors(pBar)) {
        CDARAVisualManagerXP::OnDrawBarGripper(pDC, rectGripper, bHorz, pBar);
        return;
    }
    // The dots sit in a strip four pixels thick against the right edge for a horizontal bar, or
    // against the bottom edge otherwise.
    CRect strip = rectGripper;
    if (bHorz)
        strip.left = strip.right - 4;
    else
        strip.top = strip.bottom - 4;
    ShortenToButtonImages(strip, bHorz, pBar);
    const int length = bHorz ? strip.Height() : strip.Width();
    // Each dot takes a pitch of 4 pixels, and 4 are kept back for the ends. A strip of 22 gives 18
    // / 4 = 4 dots; one shorter than 8 gives none.
    const int dots = (length - 4) / 4;
    if (dots < 1)
        return;
    const COLORREF light = DARAGlobals().m_clrHighlight;
    // Half of the reserved 4 pixels plus the remainder goes before the first dot. For a length of
    // 22 that is (2 + 4) / 2 = 3, so the dots start at 3, 7, 11 and 15.
    int offset = ((length - 4) % 4 + 4) / 2;
    for (int i = 0; i < dots; ++i, offset += 4) {
        const int x = bHorz ? strip.left : strip.left + offset;
        const int y = bHorz ? strip.top + offset : strip.top;
        // The light square goes first, one pixel down and right. The dot then covers all but three
        // of its pixels, which remain as the raised edge.
        pDC->FillSolidRect(x + 1, y + 1, 2, 2, light);
        pDC->FillSolidRect(x, y, 2, 2, m_clrGripperDots);
    }
}

// Recognises the brush by its address, so a caller has to pass the manager's own member brush;
// another brush of the same colour finds no match. Returns FALSE when no pair of colours was
// chosen, and OnFillHighlightedArea then uses the base fill.
BOOL CDARAVisualManager2003::GetHighlightGradient(CBrush* pBrush, CDARAToolbarButton* pButton, COLORREF& clrDark,
                                                  COLORREF& clrLight) const
{
    const bool menuItem = IsMenuItem(pButton);
    // (COLORREF)-1 marks a colour as not set; the return value tests for it.
    clrDark = clrLight = (COLORREF)-1;
    auto* menuButton = DYNAMIC_DOWNCAST(CDARAToolbarMenuButton, pButton);
    // The colours of a dropped-down button are provisional: under the standard theme, a match with
    // one of the three brushes below replaces them.
    if (menuButton && !menuItem && menuButton->IsDroppedDown()) {
        clrDark = CDARADCPainter::ScaleColor(m_clrToolBarGradientDark, m_bIsStandardWinXPTheme ? 101 : 120);
        clrLight = CDARADCPainter::ScaleColor(m_clrToolBarGradientLight, 110);
    }
    // For menu items both ends get the same colour, which makes the fill flat. The normal
    // highlight uses its dark colour for this, the pressed and checked ones their light colour.
    if (m_bIsStandardWinXPTheme) {
        if (pBrush == &m_brHighlight) {
            clrDark = m_clrHighlightGradientDark;
            clrLight = menuItem ? m_clrHighlightGradientDark : m_clrHighlightGradientLight;
        } else if (pBrush == &m_brHighlightDn) {
            clrDark = menuItem ? m_clrHighlightDnGradientLight : m_clrHighlightDnGradientDark;
            clrLight = m_clrHighlightDnGradientLight;
        } else if (pBrush == &m_brHighlightChecked) {
            clrDark = menuItem ? m_clrHighlightCheckedGradientLight : m_clrHighlightCheckedGradientDark;
            clrLight = m_clrHighlightCheckedGradientLight;
        }
    }
    return clrDark != (COLORREF)-1 && clrLight != (COLORREF)-1;
}

void CDARAVisualManager2003::OnFillHighlightedArea(CDC* pDC, CRect rect, CBrush* pBrush,
                                                   CDARAToolbarButton* pButton)
{
    if (IsClassic()) {
        CDARAVisualManagerXP::OnFillHighlightedArea(pDC, rect, pBrush, pButton);
        return;
    }
    // A dedicated menu highlight colour, when set, takes precedence over the gradient, but just
    // for the normal highlight brush. Pressed and checked items go on to the code below.
    if (IsMenuItem(pButton) && pBrush == &m_brHighlight && m_clrHighlightMenuItem != (COLORREF)-1) {
        pDC->FillSolidRect(&rect, m_clrHighlightMenuItem);
        return;
    }
    COLORREF dark = 0, light = 0;
    // When there is a gradient, a null button is treated as horizontal. The combo button and the
    // tear-off caption rely on this.
    if (!GetHighlightGradient(pBrush, pButton, dark, light)) {
        CDARAVisualManagerXP::OnFillHighlightedArea(pDC, rect, pBrush, pButton);
        return;
    }
    // Across a horizontal button top light, bottom dark; along a vertical
    // one left dark, right light.
    CDARADCPainter(*pDC).FillLinearGradient(rect, dark, light, !pButton || pButton->IsHorizontal());
}

void CDARAVisualManager2003::OnFillDroppedMenuButton(CDC* pDC, CDARAToolbarMenuButton*, CRect rect)
{
    const CDARAGlobals& g = DARAGlobals();
    // In high contrast the bar's background brush replaces the toolbar gradient colour; the frame
    // is drawn in both cases.
    if (g.m_bIsBlackHighContrast || g.m_bIsWhiteHighContrast)
        pDC->FillRect(&rect, &m_brBarBkgnd);
    else
        pDC->FillSolidRect(&rect, m_clrToolBarGradientLight);
    pDC->Draw3dRect(&rect, m_clrMenuBorder, m_clrMenuBorder);
}

void CDARAVisualManager2003::OnHighlightRareMenuItems(CDC* pDC, CRect rect)
{
    if (IsClassic()) {
        CDARAVisualManagerXP::OnHighlightRareMenuItems(pDC, rect);
        return;
    }
    // Over the image column: left the rarely used colour, right the
    // toolbar's dark colour.
    const int right = rect.left + 1 + 2 * GetMenuImageMargin() + CDARAToolBar::GetMenuImageSize().cx;
    CDARADCPainter(*pDC).FillLinearGradient(CRect(rect.left - 1, rect.top, right, rect.bottom), m_clrMenuRarelyUsed,
                                            m_clrToolBarGradientDark, FALSE);
}

void CDARAVisualManager2003::OnDrawComboDropButton(CDC* pDC, CRect rect, BOOL bDisabled, BOOL bIsDropped,
                                                   BOOL bIsHighlighted, CObject* pButton)
{
    if (IsClassic()) {
        CDARAVisualManagerXP::OnDrawComboDropButton(pDC, rect, bDisabled, bIsDropped, bIsHighlighted, pButton);
        return;
    }
    int variant = CDARAMenuGlyphs::kNormal;
    // Disabled takes precedence over dropped and highlighted: the glyph turns grey and no
    // background is painted.
    if (bDisabled) {
        variant = CDARAMenuGlyphs::kGray;
    } else if (bIsDropped || bIsHighlighted) {
        OnFillHighlightedArea(pDC, rect, bIsDropped ? &m_brHighlightDn : &m_brHighlight, nullptr);
        // A ribbon combo has no separating line.
        if (!pButton || !pButton->IsKindOf(RUNTIME_CLASS(CDARABaseRibbonElement)))
            pDC->FillSolidRect(rect.left, rect.top, 1, rect.Height(), m_clrMenuItemBorder);
        // White is used when the button is both dropped and highlighted; dropped alone keeps the
        // normal glyph.
        if (bIsDropped && bIsHighlighted)
            variant = CDARAMenuGlyphs::kWhite;
    } else {
        CDARADCPainter(*pDC).FillLinearGradient(rect, m_clrToolBarGradientDark, m_clrToolBarGradientLight, TRUE);
        pDC->Draw3dRect(&rect, DARAGlobals().m_clrWindow, DARAGlobals().m_clrWindow);
    }
    CDARAMenuGlyphs::DrawGlyphCentred(pDC, 0, rect, variant, CSize(0, 0));
}

void CDARAVisualManager2003::OnDrawComboBorder(CDC* pDC, CRect rect, BOOL bDisabled, BOOL bIsDropped,
                                               BOOL bIsHighlighted, CObject* pButton)
{
    if (IsClassic()) {
        CDARAVisualManagerXP::OnDrawComboBorder(pDC, rect, bDisabled, bIsDropped, bIsHighlighted, pButton);
        return;
    }
    // A combo in its resting state has no border.
    if (!bDisabled && !bIsDropped && !bIsHighlighted)
        return;
    rect.DeflateRect(1, 1);
    const COLORREF clr = bDisabled ? DARAGlobals().m_clrShadow : m_clrMenuItemBorder;
    // Ordinary GDI drawing does not set the alpha that glass needs, so the painter draws the frame
    // there.
    if (CDARADCPainter::m_bIsDrawOnGlass)
        CDARADCPainter(*pDC).DrawPixelRect(rect, (COLORREF)-1, clr);
    else
        pDC->Draw3dRect(&rect, clr, clr);
}

void CDARAVisualManager2003::OnDrawSeparator(CDC* pDC, CDARABaseControlBar* pBar, CRect rect, BOOL bIsHoriz)
{
    if (IsClassic() || !pBar || DARADraw::UsesButtonColors(pBar) ||
        pBar->IsKindOf(RUNTIME_CLASS(CDARAPopupMenuBar))) {
        CDARAVisualManagerXP::OnDrawSeparator(pDC, pBar, rect, bIsHoriz);
        return;
    }
    // Handled ahead of the toolbar test below, which would send it to the XP look even when a
    // theme is available.
    if (pBar->IsKindOf(RUNTIME_CLASS(CDARARibbonStatusBar))) {
        if (m_hThemeStatusBar && m_pfnDrawThemeBackground) {
            rect.InflateRect(1, 5);
            m_pfnDrawThemeBackground(m_hThemeStatusBar, pDC->GetSafeHdc(), 1, 0, &rect, nullptr);
        } else {
            CDARAVisualManagerXP::OnDrawSeparator(pDC, pBar, rect, bIsHoriz);
        }
        return;
    }
    if (!pBar->IsKindOf(RUNTIME_CLASS(CDARAToolBar))) {
        CDARAVisualManagerXP::OnDrawSeparator(pDC, pBar, rect, bIsHoriz);
        return;
    }
    ShortenToButtonImages(rect, bIsHoriz, pBar);
    // A dark line and a light one beside it, one pixel along.
    CPoint dark[2], light[2];
    // A horizontal bar has upright separators. For a rectangle from x 10 to 16, c is 13: the dark
    // line is at 12 and the light one at 13. With y from 0 to 20, LineTo's open end makes them
    // cover rows 0 to 18 and 1 to 19.
    if (bIsHoriz) {
        const int c = rect.left + rect.Width() / 2;
        dark[0] = CPoint(c - 1, rect.top);
        dark[1] = CPoint(c - 1, rect.bottom - 1);
        light[0] = CPoint(c, rect.top + 1);
        light[1] = CPoint(c, rect.bottom);
    } else {
        const int c = rect.top + rect.Height() / 2;
        dark[0] = CPoint(rect.left, c - 1);
        dark[1] = CPoint(rect.right - 1, c - 1);
        light[0] = CPoint(rect.left + 1, c);
        light[1] = CPoint(rect.right, c);
    }
    if (CDARADCPainter::m_bIsDrawOnGlass) {
        CDARADCPainter painter(*pDC);
        painter.DrawPixelLine(dark[0].x, dark[0].y, dark[1].x, dark[1].y, m_clrSeparator);
        painter.DrawPixelLine(light[0].x, light[0].y, light[1].x, light[1].y, DARAGlobals().m_clrBarHighlight);
        return;
    }
    // The first SelectObject returns the pen to restore; the result of the second is just the dark
    // pen and is not needed.
    CPen* old = pDC->SelectObject(&m_penSeparator);
    pDC->MoveTo(dark[0]);
    pDC->LineTo(dark[1]);
    pDC->SelectObject(&m_penSeparatorLight);
    pDC->MoveTo(light[0]);
    pDC->LineTo(light[1]);
    pDC->SelectObject(old);
}

void CDARAVisualManager2003::OnDrawTearOffCaption(CDC* pDC, CRect rect, BOOL bIsActive)
{
    if (IsClassic()) {
        CDARAVisualManagerXP::OnDrawTearOffCaption(pDC, rect, bIsActive);
        return;
    }
    pDC->FillRect(&rect, &m_brMenuLight);
    rect.DeflateRect(1, 1);
    if (bIsActive)
        OnFillHighlightedArea(pDC, rect, &m_brHighlight, nullptr);
    else
        pDC->FillRect(&rect, &m_brTearOffCaption);
    // FALSE lays the dots in a row along the bottom of the caption. The frame of an active caption
    // follows, so that the highlight and the dots do not cover it.
    OnDrawBarGripper(pDC, rect, FALSE, nullptr);
    if (bIsActive)
        pDC->Draw3dRect(&rect, m_clrMenuBorder, m_clrMenuBorder);
}

// Paints the row's background and returns the text colour that goes with it, so the caller should
// draw the text with the result.
COLORREF CDARAVisualManager2003::OnDrawCommandListRow(CDC* pDC, CRect rect, BOOL bSelected)
{
    if (IsClassic())
        return CDARAVisualManagerXP::OnDrawCommandListRow(pDC, rect, bSelected);
    if (bSelected) {
        const COLORREF fill = m_clrHighlightMenuItem != (COLORREF)-1 ? m_clrHighlightMenuItem : m_clrHighlight;
        // Runs the selection to the left edge, over the image column.
        rect.left = 0;
        pDC->FillSolidRect(&rect, fill);
        pDC->Draw3dRect(&rect, m_clrMenuItemBorder, m_clrMenuItemBorder);
        // One channel at or below 128 is enough to count as dark. RGB(49, 106, 197) gets white
        // text, while RGB(255, 238, 194) gets black.
        const bool dark = GetRValue(fill) <= 128 || GetGValue(fill) <= 128 || GetBValue(fill) <= 128;
        return dark ? RGB(255, 255, 255) : RGB(0, 0, 0);
    }
    pDC->FillRect(&rect, &m_brMenuLight);
    // One margin, the image and 2 pixels: with a margin of 2 and images 16 wide, the column is 20
    // wide.
    const CRect column(rect.left, rect.top, rect.left + GetMenuImageMargin() + CDARAToolBar::GetMenuImageSize().cx + 2, rect.bottom);
    CDARADCPainter(*pDC).FillLinearGradient(column, m_clrToolBarGradientLight, m_clrToolBarGradientDark, FALSE);
    return DARAGlobals().m_clrBarText;
}

int CDARAVisualManager2003::GetShowAllMenuItemsHeight(CDC* pDC, const CSize& sizeDefault)
{
    // Room for the ring around the chevron.
    return CDARAVisualManagerXP::GetShowAllMenuItemsHeight(pDC, sizeDefault) + 4;
}

void CDARAVisualManager2003::OnDrawShowAllMenuItems(CDC* pDC, CRect rect, int state)
{
    if (!IsClassic()) {
        // The ring fills a 16 by 16 square around the centre; for a centre at (50, 10) it spans 43
        // to 59 across and 3 to 19 down. It is painted before the base call so that the chevron
        // comes out on top.
        const CPoint centre = rect.CenterPoint();
        CDARADCPainter(*pDC).DrawGradientRing(CRect(centre.x - 7, centre.y - 7, centre.x + 9, centre.y + 9),
                                              m_clrToolBarGradientDark, m_clrMenuLight, (COLORREF)-1, 45, 8,
                                              (COLORREF)-1);
    }
    CDARAVisualManagerXP::OnDrawShowAllMenuItems(pDC, rect, state);
}

COLORREF CDARAVisualManager2003::GetToolbarDisabledTextColor(CWnd* pWnd)
{
    // The base's answer, not the XP look's.
    return CDARAVisualManager::GetToolbarDisabledTextColor(pWnd);
}

COLORREF CDARAVisualManager2003::GetToolbarFaceColor(CWnd* pWnd)
{
    const CDARAGlobals& g = DARAGlobals();
    // Uses the same test as OnFillBarBackground, so windows kept in button colours get the
    // matching face colour.
    return DARADraw::UsesButtonColors(pWnd) ? g.m_clrFace : g.m_clrBarFace;
}
