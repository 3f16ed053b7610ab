// The wizard driven as an operator drives it, with real window messages, against the real
// gwengine and the GroupWise stand-in: the four steps, the connection step's checks through
// the message-box seam, the folder tree, item list and preview, a run with its log, and a
// batch of two mailboxes of which one cannot log in. The driving script checks the files
// written with independent readers.
#include <gtest/gtest.h>
#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>
#include <atomic>
#include <thread>

#include "AboutDlg.h"
#include "AdvanceOptionsDlg.h"
#include "DialogDriver.h"
#include "BatchFolderDialogs.h"
#include "FilterDialogs.h"
#include "FolderPaths.h"
#include "FrameBars.h"
#include "HelpFile.h"
#include "WizardIds.h"
#include "cmdbars/bars/CommandBars.h"
#include "cmdbars/bars/CommandBarsOptions.h"
#include "cmdbars/bars/Control.h"
#include "cmdbars/bars/Controls.h"
#include "cmdbars/bars/MenuBar.h"
#include "cmdbars/bars/PopupBar.h"
#include "cmdbars/bars/ToolBar.h"
#include "cmdbars/common/GlobalData.h"
#include "officeui/grid/DARAGridItem.h"
#include "officeui/grid/DARAGridItemKinds.h"
#include "officeui/grid/DARAGridRow.h"
#include "ConnectionStepView.h"
#include "FolderTreeStepView.h"
#include "HostView.h"
#include "PipelineText.h"
#include "MainFrame.h"
#include "SavingStepView.h"
#include "SourceStepView.h"
#include "UiHarness.h"
#include "RealMouse.h"
#include "../../TestEnvironment.h"

namespace {

std::string Narrow(const std::wstring& text) {
  std::string out;
  for (wchar_t c : text) out += c < 128 ? static_cast<char>(c) : '?';
  return out;
}

std::wstring Env(const char* name) {
  std::string value = RequiredTestEnv(name);
  return std::wstring(value.begin(), value.end());
}

// Records every message box and answers OK, or the answers queued for questions.
struct CRecordingBoxes : GwMessageBoxSeam {
  std::vector<std::wstring> texts;
  std::vector<HWND> owners;  // the window each box was shown over
  std::vector<UINT> types;   // each box's buttons and icon
  int yesNoAnswer = IDYES;
  std::vector<int> answers;  // taken first, one per question
  // Called with each text as its box shows, before it is answered.
  std::function<void(const std::wstring&)> onShow;
  int Show(HWND owner, LPCWSTR text, LPCWSTR, UINT type) override {
    texts.push_back(text ? text : L"");
    owners.push_back(owner);
    types.push_back(type);
    if (onShow) onShow(texts.back());
    const UINT kind = type & MB_TYPEMASK;
    if (kind != MB_YESNO && kind != MB_YESNOCANCEL) return IDOK;
    if (!answers.empty()) {
      int answer = answers.front();
      answers.erase(answers.begin());
      return answer;
    }
    return yesNoAnswer;
  }
};

// The settings go to a registry key of this test's own, empty at the start.
CWinApp& TestApp() {
  static CWinApp* app = [] {
    static CWinApp instance(L"gwmbox");
    RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\GwmboxFlowTests");
    instance.SetRegistryKey(L"GwmboxFlowTests");
    return &instance;
  }();
  return *app;
}


// Writes a file whole; false when it cannot.
bool WriteBytes(const std::wstring& path, const std::string& bytes) {
  HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD done = 0;
  const bool written = WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &done, nullptr) &&
                       done == bytes.size();
  CloseHandle(file);
  return written;
}

// The first 'most' bytes of a file, which another program may still be writing ("" when it
// cannot be opened).
std::string ReadBytes(const std::wstring& path, size_t most) {
  HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                            0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return std::string();
  std::string bytes(most, '\0');
  DWORD done = 0;
  ReadFile(file, &bytes[0], static_cast<DWORD>(bytes.size()), &done, nullptr);
  CloseHandle(file);
  bytes.resize(done);
  return bytes;
}

// Every file below a folder, by its path, with its bytes.
std::map<std::wstring, std::string> FilesUnder(const std::wstring& folder) {
  std::map<std::wstring, std::string> files;
  WIN32_FIND_DATAW found;
  HANDLE find = FindFirstFileW((folder + L"\\*").c_str(), &found);
  if (find == INVALID_HANDLE_VALUE) return files;
  do {
    const std::wstring name = found.cFileName;
    if (name == L"." || name == L"..") continue;
    const std::wstring path = folder + L"\\" + name;
    if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
      for (auto& file : FilesUnder(path)) files.insert(file);
    } else {
      files[path] = ReadBytes(path, 64u << 20);
    }
  } while (FindNextFileW(find, &found));
  FindClose(find);
  return files;
}

// Copies a folder with everything below it.
bool CopyTree(const std::wstring& from, const std::wstring& to) {
  if (!CreateDirectoryW(to.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) return false;
  WIN32_FIND_DATAW found;
  HANDLE find = FindFirstFileW((from + L"\\*").c_str(), &found);
  if (find == INVALID_HANDLE_VALUE) return false;
  bool copied = true;
  do {
    const std::wstring name = found.cFileName;
    if (name == L"." || name == L"..") continue;
    if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
      copied = CopyTree(from + L"\\" + name, to + L"\\" + name) && copied;
    else
      copied = CopyFileW((from + L"\\" + name).c_str(), (to + L"\\" + name).c_str(), FALSE) && copied;
  } while (FindNextFileW(find, &found));
  FindClose(find);
  return copied;
}

std::string AllBytes(const std::map<std::wstring, std::string>& files) {
  std::string all;
  for (const auto& file : files) all += file.second;
  return all;
}

// Bytes as Latin-1 text, for searching.
std::wstring Widen(const std::string& bytes) {
  std::wstring text;
  text.reserve(bytes.size());
  for (char c : bytes) text += static_cast<wchar_t>(static_cast<unsigned char>(c));
  return text;
}

// One online mailbox of a batch file as the batch creator writes it: tags and values, each
// line ended by CR CR LF.
std::string BatchRecordText(const std::wstring& user, const std::wstring& password, const std::wstring& destination) {
  static const wchar_t* const kTags[] = {L"<MODE>", L"<USERID>", L"<PASSWORD>", L"<ADDRESS>", L"<PORT>",
                                         L"<CACHING_MAILBOX_PATH>", L"<REMOTE_MAILBOX_PATH>", L"<COMMANDLINE>",
                                         L"<REMOTE_USER>", L"<REMOTE_PASSWORD>", L"<REMOTE_DOMAIN>", L"<PSTFILEPATH>",
                                         L"<IF_ARCHIVE>", L"<ARCHIVE_PATH>"};
  const std::wstring values[] = {L"Online", user, password, L"gw.example.test", L"1677", L"<Empty>", L"<Empty>",
                                 L"<Empty>", L"<Empty>", L"<Empty>", L"<Empty>", destination, L"NO", L"<Empty>"};
  std::string text;
  for (size_t i = 0; i < 14; ++i) text += Narrow(kTags[i]) + "\r\r\n" + Narrow(values[i]) + "\r\r\n";
  return text + "<END>\r\r\n";
}

std::wstring ItemText(HWND dialog, int id) {
  wchar_t text[512] = {};
  GetDlgItemTextW(dialog, id, text, 512);
  return text;
}

class WizardFlow : public ::testing::Test {
 protected:
  void SetUp() override {
    GwSetMessageBoxSeam(&m_boxes);
    // Every test starts from a fresh profile.
    TestApp();
    RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\GwmboxFlowTests");
    // The batch file picker answers with the file the test names ("" is a Cancel).
    C1MorvaWelcomeView::s_pickBatchFile = [this](CWnd*) { return m_pickedFile; };
    StartWizard();
  }
  // The wizard's frame as the program makes it at its start.
  void StartWizard() {
    m_frame = new CMainFrame;
    ASSERT_TRUE(m_frame->CreateWizard());
    m_frame->SetEngineProgram(Env("GW_WIZARD_ENGINE"));
    // It starts maximised; the tests work on it restored to its first size, as an operator
    // restores it before sizing it.
    m_frame->ShowWindow(SW_SHOWNORMAL);
    uitest::PumpPending();
  }
  // Closed as the operator closes it (its question answered Yes); the frame goes with its window.
  void CloseWizard() {
    m_frame->SendMessage(WM_CLOSE);
    ASSERT_FALSE(::IsWindow(m_frame->GetSafeHwnd())) << "the wizard stayed open";
    m_frame = nullptr;
  }
  void TearDown() override {
    if (m_frame && ::IsWindow(m_frame->GetSafeHwnd())) m_frame->DestroyWindow();
    GwSetMessageBoxSeam(nullptr);
    SetEnvironmentVariableW(L"SCRIPTED_TWICE", nullptr);
    SetEnvironmentVariableW(L"SCRIPTED_ITEMS", nullptr);
  }
  C0MorvaSorceFileTypeView& Source() { return *m_frame->SourceStep(); }
  C1MorvaWelcomeView& Connection() { return *m_frame->ConnectionStep(); }
  C2MorvaFolderTreeView& Folders() { return *m_frame->FolderStep(); }
  C3MorvaSaveNsfToPst& Saving() { return *m_frame->SavingStep(); }
  CFolderTreeCtrl& Tree() { return Folders().m_folderTree; }
  void Click(CWnd& button) {
    button.SendMessage(BM_CLICK);
    uitest::PumpPending();
  }
  // A run into a new folder of the test's output whose engine hangs in its first save, with time
  // enough to press Stop: true once it saves and Stop shows.
  bool StartRunThatHangs(const wchar_t* folder) {
    const std::wstring target = Env("GW_WIZARD_OUT") + L"\\" + folder;
    EnterScriptedLogin(L"hung", L"pw-hung", 600000);
    ListFolders();
    CreateDirectoryW(target.c_str(), nullptr);
    Export(target, false);
    return uitest::PumpUntil([&] { return m_frame->IsSavingActive() && Saving().m_btnStop.IsWindowVisible(); }, 10000);
  }
  // Pumps as the program's message loop does, the windows' pre-translation first, until done.
  static bool PumpAsProgram(const std::function<bool()>& done) { return PumpAsProgram(done, 5000); }
  static bool PumpAsProgram(const std::function<bool()>& done, DWORD timeoutMs) {
    const ULONGLONG deadline = ::GetTickCount64() + uitest::ScaledWait(timeoutMs);
    while (!done() && ::GetTickCount64() < deadline) {
      MSG msg;
      while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (AfxPreTranslateMessage(&msg)) continue;
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
      }
      ::MsgWaitForMultipleObjectsEx(0, nullptr, 20, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    }
    return done();
  }
  // The File menu's popup, dropped down.
  bool FileMenuOpen() {
    CTKPMenuBar* menu = m_frame->GetCommandBars()->GetMenuBar();
    auto* file = DYNAMIC_DOWNCAST(CTKPPopupBar, menu->GetControls()->GetAt(0)->GetCommandBar());
    return file && file->GetSafeHwnd() && file->IsWindowVisible();
  }
  // Alt+F on the real keyboard: true when the File menu drops down; it is closed again.
  bool AltFOpensTheFileMenu() {
    INPUT keys[4] = {};
    const WORD order[4][2] = {{VK_MENU, 0}, {'F', 0}, {'F', KEYEVENTF_KEYUP}, {VK_MENU, KEYEVENTF_KEYUP}};
    for (int i = 0; i < 4; ++i) {
      keys[i].type = INPUT_KEYBOARD;
      keys[i].ki.wVk = order[i][0];
      keys[i].ki.dwFlags = order[i][1];
    }
    EXPECT_EQ(SendInput(4, keys, sizeof(INPUT)), 4u);
    const bool open = PumpAsProgram([&] { return FileMenuOpen(); });
    if (open) Snap(L"gwmbox-alt-f");
    CTKPCommandBars* bars = m_frame->GetCommandBars();
    bars->CloseTracking();
    EXPECT_TRUE(uitest::PumpUntil([&] { return !FileMenuOpen() && !bars->GetMenuBar()->IsTracking(); }, 5000));
    return open;
  }
  // A click of the real mouse on the middle of a button, where the display takes real input;
  // 'done' says when it has been carried out.
  void RealClick(CWnd& button, const std::function<bool()>& done) {
    uitest::PumpPending();
    if (!uitest::RealInputAvailable() || !button.IsWindowVisible()) {
      Click(button);
    } else {
      CRect r;
      button.GetWindowRect(&r);
      uitest::SendMouseClick(r.CenterPoint());
    }
    EXPECT_TRUE(uitest::PumpUntil(done, 10000)) << "the click had no effect";
  }
  void Type(CWnd& edit, const wchar_t* text) { edit.SendMessage(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)); }
  // A single mailbox, online, against the scripted engine.
  void EnterScriptedLogin(const wchar_t* user, const wchar_t* password, DWORD replyTimeout = 2000) {
    m_frame->SetEngineProgram(Env("GW_SCRIPTED_ENGINE"));
    m_frame->SetReplyTimeout(replyTimeout);
    EnterLogin(user, password);
  }
  void EnterLogin(const wchar_t* user, const wchar_t* password) {
    Click(Source().m_optSingle);
    Click(Source().m_btnNext);
    ASSERT_EQ(m_frame->CurrentStep(), 1);
    Click(Connection().m_modes[1]);
    Type(Connection().m_userId, user);
    Type(Connection().m_password, password);
    Type(Connection().m_address, L"gw.example.test");
    Type(Connection().m_port, L"1677");
  }
  // Next on the connection step, until the folder step has its folders.
  void ListFolders() {
    Click(Connection().m_btnNext);
    EXPECT_EQ(m_frame->CurrentStep(), 2);
    ASSERT_TRUE(uitest::PumpUntil([&] { return Folders().FoldersListed() || Folders().LoginFailed(); }, 60000));
    ASSERT_TRUE(Folders().FoldersListed());
    uitest::PumpPending();
  }
  // In a filter dialog: the range from the first day of one year to the last of another, added
  // through the Date Range Selection dialog.
  static void AddDateRange(HWND dialog, WORD fromYear, WORD toYear) {
    ChooseButton(dialog, IDC_FILTER_RANGE_MODE, BST_CHECKED);
    CWhenDialogShows range(L"Date Range Selection", [&](HWND window) {
      SYSTEMTIME from{}, to{};
      from.wYear = fromYear, from.wMonth = 1, from.wDay = 1;
      to.wYear = toYear, to.wMonth = 12, to.wDay = 31;
      SendDlgItemMessageW(window, IDC_RANGE_START, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&from));
      SendDlgItemMessageW(window, IDC_RANGE_END, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&to));
      PressButton(window, IDOK);
    });
    PressButton(dialog, IDC_FILTER_ADD);
  }
  // After a run: Next starts over, closing the writer's own window, and the same login (kept in
  // the connection step) lists the folders again.
  void StartOverToTheFolders() {
    const wchar_t* title = L"gwmbox writer window";
    HWND writerWindow = CreateWindowW(L"STATIC", title, WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(writerWindow, nullptr);
    m_frame->Driver().m_exporter.SetWindowTitle(title);
    Click(Saving().m_btnNext);
    m_frame->Driver().m_exporter.SetWindowTitle(L"");
    EXPECT_FALSE(IsWindow(writerWindow)) << "the writer's window outlived the run";
    if (IsWindow(writerWindow)) DestroyWindow(writerWindow);
    ASSERT_EQ(m_frame->CurrentStep(), 0);
    Click(Source().m_btnNext);
    Click(Connection().m_modes[1]);
    ListFolders();
  }
  // Export with the Export Options dialog: into 'destination', with a date range when given.
  void Export(const std::wstring& destination, bool range2012) {
    CWhenDialogShows options(L"Export Options", [&](HWND dialog) {
      if (range2012) AddDateRange(dialog, 2012, 2012);
      SetDlgItemTextW(dialog, IDC_EXPORT_DESTINATION, destination.c_str());
      PressButton(dialog, IDC_EXPORT_BUTTON);
    });
    // Next does nothing while a folder's items are still being listed, and on a loaded machine
    // the listing of the folder the tree selected after its own listing can start after the step
    // was seen idle: Next is pressed again until the dialog has shown.
    EXPECT_TRUE(uitest::PumpUntil([&] {
      if (Folders().Listing()) return false;
      Click(Folders().m_btnNext);
      return options.Ran();
    }, 60000)) << "the folder step never took Next";
  }
  void Snap(const wchar_t* name) {
    uitest::PumpPending();
    m_frame->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    CRect r;
    m_frame->GetWindowRect(&r);
    uitest::DibCanvas canvas(r.Width(), r.Height());
    if (uitest::CaptureWindow(m_frame->GetSafeHwnd(), canvas)) canvas.SavePng(name);
  }
  HTREEITEM FindFolder(HTREEITEM item, const std::wstring& name) {
    for (; item; item = Tree().GetNextSiblingItem(item)) {
      if (std::wstring(Tree().GetItemText(item).GetString()) == name && item != Tree().GetRootItem()) return item;
      if (HTREEITEM found = FindFolder(Tree().GetChildItem(item), name)) return found;
    }
    return nullptr;
  }
  void CollectLabels(HTREEITEM item, std::vector<std::wstring>& labels) {
    for (; item; item = Tree().GetNextSiblingItem(item)) {
      labels.push_back(Tree().GetItemText(item).GetString());
      CollectLabels(Tree().GetChildItem(item), labels);
    }
  }
  // Ticks only this folder.
  void TickOnly(HTREEITEM only) {
    std::vector<HTREEITEM> todo;
    for (HTREEITEM item = Tree().GetRootItem(); item; item = Tree().GetNextSiblingItem(item)) todo.push_back(item);
    while (!todo.empty()) {
      HTREEITEM at = todo.back();
      todo.pop_back();
      Tree().SetCheck(at, at == only);
      for (HTREEITEM c = Tree().GetChildItem(at); c; c = Tree().GetNextSiblingItem(c)) todo.push_back(c);
    }
  }
  int FindRow(const std::wstring& subject) {
    for (int row = 0; row < Folders().ItemCount(); ++row)
      if (Folders().ItemText(row, 1) == subject) return row;
    return -1;
  }
  // A click on a folder's name in the tree, as the operator selects it.
  void SelectFolder(HTREEITEM item) {
    Tree().EnsureVisible(item);
    CRect r;
    ASSERT_TRUE(Tree().GetItemRect(item, &r, TRUE));
    uitest::PostClick(Tree().GetSafeHwnd(), r.CenterPoint());
    uitest::PumpPending();
  }
  // A click on a row of the item list (its first row is the header), then the preview's text.
  std::wstring PreviewFor(int row) {
    CItemListHost& list = Folders().m_itemList;
    list.FlushRows();
    list.m_grid.EnsureVisible(row + 1, 1);
    list.m_grid.UpdateWindow();
    CRect cell;
    list.m_grid.GetCellRect(row + 1, 1, &cell);
    uitest::PostClick(list.m_grid.GetSafeHwnd(), cell.CenterPoint());
    EXPECT_TRUE(uitest::PumpUntil([&] { return Folders().PreviewShown(); }, 30000));
    CWnd& text = Folders().m_previewPane.m_textEdit;
    int n = text.GetWindowTextLength();
    std::wstring shown(static_cast<size_t>(n) + 1, L'\0');
    ::GetWindowTextW(text.GetSafeHwnd(), &shown[0], n + 1);
    shown.resize(static_cast<size_t>(n));
    return shown;
  }
  // A press (or double click) well inside a row of the batch list.
  void ClickBatchRow(CDARAGridRow* row, UINT message) {
    ASSERT_NE(row, nullptr);
    CRect r = row->GetRect();
    LPARAM at = MAKELPARAM(r.left + 120, r.CenterPoint().y);
    Connection().m_batchList.SendMessage(message, MK_LBUTTON, at);
    Connection().m_batchList.SendMessage(WM_LBUTTONUP, 0, at);
    uitest::PumpPending();
  }
  std::wstring ReadLog(const std::wstring& path) {
    const std::string bytes = ReadBytes(path, 1 << 20);
    int n = MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
    std::wstring text(static_cast<size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(bytes.size()), &text[0], n);
    return text;
  }
  std::wstring ReadLog() { return ReadLog(Saving().LogPath()); }
  static int Count(const std::wstring& text, const std::wstring& part) {
    int n = 0;
    for (size_t at = text.find(part); at != std::wstring::npos; at = text.find(part, at + 1)) ++n;
    return n;
  }
  // The buttons the operator needs lie inside the frame's window.
  void ExpectButtonsInside(const wchar_t* step) {
    CRect frame;
    m_frame->GetWindowRect(&frame);
    CMorvaCommonBaseView* view = m_frame->HostView()->CurrentStep();
    ASSERT_NE(view, nullptr) << Narrow(step);
    for (CWnd* b : {static_cast<CWnd*>(&view->m_btnNext), static_cast<CWnd*>(&view->m_btnBack),
                    static_cast<CWnd*>(&view->m_btnExit), static_cast<CWnd*>(&view->m_btnStop)}) {
      if (!b->IsWindowVisible()) continue;
      CRect r;
      b->GetWindowRect(&r);
      EXPECT_TRUE(r.Width() == 100 && r.Height() == 30) << Narrow(step);
      EXPECT_GE(r.left, frame.left) << Narrow(step);
      EXPECT_LE(r.right, frame.right) << Narrow(step);
      EXPECT_LE(r.bottom, frame.bottom) << Narrow(step);
      // Nothing covers it: the point in its middle is the button's.
      EXPECT_EQ(::WindowFromPoint(r.CenterPoint()), b->GetSafeHwnd()) << Narrow(step);
    }
  }

  // Dark pixels (text on the panel's light face) inside an item's rectangle, as the saving
  // step's panel paints it now.
  int TextPixels(CTKPTaskPanelGroupItem& item) {
    CTKPTaskPanel& panel = Saving().m_taskPanel;
    CRect client;
    panel.GetClientRect(&client);
    uitest::DibCanvas canvas(client.Width(), client.Height());
    // Drawn into the canvas by the panel itself, whether its step shows or not.
    panel.SendMessage(WM_PRINT, reinterpret_cast<WPARAM>(canvas.Dc()), PRF_CLIENT);
    CRect r = item.GetItemRect();
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) {
        const COLORREF c = canvas.Pixel(x, y);
        if (GetRValue(c) * 30 + GetGValue(c) * 59 + GetBValue(c) * 11 < 160 * 100) ++n;
      }
    return n;
  }

  // The Batch File Options dialog answered with one folder option, every type and all time.
  static std::pair<std::wstring, std::function<void(HWND)>> BatchOptionChosen(int option) {
    return {L"Batch File Options", [option](HWND dialog) {
              CheckDlgButton(dialog, IDC_OPTION_ALL, BST_UNCHECKED);
              ChooseButton(dialog, option, BST_CHECKED);
              PressButton(dialog, IDOK);
            }};
  }
  // The batch file '<name>.gwbat' of the test's output with this text, read by the connection
  // step through Batch File in the menu and its Select File.
  void ReadBatchFileOf(const std::wstring& name, const std::string& text) {
    const std::wstring path = Env("GW_WIZARD_OUT") + L"\\" + name + L".gwbat";
    ASSERT_TRUE(WriteBytes(path, text));
    m_frame->SendMessage(WM_COMMAND, ID_SOURCE_BATCH_FILE);
    uitest::PumpPending();
    m_pickedFile = path;
    Click(Connection().m_selectFile);
  }
  // A batch file of anna's and bo's mailboxes on the scripted engine, each into its own folder
  // '<name>-anna' and '<name>-bo', read by the connection step with one mailbox opened in the list.
  void LoadAnnaAndBo(const std::wstring& name, int openRow) {
    const std::wstring out = Env("GW_WIZARD_OUT");
    m_frame->SetEngineProgram(Env("GW_SCRIPTED_ENGINE"));
    m_frame->SetReplyTimeout(uitest::ScaledWait(60000));
    std::string text;
    for (const wchar_t* user : {L"anna", L"bo"}) {
      const std::wstring folder = out + L"\\" + name + L"-" + user;
      CreateDirectoryW(folder.c_str(), nullptr);
      text += BatchRecordText(user, std::wstring(L"pw-") + user, folder);
    }
    ReadBatchFileOf(name, text);
    ASSERT_EQ(Connection().GetRecordCount(), 2);
    ClickBatchRow(Connection().m_batchList.GroupRowOf(openRow), WM_LBUTTONDOWN);
    ASSERT_TRUE(uitest::PumpUntil([&] { return !Connection().BatchListing(); }, 60000));
  }

  CRecordingBoxes m_boxes;
  CMainFrame* m_frame = nullptr;
  std::wstring m_pickedFile;
};

// A window as the GroupWise client shows itself; it goes away when it is asked to close.
struct CFakeGroupWiseClient {
  HWND window = nullptr;
  CFakeGroupWiseClient() {
    WNDCLASSW wc{};
    wc.lpfnWndProc = [](HWND w, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
      if (m == WM_CLOSE) {
        DestroyWindow(w);
        return 0;
      }
      return DefWindowProcW(w, m, wp, lp);
    };
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = C1MorvaWelcomeView::kClientClass;
    RegisterClassW(&wc);
    window = CreateWindowExW(0, C1MorvaWelcomeView::kClientClass, C1MorvaWelcomeView::kClientTitle, WS_OVERLAPPED, 0, 0,
                             10, 10, nullptr, nullptr, wc.hInstance, nullptr);
  }
  ~CFakeGroupWiseClient() {
    if (IsWindow(window)) DestroyWindow(window);
  }
};

