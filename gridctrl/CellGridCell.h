// Cells of the cell grid and the records through which callers and the
// grid's owner exchange cell values.
//
// A grid keeps one cell object per (row, column) position, made through a
// run-time class (CCellGridCell unless told otherwise), and four default
// cells from which ordinary cells take every value they leave at its
// default: -1 for the format and the margin, CLR_DEFAULT for the colours and
// no font of their own.
#pragma once

#include "classlib/Afx.h"

class CCellGridCtrl;
class CCellGridCellBase;

// A cell position; (-1, -1) stands for no cell.
struct CCellGridCellPos {
    int row;
    int col;
    CCellGridCellPos(int r = -1, int c = -1) : row(r), col(c) {}
    BOOL IsValid() const { return row >= 0 && col >= 0; }
    bool operator==(const CCellGridCellPos& o) const { return row == o.row && col == o.col; }
    bool operator!=(const CCellGridCellPos& o) const { return !(*this == o); }
};

// An inclusive block of cells; (-1, -1, -1, -1) stands for no range.
struct CCellGridCellRange {
    int minRow, minCol, maxRow, maxCol;
    CCellGridCellRange(int r1 = -1, int c1 = -1, int r2 = -1, int c2 = -1) : minRow(r1), minCol(c1), maxRow(r2), maxCol(c2)
    {
    }
    void Set(int r1, int c1, int r2, int c2)
    {
        minRow = r1;
        minCol = c1;
        maxRow = r2;
        maxCol = c2;
    }
    BOOL IsValid() const
    {
        return minRow >= 0 && minCol >= 0 && maxRow >= 0 && maxCol >= 0 && minRow <= maxRow && minCol <= maxCol;
    }
    BOOL InRange(int r, int c) const { return r >= minRow && r <= maxRow && c >= minCol && c <= maxCol; }
    CCellGridCellPos GetTopLeft() const { return CCellGridCellPos(minRow, minCol); }
    bool operator==(const CCellGridCellRange& o) const
    {
        return minRow == o.minRow && minCol == o.minCol && maxRow == o.maxRow && maxCol == o.maxCol;
    }
};

// Cell state bits.
enum : DWORD {
    CGST_FOCUSED = 0x01,
    CGST_SELECTED = 0x02,
    CGST_DROPHILITE = 0x04,
    CGST_READONLY = 0x08,
    CGST_FIXED = 0x10,
    CGST_FIXEDROW = 0x20,
    CGST_FIXEDCOL = 0x40,
    CGST_MODIFIED = 0x80,
};

// Which fields of a CG_ITEM are meant.
enum : UINT {
    CGM_TEXT = 0x001,
    CGM_IMAGE = 0x002,
    CGM_PARAM = 0x004,
    CGM_STATE = 0x008,
    CGM_BKCOLOR = 0x010,
    CGM_FGCOLOR = 0x020,
    CGM_FORMAT = 0x040,
    CGM_FONT = 0x080,
    CGM_MARGIN = 0x100,
};

// The value record of one cell.
// Only the text starts set (empty): whoever fills a record sets the fields
// its mask names, and readers look at those alone.
struct CG_ITEM {
    int row;
    int col;
    UINT mask;
    UINT nState;
    UINT nFormat;
    int iImage;
    COLORREF crBkClr;
    COLORREF crFgClr;
    LPARAM lParam;
    LOGFONTW lfFont;
    UINT nMargin;
    CString strText;
    CG_ITEM() {}
};

// A notification header followed by a cell's values (display requests and
// the end of an in-place edit); filled by whoever sends it.
struct CG_DISPINFO {
    NMHDR hdr;
    CG_ITEM item;
    CG_DISPINFO() {}
};

// The record of the grid's cell notifications.
struct CG_NOTIFYINFO {
    NMHDR hdr;
    int iRow;
    int iColumn;
};

// The block a virtual grid is about to read (CGN_RANGEHINT).
struct CG_RANGEHINT {
    NMHDR hdr;
    CCellGridCellRange range;
};

