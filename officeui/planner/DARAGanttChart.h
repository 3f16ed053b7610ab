// The Gantt chart window: tasks on a horizontal time axis, one row per
// visible task, two header rows labelling the axis, grid lines, weekend
// shading, bars, milestones, the selection and the link arrows. It owns its
// task storage and its renderer; layout is deferred to the next paint.
#pragma once

#include "classlib/Afx.h"
#include "classlib/Wnd.h"
#include "officeui/controls/DARAScrollBar.h"
#include "officeui/planner/DARAGanttColors.h"
#include "officeui/planner/DARAGanttItemStorage.h"
#include "officeui/planner/DARAGanttLayout.h"
#include "officeui/planner/DARAGanttRenderer.h"
#include "officeui/planner/DARAGanttTimeScale.h"

#include <unordered_map>

class CDARAGanttControl;
class CToolTipCtrl;

// Notifications of the chart to its owner (the Gantt control, or else the
// parent window), sent synchronously.
extern const UINT VUZU_GANTT_ITEM_CLICK;
extern const UINT VUZU_GANTT_HEADER_CLICK;
extern const UINT VUZU_GANTT_CHART_CLICK;
extern const UINT VUZU_GANTT_ITEM_DBLCLICK;
extern const UINT VUZU_GANTT_HEADER_DBLCLICK;
extern const UINT VUZU_GANTT_CHART_DBLCLICK;
extern const UINT VUZU_GANTT_ITEM_MOVING;
extern const UINT VUZU_GANTT_SCALE_CHANGING;
extern const UINT VUZU_GANTT_SCALE_CHANGED;
extern const UINT VUZU_UPDATETOOLTIPS;

// lParam of VUZU_GANTT_ITEM_MOVING: the owner may change the times.
struct CDARAGanttItemMoveInfo {
    CDARAGanttItem* pItem = nullptr;
    COleDateTime dtNewStart;
    COleDateTime dtNewFinish;
};

// Drag modes of the chart.
enum {
    DARA_GANTT_DRAG_NONE = 0,
    DARA_GANTT_DRAG_PRESSED = 1,
    DARA_GANTT_DRAG_TIMEAXIS = 2,
    DARA_GANTT_DRAG_MOVE = 3,
    DARA_GANTT_DRAG_RESIZE = 4,
    DARA_GANTT_DRAG_DESTROYING = 5,
};

// Pending work, accumulated until the next paint.
struct CDARAGanttUpdateInfo {
    int nScrollX = 0;
    int nScrollY = 0;
    BOOL bRows = FALSE;
    BOOL bLayout = FALSE;
    BOOL bRedraw = FALSE;
    BOOL bLinks = FALSE;
    BOOL IsPending() const { return nScrollX || nScrollY || bRows || bLayout || bRedraw || bLinks; }
};

// One header cell.
struct CDARAGanttHeaderCellInfo {
    CRect rectCell;
    CRect rectColumn;
    CRect rectHeader;
    COleDateTime dtStart;
    COleDateTimeSpan spanLength;
    CDARAGanttHeaderRow* pHeaderRow = nullptr;
    bool operator==(const CDARAGanttHeaderCellInfo& o) const
    {
        return pHeaderRow == o.pHeaderRow && dtStart.GetStatus() == o.dtStart.GetStatus() &&
               static_cast<DATE>(dtStart) == static_cast<DATE>(o.dtStart);
    }
};

class CDARAGanttChart : public CWnd {
    DECLARE_DYNCREATE(CDARAGanttChart)
public:
    CDARAGanttChart();
    ~CDARAGanttChart() override;

    virtual BOOL IsWorkingTime(CDARAGanttItem* item, const COleDateTime& time);

