// The popup menu bar's input: keys and mnemonics, the highlighted item with
// its delayed sub-menus, executing the chosen command, and the mouse.
#include "officeui/toolbars/DARAToolBar.h"

#include "officeui/foundation/DARAGlobals.h"
#include "officeui/ribbon/DARARibbonBaseElement.h"
#include "officeui/toolbars/DARAContextMenuManager.h"
#include "officeui/toolbars/DARACustomizeMenuButton.h"
#include "officeui/toolbars/DARAKeyboardManager.h"
#include "officeui/toolbars/DARAMenuBar.h"
#include "officeui/toolbars/DARAMenuSounds.h"
#include "officeui/toolbars/DARAPopupMenu.h"
#include "officeui/toolbars/DARAUserTools.h"

#include <algorithm>
#include <vector>

namespace {

// The open and close timers each go with a pending item: m_pDelayedPopupMenuButton waits for the
// first, m_pDelayedClosePopupMenuButton for the second. OnTimer kills each timer on its first
// tick, so they act as one-shots, and code that changes a pending item has to keep its timer in
// step.
constexpr UINT_PTR kPopupMenuBarInputOpenTimer = 1;
constexpr UINT_PTR kPopupMenuBarInputCloseTimer = 2;
constexpr UINT_PTR kHotTimer = 20;
constexpr UINT kPopupMenuBarInputIdleMessage = 0xE001;  // AFX_IDS_IDLEMESSAGE

// Decides where the keyboard may stop. Separators, labels, invisible items and items laid out with
// an empty rectangle are passed over; a disabled item is not, so the highlight can land on it.
BOOL IsNavigable(const CDARAToolbarButton* button)
{
    return button && !button->IsSeparator() && !button->m_rect.IsRectEmpty() && button->m_nID != DARA_MENU_LABEL_ID &&
           button->IsVisible();
}

// The range is half open: 0xF060 (SC_CLOSE) is inside and goes out as WM_SYSCOMMAND, while 0xF1F0
// is already outside and goes out as WM_COMMAND.
BOOL IsSystemCommand(UINT id)
{
    return id >= 0xF000 && id < 0xF1F0;
}

}  // namespace

// In track mode there is no target, because InvokeCommand hands the chosen id to the context menu
// manager as a result instead of sending a command. Otherwise the popup stands in when it has a
// message window, and the plain toolbar's answer is the fallback.
CWnd* CDARAPopupMenuBar::GetCommandTarget() const
{
    if (m_bTrackMode)
        return nullptr;
    CDARAPopupMenu* popup = GetParentPopupMenu();
    if (popup && popup->GetMessageWnd())
        return popup;
    return CDARAToolBar::GetCommandTarget();
}

// Item states are refreshed while the bar is visible and not in track mode. If the command target
// is not a frame window, the frame that owns the menu does the updating.
LRESULT CDARAPopupMenuBar::OnIdleUpdateCmdUI(WPARAM, LPARAM)
{
    if (m_bTrackMode || !IsWindowVisible())
        return 0;
    CWnd* target = GetCommandTarget();
    auto* frame = DYNAMIC_DOWNCAST(CFrameWnd, target);
    if (!frame)
        frame = CDARAPopupMenu::GetMenuFrame(this);
    // Items without a handler go grey only when the frame greys its menus.
    if (frame)
        OnUpdateCmdUI(frame, frame->m_bAutoMenuEnable);
    return 0;
}

// Null when nothing is highlighted and also when the highlighted item is not a menu button, so
// callers have to test the result.
CDARAToolbarMenuButton* CDARAPopupMenuBar::GetHighlightedMenuButton() const
{
    return DYNAMIC_DOWNCAST(CDARAToolbarMenuButton, GetButton(m_nHotIndex));
}

// ---- the chain of bars ----

CDARAToolBar* CDARAPopupMenuBar::FindMenuBarAtPoint(CPoint pt)
{
    // The search starts at the parent menu and works outwards; this bar itself is not tested,
    // since callers come here after finding the point outside it.
    CDARAPopupMenu* popup = GetParentPopupMenu();
    CDARAToolbarMenuButton* button = popup ? popup->GetParentButton() : nullptr;
    // A bar takes the point only inside its client area (a toolbar's
    // borders and gripper are not its items').
    const auto holds = [&pt](CWnd* bar) {
        CRect rect;
        bar->GetClientRect(&rect);
        bar->ClientToScreen(&rect);
        return rect.PtInRect(pt) != FALSE;
    };
    for (CDARAPopupMenu* parent = popup ? popup->GetParentPopupMenu() : nullptr; parent;
         parent = parent->GetParentPopupMenu()) {
        // Moves up with the loop, so when no menu bar holds the point, button is the one that
        // opened the first menu of the chain, and its toolbar is tested last.
        button = parent->GetParentButton();
        CDARAPopupMenuBar* bar = parent->GetMenuBar();
        if (holds(bar))
            return bar;
    }
    if (button) {
        CWnd* owner = button->GetParentWnd();
        auto* toolbar = DYNAMIC_DOWNCAST(CDARAToolBar, owner);
        if (toolbar && toolbar->GetSafeHwnd() && !DYNAMIC_DOWNCAST(CDARAPopupMenuBar, toolbar) && holds(toolbar))
            return toolbar;
    }
    return nullptr;
}