// The owner's display callback in virtual mode; the result is not used.
typedef BOOL(CALLBACK* CG_DISPCALLBACK)(CG_DISPINFO* info, LPARAM param);
// Row comparison for sorting: negative when the first sorts first.
typedef int(CALLBACK* CG_COMPAREFUNC)(CCellGridCellBase* cell1, CCellGridCellBase* cell2, LPARAM data);

class CCellGridCellBase : public CObject {
    DECLARE_DYNAMIC(CCellGridCellBase)
public:
    CCellGridCellBase() = default;
    ~CCellGridCellBase() override = default;

    virtual void SetText(LPCWSTR text) = 0;
    virtual void SetImage(int image) = 0;
    virtual void SetData(LPARAM data) = 0;
    virtual void SetState(DWORD state) { m_nState = state; }
    virtual void SetFormat(DWORD format) = 0;
    virtual void SetTextClr(COLORREF color) = 0;
    virtual void SetBackClr(COLORREF color) = 0;
    virtual void SetFont(const LOGFONTW* font) = 0;
    virtual void SetMargin(UINT margin) = 0;
    virtual void SetGrid(CCellGridCtrl* grid) = 0;
    virtual void SetCoords(int row, int col) = 0;

    virtual LPCWSTR GetText() const = 0;
    virtual LPCWSTR GetTipText() const { return GetText(); }
    virtual int GetImage() const = 0;
    virtual LPARAM GetData() const = 0;
    virtual DWORD GetState() const { return m_nState; }
    virtual DWORD GetFormat() const = 0;
    virtual COLORREF GetTextClr() const = 0;
    virtual COLORREF GetBackClr() const = 0;
    virtual const LOGFONTW* GetFont() const = 0;
    virtual CFont* GetFontObject() const = 0;
    virtual CCellGridCtrl* GetGrid() const = 0;
    virtual CWnd* GetEditWnd() const = 0;
    virtual UINT GetMargin() const = 0;
    virtual CCellGridCellBase* GetDefaultCell() const;

    virtual BOOL IsDefaultFont() const = 0;
    virtual BOOL IsEditing() const = 0;
    virtual BOOL IsFocused() const { return (m_nState & CGST_FOCUSED) != 0; }
    virtual BOOL IsFixed() const { return (m_nState & CGST_FIXED) != 0; }
    virtual BOOL IsFixedCol() const { return (m_nState & CGST_FIXEDCOL) != 0; }
    virtual BOOL IsFixedRow() const { return (m_nState & CGST_FIXEDROW) != 0; }
    virtual BOOL IsSelected() const { return (m_nState & CGST_SELECTED) != 0; }
    virtual BOOL IsReadOnly() const { return (m_nState & CGST_READONLY) != 0; }
    virtual BOOL IsModified() const { return (m_nState & CGST_MODIFIED) != 0; }
    virtual BOOL IsDropHighlighted() const { return (m_nState & CGST_DROPHILITE) != 0; }

    // Copies every value of another cell through this cell's setters.
    virtual CCellGridCellBase& operator=(const CCellGridCellBase& other);
    virtual void Reset() { m_nState = 0; }

    virtual BOOL Draw(CDC* dc, int row, int col, CRect rect, BOOL erase = TRUE);
    virtual BOOL GetTextRect(LPRECT rect);
    virtual BOOL GetTipTextRect(LPRECT rect) { return GetTextRect(rect); }
    virtual CSize GetTextExtent(LPCWSTR text, CDC* dc = nullptr);
    virtual CSize GetCellExtent(CDC* dc);

    virtual BOOL Edit(int row, int col, CRect rect, CPoint point, UINT id, UINT ch);
    virtual BOOL ValidateEdit(LPCWSTR text);
    virtual void EndEdit() {}
    virtual BOOL PrintCell(CDC* dc, int row, int col, CRect rect);
    virtual void OnEndEdit() {}

