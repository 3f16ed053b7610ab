// Item access, virtual mode and the notifications to the owner.
#include "gridctrl/CellGridCtrl.h"

// Bounds are inclusive, so a one-cell range has min equal to max and maxRow must stay below
// m_nRows. With 10 rows, rows 3 to 9 pass, 3 to 10 fail, and 5 to 4 fail on the order test. The
// all -1 range that painting sends as its closing hint is not valid here.
BOOL CCellGridCtrl::IsValidRange(const CCellGridCellRange& range) const
{
    return range.minRow >= 0 && range.minCol >= 0 && range.maxRow >= 0 && range.maxCol >= 0 &&
           range.maxRow < m_nRows && range.maxCol < m_nCols && range.minRow <= range.maxRow &&
           range.minCol <= range.maxCol;
}

// --- Notifications ------------------------------------------------------------------

namespace {

// The send is synchronous, so callers can keep the structure on their stack and read the owner's
// answers from it afterwards. With no live owner window the result is 0, which the editing code
// takes as consent, because only a negative result refuses an edit there.
LRESULT SendToOwner(CWnd* grid, NMHDR* header)
{
    CWnd* owner = grid->GetOwner();
    HWND target = owner ? owner->GetSafeHwnd() : nullptr;
    if (!target || !::IsWindow(target))
        return 0;
    return ::SendMessageW(target, WM_NOTIFY, header->idFrom, reinterpret_cast<LPARAM>(header));
}

}  // namespace

LRESULT CCellGridCtrl::SendNotifyToOwner(int row, int col, int code)
{
    if (!::IsWindow(m_hWnd))
        return 0;
    CG_NOTIFYINFO info{};
    info.hdr.hwndFrom = m_hWnd;
    info.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID());
    info.hdr.code = static_cast<UINT>(code);
    info.iRow = row;
    info.iColumn = col;
    return SendToOwner(this, &info.hdr);
}

// The answer comes back in *info, which the owner fills in place; FillVirtualCell ignores the
// return value.
LRESULT CCellGridCtrl::SendDispInfoRequest(CG_DISPINFO* info)
{
    if (!::IsWindow(m_hWnd) || !info)
        return 0;
    info->hdr.hwndFrom = m_hWnd;
    info->hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID());
    info->hdr.code = static_cast<UINT>(CGN_QUERYDISPINFO);
    return SendToOwner(this, &info->hdr);
}

LRESULT CCellGridCtrl::SendRangeHint(const CCellGridCellRange& range)
{
    if (!::IsWindow(m_hWnd))
        return 0;
    CG_RANGEHINT hint{};
    hint.hdr.hwndFrom = m_hWnd;
    hint.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID());
    hint.hdr.code = static_cast<UINT>(CGN_RANGEHINT);
    hint.range = range;
    return SendToOwner(this, &hint.hdr);
}

// --- Cells ---------------------------------------------------------------------------

CCellGridCellBase* CCellGridCtrl::GetCell(int row, int col)
{
    if (!IsValidCell(row, col))
        return nullptr;
    // In virtual mode the result is one shared cell, and the next GetCell overwrites its contents.
    // Code that needs two cells at once must copy what it reads from the first.
    if (m_bVirtual)
        return FillVirtualCell(row, col);
    if (row >= m_aRows.GetSize())
        return nullptr;
    // A missing or short row array counts as no cell, so a valid position can still give null and
    // callers have to test for it.
    CObArray* cells = m_aRows[row];
    if (!cells || col >= cells->GetSize())
        return nullptr;
    return static_cast<CCellGridCellBase*>((*cells)[col]);
}

