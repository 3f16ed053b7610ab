// The two-page wizard that adds one mailbox record by hand: the GroupWise source with its
// login, network login and archive choice, then the destination folder.
#pragma once
#include <string>

#include "classlib/Afx.h"
#include "classlib/PropertySheet.h"

// What the first page's controls hold when Next is pressed.
struct CSourcePageInput {
  int mode = 1;  // 1 Online, 2 Caching Mailbox Path, 3 Remote Mailbox Path, 4 Command Line
  std::wstring userId, password, address, port, cachingPath, remotePath, commandLine;
  std::wstring shareUser, sharePassword, computer;
  bool archive = false;
  bool specifyArchivePath = false;
  std::wstring archivePath;
};

class CRecordWizardSheet : public CPropertySheet {
  DECLARE_DYNAMIC(CRecordWizardSheet)
 public:
  CRecordWizardSheet();
  ~CRecordWizardSheet() override;

  // Checks the first page's values by mode and, when they pass, stores them; otherwise the
  // message to show, with nothing stored.
  std::wstring TakeSource(const CSourcePageInput& input);
  // Checks the destination: a folder that exists. Empty when it passes.
  static std::wstring CheckDestination(const std::wstring& path);

  int m_nMode = 0;
  std::wstring m_strUserId, m_strPassword, m_strAddress;
  int m_nPort = 0;
  std::wstring m_strCachingPath, m_strRemotePath, m_strCommandLine;
  std::wstring m_strShareUser, m_strSharePassword, m_strComputer;
  int m_nOutputKind = 0;
  std::wstring m_strDestination;
  bool m_bArchive = false;
  std::wstring m_strArchivePath;
  bool m_bFinished = false;

 private:
  void Blank();
};

class CMorvaSourceWizard : public CPropertyPage {
  DECLARE_DYNAMIC(CMorvaSourceWizard)
 public:
  CMorvaSourceWizard();

  CString m_strCachingPath, m_strArchivePath, m_strRemotePath;  // kept from one run to the next

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnInitDialog() override;
  BOOL OnSetActive() override;
  BOOL OnQueryCancel() override;
  LRESULT OnWizardBack() override { return 0; }
  LRESULT OnWizardNext() override;
  BOOL OnWizardFinish() override { return TRUE; }
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

 private:
  void SelectMode(int mode);
  void UpdateArchiveControls();
  void Browse(int target, const wchar_t* title);
  std::wstring Text(int id) const;
  void Enable(int id, bool on);
  int m_nMode = 1;
  CEdit m_editShareUser, m_editSharePassword, m_editComputer;
};

class CMorvaSourceWizardSaveOptions : public CPropertyPage {
  DECLARE_DYNAMIC(CMorvaSourceWizardSaveOptions)
 public:
  CMorvaSourceWizardSaveOptions();

  CString m_strDestination;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnInitDialog() override;
  BOOL OnSetActive() override;
  LRESULT OnWizardBack() override { return 0; }
  LRESULT OnWizardNext() override { return 0; }
  BOOL OnWizardFinish() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
};

// The system's folder browser; false when the operator cancels.
bool BrowseForFolder(CWnd* owner, const wchar_t* title, std::wstring& folder);
