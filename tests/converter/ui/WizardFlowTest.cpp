// The wizard driven as an operator drives it, with real window messages, against the real
// gwengine and the GroupWise stand-in: the four steps, the connection step's checks through
// the message-box seam, the folder tree, item list and preview, a run with its log, and a
// batch of two mailboxes of which one cannot log in. The driving script checks the files
// written with independent readers.
#include <gtest/gtest.h>
#include <windows.h>

#include <commctrl.h>

#include <string>
#include <vector>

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
  int Show(HWND, LPCWSTR text, LPCWSTR, UINT) override {
    texts.push_back(text ? text : L"");
    return IDOK;
  }
};

class WizardFlow : public ::testing::Test {
 protected:
  void SetUp() override {
    GwSetMessageBoxSeam(&m_boxes);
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
    int n = m_frame->m_preview.GetWindowTextLength();
    std::wstring text(static_cast<size_t>(n) + 1, L'\0');
    ::GetWindowTextW(m_frame->m_preview.GetSafeHwnd(), &text[0], n + 1);
    text.resize(static_cast<size_t>(n));
    return text;
  }
  void DoubleClickRow(CListCtrl& list, int row) {
    RECT r{};
    r.left = LVIR_LABEL;
    list.SendMessage(LVM_GETITEMRECT, row, reinterpret_cast<LPARAM>(&r));
    list.SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(r.left + 4, (r.top + r.bottom) / 2));
    list.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(r.left + 4, (r.top + r.bottom) / 2));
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
  EXPECT_FALSE(plainText.empty());
  EXPECT_EQ(plainText.find(L"Caf\u00e9 opening"), std::wstring::npos);  // not the previous item's body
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
  // The log view shows the tail of the same lines.
  EXPECT_NE(m_frame->ScreenLog().find(L"Saving Complete"), std::wstring::npos);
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
  ASSERT_EQ(m_frame->m_batchList.GetItemCount(), 2);
  std::wstring row1 = m_frame->m_batchList.GetItemText(0, 0).GetString();
  EXPECT_EQ(row1.compare(0, 3, L"1. "), 0);
  EXPECT_EQ(row1.find(L"wrong"), std::wstring::npos);  // no password on screen
  EXPECT_NE(row1.find(L"Password: ****"), std::wstring::npos);
  // The first mailbox cannot log in; that blocks no listing of the second.
  DoubleClickRow(m_frame->m_batchList, 0);
  ASSERT_TRUE(uitest::PumpUntil([&] { return !m_frame->BatchListing(); }, 60000));
  EXPECT_EQ(m_frame->BatchRowStatus(1), L"Fail to login Groupwise.");
  EXPECT_EQ(m_frame->m_batchList.GetItemCount(), 2);
  DoubleClickRow(m_frame->m_batchList, 1);
  ASSERT_TRUE(uitest::PumpUntil([&] { return !m_frame->BatchListing(); }, 60000));
  EXPECT_EQ(m_frame->BatchRowStatus(2), L"Folders listed: tick the folders to migrate");
  EXPECT_GT(m_frame->m_batchList.GetItemCount(), 4);
  Click(m_frame->m_pages[1].m_next);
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


}  // namespace
