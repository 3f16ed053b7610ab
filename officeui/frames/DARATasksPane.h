// The tasks pane: a docking pane that shows one page at a time; a page holds
// groups with captions that collapse them, a group holds tasks (clickable
// commands with an icon, labels, separators or hosted child windows). The
// pane keeps a history of the pages visited (back, forward, home), a menu of
// all pages, scrolls by rows, and keeps its settings in the registry.
#pragma once

#include "officeui/docking/DARADockingControlBar.h"

#include <vector>

class CDARATasksPane;
class CRecentFileList;
struct CDARAAccessibilityData;
class CDARADropCaptionButton;
class CDARATasksPaneToolBar;

// A page of the pane.
class CDARATaskPageItem {
public:
    CDARATaskPageItem(const CString& strName, CDARATasksPane* pPane) : m_strName(strName), m_pPane(pPane) {}
    virtual ~CDARATaskPageItem() = default;
    // What the page says of itself when no caption or task is asked about.
    virtual void FillAccessibilityData(CDARAAccessibilityData& data);
    CString m_strName;
    CDARATasksPane* m_pPane;
};

struct CDARATaskItem;

// A group of tasks on one page.
struct CDARATaskGroupItem {
    CString m_strName;
    CRect m_rect;  // caption
    CRect m_rectGroup;  // the tasks area below the caption
    BOOL m_bIsSpecial = FALSE;
    BOOL m_bIsCollapsed = FALSE;
    BOOL m_bIsBottom = FALSE;
    HICON m_hIcon = nullptr;
    CSize m_sizeIcon = CSize(0, 0);
    COLORREF m_clrText = (COLORREF)-1;
    COLORREF m_clrTextHot = (COLORREF)-1;
    CDARATasksPane* m_pPane = nullptr;
    CDARATaskPageItem* m_pPage = nullptr;
    std::vector<CDARATaskItem*> m_lstTasks;

    // The caption as an accessible element; the location is in screen
    // coordinates of the pane.
    void FillAccessibilityData(CWnd* pPane, CDARAAccessibilityData& data) const;
};

// A task: a command, a label (command 0), a separator or a hosted window.
struct CDARATaskItem {
    CString m_strName;
    CRect m_rect;
    int m_nIcon = -1;
    BOOL m_bIsSeparator = FALSE;
    BOOL m_bEnabled = TRUE;
    BOOL m_bVisible = TRUE;
    BOOL m_bIsBold = FALSE;
    UINT m_uiCommandID = 1;  // 0: a label
    DWORD_PTR m_dwUserData = 0;
    HWND m_hwndTask = nullptr;
    int m_nWindowHeight = 0;
    COLORREF m_clrText = (COLORREF)-1;
    COLORREF m_clrTextHot = (COLORREF)-1;
    CDARATaskGroupItem* m_pGroup = nullptr;

    // The task as an accessible element; the location is in screen
    // coordinates of the pane.
    void FillAccessibilityData(CWnd* pPane, CDARAAccessibilityData& data) const;
};

class CDARATasksPane : public CDARADockingControlBar {
    DECLARE_SERIAL(CDARATasksPane)
public:
    enum {
        kCaptionId = 17019,
        kBackId = 17020,
        kForwardId = 17021,
        kHomeId = 17022,
        kCloseId = 17023,
        kPagesMenuId = 17024,
    };
    // Hit codes of the navigation caption buttons.
    enum { kBackHit = 23, kForwardHit = 24, kPagesMenuHit = 25 };
    static constexpr int kMaxSavedPages = 1024;

    CDARATasksPane();
    ~CDARATasksPane() override;

    // ---- pages and history ----
    int AppendPage(LPCTSTR lpszName);
    int GetPageCount() const { return static_cast<int>(m_lstPages.size()); }
    CString GetPageName(int nPage) const;
    void SetPageName(int nPage, LPCTSTR lpszName);
    void ActivatePage(int nPage);
    int GetActivePage() const { return m_arrHistory[m_nHistoryPos]; }
    virtual void NavigateBack();
    virtual void NavigateForward();
    virtual void NavigateHome();
    // Goes that many entries back (negative) or forward in the history, as
    // far as it reaches.
    void NavigateHistory(int nSteps);
    void GetBackHistoryNames(CStringList& lst) const;
    void GetForwardHistoryNames(CStringList& lst) const;
    const std::vector<int>& GetHistory() const { return m_arrHistory; }
    int GetHistoryPos() const { return m_nHistoryPos; }
    HMENU BuildPagesMenu() const;
    // Shows the pages from a caption's menu button and activates the one chosen.
    void ShowPagesMenu(CDARADropCaptionButton* pButton, CWnd* pOwner);

