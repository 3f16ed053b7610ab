// The wizard driven as an operator drives it, with real window messages, against the real
// gwengine and the GroupWise stand-in: the four steps, the connection step's checks through
// the message-box seam, the folder tree, item list and preview, a run with its log, and a
// batch of two mailboxes of which one cannot log in. The driving script checks the files
// written with independent readers.
#include <gtest/gtest.h>
#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "AboutDlg.h"
#include "AdvanceOptionsDlg.h"
#include "DialogDriver.h"
#include "FilterDialogs.h"
#include "FolderPaths.h"
#include "FrameBars.h"
#include "WizardIds.h"
#include "cmdbars/bars/CommandBars.h"
#include "cmdbars/bars/CommandBarsOptions.h"
#include "cmdbars/bars/Control.h"
#include "cmdbars/bars/Controls.h"
#include "cmdbars/bars/MenuBar.h"
#include "cmdbars/bars/ToolBar.h"
#include "officeui/grid/DARAGridItem.h"
#include "officeui/grid/DARAGridRow.h"
#include "MainFrame.h"
#include "UiHarness.h"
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

// Records every message box and answers OK.
struct CRecordingBoxes : GwMessageBoxSeam {
  std::vector<std::wstring> texts;
  int yesNoAnswer = IDYES;
  int Show(HWND, LPCWSTR text, LPCWSTR, UINT type) override {
    texts.push_back(text ? text : L"");
    return (type & MB_TYPEMASK) == MB_YESNO ? yesNoAnswer : IDOK;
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
    m_frame = new CMainFrame;
    ASSERT_TRUE(m_frame->CreateWizard());
    m_frame->SetEngineProgram(Env("GW_WIZARD_ENGINE"));
    m_frame->ShowWindow(SW_SHOW);
  }
  void TearDown() override {
    if (m_frame && ::IsWindow(m_frame->GetSafeHwnd())) m_frame->DestroyWindow();
    GwSetMessageBoxSeam(nullptr);
  }
  void Click(CWnd& button) {
    button.SendMessage(BM_CLICK);
    uitest::PumpPending();
  }
  void Type(CWnd& edit, const wchar_t* text) { edit.SendMessage(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)); }
  // A single mailbox, online, against the scripted engine that stops answering after 2 s.
  void EnterScriptedLogin(const wchar_t* user, const wchar_t* password) {
    m_frame->SetEngineProgram(Env("GW_SCRIPTED_ENGINE"));
    m_frame->SetReplyTimeout(2000);
    Click(m_frame->m_sourceSingle);
    Click(m_frame->m_pages[0].m_next);
    Click(m_frame->m_modes[1]);
    Type(m_frame->m_userId, user);
    Type(m_frame->m_password, password);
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
    for (; item; item = m_frame->m_tree.GetNextSiblingItem(item)) {
      if (std::wstring(m_frame->m_tree.GetItemText(item).GetString()) == name && m_frame->m_tree.GetItemData(item))
        return item;
      if (HTREEITEM found = FindFolder(m_frame->m_tree.GetChildItem(item), name)) return found;
    }
    return nullptr;
  }
  void CollectLabels(HTREEITEM item, std::vector<std::wstring>& labels) {
    for (; item; item = m_frame->m_tree.GetNextSiblingItem(item)) {
      labels.push_back(m_frame->m_tree.GetItemText(item).GetString());
      CollectLabels(m_frame->m_tree.GetChildItem(item), labels);
    }
  }
  // The label shows its text on one line in its own font and ends before its field starts.
  void ExpectLabelFits(HWND label, CWnd& field) {
    ASSERT_NE(label, nullptr);
    wchar_t text[64] = {};
    GetWindowTextW(label, text, 64);
    RECT client{};
    GetClientRect(label, &client);
    HDC dc = GetDC(label);
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(label, WM_GETFONT, 0, 0)));
    RECT need{0, 0, client.right, 0};
    DrawTextW(dc, text, -1, &need, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, old);
    ReleaseDC(label, dc);
    EXPECT_LE(need.bottom, metrics.tmHeight) << Narrow(text) << " wraps in " << client.right << " pixels";
    EXPECT_LE(need.right, client.right) << Narrow(text);
    EXPECT_LE(need.bottom, client.bottom) << Narrow(text);
    RECT labelRect{}, fieldRect{};
    GetWindowRect(label, &labelRect);
    field.GetWindowRect(&fieldRect);
    EXPECT_LE(labelRect.right, fieldRect.left) << Narrow(text);
  }
  int FindRow(const std::wstring& subject) {
    for (int row = 0; row < m_frame->m_items.GetItemCount(); ++row)
      if (std::wstring(m_frame->m_items.GetItemText(row, 1).GetString()) == subject) return row;
    return -1;
  }
  std::wstring PreviewFor(int row) {
    LVITEMW state{};
    state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    state.state = 0;
    m_frame->m_items.SendMessage(LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&state));
    state.state = LVIS_SELECTED | LVIS_FOCUSED;
    m_frame->m_items.SendMessage(LVM_SETITEMSTATE, row, reinterpret_cast<LPARAM>(&state));
    EXPECT_TRUE(uitest::PumpUntil([&] { return m_frame->PreviewShown(); }, 30000));
    int n = m_frame->m_preview.TextWindow().GetWindowTextLength();
    std::wstring text(static_cast<size_t>(n) + 1, L'\0');
    ::GetWindowTextW(m_frame->m_preview.TextWindow().GetSafeHwnd(), &text[0], n + 1);
    text.resize(static_cast<size_t>(n));
    return text;
  }
  // A press (or double click) well inside a row of the batch list.
  void ClickBatchRow(CDARAGridRow* row, UINT message) {
    ASSERT_NE(row, nullptr);
    CRect r = row->GetRect();
    LPARAM at = MAKELPARAM(r.left + 120, r.CenterPoint().y);
    m_frame->m_batchList.SendMessage(message, MK_LBUTTON, at);
    m_frame->m_batchList.SendMessage(WM_LBUTTONUP, 0, at);
    uitest::PumpPending();
  }
  std::wstring ReadLog() {
    HANDLE file = CreateFileW(m_frame->LogPath().c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return L"";
    std::string bytes(1 << 20, '\0');
    DWORD done = 0;
    ReadFile(file, &bytes[0], static_cast<DWORD>(bytes.size()), &done, nullptr);
    CloseHandle(file);
    bytes.resize(done);
    int n = MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
    std::wstring text(static_cast<size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(bytes.size()), &text[0], n);
    return text;
  }

  CRecordingBoxes m_boxes;
  CMainFrame* m_frame = nullptr;
};

