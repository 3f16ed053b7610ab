// The cell grid's keyboard and the grid side of in-place editing.
#include "gridctrl/CellGridCtrl.h"

#include "gridctrl/CellInPlaceEdit.h"

namespace {

BOOL IsKeyDown(int vk)
{
    // The high bit of GetKeyState means the key is down; the low bit is the toggle state and must
    // not count.
    return (::GetKeyState(vk) & 0x8000) != 0;
}

}  // namespace

UINT CCellGridCtrl::OnGetDlgCode()
{
    UINT code = DLGC_WANTARROWS | DLGC_WANTALLKEYS;
    if (m_bTabKeyOwned && !IsKeyDown(VK_CONTROL))
        code |= DLGC_WANTTAB;
    return code;
}

// Works in stages: clipboard shortcuts first, then the key picks a target cell, then selection,
// focus and scrolling follow that target. Keys that leave the target on the focus cell stop before
// the selection is touched. OnEndInPlaceEdit also calls this directly to replay the key that
// closed an editor.
void CCellGridCtrl::OnKeyDown(UINT ch, UINT repeat, UINT flags)
{
    if (!IsValidCell(m_cellFocus)) {
        CWnd::OnKeyDown(ch, repeat, flags);
        return;
    }
    CCellGridCellPos target = m_cellFocus;
    BOOL tabWrapped = FALSE, hScrolled = FALSE, vScrolled = FALSE;
    const BOOL ctrl = IsKeyDown(VK_CONTROL);
    const BOOL shift = IsKeyDown(VK_SHIFT);

    // Ctrl shortcuts do not return here. The letters reach the default case below and go on to the
    // base class, while Ctrl+Home and Ctrl+End do their work in the second switch.
    if (ctrl) {
        switch (ch) {
        case 'A': OnEditSelectAll(); break;
        case 'C':
        case VK_INSERT: OnEditCopy(); break;
        case 'V': OnEditPaste(); break;
        case 'X': OnEditCut(); break;
        default: break;
        }
    }
    if (shift && ch == VK_INSERT) {
        OnEditPaste();
        CWnd::OnKeyDown(ch, repeat, flags);
        return;
    }

    const BOOL forwardTab = ch == VK_TAB && !shift;
    const BOOL backTab = ch == VK_TAB && shift;
    switch (ch) {
    case VK_DELETE:
        CutSelectedText();
        break;
    case VK_DOWN:
        // Rows of height 0 are hidden and are stepped over. If no shown row follows, the target
        // stays put and the key has no effect.
        for (int row = target.row + 1; row < m_nRows; row++) {
            if (GetRowHeight(row) > 0) {
                target.row = row;
                break;
            }
        }
        break;
    case VK_UP:
        for (int row = target.row - 1; row >= m_nFixedRows; row--) {
            if (GetRowHeight(row) > 0) {
                target.row = row;
                break;
            }
        }
        break;
    case VK_RIGHT:
    case VK_TAB:
        // Right and forward Tab are handled here and leave the switch; a back Tab falls through to
        // the code for Left.
        if (ch == VK_RIGHT || forwardTab) {
            int col = target.col + 1;
            while (col < m_nCols && GetColumnWidth(col) <= 0)
                col++;
            if (col < m_nCols) {
                // Forward Tab at the end of a row goes on to the first shown non-fixed cell of the
                // next shown row. With 1 fixed column, 5 columns and 4 rows, none hidden, Tab on
                // (2, 4) leads to (3, 1), whereas Right stays on (2, 4).
                target.col = col;
            } else if (forwardTab && target.row < m_nRows - 1) {
                int row = target.row + 1;
                while (row < m_nRows && GetRowHeight(row) <= 0)
                    row++;
                int first = m_nFixedCols;
                while (first < m_nCols && GetColumnWidth(first) <= 0)
                    first++;
                if (row < m_nRows && first < m_nCols) {
                    target = CCellGridCellPos(row, first);
                    tabWrapped = TRUE;
                }
            }
            if (forwardTab && !tabWrapped)
                CWnd::OnKeyDown(ch, repeat, flags);
            break;
        }
        [[fallthrough]];
    case VK_LEFT:
        if (ch == VK_LEFT || backTab) {
            int col = target.col - 1;
            while (col >= m_nFixedCols && GetColumnWidth(col) <= 0)
                col--;
            if (col >= m_nFixedCols) {
                // The mirror of the forward wrap: with the same grid and 1 fixed row, a back Tab
                // on (3, 1) leads to (2, 4). Fixed rows and columns are never entered.
                target.col = col;
            } else if (backTab && target.row > m_nFixedRows) {
                int row = target.row - 1;
                while (row >= m_nFixedRows && GetRowHeight(row) <= 0)
                    row--;
                int last = m_nCols - 1;
                while (last >= m_nFixedCols && GetColumnWidth(last) <= 0)
                    last--;
                if (row >= m_nFixedRows && last >= m_nFixedCols) {
                    target = CCellGridCellPos(row, last);
                    tabWrapped = TRUE;
                }
            }
            if (backTab && !tabWrapped)
                CWnd::OnKeyDown(ch, repeat, flags);
        }
        break;
    case VK_NEXT: {
        // The page is scrolled first, and the focus then moves by as many rows as the top row did.
        // If the top goes from row 1 to row 11, a focus on row 4 lands on row 14. When nothing
        // scrolled, the focus goes to the last row instead.
        CCellGridCellPos before = GetTopLeftScrollCell(FALSE);
        SendMessage(WM_VSCROLL, SB_PAGEDOWN, 0);
        vScrolled = TRUE;
        CCellGridCellPos after = GetTopLeftScrollCell(FALSE);
        // The second reading is fresh because SetScrollPos32 drops the cached top-left cell when
        // the page scroll moves the bar.
        const int moved = after.row - before.row;
        if (moved > 0)
            target.row = (std::min)(target.row + moved, m_nRows - 1);
        else
            target.row = m_nRows - 1;
        break;
    }
    case VK_PRIOR: {
        CCellGridCellPos before = GetTopLeftScrollCell(FALSE);
        SendMessage(WM_VSCROLL, SB_PAGEUP, 0);
        vScrolled = TRUE;
        CCellGridCellPos after = GetTopLeftScrollCell(FALSE);
        const int moved = before.row - after.row;
        if (moved > 0)
            target.row = (std::max)(target.row - moved, m_nFixedRows);
        else
            target.row = m_nFixedRows;
        break;
    }
    case VK_HOME: {
        // Ctrl takes both axes to the start; plain Home keeps the row and moves only along it.
        if (ctrl) {
            SendMessage(WM_VSCROLL, SB_TOP, 0);
            SendMessage(WM_HSCROLL, SB_LEFT, 0);
            target.row = m_nFixedRows;
            vScrolled = hScrolled = TRUE;
        } else {
            SendMessage(WM_HSCROLL, SB_LEFT, 0);
            hScrolled = TRUE;
        }
        int col = m_nFixedCols;
        while (col < m_nCols - 1 && GetColumnWidth(col) <= 0)
            col++;
        target.col = col;
        while (target.row < m_nRows - 1 && GetRowHeight(target.row) <= 0)
            target.row++;
        break;
    }
    case VK_END: {
        if (ctrl) {
            SendMessage(WM_VSCROLL, SB_BOTTOM, 0);
            SendMessage(WM_HSCROLL, SB_RIGHT, 0);
            target.row = m_nRows - 1;
            vScrolled = hScrolled = TRUE;
        } else {
            SendMessage(WM_HSCROLL, SB_RIGHT, 0);
            hScrolled = TRUE;
        }
        int col = m_nCols - 1;
        while (col > m_nFixedCols + 1 && GetColumnWidth(col) <= 0)
            col--;
        target.col = col;
        while (target.row > m_nFixedRows + 1 && GetRowHeight(target.row) <= 0)
            target.row--;
        break;
    }
    case VK_F2:
        OnEditCell(m_cellFocus.row, m_cellFocus.col, CPoint(-1, -1), VK_LBUTTON);
        break;
    default:
        CWnd::OnKeyDown(ch, repeat, flags);
        return;
    }

    if (target == m_cellFocus)
        return;
    // Skipped while a mouse selection is running. The mode is set just for the OnSelecting call
    // and put back to idle, because OnChar and OnImeChar refuse to start an edit in any other
    // mode.
    if (m_nMouseMode == MouseIdle) {
        m_mapPrevSelected.RemoveAll();
        m_nMouseMode = m_bRowMode ? MouseSelectRows : MouseSelectCells;
        // Without Shift the selection starts afresh at the target. With Shift the old start stays,
        // so the range grows from it. Tab starts afresh either way, since its Shift means
        // direction.
        if (!shift || ch == VK_TAB)
            m_cellSelStart = target;
        SendNotifyToOwner(target.row, target.col, CGN_SELECTIONCHANGING);
        OnSelecting(target);
        SendNotifyToOwner(target.row, target.col, CGN_SELECTIONCHANGED);
        m_nMouseMode = MouseIdle;
    }
    SetFocusCell(target);

    if (!IsCellVisible(target)) {
        switch (ch) {
        case VK_TAB:
            if (!tabWrapped) {
                SendMessage(WM_HSCROLL, shift ? SB_LINELEFT : SB_LINERIGHT, 0);
            } else {
                SendMessage(WM_VSCROLL, shift ? SB_LINEUP : SB_LINEDOWN, 0);
                // After a wrap the new cell is at the other end of the row, so the horizontal bar
                // jumps to that end instead of moving one column.
                SetScrollPos32(SB_HORZ, shift ? m_nHScrollLimit : 0, TRUE);
            }
            break;
        case VK_RIGHT: SendMessage(WM_HSCROLL, SB_LINERIGHT, 0); break;
        case VK_LEFT: SendMessage(WM_HSCROLL, SB_LINELEFT, 0); break;
        case VK_DOWN: SendMessage(WM_VSCROLL, SB_LINEDOWN, 0); break;
        case VK_UP: SendMessage(WM_VSCROLL, SB_LINEUP, 0); break;
        default: break;
        }
        // One line step may not be enough, for instance when the focus had been scrolled far out
        // of view, so EnsureVisible does the rest.
        EnsureVisible(target);
        InvalidateGrid();
    }
    EnsureVisible(target);
    if (hScrolled)
        SendMessage(WM_HSCROLL, SB_ENDSCROLL, 0);
    if (vScrolled)
        SendMessage(WM_VSCROLL, SB_ENDSCROLL, 0);
}

