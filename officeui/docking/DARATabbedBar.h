// Tabbed bars: a docking pane whose client area is one tab window, each tab
// another control bar; and the tabbed toolbar, a toolbar whose tabs are
// other toolbars sharing one strip.
#pragma once

#include "officeui/docking/DARADockingControlBar.h"
#include "officeui/toolbars/DARAToolBar.h"

#include <vector>

class CDARABaseTabWnd;
class CDARATabWnd;

class CDARABaseTabbedBar : public CDARADockingControlBar {
    DECLARE_DYNAMIC(CDARABaseTabbedBar)
public:
    explicit CDARABaseTabbedBar(BOOL bAutoDestroy = FALSE);
    ~CDARABaseTabbedBar() override;

    // Saved tab lists hold at most this many bar ids; a larger count is corrupt.
    static constexpr int kMaxTabBarIds = 4096;

    virtual CDARABaseTabWnd* TabWindow() const { return m_pTabs; }
    virtual int TabCount() const;
    virtual int VisibleTabCount() const;
    virtual BOOL HidesLoneTab() const;
    virtual BOOL DiesWhenEmpty() const { return TRUE; }
    virtual BOOL InsertBarAsTab(CWnd* pBar, BOOL bVisible = TRUE, BOOL bSetActive = TRUE, BOOL bDetachable = TRUE);
    virtual BOOL FloatTabBar(CWnd* pBar, int nTabNum, int nDockMethod, BOOL bHide = FALSE);
    virtual BOOL TearOffTab(CWnd* pBar, BOOL bHide = FALSE);
    virtual BOOL DropTabBar(CWnd* pBar);
    virtual BOOL ShowTabBar(CWnd* pBar, BOOL bShow, BOOL bDelay, BOOL bActivate);
    virtual CWnd* TabBarById(UINT nID) const;
    virtual CWnd* TabBarAt(int n, BOOL bGetWrappedBar = FALSE) const;
    virtual BOOL FirstShownTab(int& n) const;
    virtual void ApplySavedTabs(BOOL bUseTabIndexes);
    virtual void ArchiveTabWindow(CArchive& ar);
    virtual void WriteTabBarIds(CArchive& ar) const;
    virtual void SetTitleFollowsTab(BOOL bFollows) { m_bTitleFollowsTab = bFollows; }
    virtual BOOL TitleFollowsTab() const { return m_bTitleFollowsTab; }
    virtual int CollectTabBars(CObList& lst, CRuntimeClass* pRTCFilter = nullptr) const;
    virtual void OnTabActivated(int /*iTab*/) {}

    // Reads what WriteTabBarIds wrote, appending the ids; throws an archive
    // exception for a count that cannot be right.
    static void ReadTabBarIds(CArchive& ar, CList<UINT, UINT>& lstIds);
    // The last remaining tab takes this bar's place and size in its site.
    void ReplaceWithLastTab();

    BOOL IsTabbedBar() const override { return TRUE; }
    BOOL IsFlagSet() const override { return FALSE; }
    // Every concrete tabbed bar says where a dragged pane joins it as a tab.
    void GetResizeRects(CRect& rectTop, CRect& rectBottom) const override = 0;
    void Serialize(CArchive& ar) override;
    HICON GetIcon(BOOL bBig) override;
    BOOL FloatControlBar(CRect rectFloat, DARA_DOCK_METHOD dockMethod = DM_UNKNOWN, bool bShow = true) override;
    void UpdatePositionRecord() override;
    BOOL LoadState(LPCTSTR lpszProfileName = nullptr, int nIndex = -1, UINT uiID = (UINT)-1) override;
    BOOL SaveState(LPCTSTR lpszProfileName = nullptr, int nIndex = -1, UINT uiID = (UINT)-1) override;
    void GetMinSize(CSize& size) const override;
    void StoreRecentDockInfo() override;
    // The whole group goes to the side, one strip button a tab, and back.
    CDARAAutoHideToolBar* SetAutoHideMode(BOOL bMode, DWORD dwAlignment, CDARAAutoHideToolBar* pCurrAutoHideBar = nullptr,
                                          BOOL bUseTimer = TRUE) override;
    // On a double click a floating group splits, each tab back to its own place.
    BOOL Dock(CDARABaseControlBar* pDockBar, LPCRECT lpRect, DARA_DOCK_METHOD dockMethod) override;
    void ConvertToTabbedDocument(BOOL bActiveTabOnly = TRUE) override;

