// The grid's columns: captions, widths, alignment and visibility, the order
// they are shown in, the columns sorted on (with direction) and grouped by,
// the frozen columns at the left and the stretch mode, with the conversions
// between column indexes and display positions and the header geometry.
#pragma once

#include "classlib/Afx.h"

#include <vector>

class CDARAGridCtrl;

class CDARAGridColumn : public CObject {
public:
    BOOL m_useStoredWidth = TRUE;
    int m_width = 0;
    CString m_caption;
    int m_cellAlign = 0;    // 0 left, 1 right, 2 centre
    int m_headerAlign = 0;  // bit 1 centre, else bit 0 right, else left
    BOOL m_visible = TRUE;
    int m_image = -1;
    BOOL m_fixedWidth = FALSE;
    int m_stretchedWidth = 0;
};

class CDARAGridColumnList : public CObject {
public:
    CDARAGridColumnList();
    ~CDARAGridColumnList() override;

    int InsertColumn(int nPos, const CString& strCaption, int nWidth, int nImage = -1);
    void RemoveAllColumns();
    int GetColumnCount(BOOL bVisibleOnly = FALSE) const;
    int GetColumnWidth(int nColumn) const;
    CString GetColumnName(int nColumn) const;
    int GetColumnAlign(int nColumn) const;
    int GetHeaderAlign(int nColumn) const;
    int GetColumnImage(int nColumn) const;
    BOOL SetColumnAlign(int nColumn, int nAlign);
    BOOL IsColumnVisible(int nColumn) const;
    BOOL SetColumnVisible(int nColumn, BOOL bVisible);
    BOOL IsColumnFixedWidth(int nColumn) const;
    BOOL SetColumnFixedWidth(int nColumn, BOOL bFixed);
    void SetStretch(BOOL bStretch) { m_stretch = bStretch; }
    BOOL GetStretch() const { return m_stretch; }
    void SetOwner(CDARAGridCtrl* pOwner) { m_owner = pOwner; }
    int GetHotColumn() const { return m_hotColumn; }
    void SetHotColumn(int nColumn) { m_hotColumn = nColumn; }
    int GetHotButtonColumn() const { return m_hotButtonColumn; }
    void SetHotButtonColumn(int nColumn) { m_hotButtonColumn = nColumn; }

    int GetMinColumnWidth(int nColumn) const;
    void RecalcWidths(int nTotalWidth, int nAnchorColumn);
    BOOL SetColumnWidth(int nColumn, int nWidth);
    // A width the user asks for, brought within what the column may take:
    // at least its minimum; in stretch mode also no more than leaves the
    // other columns their room. FALSE when the column cannot be resized.
    BOOL ClampColumnWidth(int nColumn, int* pWidth) const;
    BOOL GetStretchLimits(int nColumn, int* pMinWidth, int* pMaxWidth) const;
    int GetStoredWidth(int nColumn) const;

    // Display order.
    int GetOrderCount() const;
    int GetNextInOrder(int& nPosition) const;
    int GetColumnOrder(int* pBuffer, int nCount) const;
    BOOL MoveColumn(int nPosition, int nColumn);
    int GetColumnPosition(int nColumn) const;
    int GetColumnAtPosition(int nPosition) const;
    int GetFirstVisibleColumn() const;
    int GetLastVisibleColumn() const;
    BOOL IsColumnFrozen(int nColumn) const;
    void RecalcFrozenWidth();
    // The visible columns in display order.
    std::vector<int> VisibleInOrder() const;

    // Sorting and grouping.
    void SetSortColumn(int nColumn, BOOL bAscending, BOOL bAdd);
    BOOL RemoveSortColumn(int nColumn);
    int GetSortState(int nColumn) const;
    int GetSortColumnCount() const;
    int InsertGroupColumn(int nPosition, int nColumn);
    BOOL RemoveGroupColumn(int nColumn);
    int GetGroupColumn(int nPosition) const;
    int GetGroupColumnPosition(int nColumn) const;
    BOOL IsGroupColumn(int nColumn) const;
    int GetGroupColumnCount() const { return static_cast<int>(m_groupColumns.GetCount()); }
    int GetGroupAndSortColumns(int* pBuffer, int nCount) const;

    // Draws one header cell: its face, image, header button or sort arrow
    // and caption. Box style is the look of the group-by box and of the
    // caption that follows a column drag.
    virtual void DrawColumn(CDC* pDC, int nColumn, CRect rect, int nTextMargin = 5, int nArrowMargin = 5,
                            BOOL bPrinting = FALSE, BOOL bNoSortArrow = FALSE, BOOL bBoxStyle = FALSE);

    // Geometry in the owner's client coordinates.
    BOOL GetColumnRect(int nColumn, CRect& rect) const;
    int HitTestColumn(int x, int y, BOOL bBorderOnly, int nTolerance, int* pArea = nullptr) const;

    CList<CDARAGridColumn*, CDARAGridColumn*> m_columnRecords;
    CMap<int, int, int, int> m_sortColumns;
    CList<int, int> m_groupColumns;
    CArray<int, int> m_displayOrder;
    BOOL m_stretch = FALSE;
    int m_totalWidth = 0;
    BOOL m_multiSort = FALSE;
    int m_frozenCount = -1;
    int m_frozenWidth = 0;
    BOOL m_drawingDragImage = FALSE;
    int m_hotColumn = -1;
    int m_hotButtonColumn = -1;
    CDARAGridCtrl* m_owner = nullptr;
    BOOL m_drawPressed = TRUE;

private:
    CDARAGridColumn* Column(int nColumn) const;
    int NaturalWidth(int nColumn) const;
    int Indent() const;
};
