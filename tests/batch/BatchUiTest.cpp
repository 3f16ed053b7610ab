// gwbatch driven as an operator drives it: records added through the wizard, edited in the
// details pane, saved, opened again, removed, and rows imported from a workbook after the
// validation report. Questions and file dialogs are answered by script.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <thread>

#include "BatchTestRows.h"

#include <windows.h>
#include <commctrl.h>
#include <psapi.h>
#include <richedit.h>

#include "BatchIds.h"
#include "BatchUiSupport.h"
#include "ExcelImportDialog.h"
#include "LogoDialog.h"
#include "RecordRows.h"
#include "UiHarness.h"
#include "RealMouse.h"
#include "cmdbars/additions/PropertyGrid.h"
#include "cmdbars/bars/CommandBars.h"
#include "cmdbars/bars/Control.h"
#include "cmdbars/bars/Controls.h"
#include "cmdbars/bars/CustomizeSheet.h"
#include "cmdbars/bars/MenuBar.h"
#include "cmdbars/bars/ToolBar.h"
#include "cmdbars/common/Caption.h"
#include "cmdbars/common/MouseTracker.h"
#include "cmdbars/common/ColorTable.h"

namespace {

// Enter in the grid's in-place edit as the keyboard gives it: the key, then its character.
void PressGridKey(CWnd* window, UINT key) {
  window->SendMessage(WM_KEYDOWN, key, 0);
  if (key == VK_RETURN) window->SendMessage(WM_CHAR, L'\r', 0);
}

CBatchRow Online(const wchar_t* user) {
  return Row({L"Online", user, L"secret", L"gw.example.org", L"1677", L"", L"", L"", L"", L"", L"", L"C:\\out", L"NO", L""});
}

class BatchUi : public ::testing::Test {
 protected:
  void SetUp() override {
    BatchFrame();
    ResetFrame();
    SetBatchPrompts(&m_prompts);
    m_file = TempPath(L"gwbatch_ui.gwbat");
    DeleteFileW(m_file.c_str());
  }
  void TearDown() override {
    SetBatchPrompts(nullptr);
    ResetFrame();
    DeleteFileW(m_file.c_str());
  }
  CRecordListCtrl& List() { return ListView().GetRecordList(); }
  void Fill(const std::vector<CBatchRow>& rows) {
    for (const CBatchRow& r : rows) RecordRows::Insert(List(), RecordRows::Count(List()), r);
  }
  std::vector<std::wstring> UserIds() {
    std::vector<std::wstring> ids;
    for (const CBatchRow& r : RecordRows::All(List())) ids.push_back(r[1]);
    return ids;
  }
  std::string FileBytes() {
    std::string bytes;
    BatchMigrationFile::ReadAllBytes(m_file, bytes);
    return bytes;
  }
  bool Asked(const wchar_t* text) const {
    for (const std::wstring& q : m_prompts.asked)
      if (q.find(text) != std::wstring::npos) return true;
    return false;
  }
  CScriptedPrompts m_prompts;
  std::wstring m_file;
};

// ---- file commands -------------------------------------------------------------------------------

TEST_F(BatchUi, SaveWritesTheListTopFirstAndClearsTheFlag) {
  Fill({Online(L"a"), Online(L"b")});
  BatchFrame().m_bModified = 1;
  BatchFrame().m_strFilePath = m_file.c_str();
  BatchFrame().SendMessage(WM_COMMAND, ID_SAVE_FILE, 0);
  EXPECT_EQ(FileBytes(), BatchMigrationFile::Encode({Online(L"a"), Online(L"b")}).bytes);
  EXPECT_EQ(BatchFrame().m_bModified, 0);
  EXPECT_EQ(m_prompts.dialogs, 0);
}

TEST_F(BatchUi, SaveFlagAndPathTable) {
  struct Case {
    const char* what;
    int modified;
    bool haveRows;
    bool havePath;
    std::vector<std::wstring> files;  // answers of the save dialog
    UINT command;
    int flagAfter;
    bool written;
    const wchar_t* message;
  } cases[] = {
      {"save, not modified: nothing", 0, true, true, {}, UWM_SAVE_FILE, 0, false, nullptr},
      {"save, nothing at all", 0, false, false, {}, UWM_SAVE_FILE, 0, false, L"No Items to save!"},
      {"save, no path, dialog cancelled", 1, true, false, {L""}, UWM_SAVE_FILE, 1, false, nullptr},
      {"save, no path, dialog names the file", 1, true, false, {L"*"}, UWM_SAVE_FILE, 0, true, nullptr},
      {"save as, cancelled", 1, true, true, {L""}, UWM_SAVE_FILE_AS, 1, false, nullptr},
      {"save as, empty list", 1, false, false, {}, UWM_SAVE_FILE_AS, 1, false, L"No Items to save!"},
      // The save before exit or open keeps the flag when the dialog is cancelled.
      {"save modified, dialog cancelled", 1, true, false, {L""}, UWM_SAVE_MODIFIED, 1, false, nullptr},
      {"save modified, current path", 1, true, true, {}, UWM_SAVE_MODIFIED, 0, true, nullptr},
  };
  for (const Case& c : cases) {
    ResetFrame();
    m_prompts = CScriptedPrompts();
    DeleteFileW(m_file.c_str());
    if (c.haveRows) Fill({Online(L"x")});
    BatchFrame().m_bModified = c.modified;
    if (c.havePath) BatchFrame().m_strFilePath = m_file.c_str();
    for (const std::wstring& f : c.files) m_prompts.files.push_back(f == L"*" ? m_file : f);
    ListView().SendMessage(c.command, 0, 0);
    EXPECT_EQ(BatchFrame().m_bModified, c.flagAfter) << c.what;
    EXPECT_EQ(GetFileAttributesW(m_file.c_str()) != INVALID_FILE_ATTRIBUTES, c.written) << c.what;
    if (c.written) {
      EXPECT_EQ(std::wstring(BatchFrame().m_strFilePath), m_file) << c.what;
    }
    if (c.message) {
      EXPECT_TRUE(Asked(c.message)) << c.what;
    }
  }
}

TEST_F(BatchUi, FailedSavesKeepTheFlagAndTheOldFile) {
  ASSERT_TRUE(BatchMigrationFile::ReplaceFileBytes(m_file, "old"));
  CBatchRow bad = Online(L"euro");
  bad[2] = L"\u20ac10";
  Fill({Online(L"a"), bad});
  BatchFrame().m_bModified = 1;
  BatchFrame().m_strFilePath = m_file.c_str();
  ListView().SendMessage(UWM_SAVE_FILE, 0, 0);
  EXPECT_TRUE(Asked(L"Record 2 cannot be saved: its \"Password\""));
  EXPECT_EQ(FileBytes(), "old");
  EXPECT_EQ(BatchFrame().m_bModified, 1);

  ResetFrame();
  Fill({Online(L"a")});
  BatchFrame().m_bModified = 1;
  BatchFrame().m_strFilePath = L"Z:\\no\\such\\folder\\x.gwbat";
  ListView().SendMessage(UWM_SAVE_FILE, 0, 0);
  EXPECT_TRUE(Asked(L"Unable to open file"));
  EXPECT_EQ(BatchFrame().m_bModified, 1);

  // Opened, but the write fails (the other end of what was opened goes away): the class
  // library's file error names the file, not "Unable to open file".
  ResetFrame();
  std::vector<CBatchRow> many;
  for (int i = 0; i < 50; ++i) many.push_back(Online((L"user" + std::to_wstring(i)).c_str()));
  RecordRows::InsertAll(List(), 0, many);
  const std::wstring pipe = L"\\\\.\\pipe\\gwbatch_ui_write_error_" + std::to_wstring(GetCurrentProcessId());
  HANDLE server = CreateNamedPipeW((pipe + L".saving").c_str(), PIPE_ACCESS_INBOUND, PIPE_TYPE_BYTE | PIPE_WAIT, 1,
                                   512, 512, 0, nullptr);
  ASSERT_NE(server, INVALID_HANDLE_VALUE);
  std::thread reader([server] {
    ConnectNamedPipe(server, nullptr);
    CloseHandle(server);
  });
  BatchFrame().m_bModified = 1;
  BatchFrame().m_strFilePath = pipe.c_str();
  m_prompts.asked.clear();
  ListView().SendMessage(UWM_SAVE_FILE, 0, 0);
  reader.join();
  EXPECT_TRUE(Asked((L"An unknown error occurred while accessing " + pipe + L".").c_str()));
  EXPECT_FALSE(Asked(L"Unable to open file"));
  EXPECT_EQ(BatchFrame().m_bModified, 1);
  EXPECT_EQ(std::wstring(BatchFrame().m_strFilePath), pipe);
}

TEST_F(BatchUi, OpenKeepsTheFileOrderAndABadFileChangesNothing) {
  ASSERT_TRUE(BatchMigrationFile::ReplaceFileBytes(m_file, BatchMigrationFile::Encode({Online(L"A"), Online(L"B"), Online(L"C")}).bytes));
  m_prompts.files.push_back(m_file);
  BatchFrame().SendMessage(WM_COMMAND, ID_OPEN_FILE, 0);
  EXPECT_EQ(UserIds(), (std::vector<std::wstring>{L"A", L"B", L"C"}));
  EXPECT_EQ(std::wstring(BatchFrame().m_strFilePath), m_file);

  std::wstring bad = TempPath(L"gwbatch_ui_bad.gwbat");
  // A whole record, then a line where the next record's "<MODE>" should be.
  ASSERT_TRUE(BatchMigrationFile::ReplaceFileBytes(bad, BatchMigrationFile::Encode({Online(L"x")}).bytes + "garbage\r\r\n"));
  m_prompts.files.push_back(bad);
  BatchFrame().SendMessage(WM_COMMAND, ID_OPEN_FILE, 0);
  EXPECT_TRUE(Asked(L"Invalid file"));
  EXPECT_EQ(UserIds(), (std::vector<std::wstring>{L"A", L"B", L"C"}));
  EXPECT_EQ(std::wstring(BatchFrame().m_strFilePath), m_file);

  m_prompts.files.push_back(TempPath(L"gwbatch_ui_missing.gwbat"));
  BatchFrame().SendMessage(WM_COMMAND, ID_OPEN_FILE, 0);
  EXPECT_TRUE(Asked(L"File cannot be opened!"));
  EXPECT_EQ(UserIds().size(), 3u);
  DeleteFileW(bad.c_str());

  // Opened, but a read fails part-way (the other end of what was opened goes away): the class
  // library's file error names the file, and the list and path stay.
  const std::wstring pipe = L"\\\\.\\pipe\\gwbatch_ui_read_error_" + std::to_wstring(GetCurrentProcessId());
  HANDLE server = CreateNamedPipeW(pipe.c_str(), PIPE_ACCESS_OUTBOUND, PIPE_TYPE_BYTE | PIPE_WAIT, 1, 4096, 4096, 0,
                                   nullptr);
  ASSERT_NE(server, INVALID_HANDLE_VALUE);
  std::thread writer([server] {
    ConnectNamedPipe(server, nullptr);
    std::string part = BatchMigrationFile::Encode({Online(L"z")}).bytes.substr(0, 40);
    DWORD wrote = 0;
    WriteFile(server, part.data(), static_cast<DWORD>(part.size()), &wrote, nullptr);
    DisconnectNamedPipe(server);
  });
  m_prompts.asked.clear();
  m_prompts.files.push_back(pipe);
  BatchFrame().SendMessage(WM_COMMAND, ID_OPEN_FILE, 0);
  writer.join();
  CloseHandle(server);
  EXPECT_TRUE(Asked((L"An unknown error occurred while accessing " + pipe + L".").c_str()));
  EXPECT_FALSE(Asked(L"File cannot be opened!"));
  EXPECT_EQ(UserIds(), (std::vector<std::wstring>{L"A", L"B", L"C"}));
  EXPECT_EQ(std::wstring(BatchFrame().m_strFilePath), m_file);

  // A file cut off inside its second record: both rows are listed, the second with what it holds.
  std::string whole = BatchMigrationFile::Encode({Online(L"x"), Online(L"y")}).bytes;
  size_t cut = 0;
  for (int lines = 0; lines < 29 + 6; ++lines) cut = whole.find('\n', cut) + 1;  // 3 fields of the second
  std::wstring shortFile = TempPath(L"gwbatch_ui_short.gwbat");
  ASSERT_TRUE(BatchMigrationFile::ReplaceFileBytes(shortFile, whole.substr(0, cut)));
  m_prompts.asked.clear();
  m_prompts.files.push_back(shortFile);
  BatchFrame().SendMessage(WM_COMMAND, ID_OPEN_FILE, 0);
  EXPECT_EQ(UserIds(), (std::vector<std::wstring>{L"x", L"y"}));
  EXPECT_TRUE(m_prompts.asked.empty()) << "no message";
  DeleteFileW(shortFile.c_str());

  // Named on the command line, in quotes.
  ResetFrame();
  BatchFrame().LoadCommandLineFile(L"\"" + m_file + L"\"");
  EXPECT_EQ(UserIds(), (std::vector<std::wstring>{L"A", L"B", L"C"}));
}

// A file of no bytes (or of nothing but the end-of-file mark) holds no record: opened, the list
// is empty and the file is the current one, with no message.
TEST_F(BatchUi, AnEmptyFileOpensAsAnEmptyList) {
  ASSERT_TRUE(BatchMigrationFile::ReplaceFileBytes(m_file, BatchMigrationFile::Encode({Online(L"A"), Online(L"B")}).bytes));
  m_prompts.files.push_back(m_file);
  BatchFrame().SendMessage(WM_COMMAND, ID_OPEN_FILE, 0);
  ASSERT_EQ(UserIds(), (std::vector<std::wstring>{L"A", L"B"}));
  for (const std::string& bytes : {std::string(), std::string("\x1a")}) {
    SCOPED_TRACE(bytes.empty() ? "0 bytes" : "an end-of-file mark alone");
    const std::wstring empty = TempPath(L"gwbatch_ui_empty.gwbat");
    ASSERT_TRUE(BatchMigrationFile::ReplaceFileBytes(empty, bytes));
    m_prompts.asked.clear();
    m_prompts.files.push_back(empty);
    BatchFrame().SendMessage(WM_COMMAND, ID_OPEN_FILE, 0);
    EXPECT_TRUE(m_prompts.asked.empty()) << "no message";
    EXPECT_TRUE(UserIds().empty());
    EXPECT_EQ(std::wstring(BatchFrame().m_strFilePath), empty);
    DeleteFileW(empty.c_str());
    ResetFrame();
    m_prompts.files.push_back(m_file);
    BatchFrame().SendMessage(WM_COMMAND, ID_OPEN_FILE, 0);
  }
}

TEST_F(BatchUi, OpenWhileModifiedAsksAndAnUnsavedListStays) {
  ASSERT_TRUE(BatchMigrationFile::ReplaceFileBytes(m_file, BatchMigrationFile::Encode({Online(L"file")}).bytes));
  Fill({Online(L"unsaved")});
  BatchFrame().m_bModified = 1;
  m_prompts.answers = {IDYES};
  m_prompts.files = {L"", m_file};  // the save dialog is cancelled: nothing is opened
  ListView().SendMessage(UWM_OPEN_FILE, 0, 0);
  EXPECT_TRUE(Asked(L"Save Previous record?"));
  EXPECT_EQ(UserIds(), (std::vector<std::wstring>{L"unsaved"}));
  EXPECT_EQ(BatchFrame().m_bModified, 1);
}

TEST_F(BatchUi, NewForgetsThePathAndTheFlag) {
  Fill({Online(L"a")});
  BatchFrame().m_bModified = 1;
  BatchFrame().m_strFilePath = m_file.c_str();
  m_prompts.answers = {IDNO};
  BatchFrame().SendMessage(WM_COMMAND, ID_NEW_FILE, 0);
  EXPECT_TRUE(Asked(L"Do you want to Save Previous record?"));
  EXPECT_EQ(RecordRows::Count(List()), 0);
  EXPECT_EQ(BatchFrame().m_bModified, 0);
  EXPECT_TRUE(BatchFrame().m_strFilePath.IsEmpty());
  EXPECT_EQ(GetFileAttributesW(m_file.c_str()), INVALID_FILE_ATTRIBUTES);
}

// New after "Yes" to saving: the list is cleared only when the records reached a file.
TEST_F(BatchUi, NewKeepsTheListWhenItsSaveDidNotHappen) {
  struct Case {
    const char* what;
    bool havePath;
    std::vector<std::wstring> files;  // answers of the save dialog; "*" the test's file
    bool cleared;
  } cases[] = {
      {"save dialog cancelled", false, {L""}, false},
      {"write failed", false, {L"Z:\\no\\such\\folder\\x.gwbat"}, false},
      {"saved through the dialog", false, {L"*"}, true},
      {"saved to the current file", true, {}, true},
  };
  for (const Case& c : cases) {
    ResetFrame();
    m_prompts = CScriptedPrompts();
    DeleteFileW(m_file.c_str());
    Fill({Online(L"unsaved")});
    BatchFrame().m_bModified = 1;
    if (c.havePath) BatchFrame().m_strFilePath = m_file.c_str();
    m_prompts.answers = {IDYES};
    for (const std::wstring& f : c.files) m_prompts.files.push_back(f == L"*" ? m_file : f);
    BatchFrame().SendMessage(WM_COMMAND, ID_NEW_FILE, 0);
    EXPECT_TRUE(Asked(L"Do you want to Save Previous record?")) << c.what;
    if (c.cleared) {
      EXPECT_EQ(RecordRows::Count(List()), 0) << c.what;
      EXPECT_EQ(BatchFrame().m_bModified, 0) << c.what;
      EXPECT_EQ(FileBytes(), BatchMigrationFile::Encode({Online(L"unsaved")}).bytes) << c.what;
    } else {
      EXPECT_EQ(UserIds(), std::vector<std::wstring>{L"unsaved"}) << c.what;
      EXPECT_EQ(BatchFrame().m_bModified, 1) << c.what;
    }
  }
  // An empty list the operator does not want saved is no reason to stay: close goes on.
  ResetFrame();
  m_prompts = CScriptedPrompts();
  BatchFrame().m_bModified = 1;
  m_prompts.answers = {IDYES, IDNO};
  BatchFrame().SendMessage(WM_COMMAND, ID_NEW_FILE, 0);
  EXPECT_TRUE(Asked(L"Save Empty file?"));
  EXPECT_EQ(BatchFrame().m_bModified, 0);
}

// ---- the save question: Yes or No, nothing else ------------------------------------------------

// Steps inside the real message box of a Yes/No question: Escape, WM_CLOSE and the system
// menu's Close are tried on it, then `button` answers it. `whileUp` runs after the three, while
// the box must still be up, and records what the test checks.
std::vector<std::function<bool()>> TryToEscapeThenAnswer(int button, std::function<void(HWND)> whileUp) {
  auto box = std::make_shared<HWND>(nullptr);
  auto ticks = std::make_shared<int>(0);
  return {[box] { return (*box = FindModalDialog()) != nullptr; },
          [box] {
            HWND focus = GetFocus();
            PostMessageW(focus ? focus : *box, WM_KEYDOWN, VK_ESCAPE, 0x00010001);
            PostMessageW(*box, WM_CLOSE, 0, 0);
            PostMessageW(*box, WM_SYSCOMMAND, SC_CLOSE, 0);
            return true;
          },
          // Posted messages go before timers: two ticks later all three have been handled.
          [ticks] { return ++*ticks == 2; },
          [box, whileUp] {
            whileUp(IsWindow(*box) && IsWindowVisible(*box) ? *box : nullptr);
            return true;
          },
          [box, button] {
            if (IsWindow(*box)) PostMessageW(*box, WM_COMMAND, button, 0);
            return true;
          }};
}

std::vector<std::function<bool()>> Answer(int button) {
  return {[] { return FindModalDialog() != nullptr; },
          [button] {
            PostMessageW(FindModalDialog(), WM_COMMAND, button, 0);
            return true;
          }};
}

template <class T>
std::vector<T> Joined(std::vector<T> a, const std::vector<T>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST_F(BatchUi, EscapeOrCloseOnTheSaveQuestionLosesNothing) {
  m_prompts.realYesNo = true;
  // New: the box stays through Escape and Close with the list as it was; only No clears it.
  Fill({Online(L"unsaved")});
  BatchFrame().m_bModified = 1;
  BatchFrame().m_strFilePath = m_file.c_str();
  bool stayedUp = false, closeOffered = true;
  int rowsMeanwhile = -1;
  bool done = RunModal([] { BatchFrame().SendMessage(WM_COMMAND, ID_NEW_FILE, 0); },
                       TryToEscapeThenAnswer(IDNO, [&](HWND box) {
                         stayedUp = box != nullptr;
                         closeOffered = box && GetMenuState(GetSystemMenu(box, FALSE), SC_CLOSE, MF_BYCOMMAND) != UINT(-1);
                         rowsMeanwhile = RecordRows::Count(List());
                       }));
  ASSERT_TRUE(done);
  EXPECT_EQ(m_prompts.asked, std::vector<std::wstring>{L"Do you want to Save Previous record?"});
  EXPECT_TRUE(stayedUp) << "Escape or Close answered the question";
  EXPECT_FALSE(closeOffered) << "the box offers a Close without an answer";
  EXPECT_EQ(rowsMeanwhile, 1);
  EXPECT_EQ(RecordRows::Count(List()), 0) << "No clears the list";

  // Exit: Yes to leaving, then Escape and Close on the save question keep the edit; Yes saves,
  // and a cancelled save dialog keeps the window.
  m_prompts.asked.clear();
  Fill({Online(L"edited")});
  BatchFrame().m_bModified = 1;
  BatchFrame().m_strFilePath.Empty();
  m_prompts.files = {L""};
  stayedUp = false;
  done = RunModal([] { BatchFrame().SendMessage(WM_CLOSE, 0, 0); },
                  Joined(Answer(IDYES), TryToEscapeThenAnswer(IDYES, [&](HWND box) { stayedUp = box != nullptr; })));
  ASSERT_TRUE(done);
  EXPECT_EQ(m_prompts.asked, (std::vector<std::wstring>{L"Are you sure you want to exit?", L"Save Previous record?"}));
  EXPECT_TRUE(stayedUp);
  EXPECT_EQ(m_prompts.dialogs, 1) << "Yes asked for a file";
  EXPECT_TRUE(IsWindow(BatchFrame().GetSafeHwnd()));
  EXPECT_EQ(UserIds(), std::vector<std::wstring>{L"edited"});
  EXPECT_EQ(BatchFrame().m_bModified, 1);
}

// A box that ends some other way than Yes or No (a system that still closes it) is no answer:
// the command stops and the list stays.
TEST_F(BatchUi, ASaveQuestionLeftUnansweredStopsTheCommand) {
  struct Case {
    const char* what;
    std::vector<int> answers;
    std::function<void()> command;
  } cases[] = {
      {"new", {IDCANCEL}, [] { BatchFrame().SendMessage(WM_COMMAND, ID_NEW_FILE, 0); }},
      {"exit", {IDYES, IDCANCEL}, [] { BatchFrame().SendMessage(WM_CLOSE, 0, 0); }},
      {"open", {IDCANCEL}, [] { ListView().SendMessage(UWM_OPEN_FILE, 0, 0); }},
  };
  for (const Case& c : cases) {
    ResetFrame();
    m_prompts = CScriptedPrompts();
    Fill({Online(L"kept")});
    BatchFrame().m_bModified = 1;
    BatchFrame().m_strFilePath = m_file.c_str();
    m_prompts.answers.assign(c.answers.begin(), c.answers.end());
    m_prompts.files = {m_file};
    c.command();
    ASSERT_TRUE(IsWindow(BatchFrame().GetSafeHwnd())) << c.what;
    EXPECT_EQ(UserIds(), std::vector<std::wstring>{L"kept"}) << c.what;
    EXPECT_EQ(BatchFrame().m_bModified, 1) << c.what;
    EXPECT_EQ(std::wstring(BatchFrame().m_strFilePath), m_file) << c.what;
    EXPECT_EQ(m_prompts.dialogs, 0) << c.what << ": no file dialog";
    EXPECT_EQ(GetFileAttributesW(m_file.c_str()), INVALID_FILE_ATTRIBUTES) << c.what << ": nothing written";
  }
}

TEST_F(BatchUi, RemoveTakesOnlyTheSelectedRows) {
  Fill({Online(L"r0"), Online(L"r1"), Online(L"r2"), Online(L"r3")});
  List().SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
  List().SetItemState(3, LVIS_SELECTED, LVIS_SELECTED);
  List().SendMessage(LVM_SETSELECTIONMARK, 0, 0);  // the mark on a row that is not selected
  m_prompts.answers = {IDYES};
  ListView().SendMessage(WM_COMMAND, ID_REMOVE_RECORD, 0);
  EXPECT_EQ(UserIds(), (std::vector<std::wstring>{L"r0", L"r2"}));
  EXPECT_EQ(BatchFrame().m_bModified, 1);

  ResetFrame();
  ListView().SendMessage(WM_COMMAND, ID_REMOVE_RECORD, 0);
  EXPECT_TRUE(Asked(L"No Records to remove!"));
  Fill({Online(L"r0")});
  ListView().SendMessage(WM_COMMAND, ID_REMOVE_RECORD, 0);
  EXPECT_TRUE(Asked(L"Select record to remove!"));
}

TEST_F(BatchUi, PasswordsAreMaskedOnScreenAndKeptInTheRecord) {
  CBatchRow row = Online(L"u");
  row[9] = L"share-secret";
  Fill({row});
  EXPECT_EQ(std::wstring(List().GetItemText(0, 2)), L"********");
  EXPECT_EQ(std::wstring(List().GetItemText(0, 9)), L"********");
  EXPECT_EQ(std::wstring(List().GetItemText(0, 1)), L"u");
  EXPECT_EQ(RecordRows::Get(List(), 0)[9], L"share-secret");
}

// ---- the record wizard ---------------------------------------------------------------------------

HWND Page(HWND sheet) { return reinterpret_cast<HWND>(SendMessageW(sheet, PSM_GETCURRENTPAGEHWND, 0, 0)); }

struct WizardScript {
  HWND sheet = nullptr;
  std::function<bool()> FindSheet() {
    return [this] { return (sheet = FindModalDialog()) != nullptr && Page(sheet); };
  }
  std::function<bool()> Type(int id, const wchar_t* text) {
    return [this, id, text] { return SetDlgItemTextW(Page(sheet), id, text) != 0; };
  }
  std::function<bool()> Click(int id) {
    return [this, id] {
      SendDlgItemMessageW(Page(sheet), id, BM_CLICK, 0, 0);
      return true;
    };
  }
  std::function<bool()> Press(int button) {
    return [this, button] {
      SendMessageW(sheet, PSM_PRESSBUTTON, button, 0);
      return true;
    };
  }
  std::function<bool()> WaitForControl(int id) {
    return [this, id] { return GetDlgItem(Page(sheet), id) != nullptr; };
  }
};

TEST_F(BatchUi, WizardAddsAnOnlineRecordAtTheTop) {
  Fill({Online(L"older")});
  std::wstring destination = TempPath(L"");
  WizardScript w;
  bool done = RunModal([] { BatchFrame().SendMessage(WM_COMMAND, ID_ADD_RECORD, 0); },
                       {w.FindSheet(), w.Type(IDC_USER_ID, L"jdoe"), w.Type(IDC_PASSWORD, L"pw"),
                        w.Type(IDC_ADDRESS, L"gw.example.org"), w.Type(IDC_PORT, L"1677"),
                        w.Type(IDC_SHARE_USER, L"dom\\jdoe"), w.Click(IDC_ARCHIVE), w.Click(IDC_ARCHIVE_SPECIFY),
                        w.Type(IDC_ARCHIVE_PATH, L"D:\\archive"), w.Press(PSBTN_NEXT), w.WaitForControl(IDC_DESTINATION),
                        w.Type(IDC_DESTINATION, destination.c_str()), w.Press(PSBTN_FINISH)});
  ASSERT_TRUE(done);
  ASSERT_EQ(RecordRows::Count(List()), 2);
  CBatchRow added = RecordRows::Get(List(), 0);
  CBatchRow expected = Row({L"Online", L"jdoe", L"pw", L"gw.example.org", L"1677", L"", L"", L"", L"dom\\jdoe",
                            L"", L"", destination.c_str(), L"YES", L"D:\\archive"});
  for (int c = 0; c < kBatchFieldCount; ++c) EXPECT_EQ(added[c], expected[c]) << "column " << c;
  EXPECT_EQ(BatchFrame().m_bModified, 1);
}

// A mailbox the list holds already is added again as a new top row, and the port is the
// edit's integer value, whatever its size.
TEST_F(BatchUi, WizardAddsAMailboxTheListHoldsAlreadyWithThePortAsTyped) {
  Fill({Online(L"other"), Online(L"jdoe")});
  const std::wstring destination = TempPath(L"");
  WizardScript w;
  bool done = RunModal([] { BatchFrame().SendMessage(WM_COMMAND, ID_ADD_RECORD, 0); },
                       {w.FindSheet(), w.Type(IDC_USER_ID, L"JDoe"), w.Type(IDC_PASSWORD, L"pw"),
                        w.Type(IDC_ADDRESS, L"GW.example.org"), w.Type(IDC_PORT, L"99999"), w.Press(PSBTN_NEXT),
                        w.WaitForControl(IDC_DESTINATION), w.Type(IDC_DESTINATION, destination.c_str()),
                        w.Press(PSBTN_FINISH)});
  ASSERT_TRUE(done);
  EXPECT_TRUE(m_prompts.asked.empty());
  ASSERT_EQ(RecordRows::Count(List()), 3);
  EXPECT_EQ(RecordRows::Get(List(), 0)[1], L"JDoe");
  EXPECT_EQ(RecordRows::Get(List(), 0)[4], L"99999");
  EXPECT_EQ(RecordRows::Get(List(), 1)[1], L"other");
  EXPECT_EQ(RecordRows::Get(List(), 2)[1], L"jdoe");
  EXPECT_EQ(BatchFrame().m_bModified, 1);
}

TEST_F(BatchUi, WizardChecksEachPageAndCancelLeavesTheFlag) {
  WizardScript w;
  bool done = RunModal([] { BatchFrame().SendMessage(WM_COMMAND, ID_ADD_RECORD, 0); },
                       {w.FindSheet(), w.Click(IDC_MODE_REMOTE), w.Type(IDC_USER_ID, L"ignored"), w.Press(PSBTN_NEXT),
                        [this] { return Asked(L"Please provide Remote Mailbox Path"); },
                        w.Type(IDC_REMOTE_PATH, L"\\\\server\\mail"), w.Press(PSBTN_NEXT), w.WaitForControl(IDC_DESTINATION),
                        w.Type(IDC_DESTINATION, L""), w.Press(PSBTN_FINISH),
                        [this] { return Asked(L"Please enter folder path."); },
                        // A file is not a folder to write mailboxes into.
                        w.Type(IDC_DESTINATION, L"C:\\windows\\system32\\kernel32.dll"), w.Press(PSBTN_FINISH),
                        [this] { return Asked(L"Please enter valid folder path."); }, w.Press(PSBTN_CANCEL)});
  ASSERT_TRUE(done);
  EXPECT_EQ(RecordRows::Count(List()), 0);
  EXPECT_EQ(BatchFrame().m_bModified, 0);

  // A Remote Mailbox Path record never carries the user id typed before the mode changed.
  CRecordWizardSheet sheet;
  CSourcePageInput in;
  in.mode = 3;
  in.userId = L"typed";
  in.remotePath = L"\\\\s\\m";
  EXPECT_TRUE(sheet.TakeSource(in).empty());
  EXPECT_EQ(sheet.m_strUserId, L"<Empty>");
  in.mode = 4;
  in.userId.clear();
  in.commandLine = L"/ph-x";
  EXPECT_TRUE(sheet.TakeSource(in).empty()) << "a command line record may lack a user id";
  in.mode = 1;
  in.userId = L"u";
  in.port = L"";
  EXPECT_TRUE(sheet.TakeSource(in).empty());
  EXPECT_EQ(sheet.m_nPort, 0);
  // The port is the integer value of what was typed; a long user id is taken as it is.
  const struct {
    const wchar_t* typed;
    int port;
  } ports[] = {{L"0", 0}, {L"65536", 65536}, {L"99999", 99999}, {L"65535", 65535}};
  for (const auto& p : ports) {
    in.port = p.typed;
    EXPECT_TRUE(sheet.TakeSource(in).empty()) << Narrow(p.typed);
    EXPECT_EQ(sheet.m_nPort, p.port) << Narrow(p.typed);
  }
  in.userId = std::wstring(257, L'u');
  EXPECT_TRUE(sheet.TakeSource(in).empty());
  EXPECT_EQ(sheet.m_strUserId, std::wstring(257, L'u'));
  in.userId = L"u";
  in.password = L"line\nbreak";
  EXPECT_FALSE(sheet.TakeSource(in).empty());
}

TEST_F(BatchUi, WizardKeepsItsPathsFromOneRunToTheNext) {
  WizardScript w;
  bool done = RunModal([] { BatchFrame().SendMessage(WM_COMMAND, ID_ADD_RECORD, 0); },
                       {w.FindSheet(), w.Click(IDC_MODE_CACHING), w.Type(IDC_USER_ID, L"u"),
                        w.Type(IDC_CACHING_PATH, L"C:\\cache\\u"), w.Press(PSBTN_NEXT), w.WaitForControl(IDC_DESTINATION),
                        w.Press(PSBTN_CANCEL)});
  ASSERT_TRUE(done);
  std::wstring caching, user;
  bool onlineChecked = false;
  done = RunModal([] { BatchFrame().SendMessage(WM_COMMAND, ID_ADD_RECORD, 0); },
                  {w.FindSheet(), [&] {
                     wchar_t text[MAX_PATH] = {};
                     GetDlgItemTextW(Page(w.sheet), IDC_CACHING_PATH, text, MAX_PATH);
                     caching = text;
                     GetDlgItemTextW(Page(w.sheet), IDC_USER_ID, text, MAX_PATH);
                     user = text;
                     onlineChecked = IsDlgButtonChecked(Page(w.sheet), IDC_MODE_ONLINE) == BST_CHECKED;
                     return true;
                   },
                   w.Press(PSBTN_CANCEL)});
  ASSERT_TRUE(done);
  EXPECT_EQ(caching, L"C:\\cache\\u");
  EXPECT_EQ(user, L"");
  EXPECT_TRUE(onlineChecked);
  EXPECT_EQ(RecordRows::Count(List()), 0);
}

TEST_F(BatchUi, TheWizardsRecordFillsTheColumnsOfItsMode) {
  struct Case {
    int mode;
    std::vector<int> filled;  // columns with the sheet's value besides 0, 2, 8-10, 12, 13
    const wchar_t* modeText;
  } cases[] = {{1, {1, 3, 4}, L"Online"},
               {2, {1, 5}, L"Caching Mailbox Path"},
               {3, {6}, L"Remote Mailbox Path"},
               {4, {1, 7}, L"Command Line (for advance migration)"}};
  for (const Case& c : cases) {
    CRecordWizardSheet sheet;
    sheet.m_nMode = c.mode;
    sheet.m_strUserId = L"user";
    sheet.m_strAddress = L"addr";
    sheet.m_nPort = 1677;
    sheet.m_strCachingPath = L"cache";
    sheet.m_strRemotePath = L"remote";
    sheet.m_strCommandLine = L"cmd";
    sheet.m_nOutputKind = 5;
    sheet.m_strDestination = L"dest";
    sheet.m_bArchive = true;
    CBatchRow row = CMorvaExchangeProfileExplorerView::RowFromWizard(sheet);
    EXPECT_EQ(row[0], c.modeText);
    const int optional[] = {1, 3, 4, 5, 6, 7};
    for (int col : optional) {
      bool expected = std::find(c.filled.begin(), c.filled.end(), col) != c.filled.end();
      EXPECT_EQ(!row[col].empty(), expected) << "mode " << c.mode << " column " << col;
    }
    EXPECT_EQ(row[11], L"dest");
    EXPECT_EQ(row[12], L"YES");
  }
  // An Online record made without a port has none: "0" is no port, and the import refuses it.
  CRecordWizardSheet noPort;
  noPort.m_nMode = 1;
  noPort.m_strAddress = L"gw";
  EXPECT_EQ(CMorvaExchangeProfileExplorerView::RowFromWizard(noPort)[4], L"");
  CRecordWizardSheet noOutput;
  noOutput.m_nMode = 1;
  EXPECT_EQ(CMorvaExchangeProfileExplorerView::RowFromWizard(noOutput)[11], L"") << "no destination without the MBOX page";
}

// ---- the details pane ----------------------------------------------------------------------------

TEST_F(BatchUi, DetailsPaneShowsEditsAndWritesTheRowItShows) {
  CBatchRow caching = Row({L"Caching Mailbox Path", L"c", L"p", L"", L"", L"C:\\cache", L"", L"", L"", L"", L"",
                           L"C:\\out", L"YES", L"D:\\arch"});
  Fill({Online(L"r0"), caching, Online(L"r2")});
  CMorvaFileReport& pane = DetailsPane();
  BatchFrame().ShowRecord(1);
  EXPECT_TRUE(pane.GetGrid().IsWindowEnabled());
  EXPECT_EQ(std::wstring(pane.GetItem(5)->GetValue()), L"C:\\cache");
  const bool cachingReadOnly[8] = {false, false, false, true, true, false, true, true};
  for (int c = 0; c < 8; ++c) EXPECT_EQ(pane.GetItem(c)->GetReadOnly() != FALSE, cachingReadOnly[c]) << c;
  EXPECT_FALSE(pane.GetItem(13)->GetReadOnly());

  pane.GetItem(0)->OnValueChanged(L"Online");
  const bool onlineReadOnly[8] = {false, false, false, false, false, true, true, true};
  for (int c = 0; c < 8; ++c) EXPECT_EQ(pane.GetItem(c)->GetReadOnly() != FALSE, onlineReadOnly[c]) << c;
  pane.GetItem(3)->OnValueChanged(L"gw2");
  pane.GetItem(4)->OnValueChanged(L"1677");
  pane.GetItem(12)->OnValueChanged(L"NO");
  EXPECT_TRUE(pane.GetItem(13)->GetReadOnly());

  // The selection mark stands on another row: the shown row is written all the same.
  List().SendMessage(LVM_SETSELECTIONMARK, 0, 2);
  BatchFrame().m_bModified = 0;
  pane.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_SAVE_RECORD, BN_CLICKED), 0);
  CBatchRow saved = RecordRows::Get(List(), 1);
  EXPECT_EQ(saved[0], L"Online");
  EXPECT_EQ(saved[3], L"gw2");
  EXPECT_EQ(saved[12], L"NO");
  EXPECT_EQ(saved[13], L"") << "no archive folder without the archive";
  EXPECT_EQ(saved[5], L"C:\\cache") << "the values the mode does not use are kept";
  EXPECT_EQ(RecordRows::Get(List(), 2)[1], L"r2");
  EXPECT_EQ(RecordRows::Count(List()), 3);
  EXPECT_EQ(BatchFrame().m_bModified, 1);

