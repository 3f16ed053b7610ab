// The task grid of the Gantt control: a grid whose header and row heights
// follow the chart so that every grid row lines up with the chart row of
// the same task, with no vertical scroll bar of its own, reporting edits,
// expanding, scrolling and layout changes to the control.
#pragma once

#include "officeui/grid/DARAGridCtrl.h"
#include "officeui/grid/DARAGridRow.h"

class CDARAGanttControl;

class CDARAGanttGridRow : public CDARAGridRow {
    DECLARE_DYNAMIC(CDARAGanttGridRow)
public:
    explicit CDARAGanttGridRow(int nColumnsNum = 0, DWORD_PTR dwData = 0, int nBlockSize = 10)
        : CDARAGridRow(nColumnsNum, dwData, nBlockSize)
    {
    }
    explicit CDARAGanttGridRow(const CString& strGroupName) : CDARAGridRow(strGroupName) {}
    void OnExpand(BOOL bExpand) override;
};

class CDARAGanttGrid : public CDARAGridCtrl {
    DECLARE_DYNCREATE(CDARAGanttGrid)
public:
    CDARAGanttGrid() = default;

    void OnItemChanged(CDARAGridItem* pItem, int nRow, int nColumn) override;
    CDARAGridRow* CreateRow(const CString& strName) override;
    CDARAGridRow* CreateRow(int nColumns) override { return CDARAGridCtrl::CreateRow(nColumns); }
    CDARAGridRow* CreateNewRow() override;
    void UpdateRowHeights() override;
    CRect GetHeaderRect(CDC* pDC, const CRect& rectClient) override;
    void OnVertScrolled() override;
    void NotifySelChanged(const CDARAGridRange& range, BOOL bSelect) override;
    using CDARAGridCtrl::SetCurSel;
    BOOL SetCurSel(int nRow, int nColumn, DWORD dwFlags = 0x80 | 0x8, BOOL bRedraw = TRUE) override;

    virtual CDARAGanttControl* GetGanttControl() const;
    virtual void OnRowExpanded(CDARAGridRow* pRow, BOOL bExpanded);
    // Without a parent row: after the row at nPos of the grid's rows. Under
    // a parent: the row takes sub-row position nPos, and the rows from there
    // on move down by one.
    virtual void InsertRowAfter(CDARAGridRow* pParentRow, int nPos, CDARAGridRow* pRow);

    // Only marks the layout as due: it runs at the next paint.
    void AdjustLayout();
    void SetHeaderAndRowHeight(int nHeaderHeight, int nRowHeight);
    void GetHeaderAndRowHeight(int* pHeaderHeight, int* pRowHeight) const;
    BOOL IsLayoutPending() const { return m_bLayoutPending; }
    // The position of a row in the grid's list of all rows, -1 when absent.
    int IndexOfRow(const CDARAGridRow* pRow) const;
    int GetVertScrollPos() const { return m_vScrollPos; }
    void ScrollTo(int nPos) { ScrollVert(nPos); }

    int m_nHeaderHeight = 0;
    BOOL m_bLayoutPending = TRUE;
    // Set while a selection change is to reach the tasks.
    BOOL m_bSyncSelection = FALSE;

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnPaint();
    DECLARE_MESSAGE_MAP()
};
