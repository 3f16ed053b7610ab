// The resizable docking pane: a window with a caption strip and caption
// buttons (close, auto-hide pin, menu) that docks to a frame side beside a
// default slider, docks beside another pane, or floats in a mini frame.
#pragma once

#include "officeui/docking/DARACaptionButton.h"
#include "officeui/docking/DARAControlBar.h"

class CDARASlider;
class CDARABarContainerManager;
class CDARAAutoHideToolBar;
class CDARAAutoHideButton;

// Docking status of a pane under the cursor.
enum DARA_DOCK_STATUS { DS_NONE = 0, DS_DOCK_BESIDE = 2, DS_ATTACH_TAB = 3 };

class CDARADockingControlBar : public CDARAControlBar {
    DECLARE_SERIAL(CDARADockingControlBar)
public:
    CDARADockingControlBar();
    ~CDARADockingControlBar() override;

    virtual BOOL Create(LPCTSTR lpszCaption, CWnd* pParentWnd, CSize sizeDefault, BOOL bHasGripper, UINT nID,
                        DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_LEFT | CBRS_HIDE_INPLACE,
                        DWORD dwTabbedStyle = 0x20, DWORD dwControlBarStyle = DARA_CBRS_FULL);
    virtual BOOL Create(LPCTSTR lpszCaption, CWnd* pParentWnd, const RECT& rect, BOOL bHasGripper, UINT nID,
                        DWORD dwStyle, DWORD dwTabbedStyle = 0x20, DWORD dwControlBarStyle = DARA_CBRS_FULL,
                        CCreateContext* pContext = nullptr);
    virtual BOOL CreateEx(DWORD dwStyleEx, LPCTSTR lpszCaption, CWnd* pParentWnd, const RECT& rect,
                            BOOL bHasGripper, UINT nID, DWORD dwStyle, DWORD dwTabbedStyle = 0x20,
                            DWORD dwControlBarStyle = DARA_CBRS_FULL, CCreateContext* pContext = nullptr);
    using CDARAControlBar::Create;
    using CDARAControlBar::CreateEx;

