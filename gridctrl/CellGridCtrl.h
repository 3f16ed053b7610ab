// The cell grid: a spreadsheet-like child window of rows and columns of
// cells, the first rows and columns optionally fixed (headers that do not
// scroll). Cells are stored row by row, or, in virtual mode, asked of the
// owner each time one is needed. The grid tells its owner about clicks, key
// releases, selection changes and edits through WM_NOTIFY.
#pragma once

#include "gridctrl/CellGridCell.h"
#include "gridctrl/CellGridDropTarget.h"
#include "gridctrl/CellTitleTip.h"

#include "classlib/OleDataSource.h"
#include "classlib/View.h"

#include <climits>
#include <memory>

// Notification codes sent to the owner (values of the list-view codes).
#define CGN_SELECTIONCHANGING LVN_ITEMCHANGING   // -100
// These values equal the list view's own codes, so an owner that hosts both a list view and this
// grid must check which control sent the notification before it acts on the code.
#define CGN_SELECTIONCHANGED LVN_ITEMCHANGED     // -101
#define CGN_DRAGSTART LVN_BEGINDRAG              // -109
#define CGN_RANGEHINT LVN_ODCACHEHINT            // -113
#define CGN_EDITSTARTING LVN_BEGINLABELEDITW     // -175
#define CGN_EDITDONE LVN_ENDLABELEDITW           // -176
#define CGN_QUERYDISPINFO LVN_GETDISPINFOW       // -177
// Read as an int, this is positive while the codes above are negative, so the two groups cannot
// collide in a switch over the notification code.
#define CGN_KEYUP WM_KEYUP                       // 257: a key was released

#define IDC_GRID_INPLACE 8
#define AUTOSCROLL_TIMER 0x201

// The selected-cell maps are keyed by 64 bits (column high, row low), so
// grids of 65,536 rows and more keep distinct keys.
typedef ULONGLONG CG_CELLKEY;
// Packs a position into one number: row 5, column 2 gives 0x0000000200000005. Each int passes
// through UINT first, because widening a negative row directly would set all the upper 32 bits and
// destroy the column; with the cast, row -1 in column 2 gives 0x00000002FFFFFFFF.
inline CG_CELLKEY CellGridKey(int row, int col)
{
    return (static_cast<CG_CELLKEY>(static_cast<UINT>(col)) << 32) | static_cast<UINT>(row);
}
// The specialization has to be declared before the first use of a map with this key type. Row 5,
// column 2 hashes to 5 * 31 + 2 = 157. Different cells may share a hash (row 1, column 0 and row
// 0, column 31 both give 31), which costs time but not correctness, since the map also compares
// the full keys. Overflow simply wraps, as the arithmetic is unsigned.
template <>
inline UINT HashKey<CG_CELLKEY>(CG_CELLKEY key)
{
    return static_cast<UINT>(key) * 31u + static_cast<UINT>(key >> 32);
}
// The value repeats the position that the key packs, so a walk over the map gets row and column
// without unpacking the key.
typedef CMap<CG_CELLKEY, CG_CELLKEY, CCellGridCellPos, const CCellGridCellPos&> CCellGridSelectionMap;

// The row and column counts, the size arrays and the row storage describe the same grid, so they
// have to change together, through the count functions rather than one by one. The option setters
// written inline only store their value: none of them repaints, sorts or lays out anew, so a
// caller that changes a visible grid has to ask for the redraw itself.
class CCellGridCtrl : public CWnd {
    DECLARE_DYNCREATE(CCellGridCtrl)
public:
    // Bit flags: horizontal 1 and vertical 2 combine to 3, so each direction can be tested on its
    // own with &.
    enum { GridLinesNone = 0, GridLinesHorz = 1, GridLinesVert = 2, GridLinesBoth = 3 };
    // Bit flags as well: header 1 and data 2 combine to 3.
    enum { AutoSizeHeader = 1, AutoSizeData = 2, AutoSizeBoth = 3 };
    // The modes exclude each other and are not flags, so compare them with ==: 3 means selecting
    // rows, not 1 and 2 together. No mode has the value 5.
    enum MouseMode {
        MouseIdle = 0,
        MouseSelectAll = 1,
        MouseSelectColumns = 2,
        MouseSelectRows = 3,
        MouseSelectCells = 4,
        MouseOverRowDivider = 6,
        MouseSizingRow = 7,
        MouseOverColumnDivider = 8,
        MouseSizingColumn = 9,
        MousePrepareEdit = 10,
        MousePrepareDrag = 11,
        MouseDragging = 12,
    };

