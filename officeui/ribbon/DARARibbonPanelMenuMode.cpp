// A panel shown in a popup: its elements stacked as a vertical menu, and the
// keys that move through a popup panel's elements and act on them.
#include "officeui/ribbon/DARARibbonPanel.h"

#include "officeui/controls/DARAWnd.h"
#include "officeui/foundation/DARAGlobals.h"
#include "officeui/foundation/DARAVisualManager.h"
#include "officeui/ribbon/DARARibbonBar.h"
#include "officeui/ribbon/DARARibbonCategory.h"
#include "officeui/ribbon/DARARibbonLabel.h"
#include "officeui/ribbon/DARARibbonPanelMenu.h"
#include "officeui/toolbars/DARAKeyboardManager.h"
#include "officeui/toolbars/DARAToolBar.h"

#include <algorithm>

// Stacks the elements top to bottom and moves a highlight through them by key. RepositionMenu
// serves two calls: with an empty rectangle it measures, leaving the result in m_nUsedWidth and
// m_rect, and with a real one it gives the rows that width. Keys enter at OnKey, which offers them
// to the highlighted element, then picks a target for MoveKeyboardHighlight or runs
// ActivateHighlighted. m_pHighlighted links these steps, so it must be moved before anything is
// activated. Opening a menu, clicking or closing the popup may end the panel's life, so those
// paths return without reading its members again.
void CDARARibbonPanel::RepositionMenu(CDC* pDC, const CRect& rect)
{
    m_bScrollDownAvailable = FALSE;
    m_nXMargin = m_nYMargin = 0;
    const int imageColumn = m_pParent ? m_pParent->GetImageSize(TRUE).cx : 0;
    const int menuImage = CDARAToolBar::GetMenuImageSize().cx;
    const bool measuring = rect.IsRectEmpty() != FALSE;
    int y = 0, maxWidth = 0, yFirst = 0;
    for (INT_PTR i = 0; i < m_arElements.GetSize(); ++i) {
        CDARABaseRibbonElement* element = m_arElements[i];
        // Here the scroll offset counts elements, not pixels. With rows 22 high and an offset of
        // 2, yFirst becomes 44, and the later pass lifts the third row to the top and the first to
        // 44 above it. It is noted before the size test, so an offset resting on a hidden element
        // still works.
        if (i == m_nScrollOffset)
            yFirst = y;
        element->m_bMenuMode = TRUE;
        element->OnCalcTextSize(pDC);
        element->ChangeSizeStep(FALSE);
        element->SetTextAlwaysOnRight(TRUE);
        const CSize size = element->GetSize(pDC);
        // An element without a size takes no room. Its empty rectangle is the mark by which the
        // later passes skip it.
        if (size == CSize(0, 0)) {
            element->m_rect.SetRectEmpty();
            continue;
        }
        const int width = measuring ? (int)size.cx : rect.Width();
        if (m_bIsDefaultMenuLook)
            element->m_nTextOffset = menuImage;
        element->m_rect = CRect(rect.left, rect.top + y, rect.left + width, rect.top + y + size.cy);
        maxWidth = std::max(maxWidth, width);
        y += size.cy;
    }
    for (INT_PTR i = 0; i < m_arElements.GetSize(); ++i) {
        CRect& r = m_arElements[i]->m_rect;
        if (r.IsRectEmpty())
            continue;
        if (yFirst > 0)
            r.OffsetRect(0, -yFirst);
        if (r.bottom > rect.bottom)
            m_bScrollDownAvailable = TRUE;
    }
    // Only a measured width lacks the image column; a width given by the caller is already the
    // full one. With a widest row of 120, images of 16 and a margin of 2, the menu becomes 120 +
    // 16 + 4 = 140 wide.
    if (measuring && m_bIsDefaultMenuLook)
        maxWidth += menuImage + 2 * CDARAVisualManager::GetInstance()->GetMenuImageMargin();
    m_nUsedWidth = maxWidth;
    // A further pass is needed because the common width is known only after the last element has
    // been measured.
    for (INT_PTR i = 0; i < m_arElements.GetSize(); ++i) {
        CDARABaseRibbonElement* element = m_arElements[i];
        if (measuring && !element->m_rect.IsRectEmpty()) {
            element->m_rect.right = element->m_rect.left + maxWidth;
            // Separators start after the image column.
            if (element->IsSeparator())
                element->m_rect.left += imageColumn;
        }
        // Called for hidden elements too, and only after the scroll shift and the widening, so
        // that elements see their final rectangle.
        element->OnAfterChangeRect(pDC);
    }
    // The height is that of the whole stack, whatever the scroll offset: ten rows of 22 give 220
    // even when some lie above the top.
    m_rect = CRect(rect.left, rect.top, rect.left + m_nUsedWidth, rect.top + y);
}

