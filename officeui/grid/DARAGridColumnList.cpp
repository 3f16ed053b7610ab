/*
 * Keeps a grid's columns along with their sorting, grouping, display order and widths. Sort
 * states, group columns and display order refer to a column by its index in the record list, so an
 * insertion has to shift them all. While the stored order is empty, visible columns appear by
 * index; VisibleInOrder hides that difference, and positions, rectangles and hit tests build on
 * it. RecalcWidths has to run before stretched, total or frozen widths are read. The owner
 * supplies default and minimum widths, the header rectangle and the scroll position, and may be
 * null.
 */
#include "officeui/grid/DARAGridColumnList.h"

#include "officeui/grid/DARAGridCtrl.h"

#include <algorithm>

// The table size has to be set while the map is still empty.
CDARAGridColumnList::CDARAGridColumnList() { m_sortColumns.InitHashTable(17); }

CDARAGridColumnList::~CDARAGridColumnList() { RemoveAllColumns(); }

// Gives null for an index out of range, which the accessors below turn into a default or FALSE.
// The records form a linked list, so each lookup walks it.
CDARAGridColumn* CDARAGridColumnList::Column(int nColumn) const
{
    if (nColumn < 0 || nColumn >= static_cast<int>(m_columnRecords.GetCount()))
        return nullptr;
    POSITION pos = m_columnRecords.FindIndex(nColumn);
    return pos ? m_columnRecords.GetAt(pos) : nullptr;
}

// Room for the tree at the left. The first visible column carries it in rectangles, hit tests and
// the frozen width, but it is not part of that column's own width.
int CDARAGridColumnList::Indent() const
{
    return m_owner ? m_owner->GetGroupIndent() + m_owner->GetExpandBoxWidth() : 0;
}

// Accepts places from 0 to the count, the count meaning the end, and returns -1 for others. The
// new record belongs to this list until RemoveAllColumns deletes it.
int CDARAGridColumnList::InsertColumn(int nPos, const CString& strCaption, int nWidth, int nImage)
{
    const int count = static_cast<int>(m_columnRecords.GetCount());
    if (nPos < 0 || nPos > count)
        return -1;
    auto* column = new CDARAGridColumn;
    column->m_width = nWidth;
    column->m_caption = strCaption;
    column->m_image = nImage;
    if (nPos == count)
        m_columnRecords.AddTail(column);
    else
        m_columnRecords.InsertBefore(m_columnRecords.FindIndex(nPos), column);
    // Columns from nPos on moved up by one: so do their states.
    for (int i = count - 1; i >= nPos; --i) {
        // Runs from the highest index down so that no state is overwritten before it has moved:
        // inserting at 1 with states on 1 and 2 moves 2 to 3 first, then 1 to 2.
        int state = 0;
        if (m_sortColumns.Lookup(i, state)) {
            m_sortColumns.RemoveKey(i);
            m_sortColumns.SetAt(i + 1, state);
        }
    }
    for (POSITION pos = m_groupColumns.GetHeadPosition(); pos;) {
        int& entry = m_groupColumns.GetNext(pos);
        if (entry >= nPos)
            ++entry;
    }
    // With a stored order the new column goes to its end whatever its index: inserting at 0 into
    // 2, 0, 1 gives 3, 1, 2, 0. Without one there is nothing to adjust.
    if (m_displayOrder.GetSize() > 0) {
        for (INT_PTR i = 0; i < m_displayOrder.GetSize(); ++i)
            if (m_displayOrder[i] >= nPos)
                ++m_displayOrder[i];
        m_displayOrder.Add(nPos);
    }
    return nPos;
}

void CDARAGridColumnList::RemoveAllColumns()
{
    while (!m_columnRecords.IsEmpty())
        delete m_columnRecords.RemoveHead();
    // These hold indexes into the records, so they have to be emptied together with them.
    m_sortColumns.RemoveAll();
    m_groupColumns.RemoveAll();
    m_displayOrder.RemoveAll();
}