    virtual void OnMouseEnter() {}
    virtual void OnMouseOver() {}
    virtual void OnMouseLeave() {}
    virtual void OnClick(CPoint) {}
    virtual void OnClickDown(CPoint) {}
    virtual void OnRClick(CPoint) {}
    virtual void OnDblClick(CPoint) {}
    virtual BOOL OnSetCursor();

protected:
    DWORD m_nState = 0;
};

class CCellGridCell : public CCellGridCellBase {
    DECLARE_DYNCREATE(CCellGridCell)
public:
    CCellGridCell();
    ~CCellGridCell() override;
    CCellGridCell(const CCellGridCell&) = delete;
    using CCellGridCellBase::operator=;

    void SetText(LPCWSTR text) override { m_strText = text ? text : L""; }
    void SetImage(int image) override { m_nImage = image; }
    void SetData(LPARAM data) override { m_lParam = data; }
    void SetFormat(DWORD format) override { m_nFormat = format; }
    void SetTextClr(COLORREF color) override { m_crFgClr = color; }
    void SetBackClr(COLORREF color) override { m_crBkClr = color; }
    void SetFont(const LOGFONTW* font) override;
    void SetMargin(UINT margin) override { m_nMargin = margin; }
    void SetGrid(CCellGridCtrl* grid) override { m_pGrid = grid; }
    void SetCoords(int, int) override {}

    LPCWSTR GetText() const override { return m_strText.IsEmpty() ? L"" : static_cast<LPCWSTR>(m_strText); }
    int GetImage() const override { return m_nImage; }
    LPARAM GetData() const override { return m_lParam; }
    DWORD GetFormat() const override;
    COLORREF GetTextClr() const override { return m_crFgClr; }
    COLORREF GetBackClr() const override { return m_crBkClr; }
    const LOGFONTW* GetFont() const override;
    CFont* GetFontObject() const override;
    CCellGridCtrl* GetGrid() const override { return m_pGrid; }
    CWnd* GetEditWnd() const override { return m_pEditWnd; }
    UINT GetMargin() const override;

    BOOL IsDefaultFont() const override { return m_plfFont == nullptr; }
    BOOL IsEditing() const override { return m_bEditing; }

    void Reset() override;
    BOOL Edit(int row, int col, CRect rect, CPoint point, UINT id, UINT ch) override;
    void EndEdit() override;
    void OnEndEdit() override;

protected:
    CString m_strText;
    LPARAM m_lParam = 0;
    int m_nImage = -1;
    DWORD m_nFormat = static_cast<DWORD>(-1);
    COLORREF m_crFgClr = CLR_DEFAULT;
    COLORREF m_crBkClr = CLR_DEFAULT;
    LOGFONTW* m_plfFont = nullptr;
    UINT m_nMargin = static_cast<UINT>(-1);
    BOOL m_bEditing = FALSE;
    CCellGridCtrl* m_pGrid = nullptr;
    CWnd* m_pEditWnd = nullptr;
};

// The defaults of one kind of cell (normal, fixed row, fixed column,
// corner): read-only, without data, with its own font object and the size
// new rows and columns get.
class CCellGridDefaultCell : public CCellGridCell {
    DECLARE_DYNCREATE(CCellGridDefaultCell)
public:
    CCellGridDefaultCell();
    ~CCellGridDefaultCell() override = default;
    using CCellGridCellBase::operator=;

    void SetData(LPARAM) override {}
    void SetState(DWORD) override {}
    void SetCoords(int, int) override {}
    DWORD GetState() const override { return m_nState | CGST_READONLY; }
    void SetFont(const LOGFONTW* font) override;
    const LOGFONTW* GetFont() const override { return m_plfFont; }
    CFont* GetFontObject() const override;

    virtual DWORD GetStyle() const { return m_dwStyle; }
    virtual void SetStyle(DWORD style) { m_dwStyle = style; }
    virtual int GetWidth() const { return m_Size.cx; }
    virtual int GetHeight() const { return m_Size.cy; }
    virtual void SetWidth(int width) { m_Size.cx = width; }
    virtual void SetHeight(int height) { m_Size.cy = height; }

protected:
    CSize m_Size{30, 10};
    CFont m_Font;
    DWORD m_dwStyle = 0;
};
