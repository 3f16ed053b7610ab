// The bar of a menu: drops down from a menu-bar item, opens beside a menu
// item, drops down from a toolbar button or shows as a context menu. It lays
// its controls out as one column, places itself on the monitor without
// covering the control that opened it, scrolls when taller than the work
// area and hides rarely used commands behind an expand button.
#pragma once

#include "cmdbars/bars/CommandBar.h"

class CTKPControlPopup;
class CTKPToolBar;

// Popup flags (`m_dwPopupFlags`).
constexpr DWORD TKPPOPUP_LEFT = 0x1;   // open to the left of the point or rectangle
constexpr DWORD TKPPOPUP_BELOW = 0x2;  // open below the rectangle (else beside it)

// The site hears before a popup shows (it may fill the bar now) and after it
// closed; lParam the popup bar.
constexpr UINT TKPM_INITMENUPOPUP = 0x285B;
constexpr UINT TKPM_UNINITMENUPOPUP = 0x285D;

// Ids of the special controls of popups.
constexpr int TKP_ID_EXPAND_MENU = TKP_ID_EXPAND_MENU_BUTTON;
// Timers of the popup window.
constexpr UINT_PTR TKPTIMER_SCROLLDOWN = 5001;
constexpr UINT_PTR TKPTIMER_SCROLLUP = 5002;
constexpr UINT_PTR TKPTIMER_TEAROFF = 5003;
constexpr UINT_PTR TKPTIMER_EXPAND = 5004;

class CTKPPopupBar;

// A scroll button of a scrolling popup: its rectangle (empty while it is not
// shown), its running timer (0 when none), the popup it belongs to and its
// timer id (5001 at the bottom, 5002 at the top).
struct CTKPPopupScrollButton {
    CTKPPopupScrollButton(CTKPPopupBar* owner, UINT_PTR id) : bar(owner), timerId(id) {}
    CRect rect{0, 0, 0, 0};
    UINT_PTR runningTimer = 0;
    CTKPPopupBar* bar;
    UINT_PTR timerId;
};

class CTKPPopupBar : public CTKPCommandBar {
    DECLARE_SERIAL(CTKPPopupBar)
public:
    CTKPPopupBar();
    ~CTKPPopupBar() override;

    // A popup bar of the process's popup class in the collection; the caller
    // owns the reference.
    static CTKPPopupBar* CreatePopupBar(CTKPCommandBars* commandBars);
    // The class CreatePopupBar makes (null: CTKPPopupBar).
    static CRuntimeClass* s_pPopupBarClass;

    // Where a popup of the size goes on the work area: at the point, beside
    // or below the exclude rectangle as the flags say, moved and cut to stay
    // on the work area. The flags come back as the popup really opens;
    // clipped tells that the height was cut.
    static CRect CalcPopupRect(const CRect& workArea, CSize size, CPoint point, const CRect& exclude, DWORD& flags,
                               BOOL& clipped);

    CTKPCommandBar* GetParentCommandBar() const override;
    BOOL Popup(CTKPControlPopup* control, BOOL selectFirst) override;
    // Opens at a screen point, away from the rectangle when one is given.
    BOOL PopupAt(int x, int y, LPCRECT exclude = nullptr);
    BOOL IsVisible() const override { return m_hWnd && (GetStyle() & WS_VISIBLE); }
    BOOL SetTrackingMode(int mode, BOOL selectFirst = TRUE, BOOL fromKeyboard = FALSE) override;
    BOOL SetSelected(int index, BOOL keyboard = FALSE) override;
    int OnHookKeyDown(UINT key, LPARAM keyData) override;
    void OnRecalcLayout() override;
    void OnControlsChanged() override;
    CSize CalcDynamicLayout(int length, DWORD mode) override;
    void DrawCommandBar(CDC* dc) override;
    void Copy(CTKPCommandBar* source, BOOL recursive = FALSE) override;
    void DoPropExchange(CTKPPropExchange* px) override;
    // Destroys the window; the windows of controls (edit fields) are hidden
    // and given to the site first, so they outlive the popup's window.
    BOOL DestroyWindow() override;
    virtual void UpdateShortcuts();
    virtual void UpdateLocation();

