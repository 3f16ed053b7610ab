// The XP look's ribbon elements: highlight fills and one-pixel frames for
// buttons and their split parts, edit fields, category scroll buttons,
// panels with an etched frame, menu frames, status bar panes, quick access
// separators and the boxes of colour palettes.
#include "officeui/visualmanagers/DARAVisualManagerXP.h"
#include "officeui/visualmanagers/DARALookObjects.h"

#include "officeui/foundation/DARADCPainter.h"
#include "officeui/foundation/DARAGlobals.h"
#include "officeui/foundation/DARAMenuGlyphs.h"
#include "officeui/ribbon/DARARibbonElements.h"

namespace {

void Lighten(CDC* pDC, const CRect& rect)
{
    // This serves idle edit fields, the part of a split button away from the pointer, and
    // highlighted panels. It passes no colours, both being -1, so callers with a fill of their own
    // paint that first.
    CDARADCPainter(*pDC).HighlightArea(rect, -1, (COLORREF)-1, 0, (COLORREF)-1);
}

// The edit part of a ribbon edit, one pixel wider on the right in a group.
CRect EditArea(CDARARibbonEdit* pEdit)
{
    CRect area = pEdit->m_rectCommand;
    if (pEdit->m_Location != 0)
        area.right++;
    return area;
}

}  // namespace

// Focus counts even on a disabled element, while highlight and an open drop-down need an enabled
// one. There is no null test here, so callers make theirs first.
BOOL CDARAVisualManagerXP::IsRibbonElementActive(CDARABaseRibbonElement* pElement)
{
    return ((pElement->IsHighlighted() || pElement->IsDroppedDown()) && !pElement->IsDisabled()) ||
           pElement->IsFocused();
}

COLORREF CDARAVisualManagerXP::OnFillRibbonButton(CDC* pDC, CDARABaseRibbonElement* pButton)
{
    // Each way out returns -1, so this look never supplies a text colour here. Edits are finished
    // first, idle elements leave unpainted, and the rest are filled whole or, for a hot split
    // button, in two parts.
    if (!pButton)
        return (COLORREF)-1;
    auto* button = DYNAMIC_DOWNCAST(CDARARibbonButton, pButton);
    // A panel's default button is left to OnDrawRibbonPanel, which shows its focus over the whole
    // panel. In the quick access toolbar it is painted like other buttons.
    if (button && button->IsDefaultPanelButton() && !pButton->m_bQuickAccessMode)
        return (COLORREF)-1;
    CDARAGlobals& g = DARAGlobals();
    const BOOL active = IsRibbonElementActive(pButton);
    if (auto* edit = DYNAMIC_DOWNCAST(CDARARibbonEdit, pButton)) {
        const CRect area = EditArea(edit);
        // On glass a single painter call does both fill and frame, so the lightening and the
        // separate frame below are passed over.
        if (CDARADCPainter::m_bIsDrawOnGlass) {
            CDARADCPainter(*pDC).DrawPixelRect(area, active ? g.m_clrWindow : g.m_clrBarFace, g.m_clrBarShadow);
            return (COLORREF)-1;
        }
        if (active) {
            pDC->FillRect(&area, &g.m_brWindow);
        } else {
            pDC->FillRect(&area, &g.m_brBarFace);
            Lighten(pDC, area);
        }
        // The frame goes round the whole element, though the fill covered just its edit part. It
        // has to be drawn here because OnDrawRibbonButtonBorder skips edits.
        DARALook::Frame(pDC, pButton->GetRect(), g.m_clrBarShadow);
        return (COLORREF)-1;
    }
    // Palette icons keep their checked fill inside menus.
    const bool menuMode = pButton->IsMenuMode() && !pButton->IsPaletteIcon();
    const bool checked = pButton->IsChecked() && !menuMode;
    if (!active && !checked)
        return (COLORREF)-1;
    const bool inGroup = pButton->m_Location != 0;
    CRect rect = pButton->GetRect();
    if (inGroup)
        rect.DeflateRect(1, 1);
    // An element that is not a ribbon button gets an empty menu part. A menu part that is not
    // empty therefore proves that button is not null, which the code below relies on.
    CRect menu = button ? button->m_rectMenu : CRect();
    CRect command;
    if (!menu.IsRectEmpty()) {
        command = button->m_rectCommand;
        // In a group the parts shrink with the outer rectangle. For parts side by side, the edge
        // where they meet is left alone, so no gap opens between them.
        if (inGroup) {
            menu.top++;
            menu.right--;
            menu.bottom--;
            command.left++;
            command.top++;
            command.bottom--;
        }
    }
    const bool pressed = (pButton->IsPressed() || pButton->IsDroppedDown()) && !menuMode;
    // This branch takes buttons without a menu part, and split buttons that are merely checked.
    // For the latter just the command part is filled, so the check mark does not spread to the
    // menu arrow's side.
    if (menu.IsRectEmpty() || !active) {
        CBrush* brush = pressed ? &m_brHighlightDn : &m_brHighlight;
        CRect fill = rect;
        if (checked) {
            // Checked and active together use the deep highlight, even when the button is not
            // pressed; checked alone has a brush of its own.
            brush = active ? &m_brHighlightDn : &m_brHighlightChecked;
            if (!menu.IsRectEmpty())
                fill = command;
        }
        OnFillHighlightedArea(pDC, fill, brush, nullptr);
        return (COLORREF)-1;
    }
    // A hot split button: the part under the pointer in the plain highlight,
    // the other one lightened.
    auto fillPart = [&](const CRect& part, BOOL hot) {
        if (hot) {
            // Pressing deepens just the part under the pointer; the other keeps its lightened
            // highlight.
            OnFillHighlightedArea(pDC, part, pressed ? &m_brHighlightDn : &m_brHighlight, nullptr);
        } else {
            OnFillHighlightedArea(pDC, part, &m_brHighlight, nullptr);
            Lighten(pDC, part);
        }
    };
    fillPart(command, button->IsCommandAreaHighlighted());
    fillPart(menu, button->IsMenuAreaHighlighted());
    return (COLORREF)-1;
}