  // A mode the pane does not know (an import's short form) leaves every item writable.
  bool readOnly[8];
  CMorvaFileReport::ReadOnlyColumnsForMode(L"Command Line", readOnly);
  for (bool r : readOnly) EXPECT_FALSE(r);

  // Removing rows clears the pane, so a later Save cannot write stale values.
  List().SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
  m_prompts.answers = {IDYES};
  ListView().SendMessage(WM_COMMAND, ID_REMOVE_RECORD, 0);
  EXPECT_EQ(pane.GetShownRow(), -1);
  EXPECT_FALSE(pane.GetGrid().IsWindowEnabled());
  EXPECT_EQ(std::wstring(pane.GetItem(1)->GetValue()), L"");

  // Save with no record shown writes nothing, and still marks the list as changed.
  std::vector<std::wstring> before = UserIds();
  BatchFrame().m_bModified = 0;
  pane.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_SAVE_RECORD, BN_CLICKED), 0);
  EXPECT_EQ(UserIds(), before);
  EXPECT_EQ(BatchFrame().m_bModified, 1);
}

// The row Save writes is written anew: it is no longer selected, and the pane still shows it.
TEST_F(BatchUi, DetailsPaneSaveLeavesTheRowUnselected) {
  Fill({Online(L"r0"), Online(L"r1")});
  CMorvaFileReport& pane = DetailsPane();
  List().SetItemState(1, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  ASSERT_EQ(pane.GetShownRow(), 1);
  pane.GetItem(3)->OnValueChanged(L"gw-new");
  pane.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_SAVE_RECORD, BN_CLICKED), 0);
  EXPECT_EQ(RecordRows::Get(List(), 1)[3], L"gw-new");
  EXPECT_EQ(List().GetItemState(1, LVIS_SELECTED), 0u);
  EXPECT_TRUE(RecordRows::Selected(List()).empty());
  EXPECT_EQ(pane.GetShownRow(), 1);
  EXPECT_EQ(std::wstring(pane.GetItem(3)->GetValue()), L"gw-new");
}