int CDARAGridColumnList::GetColumnCount(BOOL bVisibleOnly) const
{
    if (!bVisibleOnly)
        return static_cast<int>(m_columnRecords.GetCount());
    int count = 0;
    for (POSITION pos = m_columnRecords.GetHeadPosition(); pos;)
        if (m_columnRecords.GetNext(pos)->m_visible)
            ++count;
    return count;
}

int CDARAGridColumnList::NaturalWidth(int nColumn) const
{
    CDARAGridColumn* column = Column(nColumn);
    if (!column || !column->m_visible)
        return 0;
    // The owner's default width comes before the stored one unless the column asks for its own. A
    // negative answer means there is no default.
    if (!column->m_useStoredWidth && m_owner) {
        const int width = m_owner->GetColumnDefaultWidth(nColumn);
        if (width >= 0)
            return width;
    }
    return column->m_width;
}

int CDARAGridColumnList::GetColumnWidth(int nColumn) const
{
    CDARAGridColumn* column = Column(nColumn);
    if (!column)
        return 0;
    // In stretch mode the width is the one the last RecalcWidths left, not the stored one.
    if (m_stretch)
        return column->m_visible ? column->m_stretchedWidth : 0;
    return NaturalWidth(nColumn);
}

int CDARAGridColumnList::GetStoredWidth(int nColumn) const
{
    // The stored width, even for a hidden column or in stretch mode.
    CDARAGridColumn* column = Column(nColumn);
    return column ? column->m_width : 0;
}

CString CDARAGridColumnList::GetColumnName(int nColumn) const
{
    CDARAGridColumn* column = Column(nColumn);
    return column ? column->m_caption : CString();
}

int CDARAGridColumnList::GetColumnAlign(int nColumn) const
{
    CDARAGridColumn* column = Column(nColumn);
    return column ? column->m_cellAlign : 0;
}

BOOL CDARAGridColumnList::SetColumnAlign(int nColumn, int nAlign)
{
    CDARAGridColumn* column = Column(nColumn);
    if (!column)
        return FALSE;
    column->m_cellAlign = nAlign;
    return TRUE;
}

int CDARAGridColumnList::GetHeaderAlign(int nColumn) const
{
    CDARAGridColumn* column = Column(nColumn);
    return column ? column->m_headerAlign : 0;
}

int CDARAGridColumnList::GetColumnImage(int nColumn) const
{
    CDARAGridColumn* column = Column(nColumn);
    return column ? column->m_image : 0;
}

BOOL CDARAGridColumnList::IsColumnVisible(int nColumn) const
{
    CDARAGridColumn* column = Column(nColumn);
    return column ? column->m_visible : FALSE;
}

BOOL CDARAGridColumnList::SetColumnVisible(int nColumn, BOOL bVisible)
{
    CDARAGridColumn* column = Column(nColumn);
    if (!column)
        return FALSE;
    const BOOL was = column->m_visible;
    column->m_visible = bVisible;
    // A stored order names visible columns, so a shown one is added at its end and a hidden one
    // taken out. The comparison with the old state keeps a column shown twice from being entered
    // twice. An empty order needs no care, because GetNextInOrder tests visibility itself.
    if (m_displayOrder.GetSize() > 0 && was != bVisible) {
        if (bVisible) {
            m_displayOrder.Add(nColumn);
        } else {
            // Goes backwards so that a removal doesn't shift entries still to be looked at.
            for (INT_PTR i = m_displayOrder.GetSize() - 1; i >= 0; --i)
                if (m_displayOrder[i] == nColumn)
                    m_displayOrder.RemoveAt(i);
        }
    }
    return TRUE;
}

BOOL CDARAGridColumnList::IsColumnFixedWidth(int nColumn) const
{
    CDARAGridColumn* column = Column(nColumn);
    // An index without a column counts as fixed.
    return column ? column->m_fixedWidth : TRUE;
}

