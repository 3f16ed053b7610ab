// The popup menu's bar: items from and to Win32 menus, the layout in
// columns, the sub-menu delay, executing a command for the chain, and the
// mouse over the items.
#include "officeui/toolbars/DARAToolBar.h"

#include "officeui/foundation/DARAGlobals.h"
#include "officeui/foundation/DARAMenuGlyphs.h"
#include "officeui/foundation/DARARegistry.h"
#include "officeui/foundation/DARAVisualManager.h"
#include "officeui/frames/DARAFrameImpl.h"
#include "officeui/toolbars/DARACommandImageMap.h"
#include "officeui/toolbars/DARAMenuBar.h"
#include "officeui/toolbars/DARAMenuItemText.h"
#include "officeui/toolbars/DARAMenuSounds.h"
#include "officeui/toolbars/DARAPopupMenu.h"
#include "officeui/toolbars/DARATearOffMenuManager.h"
#include "officeui/toolbars/DARAUserTools.h"

#include <algorithm>

// VERSIONABLE_SCHEMA leaves the check of an archive's schema number to the Serialize code; without
// it MFC throws on a number other than 1.
IMPLEMENT_SERIAL(CDARAPopupMenuBar, CDARAToolBar, VERSIONABLE_SCHEMA | 1)

UINT CDARAPopupMenuBar::s_uiPopupTimerDelay = static_cast<UINT>(-1);
int CDARAPopupMenuBar::s_nLastCommandIndex = -1;
BOOL CDARAPopupMenuBar::s_bHighlightDisabledItems = FALSE;
BOOL CDARAPopupMenuBar::s_bMenuSelectNotify = FALSE;
// Read in ImportFromMenu, where it acts only on a popup opened from another popup; a first-level
// menu keeps the choice its caller made.
BOOL CDARAPopupMenuBar::s_bSubMenusShowAll = FALSE;

namespace {

constexpr UINT_PTR kOpenTimer = 1;
constexpr UINT_PTR kCloseTimer = 2;
// CalcSize adds this height for a separator and AdjustLocations places one with it, so both must
// use the same value or the last items fall outside the window.
constexpr int kPopupMenuBarSeparatorHeight = 8;
// Stands in for the width when the last column has no measured item, that is when it is empty or
// holds separators alone.
constexpr int kEmptyWidth = 50;
constexpr int kEmptyHeight = 20;

// Upper-cases one character by the user's locale. CharUpperW gets a terminated string, hence the
// second element. Keys of m_hiddenMnemonics pass through here, so a lookup has to use the
// upper-case letter too.
wchar_t Upper(wchar_t c)
{
    wchar_t text[2] = {c, 0};
    ::CharUpperW(text);
    return text[0];
}

}  // namespace

BEGIN_MESSAGE_MAP(CDARAPopupMenuBar, CDARAToolBar)
    ON_WM_CREATE()
    ON_WM_NCCALCSIZE()
    ON_MESSAGE(WM_NCPAINT, OnNcPaint)
    ON_WM_DESTROY()
    ON_WM_TIMER()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_LBUTTONDBLCLK()
    ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
    ON_COMMAND(kCmdImageAndText, OnImageAndText)
    ON_COMMAND(kCmdTextOnly, OnTextOnly)
END_MESSAGE_MAP()

CDARAPopupMenuBar::CDARAPopupMenuBar()
{
    m_bCommandsToFrame = TRUE;
    m_bIsMenu = TRUE;
    m_bReturnsFocus = FALSE;
}

CDARAPopupMenuBar::~CDARAPopupMenuBar() = default;

// Null before the window exists, since GetParent needs a handle, and also when the parent is some
// other kind of window. Callers have to test the result.
CDARAPopupMenu* CDARAPopupMenuBar::GetParentPopupMenu() const
{
    return GetSafeHwnd() ? DYNAMIC_DOWNCAST(CDARAPopupMenu, GetParent()) : nullptr;
}

// ---- the sub-menu delay ----