CDARABaseRibbonElement* CDARARibbonPanel::GetFirstFocusElement()
{
    // A gallery's popup: its upper items, then its icons, come first.
    if (m_pPaletteButton) {
        for (INT_PTR i = 0; i < m_arElements.GetSize(); ++i) {
            CDARABaseRibbonElement* element = m_arElements[i];
            if (!element->IsPaletteIcon() && !DYNAMIC_DOWNCAST(CDARARibbonLabel, element) && element->m_bIsOnPaletteTop)
                if (CDARABaseRibbonElement* found = element->GetFirstTabStop())
                    return found;
        }
        for (INT_PTR i = 0; i < m_arElements.GetSize(); ++i)
            if (m_arElements[i]->IsPaletteIcon())
                if (CDARABaseRibbonElement* found = m_arElements[i]->GetFirstTabStop())
                    return found;
    }
    // Serves plain menus, and is also the fallback for a gallery whose upper items and icons offer
    // no tab stop. Its lower items are reached this way.
    for (INT_PTR i = 0; i < m_arElements.GetSize(); ++i)
        if (CDARABaseRibbonElement* found = m_arElements[i]->GetFirstTabStop())
            return found;
    return nullptr;
}

CDARABaseRibbonElement* CDARARibbonPanel::GetLastFocusElement()
{
    // A gallery's popup: its lower items, then its icons, from the end.
    if (m_pPaletteButton) {
        for (INT_PTR i = m_arElements.GetSize() - 1; i >= 0; --i) {
            CDARABaseRibbonElement* element = m_arElements[i];
            if (!element->IsPaletteIcon() && !DYNAMIC_DOWNCAST(CDARARibbonLabel, element) &&
                !element->m_bIsOnPaletteTop)
                if (CDARABaseRibbonElement* found = element->GetFirstTabStop())
                    return found;
        }
        for (INT_PTR i = m_arElements.GetSize() - 1; i >= 0; --i)
            if (m_arElements[i]->IsPaletteIcon())
                if (CDARABaseRibbonElement* found = m_arElements[i]->GetFirstTabStop())
                    return found;
    }
    // In a gallery this is reached only when neither the lower items nor the icons gave a result,
    // so the upper items get their turn here.
    for (INT_PTR i = m_arElements.GetSize() - 1; i >= 0; --i)
        if (CDARABaseRibbonElement* found = m_arElements[i]->GetLastTabStop())
            return found;
    return nullptr;
}

namespace {

// The popup that shows the panel, null outside a ribbon popup.
CDARARibbonPanelMenu* PopupOf(CDARARibbonPanelMenuBar* pBar)
{
    return pBar ? pBar->GetPopup() : nullptr;
}

// Opens the element's menu and selects its first item.
BOOL OpenSubMenu(CDARABaseRibbonElement* pElement)
{
    // The popup is asked for only after this call, since it is the call that brings it up. The
    // result is TRUE even if no popup appeared, so the key counts as used.
    pElement->OnShowPopupMenu();
    if (CDARAPopupMenu* popup = pElement->GetPopupMenu())
        if (popup->GetSafeHwnd())
            popup->SendMessage(WM_KEYDOWN, VK_HOME);
    return TRUE;
}

}  // namespace

// FALSE means that the highlighted element is no button, or that nothing is highlighted, and
// leaves the key to the caller. A disabled button without a menu still returns TRUE, which uses up
// the key without a click.
BOOL CDARARibbonPanel::ActivateHighlighted()
{
    auto* button = DYNAMIC_DOWNCAST(CDARARibbonButton, m_pHighlighted);
    if (!button)
        return FALSE;
    // Tested before the disabled state, so a button with a menu goes this way whether or not its
    // own command is enabled.
    if (button->HasMenu()) {
        // A split item too opens its menu, its first item selected.
        const HWND bar = m_pParentMenuBar ? m_pParentMenuBar->GetSafeHwnd() : nullptr;
        button->OnShowPopupMenu();
        // The window handle was copied before the menu opened, so this test reads no member. If
        // the bar's window is gone, the panel and the button may be gone with it, and neither may
        // be touched.
        if (bar && !::IsWindow(bar))
            return TRUE;
        if (CDARAPopupMenu* popup = button->GetPopupMenu())
            if (popup->GetSafeHwnd())
                popup->SendMessage(WM_KEYDOWN, VK_HOME);
        return TRUE;
    }
    if (button->IsDisabled())
        return TRUE;
    // The ribbon is looked up before the click, because afterwards the panel that leads to it may
    // no longer exist.
    CDARARibbonBar* ribbon = m_pParentMenuBar ? m_pParentMenuBar->GetRibbonBar()
                                              : (m_pParent ? m_pParent->GetParentRibbonBar() : nullptr);
    // Keyboard navigation is ended while this panel is still there to be compared with the
    // ribbon's current level; after the click that level could point to a destroyed panel.
    if (ribbon && ribbon->GetSafeHwnd() && ribbon->m_pKeyboardNavLevelCurrent == this)
        ribbon->DeactivateKeyboardFocus(TRUE);
    button->OnClick(button->m_rect.TopLeft());
    // From here on only the local ribbon pointer is used, never the button or the panel.
    if (ribbon && ::IsWindow(ribbon->GetSafeHwnd()))
        if (CFrameWnd* frame = DARAGlobals().GetTopLevelFrame(ribbon))
            frame->SetFocus();
    return TRUE;
}

