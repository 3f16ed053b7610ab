// The library's grid control: a header bar, an optional row-header strip and
// group-by box, and a list of rows of typed cells that can be nested, sorted
// on several columns, grouped by columns (with group rows of its own),
// selected in ranges, edited in place, saved and exported, printed, or shown
// as a virtual list whose rows are asked for on demand.
#pragma once

#include "officeui/controls/DARAInplaceToolTipCtrl.h"
#include "officeui/controls/DARAScrollBar.h"
#include "officeui/controls/DARAWnd.h"
#include "officeui/grid/DARAGridColumnList.h"
#include "officeui/grid/DARAGridRowCache.h"
#include "officeui/grid/DARAGridTypes.h"

#include <cstddef>
#include <unordered_map>
#include <vector>

class CDARAGridItem;
class CDARAGridRow;
class CDARAGridColumnChooser;
class CDARAGridColorPopup;
class CDARAGridDropMarkerWnd;
class CDARAGridHeaderDragWnd;
class CPrintInfo;

// Request record of virtual mode: filled by the grid, completed by the
// owner (through the callback or WM_NOTIFY with code -177).
struct DARAGRID_DISPINFO {
    NMHDR hdr;
    int nReserved;  // 0
    int nRow;
    int nColumn;  // -1: the row itself
    VARIANT varValue;
    int nImage;
    DWORD_PTR dwData;
    COLORREF clrBackground;
    COLORREF clrText;
    LOGFONTW font;
};
#ifndef _WIN64
// The 32-bit record's layout, as owners built against it read it.
static_assert(offsetof(DARAGRID_DISPINFO, font) + sizeof(LOGFONTW) == 148, "DARAGRID_DISPINFO holds 148 bytes");
static_assert(offsetof(DARAGRID_DISPINFO, nRow) == 16 && offsetof(DARAGRID_DISPINFO, nColumn) == 20,
              "row and column at 16 and 20");
static_assert(offsetof(DARAGRID_DISPINFO, varValue) == 24 && offsetof(DARAGRID_DISPINFO, nImage) == 40 &&
                  offsetof(DARAGRID_DISPINFO, font) == 56,
              "value at 24, image at 40, font at 56");
#endif
typedef BOOL(CALLBACK* DARAGRID_CALLBACK)(DARAGRID_DISPINFO* pInfo, LPARAM lParam);

// One printed page: rows from the first (ordinary rows, group rows and
// both together), and its horizontal offset.
struct CDARAGridPage {
    int m_nFirstRow = 0;
    int m_nRows = 0;
    int m_nOffsetX = 0;
    int m_nGroupRows = 0;
    int m_nTotalRows = 0;
};

// A print job's state, which the job's print info points to (its user
// data): the job's rows, the page being printed and where its rows went.
struct CDARAGridPrintState {
    int m_nFirstRow = 0;  // the job's rows, in the shown list
    int m_nLastRow = -1;
    int m_nVisibleColumns = 0;
    int m_nRowsBefore = 0;       // ordinary and group rows printed before
    int m_nGroupRowsBefore = 0;  // the current page
    int m_nCurPage = 1;
    int m_nPageFirstRow = 0;
    int m_nPageRows = 0;
    int m_nPageGroupRows = 0;
    int m_nPageTotalRows = 0;
    int m_nOffsetX = 0;  // the page's horizontal offset
    int m_nOffsetY = 0;  // the height printed before the page
    CRect m_rectRows;    // what the page's rows occupy
    int m_nScaleX = 1;   // printer pixels per screen pixel
    int m_nScaleY = 1;
    int m_nRowCounter = -1;  // the id the print layout gives the next row
};

class CDARAGridCtrl : public CDARAWnd {
    DECLARE_DYNAMIC(CDARAGridCtrl)
public:
    CDARAGridCtrl();
    ~CDARAGridCtrl() override;