UINT CDARAPopupMenuBar::ParseMenuShowDelay(const CString* pText)
{
    // A null pointer means the setting could not be read, which differs from text without a
    // number: that gives 0, no delay.
    if (!pText)
        return 500;
    // Compared unsigned: a negative number counts as very large.
    const UINT value = static_cast<UINT>(_wtoi(*pText));
    // In milliseconds: "400" stays 400, while "-1" becomes 4294967295 as unsigned and is cut to
    // 5000.
    return (std::min)(value, 5000u);
}

// Reads the user's setting at the first call and keeps it for the process; a later change in the
// registry is not noticed.
UINT CDARAPopupMenuBar::GetSubMenuDelay()
{
    // The largest UINT marks "not read yet". ParseMenuShowDelay returns 5000 at most, so a value
    // that was read can't be mistaken for the mark.
    if (s_uiPopupTimerDelay == static_cast<UINT>(-1)) {
        CDARARegistryHolder registryHolder;
        CDARARegistry& registry = *registryHolder.Create(FALSE, TRUE);
        CString text;
        const BOOL found = registry.Open(L"Control Panel\\Desktop") && registry.Read(L"MenuShowDelay", text);
        s_uiPopupTimerDelay = ParseMenuShowDelay(found ? &text : nullptr);
    }
    return s_uiPopupTimerDelay;
}

int CDARAPopupMenuBar::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CDARAToolBar::OnCreate(lpCreateStruct) == -1)
        return -1;
    // Called for its side effect: the delay is cached while the menu is being created, so the
    // registry is not read in the middle of mouse handling.
    GetSubMenuDelay();
    ::GetCursorPos(&m_ptCursorInit);
    return 0;
}

// The popup round the bar draws the menu's border: the bar has neither
// borders nor gripper, its whole window is client.
void CDARAPopupMenuBar::OnNcCalcSize(BOOL, NCCALCSIZE_PARAMS*) {}

LRESULT CDARAPopupMenuBar::OnNcPaint(WPARAM, LPARAM)
{
    // Not passed on to the default handler, which would draw a frame; OnNcCalcSize leaves no room
    // for one.
    return 0;
}

// Stops the pending open and close first, so that no timer acts on a button while the bar goes
// down, and then sends the open sub-menus away.
void CDARAPopupMenuBar::OnDestroy()
{
    KillTimer(kOpenTimer);
    KillTimer(kCloseTimer);
    m_pDelayedPopupMenuButton = nullptr;
    m_pDelayedClosePopupMenuButton = nullptr;
    for (int i = 0; i < GetCount(); ++i) {
        auto* item = DYNAMIC_DOWNCAST(CDARAToolbarMenuButton, GetButton(i));
        if (item && item->GetPopupMenu() && item->GetPopupMenu()->GetSafeHwnd()) {
            // Comes before the close request, while the sub-menu's window and its items still
            // exist.
            item->GetPopupMenu()->SaveToParentButton();
            // Posted, not sent: the sub-menu closes from the message loop after this handler has
            // returned, not in the middle of the walk over the buttons.
            item->GetPopupMenu()->PostMessage(WM_CLOSE);
        }
    }
    CDARAToolBar::OnDestroy();
}

// ---- importing and exporting ----

CWnd* CDARAPopupMenuBar::GetNotifyWindow() const
{
    // The first window found wins: the popup's message window, the in-place frame, the frame of
    // the menu chain, the top-level parent of the owner, the main window. The result can still be
    // null, so callers test it.
    CDARAPopupMenu* popup = GetParentPopupMenu();
    if (popup && popup->GetMessageWnd())
        return popup->GetMessageWnd();
    // An OLE in-place frame stands for the container's frame while active.
    if (CFrameWnd* inPlace = CDARAFrameImpl::GetTopLevelFrameOverride(); inPlace && inPlace->GetSafeHwnd())
        return inPlace;
    CWnd* frame = CDARAPopupMenu::GetMenuFrame(const_cast<CDARAPopupMenuBar*>(this));
    if (!frame && GetOwner())
        frame = GetOwner()->GetTopLevelParent();
    if (!frame)
        frame = AfxGetMainWnd();
    return frame;
}

