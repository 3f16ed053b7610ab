// The wizard's logic that needs no window: batch file reading and the batch list's summary,
// the connection step's checks, the file association, the migration log and the folder
// tree's paths, the preview's RTF.
#include <gtest/gtest.h>
#include <windows.h>

#include <richedit.h>

#include <functional>
#include <string>

#include "BatchFolderDialogs.h"
#include "BatchRecord.h"
#include "ConnectionCheck.h"
#include "ConverterSettings.h"
#include "DialogDriver.h"
#include "FileTypeAccess.h"
#include "FilterChoices.h"
#include "FilterDialogs.h"
#include "FolderMapTable.h"
#include "FolderPaths.h"
#include "HelpFile.h"
#include "HoverBitmapButton.h"
#include "MainFrame.h"
#include "OptionButton.h"
#include "PercentProgressCtrl.h"
#include "PipelineText.h"
#include "PreviewText.h"
#include "ProgressDlg.h"
#include "SavingLog.h"
#include "SourceStepView.h"
#include "SplitterBar.h"
#include "UpdatePace.h"
#include "UiHarness.h"
#include "classlib/Afx.h"
#include "cmdbars/taskpanel/TabManager.h"
#include "../ScratchFolder.h"

namespace {

// One record as the batch file creator writes it: tag line, value line (two CRs and a LF).
std::string Record(const std::string& mode, const std::string& user, const std::string& password,
                   const std::string& destination, const std::string& shareUser = "<Empty>") {
  // Tags and values are parallel arrays: tag i is followed by value i. Adding or moving a tag
  // means changing both arrays at the same index. The reader under test expects "<MODE>" to come
  // first, because BadAndShortFiles starts a second record with "<USERID>" and gets "Invalid
  // file".
  const char* tags[14] = {"<MODE>",        "<USERID>",      "<PASSWORD>",           "<ADDRESS>",
                          "<PORT>",        "<CACHING_MAILBOX_PATH>", "<REMOTE_MAILBOX_PATH>", "<COMMANDLINE>",
                          "<REMOTE_USER>", "<REMOTE_PASSWORD>",      "<REMOTE_DOMAIN>",       "<PSTFILEPATH>",
                          "<IF_ARCHIVE>",  "<ARCHIVE_PATH>"};
  // The arguments land at indexes 0, 1, 2, 8 and 11. The address, the port and the "NO" archive
  // flag are fixed, and the remaining slots hold the literal text "<Empty>", so a record has a
  // value line for each tag even where nothing was entered.
  std::string values[14] = {mode,      user,    password, "gw.example.test", "1677", "<Empty>",     "<Empty>",
                            "<Empty>", shareUser, "<Empty>", "<Empty>",       destination, "NO",   "<Empty>"};
  std::string text;
  for (int i = 0; i < 14; ++i) text += std::string(tags[i]) + "\r\r\n" + values[i] + "\r\r\n";
  // The closing "<END>" line makes records self-delimiting, so calls to Record can simply be
  // joined with + to build a file of several mailboxes.
  return text + "<END>\r\r\n";
}

// The second record differs from the first on purpose: its mode is in lower case, its user id is
// padded with blanks and its password line is empty. A reader that trimmed values, or that took an
// empty line for the end of the record, would fail here.
TEST(BatchFile, ReadsRecordsInFileOrderWithValuesAsWritten) {
  CBatchFileResult r = ReadBatchRecords(Record("Online", "jdoe", "Secret#1", "D:\\out\\a") +
                                        Record("online", " ktanaka ", "", "D:\\out\\b"));
  // This is an assertion that ends the test, since the lines below index records[0] and
  // records[1].
  ASSERT_EQ(r.records.size(), 2u);
  EXPECT_TRUE(r.message.empty());
  EXPECT_EQ(r.records[0].GetUserId(), L"jdoe");
  EXPECT_EQ(r.records[0].GetPassword(), L"Secret#1");
  // The reader hands the placeholder on as text. Turning "<Empty>" into something else, or hiding
  // it, is left to whoever uses the record, as GetConnectionSummary does with the share user.
  EXPECT_EQ(r.records[0].GetCachingPath(), L"<Empty>");
  EXPECT_EQ(r.records[0].GetSaveArchive(), L"NO");
  EXPECT_EQ(r.records[1].GetUserId(), L" ktanaka ");  // blanks kept, CRs gone
  EXPECT_EQ(r.records[1].GetDestinationPath(), L"D:\\out\\b");
  // The conversion for the pipeline is checked on two fields that sit far apart in the record, the
  // address at index 3 and the destination at index 11, so a shift of the fields by one would
  // show.
  pipeline::CBatchMailbox m = r.records[0].ToBatchMailbox();
  EXPECT_EQ(m.address, L"gw.example.test");
  EXPECT_EQ(m.destination, L"D:\\out\\a");
}

TEST(BatchFile, BadAndShortFiles) {
  EXPECT_TRUE(ReadBatchRecords("").records.empty());
  // An empty file is no error: it gives no records and also no message, unlike a file that starts
  // well and then breaks off.
  EXPECT_TRUE(ReadBatchRecords("").message.empty());
  // A second record with a bad first tag keeps the first one.
  CBatchFileResult bad = ReadBatchRecords(Record("Online", "a", "p", "D:\\a") + "<USERID>\r\r\nx\r\r\n");
  // Records read before the fault are kept together with the message, so a caller has to look at
  // both: a non-empty message doesn't mean that records is empty.
  EXPECT_EQ(bad.records.size(), 1u);
  EXPECT_EQ(bad.message, L"Invalid file");
  // A record cut off before its last tag is reported, not dropped in silence.
  std::string full = Record("Online", "a", "p", "D:\\a");
  // find returns the first "<PSTFILEPATH>", so the text is one whole record followed by the first
  // eleven tag and value pairs of a second one. The cut falls exactly between two pairs, where
  // each line that is present is well formed and only the count is short.
  std::string cut = full + full.substr(0, full.find("<PSTFILEPATH>"));
  CBatchFileResult shortened = ReadBatchRecords(cut);
  EXPECT_EQ(shortened.records.size(), 1u);
  // Only a part of the message is compared, so the wording around it may change without breaking
  // this test.
  EXPECT_NE(shortened.message.find(L"ends inside the mailbox record"), std::wstring::npos);
  // Missing only the last value line: still a record, with an empty archive path.
  std::string lastValueMissing = full.substr(0, full.rfind("<Empty>"));
  // rfind finds the value of "<ARCHIVE_PATH>", the last one in the record, so the text now ends
  // right after that tag's line and the "<END>" line is gone as well. The reader needs neither of
  // them to accept the record.
  CBatchFileResult nearly = ReadBatchRecords(lastValueMissing);
  ASSERT_EQ(nearly.records.size(), 1u);
  EXPECT_TRUE(nearly.message.empty());
  EXPECT_EQ(nearly.records[0].GetArchivePath(), L"");
  // Line breaks are removed wherever they stand and not just at the end: the CR after a, the LF
  // after b and the final pair all go, which leaves "abc".
  EXPECT_EQ(StripLineBreaks(L"a\rb\nc\r\n"), L"abc");
}

// The summary is compared whole, punctuation included. A password shows as four stars whatever its
// length, so "pw" and "Secret#1" look alike, and an empty one drops the words but keeps the comma
// after the number, as in "3. , User ID".
TEST(BatchFile, SummaryKeepsPasswordsOffScreen) {
  struct Case {
    const char* mode;
    const char* password;
    const char* share;
    const wchar_t* expected;
  } cases[] = {
      {"Online", "", "<Empty>", L"3. , User ID: jdoeAddress: gw.example.test, Mode: Online, Destination Path: D:\\out"},
      {"ONLINE", "Secret#1", "<Empty>",
       L"3. Password: ****, User ID: jdoeAddress: gw.example.test, Mode: Online, Destination Path: D:\\out"},
      {"Online", "pw", "shareuser",
       L"3. Password: ****, User ID: jdoeAddress: gw.example.test, Mode: Online, User Mailbox: shareuser"},
      {"Caching mailbox path", "pw", "",
       L"3. Password: ****, User ID: jdoeCacheMailBox: <Empty>, Mode: Cache Mailbox, Destination Path: D:\\out"},
      {"Remote mailbox path", "pw", "<Empty>",
       L"3. Remote Mailbox Path: <Empty>, Remote Mailbox Password: ****, Destination Path: D:\\out"},
      {"nonsense", "pw", "<Empty>", L"3. , Destination Path: D:\\out"},
  };
  // The mode text decides the layout and is matched without regard to case ("ONLINE" gives the
  // same form as "Online"). An unknown mode such as "nonsense" still gets the number and the
  // destination. In online mode a share user replaces the destination part, while "" and "<Empty>"
  // both count as no share user.
  for (const Case& c : cases) {
    CBatchFileResult r = ReadBatchRecords(Record(c.mode, "jdoe", c.password, "D:\\out", c.share));
    ASSERT_EQ(r.records.size(), 1u) << c.mode;
    EXPECT_EQ(r.records[0].GetConnectionSummary(3), c.expected) << c.mode;
  }
  // Record numbers lead the summary whole, so mailbox 1 is never taken for mailbox 11.
  CBatchRecord record;
  // The first three characters of summary 1 are "1. ". Summary 11 starts with "11.", so the search
  // can't succeed at position 0. A list that looks a mailbox up by the start of its text depends
  // on the dot and blank after the number.
  EXPECT_NE(record.GetConnectionSummary(11).find(record.GetConnectionSummary(1).substr(0, 3)), 0u);
  // A null record is a valid argument and reads as empty text, so a list may ask for a column
  // without checking first.
  EXPECT_EQ(CBatchRecord::GetFieldByColumn(nullptr, 1), L"");
  record.SetSpare5(L"s5");
  // Column numbers are part of the contract with the caller: 16 has to stay the fifth spare field,
  // and a column such as 20 gives empty text instead of failing.
  EXPECT_EQ(CBatchRecord::GetFieldByColumn(&record, 16), L"s5");
  EXPECT_EQ(CBatchRecord::GetFieldByColumn(&record, 20), L"");
}

// CheckConnectionEntry is handed its path test as a function, so the cases need no folders on
// disk. Here a path exists unless its text contains "missing".
TEST(ConnectionStep, NextChecksByModeAndArchive) {
  auto exists = [](const std::wstring& path) { return path.find(L"missing") == std::wstring::npos; };
  // Each row is one state of the connection page. The message is what Next would refuse with, and
  // an empty message means the step may be left.
  struct Case {
    int mode;
    const wchar_t *user, *caching, *remote, *command;
    // The archive path is looked at only when showArchive is true and defaultArchive is false. The
    // last three rows vary this: an empty path and one that doesn't exist are refused while the
    // archive is shown, and the same bad path passes when it is not shown.
    bool showArchive, defaultArchive;
    const wchar_t* archive;
    const wchar_t* message;
  } cases[] = {
      {1, L"", L"", L"", L"", false, true, L"", L""},
      {2, L"", L"", L"", L"", false, true, L"", L"Please provide user id"},
      {2, L"jdoe", L"", L"", L"", false, true, L"", L""},
      {3, L"jdoe", L"", L"", L"", false, true, L"", L"Please provide caching mailbox path"},
      {3, L"jdoe", L"C:\\missing", L"", L"", false, true, L"", L"Please enter valid Caching mailbox path."},
      {3, L"", L"C:\\cache", L"", L"", false, true, L"", L"Please provide user id"},
      {4, L"", L"", L"", L"", false, true, L"", L"Please provide Remote Mailbox path"},
      {4, L"", L"", L"C:\\missing", L"", false, true, L"", L"Please enter valid Remote mailbox path."},
      {4, L"", L"", L"C:\\remote", L"", false, true, L"", L""},
      {5, L"jdoe", L"", L"", L"", false, true, L"", L"Please provide Command Line switch to connect to GroupWise"},
      {2, L"jdoe", L"", L"", L"", true, false, L"", L"Please provide archive path"},
      {2, L"jdoe", L"", L"", L"", true, false, L"C:\\missing", L"Please enter valid archive path"},
      {2, L"jdoe", L"", L"", L"", false, false, L"C:\\missing", L""},  // unchecked: handed over as it is
  };
  // The rows also pin which fields a mode needs. Modes 1 and 4 pass without a user id, modes 2, 3
  // and 5 ask for one or go on to their own field, and for a path field "Please provide" (empty)
  // is kept apart from "Please enter valid" (given but not found).
  for (const Case& c : cases) {
    CConnectionEntry e;
    e.mode = c.mode;
    e.userId = c.user;
    e.cachingPath = c.caching;
    e.remotePath = c.remote;
    e.commandLine = c.command;
    e.showArchive = c.showArchive;
    e.defaultArchive = c.defaultArchive;
    e.archivePath = c.archive;
    EXPECT_EQ(CheckConnectionEntry(e, exists), c.message) << "mode " << c.mode;
  }
}

TEST(FileAssociation, WritesTheFiveValuesUnderTheRoot) {
  // The folder part is put in upper case while the name of the batch creator stays in lower case.
  // The registry values below are compared with exactly this spelling.
  EXPECT_EQ(BatchCreatorPath(L"c:\\tools\\conv\\gwmbox.exe"), L"C:\\TOOLS\\CONV\\gwbatch.exe");
  EXPECT_EQ(BatchCreatorPath(L"gwmbox.exe"), L"GWMBOX.EXE\\gwbatch.exe");
  // Clearing the last error first makes sure that the code read afterwards was set by this call.
  // 0x80070057 is E_INVALIDARG, which the writer sets itself when it gets no key name.
  SetLastError(0);
  EXPECT_FALSE(CGCFileTypeAccess::WriteRegistryString(HKEY_CURRENT_USER, nullptr, L"", L"x"));
  EXPECT_EQ(GetLastError(), 0x80070057u);
  EXPECT_FALSE(CGCFileTypeAccess::WriteRegistryString(HKEY_CURRENT_USER, L"", L"", L"x"));

  HKEY root = nullptr;
  // The key belongs to this process, so two copies of the tests running at once don't delete each
  // other's values. testBase is kept apart from testRootKey so that the clean-up at the end can
  // remove the whole branch.
  const std::wstring testBase = uitest::ProcessKey(L"Software\\gwmbox-tests");
  const std::wstring testRootKey = testBase + L"\\classes";
  const wchar_t* testRoot = testRootKey.c_str();
  // Values left by a run that stopped half-way would make the "nothing written" check fail, so the
  // branch is removed before it is created.
  RegDeleteTreeW(HKEY_CURRENT_USER, testRoot);
  // RegisterBatchFileType takes the key to write under as an argument. Passing this one keeps the
  // test away from the real file associations of the machine.
  ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, testRoot, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &root, nullptr),
            ERROR_SUCCESS);
  std::wstring folder = pipeline_test::MakeScratch(L"assoc");
  // No batch creator beside the program: nothing written.
  EXPECT_FALSE(RegisterBatchFileType(folder + L"gwmbox.exe", root));
  HKEY probe = nullptr;
  // The check is that even the extension's key doesn't exist. Reading its value alone wouldn't
  // tell a key without a value from no key at all.
  EXPECT_NE(RegOpenKeyExW(root, L".gwbat", 0, KEY_READ, &probe), ERROR_SUCCESS);
  std::wstring upper = BatchCreatorPath(folder + L"gwmbox.exe");
  // An empty file is enough, because registration depends on the file being present and not on
  // what it holds. The handle is closed at once so that nothing here keeps the file locked.
  HANDLE file = CreateFileW((folder + L"gwbatch.exe").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  CloseHandle(file);
  EXPECT_TRUE(RegisterBatchFileType(folder + L"gwmbox.exe", root));
  auto read = [&](const wchar_t* key) {
    wchar_t value[1024] = {};
    DWORD bytes = sizeof value;
    LONG status = RegGetValueW(root, key, L"", RRF_RT_REG_SZ, nullptr, value, &bytes);
    return status == ERROR_SUCCESS ? std::wstring(value) : std::wstring(L"<none>");
  };
  EXPECT_EQ(read(L".gwbat"), L"gwbatch.Document");
  // The open command is written twice, under the extension itself and under the document type, and
  // the two must agree. The quotes around %1 keep a batch file path with blanks in it as one
  // argument.
  EXPECT_EQ(read(L".gwbat\\shell\\open\\command"), upper + L" \"%1\"");
  EXPECT_EQ(read(L"gwbatch.Document"), L"");
  EXPECT_EQ(read(L"gwbatch.Document\\DefaultIcon"), upper + L",0");
  EXPECT_EQ(read(L"gwbatch.Document\\shell\\open\\command"), upper + L" \"%1\"");
  // An empty type name still writes the extension's (empty) default value, nothing else.
  CGCFileTypeAccess access;
  // Only the extension and an empty open command are set on this object, so RegisterAll runs with
  // no type name.
  access.m_root = root;
  access.SetExtension(L"other");
  access.SetShellOpenCommand(L"");
  access.RegisterAll();
  EXPECT_EQ(read(L".other"), L"");
  EXPECT_EQ(read(L".other\\shell\\open\\command"), L"<none>");
  // The handle is closed before the branch is deleted, because Windows keeps a deleted key alive
  // until the last open handle to it is gone.
  RegCloseKey(root);
  RegDeleteTreeW(HKEY_CURRENT_USER, testBase.c_str());
}