    // ---- virtual operations, in the order derived grids are built against ----
    virtual int GetRowHeaderWidth();
    virtual void SetSortColumn(int nColumn, BOOL bAscending = TRUE, BOOL bAdd = FALSE);
    virtual void ToggleColumnSort(int nColumn);
    virtual BOOL IsSortingActive() const { return m_columns.GetSortColumnCount() > 0; }
    virtual BOOL GetMarkSortedColumn() const { return m_markSortedColumn; }
    virtual CDARAGridColumnList& GetColumnsInfo() { return m_columns; }
    virtual BOOL SetCurSel(int nRow, int nColumn, DWORD dwFlags = 0x80 | 0x8, BOOL bRedraw = TRUE);
    virtual void OnColorPopupClosed(CDARAGridColorPopup* pPopup);
    // A colour chosen in the current colour item's pop-up.
    virtual void OnColorSelected(COLORREF color);
    virtual void OnItemChanged(CDARAGridItem* pItem, int nRow, int nColumn);
    virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    virtual CDARAGridRow* CreateGroupRow(const CString& strCaption);
    virtual CDARAGridRow* CreateMultiColumnRow(int nColumns);
    // The plain row every row factory starts from.
    virtual CDARAGridRow* CreateNewRow();
    virtual CDARAGridRow* CreateRow();
    // A group row with its caption.
    virtual CDARAGridRow* CreateRow(const CString& strCaption);
    virtual CDARAGridRow* CreateRow(int nColumns);  // a row with one item per column
    virtual CDARAGridItem* CreateItem(int nRow, int nColumn);
    virtual void UpdateMergedItems();
    // The current row changed in a whole-row, single-selection grid.
    virtual void OnChangeCurrentRow(CDARAGridRow* /*pNewRow*/, CDARAGridRow* /*pOldRow*/) {}
    virtual BOOL EditItem(CDARAGridRow* pRow, LPPOINT lptClick = nullptr);
    // A press on the current cell's button: an open editor's text is stored
    // first, then the cell opens its list or dialog.
    virtual void OnItemButtonClick(CPoint point, UINT nFlags);
    virtual BOOL EndEditItem(BOOL bUpdateData = TRUE);
    // A derived grid's say on the edited row before its values are stored;
    // FALSE keeps the editor open.
    virtual BOOL ValidateItemData(CDARAGridRow* /*pRow*/) { return TRUE; }
    // One row: its indent, caption or cells, and its outline; FALSE when it
    // starts below the area being painted.
    virtual BOOL DrawRow(CDC* pDC, CDARAGridRow* pRow);
    virtual void RecalcLayout();
    // Rows with value fields draw a caption only when this says so.
    virtual BOOL DrawValueRowCaption() const { return FALSE; }
    virtual void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo);
    virtual void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo);
    virtual void OnPrint(CDC* pDC, CPrintInfo* pInfo);
    virtual void AdjustPrintTop(CDC* pDC, CRect& rectDraw);
    virtual void AdjustPrintBottom(CDC* pDC, CRect& rectDraw);
    // Half an inch on every side, in the printer's own units.
    virtual CRect GetPrintMargins(CDC* pDC);
    virtual void PreparePrintInfo(CPrintInfo* pInfo, int nFirstRow, int nLastRow);
    virtual int CalcPrintPages(CDC* pDC, const CRect& rectPage);
    // Fills the print state for the page (the print info's current page,
    // else the state's) and lays the page's rows out on it.
    virtual void PreparePrintPage(CDC* pDC, CPrintInfo* pInfo);
    // The page list for the drawing rectangle less the page areas: pages of
    // rows, each followed by its continuations across; their number.
    virtual int Paginate(CDC* pDC, const CRect& rectPage);
    // Appends a page of rows and the pages that continue it to the right
    // (offsets of one page width each); how many were added.
    virtual int AddPrintPage(const CDARAGridPage& page, const CRect& rectPage);
    virtual BOOL PrintRow(CDC* pDC, CDARAGridRow* pRow, const CRect& rectRows, int nOffsetX);
    virtual BOOL HideGroupedColumn(int) { return FALSE; }
    virtual BOOL CanRemoveColumnByDrag(int) { return (m_headerFlags & 2) != 0; }
    virtual BOOL CanMoveColumn(int, int) { return TRUE; }
    virtual BOOL LoadState(LPCTSTR lpszProfileName = nullptr, int nIndex = -1);
    virtual BOOL SaveState(LPCTSTR lpszProfileName = nullptr, int nIndex = -1);
    virtual void ExportRangeToHTML(CString& strHTML, const CDARAGridRange& range);
    virtual void ExportToHTML(CString& strHTML);
    virtual void ExportRowToHTML(CDARAGridRow* pRow, CString& strHTML);
    virtual CString EscapeHTML(const CString& strText);
    virtual void ResetState();
    virtual void InitControl();
    virtual void UpdateColors();
    virtual void UpdateRowHeights();
    // The control's background: its background brush, else the look's.
    virtual void FillBackground(CDC* pDC, CRect rect);
    virtual COLORREF FillSelectedCell(CDC* pDC, CRect rect, CDARAGridItem* pItem);
    // The indent left of a row's cells; bBorder asks for the entry's line at
    // its right edge.
    virtual void FillRowIndent(CDC* pDC, CRect rect, CDARAGridRow* pRow, BOOL bBorder);
    virtual void DrawRows(CDC* pDC);
    virtual void DrawGroupBox(CDC* pDC, CRect rect);
    virtual void DrawHeader(CDC* pDC);
    virtual void DrawSortArrow(CDC* pDC, CRect rect, BOOL bAscending);
    // The header bar's face: the header colour entry, else the look's.
    virtual void FillHeaderBackground(CDC* pDC, CRect rect);
    // The face of a column's header cell (normal, hot or pressed); the
    // column list draws the rest of the cell over it.
    virtual void DrawHeaderItem(CDC* pDC, CRect rect, int nColumn);
    virtual void FillBackgroundArea(CDC* pDC, CRect rect);
    virtual void DrawRowHeaderItem(CDC* pDC, CDARAGridRow* pRow);
    virtual void DrawCorner(CDC* pDC);
    virtual void DrawRowNumber(CDC* pDC, CDARAGridRow* pRow, CRect rect, BOOL bSelected, BOOL bCorner);
    // The empty bands above and below the rows, in the button-face colour.
    virtual void FillTopBand(CDC* pDC);
    virtual void FillBottomBand(CDC* pDC);
    virtual void DrawSelectionBorder(CDC* pDC);
    virtual void DrawHeaderPart(CDC* pDC, GridHeaderPart& part);
    virtual void FillHeaderPartBackground(CDC* pDC, GridHeaderPart& part);
    virtual void GetHeaderPartMargins(CRect& rectInner, CRect& rectOuter, GridHeaderPart& part);
    // The frame around the cells from the current cell to the moving end of
    // a single range (also sets m_rectSelBorderClip), and its drawing.
    virtual CRect CalcSelectionBorderRect();
    // Room a derived grid keeps at the top and the bottom of every page for
    // a page header and footer of its own (none here), and the drawing
    // rectangle moved off them.
    virtual int GetPrintPageHeaderHeight(CDC* /*pDC*/) { return 0; }
    virtual int GetPrintPageFooterHeight(CDC* /*pDC*/) { return 0; }
    virtual CRect GetGroupBoxRect(CDC* pDC, const CRect& rectClient);
    virtual CRect GetHeaderRect(CDC* pDC, const CRect& rectClient);
    virtual CRect GetRowHeaderRect(CDC* pDC, const CRect& rectClient);
    virtual CRect GetCornerRect(CDC* pDC, const CRect& rectClient);
    virtual CRect GetRowsRect(CDC* pDC, const CRect& rectClient);
    // The colours pages are printed in.
    virtual void InitPrintColors();
    // The page's column header: captions and sort arrows, clipped to the page.
    virtual void PrintHeader(CDC* pDC, const CRect& rectHeader, const CRect& rectPage, int nOffsetX);
    virtual void PrintRowHeader(CDC* pDC, CDARAGridRow* pRow, const CRect& rect);
    virtual void PrintCorner(CDC* pDC, const CRect& rect);
    virtual void PrintRowNumber(CDC* pDC, CDARAGridRow* pRow, CRect rect);
    // The page's rows and row headers, and the grid lines between columns.
    virtual void PrintRows(CDC* pDC);
    // The clipboard keys of an open cell editor go to the editor before any
    // accelerator of the frame can take them; TRUE when one was sent.
    virtual BOOL ProcessClipboardAccelerators(UINT nKey);
    // Column borders may also be dragged inside the rows area.
    virtual BOOL CanResizeColumnsInRows() const { return TRUE; }
    // A double click on a column's border in the header; nothing here.
    virtual void OnHeaderDblClick(int /*nColumn*/) {}
    virtual void OnHeaderClick(int) {}
    virtual BOOL IsRowFilteredOut(CDARAGridRow*) { return FALSE; }
    // Header buttons: a square at the right end of a header cell, shown for
    // the columns a derived control says have one.
    virtual BOOL HasHeaderButtons(int) const { return FALSE; }
    virtual int GetHeaderButtonImage(int) const { return -1; }
    virtual void DrawHeaderButton(CDC* pDC, CRect rect, int nColumn, BOOL bShowSortArrow);
    virtual void OnHeaderButtonClick(int, CRect) {}
    virtual CRect GetHeaderButtonRect(CRect rect, int nColumn) const;
    virtual void SelectAll();
    // A click on a row's header in a single-selection grid; selects the row.
    virtual void OnRowHeaderClick(CDARAGridRow* pRow, const CRect& rect);
    virtual int CompareItems(const CDARAGridItem* pItem1, const CDARAGridItem* pItem2) const;
    virtual int CompareRowsByItems(const CDARAGridRow* pRow1, const CDARAGridRow* pRow2, int nColumn) const;
    virtual int CompareRows(const CDARAGridRow* pRow1, const CDARAGridRow* pRow2, int nColumn) const;
    virtual int CompareRowsAll(const CDARAGridRow* pRow1, const CDARAGridRow* pRow2) const;
    virtual BOOL CanGroupByColumn(int) { return TRUE; }
    virtual CString GetGroupRowCaption(int nColumn, CDARAGridItem* pItem);
    virtual int GetRowSortNumber(const CDARAGridRow*, int) const { return -1; }
    virtual CString GetRowGroupText(int, int) const { return CString(); }
    virtual BOOL GetGroupRowFirstText(const CDARAGridRow* pRow, CString& strText) const;
    virtual void ReleaseMouseCapture() { ::ReleaseCapture(); }
    virtual BOOL GetEditOnSelect() const { return m_editOnSelect; }
    virtual BOOL IsCellEditEnabled() const { return !m_readOnly; }
    virtual int GetExpandBoxWidth() const;
    virtual int GetGroupIndent() const;
    virtual int GetExpandButtonSize() const { return m_rowHeight; }
    // Called after the rows scrolled vertically.
    virtual void OnVertScrolled() {}
    virtual void NotifySelChanging(const CDARAGridRange& range, BOOL bSelect);
    virtual void NotifySelChanged(const CDARAGridRange& range, BOOL bSelect);
    virtual void OnColumnWidthChanged() {}
    virtual void OnHideColumnChooser();
    virtual int GetMinColumnWidth(int) { return m_rowHeight; }
    virtual int GetColumnDefaultWidth(int) { return -1; }
    virtual int GroupBoxHitTest(CPoint pt, CRect& rect);
    virtual int GroupBoxDropPosition(CPoint pt, CPoint& ptMarker);
    // The row whose header holds the point, with that header's rectangle.
    virtual CDARAGridRow* RowHeaderHitTest(CPoint point, CRect& rect);
    virtual BOOL IsSelectionBorderShown() const { return m_showSelBorder && !m_wholeRowSel; }
    // Follows a border drag to x (-1 ends it): the width itself in live
    // mode, else the line that shows where the border goes.
    virtual void TrackColumnResize(int x);
    virtual BOOL SetColumnWidth(int nColumn, int nWidth);
    // The tip over a cut-short text at the point: a value, or a group
    // row's caption.
    virtual void ShowCellTip(int x, int y);
    virtual void RecalcRowRects();
    virtual void OffsetRowRects(int dx, int dy);
    virtual void RebuildGroups();
    // The group captions' font: the control's font at weight 700.
    virtual void CreateBoldFont();
    virtual void DeleteBoldFont();
    // The left margin an edit control gives the control's font; in-place
    // editors are moved left by it so that their text stays where the cell
    // drew it.
    virtual void CalcEditMargin();
    virtual BOOL StartDragColumn(int nColumn, CRect rect, BOOL bFromGroupBox, BOOL bFromChooser);
    virtual BOOL DragColumn(CPoint ptScreen);
    virtual BOOL StopDragColumn(int x, int y, BOOL bDrop);
    virtual BOOL GetDispInfo(DARAGRID_DISPINFO* pInfo);
    virtual CDARAGridRow* CreateVirtualRow(int nIndex);
    virtual CDARAGridRow* CreateRowFromDispInfo(DARAGRID_DISPINFO* pInfo);
    virtual CDARAGridItem* CreateItemFromDispInfo(DARAGRID_DISPINFO* pInfo);

    // ---- further virtual operations of the library ----
    virtual BOOL IsBarColors() const { return m_bBarColors; }
    virtual BOOL IsGrayGroups() const { return m_bGrayGroups; }
    virtual BOOL IsFocused() const { return m_bFocused; }
    virtual COLORREF GetEvenRowColor() const { return m_clrEvenRow; }
    virtual COLORREF GetSelectionColor() const { return m_clrSelection; }
    // Draws the picture on any DC (the paint's buffer, a test's bitmap).
    virtual void OnDraw(CDC* pDC);
    // The row at a position of the shown list and all its descendants; the
    // number of rows removed (0 in virtual mode).
    virtual int RemoveRow(int nPos, BOOL bRecalcLayout = TRUE);
    virtual void SelectRange(const CDARAGridRange& range, BOOL bSelect, BOOL bRedraw);
    virtual void SelectItemsInRow(CDARAGridRow* pRow, const CDARAGridRange& range, BOOL bSelect, BOOL bRedraw);

    void SetMarkSortedColumn(BOOL bMark, BOOL bRedraw = TRUE);

    // ---- looks the visual manager reads ----
    BOOL m_bBarColors = FALSE;
    BOOL m_bGrayGroups = FALSE;
    BOOL m_bFocused = FALSE;
    COLORREF m_clrEvenRow = (COLORREF)-1;
    COLORREF m_clrSelection = RGB(255, 255, 255);

    // ---- columns ----
    int InsertColumn(int nPos, LPCTSTR lpszCaption, int nWidth, int nImage = -1);
    int GetColumnCount() const { return m_columns.GetColumnCount(); }
    CString GetColumnName(int nColumn) const { return m_columns.GetColumnName(nColumn); }
    int GetColumnAlign(int nColumn) const { return m_columns.GetColumnAlign(nColumn); }
    BOOL SetColumnOption(int nColumn, BOOL bFixed) { return m_columns.SetColumnFixedWidth(nColumn, bFixed); }
    BOOL SetColumnVisible(int nColumn, BOOL bVisible);
    void SetHeaderOption(BOOL bStretch);

    // ---- rows ----
    int AddRow(CDARAGridRow* pRow, BOOL bRecalcLayout = TRUE);
    // Inserts after the row at nPos of the all-rows list (appends when nPos
    // is no position of it); the row's id.
    int InsertRowAfter(int nPos, CDARAGridRow* pRow, BOOL bRedraw = FALSE);
    // Removes the one row (its sub-rows stay, without a parent); FALSE for a
    // group row that grouping made and for a row not in the grid.
    BOOL RemoveRow(CDARAGridRow* pRow, BOOL bRecalcLayout = TRUE);
    void RemoveAll();
    int GetRowCount() const { return static_cast<int>(m_allRows.size()); }
    // The row with an id (its position in the shown list; while grouping,
    // ids past the list name the group rows in turn).
    CDARAGridRow* GetRow(int nId) const;
    // Rows as shown: the display list while sorting or grouping, else the
    // all-rows list.
    const std::vector<CDARAGridRow*>& ShownList() const;
    int GetShownRowCount(BOOL bVisibleOnly = TRUE) const;
    CDARAGridRow* GetShownRow(int nIndex) const;
    int IndexOfShownRow(const CDARAGridRow* pRow) const;
    BOOL IsRowShown(const CDARAGridRow* pRow) const;
    void ExpandAll(BOOL bExpand = TRUE);
    int GetFlaggedRowCount(BOOL bShownOnly) const;

    // ---- item changes and owner notification ----
    CWnd* NotifyTarget() const;
    void SetOwnerWindow(CWnd* pOwner) { m_pOwnerWnd = pOwner; }

    // ---- layout ----
    // The area rectangles are a printed page's (pDC the printer's, while printing).
    BOOL IsPrintLayout(CDC* pDC) const;
    int GetGroupBoxHeight(int nGroups) const;
    void AdjustScrollBars();
    CScrollBar* GetScrollBarCtrl(int nBar) const override;
    void EnsureVisible(CDARAGridRow* pRow, BOOL bExpandParents = FALSE);

    // ---- painting ----
    // The paint's box of rows (the DC's clip box, from the rows' top), and
    // the clip of one drawing step of a row inside it.
    void BeginPaintClip(CDC* pDC);
    void SelectRowStepClip(CDC* pDC, CRgn& region, const CRect& rect);
    void EndRowStepClip(CDC* pDC, CRgn& region);
    void SetHeaderButtonImageList(CImageList* pImages) { m_headerButtonImages = pImages; }
    // The header cell under the mouse and the column whose header button is
    // under it (-1 none).
    int GetHotColumn() const { return m_columns.m_hotColumn; }
    int GetHotButtonColumn() const { return m_columns.m_hotButtonColumn; }
    CRect GetTopBandRect() const;
    CRect GetBottomBandRect() const;
    // Recomputes m_rectSelBorder, invalidating the old and new frame.
    void UpdateSelectionBorder(BOOL bRedraw);
    // The index-th item of the group-by box (levels without a column not
    // counted): its column and rectangle, measured in the DC's font; -1 and
    // an empty rectangle when there is none.
    int GetGroupByItemRect(int nIndex, RECT& rect, CDC* pDC);
    CRect GetGroupByItemRect(int nIndex);

    // ---- selection ----
    BOOL SetCurSel(const CDARAGridItemID& id, DWORD dwFlags = 0x80 | 0x8, BOOL bRedraw = TRUE)
    {
        return SetCurSel(id.m_nRow, id.m_nColumn, dwFlags, bRedraw);
    }
    // The whole row current and selected (null clears the selection).
    void SetCurSelRow(CDARAGridRow* pRow, BOOL bRedraw = TRUE);
    BOOL SelectRow(int nId, BOOL bRedraw = TRUE);
    BOOL PreTranslateMessage(MSG* pMsg) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // While a cell is edited: a mouse message for the editor (or its spin
    // box) goes to it; a left press elsewhere ends the edit. TRUE when the
    // message was consumed.
    BOOL RouteMouseToEditor(const MSG& msg);
    // Takes the mouse back while an edit lasts and nothing else holds it.
    void KeepEditorMouse();
    const CDARAGridItemID& GetCurSelItemID() const { return m_currentId; }
    CDARAGridRow* GetCurSel() const;
    CDARAGridItem* GetCurSelItem(CDARAGridRow* pRow = nullptr) const;
    int GetSelectionCount() const { return static_cast<int>(m_selRanges.size()); }
    BOOL GetSelection(int nIndex, CDARAGridRange& range) const;
    BOOL IsItemSelected(int nRow, int nColumn) const;
    // What the header and row-header strip show as selected.
    BOOL IsRowSelected(int nRow) const;
    BOOL IsColumnSelected(int nColumn) const;
    BOOL IsAllSelected() const;
    // A new range for the id, or the last range re-sized from the current id
    // to it; FALSE when the same range is already in the list.
    BOOL UpdateSelectionRange(const CDARAGridItemID& id, DWORD dwFlags, BOOL bNewRange, BOOL bRedraw, int nFirstColumn,
                              int nFirstRow, int nLastColumn, int nLastRow);
    // The merged block of the cell (the hint, when given, is its item), or null.
    CDARAGridRange* GetCellMergedRange(int nRow, int nColumn, CDARAGridItem* pItemHint, CDARAGridRange& range);
    CRect GetRangeRect(const CDARAGridRange& range);
    void InvalidateRange(const CDARAGridRange& range);
    // Merged blocks laid out again after a layout pass: a block's top-left
    // cell in view is listed when it moves, and the pass gives its block
    // the rectangle that cell and the block's extent make.
    void AddMergedItemToUpdate(CDARAGridItem* pItem);
    // A listed cell going away leaves the list.
    void ForgetMergedItem(CDARAGridItem* pItem);
    // Columns between two columns in display order, both included.
    std::vector<int> ColumnsBetween(int nFirst, int nSecond) const;

    // ---- editing ----
    // The row whose cell has an editor open, or null.
    CDARAGridRow* FindEditingRow() const;
    void SetReadOnly(BOOL bReadOnly = TRUE) { m_readOnly = bReadOnly; }

    // ---- hit testing ----
    // The row, cell and area under the point; outside the rows area only
    // when bAnywhere is set.
    CDARAGridRow* HitTest(CPoint pt, CDARAGridItemID& id, CDARAGridItem*& pItem, int* pArea = nullptr,
                          BOOL bAnywhere = FALSE);
    // Puts a shown tip away, with the mouse it held.
    void HideCellTip();

    // ---- sorting and grouping ----
    BOOL RemoveSortColumn(int nColumn);
    BOOL GetMultiSort() const { return m_columns.m_multiSort; }
    void EnableMultipleSort(BOOL bEnable = TRUE) { m_columns.m_multiSort = bEnable; }
    int InsertGroupColumn(int nPosition, int nColumn);
    BOOL RemoveGroupColumn(int nColumn);
    BOOL IsGrouping() const { return m_columns.GetGroupColumnCount() > 0; }

    // ---- column drag, group-by box and chooser ----
    void ShowColumnsChooser(BOOL bShow = TRUE);
    BOOL IsColumnsChooserVisible() const;
    CDARAGridColumnChooser* GetColumnChooser() const { return m_pColumnChooser; }
    // The caption that follows a column drag and the insertion marker (null
    // when there is no drag, or before it has moved).
    CDARAGridHeaderDragWnd* GetDragWnd() const { return m_pDragWnd; }
    CDARAGridDropMarkerWnd* GetDropMarker() const { return m_pDropMarker; }
    // Where the running column drag came from.
    BOOL IsDragFromGroupBox() const { return m_dragFromGroupBox; }
    BOOL IsDragFromChooser() const { return m_dragFromChooser; }
    // The display position of the header column under a client point (-1
    // none), and whether the point lies right of that column's middle.
    int HeaderDropPosition(CPoint ptClient, BOOL* pRightHalf = nullptr) const;

    // ---- the names the converter's and the Gantt chart's grids use ----
    int AddGroupingColumn(int nPosition, int nColumn) { return InsertGroupColumn(nPosition, nColumn); }
    // Ends an edit, shows or hides the header, sets the header flags.
    void SetOptionAndFlags(BOOL bShowHeader, DWORD dwFlags);
    // Whether a changed row or item is painted at once (on) or with the next paint (off);
    // bRedraw repaints the whole grid now.
    void SetRedrawOption(BOOL bImmediate, BOOL bRedraw);
    BOOL IsImmediateRedraw() const { return m_immediateRedraw; }
    void AdjustLayout() { RecalcLayout(); }
    CDARAGridRow* GetCurrentRow() const { return m_currentRow; }
    void Sort(int nColumn) { ToggleColumnSort(nColumn); }

    // ---- state and export ----
    // The state's values as archive bytes (what LoadState/SaveState keep).
    struct StateBlobs {
        std::vector<BYTE> columns, widths, order, grouping, sorting;
        CRect rectChooser;
        DWORD dwChooserVisible = 0;
    };
    void GetStateBlobs(StateBlobs& blobs);
    // Applies saved values after checking them against the columns; FALSE
    // (nothing changed) when any part is inconsistent.
    BOOL ApplyStateBlobs(const StateBlobs& blobs);
    // Walks a range's rows as shown (in virtual mode the cached ones) and,
    // per row, its existing items in the range's columns in display order:
    // the first row callback before the row's items, the item callback per
    // item, the second row callback after them (any may be null).
    typedef void (*RangeRowCallback)(CDARAGridCtrl* pGrid, CDARAGridRow* pRow, LPVOID pData);
    typedef void (*RangeItemCallback)(CDARAGridCtrl* pGrid, CDARAGridRow* pRow, CDARAGridItem* pItem, LPVOID pData);
    typedef void (*RangeColumnCallback)(CDARAGridCtrl* pGrid, int nColumn, LPVOID pData);
    void ForEachRangeItem(const CDARAGridRange& range, RangeRowCallback pBeforeRow, LPVOID pBeforeData,
                          RangeItemCallback pItem, LPVOID pItemData, RangeRowCallback pAfterRow, LPVOID pAfterData);
    // Calls the callback for each column of the range, in display order.
    void ForEachRangeColumn(const CDARAGridRange& range, RangeColumnCallback pColumn, LPVOID pData);

    // ---- printing ----
    void PrintGroupBox(CDC* pDC, CRect rect);
    // Heights and widths of the page's group-by box and row-header strip.
    int GetPrintGroupBoxHeight() const;
    int GetPrintHeaderHeight() const;
    int GetPrintRowHeaderWidth();
    void PrintPage(CDC* pDC, int nPage, const CRect& rectPage);
    int GetPrintPageCount() const { return static_cast<int>(m_printPages.size()); }
    // The fonts the job prints with (null when it uses the printer's own).
    HFONT GetPrintFont(BOOL bBold) const
    {
        return static_cast<HFONT>((bBold ? m_printFontBold : m_printFont).GetSafeHandle());
    }
    const std::vector<CDARAGridPage>& GetPrintPages() const { return m_printPages; }
    const CDARAGridPrintState& GetPrintState() const { return m_printState; }

    // ---- virtual mode ----
    void EnableVirtualMode(DARAGRID_CALLBACK pCallback = nullptr, LPARAM lParam = 0);
    void SetVirtualRows(int nRows);
    int GetVirtualRowCount() const { return m_virtualRowCount; }
    BOOL IsVirtualMode() const { return m_virtualMode; }
    CDARAGridRow* GetVirtualRow(int nIndex);
    CDARAGridRowCache& GetRowCache() { return m_rowCache; }

    // ---- the colour item's pop-up ----
    // The command the pop-up's colour bar sends when a colour is chosen.
    static constexpr UINT kColorPopupCommand = 0xE7F0;

    // ---- fonts and images ----
    HFONT GetGridFont() const;
    // Selects the font a DC draws the grid in: the print font into the
    // printer's DC while it exists, else the control's font; the old font.
    // (Parenthesised: the system's headers may define a macro of that name.)
    CFont* (SelectFont)(CDC* pDC);
    // The default font (without WM_SETFONT) is the stock GUI font while this
    // is on, else the library's regular font.
    static BOOL s_useStockGuiFont;
    // The cursors of a column drag, shared by all grids: no drop here, and
    // the column goes away.
    static HCURSOR s_hcurNoDropColumn;
    static HCURSOR s_hcurRemoveColumn;
    void SetImageList(CImageList* pImages) { m_images = pImages; }
    void SetHeaderImageList(CImageList* pImages) { m_headerImages = pImages; }
    CImageList* GetImageList() const { return m_images; }
    CImageList* GetHeaderImageList() const { return m_headerImages; }
    void SetItemClass(int nColumn, CRuntimeClass* pClass);
    void SetDefaultItemClass(CRuntimeClass* pClass) { m_defaultItemClass = pClass; }

    // ---- members ----
    BOOL m_showHeader = TRUE;
    DWORD m_headerFlags = 0xFFFFFFFF;
    BOOL m_showRowHeader = FALSE;
    BOOL m_showGroupBox = FALSE;
    BOOL m_virtualMode = FALSE;
    int m_virtualRowCount = 0;
    DARAGRID_CALLBACK m_dispInfoCallback = nullptr;
    LPARAM m_dispInfoParam = 0;
    CDARAGridRowCache m_rowCache;
    // Virtual rows laid out for the printer live apart from the screen's.
    CDARAGridRowCache m_printRowCache;
    CDARAInplaceToolTipCtrl m_cellTip;
    CString m_trueText;
    CString m_falseText;
    WCHAR m_listSeparator = L',';
    CDARAScrollBar m_vertScrollBar;
    CDARAScrollBar m_horzScrollBar;
    BOOL m_vertScrollAllowed = TRUE;
    BOOL m_horzScrollAllowed = TRUE;
    BOOL m_alwaysHorzScroll = FALSE;
    HFONT m_font = nullptr;
    CFont m_boldFont;
    int m_editLeftMargin = 0;
    CImageList* m_headerImages = nullptr;
    CImageList* m_headerButtonImages = nullptr;
    CImageList* m_images = nullptr;
    int m_groupBoxHeight = 0;
    CRect m_rectRows;
    CRect m_rectPaintClip;  // the part of the rows area being painted; empty between paints
    CRgn m_rowsClipRgn;     // that part as a region, selected again after each clipped step
    CRgn m_paintClipRgn;    // one row's cells, selected again after a cut cell
    CRgn m_workRgn;         // a cut cell's own clip
    CRect m_rectHeader;
    CRect m_rectRowHeader;
    CRect m_rectCorner;
    int m_rowHeight = 0;
    int m_groupRowHeight = 0;
    int m_rowHeaderWidth = 0;
    int m_topBandHeight = 0;
    int m_bottomBandHeight = 0;
    CDARAGridColumnList m_columns;
    int m_treeColumn = -1;
    int m_vScrollPos = 0, m_vScrollMax = 0, m_vScrollPage = 0;
    int m_hScrollPos = 0, m_hScrollMax = 0, m_hScrollPage = 0;
    int m_firstVisibleRow = -1;
    CRect m_rectResizeLine;       // where the dragged border goes (non-live)
    CRect m_rectResizeStartLine;  // where the dragged column starts
    BOOL m_resizingColumn = FALSE;
    int m_resizeColumn = 0;
    BOOL m_mouseLeaveTracked = FALSE;
    BOOL m_commitEdit = TRUE;
    int m_rowBlockSize = 10;
    std::vector<CDARAGridRow*> m_allRows;
    std::vector<CDARAGridRow*> m_displayRows;
    std::vector<CDARAGridRow*> m_groupRows;
    std::vector<CDARAGridPage> m_printPages;
    CMap<int, int, CRuntimeClass*, CRuntimeClass*> m_itemClassByColumn;
    CRuntimeClass* m_defaultItemClass = nullptr;
    std::vector<CDARAGridRange> m_selRanges;
    CDARAGridItemID m_currentId;
    CDARAGridItemID m_lastSelId;
    CDARAGridRow* m_currentRow = nullptr;
    CDARAGridItem* m_currentItem = nullptr;
    CDARAGridRow* m_lastSelRow = nullptr;
    CDARAGridItem* m_lastSelItem = nullptr;
    CRect m_rectSelBorder;
    CRect m_rectSelBorderClip;
    CDARAGridItem* m_clickItemHint = nullptr;  // the cell a click hit, while it selects
    // The mouse selection: a drag in progress; the click of a press,
    // delivered at the release (timer 1 drops it), with its point; whether
    // the click moved the selection; whether the release was handled; a drag
    // begun on the row headers selects whole rows.
    BOOL m_dragSelecting = FALSE;
    BOOL m_clickPending = FALSE;
    CPoint m_ptClick;
    BOOL m_clickMovedSelection = FALSE;
    BOOL m_clickUpDelivered = FALSE;
    BOOL m_dragFromRowHeader = FALSE;
    BOOL m_rebuildDisplay = TRUE;
    BOOL m_noUpdateWindow = FALSE;
    BOOL m_immediateRedraw = TRUE;
    BOOL m_inLayout = FALSE;
    BOOL m_hasFocus = FALSE;
    COLORREF m_clrBackgroundVM = (COLORREF)-1;  // the look's grid background, taken at each paint
    COLORREF m_clrLightBackground = (COLORREF)-1;
    BOOL m_readOnly = FALSE;
    BOOL m_showSelBorder = TRUE;
    BOOL m_editOnSelect = TRUE;
    BOOL m_plainGroupRows = FALSE;
    BOOL m_notInDialog = FALSE;
    BOOL m_liveColumnResize = TRUE;
    BOOL m_singleSel = FALSE;
    BOOL m_wholeRowSel = FALSE;
    BOOL m_markSortedColumn = FALSE;
    BOOL m_focusRowOutline = FALSE;
    BOOL m_showCellTips = TRUE;
    BOOL m_showRowMarker = TRUE;
    BOOL m_showRowNumbers = FALSE;
    BOOL m_plainCurrentCell = FALSE;
    BOOL m_frameCurrentCell = TRUE;
    BOOL m_cellGridLines = TRUE;
    GridColorSet m_colors;
    // The colours drawn: the set above, with what it leaves unset taken from
    // the current look's grid colours.
    const GridColorSet& GetShownColors() const;
    // Asks the current look for its grid colours; TRUE when they changed.
    BOOL TakeLookColors();
    GridColorSet m_lookColors;  // all unset while the look has none
    mutable GridColorSet m_shownColors;
    CBrush m_brBackground, m_brGroup, m_brSelection;
    CPen m_penHorzLine, m_penVertLine;
    CFont m_printFont;
    CFont m_printFontBold;  // group rows
    BOOL m_printing = FALSE;
    CDC* m_printDC = nullptr;
    COLORREF m_clrPrintText = (COLORREF)-1;
    COLORREF m_clrPrintLine = (COLORREF)-1;
    COLORREF m_clrPrintHeader = (COLORREF)-1;
    COLORREF m_clrPrintGroup = (COLORREF)-1;
    COLORREF m_clrPrintTreeIndent = (COLORREF)-1;
    COLORREF m_clrPrintCaption = (COLORREF)-1;  // caption area of rows without values
    COLORREF m_clrPrintGridLine = (COLORREF)-1;
    CRect m_rectPrintArea;  // clip of the page being printed
    int m_printRowHeight = 0;
    int m_printGroupRowHeight = 0;
    int m_printPageOffsetX = 0;
    CDARAGridPrintState m_printState;
    CPrintInfo* m_printInfo = nullptr;  // the job's, while one runs
    double m_printScaleX = 1.0;
    double m_printScaleY = 1.0;
    // Printer and screen resolutions of the job, for MulDiv scaling (rounded).
    int m_printLogPixelsX = 96;
    int m_printLogPixelsY = 96;
    int m_screenLogPixelsX = 96;
    int m_screenLogPixelsY = 96;
    BOOL m_columnMoveEnabled = TRUE;
    int m_dragColumn = -1;
    // A column drag: where it started, whether it came from the group-by
    // box or the column chooser, whether it moved, the drag and drop-marker
    // windows; the column chooser and its place.
    BOOL m_dragFromGroupBox = FALSE;
    BOOL m_dragFromChooser = FALSE;
    BOOL m_dragMoved = FALSE;
    CPoint m_ptDragStart;
    CRect m_rectDragScreen;  // the dragged column's cell (or entry) on the screen
    CDARAGridHeaderDragWnd* m_pDragWnd = nullptr;
    CDARAGridDropMarkerWnd* m_pDropMarker = nullptr;
    CDARAGridColumnChooser* m_pColumnChooser = nullptr;
    CRect m_rectChooser;
    BOOL m_chooserVisible = FALSE;
    CList<CDARAGridItem*, CDARAGridItem*> m_mergedItemsToUpdate{10};
    int m_layoutRowNumber = 0;
    std::vector<CDARAGridRow*> m_setAsideGroupRows;
    // While regrouping: each data row's group among the set-aside ones.
    std::unordered_map<const CDARAGridRow*, const CDARAGridRow*> m_savedGroupOf;
    std::vector<int> m_compareColumns;
    int m_compareGroupCount = 0;