// Replaces the bar's items with those of the Win32 menu. The old items go before the handle is
// tested, so an invalid menu leaves the bar empty and returns FALSE. The menu itself is only read
// here, not kept or destroyed.
BOOL CDARAPopupMenuBar::ImportFromMenu(HMENU hMenu, BOOL bShowAllCommands)
{
    RemoveAllButtons();
    m_bAreAllCommandsShown = TRUE;
    m_hiddenMnemonics.clear();
    if (!hMenu || !::IsMenu(hMenu))
        return FALSE;
    if (CDARAPopupMenu* popup = GetParentPopupMenu(); s_bSubMenusShowAll && popup && popup->GetParentPopupMenu())
        bShowAllCommands = TRUE;
    // Has to precede GetMenuItemCount: the owner may add, remove, check or gray items in answer to
    // this message, and the loop below must see the result.
    if (CWnd* notify = GetNotifyWindow(); notify && notify->GetSafeHwnd())
        notify->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(hMenu), MAKELPARAM(m_iOffset, 0));
    const int count = ::GetMenuItemCount(hMenu);
    // Rounded to the nearest whole number: 10 items in 4 rows give (10 + 2) / 4 = 3 columns, 9
    // items give 11 / 4 = 2. The inner maximum prevents a division by zero, the outer one keeps at
    // least one column.
    const int columns = m_bPaletteMode ? (std::max)(1, (count + m_nPaletteRows / 2) / (std::max)(1, m_nPaletteRows)) : 1;
    const BOOL personalized = CDARAMenuBar::IsRecentlyUsedMenus() && !CDARAMenuBar::IsShowAllCommands();
    CDARAUserToolsManager* tools = DARAGetUserToolsManager();
    BOOL previousSeparator = TRUE;  // no separator at the start
    int shown = 0;
    for (int i = 0; i < count; ++i) {
        const CString text = DARAGetMenuItemText(hMenu, i);
        MENUITEMINFOW info{};
        info.cbSize = sizeof(info);
        info.fMask = MIIM_STATE | MIIM_ID | MIIM_SUBMENU | MIIM_TYPE | MIIM_DATA;
        ::GetMenuItemInfoW(hMenu, static_cast<UINT>(i), TRUE, &info);
        // For an item with a sub-menu the high byte holds its number of items; the flags tested
        // below all lie in the low byte.
        const UINT state = ::GetMenuState(hMenu, static_cast<UINT>(i), MF_BYPOSITION);
        if (info.fType & MFT_SEPARATOR) {
            // Open, separator, separator, Save, separator becomes Open, separator, Save. A hidden
            // command does not reset previousSeparator, so a group whose commands are all hidden
            // leaves one line behind, not two.
            if (previousSeparator || i == count - 1 || m_bPaletteMode)
                continue;
            InsertSeparator();
            previousSeparator = TRUE;
            continue;
        }
        UINT id = info.wID;
        CString itemText = text;
        UINT tearOff = 0;
        if (info.hSubMenu) {
            // Sub-menus share this one id in place of the handle Windows reports as their id. The
            // tear-off id travels in the item's text, where ExportToMenu writes it again.
            id = DARA_MENU_SUBMENU_ID;
            if (DARAGetTearOffMenuManager())
                tearOff = CDARATearOffMenuManager::ParseTearOffId(itemText);
        }
        // Commands are left out only in a personalized menu: tracked context menus, an explicit
        // request for everything, or personalized menus being off or showing all each bring in the
        // whole list.
        const BOOL show = m_bTrackMode || bShowAllCommands || !personalized || !CDARAToolBar::IsCommandRarelyUsed(id);
        if (!show) {
            // A barred command is dropped without a trace: it does not count as hidden, so
            // m_bAreAllCommandsShown stays as it is and its letter is not recorded.
            if (CDARAToolBar::IsCommandBarred(id))
                continue;
            m_bAreAllCommandsShown = FALSE;
            const int amp = itemText.Find(L'&');
            // An ampersand at the very end has no letter after it. "&Save" records S; when two
            // hidden commands share a letter, the later one replaces the earlier.
            if (amp >= 0 && amp < itemText.GetLength() - 1)
                m_hiddenMnemonics[Upper(itemText[amp + 1])] = id;
            continue;
        }
        CDARAToolbarButton* button = nullptr;
        if (!m_bPaletteMode) {
            auto* item = new CDARAToolbarMenuButton(id, info.hSubMenu, -1, itemText);
            item->m_bText = TRUE;
            item->m_bImage = FALSE;
            const int user = GetCommandImageMap().GetImage(id, TRUE);
            // As sub-menus share an id, an image assigned to that id would turn up on every one of
            // them.
            if (user >= 0 && id != DARA_MENU_SUBMENU_ID) {
                item->m_bUserButton = TRUE;
                item->m_iUserImage = user;
            }
            button = item;
        } else {
            button = new CDARAToolbarButton(id, GetCommandImageMap().GetImage(id, FALSE), itemText);
            // Counts the buttons really inserted, not menu positions. With 3 columns the break is
            // set on the third button just before the fourth goes in, so a full last row gets no
            // break.
            if (shown > 0 && shown % columns == 0) {
                if (CDARAToolbarButton* last = GetButton(GetCount() - 1))
                    last->m_bWrap = TRUE;
            }
        }
        // A refused button did not pass to the bar, so it is deleted here; it counts neither as
        // shown nor as the end of a separator run.
        if (InsertButton(button) < 0) {
            delete button;
            continue;
        }
        ++shown;
        previousSeparator = FALSE;
        button->m_bImage = button->GetImage() >= 0;
        button->m_dwdItemData = info.dwItemData;
        // User tools stay enabled even if the menu shows them grayed.
        if ((state & (MF_GRAYED | MF_DISABLED)) && !(tools && tools->IsUserToolCmd(id)))
            button->m_nStyle |= DARA_TBBS_DISABLED;
        if (auto* item = DYNAMIC_DOWNCAST(CDARAToolbarMenuButton, button); item && tearOff)
            item->SetTearOffId(tearOff);
        if (state & MF_CHECKED)
            button->m_nStyle |= DARA_TBBS_CHECKED;
        // CalcSize and AdjustLocations start a new column at an item with this style.
        if (info.fType & MFT_MENUBREAK)
            button->m_nStyle |= DARA_TBBS_BREAK;
    }
    // GMDI_USEDISABLED finds the default item even when it is disabled. Windows answers -1 for "no
    // default", which is stored as 0, the value CalcSize and ExportToMenu test for.
    m_uiDefaultMenuCmdId = ::GetMenuDefaultItem(hMenu, FALSE, GMDI_USEDISABLED);
    if (m_uiDefaultMenuCmdId == static_cast<UINT>(-1))
        m_uiDefaultMenuCmdId = 0;
    RebuildMnemonicMap();
    return TRUE;
}

