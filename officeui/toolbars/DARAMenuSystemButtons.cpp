/*
 * Implements special menu entries: a popup row that expands the menu to its full set of commands,
 * a button that shows an icon and opens a system menu, and buttons drawn for one system command
 * each. The system menu button keeps borrowed handles, builds its popup menu through the base
 * class and then copies the live check and enable states onto it. Once the popup exists, its
 * messages are directed to the active MDI child, found through the frame that routes popups or the
 * one that holds the bar. A double click closes the popup first and then asks that child to close.
 */
#include "officeui/toolbars/DARAMenuSystemButtons.h"

#include "officeui/docking/DARAMiniFrameWnd.h"
#include "officeui/foundation/DARAGlobals.h"
#include "officeui/foundation/DARAVisualManager.h"
#include "officeui/frames/DARAFrameImpl.h"
#include "officeui/toolbars/DARAPopupMenu.h"
#include "officeui/toolbars/DARAToolBar.h"

#include "officeui/foundation/DARAResourceScope.h"
#include "officeui/toolbars/DARAKeyHelper.h"
#include "officeui/toolbars/DARATipText.h"

#include <algorithm>

namespace {
enum { kShowAllTip = 16025 };
}  // namespace

IMPLEMENT_SERIAL(CDARAToolbarSystemMenuButton, CDARAToolbarMenuButton, VERSIONABLE_SCHEMA | 1)
IMPLEMENT_DYNCREATE(CDARAToolbarMenuButtonsButton, CDARAToolbarButton)

BOOL CDARAShowAllButton::s_bShowAllAfterDelay = TRUE;

CSize CDARAShowAllButton::CalculateSize(CDC* pDC, const CSize& sizeDefault, BOOL /*bHorz*/)
{
    return CSize(50, CDARAVisualManager::GetInstance()->GetShowAllMenuItemsHeight(pDC, sizeDefault));
}

void CDARAShowAllButton::OnDraw(CDC* pDC, const CRect& rect, CDARAImageStrip* /*pImages*/, BOOL /*bHorz*/,
                                BOOL /*bCustomizeMode*/, BOOL bHighlight, BOOL /*bDrawBorder*/, BOOL /*bGray*/)
{
    FillInterior(pDC, rect, bHighlight, FALSE);
    CRect inner = rect;
    inner.DeflateRect(1, 1);
    const BOOL pressed = (m_nStyle & DARA_TBBS_CHECKED_OR_PRESSED) != 0;
    // Highlight outranks pressed here, while the border below tests pressed first: a row that is
    // both is filled with state 2 but gets border style 1.
    const int state = bHighlight ? 2 : pressed ? 1 : 0;
    CDARAVisualManager* look = CDARAVisualManager::GetInstance();
    look->OnDrawShowAllMenuItems(pDC, inner, state);
    if (pressed)
        look->OnDrawButtonBorder(pDC, this, inner, 1);
    else if (bHighlight)
        look->OnDrawButtonBorder(pDC, this, inner, 2);
}

BOOL CDARAShowAllButton::OnClick(CWnd* /*pWnd*/, BOOL bDelay)
{
    auto* bar = DYNAMIC_DOWNCAST(CDARAPopupMenuBar, GetParentWnd());
    if (!bar)
        return FALSE;
    if (bDelay) {
        // Resting on the row expands the menu after twice the sub-menu
        // delay: the bar's open timer comes back through OpenPopupMenu.
        if (s_bShowAllAfterDelay)
            bar->StartPopupMenuTimer(this, 2);
        // The delayed call counts as handled even when expanding by delay is switched off and no
        // timer was started.
        return TRUE;
    }
    CDARAPopupMenu* popup = bar->GetParentPopupMenu();
    if (!popup)
        return FALSE;
    // The popup fills its bar again, and this row goes with the old items:
    // nothing of it may be touched afterwards.
    popup->ShowAllCommands();
    return TRUE;
}

INT_PTR CDARAShowAllButton::OnToolHitTest(const CWnd* /*pWnd*/, TOOLINFOW* pTI)
{
    if (!pTI)
        return FALSE;
    // The shortcut shown in the tip is Ctrl+Down, formatted from a local accelerator entry rather
    // than looked up in a table.
    const ACCEL expand = {FVIRTKEY | FCONTROL, VK_DOWN, 0};
    CString key;
    CDARAKeyHelper(&expand).Format(key);
    wchar_t format[256] = {};
    {
        CDARAResourceScope scope;
        ::LoadStringW(AfxGetResourceHandle(), kShowAllTip, format, 255);
    }
    CString text = format;
    // If the string could not be loaded, the zeroed buffer gives an empty text and the method
    // still returns TRUE.
    text.Replace(L"%1", key);
    pTI->lpszText = DARAHeapTipText(text);
    pTI->uId = 0;
    return TRUE;
}

