/*
 * Builds the main window and routes its commands. Creation makes the splitter's two panes, then
 * the logo, status bar and command bars. Commands on records and batch files go as messages to the
 * list view in the right pane, which does the work and answers with a number, while ShowRecord
 * tells the left pane which row to display. The modified flag and file path are shared with the
 * list view: both sides write them, and New and Close read the flag to decide whether to ask about
 * saving. Import alone runs its own dialog here, directly on the list control.
 */
#include "MainFrame.h"

#include <shellapi.h>

#include "BatchIds.h"
#include "BatchPrompts.h"
#include "DetailsPane.h"
#include "ExcelImportDialog.h"
#include "LogoDialog.h"
#include "RecordListView.h"
#include "cmdbars/bars/CommandBars.h"
#include "cmdbars/bars/CommandBarsOptions.h"
#include "cmdbars/bars/CustomizeSheet.h"
#include "cmdbars/bars/res/TkBarsRes.h"
#include "cmdbars/bars/MenuBar.h"
#include "cmdbars/bars/PaintManager.h"
#include "cmdbars/bars/ToolBar.h"
#include "cmdbars/common/ImageManager.h"

IMPLEMENT_DYNCREATE(CMainFrame, CTKPFrameWnd)

BEGIN_MESSAGE_MAP(CMainFrame, CTKPFrameWnd)
  ON_WM_CREATE()
  ON_WM_SIZE()
  ON_WM_CLOSE()
  ON_COMMAND(ID_NEW_FILE, OnNewFile)
  ON_COMMAND(ID_ADD_RECORD, OnAddRecord)
  ON_COMMAND(ID_ADD_RECORD_ALT, OnAddRecord)
  ON_COMMAND(ID_OPEN_FILE, OnOpenFile)
  ON_COMMAND(ID_SAVE_FILE, OnSaveFile)
  ON_COMMAND(ID_SAVE_FILE_AS, OnSaveFileAs)
  ON_COMMAND(ID_IMPORT_EXCEL, OnImportExcel)
  ON_COMMAND(ID_CUSTOMIZE, OnCustomize)
  ON_COMMAND(ID_HELP_FILE, OnHelpFile)
  ON_COMMAND(ID_HOME_PAGE, OnHomePage)
  ON_MESSAGE(WM_HELP, OnHelpMessage)
END_MESSAGE_MAP()

CString g_strStartFolder;

namespace {
// The count passed to SetIndicators in OnCreate must match this array.
const UINT kIndicators[] = {ID_SEPARATOR, ID_INDICATOR_CAPS, ID_INDICATOR_NUM, ID_INDICATOR_SCRL};
const wchar_t kHomePage[] = L"https://www.example.com/gwbatch";
const wchar_t kCommandBarsSection[] = L"CommandBars";

// Pairs an icon resource with the command that shows it. A new toolbar command needs an entry here
// to get its picture from an icon resource.
struct IconCommand {
  UINT icon;
  UINT command;
} const kToolbarIcons[] = {{139, ID_NEW_FILE},    {140, ID_OPEN_FILE},  {136, ID_SAVE_FILE}, {142, ID_SAVE_FILE_AS},
                           {137, ID_ADD_RECORD},  {138, ID_REMOVE_RECORD}, {141, ID_HELP_FILE}, {154, ID_IMPORT_EXCEL}};

// The result keeps its trailing separator, so a file name can be appended directly:
// "C:\Tools\gwbatch.exe" gives "C:\Tools\". If the module name cannot be read, the result is
// empty.
CString ProgramFolder() {
  wchar_t path[MAX_PATH] = {};
  DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring folder(path, length);
  size_t slash = folder.find_last_of(L"\\/");
  folder = slash == std::wstring::npos ? std::wstring() : folder.substr(0, slash + 1);
  return folder.c_str();
}
}  // namespace

// ---- splitter and theme ------------------------------------------------------------------------

CBatchCreatorSplitter::CBatchCreatorSplitter() {
  m_cxSplitter = m_cySplitter = 4;
  m_cxSplitterGap = m_cySplitterGap = 4;
  m_cxBorderShare = m_cyBorderShare = 0;
  m_cxBorder = m_cyBorder = 2;
  m_bFullDrag = FALSE;
  m_bFlatSplit = TRUE;
  m_dwxStyle = TKSPLIT_NOFULLDRAG | TKSPLIT_FLATBORDER;
}

void CBatchCreatorBarTheme::FillDockBar(CDC* dc, CTKPDockBar* dockBar) {
  CRect rect;
  reinterpret_cast<CWnd*>(dockBar)->GetClientRect(&rect);
  dc->FillSolidRect(&rect, RGB(236, 233, 216));
}

