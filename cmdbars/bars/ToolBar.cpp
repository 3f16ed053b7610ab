#include "cmdbars/bars/ToolBar.h"

#include "classlib/WndClasses.h"
#include "cmdbars/bars/CommandBars.h"
#include "cmdbars/bars/DockBar.h"

#include <algorithm>

IMPLEMENT_DYNCREATE(CTKPToolBar, CTKPCommandBar)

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

CSize CTKPToolBar::CalcDockingLayout(int length, DWORD layoutFlags, int minimum)
{
    // An empty bar: its borders and gripper around one button's room.
    CTKPBarPaintManager* manager = GetPaintManager();
    CRect borders = manager->GetBarBorders(this);
    CSize grip(0, 0);
    if ((Style & TKPBARSTYLE_GRIPPER) && m_hWnd) {
        CClientDC dc(this);
        grip = manager->DrawGripper(&dc, this, FALSE);
    }
    BOOL vertical = (layoutFlags & TKPLM_VERTDOCK) != 0;
    CSize size(borders.left + borders.right + grip.cx + (vertical ? 22 : 23),
               borders.top + borders.bottom + grip.cy + (vertical ? 23 : 22));
    if (layoutFlags & TKPLM_STRETCH) {
        if (vertical)
            size.cy = std::max<int>(size.cy, length);
        else
            size.cx = std::max<int>(size.cx, length);
    }
    if (layoutFlags & TKPLM_HORZDOCK)
        size.cy = std::max(size.cy, static_cast<LONG>(minimum));
    else
        size.cx = std::max(size.cx, static_cast<LONG>(minimum));
    return size;
}

CSize CTKPToolBar::CalcDynamicLayout(int length, DWORD mode)
{
    return CalcDockingLayout(length, mode);
}

BOOL CTKPToolBar::CreateToolBarWindow(CWnd* parent, BOOL floating)
{
    if (!parent)
        return FALSE;
    BOOL isFloating = m_hWnd && (GetStyle() & WS_POPUP);
    if (m_hWnd && isFloating == floating) {
        if (!floating && GetParent() != parent)
            SetParent(parent);
        return TRUE;
    }
    if (m_hWnd)
        DestroyWindow();
    LPCWSTR className = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursorW(nullptr, IDC_ARROW));
    DWORD visible = m_bVisible && !m_bTemporarilyHidden ? WS_VISIBLE : 0;
    if (floating) {
        CPoint at = m_pDockContext ? m_pDockContext->m_ptMRUFloatPos : CPoint(0, 0);
        CSize size = CalcDockingLayout(32767, TKPLM_HORZ | TKPLM_MRUWIDTH);
        if (!CreateEx(WS_EX_TOOLWINDOW, className, Title, WS_POPUP | WS_CLIPCHILDREN | WS_CLIPSIBLINGS,
                      CRect(at, size), parent, 0))
            return FALSE;
        // A floating bar shows without taking the activation from its frame.
        if (visible)
            ShowWindow(SW_SHOWNA);
        return TRUE;
    }
    return CreateEx(0, className, Title, WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS | visible, CRect(0, 0, 0, 0),
                    parent, 0);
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
    BOOL changed = m_bVisible != visible;
    m_bVisible = visible;
    if (m_hWnd && !m_bTemporarilyHidden)
        ShowWindow(visible ? SW_SHOWNA : SW_HIDE);
    if (changed) {
        if (CWnd* site = GetSite())
            site->SendMessage(TKPM_TOOLBARVISIBLECHANGED, reinterpret_cast<WPARAM>(this), visible);
        if (CTKPCommandBars* commandBars = GetCommandBars())
            commandBars->RecalcFrameLayout(TRUE);
    }
}

void CTKPToolBar::SetTemporarilyHidden(BOOL hide)
{
    if (m_bTemporarilyHidden == hide)
        return;
    if (hide) {
        m_bWasVisible = m_bVisible;
        if (m_hWnd)
            ShowWindow(SW_HIDE);
        m_bTemporarilyHidden = TRUE;
    } else {
        m_bTemporarilyHidden = FALSE;
        if (m_hWnd && m_bWasVisible)
            ShowWindow(SW_SHOWNA);
    }
}

void CTKPToolBar::OnRecalcLayout()
{
    if (CTKPCommandBars* commandBars = GetCommandBars())
        commandBars->RecalcFrameLayout(TRUE);
}

void CTKPToolBar::SetShowTextBelowIcons(int value)
{
    m_nShowTextBelowIcons = value;
    m_dwUpdateFlags |= 1;
}