BOOL CDARAGridColumnList::SetColumnFixedWidth(int nColumn, BOOL bFixed)
{
    CDARAGridColumn* column = Column(nColumn);
    if (!column)
        return FALSE;
    column->m_fixedWidth = bFixed;
    return TRUE;
}

int CDARAGridColumnList::GetMinColumnWidth(int nColumn) const
{
    return m_owner ? m_owner->GetMinColumnWidth(nColumn) : 0;
}

// Without stretching this just adds up the widths. With it, fixed columns and those up to the
// anchor's position keep their stored width, and the others share what is left in proportion to
// their natural widths. Without an anchor every column that isn't fixed takes part.
void CDARAGridColumnList::RecalcWidths(int nTotalWidth, int nAnchorColumn)
{
    const int anchorPos = nAnchorColumn >= 0 ? GetColumnPosition(nAnchorColumn) : -1;
    const std::vector<int> order = VisibleInOrder();
    int naturalTotal = 0, minTotal = 0, fixedTotal = 0;
    int first = -1, last = -1;
    for (size_t i = 0; i < order.size(); ++i) {
        CDARAGridColumn* column = Column(order[i]);
        naturalTotal += NaturalWidth(order[i]);
        if (!column->m_fixedWidth && static_cast<int>(i) > anchorPos) {
            minTotal += GetMinColumnWidth(order[i]);
            if (first < 0)
                first = order[i];
            last = order[i];
        } else {
            minTotal += column->m_width;
            fixedTotal += column->m_width;
        }
    }
    const int indent = Indent();
    if (!m_stretch) {
        m_totalWidth = naturalTotal + indent;
        RecalcFrozenWidth();
        return;
    }
    const int available = nTotalWidth - indent;
    m_totalWidth = available;
    // Scaling needs room above the minimums, natural widths that exceed them, and a flexible share
    // above zero, which is the divisor below.
    if (minTotal < available && minTotal < naturalTotal && naturalTotal > fixedTotal) {
        // With 500 available, one fixed column of 100 and flexible ones of 100 and 200, the ratio
        // is 400 / 300, and the flexible columns get 133 and 266.
        const float ratio = static_cast<float>(available - fixedTotal) / static_cast<float>(naturalTotal - fixedTotal);
        int sum = 0;
        for (size_t i = 0; i < order.size(); ++i) {
            CDARAGridColumn* column = Column(order[i]);
            if (!column->m_fixedWidth && static_cast<int>(i) > anchorPos) {
                const int minimum = GetMinColumnWidth(order[i]);
                int width = static_cast<int>(static_cast<float>(std::max(NaturalWidth(order[i]), minimum)) * ratio);
                column->m_stretchedWidth = std::max(width, minimum);
            } else {
                column->m_stretchedWidth = column->m_width;
            }
            sum += column->m_stretchedWidth;
        }
        // Cutting to whole pixels leaves a remainder, 1 in that example. It goes to the last
        // flexible column when the columns grow and to the first when they shrink, so the last one
        // ends at 267.
        if (sum < available) {
            const int target = available >= naturalTotal ? last : first;
            if (CDARAGridColumn* column = Column(target))
                column->m_stretchedWidth += available - sum;
        }
    } else {
        // There is no room or nothing to scale: flexible columns drop to their minimum and the
        // others keep their stored width.
        for (size_t i = 0; i < order.size(); ++i) {
            CDARAGridColumn* column = Column(order[i]);
            column->m_stretchedWidth = (!column->m_fixedWidth && static_cast<int>(i) > anchorPos)
                                           ? GetMinColumnWidth(order[i])
                                           : column->m_width;
        }
    }
    // Adds back the indent taken off above, so the total equals the width passed in and can be
    // passed in again by SetColumnWidth.
    m_totalWidth += indent;
    // Reads the stretched widths, so it has to follow them.
    RecalcFrozenWidth();
}

