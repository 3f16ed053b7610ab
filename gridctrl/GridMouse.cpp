// The cell grid's mouse: selecting by dragging with automatic scrolling,
// sizing rows and columns on their dividers, clicks on fixed cells,
// preparing an edit or a drag, the cursor and the title tip.
#include "gridctrl/CellGridCtrl.h"

// Turns mouse messages into grid actions through one state, m_nMouseMode. Moves without a held
// press set a divider mode or idle; OnLButtonDown turns that into sizing, selecting, or a prepared
// edit or drag; OnMouseMove and OnTimer carry it on; OnLButtonUp finishes the action and goes back
// to idle. m_cellLeftDown holds the pressed cell or, when sizing, the row or column to be sized,
// while m_ptLastMouse remembers where the inverted sizing line was last drawn. Capture, cursor
// clipping and the scroll timer begin with the press and have to be undone at the release.
BOOL CCellGridCtrl::MouseOverRowResizeArea(CPoint point)
{
    // Row dividers respond only inside the fixed columns at the left; elsewhere the same spot
    // belongs to ordinary cells.
    if (point.x >= GetFixedColumnWidth())
        return FALSE;
    CCellGridCellPos cell = GetCellFromPt(point, TRUE);
    CPoint origin;
    if (!GetCellOrigin(cell, &origin))
        return FALSE;
    const int end = origin.y + GetRowHeight(cell.row);
    // Both edges count, since a divider is shared by two rows. With a slack of 3 and a row from y
    // 20 to 40, y 22 and y 38 hit, but y 23 and y 37 do not. The top edge of row 0 is left out
    // because no row lies above it to be sized.
    return (point.y - origin.y < m_nDividerSlack && cell.row != 0) || end - point.y < m_nDividerSlack;
}

BOOL CCellGridCtrl::MouseOverColumnResizeArea(CPoint point)
{
    // Mirror of the row test: column dividers respond only within the fixed rows at the top.
    if (point.y >= GetFixedRowHeight())
        return FALSE;
    CCellGridCellPos cell = GetCellFromPt(point, TRUE);
    CPoint origin;
    if (!GetCellOrigin(cell, &origin))
        return FALSE;
    const int end = origin.x + GetColumnWidth(cell.col);
    return (point.x - origin.x < m_nDividerSlack && cell.col != 0) || end - point.x < m_nDividerSlack;
}

BOOL CCellGridCtrl::IsInTextArea(const CCellGridCellPos& cellPos, CPoint point)
{
    // The rectangle goes into GetTextRect as the whole cell and is tested afterwards as the text
    // area. A missing cell or a failed rectangle counts as not in the text.
    CCellGridCellBase* cell = GetCell(cellPos.row, cellPos.col);
    CRect rect;
    if (!cell || !GetCellRect(cellPos, rect) || !cell->GetTextRect(rect))
        return FALSE;
    return rect.PtInRect(point);
}