TEST(MigrationLog, TimestampNamesAndUtf8Lines) {
  // The fields of SYSTEMTIME run year, month, day of week, day, hour, minute, second, millisecond.
  // So 3 is Wednesday and 5 is the day of the month. Numbers below ten get a leading zero: 3
  // minutes would be "03", as the 3 becomes here.
  SYSTEMTIME t{2024, 6, 3, 5, 14, 3, 9, 0};
  EXPECT_EQ(MakeLogTimestamp(t), L"Wednesday 05 June 2024 14 03 09");
  // Weekdays run from 0 to 6, so 9 has no name. The timestamp then carries an error text in that
  // place and is still completed, since a log needs a file name in any case.
  t.wDayOfWeek = 9;
  t.wMonth = 7;
  EXPECT_EQ(MakeLogTimestamp(t), L"Error finding day 05 July 2024 14 03 09");

  std::wstring folder = pipeline_test::MakeScratch(L"log");
  CSavingLog log;
  // Only the weekday goes back, the month stays July. The weekday is taken from the field and not
  // worked out from the date: 5 July 2024 was a Friday, yet the file is named Wednesday.
  t.wDayOfWeek = 3;
  // Begin has to come before Path and Append, as it fixes the file name for the whole run from the
  // folder and the start time. The timestamp separates the time with blanks because a Windows file
  // name can't hold colons.
  log.Begin(folder, t);
  EXPECT_EQ(log.Path(), folder + L"Migration Log\\Wednesday 05 July 2024 14 03 09.txt");
  ASSERT_TRUE(log.Append(L"User Id :田中"));
  ASSERT_TRUE(log.Append(L"Saving Complete"));
  // Opened with no sharing at all: the log holds no handle between its lines.
  auto read = [&] {
    // A share mode of 0 asks for the file alone, so the open fails while another handle exists. If
    // the log kept its file open, the result would be "(cannot open)" and the comparison below
    // would fail.
    HANDLE file = CreateFileW(log.Path().c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    char buffer[256];
    DWORD done = 0;
    if (file == INVALID_HANDLE_VALUE) return std::string("(cannot open)");
    ReadFile(file, buffer, sizeof buffer, &done, nullptr);
    CloseHandle(file);
    // The string is built from the number of bytes read, because the buffer isn't zero-terminated.
    // At 256 bytes it is large enough for the few lines this test writes.
    return std::string(buffer, done);
  };
  // Every line is on disk as soon as it is written; a later line is appended to the same file
  // without a second mark.
  const std::string lines = "\xEF\xBB\xBFUser Id :\xE7\x94\xB0\xE4\xB8\xAD\r\nSaving Complete\r\n";
  EXPECT_EQ(read(), lines);
  // A line written after the file has been opened, read and closed by someone else has to land at
  // the end. The expected text has the three mark bytes once at the front and a CR LF after each
  // line.
  ASSERT_TRUE(log.Append(L"later"));
  EXPECT_EQ(read(), lines + "later\r\n");

  std::wstring screen;
  CSavingLog::AddToScreen(screen, L"first");
  EXPECT_EQ(screen, L"\r\nfirst");
  for (int i = 0; i < 1000; ++i) CSavingLog::AddToScreen(screen, L"line " + std::to_wstring(i));
  EXPECT_EQ(screen.size(), CSavingLog::kScreenLimit);
  EXPECT_EQ(screen.substr(screen.size() - 10), L"\r\nline 999");
}

TEST(FolderTree, OnlyTheLeadingMailboxPrefixIsDropped) {
  struct Case {
    const wchar_t* path;
    std::vector<std::wstring> parts;
  } cases[] = {
      {L"John Doe\\Mailbox\\Inbox\\", {L"John Doe", L"Mailbox", L"Inbox"}},
      {L"GroupWise Mailbox\\Inbox\\", {L"Inbox"}},
      {L"GroupWise Mailbox\\Work\\GroupWise Mailbox\\", {L"Work", L"GroupWise Mailbox"}},
      {L"", {}},
  };
  // The backslash at the end of a path makes no empty last part, and an empty path has no parts.
  // In the third row the name GroupWise Mailbox appears twice: the first is dropped as the prefix,
  // the second is an ordinary folder and stays.
  for (const Case& c : cases) EXPECT_EQ(SplitFolderPath(c.path), c.parts);
  // A blank component (an address book without a name) gets a label; others keep theirs.
  EXPECT_EQ(SplitFolderPath(L"Address Book\\ \\"), (std::vector<std::wstring>{L"Address Book", L" "}));
  // The split keeps a blank component as it is, and the label replaces it only for display, so the
  // path itself stays usable for look-ups. Blank means white space of any width, tab and the
  // ideographic space U+3000 included. " Inbox" has a visible character and keeps its leading
  // blank.
  struct Label {
    const wchar_t* component;
    const wchar_t* label;
  } labels[] = {{L" ", kUnnamedFolderLabel}, {L"\t \u3000", kUnnamedFolderLabel}, {L" Inbox", L" Inbox"},
                {L"Frequent Contacts", L"Frequent Contacts"}};
  for (const Label& l : labels) EXPECT_EQ(FolderLabel(l.component), l.label);
  std::wstring range;
  // Both dates are read month first and padded, 1/2/2008 to 01/02/2008, then joined with "$". This
  // joined text is the form in which ranges travel through the filter settings and the save
  // request.
  EXPECT_TRUE(MakeDateRange(L"1/2/2008", L"12/31/2009", range));
  EXPECT_EQ(range, L"01/02/2008$12/31/2009");
  EXPECT_FALSE(MakeDateRange(L"2008-01-02", L"12/31/2009", range));
  // Month 13 is refused. A reading that silently swapped day and month would accept this text as
  // 13 February.
  EXPECT_FALSE(MakeDateRange(L"13/02/2008", L"12/31/2009", range));
}

TEST(Preview, RtfHtmlAndMissingBodyFiles) {
  // The one input covers the converter's rules: the content of the style element is dropped, the
  // end of a paragraph and a br each give a line break, entities are decoded by number and by
  // name, and an entity it doesn't know stays as typed.
  EXPECT_EQ(HtmlToText("<html><style>p{}</style><p>Hello &amp; <b>world</b></p>line<br>two &#233; Caf&eacute; &bogus;</html>"),
            L"Hello & world\nline\ntwo \u00e9 Caf\u00e9 &bogus;");
  EXPECT_EQ(TextToRtf(L"a{b}\\c\u00e9\n"), "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 a\\{b\\}\\\\c\\u233?\\par\n}");
  // CJK runs (ideographs, kana, hangul, full-width forms) in a CJK face of their own, across lines.
  EXPECT_EQ(TextToRtf(L"To \u6771\u4EAC\u30A2 (x)\r\n\uBC1B\uFF21\n\uFF21b"),
            "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}{\\f1\\fnil\\fcharset134 Microsoft YaHei;}}\\f0\\fs20 "
            "To \\f1 \\u26481?\\u20140?\\u12450?\\f0  (x)\\par\n\\f1 \\u-17381?\\u-223?\\par\n\\u-223?\\f0 b}");
  std::wstring folder = pipeline_test::MakeScratch(L"preview");
  // A missing body file shows the item's own text.
  EXPECT_EQ(PreviewRtf(folder + L"gone.htm", L"own text"), TextToRtf(L"own text"));
  std::wstring html = folder + L"body.htm";
  HANDLE file = CreateFileW(html.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  DWORD done = 0;
  // 16 is the length of the text without its terminating zero, so the file holds just the
  // paragraph.
  WriteFile(file, "<p>Quarterly</p>", 16, &done, nullptr);
  CloseHandle(file);
  // The expected line break at the end comes from the closing paragraph tag and not from the file.
  EXPECT_EQ(PreviewRtf(html, L"own text"), TextToRtf(L"Quarterly\n"));

  // Streamed into a real rich edit window, the text shows and nothing stays selected.
  LoadLibraryW(L"riched20.dll");
  // The window class is registered by riched20.dll when it loads, so the library has to be loaded
  // before this call or the window isn't created.
  HWND edit = CreateWindowExW(0, RICHEDIT_CLASSW, L"", ES_MULTILINE | ES_READONLY, 0, 0, 200, 100, nullptr, nullptr,
                              nullptr, nullptr);
  ASSERT_NE(edit, nullptr);
  StreamRtfInto(edit, "{\\rtf1\\ansi Hello {\\b bold} \\u12501?}");
  wchar_t text[64] = {};
  GetWindowTextW(edit, text, 64);
  EXPECT_EQ(std::wstring(text), L"Hello bold \u30D5");
  DWORD start = 1, end = 1;
  // EM_GETSEL writes both ends of the selection. Equal ends mean that there is only a caret and no
  // text is highlighted.
  SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  EXPECT_EQ(start, end);
  DestroyWindow(edit);
}

TEST(Preview, MimeSourceShowsTheBodyNotTheSource) {
  // The message offers the same mail twice, as plain text and as HTML, with different words. That
  // shows which part was taken: the preview is expected to read "the figures & more" and not
  // "plain text".
  const std::string alternative =
      "From: Ann <ann@example.test>\r\nSubject: Figures\r\nMIME-Version: 1.0\r\n"
      "Content-Type: multipart/alternative; boundary=\"b\"\r\n\r\n--b\r\n"
      "Content-Type: text/plain; charset=utf-8\r\n\r\nplain text\r\n--b\r\n"
      "Content-Type: text/html; charset=utf-8\r\n\r\n<p>the <b>figures</b> &amp; more</p>\r\n--b--\r\n";
  // This message ends its lines with LF alone and carries its body in base64, so header parsing
  // can't rely on CR LF and the body has to be decoded before it is shown. The table gives the
  // decoded text.
  const std::string plainOnly =
      "From: Ivan <ivan@example.ru>\nSubject: =?utf-8?B?0J/RgNC40LLQtdGC?=\nContent-Type: text/plain; charset=utf-8\n"
      "Content-Transfer-Encoding: base64\n\n0KLQtdC60YHRgg==\n";
  struct Case {
    const char* name;
    // The bytes go to the file unchanged. The last four rows are near misses: text without
    // headers, a colon in a line that is no mail header, headers with no blank line after them,
    // and a first line that starts with a blank as only a continued header does.
    std::string bytes;
    // The expected verdict of LooksLikeMimeSource, which also decides the expected preview. Where
    // it is false, body is null and isn't used.
    bool mime;
    const wchar_t* body;  // what the preview shows
  } cases[] = {
      {"html preferred", alternative, true, L"the figures & more\n"},
      {"plain, base64", plainOnly, true, L"\u0422\u0435\u043a\u0441\u0442"},
      {"plain text file", "Hello John,\r\nthe figures are attached.\r\n", false, nullptr},
      {"text with a colon", "Note: call Ann\r\n\r\nlater\r\n", false, nullptr},
      {"no blank line", "From: a@b\r\nSubject: x\r\n", false, nullptr},
      {"continuation first", " folded: x\r\n\r\nbody", false, nullptr},
  };
  std::wstring folder = pipeline_test::MakeScratch(L"preview-mime");
  // All cases reuse one file name. CREATE_ALWAYS empties the file each time, so a short case isn't
  // followed by the tail of a longer one.
  for (const Case& c : cases) {
    EXPECT_EQ(LooksLikeMimeSource(c.bytes), c.mime) << c.name;
    std::wstring path = folder + L"Mime.822";
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD done = 0;
    WriteFile(file, c.bytes.data(), static_cast<DWORD>(c.bytes.size()), &done, nullptr);
    CloseHandle(file);
    std::string rtf = PreviewRtf(path, L"item text");
    if (c.mime) {
      EXPECT_EQ(rtf, TextToRtf(c.body)) << c.name;
    } else {
      // A file that isn't a mail source is shown as it stands, read as UTF-8. The item's own text
      // is not used here, because the body file exists and has text.
      EXPECT_EQ(rtf, TextToRtf(pipeline::FromUtf8(c.bytes))) << c.name;
    }
  }
  // A message with no text body at all falls back to the item's own text.
  std::wstring path = folder + L"attachment-only.eml";
  // The headers pass as a mail source, but the only part is a binary attachment, so the parser
  // finds no body to show.
  const std::string onlyAttachment =
      "From: a@example.test\r\nMIME-Version: 1.0\r\nContent-Type: application/octet-stream\r\n"
      "Content-Disposition: attachment; filename=\"x.bin\"\r\nContent-Transfer-Encoding: base64\r\n\r\nAAEC\r\n";
  HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  DWORD done = 0;
  WriteFile(file, onlyAttachment.data(), static_cast<DWORD>(onlyAttachment.size()), &done, nullptr);
  CloseHandle(file);
  EXPECT_EQ(PreviewRtf(path, L"item text"), TextToRtf(L"item text"));
}

TEST(DateFilter, PeriodOrRangeAsTheSaveRequestCarriesThem) {
  struct Case {
    // The index of the chosen entry in the period list. -1 is what a combo box reports when
    // nothing is chosen, and it is treated like entry 0.
    int period;
    const wchar_t *from, *to;
    const wchar_t* message;
    // The filter mode the request must carry: 0 filters by the period, 1 by the date ranges and 2
    // not at all. In the rows with mode 1 the period is sent as 0, even where entry 4 was chosen.
    int mode, periodSent;
    const wchar_t* range;
  } cases[] = {
      {0, L"", L"", L"", 2, 0, nullptr},                                   // "All time": no filter
      {4, L"", L"", L"", 0, 4, nullptr},                                   // "Latest 1 month items"
      {10, L"", L"", L"", 0, 10, nullptr},                                 // the last of the list
      {-1, L"", L"", L"", 2, 0, nullptr},                                  // nothing chosen
      {4, L"3/1/2009", L"12/31/2009", L"", 1, 0, L"03/01/2009$12/31/2009"},  // typed dates win
      {0, L"5/17/2010", L"5/17/2010", L"", 1, 0, L"05/17/2010$05/17/2010"},  // one day
      {0, L"1/2/2010", L"12/31/2009", L"End date cannot be greater than start date.", 2, 0, nullptr},
      {0, L"12/31/2009", L"1/1/2010", L"", 1, 0, L"12/31/2009$01/01/2010"},  // across a year end
      {0, L"1/2/2010", L"", L"Please enter the dates as mm/dd/yyyy", 2, 0, nullptr},
  };
  // Dates have to be compared as dates. As text "12/31/2009" sorts after "01/01/2010", though that
  // range is valid, and "1/2/2010" sorts before "12/31/2009", though that one must be refused. A
  // range of a single day is allowed, because only an end before the start is an error.
  for (const Case& c : cases) {
    pipeline::CFilterSettings filter;
    // The filter starts with an old range in it. The rows that expect no range show that
    // FillDateFilter clears the list itself, also when it refuses the input.
    filter.dateRanges = {L"left over"};
    EXPECT_EQ(FillDateFilter(c.period, c.from, c.to, filter), c.message) << c.period << " " << c.from;
    EXPECT_EQ(filter.dateFilterMode, c.mode) << c.from;
    EXPECT_EQ(filter.period, c.periodSent) << c.from;
    // A null range in the table stands for an empty list, any other for a list with this one
    // entry.
    EXPECT_EQ(filter.dateRanges, c.range ? std::vector<std::wstring>{c.range} : std::vector<std::wstring>{}) << c.from;
  }
  // The request carries the position in this list, so the order of the names is part of the
  // contract: a name put in between would shift the meaning of the periods after it.
  EXPECT_STREQ(kPeriodNames[0], L"All time");
  EXPECT_STREQ(kPeriodNames[8], L"Latest 1 year items");
}

// Copies the ranges into a vector that can be compared. The leading :: picks the dialogs' own
// settings class, as pipeline has a class of the same name. GetNext returns the current entry and
// moves the position on, and a null position ends the list.
std::vector<std::wstring> Ranges(const ::CFilterSettings& s) {
  std::vector<std::wstring> ranges;
  for (POSITION at = s.m_pDateRanges->GetHeadPosition(); at;) ranges.emplace_back(s.m_pDateRanges->GetNext(at)->GetString());
  return ranges;
}

// A fresh object takes every item of every type; a copy shares nothing with its source.
TEST(FilterSettings, FreshTakesEverythingAndACopyIsIndependent) {
  ::CFilterSettings fresh;
  EXPECT_TRUE(fresh.m_bMail && fresh.m_bCalendar && fresh.m_bContacts && fresh.m_bTasks);
  // By period with entry 0 is the "All time" choice, so fresh settings hold nothing back by date.
  EXPECT_EQ(fresh.m_nDateFilter, ::CFilterSettings::FILTER_BY_PERIOD);
  EXPECT_EQ(fresh.m_nPeriod, 0);
  EXPECT_TRUE(fresh.m_pDateRanges->IsEmpty());
  EXPECT_EQ(fresh.GetDestination(), L"");

  ::CFilterSettings copy;
  // The target starts with five ranges and later receives three. CopyFrom must therefore empty its
  // list first: appending would give eight, and overwriting in place would leave two old ones
  // behind.
  for (int i = 1; i <= 5; ++i) copy.AddDateRange(L"01/0" + std::to_wstring(i) + L"/2001$01/0" + std::to_wstring(i) + L"/2001");
  {
    ::CFilterSettings source;
    // The values set here differ from the ones a fresh object has, so a field that CopyFrom
    // forgets keeps its default and is caught after the block.
    source.m_bMail = 0;
    source.m_bContacts = 0;
    source.m_nDateFilter = ::CFilterSettings::FILTER_BY_RANGES;
    source.m_nPeriod = 7;
    for (const wchar_t* r : {L"03/01/2009$12/31/2009", L"05/17/2010$05/17/2010", L"01/01/2000$01/31/2000"})
      source.AddDateRange(r);
    source.SetDestination(L"Z:\\out");
    copy.CopyFrom(source);
    EXPECT_EQ(Ranges(copy), Ranges(source));
    // Clearing the source and then letting it go out of scope would empty or destroy the copy's
    // ranges if the two objects shared one list or its strings.
    source.ClearDateRanges();
    EXPECT_TRUE(source.m_pDateRanges->IsEmpty());
    EXPECT_EQ(Ranges(copy).size(), 3u);  // the copy's ranges are its own
  }
  // The source no longer exists at this point, so reading all three ranges back shows that the
  // copy holds strings of its own.
  EXPECT_EQ(Ranges(copy), (std::vector<std::wstring>{L"03/01/2009$12/31/2009", L"05/17/2010$05/17/2010",
                                                     L"01/01/2000$01/31/2000"}));
  EXPECT_FALSE(copy.m_bMail || copy.m_bContacts);
  EXPECT_TRUE(copy.m_bCalendar && copy.m_bTasks);
  EXPECT_EQ(copy.m_nDateFilter, ::CFilterSettings::FILTER_BY_RANGES);
  EXPECT_EQ(copy.m_nPeriod, 7);
  EXPECT_EQ(copy.GetDestination(), L"Z:\\out");
}

// The save request takes the item types by meaning: contacts and tasks trade places there.
TEST(FilterSettings, SaveRequestTakesTheTypesByMeaningAndTheRangesInOrder) {
  // The rows set contacts and tasks differently, for example {0, 0, 0, 1}, since a swap of the two
  // could not be seen if they were equal. The last row, with everything on, checks only that
  // nothing is dropped.
  struct Case {
    BYTE mail, calendar, contacts, tasks;
  } cases[] = {{1, 0, 1, 0}, {0, 1, 0, 1}, {0, 0, 0, 1}, {1, 1, 1, 1}};
  for (const Case& c : cases) {
    ::CFilterSettings s;
    s.m_bMail = c.mail;
    s.m_bCalendar = c.calendar;
    s.m_bContacts = c.contacts;
    s.m_bTasks = c.tasks;
    s.m_nDateFilter = ::CFilterSettings::FILTER_BY_RANGES;
    s.m_nPeriod = 3;
    // The later month is added first. The request must keep the order of entry, and a sorted list
    // would fail the comparison below.
    s.AddDateRange(L"02/01/2009$02/28/2009");
    s.AddDateRange(L"01/01/2009$01/31/2009");
    const pipeline::CFilterSettings request = s.ToSaveRequestFilter();
    EXPECT_EQ(request.mail, c.mail != 0);
    EXPECT_EQ(request.calendar, c.calendar != 0);
    EXPECT_EQ(request.contacts, c.contacts != 0);
    EXPECT_EQ(request.tasks, c.tasks != 0);
    EXPECT_EQ(request.dateFilterMode, 1);
    // The period travels along even though mode 1 selects the ranges. Mode alone tells the
    // receiver which of the two counts.
    EXPECT_EQ(request.period, 3);
    EXPECT_EQ(request.dateRanges, Ranges(s));
  }
}

// The settings' registry under a key of this test's own (and this process's: copies of the
// program running at the same time share HKEY_CURRENT_USER).
class SettingsRegistry : public ::testing::Test {
 protected:
  static const std::wstring& Company() {
    static const std::wstring company = uitest::ProcessKey(L"GwmboxLogicTests");
    return company;
  }
  // One application object serves all tests of the fixture. It is made at the first call, and its
  // registry key is set there before anyone can read or write a setting, so the profile calls stay
  // under the key that SetUp and TearDown delete.
  static CWinApp& App() {
    static CWinApp* app = [] {
      static CWinApp instance(L"gwmbox");
      instance.SetRegistryKey(Company().c_str());
      return &instance;
    }();
    return *app;
  }
  // The key is deleted before a test as well as after it. A run that was stopped in the middle
  // never reached TearDown, and its values would pass for stored settings here.
  void SetUp() override { RegDeleteTreeW(HKEY_CURRENT_USER, (L"Software\\" + Company()).c_str()); }
  void TearDown() override { RegDeleteTreeW(HKEY_CURRENT_USER, (L"Software\\" + Company()).c_str()); }
  // The three members are the description, the GroupWise folder and the mailbox folder, in that
  // order. The number goes into each of them, so a pair that is read back from mixed rows doesn't
  // compare equal.
  static CFolderNamePair Pair(int n) {
    return {L"Desc " + std::to_wstring(n), L"GW " + std::to_wstring(n), L"Box " + std::to_wstring(n)};
  }
};

TEST_F(SettingsRegistry, FreshProfileAndOneDefaultForRenaming) {
  CConverterSettings settings;
  // Load runs on a registry key that doesn't exist yet, so each value checked here is a built-in
  // default.
  settings.Load(App());
  EXPECT_TRUE(settings.options.renameFolders);  // the same default the dialog shows
  EXPECT_FALSE(settings.options.retryLogin);
  EXPECT_EQ(settings.groupWiseNames[2], L"Work In Progress");
  EXPECT_EQ(settings.mboxNames[1], L"Deleted Items");
  EXPECT_TRUE(ReadExtraPairs(App()).empty());
  // Into the pipeline's order: Trash, Mailbox, Work In Progress, Checklist.
  pipeline::CFolderMappingOptions mapping;
  CFolderMapList extra;
  // The list takes the entry over and deletes it when the list itself goes, so there is no delete
  // here.
  extra.AddTail(new CFolderMapEntry(L"Projects", L"Projects", L"Projekte"));
  settings.ApplyTo(extra, mapping);
  EXPECT_TRUE(mapping.applyFolderRename);
  // The stored names begin with Mailbox and then Trash, while the pipeline wants Trash first.
  // ApplyTo has to cross the first two: "Inbox", the target for Mailbox, moves from index 0 to
  // fixedTo[1]. Copying straight across would send the inbox to Deleted Items.
  EXPECT_EQ(mapping.fixedFrom[0], L"Trash");
  EXPECT_EQ(mapping.fixedTo[1], L"Inbox");
  // Only the component that matches a name is replaced. The user's name before it and the
  // subfolder after it stay, as does the closing backslash.
  EXPECT_EQ(pipeline::MapFolderPath(L"Anna\\Mailbox\\Work\\", mapping), L"Anna\\Inbox\\Work\\");
  ASSERT_EQ(mapping.renameList.size(), 1u);
  EXPECT_EQ(pipeline::MapFolderPath(L"Anna\\Projects\\", mapping), L"Anna\\Projekte\\");
}

// The stored "Export into existing folders" option reaches the folder loop: with it the address
// books go into Contacts\ directly and first-level folders are left out.
TEST_F(SettingsRegistry, TheStoredDropRootOptionReachesTheMapping) {
  for (int stored : {0, 1}) {
    // The option is written straight into the registry under the names that Load reads, so the
    // test covers the whole way from the stored value to the folder path. The second pass
    // overwrites the value of the first.
    App().WriteProfileInt(L"CDlgAdvancesETTINGS1", L"Check", stored);
    CConverterSettings settings;
    settings.Load(App());
    pipeline::CFolderMappingOptions mapping;
    CFolderMapList none;
    settings.ApplyTo(none, mapping);
    EXPECT_EQ(mapping.dropRootFolder, stored != 0);
    // With 0 the address book's root stays as a level of its own below Contacts, with 1 that level
    // is left out. The book's name comes out in upper case both times.
    EXPECT_EQ(pipeline::MapFolderPath(L"All AddressBook Contacts\\Friends\\", mapping),
              stored ? L"Contacts\\FRIENDS\\" : L"Contacts\\All AddressBook Contacts\\FRIENDS\\");
  }
}

// The frame's extra pairs: the list owns its entries and deletes each one that leaves it,
// through the entry's own destructor.
TEST(FolderMapList, OwnsItsEntriesAndDeletesEachThatLeaves) {
  // A member of a local class can't use an ordinary local variable of the function around it, so
  // the counter is static. It keeps its value when the test is repeated in one process, which is
  // why it is set to 0 again below.
  static int deleted = 0;
  struct CCountedEntry : CFolderMapEntry {
    explicit CCountedEntry(int n) : CFolderMapEntry(L"D" + std::to_wstring(n), L"G" + std::to_wstring(n), L"M") {}
    // The list holds pointers to the base class. This destructor is reached only because the
    // base's is virtual, and the count shows that the deletion goes through it.
    ~CCountedEntry() override { ++deleted; }
  };
  deleted = 0;
  {
    CFolderMapList list;
    for (int n = 1; n <= 4; ++n) list.AddTail(new CCountedEntry(n));
    // Index 1 is the second entry. It is deleted at once and the later ones move up, so G3 is then
    // found at index 1.
    list.RemoveAt(1);
    EXPECT_EQ(deleted, 1);
    ASSERT_EQ(list.GetCount(), 3u);
    EXPECT_EQ(list.GetAt(1)->GetGroupWiseFolder(), L"G3");
    list.GetAt(0)->SetMboxFolder(L"Inbox 2");
    EXPECT_EQ(list.GetAt(0)->GetMboxFolder(), L"Inbox 2");
    // One entry is already gone, so deleting the other three brings the count to four.
    list.RemoveAll();
    EXPECT_EQ(deleted, 4);
    EXPECT_EQ(list.GetCount(), 0u);
    // One entry is left in the list on purpose: its deletion can then only come from the list's
    // own destructor at the end of the block.
    list.AddTail(new CCountedEntry(5));
  }
  EXPECT_EQ(deleted, 5);  // the last one went with the list
}

TEST_F(SettingsRegistry, OptionsWrittenBoundedAndReadBack) {
  CAdvanceOptions options;
  options.renameFolders = false;
  options.sentItems = true;
  options.retryLogin = true;
  // Both numbers are above their limits: 25 tries become 10 and 61 seconds become 60. The bound is
  // applied when writing, as the registry checks below show.
  options.retryCount = 25;
  options.retrySeconds = 61;
  WriteAdvanceOptions(App(), options);
  // The default of 7 is a value that is never stored here, so a result of 0 or 1 proves that the
  // value was written and not just missing.
  EXPECT_EQ(App().GetProfileInt(L"CDlgAdvancesETTINGS123", L"Check3", 7), 0u);
  EXPECT_EQ(App().GetProfileInt(L"CDlgAdvancesETTINGS12345", L"Check5", 7), 1u);
  EXPECT_EQ(App().GetProfileInt(L"CDlgAdvancesETTINGSGWLogin", L"CheckGWLoginRetryTimes", 7), 10u);
  EXPECT_EQ(App().GetProfileInt(L"CDlgAdvancesETTINGSGWLogin", L"CheckGWLoginElapsedTime", 7), 60u);
  CAdvanceOptions back = ReadAdvanceOptions(App());
  EXPECT_FALSE(back.renameFolders);
  EXPECT_TRUE(back.sentItems && back.retryLogin);
  EXPECT_EQ(back.retryCount, 10);
  // Text without a leading number counts as 0. The row with twenty nines has a value far beyond an
  // int: it must give the limit and not wrap round to a small or negative number.
  struct Count {
    const wchar_t* text;
    int limit, value;
  } counts[] = {{L"", 10, 0}, {L"0", 10, 0}, {L"7", 10, 7}, {L"25", 10, 10},
                {L"99999999999999999999", 60, 60}, {L"x1", 10, 0}, {L"60", 60, 60}};
  for (const Count& c : counts) EXPECT_EQ(BoundedCount(c.text, c.limit), c.value) << c.text;
}

TEST_F(SettingsRegistry, ExtraPairsReplacedWholeAndIncompleteOnesSkipped) {
  // The four fixed folders have row numbers 0 to 3, so the extra pairs are stored from row 4 on.
  // Pair(4) to Pair(7) are named after the rows they get in the first write.
  std::wstring gw[4] = {L"Mailbox", L"Trash", L"Work In Progress", L"Checklist"};
  std::wstring box[4] = {L"Posteingang", L"Deleted Items", L"Drafts", L"Tasks"};
  WriteFolderPairs(App(), gw, box, {Pair(4), Pair(5), Pair(6), Pair(7)});
  // The stored count covers the extra pairs alone, without the four fixed rows.
  EXPECT_EQ(App().GetProfileInt(L"GWFoldersOutl", L"No", 0), 4u);
  EXPECT_EQ(std::wstring(App().GetProfileString(L"SactionOutl", L"GroupwiswFolder7", L"").GetString()), L"GW 7");
  // Three pairs after removing one: row 7 is gone.
  WriteFolderPairs(App(), gw, box, {Pair(4), Pair(6), Pair(7)});
  // With Pair(5) left out, the remaining three are stored closed up in rows 4, 5 and 6. Row 7 from
  // the first write must be deleted, or an old pair would lie behind the new ones.
  EXPECT_EQ(App().GetProfileInt(L"GWFoldersOutl", L"No", 0), 3u);
  EXPECT_EQ(std::wstring(App().GetProfileString(L"Saction1Outl", L"OutlookFolder7", L"NULL").GetString()), L"NULL");
  CConverterSettings settings;
  settings.Load(App());
  EXPECT_EQ(ReadExtraPairs(App()), (CFolderNamePairs{Pair(4), Pair(6), Pair(7)}));
  EXPECT_EQ(settings.mboxNames[0], L"Posteingang");
  // A value "NULL" or a missing one makes an entry incomplete: it is skipped, and reading ends.
  App().WriteProfileString(L"SactionOutl", L"GroupwiswFolder5", L"NULL");
  // Passing null as the value deletes the entry. Row 5 now has the text "NULL" and row 6 has no
  // description, so of the three rows counted only row 4 is complete.
  App().WriteProfileString(L"Saction0Outl", L"FolderDescription6", nullptr);
  App().WriteProfileInt(L"GWFoldersOutl", L"No", 3);
  EXPECT_EQ(ReadExtraPairs(App()), (CFolderNamePairs{Pair(4)}));
  // Removing the whole "Saction" section brings back the default GroupWise names.
  App().WriteProfileString(L"Saction", nullptr, nullptr);
  // A null entry name deleted the section with the GroupWise names, so this second Load into the
  // same object must put the default back over the value it read before.
  settings.Load(App());
  EXPECT_EQ(settings.groupWiseNames[0], L"Mailbox");
}

TEST(FolderMapGridRows, ChecksOfAddRemoveEditAndApply) {
  CFolderMapTable table;
  // The defaults are the four fixed folders in rows 0 to 3. The checks below treat them
  // differently from the rows added later.
  table.SetDefaults();
  ASSERT_EQ(table.m_rows.size(), 4u);
  // The empty fields are reported in the order description, GroupWise folder, Outlook folder.
  // Duplicates are found without regard to case, and each name is compared only within its own
  // column: "Bin" may be used on either side. CheckNewPair only judges a pair, and adding it is up
  // to the caller.
  struct Add {
    CFolderNamePair pair;
    const wchar_t* message;
  } adds[] = {
      {{L"", L"Projects", L"Projekte"}, L"Please provide the description."},
      {{L"p", L"", L"Projekte"}, L"Please provide the Groupwise folder."},
      {{L"p", L"Projects", L""}, L"Please provide the Outlook folder."},
      {{L"p", L"trash", L"Bin"}, L"Provided Groupwise folder name exist, please provide different folder name."},
      {{L"p", L"Bin", L"inbox"}, L"Provided Outlook folder name exist, please provide different folder name."},
      // Only an edit in the grid is held to the cell's length; Add Folder takes the name whole.
      {{L"p", std::wstring(130, L'x'), L"Bin"}, L""},
      {{L"p", L"Projects", L"Projekte"}, L""},
  };
  for (const Add& a : adds) EXPECT_EQ(table.CheckNewPair(a.pair), a.message) << a.pair.groupWiseFolder.size();
  // The longest text a cell accepts is 129 characters. 130 is the first that is refused.
  EXPECT_EQ(CFolderMapTable::CheckCellText(std::wstring(129, L'x')), L"");
  EXPECT_EQ(CFolderMapTable::CheckCellText(std::wstring(130, L'x')), L"Folder name exceeds the maximum limit");
  // Two extra pairs make six rows, 0 to 5, so in the cases below row 5 is the last one and row 6
  // lies just behind the end.
  table.m_rows.push_back({L"p", L"Projects", L"Projekte"});
  table.m_rows.push_back({L"q", L"Old", L"Alt"});
  struct Remove {
    int row;
    const wchar_t* message;
  } removes[] = {{-1, L"Select a row."}, {2, L"Cannot delete the selected row."}, {5, L""}, {6, L"Select a row."}};
  // Row 2 is one of the fixed folders and can't be removed. Both -1, which stands for no
  // selection, and an index past the end are answered with "Select a row." before any row is
  // touched.
  for (const Remove& r : removes) EXPECT_EQ(table.CheckRemove(r.row), r.message) << r.row;

  // Each case puts one text into one cell. The repetition messages name the folder in upper case,
  // as the comparison ignores case. A blank is refused in a fixed row (1) just as in an added one
  // (5).
  struct Apply {
    int row, column;
    const wchar_t* text;
    const wchar_t* message;
  } applies[] = {
      {5, 2, L"inbox", L"Check the repetition of Outlook folder INBOX."},
      {5, 1, L"projects", L"Check the repetition of Groupwise folder PROJECTS."},
      {5, 2, L"", L"Provided folder name cannot be blank, please provide proper folder name"},
      {1, 1, L"", L"Provided folder name cannot be blank, please provide proper folder name"},
      {5, 2, L"Alt", L""},
  };
  for (const Apply& a : applies) {
    // The edit is made on a copy, so that a bad text from one case doesn't remain in the table for
    // the next.
    CFolderMapTable edited = table;
    CFolderNamePair& entry = edited.m_rows[static_cast<size_t>(a.row)];
    (a.column == 1 ? entry.groupWiseFolder : entry.mboxFolder) = a.text;
    std::wstring gw[4], box[4];
    CFolderNamePairs extra;
    EXPECT_EQ(edited.CheckApply(gw, box, extra), a.message) << a.row << " " << a.column;
    // The outputs are looked at only when the table was accepted. A refusal makes no promise about
    // what gw, box and extra hold.
    if (*a.message) continue;
    // An accepted table is split by row: rows 0 to 3 fill the two fixed arrays in their order, and
    // the two rows after them go into extra.
    EXPECT_EQ(gw[3], L"Checklist");
    EXPECT_EQ(box[0], L"Inbox");
    EXPECT_EQ(extra.size(), 2u);
  }
}

// Records message boxes and answers OK (or the given answer to a question).
struct CBoxes : GwMessageBoxSeam {
  std::vector<std::wstring> texts;
  // The answer to the next yes-or-no question. A test sets it before the click that asks.
  int yesNo = IDYES;
  // From construction to destruction this object stands in for the message box, so no real box can
  // block a test. The former seam is put back at the end, which means that nested objects have to
  // be destroyed in reverse order, as local variables are.
  CBoxes() { m_previous = GwSetMessageBoxSeam(this); }
  ~CBoxes() { GwSetMessageBoxSeam(m_previous); }
  int Show(HWND, LPCWSTR text, LPCWSTR, UINT type) override {
    texts.push_back(text ? text : L"");
    // The mask leaves only the button set. Without it a question with an icon would not equal
    // MB_YESNO and would be answered with OK.
    return (type & MB_TYPEMASK) == MB_YESNO ? yesNo : IDOK;
  }
  GwMessageBoxSeam* m_previous = nullptr;
};

// The run's refusals reach the operator in a box with exactly the text the pipeline gives.
TEST(MainFrameBoxes, ARefusalShowsTheTextItIsGiven) {
  CBoxes boxes;
  CMainFrame frame;
  frame.ShowError(L"Saving Directory Does not exist ");
  EXPECT_EQ(boxes.texts, std::vector<std::wstring>{L"Saving Directory Does not exist "});
}

// BM_CLICK is sent and not posted, so the dialog has handled the click when this returns. If the
// click opens a modal dialog, the call returns only after that one has closed.
void ClickButton(CWnd& dialog, int id) { ::SendMessageW(::GetDlgItem(dialog.GetSafeHwnd(), id), BM_CLICK, 0, 0); }

// Returns the first column from top to bottom. The check states are appended to ticks, so the
// caller has to pass an empty vector.
std::vector<std::wstring> Rows(const CListCtrl& list, std::vector<bool>* ticks = nullptr) {
  std::vector<std::wstring> rows;
  for (int row = 0; row < list.GetItemCount(); ++row) {
    rows.push_back(list.GetItemText(row, 0).GetString());
    if (ticks) ticks->push_back(list.GetCheck(row) != FALSE);
  }
  return rows;
}

// The list shows the folders in the reverse of the order they are given in: A, B, C appear as C,
// B, A. The numbers in untick are rows of the list, so unticking row 1 removes B, and the result
// keeps the order of the list.
TEST(BatchFolderDialogs, SelectionListsTheMailboxsFoldersTickedAndReturnsTheTicked) {
  const std::vector<std::wstring> paths{L"A\\", L"B\\", L"C\\"};
  struct Case {
    std::vector<int> untick;
    bool neverAgain;
    std::vector<std::wstring> selected;
  } cases[] = {
      {{}, false, {L"C\\", L"B\\", L"A\\"}},
      {{1}, true, {L"C\\", L"A\\"}},
      {{0, 1, 2}, false, {}},
  };
  for (const Case& c : cases) {
    CFolderSelectionDlg dialog(nullptr);
    // The dialog is given a pointer and no copy, so paths has to outlive it. It is set before the
    // window is created, as the rows are expected right after that.
    dialog.m_pFolders = &paths;
    // Without a modal loop the test can go on after the dialog opens. m_nModalResult then shows
    // how a modal call would have ended, with 0 for a dialog that is still open.
    ASSERT_TRUE(dialog.CreateModeless(nullptr));
    std::vector<bool> ticks;
    EXPECT_EQ(Rows(dialog.m_list, &ticks), (std::vector<std::wstring>{L"C\\", L"B\\", L"A\\"}));
    EXPECT_EQ(ticks, std::vector<bool>(3, true));
    for (int row : c.untick) dialog.m_list.SetCheck(row, FALSE);
    if (c.neverAgain) ClickButton(dialog, IDC_SELECTION_NEVER_AGAIN);
    ClickButton(dialog, IDOK);
    EXPECT_EQ(dialog.m_nModalResult, IDOK);
    EXPECT_EQ(dialog.m_arrSelected, c.selected);
    // The box says never again, the member says show again, so the tick arrives inverted.
    EXPECT_EQ(dialog.m_bShowAgain, c.neverAgain ? FALSE : TRUE);
    dialog.DestroyWindow();
  }
}

TEST(BatchFolderDialogs, FolderFilterTakesNewNamesAndShowsItsChoiceFirst) {
  CBoxes boxes;
  CFolderFilterDlg books(nullptr);
  // The flag chooses which names the dialog offers and has to be set before the window is created:
  // four address books here, twelve folders in the dialog below.
  books.m_bAddressBooks = TRUE;
  ASSERT_TRUE(books.CreateModeless(nullptr));
  EXPECT_EQ(Rows(books.m_list), (std::vector<std::wstring>{L"Address Book", L"Frequent Contacts",
                                                             L"Novell GroupWise Address Book",
                                                             L"Novell LDAP Address Book"}));
  books.DestroyWindow();

  CFolderFilterDlg dialog(nullptr);
  ASSERT_TRUE(dialog.CreateModeless(nullptr));
  std::vector<bool> ticks;
  ASSERT_EQ(Rows(dialog.m_list, &ticks).size(), 12u);
  EXPECT_EQ(ticks, std::vector<bool>(12, false));
  // The expected row count grows only with the rows that have no message. The cases build on each
  // other: the last is refused only because the one before it added the same name in other
  // letters.
  struct Insert {
    const wchar_t* name;
    const wchar_t* message;
    int rows;
  } inserts[] = {{L"", L"Enter the folder name.", 12},
                 {L"trash", L"Folder exists.", 12},
                 {L"Projekte", nullptr, 13},
                 {L"\u00DCbersicht", nullptr, 14},
                 // Upper case beyond ASCII too: the name just added.
                 {L"\u00FCBERSICHT", L"Folder exists.", 14}};
  // The edit is emptied after a refusal as well as after a success, so a refused name has to be
  // typed again.
  for (const Insert& i : inserts) {
    boxes.texts.clear();
    dialog.SetDlgItemText(IDC_FILTER_NEW_NAME, i.name);
    ClickButton(dialog, IDC_FILTER_INSERT);
    EXPECT_EQ(boxes.texts, i.message ? std::vector<std::wstring>{i.message} : std::vector<std::wstring>{});
    EXPECT_EQ(dialog.m_list.GetItemCount(), i.rows);
    CString left;
    dialog.GetDlgItemText(IDC_FILTER_NEW_NAME, left);
    EXPECT_EQ(left.GetLength(), 0) << "the edit is cleared";
  }
  // A new name goes to the end, so the first one is at row 12, behind the twelve built-in ones. It
  // starts without a tick and has to be chosen like the others.
  EXPECT_EQ(std::wstring(dialog.m_list.GetItemText(12, 0).GetString()), L"Projekte");
  EXPECT_FALSE(dialog.m_list.GetCheck(12));
  boxes.texts.clear();
  // Confirming with nothing ticked is refused. The result stays 0, so the dialog is still open for
  // the next steps.
  ClickButton(dialog, IDOK);
  EXPECT_EQ(boxes.texts, std::vector<std::wstring>{L"No folders have been selected."});
  EXPECT_EQ(dialog.m_nModalResult, 0);

  // Trash and Cabinet excluded: the summary says so; Cancel there goes back to the list.
  dialog.m_list.SetCheck(7, TRUE);
  dialog.m_list.SetCheck(6, TRUE);
  ClickButton(dialog, IDC_FILTER_EXCLUDE);
  std::wstring shown;
  for (int answer : {IDCANCEL, IDOK}) {
    // The helper has to exist before OK is clicked, because that click opens the summary and
    // doesn't return until it has closed. The callback reads the text and posts its answer, so the
    // summary ends after the callback has returned.
    CWhenDialogShows summary(L"Batch File Migration Summary", [&](HWND window) {
      wchar_t text[512] = {};
      GetDlgItemTextW(window, IDC_SUMMARY_TEXT, text, 512);
      shown = text;
      PostMessageW(window, WM_COMMAND, answer, 0);
    });
    ClickButton(dialog, IDOK);
    EXPECT_TRUE(summary.Ran());
    EXPECT_EQ(dialog.m_nModalResult, answer == IDOK ? IDOK : 0);
  }
  EXPECT_EQ(shown, L"This folder selection will be applied to all Mailboxes.\r\n\r\nFollowing Folder(s) have been "
                   L"excluded:\r\nCabinet\r\nTrash");
  EXPECT_EQ(dialog.m_bInclude, FALSE);
  // Row 7 was ticked before row 6, yet Cabinet comes first: the names are taken in list order and
  // not in the order of ticking.
  EXPECT_EQ(dialog.m_arrSelected, (std::vector<std::wstring>{L"Cabinet", L"Trash"}));
  EXPECT_EQ(CBatchSummaryDlg::SummaryText(nullptr, TRUE), L"");
  dialog.DestroyWindow();
}

TEST(BatchFolderDialogs, SummaryClosesByOkOrItsCancelButtonOnly) {
  const std::vector<std::wstring> names{L"Cabinet", L"Trash"};
  struct Case {
    int id;
    int result;
  } cases[] = {{IDOK, IDOK}, {IDCANCEL, IDCANCEL}};
  for (const Case& c : cases) {
    CBatchSummaryDlg summary(nullptr);
    summary.m_pNames = &names;
    summary.m_bInclude = TRUE;
    ASSERT_TRUE(summary.CreateModeless(nullptr));
    CString text;
    summary.GetDlgItemText(IDC_SUMMARY_TEXT, text);
    EXPECT_EQ(std::wstring(text.GetString()), L"This folder selection will be applied to all Mailboxes.\r\n\r\nFollowing Folder(s) "
                                  L"have been included:\r\nCabinet\r\nTrash");
    // A read-only text with both scroll bars (the edit draws its border itself), nothing more.
    const LONG style = ::GetWindowLongW(::GetDlgItem(summary.GetSafeHwnd(), IDC_SUMMARY_TEXT), GWL_STYLE);
    // Six style bits are masked and four are expected, so the comparison also demands that both
    // automatic scroll styles are off.
    EXPECT_EQ(style & (WS_VSCROLL | WS_HSCROLL | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL | ES_AUTOHSCROLL),
              LONG(WS_VSCROLL | WS_HSCROLL | ES_MULTILINE | ES_READONLY));
    // Escape and the close box leave it open.
    MSG escape{::GetDlgItem(summary.GetSafeHwnd(), IDOK), WM_KEYDOWN, VK_ESCAPE, 0, 0, {}};
    // The call goes through the base class, where the function can be reached, and being virtual
    // it still runs the dialog's own version. It is called directly because no message loop runs
    // here to do it.
    static_cast<CDialog&>(summary).PreTranslateMessage(&escape);
    summary.SendMessage(WM_CLOSE);
    // Both checks are needed: the result shows that nothing ended the dialog, the window that it
    // wasn't destroyed without a result.
    EXPECT_EQ(summary.m_nModalResult, 0);
    EXPECT_TRUE(::IsWindow(summary.GetSafeHwnd()));
    ClickButton(summary, c.id);
    EXPECT_EQ(summary.m_nModalResult, c.result);
    summary.DestroyWindow();
  }
}

// Sets a date picker as if the user had chosen the day. The time fields stay 0, and GDT_VALID
// marks the structure as holding a date.
void SetPicker(HWND dialog, int id, WORD year, WORD month, WORD day) {
  SYSTEMTIME t{};
  t.wYear = year;
  t.wMonth = month;
  t.wDay = day;
  SendDlgItemMessageW(dialog, id, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&t));
}

TEST(FilterDialogs, DateRangeChecksOrderAndDuplicates) {
  CBoxes boxes;
  // The dialog whose list already holds 1 March to 31 December 2009.
  CBatchFileOptionsDlg owner(nullptr);
  ASSERT_TRUE(owner.CreateModeless(nullptr));
  ASSERT_TRUE(owner.AddRange(L"03/01/2009", L"12/31/2009"));
  struct Case {
    // Year, month, day. The last row begins on the very day the listed range ends and is still
    // accepted: only a range with the same two dates counts as a duplicate, an overlap doesn't.
    WORD start[3], end[3];
    const wchar_t* message;
    const wchar_t *startText, *endText;
  } cases[] = {
      {{2010, 5, 18}, {2010, 5, 17}, L"End date cannot be greater than start date.", nullptr, nullptr},
      {{2009, 3, 1}, {2009, 12, 31}, L"Please select different date range.", nullptr, nullptr},
      {{2010, 5, 17}, {2010, 5, 17}, nullptr, L"05/17/2010", L"05/17/2010"},
      {{2009, 12, 31}, {2010, 1, 1}, nullptr, L"12/31/2009", L"01/01/2010"},
  };
  for (const Case& c : cases) {
    boxes.texts.clear();
    CDateRangeDlg dialog(nullptr);
    dialog.m_pBatchOwner = &owner;
    ASSERT_TRUE(dialog.CreateModeless(nullptr));
    SetPicker(dialog.GetSafeHwnd(), IDC_RANGE_START, c.start[0], c.start[1], c.start[2]);
    SetPicker(dialog.GetSafeHwnd(), IDC_RANGE_END, c.end[0], c.end[1], c.end[2]);
    ClickButton(dialog, IDOK);
    EXPECT_EQ(boxes.texts, c.message ? std::vector<std::wstring>{c.message} : std::vector<std::wstring>{});
    // After a refusal the dialog stays open, with a result of 0, so the user can correct the
    // dates.
    EXPECT_EQ(dialog.m_nModalResult, c.message ? 0 : IDOK);
    if (c.startText) {
      EXPECT_EQ(dialog.m_strStart, c.startText);
      EXPECT_EQ(dialog.m_strEnd, c.endText);
    }
    dialog.DestroyWindow();
  }
  owner.DestroyWindow();
}

TEST(FilterDialogs, BatchFileOptionsFillTheFilterAndTheFolderChoice) {
  CBoxes boxes;
  ::CFilterSettings settings;
  CBatchFileOptionsDlg dialog(nullptr);
  dialog.m_pSettings = &settings;
  ASSERT_TRUE(dialog.CreateModeless(nullptr));
  HWND d = dialog.GetSafeHwnd();
  // A new dialog starts with folder option 0 and filters by period, so the period list can be used
  // and the button for adding a range can't.
  EXPECT_EQ(dialog.m_nFolderOption, 0);
  EXPECT_TRUE(IsWindowEnabled(GetDlgItem(d, IDC_FILTER_PERIOD)));
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(d, IDC_FILTER_ADD)));
  // No item type: refused.
  for (int id : {IDC_FILTER_MAIL, IDC_FILTER_CALENDAR, IDC_FILTER_TASKS, IDC_FILTER_CONTACTS}) ClickButton(dialog, id);
  ClickButton(dialog, IDOK);
  EXPECT_EQ(boxes.texts, std::vector<std::wstring>{L"Please select item type(s)."});
  // Only tasks, the folders from the grid, the last 3 months.
  ClickButton(dialog, IDC_FILTER_TASKS);
  ClickButton(dialog, IDC_OPTION_GRID);
  // The position in the period list is stored unchanged as m_nPeriod, which is why 5 is expected
  // below.
  dialog.m_period.SetCurSel(5);
  boxes.texts.clear();
  ClickButton(dialog, IDOK);
  EXPECT_TRUE(boxes.texts.empty());
  EXPECT_EQ(dialog.m_nModalResult, IDOK);
  EXPECT_EQ(dialog.m_nFolderOption, 3);
  EXPECT_TRUE(settings.m_bTasks);
  EXPECT_FALSE(settings.m_bMail || settings.m_bCalendar || settings.m_bContacts);
  EXPECT_EQ(settings.m_nDateFilter, ::CFilterSettings::FILTER_BY_PERIOD);
  EXPECT_EQ(settings.m_nPeriod, 5);

  // Ranges: none listed is refused even with a period chosen; one added through its dialog.
  dialog.m_nModalResult = 0;
  // The dialog isn't destroyed by OK here, so the same one is used for a second round. It keeps
  // its earlier choices, among them the period, which must not make up for an empty range list.
  ClickButton(dialog, IDC_OPTION_FILTER_BOOKS);
  ClickButton(dialog, IDC_FILTER_RANGE_MODE);
  EXPECT_TRUE(IsWindowEnabled(GetDlgItem(d, IDC_FILTER_ADD)));
  boxes.texts.clear();
  ClickButton(dialog, IDOK);
  EXPECT_EQ(boxes.texts, std::vector<std::wstring>{L"Please enter date range."});
  // Both attempts enter the same dates. The first adds the range, the second meets it in the list
  // and is refused.
  for (int attempt = 0; attempt < 2; ++attempt) {
    CWhenDialogShows range(L"Date Range Selection", [](HWND window) {
      SetPicker(window, IDC_RANGE_START, 2009, 3, 1);
      SetPicker(window, IDC_RANGE_END, 2009, 12, 31);
      PressButton(window, IDOK);
      PostMessageW(window, WM_COMMAND, IDCANCEL, 0);  // gone already unless refused
    });
    ClickButton(dialog, IDC_FILTER_ADD);
    EXPECT_TRUE(range.Ran());
  }
  // The second time the same range was refused, and the dialog cancelled.
  EXPECT_EQ(dialog.m_ranges.GetItemCount(), 1);
  EXPECT_EQ(boxes.texts.back(), L"Please select different date range.");
  // Remove: nothing selected; then No keeps the row.
  boxes.texts.clear();
  ClickButton(dialog, IDC_FILTER_REMOVE);
  // Selecting a row from code takes the state bits and the selection mark, since a real click
  // would set both.
  dialog.m_ranges.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  dialog.m_ranges.SetSelectionMark(0);
  // The question must be answered with No for the row to survive. The list of texts before it
  // shows that the first click, with nothing selected, never got as far as the question.
  boxes.yesNo = IDNO;
  ClickButton(dialog, IDC_FILTER_REMOVE);
  EXPECT_EQ(boxes.texts, (std::vector<std::wstring>{L"Please select list item.",
                                                    L"Do you want to delete this date range?"}));
  EXPECT_EQ(dialog.m_ranges.GetItemCount(), 1);
  ClickButton(dialog, IDOK);
  EXPECT_EQ(dialog.m_nFolderOption, 4);
  EXPECT_EQ(settings.m_nDateFilter, ::CFilterSettings::FILTER_BY_RANGES);
  EXPECT_EQ(Ranges(settings), std::vector<std::wstring>{L"03/01/2009$12/31/2009"});

  // The list holds at most what a save request carries.
  dialog.m_ranges.SetRedraw(FALSE);
  // One range is in the list already, so counting from 1 fills it exactly to kMaxDateRanges.
  // AddRange doesn't check the text it is given, so a running number is enough to make each range
  // different.
  for (int i = 1; i < kMaxDateRanges; ++i) ASSERT_TRUE(dialog.AddRange(L"01/01/2000", std::to_wstring(i)));
  dialog.m_ranges.SetRedraw(TRUE);
  boxes.texts.clear();
  // A full list refuses at two places, in AddRange itself and at the Add button before its dialog
  // opens. Each shows the message once, so it is expected twice.
  EXPECT_FALSE(dialog.AddRange(L"01/01/2001", L"01/02/2001"));
  ClickButton(dialog, IDC_FILTER_ADD);  // no range dialog is opened
  EXPECT_EQ(boxes.texts, (std::vector<std::wstring>{kTooManyRanges, kTooManyRanges}));
  EXPECT_EQ(dialog.m_ranges.GetItemCount(), kMaxDateRanges);
  dialog.DestroyWindow();
}

