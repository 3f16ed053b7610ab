#include "MainFrame.h"

#include "ReportGrid.h"

#include <algorithm>

#include <objbase.h>
#include <shellapi.h>

#include "AboutDlg.h"
#include "AdvanceOptionsDlg.h"
#include "BatchFolderDialogs.h"
#include "ConnectionStepView.h"
#include "FolderTreeStepView.h"
#include "FrameBars.h"
#include "HelpFile.h"
#include "HostView.h"
#include "OutputPaths.h"
#include "PipelineText.h"
#include "SavingLog.h"
#include "SavingStepView.h"
#include "SourceStepView.h"
#include "WizardDocument.h"

using namespace pipeline;

const wchar_t CMainFrame::kHomePage[] = L"http://www.gwmigrate.example/gwmbox.html";
const wchar_t CMainFrame::kCloseQuestion[] = L"Are you sure you want to close the software?";
const wchar_t CMainFrame::kStopSavingFirst[] = L"Stop the saving process first.";

// The pipeline posts these to the frame under its own names.
static_assert(static_cast<unsigned>(WM_NEXT_FOLDER) == static_cast<unsigned>(WM_MIGRATE_NEXT_FOLDER) &&
                  static_cast<unsigned>(WM_ENGINE_GONE) == static_cast<unsigned>(WM_ENGINE_WINDOW_GONE),
              "the frame and the pipeline agree on the run's messages");

namespace {
const UINT_PTR kEngineWatchTimer = CMigrationDriver::kEngineWatchTimer;
// A stopped engine finishes the item in hand and logs out; one that takes longer is ended.
const DWORD kEngineStopBoundMs = 3000;
// Resource 128: the frame's string, menu, accelerators and the program's icon.
const UINT kProgramIcon = 128;
}  // namespace

BEGIN_MESSAGE_MAP(CMainFrame, CTKPFrameWnd)
  ON_WM_CREATE()
  ON_WM_SIZE()
  ON_WM_GETMINMAXINFO()
  ON_WM_CLOSE()
  ON_WM_DESTROY()
  ON_WM_TIMER()
  ON_WM_COPYDATA()
  ON_MESSAGE(WM_HELP, OnHelpMessage)
  ON_MESSAGE(WM_NEXT_FOLDER, OnMigrateNextFolder)
  ON_MESSAGE(WM_ENGINE_GONE, OnEngineWindowGone)
  ON_MESSAGE(WM_PROGRESS_STOP, OnProgressStop)
  ON_MESSAGE(WM_CURRENT_STEP_NOTIFY, OnCurrentStepNotify)
  ON_MESSAGE(WM_HOLD_MINIMUM_SIZE, OnHoldMinimumSize)
  ON_COMMAND(ID_SOURCE_SINGLE_MAILBOX, OnSourceSingle)
  ON_COMMAND(ID_SOURCE_BATCH_FILE, OnSourceBatch)
  ON_COMMAND(ID_FILE_EXPORT, OnFileExport)
  ON_COMMAND(ID_ADVANCE_OPTIONS, OnAdvanceOptions)
  ON_COMMAND(ID_HELP_CONTENTS, OnHelpContents)
  ON_COMMAND(ID_SOFTWARE_HOME_PAGE, OnSoftwareHomePage)
  ON_COMMAND(ID_APP_ABOUT, OnAppAbout)
  ON_UPDATE_COMMAND_UI(ID_ADVANCE_OPTIONS, OnUpdateAdvanceOptions)
  ON_UPDATE_COMMAND_UI(ID_FILE_OPEN, OnUpdateFileOpen)
END_MESSAGE_MAP()

IMPLEMENT_DYNCREATE(CMainFrame, CTKPFrameWnd)

CMainFrame::CMainFrame() {
  // A batch mailbox's login is retried until the registry says otherwise.
  m_settings.options.retryLogin = true;
}

CMainFrame::~CMainFrame() {
  if (m_driver) {
    m_driver->DisarmEngineWatch();
    m_driver->m_engine.ShutdownEngine();
    m_driver->m_exporter.CloseEngineWindowByTitle();
  }
}