CDARAToolbarSystemMenuButton::CDARAToolbarSystemMenuButton(HMENU hSystemMenu, HICON hIcon)
    : CDARAToolbarMenuButton(0, hSystemMenu, -1, nullptr, FALSE), m_hSysIcon(hIcon), m_hSystemMenu(hSystemMenu)
{
    m_bImage = FALSE;
}

void CDARAToolbarSystemMenuButton::CreateFromMenu(HMENU hMenu)
{
    m_hSystemMenu = hMenu;
}

HMENU CDARAToolbarSystemMenuButton::CreateMenu() const
{
    // The states are set on the menu the base class returns, so they are read anew each time a
    // menu is created.
    HMENU menu = CDARAToolbarMenuButton::CreateMenu();
    if (menu)
        ApplySystemMenuState(menu);
    return menu;
}

void CDARAToolbarSystemMenuButton::OnAfterCreatePopupMenu()
{
    CDARAPopupMenu* popup = GetPopupMenu();
    if (!popup || !popup->GetSafeHwnd())
        return;
    // The frame that routes popups (an in-place frame while one is active)
    // before the bar's own.
    CWnd* bar = GetParentWnd();
    CFrameWnd* routing = CDARAFrameImpl::GetTopLevelFrameOverride();
    // An override frame with a window decides alone: if it leads to no MDI frame, the result is
    // null and the bar's own frame is not tried, so the popup keeps its message window.
    CMDIFrameWnd* frame = routing && routing->GetSafeHwnd() ? MDIFrameOf(routing) : GetMDIFrame(bar);
    if (CMDIChildWnd* child = frame ? frame->MDIGetActive() : nullptr)
        popup->SetMessageWnd(child);
}

void CDARAToolbarSystemMenuButton::OnCancelMode()
{
    CDARAPopupMenu* popup = GetPopupMenu();
    if (popup && ::IsWindow(popup->GetSafeHwnd())) {
        // A popup that is carrying out a command is left as it is, and the button keeps its link
        // to it.
        if (popup->IsInCommand())
            return;
        popup->SaveToParentButton();
        // Must be cleared before CloseMenu, so that closing this popup does not take its parent
        // along.
        popup->m_bCloseParent = FALSE;
        popup->CloseMenu(FALSE);
    }
    ForgetPopup();
    m_bToBeClosed = FALSE;
}

void CDARAToolbarSystemMenuButton::Serialize(CArchive& ar)
{
    CObject::Serialize(ar);  // nothing of its own: it is made anew for each child
}

void CDARAToolbarSystemMenuButton::CopyFrom(const CDARAToolbarButton& src)
{
    CDARAToolbarMenuButton::CopyFrom(src);
    // The handles are copied as they are; neither button owns them, so both may refer to the same
    // menu and icon. The cast is needed because the macro takes a non-const pointer.
    if (const auto* other = DYNAMIC_DOWNCAST(CDARAToolbarSystemMenuButton, const_cast<CDARAToolbarButton*>(&src))) {
        m_hSysIcon = other->m_hSysIcon;
        m_hSystemMenu = other->m_hSystemMenu;
    }
}

CSize CDARAToolbarSystemMenuButton::CalculateSize(CDC* /*pDC*/, const CSize& sizeDefault, BOOL /*bHorz*/)
{
    return CSize(::GetSystemMetrics(SM_CXMENUSIZE), sizeDefault.cy);
}

void CDARAToolbarSystemMenuButton::OnDraw(CDC* pDC, const CRect& rect, CDARAImageStrip* /*pImages*/, BOOL, BOOL, BOOL,
                                          BOOL, BOOL)
{
    if (!m_hSysIcon)
        return;
    const int cx = (std::min)(::GetSystemMetrics(SM_CXSMICON), ::GetSystemMetrics(SM_CXMENUSIZE));
    // Taking the smaller metric keeps the icon within the menu button size. The draw call centres
    // it vertically: an icon 16 high in a rectangle 22 high starts 3 pixels below the top.
    const int cy = (std::min)(::GetSystemMetrics(SM_CYSMICON), ::GetSystemMetrics(SM_CYMENUSIZE));
    ::DrawIconEx(pDC->GetSafeHdc(), rect.left, rect.top + (rect.Height() - cy) / 2, m_hSysIcon, cx, cy, 0, nullptr,
                 DI_NORMAL);
}

