// Dialogs made from dialog-template resources, run modally by our own loop.
#pragma once

#include "classlib/Wnd.h"

// Data exchange between a dialog's controls and its members.
class CDataExchange {
public:
    CDataExchange(CWnd* dialog, BOOL saveAndValidate) : m_pDlgWnd(dialog), m_bSaveAndValidate(saveAndValidate) {}
    CWnd* m_pDlgWnd;
    BOOL m_bSaveAndValidate;
};

class CDialog : public CWnd {
public:
    explicit CDialog(UINT templateId, CWnd* parent = nullptr);

    // Creates the dialog from its template and runs the modal loop until
    // EndDialog; then destroys the window. Returns the EndDialog result, or
    // -1 when the dialog could not be created.
    virtual INT_PTR DoModal();
    void EndDialog(int result);

    virtual BOOL OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();
    BOOL UpdateData(BOOL saveAndValidate = TRUE);

    BOOL PreTranslateMessage(MSG* msg) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

protected:
    virtual void DoDataExchange(CDataExchange*) {}

    UINT m_templateId;
    CWnd* m_pParentWnd;

private:
    void RunModalLoop();
    friend INT_PTR CALLBACK GwDialogProc(HWND, UINT, WPARAM, LPARAM);

    bool m_inModalLoop = false;
    bool m_endModal = false;
    int m_modalResult = -1;
};

INT_PTR CALLBACK GwDialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