// ---- frame -------------------------------------------------------------------------------------

CMainFrame::CMainFrame() = default;
// The frame owns the logo dialog object. The pointer is still null if creation stopped before the
// logo was made, and deleting null does nothing.
CMainFrame::~CMainFrame() { delete m_pLogoDialog; }

BOOL CMainFrame::PreCreateWindow(CREATESTRUCT& cs) {
  if (!CTKPFrameWnd::PreCreateWindow(cs)) return FALSE;
  // Replaces the style bits as a whole, so anything the base class put there is dropped, and the
  // window starts maximized.
  cs.style = WS_OVERLAPPEDWINDOW | WS_MAXIMIZE;
  return TRUE;
}

int CMainFrame::OnCreate(LPCREATESTRUCT create) {
  // The base call creates the client area, so OnCreateClient has run, and the list has registered
  // itself, before anything below exists. Returning -1 from here on makes the window's creation
  // fail.
  if (CTKPFrameWnd::OnCreate(create) == -1) return -1;
  m_pLogoDialog = new CLogoDialog;
  // A logo that cannot be created is not fatal. The object remains without a window, which is why
  // OnSize tests the handle as well as the pointer.
  if (m_pLogoDialog->Create(IDD_LOGO, this)) m_pLogoDialog->ShowWindow(SW_SHOW);

  if (!m_wndStatusBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, AFX_IDW_STATUS_BAR)) return -1;
  m_wndStatusBar.SetIndicators(kIndicators, 4);

  if (!CTKPBarPaintManager::GetCurrent()) CTKPBarPaintManager::SetTheme(0);
  m_pCommandBars = static_cast<CTKPCommandBars*>(RUNTIME_CLASS(CTKPCommandBars)->CreateObject());
  if (!m_pCommandBars) return -1;
  m_pCommandBars->SetSite(this);
  m_pCommandBars->CreateDockBars();
  if (!m_pCommandBars->SetMenu(L"Menu Bar", IDR_BATCH_MAIN)) return -1;
  CTKPBarPaintManager::SetTheme(3);
  m_pCommandBars->m_bCustomizeAvail = FALSE;
  CTKPToolBar* toolBar = m_pCommandBars->Add(L"Standard", TKPBAR_TOP);
  if (!toolBar || !toolBar->LoadToolBar(IDR_BATCH_MAIN, FALSE)) return -1;
  CTKPImageManager* images = m_pCommandBars->GetImageManager();
  for (const IconCommand& ic : kToolbarIcons) images->SetIconsFromIconResource(ic.icon, ic.command);
  toolBar->ShowTextBelowIcons(TRUE);
  CTKPBarPaintManager::SetCustomTheme(new CBatchCreatorBarTheme);
  m_pCommandBars->GetCommandBarsOptions()->bAlwaysShowFullMenus = FALSE;
  // Options and keys that closing saved come back; the bars' layout is saved but never loaded,
  // so every start shows the bars as made above.
  m_pCommandBars->LoadOptions(kCommandBarsSection);
  m_pCommandBars->LoadAccelerators(kCommandBarsSection);

  // Help lies beside the program, wherever it was started from.
  g_strStartFolder = ProgramFolder();
  return 0;
}

BOOL CMainFrame::OnCreateClient(LPCREATESTRUCT, CCreateContext* context) {
  // The pane positions are fixed here: details in column 0, list in column 1. GetDetailsPane and
  // GetListView fetch them by these numbers, so a change of order must be made in all three
  // places.
  if (!m_wndSplitter.CreateStatic(this, 1, 2, WS_CHILD | WS_VISIBLE, AFX_IDW_PANE_FIRST)) return FALSE;
  if (!m_wndSplitter.CreateView(0, 0, RUNTIME_CLASS(CMorvaFileReport), CSize(300, 0), context)) return FALSE;
  if (!m_wndSplitter.CreateView(0, 1, RUNTIME_CLASS(CMorvaExchangeProfileExplorerView), CSize(100, 0), context))
    return FALSE;
  // The list view made itself known before the details pane existed: hand it over now.
  if (m_pRecordList) SetRecordList(m_pRecordList);
  m_wndSplitter.RecalcLayout();
  return TRUE;
}