    // All four arguments have defaults, so this also serves as the default constructor that
    // DECLARE_DYNCREATE needs. Being explicit, it keeps a lone int from turning into a grid.
    explicit CCellGridCtrl(int rows = 0, int cols = 0, int fixedRows = 0, int fixedCols = 0);
    ~CCellGridCtrl() override;

    BOOL Create(const RECT& rect, CWnd* parent, UINT id, DWORD style);

    // --- Clipboard, drag and drop, sorting ------------------------------------
    virtual void CutSelectedText();
    virtual COleDataSource* CopyTextFromGrid();
    virtual BOOL PasteTextToGrid(CCellGridCellPos start, COleDataObject* dataObject, BOOL selectPasted);
    virtual void OnBeginDrag();
    virtual DROPEFFECT OnDragEnter(COleDataObject* dataObject, DWORD keyState, CPoint point);
    virtual DROPEFFECT OnDragOver(COleDataObject* dataObject, DWORD keyState, CPoint point);
    virtual void OnDragLeave();
    virtual BOOL OnDrop(COleDataObject* dataObject, DROPEFFECT effect, CPoint point);
    virtual void OnEditCut();
    virtual void OnEditCopy();
    virtual void OnEditPaste();
    virtual void OnEditSelectAll();
    // Static, so that it can be passed as a plain function pointer. It has no grid to look at:
    // whatever a comparison needs must come from the two cells or through data.
    static int CALLBACK CompareCellText(CCellGridCellBase* cell1, CCellGridCellBase* cell2, LPARAM data);
    BOOL SortTextItems(int col, BOOL ascending, LPARAM data);
    BOOL SortItems(CG_COMPAREFUNC compare, int col, BOOL ascending, LPARAM data);
    void SetSortColumn(int col);

    // --- Printing -------------------------------------------------------------
    void SetPrintMargins(int header, int footer, int left, int right, int top, int bottom, int gap);
    void GetPrintMargins(int& header, int& footer, int& left, int& right, int& top, int& bottom, int& gap) const;
    virtual void OnBeginPrinting(CDC* dc, CPrintInfo* info);
    virtual void OnPrint(CDC* dc, CPrintInfo* info);
    virtual void OnEndPrinting(CDC* dc, CPrintInfo* info);
    // The parameters row, rect and firstColFlag are non-const references, so the call can move the
    // caller's running print position; do not assume they still hold the old values afterwards.
    virtual void PrintFixedRowCells(int firstCol, int endCol, int& row, CRect& rect, CDC* dc, BOOL& firstColFlag);
    virtual void PrintColumnHeadings(CDC* dc, CPrintInfo* info);
    virtual void PrintHeader(CDC* dc, CPrintInfo* info);
    virtual void PrintFooter(CDC* dc, CPrintInfo* info);
    virtual void PrintRowHeadings(CDC* dc, CPrintInfo* info);

    // --- Counts and storage ------------------------------------------------
    int GetRowCount() const { return m_nRows; }
    int GetColumnCount() const { return m_nCols; }
    int GetFixedRowCount() const { return m_nFixedRows; }
    int GetFixedColumnCount() const { return m_nFixedCols; }
    BOOL SetRowCount(int rows);
    BOOL SetColumnCount(int cols);
    BOOL SetFixedRowCount(int fixedRows);
    BOOL SetFixedColumnCount(int fixedCols);
    BOOL DeleteAllItems();
    // Stores the class only. Cells that already exist are not rebuilt by this call, so set it
    // before the rows and columns are created.
    void SetCellClass(CRuntimeClass* cellClass) { m_pCellClass = cellClass; }
    CRuntimeClass* GetCellClass() const { return m_pCellClass; }
    CCellGridDefaultCell* GetDefaultCell(BOOL fixedRow, BOOL fixedCol);
    const CCellGridDefaultCell* GetDefaultCell(BOOL fixedRow, BOOL fixedCol) const;

