#include "ConnectionStepView.h"

#include "SystemImageList.h"

#include <commdlg.h>

#include <algorithm>

#include "ConnectionCheck.h"
#include "FilterDialogs.h"
#include "MailMessageBuilder.h"
#include "MainFrame.h"
#include "PipelineText.h"

using namespace pipeline;

namespace {
// Posted when the batch list's engine has said its last: it is shut down once its message has returned.
const UINT WM_BATCH_LINK_DONE = WM_APP + 60;
const UINT kSelectFileIcon = 166;
const int kArchivePathLeft = 450;
// The single layout: the modes' group and the archive's, each a drawn frame, and the help.
const int kGroupsLeft = 220, kModesTop = 10, kModesBottom = 310, kArchiveTop = 320, kArchiveBottom = 430;
const int kSingleHelpLeft = 290, kSingleHelpTop = 440;
// The step's buttons (30 high, 50 above the bottom) and a gap above them.
const int kButtonBand = 56;
// The mailbox paths and their browse buttons end here.
const int kWidestRowRight = 716;
const UINT kHelpSign = 211;

std::wstring PickWithDialog(CWnd* owner) {
  wchar_t name[MAX_PATH] = {};
  OPENFILENAMEW open{};
  open.lStructSize = sizeof open;
  open.hwndOwner = owner ? owner->GetSafeHwnd() : nullptr;
  open.lpstrFilter = L"Tarvos MBOX details(*.gwbat)\0*.gwbat\0";
  open.lpstrFile = name;
  open.nMaxFile = MAX_PATH;
  open.Flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_EXPLORER;
  return GetOpenFileNameW(&open) ? std::wstring(name) : std::wstring();
}
}  // namespace

const wchar_t C1MorvaWelcomeView::kClientClass[] = L"OFCalView";
const wchar_t C1MorvaWelcomeView::kClientTitle[] = L"Novell GroupWise Remote - Mailbox";
const wchar_t C1MorvaWelcomeView::kHelpText[] =
    L"Select the appropriate mode to perform the GroupWise to MBOX migration with gwmbox software.\r\n\r\nDefault "
    L"Mode: This mode helps to migrate the default opened user mailbox in Novell GroupWise server.\r\nLogin Mode: "
    L"This mode provides sub-modes where mailboxes can be migrated with Online details, Caching Mailbox Path and "
    L"Remote Mailbox path of the mailbox file.\r\nCommandline mode: This mode helps to access and migrate GroupWise "
    L"mailbox without accessing the GroupWise Client.exe. Items of the mailbox are easy to migrate by providing the "
    L"software with complete mailbox path";
std::function<std::wstring(CWnd*)> C1MorvaWelcomeView::s_pickBatchFile = PickWithDialog;
bool C1MorvaWelcomeView::s_bSingleLayoutReentered = false;

IMPLEMENT_DYNCREATE(C1MorvaWelcomeView, CMorvaCommonBaseView)

BEGIN_MESSAGE_MAP(C1MorvaWelcomeView, CMorvaCommonBaseView)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_WM_SIZE()
  ON_WM_CTLCOLOR()
  ON_BN_CLICKED(IDC_SELECT_FILE, OnSelectFile)
  ON_MESSAGE(WM_OPTION_CLICKED, OnOptionClicked)
  ON_MESSAGE(WM_CMD_SINGLE_MAILBOX, OnCmdSingleMailbox)
  ON_MESSAGE(WM_CMD_BATCH_FILE, OnCmdBatchFile)
  ON_MESSAGE(WM_CMD_EXPORT, OnCmdExport)
  ON_MESSAGE(WM_ENABLE_CONNECTION_STEP, OnEnableStep)
  ON_MESSAGE(WM_BATCH_LINK_DONE, OnBatchLinkDone)
END_MESSAGE_MAP()

C1MorvaWelcomeView::C1MorvaWelcomeView() = default;

C1MorvaWelcomeView::~C1MorvaWelcomeView() = default;