// The help link of Batch File Options is drawn as a link (in the link colour) and a click on it
// still reaches the dialog, which opens the help (here: says the help file is missing).
// The folder choices and the buttons between them in tab order, where the dialog places them
// (dialog units), and the shared block's check boxes and lists.
TEST(FilterDialogs, BatchFileOptionsTabOrderAndPlaces) {
  CBatchFileOptionsDlg dialog(nullptr);
  ASSERT_TRUE(dialog.CreateModeless(nullptr));
  HWND d = dialog.GetSafeHwnd();
  std::vector<int> order;
  // The first child and its successors come in z-order, which is the order the Tab key follows.
  // Only the first seven are compared.
  for (HWND child = GetWindow(d, GW_CHILD); child && order.size() < 7; child = GetWindow(child, GW_HWNDNEXT))
    order.push_back(GetDlgCtrlID(child));
  EXPECT_EQ(order, (std::vector<int>{IDC_OPTION_ALL, IDC_OPTION_SELECTED, IDC_OPTION_FILTER_FOLDERS, IDOK, IDCANCEL,
                                     IDC_OPTION_GRID, IDC_OPTION_FILTER_BOOKS}));
  struct Place {
    int id;
    RECT units;  // x, y, width, height
  } places[] = {
      {IDC_OPTION_ALL, {21, 23, 175, 15}},      {IDC_OPTION_SELECTED, {21, 37, 213, 13}},
      {IDC_OPTION_FILTER_FOLDERS, {21, 50, 224, 15}}, {IDOK, {217, 279, 43, 18}},
      {IDCANCEL, {267, 279, 42, 17}},           {IDC_OPTION_GRID, {21, 64, 224, 15}},
      {IDC_OPTION_FILTER_BOOKS, {21, 79, 174, 10}}, {IDC_FILTER_MAIL, {31, 117, 27, 11}},
      {IDC_FILTER_CALENDAR, {88, 117, 45, 11}}, {IDC_FILTER_TASKS, {163, 117, 37, 11}},
      {IDC_FILTER_CONTACTS, {224, 116, 45, 11}}, {IDC_FILTER_RANGES, {45, 209, 171, 45}},
  };
  for (const Place& p : places) {
    // Place and size are converted apart, as the dialog manager converts them.
    RECT want = p.units;
    // MapDialogRect scales the four numbers separately, so right and bottom still hold width and
    // height and have to be added to the position afterwards. Converting the far edges directly
    // could differ by a pixel through rounding.
    MapDialogRect(d, &want);
    want.right += want.left;
    want.bottom += want.top;
    RECT have{};
    GetWindowRect(GetDlgItem(d, p.id), &have);
    // A rectangle is two points in a row, so both corners are moved from screen to dialog
    // coordinates in one call.
    MapWindowPoints(nullptr, d, reinterpret_cast<POINT*>(&have), 2);
    EXPECT_TRUE(EqualRect(&want, &have)) << p.id << ": " << have.left << "," << have.top << " " << have.right << ","
                                         << have.bottom;
  }
  // The range list keeps the list view's own selection and display.
  HWND ranges = GetDlgItem(d, IDC_FILTER_RANGES);
  EXPECT_EQ(GetWindowLongW(ranges, GWL_STYLE) & (LVS_SINGLESEL | LVS_SHOWSELALWAYS), 0);
  EXPECT_EQ(SendMessageW(ranges, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0) & LVS_EX_FULLROWSELECT, 0);
  dialog.DestroyWindow();
}

