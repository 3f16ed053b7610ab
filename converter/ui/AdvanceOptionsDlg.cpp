/*
 * Runs the options dialog and its small "Add Folder" dialog, both built from templates in memory.
 * The folder pairs live in m_table, a working copy loaded in the constructor; the grid shows its
 * rows, and each handler that changes them redraws the grid and calls SetModified. Pairs reach the
 * application's settings through Apply, while the check boxes and retry numbers are read from the
 * controls and written in OnOK.
 */
#include "AdvanceOptionsDlg.h"

#include <commctrl.h>

#include "DialogTemplateBuffer.h"

namespace {
// An auto check box flips its own mark before the click is reported, so the click handlers can
// read the new state straight away.
const DWORD kCheck = BS_AUTOCHECKBOX | WS_TABSTOP;
const DWORD kPush = BS_PUSHBUTTON | WS_TABSTOP;
// ES_NUMBER filters typed characters but sets no upper limit; OnOK applies the limits.
const DWORD kNumber = WS_BORDER | ES_NUMBER | ES_AUTOHSCROLL | WS_TABSTOP;

const CDialogTemplateBuffer& AdvanceTemplate() {
  // Built on the first call and kept until the program ends, so the pointer from Get stays usable
  // after the constructor returns.
  static const CDialogTemplateBuffer buffer(
      L"Advance Options", 336, 242,
      {
          {L"BUTTON", L"Change the name of GroupWise folders while migrating into MBOX", IDC_ADV_RENAME, kCheck, 14,
           8, 300, 10},
          {L"BUTTON", L"Advance settings for Sent Items", IDC_ADV_SENT_ITEMS, kCheck, 14, 20, 300, 10},
          {L"BUTTON", L"GroupWise login options for batch file", IDC_ADV_RETRY, kCheck, 14, 32, 300, 10},
          {L"STATIC", L"No of times retry", IDC_ADV_RETRY_COUNT_LABEL, 0, 26, 46, 60, 10},
          {L"EDIT", L"", IDC_ADV_RETRY_COUNT, kNumber, 88, 44, 30, 12},
          {L"msctls_updown32", L"", IDC_ADV_RETRY_COUNT_SPIN,
           UDS_ALIGNRIGHT | UDS_SETBUDDYINT | UDS_ARROWKEYS | UDS_NOTHOUSANDS, 118, 44, 10, 12},
          {L"STATIC", L"Time elapsed (sec) between retry", IDC_ADV_RETRY_SECONDS_LABEL, 0, 140, 46, 110, 10},
          {L"EDIT", L"", IDC_ADV_RETRY_SECONDS, kNumber, 252, 44, 30, 12},
          {L"msctls_updown32", L"", IDC_ADV_RETRY_SECONDS_SPIN,
           UDS_ALIGNRIGHT | UDS_SETBUDDYINT | UDS_ARROWKEYS | UDS_NOTHOUSANDS, 282, 44, 10, 12},
          // Carried through unchanged: never shown.
          {L"BUTTON", L"Export into existing folders in MBOX", IDC_ADV_EXPORT_EXISTING, kCheck, 14, 60, 10, 10},
          {L"BUTTON", L"Prompt for folder selection for each mailbox, while using batch file mode",
           IDC_ADV_PROMPT_FOLDERS, kCheck, 26, 60, 10, 10},
          {L"BUTTON", L"Show all address books", IDC_ADV_ALL_BOOKS, kCheck, 38, 60, 10, 10},
          {L"BUTTON", L"Do not save Calendar items in Calendar view", IDC_ADV_CALENDAR_VIEW, kCheck, 50, 60, 10, 10},
          // A list the dialog keeps out of sight and never uses.
          {L"SysListView32", L"", IDC_ADV_UNUSED_LIST, LVS_REPORT, 62, 60, 10, 10},
          {L"BUTTON", L"Use Default", IDC_ADV_USE_DEFAULT, kPush, 14, 198, 60, 14},
          {L"BUTTON", L"Add Folder (s)", IDC_ADV_ADD_FOLDER, kPush, 80, 198, 60, 14},
          {L"BUTTON", L"Remove Folder", IDC_ADV_REMOVE_FOLDER, kPush, 146, 198, 60, 14},
          {L"BUTTON", L"Apply", IDC_ADV_APPLY, kPush, 262, 198, 60, 14},
          {L"BUTTON", L"OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 206, 222, 56, 14},
          {L"BUTTON", L"Cancel", IDCANCEL, kPush, 266, 222, 56, 14},
      });
  return buffer;
}

const CDialogTemplateBuffer& AddFolderTemplate() {
  static const CDialogTemplateBuffer buffer(
      L"Add Folder", 210, 124,
      {
          {L"STATIC", L"Folder Description:", 1040, 0, 10, 14, 76, 10},
          {L"EDIT", L"", IDC_ADD_DESCRIPTION, WS_BORDER | ES_AUTOHSCROLL | WS_TABSTOP, 88, 12, 110, 12},
          {L"STATIC", L"GW Folder:", 1042, 0, 10, 34, 76, 10},
          {L"EDIT", L"", IDC_ADD_GROUPWISE, WS_BORDER | ES_AUTOHSCROLL | WS_TABSTOP, 88, 32, 110, 12},
          {L"STATIC", L"MBOX Folder Name:", 1043, 0, 10, 54, 76, 10},
          {L"EDIT", L"", IDC_ADD_MBOX, WS_BORDER | ES_AUTOHSCROLL | WS_TABSTOP, 88, 52, 110, 12},
          {L"BUTTON", L"OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 88, 100, 50, 14},
          {L"BUTTON", L"Cancel", IDCANCEL, kPush, 148, 100, 50, 14},
      });
  return buffer;
}

std::wstring ItemText(const CWnd& dialog, UINT id) {
  CString text;
  dialog.GetDlgItemText(static_cast<int>(id), text);
  return text.GetString();
}
}  // namespace

// --- Add Folder -----------------------------------------------------------------------------

CDlgAddFolder::CDlgAddFolder(CWnd* parent, const CFolderMapTable& table) : CDialog(), m_table(table) {
  // m_table is a reference to the caller's table, which therefore has to outlive this dialog.
  InitModalIndirect(AddFolderTemplate().Get(), parent);
}

// Checks the three texts as one pair against the caller's rows. A refused pair leaves the dialog
// open with the typed texts in place, and m_pair is set just before closing with IDOK, so the
// caller must read it after that result alone.
void CDlgAddFolder::OnOK() {
  CFolderNamePair pair{ItemText(*this, IDC_ADD_DESCRIPTION), ItemText(*this, IDC_ADD_GROUPWISE),
                       ItemText(*this, IDC_ADD_MBOX)};
  std::wstring problem = m_table.CheckNewPair(pair);
  if (!problem.empty()) {
    AfxMessageBox(problem.c_str());
    return;
  }
  m_pair = pair;
  EndDialog(IDOK);
}

// --- Advance Options ------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CDlgAdvanceSettings, CDialog)
  ON_BN_CLICKED(IDC_ADV_RETRY, OnRetryClicked)
  ON_BN_CLICKED(IDC_ADV_RENAME, OnRenameClicked)
  ON_BN_CLICKED(IDC_ADV_USE_DEFAULT, OnUseDefault)
  ON_BN_CLICKED(IDC_ADV_ADD_FOLDER, OnAddFolder)
  ON_BN_CLICKED(IDC_ADV_REMOVE_FOLDER, OnRemoveFolder)
  ON_BN_CLICKED(IDC_ADV_APPLY, OnApply)
END_MESSAGE_MAP()

CDlgAdvanceSettings::CDlgAdvanceSettings(CWnd* parent, const CConverterSettings& settings, const CFolderMapList& extraPairs) {
  // The rows are loaded before the window exists, because OnInitDialog shows them in the grid.
  m_table.Load(settings, extraPairs);
  InitModalIndirect(AdvanceTemplate().Get(), parent);
}

BOOL CDlgAdvanceSettings::CreateModeless(CWnd* parent) { return CreateIndirect(AdvanceTemplate().Get(), parent); }

BOOL CDlgAdvanceSettings::OnInitDialog() {
  CDialog::OnInitDialog();
  // Hidden controls still exist and keep their check marks, so OnOK reads back the values loaded
  // below and stores them again.
  for (UINT hidden :
       {IDC_ADV_EXPORT_EXISTING, IDC_ADV_PROMPT_FOLDERS, IDC_ADV_ALL_BOOKS, IDC_ADV_CALENDAR_VIEW, IDC_ADV_UNUSED_LIST})
    ::ShowWindow(::GetDlgItem(GetSafeHwnd(), static_cast<int>(hidden)), SW_HIDE);
  // The grid is not part of the template. It has to be created before its rows are shown and
  // before EnableGridControls looks it up by id.
  m_grid.CreateGrid(this, CRect(25, 114, 489, 304), IDC_ADV_GRID);
  m_grid.ShowRows(m_table.m_rows);
  // Takes over an edited cell. The grid's row number is used directly as an index into m_rows, so
  // the grid has to be redrawn whenever rows are added, removed or replaced. Column 1 changes the
  // GroupWise name and any other column the MBOX name; the description is never changed here.
  m_grid.m_onCellEdited = [this](int row, int column, const std::wstring& text) {
    std::wstring problem = CFolderMapTable::CheckCellText(text);
    if (!problem.empty()) {
      AfxMessageBox(problem.c_str());
      return false;  // the cell keeps its earlier text
    }
    CFolderNamePair& entry = m_table.m_rows[static_cast<size_t>(row)];
    (column == 1 ? entry.groupWiseFolder : entry.mboxFolder) = text;
    SetModified();
    return true;
  };
  // Without an application object the defaults of CAdvanceOptions are shown.
  CAdvanceOptions options;
  if (CWinApp* app = AfxGetApp()) options = ReadAdvanceOptions(*app);
  const struct {
    UINT id;
    bool on;
  } checks[] = {{IDC_ADV_EXPORT_EXISTING, options.exportIntoExisting}, {IDC_ADV_PROMPT_FOLDERS, options.promptPerMailbox},
                {IDC_ADV_RETRY, options.retryLogin},           {IDC_ADV_RENAME, options.renameFolders},
                {IDC_ADV_ALL_BOOKS, options.allAddressBooks},  {IDC_ADV_SENT_ITEMS, options.sentItems},
                {IDC_ADV_CALENDAR_VIEW, options.noCalendarView}};
  for (const auto& c : checks) CheckDlgButton(static_cast<int>(c.id), c.on ? BST_CHECKED : BST_UNCHECKED);
  m_retrySpin.SubclassDlgItem(IDC_ADV_RETRY_COUNT_SPIN, this);
  m_delaySpin.SubclassDlgItem(IDC_ADV_RETRY_SECONDS_SPIN, this);
  // With UDS_SETBUDDYINT the arrows write their position into the buddy edit. The range limits the
  // arrows, not typed numbers, so 10 and 60 must match the limits used in OnOK.
  m_retrySpin.SetBuddy(GetDlgItem(IDC_ADV_RETRY_COUNT));
  m_retrySpin.SetRange(0, 10);
  m_delaySpin.SetBuddy(GetDlgItem(IDC_ADV_RETRY_SECONDS));
  m_delaySpin.SetRange(0, 60);
  SetDlgItemText(IDC_ADV_RETRY_COUNT, std::to_wstring(options.retryCount).c_str());
  SetDlgItemText(IDC_ADV_RETRY_SECONDS, std::to_wstring(options.retrySeconds).c_str());
  // Both calls read the check boxes, so they must come after the marks have been set.
  EnableRetryControls();
  EnableGridControls();
  return TRUE;
}

void CDlgAdvanceSettings::Enable(UINT id, bool on) { ::EnableWindow(::GetDlgItem(GetSafeHwnd(), static_cast<int>(id)), on); }

void CDlgAdvanceSettings::EnableRetryControls() {
  bool on = Checked(IDC_ADV_RETRY);
  for (UINT id : {IDC_ADV_RETRY_COUNT, IDC_ADV_RETRY_SECONDS, IDC_ADV_RETRY_COUNT_SPIN, IDC_ADV_RETRY_SECONDS_SPIN,
                  IDC_ADV_RETRY_COUNT_LABEL, IDC_ADV_RETRY_SECONDS_LABEL})
    Enable(id, on);
}

void CDlgAdvanceSettings::EnableGridControls() {
  bool on = Checked(IDC_ADV_RENAME);
  for (UINT id : {IDC_ADV_GRID, IDC_ADV_USE_DEFAULT, IDC_ADV_ADD_FOLDER, IDC_ADV_REMOVE_FOLDER}) Enable(id, on);
  // Apply needs both the rename option and a pending change. Switching the option off and on again
  // brings the button back while m_bModified is still set.
  Enable(IDC_ADV_APPLY, on && m_bModified);
}

void CDlgAdvanceSettings::SetModified() {
  m_bModified = true;
  Enable(IDC_ADV_APPLY, true);
}

void CDlgAdvanceSettings::OnRetryClicked() { EnableRetryControls(); }

void CDlgAdvanceSettings::OnRenameClicked() { EnableGridControls(); }

// Replaces the rows in memory; the stored pairs stay as they are until Apply or OK.
void CDlgAdvanceSettings::OnUseDefault() {
  m_table.SetDefaults();
  m_grid.ShowRows(m_table.m_rows);
  SetModified();
}

void CDlgAdvanceSettings::OnAddFolder() {
  // The child dialog checks its pair against this same table, so an accepted pair can be appended
  // without a second check.
  CDlgAddFolder add(this, m_table);
  if (add.DoModal() != IDOK) return;
  m_table.m_rows.push_back(add.m_pair);
  m_grid.ShowRows(m_table.m_rows);
  SetModified();
}

void CDlgAdvanceSettings::OnRemoveFolder() {
  int row = m_grid.SelectedRow();
  // The erase below uses the row as an offset without testing it, so it relies on CheckRemove to
  // refuse a row that is not in the table. Checking first also spares the user a question about a
  // row that cannot go.
  std::wstring problem = m_table.CheckRemove(row);
  if (!problem.empty()) {
    AfxMessageBox(problem.c_str());
    return;
  }
  if (AfxMessageBox(kAskRemoveFolder, MB_YESNO) != IDYES) return;
  m_table.m_rows.erase(m_table.m_rows.begin() + row);
  m_grid.ShowRows(m_table.m_rows);
  SetModified();
}

// Writes the pairs and returns true, or shows the problem and returns false. After a problem
// nothing has been written and m_bModified keeps its value, so the user can correct the grid and
// try again.
bool CDlgAdvanceSettings::Apply() {
  // Text still being typed in a cell must reach m_rows through the edit callback before the table
  // is checked.
  if (m_grid.CellEdit()) m_grid.EndEdit(true);
  // CheckApply fills these: four fixed pairs go into the two arrays, which share an index, and
  // further pairs go into extra.
  std::wstring groupWise[4], mbox[4];
  CFolderNamePairs extra;
  std::wstring problem = m_table.CheckApply(groupWise, mbox, extra);
  if (!problem.empty()) {
    AfxMessageBox(problem.c_str());
    return false;
  }
  if (CWinApp* app = AfxGetApp()) WriteFolderPairs(*app, groupWise, mbox, extra);
  m_bModified = false;
  Enable(IDC_ADV_APPLY, false);
  return true;
}

void CDlgAdvanceSettings::OnApply() { Apply(); }

void CDlgAdvanceSettings::OnOK() {
  // A changed grid is applied with the options: pairs edited but not applied are not lost.
  if (m_grid.CellEdit()) m_grid.EndEdit(true);
  // The open cell had to be closed first, since accepting its text is what sets m_bModified. If
  // the pairs are refused, the dialog stays open and no options are written either.
  if (m_bModified && !Apply()) return;
  CAdvanceOptions options;
  options.exportIntoExisting = Checked(IDC_ADV_EXPORT_EXISTING);
  options.promptPerMailbox = Checked(IDC_ADV_PROMPT_FOLDERS);
  options.retryLogin = Checked(IDC_ADV_RETRY);
  options.renameFolders = Checked(IDC_ADV_RENAME);
  options.allAddressBooks = Checked(IDC_ADV_ALL_BOOKS);
  options.sentItems = Checked(IDC_ADV_SENT_ITEMS);
  options.noCalendarView = Checked(IDC_ADV_CALENDAR_VIEW);
  // A number above its limit is stored as the limit, which the edit then shows.
  auto bounded = [this](UINT id, int limit) {
    const std::wstring text = ItemText(*this, id);
    // Counting up to limit + 1 tells a number at the limit from one above it: with limit 10, "10"
    // gives 10 and is left alone, while "15" gives 11 and the edit is set to "10". The text was
    // read before that, and the second count brings it down to 10 as well.
    if (BoundedCount(text, limit + 1) > limit) SetDlgItemText(static_cast<int>(id), std::to_wstring(limit).c_str());
    return BoundedCount(text, limit);
  };
  options.retryCount = bounded(IDC_ADV_RETRY_COUNT, 10);
  options.retrySeconds = bounded(IDC_ADV_RETRY_SECONDS, 60);
  // Written last, after the pairs have been accepted and both numbers limited.
  if (CWinApp* app = AfxGetApp()) WriteAdvanceOptions(*app, options);
  EndDialog(IDOK);
}