int C1MorvaWelcomeView::OnCreate(LPCREATESTRUCT create) {
  if (CMorvaCommonBaseView::OnCreate(create) == -1) return -1;
  m_brWhite.CreateSolidBrush(RGB(255, 255, 255));
  m_brFace.CreateSolidBrush(RGB(236, 233, 216));
  // Without horizontal scrolling an edit takes no more than it shows; a picker fills the paths.
  const DWORD edit = WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER;
  // Values typed at full length, with nothing else to enter them by, scroll.
  const DWORD typedEdit = edit | ES_AUTOHSCROLL;
  // The batch file's path is never shown: the picker fills it.
  m_batchFile.Create(WS_CHILD | ES_AUTOHSCROLL, CRect(0, 0, 0, 0), this, IDC_CONNECTION_EDIT);
  m_batchList.Create(WS_CHILD | WS_BORDER | WS_TABSTOP, CRect(220, 60, 820, 360), this, IDC_BATCH_LIST);
  m_batchList.m_onOpenMailbox = [this](int number) { OpenBatchMailbox(number); };
  m_batchList.m_onWatchEnumeration = [this] { WatchBatchListing(); };
  m_systemImages.Attach(CSystemImageList().GetImageList(TRUE));
  m_address.Create(typedEdit, CRect(410, 145, 610, 165), this, IDC_CONNECTION_EDIT);
  m_port.Create(edit, CRect(655, 145, 710, 165), this, IDC_CONNECTION_EDIT);
  m_commandLine.Create(typedEdit, CRect(260, 275, 700, 295), this, IDC_CONNECTION_EDIT);
  m_userId.Create(typedEdit, CRect(410, 95, 560, 115), this, IDC_CONNECTION_EDIT);
  // A password is never shown.
  m_password.Create(typedEdit | ES_PASSWORD, CRect(410, 120, 560, 140), this, IDC_CONNECTION_EDIT);
  m_cachingPath.Create(edit, CRect(410, 170, 710, 190), this, IDC_CONNECTION_EDIT);
  m_remotePath.Create(edit, CRect(410, 195, 710, 215), this, IDC_CONNECTION_EDIT);
  m_archivePath.Create(edit, CRect(kArchivePathLeft, 395, 710, 415), this, IDC_CONNECTION_EDIT);
  for (CPathBrowseEdit* path : {&m_cachingPath, &m_remotePath, &m_archivePath}) {
    path->SetLimitText(200);
    path->InitializeFolder(this);
  }
  m_selectFile.Create(L"Select File", WS_CHILD | WS_TABSTOP | BS_PUSHBUTTON, CRect(0, 0, 0, 0), this,
                      IDC_SELECT_FILE);
  static const wchar_t* const kModes[5] = {L"Use Default", L"Online", L"Caching mailbox path", L"Remote mailbox path",
                                           L"Command Line (for advance migration)"};
  const DWORD option = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_RADIOBUTTON;
  for (int i = 0; i < 5; ++i) {
    m_modes[i].Create(kModes[i], option, CRect(0, 0, 0, 0), this, IDC_STEP_OPTION);
    m_modes[i].m_nOption = i + 1;
  }
  m_showArchive.Create(L"Show Archive", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_CHECKBOX, CRect(260, 355, 410, 375),
                       this, IDC_STEP_OPTION);
  m_defaultArchive.Create(L"Use default Archive path", option, CRect(300, 375, 450, 395), this, IDC_STEP_OPTION);
  m_specifyArchive.Create(L"Specify Archive path", option, CRect(300, 395, 450, 415), this, IDC_STEP_OPTION);
  m_showArchive.m_nOption = 6;
  m_showArchive.m_bToggle = 1;
  m_defaultArchive.m_nOption = 7;
  m_specifyArchive.m_nOption = 8;
  m_modes[1].SetCheck(BST_CHECKED);
  m_defaultArchive.SetCheck(BST_CHECKED);
  EnableArchiveControls(false, false);
  return 0;
}

void C1MorvaWelcomeView::OnInitialUpdate() {
  CMorvaCommonBaseView::OnInitialUpdate();
  for (CWnd* w : {static_cast<CWnd*>(&m_userId), static_cast<CWnd*>(&m_password), static_cast<CWnd*>(&m_showArchive),
                  static_cast<CWnd*>(&m_defaultArchive), static_cast<CWnd*>(&m_specifyArchive)})
    w->SetFont(StandardFont());
  for (auto& mode : m_modes) mode.SetFont(StandardFont());
  m_selectFile.SetXButtonStyle(TKBS_OFFICEXP, FALSE);
  m_selectFile.SetFaceColor(RGB(193, 210, 238));
  m_selectFile.SetButtonFont(StandardFont());
  m_selectFile.SetIcon(CSize(16, 16), kSelectFileIcon);
  HideStopButton();
  HideExitButton();
  m_nActiveStep = 1;
  SelectMode(1);
}