void CMainFrame::OnSize(UINT type, int cx, int cy) {
  CTKPFrameWnd::OnSize(type, cx, cy);
  // Size messages also arrive during creation, before the logo exists.
  if (m_pLogoDialog && m_pLogoDialog->GetSafeHwnd()) {
    CRect client;
    GetClientRect(&client);
    // Pins the logo to the right edge: in a client area 1000 pixels wide it runs from 885 to 980,
    // which leaves a margin of 20.
    m_pLogoDialog->MoveWindow(client.Width() - 115, 25, 95, 51);
  }
}

// Null until the splitter window exists, so callers must test the result.
CWnd* CMainFrame::GetListView() const { return m_wndSplitter.GetSafeHwnd() ? m_wndSplitter.GetPane(0, 1) : nullptr; }
CWnd* CMainFrame::GetDetailsPane() const {
  return m_wndSplitter.GetSafeHwnd() ? m_wndSplitter.GetPane(0, 0) : nullptr;
}

// Returns the list view's answer, or 0 when there is no view. For UWM_SAVE_MODIFIED a 0 means "not
// saved", so a missing view blocks New and Close after a Yes rather than dropping records.
LRESULT CMainFrame::SendToList(UINT message) const {
  CWnd* view = GetListView();
  return view ? view->SendMessage(message, 0, 0) : 0;
}

// Remembers the list even when the details pane cannot be found, so the call can be repeated later
// with the stored pointer.
void CMainFrame::SetRecordList(CRecordListCtrl* list) {
  m_pRecordList = list;
  if (auto* pane = dynamic_cast<CMorvaFileReport*>(GetDetailsPane())) pane->SetRecordList(list);
}

// Any negative row means "no record": the second message parameter is then 0 instead of 1. Callers
// pass -1 after the list was replaced or its rows have moved.
void CMainFrame::ShowRecord(int row) {
  if (CWnd* pane = GetDetailsPane()) pane->SendMessage(UWM_SHOW_RECORD, row, row >= 0 ? 1 : 0);
}

void CMainFrame::LoadCommandLineFile(const std::wstring& commandLine) {
  std::wstring path;
  // Every quote goes, not just an outer pair, since a Windows file name cannot contain one. Spaces
  // stay, so a quoted path with spaces arrives whole.
  for (wchar_t c : commandLine)
    if (c != L'"') path += c;
  if (auto* view = dynamic_cast<CMorvaExchangeProfileExplorerView*>(GetListView())) view->ReadBatchFile(path);
  ShowRecord(-1);
}

BOOL CMainFrame::PreTranslateMessage(MSG* msg) {
  // Bit 29 of a key message's lParam is set while Alt is down. For other messages the bit means
  // something else, so it is used only together with the message test below.
  bool alt = (msg->lParam & (1 << 29)) != 0;
  if ((msg->message == WM_KEYDOWN || msg->message == WM_SYSKEYDOWN || msg->message == WM_SYSKEYUP) && alt &&
      m_pCommandBars && m_pCommandBars->GetMenuBar()) {
    // Letter keys have their capital letter as virtual key code. The item numbers are positions in
    // the menu bar, so they must follow the order of the menu resource.
    static const struct {
      WPARAM key;
      int item;
    } menus[] = {{'F', 0}, {'E', 1}, {'V', 2}, {'H', 3}};
    for (const auto& m : menus)
      if (msg->wParam == m.key) m_pCommandBars->GetMenuBar()->SetSelected(m.item);
  }
  // Ctrl+S and Ctrl+A belong to this window only: a modal dialog's own keys stay its own.
  if (msg->message == WM_KEYDOWN && (GetKeyState(VK_CONTROL) & 0x8000) && ::GetActiveWindow() == m_hWnd) {
    // The handler runs here and the message still goes on to the base class.
    if (msg->wParam == 'S') OnSaveFile();
    if (msg->wParam == 'A') OnAddRecord();
  }
  return CFrameWnd::PreTranslateMessage(msg);
}

void CMainFrame::OnNewFile() {
  // A save that did not happen (dialog cancelled, write failed) keeps the list: clearing it
  // would lose the records the operator just asked to keep.
  if (m_bModified == 1) {
    // Only an explicit No lets the list go unsaved.
    int answer = BatchPrompts().Ask(this, L"Do you want to Save Previous record?", MB_YESNO);
    // Leaves before anything is cleared if the question went unanswered, or if Yes was chosen and
    // the list view reports that the work was not saved.
    if (!IsAnswered(answer) || (answer == IDYES && SendToList(UWM_SAVE_MODIFIED) == 0)) return;
  }
  SendToList(UWM_CLEAR_RECORDS);
  ShowRecord(-1);
  // A new list is not the old file: a later Save asks for a name.
  m_bModified = 0;
  m_strFilePath.Empty();
}

