// The menu bar: building its buttons from a menu (or from the state kept
// for that menu), the maximised child's buttons, its layout, and the
// keyboard and mouse of the menu system's entry point.
#include "officeui/toolbars/DARAMenuBar.h"

#include "officeui/foundation/DARAGlobals.h"
#include "officeui/frames/DARADockBarRow.h"
#include "officeui/frames/DARAFrameWnd.h"
#include "officeui/frames/DARAOleFrames.h"
#include "officeui/toolbars/DARACommandUsage.h"
#include "officeui/toolbars/DARAHelpComboBoxButton.h"
#include "officeui/toolbars/DARAKeyboardManager.h"
#include "officeui/toolbars/DARAMenuItemText.h"
#include "officeui/toolbars/DARAMenuSounds.h"
#include "officeui/toolbars/DARAMenuStateStore.h"
#include "officeui/toolbars/DARAMenuSystemButtons.h"
#include "officeui/toolbars/DARAPopupMenu.h"
#include "officeui/toolbars/DARATearOffMenuManager.h"
#include "officeui/toolbars/DARAUserTools.h"

#include <oleacc.h>

#include <algorithm>

IMPLEMENT_SERIAL(CDARAMenuBar, CDARAToolBar, VERSIONABLE_SCHEMA | 1)

BOOL CDARAMenuBar::s_bRecentlyUsedMenus = TRUE;
// Shared by every menu bar. OnLButtonDblClk switches it on through SetShowAllCommands, and Escape
// or a hot change with no menu open switches it off.
BOOL CDARAMenuBar::s_bShowAllCommands = FALSE;
BOOL CDARAMenuBar::s_bMenuShadows = TRUE;
BOOL CDARAMenuBar::s_bShowAllMenusDelay = TRUE;

namespace {

// Identifies the bar's own timer, so OnTimer can pass other timer ids on to the base class.
constexpr UINT_PTR kShowAllTimer = 1;
// The menu bar's name.
constexpr UINT kMenuBarName = 16006;
// In milliseconds: a menu stays open five seconds under a resting pointer before it shows its
// hidden commands.
constexpr UINT kShowAllDelay = 5000;
constexpr UINT kIdleMessage = 0xE001;  // AFX_IDS_IDLEMESSAGE

// The text of the first item of the command, by position, the sub-menus
// searched where they stand.
BOOL FindMenuText(HMENU hMenu, UINT uiID, CString& strText)
{
    // An invalid handle gives -1 here, so the loop doesn't run and the search reports nothing
    // found.
    const int count = ::GetMenuItemCount(hMenu);
    for (int i = 0; i < count; ++i) {
        // A sub-menu is searched at its own position, depth first, so of two items with the same
        // command the one met first in menu order gives the text.
        if (HMENU sub = ::GetSubMenu(hMenu, i)) {
            if (FindMenuText(sub, uiID, strText))
                return TRUE;
        } else if (::GetMenuItemID(hMenu, i) == uiID) {
            strText = DARAGetMenuItemText(hMenu, i);
            return TRUE;
        }
    }
    return FALSE;
}

}  // namespace

BEGIN_MESSAGE_MAP(CDARAMenuBar, CDARAToolBar)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_SETFOCUS()
    ON_WM_KILLFOCUS()
    ON_WM_TIMER()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_SETTINGCHANGE()
END_MESSAGE_MAP()

CDARAMenuBar::CDARAMenuBar() : m_pMenuButtonRTC(RUNTIME_CLASS(CDARAToolbarMenuButton))
{
    m_bIsMenu = TRUE;
    m_bStretchMode = TRUE;
}

CDARAMenuBar::~CDARAMenuBar()
{
    // The bar destroys the menu it shows unless that is the default menu, which is left to others.
    // IsMenu skips a handle that has been destroyed already.
    if (m_hMenu && ::IsMenu(m_hMenu) && m_hMenu != m_hDefaultMenu)
        ::DestroyMenu(m_hMenu);
}

BOOL CDARAMenuBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID)
{
    // Stored before the window exists because WM_CREATE arrives during creation, and OnCreate
    // finds the frame through this pointer in FrameImpl.
    m_pParentWnd = pParentWnd;
    return CDARAToolBar::Create(pParentWnd, dwStyle, nID);
}

BOOL CDARAMenuBar::CreateEx(CWnd* pParentWnd, DWORD dwCtrlStyle, DWORD dwStyle, CRect rcBorders, UINT nID)
{
    m_pParentWnd = pParentWnd;
    return CDARAToolBar::CreateEx(pParentWnd, dwCtrlStyle, dwStyle, rcBorders, nID);
}

int CDARAMenuBar::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CDARAToolBar::OnCreate(lpCreateStruct) == -1)
        return -1;
    // The buffer starts zeroed, so a missing string resource gives an empty title instead of
    // random characters. A longer name is cut to 63 characters.
    wchar_t name[64] = {};
    ::LoadStringW(AfxGetResourceHandle(), kMenuBarName, name, 64);
    SetWindowText(name);
    SetBarStyle(GetBarStyle() | CBRS_HIDE_INPLACE);
    MeasureCaptionButtons();
    // The frame's implementation knows its menu bar, which takes the place
    // of the frame's Windows menu.
    if (CDARAFrameImpl* impl = FrameImpl(); impl && !impl->m_pMenuBar)
        impl->SetMenuBar(this);
    return 0;
}

