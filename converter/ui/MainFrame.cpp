#include "MainFrame.h"

#include <commctrl.h>
#include <richedit.h>

#include "AboutDlg.h"
#include "AdvanceOptionsDlg.h"
#include "BatchFolderDialogs.h"
#include "ConnectionCheck.h"
#include "FilterChoices.h"
#include "FilterDialogs.h"
#include "FolderPaths.h"
#include "ForwardToWindow.h"
#include "FrameBars.h"
#include "HelpFile.h"
#include "LogHeader.h"
#include "MailMessageBuilder.h"
#include "OutputPaths.h"
#include "PipelineText.h"
#include "PreviewText.h"
#include "WizardDocument.h"

using namespace pipeline;

namespace {
const wchar_t kStepNames[4][32] = {L"Select Source", L"Connection", L"Select Folders", L"Save and Log"};
const wchar_t kSettings[] = L"Settings";
const UINT_PTR kEngineWatchTimer = CMigrationDriver::kEngineWatchTimer;
const UINT_PTR kBatchWatchTimer = 3;
const UINT_PTR kSavingScreenTimer = 4;
const UINT_PTR kItemCountTimer = 5;
// Posted when the batch list's engine has said its last: it is shut down once its message has returned.
const UINT WM_BATCH_LINK_DONE = WM_APP + 60;

CRect Box(int x, int y, int w, int h) { return CRect(x, y, x + w, y + h); }

BOOL CALLBACK SetFontOfChild(HWND child, LPARAM font) {
  ::SendMessageW(child, WM_SETFONT, static_cast<WPARAM>(font), 0);
  return TRUE;
}

// A label: a plain static window that its page destroys with itself.
void AddLabel(CWnd* page, const wchar_t* text, const CRect& r) {
  ::CreateWindowExW(0, L"STATIC", text, WS_CHILD | WS_VISIBLE, r.left, r.top, r.Width(), r.Height(),
                    page->GetSafeHwnd(), reinterpret_cast<HMENU>(static_cast<UINT_PTR>(0xFFFF)), nullptr, nullptr);
}
}  // namespace

// --- the step page --------------------------------------------------------------------------

BOOL CStepPage::CreatePage(CWnd* parent, UINT id, const wchar_t* title) {
  if (!CreateEx(WS_EX_CONTROLPARENT, AfxRegisterWndClass(0, ::LoadCursorW(nullptr, IDC_ARROW),
                                                         reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1)),
                title, WS_CHILD | WS_CLIPCHILDREN, CRect(0, 0, 100, 100), parent, id))
    return FALSE;
  m_steps.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | LBS_NOINTEGRALHEIGHT | LBS_NOSEL, Box(10, 10, 180, 120), this,
                 IDC_STEP_LIST);
  // One entry per step, filled once: a new document never adds them again.
  m_steps.ResetContent();
  for (const auto* name : kStepNames) m_steps.AddString(name);
  m_next.Create(L"Next", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, Box(0, 0, 90, 26), this, IDC_STEP_NEXT);
  m_back.Create(L"Back", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, Box(0, 0, 90, 26), this, IDC_STEP_BACK);
  m_exit.Create(L"Exit", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, Box(0, 0, 90, 26), this, IDC_STEP_EXIT);
  HFONT font = static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
  for (CWnd* w : {static_cast<CWnd*>(&m_steps), static_cast<CWnd*>(&m_next), static_cast<CWnd*>(&m_back),
                  static_cast<CWnd*>(&m_exit)})
    w->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font), 0);
  return TRUE;
}

void CStepPage::LayoutButtons(int cx, int cy) {
  m_exit.MoveWindow(cx - 100, cy - 36, 90, 26);
  m_next.MoveWindow(cx - 200, cy - 36, 90, 26);
  m_back.MoveWindow(cx - 300, cy - 36, 90, 26);
}

BOOL CStepPage::OnCommand(WPARAM wParam, LPARAM lParam) {
  // The frame carries out everything the steps' controls ask for.
  return ForwardCommand(GetParentFrame(), wParam, lParam) ? TRUE : CWnd::OnCommand(wParam, lParam);
}

BEGIN_MESSAGE_MAP(CStepPage, CWnd)
  ON_MESSAGE(WM_OPTION_CLICKED, OnOptionClicked)
END_MESSAGE_MAP()

LRESULT CStepPage::OnOptionClicked(WPARAM wParam, LPARAM lParam) {
  // The frame knows the options of every step: it hears which step's option this is.
  int step = static_cast<int>(GetDlgCtrlID()) - static_cast<int>(IDW_PAGE_SOURCE);
  if (CFrameWnd* frame = GetParentFrame())
    frame->SendMessage(WM_STEP_OPTION_CLICKED, MAKEWPARAM(wParam, step), lParam);
  return 0;
}

BOOL CStepPage::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  return ForwardNotify(GetParentFrame(), wParam, lParam, result) ? TRUE : CWnd::OnNotify(wParam, lParam, result);
}

// --- the main frame -------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CMainFrame, CTKPFrameWnd)
  ON_WM_CREATE()
  ON_WM_SIZE()
  ON_WM_CLOSE()
  ON_WM_DESTROY()
  ON_WM_TIMER()
  ON_WM_COPYDATA()
  ON_MESSAGE(WM_MIGRATE_NEXT_FOLDER, OnMigrateNextFolder)
  ON_MESSAGE(WM_ENGINE_WINDOW_GONE, OnEngineWindowGone)
  ON_MESSAGE(WM_SAVING_LOG_LINE, OnSavingLogLine)
  ON_MESSAGE(WM_SAVING_STOP, OnSavingStop)
  ON_MESSAGE(WM_BATCH_LINK_DONE, OnBatchLinkDone)
  ON_MESSAGE(WM_PROGRESS_STOP, OnProgressStop)
  ON_BN_CLICKED(IDC_STEP_NEXT, OnNext)
  ON_BN_CLICKED(IDC_STEP_BACK, OnBack)
  ON_BN_CLICKED(IDC_STEP_EXIT, OnExit)
  ON_BN_CLICKED(IDC_SAVE_STOP, OnStop)
  ON_BN_CLICKED(IDC_SELECT_FILE, OnSelectFile)
  ON_MESSAGE(WM_STEP_OPTION_CLICKED, OnStepOptionClicked)
  ON_COMMAND(ID_SOURCE_SINGLE_MAILBOX, OnSourceSingle)
  ON_COMMAND(ID_SOURCE_BATCH_FILE, OnSourceBatch)
  ON_COMMAND(ID_FILE_EXPORT, OnFileExport)
  ON_COMMAND(ID_ADVANCE_OPTIONS, OnAdvanceOptions)
  ON_COMMAND(ID_HELP_CONTENTS, OnHelpContents)
  ON_COMMAND(ID_APP_ABOUT, OnAppAbout)
  ON_UPDATE_COMMAND_UI(ID_ADVANCE_OPTIONS, OnUpdateAdvanceOptions)
  ON_NOTIFY(TVN_SELCHANGEDW, IDC_FOLDER_TREE, OnTreeSelChanged)
  ON_NOTIFY(LVN_ITEMCHANGED, IDC_ITEM_LIST, OnItemChanged)
  ON_NOTIFY(LVN_GETDISPINFOW, IDC_ITEM_LIST, OnItemDisplay)
END_MESSAGE_MAP()

CMainFrame::CMainFrame() = default;

CMainFrame::~CMainFrame() = default;

