// The ribbon bar from the keyboard: key tips after Alt or F10, typed keys
// matched against them, and the focus mark moved by Tab, Enter, Space and
// the arrow keys.
#include "officeui/ribbon/DARARibbonBar.h"
#include "officeui/toolbars/DARAKeyboardManager.h"

#include "officeui/docking/DARATooltipManager.h"
#include "officeui/frames/DARAFrameImpl.h"
#include "officeui/ribbon/DARARibbonEdit.h"
#include "officeui/ribbon/DARARibbonKeyTip.h"
#include "officeui/ribbon/DARARibbonPanelMenu.h"
#include "officeui/toolbars/DARAPopupMenu.h"

#include <algorithm>

namespace {

bool IsTab(const CDARABaseRibbonElement* p) { return p && p->IsKindOf(RUNTIME_CLASS(CDARARibbonTab)); }

// An element with an empty rectangle has no place in the current layout, so the mark must not land
// on it even when it is a tab stop. Unlike IsTab, this needs a pointer that is not null.
bool IsCandidate(const CDARABaseRibbonElement* p) { return p->IsTabStop() && !p->m_rect.IsRectEmpty(); }

// Past the end of the row: scroll on when the row goes on that way, else
// jump to its other end (1 right, -1 left, 2 to the last, -2 to the first);
// 0 when the row does not scroll.
int ScrollAtEnd(bool forwards, BOOL bScrollLeftShown, BOOL bScrollRightShown)
{
    // With only the left scroll button shown the row already stands at its right end, so going
    // forwards gives -2, the jump back to the first element; with both buttons shown it gives 1.
    if (forwards)
        return bScrollRightShown ? 1 : (bScrollLeftShown ? -2 : 0);
    return bScrollLeftShown ? -1 : (bScrollRightShown ? 2 : 0);
}

// Upper-cased because ProcessKey compares the keys with a character that is upper-cased too.
// m_bIsMenu picks which of the element's two key strings the tip stands for.
CString UpperKeys(const CDARARibbonKeyTip* tip)
{
    CString keys = tip->m_bIsMenu ? tip->m_pElement->m_strMenuKeys : tip->m_pElement->m_strKeys;
    keys.MakeUpper();
    return keys;
}

}  // namespace

// The bar owns the tips in m_arKeyTips, so no pointer to a tip may be kept past this call. The
// elements the tips point at are not deleted here.
void CDARARibbonBar::RemoveKeyTips()
{
    for (INT_PTR i = 0; i < m_arKeyTips.GetSize(); ++i)
        delete m_arKeyTips[i];
    m_arKeyTips.RemoveAll();
}

// Only the windows go: the tips stay in m_arKeyTips, and ProcessKey can still match keys against
// them.
void CDARARibbonBar::HideKeyTips()
{
    for (INT_PTR i = 0; i < m_arKeyTips.GetSize(); ++i)
        m_arKeyTips[i]->Hide();
}

// Finds the level that Escape returns to from a panel's key tips: ShowKeyTips stores it and
// PreTranslateMessage hands it back to ShowKeyTips. Null stands for the top level. The panel's own
// category is the answer unless the popup case below replaces it.
CObject* CDARARibbonBar::FindKeyTipParent(CDARARibbonPanel* pPanel)
{
    CObject* parent = pPanel->GetParentCategory();
    // A panel shown in a popup opened from another popup goes back to what
    // that popup shows: its panel or category, else the element it opened for.
    CDARARibbonPanelMenu* popup = pPanel->m_pParentMenuBar ? pPanel->m_pParentMenuBar->GetPopup() : nullptr;
    if (popup) {
        CDARABaseRibbonElement* opener = popup->GetParentRibbonElement();
        CDARARibbonPanelMenuBar* outerBar = popup->GetParentRibbonMenuBar();
        // A popup that names no parent bar can still be placed through the menu bar its opener
        // sits in.
        if (!outerBar && opener)
            outerBar = opener->m_pParentMenu;
        if (outerBar) {
            CDARARibbonPanelMenu* outer = outerBar->GetPopup();
            if (outerBar->GetPanel())
                parent = outerBar->GetPanel();
            else if (outerBar->GetCategory())
                parent = outerBar->GetCategory();
            else if (outer && outer->GetParentRibbonElement())
                parent = outer->GetParentRibbonElement();
        } else if (popup->GetParentPopupMenu()) {
            // Opened from a menu of the library: the opener's category.
            parent = opener ? opener->m_pParent : nullptr;
        }
    }
    // A category is a level only while it shows.
    if (auto* category = DYNAMIC_DOWNCAST(CDARARibbonCategory, parent))
        return category->m_rect.IsRectEmpty() ? nullptr : category;
    return parent;
}