void CCellGridCtrl::OnLButtonDown(UINT flags, CPoint point)
{
    SetFocus();
    m_ptLeftDown = point;
    m_bLeftDown = TRUE;
    // Stored even when the press misses the cells, so that the move and release handlers can tell
    // from its validity that no cell was pressed.
    m_cellLeftDown = GetCellFromPt(point, TRUE);
    if (!IsValidCell(m_cellLeftDown))
        return;

    // The anchor of a range moves with a plain press and stays put with Shift, so that Shift
    // extends from the earlier anchor. If there is none yet, the focus cell takes its place.
    if (!(flags & MK_SHIFT))
        m_cellSelStart = m_cellLeftDown;
    else if (!IsValidCell(m_cellSelStart))
        m_cellSelStart = m_cellFocus;

    EndEditing();
    if (CCellGridCellBase* cell = GetCell(m_cellLeftDown.row, m_cellLeftDown.col))
        cell->OnClickDown(GetPointInCell(m_cellLeftDown.row, m_cellLeftDown.col, point));

    const BOOL ctrl = (flags & MK_CONTROL) != 0;
    const BOOL inText = IsInTextArea(m_cellLeftDown, point);
    // A press on the text of the editable focus cell only prepares the edit. The release opens the
    // editor, while a move in between turns the press into a drag. The return comes before
    // SetCapture, so neither capture nor timer is started.
    if (m_cellLeftDown == m_cellFocus && !ctrl && inText) {
        if (IsCellEditable(m_cellLeftDown)) {
            m_nMouseMode = MousePrepareEdit;
            return;
        }
    }
    if (IsCellSelected(m_cellLeftDown)) {
        SetFocusCell(m_cellLeftDown);
        // Ctrl on a selected cell finishes here, before the capture and the copying of the
        // selection, so no range drag starts from this press.
        if (ctrl) {
            if (m_bRowMode)
                SelectRows(m_cellLeftDown, TRUE, FALSE);
            else
                SelectCells(m_cellLeftDown, TRUE, FALSE);
            return;
        }
        // The selection has to survive the press because it may be what gets dragged. It is reset
        // only in OnLButtonUp, if the button comes up with the mode still at MousePrepareDrag.
        if (m_bDragDropOn)
            m_nMouseMode = MousePrepareDrag;
    } else if (m_nMouseMode != MouseOverColumnDivider && m_nMouseMode != MouseOverRowDivider) {
        // Fixed cells do not take the focus here, so a press on one passes a default position
        // instead. A press on a divider leaves the focus as it was.
        const BOOL fixed = m_cellLeftDown.row < m_nFixedRows || m_cellLeftDown.col < m_nFixedCols;
        SetFocusCell(fixed ? CCellGridCellPos() : m_cellLeftDown);
    }

    SetCapture();
    // The mode usually comes from an earlier move. A press that arrives while idle is tested here
    // as well, so sizing does not depend on a move having come first.
    if (m_nMouseMode == MouseIdle) {
        if (m_bColSizing && MouseOverColumnResizeArea(point)) {
            ::SetCursor(::LoadCursorW(nullptr, IDC_SIZEWE));
            m_nMouseMode = MouseOverColumnDivider;
        } else if (m_bRowSizing && MouseOverRowResizeArea(point)) {
            ::SetCursor(::LoadCursorW(nullptr, IDC_SIZENS));
            m_nMouseMode = MouseOverRowDivider;
        }
    }

    CRect client;
    GetClientRect(client);
    if (m_nMouseMode == MouseOverColumnDivider) {
        m_nMouseMode = MouseSizingColumn;
        CRect visibleRect;
        GetVisibleScrollRange(visibleRect, FALSE);
        const int last = m_nCols - 1;
        // A last column narrower than the slack is hard to hit, so a press close to the right end
        // of the visible range selects it. With width 0, slack 3 and the range ending at 400, x
        // 398 picks the last column.
        if (GetColumnWidth(last) < m_nDividerSlack && abs(point.x - visibleRect.right) < m_nDividerSlack)
            m_cellLeftDown.col = last;
        CPoint origin;
        if (!GetCellOrigin(0, m_cellLeftDown.col, &origin))
            return;
        // Near the left edge the divider belongs to the column before, so the target has to step
        // back by one further down.
        BOOL nearLeft = point.x - origin.x < m_nDividerSlack;
        if (!m_bHiddenColDrag) {
            // Columns of width 0 are passed over so that the drag sizes a visible one. If column 3
            // has width 0 and the press is at the left edge of column 4, the search goes from 3 to
            // 2 and stores 3, which the later decrement turns into 2. A press in the last column
            // away from its left edge keeps that column.
            if (!(!nearLeft && m_cellLeftDown.col == last)) {
                int col = nearLeft ? m_cellLeftDown.col - 1 : m_cellLeftDown.col;
                while (col >= 0 && GetColumnWidth(col) == 0)
                    col--;
                if (col < 0)
                    return;
                m_cellLeftDown.col = nearLeft ? col + 1 : col;
            }
        }
        CRect line(point.x, client.top, point.x + 2, client.bottom);
        CClientDC dc(this);
        // Inverting the same strip twice restores the pixels. The line drawn here is removed by
        // the next move or the release, which find it through m_ptLastMouse; the two must stay in
        // step.
        dc.InvertRect(line);
        // A last column narrower than the slack is exempt from the step back, so it can be pulled
        // open itself. Otherwise the origin is fetched again, since the clipping below has to
        // start from the column being sized.
        if (nearLeft && (m_cellLeftDown.col != last || GetColumnWidth(last) >= m_nDividerSlack)) {
            if (!GetCellOrigin(0, --m_cellLeftDown.col, &origin))
                return;
        }
        // The pointer is held from one pixel right of the sized column's origin. ClipCursor works
        // in screen coordinates, hence the conversion, and the clip stays until OnLButtonUp lifts
        // it.
        CRect confine(origin.x + 1, client.top, origin.x + 1 + client.Width() - GetFixedColumnWidth(),
                      client.bottom);
        ClientToScreen(confine);
        ::ClipCursor(confine);
    } else if (m_nMouseMode == MouseOverRowDivider) {
        // Same procedure as for columns, with the axes swapped.
        m_nMouseMode = MouseSizingRow;
        CRect visibleRect;
        GetVisibleScrollRange(visibleRect, FALSE);
        const int last = m_nRows - 1;
        if (GetRowHeight(last) < m_nDividerSlack && abs(point.y - visibleRect.bottom) < m_nDividerSlack)
            m_cellLeftDown.row = last;
        CPoint origin;
        if (!GetCellOrigin(m_cellLeftDown, &origin))
            return;
        BOOL nearTop = point.y - origin.y < m_nDividerSlack;
        if (!m_bHiddenRowDrag) {
            if (!(!nearTop && m_cellLeftDown.row == last)) {
                // With rows 3 and 4 at height 0 and a press at the top of row 5, the search goes
                // 4, 3, 2 and stores 3; the decrement below then makes row 2 the target.
                int row = nearTop ? m_cellLeftDown.row - 1 : m_cellLeftDown.row;
                while (row >= 0 && GetRowHeight(row) == 0)
                    row--;
                if (row < 0)
                    return;
                m_cellLeftDown.row = nearTop ? row + 1 : row;
            }
        }
        CRect line(client.left, point.y, client.right, point.y + 2);
        CClientDC dc(this);
        dc.InvertRect(line);
        if (nearTop && (m_cellLeftDown.row != last || GetRowHeight(last) >= m_nDividerSlack)) {
            if (!GetCellOrigin(--m_cellLeftDown.row, m_cellLeftDown.col, &origin))
                return;
        }
        CRect confine(client.left, origin.y + 1, client.right,
                      origin.y + 1 + client.Height() - GetFixedRowHeight());
        ClientToScreen(confine);
        ::ClipCursor(confine);
    } else if (m_nMouseMode != MousePrepareDrag) {
        SendNotifyToOwner(m_cellLeftDown.row, m_cellLeftDown.col, CGN_SELECTIONCHANGING);
        m_mapPrevSelected.RemoveAll();
        // With Ctrl, the selection as it stood at the press is copied before OnSelecting runs.
        // Without Ctrl the map stays empty.
        if (ctrl) {
            PrepareSelectionMap(m_mapPrevSelected, m_mapSelected.GetCount());
            POSITION pos = m_mapSelected.GetStartPosition();
            while (pos) {
                CG_CELLKEY key;
                CCellGridCellPos cell;
                m_mapSelected.GetNextAssoc(pos, key, cell);
                m_mapPrevSelected[key] = cell;
            }
        }
        // Rows are tested first, so a corner cell that is fixed both ways goes to OnFixedRowClick.
        if (m_cellLeftDown.row < m_nFixedRows) {
            OnFixedRowClick(m_cellLeftDown);
        } else if (m_cellLeftDown.col < m_nFixedCols) {
            OnFixedColumnClick(m_cellLeftDown);
        } else {
            m_nMouseMode = m_bRowMode ? MouseSelectRows : MouseSelectCells;
            OnSelecting(m_cellLeftDown);
            // Only drags that start on a non-fixed cell get the scroll timer. A nonzero id marks
            // it as running for OnCaptureChanged.
            m_nAutoScrollTimer = static_cast<UINT>(SetTimer(AUTOSCROLL_TIMER, m_nAutoScrollMs));
        }
    }
    m_ptLastMouse = point;
}

