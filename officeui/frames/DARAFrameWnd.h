// The library's frame windows, tab windows and panes. The frames code fills
// in their behaviour; the foundation needs their run-time classes and the
// queries the looks ask while drawing.
#pragma once

#include "officeui/controls/DARADialogLook.h"
#include "officeui/controls/DARAWnd.h"
#include "officeui/docking/DARABaseControlBar.h"
#include "officeui/docking/DARADockManager.h"
#include "officeui/frames/DARAFrameImpl.h"
#include "officeui/frames/DARAMDIFrameWnd.h"

class CDARARibbonBar;

class CDARAFrameWnd : public CFrameWnd {
    DECLARE_DYNCREATE(CDARAFrameWnd)
public:
    CDARAFrameWnd() : m_Impl(this), m_captionLook(*this)
    {
        // The caption is the visual manager's whenever it draws captions.
        m_captionLook.m_bVisualManagerStyle = TRUE;
        m_captionLook.m_bVisualManagerNCArea = TRUE;
    }
    CDARAFrameImpl& GetFrameImpl() { return m_Impl; }
    // The caption, its buttons, hit testing and non-client painting when
    // the visual manager draws them (the same as the library's dialogs).
    CDARADialogLook& GetCaptionLook() { return m_captionLook; }
    // Switches between the system caption and the visual manager's: border
    // style, window region and caption buttons.
    void UpdateFrameRegion() { m_captionLook.OnChangeVisualManager(); }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // Binds the dock manager and puts the frame where it was last left.
    BOOL PreCreateWindow(CREATESTRUCTW& cs) override;
    // The frame's ribbon bar, or null.
    virtual CDARARibbonBar* GetRibbonBar() const { return m_pRibbonBar; }
    CDARARibbonBar* m_pRibbonBar = nullptr;

    // The dock manager that lays out the frame's bars.
    CDARADockManager* GetDockManager() { return DARABindDockManager(m_dockManager, this); }
    // Bars dock into the frame's layout instead of the class library's.
    void RecalcLayout(BOOL bNotify = TRUE) override;
    BOOL NegotiateBorderSpace(UINT nBorderCmd, LPRECT lpRectBorder) override;
    // Places the docked bars, then the view in what they leave.
    virtual void AdjustDockingLayout(HDWP hdwp = nullptr);
    // The view (AFX_IDW_PANE_FIRST) takes the dock manager's inner rectangle.
    virtual void AdjustClientArea();
    // Hides (remembering them) or shows again the bars that allow it.
    virtual BOOL ShowControlBars(BOOL bShow);
    // Whether a docking pane may hide itself by its close button.
    virtual BOOL OnCloseDockingBar(CDARADockingControlBar* /*pBar*/) { return TRUE; }
    virtual BOOL OnCloseMiniFrame(CDARAMiniFrameWnd* /*pWnd*/) { return TRUE; }

    // Docking, through the frame's dock manager.
    BOOL AddControlBar(CDARABaseControlBar* pBar, BOOL bTail = TRUE);
    void DockControlBar(CDARABaseControlBar* pBar, UINT nDockBarID = 0, LPCRECT lpRect = nullptr);
    CDARABaseControlBar* GetControlBar(UINT nID);

    // The frame showing print preview for this one; WM_CLOSE closes the
    // preview instead of the frame while it is set.
    void SetPrintPreviewFrame(CFrameWnd* pFrame) { m_pPrintPreviewFrame = pFrame; }
    BOOL IsClosing() const { return m_bClosing; }

    BOOL PreTranslateMessage(MSG* pMsg) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    // Records the resource id and reads the toolbars' parameters first; the
    // saved state is loaded once the frame exists.
    BOOL LoadFrame(UINT nIDResource, DWORD dwDefaultStyle = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                   CWnd* pParentWnd = nullptr, CCreateContext* pContext = nullptr) override;
    // The bars hide while a print preview shows and come back after it.
    void OnSetPreviewMode(BOOL bPreview, CPrintPreviewState* pState) override;

    // Popup menus opening and closing for this frame (the popup-menu code
    // calls these); FALSE from ShowPopupMenu keeps the popup closed.
    virtual BOOL ShowPopupMenu(CWnd* pPopup);
    virtual BOOL OnShowPopupMenu(CWnd* /*pPopup*/) { return TRUE; }
    virtual void OnClosePopupMenu(CWnd* pPopup);

protected:
    void OnSizing(UINT nSide, LPRECT lpRect);
    void OnExitSizeMove();
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnSize(UINT nType, int cx, int cy);
    BOOL OnViewBar(UINT nID);
    void OnUpdateViewBar(CCmdUI* pCmdUI);
    void OnDestroy();
    void OnClose();
    void OnGetMinMaxInfo(MINMAXINFO* pMMI);
    DECLARE_MESSAGE_MAP()

