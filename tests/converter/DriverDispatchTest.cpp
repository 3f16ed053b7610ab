#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <vector>

#include "MigrationDriver.h"

using namespace pipeline;

namespace {

// A user interface that records what the driver tells it.
class RecordingHost : public IPipelineHost {
 public:
  HWND window = nullptr;
  std::vector<int> folderStep, savingStep;
  std::vector<std::wstring> log;
  int savingAnswer = 1;

  HWND LogWindow() override { return window; }
  int PostToFolderStep(int code, const void*) override {
    folderStep.push_back(code);
    return 1;
  }
  int PostToSavingStep(int code, const void*) override {
    savingStep.push_back(code);
    return savingAnswer;
  }
  void ShowError(const std::wstring&) override {}
  bool AskFolderSelection(const std::vector<std::wstring>&, std::vector<std::wstring>&, bool&) override { return false; }
  bool AskIncludeExclude(bool, bool&, std::vector<std::wstring>&) override { return false; }
};

RecordingHost* g_host = nullptr;

LRESULT CALLBACK LogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_SAVING_LOG_LINE && g_host) g_host->log.push_back(reinterpret_cast<const wchar_t*>(wParam));
  return DefWindowProcW(window, message, wParam, lParam);
}

class DriverDispatch : public ::testing::Test {
 protected:
  void SetUp() override {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = LogProc;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"DriverDispatchTest";
    RegisterClassW(&windowClass);
    m_window = CreateWindowExW(0, windowClass.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                               windowClass.hInstance, nullptr);
    m_host.window = m_window;
    g_host = &m_host;
    m_driver = std::make_unique<CMigrationDriver>(m_window, m_host);
  }
  void TearDown() override {
    g_host = nullptr;
    DestroyWindow(m_window);
  }
  LRESULT Send(unsigned code, const void* data, unsigned size) {
    COPYDATASTRUCT copy{code, size, const_cast<void*>(data)};
    return m_driver->OnCopyData(nullptr, &copy);
  }
  bool NextFolderPosted() {
    MSG message;
    bool posted = false;
    while (PeekMessageW(&message, m_window, WM_MIGRATE_NEXT_FOLDER, WM_MIGRATE_NEXT_FOLDER, PM_REMOVE)) posted = true;
    return posted;
  }

  HWND m_window = nullptr;
  RecordingHost m_host;
  std::unique_ptr<CMigrationDriver> m_driver;
};

TEST_F(DriverDispatch, RepliesOfTheWrongSizeAreIgnored) {
  CFolderRecord folder{};
  wcscpy(folder.path, L"Owner\\Mailbox\\");
  std::vector<char> big(sizeof(CItemPreviewRecord));
  EXPECT_EQ(Send(ENG_REP_FOLDER, &folder, sizeof folder - 1), 0);
  EXPECT_TRUE(m_driver->m_folderRecords.empty());
  EXPECT_EQ(Send(ENG_REP_ITEM_SUMMARY, big.data(), sizeof(CItemPreviewRecord)), 0);
  CItemSavedRecord saved{};
  saved.saved = 1;
  EXPECT_EQ(Send(ENG_REP_ITEM_SAVED, &saved, sizeof saved - 1), 0);
  EXPECT_TRUE(m_host.folderStep.empty());
  EXPECT_TRUE(m_host.savingStep.empty());
  // The right size is taken; a path without its terminator is cut at the end of its field.
  for (auto& c : folder.path) c = L'x';
  EXPECT_EQ(Send(ENG_REP_FOLDER, &folder, sizeof folder), 0);
  ASSERT_EQ(m_driver->m_folderRecords.size(), 1u);
  EXPECT_EQ(wcslen(m_driver->m_folderRecords.front().path), 999u);
}

