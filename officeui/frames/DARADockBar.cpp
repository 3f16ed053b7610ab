#include "officeui/frames/DARADockBar.h"

#include "officeui/docking/DARADockManager.h"
#include "officeui/foundation/DARAGlobals.h"
#include "officeui/foundation/DARAVisualManager.h"
#include "officeui/frames/DARADockBarRow.h"

IMPLEMENT_DYNCREATE(CDARADockBar, CDARABaseControlBar)

BEGIN_MESSAGE_MAP(CDARADockBar, CDARABaseControlBar)
    ON_WM_PAINT()
END_MESSAGE_MAP()

CDARADockBar::CDARADockBar() = default;

CDARADockBar::~CDARADockBar()
{
    for (POSITION pos = m_lstRows.GetHeadPosition(); pos;)
        delete m_lstRows.GetNext(pos);
    m_lstRows.RemoveAll();
}

BOOL CDARADockBar::Create(DWORD dwStyle, CWnd* pParentWnd, UINT nID)
{
    SetCurrentAlignment(dwStyle & CBRS_ALIGN_ANY);
    m_dwStyle |= dwStyle & CBRS_ALIGN_ANY;
    const DWORD windowStyle = (dwStyle & ~CBRS_ALL) | WS_CHILD;
    if (!CWnd::CreateEx(0, DARAGlobals().RegisterWindowClass(L"DARADockBar"), nullptr, windowStyle, CRect(0, 0, 0, 0),
                        pParentWnd, nID))
        return FALSE;
    if (pParentWnd && pParentWnd->IsFrameWnd())
        m_pDockSite = static_cast<CFrameWnd*>(pParentWnd);
    return TRUE;
}

BOOL CDARADockBar::CanAcceptBar(const CDARABaseControlBar* pBar) const
{
    return pBar && pBar->IsKindOf(RUNTIME_CLASS(CDARAControlBar)) && !pBar->IsDockingPane();
}

CSize CDARADockBar::CalcFixedLayout(BOOL /*bStretch*/, BOOL bHorz)
{
    int thickness = 0;
    for (POSITION pos = m_lstRows.GetHeadPosition(); pos;)
        thickness += m_lstRows.GetNext(pos)->GetThickness();
    return bHorz ? CSize(32767, thickness) : CSize(thickness, 32767);
}

void CDARADockBar::AdjustLayout()
{
    for (POSITION pos = m_lstRows.GetHeadPosition(); pos;) {
        const auto& bars = m_lstRows.GetNext(pos)->GetBars();
        for (POSITION p = bars.GetHeadPosition(); p;)
            bars.GetNext(p)->AdjustLayout();
    }
}

CDARADockBarRow* CDARADockBar::GetRow(int nIndex) const
{
    POSITION pos = m_lstRows.FindIndex(nIndex);
    return pos ? m_lstRows.GetAt(pos) : nullptr;
}

int CDARADockBar::FindRowIndex(CDARADockBarRow* pRow) const
{
    int index = 0;
    for (POSITION pos = m_lstRows.GetHeadPosition(); pos; ++index)
        if (m_lstRows.GetNext(pos) == pRow)
            return index;
    return -1;
}

void CDARADockBar::DockControlBarInRow(CDARAControlBar* pBar, DARA_DOCK_METHOD /*dockMethod*/, LPCRECT lpRect)
{
    if (!pBar)
        return;
    CDARADockBarRow* row = nullptr;
    if (lpRect) {
        // The row across whose band the rectangle's middle lies.
        CRect rect(*lpRect);
        ScreenToClient(&rect);
        const int middle = IsHorizontal() ? rect.CenterPoint().y : rect.CenterPoint().x;
        for (POSITION pos = m_lstRows.GetHeadPosition(); pos && !row;) {
            CDARADockBarRow* candidate = m_lstRows.GetNext(pos);
            if (middle >= candidate->GetOffset() && middle < candidate->GetOffset() + candidate->GetThickness())
                row = candidate;
        }
        CSize size = pBar->CalcFixedLayout(FALSE, IsHorizontal());
        pBar->SetVirtualRect(CRect(rect.TopLeft(), size));
    } else {
        pBar->SetVirtualRect(CRect());
    }
    if (!row) {
        row = new CDARADockBarRow(this);
        m_lstRows.AddTail(row);
    }
    row->AddBar(pBar);
    pBar->SetParentDockBar(this);
    pBar->SetDockBarRow(row);
    LayoutRows();
    AdjustDockingLayout();
}