    CDARAFrameImpl m_Impl;
    CDARADialogLook m_captionLook;
    CDARADockManager m_dockManager;
    BOOL m_bWasMaximized = FALSE;
    BOOL m_bIsMinimized = FALSE;
    BOOL m_bClosing = FALSE;
    CFrameWnd* m_pPrintPreviewFrame = nullptr;
};

// Base of the library's tab windows: what the tab drawing asks of it.
class CDARABaseTabWnd : public CDARAWnd {
    DECLARE_DYNAMIC(CDARABaseTabWnd)
public:
    CDARABaseTabWnd() = default;

    virtual COLORREF GetTabBkColor(int /*iTab*/) const { return (COLORREF)-1; }
    virtual BOOL IsFlatTab() const { return FALSE; }
    virtual BOOL IsOneNoteStyle() const { return FALSE; }
    virtual BOOL IsVS2005Style() const { return FALSE; }
    virtual BOOL IsLeftRightRounded() const { return FALSE; }
    virtual BOOL IsTabsOnTop() const { return TRUE; }
    virtual int GetTabsHeight() const { return 20; }
    virtual int GetImageMargin() const { return 4; }
    virtual BOOL IsTabCloseButton() const { return FALSE; }
    virtual CRect GetTabCloseButton() const { return CRect(0, 0, 0, 0); }
    virtual BOOL IsTabCloseButtonHighlighted() const { return FALSE; }
    virtual BOOL IsTabCloseButtonPressed() const { return FALSE; }
    virtual BOOL GetTabLabel(int /*iTab*/, CString& label) const
    {
        label.Empty();
        return FALSE;
    }
    virtual CSize GetImageSize() const { return CSize(0, 0); }
    virtual int GetTabImage(int /*iTab*/) const { return -1; }
    virtual HICON GetTabHicon(int /*iTab*/) const { return nullptr; }
    virtual CImageList* GetImageList() const { return nullptr; }
    virtual int GetActiveTab() const { return 0; }
    virtual void GetTabsRect(CRect& rect) const { rect.SetRectEmpty(); }
    virtual BOOL IsMnemonicsShown() const { return TRUE; }
    virtual BOOL IsActiveTabWindowColor() const { return FALSE; }
    virtual BOOL IsDialogControl() const { return FALSE; }
};

class CDARATabWnd : public CDARABaseTabWnd {
    DECLARE_DYNCREATE(CDARATabWnd)
public:
    CDARATabWnd() = default;
};

// A group of the tasks pane and one of its tasks.
class CDARATasksPane;

struct CDARATasksGroup {
    CString m_strName;
    CRect m_rect;
    BOOL m_bIsSpecial = FALSE;
    BOOL m_bIsCollapsed = FALSE;
    HICON m_hIcon = nullptr;
    CSize m_sizeIcon = CSize(0, 0);
    COLORREF m_clrText = (COLORREF)-1;
    COLORREF m_clrTextHot = (COLORREF)-1;
    CDARATasksPane* m_pPane = nullptr;
};

struct CDARATask {
    CString m_strName;
    CRect m_rect;
    int m_nIcon = -1;
    BOOL m_bIsSeparator = FALSE;
    BOOL m_bEnabled = TRUE;
    BOOL m_bIsBold = FALSE;
    UINT m_uiCommandID = 1;  // 0: a label
    COLORREF m_clrText = (COLORREF)-1;
    COLORREF m_clrTextHot = (COLORREF)-1;
    CDARATasksGroup* m_pGroup = nullptr;
};

class CDARATasksPane : public CDARADockingControlBar {
    DECLARE_DYNAMIC(CDARATasksPane)
public:
    CDARATasksPane() = default;
    // The pane's own values; -1 falls back to the look's metric.
    int m_nGroupCaptionHorzOffset = -1;
    int m_nGroupCaptionVertOffset = -1;
    int m_nTasksIconHorzOffset = -1;
    BOOL m_bWrapTasks = FALSE;
    BOOL m_bWrapLabels = FALSE;
};

class CDARAToolBoxEx : public CDARATasksPane {
    DECLARE_DYNAMIC(CDARAToolBoxEx)
public:
    CDARAToolBoxEx() = default;
};

// Status-bar panes as the look sees them.
constexpr UINT DARA_SBPS_DISABLED = 0x04000000;

struct CDARAStatusBarPaneInfo {
    UINT nStyle = 0;
    COLORREF clrText = (COLORREF)-1;
};
