/*
 * Gives an existing dialog window the skinned look and lets a popup menu opened from it take over
 * input. Enabling the look walks the direct children, attaches wrappers to those without a
 * permanent CWnd, and keeps the wrappers until OnDestroy or the destructor. The glass margins
 * become strips of the client area, used to tell children they lie on glass and to paint those
 * strips black. Presses reach an open menu by two routes, PreTranslateMessage and a thread mouse
 * hook for points outside the dialog, which meet in ProcessMouseClick. The active menu, the hook
 * and the hooked look are static and so shared by all dialogs.
 */
#include "officeui/controls/DARADialogLook.h"

#include "officeui/controls/DARAButton.h"
#include "officeui/controls/DARAComboBox.h"
#include "officeui/controls/DARAGroup.h"
#include "officeui/controls/DARAProgressCtrl.h"
#include "officeui/controls/DARASliderCtrl.h"
#include "officeui/controls/DARAStatic.h"
#include "officeui/controls/DARAWnd.h"
#include "officeui/foundation/DARAGlobals.h"
#include "officeui/foundation/DARAVisualManager.h"
#include "officeui/toolbars/DARAPopupMenu.h"
#include "officeui/toolbars/DARAPopupMenuBar.h"
#include "officeui/toolbars/DARAUserTools.h"
#include "officeui/visualmanagers/DARAVisualManager2007.h"

#include <cstring>

#ifndef WF_STAYACTIVE
// A bit of CWnd::m_nFlags that MFC keeps in a private header; the guard lets MFC's own definition
// win.
#define WF_STAYACTIVE 0x0020
#endif

CDARAPopupMenu* CDARADialogLook::s_pActiveMenu = nullptr;
HHOOK CDARADialogLook::s_hookMouse = nullptr;
CDARADialogLook* CDARADialogLook::s_pHookedLook = nullptr;

namespace {

constexpr UINT kRedrawAll = RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW;

// Looks the class up by its registered runtime name, so its header is not needed here. The result
// is null if the class is not registered, cannot be created dynamically or is not a window class;
// in the last case the object is deleted.
CWnd* CreateByName(const char* className)
{
    CRuntimeClass* runtime = CRuntimeClass::FromName(className);
    if (!runtime)
        return nullptr;
    CObject* object = runtime->CreateObject();
    CWnd* wnd = DYNAMIC_DOWNCAST(CWnd, object);
    if (!wnd)
        delete object;
    return wnd;
}

}  // namespace

CDARADialogLook::CDARADialogLook(CWnd& owner) : m_Dlg(owner)
{
    m_rectRedraw.SetRectEmpty();
}

CDARADialogLook::~CDARADialogLook()
{
    while (!m_lstCaptionSysButtons.IsEmpty())
        delete m_lstCaptionSysButtons.RemoveHead();
    // After OnDestroy the array is empty, so this frees wrappers only when the window did not go
    // through it.
    for (INT_PTR i = 0; i < m_arSubclassedCtrls.GetSize(); ++i)
        delete m_arSubclassedCtrls[i];
    m_arSubclassedCtrls.RemoveAll();
    // The hook may still be installed; with a null look it just passes messages on instead of
    // calling a destroyed object.
    if (s_pHookedLook == this)
        s_pHookedLook = nullptr;
    // A later window with this handle must not inherit the caption state.
    if (auto* look = DYNAMIC_DOWNCAST(CDARAVisualManager2007, CDARAVisualManager::GetCurrent()))
        look->OnFrameDestroyed(m_Dlg.GetSafeHwnd());
}

// Returns a new, unattached wrapper that the caller owns, or null for a class that keeps its
// standard look. Names are compared with case.
CWnd* CDARADialogLook::CreateWrapperFor(LPCTSTR lpszClassName, DWORD dwStyle)
{
    const CString name(lpszClassName);
    if (name == L"Static")
        return new CDARAStatic;
    // The low four bits hold the button type: style 0x50000007 gives 7, a group box, while an
    // automatic check box gives 3 and becomes a CDARAButton.
    if (name == L"Button")
        return (dwStyle & 0x0F) == BS_GROUPBOX ? static_cast<CWnd*>(new CDARAGroup) : new CDARAButton;
    if (name == L"msctls_progress32")
        return new CDARAProgressCtrl;
    if (name == L"msctls_trackbar32")
        return new CDARASliderCtrl;
    if (name == L"Edit")
        return CreateByName("CDARAEdit");
    if (name == L"ComboBox")
        return new CDARAComboBox;
    if (name == L"ScrollBar")
        return CreateByName("CDARAScrollBar");
    if (name == L"msctls_updown32")
        return CreateByName("CDARASpinButtonCtrl");
    return nullptr;
}