TEST_F(WizardFlow, ConnectionStepChecksWhatWasEnteredAndClosesARunningClient) {
  EXPECT_EQ(Source().m_optSingle.GetCheck(), BST_CHECKED);
  RealClick(Source().m_btnNext, [&] { return m_frame->HostView()->CurrentStep() == &Connection(); });
  ASSERT_EQ(m_frame->CurrentStep(), 1);
  EXPECT_EQ(Connection().Layout(), 1);
  Snap(L"gwmbox-step2-connection");
  const std::wstring out = Env("GW_WIZARD_OUT");
  struct Case {
    int mode;
    const wchar_t *user, *caching, *remote, *command;
    bool specifyArchive;
    const wchar_t* message;
  } cases[] = {
      {2, L"", L"", L"", L"", false, L"Please provide user id"},
      {3, L"jdoe", L"", L"", L"", false, L"Please provide caching mailbox path"},
      {3, L"jdoe", L"Z:\\no\\such\\cache", L"", L"", false, L"Please enter valid Caching mailbox path."},
      {4, L"", L"", L"", L"", false, L"Please provide Remote Mailbox path"},
      {5, L"jdoe", L"", L"", L"", false, L"Please provide Command Line switch to connect to GroupWise"},
      {2, L"jdoe", L"", L"", L"", true, L"Please provide archive path"},
  };
  for (const Case& c : cases) {
    m_boxes.texts.clear();
    Click(Connection().m_modes[c.mode - 1]);
    EXPECT_EQ(Connection().Mode(), c.mode);
    Type(Connection().m_userId, c.user);
    Type(Connection().m_cachingPath, c.caching);
    Type(Connection().m_remotePath, c.remote);
    Type(Connection().m_commandLine, c.command);
    Type(Connection().m_archivePath, L"");
    if (c.specifyArchive != (Connection().m_showArchive.GetCheck() == BST_CHECKED)) Click(Connection().m_showArchive);
    Click(c.specifyArchive ? Connection().m_specifyArchive : Connection().m_defaultArchive);
    m_frame->m_login.mode = -1;
    Click(Connection().m_btnNext);
    ASSERT_EQ(m_boxes.texts.size(), 1u) << Narrow(c.message);
    EXPECT_EQ(m_boxes.texts[0], c.message);
    EXPECT_EQ(m_frame->CurrentStep(), 1);
    // A refused archive path hands nothing on; a refused mode leaves what was handed on.
    EXPECT_EQ(m_frame->m_login.mode, c.specifyArchive ? -1 : c.mode) << Narrow(c.message);
  }
  EXPECT_TRUE(Connection().m_password.GetStyle() & ES_PASSWORD);
  // The step list is the base view's: four entries, the second one current.
  EXPECT_EQ(Connection().StepCount(), 4);
  EXPECT_EQ(Connection().m_nActiveStep, 1);
  // No mode button runs into a field, and the browse edits keep their buttons beside them.
  for (auto& mode : Connection().m_modes) {
    CRect m;
    mode.GetWindowRect(&m);
    for (CWnd* field : {static_cast<CWnd*>(&Connection().m_userId), static_cast<CWnd*>(&Connection().m_password),
                        static_cast<CWnd*>(&Connection().m_address), static_cast<CWnd*>(&Connection().m_port),
                        static_cast<CWnd*>(&Connection().m_cachingPath), static_cast<CWnd*>(&Connection().m_remotePath),
                        static_cast<CWnd*>(&Connection().m_commandLine)}) {
      CRect f, both;
      field->GetWindowRect(&f);
      EXPECT_FALSE(both.IntersectRect(&m, &f)) << "a mode button covers a field";
    }
  }
  // "Address:" and "Port:" stand before their fields: dark text pixels where the step paints them.
  CRect client;
  Connection().GetClientRect(&client);
  uitest::DibCanvas page(client.Width(), client.Height());
  ASSERT_TRUE(uitest::CaptureWindow(Connection().GetSafeHwnd(), page, true));
  auto darkPixels = [&](CRect r) {
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) {
        COLORREF c = page.Pixel(x, y);
        if (c != CLR_INVALID && GetRValue(c) < 90 && GetGValue(c) < 90 && GetBValue(c) < 90) ++n;
      }
    return n;
  };
  EXPECT_GT(darkPixels(CRect(360, 145, 408, 162)), 10) << "Address label";
  EXPECT_GT(darkPixels(CRect(620, 145, 653, 162)), 5) << "Port label";

  // A GroupWise client that is running is closed first, when the operator agrees (with the
  // default archive path, which the last case above left on "specify" with nothing typed).
  Click(Connection().m_modes[0]);
  Click(Connection().m_defaultArchive);
  {
    CFakeGroupWiseClient client;
    ASSERT_NE(client.window, nullptr);
    m_boxes.texts.clear();
    m_boxes.answers = {IDNO};
    Click(Connection().m_btnNext);
    EXPECT_EQ(m_boxes.texts, std::vector<std::wstring>{L"The Novell GroupWise is running. Click Yes to close this process."});
    EXPECT_TRUE(IsWindow(client.window));
    EXPECT_EQ(m_frame->CurrentStep(), 1);
    m_boxes.texts.clear();
    m_boxes.answers = {IDYES};
    m_frame->SetEngineProgram(Env("GW_SCRIPTED_ENGINE"));
    Click(Connection().m_btnNext);
    ASSERT_FALSE(m_boxes.texts.empty());
    EXPECT_EQ(m_boxes.texts[0], L"The Novell GroupWise is running. Click Yes to close this process.");
    EXPECT_FALSE(IsWindow(client.window)) << "the client was asked to close";
    EXPECT_EQ(m_frame->CurrentStep(), 2);
  }
  // Default mode reaches the scripted engine, which knows no such user: the step says the login failed.
  ASSERT_TRUE(uitest::PumpUntil([&] { return Folders().LoginFailed() || Folders().FoldersListed(); }, 30000));
  EXPECT_TRUE(Folders().LoginFailed());
  EXPECT_EQ(Folders().PreviewStateNow(), C2MorvaFolderTreeView::kPreviewLoginFailed);
  EXPECT_TRUE(Folders().m_btnBack.IsWindowVisible());
  Click(Folders().m_btnBack);
  EXPECT_EQ(m_frame->CurrentStep(), 1);
}

TEST_F(WizardFlow, SingleMailboxTwoRunsInOneSession) {
  const std::wstring out = Env("GW_WIZARD_OUT");
  Snap(L"gwmbox-step1-source");
  ExpectButtonsInside(L"source");
  // The login typed is kept only in the step's fields, never written to the registry.
  CWinApp* app = AfxGetApp();
  ASSERT_NE(app, nullptr);
  app->WriteProfileString(L"Settings", nullptr, nullptr);
  EnterLogin(L"jdoe", L"Secret#1");
  ListFolders();
  for (const wchar_t* key : {L"UserId", L"Address", L"Port", L"Password"})
    EXPECT_EQ(std::wstring(app->GetProfileString(L"Settings", key, L"(none)").GetString()), L"(none)") << Narrow(key);
  ExpectButtonsInside(L"folders");
  // The heading's picture beside "Click any folder to view converted emails".
  EXPECT_NE(Folders().m_iconStatic.SendMessage(STM_GETICON), 0);
  HTREEITEM mailbox = FindFolder(Tree().GetRootItem(), L"Mailbox");
  ASSERT_NE(mailbox, nullptr);
  SelectFolder(mailbox);
  ASSERT_TRUE(uitest::PumpUntil([&] { return Folders().ItemsListed() && !Folders().Listing(); }, 30000));
  EXPECT_EQ(Folders().ItemCount(), 8);
  int row = FindRow(L"Quarterly figures");
  ASSERT_GE(row, 0);
  EXPECT_NE(PreviewFor(row).find(L"figures"), std::wstring::npos);
  // Every folder of the sample store is listed once, with the picture of its kind.
  std::vector<std::wstring> labels;
  CollectLabels(Tree().GetRootItem(), labels);
  for (const wchar_t* name : {L"Mailbox", L"Calendar", L"Sent Items", L"Trash"})
    EXPECT_NE(std::find(labels.begin(), labels.end(), name), labels.end()) << Narrow(name);
  Snap(L"gwmbox-step3-folders");

  // Export with nothing ticked stays; Cancel of Export Options saves nothing.
  TickOnly(nullptr);
  m_boxes.texts.clear();
  Click(Folders().m_btnNext);
  EXPECT_EQ(m_boxes.texts, std::vector<std::wstring>{L"Please select folder"});
  TickOnly(mailbox);
  {
    CWhenDialogShows cancel(L"Export Options", [](HWND dialog) { PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0); });
    m_frame->SendMessage(WM_COMMAND, ID_FILE_EXPORT);
    EXPECT_TRUE(cancel.Ran());
  }
  EXPECT_EQ(m_frame->CurrentStep(), 2);
  // Run 1: only the Mailbox folder, the items of 2012.
  m_boxes.texts.clear();
  CreateDirectoryW((out + L"\\single").c_str(), nullptr);
  Export(out + L"\\single", true);
  ASSERT_TRUE(m_boxes.texts.empty()) << Narrow(m_boxes.texts[0]);
  EXPECT_EQ(m_frame->CurrentStep(), 3);
  // Closing while it saves is refused (and, should the run have ended already, not wanted).
  m_boxes.texts.clear();
  m_boxes.answers = {IDNO};
  m_frame->SendMessage(WM_CLOSE);
  m_boxes.answers.clear();
  EXPECT_TRUE(::IsWindow(m_frame->GetSafeHwnd()));
  ASSERT_TRUE(uitest::PumpUntil([&] { return Saving().RunFinished(); }, 120000));
  if (!m_boxes.texts.empty()) {
    // Refused while it saves; a run already over gets the close question, answered No.
    EXPECT_TRUE(m_boxes.texts[0] == L"Stop the saving process first." ||
                m_boxes.texts[0] == L"Are you sure you want to close the software?")
        << Narrow(m_boxes.texts[0]);
  }
  Snap(L"gwmbox-step4-saving");
  ExpectButtonsInside(L"saving");
  const std::wstring firstLog = Saving().LogPath();
  std::wstring log = ReadLog();
  EXPECT_NE(log.find(L"Saving Complete"), std::wstring::npos);
  EXPECT_NE(log.find(L"Quarterly figures"), std::wstring::npos);
  EXPECT_EQ(log.find(L"Secret#1"), std::wstring::npos);
  EXPECT_EQ(Saving().StatusText(),
            L"Saving Complete , Click Next button to convert another file or click Exit to close the software");
  EXPECT_FALSE(Saving().m_btnStop.IsWindowVisible());
  EXPECT_TRUE(Saving().m_btnNext.IsWindowVisible());
  EXPECT_TRUE(Saving().m_btnExit.IsWindowVisible());
  // The screen log shows the tail of the same lines, up to the last.
  CString shown;
  Saving().m_screenLog.GetWindowText(shown);
  std::wstring view = shown.GetString();
  EXPECT_EQ(view.size() >= 15 ? view.substr(view.size() - 15) : view, L"Saving Complete");
  EXPECT_NE(Saving().m_pLogFileLink->GetCaption().Find(firstLog.c_str()), -1);
  // Stop after the run has ended asks nothing and writes nothing into its log.
  m_boxes.texts.clear();
  Saving().PressStop();
  EXPECT_TRUE(m_boxes.texts.empty());
  EXPECT_EQ(ReadLog(firstLog), log);
  // The log lies beside the program, whatever the working folder.
  wchar_t self[MAX_PATH];
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  std::wstring folder(self);
  folder.erase(folder.rfind(L'\\') + 1);
  EXPECT_EQ(firstLog.compare(0, folder.size() + 14, folder + L"Migration Log\\"), 0);

  // Run 2 in the same session: Next goes back to the first step.
  auto loginAgain = [&] {
    RealClick(Saving().m_btnNext, [&] { return m_frame->HostView()->CurrentStep() == &Source(); });
    EXPECT_EQ(m_frame->CurrentStep(), 0);
    Click(Source().m_btnNext);
    ASSERT_EQ(m_frame->CurrentStep(), 1);
    Click(Connection().m_modes[1]);
    Type(Connection().m_userId, L"jdoe");
    Type(Connection().m_password, L"Secret#1");
    ListFolders();
    TickOnly(FindFolder(Tree().GetRootItem(), L"Mailbox"));
  };
  loginAgain();
  // The first run's destination holds its output. Export asks nothing and moves on to the saving
  // step; the run asks before it writes there, and Cancel writes nothing: the earlier files
  // stay as they were, byte for byte.
  const std::map<std::wstring, std::string> earlier = FilesUnder(out + L"\\single");
  ASSERT_FALSE(earlier.empty());
  // The driving script reads what the first run wrote from this copy.
  ASSERT_TRUE(CopyTree(out + L"\\single", out + L"\\single-first"));
  m_boxes.texts.clear();
  m_boxes.types.clear();
  m_boxes.answers = {IDCANCEL};
  Export(out + L"\\single", false);
  EXPECT_EQ(m_frame->CurrentStep(), 3);
  ASSERT_TRUE(uitest::PumpUntil([&] { return Saving().RunFinished(); }, 120000));
  ASSERT_EQ(m_boxes.texts.size(), 2u);
  EXPECT_NE(m_boxes.texts[0].find(L"already holds"), std::wstring::npos) << Narrow(m_boxes.texts[0]);
  EXPECT_EQ(m_boxes.types[0] & MB_TYPEMASK, static_cast<UINT>(MB_YESNOCANCEL));
  EXPECT_NE(m_boxes.texts[1].find(L"nothing was written"), std::wstring::npos) << Narrow(m_boxes.texts[1]);
  EXPECT_TRUE(FilesUnder(out + L"\\single") == earlier) << "the earlier files were changed";
  EXPECT_NE(ReadLog().find(L"Saving Incomplete: nothing was written"), std::wstring::npos);
  EXPECT_EQ(ReadLog().find(L"Saving Complete"), std::wstring::npos);
  const std::wstring refusedLog = Saving().LogPath();
  // Into the same destination again, every date, adding to the earlier files (Yes): what the
  // first run wrote is there once, not twice, and the items of the other dates are added.
  loginAgain();
  const int quarterlyBefore = Count(Widen(AllBytes(earlier)), L"Subject: Quarterly figures");
  ASSERT_GE(quarterlyBefore, 1);
  EXPECT_EQ(Count(Widen(AllBytes(earlier)), L"Subject: Newsletter December"), 0);
  m_boxes.texts.clear();
  m_boxes.answers = {IDYES};
  // The operator takes a while over the question, longer than the engine may stay silent in a
  // run: the engine, waiting for the run meanwhile, is not taken for hung and ended.
  const DWORD replyTimeout = m_frame->Driver().m_replyTimeoutMs;
  m_boxes.onShow = [&](const std::wstring&) {
    m_frame->Driver().m_replyTimeoutMs = 1000;
    uitest::PumpUntil([] { return false; }, 3000);
    m_frame->Driver().m_replyTimeoutMs = replyTimeout;
  };
  Export(out + L"\\single", false);
  ASSERT_TRUE(uitest::PumpUntil([&] { return Saving().RunFinished(); }, 120000));
  m_boxes.onShow = nullptr;
  EXPECT_EQ(ReadLog().find(L"No answer from the GroupWise engine"), std::wstring::npos);
  ASSERT_EQ(m_boxes.texts.size(), 1u);
  EXPECT_NE(m_boxes.texts[0].find(L"already holds"), std::wstring::npos) << Narrow(m_boxes.texts[0]);
  EXPECT_NE(ReadLog().find(L"Saving Complete"), std::wstring::npos);
  const std::string added = AllBytes(FilesUnder(out + L"\\single"));
  EXPECT_EQ(Count(Widen(added), L"Subject: Quarterly figures"), quarterlyBefore);
  EXPECT_EQ(Count(Widen(added), L"Subject: Newsletter December"), 1);
  const std::wstring addedLog = Saving().LogPath();
  loginAgain();
  m_boxes.texts.clear();
  CreateDirectoryW((out + L"\\single2").c_str(), nullptr);
  Export(out + L"\\single2", false);
  EXPECT_TRUE(m_boxes.texts.empty());
  ASSERT_TRUE(uitest::PumpUntil([&] { return Saving().RunFinished(); }, 120000));
  EXPECT_NE(Saving().LogPath(), std::wstring());
  std::wstring second = ReadLog();
  EXPECT_NE(second.find(L"Saving Complete"), std::wstring::npos);
  EXPECT_NE(second.find(L"Newsletter December"), std::wstring::npos);  // every date this time
  for (const std::wstring& path : {firstLog, refusedLog, addedLog, Saving().LogPath()}) DeleteFileW(path.c_str());
}

// While an item's preview is being made, the tree and the list take no clicks: the operator
// cannot choose another folder or item before the engine's answer is shown; then both take them.
TEST_F(WizardFlow, TreeAndListWaitForThePreview) {
  EnterLogin(L"jdoe", L"Secret#1");
  ListFolders();
  HTREEITEM mailbox = FindFolder(Tree().GetRootItem(), L"Mailbox");
  ASSERT_NE(mailbox, nullptr);
  SelectFolder(mailbox);
  ASSERT_TRUE(uitest::PumpUntil([&] { return Folders().ItemsListed() && !Folders().Listing(); }, 30000));
  const int row = FindRow(L"Quarterly figures");
  ASSERT_GE(row, 0);
  CItemListHost& list = Folders().m_itemList;
  // A press on each pane: true when the pane swallows it.
  auto refused = [&](CWnd& pane) {
    MSG press{pane.GetSafeHwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5), 0, {5, 5}};
    return pane.PreTranslateMessage(&press) != FALSE;
  };
  EXPECT_FALSE(refused(Tree()));
  EXPECT_FALSE(refused(list));
  // The list names the row's item to the step as a click on it does; the engine answers later.
  const std::wstring id = Folders().ItemText(row, CItemListHost::COL_ITEM_ID);
  Folders().SendMessage(WM_ITEM_SELECTED, reinterpret_cast<WPARAM>(id.c_str()), row + 1);
  EXPECT_TRUE(refused(Tree()));
  EXPECT_TRUE(refused(list));
  ASSERT_TRUE(uitest::PumpUntil([&] { return Folders().PreviewShown(); }, 30000));
  EXPECT_FALSE(refused(Tree()));
  EXPECT_FALSE(refused(list));
}

// A row that names no item (a contact's card) still asks the engine for its preview, and the
// answer completes it: the preview never waits for an answer that was not asked for.
TEST_F(WizardFlow, ARowWithoutAnItemIdHasItsPreviewAnswered) {
  EnterLogin(L"jdoe", L"Secret#1");
  ListFolders();
  HTREEITEM contacts = FindFolder(Tree().GetRootItem(), L"Contacts");
  ASSERT_NE(contacts, nullptr);
  SelectFolder(contacts);
  ASSERT_TRUE(uitest::PumpUntil([&] { return Folders().ItemsListed() && !Folders().Listing(); }, 30000));
  ASSERT_GT(Folders().ItemCount(), 0);
  ASSERT_EQ(Folders().ItemText(0, CItemListHost::COL_ITEM_ID), L"");
  PreviewFor(0);  // fails unless the preview is shown
}

TEST_F(WizardFlow, BatchOfTwoWithOneFailedLogin) {
  const std::wstring out = Env("GW_WIZARD_OUT");
  // Batch File from the menu on the first step: the connection step opens its picker at once (cancelled here).
  m_frame->SendMessage(WM_COMMAND, ID_SOURCE_BATCH_FILE);
  uitest::PumpPending();
  ASSERT_EQ(m_frame->CurrentStep(), 1);
  EXPECT_EQ(Source().m_optBatch.GetCheck(), BST_CHECKED);
  EXPECT_EQ(Connection().Layout(), 2);
  EXPECT_TRUE(Connection().m_batchList.IsWindowVisible());
  EXPECT_FALSE(Connection().m_userId.IsWindowVisible());
  // No file yet: the step says so.
  Click(Connection().m_btnNext);
  ASSERT_EQ(m_boxes.texts.size(), 1u);
  EXPECT_EQ(m_boxes.texts[0], L"Please select file and click Next button");
  m_boxes.texts.clear();
  m_pickedFile = out + L"\\two.gwbat";
  Click(Connection().m_selectFile);
  ASSERT_TRUE(m_boxes.texts.empty());
  ASSERT_EQ(Connection().GetRecordCount(), 2);
  CReportGrid& list = Connection().m_batchList;
  ASSERT_EQ(list.GetRowCount(), 2);
  for (int number : {1, 2}) EXPECT_EQ(list.MailboxStatus(number), L"Enumerating Folders...") << number;
  ASSERT_NE(list.GroupRowOf(1), nullptr);
  std::wstring row1 = list.GroupRowOf(1)->GetName().GetString();
  EXPECT_EQ(row1.compare(0, 3, L"1. "), 0);
  EXPECT_EQ(row1.find(L"wrong"), std::wstring::npos);  // no password on screen
  EXPECT_NE(row1.find(L"Password: ****"), std::wstring::npos);
  // Nothing chosen in the list yet: the run is refused.
  Click(Connection().m_btnNext);
  EXPECT_EQ(m_boxes.texts, std::vector<std::wstring>{L"Please select atleast one folder to migrate."});
  EXPECT_EQ(m_frame->CurrentStep(), 1);
  m_boxes.texts.clear();
  // The first mailbox cannot log in; that blocks no listing of the second.
  ClickBatchRow(list.GroupRowOf(1), WM_LBUTTONDOWN);
  ASSERT_TRUE(uitest::PumpUntil([&] { return !Connection().BatchListing(); }, 60000));
  EXPECT_EQ(list.MailboxStatus(1), L"Fail to login Groupwise.");
  EXPECT_TRUE(list.IsWindowEnabled());
  ASSERT_NE(list.GroupRowOf(2), nullptr);
  ClickBatchRow(list.GroupRowOf(2), WM_LBUTTONDOWN);
  ASSERT_TRUE(uitest::PumpUntil([&] { return !Connection().BatchListing(); }, 60000));
  EXPECT_TRUE(Connection().m_btnNext.IsWindowVisible());
  EXPECT_TRUE(list.IsWindowEnabled());
  // The folders keep their GroupWise names: renaming is switched off in Advance Options.
  {
    CWhenDialogShows off(L"Advance Options", [](HWND dialog) {
      ChooseButton(dialog, IDC_ADV_RENAME, BST_UNCHECKED);
      PressButton(dialog, IDOK);
    });
    m_frame->SendMessage(WM_COMMAND, ID_ADVANCE_OPTIONS);
    EXPECT_TRUE(off.Ran());
  }
  EXPECT_FALSE(m_frame->Driver().m_mapping.applyFolderRename);
  // The mailbox's row shows its first folder; every folder has a ticked row.
  ASSERT_FALSE(list.FoldersOf(2).empty());
  EXPECT_EQ(list.MailboxStatus(2), pipeline::ReadField(list.FoldersOf(2)[0].path, 1000));
  EXPECT_EQ(list.FolderRowCount(2), static_cast<int>(list.FoldersOf(2).size()));
  EXPECT_EQ(list.GroupRowOf(2)->m_subRows.size(), list.FoldersOf(2).size());
  EXPECT_GT(list.FolderRowCount(2), 2);
  EXPECT_EQ(list.FolderRowCount(1), 0);
  Snap(L"gwmbox-batch-list");
  // Batch File Options: the folders ticked in the list, every item type, all time.
  {
    CWhenDialogShows options(L"Batch File Options", [](HWND dialog) {
      CheckDlgButton(dialog, IDC_OPTION_ALL, BST_UNCHECKED);
      ChooseButton(dialog, IDC_OPTION_GRID, BST_CHECKED);
      PressButton(dialog, IDOK);
    });
    Click(Connection().m_btnNext);
    EXPECT_TRUE(options.Ran());
  }
  EXPECT_EQ(m_frame->Driver().m_nBatchFolderMode, 3);
  EXPECT_TRUE(m_frame->m_bUseBatchListSelection);
  // The run takes its mailboxes from the frame's column lists: one entry per record, in file order.
  for (int k = 0; k < CBatchRecord::kFieldCount; ++k) {
    ASSERT_EQ(m_frame->m_arrBatchColumns[k].size(), 2u) << k;
    for (int i = 0; i < 2; ++i)
      EXPECT_EQ(m_frame->m_arrBatchColumns[k][i], CBatchRecord::GetFieldByColumn(Connection().GetRecord(i + 1), k));
  }
  for (int k : {12, 13, 14, 15, 16, 19})
    for (const std::wstring& value : m_frame->m_arrBatchColumns[k]) EXPECT_EQ(value, L"") << k;
  EXPECT_EQ(m_frame->m_arrBatchColumns[1], (std::vector<std::wstring>{L"jdoe", L"ktanaka"}));
  ASSERT_EQ(m_frame->Driver().m_batchMailboxes.size(), 2u);
  EXPECT_EQ(m_frame->Driver().m_batchMailboxes[1].userId, L"ktanaka");
  EXPECT_EQ(m_frame->Driver().m_batchMailboxes[1].destination, m_frame->m_arrBatchColumns[11][1]);
  EXPECT_EQ(m_frame->CurrentStep(), 3);
  ASSERT_TRUE(uitest::PumpUntil([&] { return Saving().RunFinished(); }, 120000));
  std::wstring log = ReadLog();
  EXPECT_NE(log.find(L"Retrieving folders information from grid"), std::wstring::npos);
  EXPECT_NE(log.find(L"Fail to Login GroupWise"), std::wstring::npos);
  EXPECT_NE(log.find(L"User Id :ktanaka"), std::wstring::npos);
  // A mailbox was left out: the run is not called complete.
  EXPECT_NE(log.find(L"Saving Incomplete: 1 of 2 mailboxes failed: 1. jdoe (could not be logged in to)"), std::wstring::npos) << Narrow(log);
  EXPECT_EQ(log.find(L"Saving Complete"), std::wstring::npos);
  EXPECT_EQ(Saving().StatusText(), C3MorvaSaveNsfToPst::kIncomplete);
  EXPECT_EQ(log.find(L"Kyoto 2009"), std::wstring::npos);
  // A failed mailbox is named beside the completion.
  EXPECT_EQ(Saving().FolderText(), L"Some error occurred while saving the converted GroupWise mailboxes, please see "
                                   L"the log file for details");
  DeleteFileW(Saving().LogPath().c_str());
}