CCellGridCellBase* CCellGridCtrl::FillVirtualCell(int row, int col)
{
    if (!m_pVirtualCell)
        m_pVirtualCell.reset(new CCellGridCell);
    // The request starts from the look of the matching default cell, so an owner that sets nothing
    // but the text still gets a complete cell.
    CCellGridDefaultCell* def = GetDefaultCell(row < m_nFixedRows, col < m_nFixedCols);
    CG_ITEM& item = m_virtualInfo.item;
    item.row = row;
    item.col = col;
    item.mask = 0xFFFFFFFF;
    item.nState = 0;
    item.nFormat = def->GetFormat();
    item.iImage = def->GetImage();
    item.crBkClr = def->GetBackClr();
    item.crFgClr = def->GetTextClr();
    item.lParam = def->GetData();
    item.lfFont = *def->GetFont();  // a default cell always has a font
    item.nMargin = def->GetMargin();
    // m_virtualInfo is reused for each request. Without this, an owner that leaves the text alone
    // would show the text of the cell fetched before.
    item.strText.Empty();

    // This must not lead back to GetItemState, which would call GetCell and then this method again
    // without end. IsCellSelected avoids that by reading only the selection map in virtual mode.
    if (IsCellSelected(row, col))
        item.nState |= CGST_SELECTED;
    if (row < m_nFixedRows)
        item.nState |= CGST_FIXED | CGST_FIXEDROW;
    if (col < m_nFixedCols)
        item.nState |= CGST_FIXED | CGST_FIXEDCOL;
    if (CCellGridCellPos(row, col) == m_cellFocus)
        item.nState |= CGST_FOCUSED;

    // An installed callback replaces the notification, so the owner is asked through one channel,
    // not both.
    if (m_pfnDisp)
        m_pfnDisp(&m_virtualInfo, m_lDispParam);
    else
        SendDispInfoRequest(&m_virtualInfo);

    CCellGridCell* cell = m_pVirtualCell.get();
    cell->SetState(item.nState);
    cell->SetFormat(item.nFormat);
    cell->SetImage(item.iImage);
    cell->SetBackClr(item.crBkClr);
    cell->SetTextClr(item.crFgClr);
    cell->SetData(item.lParam);
    cell->SetFont(&item.lfFont);
    cell->SetMargin(item.nMargin);
    cell->SetText(item.strText);
    cell->SetGrid(this);
    return cell;
}

BOOL CCellGridCtrl::SetItem(const CG_ITEM* item)
{
    // A virtual grid has no stored cells to change; writing to the shared cell would be lost at
    // the next fetch.
    if (!item || m_bVirtual || !IsValidCell(item->row, item->col))
        return FALSE;
    CCellGridCellBase* cell = GetCell(item->row, item->col);
    if (!cell)
        return FALSE;
    SetModified(TRUE, item->row, item->col);
    if (item->mask & CGM_TEXT)
        cell->SetText(item->strText);
    if (item->mask & CGM_PARAM)
        cell->SetData(item->lParam);
    if (item->mask & CGM_IMAGE)
        cell->SetImage(item->iImage);
    // This goes through SetItemState and not straight to the cell, so that m_mapSelected follows
    // the selected bit.
    if (item->mask & CGM_STATE)
        SetItemState(item->row, item->col, item->nState);
    if (item->mask & CGM_FORMAT)
        cell->SetFormat(item->nFormat);
    if (item->mask & CGM_BKCOLOR)
        cell->SetBackClr(item->crBkClr);
    if (item->mask & CGM_FGCOLOR)
        cell->SetTextClr(item->crFgClr);
    if (item->mask & CGM_FONT)
        cell->SetFont(&item->lfFont);
    if (item->mask & CGM_MARGIN)
        cell->SetMargin(item->nMargin);
    return TRUE;
}

BOOL CCellGridCtrl::SetItemText(int row, int col, LPCWSTR text)
{
    if (m_bVirtual)
        return FALSE;
    CCellGridCellBase* cell = GetCell(row, col);
    if (!cell)
        return FALSE;
    cell->SetText(text);
    SetModified(TRUE, row, col);
    return TRUE;
}

CString CCellGridCtrl::GetItemText(int row, int col)
{
    CCellGridCellBase* cell = GetCell(row, col);
    return cell ? CString(cell->GetText()) : CString();
}