// Save writes every value as the pane holds it, those the new mode does not use too.
TEST_F(BatchUi, DetailsPaneSavesEveryValueOfTheRecord) {
  Fill({Online(L"r0")});
  CMorvaFileReport& pane = DetailsPane();
  BatchFrame().ShowRecord(0);
  pane.GetItem(0)->OnValueChanged(L"Caching Mailbox Path");
  pane.GetItem(5)->OnValueChanged(L"C:\\cache\\r0");
  pane.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_SAVE_RECORD, BN_CLICKED), 0);
  CBatchRow saved = RecordRows::Get(List(), 0);
  CBatchRow expected = Online(L"r0");
  expected[0] = L"Caching Mailbox Path";
  expected[5] = L"C:\\cache\\r0";  // the address and port of the Online mode stay
  for (int c = 0; c < kBatchFieldCount; ++c) EXPECT_EQ(saved[c], expected[c]) << "column " << c;
}

// The pane says whether a password is set as the list does; the port takes any text.
TEST_F(BatchUi, DetailsPaneShowsPasswordsAsTheListDoesAndTakesAnyPortText) {
  CBatchRow row = Online(L"r0");
  row[2] = L"<Empty>";
  row[9] = L"share-secret";
  Fill({row});
  CMorvaFileReport& pane = DetailsPane();
  BatchFrame().ShowRecord(0);
  // Masked (the grid's own number of asterisks) where the list masks, as it is where it does not.
  auto masked = [](const std::wstring& text) {
    return !text.empty() && text.find_first_not_of(L'*') == std::wstring::npos;
  };
  for (int c : {2, 9}) {
    std::wstring shown(pane.GetItem(c)->GetViewValue()), listed(List().GetItemText(0, c));
    EXPECT_EQ(masked(shown), masked(listed)) << c;
    if (!masked(listed)) { EXPECT_EQ(shown, listed) << c; }
  }
  EXPECT_EQ(std::wstring(pane.GetItem(2)->GetViewValue()), L"<Empty>");
  EXPECT_TRUE(masked(std::wstring(pane.GetItem(9)->GetViewValue())));
  // A password typed into "<Empty>" is masked while typed and afterwards.
  CTKPPropertyGridView* view = pane.GetGrid().GetGridView();
  auto rowOf = [&](int column) {
    for (int r = 0; r < view->GetCount(); ++r)
      if (view->GetItem(r) == pane.GetItem(column)) return r;
    return -1;
  };
  ASSERT_TRUE(view->EditItem(rowOf(2)));
  EXPECT_EQ(view->GetInplaceControl()->SendMessage(EM_GETPASSWORDCHAR), static_cast<LRESULT>(L'*'));
  view->GetInplaceControl()->SetWindowTextW(L"new-secret");
  PressGridKey(view->GetInplaceControl(), VK_RETURN);
  EXPECT_EQ(std::wstring(pane.GetItem(2)->GetValue()), L"new-secret");
  EXPECT_TRUE(masked(std::wstring(pane.GetItem(2)->GetViewValue())));

  // The port is a plain edit: typed letters go in, and "Save" writes the text as it stands.
  ASSERT_TRUE(view->EditItem(rowOf(4)));
  CWnd* edit = view->GetInplaceControl();
  ASSERT_NE(edit, nullptr);
  EXPECT_FALSE(edit->GetStyle() & ES_NUMBER);
  edit->SetWindowTextW(L"");
  for (wchar_t c : std::wstring(L"16a7")) edit->SendMessage(WM_CHAR, c, 1);
  PressGridKey(edit, VK_RETURN);
  EXPECT_EQ(std::wstring(pane.GetItem(4)->GetValue()), L"16a7");
  EXPECT_TRUE(m_prompts.asked.empty());
  pane.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_SAVE_RECORD, BN_CLICKED), 0);
  EXPECT_EQ(RecordRows::Get(List(), 0)[4], L"16a7");
}

