#include "officeui/controls/DARACommandDragList.h"

#include "officeui/foundation/DARAGlobals.h"
#include "officeui/foundation/DARAResourceScope.h"
#include "officeui/foundation/DARAVisualManager.h"
#include "officeui/toolbars/DARAToolBar.h"
#include "officeui/toolbars/DARAToolbarButton.h"
#include "officeui/toolbars/DARAToolbarDragDrop.h"

#include "classlib/AfxOle.h"

#include <algorithm>

COleDropSource* CDARACommandDragList::s_pDropSource = nullptr;

namespace {
enum { kDeleteCursor = 16133 };
}  // namespace

BEGIN_MESSAGE_MAP(CDARACommandDragList, CListBox)
    ON_WM_CREATE()
    ON_WM_LBUTTONDOWN()
    ON_WM_ERASEBKGND()
    ON_WM_DRAWITEM_REFLECT()
    ON_WM_MEASUREITEM_REFLECT()
END_MESSAGE_MAP()

CDARACommandDragList::~CDARACommandDragList()
{
    if (GetSafeHwnd())
        DestroyWindow();
}

void CDARACommandDragList::PreSubclassWindow()
{
    CListBox::PreSubclassWindow();
    m_iRowHeight = RowHeight();
    RaiseRowHeight();
}

int CDARACommandDragList::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CListBox::OnCreate(lpCreateStruct) == -1)
        return -1;
    RaiseRowHeight();
    return 0;
}

void CDARACommandDragList::RaiseRowHeight()
{
    // A parent that does not hand the list its own measuring leaves the
    // fixed rows at the font's height.
    if (m_iRowHeight > 0 && (GetStyle() & LBS_OWNERDRAWFIXED) && GetItemHeight(0) < m_iRowHeight)
        SetItemHeight(0, static_cast<UINT>(m_iRowHeight));
}

int CDARACommandDragList::RowHeight()
{
    return std::max(DARAGlobals().m_nTextHeight, static_cast<int>(CDARAToolBar::GetMenuImageSize().cy) + 6);
}

void CDARACommandDragList::MeasureItem(LPMEASUREITEMSTRUCT lpMIS)
{
    if (m_iRowHeight == 0)
        m_iRowHeight = RowHeight();
    lpMIS->itemHeight = std::max<UINT>(lpMIS->itemHeight, static_cast<UINT>(m_iRowHeight));
}

void CDARACommandDragList::DrawItem(LPDRAWITEMSTRUCT lpDIS)
{
    if (static_cast<int>(lpDIS->itemID) < 0)
        return;
    auto* button = reinterpret_cast<CDARAToolbarButton*>(lpDIS->itemData);
    CDC* pDC = CDC::FromHandle(lpDIS->hDC);
    const CRect row(lpDIS->rcItem);
    CDARAVisualManager::GetInstance()->OnDrawCommandListRow(pDC, row, FALSE);
    if (!button || button == reinterpret_cast<CDARAToolbarButton*>(LB_ERR))
        return;
    // The row shows the list's text (the command's display name).
    const CString caption = button->m_strText;
    GetText(static_cast<int>(lpDIS->itemID), button->m_strText);
    const UINT both = ODS_SELECTED | ODS_FOCUS;
    button->DrawInCommandList(pDC, row, (lpDIS->itemState & both) == both);
    button->m_strText = caption;
}

BOOL CDARACommandDragList::OnEraseBkgnd(CDC* pDC)
{
    CRect client;
    GetClientRect(&client);
    CDARAVisualManager::GetInstance()->OnDrawCommandListRow(pDC, client, FALSE);
    return TRUE;
}

void CDARACommandDragList::OnLButtonDown(UINT nFlags, CPoint point)
{
    CListBox::OnLButtonDown(nFlags, point);  // selects the row under the mouse
    const int selected = GetCurSel();
    if (selected < 0)
        return;
    CRect row;
    if (GetItemRect(selected, &row) == LB_ERR || !row.PtInRect(point))
        return;
    auto* button = reinterpret_cast<CDARAToolbarButton*>(GetItemDataPtr(selected));
    if (!button || button == reinterpret_cast<CDARAToolbarButton*>(LB_ERR))
        return;
    // The list box's own mouse tracking ends here; the drag takes over.
    SendMessage(WM_LBUTTONUP, nFlags, MAKELPARAM(point.x, point.y));

    COleDataSource* source = new COleDataSource;
    button->m_bDragFromCollection = TRUE;
    button->ExportToDataSource(*source);
    button->m_bDragFromCollection = FALSE;
    {
        CDARAResourceScope scope;
        if (HCURSOR cursor = ::LoadCursorW(AfxGetResourceHandle(), MAKEINTRESOURCEW(kDeleteCursor)))
            ::SetCursor(cursor);
    }
    CRect start = row;
    ClientToScreen(&start);  // the drag starts once the mouse leaves the row
    // The wait for the mouse to leave the row holds the mouse through the
    // window that has the capture: the list's own went with its tracking.
    SetCapture();
    COleDropSource* dropSource = s_pDropSource;
    if (!dropSource)
        dropSource = &CDARAToolBar::GetDropSource();
    source->DoDragDrop(DROPEFFECT_COPY | DROPEFFECT_MOVE, &start, dropSource);
    if (::GetCapture() == m_hWnd)
        ReleaseCapture();
    source->InternalRelease();
}
