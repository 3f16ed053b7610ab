// What the library's frame windows share: the process-wide frame list,
// the frame's saved placement, user-defined and torn-off toolbars and the
// full-screen state. Each frame embeds one and forwards the messages that
// concern it.
#pragma once

#include "classlib/Afx.h"

#include <functional>

class CDARADialogLook;
class CDARADockManager;
class CDARAMiniFrameWnd;
class CDARAFrameImpl;
class CDARAPopupMenu;
class COleClientItem;

// The frame's dock manager, bound to the frame on first use.
CDARADockManager* DARABindDockManager(CDARADockManager& manager, CFrameWnd* pFrame);

// The popup-menu hooks of whichever library frame a popup belongs to (SDI,
// MDI or an OLE in-place frame; the classes share no base for them).
// The frame's ShowPopupMenu (FALSE: the popup must not open); TRUE for
// any other window.
BOOL DARAFrameShowPopupMenu(CWnd* pFrame, CWnd* pPopup);
// The frame's OnClosePopupMenu; FALSE when pFrame is no library frame.
BOOL DARAFrameClosePopupMenu(CWnd* pFrame, CWnd* pPopup);
// The frame's OnShowCustomizePane, filling a toolbar-buttons menu of a
// toolbar loaded from uiToolbarID; no call for any other window.
void DARAFrameShowCustomizePane(CWnd* pFrame, CDARAPopupMenu* pPopup, UINT uiToolbarID);
// The frame's OnCloseMiniFrame (whether the floating frame may close);
// TRUE for any other window.
BOOL DARAFrameCloseMiniFrame(CWnd* pFrame, CDARAMiniFrameWnd* pMiniFrame);
// The frame's OnCloseDockingBar (whether the pane may close by its close
// button); TRUE for any other window.
class CDARADockingControlBar;
BOOL DARAFrameCloseDockingBar(CWnd* pFrame, CDARADockingControlBar* pBar);
class CDARAMenuBar;
class CDARAToolBar;
class CDARAToolbarButton;
class CDARAToolbarMenuButton;
class CDARARibbonBar;
class CDARARibbonStatusBar;

// The registered messages the frames answer for the toolbar code and post to
// themselves, each registered by name once per process.
struct CDARAFrameMessages {
    CDARAFrameMessages();
    UINT m_uiCreateToolbar;        // "VIVOVADODE_CREATE": lParam the name; answers the new toolbar
    UINT m_uiDeleteToolbar;        // "VIVOVADODE_DELETE": lParam the toolbar; answers non-zero when deleted
    UINT m_uiPostSetPreviewFrame;  // "VUZU_POSTSETPREVIEWFRAME": wParam 1 entering print preview
    UINT m_uiAfterUpdateCaption;   // "VUZU_ONAFTERUPDATECAPTION": the caption buttons were laid out
};

const CDARAFrameMessages& DARAFrameMessages();

// Full-screen mode: the frame covers m_rectFullScreen and keeps its normal
// rectangle to go back to.
class CDARAFullScreenImpl {
public:
    explicit CDARAFullScreenImpl(CDARAFrameImpl* pImpl) : m_pImpl(pImpl) {}
    virtual ~CDARAFullScreenImpl() = default;
    CDARAFullScreenImpl(const CDARAFullScreenImpl&) = delete;
    CDARAFullScreenImpl& operator=(const CDARAFullScreenImpl&) = delete;

    BOOL IsFullScreen() const { return m_bFullScreen; }
    // Leaves full-screen mode: the frame goes back to its saved rectangle.
    void RestoreState(CFrameWnd* pFrame);
    // While full screen is on, the frame may grow to the full-screen size.
    BOOL GetMinMaxInfo(MINMAXINFO* pMMI) const;

    CRect m_rectFullScreen;
    CDARAToolBar* m_pwndFullScreenBar = nullptr;
    BOOL m_bFullScreen = FALSE;
    BOOL m_bShowMenu = TRUE;
    CRect m_rectFramePrev;
    CDARAFrameImpl* m_pImpl;
    int m_uiFullScreenID = -1;
    CString m_strRegSection;
};

