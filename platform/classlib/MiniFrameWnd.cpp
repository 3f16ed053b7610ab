// CMiniFrameWnd: a small floating tool frame; with MFS_SYNCACTIVE its
// caption looks active exactly when its owner frame's does (the owner tells
// it through WM_FLOATSTATUS).
#include "classlib/FrameWnd.h"

#include "classlib/WndClasses.h"

IMPLEMENT_DYNCREATE(CMiniFrameWnd, CFrameWnd)

BEGIN_MESSAGE_MAP(CMiniFrameWnd, CFrameWnd)
    ON_WM_NCACTIVATE()
    ON_WM_SYSCOMMAND()
    ON_MESSAGE(WM_FLOATSTATUS, OnFloatStatus)
END_MESSAGE_MAP()

BOOL CMiniFrameWnd::PreCreateWindow(CREATESTRUCTW& cs)
{
    if (!cs.lpszClass) {
        if (!AfxDeferRegisterClass(AFX_WNDFRAMEORVIEW_REG))
            return FALSE;
        cs.lpszClass = AFX_WNDFRAMEORVIEW;
    }
    // No client edge and no title decorations of a main frame.
    return TRUE;
}

BOOL CMiniFrameWnd::Create(LPCWSTR className, LPCWSTR title, DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    return CreateEx(0, className, title, style, rect, parent, id);
}

BOOL CMiniFrameWnd::CreateEx(DWORD exStyle, LPCWSTR className, LPCWSTR title, DWORD style, const RECT& rect,
                             CWnd* parent, UINT id)
{
    m_strTitle = title;
    m_bSyncActive = (style & MFS_SYNCACTIVE) != 0;
    // A tool window: small caption, no task-bar button.
    exStyle |= WS_EX_TOOLWINDOW;
    if (!(style & WS_CHILD))
        style |= WS_POPUP;
    if (style & (MFS_THICKFRAME | MFS_4THICKFRAME))
        style |= WS_THICKFRAME;
    HMENU menu = (style & WS_CHILD) ? reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)) : nullptr;
    return CWnd::CreateEx(exStyle, className, title, style, rect.left, rect.top, rect.right - rect.left,
                          rect.bottom - rect.top, parent ? parent->m_hWnd : nullptr, menu, nullptr);
}

BOOL CMiniFrameWnd::OnNcActivate(BOOL active)
{
    if (!(GetStyle() & MFS_SYNCACTIVE)) {
        m_bActive = active;
        return CFrameWnd::OnNcActivate(active);
    }
    // The owner decides how the caption looks (WM_FLOATSTATUS).
    if (m_nFlags & WF_KEEPMINIACTIVE)
        return FALSE;
    return TRUE;
}

LRESULT CMiniFrameWnd::OnFloatStatus(WPARAM flags, LPARAM)
{
    bool sync = (GetStyle() & MFS_SYNCACTIVE) != 0;
    if (flags & (FS_SHOW | FS_HIDE))
        SetWindowPos(nullptr, 0, 0, 0, 0,
                     ((flags & FS_SHOW) ? SWP_SHOWWINDOW : SWP_HIDEWINDOW) | SWP_NOZORDER | SWP_NOMOVE | SWP_NOSIZE |
                         SWP_NOACTIVATE);
    if (flags & (FS_ENABLE | FS_DISABLE))
        EnableWindow((flags & FS_ENABLE) != 0);
    if ((flags & (FS_ACTIVATE | FS_DEACTIVATE)) && sync) {
        m_bActive = (flags & FS_ACTIVATE) != 0;
        DefWindowProc(WM_NCACTIVATE, m_bActive, 0);
    }
    // "Do you follow your owner's activation?"
    return sync && (flags & FS_SYNCACTIVE);
}

void CMiniFrameWnd::OnSysCommand(UINT id, LPARAM lParam)
{
    // A blocked system menu does not open from the keyboard.
    if ((GetStyle() & MFS_BLOCKSYSMENU) && (id & 0xFFF0) == SC_KEYMENU)
        return;
    CFrameWnd::OnSysCommand(id, lParam);
}