    virtual void GetResizeRects(CRect& rectTop, CRect& rectBottom) const
    {
        rectTop.SetRectEmpty();
        rectBottom.SetRectEmpty();
    }
    virtual BOOL TabsAtBottom() const { return TRUE; }
    // A caption button's hit code, HTCLIENT, HTCAPTION, 0 outside, or -2
    // where default handling decides.
    virtual int HitTest(CPoint point, BOOL bDetectCaption = FALSE);
    virtual BOOL CanAcceptMiniFrame(CDARAMiniFrameWnd* pMiniFrame) const;
    // A flag the pane answers for its kind: TRUE for a pane, FALSE for a
    // tabbed bar's base, TRUE again for the concrete tabbed bar.
    virtual BOOL IsFlagSet() const { return TRUE; }
    virtual BOOL IsAutoHideAllEnabled() const { return m_bEnableAutoHideAll; }
    // Slides the pane out over the frame or back in, by timer steps or at once.
    virtual BOOL Slide(BOOL bSlideOut, BOOL bUseTimer = TRUE);
    virtual DARA_DOCK_STATUS GetDockingStatus(CPoint pt, int nSensitivity);
    // Joins this pane to pTarget as a tab: to the target's tabbed bar when it
    // is one or a tab of one, else to a new tabbed bar that takes the
    // target's place with the target as its first tab. Answers this pane
    // when it became a tab, the tabbed bar when only that exists, or null
    // when nothing changed; ppTabbedBar receives the tabbed bar.
    virtual CDARADockingControlBar* AttachToTabWnd(CDARADockingControlBar* pTarget, DARA_DOCK_METHOD dockMethod,
                                                   BOOL bSetActive = TRUE,
                                                   CDARADockingControlBar** ppTabbedBar = nullptr);
    // A tabbed bar at this pane's place, of m_pTabbedControlBarRTC; null on failure.
    virtual CDARADockingControlBar* CreateTabbedControlBar();
    virtual BOOL DockToWindow(CDARADockingControlBar* pTargetWindow, DWORD dwAlignment, LPCRECT lpRect = nullptr);
    // Docks every pane of another group beside this pane on the given
    // side, the other group's tree and sliders with them.
    virtual BOOL DockContainer(CDARABarContainerManager& containerManager, DWORD dwAlignment,
                               DARA_DOCK_METHOD dockMethod);
    virtual void OnAfterDockFromMiniFrame() { OnAfterDock(this, nullptr, DM_UNKNOWN); }
    virtual BOOL UnSetAutoHideMode(CDARADockingControlBar* pFirstBarInGroup);
    virtual BOOL DockToRecentPos() { return Dock(nullptr, nullptr, DM_SHOW); }
    // Pins the pane away to a button on its side's auto-hide strip, or
    // brings it back; returns the strip.
    virtual CDARAAutoHideToolBar* SetAutoHideMode(BOOL bMode, DWORD dwAlignment,
                                                  CDARAAutoHideToolBar* pCurrAutoHideBar = nullptr,
                                                  BOOL bUseTimer = TRUE);
    virtual BOOL IsHideInAutoHideMode() const { return s_bHideInAutoHideMode; }
    virtual BOOL IsNotSlidingIn() const { return !(m_bIsSliding && m_bIsHiding); }
    virtual int GetAutoHideSlideMode() const { return m_ahSlideMode; }
    using CDARAControlBar::CopyState;
    virtual void CopyState(CDARADockingControlBar* pOrgBar);
    // A tab records the container that holds its tabbed bar, to come back there.
    virtual void StoreRecentTabInfo();
    virtual void OnPressButtons(UINT /*nHit*/) {}
    virtual void OnEraseNCBackground(CDC* pDC, CRect rectBar);
    virtual void DrawCaption(CDC* pDC, CRect rectCaption);
    virtual void AdjustToSlider(CDARASlider* pSlider);
    virtual void OnTrackCaptionButtons(CPoint point);
    virtual void StopCaptionButtonsTracking();
    virtual void SetCaptionButtons();
    virtual BOOL CheckAutoHideCondition();
    virtual BOOL IsSlideFinished(BOOL bSlideOut) const;
    virtual void OnSlide(BOOL bSlideOut);
    // Whether this pane is a tabbed bar (a tab window holds its panes).
    virtual BOOL IsTabbedBar() const { return FALSE; }

    // Another bar takes this pane's place: in its mini frame, or in its
    // group's tree (and, with bRegisterWithFrame, in the dock manager).
    BOOL ReplaceControlBar(CDARADockingControlBar* pNewBar, DARA_DOCK_METHOD dockMethod,
                           BOOL bRegisterWithFrame = FALSE);

    // ---- joining as a tab ----
    // Joins the target as a tab where it takes this pane; the pane or its
    // tabbed bar, with bWasDocked set, or null when it cannot.
    CDARADockingControlBar* JoinAsTab(CDARADockingControlBar* pTarget, BOOL& bWasDocked);
    // The tabbed bar this pane goes back into when it docks back (a pane
    // pinned away with its group, or a tab torn off); null when none.
    CDARABaseTabbedBar* GetRecentTabbedBar() const;
    // Becomes an MDI tabbed document of an MDI dock site.
    void ConvertToTabbedDocument(BOOL bActiveTabOnly = TRUE) override;

    // ---- auto-hide ----
    void ToggleAutoHide() override;
    // The pin pressed with Ctrl: an auto-hidden pane brings back every
    // group of its strip; a docked one pins every pane of its side's group.
    void PinOrUnpinSide();
    void SetAutoHideParents(CDARAAutoHideToolBar* pToolBar, CDARAAutoHideButton* pButton)
    {
        m_pAutoHideBar = pToolBar;
        m_pAutoHideButton = pButton;
    }
    void SetKeepAutoHideVisible(BOOL bKeepVisible) { m_bKeepVisible = bKeepVisible; }
    BOOL IsSliding() const { return m_bIsSliding; }