BOOL CMainFrame::CreateWizard() {
  return Create(AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursorW(nullptr, IDC_ARROW),
                                    reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1)),
                kWizardCaption, WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, CRect(0, 0, 1000, 720));
}

IMPLEMENT_DYNCREATE(CMainFrame, CTKPFrameWnd)

BOOL CMainFrame::PreCreateWindow(CREATESTRUCTW& cs) {
  if (!CTKPFrameWnd::PreCreateWindow(cs)) return FALSE;
  // The caption is the program's own, never a document's name.
  cs.style &= ~FWS_ADDTOTITLE;
  m_strTitle = kWizardCaption;
  cs.lpszName = kWizardCaption;
  cs.style |= WS_CLIPCHILDREN;
  return TRUE;
}

int CMainFrame::OnCreate(LPCREATESTRUCT create) {
  if (CTKPFrameWnd::OnCreate(create) == -1) return -1;
  // The document template made the host view; a frame made directly makes its own.
  m_pView = GetActiveView();
  if (!m_pView) m_pView = DYNAMIC_DOWNCAST(CView, GetDlgItem(AFX_IDW_PANE_FIRST));
  if (!m_pView) {
    CCreateContext context;
    context.m_pNewViewClass = RUNTIME_CLASS(CTarvosEmlConverterGuiView);
    m_pView = static_cast<CView*>(CreateView(&context));
    if (!m_pView) return -1;
  }
  SetActiveView(m_pView, FALSE);
  m_driver = std::make_unique<CMigrationDriver>(GetSafeHwnd(), *this);
  m_driver->m_engine.SetEngineProgram(GetModuleFolder() + L"gwengine.exe");
  m_batchLink.SetEngineProgram(GetModuleFolder() + L"gwengine.exe");
  m_batchLink.SetReplyWindow(GetSafeHwnd());
  m_driver->m_exporter.SetTempFolder(GetModuleFolder() + L"Temp\\");
  // A hung engine never keeps the wizard waiting without end.
  m_driver->m_replyTimeoutMs = m_nRunReplyTimeoutMs;
  m_driver->m_engine.SetReplyTimeout(m_driver->m_replyTimeoutMs);
  m_batchLink.SetReplyTimeout(m_driver->m_replyTimeoutMs);
  if (!CreateFrameBars(this)) return -1;
  LoadFrameBarsState(this);
  CreateSteps();
  m_waitPopup.CreateHidden(this);
  LoadSettings();
  ShowStep(0);
  return 0;
}

void CMainFrame::SetReplyTimeout(DWORD ms) {
  m_nRunReplyTimeoutMs = ms;
  m_driver->m_replyTimeoutMs = ms;
  m_driver->m_engine.SetReplyTimeout(ms);
  m_batchLink.SetReplyTimeout(ms);
}

void CMainFrame::SetEngineProgram(const std::wstring& path) {
  m_driver->m_engine.SetEngineProgram(path);
  m_batchLink.SetEngineProgram(path);
  size_t slash = path.rfind(L'\\');
  m_driver->m_exporter.SetTempFolder(path.substr(0, slash + 1) + L"Temp\\");
}

void CMainFrame::CreateSteps() {
  for (int i = 0; i < 4; ++i) m_pages[i].CreatePage(m_pView, IDW_PAGE_SOURCE + i, kStepNames[i]);
  CreateSourceStep();
  CreateConnectionStep();
  CreateFolderStep();
  CreateSavingStep();
  HFONT font = static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
  // Every control of the steps, those in the splitters too.
  for (auto& page : m_pages) ::EnumChildWindows(page.GetSafeHwnd(), &SetFontOfChild, reinterpret_cast<LPARAM>(font));
  m_pages[3].m_back.ShowWindow(SW_HIDE);
}

void CMainFrame::CreateSourceStep() {
  CStepPage& p = m_pages[0];
  m_sourceSingle.Create(L"Single Mailbox", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_RADIOBUTTON | WS_GROUP,
                        Box(240, 40, 300, 22), &p, IDC_SOURCE_SINGLE);
  m_sourceBatch.Create(L"Batch File", WS_CHILD | WS_VISIBLE | BS_RADIOBUTTON, Box(240, 70, 300, 22), &p,
                       IDC_SOURCE_BATCH);
  m_sourceSingle.SetCheck(BST_CHECKED);
  m_sourceSingle.m_nOption = 1;
  m_sourceBatch.m_nOption = 2;
}

void CMainFrame::CreateConnectionStep() {
  CStepPage& p = m_pages[1];
  static const wchar_t* const kModes[5] = {L"Use Default", L"Online", L"Caching mailbox path", L"Remote mailbox path",
                                           L"Command Line (for advance migration)"};
  static const int kModeY[5] = {40, 145, 170, 195, 250};
  for (int i = 0; i < 5; ++i)
    m_modes[i].Create(kModes[i], WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_RADIOBUTTON, Box(260, kModeY[i], 260, 20), &p,
                      IDC_MODE_DEFAULT + i);
  DWORD edit = WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL;
  AddLabel(&p, L"User Id :", Box(260, 95, 60, 20));
  m_userId.Create(edit, Box(330, 93, 200, 22), &p, IDC_USER_ID);
  AddLabel(&p, L"Password:", Box(540, 95, 60, 20));
  // A password is never shown.
  m_password.Create(edit | ES_PASSWORD, Box(610, 93, 200, 22), &p, IDC_PASSWORD);
  m_address.Create(edit, Box(420, 145, 190, 22), &p, IDC_ADDRESS);
  m_port.Create(edit, Box(620, 145, 80, 22), &p, IDC_PORT);
  m_cachingPath.Create(edit, Box(420, 170, 300, 22), &p, IDC_CACHING_PATH);
  m_remotePath.Create(edit, Box(420, 195, 300, 22), &p, IDC_REMOTE_PATH);
  m_commandLine.Create(edit, Box(260, 275, 460, 22), &p, IDC_COMMAND_LINE);
  for (CEdit* e : {&m_cachingPath, &m_remotePath}) e->SetLimitText(200);
  m_showArchive.Create(L"Show Archive", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_CHECKBOX, Box(260, 355, 150, 20), &p,
                       IDC_SHOW_ARCHIVE);
  m_defaultArchive.Create(L"Use default Archive path", WS_CHILD | WS_VISIBLE | BS_RADIOBUTTON,
                          Box(300, 375, 180, 20), &p, IDC_DEFAULT_ARCHIVE);
  m_specifyArchive.Create(L"Specify Archive path", WS_CHILD | WS_VISIBLE | BS_RADIOBUTTON, Box(300, 395, 180, 20),
                          &p, IDC_SPECIFY_ARCHIVE);
  m_archivePath.Create(edit, Box(490, 395, 300, 22), &p, IDC_ARCHIVE_PATH);
  m_archivePath.SetLimitText(200);
  m_defaultArchive.SetCheck(BST_CHECKED);
  // Options 1 to 5 are the login modes; 6 (a toggle) shows the archive, 7 and 8 choose its path.
  for (int i = 0; i < 5; ++i) m_modes[i].m_nOption = i + 1;
  m_showArchive.m_nOption = 6;
  m_showArchive.m_bToggle = 1;
  m_defaultArchive.m_nOption = 7;
  m_specifyArchive.m_nOption = 8;
  // Batch layout.
  m_batchFile.Create(edit, Box(330, 25, 400, 24), &p, IDC_BATCH_FILE);
  m_selectFile.Create(L"Select File", WS_CHILD | WS_TABSTOP | BS_PUSHBUTTON, Box(220, 25, 100, 25), &p,
                      IDC_SELECT_FILE);
  m_batchList.Create(WS_CHILD | WS_BORDER | WS_TABSTOP, Box(220, 60, 600, 300), &p, IDC_BATCH_LIST);
  m_batchList.m_onOpenMailbox = [this](int number) { OpenBatchMailbox(number); };
  SetMode(1);
}