// Marks this bar and the bars of all menus above it; sub-menus below are left alone. The walk goes
// through the popup, so it has to run while the popup still exists.
void CDARAPopupMenuBar::SetInCommand(BOOL bInCommand)
{
    m_bInCommand = bInCommand;
    for (CDARAPopupMenu* popup = GetParentPopupMenu() ? GetParentPopupMenu()->GetParentPopupMenu() : nullptr; popup;
         popup = popup->GetParentPopupMenu())
        popup->GetMenuBar()->m_bInCommand = bInCommand;
}

// ---- sub-menus after a delay ----

void CDARAPopupMenuBar::RemoveAllButtons()
{
    // The pending items point into the button list, so the timers are stopped and the pointers
    // cleared before the base class removes the buttons. A later tick would otherwise work on a
    // button that is no longer in the bar.
    if (GetSafeHwnd()) {
        KillTimer(kPopupMenuBarInputOpenTimer);
        KillTimer(kPopupMenuBarInputCloseTimer);
    }
    m_pDelayedPopupMenuButton = nullptr;
    m_pDelayedClosePopupMenuButton = nullptr;
    CDARAToolBar::RemoveAllButtons();
}

// Schedules the opening of one sub-menu. A new call replaces the item still waiting, and null just
// cancels it.
void CDARAPopupMenuBar::StartPopupMenuTimer(CDARAToolbarMenuButton* pMenuButton, int nDelayFactor)
{
    if (m_pDelayedPopupMenuButton)
        KillTimer(kPopupMenuBarInputOpenTimer);
    m_pDelayedPopupMenuButton = pMenuButton;
    if (!pMenuButton)
        return;
    // The sub-menu of this item is still open and waiting to close, so keeping it is enough and no
    // opening is scheduled.
    if (pMenuButton == m_pDelayedClosePopupMenuButton) {
        RestoreDelayedSubMenu();
        m_pDelayedPopupMenuButton = nullptr;
        return;
    }
    // The factor stretches the common delay: with a delay of 400 ms and a factor of 2 the sub-menu
    // opens after 800 ms.
    SetTimer(kPopupMenuBarInputOpenTimer, static_cast<UINT>(nDelayFactor) * GetSubMenuDelay(), nullptr);
}

// Carries out a pending close now instead of waiting for its timer; does nothing when no close is
// pending.
void CDARAPopupMenuBar::CloseDelayedSubMenu()
{
    if (!m_pDelayedClosePopupMenuButton)
        return;
    KillTimer(kPopupMenuBarInputCloseTimer);
    CDARAToolbarMenuButton* item = m_pDelayedClosePopupMenuButton;
    // Cleared before the item is told to close, so that anything this sets off finds no close
    // pending and does not close the item twice.
    m_pDelayedClosePopupMenuButton = nullptr;
    item->OnCancelMode();
}

// Takes back a pending close and puts the highlight on the item again, as the highlight may have
// moved to a neighbour in the meantime.
void CDARAPopupMenuBar::RestoreDelayedSubMenu()
{
    if (!m_pDelayedClosePopupMenuButton)
        return;
    CDARAToolbarMenuButton* item = m_pDelayedClosePopupMenuButton;
    item->m_bToBeClosed = FALSE;
    m_pDelayedClosePopupMenuButton = nullptr;
    const int old = m_nHotIndex;
    const int index = ButtonToIndex(item);
    // Uses SetHot rather than OnChangeHot, which would look at the open sub-menu again and could
    // start new timers and notifications.
    if (index >= 0 && index != old)
        SetHot(index);
    KillTimer(kPopupMenuBarInputCloseTimer);
}

