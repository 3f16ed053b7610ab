// The grid's small shared records: a cell position, a range of cells and the
// colour set (entries that paint themselves), plus the registered messages
// the grid sends to its owner.
#pragma once

#include "classlib/Afx.h"

// A cell position: row index in the shown list, column index; -1 = none.
struct CDARAGridItemID {
    int m_nRow = -1;
    int m_nColumn = -1;
    CDARAGridItemID() = default;
    CDARAGridItemID(int nRow, int nColumn) : m_nRow(nRow), m_nColumn(nColumn) {}
    BOOL IsNull() const { return m_nRow == -1 && m_nColumn == -1; }
    BOOL IsRow() const { return m_nRow != -1 && m_nColumn == -1; }
    BOOL IsColumn() const { return m_nRow == -1 && m_nColumn != -1; }
    bool operator==(const CDARAGridItemID& o) const { return m_nRow == o.m_nRow && m_nColumn == o.m_nColumn; }
    bool operator!=(const CDARAGridItemID& o) const { return !(*this == o); }
};

// A rectangle of cells: left column, top row, right column, bottom row.
struct CDARAGridRange {
    int m_nLeft = -1;
    int m_nTop = -1;
    int m_nRight = -1;
    int m_nBottom = -1;
    CDARAGridRange() = default;
    CDARAGridRange(int l, int t, int r, int b) : m_nLeft(l), m_nTop(t), m_nRight(r), m_nBottom(b) {}
    BOOL IsValid() const { return m_nLeft >= 0 && m_nTop >= 0 && m_nRight >= 0 && m_nBottom >= 0; }
    void NormalizeRows()
    {
        if (m_nTop > m_nBottom)
            std::swap(m_nTop, m_nBottom);
    }
    bool operator==(const CDARAGridRange& o) const
    {
        return m_nLeft == o.m_nLeft && m_nTop == o.m_nTop && m_nRight == o.m_nRight && m_nBottom == o.m_nBottom;
    }
};

// One colour entry; -1 fields are "not set".
struct GridColorEntry {
    COLORREF background = (COLORREF)-1;
    COLORREF text = (COLORREF)-1;
    COLORREF gradient = (COLORREF)-1;
    int gradientAngle = 90;
    COLORREF border = (COLORREF)-1;

    // Fills the rectangle (solid or gradient) and frames it unless asked not
    // to; FALSE, drawing nothing, when the background is not set.
    BOOL Draw(CDC* pDC, CRect rect, BOOL bNoBorder = FALSE) const;
};

class CDARAGridRow;

// One piece of the header drawn by the control: a column's header cell, a
// row header or the select-all corner, with its look.
struct GridHeaderPart {
    int kind = 1;   // 1 column header cell, 2 row header, 3 corner
    int state = 1;  // 1 normal, 2 hot (under the mouse), 3 pressed
    BOOL selected = FALSE;
    CRect rect;
    CRect innerMargins;
    CRect outerMargins;  // how far the part reaches beyond its rectangle
    int column = 0;
    CDARAGridRow* row = nullptr;
};

struct GridColorSet {
    COLORREF background = (COLORREF)-1;
    COLORREF text = (COLORREF)-1;
    GridColorEntry evenRows;
    GridColorEntry oddRows;
    GridColorEntry groupRows;
    GridColorEntry selectedGroupRows;
    GridColorEntry selection;
    GridColorEntry header;
    GridColorEntry selectedHeader;
    GridColorEntry treeIndent;
    COLORREF horzLine = (COLORREF)-1;
    COLORREF vertLine = (COLORREF)-1;
};

// The registered messages "VUZU_GRID_ITEM_CHANGED", "VUZU_GRID_SEL_CHANGED",
// "VUZU_GRID_ITEM_DBLCLICK" and "VUZU_GRID_ON_HIDE_COLUMNCHOOSER".
UINT DARAGridItemChangedMessage();
UINT DARAGridSelChangedMessage();
UINT DARAGridItemDblClickMessage();
UINT DARAGridHideColumnChooserMessage();

// lParam of "VUZU_GRID_ITEM_CHANGED".
class CDARAGridItem;
struct DARAGRID_ITEM_CHANGED {
    CDARAGridItem* pItem;
    int nRow;
    int nColumn;
};

// WM_NOTIFY record around a change of selected ranges (codes -100, -101).
struct DARAGRID_SELNOTIFY {
    NMHDR hdr;
    int nTopRow;
    int nLeftColumn;
    int nBottomRow;
    int nRightColumn;
    int bSelect;
};
constexpr int DARAGRID_SELCHANGING = -100;
constexpr int DARAGRID_SELCHANGED = -101;
constexpr int DARAGRID_GETDISPINFO = -177;

// Posted to the grid by its in-place editor: wParam TRUE ends the edit
// keeping the text, FALSE cancels it.
constexpr UINT DARAGRID_WM_ENDEDIT = WM_USER + 0x4D1;

// The wait cursor for the length of a scope.
class CDARAGridWaitCursor {
public:
    CDARAGridWaitCursor() : m_hOld(::SetCursor(::LoadCursor(nullptr, IDC_WAIT))) {}
    ~CDARAGridWaitCursor() { ::SetCursor(m_hOld); }
    CDARAGridWaitCursor(const CDARAGridWaitCursor&) = delete;
    CDARAGridWaitCursor& operator=(const CDARAGridWaitCursor&) = delete;

private:
    HCURSOR m_hOld;
};