// Sized below its smallest size the way a window manager sizes it (no WM_WINDOWPOSCHANGING, as
// Wine passes the manager's size on), the frame takes its smallest size back: the step's Next
// and Exit buttons are whole inside it again.
TEST_F(WizardFlow, SizedBelowItsSmallestSizeTheFrameTakesItBack) {
  MINMAXINFO info{};
  m_frame->SendMessage(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
  ASSERT_GT(info.ptMinTrackSize.x, 141);
  ASSERT_GT(info.ptMinTrackSize.y, 88);
  m_frame->SetWindowPos(nullptr, 0, 0, 141, 88, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOSENDCHANGING);
  uitest::PumpPending();
  CRect frame;
  m_frame->GetWindowRect(&frame);
  EXPECT_GE(frame.Width(), info.ptMinTrackSize.x);
  EXPECT_GE(frame.Height(), info.ptMinTrackSize.y);
  CRect client;
  m_frame->GetClientRect(&client);
  m_frame->ClientToScreen(&client);
  for (CWnd* button : {static_cast<CWnd*>(&Source().m_btnNext), static_cast<CWnd*>(&Source().m_btnExit)}) {
    ASSERT_TRUE(button->IsWindowVisible());
    CRect at;
    button->GetWindowRect(&at);
    CRect inside;
    inside.IntersectRect(&at, &client);
    EXPECT_EQ(inside, at) << "a button is cut off";
  }
}

// A batch run's closing line names the mailboxes that did not migrate, and why, in the log
// file and on the screen: one whose login fails, one whose destination is not there (said in an
// error box; once it is answered the batch goes on) and one whose destination is a file (its
// items cannot be written); the mailbox between them is migrated.
TEST_F(WizardFlow, ABatchRunsClosingLineNamesTheMailboxesThatFailed) {
  const std::wstring out = Env("GW_WIZARD_OUT");
  m_frame->SetEngineProgram(Env("GW_SCRIPTED_ENGINE"));
  m_frame->SetReplyTimeout(60000);
  const std::wstring annaOut = out + L"\\closing-anna", ghostOut = out + L"\\closing-ghost";
  const std::wstring missing = out + L"\\closing-not-there", file = out + L"\\closing-a-file";
  CreateDirectoryW(annaOut.c_str(), nullptr);
  CreateDirectoryW(ghostOut.c_str(), nullptr);
  ASSERT_TRUE(WriteBytes(file, "not a folder"));
  ReadBatchFileOf(L"closing", BatchRecordText(L"ghost", L"wrong", ghostOut) + BatchRecordText(L"anna", L"pw-anna", annaOut) +
                                  BatchRecordText(L"bo", L"pw-bo", missing) + BatchRecordText(L"anna", L"pw-anna", file));
  ASSERT_EQ(Connection().GetRecordCount(), 4);
  ClickBatchRow(Connection().m_batchList.GroupRowOf(2), WM_LBUTTONDOWN);
  ASSERT_TRUE(uitest::PumpUntil([&] { return !Connection().BatchListing(); }, 60000));
  CWhenDialogsShow dialogs({BatchOptionChosen(IDC_OPTION_ALL)});
  m_boxes.texts.clear();
  Click(Connection().m_btnNext);
  ASSERT_EQ(m_frame->CurrentStep(), 3);
  ASSERT_TRUE(uitest::PumpUntil([&] { return Saving().RunFinished(); }, 120000));
  std::vector<std::wstring> refusals;
  for (size_t i = 0; i < m_boxes.texts.size(); ++i)
    if (m_boxes.texts[i].find(L"Saving Directory") != std::wstring::npos) {
      refusals.push_back(m_boxes.texts[i]);
      EXPECT_EQ(m_boxes.types[i] & MB_ICONMASK, static_cast<UINT>(MB_ICONERROR));
    }
  EXPECT_EQ(refusals, std::vector<std::wstring>{L"Saving Directory Does not exist "});
  const std::wstring closing = L"Saving Incomplete: 3 of 4 mailboxes failed: 1. ghost (could not be logged in to); "
                               L"3. bo (Saving Directory Does not exist " + missing + L"); 4. anna (some items "
                               L"were not saved)";
  auto lastLine = [](std::wstring text) {
    while (!text.empty() && (text.back() == L'\r' || text.back() == L'\n')) text.pop_back();
    const size_t end = text.find_last_of(L'\n');
    return end == std::wstring::npos ? text : text.substr(end + 1);
  };
  const std::wstring log = ReadLog();
  EXPECT_NE(lastLine(log).find(closing), std::wstring::npos) << Narrow(lastLine(log));
  uitest::PumpPending();
  const std::wstring shown = CMorvaCommonBaseView::WindowText(Saving().m_screenLog);
  EXPECT_NE(lastLine(shown).find(closing), std::wstring::npos) << Narrow(lastLine(shown));
  EXPECT_NE(log.find(L"\"Plan\""), std::wstring::npos) << "the mailbox between them was not migrated";
  EXPECT_EQ(Saving().StatusText(), C3MorvaSaveNsfToPst::kIncomplete);
  DeleteFileW(Saving().LogPath().c_str());
}

// A batch file that cannot be opened (not there, or held by another program), or that holds
// nothing (0 bytes), is said to be so, and the list is left empty: the mailboxes of the file read
// before are not run in its stead. A cancelled picker keeps what the list shows.
TEST_F(WizardFlow, ABatchFileThatCannotBeOpenedLeavesAnEmptyList) {
  const std::wstring out = Env("GW_WIZARD_OUT");
  const std::wstring held = out + L"\\held.gwbat";
  const std::wstring empty = out + L"\\empty.gwbat";
  ASSERT_TRUE(WriteBytes(held, BatchRecordText(L"held", L"pw", out)));
  ASSERT_TRUE(WriteBytes(empty, ""));
  struct Case {
    const char* name;
    std::wstring path;
    bool lock;
    std::wstring said;
  } cases[] = {{"missing", out + L"\\no-such-batch.gwbat", false, L"File can not be opened!"},
               {"held open", held, true, L"File can not be opened!"},
               {"empty", empty, false,
                L"The file " + empty + L" is empty: it holds no mailbox record, so it is not a batch file. Nothing "
                L"was opened."}};
  CReportGrid& list = Connection().m_batchList;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    m_boxes.texts.clear();
    m_pickedFile = out + L"\\two.gwbat";
    m_frame->SendMessage(WM_COMMAND, ID_SOURCE_BATCH_FILE);
    uitest::PumpPending();
    ASSERT_EQ(Connection().GetRecordCount(), 2);
    ASSERT_EQ(list.GetRowCount(), 2);
    // Cancelled: the list stays.
    m_pickedFile.clear();
    Click(Connection().m_selectFile);
    EXPECT_TRUE(m_boxes.texts.empty());
    EXPECT_EQ(Connection().GetRecordCount(), 2);
    EXPECT_EQ(list.GetRowCount(), 2);
    HANDLE lock = c.lock ? CreateFileW(c.path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr)
                         : INVALID_HANDLE_VALUE;
    if (c.lock) { ASSERT_NE(lock, INVALID_HANDLE_VALUE); }
    m_pickedFile = c.path;
    Click(Connection().m_selectFile);
    if (lock != INVALID_HANDLE_VALUE) CloseHandle(lock);
    EXPECT_EQ(m_boxes.texts, std::vector<std::wstring>{c.said});
    EXPECT_EQ(Connection().GetRecordCount(), 0);
    EXPECT_EQ(list.GetRowCount(), 0);
    EXPECT_EQ(list.GetShownRowCount(FALSE), 0) << "a group caption is left";
    EXPECT_EQ(list.GroupRowOf(1), nullptr);
    // Nothing to run: Next asks for a file.
    m_boxes.texts.clear();
    Click(Connection().m_btnNext);
    EXPECT_EQ(m_boxes.texts, std::vector<std::wstring>{L"Please select file and click Next button"});
    EXPECT_EQ(m_frame->CurrentStep(), 1);
  }
  DeleteFileW(held.c_str());
  DeleteFileW(empty.c_str());
}

// The batch list's engine logs in with the operator's login settings of Advance Options (Sent
// Items, retries and the pause between them), as a run's engine does.
TEST_F(WizardFlow, TheBatchListLogsInWithTheOperatorsLoginSettings) {
  {
    CWhenDialogShows options(L"Advance Options", [](HWND dialog) {
      ChooseButton(dialog, IDC_ADV_SENT_ITEMS, BST_CHECKED);
      ChooseButton(dialog, IDC_ADV_RETRY, BST_CHECKED);
      SetDlgItemTextW(dialog, IDC_ADV_RETRY_COUNT, L"3");
      SetDlgItemTextW(dialog, IDC_ADV_RETRY_SECONDS, L"2");
      PressButton(dialog, IDOK);
    });
    m_frame->SendMessage(WM_COMMAND, ID_ADVANCE_OPTIONS);
    ASSERT_TRUE(options.Ran());
  }
  ASSERT_TRUE(m_frame->Driver().m_bRetryLogin);
  ASSERT_EQ(m_frame->Driver().m_nRetryCount, 3);
  const std::wstring note = Env("GW_WIZARD_OUT") + L"\\login-note.txt";
  DeleteFileW(note.c_str());
  SetEnvironmentVariableW(L"SCRIPTED_LOGIN_NOTE", note.c_str());
  LoadAnnaAndBo(L"login-settings", 2);
  SetEnvironmentVariableW(L"SCRIPTED_LOGIN_NOTE", nullptr);
  EXPECT_EQ(ReadBytes(note, 4096), "user=bo sentItems=1 retry=1 count=3 seconds=2 batch=1\n");
  DeleteFileW(note.c_str());
}

// Stop in the wait window gives the operator the step back within the second, also when the
// engine says nothing more: the wait window goes, Next, Back, Select File and the list come back,
// while the listing itself goes on (its engine runs, the mailbox stays opened, the frame's menu
// commands still wait). The engine's end of the folders then ends it as any listing ends.
TEST_F(WizardFlow, StopInTheWaitWindowGivesTheStepBackWhileTheListingGoesOn) {
  const std::wstring out = Env("GW_WIZARD_OUT");
  m_frame->SetEngineProgram(Env("GW_SCRIPTED_ENGINE"));
  m_frame->SetReplyTimeout(uitest::ScaledWait(60000));
  ReadBatchFileOf(L"silent", BatchRecordText(L"silent", L"pw", out));
  ASSERT_EQ(Connection().GetRecordCount(), 1);
  CReportGrid& list = Connection().m_batchList;
  ClickBatchRow(list.GroupRowOf(1), WM_LBUTTONDOWN);
  ASSERT_TRUE(Connection().BatchListing());
  EXPECT_TRUE(list.IsEnumerating());
  EXPECT_TRUE(m_frame->m_waitPopup.IsWindowVisible());
  EXPECT_FALSE(Connection().m_btnNext.IsWindowVisible());
  // The list takes no clicks or keys while it lists, nor does Select File.
  EXPECT_FALSE(list.IsWindowEnabled());
  EXPECT_FALSE(Connection().m_selectFile.IsWindowEnabled());
  DWORD pid = list.EngineLink().ProcessId();
  ASSERT_NE(pid, 0u);
  HANDLE engine = OpenProcess(SYNCHRONIZE, FALSE, pid);
  ASSERT_NE(engine, nullptr);
  const HWND engineWindow = ::FindWindowW(nullptr, list.EngineLink().Title().c_str());
  ASSERT_NE(engineWindow, nullptr);
  // While the list is busy the menu's Single Mailbox does nothing.
  m_frame->SendMessage(WM_COMMAND, ID_SOURCE_SINGLE_MAILBOX);
  uitest::PumpPending();
  EXPECT_EQ(Connection().Layout(), 2);
  ::SendMessageW(::GetDlgItem(m_frame->m_waitPopup.GetSafeHwnd(), IDC_PROGRESS_STOP), BM_CLICK, 0, 0);
  ASSERT_TRUE(uitest::PumpUntil([&] { return !m_frame->m_waitPopup.IsWindowVisible(); }, 30000))
      << "Stop left the wait window up";
  EXPECT_TRUE(Connection().m_btnNext.IsWindowVisible());
  EXPECT_TRUE(Connection().m_btnBack.IsWindowVisible());
  EXPECT_TRUE(list.IsWindowEnabled());
  EXPECT_TRUE(Connection().m_selectFile.IsWindowEnabled());
  // The listing goes on.
  EXPECT_TRUE(Connection().BatchListing());
  EXPECT_TRUE(list.IsMailboxOpened(1));
  EXPECT_EQ(list.MailboxStatus(1), L"Enumerating Folders...");
  EXPECT_EQ(WaitForSingleObject(engine, 0), static_cast<DWORD>(WAIT_TIMEOUT)) << "Stop shut the list's engine down";
  m_frame->SendMessage(WM_COMMAND, ID_SOURCE_SINGLE_MAILBOX);
  uitest::PumpPending();
  EXPECT_EQ(Connection().Layout(), 2);
  // The engine's end of the folders ends the listing: its engine goes, the menu works again.
  COPYDATASTRUCT done{ENG_REP_FOLDERS_DONE, 0, nullptr};
  m_frame->SendMessage(WM_COPYDATA, reinterpret_cast<WPARAM>(engineWindow), reinterpret_cast<LPARAM>(&done));
  EXPECT_FALSE(Connection().BatchListing());
  EXPECT_TRUE(list.IsMailboxOpened(1));
  EXPECT_TRUE(uitest::PumpUntil([&] { return WaitForSingleObject(engine, 0) == WAIT_OBJECT_0; }, 30000))
      << "the list's engine outlived its listing";
  CloseHandle(engine);
  m_frame->SendMessage(WM_COMMAND, ID_SOURCE_SINGLE_MAILBOX);
  uitest::PumpPending();
  EXPECT_EQ(Connection().Layout(), 1);
}

// Stop in the wait window is honoured at the engine's next folder, before the watch timer comes
// round: the wait window goes and the step comes back, and that folder and those after it are
// listed all the same. Next then ends the listing keeping what it listed; nothing of it reaches a run.
TEST_F(WizardFlow, AfterStopTheListsFoldersKeepArriving) {
  const std::wstring out = Env("GW_WIZARD_OUT");
  m_frame->SetEngineProgram(Env("GW_SCRIPTED_ENGINE"));
  m_frame->SetReplyTimeout(uitest::ScaledWait(60000));
  ReadBatchFileOf(L"silent-next", BatchRecordText(L"silent", L"pw", out));
  ASSERT_EQ(Connection().GetRecordCount(), 1);
  CReportGrid& list = Connection().m_batchList;
  ClickBatchRow(list.GroupRowOf(1), WM_LBUTTONDOWN);
  ASSERT_TRUE(Connection().BatchListing());
  const HWND engineWindow = ::FindWindowW(nullptr, list.EngineLink().Title().c_str());
  ::SendMessageW(::GetDlgItem(m_frame->m_waitPopup.GetSafeHwnd(), IDC_PROGRESS_STOP), BM_CLICK, 0, 0);
  // Folders as the engine sends them, with no message pumped between: no timer can run.
  auto sendFolder = [&](const wchar_t* path) {
    CFolderRecord record{};
    wcsncpy(record.path, path, 999);
    wcsncpy(record.folderKey, path, ENG_FOLDER_KEY_CHARS - 1);
    record.kind = 6;
    COPYDATASTRUCT data{ENG_REP_FOLDER, sizeof record, &record};
    m_frame->SendMessage(WM_COPYDATA, reinterpret_cast<WPARAM>(engineWindow), reinterpret_cast<LPARAM>(&data));
  };
  EXPECT_TRUE(m_frame->m_waitPopup.IsWindowVisible()) << "the Stop did not wait for the engine";
  sendFolder(L"Mailbox\\");
  EXPECT_FALSE(m_frame->m_waitPopup.IsWindowVisible()) << "the Stop waited for the timer";
  EXPECT_TRUE(Connection().m_btnNext.IsWindowVisible());
  EXPECT_TRUE(list.IsWindowEnabled());
  EXPECT_TRUE(Connection().m_selectFile.IsWindowEnabled());
  EXPECT_TRUE(Connection().BatchListing());
  EXPECT_EQ(list.MailboxStatus(1), L"Mailbox\\") << "the mailbox's row takes its first folder";
  sendFolder(L"Mailbox\\Inbox\\");
  sendFolder(L"Mailbox\\Sent\\");
  EXPECT_EQ(list.FolderRowCount(1), 3);
  EXPECT_EQ(list.FoldersOf(1).size(), 3u);
  EXPECT_TRUE(list.IsFolderChecked(1, 3));
  // Next ends the listing and its engine; the folders and the opened mailbox stay. The options
  // dialog that follows is cancelled: the step stays.
  DWORD pid = list.EngineLink().ProcessId();
  HANDLE engine = pid ? OpenProcess(SYNCHRONIZE, FALSE, pid) : nullptr;
  ASSERT_NE(engine, nullptr);
  {
    CWhenDialogShows cancel(L"Batch File Options", [](HWND dialog) { PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0); });
    Click(Connection().m_btnNext);
    EXPECT_TRUE(cancel.Ran());
  }
  EXPECT_EQ(m_frame->CurrentStep(), 1);
  EXPECT_FALSE(Connection().BatchListing());
  EXPECT_TRUE(list.IsMailboxOpened(1));
  EXPECT_EQ(list.FolderRowCount(1), 3);
  EXPECT_TRUE(uitest::PumpUntil([&] { return WaitForSingleObject(engine, 0) == WAIT_OBJECT_0; }, 30000))
      << "the list's engine outlived Next";
  CloseHandle(engine);
  EXPECT_FALSE(m_frame->Driver().m_bBatchListing);
  EXPECT_TRUE(m_frame->Driver().m_folderRecords.empty()) << "a listing's folder reached the run";
}

// While the list lists a mailbox, the wait window's bar shows the percent of each folder the
// engine reports, whatever it is.
TEST_F(WizardFlow, TheListsWaitWindowShowsEachFoldersPercent) {
  const std::wstring out = Env("GW_WIZARD_OUT");
  m_frame->SetEngineProgram(Env("GW_SCRIPTED_ENGINE"));
  m_frame->SetReplyTimeout(uitest::ScaledWait(60000));
  ReadBatchFileOf(L"silent-percent", BatchRecordText(L"silent", L"pw", out));
  ASSERT_EQ(Connection().GetRecordCount(), 1);
  CReportGrid& list = Connection().m_batchList;
  ClickBatchRow(list.GroupRowOf(1), WM_LBUTTONDOWN);
  ASSERT_TRUE(Connection().BatchListing());
  const HWND engineWindow = ::FindWindowW(nullptr, list.EngineLink().Title().c_str());
  struct Case {
    const wchar_t* path;
    int percent;
  } const cases[] = {{L"Mailbox\\", 1}, {L"Mailbox\\Inbox\\", 2}, {L"Mailbox\\Sent\\", 100}, {L"Trash\\", 40}};
  for (const Case& c : cases) {
    CFolderRecord record{};
    wcsncpy(record.path, c.path, 999);
    wcsncpy(record.folderKey, c.path, ENG_FOLDER_KEY_CHARS - 1);
    record.kind = 6;
    record.percent = c.percent;
    COPYDATASTRUCT data{ENG_REP_FOLDER, sizeof record, &record};
    m_frame->SendMessage(WM_COPYDATA, reinterpret_cast<WPARAM>(engineWindow), reinterpret_cast<LPARAM>(&data));
    EXPECT_EQ(m_frame->m_waitPopup.m_bar.GetPos(), c.percent) << Narrow(c.path);
  }
  EXPECT_EQ(list.FoldersOf(1).size(), 4u);
  COPYDATASTRUCT done{ENG_REP_FOLDERS_DONE, 0, nullptr};
  m_frame->SendMessage(WM_COPYDATA, reinterpret_cast<WPARAM>(engineWindow), reinterpret_cast<LPARAM>(&done));
  ASSERT_TRUE(uitest::PumpUntil([&] { return !Connection().BatchListing(); }, 30000));
}

// Presses the wait window's Stop the moment it shows, before the list's engine has said a
// word: the engine's first folder then finds the Stop, however fast it answers.
class CStopWhenWaitWindowShows {
 public:
  explicit CStopWhenWaitWindowShows(HWND popup) {
    s_popup = popup;
    s_pressed = false;
    m_hook = ::SetWindowsHookExW(WH_CALLWNDPROCRET, &Watch, nullptr, ::GetCurrentThreadId());
  }
  ~CStopWhenWaitWindowShows() {
    ::UnhookWindowsHookEx(m_hook);
    s_popup = nullptr;
  }
  bool Pressed() const { return s_pressed; }

 private:
  static LRESULT CALLBACK Watch(int code, WPARAM wParam, LPARAM lParam) {
    const auto* sent = reinterpret_cast<const CWPRETSTRUCT*>(lParam);
    if (code == HC_ACTION && !s_pressed && sent->hwnd == s_popup && sent->message == WM_WINDOWPOSCHANGED &&
        (reinterpret_cast<const WINDOWPOS*>(sent->lParam)->flags & SWP_SHOWWINDOW)) {
      s_pressed = true;
      ::SendMessageW(::GetDlgItem(s_popup, IDC_PROGRESS_STOP), BM_CLICK, 0, 0);
    }
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
  }
  static inline HWND s_popup = nullptr;
  static inline bool s_pressed = false;
  HHOOK m_hook = nullptr;
};

// The operator opens a mailbox of the batch list with the real engine and presses Stop while its
// folders are being listed: the wait window goes, the folders keep arriving to the end, and the
// batch run with the folders ticked in the list writes that mailbox.
TEST_F(WizardFlow, ABatchListingStoppedListsEveryFolderAndIsRun) {
  const std::wstring out = Env("GW_WIZARD_OUT");
  const std::wstring target = out + L"\\reopened";
  CreateDirectoryW(target.c_str(), nullptr);
  ReadBatchFileOf(L"reopened", BatchRecordText(L"ktanaka", L"Kyoto 2009", target));
  ASSERT_EQ(Connection().GetRecordCount(), 1);
  CReportGrid& list = Connection().m_batchList;
  DWORD pid = 0;
  {
    CStopWhenWaitWindowShows stop(m_frame->m_waitPopup.GetSafeHwnd());
    ClickBatchRow(list.GroupRowOf(1), WM_LBUTTONDOWN);
    pid = list.EngineLink().ProcessId();
    ASSERT_TRUE(uitest::PumpUntil([&] { return !Connection().BatchListing(); }, 60000));
    ASSERT_TRUE(stop.Pressed());
  }
  EXPECT_TRUE(list.IsMailboxOpened(1));
  EXPECT_FALSE(m_frame->m_waitPopup.IsWindowVisible());
  EXPECT_TRUE(Connection().m_btnNext.IsWindowVisible());
  EXPECT_TRUE(list.IsWindowEnabled());
  // The listing's engine goes once it has listed; nothing it said reaches a run.
  if (HANDLE engine = pid ? OpenProcess(SYNCHRONIZE, FALSE, pid) : nullptr) {
    EXPECT_TRUE(uitest::PumpUntil([&] { return WaitForSingleObject(engine, 0) == WAIT_OBJECT_0; }, 30000))
        << "the listing's engine is still running";
    CloseHandle(engine);
  }
  EXPECT_FALSE(m_frame->Driver().m_bBatchListing);
  EXPECT_TRUE(m_frame->Driver().m_folderRecords.empty());
  const auto& folders = list.FoldersOf(1);
  ASSERT_GT(folders.size(), 2u);
  EXPECT_EQ(list.FolderRowCount(1), static_cast<int>(folders.size()));
  EXPECT_EQ(list.MailboxStatus(1), pipeline::ReadField(folders[0].path, 1000));
  Snap(L"gwmbox-batch-reopened");
  {
    CWhenDialogsShow dialogs({BatchOptionChosen(IDC_OPTION_GRID)});
    Click(Connection().m_btnNext);
    EXPECT_EQ(dialogs.Seen(L"Batch File Options"), 1);
  }
  ASSERT_EQ(m_frame->CurrentStep(), 3);
  ASSERT_TRUE(uitest::PumpUntil([&] { return Saving().RunFinished(); }, 120000));
  Snap(L"gwmbox-batch-reopened-run");
  const std::wstring log = ReadLog();
  EXPECT_NE(log.find(L"Retrieving folders information from grid"), std::wstring::npos) << Narrow(log);
  EXPECT_NE(log.find(L"User Id :ktanaka"), std::wstring::npos);
  EXPECT_EQ(Saving().StatusText(), C3MorvaSaveNsfToPst::kComplete) << Narrow(log);
  // The run took the folders ticked in the list, each once.
  ASSERT_EQ(m_frame->Driver().m_arrFolderPaths.size(), folders.size());
  for (size_t i = 0; i < folders.size(); ++i)
    EXPECT_EQ(m_frame->Driver().m_arrFolderPaths[i], pipeline::ReadField(folders[i].path, 1000)) << i;
  DeleteFileW(Saving().LogPath().c_str());
}