BOOL CMainFrame::CreateWizard() {
  if (!Create(AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursorW(nullptr, IDC_ARROW),
                                  reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1)),
              kWizardCaption, WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, CRect(0, 0, 1000, 720)))
    return FALSE;
  // What the document template's frame gets when it is shown first.
  SendMessageToDescendants(WM_INITIALUPDATE, 0, 0, TRUE, TRUE);
  return TRUE;
}

BOOL CMainFrame::PreCreateWindow(CREATESTRUCTW& cs) {
  if (!CTKPFrameWnd::PreCreateWindow(cs)) return FALSE;
  // An overlapped window that starts maximised; the caption is the program's own, never a
  // document's name.
  cs.style = WS_OVERLAPPEDWINDOW | WS_MAXIMIZE;
  m_strTitle = kWizardCaption;
  cs.lpszName = kWizardCaption;
  return TRUE;
}

int CMainFrame::OnCreate(LPCREATESTRUCT create) {
  m_driver = std::make_unique<CMigrationDriver>(GetSafeHwnd(), *this);
  m_strEngineProgram = GetModuleFolder() + L"gwengine.exe";
  m_driver->m_engine.SetEngineProgram(m_strEngineProgram);
  m_driver->m_exporter.SetTempFolder(GetTempFolder());
  // A hung engine never keeps the wizard waiting without end.
  m_driver->m_replyTimeoutMs = m_nRunReplyTimeoutMs;
  m_driver->m_engine.SetReplyTimeout(m_nRunReplyTimeoutMs);
  // Before the base makes the views: the folder step draws its tree, list and preview with it.
  CReportGrid::LoadFolderImages(m_folderImages, 12);
  if (CTKPFrameWnd::OnCreate(create) == -1) return -1;
  // The document template made the host view; a frame made directly makes its own.
  CView* view = GetActiveView();
  if (!view) view = DYNAMIC_DOWNCAST(CView, GetDlgItem(AFX_IDW_PANE_FIRST));
  if (!view) {
    CCreateContext context;
    context.m_pNewViewClass = RUNTIME_CLASS(CTarvosEmlConverterGuiView);
    view = static_cast<CView*>(CreateView(&context));
    if (!view) return -1;
  }
  SetActiveView(view, FALSE);
  if (!CreateFrameBars(this)) return -1;
  LoadFrameBarsState(this);
  // The program's icon on the window and its taskbar button, however the frame was made.
  for (bool big : {true, false}) {
    const int size = ::GetSystemMetrics(big ? SM_CXICON : SM_CXSMICON);
    if (HICON icon = static_cast<HICON>(::LoadImageW(AfxGetResourceHandle(), MAKEINTRESOURCEW(kProgramIcon),
                                                     IMAGE_ICON, size, size, LR_SHARED)))
      SetIcon(icon, big ? TRUE : FALSE);
  }
  m_waitPopup.CreateHidden(this);
  m_waitPopup.m_pOwner = this;
  LoadSettings();
  RecalcLayout();
  return 0;
}

C0MorvaSorceFileTypeView* CMainFrame::SourceStep() const {
  return m_pHostView ? dynamic_cast<C0MorvaSorceFileTypeView*>(m_pHostView->GetStep(STEP_SOURCE)) : nullptr;
}

C1MorvaWelcomeView* CMainFrame::ConnectionStep() const {
  return m_pHostView ? dynamic_cast<C1MorvaWelcomeView*>(m_pHostView->GetStep(STEP_CONNECTION)) : nullptr;
}

C2MorvaFolderTreeView* CMainFrame::FolderStep() const {
  return m_pHostView ? dynamic_cast<C2MorvaFolderTreeView*>(m_pHostView->GetStep(STEP_FOLDERS)) : nullptr;
}

C3MorvaSaveNsfToPst* CMainFrame::SavingStep() const {
  return m_pHostView ? dynamic_cast<C3MorvaSaveNsfToPst*>(m_pHostView->GetStep(STEP_SAVING)) : nullptr;
}

void CMainFrame::SetReplyTimeout(DWORD ms) {
  m_nRunReplyTimeoutMs = ms;
  m_driver->m_replyTimeoutMs = ms;
  m_driver->m_engine.SetReplyTimeout(ms);
}