void C1MorvaWelcomeView::OnSize(UINT type, int cx, int cy) {
  CMorvaCommonBaseView::OnSize(type, cx, cy);
  LayoutControls(cx, cy);
}

C1MorvaWelcomeView::CSingleLayout C1MorvaWelcomeView::SingleLayout(int cx, int cy) const {
  CSingleLayout layout;
  layout.groupsRight = cx - 20;
  layout.sign = CPoint(230, 445);
  layout.help = CRect(kSingleHelpLeft, kSingleHelpTop, cx - 30, cy - 50);
  return layout;
}

CSize C1MorvaWelcomeView::MinimumClientSize() const {
  // The groups' frames hold their widest rows; the buttons stay below the archive's group.
  CSize size = CMorvaCommonBaseView::MinimumClientSize();
  size.cx = std::max(size.cx, static_cast<LONG>(kWidestRowRight + 20 + 20));
  size.cy = std::max(size.cy, static_cast<LONG>(kArchiveBottom + kButtonBand));
  return size;
}

std::vector<CRect> C1MorvaWelcomeView::DrawnFrames() const {
  if (m_nLayout != 1) return {};
  CRect client;
  GetClientRect(&client);
  const int right = SingleLayout(client.Width(), client.Height()).groupsRight;
  return {CRect(kGroupsLeft, kModesTop, right, kModesBottom), CRect(kGroupsLeft, kArchiveTop, right, kArchiveBottom)};
}

CRect C1MorvaWelcomeView::HelpTextArea() const {
  if (m_nLayout != 1) return CRect();
  CRect client;
  GetClientRect(&client);
  return SingleLayout(client.Width(), client.Height()).help;
}

void C1MorvaWelcomeView::LayoutControls(int cx, int cy) {
  if (!m_modes[0].GetSafeHwnd()) return;
  const bool batch = m_nLayout == 2;
  // The rows as wide as their group.
  const int wide = SingleLayout(cx, cy).groupsRight - 270;
  m_modes[0].MoveWindow(260, 40, wide, 20);
  m_modes[1].MoveWindow(260, 145, 100, 20);
  m_modes[2].MoveWindow(260, 170, 150, 20);
  m_modes[3].MoveWindow(260, 195, 150, 20);
  m_modes[4].MoveWindow(260, 250, wide, 20);
  m_commandLine.MoveWindow(260, 275, wide, 20);
  if (batch) {
    m_batchList.MoveWindow(220, 60, cx - 240, cy - 160);
    m_selectFile.MoveWindow(220, 25, 100, 25);
  } else {
    m_selectFile.MoveWindow(220, 25, 0, 0);
  }
}

HBRUSH C1MorvaWelcomeView::OnCtlColor(CDC* dc, CWnd* wnd, UINT type) {
  // Edits keep their own white face.
  if (type == CTLCOLOR_EDIT || type == CTLCOLOR_LISTBOX) return CMorvaCommonBaseView::OnCtlColor(dc, wnd, type);
  dc->SetBkMode(TRANSPARENT);
  dc->SetBkColor(RGB(255, 255, 255));
  if (wnd && wnd->GetDlgCtrlID() == IDC_STEP_OPTION) return static_cast<HBRUSH>(m_brWhite.GetSafeHandle());
  return static_cast<HBRUSH>(m_brFace.GetSafeHandle());
}

