// The user's side of the grid: hit testing, the mouse in the header, the
// group-by box and the rows, the keys and typed characters, focus.
#include "officeui/grid/DARAGridCtrl.h"

#include "officeui/controls/DARATrackMouseLeave.h"
#include "officeui/foundation/DARAGlobals.h"
#include "officeui/grid/DARAGridColumnChooser.h"
#include "officeui/grid/DARAGridItem.h"
#include "officeui/grid/DARAGridRow.h"
#include "officeui/toolbars/DARAPopupMenu.h"
#include "classlib/MouseParams.h"

#include <algorithm>
#include <windowsx.h>

namespace {

// Turns mouse, key and focus messages into selection, editing, column drags, resizing and cell
// tips. OnLButtonDown starts a mode that OnMouseMove carries on, OnLButtonUp finishes and
// StopMouseTracking breaks off. A press on a cell usually waits as a pending click, since it may
// still become a drag selection. While a cell is edited the grid holds the mouse and
// RouteMouseToEditor hands messages on, called from PreTranslateMessage or from WindowProc.
// Virtual rows are found again by index after calls that may change the cache, because pointers to
// them do not last.
BOOL KeyHeld(int vk) { return (::GetKeyState(vk) & 0x8000) != 0; }

}  // namespace

CDARAGridRow* CDARAGridCtrl::HitTest(CPoint pt, CDARAGridItemID& id, CDARAGridItem*& pItem, int* pArea,
                                     BOOL bAnywhere)
{
    // Both results are reset first, so a miss leaves a default id and no item.
    id = CDARAGridItemID();
    pItem = nullptr;
    if (!bAnywhere && !m_rectRows.PtInRect(pt))
        return nullptr;
    if (m_virtualMode) {
        if (m_rowHeight <= 0)
            return nullptr;
        // With rows 20 high, a scroll position of 50 and a point 30 below the top of the rows,
        // this is 81 / 20 = row 4. The row's own rectangle has the last word below.
        const int index = (m_vScrollPos + pt.y - m_rectRows.top + 1) / m_rowHeight;
        if (index < 0 || index >= m_virtualRowCount)
            return nullptr;
        CDARAGridRow* row = GetVirtualRow(index);
        if (!row || !row->GetRect().PtInRect(pt))
            return nullptr;
        // The tree column is wider by the indent and the expand boxes; a
        // point on its expand box stands for the row itself.
        const int treeColumn = m_treeColumn >= 0 ? m_treeColumn : m_columns.GetFirstVisibleColumn();
        // Walks the columns in display order, x being the right edge of the one at hand. With the
        // rows at 0, no scroll, and a tree column 100 wide plus 16 of indent and 16 of expand box,
        // that column ends at 132 and the next one begins there. A point at 10 is on the expand
        // box and gives column -1.
        int x = m_rectRows.left - m_hScrollPos;
        for (int column : m_columns.VisibleInOrder()) {
            const int left = x;
            x += m_columns.GetColumnWidth(column) + (column == treeColumn ? GetGroupIndent() + GetExpandBoxWidth() : 0);
            if (x <= pt.x)
                continue;
            const BOOL onExpandBox = column == treeColumn && pt.x < left + GetExpandBoxWidth();
            id = CDARAGridItemID(index, onExpandBox ? -1 : column);
            pItem = onExpandBox ? nullptr : row->GetItem(column);
            if (pArea)
                *pArea = onExpandBox ? DARAGRID_AREA_ROW : DARAGRID_AREA_ITEM;
            return row;
        }
        return nullptr;
    }
    const auto& rows = ShownList();
    const int start = std::max(0, m_firstVisibleRow);
    for (size_t i = static_cast<size_t>(start); i < rows.size(); ++i) {
        CDARAGridRow* row = rows[i];
        // A row with an empty rectangle is not on show and cannot be hit.
        if (row->m_rect.IsRectEmpty())
            continue;
        // Rows are laid out downwards, so no later one can hold the point.
        if (row->m_rect.top > m_rectRows.bottom)
            break;
        int column = -1;
        CDARAGridItem* item = nullptr;
        if (row->HitTest(pt, column, item, pArea)) {
            // The row part of the id is the position in the shown list, not the row's own id.
            id = CDARAGridItemID(static_cast<int>(i), column);
            pItem = item;
            return row;
        }
    }
    return nullptr;
}

