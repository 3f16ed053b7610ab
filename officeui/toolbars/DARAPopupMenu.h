// The top-level window of every library popup menu: a mini frame holding
// one popup menu bar inside a border. It places itself on the work area
// next to the item that opened it, scrolls when it is too tall, animates
// onto the screen, casts a shadow, and closes with its chain of parents.
#pragma once

#include "officeui/controls/DARAScrollBar.h"
#include "officeui/toolbars/DARAToolBar.h"

class CDARABaseRibbonElement;
class CDARAMenuPage;
class CDARAShadowWnd;

// Where a popup lies relative to its parent item.
enum DARAPopupDirection {
    DARA_POPUP_FREE = 0,
    DARA_POPUP_BELOW = 1,
    DARA_POPUP_ABOVE = 2,
    DARA_POPUP_RIGHT = 3,
    DARA_POPUP_LEFT = 4,
};

// Animation types; 999 follows the system's menu settings.
enum DARAMenuAnimation {
    DARA_ANIMATION_NONE = 0,
    DARA_ANIMATION_UNFOLD = 1,
    DARA_ANIMATION_SLIDE = 2,
    DARA_ANIMATION_FADE = 3,
    DARA_ANIMATION_SYSTEM = 999,
};

// Classes of a screen point for the frame's mouse handling.
enum DARAPopupHit {
    DARA_POPUP_HIT_CLIENT = 0,
    DARA_POPUP_HIT_SHADOW_RIGHT = 1,
    DARA_POPUP_HIT_SHADOW_BOTTOM = 2,
    DARA_POPUP_HIT_LOGO = 3,
    DARA_POPUP_HIT_OUTSIDE = 4,
    DARA_POPUP_HIT_TEAROFF = 5,
};

class CDARAPopupMenu : public CMiniFrameWnd {
    DECLARE_SERIAL(CDARAPopupMenu)
public:
    CDARAPopupMenu();
    CDARAPopupMenu(CDARAMenuPage* pCustPage, LPCTSTR lpszTitle);
    ~CDARAPopupMenu() override;

    virtual BOOL Create(CWnd* pWndParent, int x, int y, HMENU hMenu, BOOL bLocked = FALSE, BOOL bOwnMessage = FALSE);

    // ---- the chain ----
    virtual CDARAPopupMenuBar* GetMenuBar() { return &m_wndMenuBar; }
    virtual BOOL IsInCommand() { return GetMenuBar()->IsInCommand(); }
    virtual BOOL IsIdle() const { return m_bAnimationIsDone && m_iScrollMode == 0; }
    // The window and screen rectangle of the parent button.
    virtual BOOL GetParentArea(CWnd*& pWnd, CRect& rectParentBtn);
    virtual BOOL IsCloseWithChild() const { return FALSE; }
    virtual BOOL CanPassClick() const { return TRUE; }
    // The ribbon's floating mini toolbar: it keeps the keys and the wheel only
    // while the focus is inside it.
    virtual BOOL IsFloaty() const { return FALSE; }
    virtual void SaveToParentButton();
    CDARAPopupMenu* GetParentPopupMenu() const;
    CDARAToolBar* GetParentToolBar() const;
    CDARAToolbarMenuButton* GetParentButton() const { return m_pParentBtn; }
    void SetParentButton(CDARAToolbarMenuButton* pButton) { m_pParentBtn = pButton; }
    CDARAToolbarMenuButton* GetSelItem();
    BOOL HasParentButton() const { return m_pParentBtn != nullptr; }
    // The ribbon element that opened the popup; the element points back at
    // the popup. Told when the popup is gone.
    void SetParentRibbonElement(CDARABaseRibbonElement* pElement);
    CDARABaseRibbonElement* GetParentRibbonElement() const { return m_pParentRibbonElement; }
    HMENU GetHMenu() const { return m_hMenu; }
    CWnd* GetMessageWnd() const { return m_pMessageWnd; }
    void SetMessageWnd(CWnd* pWnd) { m_pMessageWnd = pWnd; }
    int GetDirection() const { return m_nDirection; }
    void SetDirection(int nDirection) { m_nDirection = nDirection; }
    BOOL IsTooTall() const { return m_bScrollable; }
    BOOL IsRightToLeft() const { return m_bRTL; }
    // Painted at least once since it opened (it may not be visible yet),
    // and on its way out.
    BOOL IsShown() const { return m_bShown; }
    BOOL IsClosing() const { return m_bIsClosing; }