    // --- Options -------------------------------------------------------------
    void SetVirtualMode(BOOL on);
    BOOL GetVirtualMode() const { return m_bVirtual; }
    // The callback and its parameter are set in one call, so a new function is not left paired
    // with the parameter meant for the previous one.
    void SetCallbackFunc(CG_DISPCALLBACK callback, LPARAM param)
    {
        m_pfnDisp = callback;
        m_lDispParam = param;
    }
    CG_DISPCALLBACK GetCallbackFunc() const { return m_pfnDisp; }
    void SetOuterBkColor(COLORREF color) { m_crOuterBack = color; }
    COLORREF GetOuterBkColor() const { return m_crOuterBack; }
    void SetGridLineColor(COLORREF color) { m_crGridLine = color; }
    COLORREF GetGridLineColor() const { return m_crGridLine; }
    void SetTitleTipBackClr(COLORREF color) { m_crTipBack = color; }
    COLORREF GetTitleTipBackClr() const { return m_crTipBack; }
    void SetTitleTipTextClr(COLORREF color) { m_crTipText = color; }
    COLORREF GetTitleTipTextClr() const { return m_crTipText; }
    void SetGridLines(int mode) { m_nLineMode = mode; }
    int GetGridLines() const { return m_nLineMode; }
    void SetEditable(BOOL on = TRUE) { m_bEditable = on; }
    BOOL IsEditable() const { return m_bEditable; }
    void EnableDragAndDrop(BOOL on = TRUE) { m_bDragDropOn = on; }
    BOOL GetDragAndDrop() const { return m_bDragDropOn; }
    void SetRowMode(BOOL on = TRUE) { m_bRowMode = on; }
    BOOL GetRowMode() const { return m_bRowMode; }
    void SetSingleRowSelection(BOOL on = TRUE) { m_bOneRowSelect = on; }
    BOOL GetSingleRowSelection() const { return m_bOneRowSelect; }
    void SetSingleColSelection(BOOL on = TRUE) { m_bOneColSelect = on; }
    BOOL GetSingleColSelection() const { return m_bOneColSelect; }
    // Off: paint, redraw and invalidation do nothing (for bulk changes).
    void SetRedraw(BOOL allow);
    // Redraw is a flag, not a counter. Nested bulk changes should read it first and put that value
    // back, since an inner SetRedraw(TRUE) would otherwise switch painting on while the outer
    // change is still running.
    BOOL GetRedraw() const { return m_bRedrawOn; }
    void EnableSelection(BOOL on = TRUE);
    BOOL IsSelectable() const { return m_bSelectOn; }
    void SetFixedColumnSelection(BOOL on) { m_bFixedColClickSelects = on; }
    BOOL GetFixedColumnSelection() const { return m_bFixedColClickSelects; }
    void SetFixedRowSelection(BOOL on) { m_bFixedRowClickSelects = on; }
    BOOL GetFixedRowSelection() const { return m_bFixedRowClickSelects; }
    void SetHeaderSort(BOOL on = TRUE) { m_bSortOnHeaderClick = on; }
    BOOL GetHeaderSort() const { return m_bSortOnHeaderClick; }
    void SetHandleTabKey(BOOL on = TRUE) { m_bTabKeyOwned = on; }
    BOOL GetHandleTabKey() const { return m_bTabKeyOwned; }
    void SetDoubleBuffering(BOOL on = TRUE) { m_bBuffered = on; }
    BOOL GetDoubleBuffering() const { return m_bBuffered; }
    void EnableTitleTips(BOOL on = TRUE) { m_bTips = on; }
    BOOL GetTitleTips() const { return m_bTips; }
    void SetHiddenColUnhide(BOOL on) { m_bHiddenColDrag = on; }
    BOOL GetHiddenColUnhide() const { return m_bHiddenColDrag; }
    void SetHiddenRowUnhide(BOOL on) { m_bHiddenRowDrag = on; }
    BOOL GetHiddenRowUnhide() const { return m_bHiddenRowDrag; }
    void EnableColumnHide(BOOL on = TRUE) { m_bColCanHide = on; }
    BOOL GetColumnHide() const { return m_bColCanHide; }
    void EnableRowHide(BOOL on = TRUE) { m_bRowCanHide = on; }
    BOOL GetRowHide() const { return m_bRowCanHide; }
    void SetTrackFocusCell(BOOL on) { m_bHeaderFollowsFocus = on; }
    BOOL GetTrackFocusCell() const { return m_bHeaderFollowsFocus; }
    void SetFrameFocusCell(BOOL on) { m_bFocusFrame = on; }
    BOOL GetFrameFocusCell() const { return m_bFocusFrame; }
    void SetAutoSizeStyle(int style) { m_nColAutoSizeStyle = style; }
    int GetAutoSizeStyle() const { return m_nColAutoSizeStyle; }
    void SetRowResize(BOOL on = TRUE) { m_bRowSizing = on; }
    BOOL GetRowResize() const { return m_bRowSizing; }
    void SetColumnResize(BOOL on = TRUE) { m_bColSizing = on; }
    BOOL GetColumnResize() const { return m_bColSizing; }
    // Keeps the bare pointer and makes no copy, so the image list has to stay alive for as long as
    // the grid may draw with it.
    void SetImageList(CImageList* images) { m_pImages = images; }
    CImageList* GetImageList() const { return m_pImages; }
    void SetPrintColours(BOOL on) { m_bPrintColours = on; }
    BOOL GetPrintColours() const { return m_bPrintColours; }
    void SetPrintScaled(BOOL on) { m_bPrintScaled = on; }
    BOOL GetPrintScaled() const { return m_bPrintScaled; }
    void SetWheelScrollLines(int lines) { m_nWheelLines = lines; }
    int GetWheelScrollLines() const { return m_nWheelLines; }
    // Storing a function does not sort anything; the new order shows only after the next sort that
    // uses it.
    void SetCompareFunction(CG_COMPAREFUNC compare) { m_pfnSortCompare = compare; }
    int GetSortColumn() const { return m_nSortCol; }
    BOOL GetSortAscending() const { return m_bSortAscending; }
    // Changes the recorded direction only. Rows already in place keep their order until a sort is
    // run.
    void SetSortAscending(BOOL ascending) { m_bSortAscending = ascending; }
    static int QueryWheelScrollLines();

