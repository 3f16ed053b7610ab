// The engine's login and folder tree, driven as the converter drives it: a
// real gwengine.exe process, requests and replies over WM_COPYDATA, and the
// GroupWise stand-in behind it with the sample mailbox.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "TestConverter.h"
#include "engine/EngineProtocol.h"

namespace {

// What the converter sends: every field filled from its settings.
std::unique_ptr<CEngineLoginRecord> NewLoginRecord(int mode)
{
    auto r = SampleLoginRecord(mode);
    SetText(r->cachingPath, L"C:\\GroupWise\\Caching\\jdoe");
    return r;
}

// A folder record reduced to what the tests compare, with its texts in UTF-8. Rows are filled by
// position, so the order of the members matters; a row listed without percent gets 0 until it is
// computed.
struct FolderRow {
    std::string path;
    std::string key;
    int kind;
    int count;
    int percent;
};

std::string FieldText(const wchar_t* field, size_t chars)
{
    // The length goes in beside the pointer, so the text is built from a counted range and the
    // field needs no terminator.
    return Utf8(std::wstring(field, FieldTextLength(field, chars)));
}

// Keeps the folder replies in their order of arrival and passes over the other codes, so a row's
// index is the folder's place in the report. A reply of the wrong size fails the test and is left
// out, which keeps the copy below within the received bytes.
std::vector<FolderRow> FolderRows(const std::vector<Reply>& replies)
{
    std::vector<FolderRow> rows;
    for (const auto& r : replies) {
        if (r.code != ENG_REP_FOLDER)
            continue;
        EXPECT_EQ(sizeof(CFolderRecord), r.data.size());
        if (r.data.size() != sizeof(CFolderRecord))
            continue;
        CFolderRecord rec;
        std::memcpy(&rec, r.data.data(), sizeof rec);
        // The capacities 1000 and 500 must follow the record's path and folderKey arrays; with
        // larger numbers the read could run into the next field.
        rows.push_back({ FieldText(rec.path, 1000), FieldText(rec.folderKey, 500), rec.kind, rec.itemCount,
                         rec.percent });
    }
    return rows;
}

std::vector<UINT> Codes(const std::vector<Reply>& replies)
{
    std::vector<UINT> codes;
    for (const auto& r : replies)
        codes.push_back(r.code);
    return codes;
}

// Counts the lines that begin with prefix; the same text further inside a line does not count.
// "Login\t" therefore finds the Login calls but not the LoginResult lines.
size_t CountLines(const std::string& log, const std::string& prefix)
{
    size_t n = 0, pos = 0;
    while (pos < log.size()) {
        size_t end = log.find('\n', pos);
        // A last line without a newline still counts; pos then becomes the log's size plus one and
        // the loop ends.
        if (end == std::string::npos)
            end = log.size();
        if (log.compare(pos, prefix.size(), prefix) == 0)
            ++n;
        pos = end + 1;
    }
    return n;
}

// One engine process per case; the stand-in's log is the case's own.
class EngineLogin : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_log = TempFilePath(L"gwengine-login.log");
        DeleteFileW(m_log.c_str());
    }
    void TearDown() override { DeleteFileW(m_log.c_str()); }

    // Starts the engine and sends one login request.
    void Run(UINT request, const CEngineLoginRecord& record,
             std::vector<std::pair<std::wstring, std::wstring>> env = {})
    {
        env.emplace_back(L"GW_STANDIN_LOG", m_log);
        // A fatal assertion leaves only this helper, not the test that called it; gtest also
        // demands a void function for it, so Run cannot hand back a result.
        ASSERT_TRUE(m_engine.Start(env));
        // The answer 1 says only that the request was taken. The outcome of the login comes later
        // as a reply, which each test waits for itself.
        ASSERT_EQ(1, m_engine.Send(request, &record, sizeof record));
    }
    // Read anew at each call. The lines about logging out and releasing are complete only once the
    // engine has ended, so the tests that count them call Close or WaitForExit first.
    std::string Log() { return ReadBytes(m_log); }
    // The first line of the stand-in's log: the Login call with its arguments.
    std::string LoginLine()
    {
        std::string log = Log();
        return log.substr(0, log.find('\n'));
    }

    std::wstring m_log;
    TestConverter m_engine;
};

