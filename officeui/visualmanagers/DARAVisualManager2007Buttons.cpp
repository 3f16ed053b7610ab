// The 2007 look's toolbar and menu buttons: frames of the style's button
// skins chosen by state, and the highlight gradients of the style.
#include "officeui/visualmanagers/DARAVisualManager2007.h"

#include "officeui/foundation/DARADCPainter.h"
#include "officeui/foundation/DARAVisualManagerDraw.h"
#include "officeui/frames/DARAOutlookBarToolBar.h"
#include "officeui/toolbars/DARAColorBar.h"
#include "officeui/toolbars/DARAMenuBar.h"
#include "officeui/toolbars/DARAPopupMenu.h"
#include "officeui/toolbars/DARAToolBar.h"
#include "officeui/toolbars/DARAToolbarMenuButton.h"

namespace {

constexpr UINT kStylePressed = 0x20000;

}  // namespace

int CDARAVisualManager2007::GetToolbarButtonFrame(UINT nStyle, int state)
{
    if (nStyle & DARA_TBBS_DISABLED)
        return (nStyle & DARA_TBBS_CHECKED) ? 0 : -1;
    if (nStyle & kStylePressed)
        return 2;
    const bool checked = (nStyle & DARA_TBBS_CHECKED) && (state == 1 || state == 2);
    if (state == 2)
        return checked ? 4 : 1;
    return checked ? 3 : -1;
}

void CDARAVisualManager2007::OnFillCheckedButton(CDC* pDC, CDARAToolbarButton* pButton, CRect rect, int state)
{
    if (!IsStyleUsable() || !pButton) {
        CDARAVisualManager2003::OnFillCheckedButton(pDC, pButton, rect, state);
        return;
    }
    if (pButton->IsKindOf(RUNTIME_CLASS(CDARACustomizeButton))) {
        CDARAVisualManager2003::OnFillCheckedButton(pDC, pButton, rect, state);
        return;
    }
    // While the bars are customized (not by an Alt-drag) only locked
    // buttons show their state.
    if (CDARAToolBar::s_bCustomizing && !CDARAToolBar::s_bAltDragging && !pButton->IsLocked())
        return;
    const UINT style = pButton->m_nStyle;
    const bool active = state == 1 || state == 2;
    CWnd* bar = pButton->GetParentWnd();
    auto* menuButton = DYNAMIC_DOWNCAST(CDARAToolbarMenuButton, pButton);
    // A skin the style lacks leaves the face unfilled; the older look's
    // fill never stands in for it.
    if (menuButton && bar && bar->IsKindOf(RUNTIME_CLASS(CDARAMenuBar))) {
        // An open menu's title joins the menu in the second picture, reaching
        // over to it.
        if (!active)
            return;
        if (menuButton->IsDroppedDown())
            ExtendDroppedMenuButton(menuButton, rect);
        DrawSkin(m_ctrlMenuBarBtn, pDC, rect, menuButton->IsDroppedDown() ? 1 : 0);
        return;
    }
    // A toolbar's open menu button takes the toolbar's skin down to its menu.
    const bool openOnToolBar = menuButton && !IsMenuItem(pButton) && menuButton->GetPopupMenu() && bar &&
                               bar->IsKindOf(RUNTIME_CLASS(CDARAToolBar));
    if (openOnToolBar)
        ExtendDroppedMenuButton(menuButton, rect);
    if (!menuButton && bar && bar->IsKindOf(RUNTIME_CLASS(CDARAColorBar))) {
        // A colour cell: checked on the menu's check skin, hot on the menu's
        // highlight, which wins.
        const bool disabled = (style & DARA_TBBS_DISABLED) != 0;
        CDARAControlRenderer* skin = nullptr;
        UINT frame = 0;
        if (style & DARA_TBBS_CHECKED) {
            skin = &m_ctrlMenuItemBack;
            frame = disabled ? 1 : 0;
        }
        if (!disabled && state == 2) {
            skin = &m_ctrlMenuHighlighted[0];
            frame = 0;
        }
        if (!skin)
            CDARAVisualManager2003::OnFillCheckedButton(pDC, pButton, rect, state);
        else
            DrawSkin(*skin, pDC, rect, static_cast<int>(frame));
        return;
    }
    if (!openOnToolBar && bar && bar->IsKindOf(RUNTIME_CLASS(CDARAOutlookBarToolBar))) {
        CDARAVisualManager2003::OnFillCheckedButton(pDC, pButton, rect, state);
        return;
    }
    if (!openOnToolBar && IsMenuItem(pButton)) {
        if (style & DARA_TBBS_CHECKED) {
            rect.bottom++;
            DrawSkin(m_ctrlMenuItemBack, pDC, rect, (style & DARA_TBBS_DISABLED) ? 1 : 0);
        } else if (active) {
            DrawSkin(m_ctrlMenuHighlighted[(style & DARA_TBBS_DISABLED) ? 1 : 0], pDC, rect, 0);
        }
        return;
    }
    DrawSkin(m_ctrlToolBarBtn, pDC, rect, GetToolbarButtonFrame(style, state));
}

