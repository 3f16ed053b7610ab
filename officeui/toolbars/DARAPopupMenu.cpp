// The popup menu window: creation, its bar, the chain of popups and their
// activation through the frame, closing and clean-up.
#include "officeui/toolbars/DARAPopupMenu.h"

#include "officeui/controls/DARADialog.h"
#include "officeui/controls/DARAPropertyPage.h"
#include "officeui/docking/DARACaptionButton.h"
#include "officeui/docking/DARAMiniFrameWnd.h"
#include "officeui/foundation/DARAGlobals.h"
#include "officeui/foundation/DARAMenuGlyphs.h"
#include "officeui/foundation/DARAVisualManager.h"
#include "officeui/frames/DARAFrameWnd.h"
#include "officeui/ribbon/DARARibbonBaseElement.h"
#include "officeui/ribbon/DARARibbonFloaty.h"
#include "officeui/toolbars/DARACommandImageMap.h"
#include "officeui/toolbars/DARAMenuBar.h"
#include "officeui/toolbars/DARAMenuSounds.h"
#include "officeui/toolbars/DARAMenuPage.h"
#include "officeui/toolbars/DARAMenuStateStore.h"
#include "officeui/toolbars/DARAShadowWnd.h"
#include "officeui/toolbars/DARAUserTools.h"

IMPLEMENT_SERIAL(CDARAPopupMenu, CMiniFrameWnd, VERSIONABLE_SCHEMA | 1)

int CDARAPopupMenu::s_animationType = DARA_ANIMATION_NONE;
UINT CDARAPopupMenu::s_nAnimTimerPeriod = 15;
BOOL CDARAPopupMenu::s_bMenuShadows = TRUE;
BOOL CDARAPopupMenu::s_bShadowsMayLeaveParent = TRUE;
int CDARAPopupMenu::s_iMinWidth = 0;
BOOL CDARAPopupMenu::s_bForceRTL = FALSE;
CRect CDARAPopupMenu::s_rectWorkAreaOverride;
// The popup last activated in track mode. FindPopupWithMiniToolbar starts here and climbs through
// the parents.
CDARAPopupMenu* CDARAPopupMenu::s_pActiveTrackedPopup = nullptr;
// The popup at the root of the open chain: Create sets it for a popup that has no parent popup.
CDARAPopupMenu* CDARAPopupMenu::s_pOpenMenu = nullptr;
CWnd* CDARAPopupMenu::s_pActivePopup = nullptr;
BOOL CDARAPopupMenu::s_bMenuTakesFocus = TRUE;
BOOL CDARAPopupMenu::s_bMiniToolbarActive = FALSE;
BOOL CDARAPopupMenu::s_bKeepToolsPlaceholder = FALSE;

namespace {

// The caption button of a mini frame that opens a pages menu.
constexpr UINT kPagesMenuButtonHit = 25;

constexpr UINT kRecentFileFirst = 57616;  // ID_FILE_MRU_FILE1
constexpr UINT kBarId = 1;

DWORD DefaultClock()
{
    return ::GetTickCount();
}

// The frame that keeps the popups opened from a window of pFrame: the
// active in-place frame stands for every top-level frame, and a floating
// bar's mini frame for the frame that owns it.
CFrameWnd* PopupOwnerFrame(CFrameWnd* pFrame)
{
    if (CFrameWnd* inPlace = CDARAFrameImpl::GetTopLevelFrameOverride(); inPlace && inPlace->GetSafeHwnd())
        return inPlace;
    if (pFrame && DYNAMIC_DOWNCAST(CDARAMiniFrameWnd, pFrame))
        return DARAGlobals().GetTopLevelFrame(pFrame);
    return pFrame;
}

}  // namespace

// Create reads the animation's start time through this pointer, so another clock can take the
// place of GetTickCount.
DWORD (*CDARAPopupMenu::s_pfnClock)() = DefaultClock;