protected:
    void PreSubclassWindow() override;
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnDestroy();
    void OnPaint();
    BOOL OnEraseBkgnd(CDC*) { return TRUE; }
    void OnSize(UINT nType, int cx, int cy);
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    void OnLButtonDblClk(UINT nFlags, CPoint point);
    void OnRButtonDown(UINT nFlags, CPoint point);
    void OnRButtonUp(UINT nFlags, CPoint point);
    void OnMouseMove(UINT nFlags, CPoint point);
    BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    UINT OnGetDlgCode() { return DLGC_WANTARROWS | DLGC_WANTCHARS; }
    void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    void OnSetFocus(CWnd* pOldWnd);
    void OnKillFocus(CWnd* pNewWnd);
    void OnCancelMode();
    void OnNcCalcSize(BOOL bCalcValidRects, NCCALCSIZE_PARAMS* lpncsp);
    void OnMouseLeave();
    // Follows the pointer over the header; TRUE when the hot cell or button
    // changed.
    BOOL TrackHeaderHot(CPoint point);
    BOOL ClearHeaderHot();
    void OnTimer(UINT_PTR nIDEvent);
    BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    LRESULT OnSetFont(WPARAM wParam, LPARAM lParam);
    LRESULT OnGetFont(WPARAM, LPARAM);
    void OnSettingChange(UINT uFlags, LPCTSTR lpszSection);
    void OnSysColorChange();
    void OnStyleChanged(int nStyleType, LPSTYLESTRUCT lpStyleStruct);
    LRESULT OnEndEditMessage(WPARAM wParam, LPARAM);
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    // The in-place editor's notifications: losing the focus to a window
    // outside the control ends the edit storing the value.
    void OnEditKillFocus();
    void OnComboKillFocus();
    void OnComboSelEndOk();
    void OnComboCloseUp();
    HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    DECLARE_MESSAGE_MAP()

    // Scrolls to a position (pixels), clamped; offsets the rows.
    void ScrollVert(int nPos);
    // The page of a vertical scroll: the rows area's height (whole rows in
    // virtual mode).
    int GetVertScrollPage() const;
