#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <vector>

#include "MigrationDriver.h"
#include "ScratchFolder.h"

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

// The fixed renames go by the names the operator's settings give, whatever kind of folder the
// engine reports under a name: a client showing Japanese names keeps them.
TEST_F(DriverDispatch, FixedRenamesFollowTheConfiguredNamesWhateverTheFolderKinds) {
  m_driver->m_mapping.applyFolderRename = true;
  const struct {
    const wchar_t* path;
    int kind;
  } folders[] = {{L"\u7530\u4e2d\\\u53d7\u4fe1\u7bb1\\", 1}, {L"\u3054\u307f\u7bb1\\", 100},
                 {L"\u7530\u4e2d\\Mailbox\\", 4}};
  for (const auto& folder : folders) {
    CFolderRecord record{};
    wcscpy(record.path, folder.path);
    record.kind = folder.kind;
    Send(ENG_REP_FOLDER, &record, sizeof record);
  }
  ASSERT_EQ(m_driver->m_folderRecords.size(), 3u);
  EXPECT_EQ(MapFolderPath(L"\u7530\u4e2d\\\u53d7\u4fe1\u7bb1\\Sub\\", m_driver->m_mapping),
            L"\u7530\u4e2d\\\u53d7\u4fe1\u7bb1\\Sub\\");
  EXPECT_EQ(MapFolderPath(L"\u3054\u307f\u7bb1\\", m_driver->m_mapping), L"\u3054\u307f\u7bb1\\");
  EXPECT_EQ(MapFolderPath(L"\u7530\u4e2d\\Mailbox\\", m_driver->m_mapping), L"\u7530\u4e2d\\Inbox\\");
  EXPECT_EQ(MapFolderPath(L"Trash\\", m_driver->m_mapping), L"Deleted Items\\");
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

  // An item whose text file is missing was meant to be migrated: a failure, never a success.
  saved.saved = 1;
  m_driver->m_exporter.SetTempFolder(L"C:\\no such folder\\");
  EXPECT_EQ(Send(ENG_REP_ITEM_SAVED, &saved, sizeof saved), 1);
  ASSERT_EQ(m_host.log.size(), 1u);
  EXPECT_EQ(m_host.log[0].rfind(L"\t\tSave Status : Fail... item in : the item text file is missing", 0), 0u)
      << m_host.log[0];
}

