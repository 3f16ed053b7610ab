// The 2007 look's popup menus: their border, check marks, text colours, the
// rarely used items' column and the show-all row, from the style's skins.
#include "officeui/visualmanagers/DARAVisualManager2007.h"

#include "officeui/foundation/DARAGlobals.h"
#include "officeui/ribbon/DARARibbonPanel.h"
#include "officeui/ribbon/DARARibbonPanelMenu.h"
#include "officeui/toolbars/DARAPopupMenu.h"
#include "officeui/toolbars/DARAPopupMenuBar.h"
#include "officeui/toolbars/DARAToolbarMenuButton.h"

// Popup menus are painted here from the style's skins, image strips and colours, and a method
// hands the whole call to the 2003 look when IsStyleUsable fails. The border takes two steps:
// OnDrawMenuBorder has GetMenuBorderRenderer choose a skin for the kind of menu, then draws it,
// draws nothing or falls back. The show-all row is measured and drawn under the same skin test, so
// both steps fall back together and the height fits the picture.
CDARAControlRenderer* CDARAVisualManager2007::GetMenuBorderRenderer(CWnd* pMenu, BOOL& bInherited)
{
    // A null result has two meanings, told apart by this flag: with TRUE the caller draws the
    // older border, with FALSE it draws no border at all.
    bInherited = FALSE;
    auto* popup = DYNAMIC_DOWNCAST(CDARAPopupMenu, pMenu);
    auto* panelBar = popup ? DYNAMIC_DOWNCAST(CDARARibbonPanelMenuBar, popup->GetMenuBar()) : nullptr;
    CDARARibbonPanel* panel = panelBar ? panelBar->GetPanel() : nullptr;
    // The main panel is settled first, before the items-menu test below can matter. Without its
    // own skin it gets the ordinary popup border.
    if (panel && panel->IsMainPanel())
        return m_ctrlRibbonMainPanel.IsValid() ? &m_ctrlRibbonMainPanel : &m_ctrlPopupBorder;
    if (panelBar && !panelBar->m_bIsItemsMenu) {
        if (panel && panel->m_bIsQATPopup && m_ctrlRibbonBorder_QAT.IsValid())
            return &m_ctrlRibbonBorder_QAT;
        if (panelBar->m_bIsFloaty && !panelBar->GetCategory() && m_ctrlRibbonBorder_Floaty.IsValid())
            return &m_ctrlRibbonBorder_Floaty;
        // A quick access popup whose skin is missing also ends here because its panel is set, so
        // it gets the category skin for style type 10 and no border otherwise.
        if (panelBar->GetCategory() || panel)
            return m_nStyleType == 10 ? &m_ctrlRibbonCategoryBack : nullptr;
    }
    // A chain of menus dropped from a toolbar or menu bar button keeps the
    // inherited border; context menus and sub-menus of those take the skin.
    CWnd* lastBar = nullptr;
    // The walk runs up to the outermost menu that has a parent button, so lastBar ends as the
    // window holding the button that started the chain. A menu without a parent button leaves it
    // null and takes the skin.
    for (CDARAPopupMenu* menu = popup; menu && menu->GetParentButton(); menu = menu->GetParentPopupMenu())
        lastBar = menu->GetParentButton()->GetParentWnd();
    if (lastBar && !lastBar->IsKindOf(RUNTIME_CLASS(CDARAPopupMenuBar))) {
        bInherited = TRUE;
        return nullptr;
    }
    return &m_ctrlPopupBorder;
}

void CDARAVisualManager2007::OnDrawMenuBorder(CDC* pDC, CWnd* pMenu, CRect rect)
{
    BOOL inherited = !IsStyleUsable();
    CDARAControlRenderer* renderer = inherited ? nullptr : GetMenuBorderRenderer(pMenu, inherited);
    // Only a missing popup border falls back to the older look. Any other chosen skin that is not
    // valid leaves the menu without a border.
    if (inherited || (renderer == &m_ctrlPopupBorder && !renderer->IsValid())) {
        CDARAVisualManager2003::OnDrawMenuBorder(pDC, pMenu, rect);
        return;
    }
    if (renderer && renderer->IsValid())
        renderer->DrawFrame(pDC, rect, 0, 255);
}