// Only Export Options gives its period list a scroll bar and its range list a border.
TEST(FilterDialogs, PeriodListScrollAndRangeListBorderByDialog) {
  CBatchFileOptionsDlg batch(nullptr);
  CExportOptionsDlg single(nullptr);
  ASSERT_TRUE(batch.CreateModeless(nullptr));
  ASSERT_TRUE(single.CreateModeless(nullptr));
  struct Case {
    CDialog* dialog;
    bool scrollAndBorder;
  } cases[] = {{&batch, false}, {&single, true}};
  for (const Case& c : cases) {
    HWND d = c.dialog->GetSafeHwnd();
    COMBOBOXINFO info{};
    info.cbSize = sizeof(info);
    // The drop-down list of a combo box is a window of its own and not a child in the dialog, so
    // its handle is asked for here.
    ASSERT_TRUE(GetComboBoxInfo(GetDlgItem(d, IDC_FILTER_PERIOD), &info));
    EXPECT_EQ((GetWindowLongW(info.hwndList, GWL_STYLE) & WS_VSCROLL) != 0, c.scrollAndBorder);
    // The dialog manager draws a template's border as a sunken client edge.
    HWND ranges = GetDlgItem(d, IDC_FILTER_RANGES);
    // The border may show up as either of two styles, depending on how the dialog manager applied
    // it, and either counts.
    const bool border = (GetWindowLongW(ranges, GWL_STYLE) & WS_BORDER) != 0 ||
                        (GetWindowLongW(ranges, GWL_EXSTYLE) & WS_EX_CLIENTEDGE) != 0;
    EXPECT_EQ(border, c.scrollAndBorder);
  }
  batch.DestroyWindow();
  single.DestroyWindow();
}

