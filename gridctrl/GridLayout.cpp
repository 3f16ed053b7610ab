// Layout, scrolling and painting of the cell grid.
#include "gridctrl/CellGridCtrl.h"

namespace {

// The off-screen surface of a buffered paint: drawing goes to a bitmap of
// the clip box, copied to the target when the object goes.
class CCellGridMemDC : public CDC {
public:
    explicit CCellGridMemDC(CDC* target) : m_target(target)
    {
        // A printer DC is used directly. This object then merely borrows the target's handles and
        // owns neither a bitmap nor a DC.
        m_bMemDC = !target->IsPrinting();
        if (!m_bMemDC) {
            m_hDC = target->m_hDC;
            m_hAttribDC = target->m_hAttribDC;
            m_bPrinting = TRUE;
            return;
        }
        target->GetClipBox(&m_rect);
        CreateCompatibleDC(target);
        m_bitmap.CreateCompatibleBitmap(target, m_rect.Width(), m_rect.Height());
        m_oldBitmap = SelectObject(&m_bitmap);
        // Shifts the origin so that drawing code can keep using client coordinates. With a clip
        // box starting at (100, 40), a point at (110, 45) lands on bitmap pixel (10, 5).
        SetWindowOrg(m_rect.left, m_rect.top);
        FillSolidRect(m_rect, target->GetBkColor());
    }
    ~CCellGridMemDC() override
    {
        if (m_bMemDC) {
            m_target->BitBlt(m_rect.left, m_rect.top, m_rect.Width(), m_rect.Height(), this, m_rect.left,
                             m_rect.top, SRCCOPY);
            // The bitmap has to leave the DC before both are destroyed; a bitmap still selected
            // into a DC cannot be deleted.
            SelectObject(m_oldBitmap);
            DeleteDC();
        } else {
            // The borrowed handles are dropped so that the CDC destructor does not delete the
            // target's DC.
            m_hDC = m_hAttribDC = nullptr;
        }
    }

private:
    CDC* m_target;
    CRect m_rect;
    CBitmap m_bitmap;
    CBitmap* m_oldBitmap = nullptr;
    BOOL m_bMemDC;
};

}  // namespace

// --- Sizes -----------------------------------------------------------------------

int CCellGridCtrl::GetRowHeight(int row) const
{
    // Gives -1 for a row out of range, so hidden (0) and missing rows both fail the "greater than
    // 0" tests used by painting and the keyboard.
    return row >= 0 && row < m_aRowHeights.GetSize() ? m_aRowHeights[row] : -1;
}

int CCellGridCtrl::GetColumnWidth(int col) const
{
    return col >= 0 && col < m_aColWidths.GetSize() ? m_aColWidths[col] : -1;
}

BOOL CCellGridCtrl::SetRowHeight(int row, int height)
{
    if (row < 0 || row >= m_nRows || height < 0)
        return FALSE;
    // A total of -1 means not yet summed. A known total is corrected by the difference: 1000 with
    // a row going from 20 to 35 becomes 1015. This must come before the array is written, as it
    // needs the old height.
    if (m_nTotalHeight >= 0)
        m_nTotalHeight += height - m_aRowHeights[row];
    m_aRowHeights[row] = height;
    ResetScrollBars();
    return TRUE;
}

BOOL CCellGridCtrl::SetColumnWidth(int col, int width)
{
    if (col < 0 || col >= m_nCols || width < 0)
        return FALSE;
    // Same correction as for rows, and again the old width must still be in the array.
    if (m_nTotalWidth >= 0)
        m_nTotalWidth += width - m_aColWidths[col];
    m_aColWidths[col] = width;
    ResetScrollBars();
    return TRUE;
}

int CCellGridCtrl::GetFixedRowHeight() const
{
    int height = 0;
    for (int i = 0; i < m_nFixedRows; i++)
        height += GetRowHeight(i);
    return height;
}

int CCellGridCtrl::GetFixedColumnWidth() const
{
    int width = 0;
    for (int i = 0; i < m_nFixedCols; i++)
        width += GetColumnWidth(i);
    return width;
}

// Sums all columns, fixed ones included, on first use and keeps the result until the total is set
// negative again. "Virtual" here means the full scrollable extent and has nothing to do with
// virtual mode.
int CCellGridCtrl::GetVirtualWidth() const
{
    if (m_nTotalWidth < 0) {
        int width = 0;
        for (int i = 0; i < m_aColWidths.GetSize(); i++)
            width += m_aColWidths[i];
        m_nTotalWidth = width;
    }
    return m_nTotalWidth;
}

int CCellGridCtrl::GetVirtualHeight() const
{
    if (m_nTotalHeight < 0) {
        int height = 0;
        for (int i = 0; i < m_aRowHeights.GetSize(); i++)
            height += m_aRowHeights[i];
        m_nTotalHeight = height;
    }
    return m_nTotalHeight;
}

// --- Geometry ----------------------------------------------------------------------

CCellGridCellPos CCellGridCtrl::GetTopLeftScrollCell(BOOL recompute)
{
    // The cached cell holds until the position or the sizes change; SetScrollPos32 and
    // ResetScrollBars discard it by storing an invalid position.
    if (m_cellTopLeft.row >= 0 && m_cellTopLeft.col >= 0 && !recompute)
        return m_cellTopLeft;
    const int hpos = GetScrollPos32(SB_HORZ, FALSE);
    const int vpos = GetScrollPos32(SB_VERT, FALSE);
    int col = m_nFixedCols, right = 0;
    // Walks the widths until they cover the scroll position, so a partly passed column counts as
    // scrolled out. With non-fixed widths of 50 and a position of 60 the sum goes 50, 100, and the
    // third non-fixed column is the first shown. The last column is the limit, so the result stays
    // inside the grid.
    while (right < hpos && col < m_nCols - 1)
        right += GetColumnWidth(col++);
    int row = m_nFixedRows, bottom = 0;
    while (bottom < vpos && row < m_nRows - 1)
        bottom += GetRowHeight(row++);
    m_cellTopLeft = CCellGridCellPos(row, col);
    return m_cellTopLeft;
}

