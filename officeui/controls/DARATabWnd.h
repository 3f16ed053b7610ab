// The library's concrete tab window: a strip of tabs in one of eight looks
// (a style code), each tab's window filling the rest. It lays the strip out,
// sizes the tabs, scrolls a strip wider than the window (scroll, first and
// last buttons, a tab-list button, a scroll bar shared with the active
// window), has a close button and a resize bar, and paints through the
// visual manager.
#pragma once

#include "officeui/controls/DARAButton.h"
#include "officeui/frames/DARABaseTabWnd.h"

class CDARATabWnd;

// A button of the strip's button row; its face and border are the look's.
class CDARATabButton : public CDARAButton {
    DECLARE_DYNCREATE(CDARATabButton)
public:
    void OnFillBackground(CDC* pDC, const CRect& rectClient) override;
    void OnDrawBorder(CDC* pDC, CRect& rectClient, UINT uiState) override;
};

// Registered by the tab window at start-up; see the input handling.
struct CDARATabWndMessages {
    CDARATabWndMessages();
    UINT m_uiOnHScroll;            // "VUZU_ON_HSCROLL"
    UINT m_uiGetDragBounds;        // "VUZU_GETDRAGBOUNDS": lParam a screen RECT to fill
    UINT m_uiDragComplete;         // "VUZU_ON_DRAGCOMPLETE": lParam the new screen RECT
    UINT m_uiTabGroupMouseMove;    // "VUZU_ON_TABGROUPMOUSEMOVE"
    UINT m_uiCancelTabMove;        // "VUZU_ON_CANCELTABMOVE"
    UINT m_uiMoveTabComplete;      // "VUZU_ON_MOVETABCOMPLETE"
};
const CDARATabWndMessages& DARATabWndMessages();

class CDARATabWnd : public CDARABaseTabWnd {
    DECLARE_DYNCREATE(CDARATabWnd)
public:
    // Style codes of Create and ModifyTabStyle.
    enum Style {
        STYLE_3D = 0,
        STYLE_FLAT = 1,
        STYLE_FLAT_SHARED_HORZ_SCROLL = 2,
        STYLE_3D_SCROLLED = 3,
        STYLE_3D_VS2005 = 4,
        STYLE_3D_ONENOTE = 5,
        STYLE_3D_ROUNDED = 6,
        STYLE_3D_ROUNDED_SCROLL = 7,
    };
    enum Location { LOCATION_BOTTOM = 0, LOCATION_TOP = 1 };
    enum ResizeMode { RESIZE_NO = 0, RESIZE_VERT = 1, RESIZE_HORIZ = 2 };
    // The button row's commands (the buttons themselves have control id -1).
    enum { kScrollLeftId = 1, kScrollRightId = 2, kFirstId = 3, kLastId = 4, kCloseId = 5 };

    CDARATabWnd();
    ~CDARATabWnd() override;

    virtual BOOL Create(int nStyle, const RECT& rect, CWnd* pParentWnd, UINT nID, int nLocation = LOCATION_BOTTOM,
                        BOOL bCloseBtn = FALSE);
    BOOL ModifyTabStyle(int nStyle);
    void SetOptionAndRelayout(int nResizeMode);
    void HideNoTabs(BOOL bHide = TRUE);
    void SetActiveTabBoldFont(BOOL bIsBold = TRUE);
    void HideSingleTab(BOOL bHide = TRUE);
    void ShowScrollButtons(BOOL bShow = TRUE);
    void SetDrawFrame(BOOL bDraw = TRUE) { m_bDrawFrame = bDraw; }
    void SetTabListMode(BOOL bOn = TRUE);
    void SetButtonGlyphs();

    // ---- layout ----
    virtual void AdjustTabs();
    virtual void AdjustTabsScroll();
    virtual void AdjustSharedScrollBar();
    virtual int GetButtonGlyphStyle(CDARATabButton* pButton) const;
    virtual void ShowTabListMenu(int x, int y);
    virtual BOOL IsInMDIClientArea() const;
    // The tabs of an MDI frame's documents (tab mode or a tab group).
    virtual BOOL IsMDIDocumentTabs() const { return FALSE; }
    virtual void DrawTab(CDC* pDC, CDARATabInfo* pTab, BOOL bActive);
    virtual void DrawFlatTab(CDC* pDC, CDARATabInfo* pTab, BOOL bActive);
    virtual void DrawResizeDragRect(CRect& rectNew, CRect& rectOld);
    void LayoutButtons(int x, int y, int size, int height);
    void UpdateScrollButtonsState();
    virtual BOOL EnsureVisible(int iTab);
    virtual int GetTabFromPoint(const CPoint& pt) const;
    void StopResizeTracking(BOOL bCancel = TRUE);

