// The Outlook-style bar: a tabbed docking bar whose tab window stacks one
// full-width page button per page, the active page's window filling the
// space between them. The classic look keeps every button in the stack; the
// 2003 look draws the active page's caption on top, a splitter above a stack
// of buttons at the bottom whose height the user drags.
#pragma once

#include "officeui/controls/DARAButton.h"
#include "officeui/docking/DARATabbedBar.h"
#include "officeui/frames/DARABaseTabWnd.h"
#include "officeui/frames/DARADockingCBWrapper.h"
#include "officeui/frames/DARAOutlookBarToolBar.h"
#include "officeui/frames/DARAOutlookScrollButton.h"

class CDARAOutlookBar;
class CDARAOutlookBarPane;

class CDARAOutlookWnd : public CDARABaseTabWnd {
    DECLARE_DYNCREATE(CDARAOutlookWnd)
public:
    enum { kShowMoreId = 0xF200, kShowFewerId = 0xF201, kOptionsId = 0xF202, kLastCommandId = 0xF20A };

    CDARAOutlookWnd();

    virtual void ShowMoreButtons();
    virtual void ShowFewerButtons();
    virtual BOOL CanShowMoreButtons() const { return m_nVisiblePageButtons < m_nMaxVisiblePageButtons; }
    virtual BOOL CanShowFewerButtons() const { return m_nVisiblePageButtons > 0; }
    // The options dialog: the pages' order and which of them show; IDOK
    // when they were changed.
    virtual INT_PTR ShowOptions();
    virtual BOOL Create(const CRect& rect, CWnd* pParentWnd, UINT nID);

    void ShowScrollButtons(BOOL bShow = TRUE, BOOL bEnableUp = TRUE, BOOL bEnableDown = TRUE);
    BOOL IsMode2003() const;
    void DrawPageButton(CDC* pDC, int iTab, BOOL bDrawPressed);
    // The whole window as it paints itself (client coordinates).
    void DrawWindow(CDC* pDC);
    // Pages whose buttons do not fit the 2003 stack, in page order.
    void GetOverflowPages(CArray<int, int>& arPages) const;
    // The 2003 look's toolbar along the bottom edge: one button per page that
    // does not fit the stack, commands kFirstPageButtonId + n.
    void RebuildPageToolbar();
    CDARAOutlookBarToolBar& GetPageToolbar() { return m_wndToolBar; }
    // Icons for the page toolbar, image n for its button n when a page has
    // no icon of its own; cx is the width of one image. FALSE when the
    // bitmap cannot be loaded (the list is then empty).
    BOOL SetToolbarImageList(UINT uiImagesResId, int cx, BOOL bAlphaIcons = FALSE,
                             COLORREF clrTransparent = RGB(255, 0, 255));
    // The toolbar list's image size, else the tab images', else 16 x 16.
    CSize GetToolbarImageSize() const;
    enum { kFirstPageButtonId = 0xF203 };
    // The page a toolbar command shows, -1 for other commands.
    int PageOfToolbarCommand(UINT nID) const
    {
        const INT_PTR n = static_cast<INT_PTR>(nID) - kFirstPageButtonId;
        return n >= 0 && n < m_arToolbarPages.GetSize() ? m_arToolbarPages[n] : -1;
    }

    // ---- the base's abstract operations ----
    BOOL IsInTabRow(int x, int y) const override;
    void GetTabRowRects(CRect& rectTop, CRect& rectBottom) const override;
    void RecalcLayout() override;
    BOOL IsTabDetachable(int iTab) const override;
    void EnableLabelEdit(BOOL bEnable = TRUE) override { m_bIsInPlaceEdit = bEnable; }
    void AdjustEditRect(CRect& rectEdit) override { rectEdit.DeflateRect(1, 1); }
    BOOL SetActiveTab(int iTab) override;
    CWnd* FindDblClkTarget(CPoint point) override;
    void OnTabsChanged() override { m_nVisiblePageButtons = -1; }
    int ResolveTabToDetach(int nTabNum) const override { return nTabNum == -1 ? m_iPressed : nTabNum; }
    // While toolbars are customised, a large button dragged over a page
    // button opens that page, so that it can be dropped on its pane: copy
    // with Ctrl held, else move. Anything else is no drop here.
    DROPEFFECT OnDragEnter(COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) override
    {
        return OnDragOver(pDataObject, dwKeyState, point);
    }
    DROPEFFECT OnDragOver(COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) override;
    void GetTabsRect(CRect& rect) const override { GetTabRowRects(rect, const_cast<CRect&>(m_rectDummy)); }
    int GetTabsHeight() const override { return m_nTabsHeight; }

    CRect GetPageArea() const { return m_rectWndArea; }
    CRect GetCaptionArea() const { return m_rectCaption; }
    CRect GetSplitterArea() const { return m_rectSplitter; }
    int GetVisiblePageButtons() const { return m_nVisiblePageButtons; }
    int GetMaxVisiblePageButtons() const { return m_nMaxVisiblePageButtons; }
    void SetVisiblePageButtons(int nCount) { m_nVisiblePageButtons = nCount; }
    CDARAButton& GetScrollUpButton() { return m_btnUp; }
    CDARAButton& GetScrollDownButton() { return m_btnDown; }

    int m_nBorderSize = 0;
    int m_nPageButtonTextAlign = TA_CENTER;

