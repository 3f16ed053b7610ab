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
    virtual int GetRowsTop() const { return m_rectChart.top - m_nVertScrollPos; }
    virtual int GetItemHeight(CDARAGanttItem* item) const { return item && item->m_bVisible ? m_nRowHeight : 0; }
    virtual int GetItemBarHeight(CDARAGanttItem*) const { return DARAGanttBarHeight(m_nRowHeight); }
    virtual CRect GetItemRowRect(CDARAGanttItem* item) const;
    virtual CRect GetItemBarRect(CDARAGanttItem* item) const;
    virtual CRect GetChartRect() const { return m_rectChart; }
    virtual void GetColors(CDARAGanttColors& colors) const;
    virtual int GetTotalRowsHeight() const;
    virtual void RefreshAll();
    virtual void DrawHeaderCell(CDC* pDC, const CDARAGanttHeaderCellInfo& cell, BOOL highlighted);
    virtual void DrawHeaderText(CDC* pDC, const CDARAGanttHeaderCellInfo& cell, const CString& text, BOOL highlighted);
    virtual void DrawChartBackground(CDC* pDC, const CRect& rect);
    virtual void DrawRowBackground(CDC* pDC, const CRect& rectRow, CDARAGanttItem* item);
    virtual void DrawHeader(CDC* pDC, CDARAGanttHeaderRow& row, const CRect& rectHeader);
    virtual void PrepareItemColors(CDARAGanttDrawContext& ctx);
    virtual BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
    virtual void UpdateHeaderScales();
    virtual void CalculateLinkPath(CDARAGanttLink& link, const CRect& source, const CRect& target);
    virtual CDARAGanttItemStorageBase* CreateItemStorage() { return new CDARAGanttItemStorage(this); }
    virtual void DestroyItemStorage(CDARAGanttItemStorageBase* storage) { delete storage; }
    virtual void AdjustLayout();
    virtual CDARAGanttRenderer* CreateRenderer() { return new CDARAGanttRenderer; }
    virtual void DestroyRenderer(CDARAGanttRenderer* renderer) { delete renderer; }
    virtual void OnDraw(CDC* pDC);

    CDARAGanttItemStorageBase* GetStorage() const { return m_pStorage; }
    // Where notifications go: the parent window (the Gantt control hosts
    // the chart two levels down and takes them there).
    virtual CWnd* GetNotificationTarget() const { return GetParent(); }
    CDARAGanttRenderer* GetRenderer();
    void SetRowHeight(int height);
    int GetRowHeight() const { return m_nRowHeight; }
    void SetHeaderRowVisible(int row, BOOL visible);
    BOOL IsHeaderRowVisible(int row) const;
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
    void GetHorzScrollRange(COleDateTime& min, COleDateTime& max) const;
    void UpdateScrollBars(BOOL valuesOnly);
    void SetVerticalScrollPosition(int pos);
    int GetVerticalScrollPosition() const { return m_nVertScrollPos; }
    CDARAScrollBar& GetScrollBar(BOOL vertical) { return vertical ? m_wndVertScrollBar : m_wndHorzScrollBar; }
    CDARAGanttItem* HitTestItem(int x, int y) const;
    BOOL HitTestHeader(int x, int y, CDARAGanttHeaderCellInfo& cell);
    void InvalidateChart();
    static int GetTextHeight(HFONT font);
    const CDARAGanttHeaderRow& GetHeaderRow(int row) const { return row == 0 ? m_headerUpper : m_headerLower; }
    int GetRowCount() const { return static_cast<int>(m_arrRows.GetSize()); }
    const CDARAGanttRowInfo& GetRow(int index) const { return m_arrRows[index]; }

protected:
    int FindRow(CDARAGanttItem* item) const;  // -1 when the task has no row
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
    CDARAGanttItem* m_pFocusItem = nullptr;
    CDARAGanttItem* m_pHotItem = nullptr;
    int m_nDragMode = 0;
    BOOL m_bInLayout = FALSE;
    CDARAGanttUpdateInfo m_updateInfo;
    CRect m_rectChart;
    CRect m_rectHeaderUpper;
    CRect m_rectHeaderLower;
    int m_nFirstVisibleRow = -1;
    int m_nLastVisibleRow = -1;
    CArray<CDARAGanttRowInfo, const CDARAGanttRowInfo&> m_arrRows;

    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnDestroy();
    void OnSize(UINT nType, int cx, int cy);
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* pDC);
    LRESULT OnPrintClient(WPARAM wParam, LPARAM lParam);
    void OnSettingChange(UINT uFlags, LPCWSTR lpszSection);
    void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    LRESULT OnStorageChanged(WPARAM wParam, LPARAM lParam);
    LRESULT OnLinkAdded(WPARAM wParam, LPARAM lParam);
    LRESULT OnLinkRemoved(WPARAM wParam, LPARAM lParam);
    LRESULT Forward(UINT message, WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()
};
