// The ribbon's popups: a library popup menu whose bar shows a ribbon panel
// instead of menu items. The panel is a copy of a collapsed panel, copies of
// a button's sub-items stacked as a menu, a gallery's icons, or a row of
// element copies (the quick access toolbar's overflow, the floaty). A click
// on a command runs it and closes the popup, as do Escape and a click
// elsewhere; the keys move through the panel's elements.
#pragma once

#include "officeui/controls/DARAScrollBar.h"
#include "officeui/ribbon/DARARibbonPanel.h"
#include "officeui/toolbars/DARAPopupMenu.h"

#include <memory>

class CDARARibbonPanelMenu;

class CDARARibbonPanelMenuBar : public CDARAPopupMenuBar {
    DECLARE_DYNAMIC(CDARARibbonPanelMenuBar)
public:
    CDARARibbonPanelMenuBar();
    ~CDARARibbonPanelMenuBar() override;

    // Makes the copy of the panel the bar shows.
    void SetPanel(CDARARibbonPanel& source);
    // Copies of the elements, compact, in rows (the floaty, the overflow
    // of the quick access toolbar).
    void SetElements(const CDARARibbonElementArray& arElements);
    // Copies of the elements for the ribbon bar, compact (an element that is
    // always large stays large outside a floaty).
    void AddButtons(CDARARibbonBar* pRibbonBar, const CDARARibbonElementArray& arElements, BOOL bFloatyMode);
    // A copy of a minimised ribbon's category, shown at a fixed size; the
    // bar owns the copy.
    void SetCategory(CDARARibbonCategory& category, CSize size);
    CDARARibbonCategory* GetCategory() const { return m_pCategory; }
    CDARARibbonPanel* GetPanel() const { return m_pPanel.get(); }
    // The size the bar needs (the popup adds its border).
    CSize CalcSize(BOOL bVertDock) override;
    CSize CalcSize() { return CalcSize(TRUE); }
    // A panel's size, laid out at one of its width stages in the room the
    // popup gives it.
    CSize CalcPanelSize(CDC* pDC);
    void AdjustLocations() override;
    void DoPaint(CDC* pDC) override;
    int GetRowHeight() const override;
    BOOL OnKey(UINT nChar) override;
    // Tab moves between the elements, also from an edit box of the panel;
    // a press elsewhere ends the editing in a ribbon edit box.
    BOOL PreTranslateMessage(MSG* pMsg) override;
    // A button of the copy was clicked: runs its command and closes.
    virtual void OnClickButton(CDARARibbonButton* pButton, CPoint point);
    // The size an items menu is given instead of its own (0: its own).
    void SetPreferredSize(CSize size);
    CDARARibbonBar* GetRibbonBar() const;
    CDARARibbonPanelMenu* GetPopup() const;
    // The element whose popup shows the bar; null when none or not shown.
    CDARABaseRibbonElement* GetParentRibbonElement() const;
    // The copy of a source element, null when there is none.
    CDARABaseRibbonElement* FindByOrigin(CDARABaseRibbonElement* pOriginal) const;
    // The element of the category or panel shown whose menu is open, the
    // one with the keyboard mark, and the one under a point (client). The
    // bar's elements are the category's or panel's, not toolbar buttons:
    // this hit test stands in for the toolbar's on this class.
    CDARARibbonButton* GetDroppedDown() const;
    CDARABaseRibbonElement* GetFocused() const;
    CDARABaseRibbonElement* HitTest(CPoint point, BOOL bCheckPanelCaption = FALSE) const;
    // The index of the element under a point (client) in the category or the
    // panel shown; -1 over none.
    int HitTestIndex(CPoint point) const;
    // Takes down the tooltip the bar shows: the pointer has gone to another
    // element, whose own text the next tip shows.
    void PopTooltip();
    // The highlight moved to the element (null: to none): a menu opens
    // after the menu delay, an open one closes after it unless the pointer
    // comes back first.
    virtual void OnChangeHighlighted(CDARABaseRibbonElement* pHot);
    // The popup's frame is painted: the category or panel shown draws what
    // it has of its own over it (the application menu's panel its button).
    virtual void OnDrawMenuBorder(CDC* pDC);
    void CloseDelayedSubMenu() override;
    void RestoreDelayedSubMenu() override;
    // The bar shows ribbon elements (the popup-menu machinery asks).
    BOOL IsRibbonPanel() const override { return TRUE; }
    // A panel shown as on the ribbon: not a list of items, not the
    // application menu.
    BOOL IsRibbonPanelInRegularMode() const override;
    // The panel's pointer-over state changed: the popup hears of it.
    void NotifyHighlight(BOOL bHighlight);
    // The scroll bar beside a gallery's icons.
    CScrollBar& GetPaletteScrollBar() { return m_wndScrollBar; }
    BOOL IsAutoRepeating() const { return m_bAutoRepeat; }
    // The tooltip's text for the element under a point of the bar (empty
    // when there is none or the ribbon shows no tooltips).
    CString GetTipTextAt(CPoint point, CDARABaseRibbonElement** ppElement = nullptr) const;