// Zones are tried in a fixed order and the first that fits takes the press: group-by box, column
// border, header, corner, row headers, the open editor's cell, then the other cells. The border
// must come before the header and the rows, since it lies inside both.
void CDARAGridCtrl::OnLButtonDown(UINT nFlags, CPoint point)
{
    CDARAWnd::OnLButtonDown(nFlags, point);
    SetFocus();
    HideCellTip();
    CRect rect;
    const int grouped = GroupBoxHitTest(point, rect);
    if (grouped >= 0) {
        StartDragColumn(grouped, rect, TRUE, FALSE);
        return;
    }
    // A column border, in the header or over the rows below it.
    const int border = ColumnBorderAt(point);
    if (border >= 0) {
        EndEditItem(TRUE);
        // The button is asked for again after the edit has ended: a resize begun after the release
        // would get no button-up to finish it.
        if (IsPrimaryButtonDown() && !m_columns.IsColumnFixedWidth(border)) {
            // The lines are inverted over what is painted: a paint still
            // due (the focus just came) must not land on them later.
            UpdateWindow();
            SetCapture();
            m_resizeColumn = border;
            m_columns.GetColumnRect(border, rect);
            // The first line is drawn at the column's present right edge; later moves carry it
            // from there.
            TrackColumnResize(rect.right);
            m_resizingColumn = TRUE;
        }
        return;
    }
    if (m_rectHeader.PtInRect(point)) {
        EndEditItem(TRUE);
        int area = 0;
        // The area comes back as 0 for the caption, 1 for a border and 2 for the header button.
        const int column = m_columns.HitTestColumn(point.x, point.y, FALSE, 2, &area);
        if (column < 0)
            return;
        m_columns.GetColumnRect(column, rect);
        if (area == 2)
            OnHeaderButtonClick(column, GetHeaderButtonRect(rect, column));
        else
            StartDragColumn(column, rect, FALSE, FALSE);
        return;
    }
    const BOOL ctrl = (nFlags & MK_CONTROL) != 0, shift = (nFlags & MK_SHIFT) != 0;
    if (!m_rectCorner.IsRectEmpty() && m_rectCorner.PtInRect(point)) {
        EndEditItem(TRUE);
        // A grid of single selection never holds more than one cell or row.
        if (!m_singleSel)
            SelectAll();
        return;
    }
    if (!m_rectRowHeader.IsRectEmpty() && m_rectRowHeader.PtInRect(point)) {
        EndEditItem(TRUE);
        CDARAGridRow* row = RowHeaderHitTest(point, rect);
        if (!row)
            return;
        if (m_singleSel) {
            OnRowHeaderClick(row, rect);
            return;
        }
        // Whole rows: Ctrl adds one, Shift extends to it, and a drag down
        // the headers takes the rows it passes. The press is the click: a
        // row-header click at the release would select the one row again
        // and lose what Ctrl or Shift made.
        const int id = SelectionIdOf(row);
        // Ctrl is tested first and wins when Shift is held too: Ctrl gives 0x220, Shift 0x120,
        // neither 0x0A0. A row without a selection id gives 0.
        const DWORD flags = id < 0 ? 0 : ((ctrl ? 0x200 : shift ? 0x100 : 0x080) | 0x020);
        m_noUpdateWindow = TRUE;
        SetCurSel(id, -1, flags);
        m_noUpdateWindow = FALSE;
        m_ptDragStart = point;
        // Takes the result rather than TRUE, so the flag does not stay set when the button is
        // already up and no drag begins.
        m_dragFromRowHeader = StartDragSelect();
        return;
    }
    CDARAGridItemID id;
    CDARAGridItem* item = nullptr;
    int area = -1;
    CDARAGridRow* row = HitTest(point, id, item, &area);
    // A click on the open editor's own cell goes to the editor.
    if (row && row->IsEditing() && item && item == m_currentItem) {
        if (!item->m_rectButton.IsRectEmpty() && item->m_rectButton.PtInRect(point))
            OnItemButtonClick(point, nFlags);
        else
            item->OnClickValue(WM_LBUTTONDOWN, point);
        return;
    }
    EndEditItem(TRUE);
    // Must be worked out before SetCurSel moves m_lastSelId; afterwards the press would look like
    // one on a cell already selected.
    const BOOL changed = !(id == m_lastSelId);
    const BOOL inButton = item && !item->m_rectButton.IsRectEmpty() && item->m_rectButton.PtInRect(point);
    DWORD flags = 0;
    if (!id.IsNull()) {
        // Single selection ignores Ctrl and Shift. Otherwise a Shift press on a cell gives 0x120,
        // and on a row outside its cells, where the column is -1, 0x122.
        flags = (m_singleSel ? 0x080 : ctrl ? 0x200 : shift ? 0x100 : 0x080) | 0x020;
        if (row && id.m_nColumn < 0)
            flags |= 0x002;
        if (id.m_nRow < 0)
            flags |= 0x004;
    }
    // The cell just hit saves the selection a look-up (virtual rows may
    // not be cached across the call).
    m_clickItemHint = m_virtualMode ? nullptr : item;
    // While this is set, OnSetFocus marks the window for painting but does not paint it at once.
    m_noUpdateWindow = TRUE;
    SetCurSel(id, flags, TRUE);
    m_noUpdateWindow = FALSE;
    m_clickItemHint = nullptr;
    if (id.IsNull() || !row)
        return;
    // The selection may have changed the rows, so the pointers from the hit test are replaced by a
    // look-up through the id.
    row = RowOfId(id.m_nRow);
    item = row ? row->GetItem(id.m_nColumn) : nullptr;
    EnsureVisible(row);
    CDARAGridRow* current = GetCurSel();
    // The press goes further only if the cell hit has become the current one. A selection that
    // left the current cell elsewhere ends here, with no click and no drag.
    if (!(id == m_currentId) || !current || (area == DARAGRID_AREA_ITEM && !item))
        return;
    switch (area) {
    case DARAGRID_AREA_EXPAND:
        current->Expand(!current->IsExpanded());
        break;
    case DARAGRID_AREA_ROW:
        current->OnClickName(point);
        m_ptDragStart = point;
        StartDragSelect();
        break;
    case DARAGRID_AREA_ITEM:
        if (!current->IsEnabled() || !item->IsEnabled())
            break;
        // With the cell's button, or with single selection, no drag selection can follow, so the
        // click need not wait for the release.
        if (inButton || m_singleSel) {
            DeliverDeferredClick(item, WM_LBUTTONDOWN, point, changed, inButton);
            break;
        }
        // The click reaches the cell at the release, unless the press turns
        // into a drag selection or is held longer than a click.
        m_clickPending = TRUE;
        m_ptClick = point;
        // Kept for the release, when m_lastSelId can no longer tell whether the press moved the
        // selection.
        m_clickMovedSelection = changed;
        m_clickUpDelivered = FALSE;
        // If the button is still down after 200 ms, OnTimer drops the click.
        SetTimer(kClickTimer, 200, nullptr);
        m_ptDragStart = point;
        StartDragSelect();
        break;
    default:
        break;
    }
}

// May be called at any time; without a pending click there is no timer to stop.
void CDARAGridCtrl::DropDeferredClick()
{
    if (m_clickPending && GetSafeHwnd())
        KillTimer(kClickTimer);
    m_clickPending = FALSE;
}

BOOL CDARAGridCtrl::IsPrimaryButtonDown()
{
    return KeyHeld(::GetSystemMetrics(SM_SWAPBUTTON) ? VK_RBUTTON : VK_LBUTTON);
}

BOOL CDARAGridCtrl::StartDragSelect()
{
    // A press that the button's release already followed starts nothing.
    if (!IsPrimaryButtonDown())
        return FALSE;
    // The capture keeps moves and the release coming when the pointer leaves the grid.
    SetCapture();
    m_dragSelecting = TRUE;
    return TRUE;
}

void CDARAGridCtrl::EndDragSelect()
{
    // The flags are cleared first because ReleaseCapture sends WM_CAPTURECHANGED before it
    // returns. The capture is given up only if it is the grid's own, so an editor or another
    // window keeps its hold.
    m_dragSelecting = FALSE;
    m_dragFromRowHeader = FALSE;
    if (GetSafeHwnd() && ::GetCapture() == m_hWnd)
        ReleaseCapture();
}

void CDARAGridCtrl::OnItemButtonClick(CPoint point, UINT)
{
    // The current cell is what counts here, not the point, which is only passed on.
    CDARAGridRow* row = m_virtualMode ? RowOfId(m_currentId.m_nRow) : m_currentRow;
    CDARAGridItem* item = row ? row->GetItem(m_currentId.m_nColumn) : nullptr;
    // An open editor's text goes into the value first; a refused text
    // keeps its editor and opens nothing.
    if (!item || (row->IsEditing() && !row->OnUpdateValue()))
        return;
    item->DoClickButton(point);
}

BOOL CDARAGridCtrl::DeliverDeferredClick(CDARAGridItem* pItem, UINT uiMsg, CPoint point, BOOL bChanged,
                                         BOOL bButton)
{
    // Virtual rows are found by index: the grid keeps no pointers to them.
    CDARAGridRow* row = m_virtualMode ? RowOfId(m_currentId.m_nRow) : m_currentRow;
    if (!row || !pItem)
        return FALSE;
    // The first click on a cell selects it and the next one opens its editor, unless
    // GetEditOnSelect asks for the editor at once.
    if (IsCellEditEnabled() && pItem->IsAllowEdit() && (!bChanged || GetEditOnSelect()))
        EditItem(row, &point);
    if (!bButton)
        return pItem->OnClickValue(uiMsg, point);
    // The hold on the mouse kept for the editor would withhold it from a window the button opens.
    if (row->IsEditing() && ::GetCapture() == m_hWnd)
        ReleaseCapture();
    pItem->DoClickButton(point);
    return TRUE;
}

void CDARAGridCtrl::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == kClickTimer) {
        // Held too long: no click.
        DropDeferredClick();
        ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
        return;
    }
    CDARAWnd::OnTimer(nIDEvent);
}

