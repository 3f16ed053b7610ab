// The XP look's toolbar and menu buttons: a flat fill in one of the
// highlight colours inside a one-pixel frame.
#include "officeui/visualmanagers/DARAVisualManagerXP.h"

#include "officeui/controls/DARAButton.h"
#include "officeui/foundation/DARADCPainter.h"
#include "officeui/foundation/DARAGlobals.h"
#include "officeui/foundation/DARAMenuGlyphs.h"
#include "officeui/foundation/DARAVisualManagerDraw.h"
#include "officeui/frames/DARAOutlookBarPane.h"
#include "officeui/toolbars/DARAPopupMenu.h"
#include "officeui/toolbars/DARAToolBar.h"

namespace {

// Style bits of toolbar buttons the toolbar header does not name.
constexpr UINT kVisualManagerXPButtonsStylePressed = 0x20000;
constexpr UINT kStyleMarked = 0x800000;

// The menu a toolbar's chevron opens for its hidden buttons.
bool IsChevronMenu(CDARAToolbarMenuButton* pButton)
{
    // Both steps may yield null: a parent that is no CDARAToolBar, or a toolbar without a chevron,
    // gives false. ExtendDroppedMenuButton relies on this, since after a true result it casts the
    // parent to CDARAToolBar unchecked.
    auto* toolbar = DYNAMIC_DOWNCAST(CDARAToolBar, pButton->GetParentWnd());
    CDARACustomizeButton* chevron = toolbar ? toolbar->GetCustomizeButton() : nullptr;
    return chevron && chevron->GetMenuButton() == pButton;
}

}  // namespace

// Finds the menu button whose open popup the fill and border code must join to, or null. A null
// pButton is fine, as both downcasts then fail. The chevron's menu counts as dropped once it has a
// popup menu object, other buttons by IsDroppedDown.
CDARAToolbarMenuButton* CDARAVisualManagerXP::GetDroppedBarMenuButton(CDARAToolbarButton* pButton)
{
    // The chevron is no menu button itself; its menu stands in for it.
    if (auto* chevron = DYNAMIC_DOWNCAST(CDARACustomizeButton, pButton)) {
        CDARAToolbarMenuButton* menu = chevron->GetMenuButton();
        return menu && menu->GetPopupMenu() ? menu : nullptr;
    }
    auto* menuButton = DYNAMIC_DOWNCAST(CDARAToolbarMenuButton, pButton);
    return menuButton && !IsMenuItem(pButton) && menuButton->IsDroppedDown() ? menuButton : nullptr;
}

// Both casts must succeed, so a plain button inside a popup menu, or a menu button on a toolbar,
// is not a menu item.
BOOL CDARAVisualManagerXP::IsMenuItem(CDARAToolbarButton* pButton)
{
    auto* menuButton = DYNAMIC_DOWNCAST(CDARAToolbarMenuButton, pButton);
    return menuButton && DYNAMIC_DOWNCAST(CDARAPopupMenuBar, menuButton->GetParentWnd());
}

