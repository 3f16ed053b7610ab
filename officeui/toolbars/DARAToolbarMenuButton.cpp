// The menu button's menu: sub-items to and from Win32 menus, archives,
// opening and closing its popup, its size and its face on a bar.
#include "officeui/toolbars/DARAToolbarMenuButton.h"

#include "officeui/foundation/DARAGlobals.h"
#include "officeui/foundation/DARAMenuGlyphs.h"
#include "officeui/foundation/DARARegistry.h"
#include "officeui/foundation/DARAVisualManager.h"
#include "officeui/toolbars/DARAKeyboardManager.h"
#include "officeui/toolbars/DARAMenuBar.h"
#include "officeui/toolbars/DARAMenuItemText.h"
#include "officeui/toolbars/DARAMenuStateStore.h"
#include "officeui/toolbars/DARAPopupMenu.h"
#include "officeui/toolbars/DARATearOffMenuManager.h"
#include "officeui/toolbars/DARAToolBar.h"

#include <oleacc.h>

// Keeps a button's menu as a tree of sub-items and turns it into a popup window on demand. A press
// goes through OnClick to OpenPopupMenu, which builds a temporary Win32 menu with CreateMenu, gets
// a popup object from CreatePopupMenu and places it by the kind of bar that holds the button. The
// button owns its sub-items but not the popup: m_pPopupMenu doubles as the "is open" flag, so it
// must be cleared whenever the popup goes away. OnChangeParentWnd sets the mode flags that OnClick
// later reads, so it has to run when a button moves to another bar.
IMPLEMENT_SERIAL(CDARAToolbarMenuButton, CDARAToolbarButton, VERSIONABLE_SCHEMA | 1)

BOOL CDARAToolbarMenuButton::s_bAlwaysAskFrameForImage = FALSE;

namespace {

// From this saved-state version on, buttons carry their palette fields.
constexpr int kPaletteVersion = 0x60520;
constexpr int kPaletteSkippedVersion = 0x70000;

// Whether the palette fields are in the archive. Both sides use the same
// rule: writing them at a version where reading skips them would shift
// everything after them.
BOOL ArchiveHasPaletteFields()
{
    // The menu state store needs no version check: its data has the fields in both directions.
    if (CDARAMenuStateStore::s_bSerializing)
        return TRUE;
    CDARAWorkspaceState* state = DARAGetWorkspaceState();
    if (!state)
        return FALSE;
    const int version = state->GetDataVersion();
    // For example 0x60520 and 0x70001 have the fields, while 0x60519 and exactly 0x70000 do not.
    return version >= kPaletteVersion && version != kPaletteSkippedVersion;
}

// Separators and pure drop-downs have id 0 and sub-menus have DARA_MENU_SUBMENU_ID. A label's id,
// DARA_MENU_LABEL_ID, still counts as real here.
BOOL IsRealCommand(UINT id)
{
    return id != 0 && id != DARA_MENU_SUBMENU_ID;
}

int MenuShadowDepth()
{
    return CDARAVisualManager::GetInstance()->m_nMenuShadowDepth;
}

}  // namespace

CDARAToolbarMenuButton::CDARAToolbarMenuButton() = default;

// While a constructor runs, virtual calls stay in this class, so CreateFromMenu and
// GetRuntimeClass are the ones of CDARAToolbarMenuButton even when a derived button is being
// built.
CDARAToolbarMenuButton::CDARAToolbarMenuButton(UINT uiID, HMENU hMenu, int iImage, LPCTSTR lpszText,
                                               BOOL bUserButton)
{
    m_nID = uiID;
    m_bUserButton = bUserButton;
    SetImage(iImage);
    m_strText = lpszText ? lpszText : L"";
    CreateFromMenu(hMenu);
}

CDARAToolbarMenuButton::~CDARAToolbarMenuButton()
{
    if (m_pPopupMenu) {
        // The popup outlives its opener only long enough to close.
        m_pPopupMenu->SetParentButton(nullptr);
        // Sent, not posted: the popup handles the close before the sub-items below are deleted.
        if (m_pPopupMenu->GetSafeHwnd())
            m_pPopupMenu->SendMessage(WM_CLOSE);
        m_pPopupMenu = nullptr;
    }
    RemoveAllSubItems();
    // Id 0 hands the tear-off bar's id back to the manager, which would otherwise keep it marked
    // as in use.
    SetTearOffId(0);
}