    // Timers: a delayed menu opens, a delayed menu closes, auto-repeat.
    static constexpr UINT_PTR kShowMenuTimer = 1;
    static constexpr UINT_PTR kCloseMenuTimer = 2;
    static constexpr UINT_PTR kAutoRepeatTimer = 3;
    // The pointer rested on another element: a screen reader hears of it.
    static constexpr UINT_PTR kAccessibilityTimer = 20;

    // Fills the accessibility record for the element at a packed screen point.
    BOOL OnSetAccData(long lVal) override;
    // The element index last announced to accessibility (-1 for none).
    int m_nAccIndex = -1;
    // Raises the focus event for the element under the pointer, if any.
    void AnnounceElementUnderCursor();

    // The items' command state from the frame; then, on an idle update,
    // the key tips the popup was opened to show.
    void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;

    // The last CalcSize cut an items menu to its preferred height.
    BOOL m_bCutToPreferredHeight = FALSE;

    // A press (screen point) on the tab of the category shown, soon after
    // the press that dropped it down: the popup closes and the ribbon bar
    // gets the double click. FALSE for any other press.
    BOOL PassDoubleClickToTab(CPoint ptScreen);
    // Time of the press that dropped a minimised ribbon's category down.
    LONG m_lOpenedAt = 0;
protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnDestroy();
    void OnSize(UINT nType, int cx, int cy);
    // "VUZU_UPDATETOOLTIPS": with the popup menus' type (0x200) the tooltip
    // control is made again.
    LRESULT OnUpdateToolTips(WPARAM wParam, LPARAM lParam);
    void OnTimer(UINT_PTR nIDEvent);
    void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
    BOOL OnEraseBkgnd(CDC*) { return TRUE; }
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    void OnLButtonDblClk(UINT nFlags, CPoint point);
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnCaptureChanged(CWnd* pWnd);
    void OnContextMenu(CWnd* pWnd, CPoint point);
    LRESULT OnMouseLeave(WPARAM, LPARAM);
    DECLARE_MESSAGE_MAP()

    // Keys in a minimised ribbon's category: arrows and Tab move the
    // focus mark over its elements, Enter and Space run the marked one.
    BOOL OnCategoryKey(UINT nChar);
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    // The bar's tooltip control, of the popup menus' type, with one tool
    // over the client area; a floaty of its own has none.
    void CreateTipControl();
    // The one tool takes the client area again.
    void UpdateTipTool();
    // A floaty's bar that is not the quick access toolbar's list.
    BOOL IsPlainFloaty() const;
    // The popup that holds the bar takes the keys again.
    void ActivateOwnPopup();
    void StopAutoRepeat();
    // The cursor in client coordinates.
    CPoint CursorPoint() const;
    // A move outside the bar over the popup this one was opened from goes
    // to that popup's bar, which holds the delayed close.
    BOOL ForwardMoveToParent(CPoint point);
    // The press falls on the popup's resize grip: the popup tracks it.
    BOOL TrackResizeAt(CPoint point);