TEST_F(WizardFlow, ConnectionStepChecksWhatWasEntered) {
  Click(m_frame->m_sourceSingle);
  Click(m_frame->m_pages[0].m_next);
  ASSERT_EQ(m_frame->CurrentStep(), 1);
  struct Case {
    int mode;
    const wchar_t *user, *caching, *remote, *command;
    bool specifyArchive;
    const wchar_t* message;
  } cases[] = {
      {2, L"", L"", L"", L"", false, L"Please provide user id"},
      {3, L"jdoe", L"", L"", L"", false, L"Please provide caching mailbox path"},
      {3, L"jdoe", L"C:\\no\\such\\cache", L"", L"", false, L"Please enter valid Caching mailbox path."},
      {4, L"", L"", L"", L"", false, L"Please provide Remote Mailbox path"},
      {4, L"", L"", L"C:\\no\\such\\remote", L"", false, L"Please enter valid Remote mailbox path."},
      {5, L"jdoe", L"", L"", L"", false, L"Please provide Command Line switch to connect to GroupWise"},
      {2, L"jdoe", L"", L"", L"", true, L"Please provide archive path"},
  };
  for (const Case& c : cases) {
    m_boxes.texts.clear();
    Click(m_frame->m_modes[c.mode - 1]);
    Type(m_frame->m_userId, c.user);
    Type(m_frame->m_cachingPath, c.caching);
    Type(m_frame->m_remotePath, c.remote);
    Type(m_frame->m_commandLine, c.command);
    Type(m_frame->m_archivePath, L"");
    if (c.specifyArchive != (m_frame->m_showArchive.GetCheck() == BST_CHECKED)) Click(m_frame->m_showArchive);
    Click(c.specifyArchive ? m_frame->m_specifyArchive : m_frame->m_defaultArchive);
    Click(m_frame->m_pages[1].m_next);
    ASSERT_EQ(m_boxes.texts.size(), 1u) << "mode " << c.mode;
    EXPECT_EQ(m_boxes.texts[0], c.message);
    EXPECT_EQ(m_frame->CurrentStep(), 1);
  }
  // The password field never shows what was typed.
  EXPECT_TRUE(m_frame->m_password.GetStyle() & ES_PASSWORD);
  // Each step marks its own place in the list of steps, once.
  EXPECT_EQ(m_frame->m_pages[1].m_steps.GetCurSel(), 1);
  EXPECT_EQ(m_frame->m_pages[1].m_steps.GetCount(), 4);
}