    // ---- groups and tasks ----
    int AddGroup(int nPage, LPCTSTR lpszName, BOOL bBottomLocation = FALSE, BOOL bSpecial = FALSE,
                 HICON hIcon = nullptr);
    int AddTask(int nGroup, LPCTSTR lpszName, int nIcon = -1, UINT uiCommandID = 0, DWORD_PTR dwUserData = 0);
    int AddLabel(int nGroup, LPCTSTR lpszName, int nIcon = -1, BOOL bIsBold = FALSE);
    int AddSeparator(int nGroup);
    int AddWindow(int nGroup, HWND hwndTask, int nWindowHeight);
    BOOL ShowTask(int nGroup, int nTask, BOOL bShow = TRUE, BOOL bRedraw = TRUE);
    BOOL CollapseGroup(int nGroup, BOOL bCollapse = TRUE);
    int GetGroupCount() const { return static_cast<int>(m_lstGroups.size()); }
    CDARATaskGroupItem* GetGroup(int nGroup) const;
    CDARATaskItem* GetTask(int nGroup, int nTask) const;
    void SetIconsList(HIMAGELIST hImageList);

    // ---- navigation toolbar ----
    // Makes the navigation toolbar (back, forward, home, the pages button
    // and close); FALSE without a window or when the toolbar cannot be made.
    BOOL CreateNavigationBar();
    CDARATasksPaneToolBar* GetNavigationBar() const { return m_pNavToolBar; }
    // Whether the toolbar stands at the top now: two pages or more, and the
    // toolbar chosen or no caption of the pane's own to navigate with.
    BOOL IsNavigationBarShown() const;
    CRect GetNavigationBarRect() const { return m_rectToolBar; }
    // Images of the application's own for the toolbar (4 of them: back,
    // forward, home, close), before the window is made; a zero button size
    // takes the image size + 4.
    void SetNavigationImages(UINT uiResID, CSize sizeImage, CSize sizeButton = CSize(0, 0));

    // ---- captions ----
    void SetPaneCaption(LPCTSTR lpszCaption);
    void UpdatePaneCaption();
    const CString& GetPaneCaption() const { return m_strPaneCaption; }

    // ---- commands ----
    virtual void OnTaskClicked(int nGroup, int nTask, UINT uiCommandID, DWORD_PTR dwUserData);
    virtual void ShowCommandPrompt(UINT uiCommandID);
    virtual void OnPageActivated(int /*nPage*/) {}
    // Lays the tasks out again and repaints, after groups or tasks were
    // changed from outside the pane.
    virtual void RefreshPane();
    // The title of a recent file for a task's text; FALSE for an empty or
    // missing entry or a name the system cannot make a title of.
    virtual BOOL GetRecentFileTitle(CRecentFileList& list, int nIndex, CString& strName);
    // Tells accessibility clients that a task took the focus.
    virtual void NotifyTaskFocus(int nGroup, int nTask);
    virtual BOOL IsToolBoxMode() const { return FALSE; }
    // Enter and Escape in a hosted window go to the pane's child that holds the focus.
    virtual void OnOkCommand();
    virtual void OnCancelCommand();

    // ---- layout, painting, hit testing ----
    void RecalcPaneLayout();
    void RecalcScroll();
    virtual int LayoutTasks(BOOL bHeightOnly = FALSE);
    virtual void DrawTasks(CDC* pDC, CRect rect);
    virtual void FillTasksBackground(CDC* pDC, CRect rect);
    CDARATaskItem* HitTestTask(CPoint point) const;
    virtual CDARATaskGroupItem* HitTestGroupCaption(CPoint point) const;
    void RelayoutAndRedraw(BOOL bRedraw = TRUE);
    virtual void GetWindowTaskMargins(int& nHorz, int& nVert) const;
    // In tool-box mode the layout tells each hosted window how many of its
    // pixels lie above the tasks area (0 when it is out of sight).
    virtual void AdjustWindowTaskHeight(HWND /*hwndTask*/, int /*nPixels*/) {}
    CRect GetTasksRect() const { return m_rectTasks; }
    CScrollBar& GetVertScrollBar() { return m_wndScrollVert; }
    // The pane's own vertical scroll bar, once it has a window.
    CScrollBar* GetScrollBarCtrl(int nBar) const override;
    CRect GetScrollUpRect() const { return m_rectScrollUp; }
    CRect GetScrollDownRect() const { return m_rectScrollDn; }
    int GetScrollPos() const { return m_nVertScrollOffset; }
    int GetScrollMax() const { return m_nVertScrollTotal; }
    int GetScrollPage() const { return m_nVertScrollPage; }
    int GetRowHeight() const { return m_nRowHeight; }
    CDARATaskGroupItem* GetAnimatedGroup() const { return m_pAnimatedGroup; }
    int GetAnimationHeight() const { return m_nAnimHeight; }
    static constexpr UINT_PTR kAnimationTimer = 4;