// The list holds bare pointers, so each item is deleted by hand. An item's destructor empties its
// own list in turn, which frees the whole tree.
void CDARAToolbarMenuButton::RemoveAllSubItems()
{
    while (!m_listCommands.IsEmpty())
        delete m_listCommands.RemoveHead();
}

void CDARAToolbarMenuButton::SetTearOffId(UINT uiBarID)
{
    // Setting the same id again must not release and reclaim it.
    if (m_uiTearOffBarID == uiBarID)
        return;
    CDARATearOffMenuManager* manager = DARAGetTearOffMenuManager();
    if (manager && m_uiTearOffBarID)
        manager->SetInUse(m_uiTearOffBarID, FALSE);
    m_uiTearOffBarID = uiBarID;
    if (manager && m_uiTearOffBarID)
        manager->SetInUse(m_uiTearOffBarID, TRUE);
}

void CDARAToolbarMenuButton::CreateFromMenu(HMENU hMenu)
{
    // The old items go before the handle is checked, so a null or stale handle leaves the button
    // with an empty menu.
    RemoveAllSubItems();
    if (!::IsMenu(hMenu))
        return;
    // Asks for an id, not a position. With no default item the result is -1, the same value as
    // DARA_MENU_SUBMENU_ID; the sub-menu branch below is tested first, so nothing is marked by
    // mistake.
    const UINT defaultItem = ::GetMenuDefaultItem(hMenu, FALSE, GMDI_USEDISABLED);
    const int count = ::GetMenuItemCount(hMenu);
    for (int i = 0; i < count; ++i) {
        // Sub-items get the runtime class of this button, so a derived button fills its menu with
        // its own kind. That class must support dynamic creation, or the list stays empty.
        auto* item = static_cast<CDARAToolbarMenuButton*>(GetRuntimeClass()->CreateObject());
        if (!item)
            return;
        // Win32 reports 0 for a separator and -1 for an item that opens a sub-menu.
        item->m_nID = ::GetMenuItemID(hMenu, i);
        item->m_strText = DARAGetMenuItemText(hMenu, i);
        if (item->m_nID == DARA_MENU_SUBMENU_ID) {
            if (DARAGetTearOffMenuManager())
                item->SetTearOffId(CDARATearOffMenuManager::ParseTearOffId(item->m_strText));
            item->CreateFromMenu(::GetSubMenu(hMenu, i));
        } else if (item->m_nID == defaultItem) {
            item->m_bDefault = TRUE;
        }
        // Queried by position, because separators and sub-menus have no id of their own. For a
        // sub-menu the high byte of the result is its item count, so only low-byte flags may be
        // tested here.
        const UINT state = ::GetMenuState(hMenu, static_cast<UINT>(i), MF_BYPOSITION);
        if (state & MF_MENUBREAK)
            item->m_nStyle |= DARA_TBBS_BREAK;
        // Grayed and disabled merge into one style bit; CreateMenu gives both back as MF_DISABLED.
        if (state & (MF_GRAYED | MF_DISABLED))
            item->m_nStyle |= DARA_TBBS_DISABLED;
        m_listCommands.AddTail(item);
    }
}