TEST_F(WizardFlow, SingleMailboxFromFolderTreeToLog) {
  const std::wstring out = Env("GW_WIZARD_OUT");
  Snap(L"gwmbox-step1-source");
  Click(m_frame->m_sourceSingle);
  Click(m_frame->m_pages[0].m_next);
  Click(m_frame->m_modes[1]);
  Type(m_frame->m_userId, L"jdoe");
  Type(m_frame->m_password, L"Secret#1");
  Type(m_frame->m_address, L"gw.example.test");
  Type(m_frame->m_port, L"1677");
  Snap(L"gwmbox-step2-connection");
  Click(m_frame->m_pages[1].m_next);
  ASSERT_TRUE(m_boxes.texts.empty()) << (m_boxes.texts.empty() ? "" : std::string(m_boxes.texts[0].begin(), m_boxes.texts[0].end()));
  ASSERT_TRUE(uitest::PumpUntil([&] { return m_frame->FoldersListed() || m_frame->LoginFailed(); }, 60000));
  ASSERT_TRUE(m_frame->FoldersListed());
  EXPECT_EQ(m_frame->CurrentStep(), 2);

  HTREEITEM mailbox = FindFolder(m_frame->m_tree.GetRootItem(), L"Mailbox");
  ASSERT_NE(mailbox, nullptr);
  m_frame->m_tree.SelectItem(mailbox);
  ASSERT_TRUE(uitest::PumpUntil([&] { return m_frame->ItemsListed(); }, 30000));
  int html = FindRow(L"Newsletter December");
  int plain = FindRow(L"Quarterly figures");
  ASSERT_GE(html, 0);
  ASSERT_GE(plain, 0);
  // An HTML body shows as text through the rich-text path; a plain one too.
  std::wstring htmlText = PreviewFor(html);
  EXPECT_NE(htmlText.find(L"Caf\u00e9 opening"), std::wstring::npos) << std::string(htmlText.begin(), htmlText.end());
  std::wstring plainText = PreviewFor(plain);
  EXPECT_EQ(plainText.find(L"Caf\u00e9 opening"), std::wstring::npos);  // not the previous item's body
  // The engine hands over this item's MIME source: its body shows, not the source.
  EXPECT_NE(plainText.find(L"quarterly figures are attached"), std::wstring::npos) << Narrow(plainText);
  for (const wchar_t* source : {L"Content-Type", L"MIME-Version", L"--outer-0001", L"<p>"})
    EXPECT_EQ(plainText.find(source), std::wstring::npos) << Narrow(source) << " in " << Narrow(plainText);
  // Every node of the tree has a label to see and click, a book without a name too.
  std::vector<std::wstring> labels;
  CollectLabels(m_frame->m_tree.GetRootItem(), labels);
  for (const auto& label : labels) EXPECT_NE(label.find_first_not_of(L" \t"), std::wstring::npos);
  EXPECT_NE(std::find(labels.begin(), labels.end(), kUnnamedFolderLabel), labels.end());
  // Each listed folder shows the picture of its kind from the frame's folder icons.
  CImageList* folderIcons = m_frame->m_tree.GetImageList(TVSIL_NORMAL);
  ASSERT_NE(folderIcons, nullptr);
  EXPECT_EQ(folderIcons->GetImageCount(), 12);
  std::vector<HTREEITEM> pending{m_frame->m_tree.GetRootItem()};
  int pictured = 0;
  while (!pending.empty()) {
    HTREEITEM at = pending.back();
    pending.pop_back();
    for (; at; at = m_frame->m_tree.GetNextSiblingItem(at)) {
      if (DWORD_PTR data = m_frame->m_tree.GetItemData(at)) {
        int image = -1, selected = -1;
        ASSERT_TRUE(m_frame->m_tree.GetItemImage(at, image, selected));
        const int kind = static_cast<int>(m_frame->Folders()[data - 1].kind);
        EXPECT_EQ(image, CReportGrid::ImageOfFolderKind(kind)) << Narrow(m_frame->m_tree.GetItemText(at).GetString());
        EXPECT_EQ(selected, image);
        ++pictured;
      }
      pending.push_back(m_frame->m_tree.GetChildItem(at));
    }
  }
  EXPECT_GT(pictured, 0);
  // No label of the step is cut or wrapped, and none runs into its field.
  for (CWnd* field : {static_cast<CWnd*>(&m_frame->m_destination), static_cast<CWnd*>(&m_frame->m_period),
                      static_cast<CWnd*>(&m_frame->m_dateFrom), static_cast<CWnd*>(&m_frame->m_dateTo),
                      static_cast<CWnd*>(&m_frame->m_renameFrom), static_cast<CWnd*>(&m_frame->m_renameTo)})
    ExpectLabelFits(m_frame->FolderFieldLabel(*field), *field);
  CString status;
  m_frame->m_folderStatus.GetWindowText(status);
  EXPECT_EQ(std::wstring(status.GetString()), L"8 items");
  EXPECT_TRUE(m_frame->m_folderStatus.IsWindowVisible());
  Snap(L"gwmbox-step3-folders");

  // Only the Mailbox folder, renamed, into the destination.
  std::vector<HTREEITEM> stack{m_frame->m_tree.GetRootItem()};
  for (HTREEITEM item = m_frame->m_tree.GetRootItem(); item; item = m_frame->m_tree.GetNextSiblingItem(item)) {
    std::vector<HTREEITEM> todo{item};
    while (!todo.empty()) {
      HTREEITEM at = todo.back();
      todo.pop_back();
      m_frame->m_tree.SetCheck(at, at == mailbox);
      for (HTREEITEM c = m_frame->m_tree.GetChildItem(at); c; c = m_frame->m_tree.GetNextSiblingItem(c))
        todo.push_back(c);
    }
  }
  // File Export asks for the item types, dates and destination first; Cancel saves nothing.
  {
    CWhenDialogShows cancel(L"Export Options", [](HWND dialog) { PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0); });
    m_frame->SendMessage(WM_COMMAND, ID_FILE_EXPORT);
    EXPECT_TRUE(cancel.Ran());
  }
  EXPECT_EQ(m_frame->CurrentStep(), 2);
  Type(m_frame->m_destination, (out + L"\\single").c_str());
  Type(m_frame->m_dateFrom, L"1/1/2012");
  Type(m_frame->m_dateTo, L"12/31/2012");
  Type(m_frame->m_renameFrom, L"mailbox");
  Type(m_frame->m_renameTo, L"Posteingang");
  Click(m_frame->m_pages[2].m_next);
  ASSERT_TRUE(m_boxes.texts.empty());
  EXPECT_EQ(m_frame->CurrentStep(), 3);
  ASSERT_TRUE(uitest::PumpUntil([&] { return m_frame->RunFinished(); }, 120000));
  Snap(L"gwmbox-step4-saving");
  std::wstring log = ReadLog();
  EXPECT_NE(log.find(L"Saving Complete"), std::wstring::npos);
  EXPECT_NE(log.find(L"Quarterly figures"), std::wstring::npos);
  EXPECT_EQ(log.find(L"Secret#1"), std::wstring::npos);
  // The log view shows the tail of the same lines, up to the last.
  EXPECT_NE(m_frame->ScreenLog().find(L"Saving Complete"), std::wstring::npos);
  CString shown;
  m_frame->m_logView.GetWindowText(shown);
  std::wstring view = shown.GetString();
  EXPECT_EQ(view.size() >= 15 ? view.substr(view.size() - 15) : view, L"Saving Complete");
  // The log lies beside the program, whatever the working folder.
  wchar_t self[MAX_PATH];
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  std::wstring folder(self);
  folder.erase(folder.rfind(L'\\') + 1);
  EXPECT_EQ(m_frame->LogPath().compare(0, folder.size() + 14, folder + L"Migration Log\\"), 0);
  DeleteFileW(m_frame->LogPath().c_str());
}