// Builds a new Win32 menu from the bar, the reverse of ImportFromMenu. The caller owns the handle
// and must destroy it; null means that no menu could be created.
HMENU CDARAPopupMenuBar::ExportToMenu() const
{
    HMENU menu = ::CreatePopupMenu();
    if (!menu)
        return nullptr;
    for (int i = 0; i < GetCount(); ++i) {
        CDARAToolbarButton* button = GetButton(i);
        if (button->IsSeparator()) {
            ::AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
            continue;
        }
        auto* item = DYNAMIC_DOWNCAST(CDARAToolbarMenuButton, button);
        // Plain toolbar buttons, such as those of a palette, have no place in the exported menu.
        if (!item)
            continue;
        // A command keeps its column break too: the customized menu is read
        // back from this export and would otherwise lose its columns.
        const UINT breakFlag = (item->m_nStyle & DARA_TBBS_BREAK) ? MF_MENUBREAK : 0;
        // A handle makes this a sub-menu entry, null an ordinary command. Once appended the
        // sub-menu belongs to the new menu and is destroyed with it.
        if (HMENU sub = item->CreateMenu()) {
            CString text = item->m_strText;
            if (item->IsTearOffMenu() && DARAGetTearOffMenuManager())
                CDARATearOffMenuManager::BuildTearOffText(item->GetTearOffId(), text);
            // NT 4.0 and earlier copy an appended sub-menu: the handle is ours to free.
            if (!::AppendMenuW(menu, MF_POPUP | breakFlag, reinterpret_cast<UINT_PTR>(sub), text) ||
                DARAGlobals().m_bIsOldNT)
                ::DestroyMenu(sub);
        } else {
            ::AppendMenuW(menu, MF_STRING | breakFlag, item->m_nID, item->m_strText);
        }
    }
    if (m_uiDefaultMenuCmdId)
        ::SetMenuDefaultItem(menu, m_uiDefaultMenuCmdId, FALSE);
    return menu;
}