HMENU CDARAToolbarMenuButton::CreateMenu() const
{
    // Only a plain command gets no menu. With id 0, the sub-menu id or m_bMenuOnly, an empty list
    // still yields a valid empty menu.
    if (m_listCommands.IsEmpty() && IsRealCommand(m_nID) && !m_bMenuOnly)
        return nullptr;
    HMENU menu = ::CreatePopupMenu();
    if (!menu)
        return nullptr;
    UINT defaultItem = 0;
    for (POSITION pos = m_listCommands.GetHeadPosition(); pos;) {
        auto* item = static_cast<CDARAToolbarMenuButton*>(m_listCommands.GetNext(pos));
        BOOL appended = FALSE;
        if (item->m_nID == 0) {
            appended = ::AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
        } else {
            UINT flags = 0;
            if (item->m_nStyle & DARA_TBBS_BREAK)
                flags |= MF_MENUBREAK;
            if (item->m_nStyle & DARA_TBBS_DISABLED)
                flags |= MF_DISABLED;
            // This flag marks a tear-off menu in the Win32 menu. CreateFromMenu ignores it and
            // takes the id from the item's text instead.
            if (item->IsTearOffMenu())
                flags |= MF_MENUBARBREAK;
            if (item->m_nID == DARA_MENU_SUBMENU_ID) {
                HMENU sub = item->CreateMenu();
                // A copy, so that the tear-off id is built into the menu's text and not into the
                // item's own.
                CString text = item->m_strText;
                if (item->IsTearOffMenu() && DARAGetTearOffMenuManager())
                    CDARATearOffMenuManager::BuildTearOffText(item->GetTearOffId(), text);
                appended = sub && ::AppendMenuW(menu, flags | MF_POPUP, reinterpret_cast<UINT_PTR>(sub), text);
                // NT 4.0 and earlier copy an appended sub-menu: the handle is ours to free.
                if (sub && (!appended || DARAGlobals().m_bIsOldNT))
                    ::DestroyMenu(sub);
            } else {
                appended = ::AppendMenuW(menu, flags | MF_STRING, item->m_nID, item->m_strText);
                if (item->m_bDefault)
                    defaultItem = item->m_nID;
            }
        }
        // One refused item gives up the whole menu, also when it happens in a nested sub-menu.
        // Destroying the menu also destroys the sub-menus already attached to it.
        if (!appended) {
            ::DestroyMenu(menu);
            return nullptr;
        }
    }
    if (defaultItem)
        ::SetMenuDefaultItem(menu, defaultItem, FALSE);
    return menu;
}

CDARAPopupMenu* CDARAToolbarMenuButton::CreatePopupMenu()
{
    return new CDARAPopupMenu;
}

// Field order is the format: base data, tear-off id, optional palette fields, count, items. Both
// branches must change together. Each item is stored as an object and runs this method for its own
// sub-items.
void CDARAToolbarMenuButton::Serialize(CArchive& ar)
{
    CDARAToolbarButton::Serialize(ar);
    if (ar.IsStoring()) {
        ar << static_cast<DWORD>(m_uiTearOffBarID);
        if (ArchiveHasPaletteFields())
            ar << static_cast<LONG>(m_bMenuPaletteMode) << static_cast<LONG>(m_nPaletteRows);
        ar.WriteCount(m_listCommands.GetCount());
        for (POSITION pos = m_listCommands.GetHeadPosition(); pos;)
            ar.WriteObject(m_listCommands.GetNext(pos));
        return;
    }
    RemoveAllSubItems();
    DWORD tearOff = 0;
    ar >> tearOff;
    SetTearOffId(tearOff);
    if (ArchiveHasPaletteFields()) {
        LONG palette = 0, rows = 1;
        ar >> palette >> rows;
        m_bMenuPaletteMode = palette;
        // A stored row count of 0 or less becomes 1.
        m_nPaletteRows = rows > 0 ? rows : 1;
    }
    const DWORD_PTR count = ar.ReadCount();
    for (DWORD_PTR i = 0; i < count; ++i) {
        // Only menu buttons may be sub-items: the archive may come from the registry.
        CObject* object = ar.ReadObject(RUNTIME_CLASS(CDARAToolbarMenuButton));
        // A stored null would otherwise enter the list and crash the loops that use items
        // unchecked. Items read before the exception stay in the list and are freed with it.
        if (!object)
            AfxThrowArchiveException(CArchiveException::badClass);
        m_listCommands.AddTail(object);
    }
}