TEST_F(WizardFlow, BatchOfTwoWithOneFailedLogin) {
  const std::wstring out = Env("GW_WIZARD_OUT");
  Click(m_frame->m_sourceBatch);
  Click(m_frame->m_pages[0].m_next);
  ASSERT_EQ(m_frame->CurrentStep(), 1);
  // No file yet: the step says so.
  Click(m_frame->m_pages[1].m_next);
  ASSERT_EQ(m_boxes.texts.size(), 1u);
  EXPECT_EQ(m_boxes.texts[0], L"Please select file and click Next button");
  m_boxes.texts.clear();
  Type(m_frame->m_batchFile, (out + L"\\two.gwbat").c_str());
  Click(m_frame->m_selectFile);
  ASSERT_TRUE(m_boxes.texts.empty());
  ASSERT_EQ(m_frame->BatchRecords().size(), 2u);
  ASSERT_EQ(m_frame->m_batchList.GetRowCount(), 2);
  ASSERT_NE(m_frame->m_batchList.GroupRowOf(1), nullptr);
  std::wstring row1 = m_frame->m_batchList.GroupRowOf(1)->GetName().GetString();
  EXPECT_EQ(row1.compare(0, 3, L"1. "), 0);
  EXPECT_EQ(row1.find(L"wrong"), std::wstring::npos);  // no password on screen
  EXPECT_NE(row1.find(L"Password: ****"), std::wstring::npos);
  // The first mailbox cannot log in; that blocks no listing of the second.
  // The first is opened by a click on its group, the second by a double click on its row.
  ClickBatchRow(m_frame->m_batchList.GroupRowOf(1), WM_LBUTTONDOWN);
  ASSERT_TRUE(uitest::PumpUntil([&] { return !m_frame->BatchListing(); }, 60000));
  EXPECT_EQ(m_frame->BatchRowStatus(1), L"Fail to login Groupwise.");
  EXPECT_EQ(m_frame->m_batchList.GetRowCount(), 2);
  ASSERT_NE(m_frame->m_batchList.GroupRowOf(2), nullptr);
  ClickBatchRow(m_frame->m_batchList.GroupRowOf(2)->m_subRows[0], WM_LBUTTONDBLCLK);
  ASSERT_TRUE(uitest::PumpUntil([&] { return !m_frame->BatchListing(); }, 60000));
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
  EXPECT_EQ(m_frame->BatchRowStatus(2), L"Folders listed: tick the folders to migrate");
  EXPECT_GT(m_frame->m_batchList.FolderRowCount(2), 2);
  EXPECT_EQ(m_frame->m_batchList.FolderRowCount(1), 0);
  Snap(L"gwmbox-batch-list");
  // Batch File Options: the folders ticked in the list, every item type, all time.
  {
    CWhenDialogShows options(L"Batch File Options", [](HWND dialog) {
      CheckDlgButton(dialog, IDC_OPTION_ALL, BST_UNCHECKED);
      ChooseButton(dialog, IDC_OPTION_GRID, BST_CHECKED);
      PressButton(dialog, IDOK);
    });
    Click(m_frame->m_pages[1].m_next);
    EXPECT_TRUE(options.Ran());
  }
  EXPECT_EQ(m_frame->Driver().m_nBatchFolderMode, 3);
  EXPECT_EQ(m_frame->CurrentStep(), 3);
  ASSERT_TRUE(uitest::PumpUntil([&] { return m_frame->RunFinished(); }, 120000));
  std::wstring log = ReadLog();
  EXPECT_NE(log.find(L"Retrieving folders information from grid"), std::wstring::npos);
  EXPECT_NE(log.find(L"Fail to Login GroupWise"), std::wstring::npos);
  EXPECT_NE(log.find(L"User Id :ktanaka"), std::wstring::npos);
  EXPECT_NE(log.find(L"Saving Complete"), std::wstring::npos);
  EXPECT_EQ(log.find(L"Kyoto 2009"), std::wstring::npos);
  DeleteFileW(m_frame->LogPath().c_str());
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

  CDlgAdvanceSettings dialog(m_frame, m_frame->Settings());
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
  SetDlgItemTextW(d, IDC_ADV_RETRY_SECONDS, L"30");
  m_boxes.texts.clear();
  // OK without Apply: the changed grid is applied, not lost.
  click(IDOK);
  EXPECT_TRUE(m_boxes.texts.empty());
  EXPECT_EQ(ItemText(d, IDC_ADV_RETRY_COUNT), L"10");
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
  ASSERT_EQ(m_frame->Settings().extraPairs.size(), 1u);
  EXPECT_EQ(m_frame->Settings().extraPairs[0].groupWiseFolder, L"Projects");
  EXPECT_TRUE(m_frame->Settings().options.retryLogin);
  EXPECT_EQ(m_frame->Driver().m_nRetryCount, 10);
  EXPECT_EQ(m_frame->Driver().m_mapping.renameList.size(), 1u);
}

