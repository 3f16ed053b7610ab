// The Gantt control: the task grid on the left and the Gantt chart on the
// right, in a two-pane splitter. It keeps the grid's rows and the chart's
// tasks in step both ways (edits, storage changes, expanding, row and
// header heights, vertical scrolling), forwards the chart's notifications
// to its parent, and keeps its layout in the registry.
#pragma once

#include "officeui/controls/DARAWnd.h"
#include "officeui/planner/DARAGanttChart.h"
#include "officeui/planner/DARAGanttGrid.h"
#include "officeui/planner/DARASplitterWnd.h"

extern const UINT VUZU_GANTT_CONTROL_CREATE_GRID;
extern const UINT VUZU_GANTT_CONTROL_CREATE_CHART;
extern const UINT VUZU_GANTT_CTRL_READITEMFROMGRID;
extern const UINT VUZU_GANTT_CTRL_WRITEITEMTOGRID;

// lParam of the read and write notifications.
struct CDARAGanttGridNotify {
    CDARAGridRow* pRow = nullptr;
    CDARAGanttItem* pItem = nullptr;
};

class CDARAGanttControl : public CDARAWnd {
    DECLARE_DYNCREATE(CDARAGanttControl)
public:
    CDARAGanttControl() = default;
    ~CDARAGanttControl() override;

    virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    virtual int CreateControls();
    virtual CDARAGanttGrid* CreateGrid();
    virtual CDARAGanttChart* CreateChart();
    virtual CDARAGanttItem* GetItemByRow(int nRow) const;
    virtual int GetRowByItem(CDARAGanttItem* pItem) const;
    virtual void UpdateGrid();
    virtual void AdjustLayout();
    virtual BOOL LoadState(LPCTSTR lpszProfileName = nullptr, int nIndex = -1);
    virtual BOOL SaveState(LPCTSTR lpszProfileName = nullptr, int nIndex = -1);
    virtual void OnSyncLayout(CWnd* pSender);
    virtual void OnSyncScroll(CWnd* pSender, int nPos);
    virtual void OnSyncSelection(CWnd* pSender, CDARAGanttItem* pItem, BOOL bSelect);
    virtual void OnSyncVisibility(CWnd* pSender, CDARAGanttItem* pItem, BOOL bVisible);
    virtual void OnStorageChanged(CWnd* pSender, const CDARAGanttStorageUpdateInfo* pInfo);
    virtual void OnGridRowExpanded(CWnd* pSender, CDARAGridRow* pRow, BOOL bExpanded);
    virtual void OnGridItemChanged(CDARAGridItem* pItem, int nRow, int nColumn);

    CDARAGanttGrid* GetGrid() const { return m_pGrid; }
    CDARAGanttChart* GetChart() const { return m_pChart; }
    CDARASplitterWnd& GetSplitter() { return m_wndSplitter; }
    LRESULT WriteItemToGrid(CDARAGanttItem* pItem, CDARAGridRow* pRow);
    BOOL BeginSync(CWnd* pSender);
    void EndSync() { m_nUpdateSource = 0; }
    void ShowSubItems(CDARAGridRow* pRow);
    // Rows built anew come expanded. A group whose tasks below are all
    // hidden (collapsed before, or saved so) is collapsed, and every task
    // is then shown exactly when its row is: the two panes keep one row
    // per line even after the rows' groups changed.
    void MatchRowsAndVisibility();
    // The row that a task being added at nIndex goes under, or null.
    CDARAGridRow* ParentRowFor(CDARAGanttItem* pItem, int nIndex) const;
    void HideSubItems(CDARAGridRow* pRow);
    // The registry key of the state, empty when there is none to keep.
    CString GetStateKey(LPCTSTR lpszProfileName, int nIndex) const;

    // The narrowest the grid's pane is made.
    static constexpr int kMinGridWidth = 30;

    CWnd* m_pWndParent = nullptr;
    CDARASplitterWnd m_wndSplitter;
    CDARAGanttGrid* m_pGrid = nullptr;
    CDARAGanttChart* m_pChart = nullptr;
    int m_nGridNameColumn = -1;
    int m_nGridStartColumn = -1;
    int m_nGridFinishColumn = -1;
    int m_nGridProgressColumn = -1;
    int m_nUpdateSource = 0;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnSize(UINT nType, int cx, int cy);
    void OnPaint();
    BOOL OnEraseBkgnd(CDC*) { return TRUE; }
    void OnSetFocus(CWnd* pOldWnd);
    LRESULT OnSetFont(WPARAM wParam, LPARAM lParam);
    LRESULT OnGetFont(WPARAM, LPARAM);
    void OnDestroy();
    LRESULT OnStorageChangedMessage(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()
};