// Replaces the whole state word, so a caller that wants to change one bit must combine it with
// GetItemState first, as SetModified does. The selection map is updated before the virtual check:
// in virtual mode the selection does change although the result is FALSE.
BOOL CCellGridCtrl::SetItemState(int row, int col, UINT state)
{
    if (!IsValidCell(row, col))
        return FALSE;
    // Read before the cell gets its new state, because outside virtual mode the answer comes from
    // that very state.
    const BOOL wasSelected = IsCellSelected(row, col);
    const CG_CELLKEY key = CellGridKey(row, col);
    if (wasSelected && !(state & CGST_SELECTED))
        m_mapSelected.RemoveKey(key);
    else if (!wasSelected && (state & CGST_SELECTED))
        m_mapSelected[key] = CCellGridCellPos(row, col);
    if (m_bVirtual)
        return FALSE;
    CCellGridCellBase* cell = GetCell(row, col);
    if (!cell)
        return FALSE;
    cell->SetState(state);
    return TRUE;
}

UINT CCellGridCtrl::GetItemState(int row, int col)
{
    CCellGridCellBase* cell = GetCell(row, col);
    return cell ? cell->GetState() : 0;
}

BOOL CCellGridCtrl::SetItemBkColour(int row, int col, COLORREF color)
{
    CCellGridCellBase* cell = m_bVirtual ? nullptr : GetCell(row, col);
    if (!cell)
        return FALSE;
    cell->SetBackClr(color);
    return TRUE;
}

BOOL CCellGridCtrl::SetItemFgColour(int row, int col, COLORREF color)
{
    CCellGridCellBase* cell = m_bVirtual ? nullptr : GetCell(row, col);
    if (!cell)
        return FALSE;
    cell->SetTextClr(color);
    return TRUE;
}

BOOL CCellGridCtrl::SetItemFont(int row, int col, const LOGFONTW* font)
{
    CCellGridCellBase* cell = m_bVirtual ? nullptr : GetCell(row, col);
    if (!cell)
        return FALSE;
    cell->SetFont(font);
    return TRUE;
}

// A negative row or column addresses the whole grid and sets m_bModified directly; otherwise one
// cell's flag changes. Marking a cell sets the grid flag too, but clearing one cell leaves it
// alone, since other cells may still be changed.
void CCellGridCtrl::SetModified(BOOL modified, int row, int col)
{
    // A change in the sorted column, or in an unnamed one, may break the sort order, so the grid
    // stops claiming to be sorted.
    if (col < 0 || col == m_nSortCol)
        SetSortColumn(-1);
    if (row < 0 || col < 0) {
        m_bModified = modified;
    } else if (modified) {
        SetItemState(row, col, GetItemState(row, col) | CGST_MODIFIED);
        m_bModified = TRUE;
    } else {
        SetItemState(row, col, GetItemState(row, col) & ~CGST_MODIFIED);
    }
    if (!m_bModified) {
        // Cell states change only through SetItemState (it keeps the selection
        // map in step); a virtual grid's cells are its owner's answers.
        for (int r = 0; r < m_nRows; r++) {
            for (int c = 0; c < m_nCols; c++) {
                const UINT state = GetItemState(r, c);
                if (state & CGST_MODIFIED)
                    SetItemState(r, c, state & ~CGST_MODIFIED);
            }
        }
    }
}

BOOL CCellGridCtrl::IsItemEditing(int row, int col)
{
    CCellGridCellBase* cell = GetCell(row, col);
    return cell ? cell->IsEditing() : FALSE;
}

BOOL CCellGridCtrl::IsCellEditable(int row, int col)
{
    return IsValidCell(row, col) && m_bEditable && !(GetItemState(row, col) & CGST_READONLY);
}

BOOL CCellGridCtrl::IsCellSelected(int row, int col)
{
    if (!m_bSelectOn)
        return FALSE;
    // The map is the only record of the selection in virtual mode, while stored cells carry it in
    // their own state.
    if (m_bVirtual)
    {
        CCellGridCellPos found;
        return m_mapSelected.Lookup(CellGridKey(row, col), found);
    }
    return (GetItemState(row, col) & CGST_SELECTED) != 0;
}
