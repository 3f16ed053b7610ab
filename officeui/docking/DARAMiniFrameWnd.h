// The small floating frame a control bar lives in while it floats: an owned
// popup with a thin border and a small caption showing the bar's title, the
// bar filling the client area. It follows the mouse by its own capture-based
// move and docks the bar when it is dropped on a docking place. It is a
// plain window, not a frame window: the bars in it belong to the frame that
// owns it (their parent frame and top-level frame are that frame).
#pragma once

#include "classlib/Afx.h"
#include "officeui/docking/DARABaseControlBar.h"
#include "officeui/docking/DARADragFrameImpl.h"
#include "officeui/docking/DARACaptionButton.h"

class CDARADockManager;
class CDARAControlBar;
class CDARADockingControlBar;
class CDARAPopupMenu;
class CDARAMDIFrameWnd;

class CDARABaseTabbedBar;

class CDARAMiniFrameWnd : public CWnd {
    DECLARE_SERIAL(CDARAMiniFrameWnd)
public:
    CDARAMiniFrameWnd();
    ~CDARAMiniFrameWnd() override;

    // The frame the mini frame belongs to, followed instead of its parent.
    HWND GetOwnerFrameHandle() const { return m_hParentWnd; }
    void SetOwnerFrameHandle(HWND hwnd) { m_hParentWnd = hwnd; }
    // 0 floating, 1 and 2 the two docking states the border shows.
    virtual int GetDockingState() const { return m_nDockingState; }
    // Whether the mini frame holds a toolbar.
    virtual BOOL HoldsToolBar() const { return m_bHostsToolbar && m_hEmbeddedBar; }

    using CWnd::Create;
    using CWnd::CreateEx;
    virtual BOOL Create(LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                        CCreateContext* pContext = nullptr);
    // An owned popup of the library's "DARAMiniFrame" class, with the
    // mini-frame sync style. Creation fails, making no window, when a
    // parent is given that is no frame or has no dock manager; the caller
    // still owns the object then.
    virtual BOOL CreateEx(DWORD dwStyleEx, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                          CCreateContext* pContext = nullptr);
    BOOL PreCreateWindow(CREATESTRUCTW& cs) override;

