// The bar along one side of a frame in which toolbars and other control
// bars dock, in rows. Its thickness is always the sum of the thicknesses of
// its visible rows; each row lies at the sum of the visible rows before it.
#pragma once

#include "officeui/docking/DARAControlBar.h"

class CDARADockBarRow;
class CDARAControlBar;

class CDARADockBar : public CDARABaseControlBar {
    DECLARE_DYNCREATE(CDARADockBar)
public:
    CDARADockBar();
    ~CDARADockBar() override;

    // The dock bar's own virtual operations, in their slot order.
    virtual BOOL IsAnyBarDragging() const;
protected:
    virtual CDARADockBarRow* NewRow(int nOffset, int nThickness);
public:
    // Docks the bar: by the mouse into the row under the cursor; back to
    // its recent place, or to lpRect (this dock bar's client coordinates)
    // into the row under its top-left corner at the bar's recent docked
    // rectangle; else in a new row.
    virtual void DockBar(CDARAControlBar* pBar, DARA_DOCK_METHOD dockMethod, LPCRECT lpRect);
    // Docks the bar just before the reference bar in the reference's row
    // (left of it, or above it on a vertical side); FALSE when the
    // reference is not docked here.
    virtual BOOL DockBarBefore(CDARAControlBar* pBar, CDARAControlBar* pReference);
    // Takes the bar out of the dock bar and out of its row (the flag is
    // not used).
    virtual void UndockBar(CDARAControlBar* pBar, BOOL bUnused = FALSE);
    // A docked bar is dragged (its virtual rectangle already follows the
    // mouse): it floats once it has left the dock bar, changes rows when
    // pulled across by more than two thirds of its thickness, else moves
    // along its row. TRUE when it floated.
    virtual BOOL DragBar(CDARAControlBar* pBar, int dx, int dy);
protected:
    // The rows after pos move out by its row's thickness (the row came in
    // or was shown there) ...
    virtual void ShiftRowsAfterInsert(POSITION pos);
    // ... or in by it, when that row is visible or bForce is set (it is
    // leaving, or was just hidden); answers the thickness taken out.
    virtual int ShiftRowsAfterRemove(POSITION pos, BOOL bForce);
    // Changes the row's thickness by nDelta and moves the later rows when
    // the row is visible; answers the change in room the row takes.
    virtual int ApplyRowResize(CDARADockBarRow* pRow, int nDelta);
    virtual void ApplyRowVisibility(POSITION pos, BOOL bShow);
    // A hook with four arguments that does nothing here.
    virtual void OnDockBarHook(CDARAControlBar* /*pBar*/, int /*nFirst*/, int /*nSecond*/, LPARAM /*lParam*/) {}
public:
    // The frame is about to give the dock bar a new rectangle: rows adapt
    // their bars to a new length, or re-fit them when the size stays.
    virtual void RelayoutAfterResize(const CRect& rectNew);
    virtual void UpdateVirtualRects();
    // Shows or hides a bar in its row; without bDelay the row is laid out
    // at once. FALSE when the bar is in no row here.
    virtual BOOL ShowDockedBar(CDARABaseControlBar* pBar, BOOL bShow, BOOL bDelay);
    // The first docked bar whose window holds the screen point, or null.
    virtual CDARABaseControlBar* BarFromPoint(CPoint ptScreen) const;
    virtual void RecalcFrameLayout();
    virtual UINT GetSideId() const { return m_nSideId; }
    // Moves the dock bar to a rectangle of its parent, never activating it;
    // FALSE when the window did not move.
    virtual BOOL SetWindowPosRect(const CWnd* pWndInsertAfter, const CRect& rect, UINT nFlags);
    // dwStyle carries the side (CBRS_ALIGN_*) and the window style; the
    // window's id is the frame's standard id of that side.
    virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, DWORD dwControlBarStyle = 0,
                        CCreateContext* pContext = nullptr);
    using CDARABaseControlBar::CreateEx;
    // The first argument is not used.
    virtual BOOL CreateEx(DWORD dwIgnored, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                          DWORD dwControlBarStyle = 0, CCreateContext* pContext = nullptr);
    virtual void ShowControlBar(CDARABaseControlBar* pBar, BOOL bShow, BOOL bDelay, BOOL bActivate);

    BOOL IsDockingPane() const override { return FALSE; }
    BOOL IsAccessibilityCompatible() override { return FALSE; }
    BOOL CanFloat() const override { return FALSE; }
    BOOL CanAcceptBar(const CDARABaseControlBar* pBar) const override;
    // Brings every visible row to the thickness its bars need; answers the
    // dock bar's thickness across the side (its length is open).
    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
    void AdjustLayout() override;
    using CDARABaseControlBar::ShowControlBar;

    void MoveControlBar(CDARAControlBar* pBar, CPoint delta) { DragBar(pBar, delta.x, delta.y); }
    CDARAControlBar* FindBarById(UINT nID) const;
    // Every bar docked here, in the order it was docked (a bar docked
    // before another comes before it).
    const CObList& GetDockedBars() const { return m_dockedBars; }
    // Puts pNew in pOld's place among the docked bars (once: an entry it
    // already had goes); FALSE when pOld is not docked here.
    BOOL ReplaceDockedBar(CDARABaseControlBar* pOld, CDARABaseControlBar* pNew);
    void CollectBars(CObList& list) const;
    int FindRowIndex(CDARADockBarRow* pRow) const;
    int GetRowCount() const { return static_cast<int>(m_lstRows.GetCount()); }
    CDARADockBarRow* GetRow(int nIndex) const;
    CDARADockBarRow* FindRowOfBar(const CDARAControlBar* pBar) const;

    // Rows. AddRow grows the dock bar by the thickness and puts the row
    // before posBefore (null: last); it takes the growth back when the row
    // cannot be made.
    CDARADockBarRow* AddRow(POSITION posBefore, int nThickness);
    void RemoveRow(CDARADockBarRow* pRow);
    // Refuses (answers 0) to make a row thinner than its bars need.
    int ResizeRow(CDARADockBarRow* pRow, int nNewThickness, BOOL bAdjustLayout);
    void ShowRow(CDARADockBarRow* pRow, BOOL bShow, BOOL bAdjustLayout);
    // Only neighbouring visible rows swap.
    void SwapRows(CDARADockBarRow* pFirst, CDARADockBarRow* pSecond);
    CDARADockBarRow* RowFromPoint(CPoint ptScreen, BOOL& bBefore) const;
    CDARADockBarRow* RowFromClientPoint(CPoint ptClient, BOOL& bBefore) const;
    CDARADockBarRow* GetNextVisibleRow(POSITION& pos, BOOL bForward) const;
    // Moves the edge of a rectangle on dwSide that faces the frame's inside
    // by nDelta (outward from the side when positive).
    static void MoveInnerEdge(CRect& rect, DWORD dwSide, int nDelta);
    // Moves the inner edge of the dock bar by nDelta.
    void ResizeDockBar(int nDelta, BOOL bAdjustLayout);
    // The length of the rows along the side.
    int GetRowLength() const;

    // Dock bars are told apart from docked bars in the frame's layout.
    BOOL IsDockBarWnd() const { return TRUE; }

    // How far a docked bar must be pulled off its dock bar to float.
    static constexpr int kFloatSensitivity = 15;
    // A saved row index beyond this is taken as corrupt: restoring never
    // makes more rows than a side could show.
    static constexpr int kMaxRestoredRowIndex = 63;

protected:
    // The row a bar docked back to its recent place, or to a rectangle in
    // this dock bar's client coordinates, goes to (rows are made up to its
    // saved index while a layout is restored); the target becomes its
    // recent docked rectangle on the screen.
    CDARADockBarRow* RecentRowOf(CDARAControlBar* pBar, DARA_DOCK_METHOD dockMethod, LPCRECT lpRect, int nThickness,
                                 BOOL& bBefore, CRect& rectTarget);
    void ShiftRowsAfter(POSITION pos, int nDelta);
    // Tells every docked bar the index of its row (StoreDockValue): after a
    // bar is placed and whenever rows come, go or change places.
    void StoreRowIndexes();
    void PostNcDestroy() override { delete this; }
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* pDC);
    void OnContextMenu(CWnd* pWnd, CPoint point);
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

    CList<CDARADockBarRow*, CDARADockBarRow*> m_lstRows;
    CObList m_dockedBars;
    UINT m_nSideId = 0;
};