const char kDela[] = "\xD0\x94\xD0\xB5\xD0\xBB\xD0\xB0";

// The sample mailbox's folders in pre-order, then the trash.
std::vector<FolderRow> SampleFolders(int total)
{
    // Each row gives path, key, kind and item count. Percent is left out here, because it depends
    // on how many records the login sends in all.
    std::vector<FolderRow> rows = {
        { "John Doe\\", "F-ROOT", 2, 0 },
        { "John Doe\\Mailbox\\", "F-MAILBOX", 1, 9 },
        { "John Doe\\Mailbox\\Work\\", "F-WORK", 4, 1 },
        { "John Doe\\Mailbox\\Work\\2012\\", "F-WORK-2012", 4, 1 },
        { "John Doe\\Mailbox\\Projekt \xC3\x84rger & <Co>\\", "F-PROJEKT", 4, 1 },
        { "John Doe\\Sent Items\\", "F-SENT", 12, 2 },
        { "John Doe\\Calendar\\", "F-CAL", 6, 4 },
        { "John Doe\\Checklist\\", "F-CHECKLIST", 13, 1 },
        { "John Doe\\Cabinet\\", "F-CABINET", 5, 0 },
        { "John Doe\\Cabinet\\Archive 2009\\", "F-CAB-2009", 4, 2 },
        { std::string("John Doe\\Cabinet\\") + kDela + "\\", "F-CAB-DELA", 4, 0 },
        { "John Doe\\Contacts\\", "F-CONTACTS", 14, 0 },  // its messages cannot be read: 0
        { "Trash\\", "TRASH_FOLDER", 100, 2 },
    };
    // total counts every expected record, address books included. Dividing by total + 1 keeps the
    // last one below 100: with 14 records the root gets 100 / 15 = 6, the trash 1300 / 15 = 86.
    for (size_t i = 0; i < rows.size(); ++i)
        rows[i].percent = static_cast<int>((i + 1) * 100 / (total + 1));
    return rows;
}

void ExpectRows(const std::vector<FolderRow>& expected, const std::vector<FolderRow>& actual)
{
    // Fatal, because the loop uses one index for both lists; the field checks are not, so a single
    // run shows every difference.
    ASSERT_EQ(expected.size(), actual.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE("record " + std::to_string(i + 1) + " " + expected[i].path);
        EXPECT_EQ(expected[i].path, actual[i].path);
        EXPECT_EQ(expected[i].key, actual[i].key);
        EXPECT_EQ(expected[i].kind, actual[i].kind);
        EXPECT_EQ(expected[i].count, actual[i].count);
        EXPECT_EQ(expected[i].percent, actual[i].percent);
    }
}

TEST_F(EngineLogin, DefaultModeReportsTheWholeTreeWithOneAddressBookEntry)
{
    auto record = NewLoginRecord(1);
    // A share that cannot be connected does not stop the login.
    SetText(record->shareUser, L"DOM\\share");
    // User, password and computer name must all be set, or no connection is tried and the test
    // says nothing about a share that fails.
    SetText(record->sharePassword, L"sharepw");
    SetText(record->computerName, L"no-such-host.invalid");
    Run(ENG_REQ_LOGIN_FOLDERS, *record);
    ASSERT_TRUE(m_engine.WaitForReply({ ENG_REP_FOLDERS_DONE, ENG_REP_LOGIN_FAILED }, 30000));
    // Neither user id nor password reaches the login in the default mode.
    EXPECT_EQ("Login\tcmd=\"/@u-?\"\tprompt=I2:0", LoginLine());

    std::vector<FolderRow> expected = SampleFolders(14);
    // One entry stands for the address books. It is record 14 of 14, so its percent is 1400 / 15 =
    // 93. Its key lacks the path's closing backslash, unlike the keys of single books in online
    // mode.
    expected.push_back({ "All AddressBook Contacts\\", "All AddressBook Contacts", 14, 0, 14 * 100 / 15 });
    ExpectRows(expected, FolderRows(m_engine.m_replies));
    EXPECT_EQ(ENG_REP_FOLDERS_DONE, m_engine.m_replies.back().code);
    EXPECT_EQ(0u, m_engine.m_replies.back().data.size());

    // Closing logs out once and lets the session go.
    EXPECT_TRUE(m_engine.Close(10000));
    std::string log = Log();
    EXPECT_EQ(1u, CountLines(log, "Logout"));
    EXPECT_EQ(1u, CountLines(log, "SessionReleased"));
}