    virtual BOOL CanBeDockedToBar(const CDARADockingControlBar* pDockingBar) const;
    virtual int GetCaptionHeight() const { return m_nCaptionHeight; }
    virtual BOOL CanBeAttached() const;
    virtual void AddControlBar(CDARABaseControlBar* pWnd);
    virtual void RemoveControlBar(CDARABaseControlBar* pWnd, BOOL bDestroy = FALSE, BOOL bNoDelayedDestroy = FALSE);
    virtual void ReplaceControlBar(CDARABaseControlBar* pBarOrg, CDARABaseControlBar* pBarReplaceWith);
    virtual CDARABaseControlBar* DockMiniFrame(BOOL& bWasDocked);
    virtual int SetDockingTarget(int nAction, CDARABaseControlBar* pTarget);
    virtual void MoveBy(int dx, int dy);
    virtual BOOL DockToRecentPos();
    virtual BOOL IsDockingAllowedAtCursor() const;
    virtual int GetControlBarCount() const;
    virtual int GetVisibleBarCount() const;
    virtual CWnd* GetControlBar() const;
    virtual CWnd* GetFirstVisibleBar() const;
    virtual int GetDockingMode() const;
    virtual void SizeToContent();
    virtual void GetCaptionText(CString& strCaption) const;
    virtual void CalcBorderSize(CRect& rectBorderSize) const;
    virtual CDARABaseControlBar* ControlBarFromPoint(CPoint point, int nSensitivity, BOOL bCheckVisibility) const;
    virtual void GetCaptionRect(CRect& rectCaption) const;
    virtual void AdjustLayout();
    // The bar fills the client area.
    virtual void RecalcLayout();
    // Whether the frame may close: the owner frame answers (the library's
    // in-place frame while one is active).
    virtual BOOL CanClose() const;
    virtual void CloseMiniFrame();
    virtual CDARABaseControlBar* DockBarStandard(BOOL& bWasDocked);
    virtual void OnCapture(BOOL bOnOff);
    virtual void EnterDragMode(HWND hWndToDestroyOnRelease = nullptr);
    void EnterDragMode(CPoint ptCursor)
    {
        (void)ptCursor;
        EnterDragMode(static_cast<HWND>(nullptr));
    }
    virtual void SaveRecentFloatingState();
    // Moves the frame, which holds a bar just torn off the popup menu, with
    // the mouse in a loop of its own: 1 when the button came up (or the bar
    // docked on the way), 0 when the user cancelled or another window holds
    // the mouse; a cancelled bar is destroyed and the menu shown again.
    virtual int StartTearOff(CDARAPopupMenu* pMenu);
    // The visible pane becomes an MDI tabbed document of an MDI dock site;
    // the frame goes once it is empty.
    virtual void ConvertToTabbedDocument();
    virtual int HitTest(CPoint point, BOOL bDetectCaption) const;
    // The smallest frame that shows the bar's minimum size, the caption and
    // its buttons.
    virtual void AdjustMinMaxInfo(const CSize& sizeBarMin, MINMAXINFO* lpMMI) const;
    // Where a window dragged over this frame would go in it: the rectangle
    // beside a pane, or bDrawTab over a pane it would join. A frame of one
    // bar takes nothing in.
    virtual void CalcExpectedDockedRect(CWnd* pWnd, CPoint point, CRect& rect, BOOL& bDrawTab,
                                        CDARADockingControlBar*& pTarget);
    // A bar of the frame was shown or hidden: the frame follows it.
    virtual void OnShowControlBar(CDARABaseControlBar* pBar, BOOL bShow);
    virtual void OnBarsVisibilityChanged() {}
    // The bar's state under the profile, with the extra id -1; TRUE
    // without a bar. The dock manager saves and loads every mini frame's.
    virtual BOOL SaveState(LPCTSTR lpszProfileName, int nIndex);
    virtual BOOL LoadState(LPCTSTR lpszProfileName, int nIndex);
    // A group frame records a pane's place in it (and its tab group's);
    // a single bar's frame has none.
    virtual void StoreRecentDockInfo(CDARADockingControlBar* /*pBar*/) {}
    virtual void StoreRecentTabInfo(CDARADockingControlBar* /*pBar*/, CDARABaseTabbedBar* /*pTabbedBar*/) {}
    // Forgets a bar whose window is gone, or that has no id and is no tab
    // group with tabs.
    virtual void ValidateBar();
    // A group frame redraws its panes' frames; nothing here.
    virtual void RefreshBarFrames() {}
    // The drag-frame object redraws its outline at the cursor.
    void MoveDragFrame();

    // Moves the rectangle so that a caption's height of it at least stays
    // on the work area, where the user can take hold of it again.
    void KeepOnWorkArea(CRect& rect) const;
    // The first (only) bar, as a bar.
    CDARABaseControlBar* GetFirstControlBar() const;
    BOOL InsertControlBar(CDARABaseControlBar* pControlBar, CDARABaseControlBar* pTarget, BOOL bAfter);
    // Docks the bar back to its recent docked place (the menu's docking).
    void DockBarsBack() { DockToRecentPos(); }
    BOOL CanBeClosed() const;
    BOOL IsMoving() const { return m_bCaptured; }
    void SetDockManager(CDARADockManager* pManager) { m_pDockManager = pManager; }
    CDARADockManager* GetDockManagerOwn() const { return m_pDockManager; }
    CDARADockManager* GetDockManager() const;

