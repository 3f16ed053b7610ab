/*
 * Builds three dialogs from in-memory templates and collects item types and dates from them.
 * CFilterOptionsDlg sets up the shared controls, and its AcceptFilter checks them and writes them
 * to m_pSettings. The batch and export dialogs add their own choices, through PushChoices and
 * ReadChoices or after AcceptFilter, and close only when every check has passed. Adding a range
 * runs CDateRangeDlg, which asks the owning dialog's list about duplicates before it ends with
 * IDOK.
 */
#include "FilterDialogs.h"

#include <commctrl.h>

#include "DialogTemplateBuffer.h"
#include "FilterChoices.h"
#include "HelpFile.h"

// The limit is spelled out in the text, so it must change together with kMaxDateRanges.
const wchar_t kTooManyRanges[] = L"No more date ranges can be added: a migration takes at most 1000.";

namespace {
const DWORD kFilterCheckStyle = BS_AUTOCHECKBOX | WS_TABSTOP;
const DWORD kFilterPushStyle = BS_PUSHBUTTON | WS_TABSTOP;

// The static buffer is built on the first call and kept, so the template pointer handed to a
// dialog stays valid for as long as the dialog needs it.
const CDialogTemplateBuffer& RangeTemplate() {
  static const CDialogTemplateBuffer buffer(
      L"Date Range Selection", 176, 102,
      {
          {L"STATIC", L"Start date:", 0xFFFF, 0, 19, 20, 53, 13},
          {L"STATIC", L"End date:", 0xFFFF, 0, 19, 34, 53, 13},
          {L"SysDateTimePick32", L"", IDC_RANGE_START, DTS_SHORTDATEFORMAT | DTS_RIGHTALIGN | WS_TABSTOP, 77, 18, 92,
           12},
          {L"SysDateTimePick32", L"", IDC_RANGE_END, DTS_SHORTDATEFORMAT | DTS_RIGHTALIGN | WS_TABSTOP, 77, 36, 92, 12},
          {L"BUTTON", L"OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 63, 65, 50, 14},
          {L"BUTTON", L"Cancel", IDCANCEL, kFilterPushStyle, 119, 65, 50, 14},
      });
  return buffer;
}

// WS_GROUP splits the radio buttons into two sets. The folder choices run from IDC_OPTION_ALL up
// to the "Select item types" box, and the date modes start a new group at IDC_FILTER_PERIOD_MODE.
// Without the second WS_GROUP, picking a date mode would clear the folder choice.
const CDialogTemplateBuffer& BatchOptionsTemplate() {
  // In tab order: Export and Cancel stand between the third and the fourth folder choice; a
  // choice's value is its place among the choices alone (kFolderOptions).
  static const CDialogTemplateBuffer buffer(
      L"Batch File Options", 329, 321,
      {
          {L"BUTTON", L"Migrates all folders and address books.", IDC_OPTION_ALL,
           BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 21, 23, 175, 15},
          {L"BUTTON", L"Migrates selected folders and address books from all mailboxes.", IDC_OPTION_SELECTED,
           BS_AUTORADIOBUTTON, 21, 37, 213, 13},
          {L"BUTTON", L"Include/Exclude folder(s) from all mailboxes to migrate", IDC_OPTION_FILTER_FOLDERS,
           BS_AUTORADIOBUTTON, 21, 50, 224, 15},
          {L"BUTTON", L"Export", IDOK, kFilterPushStyle, 217, 279, 43, 18},
          {L"BUTTON", L"Cancel", IDCANCEL, kFilterPushStyle, 267, 279, 42, 17},
          {L"BUTTON", L"Migrates folder(s) selected from grid.", IDC_OPTION_GRID, BS_AUTORADIOBUTTON, 21, 64, 224, 15},
          {L"BUTTON", L"Include/Exclude Address Book(s) from all mailboxes to migrate.", IDC_OPTION_FILTER_BOOKS,
           BS_AUTORADIOBUTTON, 21, 79, 174, 10},
          {L"BUTTON", L"Select item types", 0xFFFF, BS_GROUPBOX | WS_GROUP, 21, 103, 301, 32},
          {L"BUTTON", L"Specify Date Range", 0xFFFF, BS_GROUPBOX, 21, 146, 301, 120},
          {L"BUTTON", L"Mail", IDC_FILTER_MAIL, kFilterCheckStyle, 31, 117, 27, 11},
          {L"BUTTON", L"Calendar", IDC_FILTER_CALENDAR, kFilterCheckStyle, 88, 117, 45, 11},
          {L"BUTTON", L"Tasks", IDC_FILTER_TASKS, kFilterCheckStyle, 163, 117, 37, 11},
          {L"BUTTON", L"Contacts", IDC_FILTER_CONTACTS, kFilterCheckStyle, 224, 116, 45, 11},
          {L"BUTTON", L"Predefined time period", IDC_FILTER_PERIOD_MODE, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP,
           30, 160, 142, 10},
          {L"BUTTON", L"Specify time period manually", IDC_FILTER_RANGE_MODE, BS_AUTORADIOBUTTON, 31, 194, 142, 10},
          {L"COMBOBOX", L"", IDC_FILTER_PERIOD, CBS_DROPDOWNLIST | WS_TABSTOP | WS_GROUP, 45, 176, 174, 57},
          {L"SysListView32", L"", IDC_FILTER_RANGES, LVS_REPORT | WS_TABSTOP, 45, 209, 171, 45},
          {L"BUTTON", L"Add", IDC_FILTER_ADD, kFilterPushStyle, 235, 212, 41, 12},
          {L"BUTTON", L"Remove", IDC_FILTER_REMOVE, kFilterPushStyle, 235, 230, 41, 12},
          {L"STATIC", L"To know more about these optione , please click here", IDC_FILTER_HELP, SS_NOTIFY, 21, 302,
           301, 10},
      });
  return buffer;
}

// Control ids here overlap with those of the batch dialog: 1008 is Calendar in this template but a
// folder choice in the other, and 1009 is Tasks here but Calendar there. Shared code must
// therefore reach the item type boxes through m_ids. The Export button has its own id instead of
// IDOK and is handled by OnExport.
const CDialogTemplateBuffer& ExportOptionsTemplate() {
  static const CDialogTemplateBuffer buffer(
      L"Export Options", 309, 297,
      {
          {L"BUTTON", L"Export", IDC_EXPORT_BUTTON, BS_DEFPUSHBUTTON | WS_TABSTOP, 181, 269, 50, 14},
          {L"BUTTON", L"Cancel", IDCANCEL, kFilterPushStyle, 238, 269, 50, 14},
          {L"BUTTON", L"Export Options", 1078, BS_GROUPBOX, 16, 14, 278, 247},
          {L"BUTTON", L"Select item types", 0xFFFF, BS_GROUPBOX, 22, 26, 265, 32},
          {L"BUTTON", L"Specify Date Range", 0xFFFF, BS_GROUPBOX, 21, 67, 265, 120},
          {L"BUTTON", L"MBOX File Location", 1077, BS_GROUPBOX, 21, 192, 266, 60},
          {L"BUTTON", L"Mail", IDC_FILTER_MAIL, kFilterCheckStyle | WS_GROUP, 32, 40, 27, 11},
          {L"BUTTON", L"Calendar", IDC_EXPORT_CALENDAR, kFilterCheckStyle, 89, 40, 45, 11},
          {L"BUTTON", L"Tasks", IDC_EXPORT_TASKS, kFilterCheckStyle, 164, 40, 37, 11},
          {L"BUTTON", L"Contacts", IDC_EXPORT_CONTACTS, kFilterCheckStyle, 225, 39, 45, 11},
          {L"BUTTON", L"Predefined time period", IDC_FILTER_PERIOD_MODE, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP,
           31, 83, 142, 10},
          {L"BUTTON", L"Specify time period manually", IDC_FILTER_RANGE_MODE, BS_AUTORADIOBUTTON, 32, 117, 142, 10},
          {L"COMBOBOX", L"", IDC_FILTER_PERIOD, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP | WS_GROUP, 46, 99, 174,
           57},
          {L"SysListView32", L"", IDC_FILTER_RANGES, LVS_REPORT | WS_BORDER | WS_TABSTOP, 46, 132, 171, 45},
          {L"BUTTON", L"Add", IDC_FILTER_ADD, kFilterPushStyle, 236, 135, 41, 12},
          {L"BUTTON", L"Remove", IDC_FILTER_REMOVE, kFilterPushStyle, 236, 153, 41, 12},
          {L"STATIC", L"Destination Path :", 1071, 0, 31, 218, 60, 11},
          {L"EDIT", L"", IDC_EXPORT_DESTINATION, WS_BORDER | ES_AUTOHSCROLL | WS_TABSTOP, 92, 217, 157, 12},
      });
  return buffer;
}

// Zero padding gives every date the same shape: 5 March 2024 becomes "03/05/2024".
// IsDuplicateRange relies on this, since it compares dates as text.
std::wstring DateText(const SYSTEMTIME& t) {
  wchar_t text[16];
  swprintf(text, 16, L"%02u/%02u/%04u", t.wMonth, t.wDay, t.wYear);
  return text;
}

// The batch file dialog's folder choices, in the order of m_nFolderOption.
// Their ids are not one run of numbers.
const UINT kFolderOptions[5] = {IDC_OPTION_ALL, IDC_OPTION_SELECTED, IDC_OPTION_FILTER_FOLDERS, IDC_OPTION_GRID,
                                IDC_OPTION_FILTER_BOOKS};
}  // namespace

// --- Date Range Selection -------------------------------------------------------------------

CDateRangeDlg::CDateRangeDlg(CWnd* parent) { InitModalIndirect(RangeTemplate().Get(), parent); }

// Shows the same template without a modal loop, so the call returns while the dialog is still
// open.
BOOL CDateRangeDlg::CreateModeless(CWnd* parent) { return CreateIndirect(RangeTemplate().Get(), parent); }

BOOL CDateRangeDlg::OnInitDialog() { return CDialog::OnInitDialog(); }

// Each failed check returns without EndDialog, which leaves the dialog open for a correction. The
// start text is stored before the later checks run, so m_strStart and m_strEnd count only once the
// dialog has ended with IDOK.
void CDateRangeDlg::OnOK() {
  SYSTEMTIME start{}, end{};
  if (::SendDlgItemMessageW(GetSafeHwnd(), IDC_RANGE_START, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&start)) !=
      GDT_VALID) {
    AfxMessageBox(L"Invalid start date.");
    return;
  }
  m_strStart = DateText(start);
  if (::SendDlgItemMessageW(GetSafeHwnd(), IDC_RANGE_END, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&end)) !=
      GDT_VALID) {
    AfxMessageBox(L"Invalid end date.");
    return;
  }
  m_strEnd = DateText(end);
  // Packs a date into one number that sorts by calendar: 5 March 2024 gives (2024 * 100 + 3) * 100
  // + 5 = 20240305. The time of day plays no part, so a range of a single day is accepted.
  auto day = [](const SYSTEMTIME& t) { return (t.wYear * 100 + t.wMonth) * 100 + t.wDay; };
  if (day(start) > day(end)) {
    AfxMessageBox(L"End date cannot be greater than start date.");
    return;
  }
  // The two owner pointers have different types, so each is cast to the shared base that holds the
  // list. With neither set, the duplicate check is skipped.
  const CFilterOptionsDlg* owner = m_pExportOwner ? static_cast<const CFilterOptionsDlg*>(m_pExportOwner)
                                                  : static_cast<const CFilterOptionsDlg*>(m_pBatchOwner);
  if (owner && owner->IsDuplicateRange(m_strStart, m_strEnd)) {
    AfxMessageBox(L"Please select different date range.");
    return;
  }
  EndDialog(IDOK);
}