void CDARAPopupMenuBar::OnTimer(UINT_PTR nIDEvent)
{
    // The position is read when the timer fires, so the decisions below follow where the pointer
    // is now and not where it was when the timer was set.
    CPoint cursor;
    ::GetCursorPos(&cursor);
    ScreenToClient(&cursor);
    switch (nIDEvent) {
    case kPopupMenuBarInputOpenTimer: {
        KillTimer(kPopupMenuBarInputOpenTimer);
        if (m_pTipCtrl && m_pTipCtrl->GetSafeHwnd())
            m_pTipCtrl->ShowWindow(SW_HIDE);
        // The pointer is back on the item whose sub-menu waits to close; that sub-menu has
        // precedence and no other opens on this tick.
        if (m_pDelayedClosePopupMenuButton && m_pDelayedClosePopupMenuButton->m_rect.PtInRect(cursor))
            return;
        // The old sub-menu goes before the new one opens, so that the two are not on the screen
        // together.
        CloseDelayedSubMenu();
        CDARAToolbarMenuButton* item = m_pDelayedPopupMenuButton;
        m_pDelayedPopupMenuButton = nullptr;
        if (item && item == GetHighlightedMenuButton() && !item->IsPopupOpen())
            item->OpenPopupMenu(this);
        return;
    }
    case kPopupMenuBarInputCloseTimer: {
        KillTimer(kPopupMenuBarInputCloseTimer);
        CDARAToolbarMenuButton* item = m_pDelayedClosePopupMenuButton;
        // With the pointer back on the opener, this tick leaves its sub-menu open.
        if (!item || item->m_rect.PtInRect(cursor))
            return;
        m_pDelayedClosePopupMenuButton = nullptr;
        item->OnCancelMode();
        if (CDARAPopupMenu* popup = GetParentPopupMenu())
            CDARAPopupMenu::ActivatePopupMenu(CDARAPopupMenu::GetMenuFrame(popup), popup);
        return;
    }
    case kHotTimer: {
        // The pointer rests on the item the toolbar was waiting for: the
        // hot-item notification runs for it, also when it is already the
        // hot one (the menu-select notification is sent again).
        KillTimer(kHotTimer);
        CRect client;
        GetClientRect(&client);
        // HitTest is asked for points inside the client area; outside it the result is -1, which
        // the test below turns away.
        const int hit = client.PtInRect(cursor) ? HitTest(cursor) : -1;
        if (hit >= 0 && hit == m_nHoverTimerIndex) {
            OnChangeHot(hit);
            UpdateWindow();
        }
        return;
    }
    default:
        CDARAToolBar::OnTimer(nIDEvent);
    }
}

// ---- the highlight ----

void CDARAPopupMenuBar::OnChangeHot(int iHot)
{
    // A request to clear the highlight is ignored while the pointer is still over the highlighted
    // item, so a stray one does not make the item flicker or start closing its sub-menu.
    if (iHot == -1) {
        CPoint cursor;
        ::GetCursorPos(&cursor);
        ScreenToClient(&cursor);
        CDARAToolbarButton* previous = GetButton(m_nHotIndex);
        if (previous && previous->m_rect.PtInRect(cursor))
            return;
    }
    CDARAToolbarMenuButton* open = GetDroppedDownMenu();
    auto* item = DYNAMIC_DOWNCAST(CDARAToolbarMenuButton, GetButton(iHot));
    if (open != item) {
        if (open) {
            // While customizing or moving by key, the old sub-menu closes at once. With the mouse
            // it is only marked, which gives the pointer time to cross neighbouring items on its
            // way into the sub-menu.
            if (s_bCustomizing || m_bInKey) {
                KillTimer(kPopupMenuBarInputCloseTimer);
                if (m_pDelayedClosePopupMenuButton == open)
                    m_pDelayedClosePopupMenuButton = nullptr;
                open->OnCancelMode();
                // The keyboard comes back to this menu.
                if (CDARAPopupMenu* holder = GetParentPopupMenu())
                    CDARAPopupMenu::ActivatePopupMenu(CDARAPopupMenu::GetMenuFrame(holder), holder);
            } else if (m_pDelayedClosePopupMenuButton != open) {
                m_pDelayedClosePopupMenuButton = open;
                open->m_bToBeClosed = TRUE;
                const UINT delay = GetSubMenuDelay();
                // One millisecond short of the delay, so that the old sub-menu is due just before
                // one opened with the same delay: with 400 ms the close is set to 399. A delay of
                // 0 stays 0, as subtracting from the unsigned value would wrap to a huge one.
                SetTimer(kPopupMenuBarInputCloseTimer, delay > 0 ? delay - 1 : 0, nullptr);
                InvalidateButton(ButtonToIndex(open));
            }
        }
        // A sub-menu or an item with a drop-down arrow opens after the
        // delay. A pending open for an item the highlight left stays: when
        // its timer fires, that item is no longer the highlighted one and
        // nothing opens. A disabled item never opens: its commands must not
        // be offered.
        if (item && (item->m_nID == DARA_MENU_SUBMENU_ID || item->m_bDrawDownArrow) &&
            !(item->m_nStyle & DARA_TBBS_DISABLED))
            item->OnClick(this, TRUE);
    } else if (item && item == m_pDelayedClosePopupMenuButton) {
        // The highlight returned to the opener before the close timer fired, so the mark, the
        // pending item and the timer are all taken back together.
        item->m_bToBeClosed = FALSE;
        m_pDelayedClosePopupMenuButton = nullptr;
        KillTimer(kPopupMenuBarInputCloseTimer);
    }
    // Back in a sub-menu whose opener was about to close: it stays open.
    if (CDARAPopupMenu* holder = GetParentPopupMenu(); holder && iHot >= 0) {
        CDARAPopupMenu* parent = holder->GetParentPopupMenu();
        CDARAPopupMenuBar* parentBar = parent ? parent->GetMenuBar() : nullptr;
        if (parentBar && parentBar->m_pDelayedClosePopupMenuButton &&
            parentBar->m_pDelayedClosePopupMenuButton == holder->GetParentButton())
            parentBar->RestoreDelayedSubMenu();
    }
    SetHot(iHot);
    CDARAPopupMenu* popup = GetParentPopupMenu();
    // During a page move the report is held back; OnKey sends a single one when the move is over.
    if (m_bListMode && popup && !m_bPaging)
        popup->OnHighlightChanged(iHot);
    if (CDARAToolbarButton* button = GetButton(iHot); button && s_bMenuSelectNotify) {
        CWnd* notify = GetNotifyWindow();
        if (notify && notify->GetSafeHwnd()) {
            UINT flags = MF_HILITE;
            if (button->m_nStyle & DARA_TBBS_DISABLED)
                flags |= MF_DISABLED;
            if (button->m_nStyle & DARA_TBBS_CHECKED)
                flags |= MF_CHECKED;
            UINT id = button->m_nID;
            // WM_MENUSELECT carries an item's position instead of its command for a sub-menu. A
            // disabled sub-menu item at index 3 is sent as 3 with MF_HILITE, MF_DISABLED and
            // MF_POPUP.
            if (id == DARA_MENU_SUBMENU_ID) {
                flags |= MF_POPUP;
                id = static_cast<UINT>(iHot);
            }
            notify->SendMessage(WM_MENUSELECT, MAKEWPARAM(id, flags),
                                reinterpret_cast<LPARAM>(popup ? popup->GetHMenu() : nullptr));
        }
    }
}