void CCellGridCtrl::OnKeyUp(UINT ch, UINT repeat, UINT flags)
{
    if (IsValidCell(m_cellFocus))
        SendNotifyToOwner(m_cellFocus.row, m_cellFocus.col, CGN_KEYUP);
    CWnd::OnKeyUp(ch, repeat, flags);
}

void CCellGridCtrl::OnSysKeyDown(UINT ch, UINT repeat, UINT flags)
{
    CWnd::OnSysKeyDown(ch, repeat, flags);
}

void CCellGridCtrl::OnChar(UINT ch, UINT repeat, UINT flags)
{
    // Typing opens the editor and hands it the character. Ctrl combinations, Escape and a Tab that
    // the grid uses for moving must not open one.
    if (!IsKeyDown(VK_CONTROL) && m_nMouseMode == MouseIdle && ch != VK_ESCAPE &&
        !(ch == VK_TAB && m_bTabKeyOwned))
        OnEditCell(m_cellFocus.row, m_cellFocus.col, CPoint(-1, -1), ch);
    CWnd::OnChar(ch, repeat, flags);
}

LRESULT CCellGridCtrl::OnImeChar(WPARAM wParam, LPARAM)
{
    if (!IsKeyDown(VK_CONTROL) && m_nMouseMode == MouseIdle && wParam != VK_ESCAPE)
        OnEditCell(m_cellFocus.row, m_cellFocus.col, CPoint(-1, -1), static_cast<UINT>(wParam));
    // The base class is not called: default handling turns WM_IME_CHAR into WM_CHAR, and OnChar
    // would then receive the same character again.
    return 0;
}

