// The window under every command bar: toolbars, the menu bar, popup bars.
// This holds what the collection, the dock bars, the saved layout and the
// paint manager rely on: identity, position, flags, visibility, the owning
// collection and the bar's paint manager. Controls, tracking and popups
// build on it.
#pragma once

#include "classlib/Afx.h"
#include "cmdbars/bars/PaintManager.h"
#include "cmdbars/common/Accessible.h"
#include "cmdbars/common/Hooks.h"
#include "cmdbars/common/MouseTracker.h"

class CTKPCommandBars;
class CTKPControls;
class CTKPControl;
class CTKPControlPopup;
class CTKPImageManager;
class CTKPToolTipController;
class CTKPPropExchange;
class CTKPBarInfoList;
struct TKPPROPEXCHANGEOPTIONS;

// The extended styles a list or combo box takes in right-to-left command
// bars: right-aligned, right-to-left text, scroll bar on the left.
constexpr DWORD TKP_RTL_LIST_STYLES = WS_EX_RIGHT | WS_EX_RTLREADING | WS_EX_LEFTSCROLLBAR;

// Notifications to the bar's site.
constexpr UINT TKPM_SELCHANGED = 0x2856;       // wParam the control or 0
constexpr UINT TKPM_TRACKINGSTARTED = 0x2858;  // wParam the menu bar
constexpr UINT TKPM_RBUTTONUP = 0x2859;        // wParam the client point, lParam the control; 1: handled
constexpr UINT TKPM_KEYDOWN = 0x285A;          // wParam the key record, lParam the bar

// The key record of TKPM_KEYDOWN.
struct TKPKEYRECORD {
    UINT key;
    LPARAM keyData;
};

// Window timers of the bars.
constexpr UINT_PTR TKPTIMER_MENUDELAY = 0x1B65F;
constexpr UINT_PTR TKPTIMER_FULLMENU = 0x1B660;
constexpr UINT TKP_MENUDELAY_MS = 300;
constexpr UINT TKP_FULLMENUDELAY_MS = 5000;

// Ids of the special controls the bars add for themselves.
constexpr int TKP_ID_EXPAND_TOOLBAR = 9400;
constexpr int TKP_ID_CLOSE_TOOLBAR = 9401;
constexpr int TKP_ID_EXPAND_MENU_BUTTON = 9402;

// Navigation codes of OnKeyNavigate.
enum TKPKeyNavigate : int {
    TKPNAV_NEXT = 0,
    TKPNAV_PREVIOUS = 1,
    TKPNAV_COLLAPSE = 2,
    TKPNAV_EXPAND = 3,
    TKPNAV_ESCAPE = 4,
    TKPNAV_ENTER = 5,
    TKPNAV_FIRST = 6,
    TKPNAV_LAST = 7,
};

// Bar flags (`Flags`).
enum TKPBarFlags : DWORD {
    TKPBARFLAG_ALIGN_TOP = 0x1,
    TKPBARFLAG_ALIGN_BOTTOM = 0x2,
    TKPBARFLAG_ALIGN_LEFT = 0x4,
    TKPBARFLAG_ALIGN_RIGHT = 0x8,
    TKPBARFLAG_FLOATING = 0x10,
    TKPBARFLAG_HIDEWRAP = 0x20,
    TKPBARFLAG_STRETCHED = 0x40,
    TKPBARFLAG_STRETCHED_SHARED = 0x100000,
};

// Bar style bit: draw a gripper.
constexpr DWORD TKPBARSTYLE_GRIPPER = 0x400000;

class CTKPCommandBar : public CWnd, public CTKPHookClient, public CTKPAccessible, public CTKPTrackingBar {
    DECLARE_SERIAL(CTKPCommandBar)
public:
    CTKPCommandBar();
    ~CTKPCommandBar() override;

    // Look-ups that walk up the bar tree.
    CTKPCommandBars* GetCommandBars() const;
    CTKPCommandBar* GetTopLevelBar() const;
    CWnd* GetSite() const;
    CWnd* GetOwnerSite() const;
    CTKPBarPaintManager* GetPaintManager() const;
    BOOL IsCustomizeMode() const;

    int GetPosition() const { return Position; }
    int GetType() const { return Type; }
    DWORD GetFlags() const { return Flags; }
    CSize GetIconSize() const;
    CSize GetButtonSize() const;
    CTKPControls* GetControls() const { return Controls; }
    // Captions below the icons: the bar's own setting, or the collection's
    // option while the setting is 2.
    int GetShowTextBelowIcons() const;
    // Paint manager of the bar's own (reference taken; null: the collection's).
    void SetPaintManager(CTKPBarPaintManager* manager);