// Highlights an item for the keyboard and shows its prompt. The index is read back afterwards
// because OnChangeHot may refuse a change; a sub-menu item has no command of its own to describe,
// so it gets no prompt.
void CDARAPopupMenuBar::HighlightItem(int iIndex)
{
    const int old = m_nHotIndex;
    OnChangeHot(iIndex);
    if (old != m_nHotIndex) {
        InvalidateButton(old);
        InvalidateButton(m_nHotIndex);
        UpdateWindow();
    }
    if (CDARAToolbarButton* button = GetButton(m_nHotIndex); button && button->m_nID != DARA_MENU_SUBMENU_ID)
        ShowCommandPrompt(button->m_nID);
}

// ---- keys ----

BOOL CDARAPopupMenuBar::MoveHighlight(UINT nChar)
{
    const int count = GetCount();
    if (count == 0)
        return FALSE;
    // Home and End are turned into a step from just outside the range: Home goes forward from -1,
    // End goes backward from count, so both use the same search for an item that can be
    // highlighted.
    const BOOL forward = nChar == VK_DOWN || nChar == VK_HOME;
    int index = m_nHotIndex;
    if (nChar == VK_HOME)
        index = -1;
    else if (nChar == VK_END)
        index = count;
    // At most count steps, so a bar without a usable item ends in FALSE instead of looping. With 5
    // items and index 4 highlighted, Down gives 5 and wraps to 0; if item 0 is a separator, the
    // next step tries 1.
    for (int step = 0; step < count; ++step) {
        index += forward ? 1 : -1;
        if (index < 0 || index >= count) {
            // A list does not wrap. The key still counts as used, and the highlight stays where it
            // is.
            if (m_bListMode)
                return TRUE;
            index = forward ? 0 : count - 1;
        }
        if (IsNavigable(GetButton(index))) {
            HighlightItem(index);
            // While customizing, the selected item follows the highlight, and both the item it
            // leaves and the one it reaches are repainted.
            if (s_bCustomizing) {
                TakeCustomizeSelection();
                const int old = m_nCustomizeSelIndex;
                m_nCustomizeSelIndex = index;
                InvalidateButton(old);
                InvalidateButton(index);
            }
            return TRUE;
        }
    }
    return FALSE;
}