// --- Editing -------------------------------------------------------------------------

void CCellGridCtrl::OnEditCell(int row, int col, CPoint point, UINT ch)
{
    m_tip.Hide();
    if (!IsValidCell(row, col) || !IsCellEditable(row, col))
        return;
    // The cell must be scrolled in before its rectangle is taken, since the editor is placed by
    // that rectangle.
    EnsureVisible(row, col);
    CRect rect;
    if (!IsCellVisible(row, col) || !GetCellRect(row, col, rect))
        return;
    // A negative answer from the owner refuses the edit. The cell is fetched only after that, so
    // no cell pointer is held across the owner's handler.
    if (SendNotifyToOwner(row, col, CGN_EDITSTARTING) < 0)
        return;
    CCellGridCellBase* cell = GetCell(row, col);
    if (cell)
        cell->Edit(row, col, rect, point, IDC_GRID_INPLACE, ch);
}

void CCellGridCtrl::EndEditing()
{
    // The editor is looked for in the focus cell, so this must run before the focus moves to
    // another cell.
    if (!IsValidCell(m_cellFocus))
        return;
    CCellGridCellBase* cell = GetCell(m_cellFocus.row, m_cellFocus.col);
    if (cell)
        cell->EndEdit();
}

void CCellGridCtrl::OnEndInPlaceEdit(NMHDR* header, LRESULT* result)
{
    CG_DISPINFO* info = reinterpret_cast<CG_DISPINFO*>(header);
    if (::IsWindow(m_hWnd))
        OnEndEditCell(info->item.row, info->item.col, info->item.strText);
    // The editor passes the key that closed it in lParam. Tab, the arrows, Home, End and the page
    // keys, which lie together from VK_PRIOR to VK_DOWN, are replayed to move the focus, and
    // editing goes on in the new focus cell.
    const UINT key = static_cast<UINT>(info->item.lParam);
    if (key == VK_TAB || (key >= VK_PRIOR && key <= VK_DOWN)) {
        OnKeyDown(key, 0, 0);
        OnEditCell(m_cellFocus.row, m_cellFocus.col, CPoint(-1, -1), key);
    }
    *result = 0;
}

