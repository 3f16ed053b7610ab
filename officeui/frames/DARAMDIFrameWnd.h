// The library's multiple-document main frame: docked bars through its dock
// manager, the MDI client subclassed to show MDI tabs or tab groups, the
// window list for the Window menu, panes shown as tabbed documents and the
// saved tab layout.
#pragma once

#include "officeui/controls/DARADialogLook.h"
#include "officeui/docking/DARADockManager.h"
#include "officeui/frames/DARADockingFrameOps.h"
#include "officeui/frames/DARAFrameImpl.h"
#include "officeui/frames/DARAMainClientAreaWnd.h"

#include <vector>

class CDARABaseControlBar;
class CDARADockingControlBar;
class CDARAMDIChildWnd;
class CDARARibbonBar;
class CDARAToolbarButton;
class CDARAToolbarMenuButton;
class COleClientItem;

// One entry of the window list that the Window menu shows.
struct CDARAWindowListItem {
    UINT m_nID = 0;
    CString m_strText;
    BOOL m_bChecked = FALSE;
    BOOL m_bSeparator = FALSE;
};

class CDARAMDIFrameWnd : public CDARAMainFrameOps<CMDIFrameWnd> {
    DECLARE_DYNCREATE(CDARAMDIFrameWnd)
public:
    CDARAMDIFrameWnd() : m_Impl(this), m_captionLook(*this)
    {
        // The caption is the visual manager's whenever it draws captions.
        m_captionLook.m_bVisualManagerStyle = TRUE;
        m_captionLook.m_bVisualManagerNCArea = TRUE;
        m_Impl.m_pCaptionLook = &m_captionLook;
    }
    CDARADialogLook& GetCaptionLook() { return m_captionLook; }
    // Switches between the system caption and the visual manager's.
    void UpdateFrameRegion() { m_Impl.UpdateFrameRegion(); }
    virtual CDARARibbonBar* GetRibbonBar() const { return m_pRibbonBar; }
    CDARARibbonBar* m_pRibbonBar = nullptr;

    CDARADockManager* GetDockManager() { return DARABindDockManager(m_dockManager, this); }
    CDARAFrameImpl& GetFrameImpl() { return m_Impl; }
    CDARAMainClientAreaWnd& GetClientArea() { return m_wndClientArea; }
    BOOL IsClosing() const { return m_bClosing; }
    // Set, tab windows of the client area never turn the client's
    // redrawing off while they switch their windows.
    BOOL m_bNoRedrawLock = FALSE;

    // The tab modes, switched by the application.
    void EnableMDITabs(BOOL bEnable = TRUE, const CDARAMDITabParams& params = CDARAMDITabParams());
    void EnableMDITabbedGroups(BOOL bEnable = TRUE, const CDARAMDITabParams& params = CDARAMDITabParams());
    BOOL AreMDITabs() const { return m_wndClientArea.IsSingleTabMode(); }
    BOOL IsMDITabbedGroup() const { return m_wndClientArea.IsGroupMode(); }
    // Whether panes dropped on the view (docking's centre marker) become
    // tabbed documents; off until the application turns it on.
    virtual BOOL AreTabbedDocumentsOn() const { return m_bTabbedDocuments; }
    void SetTabbedDocumentsOn(BOOL bOn = TRUE) { m_bTabbedDocuments = bOn; }

    // The registered message sent after a tab moved to another group
    // ("VUZU_ON_MOVETOTABGROUP"; wParam the old group, lParam the new one).
    static UINT GetMoveToTabGroupMessage();