BOOL CDARAPopupMenuBar::ProcessMnemonic(UINT nChar)
{
    // Ctrl combinations are left to others, and while customizing letters must not run commands.
    if (s_bCustomizing || ::GetKeyState(VK_CONTROL) < 0)
        return FALSE;
    // The virtual key codes of letters and digits equal their characters, so these two ranges are
    // accepted even when the key is not reported as printable.
    if (!CDARAKeyboardManager::IsKeyPrintable(nChar) && !(nChar >= 'A' && nChar <= 'Z') &&
        !(nChar >= '0' && nChar <= '9'))
        return FALSE;
    const wchar_t key = static_cast<wchar_t>(CDARAKeyboardManager::TranslateCharToUpper(nChar));
    auto it = m_mnemonics.find(key);
    if (it != m_mnemonics.end()) {
        auto* item = DYNAMIC_DOWNCAST(CDARAToolbarMenuButton, it->second);
        const int index = ButtonToIndex(it->second);
        if (item && index >= 0) {
            HighlightItem(index);
            if (item->OpenPopupMenu(this)) {
                // VK_HOME is the key that MoveHighlight takes as a search from the top, so the
                // sub-menu can go on with the keyboard from its first usable item.
                if (CDARAPopupMenu* popup = item->GetPopupMenu())
                    popup->SendMessage(WM_KEYDOWN, VK_HOME);
            } else if (item->m_nStyle & DARA_TBBS_DISABLED) {
                // Command 0 runs nothing: InvokeCommand then skips its command part and just
                // closes the menu.
                InvokeCommand(0, nullptr);
            } else {
                OnSendCommand(item);
            }
            return TRUE;
        }
    }
    // Commands that a shortened menu leaves out still answer to their mnemonics. They are tried
    // after the visible items, which therefore win a shared letter, and have no button to pass on,
    // just an id.
    if (CDARAMenuBar::IsRecentlyUsedMenus() && !m_bAreAllCommandsShown) {
        auto hidden = m_hiddenMnemonics.find(key);
        if (hidden != m_hiddenMnemonics.end()) {
            InvokeCommand(hidden->second, nullptr);
            return TRUE;
        }
    }
    return FALSE;
}

BOOL CDARAPopupMenuBar::OnKey(UINT nChar)
{
    // A highlight moved by a key closes an open sub-menu at once.
    struct InKey {
        explicit InKey(BOOL& flag) : m_flag(flag), m_saved(flag) { m_flag = TRUE; }
        ~InKey() { m_flag = m_saved; }
        BOOL& m_flag;
        BOOL m_saved;
    } inKey(m_bInKey);
    // Tab walks through the items like Down, and Shift+Tab like Up.
    if (nChar == VK_TAB)
        nChar = ::GetKeyState(VK_SHIFT) < 0 ? VK_UP : VK_DOWN;
    switch (nChar) {
    case VK_RETURN: {
        CDARAToolbarMenuButton* item = GetHighlightedMenuButton();
        // An item with a split arrow runs its own command without trying to open its menu. For any
        // other item, failing to open a sub-menu means it is a plain command. With no menu button
        // highlighted, Return is used up without effect.
        if (item && (item->HasSplitArrow() || !item->OpenPopupMenu(this))) {
            if (CWnd* owner = GetOwner())
                owner->SendMessage(WM_SETMESSAGESTRING, kPopupMenuBarInputIdleMessage);
            OnSendCommand(item);
        }
        return TRUE;
    }
    case VK_PRIOR:
    case VK_NEXT: {
        if (!m_bListMode || m_nRowsPerPage <= 0)
            return FALSE;
        const int old = m_nHotIndex;
        // Each step would report the new highlight to the popup. With 8 rows per page the flag
        // turns up to eight reports into one, sent below if the highlight really moved.
        m_bPaging = TRUE;
        for (int i = 0; i < m_nRowsPerPage; ++i)
            MoveHighlight(nChar == VK_PRIOR ? VK_UP : VK_DOWN);
        m_bPaging = FALSE;
        if (old != m_nHotIndex) {
            if (CDARAPopupMenu* popup = GetParentPopupMenu())
                popup->OnHighlightChanged(m_nHotIndex);
        }
        return TRUE;
    }
    case VK_DOWN:
    case VK_UP:
    case VK_HOME:
    case VK_END:
        if (m_bListMode && ((nChar == VK_DOWN && m_nHotIndex == GetCount() - 1) ||
                            (nChar == VK_UP && m_nHotIndex == 0)))
            return TRUE;
        // The result is ignored on purpose: these keys belong to the menu even when no item can be
        // highlighted.
        MoveHighlight(nChar);
        return TRUE;
    default:
        return ProcessMnemonic(nChar);
    }
}

// ---- commands ----