void CCellGridCtrl::OnEndEditCell(int row, int col, CString text)
{
    CString old = GetItemText(row, col);
    // Unchanged text skips validation and CGN_EDITDONE. Changed text is stored first, so the
    // validator and the owner already find it in the cell, and the old text is put back if either
    // refuses. In virtual mode SetItemText stores nothing, and keeping the text is up to the
    // owner's CGN_EDITDONE handler.
    if (text.Compare(old) != 0) {
        SetItemText(row, col, text);
        if (ValidateEdit(row, col, text) && SendNotifyToOwner(row, col, CGN_EDITDONE) >= 0) {
            SetModified(TRUE, row, col);
            RedrawCell(row, col, nullptr);
        } else {
            SetItemText(row, col, old);
        }
    }
    CCellGridCellBase* cell = GetCell(row, col);
    if (cell)
        cell->OnEndEdit();
}

BOOL CCellGridCtrl::ValidateEdit(int row, int col, LPCWSTR text)
{
    CCellGridCellBase* cell = GetCell(row, col);
    // A position without a cell has nothing to object with, so the text counts as valid.
    return cell ? cell->ValidateEdit(text) : TRUE;
}

// Changes a cell as if the user had edited it, but without an editor window: the owner can refuse
// before the change or after it, and a refusal after it brings back the old text.
void CCellGridCtrl::ValidateAndModifyCellContents(int row, int col, LPCWSTR text)
{
    if (!IsCellEditable(row, col))
        return;
    if (SendNotifyToOwner(row, col, CGN_EDITSTARTING) < 0)
        return;
    CString old = GetItemText(row, col);
    if (old.Compare(text) == 0)
        return;
    SetItemText(row, col, text);
    if (ValidateEdit(row, col, text) && SendNotifyToOwner(row, col, CGN_EDITDONE) >= 0) {
        SetModified(TRUE, row, col);
        RedrawCell(row, col, nullptr);
    } else {
        SetItemText(row, col, old);
    }
}