void CCellGridCtrl::OnMouseMove(UINT flags, CPoint point)
{
    CRect client;
    GetClientRect(client);
    // Capture also delivers moves from outside the client area. They are dropped here, and OnTimer
    // takes over the selecting there.
    if (m_nMouseMode != MouseDragging && !client.PtInRect(point))
        return;

    if (m_bLeftDown && m_nMouseMode != MouseIdle && IsValidCell(m_cellLeftDown)) {
        switch (m_nMouseMode) {
        case MouseSelectColumns:
        case MouseSelectRows:
        case MouseSelectCells: {
            CCellGridCellPos cell = GetCellFromPt(point, TRUE);
            if (!IsValidCell(cell))
                return;
            // Moves within the focus cell change nothing, so the selection is not rebuilt for
            // every pixel.
            if (cell != m_cellFocus) {
                OnSelecting(cell);
                const BOOL fixed = cell.row < m_nFixedRows || cell.col < m_nFixedCols;
                // A cell range may run over fixed cells, but the focus stays behind on the last
                // non-fixed cell. Row and column selection have no such limit.
                if (!(m_nMouseMode == MouseSelectCells && fixed))
                    SetFocusCell(cell);
            }
            break;
        }
        case MouseSizingRow: {
            CClientDC dc(this);
            // The first call removes the old line, the second draws the new one.
            dc.InvertRect(CRect(client.left, m_ptLastMouse.y, client.right, m_ptLastMouse.y + 2));
            dc.InvertRect(CRect(client.left, point.y, client.right, point.y + 2));
            break;
        }
        case MouseSizingColumn: {
            CClientDC dc(this);
            dc.InvertRect(CRect(m_ptLastMouse.x, client.top, m_ptLastMouse.x + 2, client.bottom));
            dc.InvertRect(CRect(point.x, client.top, point.x + 2, client.bottom));
            break;
        }
        case MousePrepareEdit:
        case MousePrepareDrag:
            // Moving gives up a prepared edit in favour of a drag.
            m_nMouseMode = MousePrepareDrag;
            OnBeginDrag();
            break;
        default:
            break;
        }
        m_ptLastMouse = point;
        return;
    }

    // Hovering sets the mode that the next press and OnSetCursor rely on. Columns are tested first
    // and so win where both dividers match.
    if (m_bColSizing && MouseOverColumnResizeArea(point)) {
        if (m_nMouseMode != MouseOverColumnDivider) {
            ::SetCursor(::LoadCursorW(nullptr, IDC_SIZEWE));
            m_nMouseMode = MouseOverColumnDivider;
        }
    } else if (m_bRowSizing && MouseOverRowResizeArea(point)) {
        if (m_nMouseMode != MouseOverRowDivider) {
            ::SetCursor(::LoadCursorW(nullptr, IDC_SIZENS));
            m_nMouseMode = MouseOverRowDivider;
        }
    } else if (m_nMouseMode != MouseIdle) {
        ::SetCursor(::LoadCursorW(nullptr, IDC_ARROW));
        m_nMouseMode = MouseIdle;
    }
    // Over a divider no cell is notified and no title tip is shown.
    if (m_nMouseMode != MouseIdle) {
        m_ptLastMouse = point;
        return;
    }

    // A virtual grid with tips off skips the cell lookup. Other grids need it even without tips,
    // for OnMouseOver.
    if (!(m_bVirtual && !m_bTips)) {
        CCellGridCellPos pos = GetCellFromPt(point, TRUE);
        CCellGridCellBase* cell = GetCell(pos.row, pos.col);
        if (cell) {
            cell->OnMouseOver();
            if (m_bTips && *cell->GetTipText() && !cell->IsEditing()) {
                CRect rect, textRect;
                if (GetCellRect(pos, rect)) {
                    textRect = rect;
                    // The rectangle starts as the whole cell; if GetTipTextRect returns false, no
                    // tip is shown.
                    if (cell->GetTipTextRect(textRect)) {
                        CString text = cell->GetTipText();
                        const LOGFONTW* font = cell->GetFont();
                        LOGFONTW lf{};
                        if (font)
                            lf = *font;
                        m_tip.Show(textRect, text, 0, rect, font ? &lf : nullptr, m_crTipText, m_crTipBack);
                    }
                }
            }
        }
    }
    m_ptLastMouse = point;
    (void)flags;
}

