// A column's right border dragged with the mouse: the width follows the
// pointer (live), or a one-pixel line over the rows shows where the border
// will go and the width is set at the release.
#include "officeui/grid/DARAGridCtrl.h"

#include "officeui/grid/DARAGridRow.h"

#include <algorithm>

int CDARAGridCtrl::ResizeColumnLeft(int nColumn) const
{
    int x = m_rectHeader.left;
    const std::vector<int> order = m_columns.VisibleInOrder();
    for (size_t i = 0; i < order.size() && order[i] != nColumn; ++i)
        x += m_columns.GetColumnWidth(order[i]) + (i == 0 ? GetGroupIndent() + GetExpandBoxWidth() : 0);
    if (!m_columns.IsColumnFrozen(nColumn))
        x -= m_hScrollPos;
    return x;
}

int CDARAGridCtrl::ResizeColumnIndent(int nColumn) const
{
    return nColumn == m_columns.GetFirstVisibleColumn() ? GetGroupIndent() + GetExpandBoxWidth() : 0;
}

void CDARAGridCtrl::InvertResizeLine(const CRect& rect)
{
    if (rect.IsRectEmpty() || !GetSafeHwnd())
        return;
    // Drawn over whatever is painted, and taken away by drawing it again.
    HDC dc = ::GetDC(m_hWnd);
    ::PatBlt(dc, rect.left, rect.top, rect.Width(), rect.Height(), DSTINVERT);
    ::ReleaseDC(m_hWnd, dc);
}

void CDARAGridCtrl::TrackColumnResize(int x)
{
    const BOOL live = m_liveColumnResize && !m_columns.GetStretch();
    if (!live)
        InvertResizeLine(m_rectResizeLine);
    if (x < 0) {
        if (!live)
            InvertResizeLine(m_rectResizeStartLine);
        m_rectResizeLine.SetRectEmpty();
        m_rectResizeStartLine.SetRectEmpty();
        return;
    }
    m_rectResizeLine = CRect(x, m_rectRows.top, x + 1, m_rectRows.bottom);
    const int left = ResizeColumnLeft(m_resizeColumn);
    if (live) {
        const int width = std::max(x - left - ResizeColumnIndent(m_resizeColumn), m_rowHeight);
        SetColumnWidth(m_resizeColumn, width);
        RecalcLayout();
        // The cell's button moves with its column.
        if (CDARAGridRow* row = m_virtualMode ? RowOfId(m_currentId.m_nRow) : m_currentRow)
            row->Redraw();
        return;
    }
    const CRect start(left, m_rectRows.top, left + 1, m_rectRows.bottom);
    if (start != m_rectResizeStartLine) {
        InvertResizeLine(m_rectResizeStartLine);
        m_rectResizeStartLine = start;
        InvertResizeLine(m_rectResizeStartLine);
    }
    InvertResizeLine(m_rectResizeLine);
}

void CDARAGridCtrl::EndColumnResize(int x)
{
    const int lineX = m_rectResizeLine.left;
    const BOOL tracked = !m_rectResizeLine.IsRectEmpty();
    TrackColumnResize(-1);
    m_resizingColumn = FALSE;
    if (GetSafeHwnd() && ::GetCapture() == m_hWnd)
        ReleaseCapture();
    // Only a release where the line was shown sets the width: a cancelled
    // drag (x < 0) leaves it.
    if (x < 0 || !tracked || x != lineX)
        return;
    const int width = std::max(x - ResizeColumnLeft(m_resizeColumn) - ResizeColumnIndent(m_resizeColumn), m_rowHeight);
    SetColumnWidth(m_resizeColumn, width);
    if (!m_inLayout && GetSafeHwnd())
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
}