void CDARADialogLook::EnableVisualManagerLook(BOOL bEnable, BOOL bNCArea, const CList<UINT, UINT>* plstNonSubclassedItems)
{
    // Stored before the window test, so that a call made before creation is remembered and the
    // dialog can repeat it in OnInitDialog.
    m_bVisualManagerStyle = bEnable;
    m_bVisualManagerNCArea = bNCArea;
    if (!m_Dlg.GetSafeHwnd())
        return;
    for (HWND child = ::GetWindow(m_Dlg.m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        const UINT id = static_cast<UINT>(::GetDlgCtrlID(child));
        if (plstNonSubclassedItems && plstNonSubclassedItems->Find(id))
            continue;
        CWnd* permanent = CWnd::FromHandlePermanent(child);
        if (auto* button = DYNAMIC_DOWNCAST(CDARAButton, permanent))
            button->m_bVisualManagerStyle = bEnable;
        // Children that already have a permanent object are left alone. This protects the dialog's
        // own control members and keeps a second call from wrapping a control twice. Disabling
        // removes no wrapper; the controls are only told of the new mode.
        if (bEnable && !permanent) {
            wchar_t className[256] = {};
            ::GetClassNameW(child, className, 255);
            if (CWnd* wrapper = CreateWrapperFor(className, static_cast<DWORD>(::GetWindowLongW(child, GWL_STYLE)))) {
                // On success the array owns the wrapper; on failure nothing refers to it, so it is
                // deleted at once.
                if (wrapper->SubclassWindow(child))
                    m_arSubclassedCtrls.Add(wrapper);
                else
                    delete wrapper;
            }
        }
        ::SendMessageW(child, VUZU_ONSETCONTROLVMMODE, bEnable, 0);
    }
    OnChangeVisualManager();
    RedrawOwner();
}

void CDARADialogLook::RedrawOwner()
{
    if (m_Dlg.GetSafeHwnd() && m_Dlg.IsWindowVisible())
        m_Dlg.RedrawWindow(nullptr, nullptr, kRedrawAll);
}

BOOL CDARADialogLook::HasAeroMargins() const
{
    return m_AeroMargins.cxLeftWidth != 0 || m_AeroMargins.cxRightWidth != 0 || m_AeroMargins.cyTopHeight != 0 ||
           m_AeroMargins.cyBottomHeight != 0;
}

// The strips come in the order left, right, top, bottom, in client coordinates, and a zero margin
// leaves its strip empty. For a client of 400 by 300, a top margin of 40 gives (0, 0, 400, 40) and
// a bottom margin of 30 gives (0, 270, 400, 300). Strips may overlap in the corners.
void CDARADialogLook::GetAeroStrips(CRect strips[4]) const
{
    CRect client;
    m_Dlg.GetClientRect(&client);
    for (int i = 0; i < 4; ++i)
        strips[i].SetRectEmpty();
    if (m_AeroMargins.cxLeftWidth != 0)
        strips[0].SetRect(client.left, client.top, client.left + m_AeroMargins.cxLeftWidth, client.bottom);
    if (m_AeroMargins.cxRightWidth != 0)
        strips[1].SetRect(client.right - m_AeroMargins.cxRightWidth, client.top, client.right, client.bottom);
    if (m_AeroMargins.cyTopHeight != 0)
        strips[2].SetRect(client.left, client.top, client.right, client.top + m_AeroMargins.cyTopHeight);
    if (m_AeroMargins.cyBottomHeight != 0)
        strips[3].SetRect(client.left, client.bottom - m_AeroMargins.cyBottomHeight, client.right, client.bottom);
}

BOOL CDARADialogLook::EnableAero(MARGINS& margins)
{
    // Kept even without a window, so that OnInitDialog and a change of composition can apply the
    // margins again.
    m_AeroMargins = margins;
    // Glass margins need the skinned controls, so a non-zero margin switches the look on by
    // itself.
    if (HasAeroMargins() && !m_bVisualManagerStyle)
        EnableVisualManagerLook(TRUE, FALSE, nullptr);
    if (!m_Dlg.GetSafeHwnd())
        return TRUE;
    CDARAGlobals& g = DARAGlobals();
    const BOOL result = g.ExtendFrameIntoClientArea(m_Dlg.m_hWnd, &m_AeroMargins);
    const BOOL composition = g.IsDwmCompositionEnabled();
    CRect strips[4];
    GetAeroStrips(strips);
    for (HWND child = ::GetWindow(m_Dlg.m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        BOOL onGlass = FALSE;
        // Sharing some area with one strip is enough: under a top margin of 40, a control from 30
        // to 50 counts as on glass, one starting at 40 does not. Without composition or margins
        // the children are told FALSE, which undoes an earlier TRUE.
        if (composition && HasAeroMargins()) {
            CRect rect;
            ::GetWindowRect(child, &rect);
            m_Dlg.ScreenToClient(&rect);
            for (const CRect& strip : strips) {
                CRect common;
                if (!strip.IsRectEmpty() && common.IntersectRect(&strip, &rect))
                    onGlass = TRUE;
            }
        }
        ::SendMessageW(child, VUZU_ONSETCONTROLAERO, onGlass, 0);
    }
    RedrawOwner();
    return result;
}

// GDI writes black with a zero alpha, which the desktop compositor shows as glass. Without
// composition the strips would appear as plain black bars, hence the test.
void CDARADialogLook::ClearAeroAreas(CDC* pDC)
{
    if (!HasAeroMargins() || !m_Dlg.GetSafeHwnd() || !DARAGlobals().IsDwmCompositionEnabled())
        return;
    CRect strips[4];
    GetAeroStrips(strips);
    for (const CRect& strip : strips)
        if (!strip.IsRectEmpty())
            pDC->FillSolidRect(&strip, RGB(0, 0, 0));
}

void CDARADialogLook::OnDWMCompositionChanged()
{
    if (!HasAeroMargins() || !m_Dlg.GetSafeHwnd())
        return;
    // The frame extension does not survive switching composition off and on, so the same margins
    // are applied again, and the children learn whether they still lie on glass.
    MARGINS margins = m_AeroMargins;
    EnableAero(margins);
    OnChangeVisualManager();
    m_Dlg.RedrawWindow(nullptr, nullptr, kRedrawAll);
}

// A null result tells the dialog to fall back on its base class. Only static and button windows
// that ask for CTLCOLOR_STATIC get a brush here.
HBRUSH CDARADialogLook::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
{
    if (nCtlColor != CTLCOLOR_STATIC || !pWnd || !pWnd->GetSafeHwnd())
        return nullptr;
    CDARAGlobals& g = DARAGlobals();
    wchar_t className[256] = {};
    ::GetClassNameW(pWnd->m_hWnd, className, 255);
    const DWORD style = pWnd->GetStyle();
    if (std::wcscmp(className, L"Static") == 0) {
        pDC->SetBkMode(TRANSPARENT);
        if (m_bVisualManagerStyle)
            pDC->SetTextColor(g.m_clrBarText);
        // The empty brush leaves the dialog background visible behind the text; icon controls get
        // the dialog's brush instead.
        if (m_bTransparentStaticCtrls && (style & 0x3) != SS_ICON)
            return static_cast<HBRUSH>(::GetStockObject(NULL_BRUSH));
        return static_cast<HBRUSH>(CDARAVisualManager::GetInstance()->GetDlgBackBrush(&m_Dlg)->GetSafeHandle());
    }
    if (std::wcscmp(className, L"Button") == 0) {
        // Type bits of 0 mean a plain push button, which takes the path below; check boxes, radio
        // buttons and group boxes get the dialog's brush.
        if ((style & 0x07) != 0 && m_bVisualManagerStyle) {
            pDC->SetTextColor(g.m_clrBarText);
            pDC->SetBkMode(TRANSPARENT);
            return static_cast<HBRUSH>(CDARAVisualManager::GetInstance()->GetDlgBackBrush(&m_Dlg)->GetSafeHandle());
        }
        if (!(style & 0x04))
            pDC->SetBkMode(TRANSPARENT);
        return static_cast<HBRUSH>(::GetStockObject(NULL_BRUSH));
    }
    return nullptr;
}

void CDARADialogLook::SetActiveMenu(CDARAPopupMenu* pMenu)
{
    s_pActiveMenu = pMenu;
    if (pMenu) {
        // The hook covers this thread only and is installed once. When one menu replaces another,
        // the hook stays and only the look it reports to changes.
        if (!s_hookMouse)
            s_hookMouse = ::SetWindowsHookExW(WH_MOUSE, MouseHook, nullptr, ::GetCurrentThreadId());
        s_pHookedLook = this;
    } else {
        if (s_hookMouse)
            ::UnhookWindowsHookEx(s_hookMouse);
        s_hookMouse = nullptr;
        s_pHookedLook = nullptr;
    }
}

// Watches for presses outside the dialog rectangle, which the dialog's own PreTranslateMessage may
// not see. Presses inside are left to that method, so they are not handled twice. The answer of
// ProcessMouseClick is ignored, and the message is always passed on.
LRESULT CALLBACK CDARADialogLook::MouseHook(int nCode, WPARAM wParam, LPARAM lParam)
{
    if (nCode == HC_ACTION && s_pHookedLook) {
        switch (wParam) {
        case WM_NCLBUTTONDOWN:
        case WM_NCRBUTTONDOWN:
        case WM_NCMBUTTONDOWN:
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
        case WM_MBUTTONDOWN: {
            const auto* info = reinterpret_cast<const MOUSEHOOKSTRUCT*>(lParam);
            CRect dialog;
            if (s_pHookedLook->m_Dlg.GetSafeHwnd())
                s_pHookedLook->m_Dlg.GetWindowRect(&dialog);
            if (!dialog.PtInRect(info->pt))
                s_pHookedLook->ProcessMouseClick(info->pt);
            break;
        }
        default:
            break;
        }
    }
    return ::CallNextHookEx(s_hookMouse, nCode, wParam, lParam);
}

namespace {

// The shadow belongs to the popup window but looks like the area behind it, so a press there
// dismisses the menu.
BOOL IsEdgeHit(int hit)
{
    return hit == DARA_POPUP_HIT_SHADOW_RIGHT || hit == DARA_POPUP_HIT_SHADOW_BOTTOM;
}

}  // namespace

void CDARADialogLook::FocusDialogAwayFromToolbar()
{
    // Focus moves only if a library toolbar holds it; a focused edit field, for example, keeps it.
    const HWND focus = ::GetFocus();
    if (focus && m_Dlg.GetSafeHwnd() && DYNAMIC_DOWNCAST(CDARAToolBar, CWnd::FromHandlePermanent(focus)))
        m_Dlg.SetFocus();
}

// Takes screen coordinates. TRUE means the press is used up and must not reach the window under
// it; FALSE lets it through, even when it has just closed the menu.
BOOL CDARADialogLook::ProcessMouseClick(POINT pt)
{
    if (CDARAToolBar::s_bCustomizing)
        return FALSE;
    CDARAPopupMenu* popup = s_pActiveMenu;
    if (!popup || !::IsWindow(popup->GetSafeHwnd()))
        return FALSE;
    const int hit = popup->HitTest(pt);
    if (IsEdgeHit(hit)) {
        popup->SendMessage(WM_CLOSE);
        m_Dlg.SetFocus();
        return TRUE;
    }
    // A press inside the menu is left for the menu itself to handle.
    if (hit != DARA_POPUP_HIT_OUTSIDE)
        return FALSE;
    CDARAToolbarMenuButton* button = popup->GetParentButton();
    CWnd* bar = button ? button->GetParentWnd() : nullptr;
    if (bar && bar->GetSafeHwnd()) {
        // Non-null when the opening button sits in another popup menu, so that the active popup is
        // a submenu.
        auto* menuBar = DYNAMIC_DOWNCAST(CDARAPopupMenuBar, bar);
        CPoint client(pt);
        // The button's rectangle is compared in the client coordinates of its bar, while pt is in
        // screen coordinates.
        bar->ScreenToClient(&client);
        if (button->m_rect.PtInRect(client)) {
            // The press on the opening button must not open the menu again.
            if (!menuBar && !popup->IsLockedOpen())
                popup->SendMessage(WM_CLOSE);
            return TRUE;
        }
        if (menuBar) {
            menuBar->StartPopupMenuTimer(nullptr);
            if (CDARAPopupMenu* parent = menuBar->GetParentPopupMenu()) {
                const int parentHit = parent->HitTest(pt);
                if (IsEdgeHit(parentHit)) {
                    parent->SendMessage(WM_CLOSE);
                    m_Dlg.SetFocus();
                    return TRUE;
                }
                // A press inside the parent menu is the parent's to handle, so the submenu is not
                // closed from here.
                if (parentHit != DARA_POPUP_HIT_OUTSIDE)
                    return FALSE;
            }
        }
    }
    // The press lies outside the menus tested above. It closes the popup unless that is locked
    // open, and still goes to the control it landed on.
    if (!popup->IsLockedOpen())
        popup->SendMessage(WM_CLOSE);
    FocusDialogAwayFromToolbar();
    return FALSE;
}

// TRUE swallows the move. Moves inside the popup's own rectangle pass through, so the menu can
// track the mouse.
BOOL CDARADialogLook::ProcessMouseMove(POINT pt)
{
    if (CDARAToolBar::s_bCustomizing)
        return FALSE;
    CDARAPopupMenu* popup = s_pActiveMenu;
    if (!popup || !::IsWindow(popup->GetSafeHwnd()))
        return FALSE;
    CRect rect;
    popup->GetWindowRect(&rect);
    if (rect.PtInRect(pt))
        return FALSE;
    // Moves over no bar of the chain are swallowed, so that the dialog's
    // controls do not light up under the menu.
    CDARAPopupMenuBar* bar = popup->GetMenuBar();
    return !(bar && bar->GetSafeHwnd() && bar->FindMenuBarAtPoint(pt));
}

BOOL CDARADialogLook::PreTranslateMessage(MSG* pMsg)
{
    CDARAPopupMenu* menu = s_pActiveMenu;
    const BOOL menuOpen = menu && ::IsWindow(menu->GetSafeHwnd());
    switch (pMsg->message) {
    case WM_CONTEXTMENU:
    case WM_SYSKEYDOWN:
        if (menuOpen && pMsg->wParam == VK_MENU) {
            menu->SendMessage(WM_CLOSE);
            return TRUE;
        }
        return FALSE;
    case WM_KEYDOWN:
        // The open menu gets the key in place of the focused control. TRUE also stops the message
        // from being translated, so no character message follows.
        if (menuOpen) {
            menu->SendMessage(WM_KEYDOWN, pMsg->wParam, 0);
            return TRUE;
        }
        return FALSE;
    case WM_SYSKEYUP:
        // The default handling of an Alt release would activate the window's own menu, so it is
        // swallowed while the popup is open.
        return menuOpen;
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONUP:
    case WM_NCRBUTTONDOWN:
    case WM_NCRBUTTONUP:
    case WM_NCMBUTTONDOWN:
    case WM_NCMBUTTONUP: {
        // Non-client messages carry screen coordinates. The cast to short keeps the sign on
        // monitors left of or above the primary one: 0xFFF6 becomes -10, not 65526.
        const POINT pt = {static_cast<short>(LOWORD(pMsg->lParam)), static_cast<short>(HIWORD(pMsg->lParam))};
        if (ProcessMouseClick(pt))
            return TRUE;
        // With a caption drawn by the visual manager, the system menu is shown from here.
        // TPM_RETURNCMD makes the call return the chosen command, or 0 when the menu is dismissed.
        if (pMsg->message == WM_NCRBUTTONUP && pMsg->hwnd == m_Dlg.GetSafeHwnd() && IsOwnerDrawCaption()) {
            const UINT hit = HitTest(pt);
            CMenu* sysMenu = m_Dlg.GetSystemMenu(FALSE);
            if ((hit == HTCAPTION || hit == HTSYSMENU) && sysMenu) {
                const UINT command = static_cast<UINT>(::TrackPopupMenu(sysMenu->GetSafeHmenu(),
                                                                        TPM_RETURNCMD | TPM_LEFTBUTTON, pt.x, pt.y,
                                                                        0, m_Dlg.m_hWnd, nullptr));
                if (command)
                    m_Dlg.SendMessage(WM_SYSCOMMAND, command);
                return TRUE;
            }
        }
        return FALSE;
    }
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP: {
        if (!::IsWindow(pMsg->hwnd))
            return TRUE;
        // Client messages are relative to the window that receives them, often a child control,
        // while ProcessMouseClick expects screen coordinates.
        POINT pt = {static_cast<short>(LOWORD(pMsg->lParam)), static_cast<short>(HIWORD(pMsg->lParam))};
        ::ClientToScreen(pMsg->hwnd, &pt);
        return ProcessMouseClick(pt);
    }
    case WM_MOUSEMOVE: {
        if (!::IsWindow(pMsg->hwnd))
            return FALSE;
        POINT pt = {static_cast<short>(LOWORD(pMsg->lParam)), static_cast<short>(HIWORD(pMsg->lParam))};
        ::ClientToScreen(pMsg->hwnd, &pt);
        return ProcessMouseMove(pt);
    }
    case WM_MOUSEWHEEL:
        // Only a menu too tall for its space uses the wheel; the message then still goes on to its
        // normal target.
        if (menuOpen && menu->IsTooTall())
            menu->SendMessage(WM_MOUSEWHEEL, pMsg->wParam, pMsg->lParam);
        return FALSE;
    default:
        return FALSE;
    }
}

BOOL CDARADialogLook::OnCommand(WPARAM wParam, LPARAM)
{
    if (HIWORD(wParam) != 1)
        return FALSE;
    const UINT command = LOWORD(wParam);
    // Counted before the menu test, so a command that only closes the menu is counted as well.
    CDARAToolBar::AddCommandUsage(command);
    // An accelerator while a menu is open closes the menu instead.
    CDARAPopupMenu* menu = s_pActiveMenu;
    if (menu && ::IsWindow(menu->GetSafeHwnd())) {
        menu->SendMessage(WM_KEYDOWN, VK_ESCAPE, 0);
        return TRUE;
    }
    CDARAUserToolsManager* tools = DARAGetUserToolsManager();
    // FALSE, when no user tool has this command, lets the dialog handle it in the usual way.
    return tools && tools->InvokeTool(command);
}

// Decides whether the caption stays drawn as active, through WF_STAYACTIVE, which OnNcActivate
// reads. The bit is cleared first and set again only if the dialog itself is being activated or
// the window taking over gives a non-zero answer to FS_SYNCACTIVE.
void CDARADialogLook::OnActivate(UINT nState, CWnd* pWndOther)
{
    m_Dlg.m_nFlags &= ~WF_STAYACTIVE;
    if (nState != WA_INACTIVE)
        pWndOther = &m_Dlg;
    // The dialog loses activation to a window it cannot ask, as when another application comes
    // forward, so only the frame is repainted.
    if (!pWndOther) {
        m_Dlg.SendMessage(WM_NCPAINT, 1);
        return;
    }
    if (pWndOther->m_hWnd != m_Dlg.m_hWnd && pWndOther->SendMessage(WM_FLOATSTATUS, FS_SYNCACTIVE) == 0)
        return;
    m_Dlg.m_nFlags |= WF_STAYACTIVE;
}

void CDARADialogLook::OnNcActivate(BOOL& bActive)
{
    if (m_Dlg.m_nFlags & WF_STAYACTIVE)
        bActive = TRUE;
    // Comes after the stay-active test so that it wins: a disabled dialog, such as one behind a
    // modal child, is drawn inactive.
    if (!m_Dlg.IsWindowEnabled())
        bActive = FALSE;
    if (IsOwnerDrawCaption()) {
        CDARAVisualManager::GetInstance()->OnNcActivate(&m_Dlg, bActive);
        // The empty rectangle with RDW_FRAME repaints the frame without invalidating the client
        // area.
        m_Dlg.RedrawWindow(CRect(0, 0, 0, 0), nullptr, RDW_FRAME | RDW_UPDATENOW | RDW_NOCHILDREN | RDW_INVALIDATE);
    }
}

void CDARADialogLook::OnDestroy()
{
    for (INT_PTR i = 0; i < m_arSubclassedCtrls.GetSize(); ++i) {
        CWnd* wrapper = m_arSubclassedCtrls[i];
        // Deleting a CWnd that is still attached would destroy its window, so the control is
        // detached first and left to normal destruction.
        if (wrapper->GetSafeHwnd())
            wrapper->UnsubclassWindow();
        delete wrapper;
    }
    // Emptied so that the destructor does not delete the same wrappers again.
    m_arSubclassedCtrls.RemoveAll();
    if (s_pHookedLook == this)
        s_pHookedLook = nullptr;
    // A later window with this handle must not inherit the caption state.
    if (auto* look = DYNAMIC_DOWNCAST(CDARAVisualManager2007, CDARAVisualManager::GetCurrent()))
        look->OnFrameDestroyed(m_Dlg.GetSafeHwnd());
}
