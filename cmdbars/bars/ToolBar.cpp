#include "cmdbars/bars/ToolBar.h"

#include "classlib/WndClasses.h"
#include "cmdbars/bars/CommandBars.h"
#include "cmdbars/bars/DockBar.h"
#include "cmdbars/bars/Control.h"
#include "cmdbars/bars/Controls.h"
#include "cmdbars/common/DrawScopes.h"
#include "cmdbars/common/ImageManager.h"

#include <algorithm>
#include <cstring>
#include <vector>

IMPLEMENT_SERIAL(CTKPToolBar, CTKPCommandBar, VERSIONABLE_SCHEMA | 16)

CTKPToolBar::CTKPToolBar()
{
    Style = TKPBARSTYLE_GRIPPER;
    Closeable = TRUE;
}

CTKPToolBar::~CTKPToolBar()
{
    if (m_pDockBar)
        m_pDockBar->RemoveCommandBar(this);
    delete m_pDockContext;
}

void CTKPToolBar::SetFlags(DWORD flags)
{
    if (!m_pDockContext)
        m_pDockContext = new CTKPDockContext(this);
    Flags = flags;
}

BOOL CTKPToolBar::LoadToolBar(UINT resourceId, BOOL loadIcons)
{
    BarID = static_cast<int>(resourceId);
    if (!FillFromToolBarResource(resourceId) || (loadIcons && !LoadToolBarIcons(resourceId)))
        return FALSE;
    Controls->CreateOriginalControls();
    return TRUE;
}

void CTKPToolBar::Copy(CTKPCommandBar* source, BOOL recursive)
{
    CTKPCommandBar::Copy(source, recursive);
    if (auto* toolBar = DYNAMIC_DOWNCAST(CTKPToolBar, source)) {
        BuiltIn = toolBar->BuiltIn;
        TearOff = toolBar->TearOff;
        Closeable = toolBar->Closeable;
    }
}

BOOL CTKPToolBar::CreateToolBarWindow(CWnd* parent, BOOL floating)
{
    if (!parent)
        return FALSE;
    // One window for the bar's life: docking and floating change its styles
    // and its parent, so the window handle stays what others hold.
    BOOL wasFloating = FALSE;
    if (!m_hWnd) {
        CSize size(100, 100);
        if (m_pDockContext && !m_pDockContext->m_rectMRUDockPos.IsRectEmpty())
            size = m_pDockContext->m_rectMRUDockPos.Size();
        CTKPCommandBars* commandBars = GetCommandBars();
        const DWORD rtl = commandBars && commandBars->IsLayoutRTL() ? WS_EX_LAYOUTRTL : 0;
        LPCWSTR className = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursorW(nullptr, IDC_ARROW));
        if (!CreateEx(rtl, className, Title, WS_POPUP | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | MFS_SYNCACTIVE,
                      CRect(CPoint(0, 0), size), parent, 0))
            return FALSE;
    } else {
        wasFloating = (GetStyle() & WS_POPUP) != 0;
    }
    if (floating) {
        // A popup owned by the parent window that follows its frame's activation.
        if (GetStyle() & WS_CHILD) {
            ::SetParent(m_hWnd, nullptr);
            ModifyStyle(WS_CHILD, WS_POPUP | MFS_SYNCACTIVE, SWP_FRAMECHANGED);
        } else {
            ModifyStyle(0, WS_POPUP | MFS_SYNCACTIVE);
        }
        ::SetWindowLongPtrW(m_hWnd, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(parent->GetSafeHwnd()));
        if (!wasFloating) {
            // It comes up where it floated last, at its floating size.
            CPoint at = m_pDockContext ? m_pDockContext->m_ptMRUFloatPos : CPoint(0, 0);
            CSize size = CalcDockingLayout(32767, TKPLM_HORZ | TKPLM_MRUWIDTH);
            SetWindowPos(nullptr, at.x, at.y, size.cx, size.cy, SWP_NOZORDER | SWP_NOACTIVATE);
        }
    } else {
        // A child of the parent; the dock bar or the frame lays it out. The
        // sync bit goes with the popup style: a child has no activation to follow.
        if (GetStyle() & WS_POPUP)
            ModifyStyle(WS_POPUP | MFS_SYNCACTIVE, WS_CHILD, SWP_FRAMECHANGED);
        if (::GetParent(m_hWnd) != parent->GetSafeHwnd())
            ::SetParent(m_hWnd, parent->GetSafeHwnd());
    }
    // Shown without taking the activation; a bar the user has hidden stays hidden.
    if (m_bVisible && !m_bTemporarilyHidden && !(GetStyle() & WS_VISIBLE))
        ShowWindow(SW_SHOWNA);
    return TRUE;
}

BOOL CTKPToolBar::SetPosition(int position)
{
    CTKPCommandBars* commandBars = GetCommandBars();
    if (!commandBars)
        return FALSE;
    if (position >= TKPBAR_TOP && position <= TKPBAR_RIGHT)
        return commandBars->DockBar(this, commandBars->dockBars[position], nullptr);
    if (position == TKPBAR_FLOATING)
        return commandBars->FloatBar(this);
    return FALSE;
}

void CTKPToolBar::SetVisible(BOOL visible)
{
    if (m_bVisible == visible)
        return;
    if (!visible && m_nTrackingMode != 0)
        SetTrackingMode(0, TRUE, FALSE);
    m_bVisible = visible;
    if (m_hWnd)
        ShowWindow(visible ? SW_SHOWNA : SW_HIDE);
    CTKPCommandBars* commandBars = GetCommandBars();
    if (!commandBars)
        return;
    // A docked bar takes or gives back its room in the frame at once.
    if (Position >= TKPBAR_TOP && Position <= TKPBAR_RIGHT)
        commandBars->RecalcFrameLayout(FALSE);
    if (CWnd* site = GetSite(); site && site->GetSafeHwnd())
        site->SendMessage(TKPM_TOOLBARVISIBLECHANGED, reinterpret_cast<WPARAM>(this), visible);
    // A torn-off menu hidden is gone (this may be the last reference).
    if (!visible && TearOff)
        commandBars->RemoveBar(this);
}

void CTKPToolBar::SetTemporarilyHidden(BOOL hide)
{
    if (m_bTemporarilyHidden == hide)
        return;
    if (hide) {
        m_bWasVisible = m_bVisible;
        if (m_bVisible) {
            m_bVisible = FALSE;
            if (m_hWnd)
                ShowWindow(SW_HIDE);
        }
        m_bTemporarilyHidden = TRUE;
    } else {
        m_bTemporarilyHidden = FALSE;
        if (m_bWasVisible) {
            m_bVisible = TRUE;
            if (m_hWnd)
                ShowWindow(SW_SHOWNA);
            // The menu bar's row comes back into the frame's layout.
            if (Type == TKPBARTYPE_MENUBAR)
                if (CFrameWnd* frame = GetParentFrame())
                    frame->RecalcLayout();
        }
    }
}

void CTKPToolBar::OnRecalcLayout()
{
    if (Position == TKPBAR_FLOATING && m_hWnd) {
        // A floating toolbar keeps its top-left corner.
        CSize size = CalcDynamicLayout(-1, TKPLM_HORZ | TKPLM_MRUWIDTH | TKPLM_COMMIT);
        SetWindowPos(nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        Invalidate(FALSE);
        return;
    }
    if (CTKPCommandBars* commandBars = GetCommandBars())
        commandBars->RecalcFrameLayout(TRUE);
}

void CTKPToolBar::SetShowTextBelowIcons(int value)
{
    m_nShowTextBelowIcons = value;
    m_dwUpdateFlags |= 1;
}