// ---- layout ----

CSize CDARAPopupMenuBar::GetCurrentMenuImageSize() const
{
    // A palette of a bar with images of its own uses that bar's size.
    if (m_pRelatedToolbar && m_pRelatedToolbar->HasLockedSizes())
        return m_pRelatedToolbar->GetImageSize();
    return CDARAToolBar::GetMenuImageSize();
}

// Images 16 wide with a margin of 2 give 16 + 4 + 2 = 22, and 44 in a wide-image menu (kind 0).
int CDARAPopupMenuBar::GetGutterWidth() const
{
    if (m_bNoGutter)
        return 0;
    const int width = GetCurrentMenuImageSize().cx + 2 * CDARAVisualManager::GetInstance()->GetMenuImageMargin() + 2;
    CDARAPopupMenu* popup = GetParentPopupMenu();
    return popup && popup->m_nMenuKind == 0 ? 2 * width : width;
}

// The taller of image and text decides: an image 16 high and text 15 high give max(22, 19) = 22.
// AdjustLocations also scrolls in steps of this height.
int CDARAPopupMenuBar::GetRowHeight() const
{
    if (m_bPaletteMode)
        return CDARAToolBar::GetRowHeight();
    const CSize image = GetCurrentMenuImageSize();
    CDARAGlobals& g = DARAGlobals();
    return (std::max)(static_cast<int>(image.cy) + 2 + 4, g.m_nTextHeight + 4);
}