void CDARAGridCtrl::OnRButtonDown(UINT nFlags, CPoint point)
{
    CDARAWnd::OnRButtonDown(nFlags, point);
    // A right press during a drag does nothing here; its release ends the drag through
    // OnRButtonUp.
    if (m_dragColumn >= 0 || m_resizingColumn || m_dragSelecting)
        return;
    HideCellTip();
    SetFocus();
    // A right press on a column border over the rows is no cell's.
    if (CanResizeColumnsInRows() && point.y >= m_rectRows.top) {
        // Over the rows, the header's top is tested with the pointer's x, because column borders
        // are found by a point in the header.
        int borderArea = -1;
        if (m_columns.HitTestColumn(point.x, m_rectHeader.top, TRUE, 2, &borderArea) >= 0 && borderArea == 1)
            return;
    }
    CDARAGridItemID id;
    CDARAGridItem* item = nullptr;
    int area = -1;
    CDARAGridRow* row = HitTest(point, id, item, &area);
    if (row && row->IsEditing())
        return;
    const BOOL changed = !(id == m_lastSelId);
    // An unselected cell is selected as a left press would: Ctrl adds, Shift
    // extends; a press on no row takes the selection away.
    const BOOL alreadySelected = item ? item->IsSelected() : (row && row->IsSelected());
    // A press inside a selection leaves it whole, so several selected cells stay selected.
    if (!alreadySelected) {
        const BOOL ctrl = (nFlags & MK_CONTROL) != 0, shift = (nFlags & MK_SHIFT) != 0;
        // Plain gives 0x0A0, Ctrl 0x220, Shift 0x120, and a press on no row 0.
        const DWORD flags = id.IsNull() ? 0 : 0x20 | (ctrl ? 0x200 : shift ? 0x100 : 0x80);
        m_clickItemHint = m_virtualMode ? nullptr : item;
        SetCurSel(id, flags, TRUE);
        m_clickItemHint = nullptr;
    }
    if (!row)
        return;
    row = RowOfId(id.m_nRow);
    item = row ? row->GetItem(id.m_nColumn) : nullptr;
    EnsureVisible(row);
    // The row and the cell answer only as the current ones.
    if (!row || !(id == m_currentId) || !GetCurSel() || !GetCurSelItem())
        return;
    if (area == DARAGRID_AREA_ROW) {
        row->OnRClickName(point);
    } else if (area == DARAGRID_AREA_ITEM && item) {
        row->OnRClickValue(point, changed);
        // A right press opens the cell's editor only on a cell it neither
        // moved to nor found selected; the editor then gets the press.
        if (row->IsEnabled() && !changed && !alreadySelected && EditItem(row, &point) && row->IsEditing() &&
            !item->m_rectButton.PtInRect(point))
            item->OnClickValue(WM_RBUTTONDOWN, point);
    }
}

// Breaks off whichever mouse mode is running; the -1 positions with FALSE end a column drag or a
// resize without a target. It may be called when nothing runs. It also gives up a capture the grid
// holds for an open editor.
void CDARAGridCtrl::StopMouseTracking()
{
    if (m_dragColumn >= 0)
        StopDragColumn(-1, -1, FALSE);
    if (m_resizingColumn)
        EndColumnResize(-1);
    DropDeferredClick();
    EndDragSelect();
}

void CDARAGridCtrl::OnRButtonUp(UINT nFlags, CPoint point)
{
    CDARAWnd::OnRButtonUp(nFlags, point);
    StopMouseTracking();
}

