// Layout of the grid: the areas of the client rectangle, the scroll bars,
// the column widths and the rectangle of every shown row.
#include "officeui/grid/DARAGridCtrl.h"

#include "officeui/grid/DARAGridItem.h"
#include "officeui/grid/DARAGridRow.h"
#include "officeui/toolbars/DARAPopupMenu.h"

#include <algorithm>

// Group boxes are drawn as steps, each further one 10 pixels lower. With a row height of 20, no
// group or one needs 36 pixels, two need 47 and three need 57.
int CDARAGridCtrl::GetGroupBoxHeight(int nGroups) const
{
    if (nGroups <= 1)
        return m_rowHeight + 16;
    return m_rowHeight + 3 + 10 * (nGroups - 1) + 2 * 7;
}

// One row height for each grouped column: two groups at a row height of 20 indent by 40 pixels.
int CDARAGridCtrl::GetGroupIndent() const { return m_columns.GetGroupColumnCount() * m_rowHeight; }

int CDARAGridCtrl::GetExpandBoxWidth() const
{
    return (IsGrouping() || !m_showRowHeader) ? GetExpandButtonSize() : 0;
}

int CDARAGridCtrl::GetRowHeaderWidth()
{
    // A printed page's strip is 30 screen pixels wide, in the printer's units.
    if (m_printing)
        return PrintX(30);
    // An unset width becomes 30 on first use and is stored, which is why this getter isn't const
    // and why RecalcLayout calls it without using the result.
    if (m_rowHeaderWidth == 0)
        m_rowHeaderWidth = 30;
    return m_rowHeaderWidth;
}

// The area rectangles: on the screen (no DC) from the control's metrics;
// for a printed page (the printer DC while printing) from the page's.
BOOL CDARAGridCtrl::IsPrintLayout(CDC* pDC) const { return pDC && m_printing; }

CRect CDARAGridCtrl::GetGroupBoxRect(CDC* pDC, const CRect& rectClient)
{
    // A hidden area is an empty rectangle, so code that takes its height or width simply gets 0.
    if (!m_showGroupBox)
        return CRect(0, 0, 0, 0);
    const int height =
        IsPrintLayout(pDC) ? GetPrintGroupBoxHeight() : GetGroupBoxHeight(m_columns.GetGroupColumnCount());
    if (height <= 0)
        return CRect(0, 0, 0, 0);
    return CRect(rectClient.left, rectClient.top, rectClient.right, rectClient.top + height);
}

CRect CDARAGridCtrl::GetHeaderRect(CDC* pDC, const CRect& rectClient)
{
    if (!m_showHeader)
        return CRect(0, 0, 0, 0);
    if (IsPrintLayout(pDC)) {
        const int top = rectClient.top + GetPrintGroupBoxHeight();
        return CRect(rectClient.left + GetPrintRowHeaderWidth(), top, rectClient.right, top + GetPrintHeaderHeight());
    }
    // Reads the stored m_groupBoxHeight, so RecalcLayout has to set that first.
    const int top = rectClient.top + m_groupBoxHeight;
    // The header is 4 pixels higher than a row and starts to the right of the row header strip, if
    // there is one.
    return CRect(rectClient.left + (m_showRowHeader ? GetRowHeaderWidth() : 0), top, rectClient.right,
                 top + m_rowHeight + 4);
}

CRect CDARAGridCtrl::GetRowHeaderRect(CDC* pDC, const CRect& rectClient)
{
    if (!m_showRowHeader)
        return CRect(0, 0, 0, 0);
    if (IsPrintLayout(pDC)) {
        const int top = rectClient.top + GetPrintGroupBoxHeight() + GetPrintHeaderHeight();
        return CRect(rectClient.left, top, rectClient.left + GetPrintRowHeaderWidth(), rectClient.bottom);
    }
    int top = rectClient.top + m_groupBoxHeight;
    // Starts below the header if one is shown, else below the group box. It reads m_rectHeader,
    // which therefore has to be up to date.
    if (!m_rectHeader.IsRectEmpty())
        top = m_rectHeader.bottom;
    return CRect(rectClient.left, top, rectClient.left + GetRowHeaderWidth(), rectClient.bottom);
}