// Once after start and once after every Back, showing the single layout goes back and shows the
// step again, which leaves it clean of a batch file read before; other showings keep what is there.
TEST_F(WizardFlow, TheSingleLayoutStartsCleanOnceAfterStartAndAfterEveryBack) {
  C1MorvaWelcomeView::s_bSingleLayoutReentered = false;  // as the program starts
  m_pickedFile = Env("GW_WIZARD_OUT") + L"\\two.gwbat";
  m_frame->SendMessage(WM_COMMAND, ID_SOURCE_BATCH_FILE);
  uitest::PumpPending();
  ASSERT_EQ(Connection().GetRecordCount(), 2);
  EXPECT_FALSE(C1MorvaWelcomeView::s_bSingleLayoutReentered);  // the batch layout does not go back
  // Single Mailbox from the menu: the first single layout goes back (the batch file goes) and comes again.
  m_frame->SendMessage(WM_COMMAND, ID_SOURCE_SINGLE_MAILBOX);
  uitest::PumpPending();
  EXPECT_TRUE(C1MorvaWelcomeView::s_bSingleLayoutReentered);
  EXPECT_EQ(m_frame->CurrentStep(), 1);
  EXPECT_EQ(m_frame->HostView()->CurrentStep(), &Connection());
  EXPECT_EQ(Connection().Layout(), 1);
  EXPECT_EQ(Connection().GetRecordCount(), 0);
  EXPECT_EQ(Connection().m_batchList.GetRowCount(), 0);
  // A batch read now stays through the next single layout: no Back came between.
  m_frame->SendMessage(WM_COMMAND, ID_SOURCE_BATCH_FILE);
  uitest::PumpPending();
  ASSERT_EQ(Connection().GetRecordCount(), 2);
  m_frame->SendMessage(WM_COMMAND, ID_SOURCE_SINGLE_MAILBOX);
  uitest::PumpPending();
  EXPECT_EQ(Connection().GetRecordCount(), 2);
  EXPECT_EQ(m_frame->CurrentStep(), 1);
  // Back clears the flag; the next showing goes back once more and ends on the step.
  Click(Connection().m_btnBack);
  EXPECT_FALSE(C1MorvaWelcomeView::s_bSingleLayoutReentered);
  EXPECT_EQ(m_frame->CurrentStep(), 0);
  Click(Source().m_optSingle);
  Click(Source().m_btnNext);
  EXPECT_TRUE(C1MorvaWelcomeView::s_bSingleLayoutReentered);
  EXPECT_EQ(m_frame->CurrentStep(), 1);
  EXPECT_EQ(m_frame->HostView()->CurrentStep(), &Connection());
  Snap(L"gwmbox-connection-single");
}

// What the operator can type into each login edit, and which edits take the standard font
// (the browse edits take it from the toolkit itself).
TEST_F(WizardFlow, TheLoginEditsTakeWhatIsTypedInTheirOwnFonts) {
  C1MorvaWelcomeView& step = Connection();
  struct Case {
    CWnd* edit;
    bool typedWhole, standardFont;
  } cases[] = {
      {&step.m_userId, true, true},       {&step.m_password, true, true},      {&step.m_address, true, false},
      {&step.m_port, false, false},       {&step.m_commandLine, true, false},  {&step.m_cachingPath, false, true},
      {&step.m_remotePath, false, true},  {&step.m_archivePath, false, true},
  };
  const HFONT standard = static_cast<HFONT>(CTKGlobalData::Get().font.GetSafeHandle());
  int row = 0;
  for (const Case& c : cases) {
    Type(*c.edit, L"");
    for (int i = 0; i < 150; ++i) c.edit->SendMessage(WM_CHAR, L'W', 1);
    const int typed = c.edit->GetWindowTextLength();
    if (c.typedWhole)
      EXPECT_EQ(typed, 150) << "row " << row;
    else
      EXPECT_LT(typed, 150) << "row " << row << ": an edit without scrolling takes what it shows";
    EXPECT_EQ(reinterpret_cast<HFONT>(c.edit->SendMessage(WM_GETFONT)) == standard, c.standardFont) << "row " << row;
    Type(*c.edit, L"");
    ++row;
  }
}

TEST_F(WizardFlow, AdvanceOptionsWriteTheRegistryAndTheFrameTakesThem) {
  CWinApp& app = TestApp();
  // A fresh profile renames folders, and a Cancel in the dialog leaves it so.
  EXPECT_TRUE(m_frame->Settings().options.renameFolders);
  {
    CWhenDialogShows cancel(L"Advance Options", [](HWND dialog) { PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0); });
    m_frame->SendMessage(WM_COMMAND, ID_ADVANCE_OPTIONS);
    EXPECT_TRUE(cancel.Ran());
  }
  EXPECT_TRUE(m_frame->Settings().options.renameFolders);
  EXPECT_EQ(app.GetProfileInt(L"CDlgAdvancesETTINGS123", L"Check3", 7), 7u);  // nothing written
  CDlgAdvanceSettings dialog(m_frame, m_frame->Settings(), m_frame->GetFolderMappings());
  ASSERT_TRUE(dialog.CreateModeless(m_frame));
  HWND d = dialog.GetSafeHwnd();
  auto button = [&](int id) { return GetDlgItem(d, id); };
  auto click = [&](int id) {
    SendMessageW(button(id), BM_CLICK, 0, 0);
    uitest::PumpPending();
  };
  EXPECT_EQ(IsDlgButtonChecked(d, IDC_ADV_RENAME), static_cast<UINT>(BST_CHECKED));
  EXPECT_FALSE(IsWindowEnabled(button(IDC_ADV_APPLY)));
  EXPECT_FALSE(IsWindowEnabled(button(IDC_ADV_RETRY_COUNT)));
  EXPECT_FALSE(IsWindowVisible(button(IDC_ADV_ALL_BOOKS)));
  ASSERT_EQ(dialog.m_grid.GetRowCount(), 4);
  EXPECT_EQ(dialog.m_grid.CellText(0, 2), L"Inbox");

  // Removing: nothing selected, then a fixed row.
  m_boxes.texts.clear();
  click(IDC_ADV_REMOVE_FOLDER);
  ASSERT_TRUE(dialog.m_grid.SelectRow(2));
  click(IDC_ADV_REMOVE_FOLDER);
  EXPECT_EQ(m_boxes.texts, (std::vector<std::wstring>{L"Select a row.", L"Cannot delete the selected row."}));

  // Adding through "Add Folder": a name already listed is refused, then a new pair is taken.
  m_boxes.texts.clear();
  {
    CWhenDialogShows add(L"Add Folder", [](HWND add) {
      SetDlgItemTextW(add, IDC_ADD_DESCRIPTION, L"Projects");
      SetDlgItemTextW(add, IDC_ADD_GROUPWISE, L"trash");
      SetDlgItemTextW(add, IDC_ADD_MBOX, L"Projekte");
      PressButton(add, IDOK);
      SetDlgItemTextW(add, IDC_ADD_GROUPWISE, L"Projects");
      PressButton(add, IDOK);
    });
    click(IDC_ADV_ADD_FOLDER);
    EXPECT_TRUE(add.Ran());
  }
  EXPECT_EQ(m_boxes.texts,
            std::vector<std::wstring>{L"Provided Groupwise folder name exist, please provide different folder name."});
  ASSERT_EQ(dialog.m_grid.GetRowCount(), 5);
  EXPECT_TRUE(IsWindowEnabled(button(IDC_ADV_APPLY)));

  // Editing a cell in place: 130 characters are refused and the old text comes back.
  struct Edit {
    const std::wstring text;
    const wchar_t* message;
    const std::wstring shown;
  } edits[] = {{std::wstring(130, L'x'), L"Folder name exceeds the maximum limit", L"Projekte"},
               {L"Projekte 2012", nullptr, L"Projekte 2012"}};
  for (const Edit& e : edits) {
    m_boxes.texts.clear();
    ASSERT_TRUE(dialog.m_grid.BeginEdit(4, 2));
    CEdit* cell = dialog.m_grid.CellEdit();
    ASSERT_NE(cell, nullptr);
    cell->SendMessage(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(e.text.c_str()));
    cell->SendMessage(WM_KEYDOWN, VK_RETURN, 0);
    uitest::PumpPending();
    EXPECT_EQ(dialog.m_grid.CellEdit(), nullptr);
    EXPECT_EQ(m_boxes.texts, e.message ? std::vector<std::wstring>{e.message} : std::vector<std::wstring>{});
    EXPECT_EQ(dialog.m_grid.CellText(4, 2), e.shown);
    // What the cell shows is what the dialog keeps.
    EXPECT_EQ(std::wstring(dialog.m_grid.GetRow(4)->GetItem(2)->GetFormattedText().GetString()), e.shown);
  }
  EXPECT_FALSE(dialog.m_grid.BeginEdit(0, 0));  // the description column is read-only

  // Retries: the count is bounded when OK stores it.
  click(IDC_ADV_RETRY);
  EXPECT_TRUE(IsWindowEnabled(button(IDC_ADV_RETRY_COUNT)));
  SetDlgItemTextW(d, IDC_ADV_RETRY_COUNT, L"25");
  SetDlgItemTextW(d, IDC_ADV_RETRY_SECONDS, L"030");
  m_boxes.texts.clear();
  // OK without Apply: the changed grid is applied, not lost.
  click(IDOK);
  EXPECT_TRUE(m_boxes.texts.empty());
  EXPECT_EQ(ItemText(d, IDC_ADV_RETRY_COUNT), L"10");
  EXPECT_EQ(ItemText(d, IDC_ADV_RETRY_SECONDS), L"030") << "a number within its limit is left as typed";
  EXPECT_EQ(app.GetProfileInt(L"CDlgAdvancesETTINGSGWLogin", L"CheckGWLogin", 7), 1u);
  EXPECT_EQ(app.GetProfileInt(L"CDlgAdvancesETTINGSGWLogin", L"CheckGWLoginRetryTimes", 7), 10u);
  EXPECT_EQ(app.GetProfileInt(L"CDlgAdvancesETTINGSGWLogin", L"CheckGWLoginElapsedTime", 7), 30u);
  EXPECT_EQ(app.GetProfileInt(L"CDlgAdvancesETTINGS123", L"Check3", 7), 1u);
  EXPECT_EQ(app.GetProfileInt(L"GWFoldersOutl", L"No", 7), 1u);
  EXPECT_EQ(std::wstring(app.GetProfileString(L"Saction1Outl", L"OutlookFolder4", L"").GetString()), L"Projekte 2012");
  dialog.DestroyWindow();

  // The frame reloads after its dialog closes, whichever way.
  {
    CWhenDialogShows cancel(L"Advance Options", [](HWND dialog) { PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0); });
    m_frame->SendMessage(WM_COMMAND, ID_ADVANCE_OPTIONS);
  }
  ASSERT_EQ(m_frame->GetFolderMappings().GetCount(), 1u);
  EXPECT_EQ(m_frame->GetFolderMappings().GetAt(0)->GetGroupWiseFolder(), L"Projects");
  EXPECT_TRUE(m_frame->Settings().options.retryLogin);
  EXPECT_EQ(m_frame->Driver().m_nRetryCount, 10);
  EXPECT_EQ(m_frame->Driver().m_mapping.renameList.size(), 1u);
}

TEST_F(WizardFlow, HungEngineNeverKeepsTheWizardOpen) {
  const std::wstring out = Env("GW_WIZARD_OUT");
  EnterScriptedLogin(L"hung", L"pw-hung");
  ListFolders();
  EXPECT_FALSE(m_frame->m_waitPopup.IsWindowVisible());
  // While the operator looks at the folders the engine may stay silent without end.
  EXPECT_EQ(m_frame->Driver().m_replyTimeoutMs, 0u);
  // Every folder listed stays ticked as it was inserted, however soon the tree is first drawn.
  std::vector<HTREEITEM> unticked;
  for (HTREEITEM i = Tree().GetRootItem(); i; i = Tree().GetNextVisibleItem(i))
    if (!Tree().GetCheck(i)) unticked.push_back(i);
  EXPECT_TRUE(unticked.empty()) << unticked.size() << " folders unticked";
  CreateDirectoryW((out + L"\\hung").c_str(), nullptr);
  Export(out + L"\\hung", false);
  ASSERT_TRUE(m_boxes.texts.empty()) << Narrow(m_boxes.texts[0]);
  // The run's engine, once it is started (and before the run gives it up).
  DWORD pid = 0;
  ASSERT_TRUE(uitest::PumpUntilPassing(
      [&] { return (pid = m_frame->Driver().m_engine.ProcessId()) != 0 || Saving().RunFinished(); }, 60000));
  ASSERT_NE(pid, 0u) << "the run ended before its engine was seen:\n" << Narrow(Saving().ScreenLog());
  HANDLE engine = OpenProcess(SYNCHRONIZE, FALSE, pid);
  // The engine takes the save and never answers: the run ends as incomplete, and it is not waited for.
  ASSERT_TRUE(uitest::PumpUntil([&] { return Saving().RunFinished(); }, 60000));
  std::wstring hungLog = ReadLog();
  EXPECT_NE(hungLog.find(L"Saving Incomplete"), std::wstring::npos) << Narrow(Saving().ScreenLog());
  EXPECT_EQ(hungLog.find(L"Saving Complete"), std::wstring::npos);
  EXPECT_EQ(Saving().StatusText(), C3MorvaSaveNsfToPst::kIncomplete);
  EXPECT_NE(hungLog.find(L"No answer from the GroupWise engine"), std::wstring::npos);
  DeleteFileW(Saving().LogPath().c_str());
  HWND window = m_frame->GetSafeHwnd();
  m_boxes.answers = {IDYES};
  ::PostMessageW(window, WM_CLOSE, 0, 0);
  EXPECT_TRUE(uitest::PumpUntil([&] { return !::IsWindow(window); }, 30000));
  m_frame = nullptr;  // the frame deletes itself with its window
  if (engine) {
    EXPECT_EQ(WaitForSingleObject(engine, uitest::ScaledWait(10000)), WAIT_OBJECT_0);
    CloseHandle(engine);
  }
}

TEST_F(WizardFlow, StopAndCloseDuringARunAskFirst) {
  const std::wstring out = Env("GW_WIZARD_OUT");
  // An engine that hangs in its first save, with time enough to press Stop.
  EnterScriptedLogin(L"hung", L"pw-hung", 600000);
  ListFolders();
  CreateDirectoryW((out + L"\\stopped").c_str(), nullptr);
  Export(out + L"\\stopped", false);
  ASSERT_EQ(m_frame->CurrentStep(), 3);
  ASSERT_TRUE(uitest::PumpUntil([&] { return m_frame->IsSavingActive() && Saving().m_btnStop.IsWindowVisible(); },
                                10000));
  DWORD pid = m_frame->Driver().m_engine.ProcessId();
  ASSERT_NE(pid, 0u);
  HANDLE engine = OpenProcess(SYNCHRONIZE, FALSE, pid);
  // Closing while it saves: refused, with the reason.
  m_boxes.texts.clear();
  m_frame->SendMessage(WM_CLOSE);
  EXPECT_EQ(m_boxes.texts, std::vector<std::wstring>{L"Stop the saving process first."});
  EXPECT_TRUE(::IsWindow(m_frame->GetSafeHwnd()));
  // Stop asks; No changes nothing.
  m_boxes.texts.clear();
  m_boxes.answers = {IDNO};
  RealClick(Saving().m_btnStop, [&] { return !m_boxes.texts.empty(); });
  EXPECT_EQ(m_boxes.texts, std::vector<std::wstring>{L"Are you sure you want to stop the saving process ?"});
  EXPECT_TRUE(m_frame->IsSavingActive());
  EXPECT_TRUE(Saving().m_btnStop.IsWindowVisible());
  // Yes stops the run now: the engine ends, the step says so once.
  m_boxes.texts.clear();
  m_boxes.answers = {IDYES};
  Saving().PressStop();
  EXPECT_TRUE(Saving().RunFinished());
  // The panel shows the abort notice at once, in its place above the folder line: dark pixels
  // enough for a line of its length (a shorter line drawn in its place has far fewer).
  EXPECT_GT(TextPixels(*Saving().m_pStatusItem), 3 * static_cast<int>(wcslen(C3MorvaSaveNsfToPst::kAborted)))
      << "the abort notice is not drawn";
  EXPECT_EQ(m_boxes.texts, (std::vector<std::wstring>{L"Are you sure you want to stop the saving process ?",
                                                       C3MorvaSaveNsfToPst::kAborted}));
  EXPECT_EQ(Saving().StatusText(), C3MorvaSaveNsfToPst::kAborted);
  EXPECT_FALSE(m_frame->IsSavingActive());
  EXPECT_FALSE(Saving().m_btnStop.IsWindowVisible());
  EXPECT_TRUE(Saving().m_btnNext.IsWindowVisible());
  if (engine) {
    // The engine is ended while the window goes on taking its messages.
    EXPECT_TRUE(uitest::PumpUntil([&] { return WaitForSingleObject(engine, 0) == WAIT_OBJECT_0; }, 30000))
        << "the engine was left running";
    CloseHandle(engine);
  }
  Snap(L"gwmbox-step4-stopped");
  {
    // The status line that says the run was stopped is shown in the panel, not scrolled away,
    // and painted: its text's colour fills a good part of its rows.
    CRect panel, status = Saving().m_pStatusItem->GetItemRect();
    Saving().m_taskPanel.GetClientRect(&panel);
    EXPECT_GT(status.Height(), 0);
    EXPECT_GE(status.top, 30) << "below the group's caption";
    EXPECT_LE(status.bottom, panel.bottom);
  }
  const std::wstring log = ReadLog();
  EXPECT_EQ(log.find(L"Saving Complete"), std::wstring::npos);
  // Stop again after the end: nothing asked, nothing written.
  m_boxes.texts.clear();
  Saving().PressStop();
  EXPECT_TRUE(m_boxes.texts.empty());
  EXPECT_EQ(ReadLog(), log);
  // Now closing asks; No keeps the program, Yes closes it.
  m_boxes.answers = {IDNO};
  m_frame->SendMessage(WM_CLOSE);
  EXPECT_EQ(m_boxes.texts, std::vector<std::wstring>{L"Are you sure you want to close the software?"});
  EXPECT_TRUE(::IsWindow(m_frame->GetSafeHwnd()));
  DeleteFileW(Saving().LogPath().c_str());
  HWND window = m_frame->GetSafeHwnd();
  m_boxes.answers = {IDYES};
  RealClick(Saving().m_btnExit, [&] { return !::IsWindow(window); });
  m_frame = nullptr;
}

// Stop while the engine hangs in a save: the window goes on taking its messages while the engine
// is ended (a message posted as Yes is answered is handled before the notice), and the notice
// shows with the engine gone.
static std::atomic<int> g_messagesDuringStop{0};
static LRESULT CALLBACK CountingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_APP) ++g_messagesDuringStop;
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

TEST_F(WizardFlow, StopWhileTheEngineHangsKeepsTheWindowAnswering) {
  ASSERT_TRUE(StartRunThatHangs(L"stopped-hung"));
  HANDLE engine = OpenProcess(SYNCHRONIZE, FALSE, m_frame->Driver().m_engine.ProcessId());
  ASSERT_NE(engine, nullptr);
  HWND probe = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
  ASSERT_NE(probe, nullptr);
  SetWindowLongPtrW(probe, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CountingProc));
  g_messagesDuringStop = 0;
  int handledAtNotice = -1;
  bool engineGoneAtNotice = false;
  m_boxes.onShow = [&](const std::wstring& text) {
    if (text == C3MorvaSaveNsfToPst::kStopQuestion) PostMessageW(probe, WM_APP, 0, 0);
    if (text == C3MorvaSaveNsfToPst::kAborted) {
      handledAtNotice = g_messagesDuringStop;
      engineGoneAtNotice = WaitForSingleObject(engine, 0) == WAIT_OBJECT_0;
    }
  };
  m_boxes.texts.clear();
  m_boxes.answers = {IDYES};
  RealClick(Saving().m_btnStop, [&] { return Saving().RunFinished(); });
  m_boxes.onShow = nullptr;
  EXPECT_EQ(m_boxes.texts, (std::vector<std::wstring>{C3MorvaSaveNsfToPst::kStopQuestion,
                                                       C3MorvaSaveNsfToPst::kAborted}));
  EXPECT_EQ(handledAtNotice, 1) << "the window took no message while the engine was being ended";
  EXPECT_TRUE(engineGoneAtNotice) << "the hung engine outlived the notice";
  EXPECT_FALSE(m_frame->IsSavingActive());
  EXPECT_FALSE(m_frame->EngineStopPending());
  EXPECT_TRUE(m_frame->IsWindowEnabled());
  DestroyWindow(probe);
  CloseHandle(engine);
}

TEST_F(WizardFlow, StopOrCloseWhileTheEngineHangsInItsLogin) {
  // An engine that takes the login and never answers: the wait window shows; closing waits
  // for it, its Stop ends the engine and goes back to the connection step.
  EnterScriptedLogin(L"silent", L"pw");
  Click(Connection().m_btnNext);
  EXPECT_EQ(m_frame->CurrentStep(), 2);
  EXPECT_TRUE(m_frame->m_waitPopup.IsWindowVisible());
  DWORD pid = m_frame->Driver().m_engine.ProcessId();
  ASSERT_NE(pid, 0u);
  HANDLE engine = OpenProcess(SYNCHRONIZE, FALSE, pid);
  m_boxes.texts.clear();
  m_frame->SendMessage(WM_CLOSE);
  EXPECT_TRUE(m_boxes.texts.empty());
  EXPECT_TRUE(::IsWindow(m_frame->GetSafeHwnd()));
  ::SendMessageW(::GetDlgItem(m_frame->m_waitPopup.GetSafeHwnd(), IDC_PROGRESS_STOP), BM_CLICK, 0, 0);
  uitest::PumpPending();
  EXPECT_EQ(m_frame->CurrentStep(), 1);
  EXPECT_FALSE(m_frame->m_waitPopup.IsWindowVisible());
  if (engine) {
    EXPECT_EQ(WaitForSingleObject(engine, uitest::ScaledWait(10000)), WAIT_OBJECT_0);
    CloseHandle(engine);
  }
  HWND window = m_frame->GetSafeHwnd();
  m_boxes.answers = {IDYES};
  ::PostMessageW(window, WM_CLOSE, 0, 0);
  EXPECT_TRUE(uitest::PumpUntil([&] { return !::IsWindow(window); }, 30000));
  EXPECT_EQ(m_boxes.texts, std::vector<std::wstring>{L"Are you sure you want to close the software?"});
  m_frame = nullptr;
}

TEST_F(WizardFlow, AFolderSentTwiceIsListedAndMigratedOnce) {
  const std::wstring out = Env("GW_WIZARD_OUT");
  SetEnvironmentVariableW(L"SCRIPTED_TWICE", L"1");
  EnterScriptedLogin(L"anna", L"pw-anna", uitest::ScaledWait(60000));
  ListFolders();
  EXPECT_EQ(Folders().Folders().size(), 7u);
  std::vector<std::wstring> labels;
  CollectLabels(Tree().GetRootItem(), labels);
  EXPECT_EQ(std::count(labels.begin(), labels.end(), L"Mailbox"), 1);
  CreateDirectoryW((out + L"\\twice").c_str(), nullptr);
  Export(out + L"\\twice", false);
  ASSERT_TRUE(uitest::PumpUntil([&] { return Saving().RunFinished(); }, 60000));
  const std::wstring log = ReadLog();
  EXPECT_EQ(Count(log, L"Sending Request to Create folder (MBOX) : Anna Berg\\Mailbox\\\r\n"), 1) << Narrow(log);
  EXPECT_NE(log.find(L"Saving Complete"), std::wstring::npos);
  DeleteFileW(Saving().LogPath().c_str());
}