    // The operations derived bars override, in their slot order.
    virtual void DelayRedraw() { m_dwUpdateFlags |= 2; }
    // Mode 0 ends tracking, 1 tracks by mouse or keyboard, 2 tracks because a
    // popup of this bar is open.
    BOOL SetTrackingMode(int mode, BOOL selectFirst = TRUE, BOOL fromKeyboard = FALSE) override;
    // Makes the control at index the selected (hot) one (-1: none); FALSE
    // when it already is.
    BOOL SetSelected(int index, BOOL keyboard = FALSE) override;
    // Fills the controls from the toolbar resource (ids; 0 starts a group)
    // and, with loadIcons, the icons from the bitmap of the same id. FALSE
    // when the resource, or the bitmap asked for, is missing.
    virtual BOOL LoadToolBar(UINT resourceId, BOOL loadIcons = TRUE);
    // Popup bars open for a control (or at their point without one).
    virtual BOOL Popup(CTKPControlPopup*, BOOL /*selectFirst*/) { return FALSE; }
    virtual void SetVisible(BOOL) {}
    virtual BOOL IsVisible() const { return FALSE; }
    virtual BOOL SetPosition(int) { return FALSE; }
    // The drag entered the bar; FALSE when the bar takes nothing.
    virtual BOOL OnCustomizeDragEnter(CTKPControl* control, CPoint point);
    virtual void OnCustomizeDragLeave();
    // The insert mark follows the drag; the drop effect, none when the bar
    // is not customizable or not visible.
    virtual DWORD OnCustomizeDragOver(CTKPControl* control, CPoint point);
    // Inserts a copy of the control where it was dropped; a drop on its own
    // place only moves its group start and sets the result to cancelled so
    // that the control stays.
    virtual void OnCustomizeDrop(CTKPControl* control, int& result, CPoint drop, CPoint start);
    virtual BOOL IsCustomizable() const { return Customizable; }
    virtual void OnRecalcLayout() {}
    // The selection changed: the site hears of it, the status bar shows the
    // control's description.
    virtual void OnControlSelected(BOOL selected, CTKPControl* control);
    virtual CTKPCommandBar* GetParentCommandBar() const { return nullptr; }
    virtual BOOL IsDialogBar() const { return FALSE; }
    // Saving and loading customized bars: the bar's values and controls;
    // the bar and the popup bars of its controls join the list of bars
    // being saved; after loading, popup controls find their bars again.
    virtual void DoPropExchange(CTKPPropExchange* px);
    virtual BOOL IsKeyboardCuesVisible() const;
    // A key while the bar tracks; answers 0 not interested, 1 handled, 2 not
    // handled (see TKPHookAnswer).
    virtual int OnHookKeyDown(UINT key, LPARAM keyData) { return ProcessKey(key, keyData); }
    virtual CSize CalcDynamicLayout(int, DWORD) { return CSize(0, 0); }
    virtual BOOL OnKeyNavigate(int code);
    virtual void DrawCommandBar(CDC* dc);
    // Runs after the controls were added, removed or renumbered.
    // The indexes no longer name the same controls: nothing stays selected or open.
    virtual void OnControlsChanged()
    {
        m_nSelected = -1;
        m_nPopuped = -1;
        m_dwUpdateFlags |= 1;
    }
    // Takes the source's identity, settings and a copy of its controls
    // (with recursive, copies of their popup bars too).
    virtual void Copy(CTKPCommandBar* source, BOOL recursive = FALSE);
    virtual int IsPointInBar(POINT screen) const;
    virtual void GenerateCommandBarList(CTKPBarInfoList* list, TKPPROPEXCHANGEOPTIONS* options);
    virtual void RestoreCommandBarList(CTKPBarInfoList* list);
    // Brings the controls' states up to date from the owner site's handlers.
    virtual void OnUpdateCmdUI(BOOL disableIfNoHandler);
    // A new bar of the same class with this one's settings and controls;
    // the caller owns the reference.
    virtual CTKPCommandBar* Clone(BOOL recursive = FALSE);