CRect CDARAGridCtrl::GetCornerRect(CDC* pDC, const CRect& rectClient)
{
    if (IsPrintLayout(pDC)) {
        // The page's corner, left of its header.
        const int top = rectClient.top + GetPrintGroupBoxHeight();
        return CRect(rectClient.left, top, rectClient.left + GetPrintRowHeaderWidth(), top + GetPrintHeaderHeight());
    }
    // On the screen the corner is where the row header's columns meet the header's lines, so both
    // rectangles have to be set before it.
    return CRect(m_rectRowHeader.left, m_rectHeader.top, m_rectRowHeader.right, m_rectHeader.bottom);
}

CRect CDARAGridCtrl::GetRowsRect(CDC* pDC, const CRect& rectClient)
{
    if (IsPrintLayout(pDC)) {
        // No bands on paper.
        return CRect(rectClient.left + GetPrintRowHeaderWidth(),
                     rectClient.top + GetPrintGroupBoxHeight() + GetPrintHeaderHeight(), rectClient.right,
                     rectClient.bottom);
    }
    // Built from the stored sizes of the group box, header and row header. The bands at the top
    // and bottom take their room from the rows.
    CRect rect(rectClient.left + m_rectRowHeader.Width(),
               rectClient.top + m_topBandHeight + m_groupBoxHeight + m_rectHeader.Height(), rectClient.right,
               rectClient.bottom);
    // The bottom band gets room only if more than a row is left. With rows of 20 and a band of 30,
    // an area 100 high gives the band its room, while one 45 high would keep only 15 and gives it
    // none.
    if (rect.Height() - m_bottomBandHeight > m_rowHeight)
        rect.bottom -= m_bottomBandHeight;
    // The area is at least one row high, even if it then reaches below the client rectangle.
    rect.bottom = std::max(rect.bottom, rect.top + m_rowHeight);
    return rect;
}

// Lays out the whole control: areas first, then scroll bars, columns and rows, and a full repaint
// at the end. The order matters, because each area function reads members set by the steps before
// it.
void CDARAGridCtrl::RecalcLayout()
{
    // A call made while a layout is running, for instance from a window message that it causes, is
    // dropped and not queued.
    if (!GetSafeHwnd() || m_inLayout)
        return;
    m_inLayout = TRUE;
    // The shown rows have to be rebuilt before AdjustScrollBars counts them. The places given here
    // are provisional; the call near the end sets the final ones.
    if (m_rebuildDisplay)
        RecalcRowRects();
    UpdateRowHeights();
    GetRowHeaderWidth();
    CRect client;
    GetClientRect(client);
    m_groupBoxHeight = GetGroupBoxRect(nullptr, client).Height();
    m_rectHeader = GetHeaderRect(nullptr, client);
    m_rectRowHeader = GetRowHeaderRect(nullptr, client);
    m_rectCorner = GetCornerRect(nullptr, client);
    m_rectRows = GetRowsRect(nullptr, client);
    m_columns.RecalcWidths(m_rectRows.Width(), -1);

    const int cxV = m_vertScrollAllowed ? ::GetSystemMetrics(SM_CXVSCROLL) : 0;
    const int cyH = m_horzScrollAllowed ? ::GetSystemMetrics(SM_CYHSCROLL) : 0;
    // The first pass decides which bars are needed; a maximum of 0 means that there is no bar.
    AdjustScrollBars();
    int vertHeight = 0, horzWidth = 0;
    if (m_vScrollMax > 0) {
        m_rectRows.right -= cxV;
        m_rectHeader.right -= cxV;
        vertHeight = client.Height();
        // Stretched columns fill the rows area, so they are fitted again to the width the vertical
        // bar has left.
        if (m_columns.GetStretch())
            m_columns.RecalcWidths(m_rectRows.Width(), -1);
    }
    if (m_hScrollMax > 0 || m_alwaysHorzScroll) {
        m_rectRowHeader.bottom -= cyH;
        m_rectRows.bottom -= cyH;
        horzWidth = std::max(0, m_rectRows.Width() + m_rectRowHeader.Width());
        // With both bars shown, the vertical one ends above the horizontal one.
        vertHeight = std::max(0, vertHeight - cyH);
    }
    if (m_vertScrollBar.GetSafeHwnd()) {
        m_vertScrollBar.EnableScrollBar(vertHeight > 0 ? ESB_ENABLE_BOTH : ESB_DISABLE_BOTH);
        // A bar that isn't needed keeps its window but shrinks to nothing.
        if (vertHeight > 0 && cxV > 0)
            m_vertScrollBar.SetWindowPos(nullptr, m_rectRows.right, client.top, cxV, vertHeight,
                                         SWP_NOZORDER | SWP_NOACTIVATE);
        else
            m_vertScrollBar.SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOZORDER | SWP_NOACTIVATE);
    }
    if (m_horzScrollBar.GetSafeHwnd()) {
        if (horzWidth > 0 && cyH > 0)
            m_horzScrollBar.SetWindowPos(nullptr, client.left, client.bottom - cyH, horzWidth, cyH,
                                         SWP_NOZORDER | SWP_NOACTIVATE);
        else
            m_horzScrollBar.SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOZORDER | SWP_NOACTIVATE);
    }
    // The scroll ranges again, for the rows area the bars left.
    AdjustScrollBars();
    OnColumnWidthChanged();
    RecalcRowRects();
    UpdateMergedItems();
    // The selection border is worked out from cell rectangles, so it has to wait until the rows
    // are placed.
    m_rectSelBorder = CalcSelectionBorderRect();
    if (m_currentRow)
        m_currentRow->AdjustButtons();
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    m_inLayout = FALSE;
}