// A choice editor shows one arrow: the row's button stays, and the list (which has none of its
// own) drops under the row, its right edge under the button's.
TEST_F(BatchUi, DetailsPaneChoiceEditorsShowOneArrow) {
  Fill({Online(L"r0")});
  CMorvaFileReport& pane = DetailsPane();
  BatchFrame().ShowRecord(0);
  CTKPPropertyGridView* view = pane.GetGrid().GetGridView();
  for (int column : {0, 12}) {
    int row = -1;
    for (int r = 0; r < view->GetCount(); ++r)
      if (view->GetItem(r) == pane.GetItem(column)) row = r;
    ASSERT_GE(row, 0);
    view->SetCurSel(row);
    ASSERT_NE(view->GetInplaceButton(), nullptr) << column << ": the selected row has its button";
    CRect button;
    view->GetInplaceButton()->GetWindowRect(&button);
    // Pressed as the operator presses it: the list drops under the row.
    const CPoint centre(button.Width() / 2, button.Height() / 2);
    view->GetInplaceButton()->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(centre.x, centre.y));
    view->GetInplaceButton()->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(centre.x, centre.y));
    auto* list = dynamic_cast<CTKPPropertyGridInplaceList*>(view->GetInplaceControl());
    ASSERT_NE(list, nullptr) << column;
    EXPECT_TRUE(list->IsWindowVisible()) << column;
    EXPECT_NE(view->GetInplaceButton(), nullptr) << column << ": the row's button stays the one arrow";
    CRect listRect;
    list->GetWindowRect(&listRect);
    EXPECT_EQ(listRect.right, button.right) << column;
    EXPECT_GE(listRect.top, button.bottom) << column << ": the list opens under the row";
    view->EndEdit(FALSE);
    EXPECT_EQ(view->GetInplaceControl(), nullptr) << column;
    EXPECT_NE(view->GetInplaceButton(), nullptr) << column << ": the button stays once the list closes";
  }
}

TEST_F(BatchUi, DetailsPaneSavesToItsRecordWhenRowsAreAddedAbove) {
  Fill({Online(L"shown")});
  CMorvaFileReport& pane = DetailsPane();
  BatchFrame().ShowRecord(0);
  // A record added on top (as the wizard adds it) moves the shown one down.
  RecordRows::Insert(List(), 0, Online(L"added"));
  pane.GetItem(1)->OnValueChanged(L"edited");
  pane.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_SAVE_RECORD, BN_CLICKED), 0);
  EXPECT_EQ(UserIds(), (std::vector<std::wstring>{L"added", L"edited"}));
  EXPECT_EQ(pane.GetShownRow(), 1);
  // A line break cannot go into the file: Save refuses it and the row stays.
  pane.GetItem(3)->OnValueChanged(L"gw\r\nx");
  pane.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_SAVE_RECORD, BN_CLICKED), 0);
  EXPECT_TRUE(Asked(L"The value of \"Address\" cannot be saved"));
  EXPECT_EQ(RecordRows::Get(List(), 1)[3], L"gw.example.org");
  // A record deleted behind the pane's back: Save writes nothing.
  RecordRows::Delete(List(), 1);
  pane.GetItem(1)->OnValueChanged(L"stale");
  pane.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_SAVE_RECORD, BN_CLICKED), 0);
  EXPECT_EQ(UserIds(), (std::vector<std::wstring>{L"added"}));
}

TEST_F(BatchUi, DetailsPaneEditsInPlace) {
  Fill({Online(L"r0")});
  CMorvaFileReport& pane = DetailsPane();
  BatchFrame().ShowRecord(0);
  CTKPPropertyGridView* view = pane.GetGrid().GetGridView();
  int userRow = -1, modeRow = -1;
  for (int r = 0; r < view->GetCount(); ++r) {
    if (view->GetItem(r) == pane.GetItem(1)) userRow = r;
    if (view->GetItem(r) == pane.GetItem(0)) modeRow = r;
  }
  ASSERT_GE(userRow, 0);
  // The selected row shows its edit; the keyboard goes into it as a click on the value puts it.
  view->SetCurSel(userRow);
  CWnd* edit = view->GetInplaceControl();
  ASSERT_NE(edit, nullptr);
  ASSERT_TRUE(view->EditItem(userRow));
  edit->SetWindowTextW(L"renamed");
  PressGridKey(edit, VK_RETURN);
  EXPECT_EQ(std::wstring(pane.GetItem(1)->GetValue()), L"renamed");
  EXPECT_EQ(view->GetInplaceControl(), nullptr);

  // The mode is picked from its list only.
  view->SetCurSel(modeRow);
  EXPECT_TRUE(view->GetInplaceControl()->GetStyle() & ES_READONLY);
  pane.GetItem(0)->OnInplaceButtonDown();
  auto* list = dynamic_cast<CTKPPropertyGridInplaceList*>(view->GetInplaceControl());
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->GetCount(), 4);
  list->SetCurSel(1);
  list->SendMessage(WM_KEYDOWN, VK_RETURN, 0);
  EXPECT_EQ(std::wstring(pane.GetItem(0)->GetValue()), L"Caching Mailbox Path");
  EXPECT_TRUE(pane.GetItem(3)->GetReadOnly());
  // Read-only items show their value in a read-only edit.
  int addressRow = -1;
  for (int r = 0; r < view->GetCount(); ++r)
    if (view->GetItem(r) == pane.GetItem(3)) addressRow = r;
  ASSERT_TRUE(view->EditItem(addressRow));
  EXPECT_TRUE(view->GetInplaceControl()->GetStyle() & ES_READONLY);
}

// ---- the Excel import ------------------------------------------------------------------------------

// True once the import dialog shows its report; then its window, the report's and the list's rows.
bool ImportReportShown(HWND& dialog, HWND& report, int& listRows) {
  dialog = FindModalDialog();
  report = dialog ? GetDlgItem(dialog, IDC_IMPORT_REPORT) : nullptr;
  if (!report || GetWindowTextLengthW(report) == 0) return false;
  listRows = static_cast<int>(SendDlgItemMessageW(dialog, IDC_IMPORT_LIST, LVM_GETITEMCOUNT, 0, 0));
  return true;
}

TEST_F(BatchUi, ImportShowsTheReportAndTransfersRowsWithoutErrors) {
  Fill({Online(L"before")});
  BatchFrame().ShowRecord(0);
  m_prompts.files.push_back(Fixture(L"import.xls"));
  std::wstring reportText;
  COLORREF errorColor = 0;
  DWORD errorEffects = 0;
  int listRows = -1;
  bool done = RunModal([] { BatchFrame().SendMessage(WM_COMMAND, ID_IMPORT_EXCEL, 0); },
                       {[&] {
                          HWND dialog = nullptr, report = nullptr;
                          if (!ImportReportShown(dialog, report, listRows)) return false;
                          std::wstring text(GetWindowTextLengthW(report) + 1, L'\0');
                          text.resize(GetWindowTextW(report, &text[0], static_cast<int>(text.size())));
                          reportText = text;
                          // The colour runs land on the words: "\r\n" counts as two characters.
                          size_t at = text.find(L"Error:");
                          CHARRANGE range = {static_cast<LONG>(at), static_cast<LONG>(at + 6)};
                          SendMessageW(report, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&range));
                          CHARFORMATW format = {};
                          format.cbSize = sizeof format;
                          SendMessageW(report, EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format));
                          errorColor = format.crTextColor;
                          errorEffects = format.dwEffects;
                          return true;
                        },
                        [] {
                          PostMessageW(FindModalDialog(), WM_COMMAND, IDOK, 0);
                          return true;
                        }});
  ASSERT_TRUE(done);
  // The long form of the command-line mode is none of the sheet's four modes; the skipped rows
  // are named.
  EXPECT_EQ(listRows, 6);
  EXPECT_EQ(reportText.rfind(L" Compilation Output:\r\n\r\n Total Records Scanned: 6\r\n Total errors found: 3 ", 0), 0u)
      << Narrow(reportText);
  EXPECT_NE(reportText.find(L"Rows skipped: 3\r\n        Sheet row 3: the mode \"Unknown mode\" is not one the import "
                            L"knows.\r\n        Sheet row 6: the mode \"Command Line (for advance migration)\" is not "
                            L"one the import knows.\r\n        Sheet row 9: the mode is empty."),
            std::wstring::npos)
      << Narrow(reportText);
  EXPECT_EQ(errorColor, RGB(236, 3, 0));
  EXPECT_TRUE(errorEffects & CFE_BOLD);
  // Four rows without errors, on top in reverse order, in canonical form.
  EXPECT_EQ(UserIds(), (std::vector<std::wstring>{L"", L"ruser", L"asmith", L"jdoe", L"before"}));
  CBatchRow top = RecordRows::Get(List(), 0);
  EXPECT_EQ(top[0], L"Command Line (for advance migration)");
  EXPECT_EQ(RecordRows::Get(List(), 3)[0], L"Online");
  EXPECT_EQ(RecordRows::Get(List(), 2)[12], L"YES");
  EXPECT_EQ(BatchFrame().m_bModified, 1) << "imported rows are unsaved work";
  EXPECT_EQ(DetailsPane().GetShownRow(), -1) << "the pane no longer shows a row that moved";
}