class CDARAFrameImpl {
public:
    explicit CDARAFrameImpl(CFrameWnd* pFrame);
    virtual ~CDARAFrameImpl();
    CDARAFrameImpl(const CDARAFrameImpl&) = delete;
    CDARAFrameImpl& operator=(const CDARAFrameImpl&) = delete;

    // Every frame window of the library whose window exists, once each.
    static CList<CFrameWnd*, CFrameWnd*>& GetFrameList();
    static void AddFrame(CFrameWnd* pFrame);
    static void RemoveFrame(CFrameWnd* pFrame);

    // The library's main frame, used to line up the rebar background.
    static CFrameWnd* GetMainFrame() { return s_pMainFrame; }
    static void SetMainFrame(CFrameWnd* pFrame) { s_pMainFrame = pFrame; }

    // The frame's window was made (it joins the frame list) or is going.
    void OnCreateFrame(const CREATESTRUCT& cs);
    void OnDestroyFrame();
    // A main frame's window is going: its accelerator table is freed, the
    // dock manager lays nothing out any more, and its child windows (but
    // hwndKeep) are destroyed before it leaves the frame list.
    void DestroyMainFrame(CDARADockManager& manager, HWND hwndKeep = nullptr);
    // A frame whose active view is the print preview lays out the preview's
    // own bars and gives the view what they leave; FALSE for any other view.
    static BOOL LayoutPrintPreview(CDARADockManager& manager, CFrameWnd* pFrame, CView* pView, BOOL bNotify);
    // The OLE item active in place in the active view (not a print
    // preview) of the frame's active frame, or null.
    static COleClientItem* GetInPlaceActiveItem(CFrameWnd* pFrame);
    // A layout takes the in-place UI-active state anew from the item
    // (whether the frame had a caption is noted when it becomes active);
    // the state before is returned for OnInPlaceStateChanged after the
    // layout: a captionless frame shows a caption while an item is active,
    // and the caption and region follow.
    BOOL TrackInPlaceItem(COleClientItem* pItem);
    void OnInPlaceStateChanged(BOOL bWasActive);
    // Context help with the toolbars' mouse hook installed while it runs
    // (a click on a button asks for the button's help); baseHelp runs the
    // frame's own context help. bInContextHelp is set meanwhile.
    static void RunContextHelp(CFrameWnd* pFrame, BOOL& bInContextHelp, const std::function<void()>& baseHelp);

    // Placement through the workspace state (nothing without one).
    void RestorePosition(CREATESTRUCT& cs);
    void StoreWindowPlacement();
    void OnCloseFrame();
    void OnLoadFrame();
    // The toolbars' global parameters under the workspace's path; FALSE
    // (nothing read) without a workspace.
    BOOL LoadToolbarParameters();
    // The maximised frame stays on its monitor's work area, clear of an
    // auto-hide taskbar, when it has no system border (its caption is
    // drawn by the look).
    void OnGetMinMaxInfo(MINMAXINFO* pMMI);

    // The menu bar being created takes over the frame's window menu: it
    // builds its buttons from it, and the frame shows no menu of its own.
    void SetMenuBar(CDARAMenuBar* pMenuBar);
    // After the base set the frame's window menu: while the menu bar or the
    // ribbon shows, the frame keeps no window menu (an item active in place
    // keeps the one given).
    void OnUpdateFrameMenu(HMENU hMenuAlt);
    // A bar added to the frame: a main ribbon bar becomes the frame's
    // ribbon bar, a ribbon status bar its ribbon status bar.
    void OnAddControlBar(CWnd* pBar);
    // The system's composition changed: a ribbon in the caption first,
    // then the caption's style and region.
    void OnDWMCompositionChanged();