// --- the filter block ------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CFilterOptionsDlg, CDialog)
  ON_BN_CLICKED(IDC_FILTER_PERIOD_MODE, OnDateMode)
  ON_BN_CLICKED(IDC_FILTER_RANGE_MODE, OnDateMode)
  ON_BN_CLICKED(IDC_FILTER_ADD, OnAdd)
  ON_BN_CLICKED(IDC_FILTER_REMOVE, OnRemove)
END_MESSAGE_MAP()

BOOL CFilterOptionsDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  for (UINT id : {m_ids.mail, m_ids.calendar, m_ids.tasks, m_ids.contacts})
    CheckDlgButton(static_cast<int>(id), BST_CHECKED);
  // Each opening starts with all item types checked and the period mode chosen. Nothing is read
  // back from m_pSettings.
  m_nDateFilter = 0;
  CheckRadioButton(IDC_FILTER_PERIOD_MODE, IDC_FILTER_RANGE_MODE, IDC_FILTER_PERIOD_MODE);
  // Calls the derived dialog's override, so any field it shows must have its value before this
  // base method runs.
  PushChoices();
  // The member has no window until it is attached here, so this must come before the names are
  // added.
  m_period.SubclassDlgItem(IDC_FILTER_PERIOD, this);
  for (const auto* name : kPeriodNames) m_period.AddString(name);
  m_period.SetCurSel(0);
  m_ranges.SubclassDlgItem(IDC_FILTER_RANGES, this);
  m_ranges.InsertColumn(0, L"Start Date", LVCFMT_LEFT, 100);
  m_ranges.InsertColumn(1, L"End Date", LVCFMT_LEFT, 100);
  // Brings the enabled state in line with the mode checked above. It uses m_period, so it has to
  // follow the attachment.
  OnDateMode();
  return TRUE;
}

