// The library's MDI child frame: its own docked bars, its tab kept up to
// date, the tabbed look (no system menu: the child fills the MDI client) and
// a docking pane shown as a tabbed document.
#pragma once

#include "officeui/controls/DARADialogLook.h"
#include "officeui/docking/DARADockManager.h"
#include "officeui/frames/DARAFrameImpl.h"

class COleClientItem;
class CDARADockingControlBar;
class CDARAMDIFrameWnd;
class CDARAMiniFrameWnd;
class CDARAToolbarButton;
class CDARAMDITabStrip;

class CDARAMDIChildWnd : public CMDIChildWnd {
    DECLARE_DYNCREATE(CDARAMDIChildWnd)
public:
    CDARAMDIChildWnd();

    CDARAFrameImpl& GetFrameImpl() { return m_Impl; }
    // The child's caption, its buttons and borders when the look draws them.
    CDARADialogLook& GetCaptionLook() { return m_captionLook; }
    CDARADockManager* GetDockManager();
    CDARAMDIFrameWnd* GetDARAMDIFrame() const { return m_pMDIFrame; }

    // What the MDI tabs show and save for this child.
    virtual CString GetFrameText() const;
    virtual HICON GetFrameIcon() const;
    virtual BOOL CanShowOnMDITabs() { return TRUE; }
    virtual BOOL CanShowOnWindowsList() { return TRUE; }
    // A read-only child is not saved from the windows dialog.
    virtual BOOL IsReadOnly() { return FALSE; }
    // The title of the active document, empty without one. A derived child
    // may hand over an object saved with the tab (*ppObj, null on entry);
    // the client area deletes it after saving.
    virtual CString GetDocumentName(CObject** ppObj);

    void RecalcLayout(BOOL bNotify = TRUE) override;
    void ActivateFrame(int nCmdShow = -1) override;
    // The MDI frame closes the preview shown here before itself; the
    // child's bars hide meanwhile.
    void OnSetPreviewMode(BOOL bPreview, CPrintPreviewState* pState) override;
    // The tab follows the new title; a caption the look draws is repainted.
    void OnUpdateFrameTitle(BOOL bAddToTitle) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    BOOL PreCreateWindow(CREATESTRUCTW& cs) override;
    virtual void AdjustDockingLayout(HDWP hdwp = nullptr);
    virtual void AdjustClientArea();

    // Shows a docking pane as this child's content (a tabbed document).
    void AttachBar(CDARADockingControlBar* pBar);
    // The pane, while it still is a window of this child: the application
    // may have destroyed it, or moved it elsewhere, since it came here.
    CDARADockingControlBar* GetHostedBar() const;
    CDARADockingControlBar* DetachBar();

    // Docking, through the child's own dock manager.
    BOOL AddControlBar(CDARABaseControlBar* pBar, BOOL bTail = TRUE);
    BOOL InsertControlBar(CDARABaseControlBar* pControlBar, CDARABaseControlBar* pTarget, BOOL bAfter = TRUE);
    void RemoveControlBarFromDockManager(CDARABaseControlBar* pBar, BOOL bDestroy = TRUE, BOOL bAdjustLayout = FALSE,
                                         BOOL bAutoHide = FALSE, CDARABaseControlBar* pBarReplacement = nullptr);
    CDARABaseControlBar* ControlBarFromPoint(CPoint point, int nSensitivity, bool bExactBar = false,
                                             CRuntimeClass* pRTCBarType = nullptr) const;
    BOOL IsPointNearDockBar(CPoint point, DWORD& dwBarAlignment, BOOL& bOuterEdge) const;
    // Floating bars may only stay floating where the library allows them;
    // resizable or floating bars dock on any side, others only register.
    void DockControlBar(CDARABaseControlBar* pBar, UINT nDockBarID = 0, LPCRECT lpRect = nullptr);
    // A mini frame being moved may dock in this child.
    virtual BOOL OnMoveMiniFrame(CDARAMiniFrameWnd* pFrame);
    // The toolbar asks a child frame holding the button first: the child
    // has no text of its own.
    virtual BOOL GetToolbarButtonToolTipText(CDARAToolbarButton* /*pButton*/, CString& /*strTTText*/) { return FALSE; }

    // Set by the client area when it drops the tab of a child being
    // destroyed: no new tab, no size handling.
    BOOL m_bToBeDestroyed = FALSE;
    // The tab window that shows this child's tab (groups mode).
    CDARAMDITabStrip* m_pRelatedTabGroup = nullptr;
    // Floating bars may not live in MDI children unless this is on.
    static BOOL s_bEnableFloatingBars;
    // On (the default), activating a child and closing one do not turn the
    // MDI client's redrawing off around the change.
    static BOOL s_bNoRedrawFreeze;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnDestroy();
    void OnSize(UINT nType, int cx, int cy);
    LRESULT OnMDIActivate(WPARAM wParam, LPARAM lParam);
    void OnStyleChanged(int nStyleType, LPSTYLESTRUCT lpStyleStruct);
    // In full-screen mode a classic child may grow to the full-screen size.
    BOOL OnGetMinMaxInfo(MINMAXINFO* pMMI);
    // A right click on the caption of a child showing a pane offers the
    // pane's own menu.
    BOOL OnNcRButtonUp(UINT nHitTest, CPoint point);
    DECLARE_MESSAGE_MAP()

    // The look draws captions and no OLE item is active in place here.
    BOOL IsLookCaption() const;
    // The look paints this child's non-client area: a child with a caption
    // of its own (not the tabbed look), not maximised, tab groups off.
    BOOL IsLookNonClient() const;
    // The caption's share of a message; TRUE with the result when answered.
    BOOL HandleCaptionMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
    // The look's window region for the child's size, or none when the look
    // does not own this child's non-client area.
    void UpdateWindowRegion();
    void RemoveWindowRegion();
    // The look takes over or gives back the caption; the caption shows the
    // child's activation state.
    void OnChangeVisualManager();

    // Layout: the child's own docked bars, laid out by its dock manager.
    BOOL HasDockedBars() const;
    void ArrangeBars(BOOL bNotify);
    // This child is the MDI frame's active child, and activated last.
    BOOL IsInPlaceFront();
    static COleClientItem* InPlaceActiveItem(CView* view);

    // The window rectangle whose client area covers the MDI client's.
    CRect RectCoveringClient() const;
    BOOL GroupsOn() const;
    BOOL TabsOn() const;
    void RefreshTab();

    CDARAFrameImpl m_Impl;
    CDARADialogLook m_captionLook;
    CDARAMDIFrameWnd* m_pMDIFrame = nullptr;
    CDARADockManager m_dockManager;
    BOOL m_bWasMaximized = FALSE;
    BOOL m_bIsMinimized = FALSE;
    CRect m_rectOriginal;
    BOOL m_bActive = FALSE;
    CDARADockingControlBar* m_pHostedBar = nullptr;
    static BOOL s_bInMDIActivate;
};