void CMainFrame::SetEngineProgram(const std::wstring& path) {
  m_strEngineProgram = path;
  m_driver->m_engine.SetEngineProgram(path);
  size_t slash = path.rfind(L'\\');
  m_driver->m_exporter.SetTempFolder(path.substr(0, slash + 1) + L"Temp\\");
}

void CMainFrame::OnSize(UINT type, int cx, int cy) {
  CTKPFrameWnd::OnSize(type, cx, cy);
  // The host view takes what the bars leave, at the size the window really has.
  if (m_pHostView && m_pHostView->GetSafeHwnd()) {
    CRect area = GetFrameBarsArea(this);
    m_pHostView->MoveWindow(&area);
  }
  // A window manager sizes the frame without asking it (Wine gives it no minimum size for a
  // sizable window): below the smallest size the steps' controls are cut off, so it is put back.
  if (type == SIZE_RESTORED && !m_bMinimumSizePosted) {
    const CSize least = MinimumFrameSize();
    CRect frame;
    GetWindowRect(&frame);
    if (frame.Width() < least.cx || frame.Height() < least.cy) {
      m_bMinimumSizePosted = true;
      PostMessage(WM_HOLD_MINIMUM_SIZE);
    }
  }
}

LRESULT CMainFrame::OnHoldMinimumSize(WPARAM, LPARAM) {
  m_bMinimumSizePosted = false;
  if (IsIconic() || IsZoomed()) return 0;
  const CSize least = MinimumFrameSize();
  CRect frame;
  GetWindowRect(&frame);
  if (frame.Width() < least.cx || frame.Height() < least.cy)
    SetWindowPos(nullptr, 0, 0, std::max(static_cast<LONG>(frame.Width()), least.cx),
                 std::max(static_cast<LONG>(frame.Height()), least.cy), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  return 0;
}

CSize CMainFrame::MinimumFrameSize() {
  if (!m_pHostView || !m_pHostView->GetSafeHwnd()) return CSize(0, 0);
  CRect frame, view;
  GetWindowRect(&frame);
  m_pHostView->GetWindowRect(&view);
  // The frame's caption, borders and bars around the steps, measured while the steps have room
  // (a frame sized to nothing leaves the view empty: what was measured last holds).
  if (!view.IsRectEmpty()) m_frameChrome = CSize(frame.Width() - view.Width(), frame.Height() - view.Height());
  if (m_frameChrome.cx == 0 && m_frameChrome.cy == 0) return CSize(0, 0);  // not laid out yet
  const CSize needed = m_pHostView->MinimumSize();
  return CSize(needed.cx + m_frameChrome.cx, needed.cy + m_frameChrome.cy);
}

void CMainFrame::OnGetMinMaxInfo(MINMAXINFO* info) {
  CTKPFrameWnd::OnGetMinMaxInfo(info);
  const CSize least = MinimumFrameSize();
  info->ptMinTrackSize.x = std::max(info->ptMinTrackSize.x, static_cast<LONG>(least.cx));
  info->ptMinTrackSize.y = std::max(info->ptMinTrackSize.y, static_cast<LONG>(least.cy));
}

// --- steps -----------------------------------------------------------------------------------

void CMainFrame::GoToNextStep(int index) {
  if (m_pHostView) m_pHostView->SendMessage(WM_SELECT_STEP, static_cast<WPARAM>(index + 1), 0);
  m_nCurrentStep = index + 1;
}

void CMainFrame::GoToPreviousStep(int index) {
  if (m_pHostView) m_pHostView->SendMessage(WM_SELECT_STEP, static_cast<WPARAM>(index - 1), 0);
  m_nCurrentStep = index - 1;
}

void CMainFrame::ShowWaitPopup(const wchar_t* text) {
  if (!m_waitPopup.GetSafeHwnd()) return;
  m_waitPopup.SetProgress(0);
  m_waitPopup.m_label.SetWindowText(text ? text : L"");
  m_waitPopup.Show();
}

void CMainFrame::HideWaitPopup() {
  if (!m_waitPopup.GetSafeHwnd()) return;
  m_waitPopup.SetProgress(100);
  m_waitPopup.Hide();
}

void CMainFrame::EnableConnectionStep() {
  if (m_pHostView) m_pHostView->SendMessage(WM_ENABLE_CONNECTION_STEP, 0, 1);
}

void CMainFrame::RefreshFolderStep() {
  if (m_pHostView) m_pHostView->SendMessage(WM_REFRESH_FOLDER_STEP);
}

void CMainFrame::StartBatchFromColumns() {
  CMigrationDriver& d = *m_driver;
  d.m_nBatchFolderMode = m_nFolderOption;
  d.m_batchMailboxes.clear();
  const size_t count = m_arrBatchColumns[0].size();
  for (size_t i = 0; i < count; ++i)
    d.m_batchMailboxes.push_back(CBatchRecord::MailboxOfFields([this, i](int k) {
      const std::vector<std::wstring>& column = m_arrBatchColumns[k];
      return i < column.size() ? column[i] : std::wstring();
    }));
  d.m_nBatchIndex = 0;
}

void CMainFrame::SetFilterSettings(const ::CFilterSettings& settings) {
  m_filter->CopyFrom(settings);
  // The driver fills every save request of the run from these.
  m_driver->m_filter = m_filter->ToSaveRequestFilter();
}

std::wstring CMainFrame::EmptyMarkerToBlank(const std::wstring& text) { return text == L"<Empty>" ? L"" : text; }

std::wstring CMainFrame::GetTempFolder() { return GetModuleFolder() + L"Temp\\"; }

std::wstring CMainFrame::MakeUniqueMsgName() {
  GUID guid{};
  ::CoCreateGuid(&guid);
  wchar_t text[64] = {};
  ::StringFromGUID2(guid, text, 64);
  return std::wstring(text) + L".MSG";
}

bool CMainFrame::BatchListBusy() const {
  C1MorvaWelcomeView* connection = ConnectionStep();
  return connection && connection->m_batchList.IsEnumerating();
}

// --- the run ---------------------------------------------------------------------------------

bool CMainFrame::StartFolderListing() {
  CMigrationDriver& d = *m_driver;
  CEngineLoginParams login = m_login;
  login.showAllAddressBooks = true;
  d.ApplyLoginSettings(login);
  d.m_nSourceMode = m_nRunKind == 2 ? 2 : 1;
  d.m_bLoginFailed = false;
  FinishStoppedEngine();
  d.DisarmEngineWatch();
  d.m_engine.ShutdownEngine();
  if (!d.m_engine.ConnectAndListFolders(login)) return false;
  // The engine waits for the operator's requests now: only its window going away counts.
  d.m_replyTimeoutMs = 0;
  return true;
}

std::wstring CMainFrame::GetFolderKey(const std::wstring& path) const {
  for (const auto& record : m_driver->m_folderRecords)
    if (ReadField(record.path, 1000) == path) return ReadField(record.folderKey, ENG_FOLDER_KEY_CHARS);
  return std::wstring();
}

ExistingOutput CMainFrame::AskExistingOutput(const std::wstring& folder, size_t count) {
  const std::wstring question =
      L"The destination folder " + folder + L" already holds " + std::to_wstring(count) +
      L" file(s) of an earlier migration.\r\n\r\nYes: add to them. The items already there are not written "
      L"again, so a run that was stopped or ended by a full disk is completed; what it left unfinished is "
      L"removed first.\r\nNo: replace them. They are deleted and every item is written anew.\r\nCancel: write "
      L"nothing there.";
  // The run asks this with its engine started and waiting: the time the operator takes to answer
  // is no silence of the engine. Its watch pauses while the question is open and starts afresh.
  const bool watched = m_driver->m_bEngineWatched;
  if (watched) m_driver->DisarmEngineWatch();
  const int answer = AfxMessageBox(question.c_str(), MB_YESNOCANCEL | MB_ICONQUESTION);
  if (watched) m_driver->ArmEngineWatch();
  switch (answer) {
    case IDYES:
      return ExistingOutput::Append;
    case IDNO:
      return ExistingOutput::Replace;
    default:
      return ExistingOutput::Refuse;
  }
}

std::wstring CMainFrame::ExistingOutputAdvice() const { return L"another destination can be chosen"; }

std::wstring CMainFrame::AddToEarlierAdvice() const {
  return L"migrate the mailbox again into the same destination folder and answer Yes (add to it) when asked";
}

void CMainFrame::StartRun() {
  FinishStoppedEngine();
  CMigrationDriver& d = *m_driver;
  m_bSavingActive = true;
  m_bRunStopped = false;
  d.m_bLoginFailed = false;
  d.m_bEngineLost = false;
  d.m_bStopRun = false;
  d.m_nBatchIndex = 0;
  d.m_nFolderIndex = 0;
  d.m_nSourceMode = m_nRunKind == 2 ? 2 : 1;
  d.m_replyTimeoutMs = m_nRunReplyTimeoutMs;
  d.m_nItemsWritten = d.m_nItemsPartial = d.m_nItemsFailed = d.m_nItemsSkipped = d.m_nItemsAlreadyThere = 0;
  d.m_bDiskFull = false;
  d.m_nItemsNotAttempted = d.m_nFoldersFailed = d.m_nMemberCopiesWritten = 0;
  for (int& n : d.m_nWrittenByKind) n = 0;
  d.StartMailbox();
}

void CMainFrame::StopRun() {
  m_bRunStopped = true;
  CMigrationDriver& d = *m_driver;
  // From now on every report of the engine is refused, so nothing more is written.
  d.m_bStopRun = true;
  d.DisarmEngineWatch();
  // The engine's close waits for the item it has in hand (or forever, when it hangs): it is asked
  // to close and watched from here, never waited on with the window held.
  const std::wstring& title = d.m_engine.Title();
  HWND engine = title.empty() ? nullptr : ::FindWindowW(nullptr, title.c_str());
  if (!engine || !d.m_engine.EngineRunning()) {
    d.StopRun();
    return;
  }
  ::PostMessageW(engine, WM_CLOSE, 0, 0);
  m_bEngineStopPending = true;
  WaitForStoppedEngine(::GetTickCount64() + kEngineStopBoundMs);
  FinishStoppedEngine();
}

void CMainFrame::WaitForStoppedEngine(ULONGLONG deadline) {
  // The window goes on painting and serving the engine while it closes; the operator's input
  // waits, as under a message box, so that nothing starts or closes under the stop.
  const BOOL wasEnabled = IsWindowEnabled();
  EnableWindow(FALSE);
  bool quit = false;
  int quitCode = 0;
  while (!quit && m_driver->m_engine.EngineRunning() && ::GetTickCount64() < deadline) {
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) {
        quit = true;
        quitCode = static_cast<int>(msg.wParam);
        break;
      }
      ::TranslateMessage(&msg);
      ::DispatchMessageW(&msg);
    }
    if (!quit) ::MsgWaitForMultipleObjectsEx(0, nullptr, 50, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
  }
  if (wasEnabled) EnableWindow(TRUE);
  if (quit) ::PostQuitMessage(quitCode);
}