BEGIN_MESSAGE_MAP(CDARAPopupMenu, CMiniFrameWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_SIZE()
    ON_WM_TIMER()
    ON_WM_KEYDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_SETCURSOR()
    ON_WM_MOUSEWHEEL()
    ON_WM_VSCROLL()
    ON_WM_NCHITTEST()
    ON_WM_NCLBUTTONDOWN()
    ON_WM_SHOWWINDOW()
    ON_WM_ACTIVATEAPP()
    ON_WM_MOUSEACTIVATE()
    ON_WM_WINDOWPOSCHANGED()
END_MESSAGE_MAP()

CDARAPopupMenu::CDARAPopupMenu()
{
    CommonInit();
}

CDARAPopupMenu::CDARAPopupMenu(CDARAMenuPage* pCustPage, LPCTSTR lpszTitle)
{
    CommonInit();
    m_pMenuCustomizationPage = pCustPage;
    m_strCaption = lpszTitle ? lpszTitle : L"";
}

// Both constructors come through here. Besides the popup's own members it can change the static
// animation and shadow settings, which then hold for later popups too.
void CDARAPopupMenu::CommonInit()
{
    CDARAGlobals& g = DARAGlobals();
    if (g.m_bIsRemoteSession)
        s_animationType = DARA_ANIMATION_NONE;
    if (g.m_bIsWin9x || g.m_bIsOldNT)
        s_bMenuShadows = FALSE;
    const int type = GetEffectiveAnimationType();
    m_bAnimationIsDone = type == DARA_ANIMATION_NONE;
    // Fading is given up at 8 bits per pixel or fewer: a depth of 8 turns animation off, while 16
    // keeps the fade.
    if (type == DARA_ANIMATION_FADE && g.m_nBitsPerPixel > 0 && g.m_nBitsPerPixel <= 8) {
        s_animationType = DARA_ANIMATION_NONE;
        m_bAnimationIsDone = TRUE;
    }
    // A depth of 0 counts as deep colour, just as it passes the fade test above.
    const BOOL deepColour = g.m_nBitsPerPixel == 0 || g.m_nBitsPerPixel > 8;
    m_iShadowSize = (s_bMenuShadows && CDARAMenuBar::IsMenuShadows() && !CDARAToolBar::s_bCustomizing && deepColour)
                        ? CDARAVisualManager::GetInstance()->m_nMenuShadowDepth
                        : 0;
    // The glyph with a border above and below it: a glyph 9 pixels high and a border of 2 give 13.
    m_iScrollBtnHeight = CDARAMenuGlyphs::GetGlyphSize().cy + 2 * GetBorderSize();
}

CDARAPopupMenu::~CDARAPopupMenu()
{
    if (m_pParentRibbonElement && m_pParentRibbonElement->m_pPopupMenu == this)
        m_pParentRibbonElement->m_pPopupMenu = nullptr;
    m_pParentRibbonElement = nullptr;
    // Sent, not posted, so the connected window has handled the close before the destructor goes
    // on.
    if (m_hwndConnected && ::IsWindow(m_hwndConnected))
        ::SendMessageW(m_hwndConnected, WM_CLOSE, 0, 0);
    // The menu is destroyed only when the popup was told to own it; otherwise the handle stays the
    // caller's. The IsMenu test skips a handle that has already been destroyed.
    if (m_bAutoDestroyMenu && m_hMenu && ::IsMenu(m_hMenu))
        ::DestroyMenu(m_hMenu);
    m_hMenu = nullptr;
}

// Climbs from the active tracked popup towards the root and returns the first one that has both a
// window and a connected window.
CDARAPopupMenu* CDARAPopupMenu::FindPopupWithMiniToolbar()
{
    if (!s_bMiniToolbarActive)
        return nullptr;
    for (CDARAPopupMenu* popup = s_pActiveTrackedPopup; popup; popup = popup->GetParentPopupMenu()) {
        if (popup->GetSafeHwnd() && popup->m_hwndConnected)
            return popup;
    }
    return nullptr;
}

int CDARAPopupMenu::GetBorderSize() const
{
    return CDARAVisualManager::GetInstance()->GetPopupMenuBorderSize();
}

// Turns the system setting into a concrete type. Animation with fade gives a fade and animation
// alone a slide; fade without animation gives none. Both flags start as FALSE, so a failed query
// also means no animation.
int CDARAPopupMenu::GetEffectiveAnimationType()
{
    if (s_animationType != DARA_ANIMATION_SYSTEM)
        return s_animationType;
    BOOL animation = FALSE, fade = FALSE;
    ::SystemParametersInfoW(SPI_GETMENUANIMATION, 0, &animation, 0);
    ::SystemParametersInfoW(SPI_GETMENUFADE, 0, &fade, 0);
    if (animation && fade)
        return DARA_ANIMATION_FADE;
    return animation ? DARA_ANIMATION_SLIDE : DARA_ANIMATION_NONE;
}

// CreateEx runs OnCreate before it returns, and OnCreate builds the bar, fills it, reports the
// popup to the frame and lays it out. The parent button or ribbon element, the widths and the
// other options therefore have to be set before this call. The part after CreateEx adjusts the
// position, starts the animation and shows the window.
BOOL CDARAPopupMenu::Create(CWnd* pWndParent, int x, int y, HMENU hMenu, BOOL bLocked, BOOL bOwnMessage)
{
    CDARAMenuSounds::PlayMenuSound(CDARAMenuSounds::kPopup);
    static CString s_class;
    if (s_class.IsEmpty())
        s_class = AfxRegisterWndClass(CS_SAVEBITS, ::LoadCursorW(nullptr, IDC_ARROW),
                                      reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1), nullptr);
    m_hMenu = hMenu;
    if (m_bSuppressShadow)
        m_iShadowSize = 0;
    // The pair -1, -1 asks for a default place: 5 pixels inside the parent's client area, or the
    // screen's origin without a parent window.
    if (x == -1 && y == -1) {
        CPoint corner(5, 5);
        if (pWndParent && pWndParent->GetSafeHwnd())
            pWndParent->ClientToScreen(&corner);
        else
            corner = CPoint(0, 0);
        x = corner.x;
        y = corner.y;
    }
    m_ptLocation = m_ptLocationInitial = CPoint(x, y);

    DWORD style = WS_POPUP;
    if (m_pMenuCustomizationPage)
        style |= WS_CAPTION | WS_SYSMENU;
    const BOOL parentRTL = pWndParent && pWndParent->GetSafeHwnd() && (pWndParent->GetExStyle() & WS_EX_LAYOUTRTL);
    m_bRTL = parentRTL || s_bForceRTL;
    // Decided before CreateEx, because OnCreate leaves the bar invisible when the popup is to
    // animate.
    m_bAnimates = !m_bDisableAnimation && GetEffectiveAnimationType() != DARA_ANIMATION_NONE &&
                  !CDARAToolBar::s_bCustomizing && !m_bRTL;
    m_bAnimationIsDone = !m_bAnimates;
    if (CDARAPopupMenu* parent = GetParentPopupMenu()) {
        m_bTrackMode = parent->m_bTrackMode;
        // A negative width means that none was set, and a sub-menu then takes its parent's limit.
        if (m_iMaxWidth < 0)
            m_iMaxWidth = parent->m_iMaxWidth;
    }
    // The message window receives the menu's commands. A sub-menu without its own takes over its
    // parent's, so a whole chain can report to one window.
    if (bOwnMessage)
        m_pMessageWnd = pWndParent;
    else if (CDARAPopupMenu* parent = GetParentPopupMenu())
        m_pMessageWnd = parent->m_pMessageWnd;

    DWORD exStyle = WS_EX_TOOLWINDOW;
    if (m_bRTL)
        exStyle |= WS_EX_LAYOUTRTL;
    CWnd* owner = pWndParent;
    // A child window cannot own a popup window, so its top-level parent does.
    if (owner && owner->GetSafeHwnd() && (owner->GetStyle() & WS_CHILD))
        owner = owner->GetTopLevelParent();
    const CString title = m_strCaption;
    // The window starts with no size at x, y; InitMenuBar lays it out while it is being created.
    if (!CMiniFrameWnd::CreateEx(exStyle, s_class, title, style, CRect(x, y, x, y), owner, 0))
        return FALSE;
    if (!GetParentPopupMenu())
        s_pOpenMenu = this;
    // The width is known only after the layout during creation. With x at 500 and a width of 120
    // the popup moves to 381, so its last column lies on 500. The initial location moves too,
    // because ShowAllCommands goes back to it.
    if (m_bRightAlign && !m_bRTL) {
        m_ptLocation.x -= m_FinalSize.cx - 1;
        m_ptLocationInitial = m_ptLocation;
        RecalcLayout();
    }
    m_wndMenuBar.m_bLocked = bLocked;
    m_wndMenuBar.m_bListMode = m_bListMode;
    // The starting size depends on the animation. For a final size of 200 by 300, a shadow of 4
    // and rows of 22, a slide starts at 204 by 22, while a fade starts at the full 204 by 304. An
    // unfold starts with one column and one row.
    if (m_bAnimates) {
        const int row = GetMenuBar()->GetRowHeight();
        const CSize full(m_FinalSize.cx + m_iShadowSize, m_FinalSize.cy + m_iShadowSize);
        switch (GetEffectiveAnimationType()) {
        case DARA_ANIMATION_UNFOLD:
            m_AnimSize = CSize(GetMenuBar()->GetColumnWidth(), row);
            break;
        case DARA_ANIMATION_SLIDE:
            m_AnimSize = CSize(full.cx, row);
            break;
        default:
            m_AnimSize = m_iShadowSize > 0 ? full : m_FinalSize;
            break;
        }
        // The bar stays hidden while timer 1 drives the animation.
        GetMenuBar()->ShowWindow(SW_HIDE);
        SetTimer(1, s_nAnimTimerPeriod, nullptr);
        m_dwLastAnimTime = s_pfnClock();
    }
    FitShadowToParent();
    CaptureScreenUnder();
    // The popup first becomes visible here, after its shadow and the screen capture have been
    // dealt with. SWP_NOACTIVATE leaves the active window as it is.
    SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    if (CDARAToolBar::s_bCustomizing) {
        m_wndMenuBar.Invalidate();
        m_wndMenuBar.UpdateWindow();
    }
    return TRUE;
}

