// Dialogs made from dialog templates (resources or in memory): modal, run by
// the framework's modal loop, or modeless.
#pragma once

#include "classlib/DataExchange.h"
#include "classlib/Wnd.h"

class CDialog : public CWnd {
    DECLARE_DYNAMIC(CDialog)
public:
    CDialog();
    explicit CDialog(UINT templateId, CWnd* parent = nullptr);
    explicit CDialog(LPCWSTR templateName, CWnd* parent = nullptr);

    // Modeless: the dialog stays after Create returns; the program destroys
    // it (DestroyWindow) when done.
    virtual BOOL Create(LPCWSTR templateName, CWnd* parent = nullptr);
    virtual BOOL Create(UINT templateId, CWnd* parent = nullptr);
    virtual BOOL CreateIndirect(LPCDLGTEMPLATEW dialogTemplate, CWnd* parent = nullptr);
    // A modal dialog from a template in memory (DoModal then uses it).
    BOOL InitModalIndirect(LPCDLGTEMPLATEW dialogTemplate, CWnd* parent = nullptr);

    // Creates the dialog and runs the modal loop until EndDialog; then
    // destroys the window. Returns the EndDialog result, IDABORT when the
    // program is quitting, or -1 when the dialog could not be created.
    virtual INT_PTR DoModal();
    void EndDialog(int result);

    virtual BOOL OnInitDialog();
    virtual void PreInitDialog() {}
    virtual void OnOK();
    virtual void OnCancel();

    void NextDlgCtrl() const { ::SendMessageW(m_hWnd, WM_NEXTDLGCTL, 0, 0); }
    void PrevDlgCtrl() const { ::SendMessageW(m_hWnd, WM_NEXTDLGCTL, 1, 0); }
    void GotoDlgCtrl(CWnd* control);
    void SetDefID(UINT id) { ::SendMessageW(m_hWnd, DM_SETDEFID, id, 0); }
    DWORD GetDefID() const { return static_cast<DWORD>(::SendMessageW(m_hWnd, DM_GETDEFID, 0, 0)); }
    void MapDialogRect(LPRECT rect) const { ::MapDialogRect(m_hWnd, rect); }
    void SetHelpID(UINT id) { m_nIDHelp = id; }

    BOOL PreTranslateMessage(MSG* msg) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    UINT m_nIDHelp = 0;
    LPCWSTR m_lpszTemplateName = nullptr;
    LPCDLGTEMPLATEW m_lpDialogTemplate = nullptr;
    CWnd* m_pParentWnd = nullptr;

protected:
    // The template to make the dialog from (resource or memory), and the
    // module that holds it.
    LPCDLGTEMPLATEW FindTemplate(HINSTANCE& module) const;
    // The window a modal dialog is owned by (and disables).
    HWND PreModal();
    void PostModal();
    UINT m_templateId = 0;
    friend INT_PTR CALLBACK GwDialogProc(HWND, UINT, WPARAM, LPARAM);

private:
    HWND m_hWndTop = nullptr;   // the top-level window disabled while modal
    bool m_ownerWasEnabled = false;
};

INT_PTR CALLBACK GwDialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