    // ---- saved layouts ----
    // The frame's archive: style, window rectangle (a rolled-up frame's
    // full height), visibility, the bar's id (0 without one), the caption
    // buttons and the pin. Loading reads the fields into an object that
    // has no window yet; CreateLoaded makes it once the whole layout has
    // been read, and SetDockState takes the bar in.
    void Serialize(CArchive& ar) override;
    // Makes the window of a frame read from a layout, hidden, at the
    // rectangle, owned by the frame; FALSE when it could not be made.
    BOOL CreateLoaded(CWnd* pParentFrame, const CRect& rect);
    // Takes in the bar the layout named, wherever it is now, and shows the
    // frame as it was saved; a frame whose bar is gone destroys itself.
    virtual void SetDockState(CDARADockManager* pManager);
    // Refuses (CArchiveException) a saved frame rectangle of no size or
    // larger than any screen.
    static void CheckSavedRect(const CRect& rect);
    // While set, a group frame read from an archive is made in this dock
    // site (its owner frame) with its group, as the layout is applied;
    // unset, it is only read and checked.
    static CWnd* s_pDockSiteForLoading;
    DWORD m_dwLoadedStyle = 0;
    CRect m_rectLoaded;
    BOOL m_bLoadedVisible = FALSE;
    int m_nStoredBarId = 0;
    DWORD m_dwLoadedCaptionButtons = 0;

    // Floating bars by control id.
    static CDARABaseControlBar* FindFloatingBarByID(UINT nID);
    static BOOL AddRemoveBarFromGlobalList(CDARABaseControlBar* pBar, BOOL bAdd);
    // Every registered floating bar (exactly of the class when one is
    // given); with bGetTabbedBars a tab group gives its tabs instead.
    static void GetControlBarList(CObList& lstBars, CRuntimeClass* pRTC = nullptr, BOOL bGetTabbedBars = FALSE);
    static void RemoveFloatingBar(UINT nID, CDARABaseControlBar* pBar);
    static void RedrawAll();
    // Handles of all existing mini frames.
    static CList<HWND, HWND>& GetFrameList();

    // ---- caption buttons and rolling up ----
    // Close (0x02, when the bar can close), pin (0x01), plain (0x04), menu (0x10).
    virtual void SetCaptionButtons(DWORD dwButtons);
    // Drops every caption button and adds close, pin and plain by the flags.
    void MakeStandardCaptionButtons(DWORD dwButtons);
    CDARACaptionButton* FindButton(UINT nHit) const;
    int GetCaptionButtonCount() const { return static_cast<int>(m_lstCaptionButtons.GetCount()); }
    void ArrangeCaptionButtons();
    // The menu button of a floating toolbar opens its add-or-remove menu;
    // the other buttons do nothing here.
    virtual void OnPressButton(UINT nHit);
    // Repaints one caption button alone (the rest of the caption is left).
    void RedrawButton(const CDARACaptionButton* pButton);
    virtual void DrawBorder(CDC* pDC);
    virtual void DrawCaptionButtons(CDC* pDC);
    virtual CDARACaptionButton* AddButton(UINT nHit);
    // One callback tool per caption button, ids 1..n from the list head.
    void UpdateTooltips();
    void UpdateTooltipRects();
    CToolTipCtrl* GetToolTip() const { return m_pToolTip; }
    // The text a caption button's tooltip shows.
    virtual CString CaptionButtonTipText(const CDARACaptionButton* pButton) const;
    // SM_CYSMCAPTION and the look's extra height; the minimum track size
    // follows it.
    virtual void RecalcCaptionHeight();
    // Asked on every step of a move: TRUE when the owner frame's dock
    // manager docked the frame there, so that it must not move on.
    virtual BOOL OnMoveMiniFrame();
    virtual void CheckRollUpStyleOff();
    // The enabled button under the screen point becomes hot; the frame holds
    // the mouse while one is hot or pressed.
    virtual void OnTrackCaptionButtons(CPoint point);
    virtual void StopCaptionButtonsTracking();
    virtual BOOL IsCursorOver() const;
    virtual BOOL IsRollUpNeeded() const;
    virtual void CheckRollUpStyle();
    void StartRollUpTimer();
    void StopRollUpTimer();
    virtual void OnRollUpTimer();
    BOOL IsRolledUp() const { return m_bRolledUp; }