int CDARAPopupMenu::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    CDARAPopupMenuBar& bar = *GetMenuBar();
    if (CMiniFrameWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    DWORD barStyle = WS_CHILD | CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM | CBRS_HIDE_INPLACE | CBRS_GRIPPER |
                     CBRS_TOOLTIPS | CBRS_FLYBY;
    if (!m_bAnimates)
        barStyle |= WS_VISIBLE;
    bar.m_bTrackMode = m_bTrackMode;
    // A button in palette mode hands its layout to the bar, and this has to happen before the bar
    // is created and filled.
    if (m_pParentBtn && m_pParentBtn->IsMenuPaletteMode()) {
        bar.m_bPaletteMode = TRUE;
        bar.m_nPaletteRows = m_pParentBtn->GetPaletteRows();
        bar.m_bNoGutter = TRUE;
    }
    if (!bar.Create(this, barStyle, kBarId))
        return 0;
    bar.m_iMaxWidth = m_iMaxWidth;
    bar.m_iMinWidth = s_iMinWidth;
    bar.SetOwner(GetParent());
    if (m_iShadowSize > 0 && DARAGlobals().m_bIsLayeredSupported && (m_pParentRibbonElement || UsesLayeredShadow())) {
        // The shadow window takes the depth; the popup draws none itself.
        m_pWndShadow = new CDARAShadowWnd(this, m_iShadowSize);
        // The depth is set to 0 in either case, so a popup whose shadow window cannot be created
        // is shown without a shadow.
        if (!m_pWndShadow->Create()) {
            delete m_pWndShadow;
            m_pWndShadow = nullptr;
        }
        m_iShadowSize = 0;
    }
    // This fails when the menu cannot be imported or the frame refuses the popup. Returning -1
    // makes the window's creation fail, and Create returns FALSE.
    if (!InitMenuBar())
        return -1;
    return 0;
}

