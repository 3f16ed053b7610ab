/*
 * Draws a grid of cells, selects the block between the top left corner and the mouse, and executes
 * when the button is released over a selection. Mouse moves go through SetSelection, which redraws
 * the parent and sends the notification. When a drag leaves the control, OnSetSelected may enlarge
 * the grid and lay the parent out again; m_bResizing is set during that layout so that
 * OnCalcDynamicSize keeps the enlarged grid.
 */
#include "cmdbars/bars/ControlLists.h"

#include "cmdbars/bars/CommandBar.h"
#include "cmdbars/bars/PaintManager.h"
#include "cmdbars/common/ColorTable.h"

#include <algorithm>

IMPLEMENT_SERIAL(CTKPControlSelector, CTKPControl, VERSIONABLE_SCHEMA | 16)

CSize CTKPControlSelector::GetSize(CDC*)
{
    return CSize(m_szGrid.cx * m_szItemSize.cx, m_szGrid.cy * m_szItemSize.cy);
}

void CTKPControlSelector::Draw(CDC* dc)
{
    CTKPBarPaintManager* manager = GetPaintManager();
    const CTKPColorTable& colors = CTKPColorTable::Get();
    for (int i = 0; i < m_szGrid.cx; ++i) {
        for (int j = 0; j < m_szGrid.cy; ++j) {
            CRect cell(m_rcControl.left + i * m_szItemSize.cx, m_rcControl.top + j * m_szItemSize.cy, 0, 0);
            cell.right = cell.left + m_szItemSize.cx;
            cell.bottom = cell.top + m_szItemSize.cy;
            cell.DeflateRect(1, 1);
            const bool selected = i < m_szSelection.cx && j < m_szSelection.cy;
            dc->FillSolidRect(cell, colors.GetColor(selected ? 13 : 5));
            COLORREF content = selected ? colors.GetColor(14) : manager->GetColor(46);
            COLORREF frame = manager->GetColor(43);
            dc->Draw3dRect(cell, frame, frame);
            DrawItem(dc, cell, content);
        }
    }
}

void CTKPControlSelector::SetSelection(CSize selection, BOOL force)
{
    // Force redraws and notifies even when the selection is unchanged, which a new layout or grid
    // size needs.
    if (selection == m_szSelection && !force)
        return;
    m_szSelection = selection;
    RedrawParent();
    NotifyExecute(TKPN_SELECTORCHANGE);
}

void CTKPControlSelector::OnMouseMove(CPoint point)
{
    CSize selection(0, 0);
    // The last cell whose left edge is strictly left of the point wins: with 28-pixel cells from
    // 0, x = 30 passes edges 0 and 28 and gives 2 columns.
    for (int i = 0; i < m_szGrid.cx; ++i)
        if (m_rcControl.left + i * m_szItemSize.cx < point.x)
            selection.cx = i + 1;
    for (int j = 0; j < m_szGrid.cy; ++j)
        if (m_rcControl.top + j * m_szItemSize.cy < point.y)
            selection.cy = j + 1;
    SetSelection(selection);
}

void CTKPControlSelector::OnLButtonUp(CPoint)
{
    if (m_szSelection.cx == 0 && m_szSelection.cy == 0)
        return;
    // Stored before executing, so a handler can already read it through GetResult.
    m_szResult = m_szSelection;
    OnExecute();
}

void CTKPControlSelector::OnCalcDynamicSize(DWORD)
{
    if (!m_bResizing) {
        m_szSelection = CSize(0, 0);
        m_szGrid = m_szItemsCount;
    }
    SetSelection(m_szSelection, TRUE);
}

CSize CTKPControlSelector::GrowGrid(CSize grid, CSize itemSize, CSize maximum, CPoint origin, CPoint point)
{
    // With 5 columns of 28 pixels from 0, x = 150 lies past 140 and gives 150 / 28 + 1 = 6
    // columns, within the maximum.
    if (point.x >= origin.x + grid.cx * itemSize.cx)
        grid.cx = std::min<LONG>((point.x - origin.x) / itemSize.cx + 1, maximum.cx);
    if (point.y >= origin.y + grid.cy * itemSize.cy)
        grid.cy = std::min<LONG>((point.y - origin.y) / itemSize.cy + 1, maximum.cy);
    return grid;
}

BOOL CTKPControlSelector::OnSetSelected(int state)
{
    if (state == 0 && ::GetKeyState(VK_LBUTTON) < 0 && m_pParent && m_pParent->GetSafeHwnd()) {
        CPoint cursor;
        ::GetCursorPos(&cursor);
        m_pParent->ScreenToClient(&cursor);
        CSize grid = GrowGrid(m_szGrid, m_szItemSize, m_szItemsMax, m_rcControl.TopLeft(), cursor);
        // The grid did not grow, because the cursor left on another side or the maximum is
        // reached.
        if (grid == m_szGrid) {
            SetSelection(CSize(0, 0));
        } else {
            m_szGrid = grid;
            SetSelection(m_szSelection, TRUE);
            m_bResizing = TRUE;
            m_pParent->OnRecalcLayout();
            m_bResizing = FALSE;
            OnMouseMove(cursor);
        }
    }
    return CTKPControl::OnSetSelected(state);
}

void CTKPControlSelector::Copy(CTKPControl* source, BOOL recursive)
{
    // The current grid is not copied, since the next layout takes it from m_szItemsCount.
    if (auto* selector = DYNAMIC_DOWNCAST(CTKPControlSelector, source)) {
        m_szItemsCount = selector->m_szItemsCount;
        m_szItemsMax = selector->m_szItemsMax;
        m_szItemSize = selector->m_szItemSize;
    }
    CTKPControl::Copy(source, recursive);
}
