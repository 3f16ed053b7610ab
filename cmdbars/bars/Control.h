// An item on a bar: a button, a popup (menu) item, a combo box, an edit
// field or a label. This holds the item's id, texts, icon ids, states and
// rectangles as the paint manager and the bars read them; behaviour
// (execution, clicks, tracking) builds on it.
#pragma once

#include "classlib/Afx.h"
#include "cmdbars/common/Accessible.h"

#include <set>

class CTKPCommandBar;
class CTKPCommandBars;
class CTKPControls;
class CTKPBarPaintManager;
class CTKPImageManager;
class CTKPImageIcon;
class CTKPPropExchange;

class CTKPControl;

// What the owner site receives with TKPM_EXECUTE when a control runs.
struct TKPEXECUTENOTIFY {
    NMHDR hdr;  // window 0, the control's id, the code
    CTKPControl* pControl;
};
constexpr UINT TKPN_EXECUTE = 100;

// Control types (`Type`).
enum TKPControlType : int {
    TKPCONTROL_BUTTON = 1,
    TKPCONTROL_POPUP = 2,
    TKPCONTROL_BUTTONPOPUP = 3,
    TKPCONTROL_SPLITBUTTONPOPUP = 4,
    TKPCONTROL_COMBOBOX = 5,
    TKPCONTROL_EDIT = 6,
    TKPCONTROL_CUSTOM = 7,
    TKPCONTROL_LABEL = 8,
};

// Hide reasons (`HideFlags`).
enum TKPHideFlags : DWORD {
    TKPHIDE_GENERIC = 0x1,
    TKPHIDE_WRAP = 0x2,  // did not fit the bar
    TKPHIDE_VERTICAL = 0x4,
    TKPHIDE_SCROLL = 0x8,
    TKPHIDE_CUSTOMIZE = 0x10,
    TKPHIDE_MRU = 0x20,
    TKPHIDE_DOCTEMPLATE = 0x40,
};

// Button styles (`Style`).
enum TKPButtonStyle : int {
    TKPSTYLE_AUTOMATIC = 0,
    TKPSTYLE_CAPTION = 1,
    TKPSTYLE_ICON = 2,
    TKPSTYLE_ICONANDCAPTION = 3,
};

class CTKPControl : public CCmdTarget, public CTKPAccessible {
    DECLARE_SERIAL(CTKPControl)
public:
    CTKPControl() = default;
    ~CTKPControl() override = default;

    int GetID() const { return Id; }
    int GetType() const { return Type; }
    CString GetCaption() const { return Caption; }
    CString GetDisplayCaption() const { return CustomCaption.IsEmpty() ? Caption : CustomCaption; }
    CString GetShortcutText() const { return ShortcutText.IsEmpty() ? m_strShortcutTextAuto : ShortcutText; }
    BOOL GetEnabled() const { return m_bEnabled; }
    BOOL GetChecked() const { return m_bChecked; }
    int GetPressed() const { return m_nPressed; }
    BOOL GetBeginGroup() const { return BeginGroup; }
    BOOL GetWrap() const { return m_bWrap; }
    CRect GetRect() const { return m_rcControl; }
    CRect GetRowRect() const { return m_rcRow; }
    DWORD GetHideFlags() const { return HideFlags; }
    // Shown, or hidden only because it did not fit.
    BOOL IsVisible() const { return (HideFlags & ~static_cast<DWORD>(TKPHIDE_WRAP)) == 0; }
    int GetStyle() const { return CustomStyle ? CustomStyle : Style; }
    CTKPCommandBar* GetParent() const { return m_pParent; }
    // The icon id by precedence: custom, own, command; 0 for none.
    int GetIconIdInUse() const { return CustomIconId ? CustomIconId : IconId > 0 ? IconId : Id; }

    // The displayed caption without its shortcut part; the part after a tab
    // becomes the automatic shortcut text.
    void SetCaption(LPCWSTR text);
    // "description\ntooltip"; an empty caption takes the tooltip.
    void SetPrompt(LPCWSTR text);
    void SetID(int id);

    CTKPBarPaintManager* GetPaintManager() const;
    CTKPImageManager* GetImageManager() const;