// Runs during creation and again from ShowAllCommands. With a menu handle the bar is filled from a
// stored state or from the menu itself; without one it keeps the buttons inserted earlier.
// Placeholders are then replaced, command states updated, the popup activated and the layout
// computed, in that order.
BOOL CDARAPopupMenu::InitMenuBar()
{
    if (m_hMenu) {
        CDARAMenuStateStore& store = DARAGetMenuStateStore();
        BOOL filled = FALSE;
        // A stored state is used only for a popup that no button opened. If restoring fails, the
        // menu is imported as usual.
        if (!m_pParentBtn && store.HasMenuState(m_hMenu))
            filled = store.RestoreMenuState(m_hMenu, m_wndMenuBar);
        if (!filled) {
            // With personalised menus on, a popup opened from a button is imported without all its
            // commands, while one with no parent button still gets the full menu. If personalised
            // menus are off or all commands are asked for, both kinds are imported in full.
            const BOOL personalized = CDARAMenuBar::IsRecentlyUsedMenus() && !CDARAMenuBar::IsShowAllCommands() &&
                                      !m_bShowAllCommands;
            const BOOL showAll = personalized ? !m_pParentBtn : TRUE;
            if (!m_wndMenuBar.ImportFromMenu(m_hMenu, showAll))
                return FALSE;
        }
    }
    // The recent-file placeholder becomes the list of recent files.
    CWinApp* app = AfxGetApp();
    // While customizing, the placeholder stays in the menu, so the exported menu does not pick up
    // the names of actual files.
    if (app && app->m_pRecentFileList && !CDARAToolBar::s_bCustomizing) {
        const int index = m_wndMenuBar.CommandToIndex(kRecentFileFirst);
        if (index >= 0 && m_wndMenuBar.GetButtonText(index) == L"Recent File") {
            m_wndMenuBar.RemoveButton(index);
            wchar_t folder[MAX_PATH + 2] = {};
            ::GetCurrentDirectoryW(MAX_PATH, folder);
            CString current = folder;
            if (current.Right(1) != L"\\")
                current += L"\\";
            CRecentFileList* list = app->m_pRecentFileList;
            int inserted = 0;
            for (int i = 0; i < list->GetSize(); ++i) {
                CString name;
                if (!list->GetDisplayName(name, i, current, current.GetLength()))
                    continue;
                CString text;
                text.Format(L"&%d %s", inserted + 1, static_cast<LPCWSTR>(name));
                // The label counts the entries shown, but the command id follows the position in
                // the recent list. If entry 0 has no name to show and entry 1 has, the first item
                // is labelled 1 and carries id 57617.
                m_wndMenuBar.InsertButton(CDARAToolbarMenuButton(kRecentFileFirst + i, nullptr, -1, text),
                                          index + inserted);
                ++inserted;
            }
            // With no files to list, the separators on either side of the placeholder now touch,
            // at index - 1 and index, and one of them goes.
            if (inserted == 0) {
                CDARAToolbarButton* before = m_wndMenuBar.GetButton(index - 1);
                CDARAToolbarButton* after = m_wndMenuBar.GetButton(index);
                if (before && after && before->IsSeparator() && after->IsSeparator())
                    m_wndMenuBar.RemoveButton(index);
            }
        }
    }
    ReplaceUserToolsPlaceholder();
    CWnd* target = m_wndMenuBar.GetCommandTarget();
    auto* frame = DYNAMIC_DOWNCAST(CFrameWnd, target);
    // Without a frame as command target, the frame found through the popup's owners updates the
    // items. A bar in track mode skips the update.
    if (!frame)
        frame = GetMenuFrame(this);
    if (frame && !m_wndMenuBar.m_bTrackMode)
        m_wndMenuBar.OnUpdateCmdUI(frame, FALSE);
    // This comes before the layout because activation may append the show-all button, which has to
    // be counted in the popup's size.
    if (!ActivatePopupMenu(GetOwnerFrame(this), this))
        return FALSE;
    RecalcLayout();
    return TRUE;
}