// Tries the frame kinds in turn and returns null for other parents, so callers have to test the
// result. The in-place case asks for the parent frame only once the bar has a window, since that
// walk needs a window handle.
CDARAFrameImpl* CDARAMenuBar::FrameImpl() const
{
    if (auto* frame = DYNAMIC_DOWNCAST(CDARAFrameWnd, m_pParentWnd))
        return &frame->GetFrameImpl();
    if (auto* mdi = DYNAMIC_DOWNCAST(CDARAMDIFrameWnd, m_pParentWnd))
        return &mdi->GetFrameImpl();
    // A bar of a server's in-place frame belongs to the frame that holds it.
    if (auto* inPlace = DYNAMIC_DOWNCAST(CDARAOleIPFrameWnd, GetSafeHwnd() ? GetParentFrame() : nullptr))
        return &inPlace->GetFrameImpl();
    return nullptr;
}

void CDARAMenuBar::OnDestroy()
{
    KillTimer(kShowAllTimer);
    // Cleared only when the frame still points to this bar; another bar may have been registered
    // there, and its entry has to stay.
    if (CDARAFrameImpl* impl = FrameImpl(); impl && impl->m_pMenuBar == this)
        impl->m_pMenuBar = nullptr;
    CDARAToolBar::OnDestroy();
}

void CDARAMenuBar::MeasureCaptionButtons()
{
    // Windows gives no direct size for these buttons, so one is drawn into a scratch bitmap.
    // DFCS_ADJUSTRECT makes the call shrink the rectangle to the area left around the drawing, and
    // that rectangle is kept while the pixels are thrown away.
    const int side = ::GetSystemMetrics(SM_CYMENUSIZE);
    CClientDC screen(nullptr);
    CDC memory;
    memory.CreateCompatibleDC(&screen);
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(&screen, side, side);
    CBitmap* old = memory.SelectObject(&bitmap);
    CRect rect(0, 0, side, side);
    memory.DrawFrameControl(&rect, DFC_CAPTION, DFCS_ADJUSTRECT);
    // The old bitmap goes back first, because GDI doesn't delete a bitmap that is still selected
    // into a device context.
    memory.SelectObject(old);
    m_szSystemButton = rect.Size();
}

void CDARAMenuBar::OnSettingChange(UINT, LPCTSTR)
{
    // The caption button size depends on system metrics, which a settings change can alter;
    // PlaceCaptionButtons uses the new size at the next layout.
    MeasureCaptionButtons();
    Invalidate();
}

// ---- building ----

void CDARAMenuBar::BuildFromMenu(HMENU hMenu, BOOL bDefaultMenu, BOOL bForceUpdate)
{
    // The focus moves to the frame before the buttons are replaced, so the bar isn't in keyboard
    // mode with a highlight on a button about to go.
    if (GetSafeHwnd() && ::GetFocus() == m_hWnd && GetParentFrame())
        GetParentFrame()->SetFocus();
    // The menu shown already: nothing to rebuild, and a maximised child
    // keeps its buttons.
    if (hMenu == m_hMenu && !s_bCustomizing && !bForceUpdate)
        return;
    CDARATearOffMenuManager* tearOff = DARAGetTearOffMenuManager();
    // Done while m_hMenu still names the outgoing menu; further down it is overwritten.
    if (tearOff && m_hMenu)
        tearOff->ReleaseIds(m_hMenu);
    if (m_hMenu && GetCount() > 0) {
        // The caption buttons of a maximised child are not the menu's.
        const BOOL maximized = m_bMaximizeMode;
        // The removal also clears m_bMaximizeMode, which is why the flag is kept in a local and
        // put back after storing. The state is stored under the old menu's handle, without the
        // system menu and caption buttons.
        if (maximized)
            SetMaximizedChildMode(FALSE, nullptr, FALSE);
        DARAGetMenuStateStore().StoreMenuState(m_hMenu, *this);
        m_bMaximizeMode = maximized;
    }
    // The flag is remembered and then cleared because SetMaximizedChildMode returns at once when
    // the mode is unchanged. With the flag still set, the call further down would add no buttons
    // to the new menu.
    const BOOL maximized = m_bMaximizeMode;
    m_bMaximizeMode = FALSE;
    m_nSystemButtonsNum = 0;
    m_hMenu = hMenu;
    if (bDefaultMenu)
        m_hDefaultMenu = hMenu;
    CDARAMenuStateStore& store = DARAGetMenuStateStore();
    // A menu shown before comes back with its stored state, including changes made to its buttons.
    // A forced update skips this and builds from the menu handle again.
    if (hMenu && store.HasMenuState(hMenu) && !bForceUpdate) {
        // Restoring can bring back the alignment the bar had when the state was stored. The
        // current one is kept, so that changing menus doesn't alter the side the bar is docked on.
        const DWORD alignment = GetBarStyle() & CBRS_ALIGN_ANY;
        store.RestoreMenuState(hMenu, *this);
        SetBarStyle((GetBarStyle() & ~CBRS_ALIGN_ANY) | alignment);
    } else if (hMenu) {
        // Called before the loop reads the item texts, since ParseTearOffId takes each sub-menu's
        // tear-off id from that text.
        if (tearOff)
            tearOff->SetupTearOffMenus(hMenu);
        RemoveAllButtons();
        const int count = ::GetMenuItemCount(hMenu);
        for (int i = 0; i < count; ++i) {
            // GetMenuItemID returns 0 for a separator and -1 for an item that opens a sub-menu;
            // the three branches below rest on this.
            const UINT id = ::GetMenuItemID(hMenu, i);
            CString text = DARAGetMenuItemText(hMenu, i);
            if (id == 0) {
                InsertSeparator();
            } else if (id == static_cast<UINT>(-1)) {
                UINT tearOffId = 0;
                if (tearOff)
                    tearOffId = CDARATearOffMenuManager::ParseTearOffId(text);
                // The class comes from m_pMenuButtonRTC, so a derived button class can be used.
                // The cast is unchecked: that class has to derive from CDARAToolbarMenuButton and
                // be dynamically creatable.
                auto* button = static_cast<CDARAToolbarMenuButton*>(m_pMenuButtonRTC->CreateObject());
                if (!button)
                    continue;
                button->m_strText = text;
                button->CreateFromMenu(::GetSubMenu(hMenu, i));
                button->SetTearOffId(tearOffId);
                button->m_bText = TRUE;
                button->m_bImage = FALSE;
                // A negative index means the bar did not take the button, so it still belongs to
                // this code and is deleted here. The same holds for the other insertions in this
                // method.
                if (InsertButton(button) < 0)
                    delete button;
            } else {
                auto* button = new CDARAToolbarButton(id, -1, text);
                button->m_bText = TRUE;
                button->m_bImage = FALSE;
                if (InsertButton(button) < 0)
                    delete button;
            }
        }
        // Added once, after the menu's own items, and only when SetHelpCombo has given a command
        // id.
        if (m_uiHelpComboID != 0 && CommandToIndex(m_uiHelpComboID) < 0) {
            auto* help = new CDARAHelpComboBoxButton(m_uiHelpComboID, -1, CBS_DROPDOWN, m_nHelpComboWidth,
                                                     m_strHelpComboPrompt);
            if (InsertButton(help) < 0)
                delete help;
        }
    } else {
        return;
    }
    // The child's buttons go in last, around the finished menu: the system menu button at index 0
    // and the caption buttons at the end, where PlaceCaptionButtons and NavigableCount expect
    // them.
    if (maximized) {
        if (auto* mdi = DYNAMIC_DOWNCAST(CMDIFrameWnd, m_pParentWnd))
            SetMaximizedChildMode(TRUE, mdi->MDIGetActive(), TRUE);
    }
    if (GetSafeHwnd())
        AdjustLayout();
    // The map leads from a character to a button pointer, so it has to be made again once the
    // buttons have been replaced.
    RebuildMnemonicMap();
    // A bar that does not span its dock site takes its new size, and its
    // dock row with it.
    if (!m_bStretchMode && GetSafeHwnd())
        RecalcFixedSize(TRUE);
}

