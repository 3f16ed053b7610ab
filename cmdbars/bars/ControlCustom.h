// A bar control that hosts a child window of the application (a slider, a
// progress bar): the window is moved into the bar, sized with the control
// and shown, hidden and enabled with it; without a visible window the
// control draws and clicks as a button.
#pragma once

#include "cmdbars/bars/ControlButton.h"
#include "cmdbars/common/Hooks.h"

// Behaviour in a vertically docked bar.
enum TKPCustomVertical : int {
    TKPCUSTOM_VERT_HIDE = 0,    // the control goes
    TKPCUSTOM_VERT_KEEP = 1,    // nothing changes
    TKPCUSTOM_VERT_BUTTON = 2,  // the window goes, the control stays as a button
};

class CTKPControlCustom : public CTKPControlButton {
    DECLARE_SERIAL(CTKPControlCustom)
public:
    CTKPControlCustom();
    ~CTKPControlCustom() override;

    // Hosts the window (not owned): keeps its handle and control id and
    // follows its mouse moves so the bar keeps hot tracking over it.
    void SetControl(HWND hwnd);
    HWND GetControl() const { return m_hwndControl; }
    void SetSize(CSize size) { m_szControl = size; DelayLayout(); }
    void SetBorders(int left, int top, int right, int bottom);
    void SetVerticalPositionOption(int option) { m_nVerticalOptions = option; }
    // Finds the hosted window again by its control id: among the children of
    // the command bars' site, then of each bar; FALSE when none has it.
    // Without a collection given, the control's own is asked.
    BOOL FindControlById(CTKPCommandBars* commandBars = nullptr);

    CSize GetSize(CDC* dc) override;
    void Draw(CDC* dc) override;
    void SetRect(const CRect& rect) override;
    void SetEnabled(BOOL enabled) override;
    void SetHideFlags(DWORD flags) override;
    void OnCalcDynamicSize(DWORD layoutFlags) override;
    void OnClick(BOOL keyboard, CPoint point) override;
    void Copy(CTKPControl* source, BOOL recursive = FALSE) override;
    // Loading finds the hosted window again by its control id.
    void DoPropExchange(CTKPPropExchange* px) override;

    HWND m_hwndControl = nullptr;
    CRect m_rcBorders{0, 0, 0, 0};
    BOOL m_bControlVisible = TRUE;
    CSize m_szControl{0, 0};
    int m_nVerticalOptions = TKPCUSTOM_VERT_HIDE;
    int m_nControlId = 0;

private:
    // Whether the hosted window is showing in the bar.
    BOOL IsWindowShown() const;
    void ShowHostedWindow();

    // Mouse moves over the hosted window reach the bar.
    class CHookPart : public CTKPHookClient {
    public:
        explicit CHookPart(CTKPControlCustom* owner) : m_pOwner(owner) {}
        int OnHookMessage(HWND hwnd, UINT message, WPARAM& wParam, LPARAM& lParam, LRESULT& result) override;
        CTKPControlCustom* m_pOwner;
    };
    CHookPart m_hookPart{this};
};