// Gives every row its place from the scroll position and finds the first one in view. With
// m_rebuildDisplay set, it first rebuilds the list of shown rows.
void CDARAGridCtrl::RecalcRowRects()
{
    // Stays -1 when no row reaches the rows area.
    m_firstVisibleRow = -1;
    if (m_virtualMode) {
        for (const auto* block : m_rowCache.Blocks()) {
            for (int i = 0; i < block->Count(); ++i) {
                CDARAGridRow* row = block->m_rows[static_cast<size_t>(i)];
                if (!row)
                    continue;
                const int r = block->m_nFirst + i;
                m_layoutRowNumber = r;
                // A virtual row's place follows from its number alone. With the area's top at 50,
                // a scroll position of 40 and rows of 20, row 3 starts at 50 - 40 - 1 + 60 = 69.
                int y = m_rectRows.top - m_vScrollPos - 1 + r * m_rowHeight;
                row->Repos(y);
            }
        }
        m_firstVisibleRow = FirstCachedRowInView();
        return;
    }
    if (m_rebuildDisplay) {
        // The selection is dropped before the list it refers to is emptied.
        SetCurSel(-1, -1, 0, FALSE);
        m_lastSelItem = nullptr;
        // Old group rows are only set aside here; they are deleted at the end, after the new rows
        // have been placed.
        GroupRowsLife(SetAsideGroups);
        m_displayRows.clear();
    }
    if (m_cellTip.GetSafeHwnd())
        m_cellTip.Hide();
    m_layoutRowNumber = 0;
    int y = m_rectRows.top - m_vScrollPos - 1;
    if (IsSortingActive() || IsGrouping()) {
        if (m_rebuildDisplay)
            RebuildGroups();
        // Cleared only after RebuildGroups has run, which therefore still sees the flag set.
        m_rebuildDisplay = FALSE;
    } else {
        m_rebuildDisplay = FALSE;
    }
    const auto& rows = ShownList();
    for (size_t i = 0; i < rows.size(); ++i) {
        // Repos moves y on past the row, so each row starts where the one before it ended, and the
        // list order is the order on the screen.
        rows[i]->Repos(y);
        // Rows with an empty rectangle aren't shown and can't be the first visible one.
        if (m_firstVisibleRow < 0 && !rows[i]->m_rect.IsRectEmpty() && rows[i]->m_rect.bottom >= m_rectRows.top)
            m_firstVisibleRow = static_cast<int>(i);
    }
    if (!m_setAsideGroupRows.empty())
        GroupRowsLife(DeleteSetAsideGroups);
}

int CDARAGridCtrl::FirstCachedRowInView() const
{
    // Only rows the cache holds have a place; none reaching the rows area
    // leaves -1.
    int first = -1;
    for (const auto* block : m_rowCache.Blocks())
        for (int i = 0; i < block->Count(); ++i) {
            const CDARAGridRow* row = block->m_rows[static_cast<size_t>(i)];
            const int r = block->m_nFirst + i;
            // The blocks aren't taken to be in row order, so the smallest number is looked for
            // instead of the first match.
            if (row && row->m_rect.bottom >= m_rectRows.top && (first < 0 || r < first))
                first = r;
        }
    return first;
}

