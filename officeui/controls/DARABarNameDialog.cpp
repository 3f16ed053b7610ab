#include "officeui/controls/DARABarNameDialog.h"

#include "classlib/DataExchange.h"

namespace {
enum { kTemplate = 16130, kNameEdit = 16516 };
}  // namespace

BEGIN_MESSAGE_MAP(CDARABarNameDialog, CDialog)
    ON_EN_UPDATE(kNameEdit, OnUpdateToolbarName)
END_MESSAGE_MAP()

CDARABarNameDialog::CDARABarNameDialog(CWnd* pParent) : CDialog(kTemplate, pParent)
{
}

void CDARABarNameDialog::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDOK, m_btnOk);
    DDX_Text(pDX, kNameEdit, m_strToolbarName);
}

BOOL CDARABarNameDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    if (CWnd* main = AfxGetMainWnd())
        if (main->GetSafeHwnd() && (main->GetExStyle() & WS_EX_LAYOUTRTL))
            ModifyStyleEx(0, WS_EX_LAYOUTRTL);
    m_btnOk.EnableWindow(!m_strToolbarName.IsEmpty());
    return TRUE;
}

void CDARABarNameDialog::OnUpdateToolbarName()
{
    UpdateData(TRUE);
    m_btnOk.EnableWindow(!m_strToolbarName.IsEmpty());
}
