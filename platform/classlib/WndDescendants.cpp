// CWnd: messages to all descendants, command-state updates of dialog
// controls, and windows made from dialog templates with their children.
#include "classlib/Wnd.h"

#include "classlib/CmdUI.h"
#include "classlib/Dialog.h"
#include "classlib/DialogTemplate.h"
#include "classlib/WinApp.h"

#include <vector>

void CWnd::SendMessageToDescendants(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, BOOL deep,
                                    BOOL onlyPermanent)
{
    for (HWND child = ::GetTopWindow(hwnd); child; child = ::GetNextWindow(child, GW_HWNDNEXT)) {
        if (onlyPermanent) {
            // Straight to the object: the window's class procedure may not
            // know the framework's private messages.
            if (CWnd* wnd = FromHandlePermanent(child))
                wnd->SendMessage(message, wParam, lParam);
        } else {
            ::SendMessageW(child, message, wParam, lParam);
        }
        if (deep && ::GetTopWindow(child))
            SendMessageToDescendants(child, message, wParam, lParam, deep, onlyPermanent);
    }
}

void CWnd::SendMessageToDescendants(UINT message, WPARAM wParam, LPARAM lParam, BOOL deep, BOOL onlyPermanent)
{
    SendMessageToDescendants(m_hWnd, message, wParam, lParam, deep, onlyPermanent);
}

namespace {

// Applies command-UI answers to a dialog control: enabled state, check
// state of check boxes and radio buttons, and text.
class ControlCmdUI : public CCmdUI {
public:
    void Enable(BOOL on) override
    {
        m_bEnableChanged = TRUE;
        HWND control = m_pOther->m_hWnd;
        // Move the focus on before disabling the control that has it.
        if (!on && ::GetFocus() == control)
            ::SendMessageW(::GetParent(control), WM_NEXTDLGCTL, 0, FALSE);
        ::EnableWindow(control, on);
    }
    void SetCheck(int check) override
    {
        HWND control = m_pOther->m_hWnd;
        UINT code = static_cast<UINT>(::SendMessageW(control, WM_GETDLGCODE, 0, 0));
        if (code & DLGC_BUTTON)
            ::SendMessageW(control, BM_SETCHECK, static_cast<WPARAM>(check), 0);
    }
    void SetRadio(BOOL on) override { SetCheck(on ? 1 : 0); }
    void SetText(LPCWSTR text) override { ::SetWindowTextW(m_pOther->m_hWnd, text ? text : L""); }
};

}  // namespace

void CWnd::UpdateDialogControls(CCmdTarget* target, BOOL disableIfNoHandler)
{
    ControlCmdUI state;
    CWnd wndTemp;  // stands for controls that are no objects of ours
    for (HWND child = ::GetTopWindow(m_hWnd); child; child = ::GetNextWindow(child, GW_HWNDNEXT)) {
        state.m_nID = static_cast<UINT>(::GetDlgCtrlID(child));
        if (state.m_nID == 0 || state.m_nID == 0xFFFF)
            continue;
        CWnd* control = FromHandlePermanent(child);
        if (!control) {
            wndTemp.m_hWnd = child;
            control = &wndTemp;
        }
        state.m_pOther = control;
        // A control that takes its own update (ON_UPDATE_COMMAND_UI_REFLECT)
        // is asked first.
        if (control != &wndTemp && control->OnCmdMsg(0, MAKELONG(CN_UPDATE_COMMAND_UI, WM_COMMAND + WM_REFLECT_BASE),
                                                     &state, nullptr))
            continue;
        // Buttons that send commands are disabled when nobody handles them;
        // other controls only when they have a handler query answer.
        BOOL disable = disableIfNoHandler;
        if (disable) {
            UINT code = static_cast<UINT>(::SendMessageW(child, WM_GETDLGCODE, 0, 0));
            UINT style = static_cast<UINT>(::GetWindowLongPtrW(child, GWL_STYLE)) & 0x0F;
            disable = (code & DLGC_BUTTON) && (style == BS_PUSHBUTTON || style == BS_DEFPUSHBUTTON);
        }
        state.DoUpdate(target, disable);
    }
    wndTemp.m_hWnd = nullptr;
}

BOOL CWnd::ExecuteDlgInit(LPCWSTR templateName)
{
    if (!templateName)
        return TRUE;
    HINSTANCE module = AfxFindResourceHandle(templateName, MAKEINTRESOURCEW(240) /* RT_DLGINIT */);
    HRSRC found = ::FindResourceW(module, templateName, MAKEINTRESOURCEW(240));
    if (!found)
        return TRUE;  // no initial data is no error
    HGLOBAL loaded = ::LoadResource(module, found);
    return loaded ? ExecuteDlgInit(::LockResource(loaded)) : FALSE;
}