// Returns the scrolled cells in view, leaving out the fixed ones. The optional rectangle, however,
// starts at (0, 0) and so includes the fixed rows and columns; EraseBkgnd relies on that to find
// the area beyond the cells.
CCellGridCellRange CCellGridCtrl::GetVisibleScrollRange(LPRECT rect, BOOL recompute)
{
    CRect client;
    GetClientRect(client);
    CCellGridCellPos topLeft = GetTopLeftScrollCell(recompute);

    int bottom = GetFixedRowHeight();
    int row = topLeft.row;
    for (; row < m_nRows; row++) {
        bottom += GetRowHeight(row);
        // Stops at the row that reaches the client edge, so a partly shown last row belongs to the
        // range.
        if (bottom >= client.bottom) {
            bottom = client.bottom;
            break;
        }
    }
    int right = GetFixedColumnWidth();
    int col = topLeft.col;
    for (; col < m_nCols; col++) {
        right += GetColumnWidth(col);
        if (right >= client.right) {
            right = client.right;
            break;
        }
    }
    if (rect)
        ::SetRect(rect, 0, 0, right, bottom);
    // A loop that ran out of cells leaves its index one past the end, hence the limit to the last
    // row and column.
    return CCellGridCellRange(topLeft.row, topLeft.col, (std::min)(row, m_nRows - 1), (std::min)(col, m_nCols - 1));
}

CCellGridCellPos CCellGridCtrl::GetCellFromPt(CPoint point, BOOL allowFixed)
{
    CCellGridCellPos topLeft = GetTopLeftScrollCell(FALSE);
    if (!allowFixed && !topLeft.IsValid())
        return CCellGridCellPos();

    const int fixedWidth = GetFixedColumnWidth();
    const int fixedHeight = GetFixedRowHeight();
    CCellGridCellPos cell;

    // Column and row are found separately, and either may be -1, so callers must check both parts.
    // With allowFixed off, a point over the fixed area gives -1 on that axis.
    if (point.x < 0) {
        cell.col = -1;
    } else if (allowFixed && point.x < fixedWidth) {
        int x = 0, col = 0;
        for (; col < m_nFixedCols; col++) {
            x += GetColumnWidth(col);
            if (x > point.x)
                break;
        }
        cell.col = col < m_nFixedCols ? col : -1;
    } else if (point.x < fixedWidth || topLeft.col >= m_nCols) {
        cell.col = -1;
    } else {
        // Adds widths until the sum passes the point. With 30 pixels of fixed columns and a first
        // shown column 50 wide, x = 79 hits that column and x = 80 the next. A hidden column adds
        // nothing and so is never hit.
        int x = fixedWidth, col = topLeft.col;
        for (; col < m_nCols; col++) {
            x += GetColumnWidth(col);
            if (x > point.x)
                break;
        }
        cell.col = col < m_nCols ? col : -1;
    }

    if (point.y < 0) {
        cell.row = -1;
    } else if (allowFixed && point.y < fixedHeight) {
        int y = 0, row = 0;
        for (; row < m_nFixedRows; row++) {
            y += GetRowHeight(row);
            if (y > point.y)
                break;
        }
        cell.row = row < m_nFixedRows ? row : -1;
    } else if (point.y < fixedHeight || topLeft.row >= m_nRows) {
        cell.row = -1;
    } else {
        int y = fixedHeight, row = topLeft.row;
        for (; row < m_nRows; row++) {
            y += GetRowHeight(row);
            if (y > point.y)
                break;
        }
        cell.row = row < m_nRows ? row : -1;
    }
    return cell;
}

BOOL CCellGridCtrl::GetCellOrigin(int row, int col, LPPOINT origin)
{
    if (!IsValidCell(row, col) || !origin)
        return FALSE;
    CCellGridCellPos topLeft;
    // The top-left cell matters only if at least one axis is scrolled; for a cell fixed in both it
    // is left invalid and goes unused.
    if (row >= m_nFixedRows || col >= m_nFixedCols)
        topLeft = GetTopLeftScrollCell(FALSE);
    // A cell scrolled off to the left or top has no origin. One beyond the right or bottom edge
    // still gets one, so success does not mean the cell is in view.
    if ((row >= m_nFixedRows && row < topLeft.row) || (col >= m_nFixedCols && col < topLeft.col))
        return FALSE;

    int x = 0;
    if (col < m_nFixedCols) {
        for (int i = 0; i < col; i++)
            x += GetColumnWidth(i);
    } else {
        for (int i = 0; i < m_nFixedCols; i++)
            x += GetColumnWidth(i);
        // Continues from the first shown column, not from the first non-fixed one, because the
        // columns between them are scrolled out.
        for (int i = topLeft.col; i < col; i++)
            x += GetColumnWidth(i);
    }
    int y = 0;
    if (row < m_nFixedRows) {
        for (int i = 0; i < row; i++)
            y += GetRowHeight(i);
    } else {
        for (int i = 0; i < m_nFixedRows; i++)
            y += GetRowHeight(i);
        for (int i = topLeft.row; i < row; i++)
            y += GetRowHeight(i);
    }
    origin->x = x;
    origin->y = y;
    return TRUE;
}