void CDARAVisualManagerXP::OnDrawRibbonButtonBorder(CDC* pDC, CDARABaseRibbonElement* pButton)
{
    if (!pButton || pButton->IsKindOf(RUNTIME_CLASS(CDARARibbonEdit)))
        return;
    auto* button = DYNAMIC_DOWNCAST(CDARARibbonButton, pButton);
    if (button && button->IsDefaultPanelButton() && !pButton->m_bQuickAccessMode)
        return;
    const BOOL active = IsRibbonElementActive(pButton);
    const BOOL checked = pButton->IsChecked();
    // Inside a menu a check alone draws no border; the element must be active as well.
    if (checked && pButton->IsMenuMode() && !active)
        return;
    if (!active && !checked)
        return;
    if (pButton->IsDisabled() && !pButton->IsFocused() && !checked)
        return;
    const bool inGroup = pButton->m_Location != 0;
    CRect rect = pButton->GetRect();
    if (inGroup)
        rect.DeflateRect(1, 1);
    const bool pressed = (pButton->IsPressed() || pButton->IsDroppedDown()) && !pButton->IsMenuMode();
    // A look that sets no border colour for pressed buttons, marked by -1, uses the normal item
    // border.
    const COLORREF frame =
        (pressed && m_clrPressedButtonBorder != (COLORREF)-1) ? m_clrPressedButtonBorder : m_clrMenuItemBorder;
    const bool glass = CDARADCPainter::m_bIsDrawOnGlass != FALSE;
    if (glass)
        CDARADCPainter(*pDC).DrawPixelRect(rect, (COLORREF)-1, m_clrMenuItemBorder);
    else
        DARALook::Frame(pDC, rect, frame);
    CRect menu = button ? button->m_rectMenu : CRect();
    if (menu.IsRectEmpty())
        return;
    // This is the same trimming as in OnFillRibbonButton. The two must change together, or the
    // dividing line leaves the edge of the filled menu part.
    if (inGroup) {
        menu.top++;
        menu.right--;
        menu.bottom--;
    }
    if (glass) {
        CDARADCPainter painter(*pDC);
        // The divider lies where the menu part meets the command part: along its top when the menu
        // is below, otherwise down its left side.
        if (button->m_bMenuOnBottom)
            painter.DrawPixelLine(menu.left, menu.top, menu.right, menu.top, m_clrMenuItemBorder);
        else
            painter.DrawPixelLine(menu.left, menu.top, menu.left, menu.bottom, m_clrMenuItemBorder);
        return;
    }
    CPen* old = pDC->SelectObject(&m_penMenuItemBorder);
    pDC->MoveTo(menu.left, menu.top);
    if (button->m_bMenuOnBottom)
        pDC->LineTo(menu.right, menu.top);
    else
        pDC->LineTo(menu.left, menu.bottom);
    pDC->SelectObject(old);
}