    // Shows the rarely used controls.
    void ExpandBar();
    // The index (byPosition) or command id of the first visible default
    // item; -1 for none.
    int GetDefaultItem(BOOL byPosition) const;
    BOOL IsExpanded() const { return m_bExpanded; }
    BOOL HasHidden() const { return m_bHasHidden; }

    CTKPControlPopup* m_pControlPopup = nullptr;  // not owned; null for a context menu
    CPoint m_ptPopup{0, 0};
    CRect m_rcExclude{0, 0, 0, 0};
    DWORD m_dwPopupFlags = 0;
    BOOL m_bNoPosition = FALSE;
    BOOL m_bHasHidden = FALSE;
    BOOL m_bExpanded = FALSE;
    BOOL m_bAnimateExpanding = FALSE;
    BOOL TearOffPopup = FALSE;
    CRect m_rcTearOff{0, 0, 0, 0};
    BOOL m_bTearOffHot = FALSE;
    UINT_PTR m_nTearOffTimer = 0;      // the strip's hover timer while it runs
    BOOL m_bTearing = FALSE;
    CSize m_szTearOffBar{0, 0};        // the torn-off toolbar's size
    CTKPToolBar* m_pTearOffBar = nullptr;  // the toolbar being torn off (not owned)
    CString TearOffCaption;
    int TearOffId = 0;
    int TearOffWidth = 0;
    BOOL ShowShadow = TRUE;
    CRect Borders{2, 4, 2, 4};
    BOOL DoubleGripper = FALSE;
    BOOL m_bScrolling = FALSE;
    int m_nFirstVisible = 0;
    int m_nLastVisible = 0;
    CTKPPopupScrollButton m_scrollDown{this, TKPTIMER_SCROLLDOWN};
    CTKPPopupScrollButton m_scrollUp{this, TKPTIMER_SCROLLUP};

protected:
    // The work area the popup opens on.
    CRect GetPopupWorkArea() const;
    // Size and place for the current controls; the window is not moved.
    CRect CalcPlacement();
    // Hides rarely used controls unless the popup is expanded.
    void UpdatePersonalized();
    // Lays the scrolled controls out from m_nFirstVisible (fromTop) or up to
    // m_nLastVisible, inside a client area of the size.
    void LayoutScrolled(BOOL fromTop, CSize client);
    // LayoutScrolled in the window's client area.
    void LayoutScrolledInWindow(BOOL fromTop);
    void Animate(int kind);
    int GetAnimationKind() const;

    // Drags the tear-off strip; away from the menu the popup becomes a
    // floating toolbar that follows the mouse until the button is released.
    void TrackTearOff();
    // The floating toolbar of the tear-off (an earlier one of the id shown
    // again); null when it cannot be made.
    CTKPToolBar* TearOffToolBar();
    void OnLButtonDown(UINT flags, CPoint point);
    // The frame keeps its active look while one of its menus shows.
    LRESULT OnFloatStatus(WPARAM wParam, LPARAM);
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    int OnMouseActivate(CWnd*, UINT, UINT) { return MA_NOACTIVATE; }
    void OnTimer(UINT_PTR id);
    void OnMouseMove(UINT flags, CPoint point);
    // Starts or stops a scroll button's timer.
    void RunScrollButton(CTKPPopupScrollButton& button, BOOL run);
    DECLARE_MESSAGE_MAP()
};

// A popup laid out as a toolbar (rows of buttons): the toolbar's expand
// menu.
class CTKPPopupToolBar : public CTKPPopupBar {
    DECLARE_SERIAL(CTKPPopupToolBar)
public:
    CTKPPopupToolBar() { Type = TKPBARTYPE_NORMAL; }
    // A popup toolbar of the process's popup-toolbar class in the collection;
    // the caller owns the reference.
    static CTKPPopupToolBar* CreatePopupToolBar(CTKPCommandBars* commandBars);
    // The class CreatePopupToolBar makes (null: CTKPPopupToolBar).
    static CRuntimeClass* s_pPopupToolBarClass;
};