// Exactly one side is usable at a time: the period list, or the range list with its two buttons.
// Disabling the range list keeps its rows, so switching modes back and forth loses nothing.
void CFilterOptionsDlg::OnDateMode() {
  bool period = IsDlgButtonChecked(IDC_FILTER_PERIOD_MODE) == BST_CHECKED;
  m_period.EnableWindow(period);
  for (UINT id : {IDC_FILTER_RANGES, IDC_FILTER_ADD, IDC_FILTER_REMOVE})
    ::EnableWindow(::GetDlgItem(GetSafeHwnd(), static_cast<int>(id)), !period);
}

// Only an exact match of both dates counts. 01/01/2024 to 01/31/2024 and 01/15/2024 to 02/15/2024
// overlap, yet both may be in the list.
bool CFilterOptionsDlg::IsDuplicateRange(const std::wstring& start, const std::wstring& end) const {
  for (int row = 0; row < m_ranges.GetItemCount(); ++row)
    if (start == m_ranges.GetItemText(row, 0).GetString() && end == m_ranges.GetItemText(row, 1).GetString())
      return true;
  return false;
}

bool CFilterOptionsDlg::AddRange(const std::wstring& start, const std::wstring& end) {
  // The save request has room for this many ranges: more would be dropped without a word.
  if (m_ranges.GetItemCount() >= kMaxDateRanges) {
    AfxMessageBox(kTooManyRanges);
    return false;
  }
  // Appends at the end, so the rows keep the order in which they were entered. Duplicates are not
  // checked here; CDateRangeDlg does that before it returns IDOK.
  int row = m_ranges.InsertItem(m_ranges.GetItemCount(), start.c_str());
  m_ranges.SetItemText(row, 1, end.c_str());
  return true;
}

