// The dockable bar: dragged out of its dock bar into a floating mini frame
// and docked again by mouse, double click, context menu or saved state. It
// keeps its borders and minimum size, the rectangle it would like in its
// row, where it was last docked and floated, and its registry state.
#pragma once

#include "officeui/docking/DARABaseBar.h"
#include "officeui/docking/DARADragFrameImpl.h"
#include "officeui/docking/DARARecentDockInfo.h"

// Commands of the bar's own context menu.
constexpr UINT ID_DARA_BAR_FLOAT = static_cast<UINT>(-102);
constexpr UINT ID_DARA_BAR_DOCK = static_cast<UINT>(-103);
constexpr UINT ID_DARA_BAR_AUTOHIDE = static_cast<UINT>(-104);
constexpr UINT ID_DARA_BAR_HIDE = static_cast<UINT>(-105);
constexpr UINT ID_DARA_BAR_TABBED_DOCUMENT = static_cast<UINT>(-106);

class CDARAControlBar : public CDARABaseControlBar {
    DECLARE_DYNCREATE(CDARAControlBar)
public:
    CDARAControlBar();
    ~CDARAControlBar() override;

    // ---- replaced operations of the base ----
    BOOL IsDockingPane() const override { return FALSE; }
    BOOL IsTabbed() const override;
    BOOL CanBeDocked(CDARABaseControlBar* pDockBar) const override;
    BOOL CanBeTabbedDocument() const override;
    BOOL DockControlBar(CDARABaseControlBar* pDockBar, LPCRECT lpRect, DARA_DOCK_METHOD dockMethod) override;
    BOOL FloatControlBar(CRect rectFloat, DARA_DOCK_METHOD dockMethod = DM_UNKNOWN, bool bShow = true) override;
    void UpdatePositionRecord() override;
    CDARAMiniFrameWnd* CreateDefaultMiniframe(CRect rectInitial) override;
    void OnBeforeChangeParent(CWnd* pWndNewParent, BOOL bDelay = FALSE) override;
    void OnAfterChangeParent(CWnd* pWndOldParent) override;
    BOOL LoadState(LPCTSTR lpszProfileName = nullptr, int nIndex = -1, UINT uiID = (UINT)-1) override;
    BOOL SaveState(LPCTSTR lpszProfileName = nullptr, int nIndex = -1, UINT uiID = (UINT)-1) override;
    void UndockControlBar(BOOL bDelay = FALSE) override;
    using CDARABaseControlBar::CopyState;

    // ---- operations of the control bar ----
    virtual BOOL IsDragMode() const { return m_bDragMode; }
    virtual void GetMinSize(CSize& size) const { size = m_sizeMin; }
    virtual int GetHorzStep() const
    {
        (void)IsHorizontal();
        return 10;
    }
    // The resize step that containers and sliders collect; -1 for none.
    virtual int GetResizeStep() const { return -1; }
    virtual int GetAvailableExpandSize() const;
    virtual int GetAvailableStretchSize() const;
    // Whether the bar may share a dock-bar row.
    virtual BOOL CanShareRow() const { return !m_bFlagB; }
    // Docked in stretch mode the bar spans the whole length of its dock
    // site (the menu bar).
    BOOL IsStretchMode() const { return m_bStretchMode; }
    void SetStretchMode(BOOL bStretch) { m_bStretchMode = bStretch; }
    virtual void CopyState(CDARAControlBar* pOrgBar);
    // Whether the bar may appear in the dock manager's bars menu.
    virtual BOOL IsShownInBarsMenu() const { return TRUE; }
    virtual void GetPaneName(CString& strName) const;
    virtual void SetLastStripFlag(BOOL bSet) { m_bBarFlag3 = bSet; }
    virtual void SetExclusiveRowMode(BOOL bExclusive) { m_bFlagB = bExclusive; }
    virtual BOOL GetExclusiveRowMode() const { return m_bFlagB; }
    virtual void PrepareToDock(CDARABaseControlBar* pDockBar, DARA_DOCK_METHOD dockMethod);
    virtual BOOL DockByMouse(CDARABaseControlBar* pDockBar);
    // The size of the bar's content for a docking orientation; bars that
    // lay out items of their own (toolbars) answer it, the base has none.
    virtual CSize CalcSize(BOOL /*bVertDock*/) { return CSize(0, 0); }
    // Moves to the rectangle (screen), raising it to the minimum size unless
    // forced; returns the size change.
    virtual CSize MoveControlBar(CRect rectNew, BOOL bForceMove);
    virtual int StretchControlBar(int nStretchSize, BOOL bVert);
    virtual CDARABaseControlBar* DockControlBarStandard(BOOL& bWasDocked);
    virtual BOOL IsChangeState(int nOffset, CDARABaseControlBar** ppTargetBar) const;
    virtual void SetDockState(CDARADockManager* pDockManager);
    // The dock bar a restored layout puts the bar back into: the one on its
    // recent side, when the bar may dock there; null for a bar saved
    // floating or a side it cannot go to.
    CDARADockBar* RecentDockBar(CDARADockManager* pDockManager);
    virtual void LeaveDragMode();
    virtual BOOL OnBeforeFloat(CRect& rectFloat, DARA_DOCK_METHOD dockMethod);
    virtual void OnAfterFloat();
    virtual BOOL Create(LPCTSTR lpszClassName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID,
                        DWORD dwControlBarStyle = DARA_CBRS_FULL, CCreateContext* pContext = nullptr);
    virtual BOOL CreateEx(DWORD dwStyleEx, LPCTSTR lpszClassName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                          UINT nID, DWORD dwControlBarStyle = DARA_CBRS_FULL, CCreateContext* pContext = nullptr);
    virtual CSize CalcSizeChange(const CRect& rect) const;
    virtual void RecalcFixedSize(BOOL bRecalcLayout = TRUE);
    virtual void ToggleAutoHide() {}
    virtual void OnPressCloseButton();
    virtual void ConvertToTabbedDocument(BOOL /*bActiveTabOnly*/ = TRUE) {}
    virtual BOOL OnShowControlBarMenu(CPoint point);
    virtual BOOL OnBeforeShowControlBarMenu(CMenu& /*menu*/) { return TRUE; }
    virtual BOOL OnAfterShowControlBarMenu(int /*nMenuResult*/) { return TRUE; }
    virtual void OnContinueMoving() { EnterDragMode(FALSE); }
    virtual void DrawDragRect(LPCRECT /*lpRectNew*/, LPCRECT /*lpRectOld*/) {}
    virtual BOOL OnBeforeDock(CDARABaseControlBar** ppDockBar, LPCRECT lpRect, DARA_DOCK_METHOD dockMethod);
    virtual void OnAfterDock(CDARABaseControlBar* /*pBar*/, LPCRECT /*lpRect*/, DARA_DOCK_METHOD /*dockMethod*/) {}
    virtual void OnBeforeStretch(int& /*nStretchSize*/) {}
    virtual void OnAfterStretch(int /*nStretchSize*/) {}
    virtual void ChangeParentForDock(CWnd* pNewParent, DARA_DOCK_METHOD dockMethod);
    virtual void SetDragMode(BOOL bOn) { m_bDragMode = bOn; }
    virtual BOOL Dock(CDARABaseControlBar* pDockBar, LPCRECT lpRect, DARA_DOCK_METHOD dockMethod);
    virtual BOOL EnterDragMode(BOOL bChangeHotPoint);
    virtual void OnRTLChanged(BOOL bIsRTL);
    virtual void StoreRecentDockInfo();