void CCellGridCtrl::OnTimer(UINT_PTR id)
{
    if (id != AUTOSCROLL_TIMER) {
        CWnd::OnTimer(id);
        return;
    }
    CPoint point;
    // A timer message carries no useful mouse position, so the pointer is read directly and
    // converted to client coordinates.
    if (!::GetCursorPos(&point))
        return;
    ScreenToClient(&point);
    CRect client;
    GetClientRect(client);
    const int fixedHeight = GetFixedRowHeight();
    const int fixedWidth = GetFixedColumnWidth();
    // Keeps the hit test inside the client area along the other axis: with a right edge of 400, x
    // 450 becomes 400 and x -20 becomes 0.
    auto clampX = [&](int x) { return (std::max)(0L, (std::min)(static_cast<LONG>(x), client.right)); };
    auto clampY = [&](int y) { return (std::max)(0L, (std::min)(static_cast<LONG>(y), client.bottom)); };

    // SendMessage returns only after the key has been handled, so the cell under the edge is
    // looked up afterwards. Vertical and horizontal are tested separately, so a pointer beyond a
    // corner steps both ways in one tick.
    if (point.y > client.bottom) {
        SendMessage(WM_KEYDOWN, VK_DOWN, 0);
        OnSelecting(GetCellFromPt(CPoint(clampX(point.x), client.bottom), TRUE));
    } else if (point.y < fixedHeight) {
        SendMessage(WM_KEYDOWN, VK_UP, 0);
        // One pixel below the fixed rows, so that the hit lands on a scrollable cell and not on a
        // header.
        OnSelecting(GetCellFromPt(CPoint(clampX(point.x), fixedHeight + 1), TRUE));
    }
    if (point.x > client.right) {
        SendMessage(WM_KEYDOWN, VK_RIGHT, 0);
        OnSelecting(GetCellFromPt(CPoint(client.right, clampY(point.y)), TRUE));
    } else if (point.x < fixedWidth) {
        SendMessage(WM_KEYDOWN, VK_LEFT, 0);
        OnSelecting(GetCellFromPt(CPoint(fixedWidth + 1, clampY(point.y)), TRUE));
    }
}