TEST_F(BatchUi, ImportFailureClosesTheDialogAndChangesNothing) {
  Fill({Online(L"before")});
  m_prompts.files.push_back(Fixture(L"othersheet.xls"));
  BatchFrame().SendMessage(WM_COMMAND, ID_IMPORT_EXCEL, 0);
  EXPECT_TRUE(Asked(L"The selected excel file does not contain the sheet named HalborExcelSheet"));
  EXPECT_EQ(UserIds(), (std::vector<std::wstring>{L"before"}));
  EXPECT_EQ(BatchFrame().m_bModified, 0);
}

TEST_F(BatchUi, ImportOfOnlyFaultyRowsSaysSoAndStaysOpen) {
  CExcelImportDialog dialog;
  dialog.SetWorkbookPath(Fixture(L"import.xls"));
  dialog.SetTargetList(&List());
  bool done = RunModal([&] { dialog.DoModal(); },
                       {[&] { return FindModalDialog() && dialog.GetImportList().GetItemCount() == 6; },
                        [&] {
                          // Rows 5 and 6 have errors: selected alone, nothing can go.
                          dialog.GetImportList().SetItemState(4, LVIS_SELECTED, LVIS_SELECTED);
                          dialog.GetImportList().SetItemState(5, LVIS_SELECTED, LVIS_SELECTED);
                          SendMessageW(FindModalDialog(), WM_COMMAND, IDOK, 0);
                          return true;
                        },
                        [&] { return Asked(L"Error in selected record(s)") && FindModalDialog() != nullptr; },
                        [&] {
                          dialog.GetImportList().SetItemState(4, 0, LVIS_SELECTED);
                          dialog.GetImportList().SetItemState(5, 0, LVIS_SELECTED);
                          dialog.GetImportList().SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
                          dialog.GetImportList().SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
                          SendMessageW(FindModalDialog(), WM_COMMAND, IDOK, 0);
                          return true;
                        }});
  ASSERT_TRUE(done);
  EXPECT_EQ(dialog.GetTransferredRows(), 2);
  EXPECT_EQ(UserIds(), (std::vector<std::wstring>{L"asmith", L"jdoe"}));
}

// A sheet of odd values: a repeated mailbox, ports that are no port and overlong values are no
// errors and reach the list; the archive folder without the archive and the line break stay out.
// The file saved from the list reads back as gwbatch wrote it.
TEST_F(BatchUi, ImportKeepsOutOnlyTheRowsWithErrors) {
  m_prompts.files.push_back(Fixture(L"checks.xls"));
  int listRows = -1;
  bool done = RunModal([] { BatchFrame().SendMessage(WM_COMMAND, ID_IMPORT_EXCEL, 0); },
                       {[&] {
                          HWND dialog = nullptr, report = nullptr;
                          if (!ImportReportShown(dialog, report, listRows)) return false;
                          PostMessageW(dialog, WM_COMMAND, IDOK, 0);
                          return true;
                        }});
  ASSERT_TRUE(done);
  EXPECT_EQ(listRows, 10);
  EXPECT_EQ(UserIds(), (std::vector<std::wstring>{L" spaced ", L"far", std::wstring(300, L'x'), L"negative", L"big",
                                                  L"dated", L"JDoe", L"jdoe"}));
  EXPECT_EQ(RecordRows::Get(List(), 5)[4], L"2023-07-14 00:00:00");
  m_prompts.files.push_back(m_file);
  BatchFrame().SendMessage(WM_COMMAND, ID_SAVE_FILE, 0);
  BatchMigrationFile::CDecodeResult back = BatchMigrationFile::Decode(FileBytes());
  ASSERT_TRUE(back.ok);
  ASSERT_EQ(back.rows.size(), 8u);
  EXPECT_EQ(back.rows[0][1], L" spaced ");
  EXPECT_EQ(back.rows[3][4], L"-5");
  EXPECT_EQ(back.rows[7][0], L"Online");
  EXPECT_EQ(back.rows[7][4], L"1677");

  // A workbook of Excel 2007 or later is no workbook the import can open.
  ResetFrame();
  m_prompts = CScriptedPrompts();
  m_prompts.files.push_back(Fixture(L"import.xlsx"));
  BatchFrame().SendMessage(WM_COMMAND, ID_IMPORT_EXCEL, 0);
  EXPECT_TRUE(Asked(L"\tPlease select a valid file"));
  EXPECT_EQ(RecordRows::Count(List()), 0);
}

// Runs an import of a fixture until its list holds `rows` rows, then presses OK; a dialog that
// stays open after OK (nothing it could take) is cancelled.
bool ImportAndPressOk(CExcelImportDialog& dialog, CRecordListCtrl& target, const wchar_t* fixture, int rows,
                      DWORD timeoutMs = 8000) {
  dialog.SetWorkbookPath(Fixture(fixture));
  dialog.SetTargetList(&target);
  return RunModal([&] { dialog.DoModal(); },
                  {[&] { return FindModalDialog() && dialog.GetImportList().GetItemCount() == rows; },
                   [] {
                     SendMessageW(FindModalDialog(), WM_COMMAND, IDOK, 0);
                     if (HWND open = FindModalDialog()) PostMessageW(open, WM_COMMAND, IDCANCEL, 0);
                     return true;
                   }},
                  timeoutMs);
}

// The sheet is read while the dialog opens: when it first shows, its list holds every row and
// the report is written.
TEST_F(BatchUi, ImportDialogShowsTheRowsAndTheReportWhenItFirstShows) {
  m_prompts.files.push_back(Fixture(L"big.xls"));
  int listedWhenShown = -1;
  std::wstring reportWhenShown;
  bool done = RunModal([] { BatchFrame().SendMessage(WM_COMMAND, ID_IMPORT_EXCEL, 0); },
                       {[&] {
                          HWND dialog = FindModalDialog();
                          if (!dialog || !GetDlgItem(dialog, IDC_IMPORT_LIST)) return false;
                          listedWhenShown =
                              static_cast<int>(SendDlgItemMessageW(dialog, IDC_IMPORT_LIST, LVM_GETITEMCOUNT, 0, 0));
                          HWND report = GetDlgItem(dialog, IDC_IMPORT_REPORT);
                          std::wstring text(GetWindowTextLengthW(report) + 1, L'\0');
                          text.resize(GetWindowTextW(report, &text[0], static_cast<int>(text.size())));
                          reportWhenShown = text;
                          PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
                          return true;
                        }},
                       60000);
  ASSERT_TRUE(done);
  EXPECT_EQ(listedWhenShown, 10000);
  EXPECT_EQ(reportWhenShown.rfind(L" Compilation Output:\r\n\r\n Total Records Scanned: 10000\r\n", 0), 0u)
      << Narrow(reportWhenShown.substr(0, 200));
  EXPECT_EQ(RecordRows::Count(List()), 0) << "Cancel transfers nothing";
}

// A sheet with more faulty records than the report describes: the report describes the first
// ones and says how many more there are; a double-click on a row shows nothing more.
TEST_F(BatchUi, ImportReportDescribesTheFirstRecords) {
  CExcelImportDialog dialog;
  std::wstring reportText;
  dialog.SetWorkbookPath(Fixture(L"warned.xls"));
  dialog.SetTargetList(&List());
  bool done = RunModal([&] { dialog.DoModal(); },
                       {[&] {
                          HWND shown = nullptr, report = nullptr;
                          int rows = 0;
                          if (!ImportReportShown(shown, report, rows) || rows != 1200) return false;
                          std::wstring text(GetWindowTextLengthW(report) + 1, L'\0');
                          text.resize(GetWindowTextW(report, &text[0], static_cast<int>(text.size())));
                          reportText = text;
                          // A double-click on the row of record 1101, far past the described ones.
                          CListCtrl& list = dialog.GetImportList();
                          list.EnsureVisible(1100, FALSE);
                          CRect row;
                          list.GetItemRect(1100, &row, LVIR_BOUNDS);
                          const LPARAM at = MAKELPARAM(row.left + 20, row.CenterPoint().y);
                          list.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at);
                          list.SendMessage(WM_LBUTTONUP, 0, at);
                          list.SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, at);
                          list.SendMessage(WM_LBUTTONUP, 0, at);
                          PostMessageW(shown, WM_COMMAND, IDCANCEL, 0);
                          return true;
                        }},
                       60000);
  ASSERT_TRUE(done);
  size_t described = 0;
  for (size_t at = reportText.find(L"Record Number: "); at != std::wstring::npos;
       at = reportText.find(L"Record Number: ", at + 1))
    ++described;
  EXPECT_EQ(described, static_cast<size_t>(kDescribedRecords));
  EXPECT_NE(reportText.find(L"200 more records with errors or warnings are not described here."), std::wstring::npos);
  EXPECT_TRUE(m_prompts.asked.empty());
}

// A sheet of 10,000 rows reaches the list whole, in a time the test's limit holds.
TEST_F(BatchUi, ImportOfTenThousandRowsReachesTheListWhole) {
  Fill({Online(L"before")});
  CExcelImportDialog dialog;
  ASSERT_TRUE(ImportAndPressOk(dialog, List(), L"big.xls", 10000, 60000));
  EXPECT_EQ(dialog.GetReport().errors, 0);
  EXPECT_EQ(dialog.GetTransferredRows(), 10000);
  ASSERT_EQ(RecordRows::Count(List()), 10001);
  // The last row of the sheet on top, the first just above the rows there were.
  EXPECT_EQ(RecordRows::Get(List(), 0)[1], L"user9999");
  EXPECT_EQ(RecordRows::Get(List(), 9999)[1], L"user0");
  EXPECT_EQ(RecordRows::Get(List(), 10000)[1], L"before");
  EXPECT_EQ(std::wstring(List().GetItemText(5000, 1)), L"user4999");
}