    BOOL CreateEx(DWORD dwStyleEx, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                  CWnd* pParentWnd, UINT nID, DWORD dwControlBarStyle = 0,
                  CCreateContext* pContext = nullptr) override;

    // The states the bar's menu would show; what OnShowControlBarMenu tracks.
    void BuildControlBarMenu(CMenu& menu) const;

    // ---- non-virtual helpers ----
    void SetBorders(int cxLeft = 0, int cyTop = 0, int cxRight = 0, int cyBottom = 0);
    void SetBorders(LPCRECT lpRect);
    void CalcInsideRect(CRect& rect, BOOL bHorz) const;
    void UpdateVirtualRect();
    void UpdateVirtualRect(CSize sizeNew);
    void OffsetVirtualRect(int dx, int dy);
    void GetVirtualRect(CRect& rectVirtual) const;
    void SetVirtualRect(const CRect& rect) { m_rectVirtual = rect; }
    BOOL IsPointBefore(CPoint point, BOOL bScreen = TRUE) const;
    BOOL MoveByAlignment(DWORD dwAlignment, int nOffset);
    void StoreDockedRect();
    // The index of the bar's row in its dock bar: the one the dock bar told
    // a bar that keeps it, else looked up.
    int RowIndexInDockBar() const;
    void SetMinSize(const CSize& size) { m_sizeMin = size; }
    CRect GetRecentFloatingRect() const { return m_recentDockInfo.m_rectRecentFloatingRect; }
    CDARARecentDockInfo& GetRecentDockInfo() { return m_recentDockInfo; }

    // Shows the bar's menu: the library's context-menu manager installs it;
    // without one the bar shows no menu of its own. Answers the command.
    static UINT(*s_pfnTrackBarMenu)(CMenu& menu, CPoint point, CWnd* pOwner);
    // The texts of the menu commands (string resources 17039 and on).
    static CString LoadMenuText(UINT nID);

    static CString s_strControlBarRegSection;  // "VAVControlBars"

    BYTE m_bFlagA = 0;
    BOOL m_bBarFlag1 = TRUE;
    BOOL m_bBarFlag2 = TRUE;
    BOOL m_bBarFlag3 = TRUE;
    int m_nCount = 0;
    void* m_pData = nullptr;
    int m_cxLeftBorder = 6;
    int m_cxRightBorder = 6;
    int m_cyTopBorder = 2;
    int m_cyBottomBorder = 2;
    int m_nBorderExtra = 2;
    int m_nMRUWidth = 32767;
    CRect m_rectVirtual;
    CRect m_rectDragImmediate;
    BYTE m_bCaptured = 0;
    UINT m_nID = 0;
    CPoint m_ptClientHotSpot;
    BYTE m_bDblClickPending = 0;
    BOOL m_bDragMode = FALSE;
    CRuntimeClass* m_pMiniFrameRTC;
    CDARADragFrameImpl m_dragFrameImpl;
    HWND m_hwndMiniFrameToDelete = nullptr;
    // The bar demands a dock-bar row of its own.
    BOOL m_bFlagB = FALSE;
    BOOL m_bStretchMode = FALSE;
    int m_nPinState = 0;
    CSize m_sizeMin = CSize(1, 1);
    CDARARecentDockInfo m_recentDockInfo;
    CRect m_rectSavedDockedRect;
    BOOL m_bRecentFloatingState = FALSE;
    BOOL m_bDragPassedToMiniFrame = FALSE;

protected:
    void EndDrag(BOOL bDestroyMiniFrame);
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnLButtonDblClk(UINT nFlags, CPoint point);
    void OnNcDestroy();
    void OnContextMenu(CWnd* pWnd, CPoint point);
    void OnCancelMode();
    void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnDestroy();
    void OnStyleChanged(int nStyleType, LPSTYLESTRUCT lpStyleStruct);
    DECLARE_MESSAGE_MAP()
};