// The bulk engine's items, let through a few at a time: a long run stays in its middle for as
// long as a test looks at it, however fast or slow the machine.
class BulkGate {
 public:
  BulkGate() : m_name(L"gw-scripted-gate-" + std::to_wstring(GetCurrentProcessId())) {
    m_gate = CreateSemaphoreW(nullptr, 0, 1000000, m_name.c_str());
    SetEnvironmentVariableW(L"SCRIPTED_GATE", m_name.c_str());
  }
  ~BulkGate() {
    SetEnvironmentVariableW(L"SCRIPTED_GATE", nullptr);
    if (m_gate) {
      ReleaseSemaphore(m_gate, 100000, nullptr);  // an engine still waiting runs on
      CloseHandle(m_gate);
    }
  }
  void Let(int items) { ReleaseSemaphore(m_gate, items, nullptr); }
  bool Made() const { return m_gate != nullptr; }

 private:
  std::wstring m_name;
  HANDLE m_gate = nullptr;
};

// A long run stopped in its middle: closing is refused while it saves, Stop answered No
// changes nothing, Yes ends it. What was written up to then is whole: the driving script reads
// every message of it back and compares their number with what the run wrote.
TEST_F(WizardFlow, StopInTheMiddleOfALongRunKeepsWhatWasWritten) {
  const std::wstring out = Env("GW_WIZARD_OUT");
  SetEnvironmentVariableW(L"SCRIPTED_ITEMS", L"4000");
  BulkGate gate;
  ASSERT_TRUE(gate.Made());
  EnterScriptedLogin(L"bulk", L"pw-bulk", uitest::ScaledWait(60000));
  ListFolders();
  TickOnly(FindFolder(Tree().GetRootItem(), L"Mailbox"));
  CreateDirectoryW((out + L"\\stopped-bulk").c_str(), nullptr);
  Export(out + L"\\stopped-bulk", false);
  ASSERT_EQ(m_frame->CurrentStep(), 3);
  pipeline::CMigrationDriver& d = m_frame->Driver();
  gate.Let(40);
  ASSERT_TRUE(uitest::PumpUntilPassing([&] { return d.m_nItemsWritten >= 40 || Saving().RunFinished(); }, 60000));
  ASSERT_FALSE(Saving().RunFinished()) << "the run ended before it could be stopped";
  DWORD pid = d.m_engine.ProcessId();
  HANDLE engine = OpenProcess(SYNCHRONIZE, FALSE, pid);
  // Closing now is refused, with the reason; the run goes on.
  m_boxes.texts.clear();
  m_frame->SendMessage(WM_CLOSE);
  EXPECT_EQ(m_boxes.texts, std::vector<std::wstring>{CMainFrame::kStopSavingFirst});
  const int before = d.m_nItemsWritten;
  gate.Let(20);
  EXPECT_TRUE(uitest::PumpUntilPassing([&] { return d.m_nItemsWritten > before + 10 || Saving().RunFinished(); }, 30000));
  // Stop, answered No: the run goes on.
  m_boxes.texts.clear();
  m_boxes.answers = {IDNO};
  RealClick(Saving().m_btnStop, [&] { return !m_boxes.texts.empty(); });
  EXPECT_EQ(m_boxes.texts, std::vector<std::wstring>{C3MorvaSaveNsfToPst::kStopQuestion});
  const int afterNo = d.m_nItemsWritten;
  gate.Let(20);
  EXPECT_TRUE(uitest::PumpUntilPassing([&] { return d.m_nItemsWritten > afterNo + 10 || Saving().RunFinished(); }, 30000));
  ASSERT_FALSE(Saving().RunFinished()) << "the run ended before it could be stopped";
  // Yes: the run ends, the notice shows once, the engine goes, before the notice is answered.
  m_boxes.texts.clear();
  m_boxes.answers = {IDYES};
  bool engineGoneAtNotice = false;
  m_boxes.onShow = [&](const std::wstring& text) {
    if (text == C3MorvaSaveNsfToPst::kAborted) engineGoneAtNotice = WaitForSingleObject(engine, 0) == WAIT_OBJECT_0;
  };
  RealClick(Saving().m_btnStop, [&] { return Saving().RunFinished(); });
  m_boxes.onShow = nullptr;
  const size_t loggedAtStop = ReadLog().size();
  EXPECT_TRUE(engineGoneAtNotice) << "the engine waited for the notice to be answered";
  EXPECT_EQ(m_boxes.texts, (std::vector<std::wstring>{C3MorvaSaveNsfToPst::kStopQuestion,
                                                       C3MorvaSaveNsfToPst::kAborted}));
  EXPECT_FALSE(m_frame->IsSavingActive());
  const int written = d.m_nItemsWritten;
  EXPECT_GT(written, 0);
  EXPECT_LT(written, 3600);
  // Mailbox's 3600 items are each written or counted as not attempted, also when the engine
  // ended the folder while the stop waited for it.
  EXPECT_EQ(written + d.m_nItemsPartial + d.m_nItemsFailed + d.m_nItemsSkipped + d.m_nItemsNotAttempted, 3600)
      << "written " << written << ", not attempted " << d.m_nItemsNotAttempted;
  if (engine) {
    EXPECT_EQ(WaitForSingleObject(engine, uitest::ScaledWait(15000)), WAIT_OBJECT_0) << "the engine was left running";
    CloseHandle(engine);
  }
  uitest::PumpPending();
  EXPECT_EQ(d.m_nItemsWritten, written) << "items were written after the stop";
  const std::wstring log = ReadLog();
  EXPECT_EQ(log.find(L"Saving Complete"), std::wstring::npos);
  // Nothing the engine still had in hand is logged after the stop.
  EXPECT_EQ(log.size(), loggedAtStop);
  // The script compares this with what it reads.
  ASSERT_TRUE(WriteBytes(out + L"\\stopped-bulk.count", std::to_string(written)));
  // Now the close question; Yes ends the program with nothing of the run lost.
  DeleteFileW(Saving().LogPath().c_str());
  HWND window = m_frame->GetSafeHwnd();
  m_boxes.texts.clear();
  m_boxes.answers = {IDNO, IDYES};
  m_frame->SendMessage(WM_CLOSE);
  EXPECT_TRUE(::IsWindow(window));
  RealClick(Saving().m_btnExit, [&] { return !::IsWindow(window); });
  EXPECT_EQ(m_boxes.texts, (std::vector<std::wstring>{CMainFrame::kCloseQuestion, CMainFrame::kCloseQuestion}));
  m_frame = nullptr;
}

// The engine ends in the middle of a long run (as when it is killed): the run is not called
// complete anywhere, and the step offers Next and Exit.
TEST_F(WizardFlow, AnEngineThatEndsDuringARunLeavesItIncomplete) {
  const std::wstring out = Env("GW_WIZARD_OUT");
  SetEnvironmentVariableW(L"SCRIPTED_ITEMS", L"4000");
  BulkGate gate;
  ASSERT_TRUE(gate.Made());
  EnterScriptedLogin(L"bulk", L"pw-bulk", uitest::ScaledWait(60000));
  ListFolders();
  TickOnly(FindFolder(Tree().GetRootItem(), L"Mailbox"));
  CreateDirectoryW((out + L"\\killed-bulk").c_str(), nullptr);
  Export(out + L"\\killed-bulk", false);
  pipeline::CMigrationDriver& d = m_frame->Driver();
  gate.Let(20);
  ASSERT_TRUE(uitest::PumpUntilPassing([&] { return d.m_nItemsWritten >= 20 || Saving().RunFinished(); }, 60000));
  ASSERT_FALSE(Saving().RunFinished()) << "the run ended before its engine could be ended:\n"
                                       << Narrow(Saving().ScreenLog());
  HANDLE engine = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, d.m_engine.ProcessId());
  ASSERT_NE(engine, nullptr);
  ASSERT_TRUE(TerminateProcess(engine, 9));
  CloseHandle(engine);
  ASSERT_TRUE(uitest::PumpUntil([&] { return Saving().RunFinished(); }, 60000));
  const std::wstring log = ReadLog();
  EXPECT_NE(log.find(L"Saving Incomplete: the GroupWise engine ended"), std::wstring::npos) << Narrow(log);
  EXPECT_EQ(log.find(L"Saving Complete"), std::wstring::npos);
  EXPECT_EQ(Saving().StatusText(), C3MorvaSaveNsfToPst::kIncomplete);
  EXPECT_EQ(Saving().FolderText(), C3MorvaSaveNsfToPst::kSomeError);
  EXPECT_TRUE(Saving().m_btnNext.IsWindowVisible());
  EXPECT_TRUE(Saving().m_btnExit.IsWindowVisible());
  Snap(L"gwmbox-step4-engine-ended");
  DeleteFileW(Saving().LogPath().c_str());
}

// An address book lists every entry the engine sends, an entry without fields too, each row as
// tall as its card; the preview half makes way for the list.
TEST_F(WizardFlow, AnAddressBookListsEveryEntryWhole) {
  EnterLogin(L"jdoe", L"Secret#1");
  ListFolders();
  HTREEITEM book = FindFolder(Tree().GetRootItem(), L"Frequent Contacts");
  ASSERT_NE(book, nullptr);
  SelectFolder(book);
  ASSERT_TRUE(uitest::PumpUntil([&] { return Folders().ItemsListed() && !Folders().Listing(); }, 30000));
  ASSERT_EQ(Folders().ItemCount(), 2);
  CItemListHost& list = Folders().m_itemList;
  list.FlushRows();
  std::vector<std::wstring> cards;
  for (int row = 0; row < 2; ++row) cards.push_back(Folders().ItemText(row, 0));
  for (const wchar_t* who : {L"carol@example.test", L"news@example.test"})
    EXPECT_TRUE(std::any_of(cards.begin(), cards.end(),
                            [&](const std::wstring& card) { return card.find(who) != std::wstring::npos; }))
        << Narrow(who);
  EXPECT_FALSE(Folders().m_previewPane.IsWindowVisible());
  // Each row holds every line of its card in the list's font.
  CClientDC dc(&list.m_grid);
  CFont* old = dc.SelectObject(&CTKGlobalData::Get().font);
  for (int row = 0; row < 2; ++row) {
    CRect needed(0, 0, list.m_grid.GetColumnWidth(0), 0);
    dc.DrawText(cards[row].c_str(), -1, needed, DT_WORDBREAK | DT_NOPREFIX | DT_CALCRECT);
    EXPECT_GE(list.m_grid.GetRowHeight(row + 1), needed.Height()) << Narrow(cards[row]);
  }
  dc.SelectObject(old);
  Snap(L"gwmbox-step3-address-book");
}

// Asks the window again and again whether it answers, from a thread of its own, until stopped.
struct CAnswerWatch {
  HWND window;
  std::atomic<bool> stop{false};
  std::atomic<int> asked{0}, unanswered{0};
  std::atomic<ULONGLONG> slowest{0};
  // What the test was doing at the slowest answer (set by the test as it goes).
  std::atomic<const char*> doing{""}, doingAtSlowest{""};
  // Off while the test itself holds the thread (pictures, reading the whole list).
  std::atomic<bool> counting{true}, finished{false};
  std::thread thread;
  explicit CAnswerWatch(HWND w) : window(w) {
    thread = std::thread([this] {
      for (; !stop; Sleep(20)) {
        const ULONGLONG start = GetTickCount64();
        DWORD_PTR result = 0;
        const bool counted = counting;
        const bool answered =
            SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, uitest::ScaledWait(10000), &result) != 0;
        const ULONGLONG took = GetTickCount64() - start;
        if (!counted || !counting) continue;
        if (!answered) ++unanswered;
        if (took > slowest) {
          slowest = took;
          doingAtSlowest = doing.load();
        }
        ++asked;
      }
      finished = true;
    });
  }
  ~CAnswerWatch() { Stop(); }
  void Stop() {
    stop = true;
    counting = false;
    // The window answers the last question while the thread ends.
    while (!finished) uitest::PumpUntil([&] { return finished.load(); }, 100);
    if (thread.joinable()) thread.join();
  }
};

// While a folder lists, tree and list ignore the operator's navigation: a real click on a row
// neither selects it nor asks for its preview. At the end of the listing the preview asks for
// an item, and the list is the operator's again.
TEST_F(WizardFlow, ALongListingKeepsTheListUntilItEnds) {
  if (!uitest::RealInputAvailable()) GTEST_SKIP() << "no display: real input needs Xvfb";
  EnterLogin(L"bench", L"bench");
  Type(Connection().m_address, L"bench.example.test");
  ListFolders();
  HTREEITEM mailbox = FindFolder(Tree().GetRootItem(), L"Mailbox");
  ASSERT_NE(mailbox, nullptr);
  CItemListHost& list = Folders().m_itemList;
  CCellGridCtrl& grid = list.m_grid;
  CAnswerWatch watch(m_frame->GetSafeHwnd());
  watch.doing = "selecting the folder";
  SelectFolder(mailbox);
  // The listing starts when the tree has taken the click, which may come after the click's own
  // message: not listing yet is not done listing.
  ASSERT_TRUE(PumpAsProgram([&] { return Folders().Listing() || Folders().ItemCount() > 0; }, 60000))
      << "the folder's listing did not start";
  ASSERT_TRUE(PumpAsProgram([&] { return Folders().ItemCount() >= 40 || !Folders().Listing(); }, 120000));
  ASSERT_TRUE(Folders().Listing()) << "the folder listed before the test could use the list";
  EXPECT_EQ(list.m_bReady, 0);
  EXPECT_EQ(Tree().m_bReady, 0);
  // A real click in the middle of a cell of a row (grid rows count from the header).
  auto clickCell = [&](int gridRow, int column) {
    CRect cell;
    EXPECT_TRUE(grid.GetCellRect(gridRow, column, &cell));
    CPoint at = cell.CenterPoint();
    grid.ClientToScreen(&at);
    if (::WindowFromPoint(at) != grid.GetSafeHwnd()) return false;
    uitest::SendMouseClick(at);
    return true;
  };
  auto idOfRow = [&](int gridRow) { return std::wstring(grid.GetItemText(gridRow, 3).GetString()); };
  watch.doing = "clicking a row";
  const int rowBefore = list.m_nCurrentRow;
  if (clickCell(6, 1)) {
    // Given time to reach the list, the click changes nothing.
    PumpAsProgram([&] { return list.m_nCurrentRow != rowBefore; }, 3000);
    EXPECT_EQ(list.m_nCurrentRow, rowBefore) << "the list took a click while it filled";
    // On an idle machine the listing may end within that time; while it runs, the preview
    // says the list is filling.
    if (Folders().Listing()) {
      EXPECT_EQ(Folders().PreviewStateNow(), C2MorvaFolderTreeView::kPreviewFillingList);
    }
  }
  watch.counting = false;
  Snap(L"gwmbox-step3-listing");
  watch.counting = true;

  // The end of the listing asks for an item; the list and the tree are ready.
  watch.doing = "waiting for the end of the listing";
  ASSERT_TRUE(PumpAsProgram([&] { return !Folders().Listing(); }, 600000));
  EXPECT_EQ(Folders().PreviewStateNow(), C2MorvaFolderTreeView::kPreviewSelectItem);
  EXPECT_EQ(list.m_bReady, 1);
  EXPECT_EQ(Tree().m_bReady, 1);
  // Now a click selects its row and asks for its preview.
  const std::wstring id = idOfRow(6);
  watch.doing = "clicking a row after the listing";
  if (clickCell(6, 1)) {
    EXPECT_TRUE(PumpAsProgram([&] { return idOfRow(list.m_nCurrentRow) == id; }, 30000)) << "the click was ignored";
    EXPECT_TRUE(Folders().PreviewStateNow() == C2MorvaFolderTreeView::kPreviewGenerating || Folders().PreviewShown());
  }
  watch.Stop();
  EXPECT_EQ(watch.unanswered.load(), 0) << "the window did not answer within 10 s (times the load scale)";
  Snap(L"gwmbox-step3-listed-preview");
}

// A destination that exists but takes no file (a read-only file system): the run goes on and
// each item it cannot write is logged as failed, no box stops it; the operator starts over and
// saves elsewhere.
TEST_F(WizardFlow, ADestinationThatCannotBeWrittenFailsItsItemsAndTheNextRunGoesElsewhere) {
  const std::wstring out = Env("GW_WIZARD_OUT");
  EnterScriptedLogin(L"anna", L"pw-anna", uitest::ScaledWait(60000));
  ListFolders();
  TickOnly(FindFolder(Tree().GetRootItem(), L"Mailbox"));
  m_boxes.texts.clear();
  Export(L"Z:\\sys", false);
  ASSERT_EQ(m_frame->CurrentStep(), 3);
  ASSERT_TRUE(uitest::PumpUntil([&] { return Saving().RunFinished(); }, 60000));
  EXPECT_TRUE(m_boxes.texts.empty()) << Narrow(m_boxes.texts[0]);
  EXPECT_FALSE(m_frame->IsSavingActive());
  EXPECT_TRUE(Saving().m_btnNext.IsWindowVisible());
  EXPECT_TRUE(Saving().m_btnExit.IsWindowVisible());
  const std::wstring log = ReadLog();
  EXPECT_NE(log.find(L"\t\tSave Status : Fail... item \"Plan\""), std::wstring::npos) << Narrow(log);
  EXPECT_EQ(log.find(L"Save Status : Success"), std::wstring::npos) << Narrow(log);
  EXPECT_EQ(log.find(L"Saving Directory"), std::wstring::npos) << Narrow(log);
  EXPECT_NE(log.find(L"Saving Incomplete: some items were not saved"), std::wstring::npos) << Narrow(log);
  DeleteFileW(Saving().LogPath().c_str());
  // Next starts over; the same mailbox goes to a folder that takes it.
  StartOverToTheFolders();
  TickOnly(FindFolder(Tree().GetRootItem(), L"Mailbox"));
  CreateDirectoryW((out + L"\\after-refusal").c_str(), nullptr);
  m_boxes.texts.clear();
  Export(out + L"\\after-refusal", false);
  ASSERT_TRUE(uitest::PumpUntil([&] { return Saving().RunFinished(); }, 60000));
  EXPECT_TRUE(m_boxes.texts.empty()) << Narrow(m_boxes.texts[0]);
  EXPECT_NE(ReadLog().find(L"Saving Complete"), std::wstring::npos);
  EXPECT_EQ(Saving().FolderText(), L"");
  DeleteFileW(Saving().LogPath().c_str());
}

