// "Advance Options": the option flags, the batch login retries and the folder-name grid.
// OK writes the options and applies a grid that was changed (pairs are never lost); Apply
// writes the grid alone; Cancel writes nothing.
#pragma once
#include "classlib/Afx.h"

#include "ConverterSettings.h"
#include "FolderMapGrid.h"
#include "FolderMapTable.h"

enum AdvanceOptionsId : unsigned {
  IDC_ADV_EXPORT_EXISTING = 1007,
  IDC_ADV_PROMPT_FOLDERS = 1021,
  IDC_ADV_RENAME = 1022,
  IDC_ADV_ALL_BOOKS = 1023,
  IDC_ADV_SENT_ITEMS = 1024,
  IDC_ADV_CALENDAR_VIEW = 1025,
  IDC_ADV_UNUSED_LIST = 1009,
  IDC_ADV_RETRY = 1060,
  IDC_ADV_RETRY_COUNT = 1063,
  IDC_ADV_RETRY_SECONDS = 1064,
  IDC_ADV_RETRY_COUNT_SPIN = 1065,
  IDC_ADV_RETRY_SECONDS_SPIN = 1066,
  IDC_ADV_RETRY_COUNT_LABEL = 1067,
  IDC_ADV_RETRY_SECONDS_LABEL = 1068,
  IDC_ADV_USE_DEFAULT = 1003,
  IDC_ADV_APPLY = 1028,
  IDC_ADV_ADD_FOLDER = 1046,
  IDC_ADV_REMOVE_FOLDER = 1047,
  IDC_ADV_GRID = 400,
  IDC_ADD_DESCRIPTION = 1041,
  IDC_ADD_GROUPWISE = 1044,
  IDC_ADD_MBOX = 1045,
};

// "Add Folder": one new pair, checked against the grid's rows.
class CDlgAddFolder : public CDialog {
 public:
  CDlgAddFolder(CWnd* parent, const CFolderMapTable& table);
  CFolderNamePair m_pair;

 protected:
  void OnOK() override;

 private:
  const CFolderMapTable& m_table;
};

class CDlgAdvanceSettings : public CDialog {
 public:
  // The grid starts from the frame's settings (fixed pairs and extra pairs).
  CDlgAdvanceSettings(CWnd* parent, const CConverterSettings& settings, const CFolderMapList& extraPairs);
  // Modeless, for the operator tests (the frame runs it with DoModal).
  BOOL CreateModeless(CWnd* parent);
  bool Modified() const { return m_bModified; }
  const CFolderMapTable& Table() const { return m_table; }
  CFolderMapGrid m_grid;

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnRetryClicked();
  void OnRenameClicked();
  void OnUseDefault();
  void OnAddFolder();
  void OnRemoveFolder();
  void OnApply();
  DECLARE_MESSAGE_MAP()

 private:
  bool Apply();
  void SetModified();
  void EnableRetryControls();
  void EnableGridControls();
  void Enable(UINT id, bool on);
  bool Checked(UINT id) const { return IsDlgButtonChecked(static_cast<int>(id)) == BST_CHECKED; }

  CFolderMapTable m_table;
  bool m_bModified = false;
  CSpinButtonCtrl m_retrySpin, m_delaySpin;
};
