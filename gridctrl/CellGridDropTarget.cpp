// The grid's OLE drop target.
#include "gridctrl/CellGridDropTarget.h"

#include "gridctrl/CellGridCtrl.h"

namespace {

// Set while any grid's drop target registers, for the whole program.
BOOL g_bRegistering = FALSE;

}  // namespace

BEGIN_MESSAGE_MAP(CCellGridDropTarget, COleDropTarget)
END_MESSAGE_MAP()

BOOL CCellGridDropTarget::Register(CCellGridCtrl* grid)
{
    if (m_bRegistered || g_bRegistering)
        return FALSE;
    if (!grid || !grid->IsKindOf(RUNTIME_CLASS(CCellGridCtrl)))
        return FALSE;
    g_bRegistering = TRUE;
    m_pGridCtrl = grid;
    m_bRegistered = COleDropTarget::Register(grid);
    if (!m_bRegistered)
        m_pGridCtrl = nullptr;  // no grid is served until a registration holds
    g_bRegistering = FALSE;
    return m_bRegistered;
}

void CCellGridDropTarget::Revoke()
{
    m_bRegistered = FALSE;
    COleDropTarget::Revoke();
}

BOOL CCellGridDropTarget::IsGridWindow(CWnd* wnd) const
{
    return wnd && m_pGridCtrl && wnd->GetSafeHwnd() == m_pGridCtrl->GetSafeHwnd();
}

DROPEFFECT CCellGridDropTarget::OnDragEnter(CWnd* wnd, COleDataObject* dataObject, DWORD keyState, CPoint point)
{
    return IsGridWindow(wnd) ? m_pGridCtrl->OnDragEnter(dataObject, keyState, point) : DROPEFFECT_NONE;
}

DROPEFFECT CCellGridDropTarget::OnDragOver(CWnd* wnd, COleDataObject* dataObject, DWORD keyState, CPoint point)
{
    return IsGridWindow(wnd) ? m_pGridCtrl->OnDragOver(dataObject, keyState, point) : DROPEFFECT_NONE;
}

BOOL CCellGridDropTarget::OnDrop(CWnd* wnd, COleDataObject* dataObject, DROPEFFECT effect, CPoint point)
{
    return IsGridWindow(wnd) ? m_pGridCtrl->OnDrop(dataObject, effect, point) : FALSE;
}

void CCellGridDropTarget::OnDragLeave(CWnd* wnd)
{
    if (IsGridWindow(wnd))
        m_pGridCtrl->OnDragLeave();
}

DROPEFFECT CCellGridDropTarget::OnDragScroll(CWnd* wnd, DWORD keyState, CPoint)
{
    if (!IsGridWindow(wnd))
        return DROPEFFECT_NONE;
    return (keyState & MK_CONTROL) ? DROPEFFECT_COPY : DROPEFFECT_MOVE;
}