TEST_F(EngineLogin, OnlineModeUsesAddressAndPortAndListsEveryAddressBook)
{
    // The converter fills the caching path in every mode; online must not become a caching login.
    auto record = NewLoginRecord(2);
    // With this flag each book gets a record of its own instead of the one common entry: 13
    // folders and 4 books make the total of 17 used below.
    record->showAllAddressBooks = 1;
    Run(ENG_REQ_LOGIN_FOLDERS, *record);
    ASSERT_TRUE(m_engine.WaitForReply({ ENG_REP_FOLDERS_DONE, ENG_REP_LOGIN_FAILED }, 30000));
    EXPECT_EQ("Login\tuser=\"jdoe\"\tcmd=\"/ipa-\"gw.example.test\"/ipp\"1677\"\"\tpassword=\"Secret#1\"\tprompt=I2:1",
              LoginLine());
    std::vector<FolderRow> expected = SampleFolders(17);
    // Quotes inside a name and a name of a single blank must come through unchanged, neither
    // escaped, trimmed nor dropped.
    const char* books[] = { "Novell GroupWise Address Book", "Frequent Contacts", "John's \"Personal\" Book", " " };
    // The books follow the 13 folders, so they take places 14 to 17 and percents 77, 83, 88 and
    // 94.
    int place = 14;
    for (const char* book : books) {
        std::string path = std::string("All AddressBook Contacts\\") + book + "\\";
        expected.push_back({ path, path, 14, 0, place * 100 / 18 });
        ++place;
    }
    ExpectRows(expected, FolderRows(m_engine.m_replies));
    EXPECT_EQ(ENG_REP_FOLDERS_DONE, m_engine.m_replies.back().code);
}

TEST_F(EngineLogin, CachingModeOpensTheMailboxByItsPath)
{
    auto record = NewLoginRecord(3);
    SetText(record->userId, L"ktanaka");
    SetText(record->password, L"Kyoto 2009");
    SetText(record->cachingPath, L"C:\\GroupWise\\Caching\\ktanaka");
    Run(ENG_REQ_LOGIN_FOLDERS, *record);
    ASSERT_TRUE(m_engine.WaitForReply({ ENG_REP_FOLDERS_DONE, ENG_REP_LOGIN_FAILED }, 30000));
    EXPECT_EQ("Login\tuser=\"ktanaka\"\tcmd=\"/pc-\"C:\\GroupWise\\Caching\\ktanaka\"\"\tpassword=\"Kyoto 2009\"\t"
              "prompt=I2:1",
              LoginLine());
    std::vector<FolderRow> rows = FolderRows(m_engine.m_replies);
    // The root, its four folders (named in Japanese), the address-book entry; no trash.
    ASSERT_EQ(6u, rows.size());
    EXPECT_EQ("\xE7\x94\xB0\xE4\xB8\xAD\xE5\x81\xA5\\\xE5\x8F\x97\xE4\xBF\xA1\xE7\xAE\xB1\\", rows[1].path);
    // The kinds equal those of Mailbox, Sent Items, Calendar and Contacts in the sample tree,
    // although the names differ, so a kind cannot rest on the English name.
    const struct { const char* key; int kind; } folders[] = {
        { "K-MAILBOX", 1 }, { "K-SENT", 12 }, { "K-CAL", 6 }, { "K-CONTACTS", 14 } };
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(folders[i].key, rows[i + 1].key);
        EXPECT_EQ(folders[i].kind, rows[i + 1].kind);
    }
}