BOOL CDARAPopupMenuBar::OnSendCommand(const CDARAToolbarButton* pButton)
{
    // TRUE means the click has been dealt with, even if no command ran, as for a label. FALSE
    // means nothing was done: no item, a disabled or sub-menu item, or one whose sub-menu is
    // already open.
    if (!pButton)
        return FALSE;
    if (pButton->m_nID == DARA_MENU_LABEL_ID)
        return TRUE;
    // A disabled add-or-remove item answers the click itself (by ignoring it).
    if (auto* customize = DYNAMIC_DOWNCAST(CDARACustomizeMenuButton, const_cast<CDARAToolbarButton*>(pButton));
        customize && (customize->m_nStyle & DARA_TBBS_DISABLED)) {
        customize->OnClickMenuItem();
        return TRUE;
    }
    if ((pButton->m_nStyle & DARA_TBBS_DISABLED) || pButton->m_nID == DARA_MENU_SUBMENU_ID)
        return FALSE;
    auto* item = DYNAMIC_DOWNCAST(CDARAToolbarMenuButton, const_cast<CDARAToolbarButton*>(pButton));
    if (item) {
        if (item->HasSplitArrow()) {
            CPoint cursor;
            ::GetCursorPos(&cursor);
            ScreenToClient(&cursor);
            // Inside m_rectButton the click is used up without running the command. Elsewhere on a
            // split item the command runs, and an open sub-menu of the item is closed first.
            if (item->m_rectButton.PtInRect(cursor))
                return TRUE;
            if (item->GetPopupMenu() && item->GetPopupMenu()->GetSafeHwnd())
                item->GetPopupMenu()->SendMessage(WM_CLOSE);
        } else if (item->IsPopupOpen()) {
            return FALSE;
        }
        // An item that handles the click itself ends here, so InvokeCommand does not run and does
        // not close the menu.
        if (item->OnClickMenuItem())
            return TRUE;
        if (auto* showAll = DYNAMIC_DOWNCAST(CDARAShowAllButton, item)) {
            showAll->OnClick(this, FALSE);
            return TRUE;
        }
    }
    InvokeCommand(pButton->m_nID, pButton);
    return TRUE;
}

namespace {

// A menu opened by a toolbar's customize button shows that toolbar's hidden
// buttons: the customize button runs the one chosen, as the toolbar would
// (TRUE); other items of that menu, and items of any other menu, are left
// to the menu (FALSE).
BOOL RunByCustomizeButton(CDARAPopupMenu* popup, const CDARAToolbarButton* pButton)
{
    auto* chevron = popup ? DYNAMIC_DOWNCAST(CDARACustomizeButton, popup->GetParentButton()) : nullptr;
    if (!chevron || !pButton)
        return FALSE;
    return chevron->RunHiddenButtonCommand(DYNAMIC_DOWNCAST(CDARAToolBar, chevron->GetParentWnd()), pButton);
}

}  // namespace