    // --- Item access (virtual mode through the display request) -----------
    BOOL SetItem(const CG_ITEM* item);
    BOOL SetItemText(int row, int col, LPCWSTR text);
    CString GetItemText(int row, int col);
    BOOL SetItemState(int row, int col, UINT state);
    UINT GetItemState(int row, int col);
    BOOL SetItemBkColour(int row, int col, COLORREF color);
    BOOL SetItemFgColour(int row, int col, COLORREF color);
    BOOL SetItemFont(int row, int col, const LOGFONTW* font);
    void SetModified(BOOL modified, int row, int col);
    BOOL IsItemEditing(int row, int col);
    BOOL IsItemEditing(const CCellGridCellPos& cell) { return IsItemEditing(cell.row, cell.col); }
    BOOL IsCellEditable(int row, int col);
    BOOL IsCellEditable(const CCellGridCellPos& cell) { return IsCellEditable(cell.row, cell.col); }
    BOOL IsCellSelected(int row, int col);
    BOOL IsCellSelected(const CCellGridCellPos& cell) { return IsCellSelected(cell.row, cell.col); }
    // The upper limits are exclusive: with 10 rows, row 9 passes and row 10 fails. Fixed cells
    // count as valid, because the fixed counts are not looked at, and in a grid without rows or
    // columns no cell is valid.
    BOOL IsValidCell(int row, int col) const { return row >= 0 && row < m_nRows && col >= 0 && col < m_nCols; }
    BOOL IsValidCell(const CCellGridCellPos& cell) const { return IsValidCell(cell.row, cell.col); }
    BOOL IsValidRange(const CCellGridCellRange& range) const;
    // In virtual mode two calls can hand back the same transient cell filled anew. Code that
    // compares or copies between two cells must take what it needs from the first before it asks
    // for the second.
    CCellGridCellBase* GetCell(int row, int col);
    LRESULT SendNotifyToOwner(int row, int col, int code);
    LRESULT SendDispInfoRequest(CG_DISPINFO* info);
    LRESULT SendRangeHint(const CCellGridCellRange& range);