TEST_F(EngineLogin, RemoteModePassesNoUserAndSkipsAnUnreadableSubtree)
{
    auto record = NewLoginRecord(4);
    SetText(record->remotePath, L"C:\\GroupWise\\Remote\\jdoe");
    // Only the subfolder collection of F-WORK fails; the folder itself can still be read, so its
    // record stays in the list.
    Run(ENG_REQ_LOGIN_FOLDERS, *record, { { L"GW_STANDIN_FAIL_QI", L"Folders:F-WORK" } });
    ASSERT_TRUE(m_engine.WaitForReply({ ENG_REP_FOLDERS_DONE, ENG_REP_LOGIN_FAILED }, 30000));
    // The record does hold a user id, the one that online mode passes, yet no user argument may
    // appear here.
    EXPECT_EQ("Login\tcmd=\"/pr-\"C:\\GroupWise\\Remote\\jdoe\"\"\tpassword=\"Secret#1\"\tprompt=I2:1", LoginLine());
    // Work is reported, its child 2012 is not; everything else is.
    std::vector<FolderRow> expected = SampleFolders(13);
    // Row 3 is F-WORK-2012, behind the root, Mailbox and Work.
    expected.erase(expected.begin() + 3);
    // The rows behind the gap have moved up and the total is one less, so the percents are worked
    // out again: the trash is now record 12 and gets 1200 / 14 = 85.
    for (size_t i = 0; i < expected.size(); ++i)
        expected[i].percent = static_cast<int>((i + 1) * 100 / 14);
    expected.push_back({ "All AddressBook Contacts\\", "All AddressBook Contacts", 14, 0, 13 * 100 / 14 });
    ExpectRows(expected, FolderRows(m_engine.m_replies));
}

TEST_F(EngineLogin, WithoutARootFolderOnly1136Comes)
{
    auto record = NewLoginRecord(1);
    Run(ENG_REQ_LOGIN_FOLDERS, *record, { { L"GW_STANDIN_FAIL_QI", L"Folder:F-ROOT" } });
    ASSERT_TRUE(m_engine.WaitForReply({ ENG_REP_FOLDERS_DONE, ENG_REP_LOGIN_FAILED }, 30000));
    // The login itself works, so the list is closed as usual; without a root neither the trash nor
    // an address-book entry is sent before that.
    EXPECT_EQ(std::vector<UINT>{ ENG_REP_FOLDERS_DONE }, Codes(m_engine.m_replies));
}

TEST_F(EngineLogin, CommandLineModePassesTheOperatorsSwitches)
{
    auto record = NewLoginRecord(5);
    SetText(record->userId, L"");
    SetText(record->commandLine, L"/@u-jdoe /ipa-gw.example.test");
    Run(ENG_REQ_LOGIN, *record);
    ASSERT_TRUE(m_engine.WaitForReply({ ENG_REP_FOLDERS_DONE, ENG_REP_LOGIN_FAILED }, 30000));
    EXPECT_EQ("Login\tcmd=\"/@u-jdoe /ipa-gw.example.test\"\tpassword=\"Secret#1\"\tprompt=I2:1", LoginLine());
    // A login-only request reports no folders: 1136 alone.
    EXPECT_EQ(std::vector<UINT>{ ENG_REP_FOLDERS_DONE }, Codes(m_engine.m_replies));
}