void CDARAVisualManagerXP::OnDrawRibbonCategoryScroll(CDC* pDC, CDARARibbonButton* pScroll, BOOL bIsLeft)
{
    if (!pScroll)
        return;
    CDARAGlobals& g = DARAGlobals();
    CRect rect = pScroll->GetRect();
    rect.bottom--;
    OnFillHighlightedArea(pDC, rect, pScroll->IsHighlighted() ? &m_brHighlight : &g.m_brBarFace, nullptr);
    // In a right-to-left layout the arrows swap: bIsLeft set then draws glyph 14 and not 17.
    BOOL left = bIsLeft;
    if (g.m_bIsRTL)
        left = !left;
    CDARAMenuGlyphs::DrawGlyphCentred(pDC, left ? 17 : 14, rect, CDARAMenuGlyphs::kNormal, CSize(0, 0));
    DARALook::Frame(pDC, rect, g.m_clrBarShadow);
}

COLORREF CDARAVisualManagerXP::OnDrawRibbonPanel(CDC* pDC, CDARARibbonPanel* pPanel, CRect rectPanel, CRect)
{
    CDARAGlobals& g = DARAGlobals();
    COLORREF text = g.m_clrBarText;
    // Focus on the default button wins over a highlighted panel, and it is the one case in which
    // the text colour changes to suit the highlight.
    if (pPanel && pPanel->IsRectVisible() && pPanel->GetDefaultButton().IsFocused()) {
        const bool dropped = pPanel->GetDefaultButton().IsDroppedDown() != FALSE;
        OnFillHighlightedArea(pDC, rectPanel, dropped ? &m_brHighlightDn : &m_brHighlight, nullptr);
        text = GetTextOnHighlight();
    } else if (pPanel && pPanel->IsHighlighted()) {
        Lighten(pDC, rectPanel);
    }
    DARALook::Frame(pDC, rectPanel, g.m_clrBarHighlight);
    // Two frames one pixel apart give the etched look. A panel at (10, 10, 50, 40) gets its light
    // frame there and its shadow frame at (9, 9, 49, 39), so the drawing reaches one pixel beyond
    // the panel at the left and top.
    rectPanel.OffsetRect(-1, -1);
    DARALook::Frame(pDC, rectPanel, g.m_clrBarShadow);
    return text;
}

void CDARAVisualManagerXP::OnDrawRibbonMenuCheckFrame(CDC* pDC, CDARABaseRibbonElement*, CRect rect)
{
    OnFillHighlightedArea(pDC, rect, &m_brHighlight, nullptr);
    DARALook::Frame(pDC, rect, m_clrMenuItemBorder);
}

void CDARAVisualManagerXP::OnFillRibbonMenuFrame(CDC* pDC, int, CRect rect) { pDC->FillRect(&rect, &m_brMenuLight); }

void CDARAVisualManagerXP::OnFillRibbonRecentFilesList(CDC* pDC, CObject*, CRect rect)
{
    CDARAGlobals& g = DARAGlobals();
    pDC->FillRect(&rect, &m_brBarBkgnd);
    // At two pixels wide, the 3D rectangle has no inside: its shadow and highlight columns touch
    // and form a groove at the list's left edge.
    const CRect band(rect.left, rect.top, rect.left + 2, rect.bottom);
    pDC->Draw3dRect(&band, g.m_clrBarShadow, g.m_clrBarHighlight);
}