// Measures the items column by column and refills m_arColumns with the right edge of each column.
// AdjustLocations reads these edges, so this has to run again after the items change.
CSize CDARAPopupMenuBar::CalcSize(BOOL bVertDock)
{
    if (m_bPaletteMode)
        return CDARAToolBar::CalcSize(bVertDock);
    // An empty bar takes the base size, within the same width limits.
    m_arColumns.clear();
    CClientDC dc(this);
    CDARAGlobals& g = DARAGlobals();
    CFont* oldFont = dc.SelectObject(&g.m_fontRegular);
    const CSize image = GetCurrentMenuImageSize();
    const CSize hint(image.cx + 2, (std::max)(static_cast<int>(image.cy) + 2, GetRowHeight()));
    int x = 0, columnWidth = 0, columnHeight = 0, tallest = 0;
    for (int i = 0; i < GetCount(); ++i) {
        CDARAToolbarButton* button = GetButton(i);
        // A break counts only once the current column holds a measured item, so one on the first
        // item opens no empty column. While customizing all items stand in a single column.
        if ((button->m_nStyle & DARA_TBBS_BREAK) && !s_bCustomizing && columnWidth > 0 && columnHeight > 0) {
            tallest = (std::max)(tallest, columnHeight);
            // Columns 100 and 80 wide: the first edge is 101, the total 101 + 80 + 2 = 183, so
            // AdjustLocations places the items at 0 to 101 and 102 to 183.
            x += columnWidth + 1;
            m_arColumns.push_back(x);
            columnWidth = columnHeight = 0;
        }
        if (button->IsSeparator()) {
            columnHeight += kPopupMenuBarSeparatorHeight;
            continue;
        }
        // The default item is measured in bold, which is usually wider; in the regular font its
        // text could be cut off. Id 0 is excluded because it means "no default".
        const BOOL isDefault = button->m_nID != 0 && button->m_nID == m_uiDefaultMenuCmdId;
        if (isDefault)
            dc.SelectObject(&g.m_fontBold);
        CSize size = button->CalculateSize(&dc, hint, TRUE);
        if (isDefault)
            dc.SelectObject(&g.m_fontRegular);
        // Extra room between the command's text and the shortcut that follows the tab.
        if (button->m_strText.Find(L'\t') > 0)
            size.cx += 10;
        // The 2 is the same allowance that is added to the total width below.
        if (auto* item = DYNAMIC_DOWNCAST(CDARAToolbarMenuButton, button))
            item->m_bTextFits = m_iMaxWidth <= 0 || size.cx <= m_iMaxWidth - 2;
        columnWidth = (std::max)(columnWidth, static_cast<int>(size.cx));
        columnHeight += size.cy;
    }
    tallest = (std::max)(tallest, columnHeight);
    int width = x + (columnWidth > 0 ? columnWidth : kEmptyWidth) + 2;
    if (m_iMaxWidth > 0)
        width = (std::min)(width, m_iMaxWidth);
    // Applied after the maximum, so the minimum wins when the two conflict: a maximum of 80 with a
    // minimum of 120 gives 120.
    const int floor = (std::max)(m_iMinWidth, CDARAPopupMenu::s_iMinWidth);
    if (floor > 0)
        width = (std::max)(width, floor);
    m_arColumns.push_back(width);
    dc.SelectObject(oldFont);
    // The 2 leaves one pixel above the items, where AdjustLocations starts, and one below.
    return CSize(width, (tallest > 0 ? tallest : kEmptyHeight) + 2);
}

// Gives each item its rectangle from the columns CalcSize stored and the current scroll offset. It
// measures heights again with the same hint, so both methods arrive at the same rows.
void CDARAPopupMenuBar::AdjustLocations()
{
    if (!GetSafeHwnd())
        return;
    CDARAPopupMenu* popup = GetParentPopupMenu();
    if (popup && popup->m_bLayoutLocked)
        return;
    if (m_bPaletteMode) {
        CDARAToolBar::AdjustLocations();
        UpdateTooltips();
        return;
    }
    if (!m_bSeparatorInsets) {
        CDARAToolbarMenuButton::GetSeparatorInsets(m_iSepLeft, m_iSepRight);
        m_bSeparatorInsets = TRUE;
    }
    CRect client;
    GetClientRect(&client);
    CClientDC dc(this);
    CFont* oldFont = dc.SelectObject(&DARAGlobals().m_fontRegular);
    const int row = GetRowHeight();
    const CSize image = GetCurrentMenuImageSize();
    const CSize hint(image.cx + 2, (std::max)(static_cast<int>(image.cy) + 2, row));
    // With rows of 22 and an offset of 3 the items start at -66 + 1 = -65, which puts the first
    // three rows above the window.
    const int top = client.top - row * m_iOffset + 1;
    int y = top;
    size_t column = 0;
    int left = client.left;
    int right = (s_bCustomizing || m_arColumns.empty()) ? client.right : client.left + m_arColumns[0];
    for (int i = 0; i < GetCount(); ++i) {
        CDARAToolbarButton* button = GetButton(i);
        // The test against the number of columns keeps the index inside m_arColumns when the items
        // have more breaks than the last measurement found.
        if ((button->m_nStyle & DARA_TBBS_BREAK) && !s_bCustomizing && y != top && column + 1 < m_arColumns.size()) {
            ++column;
            left = right + 1;
            right = client.left + m_arColumns[column];
            y = top;
        }
        CRect rect;
        if (button->IsSeparator()) {
            rect = CRect(left + m_iSepLeft, y, right - m_iSepRight, y + kPopupMenuBarSeparatorHeight);
        } else {
            const CSize size = button->CalculateSize(&dc, hint, TRUE);
            rect = CRect(left, y, right, y + size.cy);
        }
        y = rect.bottom;
        // OnMove is called only for an item whose rectangle really changed, so a repeated layout
        // costs little.
        if (rect != button->m_rect) {
            button->m_rect = rect;
            button->OnMove();
        }
    }
    dc.SelectObject(oldFont);
    UpdateTooltips();
    CPoint cursor;
    ::GetCursorPos(&cursor);
    ScreenToClient(&cursor);
    // The layout has put an item under a pointer that may not have moved, so a click is not
    // accepted there yet.
    if (HitTest(cursor) >= 0)
        m_bClickAllowed = FALSE;
}

