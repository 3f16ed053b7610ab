// Focus cell and selection of the cell grid.
#include "gridctrl/CellGridCtrl.h"

// Moves the focus cell and switches cells' selected state on and off, repainting what changes.
// Requests for the whole grid, columns, rows or a block are turned into a rectangle and passed to
// SetSelectedRange, which clears the old selection before setting the new one. Ranges stretch from
// m_cellSelStart to the given cell, so that anchor must be set first. Selection is kept in each
// cell's state and in m_mapSelected; m_mapPrevSelected holds cells to be selected again alongside
// a new range. SetFocusCell returns the previous focus.
CCellGridCellPos CCellGridCtrl::SetFocusCell(const CCellGridCellPos& target)
{
    if (target == m_cellFocus)
        return m_cellFocus;
    // A target among the fixed cells moves to the first body row or column: with one fixed row,
    // (0, 3) becomes (1, 3). A value of -1 is kept and means no focus.
    CCellGridCellPos cell = target;
    if (cell.row != -1 && cell.row < m_nFixedRows)
        cell.row = m_nFixedRows;
    if (cell.col != -1 && cell.col < m_nFixedCols)
        cell.col = m_nFixedCols;
    CCellGridCellPos old = m_cellFocus;
    m_cellFocus = cell;

    // Redraws only headings whose column or row differs between the two positions. Going from (3,
    // 2) to (5, 2) redraws the row headings of 3 and 5 and no column heading.
    auto redrawHeaders = [&](const CCellGridCellPos& at, const CCellGridCellPos& other) {
        if (!m_bHeaderFollowsFocus)
            return;
        if (at.col != other.col)
            for (int row = 0; row < m_nFixedRows; row++)
                RedrawCell(row, at.col, nullptr);
        if (at.row != other.row)
            for (int col = 0; col < m_nFixedCols; col++)
                RedrawCell(at.row, col, nullptr);
    };
    // The old state is cleared before the new one is set, so the cell still ends up focused when
    // the adjusted target is the old cell. The old cell may no longer exist, hence the check.
    if (IsValidCell(old)) {
        SetItemState(old.row, old.col, GetItemState(old.row, old.col) & ~CGST_FOCUSED);
        RedrawCell(old, nullptr);
        redrawHeaders(old, cell);
    }
    if (IsValidCell(cell)) {
        SetItemState(cell.row, cell.col, GetItemState(cell.row, cell.col) | CGST_FOCUSED);
        RedrawCell(cell, nullptr);
        redrawHeaders(cell, old);
    }
    return old;
}

// With 17 buckets, blocks of up to 68 cells change nothing; 1000 cells give 500 | 1 = 501 buckets.
// Only an empty map may be resized, and the odd count keeps the remainder from depending on a
// key's low bits alone.
void CCellGridCtrl::PrepareSelectionMap(CCellGridSelectionMap& map, INT_PTR expected)
{
    // An empty map's buckets grow with the block about to go into it, so large
    // selections stay quick.
    if (!map.IsEmpty() || expected <= 4 * static_cast<INT_PTR>(map.GetHashTableSize()))
        return;
    INT_PTR buckets = expected / 2;
    if (buckets > (1 << 22))
        buckets = 1 << 22;
    map.InitHashTable(static_cast<UINT>(buckets) | 1u);
}

