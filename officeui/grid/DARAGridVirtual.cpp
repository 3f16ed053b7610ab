// Virtual mode: rows made on demand from the owner's answers, kept in the
// row block cache.
#include "officeui/grid/DARAGridCtrl.h"

#include "officeui/grid/DARAGridItem.h"
#include "officeui/grid/DARAGridRow.h"

#include <algorithm>

// RemoveAll runs before the mode switches, so rows of the earlier mode are gone when the first
// virtual row is asked for. A null pCallback is allowed: GetDispInfo then asks the notify target
// with WM_NOTIFY instead.
void CDARAGridCtrl::EnableVirtualMode(DARAGRID_CALLBACK pCallback, LPARAM lParam)
{
    RemoveAll();
    m_virtualMode = TRUE;
    m_dispInfoCallback = pCallback;
    m_dispInfoParam = lParam;
}

// Rows made under the old count may hold outdated answers, so both the screen and the print cache
// are emptied before the layout is computed again. A negative count is taken as 0.
void CDARAGridCtrl::SetVirtualRows(int nRows)
{
    m_virtualRowCount = std::max(0, nRows);
    m_rowCache.RemoveAll();
    m_printRowCache.RemoveAll();
    SetCurSel(-1, -1, 0, FALSE);
    RecalcLayout();
}

// Puts the answer fields back to defaults before asking, because CreateVirtualRow reuses one
// structure for the row and all its cells; without this a cell the owner leaves blank would show
// its neighbour's value. nRow and nColumn are the question and stay untouched.
BOOL CDARAGridCtrl::GetDispInfo(DARAGRID_DISPINFO* pInfo)
{
    ::VariantClear(&pInfo->varValue);
    pInfo->nReserved = 0;
    pInfo->nImage = -1;
    pInfo->dwData = 0;
    pInfo->clrBackground = m_colors.background;
    pInfo->clrText = m_colors.text;
    ZeroMemory(&pInfo->font, sizeof(pInfo->font));
    if (m_dispInfoCallback)
        return m_dispInfoCallback(pInfo, m_dispInfoParam);
    CWnd* target = NotifyTarget();
    if (!target || !target->GetSafeHwnd())
        return FALSE;
    pInfo->hdr.hwndFrom = m_hWnd;
    pInfo->hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID());
    pInfo->hdr.code = static_cast<UINT>(DARAGRID_GETDISPINFO);
    return static_cast<BOOL>(target->SendMessage(WM_NOTIFY, pInfo->hdr.idFrom, reinterpret_cast<LPARAM>(pInfo)));
}

CDARAGridRow* CDARAGridCtrl::CreateRowFromDispInfo(DARAGRID_DISPINFO* pInfo)
{
    CDARAGridRow* row = CreateRow();
    row->m_pGrid = this;
    row->m_nIdRow = pInfo->nRow;
    row->m_dwData = pInfo->dwData;
    return row;
}

CDARAGridItem* CDARAGridCtrl::CreateItemFromDispInfo(DARAGRID_DISPINFO* pInfo)
{
    CDARAGridItem* item = CreateItem(pInfo->nRow, pInfo->nColumn);
    if (!item)
        return nullptr;
    item->OnEndEdit();
    // Plain numbers, dates, booleans and strings are copied; a variant of another type, such as an
    // array or an object, leaves the cell empty.
    switch (pInfo->varValue.vt) {
    case VT_I2: case VT_I4: case VT_R4: case VT_R8: case VT_DATE: case VT_BSTR:
    case VT_BOOL: case VT_UI1: case VT_UI2: case VT_UI4: case VT_INT: case VT_UINT:
        item->m_varValue = pInfo->varValue;
        break;
    default:
        item->m_varValue.Clear();
        break;
    }
    // The cell starts from the plain attributes whatever its class made of
    // it; only a boolean offers its list of two values.
    item->InitDefaults();
    if (item->m_varValue.vt == VT_BOOL)
        item->m_dwFlags |= DARAGRID_HAS_LIST;
    else
        item->m_dwFlags &= ~DARAGRID_HAS_LIST;
    // Set after InitDefaults, so that the owner's answers have the last word over the defaults.
    item->m_nColumn = pInfo->nColumn;
    item->m_dwData = pInfo->dwData;
    item->m_clrBackground = pInfo->clrBackground;
    item->m_clrText = pInfo->clrText;
    item->m_nImage = pInfo->nImage;
    return item;
}

// Asks first with column -1 for the row itself, then once per column. Returns null outside virtual
// mode, for an index outside 0 to m_virtualRowCount - 1, or when the owner declines the row.
CDARAGridRow* CDARAGridCtrl::CreateVirtualRow(int nIndex)
{
    if (!m_virtualMode || nIndex < 0 || nIndex >= m_virtualRowCount)
        return nullptr;
    DARAGRID_DISPINFO info{};
    ::VariantInit(&info.varValue);
    info.nRow = nIndex;
    info.nColumn = -1;
    CDARAGridRow* row = nullptr;
    if (GetDispInfo(&info))
        row = CreateRowFromDispInfo(&info);
    if (row) {
        for (int column = 0; column < m_columns.GetColumnCount(); ++column) {
            info.nRow = nIndex;
            info.nColumn = column;
            // A declined cell ends the filling, but the row is kept with the cells made so far.
            if (!GetDispInfo(&info))
                break;
            if (CDARAGridItem* item = CreateItemFromDispInfo(&info)) {
                item->SetOwnerRow(row);
                item->SetColumn(static_cast<int>(row->m_items.size()));
                row->m_items.push_back(item);
                item->GetFormattedText();
            }
        }
        m_layoutRowNumber = nIndex;
        // For example, index 10 with row height 20, rows area top 30 and scroll position 50 gives
        // 200 + 30 - 50 - 1 = 179.
        int y = m_printing ? nIndex * m_printRowHeight + m_rectPrintArea.top - m_printState.m_nOffsetY - 1
                           : nIndex * m_rowHeight + m_rectRows.top - m_vScrollPos - 1;
        row->Repos(y);
    }
    ::VariantClear(&info.varValue);
    return row;
}

CDARAGridRow* CDARAGridCtrl::GetVirtualRow(int nIndex)
{
    if (nIndex < 0)
        return nullptr;
    // Printing has its own cache because a row's position was computed from either the print or
    // the screen row height.
    CDARAGridRowCache& cache = m_printing ? m_printRowCache : m_rowCache;
    if (CDARAGridRow* row = cache.Lookup(nIndex))
        return row;
    CDARAGridRow* row = CreateVirtualRow(nIndex);
    if (!row)
        return nullptr;
    cache.Store(nIndex, row);
    // The selection may be older than this row object, so it is applied on creation. A range may
    // run upwards: top 8 and bottom 3 still cover row 5, hence min and max.
    for (const CDARAGridRange& range : m_selRanges)
        if (nIndex >= std::min(range.m_nTop, range.m_nBottom) && nIndex <= std::max(range.m_nTop, range.m_nBottom))
            SelectItemsInRow(row, range, TRUE, FALSE);
    return row;
}