public:
protected:
    void ScrollHorz(int nPos);
    // Virtual mode: the lowest index of a cached row whose bottom reaches
    // the rows area's top, -1 when no cached row does.
    int FirstCachedRowInView() const;
    // Keyboard move of the current cell.
    void MoveCurrent(int nRow, int nColumn, BOOL bShift, BOOL bCtrl);
public:
    // The count-th shown row from nStart (included) on, or the last shown
    // one met before the list ends.
    int FindShownRow(int nStart, int nCount, BOOL bForward) const;
    // The rows, from the first in view on, that end inside the rows area;
    // their first and last display indexes (-1 when none).
    int CountRowsInView(int nFirstIndex, int& nFirst, int& nLast) const;
protected:
    // The life of the group rows grouping builds: set aside before a
    // rebuild (so new ones can take over their expanded state), delete the
    // set-aside ones after it, or delete them all.
    enum GroupRowsMode { SetAsideGroups = 0, DeleteSetAsideGroups = 1, DeleteAllGroups = 2 };
    void GroupRowsLife(GroupRowsMode mode);
    // Takes one row out of the grid and deletes it; its sub-rows stay.
    void RemoveOneRow(CDARAGridRow* pRow);
    void RefreshCachedSelection();
    void WidenToMergedRange(CDARAGridRange& range, int nRow, int nColumn, CDARAGridItem* pItemHint);
    void SendSelNotify(const CDARAGridRange& range, BOOL bSelect, int nCode);
    void InvalidateAll();
    CDARAGridRow* RowOfId(int nRow) const;

    // The click of a press, delivered at the release (timer 1 drops it).
    static constexpr UINT_PTR kClickTimer = 1;
    // The column border under a point of the header or (when allowed) the
    // rows, -1 when none.
    int ColumnBorderAt(CPoint point) const;
    // The id a shown row is selected by.
    int SelectionIdOf(const CDARAGridRow* pRow) const;
    void DropDeferredClick();
    // Opens the cell's editor when the click may, then gives the cell the
    // press (or its button the click).
    BOOL DeliverDeferredClick(CDARAGridItem* pItem, UINT uiMsg, CPoint point, BOOL bChanged, BOOL bButton);
    void DeliverPendingClick(CPoint ptUp);
    CWnd* m_pOwnerWnd = nullptr;
    CDARAGridRow* m_editingRow = nullptr;  // the row EditItem opened an editor in
    BOOL m_bInitialized = FALSE;
    // Creates the drag window on the first move of a drag; FALSE when it
    // cannot be made.
    BOOL CreateDragWindow();
    void ShowDropMarker(BOOL bShow, CPoint ptScreen = CPoint());
    void DestroyDragWindows();
    // A column's release as a click on its caption: the hook, then sorting.
    void ClickColumnHeader(int nColumn);
    // The current cell selected again after the columns changed under it.
    void ReapplyCurrentSelection();
    // The column's left edge on screen as a border drag sees it, and the
    // indent its width leaves out.
    int ResizeColumnLeft(int nColumn) const;
    int ResizeColumnIndent(int nColumn) const;
    void InvertResizeLine(const CRect& rect);
    // Ends a border drag released at x (-1: cancelled, the width stays).
    void EndColumnResize(int x);
    // The mouse selection: begun at a press while the primary button is
    // still down (capture taken), ended at the release or a cancel.
    static BOOL IsPrimaryButtonDown();
    BOOL StartDragSelect();
    void EndDragSelect();
    // During a drag selection: extends the selection to the cell (or, from
    // the row headers, the row) under the point.
    void SelectToPoint(int x, int y);
    // Ends whatever the mouse was doing (a column drag, a border drag, a
    // pending click, a drag selection) without its effect.
    void StopMouseTracking();
    int PrintX(int value) const { return ::MulDiv(value, m_printLogPixelsX, m_screenLogPixelsX); }
    int PrintY(int value) const { return ::MulDiv(value, m_printLogPixelsY, m_screenLogPixelsY); }
    // The printed rows' heights, through UpdateRowHeights while printing.
    void UpdatePrintRowHeights();

    friend class CDARAGridRow;
    friend class CDARAGridItem;
    friend class CDARAGridColumnChooser;
    friend class CDARAGridColumnChooserList;
    friend class CDARAGridColumnList;
};

// A grid shown as a report: its printed rows have no lines between the
// columns.
class CDARAReportCtrl : public CDARAGridCtrl {
    DECLARE_DYNCREATE(CDARAReportCtrl)
};