// Without stretching there is just a lower limit. In stretch mode a FALSE return leaves the
// caller's width unchanged; that happens for a fixed column and when there is no room to move.
BOOL CDARAGridColumnList::ClampColumnWidth(int nColumn, int* pWidth) const
{
    if (!pWidth)
        return FALSE;
    if (!m_stretch) {
        *pWidth = std::max(*pWidth, GetMinColumnWidth(nColumn));
        return TRUE;
    }
    int minimum = 0, maximum = 0;
    if (!GetStretchLimits(nColumn, &minimum, &maximum))
        return FALSE;
    *pWidth = std::min(std::max(*pWidth, minimum), maximum);
    return TRUE;
}

BOOL CDARAGridColumnList::GetStretchLimits(int nColumn, int* pMinWidth, int* pMaxWidth) const
{
    const CDARAGridColumn* column = Column(nColumn);
    if (!m_stretch || !column || !pMinWidth || !pMaxWidth)
        return FALSE;
    // Both limits are filled in with the column's width even though the result is FALSE.
    if (column->m_fixedWidth) {
        *pMinWidth = *pMaxWidth = column->m_width;
        return FALSE;
    }
    *pMinWidth = GetMinColumnWidth(nColumn);
    // The others keep their minimum when they give way (stretchable columns
    // right of this one), the width they show otherwise: that is what
    // SetColumnWidth keeps of them. The tree indent is no column's to take.
    int others = 0;
    int index = 0;
    for (POSITION pos = m_columnRecords.GetHeadPosition(); pos; ++index) {
        const CDARAGridColumn* c = m_columnRecords.GetNext(pos);
        if (index == nColumn || !c->m_visible)
            continue;
        // With a total of 500, an indent of 20, one column that can give way down to 40 and one
        // that shows 150, the maximum is 500 - 20 - 190 = 290.
        others += (!c->m_fixedWidth && index > nColumn) ? GetMinColumnWidth(index) : c->m_stretchedWidth;
    }
    *pMaxWidth = m_totalWidth - Indent() - others;
    // Without any room between the limits both are set to the minimum.
    if (*pMinWidth < *pMaxWidth)
        return TRUE;
    *pMaxWidth = *pMinWidth;
    return FALSE;
}

BOOL CDARAGridColumnList::SetColumnWidth(int nColumn, int nWidth)
{
    CDARAGridColumn* column = Column(nColumn);
    if (!column)
        return FALSE;
    if (!m_stretch) {
        column->m_width = nWidth;
        return TRUE;
    }
    // The widths on screen become the stored ones first, because RecalcWidths gives the columns up
    // to the anchor their stored width and they should not jump.
    for (POSITION pos = m_columnRecords.GetHeadPosition(); pos;) {
        CDARAGridColumn* c = m_columnRecords.GetNext(pos);
        if (c->m_visible)
            c->m_width = c->m_stretchedWidth;
    }
    column->m_width = nWidth;
    // The resized column is the anchor, so it and those before it hold still while the flexible
    // ones after it take up the difference. A hidden column only has its width stored.
    if (column->m_visible)
        RecalcWidths(m_totalWidth, nColumn);
    // The result is stored again, so that the stored widths match what is now shown.
    for (POSITION pos = m_columnRecords.GetHeadPosition(); pos;) {
        CDARAGridColumn* c = m_columnRecords.GetNext(pos);
        if (c->m_visible)
            c->m_width = c->m_stretchedWidth;
    }
    return TRUE;
}

int CDARAGridColumnList::GetOrderCount() const
{
    // An upper bound for positions passed to GetNextInOrder, not a count of visible columns:
    // without a stored order hidden ones are included.
    return m_displayOrder.GetSize() > 0 ? static_cast<int>(m_displayOrder.GetSize()) : GetColumnCount();
}