void CDARAGridCtrl::OnMouseMove(UINT nFlags, CPoint point)
{
    CDARAWnd::OnMouseMove(nFlags, point);
    if (m_dragColumn >= 0) {
        // The drag works in screen coordinates, since it can leave the grid's window.
        CPoint screen = point;
        ClientToScreen(&screen);
        DragColumn(screen);
        return;
    }
    if (m_resizingColumn) {
        TrackColumnResize(point.x);
        return;
    }
    // The header is painted only when the hot cell or button has changed, not on every move.
    if (!m_dragSelecting && TrackHeaderHot(point))
        RedrawWindow(m_rectHeader, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    // Windows reports the pointer's leaving once for each request, so OnMouseLeave clears this
    // flag and the next move asks again.
    if (!m_mouseLeaveTracked)
        m_mouseLeaveTracked = DARATrackMouseLeave(m_hWnd);
    if (m_dragSelecting && !m_singleSel) {
        // Up to 5 pixels either way is still a click: from (100, 100), a move to (105, 97) does
        // nothing and one to (106, 100) starts the drag selection.
        if (std::abs(point.x - m_ptDragStart.x) <= 5 && std::abs(point.y - m_ptDragStart.y) <= 5)
            return;
        DropDeferredClick();
        // Puts the start out of reach, so that once the drag is on, every later move counts, even
        // one back to where it began.
        m_ptDragStart = CPoint(-10000, -10000);
        ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
        SelectToPoint(point.x, point.y);
        return;
    }
    if (m_showCellTips && m_cellTip.GetSafeHwnd())
        ShowCellTip(point.x, point.y);
}

void CDARAGridCtrl::SelectToPoint(int x, int y)
{
    // A drag that began in the row-header strip selects whole rows.
    CDARAGridItemID id;
    CDARAGridItem* item = nullptr;
    // HitTest may refuse points outside the rows, and the row headers lie outside them. The point
    // is therefore moved one pixel into the rows and only its height is used.
    CDARAGridRow* row = HitTest(m_dragFromRowHeader ? CPoint(m_rectRows.left + 1, y) : CPoint(x, y), id, item);
    if (row && m_dragFromRowHeader)
        id.m_nColumn = -1;
    // Most moves stay within one cell; selecting it again for each of them would be wasted work.
    if (!row || id == m_lastSelId || id.IsNull())
        return;
    // A whole row carries the extra 0x002, as it does for a press with column -1 in OnLButtonDown.
    SetCurSel(id, m_dragFromRowHeader ? 0x142 : 0x140);
    EnsureVisible(row);
}

// Serves an open editor only: the matching message is sent straight to it. FALSE leaves the key to
// the rest of the chain, either because no editor is open or because the key is not one of these.
BOOL CDARAGridCtrl::ProcessClipboardAccelerators(UINT nKey)
{
    CDARAGridRow* row = FindEditingRow();
    CWnd* editor = row ? row->GetInPlaceEditWnd() : nullptr;
    if (!editor || !editor->GetSafeHwnd())
        return FALSE;
    const BOOL ctrl = KeyHeld(VK_CONTROL), shift = KeyHeld(VK_SHIFT);
    UINT message = 0;
    if ((ctrl && nKey == 'C') || (ctrl && nKey == VK_INSERT))
        message = WM_COPY;
    else if ((ctrl && nKey == 'V') || (shift && nKey == VK_INSERT))
        message = WM_PASTE;
    else if ((ctrl && nKey == 'X') || (shift && nKey == VK_DELETE))
        message = WM_CUT;
    if (!message)
        return FALSE;
    editor->SendMessage(message);
    return TRUE;
}

BOOL CDARAGridCtrl::PreTranslateMessage(MSG* pMsg)
{
    if (m_dragColumn >= 0 || m_resizingColumn || m_dragSelecting)
        return CDARAWnd::PreTranslateMessage(pMsg);
    // A key or a button puts an open cell tip away.
    switch (pMsg->message) {
    case WM_KEYDOWN: case WM_SYSKEYDOWN:
    case WM_LBUTTONDOWN: case WM_LBUTTONUP: case WM_RBUTTONDOWN: case WM_RBUTTONUP:
    case WM_MBUTTONDOWN: case WM_MBUTTONUP:
    case WM_NCLBUTTONDOWN: case WM_NCLBUTTONUP: case WM_NCRBUTTONDOWN: case WM_NCRBUTTONUP:
    case WM_NCMBUTTONDOWN: case WM_NCMBUTTONUP:
        // The message that puts a tip away skips the steps below and takes the base class's way.
        if (m_cellTip.GetSafeHwnd() && m_cellTip.IsWindowVisible()) {
            HideCellTip();
            return CDARAWnd::PreTranslateMessage(pMsg);
        }
        break;
    default:
        break;
    }
    // Tips follow only a pointer with no button down.
    if (pMsg->message == WM_MOUSEMOVE && !(pMsg->wParam & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON))) {
        // The message may belong to a child window with client coordinates of its own, so the
        // position is taken from the cursor instead.
        CPoint cursor;
        ::GetCursorPos(&cursor);
        ScreenToClient(&cursor);
        ShowCellTip(cursor.x, cursor.y);
    }
    // Alt+Down / Alt+Right opens the current cell's option list; with a
    // current row the keystroke never reaches the system menu.
    if (pMsg->message == WM_SYSKEYDOWN && (pMsg->wParam == VK_DOWN || pMsg->wParam == VK_RIGHT)) {
        CDARAGridRow* current = GetCurSel();
        if (!current)
            return CDARAWnd::PreTranslateMessage(pMsg);
        // The current item is tested again after EditItem, since opening the editor may change it.
        // The point (-1, -1) tells the button that no mouse position is behind the click.
        if (current->IsEnabled() && m_currentItem && (m_currentItem->GetFlags() & DARAGRID_HAS_LIST) &&
            EditItem(current, nullptr) && m_currentItem)
            m_currentItem->DoClickButton(CPoint(-1, -1));
        return TRUE;
    }
    if (RouteMouseToEditor(*pMsg))
        return TRUE;
    if (pMsg->message == WM_KEYDOWN) {
        CDARAGridRow* row = FindEditingRow();
        if (row && row->IsEnabled() && pMsg->wParam == VK_RETURN) {
            // With the list dropped, Enter takes the marked option and the edit stays open; only
            // an Enter without a list ends the edit.
            CComboBox* combo = row->GetInPlaceComboWnd();
            if (combo && combo->GetSafeHwnd() && combo->GetDroppedState()) {
                row->OnSelectCombo();
                if (CWnd* edit = row->GetInPlaceEditWnd(); edit && edit->GetSafeHwnd())
                    edit->SetFocus();
                return TRUE;
            }
            // A refused text keeps its editor, and the focus in it.
            if (EndEditItem(TRUE))
                SetFocus();
            else
                ::MessageBeep(static_cast<UINT>(-1));
            return TRUE;
        }
        if (row && row->IsEnabled() && pMsg->wParam == VK_ESCAPE) {
            EndEditItem(FALSE);
            SetFocus();
            return TRUE;
        }
        // A row that takes no typed text gets the keys itself (an option
        // chosen by its first letter, a check toggled by space).
        if (row && row->IsEnabled() && !row->m_bAllowTextInput && pMsg->wParam != VK_RETURN &&
            pMsg->wParam != VK_ESCAPE) {
            // This passes the key code, not a character: the A key gives 65 with or without Shift.
            // OnChar passes real characters to the same method.
            row->PushChar(static_cast<UINT>(pMsg->wParam));
            return TRUE;
        }
        if (row && row->IsEnabled() && ProcessClipboardAccelerators(static_cast<UINT>(pMsg->wParam)))
            return TRUE;
        // Ctrl+A in an open editor takes all of its text, before a frame's
        // accelerator can make it the grid's (or the document's) select-all.
        CWnd* editor = row && row->IsEnabled() ? row->GetInPlaceEditWnd() : nullptr;
        // Ctrl together with Alt is left out because AltGr arrives that way and types characters.
        if (editor && editor->GetSafeHwnd() && pMsg->wParam == 'A' && KeyHeld(VK_CONTROL) && !KeyHeld(VK_MENU) &&
            pMsg->hwnd == editor->GetSafeHwnd()) {
            editor->SendMessage(EM_SETSEL, 0, -1);
            return TRUE;
        }
    }
    return CDARAWnd::PreTranslateMessage(pMsg);
}

// Offers a mouse message to the open edit and returns TRUE when the message is spent. The spin
// control comes first, then the editor, then the cell's button; a left press elsewhere ends the
// edit.
BOOL CDARAGridCtrl::RouteMouseToEditor(const MSG& msg)
{
    // The range runs from moves to the middle double click and so leaves the wheel out.
    if (msg.message < WM_MOUSEMOVE || msg.message > WM_MBUTTONDBLCLK)
        return FALSE;
    if (m_dragColumn >= 0 || m_resizingColumn || m_dragSelecting)
        return FALSE;
    CDARAGridRow* row = FindEditingRow();
    if (!row || !row->IsEnabled())
        return FALSE;
    // The current item counts only if it belongs to the row being edited.
    CDARAGridItem* item = m_currentItem && m_currentItem->m_pRow == row ? m_currentItem : nullptr;
    const CPoint screen(msg.pt);
    CPoint client = screen;
    ScreenToClient(&client);
    // The point starts from the screen for each target, because the spin control and the editor
    // have different origins.
    auto sendTo = [&](CWnd* target) {
        CPoint local = screen;
        target->ScreenToClient(&local);
        target->SendMessage(msg.message, msg.wParam, MAKELPARAM(local.x, local.y));
    };
    CWnd* spin = item ? item->GetSpinWnd() : nullptr;
    if (spin && spin->GetSafeHwnd()) {
        CRect rect;
        spin->GetWindowRect(&rect);
        if (rect.PtInRect(screen)) {
            sendTo(spin);
            KeepEditorMouse();
            return TRUE;
        }
    }
    CWnd* editor = row->GetInPlaceEditWnd();
    if (!editor || !editor->GetSafeHwnd())
        return FALSE;
    if (!row->m_bAllowTextInput)
        ::HideCaret(editor->GetSafeHwnd());
    CRect editRect;
    editor->GetWindowRect(&editRect);
    if (editRect.PtInRect(screen)) {
        // The row may use up a double click itself; otherwise the editor gets it.
        if (msg.message == WM_LBUTTONDBLCLK && row->OnDblClick(client))
            return TRUE;
        // A right press is spent here when the row takes no typed text, and the editor does not
        // see it.
        if (msg.message == WM_RBUTTONDOWN && !row->m_bAllowTextInput)
            return TRUE;
        sendTo(editor);
        KeepEditorMouse();
        return TRUE;
    }
    if (msg.message == WM_LBUTTONDOWN) {
        if (item && item->HasButton() && item->GetButtonRect().PtInRect(client)) {
            item->DoClickButton(client);
            return TRUE;
        }
        // A text the row refuses keeps its editor, and the press is spent.
        if (!EndEditItem(TRUE)) {
            m_noUpdateWindow = FALSE;
            return TRUE;
        }
        // The edit has ended, and FALSE lets the same press go on to select whatever it hit.
        return FALSE;
    }
    // Moves and releases outside the editor still go to it, so a text selection dragged past its
    // edge goes on and ends properly.
    sendTo(editor);
    KeepEditorMouse();
    return TRUE;
}