    static const UINT_PTR kRollUpTimer = 5;
    // While the frame hovers over a docking place without moving, the dock
    // manager's check runs again when the hover delay is up.
    static const UINT_PTR kDockTimer = 4;
    void SetDockTimer(UINT nInterval);
    void KillDockTimer();
    UINT_PTR m_nDockTimerID = 0;
    static const UINT kRollUpPeriod = 250;

    CObList m_lstCaptionButtons;  // added at the head; the first added is placed right-most
    DWORD m_dwCaptionButtons = 0;
    UINT m_nHotButton = 0;
    UINT m_nPressedButton = 0;
    BOOL m_bButtonsCaptured = FALSE;
    UINT_PTR m_nRollTimerID = 0;
    BOOL m_bRolledUp = FALSE;
    int m_nHeightBeforeRollUp = 0;
    int m_nDockingState = 0;
    int m_nPinState = 0;
    BOOL m_bPinned = FALSE;
    BOOL m_bActive = FALSE;
    int m_nCaptionHeight = 0;
    // The next mouse move is swallowed (and the flag cleared).
    BOOL m_bSkipNextMove = FALSE;
    BOOL m_bCaptured = FALSE;  // moving: the frame follows the cursor
    BOOL m_bMoved = FALSE;
    CPoint m_ptDragStart = CPoint(-1, -1);
    CPoint m_ptLast = CPoint(-1, -1);
    int m_nDockAction = 0;
    CDARABaseControlBar* m_pDockTarget = nullptr;
    BOOL m_bKeepWhenEmpty = FALSE;
    BOOL m_bHostsToolbar = TRUE;
    HWND m_hEmbeddedBar = nullptr;
    HWND m_hWndToDestroyOnRelease = nullptr;
    CRect m_rectRecentFloatingRect = CRect(0, 0, 100, 100);
    CDARADragFrameImpl m_dragFrameImpl;
    // The window that had the focus before a floating toolbar's frame took
    // it; given back when a size or move ends.
    HWND m_hwndLastFocus = nullptr;
    CToolTipCtrl* m_pToolTip = nullptr;
    // While not empty, non-client painting is clipped to it.
    CRect m_rectRedraw;
    // The caption text colour of the latest paint; the buttons' glyphs take it.
    COLORREF m_clrCaptionText = (COLORREF)-1;
    int m_nMinTrackX = 0;
    int m_nMinTrackY = 0;
    static const UINT kToolTipType = 0x8;  // the tooltip type of mini-frame caption buttons

protected:
    // Brings a bar named by a loaded layout out of a tab group, a strip, a
    // side or another frame, and makes it a child of this frame; the
    // caller then hosts it.
    void TakeLoadedBar(CDARAControlBar* pBar);
    HWND m_hParentWnd = nullptr;
    CDARADockManager* m_pDockManager = nullptr;