BOOL CCellGridCtrl::GetCellRect(int row, int col, LPRECT rect)
{
    CPoint origin;
    if (!rect || !GetCellOrigin(row, col, &origin))
        return FALSE;
    rect->left = origin.x;
    rect->top = origin.y;
    // Right and bottom are the cell's last pixels, not one past them as Windows rectangles usually
    // have it. A cell at x = 30 that is 50 wide has right = 79; InvalidateCellRect adds the
    // missing pixel back.
    rect->right = origin.x + GetColumnWidth(col) - 1;
    rect->bottom = origin.y + GetRowHeight(row) - 1;
    return TRUE;
}

CPoint CCellGridCtrl::GetPointInCell(int row, int col, CPoint point)
{
    CPoint origin;
    if (!GetCellOrigin(row, col, &origin))
        return CPoint(0, 0);
    return CPoint(point.x - origin.x, point.y - origin.y);
}

// True as soon as the cell's left and top edges lie inside the client area, so a partly covered
// cell counts as visible. EnsureVisible is the one that brings in the rest.
BOOL CCellGridCtrl::IsCellVisible(int row, int col)
{
    if (!::IsWindow(m_hWnd) || !IsValidCell(row, col))
        return FALSE;
    CCellGridCellPos topLeft = GetTopLeftScrollCell(FALSE);
    if ((row >= m_nFixedRows && row < topLeft.row) || (col >= m_nFixedCols && col < topLeft.col))
        return FALSE;
    CRect client;
    GetClientRect(client);
    if (col < m_nFixedCols) {
        int x = 0;
        // The edge is tested before the cell's own width is added, so the last test is on where
        // the cell itself begins.
        for (int i = 0; i <= col; i++) {
            if (x >= client.right)
                return FALSE;
            x += GetColumnWidth(i);
        }
    } else {
        int x = GetFixedColumnWidth();
        for (int i = topLeft.col; i <= col; i++) {
            if (x >= client.right)
                return FALSE;
            x += GetColumnWidth(i);
        }
    }
    if (row < m_nFixedRows) {
        int y = 0;
        for (int i = 0; i <= row; i++) {
            if (y >= client.bottom)
                return FALSE;
            y += GetRowHeight(i);
        }
    } else {
        int y = GetFixedRowHeight();
        for (int i = topLeft.row; i <= row; i++) {
            if (y >= client.bottom)
                return FALSE;
            y += GetRowHeight(i);
        }
    }
    return TRUE;
}

void CCellGridCtrl::EnsureVisible(int row, int col)
{
    if (!m_bRedrawOn)
        return;
    // Scrolling ends an edit in progress, which can move the focus, so the window that had it gets
    // it back on the way out.
    HWND focus = ::GetFocus();
    CCellGridCellRange visible = GetVisibleScrollRange(nullptr, FALSE);
    // Sends one line scroll for each shown column between the view and the cell: with columns 1 to
    // 4 in view and column 7 wanted, that is three steps right. Hidden columns are left out
    // because a line scroll passes over them by itself. At most one of the two column loops runs.
    for (int c = visible.maxCol + 1; c <= col; c++)
        if (GetColumnWidth(c) > 0)
            SendMessage(WM_HSCROLL, SB_LINERIGHT, 0);
    for (int c = visible.minCol - 1; c >= col; c--)
        if (GetColumnWidth(c) > 0)
            SendMessage(WM_HSCROLL, SB_LINELEFT, 0);
    for (int r = visible.maxRow + 1; r <= row; r++)
        if (GetRowHeight(r) > 0)
            SendMessage(WM_VSCROLL, SB_LINEDOWN, 0);
    for (int r = visible.minRow - 1; r >= row; r--)
        if (GetRowHeight(r) > 0)
            SendMessage(WM_VSCROLL, SB_LINEUP, 0);

    CRect client;
    GetClientRect(client);
    CRect rect;
    // Partly shown cells at the right and bottom edges are scrolled in. A line
    // scroll that no longer moves the position (at the limit, or only hidden
    // columns left) ends the loop, which would otherwise never end.
    for (;;) {
        // The cell may have been scrolled past the left or top edge by now, and then there is no
        // rectangle to work with.
        if (!GetCellRect(row, col, rect)) {
            ::SetFocus(focus);
            return;
        }
        if (rect.right <= client.right)
            break;
        // A cell already next to the fixed columns is wider than the view; another step would push
        // its start out of sight.
        if (rect.left <= GetFixedColumnWidth() || !(m_nShownBars & 0x1))
            break;
        int before = GetScrollPos32(SB_HORZ, FALSE);
        SendMessage(WM_HSCROLL, SB_LINERIGHT, 0);
        if (GetScrollPos32(SB_HORZ, FALSE) == before)
            break;
    }
    for (;;) {
        if (!GetCellRect(row, col, rect)) {
            ::SetFocus(focus);
            return;
        }
        if (rect.bottom <= client.bottom)
            break;
        if (rect.top <= GetFixedRowHeight() || !(m_nShownBars & 0x2))
            break;
        int before = GetScrollPos32(SB_VERT, FALSE);
        SendMessage(WM_VSCROLL, SB_LINEDOWN, 0);
        if (GetScrollPos32(SB_VERT, FALSE) == before)
            break;
    }
    ::SetFocus(focus);
}

// --- Scroll bars ---------------------------------------------------------------------