// Puts the user's tools in place of every placeholder. With separators on, a placeholder at 3 and
// two tools, a separator goes in at 3 and the tools at 4 and 5; another separator follows at 6 if
// items come after. While customizing, the placeholder is left as it is.
void CDARAPopupMenu::ReplaceUserToolsPlaceholder()
{
    CDARAUserToolsManager* tools = DARAGetUserToolsManager();
    if (!tools || CDARAToolBar::s_bCustomizing)
        return;
    CDARAPopupMenuBar& bar = m_wndMenuBar;
    int index;
    while ((index = bar.CommandToIndex(tools->m_uiPlaceholderID)) >= 0) {
        const CObList& list = tools->GetUserTools();
        // The placeholder would be found again on the next pass, so keeping it has to end the
        // loop.
        if (list.IsEmpty() && s_bKeepToolsPlaceholder)
            break;
        bar.RemoveButton(index);
        int at = index;
        if (!list.IsEmpty() && tools->m_bSeparators && at > 0)
            at = bar.InsertSeparator(at) + 1;
        for (POSITION pos = list.GetHeadPosition(); pos;) {
            auto* tool = static_cast<CDARAUserTool*>(list.GetNext(pos));
            CDARAToolbarMenuButton item(tool->m_uiCmdId, nullptr, -1, tool->m_strLabel);
            const int user = GetCommandImageMap().GetImage(tool->m_uiCmdId, TRUE);
            if (user >= 0) {
                item.m_bUserButton = TRUE;
                item.m_iUserImage = user;
            }
            at = bar.InsertButton(item, at) + 1;
        }
        if (!list.IsEmpty() && tools->m_bSeparators && at < bar.GetCount())
            bar.InsertSeparator(at);
        // Two separators in a row become one.
        for (int i = bar.GetCount() - 1; i > 0; --i) {
            // Going backwards, a removal does not shift the items still to be tested. Three
            // separators in a row also shrink to one.
            if (bar.GetButton(i)->IsSeparator() && bar.GetButton(i - 1)->IsSeparator())
                bar.RemoveButton(i);
        }
    }
}

// Finds the parent popup through the bar that holds the parent button, or through the window that
// hosts the parent ribbon element. Null means that this popup is the root of its chain.
CDARAPopupMenu* CDARAPopupMenu::GetParentPopupMenu() const
{
    if (m_pParentBtn) {
        auto* bar = DYNAMIC_DOWNCAST(CDARAPopupMenuBar, m_pParentBtn->GetParentWnd());
        return bar ? bar->GetParentPopupMenu() : nullptr;
    }
    // A ribbon element shown in a popup: that popup.
    CWnd* host = m_pParentRibbonElement ? m_pParentRibbonElement->GetParentWnd() : nullptr;
    if (!host || !host->GetSafeHwnd())
        return nullptr;
    return DYNAMIC_DOWNCAST(CDARAPopupMenu, CWnd::FromHandlePermanent(::GetParent(host->GetSafeHwnd())));
}

// Links both sides. OnDestroy and the destructor clear the element's side only if it still points
// to this popup, so a newer popup is not cut off.
void CDARAPopupMenu::SetParentRibbonElement(CDARABaseRibbonElement* pElement)
{
    m_pParentRibbonElement = pElement;
    if (pElement)
        pElement->m_pPopupMenu = this;
}

CDARAToolBar* CDARAPopupMenu::GetParentToolBar() const
{
    return m_pParentBtn ? DYNAMIC_DOWNCAST(CDARAToolBar, m_pParentBtn->GetParentWnd()) : nullptr;
}

CDARAToolbarMenuButton* CDARAPopupMenu::GetSelItem()
{
    return m_wndMenuBar.GetHighlightedMenuButton();
}

// Gives the parent button's or element's rectangle in screen coordinates. It returns FALSE when
// there is neither, or when its window does not exist.
BOOL CDARAPopupMenu::GetParentArea(CWnd*& pWnd, CRect& rectParentBtn)
{
    if (m_pParentBtn) {
        pWnd = m_pParentBtn->GetParentWnd();
        if (!pWnd || !pWnd->GetSafeHwnd())
            return FALSE;
        rectParentBtn = m_pParentBtn->m_rect;
    } else if (m_pParentRibbonElement) {
        pWnd = m_pParentRibbonElement->GetParentWnd();
        if (!pWnd || !pWnd->GetSafeHwnd())
            return FALSE;
        rectParentBtn = m_pParentRibbonElement->GetRect();
    } else {
        return FALSE;
    }
    pWnd->ClientToScreen(&rectParentBtn);
    return TRUE;
}

// ---- items ----

int CDARAPopupMenu::InsertItem(const CDARAToolbarMenuButton& button, int iInsertAt)
{
    return m_wndMenuBar.InsertButton(button, iInsertAt);
}

int CDARAPopupMenu::InsertSeparator(int iInsertAt)
{
    return m_wndMenuBar.InsertSeparator(iInsertAt);
}

int CDARAPopupMenu::GetMenuItemCount() const
{
    return m_wndMenuBar.GetCount();
}

CDARAToolbarMenuButton* CDARAPopupMenu::GetMenuItem(int iIndex) const
{
    return DYNAMIC_DOWNCAST(CDARAToolbarMenuButton, m_wndMenuBar.GetButton(iIndex));
}

BOOL CDARAPopupMenu::RemoveItem(int iIndex)
{
    return m_wndMenuBar.RemoveButton(iIndex);
}

void CDARAPopupMenu::RemoveAllItems()
{
    m_wndMenuBar.RemoveAllButtons();
}

// ---- activation ----