// With select TRUE the rectangle replaces the selection; with FALSE only the cells inside it are
// unselected. A negative r1 with select TRUE just clears. With force, cells are drawn at once
// through a device context, otherwise they are invalidated.
void CCellGridCtrl::SetSelectedRange(int r1, int c1, int r2, int c2, BOOL force, BOOL select)
{
    if (!m_bSelectOn)
        return;
    HCURSOR oldCursor = ::SetCursor(::LoadCursorW(nullptr, IDC_WAIT));
    CClientDC* dc = nullptr;
    if (force && ::IsWindow(m_hWnd))
        dc = new CClientDC(this);

    CCellGridCellRange visible(-1, -1, -1, -1);
    if (::IsWindow(m_hWnd))
        visible = GetVisibleScrollRange(nullptr, FALSE);
    // Corners inside the fixed area move to the first body row or column, while negative values
    // pass through because they stand for no range.
    if (r1 >= 0 && r1 < m_nFixedRows)
        r1 = m_nFixedRows;
    if (r2 >= 0 && r2 < m_nFixedRows)
        r2 = m_nFixedRows;
    if (c1 >= 0 && c1 < m_nFixedCols)
        c1 = m_nFixedCols;
    if (c2 >= 0 && c2 < m_nFixedCols)
        c2 = m_nFixedCols;

    auto repaint = [&](int row, int col) {
        if (!visible.InRange(row, col))
            return;
        if (dc)
            RedrawCell(row, col, dc);
        else
            InvalidateCellRect(row, col);
    };

    // Each exit below has to go through here, or the device context leaks and the wait cursor
    // stays.
    auto finish = [&]() {
        delete dc;
        ::SetCursor(oldCursor);
    };

    if (select) {
        // Unselect everything (entries of cells that are gone leave too).
        CArray<CCellGridCellPos, const CCellGridCellPos&> cells;
        // The positions are copied first, because the loop below removes entries from the map
        // being walked.
        cells.SetSize(0, (std::max)(static_cast<INT_PTR>(16), m_mapSelected.GetCount()));
        POSITION pos = m_mapSelected.GetStartPosition();
        while (pos) {
            CG_CELLKEY key;
            CCellGridCellPos cell;
            m_mapSelected.GetNextAssoc(pos, key, cell);
            cells.Add(cell);
        }
        for (INT_PTR i = 0; i < cells.GetSize(); i++) {
            const CCellGridCellPos& cell = cells[i];
            if (IsValidCell(cell)) {
                SetItemState(cell.row, cell.col, GetItemState(cell.row, cell.col) & ~CGST_SELECTED);
                m_mapSelected.RemoveKey(CellGridKey(cell.row, cell.col));
                // Cells inside the new range are left to the selection loop, which finds them
                // unselected and repaints them, so they are not repainted twice.
                if (!(cell.row >= r1 && cell.row <= r2 && cell.col >= c1 && cell.col <= c2))
                    repaint(cell.row, cell.col);
            } else {
                m_mapSelected.RemoveKey(CellGridKey(cell.row, cell.col));
            }
        }
        // Single-row selection skips this part, so remembered cells are not brought back. A
        // negative r1 then falls through to the range test below, which rejects it.
        if (!(m_bOneRowSelect && m_bRowMode)) {
            if (r1 < 0) {
                finish();
                return;
            }
            if (r1 >= 0 && c1 >= 0 && r2 >= 0 && c2 >= 0) {
                POSITION prev = m_mapPrevSelected.GetStartPosition();
                while (prev) {
                    CG_CELLKEY key;
                    CCellGridCellPos cell;
                    m_mapPrevSelected.GetNextAssoc(prev, key, cell);
                    if (IsValidCell(cell)) {
                        SetItemState(cell.row, cell.col, GetItemState(cell.row, cell.col) | CGST_SELECTED);
                        repaint(cell.row, cell.col);
                    }
                }
            }
        }
    }

    // Reversed or outlying ranges select nothing. In a grid of one row that is fixed,
    // SelectAllCells passes rows 1 to 0; the end is raised to 1, which is not below m_nRows.
    if (r1 >= 0 && c1 >= 0 && r2 >= 0 && c2 >= 0 && r2 < m_nRows && c2 < m_nCols && r1 <= r2 && c1 <= c2) {
        // The count is widened before multiplying. The call has no effect if remembered cells have
        // already gone back into the map.
        if (select)
            PrepareSelectionMap(m_mapSelected, static_cast<INT_PTR>(r2 - r1 + 1) * (c2 - c1 + 1));
        for (int row = r1; row <= r2; row++) {
            for (int col = c1; col <= c2; col++) {
                BOOL selected = IsCellSelected(row, col);
                // Cells already in the wanted state are skipped, which saves a state change and a
                // repaint.
                if ((selected != FALSE) == (select != FALSE))
                    continue;
                const UINT state = GetItemState(row, col);
                SetItemState(row, col, select ? (state | CGST_SELECTED) : (state & ~CGST_SELECTED));
                repaint(row, col);
            }
        }
    }
    finish();
}

