/*
 * Collects one mailbox record through two wizard pages and keeps the checked result in the sheet
 * that holds them. Next on the first page copies the controls into a CSourcePageInput and hands it
 * to TakeSource; Finish on the second page passes the folder to CheckDestination and then marks
 * the sheet finished. Both checks answer with a message, and an empty one means the values passed;
 * any other is shown and the page stays open. The main frame's m_bRecordComplete is cleared when
 * the first page passes and set at Finish.
 */
#include "RecordWizard.h"

#include <shlobj.h>

#include "BatchIds.h"
#include "BatchMigrationFile.h"
#include "BatchPrompts.h"
#include "MainFrame.h"
#include "classlib/DataExchange.h"

IMPLEMENT_DYNAMIC(CRecordWizardSheet, CPropertySheet)
IMPLEMENT_DYNAMIC(CMorvaSourceWizard, CPropertyPage)
IMPLEMENT_DYNAMIC(CMorvaSourceWizardSaveOptions, CPropertyPage)

namespace {
const int kPathLimit = BatchMigrationFile::kFieldLimits[5];  // a folder, as a batch record takes it

CMainFrame* MainFrame() { return dynamic_cast<CMainFrame*>(AfxGetMainWnd()); }
CRecordWizardSheet* SheetOf(CPropertyPage* page) { return dynamic_cast<CRecordWizardSheet*>(page->GetSheet()); }

// The port edit's integer value: its leading digits, 0 when it holds no number.
int ParsePort(const std::wstring& text) { return _wtoi(text.c_str()); }
}  // namespace

// ---- the sheet ---------------------------------------------------------------------------------

CRecordWizardSheet::CRecordWizardSheet() : CPropertySheet(L"", nullptr, 0) { Blank(); }
CRecordWizardSheet::~CRecordWizardSheet() = default;

// Puts the empty marker in each text, so one that the chosen mode leaves alone holds the marker,
// not a value from an earlier pass through the first page.
void CRecordWizardSheet::Blank() {
  const std::wstring empty = BatchMigrationFile::kEmptyMarker;
  m_strUserId = m_strPassword = m_strAddress = empty;
  m_strCachingPath = m_strRemotePath = m_strCommandLine = empty;
  m_strShareUser = m_strSharePassword = m_strComputer = empty;
  m_strDestination = m_strArchivePath = empty;
  m_bArchive = false;
}

std::wstring CRecordWizardSheet::TakeSource(const CSourcePageInput& in) {
  struct Need {
    int mode;
    const std::wstring* value;
    const wchar_t* message;
  } needs[] = {
      {1, &in.userId, L"Please provide User Id"},
      {2, &in.userId, L"Please provide User Id"},
      {2, &in.cachingPath, L"Please provide Caching Mailbox Path"},
      {3, &in.remotePath, L"Please provide Remote Mailbox Path"},
      {4, &in.commandLine, L"Please provide Command Line"},
  };
  // Rows are tried in order and the first gap is reported: mode 2 with both fields empty asks for
  // the User Id, and for the caching path only once that is filled. Mode 1 needs no more than the
  // User Id.
  for (const Need& n : needs)
    if (n.mode == in.mode && n.value->empty()) return n.message;
  // The batch file holds one line per value, one byte a character.
  const std::wstring* all[] = {&in.userId, &in.password, &in.address, &in.cachingPath, &in.remotePath,
                               &in.commandLine, &in.shareUser, &in.sharePassword, &in.computer, &in.archivePath};
  // The texts are checked whatever the mode, so a bad character left in a disabled edit also stops
  // the page. The port is left out because it is stored as a number.
  for (const std::wstring* v : all)
    if (!BatchMigrationFile::CheckStorable(*v).empty())
      return L"A value holds a character that a batch file cannot store: " + *v;

  // Comes after the checks, because it wipes the texts an earlier Next stored, and before the
  // assignments below, which fill in only what the mode uses. The destination goes too, until
  // Finish sets it again.
  Blank();
  m_nMode = in.mode;
  m_bArchive = in.archive;
  // A path typed before the archive box or the specify button was switched off is still in its
  // edit; it is dropped here unless both are on.
  m_strArchivePath = in.archive && in.specifyArchivePath ? in.archivePath : std::wstring();
  m_strShareUser = in.shareUser;
  m_strSharePassword = in.sharePassword;
  m_strComputer = in.computer;
  m_strPassword = in.password;
  // Mode 3 leaves the user id at the marker but keeps the password, just as SelectMode leaves the
  // password edit enabled in that mode.
  if (in.mode != 3) m_strUserId = in.userId;
  if (in.mode == 1) {
    m_strAddress = in.address;
    m_nPort = ParsePort(in.port);
  }
  if (in.mode == 2) m_strCachingPath = in.cachingPath;
  if (in.mode == 3) m_strRemotePath = in.remotePath;
  if (in.mode == 4) m_strCommandLine = in.commandLine;
  return std::wstring();
}