CFrameWnd* CDARAPopupMenu::GetMenuFrame(CWnd* pWnd)
{
    HWND hwnd = pWnd ? pWnd->GetSafeHwnd() : nullptr;
    // A popup leads on to its owner and a child window to its parent, so a chain of sub-menus is
    // climbed until the first other top-level window. If that window is not a frame, the globals
    // are asked for its top-level frame.
    while (hwnd) {
        if (DYNAMIC_DOWNCAST(CDARAPopupMenu, CWnd::FromHandlePermanent(hwnd))) {
            hwnd = ::GetWindow(hwnd, GW_OWNER);
            continue;
        }
        if (::GetWindowLongW(hwnd, GWL_STYLE) & WS_CHILD) {
            hwnd = ::GetParent(hwnd);
            continue;
        }
        CWnd* top = CWnd::FromHandle(hwnd);
        if (auto* frame = DYNAMIC_DOWNCAST(CFrameWnd, top))
            return frame;
        return DARAGlobals().GetTopLevelFrame(top);
    }
    return nullptr;
}

void CDARAPopupMenu::NotifyOwnerDialog(BOOL bActive)
{
    CWnd* owner = m_pMessageWnd;
    if (auto* dialog = DYNAMIC_DOWNCAST(CDARADialog, owner))
        dialog->SetActiveMenu(bActive ? this : nullptr);
    else if (auto* page = DYNAMIC_DOWNCAST(CDARAPropertyPage, owner))
        page->SetActiveMenu(bActive ? this : nullptr);
}

CFrameWnd* CDARAPopupMenu::GetOwnerFrame(CWnd* pWnd)
{
    return PopupOwnerFrame(GetMenuFrame(pWnd));
}

// Reports the popup to the frame as the open one; a null popup reports that none is open. FALSE
// means that the frame refused it, and the popup is then already on its way out. CloseMenu also
// calls this to make the parent popup the open one again.
BOOL CDARAPopupMenu::ActivatePopupMenu(CFrameWnd* pTopFrame, CDARAPopupMenu* pPopupMenu)
{
    if (pPopupMenu)
        pPopupMenu->NotifyOwnerDialog(TRUE);
    CFrameWnd* frame = PopupOwnerFrame(pTopFrame);
    if (frame && !DARAFrameShowPopupMenu(frame, pPopupMenu)) {
        // Refused: the popup goes. Posted, as it may still be in creation
        // (which then fails and takes the window with it).
        if (pPopupMenu && pPopupMenu->GetSafeHwnd() && !pPopupMenu->m_bIsClosing) {
            pPopupMenu->m_bIsClosing = TRUE;
            pPopupMenu->PostMessage(WM_CLOSE);
        }
        // The frame may have recorded the popup before refusing it: it hears
        // now that the popup is gone, once.
        if (pPopupMenu && !pPopupMenu->m_bFrameToldClosed) {
            // OnDestroy tests the same flag and so does not tell the frame a second time.
            pPopupMenu->m_bFrameToldClosed = TRUE;
            DARAFrameClosePopupMenu(frame, pPopupMenu);
        }
        return FALSE;
    }
    if (!pPopupMenu)
        return TRUE;
    CDARAPopupMenuBar* bar = pPopupMenu->GetMenuBar();
    // A popup opened from a button that still holds back commands gets a show-all button at its
    // end. The last item is tested first because a parent popup comes through here again when its
    // sub-menu closes.
    if (pPopupMenu->m_pParentBtn && !bar->AreAllCommandsShown()) {
        CDARAToolbarButton* last = bar->GetButton(bar->GetCount() - 1);
        if (!DYNAMIC_DOWNCAST(CDARAShowAllButton, last))
            bar->InsertButton(new CDARAShowAllButton);
    }
    if (pPopupMenu->m_bTrackMode)
        s_pActiveTrackedPopup = pPopupMenu;
    return TRUE;
}

// Closes this popup, with its parent becoming the open one again. The window is normally destroyed
// inside the final SendMessage, and PostNcDestroy deletes the object, so the popup must not be
// used after this call.
void CDARAPopupMenu::CloseMenu(BOOL bSetFocusToBar)
{
    if (!GetSafeHwnd())
        return;
    m_bIsClosing = TRUE;
    SaveToParentButton();
    CFrameWnd* frame = GetOwnerFrame(this);
    if (CDARAPopupMenu* parent = GetParentPopupMenu()) {
        // OnDestroy would otherwise close the parent popup along with this one.
        m_bCloseParent = FALSE;
        ActivatePopupMenu(frame, parent);
    } else {
        ActivatePopupMenu(frame, nullptr);
        NotifyOwnerDialog(FALSE);
        if (bSetFocusToBar) {
            if (CDARAToolBar* toolbar = GetParentToolBar(); toolbar && toolbar->GetSafeHwnd())
                toolbar->SetFocus();
        }
    }
    SendMessage(WM_CLOSE);
}

// While customizing, writes the edited items back into the button that opened the popup. It then
// goes on to the parent popup, whose own export has to include the changed sub-menu, and so up to
// the root. Palette menus are left out.
void CDARAPopupMenu::SaveToParentButton()
{
    if (!CDARAToolBar::s_bCustomizing || !m_pParentBtn || m_pParentBtn->IsMenuPaletteMode())
        return;
    HMENU menu = m_wndMenuBar.ExportToMenu();
    m_pParentBtn->CreateFromMenu(menu);
    if (menu)
        ::DestroyMenu(menu);
    if (CDARAPopupMenu* parent = GetParentPopupMenu())
        parent->SaveToParentButton();
}