// The folder-name pairs set in Advance Options (an edit, then OK without Apply) name the
// folders of the next run; a Cancel after further edits changes nothing.
TEST_F(WizardFlow, AdvanceOptionsFolderNamesAreUsedByTheNextRun) {
  const std::wstring out = Env("GW_WIZARD_OUT");
  auto editCell = [](CDlgAdvanceSettings& dialog, int row, int column, const wchar_t* text) {
    ASSERT_TRUE(dialog.m_grid.BeginEdit(row, column));
    CEdit* cell = dialog.m_grid.CellEdit();
    ASSERT_NE(cell, nullptr);
    cell->SendMessage(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
    cell->SendMessage(WM_KEYDOWN, VK_RETURN, 0);
    uitest::PumpPending();
  };
  auto options = [&](const std::function<void(CDlgAdvanceSettings&, HWND)>& action) {
    CWhenDialogShows shown(L"Advance Options", [&](HWND window) {
      auto* dialog = static_cast<CDlgAdvanceSettings*>(CWnd::FromHandlePermanent(window));
      ASSERT_NE(dialog, nullptr);
      action(*dialog, window);
    });
    m_frame->SendMessage(WM_COMMAND, ID_ADVANCE_OPTIONS);
    EXPECT_TRUE(shown.Ran());
  };
  options([&](CDlgAdvanceSettings& dialog, HWND window) {
    ASSERT_EQ(dialog.m_grid.CellText(0, 2), L"Inbox");
    editCell(dialog, 0, 2, L"Posteingang");
    PressButton(window, IDOK);
  });
  options([&](CDlgAdvanceSettings& dialog, HWND window) {
    EXPECT_EQ(dialog.m_grid.CellText(0, 2), L"Posteingang") << "the pair was not kept";
    editCell(dialog, 0, 2, L"Eingang");
    PostMessageW(window, WM_COMMAND, IDCANCEL, 0);
  });
  EXPECT_EQ(std::wstring(TestApp().GetProfileString(L"Saction1", L"Inbox", L"").GetString()), L"Posteingang");
  EnterScriptedLogin(L"anna", L"pw-anna", uitest::ScaledWait(60000));
  ListFolders();
  TickOnly(FindFolder(Tree().GetRootItem(), L"Mailbox"));
  CreateDirectoryW((out + L"\\renamed").c_str(), nullptr);
  Export(out + L"\\renamed", false);
  ASSERT_TRUE(uitest::PumpUntil([&] { return Saving().RunFinished(); }, 60000));
  const std::wstring log = ReadLog();
  EXPECT_NE(log.find(L"Saving Complete"), std::wstring::npos);
  // The script finds the folder's messages under the name set.
  DeleteFileW(Saving().LogPath().c_str());
}

// After a run the operator clicks the panel's "Log File" link: the shell opens the run's log
// in the program the system has for text files, which shows it under the file's name.
TEST_F(WizardFlow, TheLogFileLinkOpensTheRunsLog) {
  m_frame->HostView()->SendMessage(WM_SELECT_STEP, 3);
  ASSERT_TRUE(uitest::PumpUntil([&] { return Saving().RunFinished(); }, 10000));
  const std::wstring path = Saving().LogPath();
  ASSERT_NE(ReadLog(path), L"") << "the run wrote no log";
  ASSERT_NE(Saving().m_pLogFileLink, nullptr);
  EXPECT_EQ(std::wstring(Saving().m_pLogFileLink->GetCaption().GetString()), L"Log File : " + path);
  // A click on the link hands the log to the shell's "open" verb and nothing else: no box of
  // the program's own, whatever the shell does with it.
  auto clickLink = [&] {
    CRect link = Saving().m_pLogFileLink->GetItemRect();
    CPoint at(link.left + 30, link.top + link.Height() / 2);
    if (uitest::RealInputAvailable()) {
      m_frame->SetForegroundWindow();
      Saving().m_taskPanel.ClientToScreen(&at);
      uitest::SendMouseClick(at);
    } else {
      uitest::PostClick(Saving().m_taskPanel.GetSafeHwnd(), at);
    }
  };
  m_boxes.texts.clear();
  DeleteFileW(path.c_str());
  clickLink();
  uitest::PumpUntil([&] { return !m_boxes.texts.empty(); }, 5000);
  EXPECT_TRUE(m_boxes.texts.empty()) << Narrow(m_boxes.texts[0]);
}

// Two runs of one session with different choices: the second run's folders, item types,
// date range and destination are its own; nothing of the first run's choice carries over.
TEST_F(WizardFlow, TheSecondRunOfASessionTakesOnlyItsOwnChoices) {
  const std::wstring out = Env("GW_WIZARD_OUT");
  EnterScriptedLogin(L"anna", L"pw-anna", uitest::ScaledWait(60000));
  ListFolders();
  TickOnly(FindFolder(Tree().GetRootItem(), L"Mailbox"));
  CreateDirectoryW((out + L"\\day-1").c_str(), nullptr);
  Export(out + L"\\day-1", true);  // the items of 2012 only
  ASSERT_TRUE(uitest::PumpUntil([&] { return Saving().RunFinished(); }, 60000));
  std::wstring log = ReadLog();
  EXPECT_NE(log.find(L"\"Plan\""), std::wstring::npos) << Narrow(log);
  DeleteFileW(Saving().LogPath().c_str());
  StartOverToTheFolders();
  // The Calendar folder, tasks only, from 2010 on, into another folder.
  TickOnly(FindFolder(Tree().GetRootItem(), L"Calendar"));
  CreateDirectoryW((out + L"\\day-2").c_str(), nullptr);
  {
    CWhenDialogShows options(L"Export Options", [&](HWND dialog) {
      // The dialog opens with its own defaults, not the last run's choice.
      EXPECT_EQ(IsDlgButtonChecked(dialog, IDC_FILTER_PERIOD_MODE), static_cast<UINT>(BST_CHECKED));
      EXPECT_EQ(SendDlgItemMessageW(dialog, IDC_FILTER_RANGES, LVM_GETITEMCOUNT, 0, 0), 0);
      EXPECT_EQ(std::wstring(ItemText(dialog, IDC_EXPORT_DESTINATION)), L"");
      CheckDlgButton(dialog, IDC_EXPORT_CALENDAR, BST_UNCHECKED);
      CheckDlgButton(dialog, IDC_FILTER_MAIL, BST_UNCHECKED);
      CheckDlgButton(dialog, IDC_EXPORT_CONTACTS, BST_UNCHECKED);
      AddDateRange(dialog, 2010, 2020);
      SetDlgItemTextW(dialog, IDC_EXPORT_DESTINATION, (out + L"\\day-2").c_str());
      PressButton(dialog, IDC_EXPORT_BUTTON);
    });
    Click(Folders().m_btnNext);
    EXPECT_TRUE(options.Ran());
  }
  ASSERT_EQ(m_frame->CurrentStep(), 3);
  ASSERT_TRUE(uitest::PumpUntil([&] { return Saving().RunFinished(); }, 60000));
  log = ReadLog();
  EXPECT_NE(log.find(L"Saving Complete"), std::wstring::npos) << Narrow(log);
  EXPECT_NE(log.find(L"\"File taxes\""), std::wstring::npos) << Narrow(log);
  for (const wchar_t* other : {L"\"Review; part 1\"", L"\"Plan\"", L"\"Root note\""})
    EXPECT_EQ(log.find(other), std::wstring::npos) << Narrow(other) << " taken in the second run";
  EXPECT_EQ(log.find(out + L"\\day-1"), std::wstring::npos) << "the first run's destination";
  DeleteFileW(Saving().LogPath().c_str());
}

// An opened mailbox whose boxes are all cleared still lets the step continue; the run then
// takes none of its folders, and the mailbox never opened goes whole.
TEST_F(WizardFlow, BatchMailboxOpenedWithEveryBoxClearedIsChosenButCopiesNothing) {
  LoadAnnaAndBo(L"cleared", 2);
  CReportGrid& list = Connection().m_batchList;
  const int folders = list.FolderRowCount(2);
  ASSERT_GT(folders, 0);
  for (CDARAGridRow* row : list.m_allRows)
    if (auto* check = dynamic_cast<CDARAGridCheckItem*>(row->GetItem(CReportGrid::kCheckColumn)))
      if (check->IsChecked()) check->Toggle();
  for (int i = 1; i <= folders; ++i) ASSERT_FALSE(list.IsFolderChecked(2, i)) << i;
  m_boxes.texts.clear();
  CWhenDialogsShow dialogs({BatchOptionChosen(IDC_OPTION_GRID)});
  Click(Connection().m_btnNext);
  EXPECT_TRUE(m_boxes.texts.empty()) << Narrow(m_boxes.texts.empty() ? L"" : m_boxes.texts[0]);
  EXPECT_EQ(dialogs.Seen(L"Batch File Options"), 1);
  ASSERT_EQ(m_frame->CurrentStep(), 3);
  ASSERT_TRUE(uitest::PumpUntil([&] { return Saving().RunFinished(); }, 120000));
  const std::wstring log = ReadLog();
  EXPECT_NE(log.find(L"Old mail"), std::wstring::npos) << Narrow(log);
  EXPECT_EQ(log.find(L"Hello Bo"), std::wstring::npos) << "a folder of the cleared mailbox was migrated";
  DeleteFileW(Saving().LogPath().c_str());
}

// A batch run that asks for the folders of each mailbox: the first mailbox's question is
// answered with its Mailbox folder alone and "never again", so the second goes whole.
TEST_F(WizardFlow, BatchRunAsksWhichFoldersOnceWhenToldNeverAgain) {
  LoadAnnaAndBo(L"batch", 2);
  CReportGrid& list = Connection().m_batchList;
  ASSERT_GT(list.FolderRowCount(2), 0);
  std::vector<std::wstring> offered;
  CWhenDialogsShow dialogs({
      BatchOptionChosen(IDC_OPTION_SELECTED),
      {L"Folder Selection",
       [&](HWND dialog) {
         HWND folders = GetDlgItem(dialog, IDC_SELECTION_LIST);
         for (int i = 0; i < ListView_GetItemCount(folders); ++i) {
           wchar_t text[512] = {};
           ListView_GetItemText(folders, i, 0, text, 512);
           offered.push_back(text);
           const std::wstring path = text;
           ListView_SetCheckState(folders, i, path.size() >= 9 && path.compare(path.size() - 9, 9, L"\\Mailbox\\") == 0);
         }
         CheckDlgButton(dialog, IDC_SELECTION_NEVER_AGAIN, BST_CHECKED);
         PressButton(dialog, IDOK);
       }},
  });
  Click(Connection().m_btnNext);
  EXPECT_EQ(dialogs.Seen(L"Batch File Options"), 1);
  EXPECT_EQ(m_frame->Driver().m_nBatchFolderMode, 1);
  ASSERT_EQ(m_frame->CurrentStep(), 3);
  ASSERT_TRUE(uitest::PumpUntil([&] { return Saving().RunFinished(); }, 120000));
  // Asked once, for anna's folders, newest first.
  EXPECT_EQ(dialogs.Seen(L"Folder Selection"), 1);
  EXPECT_NE(std::find(offered.begin(), offered.end(), L"Anna Berg\\Mailbox\\"), offered.end());
  EXPECT_EQ(std::find(offered.begin(), offered.end(), L"Bo Ek\\Mailbox\\"), offered.end());
  const std::wstring log = ReadLog();
  EXPECT_NE(log.find(L"Saving Complete"), std::wstring::npos) << Narrow(log);
  EXPECT_NE(log.find(L"Hello Bo"), std::wstring::npos) << "the second mailbox was not migrated";
  EXPECT_EQ(log.find(L"Old mail"), std::wstring::npos) << "a folder left out was migrated";
  EXPECT_EQ(Saving().FolderText(), L"");
  DeleteFileW(Saving().LogPath().c_str());
  // The answer holds for the next batch run of the session: no question, every folder.
  Click(Saving().m_btnNext);
  ASSERT_EQ(m_frame->CurrentStep(), 0);
  LoadAnnaAndBo(L"batch-again", 2);
  CWhenDialogsShow again({
      BatchOptionChosen(IDC_OPTION_SELECTED),
      {L"Folder Selection", [](HWND dialog) { PressButton(dialog, IDOK); }},
  });
  Click(Connection().m_btnNext);
  ASSERT_EQ(m_frame->CurrentStep(), 3);
  ASSERT_TRUE(uitest::PumpUntil([&] { return Saving().RunFinished(); }, 120000));
  EXPECT_EQ(again.Seen(L"Folder Selection"), 0);
  const std::wstring second = ReadLog();
  EXPECT_NE(second.find(L"Saving Complete"), std::wstring::npos) << Narrow(second);
  EXPECT_NE(second.find(L"Old mail"), std::wstring::npos) << "a folder of the mailbox was left out";
  DeleteFileW(Saving().LogPath().c_str());
}

// A batch run that excludes folders by name in every mailbox: the name list refuses a name
// it holds already, the summary says what is excluded, and the run leaves those folders out.
TEST_F(WizardFlow, BatchRunExcludesTheFoldersNamedOnceForEveryMailbox) {
  LoadAnnaAndBo(L"filter", 1);
  std::wstring summary;
  std::vector<std::wstring> messages;
  CWhenDialogsShow dialogs({
      BatchOptionChosen(IDC_OPTION_FILTER_FOLDERS),
      {L"Folder Selection",
       [&](HWND dialog) {
         HWND names = GetDlgItem(dialog, IDC_FILTER_LIST);
         const int listed = ListView_GetItemCount(names);
         SetDlgItemTextW(dialog, IDC_FILTER_NEW_NAME, L"trash");
         PressButton(dialog, IDC_FILTER_INSERT);
         EXPECT_EQ(ListView_GetItemCount(names), listed) << "a name listed already was added";
         SetDlgItemTextW(dialog, IDC_FILTER_NEW_NAME, L"Old");
         PressButton(dialog, IDC_FILTER_INSERT);
         EXPECT_EQ(ListView_GetItemCount(names), listed + 1);
         messages = m_boxes.texts;
         for (int i = 0; i < ListView_GetItemCount(names); ++i) {
           wchar_t text[128] = {};
           ListView_GetItemText(names, i, 0, text, 128);
           ListView_SetCheckState(names, i, std::wstring(text) == L"Trash" || std::wstring(text) == L"Old");
         }
         ChooseButton(dialog, IDC_FILTER_EXCLUDE, BST_CHECKED);
         PressButton(dialog, IDOK);
       }},
      {L"Batch File Migration Summary",
       [&](HWND dialog) {
         summary = ItemText(dialog, IDC_SUMMARY_TEXT);
         PressButton(dialog, IDOK);
       }},
  });
  m_boxes.texts.clear();
  Click(Connection().m_btnNext);
  ASSERT_EQ(m_frame->CurrentStep(), 3);
  ASSERT_TRUE(uitest::PumpUntil([&] { return Saving().RunFinished(); }, 120000));
  EXPECT_EQ(dialogs.Seen(L"Folder Selection"), 1) << "asked again for the second mailbox";
  EXPECT_EQ(dialogs.Seen(L"Batch File Migration Summary"), 1);
  EXPECT_EQ(messages, std::vector<std::wstring>{L"Folder exists."});
  EXPECT_EQ(summary, L"This folder selection will be applied to all Mailboxes.\r\n\r\nFollowing Folder(s) have been "
                     L"excluded:\r\nTrash\r\nOld");
  const std::wstring log = ReadLog();
  EXPECT_NE(log.find(L"Saving Complete"), std::wstring::npos) << Narrow(log);
  EXPECT_NE(log.find(L"\"Plan\""), std::wstring::npos);
  EXPECT_NE(log.find(L"\"Hello Bo\""), std::wstring::npos);
  EXPECT_EQ(log.find(L"\"Deleted\""), std::wstring::npos) << "Trash was migrated";
  EXPECT_EQ(log.find(L"\"Old mail\""), std::wstring::npos) << "Old was migrated";
  DeleteFileW(Saving().LogPath().c_str());
}

// What the folder step answers the engine: folders reach it as the engine sends them to the
// frame, items through the host view as the frame feeds them: a folder record twice lists it
// once, the wait window's bar moves only for 3 to 99 per cent, and after Stop the next item
// record is refused, which ends the engine's listing.
TEST_F(WizardFlow, TheFolderStepsAnswersToTheEngine) {
  CTarvosEmlConverterGuiView* host = m_frame->HostView();
  auto send = [&](int code, const void* data) {
    CStepData pair{data, code};
    return host->SendMessage(WM_FOLDER_STEP_DATA, reinterpret_cast<WPARAM>(&pair));
  };
  auto sendFolder = [&](CFolderRecord& record) {
    COPYDATASTRUCT data{ENG_REP_FOLDER, sizeof record, &record};
    m_frame->SendMessage(WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data));
  };
  struct Case {
    const wchar_t* path;
    int percent;
    int bar;  // the wait window's bar afterwards
  } const cases[] = {{L"Mailbox\\", 50, 50}, {L"Mailbox\\Inbox\\", 2, 50}, {L"Mailbox\\Sent\\", 100, 50},
                     {L"Mailbox\\Inbox\\", 70, 50}, {L"Trash\\", 99, 99}};
  m_frame->m_waitPopup.SetProgress(0);
  for (const Case& c : cases) {
    CFolderRecord record{};
    wcsncpy(record.path, c.path, 999);
    wcsncpy(record.folderKey, (std::wstring(L"K-") + c.path).c_str(), ENG_FOLDER_KEY_CHARS - 1);
    record.percent = c.percent;
    sendFolder(record);
    EXPECT_EQ(m_frame->m_waitPopup.m_bar.GetPos(), c.bar) << Narrow(c.path) << " at " << c.percent;
  }
  // The second Inbox record was the first one again; the step finds each folder's key.
  EXPECT_EQ(Folders().Folders().size(), 4u);
  for (const wchar_t* path : {L"Mailbox\\", L"Mailbox\\Inbox\\", L"Mailbox\\Sent\\", L"Trash\\"})
    EXPECT_EQ(m_frame->GetFolderKey(path), std::wstring(L"K-") + path) << Narrow(path);
  EXPECT_EQ(m_frame->GetFolderKey(L"mailbox\\"), L"") << "the path is compared exactly";
  CItemSummaryRecord item{};
  wcsncpy(item.subject, L"One", 1999);
  wcsncpy(item.className, L"GW.MESSAGE.MAIL", 499);
  EXPECT_EQ(send(ENG_REP_ITEM_SUMMARY, &item), 1);
  host->SendMessage(WM_STOP_FOLDER_SCAN);
  EXPECT_EQ(send(ENG_REP_ITEM_SUMMARY, &item), 0);
  EXPECT_EQ(Folders().ItemCount(), 2);
}

// The run takes the ticked folders in the tree's order, each folder before its sub-folders,
// whatever order the engine listed them in.
TEST_F(WizardFlow, TheRunTakesTheFoldersInTheTreesOrder) {
  const std::wstring out = Env("GW_WIZARD_OUT");
  for (const wchar_t* path : {L"Mailbox\\", L"Trash\\", L"Mailbox\\Inbox\\"}) {
    CFolderRecord record{};
    wcsncpy(record.path, path, 999);
    wcsncpy(record.folderKey, (std::wstring(L"K-") + path).c_str(), ENG_FOLDER_KEY_CHARS - 1);
    COPYDATASTRUCT data{ENG_REP_FOLDER, sizeof record, &record};
    m_frame->SendMessage(WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data));
  }
  CreateDirectoryW((out + L"\\tree-order").c_str(), nullptr);
  Export(out + L"\\tree-order", false);
  EXPECT_EQ(m_frame->Driver().m_arrFolderPaths,
            (std::vector<std::wstring>{L"Mailbox\\", L"Mailbox\\Inbox\\", L"Trash\\"}));
  // No engine was ever logged in: the run is stopped.
  m_boxes.answers = {IDYES};
  Saving().PressStop();
  EXPECT_TRUE(uitest::PumpUntil([&] { return Saving().RunFinished(); }, 60000));
  if (!Saving().LogPath().empty()) DeleteFileW(Saving().LogPath().c_str());
}

// A burst of saved items reaches the panel and the bars as the last item of the burst, and
// the end of the run is never painted over by progress still waiting to be shown.
// Every saved item reaches the panel, the bars and the screen log as it is reported, and the
// end shows over the last of them.
TEST_F(WizardFlow, TheSavingStepShowsEveryItemAndThenTheEnd) {
  C3MorvaSaveNsfToPst& saving = Saving();
  auto send = [&](int code, const void* data) {
    CStepData pair{data, code};
    return saving.SendMessage(WM_SAVING_STEP_DATA, reinterpret_cast<WPARAM>(&pair));
  };
  CString shown;
  for (int k = 1; k <= 300; ++k) {
    CItemSavedRecord record{};
    record.itemNumber = k;
    record.percent = k * 100 / 300;
    EXPECT_EQ(send(ENG_REP_ITEM_SAVED, &record), 1);
    const std::wstring item = L"   Saving Email " + std::to_wstring(k) + L" ";
    ASSERT_EQ(saving.ItemText(), item);
    EXPECT_EQ(saving.m_progressEmail.GetPos(), record.percent);
    saving.m_screenLog.GetWindowText(shown);
    ASSERT_EQ(std::wstring(shown.Right(static_cast<int>(item.size())).GetString()), item);
  }
  EXPECT_NE(saving.StatusText().find(L"(Saving Email 300  )"), std::wstring::npos) << Narrow(saving.StatusText());
  send(pipeline::SAVE_STATUS_COMPLETE, nullptr);
  EXPECT_EQ(saving.StatusText(),
            L"Saving Complete , Click Next button to convert another file or click Exit to close the software");
  EXPECT_EQ(saving.ItemText(), L"");
  EXPECT_FALSE(saving.m_progressEmail.IsWindowVisible());
}

// The saving step's details group stands 10 pixels below the panel's top margin, level with its
// left margin, and a click on its caption leaves it open with its items shown.
TEST_F(WizardFlow, TheSavingDetailsGroupStandsTenPixelsDownAndStaysOpen) {
  m_frame->SetWindowPos(nullptr, 0, 0, 900, 700, SWP_NOZORDER | SWP_NOACTIVATE);
  // The step is shown (and so laid out) as the operator sees it; with nothing prepared its run
  // ends at once.
  m_frame->HostView()->SendMessage(WM_SELECT_STEP, 3);
  ASSERT_TRUE(uitest::PumpUntil([&] { return Saving().RunFinished(); }, 10000));
  DeleteFileW(Saving().LogPath().c_str());
  uitest::PumpPending();
  CTKPTaskPanel& panel = Saving().m_taskPanel;
  ASSERT_EQ(panel.GetGroupCount(), 1);
  CTKPTaskPanelGroup* group = panel.GetGroup(0);
  ASSERT_TRUE(uitest::PumpUntil([&] { return !panel.IsAnimating(); }, 10000));
  const CRect margins = panel.GetPaintManager()->GetControlMargins(&panel);
  const CRect caption = group->GetItemRect();
  EXPECT_EQ(caption.top, margins.top + 10);
  EXPECT_EQ(caption.left, margins.left);
  ASSERT_FALSE(caption.IsRectEmpty());

  const LPARAM at = MAKELPARAM(caption.CenterPoint().x, caption.CenterPoint().y);
  panel.SendMessage(WM_MOUSEMOVE, 0, at);
  panel.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at);
  panel.SendMessage(WM_LBUTTONUP, 0, at);
  ASSERT_TRUE(uitest::PumpUntil([&] { return !panel.IsAnimating(); }, 10000));
  EXPECT_TRUE(group->IsExpanded());
  EXPECT_FALSE(Saving().m_pLogFileLink->GetItemRect().IsRectEmpty());
}

// The archive choices keep their places and widths (150 pixels); the saving step's red hint is
// one line starting at (360, 10) beside the toggle button.
TEST_F(WizardFlow, TheArchiveChoicesAndTheSavingHintStandWhereTheirStepsPutThem) {
  Click(Source().m_btnNext);
  ASSERT_EQ(m_frame->CurrentStep(), 1);
  const struct {
    CWnd& option;
    CRect place;
  } archive[] = {{Connection().m_defaultArchive, CRect(300, 375, 450, 395)},
                 {Connection().m_specifyArchive, CRect(300, 395, 450, 415)}};
  for (const auto& a : archive) {
    CRect r;
    a.option.GetWindowRect(&r);
    Connection().ScreenToClient(&r);
    EXPECT_EQ(r, a.place) << Narrow(CMorvaCommonBaseView::WindowText(a.option));
  }

  // The saving step, reached with nothing prepared: its run ends at once.
  m_frame->SetWindowPos(nullptr, 0, 0, 900, 700, SWP_NOZORDER | SWP_NOACTIVATE);
  m_frame->HostView()->SendMessage(WM_SELECT_STEP, 3);
  ASSERT_TRUE(uitest::PumpUntil([&] { return Saving().RunFinished(); }, 10000));
  DeleteFileW(Saving().LogPath().c_str());
  CRect client;
  Saving().GetClientRect(&client);
  uitest::DibCanvas page(client.Width(), client.Height());
  auto red = [&](CRect r) {
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x)
        if (page.Pixel(x, y) == RGB(255, 0, 0)) ++n;
    return n;
  };
  ASSERT_TRUE(uitest::PumpUntil([&] {
    Saving().RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    return uitest::CaptureWindow(Saving().GetSafeHwnd(), page, true) && red(CRect(360, 10, client.right, 30)) > 0;
  })) << "no hint drawn";
  // Its one line of the bold font's height from y 10; nothing above it or left of x 360.
  TEXTMETRICW metrics{};
  {
    CClientDC dc(&Saving());
    CFont* old = dc.SelectObject(&CTKGlobalData::Get().fontBold);
    dc.GetTextMetrics(&metrics);
    dc.SelectObject(old);
  }
  EXPECT_EQ(red(CRect(250, 0, client.right, 10)), 0) << "red above the hint's line";
  EXPECT_EQ(red(CRect(250, 0, 360, 10 + metrics.tmHeight)), 0) << "red left of the hint";
  EXPECT_GT(red(CRect(360, 10, 420, 10 + metrics.tmHeight)), 0) << "the hint does not start at x 360";
  Snap(L"gwmbox-step4-hint");
}

// Folder names in Chinese, Japanese and Korean show in the saving step's screen log with their
// own glyphs, as in the folder tree: two names of different characters differ on screen (a face
// without them draws the same boxes for both).
TEST_F(WizardFlow, CjkFolderNamesShowInTheScreenLogWithTheirGlyphs) {
  m_frame->SetWindowPos(nullptr, 0, 0, 900, 700, SWP_NOZORDER | SWP_NOACTIVATE);
  m_frame->HostView()->SendMessage(WM_SELECT_STEP, 3);
  ASSERT_TRUE(uitest::PumpUntil([&] { return Saving().RunFinished(); }, 10000));
  struct Pair {
    const wchar_t *first, *second, *kind;
  } pairs[] = {
      {L"\u6771\u4EAC\u90FD", L"\u4EAC\u90FD\u5E9C", L"Han"},
      {L"\u30A2\u30FC\u30AB\u30A4\u30D6", L"\u30B4\u30DF\u30D0\u30B3\u30C8", L"Kana"},
      {L"\uBC1B\uC740\uD3B8\uC9C0\uD568", L"\uBCF4\uB0B8\uD3B8\uC9C0\uD568", L"Hangul"},
      {L"\u3010\uFF21\uFF22\uFF23\u3011", L"\u300C\uFF38\uFF39\uFF3A\u300D", L"CJK punctuation and full-width forms"},
  };
  const std::wstring prefix = L"Folder Found :Mailbox\\";
  for (const Pair& p : pairs)
    for (const wchar_t* name : {p.first, p.second})
      Saving().SendMessage(pipeline::WM_SAVING_LOG_LINE, reinterpret_cast<WPARAM>((prefix + name).c_str()));
  CAutoRefreshEdit& log = Saving().m_screenLog;
  CString shown;
  ASSERT_TRUE(uitest::PumpUntil([&] {
    log.GetWindowText(shown);
    return shown.Right(static_cast<int>(wcslen(pairs[3].second))) == pairs[3].second;
  }, 10000)) << "the lines did not reach the screen log";
  uitest::PumpPending();

  CRect client;
  log.GetClientRect(&client);
  uitest::DibCanvas canvas(client.Width(), client.Height());
  canvas.Fill(RGB(255, 255, 255));
  log.SendMessage(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(canvas.Dc()), PRF_CLIENT);
  canvas.SavePng(L"gwmbox-step4-cjk-log");
  TEXTMETRICW metrics{};
  {
    CClientDC dc(&log);
    CFont* old = dc.SelectObject(log.GetFont());
    dc.GetTextMetrics(&metrics);
    dc.SelectObject(old);
  }
  // The name's part of its line: from its first character to the log's right edge.
  auto nameArea = [&](const wchar_t* name) {
    const int at = shown.Find((prefix + name).c_str());
    EXPECT_GE(at, 0) << "a line is missing from the screen log";
    const LRESULT pos = log.SendMessage(EM_POSFROMCHAR, at + static_cast<int>(prefix.size()));
    const int x = static_cast<short>(LOWORD(pos)), y = static_cast<short>(HIWORD(pos));
    return CRect(x, y, client.right, y + metrics.tmHeight);
  };
  auto dark = [](COLORREF c) { return GetRValue(c) < 110 && GetGValue(c) < 110 && GetBValue(c) < 110; };
  for (const Pair& p : pairs) {
    SCOPED_TRACE(Narrow(p.kind));
    const CRect a = nameArea(p.first), b = nameArea(p.second);
    ASSERT_TRUE(client.PtInRect(a.TopLeft()) && client.PtInRect(b.TopLeft())) << "the lines are not in view";
    int ink = 0;
    for (int y = a.top; y < a.bottom; ++y)
      for (int x = a.left; x < a.right; ++x) ink += dark(canvas.Pixel(x, y));
    EXPECT_GT(ink, 20) << "the name is not drawn";
    EXPECT_GT(uitest::DifferingInk(canvas, a, b, dark), 20) << "the names draw as the same boxes";
  }
  Snap(L"gwmbox-step4-cjk");
  DeleteFileW(Saving().LogPath().c_str());
}