TEST(FilterDialogs, BatchFileOptionsHelpIsALink) {
  CBoxes boxes;
  // The help file is removed so that the click ends in a message box the test can read. With the
  // file there, the real help would open.
  DeleteFileW((GetModuleFolder() + L"gwmbox.chm").c_str());
  CBatchFileOptionsDlg dialog(nullptr);
  ASSERT_TRUE(dialog.CreateModeless(nullptr));
  dialog.ShowWindow(SW_SHOW);
  HWND link = ::GetDlgItem(dialog.GetSafeHwnd(), IDC_FILTER_HELP);
  ASSERT_NE(link, nullptr);
  ::RedrawWindow(link, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  CRect r;
  ::GetClientRect(link, &r);
  uitest::DibCanvas canvas(r.Width(), r.Height(), RGB(255, 255, 255));
  ::SendMessageW(link, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(canvas.Dc()), PRF_CLIENT | PRF_ERASEBKGND);
  // A handful of pixels is enough to show that text was drawn in the link colour. The colour is
  // asked of the control itself, so the test holds whatever link colour it uses.
  EXPECT_GT(canvas.CountColor(r, dialog.m_helpLink.GetLinkColor()), 5) << "the link's text in the link colour";
  EXPECT_EQ(canvas.CountColor(r, RGB(0, 0, 0)), 0) << "no text in plain black";
  // The click is posted to the queue, so the messages have to be pumped before the box can appear.
  // The point lies near the left edge, where the text begins.
  uitest::PostClick(link, CPoint(4, r.Height() / 2));
  uitest::PumpPending();
  EXPECT_EQ(boxes.texts, std::vector<std::wstring>{L"gwmbox.chm file not exist, please reinstall software "});
  dialog.DestroyWindow();
}

TEST(Help, OpensTheFileBesideTheProgramOrSaysItIsMissing) {
  CBoxes boxes;
  std::wstring launched, given;
  // OpenHelp starts programs through the function it is given, so the test can record the call and
  // nothing is launched.
  auto launcher = [&](const std::wstring& file, const std::wstring& parameter) {
    launched = file;
    given = parameter;
  };
  const std::wstring path = GetModuleFolder() + L"gwmbox.chm";
  EXPECT_EQ(HelpFilePath(), path);
  DeleteFileW(path.c_str());
  EXPECT_FALSE(OpenHelp(L"Batch%20file%20options.html", launcher));
  EXPECT_EQ(boxes.texts, std::vector<std::wstring>{L"gwmbox.chm file not exist, please reinstall software "});
  EXPECT_TRUE(launched.empty());
  // An empty file will do: only its presence beside the program is checked.
  HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  CloseHandle(file);
  // A topic through HTML Help; the whole help is the file itself, opened by the shell.
  EXPECT_TRUE(OpenHelp(L"Batch%20file%20options.html", launcher));
  EXPECT_EQ(launched, L"hh.exe");
  // The "::/" between file and topic is the form HTML Help uses to address a page inside a
  // compiled help file. The topic is passed on with its %20 as it stands.
  EXPECT_EQ(given, path + L"::/Batch%20file%20options.html");
  EXPECT_TRUE(OpenHelp(L"", launcher));
  EXPECT_EQ(launched, path);
  EXPECT_EQ(given, L"");
  DeleteFileW(path.c_str());
  // The single text is still the one from the missing file, so the two successful calls showed no
  // box.
  EXPECT_EQ(boxes.texts.size(), 1u);
}

// A window that counts the stop requests it is sent.
struct CStopCounter {
  // A window procedure has no object to work on, so the count it raises is static and shared by
  // all windows of this class.
  static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_PROGRESS_STOP) ++count;
    return DefWindowProcW(window, message, wParam, lParam);
  }
  // Registering the class again in a later test fails without harm, as the class from the first
  // time is still there. The count is cleared last, so each new counter starts from 0.
  CStopCounter() {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = Proc;
    windowClass.lpszClassName = L"GwmboxStopCounter";
    RegisterClassW(&windowClass);
    window = CreateWindowExW(0, windowClass.lpszClassName, L"", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr,
                             nullptr, nullptr);
    count = 0;
  }
  ~CStopCounter() { DestroyWindow(window); }
  HWND window;
  static inline int count = 0;
};