    // ---- items ----
    int InsertItem(const CDARAToolbarMenuButton& button, int iInsertAt = -1);
    int InsertSeparator(int iInsertAt = -1);
    int GetMenuItemCount() const;
    CDARAToolbarMenuButton* GetMenuItem(int iIndex) const;
    BOOL RemoveItem(int iIndex);
    void RemoveAllItems();

    // ---- activation and closing ----
    // Tells the frame (or dialog) that the popup is the open one; a frame
    // that refuses closes it. Null ends the frame's popup.
    static BOOL ActivatePopupMenu(CFrameWnd* pTopFrame, CDARAPopupMenu* pPopupMenu);
    void CloseMenu(BOOL bSetFocusToBar = FALSE);
    // The lock its menu bar carries: non-zero when it must not close now.
    int IsLockedOpen() { return GetMenuBar() ? GetMenuBar()->m_nLockedOpen : 0; }
    void ShowAllCommands();
    void ForceShowAllCommands();
    BOOL PostCommand(UINT commandID);
    // Tells a library dialog or property page that owns the menu (its
    // message window) whether this popup is its open menu.
    void NotifyOwnerDialog(BOOL bActive);
    static CDARAPopupMenu* GetActiveTrackedPopup() { return s_pActiveTrackedPopup; }
    // The top-level library popup shown now, whoever opened it; null when
    // none is. Windows under a menu (the grid) leave the wheel and their
    // tips alone while it is set.
    static CDARAPopupMenu* GetOpenMenu() { return s_pOpenMenu; }
    // A window shown together with the popup (the ribbon's mini toolbar);
    // it is closed when the popup goes.
    void SetConnectedWnd(HWND hwnd) { m_hwndConnected = hwnd; }
    HWND GetConnectedWnd() const { return m_hwndConnected; }
    // While a mini toolbar is shown with a tracked context menu: the nearest
    // popup of that menu's chain that has a connected window, else null.
    static CDARAPopupMenu* FindPopupWithMiniToolbar();
    // Set by the ribbon while its mini toolbar is shown.
    static BOOL s_bMiniToolbarActive;
    // The frame a window of a menu chain belongs to: popups are passed
    // through to the window that opened the chain.
    static CFrameWnd* GetMenuFrame(CWnd* pWnd);
    // The frame a popup opens and closes through: the active in-place
    // frame when one is set, else the window's frame, where a floating
    // bar's mini frame stands for the frame that owns it.
    static CFrameWnd* GetOwnerFrame(CWnd* pWnd);
    // The library popup menu whose chain has the keyboard, null when none.
    // The frame records it when a popup opens; the frame and the popup
    // clear it when that popup closes.
    static CWnd* s_pActivePopup;
    // Opening a popup gives the focus to the docked bar its chain drops
    // from, so that keys reach the chain through that bar.
    static BOOL s_bMenuTakesFocus;

    // ---- input, scrolling, resizing and tear-off ----
    BOOL PlaceMenuBar(BOOL bForce = FALSE);
    virtual BOOL CanScrollUp();
    virtual BOOL CanScrollDown();
    void UpdateScrollBar();
    // One of DARAPopupHit for a screen point.
    int HitTest(CPoint ptScreen) const;
    // A press at the screen point while this is the chain's active popup,
    // as the frame or dialog that routes the mouse sees it: on a shadow
    // strip the popup closes; on the button that opened the chain's first
    // menu the chain closes and the press goes no further; outside every
    // menu of the chain all of it closes, wherever the pointer is now.
    // TRUE when the press is used up; the focus leaves a toolbar for the
    // focus owner. (message: the mouse message of the press.)
    BOOL ProcessClick(UINT message, CPoint ptScreen, CWnd* pFocusOwner);
    // The first popup of the chain this popup belongs to.
    CDARAPopupMenu* GetRootPopupMenu();
    // Opened to the left of a down-arrow item of a menu that shows all its
    // commands, in a look that joins the two.
    BOOL IsAttachedToParentItem() const;
    void EnableResize(CSize sizeMinResize);
    void EnableVertResize(int nMinResize);
    BOOL TrackResize();
    void RefreshLayout();
    virtual BOOL TearOff(CPoint point);
    virtual CDARAToolBar* CreateTearOffBar(CFrameWnd* pWndMain, UINT uiID, LPCTSTR lpszName);
    // Scrolls the highlighted item into view.
    void EnsureHighlightVisible();
    // Scrolls by rows (negative: up); TRUE when the offset changed.
    BOOL ScrollBy(int nRows);
    // Where a scroll bar's code moves a position of 0..nMax (a line, a
    // page, an end, the thumb), clamped; FALSE for codes that move nothing.
    static BOOL ScrollTarget(UINT nSBCode, int nCurrent, int nLine, int nPage, int nMax, int nThumb, int& nTarget);