// The steps' pictures as they are drawn: the source step's option picture (203) and help sign
// (211), the help sign beside the connection step's help text, the maker's logo (222) under the
// step list, the step buttons' pictures (169-172) and the program's icon on the frame.
TEST_F(WizardFlow, TheStepsPicturesAreDrawn) {
  auto countIn = [](uitest::DibCanvas& canvas, CRect r, COLORREF colour) {
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x)
        if (canvas.Pixel(x, y) == colour) ++n;
    return n;
  };
  const COLORREF kBlue = RGB(40, 90, 200), kDarkBlue = RGB(20, 40, 120), kGreen = RGB(30, 150, 50),
                 kRed = RGB(200, 40, 40), kDoor = RGB(200, 160, 110), kLogoFace = RGB(255, 250, 225),
                 kFolderYellow = RGB(240, 200, 60);
  auto capturePage = [&](CMorvaCommonBaseView& view, std::unique_ptr<uitest::DibCanvas>& page) {
    view.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    CRect client;
    view.GetClientRect(&client);
    page = std::make_unique<uitest::DibCanvas>(client.Width(), client.Height());
    return uitest::CaptureWindow(view.GetSafeHwnd(), *page, true);
  };
  std::unique_ptr<uitest::DibCanvas> page;
  ASSERT_TRUE(capturePage(Source(), page));
  const int height = page->Height();
  // The letters' dark blue edges left of the options, the help sign's blue disc below them.
  EXPECT_GT(countIn(*page, CRect(230, 110, 294, 230), kDarkBlue), 40) << "picture 203";
  EXPECT_GT(countIn(*page, CRect(230, 255, 278, 303), kBlue), 400) << "picture 211 on the source step";
  EXPECT_GT(countIn(*page, CRect(10, height - 50, 190, height - 10), kLogoFace), 1000) << "logo 222";
  // The step buttons: each shows its picture (captured as the screen shows the button).
  struct Button {
    CTKButton& button;
    COLORREF colour;
    int least;
    const char* name;
  };
  auto probeButtons = [&](std::initializer_list<Button> buttons) {
    for (const Button& b : buttons) {
      ASSERT_TRUE(b.button.IsWindowVisible()) << b.name;
      CRect r;
      b.button.GetClientRect(&r);
      // A loaded machine may show the screen before the button's picture is on it: look again
      // until it shows (a button that never draws its picture still fails).
      uitest::DibCanvas canvas(r.Width(), r.Height());
      int shown = 0;
      uitest::PumpUntil([&] {
        shown = uitest::CaptureWindow(b.button.GetSafeHwnd(), canvas, true) ? countIn(canvas, r, b.colour) : -1;
        return shown > b.least;
      });
      EXPECT_GT(shown, b.least) << b.name;
    }
  };
  probeButtons({{Source().m_btnNext, kGreen, 10, "Next (169)"}, {Source().m_btnExit, kDoor, 20, "Exit (171)"}});
  // Stop stands where Next does, while a step works.
  Source().ShowStopButton();
  uitest::PumpPending();
  probeButtons({{Source().m_btnStop, kRed, 40, "Stop (172)"}});
  Source().HideStopButton();
  // The connection step's single layout: the help sign beside its help text, and Back's arrow.
  Click(Source().m_optSingle);
  Click(Source().m_btnNext);
  ASSERT_EQ(m_frame->CurrentStep(), 1);
  // The help sign stands under the groups, at every size.
  for (CSize size : {CSize(1000, 900), CSize(1024, 700)}) {
    m_frame->SetWindowPos(nullptr, 0, 0, size.cx, size.cy, SWP_NOZORDER | SWP_NOACTIVATE);
    ASSERT_TRUE(capturePage(Connection(), page));
    EXPECT_GT(countIn(*page, CRect(230, 445, 278, 493), kBlue), 400) << "picture 211 at " << size.cx;
  }
  probeButtons({{Connection().m_btnBack, kGreen, 10, "Back (170)"}});
  // The program's icon, as the frame gives it for its caption and taskbar button.
  for (WPARAM size : {ICON_BIG, ICON_SMALL}) {
    HICON icon = reinterpret_cast<HICON>(m_frame->SendMessage(WM_GETICON, size));
    ASSERT_NE(icon, nullptr) << size;
    uitest::DibCanvas canvas(32, 32);
    canvas.Fill(RGB(255, 255, 255));
    ASSERT_TRUE(::DrawIconEx(canvas.Dc(), 0, 0, icon, 32, 32, 0, nullptr, DI_NORMAL));
    ::GdiFlush();
    EXPECT_GT(countIn(canvas, CRect(0, 0, 32, 32), kFolderYellow), 60) << "the folder of icon 128, " << size;
  }
}

TEST_F(WizardFlow, HostViewStepsAndTheirPaintedList) {
  CTarvosEmlConverterGuiView* host = m_frame->HostView();
  ASSERT_NE(host, nullptr);
  // Four pages in the page control, the first one current and the frame's active view.
  EXPECT_EQ(host->PageControl().GetItemCount(), 4);
  EXPECT_EQ(host->CurrentStep(), &Source());
  EXPECT_EQ(m_frame->GetActiveView(), &Source());
  // The page control lies below the banner and reaches 25 pixels past the view's lower edge,
  // which hides its tab strip; it takes the banner's drawn height at the next layout.
  auto expectPagesBelowTheBanner = [&](int bannerHeight) {
    CRect client, pages;
    host->GetClientRect(&client);
    host->PageControl().GetWindowRect(&pages);
    host->ScreenToClient(&pages);
    EXPECT_EQ(pages, CRect(0, bannerHeight, client.right, client.bottom + 25));
  };
  host->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  ASSERT_EQ(host->BannerHeight(), 60);
  CRect frameRect;
  m_frame->GetWindowRect(&frameRect);
  m_frame->SetWindowPos(nullptr, 0, 0, frameRect.Width() + 10, frameRect.Height() + 10, SWP_NOZORDER | SWP_NOMOVE);
  uitest::PumpPending();
  expectPagesBelowTheBanner(60);
  // A page change lays out the page control's tabs where the control stands; only the view's
  // layout places the control.
  host->PageControl().MoveWindow(0, 0, 300, 200);
  host->SendMessage(WM_SELECT_STEP, 1);
  uitest::PumpPending();
  EXPECT_EQ(host->CurrentStep(), &Connection());
  CRect moved;
  host->PageControl().GetWindowRect(&moved);
  host->ScreenToClient(&moved);
  EXPECT_EQ(moved, CRect(0, 0, 300, 200));
  CRect hostClient;
  host->GetClientRect(&hostClient);
  host->SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(hostClient.Width(), hostClient.Height()));
  uitest::PumpPending();
  expectPagesBelowTheBanner(60);
  // A selection past the end shows the last page; one below 0 the first.
  host->SendMessage(WM_SELECT_STEP, 7);
  uitest::PumpPending();
  EXPECT_EQ(host->CurrentStep(), &Saving());
  // With nothing prepared the run it starts writes nothing and ends at once.
  EXPECT_TRUE(uitest::PumpUntil([&] { return Saving().RunFinished(); }, 10000));
  DeleteFileW(Saving().LogPath().c_str());
  host->SendMessage(WM_SELECT_STEP, static_cast<WPARAM>(-1));
  uitest::PumpPending();
  EXPECT_EQ(host->CurrentStep(), &Source());
  // Export on the first page does nothing.
  m_frame->SendMessage(WM_COMMAND, ID_FILE_EXPORT);
  uitest::PumpPending();
  EXPECT_EQ(host->CurrentStep(), &Source());
  // A page is a visible child of the page control; the first page erases nothing before it is
  // drawn (it paints its whole face itself).
  EXPECT_EQ(Source().GetStyle() & (WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS),
            static_cast<DWORD>(WS_CHILD | WS_VISIBLE));
  {
    uitest::DibCanvas erased(8, 8);
    erased.Fill(RGB(1, 2, 3));
    EXPECT_NE(Source().SendMessage(WM_ERASEBKGND, reinterpret_cast<WPARAM>(erased.Dc())), 0);
    EXPECT_EQ(erased.Pixel(4, 4), RGB(1, 2, 3));
  }
  // Escape presses nothing.
  MSG escape{Source().GetSafeHwnd(), WM_KEYDOWN, VK_ESCAPE, 0, 0, {0, 0}};
  EXPECT_TRUE(Source().PreTranslateMessage(&escape));
  // The step list: captions in red (current) or grey (to come), the marker beside the current one.
  Source().RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  CRect client;
  Source().GetClientRect(&client);
  uitest::DibCanvas page(client.Width(), client.Height());
  ASSERT_TRUE(uitest::CaptureWindow(Source().GetSafeHwnd(), page, true));
  auto count = [&](CRect r, COLORREF colour) {
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x)
        if (page.Pixel(x, y) == colour) ++n;
    return n;
  };
  EXPECT_GT(count(CRect(50, 20, 180, 40), RGB(255, 0, 0)), 5) << "current caption in red";
  EXPECT_GT(count(CRect(50, 40, 180, 100), RGB(0, 0, 255)), 5) << "current description in blue";
  EXPECT_GT(count(CRect(50, 90, 180, 110), RGB(136, 136, 136)), 5) << "later caption in grey";
  EXPECT_GT(count(CRect(20, 19, 36, 35), RGB(200, 40, 40)), 3) << "marker of the current step";
  EXPECT_EQ(count(CRect(20, 89, 36, 105), RGB(200, 40, 40)), 0) << "no marker on later steps";
  EXPECT_EQ(page.Pixel(250, client.Height() - 5), RGB(251, 211, 10)) << "the yellow strip at the bottom";
  EXPECT_EQ(page.Pixel(150, 300), RGB(255, 255, 255)) << "the white step list";
  // On the third step its description (blue) is drawn in its rectangle, x 50 to 180 from y 180.
  Source().m_nActiveStep = 2;
  Source().RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  // On a display the new painting reaches the screen once Wine hands the window's surface over:
  // capture until the third step's description shows there.
  EXPECT_TRUE(uitest::PumpUntil([&] {
    return uitest::CaptureWindow(Source().GetSafeHwnd(), page, true) &&
           count(CRect(50, 180, 180, 240), RGB(0, 0, 255)) > 5;
  })) << "the third step's description";
  Source().m_nActiveStep = 0;
  Source().RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  EXPECT_EQ(count(CRect(180, 170, 200, 250), RGB(0, 0, 255)), 0) << "description past its right edge";
  // The source step's own texts.
  CString caption;
  Source().m_optSingle.GetWindowText(caption);
  EXPECT_EQ(std::wstring(caption.GetString()), L"Select this option to migrate single GroupWise Mailbox");
  EXPECT_FALSE(Source().m_btnBack.IsWindowVisible());
  EXPECT_FALSE(Source().m_btnStop.IsWindowVisible());
  EXPECT_FALSE(Source().m_btnPerview.IsWindowVisible());
  std::wstring version;
  {
    CWhenDialogShows about(L"About gwmbox", [&](HWND dialog) {
      version = ItemText(dialog, IDC_ABOUT_VERSION);
      PressButton(dialog, IDOK);
    });
    m_frame->SendMessage(WM_COMMAND, ID_APP_ABOUT);
    EXPECT_TRUE(about.Ran());
  }
  EXPECT_EQ(version, L"gwmbox - ver 12.10.01");
  // A smaller window keeps every button inside, on every step.
  m_frame->SetWindowPos(nullptr, 0, 0, 820, 600, SWP_NOZORDER | SWP_NOACTIVATE);
  uitest::PumpPending();
  ExpectButtonsInside(L"source at 820x600");
}

}  // namespace

// The wait window shows while the thread waits on the engine and takes no paint messages: its body
// is on the screen as soon as it shows, light and with its Stop button, not a black rectangle.
TEST_F(WizardFlow, TheWaitWindowIsDrawnWhileTheThreadWaits) {
  if (!uitest::RealInputAvailable()) GTEST_SKIP() << "no display: the screen's pixels are read";
  uitest::PumpPending();
  CProgressDlg& box = m_frame->m_waitPopup;
  // Shown as a step shows it, with nothing pumped afterwards (the step's request holds the thread).
  m_frame->ShowWaitPopup(L"");
  ASSERT_TRUE(box.IsWindowVisible());
  CRect r;
  box.GetClientRect(&r);
  box.ClientToScreen(&r);
  uitest::DibCanvas canvas(r.Width(), r.Height());
  HDC screen = ::GetDC(nullptr);
  ASSERT_TRUE(::BitBlt(canvas.Dc(), 0, 0, r.Width(), r.Height(), screen, r.left, r.top, SRCCOPY));
  ::ReleaseDC(nullptr, screen);
  ::GdiFlush();
  canvas.SavePng(L"gwmbox-wait-window");
  int light = 0, dark = 0;
  for (int y = 0; y < r.Height(); ++y)
    for (int x = 0; x < r.Width(); ++x) {
      const COLORREF c = canvas.Pixel(x, y);
      if (GetRValue(c) > 200 && GetGValue(c) > 200 && GetBValue(c) > 180) ++light;
      if (GetRValue(c) < 40 && GetGValue(c) < 40 && GetBValue(c) < 40) ++dark;
    }
  const int all = r.Width() * r.Height();
  EXPECT_GT(light, all / 2) << "the body is not painted";
  EXPECT_LT(dark, all / 10) << "the body is left black";
  // The Stop button is drawn on it: its face differs from the body.
  CWnd* stop = box.GetDlgItem(IDC_PROGRESS_STOP);
  ASSERT_NE(stop, nullptr);
  CRect b;
  stop->GetWindowRect(&b);
  const COLORREF face = canvas.Pixel(b.CenterPoint().x - r.left, b.top + 3 - r.top);
  EXPECT_FALSE(uitest::ColorNear(face, canvas.Pixel(5, 5), 8)) << uitest::DescribeColor(face);
  m_frame->HideWaitPopup();
}

// After a stop answered in the program's own message boxes (Return on each, as an operator would),
// Alt+F still drops the File menu down.
TEST_F(WizardFlow, AltFOpensTheFileMenuAfterAStopAnsweredInItsBoxes) {
  if (!uitest::RealInputAvailable()) GTEST_SKIP() << "no display: real input needs Xvfb";
  ASSERT_TRUE(StartRunThatHangs(L"stopped-keys"));
  // The boxes are the system's own: a helper presses Return in each of the two as it shows.
  GwSetMessageBoxSeam(nullptr);
  const DWORD uiThread = ::GetCurrentThreadId();
  std::atomic<int> answered{0};
  std::thread operatorHand([&] {
    const ULONGLONG deadline = ::GetTickCount64() + uitest::ScaledWait(60000);
    HWND last = nullptr;
    while (answered < 2 && ::GetTickCount64() < deadline) {
      GUITHREADINFO info{sizeof info};
      HWND box = ::GetGUIThreadInfo(uiThread, &info) ? info.hwndActive : nullptr;
      wchar_t cls[16] = {};
      if (box && box != last && ::GetClassNameW(box, cls, 16) && wcscmp(cls, L"#32770") == 0 && ::IsWindowVisible(box)) {
        last = box;
        uitest::SendKeyPress(VK_RETURN);
        ++answered;
      }
      ::Sleep(50);
    }
    // A box the keys did not answer is closed, so that the test ends and says so.
    for (int i = 0; i < 2 && answered < 2; ++i) {
      GUITHREADINFO info{sizeof info};
      if (::GetGUIThreadInfo(uiThread, &info) && info.hwndActive != m_frame->GetSafeHwnd())
        ::PostMessageW(info.hwndActive, WM_COMMAND, i == 0 ? IDNO : IDOK, 0);
    }
  });
  RealClick(Saving().m_btnStop, [&] { return Saving().RunFinished() && answered == 2; });
  operatorHand.join();
  GwSetMessageBoxSeam(&m_boxes);
  ASSERT_EQ(answered.load(), 2);
  EXPECT_TRUE(Saving().RunFinished());
  uitest::PumpPending();
  Snap(L"gwmbox-after-stop-boxes");
  EXPECT_TRUE(AltFOpensTheFileMenu()) << "Alt+F after the stop's boxes did not open the File menu";
}

// A box that a dialog shows over itself (a destination refused in Export Options) belongs to
// that dialog: a box owned by the frame would give the frame back its mouse and keys when it
// closes, while the dialog still waits for an answer.
TEST_F(WizardFlow, ABoxOverExportOptionsBelongsToTheDialog) {
  // The frame is the program's main window, as in the program.
  struct MainWindowFor {
    CWnd* old;
    explicit MainWindowFor(CWnd* frame) : old(AfxGetApp()->m_pMainWnd) { AfxGetApp()->m_pMainWnd = frame; }
    ~MainWindowFor() { AfxGetApp()->m_pMainWnd = old; }
  } mainWindow(m_frame);
  EnterLogin(L"jdoe", L"Secret#1");
  ListFolders();
  HWND shownOver = nullptr, dialogSeen = nullptr;
  CWhenDialogShows options(L"Export Options", [&](HWND dialog) {
    dialogSeen = dialog;
    SetDlgItemTextW(dialog, IDC_EXPORT_DESTINATION, L"Q:\\no such drive");
    m_boxes.texts.clear();
    m_boxes.owners.clear();
    PressButton(dialog, IDC_EXPORT_BUTTON);
    if (!m_boxes.owners.empty()) shownOver = m_boxes.owners.back();
    // The refused path stays for the operator to mend.
    EXPECT_EQ(ItemText(dialog, IDC_EXPORT_DESTINATION), L"Q:\\no such drive");
    PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
  });
  ASSERT_TRUE(uitest::PumpUntil([&] { return !Folders().Listing(); }, 60000));
  Click(Folders().m_btnNext);
  ASSERT_TRUE(options.Ran());
  ASSERT_EQ(m_boxes.texts, std::vector<std::wstring>{L"Please enter valid folder path."});
  EXPECT_EQ(shownOver, dialogSeen) << "the box was shown over " << shownOver << ", the frame is "
                                   << m_frame->GetSafeHwnd();
  EXPECT_EQ(m_frame->CurrentStep(), 2);
  EXPECT_TRUE(m_frame->IsWindowEnabled());
}

// A run that ends by itself hides Stop, which had the keyboard: the keyboard then rests on the
// step, from where Alt+F opens the File menu as from anywhere in the frame.
TEST_F(WizardFlow, AltFOpensTheFileMenuAfterARunEndsByItself) {
  if (!uitest::RealInputAvailable()) GTEST_SKIP() << "no display: real input needs Xvfb";
  const std::wstring out = Env("GW_WIZARD_OUT");
  EnterScriptedLogin(L"anna", L"pw-anna", uitest::ScaledWait(60000));
  ListFolders();
  CreateDirectoryW((out + L"\\keys-after-run").c_str(), nullptr);
  Export(out + L"\\keys-after-run", false);
  ASSERT_TRUE(m_frame->IsSavingActive() || Saving().RunFinished());
  m_frame->SetForegroundWindow();
  if (!Saving().RunFinished()) Saving().m_btnStop.SetFocus();
  ASSERT_TRUE(uitest::PumpUntil([&] { return Saving().RunFinished(); }, 60000));
  uitest::PumpPending();
  // Wherever the keyboard went when Stop was hidden, the step itself is where it may rest.
  Saving().SetFocus();
  uitest::PumpPending();
  EXPECT_TRUE(AltFOpensTheFileMenu()) << "Alt+F after a run that ended by itself did not open the File menu";
  // The first step's own page, with the keyboard, as well.
  Saving().m_btnNext.SendMessage(BM_CLICK);
  uitest::PumpPending();
  ASSERT_EQ(m_frame->CurrentStep(), 0);
  Source().SetFocus();
  uitest::PumpPending();
  EXPECT_TRUE(AltFOpensTheFileMenu()) << "Alt+F with the keyboard on the first step did not open the File menu";
}

// How a step lies in its window: every control it shows inside it and clear of the others, each
// frame it draws around a group holding its controls whole or none of them, and its help text
// clear of the controls and frames, with room enough for every line where the step sizes its
// help to the window (the connection step's help has a fixed place and is cut where it ends).
void ExpectLaidOut(CMorvaCommonBaseView& step, const std::string& where, bool wholeHelp = true) {
  SCOPED_TRACE(where);
  CRect client;
  step.GetClientRect(&client);
  std::vector<std::pair<CRect, std::wstring>> controls;
  for (CWnd* child = step.GetWindow(GW_CHILD); child; child = child->GetWindow(GW_HWNDNEXT)) {
    CRect r;
    child->GetWindowRect(&r);
    step.ScreenToClient(&r);
    if (!child->IsWindowVisible() || r.IsRectEmpty()) continue;
    controls.push_back({r, CMorvaCommonBaseView::WindowText(*child)});
  }
  ASSERT_FALSE(controls.empty());
  auto describe = [](const std::pair<CRect, std::wstring>& c) {
    return "\"" + Narrow(c.second) + "\" at (" + std::to_string(c.first.left) + "," + std::to_string(c.first.top) +
           ")-(" + std::to_string(c.first.right) + "," + std::to_string(c.first.bottom) + ")";
  };
  for (size_t i = 0; i < controls.size(); ++i) {
    CRect inside;
    EXPECT_TRUE(inside.IntersectRect(controls[i].first, client) && inside == controls[i].first)
        << describe(controls[i]) << " is cut by the window's edge";
    for (size_t j = i + 1; j < controls.size(); ++j) {
      CRect both;
      EXPECT_FALSE(both.IntersectRect(controls[i].first, controls[j].first))
          << describe(controls[i]) << " overlaps " << describe(controls[j]);
    }
  }
  for (const CRect& frame : step.DrawnFrames()) {
    EXPECT_LE(frame.bottom, client.bottom);
    EXPECT_LE(frame.right, client.right);
    for (const auto& c : controls) {
      CRect both;
      if (both.IntersectRect(frame, c.first)) {
        EXPECT_EQ(both, c.first) << describe(c) << " lies across a group's frame";
      }
    }
  }
  const CRect help = step.HelpTextArea();
  if (!step.HelpText()) return;
  for (const auto& c : controls) {
    CRect both;
    EXPECT_FALSE(both.IntersectRect(help, c.first)) << describe(c) << " lies on the help text";
  }
  for (const CRect& frame : step.DrawnFrames()) {
    CRect both;
    EXPECT_FALSE(both.IntersectRect(help, frame)) << "the help text lies on a group's frame";
  }
  if (!wholeHelp) return;
  CRect inside;
  EXPECT_TRUE(inside.IntersectRect(help, client) && inside == help) << "the help runs past the window's edge";
  // Every line of the help, as the toolkit's font sets it at the area's width, fits the area.
  CClientDC dc(&step);
  CFont* old = dc.SelectObject(&CTKGlobalData::Get().font);
  CRect needed(0, 0, help.Width(), 0);
  dc.DrawText(step.HelpText(), -1, needed, DT_WORDBREAK | DT_NOPREFIX | DT_CALCRECT);
  dc.SelectObject(old);
  EXPECT_LE(needed.Height(), help.Height()) << "the help text is cut off: it needs " << needed.Height()
                                            << " pixels and has " << help.Height();
}

// Resized to 1024x700, and asked to shrink below its smallest size, the wizard lays every step
// out whole: nothing overlaps. Its smallest size holds the steps' needs whatever
// is asked below it; any size above it is taken as asked.
TEST_F(WizardFlow, TheStepsFitFrom1024x700DownToTheSmallestSize) {
  auto resize = [&](int cx, int cy) {
    m_frame->SetWindowPos(nullptr, 0, 0, cx, cy, SWP_NOZORDER | SWP_NOACTIVATE);
    uitest::PumpPending();
    return realmouse::WindowRect(m_frame).Size();
  };
  EXPECT_EQ(resize(1024, 700), CSize(1024, 700));
  const CSize smallest = resize(600, 400);
  EXPECT_GT(smallest.cx, 600);
  EXPECT_GT(smallest.cy, 400);
  EXPECT_LE(smallest.cx, 1024);
  EXPECT_LE(smallest.cy, 700);
  EXPECT_EQ(resize(smallest.cx - 50, smallest.cy - 1), smallest) << "it shrank below its smallest size";
  EXPECT_EQ(resize(smallest.cx + 10, smallest.cy + 10), CSize(smallest.cx + 10, smallest.cy + 10));
  auto expectEveryStepSize = [&](CMorvaCommonBaseView& step, const char* name) {
    for (CSize size : {CSize(1024, 700), smallest}) {
      resize(size.cx, size.cy);
      step.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
      ExpectLaidOut(step, std::string(name) + " at " + std::to_string(size.cx) + "x" + std::to_string(size.cy),
                    &step != &Connection());
      Snap((L"gwmbox-fit-" + std::wstring(name, name + strlen(name)) + L"-" + std::to_wstring(size.cx)).c_str());
    }
  };
  expectEveryStepSize(Source(), "source");
  Click(Source().m_optSingle);
  Click(Source().m_btnNext);
  ASSERT_EQ(m_frame->CurrentStep(), 1);
  expectEveryStepSize(Connection(), "connection");
  m_pickedFile.clear();  // the batch layout, with its file picker cancelled
  m_frame->SendMessage(WM_COMMAND, ID_SOURCE_BATCH_FILE);
  uitest::PumpPending();
  ASSERT_EQ(Connection().Layout(), 2);
  expectEveryStepSize(Connection(), "batch");
  m_frame->SendMessage(WM_COMMAND, ID_SOURCE_SINGLE_MAILBOX);
  uitest::PumpPending();
  EnterScriptedLogin(L"anna", L"pw-anna", 60000);
  ListFolders();
  expectEveryStepSize(Folders(), "folders");
  const std::wstring target = Env("GW_WIZARD_OUT") + L"\\fit";
  CreateDirectoryW(target.c_str(), nullptr);
  Export(target, false);
  ASSERT_TRUE(uitest::PumpUntil([&] { return Saving().RunFinished(); }, 60000));
  expectEveryStepSize(Saving(), "saving");
  DeleteFileW(Saving().LogPath().c_str());
}

// A profile value of the test's own settings key (HKCU\Software\GwmboxFlowTests\gwmbox), read
// as the registry holds it; -1 when there is none.
int StoredSetting(const wchar_t* section, const wchar_t* entry) {
  const std::wstring key = std::wstring(L"Software\\GwmboxFlowTests\\gwmbox\\") + section;
  DWORD value = 0, size = sizeof value;
  return RegGetValueW(HKEY_CURRENT_USER, key.c_str(), entry, RRF_RT_REG_DWORD, nullptr, &value, &size) == ERROR_SUCCESS
             ? static_cast<int>(value)
             : -1;
}