TEST(ProgressDialog, StopAndKeysInAndOutOfABatchRun) {
  CStopCounter owner;
  CProgressDlg dialog;
  // The owner is the window that receives the stop messages. The dialog exists from here on but
  // stays invisible until Show.
  ASSERT_TRUE(dialog.CreateHidden(CWnd::FromHandle(owner.window)));
  EXPECT_FALSE(dialog.IsWindowVisible());
  // Outside a batch run two clicks give two messages and leave the flag alone. In a batch run they
  // give no message and only set the flag, which the run has to look at itself.
  struct Case {
    BYTE batchRun;
    int clicks, messages;
    BYTE stop;
  } cases[] = {{0, 2, 2, 0}, {1, 2, 0, 1}};
  for (const Case& c : cases) {
    CStopCounter::count = 0;
    dialog.m_bBatchRun = c.batchRun;
    dialog.m_bStopRequested = 0;
    for (int i = 0; i < c.clicks; ++i) ClickButton(dialog, IDC_PROGRESS_STOP);
    // The count is read straight after the clicks with no messages pumped in between, so it is met
    // only if the dialog sends the request instead of posting it.
    EXPECT_EQ(CStopCounter::count, c.messages) << int(c.batchRun);
    EXPECT_EQ(dialog.m_bStopRequested, c.stop) << int(c.batchRun);
  }
  // Return and Escape, in every keyboard message (Alt held too): swallowed outside a batch run;
  // in one they ask to stop and go on.
  struct Key {
    BYTE batchRun;
    UINT message, key;
    BOOL swallowed;
    BYTE stop;
  } keys[] = {{0, WM_KEYDOWN, VK_ESCAPE, TRUE, 0},    {0, WM_KEYDOWN, VK_RETURN, TRUE, 0},
              {1, WM_KEYDOWN, VK_ESCAPE, FALSE, 1},   {1, WM_KEYDOWN, VK_RETURN, FALSE, 1},
              {0, WM_SYSKEYDOWN, VK_RETURN, TRUE, 0}, {1, WM_SYSKEYDOWN, VK_RETURN, FALSE, 1},
              {1, WM_SYSCHAR, VK_ESCAPE, FALSE, 1}};
  for (const Key& k : keys) {
    // Both fields are set anew for each key, because the flag stays on once it has been set.
    dialog.m_bBatchRun = k.batchRun;
    dialog.m_bStopRequested = 0;
    MSG msg{::GetDlgItem(dialog.GetSafeHwnd(), IDC_PROGRESS_STOP), k.message, k.key, 0, 0, {}};
    EXPECT_EQ(static_cast<CDialog&>(dialog).PreTranslateMessage(&msg), k.swallowed) << k.message << " " << k.key;
    EXPECT_EQ(dialog.m_bStopRequested, k.stop) << k.message << " " << k.key;
  }
  // A caption without a system menu or a dialog frame.
  const LONG style = ::GetWindowLongW(dialog.GetSafeHwnd(), GWL_STYLE);
  // The system menu bit is in the mask but not in the expected value, so the test demands that it
  // is off.
  EXPECT_EQ(style & (WS_POPUP | WS_CAPTION | WS_SYSMENU), LONG(WS_POPUP | WS_CAPTION));
  EXPECT_EQ(::GetWindowLongW(dialog.GetSafeHwnd(), GWL_EXSTYLE) & WS_EX_DLGMODALFRAME, 0);
  // Shown by the frame's Show only: the label says to wait, and any other showing is taken back.
  dialog.m_label.SetWindowText(L"earlier text");
  dialog.Show();
  EXPECT_TRUE(dialog.IsWindowVisible());
  EXPECT_EQ(std::wstring(dialog.m_label.GetWindowText().GetString()), L"Please wait...");
  // Show puts the bar back to 0 and Hide fills it to 100, so a dialog that is used again doesn't
  // open with the last run's position.
  EXPECT_EQ(dialog.m_bar.GetPos(), 0);
  dialog.Hide();
  EXPECT_EQ(dialog.m_bar.GetPos(), 100);
  dialog.ShowWindow(SW_SHOW);
  // The dialog isn't hidden again within ShowWindow itself, so messages are pumped until it is,
  // for at most five seconds.
  EXPECT_TRUE(uitest::PumpUntil([&] { return !dialog.IsWindowVisible(); }, 5000));
  dialog.DestroyWindow();
}

TEST(ProgressDialog, FramesAndGradientOfItsFace) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = 60;
  // A negative height makes the bitmap run from the top down, so the pixel at x, y is at y * 60 +
  // x. With a positive height the rows would come in reverse.
  info.bmiHeader.biHeight = -40;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  ASSERT_NE(bitmap, nullptr);
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc.GetSafeHdc(), bitmap);
  CProgressDlg::PaintBackground(dc, CRect(0, 0, 60, 40));
  // GDI may hold drawing calls back in a batch. They have to be carried out before the pixel
  // memory is read directly.
  GdiFlush();
  auto pixel = [&](int x, int y) {
    // A 32-bit pixel has red in the high byte and blue in the low one, the reverse of a COLORREF,
    // so the channels are taken apart and put together again.
    uint32_t v = static_cast<const uint32_t*>(bits)[y * 60 + x];
    return RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
  };
  // The probes go inwards: the outermost pixels are black, the next ring is yellow, and the face
  // starts at 2, white at the top and slightly yellow at the bottom.
  struct Probe {
    int x, y;
    COLORREF color;
  } probes[] = {{0, 0, RGB(0, 0, 0)},        {59, 39, RGB(0, 0, 0)},       {1, 1, RGB(255, 255, 0)},
                {58, 20, RGB(255, 255, 0)},   {30, 2, RGB(255, 255, 255)},  {30, 37, RGB(255, 254, 239)}};
  // The channels' differences may add up to 3, which leaves room for the rounding of the gradient.
  for (const Probe& p : probes) {
    COLORREF c = pixel(p.x, p.y);
    EXPECT_LE(abs(GetRValue(c) - GetRValue(p.color)) + abs(GetGValue(c) - GetGValue(p.color)) +
                  abs(GetBValue(c) - GetBValue(p.color)),
              3)
        << p.x << "," << p.y;
  }
  // The gradient runs down: the bottom is warmer than the top.
  EXPECT_LT(GetBValue(pixel(30, 37)), GetBValue(pixel(30, 3)));
  // The bitmap has to be taken out of the device context first, because GDI doesn't delete an
  // object that is still selected.
  SelectObject(dc.GetSafeHdc(), old);
  DeleteObject(bitmap);
}