TEST_F(WizardFlow, HungEngineNeverKeepsTheWizardOpen) {
  const std::wstring out = Env("GW_WIZARD_OUT");
  EnterScriptedLogin(L"hung", L"pw-hung");
  Click(m_frame->m_pages[1].m_next);
  ASSERT_TRUE(uitest::PumpUntil([&] { return m_frame->FoldersListed() || m_frame->LoginFailed(); }, 30000));
  ASSERT_TRUE(m_frame->FoldersListed());
  EXPECT_FALSE(m_frame->m_waitPopup.IsWindowVisible());
  // While the operator looks at the folders the engine may stay silent without end.
  EXPECT_EQ(m_frame->Driver().m_replyTimeoutMs, 0u);
  // Every folder listed stays ticked as it was inserted, however soon the tree is first drawn.
  std::vector<HTREEITEM> unticked;
  for (HTREEITEM i = m_frame->m_tree.GetRootItem(); i; i = m_frame->m_tree.GetNextVisibleItem(i))
    if (!m_frame->m_tree.GetCheck(i)) unticked.push_back(i);
  EXPECT_TRUE(unticked.empty()) << unticked.size() << " folders unticked";
  Type(m_frame->m_destination, (out + L"\\hung").c_str());
  CreateDirectoryW((out + L"\\hung").c_str(), nullptr);
  Click(m_frame->m_pages[2].m_next);
  ASSERT_TRUE(m_boxes.texts.empty()) << Narrow(m_boxes.texts[0]);
  DWORD pid = m_frame->Driver().m_engine.ProcessId();
  ASSERT_NE(pid, 0u);
  HANDLE engine = OpenProcess(SYNCHRONIZE, FALSE, pid);
  // The engine takes the save and never answers: the run ends as incomplete, and it is not waited for.
  ASSERT_TRUE(uitest::PumpUntil([&] { return m_frame->RunFinished(); }, 60000));
  std::wstring hungLog = ReadLog();
  EXPECT_NE(hungLog.find(L"Saving Incomplete"), std::wstring::npos) << Narrow(m_frame->ScreenLog());
  EXPECT_NE(hungLog.find(L"No answer from the GroupWise engine"), std::wstring::npos);
  DeleteFileW(m_frame->LogPath().c_str());
  HWND window = m_frame->GetSafeHwnd();
  ::PostMessageW(window, WM_CLOSE, 0, 0);
  EXPECT_TRUE(uitest::PumpUntil([&] { return !::IsWindow(window); }, 30000));
  m_frame = nullptr;  // the frame deletes itself with its window
  if (engine) {
    EXPECT_EQ(WaitForSingleObject(engine, 10000), WAIT_OBJECT_0);
    CloseHandle(engine);
  }
}