// Fills m_resourceButtons with buttons made from the menu resource as it stands, apart from the
// buttons shown on the bar. The list owns its buttons.
BOOL CDARAMenuBar::BuildOriginalItems(UINT uiMenuResID)
{
    // The old list is emptied before either early return, so a FALSE result leaves it empty and
    // not filled with items of an earlier menu.
    while (!m_resourceButtons.IsEmpty())
        delete m_resourceButtons.RemoveHead();
    if (!MergesResourceChanges())
        return FALSE;
    HMENU menu = ::LoadMenuW(AfxGetResourceHandle(), MAKEINTRESOURCEW(uiMenuResID));
    if (!menu)
        return FALSE;
    const int count = ::GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        const UINT id = ::GetMenuItemID(menu, i);
        const CString text = DARAGetMenuItemText(menu, i);
        if (id == static_cast<UINT>(-1)) {
            auto* button = static_cast<CDARAToolbarMenuButton*>(m_pMenuButtonRTC->CreateObject());
            button->m_strText = text;
            button->CreateFromMenu(::GetSubMenu(menu, i));
            m_resourceButtons.AddTail(button);
        } else if (id == 0) {
            // A separator is an ordinary button told apart by its style alone.
            auto* separator = new CDARAToolbarButton;
            separator->m_nStyle = DARA_TBBS_SEPARATOR;
            m_resourceButtons.AddTail(separator);
        } else {
            m_resourceButtons.AddTail(new CDARAToolbarButton(id, -1, text));
        }
    }
    ::DestroyMenu(menu);
    return TRUE;
}

CFont* CDARAMenuBar::GetMenuFont(BOOL bHorz)
{
    CDARAGlobals& g = DARAGlobals();
    return bHorz ? &g.m_fontRegular : &g.m_fontVert;
}

// ---- the maximised child ----