// Makes a deep copy of the sub-items; an open popup is not taken over. A source without a menu
// changes only the base part and leaves this button's menu alone. The source must be another
// button, since the own list is emptied before the other is walked.
void CDARAToolbarMenuButton::CopyFrom(const CDARAToolbarButton& src)
{
    CDARAToolbarButton::CopyFrom(src);
    const auto* other = DYNAMIC_DOWNCAST(CDARAToolbarMenuButton, const_cast<CDARAToolbarButton*>(&src));
    if (!other)
        return;
    m_bDefault = other->m_bDefault;
    m_bMenuOnly = other->m_bMenuOnly;
    m_bIsRadio = other->m_bIsRadio;
    m_pWndMessage = other->m_pWndMessage;
    m_bMenuPaletteMode = other->m_bMenuPaletteMode;
    m_nPaletteRows = other->m_nPaletteRows;
    m_bMenuArrowDown = other->m_bMenuArrowDown;
    m_bOpenBeside = other->m_bOpenBeside;
    SetTearOffId(other->m_uiTearOffBarID);
    RemoveAllSubItems();
    for (POSITION pos = other->m_listCommands.GetHeadPosition(); pos;) {
        auto* item = static_cast<CDARAToolbarMenuButton*>(other->m_listCommands.GetNext(pos));
        // Created from the item's own class, so a derived item in the source stays derived in the
        // copy.
        auto* copy = static_cast<CDARAToolbarMenuButton*>(item->GetRuntimeClass()->CreateObject());
        if (!copy)
            continue;
        copy->CopyFrom(*item);
        m_listCommands.AddTail(copy);
    }
}

// Compares ids and then the sub-items pair by pair, so order counts: a menu with commands 1, 2
// does not match one with 2, 1. Texts, images and styles are not compared here.
BOOL CDARAToolbarMenuButton::Matches(const CDARAToolbarButton& other) const
{
    const auto* menu = DYNAMIC_DOWNCAST(CDARAToolbarMenuButton, const_cast<CDARAToolbarButton*>(&other));
    // A button without a menu has no sub-items to compare.
    const INT_PTR otherCount = menu ? menu->m_listCommands.GetCount() : 0;
    if (m_nID != other.m_nID || m_listCommands.GetCount() != otherCount)
        return FALSE;
    if (!menu)
        return TRUE;
    POSITION mine = m_listCommands.GetHeadPosition();
    POSITION theirs = menu->m_listCommands.GetHeadPosition();
    while (mine && theirs) {
        auto* a = static_cast<CDARAToolbarButton*>(m_listCommands.GetNext(mine));
        auto* b = static_cast<CDARAToolbarButton*>(menu->m_listCommands.GetNext(theirs));
        if (!a->Matches(*b))
            return FALSE;
    }
    return TRUE;
}

void CDARAToolbarMenuButton::OnChangeParentWnd(CWnd* pWndParent)
{
    CDARAToolbarButton::OnChangeParentWnd(pWndParent);
    const BOOL hasItems = !m_listCommands.IsEmpty();
    if (auto* menuBar = DYNAMIC_DOWNCAST(CDARAMenuBar, pWndParent)) {
        (void)menuBar;
        // On a menu bar an ordinary top-level menu with id 0 shows no arrow; a button with an id
        // and sub-items does.
        m_bDrawDownArrow = (m_nID != 0 && hasItems);
        m_bText = TRUE;
        m_bImage = FALSE;
        m_bMenuMode = FALSE;
    } else if (DYNAMIC_DOWNCAST(CDARAPopupMenuBar, pWndParent)) {
        m_bMenuMode = TRUE;
        m_bText = TRUE;
        m_bImage = FALSE;
        m_bDrawDownArrow = (m_nID == 0 || hasItems || HasSplitArrow());
    } else {
        m_bMenuMode = FALSE;
        // On other bars the text and image settings stay as they were.
        m_bDrawDownArrow = (m_nID == 0 || hasItems);
    }
}

void CDARAToolbarMenuButton::ChangeParentKeepingImage(CWnd* pWndParent)
{
    CDARAToolbarButton::OnChangeParentWnd(pWndParent);
    if (DYNAMIC_DOWNCAST(CDARAMenuBar, pWndParent)) {
        m_bText = TRUE;
        m_bMenuMode = FALSE;
    } else if (DYNAMIC_DOWNCAST(CDARAPopupMenuBar, pWndParent)) {
        m_bText = TRUE;
        m_bMenuMode = TRUE;
    } else {
        m_bMenuMode = FALSE;
    }
    // Set without looking at the sub-items, as a picker may have none. OnClick needs the flag to
    // tell such a button from a plain command.
    m_bDrawDownArrow = TRUE;
}