void CDARAVisualManagerXP::OnFillCheckedButton(CDC* pDC, CDARAToolbarButton* pButton, CRect rect, int state)
{
    if (!pButton || (state != DARADraw::kStatePressed && state != DARADraw::kStateHighlighted))
        return;
    // While customizing (not by Alt+drag) only locked buttons show a face.
    if (CDARAToolBar::s_bCustomizing && !CDARAToolBar::s_bAltDragging && !pButton->IsLocked())
        return;
    const bool menuItem = IsMenuItem(pButton);
    if (!menuItem && !m_bFillButtonInterior)
        return;

    const UINT style = pButton->m_nStyle;
    CBrush* brush = &m_brHighlight;
    // The brush is settled by overrides in rising priority: pressed, dropped down, checked,
    // disabled menu button. A checked button that is also dropped down thus gets a checked brush,
    // but keeps the extended rectangle.
    if ((style & kVisualManagerXPButtonsStylePressed) && !menuItem)
        brush = &m_brHighlightDn;
    // A dropped-down bar menu button shares its menu's background and
    // reaches over to it.
    if (CDARAToolbarMenuButton* dropped = GetDroppedBarMenuButton(pButton)) {
        ExtendDroppedMenuButton(dropped, rect);
        brush = &m_brBarBkgnd;
    }
    const bool checked = (style & DARA_TBBS_CHECKED) != 0;
    if (checked)
        brush = state == DARADraw::kStateHighlighted ? &m_brHighlightDn : &m_brHighlightChecked;
    if ((style & DARA_TBBS_DISABLED) && pButton->IsKindOf(RUNTIME_CLASS(CDARAToolbarMenuButton)))
        brush = &m_brMenuLight;

    // An unchecked face stays inside the one-pixel frame, so a 20 by 20 button is filled 18 by 18.
    // A checked face covers the whole rectangle. The deflation comes after any extension towards a
    // popup, so it trims the extended edge too.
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
    if (CDARAToolbarMenuButton* menuButton = GetDroppedBarMenuButton(pButton)) {
        // Framed like its menu; joined to it (and shadowed) once the popup shows.
        clr = m_clrMenuBorder;
        CDARAPopupMenu* popup = menuButton->GetPopupMenu();
        // The window handle is tested first because a popup object can exist before its window
        // does. Until the popup shows, the button gets the menu's border colour but keeps its own
        // size.
        if (popup && popup->GetSafeHwnd() && (popup->IsWindowVisible() || popup->IsShown())) {
            ExtendDroppedMenuButton(menuButton, rect);
            if (IsDroppedButtonShadowed(popup))
                CDARADCPainter(*pDC).DrawDropShadow(rect, m_nMenuShadowDepth, 100, 75, nullptr, nullptr,
                                                    m_clrMenuShadow, TRUE);
        }
    } else if (state == DARADraw::kStatePressed && m_clrPressedButtonBorder != (COLORREF)-1 && !checked &&
               rect.Width() >= 6 && rect.Height() > 5) {
        // Reached for an unchecked, pressed button at least 6 by 6 pixels in size, and only if a
        // pressed border colour is set; (COLORREF)-1 means there is none.
        clr = m_clrPressedButtonBorder;
    }
    if (checked && IsMenuItem(pButton)) {
        // The bottom edge is exclusive, so this puts the lower frame line on the first pixel row
        // beneath the item.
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

void CDARAVisualManagerXP::OnDrawButtonSeparator(CDC* pDC, CDARAToolbarButton*, CRect rect, int, BOOL bVert)
{
    DARADraw::LeadingEdgeLine(pDC, rect, &m_penMenuItemBorder, bVert);
}

COLORREF CDARAVisualManagerXP::GetToolbarButtonTextColor(CDARAToolbarButton* pButton, int state)
{
    CDARAGlobals& g = DARAGlobals();
    if (!pButton || g.m_bIsBlackHighContrast || g.m_bIsWhiteHighContrast)
        return CDARAVisualManager::GetToolbarButtonTextColor(pButton, state);
    // While customizing, being editable decides instead of the disabled style bit. The result
    // matters only for Outlook bar buttons; the other buttons leave the disabled colour to the
    // base class.
    const BOOL disabled =
        CDARAToolBar::s_bCustomizing ? !pButton->IsEditable() : (pButton->m_nStyle & DARA_TBBS_DISABLED) != 0;
    if (pButton->IsKindOf(RUNTIME_CLASS(CDARAOutlookButton)))
        return disabled ? g.m_clrGrayText : g.m_clrBarText;
    // The selection colour needs a highlighted state together with a checked or pressed style bit.
    // A plain highlighted button takes the base class's colour.
    if (state == DARADraw::kStateHighlighted && (pButton->m_nStyle & (DARA_TBBS_CHECKED | kVisualManagerXPButtonsStylePressed)))
        return g.m_clrSelectionText;
    return CDARAVisualManager::GetToolbarButtonTextColor(pButton, state);
}

void CDARAVisualManagerXP::OnDrawMenuButtonArrowArea(CDC* pDC, CRect rect, BOOL)
{
    // The arrow and its separator are black or white by the highlight
    // colour, on every row: black when each channel of the highlight is 128
    // or more.
    const bool white = !(GetRValue(m_clrHighlight) >= 128 && GetGValue(m_clrHighlight) >= 128 &&
                         GetBValue(m_clrHighlight) >= 128);
    const CSize glyph = CDARAMenuGlyphs::GetGlyphSize();
    // The arrow cell is one glyph wide at the right end, and the separator fills the column just
    // left of it. With a right edge of 100 and a glyph 9 wide, the cell spans 91 to 100 and the
    // line sits at 90, two pixels short at top and bottom.
    const CRect area(rect.right - glyph.cx, rect.top, rect.right, rect.bottom);
    CDARAMenuGlyphs::DrawGlyphCentred(pDC, 14, area, white ? CDARAMenuGlyphs::kWhite : CDARAMenuGlyphs::kNormal,
                                      CSize(0, 0));
    pDC->FillSolidRect(area.left - 1, rect.top + 2, 1, rect.Height() - 4, white ? RGB(255, 255, 255) : RGB(0, 0, 0));
}

BOOL CDARAVisualManagerXP::OnDrawPushButton(CDC* pDC, CRect rect, CDARAButton* pButton, COLORREF& clrText)
{
    if (!pButton)
        return FALSE;
    CDARAGlobals& g = DARAGlobals();
    const BOOL wasOnGlass = CDARADCPainter::m_bIsDrawOnGlass;
    // The glass flag is shared by all painters, so it is set for this button only and put back
    // before returning. A new early return after this point would leave the button's value in
    // force for later drawing.
    CDARADCPainter::m_bIsDrawOnGlass = pButton->m_bOnGlass;
    const HWND hwnd = pButton->GetSafeHwnd();
    // A button without a window counts as enabled and unfocused, and its check state comes from
    // the object instead of BM_GETCHECK.
    const BOOL enabled = !hwnd || ::IsWindowEnabled(hwnd);
    const BOOL checked = hwnd ? ::SendMessage(hwnd, BM_GETCHECK, 0, 0) != 0 : pButton->IsChecked();
    const BOOL focused = hwnd && ::GetFocus() == hwnd;
    auto frame = [&](COLORREF clr) {
        if (CDARADCPainter::m_bIsDrawOnGlass)
            CDARADCPainter(*pDC).DrawPixelRect(rect, (COLORREF)-1, clr);
        else
            pDC->Draw3dRect(&rect, clr, clr);
    };
    // Records the colour that ends up behind the text, for the contrast test at the end. Each
    // branch that fills with another colour must update it.
    COLORREF face = g.m_clrBarFace;
    if (enabled && (pButton->IsPressed() || checked)) {
        OnFillHighlightedArea(pDC, rect, &m_brHighlightDn, nullptr);
        frame(m_clrMenuItemBorder);
        face = m_clrHighlightDn;
    } else if (enabled && (pButton->m_bHighlighted || focused)) {
        OnFillHighlightedArea(pDC, rect, &m_brHighlight, nullptr);
        frame(m_clrMenuItemBorder);
        face = m_clrHighlight;
    } else {
        const COLORREF border = enabled ? g.m_clrBarDarkShadow : g.m_clrBarShadow;
        if (CDARADCPainter::m_bIsDrawOnGlass) {
            CDARADCPainter(*pDC).DrawPixelRect(rect, g.m_clrBarFace, border);
        } else {
            pDC->FillRect(&rect, &g.m_brBarFace);
            pDC->Draw3dRect(&rect, border, border);
        }
    }
    // One channel at 128 or below is enough for white text: (200, 200, 128) switches to white,
    // while (129, 129, 129) leaves the caller's colour alone.
    if (GetRValue(face) <= 128 || GetGValue(face) <= 128 || GetBValue(face) <= 128)
        clrText = RGB(255, 255, 255);
    CDARADCPainter::m_bIsDrawOnGlass = wasOnGlass;
    return TRUE;
}

// Grows rect on the side facing the popup, so button and menu look joined. It returns 0 and leaves
// rect alone if there is no popup window or the chevron's menu lies clear of the button.
int CDARAVisualManagerXP::ExtendDroppedMenuButton(CDARAToolbarMenuButton* pButton, CRect& rect)
{
    CDARAPopupMenu* popup = pButton ? pButton->GetPopupMenu() : nullptr;
    if (!popup || !popup->GetSafeHwnd())
        return 0;
    CRect window;
    popup->GetWindowRect(&window);
    // The chevron's menu may have been pushed along the bar, clear of the
    // button, to stay on the screen: then the two do not meet.
    if (IsChevronMenu(pButton)) {
        CWnd* bar = pButton->GetParentWnd();
        CRect screen = pButton->m_rect;
        bar->ClientToScreen(&screen);
        // Stretching the button over the popup's extent across the bar leaves only the position
        // along the bar to decide whether the two meet.
        if (static_cast<CDARAToolBar*>(bar)->IsHorizontal()) {
            screen.top = window.top;
            screen.bottom = window.bottom;
        } else {
            screen.left = window.left;
            screen.right = window.right;
            // Rectangles that merely touch do not intersect. The extra row lets a popup starting
            // exactly at the button's bottom edge still count as meeting it.
            screen.bottom++;
        }
        CRect common;
        if (!common.IntersectRect(&screen, &window))
            return 0;
    }
    const int direction = popup->GetDirection();
    // A popup narrower (or lower) than its button meets it with one pixel.
    const bool across = direction == DARA_POPUP_BELOW || direction == DARA_POPUP_ABOVE;
    // The side running along the shared edge is compared. Below a button 100 wide, a popup 80 wide
    // gives 1 pixel and one 150 wide gives 4.
    const int by = (across ? window.Width() < rect.Width() : window.Height() < rect.Height()) ? 1 : 4;
    switch (direction) {
    case DARA_POPUP_BELOW:
        rect.bottom += by;
        return by;
    case DARA_POPUP_ABOVE:
        rect.top -= by;
        return by;
    case DARA_POPUP_RIGHT:
        rect.right += by;
        return by;
    case DARA_POPUP_LEFT:
        rect.left -= by;
        return by;
    default:
        return 4;
    }
}

// Every condition must hold, including more than 8 bits per pixel and no high contrast scheme.
// pPopup is used unchecked, so the caller must pass a valid one.
BOOL CDARAVisualManagerXP::IsDroppedButtonShadowed(CDARAPopupMenu* pPopup) const
{
    const CDARAGlobals& g = DARAGlobals();
    return m_bShadowDroppedDownButton && !pPopup->IsRightToLeft() && !pPopup->m_bSuppressShadow &&
           CDARAPopupMenu::s_bMenuShadows &&
           !CDARAToolBar::s_bCustomizing && g.m_nBitsPerPixel > 8 && !g.m_bIsBlackHighContrast &&
           !g.m_bIsWhiteHighContrast;
}
