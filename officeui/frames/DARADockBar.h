// The bar along one side of a frame in which toolbars and other control
// bars dock, in rows. Only what docking needs: rows of bars laid out in
// order, the thickness they take, and docking, removing and showing bars.
#pragma once

#include "officeui/docking/DARAControlBar.h"

class CDARADockBarRow;
class CDARAControlBar;

class CDARADockBar : public CDARABaseControlBar {
    DECLARE_DYNCREATE(CDARADockBar)
public:
    CDARADockBar();
    ~CDARADockBar() override;

    // dwStyle carries the side (CBRS_ALIGN_*) and the window style.
    virtual BOOL Create(DWORD dwStyle, CWnd* pParentWnd, UINT nID);

    BOOL IsDockingPane() const override { return FALSE; }
    BOOL CanFloat() const override { return FALSE; }
    BOOL CanAcceptBar(const CDARABaseControlBar* pBar) const override;
    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
    void AdjustLayout() override;
    using CDARABaseControlBar::ShowControlBar;

    // Docks the bar in the row under lpRect (screen), or in a new last row.
    virtual void DockControlBarInRow(CDARAControlBar* pBar, DARA_DOCK_METHOD dockMethod, LPCRECT lpRect);
    virtual void RemoveControlBar(CDARAControlBar* pBar, DARA_DOCK_METHOD dockMethod);
    virtual void ShowControlBar(CDARABaseControlBar* pBar, BOOL bShow, BOOL bDelay, BOOL bActivate);
    // Moves a bar along its row while it is dragged.
    virtual void MoveControlBar(CDARAControlBar* pBar, CPoint delta);
    void RelayoutAfterResize(const CRect& rectNew);
    void UpdateVirtualRects();
    CDARAControlBar* FindBarById(UINT nID) const;
    void CollectBars(CObList& list) const;
    int FindRowIndex(CDARADockBarRow* pRow) const;
    int GetRowCount() const { return static_cast<int>(m_lstRows.GetCount()); }
    CDARADockBarRow* GetRow(int nIndex) const;

    // Dock bars are told apart from docked bars in the frame's layout.
    BOOL IsDockBarWnd() const { return TRUE; }

protected:
    void RemoveEmptyRows();
    virtual void LayoutRows();
    void PostNcDestroy() override { delete this; }
    void OnPaint();
    DECLARE_MESSAGE_MAP()

    CList<CDARADockBarRow*, CDARADockBarRow*> m_lstRows;
};