    // --- Layout and scrolling ---------------------------------------------
    int GetRowHeight(int row) const;
    int GetColumnWidth(int col) const;
    BOOL SetRowHeight(int row, int height);
    BOOL SetColumnWidth(int col, int width);
    int GetFixedRowHeight() const;
    int GetFixedColumnWidth() const;
    int GetVirtualWidth() const;
    int GetVirtualHeight() const;
    CCellGridCellPos GetCellFromPt(CPoint point, BOOL allowFixed);
    CCellGridCellPos GetTopLeftScrollCell(BOOL recompute);
    CCellGridCellRange GetVisibleScrollRange(LPRECT rect, BOOL recompute);
    BOOL GetCellOrigin(int row, int col, LPPOINT origin);
    BOOL GetCellOrigin(const CCellGridCellPos& cell, LPPOINT origin) { return GetCellOrigin(cell.row, cell.col, origin); }
    BOOL GetCellRect(int row, int col, LPRECT rect);
    BOOL GetCellRect(const CCellGridCellPos& cell, LPRECT rect) { return GetCellRect(cell.row, cell.col, rect); }
    CPoint GetPointInCell(int row, int col, CPoint point);
    BOOL IsCellVisible(int row, int col);
    BOOL IsCellVisible(const CCellGridCellPos& cell) { return IsCellVisible(cell.row, cell.col); }
    void EnsureVisible(int row, int col);
    void EnsureVisible(const CCellGridCellPos& cell) { EnsureVisible(cell.row, cell.col); }
    BOOL RedrawCell(int row, int col, CDC* dc);
    BOOL RedrawCell(const CCellGridCellPos& cell, CDC* dc) { return RedrawCell(cell.row, cell.col, dc); }
    BOOL InvalidateCellRect(int row, int col);
    BOOL InvalidateCellRect(const CCellGridCellPos& cell) { return InvalidateCellRect(cell.row, cell.col); }
    void Refresh();
    void ResetScrollBars();
    void EnableScrollBars(int bar, BOOL show);
    // Scroll messages carry only 16 bits of thumb position, so a position above 65,535 does not
    // survive in them; a large grid has to read the 32-bit value from the scroll bar.
    int GetScrollPos32(int bar, BOOL trackPos);
    int SetScrollPos32(int bar, int pos, BOOL redraw);
    BOOL AutoSizeColumn(int col, int style, BOOL resetScroll);
    BOOL AutoSizeRow(int row, BOOL resetScroll);
    virtual CImageList* CreateDragImage(LPPOINT hotSpot);
    void EraseBkgnd(CDC* dc);

    // --- Selection and focus ----------------------------------------------
    CCellGridCellPos GetFocusCell() const { return m_cellFocus; }
    CCellGridCellPos SetFocusCell(const CCellGridCellPos& cell);
    CCellGridCellPos SetFocusCell(int row, int col) { return SetFocusCell(CCellGridCellPos(row, col)); }
    // The order is row, column, row, column, and as all four are ints the compiler cannot catch a
    // swap. Rows 2 to 5 of column 1 are (2, 1, 5, 1).
    void SetSelectedRange(int minRow, int minCol, int maxRow, int maxCol, BOOL forceRepaint, BOOL select);
    void SetSelectedRange(const CCellGridCellRange& range, BOOL forceRepaint, BOOL select)
    {
        SetSelectedRange(range.minRow, range.minCol, range.maxRow, range.maxCol, forceRepaint, select);
    }
    void SelectAllCells();
    void SelectColumns(CCellGridCellPos cell, BOOL forceRepaint, BOOL select);
    void SelectRows(CCellGridCellPos cell, BOOL forceRepaint, BOOL select);
    void SelectCells(CCellGridCellPos cell, BOOL forceRepaint, BOOL select);
    void OnSelecting(const CCellGridCellPos& cell);
    CCellGridCellRange GetSelectedCellRange() const;
    void ResetSelectedRange();
    BOOL MouseOverRowResizeArea(CPoint point);
    BOOL MouseOverColumnResizeArea(CPoint point);
    virtual void OnFixedColumnClick(CCellGridCellPos cell);
    virtual void OnFixedRowClick(CCellGridCellPos cell);