void C1MorvaWelcomeView::DrawStep(CDC* dc, const CRect& client) {
  if (m_nLayout != 1) return;
  const CSingleLayout layout = SingleLayout(client.Width(), client.Height());
  CPen frame(PS_SOLID, 1, RGB(128, 128, 128));
  CPen* old = dc->SelectObject(&frame);
  CBrush* oldBrush = static_cast<CBrush*>(dc->SelectStockObject(NULL_BRUSH));
  dc->Rectangle(kGroupsLeft, kModesTop, layout.groupsRight, kModesBottom);
  dc->Rectangle(kGroupsLeft, kArchiveTop, layout.groupsRight, kArchiveBottom);
  CPen line(PS_SOLID, 1, RGB(192, 192, 192));
  dc->SelectObject(&line);
  for (int y : {35, 80, 240, 350}) {
    dc->MoveTo(240, y);
    dc->LineTo(layout.groupsRight - 20, y);
  }
  dc->SelectObject(old);
  dc->SelectObject(oldBrush);
  struct Text {
    const wchar_t* text;
    int x, y;
  };
  dc->SelectObject(BoldFont());
  dc->SetTextColor(RGB(255, 0, 0));
  for (const Text& t : {Text{L"Default Mode", 240, 20}, Text{L"Login Mode", 240, 65},
                        Text{L"Command Line Mode", 240, 225},
                        Text{L"Migrate Archive items  (In case if you want to migrate Archive items)", 240, 335}})
    dc->TextOut(t.x, t.y, t.text, static_cast<int>(wcslen(t.text)));
  DrawBitmap(dc, kHelpSign, layout.sign.x, layout.sign.y);
  dc->SelectObject(StandardFont());
  dc->SetTextColor(RGB(0, 0, 0));
  for (const Text& t : {Text{L"User Id :", 260, 95}, Text{L"Password:", 260, 125}, Text{L"Address:", 360, 145},
                        Text{L"Port:", 620, 145}})
    dc->TextOut(t.x, t.y, t.text, static_cast<int>(wcslen(t.text)));
  CRect help = layout.help;
  dc->DrawText(kHelpText, -1, help, DT_WORDBREAK | DT_NOPREFIX);
}

void C1MorvaWelcomeView::SelectMode(int mode) {
  for (auto& b : m_modes) b.SetCheck(BST_UNCHECKED);
  m_nMode = mode;
  if (mode >= 1 && mode <= 5) m_modes[mode - 1].SetCheck(BST_CHECKED);
  // Fields each mode needs.
  m_userId.EnableWindow(mode == 2 || mode == 3 || mode == 5);
  m_password.EnableWindow(mode >= 2);
  m_address.EnableWindow(mode == 2);
  m_port.EnableWindow(mode == 2);
  m_cachingPath.EnableWindow(mode == 3);
  m_remotePath.EnableWindow(mode == 4);
  m_commandLine.EnableWindow(mode == 5);
}

void C1MorvaWelcomeView::EnableArchiveControls(bool show, bool specify) {
  m_defaultArchive.EnableWindow(show);
  m_specifyArchive.EnableWindow(show);
  m_archivePath.EnableWindow(show && specify);
}

LRESULT C1MorvaWelcomeView::OnOptionClicked(WPARAM wParam, LPARAM lParam) {
  // The clicked button sets its own state once this returns.
  const int option = static_cast<int>(lParam);
  if (option >= 1 && option <= 5) {
    SelectMode(option);
  } else if (option == 6) {
    // The box flips after this: it is about to show the archive when it was clear.
    const bool show = wParam != 0;
    if (show && m_defaultArchive.GetCheck() != BST_CHECKED) m_specifyArchive.SetCheck(BST_CHECKED);
    if (show && m_defaultArchive.GetCheck() == BST_CHECKED) m_specifyArchive.SetCheck(BST_UNCHECKED);
    EnableArchiveControls(show, m_specifyArchive.GetCheck() == BST_CHECKED);
  } else if (option == 7) {
    m_specifyArchive.SetCheck(BST_UNCHECKED);
    m_archivePath.EnableWindow(FALSE);
  } else if (option == 8) {
    m_defaultArchive.SetCheck(BST_UNCHECKED);
    m_archivePath.EnableWindow(TRUE);
  }
  return 0;
}

LRESULT C1MorvaWelcomeView::OnStepActivate(WPARAM, LPARAM) {
  CMainFrame* frame = MainFrame();
  if (frame) frame->m_bBatchListRouting = false;
  m_batchFile.SetWindowText(L"");
  if (frame && frame->m_nSourceType == 2) {
    m_batchList.Clear();
    m_records.clear();
    ShowBatchLayout(true);
  } else {
    ShowSingleLayout();
  }
  m_nActiveStep = 1;
  Invalidate();
  return 1;
}