// Rebuilds the key tips for one level. A null pLevel gives level 0, with the main button, the
// visible categories' tabs, m_QAToolbar and m_TabElements; a category or panel gives level 1, with
// the tips of its own elements.
void CDARARibbonBar::ShowKeyTips(CObject* pLevel, BOOL bSetFocus)
{
    if (!m_bKeyTips || (m_dwHideFlags & 2) || !GetSafeHwnd())
        return;
    // Taking the focus runs OnSetFocus, which may itself show the top level. It therefore comes
    // before the old tips are removed, so that only the level asked for is left.
    if (bSetFocus)
        SetFocus();
    RemoveKeyTips();
    m_nCurrKeyChar = 0;
    m_pKeyboardNavLevelParent = nullptr;
    m_pKeyboardNavLevelCurrent = pLevel;
    // Key tips belong to a frame the user is working in.
    CWnd* frame = GetParent();
    const HWND focus = ::GetFocus();
    // With the focus outside the frame no tips are built and m_nKeyboardNavLevel keeps its value.
    if (!frame || !focus || (focus != frame->GetSafeHwnd() && !::IsChild(frame->GetSafeHwnd(), focus)))
        return;
    if (pLevel) {
        CDARARibbonElementArray elements;
        if (auto* category = DYNAMIC_DOWNCAST(CDARARibbonCategory, pLevel)) {
            // A minimized ribbon gives its category's elements tips only when the category hangs
            // in a menu bar of its own.
            if (!IsMinimized() || category->m_pParentMenuBar)
                category->GetKeyTipElements(elements);
        } else if (auto* panel = DYNAMIC_DOWNCAST(CDARARibbonPanel, pLevel)) {
            panel->GetKeyTipElements(elements);
            // For a category or a main panel the parent stays null, so Escape leads to the top
            // level.
            if (!panel->IsMainPanel())
                m_pKeyboardNavLevelParent = FindKeyTipParent(panel);
        }
        for (INT_PTR i = 0; i < elements.GetSize(); ++i)
            elements[i]->AddToKeyList(m_arKeyTips);
        m_nKeyboardNavLevel = 1;
    } else {
        m_nKeyboardNavLevel = 0;
        if (m_pMainButton)
            m_arKeyTips.Add(new CDARARibbonKeyTip(m_pMainButton, FALSE));
        for (INT_PTR i = 0; i < m_arCategories.GetSize(); ++i)
            if (m_arCategories[i]->m_bIsVisible)
                m_arKeyTips.Add(new CDARARibbonKeyTip(&m_arCategories[i]->m_Tab, FALSE));
        m_QAToolbar.AddToKeyList(m_arKeyTips);
        m_TabElements.AddToKeyList(m_arKeyTips);
        CDARABaseRibbonElement* mark = nullptr;
        // The arrow keys need a marked element to start from, since NavigateByKey does nothing
        // without one. The active tab serves, or the main button when no category is active or the
        // ribbon is minimized.
        if (!m_pActiveCategory || IsMinimized())
            mark = m_pMainButton;
        else
            mark = &m_pActiveCategory->m_Tab;
        if (mark) {
            mark->m_bIsFocused = TRUE;
            mark->OnSetFocus(TRUE);
        }
    }
    // m_nCurrKeyChar is 0 at this point, so every tip of the new level shows.
    UpdateKeyTips(FALSE);
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

// Shows the tips that can still be matched and hides the others. After a first key Q the tips QI
// and QO stay, while P and a one-key Q are hidden, because a second key can no longer complete
// them.
void CDARARibbonBar::UpdateKeyTips(BOOL bRecalcPositions)
{
    for (INT_PTR i = 0; i < m_arKeyTips.GetSize(); ++i) {
        CDARARibbonKeyTip* tip = m_arKeyTips[i];
        const CString keys = UpperKeys(tip);
        const bool visible = m_nCurrKeyChar == 0 || (keys.GetLength() >= 2 && keys[0] == (wchar_t)m_nCurrKeyChar);
        if (visible)
            tip->Show(bRecalcPositions || !tip->GetSafeHwnd());
        else
            tip->Hide();
    }
    // The tooltip stays above the key tips.
    if (m_pToolTip && m_pToolTip->GetSafeHwnd() && m_pToolTip->IsWindowVisible())
        m_pToolTip->SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

// The caller's variable is changed in place, and the result is TRUE whatever the key.
BOOL CDARARibbonBar::TranslateKeyTipChar(UINT& nChar)
{
    // The character the keyboard layout gives the key, upper-cased.
    nChar = CDARAKeyboardManager::TranslateCharToUpper(nChar);
    return TRUE;
}

// Offers a printable key to the key tips, bringing up the top level first when no level is active.
// A key that matches nothing takes the tips down again without moving the focus and returns FALSE,
// so that the caller can use it otherwise.
BOOL CDARARibbonBar::TranslateChar(UINT nChar)
{
    if ((m_dwHideFlags & 2) || !CDARAKeyboardManager::IsKeyPrintable(nChar))
        return FALSE;
    // ShowKeyTips may build nothing, for instance with the focus outside the frame; ProcessKey
    // then finds no tip and returns FALSE.
    if (m_nKeyboardNavLevel < 0)
        ShowKeyTips(nullptr, FALSE);
    if (ProcessKey(nChar))
        return TRUE;
    DeactivateKeyboardFocus(FALSE);
    return FALSE;
}

BOOL CDARARibbonBar::ProcessKey(UINT nChar)
{
    TranslateKeyTipChar(nChar);
    CDARARibbonKeyTip* match = nullptr;
    // The first fitting tip in array order wins: a one-key Q listed before QI runs at once, while
    // a QI listed before it makes the bar wait for a second key.
    for (INT_PTR i = 0; i < m_arKeyTips.GetSize() && !match; ++i) {
        CDARARibbonKeyTip* tip = m_arKeyTips[i];
        const CString keys = UpperKeys(tip);
        // An element without keys cannot be typed, and keys[0] below needs at least one character.
        if (keys.IsEmpty())
            continue;
        if (m_nCurrKeyChar) {
            // Only the first two characters are compared, so a third one in the element's keys
            // plays no part.
            if (keys.GetLength() >= 2 && keys[0] == (wchar_t)m_nCurrKeyChar && keys[1] == (wchar_t)nChar)
                match = tip;
        } else if (keys[0] == (wchar_t)nChar) {
            if (keys.GetLength() == 1) {
                match = tip;
            } else {
                // The first of two keys: show only the tips it starts.
                m_nCurrKeyChar = nChar;
                UpdateKeyTips(FALSE);
                return TRUE;
            }
        }
    }
    if (!match)
        return FALSE;
    // Taking the focus can activate the frame, and activation takes the key
    // tips down: read what the tip names before the tip is gone.
    CDARABaseRibbonElement* element = match->m_pElement;
    const BOOL menu = match->m_bIsMenu;
    match = nullptr;
    if (::GetFocus() != m_hWnd)
        SetFocus();
    // A menu the key opens shows at once; menus opened later animate as
    // the system says.
    const int animation = CDARAPopupMenu::GetAnimationType(TRUE);
    CDARAPopupMenu::SetAnimationType(DARA_ANIMATION_NONE);
    // OnKey may run a command that destroys the bar. The handle is kept in a local variable so
    // that it can be tested before a member is touched again.
    const HWND self = m_hWnd;
    const BOOL done = element->OnKey(menu);
    CDARAPopupMenu::SetAnimationType(animation);
    if (done && ::IsWindow(self))
        DeactivateKeyboardFocus(TRUE);
    // The key is used up even when OnKey returns FALSE; that result only means the keyboard level
    // is not ended here.
    return TRUE;
}

// Ends keyboard use: the tips, a waiting first key and the focus mark go, and the level returns to
// -1. The mark is cleared even when the level is already -1, because NavigateByKey moves it in
// that state; the focus change and the repaint are then left out.
void CDARARibbonBar::DeactivateKeyboardFocus(BOOL bSetFocus)
{
    RemoveKeyTips();
    m_nCurrKeyChar = 0;
    if (CDARABaseRibbonElement* focused = GetFocused()) {
        focused->m_bIsFocused = FALSE;
        focused->OnSetFocus(FALSE);
        focused->Redraw();
    }
    if (m_nKeyboardNavLevel < 0)
        return;
    // The level drops before the focus moves, so OnKillFocus finds keyboard use already over and
    // does not clear the tips and repaint a second time.
    m_nKeyboardNavLevel = -1;
    m_pKeyboardNavLevelParent = m_pKeyboardNavLevelCurrent = nullptr;
    if (bSetFocus && GetParent())
        GetParent()->SetFocus();
    if (GetSafeHwnd())
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

// Picks the element a key leads to from pCurrent, or null when there is none. Tab follows the
// order of the array, while the arrows follow positions on the screen. When the row has to scroll
// instead, pnScroll receives the code from ScrollAtEnd and pCurrent itself is returned. This only
// searches; NavigateByKey scrolls and moves the mark.
CDARABaseRibbonElement* CDARARibbonBar::FindNextElement(UINT nChar, BOOL bShift,
                                                        const CDARARibbonElementArray& arElements, CRect rectClient,
                                                        CDARABaseRibbonElement* pCurrent, BOOL bScrollLeftShown,
                                                        BOOL bScrollRightShown, int* pnScroll)
{
    int scrollDummy = 0;
    int& scroll = pnScroll ? *pnScroll : scrollDummy;
    scroll = 0;
    const INT_PTR count = arElements.GetSize();
    INT_PTR current = -1;
    for (INT_PTR i = 0; i < count; ++i)
        if (arElements[i] == pCurrent)
            current = i;
    // An element missing from the list gives the search no place to start.
    if (current < 0)
        return nullptr;
    const CRect rect = pCurrent->m_rect;
    if (nChar == VK_TAB) {
        const bool fromTab = IsTab(pCurrent);
        INT_PTR i = current;
        // The walk ends when it is back at the start. With three elements and the mark on index 2,
        // Tab tries 0, then 1, then meets 2 again and gives null.
        for (INT_PTR step = 0; step <= count; ++step) {
            i += bShift ? -1 : 1;
            if (i >= count) {
                // A nonzero code goes back to the caller in place of the wrap to index 0.
                if ((scroll = ScrollAtEnd(true, bScrollLeftShown, bScrollRightShown)) != 0)
                    return pCurrent;
                i = 0;
            } else if (i < 0) {
                if ((scroll = ScrollAtEnd(false, bScrollLeftShown, bScrollRightShown)) != 0)
                    return pCurrent;
                i = count - 1;
            }
            if (i == current)
                return nullptr;
            CDARABaseRibbonElement* candidate = arElements[i];
            // The tabs count as one stop for Tab: from one tab the others are skipped, and Left
            // and Right serve to move among them.
            if (fromTab && IsTab(candidate))
                continue;
            if (IsCandidate(candidate))
                return candidate;
        }
        return nullptr;
    }
    // An element that reports HasFocus keeps the arrow keys to itself. Tab was dealt with above,
    // so it can still leave such an element.
    if (pCurrent->HasFocus())
        return nullptr;
    if (nChar == VK_UP || nChar == VK_DOWN) {
        const int dy = nChar == VK_UP ? -5 : 5;
        // Points 5 pixels apart are probed upwards or downwards, first in line with the centre and
        // then in two columns that spread. From a centre at x 100 the passes look at 100, then 95
        // and 105, then 90 and 110, with the left column first at each height.
        int left = rect.CenterPoint().x, right = left;
        // The columns move apart each pass, so the search ends once both
        // have left the client area.
        while (left >= rectClient.left || right < rectClient.right) {
            for (int y = nChar == VK_UP ? rect.top - 1 : rect.bottom + 1;
                 y >= rectClient.top && y < rectClient.bottom; y += dy) {
                CDARABaseRibbonElement* hit = nullptr;
                for (INT_PTR i = 0; i < count && !hit; ++i)
                    if (arElements[i] != pCurrent && arElements[i]->m_rect.PtInRect(CPoint(left, y)))
                        hit = arElements[i];
                for (INT_PTR i = 0; i < count && !hit; ++i)
                    if (arElements[i] != pCurrent && arElements[i]->m_rect.PtInRect(CPoint(right, y)))
                        hit = arElements[i];
                // A hit that cannot take the mark does not end the search; the probe goes on
                // beyond it.
                if (hit && IsCandidate(hit))
                    return hit;
            }
            left -= 5;
            right += 5;
        }
        return nullptr;
    }
    if (nChar == VK_LEFT || nChar == VK_RIGHT) {
        const bool toRight = nChar == VK_RIGHT;
        // A strip 5 pixels wide and as high as the current element moves sideways until it touches
        // a candidate.
        CRect probe(0, rect.top, 0, rect.bottom);
        // A tall element keeps only the middle third of its height, so that of three small
        // elements stacked beside it the middle one is met. A height of 66 leaves the strip from
        // 22 to 44 below the top.
        if (pCurrent->IsLarge() || pCurrent->IsWholeRowHeight())
            probe.DeflateRect(0, rect.Height() / 3);
        // The strip starts clear of the current element, since touching it ends the search. From a
        // right edge at 100 it covers 101 to 106; from a left edge at 50 it covers 44 to 49.
        int x = toRight ? rect.right + 1 : rect.left - 6;
        bool wrapped = false;
        // One sweep across the client area and back to the start at most:
        // a current element outside the client area is never met again.
        const int maxSteps = 2 * (rectClient.Width() / 5 + 2) + 2;
        for (int step = 0; step < maxSteps; ++step, x += toRight ? 5 : -5) {
            if (toRight && x > rectClient.right) {
                if ((scroll = ScrollAtEnd(true, bScrollLeftShown, bScrollRightShown)) != 0)
                    return pCurrent;
                // Passing the same edge a second time means a whole sweep has found nothing.
                if (wrapped)
                    return nullptr;
                wrapped = true;
                x = rectClient.left;
            } else if (!toRight && x < rectClient.left) {
                if ((scroll = ScrollAtEnd(false, bScrollLeftShown, bScrollRightShown)) != 0)
                    return pCurrent;
                if (wrapped)
                    return nullptr;
                wrapped = true;
                x = rectClient.right;
            }
            probe.left = x;
            probe.right = x + 5;
            CRect meet;
            if (meet.IntersectRect(&probe, &rect))
                return nullptr;  // back at the current element
            for (INT_PTR i = 0; i < count; ++i) {
                CDARABaseRibbonElement* candidate = arElements[i];
                // When one step touches several elements, the order of the array decides between
                // them.
                if (candidate != pCurrent && IsCandidate(candidate) && meet.IntersectRect(&probe, &candidate->m_rect))
                    return candidate;
            }
        }
        return nullptr;
    }
    return nullptr;
}

// Moves the focus mark, or runs the marked element on Enter and Space. TRUE means the key is used
// up, even when there is nowhere to go. FALSE, as with an open drop-down or no marked element,
// lets PreTranslateMessage try the key on the tips.
BOOL CDARARibbonBar::NavigateByKey(UINT nChar)
{
    if (GetDroppedDown() || nChar == VK_ESCAPE)
        return FALSE;
    CDARABaseRibbonElement* focused = GetFocused();
    if (!focused)
        return FALSE;
    // A navigation key ends the key tips but keeps the mark, so the move starts from the element
    // that ShowKeyTips marked.
    RemoveKeyTips();
    m_nCurrKeyChar = 0;
    m_nKeyboardNavLevel = -1;
    m_pKeyboardNavLevelParent = m_pKeyboardNavLevelCurrent = nullptr;
    if (focused == m_pMainButton) {
        if (nChar == VK_RETURN || nChar == VK_SPACE || nChar == VK_DOWN) {
            focused->OnKey(FALSE);
            return TRUE;
        }
        // Up is swallowed on the main button, without a search for an element above it.
        if (nChar == VK_UP)
            return TRUE;
        // Right goes directly to the active tab, without a search by position. Tab and Left use
        // the general search below.
        if (nChar == VK_RIGHT && m_pActiveCategory) {
            focused->m_bIsFocused = FALSE;
            focused->OnSetFocus(FALSE);
            focused->Redraw();
            m_pActiveCategory->m_Tab.m_bIsFocused = TRUE;
            m_pActiveCategory->m_Tab.OnSetFocus(TRUE);
            m_pActiveCategory->m_Tab.Redraw();
            return TRUE;
        }
    }
    if (nChar == VK_RETURN || nChar == VK_SPACE) {
        focused->OnKey(FALSE);
        return TRUE;
    }
    if (nChar != VK_TAB && nChar != VK_LEFT && nChar != VK_RIGHT && nChar != VK_UP && nChar != VK_DOWN)
        return FALSE;
    CDARABaseRibbonElement* target = nullptr;
    // Down from a tab: the category's first element, its panels scrolled
    // fully left.
    if (nChar == VK_DOWN && IsTab(focused) && m_pActiveCategory && !IsMinimized())
        target = m_pActiveCategory->GetFirstVisibleElement();
    if (!target) {
        CDARARibbonElementArray elements;
        GetVisibleElements(elements);
        CRect client;
        GetClientRect(&client);
        // A scroll button with an empty rectangle is not shown, which tells the search that the
        // row does not go on to that side.
        const BOOL leftShown = m_pActiveCategory && !m_pActiveCategory->m_ScrollLeft.m_rect.IsRectEmpty();
        const BOOL rightShown = m_pActiveCategory && !m_pActiveCategory->m_ScrollRight.m_rect.IsRectEmpty();
        int scroll = 0;
        target = FindNextElement(nChar, ::GetKeyState(VK_SHIFT) < 0, elements, client, focused, leftShown, rightShown,
                                 &scroll);
        // For 1 and -1 the target is still the focused element, so the row scrolls, the mark
        // stays, and the next key press searches the new layout. A nonzero code needs a shown
        // scroll button, so m_pActiveCategory is set here.
        if (scroll == 1 || scroll == -1)
            m_pActiveCategory->OnScrollHorz(scroll == -1);
        else if ((scroll == 2 || scroll == -2) && m_pActiveCategory)
            target = scroll == 2 ? m_pActiveCategory->GetLastVisibleElement()
                                 : m_pActiveCategory->GetFirstVisibleElement();
    }
    if (!target || target == focused)
        return TRUE;
    // Up that leaves the focused element's panel lands on the active tab, whichever other element
    // the probe met first.
    if (nChar == VK_UP && !IsTab(target) && m_pActiveCategory && focused->GetParentPanel() &&
        target->GetParentPanel() != focused->GetParentPanel())
        target = &m_pActiveCategory->m_Tab;
    focused->m_bIsFocused = focused->m_bIsHighlighted = FALSE;
    focused->OnSetFocus(FALSE);
    focused->Redraw();
    CDARABaseRibbonElement* mark = target;
    // Left and Right between tabs switch the category along with the mark. Any other way onto the
    // tabs marks the active one, whichever tab was hit, so the mark and the category shown agree.
    // A minimized ribbon only marks the tab.
    if (IsTab(target) && !IsMinimized()) {
        if (IsTab(focused) && (nChar == VK_LEFT || nChar == VK_RIGHT))
            SetActiveCategory(static_cast<CDARARibbonTab*>(target)->m_pParent, FALSE);
        else if (m_pActiveCategory)
            mark = &m_pActiveCategory->m_Tab;
    }
    mark->m_bIsFocused = TRUE;
    mark->OnSetFocus(TRUE);
    mark->Redraw();
    return TRUE;
}

// Holding Alt for 200 milliseconds brings up the tips through OnTimer. Released earlier,
// OnSysKeyUp stops the timer and gives the bar the focus, and OnSetFocus shows them. F10 acts at
// once, by moving the focus.
BOOL CDARARibbonBar::OnSysKeyDown(CFrameWnd*, UINT nChar, UINT nFlags)
{
    // Without key tips both keys are still claimed, but nothing else happens.
    if (!m_bKeyTips)
        return nChar == VK_F10 || nChar == VK_MENU;
    if (nChar != VK_F10 && nChar != VK_MENU) {
        // Another key pressed with Alt makes it a shortcut, so the pending tips are called off.
        KillTimer(IdAltTimer);
        return FALSE;
    }
    // With a popup menu open the frame has the key: Alt closes the menu.
    if (CDARAFrameImpl::GetActivePopupMenu() || (m_dwHideFlags & 2) ||
        (nChar == VK_F10 && (::GetKeyState(VK_CONTROL) < 0 || ::GetKeyState(VK_SHIFT) < 0)))
        return FALSE;
    if (nChar == VK_F10) {
        // This bit is set when the key was already down. Without the test, holding F10 would throw
        // the focus back and forth between the bar and the frame.
        const bool repeat = (nFlags & 0x4000) != 0;
        if (::GetFocus() == m_hWnd && !repeat)
            GetParent()->SetFocus();
        else
            SetFocus();
    } else if (m_nKeyboardNavLevel < 0) {
        SetTimer(IdAltTimer, 200, nullptr);
    }
    return TRUE;
}

// Releasing Alt gives the bar the focus, or returns it to the frame when the bar has it already.
// Tips that the timer has shown stay up, because OnSetFocus builds them only while the level is
// below 0.
BOOL CDARARibbonBar::OnSysKeyUp(CFrameWnd*, UINT nChar, UINT)
{
    if (!m_bKeyTips)
        return nChar == VK_F10 || nChar == VK_MENU;
    KillTimer(IdAltTimer);
    if (nChar != VK_MENU)
        return FALSE;
    if (::GetFocus() != m_hWnd)
        SetFocus();
    else if (GetParent() && !CDARAFrameImpl::GetActivePopupMenu())
        GetParent()->SetFocus();
    RedrawWindow();
    return TRUE;
}

void CDARARibbonBar::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == IdAutoRepeatTimer) {
        // Repeats only while the pointer stays on the pressed element.
        CPoint cursor;
        ::GetCursorPos(&cursor);
        ScreenToClient(&cursor);
        // With the pointer off the pressed element the timer keeps running without a repeat, so
        // repeating resumes when the pointer comes back. It stops when OnAutoRepeat returns FALSE
        // or nothing is pressed any more.
        if (m_pPressed && m_pPressed->m_rect.PtInRect(cursor) && !m_pPressed->OnAutoRepeat()) {
            KillTimer(IdAutoRepeatTimer);
            m_bAutoCommandTimer = FALSE;
        } else if (!m_pPressed) {
            KillTimer(IdAutoRepeatTimer);
            m_bAutoCommandTimer = FALSE;
        }
        return;
    }
    if (nIDEvent == IdAltTimer) {
        // A window timer fires until it is killed, and the tips are wanted once.
        KillTimer(IdAltTimer);
        ShowKeyTips(nullptr, FALSE);
        return;
    }
    CDARAControlBar::OnTimer(nIDEvent);
}

void CDARARibbonBar::OnSetFocus(CWnd* pOldWnd)
{
    CDARAControlBar::OnSetFocus(pOldWnd);
    if (m_nKeyboardNavLevel < 0 && !m_bDontSetKeyTips)
        ShowKeyTips(nullptr, FALSE);
    // The flag holds back the tips for one focus change only.
    m_bDontSetKeyTips = FALSE;
}

void CDARARibbonBar::OnKillFocus(CWnd* pNewWnd)
{
    CDARAControlBar::OnKillFocus(pNewWnd);
    if (m_nKeyboardNavLevel >= 0) {
        m_nKeyboardNavLevel = -1;
        m_pKeyboardNavLevelParent = m_pKeyboardNavLevelCurrent = nullptr;
        m_nCurrKeyChar = 0;
        RemoveKeyTips();
        RedrawWindow();
    }
    // When the focus goes to a window inside the bar, such as an edit box, the mark stays, so that
    // Tab can go on from there.
    if (pNewWnd && ::IsChild(m_hWnd, pNewWnd->GetSafeHwnd()))
        return;
    if (CDARABaseRibbonElement* focused = GetFocused()) {
        // An element whose menu is open is still in use and keeps its mark.
        if (!focused->IsDroppedDown()) {
            focused->m_bIsFocused = FALSE;
            focused->OnSetFocus(FALSE);
            focused->Redraw();
        }
    }
}

void CDARARibbonBar::OnDestroy()
{
    CDARATooltipManager::DeleteToolTip(m_pToolTip);
    RemoveKeyTips();
    CDARAControlBar::OnDestroy();
}

// A key is offered in a fixed order: to the marked element, to navigation, to the key tips, and
// last to the Escape handling. The first of the first three to take it returns TRUE, which keeps
// the message from being dispatched.
BOOL CDARARibbonBar::PreTranslateMessage(MSG* pMsg)
{
    CDARATooltipManager::RelayKeyAndMouse(m_pToolTip, pMsg);
    // A press elsewhere ends the editing in a ribbon edit box.
    if (pMsg->message == WM_LBUTTONDOWN) {
        if (CDARARibbonEditCtrl* edit = CDARARibbonEditCtrl::GetFocusedEdit()) {
            CPoint point = pMsg->pt;
            ScreenToClient(&point);
            edit->GetOwnerEdit().ProcessClickOutside(point);
        }
    }
    if (pMsg->message == WM_KEYDOWN) {
        const UINT vk = (UINT)pMsg->wParam;
        const bool hasFocus = ::GetFocus() == m_hWnd;
        CDARABaseRibbonElement* focused = hasFocus ? GetFocused() : nullptr;
        if (focused && focused->OnProcessKey(vk))
            return TRUE;
        const bool navigation = vk == VK_TAB || vk == VK_RETURN || vk == VK_SPACE || vk == VK_LEFT || vk == VK_RIGHT ||
                                vk == VK_UP || vk == VK_DOWN;
        // Another window's keys are not the bar's, but for Tab from a window
        // of the bar's own (an edit box) to the next element.
        const bool tabFromChild = vk == VK_TAB && !hasFocus && ::IsChild(m_hWnd, ::GetFocus());
        // Other keys reach ProcessKey even when another window has the focus, because the timer
        // shows the tips without taking it. With no tips up, ProcessKey matches nothing.
        if (!navigation || hasFocus || tabFromChild) {
            if (navigation && NavigateByKey(vk))
                return TRUE;
            if (ProcessKey(vk))
                return TRUE;
        }
        if (vk == VK_ESCAPE) {
            // From level 1 Escape goes up to the stored parent; otherwise it ends keyboard use,
            // unless a popup menu is open.
            if (m_nKeyboardNavLevel == 1) {
                ShowKeyTips(m_pKeyboardNavLevelParent, TRUE);
            } else if (!CDARAFrameImpl::GetActivePopupMenu()) {
                DeactivateKeyboardFocus(TRUE);
                // DeactivateKeyboardFocus does not move the focus when the level is already -1, as
                // after an arrow key, so the frame is given it here.
                if (CWnd* frame = GetParent())
                    frame->SetFocus();
            }
        }
    }
    return CDARAControlBar::PreTranslateMessage(pMsg);
}