    // --- Editing ------------------------------------------------------------
    virtual void OnEditCell(int row, int col, CPoint point, UINT ch);
    // The text is taken by value, so it stays usable even if the edit control it came from is
    // destroyed while the call runs.
    virtual void OnEndEditCell(int row, int col, CString text);
    virtual BOOL ValidateEdit(int row, int col, LPCWSTR text);
    virtual void EndEditing();
    // Last in the table of overridable operations: painting and the cell factory.
    virtual void OnDraw(CDC* dc);
    // Creating and destroying cells form a pair: an override that allocates in its own way needs a
    // DestroyCell that frees in the same way.
    virtual CCellGridCellBase* CreateCell(int row, int col);
    // Once the base destructor runs, virtual calls no longer reach an override in a derived class.
    // A class that overrides this should therefore let go of its cells in its own destructor.
    virtual void DestroyCell(int row, int col);
    void ValidateAndModifyCellContents(int row, int col, LPCWSTR text);

protected:
    BOOL SetupAttachedWindow();
    // Frees the rows from `first` on with their cells, and drops them.
    void FreeRowsFrom(int first);
    void PreSubclassWindow() override;
    void ApplyDefaultCellColours();
    // The window class must be registered before a window of it can be created, which includes a
    // dialog template that names the class.
    BOOL RegisterGridClass();
    void InvalidateGrid();
    CCellGridCellBase* FillVirtualCell(int row, int col);
    void ClearSortMarkIfNeeded(int col);
    // Static and given the map to work on, so it can serve the current as well as the previous
    // selection. The expected count matters because an MFC-style map does not enlarge its bucket
    // table while it fills; a table too small for a big selection would make each lookup walk a
    // long chain.
    static void PrepareSelectionMap(CCellGridSelectionMap& map, INT_PTR expected);
    BOOL IsInTextArea(const CCellGridCellPos& cell, CPoint point);
    // There are two results: the returned position and, through the reference, whether the move
    // wrapped.
    CCellGridCellPos NextTabWrapTarget(const CCellGridCellPos& from, BOOL backward, BOOL& wrapped);
    BOOL SortSpan(CG_COMPAREFUNC compare, int col, BOOL ascending, LPARAM data, int low, int high);
    void SwapRows(int row1, int row2);
    int NextPageRow(int row) const;  // printing: the first row of the page after the one starting at row
    // The same for columns. Both are const, so pages can be worked out in advance without
    // disturbing the print position of the running job.
    int NextPageCol(int col) const;
    // A printed cell's lines along its bottom and right edges, and a line at y = aboveY and
    // x = leftX unless they are kNoPrintLine.
    static constexpr int kNoPrintLine = INT_MIN;
    // Zero and small negative numbers can be real coordinates, which is why the marker for "no
    // line" is INT_MIN and not 0 or -1.
    void PrintGridLines(CDC* dc, const CRect& rect, int row, int col, int aboveY, int leftX);

    // Message handlers.
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* dc);
    void OnSize(UINT type, int cx, int cy);
    void OnHScroll(UINT code, UINT pos, CScrollBar* bar);
    void OnVScroll(UINT code, UINT pos, CScrollBar* bar);
    // One routine serves both axes. It is not given the position from the scroll message, so for
    // thumb movement it depends on asking the bar itself.
    void ScrollAxis(int bar, UINT code);
    BOOL OnMouseWheel(UINT flags, short delta, CPoint point);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    void OnLButtonDblClk(UINT flags, CPoint point);
    void OnRButtonUp(UINT flags, CPoint point);
    void OnMouseMove(UINT flags, CPoint point);
    void OnTimer(UINT_PTR id);
    void OnCaptureChanged(CWnd* wnd);
    BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);
    // Windows sends WM_GETDLGCODE to learn which keys a control in a dialog wants for itself.
    // Unless the grid claims them, the dialog uses Tab and the arrow keys for moving between
    // controls, and OnKeyDown does not see them.
    UINT OnGetDlgCode();
    void OnKeyDown(UINT ch, UINT repeat, UINT flags);
    void OnKeyUp(UINT ch, UINT repeat, UINT flags);
    void OnSysKeyDown(UINT ch, UINT repeat, UINT flags);
    void OnChar(UINT ch, UINT repeat, UINT flags);
    LRESULT OnImeChar(WPARAM wParam, LPARAM lParam);
    void OnSysColorChange();
    LRESULT OnSetFont(WPARAM wParam, LPARAM lParam);
    LRESULT OnGetFont(WPARAM wParam, LPARAM lParam);
    void OnEndInPlaceEdit(NMHDR* header, LRESULT* result);
    // These four wrappers pass the menu commands on to the virtual functions, so a derived class
    // that overrides OnEditCut and its siblings is reached without message map entries of its own.
    void OnCmdEditCut() { OnEditCut(); }
    void OnCmdEditCopy() { OnEditCopy(); }
    void OnCmdEditPaste() { OnEditPaste(); }
    void OnCmdEditSelectAll() { OnEditSelectAll(); }
    void OnUpdateEditCut(CCmdUI* cmdUI);
    void OnUpdateEditCopy(CCmdUI* cmdUI);
    void OnUpdateEditPaste(CCmdUI* cmdUI);
    void OnUpdateEditSelectAll(CCmdUI* cmdUI);
    DECLARE_MESSAGE_MAP()