    // Page switches slide the pages (set by the application).
    static BOOL s_bEnableAnimation;
    // The pause after each 30-pixel step of the slide, in milliseconds.
    static UINT s_nAnimationStepMs;

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnSize(UINT nType, int cx, int cy);
    void OnPaint();
    BOOL OnEraseBkgnd(CDC*) { return TRUE; }
    BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnCancelMode();
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    // Show more and fewer are enabled only while they can apply.
    void OnUpdateCommand(CCmdUI* pCmdUI);
    void LayoutOnDemand();
    // Slides from the old page to the new one: the old window shrinks and
    // the buttons between the two move, 30 pixels a step.
    void AnimatePageSwitch(int iOld, int iNew, CWnd* pOldWnd);
    // A page's icon on the toolbar: its own icon, else image n of the
    // toolbar list, else its tab image; bOwned when the caller destroys it.
    HICON GetToolbarIcon(int iPage, int n, BOOL& bOwned) const;
    // The pane page being dragged from its button, or null.
    CDARAOutlookBarPane* GetDraggedPane() const;
    DECLARE_MESSAGE_MAP()

    CRect m_rectWndArea;
    CRect m_rectCaption;
    CRect m_rectSplitter;
    CRect m_rectDummy;
    BOOL m_bIsTracking = FALSE;
    int m_nVisiblePageButtons = -1;
    int m_nMaxVisiblePageButtons = 0;
    BOOL m_bLayoutOnDemand = FALSE;
    BOOL m_bScrollButtons = FALSE;
    CDARAOutlookScrollButton m_btnUp;
    CDARAOutlookScrollButton m_btnDown;
    int m_nToolbarHeight = 0;
    CDARAOutlookBarToolBar m_wndToolBar;
    CArray<int, int> m_arToolbarPages;  // toolbar button n shows page m_arToolbarPages[n]
    CImageList m_imagesToolbar;
    CSize m_sizeToolbarImage = CSize(0, 0);
    BOOL m_bToolbarAlphaIcons = FALSE;
};

// A page of an Outlook bar that is no docking bar, wrapped so that it can be
// torn off; attached to, it makes an Outlook bar. It goes with its window.
class CDARAOutlookBarDockingPane : public CDARADockingCBWrapper {
    DECLARE_SERIAL(CDARAOutlookBarDockingPane)
public:
    CDARAOutlookBarDockingPane();

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void PostNcDestroy() override;
    DECLARE_MESSAGE_MAP()

    BOOL m_bMade = FALSE;  // a window was made: the object goes with it
};

class CDARAOutlookBar : public CDARABaseTabbedBar {
    DECLARE_SERIAL(CDARAOutlookBar)
public:
    CDARAOutlookBar();
    ~CDARAOutlookBar() override;

    // Custom pages take identifiers from this range; ids read back outside
    // it are refused.
    static constexpr UINT kFirstCustomPageId = 0xF000;
    static constexpr int kMaxCustomPages = 100;

    virtual BOOL Create(LPCTSTR lpszCaption, CWnd* pParentWnd, const RECT& rect, UINT nID, DWORD dwStyle,
                        DWORD dwControlBarStyle = DARA_CBRS_RESIZE, CCreateContext* pContext = nullptr);
    virtual void OnScroll(BOOL /*bDown*/) {}
    virtual BOOL AllowPageAnimation(int /*iPage*/) const { return TRUE; }
    virtual void OnPageAnimated(int /*iPage*/) {}
    // A new custom page (an empty pane) with a free identifier; null when
    // all are taken.
    CWnd* CreateCustomPage(LPCTSTR lpszPageName);
    int GetCustomPageCount() const { return static_cast<int>(m_lstCustomPages.GetCount()); }

    void SetMode2003(BOOL bMode2003 = TRUE) { m_bMode2003 = bMode2003; }
    BOOL IsMode2003() const { return m_bMode2003; }
    CDARAOutlookWnd* OutlookWindow() const { return static_cast<CDARAOutlookWnd*>(m_pTabs); }

    BOOL CanAcceptBar(const CDARABaseControlBar* pBar) const override;
    void GetResizeRects(CRect& rectTop, CRect& rectBottom) const override;
    DARA_DOCK_STATUS GetDockingStatus(CPoint pt, int nSensitivity) override;
    BOOL DiesWhenEmpty() const override { return CanFloat(); }
    BOOL FloatTabBar(CWnd* pBar, int nTabNum, int nDockMethod, BOOL bHide = FALSE) override;
    BOOL TitleFollowsTab() const override { return m_bMode2003 || CDARABaseTabbedBar::TitleFollowsTab(); }
    void GetPaneName(CString& strName) const override { strName = m_strBarName; }
    BOOL IsOuterEdgeOrdered() const override { return FALSE; }
    BOOL LoadState(LPCTSTR lpszProfileName = nullptr, int nIndex = -1, UINT uiID = (UINT)-1) override;
    BOOL SaveState(LPCTSTR lpszProfileName = nullptr, int nIndex = -1, UINT uiID = (UINT)-1) override;

    // The registry key of the bar's custom pages; the form with an id keeps
    // the historical letter s after the section path.
    static CString StateKey(LPCTSTR lpszProfileName, int nIndex, UINT uiID);
    // The value's bytes, and reading them back; FALSE for a damaged value.
    BOOL WriteCustomPages(CArchive& ar) const;
    // With bPageStates, the pages made here load their own toolbar state
    // under the profile.
    BOOL ReadCustomPages(CArchive& ar, BOOL bPageStates = FALSE, LPCTSTR lpszProfileName = nullptr);

    CObList m_lstCustomPages;
    BOOL m_bMode2003 = FALSE;
    CFont* m_pFontButtons = nullptr;
    CString m_strBarName;

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnPaint();
    DECLARE_MESSAGE_MAP()
};
