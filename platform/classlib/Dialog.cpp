/*
 * Creates dialogs from resource or in-memory templates and runs them modeless or modal.
 * FindTemplate picks the template for Create and DoModal, and GwDialogProc handles WM_INITDIALOG
 * by making the template's OLE controls before it calls PreInitDialog and OnInitDialog. DoModal
 * disables the owner in PreModal, runs the loop, and lets PostModal enable the owner again before
 * the window is destroyed. EndDialog, reached from OnOK and OnCancel, supplies the result.
 * WF_CONTINUEMODAL tells DoModal whether the dialog was already ended during set-up.
 */
#include "classlib/Dialog.h"

#include "classlib/DialogTemplate.h"
#include "classlib/WinApp.h"

IMPLEMENT_DYNAMIC(CDialog, CWnd)

CDialog::CDialog() = default;

CDialog::CDialog(UINT templateId, CWnd* parent)
    : m_nIDHelp(templateId), m_lpszTemplateName(MAKEINTRESOURCEW(templateId)), m_pParentWnd(parent),
      m_templateId(templateId)
{
}

// The name is stored as a pointer, so the string must stay valid until the dialog has been created
// and initialised.
CDialog::CDialog(LPCWSTR templateName, CWnd* parent) : m_lpszTemplateName(templateName), m_pParentWnd(parent)
{
    // A template number can travel inside the pointer (MAKEINTRESOURCE). Only then is there an id
    // to take over; a real string leaves both ids at 0.
    if (IS_INTRESOURCE(templateName))
        m_nIDHelp = m_templateId = static_cast<UINT>(reinterpret_cast<UINT_PTR>(templateName));
}

// Returning FALSE leaves a message to the system's default dialog handling. For WM_INITDIALOG the
// result of OnInitDialog is passed on: TRUE lets the system set the focus, FALSE keeps the focus
// the program chose.
INT_PTR CALLBACK GwDialogProc(HWND hwnd, UINT message, WPARAM, LPARAM)
{
    if (message != WM_INITDIALOG)
        return FALSE;
    // The template's OLE controls exist before the program's set-up runs.
    if (!GwCreateTemplateControls(hwnd))
        return FALSE;
    // Finds the CDialog already attached to this window; a window without one keeps the default
    // set-up.
    auto* dialog = dynamic_cast<CDialog*>(CWnd::FromHandlePermanent(hwnd));
    if (!dialog)
        return TRUE;
    dialog->PreInitDialog();
    return dialog->OnInitDialog();
}

// A template in memory wins over a name. The module is set on every path, since the callers pass
// it on to window creation.
LPCDLGTEMPLATEW CDialog::FindTemplate(HINSTANCE& module) const
{
    module = AfxGetResourceHandle();
    if (m_lpDialogTemplate)
        return m_lpDialogTemplate;
    if (!m_lpszTemplateName)
        return nullptr;
    module = AfxFindResourceHandle(m_lpszTemplateName, MAKEINTRESOURCEW(5) /* RT_DIALOG */);
    HRSRC resource = ::FindResourceW(module, m_lpszTemplateName, MAKEINTRESOURCEW(5));
    HGLOBAL loaded = resource ? ::LoadResource(module, resource) : nullptr;
    // Resource memory stays loaded with its module, so the pointer needs no release.
    return loaded ? static_cast<LPCDLGTEMPLATEW>(::LockResource(loaded)) : nullptr;
}

// Clearing the name makes OnInitDialog skip ExecuteDlgInit, which looks up list contents by name.
// The template is not copied and must outlive DoModal.
BOOL CDialog::InitModalIndirect(LPCDLGTEMPLATEW dialogTemplate, CWnd* parent)
{
    m_lpDialogTemplate = dialogTemplate;
    m_lpszTemplateName = nullptr;
    if (parent)
        m_pParentWnd = parent;
    return dialogTemplate != nullptr;
}

BOOL CDialog::Create(LPCWSTR templateName, CWnd* parent)
{
    m_lpszTemplateName = templateName;
    // A help id that is already set is kept.
    if (IS_INTRESOURCE(templateName) && !m_nIDHelp)
        m_nIDHelp = static_cast<UINT>(reinterpret_cast<UINT_PTR>(templateName));
    m_pParentWnd = parent;
    HINSTANCE module;
    LPCDLGTEMPLATEW dialogTemplate = FindTemplate(module);
    if (!dialogTemplate)
        return FALSE;
    return CreateDlgIndirect(dialogTemplate, parent, module);
}

BOOL CDialog::Create(UINT templateId, CWnd* parent)
{
    m_templateId = templateId;
    return Create(MAKEINTRESOURCEW(templateId), parent);
}

BOOL CDialog::CreateIndirect(LPCDLGTEMPLATEW dialogTemplate, CWnd* parent)
{
    m_pParentWnd = parent;
    return CreateDlgIndirect(dialogTemplate, parent, AfxGetInstanceHandle());
}

HWND CDialog::PreModal()
{
    HWND owner = m_pParentWnd ? m_pParentWnd->m_hWnd : nullptr;
    if (!owner) {
        // The main window owns dialogs without a parent, unless it is this one.
        CWnd* main = AfxGetMainWnd();
        if (main && main != this && main->m_hWnd && ::IsWindowVisible(main->m_hWnd))
            owner = main->m_hWnd;
    }
    // Only a top-level window can own a dialog. Given a view inside a frame, this climbs to the
    // frame and disables that.
    while (owner && (::GetWindowLongPtrW(owner, GWL_STYLE) & WS_CHILD))
        owner = ::GetParent(owner);
    m_hWndTop = owner;
    // With nested dialogs the owner may be disabled already. Remembering this keeps PostModal from
    // enabling a window that an outer dialog still holds disabled.
    m_ownerWasEnabled = owner && ::IsWindowEnabled(owner);
    if (m_ownerWasEnabled)
        ::EnableWindow(owner, FALSE);
    return owner;
}

