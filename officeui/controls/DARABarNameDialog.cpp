/*
 * Moves the typed name between the edit box and m_strToolbarName and derives the state of OK from
 * it, at start and on each edit.
 */
#include "officeui/controls/DARABarNameDialog.h"

#include "officeui/controls/DARAControlMarks.h"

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
    // The base class runs DoDataExchange(), which attaches m_btnOk; the button cannot be used
    // before this call.
    CDialog::OnInitDialog();
    DARAFollowMainWindowLayout(this);
    m_btnOk.EnableWindow(!m_strToolbarName.IsEmpty());
    return TRUE;
}

void CDARABarNameDialog::OnUpdateToolbarName()
{
    UpdateData(TRUE);
    m_btnOk.EnableWindow(!m_strToolbarName.IsEmpty());
}