    // ---- state ----
    void Serialize(CArchive& ar) override;
    BOOL LoadState(LPCTSTR lpszProfileName = nullptr, int nIndex = -1, UINT uiID = (UINT)-1) override;
    BOOL SaveState(LPCTSTR lpszProfileName = nullptr, int nIndex = -1, UINT uiID = (UINT)-1) override;
    static CString StateKey(LPCTSTR lpszProfileName, int nIndex, UINT uiID);
    int GetDockingMode() const override { return 1; }
    // Back, forward and the pages menu in the caption while docked.
    void SetCaptionButtons() override;
    void DrawCaption(CDC* pDC, CRect rectCaption) override;
    void OnPressButtons(UINT nHit) override;
    // Back, forward and the pages menu name their caption buttons' tips.
    CString CaptionButtonTipText(UINT nTool, BOOL bAllBars) const override;
    void UpdateCaptionNavigation();
    // The tasks' enabled state and text follow their commands' handlers.
    void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;
    // Floating, the pane shows its navigation in its frame's caption.
    CDARAMiniFrameWnd* CreateDefaultMiniframe(CRect rectInitial) override;
    using CDARADockingControlBar::CreateEx;
    // The caption is known before the window exists: page 0 is named after it.
    BOOL CreateEx(DWORD dwStyleEx, LPCTSTR lpszCaption, CWnd* pParentWnd, const RECT& rect, BOOL bHasGripper,
                    UINT nID, DWORD dwStyle, DWORD dwTabbedStyle = 0x20, DWORD dwControlBarStyle = DARA_CBRS_FULL,
                    CCreateContext* pContext = nullptr) override
    {
        m_strCreateCaption = lpszCaption ? lpszCaption : L"";
        return CDARADockingControlBar::CreateEx(dwStyleEx, lpszCaption, pParentWnd, rect, bHasGripper, nID, dwStyle,
                                                  dwTabbedStyle, dwControlBarStyle, pContext);
    }
    BOOL PreTranslateMessage(MSG* pMsg) override;

    // ---- accessibility ----
    // The element at a packed screen point: a caption, a task, or the page.
    BOOL OnSetAccData(long lVal) override;
    BOOL IsAccessibilityCompatible() override { return TRUE; }
    // While the pages menu is open the caption buttons stay as they are:
    // the menu holds the mouse.
    void OnTrackCaptionButtons(CPoint point) override;
    void StopCaptionButtonsTracking() override;
    BOOL IsPagesMenuShown() const { return m_bPagesMenuShown; }

    // The nine layout metrics; -1 takes the look's value.
    int m_nVertMargin = -1;
    int m_nHorzMargin = -1;
    int m_nGroupVertOffset = -1;
    int m_nGroupCaptionHeight = -1;
    int m_nGroupCaptionHorzOffset = -1;
    int m_nGroupCaptionVertOffset = -1;
    int m_nTasksHorzOffset = -1;
    int m_nTasksIconHorzOffset = -1;
    int m_nTasksIconVertOffset = -1;
    BOOL m_bOffsetCustomControls = TRUE;

    BOOL m_bCanCollapse = TRUE;
    BOOL m_bNavToolbar = FALSE;
    BOOL m_bHistoryButtons = FALSE;
    BOOL m_bScrollButtons = TRUE;
    BOOL m_bAnimate = TRUE;
    BOOL m_bWrapTasks = FALSE;
    BOOL m_bWrapLabels = FALSE;
    int m_nMaxHistory = 10;

protected:
    void PushHistory(int nPage);
    void SwitchToHistoryEntry(int nNewPos, int nOldPos);
    void RefreshNavigation();
    void ClearHot();
    int Metric(int nOwn, int nLook) const { return nOwn == -1 ? nLook : nOwn; }
    CFont* PaneFont();

    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnDestroy();
    void OnSize(UINT nType, int cx, int cy);
    void OnSettingChange(UINT uFlags, LPCTSTR lpszSection);
    void OnPaint();
    BOOL OnEraseBkgnd(CDC*) { return TRUE; }
    BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    void OnCancelMode();
    void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
    void OnTimer(UINT_PTR nIDEvent);
    LRESULT OnSetTextMessage(WPARAM wParam, LPARAM lParam);
    LRESULT OnSetFontMessage(WPARAM wParam, LPARAM lParam);
    LRESULT OnGetFontMessage(WPARAM wParam, LPARAM lParam);
    void RebuildFonts();
    // Accessibility clients hear of the task just pressed.
    void NotifyPressedTaskFocus();
    void ForwardToFocusedChild(UINT uiCommand);
    void OnBack();
    void OnForward();
    void OnHome();
    void OnClosePane();
    void OnUpdateBack(CCmdUI* pCmdUI);
    void OnUpdateForward(CCmdUI* pCmdUI);
    void OnUpdateClose(CCmdUI* pCmdUI);
    DECLARE_MESSAGE_MAP()