void CDARAPopupMenuBar::AdjustLayout()
{
    if (!GetSafeHwnd())
        return;
    AdjustLocations();
    Invalidate();
    // Paints at once instead of waiting for the message queue to run empty.
    UpdateWindow();
    // Items can come and go while customizing, so the popup has to fit its own size to them; at
    // other times its size is left alone.
    if (s_bCustomizing) {
        if (CDARAPopupMenu* popup = GetParentPopupMenu())
            popup->RecalcLayout(FALSE);
    }
}

// ---- painting ----

void CDARAPopupMenuBar::PaintSeparator(CDC* pDC, const CRect& rect, BOOL /*bHorz*/)
{
    // Menu separators are always horizontal lines.
    CDARAVisualManager::GetInstance()->OnDrawSeparator(pDC, this, rect, FALSE);
}

void CDARAPopupMenuBar::DoPaint(CDC* pDC)
{
    CRect client;
    GetClientRect(&client);
    CDARAVisualManager* look = CDARAVisualManager::GetInstance();
    look->OnFillBarBackground(pDC, this, client, client, FALSE);
    CDARAGlobals& g = DARAGlobals();
    pDC->SetBkMode(TRANSPARENT);
    CFont* oldFont = pDC->SelectObject(&g.m_fontRegular);
    // Each item prepares the strip around its own image: glyphs drawn in
    // between (check marks, arrows) use strips of their own.
    CDARAImageStrip* strip = s_menuImages.GetCount() > 0 ? &s_menuImages : &s_images;

    // Runs of rarely used items are shaded first.
    CDARAPopupMenu* popup = GetParentPopupMenu();
    if (CDARAMenuBar::IsRecentlyUsedMenus() && !s_bCustomizing && !m_bPaletteMode && popup &&
        popup->HasParentButton()) {
        CRect run;
        // Runs one step past the last item, with a null button, so that a run reaching the end of
        // the menu is drawn as well.
        for (int i = 0; i <= GetCount(); ++i) {
            CDARAToolbarButton* button = i < GetCount() ? GetButton(i) : nullptr;
            const BOOL rare = button && !button->IsSeparator() && IsCommandRarelyUsed(button->m_nID);
            // A separator extends a run but does not start one. Rare items at 2 to 24 and 32 to 54
            // with a separator between them are shaded as one block from 2 to 54.
            if (rare || (button && button->IsSeparator() && !run.IsRectEmpty())) {
                const CRect& rect = button->m_rect;
                run = run.IsRectEmpty() ? rect : CRect(run.left, run.top, run.right, rect.bottom);
                continue;
            }
            if (!run.IsRectEmpty()) {
                // Stretched to the next item, so no unshaded gap remains between them.
                if (button)
                    run.bottom = button->m_rect.top;
                look->OnHighlightRareMenuItems(pDC, run);
                run.SetRectEmpty();
            }
        }
    }
    for (int i = 0; i < GetCount(); ++i) {
        CDARAToolbarButton* button = GetButton(i);
        if (button->m_rect.IsRectEmpty() || !button->IsVisible())
            continue;
        if (button->IsSeparator()) {
            PaintSeparator(pDC, button->m_rect, FALSE);
            continue;
        }
        button->OnDraw(pDC, button->m_rect, strip->GetCount() > 0 ? strip : nullptr, TRUE, s_bCustomizing,
                       i == m_nHotIndex, TRUE, TRUE);
    }
    // A button dragged over the menu: the line where it would go.
    if (s_bCustomizing && m_nInsertIndex >= 0)
        DrawInsertionMark(pDC);
    pDC->SelectObject(oldFont);
}

