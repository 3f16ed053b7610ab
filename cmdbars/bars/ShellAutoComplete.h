// The shell's auto-completion on an in-bar edit: attaches SHAutoComplete
// (bound by name) and, while the edit has the focus, watches for the
// suggestion list so that its keys and wheel go to it instead of the bar.
#pragma once

#include "classlib/Afx.h"
#include "cmdbars/common/Hooks.h"

class CTKPShellAutoComplete : public CTKPHookClient {
public:
    CTKPShellAutoComplete() = default;
    ~CTKPShellAutoComplete() override;

    // E_FAIL when shlwapi or its SHAutoComplete is missing.
    HRESULT Attach(HWND edit, DWORD flags);
    void Activate(BOOL active);
    // Page and arrow keys go to the suggestion list while it shows; TRUE
    // when it took the key.
    BOOL FilterKey(UINT key, LPARAM keyData);
    int OnHookMessage(HWND hwnd, UINT message, WPARAM& wParam, LPARAM& lParam, LRESULT& result) override;
    // A window is shown or hidden (the call-window hook's view).
    void OnWindowPosChanging(HWND hwnd, const WINDOWPOS* pos);

    static CTKPShellAutoComplete* GetActive() { return s_pActive; }
    static constexpr const wchar_t* DROPDOWN_CLASS = L"Auto-Suggest Dropdown";

    HWND m_hwndDropDown = nullptr;
    HWND m_hwndEdit = nullptr;

private:
    void ForgetDropDown();
    static LRESULT CALLBACK CallWndProc(int code, WPARAM wParam, LPARAM lParam);
    static HHOOK s_hHook;
    static CTKPShellAutoComplete* s_pActive;
};
