#include "officeui/frames/DARADockBarRow.h"

#include "officeui/frames/DARADockBar.h"

void CDARADockBarRow::AddBar(CDARAControlBar* pBar)
{
    if (pBar && !HasBar(pBar))
        m_lstBars.AddTail(pBar);
}

void CDARADockBarRow::RemoveBar(CDARAControlBar* pBar)
{
    if (POSITION pos = m_lstBars.Find(pBar))
        m_lstBars.RemoveAt(pos);
}

int CDARADockBarRow::GetThickness() const
{
    const BOOL horizontal = m_pParentDockBar->IsHorizontal();
    int thickness = 0;
    for (POSITION pos = m_lstBars.GetHeadPosition(); pos;) {
        CDARAControlBar* bar = m_lstBars.GetNext(pos);
        if (!bar->GetSafeHwnd() || !(bar->GetStyle() & WS_VISIBLE))
            continue;
        const CSize size = bar->CalcFixedLayout(FALSE, horizontal);
        thickness = std::max<int>(thickness, horizontal ? size.cy : size.cx);
    }
    return thickness;
}

void CDARADockBarRow::ArrangeBars()
{
    if (m_bArranging)
        return;
    m_bArranging = TRUE;
    const BOOL horizontal = m_pParentDockBar->IsHorizontal();
    int along = 0;
    for (POSITION pos = m_lstBars.GetHeadPosition(); pos;) {
        CDARAControlBar* bar = m_lstBars.GetNext(pos);
        if (!bar->GetSafeHwnd() || !(bar->GetStyle() & WS_VISIBLE))
            continue;
        const CSize size = bar->CalcFixedLayout(FALSE, horizontal);
        // A bar stays where it was put unless the one before pushes it.
        const int wanted = horizontal ? bar->m_rectVirtual.left : bar->m_rectVirtual.top;
        const int start = std::max(along, wanted);
        const CRect rect = horizontal ? CRect(CPoint(start, m_nOffset), size) : CRect(CPoint(m_nOffset, start), size);
        bar->CWnd::SetWindowPos(nullptr, rect.left, rect.top, rect.Width(), rect.Height(),
                                SWP_NOZORDER | SWP_NOACTIVATE);
        bar->m_rectVirtual = rect;
        along = start + (horizontal ? size.cx : size.cy);
    }
    m_bArranging = FALSE;
}

void CDARADockBarRow::OnBarResized(CDARABaseControlBar* /*pBar*/)
{
    ArrangeBars();
}