// Takes the capture only when no window of this thread has it, so an editor in the middle of its
// own drag is not disturbed. Without an edit it does nothing.
void CDARAGridCtrl::KeepEditorMouse()
{
    // The editor takes the mouse for a drag of its own and lets it go at the
    // release: the grid takes it back while the edit lasts.
    if (!::GetCapture() && GetSafeHwnd() && FindEditingRow())
        SetCapture();
}

LRESULT CDARAGridCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // A loop that offers no message to PreTranslateMessage still gets the
    // mouse to the open editor.
    if (message >= WM_MOUSEMOVE && message <= WM_MBUTTONDBLCLK && ::GetCapture() == m_hWnd) {
        // The coordinates are signed: with the mouse captured the pointer can be left of or above
        // the grid. An x of -5 must stay -5 and not be read as 65531.
        CPoint screen(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        ClientToScreen(&screen);
        MSG msg{};
        msg.hwnd = m_hWnd;
        msg.message = message;
        msg.wParam = wParam;
        msg.lParam = lParam;
        msg.pt = screen;
        if (RouteMouseToEditor(msg))
            return 0;
    }
    return CDARAWnd::WindowProc(message, wParam, lParam);
}

// Returns the column whose border is at the point, or -1. If columns can be resized from the rows,
// a point there is tested at the height of the header, where the borders are found.
int CDARAGridCtrl::ColumnBorderAt(CPoint point) const
{
    int y = point.y;
    if (CanResizeColumnsInRows() && m_rectRows.PtInRect(point))
        y = m_rectHeader.top;
    else if (!m_rectHeader.PtInRect(point))
        return -1;
    int area = -1;
    const int column = m_columns.HitTestColumn(point.x, y, TRUE, 2, &area);
    return column >= 0 && area == 1 ? column : -1;
}

// Selection ids are positions in the shown list, as HitTest gives them; in virtual mode the row's
// id is that position. No row gives -1.
int CDARAGridCtrl::SelectionIdOf(const CDARAGridRow* pRow) const
{
    if (!pRow)
        return -1;
    return m_virtualMode ? pRow->GetRowId() : IndexOfShownRow(pRow);
}

CDARAGridRow* CDARAGridCtrl::RowHeaderHitTest(CPoint point, CRect& rect)
{
    rect.SetRectEmpty();
    if (m_rectRowHeader.IsRectEmpty() || !m_rectRowHeader.PtInRect(point))
        return nullptr;
    CDARAGridItemID id;
    CDARAGridItem* item = nullptr;
    CDARAGridRow* row = HitTest(CPoint(m_rectRows.left + 1, point.y), id, item);
    if (row) {
        // The row gives the height and the strip the width, so the result is the row's header
        // cell.
        rect = row->GetRect();
        rect.left = m_rectRowHeader.left;
        rect.right = m_rectRowHeader.right;
    }
    return row;
}

void CDARAGridCtrl::OnRowHeaderClick(CDARAGridRow* pRow, const CRect&)
{
    if (pRow)
        SelectRow(SelectionIdOf(pRow), TRUE);
}

void CDARAGridCtrl::SetCurSelRow(CDARAGridRow* pRow, BOOL bRedraw)
{
    // A null row clears the selection.
    if (pRow)
        SetCurSel(SelectionIdOf(pRow), -1, 0x08A, bRedraw);
    else
        SetCurSel(-1, -1, 0, bRedraw);
}

BOOL CDARAGridCtrl::SelectRow(int nId, BOOL bRedraw)
{
    SetCurSel(nId, -1, 0x088, bRedraw);
    return TRUE;
}

void CDARAGridCtrl::HideCellTip()
{
    if (!m_cellTip.GetSafeHwnd() || !m_cellTip.IsWindowVisible())
        return;
    m_cellTip.Hide();
    // ShowCellTip took the mouse for the tip. It is given back only when no drag, resize,
    // selection or edit still needs it.
    if (::GetCapture() == m_hWnd && m_dragColumn < 0 && !m_resizingColumn && !m_dragSelecting && !FindEditingRow())
        ReleaseCapture();
}

void CDARAGridCtrl::ShowCellTip(int x, int y)
{
    if (!m_cellTip.GetSafeHwnd())
        return;
    const CPoint point(x, y);
    // No tips through an open menu, nor while the mouse is busy.
    if (CDARAPopupMenu::GetOpenMenu() || m_dragColumn >= 0 || m_resizingColumn || m_dragSelecting) {
        m_cellTip.Hide();
        return;
    }
    // The grid holds the mouse while its tip shows, so that a press over
    // the tip is the cell's (the tip window is no target of its own); the
    // pointer leaving the tipped cell gives the mouse back.
    CPoint screen = point;
    ClientToScreen(&screen);
    if (m_cellTip.IsWindowVisible() && m_cellTip.GetLastRect().PtInRect(screen))
        return;
    // Gives the mouse back before a new decision; it is taken again at the end if a tip comes up.
    // An open edit keeps it.
    if (::GetCapture() == m_hWnd && !FindEditingRow())
        ReleaseCapture();
    if (!m_showCellTips) {
        m_cellTip.Deactivate();
        return;
    }
    // The chooser can lie over the grid, and cells beneath it must not show tips through it.
    if (m_pColumnChooser && m_pColumnChooser->GetSafeHwnd() && m_pColumnChooser->IsWindowVisible()) {
        CRect chooser;
        m_pColumnChooser->GetWindowRect(&chooser);
        if (chooser.PtInRect(screen)) {
            m_cellTip.Deactivate();
            return;
        }
    }
    CDARAGridItemID id;
    CDARAGridItem* item = nullptr;
    int area = -1;
    CDARAGridRow* row = HitTest(point, id, item, &area);
    CString tip;
    CRect rect;
    if (row && area == DARAGRID_AREA_ROW) {
        rect = row->GetNameRect();
        if (point.x >= rect.left)
            tip = row->GetNameTooltip();
    } else if (row && area == DARAGRID_AREA_ITEM) {
        // An automatic group, or a group without cells, has one tip for the whole row instead of
        // one for each cell.
        const BOOL groupRow = row->IsAutoGroup() || (row->IsGroup() && row->GetItemCount() == 0);
        if (!groupRow && item) {
            if (item->IsEditing()) {
                m_cellTip.Hide();
                return;
            }
            tip = item->GetValueTooltip();
            rect = item->GetTooltipRect();
        } else if (groupRow) {
            tip = row->GetGroupValueTooltip();
            rect = row->GetRect();
        }
    }
    if (tip.IsEmpty()) {
        m_cellTip.Hide();
        return;
    }
    ClientToScreen(rect);
    // Only a tip that moves to another place needs margin and font set again.
    if (rect.TopLeft() != m_cellTip.GetLastRect().TopLeft()) {
        // The tip shows the text as the cell does: the grid's font, a narrow margin.
        m_cellTip.m_nTextMargin = 3;
        m_cellTip.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(GetFont() ? GetFont()->GetSafeHandle() : nullptr), FALSE);
    }
    m_cellTip.Track(rect, tip);
    if (m_cellTip.IsWindowVisible() && ::GetCapture() != m_hWnd)
        SetCapture();
}