// Returns the next column and moves nPosition past it, or gives -1 at the end; a walk starts at 0.
// With column 1 of three hidden and no stored order, it gives 0 and leaves 1, then gives 2 and
// leaves 3.
int CDARAGridColumnList::GetNextInOrder(int& nPosition) const
{
    if (m_displayOrder.GetSize() > 0) {
        if (nPosition < 0 || nPosition >= m_displayOrder.GetSize())
            return -1;
        return m_displayOrder[nPosition++];
    }
    const int count = GetColumnCount();
    while (nPosition >= 0 && nPosition < count) {
        const int column = nPosition++;
        if (IsColumnVisible(column))
            return column;
    }
    return -1;
}

std::vector<int> CDARAGridColumnList::VisibleInOrder() const
{
    std::vector<int> order;
    int position = 0;
    while (position < GetOrderCount()) {
        const int column = GetNextInOrder(position);
        if (column < 0)
            break;
        // A stored order may name a hidden column only through a bad
        // state: such an entry is skipped.
        if (IsColumnVisible(column))
            order.push_back(column);
    }
    return order;
}

int CDARAGridColumnList::GetColumnOrder(int* pBuffer, int nCount) const
{
    std::vector<int> order;
    // A count of -1 without a stored order lists all columns, hidden ones included; otherwise only
    // visible ones are given.
    if (nCount == -1 && m_displayOrder.GetSize() == 0) {
        for (int i = 0; i < GetColumnCount(); ++i)
            order.push_back(i);
    } else {
        order = VisibleInOrder();
    }
    // A negative count asks for everything. With a null buffer only the number is returned, so a
    // caller can size its buffer first.
    const int n = nCount < 0 ? static_cast<int>(order.size()) : std::min(nCount, static_cast<int>(order.size()));
    if (pBuffer)
        std::copy(order.begin(), order.begin() + n, pBuffer);
    return n;
}

BOOL CDARAGridColumnList::MoveColumn(int nPosition, int nColumn)
{
    if (!IsColumnVisible(nColumn))
        return FALSE;
    std::vector<int> order = VisibleInOrder();
    // Taken out before the position is applied, so nPosition counts the other columns: moving
    // column 0 to position 2 in 0, 1, 2 gives 1, 2, 0.
    order.erase(std::remove(order.begin(), order.end(), nColumn), order.end());
    nPosition = std::max(0, std::min(nPosition, static_cast<int>(order.size())));
    order.insert(order.begin() + nPosition, nColumn);
    // From here on the order is stored, even if it equals the index order, and InsertColumn and
    // SetColumnVisible have to keep it up to date.
    m_displayOrder.RemoveAll();
    for (int column : order)
        m_displayOrder.Add(column);
    return TRUE;
}

int CDARAGridColumnList::GetColumnPosition(int nColumn) const
{
    if (!IsColumnVisible(nColumn))
        return -1;
    const std::vector<int> order = VisibleInOrder();
    auto it = std::find(order.begin(), order.end(), nColumn);
    return it == order.end() ? -1 : static_cast<int>(it - order.begin());
}

int CDARAGridColumnList::GetColumnAtPosition(int nPosition) const
{
    const std::vector<int> order = VisibleInOrder();
    return nPosition >= 0 && nPosition < static_cast<int>(order.size()) ? order[static_cast<size_t>(nPosition)] : -1;
}

int CDARAGridColumnList::GetFirstVisibleColumn() const
{
    const std::vector<int> order = VisibleInOrder();
    return order.empty() ? -1 : order.front();
}

int CDARAGridColumnList::GetLastVisibleColumn() const
{
    const std::vector<int> order = VisibleInOrder();
    return order.empty() ? -1 : order.back();
}

BOOL CDARAGridColumnList::IsColumnFrozen(int nColumn) const
{
    if (m_frozenCount < 1)
        return FALSE;
    // Freezing goes by display position, so moving a column can freeze it or release it.
    const int position = GetColumnPosition(nColumn);
    return position >= 0 && position < m_frozenCount;
}