void CCellGridCtrl::SelectAllCells()
{
    SetSelectedRange(m_nFixedRows, m_nFixedCols, m_nRows - 1, m_nCols - 1, FALSE, TRUE);
}

// Covers the columns between the anchor and the cell in either direction: anchor 5 and cell 2
// select 2 to 5. With m_bOneColSelect the anchor is ignored.
void CCellGridCtrl::SelectColumns(CCellGridCellPos cell, BOOL force, BOOL select)
{
    if (!m_bSelectOn || cell.col < m_nFixedCols || !IsValidCell(cell))
        return;
    if (m_bOneColSelect)
        SetSelectedRange(m_nFixedRows, cell.col, m_nRows - 1, cell.col, force, select);
    else
        SetSelectedRange(m_nFixedRows, (std::min)(m_cellSelStart.col, cell.col), m_nRows - 1,
                         (std::max)(m_cellSelStart.col, cell.col), force, select);
}

// The row counterpart of SelectColumns, except that limiting it to one row takes both
// m_bOneRowSelect and m_bRowMode.
void CCellGridCtrl::SelectRows(CCellGridCellPos cell, BOOL force, BOOL select)
{
    if (!m_bSelectOn || cell.row < m_nFixedRows || !IsValidCell(cell))
        return;
    if (m_bOneRowSelect && m_bRowMode)
        SetSelectedRange(cell.row, m_nFixedCols, cell.row, m_nCols - 1, force, select);
    else
        SetSelectedRange((std::min)(m_cellSelStart.row, cell.row), m_nFixedCols,
                         (std::max)(m_cellSelStart.row, cell.row), m_nCols - 1, force, select);
}

void CCellGridCtrl::SelectCells(CCellGridCellPos cell, BOOL force, BOOL select)
{
    if (!IsValidCell(cell) || cell.row < m_nFixedRows || cell.col < m_nFixedCols)
        return;
    // Sorting the corners lets the block extend from the anchor in any direction. An anchor of -1
    // would become the low corner, and no block would be selected.
    SetSelectedRange((std::min)(m_cellSelStart.row, cell.row), (std::min)(m_cellSelStart.col, cell.col),
                     (std::max)(m_cellSelStart.row, cell.row), (std::max)(m_cellSelStart.col, cell.col), force,
                     select);
}

// Chooses the shape of the selection by mouse mode. Each call replaces the previous range and
// passes force as FALSE, so cells are invalidated instead of drawn at once.
void CCellGridCtrl::OnSelecting(const CCellGridCellPos& cell)
{
    if (!m_bSelectOn)
        return;
    switch (m_nMouseMode) {
    case MouseSelectAll: SelectAllCells(); break;
    case MouseSelectColumns: SelectColumns(cell, FALSE, TRUE); break;
    case MouseSelectRows: SelectRows(cell, FALSE, TRUE); break;
    case MouseSelectCells: SelectCells(cell, FALSE, TRUE); break;
    default: break;
    }
}

// Returns the box around the selected cells, which may include unselected ones: (1, 1) and (4, 3)
// give rows 1 to 4 and columns 1 to 3. With nothing selected the minimums are m_nRows and m_nCols
// and the maximums -1, so callers must check for that.
CCellGridCellRange CCellGridCtrl::GetSelectedCellRange() const
{
    CCellGridCellRange range(m_nRows, m_nCols, -1, -1);
    POSITION pos = m_mapSelected.GetStartPosition();
    while (pos) {
        CG_CELLKEY key;
        CCellGridCellPos cell;
        m_mapSelected.GetNextAssoc(pos, key, cell);
        range.minRow = (std::min)(range.minRow, cell.row);
        range.minCol = (std::min)(range.minCol, cell.col);
        range.maxRow = (std::max)(range.maxRow, cell.row);
        range.maxCol = (std::max)(range.maxCol, cell.col);
    }
    return range;
}

// Emptying m_mapPrevSelected keeps the next selection from bringing the remembered cells back; the
// negative range then only clears.
void CCellGridCtrl::ResetSelectedRange()
{
    m_mapPrevSelected.RemoveAll();
    SetSelectedRange(-1, -1, -1, -1, FALSE, TRUE);
    SetFocusCell(-1, -1);
}