void CDARAGridCtrl::OnLButtonUp(UINT nFlags, CPoint point)
{
    CDARAWnd::OnLButtonUp(nFlags, point);
    if (m_dragColumn >= 0) {
        StopDragColumn(point.x, point.y, TRUE);
        return;
    }
    if (m_resizingColumn) {
        EndColumnResize(point.x);
        return;
    }
    // A press on a cell starts both a drag selection and a pending click. The drag ends first,
    // which frees the mouse for whatever the click opens; if the pointer moved far enough to
    // select, the click was dropped already.
    if (m_dragSelecting)
        EndDragSelect();
    if (m_clickPending)
        DeliverPendingClick(point);
}

void CDARAGridCtrl::DeliverPendingClick(CPoint ptUp)
{
    // Cleared before the delivery, so a message handled during it cannot deliver the same click
    // again.
    DropDeferredClick();
    CDARAGridRow* row = m_virtualMode ? RowOfId(m_currentId.m_nRow) : m_currentRow;
    CDARAGridItem* item = row ? row->GetItem(m_currentId.m_nColumn) : nullptr;
    if (!item)
        return;
    const BOOL upDelivered = m_clickUpDelivered;
    // The press is replayed at the point where it happened; the release below uses the point where
    // the button came up.
    DeliverDeferredClick(item, WM_LBUTTONDOWN, m_ptClick, m_clickMovedSelection, upDelivered);
    if (upDelivered)
        return;
    // The cell may be gone with the edit's end; ask again.
    CDARAGridRow* still = m_virtualMode ? RowOfId(m_currentId.m_nRow) : m_currentRow;
    // The old pointers are only compared until they are known to be the current ones still; the
    // row is used only after the first test holds.
    if (still == row && row->GetItem(m_currentId.m_nColumn) == item)
        item->OnClickValue(WM_LBUTTONUP, ptUp);
}

void CDARAGridCtrl::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    CDARAWnd::OnLButtonDblClk(nFlags, point);
    if (m_rectHeader.PtInRect(point)) {
        int area = -1;
        const int column = m_columns.HitTestColumn(point.x, point.y, TRUE, 2, &area);
        if (column >= 0 && area == 1 && m_dragColumn < 0 && !m_resizingColumn && !m_dragSelecting)
            OnHeaderDblClick(column);
        return;
    }
    CDARAGridItemID id;
    CDARAGridItem* item = nullptr;
    int area = -1;
    CDARAGridRow* row = HitTest(point, id, item, &area);
    // The first press of a double click has made its row the current one; any other row gets
    // nothing.
    if (!row || row != m_currentRow)
        return;
    if (row->IsGroup()) {
        // On the expand box the first press has already toggled the group, and toggling again
        // would undo it.
        if (area != DARAGRID_AREA_EXPAND)
            row->Expand(!row->IsExpanded());
    } else if (row->IsEnabled()) {
        // An editor that was already open gets the click as well.
        CWnd* open = row->GetInPlaceEditWnd();
        // The handle is taken before EditItem, which may destroy the old editor, and IsWindow
        // tells whether it is still there.
        const HWND openWnd = open ? open->GetSafeHwnd() : nullptr;
        if (EditItem(row, nullptr) && openWnd && ::IsWindow(openWnd)) {
            ::SendMessage(openWnd, WM_LBUTTONDOWN, 0, 0);
            ::SendMessage(openWnd, WM_LBUTTONUP, 0, 0);
        }
    }
    row->OnDblClick(point);
}

// Returns TRUE only on a change, which tells the caller to repaint. At most one of the two is set:
// the caption makes the column hot and the header button makes the button hot, while a border
// makes neither.
BOOL CDARAGridCtrl::TrackHeaderHot(CPoint point)
{
    int area = -1;
    const int column = m_columns.HitTestColumn(point.x, point.y, FALSE, 2, &area);
    int hot = -1, hotButton = -1;
    if (column >= 0 && area == 0)
        hot = column;
    else if (column >= 0 && area == 2)
        hotButton = column;
    if (hot == m_columns.m_hotColumn && hotButton == m_columns.m_hotButtonColumn)
        return FALSE;
    m_columns.m_hotColumn = hot;
    m_columns.m_hotButtonColumn = hotButton;
    return TRUE;
}