// Two panes in a bar over a plain window; positions are client pixels of the bar.
struct CSplitFixture {
  CWnd parent;
  CStatic first, second;
  CSplitFixture() {
    // The parent must exist before the panes, which are its children at first. Destroying it in
    // the destructor takes the remaining child windows along.
    parent.CreateEx(0, AfxRegisterWndClass(0), L"", WS_POPUP | WS_CLIPCHILDREN, CRect(0, 0, 600, 400), nullptr, 0);
    // The size of the panes is of no account, as the bar lays them out when it is created.
    first.Create(L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), &parent, 1);
    second.Create(L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), &parent, 2);
  }
  ~CSplitFixture() { parent.DestroyWindow(); }
  // Plays a whole drag through the bar's own messages, without the real mouse. Escape goes in
  // between the move and the release, so the release that follows must no longer move the panes.
  static void Drag(CSplitterBar& bar, CPoint from, CPoint to, bool escape = false) {
    bar.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(from.x, from.y));
    bar.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(to.x, to.y));
    if (escape) {
      MSG msg{bar.GetSafeHwnd(), WM_KEYDOWN, VK_ESCAPE, 0, 0, {}};
      bar.PreTranslateMessage(&msg);
    }
    bar.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(to.x, to.y));
  }
};

TEST_F(SettingsRegistry, SplitterDragsWithinItsLimitsAndKeepsItsPositions) {
  // The application object is made first, so that its registry key is set before a splitter reads
  // or stores a position.
  App();
  {
    CSplitFixture f;
    CSplitterBar bar;
    // The control id 61191 becomes part of the registry section, "splt\\init_v61191". It has to
    // stay the same for a stored position to be found again, and two bars with one id would share
    // it.
    ASSERT_TRUE(bar.Create(WS_CHILD | WS_VISIBLE | SPLIT_VERTICAL, &f.parent, &f.first, &f.second, 61191,
                           CRect(0, 0, 600, 400), 10, 10));
    // Create takes the panes away from their old parent, so their positions are from now on
    // relative to the bar.
    EXPECT_EQ(f.first.GetParent(), &bar);
    // A fresh profile: a left pane 200 wide, the right one 5 further on.
    EXPECT_EQ(bar.LeftRect(), CRect(0, 0, 200, 400));
    EXPECT_EQ(bar.RightRect(), CRect(205, 0, 600, 400));
    // The pane's edge ends two pixels left of the pointer, as the bar was grabbed at 202 with the
    // edge at 200. The pointer is held between 10 and 590, so dragging to 700 gives 590 - 2 = 588,
    // dragging to 0 gives 10 - 2 = 8, and 302 gives 300. Each move starts from where the last one
    // ended.
    struct Move {
      int from, to;
      bool escape;
      int leftRight;
    } moves[] = {
        {202, 700, false, 588},  // past the right edge: stops 10 pixels from it
        {590, 0, false, 8},      // past the left edge likewise
        {10, 300, true, 8},      // Escape: the panes stay
        {10, 302, false, 300},
    };
    for (const Move& m : moves) {
      CSplitFixture::Drag(bar, CPoint(m.from, 50), CPoint(m.to, 50), m.escape);
      EXPECT_FALSE(bar.Dragging());
      EXPECT_EQ(bar.LeftRect().right, m.leftRight) << m.from << " to " << m.to;
      CRect placed;
      f.first.GetWindowRect(&placed);
      bar.ScreenToClient(&placed);
      // Besides the calculated rectangle the real window is measured, so a bar that works out its
      // layout but doesn't move the pane would fail.
      EXPECT_EQ(placed, bar.LeftRect());
    }
    // Narrower than the pane, then as wide as before: the width comes back.
    bar.MoveWindow(0, 0, 150, 400);
    // In a bar 150 wide the same limit gives 150 - 10 - 2 = 138. This is only a squeeze for
    // display: the width the user chose is kept apart and comes back as 300 below.
    EXPECT_EQ(bar.LeftRect().right, 138);
    bar.MoveWindow(0, 0, 600, 400);
    EXPECT_EQ(bar.LeftRect().right, 300);
    bar.DestroyWindow();
  }
  // The stored value is the chosen 300 and neither the squeezed 138 nor the default 200.
  EXPECT_EQ(App().GetProfileInt(L"splt\\init_v61191", L"VertSplitPos", 0), 300u);
  {
    // The next bar starts where the last one was left; a bar with both bits splits horizontally.
    CSplitFixture f;
    CSplitterBar again, both;
    ASSERT_TRUE(again.Create(WS_CHILD | WS_VISIBLE | SPLIT_VERTICAL, &f.parent, &f.first, &f.second, 61191,
                             CRect(0, 0, 600, 400), 10, 10));
    EXPECT_EQ(again.LeftRect().right, 300);
    CStatic top, bottom;
    top.Create(L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), &f.parent, 3);
    bottom.Create(L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), &f.parent, 4);
    ASSERT_TRUE(both.Create(WS_CHILD | WS_VISIBLE | SPLIT_VERTICAL | SPLIT_HORIZONTAL, &f.parent, &top, &bottom,
                            59397, CRect(0, 0, 600, 400), 10, 10));
    // A horizontal split stores the height of the lower pane, 200 at first. The 5 pixels of the
    // bar come off the upper one, which ends at 195.
    EXPECT_EQ(both.BottomRect(), CRect(0, 200, 600, 400));
    EXPECT_EQ(both.TopRect(), CRect(0, 0, 600, 195));
    CSplitFixture::Drag(both, CPoint(300, 198), CPoint(300, 100));
    // The bar was grabbed at 198, two pixels above the lower pane. Dragging to 100 puts that
    // pane's top at 102, which leaves 400 - 102 = 298.
    EXPECT_EQ(both.BottomRect().Height(), 298);
    // Hidden, the top pane fills the bar and nothing can be grabbed; shown, the height is back.
    both.HideSecondPane();
    EXPECT_TRUE(both.HorzBar().IsRectEmpty());
    EXPECT_FALSE(bottom.IsWindowVisible());
    CRect placed;
    top.GetWindowRect(&placed);
    EXPECT_EQ(placed.Height(), 400);
    both.ShowSecondPane();
    EXPECT_EQ(both.BottomRect().Height(), 298);
    both.DestroyWindow();
  }
  EXPECT_EQ(App().GetProfileInt(L"splt\\init_h59397", L"HorizSplitPos", 0), 298u);
}

// A 32-bit DIB section to paint into and read pixels back from.
struct CProbeCanvas {
  int width, height;
  void* bits = nullptr;
  HBITMAP bitmap = nullptr;
  CDC dc;
  HGDIOBJ old = nullptr;
  // The negative height gives rows from the top down, which At relies on. The bitmap stays
  // selected into dc for the life of the object, so code under test can draw into dc directly.
  CProbeCanvas(int w, int h) : width(w), height(h) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = w;
    info.bmiHeader.biHeight = -h;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    dc.CreateCompatibleDC(nullptr);
    old = SelectObject(dc.GetSafeHdc(), bitmap);
  }
  ~CProbeCanvas() {
    SelectObject(dc.GetSafeHdc(), old);
    DeleteObject(bitmap);
  }
  // Flushes on each call, so pixels can be read between two drawings without further care.
  COLORREF At(int x, int y) {
    GdiFlush();
    uint32_t v = static_cast<const uint32_t*>(bits)[y * width + x];
    return RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
  }
};

TEST(PercentProgress, PercentFillAndFrame) {
  struct Case {
    int pos, upper, percent, width, fillRight;
  } cases[] = {
      {50, 100, 50, 201, 99},    // (200 * 50) * 0.01f
      {100, 100, 100, 201, 199},  // a full bar ends a pixel short of the white area
      {7, 0, 0, 201, 0},          // no range: no fill
      {1, 3, 33, 101, 32},
  };
  // The fill's right edge is the percentage of the width less one, then less one again: for 33
  // percent of 101 pixels 100 * 33 / 100 - 1 = 32. Percentages are cut off, 1 of 3 giving 33. An
  // upper limit of 0 gives 0 percent, as there is nothing to divide by.
  for (const Case& c : cases) {
    int percent = CPercentProgressCtrl::Percent(c.pos, c.upper);
    EXPECT_EQ(percent, c.percent) << c.pos << "/" << c.upper;
    EXPECT_EQ(CPercentProgressCtrl::FillRight(c.width, percent), c.fillRight) << c.pos << "/" << c.upper;
    // Painted solid: green up to the fill's edge, white after it, a black frame around.
    CProbeCanvas canvas(c.width, 12);
    CPercentProgressCtrl::Paint(canvas.dc, CRect(0, 0, c.width, 12), percent, FALSE, CString());
    EXPECT_EQ(canvas.At(0, 0), RGB(0, 0, 0));
    EXPECT_EQ(canvas.At(c.width - 1, 11), RGB(0, 0, 0));
    EXPECT_EQ(canvas.At(c.width - 2, 1), RGB(255, 255, 255)) << c.pos;
    // The edge itself is no longer filled: for 50 percent pixel 98 is green and 99 is white. Where
    // nothing is filled, the first pixel inside the frame must be white.
    if (c.fillRight > 1) {
      EXPECT_EQ(canvas.At(c.fillRight - 1, 1), RGB(0, 255, 0)) << c.pos;
      EXPECT_EQ(canvas.At(c.fillRight, 1), RGB(255, 255, 255)) << c.pos;
    } else {
      EXPECT_EQ(canvas.At(1, 1), RGB(255, 255, 255));
    }
  }
  // With the gradient the fill runs from white at the left to green at its right end.
  CProbeCanvas canvas(201, 12);
  CPercentProgressCtrl::Paint(canvas.dc, CRect(0, 0, 201, 12), 100, TRUE, CString());
  // White and green differ in the red channel, so a high red at the left and a low one at the
  // right show the run of the gradient, while green stays high.
  EXPECT_GT(GetRValue(canvas.At(2, 1)), 200);
  EXPECT_LT(GetRValue(canvas.At(197, 1)), 20);
  EXPECT_GT(GetGValue(canvas.At(197, 1)), 240);
}

// A parent that records the option clicks it is told of, and may uncheck its radio group.
class COptionParent : public CWnd {
 public:
  std::vector<std::pair<WPARAM, LPARAM>> clicks;
  // Makes the parent behave like the owner of a radio group, which clears both buttons whenever it
  // is told of a click on one of them.
  bool uncheckAll = false;
  COptionButton* buttons[2] = {};

 protected:
  LRESULT OnOption(WPARAM wParam, LPARAM lParam) {
    // The first value tells whether the button was unchecked before the click, the second is the
    // button's option number.
    clicks.push_back({wParam, lParam});
    // The radio group of options 1 and 2: the other is unchecked.
    if (uncheckAll && (lParam == 1 || lParam == 2))
      for (COptionButton* b : buttons) b->SetCheck(BST_UNCHECKED);
    return 0;
  }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(COptionParent, CWnd)
  ON_MESSAGE(WM_OPTION_CLICKED, OnOption)
END_MESSAGE_MAP()

TEST(OptionButtons, RadiosCheckThemselvesAfterTheParentAndTogglesFlip) {
  COptionParent parent;
  ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), L"", WS_POPUP, CRect(0, 0, 200, 100), nullptr, 0));
  COptionButton one, two, toggle;
  one.Create(L"one", WS_CHILD | WS_VISIBLE | BS_RADIOBUTTON, CRect(0, 0, 80, 20), &parent, 11);
  two.Create(L"two", WS_CHILD | WS_VISIBLE | BS_RADIOBUTTON, CRect(0, 20, 80, 40), &parent, 12);
  toggle.Create(L"toggle", WS_CHILD | WS_VISIBLE | BS_CHECKBOX, CRect(0, 40, 80, 60), &parent, 13);
  // The option number, and not the control id, is what the parent is told. Option 6 lies outside
  // the parent's group of 1 and 2, so clicking the toggle leaves the radios as they are.
  one.m_nOption = 1;
  two.m_nOption = 2;
  toggle.m_nOption = 6;
  toggle.m_bToggle = 1;
  parent.buttons[0] = &one;
  parent.buttons[1] = &two;
  parent.uncheckAll = true;
  struct Click {
    COptionButton* button;
    WPARAM wasUnchecked;
    LPARAM option;
    int one, two, toggle;  // check states afterwards
  } clicks[] = {
      {&one, 1, 1, BST_CHECKED, BST_UNCHECKED, BST_UNCHECKED},
      {&two, 1, 2, BST_UNCHECKED, BST_CHECKED, BST_UNCHECKED},
      {&two, 0, 2, BST_UNCHECKED, BST_CHECKED, BST_UNCHECKED},  // already checked: told so, stays checked
      {&toggle, 1, 6, BST_UNCHECKED, BST_CHECKED, BST_CHECKED},
      {&toggle, 0, 6, BST_UNCHECKED, BST_CHECKED, BST_UNCHECKED},
  };
  // The states carry over from row to row. The third row shows the order of steps: the parent
  // clears both radios during its message, and the clicked one is checked all the same, so it must
  // set itself after the parent has returned.
  for (const Click& c : clicks) {
    parent.clicks.clear();
    c.button->SendMessage(BM_CLICK);
    ASSERT_EQ(parent.clicks.size(), 1u) << c.option;
    EXPECT_EQ(parent.clicks[0].first, c.wasUnchecked) << c.option;
    EXPECT_EQ(parent.clicks[0].second, c.option);
    EXPECT_EQ(one.GetCheck(), c.one) << c.option;
    EXPECT_EQ(two.GetCheck(), c.two) << c.option;
    EXPECT_EQ(toggle.GetCheck(), c.toggle) << c.option;
  }
  parent.DestroyWindow();
}