void CDARAGridColumnList::RecalcFrozenWidth()
{
    m_frozenWidth = 0;
    if (!m_owner || m_frozenCount < 1)
        return;
    const std::vector<int> order = VisibleInOrder();
    // The frozen count may exceed the number of visible columns, hence the second test.
    for (int i = 0; i < m_frozenCount && i < static_cast<int>(order.size()); ++i)
        m_frozenWidth += GetColumnWidth(order[static_cast<size_t>(i)]) + (i == 0 ? Indent() : 0);
}

void CDARAGridColumnList::SetSortColumn(int nColumn, BOOL bAscending, BOOL bAdd)
{
    // Unless several sort columns are allowed and asked for, the new one replaces the rest.
    // Setting a column that is already in the map just changes its direction.
    if (!bAdd || !m_multiSort)
        m_sortColumns.RemoveAll();
    m_sortColumns.SetAt(nColumn, bAscending ? 1 : -1);
}

BOOL CDARAGridColumnList::RemoveSortColumn(int nColumn)
{
    int state = 0;
    if (!m_sortColumns.Lookup(nColumn, state))
        return FALSE;
    m_sortColumns.RemoveKey(nColumn);
    // An entry with state 0 is removed too, but reported as not having been sorted.
    return state != 0;
}

int CDARAGridColumnList::GetSortState(int nColumn) const
{
    int state = 0;
    return m_sortColumns.Lookup(nColumn, state) ? state : 0;
}

int CDARAGridColumnList::GetSortColumnCount() const
{
    int count = 0;
    for (POSITION pos = m_sortColumns.GetStartPosition(); pos;) {
        int key = 0, state = 0;
        m_sortColumns.GetNextAssoc(pos, key, state);
        if (state != 0)
            ++count;
    }
    return count;
}

int CDARAGridColumnList::InsertGroupColumn(int nPosition, int nColumn)
{
    const int count = static_cast<int>(m_groupColumns.GetCount());
    if (nPosition < 0 || nPosition > count || nColumn < 0 || nColumn >= GetColumnCount())
        return -1;
    POSITION inserted;
    if (nPosition == count)
        inserted = m_groupColumns.AddTail(nColumn);
    else
        inserted = m_groupColumns.InsertBefore(m_groupColumns.FindIndex(nPosition), nColumn);
    // A column already grouped is moved: the new entry goes in first and the old one is taken out
    // after it, so nPosition counts the list as it was. Moving 5 to place 2 in 5, 7, 9 gives 5, 7,
    // 5, 9 and then 7, 5, 9.
    for (POSITION pos = m_groupColumns.GetHeadPosition(); pos;) {
        POSITION here = pos;
        if (m_groupColumns.GetNext(pos) == nColumn && here != inserted) {
            m_groupColumns.RemoveAt(here);
            break;
        }
    }
    return nPosition;
}

BOOL CDARAGridColumnList::RemoveGroupColumn(int nColumn)
{
    POSITION pos = m_groupColumns.Find(nColumn);
    if (!pos)
        return FALSE;
    m_groupColumns.RemoveAt(pos);
    return TRUE;
}

int CDARAGridColumnList::GetGroupColumn(int nPosition) const
{
    if (nPosition < 0 || nPosition >= static_cast<int>(m_groupColumns.GetCount()))
        return -1;
    return m_groupColumns.GetAt(m_groupColumns.FindIndex(nPosition));
}

int CDARAGridColumnList::GetGroupColumnPosition(int nColumn) const
{
    int i = 0;
    for (POSITION pos = m_groupColumns.GetHeadPosition(); pos; ++i)
        if (m_groupColumns.GetNext(pos) == nColumn)
            return i;
    return -1;
}

BOOL CDARAGridColumnList::IsGroupColumn(int nColumn) const { return GetGroupColumnPosition(nColumn) >= 0; }