void CDARARibbonPanel::MoveKeyboardHighlight(CDARABaseRibbonElement* pTarget)
{
    // Staying on the same element does nothing, so no second focus event is sent and nothing is
    // redrawn.
    if (!pTarget || pTarget == m_pHighlighted)
        return;
    if (CDARABaseRibbonElement* old = m_pHighlighted) {
        // Both flags are cleared before Redraw, otherwise the old element would be painted as
        // still highlighted.
        old->m_bIsHighlighted = old->m_bIsFocused = FALSE;
        old->OnHighlight(FALSE);
        old->OnSetFocus(FALSE);
        old->Redraw();
    }
    // A screen reader hears of the item the keys moved to.
    if (m_bMenuMode && m_pParentMenuBar && m_pParentMenuBar->GetSafeHwnd() && DARAGlobals().m_bAccessibilitySupport) {
        CPoint corner = pTarget->m_rect.TopLeft();
        m_pParentMenuBar->ClientToScreen(&corner);
        m_pParentMenuBar->OnSetAccData(CDARAWnd::PackAccChild(corner.x, corner.y));
        // Accessibility child numbers start at 1, as 0 stands for the bar itself; the element at
        // index 0 is therefore reported as 1.
        DARAGlobals().NotifyAccessibilityEvent(EVENT_OBJECT_FOCUS, m_pParentMenuBar->GetSafeHwnd(), OBJID_CLIENT,
                                               GetIndex(pTarget) + 1);
    }
    m_pHighlighted = pTarget;
    pTarget->OnHighlight(TRUE);
    // This may shift the icon's rectangle, so it comes before the final redraw.
    if (m_pPaletteButton)
        MakePaletteItemVisible(pTarget);
    pTarget->m_bIsHighlighted = pTarget->m_bIsFocused = TRUE;
    pTarget->OnSetFocus(TRUE);
    // A menu taller than its popup scrolls the target into view.
    CDARARibbonPanelMenu* popup = PopupOf(m_pParentMenuBar);
    if (m_bMenuMode && popup && m_pParentMenuBar->GetSafeHwnd()) {
        CRect client;
        m_pParentMenuBar->GetClientRect(&client);
        // Each step moves the offset by one element and lays the bar out again, which updates the
        // target rectangle tested here. If a step lifts the rows by 22, a target ending at 154 in
        // a client area 110 high needs two steps. The guard ends the loop after GetCount() steps
        // even if the layout stops moving.
        for (int guard = 0; guard < GetCount() && pTarget->m_rect.bottom > client.bottom && popup->CanScrollDown();
             ++guard) {
            m_pParentMenuBar->SetOffset(m_pParentMenuBar->GetOffset() + 1);
            m_pParentMenuBar->AdjustLocations();
            popup->PlaceMenuBar(TRUE);
        }
        for (int guard = 0; guard < GetCount() && pTarget->m_rect.top < client.top && popup->CanScrollUp(); ++guard) {
            m_pParentMenuBar->SetOffset(m_pParentMenuBar->GetOffset() - 1);
            m_pParentMenuBar->AdjustLocations();
            popup->PlaceMenuBar(TRUE);
        }
        m_pParentMenuBar->Invalidate();
    }
    pTarget->Redraw();
    // The element that opened the popup hears where the keys went.
    if (CDARABaseRibbonElement* opener = popup ? popup->GetParentRibbonElement() : nullptr)
        opener->OnChangeMenuHighlight(m_pParentMenuBar, pTarget);
}