    // ---- painting, animation and shadows ----
    CDARAShadowWnd* GetShadowWnd() const { return m_pWndShadow; }
    void SetShadowTransparency(BYTE bAlpha);
    virtual void DrawMenu(CDC* pDC);
    virtual void DrawAnimation(CDC* pDC);
    virtual BOOL UsesLayeredShadow() const { return FALSE; }
    virtual int GetBorderSize() const;
    // Advances the animation by the periods elapsed since the last step.
    void OnAnimationTimer();
    static int GetEffectiveAnimationType();
    static int GetAnimationType(BOOL bNoSystem = FALSE) { return bNoSystem ? GetEffectiveAnimationType() : s_animationType; }
    static void SetAnimationType(int type) { s_animationType = type; }
    BOOL IsAnimationDone() const { return m_bAnimationIsDone; }
    CSize GetAnimationSize() const { return m_AnimSize; }
    int GetShadowDepth() const { return m_iShadowSize; }
    void FitShadowToParent(BOOL bKeepSize = FALSE);
    // Something under the shadow changed (in the screen rectangle, or
    // anywhere for null): the shadow is captured and drawn again.
    void RepaintShadow(LPCRECT lprectScreen = nullptr);
    static void UpdateAllShadows(LPCRECT lprectScreen = nullptr);
    // The same for the popup and each popup it was opened from.
    static void UpdateChainShadows(CDARAPopupMenu* pPopup, LPCRECT lprectScreen = nullptr);

    // ---- hooks ----
    virtual BOOL InitMenuBar();
    virtual void OnItemChosen(UINT /*uiCmd*/) {}
    virtual void OnHighlightChanged(int /*iIndex*/) {}

    // ---- settings ----
    BOOL m_bRightAlign = FALSE;
    BOOL m_bTrackMode = FALSE;
    BOOL m_bAutoDestroyMenu = TRUE;
    BOOL m_bListMode = FALSE;
    int m_nMaxHeight = -1;
    int m_iMaxWidth = -1;
    int m_iLogoWidth = 0;
    int m_nLogoLocation = 0;
    // 1 marks the quick-customize menu of a toolbar (its customize button
    // or its floating frame's menu button); 0 a wide-image menu.
    int m_nMenuKind = 2;
    BOOL m_bCloseParent = TRUE;
    BOOL m_bEscClose = FALSE;
    CDARAMenuPage* m_pMenuCustomizationPage = nullptr;
    CString m_strCaption;
    // While set the bar keeps its items where they are (shadow and resize work).
    BOOL m_bLayoutLocked = FALSE;
    // Set before Create: this popup casts no shadow, and neither does the
    // bar button it drops from.
    BOOL m_bSuppressShadow = FALSE;
    // Opened by a right click: a right press on the button that opened it
    // goes on to that button.
    BOOL m_bRightClick = FALSE;
    // Closing this popup ends a popup, not the menu as a whole, even when it
    // drops from a bar: accessibility clients hear a popup end.
    BOOL m_bEndOfMenu = FALSE;
    // The sub-menus of this popup are joined to the items that open them:
    // a look may leave their frame open towards this popup beside the first
    // item (where the item allows it, CDARAToolbarMenuButton::m_bJoinSubMenu).
    BOOL m_bJoinSubMenus = FALSE;

