// The filter dialogs: "Batch File Options" (how every mailbox's folders are chosen, item types
// and dates) and "Date Range Selection" (one range for its list). The date-range list holds at
// most the save request's 1,000 ranges.
#pragma once
#include "classlib/Afx.h"

#include <string>

#include "MigrationDriver.h"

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
};

// Predicate the date-range dialog asks: is this range listed already?
class IDateRangeOwner {
 public:
  virtual ~IDateRangeOwner() = default;
  virtual bool IsDuplicateRange(const std::wstring& start, const std::wstring& end) const = 0;
};

class CDateRangeDlg : public CDialog {
 public:
  explicit CDateRangeDlg(CWnd* parent);
  BOOL CreateModeless(CWnd* parent);
  std::wstring m_strStart, m_strEnd;  // "%m/%d/%Y"
  const IDateRangeOwner* m_pOwner = nullptr;

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
};

class CBatchFileOptionsDlg : public CDialog, public IDateRangeOwner {
 public:
  explicit CBatchFileOptionsDlg(CWnd* parent);
  BOOL CreateModeless(CWnd* parent);
  bool IsDuplicateRange(const std::wstring& start, const std::wstring& end) const override;
  // Adds a row to the range list; false (with a message) when it holds the most it may.
  bool AddRange(const std::wstring& start, const std::wstring& end);

  int m_nFolderOption = -1;  // 0 all, 1 ask per mailbox, 2 folder filter, 3 from the list, 4 book filter
  pipeline::CFilterSettings* m_pSettings = nullptr;
  CListCtrl m_ranges;
  CComboBox m_period;

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnDateMode();
  void OnAdd();
  void OnRemove();
  void OnHelpLink();
  DECLARE_MESSAGE_MAP()
};

extern const wchar_t kTooManyRanges[];
