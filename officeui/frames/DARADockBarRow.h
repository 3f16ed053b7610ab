// One row of a dock bar: a band at a fixed offset across the dock bar in
// which bars sit one after another along the side. The row keeps its bars
// apart and inside its length, shrinks them from the end when the row is
// too short and lets them grow back when it gets longer.
#pragma once

#include "classlib/Afx.h"
#include "officeui/docking/DARABaseBar.h"

class CDARADockBar;
class CDARABaseControlBar;
class CDARAControlBar;

class CDARADockBarRow : public CObject {
    DECLARE_DYNAMIC(CDARADockBarRow)
public:
    CDARADockBarRow(CDARADockBar* pParentDockBar, int nOffset = 0, int nThickness = 0);
    CDARADockBarRow(const CDARADockBarRow&) = delete;
    CDARADockBarRow& operator=(const CDARADockBarRow&) = delete;

    virtual BOOL Create() { return TRUE; }
    virtual int GetVisibleCount() const;
    // A hidden row answers length 32767 and thickness 0.
    virtual CSize CalcRowSize(BOOL bStretch, BOOL bHorz);
    // Puts a newly docked bar in the row: at lpRect's start (screen), or at
    // the row's start, or with bAppend after the last bar.
    virtual void PlaceBar(CDARAControlBar* pBar, DARA_DOCK_METHOD dockMethod, LPCRECT lpRect, BOOL bAppend);
    // Takes a bar out; an emptied row is removed from its dock bar (and
    // deleted), so the caller must not use the row afterwards.
    virtual void TakeOutBar(CDARAControlBar* pBar);
    virtual int ChangeThickness(int nDelta);
    virtual int MoveAcross(int nDelta);
    // Keeps the bars apart and inside the row; bars that do not fit shrink,
    // the last one first.
    virtual void FitBars(CDARAControlBar* pBar);
    // Moves a bar along the row by the drag's component along the side,
    // no further than the free room. The neighbour it runs into is pushed
    // on, or with bAllowJump jumps over it when that neighbour's own place
    // lies behind the bar; bars pushed earlier in the drag come back
    // toward their places as the bar moves away from them. With a deferred
    // positioning every bar that moved joins it once (windows move when it
    // ends); answers the handle to go on with.
    HDWP DragInRow(CDARAControlBar* pBar, int dx, int dy, BOOL bAllowJump = TRUE, HDWP hdwp = nullptr);
    // The dock bar is about to take a new length (rectNew, along the side):
    // bars shrink or move in from the changed edge (WMSZ_* code, -1 after a
    // bar was shown or hidden), or grow and move back toward their places.
    virtual void AdaptToLength(const CRect& rectNew, int nEdge, BOOL bGrows, int nAmount);
    // Stretches and fits the bars as StretchBars does, but works out every
    // step on the bars' cached row positions and moves each window once.
    void RelayoutBars();
    // The row's length minus the lengths of its visible bars (negative when
    // they overflow), from their virtual or their window rectangles.
    virtual int GetFreeLength(BOOL bUseVirtual) const;
    virtual void InsertByPosition(CDARAControlBar* pBar);
    // Puts a bar dragged in from another row at the row's offset: under the
    // cursor where the mouse holds it (DM_MOUSE), else where it stands.
    virtual void PlaceBarFromOtherRow(CDARAControlBar* pBar, DARA_DOCK_METHOD dockMethod);
    // Some bar in the row will share it with no other.
    virtual BOOL HasExclusiveBar() const;
    virtual void RefreshShown(BOOL bDelay);
    virtual void SetShown(BOOL bShow, BOOL bDelay);
    virtual BOOL IsShown() const { return m_bShown; }
    // Without bDelay the row is laid out again at once.
    virtual BOOL ShowBarInRow(CDARAControlBar* pBar, BOOL bShow, BOOL bDelay);
    // Grows the bars back toward their full lengths, then fits them.
    void StretchBars();
    // Every bar that takes part in the layout (hidden ones too while
    // m_bLayoutHiddenBars is set) takes its window as its virtual rectangle.
    void UpdateVirtualRects();
    // The row's band on the screen, narrowed at both ends by the length of
    // each visible bar in turn.
    virtual void GetShrunkRect(CRect& rect) const;
    // Puts pNew in pOld's place in the row's list, leaving both windows
    // where they are; FALSE when pOld is not in the row.
    virtual BOOL SwapBarEntry(CDARAControlBar* pOld, CDARAControlBar* pNew);
    // Puts the bar's start nOffset pixels from the row's start.
    void MoveBarToOffset(CDARAControlBar* pBar, int nOffset);
    // The bars of pBar's group: from the nearest first-of-group bar at or
    // before it up to the next last-of-group bar (or the row's end).
    void GetGroup(CDARAControlBar* pBar, CList<CDARAControlBar*, CDARAControlBar*>& lstGroup) const;
    void RedrawBars();
    // The row's band in screen coordinates; returns its start across.
    int GetScreenRect(CRect& rect) const;
    void GetLocalRect(CRect& rect) const;