void CDARAMenuBar::SetMaximizedChildMode(BOOL bMax, CWnd* pWnd, BOOL bRecalcLayout)
{
    // Entering or leaving twice does nothing, which prevents a second set of caption buttons.
    // Callers that need them rebuilt have to leave the mode first.
    if (bMax == m_bMaximizeMode)
        return;
    if (bMax) {
        if (!pWnd)
            return;
        HMENU sysMenu = ::GetSystemMenu(pWnd->GetSafeHwnd(), FALSE);
        // A child hosting an in-place active object keeps its system menu.
        auto* childFrame = DYNAMIC_DOWNCAST(CFrameWnd, pWnd);
        const BOOL inPlace = childFrame && childFrame->m_pNotifyHook;
        // Null when the child has no usable system menu. The bar then enters maximised mode
        // without any added buttons, and m_nSystemButtonsNum stays 0.
        m_hSysMenu = (sysMenu && ::IsMenu(sysMenu) && ((pWnd->GetStyle() & WS_SYSMENU) || inPlace)) ? sysMenu : nullptr;
        m_nSystemButtonsNum = 0;
        if (m_hSysMenu) {
            // The window's own small icon is preferred; a window that returns none falls back to
            // the small icon of its class.
            m_hSysIcon = reinterpret_cast<HICON>(pWnd->SendMessage(WM_GETICON, ICON_SMALL));
            if (!m_hSysIcon)
                m_hSysIcon = reinterpret_cast<HICON>(::GetClassLongPtrW(pWnd->GetSafeHwnd(), GCLP_HICONSM));
            InsertButton(new CDARAToolbarSystemMenuButton(m_hSysMenu, m_hSysIcon), 0);
            m_nSystemButtonsNum = AppendCaptionButtons(pWnd);
        }
    } else {
        // Kept for ReturnToMaximizedChildMode, which also needs m_hSysMenu and m_hSysIcon; those
        // are deliberately not cleared when the mode ends.
        m_nSystemButtonsNumSaved = m_nSystemButtonsNum;
        // The type is checked because index 0 may hold something else by now, and an ordinary menu
        // must not be removed in its place.
        if (m_hSysMenu && GetCount() > 0 && DYNAMIC_DOWNCAST(CDARAToolbarSystemMenuButton, GetButton(0)))
            RemoveButton(0);
        // Works back from the end, stepping over the chevron when it is last. With 10 buttons, a
        // chevron at index 9 and three caption buttons, the passes remove indexes 8, 7 and 6 while
        // the chevron moves down to 6.
        for (int i = 0; i < m_nSystemButtonsNum; ++i) {
            int last = GetCount() - 1;
            if (m_pChevron && GetButton(last) == m_pChevron)
                --last;
            if (last >= 0 && DYNAMIC_DOWNCAST(CDARAToolbarMenuButtonsButton, GetButton(last)))
                RemoveButton(last);
        }
        m_nSystemButtonsNum = 0;
    }
    m_bMaximizeMode = bMax;
    if (bRecalcLayout && GetSafeHwnd()) {
        AdjustLayout();
        if (!m_bStretchMode)
            RecalcFixedSize(TRUE);
    }
}

// Adds minimise, restore and close in that order and returns how many the bar took. Close doesn't
// depend on the child's style, so a child with neither a minimise nor a maximise box still gets
// one button.
int CDARAMenuBar::AppendCaptionButtons(CWnd* pChild)
{
    int appended = 0;
    const DWORD style = pChild->GetStyle();
    auto append = [&](UINT command, BOOL disabled) {
        auto* button = new CDARAToolbarMenuButtonsButton(command);
        if (disabled)
            button->m_nStyle |= DARA_TBBS_DISABLED;
        // With a chevron the new button goes in at the chevron's index, which keeps the chevron
        // last; -1 appends.
        const int at = m_pChevron ? GetCount() - 1 : -1;
        if (InsertButton(button, at) >= 0)
            ++appended;
        else
            delete button;
    };
    if (style & WS_MINIMIZEBOX)
        append(SC_MINIMIZE, FALSE);
    if (style & WS_MAXIMIZEBOX)
        append(SC_RESTORE, FALSE);
    MENUITEMINFOW info{};
    info.cbSize = sizeof(info);
    info.fMask = MIIM_STATE;
    // Close follows the child's system menu: it is disabled when SC_CLOSE is missing there as well
    // as when it is greyed.
    const BOOL readable = ::GetMenuItemInfoW(m_hSysMenu, SC_CLOSE, FALSE, &info);
    append(SC_CLOSE, !readable || (info.fState & (MFS_GRAYED | MFS_DISABLED)));
    return appended;
}

void CDARAMenuBar::ReturnToMaximizedChildMode(BOOL bRedraw)
{
    // Needs a system menu remembered from an earlier maximised state; without one there is nothing
    // to bring back.
    if (m_bMaximizeMode || !m_hSysMenu)
        return;
    auto* mdi = DYNAMIC_DOWNCAST(CMDIFrameWnd, m_pParentWnd);
    CWnd* child = mdi ? mdi->MDIGetActive() : nullptr;
    if (!child)
        return;
    // The buttons the bar had before: the remembered system menu and icon,
    // and as many caption buttons as it held.
    InsertButton(new CDARAToolbarSystemMenuButton(m_hSysMenu, m_hSysIcon), 0);
    AppendCaptionButtons(child);
    m_bMaximizeMode = TRUE;
    m_nSystemButtonsNum = m_nSystemButtonsNumSaved;
    if (bRedraw && GetParentFrame()) {
        GetParentFrame()->RecalcLayout();
        Invalidate();
    }
}

// ---- layout ----

void CDARAMenuBar::AdjustLocations()
{
    // The help box takes no place among the buttons (nor among those a
    // customize button hides): it is hidden while they are laid out.
    CDARAHelpComboBoxButton* help = FindHelpComboButton();
    if (help)
        help->SetVisible(FALSE);
    CDARAToolBar::AdjustLocations();
    if (help)
        help->SetVisible(TRUE);
    if (!GetSafeHwnd())
        return;
    CRect client;
    GetClientRect(&client);
    const BOOL horz = IsHorizontal();
    // The help box stands at the right end, before the caption buttons.
    int layoutEnd = horz ? client.right : client.bottom;
    if (m_bMaximizeMode)
        PlaceCaptionButtons(client, layoutEnd);
    if (!help)
        return;
    CRect rect;
    if (horz) {
        // Keeps the height and top given by an earlier layout. A box that has not been placed yet
        // has an empty rectangle and takes the row height at the top of the client area.
        const int height = help->m_rect.IsRectEmpty() ? GetRowHeight() : help->m_rect.Height();
        const int top = help->m_rect.IsRectEmpty() ? client.top : help->m_rect.top;
        rect = CRect(layoutEnd - help->m_iWidth, top, layoutEnd, top + height);
    }
    help->m_bOverflowHidden = FALSE;
    // OnMove is called only on a real change, so repeated layouts don't move the box's field
    // needlessly.
    if (rect != help->m_rect) {
        help->m_rect = rect;
        help->OnMove();
    }
    // Shown again: its field went with it while it was hidden.
    help->OnShow(TRUE);
}