// The batch list costs what its records cost: a large list keeps the program's memory in
// proportion to its rows (a list item with fourteen cells cost over 2 KB a row), and every
// row still shows its record, selection moving with the rows inserted above it.
TEST_F(BatchUi, ALargeBatchListCostsItsRecords) {
  auto committed = [] {
    PROCESS_MEMORY_COUNTERS counters{sizeof counters};
    GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
    return static_cast<double>(counters.PagefileUsage);
  };
  const int kRows = 20000;
  std::vector<CBatchRow> rows;
  for (int i = 0; i < kRows; ++i) rows.push_back(Online((L"user" + std::to_wstring(i)).c_str()));
  const double before = committed();
  RecordRows::InsertAll(List(), 0, rows);
  const double perRow = (committed() - before) / kRows;
  EXPECT_LT(perRow, 1200.0) << "bytes a row";
  ASSERT_EQ(RecordRows::Count(List()), kRows);
  EXPECT_EQ(std::wstring(List().GetItemText(12345, 1)), L"user12345");
  EXPECT_EQ(std::wstring(List().GetItemText(12345, 2)), L"********");

  // A selected row keeps its record when rows go in above it and when a row above it goes.
  List().SetItemState(100, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  RecordRows::Insert(List(), 0, Online(L"top"));
  EXPECT_EQ(RecordRows::Selected(List()), std::vector<int>{101});
  EXPECT_EQ(List().GetNextItem(-1, LVNI_FOCUSED), 101);
  RecordRows::Delete(List(), 5);
  EXPECT_EQ(RecordRows::Selected(List()), std::vector<int>{100});
  EXPECT_EQ(RecordRows::Get(List(), 100)[1], L"user100");
}

// The same sheet imported twice: its rows go to the list twice, the second import reporting
// nothing about the first.
TEST_F(BatchUi, ImportingASheetAgainAddsItsRowsAgain) {
  auto import = [&](int& transferred, std::wstring& report) {
    CExcelImportDialog dialog;
    bool done = ImportAndPressOk(dialog, List(), L"import.xls", 6);
    transferred = dialog.GetTransferredRows();
    report = dialog.GetReport().text;
    return done;
  };
  int first = 0, second = 0;
  std::wstring firstReport, secondReport;
  ASSERT_TRUE(import(first, firstReport));
  EXPECT_EQ(first, 4);
  std::vector<std::wstring> afterFirst = UserIds();
  m_prompts.asked.clear();
  ASSERT_TRUE(import(second, secondReport));
  EXPECT_EQ(second, 4);
  EXPECT_TRUE(m_prompts.asked.empty());
  EXPECT_EQ(secondReport, firstReport);
  std::vector<std::wstring> twice = afterFirst;
  twice.insert(twice.begin(), afterFirst.begin(), afterFirst.end());
  EXPECT_EQ(UserIds(), twice);
}

// ---- pictures for people to look at ----------------------------------------------------------------

TEST_F(BatchUi, Screenshots) {
  Fill({Online(L"jdoe"),
        Row({L"Caching Mailbox Path", L"asmith", L"pw", L"", L"", L"C:\\cache\\asmith", L"", L"", L"dom\\asmith", L"x",
             L"srv", L"C:\\out\\asmith", L"YES", L"D:\\archive"})});
  List().SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
  BatchFrame().ShowRecord(1);
  // The Mode row selected: its help text and its drop-down button show.
  CTKPPropertyGridView* grid = DetailsPane().GetGrid().GetGridView();
  for (int r = 0; r < grid->GetCount(); ++r)
    if (grid->GetItem(r) == DetailsPane().GetItem(0)) grid->SetCurSel(r);
  BatchFrame().RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  uitest::PumpPending();
  CRect frameRect;
  BatchFrame().GetWindowRect(&frameRect);
  uitest::DibCanvas main(frameRect.Width(), frameRect.Height());
  ASSERT_TRUE(uitest::CaptureWindow(BatchFrame().GetSafeHwnd(), main));
  EXPECT_TRUE(main.SavePng(L"gwbatch-main"));
  // The details pane's empty area below the grid is white.
  CRect pane;
  DetailsPane().GetWindowRect(&pane);
  pane.OffsetRect(-frameRect.left, -frameRect.top);
  EXPECT_EQ(main.Pixel(pane.left + 5, pane.bottom - 5), RGB(255, 255, 255));

  m_prompts.files.push_back(Fixture(L"import.xls"));
  bool done = RunModal([] { BatchFrame().SendMessage(WM_COMMAND, ID_IMPORT_EXCEL, 0); },
                       {[&] {
                          HWND dialog = FindModalDialog();
                          return dialog && GetDlgItem(dialog, IDC_IMPORT_REPORT);
                        },
                        [&] {
                          // A few turns of the loop, so that everything has painted once.
                          static int turns = 0;
                          return ++turns % 5 == 0;
                        },
                        [&] {
                          HWND dialog = FindModalDialog();
                          RedrawWindow(dialog, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
                          CRect r;
                          GetWindowRect(dialog, &r);
                          uitest::DibCanvas shot(r.Width(), r.Height());
                          uitest::CaptureWindow(dialog, shot);
                          shot.SavePng(L"gwbatch-import");
                          // The first row of the list is drawn in its status's colour: green, as
                          // it has no error and no warning (its mailbox in the batch list is none).
                          HWND list = GetDlgItem(dialog, IDC_IMPORT_LIST);
                          RECT item = {LVIR_LABEL, 0, 0, 0};
                          SendMessageW(list, LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&item));
                          MapWindowPoints(list, dialog, reinterpret_cast<POINT*>(&item), 2);
                          POINT origin = {0, 0};
                          ClientToScreen(dialog, &origin);
                          int dx = origin.x - r.left, dy = origin.y - r.top;
                          RECT area = {item.left + dx, item.top + dy, item.right + dx, item.bottom + dy};
                          EXPECT_GT(shot.CountColor(area, RGB(4, 174, 5)), 0);
                          PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
                          return true;
                        }});
  EXPECT_TRUE(done);
  EXPECT_EQ(UserIds(), (std::vector<std::wstring>{L"jdoe", L"asmith"})) << "Cancel transfers nothing";
  EXPECT_EQ(BatchFrame().m_bModified, 0);
}

// The toolkit's panes the program builds on, in the states the program itself does not show:
// a caption bar over a property grid with its sort toolbar, a tall multi-line row and command
// links.
TEST(BatchToolkitScreenshots, CaptionAndPropertyGridPanes) {
  uitest::ScopedWindow host(CRect(40, 40, 400, 480), WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN);
  CWnd* parent = CWnd::FromHandle(host);
  CTKCaption caption;
  ASSERT_EQ(caption.Create(parent, L"Record Details", 2, WS_VISIBLE | SS_CENTER | SS_CENTERIMAGE,
                           CRect(0, 0, 360, 30)), 1);
  CTKPPropertyGrid grid;
  ASSERT_TRUE(grid.Create(CRect(0, 30, 360, 440), parent, 7));
  grid.SetVariableItemsHeight(TRUE);
  grid.ShowToolBar(TRUE);
  CTKPPropertyGridItem* general = grid.GetGridView()->AddCategory(L"General");
  general->AddChildItem(new CTKPPropertyGridItem(L"User ID", L"jdoe"));
  CTKPPropertyGridItem* notes = general->AddChildItem(
      new CTKPPropertyGridItem(L"Notes", L"Migrated after the archive was copied; the cache stays on the old server."));
  notes->SetMultiLinesCount(3);
  notes->SetDescription(L"Free text, over three lines.");
  CTKPPropertyGridItem* mode = general->AddChildItem(new CTKPPropertyGridItem(L"Mode", L"Online"));
  mode->AddConstraint(L"Online");
  mode->AddConstraint(L"Caching Mailbox Path");
  general->Expand();
  grid.AddLink(L"Reset all values");
  grid.AddLink(L"Copy the record to the clipboard");
  for (int r = 0; r < grid.GetGridView()->GetCount(); ++r)
    if (grid.GetGridView()->GetItem(r) == notes) grid.GetGridView()->SetCurSel(r);
  // The keyboard in the rows: the selected row is highlighted.
  grid.GetGridView()->SetFocus();
  RedrawWindow(host, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  uitest::PumpPending();
  CRect r;
  GetWindowRect(host, &r);
  uitest::DibCanvas shot(r.Width(), r.Height());
  ASSERT_TRUE(uitest::CaptureWindow(host, shot));
  EXPECT_TRUE(shot.SavePng(L"gwbatch-toolkit-panes"));

  // Dragging the help pane's splitter: an inverted bar crosses the rows, nothing moves yet.
  const int splitterY = grid.GetHelpRect().top - 2;
  // The real pointer stands where the drag goes, so that its own moves agree while the grid
  // holds the capture and the queue is pumped (which also puts the bar on the screen).
  CPoint pointer(100, 250);
  grid.ClientToScreen(&pointer);
  SetCursorPos(pointer.x, pointer.y);
  grid.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(100, splitterY));
  grid.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(100, 250));
  uitest::PumpPending();
  EXPECT_EQ(grid.GetDraggedSplitter(), 1);
  EXPECT_EQ(grid.GetTrackRect().top, 250);
  uitest::DibCanvas drag(r.Width(), r.Height());
  ASSERT_TRUE(uitest::CaptureWindow(host, drag));
  EXPECT_TRUE(drag.SavePng(L"gwbatch-toolkit-splitter-drag"));
  if (uitest::RealInputAvailable()) {
    // 30 is the grid's top in the host; the bar lies over the empty part of the rows.
    const COLORREF face = CTKPColorTable::Get().GetColor(COLOR_BTNFACE);
    const COLORREF back = shot.Pixel(200, 30 + 251);
    EXPECT_EQ(drag.Pixel(200, 30 + 251), RGB(GetRValue(back) ^ GetRValue(face), GetGValue(back) ^ GetGValue(face),
                                             GetBValue(back) ^ GetBValue(face)));
    EXPECT_EQ(drag.Pixel(200, 30 + 254), shot.Pixel(200, 30 + 254)) << "below the bar";
  }
  grid.SendMessage(WM_KEYDOWN, VK_ESCAPE, 0);
  // The links are drawn in the link colour inside their pane.
  CTKPPropertyGridLink* link = grid.GetLink(0);
  CRect box = link->m_rcLink;
  grid.MapWindowPoints(parent, &box);
  EXPECT_GT(shot.CountColor(box, grid.GetPainter()->GetDefaultStyle().m_clrLink), 0);
  // The selected tall row's caption cell is highlighted over its whole height (the rows had the
  // keyboard when it was taken).
  CTKPPropertyGridView* view = grid.GetGridView();
  int row = -1;
  for (int i = 0; i < view->GetCount(); ++i)
    if (view->GetItem(i) == notes) row = i;
  CPoint low(20, view->GetRowTop(row) + view->GetRowHeight(row) - 4);
  view->MapWindowPoints(parent, &low, 1);
  EXPECT_EQ(shot.Pixel(low.x, low.y), GetSysColor(COLOR_HIGHLIGHT));
  grid.DestroyWindow();
  caption.DestroyWindow();
}

}  // namespace

