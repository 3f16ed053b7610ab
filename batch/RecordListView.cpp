/*
 * Hosts the record list and carries out the commands the frame sends as messages: open, save, add,
 * remove and clear. Saving encodes the whole list in memory before a file is touched, and opening
 * decodes the whole file before the list is touched, so a failed step leaves the other side
 * intact. Both paths report their own errors and return a bool that callers use only to decide
 * whether to go on. The current path and modified flag live in the frame, which is looked up anew
 * by each handler. A new record comes from a wizard sheet, whose fields RowFromWizard turns into a
 * row.
 */
#include "RecordListView.h"

#include "BatchIds.h"
#include "classlib/File.h"
#include "BatchPrompts.h"
#include "MainFrame.h"
#include "RecordRows.h"
#include "cmdbars/common/GlobalData.h"

IMPLEMENT_DYNCREATE(CMorvaExchangeProfileExplorerView, CView)

BEGIN_MESSAGE_MAP(CMorvaExchangeProfileExplorerView, CView)
  ON_WM_CREATE()
  ON_WM_SIZE()
  ON_WM_DESTROY()
  ON_MESSAGE(UWM_SAVE_MODIFIED, OnSaveModified)
  ON_MESSAGE(UWM_ADD_RECORD, OnAddRecord)
  ON_MESSAGE(UWM_SAVE_FILE_AS, OnSaveFileAs)
  ON_MESSAGE(UWM_OPEN_FILE, OnOpenFile)
  ON_MESSAGE(UWM_SAVE_FILE, OnSaveFile)
  ON_MESSAGE(UWM_CLEAR_RECORDS, OnClearRecords)
  ON_COMMAND(ID_REMOVE_RECORD, OnRemoveRecord)
  ON_NOTIFY(NM_CLICK, IDC_RECORD_LIST, OnRecordClick)
  ON_NOTIFY(LVN_ITEMCHANGED, IDC_RECORD_LIST, OnRecordClick)
END_MESSAGE_MAP()

namespace {
const wchar_t kBatchExtension[] = L".gwbat";
const wchar_t kBatchDefaultName[] = L"HalborMigrationFile";
}  // namespace

CMorvaExchangeProfileExplorerView::CMorvaExchangeProfileExplorerView() = default;
CMorvaExchangeProfileExplorerView::~CMorvaExchangeProfileExplorerView() = default;

// Null when the view sits in a frame of another class, so callers test it before touching the path
// or flag.
CMainFrame* CMorvaExchangeProfileExplorerView::Frame() const {
  return dynamic_cast<CMainFrame*>(GetParentFrame());
}

// CView demands this override, but the caption and list, laid out by OnSize, cover the view, so
// there is nothing to draw.
void CMorvaExchangeProfileExplorerView::OnDraw(CDC*) {}

int CMorvaExchangeProfileExplorerView::OnCreate(LPCREATESTRUCT create) {
  if (CView::OnCreate(create) == -1) return -1;
  m_wndCaption.Create(this, L"Profile Folders/File Path", 2, WS_VISIBLE | SS_CENTER | SS_CENTERIMAGE,
                      CRect(0, 0, 50, 30), IDC_PANE_CAPTION);
  m_wndCaption.ModifyCaptionStyle(4, &CTKGlobalData::Get().m_fontBold);
  if (!m_listRecords.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | LVS_REPORT, CRect(0, 0, 0, 0), this, IDC_RECORD_LIST))
    return -1;
  RecordRows::AddColumns(m_listRecords);
  m_listRecords.SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
  // The frame gets a plain pointer to a member of this view, so it is valid only as long as the
  // view lives.
  if (CMainFrame* frame = Frame()) frame->SetRecordList(&m_listRecords);
  return 0;
}

void CMorvaExchangeProfileExplorerView::OnSize(UINT type, int cx, int cy) {
  CView::OnSize(type, cx, cy);
  // The first size message can come before the child windows exist, hence the handle tests. The
  // caption takes the top 30 pixels and the list the rest: a height of 500 leaves 470.
  if (m_wndCaption.GetSafeHwnd()) m_wndCaption.MoveWindow(0, 0, cx, 30);
  if (m_listRecords.GetSafeHwnd()) m_listRecords.MoveWindow(0, 30, cx, cy - 30);
}

void CMorvaExchangeProfileExplorerView::OnDestroy() { CView::OnDestroy(); }