TEST_F(EngineLogin, ArchiveLoginReportsTheArchivesFolders)
{
    auto record = NewLoginRecord(1);
    record->openArchive = 1;
    SetText(record->archivePath, L"C:\\GroupWise\\Archive\\jdoe");
    Run(ENG_REQ_LOGIN_FOLDERS, *record);
    ASSERT_TRUE(m_engine.WaitForReply({ ENG_REP_FOLDERS_DONE, ENG_REP_LOGIN_FAILED }, 30000));
    // Three records divide by four: 25, 50 and 75. The archive has a root of its own and no trash
    // row, but the address-book entry still closes the list.
    ExpectRows({ { "John Doe Archive\\", "A-ROOT", 2, 0, 25 },
                 { "John Doe Archive\\Mailbox\\", "A-MAILBOX", 1, 2, 50 },
                 { "All AddressBook Contacts\\", "All AddressBook Contacts", 14, 0, 75 } },
               FolderRows(m_engine.m_replies));
    EXPECT_NE(std::string::npos, Log().find("GetArchiveAccount\t\"C:\\GroupWise\\Archive\\jdoe\"\n"));
}

TEST_F(EngineLogin, RejectedArchiveFailsTheLoginAndEndsTheEngine)
{
    auto record = NewLoginRecord(1);
    record->openArchive = 1;
    SetText(record->archivePath, L"C:\\GroupWise\\Archive\\nobody");
    Run(ENG_REQ_LOGIN_FOLDERS, *record);
    // The engine ends by itself after a failed login, and the reply it sent before that is
    // recorded during this wait.
    EXPECT_TRUE(m_engine.WaitForExit(30000));
    EXPECT_EQ(std::vector<UINT>{ ENG_REP_LOGIN_FAILED }, Codes(m_engine.m_replies));
    EXPECT_EQ(0u, m_engine.m_replies[0].data.size());  // 1134 carries no data
    std::string log = Log();
    EXPECT_EQ(1u, CountLines(log, "LoginResult\tok"));  // the mailbox login itself worked
    // The session opened for the mailbox must be released although the login as a whole failed.
    EXPECT_EQ(1u, CountLines(log, "SessionReleased"));
}

TEST_F(EngineLogin, MembersTheClientLacksFailCleanly)
{
    // A client without the archive member or the log-out: the archive cannot
    // be opened (the login fails as for a rejected archive) and the engine ends.
    auto record = NewLoginRecord(1);
    record->openArchive = 1;
    SetText(record->archivePath, L"C:\\GroupWise\\Archive\\jdoe");
    Run(ENG_REQ_LOGIN_FOLDERS, *record, { { L"GW_STANDIN_HIDE", L"Account.GetArchiveAccount;Session.Logout" } });
    EXPECT_TRUE(m_engine.WaitForExit(30000));
    EXPECT_EQ(std::vector<UINT>{ ENG_REP_LOGIN_FAILED }, Codes(m_engine.m_replies));
    std::string log = Log();
    EXPECT_EQ(1u, CountLines(log, "UnknownName\tAccount.GetArchiveAccount"));
    EXPECT_EQ(0u, CountLines(log, "GetArchiveAccount\t"));
    EXPECT_EQ(1u, CountLines(log, "UnknownName\tSession.Logout"));
    EXPECT_EQ(1u, CountLines(log, "SessionReleased"));
}