void CDARAToolbarMenuButton::OnCancelMode()
{
    CDARAPopupMenu* popup = m_pPopupMenu;
    if (popup && ::IsWindow(popup->GetSafeHwnd())) {
        // A popup in the middle of a command stays open, and the pointer to it is kept.
        if (popup->IsInCommand())
            return;
        CDARAPopupMenuBar* bar = popup->GetMenuBar();
        // Nested menus close first, from the innermost outwards, because each button on the
        // popup's bar runs this same method.
        for (int i = 0; i < bar->GetCount(); ++i)
            bar->GetButton(i)->OnCancelMode();
        // The items must be saved before closing, while the popup's bar still has them.
        popup->SaveToParentButton();
        // Closes this popup alone, without taking the menu that holds the button down with it.
        popup->m_bCloseParent = FALSE;
        popup->CloseMenu(FALSE);
    }
    m_pPopupMenu = nullptr;
    if (CWnd* parent = GetParentWnd(); parent && ::IsWindow(parent->GetSafeHwnd())) {
        CRect rect = m_rect;
        const int depth = MenuShadowDepth();
        // The popup's shadow can reach beyond the button, so the repainted area grows by the
        // shadow depth on each side.
        rect.InflateRect(depth, depth);
        parent->InvalidateRect(&rect);
        parent->UpdateWindow();
    }
    m_bToBeClosed = FALSE;
}

BOOL CDARAToolbarMenuButton::PrepareForDrag()
{
    if (m_pPopupMenu && m_pPopupMenu->GetSafeHwnd()) {
        CDARAPopupMenuBar* bar = m_pPopupMenu->GetMenuBar();
        for (int i = 0; i < bar->GetCount(); ++i)
            bar->GetButton(i)->OnCancelMode();
        // The pointer is not cleared here; the popup's final clean-up does that through
        // ForgetPopup.
        m_pPopupMenu->SendMessage(WM_CLOSE);
    }
    return TRUE;
}

void CDARAToolbarMenuButton::OnAltDrop()
{
    auto* bar = DYNAMIC_DOWNCAST(CDARAPopupMenuBar, GetParentWnd());
    // The holding menu saves first and hands on to its parents, so the
    // outermost menu's button ends up with every level's items.
    if (CDARAPopupMenu* popup = bar ? bar->GetParentPopupMenu() : nullptr)
        popup->SaveToParentButton();
}

void CDARAToolbarMenuButton::RestoreDefaultImage()
{
    CDARAToolbarButton::RestoreDefaultImage();
    for (POSITION pos = m_listCommands.GetHeadPosition(); pos;)
        static_cast<CDARAToolbarButton*>(m_listCommands.GetNext(pos))->RestoreDefaultImage();
}

void CDARAToolbarMenuButton::OnSetRadio()
{
    m_bIsRadio = TRUE;
    if (CWnd* parent = GetParentWnd(); parent && parent->GetSafeHwnd()) {
        // Only the image column is repainted, as the radio mark does not affect the rest of the
        // item.
        CRect image = GetImageRect(m_rect);
        parent->InvalidateRect(&image);
    }
}

BOOL CDARAToolbarMenuButton::FillAccessibilityData(CWnd* pParent, CDARAAccessibilityData& data)
{
    if (!CDARAToolbarButton::FillAccessibilityData(pParent, data))
        return FALSE;
    data.m_nAccRole = ROLE_SYSTEM_MENUITEM;
    // Replaces the state that the base class filled in; checked and unavailable are then added
    // from the style.
    data.m_bAccState = STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_FOCUSED;
    if (m_nStyle & DARA_TBBS_CHECKED)
        data.m_bAccState |= STATE_SYSTEM_CHECKED;
    if (m_nStyle & DARA_TBBS_DISABLED)
        data.m_bAccState |= STATE_SYSTEM_UNAVAILABLE;
    data.m_strDescription = L"DARAToolbarMenuButton";
    data.m_strAccDefAction = m_bMenuMode ? L"Execute" : L"Open";
    return TRUE;
}

int CDARAToolbarMenuButton::DrawInCommandListAsPicker(CDC* pDC, const CRect& rect, BOOL bSelected)
{
    const UINT id = m_nID;
    // With id 0 the row is drawn as a drop-down with an arrow area. The id must be restored before
    // returning, since commands are routed by it.
    m_nID = 0;
    // The qualified call bypasses virtual dispatch, so an override that calls this helper does not
    // call itself again.
    const int width = CDARAToolbarMenuButton::DrawInCommandList(pDC, rect, bSelected);
    m_nID = id;
    return width;
}