    // Makes controls of the menu's items (separators start groups, checked
    // and grayed states come along); FALSE when it is not a menu.
    BOOL LoadMenu(HMENU menu, BOOL clearFirst = TRUE);
    // Taking controls dragged while customizing (client points). Where a
    // control dropped at the point goes: before (with after, after) the
    // control at index, -1 for a bar without controls; mark shows it (empty
    // on the dragged control's own place) and m_bColumnMark its direction.
    void FindInsertPosition(CTKPControl* control, CPoint point, CRect& mark, int& index, BOOL& after);
    // Opens the popup of the control at index, or closes the open one (-1).
    BOOL SetPopuped(int index, BOOL keyboard = FALSE);
    // Replaces the controls by buttons for the ids; id 0 makes the next one
    // begin a group.
    BOOL SetButtons(const UINT* ids, int count);
    // The index of the control whose mnemonic (or first letter) is ch, from
    // the one after the selection; -1 for none.
    int FindAccelerator(UINT ch, BOOL& ambiguous) const;
    int ProcessKey(UINT key, LPARAM keyData);
    // Posted to a tracking bar for an Enter key the keyboard hook gave it: the chosen
    // control runs once the hook has returned.
    static UINT GetDeferredEnterMessage();
    CTKPControl* GetControl(int index) const;
    // The next control the keyboard reaches from index (wrapping once); the
    // rarely used controls a menu hides are not reached.
    int NextReachable(int index, int direction) const;
    int GetSelected() const { return m_nSelected; }
    int GetPopuped() const { return m_nPopuped; }
    BOOL IsTracking() const { return m_nTrackingMode != 0; }
    // Whether the pointer is over the bar's window.
    BOOL IsCursorOverWindow() const;
    BOOL IsRightToLeft() const { return m_hWnd && (GetExStyle() & WS_EX_LAYOUTRTL); }
    // Horizontal for the arrow keys: docked at the top or bottom, floating,
    // or a popup toolbar.
    BOOL IsHorizontalForKeys() const;
    void SetStatusPrompt(LPCWSTR text);
    void RedrawBars();
    void NotifyAccessibleFocus(int index);
    CTKPImageManager* GetImageManager() const;
    // A manager of the bar's own (the caller's reference passes to the bar); null goes back to
    // the collection's.
    void SetImageManager(CTKPImageManager* manager);
    // The bar's own manager, or its top-level bar's; null when both use the collection's.
    CTKPImageManager* GetOwnImageManager() const;
    CTKPMouseTracker* GetMouseTracker() const;
    void SetTitle(LPCWSTR title) { Title = title; }
    CString GetTitle() const { return Title; }
    void SetCommandBars(CTKPCommandBars* commandBars) { m_pCommandBars = commandBars; }
    void SetOwner(CWnd* owner) { m_pOwner = owner; }
    void SetSite(CWnd* site) { m_pSite = site; }
    void SetCustomizable(BOOL customizable) { Customizable = customizable; }
    void SetFlags(DWORD flags) { Flags = flags; }

    // The mouse tracker's view of the bar.
    HWND GetTrackingHwnd() const override { return m_hWnd; }
    void OnTrackingMouseMove(UINT message, POINT client) override;
    int IsPointInBar(POINT screen) override { return static_cast<const CTKPCommandBar*>(this)->IsPointInBar(screen); }
    // Keys from the thread's keyboard hook while the bar tracks.
    int OnHookMessage(HWND hwnd, UINT message, WPARAM& wParam, LPARAM& lParam, LRESULT& result) override;

    // The tip of the visible control under the point: its tooltip text, with
    // the shortcut when the options ask for it; the command id, -1 for none.
    INT_PTR OnToolHitTest(CPoint point, TOOLINFOW* info) const override;
    CTKPToolTipController* GetToolTipContext() const { return m_pToolTipContext; }
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;


    // Accessibility: the bar, its controls as children 1 to n.
    HRESULT AccGetParent(IDispatch** parent) override;
    HRESULT AccGetChildCount(long* count) override;
    HRESULT AccGetChild(VARIANT child, IDispatch** dispatch) override;
    HRESULT AccGetName(VARIANT child, BSTR* name) override;
    HRESULT AccGetRole(VARIANT child, VARIANT* role) override;
    HRESULT AccGetState(VARIANT child, VARIANT* state) override;
    HRESULT AccLocation(long* left, long* top, long* width, long* height, VARIANT child) override;
    HRESULT AccHitTest(long left, long top, VARIANT* child) override;
    CCmdTarget* AccGetTarget() override { return this; }
    // The target's interface lookup answers IUnknown, IDispatch and IAccessible
    // with the accessibility interface.
    LPUNKNOWN GetInterfaceHook(const void* iid) override { return GetAccessibleInterface(iid); }