// A 12x12 bitmap of one colour with a 2-pixel border in the transparent colour (magenta).
HBITMAP SquareBitmap(COLORREF color) {
  HDC screen = GetDC(nullptr);
  // The bitmap is made to match the screen and not the memory context, which starts with a
  // monochrome bitmap and would give one without colour.
  HBITMAP bitmap = CreateCompatibleBitmap(screen, 12, 12);
  HDC dc = CreateCompatibleDC(screen);
  HGDIOBJ old = SelectObject(dc, bitmap);
  RECT all{0, 0, 12, 12}, inner{2, 2, 10, 10};
  HBRUSH magenta = CreateSolidBrush(RGB(255, 0, 255)), fill = CreateSolidBrush(color);
  FillRect(dc, &all, magenta);
  FillRect(dc, &inner, fill);
  DeleteObject(magenta);
  DeleteObject(fill);
  // The bitmap leaves the context before that is deleted, so the caller receives a handle that is
  // free to be selected elsewhere.
  SelectObject(dc, old);
  DeleteDC(dc);
  ReleaseDC(nullptr, screen);
  return bitmap;
}

TEST(HoverButton, ImagesEdgesAndStatusText) {
  CWnd parent;
  ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), L"", WS_POPUP, CRect(0, 0, 200, 100), nullptr, 0));
  CStatic status;
  status.Create(L"", WS_CHILD | WS_VISIBLE, CRect(0, 60, 200, 80), &parent, 5);
  CHoverBitmapButton button;
  button.Create(L"", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(0, 0, 40, 40), &parent, 6);
  EXPECT_EQ(button.GetStyle() & 0x1F, static_cast<DWORD>(BS_OWNERDRAW));
  // A value that is no bitmap handle is refused with 1. The call further down, with real bitmaps,
  // returns 0 for success.
  EXPECT_EQ(button.SetBitmaps(reinterpret_cast<HBITMAP>(static_cast<INT_PTR>(0x1234)), 0, nullptr, 0, nullptr), 1);
  EXPECT_EQ(button.SetPressedStyle(2, FALSE), 6);
  // 0 means the style was taken, and the offset checked next belongs to it. Style 2 was turned
  // away with 6 just before.
  EXPECT_EQ(button.SetPressedStyle(1, FALSE), 0);
  EXPECT_EQ(button.m_ptPressedOffset, CPoint(0, 2));
  ASSERT_EQ(button.SetBitmaps(SquareBitmap(RGB(0, 200, 0)), RGB(255, 0, 255), SquareBitmap(RGB(200, 0, 0)),
                              RGB(255, 0, 255), nullptr),
            0);
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  // The first bitmap is the hot one and the second the normal one, as the first two rows show. The
  // 12 pixel image is centred on the 40 pixel button and covers 14 to 25, so 20, 20 lies in its
  // coloured square and 15, 15 in its transparent border.
  struct Case {
    bool hover;
    UINT state;
    COLORREF center, border, topLeft;
  } cases[] = {
      {false, 0, RGB(200, 0, 0), face, face},                                            // at rest: normal image
      {true, 0, RGB(0, 200, 0), face, GetSysColor(COLOR_BTNHILIGHT)},                    // hovered: hot, raised
      {false, ODS_SELECTED, face, face, GetSysColor(COLOR_BTNSHADOW)},  // held, no third image: none, sunken
      {false, ODS_DISABLED, face, face, face},                           // disabled, no third image: none
  };
  for (const Case& c : cases) {
    // The hover flag is set by hand and DrawItem is called with a structure filled here, so the
    // picture depends on neither the mouse nor a paint message.
    button.m_bHover = c.hover ? TRUE : FALSE;
    CProbeCanvas canvas(40, 40);
    DRAWITEMSTRUCT draw{};
    draw.CtlType = ODT_BUTTON;
    draw.hDC = canvas.dc.GetSafeHdc();
    draw.rcItem = RECT{0, 0, 40, 40};
    draw.itemState = c.state;
    button.DrawItem(&draw);
    EXPECT_EQ(canvas.At(20, 20), c.center) << c.hover << c.state;
    EXPECT_EQ(canvas.At(15, 15), c.border) << "the transparent colour shows the face";
    EXPECT_EQ(canvas.At(0, 0), c.topLeft) << c.hover << c.state;
  }
  // The status window follows the mouse; entering with the button held starts no hover.
  button.m_bHover = FALSE;
  button.m_pStatusWnd = &status;
  // The caption of this tab item is a second place for the hover text. Leaving the button empties
  // it, while the status window gets its fixed leave text.
  CTKPTabManagerItem tab;
  tab.SetCaption(L"Folder Selection");
  button.m_pStatusTabItem = &tab;
  button.SetTooltipText(L"Go to the next step", TRUE);
  button.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(5, 5));
  EXPECT_FALSE(button.Hovered());
  EXPECT_EQ(std::wstring(status.GetWindowText().GetString()), L"Go to the next step");
  EXPECT_EQ(std::wstring(tab.GetCaption().GetString()), L"Go to the next step");
  button.SendMessage(WM_MOUSELEAVE);
  EXPECT_EQ(std::wstring(status.GetWindowText().GetString()), kHoverLeaveStatus);
  EXPECT_EQ(std::wstring(tab.GetCaption().GetString()), L"");
  // The tab item is declared after the button and so is destroyed before it. The pointer is
  // cleared so that the button doesn't keep one to an item that is gone.
  button.m_pStatusTabItem = nullptr;
  // Check states are not kept.
  button.SendMessage(BM_SETCHECK, BST_CHECKED);
  EXPECT_EQ(button.SendMessage(BM_GETCHECK), 0);
  // Made the default button, it says so and stays owner-drawn.
  button.SendMessage(BM_SETSTYLE, BS_DEFPUSHBUTTON, FALSE);
  EXPECT_TRUE(button.SendMessage(WM_GETDLGCODE) & DLGC_DEFPUSHBUTTON);
  // A default button style would normally replace the owner-drawn type, since both share the same
  // bits. The button has to remember being the default on its own and keep its type.
  EXPECT_EQ(button.GetStyle() & 0x1F, static_cast<DWORD>(BS_OWNERDRAW));
  // Disabled, it hands the focus to the next tab stop.
  CButton next;
  next.Create(L"next", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, CRect(50, 0, 90, 40), &parent, 7);
  // Both buttons need the tab stop style for the search for the next one to find its way. The
  // parent is shown before SetFocus because a window in a hidden parent isn't a proper place for
  // the focus.
  button.ModifyStyle(0, WS_TABSTOP);
  parent.ShowWindow(SW_SHOW);
  button.SetFocus();
  ASSERT_EQ(::GetFocus(), button.GetSafeHwnd());
  button.EnableWindow(FALSE);
  EXPECT_EQ(::GetFocus(), next.GetSafeHwnd());

  // A tooltip text given before the button's window exists is shown once the button sees a
  // message: its tooltip is made then, with the text.
  CHoverBitmapButton early;
  early.SetTooltipText(L"Go back a step", TRUE);
  early.Create(L"", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(100, 0, 140, 40), &parent, 8);
  MSG move{early.GetSafeHwnd(), WM_MOUSEMOVE, 0, MAKELPARAM(5, 5), 0, {105, 5}};
  early.PreTranslateMessage(&move);
  // The tooltip window (a popup of the thread) that holds the button's tool.
  struct Tip {
    // The callback of EnumThreadWindows can't capture anything, so the button to look for and the
    // window found travel through its one parameter.
    HWND button, tip = nullptr;
  } found{early.GetSafeHwnd()};
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND window, LPARAM data) -> BOOL {
        auto* f = reinterpret_cast<Tip*>(data);
        wchar_t cls[64] = {};
        GetClassNameW(window, cls, 64);
        TOOLINFOW tool{};
        tool.cbSize = sizeof tool;
        tool.hwnd = f->button;
        // The button registers its tooltip tool under the number 1 with its own window. Both are
        // needed to ask for the tool again here.
        tool.uId = 1;
        if (_wcsicmp(cls, TOOLTIPS_CLASSW) == 0 && SendMessageW(window, TTM_GETTOOLINFOW, 0, reinterpret_cast<LPARAM>(&tool)))
          f->tip = window;
        // Returning FALSE ends the enumeration as soon as the tooltip is found.
        return f->tip == nullptr;
      },
      reinterpret_cast<LPARAM>(&found));
  ASSERT_NE(found.tip, nullptr) << "no tooltip was made";
  EXPECT_EQ(SendMessageW(found.tip, TTM_GETTOOLCOUNT, 0, 0), 1);
  wchar_t text[80] = {};
  TOOLINFOW info{};
  info.cbSize = sizeof info;
  info.hwnd = early.GetSafeHwnd();
  info.uId = 1;
  info.lpszText = text;
  // The wParam gives the size of the buffer, 80 characters, which is the length of the array that
  // lpszText points to.
  SendMessageW(found.tip, TTM_GETTEXTW, 80, reinterpret_cast<LPARAM>(&info));
  EXPECT_STREQ(text, L"Go back a step");
  parent.DestroyWindow();
}

TEST(FilterDialogs, ExportOptionsNeedItemTypesAndAnExistingDestination) {
  CBoxes boxes;
  const std::wstring folder = pipeline_test::MakeScratch(L"export-options");
  ::CFilterSettings settings;
  CExportOptionsDlg dialog(nullptr);
  dialog.m_pSettings = &settings;
  ASSERT_TRUE(dialog.CreateModeless(nullptr));
  HWND d = dialog.GetSafeHwnd();
  for (int id : {IDC_FILTER_MAIL, IDC_EXPORT_CALENDAR, IDC_EXPORT_TASKS, IDC_EXPORT_CONTACTS})
    EXPECT_EQ(IsDlgButtonChecked(d, id), static_cast<UINT>(BST_CHECKED));
  // Mail, calendar and contacts are switched off by a click each, so the Tasks box, set in each
  // case, alone decides whether an item type is chosen.
  for (int id : {IDC_FILTER_MAIL, IDC_EXPORT_CALENDAR, IDC_EXPORT_CONTACTS}) ClickButton(dialog, id);
  // The check is that the path exists, whatever it names.
  const std::wstring file = folder + L"\\present.txt";
  FILE* present = _wfopen(file.c_str(), L"wb");
  ASSERT_NE(present, nullptr);
  fclose(present);
  // The checks run in a fixed order: item types first, then an empty destination, then one that
  // doesn't exist. In the first row both the type and the destination are missing, and the type is
  // reported.
  struct Case {
    int tasks;  // the Tasks box, set before Export
    const wchar_t* destination;
    const wchar_t* message;
  } cases[] = {
      {BST_UNCHECKED, L"", L"Please select item type(s)."},
      {BST_CHECKED, L"", L"Please give destination folder to save"},
      {BST_CHECKED, L"Z:\\no\\such\\folder", L"Please enter valid folder path."},
      {BST_CHECKED, file.c_str(), nullptr},
      {BST_CHECKED, nullptr, nullptr},  // the scratch folder
  };
  for (const Case& c : cases) {
    boxes.texts.clear();
    // One dialog serves all cases, so the result of an accepted case has to be cleared before the
    // next.
    dialog.m_nModalResult = 0;
    CheckDlgButton(d, IDC_EXPORT_TASKS, c.tasks);
    dialog.m_destination.SetWindowText(c.destination ? c.destination : folder.c_str());
    // Enter is Export: the dialog never ends with the ordinary OK.
    PressButton(d, c.destination == nullptr ? IDOK : IDC_EXPORT_BUTTON);
    EXPECT_EQ(boxes.texts, c.message ? std::vector<std::wstring>{c.message} : std::vector<std::wstring>{});
    // Success is reported with a result code of its own, RESULT_EXPORT, so a caller that tests for
    // IDOK would miss it.
    EXPECT_EQ(dialog.m_nModalResult, c.message ? 0 : RESULT_EXPORT);
  }
  // The settings hold what the last accepted case left, the scratch folder, which replaced the
  // file path accepted just before it.
  EXPECT_EQ(settings.GetDestination(), folder);
  EXPECT_TRUE(settings.m_bTasks);
  EXPECT_FALSE(settings.m_bMail || settings.m_bCalendar || settings.m_bContacts);
  EXPECT_EQ(settings.m_nDateFilter, ::CFilterSettings::FILTER_BY_PERIOD);
  EXPECT_EQ(settings.m_nPeriod, 0);
  dialog.DestroyWindow();
}

}  // namespace

// The interval is twenty times the measured drawing time, held between floor and ceiling, so
// drawing takes about five percent of the time. 49.5 ms gives 990 ms, 80 ms would give 1600 and is
// held at 1000. A negative time ends at the floor.
TEST(UpdatePace, CheapDrawingKeepsTheFloorSlowDrawingTakesAboutATwentieth) {
  struct Case {
    double drawnMs;
    UINT floorMs, ceilingMs, expected;
  } cases[] = {
      {0.0, 100, 1000, 100},    // nothing measured yet
      {2.0, 100, 1000, 100},    // 40 ms paced: the floor
      {5.0, 100, 1000, 100},    // exactly the floor
      {20.0, 100, 1000, 400},   // slow: twenty times the drawing
      {49.5, 100, 1000, 990},
      {80.0, 100, 1000, 1000},  // never less often than the ceiling
      {90.0, 1000, 3000, 1800},
      {500.0, 1000, 3000, 3000},
      {-1.0, 1000, 3000, 1000},  // a clock that went back
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.expected, PacedInterval(c.drawnMs, c.floorMs, c.ceilingMs)) << c.drawnMs << " ms drawn";
}

// The first page paints its whole face itself: asked to erase its background it answers that it
// did, and what stands under it is left as it is (no white flash before each paint).
TEST(SourceStep, ErasingTheBackgroundLeavesWhatIsThere) {
  CWnd parent;
  ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), L"", WS_POPUP, CRect(0, 0, 900, 650), nullptr, 0));
  // The page is created through its runtime class, in the way a frame makes its views, and lives
  // on the heap. The test holds a plain pointer and doesn't delete it.
  auto* page = static_cast<C0MorvaSorceFileTypeView*>(RUNTIME_CLASS(C0MorvaSorceFileTypeView)->CreateObject());
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(page->Create(nullptr, L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 900, 650), &parent, AFX_IDW_PANE_FIRST,
                           nullptr));
  const COLORREF under = RGB(12, 34, 56);
  // The canvas is filled with an unusual colour first. If the page erased anything, be it to white
  // or to the system's face colour, the count of untouched pixels would fall below 64 * 48.
  uitest::DibCanvas canvas(64, 48, under);
  // A result other than 0 tells Windows that the background has been dealt with, so the default
  // erasing is left out too.
  EXPECT_NE(page->SendMessage(WM_ERASEBKGND, reinterpret_cast<WPARAM>(canvas.Dc())), 0);
  EXPECT_EQ(canvas.CountColor(CRect(0, 0, 64, 48), under), 64 * 48);
  parent.DestroyWindow();  // the page goes with its parent
}