void CCellGridCtrl::OnLButtonUp(UINT flags, CPoint point)
{
    CWnd::OnLButtonUp(flags, point);
    m_bLeftDown = FALSE;
    ::ClipCursor(nullptr);
    if (GetCapture() == this) {
        ::ReleaseCapture();
        // ReleaseCapture already triggers OnCaptureChanged, which stops a running timer and clears
        // the id, so this normally finds nothing left to stop.
        KillTimer(m_nAutoScrollTimer);
        m_nAutoScrollTimer = 0;
    }
    CPoint inFocus = GetPointInCell(m_cellFocus.row, m_cellFocus.col, point);

    switch (m_nMouseMode) {
    case MousePrepareEdit:
        OnEditCell(m_cellFocus.row, m_cellFocus.col, inFocus, VK_LBUTTON);
        break;
    // The button came up without a drag, so the press counts as a plain click after all, and the
    // selection kept until now is reset between the two notifications.
    case MousePrepareDrag: {
        if (CCellGridCellBase* cell = GetCell(m_cellFocus.row, m_cellFocus.col))
            cell->OnClick(inFocus);
        SendNotifyToOwner(m_cellLeftDown.row, m_cellLeftDown.col, NM_CLICK);
        SendNotifyToOwner(m_cellLeftDown.row, m_cellLeftDown.col, CGN_SELECTIONCHANGING);
        ResetSelectedRange();
        SendNotifyToOwner(m_cellFocus.row, m_cellFocus.col, CGN_SELECTIONCHANGED);
        break;
    }
    case MouseSizingColumn: {
        CRect client;
        GetClientRect(client);
        CClientDC dc(this);
        dc.InvertRect(CRect(m_ptLastMouse.x, client.top, m_ptLastMouse.x + 2, client.bottom));
        // A release at the press point means that nothing was dragged, and the point 0,0 is
        // ignored too; the width then stays as it is.
        if (point != m_ptLeftDown && !(point.x == 0 && point.y == 0)) {
            CPoint origin;
            if (!GetCellOrigin(m_cellLeftDown, &origin))
                return;
            int width = point.x - origin.x;
            // With the column starting at 120, a release at 200 gives 80. One at 110 would give
            // -10, which is raised to 0 if columns may be hidden and to 1 otherwise.
            width = (std::max)(width, m_bColCanHide ? 0 : 1);
            SetColumnWidth(m_cellLeftDown.col, width);
            // The total width has changed, so the scroll ranges are worked out again before
            // repainting.
            ResetScrollBars();
            InvalidateGrid();
        }
        break;
    }
    case MouseSizingRow: {
        CRect client;
        GetClientRect(client);
        CClientDC dc(this);
        dc.InvertRect(CRect(client.left, m_ptLastMouse.y, client.right, m_ptLastMouse.y + 2));
        if (point != m_ptLeftDown && !(point.x == 0 && point.y == 0)) {
            CPoint origin;
            if (!GetCellOrigin(m_cellLeftDown, &origin))
                return;
            int height = point.y - origin.y;
            // Same lower limit as for columns, governed by the row setting.
            height = (std::max)(height, m_bRowCanHide ? 0 : 1);
            SetRowHeight(m_cellLeftDown.row, height);
            ResetScrollBars();
            InvalidateGrid();
        }
        break;
    }
    default: {
        SendNotifyToOwner(m_cellFocus.row, m_cellFocus.col, CGN_SELECTIONCHANGED);
        if (CCellGridCellBase* cell = GetCell(m_cellFocus.row, m_cellFocus.col))
            cell->OnClick(inFocus);
        SendNotifyToOwner(m_cellLeftDown.row, m_cellLeftDown.col, NM_CLICK);
        break;
    }
    }

    m_nMouseMode = MouseIdle;
    ::SetCursor(::LoadCursorW(nullptr, IDC_ARROW));
    // The handlers and notifications above can run owner code that destroys the window, so it is
    // checked again. The command is posted, so the owner handles it after this method has
    // returned.
    if (IsValidCell(m_cellLeftDown) && ::IsWindow(m_hWnd)) {
        CWnd* owner = GetOwner();
        if (owner && ::IsWindow(owner->GetSafeHwnd()))
            owner->PostMessage(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), 0), reinterpret_cast<LPARAM>(m_hWnd));
    }
}