    // A bar is released (InternalRelease), never deleted directly; the last
    // release destroys its window and then the object.
    void OnFinalRelease() override;

    BOOL m_bHideCaret = TRUE;
    int MRUWidth = 0x7FFF;
    int m_nSelected = -1;
    int m_nPopuped = -1;
    HWND m_hwndFocus = nullptr;
    int BarID = 0;
    BOOL m_bVisible = TRUE;
    int m_nTrackingMode = 0;
    CWnd* m_pSite = nullptr;
    DWORD m_dwUpdateFlags = 0;
    DWORD Flags = 0;
    DWORD Style = 0;
    CString Title;
    int Type = TKPBARTYPE_NORMAL;
    CTKPControls* Controls;
    int Position = TKPBAR_NONE;
    CTKPCommandBars* m_pCommandBars = nullptr;
    CWnd* m_pOwner = nullptr;
    CSize IconSize{0, 0};
    CSize m_szButton{0, 0};
    int m_nShowTextBelowIcons = 2;
    BOOL m_bRightButtonSelect = FALSE;
    BOOL m_bNoNotify = FALSE;
    BOOL m_bRecurse = FALSE;
    int m_nMenuLoopLock = 0;
    BOOL m_bKeyboardSelect = FALSE;
    BOOL Closeable = FALSE;
    BOOL Customizable = TRUE;
    CRect m_rcInsertMark{0, 0, 0, 0};
    BOOL m_bColumnMark = FALSE;
    int* m_pReturnCmd = nullptr;
    BOOL ContextMenuPresent = TRUE;
    BOOL m_bMouseOnlyTracking = FALSE;
    int m_nLockRedraw = 0;
    CTKPBarPaintManager* m_pPaintManager = nullptr;
    CTKPImageManager* m_pImageManager = nullptr;
    // The collection's tooltip controller, taken when the window is made
    // (reference held); it sees every message of the bar first.
    CTKPToolTipController* m_pToolTipContext = nullptr;
    int m_nPressedIndex = -1;

protected:
    // The two halves of a toolbar-resource load: the buttons (FALSE without
    // the resource, the controls then empty) and the icons of its bitmap.
    BOOL FillFromToolBarResource(UINT resourceId);
    BOOL LoadToolBarIcons(UINT resourceId);
    // Unlocks a selection change; the last unlock repaints.
    void UnlockRedraw();
    void DrawInsertMark(CDC* dc);
    // The expand and close buttons draw as the paint manager's special
    // controls; FALSE for any other control.
    BOOL DrawSpecialControl(CDC* dc, CTKPControl* control);
    int OnCreate(LPCREATESTRUCT create);
    // A bar with the sync bit (MFS_SYNCACTIVE: popups, floating toolbars)
    // follows its frame's activation: it learns at creation whether the
    // frame looks active.
    BOOL OnNcCreate(LPCREATESTRUCT create);
    void OnDestroy();
    void OnTimer(UINT_PTR id);
    void OnMouseMove(UINT flags, CPoint point);
    LRESULT OnMouseLeave(WPARAM, LPARAM);
    void OnNcMouseMove(UINT hitTest, CPoint point);
    void OnLButtonDown(UINT flags, CPoint point);
    // Alt held on a toolbar control: the control is dragged as while
    // customizing; FALSE when the collection or the bar does not allow it.
    BOOL AltDragControl(CTKPControl* control, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    void OnLButtonDblClk(UINT flags, CPoint point);
    void OnRButtonUp(UINT flags, CPoint point);
    // While customizing: the control becomes the selection and the
    // customization sheet shows its context menu.
    void OnRButtonDown(UINT flags, CPoint point);
    LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM);
    LRESULT OnInitialUpdate(WPARAM, LPARAM);
    LRESULT OnGetObject(WPARAM wParam, LPARAM lParam);
    LRESULT OnHelpHitTest(WPARAM, LPARAM lParam);
    // In context-help mode popups answer as menus and non-client clicks
    // count as client clicks.
    LRESULT OnNcHitTest(CPoint point);
    void OnNcLButtonDown(UINT hitTest, CPoint point);
    BOOL IsHelpMode() const;
    void OnPaint();
    // WM_PRINT and WM_PRINTCLIENT: the bar paints into the DC they carry.
    LRESULT OnPrintClient(WPARAM wParam, LPARAM lParam);
    BOOL OnEraseBkgnd(CDC*) { return TRUE; }
    DECLARE_MESSAGE_MAP()
};