    static int s_nTimeOutBeforeAutoHide;  // 700 ms
    static int s_nSlideDefaultTimeOut;    // 1 ms
    static int s_nSlideSteps;             // 12
    static int s_ahSlideModeDefault;      // 1: out from behind the strip; 2: grows from it
    static BOOL s_bNoSlideAnimation;      // FALSE

    // ---- replaced operations ----
    BOOL IsDockingPane() const override { return TRUE; }
    // A pane is no accessible object of its own: the system answers for it.
    BOOL IsAccessibilityCompatible() override { return FALSE; }
    BOOL IsVisible() const override;
    BOOL CanAcceptBar(const CDARABaseControlBar* pBar) const override;
    BOOL CanBeAttached() const override { return TRUE; }
    BOOL IsInFloatingMultiPaneFrameWnd() const override;
    int GetCaptionHeight() const override;
    BOOL CanAutoHide() const override;
    BOOL IsAutoHideMode() const override { return m_bPinState; }
    void EnableGripper(BOOL bEnable) override;
    BOOL DockToFrameWindow(DWORD dwAlignment, LPCRECT lpRect = nullptr, DWORD dwDockFlags = 1,
                           CDARABaseControlBar* pTargetBar = nullptr, int nMRUWidth = -1,
                           BOOL bOuterEdge = FALSE) override;
    void OnBeforeChangeParent(CWnd* pWndNewParent, BOOL bDelay = FALSE) override;
    void OnAfterChangeParent(CWnd* pWndOldParent) override;
    void ShowControlBar(BOOL bShow, BOOL bDelay, BOOL bActivate) override;
    void UndockControlBar(BOOL bDelay = FALSE) override;
    void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;
    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    CDARABaseControlBar* DockControlBarStandard(BOOL& bWasDocked) override;
    BOOL IsChangeState(int nOffset, CDARABaseControlBar** ppTargetBar) const override;
    BOOL OnBeforeFloat(CRect& rectFloat, DARA_DOCK_METHOD dockMethod) override;
    void OnPressCloseButton() override;
    void OnContinueMoving() override {}
    void DrawDragRect(LPCRECT lpRectNew, LPCRECT lpRectOld) override;
    void OnAfterDock(CDARABaseControlBar* pBar, LPCRECT lpRect, DARA_DOCK_METHOD dockMethod) override;
    BOOL Dock(CDARABaseControlBar* pDockBar, LPCRECT lpRect, DARA_DOCK_METHOD dockMethod) override;
    BOOL EnterDragMode(BOOL bChangeHotPoint) override;
    void StoreRecentDockInfo() override;
    void Serialize(CArchive& ar) override;

    // ---- the default slider ----
    CDARASlider* GetDefaultSlider() const;
    void SetDefaultSlider(HWND hSliderWnd);
    void RemoveFromDefaultSlider();
    CDARASlider* CreateDefaultSlider(DWORD dwAlignment, CWnd* pParent, CRuntimeClass* pSliderRTC = nullptr);

    // ---- caption buttons ----
    CDARACaptionButton* FindButtonByHit(UINT nHit) const;
    void EnableCaptionButton(UINT nHit, BOOL bEnable);
    void RemoveCaptionButtons();
    void RedrawButton(const CDARACaptionButton* pButton);
    int GetCaptionButtonCount() const { return static_cast<int>(m_arrButtons.GetSize()); }
    CDARACaptionButton* GetCaptionButton(int i) const { return static_cast<CDARACaptionButton*>(m_arrButtons[i]); }
    // The caption strip in window coordinates.
    CRect GetCaptionRect() const;
    // Lays the caption buttons out in the caption of a window of this size.
    void ArrangeCaptionButtons(const CRect& rectWindowClient);