void CCellGridCtrl::ResetScrollBars()
{
    // Dropped before the early returns, since row and column sizes may have changed even when the
    // bars cannot be updated now.
    m_cellTopLeft = CCellGridCellPos();
    if (!m_bRedrawOn || !::IsWindow(m_hWnd))
        return;
    CRect rect;
    GetClientRect(rect);
    if (rect.Width() <= 0 || rect.Height() <= 0)
        return;
    // The client area excludes bars already shown. Their size is added back so that the decision
    // starts from the space there would be without any bars.
    if (m_nShownBars & 0x2)
        rect.right += ::GetSystemMetrics(SM_CXVSCROLL) + ::GetSystemMetrics(SM_CXBORDER);
    if (m_nShownBars & 0x1)
        rect.bottom += ::GetSystemMetrics(SM_CYHSCROLL) + ::GetSystemMetrics(SM_CYBORDER);

    const int fixedWidth = GetFixedColumnWidth();
    const int fixedHeight = GetFixedRowHeight();
    if (rect.Width() - fixedWidth <= 0 || rect.Height() - fixedHeight <= 0) {
        ShowScrollBar(SB_BOTH, FALSE);
        return;
    }

    const int virtualHeight = GetVirtualHeight() - fixedHeight;
    const int virtualWidth = GetVirtualWidth() - fixedWidth;
    CRect available = rect;
    // Each bar takes space from the other axis, so the order matters. Take 300 by 200 pixels, 50
    // by 20 of them fixed, scrolled content of 240 by 400 and bars 17 thick. The height 180 is
    // less than 400, so the width shrinks to 283, leaving 233 for the 240 of content, and a
    // horizontal bar is needed too, though 250 would have been enough.
    if (rect.Height() - fixedHeight < virtualHeight)
        available.right -= ::GetSystemMetrics(SM_CXVSCROLL);
    if (available.Width() - fixedWidth < virtualWidth)
        available.bottom -= ::GetSystemMetrics(SM_CYHSCROLL);

    if (available.Height() - fixedHeight < virtualHeight) {
        EnableScrollBars(SB_VERT, TRUE);
        // The range includes both ends, so content 400 high runs from 0 to 399. A limit of 0
        // stands for no scrolling on this axis, and ScrollAxis then finds nothing to do for line,
        // page and end requests.
        m_nVScrollLimit = virtualHeight - 1;
    } else {
        EnableScrollBars(SB_VERT, FALSE);
        m_nVScrollLimit = 0;
    }
    if (available.Width() - fixedWidth < virtualWidth) {
        EnableScrollBars(SB_HORZ, TRUE);
        m_nHScrollLimit = virtualWidth - 1;
    } else {
        EnableScrollBars(SB_HORZ, FALSE);
        m_nHScrollLimit = 0;
    }

    SCROLLINFO si{};
    si.cbSize = sizeof(si);
    si.fMask = SIF_RANGE | SIF_PAGE;
    si.nMin = 0;
    si.nMax = m_nHScrollLimit;
    // With a page size set, Windows stops the position at nMax - nPage + 1. For a limit of 399 and
    // a page of 163 that is 237, where the last row just touches the bottom. m_nHScrollLimit and
    // m_nVScrollLimit are therefore larger than any position reached.
    si.nPage = m_nHScrollLimit > 0 ? static_cast<UINT>(available.Width() - fixedWidth) : 0;
    SetScrollInfo(SB_HORZ, &si, TRUE);
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_DISABLENOSCROLL;
    si.nMax = m_nVScrollLimit;
    si.nPage = m_nVScrollLimit > 0 ? static_cast<UINT>(available.Height() - fixedHeight) : 0;
    SetScrollInfo(SB_VERT, &si, TRUE);
}

void CCellGridCtrl::EnableScrollBars(int bar, BOOL show)
{
    if (bar == SB_HORZ || bar == SB_BOTH) {
        BOOL shown = (m_nShownBars & 0x1) != 0;
        // Acts only on a real change; the comparison with FALSE turns any non-zero BOOL into a
        // plain true first.
        if (shown != (show != FALSE)) {
            // The bit is stored before ShowScrollBar, which resizes the client area and can send
            // WM_SIZE before it returns. A nested layout pass then already sees the new state.
            m_nShownBars = show ? (m_nShownBars | 0x1) : (m_nShownBars & ~0x1u);
            ShowScrollBar(SB_HORZ, show);
        }
    }
    if (bar == SB_VERT || bar == SB_BOTH) {
        BOOL shown = (m_nShownBars & 0x2) != 0;
        if (shown != (show != FALSE)) {
            m_nShownBars = show ? (m_nShownBars | 0x2) : (m_nShownBars & ~0x2u);
            ShowScrollBar(SB_VERT, show);
        }
    }
}

// Reads the full 32-bit position, which the 16 bits in a scroll message could not hold for a tall
// grid. trackPos asks for the thumb while it is being dragged.
int CCellGridCtrl::GetScrollPos32(int bar, BOOL trackPos)
{
    if (!::IsWindow(m_hWnd))
        return 0;
    SCROLLINFO si{};
    si.cbSize = sizeof(si);
    si.fMask = trackPos ? SIF_TRACKPOS : SIF_POS;
    if (!::GetScrollInfo(m_hWnd, bar, &si))
        return 0;
    return trackPos ? si.nTrackPos : si.nPos;
}

int CCellGridCtrl::SetScrollPos32(int bar, int pos, BOOL redraw)
{
    // The cached top-left cell belongs to the old position and must go before anyone asks for it
    // again.
    m_cellTopLeft = CCellGridCellPos();
    if (!::IsWindow(m_hWnd))
        return 0;
    SCROLLINFO si{};
    si.cbSize = sizeof(si);
    si.fMask = SIF_POS;
    si.nPos = pos;
    return ::SetScrollInfo(m_hWnd, bar, &si, redraw);
}

