// The dialogs a batch run asks its folder questions with: the folders of one mailbox to take
// ("Folder Selection", ticked list), the folder or address-book names to include or exclude in
// every mailbox, and the summary of that choice.
#pragma once
#include "classlib/Afx.h"

#include <string>
#include <vector>

enum BatchFolderDialogId : unsigned {
  IDC_SELECTION_LIST = 1009,
  IDC_SELECTION_NEVER_AGAIN = 1007,
  IDC_FILTER_INSERT = 1037,
  IDC_FILTER_LIST = 1036,
  IDC_FILTER_INCLUDE = 1031,
  IDC_FILTER_EXCLUDE = 1032,
  IDC_FILTER_NEW_NAME = 1038,
  IDC_SUMMARY_TEXT = 1039,
};

// Folder paths of the mailbox just opened, all ticked, in reverse order; OK returns the ticked.
class CFolderSelectionDlg : public CDialog {
 public:
  explicit CFolderSelectionDlg(CWnd* parent);
  BOOL CreateModeless(CWnd* parent);
  const std::vector<std::wstring>* m_pFolders = nullptr;
  std::vector<std::wstring> m_arrSelected;
  BOOL m_bShowAgain = TRUE;
  CListCtrl m_list;

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
};

// Names to include or exclude in every mailbox: the standard folders, or the address books.
class CFolderFilterDlg : public CDialog {
 public:
  explicit CFolderFilterDlg(CWnd* parent);
  BOOL CreateModeless(CWnd* parent);
  BOOL m_bInclude = TRUE;
  BOOL m_bAddressBooks = FALSE;
  std::vector<std::wstring> m_arrNames;
  std::vector<std::wstring> m_arrSelected;
  CListCtrl m_list;
  // The value of the radio group 1031: 0 include, 1 exclude (-1 until the dialog opens).
  int m_nIncludeMode = -1;

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnInsertFolder();
  DECLARE_MESSAGE_MAP()
};

// Shows a folder filter's choice before it is taken; OK takes it, the Cancel button goes back to
// the list, Escape and the close box do nothing.
class CBatchSummaryDlg : public CDialog {
 public:
  explicit CBatchSummaryDlg(CWnd* parent);
  BOOL CreateModeless(CWnd* parent);
  // The text the summary shows.
  static std::wstring SummaryText(const std::vector<std::wstring>* names, BOOL include);

  // Set by the opener: the names chosen (not owned) and whether they are included.
  const std::vector<std::wstring>* m_pNames = nullptr;
  BOOL m_bInclude = TRUE;

 protected:
  BOOL OnInitDialog() override;
  BOOL PreTranslateMessage(MSG* msg) override;
  void OnClose() {}
  DECLARE_MESSAGE_MAP()
};