void CDARAVisualManager2007::OnDrawButtonBorder(CDC* pDC, CDARAToolbarButton* pButton, CRect rect, int state)
{
    // The skins carry their own borders; only the classic and 2003 drawing
    // frames buttons.
    if (!IsStyleUsable()) {
        CDARAVisualManager2003::OnDrawButtonBorder(pDC, pButton, rect, state);
        return;
    }
    // An open menu button casts a shadow with its menu.
    if ((state != DARADraw::kStatePressed && state != DARADraw::kStateHighlighted) || !m_bShadowDroppedDownButton ||
        !CDARAPopupMenu::s_bMenuShadows || CDARAToolBar::s_bCustomizing)
        return;
    CDARAToolbarMenuButton* menuButton = GetDroppedBarMenuButton(pButton);
    CDARAPopupMenu* popup = menuButton ? menuButton->GetPopupMenu() : nullptr;
    // The button's shadow follows the look's and the library's switches, not
    // whether the menu itself was made with a shadow.
    if (!popup || !popup->GetSafeHwnd() || !(popup->IsWindowVisible() || popup->IsShown()) || popup->IsClosing() ||
        popup->IsRightToLeft())
        return;
    ExtendDroppedMenuButton(menuButton, rect);
    CDARADCPainter(*pDC).DrawDropShadow(rect, m_nMenuShadowDepth, 100, 75, nullptr, nullptr, m_clrMenuShadowBase,
                                        TRUE);
}

void CDARAVisualManager2007::OnDrawButtonSeparator(CDC* pDC, CDARAToolbarButton* pButton, CRect rect, int state,
                                                   BOOL bVert)
{
    if (!IsStyleUsable()) {
        CDARAVisualManager2003::OnDrawButtonSeparator(pDC, pButton, rect, state, bVert);
        return;
    }
    // Two pixels short of the skinned face's rounded ends.
    if (bVert)
        rect.DeflateRect(0, 2);
    else
        rect.DeflateRect(2, 0);
    DARADraw::LeadingEdgeLine(pDC, rect, &m_penMenuItemBorder, bVert);
}

COLORREF CDARAVisualManager2007::GetToolbarButtonTextColor(CDARAToolbarButton* pButton, int state)
{
    if (!IsStyleUsable() || !pButton)
        return CDARAVisualManager2003::GetToolbarButtonTextColor(pButton, state);
    // In customization mode a button is greyed when it cannot be changed.
    const BOOL customizing = CDARAToolBar::s_bCustomizing;
    const bool disabled = customizing ? !pButton->IsEditable() : (pButton->m_nStyle & DARA_TBBS_DISABLED) != 0;
    auto* menuButton = DYNAMIC_DOWNCAST(CDARAToolbarMenuButton, pButton);
    const bool active = state == 1 || state == 2 || (menuButton && menuButton->IsDroppedDown());
    CWnd* bar = pButton->GetParentWnd();
    COLORREF clr;
    if (bar && bar->IsKindOf(RUNTIME_CLASS(CDARAMenuBar))) {
        if (customizing)
            clr = m_clrMenuBarBtnText;
        else if (disabled)
            clr = m_clrMenuBarBtnTextDisabled;
        else
            clr = active ? m_clrMenuBarBtnTextHighlighted : m_clrMenuBarBtnText;
    } else if (disabled) {
        clr = m_clrToolBarBtnTextDisabled;
    } else {
        clr = active ? m_clrToolBarBtnTextHighlighted : m_clrToolBarBtnText;
    }
    // A colour the style left out is the older look's.
    return clr != (COLORREF)-1 ? clr : CDARAVisualManager2003::GetToolbarButtonTextColor(pButton, state);
}