void CCellGridCtrl::OnHScroll(UINT code, UINT, CScrollBar*)
{
    ScrollAxis(SB_HORZ, code);
}

void CCellGridCtrl::OnVScroll(UINT code, UINT, CScrollBar*)
{
    ScrollAxis(SB_VERT, code);
}

// One scroll bar's request. The horizontal codes share the vertical ones' values
// (SB_LINERIGHT is SB_LINEDOWN, SB_RIGHT is SB_BOTTOM, ...), so one switch serves both axes.
void CCellGridCtrl::ScrollAxis(int bar, UINT code)
{
    // The editor window was placed over its cell and would not follow the scroll, so the edit ends
    // before anything moves.
    EndEditing();
    m_tip.Hide();
    const bool horz = bar == SB_HORZ;
    const int pos = GetScrollPos32(bar, FALSE);
    const int limit = horz ? m_nHScrollLimit : m_nVScrollLimit;
    const int count = horz ? m_nCols : m_nRows;
    const int fixedCount = horz ? m_nFixedCols : m_nFixedRows;
    auto extentOf = [this, horz](int index) { return horz ? GetColumnWidth(index) : GetRowHeight(index); };
    CCellGridCellPos topLeft = GetTopLeftScrollCell(FALSE);
    const int first = horz ? topLeft.col : topLeft.row;
    CRect client;
    GetClientRect(client);
    const int fixedExtent = horz ? GetFixedColumnWidth() : GetFixedRowHeight();
    const int page = (horz ? client.Width() : client.Height()) - fixedExtent;
    // The fixed strip along the scrolling axis does not move and is left out of the repaint. The
    // other one stays in: a horizontal scroll must also redraw the column headings above the
    // cells.
    CRect area = client;
    (horz ? area.left : area.top) = fixedExtent;
    BOOL invalidate = FALSE, whole = FALSE;

    switch (code) {
    case SB_LINEDOWN:
        if (pos < limit) {
            // Hidden cells at the front have no extent, so the step takes the size of the next
            // shown one. With widths 40, 0 and 60 and a position of 40, the first cell is the
            // hidden one and the step goes to 100, not to 40 again.
            int index = first;
            while (index < count - 1 && extentOf(index) == 0)
                index++;
            SetScrollPos32(bar, pos + extentOf(index), TRUE);
            // Being below the limit does not prove that the bar moved, because Windows holds the
            // position a page short of it. The actual position is compared to avoid a needless
            // repaint.
            invalidate = GetScrollPos32(bar, FALSE) != pos || GetTopLeftScrollCell(FALSE) != topLeft;
        }
        break;
    case SB_LINEUP:
        // Steps back by the size of the nearest shown cell before the first one. In the example
        // with widths 40, 0 and 60, a position of 40 goes back to 0.
        if (pos > 0 && first > fixedCount) {
            int index = first - 1;
            while (index > fixedCount && extentOf(index) == 0)
                index--;
            SetScrollPos32(bar, (std::max)(0, pos - extentOf(index)), TRUE);
            invalidate = TRUE;
        }
        break;
    case SB_PAGEDOWN:
        if (pos < limit) {
            SetScrollPos32(bar, (std::min)(limit, pos + page), TRUE);
            invalidate = TRUE;
        }
        break;
    case SB_PAGEUP:
        if (pos > 0) {
            SetScrollPos32(bar, (std::max)(0, pos - page), TRUE);
            invalidate = TRUE;
        }
        break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
        // The tracked position is asked from the bar itself, since OnHScroll and OnVScroll drop
        // the shortened one from the message.
        SetScrollPos32(bar, GetScrollPos32(bar, TRUE), TRUE);
        m_cellTopLeft = CCellGridCellPos();
        invalidate = GetScrollPos32(bar, FALSE) != pos || GetTopLeftScrollCell(FALSE) != topLeft;
        break;
    case SB_TOP:
        if (pos > 0) {
            SetScrollPos32(bar, 0, TRUE);
            whole = TRUE;
        }
        break;
    case SB_BOTTOM:
        if (pos < limit) {
            SetScrollPos32(bar, limit, TRUE);
            whole = TRUE;
        }
        break;
    default:
        break;
    }
    if (whole)
        InvalidateGrid();
    else if (invalidate && m_bRedrawOn)
        InvalidateRect(area);
}

void CCellGridCtrl::OnSize(UINT type, int cx, int cy)
{
    // Showing or hiding a bar during ResetScrollBars sends another WM_SIZE; the flag keeps that
    // nested call from starting the layout again.
    if (m_bInSize || !::IsWindow(m_hWnd))
        return;
    m_bInSize = TRUE;
    // Registration needs an existing window, so it waits for the first size message that has one
    // and is then not repeated.
    if (!m_bDropRegistered) {
        m_bDropRegistered = TRUE;
        m_dropTarget.Register(this);
    }
    EndEditing();
    CWnd::OnSize(type, cx, cy);
    ResetScrollBars();
    m_bInSize = FALSE;
}

BOOL CCellGridCtrl::OnMouseWheel(UINT flags, short delta, CPoint point)
{
    // -1 is the Windows setting for scrolling a page per notch. A positive delta means the wheel
    // turned away from the user, which scrolls up; only one of the two loops runs, as n or -n is
    // negative or zero.
    if (m_nWheelLines == -1) {
        int n = delta / WHEEL_DELTA;
        for (int i = 0; i < n; i++)
            PostMessage(WM_VSCROLL, SB_PAGEUP, 0);
        for (int i = 0; i < -n; i++)
            PostMessage(WM_VSCROLL, SB_PAGEDOWN, 0);
    } else {
        // Multiplying before dividing keeps part notches useful: at 3 lines per notch, a delta of
        // 120 gives 3 steps and a delta of 40 gives 1, where dividing first would give 0.
        int n = delta * m_nWheelLines / WHEEL_DELTA;
        for (int i = 0; i < n; i++)
            PostMessage(WM_VSCROLL, SB_LINEUP, 0);
        for (int i = 0; i < -n; i++)
            PostMessage(WM_VSCROLL, SB_LINEDOWN, 0);
    }
    return CWnd::OnMouseWheel(flags, delta, point);
}