void CMainFrame::FinishStoppedEngine() {
  if (!m_bEngineStopPending) return;
  m_bEngineStopPending = false;
  CMigrationDriver& d = *m_driver;
  // Ending a process is not waiting on its answer: a killed engine is gone at once.
  if (d.m_engine.EngineRunning()) d.m_engine.TerminateEngine();
  d.StopRun();
}

void CMainFrame::EndRun() {
  m_bRunStopped = true;
  m_bSavingActive = false;
  m_driver->DisarmEngineWatch();
}

// --- what the pipeline reports ---------------------------------------------------------------

HWND CMainFrame::LogWindow() { return m_pHostView ? m_pHostView->GetSafeHwnd() : GetSafeHwnd(); }

int CMainFrame::PostToFolderStep(int code, const void* data) {
  if (m_driver->m_bBatchListing) {
    C1MorvaWelcomeView* connection = ConnectionStep();
    return connection ? connection->OnBatchListReply(code, data) : 1;
  }
  CStepData pair{data, code};
  return m_pHostView ? static_cast<int>(m_pHostView->SendMessage(WM_FOLDER_STEP_DATA, reinterpret_cast<WPARAM>(&pair)))
                     : 1;
}

int CMainFrame::PostToSavingStep(int code, const void* data) {
  CStepData pair{data, code};
  int go = m_pHostView ? static_cast<int>(m_pHostView->SendMessage(WM_SAVING_STEP_DATA, reinterpret_cast<WPARAM>(&pair)))
                       : 1;
  return m_driver->m_bStopRun ? 0 : go;
}