void CMainFrame::CreateFolderStep() {
  CStepPage& p = m_pages[2];
  m_tree.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | TVS_HASLINES | TVS_HASBUTTONS | TVS_LINESATROOT |
                    TVS_SHOWSELALWAYS,
                Box(200, 10, 260, 400), &p, IDC_FOLDER_TREE);
  // Check boxes are switched on after creation: a tree made with them resets the state of the
  // items it holds when it first sets them up, later, so folders inserted ticked before that
  // moment came out unticked and were not migrated.
  m_tree.ModifyStyle(0, TVS_CHECKBOXES);
  // Without its icons the tree simply shows none.
  if (CReportGrid::LoadFolderIcons(m_folderImages)) m_tree.SetImageList(&m_folderImages, TVSIL_NORMAL);
  // The list holds no text of its own: rows are asked for as they are shown, so a folder of
  // tens of thousands of items fills as fast as the engine lists it.
  m_items.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS |
                     LVS_OWNERDATA,
                 Box(470, 10, 500, 200), &p, IDC_ITEM_LIST);
  m_items.SetExtendedStyle(LVS_EX_FULLROWSELECT);
  m_items.InsertColumn(0, L"From", LVCFMT_LEFT, 140);
  m_items.InsertColumn(1, L"Subject", LVCFMT_LEFT, 220);
  m_items.InsertColumn(2, L"Date", LVCFMT_LEFT, 130);
  m_items.InsertColumn(3, L"Type", LVCFMT_LEFT, 90);
  m_preview.CreatePane(&p, Box(470, 220, 500, 190), IDC_PREVIEW);
  // Tree | (list over preview): the operator moves both boundaries; they are kept for next time.
  m_itemSplit.Create(WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | SPLIT_HORIZONTAL, &p, &m_items, &m_preview,
                     IDC_ITEM_SPLITTER, CRect(0, 0, 2000, 2000), 10, 10);
  m_folderSplit.Create(WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | SPLIT_VERTICAL, &p, &m_tree, &m_itemSplit,
                       IDC_FOLDER_SPLITTER, CRect(0, 0, 2000, 2000), 10, 10);
  DWORD edit = WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL;
  m_period.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, Box(0, 0, 200, 300), &p,
                  IDC_DATE_PERIOD);
  for (const auto& period : kPeriodNames) m_period.AddString(period);
  m_period.SetCurSel(0);
  struct Field {
    const wchar_t* label;
    CWnd* control;
    UINT id;
    int row, width;
  } fields[] = {
      {L"Destination:", &m_destination, IDC_DESTINATION, 0, 420},
      {L"Period:", &m_period, IDC_DATE_PERIOD, 1, 200},
      {L"From (mm/dd/yyyy):", &m_dateFrom, IDC_DATE_FROM, 1, 100},
      {L"To:", &m_dateTo, IDC_DATE_TO, 1, 100},
      {L"Rename folder:", &m_renameFrom, IDC_RENAME_FROM, 2, 150},
      {L"to:", &m_renameTo, IDC_RENAME_TO, 2, 150},
  };
  for (const Field& f : fields) {
    HWND label = ::CreateWindowExW(0, L"STATIC", f.label, WS_CHILD | WS_VISIBLE | SS_NOPREFIX, 0, 0, 10, 10,
                                   p.GetSafeHwnd(), reinterpret_cast<HMENU>(static_cast<UINT_PTR>(0xFFFF)),
                                   nullptr, nullptr);
    if (f.control != &m_period) static_cast<CEdit*>(f.control)->Create(edit, Box(0, 0, f.width, 22), &p, f.id);
    m_folderFields.push_back({label, f.control, f.row, f.width});
  }
  // A button beside the destination chooses the folder.
  m_destination.InitializeFolder(&p);
  m_folderStatus.Create(L"", WS_CHILD | WS_VISIBLE, Box(200, 510, 600, 20), &p, IDC_FOLDER_STATUS);
}

void CMainFrame::CreateSavingStep() {
  CStepPage& p = m_pages[3];
  m_saveStatus.Create(L"", WS_CHILD | WS_VISIBLE, Box(200, 10, 700, 20), &p, IDC_SAVE_STATUS);
  m_progress.Create(WS_CHILD | WS_VISIBLE, Box(200, 35, 700, 20), &p, IDC_SAVE_PROGRESS);
  m_progress.SetRange(0, 100);
  m_logView.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | WS_HSCROLL | ES_MULTILINE | ES_READONLY |
                       ES_AUTOHSCROLL | ES_WANTRETURN | ES_NOHIDESEL,
                   Box(200, 65, 700, 400), &p, IDC_SAVE_LOG);
  m_stop.Create(L"Stop", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, Box(200, 475, 90, 26), &p, IDC_SAVE_STOP);
}

void CMainFrame::OnSize(UINT type, int cx, int cy) {
  CTKPFrameWnd::OnSize(type, cx, cy);
  LayoutSteps();
}

void CMainFrame::LayoutSteps() {
  if (!m_pages[0].GetSafeHwnd()) return;
  // The host view takes what the bars leave; the steps fill the view.
  CRect area = GetFrameBarsArea(this);
  m_pView->MoveWindow(&area);
  CRect client;
  m_pView->GetClientRect(&client);
  int cx = client.Width(), cy = client.Height();
  for (auto& page : m_pages) {
    page.MoveWindow(0, 0, cx, cy);
    page.LayoutButtons(cx, cy);
  }
  // The folder step grows with the window: tree on the left, list over preview on the right.
  int bottom = cy - 150;
  if (bottom < 200) bottom = 200;
  m_folderSplit.MoveWindow(200, 10, cx - 210 > 300 ? cx - 210 : 300, bottom - 10);
  int y = bottom + 10;
  // Each label is as wide as its text in the page's font, so none is cut or wrapped; the
  // fields of a row follow one another.
  HWND page = m_pages[2].GetSafeHwnd();
  HDC dc = ::GetDC(page);
  HGDIOBJ old = ::SelectObject(dc, ::GetStockObject(DEFAULT_GUI_FONT));
  int x = 200, row = -1;
  for (const CLabelledField& f : m_folderFields) {
    if (f.row != row) {
      row = f.row;
      x = 200;
    }
    wchar_t text[64] = {};
    int n = ::GetWindowTextW(f.label, text, 64);
    SIZE extent{};
    ::GetTextExtentPoint32W(dc, text, n, &extent);
    int top = y + 30 * f.row;
    ::MoveWindow(f.label, x, top + 3, extent.cx + 2, 20, TRUE);
    x += extent.cx + 8;
    f.control->MoveWindow(x, top, f.width, f.control == &m_period ? 300 : 22);
    x += f.width + 16;
  }
  ::SelectObject(dc, old);
  ::ReleaseDC(page, dc);
  m_folderStatus.MoveWindow(200, y + 90, cx - 420 > 200 ? cx - 420 : 200, 20);
  m_logView.MoveWindow(200, 65, cx - 220 > 200 ? cx - 220 : 200, cy - 150 > 100 ? cy - 150 : 100);
  m_stop.MoveWindow(200, cy - 36, 90, 26);
  m_batchList.MoveWindow(220, 60, cx - 240 > 200 ? cx - 240 : 200, cy - 160 > 100 ? cy - 160 : 100);
}