int CDARAToolbarMenuButton::DrawInCommandList(CDC* pDC, const CRect& rect, BOOL bSelected)
{
    const int width = CDARAToolbarButton::DrawInCommandList(pDC, rect, bSelected);
    if (m_nID == 0 || !m_listCommands.IsEmpty() || HasSplitArrow())
        CDARAVisualManager::GetInstance()->OnDrawMenuButtonArrowArea(pDC, rect, bSelected);
    return width;
}

// ---- opening and pressing ----

BOOL CDARAToolbarMenuButton::OpenPopupMenu(CWnd* pWnd)
{
    // A button has at most one popup; OnClick closes an open one before it gets this far.
    if (m_pPopupMenu)
        return FALSE;
    if (!pWnd)
        pWnd = GetParentWnd();
    HMENU menu = CreateMenu();
    // No menu means a plain command or a failure in CreateMenu. Only a class that allows empty
    // menus goes on and lets its popup provide the content.
    if (!menu && !IsEmptyMenuAllowed())
        return FALSE;
    CDARAPopupMenu* popup = CreatePopupMenu();
    if (!popup) {
        if (menu)
            ::DestroyMenu(menu);
        return FALSE;
    }
    // Set before Create, so the button already counts as open while the window is being made.
    m_pPopupMenu = popup;
    // An overridden CreatePopupMenu may return a popup that already has its items. The Win32 menu
    // is then surplus: it is freed here and Create receives null.
    if (popup->GetMenuItemCount() > 0 && menu) {
        ::DestroyMenu(menu);
        menu = nullptr;
    }

    CWnd* owner = GetParentWnd();
    CRect rect = m_rect;
    CPoint point;
    int direction = DARA_POPUP_BELOW;
    auto* menuBar = DYNAMIC_DOWNCAST(CDARAMenuBar, owner);
    if (auto* popupBar = DYNAMIC_DOWNCAST(CDARAPopupMenuBar, owner)) {
        CRect window;
        // The sub-menu is placed against the whole popup window, borders included; the bar's own
        // rectangle serves only when it has no parent.
        popupBar->GetParent() ? popupBar->GetParent()->GetWindowRect(&window) : popupBar->GetWindowRect(&window);
        CPoint top(0, rect.top - 2);
        popupBar->ClientToScreen(&top);
        const int gap = CDARAVisualManager::GetInstance()->GetPopupMenuGap();
        // The layout may be set on the bar or on the popup around it; either one mirrors the
        // opening side.
        const BOOL rtl = (popupBar->GetExStyle() & WS_EX_LAYOUTRTL) != 0 ||
                         (popupBar->GetParent() && (popupBar->GetParent()->GetExStyle() & WS_EX_LAYOUTRTL));
        if (rtl) {
            point = CPoint(window.left - gap, top.y);
            direction = DARA_POPUP_LEFT;
        } else {
            // With a menu window from x = 100 to 300 and a gap of 3, the sub-menu starts at 303,
            // or at 97 when mirrored.
            point = CPoint(window.right + gap, top.y);
            direction = DARA_POPUP_RIGHT;
        }
    } else if (!menuBar || menuBar->IsHorizontal()) {
        if (owner)
            owner->ClientToScreen(&rect);
        // The popup overlaps the button by one pixel. For a button at (10, 0)-(60, 22) on screen
        // the point is (10, 21) normally, (59, 21) when right-aligned and (59, 0) when opened
        // beside. The direction remains DARA_POPUP_BELOW in all three cases.
        if (m_bOpenBeside)
            point = CPoint(rect.right - 1, rect.top);
        else if (popup->m_bRightAlign)
            point = CPoint(rect.right - 1, rect.bottom - 1);
        else
            point = CPoint(rect.left, rect.bottom - 1);
    } else {
        owner->ClientToScreen(&rect);
        point = CPoint(rect.right, rect.top);
        direction = DARA_POPUP_RIGHT;
    }

    popup->SetParentButton(this);
    popup->SetDirection(direction);
    if (!popup->Create(pWnd, point.x, point.y, menu, FALSE, FALSE)) {
        // The popup's final clean-up deleted it with its menu.
        m_pPopupMenu = nullptr;
        return FALSE;
    }
    OnAfterCreatePopupMenu();
    // The hook above may have closed the popup, so the member is tested again and the local
    // pointer is not used from here on.
    if (m_pPopupMenu) {
        CWnd* message = m_pWndMessage;
        // Without a window of its own the button takes the message window of the menu it sits in,
        // so nested menus report to the same window as the outer one.
        if (!message) {
            if (auto* hostBar = DYNAMIC_DOWNCAST(CDARAPopupMenuBar, owner)) {
                if (CDARAPopupMenu* host = hostBar->GetParentPopupMenu())
                    message = host->GetMessageWnd();
            }
        }
        if (message)
            m_pPopupMenu->SetMessageWnd(message);
    }
    return TRUE;
}