void CDARAVisualManager2007::OnDrawMenuCheck(CDC* pDC, CDARAToolbarMenuButton* pButton, CRect rect,
                                             BOOL bHighlight, BOOL bIsRadio)
{
    CDARAImageStrip& strip = bIsRadio ? m_imgMenuItemMarkerR : m_imgMenuItemMarkerC;
    if (!IsStyleUsable() || strip.GetCount() == 0) {
        CDARAVisualManager2003::OnDrawMenuCheck(pDC, pButton, rect, bHighlight, bIsRadio);
        return;
    }
    // The disabled mark is the picture one image lower in the bitmap.
    const CSize size = strip.GetImageSize();
    // With 16 by 16 images the normal mark is read from (0,0)-(16,16) and the disabled one from
    // (0,16)-(16,32).
    CRect source(0, 0, size.cx, size.cy);
    if (pButton && (pButton->m_nStyle & DARA_TBBS_DISABLED))
        source.OffsetRect(0, size.cy);
    const BOOL mirror = DARAGlobals().m_bIsRTL;
    // The strip is a member used again by later draws, so the mirroring is paired with a second
    // call after drawing.
    if (mirror)
        strip.Mirror();
    strip.DrawImageAligned(pDC, rect, 0, 1, 1, source, 255);
    if (mirror)
        strip.Mirror();
}

COLORREF CDARAVisualManager2007::GetMenuItemTextColor(CDARAToolbarMenuButton* pButton, BOOL bHighlighted,
                                                      BOOL bDisabled)
{
    // A colour the style did not give is the older look's.
    const COLORREF clr = bDisabled ? m_clrMenuTextDisabled : m_clrMenuText;
    // The value -1 marks a colour the style left unset. Highlighting matters only to the older
    // look, as the style's colour is chosen by bDisabled alone.
    if (!IsStyleUsable() || clr == (COLORREF)-1)
        return CDARAVisualManager2003::GetMenuItemTextColor(pButton, bHighlighted, bDisabled);
    return clr;
}

void CDARAVisualManager2007::OnHighlightRareMenuItems(CDC* pDC, CRect rect)
{
    if (!IsStyleUsable()) {
        CDARAVisualManager2003::OnHighlightRareMenuItems(pDC, rect);
        return;
    }
    // The call names the XP class to pass over the 2003 version, and being qualified it is not
    // dispatched back to this override.
    CDARAVisualManagerXP::OnHighlightRareMenuItems(pDC, rect);
}

int CDARAVisualManager2007::GetShowAllMenuItemsHeight(CDC* pDC, const CSize& sizeDefault)
{
    if (!IsStyleUsable() || !m_ctrlMenuItemShowAll.IsValid())
        return CDARAVisualManager2003::GetShowAllMenuItemsHeight(pDC, sizeDefault);
    // The height comes from the picture and not from sizeDefault: a picture 10 pixels high gives a
    // row of 16.
    return m_ctrlMenuItemShowAll.GetParams().m_rectImage.Height() + 6;
}

void CDARAVisualManager2007::OnDrawShowAllMenuItems(CDC* pDC, CRect rect, int state)
{
    if (!IsStyleUsable() || !m_ctrlMenuItemShowAll.IsValid()) {
        CDARAVisualManager2003::OnDrawShowAllMenuItems(pDC, rect, state);
        return;
    }
    m_ctrlMenuItemShowAll.DrawImage(pDC, rect, state == 2 ? 1 : 0, 1, 1, 255);
}

void CDARAVisualManager2007::OnDrawMenuImageSeparator(CDC* pDC, CDARAToolbarMenuButton* pButton, int x, int yTop,
                                                      int nUnused, int yBottom, BOOL bShort, int nExtra)
{
    // The line between an item and its sub-menu part: the skin while the
    // item is hot, else a short line in the shadow colour.
    if (!IsStyleUsable() || !m_ctrlMenuButtonBorder.IsValid()) {
        CDARAVisualManager2003::OnDrawMenuImageSeparator(pDC, pButton, x, yTop, nUnused, yBottom, bShort, nExtra);
        return;
    }
    // For x = 20, yTop = 0 and yBottom = 22 the band is (19,1)-(21,21), two pixels wide for the
    // skin.
    CRect band(x - 1, yTop + 1, x + 1, yBottom - 1);
    if (bShort) {
        m_ctrlMenuButtonBorder.Draw(pDC, band, 0, 255);
        return;
    }
    // The same band shrinks to (19,4)-(20,18), a line one pixel wide that stops three pixels short
    // at either end.
    band.DeflateRect(0, 3, 1, 3);
    pDC->FillSolidRect(&band, DARAGlobals().m_clrShadow);
}
