// The XP look's toolbar and menu buttons: a flat fill in one of the
// highlight colours inside a one-pixel frame.
#include "officeui/visualmanagers/DARAVisualManagerXP.h"

#include "officeui/foundation/DARADCPainter.h"
#include "officeui/foundation/DARAGlobals.h"
#include "officeui/foundation/DARAVisualManagerDraw.h"
#include "officeui/toolbars/DARAToolBar.h"

namespace {

// Style bits of toolbar buttons the toolbar header does not name.
constexpr UINT kStylePressed = 0x20000;
constexpr UINT kStyleMarked = 0x800000;

bool IsDroppedBarMenuButton(CDARAToolbarButton* pButton)
{
    auto* menuButton = DYNAMIC_DOWNCAST(CDARAToolbarMenuButton, pButton);
    return menuButton && !CDARAVisualManagerXP::IsMenuItem(pButton) && menuButton->IsDroppedDown();
}

}  // namespace

BOOL CDARAVisualManagerXP::IsMenuItem(CDARAToolbarButton* pButton)
{
    auto* menuButton = DYNAMIC_DOWNCAST(CDARAToolbarMenuButton, pButton);
    return menuButton && DYNAMIC_DOWNCAST(CDARAPopupMenuBar, menuButton->GetParentWnd());
}

void CDARAVisualManagerXP::OnFillCheckedButton(CDC* pDC, CDARAToolbarButton* pButton, CRect rect, int state)
{
    if (!pButton || (state != DARADraw::kStatePressed && state != DARADraw::kStateHighlighted))
        return;
    if (CDARAToolBar::s_bCustomizeMode && !pButton->IsEditable())
        return;
    const bool menuItem = IsMenuItem(pButton);
    if (!menuItem && !m_bFillButtonInterior)
        return;

    const UINT style = pButton->m_nStyle;
    CBrush* brush = &m_brHighlight;
    if ((style & kStylePressed) && !menuItem)
        brush = &m_brHighlightDn;
    // A dropped-down bar menu button shares its menu's background.
    if (IsDroppedBarMenuButton(pButton))
        brush = &m_brBarBkgnd;
    const bool checked = (style & DARA_TBBS_CHECKED) != 0;
    if (checked)
        brush = state == DARADraw::kStateHighlighted ? &m_brHighlightDn : &m_brHighlightChecked;
    if ((style & DARA_TBBS_DISABLED) && pButton->IsKindOf(RUNTIME_CLASS(CDARAToolbarMenuButton)))
        brush = &m_brMenuLight;

    if (!checked)
        rect.DeflateRect(1, 1);
    OnFillHighlightedArea(pDC, rect, brush, pButton);
}

void CDARAVisualManagerXP::OnDrawButtonBorder(CDC* pDC, CDARAToolbarButton* pButton, CRect rect, int state)
{
    if (state != DARADraw::kStatePressed && state != DARADraw::kStateHighlighted)
        return;
    COLORREF clr = m_clrMenuItemBorder;
    const UINT style = pButton ? pButton->m_nStyle : 0;
    const bool checked = (style & DARA_TBBS_CHECKED) != 0;
    if (pButton && IsDroppedBarMenuButton(pButton)) {
        clr = m_clrMenuBorder;
    } else if (state == DARADraw::kStatePressed && m_clrPressedButtonBorder != (COLORREF)-1 && !checked &&
               rect.Width() >= 6 && rect.Height() > 5) {
        clr = m_clrPressedButtonBorder;
    }
    if (checked && IsMenuItem(pButton)) {
        rect.bottom++;
        if ((style & kStyleMarked) && m_clrPressedButtonBorder != (COLORREF)-1)
            clr = m_clrPressedButtonBorder;
    }
    if (CDARADCPainter::m_bIsDrawOnGlass) {
        CDARADCPainter(*pDC).DrawPixelRect(rect, (COLORREF)-1, clr);
        return;
    }
    pDC->Draw3dRect(&rect, clr, clr);
}