std::wstring CRecordWizardSheet::CheckDestination(const std::wstring& path) {
  if (path.empty()) return L"Please enter folder path.";
  // A missing path gives INVALID_FILE_ATTRIBUTES, whose bits are all set, so the directory test
  // alone would let it through.
  DWORD attributes = GetFileAttributesW(path.c_str());
  // The converter writes its MBOX files into this folder: a file will not do.
  if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY))
    return L"Please enter valid folder path.";
  if (!BatchMigrationFile::CheckStorable(path).empty())
    return L"The folder path holds a character that a batch file cannot store.";
  return std::wstring();
}

// ---- the folder browser --------------------------------------------------------------------------

bool BrowseForFolder(CWnd* owner, const wchar_t* title, std::wstring& folder) {
  // BIF_NEWDIALOGSTYLE needs OLE on this thread. S_FALSE, returned when it was already started,
  // also counts as success and must be balanced by OleUninitialize; an error must not be.
  HRESULT init = OleInitialize(nullptr);
  BROWSEINFOW info = {};
  info.hwndOwner = owner ? owner->GetSafeHwnd() : nullptr;
  info.lpszTitle = title;
  info.ulFlags = BIF_RETURNONLYFSDIRS | BIF_RETURNFSANCESTORS | BIF_EDITBOX | BIF_VALIDATE | BIF_NEWDIALOGSTYLE |
                 BIF_BROWSEINCLUDEURLS | BIF_SHAREABLE;
  PIDLIST_ABSOLUTE picked = SHBrowseForFolderW(&info);
  bool chosen = picked != nullptr;
  if (picked) {
    wchar_t path[MAX_PATH] = {};
    // A picked item without a file system path empties `folder` and the function still returns
    // true; on cancel `folder` is left alone.
    folder = SHGetPathFromIDListW(picked, path) ? path : L"";
    CoTaskMemFree(picked);
  }
  if (SUCCEEDED(init)) OleUninitialize();
  return chosen;
}

// ---- first page --------------------------------------------------------------------------------

CMorvaSourceWizard::CMorvaSourceWizard() : CPropertyPage(IDD_WIZARD_SOURCE) {}

void CMorvaSourceWizard::DoDataExchange(CDataExchange* dx) {
  CPropertyPage::DoDataExchange(dx);
  DDX_Control(dx, IDC_SHARE_USER, m_editShareUser);
  DDX_Control(dx, IDC_SHARE_PASSWORD, m_editSharePassword);
  DDX_Control(dx, IDC_COMPUTER, m_editComputer);
  DDX_Text(dx, IDC_CACHING_PATH, m_strCachingPath);
  DDV_MaxChars(dx, m_strCachingPath, kPathLimit);
  DDX_Text(dx, IDC_ARCHIVE_PATH, m_strArchivePath);
  DDV_MaxChars(dx, m_strArchivePath, kPathLimit);
  DDX_Text(dx, IDC_REMOTE_PATH, m_strRemotePath);
  DDV_MaxChars(dx, m_strRemotePath, kPathLimit);
}

BOOL CMorvaSourceWizard::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  // EM_LIMITTEXT bounds typing and pasting, not text set by SetDlgItemTextW, so a folder put in by
  // Browse can be longer.
  for (int id : {IDC_CACHING_PATH, IDC_ARCHIVE_PATH, IDC_REMOTE_PATH})
    SendDlgItemMessageW(id, EM_LIMITTEXT, kPathLimit, 0);
  SelectMode(1);
  // UpdateArchiveControls reads these buttons, so they must be set before it runs.
  CheckDlgButton(IDC_ARCHIVE, BST_UNCHECKED);
  CheckRadioButton(IDC_ARCHIVE_DEFAULT, IDC_ARCHIVE_SPECIFY, IDC_ARCHIVE_DEFAULT);
  UpdateArchiveControls();
  return TRUE;
}