    // ---- the bar's state ----
protected:
    // The copy of the panel shown, or of the category shown (a minimised
    // ribbon's); the bar owns either.
    std::unique_ptr<CDARARibbonPanel> m_pPanel;
    CDARARibbonCategory* m_pCategory = nullptr;
public:
    // The system was asked to tell the bar when the pointer leaves it (a
    // popup that does not hold the mouse, the floaty, learns it no other way).
    BOOL m_bTracked = FALSE;
protected:
    // The panel on the ribbon a collapsed panel's popup stands for.
    CDARARibbonPanel* m_pPanelOrigin = nullptr;
public:
    CDARARibbonBar* m_pRibbonBar = nullptr;
    // The panel was filled with copies of a list of elements.
    BOOL m_bIsMenuFromElements = FALSE;
    // A button's sub-items, stacked as a menu.
    BOOL m_bIsItemsMenu = FALSE;
    // Every item is a plain menu item (image column, text on the right).
    BOOL m_bDefaultMenuLook = FALSE;
    CSize m_sizePreferred = CSize(0, 0);
protected:
    CDARABaseRibbonElement* m_pDelayedCloseButton = nullptr;
    CDARABaseRibbonElement* m_pDelayedButton = nullptr;
    CDARABaseRibbonElement* m_pPressed = nullptr;
    CDARAScrollBar m_wndScrollBar;
    CSize m_sizeCategory = CSize(0, 0);
public:
    // The quick access toolbar's overflow list: handed to the panel.
    BOOL m_bIsQATPopup = FALSE;
    BOOL m_bHasContextMenu = TRUE;
    // The bar belongs to a floaty (CDARARibbonFloaty).
    BOOL m_bIsFloaty = FALSE;
    // The popup opened while the ribbon showed key tips.
    BOOL m_bKeyTipsShown = FALSE;
    // Show the key tips of the panel or category at the next idle update.
    BOOL m_bShowKeyTipsPending = FALSE;
protected:
    BOOL m_bAutoRepeat = FALSE;
    CRect m_rectAutoRepeat;
public:
    // Where the pointer was when the popup opened; (-1, -1) once it has moved 10 pixels.
    CPoint m_ptStartCursor{-1, -1};
    // A floaty with three or more width stages takes its second (two rows)
    // unless this asks for the first.
    BOOL m_bUseSecondWidth = FALSE;
};

class CDARARibbonPanelMenu : public CDARAPopupMenu {
    DECLARE_DYNAMIC(CDARARibbonPanelMenu)
public:
    // A copy of a collapsed panel.
    explicit CDARARibbonPanelMenu(CDARARibbonPanel& panel);
    // Copies of elements for the ribbon bar: a button's sub-items, the
    // overflow of the quick access toolbar, a floaty.
    CDARARibbonPanelMenu(CDARARibbonBar* pRibbonBar, const CDARARibbonElementArray& arElements,
                         BOOL bFloatyMode = FALSE);
    // A minimised ribbon's category, at the given size.
    CDARARibbonPanelMenu(CDARARibbonCategory& category, CSize size);
    // A gallery's popup: its menu items and its icons under their captions.
    explicit CDARARibbonPanelMenu(CDARARibbonPaletteButton* pPalette);
    CDARARibbonPanelMenu();
    ~CDARARibbonPanelMenu() override;

    CDARAPopupMenuBar* GetMenuBar() override { return &m_wndRibbonBar; }
    CDARARibbonPanelMenuBar* GetRibbonMenuBar() { return &m_wndRibbonBar; }

