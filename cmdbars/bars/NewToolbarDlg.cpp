/*
 * Asks for a toolbar name, either for a new toolbar or to rename the one passed in. The
 * constructor loads the dialog template, OnInitDialog fills the name field, and OnOK checks the
 * text against the command bars. IDOK is returned only after the name has passed, with the name in
 * m_strName and the id from the check in m_nNewID.
 */
#include "cmdbars/bars/CustomizePages.h"

#include "classlib/WinApp.h"
#include "cmdbars/bars/CommandBar.h"
#include "cmdbars/bars/CustomizeRules.h"
#include "cmdbars/bars/res/TkBarsRes.h"
#include "cmdbars/common/ResourceLoader.h"

CTKPNewToolbarDlg::CTKPNewToolbarDlg(CTKPCommandBars* commandBars, CTKPCommandBar* renamed, CWnd* parent)
    : m_pRenamed(renamed), m_pCommandBars(commandBars)
{
    if (LPCDLGTEMPLATEW found = CTKPResourceLoader::Get()->LoadDialogTemplate(IDD_TKP_NEW_TOOLBAR))
        InitModalIndirect(found, parent);
}

BOOL CTKPNewToolbarDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    if (m_pRenamed) {
        m_strName = m_pRenamed->Title;
        CString caption;
        if (CTKPResourceLoader::Get()->LoadString(caption, IDS_TKP_RENAME_TOOLBAR))
            SetWindowText(caption);
    } else {
        m_strName = TKPNewToolbarName(m_pCommandBars);
    }
    SetDlgItemText(IDC_TKP_TOOLBAR_NAME, m_strName);
    return TRUE;
}

void CTKPNewToolbarDlg::ShowError(const CString& text, UINT icon)
{
    AfxMessageBox(text, MB_OK | icon);
}

void CTKPNewToolbarDlg::OnOK()
{
    GetDlgItemText(IDC_TKP_TOOLBAR_NAME, m_strName);
    UINT id = 0;
    CString text;
    switch (TKPCheckToolbarName(m_pCommandBars, m_strName, m_pRenamed, id)) {
    case TKPNAME_BLANK:
        CTKPResourceLoader::Get()->LoadString(text, IDS_TKP_NAME_BLANK);
        ShowError(text, MB_ICONERROR);
        return;
    case TKPNAME_EXISTS: {
        CString format;
        CTKPResourceLoader::Get()->LoadString(format, IDS_TKP_NAME_EXISTS);
        text.Format(format, static_cast<LPCWSTR>(m_strName));
        ShowError(text, MB_ICONERROR);
        return;
    }
    // Typing another name cannot cure the limit, so the dialog closes as cancelled, whereas a
    // blank or duplicate name leaves it open for another try.
    case TKPNAME_LIMIT:
        CTKPResourceLoader::Get()->LoadString(text, IDS_TKP_TOOLBAR_LIMIT);
        ShowError(text, 0);
        EndDialog(IDCANCEL);
        return;
    default:
        break;
    }
    m_nNewID = id;
    EndDialog(IDOK);
}