void CDialog::PostModal()
{
    if (m_ownerWasEnabled && ::IsWindow(m_hWndTop)) {
        ::EnableWindow(m_hWndTop, TRUE);
        // The owner gets activated before the dialog goes, so activation
        // does not jump to another program.
        ::SetActiveWindow(m_hWndTop);
    }
    m_hWndTop = nullptr;
    m_ownerWasEnabled = false;
}

INT_PTR CDialog::DoModal()
{
    HINSTANCE module;
    LPCDLGTEMPLATEW dialogTemplate = FindTemplate(module);
    if (!dialogTemplate)
        return -1;

    HWND owner = PreModal();
    m_nModalResult = -1;
    // Set before the window exists, because OnInitDialog runs during creation and may already call
    // EndDialog.
    m_nFlags |= WF_CONTINUEMODAL;
    // Holds the template without its OLE controls; the scope below offers those to GwDialogProc.
    // Both must live until creation has returned.
    GwDialogTemplate parts(dialogTemplate);
    GwTemplateControlScope controls(parts);
    // Lets the window be attached to this object while it is being created, so that GwDialogProc
    // can find it at WM_INITDIALOG.
    GwHookWindowCreate(this);
    HWND hwnd = ::CreateDialogIndirectParamW(module, parts.Get(), owner, GwDialogProc, 0);
    bool attached = GwUnhookWindowCreate();
    // A failed OLE control does not stop the system from creating the dialog, so the scope is
    // asked and the incomplete window removed.
    if (hwnd && controls.Failed()) {
        ::DestroyWindow(hwnd);
        hwnd = nullptr;
    }
    int result = -1;
    if (hwnd && attached && m_hWnd == hwnd) {
        // EndDialog may have run already (in OnInitDialog).
        if (m_nFlags & WF_CONTINUEMODAL) {
            // The dialog is shown once the loop becomes idle, unless it is already visible by
            // then. DS_NOIDLEMSG in the template suppresses idle messages to the owner.
            DWORD flags = MLF_SHOWONIDLE;
            if (GetStyle() & DS_NOIDLEMSG)
                flags |= MLF_NOIDLEMSG;
            result = RunModalLoop(flags);
            if (result == -1 && m_nModalResult == -1)
                result = IDABORT;  // WM_QUIT ended it
        } else {
            result = m_nModalResult;
        }
    } else if (hwnd && !attached) {
        ::DestroyWindow(hwnd);  // not ours: cannot happen unless the hook failed
    }
    m_nFlags &= ~WF_CONTINUEMODAL;
    if (m_hWnd) {
        ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0,
                       SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOZORDER);
    }
    PostModal();
    if (m_hWnd)
        ::DestroyWindow(m_hWnd);
    return hwnd ? result : -1;
}

void CDialog::EndDialog(int result)
{
    // The flags tell who runs the dialog. With the framework's loop running or still to come, the
    // result goes to EndModalLoop; otherwise it is stored and the system's EndDialog is called.
    if (m_nFlags & (WF_MODALLOOP | WF_CONTINUEMODAL))
        EndModalLoop(result);
    else
        m_nModalResult = result;
    // A modeless dialog made by the system's modal loop ends through it.
    if (m_hWnd && !(m_nFlags & WF_MODALLOOP) && !(m_nFlags & WF_CONTINUEMODAL))
        ::EndDialog(m_hWnd, result);
}

BOOL CDialog::OnInitDialog()
{
    // The template's list contents first, then the members into the
    // controls (a failure leaves the template's values).
    if (m_lpszTemplateName)
        ExecuteDlgInit(m_lpszTemplateName);
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnOK()
{
    // If a value fails validation the dialog stays open and the user can correct it.
    if (UpdateData(TRUE))
        EndDialog(IDOK);
}

void CDialog::OnCancel()
{
    EndDialog(IDCANCEL);
}

void CDialog::GotoDlgCtrl(CWnd* control)
{
    // With TRUE as the last argument, WM_NEXTDLGCTL takes a window handle. Unlike a plain SetFocus
    // it also keeps the default button in step.
    if (control && control->m_hWnd)
        ::SendMessageW(m_hWnd, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(control->m_hWnd), TRUE);
}

BOOL CDialog::PreTranslateMessage(MSG* msg)
{
    // Keyboard navigation (Tab, Enter = OK, Escape = Cancel) for the dialog.
    if (msg->message >= WM_KEYFIRST && msg->message <= WM_KEYLAST && m_hWnd &&
        (msg->hwnd == m_hWnd || ::IsChild(m_hWnd, msg->hwnd)))
        return ::IsDialogMessageW(m_hWnd, msg);
    return FALSE;
}

BOOL CDialog::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // The map first (a dialog may handle IDOK itself), then the defaults.
    if (CWnd::OnCommand(wParam, lParam))
        return TRUE;
    // A nonzero lParam is a control's handle, and of its notifications only a click counts. Menu
    // and keyboard commands have a zero lParam and pass: an accelerator for IDCANCEL has 1 in the
    // high word and still reaches OnCancel.
    if (HIWORD(wParam) != BN_CLICKED && lParam)
        return FALSE;
    switch (LOWORD(wParam)) {
    case IDOK:
        OnOK();
        return TRUE;
    case IDCANCEL:
        OnCancel();
        return TRUE;
    default:
        return FALSE;
    }
}