    BYTE m_bPrepareToFloat = 0;
    BYTE m_bReadyToFloat = 0;
    int m_cyGripper = 0;
    BOOL m_bHasGripper = FALSE;
    int m_nCaptionButtonsOffset = 0;
    BOOL m_bActive = FALSE;
    CRect m_rectRedraw;
    int m_nLastPercent = 100;
    BOOL m_bEnableAutoHideAll = TRUE;
    BOOL m_bPinState = FALSE;
    // Auto-hide state.
    UINT_PTR m_nAutoHideConditionTimerID = 0;
    UINT_PTR m_nSlideTimer = 0;
    int m_nSlideStep = 0;
    int m_nSlideDelta = 0;
    CRect m_rectRestored;
    BOOL m_bIsSliding = FALSE;
    BOOL m_bKeepVisible = FALSE;
    BOOL m_bIsHiding = FALSE;
    int m_ahSlideMode = 1;
    CDARAAutoHideButton* m_pAutoHideButton = nullptr;
    CDARAAutoHideToolBar* m_pAutoHideBar = nullptr;
    CObArray m_arrButtons;
    CRuntimeClass* m_pTabbedControlBarRTC = nullptr;
    HWND m_hDefaultSlider = nullptr;
    UINT m_nHit = 0;
    UINT m_nPressedHit = 0;
    BOOL m_bCaptionButtonsCaptured = FALSE;
    CToolTipCtrl* m_pToolTip = nullptr;

    // Moves each caption button's tool to the button.
    void UpdateTooltips();
    // The text of caption button tool 1..3 (close, pin, menu).
    static CString ButtonTipText(UINT nTool, BOOL bAllBars);
    // The text of any caption button's tool; panes with buttons of their
    // own name them here.
    virtual CString CaptionButtonTipText(UINT nTool, BOOL bAllBars) const { return ButtonTipText(nTool, bAllBars); }
    // The caption buttons' tooltip control, or null.
    CToolTipCtrl* GetCaptionToolTip() const { return m_pToolTip; }

    // The distance a caption press must move before the pane floats, read
    // from the system at start-up.
    static CSize s_sizeDragThreshold;
    static int s_nCaptionMargin;         // 2
    static int s_nCaptionButtonMargin;   // 2
    static BOOL s_bHideUnusableButtons;  // TRUE
    static BOOL s_bShowMenuButton;       // FALSE
    static BOOL s_bMinSizeMode;          // FALSE
    static int s_nDockSensitivity;       // 15
    static BOOL s_bHideInAutoHideMode;   // FALSE

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnNcCalcSize(BOOL bCalcValidRects, NCCALCSIZE_PARAMS* lpncsp);
    void OnNcPaint();
    LRESULT OnNcHitTest(CPoint point);
    void OnPaint();
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    void OnNcLButtonDown(UINT nHitTest, CPoint point);
    void OnClose();
    void OnLButtonDblClk(UINT nFlags, CPoint point);
    void OnDestroy();
    void OnNcMouseMove(UINT nHitTest, CPoint point);
    void OnCancelMode();
    void OnRButtonDown(UINT nFlags, CPoint point);
    void OnSettingChange(UINT uFlags, LPCTSTR lpszSection);
    void OnContextMenu(CWnd* pWnd, CPoint point);
    void OnSetFocus(CWnd* pOldWnd);
    LRESULT OnSetText(WPARAM wParam, LPARAM lParam);
    BOOL OnNeedTipText(UINT nID, NMHDR* pNMH, LRESULT* pResult);
    void OnTimer(UINT_PTR nIDEvent);
    LRESULT OnUpdateToolTips(WPARAM wParam, LPARAM lParam);
    // Makes the caption buttons' tooltip, one tool a button (ids 1, 2, 3).
    void CreateCaptionToolTip();
    // The group this pane is a tab of, or this pane: what a caption double
    // click acts on.
    CDARADockingControlBar* DoubleClickSubject();
    DECLARE_MESSAGE_MAP()
};