BOOL CDARAPopupMenu::PostCommand(UINT commandID)
{
    if (!m_pMessageWnd || !m_pMessageWnd->GetSafeHwnd())
        return FALSE;
    // Ids from 0xF000 to 0xF1EF are sent as system commands: 0xF060, SC_CLOSE, goes as
    // WM_SYSCOMMAND, while 0xF1F0 goes as an ordinary WM_COMMAND. Both are posted, so the command
    // runs after the current message has been handled.
    if (commandID >= 0xF000 && commandID < 0xF1F0)
        return m_pMessageWnd->PostMessage(WM_SYSCOMMAND, commandID);
    return m_pMessageWnd->PostMessage(WM_COMMAND, commandID);
}

void CDARAPopupMenu::ShowAllCommands()
{
    if (!m_pParentBtn)
        return;
    // The switch has to be on before InitMenuBar below, which reads it to decide whether to import
    // the full menu. OnDestroy turns it off again when a popup with no parent button goes.
    CDARAMenuBar::SetShowAllCommands(TRUE);
    CDARAMenuSounds::PlayMenuSound(CDARAMenuSounds::kPopup);
    ShowWindow(SW_HIDE);
    DiscardAnimationBitmaps();
    m_bShown = FALSE;
    // Placing starts again from the location first asked for, since the larger menu may need a
    // different position.
    m_ptLocation = m_ptLocationInitial;
    InitMenuBar();
    PlaceMenuBar(TRUE);
    FitShadowToParent();
    SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    if (CWnd* bar = m_pParentBtn->GetParentWnd(); bar && bar->GetSafeHwnd())
        bar->InvalidateRect(&m_pParentBtn->m_rect);
}

// Turns personalised menus off for the whole process until OnDestroy restores them. Call it before
// Create, as the menu is imported during creation, and once per popup: a second call would save
// the FALSE set by the first, and the setting would not come back.
void CDARAPopupMenu::ForceShowAllCommands()
{
    m_bSavedRecentlyUsed = CDARAMenuBar::IsRecentlyUsedMenus();
    CDARAMenuBar::SetRecentlyUsedMenus(FALSE);
    m_bShowAllCommands = TRUE;
}