// Moves the existing rectangles when only the scroll position has changed, without laying the rows
// out again. The first visible row is then looked up anew by the same test as in RecalcRowRects.
void CDARAGridCtrl::OffsetRowRects(int dx, int dy)
{
    if (m_cellTip.GetSafeHwnd())
        m_cellTip.Hide();
    if (m_virtualMode) {
        for (const auto* block : m_rowCache.Blocks())
            for (CDARAGridRow* row : block->m_rows)
                if (row)
                    row->Shift(dx, dy);
        m_firstVisibleRow = FirstCachedRowInView();
        return;
    }
    m_firstVisibleRow = -1;
    const auto& rows = ShownList();
    for (size_t i = 0; i < rows.size(); ++i) {
        rows[i]->Shift(dx, dy);
        if (m_firstVisibleRow < 0 && !rows[i]->m_rect.IsRectEmpty() && rows[i]->m_rect.bottom >= m_rectRows.top)
            m_firstVisibleRow = static_cast<int>(i);
    }
}

namespace {

// The largest position a scroll bar reaches with this total and page: the
// bar's own end (total - page + 1), or 0 when everything fits.
int LastScrollPos(int total, int page) { return total > page ? total - page + 1 : 0; }

// A position clamped to the bar and, for rows all of one height, moved onto
// a row's top: down to it, then a row further when the position lay inside a
// row and that row's page still ends before the total (the last rows stay
// reachable from the end of the bar).
int ClampScrollPos(int pos, int total, int page, int rowHeight)
{
    // With a total of 1000 and a page of 200 the position is limited to 0 to 801.
    pos = std::max(0, std::min(pos, LastScrollPos(total, page)));
    if (rowHeight > 0) {
        // With rows of 20, a total of 1000 and a page of 200, position 790 goes down to 780; since
        // 980 is short of 1000 it moves on to 800. Position 801 goes down to 800 and stays, as
        // that page ends exactly at the total. A row height of 0 skips this step.
        const int inside = pos % rowHeight;
        pos -= inside;
        if (inside != 0 && pos + page < total)
            pos += rowHeight;
    }
    return pos;
}

}  // namespace