COLORREF CDARAVisualManagerXP::OnDrawRibbonStatusBarPane(CDC* pDC, CObject*, CDARABaseRibbonElement* pPane)
{
    CDARAGlobals& g = DARAGlobals();
    if (!pPane)
        return (COLORREF)-1;
    const CRect rect = pPane->GetRect();
    if (pPane->IsHighlighted()) {
        CRect inner = rect;
        // The inset keeps the highlight off the last column, where the separator goes. That line
        // stops two pixels short at each end: a pane 20 high gets one of 16.
        inner.DeflateRect(1, 1);
        OnFillHighlightedArea(pDC, inner, pPane->IsPressed() ? &m_brHighlightDn : &m_brHighlight, nullptr);
        DARALook::Frame(pDC, inner, m_clrMenuItemBorder);
    }
    pDC->FillSolidRect(rect.right - 1, rect.top + 2, 1, rect.Height() - 4, g.m_clrBarShadow);
    return (g.m_bIsBlackHighContrast || g.m_bIsWhiteHighContrast) ? g.m_clrBarText : (COLORREF)-1;
}

void CDARAVisualManagerXP::OnDrawRibbonQATSeparator(CDC* pDC, CObject*, CRect rect)
{
    // For an odd width the division drops the half: left 10 and width 5 put the line at 12.
    const int x = rect.left + rect.Width() / 2;
    if (CDARADCPainter::m_bIsDrawOnGlass) {
        CDARADCPainter(*pDC).DrawPixelLine(x, rect.top, x, rect.bottom - 1, m_clrSeparator);
        return;
    }
    CPen* old = pDC->SelectObject(&m_penSeparator);
    pDC->MoveTo(x, rect.top);
    pDC->LineTo(x, rect.bottom - 1);
    pDC->SelectObject(old);
}

void CDARAVisualManagerXP::OnDrawRibbonColorPaletteBox(CDC* pDC, CDARARibbonColorButton*, CDARARibbonPaletteIcon*,
                                                       COLORREF color, CRect rect,
                                                       BOOL bDrawTopEdge, BOOL bDrawBottomEdge, BOOL bIsHighlighted,
                                                       BOOL bIsChecked, BOOL)
{
    const COLORREF edge = RGB(197, 197, 197);
    CRect box = rect;
    box.DeflateRect(1, 0);
    if (bIsHighlighted || bIsChecked) {
        OnFillHighlightedArea(pDC, rect, &m_brHighlight, nullptr);
        // The smaller box leaves a ring of highlight round the colour. A rect of (0, 0, 20, 20)
        // gives a box of (1, 0, 19, 20), and after this (2, 2, 18, 18).
        box.DeflateRect(1, 2);
    }
    if (color != (COLORREF)-1)
        pDC->FillSolidRect(&box, color);
    if (bDrawTopEdge && bDrawBottomEdge) {
        DARALook::Frame(pDC, rect, edge);
    } else {
        // The sides are drawn whatever the flags say, and top and bottom only on request, so boxes
        // stacked without them join into one column.
        pDC->FillSolidRect(rect.left, rect.top, 1, rect.Height(), edge);
        pDC->FillSolidRect(rect.right - 1, rect.top, 1, rect.Height(), edge);
        if (bDrawTopEdge)
            pDC->FillSolidRect(rect.left, rect.top, rect.Width(), 1, edge);
        if (bDrawBottomEdge)
            pDC->FillSolidRect(rect.left, rect.bottom - 1, rect.Width(), 1, edge);
    }
    const COLORREF pressedBorder =
        m_clrPressedButtonBorder != (COLORREF)-1 ? m_clrPressedButtonBorder : m_clrMenuItemBorder;
    // The state border comes last because it covers the grey edges on the same pixels. Checked
    // boxes use the pressed colour whether highlighted or not.
    if (bIsHighlighted)
        DARALook::Frame(pDC, rect, bIsChecked ? pressedBorder : m_clrMenuItemBorder);
    else if (bIsChecked)
        DARALook::Frame(pDC, rect, pressedBorder);
}