// Runs a command and closes the menu; with 0 it just closes. The order is: clear the prompt and
// the toolbar highlight, note what is needed later, mark the chain as busy, run the command, then
// unmark the chain, destroy the popup and tell the ribbon element.
void CDARAPopupMenuBar::InvokeCommand(UINT uiCmd, const CDARAToolbarButton* pButton)
{
    CDARAPopupMenu* popup = GetParentPopupMenu();
    CWnd* target = popup && popup->GetMessageWnd() ? popup->GetMessageWnd() : GetOwner();
    if (!target)
        target = GetParent();
    if (target && target->GetSafeHwnd())
        target->SendMessage(WM_SETMESSAGESTRING, kPopupMenuBarInputIdleMessage);

    // The toolbar of the chain's first button loses its highlight.
    if (CDARAToolBar* toolbar = GetChainToolBar(); toolbar && toolbar->GetSafeHwnd())
        toolbar->LeaveKeyboardMode();

    // The window is gone once the popup is destroyed; what is needed after
    // that is copied first. The command handler runs while the menu is still
    // open and may close it (a dialog's click elsewhere, a frame that drops
    // the menu's button): the bars of the chain are then known only by their
    // windows, and the popup and this bar are touched no more.
    const HWND barHwnd = m_hWnd;
    HWND popupHwnd = popup ? popup->GetSafeHwnd() : nullptr;
    std::vector<HWND> chainBars;
    for (CDARAPopupMenu* up = popup; up; up = up->GetParentPopupMenu())
        if (up->GetMenuBar()->GetSafeHwnd())
            chainBars.push_back(up->GetMenuBar()->GetSafeHwnd());
    // Looked up before the command runs, since the handler may take the bar and its buttons away.
    // It is -1 when the command came without a button.
    const int chosenIndex = pButton ? ButtonToIndex(pButton) : -1;
    // FromHandlePermanent finds just the object attached to the window, so a destroyed window, or
    // a reused handle that belongs to another object, fails the comparison with this.
    const auto barAlive = [this, barHwnd] { return barHwnd && CWnd::FromHandlePermanent(barHwnd) == this; };
    CDARABaseRibbonElement* ribbonElement = nullptr;
    if (uiCmd != 0) {
        SetInCommand(TRUE);
        CDARAMenuSounds::PlayMenuSound(CDARAMenuSounds::kCommand);
        // Each mode has its own receiver: a list tells its popup, track mode stores a result
        // without sending a message, and a customize button runs its toolbar's hidden button. Only
        // what is left over goes out as a command.
        if (m_bListMode && popup) {
            popup->OnItemChosen(uiCmd);
        } else if (m_bTrackMode) {
            if (CDARAContextMenuManager* manager = DARAGetContextMenuManager())
                manager->SetTrackResult(uiCmd);
        } else if (!RunByCustomizeButton(popup, pButton)) {
            AddCommandUsage(uiCmd);
            CWnd* message = popup ? popup->GetMessageWnd() : nullptr;
            CDARAUserToolsManager* tools = DARAGetUserToolsManager();
            if (message && message->GetSafeHwnd()) {
                // Run now, with the chain marked as executing a command, so
                // that the menu stays open while the command shows a dialog.
                message->SendMessage(IsSystemCommand(uiCmd) ? WM_SYSCOMMAND : WM_COMMAND, uiCmd);
            } else if (tools && tools->InvokeTool(uiCmd)) {
            } else if (CWnd* owner = GetOwner() ? GetOwner() : GetParent()) {
                // Posted, unlike the send above, so the owner handles it from its message queue
                // after this function has gone on to close the menu.
                owner->PostMessage(IsSystemCommand(uiCmd) ? WM_SYSCOMMAND : WM_COMMAND, uiCmd);
            }
            // The ribbon element that opened the popup takes the command over:
            // the popup no longer reports its closing to it.
            if (barAlive() && popup && (ribbonElement = popup->GetParentRibbonElement()) != nullptr) {
                popup->SetParentRibbonElement(nullptr);
                if (ribbonElement->m_pPopupMenu == popup)
                    ribbonElement->m_pPopupMenu = nullptr;
            }
        }
    }
    s_nLastCommandIndex = chosenIndex;
    if (!barAlive()) {
        // The command closed this menu: the bars still open leave the
        // command.
        for (HWND hwnd : chainBars)
            if (auto* bar = DYNAMIC_DOWNCAST(CDARAPopupMenuBar, CWnd::FromHandlePermanent(hwnd)))
                bar->m_bInCommand = FALSE;
        return;
    }
    // A palette opened from a toolbar button leaves its choice there: the button takes over the
    // command id and image, so it then stands for the command chosen last.
    if (m_bPaletteMode && popup && pButton) {
        CDARAToolbarMenuButton* parent = popup->GetParentButton();
        if (parent && DYNAMIC_DOWNCAST(CDARAToolBar, parent->GetParentWnd())) {
            parent->m_nID = uiCmd;
            parent->SetImage(pButton->GetImage());
            if (CWnd* bar = parent->GetParentWnd())
                bar->InvalidateRect(&parent->m_rect);
        }
    }
    // Comes before the window is destroyed, because the walk to the bars above starts from this
    // popup.
    SetInCommand(FALSE);
    // The saved handle is tested instead of the popup object, as the popup may have been closed
    // already.
    if (popupHwnd && ::IsWindow(popupHwnd))
        ::DestroyWindow(popupHwnd);
    // Last, as it may close the menus round the element, and this bar with
    // them.
    if (ribbonElement)
        ribbonElement->OnAfterMenuCommand(uiCmd);
}

// ---- the mouse ----

void CDARAPopupMenuBar::OnMouseMove(UINT nFlags, CPoint point)
{
    CDARAPopupMenu* popup = GetParentPopupMenu();
    if (!popup) {
        CDARAToolBar::OnMouseMove(nFlags, point);
        return;
    }
    // The first move after opening is dropped: Windows can send one when a window appears under a
    // resting pointer, and it must not change the highlight.
    if (m_bFirstMove) {
        m_bFirstMove = FALSE;
        return;
    }
    CPoint screen = point;
    ClientToScreen(&screen);
    // Compared in screen coordinates, so moves reported at the starting point are ignored until
    // the pointer really leaves it. From then on (-1, -1) switches the test off.
    if (m_ptCursorInit != CPoint(-1, -1)) {
        if (screen == m_ptCursorInit)
            return;
        m_ptCursorInit = CPoint(-1, -1);
    }
    CRect client;
    GetClientRect(&client);
    if (client.PtInRect(point) || s_bCustomizing) {
        if (!m_bLeaveTracked) {
            TRACKMOUSEEVENT track{sizeof(track), TME_LEAVE, m_hWnd, 0};
            // TME_LEAVE gives a single notice per request, so the flag keeps it from being asked
            // for again on each move.
            m_bLeaveTracked = ::TrackMouseEvent(&track);
        }
        int hit = HitTest(point);
        // A disabled item counts as no item unless highlighting disabled items is switched on.
        if (CDARAToolbarButton* button = GetButton(hit);
            button && (button->m_nStyle & DARA_TBBS_DISABLED) && !s_bHighlightDisabledItems)
            hit = -1;
        if (hit != m_nHotIndex) {
            OnChangeHot(hit);
            UpdateWindow();
        }
        return;
    }
    if (CDARAToolBar* bar = FindMenuBarAtPoint(screen)) {
        // The receiving bar expects its own client coordinates: screen point (300, 200) becomes
        // (50, 20) for a bar whose client area starts at (250, 180).
        CPoint mapped = screen;
        bar->ScreenToClient(&mapped);
        bar->SendMessage(WM_MOUSEMOVE, nFlags, MAKELPARAM(mapped.x, mapped.y));
    }
}