    // ---- process-wide ----
    static int s_animationType;
    static UINT s_nAnimTimerPeriod;
    static BOOL s_bMenuShadows;
    static BOOL s_bShadowsMayLeaveParent;
    static int s_iMinWidth;
    static BOOL s_bForceRTL;
    // The user-tools placeholder stays in a menu while there are no tools.
    static BOOL s_bKeepToolsPlaceholder;
    // Seams for tests: a work area used instead of the monitor's when not
    // empty, and the clock of the animation (milliseconds).
    static CRect s_rectWorkAreaOverride;
    static DWORD (*s_pfnClock)();

protected:
    // The work area of the monitor nearest to the point.
    CRect GetWorkArea(CPoint pt) const { return GetWorkAreaAt(pt); }

public:
    // The work area of the monitor nearest to the point (the override
    // when set), for every window that drops out of a bar.
    static CRect GetWorkAreaAt(CPoint pt);

protected:
    void RecalcLayout(BOOL bNotify = TRUE) override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    void PostNcDestroy() override;

    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnDestroy();
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* pDC);
    void OnSize(UINT nType, int cx, int cy);
    // The logo strip with the border on its side, from the area inside the border.
    CRect GetLogoRect(const CRect& rectInside, int nBorder) const;
    void OnTimer(UINT_PTR nIDEvent);
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
    void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    LRESULT OnNcHitTest(CPoint point);
    void OnNcLButtonDown(UINT nHitTest, CPoint point);
    void OnShowWindow(BOOL bShow, UINT nStatus);
    void OnActivateApp(BOOL bActive, DWORD dwThreadID);
    int OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message);
    void OnWindowPosChanged(WINDOWPOS* lpwndpos);
    DECLARE_MESSAGE_MAP()

    void CommonInit();
    // The user-tools placeholder item becomes the list of tools.
    void ReplaceUserToolsPlaceholder();
    void DiscardAnimationBitmaps();
    // Where the shadow strips of the window (screen rectangle) meet the
    // button that opened the popup, the button is drawn again at once.
    void RedrawButtonUnderShadow(const CRect& rectWindow);
    void OnScrollTimer();
    void UpdateScrollButtonsHot(CPoint point);

    CDARAPopupMenuBar m_wndMenuBar;
    CWnd* m_pMessageWnd = nullptr;
    CDARAToolbarMenuButton* m_pParentBtn = nullptr;
    CDARABaseRibbonElement* m_pParentRibbonElement = nullptr;
    int m_nDirection = 0;
    HMENU m_hMenu = nullptr;
    CPoint m_ptLocation;
    CPoint m_ptLocationInitial;
    CSize m_FinalSize;
    int m_nMenuBarHeight = 0;
    BOOL m_bIsClosing = FALSE;
    // The frame heard that the popup closed (or was refused).
    BOOL m_bFrameToldClosed = FALSE;
    BOOL m_bShown = FALSE;
    BOOL m_bRTL = FALSE;
    BOOL m_bScrollable = FALSE;
    CRect m_rectScrollUp;
    CRect m_rectScrollDn;
    int m_iScrollMode = 0;
    int m_iScrollBtnHeight = 0;
    CDARAScrollBar m_wndScrollBarVert;

    // Animation.
    CSize m_AnimSize;
    BOOL m_bIsAnimRight = TRUE;
    BOOL m_bIsAnimDown = TRUE;
    BOOL m_bAnimationIsDone = TRUE;
    BOOL m_bAnimates = FALSE;
    // Set before Create: the popup opens at once whatever the animation type.
    BOOL m_bDisableAnimation = FALSE;
    CBitmap m_bmpScreenSrc;
    CBitmap m_bmpScreenDst;
    CBitmap m_bmpScreenTmp;
    COLORREF* m_cFadeSrcBits = nullptr;
    COLORREF* m_cFadeDstBits = nullptr;
    COLORREF* m_cFadeTmpBits = nullptr;
    int m_iFadePercent = 0;
    DWORD m_dwLastAnimTime = 0;

    // Shadow: what the screen showed under the popup before it came, which
    // the shadow darkens.
    int m_iShadowSize = 0;
    HWND m_hwndConnected = nullptr;
    CDARAShadowWnd* m_pWndShadow = nullptr;  // owned
    CBitmap m_bmpUnder;
    // The screen under the rectangle (the window's when null).
    void CaptureScreenUnder(LPCRECT lprectScreen = nullptr);
    CBitmap m_bmpShadowRight;
    CBitmap m_bmpShadowBottom;

    // Tear-off.
    BOOL m_bTearOffTracking = FALSE;
    BOOL m_bIsTearOffCaptionActive = FALSE;
    CRect m_rectTearOffCaption;
    CToolTipCtrl m_wndToolTip;

    // Resizing.
    BOOL m_bResizable = FALSE;
    CSize m_sizeMinResize = CSize(0, 0);
    CRect m_rectResize;
    BOOL m_bResizeTracking = FALSE;
    BOOL m_bWasResized = FALSE;
    CSize m_sizeCurrent = CSize(0, 0);
    BOOL m_bIsResizeBarOnTop = FALSE;

    BOOL m_bShowAllCommands = FALSE;
    BOOL m_bSavedRecentlyUsed = FALSE;

    static CDARAPopupMenu* s_pActiveTrackedPopup;
    static CDARAPopupMenu* s_pOpenMenu;

    friend class CDARAPopupMenuBar;
    friend class CDARAToolbarMenuButton;
};