BOOL CMorvaSourceWizard::OnSetActive() {
  if (CPropertySheet* sheet = GetSheet()) sheet->SetWizardButtons(PSWIZB_NEXT);
  return CPropertyPage::OnSetActive();
}

BOOL CMorvaSourceWizard::OnQueryCancel() { return TRUE; }

std::wstring CMorvaSourceWizard::Text(int id) const {
  CString text;
  GetDlgItemTextW(id, text);
  return static_cast<const wchar_t*>(text);
}

void CMorvaSourceWizard::Enable(int id, bool on) {
  if (CWnd* control = GetDlgItem(id)) control->EnableWindow(on);
}

void CMorvaSourceWizard::SelectMode(int mode) {
  m_nMode = mode;
  // The order is the mode order: mode 3 checks buttons[2], IDC_MODE_REMOTE.
  static const int buttons[] = {IDC_MODE_ONLINE, IDC_MODE_CACHING, IDC_MODE_REMOTE, IDC_MODE_COMMAND};
  for (int i = 0; i < 4; ++i) CheckDlgButton(buttons[i], i + 1 == mode ? BST_CHECKED : BST_UNCHECKED);
  // Disabling an edit keeps its text, so switching back to a mode brings back what was typed. The
  // enabled edits follow what TakeSource stores for each mode.
  Enable(IDC_USER_ID, mode != 3);
  Enable(IDC_PASSWORD, true);
  Enable(IDC_ADDRESS, mode == 1);
  Enable(IDC_PORT, mode == 1);
  Enable(IDC_CACHING_PATH, mode == 2);
  Enable(IDC_BROWSE_CACHING, mode == 2);
  Enable(IDC_REMOTE_PATH, mode == 3);
  Enable(IDC_BROWSE_REMOTE, mode == 3);
  Enable(IDC_COMMAND_LINE, mode == 4);
}

void CMorvaSourceWizard::UpdateArchiveControls() {
  bool archive = IsDlgButtonChecked(IDC_ARCHIVE) == BST_CHECKED;
  bool specify = IsDlgButtonChecked(IDC_ARCHIVE_SPECIFY) == BST_CHECKED;
  Enable(IDC_ARCHIVE_DEFAULT, archive);
  Enable(IDC_ARCHIVE_SPECIFY, archive);
  // The path needs both tests, because the specify button can stay checked while the archive box
  // is off.
  Enable(IDC_ARCHIVE_PATH, archive && specify);
  Enable(IDC_BROWSE_ARCHIVE, archive && specify);
}

void CMorvaSourceWizard::Browse(int target, const wchar_t* title) {
  std::wstring folder;
  if (BrowseForFolder(this, title, folder)) SetDlgItemTextW(target, folder.c_str());
}

BOOL CMorvaSourceWizard::OnCommand(WPARAM wParam, LPARAM lParam) {
  // BN_CLICKED is 0, which menu commands carry too, so the ids below decide; other commands go to
  // the base class.
  if (HIWORD(wParam) == BN_CLICKED) {
    switch (LOWORD(wParam)) {
      case IDC_MODE_ONLINE: SelectMode(1); return TRUE;
      case IDC_MODE_CACHING: SelectMode(2); return TRUE;
      case IDC_MODE_REMOTE: SelectMode(3); return TRUE;
      case IDC_MODE_COMMAND: SelectMode(4); return TRUE;
      case IDC_ARCHIVE:
      case IDC_ARCHIVE_DEFAULT:
      case IDC_ARCHIVE_SPECIFY: UpdateArchiveControls(); return TRUE;
      case IDC_BROWSE_CACHING: Browse(IDC_CACHING_PATH, L"Select Caching MailBox Path"); return TRUE;
      case IDC_BROWSE_REMOTE: Browse(IDC_REMOTE_PATH, L"Select Remote MailBox Path"); return TRUE;
      case IDC_BROWSE_ARCHIVE: Browse(IDC_ARCHIVE_PATH, L"Select Archive Path"); return TRUE;
      default: break;
    }
  }
  return CPropertyPage::OnCommand(wParam, lParam);
}