void CDARAPopupMenuBar::OnLButtonDown(UINT nFlags, CPoint point)
{
    CDARAPopupMenu* popup = GetParentPopupMenu();
    if (!popup) {
        CDARAToolBar::OnLButtonDown(nFlags, point);
        return;
    }
    // A press made in the open menu ends the phase in which a release still belongs to the press
    // that opened it; the next release is a click of its own.
    m_bFirstClick = FALSE;
    m_bClickAllowed = TRUE;
    CRect client;
    GetClientRect(&client);
    if (!client.PtInRect(point) && !s_bCustomizing) {
        CPoint screen = point;
        ClientToScreen(&screen);
        if (CDARAToolBar* bar = FindMenuBarAtPoint(screen)) {
            bar->ScreenToClient(&screen);
            bar->SendMessage(WM_LBUTTONDOWN, nFlags, MAKELPARAM(screen.x, screen.y));
        }
        return;
    }
    const int hit = HitTest(point);
    m_nPressedItem = hit;
    auto* item = DYNAMIC_DOWNCAST(CDARAToolbarMenuButton, GetButton(hit));
    if (item && item->m_nID == DARA_MENU_SUBMENU_ID && !item->IsPopupOpen() &&
        !(item->m_nStyle & DARA_TBBS_DISABLED)) {
        // A press opens the sub-menu at once.
        StartPopupMenuTimer(nullptr);
        // The waiting open is cancelled and a sub-menu waiting to close is closed now, so neither
        // timer interferes with the sub-menu opened next.
        CloseDelayedSubMenu();
        item->OpenPopupMenu(this);
    }
}

void CDARAPopupMenuBar::OnLButtonUp(UINT nFlags, CPoint point)
{
    CDARAPopupMenu* popup = GetParentPopupMenu();
    if (!popup) {
        CDARAToolBar::OnLButtonUp(nFlags, point);
        return;
    }
    CRect client;
    GetClientRect(&client);
    int pressed = -1;
    if (m_bFirstClick) {
        // The release of the press that opened the menu.
        if (!s_bCustomizing)
            pressed = m_nHotIndex;
    } else if (!client.PtInRect(point)) {
        CPoint screen = point;
        ClientToScreen(&screen);
        if (CDARAToolBar* bar = FindMenuBarAtPoint(screen)) {
            bar->ScreenToClient(&screen);
            bar->SendMessage(WM_LBUTTONUP, nFlags, MAKELPARAM(screen.x, screen.y));
        }
        // A release outside closes this menu, after any bar of the chain under the pointer has
        // been given the message.
        popup->DestroyWindow();
        return;
    } else {
        pressed = HitTest(point);
    }
    // Copied before the reset, as the test further down still needs to know which kind of release
    // this was.
    const BOOL firstClick = m_bFirstClick;
    m_bFirstClick = FALSE;
    // When clicks are not allowed, one release is swallowed and the next counts again. While
    // customizing, releases run no command.
    if (!m_bClickAllowed || s_bCustomizing) {
        m_bClickAllowed = TRUE;
        return;
    }
    // The opening press was released with nothing highlighted, so the menu stays open and waits
    // for a choice.
    if (firstClick && pressed < 0)
        return;
    CDARAToolbarButton* button = GetButton(pressed);
    if (button && !button->IsSeparator())
        OnSendCommand(button);
}

void CDARAPopupMenuBar::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    // Windows sends this message in place of the second button-down of a double click. It is
    // treated like a release and runs the item, except on a sub-menu item, which the first press
    // has already dealt with.
    CDARAToolbarButton* button = GetButton(HitTest(point));
    if (button && button->m_nID == DARA_MENU_SUBMENU_ID) {
        Default();
        return;
    }
    OnLButtonUp(nFlags, point);
}
