// Sorting the rows of the cell grid by a column.
#include "gridctrl/CellGridCtrl.h"

int CALLBACK CCellGridCtrl::CompareCellText(CCellGridCellBase* cell1, CCellGridCellBase* cell2, LPARAM)
{
    if (!cell1 || !cell2)
        return 0;
    // Code-unit order (upper case before lower case).
    return wcscmp(cell1->GetText(), cell2->GetText());
}

void CCellGridCtrl::SetSortColumn(int col)
{
    if (m_nSortCol >= 0)
        InvalidateCellRect(0, m_nSortCol);
    m_nSortCol = col;
    if (col >= 0)
        InvalidateCellRect(0, col);
}

BOOL CCellGridCtrl::SortTextItems(int col, BOOL ascending, LPARAM data)
{
    return SortItems(m_pfnSortCompare ? m_pfnSortCompare : CompareCellText, col, ascending, data);
}

BOOL CCellGridCtrl::SortItems(CG_COMPAREFUNC compare, int col, BOOL ascending, LPARAM data)
{
    SetSortColumn(col);
    m_bSortAscending = ascending;
    ResetSelectedRange();
    SetFocusCell(-1, -1);
    // A virtual grid's one transient cell cannot stand for two rows at once,
    // so its rows are not reordered here (its owner sorts its own data); the
    // header still shows the column and direction asked for.
    if (m_bVirtual || !compare)
        return FALSE;
    return SortSpan(compare, col, ascending, data, m_nFixedRows, -1);
}

void CCellGridCtrl::SwapRows(int row1, int row2)
{
    if (!m_bVirtual) {
        CObArray* cells = m_aRows[row1];
        m_aRows[row1] = m_aRows[row2];
        m_aRows[row2] = cells;
        for (int col = 0; col < m_nCols; col++) {
            if (CCellGridCellBase* cell = GetCell(row1, col))
                cell->SetCoords(row1, col);
            if (CCellGridCellBase* cell = GetCell(row2, col))
                cell->SetCoords(row2, col);
        }
    }
    int height = m_aRowHeights[row1];
    m_aRowHeights[row1] = m_aRowHeights[row2];
    m_aRowHeights[row2] = height;
}

// Quicksort that moves whole rows. It recurses into the smaller part and
// loops on the larger, so the depth stays logarithmic whatever the data.
BOOL CCellGridCtrl::SortSpan(CG_COMPAREFUNC compare, int col, BOOL ascending, LPARAM data, int low, int high)
{
    if (col >= m_nCols)
        return FALSE;
    if (high == -1)
        high = m_nRows - 1;
    if (low >= high)
        return FALSE;
    while (low < high) {
        CCellGridCellBase* pivot = GetCell((low + high) / 2, col);
        int lo = low, hi = high;
        while (lo <= hi) {
            if (ascending) {
                while (lo < high && compare(GetCell(lo, col), pivot, data) < 0)
                    ++lo;
                while (hi > low && compare(GetCell(hi, col), pivot, data) > 0)
                    --hi;
            } else {
                while (lo < high && compare(GetCell(lo, col), pivot, data) > 0)
                    ++lo;
                while (hi > low && compare(GetCell(hi, col), pivot, data) < 0)
                    --hi;
            }
            if (lo <= hi) {
                if (compare(GetCell(lo, col), GetCell(hi, col), data) != 0)
                    SwapRows(lo, hi);
                ++lo;
                --hi;
            }
        }
        if (hi - low < high - lo) {
            if (low < hi)
                SortSpan(compare, col, ascending, data, low, hi);
            low = lo;
        } else {
            if (lo < high)
                SortSpan(compare, col, ascending, data, lo, high);
            high = hi;
        }
    }
    return TRUE;
}