namespace {

// ---- the frame ------------------------------------------------------------------------------------

TEST_F(BatchUi, ClosingAsksTwiceAndAnUnsavedListKeepsTheWindow) {
  struct Case {
    const char* what;
    int modified;
    std::vector<int> answers;
    std::vector<std::wstring> files;
    bool closes;
  } cases[] = {
      {"No to exit", 0, {IDNO}, {}, false},
      // Yes, then Yes to saving with no file: the save dialog is cancelled, the work stays.
      {"save cancelled", 1, {IDYES, IDYES}, {L""}, false},
  };
  for (const Case& c : cases) {
    m_prompts = CScriptedPrompts();
    Fill({Online(L"x")});
    BatchFrame().m_bModified = c.modified;
    m_prompts.answers.assign(c.answers.begin(), c.answers.end());
    m_prompts.files.assign(c.files.begin(), c.files.end());
    BatchFrame().SendMessage(WM_CLOSE, 0, 0);
    EXPECT_EQ(IsWindow(BatchFrame().GetSafeHwnd()) != FALSE, !c.closes) << c.what;
    EXPECT_TRUE(Asked(L"Are you sure you want to exit?")) << c.what;
    if (c.modified) {
      EXPECT_TRUE(Asked(L"Save Previous record?")) << c.what;
    }
    ResetFrame();
  }
}

TEST_F(BatchUi, HelpNamesTheProgramWhenItsFileIsMissing) {
  EXPECT_EQ(GetFileAttributesW(std::wstring(g_strStartFolder + L"gwbatch.chm").c_str()), INVALID_FILE_ATTRIBUTES);
  BatchFrame().SendMessage(WM_COMMAND, ID_HELP_FILE, 0);
  EXPECT_TRUE(Asked(L"gwbatch help file not exist, please reinstall software "));
  // The folder is the program's, wherever it was started from.
  wchar_t module[MAX_PATH];
  GetModuleFileNameW(nullptr, module, MAX_PATH);
  std::wstring folder(module);
  folder = folder.substr(0, folder.find_last_of(L'\\') + 1);
  EXPECT_EQ(std::wstring(g_strStartFolder), folder);
  EXPECT_TRUE(m_prompts.helpOpened.empty());

  // The help the build compiled, laid beside the program: Help finds it and opens it.
  std::wstring built = L"Z:";
  for (const char* p = GWBATCH_CHM; *p; ++p) built += *p == '/' ? L'\\' : static_cast<wchar_t>(*p);
  std::wstring beside = folder + L"gwbatch.chm";
  ASSERT_TRUE(CopyFileW(built.c_str(), beside.c_str(), FALSE)) << Narrow(built);
  m_prompts.asked.clear();
  BatchFrame().SendMessage(WM_COMMAND, ID_HELP_FILE, 0);
  BatchFrame().SendMessage(WM_HELP, 0, 0);
  // The class library's own help request (its Help command) opens the same file.
  BatchFrame().SendMessage(WM_COMMAND, ID_HELP, 0);
  DeleteFileW(beside.c_str());
  EXPECT_TRUE(m_prompts.asked.empty());
  EXPECT_EQ(m_prompts.helpOpened, (std::vector<std::wstring>{beside, beside, beside}));
}

TEST_F(BatchUi, CtrlSSavesOnlyFromTheFrame) {
  Fill({Online(L"a")});
  BatchFrame().m_bModified = 1;
  BatchFrame().m_strFilePath = m_file.c_str();
  BatchFrame().SetActiveWindow();
  MSG msg = {List().GetSafeHwnd(), WM_KEYDOWN, 'S', 0, 0, {0, 0}};
  BYTE keys[256] = {};
  GetKeyboardState(keys);
  BYTE saved = keys[VK_CONTROL];
  keys[VK_CONTROL] = 0x80;
  SetKeyboardState(keys);
  ASSERT_EQ(GetActiveWindow(), BatchFrame().GetSafeHwnd());
  BatchFrame().PreTranslateMessage(&msg);
  EXPECT_EQ(FileBytes(), BatchMigrationFile::Encode({Online(L"a")}).bytes);
  EXPECT_EQ(BatchFrame().m_bModified, 0);
  // Inside a modal dialog the key is the dialog's: nothing is saved.
  BatchFrame().m_bModified = 1;
  DeleteFileW(m_file.c_str());
  bool done = RunModal([] { BatchFrame().SendMessage(WM_COMMAND, ID_ADD_RECORD, 0); },
                       {[] { return FindModalDialog() != nullptr; },
                        [&] {
                          MSG inDialog = {FindModalDialog(), WM_KEYDOWN, 'S', 0, 0, {0, 0}};
                          BatchFrame().PreTranslateMessage(&inDialog);
                          SendMessageW(FindModalDialog(), PSM_PRESSBUTTON, PSBTN_CANCEL, 0);
                          return true;
                        }});
  EXPECT_TRUE(done);
  EXPECT_EQ(GetFileAttributesW(m_file.c_str()), INVALID_FILE_ATTRIBUTES);
  keys[VK_CONTROL] = saved;
  SetKeyboardState(keys);
}

// Ctrl+O, as the File menu shows it, opens a file: the key goes through the program's own
// message loop and the frame's accelerators.
TEST_F(BatchUi, CtrlOOpensAFile) {
  ASSERT_TRUE(BatchMigrationFile::ReplaceFileBytes(m_file, BatchMigrationFile::Encode({Online(L"opened")}).bytes));
  m_prompts.files = {m_file};
  BatchFrame().SetActiveWindow();
  List().SetFocus();
  BYTE keys[256] = {};
  GetKeyboardState(keys);
  BYTE saved = keys[VK_CONTROL];
  keys[VK_CONTROL] = 0x80;
  SetKeyboardState(keys);
  PostMessageW(List().GetSafeHwnd(), WM_KEYDOWN, 'O', 0x00180001);
  // The program's loop: each message is offered to the windows' pre-translation first.
  const ULONGLONG deadline = GetTickCount64() + uitest::ScaledWait(5000);
  while (RecordRows::Count(List()) != 1 && GetTickCount64() < deadline) {
    MSG msg;
    if (!PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      MsgWaitForMultipleObjectsEx(0, nullptr, 50, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
      continue;
    }
    if (!AfxPreTranslateMessage(&msg)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
  }
  bool opened = RecordRows::Count(List()) == 1;
  keys[VK_CONTROL] = saved;
  SetKeyboardState(keys);
  ASSERT_TRUE(opened);
  EXPECT_EQ(m_prompts.dialogs, 1);
  EXPECT_EQ(UserIds(), std::vector<std::wstring>{L"opened"});
  EXPECT_EQ(std::wstring(BatchFrame().m_strFilePath), m_file);
}

TEST_F(BatchUi, CustomizeOpensTheSheetWithTheMainMenusCategories) {
  std::vector<std::wstring> pages, categories;
  bool done = RunModal([] { BatchFrame().SendMessage(WM_COMMAND, ID_CUSTOMIZE, 0); },
                       {[] { return CTKPCustomizeSheet::GetRunning() != nullptr && FindModalDialog() != nullptr; },
                        [&] {
                          CTKPCustomizeSheet* sheet = CTKPCustomizeSheet::GetRunning();
                          HWND tabs = reinterpret_cast<HWND>(SendMessageW(sheet->GetSafeHwnd(), PSM_GETTABCONTROL, 0, 0));
                          const int count = static_cast<int>(SendMessageW(tabs, TCM_GETITEMCOUNT, 0, 0));
                          for (int i = 0; i < count; ++i) {
                            wchar_t text[64] = {};
                            TCITEMW item = {};
                            item.mask = TCIF_TEXT;
                            item.pszText = text;
                            item.cchTextMax = 64;
                            SendMessageW(tabs, TCM_GETITEMW, i, reinterpret_cast<LPARAM>(&item));
                            pages.push_back(text);
                          }
                          const CTKPCustomizeCategories& list = sheet->GetCommandsPage()->m_categories;
                          for (int i = 0; i < list.GetCount(); ++i) categories.push_back(std::wstring(list.GetAt(i)->m_strName));
                          PostMessageW(sheet->GetSafeHwnd(), WM_COMMAND, IDCANCEL, 0);
                          return true;
                        }});
  EXPECT_TRUE(done);
  EXPECT_EQ(CTKPCustomizeSheet::GetRunning(), nullptr);
  // The tab captions carry the mnemonics the sheet's Alt keys look for.
  EXPECT_EQ(pages, (std::vector<std::wstring>{L"&Toolbars", L"&Commands", L"&Keyboard", L"&Options"}));
  // The main menu's own menus first, then the three the sheet adds at the end.
  ASSERT_GE(categories.size(), 4u);
  EXPECT_EQ(categories.front(), L"File");
  EXPECT_EQ(std::vector<std::wstring>(categories.end() - 3, categories.end()),
            (std::vector<std::wstring>{L"All Commands", L"Built-in Menus", L"New Menu"}));
}

// The frame's "Standard" toolbar; null when it has none.
CTKPToolBar* StandardBar(CMainFrame& frame) {
  CTKPCommandBars* bars = frame.GetCommandBars();
  for (int i = 0; bars && i < bars->GetCount(); ++i)
    if (bars->GetAt(i)->GetTitle() == L"Standard") return bars->GetAt(i);
  return nullptr;
}

// Where the frame's toolbar and status bar stand and whether they show, with the toolbar's
// buttons: what a new start must give back.
struct BarsLayout {
  int position = -1;
  bool toolbarShown = false, statusShown = false;
  CRect rect;  // on the screen
  int buttons = 0;
  bool operator==(const BarsLayout& o) const {
    return position == o.position && toolbarShown == o.toolbarShown && statusShown == o.statusShown &&
           rect == o.rect && buttons == o.buttons;
  }
};
void PrintTo(const BarsLayout& l, std::ostream* os) {
  *os << "position " << l.position << (l.toolbarShown ? ", shown" : ", hidden") << " at (" << l.rect.left << ","
      << l.rect.top << ")-(" << l.rect.right << "," << l.rect.bottom << "), " << l.buttons << " buttons, status bar "
      << (l.statusShown ? "shown" : "hidden");
}
BarsLayout LayoutOf(CMainFrame& frame) {
  BarsLayout layout;
  if (CTKPToolBar* bar = StandardBar(frame)) {
    layout.position = bar->GetPosition();
    layout.toolbarShown = bar->IsVisible() && bar->IsWindowVisible();
    layout.rect = realmouse::WindowRect(bar);
    layout.buttons = bar->GetControls()->GetCount();
  }
  CWnd* status = frame.GetDlgItem(AFX_IDW_STATUS_BAR);
  layout.statusShown = status && status->IsWindowVisible();
  return layout;
}

// Closes a frame of MakeAnotherFrame() whatever fails on the way: the other tests work in the
// first one.
struct FrameCloser {
  HWND window;
  CScriptedPrompts& prompts;
  ~FrameCloser() {
    if (CTKPMouseTracker* tracker = CTKPMouseTracker::GetIfAny()) tracker->CloseAllTracking();
    prompts.answers = {IDYES};
    if (IsWindow(window)) SendMessageW(window, WM_CLOSE, 0, 0);
  }
};

// The screen over the frame (with a bar floating over it), for people to look at.
void SaveScreenOf(CMainFrame& frame, const std::wstring& name) {
  frame.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  if (CTKPToolBar* bar = StandardBar(frame)) bar->UpdateWindow();
  uitest::PumpPending();
  const CRect shown = realmouse::WindowRect(&frame);
  uitest::DibCanvas canvas(shown.Width(), shown.Height());
  HDC screen = GetDC(nullptr);
  BitBlt(canvas.Dc(), 0, 0, shown.Width(), shown.Height(), screen, shown.left, shown.top, SRCCOPY);
  ReleaseDC(nullptr, screen);
  canvas.SavePng(name);
}

// The operator changes the bars and leaves: closing saves the bars' layout, but gwbatch never
// loads one, so the next start shows the bars as the program makes them.
TEST_F(BatchUi, RealInputBarsChangedBeforeExitAreSavedAndARestartShowsThemAsMade) {
  if (!uitest::RealInputAvailable()) GTEST_SKIP() << "no display: real input needs Xvfb";
  // Pressed between the bar's edge and its first button (the gripper).
  auto gripper = [](CTKPToolBar* bar) {
    CRect button = bar->GetControls()->GetAt(0)->GetRect();
    bar->ClientToScreen(&button);
    return CPoint((realmouse::WindowRect(bar).left + button.left) / 2, button.CenterPoint().y);
  };
  auto clientOnScreen = [](CMainFrame& frame) {
    CRect client;
    frame.GetClientRect(&client);
    frame.ClientToScreen(&client);
    return client;
  };
  auto settles = [](CTKPToolBar* bar, int position) {
    return uitest::PumpUntil([&] { return bar->GetPosition() == position && GetCapture() == nullptr; }, 10000);
  };
  const struct Case {
    const char* what;
    const wchar_t* picture;  // the names of the frame's pictures before exit and after the restart
    std::function<bool(CMainFrame&)> change;
  } cases[] = {
      {"floated by its gripper", L"gwbatch-restart-floating",
       [&](CMainFrame& f) {
         realmouse::Drag(gripper(StandardBar(f)), clientOnScreen(f).CenterPoint());
         return settles(StandardBar(f), TKPBAR_FLOATING);
       }},
      {"floated, then closed by its caption's button", L"gwbatch-restart-floating-closed",
       [&](CMainFrame& f) {
         CTKPToolBar* bar = StandardBar(f);
         realmouse::Drag(gripper(bar), clientOnScreen(f).CenterPoint());
         if (!settles(bar, TKPBAR_FLOATING)) return false;
         CTKPControl* close = bar->GetControls()->FindControl(TKP_ID_CLOSE_TOOLBAR);
         if (!close) return false;
         CPoint at = close->GetRect().CenterPoint();
         bar->ClientToScreen(&at);
         uitest::SendMouseClick(at);
         return uitest::PumpUntil([&] { return !LayoutOf(f).toolbarShown; }, 5000);
       }},
      {"docked on the left", L"gwbatch-restart-left",
       [&](CMainFrame& f) {
         CRect client = clientOnScreen(f);
         realmouse::Drag(gripper(StandardBar(f)), CPoint(client.left + 4, client.CenterPoint().y));
         return settles(StandardBar(f), TKPBAR_LEFT);
       }},
      {"toolbar and status bar hidden from the View menu's entries", L"gwbatch-restart-hidden",
       [&](CMainFrame& f) {
         CTKPCommandBars* bars = f.GetCommandBars();
         for (int i = 0; i < bars->GetCount(); ++i)
           if (bars->GetAt(i) == StandardBar(f)) bars->ToggleBarVisible(i);
         f.SendMessage(WM_COMMAND, ID_VIEW_STATUS_BAR, 0);
         return uitest::PumpUntil([&] { return !LayoutOf(f).toolbarShown && !LayoutOf(f).statusShown; }, 3000);
       }},
  };
  for (const Case& c : cases) {
    // Each case starts as a first start does, from the program's own layout.
    ForgetSavedSettings();
    CMainFrame* first = MakeAnotherFrame();
    ASSERT_NE(first, nullptr) << c.what;
    HWND firstWindow = first->GetSafeHwnd();
    FrameCloser closeFirst{firstWindow, m_prompts};
    first->SetForegroundWindow();
    uitest::PumpUntil([&] { return GetActiveWindow() == firstWindow; }, 3000);
    ASSERT_NE(StandardBar(*first), nullptr);
    ASSERT_EQ(LayoutOf(*first).position, TKPBAR_TOP) << c.what;
    const BarsLayout made = LayoutOf(*first);
    ASSERT_TRUE(c.change(*first)) << c.what;
    uitest::PumpPending();
    const BarsLayout left = LayoutOf(*first);
    EXPECT_FALSE(left == made) << c.what;
    SaveScreenOf(*first, c.picture + std::wstring(L"-before"));

    m_prompts.answers = {IDYES};
    first->SendMessage(WM_CLOSE, 0, 0);
    ASSERT_FALSE(IsWindow(firstWindow)) << c.what;
    // Closing saved the layout: one record per bar and the toolbar's visibility.
    EXPECT_EQ(AfxGetApp()->GetProfileInt(L"CommandBars-Summary", L"Bars", 0), 2u) << c.what;

    CMainFrame* second = MakeAnotherFrame();
    ASSERT_NE(second, nullptr) << c.what;
    HWND secondWindow = second->GetSafeHwnd();
    FrameCloser closeSecond{secondWindow, m_prompts};
    uitest::PumpPending();
    SaveScreenOf(*second, c.picture + std::wstring(L"-after"));
    EXPECT_EQ(LayoutOf(*second), made) << c.what;
    m_prompts.answers = {IDYES};
    second->SendMessage(WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(secondWindow)) << c.what;
  }
}

// The control of a bar whose caption, without its '&', is `caption`; null when none is.
CTKPControl* ControlCaptioned(CTKPCommandBar* bar, const wchar_t* caption) {
  for (int i = 0; bar && i < bar->GetControls()->GetCount(); ++i) {
    CString text = bar->GetControls()->GetAt(i)->GetCaption();
    text.Remove(L'&');
    if (text == caption) return bar->GetControls()->GetAt(i);
  }
  return nullptr;
}
CPoint ScreenCentre(CTKPCommandBar* bar, CTKPControl* control) {
  CPoint point = control->GetRect().CenterPoint();
  bar->ClientToScreen(&point);
  return point;
}
// The open popup of a menu control; null while it shows none.
CTKPCommandBar* OpenPopup(CTKPControl* control) {
  CTKPCommandBar* popup = control ? control->GetCommandBar() : nullptr;
  return popup && popup->GetSafeHwnd() && popup->IsWindowVisible() ? popup : nullptr;
}

// A floating toolbar closed by its caption's button comes back, where it floated, from the
// View menu's toolbar list.
TEST_F(BatchUi, RealInputAToolbarClosedByItsButtonComesBackFromTheViewMenu) {
  if (!uitest::RealInputAvailable()) GTEST_SKIP() << "no display: real input needs Xvfb";
  ForgetSavedSettings();
  CMainFrame* frame = MakeAnotherFrame();
  ASSERT_NE(frame, nullptr);
  HWND window = frame->GetSafeHwnd();
  FrameCloser closer{window, m_prompts};
  frame->SetForegroundWindow();
  uitest::PumpUntil([&] { return GetActiveWindow() == window; }, 3000);
  CTKPToolBar* bar = StandardBar(*frame);
  ASSERT_NE(bar, nullptr);
  CRect button = bar->GetControls()->GetAt(0)->GetRect();
  bar->ClientToScreen(&button);
  CRect client;
  frame->GetClientRect(&client);
  frame->ClientToScreen(&client);
  realmouse::Drag(CPoint((realmouse::WindowRect(bar).left + button.left) / 2, button.CenterPoint().y),
                  client.CenterPoint());
  ASSERT_TRUE(uitest::PumpUntil([&] { return bar->GetPosition() == TKPBAR_FLOATING && GetCapture() == nullptr; },
                                10000));
  const CRect floating = realmouse::WindowRect(bar);
  CTKPControl* close = bar->GetControls()->FindControl(TKP_ID_CLOSE_TOOLBAR);
  ASSERT_NE(close, nullptr);
  ASSERT_TRUE(close->IsVisible());
  uitest::SendMouseClick(ScreenCentre(bar, close));
  ASSERT_TRUE(uitest::PumpUntil([&] { return !bar->IsVisible() && !bar->IsWindowVisible(); }, 5000));

  // View, Toolbars, Standard.
  CTKPMenuBar* menu = frame->GetCommandBars()->GetMenuBar();
  CTKPControl* view = ControlCaptioned(menu, L"View");
  ASSERT_NE(view, nullptr);
  uitest::SendMouseClick(ScreenCentre(menu, view));
  ASSERT_TRUE(uitest::PumpUntil([&] { return OpenPopup(view) != nullptr; }, 5000));
  CTKPControl* toolbars = ControlCaptioned(OpenPopup(view), L"Toolbars");
  ASSERT_NE(toolbars, nullptr);
  uitest::SendMouseClick(ScreenCentre(OpenPopup(view), toolbars));
  ASSERT_TRUE(uitest::PumpUntil([&] { return ControlCaptioned(OpenPopup(toolbars), L"Standard") != nullptr; }, 5000));
  CTKPControl* standard = ControlCaptioned(OpenPopup(toolbars), L"Standard");
  EXPECT_FALSE(standard->m_bChecked);
  uitest::SendMouseClick(ScreenCentre(OpenPopup(toolbars), standard));
  EXPECT_TRUE(uitest::PumpUntil([&] { return bar->IsVisible() && bar->IsWindowVisible(); }, 5000));
  uitest::PumpUntil([] { return GetCapture() == nullptr; }, 3000);
  EXPECT_EQ(bar->GetPosition(), TKPBAR_FLOATING);
  EXPECT_EQ(realmouse::WindowRect(bar), floating);
  // The menu bar's View, left for the menu and closed by the choice, is not drawn chosen any more.
  EXPECT_EQ(menu->GetSelected(), -1);
  EXPECT_FALSE(menu->IsTracking());
  SaveScreenOf(*frame, L"gwbatch-toolbar-back-from-view-menu");
}

// The details pane worked with the real mouse and keyboard: a value retyped and left with Tab,
// another typed over and given up with Escape, copied into a third with the clipboard keys, the
// mode picked from its list with the keys, then Save.
TEST_F(BatchUi, RealInputDetailsPaneEditedWithMouseAndKeys) {
  if (!uitest::RealInputAvailable()) GTEST_SKIP() << "no display: real input needs Xvfb";
  uitest::ClipboardTurn turn;
  ASSERT_TRUE(turn.Held());
  Fill({Online(L"r0")});
  // Tall enough for every row of the record to show.
  BatchFrame().MoveWindow(0, 0, 1000, 960);
  BatchFrame().SetForegroundWindow();
  ASSERT_TRUE(uitest::PumpUntil([] { return GetActiveWindow() == BatchFrame().GetSafeHwnd(); }, 3000));
  BatchFrame().ShowRecord(0);
  CMorvaFileReport& pane = DetailsPane();
  CTKPPropertyGridView* view = pane.GetGrid().GetGridView();
  auto rowOf = [&](int column) {
    for (int r = 0; r < view->GetCount(); ++r)
      if (view->GetItem(r) == pane.GetItem(column)) return r;
    return -1;
  };
  auto value = [&](int column) { return std::wstring(pane.GetItem(column)->GetValue()); };
  auto clickValue = [&](int column) {
    CRect cell = view->GetValueRect(rowOf(column));
    CPoint at(cell.left + 5, cell.CenterPoint().y);
    view->ClientToScreen(&at);
    // The button goes up only after the press reached the edit, as a hand releases it: the
    // grid gives the press again to the edit its selection shows.
    ::SetCursorPos(at.x, at.y);
    INPUT button = {};
    button.type = INPUT_MOUSE;
    button.mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    ::SendInput(1, &button, sizeof(INPUT));
    const bool landed = uitest::PumpUntil([&] {
      CWnd* edit = view->GetInplaceControl();
      return edit && GetFocus() == edit->GetSafeHwnd() && view->GetEditedItem() == pane.GetItem(column);
    }, 3000);
    button.mi.dwFlags = MOUSEEVENTF_LEFTUP;
    ::SendInput(1, &button, sizeof(INPUT));
    uitest::PumpUntil([] { return (::GetAsyncKeyState(VK_LBUTTON) & 0x8000) == 0; }, 2000);
    uitest::PumpPending();
    return landed;
  };
  auto editing = [&] { return view->GetInplaceControl() != nullptr; };

  // User Id: End, one Backspace, more letters, Tab.
  ASSERT_TRUE(clickValue(1));
  uitest::SendKeyPress(VK_END);
  uitest::SendKeyPress(VK_BACK);
  uitest::SendText(L"enamed");
  uitest::SendKeyPress(VK_TAB);
  EXPECT_TRUE(uitest::PumpUntil([&] { return value(1) == L"renamed"; }, 3000)) << Narrow(value(1));

  // Address: typed over, then Escape: the old value stays.
  ASSERT_TRUE(clickValue(3));
  uitest::SendKeyPress(VK_END);
  uitest::SendText(L"zzz");
  uitest::SendKeyPress(VK_ESCAPE);
  EXPECT_TRUE(uitest::PumpUntil([&] { return !editing(); }, 3000));
  EXPECT_EQ(value(3), L"gw.example.org");

  // A value's whole text selected (Home, Shift+End), then the key with Ctrl.
  auto chordOnValue = [&](int column, UINT key) {
    if (!clickValue(column)) return false;
    uitest::SendKeyPress(VK_HOME);
    uitest::SendKeyPress(VK_END, false, true);
    uitest::SendKeyPress(key, true);
    return true;
  };
  // User Id copied (Ctrl+C), pasted over the computer name (Ctrl+V), Enter.
  ASSERT_TRUE(chordOnValue(1, 'C'));
  uitest::SendKeyPress(VK_ESCAPE);
  ASSERT_TRUE(uitest::PumpUntil([&] { return !editing(); }, 3000));
  ASSERT_TRUE(clickValue(10));
  uitest::SendKeyPress('V', true);
  uitest::SendKeyPress(VK_RETURN);
  EXPECT_TRUE(uitest::PumpUntil([&] { return value(10) == L"renamed"; }, 3000)) << Narrow(value(10));
  EXPECT_EQ(value(1), L"renamed");
  // Cut from the computer name (Ctrl+X) empties it.
  ASSERT_TRUE(chordOnValue(10, 'X'));
  uitest::SendKeyPress(VK_RETURN);
  EXPECT_TRUE(uitest::PumpUntil([&] { return value(10).empty() && !editing(); }, 3000)) << Narrow(value(10));

  // The archive flag from its list: YES with the keys.
  ASSERT_TRUE(clickValue(12));
  uitest::SendKeyPress('Y');
  uitest::SendKeyPress(VK_RETURN);
  EXPECT_TRUE(uitest::PumpUntil([&] { return value(12) == L"YES"; }, 3000)) << Narrow(value(12));
  EXPECT_TRUE(uitest::PumpUntil([&] { return !pane.GetItem(13)->GetReadOnly(); }, 3000));

  // Save, with the mouse.
  CRect save;
  pane.GetDlgItem(IDC_SAVE_RECORD)->GetWindowRect(&save);
  uitest::SendMouseClick(save.CenterPoint());
  EXPECT_TRUE(uitest::PumpUntil([&] { return RecordRows::Get(List(), 0)[1] == L"renamed"; }, 3000));
  CBatchRow saved = RecordRows::Get(List(), 0);
  EXPECT_EQ(saved[3], L"gw.example.org");
  EXPECT_EQ(saved[10], L"");
  EXPECT_EQ(saved[12], L"YES");
  EXPECT_EQ(BatchFrame().m_bModified, 1);
  BatchFrame().MoveWindow(0, 0, 1000, 640);
}

TEST_F(BatchUi, LogoStaysAtTheTopRightCorner) {
  for (int width : {1000, 800}) {
    BatchFrame().MoveWindow(0, 0, width, 640);
    CRect client, logo;
    BatchFrame().GetClientRect(&client);
    BatchFrame().m_pLogoDialog->GetWindowRect(&logo);
    BatchFrame().ScreenToClient(&logo);
    EXPECT_EQ(logo.left, client.Width() - 115) << width;
    EXPECT_EQ(logo.top, 25) << width;
    EXPECT_EQ(logo.Width(), 95);
    EXPECT_EQ(logo.Height(), 51);
  }
  BatchFrame().MoveWindow(0, 0, 1000, 640);
}

}  // namespace

namespace {

// ---- the small windows ----------------------------------------------------------------------------

TEST_F(BatchUi, AboutBoxLinksAndItsWhiteFace) {
  CBatchAboutDialog about;
  std::wstring home, sales;
  COLORREF face = CLR_INVALID, paintedFace = CLR_INVALID;
  bool done = RunModal([&] { about.DoModal(); },
                       {[&] {
                          HWND dialog = FindModalDialog();
                          if (!dialog) return false;
                          auto* homeLink = dynamic_cast<CTKHyperLink*>(CWnd::FromHandlePermanent(GetDlgItem(dialog, 1068)));
                          auto* salesLink = dynamic_cast<CTKHyperLink*>(CWnd::FromHandlePermanent(GetDlgItem(dialog, 1069)));
                          if (homeLink) home = static_cast<LPCWSTR>(homeLink->GetURL());
                          if (salesLink) sales = static_cast<LPCWSTR>(salesLink->GetURL());
                          RECT client;
                          GetClientRect(dialog, &client);
                          uitest::DibCanvas canvas(client.right, client.bottom, RGB(1, 2, 3));
                          SendMessageW(dialog, WM_ERASEBKGND, reinterpret_cast<WPARAM>(canvas.Dc()), 0);
                          face = canvas.Pixel(client.right - 3, client.bottom - 3);
                          // A repaint that does not erase first still paints the face white.
                          HDC windowDc = GetDC(dialog);
                          HBRUSH dark = CreateSolidBrush(RGB(1, 2, 3));
                          FillRect(windowDc, &client, dark);
                          DeleteObject(dark);
                          ReleaseDC(dialog, windowDc);
                          RedrawWindow(dialog, nullptr, nullptr, RDW_INVALIDATE | RDW_NOERASE | RDW_UPDATENOW);
                          uitest::DibCanvas painted(client.right, client.bottom, RGB(1, 2, 3));
                          windowDc = GetDC(dialog);
                          BitBlt(painted.Dc(), 0, 0, client.right, client.bottom, windowDc, 0, 0, SRCCOPY);
                          ReleaseDC(dialog, windowDc);
                          paintedFace = painted.Pixel(client.right - 3, client.bottom - 3);
                          PostMessageW(dialog, WM_COMMAND, IDOK, 0);
                          return true;
                        }});
  ASSERT_TRUE(done);
  EXPECT_EQ(home, kProductPage);
  EXPECT_EQ(sales.rfind(L"mailto:", 0), 0u);
  EXPECT_EQ(face, RGB(255, 255, 255));
  EXPECT_EQ(paintedFace, RGB(255, 255, 255)) << uitest::DescribeColor(paintedFace);
  // The logo is a link to the product page too.
  EXPECT_EQ(std::wstring(BatchFrame().m_pLogoDialog->m_link.GetURL()), kProductPage);
  EXPECT_TRUE(BatchFrame().m_pLogoDialog->m_link.GetStyle() & SS_BITMAP);
}

}  // namespace
