// The library's frame windows, tab windows and panes. The frames code fills
// in their behaviour; the foundation needs their run-time classes and the
// queries the looks ask while drawing.
#pragma once

#include "officeui/controls/DARADialogLook.h"
#include "officeui/controls/DARATabWnd.h"
#include "officeui/controls/DARAWnd.h"
#include "officeui/docking/DARABaseControlBar.h"
#include "officeui/docking/DARADockManager.h"
#include "officeui/frames/DARADockingFrameOps.h"
#include "officeui/frames/DARAFrameImpl.h"
#include "officeui/frames/DARATasksPane.h"
#include "officeui/frames/DARAMDIFrameWnd.h"

class CDARARibbonBar;
class CDARAToolbarButton;
class CDARAToolbarMenuButton;
class COleClientItem;

class CDARAFrameWnd : public CDARAMainFrameOps<CFrameWnd> {
    DECLARE_DYNCREATE(CDARAFrameWnd)
public:
    CDARAFrameWnd() : m_Impl(this), m_captionLook(*this)
    {
        // The caption is the visual manager's whenever it draws captions.
        m_captionLook.m_bVisualManagerStyle = TRUE;
        m_captionLook.m_bVisualManagerNCArea = TRUE;
        m_Impl.m_pCaptionLook = &m_captionLook;
    }
    CDARAFrameImpl& GetFrameImpl() { return m_Impl; }
    // The caption, its buttons, hit testing and non-client painting when
    // the visual manager draws them (the same as the library's dialogs).
    CDARADialogLook& GetCaptionLook() { return m_captionLook; }
    // Switches between the system caption and the visual manager's: border
    // style, window region and caption buttons.
    void UpdateFrameRegion() { m_Impl.UpdateFrameRegion(); }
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

    // Docking, through the frame's dock manager. A main ribbon bar or a
    // ribbon status bar added becomes the frame's own.
    BOOL AddControlBar(CDARABaseControlBar* pBar, BOOL bTail = TRUE);
    CDARADockManager& DockingManager() override { return *GetDockManager(); }
    CDARAFrameImpl& MainFrameImpl() override { return m_Impl; }

    // The frame showing print preview for this one; WM_CLOSE closes the
    // preview instead of the frame while it is set.
    void SetPrintPreviewFrame(CFrameWnd* pFrame) { m_pPrintPreviewFrame = pFrame; }
    BOOL IsClosing() const { return m_bClosing; }

    BOOL PreTranslateMessage(MSG* pMsg) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    // A command nothing else takes may be an item of the bars list.
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override
    {
        return CFrameWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo) ||
               m_dockManager.ProcessBarsMenuCommand(nID, nCode, pExtra, pHandlerInfo);
    }
    // Records the resource id and reads the toolbars' parameters first; the
    // saved state is loaded once the frame exists.
    BOOL LoadFrame(UINT nIDResource, DWORD dwDefaultStyle = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                   CWnd* pParentWnd = nullptr, CCreateContext* pContext = nullptr) override;
    // The bars hide while a print preview shows and come back after it.
    void OnSetPreviewMode(BOOL bPreview, CPrintPreviewState* pState) override;
    // A caption the visual manager draws is repainted when the title changes.
    void OnUpdateFrameTitle(BOOL bAddToTitle) override;

    // Popup menus opening and closing for this frame (the popup-menu code
    // calls these); FALSE from ShowPopupMenu keeps the popup closed.
    virtual BOOL ShowPopupMenu(CWnd* pPopup);
    // The frame's own show hook, offered each popup once (FALSE refuses
    // it); by default it reports the popup to accessibility clients.
    virtual BOOL OnShowPopupMenu(CWnd* pPopup)
    {
        CDARAFrameImpl::AnnouncePopupMenuStart(pPopup);
        return TRUE;
    }
    // A popup menu with a logo strip lets the frame draw it; a menu torn
    // off into a bar may be refused (the bar is then destroyed).
    virtual void OnDrawMenuLogo(CDC* /*pDC*/, CWnd* /*pPopup*/, const CRect& /*rectLogo*/) {}
    virtual BOOL OnTearOffMenu(CWnd* /*pPopup*/, CWnd* /*pBar*/) { return TRUE; }
    // A menu item's image drawn by the frame: its ribbon bar's image of the
    // command; FALSE leaves the item as it is.
    virtual BOOL OnDrawMenuImage(CDC* pDC, const CDARAToolbarMenuButton* pMenuButton, const CRect& rectImage)
    {
        return m_Impl.DrawMenuImage(pDC, pMenuButton, rectImage);
    }
    // A toolbar button's tooltip record (text, tool id) filled by the frame;
    // 0 (or -1) leaves the button without one.
    virtual INT_PTR OnButtonToolHitTest(CDARAToolbarButton* /*pButton*/, TOOLINFOW* /*pTI*/) { return 0; }
    virtual void OnClosePopupMenu(CWnd* pPopup);
    // The toolbar-buttons menu of a toolbar loaded from uiToolbarID is being
    // filled: by default the buttons of its original set that it lacks.
    virtual BOOL OnShowCustomizePane(CDARAPopupMenu* pMenuPane, UINT /*uiToolbarID*/)
    {
        m_Impl.OnShowCustomizePane(pMenuPane);
        return TRUE;
    }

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
    BOOL m_bClosing = FALSE;
    CFrameWnd* m_pPrintPreviewFrame = nullptr;
};

// Status-bar panes as the look sees them.
constexpr UINT DARA_SBPS_DISABLED = 0x04000000;

struct CDARAStatusBarPaneInfo {
    UINT nStyle = 0;
    COLORREF clrText = (COLORREF)-1;
};