// Returns FALSE when the press is not for the menu, or when no popup could be opened. TRUE does
// not mean that a popup is open: it may just have been closed, or its opening left to a timer.
BOOL CDARAToolbarMenuButton::OnClick(CWnd* pWnd, BOOL bDelay)
{
    m_bClickedOnMenu = FALSE;
    if (m_bDrawDownArrow && !bDelay && !m_bMenuMode) {
        // A button with both a command and a menu opens only from its arrow. The cursor is
        // converted to the window's client coordinates, in which m_rectArrow is kept; a press
        // elsewhere returns FALSE.
        if (IsRealCommand(m_nID)) {
            CPoint cursor;
            ::GetCursorPos(&cursor);
            if (pWnd)
                pWnd->ScreenToClient(&cursor);
            m_bClickedOnMenu = m_rectArrow.PtInRect(cursor);
            if (!m_bClickedOnMenu)
                return FALSE;
        } else {
            m_bClickedOnMenu = TRUE;
        }
    }
    if (HasSplitArrow() && !bDelay) {
        CPoint cursor;
        ::GetCursorPos(&cursor);
        if (pWnd)
            pWnd->ScreenToClient(&cursor);
        // For a split item, a direct press inside m_rectButton does not open the menu.
        if (m_rectButton.PtInRect(cursor))
            return FALSE;
    }
    // The last filter: a command with no arrow, not menu-only and not pressed on its arrow has
    // nothing to open.
    if (!m_bClickedOnMenu && IsRealCommand(m_nID) && !m_bDrawDownArrow && !m_bMenuOnly)
        return FALSE;

    auto* menuBar = DYNAMIC_DOWNCAST(CDARAMenuBar, GetParentWnd());
    if (m_pPopupMenu) {
        // A second press closes the menu.
        m_pPopupMenu->m_bCloseParent = FALSE;
        CDARAPopupMenu* popup = m_pPopupMenu;
        // Cleared before the window is destroyed, so code that runs during destruction sees the
        // button as closed.
        m_pPopupMenu = nullptr;
        if (popup->GetSafeHwnd())
            popup->DestroyWindow();
    } else if (bDelay && DYNAMIC_DOWNCAST(CDARAPopupMenuBar, GetParentWnd()) && !CDARAToolBar::s_bCustomizing) {
        static_cast<CDARAPopupMenuBar*>(GetParentWnd())->StartPopupMenuTimer(this, 1);
    } else {
        if (menuBar) {
            int index = -1;
            // A menu bar shows one dropped menu at a time, so another open one is cancelled before
            // this one opens.
            if (CDARAToolbarMenuButton* open = menuBar->GetDroppedDownMenu(&index); open && open != this)
                open->OnCancelMode();
        }
        if (!OpenPopupMenu(pWnd))
            return FALSE;
    }
    // Read again after the branches above: the button is hot if its menu is now open, and the bar
    // has no hot button if it was closed.
    if (menuBar)
        menuBar->SetHotButton(m_pPopupMenu ? this : nullptr);
    if (CWnd* parent = GetParentWnd(); parent && parent->GetSafeHwnd()) {
        CRect rect = m_rect;
        const int depth = MenuShadowDepth();
        rect.InflateRect(depth, depth);
        parent->RedrawWindow(&rect, nullptr, RDW_INVALIDATE | RDW_FRAME);
    }
    return TRUE;
}