TEST_F(WizardFlow, StopOrCloseWhileTheEngineHangsInItsLogin) {
  // An engine that takes the login and never answers: the wait window shows, its Stop ends the
  // engine and goes back to the connection step, and closing the wizard is possible at once.
  EnterScriptedLogin(L"silent", L"pw");
  for (bool close : {false, true}) {
    Click(m_frame->m_pages[1].m_next);
    EXPECT_EQ(m_frame->CurrentStep(), 2);
    EXPECT_TRUE(m_frame->m_waitPopup.IsWindowVisible());
    DWORD pid = m_frame->Driver().m_engine.ProcessId();
    ASSERT_NE(pid, 0u);
    HANDLE engine = OpenProcess(SYNCHRONIZE, FALSE, pid);
    if (close) {
      HWND window = m_frame->GetSafeHwnd();
      ::PostMessageW(window, WM_CLOSE, 0, 0);
      EXPECT_TRUE(uitest::PumpUntil([&] { return !::IsWindow(window); }, 30000));
      m_frame = nullptr;  // the frame deletes itself with its window
    } else {
      ::SendMessageW(::GetDlgItem(m_frame->m_waitPopup.GetSafeHwnd(), IDC_PROGRESS_STOP), BM_CLICK, 0, 0);
      uitest::PumpPending();
      EXPECT_EQ(m_frame->CurrentStep(), 1);
      EXPECT_FALSE(m_frame->m_waitPopup.IsWindowVisible());
    }
    if (engine) {
      EXPECT_EQ(WaitForSingleObject(engine, 10000), WAIT_OBJECT_0);
      CloseHandle(engine);
    }
  }
}