    // User-defined toolbars take control ids from [nFirstID, nLastID].
    BOOL SetUserToolbarRange(int nFirstID, int nLastID);
    // The lowest id of the range no user toolbar has, or -1.
    int FindFreeToolbarId() const;
    BOOL IsUserDefinedToolbar(const CWnd* pToolBar) const;
    CDARAToolBar* CreateNewToolBar(LPCTSTR lpszName);
    BOOL DeleteToolBar(CDARAToolBar* pToolBar);
    const CObList& GetUserToolbars() const { return m_lstUserDefinedToolbars; }
    void AddTearOffToolbar(CDARAToolBar* pToolBar);
    void RemoveTearOffToolbar(CDARAToolBar* pToolBar);
    const CObList& GetTearOffToolbars() const { return m_lstTearOffToolbars; }
    BOOL IsPrintPreview() const;

    // Keys and clicks while a library popup menu is open, a toolbar control
    // has the focus or the frame is minimised.
    // The open popup menu whose chain has the keyboard, or null; the popup
    // menu code records it here when it opens and closes.
    static CWnd* GetActivePopupMenu();
    static void SetActivePopupMenu(CWnd* pPopup);
    // The frame popup menus and toolbars address instead of their own
    // top-level frame (an OLE in-place frame while it is active); null: none.
    static CFrameWnd* GetTopLevelFrameOverride() { return s_pTopLevelFrameOverride; }
    static void SetTopLevelFrameOverride(CFrameWnd* pFrame) { s_pTopLevelFrameOverride = pFrame; }
    // TRUE when the key is taken; *pbKeepTranslating is cleared when a
    // toolbar control has the focus (it must get even accelerator keys).
    BOOL ProcessKeyboard(int nKey, BOOL* pbKeepTranslating = nullptr);
    BOOL ProcessMouseMove(CPoint ptScreen);
    BOOL ProcessMouseWheel(WPARAM wParam, LPARAM lParam);
    // A click while a popup is open: a click outside it closes it (the click
    // goes on to its window). TRUE when the click is taken.
    BOOL ProcessMouseClick(UINT message, CPoint ptScreen, HWND hwndTarget);
    // The system menu at a right click on a caption the look draws.
    BOOL ShowCaptionSystemMenu(CPoint ptScreen);
    // A press on the mini toolbar beside a context menu: the menu closes and
    // the mini toolbar stays as the open popup (TRUE when so).
    BOOL TakeClickToMiniToolbar(CPoint ptScreen);
    // The menu of the open chain whose mini toolbar lies under the point.
    static CDARAPopupMenu* PopupWithMiniToolbarAt(CPoint ptScreen);
    // A press on a control a toolbar button hosts, passed to the toolbar so
    // that the button can be dragged (TRUE when passed).
    static BOOL PassClickToHostingToolbar(CPoint ptScreen, HWND hwndTarget);
    // The application became active or inactive.
    void OnActivateApp(BOOL bActive);
    // A command reaches the frame: an accelerator's is counted as used and
    // escapes an open popup instead of running; a user tool runs. TRUE:
    // the command was taken here.
    BOOL OnFrameCommand(WPARAM wParam);
    // The frame was deactivated: unless the toolbars are customized, the
    // menu bar drops the button highlighted for an open popup, and a ribbon
    // ends its keyboard navigation (the focus stays where it went).
    void DeactivateMenu();
    // Escape: leaves full-screen mode, cancels a drag under smart docking
    // and a slider's drag (TRUE: the key is taken).
    BOOL OnEscapeKey();
    // What the frames share around their base's work: the resource id and
    // toolbar parameters before LoadFrame and the saved state after it; the
    // dock manager's print-preview mode around the base's (whose record of
    // bars is kept as it was); the full-screen and work-area limits around
    // the default WM_GETMINMAXINFO.
    BOOL LoadFrame(UINT nIDResource, const std::function<BOOL()>& baseLoad);
    void SetPreviewMode(BOOL bPreview, CPrintPreviewState* pState, const std::function<void()>& baseSet);
    void GetMinMaxInfo(MINMAXINFO* pMMI, const std::function<void()>& defaultProcessing);
    // The mouse messages the frames pre-translate: moves, the wheel and
    // clicks (client and non-client) while a popup is open. TRUE: taken.
    BOOL PreTranslateMouse(const MSG* pMsg);
    // A mnemonic typed with Alt (or sent as WM_MENUCHAR): the first visible
    // toolbar of this frame with a button for it runs the button's command.
    // In print preview only the preview's own toolbars are asked.
    BOOL OnMenuChar(UINT nChar);