void CFilterOptionsDlg::OnAdd() {
  // Checked before the range dialog opens, so that nobody picks dates that could not be added.
  // AddRange repeats the check for its other callers.
  if (m_ranges.GetItemCount() >= kMaxDateRanges) {
    AfxMessageBox(kTooManyRanges);
    return;
  }
  CDateRangeDlg range(this);
  // The actual type of this dialog decides which owner field is set. The range dialog needs one of
  // them to find the list it must not repeat.
  if (auto* exportOptions = dynamic_cast<CExportOptionsDlg*>(this))
    range.m_pExportOwner = exportOptions;
  else
    range.m_pBatchOwner = dynamic_cast<CBatchFileOptionsDlg*>(this);
  if (range.DoModal() == IDOK) AddRange(range.m_strStart, range.m_strEnd);
}

void CFilterOptionsDlg::OnRemove() {
  // The mark is -1 when no row has been selected. The upper bound keeps a mark beyond the last row
  // from reaching DeleteItem.
  int row = m_ranges.GetSelectionMark();
  if (row < 0 || row >= m_ranges.GetItemCount()) {
    AfxMessageBox(L"Please select list item.");
    return;
  }
  if (AfxMessageBox(L"Do you want to delete this date range?", MB_YESNO) == IDYES) m_ranges.DeleteItem(row);
}