    CDARATasksPaneToolBar* m_pNavToolBar = nullptr;
    UINT m_uiNavImagesResID = 0;
    CSize m_sizeNavImage{0, 0};
    CSize m_sizeNavButton{0, 0};
    CRect m_rectToolBar;
    std::vector<CDARATaskPageItem*> m_lstPages;
    std::vector<int> m_arrHistory{0};
    int m_nHistoryPos = 0;
    std::vector<CDARATaskGroupItem*> m_lstGroups;
    CDARATaskItem* m_pHotTask = nullptr;
    CDARATaskItem* m_pClickedTask = nullptr;
    CDARATaskGroupItem* m_pHotGroupCaption = nullptr;
    CDARATaskGroupItem* m_pClickedGroupCaption = nullptr;
    CString m_strPaneCaption;
    CImageList m_lstIcons;
    CScrollBar m_wndScrollVert;  // used when the scroll buttons are off
    HFONT m_hFont = nullptr;      // set by WM_SETFONT, not owned
    CFont m_fontBold;
    CFont m_fontBoldUnderline;
    CFont m_fontUnderline;
    CSize m_sizeIcon{0, 0};
    CRect m_rectTasks;
    CRect m_rectScrollUp;
    CRect m_rectScrollDn;
    int m_iScrollMode = 0;
    int m_iScrollBtnHeight = 0;
    int m_nVertScrollOffset = 0;
    int m_nVertScrollTotal = 0;
    int m_nVertScrollPage = 0;
    int m_nRowHeight = 0;
    CString m_strCreateCaption;
    BOOL m_bPagesMenuShown = FALSE;
    // The group that collapses or expands step by step, and how far it is.
    CDARATaskGroupItem* m_pAnimatedGroup = nullptr;
    int m_sizeAnimWidth = 0;
    int m_nAnimHeight = 0;
    int m_nAnimCut = 0;
    DWORD m_dwAnimTime = 0;
    void StepAnimation();
};

class CDARAToolBoxPage;

// The tool box: a tasks pane in tool-box mode whose groups each hold one
// page of tools (DARAToolBox.h).
class CDARAToolBoxEx : public CDARATasksPane {
    DECLARE_DYNCREATE(CDARAToolBoxEx)
public:
    CDARAToolBoxEx();
    BOOL IsToolBoxMode() const override { return TRUE; }
    int GetDockingMode() const override { return CDARAControlBar::GetDockingMode(); }
    // A new page of tools in its own group; null when it cannot be made.
    CDARAToolBoxPage* AddToolsPage(LPCTSTR lpszPageName, UINT uiBmpResID, int cxImage, int nMode = 0);
    int GetToolsPageCount() const { return GetGroupCount(); }
    CDARAToolBoxPage* GetToolsPage(int nPage) const;
    int GetToolsPageIndex(CDARAToolBoxPage* pPage) const;
    // The same under the tool box's own names: its pages are the task
    // groups (the tasks pane's pages of groups are not the tool box's).
    int GetPageCount() const { return GetToolsPageCount(); }
    CDARAToolBoxPage* GetPage(int nPage) const { return GetToolsPage(nPage); }
    int GetPageIndex(CDARAToolBoxPage* pPage) const { return GetToolsPageIndex(pPage); }
    // A tool was clicked: the selections of the other pages go, and the
    // owner is told through the pane's control id.
    virtual void OnClickTool(int nPage, int nTool);
    // A right click on a page (its tool or -1); FALSE shows nothing, and the
    // usual handling follows.
    virtual BOOL OnShowToolContextMenu(CPoint /*point*/, CDARAToolBoxPage* /*pPage*/, int /*nTool*/)
    {
        return FALSE;
    }
    // Every page's height follows its tools.
    void RecalcToolBoxLayout();
    // The page hosted as the window scrolls its tools by the pixels.
    void AdjustWindowTaskHeight(HWND hwndTask, int nPixels) override;
    // The tasks area is a bar's background.
    void FillTasksBackground(CDC* pDC, CRect rect) override;

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnSize(UINT nType, int cx, int cy);
    // A click off the pages: offered as a menu of no page and no tool first.
    void OnContextMenu(CWnd* pWnd, CPoint point);
    DECLARE_MESSAGE_MAP()
};