// Group columns come first in their own order, then the sorted columns as displayed, then sorted
// ones that are hidden, by index. A column both grouped and sorted is listed in both parts. A
// negative count and a null buffer work as in GetColumnOrder.
int CDARAGridColumnList::GetGroupAndSortColumns(int* pBuffer, int nCount) const
{
    std::vector<int> columns;
    for (POSITION pos = m_groupColumns.GetHeadPosition(); pos;)
        columns.push_back(m_groupColumns.GetNext(pos));
    std::vector<int> sorted;
    for (int column : VisibleInOrder())
        if (GetSortState(column) != 0)
            sorted.push_back(column);
    for (int column = 0; column < GetColumnCount(); ++column)
        if (GetSortState(column) != 0 && std::find(sorted.begin(), sorted.end(), column) == sorted.end())
            sorted.push_back(column);
    columns.insert(columns.end(), sorted.begin(), sorted.end());
    const int n = nCount < 0 ? static_cast<int>(columns.size()) : std::min(nCount, static_cast<int>(columns.size()));
    if (pBuffer)
        std::copy(columns.begin(), columns.begin() + n, pBuffer);
    return n;
}

BOOL CDARAGridColumnList::GetColumnRect(int nColumn, CRect& rect) const
{
    rect.SetRectEmpty();
    if (!m_owner)
        return FALSE;
    const CRect& header = m_owner->m_rectHeader;
    const std::vector<int> order = VisibleInOrder();
    int x = header.left;
    for (size_t i = 0; i < order.size(); ++i) {
        const int width = GetColumnWidth(order[i]) + (i == 0 ? Indent() : 0);
        if (order[i] == nColumn) {
            rect = CRect(x, header.top, x + width, header.bottom);
            // Columns past the frozen ones move with the horizontal scroll position; frozen ones
            // stay put.
            if (static_cast<int>(i) >= m_frozenCount)
                rect.OffsetRect(-m_owner->m_hScrollPos, 0);
            return TRUE;
        }
        x += width;
    }
    // An index past the last column stands for the empty rest of the header to the right of the
    // columns. A hidden column ends with FALSE and an empty rectangle.
    if (nColumn >= GetColumnCount()) {
        rect = CRect(x - m_owner->m_hScrollPos, header.top, header.right + 2, header.bottom);
        return TRUE;
    }
    return FALSE;
}

// Finds the column at a point in the header; pArea receives 1 for a right border, 2 for a header
// button and 0 for the rest of the cell. It is not written when nothing is hit.
int CDARAGridColumnList::HitTestColumn(int x, int y, BOOL bBorderOnly, int nTolerance, int* pArea) const
{
    if (!m_owner || !m_owner->m_rectHeader.PtInRect(CPoint(x, y)))
        return -1;
    const std::vector<int> order = VisibleInOrder();
    int left = m_owner->m_rectHeader.left;
    for (size_t i = 0; i < order.size(); ++i) {
        const int width = GetColumnWidth(order[i]) + (i == 0 ? Indent() : 0);
        const int shift = static_cast<int>(i) < m_frozenCount ? 0 : m_owner->m_hScrollPos;
        const int right = left + width - shift;
        left += width;
        // Passes over columns whose right edge lies more than the tolerance to the left of the
        // point. With edges at 100 and 200 and a tolerance of 3, 98 and 103 hit the first column's
        // border, while 104 falls into the second column.
        if (right + nTolerance < x)
            continue;
        if (std::abs(x - right) <= nTolerance) {
            if (pArea)
                *pArea = 1;
            return order[i];
        }
        if (bBorderOnly)
            return -1;
        if (pArea) {
            *pArea = 0;
            CRect cell;
            // The button's place is worked out from the cell's scrolled rectangle, so that has to
            // be found first.
            if (m_owner->HasHeaderButtons(order[i]) && GetColumnRect(order[i], cell) &&
                m_owner->GetHeaderButtonRect(cell, order[i]).PtInRect(CPoint(x, y)))
                *pArea = 2;
        }
        return order[i];
    }
    return -1;
}