// Returns true only when the file was written in full. Each failure has already been shown to the
// operator, so callers need no message of their own.
bool CMorvaExchangeProfileExplorerView::WriteBatchFile(const std::wstring& path) {
  BatchMigrationFile::CEncodeResult encoded = BatchMigrationFile::Encode(RecordRows::All(m_listRecords));
  // Row numbers count from 0 and the operator's from 1, so a badRow of 0 is reported as "Record
  // 1".
  if (!encoded.ok) {
    // Refused before anything is written: the file on disk stays as it was.
    std::wstring text = L"Record " + std::to_wstring(encoded.badRow + 1) + L" cannot be saved: its \"" +
                        kRecordColumnCaptions[encoded.badColumn] + L"\" " + encoded.reason +
                        L". Nothing was written.";
    BatchPrompts().Ask(this, text, MB_OK | MB_ICONERROR);
    return false;
  }
  unsigned long osError = 0;
  // Failing to open the file and failing while writing are kept apart, because only the second has
  // a system error worth translating into text.
  switch (BatchMigrationFile::WriteFileBytes(path, encoded.bytes, &osError)) {
    case BatchMigrationFile::WriteResult::written: return true;
    case BatchMigrationFile::WriteResult::cannotOpen:
      BatchPrompts().Ask(this, L"Unable to open file", MB_OK);
      return false;
    case BatchMigrationFile::WriteResult::writeError: {
      // Opened, but the write failed: the class library's file error, naming the file.
      CFileException error(CFileException::OsErrorToCause(static_cast<LONG>(osError)), static_cast<LONG>(osError),
                           path.c_str());
      wchar_t text[512] = {};
      error.GetErrorMessage(text, 512);
      BatchPrompts().Ask(this, text, MB_OK | MB_ICONERROR);
      return false;
    }
  }
  return false;
}

// Replaces the list only after the file was read and decoded without error. On each early return
// the rows and the frame's path stay as they were.
bool CMorvaExchangeProfileExplorerView::ReadBatchFile(const std::wstring& path) {
  std::string bytes;
  switch (BatchMigrationFile::ReadFileBytes(path, bytes)) {
    case BatchMigrationFile::ReadResult::cannotOpen:
      BatchPrompts().Ask(this, L"File cannot be opened!", MB_OK);
      return false;
    case BatchMigrationFile::ReadResult::readError:
      // Opened but not read to its end: what was read is no whole file.
      BatchPrompts().Ask(this, L"An unknown error occurred while accessing " + path + L".", MB_OK | MB_ICONERROR);
      return false;
    case BatchMigrationFile::ReadResult::read: break;
  }
  BatchMigrationFile::CDecodeResult decoded = BatchMigrationFile::Decode(bytes);
  if (!decoded.ok) {
    // A partial list would be saved over the file later: keep the list and path as they were.
    BatchPrompts().Ask(this, L"Invalid file", MB_OK);
    return false;
  }
  // An empty file is an empty list; a record cut off by the file's end keeps the fields read.
  RecordRows::Clear(m_listRecords);
  RecordRows::InsertAll(m_listRecords, 0, decoded.rows);
  // From here on a plain Save goes to this file without asking for a name.
  if (CMainFrame* frame = Frame()) frame->m_strFilePath = path.c_str();
  return true;
}

// The path and flag change only after a successful write, so a failed Save As does not redirect
// later saves to a file that was never completed.
bool CMorvaExchangeProfileExplorerView::SaveToPath(const std::wstring& path) {
  if (!WriteBatchFile(path)) return false;
  if (CMainFrame* frame = Frame()) {
    frame->m_strFilePath = path.c_str();
    frame->m_bModified = 0;
  }
  return true;
}

bool CMorvaExchangeProfileExplorerView::SaveWithDialog() {
  std::wstring path;
  // A cancelled dialog returns false, just as a failed write does; to the callers both mean that
  // the work is still unsaved.
  if (!BatchPrompts().ChooseFile(this, true, kBatchExtension, kBatchDefaultName, kBatchFileFilter, path)) return false;
  return SaveToPath(path);
}

// An empty path means the list has never been tied to a file, so a name must be asked for; a
// missing frame is treated the same way.
bool CMorvaExchangeProfileExplorerView::SaveCurrentOrAsk() {
  CMainFrame* frame = Frame();
  std::wstring current = frame ? static_cast<const wchar_t*>(frame->m_strFilePath) : L"";
  return current.empty() ? SaveWithDialog() : SaveToPath(current);
}

