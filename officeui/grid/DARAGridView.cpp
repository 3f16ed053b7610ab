/*
 * Hosts one grid as a child window filling the view's client area and passes the view's focus and
 * printing on to it. OnCreate makes the grid, and the other handlers check the pointer because it
 * may be null. A print job runs through preparing, beginning, printing pages and ending. The begin
 * and page steps derive the same printable rectangle from the device size and the grid's margins,
 * so the page count fits the pages drawn.
 */
#include "officeui/grid/DARAGridView.h"

#include "officeui/grid/DARAGridCtrl.h"
#include "officeui/foundation/DARAOwnedWnd.h"

IMPLEMENT_DYNCREATE(CDARAGridView, CView)

BEGIN_MESSAGE_MAP(CDARAGridView, CView)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_SETFOCUS()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CDARAGridView::~CDARAGridView() { delete m_pGridCtrl; }

CDARAGridCtrl* CDARAGridView::CreateGrid() { return new CDARAGridCtrl; }

int CDARAGridView::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CView::OnCreate(lpCreateStruct) == -1)
        return -1;
    m_pGridCtrl = CreateGrid();
    if (!m_pGridCtrl)
        return -1;
    if (!m_pGridCtrl->Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, 1)) {
        // The pointer is reset because the destructor deletes it too. Returning -1 makes the
        // creation of the view's window fail.
        delete m_pGridCtrl;
        m_pGridCtrl = nullptr;
        return -1;
    }
    return 0;
}

void CDARAGridView::OnSize(UINT nType, int cx, int cy)
{
    CView::OnSize(nType, cx, cy);
    if (m_pGridCtrl && m_pGridCtrl->GetSafeHwnd())
        m_pGridCtrl->SetWindowPos(nullptr, 0, 0, cx, cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CDARAGridView::OnSetFocus(CWnd* pOldWnd)
{
    CView::OnSetFocus(pOldWnd);
    if (m_pGridCtrl && m_pGridCtrl->GetSafeHwnd())
        m_pGridCtrl->SetFocus();
}

void CDARAGridView::OnDestroy()
{
    DARADestroyOwnedWnd(m_pGridCtrl);
    CView::OnDestroy();
}

BOOL CDARAGridView::OnPreparePrinting(CPrintInfo* pInfo)
{
    // The range runs from row 0 to the last shown row; for an empty grid max keeps the end at 0
    // instead of -1.
    if (m_pGridCtrl)
        m_pGridCtrl->PreparePrintInfo(pInfo, 0, std::max(0, m_pGridCtrl->GetShownRowCount(FALSE) - 1));
    return DoPreparePrinting(pInfo);
}

void CDARAGridView::OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo)
{
    if (!m_pGridCtrl)
        return;
    m_pGridCtrl->PreparePrintInfo(pInfo, 0, std::max(0, m_pGridCtrl->GetShownRowCount(FALSE) - 1));
    m_pGridCtrl->OnBeginPrinting(pDC, pInfo);
    CRect page(0, 0, pDC->GetDeviceCaps(HORZRES), pDC->GetDeviceCaps(VERTRES));
    const CRect margins = m_pGridCtrl->GetPrintMargins(pDC);
    // A device area of 2400 by 3300 with margins of 100 leaves the rectangle from 100, 100 to
    // 2300, 3200.
    page.DeflateRect(margins.left, margins.top, margins.right, margins.bottom);
    pInfo->m_rectDraw = page;
    pInfo->SetMaxPage(static_cast<UINT>(m_pGridCtrl->CalcPrintPages(pDC, page)));
}

void CDARAGridView::OnPrint(CDC* pDC, CPrintInfo* pInfo)
{
    // Only inside a print job that began with a printer DC.
    if (!m_pGridCtrl || !m_pGridCtrl->m_printDC)
        return;
    const CRect margins = m_pGridCtrl->GetPrintMargins(pDC);
    CRect page(0, 0, pDC->GetDeviceCaps(HORZRES), pDC->GetDeviceCaps(VERTRES));
    page.DeflateRect(margins.left, margins.top, margins.right, margins.bottom);
    pInfo->m_rectDraw = page;
    m_pGridCtrl->OnPrint(pDC, pInfo);
}

void CDARAGridView::OnEndPrinting(CDC* pDC, CPrintInfo* pInfo)
{
    if (m_pGridCtrl)
        m_pGridCtrl->OnEndPrinting(pDC, pInfo);
}