    void AddBar(CDARAControlBar* pBar);
    void RemoveBar(CDARAControlBar* pBar);
    BOOL HasBar(const CDARAControlBar* pBar) const { return m_rowBars.Find(const_cast<CDARAControlBar*>(pBar)) != nullptr; }
    virtual BOOL IsEmpty() const { return m_rowBars.IsEmpty(); }
    // The row's thickness across the dock bar; 0 while hidden.
    int GetThickness() const { return m_bShown ? m_nThickness : 0; }
    int GetRowThickness() const { return m_nThickness; }
    // Sizes the bars to their own layout, puts them across at the row's
    // offset and fits them along the row.
    void ArrangeBars();
    // Lays the row out as an auto-hide strip: the bars one after another
    // from nStart, nSpacing apart, each sized by its strip size query; a bar
    // that is not the first of its group is pulled back over the one before
    // it (by half its thickness more where the look overlaps the buttons).
    virtual void ArrangeStrip(int nStart, int nSpacing);
    void SetOffset(int nOffset) { m_nOffset = nOffset; }
    int GetOffset() const { return m_nOffset; }
    // A bar of the row after each of its WM_SIZE messages.
    virtual void OnBarResized(CDARABaseControlBar* /*pBar*/) {}
    const CList<CDARAControlBar*, CDARAControlBar*>& GetBars() const { return m_rowBars; }
    // The largest bar thickness plus the margin, 0 without bars.
    int MaxThickness(BOOL bVisibleOnly) const;

    int m_nMargin = 0;
    int m_nMarginBefore = 0;
    BOOL m_bLayoutHiddenBars = FALSE;

private:
    BOOL IsHorz() const;
    BOOL IsBarVisible(const CDARAControlBar* pBar) const;
    CRect BarRect(const CDARAControlBar* pBar) const;
    int Start(const CDARAControlBar* pBar) const;
    int End(const CDARAControlBar* pBar) const;
    int Length(const CDARAControlBar* pBar) const;
    int RowLength() const;
    CRect OffsetAlong(CRect rect, int nDelta) const;
    void MoveAlong(CDARAControlBar* pBar, int nDelta);
    void CopyWindowsToRowPositions();
    // Moves every visible bar whose window is not at its cached row
    // position there, through hdwp when given.
    HDWP MoveToRowPositions(HDWP hdwp);
    CDARAControlBar* NextVisible(POSITION& pos, BOOL bForward) const;
    CDARAControlBar* FirstVisible(BOOL bForward) const;
    void Shift(CDARAControlBar* pStart, int nAmount, BOOL bForward);
    void ResolveOverlaps(CDARAControlBar* pBar, BOOL bForward);
    BOOL FreeSpace(CDARAControlBar* pBar, BOOL bForward, int& nAmount) const;
    // nDelta cut down to the free room in its direction (0: none).
    int WithinRoom(CDARAControlBar* pBar, int nDelta) const;
    void RestorePositions(CDARAControlBar* pExcept);
    int VirtualStart(const CDARAControlBar* pBar) const;
    int StretchBar(CDARAControlBar* pBar, int nDelta);
    void ResolveMove(const CRect& rectNew, CDARAControlBar* pBar, BOOL bForward, int nDelta, BOOL bAllowJump);
    void JumpOver(CDARAControlBar* pJumper, const CRect& rectNew, CDARAControlBar* pBar, BOOL bForward, int nDelta);
    void ReturnDisplacedBars(CDARAControlBar* pBar, int nDelta, BOOL bForward);
    void AbsorbFromEnd(int nAmount, BOOL bForward);
    void MoveBackTowardPlaces(int nAmount);

    CDARADockBar* m_pOwnerDockBar;
    CList<CDARAControlBar*, CDARAControlBar*> m_rowBars;
    int m_nOffset;
    int m_nThickness;
    // The dock bar's side when the row was made.
    DWORD m_dwAlignment;
    BOOL m_bShown = TRUE;
    // The length the row lays out in while its dock bar is being resized
    // (-1: the dock bar's own).
    int m_nLayoutLength = -1;
    // Layout steps work on the bars' m_rectRowPosition instead of their
    // windows (RelayoutBars).
    BOOL m_bOnRowPositions = FALSE;
};