void CCellGridCtrl::OnLButtonDblClk(UINT flags, CPoint point)
{
    CCellGridCellPos cellPos = GetCellFromPt(point, TRUE);
    if (!IsValidCell(cellPos))
        return;

    // The second press of a double click does not pass through OnLButtonDown, so the mode is still
    // a hovering one here, not a sizing one.
    if (m_nMouseMode == MouseOverColumnDivider) {
        CPoint origin;
        if (!GetCellOrigin(0, cellPos.col, &origin))
            return;
        int col = cellPos.col;
        // At the left edge the column before is meant, and columns of width 0 are skipped. A
        // double click at the left of column 4 with column 3 at width 0 sizes column 2.
        if (point.x - origin.x < m_nDividerSlack)
            col--;
        while (col >= 0 && GetColumnWidth(col) == 0)
            col--;
        if (col < 0)
            return;
        AutoSizeColumn(col, m_nColAutoSizeStyle, TRUE);
        InvalidateGrid();
    } else if (m_nMouseMode == MouseOverRowDivider) {
        CPoint origin;
        if (!GetCellOrigin(cellPos, &origin))
            return;
        int row = cellPos.row;
        if (point.y - origin.y < m_nDividerSlack)
            row--;
        while (row >= 0 && GetRowHeight(row) == 0)
            row--;
        if (row < 0)
            return;
        AutoSizeRow(row, TRUE);
        InvalidateGrid();
    } else if (m_nMouseMode == MouseIdle) {
        CPoint inCell = GetPointInCell(cellPos.row, cellPos.col, point);
        const BOOL inText = IsInTextArea(cellPos, point);
        const BOOL fixed = cellPos.row < m_nFixedRows || cellPos.col < m_nFixedCols;
        // Outside row mode, editing also requires that the preceding press hit a valid cell; row
        // mode waives that.
        if (!fixed && IsValidCell(m_cellLeftDown) && inText)
            OnEditCell(cellPos.row, cellPos.col, inCell, VK_LBUTTON);
        else if (m_bRowMode && !fixed && inText)
            OnEditCell(cellPos.row, cellPos.col, inCell, VK_LBUTTON);
        if (CCellGridCellBase* cell = GetCell(cellPos.row, cellPos.col))
            cell->OnDblClick(inCell);
        SendNotifyToOwner(cellPos.row, cellPos.col, NM_DBLCLK);
    }
    CWnd::OnLButtonDblClk(flags, point);
}