    // The popup-menu code tells the frame when a popup opens and closes;
    // this is the one place that keeps the active popup. FALSE from
    // OnShowPopupMenu means the popup must not open: smart docking shows
    // its markers, or the control-bars list is asked for while the
    // toolbars are customized. A popup holding the control-bars entry
    // becomes the list of bars; opening moves the focus to the docked bar
    // the chain drops from (CDARAPopupMenu::s_bMenuTakesFocus).
    BOOL OnShowPopupMenu(CWnd* pPopup);
    // bAnnounce: the end of the menu is reported to accessibility clients
    // (the SDI and MDI frames; the in-place frames stay silent).
    void OnClosePopupMenu(CWnd* pPopup, BOOL bAnnounce = FALSE);
    // The start of a popup, reported to accessibility clients when that
    // support is on: the SDI and MDI frames' default show hook.
    static void AnnouncePopupMenuStart(CWnd* pPopup);
    // The frame's idle command update for the open popups (the active one
    // and the popups it was opened from).
    static void UpdateOpenPopupMenus();
    // A popup that has painted itself already (it is active again after its
    // sub-menu closed) is accepted without the frame's own show hook.
    static BOOL IsPopupMenuShown(CWnd* pPopup);
    // The popup lists a toolbar's buttons to show or hide: it was opened
    // from the add-or-remove item of a toolbar's customize button menu.
    static BOOL IsToolbarButtonsMenu(CDARAPopupMenu* pPopup);
    // The toolbar such a popup lists: the one its item chose among the
    // customize button's row, else the customize button's own toolbar (or
    // a floating toolbar's). Never one named by the text of an item.
    static CDARAToolBar* GetToolbarButtonsMenuToolbar(CDARAPopupMenu* pPopup);
    // Fills the popup with the toolbar's buttons (separators and the
    // customize button left out), what the frame's OnShowCustomizePane
    // adds, a separator and the reset item. The toolbar becomes the
    // customized toolbar.
    void BuildToolbarButtonsMenu(CDARAPopupMenu* pPopup, CDARAToolBar* pToolBar);
    // The frames' default: the buttons of the customized toolbar's original
    // set that it lacks now and does not reach through a drop-down toolbar
    // or a menu button, each in its original place.
    void OnShowCustomizePane(CDARAPopupMenu* pPopup);