HWND CMainFrame::FolderFieldLabel(const CWnd& control) const {
  for (const CLabelledField& f : m_folderFields)
    if (f.control == &control) return f.label;
  return nullptr;
}

void CMainFrame::ShowStep(int step) {
  m_nStep = step;
  for (int i = 0; i < 4; ++i) {
    // Each step marks its own entry in the list of steps.
    m_pages[i].m_steps.SetCurSel(i);
    m_pages[i].ShowWindow(i == step ? SW_SHOW : SW_HIDE);
  }
  m_pages[0].m_back.EnableWindow(FALSE);
  if (step == 1) ShowConnectionLayout();
  LayoutSteps();
}

void CMainFrame::ShowConnectionLayout() {
  bool batch = m_nSourceMode == 2;
  int show = batch ? SW_HIDE : SW_SHOW;
  for (auto& b : m_modes) b.ShowWindow(show);
  for (CWnd* w : {static_cast<CWnd*>(&m_showArchive), static_cast<CWnd*>(&m_defaultArchive),
                  static_cast<CWnd*>(&m_specifyArchive), static_cast<CWnd*>(&m_archivePath),
                  static_cast<CWnd*>(&m_userId), static_cast<CWnd*>(&m_password), static_cast<CWnd*>(&m_address),
                  static_cast<CWnd*>(&m_port), static_cast<CWnd*>(&m_cachingPath),
                  static_cast<CWnd*>(&m_remotePath), static_cast<CWnd*>(&m_commandLine)})
    w->ShowWindow(show);
  for (HWND child = ::GetWindow(m_pages[1].GetSafeHwnd(), GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
    if (::GetDlgCtrlID(child) == 0xFFFF) ::ShowWindow(child, show);
  int batchShow = batch ? SW_SHOW : SW_HIDE;
  m_batchList.ShowWindow(batchShow);
  m_selectFile.ShowWindow(batchShow);
  m_batchFile.ShowWindow(batchShow);
}

void CMainFrame::SetMode(int mode) {
  m_nLoginMode = mode;
  for (int i = 0; i < 5; ++i) m_modes[i].SetCheck(i + 1 == mode ? BST_CHECKED : BST_UNCHECKED);
  // Fields each mode needs.
  m_userId.EnableWindow(mode == 2 || mode == 3 || mode == 5);
  m_password.EnableWindow(mode >= 2);
  m_address.EnableWindow(mode == 2);
  m_port.EnableWindow(mode == 2);
  m_cachingPath.EnableWindow(mode == 3);
  m_remotePath.EnableWindow(mode == 4);
  m_commandLine.EnableWindow(mode == 5);
  UpdateArchiveControls();
}

LRESULT CMainFrame::OnStepOptionClicked(WPARAM wParam, LPARAM lParam) {
  // The clicked button sets its own state once this returns: here the others of its group go.
  const int step = HIWORD(wParam), option = static_cast<int>(lParam);
  const bool wasUnchecked = LOWORD(wParam) != 0;
  if (step == 0 && (option == 1 || option == 2)) {
    m_sourceSingle.SetCheck(BST_UNCHECKED);
    m_sourceBatch.SetCheck(BST_UNCHECKED);
    m_nSourceMode = option;
  } else if (step == 1 && option >= 1 && option <= 5) {
    SetMode(option);
  } else if (step == 1 && option == 6) {
    // The box flips after this: it is about to show the archive when it was unchecked.
    EnableArchiveControls(wasUnchecked, m_specifyArchive.GetCheck() == BST_CHECKED);
  } else if (step == 1 && (option == 7 || option == 8)) {
    m_defaultArchive.SetCheck(BST_UNCHECKED);
    m_specifyArchive.SetCheck(BST_UNCHECKED);
    EnableArchiveControls(m_showArchive.GetCheck() == BST_CHECKED, option == 8);
  }
  return 0;
}

void CMainFrame::UpdateArchiveControls() {
  EnableArchiveControls(m_showArchive.GetCheck() == BST_CHECKED, m_specifyArchive.GetCheck() == BST_CHECKED);
}

void CMainFrame::EnableArchiveControls(bool show, bool specify) {
  m_defaultArchive.EnableWindow(show);
  m_specifyArchive.EnableWindow(show);
  m_archivePath.EnableWindow(show && specify);
}

void CMainFrame::OnSourceSingle() {
  m_nSourceMode = 1;
  m_sourceSingle.SetCheck(BST_CHECKED);
  m_sourceBatch.SetCheck(BST_UNCHECKED);
  if (m_nStep == 1) ShowConnectionLayout();
}

void CMainFrame::OnSourceBatch() {
  m_nSourceMode = 2;
  m_sourceBatch.SetCheck(BST_CHECKED);
  m_sourceSingle.SetCheck(BST_UNCHECKED);
  if (m_nStep == 1) ShowConnectionLayout();
}

std::wstring CMainFrame::Text(CWnd& window) const {
  int n = window.GetWindowTextLength();
  std::wstring text(static_cast<size_t>(n) + 1, L'\0');
  ::GetWindowTextW(window.GetSafeHwnd(), &text[0], n + 1);
  text.resize(static_cast<size_t>(n));
  return text;
}

void CMainFrame::OnNext() {
  switch (m_nStep) {
    case 0:
      m_nSourceMode = m_sourceBatch.GetCheck() == BST_CHECKED ? 2 : 1;
      ShowStep(1);
      break;
    case 1:
      NextFromConnection();
      break;
    case 2:
      NextFromFolders();
      break;
    default:
      break;
  }
}

void CMainFrame::OnBack() {
  if (m_nStep == 1 || m_nStep == 2) {
    if (m_nStep == 2) {
      m_driver->DisarmEngineWatch();
      m_driver->m_engine.ShutdownEngine();
    }
    ShowStep(m_nStep - 1);
  }
}

bool CMainFrame::NextFromConnection() {
  CMigrationDriver& d = *m_driver;
  if (m_nSourceMode == 2) {
    if (m_batchRecords.empty()) {
      AfxMessageBox(L"Please select file and click Next button");
      return false;
    }
    d.m_nSourceMode = 2;
    d.m_batchMailboxes.clear();
    for (const auto& record : m_batchRecords) d.m_batchMailboxes.push_back(record.ToBatchMailbox());
    if (m_nListingRecord) {
      AfxMessageBox(L"Please wait while enumerating folders");
      return false;
    }
    // How every mailbox's folders are chosen, and which items, for this run.
    CBatchFileOptionsDlg options(this);
    CFilterSettings filter;
    options.m_pSettings = &filter;
    if (options.DoModal() != IDOK) return false;
    d.m_filter = filter;
    d.m_nBatchFolderMode = options.m_nFolderOption;
    d.m_bAskFolderSelection = true;
    d.m_bShowFilterDialog = true;
    d.m_bFilterCancelled = false;
    d.m_arrFolders.clear();
    ShowStep(3);
    StartRun();
    return true;
  }
  CConnectionEntry entry;
  entry.mode = m_nLoginMode;
  entry.showArchive = m_showArchive.GetCheck() == BST_CHECKED;
  entry.defaultArchive = m_defaultArchive.GetCheck() == BST_CHECKED;
  entry.archivePath = entry.defaultArchive ? std::wstring() : Text(m_archivePath);
  entry.userId = Text(m_userId);
  entry.password = Text(m_password);
  entry.address = Text(m_address);
  entry.port = Text(m_port);
  entry.commandLine = Text(m_commandLine);
  entry.cachingPath = Text(m_cachingPath);
  entry.remotePath = Text(m_remotePath);
  std::wstring problem = CheckConnectionEntry(entry, PathExistsOnDisk);
  if (!problem.empty()) {
    AfxMessageBox(problem.c_str());
    return false;
  }
  CEngineLoginParams login;
  login.mode = entry.mode;
  login.userId = entry.userId;
  login.password = entry.password;
  login.address = entry.address;
  login.port = entry.port;
  login.commandLine = entry.commandLine;
  login.cachingPath = entry.cachingPath;
  login.remotePath = entry.remotePath;
  login.openArchive = entry.showArchive;
  login.archivePath = entry.archivePath;
  login.showAllAddressBooks = true;
  login.sentItems = d.m_bSentItems;
  d.m_nSourceMode = 1;
  m_tree.DeleteAllItems();
  ClearItemRows();
  m_folders.clear();
  m_bFoldersListed = m_bItemsListed = m_bPreviewShown = m_bLoginFailedShown = false;
  ShowStep(2);
  m_folderStatus.SetWindowText(L"Enumerating Folders...");
  m_waitPopup.m_bBatchRun = 0;
  m_waitPopup.m_bStopRequested = 0;
  m_waitPopup.Show();
  if (!d.m_engine.ConnectAndListFolders(login)) {
    m_waitPopup.Hide();
    ShowStep(1);
    AfxMessageBox((L"Login fail.... " + d.m_engine.Error()).c_str());
    return false;
  }
  // The engine waits for the operator's requests now: only its window going away counts.
  d.m_replyTimeoutMs = 0;
  d.ArmEngineWatch();
  SaveSettings();
  return true;
}

bool CMainFrame::NextFromFolders(const CFilterSettings* chosen) {
  CMigrationDriver& d = *m_driver;
  std::vector<std::wstring> checked;
  CollectCheckedFolders(m_tree.GetRootItem(), checked);
  if (checked.empty()) {
    AfxMessageBox(L"Please select atleast one folder to migrate.");
    return false;
  }
  std::wstring destination = Text(m_destination);
  if (destination.empty()) {
    AfxMessageBox(L"Please select the destination folder");
    return false;
  }
  d.m_filter = CFilterSettings();
  if (chosen) {
    d.m_filter = *chosen;
  } else {
    std::wstring problem = FillDateFilter(m_period.GetCurSel(), Text(m_dateFrom), Text(m_dateTo), d.m_filter);
    if (!problem.empty()) {
      AfxMessageBox(problem.c_str());
      return false;
    }
  }
  std::wstring renameFrom = Text(m_renameFrom), renameTo = Text(m_renameTo);
  m_settings.ApplyTo(d.m_mapping);
  if (!renameFrom.empty() && !renameTo.empty() && !d.m_mapping.applyFolderRename) {
    // Renaming is off in Advance Options: only the rename typed on this step applies.
    d.m_mapping.applyFolderRename = true;
    d.m_mapping.renameList.clear();
    for (int i = 0; i < 4; ++i) d.m_mapping.fixedTo[i] = d.m_mapping.fixedFrom[i];
  }
  if (!renameFrom.empty() && !renameTo.empty()) {
    // A folder that has a fixed name in the output (Mailbox, Trash, ...) takes the operator's name instead.
    bool fixed = false;
    for (int i = 0; i < 4; ++i)
      if (_wcsicmp(d.m_mapping.fixedFrom[i].c_str(), renameFrom.c_str()) == 0) {
        d.m_mapping.fixedTo[i] = renameTo;
        fixed = true;
      }
    if (!fixed) d.m_mapping.renameList.push_back({L"", renameFrom, renameTo});
  }
  // The folders in the order the engine listed them.
  d.m_arrFolders.clear();
  for (const auto& record : m_folders) {
    std::wstring path = ReadField(record.path, 1000);
    for (const auto& c : checked)
      if (c == path) {
        d.m_arrFolders.push_back(path);
        break;
      }
  }
  d.m_strDestination = destination;
  CreateFolderTree(destination);
  SaveSettings();
  ShowStep(3);
  StartRun();
  return true;
}

void CMainFrame::CollectCheckedFolders(HTREEITEM item, std::vector<std::wstring>& paths) {
  for (; item; item = m_tree.GetNextSiblingItem(item)) {
    DWORD_PTR data = m_tree.GetItemData(item);
    if (data && m_tree.GetCheck(item)) paths.push_back(ReadField(m_folders[data - 1].path, 1000));
    CollectCheckedFolders(m_tree.GetChildItem(item), paths);
  }
}

void CMainFrame::StartRun() {
  SYSTEMTIME now;
  GetLocalTime(&now);
  // Beside the program, whatever the working folder.
  m_log.Begin(GetModuleFolder(), now);
  m_screenLog.clear();
  m_screenAppend.clear();
  m_logView.SetWindowText(L"");
  m_pendingStatus = L"Saving...";
  m_nPendingPercent = 0;
  UpdateSavingScreen();
  m_bRunFinished = false;
  CMigrationDriver& d = *m_driver;
  d.m_bLoginFailed = false;
  d.m_bStopRun = false;
  d.m_nBatchIndex = 0;
  d.m_nFolderIndex = 0;
  d.m_replyTimeoutMs = m_nRunReplyTimeoutMs;
  d.StartMailbox();
}

void CMainFrame::AddFolderToTree(const CFolderRecord& record) {
  m_folders.push_back(record);
  std::vector<std::wstring> parts = SplitFolderPath(ReadField(record.path, 1000));
  HTREEITEM parent = TVI_ROOT;
  for (size_t i = 0; i < parts.size(); ++i) {
    HTREEITEM found = nullptr;
    const std::wstring label = FolderLabel(parts[i]);
    for (HTREEITEM child = parent == TVI_ROOT ? m_tree.GetRootItem() : m_tree.GetChildItem(parent); child;
         child = m_tree.GetNextSiblingItem(child))
      if (std::wstring(m_tree.GetItemText(child).GetString()) == label) {
        found = child;
        break;
      }
    if (!found) {
      // Inserted ticked: the tick is part of the new item, not a later change to it.
      // A folder met first as a path step shows the plain folder until its own record comes.
      const int plain = CReportGrid::ImageOfFolderKind(-1);
      found = m_tree.InsertItem(TVIF_TEXT | TVIF_STATE | TVIF_IMAGE | TVIF_SELECTEDIMAGE, label.c_str(), plain,
                                plain, INDEXTOSTATEIMAGEMASK(2), TVIS_STATEIMAGEMASK, 0, parent, TVI_LAST);
      m_tree.SetCheck(found, TRUE);
    }
    if (i + 1 == parts.size()) {
      m_tree.SetItemData(found, m_folders.size());
      const int image = CReportGrid::ImageOfFolderKind(static_cast<int>(record.kind));
      m_tree.SetItemImage(found, image, image);
    }
    if (parent != TVI_ROOT) m_tree.Expand(parent, TVE_EXPAND);
    parent = found;
  }
}

void CMainFrame::OnTreeSelChanged(NMHDR*, LRESULT* result) {
  *result = 0;
  HTREEITEM item = m_tree.GetSelectedItem();
  DWORD_PTR data = item ? m_tree.GetItemData(item) : 0;
  if (!data || !m_bFoldersListed) return;
  ClearItemRows();
  m_bItemsListed = false;
  m_currentFolderKey = ReadField(m_folders[data - 1].folderKey, ENG_FOLDER_KEY_CHARS);
  m_folderStatus.SetWindowText(L"Listing items...");
  m_driver->m_engine.RequestFolderItems(m_currentFolderKey);
}

void CMainFrame::ClearItemRows() {
  m_itemRows.clear();
  ShowItemCount();
}

void CMainFrame::ShowItemCount() {
  KillTimer(kItemCountTimer);
  m_bItemCountPending = false;
  m_items.SendMessage(LVM_SETITEMCOUNT, m_itemRows.size(), LVSICF_NOINVALIDATEALL | LVSICF_NOSCROLL);
}

void CMainFrame::OnItemDisplay(NMHDR* header, LRESULT* result) {
  *result = 0;
  auto* display = reinterpret_cast<NMLVDISPINFOW*>(header);
  LVITEMW& item = display->item;
  if (!(item.mask & LVIF_TEXT) || !item.pszText || item.cchTextMax <= 0) return;
  size_t row = static_cast<size_t>(item.iItem), column = static_cast<size_t>(item.iSubItem);
  const std::wstring* text =
      item.iItem >= 0 && row < m_itemRows.size() && column < 4 ? &m_itemRows[row].columns[column] : nullptr;
  // Copied within the list's buffer, cut if it must be.
  size_t n = text ? text->size() : 0;
  if (n >= static_cast<size_t>(item.cchTextMax)) n = static_cast<size_t>(item.cchTextMax) - 1;
  if (n) wmemcpy(item.pszText, text->data(), n);
  item.pszText[n] = 0;
}

void CMainFrame::OnItemChanged(NMHDR* header, LRESULT* result) {
  *result = 0;
  auto* change = reinterpret_cast<NMLISTVIEW*>(header);
  if (!(change->uChanged & LVIF_STATE) || !(change->uNewState & LVIS_SELECTED) ||
      (change->uOldState & LVIS_SELECTED))
    return;
  if (change->iItem < 0 || change->iItem >= static_cast<int>(m_itemRows.size())) return;
  m_bPreviewShown = false;
  m_driver->m_engine.RequestItemText(m_currentFolderKey, m_itemRows[change->iItem].itemId);
}

int CMainFrame::PostToFolderStep(int code, const void* data) {
  if (m_nListingRecord) {
    switch (code) {
      case ENG_REP_FOLDER:
        OnBatchFolder(*static_cast<const CFolderRecord*>(data));
        m_waitPopup.SetProgress(static_cast<const CFolderRecord*>(data)->percent);
        break;
      case ENG_REP_FOLDERS_DONE:
        EndBatchListing(L"Folders listed: tick the folders to migrate");
        break;
      case ENG_REP_LOGIN_FAILED:
        // The mailbox can be opened again, and any other mailbox listed.
        m_batchOpened[m_nListingRecord - 1] = false;
        m_batchFolders[m_nListingRecord - 1].clear();
        EndBatchListing(L"Fail to login Groupwise.");
        break;
      default:
        break;
    }
    return 1;
  }
  switch (code) {
    case ENG_REP_FOLDER:
      AddFolderToTree(*static_cast<const CFolderRecord*>(data));
      m_waitPopup.SetProgress(static_cast<const CFolderRecord*>(data)->percent);
      break;
    case ENG_REP_FOLDERS_DONE:
      m_waitPopup.Hide();
      m_bFoldersListed = true;
      m_folderStatus.SetWindowText((std::to_wstring(m_folders.size()) + L" folders").c_str());
      break;
    case ENG_REP_LOGIN_FAILED: {
      m_waitPopup.Hide();
      m_bLoginFailedShown = true;
      m_driver->DisarmEngineWatch();
      const wchar_t* why = static_cast<const wchar_t*>(data);
      std::wstring text = why && *why ? std::wstring(L"Login fail.... ") + why : std::wstring(L"Login fail....");
      m_folderStatus.SetWindowText(text.c_str());
      ShowStep(1);
      AfxMessageBox(text.c_str());
      break;
    }
    case ENG_REP_ITEM_SUMMARY: {
      const auto& r = *static_cast<const CItemSummaryRecord*>(data);
      m_itemRows.push_back({{ReadField(r.sender, 4000), ReadField(r.subject, 2000), ReadField(r.dateText, 200),
                             ReadField(r.className, 500)},
                            ReadField(r.itemId, 500)});
      // The list grows a few times a second while the engine lists, and once more at the end.
      if (!m_bItemCountPending) {
        m_bItemCountPending = true;
        SetTimer(kItemCountTimer, 200, nullptr);
      }
      return 1;
    }
    case ENG_REP_FOLDER_DONE:
      ShowItemCount();
      m_bItemsListed = true;
      m_folderStatus.SetWindowText((std::to_wstring(m_items.GetItemCount()) + L" items").c_str());
      break;
    case ENG_REP_ITEM_TEXT: {
      const auto& r = *static_cast<const CItemPreviewRecord*>(data);
      const std::wstring body = ReadField(r.bodyFilePath, 500);
      const std::string rtf = PreviewRtf(body, ReadField(r.text, ENG_LONG_TEXT_CHARS));
      if (IsHtmlBodyFile(body))
        m_preview.ShowHtmlFile(body, rtf);
      else
        m_preview.ShowRtf(rtf);
      m_bPreviewShown = true;
      break;
    }
    case ENG_REP_CONTACT_TEXT: {
      const auto& r = *static_cast<const CContactTextRecord*>(data);
      m_preview.ShowRtf(TextToRtf(ReadField(r.text, ENG_LONG_TEXT_CHARS)));
      m_bPreviewShown = true;
      return 1;
    }
    default:
      break;
  }
  return 1;
}

int CMainFrame::PostToSavingStep(int code, const void* data) {
  CMigrationDriver& d = *m_driver;
  switch (code) {
    case ENG_REP_ITEM_SAVED: {
      const auto& r = *static_cast<const CItemSavedRecord*>(data);
      int n = static_cast<int>(d.m_arrFolders.size());
      int i = d.m_nFolderIndex;
      std::wstring folder = i >= 0 && i < n ? d.m_arrFolders[i] : std::wstring();
      wchar_t text[160];
      swprintf(text, 160, L"Current Progress - (Saving Folder %d of %d)  - (Saving Email %d  ) - Current folder Name : - ",
               i + 1, n, r.itemNumber);
      m_pendingStatus = text + folder;
      m_nPendingPercent = r.percent < 0 ? 0 : r.percent > 100 ? 100 : r.percent;
      ScheduleScreenUpdate();
      break;
    }
    case ENG_REP_TARGET_READY:
      AppendLogLine(L"Login successfull ....");
      break;
    case ENG_REP_TARGET_FAILED:
      AppendLogLine(L"Login fail....");
      break;
    case SAVE_STATUS_COMPLETE:
      AppendLogLine(d.m_bEngineLost ? L"Saving Incomplete: the GroupWise engine ended or stopped answering before "
                                      L"every folder was saved"
                                    : L"Saving Complete");
      m_pendingStatus = d.RunHadFailures() ? L"Some error occurred while saving the converted GroupWise "
                                             L"mailboxes, please see the log file for details"
                                           : L"Saving Complete";
      m_nPendingPercent = 100;
      UpdateSavingScreen();
      m_log.End();
      m_bRunFinished = true;
      d.DisarmEngineWatch();
      break;
    case SAVE_STATUS_ERROR:
      AppendLogLine(L"Some error occoured while saving");
      break;
    default:
      break;
  }
  return d.m_bStopRun ? 0 : 1;
}

void CMainFrame::ShowError(const std::wstring& text) {
  AppendLogLine(text + m_driver->m_strDestination);
  AfxMessageBox((text + m_driver->m_strDestination).c_str());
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
  if (number >= 1 && number <= static_cast<int>(m_batchRecords.size()))
    return m_batchRecords[number - 1].GetConnectionSummary(number);
  return IPipelineHost::ConnectionSummary(mailbox, number);
}

int CMainFrame::RecordOfSummary(const std::wstring& summary) const {
  // Whole summaries are compared, so mailbox 1 is never taken for mailbox 11.
  for (size_t i = 0; i < m_batchRecords.size(); ++i)
    if (m_batchRecords[i].GetConnectionSummary(static_cast<int>(i) + 1) == summary) return static_cast<int>(i) + 1;
  return 0;
}

bool CMainFrame::GridHasSelection(const std::wstring& key) {
  int number = RecordOfSummary(key);
  return number > 0 && m_batchOpened[number - 1];
}

void CMainFrame::GridCopySelection(const std::wstring& key, std::list<CFolderRecord>& records,
                                   std::vector<std::wstring>& paths) {
  int number = RecordOfSummary(key);
  if (number <= 0) return;
  records.clear();
  paths.clear();
  const auto& folders = m_batchFolders[number - 1];
  for (size_t i = 0; i < folders.size(); ++i) {
    if (!m_batchList.IsFolderChecked(number, static_cast<int>(i) + 1)) continue;
    records.push_back(folders[i]);
    paths.push_back(ReadField(folders[i].path, 1000));
  }
}

std::wstring CMainFrame::BatchRowStatus(int number) { return m_batchList.MailboxStatus(number); }

bool CMainFrame::OpenBatchMailbox(int number) {
  if (m_nListingRecord || number < 1 || number > static_cast<int>(m_batchRecords.size()) ||
      m_batchOpened[number - 1])
    return false;
  const CBatchMailbox mailbox = m_batchRecords[number - 1].ToBatchMailbox();
  const CEngineLoginParams params = BatchLoginParams(mailbox);
  m_batchList.RemoveFolderRows(number);
  m_batchList.SetMailboxStatus(number, L"Enumerating Folders...");
  // Every listing starts afresh: an earlier failed login blocks no other mailbox.
  m_nListingRecord = number;
  m_batchOpened[number - 1] = true;
  m_batchFolders[number - 1].clear();
  m_driver->m_bBatchListing = true;
  m_pages[1].m_next.EnableWindow(FALSE);
  m_selectFile.EnableWindow(FALSE);
  // Stop on the wait window asks this listing to end; the watch timer sees to it.
  m_waitPopup.m_bBatchRun = 1;
  m_waitPopup.m_bStopRequested = 0;
  m_waitPopup.Show();
  SetTimer(kBatchWatchTimer, 1000, nullptr);
  if (!m_batchLink.ConnectAndListFolders(params)) {
    m_batchOpened[number - 1] = false;
    EndBatchListing(L"Cannot communicate with the service.");
    return false;
  }
  return true;
}

void CMainFrame::OnBatchFolder(const CFolderRecord& record) {
  int number = m_nListingRecord;
  auto& folders = m_batchFolders[number - 1];
  folders.push_back(record);
  // The folder rows follow their mailbox's row, in the order listed.
  m_batchList.AddFolderRow(number, static_cast<int>(folders.size()), ReadField(record.path, 1000),
                           ReadField(record.folderKey, ENG_FOLDER_KEY_CHARS), record.kind,
                           CReportGrid::ImageOfFolderKind(record.kind));
}

void CMainFrame::EndBatchListing(const wchar_t* status) {
  int number = m_nListingRecord;
  m_nListingRecord = 0;
  KillTimer(kBatchWatchTimer);
  m_waitPopup.m_bBatchRun = 0;
  m_waitPopup.m_bStopRequested = 0;
  m_waitPopup.Hide();
  m_driver->m_bBatchListing = false;
  // This may run inside the engine's own message: it is closed once that has returned.
  PostMessage(WM_BATCH_LINK_DONE);
  if (number > 0) m_batchList.SetMailboxStatus(number, status);
  m_pages[1].m_next.EnableWindow(TRUE);
  m_selectFile.EnableWindow(TRUE);
}

void CMainFrame::AppendLogLine(const std::wstring& line) {
  m_log.Append(line);
  CSavingLog::AddToScreen(m_screenLog, line);
  m_screenAppend += L"\r\n";
  m_screenAppend += line;
  ScheduleScreenUpdate();
}

void CMainFrame::ScheduleScreenUpdate() {
  // A run reports several lines per item: the screen follows twice a second, not per line.
  if (m_bScreenUpdatePending) return;
  m_bScreenUpdatePending = true;
  SetTimer(kSavingScreenTimer, 500, nullptr);
}

void CMainFrame::UpdateSavingScreen() {
  LARGE_INTEGER start, end;
  QueryPerformanceCounter(&start);
  KillTimer(kSavingScreenTimer);
  m_bScreenUpdatePending = false;
  // New lines are added at the end; the whole text is set again only when the view holds
  // twice the tail it shows, so that each line costs about its own length.
  int shown = m_logView.GetWindowTextLength();
  if (shown == 0 || shown + m_screenAppend.size() > 2 * CSavingLog::kScreenLimit) {
    m_logView.SetWindowText(m_screenLog.c_str());
  } else if (!m_screenAppend.empty()) {
    m_logView.SetSel(shown, shown);
    m_logView.ReplaceSel(m_screenAppend.c_str());
  }
  m_screenAppend.clear();
  m_logView.PostMessage(WM_VSCROLL, SB_BOTTOM, 0);
  m_saveStatus.SetWindowText(m_pendingStatus.c_str());
  m_progress.SetPos(m_nPendingPercent);
  QueryPerformanceCounter(&end);
  m_screenTicks += end.QuadPart - start.QuadPart;
}

void CMainFrame::OnSelectFile() {
  std::wstring path = Text(m_batchFile);
  if (path.empty()) {
    wchar_t name[MAX_PATH] = {};
    OPENFILENAMEW open{};
    open.lStructSize = sizeof open;
    open.hwndOwner = GetSafeHwnd();
    open.lpstrFilter = L"Tarvos MBOX details(*.gwbat)\0*.gwbat\0";
    open.lpstrFile = name;
    open.nMaxFile = MAX_PATH;
    open.Flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST;
    if (!GetOpenFileNameW(&open)) return;  // cancelled: the list stays as it was
    path = name;
    m_batchFile.SetWindowText(path.c_str());
  }
  LoadBatchFile(path);
}

void CMainFrame::LoadBatchFile(const std::wstring& path) {
  if (m_nListingRecord) EndBatchListing(L"");
  m_batchRecords.clear();
  m_batchFolders.clear();
  m_batchOpened.clear();
  m_batchList.Clear();
  std::string bytes;
  if (!ReadWholeFile(path, bytes)) {
    AfxMessageBox(kBatchCannotOpen);
    return;
  }
  CBatchFileResult result = ReadBatchRecords(bytes);
  m_batchRecords = std::move(result.records);
  m_batchFolders.assign(m_batchRecords.size(), {});
  m_batchOpened.assign(m_batchRecords.size(), false);
  // Rows are keyed by the record's number, never by matching its text.
  for (size_t i = 0; i < m_batchRecords.size(); ++i)
    m_batchList.AddBatchRecordRow(static_cast<int>(i) + 1, m_batchRecords[i], L"Double-click to list the folders",
                                  CReportGrid::kMailboxImage);
  m_batchList.FinishLoading();
  if (!result.message.empty()) AfxMessageBox(result.message.c_str());
}

BOOL CMainFrame::OnCopyData(CWnd* sender, COPYDATASTRUCT* copy) {
  LARGE_INTEGER start, end;
  QueryPerformanceCounter(&start);
  BOOL answer = static_cast<BOOL>(m_driver->OnCopyData(sender ? sender->GetSafeHwnd() : nullptr, copy));
  QueryPerformanceCounter(&end);
  m_replyTicks += end.QuadPart - start.QuadPart;
  return answer;
}

namespace {
double TicksToSeconds(long long ticks) {
  LARGE_INTEGER frequency;
  QueryPerformanceFrequency(&frequency);
  return static_cast<double>(ticks) / static_cast<double>(frequency.QuadPart);
}
}  // namespace

double CMainFrame::ReplySeconds() const { return TicksToSeconds(m_replyTicks); }

double CMainFrame::ScreenSeconds() const { return TicksToSeconds(m_screenTicks); }

LRESULT CMainFrame::OnMigrateNextFolder(WPARAM, LPARAM) {
  m_driver->OnMigrateNextFolder();
  return 0;
}

LRESULT CMainFrame::OnEngineWindowGone(WPARAM, LPARAM) {
  m_waitPopup.Hide();
  m_driver->OnEngineWindowGone();
  return 0;
}

LRESULT CMainFrame::OnProgressStop(WPARAM, LPARAM) {
  // The folders of a single mailbox were being listed: the engine is ended and the operator
  // is back at the connection step.
  m_waitPopup.Hide();
  if (m_nStep == 2 && !m_bFoldersListed) {
    m_driver->DisarmEngineWatch();
    m_driver->m_engine.TerminateEngine();
    m_folderStatus.SetWindowText(L"Stopped");
    ShowStep(1);
  }
  return 0;
}

LRESULT CMainFrame::OnSavingLogLine(WPARAM wParam, LPARAM) {
  if (wParam) AppendLogLine(reinterpret_cast<const wchar_t*>(wParam));
  return 0;
}

LRESULT CMainFrame::OnBatchLinkDone(WPARAM, LPARAM) {
  if (!m_nListingRecord) m_batchLink.ShutdownEngine();
  return 0;
}

LRESULT CMainFrame::OnSavingStop(WPARAM, LPARAM) {
  m_driver->m_bStopRun = true;
  m_pendingStatus = L"Stopped";
  UpdateSavingScreen();
  return 0;
}

void CMainFrame::OnStop() {
  m_driver->m_bStopRun = true;
  AppendLogLine(L"Migration stopped by the user");
}

void CMainFrame::OnTimer(UINT_PTR id) {
  if (id == kEngineWatchTimer) {
    m_driver->OnTimer(id);
    return;
  }
  if (id == kItemCountTimer) {
    ShowItemCount();
    return;
  }
  if (id == kSavingScreenTimer) {
    UpdateSavingScreen();
    return;
  }
  if (id == kBatchWatchTimer) {
    if (m_nListingRecord && m_waitPopup.m_bStopRequested) {
      m_batchOpened[m_nListingRecord - 1] = false;
      m_batchFolders[m_nListingRecord - 1].clear();
      EndBatchListing(L"Stopped");
    } else if (m_nListingRecord && !m_batchLink.EngineRunning()) {
      m_batchOpened[m_nListingRecord - 1] = false;
      EndBatchListing(L"Cannot communicate with the service.");
    }
    return;
  }
  CTKPFrameWnd::OnTimer(id);
}

void CMainFrame::OnExit() { PostMessage(WM_CLOSE); }

void CMainFrame::OnClose() {
  // Closing is always possible: a run in progress is stopped and its engine shut down.
  m_driver->m_bStopRun = true;
  m_driver->DisarmEngineWatch();
  m_driver->m_engine.ShutdownEngine();
  m_batchLink.ShutdownEngine();
  CTKPFrameWnd::OnClose();
}

void CMainFrame::OnDestroy() {
  SaveSettings();
  SaveFrameBarsState(this);
  m_driver->DisarmEngineWatch();
  m_driver->m_engine.ShutdownEngine();
  CTKPFrameWnd::OnDestroy();
}

void CMainFrame::LoadSettings() {
  CWinApp* app = AfxGetApp();
  if (!app) return;
  m_destination.SetWindowText(app->GetProfileString(kSettings, L"Destination", L""));
  m_userId.SetWindowText(app->GetProfileString(kSettings, L"UserId", L""));
  m_address.SetWindowText(app->GetProfileString(kSettings, L"Address", L""));
  m_port.SetWindowText(app->GetProfileString(kSettings, L"Port", L""));
  LoadOptions();
}

void CMainFrame::LoadOptions() {
  CWinApp* app = AfxGetApp();
  if (!app) return;
  // One default for renaming, at creation and after Advance Options alike.
  m_settings.Load(*app);
  CMigrationDriver& d = *m_driver;
  m_settings.ApplyTo(d.m_mapping);
  d.m_bSentItems = m_settings.options.sentItems;
  d.m_bRetryLogin = m_settings.options.retryLogin;
  d.m_nRetryCount = m_settings.options.retryCount;
  d.m_nRetrySeconds = m_settings.options.retrySeconds;
}

void CMainFrame::OnAdvanceOptions() {
  CDlgAdvanceSettings dialog(this, m_settings);
  dialog.DoModal();
  // OK or Cancel, what the registry holds now is what the next run uses.
  LoadOptions();
}

void CMainFrame::OnUpdateAdvanceOptions(CCmdUI* cmdUI) { cmdUI->Enable(m_nStep < 2); }

void CMainFrame::OnFileExport() {
  // On the folder step Export asks for the item types, the dates and the destination first.
  if (m_nStep != 2) {
    OnNext();
    return;
  }
  if (!m_bFoldersListed) return;
  std::vector<std::wstring> checked;
  CollectCheckedFolders(m_tree.GetRootItem(), checked);
  if (checked.empty()) {
    AfxMessageBox(L"Please select atleast one folder to migrate.");
    return;
  }
  CFilterSettings filter;
  CExportOptionsDlg options(this);
  options.m_pSettings = &filter;
  if (options.DoModal() != RESULT_EXPORT) return;  // nothing is saved
  m_destination.SetWindowText(options.m_strDestination.c_str());
  NextFromFolders(&filter);
}

void CMainFrame::OnHelpContents() { OpenHelp(std::wstring()); }

void CMainFrame::OnAppAbout() {
  CAboutDlg about(this);
  about.DoModal();
}

void CMainFrame::SaveSettings() {
  CWinApp* app = AfxGetApp();
  if (!app || !m_destination.GetSafeHwnd()) return;
  app->WriteProfileString(kSettings, L"Destination", Text(m_destination).c_str());
  app->WriteProfileString(kSettings, L"UserId", Text(m_userId).c_str());
  app->WriteProfileString(kSettings, L"Address", Text(m_address).c_str());
  app->WriteProfileString(kSettings, L"Port", Text(m_port).c_str());
}