BOOL CWnd::ExecuteDlgInit(LPVOID resource)
{
    // Records: WORD control id, WORD message, DWORD length, then the data
    // (an ANSI string for the list and combo box "add string" messages);
    // a zero id ends the list.
    auto* p = static_cast<const BYTE*>(resource);
    while (p) {
        WORD id, message;
        DWORD length;
        memcpy(&id, p, 2);
        if (id == 0)
            break;
        memcpy(&message, p + 2, 2);
        memcpy(&length, p + 4, 4);
        const char* data = reinterpret_cast<const char*>(p + 8);
        // Message ids in the data are the 16-bit ones of old scripts.
        UINT msg = message;
        if (msg == 0x0401) msg = LB_ADDSTRING;
        if (msg == 0x0403) msg = CB_ADDSTRING;
        if (msg == LB_ADDSTRING || msg == CB_ADDSTRING) {
            int wide = ::MultiByteToWideChar(CP_ACP, 0, data, -1, nullptr, 0);
            std::vector<wchar_t> text(wide > 0 ? wide : 1);
            ::MultiByteToWideChar(CP_ACP, 0, data, -1, text.data(), wide);
            if (::SendDlgItemMessageW(m_hWnd, id, msg, 0, reinterpret_cast<LPARAM>(text.data())) < 0)
                return FALSE;
        } else {
            ::SendDlgItemMessageW(m_hWnd, id, msg, 0, reinterpret_cast<LPARAM>(data));
        }
        p += 8 + length;
    }
    return TRUE;
}

namespace {

// The object saw WM_INITDIALOG through its own map before this runs.
INT_PTR CALLBACK ChildDialogProc(HWND hwnd, UINT message, WPARAM, LPARAM)
{
    if (message != WM_INITDIALOG)
        return FALSE;
    GwCreateTemplateControls(hwnd);
    return TRUE;
}

}  // namespace

BOOL CWnd::CreateDlgIndirect(LPCDLGTEMPLATEW dialogTemplate, CWnd* parent, HINSTANCE instance)
{
    if (!dialogTemplate)
        return FALSE;
    if (!instance)
        instance = AfxGetResourceHandle();
    GwDialogTemplate parts(dialogTemplate);
    GwTemplateControlScope controls(parts);
    const bool hostsControls = !parts.Controls().empty();
    if (hostsControls)
        SetOccDialogInfo(&controls);
    GwHookWindowCreate(this);
    // Dialogs get OnInitDialog from the dialog procedure.
    DLGPROC proc = dynamic_cast<CDialog*>(this) ? GwDialogProc : ChildDialogProc;
    HWND hwnd = ::CreateDialogIndirectParamW(instance, parts.Get(), parent ? parent->m_hWnd : nullptr, proc, 0);
    const bool attached = GwUnhookWindowCreate();
    // The scope ends with this call, on every path: cleared before a window
    // that was never made is let go (PostNcDestroy may delete the object).
    if (hostsControls)
        SetOccDialogInfo(nullptr);
    if (!attached)
        PostNcDestroy();
    if (hwnd && controls.Failed()) {
        ::DestroyWindow(hwnd);  // this object may be gone now (PostNcDestroy)
        return FALSE;
    }
    return hwnd != nullptr && m_hWnd == hwnd;
}

BOOL CWnd::CreateDlg(LPCWSTR templateName, CWnd* parent)
{
    HINSTANCE module = AfxFindResourceHandle(templateName, MAKEINTRESOURCEW(5) /* RT_DIALOG */);
    HRSRC found = ::FindResourceW(module, templateName, MAKEINTRESOURCEW(5));
    HGLOBAL loaded = found ? ::LoadResource(module, found) : nullptr;
    if (!loaded)
        return FALSE;
    if (!CreateDlgIndirect(static_cast<LPCDLGTEMPLATEW>(::LockResource(loaded)), parent, module))
        return FALSE;
    ExecuteDlgInit(templateName);
    return TRUE;
}

BOOL CWnd::UpdateData(BOOL saveAndValidate)
{
    // While the members are written into the controls, the controls'
    // change notifications are not acted on.
    AFX_THREAD_STATE* state = AfxGetThreadState();
    HWND oldLockout = state->m_hLockoutNotifyWindow;
    if (!saveAndValidate)
        state->m_hLockoutNotifyWindow = m_hWnd;
    CDataExchange exchange(this, saveAndValidate);
    BOOL ok = FALSE;
    try {
        DoDataExchange(&exchange);
        ok = TRUE;
    } catch (CUserException* e) {
        e->Delete();  // the validation told the user already
    }
    state->m_hLockoutNotifyWindow = oldLockout;
    return ok;
}