    // ---- activation ----
    BOOL SetActiveTab(int iTab) override;
    void ActivateTabWindow(int iTab = -1);
    BOOL SynchronizeScrollBar(SCROLLINFO* pScrollInfo = nullptr);
    void HideActiveWndScrollBar();
    CWnd* FindDblClkTarget(CPoint pt) override;
    CWnd* FindTargetWnd(CPoint pt) { return FindDblClkTarget(pt); }
    static HICON GetTabListMenuIcon(UINT uiCmdID);
    // A label as a menu item text: every single "&" doubled.
    static CString TabListMenuText(const CString& strLabel);
    // Tracks the tab-list menu and answers the chosen command; the
    // application's context-menu manager installs it. Without one the
    // tab-list button shows nothing.
    static UINT (*s_pfnTrackTabListMenu)(CMenu& menu, CPoint point, CWnd* pOwner);

    // ---- the base's abstract operations ----
    BOOL IsInTabRow(int x, int y) const override { return m_rectTabsArea.PtInRect(CPoint(x, y)); }
    void GetTabRowRects(CRect& rectTop, CRect& rectBottom) const override;
    void RecalcLayout() override;
    void EnableLabelEdit(BOOL bEnable = TRUE) override;
    void AdjustEditRect(CRect& rectEdit) override;
    BOOL SetImageList(HIMAGELIST hImageList) override;
    BOOL SetImageList(UINT uiID, int cx = 15, COLORREF clrTransp = RGB(255, 0, 255)) override;
    void RecalcTabRowHeight() override;
    // The same operations under the tab strip's own names.
    BOOL IsPtInTabArea(int x, int y) const { return IsInTabRow(x, y); }
    void GetTabArea(CRect& rectTop, CRect& rectBottom) const { GetTabRowRects(rectTop, rectBottom); }
    void EnableInPlaceEdit(BOOL bEnable = TRUE) { EnableLabelEdit(bEnable); }
    void CalcRectEdit(CRect& rectEdit) { AdjustEditRect(rectEdit); }
    BOOL SetImageListFromHandle(HIMAGELIST hImageList) { return SetImageList(hImageList); }
    BOOL SetImageListFromResource(UINT uiID, int cx = 15, COLORREF clrTransp = RGB(255, 0, 255))
    {
        return SetImageList(uiID, cx, clrTransp);
    }
    void SetTabsHeight() { RecalcTabRowHeight(); }
    int GetTabRowHeight() const override { return GetTabsHeight(); }
    int TabFromPoint(const CPoint& pt) const override { return GetTabFromPoint(pt); }
    void SwapTabs(int nFisrtTabID, int nSecondTabID) override;
    void MoveTab(int nSource, int nDest) override;
    void SetHideSingleTab(BOOL bHide = TRUE) override { HideSingleTab(bHide); }
    DROPEFFECT OnDragEnter(COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) override
    {
        return OnDragOver(pDataObject, dwKeyState, point);
    }
    DROPEFFECT OnDragOver(COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) override;
    BOOL IsTrackingHighlight() const override { return m_bIsStyle4; }

    // ---- look queries ----
    BOOL IsFlatTab() const override { return m_bFlat; }
    BOOL IsVS2005Style() const override { return m_bIsStyle4; }
    BOOL IsOneNoteStyle() const override { return m_bIsStyle5; }
    BOOL IsLeftRightRounded() const override { return m_bIsStyle6; }
    BOOL IsTabCloseButton() const override { return m_bCloseOnActiveTab; }
    BOOL IsOverlappingStyle() const { return m_bIsStyle4 || m_bIsStyle5 || m_bIsStyle6; }
    BOOL IsFlatFrame() const { return m_bFlatFrame; }
    int GetFirstShownTab() const { return m_nFirstVisibleTab; }
    int GetTabsHeight() const override;
    void GetTabsRect(CRect& rect) const override { rect = m_rectTabsArea; }
    CRect GetWndArea() const { return m_rectWndArea; }
    CRect GetResizeBarRect() const { return m_rectResize; }
    CRect GetSplitterRect() const { return m_rectTabSplitter; }
    int GetScrollOffset() const { return m_nTabsHorzOffset; }
    int GetMaxScrollOffset() const { return m_nTabsHorzOffsetMax; }
    int GetTotalTabsWidth() const { return m_nTabsTotalWidth; }
    BOOL IsTabListHidingTabs() const { return m_bTabsHidden; }
    CDARATabButton& GetScrollLeftButton() { return m_btnScrollLeft; }
    CDARATabButton& GetScrollRightButton() { return m_btnScrollRight; }
    CDARATabButton& GetCloseButton() { return m_btnClose; }
    CScrollBar& GetSharedScrollBar() { return m_wndScrollWnd; }
    BOOL IsSharedScroll() const { return m_bSharedScroll; }
    BOOL IsScrollable() const { return m_bScroll; }