bool CFilterOptionsDlg::AcceptFilter() {
  bool mail = IsDlgButtonChecked(static_cast<int>(m_ids.mail)) == BST_CHECKED;
  bool calendar = IsDlgButtonChecked(static_cast<int>(m_ids.calendar)) == BST_CHECKED;
  bool tasks = IsDlgButtonChecked(static_cast<int>(m_ids.tasks)) == BST_CHECKED;
  bool contacts = IsDlgButtonChecked(static_cast<int>(m_ids.contacts)) == BST_CHECKED;
  // This check comes before the settings are touched, so a refusal here leaves them as they were.
  if (!mail && !calendar && !tasks && !contacts) {
    AfxMessageBox(L"Please select item type(s).");
    return false;
  }
  ::CFilterSettings local;
  ::CFilterSettings& settings = m_pSettings ? *m_pSettings : local;
  // Without m_pSettings the values go into a local object that is dropped on return, while the
  // checks and messages still run.
  settings.m_bMail = mail ? 1 : 0;
  settings.m_bCalendar = calendar ? 1 : 0;
  settings.m_bTasks = tasks ? 1 : 0;
  settings.m_bContacts = contacts ? 1 : 0;
  ReadChoices();
  m_nDateFilter = IsDlgButtonChecked(IDC_FILTER_PERIOD_MODE) == BST_CHECKED ? 0 : 1;
  // AddDateRange appends, so without this a second attempt would store the ranges of the first one
  // again.
  settings.ClearDateRanges();
  if (m_nDateFilter == 0) {
    settings.m_nDateFilter = ::CFilterSettings::FILTER_BY_PERIOD;
    // By name: the period whose name the list shows, if any.
    CString shown;
    // The text is fetched only for a real selection. Otherwise 'shown' stays empty, matches no
    // name and leaves m_nPeriod unchanged.
    if (m_period.GetCurSel() >= 0) m_period.GetLBText(m_period.GetCurSel(), shown);
    for (int index = 0; index < kPeriodCount; ++index)
      if (shown == kPeriodNames[index]) {
        // "Latest 1 month items", for example, is found at index 4.
        settings.m_nPeriod = index;
        break;
      }
    return true;
  }
  settings.m_nDateFilter = ::CFilterSettings::FILTER_BY_RANGES;
  // By now the item types and the range mode are already stored and the old ranges are gone, so
  // the settings are complete only when this method returns true.
  if (m_ranges.GetItemCount() == 0) {
    AfxMessageBox(L"Please enter date range.");
    return false;
  }
  // Each row becomes one text such as "01/01/2024$01/31/2024", in list order.
  for (int row = 0; row < m_ranges.GetItemCount(); ++row)
    settings.AddDateRange(std::wstring(m_ranges.GetItemText(row, 0).GetString()) + L"$" +
                          m_ranges.GetItemText(row, 1).GetString());
  return true;
}

// --- Batch File Options ---------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CBatchFileOptionsDlg, CFilterOptionsDlg)
  ON_STN_CLICKED(IDC_FILTER_HELP, OnHelpLink)
END_MESSAGE_MAP()