public:
    // Colours and options (plain members; the accessors above set them).
    COLORREF m_crOuterBack;
    COLORREF m_crGridLine = RGB(0xC0, 0xC0, 0xC0);
    COLORREF m_crSysText = 0, m_crSysWindow = 0, m_crSysFace = 0, m_crSysShadow = 0;
    // CLR_DEFAULT is a marker and not a colour to paint with, so it has to be replaced by a real
    // one before the tip is drawn.
    COLORREF m_crTipBack = CLR_DEFAULT;
    COLORREF m_crTipText = CLR_DEFAULT;
    // Set this through SetVirtualMode and not directly: unlike most option setters, that one is
    // not a plain inline store. The same holds for m_bRedrawOn and m_bSelectOn.
    BOOL m_bVirtual = FALSE;
    LPARAM m_lDispParam = 0;
    CG_DISPCALLBACK m_pfnDisp = nullptr;
    int m_nLineMode = GridLinesBoth;
    BOOL m_bEditable = TRUE;
    BOOL m_bModified = FALSE;
    BOOL m_bDragDropOn = FALSE;
    BOOL m_bRowMode = FALSE;
    BOOL m_bOneRowSelect = FALSE;
    BOOL m_bOneColSelect = FALSE;
    BOOL m_bRedrawOn = TRUE;
    BOOL m_bSelectOn = TRUE;
    BOOL m_bFixedColClickSelects = TRUE;
    BOOL m_bFixedRowClickSelects = TRUE;
    BOOL m_bSortOnHeaderClick = FALSE;
    BOOL m_bTabKeyOwned = TRUE;
    BOOL m_bBuffered = TRUE;
    BOOL m_bTips = TRUE;
    UINT m_nShownBars = 0;
    BOOL m_bPrintScaled = FALSE;
    BOOL m_bHiddenColDrag = TRUE;
    BOOL m_bHiddenRowDrag = TRUE;
    BOOL m_bColCanHide = TRUE;
    BOOL m_bRowCanHide = TRUE;
    BOOL m_bHeaderFollowsFocus = TRUE;
    BOOL m_bFocusFrame = TRUE;
    int m_nColAutoSizeStyle = AutoSizeBoth;