// Works out the total and page of both directions, clamps the scroll positions to them and passes
// the result to the bars. It moves no rows, so a caller has to place them afterwards, as
// RecalcLayout does.
void CDARAGridCtrl::AdjustScrollBars()
{
    // Pages are worked out from the rows area before the bars take their
    // room from it, so that each bar's room is decided once and both agree.
    CRect client;
    if (GetSafeHwnd())
        GetClientRect(client);
    // Worked out afresh and not taken from m_rectRows, from which RecalcLayout has already cut the
    // bars' room by its second call.
    const CRect area = GetSafeHwnd() ? GetRowsRect(nullptr, client) : m_rectRows;
    const int cxV = m_vertScrollAllowed ? ::GetSystemMetrics(SM_CXVSCROLL) : 0;
    const int cyH = m_horzScrollAllowed ? ::GetSystemMetrics(SM_CYHSCROLL) : 0;
    int vPage = area.Height();
    int vTotal = 0;
    if (m_rowHeight > 0) {
        if (m_virtualMode) {
            vTotal = m_virtualRowCount * m_rowHeight;
        } else {
            // Group rows may have a height of their own.
            int rows = 0, groups = 0;
            // Only shown rows count. Group rows are counted apart only if they have a height of
            // their own; otherwise they count as ordinary rows.
            for (const CDARAGridRow* row : ShownList())
                if (IsRowShown(row))
                    ++(row->IsGroup() && m_groupRowHeight > 0 ? groups : rows);
            vTotal = rows * m_rowHeight + groups * m_groupRowHeight;
        }
    } else {
        vPage = 0;
    }
    int hPage = area.Width();
    int hTotal = m_columns.m_totalWidth;
    const BOOL stretch = m_columns.GetStretch();
    if (vTotal + cxV > vPage && !stretch)
        hPage -= cxV;
    if (m_columns.m_frozenCount > 0) {
        // Frozen columns don't scroll, so they leave both the page and the total: a page of 300
        // and a total of 500 with 100 frozen become 200 and 400. If the frozen columns fill the
        // page, there is nothing to scroll sideways.
        if (hPage > m_columns.m_frozenWidth) {
            hPage -= m_columns.m_frozenWidth;
            hTotal = std::max(0, hTotal - m_columns.m_frozenWidth);
        } else {
            hPage = hTotal = 0;
        }
    }
    // The horizontal bar takes its height from the vertical page, so this has to come before the
    // test of whether all rows fit.
    if (hTotal > hPage || m_alwaysHorzScroll)
        vPage -= cyH;
    // Total and page both become 0 when everything fits, and the rest of the code reads a maximum
    // of 0 as "no bar". Stretched columns never scroll sideways.
    if (vTotal <= vPage)
        vTotal = vPage = 0;
    if (hTotal <= hPage || stretch)
        hTotal = hPage = 0;
    m_vScrollMax = vTotal;
    m_vScrollPage = vPage;
    m_hScrollMax = hTotal;
    m_hScrollPage = hPage;
    // Brings an old position back into range after rows have gone or the window has grown. Only
    // virtual rows, all of one height, are moved onto a row's top.
    const int vPos = ClampScrollPos(m_vScrollPos, vTotal, vPage, m_virtualMode ? m_rowHeight : 0);
    m_vScrollPos = vPos;
    m_hScrollPos = ClampScrollPos(m_hScrollPos, hTotal, hPage, 0);
    if (m_vertScrollBar.GetSafeHwnd()) {
        // With this range and page, Windows lets the thumb reach total - page + 1, the same end
        // that LastScrollPos works out.
        SCROLLINFO si{sizeof(si), SIF_RANGE | SIF_PAGE | SIF_POS, 0, vTotal, static_cast<UINT>(vPage), m_vScrollPos, 0};
        m_vertScrollBar.SetScrollInfo(&si, TRUE);
        m_vertScrollBar.EnableScrollBar(vTotal < 1 ? ESB_DISABLE_BOTH : ESB_ENABLE_BOTH);
    }
    if (m_horzScrollBar.GetSafeHwnd()) {
        SCROLLINFO si{sizeof(si), SIF_RANGE | SIF_PAGE | SIF_POS, 0, hTotal, static_cast<UINT>(hPage), m_hScrollPos, 0};
        m_horzScrollBar.SetScrollInfo(&si, TRUE);
        m_horzScrollBar.EnableScrollBar(hTotal < 1 ? ESB_DISABLE_BOTH : ESB_ENABLE_BOTH);
    }
}

// Returns a bar only once its window exists, and null otherwise.
CScrollBar* CDARAGridCtrl::GetScrollBarCtrl(int nBar) const
{
    if (nBar == SB_HORZ && m_horzScrollBar.GetSafeHwnd())
        return const_cast<CDARAScrollBar*>(&m_horzScrollBar);
    if (nBar == SB_VERT && m_vertScrollBar.GetSafeHwnd())
        return const_cast<CDARAScrollBar*>(&m_vertScrollBar);
    return nullptr;
}

int CDARAGridCtrl::GetVertScrollPage() const
{
    // Virtual rows scroll by whole rows: the page holds only whole rows.
    const int page = m_rectRows.Height();
    // With rows of 20 and an area 210 high the page is 200; an area lower than one row still gives
    // a page of one row.
    return m_virtualMode && m_rowHeight > 0 ? std::max(1, page / m_rowHeight) * m_rowHeight : page;
}

// All vertical scrolling ends up here, so callers may pass positions out of range. A position that
// clamps to the current one does nothing.
void CDARAGridCtrl::ScrollVert(int nPos)
{
    nPos = ClampScrollPos(nPos, m_vScrollMax, GetVertScrollPage(), m_virtualMode ? m_rowHeight : 0);
    if (nPos == m_vScrollPos)
        return;
    // The rows move against the scroll position: going from 40 to 60 gives -20 and shifts them up.
    const int dy = m_vScrollPos - nPos;
    m_vScrollPos = nPos;
    if (m_vertScrollBar.GetSafeHwnd())
        m_vertScrollBar.SetScrollPos(nPos, TRUE);
    OffsetRowRects(0, dy);
    m_rectSelBorder = CalcSelectionBorderRect();
    if (GetSafeHwnd()) {
        CRect rect = m_rectRows;
        // The row header strip scrolls with the rows, so it is repainted with them.
        rect.left = m_rectRowHeader.IsRectEmpty() ? rect.left : m_rectRowHeader.left;
        InvalidateRect(rect, FALSE);
        // The editor is a window of its own and doesn't move with its row's rectangle, so it is
        // hidden instead of staying over another row.
        if (CDARAGridRow* row = m_currentRow)
            if (CWnd* editor = row->GetInPlaceEditWnd())
                editor->ShowWindow(SW_HIDE);
    }
    OnVertScrolled();
}