// Places the caption buttons from the last one backwards and moves nLayoutEnd to the near edge of
// the innermost. With a right edge of 500 and buttons 18 wide, close starts at 482, restore at 463
// and minimise at 444, so the help box has to end at 444.
void CDARAMenuBar::PlaceCaptionButtons(const CRect& client, int& nLayoutEnd)
{
    if (m_nSystemButtonsNum == 0)
        return;
    const BOOL horz = IsHorizontal();
    // The client area less the bar's borders; the buttons go in its far corner.
    CRect inside = client;
    CalcInsideRect(inside, horz);
    // The chevron may stand after the caption buttons in the list and isn't one of them.
    int index = GetCount() - 1;
    if (m_pChevron && GetButton(index) == m_pChevron)
        --index;
    int offset = 0;
    for (int n = 0; n < m_nSystemButtonsNum && index >= 0; ++n, --index) {
        CDARAToolbarButton* button = GetButton(index);
        CRect rect;
        if (horz) {
            rect = CRect(CPoint(inside.right - offset - m_szSystemButton.cx, inside.bottom - m_szSystemButton.cy),
                         m_szSystemButton);
            offset += m_szSystemButton.cx + 1;
        } else {
            rect = CRect(CPoint(inside.left, inside.bottom - offset - m_szSystemButton.cy), m_szSystemButton);
            offset += m_szSystemButton.cy + 1;
        }
        if (rect != button->m_rect) {
            button->m_rect = rect;
            button->OnMove();
        }
        nLayoutEnd = horz ? rect.left : rect.top;
    }
}

CSize CDARAMenuBar::CalcLayout(DWORD dwMode, int nLength)
{
    // Comes before any measuring, because GetRowHeight and GetColumnWidth choose their sizes by
    // this flag.
    RefreshHasImages();
    if (IsFloating() || !m_bStretchMode) {
        const CSize size = CDARAToolBar::CalcLayout(dwMode, nLength);
        RebuildMnemonicMap();
        return size;
    }
    // Docked in stretch mode: the whole length of the dock site.
    CRect site(0, 0, 0, 0);
    if (CDARADockBarRow* row = GetDockBarRow())
        row->GetScreenRect(site);
    // Without a dock row, or with one that has no extent yet, the parent's client area serves as
    // the site.
    if (site.IsRectEmpty()) {
        if (CWnd* parent = GetParent())
            parent->GetClientRect(&site);
    }
    // A mode with LM_HORZ counts as horizontal unless LM_VERTDOCK is set too; LM_HORZDOCK decides
    // by itself.
    const BOOL horz = (dwMode & LM_HORZDOCK) || ((dwMode & LM_HORZ) && !(dwMode & LM_VERTDOCK));
    CSize size;
    if (horz) {
        size.cx = site.Width();
        size.cy = CDARAToolBar::CalcLayout(LM_HORZ | LM_HORZDOCK, -1).cy;
    } else {
        const CSize borders = BorderSize(FALSE);
        // The buttons are wrapped to the height left inside the borders. That gives the width, to
        // which the side borders are added, while the height remains that of the whole site.
        const CSize wrapped = CalcSizeForLength(site.Height() - borders.cy, TRUE);
        size.cx = wrapped.cx + borders.cx;
        size.cy = site.Height();
    }
    RebuildMnemonicMap();
    return size;
}

void CDARAMenuBar::RefreshHasImages()
{
    // Looks for one menu item with an image and stops there. The maximised child's buttons are
    // skipped, so that maximising a child doesn't make a text-only bar take the image button size.
    m_bHaveButtons = FALSE;
    for (int i = 0; i < GetCount() && !m_bHaveButtons; ++i) {
        CDARAToolbarButton* button = GetButton(i);
        if (DYNAMIC_DOWNCAST(CDARAToolbarMenuButtonsButton, button) ||
            DYNAMIC_DOWNCAST(CDARAToolbarSystemMenuButton, button))
            continue;
        m_bHaveButtons = button->m_bImage && button->GetImage() >= 0;
    }
}

// A text-only bar uses the menu button height less 2, or the general button height when no menu
// size is set, but not less than the text. A height of 22 with text of 16 gives 20; with text of
// 24 it gives 24.
int CDARAMenuBar::GetRowHeight() const
{
    int height = 0;
    if (m_bHaveButtons)
        height = GetButtonSize().cy;
    else
        height = (s_sizeMenuButton.cy > 0 ? s_sizeMenuButton.cy : s_sizeButton.cy) - 2;
    CDARAGlobals& g = DARAGlobals();
    return (std::max)(height, IsHorizontal() ? g.m_nTextHeight : g.m_nTextHeightVert);
}

int CDARAMenuBar::GetColumnWidth() const
{
    if (m_bHaveButtons)
        return GetButtonSize().cx;
    return (s_sizeMenuButton.cx > 0 ? s_sizeMenuButton.cx : s_sizeButton.cx) - 2;
}