TEST_F(WizardFlow, AboutBoxHostViewAndTheBatchListsImages) {
  // The steps live in the frame's host view, which fills what the bars leave.
  CView* view = m_frame->GetActiveView();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(m_frame->m_pages[0].GetParent(), view);
  CRect viewRect, pageRect;
  view->GetClientRect(&viewRect);
  m_frame->m_pages[0].GetClientRect(&pageRect);
  EXPECT_EQ(pageRect.Size(), viewRect.Size());
  std::wstring version;
  {
    CWhenDialogShows about(L"About gwmbox", [&](HWND dialog) {
      version = ItemText(dialog, IDC_ABOUT_VERSION);
      // Its texts stand on white.
      HDC dc = GetDC(dialog);
      HBRUSH brush = reinterpret_cast<HBRUSH>(SendMessageW(dialog, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                                                           reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDC_ABOUT_VERSION))));
      ReleaseDC(dialog, dc);
      LOGBRUSH fill{};
      EXPECT_EQ(GetObjectW(brush, sizeof fill, &fill), static_cast<int>(sizeof fill));
      EXPECT_EQ(fill.lbColor, RGB(255, 255, 255));
      PressButton(dialog, IDOK);
    });
    m_frame->SendMessage(WM_COMMAND, ID_APP_ABOUT);
    EXPECT_TRUE(about.Ran());
  }
  EXPECT_EQ(version, L"gwmbox - ver 12.10.01");
  // The batch list draws its own pictures: header icons of 16 pixels, folder kinds of 12.
  CImageList* header = m_frame->m_batchList.GetHeaderImageList();
  ASSERT_NE(header, nullptr);
  EXPECT_EQ(header->GetImageCount(), 12);
  CImageList* kinds = m_frame->m_batchList.GetImageList();
  ASSERT_NE(kinds, nullptr);
  int cx = 0, cy = 0;
  ASSERT_TRUE(kinds->GetIconSize(cx, cy));
  EXPECT_EQ(cx, 12);
  EXPECT_EQ(cy, 12);
  EXPECT_GT(kinds->GetImageCount(), CReportGrid::ImageOfFolderKind(12));
}

}  // namespace