void CDARAGridCtrl::ScrollHorz(int nPos)
{
    nPos = ClampScrollPos(nPos, m_hScrollMax, m_hScrollPage, 0);
    if (nPos == m_hScrollPos)
        return;
    const int dx = m_hScrollPos - nPos;
    m_hScrollPos = nPos;
    if (m_horzScrollBar.GetSafeHwnd())
        m_horzScrollBar.SetScrollPos(nPos, TRUE);
    OffsetRowRects(dx, 0);
    m_rectSelBorder = CalcSelectionBorderRect();
    // The column headers move sideways too, so the whole client area is repainted and not just the
    // rows.
    if (GetSafeHwnd())
        Invalidate(FALSE);
}

void CDARAGridCtrl::OnVScroll(UINT nSBCode, UINT, CScrollBar* pScrollBar)
{
    // Scrolling would move the rows and columns away under a drag that is in progress.
    if (m_dragColumn >= 0 || m_resizingColumn || m_dragSelecting)
        return;
    // The in-place editor's spin control reports its clicks here too.
    CDARAGridRow* current = m_virtualMode ? RowOfId(m_currentId.m_nRow) : m_currentRow;
    CSpinButtonCtrl* spin = current ? current->GetInPlaceSpinWnd() : nullptr;
    if (pScrollBar && spin && pScrollBar->GetSafeHwnd() == spin->GetSafeHwnd())
        return;
    // The edit is ended before its row moves.
    EndEditItem(FALSE);
    int pos = m_vScrollPos;
    const int page = GetVertScrollPage();
    switch (nSBCode) {
    case SB_LINEUP: pos -= m_rowHeight; break;
    case SB_LINEDOWN: pos += m_rowHeight; break;
    case SB_PAGEUP: pos -= page; break;
    case SB_PAGEDOWN: pos += page; break;
    case SB_TOP: pos = 0; break;
    // Lies beyond the last position; ScrollVert brings it back to the end.
    case SB_BOTTOM: pos = m_vScrollMax; break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: {
        // The message itself carries only 16 bits of the position, so the full value is asked from
        // the bar.
        SCROLLINFO si{sizeof(si), SIF_TRACKPOS};
        if (m_vertScrollBar.GetSafeHwnd() && m_vertScrollBar.GetScrollInfo(&si, SIF_TRACKPOS))
            pos = si.nTrackPos;
        break;
    }
    // Other codes, such as the end of a scroll, change nothing.
    default: return;
    }
    ScrollVert(pos);
    // Paints at once, so that the rows keep up with a dragged thumb.
    if (GetSafeHwnd())
        UpdateWindow();
}

void CDARAGridCtrl::OnHScroll(UINT nSBCode, UINT, CScrollBar*)
{
    if (m_dragColumn >= 0 || m_resizingColumn || m_dragSelecting)
        return;
    EndEditItem(FALSE);
    int pos = m_hScrollPos;
    // At least 1, so that the arrows still move the view when the row height is 0.
    const int step = std::max(m_rowHeight, 1);
    switch (nSBCode) {
    case SB_LINELEFT: pos -= step; break;
    case SB_LINERIGHT: pos += step; break;
    case SB_PAGELEFT: pos -= m_hScrollPage; break;
    case SB_PAGERIGHT: pos += m_hScrollPage; break;
    case SB_LEFT: pos = 0; break;
    case SB_RIGHT: pos = m_hScrollMax; break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: {
        SCROLLINFO si{sizeof(si), SIF_TRACKPOS};
        if (m_horzScrollBar.GetSafeHwnd() && m_horzScrollBar.GetScrollInfo(&si, SIF_TRACKPOS))
            pos = si.nTrackPos;
        break;
    }
    default: return;
    }
    ScrollHorz(pos);
    if (GetSafeHwnd())
        UpdateWindow();
}