    BOOL m_bDeleteSelf;
    CDARABaseTabWnd* m_pTabs = nullptr;
    BOOL m_bTitleFollowsTab = TRUE;
    CArray<UINT, UINT> m_arTabIds;
    // Set while the bar's window is being destroyed: its tabs go with it
    // and need not leave it one by one.
    BOOL m_bDestroying = FALSE;

protected:
    void OnSize(UINT nType, int cx, int cy);
    void OnDestroy();
    void OnNcDestroy();
    BOOL OnEraseBkgnd(CDC* pDC);
    void OnSetFocus(CWnd* pOldWnd);
    LRESULT OnChangeActiveTab(WPARAM wParam, LPARAM lParam);
    int TabOf(CWnd* pBar) const;
    // Takes the visible detachable panes out of the tabs (last first), each
    // with its caption back and, given one, under a new parent; in tab order.
    std::vector<CDARADockingControlBar*> ReleaseDetachableTabs(CWnd* pNewParent, BOOL bRecordTabPlace);
    // Activates the first visible tab when none active is; FALSE when no tab is visible.
    BOOL ShowRemainingTabs();
    DECLARE_MESSAGE_MAP()
};

class CDARATabbedControlBar : public CDARABaseTabbedBar {
    DECLARE_SERIAL(CDARATabbedControlBar)
public:
    explicit CDARATabbedControlBar(BOOL bAutoDestroy = FALSE);

    BOOL FloatTabBar(CWnd* pBar, int nTabNum, int nDockMethod, BOOL bHide = FALSE) override;
    BOOL TearOffTab(CWnd* pBar, BOOL bHide = FALSE) override;
    void OnPressCloseButton() override;
    BOOL TabsAtBottom() const override;
    void GetResizeRects(CRect& rectTop, CRect& rectBottom) const override;
    BOOL IsFlagSet() const override { return TRUE; }

    // Re-styles every live tabbed bar after the look changed.
    static void RestyleAll();
    static int LiveBarCount() { return static_cast<int>(s_lstLiveBars.GetCount()); }

    static CRuntimeClass* s_pTabWndRTC;
    static int s_nTabStyle;
    static BOOL s_bAutoColor;
    static BOOL s_bTabsOnTop;
    static CArray<COLORREF, COLORREF> s_arAutoColors;

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

    static CList<HWND, HWND> s_lstLiveBars;

private:
    // The tab style and auto-colour setting the current look allows.
    static int GetLookTabStyle();
    static BOOL IsLookAutoColor();
};

class CDARATabbedToolbar : public CDARAToolBar {
    DECLARE_SERIAL(CDARATabbedToolbar)
public:
    CDARATabbedToolbar();
    ~CDARATabbedToolbar() override;

    virtual BOOL CreateTabbed(CWnd* pParentWnd, DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_TOP,
                              UINT nID = AFX_IDW_TOOLBAR, DWORD dwControlBarStyle = 1);
    virtual BOOL AddToolbarTab(CWnd* pNewBar, BOOL bVisible = TRUE, BOOL bSetActive = TRUE,
                               BOOL bDetachable = FALSE);
    virtual CDARATabWnd* TabWindow() const { return m_pTabWnd; }

    void UpdatePositionRecord() override;
    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;

    CDARATabWnd* m_pTabWnd = nullptr;

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnNcDestroy();
    LRESULT OnChangeActiveTab(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()
};