// The Contacts folder goes by its type: ktanaka's folders carry Japanese names.
TEST_F(EngineLogin, LocalisedFoldersKeepTheirRoles)
{
    auto record = NewLoginRecord(2);
    SetText(record->userId, L"ktanaka");
    SetText(record->password, L"Kyoto 2009");
    record->useSentItemsFolder = 1;
    // The engine runs from a folder of its own, so that its item text file is this test's alone.
    TestConverter engine(TempFilePath(L"gwengine-localised") + L"\\");
    // Without the account's contacts book the contacts folder's own is used.
    ASSERT_TRUE(engine.Start({ { L"GW_STANDIN_LOG", m_log }, { L"GW_STANDIN_HIDE", L"Account.ContactsAddressBook" } }));
    // Run would start the fixture's own engine, so this one is started and asked by hand; the log
    // variable given to Start lets Log() read its log.
    ASSERT_EQ(1, engine.Send(ENG_REQ_LOGIN, record.get(), sizeof *record));
    ASSERT_TRUE(engine.WaitForReply({ ENG_REP_FOLDERS_DONE, ENG_REP_LOGIN_FAILED }, 30000));
    std::vector<std::wstring> texts;
    // The text is read while the reply is being handled, because every item uses the same file
    // name and a later one would replace it.
    engine.m_onReply = [&](const Reply& r) -> LRESULT {
        if (r.code == ENG_REP_ITEM_SAVED) {
            std::string bytes = ReadBytes(engine.TempFolder() + L"11comtextjj.t");
            texts.emplace_back(reinterpret_cast<const wchar_t*>(bytes.data()), bytes.size() / 2);
        }
        return 1;
    };
    for (const wchar_t* key : { L"K-CONTACTS", L"K-SENT", L"K-CAL" }) {
        // Replies pile up across the loop. Counting from here keeps the done reply of an earlier
        // folder from ending this wait.
        size_t from = engine.m_replies.size();
        ASSERT_EQ(1, engine.Send(ENG_REQ_SAVE_ITEMS, SaveEverythingRecord(key).get(), sizeof(CSaveRequestRecord)));
        ASSERT_TRUE(engine.WaitForReply({ ENG_REP_FOLDER_DONE }, 30000, from));
    }
    engine.m_onReply = nullptr;
    EXPECT_TRUE(engine.Close(20000));
    ASSERT_EQ(3u, texts.size());
    EXPECT_EQ(0u, texts[0].find(L"ITEM TYPE - CONTACT\r\n"));
    EXPECT_NE(std::wstring::npos, texts[0].find(L"<ITEM>Entry Display Name : \u9234\u6728\u4e00\u90ce</ITEM>"));
    EXPECT_NE(std::wstring::npos, texts[1].find(L"Item ID : K-0002\r\n"));  // not named "Sent Items": an ordinary walk
    EXPECT_NE(std::wstring::npos, texts[1].find(L"Sender Address Kind : internal\r\n"));
    EXPECT_EQ(0u, texts[2].find(L"ITEM TYPE - CALENDAR\r\n"));  // an add-on's appointment class
    // Nothing the engine asked for was missing: it did not need the hidden member.
    EXPECT_EQ(0u, CountLines(Log(), "UnknownName\t")) << Log();
}

// The waits themselves are checked in-process, on a clock of the test's own.
TEST_F(EngineLogin, BatchRetriesReportEachFailureAndReleaseEachSession)
{
    auto record = NewLoginRecord(2);
    record->retryLogin = 1;
    record->batchRun = 1;
    record->retryCount = 3;
    record->retryDelaySeconds = 0;
    Run(ENG_REQ_LOGIN_FOLDERS, *record, { { L"GW_STANDIN_FAIL_LOGINS", L"-1" } });
    EXPECT_TRUE(m_engine.WaitForExit(30000));
    // Every attempt reports its failure as a retry, the last one too; the final failure code
    // follows as a fourth reply.
    const std::vector<UINT> expected = { ENG_REP_LOGIN_RETRY, ENG_REP_LOGIN_RETRY, ENG_REP_LOGIN_RETRY,
                                         ENG_REP_LOGIN_FAILED };
    ASSERT_EQ(expected, Codes(m_engine.m_replies));
    std::string log = Log();
    EXPECT_EQ(3u, CountLines(log, "Login\t"));
    EXPECT_EQ(3u, CountLines(log, "SessionReleased"));  // no session outlives its attempt
}

TEST_F(EngineLogin, RetryThatSucceedsGoesOnToTheTree)
{
    auto record = NewLoginRecord(1);
    record->retryLogin = 1;
    record->batchRun = 1;
    record->retryCount = 3;
    record->retryDelaySeconds = 0;
    Run(ENG_REQ_LOGIN_FOLDERS, *record, { { L"GW_STANDIN_FAIL_LOGINS", L"2" } });
    ASSERT_TRUE(m_engine.WaitForReply({ ENG_REP_FOLDERS_DONE, ENG_REP_LOGIN_FAILED }, 30000));
    std::vector<UINT> codes = Codes(m_engine.m_replies);
    ASSERT_GE(codes.size(), 3u);
    EXPECT_EQ(ENG_REP_LOGIN_RETRY, codes[0]);
    EXPECT_EQ(ENG_REP_LOGIN_RETRY, codes[1]);
    EXPECT_EQ(ENG_REP_FOLDER, codes[2]);
    EXPECT_EQ(ENG_REP_FOLDERS_DONE, codes.back());
    EXPECT_EQ(14u, FolderRows(m_engine.m_replies).size());
}

