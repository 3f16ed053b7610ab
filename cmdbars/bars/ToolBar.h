// The dockable bar: docked in one of the frame's dock bars it lies in a row
// or a column; floating it is a small popup window of its own. This holds
// docking, visibility, the docking size and the window; the buttons and
// their layout build on it.
#pragma once

#include "cmdbars/bars/CommandBar.h"
#include "cmdbars/bars/ControlButton.h"
#include "cmdbars/bars/DockContext.h"

class CTKPDockBar;

// The close button (9401) in the caption of a floating toolbar or a dialog bar: executing it
// hides the bar, which the toolbars list brings back.
class CTKPBarCloseButton : public CTKPControlButton {
public:
    CTKPBarCloseButton() { Flags = 0x1A; }
    void OnExecute() override;
};

// Layout flags of CalcDockingLayout.
enum TKPLayoutFlags : DWORD {
    TKPLM_STRETCH = 0x01,
    TKPLM_HORZ = 0x02,
    TKPLM_MRUWIDTH = 0x04,
    TKPLM_HORZDOCK = 0x08,
    TKPLM_VERTDOCK = 0x10,
    TKPLM_LENGTHY = 0x20,
    TKPLM_COMMIT = 0x40,
    TKPLM_HIDEWRAP = 0x80,
    TKPLM_GROUPWRAP = 0x100,
};

// Sent to the site when a toolbar's visibility changes (wParam the bar,
// lParam the new visibility).
constexpr UINT TKPM_TOOLBARVISIBLECHANGED = 0x2855;

class CTKPToolBar : public CTKPCommandBar {
    DECLARE_SERIAL(CTKPToolBar)
public:
    CTKPToolBar();
    ~CTKPToolBar() override;

    // Size for a length along the dock bar (or a height with TKPLM_LENGTHY).
    virtual CSize CalcDockingLayout(int length, DWORD layoutFlags, int minimum = 0);
    // Back to the original controls, when the user agrees.
    virtual void ResetToolBar();
    // (Re)creates the window as a docked child of parent or floating.
    virtual BOOL CreateToolBarWindow(CWnd* parent, BOOL floating);
    // The resize tracker's rectangle (screen) for the border of the hit
    // code: the floating bar wraps for the width and takes the height it needs.
    virtual void OnResize(const CRect& rect, UINT hitCode);

    BOOL SetPosition(int position) override;
    void SetVisible(BOOL visible) override;
    BOOL IsVisible() const override { return m_bVisible; }
    void OnRecalcLayout() override;
    CSize CalcDynamicLayout(int length, DWORD mode) override;
    void Copy(CTKPCommandBar* source, BOOL recursive = FALSE) override;
    void DoPropExchange(CTKPPropExchange* px) override;

    // Takes the resource id as its own and keeps the buttons loaded as the
    // ones a reset brings back.
    BOOL LoadToolBar(UINT resourceId, BOOL loadIcons = TRUE) override;

    // The first control at or after start with the control's id and type;
    // -1 for none.
    static int FindSameControl(CTKPControls* controls, CTKPControl* control, int start);
    // Fills the popup with a check entry per control (shown or hidden by the
    // user) and the "Reset" entry.
    void FillAddRemoveList(CTKPCommandBar* popup);
    // Asks before a reset; tests answer for the user.
    static BOOL (*s_pfnConfirmReset)(CTKPToolBar* bar);

    // Tab passes on to the next item of a dialog that hosts the toolbar.
    int OnHookKeyDown(UINT key, LPARAM keyData) override;

    // Makes the drag and resize tracker on the first call.
    void SetFlags(DWORD flags);
    void SetTemporarilyHidden(BOOL hide);
    void SetShowTextBelowIcons(int value);
    void ShowTextBelowIcons(BOOL show) { SetShowTextBelowIcons(show ? 1 : 0); }
    CTKPDockBar* GetDockBar() const { return m_pDockBar; }
    CTKPDockContext* GetDockContext() const { return m_pDockContext; }

    CTKPDockBar* m_pDockBar = nullptr;
    CTKPDockContext* m_pDockContext = nullptr;
    BOOL BuiltIn = TRUE;
    BOOL TearOff = FALSE;
    BOOL m_bWasVisible = FALSE;
    BOOL m_bTemporarilyHidden = FALSE;
    BOOL m_bSaveAlways = FALSE;
    BOOL m_bShowExpandButton = TRUE;

protected:
    // The expand button (9400), made on first use and hidden.
    CTKPControl* GetExpandButton();
    // The close button (9401) of a floating toolbar, made on first use and
    // hidden.
    CTKPControl* GetCloseButton();
    CSize LayoutControls(int length, DWORD layoutFlags, const CRect& borders, int minimum);
    int OnMouseActivate(CWnd* topLevel, UINT hitTest, UINT message);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonDblClk(UINT flags, CPoint point);
    // A floating toolbar is resized by the 3 pixels inside its edge.
    LRESULT OnNcHitTest(CPoint point);
    void OnNcLButtonDown(UINT hitTest, CPoint point);
    void OnRButtonDown(UINT flags, CPoint point);
    void OnSetFocus(CWnd* oldWindow);
    void OnClose() {}
    // A toolbar placed straight in a frame (no dock bar) takes the top of
    // the frame's free area.
    LRESULT OnSizeParent(WPARAM, LPARAM lParam);
    // A floating toolbar shows, hides, enables and disables with its frame.
    LRESULT OnFloatStatus(WPARAM wParam, LPARAM);
    LRESULT OnNcActivateMessage(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()
};

// Texts of the toolbar's special controls and lists.
CString TKPLoadString(UINT id, LPCWSTR fallback);