CMDIFrameWnd* CDARAToolbarSystemMenuButton::GetMDIFrame(CWnd* pBar)
{
    return MDIFrameOf(DARAGlobals().GetTopLevelFrame(pBar));
}

CMDIFrameWnd* CDARAToolbarSystemMenuButton::MDIFrameOf(CFrameWnd* pFrame)
{
    // A mini frame is replaced by its owner frame. The permanent lookup finds only windows that
    // already have a lasting object; otherwise the pointer becomes null, and so does the result.
    if (auto* mini = DYNAMIC_DOWNCAST(CDARAMiniFrameWnd, pFrame))
        pFrame = DYNAMIC_DOWNCAST(CFrameWnd, CWnd::FromHandlePermanent(mini->GetOwnerFrameHandle()));
    return DYNAMIC_DOWNCAST(CMDIFrameWnd, pFrame);
}

void CDARAToolbarSystemMenuButton::ApplySystemMenuState(HMENU hMenu) const
{
    if (!hMenu || !m_hSystemMenu)
        return;
    // On failure the count is -1 and the loop does not run.
    const int count = ::GetMenuItemCount(m_hSystemMenu);
    for (int i = 0; i < count; ++i) {
        const UINT id = ::GetMenuItemID(m_hSystemMenu, i);
        if (id == 0 || id == static_cast<UINT>(-1))
            continue;  // separators and sub-menus
        // States are read by position but applied by command, so the two menus need not have the
        // same order. Cleared bits count as well: for a state with only MF_GRAYED set, the check
        // mask gives 0, which is MF_UNCHECKED, and so removes an old check mark.
        const UINT state = ::GetMenuState(m_hSystemMenu, i, MF_BYPOSITION);
        ::CheckMenuItem(hMenu, id, MF_BYCOMMAND | (state & MF_CHECKED));
        ::EnableMenuItem(hMenu, id, MF_BYCOMMAND | (state & (MF_DISABLED | MF_GRAYED)));
    }
}

void CDARAToolbarSystemMenuButton::OnDoubleClick(CWnd* pWnd)
{
    if (CDARAToolBar::s_bCustomizing || !pWnd)
        return;
    // The popup goes first, because the close command below may destroy the child whose system
    // menu it shows.
    OnCancelMode();
    CMDIFrameWnd* frame = GetMDIFrame(pWnd);
    CWnd* child = frame ? frame->MDIGetActive() : nullptr;
    if (!child)
        return;
    HMENU menu = ::GetSystemMenu(child->GetSafeHwnd(), FALSE);
    // GetMenuState returns -1 when the menu has no Close item; with all bits set the test
    // succeeds, so such a child is not closed either. Without any system menu the test is skipped
    // and the command is sent.
    if (menu && (::GetMenuState(menu, SC_CLOSE, MF_BYCOMMAND) & (MFS_GRAYED | MFS_DISABLED)))
        return;  // the child may not be closed
    child->SendMessage(WM_SYSCOMMAND, SC_CLOSE);
}

void CDARAToolbarMenuButtonsButton::CopyFrom(const CDARAToolbarButton& src)
{
    CDARAToolbarButton::CopyFrom(src);
    if (const auto* other = DYNAMIC_DOWNCAST(CDARAToolbarMenuButtonsButton, const_cast<CDARAToolbarButton*>(&src)))
        m_uiSystemCommand = other->m_uiSystemCommand;
}

CSize CDARAToolbarMenuButtonsButton::CalculateSize(CDC* /*pDC*/, const CSize& /*sizeDefault*/, BOOL /*bHorz*/)
{
    return CSize(::GetSystemMetrics(SM_CXMENUSIZE), ::GetSystemMetrics(SM_CYMENUSIZE));
}

void CDARAToolbarMenuButtonsButton::OnDraw(CDC* pDC, const CRect& rect, CDARAImageStrip* /*pImages*/, BOOL, BOOL,
                                           BOOL bHighlight, BOOL, BOOL)
{
    // The command and the style are handed on together, so one class can serve for each of the
    // system commands.
    CDARAVisualManager::GetInstance()->OnDrawMenuSystemButton(pDC, rect, m_uiSystemCommand, m_nStyle, bHighlight);
}