TEST_F(EngineLogin, WrongPasswordOutsideABatchFailsAtOnce)
{
    auto record = NewLoginRecord(2);
    SetText(record->password, L"wrong");
    record->retryLogin = 1;  // retries apply to batch runs only
    record->batchRun = 0;
    // Five are asked for, so a single Login line below shows that batchRun decides and not the
    // count.
    record->retryCount = 5;
    Run(ENG_REQ_LOGIN_FOLDERS, *record);
    EXPECT_TRUE(m_engine.WaitForExit(30000));
    EXPECT_EQ(std::vector<UINT>{ ENG_REP_LOGIN_FAILED }, Codes(m_engine.m_replies));
    EXPECT_EQ(1u, CountLines(Log(), "Login\t"));
}

}  // namespace

namespace {

// A store written by tools/gen_mailbox.py (the ctest entry generated_store_tree
// makes one and names it here): every generated item is counted in the tree.
TEST(GeneratedStore, TreeCountsEveryItem)
{
    const char* store = getenv("GW_GENERATED_STORE");
    const char* items = getenv("GW_GENERATED_ITEMS");
    const char* folders = getenv("GW_GENERATED_FOLDERS");
    // All three values are needed; without one of them the test is skipped, so a plain run of the
    // test program does not fail for want of a generated store.
    if (!store || !items || !folders)
        GTEST_SKIP() << "run through the generated_store_tree test";
    TestConverter engine;
    auto record = NewLoginRecord(1);
    ASSERT_TRUE(engine.Start({ { L"GW_STANDIN_STORE", WinePath(store) } }));
    ASSERT_EQ(1, engine.Send(ENG_REQ_LOGIN_FOLDERS, record.get(), sizeof *record));
    ASSERT_TRUE(engine.WaitForReply({ ENG_REP_FOLDERS_DONE, ENG_REP_LOGIN_FAILED }, 120000));
    std::vector<FolderRow> rows = FolderRows(engine.m_replies);
    long total = 0;
    size_t folderRows = 0;
    // Trash (100) and contacts or address-book rows (14) stay out of both sums, so the generator's
    // numbers must leave them out too.
    for (const auto& row : rows)
        if (row.kind != 100 && row.kind != 14) {
            total += row.count;
            ++folderRows;
        }
    EXPECT_EQ(atol(items), total);
    EXPECT_EQ(static_cast<size_t>(atol(folders)) + 1, folderRows);  // and the root
    ASSERT_GE(rows.size(), 3u);
    EXPECT_EQ("TRASH_FOLDER", rows[rows.size() - 2].key);
    EXPECT_GT(rows[rows.size() - 2].count, 0);
    EXPECT_LT(rows.back().percent, 100);
}

}  // namespace

