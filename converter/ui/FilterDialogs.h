// The filter dialogs: "Batch File Options" (how every mailbox's folders are chosen, item types
// and dates), "Export Options" (item types, dates and the destination of a single mailbox) and
// "Date Range Selection" (one range for their lists). The date-range list holds at
// most the save request's 1,000 ranges.
#pragma once
#include "classlib/Afx.h"

#include <string>

#include "FilterSettings.h"
#include "MigrationDriver.h"
#include "PathBrowseEdit.h"
#include "cmdbars/common/HyperLink.h"

enum FilterDialogId : unsigned {
  IDC_OPTION_ALL = 1033,
  IDC_OPTION_SELECTED = 1034,
  IDC_OPTION_FILTER_FOLDERS = 1007,
  IDC_OPTION_GRID = 1008,
  IDC_OPTION_FILTER_BOOKS = 1075,
  IDC_FILTER_MAIL = 1048,
  IDC_FILTER_CALENDAR = 1009,
  IDC_FILTER_TASKS = 1010,
  IDC_FILTER_CONTACTS = 1011,
  IDC_FILTER_PERIOD_MODE = 1049,
  IDC_FILTER_RANGE_MODE = 1050,
  IDC_FILTER_PERIOD = 1051,
  IDC_FILTER_RANGES = 1052,
  IDC_FILTER_ADD = 1053,
  IDC_FILTER_REMOVE = 1004,
  IDC_FILTER_HELP = 1076,
  IDC_RANGE_START = 1059,
  IDC_RANGE_END = 1060,
  // Export Options: its own ids for three of the item types, the destination and Export.
  IDC_EXPORT_CALENDAR = 1008,
  IDC_EXPORT_TASKS = 1009,
  IDC_EXPORT_CONTACTS = 1010,
  IDC_EXPORT_DESTINATION = 1056,
  IDC_EXPORT_BUTTON = 1074,
};

class CExportOptionsDlg;
class CBatchFileOptionsDlg;

class CDateRangeDlg : public CDialog {
 public:
  explicit CDateRangeDlg(CWnd* parent);
  BOOL CreateModeless(CWnd* parent);
  std::wstring m_strStart, m_strEnd;  // "%m/%d/%Y"
  // The dialog whose list a new range must not repeat (at most one is set).
  const CExportOptionsDlg* m_pExportOwner = nullptr;
  const CBatchFileOptionsDlg* m_pBatchOwner = nullptr;

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
};

// The item types and dates both filter dialogs share (their check boxes' ids differ).
class CFilterOptionsDlg : public CDialog {
 public:
  // Whether the range list holds this start and end already.
  bool IsDuplicateRange(const std::wstring& start, const std::wstring& end) const;
  // Adds a row to the range list; false (with a message) when it holds the most it may.
  bool AddRange(const std::wstring& start, const std::wstring& end);

  ::CFilterSettings* m_pSettings = nullptr;
  CListCtrl m_ranges;
  CComboBox m_period;
  // The date filter chosen (the value of the radio group 1049): 0 a period, 1 the ranges.
  int m_nDateFilter = 0;

 protected:
  struct CItemIds {
    UINT mail, calendar, tasks, contacts;
  };
  explicit CFilterOptionsDlg(const CItemIds& ids) : m_ids(ids) {}
  BOOL OnInitDialog() override;
  // The filter's part of accepting: item types, then the period or the ranges into the
  // settings; false (after its message) when the dialog stays open.
  bool AcceptFilter();
  // The dialog's own radio groups, read with the date filter's once the item types passed.
  virtual void ReadChoices() {}
  // The dialog's own radio groups, shown with the date filter's when it opens.
  virtual void PushChoices() {}
  void OnDateMode();
  void OnAdd();
  void OnRemove();
  DECLARE_MESSAGE_MAP()

 private:
  CItemIds m_ids;
};

class CBatchFileOptionsDlg : public CFilterOptionsDlg {
 public:
  explicit CBatchFileOptionsDlg(CWnd* parent);
  BOOL CreateModeless(CWnd* parent);
  int m_nFolderOption = -1;  // 0 all, 1 ask per mailbox, 2 folder filter, 3 from the list, 4 book filter
  // "To know more about these optione , please click here": it only tells the dialog of a click.
  CTKHyperLink m_helpLink;

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  void ReadChoices() override;
  void PushChoices() override;
  void OnHelpLink();
  DECLARE_MESSAGE_MAP()
};

// What Export Options ends with when everything was chosen (Cancel gives IDCANCEL).
constexpr int RESULT_EXPORT = -2;

class CExportOptionsDlg : public CFilterOptionsDlg {
 public:
  explicit CExportOptionsDlg(CWnd* parent);
  BOOL CreateModeless(CWnd* parent);
  CPathBrowseEdit m_destination;

 protected:
  BOOL OnInitDialog() override;
  // Enter and the Export button alike.
  void OnOK() override { OnExport(); }
  void OnExport();
  DECLARE_MESSAGE_MAP()
};

extern const wchar_t kTooManyRanges[];