BOOL CDARARibbonPanel::OnKey(UINT nChar)
{
    if (m_arElements.GetSize() == 0)
        return FALSE;
    // The highlighted element comes first, so it can keep keys, arrows included, for its own use.
    if (m_pHighlighted && m_pHighlighted->OnProcessKey(nChar))
        return TRUE;
    CDARABaseRibbonElement* target = nullptr;
    BOOL activate = FALSE;
    switch (nChar) {
    case VK_RETURN:
    case VK_SPACE:
        return ActivateHighlighted();
    case VK_END:
    case VK_HOME:
        if (!m_bMenuMode)
            return FALSE;
        target = nChar == VK_END ? GetLastFocusElement() : GetFirstFocusElement();
        break;
    case VK_RIGHT:
        // A menu that is already open, or an element without one, lets Right continue below as an
        // ordinary move.
        if (m_bMenuMode && m_pHighlighted && m_pHighlighted->HasMenu() && !m_pHighlighted->IsDroppedDown())
            return OpenSubMenu(m_pHighlighted);
        [[fallthrough]];
    case VK_LEFT:
        // The key is tested again because Right also falls through to this point.
        if (nChar == VK_LEFT && m_bMenuMode && m_pParentMenuBar &&
            !(m_pHighlighted && m_pHighlighted->KeepsMenuOnLeftKey())) {
            // Back to the popup this one was opened from, with its key tips.
            CDARARibbonPanelMenu* popup = PopupOf(m_pParentMenuBar);
            CDARABaseRibbonElement* opener = popup ? popup->GetParentRibbonElement() : nullptr;
            // A ribbon popup's parent popup is the one that shows its opener.
            if (popup && (popup->GetParentPopupMenu() || (opener && opener->m_pParentMenu))) {
                CDARARibbonBar* ribbon = m_pParentMenuBar->GetRibbonBar();
                // The key tips go back to the parent level before the popup closes, since closing
                // may destroy this panel. The method then returns at once for the same reason.
                if (ribbon && ribbon->GetSafeHwnd() && ribbon->m_pKeyboardNavLevelCurrent == this)
                    ribbon->ShowKeyTips(ribbon->m_pKeyboardNavLevelParent, TRUE);
                popup->CloseMenu();
                return TRUE;
            }
        }
        [[fallthrough]];
    case VK_TAB:
    case VK_UP:
    case VK_DOWN: {
        if (!m_pHighlighted) {
            target = nChar == VK_RIGHT || nChar == VK_DOWN ? GetFirstFocusElement() : GetLastFocusElement();
            break;
        }
        // Scrolling comes before the visible elements are collected, because it changes their
        // rectangles and so what the search can find.
        if (m_pPaletteButton && (nChar == VK_DOWN || nChar == VK_UP))
            ScrollPaletteForKey(nChar == VK_DOWN);
        CDARARibbonElementArray visible;
        GetVisibleElements(visible);
        // GetKeyState sets the high bit while a key is held, so a negative value means that Shift
        // is down.
        target = CDARARibbonBar::FindNextElement(nChar, ::GetKeyState(VK_SHIFT) < 0, visible, m_rect, m_pHighlighted,
                                                 FALSE, FALSE, nullptr);
        // A menu wraps round at its ends.
        if (!target && m_bMenuMode)
            target = nChar == VK_DOWN ? GetFirstFocusElement() : GetLastFocusElement();
        break;
    }
    default: {
        if (!m_bMenuMode)
            return FALSE;
        UINT key = nChar;
        // Both sides are compared in upper case, so a mnemonic of x matches the key whether it was
        // typed as x or X.
        if (CDARAKeyboardManager::IsKeyPrintable(key))
            key = CDARAKeyboardManager::TranslateCharToUpper(key);
        for (INT_PTR i = 0; i < m_arElements.GetSize() && !target; ++i) {
            CDARABaseRibbonElement* element = m_arElements[i];
            if (element->OnMenuKey(key))
                return TRUE;
            const CString mnemonic = CDARABaseRibbonElement::MnemonicKey(element->m_strText);
            if (mnemonic.IsEmpty())
                continue;
            CString upper = mnemonic;
            upper.MakeUpper();
            if ((UINT)upper[0] != key)
                continue;
            // The search ends at a disabled match, so a later element with the same mnemonic is
            // not tried. The target stays null and the key is reported as unused.
            if (element->IsDisabled())
                break;
            target = element;
            activate = TRUE;
        }
        if (!target)
            return FALSE;
        break;
    }
    }
    // A key that leads nowhere is left to the popup.
    if (!target)
        return FALSE;
    // The highlight must move first because ActivateHighlighted acts on m_pHighlighted. If the
    // target already has it, the move does nothing, yet the key still counts as handled.
    MoveKeyboardHighlight(target);
    if (activate)
        return ActivateHighlighted();
    return TRUE;
}