// --- Painting ----------------------------------------------------------------------------

BOOL CCellGridCtrl::OnEraseBkgnd(CDC*)
{
    // Claims the background as erased so that Windows does not paint it separately, which would
    // flicker. OnDraw fills it through EraseBkgnd instead.
    return TRUE;
}

void CCellGridCtrl::OnPaint()
{
    CPaintDC dc(this);
    if (m_bBuffered) {
        // The finished picture reaches the window in the destructor, so memDC has to go out of
        // scope while dc still exists.
        CCellGridMemDC memDC(&dc);
        OnDraw(&memDC);
    } else {
        OnDraw(&dc);
    }
}

void CCellGridCtrl::EraseBkgnd(CDC* dc)
{
    CRect clip, visible;
    dc->GetClipBox(clip);
    GetVisibleScrollRange(visible, FALSE);
    const int fixedWidth = GetFixedColumnWidth();
    const int fixedHeight = GetFixedRowHeight();

    CBrush corner, fixedCol, fixedRow, normal, outer;
    corner.CreateSolidBrush(m_defCornerCell.GetBackClr());
    fixedCol.CreateSolidBrush(m_defFixedColCell.GetBackClr());
    fixedRow.CreateSolidBrush(m_defFixedRowCell.GetBackClr());
    normal.CreateSolidBrush(m_defCell.GetBackClr());
    outer.CreateSolidBrush(m_crOuterBack);

    if (clip.left < fixedWidth && clip.top < fixedHeight)
        dc->FillRect(CRect(clip.left, clip.top, fixedWidth, fixedHeight), &corner);
    if (clip.left < fixedWidth && clip.top < visible.bottom)
        dc->FillRect(CRect(clip.left, clip.top, fixedWidth, visible.bottom), &fixedCol);
    if (clip.top < fixedHeight && clip.right > fixedWidth && clip.left < visible.right)
        dc->FillRect(CRect(fixedWidth - 1, clip.top, visible.right, fixedHeight), &fixedRow);
    CRect cells;
    // Only the part that is both damaged and covered by cells gets the cell colour, cut back at
    // the left and top to stay off the fixed cells.
    if (cells.IntersectRect(clip, visible)) {
        cells.left = (std::max)(cells.left, static_cast<LONG>(fixedWidth));
        cells.top = (std::max)(cells.top, static_cast<LONG>(fixedHeight));
        if (cells.left < cells.right && cells.top < cells.bottom)
            dc->FillRect(cells, &normal);
    }
    // The area beyond the last cells is filled in two pieces: the strip on the right over the full
    // clip height, then the strip below up to visible.right, so they do not overlap.
    if (visible.right < clip.right)
        dc->FillRect(CRect(visible.right, clip.top, clip.right, clip.bottom), &outer);
    if (visible.bottom < clip.bottom && clip.left < visible.right)
        dc->FillRect(CRect(clip.left, visible.bottom, visible.right, clip.bottom), &outer);
}