void CDARADockBar::RemoveControlBar(CDARAControlBar* pBar, DARA_DOCK_METHOD /*dockMethod*/)
{
    for (POSITION pos = m_lstRows.GetHeadPosition(); pos;) {
        CDARADockBarRow* row = m_lstRows.GetNext(pos);
        if (row->HasBar(pBar))
            row->RemoveBar(pBar);
    }
    if (pBar && pBar->GetParentDockBar() == this) {
        pBar->SetParentDockBar(nullptr);
        pBar->SetDockBarRow(nullptr);
    }
    RemoveEmptyRows();
    LayoutRows();
}

void CDARADockBar::RemoveEmptyRows()
{
    for (POSITION pos = m_lstRows.GetHeadPosition(); pos;) {
        POSITION at = pos;
        CDARADockBarRow* row = m_lstRows.GetNext(pos);
        if (row->IsEmpty()) {
            m_lstRows.RemoveAt(at);
            delete row;
        }
    }
}

void CDARADockBar::LayoutRows()
{
    int offset = 0;
    for (POSITION pos = m_lstRows.GetHeadPosition(); pos;) {
        CDARADockBarRow* row = m_lstRows.GetNext(pos);
        row->SetOffset(offset);
        row->ArrangeBars();
        offset += row->GetThickness();
    }
}

void CDARADockBar::ShowControlBar(CDARABaseControlBar* pBar, BOOL bShow, BOOL bDelay, BOOL /*bActivate*/)
{
    if (!pBar || !pBar->GetSafeHwnd())
        return;
    pBar->ShowWindow(bShow ? SW_SHOWNOACTIVATE : SW_HIDE);
    LayoutRows();
    if (!bDelay)
        AdjustDockingLayout();
}

void CDARADockBar::MoveControlBar(CDARAControlBar* pBar, CPoint /*delta*/)
{
    // The bar's virtual rectangle has moved; its row places it again.
    if (CDARADockBarRow* row = pBar ? pBar->GetDockBarRow() : nullptr)
        row->ArrangeBars();
}

void CDARADockBar::RelayoutAfterResize(const CRect& /*rectNew*/)
{
    LayoutRows();
}

void CDARADockBar::UpdateVirtualRects()
{
    for (POSITION pos = m_lstRows.GetHeadPosition(); pos;) {
        const auto& bars = m_lstRows.GetNext(pos)->GetBars();
        for (POSITION p = bars.GetHeadPosition(); p;)
            bars.GetNext(p)->UpdateVirtualRect();
    }
}

CDARAControlBar* CDARADockBar::FindBarById(UINT nID) const
{
    for (POSITION pos = m_lstRows.GetHeadPosition(); pos;) {
        const auto& bars = m_lstRows.GetNext(pos)->GetBars();
        for (POSITION p = bars.GetHeadPosition(); p;) {
            CDARAControlBar* bar = bars.GetNext(p);
            if (bar->GetSafeHwnd() && static_cast<UINT>(bar->GetDlgCtrlID()) == nID)
                return bar;
        }
    }
    return nullptr;
}

void CDARADockBar::CollectBars(CObList& list) const
{
    for (POSITION pos = m_lstRows.GetHeadPosition(); pos;) {
        const auto& bars = m_lstRows.GetNext(pos)->GetBars();
        for (POSITION p = bars.GetHeadPosition(); p;)
            list.AddTail(bars.GetNext(p));
    }
}

void CDARADockBar::OnPaint()
{
    PAINTSTRUCT ps;
    CDC* dc = BeginPaint(&ps);
    if (dc)
        DoPaint(dc);
    EndPaint(&ps);
}