void CMainFrame::OnAddRecord() { SendToList(UWM_ADD_RECORD); }

// The list view asks about unsaved work itself. The pane is emptied afterwards even if the
// operator cancelled and the list is unchanged.
void CMainFrame::OnOpenFile() {
  SendToList(UWM_OPEN_FILE);
  ShowRecord(-1);
}

void CMainFrame::OnSaveFile() { SendToList(UWM_SAVE_FILE); }
void CMainFrame::OnSaveFileAs() { SendToList(UWM_SAVE_FILE_AS); }

void CMainFrame::OnClose() {
  if (m_pCommandBars) {
    // Options, layout and keys are stored before the exit question, so they are kept even when the
    // operator then decides to stay.
    m_pCommandBars->SaveOptions(kCommandBarsSection);
    m_pCommandBars->SaveBarState(kCommandBarsSection, TRUE);
    m_pCommandBars->SaveAccelerators(kCommandBarsSection);
  }
  if (BatchPrompts().Ask(this, L"Are you sure you want to exit?", MB_YESNO) != IDYES) return;
  // The save was cancelled or failed: stay, so that the work is not lost. An empty list the
  // operator chose not to save loses nothing.
  if (m_bModified == 1) {
    int answer = BatchPrompts().Ask(this, L"Save Previous record?", MB_YESNO);
    if (!IsAnswered(answer) || (answer == IDYES && SendToList(UWM_SAVE_MODIFIED) == 0)) return;
  }
  // Reached only once both questions are settled; the base class then destroys the window.
  CTKPFrameWnd::OnClose();
}

void CMainFrame::OnImportExcel() {
  std::wstring path;
  // The workbook is chosen first, and cancelling the file dialog means the import dialog never
  // opens.
  if (!BatchPrompts().ChooseFile(this, false, L".xls", L"HalborMigrationFile", kExcelFileFilter, path)) return;
  CExcelImportDialog dialog;
  dialog.SetWorkbookPath(path);
  dialog.SetTargetList(m_pRecordList);
  // OK with no transferred rows leaves the flag alone, so Close does not ask to save an unchanged
  // list.
  if (dialog.DoModal() == IDOK && dialog.GetTransferredRows() > 0) {
    // Imported rows are unsaved work, and the pane may show a row that moved.
    m_bModified = 1;
    ShowRecord(-1);
  }
}

void CMainFrame::OnCustomize() {
  if (m_pCommandBars) RunCustomizeSheet();
}

// The command bars' customization sheet: toolbars, commands, keyboard and options pages, the
// commands and keys filed under the main menu's categories.
void CMainFrame::RunCustomizeSheet() {
  // The pages are locals declared after the sheet, so they are destroyed before it, and the modal
  // loop has ended by then. The commands page belongs to the sheet and is only fetched and filled,
  // not added.
  CTKPCustomizeSheet sheet(m_pCommandBars, 0);
  CTKPCustomizeKeyboardPage keyboard(&sheet);
  sheet.AddPage(&keyboard);
  keyboard.AddCategories(IDR_BATCH_MAIN);
  CTKPCustomizeOptionsPage options(&sheet);
  sheet.AddPage(&options);
  CTKPCustomizeCommandsPage* commands = sheet.GetCommandsPage();
  commands->AddCategories(IDR_BATCH_MAIN);
  commands->InsertAllCommandsCategory(IDS_TKP_ALL_COMMANDS);
  commands->InsertBuiltInMenus(IDR_BATCH_MAIN, IDS_TKP_BUILTIN_MENUS);
  commands->InsertNewMenuCategory(IDS_TKP_NEW_MENU);
  sheet.DoModal();
}

void CMainFrame::OnHelpFile() {
  CString path = g_strStartFolder + L"gwbatch.chm";
  DWORD attributes = GetFileAttributesW(path);
  // A folder that happens to bear the help file's name counts as missing too.
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
    BatchPrompts().Ask(this, L"gwbatch help file not exist, please reinstall software ", MB_OK);
    return;
  }
  BatchPrompts().OpenHelp(this, static_cast<const wchar_t*>(path));
}

void CMainFrame::OnHomePage() { ShellExecuteW(m_hWnd, L"Open", kHomePage, nullptr, nullptr, SW_SHOW); }

// The topic and command are ignored: each help request opens the same file from its start.
void CMainFrame::WinHelp(DWORD_PTR, UINT) { OnHelpFile(); }

LRESULT CMainFrame::OnHelpMessage(WPARAM, LPARAM) {
  OnHelpFile();
  return 0;
}