void CCellGridCtrl::OnDraw(CDC* dc)
{
    CRect clip;
    if (!m_bRedrawOn || dc->GetClipBox(clip) == ERROR)
        return;
    EraseBkgnd(dc);

    const int fixedWidth = GetFixedColumnWidth();
    const int fixedHeight = GetFixedRowHeight();
    CCellGridCellPos topLeft = GetTopLeftScrollCell(FALSE);
    CRect visibleRect;
    CCellGridCellRange visible = GetVisibleScrollRange(visibleRect, FALSE);
    // Tells the owner of a virtual grid which scrolled cells are about to be requested, so it can
    // fetch them together. The hint with -1 at the end of the method closes the request.
    if (m_bVirtual)
        SendRangeHint(visible);

    // Fetch and draw belong together for each cell, because in virtual mode the next GetCell
    // reuses the same object.
    auto drawCell = [&](int row, int col, const CRect& rect) {
        CCellGridCellBase* cell = GetCell(row, col);
        if (cell) {
            cell->SetCoords(row, col);
            cell->Draw(dc, row, col, rect, FALSE);
        }
    };

    // The fixed corner.
    CRect rect;
    // Starting at -1 makes the first top edge 0. Rows 20 high then cover pixels 0 to 19, 20 to 39
    // and so on; hidden rows are skipped without moving the edge.
    rect.bottom = -1;
    for (int row = 0; row < m_nFixedRows; row++) {
        if (GetRowHeight(row) <= 0)
            continue;
        rect.top = rect.bottom + 1;
        rect.bottom = rect.top + GetRowHeight(row) - 1;
        rect.right = -1;
        for (int col = 0; col < m_nFixedCols; col++) {
            if (GetColumnWidth(col) <= 0)
                continue;
            rect.left = rect.right + 1;
            rect.right = rect.left + GetColumnWidth(col) - 1;
            drawCell(row, col, rect);
        }
    }

    // Fixed columns of the visible rows.
    rect.bottom = fixedHeight - 1;
    // The range test on 0 skips an empty range, whose row is -1.
    for (int row = visible.minRow; row >= 0 && row <= visible.maxRow; row++) {
        if (GetRowHeight(row) <= 0)
            continue;
        rect.top = rect.bottom + 1;
        rect.bottom = rect.top + GetRowHeight(row) - 1;
        if (rect.top > clip.bottom)
            break;
        // Rows above the clip box are skipped only after the rectangle has advanced, because each
        // row's top is taken from the bottom of the one before. Rows below it end the loop, as the
        // later ones lie lower still.
        if (rect.bottom < clip.top)
            continue;
        rect.right = -1;
        for (int col = 0; col < m_nFixedCols; col++) {
            if (GetColumnWidth(col) <= 0)
                continue;
            rect.left = rect.right + 1;
            rect.right = rect.left + GetColumnWidth(col) - 1;
            if (rect.left > clip.right)
                break;
            if (rect.right < clip.left)
                continue;
            drawCell(row, col, rect);
        }
    }

    // Fixed rows of the visible columns.
    rect.bottom = -1;
    for (int row = 0; row < m_nFixedRows; row++) {
        if (GetRowHeight(row) <= 0)
            continue;
        rect.top = rect.bottom + 1;
        rect.bottom = rect.top + GetRowHeight(row) - 1;
        if (rect.top > clip.bottom)
            break;
        if (rect.bottom < clip.top)
            continue;
        // Set back for each row, so that the first scrolled column begins right at fixedWidth.
        rect.right = fixedWidth - 1;
        for (int col = visible.minCol; col >= 0 && col <= visible.maxCol; col++) {
            if (GetColumnWidth(col) <= 0)
                continue;
            rect.left = rect.right + 1;
            rect.right = rect.left + GetColumnWidth(col) - 1;
            if (rect.left > clip.right)
                break;
            if (rect.right < clip.left)
                continue;
            drawCell(row, col, rect);
        }
    }

    // The visible non-fixed cells.
    rect.bottom = fixedHeight - 1;
    for (int row = visible.minRow; row >= 0 && row <= visible.maxRow; row++) {
        if (GetRowHeight(row) <= 0)
            continue;
        rect.top = rect.bottom + 1;
        rect.bottom = rect.top + GetRowHeight(row) - 1;
        if (rect.top > clip.bottom)
            break;
        if (rect.bottom < clip.top)
            continue;
        rect.right = fixedWidth - 1;
        for (int col = visible.minCol; col >= 0 && col <= visible.maxCol; col++) {
            if (GetColumnWidth(col) <= 0)
                continue;
            rect.left = rect.right + 1;
            rect.right = rect.left + GetColumnWidth(col) - 1;
            if (rect.left > clip.right)
                break;
            if (rect.right < clip.left)
                continue;
            drawCell(row, col, rect);
        }
    }

    // Grid lines of the scroll area.
    CPen pen;
    // Lines come after the cells, which would otherwise paint over them.
    pen.CreatePen(PS_SOLID, 0, m_crGridLine);
    dc->SelectObject(&pen);
    if (m_nLineMode == GridLinesBoth || m_nLineMode == GridLinesVert) {
        int x = fixedWidth;
        for (int col = visible.minCol; col >= 0 && col <= visible.maxCol; col++) {
            if (GetColumnWidth(col) <= 0)
                continue;
            x += GetColumnWidth(col);
            // The line lies on the last pixel of the column. With 30 pixels of fixed columns and a
            // first column 50 wide it is at x = 79, the same pixel that GetCellRect reports as
            // right and RedrawCell draws on.
            dc->MoveTo(x - 1, fixedHeight);
            dc->LineTo(x - 1, visibleRect.bottom);
        }
    }
    if (m_nLineMode == GridLinesBoth || m_nLineMode == GridLinesHorz) {
        int y = fixedHeight;
        for (int row = visible.minRow; row >= 0 && row <= visible.maxRow; row++) {
            if (GetRowHeight(row) <= 0)
                continue;
            y += GetRowHeight(row);
            dc->MoveTo(fixedWidth, y - 1);
            dc->LineTo(visibleRect.right, y - 1);
        }
    }
    // Takes the pen out of the DC before the local CPen is destroyed.
    dc->SelectStockObject(NULL_PEN);
    if (m_bVirtual)
        SendRangeHint(CCellGridCellRange(-1, -1, -1, -1));
    (void)topLeft;
}

// Draws one cell at once instead of waiting for WM_PAINT. A caller's DC is used if given;
// otherwise a client DC is created here and deleted at the end. FALSE also means that redrawing is
// off or the cell is out of view.
BOOL CCellGridCtrl::RedrawCell(int row, int col, CDC* dc)
{
    if (!m_bRedrawOn || !::IsWindow(m_hWnd) || !IsCellVisible(row, col))
        return FALSE;
    CRect rect;
    if (!GetCellRect(row, col, rect))
        return FALSE;
    CClientDC* own = nullptr;
    if (!dc) {
        own = new CClientDC(this);
        if (!own->GetSafeHdc()) {
            delete own;
            // Without a DC the cell is left to the next paint, which still counts as success.
            InvalidateRect(rect, TRUE);
            return TRUE;
        }
        dc = own;
    }
    BOOL result = TRUE;
    CCellGridCellBase* cell = GetCell(row, col);
    // Drawing the cell also covers its last pixel row and column, where the grid lines run, so
    // they are drawn again. Fixed cells get no such lines, just as in OnDraw.
    if (row >= m_nFixedRows && col >= m_nFixedCols) {
        if (cell)
            result = cell->Draw(dc, row, col, rect, TRUE);
        CPen pen;
        pen.CreatePen(PS_SOLID, 0, m_crGridLine);
        CPen* old = dc->SelectObject(&pen);
        if (m_nLineMode == GridLinesBoth || m_nLineMode == GridLinesHorz) {
            dc->MoveTo(rect.left, rect.bottom);
            // LineTo leaves out its end point, so one more pixel is needed to reach the corner.
            dc->LineTo(rect.right + 1, rect.bottom);
        }
        if (m_nLineMode == GridLinesBoth || m_nLineMode == GridLinesVert) {
            dc->MoveTo(rect.right, rect.top);
            dc->LineTo(rect.right, rect.bottom + 1);
        }
        dc->SelectObject(old);
    } else if (cell) {
        result = cell->Draw(dc, row, col, rect, TRUE);
    }
    delete own;
    return result;
}

