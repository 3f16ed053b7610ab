// The frames of an OLE server edited in place: the in-place frames carry a
// frame implementation and a dock manager, and the container's frame is
// wrapped so that the server's bars dock in it.
#pragma once

#include "officeui/docking/DARADockManager.h"
#include "officeui/frames/DARADockingFrameOps.h"
#include "officeui/frames/DARAFrameImpl.h"

#include <classlib/OleDocument.h>

class CDARAOleCntrFrameWnd : public CDARADockingFrameOps<COleCntrFrameWnd> {
    DECLARE_DYNAMIC(CDARAOleCntrFrameWnd)
public:
    explicit CDARAOleCntrFrameWnd(COleIPFrameWnd* pInPlaceFrame = nullptr)
        : CDARADockingFrameOps<COleCntrFrameWnd>(pInPlaceFrame)
    {
    }
    ~CDARAOleCntrFrameWnd() override;

    CDARADockManager* GetDockManager() { return DARABindDockManager(m_dockManager, this); }
    CDARADockManager& DockingManager() override { return *GetDockManager(); }
    BOOL PreCreateWindow(CREATESTRUCTW& cs) override;
    void RecalcLayout(BOOL bNotify = TRUE) override;
    // Removing or docking a bar re-negotiates the container's border.
    void RemoveControlBarFromDockManager(CDARABaseControlBar* pBar, BOOL bDestroy = TRUE, BOOL bAdjustLayout = FALSE,
                                         BOOL bAutoHide = FALSE, CDARABaseControlBar* pBarReplacement = nullptr) override;
    void DockControlBar(CDARABaseControlBar* pBar, UINT nDockBarID = 0, LPCRECT lpRect = nullptr) override;
    virtual BOOL ShowControlBars(BOOL bShow);
    // The in-place frame's active document negotiates the border space the
    // docked bars take with the container's frame.
    virtual void AdjustDockingLayout(HDWP hdwp = nullptr);
    // What the docked bars take of the client area, as border widths.
    CRect GetBarBorderWidths(const CRect& border) override;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    CDARADockManager m_dockManager;
};

// What both in-place frames do, on either platform base.
template <class TBase>
class CDARAOleIPFrameImpl : public CDARADockingFrameOps<TBase> {
public:
    CDARAOleIPFrameImpl() : m_Impl(this) {}

