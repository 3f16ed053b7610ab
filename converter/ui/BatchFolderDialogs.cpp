/*
 * Asks the folder questions of a batch run and hands the answers back in plain members. Each
 * dialog is built from an in-memory template and fills its controls in OnInitDialog, so the opener
 * has to set the input members before showing it. The OnOK of the two list dialogs copies the
 * ticks out of the list window into vectors that outlive it. The filter dialog opens the summary
 * itself, and its OK takes effect only once the summary is confirmed.
 */
#include "BatchFolderDialogs.h"

#include <commctrl.h>

#include "DialogKeys.h"
#include "DialogTemplateBuffer.h"

namespace {
// Report view is needed for the column to show. No sort style is set, so a row stays at the index
// it was inserted at.
const DWORD kList = WS_BORDER | WS_TABSTOP | LVS_REPORT;

// Built on the first call and kept until the program ends, so the template outlives the
// constructor that hands it on. The order of the entries is also the Tab order.
const CDialogTemplateBuffer& SelectionTemplate() {
  static const CDialogTemplateBuffer buffer(
      L"Folder Selection", 340, 217,
      {
          {L"BUTTON", L"OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 221, 190, 50, 14},
          {L"BUTTON", L"Cancel", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, 283, 190, 50, 14},
          {L"SysListView32", L"", IDC_SELECTION_LIST, kList, 7, 28, 326, 124},
          {L"STATIC", L"Please select desired folder(s)", 0xFFFF, 0, 7, 7, 326, 17},
          {L"BUTTON", L"Never show this dialog again and save all folders", IDC_SELECTION_NEVER_AGAIN,
           BS_AUTOCHECKBOX | WS_TABSTOP, 7, 166, 326, 13},
      });
  return buffer;
}

// The two radio buttons must stay next to each other: WS_GROUP on the first opens their group, and
// clicking one then clears the other.
const CDialogTemplateBuffer& FilterTemplate() {
  static const CDialogTemplateBuffer buffer(
      L"Folder Selection", 340, 270,
      {
          {L"BUTTON", L"Insert New Folder", IDC_FILTER_INSERT, BS_PUSHBUTTON | WS_TABSTOP, 209, 35, 61, 16},
          {L"BUTTON", L"OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 115, 249, 50, 14},
          {L"BUTTON", L"Cancel", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, 177, 249, 50, 14},
          {L"SysListView32", L"", IDC_FILTER_LIST, kList, 7, 58, 326, 124},
          {L"STATIC", L"Please select desired folder(s)", 0xFFFF, 0, 7, 14, 134, 12},
          {L"BUTTON", L"Filter options", 1030, BS_GROUPBOX, 7, 194, 125, 40},
          {L"BUTTON", L"Include the selected folder(s)", IDC_FILTER_INCLUDE, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP,
           14, 205, 104, 8},
          {L"BUTTON", L"Exclude the selected folder(s)", IDC_FILTER_EXCLUDE, BS_AUTORADIOBUTTON, 13, 218, 109, 10},
          // The name box starts a group of its own, so the arrow keys stay on the two choices.
          {L"EDIT", L"", IDC_FILTER_NEW_NAME, WS_BORDER | ES_AUTOHSCROLL | WS_TABSTOP | WS_GROUP, 278, 35, 55, 16},
      });
  return buffer;
}

const CDialogTemplateBuffer& SummaryTemplate() {
  static const CDialogTemplateBuffer buffer(
      L"Batch File Migration Summary", 326, 171,
      {
          {L"BUTTON", L"OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 195, 136, 50, 14},
          {L"BUTTON", L"Cancel", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, 251, 136, 50, 14},
          {L"EDIT", L"", IDC_SUMMARY_TEXT, WS_BORDER | WS_VSCROLL | WS_HSCROLL | ES_MULTILINE | ES_READONLY, 21, 18,
           280, 111},
      });
  return buffer;
}

// The check-box style has to be on before a caller uses SetCheck, because the ticks are kept in
// the state images it adds.
void PrepareList(CListCtrl& list) {
  list.InsertColumn(0, L"Folder Name", LVCFMT_LEFT, 500);
  list.SetExtendedStyle(LVS_EX_GRIDLINES | LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT);
}

// A name's upper-case form as the system writes it, letters beyond ASCII included.
std::wstring UpperForm(std::wstring text) {
  if (!text.empty()) ::CharUpperBuffW(&text[0], static_cast<DWORD>(text.size()));
  return text;
}

// Goes from the top row down, so the result has the order seen on screen.
std::vector<std::wstring> TickedRows(const CListCtrl& list) {
  std::vector<std::wstring> ticked;
  for (int row = 0; row < list.GetItemCount(); ++row)
    if (list.GetCheck(row)) ticked.push_back(list.GetItemText(row, 0).GetString());
  return ticked;
}

}  // namespace

// --- Folder Selection -----------------------------------------------------------------------

CFolderSelectionDlg::CFolderSelectionDlg(CWnd* parent) { InitModalIndirect(SelectionTemplate().Get(), parent); }

BOOL CFolderSelectionDlg::CreateModeless(CWnd* parent) { return CreateIndirect(SelectionTemplate().Get(), parent); }

BOOL CFolderSelectionDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_list.SubclassDlgItem(IDC_SELECTION_LIST, this);
  PrepareList(m_list);
  if (m_pFolders)
    for (const auto& path : *m_pFolders) {
      // Each path goes in above the earlier ones, so A, B, C show as C, B, A, and row 0 is the one
      // just added.
      m_list.InsertItem(0, path.c_str());
      m_list.SetCheck(0, TRUE);
    }
  return TRUE;
}

// The ticks are read while the list window still exists. OK with nothing ticked is accepted here
// and gives an empty selection, unlike in the folder filter.
void CFolderSelectionDlg::OnOK() {
  m_arrSelected = TickedRows(m_list);
  m_bShowAgain = IsDlgButtonChecked(IDC_SELECTION_NEVER_AGAIN) == BST_CHECKED ? FALSE : TRUE;
  EndDialog(IDOK);
}

// --- Folder filter --------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CFolderFilterDlg, CDialog)
  ON_BN_CLICKED(IDC_FILTER_INSERT, OnInsertFolder)
END_MESSAGE_MAP()

CFolderFilterDlg::CFolderFilterDlg(CWnd* parent) { InitModalIndirect(FilterTemplate().Get(), parent); }

BOOL CFolderFilterDlg::CreateModeless(CWnd* parent) { return CreateIndirect(FilterTemplate().Get(), parent); }

BOOL CFolderFilterDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  static const wchar_t* const kFolders[] = {
      L"Mailbox", L"Sent Items", L"Calender",          L"Documents",
      L"Checklist", L"Work In Progress", L"Cabinet", L"Trash",
      L"Frequent Contacts", L"Novell GroupWise Address Book", L"Novell LDAP Address Book", L"Address Book"};
  static const wchar_t* const kBooks[] = {L"Address Book", L"Frequent Contacts", L"Novell GroupWise Address Book",
                                          L"Novell LDAP Address Book"};
  m_list.SubclassDlgItem(IDC_FILTER_LIST, this);
  PrepareList(m_list);
  // Rows and m_arrNames grow in step, here and in OnInsertFolder, so on a first opening row i
  // shows m_arrNames[i].
  const auto add = [this](const auto& names) {
    for (const wchar_t* name : names) {
      m_arrNames.push_back(name);
      int row = m_list.InsertItem(m_list.GetItemCount(), name);
      m_list.SetCheck(row, FALSE);
    }
  };
  if (m_bAddressBooks)
    add(kBooks);
  else
    add(kFolders);
  // Opening starts at include whatever m_bInclude was set to; OnOK writes both members from the
  // buttons.
  m_nIncludeMode = 0;
  // Works on a range of ids, so the two must stay consecutive (1031 and 1032).
  CheckRadioButton(IDC_FILTER_INCLUDE, IDC_FILTER_EXCLUDE, m_nIncludeMode == 0 ? IDC_FILTER_INCLUDE : IDC_FILTER_EXCLUDE);
  return TRUE;
}

void CFolderFilterDlg::OnInsertFolder() {
  CString typed;
  GetDlgItemText(IDC_FILTER_NEW_NAME, typed);
  std::wstring name = typed.GetString();
  if (name.empty()) {
    AfxMessageBox(L"Enter the folder name.");
    return;
  }
  // Both sides are upper-cased, so typing trash is refused while a Trash row exists. That row's
  // tick is left as it is.
  const std::wstring upper = UpperForm(name);
  for (int row = 0; row < m_list.GetItemCount(); ++row)
    if (UpperForm(m_list.GetItemText(row, 0).GetString()) == upper) {
      AfxMessageBox(L"Folder exists.");
      SetDlgItemText(IDC_FILTER_NEW_NAME, L"");
      return;
    }
  int row = m_list.InsertItem(m_list.GetItemCount(), name.c_str());
  m_list.SetCheck(row, FALSE);
  m_arrNames.push_back(name);
  SetDlgItemText(IDC_FILTER_NEW_NAME, L"");
}

void CFolderFilterDlg::OnOK() {
  m_nIncludeMode = IsDlgButtonChecked(IDC_FILTER_EXCLUDE) == BST_CHECKED ? 1 : 0;
  m_bInclude = m_nIncludeMode == 0 ? TRUE : FALSE;
  std::vector<std::wstring> ticked = TickedRows(m_list);
  // Returning without EndDialog keeps the dialog open; the include members are already updated,
  // m_arrSelected is not.
  if (ticked.empty()) {
    AfxMessageBox(L"No folders have been selected.");
    return;
  }
  m_arrSelected = ticked;
  CBatchSummaryDlg summary(this);
  summary.m_pNames = &m_arrSelected;
  summary.m_bInclude = m_bInclude;
  // Cancel in the summary leads back to the open list with its ticks intact. By then m_arrSelected
  // already holds the declined choice, so it counts only when this dialog itself ends with IDOK.
  if (summary.DoModal() == IDOK) EndDialog(IDOK);
}

// --- Summary --------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CBatchSummaryDlg, CDialog)
  ON_WM_CLOSE()
END_MESSAGE_MAP()

CBatchSummaryDlg::CBatchSummaryDlg(CWnd* parent) { InitModalIndirect(SummaryTemplate().Get(), parent); }

BOOL CBatchSummaryDlg::CreateModeless(CWnd* parent) { return CreateIndirect(SummaryTemplate().Get(), parent); }

// Null or empty names give an empty text. Lines end in CR LF, as a multi-line edit needs. Trash
// and Cabinet included give the opening sentence, a blank line, the included heading, Trash and
// Cabinet, with no break at the end.
std::wstring CBatchSummaryDlg::SummaryText(const std::vector<std::wstring>* names, BOOL include) {
  if (!names || names->empty()) return std::wstring();
  std::wstring text = L"This folder selection will be applied to all Mailboxes.\r\n";
  text += include ? L"\r\nFollowing Folder(s) have been included:" : L"\r\nFollowing Folder(s) have been excluded:";
  for (const auto& name : *names) text += L"\r\n" + name;
  return text;
}

BOOL CBatchSummaryDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetDlgItemText(IDC_SUMMARY_TEXT, SummaryText(m_pNames, m_bInclude).c_str());
  return TRUE;
}

BOOL CBatchSummaryDlg::PreTranslateMessage(MSG* msg) {
  // Stopped here, Escape does not reach the dialog handling that would turn it into Cancel and
  // close the summary.
  if (IsDialogKey(GetSafeHwnd(), msg, VK_ESCAPE)) return TRUE;
  return CDialog::PreTranslateMessage(msg);
}