// The frame's command bars: the menu bar holds the menu, the "Standard" toolbar the wizard's
// four commands under their texts, the status bar its indicators; the steps get what is left.
TEST_F(WizardFlow, TheFrameCarriesMenuBarToolbarAndStatusBar) {
  CTKPCommandBars* bars = m_frame->GetCommandBars();
  ASSERT_NE(bars, nullptr);
  EXPECT_EQ(::GetMenu(m_frame->GetSafeHwnd()), nullptr) << "the menu bar, not a Windows menu";
  CTKPMenuBar* menu = bars->GetMenuBar();
  ASSERT_NE(menu, nullptr);
  ASSERT_EQ(menu->GetControls()->GetCount(), 2);
  EXPECT_EQ(menu->GetControls()->GetAt(0)->GetCaption(), CString(L"&File"));
  EXPECT_EQ(menu->GetControls()->GetAt(1)->GetCaption(), CString(L"&Help"));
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
  ASSERT_NE(m_frame->GetActiveView(), nullptr);
  m_frame->GetActiveView()->GetWindowRect(&view);
  m_frame->ScreenToClient(&toolbar);
  m_frame->ScreenToClient(&statusRect);
  m_frame->ScreenToClient(&view);
  CRect area = GetFrameBarsArea(m_frame);
  EXPECT_GE(area.top, toolbar.bottom);
  EXPECT_EQ(area.bottom, statusRect.top);
  EXPECT_EQ(view, area);

  Snap(L"gwmbox-frame-bars");
  // A toolbar button runs the frame's command.
  buttons[1]->OnExecute();
  EXPECT_EQ(m_frame->m_sourceBatch.GetCheck(), BST_CHECKED);
  buttons[0]->OnExecute();
  EXPECT_EQ(m_frame->m_sourceSingle.GetCheck(), BST_CHECKED);
}

// The bars' options outlive the frame: written to the profile when it goes, read by the next.
TEST_F(WizardFlow, TheBarsOptionsComeBackWithTheNextFrame) {
  CTKPCommandBars* bars = m_frame->GetCommandBars();
  ASSERT_NE(bars, nullptr);
  EXPECT_FALSE(bars->options->alwaysShowFullMenus);
  bars->options->largeIcons = TRUE;
  bars->options->animation = 3;
  m_frame->DestroyWindow();
  m_frame = new CMainFrame;
  ASSERT_TRUE(m_frame->CreateWizard());
  ASSERT_NE(m_frame->GetCommandBars(), nullptr);
  EXPECT_TRUE(m_frame->GetCommandBars()->options->largeIcons);
  EXPECT_EQ(m_frame->GetCommandBars()->options->animation, 3);
  EXPECT_FALSE(m_frame->GetCommandBars()->options->alwaysShowFullMenus);
}
