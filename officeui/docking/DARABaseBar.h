// The root of every bar of the library (toolbars, menu bars, status bar,
// docking panes, dock bars, sliders, auto-hide bars): alignment and style
// words, behaviour flags, the frame that is the bar's dock site and the dock
// bar and row holding it, and the operations through which the dock manager,
// dock bars, rows and mini frames treat every bar alike.
#pragma once

#include "officeui/controls/DARAWnd.h"

class CDARADockBar;
class CDARADockBarRow;
class CDARAMiniFrameWnd;
class CDARABaseTabWnd;
class CDARABaseTabbedBar;
class CDARADockManager;

// Behaviour flags of a bar (m_dwControlBarStyle).
constexpr DWORD DARA_CBRS_FLOAT = 0x1;
constexpr DWORD DARA_CBRS_AUTOHIDE = 0x2;
constexpr DWORD DARA_CBRS_RESIZE = 0x4;
constexpr DWORD DARA_CBRS_CLOSE = 0x8;
constexpr DWORD DARA_CBRS_AUTO_ROLLUP = 0x10;
constexpr DWORD DARA_CBRS_FULL = DARA_CBRS_FLOAT | DARA_CBRS_AUTOHIDE | DARA_CBRS_RESIZE | DARA_CBRS_CLOSE;

// The registry keys a kind of bar keeps its state under: the section path
// and the index, and with an id that id in hexadecimal after the index.
struct DARAStateKeyFormats {
    LPCTSTR plain;
    LPCTSTR withId;
};
inline constexpr DARAStateKeyFormats kDARABaseControlBarKeys{L"%sDARABaseControlBar-%d", L"%sDARABaseControlBar-%d%x"};
inline constexpr DARAStateKeyFormats kDARAControlBarKeys{L"%sDARAControlBar-%d", L"%sDARAControlBar-%d%x"};

// Docking modes: the bar follows the mouse, or an outline does; smart
// docking adds markers.
enum DARA_DOCK_TYPE { DT_UNDEFINED = 0, DT_IMMEDIATE = 1, DT_STANDARD = 2, DT_SMART = 0x80 };

// How a bar reaches its new place.
enum DARA_DOCK_METHOD {
    DM_UNKNOWN = 0,
    DM_MOUSE = 1,
    DM_DBL_CLICK = 2,
    DM_SHOW = 3,
    DM_RECT = 4,
    DM_STANDARD = 5,
};

class CDARABaseControlBar : public CDARAWnd {
    DECLARE_DYNAMIC(CDARABaseControlBar)
public:
    CDARABaseControlBar();
    ~CDARABaseControlBar() override;

    // ---- state queries ----
    virtual BOOL IsHorizontal() const;
    virtual BOOL IsDocked() const;
    virtual BOOL IsTabbed() const;
    virtual BOOL IsFloating() const;
    virtual BOOL IsMDITabbed() const { return m_bIsMDITabbed; }
    // TRUE for a bar that docks to a frame side beside a default slider,
    // FALSE for one that docks into a dock-bar row.
    virtual BOOL IsDockingPane() const { return TRUE; }
    virtual BOOL IsVisible() const;
    // The outer-edge ordering test of the dock manager.
    virtual BOOL IsOuterEdgeOrdered() const { return CanFloat(); }
    virtual BOOL CanAcceptBar(const CDARABaseControlBar* /*pBar*/) const { return FALSE; }
    virtual BOOL CanBeDocked(CDARABaseControlBar* /*pDockBar*/) const { return FALSE; }
    virtual BOOL CanBeAttached() const { return FALSE; }
    virtual BOOL CanBeTabbedDocument() const { return FALSE; }
    virtual DWORD GetCurrentAlignment() const { return m_dwStyle & CBRS_ALIGN_ANY; }
    virtual DWORD GetEnabledAlignment() const { return m_dwEnabledAlignment; }
    virtual CFrameWnd* GetDockSite() const;
    virtual CDARADockBar* GetParentDockBar() const { return m_pParentDockBar; }
    virtual int GetCaptionHeight() const { return 0; }
    virtual BOOL IsInFloatingMultiPaneFrameWnd() const { return FALSE; }
    virtual BOOL GetRecentVisibleState() const { return m_bRecentVisibleState; }
    virtual BOOL IsRestoredFromRegistry() const { return m_bRestoredFromRegistry; }
    virtual void SetRestoredFromRegistry(BOOL bFromRegistry) { m_bRestoredFromRegistry = bFromRegistry; }
    virtual int GetDockingMode() const;
    virtual HICON GetIcon(BOOL bBig);
    // CBRS_BORDER_*, CBRS_ALIGN_* and the other bar style bits.
    virtual DWORD GetBarStyle() const { return m_dwStyle; }
    virtual DWORD GetControlBarStyle() const { return m_dwControlBarStyle; }
    virtual BOOL CanBeClosed() const { return (m_dwControlBarStyle & DARA_CBRS_CLOSE) != 0; }
    virtual BOOL CanFloat() const;
    virtual BOOL CanBeResized() const { return (m_dwControlBarStyle & DARA_CBRS_RESIZE) != 0; }
    virtual BOOL CanAutoHide() const { return (m_dwControlBarStyle & DARA_CBRS_AUTOHIDE) != 0; }
    virtual BOOL CanFocus() const { return TRUE; }
    virtual BOOL IsAutoHideMode() const { return FALSE; }