void CMainFrame::ShowError(const std::wstring& text) {
  // A destination the run cannot write to is an error, not a warning.
  AfxMessageBox(text.c_str(), MB_OK | MB_ICONERROR);
}

bool CMainFrame::AskFolderSelection(const std::vector<std::wstring>& candidates, std::vector<std::wstring>& chosen,
                                    bool& neverAskAgain) {
  CFolderSelectionDlg dialog(this);
  dialog.m_pFolders = &candidates;
  if (dialog.DoModal() != IDOK) return false;  // nothing of this mailbox is migrated
  chosen = dialog.m_arrSelected;
  neverAskAgain = !dialog.m_bShowAgain;
  return true;
}

bool CMainFrame::AskIncludeExclude(bool addressBooks, bool& include, std::vector<std::wstring>& names) {
  CFolderFilterDlg dialog(this);
  dialog.m_bAddressBooks = addressBooks ? TRUE : FALSE;
  if (dialog.DoModal() != IDOK) return false;  // the run ends
  include = dialog.m_bInclude != FALSE;
  names = dialog.m_arrSelected;
  return true;
}

std::wstring CMainFrame::ConnectionSummary(const CBatchMailbox& mailbox, int number) {
  // The batch list's rows are the records in file order: the number names the row.
  if (C1MorvaWelcomeView* connection = ConnectionStep())
    if (const CBatchRecord* record = connection->GetRecord(number)) return record->GetConnectionSummary(number);
  return IPipelineHost::ConnectionSummary(mailbox, number);
}