    void EndMove();
    // The MDI frame with MDI tabs or tab groups that takes a pane dropped
    // on the view as a tabbed document; null for any other dock site.
    CDARAMDIFrameWnd* TabbedDocumentSite() const;
    // Whether the central marker over the view offers that for the pane.
    BOOL OffersTabbedDocument(const CDARABaseControlBar* pBar) const;
    // A drop on that marker, with no other frame or pane under the cursor:
    // TRUE when the pane became a tabbed document.
    BOOL DropAsTabbedDocument(CPoint cursor);
    // After a dock: the frame leaves the screen when it shows nothing now,
    // and the dock site is painted at once.
    void ClearAfterDock(HWND hSelf, CDARADockManager* pManager);
    // The frame's panes join the target as its tabs: the joined bar, or
    // null when nothing joined.
    virtual CDARABaseControlBar* JoinAsTabs(CDARADockingControlBar* pTarget);
    // One step of a move with smart-docking markers.
    void TrackSmartDocking(CPoint cursor);
    // The markers, the tab and the hint for the cursor; TRUE when the
    // frame is to stay where it is (a marker or a tab shows the place).
    BOOL TrackSmartMarkers(CDARADockManager* manager, CDARASmartDockingManager* sd, CDARADockingControlBar* pane,
                           CPoint cursor);
    // The pane of another floating frame whose caption is under the cursor
    // and that this frame's pane may join as a tab; else null.
    CDARADockingControlBar* FloatingCaptionTabTarget(CDARADockManager* pManager, CDARADockingControlBar* pPane,
                                                     CPoint cursor);
    // The cursor on the bar's caption or on its tab row.
    static BOOL OverCaptionOrTabRow(const CDARADockingControlBar* pBar, CPoint cursor);
    // A pane that may float with others in a group frame.
    static BOOL AllowsMultiFloating(const CDARADockingControlBar* pPane);
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnDestroy();
    void OnNcDestroy();
    void OnClose();
    void OnNcCalcSize(BOOL bCalcValidRects, NCCALCSIZE_PARAMS* lpncsp);
    void OnNcPaint();
    // Printed (PrintWindow), the frame draws its own border and caption.
    LRESULT OnPrint(WPARAM wParam, LPARAM lParam);
    // The border, caption and buttons into a DC of the whole window.
    void PaintNonClient(CDC* pDC);
    // Keeps painting on pDC (window coordinates) off the client area.
    void ExcludeClient(CDC* pDC) const;
    LRESULT OnNcHitTest(CPoint point);
    void OnNcLButtonDown(UINT nHitTest, CPoint point);
    void OnNcLButtonDblClk(UINT nHitTest, CPoint point);
    void OnLButtonDblClk(UINT nFlags, CPoint point);
    BOOL OnEraseBkgnd(CDC* pDC);
    void OnLButtonDown(UINT nFlags, CPoint point);
    BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    int OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message);
    void OnLButtonUp(UINT nFlags, CPoint point);
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnCancelMode();
    void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnNcMouseMove(UINT nHitTest, CPoint point);
    void OnGetMinMaxInfo(MINMAXINFO* lpMMI);
    void OnTimer(UINT_PTR nIDEvent);
    void RedrawCaption();
    void OnSize(UINT nType, int cx, int cy);
    BOOL OnNcActivate(BOOL bActive);
    LRESULT OnCheckEmptyMiniFrame(WPARAM, LPARAM);
    void OnMoving(UINT nSide, LPRECT lpRect);
    void OnSizing(UINT nSide, LPRECT lpRect);
    void OnWindowPosChanging(WINDOWPOS* lpwndpos);
    void OnSetFocus(CWnd* pOldWnd);
    void OnExitSizeMove();
    void OnSettingChange(UINT uFlags, LPCTSTR lpszSection);
    void OnContextMenu(CWnd* pWnd, CPoint point);
    LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM);
    LRESULT OnFloatStatus(WPARAM wParam, LPARAM);
    LRESULT OnUpdateToolTips(WPARAM wParam, LPARAM);
    BOOL OnNeedTipText(UINT nID, NMHDR* pNMH, LRESULT* pResult);
    BOOL PreTranslateMessage(MSG* pMsg) override;
    // The frame owns itself once made.
    void PostNcDestroy() override { delete this; }
    // Makes the tooltip control (type 8) and its tools.
    void CreateToolTip();
    // A frame holding a toolbar snaps its proposed rectangle to the
    // toolbar's layout for the new length.
    void SnapToToolBar(UINT nSide, CRect& rect);
    DECLARE_MESSAGE_MAP()
};