CBatchFileOptionsDlg::CBatchFileOptionsDlg(CWnd* parent)
    : CFilterOptionsDlg({IDC_FILTER_MAIL, IDC_FILTER_CALENDAR, IDC_FILTER_TASKS, IDC_FILTER_CONTACTS}) {
  InitModalIndirect(BatchOptionsTemplate().Get(), parent);
}

BOOL CBatchFileOptionsDlg::CreateModeless(CWnd* parent) { return CreateIndirect(BatchOptionsTemplate().Get(), parent); }

BOOL CBatchFileOptionsDlg::OnInitDialog() {
  // Must be set before the base method, which calls PushChoices and checks the button this index
  // selects.
  m_nFolderOption = 0;
  CFilterOptionsDlg::OnInitDialog();
  // Drawn and pointed at as a link; the dialog opens the help itself.
  m_helpLink.SubclassDlgItem(IDC_FILTER_HELP, this);
  m_helpLink.m_bFollow = 0;
  return TRUE;
}

// The page name is passed already URL-encoded, with %20 for each space.
void CBatchFileOptionsDlg::OnHelpLink() { OpenHelp(L"Batch%20file%20options.html"); }

// Every button is set one by one because CheckRadioButton works on a run of ids. A run from 1007
// to 1075 would also take in the date mode buttons 1049 and 1050 and clear them.
void CBatchFileOptionsDlg::PushChoices() {
  for (int i = 0; i < 5; ++i)
    CheckDlgButton(static_cast<int>(kFolderOptions[i]), i == m_nFolderOption ? BST_CHECKED : BST_UNCHECKED);
}

// The reverse of PushChoices: with IDC_OPTION_GRID checked the result is 3. If no button is
// checked, the earlier value stays.
void CBatchFileOptionsDlg::ReadChoices() {
  for (int i = 0; i < 5; ++i)
    if (IsDlgButtonChecked(static_cast<int>(kFolderOptions[i])) == BST_CHECKED) m_nFolderOption = i;
}

void CBatchFileOptionsDlg::OnOK() {
  if (AcceptFilter()) EndDialog(IDOK);
}

// --- Export Options -------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CExportOptionsDlg, CFilterOptionsDlg)
  ON_BN_CLICKED(IDC_EXPORT_BUTTON, OnExport)
END_MESSAGE_MAP()

CExportOptionsDlg::CExportOptionsDlg(CWnd* parent)
    : CFilterOptionsDlg({IDC_FILTER_MAIL, IDC_EXPORT_CALENDAR, IDC_EXPORT_TASKS, IDC_EXPORT_CONTACTS}) {
  InitModalIndirect(ExportOptionsTemplate().Get(), parent);
}

BOOL CExportOptionsDlg::CreateModeless(CWnd* parent) { return CreateIndirect(ExportOptionsTemplate().Get(), parent); }

BOOL CExportOptionsDlg::OnInitDialog() {
  // The base method goes first: it creates the state and attaches the shared controls this dialog
  // builds on.
  CFilterOptionsDlg::OnInitDialog();
  m_destination.SubclassDlgItem(IDC_EXPORT_DESTINATION, this);
  m_destination.InitializeFolder(this);
  // Limits what can be typed to 200 characters; text set by the program is not cut by it.
  m_destination.SetLimitText(200);
  return TRUE;
}

void CExportOptionsDlg::OnExport() {
  // The filter is written to the settings before the destination is checked, so they may already
  // be changed when a message below keeps the dialog open.
  if (!AcceptFilter()) return;
  CString typed;
  m_destination.GetWindowText(typed);
  std::wstring destination = typed.GetString();
  if (destination.empty()) {
    AfxMessageBox(L"Please give destination folder to save");
    return;
  }
  // The path must exist already; nothing here creates it.
  if (GetFileAttributesW(destination.c_str()) == INVALID_FILE_ATTRIBUTES) {
    AfxMessageBox(L"Please enter valid folder path.");
    return;
  }
  if (m_pSettings) m_pSettings->SetDestination(destination);
  // The caller has to compare with RESULT_EXPORT, because this dialog does not end with IDOK.
  EndDialog(RESULT_EXPORT);
}