bool CMainFrame::GridHasSelection(const std::wstring& key) {
  C1MorvaWelcomeView* connection = ConnectionStep();
  return connection && connection->m_batchList.IsMailboxOpened(key);
}

void CMainFrame::GridCopySelection(const std::wstring& key, CFolderRecordList& records,
                                   std::vector<std::wstring>& paths) {
  C1MorvaWelcomeView* connection = ConnectionStep();
  if (!connection) return;
  records.clear();
  paths.clear();
  connection->m_batchList.CopySelectionToFolderRecords(key, records, paths);
}

BOOL CMainFrame::OnCopyData(CWnd* sender, COPYDATASTRUCT* copy) {
  LARGE_INTEGER start, end;
  QueryPerformanceCounter(&start);
  BOOL answer = static_cast<BOOL>(m_driver->OnCopyData(sender ? sender->GetSafeHwnd() : nullptr, copy));
  QueryPerformanceCounter(&end);
  m_replyTicks += end.QuadPart - start.QuadPart;
  return answer;
}

double CMainFrame::ReplySeconds() const {
  LARGE_INTEGER frequency;
  QueryPerformanceFrequency(&frequency);
  return static_cast<double>(m_replyTicks) / static_cast<double>(frequency.QuadPart);
}

LRESULT CMainFrame::OnMigrateNextFolder(WPARAM, LPARAM) {
  m_driver->OnMigrateNextFolder();
  return 0;
}

LRESULT CMainFrame::OnEngineWindowGone(WPARAM, LPARAM) {
  m_driver->OnEngineWindowGone();
  return 1;
}

LRESULT CMainFrame::OnProgressStop(WPARAM, LPARAM) {
  // The wait window's Stop: the step that waits decides what stops.
  if (m_pHostView) m_pHostView->SendMessage(WM_STOP_FOLDER_SCAN);
  return 0;
}

LRESULT CMainFrame::OnCurrentStepNotify(WPARAM, LPARAM) {
  if (m_pHostView) m_pHostView->SendMessage(WM_CURRENT_STEP_NOTIFY);
  return 1;
}

void CMainFrame::OnTimer(UINT_PTR id) {
  if (id == kEngineWatchTimer) m_driver->OnTimer(id);
  CTKPFrameWnd::OnTimer(id);
}

// --- closing ---------------------------------------------------------------------------------

