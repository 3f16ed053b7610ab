// The About box: the program's name and version, and what it does.
#pragma once
#include "classlib/Afx.h"

#include "WhiteStatic.h"

enum AboutDialogId : unsigned { IDC_ABOUT_VERSION = 1101, IDC_ABOUT_PURPOSE = 1102 };

class CAboutDlg : public CDialog {
 public:
  explicit CAboutDlg(CWnd* parent);
  CWhiteStatic m_version, m_purpose;

 protected:
  BOOL OnInitDialog() override;
};