void C1MorvaWelcomeView::ShowSingleControls(bool show) {
  const int how = show ? SW_SHOW : SW_HIDE;
  for (CWnd* w : {static_cast<CWnd*>(&m_showArchive), static_cast<CWnd*>(&m_defaultArchive),
                  static_cast<CWnd*>(&m_specifyArchive), static_cast<CWnd*>(&m_archivePath),
                  static_cast<CWnd*>(&m_userId), static_cast<CWnd*>(&m_password), static_cast<CWnd*>(&m_address),
                  static_cast<CWnd*>(&m_port), static_cast<CWnd*>(&m_cachingPath),
                  static_cast<CWnd*>(&m_remotePath), static_cast<CWnd*>(&m_commandLine)})
    w->ShowWindow(how);
  for (auto& b : m_modes) b.ShowWindow(how);
  for (CPathBrowseEdit* path : {&m_cachingPath, &m_remotePath, &m_archivePath})
    path->GetBrowseButton().ShowWindow(how);
}

void C1MorvaWelcomeView::ShowSingleLayout() {
  m_nLayout = 1;
  CRect client;
  GetClientRect(&client);
  LayoutControls(client.Width(), client.Height());
  m_batchFile.SetWindowText(L"");
  m_batchList.ShowWindow(SW_HIDE);
  m_selectFile.ShowWindow(SW_HIDE);
  ShowSingleControls(true);
  SelectMode(1);
  // Once after start and after every Back, the step goes back and has itself shown again; the
  // activations this brings find the flag set.
  if (!s_bSingleLayoutReentered) {
    OnBack();
    if (CMainFrame* frame = MainFrame()) frame->GoToNextStep(STEP_SOURCE);
    s_bSingleLayoutReentered = true;
  }
  m_btnNext.SetWindowText(L"Next");
  ShowNextButton();
  ShowBackButton();
}

void C1MorvaWelcomeView::ShowBatchLayout(bool pickFile) {
  m_nLayout = 2;
  CRect client;
  GetClientRect(&client);
  LayoutControls(client.Width(), client.Height());
  m_batchList.ShowWindow(SW_SHOW);
  m_selectFile.ShowWindow(SW_SHOW);
  ShowSingleControls(false);
  m_btnNext.SetWindowText(L"Next");
  ShowNextButton();
  ShowBackButton();
  Invalidate();
  if (pickFile) ReadBatchFile();
}

LRESULT C1MorvaWelcomeView::OnCmdSingleMailbox(WPARAM, LPARAM) {
  if (CMainFrame* frame = MainFrame()) frame->m_nSourceType = 1;
  ShowSingleLayout();
  Invalidate();
  return 1;
}

LRESULT C1MorvaWelcomeView::OnCmdBatchFile(WPARAM, LPARAM) {
  if (CMainFrame* frame = MainFrame()) frame->m_nSourceType = 2;
  ShowBatchLayout(true);
  return 1;
}

LRESULT C1MorvaWelcomeView::OnCmdExport(WPARAM, LPARAM) {
  OnNext();
  return 0;
}

LRESULT C1MorvaWelcomeView::OnEnableStep(WPARAM, LPARAM lParam) {
  const bool enable = lParam != 0;
  m_selectFile.EnableWindow(enable);
  if (enable) {
    ShowNextButton();
    ShowBackButton();
  } else {
    HideNextButton();
    HideBackButton();
  }
  return 0;
}

BOOL C1MorvaWelcomeView::PreTranslateMessage(MSG* msg) {
  // Enter presses nothing on this step.
  if (msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN) return TRUE;
  return CMorvaCommonBaseView::PreTranslateMessage(msg);
}

void C1MorvaWelcomeView::OnDestroy() {
  // The list is the shell's: it is handed back, not destroyed.
  m_systemImages.Detach();
  CMorvaCommonBaseView::OnDestroy();
}

void C1MorvaWelcomeView::OnSelectFile() { ReadBatchFile(); }