BOOL CDARAGridCtrl::ClearHeaderHot()
{
    const BOOL wasHot = m_columns.m_hotColumn != -1 || m_columns.m_hotButtonColumn != -1;
    m_columns.m_hotColumn = -1;
    m_columns.m_hotButtonColumn = -1;
    if (wasHot && GetSafeHwnd())
        RedrawWindow(m_rectHeader, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    return wasHot;
}

void CDARAGridCtrl::OnMouseLeave()
{
    m_mouseLeaveTracked = FALSE;
    ClearHeaderHot();
    CDARAWnd::OnMouseLeave();
}

void CDARAGridCtrl::OnCancelMode()
{
    ClearHeaderHot();
    StopMouseTracking();
    if (::GetCapture() == m_hWnd)
        ReleaseCapture();
    if (m_cellTip.GetSafeHwnd())
        m_cellTip.Hide();
    // FALSE drops the typed text; a cancelled mode must not store half an entry.
    EndEditItem(FALSE);
    CDARAWnd::OnCancelMode();
}

BOOL CDARAGridCtrl::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
{
    if (nHitTest == HTCLIENT) {
        CPoint pt;
        ::GetCursorPos(&pt);
        ScreenToClient(&pt);
        int area = -1;
        const int border = ColumnBorderAt(pt);
        // No stretch cursor for a fixed or zero-width column.
        if (border >= 0 && m_columns.GetColumnWidth(border) > 0 && !m_columns.IsColumnFixedWidth(border)) {
            // The library's left-right stretch cursor (none when it is missing).
            ::SetCursor(DARAGlobals().m_hcurStretch);
            return TRUE;
        }
        CDARAGridItemID id;
        CDARAGridItem* item = nullptr;
        // The cell may choose its own cursor, except over its button.
        if (HitTest(pt, id, item, &area) && item && area == DARAGRID_AREA_ITEM &&
            !item->m_rectButton.PtInRect(pt) && item->OnSetCursor())
            return TRUE;
    }
    return CDARAWnd::OnSetCursor(pWnd, nHitTest, message);
}

void CDARAGridCtrl::OnSetFocus(CWnd* pOldWnd)
{
    CDARAWnd::OnSetFocus(pOldWnd);
    m_hasFocus = m_bFocused = TRUE;
    Invalidate(FALSE);
    if (!m_noUpdateWindow)
        UpdateWindow();
}

void CDARAGridCtrl::OnKillFocus(CWnd* pNewWnd)
{
    CDARAWnd::OnKillFocus(pNewWnd);
    HWND focus = pNewWnd ? pNewWnd->GetSafeHwnd() : nullptr;
    // Focus moving to a child such as the editor, to the direct parent or to the column chooser
    // counts as staying with the grid, and an open edit goes on.
    if (focus && (::IsChild(m_hWnd, focus) || focus == ::GetParent(m_hWnd) ||
                  (m_pColumnChooser && m_pColumnChooser->GetSafeHwnd() == focus)))
        return;
    CDARAGridRow* currentRow = m_virtualMode ? RowOfId(m_currentId.m_nRow) : m_currentRow;
    // The row, or the item when there is no row, may refuse to let go; edit and focus state then
    // stay as they are.
    if (currentRow ? !currentRow->OnKillFocus(pNewWnd) : (m_currentItem && !m_currentItem->OnKillFocus(pNewWnd)))
        return;
    EndEditItem(FALSE);
    m_hasFocus = m_bFocused = FALSE;
    Invalidate(FALSE);
}

// ---- keyboard ----

int CDARAGridCtrl::FindShownRow(int nStart, int nCount, BOOL bForward) const
{
    // Finds the row nCount shown rows from nStart, which counts as number 0 if it is shown itself.
    // From 5 with a count of 2 and row 6 hidden, the walk meets 5, 7 and 8 and returns 8.
    const int total = GetShownRowCount(FALSE);
    if (m_virtualMode)
        return std::max(0, std::min(total - 1, nStart + (bForward ? nCount : -nCount)));
    int found = -1, met = 0;
    for (int i = nStart; i >= 0 && i < total; i += bForward ? 1 : -1) {
        if (!IsRowShown(ShownList()[static_cast<size_t>(i)]))
            continue;
        found = i;
        if (met++ == nCount)
            break;
    }
    // When the list ends too soon, the last shown row met is the answer. With none met nStart
    // comes back, possibly outside the list, so callers check the range.
    return found < 0 ? nStart : found;
}

int CDARAGridCtrl::CountRowsInView(int nFirstIndex, int& nFirst, int& nLast) const
{
    nFirst = nLast = -1;
    const int total = GetShownRowCount(FALSE);
    if (m_virtualMode) {
        // Virtual rows all have the row height.
        const int first = std::max(0, m_rowHeight > 0 ? m_vScrollPos / m_rowHeight : 0);
        // Whole rows only: a height of 210 with rows 20 high gives 10, fewer near the end of the
        // list.
        const int count = m_rowHeight > 0 ? std::max(0, std::min(m_rectRows.Height() / m_rowHeight, total - first)) : 0;
        if (count > 0) {
            nFirst = first;
            nLast = first + count - 1;
        }
        return count;
    }
    int count = 0;
    for (int i = std::max(0, nFirstIndex); i < total; ++i) {
        const CDARAGridRow* row = ShownList()[static_cast<size_t>(i)];
        if (!IsRowShown(row) || row->GetRect().IsRectEmpty())
            continue;
        // A row cut off at the bottom is not counted, while one partly hidden at the top is.
        if (row->GetRect().bottom > m_rectRows.bottom)
            break;
        if (row->GetRect().bottom <= m_rectRows.top)
            continue;
        if (nFirst < 0)
            nFirst = i;
        nLast = i;
        ++count;
    }
    return count;
}

void CDARAGridCtrl::MoveCurrent(int nRow, int nColumn, BOOL bShift, BOOL bCtrl)
{
    (void)bCtrl;
    const BOOL extend = bShift && !m_singleSel;
    m_noUpdateWindow = TRUE;
    SetCurSel(nRow, nColumn, extend ? 0x108 : 0x088);
    m_noUpdateWindow = FALSE;
    // With Shift the current cell stays and the far end of the selection moves, so that end is the
    // one to bring into view. It is read after SetCurSel has set it.
    const CDARAGridItemID& end = extend ? m_lastSelId : m_currentId;
    if (CDARAGridRow* row = RowOfId(end.m_nRow))
        EnsureVisible(row);
    // Paints at once, so that a key held down shows each step.
    if (GetSafeHwnd())
        UpdateWindow();
}

void CDARAGridCtrl::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    if (nChar == VK_ESCAPE) {
        if (m_dragColumn >= 0)
            StopDragColumn(-1, -1, FALSE);
        if (m_resizingColumn)
            EndColumnResize(-1);
    }
    const int total = GetShownRowCount(FALSE);
    if (m_dragColumn >= 0 || m_resizingColumn || m_dragSelecting || total == 0) {
        CDARAWnd::OnKeyDown(nChar, nRepCnt, nFlags);
        return;
    }
    const BOOL shift = KeyHeld(VK_SHIFT), ctrl = KeyHeld(VK_CONTROL), alt = KeyHeld(VK_MENU);
    const BOOL extend = shift && !m_singleSel;
    // A copy on purpose: the moves below change both members. With Shift the move starts from the
    // far end of the selection.
    const CDARAGridItemID from = extend ? m_lastSelId : m_currentId;
    CDARAGridRow* current = m_currentRow;
    const BOOL groupRow = current && current->IsGroup() && (!IsSortingActive() || current->IsAutoGroup());
    // Home and End need a cell to land on, so from a whole row they use the first visible column.
    const int column = from.m_nColumn >= 0 ? from.m_nColumn : std::max(0, m_columns.GetFirstVisibleColumn());
    // Arrows leave a merged block from its edge, not from the cell inside it.
    CDARAGridRange block(from.m_nColumn, from.m_nRow, from.m_nColumn, from.m_nRow);
    if (CDARAGridRow* fromRow = from.m_nColumn >= 0 ? RowOfId(from.m_nRow) : nullptr)
        if (CDARAGridItem* fromItem = fromRow->GetItem(from.m_nColumn))
            fromItem->GetMergedCells(&block);

    switch (nChar) {
    case VK_RETURN:
        if (groupRow && !current->IsEditing())
            current->Expand(!current->IsExpanded());
        return;
    case VK_ADD:
        if (groupRow && !current->IsEditing() && !current->IsExpanded())
            current->Expand(TRUE);
        return;
    case VK_SUBTRACT:
        if (groupRow && !current->IsEditing() && current->IsExpanded())
            current->Expand(FALSE);
        return;
    case VK_SPACE:
        if (m_wholeRowSel || m_singleSel)
            break;
        // Ctrl with Shift acts on the current cell, either key alone on the far end of the
        // selection. Plain Space goes to the base class.
        if (shift && ctrl) {
            if (!m_currentId.IsNull())
                SetCurSel(m_currentId, 0x001);
        } else if (shift) {
            if (!m_lastSelId.IsNull())
                SetCurSel(m_lastSelId, 0x10A);
        } else if (ctrl) {
            if (!m_lastSelId.IsNull())
                SetCurSel(m_lastSelId, 0x10C);
        } else {
            break;
        }
        return;
    case VK_UP:
    case VK_DOWN:
        if (nChar == VK_DOWN && alt) {
            if (m_currentItem)
                m_currentItem->DoClickButton(CPoint(-1, -1));
            return;
        }
        // With no current row the first key only picks the first cell and shows the top; the next
        // one moves.
        if (from.m_nRow < 0) {
            SetCurSel(0, 0, 0x088);
            OnVScroll(SB_TOP, 0, nullptr);
            return;
        }
        {
            const int edge = nChar == VK_DOWN ? block.m_nBottom : block.m_nTop;
            // The search begins one past the edge, so a count of 0 means the nearest shown row. At
            // the end of the list the result is the edge itself or out of range, and the test
            // below stops the move.
            const int next = FindShownRow(edge + (nChar == VK_DOWN ? 1 : -1), 0, nChar == VK_DOWN);
            if (next != edge && next >= 0 && next < total)
                MoveCurrent(next, from.m_nColumn, shift, ctrl);
            else if (nChar == VK_UP)
                OnVScroll(SB_TOP, 0, nullptr);
        }
        return;
    case VK_PRIOR:
    case VK_NEXT:
        if (m_rectRows.Height() <= 0)
            return;
        if (from.m_nRow < 0) {
            SetCurSel(0, 0, 0x088);
            OnVScroll(SB_TOP, 0, nullptr);
            return;
        }
        {
            // The row a page away from the one the move starts from: the row
            // under the point a page up or down, else a page's worth of rows.
            const BOOL down = nChar == VK_NEXT;
            const int page = m_rectRows.Height();
            int target = -1;
            if (CDARAGridRow* fromRow = RowOfId(from.m_nRow)) {
                const CRect r = fromRow->GetRect();
                // For a row from 40 to 60, a page of 200 and rows 20 high, Page Down looks at 220
                // and Page Up at -120. The second value in each choice makes sure that the point
                // leaves the row even when the row is taller than the page.
                const int y = down ? std::max(r.bottom + 1, r.top + page - m_rowHeight)
                                   : std::min(r.bottom + m_rowHeight - page, r.top - 1);
                CDARAGridItemID id;
                CDARAGridItem* item = nullptr;
                if (!r.IsRectEmpty() && HitTest(CPoint(r.right - 1, y), id, item))
                    target = id.m_nRow;
            }
            if (target < 0) {
                int first = 0, last = 0;
                // Used when no row was found at the point. The count is at least 1, so the key
                // still tries to move where no whole row fits.
                const int count = std::max(1, CountRowsInView(m_firstVisibleRow, first, last));
                target = std::max(0, std::min(total - 1, FindShownRow(from.m_nRow, count, down)));
            }
            MoveCurrent(target, from.m_nColumn, shift, ctrl);
        }
        return;
    case VK_HOME:
        MoveCurrent(FindShownRow(0, 0, TRUE), column, shift, ctrl);
        OnVScroll(SB_TOP, 0, nullptr);
        return;
    case VK_END:
        MoveCurrent(FindShownRow(total - 1, 0, FALSE), column, shift, ctrl);
        OnVScroll(SB_BOTTOM, 0, nullptr);
        return;
    case VK_LEFT:
    case VK_RIGHT: {
        if (ctrl)
            return;
        const BOOL left = nChar == VK_LEFT;
        // A group row first closes or opens; only when it is already in that state does the arrow
        // move on.
        if (groupRow && left && current->IsExpanded() && current->GetSubItemsCount() > 0) {
            current->Expand(FALSE);
            return;
        }
        if (groupRow && !left && !current->IsExpanded()) {
            current->Expand(TRUE);
            return;
        }
        if (m_wholeRowSel) {
            // With whole rows selected there are no cells to move between, so Left and Right act
            // as Up and Down.
            OnKeyDown(left ? VK_UP : VK_DOWN, nRepCnt, nFlags);
            return;
        }
        if (from.m_nRow < 0) {
            OnHScroll(left ? SB_LEFT : SB_RIGHT, 0, nullptr);
            return;
        }
        const std::vector<int> order = m_columns.VisibleInOrder();
        // A whole row: Right goes to its first cell, Left shows its start.
        if (from.m_nColumn < 0) {
            if (left)
                OnHScroll(SB_LEFT, 0, nullptr);
            else if (!order.empty())
                MoveCurrent(from.m_nRow, order.front(), shift, ctrl);
            return;
        }
        // The block's first or last column in display order, by direction.
        auto it = order.end();
        // The block is given by column index but the move goes by display order. For the order 2,
        // 0, 1, 3 and a block of 0 to 1, Left stops at 0 and goes on to 2, while Right ends at 1
        // and goes on to 3.
        for (auto at = order.begin(); at != order.end(); ++at) {
            if (*at < block.m_nLeft || *at > block.m_nRight)
                continue;
            if (it == order.end() || !left)
                it = at;
            if (left)
                break;
        }
        if (it == order.end())
            return;
        if (left) {
            if (it == order.begin()) {
                // Left of the first cell: the row's indent (tree level, expand
                // box) stands for the whole row; with no indent there the
                // row's start is only scrolled into view.
                CDARAGridRow* fromRow = RowOfId(from.m_nRow);
                CDARAGridItem* first = fromRow ? fromRow->GetItem(*it) : nullptr;
                // The indent counts only if the cell begins at least 2 pixels right of its row:
                // with the row at 20, a cell at 22 or more.
                const BOOL onIndent = first && !first->GetRect().IsRectEmpty() &&
                                      first->GetRect().left - 2 >= fromRow->GetRect().left;
                // Scrolling to the start comes first; a later Left then selects the whole row.
                // With Shift held the selection does not jump from cell to row.
                if (m_hScrollPos > 0 || !onIndent)
                    OnHScroll(SB_LEFT, 0, nullptr);
                else if (!extend)
                    MoveCurrent(from.m_nRow, -1, FALSE, FALSE);
                return;
            }
            MoveCurrent(from.m_nRow, *(it - 1), shift, ctrl);
        } else {
            if (it + 1 == order.end()) {
                OnHScroll(SB_RIGHT, 0, nullptr);
                return;
            }
            MoveCurrent(from.m_nRow, *(it + 1), shift, ctrl);
        }
        return;
    }
    case 'A':
        if (ctrl && !m_singleSel) {
            SelectAll();
            return;
        }
        break;
    case VK_F2:
        if (current && current->IsEnabled()) {
            EnsureVisible(current);
            // F2 opens the editor and still goes on to the base class; F4 opens it, presses the
            // cell's button and ends there.
            EditItem(current, nullptr);
        }
        break;
    case VK_F4:
        if (current && current->IsEnabled()) {
            EnsureVisible(current);
            if (EditItem(current, nullptr) && m_currentItem && m_currentItem->HasButton())
                m_currentItem->DoClickButton(CPoint(-1, -1));
            return;
        }
        break;
    default:
        break;
    }
    CDARAWnd::OnKeyDown(nChar, nRepCnt, nFlags);
}

void CDARAGridCtrl::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    CDARAWnd::OnChar(nChar, nRepCnt, nFlags);
    if (m_dragColumn >= 0 || m_resizingColumn || m_dragSelecting || nChar == VK_ESCAPE || nChar == VK_RETURN)
        return;
    // Control characters (Ctrl+C, Ctrl+V, Ctrl+X, Ctrl+Z, any Ctrl+letter,
    // Backspace, Tab) are commands, not typing: opening an editor for one
    // would empty it, and the next Enter would store the empty text over
    // the value. Ctrl held without Alt types nothing either (AltGr, which
    // is Ctrl+Alt, does).
    if (nChar < 0x20 || nChar == 0x7F || (KeyHeld(VK_CONTROL) && !KeyHeld(VK_MENU)))
        return;
    CDARAGridRow* row = m_currentRow;
    if (!row || !row->IsEnabled() || !m_currentItem)
        return;
    EnsureVisible(row, TRUE);
    // The character was typed before there was an editor, so it is handed over here and becomes
    // its first input.
    if (EditItem(row, nullptr))
        row->PushChar(nChar);
}