int CDARAMenuBar::MeasureTallestButton()
{
    // Returns the common row height and measures no single button. The image flag is refreshed
    // first because GetRowHeight depends on it.
    m_bUniformRowHeight = FALSE;
    RefreshHasImages();
    return GetRowHeight();
}

int CDARAMenuBar::GetAvailableExpandSize() const
{
    return m_bStretchMode ? 0xFFFF : CDARAToolBar::GetAvailableExpandSize();
}

INT_PTR CDARAMenuBar::OnToolHitTest(CPoint point, TOOLINFOW* pTI) const
{
    // In MFC a result of -1 means there is no tool at this point, so menu buttons get no tooltip
    // while plain command buttons do.
    if (DYNAMIC_DOWNCAST(CDARAToolbarMenuButton, GetButton(HitTest(point))))
        return -1;
    return CDARAToolBar::OnToolHitTest(point, pTI);
}

BOOL CDARAMenuBar::GetOwnButtonTip(const CDARAToolbarButton* pButton, CString& strText) const
{
    if (!DYNAMIC_DOWNCAST(CDARAToolbarMenuButton, const_cast<CDARAToolbarButton*>(pButton)))
        return FALSE;
    // TRUE with an empty text says the question is answered, so a menu button isn't given a tip
    // from another source.
    strText.Empty();
    return TRUE;
}

// Chooses a result from the button's place in a wrapped floating bar, or -1 if the bar is docked
// or has no wrap. With six buttons and one wrap at index 2, index 2 gives 3, indexes 0 and 3 give
// 4, index 1 gives 2, and indexes 4 and 5 give 1. The order of the tests matters: a wrapping
// button that also starts its row gives 3.
int CDARAMenuBar::GetFloatingPopupDirection(CDARAToolbarMenuButton* pButton)
{
    const int index = ButtonToIndex(pButton);
    if (index < 0 || !IsFloating())
        return -1;
    BOOL anyWrap = FALSE;
    for (int i = 0; i < GetCount(); ++i)
        anyWrap = anyWrap || GetButton(i)->m_bWrap;
    if (!anyWrap)
        return -1;
    if (pButton->m_bWrap)
        return 3;
    if (index == 0 || GetButton(index - 1)->m_bWrap)
        return 4;
    for (int i = 0; i < index; ++i) {
        if (GetButton(i)->m_bWrap)
            return 1;
    }
    return 2;
}

// ---- commands and keys ----

BOOL CDARAMenuBar::OnSendCommand(const CDARAToolbarButton* pButton)
{
    const auto* caption = DYNAMIC_DOWNCAST(CDARAToolbarMenuButtonsButton, const_cast<CDARAToolbarButton*>(pButton));
    if (!caption)
        return FALSE;
    // These commands are meant for the active MDI child, not the frame, so they are sent to it as
    // WM_SYSCOMMAND. With no child there is only a beep, and the command still counts as handled.
    const UINT command = caption->m_uiSystemCommand;
    if (command == SC_MINIMIZE || command == SC_RESTORE || command == SC_CLOSE) {
        auto* mdi = DYNAMIC_DOWNCAST(CMDIFrameWnd, m_pParentWnd);
        CWnd* child = mdi ? mdi->MDIGetActive() : nullptr;
        if (child)
            child->SendMessage(WM_SYSCOMMAND, command);
        else
            ::MessageBeep(0xFFFFFFFF);
    }
    return TRUE;
}

// Number of buttons open to the keyboard. The caption buttons stand at the end, so leaving off
// their count is enough: 10 buttons with 3 of them for the child give indexes 0 to 6. The system
// menu button at index 0 stays reachable.
int CDARAMenuBar::NavigableCount() const
{
    int count = GetCount();
    if (m_bMaximizeMode)
        count -= m_nSystemButtonsNum;
    return count;
}

BOOL CDARAMenuBar::OpenHotMenu(BOOL bSelectFirst)
{
    auto* button = DYNAMIC_DOWNCAST(CDARAToolbarMenuButton, GetButton(m_nHotIndex));
    if (!button || (button->m_nStyle & DARA_TBBS_DISABLED))
        return FALSE;
    // A menu that is open already isn't clicked again; it only gets its first item selected if
    // that was asked for.
    if (!button->IsPopupOpen() && !button->OnClick(this, FALSE))
        return FALSE;
    if (bSelectFirst) {
        // The Home key makes the popup select its first item by its own keyboard handling.
        if (CDARAPopupMenu* popup = button->GetPopupMenu())
            popup->SendMessage(WM_KEYDOWN, VK_HOME);
    }
    return TRUE;
}

void CDARAMenuBar::MoveHot(int nStep)
{
    const int count = NavigableCount();
    if (count <= 0)
        return;
    int index = m_nHotIndex;
    // Skips separators, hidden buttons and those without a place. After count steps the index is
    // back where it began, so the search ends even when no button qualifies.
    for (int tries = 0; tries < count; ++tries) {
        // Adding count keeps the remainder from going negative: from index 0 a step of -1 with 7
        // buttons gives 6 % 7, the last one.
        index = (index + nStep + count) % count;
        CDARAToolbarButton* button = GetButton(index);
        if (button && !button->IsSeparator() && button->IsVisible() && !button->m_rect.IsRectEmpty())
            break;
    }
    const int old = m_nHotIndex;
    SetHot(index);
    InvalidateButton(old);
    InvalidateButton(index);
    UpdateWindow();
}