TEST_F(DriverDispatch, FolderDoneGoesToTheFolderStepOutsideARun) {
  Send(ENG_REP_FOLDER_DONE, nullptr, 0);
  EXPECT_EQ(m_host.folderStep, std::vector<int>{ENG_REP_FOLDER_DONE});
  EXPECT_FALSE(NextFolderPosted());
  m_driver->m_bRunActive = true;
  Send(ENG_REP_FOLDER_DONE, nullptr, 0);
  EXPECT_EQ(m_driver->m_nFolderIndex, 1);
  EXPECT_TRUE(NextFolderPosted());
  EXPECT_EQ(m_host.folderStep.size(), 1u);
}

TEST_F(DriverDispatch, ItemRepliesFollowTheSavingStepAndTheSavedFlag) {
  CItemSavedRecord saved{};
  saved.saved = 1;
  m_host.savingAnswer = 0;  // the operator stopped the run
  EXPECT_EQ(Send(ENG_REP_ITEM_SAVED, &saved, sizeof saved), 0);
  EXPECT_TRUE(m_driver->m_bStopRun);
  EXPECT_TRUE(m_host.log.empty());
  m_driver->m_bRunActive = true;
  Send(ENG_REP_FOLDER_DONE, nullptr, 0);
  EXPECT_FALSE(NextFolderPosted());  // a stopped run starts no further folder

  m_host.savingAnswer = 1;
  m_driver->m_bStopRun = false;
  EXPECT_FALSE(m_driver->RunHadFailures());
  // An item the engine could not export is a failure, and the rest of the folder goes on;
  // the run as a whole no longer counts as a success.
  saved.saved = 0;
  EXPECT_EQ(Send(ENG_REP_ITEM_SAVED, &saved, sizeof saved), 1);
  ASSERT_EQ(m_host.log.size(), 1u);
  EXPECT_EQ(m_host.log[0].rfind(L"\t\tSave Status : Fail...", 0), 0u) << m_host.log[0];
  EXPECT_TRUE(m_driver->RunHadFailures());
  EXPECT_FALSE(m_driver->m_bLoginFailed);
  m_host.log.clear();

  // An item whose text file is missing is logged as skipped, never as a success.
  saved.saved = 1;
  m_driver->m_exporter.SetTempFolder(L"C:\\no such folder\\");
  EXPECT_EQ(Send(ENG_REP_ITEM_SAVED, &saved, sizeof saved), 1);
  ASSERT_EQ(m_host.log.size(), 1u);
  EXPECT_EQ(m_host.log[0].rfind(L"\t\tSave Status : Skipped...", 0), 0u) << m_host.log[0];
}

TEST_F(DriverDispatch, FailedLoginInABatchEndsTheMailbox) {
  m_driver->m_nSourceMode = 2;
  m_driver->m_arrFolders = {L"A\\"};
  m_driver->m_folderRecords.push_back(CFolderRecord{});
  m_driver->m_bStopRun = true;
  Send(ENG_REP_LOGIN_FAILED, nullptr, 0);
  EXPECT_TRUE(m_driver->m_bLoginFailed);
  EXPECT_TRUE(m_driver->m_arrFolders.empty());
  EXPECT_TRUE(m_driver->m_folderRecords.empty());
  EXPECT_FALSE(NextFolderPosted());
  ASSERT_FALSE(m_host.log.empty());
  EXPECT_EQ(m_host.log.back(), L"Fail to Login GroupWise");
  m_driver->m_bStopRun = false;
  Send(ENG_REP_LOGIN_FAILED, nullptr, 0);
  EXPECT_TRUE(NextFolderPosted());
}

TEST_F(DriverDispatch, ShutdownOfALinkThatNeverStartedReturnsAtOnce) {
  CGroupWiseEngineLink link;
  link.ShutdownEngine();
  EXPECT_TRUE(link.Title().empty());
  link.SetEngineProgram(L"C:\\no such folder\\gwengine.exe");
  CEngineLoginParams params;
  EXPECT_EQ(link.Connect(params), 0);
  EXPECT_EQ(link.Error(), L"Unable to open GroupWise engne");
  EXPECT_EQ(link.Title().compare(0, 6, L"<GUID>"), 0);
  EXPECT_EQ(link.Title().size(), 44u);
  EXPECT_TRUE(link.EnginePath().empty());
}

}  // namespace