void C1MorvaWelcomeView::ReadBatchFile() {
  // From now on the engine's replies are the batch list's.
  if (CMainFrame* frame = MainFrame()) frame->m_bBatchListRouting = true;
  // A path already in the (hidden) edit is read as it is; otherwise the picker asks for one.
  std::wstring path = CMorvaCommonBaseView::WindowText(m_batchFile);
  if (path.empty()) {
    path = s_pickBatchFile ? s_pickBatchFile(this) : std::wstring();
    if (path.empty()) return;  // cancelled: the list stays as it was
  }
  m_batchFile.SetWindowText(L"");
  LoadBatchFile(path);
}

void C1MorvaWelcomeView::LoadBatchFile(const std::wstring& path) {
  if (BatchListing()) StopBatchListing(L"");
  // A chosen file replaces what the list showed, even when it cannot be read: the list never
  // goes on showing mailboxes of another file than the one last chosen.
  m_records.clear();
  m_batchList.Clear();
  std::string bytes;
  if (!ReadWholeFile(path, bytes)) {
    AfxMessageBox(kBatchCannotOpen);
    return;
  }
  CBatchFileResult result = ReadBatchRecords(bytes);
  m_records = std::move(result.records);
  // Said while reading, before the records read up to there are listed.
  if (!result.message.empty()) {
    AfxMessageBox(result.message.c_str());
  } else if (m_records.empty()) {
    // Said as the batch creator says it: an empty list would otherwise only meet Next's question.
    AfxMessageBox((L"The file " + path + L" is empty: it holds no mailbox record, so it is not a batch file. "
                   L"Nothing was opened.").c_str());
  }
  // Rows are keyed by the record's number, never by matching its text.
  for (size_t i = 0; i < m_records.size(); ++i)
    m_batchList.AddBatchRecordRow(m_batchList.NextRowNumber(), m_records[i], L"Enumerating Folders...",
                                  CReportGrid::kMailboxImage);
  m_batchList.FinishLoading();
}

const CBatchRecord* C1MorvaWelcomeView::GetRecord(int number) const {
  return number >= 1 && number <= GetRecordCount() ? &m_records[static_cast<size_t>(number) - 1] : nullptr;
}

bool C1MorvaWelcomeView::OpenBatchMailbox(int number) {
  CMainFrame* frame = MainFrame();
  if (!frame || BatchListing() || number < 1 || number > GetRecordCount() || m_batchList.IsMailboxOpened(number))
    return false;
  const CBatchMailbox mailbox = m_records[number - 1].ToBatchMailbox();
  CEngineLoginParams params = BatchLoginParams(mailbox);
  // The operator's login settings go with the listing's login as with a run's.
  frame->Driver().ApplyLoginSettings(params);
  // Every listing starts afresh: an earlier failed login blocks no other mailbox.
  m_batchList.OpenMailbox(number);
  frame->Driver().m_bBatchListing = true;
  frame->m_bBatchListRouting = true;
  OnEnableStep(0, 0);
  // Stop on the wait window asks this listing to end; the list's watch timer sees to it.
  frame->m_waitPopup.m_bBatchRun = 1;
  frame->m_waitPopup.m_bStopRequested = 0;
  frame->ShowWaitPopup(L"Please wait while enumerating folders");
  pipeline::CGroupWiseEngineLink& link = m_batchList.EngineLink();
  link.SetEngineProgram(frame->EngineProgram());
  link.SetReplyWindow(frame->GetSafeHwnd());
  link.SetReplyTimeout(frame->ReplyTimeout());
  if (!m_batchList.StartEnumeration(params)) {
    EndBatchListing(L"");
    return false;
  }
  return true;
}

int C1MorvaWelcomeView::OnBatchListReply(int code, const void* data) {
  if (!BatchListing()) return 1;
  CMainFrame* frame = MainFrame();
  switch (code) {
    case ENG_REP_FOLDER: {
      // After Stop the operator has the step back at the engine's next folder; the listing
      // itself goes on, and its folders are still listed.
      if (frame && frame->m_waitPopup.m_bStopRequested) ReleaseStoppedListing();
      const auto& record = *static_cast<const CFolderRecord*>(data);
      if (frame) frame->m_waitPopup.SetProgress(record.percent);
      m_batchList.OnFolderRecord(record);
      break;
    }
    case ENG_REP_FOLDERS_DONE:
      // The mailbox's row shows its first folder; a mailbox without folders says it was listed.
      EndBatchListing(m_batchList.FoldersOf(m_batchList.CurrentMailbox()).empty()
                          ? L"Folders listed: tick the folders to migrate"
                          : L"");
      break;
    case ENG_REP_LOGIN_FAILED:
      // The mailbox can be opened again, and any other mailbox listed.
      m_batchList.UpdateMailboxRow(L"Fail to login Groupwise.", L"", -1, false);
      m_batchList.ForgetCurrentMailbox();
      EndBatchListing(L"");
      break;
    default:
      break;
  }
  return 1;
}