    CDARAFrameImpl& GetFrameImpl() { return m_Impl; }
    CDARADockManager* GetDockManager() { return DARABindDockManager(m_dockManager, this); }
    CDARADockManager& DockingManager() override { return *GetDockManager(); }
    // Records the resource id and reads the toolbars' parameters first;
    // an in-place frame loads no saved state.
    BOOL LoadFrame(UINT nIDResource, DWORD dwDefaultStyle = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                   CWnd* pParentWnd = nullptr, CCreateContext* pContext = nullptr) override;
    // The bars hide while a print preview shows and come back after it.
    void OnSetPreviewMode(BOOL bPreview, CPrintPreviewState* pState) override;
    // Asked for help on nothing while in context help: context help again.
    void WinHelp(DWORD_PTR dwData, UINT nCmd = HELP_CONTEXT) override;
    // The container's frame wrapped for the library's bars; TRUE.
    BOOL OnCreateControlBars(CFrameWnd* pWndFrame, CFrameWnd* pWndDoc) override;
    BOOL PreCreateWindow(CREATESTRUCTW& cs) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    // Accelerators escape an open popup, user tools run, and nothing runs
    // while the toolbars are customized.
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    // A command nothing else takes may be an item of the bars list.
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override
    {
        return TBase::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo) ||
               m_dockManager.ProcessBarsMenuCommand(nID, nCode, pExtra, pHandlerInfo);
    }
    void RecalcLayout(BOOL bNotify = TRUE) override;
    virtual BOOL ShowControlBars(BOOL bShow);
    virtual void AdjustDockingLayout(HDWP hdwp = nullptr);
    // Popup menus opening and closing for this frame (the popup-menu code
    // calls these); FALSE from ShowPopupMenu keeps the popup closed.
    virtual BOOL ShowPopupMenu(CWnd* pPopup)
    {
        if (!m_Impl.OnShowPopupMenu(pPopup))
            return FALSE;
        return CDARAFrameImpl::IsPopupMenuShown(pPopup) || OnShowPopupMenu(pPopup);
    }
    virtual BOOL OnShowPopupMenu(CWnd* /*pPopup*/) { return TRUE; }
    virtual void OnClosePopupMenu(CWnd* pPopup) { m_Impl.OnClosePopupMenu(pPopup); }
    // The side strip of a popup menu with a logo is the frame's to draw.
    virtual void OnDrawMenuLogo(CDC* /*pDC*/, CWnd* /*pPopup*/, const CRect& /*rectLogo*/) {}
    // A menu torn off into a bar may be refused (the bar is then destroyed).
    virtual BOOL OnTearOffMenu(CWnd* /*pPopup*/, CWnd* /*pBar*/) { return TRUE; }
    // A menu item's image drawn by the frame (a ribbon's own image of the
    // command); FALSE leaves the item as it is.
    virtual BOOL OnDrawMenuImage(CDC* /*pDC*/, const CDARAToolbarMenuButton* /*pMenuButton*/, const CRect& /*rectImage*/)
    {
        return FALSE;
    }
    // A toolbar button's tooltip record (text, tool id) filled by the frame;
    // 0 (or -1) leaves the button without one.
    virtual INT_PTR OnButtonToolHitTest(CDARAToolbarButton* /*pButton*/, TOOLINFOW* /*pTI*/) { return 0; }
    virtual BOOL OnCloseMiniFrame(CDARAMiniFrameWnd* /*pWnd*/) { return TRUE; }
    // The toolbar-buttons menu of a toolbar loaded from uiToolbarID is being
    // filled: by default the buttons of its original set that it lacks.
    virtual BOOL OnShowCustomizePane(CDARAPopupMenu* pMenuPane, UINT /*uiToolbarID*/)
    {
        m_Impl.OnShowCustomizePane(pMenuPane);
        return TRUE;
    }
    virtual BOOL OnCloseDockingBar(CDARADockingControlBar* /*pBar*/) { return TRUE; }

    // The window that was the current top-level frame before this one.
    HWND m_hwndPrevTopLevel = nullptr;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnActivated(UINT nState);
    // Hands the top-level role back to the frame this one took it from.
    void RestorePreviousTopLevel();
    void ClosePopup();
    // The in-place frame places its own bars; the document one leaves them
    // to the container's wrapper.
    virtual BOOL ArrangesOwnBars() const { return TRUE; }

    CDARAFrameImpl m_Impl;
    CDARADockManager m_dockManager;
    BOOL m_bContextHelp = FALSE;
};

class CDARAOleIPFrameWnd : public CDARAOleIPFrameImpl<COleIPFrameWnd> {
    DECLARE_DYNCREATE(CDARAOleIPFrameWnd)
public:
    CDARAOleIPFrameWnd() { GetDockManager(); }

protected:
    // The view-bar commands show and hide the bars by their WS_VISIBLE style.
    BOOL OnViewBar(UINT nID) { return OnViewBarCmdMsg(nID, CN_COMMAND, nullptr); }
    void OnUpdateViewBar(CCmdUI* pCmdUI)
    {
        if (!OnViewBarCmdMsg(pCmdUI->m_nID, CN_UPDATE_COMMAND_UI, pCmdUI))
            pCmdUI->ContinueRouting();
    }
    DECLARE_MESSAGE_MAP()
};

class CDARAOleDocIPFrameWnd : public CDARAOleIPFrameImpl<COleDocIPFrameWnd> {
    DECLARE_DYNCREATE(CDARAOleDocIPFrameWnd)
public:
    CDARAOleDocIPFrameWnd() = default;

protected:
    BOOL ArrangesOwnBars() const override { return FALSE; }
    BOOL OnViewBar(UINT nID) { return OnViewBarCmdMsg(nID, CN_COMMAND, nullptr); }
    void OnUpdateViewBar(CCmdUI* pCmdUI)
    {
        if (!OnViewBarCmdMsg(pCmdUI->m_nID, CN_UPDATE_COMMAND_UI, pCmdUI))
            pCmdUI->ContinueRouting();
    }
    DECLARE_MESSAGE_MAP()
};