    // The period of the time scale (year down to quarter hour, by the cell
    // length span) that holds t.
    static void GetTimePeriod(const COleDateTime& t, const COleDateTimeSpan& span, COleDateTime& start,
                              COleDateTime& end)
    {
        DARAGanttGetTimePeriod(t, span, start, end);
    }
    // What a cell of this length stands for (a DARAGanttTimeUnit).
    static int GetTimeUnit(const COleDateTimeSpan& span) { return DARAGanttGetTimeUnit(span); }
    static BOOL IsWholeDay(const COleDateTime& t)
    {
        return t.GetHour() == 0 && t.GetMinute() == 0 && t.GetSecond() == 0;
    }
    // A date in the user's locale: "Long" and "Short" (any case) are its
    // long and short formats, anything else a picture.
    static CString FormatDate(const COleDateTime& t, const CString& picture) { return DARAGanttFormatDate(t, picture); }
    // The colours a look derives from one base colour: the second, third,
    // fourth, sixth, seventh, eighth, ninth and tenth; the others are left.
    static void PrepareColorScheme(COLORREF clrBase, CDARAGanttColors& colors);
    // One drawing style (a CDARAScrollBar::VisualStyle) for both scroll
    // bars, which are placed and redrawn; FALSE for a style there is not.
    BOOL SetScrollBarsStyle(int style);
    virtual int GetRowsTop() const { return m_rectChart.top - m_nVertScrollPos; }
    virtual int GetItemHeight(CDARAGanttItem* item) const { return item && item->m_bVisible ? m_nRowHeight : 0; }
    virtual int GetItemBarHeight(CDARAGanttItem*) const { return DARAGanttBarHeight(m_nRowHeight); }
    virtual CRect GetItemRowRect(CDARAGanttItem* item) const;
    virtual CRect GetItemBarRect(CDARAGanttItem* item) const;
    virtual CRect GetChartRect() const { return m_rectChart; }
    virtual void GetColors(CDARAGanttColors& colors) const;
    virtual BOOL GetItemTooltipText(CDARAGanttItem* item, CString& text, CString& description);
    virtual int GetTotalRowsHeight() const;
    // The times the horizontal scroll bar spans.
    virtual void GetHorzScrollRange(COleDateTime& min, COleDateTime& max) const;
    virtual void RefreshAll();
    virtual void DrawHeaderCell(CDC* pDC, const CDARAGanttHeaderCellInfo& cell, BOOL highlighted);
    virtual void DrawHeaderText(CDC* pDC, const CDARAGanttHeaderCellInfo& cell, const CString& text, BOOL highlighted);
    virtual void DrawChartBackground(CDC* pDC, const CRect& rect);
    virtual void DrawRowBackground(CDC* pDC, const CRect& rectRow, CDARAGanttItem* item);
    virtual void DrawHeader(CDC* pDC, CDARAGanttHeaderRow& row, const CRect& rectHeader);
    virtual void PrepareItemColors(CDARAGanttDrawContext& ctx);
    virtual BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
    virtual BOOL IsNotificationMessage(UINT message, WPARAM wParam, LPARAM lParam) const;
    // The Gantt control that hosts the chart inside its splitter, if any.
    virtual CDARAGanttControl* GetGanttControl() const;
    // Where notifications go: the Gantt control, else the parent window.
    virtual CWnd* GetNotificationTarget() const;
    virtual void UpdateHeaderScales();
    virtual void CalculateLinkPath(CDARAGanttLink& link, const CRect& source, const CRect& target);
    virtual CDARAGanttItemStorageBase* CreateItemStorage() { return new CDARAGanttItemStorage(this); }
    virtual void DestroyItemStorage(CDARAGanttItemStorageBase* storage) { delete storage; }
    virtual void AdjustLayout();
    virtual CDARAGanttRenderer* CreateRenderer() { return new CDARAGanttRenderer; }
    virtual void DestroyRenderer(CDARAGanttRenderer* renderer) { delete renderer; }
    virtual void OnDraw(CDC* pDC);
    virtual LRESULT ProcessClick(UINT flags, int x, int y);
    virtual LRESULT OnItemClick(UINT flags, CDARAGanttItem* item);
    virtual LRESULT OnHeaderClick(UINT flags, int x, int y);
    virtual LRESULT OnChartClick(UINT flags, int x, int y);
    virtual LRESULT ProcessDoubleClick(UINT flags, int x, int y);
    virtual LRESULT OnItemDoubleClick(UINT flags, CDARAGanttItem* item);
    virtual LRESULT OnHeaderDoubleClick(UINT flags, int x, int y);
    virtual LRESULT OnChartDoubleClick(UINT flags, int x, int y);
    virtual LRESULT OnScaleChanging(BOOL zoomIn);
    virtual void OnScaleChanged();
    virtual void CalcMovedItemInterval(CDARAGanttItemMoveInfo& info, const COleDateTimeSpan& offset, BOOL snap);
    virtual void MoveSelectedItems(const COleDateTimeSpan& offset);
    virtual void CalcResizedItemInterval(CDARAGanttItemMoveInfo& info, const COleDateTimeSpan& offset, BOOL snap);
    virtual void ResizeSelectedItems(const COleDateTimeSpan& offset);