LRESULT CMorvaSourceWizard::OnWizardNext() {
  CSourcePageInput in;
  in.mode = m_nMode;
  in.userId = Text(IDC_USER_ID);
  in.password = Text(IDC_PASSWORD);
  in.address = Text(IDC_ADDRESS);
  in.port = Text(IDC_PORT);
  in.cachingPath = Text(IDC_CACHING_PATH);
  in.remotePath = Text(IDC_REMOTE_PATH);
  in.commandLine = Text(IDC_COMMAND_LINE);
  in.shareUser = Text(IDC_SHARE_USER);
  in.sharePassword = Text(IDC_SHARE_PASSWORD);
  in.computer = Text(IDC_COMPUTER);
  in.archive = IsDlgButtonChecked(IDC_ARCHIVE) == BST_CHECKED;
  in.specifyArchivePath = IsDlgButtonChecked(IDC_ARCHIVE_SPECIFY) == BST_CHECKED;
  in.archivePath = Text(IDC_ARCHIVE_PATH);
  CRecordWizardSheet* sheet = SheetOf(this);
  // Returning -1 keeps the wizard on this page.
  if (!sheet) return -1;
  std::wstring message = sheet->TakeSource(in);
  if (!message.empty()) {
    BatchPrompts().Ask(this, message, MB_OK);
    return -1;
  }
  // A wizard cancelled on the second page then leaves the flag at 0; OnWizardFinish sets it.
  if (CMainFrame* frame = MainFrame()) frame->m_bRecordComplete = 0;
  return CPropertyPage::OnWizardNext();
}

// ---- second page -------------------------------------------------------------------------------

CMorvaSourceWizardSaveOptions::CMorvaSourceWizardSaveOptions() : CPropertyPage(IDD_WIZARD_DESTINATION) {}

void CMorvaSourceWizardSaveOptions::DoDataExchange(CDataExchange* dx) {
  CPropertyPage::DoDataExchange(dx);
  DDX_Text(dx, IDC_DESTINATION, m_strDestination);
  DDV_MaxChars(dx, m_strDestination, kPathLimit);
}

BOOL CMorvaSourceWizardSaveOptions::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  SendDlgItemMessageW(IDC_DESTINATION, EM_LIMITTEXT, kPathLimit, 0);
  if (CRecordWizardSheet* sheet = SheetOf(this)) sheet->m_nOutputKind = 5;
  return TRUE;
}

BOOL CMorvaSourceWizardSaveOptions::OnSetActive() {
  if (CPropertySheet* sheet = GetSheet()) sheet->SetWizardButtons(PSWIZB_BACK | PSWIZB_NEXT | PSWIZB_FINISH);
  return CPropertyPage::OnSetActive();
}

BOOL CMorvaSourceWizardSaveOptions::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (HIWORD(wParam) == BN_CLICKED && LOWORD(wParam) == IDC_BROWSE_DESTINATION) {
    std::wstring folder;
    if (BrowseForFolder(this, L"Select Destination Path", folder)) SetDlgItemTextW(IDC_DESTINATION, folder.c_str());
    return TRUE;
  }
  return CPropertyPage::OnCommand(wParam, lParam);
}

BOOL CMorvaSourceWizardSaveOptions::OnWizardFinish() {
  CString text;
  GetDlgItemTextW(IDC_DESTINATION, text);
  std::wstring path = static_cast<const wchar_t*>(text);
  std::wstring message = CRecordWizardSheet::CheckDestination(path);
  // Covers a folder set by the browse button, which the edit's limit does not stop. The message
  // spells its number out, so it does not follow a change to kPathLimit.
  if (message.empty() && path.size() > static_cast<size_t>(kPathLimit))
    message = L"Please enter no more than 200 characters.";
  if (!message.empty()) {
    BatchPrompts().Ask(this, message, MB_OK);
    return FALSE;
  }
  m_strDestination = text;
  CRecordWizardSheet* sheet = SheetOf(this);
  if (sheet) {
    // Replaces the marker that TakeSource left here. The finished flag is set only after both
    // checks have passed.
    sheet->m_strDestination = path;
    sheet->m_nOutputKind = 5;
    sheet->m_bFinished = true;
  }
  if (CMainFrame* frame = MainFrame()) frame->m_bRecordComplete = 1;
  return CPropertyPage::OnWizardFinish();
}