void C1MorvaWelcomeView::EndBatchListing(const wchar_t* status) {
  const int number = m_batchList.CurrentMailbox();
  m_batchList.SetEnumerating(false);
  if (CMainFrame* frame = MainFrame()) {
    frame->EnableConnectionStep();
    frame->m_waitPopup.m_bBatchRun = 0;
    frame->m_waitPopup.m_bStopRequested = 0;
    frame->HideWaitPopup();
  } else {
    OnEnableStep(0, 1);
  }
  // This may run inside the engine's own message: it is closed once that has returned. Until
  // then whatever it still says goes to the list, which no longer takes it, never to a run.
  PostMessage(WM_BATCH_LINK_DONE);
  if (number > 0 && status && *status) m_batchList.SetMailboxStatus(number, status);
}

void C1MorvaWelcomeView::EndStoppedListing(const wchar_t* status) {
  // What the mailbox listed so far goes with the engine: it can be opened again.
  const int number = m_batchList.CurrentMailbox();
  m_batchList.ForgetCurrentMailbox();
  m_batchList.RemoveFolderRows(number);
  m_batchList.ResetMailboxRow(number, status && *status ? status : L"Enumerating Folders...");
  EndBatchListing(L"");
}

void C1MorvaWelcomeView::ReleaseStoppedListing() {
  if (CMainFrame* frame = MainFrame()) frame->HideWaitPopup();
  OnEnableStep(0, 1);
  m_batchList.EnableWindow(TRUE);
}