BOOL CDARAGridCtrl::OnMouseWheel(UINT, short zDelta, CPoint)
{
    // The wheel belongs to an open menu, not to the rows under it.
    if (CDARAPopupMenu::GetOpenMenu())
        return TRUE;
    // FALSE tells MFC that the wheel wasn't used here.
    if (m_dragColumn >= 0 || m_resizingColumn || m_dragSelecting || m_vScrollMax <= 0)
        return FALSE;
    // One notch of the wheel is 120 and moves one row; a delta of 240 moves two.
    const int steps = std::abs(zDelta) / WHEEL_DELTA;
    for (int i = 0; i < steps; ++i)
        OnVScroll(zDelta > 0 ? SB_LINEUP : SB_LINEDOWN, 0, nullptr);
    return TRUE;
}

void CDARAGridCtrl::EnsureVisible(CDARAGridRow* pRow, BOOL bExpandParents)
{
    if (!pRow || m_rowHeight == 0)
        return;
    // Opening parents only matters in the plain tree; a sorted or grouped list isn't expanded this
    // way.
    if (bExpandParents && !IsSortingActive() && !IsGrouping()) {
        BOOL changed = FALSE;
        for (CDARAGridRow* p = pRow->m_pParent; p; p = p->m_pParent)
            if (!p->m_bExpanded) {
                p->m_bExpanded = TRUE;
                changed = TRUE;
            }
        // The rows get new places before pRow's rectangle is read below.
        if (changed)
            RecalcLayout();
    }
    CRect rect = pRow->m_rect;
    // A virtual row's place is worked out from its number, in the same way as in RecalcRowRects,
    // so it need not have been laid out before.
    if (m_virtualMode) {
        const int index = pRow->m_nIdRow;
        rect = CRect(m_rectRows.left, m_rectRows.top + index * m_rowHeight - m_vScrollPos - 1, m_rectRows.right,
                     m_rectRows.top + (index + 1) * m_rowHeight - m_vScrollPos - 1);
    }
    // An empty rectangle means that the row isn't shown, so there is no place to scroll to.
    if (rect.IsRectEmpty() && !m_virtualMode)
        return;
    // Rows are placed one pixel above the area's top, so a first row at 49 in an area starting at
    // 50 counts as fully visible.
    if (rect.top < m_rectRows.top - 1)
        ScrollVert(m_vScrollPos + (rect.top - m_rectRows.top));
    else if (rect.bottom > m_rectRows.bottom)
        ScrollVert(m_vScrollPos + (rect.bottom - m_rectRows.bottom));
    // The cell the keys or the mouse move: the selection end's when it has
    // one (Shift extends it past the view), else the current one.
    const CDARAGridItemID& id = !m_singleSel && m_lastSelId.m_nColumn >= 0 ? m_lastSelId : m_currentId;
    CDARAGridRow* idRow = id.m_nColumn >= 0 ? RowOfId(id.m_nRow) : nullptr;
    // Sideways scrolling follows the cell only if it lies in the row asked for.
    CDARAGridItem* item = idRow == pRow ? pRow->GetItem(id.m_nColumn) : nullptr;
    if (item && !item->m_rect.IsRectEmpty()) {
        const CRect& cell = item->m_rect;
        int left = m_rectRows.left;
        // Once the grid is scrolled sideways, the frozen columns cover the left part of the area,
        // so a cell that scrolls has to clear them as well.
        if (m_hScrollPos > 0 && !m_columns.IsColumnFrozen(item->m_nColumn))
            left += m_columns.m_frozenWidth;
        // To the right, the scroll goes no further than brings the cell's left edge to the limit,
        // so the start of a cell too wide for the view stays visible. With an area from 0 to 300
        // and a cell from 250 to 650, it scrolls by 250 and not 350.
        if (cell.left < left - 1)
            ScrollHorz(m_hScrollPos - (left - cell.left));
        else if (cell.right > m_rectRows.right)
            ScrollHorz(m_hScrollPos + std::min(cell.right - m_rectRows.right, cell.left - left));
    }
}

void CDARAGridCtrl::OnSize(UINT nType, int cx, int cy)
{
    CDARAWnd::OnSize(nType, cx, cy);
    // The edit ends before the layout moves the cell that its window lies over.
    EndEditItem(FALSE);
    RecalcLayout();
}