BOOL CDARAMenuBar::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message != WM_KEYDOWN)
        return CDARAToolBar::PreTranslateMessage(pMsg);
    // While a menu is open the frame hands its keys to the popup.
    if (GetDroppedDownMenu())
        return CDARABaseToolBar::PreTranslateMessage(pMsg);
    // The keys below act on the highlighted button, so without one in the navigable range the
    // message goes to the base class.
    if (m_nHotIndex < 0 || m_nHotIndex >= NavigableCount())
        return CDARAToolBar::PreTranslateMessage(pMsg);
    UINT key = static_cast<UINT>(pMsg->wParam);
    // Tab is turned into an arrow before the right-to-left swap, so it also follows the reading
    // direction of a mirrored bar.
    if (key == VK_TAB)
        key = ::GetKeyState(VK_SHIFT) & 0x80 ? VK_LEFT : VK_RIGHT;
    if (GetExStyle() & WS_EX_LAYOUTRTL) {
        if (key == VK_LEFT)
            key = VK_RIGHT;
        else if (key == VK_RIGHT)
            key = VK_LEFT;
    }
    switch (key) {
    case VK_RETURN: {
        // Fails for a plain command button, which is then run as a command below. A disabled menu
        // button also ends up there.
        if (OpenHotMenu(TRUE))
            return TRUE;
        CDARAToolbarButton* button = GetButton(m_nHotIndex);
        if (button && button->m_nID != 0 && button->m_nID != static_cast<UINT>(-1)) {
            CDARAMenuSounds::PlayMenuSound(CDARAMenuSounds::kCommand);
            AddCommandUsage(button->m_nID);
            // The id is copied before keyboard mode ends, and the command is posted, so its
            // handler runs after this key has been dealt with.
            const UINT id = button->m_nID;
            LeaveKeyboardMode();
            if (CWnd* owner = GetOwner() ? GetOwner() : GetParent())
                owner->PostMessage(WM_COMMAND, id);
        }
        return TRUE;
    }
    case VK_ESCAPE:
        LeaveKeyboardMode();
        SetShowAllCommands(FALSE);
        return CDARAToolBar::PreTranslateMessage(pMsg);
    case VK_LEFT:
        MoveHot(-1);
        return TRUE;
    case VK_RIGHT:
        MoveHot(+1);
        return TRUE;
    case VK_DOWN:
        OpenHotMenu(FALSE);
        return TRUE;
    default:
        break;
    }
    if (ProcessMnemonicMenu(key))
        return TRUE;
    return CDARAToolBar::PreTranslateMessage(pMsg);
}

BOOL CDARAMenuBar::ProcessMnemonicMenu(UINT nKey)
{
    // The key is brought to upper case to match the keys of m_mnemonics.
    wchar_t text[2] = {static_cast<wchar_t>(CDARAKeyboardManager::TranslateCharToUpper(nKey)), 0};
    auto it = m_mnemonics.find(text[0]);
    if (it == m_mnemonics.end())
        return FALSE;
    const int index = ButtonToIndex(it->second);
    // The character belongs to a button that can't be used now. TRUE swallows the key, so it isn't
    // tried elsewhere.
    if (index < 0 || (it->second->m_nStyle & DARA_TBBS_DISABLED))
        return TRUE;
    if (DYNAMIC_DOWNCAST(CDARAToolbarMenuButton, it->second)) {
        SetHot(index);
        OpenHotMenu(TRUE);
        return TRUE;
    }
    const UINT id = it->second->m_nID;
    LeaveKeyboardMode();
    if (CWnd* owner = GetOwner() ? GetOwner() : GetParent())
        owner->PostMessage(WM_COMMAND, id);
    return TRUE;
}

void CDARAMenuBar::OnSetFocus(CWnd* pOldWnd)
{
    CDARAGlobals& g = DARAGlobals();
    if (g.m_bAccessibilitySupport)
        g.NotifyAccessibilityEvent(EVENT_SYSTEM_MENUSTART, m_hWnd, OBJID_WINDOW, CHILDID_SELF);
    CDARAToolBar::OnSetFocus(pOldWnd);
    // With a menu open the bar already has its highlight, so neither the status text nor the hot
    // button is touched.
    if (GetDroppedDownMenu())
        return;
    if (CWnd* owner = GetOwner() ? GetOwner() : GetParent())
        owner->SendMessage(WM_SETMESSAGESTRING, kIdleMessage);
    if (m_nHotIndex < 0 && GetCount() > 0) {
        // Keyboard use starts at the first real menu, past the maximised child's system menu
        // button, unless that is the only button.
        const int first = (GetCount() > 1 && DYNAMIC_DOWNCAST(CDARAToolbarSystemMenuButton, GetButton(0))) ? 1 : 0;
        SetHot(first);
        UpdateWindow();
        NotifyAccessibilityFocus();
    }
}

void CDARAMenuBar::OnKillFocus(CWnd* pNewWnd)
{
    CDARAGlobals& g = DARAGlobals();
    if (g.m_bAccessibilitySupport)
        g.NotifyAccessibilityEvent(EVENT_SYSTEM_MENUEND, m_hWnd, OBJID_WINDOW, CHILDID_SELF);
    // An open menu keeps the bar's highlight.
    if (GetDroppedDownMenu()) {
        // Calls the base of CDARAToolBar directly, passing over that class's own handling of lost
        // focus.
        CDARABaseToolBar::OnKillFocus(pNewWnd);
        return;
    }
    CDARAToolBar::OnKillFocus(pNewWnd);
}