    // The virtual operations, in their slot order.
    virtual CString GetDescription() const { return DescriptionText; }
    // The tip for a point of the control (the rectangle it covers may be
    // narrowed); the base gives the tooltip text.
    virtual CString GetTooltip(CPoint point = CPoint(0, 0), CRect* rect = nullptr) const;
    // State changes the hosted windows (edits, combo boxes, custom windows)
    // follow, and customization.
    virtual void SetBeginGroup(BOOL beginGroup);
    virtual void SetEnabled(BOOL enabled);
    virtual int GetSelected() const { return m_nSelected; }
    virtual void SetFocused(BOOL) {}
    // Whether the control holds the keyboard focus (edit fields).
    virtual BOOL IsFocused() const { return FALSE; }
    virtual void SetRect(const CRect& rect) { m_rcControl = rect; }
    virtual BOOL IsCaptionVisible();
    // Whether both look and act alike (customization); ignores tags,
    // categories and states.
    virtual BOOL Compare(CTKPControl* other);
    virtual CTKPCommandBar* GetCommandBar() const { return nullptr; }
    virtual BOOL IsLabel() const { return FALSE; }
    virtual void SetHideFlags(DWORD flags) { HideFlags = flags; }
    // Runs the command: the site hears TKPM_EXECUTE first and WM_COMMAND
    // when it does not take it.
    virtual void OnExecute();
    // The paint manager measures (draw FALSE) or draws the control.
    virtual CSize GetSize(CDC* dc);
    virtual void Draw(CDC* dc);
    // Called before the bar lays its controls out with the layout flags.
    virtual void OnCalcDynamicSize(DWORD) {}
    virtual CTKPImageIcon* GetImage(int width = 16);
    // The control's values in a saved bar.
    virtual void DoPropExchange(CTKPPropExchange* px);
    // Activation by the access letter: executes (popups open instead).
    virtual void OnUnderlineActivate() { OnExecute(); }
    virtual BOOL IsFocusable() const { return FALSE; }
    // A key while the control holds the focus (see TKPHookAnswer): 0 not
    // handled (the bar takes it), 1 eaten, 2 for the focused window.
    virtual int OnHookKeyDown(UINT, LPARAM) { return 0; }
    virtual void SetParent(CTKPCommandBar* bar) { m_pParent = bar; }
    // Takes the source's settings and texts (not its place in a bar).
    virtual void Copy(CTKPControl* source, BOOL recursive = FALSE);
    // Opens or closes the control's popup; FALSE when it cannot.
    virtual BOOL OnSetPopup(BOOL) { return FALSE; }
    // Input while the bar tracks.
    virtual void OnClick(BOOL keyboard = FALSE, CPoint point = CPoint(0, 0));
    virtual void OnLButtonUp(CPoint) {}
    virtual void OnRButtonUp(CPoint) {}
    virtual BOOL OnLButtonDblClk(CPoint point);
    virtual void OnMouseMove(CPoint) {}
    // The mouse rested on the control for the menu delay.
    virtual void OnMouseHover();
    // State 0 deselected, 1 by the mouse, 2 by the keyboard; FALSE when
    // unchanged.
    virtual BOOL OnSetSelected(int state);
    // A press while customizing: resizes by the edge of the selected
    // resizable control, else drags the control.
    virtual void CustomizeStartDrag(CPoint point);
    // Resizes by the edge within 2 pixels of the point; FALSE when the point
    // is on no edge.
    virtual BOOL OnCustomizeResize(CPoint point);
    virtual void OnCustomizeDragOver(CTKPControl* dragged, CPoint point);
    // Whether the control may be dropped on the bar; a refusal sets the
    // drop effect to none.
    virtual BOOL IsCustomizeDragOverAvail(CTKPCommandBar*, CPoint, DWORD&) { return TRUE; }
    virtual BOOL IsCustomizeResizeAllow() const { return FALSE; }
    virtual int GetCustomizeMinWidth() const { return 0; }
    virtual void SetWidth(int) {}
    // A new control of the same class with this one's settings; the caller
    // owns the reference.
    virtual CTKPControl* Clone(BOOL recursive = FALSE);

    // Whether the control's popup is open (popup controls).
    BOOL IsPopupOpen() const;

    // Presses the control and follows the mouse until the button is
    // released; the command runs when it is released over the rectangle
    // (empty: the control's).
    void TrackPress(CRect rect = CRect(0, 0, 0, 0));
    void SetRarelyUsed(int value);
    void RedrawParent();
    BOOL IsCustomizeMode() const;
    void SetChecked(int checked);
    void SetFlags(DWORD flags) { Flags = flags; }
    void SetStyle(int style);
    void SetDefaultItem(BOOL defaultItem);
    // Flags the parent bar for relayout / repaint.
    void DelayLayout();
    void DelayRedraw();
    BOOL IsCursorOver() const;
    // Sends TKPM_EXECUTE with the code to the owner site; its answer.
    LRESULT NotifyExecute(UINT code);
    // Hides the control (hide flag 0x40) when the active document
    // template is not among the assigned ones or is among the excluded
    // ones; TRUE when the hide flags changed.
    BOOL UpdateDocTemplateVisibility(int templateId);
    // Sets or clears the vertical hide flag: controls that do not fit a
    // vertically docked bar hide there.
    void SetHiddenVertical(BOOL vertical)
    {
        if (vertical)
            HideFlags |= TKPHIDE_VERTICAL;
        else
            HideFlags &= ~static_cast<DWORD>(TKPHIDE_VERTICAL);
    }