namespace {

void WriteStoreFile(const std::wstring& root, const std::wstring& rel, const std::string& text)
{
    std::wstring path = root + rel;
    for (size_t p = path.find(L'\\', 3); p != std::wstring::npos; p = path.find(L'\\', p + 1))
        CreateDirectoryW(path.substr(0, p).c_str(), nullptr);
    HANDLE h = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD written = 0;
    WriteFile(h, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    CloseHandle(h);
}

// Works from the bottom up, because RemoveDirectoryW takes only empty directories. dir comes
// without a closing backslash.
void DeleteTree(const std::wstring& dir)
{
    WIN32_FIND_DATAW fd;
    HANDLE h = FindFirstFileW((dir + L"\\*").c_str(), &fd);
    if (h != INVALID_HANDLE_VALUE) {
        do {
            std::wstring name = fd.cFileName;
            if (name == L"." || name == L"..")
                continue;
            std::wstring full = dir + L"\\" + name;
            if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                DeleteTree(full);
            else
                DeleteFileW(full.c_str());
        } while (FindNextFileW(h, &fd));
        FindClose(h);
    }
    RemoveDirectoryW(dir.c_str());
}

// Names and identifiers longer than the record's fields: a path is cut and
// left without the closing backslash that every whole path has, so that it is
// never taken for its parent's; a folder whose key cannot fit gets no record
// (a cut key would name no folder), its subfolders still do.
TEST(EngineLongNames, RecordFieldsAreNeverOverrun)
{
    std::wstring root = TempFilePath(L"gwengine-longnames") + L"\\";
    // One name of 600 fits into the 1000 characters of a path, two do not, and a key of 600 is
    // longer than its field of 500.
    const std::string longA(600, 'A'), longB(600, 'B'), longKey(600, 'K');
    // The tree is Root with the folders a and k; b lies in a, and c lies in k. Each index.txt
    // lists the subfolders to be read.
    WriteStoreFile(root, L"store.ini", "[postoffice]\ndefault-user=u\n[user u]\nmailbox=box\n");
    WriteStoreFile(root, L"box\\mailbox.ini", "owner=U\n");
    WriteStoreFile(root, L"box\\root\\folder.ini", "name=Root\nid=R\ntype=2\n");
    WriteStoreFile(root, L"box\\root\\index.txt", "folder a\nfolder k\n");
    WriteStoreFile(root, L"box\\root\\a\\folder.ini", "name=" + longA + "\nid=A\n");
    WriteStoreFile(root, L"box\\root\\a\\index.txt", "folder b\n");
    WriteStoreFile(root, L"box\\root\\a\\b\\folder.ini", "name=" + longB + "\nid=B\n");
    WriteStoreFile(root, L"box\\root\\k\\folder.ini", "name=Long key\nid=" + longKey + "\n");
    WriteStoreFile(root, L"box\\root\\k\\index.txt", "folder c\n");
    WriteStoreFile(root, L"box\\root\\k\\c\\folder.ini", "name=Child\nid=C\n");
    {
        TestConverter engine;
        auto record = NewLoginRecord(1);
        ASSERT_TRUE(engine.Start({ { L"GW_STANDIN_STORE", root } }));
        ASSERT_EQ(1, engine.Send(ENG_REQ_LOGIN_FOLDERS, record.get(), sizeof *record));
        ASSERT_TRUE(engine.WaitForReply({ ENG_REP_FOLDERS_DONE, ENG_REP_LOGIN_FAILED }, 30000));
        std::vector<FolderRow> rows = FolderRows(engine.m_replies);
        // Root, a, b, c and the address-book entry; only k has no record.
        ASSERT_EQ(5u, rows.size());
        EXPECT_EQ("Root\\", rows[0].path);
        EXPECT_EQ("Root\\" + longA + "\\", rows[1].path);
        EXPECT_EQ("B", rows[2].key);
        // 1000 characters less the terminator leave 999: 5 for "Root\", 601 for the first name and
        // its backslash, 393 of the second name's 600.
        EXPECT_EQ(999u, rows[2].path.size());
        EXPECT_EQ(0u, rows[2].path.find("Root\\" + longA + "\\BBB"));
        EXPECT_EQ('B', rows[2].path.back());
        EXPECT_EQ("Root\\Long key\\Child\\", rows[3].path);
        EXPECT_EQ("C", rows[3].key);
        EXPECT_EQ("All AddressBook Contacts", rows[4].key);
        for (const auto& row : rows)
            EXPECT_LT(row.percent, 100);
        EXPECT_EQ(ENG_REP_FOLDERS_DONE, engine.m_replies.back().code);
    }
    DeleteTree(root.substr(0, root.size() - 1));
}

}  // namespace
