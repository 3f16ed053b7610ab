#include "officeui/grid/DARAGridColumnChooser.h"

#include "officeui/foundation/DARAGlobals.h"

#include <windowsx.h>
#include "officeui/grid/DARAGridCtrl.h"

BEGIN_MESSAGE_MAP(CDARAGridColumnChooser, CWnd)
    ON_WM_SIZE()
    ON_WM_CLOSE()
    ON_WM_PARENTNOTIFY()
END_MESSAGE_MAP()

BOOL CDARAGridColumnChooser::Create(const CRect& rect, CWnd* pParent)
{
    const CString className = DARAGlobals().RegisterWindowClass(L"DARAGridColumnChooser");
    if (!CreateEx(WS_EX_TOOLWINDOW, className, L"Field Chooser", WS_POPUP | WS_CAPTION | WS_SYSMENU, rect, pParent, 0))
        return FALSE;
    CRect client;
    GetClientRect(client);
    if (!m_list.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT, client, this, 1))
        return FALSE;
    if (m_pGrid)
        m_list.SetFont(CFont::FromHandle(m_pGrid->GetGridFont()));
    UpdateList();
    return TRUE;
}

void CDARAGridColumnChooser::UpdateList()
{
    if (!m_list.GetSafeHwnd() || !m_pGrid)
        return;
    m_list.ResetContent();
    CDARAGridColumnList& columns = m_pGrid->GetColumnsInfo();
    for (int column = 0; column < columns.GetColumnCount(); ++column) {
        if (columns.IsColumnVisible(column))
            continue;
        const int index = m_list.AddString(columns.GetColumnName(column));
        m_list.SetItemData(index, static_cast<DWORD_PTR>(column));
    }
}

int CDARAGridColumnChooser::ColumnAt(CPoint ptScreen)
{
    if (!m_list.GetSafeHwnd())
        return -1;
    CPoint pt = ptScreen;
    m_list.ScreenToClient(&pt);
    BOOL outside = TRUE;
    const UINT index = m_list.ItemFromPoint(pt, outside);
    if (outside || index >= static_cast<UINT>(m_list.GetCount()))
        return -1;
    return static_cast<int>(m_list.GetItemData(static_cast<int>(index)));
}

void CDARAGridColumnChooser::OnSize(UINT nType, int cx, int cy)
{
    CWnd::OnSize(nType, cx, cy);
    if (m_list.GetSafeHwnd())
        m_list.MoveWindow(0, 0, cx, cy);
}

void CDARAGridColumnChooser::OnClose()
{
    // Closing only hides: the grid keeps the window and its place.
    if (m_pGrid)
        m_pGrid->ShowColumnsChooser(FALSE);
}

void CDARAGridColumnChooser::OnParentNotify(UINT message, LPARAM lParam)
{
    CWnd::OnParentNotify(message, lParam);
    if (LOWORD(message) != WM_LBUTTONDOWN || !m_pGrid)
        return;
    CPoint pt(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
    ClientToScreen(&pt);
    const int column = ColumnAt(pt);
    if (column < 0)
        return;
    CRect rect;
    m_list.GetWindowRect(rect);
    m_pGrid->ScreenToClient(rect);
    m_pGrid->StartDragColumn(column, rect, FALSE, TRUE);
}

void CDARAGridColumnChooser::PostNcDestroy()
{
    if (m_pGrid && m_pGrid->m_pColumnChooser == this)
        m_pGrid->m_pColumnChooser = nullptr;
    delete this;
}