    // Accessibility of the control (its popup bar its only child).
    HRESULT AccGetParent(IDispatch** parent) override;
    HRESULT AccGetChildCount(long* count) override;
    HRESULT AccGetChild(VARIANT child, IDispatch** dispatch) override;
    HRESULT AccGetName(VARIANT child, BSTR* name) override;
    HRESULT AccGetDescription(VARIANT child, BSTR* description) override;
    HRESULT AccGetRole(VARIANT child, VARIANT* role) override;
    HRESULT AccGetState(VARIANT child, VARIANT* state) override;
    HRESULT AccGetDefaultAction(VARIANT child, BSTR* action) override;
    HRESULT AccDoDefaultAction(VARIANT child) override;
    HRESULT AccSelect(long flags, VARIANT child) override;
    HRESULT AccLocation(long* left, long* top, long* width, long* height, VARIANT child) override;
    HRESULT AccHitTest(long left, long top, VARIANT* child) override;
    CCmdTarget* AccGetTarget() override { return this; }
    // The target's interface lookup answers IUnknown, IDispatch and IAccessible
    // with the accessibility interface.
    LPUNKNOWN GetInterfaceHook(const void* iid) override { return GetAccessibleInterface(iid); }
    // The accessible name: caption without mnemonics, a tab and the shortcut.
    CString GetAccessibleName() const;

    int Tag = 0;
    int m_nIndex = 0;
    int Id = 0;
    int IconId = 0;
    int CustomIconId = 0;
    BOOL m_bWrap = FALSE;
    BOOL BeginGroup = FALSE;
    BOOL m_bEnabled = TRUE;
    int m_bChecked = 0;
    int m_nSelected = 0;
    int m_nPressed = 0;
    BOOL m_bTemporary = FALSE;
    CRect m_rcRow{0, 0, 0, 0};
    CRect m_rcControl{0, 0, 0, 0};
    DWORD HideFlags = 0;
    DWORD Flags = 0;
    CString Caption;
    CString CustomCaption;
    CString ShortcutText;
    CString m_strShortcutTextAuto;
    CString TooltipText;
    CString DescriptionText;
    CString Parameter;
    CTKPControls* m_pControls = nullptr;
    int Type = 0;
    CTKPCommandBar* m_pParent = nullptr;
    int m_bRarelyUsed = 0;
    CString Category;
    BOOL DefaultItem = FALSE;
    std::set<int> DocTemplatesAssigned;
    std::set<int> DocTemplatesExcluded;
    int Style = TKPSTYLE_AUTOMATIC;
    int CustomStyle = 0;
    BOOL CloseSubMenuOnClick = TRUE;
};

// The control that opens a popup bar.
class CTKPControlPopup : public CTKPControl {
    DECLARE_SERIAL(CTKPControlPopup)
public:
    CTKPControlPopup() { Type = TKPCONTROL_POPUP; }
    ~CTKPControlPopup() override;

    CTKPCommandBar* GetCommandBar() const override { return m_pCommandBar; }
    // Holds a reference to the bar; the previous one is released.
    void SetCommandBar(CTKPCommandBar* bar);
    // The popup bar comes along: shared, or cloned with recursive.
    void Copy(CTKPControl* source, BOOL recursive = FALSE) override;
    BOOL Compare(CTKPControl* other) override;
    // Whether the other control's popup bar is this one's or lies anywhere
    // in the popup tree below it.
    BOOL IsContainPopup(CTKPControlPopup* other) const;
    // A control dragged over the menu opens it so that it can be dropped
    // inside; the menu closes when it lies within the dragged control.
    void OnCustomizeDragOver(CTKPControl* dragged, CPoint point) override;
    // A popup control of the type (2 to 4); the caller owns the reference.
    static CTKPControlPopup* CreateControlPopup(int type);
    // The opening control of a popup on a toolbar or menu bar casts a
    // shadow with it (flat looks), when the popup casts one.
    virtual void UpdateShadow();
    // The rectangle (bar client coordinates) the popup must not cover, as
    // the paint manager draws the control: vertical on side and popup bars.
    virtual void AdjustExcludeRect(CRect& rect);
    // An open menu of a menu item shows its rarely used commands.
    void ExpandPopup();

    // The popup bar is saved by its id ("CommandBarId") and found again
    // after loading.
    void DoPropExchange(CTKPPropExchange* px) override;
    BOOL OnSetSelected(int state) override;
    BOOL OnSetPopup(BOOL open) override;
    void OnClick(BOOL keyboard = FALSE, CPoint point = CPoint(0, 0)) override;
    void OnLButtonUp(CPoint point) override;
    BOOL OnLButtonDblClk(CPoint point) override;
    void OnMouseHover() override;
    void OnUnderlineActivate() override;

    BOOL m_bPopup = FALSE;
    CTKPCommandBar* m_pCommandBar = nullptr;
    int CommandBarId = 0;
};