// The engine's files of one item in a scratch "Temp\" folder, and a run into a scratch destination.
class DriverItems : public DriverDispatch {
 protected:
  void SetUp() override {
    DriverDispatch::SetUp();
    m_temp = pipeline_test::MakeScratch(L"driver-temp");
    m_dest = pipeline_test::MakeScratch(L"driver-dest");
    m_driver->m_exporter.SetTempFolder(m_temp);
    m_driver->m_exporter.SetDestination(m_dest);
    m_driver->m_bRunActive = true;
  }
  void WriteUtf16(const std::wstring& name, const std::wstring& text) {
    HANDLE file = CreateFileW((m_temp + name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD done = 0;
    WriteFile(file, text.data(), static_cast<DWORD>(text.size() * 2), &done, nullptr);
    CloseHandle(file);
  }
  void Folder(const wchar_t* path, const wchar_t* key, int items) {
    CFolderRecord record{};
    wcscpy(record.path, path);
    wcscpy(record.folderKey, key);
    record.itemCount = items;
    m_driver->m_folderRecords.push_back(record);
    m_driver->m_arrFolderPaths.push_back(path);
  }
  LRESULT Item(bool saved, int number, int total) {
    CItemSavedRecord record{};
    record.saved = saved ? 1 : 0;
    record.itemNumber = number;
    record.itemTotal = total;
    return Send(ENG_REP_ITEM_SAVED, &record, sizeof record);
  }
  std::wstring m_temp, m_dest;
};

TEST_F(DriverItems, EveryLineNamesItsItemAndAPartialItemIsStillWritten) {
  Folder(L"Owner\\Mailbox\\", L"K1", 3);
  m_driver->m_exporter.SetOutputFolder(L"Owner\\Mailbox\\", false, L"K1");
  std::wstring text = L"ITEM TYPE - EMAIL\r\nCreation Date : 3/5/2012 2:03:22 PM\r\nRead Status :  READ\r\n"
                      L"From : A <a@example.test>\r\nTo : b@example.test;\r\nCC : \r\nBcc : \r\n"
                      L"Subject : Report\r\nBody : Text";
  WriteUtf16(L"11comtextjj.t", text);
  WriteUtf16(L"ItemExportReport.txt", L"Id : GW-7\r\nMissing : attachment \"a.pdf\" could not be saved\r\n");
  EXPECT_EQ(Item(false, 1, 3), 1);
  ASSERT_EQ(m_host.log.size(), 1u);
  EXPECT_EQ(m_host.log[0], L"\t\tSave Status : Partial... item \"Report\" (GroupWise id GW-7) in Owner\\Mailbox\\: "
                           L"attachment \"a.pdf\" could not be saved");
  EXPECT_EQ(m_driver->m_nItemsPartial, 1);
  EXPECT_TRUE(m_driver->RunHadFailures());
  EXPECT_TRUE(pipeline::FileExists(m_dest + L"Mailbox\\Mailbox.mbox"));

  WriteUtf16(L"ItemExportReport.txt", L"Id : GW-8\r\n");
  EXPECT_EQ(Item(true, 2, 3), 1);
  EXPECT_EQ(m_host.log[1], L"\t\tSave Status : Success... item \"Report\" (GroupWise id GW-8) in Owner\\Mailbox\\");
  EXPECT_EQ(m_driver->m_nItemsWritten, 1);

  // The third item of the folder never came: left out on purpose by the engine, and counted.
  Send(ENG_REP_FOLDER_DONE, nullptr, 0);
  EXPECT_EQ(m_driver->m_nItemsSkipped, 1);
  EXPECT_EQ(m_host.log.back().rfind(L"\t\tSkipped 1 item(s) of Owner\\Mailbox\\", 0), 0u) << m_host.log.back();
}

// A task is a message of its folder's .mbox, and nothing else.
TEST_F(DriverItems, ATaskIsAppendedToTheMboxOnly) {
  Folder(L"Owner\\Checklist\\", L"K2", 1);
  m_driver->m_exporter.SetOutputFolder(L"Owner\\Checklist\\", false, L"K2");
  WriteUtf16(L"11comtextjj.t", L"ITEM TYPE - TASK\r\nCreation Date : 3/5/2012 2:03:22 PM\r\nRead Status :  READ\r\n"
                               L"From : A <a@example.test>\r\nTo : \r\nCC : \r\nBcc : \r\nSubject : File taxes\r\n"
                               L"Start Date : 4/1/2012\r\nDue Date : 4/30/2012\r\nBody : before May");
  WriteUtf16(L"ItemExportReport.txt", L"Id : GW-9\r\n");
  EXPECT_EQ(Item(true, 1, 1), 1);
  EXPECT_EQ(m_driver->m_nItemsWritten, 1);
  const std::wstring folder = m_dest + L"Checklist\\";
  EXPECT_TRUE(pipeline::FileExists(folder + L"Checklist.mbox"));
  WIN32_FIND_DATAW found;
  HANDLE search = FindFirstFileW((folder + L"*.ics").c_str(), &found);
  EXPECT_EQ(search, INVALID_HANDLE_VALUE) << "a task was also written as " << std::string(found.cFileName, found.cFileName + wcslen(found.cFileName));
  if (search != INVALID_HANDLE_VALUE) FindClose(search);
}

// After a stop the engine ends its folder: the loop moves past it and starts nothing more, and
// what the folder still held counts as not attempted, once, also when the run is ended after.
TEST_F(DriverItems, AStoppedRunsFolderDoneMovesPastTheFolderAndStartsNothing) {
  Folder(L"Owner\\Mailbox\\", L"K1", 3);
  Folder(L"Owner\\Old\\", L"K2", 2);
  m_driver->m_exporter.SetOutputFolder(L"Owner\\Mailbox\\", false, L"K1");
  WriteUtf16(L"11comtextjj.t", L"ITEM TYPE - EMAIL\r\nCreation Date : 3/5/2012 2:03:22 PM\r\nRead Status :  READ\r\n"
                               L"From : a@example.test\r\nTo : \r\nCC : \r\nBcc : \r\nSubject : One\r\nBody : Text");
  WriteUtf16(L"ItemExportReport.txt", L"Id : GW-1\r\n");
  EXPECT_EQ(Item(true, 1, 3), 1);
  m_host.savingAnswer = 0;  // the operator stops the run at the second item
  EXPECT_EQ(Item(true, 2, 3), 0);
  EXPECT_TRUE(m_driver->m_bStopRun);
  Send(ENG_REP_FOLDER_DONE, nullptr, 0);
  EXPECT_EQ(m_driver->m_nFolderIndex, 1);
  EXPECT_FALSE(NextFolderPosted());
  EXPECT_EQ(m_driver->m_nItemsNotAttempted, 2);
  EXPECT_EQ(m_driver->m_nItemsSkipped, 0);
  m_driver->StopRun();
  EXPECT_EQ(m_driver->m_nItemsNotAttempted, 4);  // and the next folder's two
}

TEST_F(DriverItems, APathCutByTheEngineIsAFailedFolderAndNeverAnotherFolder) {
  // Two folders of one path are told apart by their place in the list.
  Folder(L"Owner\\Same\\", L"S1", 1);
  Folder(L"Owner\\Same\\", L"S2", 1);
  EXPECT_EQ(std::wstring(m_driver->FolderRecordAt(0)->folderKey), L"S1");
  EXPECT_EQ(std::wstring(m_driver->FolderRecordAt(1)->folderKey), L"S2");
  // A path without its closing backslash was cut: reported, and nothing is requested for it.
  Folder(L"Owner\\Very long nam", L"L1", 4);
  m_driver->m_nFolderIndex = 2;
  m_driver->OnMigrateNextFolder();
  ASSERT_FALSE(m_host.log.empty());
  EXPECT_EQ(m_host.log.back().rfind(L"\t\tFolder Status : Fail... Owner\\Very long nam...: the folder's path is longer", 0),
            0u) << m_host.log.back();
  EXPECT_EQ(m_driver->m_nItemsFailed, 4);
  EXPECT_EQ(m_driver->m_nFolderIndex, 3);
  EXPECT_TRUE(m_driver->RunHadFailures());
}

TEST_F(DriverDispatch, FailedLoginInABatchEndsTheMailbox) {
  m_driver->m_nSourceMode = 2;
  m_driver->m_arrFolderPaths = {L"A\\"};
  m_driver->m_folderRecords.push_back(CFolderRecord{});
  m_driver->m_bStopRun = true;
  Send(ENG_REP_LOGIN_FAILED, nullptr, 0);
  EXPECT_TRUE(m_driver->m_bLoginFailed);
  EXPECT_TRUE(m_driver->m_arrFolderPaths.empty());
  EXPECT_TRUE(m_driver->m_folderRecords.empty());
  EXPECT_FALSE(NextFolderPosted());
  ASSERT_FALSE(m_host.log.empty());
  EXPECT_EQ(m_host.log.back(), L"Fail to Login GroupWise");
  m_driver->m_bStopRun = false;
  Send(ENG_REP_LOGIN_FAILED, nullptr, 0);
  EXPECT_TRUE(NextFolderPosted());
  // The reply has no record: text sent with it is not taken for a reason.
  const wchar_t text[] = L"some text";
  Send(ENG_REP_LOGIN_FAILED, text, sizeof text);
  EXPECT_EQ(m_host.log.back(), L"Fail to Login GroupWise");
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

TEST_F(DriverDispatch, AnEngineThatCannotBeLaunchedIsMissedByTheWindowSearch) {
  // The file is there but is no program: the launch fails, and the start ends where it looks for
  // the engine's window, having sent nothing.
  const std::wstring folder = pipeline_test::MakeScratch(L"not-a-program");
  const std::wstring program = folder + L"gwengine.exe";
  HANDLE file = CreateFileW(program.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  DWORD done = 0;
  WriteFile(file, "text", 4, &done, nullptr);
  CloseHandle(file);
  CGroupWiseEngineLink link;
  link.SetEngineProgram(program);
  CEngineLoginParams params;
  EXPECT_EQ(link.ConnectAndListFolders(params), 0);
  EXPECT_EQ(link.Error(), L"Can not communicate with service");
  EXPECT_EQ(link.EnginePath(), program);
  EXPECT_EQ(link.Title().compare(0, 6, L"<GUID>"), 0);
}

}  // namespace