BOOL CDARAPopupMenu::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    if (CMiniFrameWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    // Commands and update requests that the popup's own routing does not handle go on to the
    // message window.
    return m_pMessageWnd && m_pMessageWnd->GetSafeHwnd() &&
           m_pMessageWnd->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

void CDARAPopupMenu::OnActivateApp(BOOL bActive, DWORD dwThreadID)
{
    CMiniFrameWnd::OnActivateApp(bActive, dwThreadID);
    // Switching to another application closes the menu, but not while customizing or while a
    // command is running.
    if (!bActive && !CDARAToolBar::s_bCustomizing && !IsInCommand()) {
        if (m_bTrackMode)
            m_bIsClosing = TRUE;
        PostMessage(WM_CLOSE);
    }
}

int CDARAPopupMenu::OnMouseActivate(CWnd*, UINT, UINT)
{
    // The focus stays where it is while the menu is open.
    return MA_NOACTIVATE;
}

void CDARAPopupMenu::OnShowWindow(BOOL bShow, UINT nStatus)
{
    CMiniFrameWnd::OnShowWindow(bShow, nStatus);
    if (!bShow)
        m_bShown = FALSE;
}

// Cuts the popup's ties to its shadow, parent, customization page, owner dialog and frame, and
// clears the statics that name it. When m_bCloseParent is set, the close also passes to the parent
// popup. Several steps need links that later steps clear, so their order matters.
void CDARAPopupMenu::OnDestroy()
{
    KillTimer(1);
    KillTimer(2);
    if (m_pWndShadow) {
        if (m_pWndShadow->GetSafeHwnd()) {
            m_pWndShadow->ShowWindow(SW_HIDE);
            m_pWndShadow->DestroyWindow();
        }
        delete m_pWndShadow;
        m_pWndShadow = nullptr;
    }
    // Undoes ForceShowAllCommands, but turns personalised menus back on only if they were on
    // before.
    if (m_bShowAllCommands) {
        if (m_bSavedRecentlyUsed)
            CDARAMenuBar::SetRecentlyUsedMenus(TRUE);
        // The mini frame's pages button that opened the menu comes up again.
        if (auto* mini = DYNAMIC_DOWNCAST(CDARAMiniFrameWnd, GetParent())) {
            if (CDARACaptionButton* button = mini->FindButton(kPagesMenuButtonHit)) {
                button->m_bPushed = FALSE;
                mini->RedrawWindow(nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
            }
        }
    }
    // An item dragged out of the menu while customizing (not copied) goes
    // with the menu: its bar must not be touched once the drag ends.
    int dragged = -1;
    // GetKeyState is negative while the key is down, so this condition requires Ctrl to be up.
    if (CDARAToolBar::s_bCustomizing && CDARAToolBar::GetDragSourceBar(&dragged) == &m_wndMenuBar && dragged >= 0 &&
        ::GetKeyState(VK_CONTROL) >= 0) {
        m_wndMenuBar.RemoveButton(dragged);
        CDARAToolBar::ForgetDragSource();
    }
    // Both are fetched now because the ribbon link, through which the parent may be found, can be
    // cleared below.
    CDARAPopupMenu* parent = GetParentPopupMenu();
    CFrameWnd* frame = GetOwnerFrame(this);
    if (m_pParentRibbonElement) {
        // The element no longer shows this popup as its open one.
        if (m_pParentRibbonElement->m_pPopupMenu == this)
            m_pParentRibbonElement->m_pPopupMenu = nullptr;
        // A mini toolbar outside a context menu stays when its sub-menu goes.
        auto* floaty = DYNAMIC_DOWNCAST(CDARARibbonFloaty, parent);
        if (parent && parent->GetShadowWnd() && floaty && !floaty->m_bContextMenuMode)
            m_bCloseParent = FALSE;
        if (m_bCloseParent && !CDARAToolBar::s_bCustomizing && parent && parent->GetSafeHwnd()) {
            CPoint cursor;
            ::GetCursorPos(&cursor);
            CRect parentRect;
            parent->GetWindowRect(&parentRect);
            // The parent popup stays open if the cursor is still over it, unless it is set to
            // close with its child.
            if (parent->IsCloseWithChild() || !parentRect.PtInRect(cursor)) {
                parent->PostMessage(WM_CLOSE);
                // The element goes with that popup: it is not told of this one.
                m_pParentRibbonElement = nullptr;
            }
        }
    }
    if (m_pParentBtn) {
        // The edited menu is saved first, while the button still refers to this popup.
        SaveToParentButton();
        m_pParentBtn->m_pPopupMenu = nullptr;
        m_pParentBtn->m_bClickedOnMenu = FALSE;
        if (m_bCloseParent && !CDARAToolBar::s_bCustomizing && parent && parent->GetSafeHwnd())
            parent->PostMessage(WM_CLOSE);
    } else {
        // A popup that no button opened ends the show-all state, so menus opened later can be
        // personalised again.
        CDARAMenuBar::SetShowAllCommands(FALSE);
    }
    // A customization page's preview tells the page it is gone.
    if (CDARAMenuPage* page = m_pMenuCustomizationPage) {
        // The link is cleared first, so this popup no longer refers to the page while the page's
        // handler runs.
        m_pMenuCustomizationPage = nullptr;
        page->OnContextMenuClosed();
    }
    // An owner dialog forgets the popup it knew as its open menu.
    if (CDARADialogLook::GetActiveMenu() == this)
        NotifyOwnerDialog(FALSE);
    // The frame hears that the popup closed; its open popup is now the
    // parent when that stays, or none.
    const BOOL wasActive = CDARAFrameImpl::GetActivePopupMenu() == this;
    // If the frame has already heard of the closing, it is not called again and the popup counts
    // as reported.
    const BOOL told = m_bFrameToldClosed || DARAFrameClosePopupMenu(frame, this);
    m_bFrameToldClosed = TRUE;
    // When the report was not taken, the record of the active popup is cleared here, or it would
    // go on pointing to a deleted object.
    if (!told && wasActive)
        CDARAFrameImpl::SetActivePopupMenu(nullptr);
    // A parent popup that stays open becomes the active one again.
    if (wasActive && parent && parent->GetSafeHwnd() && !m_bCloseParent)
        CDARAFrameImpl::SetActivePopupMenu(parent);
    if (s_pActiveTrackedPopup == this)
        s_pActiveTrackedPopup = nullptr;
    if (s_pOpenMenu == this)
        s_pOpenMenu = nullptr;
    // When the root popup goes and no tracked popup is left, the toolbar drops its highlighted
    // button, unless it has the keyboard focus.
    if (!CDARAToolBar::s_bCustomizing && !s_pActiveTrackedPopup && !parent) {
        CDARAToolBar* toolbar = GetParentToolBar();
        if (toolbar && toolbar->GetSafeHwnd() && ::GetFocus() != toolbar->GetSafeHwnd())
            toolbar->SetHotButton(nullptr);
    }
    DiscardAnimationBitmaps();
    CMiniFrameWnd::OnDestroy();
}

void CDARAPopupMenu::PostNcDestroy()
{
    // Whoever the popup last reported to, nothing may keep it once it is gone.
    if (s_pActivePopup == this)
        s_pActivePopup = nullptr;
    if (s_pOpenMenu == this)
        s_pOpenMenu = nullptr;
    // OnDestroy clears the button's pointer to the popup but not this one, so the parent button
    // has to live until the popup's window is gone.
    if (m_pParentBtn)
        m_pParentBtn->OnCancelMode();
    if (CDARABaseRibbonElement* element = m_pParentRibbonElement) {
        m_pParentRibbonElement = nullptr;
        // An element that already shows another popup is left alone.
        if (!element->m_pPopupMenu || element->m_pPopupMenu == this)
            element->SetDroppedDown(nullptr);
    }
    // The popup deletes itself with its window, so it has to be created with new, and no pointer
    // to it may be used afterwards.
    delete this;
}