    CDARAGanttItemStorageBase* GetStorage() const { return m_pStorage; }
    void ZoomIn();
    void ZoomOut();
    void ProcessSelection(CDARAGanttItem* item, UINT flags);
    BOOL IsOverResizeEdge(int x, int y, CDARAGanttItem** item) const;
    void SetHotItem(CDARAGanttItem* item);
    CDARAGanttItem* GetHotItem() const { return m_pHotItem; }
    void SetHotHeaderCell(const CDARAGanttHeaderCellInfo* cell);
    CDARAGanttItem* GetFocusItem() const { return m_pFocusItem; }
    COleDateTime SnapTime(const COleDateTime& time) const;
    int GetDragMode() const { return m_nDragMode; }
    int GetDragOffsetX() const { return m_nDragOffsetX; }
    void SetReadOnly(BOOL readOnly) { m_bReadOnly = readOnly; }
    BOOL IsReadOnly() const { return m_bReadOnly; }
    void SetShowToolTips(BOOL show) { m_bShowToolTips = show; }
    BOOL IsShowToolTips() const { return m_bShowToolTips; }
    CToolTipCtrl* GetToolTip() const { return m_pToolTip; }
    void SetCustomColor(int index, COLORREF color);
    COLORREF GetBaseColor() const { return m_clrBase; }
    BOOL IsShowEmptyRows() const { return m_bShowEmptyRows; }
    // Scrolls vertically so that the task's row is within the task area.
    BOOL PreTranslateMessage(MSG* pMsg) override;
    CDARAGanttRenderer* GetRenderer();
    void SetRowHeight(int height);
    int GetRowHeight() const { return m_nRowHeight; }
    void SetHeaderRowVisible(int row, BOOL visible);
    BOOL IsHeaderRowVisible(int row) const;
    void SetHeaderRowAtTop(int row, BOOL atTop);
    // Each height is raised to the header text height.
    void SetHeaderHeights(int upper, int lower);
    void GetHeaderHeights(int* upper, int* lower) const;
    void SetBaseColor(COLORREF color);
    void SetShowEmptyRows(BOOL show);
    void SetTimeDelta(const COleDateTimeSpan& delta, BOOL keepCentre);
    COleDateTimeSpan GetTimeDelta() const { return m_spanTimeDelta; }
    void SetLeftMostTime(const COleDateTime& time);
    COleDateTime GetLeftMostTime() const { return m_dtLeftMost; }
    int TimeToClient(const COleDateTime& time) const;
    COleDateTime ClientToTime(int x) const;
    void GetVisibleRange(COleDateTime* start, COleDateTime* finish) const;
    BOOL IsTimeVisible(const COleDateTime& time) const;
    COleDateTimeSpan GetGridSpan(BOOL major) const { return major ? m_spanMajorGrid : m_spanMinorGrid; }
    void RequestUpdate(const CDARAGanttUpdateInfo& info);
    void UpdateRows();
    void UpdateLinks(const CDARAGanttLinkPtrArray& links);
    void UpdateItemLinks(CDARAGanttItem* item);
    void UpdateDataRange(CDARAGanttItem* item);
    void RecalcDataRange();
    void UpdateScrollBars(BOOL valuesOnly);
    void SetVerticalScrollPosition(int pos);
    int GetVerticalScrollPosition() const { return m_nVertScrollPos; }
    int GetMaxVerticalScrollPosition() const;
    CDARAScrollBar& GetScrollBar(BOOL vertical) { return vertical ? m_wndVertScrollBar : m_wndHorzScrollBar; }
    CDARAGanttItem* HitTestItem(int x, int y) const;
    BOOL HitTestHeader(int x, int y, CDARAGanttHeaderCellInfo& cell);
    void InvalidateChart();
    void InvalidateChartArea();
    static int GetTextHeight(HFONT font);
    const CDARAGanttHeaderRow& GetHeaderRow(int row) const { return row == 0 ? m_headerUpper : m_headerLower; }
    int GetRowCount() const { return static_cast<int>(m_arrRows.GetSize()); }
    const CDARAGanttRowInfo& GetRow(int index) const { return m_arrRows[index]; }

protected:
    int FindRow(CDARAGanttItem* item) const;  // -1 when the task has no row
    void ClearRows();
    CDARAGanttHeaderRow* RowAt(int row) { return row == 0 ? &m_headerUpper : row == 1 ? &m_headerLower : nullptr; }
    void DrawGridLines(CDC* pDC, const CRect& paint, const COleDateTimeSpan& span, int style, COLORREF color);