protected:
    // Fixed rows and columns are included in the totals: with 10 rows of which 1 is fixed, row 0
    // is the header and rows 1 to 9 scroll. A fixed count must therefore not exceed its total.
    int m_nRows = 0, m_nFixedRows = 0, m_nCols = 0, m_nFixedCols = 0;
    // Indexed by row number, so its length has to follow the row count. Any write here or to
    // m_aColWidths must be followed by SizesChanged.
    CArray<int, int> m_aRowHeights;
    CArray<int, int> m_aColWidths;
    int m_nVScrollLimit = 0, m_nHScrollLimit = 0;
    // Has no initializer here, so the constructor must set it before the first cell is created.
    CRuntimeClass* m_pCellClass;
    // The four default cells match the four combinations of the two flags of GetDefaultCell. They
    // are held by value, so a pointer to one of them is valid only while the grid exists.
    CCellGridDefaultCell m_defCell;
    CCellGridDefaultCell m_defFixedColCell;
    CCellGridDefaultCell m_defFixedRowCell;
    CCellGridDefaultCell m_defCornerCell;
    CFont m_fontPrint;
    CImageList* m_pImages = nullptr;
    // Holds raw pointers: removing an entry frees neither the row's array nor its cells. Shrink it
    // through FreeRowsFrom, which frees them before dropping the rows.
    CTypedPtrArray<CObArray, CObArray*> m_aRows;  // one array of cells per row

    int m_nMouseMode = MouseIdle;
    BOOL m_bLeftDown = FALSE;
    CPoint m_ptLeftDown, m_ptLastMouse;
    // These are positions, not pointers, so they outlive the cells they name; after rows or
    // columns are removed they may lie outside the grid and need IsValidCell before use.
    CCellGridCellPos m_cellLeftDown, m_cellSelStart, m_cellFocus, m_cellTopLeft;
    // SetTimer returns 0 on failure and a nonzero id on success, so 0 can stand for "no timer
    // running".
    UINT m_nAutoScrollTimer = 0;
    // In milliseconds: 25 gives at most 40 timer ticks a second.
    UINT m_nAutoScrollMs = 25;
    int m_nDividerSlack = 3;
    BOOL m_bRowSizing = TRUE;
    BOOL m_bColSizing = TRUE;
    // Has no initializer here either, so the constructor has to supply the value.
    int m_nWheelLines;
    // Memory and walking time follow the number of selected cells, not the size of the grid.
    // Entries name positions, so after rows are sorted or removed the same entry refers to
    // different content.
    CCellGridSelectionMap m_mapSelected;
    CCellGridSelectionMap m_mapPrevSelected;
    CCellTitleTip m_tip;
    CCellGridCellPos m_cellDragOver;
    CCellGridDropTarget m_dropTarget;
    BOOL m_bSortAscending = TRUE;
    // Column 0 can be sorted, so "no sort column" has to be -1.
    int m_nSortCol = -1;
    CG_COMPAREFUNC m_pfnSortCompare = nullptr;
    BOOL m_bPrintColours = TRUE;
    int m_nHeaderHeight = 2, m_nFooterHeight = 2, m_nLeftMargin = 4, m_nRightMargin = 4, m_nTopMargin = 1,
        m_nBottomMargin = 1, m_nGap = 1;

    // Printing state of the current job.
    CSize m_CharSize{0, 0};
    CSize m_PaperSize{0, 0};
    CSize m_LogicalPageSize{0, 0};
    int m_nPageHeight = 0, m_nPageWidth = 0, m_nPageCount = 0, m_nPageMultiplier = 1;
    int m_nCurrPrintRow = 0, m_nPrintColumn = 0;

    // The transient cell and request record of virtual mode, one per grid:
    // a cell pointer from a virtual grid is valid until its next request.
    CG_DISPINFO m_virtualInfo;
    // Owned by the grid and empty until a cell is made for it. Callers that receive this cell must
    // not delete it.
    std::unique_ptr<CCellGridCell> m_pVirtualCell;

    // Sums of all row heights and column widths (-1: to be counted again),
    // so that setting the sizes of many rows one by one stays linear.
    mutable int m_nTotalHeight = -1;
    // Both sums are mutable so that const functions can fill them in when they are first needed.
    mutable int m_nTotalWidth = -1;
    // Call this after every change to a height or width, or the old totals stay in use. Setting
    // 1,000 row heights in a row just stores -1 each time, and one later recount adds up 1,000
    // values; recounting at each step would take a million additions. The marker is -1 because 0
    // is the true total of an empty grid.
    void SizesChanged() { m_nTotalHeight = m_nTotalWidth = -1; }

    // Re-entry guards, one per grid.
    BOOL m_bInSetup = FALSE;
    // Showing or hiding a scroll bar changes the client area, which makes Windows send WM_SIZE
    // again from inside the size handling. The guard keeps that from recursing.
    BOOL m_bInSize = FALSE;
    // OLE accepts one drop target per window and refuses a second registration, so the grid has to
    // remember that it has registered.
    BOOL m_bDropRegistered = FALSE;
};