    // ---- setters ----
    virtual void SetCurrentAlignment(DWORD dwAlignment);
    virtual void SetBarStyle(DWORD dwStyle) { m_dwStyle = dwStyle; }
    virtual void SetControlBarStyle(DWORD dwNewStyle) { m_dwControlBarStyle = dwNewStyle; }
    virtual void EnableDocking(DWORD dwAlignment) { m_dwEnabledAlignment = dwAlignment; }
    virtual void EnableGripper(BOOL /*bEnable*/) {}
    virtual void OnReservedHook() {}

    // ---- docking ----
    virtual BOOL DockControlBar(CDARABaseControlBar* /*pDockBar*/, LPCRECT /*lpRect*/, DARA_DOCK_METHOD /*method*/)
    {
        return FALSE;
    }
    virtual BOOL FloatControlBar(CRect /*rectFloat*/, DARA_DOCK_METHOD /*method*/ = DM_UNKNOWN, bool /*bShow*/ = true)
    {
        return FALSE;
    }
    virtual BOOL DockToFrameWindow(DWORD /*dwAlignment*/, LPCRECT /*lpRect*/ = nullptr, DWORD /*dwDockFlags*/ = 1,
                                   CDARABaseControlBar* /*pTargetBar*/ = nullptr, int /*nMRUWidth*/ = -1,
                                   BOOL /*bOuterEdge*/ = FALSE)
    {
        return FALSE;
    }
    virtual void OnReservedPointerHook(void* /*p*/) {}
    // The size the auto-hide strip layout gives the bar for a row length.
    virtual CSize CalcStripSize(int /*nLength*/, BOOL /*bVertRow*/) { return CSize(0, 0); }
    virtual void AdjustLayout() {}
    virtual void UpdatePositionRecord() {}
    virtual CDARAMiniFrameWnd* CreateDefaultMiniframe(CRect /*rectInitial*/) { return nullptr; }
    virtual void OnReservedPointerHook2(void* /*p*/) {}
    virtual void OnBeforeChangeParent(CWnd* /*pWndNewParent*/, BOOL /*bDelay*/ = FALSE) {}
    virtual void OnAfterChangeParent(CWnd* /*pWndOldParent*/) {}
    virtual void ShowControlBar(BOOL bShow, BOOL bDelay, BOOL bActivate);
    virtual CDARAMiniFrameWnd* GetParentMiniFrame(BOOL bNoAssert = FALSE) const;
    virtual BOOL LoadState(LPCTSTR lpszProfileName = nullptr, int nIndex = -1, UINT uiID = (UINT)-1);
    virtual BOOL SaveState(LPCTSTR lpszProfileName = nullptr, int nIndex = -1, UINT uiID = (UINT)-1);
    // Moves through hdwp when one is given, else at once (then null).
    virtual HDWP MoveWindow(CRect& rect, BOOL bRepaint = TRUE, HDWP hdwp = nullptr);
    using CWnd::MoveWindow;
    virtual HDWP SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags,
                              HDWP hdwp = nullptr);
    // The names the toolbars use for the two moves above.
    HDWP MoveBarToRect(const RECT& rect, BOOL bRepaint = TRUE, HDWP hdwp = nullptr)
    {
        CRect target(rect);
        return MoveWindow(target, bRepaint, hdwp);
    }
    HDWP SetBarWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags, HDWP hdwp = nullptr)
    {
        return SetWindowPos(pWndInsertAfter, x, y, cx, cy, nFlags, hdwp);
    }
    virtual void CopyState(CDARABaseControlBar* pOrgBar);
    virtual void UndockControlBar(BOOL /*bDelay*/ = FALSE) {}
    virtual void OnUpdateCmdUI(CFrameWnd* /*pTarget*/, BOOL /*bDisableIfNoHndler*/) {}
    virtual BOOL OnShowFrameContextMenu(CWnd* pFrame, CPoint point);
    // Whether the dock manager hides the bar while print preview runs.
    virtual BOOL HideInPrintPreviewMode() const { return TRUE; }
    virtual BOOL CreateEx(DWORD dwStyleEx, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle,
                          const RECT& rect, CWnd* pParentWnd, UINT nID, DWORD dwControlBarStyle = 0,
                          CCreateContext* pContext = nullptr);
    virtual CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz);
    virtual void DoPaint(CDC* pDC);
    virtual void AdjustDockingLayout(HDWP hdwp = nullptr);
    // The dock bar tells each bar the index of the row that holds it,
    // whenever it places the bar or its rows move. A plain bar keeps
    // nothing; a bar that remembers its row stores it (see GetRowIndex).
    virtual void StoreDockValue(int /*nRowIndex*/) {}

    // ---- frame requests, passed to the dock site's dock manager ----
    void AddControlBar(CDARABaseControlBar* pBar);
    void RemoveControlBarFromDockManager(CDARABaseControlBar* pBar, BOOL bDestroy = TRUE, BOOL bAdjustLayout = FALSE,
                                         BOOL bAutoHide = FALSE, CDARABaseControlBar* pBarReplacement = nullptr);
    BOOL IsPointNearDockSite(CPoint point, DWORD& dwBarAlignment, BOOL& bOuterEdge) const;
    CDARABaseControlBar* ControlBarFromPoint(CPoint point, int nSensitivity, bool bExactBar = false,
                                             CRuntimeClass* pRTCBarType = nullptr) const;
    BOOL InsertControlBar(CDARABaseControlBar* pControlBar, CDARABaseControlBar* pTarget, BOOL bAfter = TRUE);
    void DockControlBarToFrame(BOOL bUseDockSite = TRUE);
    CDARADockManager* GetDockManager() const;

    CDARABaseTabWnd* GetParentTabWnd(HWND& hWndTab) const;
    CDARABaseTabbedBar* GetParentTabbedBar() const;
    CDARADockBarRow* GetDockBarRow() const { return m_pDockBarRow; }
    void SetDockBarRow(CDARADockBarRow* pRow) { m_pDockBarRow = pRow; }
    void SetParentDockBar(CDARADockBar* pBar) { m_pParentDockBar = pBar; }
    void SetDockSite(CFrameWnd* pFrame) { m_pDockSite = pFrame; }
    void SetDockingMode(int nMode) { m_dockMode = nMode; }
    void SetMDITabbed(BOOL bTabbed) { m_bIsMDITabbed = bTabbed; }
    // The row index a dock bar told the bar, when the bar keeps it.
    BOOL GetRowIndex(int& nRowIndex) const
    {
        if (m_bRowIndexValid)
            nRowIndex = m_nRowIndex;
        return m_bRowIndexValid;
    }

    void Serialize(CArchive& ar) override;

    // Queries the looks ask while drawing.
    virtual BOOL IsFloatingInMiniFrame() const { return GetParentMiniFrame(TRUE) != nullptr; }
    virtual BOOL IsDialogControl() const { return m_bIsDlgControl; }
    // The second border query: 0 asks for an etched line along the top.
    virtual int GetSecondBorderQuery() const { return 1; }

    // The registry key of a bar under a section path: nIndex -1 stands for
    // the control id, uiID (UINT)-1 for none.
    static CString FormatStateKey(LPCTSTR lpszPath, const DARAStateKeyFormats& keys, int nIndex, UINT uiID);

    DWORD m_dwVisibleStyle = 0;
    DWORD m_dwEnabledAlignment = 0;
    DWORD m_dwStyle = 0;
    DWORD m_dwControlBarStyle = 0;
    BOOL m_bRecentVisibleState = FALSE;
    BOOL m_bRestoredFromRegistry = FALSE;
    CDARADockBar* m_pParentDockBar = nullptr;
    CDARADockBarRow* m_pDockBarRow = nullptr;
    CFrameWnd* m_pDockSite = nullptr;
    int m_dockMode = DT_UNDEFINED;
    CRect m_rectRowPosition;
    BOOL m_bIsDlgControl = FALSE;
    BOOL m_bIsMDITabbed = FALSE;
    LPCTSTR m_lpszTemplateName = nullptr;
    CSize m_sizeDialog = CSize(0, 0);
    // Row of the bar in its dock bar as the dock bar last told it
    // (StoreDockValue); valid once told.
    int m_nRowIndex = 0;
    BOOL m_bRowIndexValid = FALSE;

    static CString s_strBaseRegSection;  // "DARABaseControlBars"
    static int s_nDefaultDockMode;       // DT_STANDARD
    // Painting runs under this lock while the switch is set.
    static BOOL s_bPaintLocked;
    static CRITICAL_SECTION* PaintLock();

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    CWnd* GetOwnerOrParent() const;
    // The bar's registry key under a section's path for a profile; index -1
    // stands for the bar's control id.
    CString StateKeyFor(LPCTSTR lpszSection, const DARAStateKeyFormats& keys, LPCTSTR lpszProfileName, int nIndex,
                        UINT uiID) const;

    void OnPaint();
    BOOL OnEraseBkgnd(CDC* pDC);
    void OnSize(UINT nType, int cx, int cy);
    void OnSettingChange(UINT uFlags, LPCTSTR lpszSection);
    LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);
    LRESULT OnHelpHitTest(WPARAM wParam, LPARAM lParam);
    LRESULT OnInitDialog(WPARAM wParam, LPARAM lParam);
    LRESULT OnSetIcon(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()
};