void CDARAVisualManager2007::OnFillHighlightedArea(CDC* pDC, CRect rect, CBrush* pBrush,
                                                   CDARAToolbarButton* pButton)
{
    COLORREF first = (COLORREF)-1, second = (COLORREF)-1;
    // The chevron's button while its menu is open shows as pressed unless
    // the brush says otherwise.
    auto* customize = DYNAMIC_DOWNCAST(CDARACustomizeButton, pButton);
    if (customize && customize->GetMenuButton() && customize->GetMenuButton()->IsDroppedDown()) {
        first = m_clrHighlightDnGradientDark;
        second = m_clrHighlightDnGradientLight;
    }
    if (pBrush == &m_brHighlight) {
        first = m_clrHighlightGradientDark;
        second = m_clrHighlightGradientLight;
    } else if (pBrush == &m_brHighlightDn) {
        first = m_clrHighlightDnGradientDark;
        second = m_clrHighlightDnGradientLight;
    } else if (pBrush == &m_brHighlightChecked) {
        first = m_clrHighlightCheckedGradientDark;
        second = m_clrHighlightCheckedGradientLight;
    }
    if (!IsStyleUsable() || first == (COLORREF)-1) {
        CDARAVisualManager2003::OnFillHighlightedArea(pDC, rect, pBrush, pButton);
        return;
    }
    // Along the button's toolbar: a vertical bar's buttons shade across.
    CDARADCPainter(*pDC).FillLinearGradient(rect, first, second, pButton ? pButton->IsHorizontal() : TRUE);
}

void CDARAVisualManager2007::FramePixel(CDC* pDC, const CRect& rect, COLORREF clr)
{
    if (CDARADCPainter::m_bIsDrawOnGlass)
        CDARADCPainter(*pDC).DrawPixelRect(rect, (COLORREF)-1, clr);
    else
        pDC->Draw3dRect(&rect, clr, clr);
}

void CDARAVisualManager2007::OnDrawComboBorder(CDC* pDC, CRect rect, BOOL bDisabled, BOOL bIsDropped,
                                               BOOL bIsHighlighted, CObject* pButton)
{
    if (!IsStyleUsable()) {
        CDARAVisualManager2003::OnDrawComboBorder(pDC, rect, bDisabled, bIsDropped, bIsHighlighted, pButton);
        return;
    }
    COLORREF clr = m_clrComboBorder;
    if (bDisabled)
        clr = m_clrComboBorderDisabled;
    else if (bIsDropped)
        clr = m_clrComboBorderPressed;
    else if (bIsHighlighted)
        clr = m_clrComboBorderHighlighted;
    rect.DeflateRect(1, 1);
    FramePixel(pDC, rect, clr);
}

void CDARAVisualManager2007::OnDrawEditBorder(CDC* pDC, CRect rect, BOOL bDisabled, BOOL bIsHighlighted,
                                              CObject* pButton)
{
    if (!IsStyleUsable()) {
        CDARAVisualManager2003::OnDrawEditBorder(pDC, rect, bDisabled, bIsHighlighted, pButton);
        return;
    }
    const COLORREF clr = bDisabled ? m_clrEditBorderDisabled
                                   : (bIsHighlighted ? m_clrEditBorderHighlighted : m_clrEditBorder);
    rect.DeflateRect(1, 1);
    FramePixel(pDC, rect, clr);
}