LRESULT CMorvaExchangeProfileExplorerView::OnSaveModified(WPARAM, LPARAM) {
  // 1 when nothing is left unsaved: the list reached a file, or an empty list was not wanted.
  if (RecordRows::Count(m_listRecords) == 0 && BatchPrompts().Ask(this, L"Save Empty file?", MB_YESNO) != IDYES)
    return 1;
  // The flag clears only when the list reached a file: a cancelled dialog keeps the work.
  return SaveCurrentOrAsk() ? 1 : 0;
}

LRESULT CMorvaExchangeProfileExplorerView::OnSaveFileAs(WPARAM, LPARAM) {
  // Unlike Save, this does not look at the modified flag: an unchanged list may be written under
  // another name, but an empty one is refused.
  if (RecordRows::Count(m_listRecords) == 0) {
    BatchPrompts().Ask(this, L"No Items to save!", MB_OK);
    return 0;
  }
  SaveWithDialog();
  return 0;
}

LRESULT CMorvaExchangeProfileExplorerView::OnSaveFile(WPARAM, LPARAM) {
  CMainFrame* frame = Frame();
  int modified = frame ? frame->m_bModified : 0;
  // An empty list counts as "nothing to save" only if it is also unmodified. One emptied by
  // removing its records is a real change and goes on to the checks below.
  if (RecordRows::Count(m_listRecords) == 0 && modified == 0) {
    BatchPrompts().Ask(this, L"No Items to save!", MB_OK);
    return 0;
  }
  // Also covers a missing frame, for which modified is 0, so the frame pointer can be used without
  // a test from here on.
  if (modified != 1) return 0;
  if (frame->m_strFilePath.IsEmpty()) {
    SaveWithDialog();
    return 0;
  }
  if (RecordRows::Count(m_listRecords) == 0 && BatchPrompts().Ask(this, L"Save Empty file?", MB_YESNO) != IDYES)
    return 0;
  SaveToPath(static_cast<const wchar_t*>(frame->m_strFilePath));
  return 0;
}

LRESULT CMorvaExchangeProfileExplorerView::OnOpenFile(WPARAM, LPARAM) {
  CMainFrame* frame = Frame();
  // With nothing unsaved the answer is preset to IDNO, which skips the question and the save and
  // goes straight to the file dialog.
  int answer = frame && frame->m_bModified == 1 ? BatchPrompts().Ask(this, L"Save Previous record?", MB_YESNO) : IDNO;
  if (!IsAnswered(answer)) return 0;
  if (answer == IDYES) {
    if (RecordRows::Count(m_listRecords) == 0 && BatchPrompts().Ask(this, L"Save Empty file?", MB_YESNO) != IDYES)
      return 0;
    // A save that did not happen stops the open: the unsaved list would be replaced.
    if (!SaveCurrentOrAsk()) return 0;
  }
  OpenWithDialog();
  return 0;
}

void CMorvaExchangeProfileExplorerView::OpenWithDialog() {
  std::wstring path;
  if (!BatchPrompts().ChooseFile(this, false, kBatchExtension, kBatchDefaultName, kBatchFileFilter, path)) return;
  ReadBatchFile(path);
}

// Clears the rows only. The path and modified flag are the sender's to reset, as the frame does
// for a new file.
LRESULT CMorvaExchangeProfileExplorerView::OnClearRecords(WPARAM, LPARAM) {
  RecordRows::Clear(m_listRecords);
  return 1;
}

void CMorvaExchangeProfileExplorerView::OnRemoveRecord() {
  if (RecordRows::Count(m_listRecords) == 0) {
    BatchPrompts().Ask(this, L"No Records to remove!", MB_OK);
    return;
  }
  // The loop below walks this list backwards, which relies on ascending order. With rows 2 and 5
  // selected, 5 goes first and 2 keeps its index; the other way round, row 5 would have become 4.
  std::vector<int> selected = RecordRows::Selected(m_listRecords);
  if (selected.empty()) {
    BatchPrompts().Ask(this, L"Select record to remove!", MB_OK);
    return;
  }
  if (BatchPrompts().Ask(this, L"Are you sure you want to remove the selected record?", MB_YESNO) != IDYES) return;
  // Selected rows only, bottom first so that the indexes stay valid.
  for (auto it = selected.rbegin(); it != selected.rend(); ++it) RecordRows::Delete(m_listRecords, *it);
  if (CMainFrame* frame = Frame()) {
    // The path is kept, so the next Save writes the shortened list to the same file.
    frame->m_bModified = 1;
    frame->ShowRecord(-1);
  }
}