    BOOL PreTranslateMessage(MSG* pMsg) override;

    // Settings the owners set directly.
    BOOL m_bFlatFrame = TRUE;
    BOOL m_bResizeWindows = TRUE;
    BOOL m_bSkipErase = FALSE;
    BOOL m_bTopEdge = FALSE;
    BOOL m_bDrawFrame = TRUE;
    BOOL m_bHideNoTabs = FALSE;
    BOOL m_bIsActiveTabBold = FALSE;
    BOOL m_bCloseOnActiveTab = FALSE;
    BOOL m_bCloseBtn = FALSE;
    BOOL m_bTabListMode = FALSE;
    BOOL m_bBoldInGroup = FALSE;
    int m_nResizeMode = RESIZE_NO;
    int m_nHorzScrollWidth = 0;

    // The active window takes the focus when activated (on by default).
    static BOOL s_bEnableFocus;

protected:
    void OnCreateButtons();
    BOOL IsTabStripHidden() const;
    int ButtonSize() const;
    void PaintTabs(CDC& dc);
    void FillStripSideBand(CDC& dc, const CRect& frame, const CRect& strip, CBrush* pbrFace) const;
    void DrawStripInnerLine(CDC& dc, const CRect& frame, const CRect& strip, int b, CPen& penBlack) const;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnDestroy();
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* pDC);
    void OnSize(UINT nType, int cx, int cy);
    void OnSysColorChange();
    void OnSettingChange(UINT uFlags, LPCTSTR lpszSection);
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    void OnLButtonDblClk(UINT nFlags, CPoint point);
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnCancelMode();
    BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    void OnSetFocus(CWnd* pOldWnd);
    void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    void OnWindowPosChanging(WINDOWPOS* lpwndpos);
    void OnWindowPosChanged(WINDOWPOS* lpwndpos);
    LRESULT OnUpdateToolTips(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

    BOOL m_bFlat = FALSE;
    BOOL m_bIsStyle4 = FALSE;
    BOOL m_bIsStyle5 = FALSE;
    BOOL m_bIsStyle6 = FALSE;
    BOOL m_bSharedScroll = FALSE;
    BOOL m_bScroll = FALSE;
    int m_nScrollBarRight = 0;
    CRect m_rectTabsArea;
    CRect m_rectWndArea;
    CScrollBar m_wndScrollWnd;
    CDARATabButton m_btnScrollLeft;
    CDARATabButton m_btnScrollRight;
    CDARATabButton m_btnScrollFirst;
    CDARATabButton m_btnScrollLast;
    CDARATabButton m_btnClose;
    CList<CDARATabButton*, CDARATabButton*> m_lstButtons;
    BOOL m_bShowButtons = TRUE;
    int m_nTabsHorzOffset = 0;
    int m_nTabsHorzOffsetMax = 0;
    int m_nTabsTotalWidth = 0;
    int m_nFirstVisibleTab = 0;
    CRect m_rectTabSplitter;
    BOOL m_bTrackSplitter = FALSE;
    CRect m_rectCurrClip;
    BOOL m_bTabsHidden = FALSE;
    CRect m_rectResize;
    CRect m_rectResizeDrag;
    CRect m_rectResizeBounds;
    BOOL m_bResize = FALSE;
    int m_iDrawingTab = -1;

    static HCURSOR s_hCursorSplitHorz;
    static HCURSOR s_hCursorSplitVert;
    static BOOL s_bScrollReentrancy;
    static CMap<UINT, UINT, HICON, HICON> s_mapTabListIcons;
};