    // The messages every frame class answers alike: the toolbar code's
    // registered messages (not in MDI children), WM_MENUCHAR and
    // WM_NCDESTROY. TRUE and the result when the message is answered here.
    BOOL HandleSharedMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
    // Activation of a frame whose caption the look (or a ribbon in the
    // caption) draws: the look records the state and repaints the
    // non-client area; a ribbon loses its key tips when the frame is
    // deactivated. TRUE when the look took it (the system must not paint
    // its own caption over it).
    BOOL OnNcActivate(BOOL bActive);
    // The frame's title or icon changed (after the default processing of
    // WM_SETTEXT or WM_SETICON, which paints the system's caption): a ribbon
    // in the caption is redrawn at once, and the look paints its caption
    // again.
    void RedrawCaptionMenuBar();
    // The base sets the frame's title (baseUpdate); a caption the look
    // draws is repainted when the text changed.
    static void UpdateTitleRepaintingCaption(CWnd& frame, const std::function<void()>& baseUpdate);
    // The frame's ribbon bar (its own pointer, else the frame's), or null.
    CDARARibbonBar* GetRibbonBar() const;
    // That ribbon bar while its window exists and shows, else null.
    CDARARibbonBar* GetShownRibbonBar() const;
    // A menu item's image drawn with the ribbon bar's element of its
    // command; FALSE without a ribbon bar or such an element.
    BOOL DrawMenuImage(CDC* pDC, const CDARAToolbarMenuButton* pMenuButton, const CRect& rectImage) const;
    // The ribbon bar of a library main frame (SDI or MDI), else null.
    static CDARARibbonBar* GetFrameRibbonBar(CWnd* pFrame);
    // A ribbon bar replaces the frame's caption: its window exists and shows
    // (or the frame does not show yet, or, with bOrFullScreen, the frame is
    // in full-screen mode).
    BOOL IsRibbonInCaption(BOOL bOrFullScreen = FALSE) const;
    // The look draws the frame's caption: it draws captions and no item is
    // active in place in the frame.
    BOOL IsOwnerDrawCaption() const;
    // The caption's border style, window region and buttons follow the look
    // (the system's caption, or one the look or a ribbon in the caption
    // draws).
    void UpdateFrameRegion();
    // The non-client messages of a frame whose caption the look or a ribbon
    // draws; FALSE (0 for the hit test) leaves the message to the default
    // processing.
    BOOL OnNcPaint();
    BOOL OnNcCalcSize(BOOL bCalcValidRects, NCCALCSIZE_PARAMS* lpncsp);
    UINT OnNcHitTest(CPoint ptScreen) const;
    // A new size tells the ribbon how much room it has and gives the window
    // its region again.
    void OnWindowPosChanged(const WINDOWPOS* lpwndpos);
    // WM_SIZE of a main frame: with a ribbon bar or the look's caption, the
    // window gets its region for its size again; the caption buttons are
    // laid out anew.
    void OnFrameSize();
    // The frame's window is going: the looks forget what they kept for it
    // (a later window may be given the same handle).
    void OnNcDestroyFrame();
    // F1 pressed on its own, not repeated.
    static BOOL IsHelpKey(const MSG* pMsg);
    // Shift+F1 pressed, not repeated: the frame's context-help mode.
    static BOOL IsContextHelpKey(const MSG* pMsg);
    // Alt or F10 released gives the menu bar the keyboard, and takes it
    // back when the bar has it; Shift+F1 enters context help. TRUE: taken.
    BOOL PreTranslateMenuKeys(const MSG* pMsg);
    // Whether the focus is on a control hosted by one of the toolbars.
    static BOOL IsToolbarControlFocused();

    // Tells the user that no more toolbars (or user tools) can be made; a
    // message box by default, replaced where no one can answer one.
    static void (*s_pfnNotifyUser)(CWnd* pOwner, LPCTSTR lpszText);
    // The class of the print preview's toolbars, the only ones that take
    // mnemonics while the frame shows a preview (null: none).
    static CRuntimeClass* s_pPrintPreviewToolBarClass;

    int m_nIDToolbarFirst = -1;
    int m_nIDToolbarLast = -1;
    CString m_strControlBarRegEntry;
    CDARAMenuBar* m_pMenuBar = nullptr;
    HMENU m_hDefaultMenu = nullptr;
    CFrameWnd* m_pFrame;
    CDARADockManager* m_pDockManager = nullptr;
    UINT m_nIDDefaultResource = 0;
    CDARAFullScreenImpl m_FullScreenMgr;
    CRuntimeClass* m_pCustomUserToolBarRTC;
    UINT m_uiControlbarsMenuEntryID = 0;
    BOOL m_bViewMenuShowsToolbarsOnly = FALSE;
    CDARARibbonBar* m_pRibbonBar = nullptr;
    CDARARibbonStatusBar* m_pRibbonStatusBar = nullptr;
    // The frame's caption, buttons and non-client painting when the look
    // draws them; null for a frame that keeps the system caption.
    CDARADialogLook* m_pCaptionLook = nullptr;
    CObList m_lstCaptionSysButtons;
    int m_nHotSysButton = 0;
    int m_nHitSysButton = 0;
    CRect m_rectRedraw;
    BOOL m_bIsWindowRgn = FALSE;
    BOOL m_bHasBorder = FALSE;
    BOOL m_bIsMDIChildFrame = FALSE;
    BOOL m_bIsOleInPlaceActive = FALSE;
    BOOL m_bHadCaption = TRUE;
    BOOL m_bInStyleChange = FALSE;

private:
    BOOL IsAccelerator(int nKey) const;

    static CFrameWnd* s_pMainFrame;
    static CFrameWnd* s_pTopLevelFrameOverride;
    CObList m_lstUserDefinedToolbars;
    CObList m_lstTearOffToolbars;
};