    // A command ran in a popup opened from this one, or this is the
    // application menu: the popup closes with its child.
    virtual BOOL IsAlwaysClose() const;
    BOOL IsCloseWithChild() const override { return IsAlwaysClose(); }
    // Whether a click that closes the popup goes on to the window under it
    // (a floaty's does).
    virtual BOOL AllowsClickThrough() const { return FALSE; }
    BOOL CanPassClick() const override { return AllowsClickThrough(); }
    // The rows above the first one shown / below the last one shown.
    virtual BOOL IsScrollUpAvailable();
    virtual BOOL IsScrollDnAvailable();
    BOOL CanScrollUp() override { return IsScrollUpAvailable(); }
    BOOL CanScrollDown() override { return IsScrollDnAvailable(); }
    // The frame, then whatever the panel draws over it.
    void DrawMenu(CDC* pDC) override;
    // An items menu keeps the popup menu's border; other popups ask the look.
    int GetBorderSize() const override;
    // The panel's pointer-over state changed (nothing by default).
    virtual void OnChangePanelHighlight(BOOL /*bHighlight*/) {}

    // Whether a command clicked in the popup closes it and whether the
    // popup holds the mouse while open (a floaty does neither).
    virtual BOOL ClosesOnCommand() const { return TRUE; }
    virtual BOOL CapturesMouse() const { return TRUE; }
    // A command of the popup was clicked.
    virtual void OnCommandClicked() {}

    // Opens at a screen point for the element that stands for it (may be
    // null); FALSE when the windows cannot be made, and the caller then
    // still owns the object.
    BOOL Create(CWnd* pOwner, CPoint ptScreen, CDARABaseRibbonElement* pParentElement);
    // Opened by a toolbar menu button (a gallery as its drop-down) for the
    // element set with SetParentRibbonElement. The popup shows elements, so
    // a menu handle is dropped; a popup that fails is gone, as the toolbar
    // expects of any popup.
    BOOL Create(CWnd* pWndParent, int x, int y, HMENU hMenu, BOOL bLocked = FALSE, BOOL bOwnMessage = FALSE) override;
    // Opens a row of copies of the elements (the commands that did not fit
    // on the quick access toolbar) below the button that asked for them.
    static CDARARibbonPanelMenu* ShowElements(CWnd* pOwner, CPoint ptScreen, const CDARARibbonElementArray& arElements,
                                              CDARARibbonButton* pButton);
    void CloseMenu();
    BOOL DestroyWindow() override;
    // The ribbon popup that is open now (the innermost), null when none.
    static CDARARibbonPanelMenu* GetActive() { return s_pActive; }

    // The bar of the ribbon popup this one was opened from, null when none.
    CDARARibbonPanelMenuBar* GetParentRibbonMenuBar() const;
    BOOL InitMenuBar() override;
    // An items menu held to a height its items overflow scrolls.
    void RecalcLayout(BOOL bNotify = TRUE) override;

    // The user resizes the popup or has resized it: its panel keeps the size.
    BOOL IsSizeLocked() const { return m_bResizeTracking || m_bWasResized; }

    // A command ran in a popup opened from this one: this one goes too.
    BOOL m_bForceClose = FALSE;

protected:
    void PostNcDestroy() override;
    void OnDestroy();
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
    // The application menu's panel also takes a press on the popup itself.
    void OnLButtonDown(UINT nFlags, CPoint point);
    DECLARE_MESSAGE_MAP()

    CDARARibbonPanelMenuBar m_wndRibbonBar;
    CDARARibbonPanelMenu* m_pPrevActive = nullptr;
    // Set once the windows exist: from then on the popup deletes itself.
    BOOL m_bAutoDelete = FALSE;
    // The keyboard was in the popup when its window began to go.
    BOOL m_bHadKeyboard = FALSE;
    static CDARARibbonPanelMenu* s_pActive;
    DWORD m_dwExtraExStyle = 0;
};

// The popup of a button that carries a Windows menu: an ordinary library
// popup menu that tells the button when it closes.
class CDARARibbonItemMenuPopup : public CDARAPopupMenu {
public:
    // The popup tells the button when it goes (the popup menu's own link).
    explicit CDARARibbonItemMenuPopup(CDARABaseRibbonElement* pElement) { m_pParentRibbonElement = pElement; }
};
