// The small modal dialog in which the user types the name of a new toolbar
// or a new name for an existing one; OK is enabled only with a name.
#pragma once

#include "classlib/Afx.h"

class CDARABarNameDialog : public CDialog {
public:
    explicit CDARABarNameDialog(CWnd* pParent);

    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnUpdateToolbarName();
    DECLARE_MESSAGE_MAP()

private:
    CButton m_btnOk;

public:
    CString m_strToolbarName;
};