void C1MorvaWelcomeView::ShutDownBatchEngine() {
  m_batchList.StopEnumeration();
  // Replies the engine sent before it ended are still taken as the listing's,
  // which drops them now: none of them reaches the folders of a run.
  MSG pending;
  PeekMessageW(&pending, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
  if (CMainFrame* frame = MainFrame()) frame->Driver().m_bBatchListing = false;
}

void C1MorvaWelcomeView::StopBatchListing(const wchar_t* status) {
  if (BatchListing()) EndStoppedListing(status);
  ShutDownBatchEngine();
}

LRESULT C1MorvaWelcomeView::OnBatchLinkDone(WPARAM, LPARAM) {
  if (!BatchListing()) ShutDownBatchEngine();
  return 0;
}

void C1MorvaWelcomeView::WatchBatchListing() {
  CMainFrame* frame = MainFrame();
  // The engine is gone when no window has its title any more.
  const std::wstring& title = m_batchList.EngineLink().Title();
  if (title.empty() || !::FindWindowW(nullptr, title.c_str()))
    StopBatchListing(L"Cannot communicate with the service.");
  else if (frame && frame->m_waitPopup.m_bStopRequested)
    // An engine that says nothing more would keep the wait window up, and with it the frame
    // refusing to close: Stop gives the step back within the second all the same.
    ReleaseStoppedListing();
}

bool C1MorvaWelcomeView::CloseRunningClient() {
  HWND client = ::FindWindowW(kClientClass, kClientTitle);
  if (!client) return true;
  if (AfxMessageBox(L"The Novell GroupWise is running. Click Yes to close this process.", MB_YESNO) != IDYES)
    return false;
  ::SendMessageW(client, WM_ACTIVATE, WA_ACTIVE, 0);
  ::SendMessageW(client, WM_CLOSE, 0, 0);
  if (::FindWindowW(kClientClass, kClientTitle)) return false;
  // Give the client's process time to let go of the mailbox.
  ::Sleep(2000);
  return true;
}

void C1MorvaWelcomeView::OnNext() {
  if (!CloseRunningClient()) return;
  // A listing the operator stopped may still run: it ends here, keeping the folders it listed.
  if (BatchListing()) EndBatchListing(L"");
  ShutDownBatchEngine();
  if (MainFrame() && MainFrame()->m_nSourceType == 2)
    NextBatch();
  else
    NextSingle();
}

bool C1MorvaWelcomeView::NextBatch() {
  CMainFrame* frame = MainFrame();
  if (!frame) return false;
  if (m_records.empty()) {
    AfxMessageBox(L"Please select file and click Next button");
    return false;
  }
  if (!m_batchList.HasChosenFolders()) {
    AfxMessageBox(L"Please select atleast one folder to migrate.");
    return false;
  }
  CBatchFileOptionsDlg options(frame);
  ::CFilterSettings filter;
  options.m_pSettings = &filter;
  if (options.DoModal() != IDOK) return false;
  frame->m_nFolderOption = options.m_nFolderOption;
  frame->m_bUseBatchListSelection = options.m_nFolderOption == 3;
  frame->m_bBatchListRouting = false;
  frame->SetFilterSettings(filter);
  // Column k of every record, in file order, whatever the earlier runs left.
  for (int k = 0; k < CBatchRecord::kFieldCount; ++k) {
    frame->m_arrBatchColumns[k].clear();
    for (int i = 1; i <= GetRecordCount(); ++i)
      frame->m_arrBatchColumns[k].push_back(CBatchRecord::GetFieldByColumn(GetRecord(i), k));
  }
  frame->StartBatchFromColumns();
  // A run left by Back after its folder filter was cancelled would otherwise skip the filter
  // and migrate no folder at all. The "ask again" answer of the folder selection stays.
  CMigrationDriver& d = frame->Driver();
  d.m_bShowFilterDialog = true;
  d.m_bFilterCancelled = false;
  frame->m_nRunKind = 2;
  frame->GoToNextStep(STEP_FOLDERS);  // past the folder tree, to the saving step
  return true;
}

bool C1MorvaWelcomeView::NextSingle() {
  CMainFrame* frame = MainFrame();
  if (!frame) return false;
  frame->m_nRunKind = 1;
  CConnectionEntry entry;
  entry.mode = m_nMode;
  entry.showArchive = m_showArchive.GetCheck() == BST_CHECKED;
  entry.defaultArchive = m_defaultArchive.GetCheck() == BST_CHECKED;
  entry.archivePath = entry.defaultArchive ? std::wstring() : CMorvaCommonBaseView::WindowText(m_archivePath);
  entry.userId = CMorvaCommonBaseView::WindowText(m_userId);
  entry.password = CMorvaCommonBaseView::WindowText(m_password);
  entry.address = CMorvaCommonBaseView::WindowText(m_address);
  entry.port = CMorvaCommonBaseView::WindowText(m_port);
  entry.commandLine = CMorvaCommonBaseView::WindowText(m_commandLine);
  entry.cachingPath = CMorvaCommonBaseView::WindowText(m_cachingPath);
  entry.remotePath = CMorvaCommonBaseView::WindowText(m_remotePath);
  // A refused archive path hands nothing on; a refused mode leaves what was handed on.
  std::wstring problem = CheckArchiveEntry(entry, PathExistsOnDisk);
  if (!problem.empty()) {
    AfxMessageBox(problem.c_str());
    return false;
  }
  CEngineLoginParams& login = frame->m_login;
  login = CEngineLoginParams();
  login.mode = entry.mode;
  login.openArchive = entry.showArchive;
  login.archivePath = entry.archivePath;
  login.userId = entry.userId;
  login.password = entry.password;
  login.address = entry.address;
  login.port = entry.port;
  login.commandLine = entry.commandLine;
  login.cachingPath = entry.cachingPath;
  login.remotePath = entry.remotePath;
  problem = CheckModeEntry(entry, PathExistsOnDisk);
  if (!problem.empty()) {
    AfxMessageBox(problem.c_str());
    return false;
  }
  frame->GoToNextStep(STEP_CONNECTION);
  return true;
}

void C1MorvaWelcomeView::OnBack() {
  s_bSingleLayoutReentered = false;
  StopBatchListing(L"");
  m_batchList.Clear();
  m_records.clear();
  if (CMainFrame* frame = MainFrame()) {
    frame->m_bBatchListRouting = false;
    frame->GoToPreviousStep(STEP_CONNECTION);
  }
}