    BOOL PreCreateWindow(CREATESTRUCTW& cs) override;
    // The docked bars first; the MDI client (and its tabs) take what they leave.
    void RecalcLayout(BOOL bNotify = TRUE) override;
    BOOL NegotiateBorderSpace(UINT nBorderCmd, LPRECT lpRectBorder) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    // A command nothing else takes may be an item of the bars list.
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override
    {
        return CMDIFrameWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo) ||
               m_dockManager.ProcessBarsMenuCommand(nID, nCode, pExtra, pHandlerInfo);
    }
    HMENU GetWindowMenuPopup(HMENU hMenuBar) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL LoadFrame(UINT nIDResource, DWORD dwDefaultStyle = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                   CWnd* pParentWnd = nullptr, CCreateContext* pContext = nullptr) override;
    void OnSetPreviewMode(BOOL bPreview, CPrintPreviewState* pState) override;

    virtual void AdjustDockingLayout(HDWP hdwp = nullptr);
    virtual void AdjustClientArea();
    virtual BOOL ShowControlBars(BOOL bShow);
    virtual BOOL OnCloseDockingBar(CDARADockingControlBar* /*pBar*/) { return TRUE; }
    virtual BOOL OnCloseMiniFrame(CDARAMiniFrameWnd* /*pWnd*/) { return TRUE; }
    // The MDI client paints its own background unless this answers TRUE.
    virtual BOOL OnEraseMDIClientBackground(CDC* /*pDC*/) { return FALSE; }
    // Told after the MDI client moved.
    virtual void OnSizeMDIClient(const CRect& /*rectOld*/, const CRect& /*rectNew*/) {}
    // The child's menu is to be shown; TRUE when the frame took it over.
    virtual BOOL OnSetMenu(HMENU hMenu);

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
    // The entries the Window menu adds after its own: a separator, one per
    // child (the active one checked) and the windows-dialog item.
    void GetWindowListItems(HMENU hWindowMenu, std::vector<CDARAWindowListItem>& items);
    // The Window menu's popup gets those entries as its last items.
    void AppendWindowList(CDARAPopupMenu& popup);

    // The MDI tab's context menu at a screen point, offering the
    // permitted items (the client area's permission flags): with the
    // tabbed-document item allowed, a checked item that turns the active
    // tabbed document back into a docking pane. TRUE when one was shown.
    virtual BOOL OnShowMDITabContextMenu(CPoint point, DWORD dwAllowedItems, BOOL bTabDrop);

    // Docking panes as tabbed documents.
    virtual CDARAMDIChildWnd* ControlBarToTabbedDocument(CDARADockingControlBar* pBar);
    virtual BOOL TabbedDocumentToControlBar(CDARAMDIChildWnd* pChild);

    // The saved tab layout, under "%sMDIClientArea-%d" with the MDI state id.
    virtual BOOL LoadMDIState(LPCTSTR lpszProfile);
    virtual BOOL SaveMDIState(LPCTSTR lpszProfile);
    // A saved tab's document, opened for the first time; the application
    // replaces this to reopen its documents its own way (null: opened by
    // CreateDocumentWindow).
    virtual CDARAMDIChildWnd* OnMDITabHook(LPCTSTR /*lpszDocument*/, CObject* /*pObj*/) { return nullptr; }
    // A window for the document: a new window of an open document when it
    // is already shown on a tab, else the document opened by name.
    virtual CDARAMDIChildWnd* CreateDocumentWindow(LPCTSTR lpszDocument, CObject* pObj);

    // Docking, through the frame's dock manager. A main ribbon bar or a
    // ribbon status bar added becomes the frame's own.
    BOOL AddControlBar(CDARABaseControlBar* pBar, BOOL bTail = TRUE);
    CDARADockManager& DockingManager() override { return *GetDockManager(); }
    CDARAFrameImpl& MainFrameImpl() override { return m_Impl; }

    // The MDI child showing print preview; WM_CLOSE closes it first.
    CFrameWnd* m_pPrintPreviewFrame = nullptr;
    // A windows-dialog item after the window list (0: none).
    UINT m_uiWindowsDlgMenuId = 0;
    CString m_strWindowsDlgMenuText;
    BOOL m_bShowWindowsDlgAlways = FALSE;
    BOOL m_bTabbedDocuments = FALSE;
    int m_nMDIStateId = 0;
    // Off before the frame is created, MFC's MDI client window is left as it
    // is: no MDI tabs or tab groups.
    BOOL m_bSubclassMDIClient = TRUE;

protected:
    BOOL OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext) override;
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnDestroy();
    void OnClose();
    void OnSize(UINT nType, int cx, int cy);
    void OnGetMinMaxInfo(MINMAXINFO* pMMI);
    void OnExitSizeMove();
    void OnWindowNew();
    BOOL OnViewBar(UINT nID);
    void OnUpdateViewBar(CCmdUI* pCmdUI);
    DECLARE_MESSAGE_MAP()

    // A right click on a tab: its child becomes active and the tab menu is
    // offered. FALSE when the window is not one of the tab windows.
    BOOL OnTabContextMenu(HWND hwnd, CPoint ptScreen);
    // A right click on the MDI client: a tab's menu, or over the client's
    // background (with tabs shown) the bars menu. FALSE elsewhere.
    BOOL OnClientContextMenu(HWND hwnd, CPoint ptScreen);
    // Children of the tab modes have no caption of their own.
    void SetTabbedLook(BOOL bTabbed);

    CDARAMainClientAreaWnd m_wndClientArea;
    HMENU m_hmenuWindow = nullptr;
    CDARAFrameImpl m_Impl;
    CDARADialogLook m_captionLook;
    CDARADockManager m_dockManager;
    BOOL m_bClosing = FALSE;
};