void CDARAMenuBar::NotifyAccessibilityFocus()
{
    CDARAGlobals& g = DARAGlobals();
    // Accessibility child ids start at 1, because 0 stands for the bar itself; the button at index
    // 0 is reported as child 1.
    if (g.m_bAccessibilitySupport && m_nHotIndex >= 0 && m_nHotIndex <= GetCount())
        g.NotifyAccessibilityEvent(EVENT_OBJECT_FOCUS, m_hWnd, OBJID_CLIENT, m_nHotIndex + 1);
}

void CDARAMenuBar::OnChangeHot(int /*iHot*/)
{
    // Each hot change restarts the wait, so the five seconds count from the last menu reached.
    // With no menu open, the show-all state ends as well.
    KillTimer(kShowAllTimer);
    if (GetDroppedDownMenu())
        SetTimer(kShowAllTimer, kShowAllDelay, nullptr);
    else
        SetShowAllCommands(FALSE);
    NotifyAccessibilityFocus();
}

void CDARAMenuBar::OnMouseMove(UINT nFlags, CPoint point)
{
    int open = -1;
    CDARAToolbarMenuButton* dropped = GetDroppedDownMenu(&open);
    if (!dropped) {
        CDARAToolBar::OnMouseMove(nFlags, point);
        return;
    }
    // While a menu is open, the menu under the pointer opens instead.
    const int hit = HitTest(point);
    auto* under = DYNAMIC_DOWNCAST(CDARAToolbarMenuButton, GetButton(hit));
    // The open menu stays as it is over itself, over a disabled menu, over a caption button and
    // over anything that isn't a menu.
    if (!under || hit == open || hit >= NavigableCount() || (under->m_nStyle & DARA_TBBS_DISABLED))
        return;
    // The new menu opens first: the hot change then finds it open.
    dropped->OnCancelMode();
    under->OnClick(this, FALSE);
    SetHot(hit);
}

void CDARAMenuBar::SetHot(int nIndex)
{
    // Compares the index after the base call, so OnChangeHot runs only when the highlight has
    // really moved and the timer isn't restarted by setting the same button again.
    const int before = m_nHotIndex;
    CDARAToolBar::SetHot(nIndex);
    if (m_nHotIndex != before)
        OnChangeHot(m_nHotIndex);
}

void CDARAMenuBar::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent != kShowAllTimer) {
        CDARAToolBar::OnTimer(nIDEvent);
        return;
    }
    // The timer is used once per wait; OnChangeHot starts it again.
    KillTimer(kShowAllTimer);
    int index = -1;
    CDARAToolbarMenuButton* dropped = GetDroppedDownMenu(&index);
    if (!dropped)
        return;
    CPoint cursor;
    ::GetCursorPos(&cursor);
    ScreenToClient(&cursor);
    CDARAPopupMenu* popup = dropped->GetPopupMenu();
    // The commands are shown only if the pointer still rests on the open menu's button and the
    // popup isn't showing them all yet.
    if (popup && dropped->m_rect.PtInRect(cursor) && !popup->GetMenuBar()->AreAllCommandsShown())
        popup->ShowAllCommands();
}

void CDARAMenuBar::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    CDARAToolBar::OnLButtonDblClk(nFlags, point);
    const int hit = HitTest(point);
    auto* button = DYNAMIC_DOWNCAST(CDARAToolbarMenuButton, GetButton(hit));
    // A double click matters only when menus may be hiding little-used commands: recent-use menus
    // on, enough usage gathered, not customizing and not showing everything already. The system
    // menu button is left out.
    if (!button || DYNAMIC_DOWNCAST(CDARAToolbarSystemMenuButton, button) || s_bShowAllCommands ||
        !s_bRecentlyUsedMenus || s_bCustomizing || !GetCommandUsage().HasEnoughInformation())
        return;
    // Set before the menu is closed and opened again, so that the reopened popup is built with the
    // full set of commands.
    SetShowAllCommands(TRUE);
    button->OnCancelMode();
    if (!(button->m_nStyle & DARA_TBBS_DISABLED) && button->OnClick(this, FALSE)) {
        SetHot(hit);
        InvalidateButton(hit);
        UpdateWindow();
    }
}

// ---- the help question box ----

void CDARAMenuBar::SetHelpCombo(UINT uiID, int iWidth, LPCTSTR lpszPrompt)
{
    // Only remembers the settings; the box itself is made when BuildFromMenu next builds the bar
    // from a menu, so this should be called first.
    m_uiHelpComboID = uiID;
    m_nHelpComboWidth = iWidth;
    m_strHelpComboPrompt = lpszPrompt ? lpszPrompt : L"";
}

CDARAHelpComboBoxButton* CDARAMenuBar::FindHelpComboButton() const
{
    for (int i = 0; i < GetCount(); ++i) {
        if (auto* help = DYNAMIC_DOWNCAST(CDARAHelpComboBoxButton, GetButton(i)))
            return help;
    }
    return nullptr;
}

BOOL CDARAMenuBar::GetDefaultButtonText(UINT uiID, CString& strText) const
{
    // 0 and -1 are the ids of separators and sub-menus and name no single command, so they aren't
    // looked up in the menu. A command not found there gets its text from the base class.
    if (uiID != 0 && uiID != static_cast<UINT>(-1) && m_hMenu && FindMenuText(m_hMenu, uiID, strText))
        return TRUE;
    return CDARAToolBar::GetDefaultButtonText(uiID, strText);
}