void CMainFrame::OnClose() {
  // The wait window is up: the engine is working for a step, whose Stop ends it.
  if (m_waitPopup.GetSafeHwnd() && m_waitPopup.IsWindowVisible()) return;
  if (IsSavingActive()) {
    AfxMessageBox(kStopSavingFirst, MB_OK);
    return;
  }
  if (AfxMessageBox(kCloseQuestion, MB_YESNO | MB_ICONQUESTION) != IDYES) return;
  SaveFrameBarsState(this);
  FinishStoppedEngine();
  m_driver->m_bStopRun = true;
  m_driver->DisarmEngineWatch();
  m_driver->m_engine.ShutdownEngine();
  if (C1MorvaWelcomeView* connection = ConnectionStep()) connection->StopBatchListing(L"");
  CTKPFrameWnd::OnClose();
}

void CMainFrame::OnDestroy() {
  FinishStoppedEngine();
  m_driver->DisarmEngineWatch();
  m_driver->m_engine.ShutdownEngine();
  if (m_waitPopup.GetSafeHwnd()) m_waitPopup.DestroyWindow();
  CTKPFrameWnd::OnDestroy();
}

// --- commands --------------------------------------------------------------------------------

void CMainFrame::OnSourceSingle() {
  if (!BatchListBusy() && m_pHostView) m_pHostView->SendMessage(WM_CMD_SINGLE_MAILBOX);
}

void CMainFrame::OnSourceBatch() {
  if (!BatchListBusy() && m_pHostView) m_pHostView->SendMessage(WM_CMD_BATCH_FILE);
}

void CMainFrame::OnFileExport() {
  if (!BatchListBusy() && m_pHostView) m_pHostView->SendMessage(WM_CMD_EXPORT);
}

void CMainFrame::OnAdvanceOptions() {
  CDlgAdvanceSettings dialog(this, m_settings, GetFolderMappings());
  dialog.DoModal();
  // OK or Cancel, what the registry holds now is what the next run uses.
  LoadSettings();
}

void CMainFrame::OnUpdateAdvanceOptions(CCmdUI* cmdUI) { cmdUI->Enable(m_nCurrentStep < 2); }

// The document is never opened from a file.
void CMainFrame::OnUpdateFileOpen(CCmdUI* cmdUI) { cmdUI->Enable(FALSE); }

void CMainFrame::OpenHelpFile() { OpenHelp(std::wstring()); }

void CMainFrame::OnHelpContents() { OpenHelpFile(); }

void CMainFrame::WinHelp(DWORD_PTR, UINT) { OpenHelpFile(); }

LRESULT CMainFrame::OnHelpMessage(WPARAM, LPARAM) {
  OpenHelpFile();
  return FALSE;
}

void CMainFrame::OnSoftwareHomePage() {
  ::ShellExecuteW(GetSafeHwnd(), L"open", kHomePage, nullptr, nullptr, SW_SHOWNORMAL);
}

void CMainFrame::OnAppAbout() {
  CAboutDlg about(this);
  about.DoModal();
}

// --- settings --------------------------------------------------------------------------------

void CMainFrame::LoadSettings() {
  CWinApp* app = AfxGetApp();
  if (!app) return;
  // One default for renaming, at creation and after Advance Options alike.
  m_settings.Load(*app);
  ClearFolderMappings();
  for (const CFolderNamePair& pair : ReadExtraPairs(*app))
    AddFolderMapping(pair.description, pair.groupWiseFolder, pair.mboxFolder);
  CMigrationDriver& d = *m_driver;
  m_settings.ApplyTo(*m_pFolderMappings, d.m_mapping);
  d.m_bSentItems = m_settings.options.sentItems;
  d.m_bRetryLogin = m_settings.options.retryLogin;
  d.m_nRetryCount = m_settings.options.retryCount;
  d.m_nRetrySeconds = m_settings.options.retrySeconds;
}

void CMainFrame::AddFolderMapping(const std::wstring& description, const std::wstring& groupWiseFolder,
                                  const std::wstring& mboxFolder) {
  m_pFolderMappings->AddTail(new CFolderMapEntry(description, groupWiseFolder, mboxFolder));
}

void CMainFrame::ClearFolderMappings() { m_pFolderMappings->RemoveAll(); }