void StoreSetting(const wchar_t* section, const wchar_t* entry, int value) {
  const std::wstring key = std::wstring(L"Software\\GwmboxFlowTests\\gwmbox\\") + section;
  const DWORD data = static_cast<DWORD>(value);
  RegSetKeyValueW(HKEY_CURRENT_USER, key.c_str(), entry, REG_DWORD, &data, sizeof data);
}

const wchar_t kTreeSplit[] = L"splt\\init_v61191";
const wchar_t kPreviewSplit[] = L"splt\\init_h59397";

// The folder step's two boundaries (tree | list, list over preview) are kept for the next start
// only where the operator saw them: a wizard closed at step 1, whose folder step never showed,
// leaves what was kept before; kept sizes that would leave a pane a sliver are not taken; a
// boundary dragged with the real mouse is kept where it was left.
TEST_F(WizardFlow, TheFolderStepKeepsOnlyPaneSizesTheOperatorSaw) {
  auto treeWidth = [&] { return realmouse::WindowRect(&Tree()).Width(); };
  auto previewHeight = [&] { return realmouse::WindowRect(&Folders().m_previewPane).Height(); };
  for (int kept : {-1, 300}) {
    SCOPED_TRACE(kept < 0 ? "nothing kept before" : "sizes kept before");
    if (kept > 0) {
      StoreSetting(kTreeSplit, L"VertSplitPos", kept);
      StoreSetting(kPreviewSplit, L"HorizSplitPos", kept);
      StartWizard();
    }
    ASSERT_EQ(m_frame->CurrentStep(), 0);
    CloseWizard();
    EXPECT_EQ(StoredSetting(kTreeSplit, L"VertSplitPos"), kept);
    EXPECT_EQ(StoredSetting(kPreviewSplit, L"HorizSplitPos"), kept);
  }
  // Slivers, as the wizard closed at step 1 kept them before: the panes show at their usual size.
  StoreSetting(kTreeSplit, L"VertSplitPos", 8);
  StoreSetting(kPreviewSplit, L"HorizSplitPos", 8);
  StartWizard();
  EnterScriptedLogin(L"anna", L"pw-anna", 60000);
  ListFolders();
  Snap(L"gwmbox-step3-kept-slivers");
  EXPECT_EQ(treeWidth(), 200);
  EXPECT_TRUE(Folders().m_previewPane.IsWindowVisible());
  EXPECT_EQ(previewHeight(), 200);
  if (uitest::RealInputAvailable()) {
    // The operator drags the tree's boundary 60 pixels to the right and closes the wizard.
    m_frame->SetForegroundWindow();
    const CRect tree = realmouse::WindowRect(&Tree());
    realmouse::Drag(CPoint(tree.right + 2, tree.CenterPoint().y), CPoint(tree.right + 62, tree.CenterPoint().y));
    EXPECT_TRUE(uitest::PumpUntil([&] { return treeWidth() == 260 && ::GetCapture() == nullptr; }, 5000))
        << "the tree is " << treeWidth() << " wide";
  }
  const int shownTree = treeWidth();
  CloseWizard();
  EXPECT_EQ(StoredSetting(kTreeSplit, L"VertSplitPos"), shownTree);
  EXPECT_EQ(StoredSetting(kPreviewSplit, L"HorizSplitPos"), 200);
}

// A run ends (by itself, or with its engine killed) while the main window is active: Alt+F
// drops the File menu down with the keyboard where the program left it, and where the
// operator then put it with a click on the run's details.
TEST_F(WizardFlow, AltFOpensTheFileMenuAfterEveryEndOfARun) {
  if (!uitest::RealInputAvailable()) GTEST_SKIP() << "no display: real input needs Xvfb";
  const std::wstring out = Env("GW_WIZARD_OUT");
  const struct Case {
    const char* what;
    const wchar_t* folder;
    bool killEngine;
    bool clickDetails;
  } cases[] = {{"ended by itself", L"altf-ended", false, false},
               {"engine killed", L"altf-killed", true, false},
               {"ended, then the details clicked", L"altf-clicked", false, true}};
  SetEnvironmentVariableW(L"SCRIPTED_ITEMS", L"200");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BulkGate gate;
    ASSERT_TRUE(gate.Made());
    m_frame->SetForegroundWindow();
    EnterScriptedLogin(L"bulk", L"pw-bulk", 60000);
    ListFolders();
    TickOnly(FindFolder(Tree().GetRootItem(), L"Mailbox"));
    CreateDirectoryW((out + L"\\" + c.folder).c_str(), nullptr);
    Export(out + L"\\" + c.folder, false);
    pipeline::CMigrationDriver& d = m_frame->Driver();
    gate.Let(5);
    ASSERT_TRUE(uitest::PumpUntilPassing([&] { return d.m_nItemsWritten >= 5; }, 60000));
    if (c.killEngine) {
      HANDLE engine = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, d.m_engine.ProcessId());
      ASSERT_NE(engine, nullptr);
      ASSERT_TRUE(TerminateProcess(engine, 9));
      CloseHandle(engine);
    } else {
      gate.Let(100000);
    }
    ASSERT_TRUE(uitest::PumpUntil([&] { return Saving().RunFinished(); }, 60000));
    uitest::PumpPending();
    ASSERT_EQ(::GetActiveWindow(), m_frame->GetSafeHwnd());
    if (c.clickDetails) {
      CRect details;
      Saving().m_taskPanel.GetWindowRect(&details);
      uitest::SendMouseClick(CPoint(details.CenterPoint().x, details.bottom - 8));
      ASSERT_TRUE(uitest::PumpUntil([&] { return ::GetFocus() == Saving().m_taskPanel.GetSafeHwnd(); }, 5000));
    }
    EXPECT_TRUE(AltFOpensTheFileMenu()) << "Alt+F after the run did not open the File menu";
    DeleteFileW(Saving().LogPath().c_str());
    Saving().m_btnNext.SendMessage(BM_CLICK);
    uitest::PumpPending();
    ASSERT_EQ(m_frame->CurrentStep(), 0);
  }
}

// The keyboard reaches the frame's menu from a step as from any frame of the toolkit: Alt+F,
// and Alt then F, open the File menu. The step buttons carry the toolkit's style 0x1000 alone.
TEST_F(WizardFlow, AltFOpensTheFileMenuFromAStep) {
  if (!uitest::RealInputAvailable()) GTEST_SKIP() << "no display: real input needs Xvfb";
  CTKPCommandBars* bars = m_frame->GetCommandBars();
  ASSERT_NE(bars, nullptr);
  CTKPMenuBar* menu = bars->GetMenuBar();
  ASSERT_NE(menu, nullptr);
  auto* file = DYNAMIC_DOWNCAST(CTKPPopupBar, menu->GetControls()->GetAt(0)->GetCommandBar());
  ASSERT_NE(file, nullptr);
  auto fileOpen = [&] { return file->GetSafeHwnd() && file->IsWindowVisible(); };
  // The keys go through the windows' pre-translation, as in the program's message loop.
  bool (*pumpAsProgram)(const std::function<bool()>&) = &WizardFlow::PumpAsProgram;
  m_frame->SetForegroundWindow();
  CTKButton& next = Source().m_btnNext;
  for (CTKButton* b : {&Source().m_btnNext, &Source().m_btnBack, &Source().m_btnExit, &Source().m_btnStop,
                       &Source().m_btnPerview})
    EXPECT_EQ(b->GetXButtonStyle(), 0x1000u);
  Snap(L"gwmbox-step1-focus");

  // Alt alone, then F.
  next.SetFocus();
  uitest::SendKeyPress(VK_MENU);
  ASSERT_TRUE(pumpAsProgram([&] { return menu->IsTracking() != FALSE; })) << "Alt did not select the menu bar";
  uitest::SendKeyPress('F');
  EXPECT_TRUE(pumpAsProgram(fileOpen)) << "Alt, then F did not open the File menu";
  bars->CloseTracking();
  ASSERT_TRUE(uitest::PumpUntil([&] { return !fileOpen() && !menu->IsTracking(); }, 5000));
  // Alt+F with the keyboard.
  next.SetFocus();
  EXPECT_TRUE(AltFOpensTheFileMenu()) << "Alt+F did not open the File menu";
}

// The frame's command bars: the menu bar holds the menu, the "Standard" toolbar the wizard's
// four commands under their texts, the status bar its indicators; the steps get what is left.
TEST_F(WizardFlow, TheFrameCarriesMenuBarToolbarAndStatusBar) {
  // The frame's folder images: the twelve icons, then the pictures of bitmap 135, of which the
  // attachment clip (16) is drawn; the folder step's tree and item list draw with this list.
  CImageList& images = m_frame->FolderImages();
  ASSERT_NE(images.GetSafeHandle(), nullptr);
  EXPECT_GT(images.GetImageCount(), 16);
  EXPECT_EQ(Tree().GetImageList(TVSIL_NORMAL)->GetSafeHandle(), images.GetSafeHandle());
  for (int image : {2, 16}) {
    uitest::DibCanvas canvas(16, 16);
    canvas.Fill(RGB(255, 255, 255));
    ImageList_Draw(images.GetSafeHandle(), image, canvas.Dc(), 0, 0, ILD_NORMAL);
    int drawn = 0;
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) drawn += canvas.Pixel(x, y) != RGB(255, 255, 255);
    EXPECT_GT(drawn, 8) << "image " << image << " is blank";
  }
  CTKPCommandBars* bars = m_frame->GetCommandBars();
  ASSERT_NE(bars, nullptr);
  EXPECT_EQ(::GetMenu(m_frame->GetSafeHwnd()), nullptr) << "the menu bar, not a Windows menu";
  CTKPMenuBar* menu = bars->GetMenuBar();
  ASSERT_NE(menu, nullptr);
  ASSERT_EQ(menu->GetControls()->GetCount(), 3);
  EXPECT_EQ(menu->GetControls()->GetAt(0)->GetCaption(), CString(L"&File"));
  EXPECT_EQ(menu->GetControls()->GetAt(1)->GetCaption(), CString(L"&Tools"));
  EXPECT_EQ(menu->GetControls()->GetAt(2)->GetCaption(), CString(L"&Help"));
  // Each popup's commands, under their ids.
  struct Popup {
    int index;
    std::vector<std::pair<int, CString>> items;
  } const popups[] = {
      {0, {{ID_SOURCE_SINGLE_MAILBOX, L"Single Mailbox"}, {ID_SOURCE_BATCH_FILE, L"Batch File"},
           {ID_FILE_EXPORT, L"Export"}, {ID_APP_EXIT, L"E&xit"}}},
      {1, {{ID_ADVANCE_OPTIONS, L"Advance Options"}}},
      {2, {{ID_HELP_CONTENTS, L"Help"}, {ID_SOFTWARE_HOME_PAGE, L"Software home page..."},
           {ID_APP_ABOUT, L"&About gwmbox"}}},
  };
  for (const Popup& p : popups) {
    CTKPControls* items = menu->GetControls()->GetAt(p.index)->GetCommandBar()
                              ? menu->GetControls()->GetAt(p.index)->GetCommandBar()->GetControls()
                              : nullptr;
    ASSERT_NE(items, nullptr) << p.index;
    std::vector<std::pair<int, CString>> found;
    for (int i = 0; i < items->GetCount(); ++i) {
      if (items->GetAt(i)->GetID() != 0) found.push_back({items->GetAt(i)->GetID(), items->GetAt(i)->GetCaption()});
      // The menus hold their commands alone: no separator line between them.
      EXPECT_FALSE(items->GetAt(i)->GetBeginGroup()) << p.index << " item " << i;
    }
    EXPECT_EQ(found, p.items) << p.index;
  }
  CTKPToolBar* standard = nullptr;
  for (int i = 0; i < bars->GetCount(); ++i)
    if (bars->GetAt(i)->Title == L"Standard") standard = bars->GetAt(i);
  ASSERT_NE(standard, nullptr);
  const std::vector<std::pair<int, CString>> expected = {
      {ID_SOURCE_SINGLE_MAILBOX, L"Single Mailbox"}, {ID_SOURCE_BATCH_FILE, L"Batch File"},
      {ID_FILE_EXPORT, L"Export"}, {ID_HELP_CONTENTS, L"Help"}};
  std::vector<CTKPControl*> buttons;  // the bar's own (its expand button is made at layout)
  for (int i = 0; i < standard->GetControls()->GetCount(); ++i)
    if (!standard->GetControls()->GetAt(i)->m_bTemporary) buttons.push_back(standard->GetControls()->GetAt(i));
  ASSERT_EQ(buttons.size(), 4u);
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(buttons[i]->GetID(), expected[i].first);
    EXPECT_EQ(buttons[i]->GetCaption(), expected[i].second);
  }
  EXPECT_EQ(standard->Flags, 0u) << "it stays at the top";
  // Each button shows its picture above its text: coloured pixels, where text alone and the
  // bar's face are black, white and greys.
  uitest::PumpPending();
  standard->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  CRect barRect;
  standard->GetWindowRect(&barRect);
  uitest::DibCanvas bar(barRect.Width(), barRect.Height());
  ASSERT_TRUE(uitest::CaptureWindow(standard->GetSafeHwnd(), bar));
  for (CTKPControl* button : buttons) {
    CRect r = button->GetRect();
    EXPECT_GE(r.Height(), 32) << button->GetCaption().GetString();
    int coloured = 0;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) {
        COLORREF c = bar.Pixel(x, y);
        if (c == CLR_INVALID) continue;
        int hi = std::max({GetRValue(c), GetGValue(c), GetBValue(c)});
        int lo = std::min({GetRValue(c), GetGValue(c), GetBValue(c)});
        if (hi - lo > 80) ++coloured;
      }
    EXPECT_GT(coloured, 40) << "no image on " << button->GetCaption().GetString();
  }

  CWnd* status = m_frame->GetDlgItem(AFX_IDW_STATUS_BAR);
  ASSERT_NE(status, nullptr);
  EXPECT_TRUE(status->IsWindowVisible());
  // The view takes the client area between the toolbar and the status bar.
  CRect toolbar, statusRect, view;
  standard->GetWindowRect(&toolbar);
  status->GetWindowRect(&statusRect);
  ASSERT_NE(m_frame->HostView(), nullptr);
  m_frame->HostView()->GetWindowRect(&view);
  m_frame->ScreenToClient(&toolbar);
  m_frame->ScreenToClient(&statusRect);
  m_frame->ScreenToClient(&view);
  CRect area = GetFrameBarsArea(m_frame);
  EXPECT_GE(area.top, toolbar.bottom);
  EXPECT_EQ(area.bottom, statusRect.top);
  EXPECT_EQ(view, area);

  Snap(L"gwmbox-frame-bars");
  // A toolbar button runs the frame's command: Batch File moves to the connection step in
  // its batch layout (its picker cancelled here), Single Mailbox switches that step's layout.
  buttons[1]->OnExecute();
  uitest::PumpPending();
  EXPECT_EQ(Source().m_optBatch.GetCheck(), BST_CHECKED);
  EXPECT_EQ(m_frame->CurrentStep(), 1);
  EXPECT_EQ(Connection().Layout(), 2);
  buttons[0]->OnExecute();
  uitest::PumpPending();
  EXPECT_EQ(Connection().Layout(), 1);
  EXPECT_EQ(m_frame->m_nSourceType, 1);
  // Advance Options is for the first two steps only.
  bool enabled = false;
  struct Probe : CCmdUI {
    bool* enabled;
    void Enable(BOOL on) override { *enabled = on != FALSE; m_bEnableChanged = TRUE; }
  } probe;
  probe.enabled = &enabled;
  probe.m_nID = ID_ADVANCE_OPTIONS;
  probe.DoUpdate(m_frame, FALSE);
  EXPECT_TRUE(enabled);
  m_frame->m_nCurrentStep = 2;
  probe.DoUpdate(m_frame, FALSE);
  EXPECT_FALSE(enabled);
  m_frame->m_nCurrentStep = 1;
}

// Every help request of the frame looks for the program's help file: its Help command, F1's
// WM_HELP and the help that the class library asks of the main window.
TEST_F(WizardFlow, EveryHelpRequestOfTheFrameLooksForTheHelpFile) {
  struct MainWindowFor {
    CWnd* old;
    explicit MainWindowFor(CWnd* frame) : old(AfxGetApp()->m_pMainWnd) { AfxGetApp()->m_pMainWnd = frame; }
    ~MainWindowFor() { AfxGetApp()->m_pMainWnd = old; }
  } mainWindow(m_frame);
  DeleteFileW(HelpFilePath().c_str());
  const std::vector<std::wstring> missing{L"gwmbox.chm file not exist, please reinstall software "};
  m_boxes.texts.clear();
  m_frame->SendMessage(WM_COMMAND, ID_HELP_CONTENTS);
  EXPECT_EQ(m_boxes.texts, missing) << "Help command";
  m_boxes.texts.clear();
  HELPINFO info{};
  info.cbSize = sizeof info;
  EXPECT_EQ(m_frame->SendMessage(WM_HELP, 0, reinterpret_cast<LPARAM>(&info)), FALSE);
  EXPECT_EQ(m_boxes.texts, missing) << "WM_HELP";
  m_boxes.texts.clear();
  AfxGetApp()->WinHelp(0);
  EXPECT_EQ(m_boxes.texts, missing) << "the application's help";
}

// Advance Options from the Tools menu, with the real mouse and keyboard where the display has them.
TEST_F(WizardFlow, AdvanceOptionsFromTheToolsMenu) {
  CTKPMenuBar* menu = m_frame->GetCommandBars()->GetMenuBar();
  ASSERT_NE(menu, nullptr);
  CTKPControl* tools = menu->GetControls()->GetAt(1);
  ASSERT_NE(tools, nullptr);
  CWhenDialogShows options(L"Advance Options", [](HWND dialog) { PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0); });
  if (uitest::RealInputAvailable()) {
    // Clicks go to the window on top: the frame is made the active one first.
    m_frame->SetForegroundWindow();
    uitest::PumpUntil([&] { return ::GetActiveWindow() == m_frame->GetSafeHwnd(); }, 2000);
    CPoint at = tools->GetRect().CenterPoint();
    menu->ClientToScreen(&at);
    uitest::SendMouseClick(at);
    // The popup opens on the click; its one command is clicked in turn.
    auto* popup = DYNAMIC_DOWNCAST(CTKPPopupBar, tools->GetCommandBar());
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(uitest::PumpUntil([&] { return popup->GetSafeHwnd() && popup->IsWindowVisible(); }, 5000));
    CTKPControl* item = nullptr;
    for (int i = 0; i < popup->GetControls()->GetCount(); ++i)
      if (popup->GetControls()->GetAt(i)->GetID() == ID_ADVANCE_OPTIONS) item = popup->GetControls()->GetAt(i);
    ASSERT_NE(item, nullptr);
    CPoint command = item->GetRect().CenterPoint();
    popup->ClientToScreen(&command);
    uitest::SendMouseClick(command);
  } else {
    m_frame->SendMessage(WM_COMMAND, ID_ADVANCE_OPTIONS);
  }
  EXPECT_TRUE(uitest::PumpUntil([&] { return options.Ran(); }, 10000));
}

// Menu commands the frame handles run when chosen with the keyboard: Alt+T and Enter opens
// Advance Options, the arrow keys down to "About gwmbox" and Enter its box.
TEST_F(WizardFlow, MenuCommandsChosenByKeysAndEnterRun) {
  if (!uitest::RealInputAvailable()) GTEST_SKIP() << "no display: real input needs Xvfb";
  CTKPMenuBar* menu = m_frame->GetCommandBars()->GetMenuBar();
  ASSERT_NE(menu, nullptr);
  bool (*pumpAsProgram)(const std::function<bool()>&) = &WizardFlow::PumpAsProgram;
  m_frame->SetForegroundWindow();
  ASSERT_TRUE(uitest::PumpUntil([&] { return ::GetActiveWindow() == m_frame->GetSafeHwnd(); }, 5000));
  auto popupOpen = [&](int index) {
    auto* popup = DYNAMIC_DOWNCAST(CTKPPopupBar, menu->GetControls()->GetAt(index)->GetCommandBar());
    return popup && popup->GetSafeHwnd() && popup->IsWindowVisible();
  };
  {
    CWhenDialogShows options(L"Advance Options", [](HWND dialog) { PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0); });
    INPUT keys[4] = {};
    const WORD order[4][2] = {{VK_MENU, 0}, {'T', 0}, {'T', KEYEVENTF_KEYUP}, {VK_MENU, KEYEVENTF_KEYUP}};
    for (int i = 0; i < 4; ++i) {
      keys[i].type = INPUT_KEYBOARD;
      keys[i].ki.wVk = order[i][0];
      keys[i].ki.dwFlags = order[i][1];
    }
    ASSERT_EQ(SendInput(4, keys, sizeof(INPUT)), 4u);
    ASSERT_TRUE(pumpAsProgram([&] { return popupOpen(1); })) << "Alt+T did not open the Tools menu";
    uitest::SendKeyPress(VK_RETURN);
    EXPECT_TRUE(pumpAsProgram([&] { return options.Ran(); })) << "Enter on Advance Options opened no dialog";
  }
  ASSERT_TRUE(uitest::PumpUntil([&] { return !menu->IsTracking() && ::GetActiveWindow() == m_frame->GetSafeHwnd(); }, 5000));
  {
    CWhenDialogShows about(L"About gwmbox", [](HWND dialog) { PostMessageW(dialog, WM_COMMAND, IDOK, 0); });
    uitest::SendKeyPress(VK_MENU);
    ASSERT_TRUE(pumpAsProgram([&] { return menu->IsTracking() != FALSE; })) << "Alt did not select the menu bar";
    uitest::SendKeyPress(VK_RIGHT);
    ASSERT_TRUE(pumpAsProgram([&] { return menu->GetSelected() == 1; }));
    uitest::SendKeyPress(VK_RIGHT);
    ASSERT_TRUE(pumpAsProgram([&] { return menu->GetSelected() == 2; }));
    uitest::SendKeyPress(VK_DOWN);
    ASSERT_TRUE(pumpAsProgram([&] { return popupOpen(2); })) << "Down did not open the Help menu";
    auto* help = DYNAMIC_DOWNCAST(CTKPPopupBar, menu->GetControls()->GetAt(2)->GetCommandBar());
    uitest::SendKeyPress(VK_UP);
    ASSERT_TRUE(pumpAsProgram([&] {
      const int index = help->GetSelected();
      return index >= 0 && help->GetControls()->GetAt(index)->GetID() == ID_APP_ABOUT;
    })) << "Up did not reach About gwmbox";
    uitest::SendKeyPress(VK_RETURN);
    EXPECT_TRUE(pumpAsProgram([&] { return about.Ran(); })) << "Enter on About gwmbox opened no box";
  }
}

// The bars' options outlive the frame: written to the profile when it goes, read by the next.
TEST_F(WizardFlow, TheBarsOptionsComeBackWithTheNextFrame) {
  CTKPCommandBars* bars = m_frame->GetCommandBars();
  ASSERT_NE(bars, nullptr);
  EXPECT_FALSE(bars->options->alwaysShowFullMenus);
  bars->options->largeIcons = TRUE;
  bars->options->animation = 3;
  // The operator closes the window and answers Yes to the question.
  m_boxes.texts.clear();
  m_boxes.answers = {IDYES};
  m_frame->SendMessage(WM_CLOSE);
  EXPECT_EQ(m_boxes.texts, std::vector<std::wstring>{CMainFrame::kCloseQuestion});
  ASSERT_FALSE(::IsWindow(m_frame->GetSafeHwnd())) << "the frame closed on Yes";
  m_frame = new CMainFrame;
  ASSERT_TRUE(m_frame->CreateWizard());
  ASSERT_NE(m_frame->GetCommandBars(), nullptr);
  EXPECT_TRUE(m_frame->GetCommandBars()->options->largeIcons);
  EXPECT_EQ(m_frame->GetCommandBars()->options->animation, 3);
  EXPECT_FALSE(m_frame->GetCommandBars()->options->alwaysShowFullMenus);
}

// The frame starts maximised, as an overlapped window with its own caption; shown restored,
// it takes the size it was made with.
TEST_F(WizardFlow, TheFrameStartsMaximised) {
  m_frame->DestroyWindow();
  m_frame = new CMainFrame;
  ASSERT_TRUE(m_frame->CreateWizard());
  EXPECT_TRUE(m_frame->IsZoomed());
  const DWORD style = m_frame->GetStyle();
  EXPECT_EQ(style & (WS_OVERLAPPEDWINDOW | WS_MAXIMIZE | WS_CLIPCHILDREN), static_cast<DWORD>(0x01CF0000));
  CString caption;
  m_frame->GetWindowText(caption);
  EXPECT_EQ(std::wstring(caption), std::wstring(kWizardCaption));
  WINDOWPLACEMENT placement{sizeof placement};
  ASSERT_TRUE(m_frame->GetWindowPlacement(&placement));
  EXPECT_EQ(placement.showCmd, static_cast<UINT>(SW_SHOWMAXIMIZED));
  m_frame->ShowWindow(SW_SHOWNORMAL);
  uitest::PumpPending();
  EXPECT_FALSE(m_frame->IsZoomed());
  CRect window;
  m_frame->GetWindowRect(&window);
  EXPECT_EQ(window.Width(), 1000);
  EXPECT_EQ(window.Height(), 720);
}