// Serves two notifications with different structures, so the code must be checked before the
// header is cast. Item changes are handled besides clicks so that moving through the list by
// keyboard updates the details pane too.
void CMorvaExchangeProfileExplorerView::OnRecordClick(NMHDR* header, LRESULT* result) {
  int row = -1;
  if (header->code == NM_CLICK) {
    // A click on the empty area below the rows gives -1, which clears the pane.
    row = reinterpret_cast<NMITEMACTIVATE*>(header)->iItem;
  } else {
    *result = 0;
    // Rows inserted or removed above others carry their marks along: no row changed.
    if (m_listRecords.MovingSelection()) return;
    row = reinterpret_cast<NMLISTVIEW*>(header)->iItem;
  }
  // An index past the end is treated as no row, so the pane is not asked for a record that is
  // gone.
  if (row >= RecordRows::Count(m_listRecords)) row = -1;
  if (CMainFrame* frame = Frame()) frame->ShowRecord(row);
}

// Requires a mode from 1 to 4, as it indexes the table below with m_nMode - 1; OnAddRecord checks
// this first. Fields that the mode does not use stay empty: mode 2 fills columns 1 and 5 and
// leaves 3, 4, 6 and 7 blank.
CBatchRow CMorvaExchangeProfileExplorerView::RowFromWizard(const CRecordWizardSheet& sheet) {
  CBatchRow row;
  static const wchar_t* const modes[] = {L"Online", L"Caching Mailbox Path", L"Remote Mailbox Path",
                                         BatchMigrationFile::kCommandLineModeStored};
  row[0] = modes[sheet.m_nMode - 1];
  row[2] = sheet.m_strPassword;
  switch (sheet.m_nMode) {
    case 1:
      row[1] = sheet.m_strUserId;
      row[3] = sheet.m_strAddress;
      // No port typed is no port: "0" would be a port that the import and gwmbox refuse.
      if (sheet.m_nPort > 0) row[4] = std::to_wstring(sheet.m_nPort);
      break;
    case 2:
      row[1] = sheet.m_strUserId;
      row[5] = sheet.m_strCachingPath;
      break;
    // This mode stores no user ID, although the password set above is still kept.
    case 3: row[6] = sheet.m_strRemotePath; break;
    default:
      row[1] = sheet.m_strUserId;
      row[7] = sheet.m_strCommandLine;
      break;
  }
  // The destination is copied for this output kind alone; for others column 11 stays empty, even
  // if the sheet holds a text.
  if (sheet.m_nOutputKind == 5) row[11] = sheet.m_strDestination;
  row[8] = sheet.m_strShareUser;
  row[9] = sheet.m_strSharePassword;
  row[10] = sheet.m_strComputer;
  row[12] = sheet.m_bArchive ? L"YES" : L"NO";
  row[13] = sheet.m_strArchivePath;
  return row;
}

// New records go in at the top, so existing rows move down by one.
void CMorvaExchangeProfileExplorerView::InsertRecordRow(const CBatchRow& record) {
  RecordRows::Insert(m_listRecords, 0, record);
}

LRESULT CMorvaExchangeProfileExplorerView::OnAddRecord(WPARAM, LPARAM) {
  CMainFrame* frame = Frame();
  // The flag is raised before the wizard runs, so the old value is kept here to be put back if no
  // record results.
  int wasModified = frame ? frame->m_bModified : 0;
  if (frame) {
    frame->m_bModified = 1;
    // Cleared on each run, so that a 1 left by an earlier record cannot make a cancelled wizard
    // look finished.
    frame->m_bRecordComplete = 0;
  }
  // The sheet is local and new each time, while its two pages are members of the view and outlive
  // it.
  CRecordWizardSheet sheet;
  sheet.AddPage(&m_pageSource);
  sheet.AddPage(&m_pageDestination);
  sheet.SetWizardMode();
  INT_PTR result = sheet.DoModal();
  // The frame's flag decides; the sheet's own flag stands in only when there is no frame.
  bool complete = frame ? frame->m_bRecordComplete == 1 : sheet.m_bFinished;
  // The mode test also protects RowFromWizard, whose table has just four entries.
  if (result == IDCANCEL || !complete || sheet.m_nMode < 1 || sheet.m_nMode > 4) {
    // Nothing was added: the list is as modified as it was before.
    if (frame) frame->m_bModified = wasModified;
    return 0;
  }
  InsertRecordRow(RowFromWizard(sheet));
  return 0;
}