BOOL CCellGridCtrl::InvalidateCellRect(int row, int col)
{
    if (!::IsWindow(m_hWnd) || !m_bRedrawOn || !IsValidCell(row, col) || !IsCellVisible(row, col))
        return FALSE;
    CRect rect;
    if (!GetCellRect(row, col, rect))
        return FALSE;
    // Turns the last-pixel edges from GetCellRect into the exclusive ones that InvalidateRect
    // expects; otherwise the grid line pixels would stay stale.
    rect.right++;
    rect.bottom++;
    InvalidateRect(rect, TRUE);
    return TRUE;
}

void CCellGridCtrl::Refresh()
{
    InvalidateGrid();
}

// Sets the column to the widest extent its cells report. A hidden column is refused, so fitting
// all columns does not bring it back into view.
BOOL CCellGridCtrl::AutoSizeColumn(int col, int style, BOOL resetScroll)
{
    if (col < 0 || col >= m_nCols || GetColumnWidth(col) <= 0)
        return FALSE;
    if (style == 0)
        style = m_nColAutoSizeStyle;
    CClientDC dc(this);
    if (!dc.GetSafeHdc())
        return FALSE;
    // The style picks the rows to measure. With 2 fixed rows out of 10, the header flag alone
    // gives 0 to 1, the data flag alone 2 to 9, and both 0 to 9.
    const int first = (style & AutoSizeHeader) ? 0 : m_nFixedRows;
    const int last = (style & AutoSizeData) ? m_nRows - 1 : m_nFixedRows - 1;
    // A virtual grid requests each measured cell from its owner, so the owner is told beforehand
    // which column is coming.
    if (m_bVirtual)
        SendRangeHint(CCellGridCellRange(first, col, last, col));
    int width = 0;
    for (int row = first; row <= last; row++) {
        CCellGridCellBase* cell = GetCell(row, col);
        if (cell)
            width = (std::max)(width, static_cast<int>(cell->GetCellExtent(&dc).cx));
    }
    if (m_bVirtual)
        SendRangeHint(CCellGridCellRange(-1, -1, -1, -1));
    // Written directly, without the running correction that SetColumnWidth makes to the cached
    // total, so SizesChanged has to follow.
    m_aColWidths[col] = width;
    SizesChanged();
    if (resetScroll)
        ResetScrollBars();
    return TRUE;
}

// Sets the row to its tallest cell. Unlike AutoSizeColumn it accepts a hidden row, which then
// appears at the measured height.
BOOL CCellGridCtrl::AutoSizeRow(int row, BOOL resetScroll)
{
    if (row < 0 || row >= m_nRows)
        return FALSE;
    CClientDC dc(this);
    if (!dc.GetSafeHdc())
        return FALSE;
    if (m_bVirtual)
        SendRangeHint(CCellGridCellRange(row, 0, row, m_nCols - 1));
    int height = 0;
    for (int col = 0; col < m_nCols; col++) {
        CCellGridCellBase* cell = GetCell(row, col);
        if (cell)
            height = (std::max)(height, static_cast<int>(cell->GetCellExtent(&dc).cy));
    }
    if (m_bVirtual)
        SendRangeHint(CCellGridCellRange(-1, -1, -1, -1));
    m_aRowHeights[row] = height;
    SizesChanged();
    // A caller that sizes many rows can pass FALSE and reset the bars once at the end.
    if (resetScroll)
        ResetScrollBars();
    return TRUE;
}

// Makes a picture of the focus cell for dragging. The caller owns the returned list and must
// delete it; null means there is no window, no DC or no rectangle for the focus cell.
CImageList* CCellGridCtrl::CreateDragImage(LPPOINT hotSpot)
{
    if (!::IsWindow(m_hWnd))
        return nullptr;
    CClientDC dc(this);
    CRect rect;
    if (!dc.GetSafeHdc() || !GetCellRect(m_cellFocus.row, m_cellFocus.col, rect))
        return nullptr;
    if (hotSpot) {
        // The hot spot is the lower right corner of the picture, so the image hangs above and to
        // the left of the pointer.
        hotSpot->x = rect.right - rect.left;
        hotSpot->y = rect.bottom - rect.top;
    }
    const int width = rect.Width(), height = rect.Height();
    CImageList* list = new CImageList;
    if (!list->Create(width, height, ILC_MASK | ILC_COLOR24, 1, 1)) {
        delete list;
        return nullptr;
    }
    CDC memDC;
    memDC.CreateCompatibleDC(&dc);
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(&dc, width, height);
    CBitmap* old = memDC.SelectObject(&bitmap);
    CCellGridCellBase* cell = GetCell(m_cellFocus.row, m_cellFocus.col);
    if (cell)
        cell->Draw(&memDC, m_cellFocus.row, m_cellFocus.col, CRect(0, 0, width, height), TRUE);
    // The bitmap must be out of the DC before the image list can read it. Pixels in the default
    // cell's background colour become the transparent part of the image.
    memDC.SelectObject(old);
    list->Add(&bitmap, m_defCell.GetBackClr());
    return list;
}