    CDARAGanttItemStorageBase* m_pStorage = nullptr;
    CDARAGanttRenderer* m_pRenderer = nullptr;
    HFONT m_hFont = nullptr;
    int m_nRowHeight = 23;
    CDARAGanttHeaderRow m_headerUpper;
    CDARAGanttHeaderRow m_headerLower;
    COleDateTimeSpan m_spanMajorGrid;
    COleDateTimeSpan m_spanMinorGrid;
    BOOL m_bReadOnly = FALSE;
    BOOL m_bShowEmptyRows = FALSE;
    COLORREF m_clrCustom[12];
    COLORREF m_clrBase = DARA_GANTT_DEFAULT_COLOR;
    COleDateTimeSpan m_spanTimeDelta{0, 0, 15, 0};
    int m_nVertScrollPos = 0;
    COleDateTime m_dtLeftMost;
    COleDateTime m_dtDataMin;
    COleDateTime m_dtDataMax;
    CDARAScrollBar m_wndHorzScrollBar;
    CDARAScrollBar m_wndVertScrollBar;
    BOOL m_bThumbTracking = FALSE;
    // The horizontal range while the thumb is dragged: fixed at the drag's
    // start, so that the range does not grow under the pointer.
    BOOL m_bHorzRangeFixed = FALSE;
    COleDateTime m_dtHorzFixedMin, m_dtHorzFixedMax;
    CDARAGanttItem* m_pFocusItem = nullptr;
    CDARAGanttItem* m_pHotItem = nullptr;
    CDARAGanttHeaderCellInfo m_hotHeaderCell;
    CToolTipCtrl* m_pToolTip = nullptr;
    BOOL m_bShowToolTips = TRUE;
    CPoint m_ptDragStart;
    int m_nDragOffsetX = 0;
    int m_nDragOffsetY = 0;
    BOOL m_bTrackingLeave = FALSE;
    int m_nDragMode = 0;
    BOOL m_bInLayout = FALSE;
    CDARAGanttUpdateInfo m_updateInfo;
    BOOL m_bUpdateInvalidated = FALSE;  // the window was invalidated for m_updateInfo
    CRect m_rectChart;
    CRect m_rectHeaderUpper;
    CRect m_rectHeaderLower;
    int m_nFirstVisibleRow = -1;
    int m_nLastVisibleRow = -1;
    CArray<CDARAGanttRowInfo, const CDARAGanttRowInfo&> m_arrRows;
    // Each laid-out task's index in m_arrRows: links ask for bars by task,
    // once for every link at every layout and paint.
    std::unordered_map<const CDARAGanttItem*, int> m_rowOfItem;

    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnDestroy();
    void OnSize(UINT nType, int cx, int cy);
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* pDC);
    LRESULT OnPrintClient(WPARAM wParam, LPARAM lParam);
    void OnSettingChange(UINT uFlags, LPCWSTR lpszSection);
    LRESULT OnSetFont(WPARAM wParam, LPARAM lParam);
    LRESULT OnGetFont(WPARAM, LPARAM);
    void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    LRESULT OnStorageChanged(WPARAM wParam, LPARAM lParam);
    LRESULT OnLinkAdded(WPARAM wParam, LPARAM lParam);
    LRESULT OnLinkRemoved(WPARAM wParam, LPARAM lParam);
    LRESULT Forward(UINT message, WPARAM wParam, LPARAM lParam);
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnRButtonDown(UINT nFlags, CPoint point);
    void OnMButtonDown(UINT nFlags, CPoint point);
    void OnLButtonDblClk(UINT nFlags, CPoint point);
    void OnRButtonDblClk(UINT nFlags, CPoint point);
    BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
    BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    void OnMouseLeave();
    void OnContextMenu(CWnd* pWnd, CPoint point);
    void OnCancelMode();
    void OnCaptureChanged(CWnd* pWnd);
    // Ends any drag without applying it: nothing moves, the feedback goes.
    void CancelDrag();
    UINT OnGetDlgCode() { return DLGC_WANTARROWS; }
    LRESULT OnUpdateToolTips(WPARAM wParam, LPARAM);
    BOOL OnToolTipText(UINT id, NMHDR* pNMHDR, LRESULT* pResult);
    void CreateToolTip();
    void RegisterTools();
    BOOL IsDragging() const;
    // Hands a press to the header, task or chart handler under the point.
    LRESULT DispatchPress(UINT flags, int x, int y, BOOL doubleClick);
    // The visible task before or after the focus task by step rows.
    void DrawDragFeedback(CDC* pDC, const CRect& paint);
    DECLARE_MESSAGE_MAP()
};