void CDARAPopupMenuBar::DrawInsertionMark(CDC* pDC)
{
    if (m_rectInsertMark.IsRectEmpty())
        return;
    // Created at the first use and kept for later paints.
    if (!m_penInsertMark.GetSafeHandle())
        m_penInsertMark.CreatePen(PS_SOLID, 1, DARAGlobals().m_clrButtonText);
    CPen* old = pDC->SelectObject(&m_penInsertMark);
    DrawDragMarker(pDC, m_rectInsertMark);
    pDC->SelectObject(old);
}

// Sets the style in any case, but repaints as little as it can to avoid flicker; without a window
// there is nothing to repaint.
void CDARAPopupMenuBar::SetButtonStyle(int nIndex, UINT nStyle)
{
    CDARAToolbarButton* button = GetButton(nIndex);
    if (!button)
        return;
    const UINT old = button->m_nStyle;
    button->SetStyle(nStyle);
    if (!GetSafeHwnd())
        return;
    // Holds the bits that differ: checking a plain item leaves just DARA_TBBS_CHECKED.
    const UINT changed = old ^ nStyle;
    constexpr UINT kCheckBox = 0x0002;  // TBBS_CHECKBOX
    // No repaint when nothing changed, when only the check box kind changed, or when the button is
    // pressed both before and after.
    if (changed == 0 || changed == kCheckBox || ((old & DARA_TBBS_PRESSED) && (nStyle & DARA_TBBS_PRESSED)))
        return;
    auto* item = DYNAMIC_DOWNCAST(CDARAToolbarMenuButton, button);
    if (item && (changed & DARA_TBBS_CHECKED)) {
        // The check mark sits in the image column.
        CRect margins;
        CDARAVisualManager::GetInstance()->GetMenuItemMargins(&margins);
        CRect image = item->GetImageRect(item->m_rect);
        // Widened by twice the item margins, so that a frame drawn round the check mark is
        // repainted with it.
        image.InflateRect(2 * margins.left, 2 * margins.top, 2 * margins.right, 2 * margins.bottom);
        InvalidateRect(&image);
        return;
    }
    InvalidateButton(nIndex);
}

void CDARAPopupMenuBar::ShowCommandPrompt(UINT uiCmd)
{
    // A list's entries are no commands: their ids name no prompt.
    CDARAToolBar::ShowCommandPrompt(m_bListMode ? static_cast<UINT>(-1) : uiCmd);
}

// Sets the lock on this bar and on the bar of each popup above it. The value is assigned, not
// counted: a single call with 0 releases the whole chain, however many calls locked it.
void CDARAPopupMenuBar::SetLockedOpen(int nLock)
{
    m_nLockedOpen = nLock;
    // The menus above it cannot close without taking it with them.
    auto* popup = DYNAMIC_DOWNCAST(CDARAPopupMenu, GetParent());
    for (CDARAPopupMenu* parent = popup ? popup->GetParentPopupMenu() : nullptr; parent;
         parent = parent->GetParentPopupMenu())
        if (CDARAPopupMenuBar* bar = parent->GetMenuBar())
            bar->m_nLockedOpen = nLock;
}