void CCellGridCtrl::OnRButtonUp(UINT flags, CPoint point)
{
    CWnd::OnRButtonUp(flags, point);
    CCellGridCellPos cellPos = GetCellFromPt(point, TRUE);
    EndEditing();
    if (!IsValidCell(cellPos)) {
        // A right click beside the cells is still reported, with -1 for row and column.
        SendNotifyToOwner(-1, -1, NM_RCLICK);
        return;
    }
    SetFocusCell(-1, -1);
    // The focus is cleared first, then set to the nearest non-fixed cell: with one fixed row, a
    // click on row 0 focuses row 1. The notification below still names the cell actually clicked.
    SetFocusCell((std::max)(cellPos.row, m_nFixedRows), (std::max)(cellPos.col, m_nFixedCols));
    if (CCellGridCellBase* cell = GetCell(cellPos.row, cellPos.col))
        cell->OnRClick(GetPointInCell(cellPos.row, cellPos.col, point));
    SendNotifyToOwner(cellPos.row, cellPos.col, NM_RCLICK);
}

void CCellGridCtrl::OnCaptureChanged(CWnd* wnd)
{
    if (wnd != this) {
        if (m_nAutoScrollTimer) {
            KillTimer(m_nAutoScrollTimer);
            m_nAutoScrollTimer = 0;
        }
        // Only a drag is cancelled here. OnLButtonUp releases the capture before it looks at the
        // mode, so resetting the other modes would lose the sizing or selecting it still has to
        // finish.
        if (m_nMouseMode == MouseDragging)
            m_nMouseMode = MouseIdle;
    }
}

BOOL CCellGridCtrl::OnSetCursor(CWnd* wnd, UINT hitTest, UINT message)
{
    if (hitTest != HTCLIENT)
        return CWnd::OnSetCursor(wnd, hitTest, message);
    switch (m_nMouseMode) {
    case MouseOverRowDivider: ::SetCursor(::LoadCursorW(nullptr, IDC_SIZENS)); return TRUE;
    case MouseOverColumnDivider: ::SetCursor(::LoadCursorW(nullptr, IDC_SIZEWE)); return TRUE;
    // During a drag the cursor is left untouched, and TRUE keeps the default handling from
    // replacing it.
    case MouseDragging: return TRUE;
    default: break;
    }
    if (!m_bVirtual) {
        DWORD pos = ::GetMessagePos();
        // The position is packed as two signed 16-bit screen coordinates. The casts keep negative
        // values on monitors left of or above the primary one: 0xFFF6 becomes -10, not 65526.
        CPoint point(static_cast<short>(LOWORD(pos)), static_cast<short>(HIWORD(pos)));
        ScreenToClient(&point);
        CCellGridCellPos cellPos = GetCellFromPt(point, TRUE);
        if (CCellGridCellBase* cell = GetCell(cellPos.row, cellPos.col)) {
            cell->OnSetCursor();
            return TRUE;
        }
    }
    ::SetCursor(::LoadCursorW(nullptr, IDC_ARROW));
    return TRUE;
}

void CCellGridCtrl::OnFixedRowClick(CCellGridCellPos cell)
{
    if (m_bSortOnHeaderClick) {
        HCURSOR old = ::SetCursor(::LoadCursorW(nullptr, IDC_WAIT));
        // Only a click on the column already sorted ascending gives descending. With m_nSortCol 2
        // and ascending order, column 2 yields FALSE and column 3 yields TRUE.
        const BOOL ascending = cell.col != m_nSortCol || !m_bSortAscending;
        SortTextItems(cell.col, ascending, 0);
        ::SetCursor(old);
        InvalidateGrid();
    }
    // Independent of sorting, so one click can do both. The mode is set before OnSelecting, and a
    // corner cell selects everything rather than columns.
    if (m_bFixedRowClickSelects) {
        if (cell.col < m_nFixedCols) {
            m_nMouseMode = MouseSelectAll;
        } else {
            m_nMouseMode = MouseSelectColumns;
        }
        OnSelecting(cell);
    }
}

void CCellGridCtrl::OnFixedColumnClick(CCellGridCellPos cell)
{
    // With the setting off, the mode stays idle and later moves count as hovering.
    if (m_bFixedColClickSelects) {
        m_nMouseMode = cell.row < m_nFixedRows ? MouseSelectAll : MouseSelectRows;
        OnSelecting(cell);
    }
}
