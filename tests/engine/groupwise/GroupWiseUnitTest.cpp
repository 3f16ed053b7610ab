// The engine's GroupWise pieces called in-process: login arguments per mode,
// the share path, retry bounds, COM balance, sender text, attachment names,
// the text limit and the item selection filters.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "TestConverter.h"
#include "classlib/ComDispatch.h"
#include "engine/EngineDlg.h"
#include "engine/EngineState.h"
#include "engine/EngineUtil.h"
#include "engine/EngineWork.h"
#include "engine/FolderTree.h"
#include "engine/GroupWiseLogin.h"
#include "engine/ItemFilters.h"
#include "engine/ItemLoop.h"
#include "groupwise/StandInSwitches.h"
#include "engine/ItemText.h"
#include "groupwise/GwInterfaceIds.h"

namespace {

// All login fields are filled whatever the mode, so a text that turns up under the wrong mode is
// caught. The share fields are left for the share test to fill one after another.
std::unique_ptr<CEngineLoginRecord> FullRecord(int mode)
{
    auto r = NewRecord<CEngineLoginRecord>();
    r->mode = mode;
    SetText(r->userId, L"jdoe");
    SetText(r->password, L"pw");
    SetText(r->address, L"10.1.2.3");
    SetText(r->port, L"1677");
    SetText(r->cachingPath, L"C:\\Caching");
    SetText(r->remotePath, L"D:\\Remote box");
    SetText(r->commandLine, L"/ph-\\\\server\\po");
    return r;
}

// A null text means that the matching flag must be false, which is not the same as an empty text
// being passed.
struct ArgsCase {
    int mode;
    const wchar_t* user;     // null: not passed
    const wchar_t* command;  // null: not passed
    const wchar_t* password; // null: not passed
    short prompt;
};

TEST(LoginArguments, EachModeBuildsItsOwnArguments)
{
    // The same full record is used for every row, so the differences come from mode alone. Modes 0
    // and 6 lie outside the five known ones and pass nothing but the prompt.
    const ArgsCase cases[] = {
        { 1, nullptr, L"/@u-?", nullptr, 0 },
        { 2, L"jdoe", L"/ipa-\"10.1.2.3\"/ipp\"1677\"", L"pw", 1 },  // the caching path is not looked at
        { 3, L"jdoe", L"/pc-\"C:\\Caching\"", L"pw", 1 },
        { 4, nullptr, L"/pr-\"D:\\Remote box\"", L"pw", 1 },
        { 5, L"jdoe", L"/ph-\\\\server\\po", L"pw", 1 },
        { 0, nullptr, nullptr, nullptr, 1 },
        { 6, nullptr, nullptr, nullptr, 1 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        CLoginArguments a = BuildLoginArguments(*FullRecord(c.mode));
        EXPECT_EQ(c.user != nullptr, a.hasUserId);
        EXPECT_EQ(c.command != nullptr, a.hasCommandLine);
        EXPECT_EQ(c.password != nullptr, a.hasPassword);
        EXPECT_EQ(c.user ? c.user : L"", c.user ? a.userId : std::wstring());
        EXPECT_EQ(c.command ? c.command : L"", c.command ? a.commandLine : std::wstring());
        EXPECT_EQ(c.password ? c.password : L"", c.password ? a.password : std::wstring());
        EXPECT_EQ(c.prompt, a.prompt);
    }
}

TEST(LoginArguments, EmptyFieldsAreNotPassed)
{
    auto r = FullRecord(2);
    SetText(r->address, L"");
    SetText(r->port, L"");
    SetText(r->password, L"");
    CLoginArguments a = BuildLoginArguments(*r);
    EXPECT_FALSE(a.hasCommandLine);
    EXPECT_FALSE(a.hasPassword);
    EXPECT_TRUE(a.hasUserId);
    // One of the two fields is enough for a command line; the switch for the empty one is simply
    // missing.
    SetText(r->port, L"1677");
    EXPECT_EQ(L"/ipp\"1677\"", BuildLoginArguments(*r).commandLine);
    r->mode = 3;
    SetText(r->cachingPath, L"");
    EXPECT_FALSE(BuildLoginArguments(*r).hasCommandLine);
}

TEST(LoginArguments, UnterminatedFieldsStopAtTheirEnd)
{
    auto r = FullRecord(5);
    // Every element is overwritten, so neither text has a terminator and a plain string copy would
    // run on into the fields behind it.
    for (auto& ch : r->commandLine)
        ch = L'x';
    for (auto& ch : r->userId)
        ch = L'u';
    r->openArchive = 0x55;  // the byte after commandLine's neighbours must not leak in
    CLoginArguments a = BuildLoginArguments(*r);
    // These are the full lengths of the arrays, one more than a terminated text could have.
    EXPECT_EQ(2000u, a.commandLine.size());
    EXPECT_EQ(1000u, a.userId.size());
}

TEST(LoginArguments, ShareIsConnectedOnlyWithAllThreeFields)
{
    auto r = FullRecord(1);
    SetText(r->cachingPath, L"\\\\files\\cache\\jdoe");
    SetText(r->remotePath, L"files\\remote\\jdoe");
    EXPECT_EQ(L"", ShareConnectPath(*r));
    SetText(r->shareUser, L"DOM\\user");
    SetText(r->sharePassword, L"sharepw");
    EXPECT_EQ(L"", ShareConnectPath(*r));
    SetText(r->computerName, L"fileserver");
    // Every path is filled, as the converter does: the remote path goes first in every mode,
    // then the caching path, then the computer.
    for (int mode = 1; mode <= 5; ++mode) {
        r->mode = mode;
        EXPECT_EQ(L"files\\remote\\jdoe", ShareConnectPath(*r)) << mode;
    }
    SetText(r->remotePath, L"");
    for (int mode = 1; mode <= 5; ++mode) {
        r->mode = mode;
        EXPECT_EQ(L"\\\\files\\cache\\jdoe", ShareConnectPath(*r)) << mode;
    }
    SetText(r->cachingPath, L"");
    r->mode = 4;
    EXPECT_EQ(L"fileserver", ShareConnectPath(*r));
}

TEST(LoginArguments, RetriesTakeTheRequestedCountAndDelay)
{
    auto r = FullRecord(1);
    r->retryLogin = 1;
    r->batchRun = 1;
    // At least one attempt is made for a count of 0 or below, and a negative delay means no wait.
    // 2,000,000,000 seconds would be 2 * 10^12 ms, beyond 32 bits; the limit 0xFFFFFFFE stays one
    // below INFINITE, with which Sleep would not return.
    const struct { int count, delay, attempts; unsigned long wait; } cases[] = {
        { 3, 5, 3, 5000 }, { 0, 5, 1, 5000 }, { -4, -1, 1, 0 }, { 1, 0, 1, 0 },
        { 5000, 7200, 5000, 7200000 },  // a count and a delay as large as asked
        // A delay beyond what a wait holds is the longest wait, not one wrapped round.
        { 2000000000, 2000000000, 2000000000, 0xFFFFFFFEul },
    };
    for (const auto& c : cases) {
        r->retryCount = c.count;
        r->retryDelaySeconds = c.delay;
        EXPECT_EQ(c.attempts, LoginAttempts(*r)) << c.count;
        EXPECT_EQ(c.wait, LoginRetryWaitMs(*r)) << c.delay;
    }
    // retryLogin is still 1 here, so batchRun alone brings the count of 3 down to one attempt.
    r->batchRun = 0;
    r->retryCount = 3;
    EXPECT_EQ(1, LoginAttempts(*r));
}

// In-process logins against the stand-in.
class InProcessLogin : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetEnvironmentVariableW(L"GW_STANDIN_STORE", SampleStorePath().c_str());
        m_log = TempFilePath(L"gwengine-unit.log");
        DeleteFileW(m_log.c_str());
        SetEnvironmentVariableW(L"GW_STANDIN_LOG", m_log.c_str());
        SetEnvironmentVariableW(L"GW_STANDIN_FAIL_LOGINS", nullptr);
        SetStandInSwitch(L"GW_STANDIN_FAIL_ITEM", nullptr);
    }
    void TearDown() override
    {
        // Logging out writes to the log as well, so it comes before the file is deleted. It also
        // ends the session of a test that left early.
        LogoutGroupWise();
        DeleteFileW(m_log.c_str());
    }
    std::wstring m_log;
};

TEST_F(InProcessLogin, ComStaysBalancedHoweverOftenLogoutRuns)
{
    ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));  // the window's own initialisation
    {
        CGroupWiseEngineDlg dialog;
        std::memset(&dialog.m_loginRequest, 0, sizeof dialog.m_loginRequest);
        dialog.m_loginRequest.mode = 1;
        ASSERT_EQ(1, dialog.Login());
        EXPECT_NE(nullptr, EngineState().m_account);
        ASSERT_EQ(1, dialog.Login());  // a second attempt replaces the first session
        // Only the first call has a session to end. The others must neither fail nor lower the COM
        // count a second time.
        for (int i = 0; i < 3; ++i)
            LogoutGroupWise();
        EXPECT_EQ(nullptr, EngineState().m_session);
        EXPECT_EQ(nullptr, EngineState().m_account);
    }
    // The logouts released the login's initialisation once: the window's is still in force.
    EXPECT_EQ(S_FALSE, CoInitialize(nullptr));
    // S_FALSE says that COM was still initialised on this thread; one release too many would have
    // given S_OK. That probe counted as an initialisation too, so two calls balance it and the one
    // at the top.
    CoUninitialize();
    CoUninitialize();
    std::string log = ReadBytes(m_log);
    EXPECT_EQ(std::string::npos, log.find("LoginResult\tfailed"));
    // Two sessions, both logged out and released.
    size_t released = 0;
    for (size_t p = log.find("SessionReleased"); p != std::string::npos; p = log.find("SessionReleased", p + 1))
        ++released;
    EXPECT_EQ(2u, released);
}

// Each way an attempt fails hands its own fixed text to the engine's diagnostic sink.
TEST_F(InProcessLogin, FailedAttemptsHandTheirFixedTextsToTheDiagnosticSink)
{
    ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
    // Each row breaks one step of the login and leaves the others whole: the Login call, the
    // account's interface, then the archive.
    const struct {
        const wchar_t* failLogins;
        const wchar_t* failQi;
        const wchar_t* archive;  // null: the mailbox itself
        const wchar_t* text;
    } cases[] = {
        { L"-1", nullptr, nullptr, L"Could not login\r\n" },
        { nullptr, L"Account", nullptr, L"QueryInterface on IID_IGWAccount Failed\r\n" },
        { nullptr, nullptr, L"C:\\no such archive", L"GetArchiveAccount Failed\r\n" },
    };
    for (const auto& c : cases) {
        // Set for every row, null included, so that a failure arranged for one row does not carry
        // over into the next.
        SetEnvironmentVariableW(L"GW_STANDIN_FAIL_LOGINS", c.failLogins);
        SetStandInSwitch(L"GW_STANDIN_FAIL_QI", c.failQi);
        CGroupWiseEngineDlg dialog;
        std::memset(&dialog.m_loginRequest, 0, sizeof dialog.m_loginRequest);
        dialog.m_loginRequest.mode = 1;
        if (c.archive) {
            dialog.m_loginRequest.openArchive = 1;
            SetText(dialog.m_loginRequest.archivePath, c.archive);
        }
        BeginItemDiagnostics();
        EXPECT_EQ(0, dialog.Login()) << Utf8(c.text);
        EXPECT_EQ(std::wstring(c.text), std::wstring(TakeItemDiagnostics().GetString()));
        LogoutGroupWise();
    }
    SetEnvironmentVariableW(L"GW_STANDIN_FAIL_LOGINS", nullptr);
    // SetUp does not clear this switch; left set, it would fail the account query in later tests.
    SetStandInSwitch(L"GW_STANDIN_FAIL_QI", nullptr);
    CoUninitialize();
}

// The waits between attempts, on a clock of the test's own: one of the
// requested length after every failed attempt, the last included.
std::vector<unsigned long> g_pauses;

TEST_F(InProcessLogin, RetriesPauseTheRequestedTimeAfterEachFailedAttempt)
{
    ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
    // The pause function is a global hook. It is kept here and put back at the end, so later
    // logins in this process pause as usual.
    void (*sleep)(unsigned long) = g_loginRetryPause;
    // A lambda without captures turns into a plain function pointer, which is why the list of
    // pauses is a global and not a local.
    g_loginRetryPause = [](unsigned long milliseconds) { g_pauses.push_back(milliseconds); };
    // failures is the number of logins that fail first, -1 for all. With 2 failures, 4 attempts
    // and a delay of 2 seconds there are two pauses of 2000 ms, and the third login succeeds. A
    // negative delay still pauses, for 0 ms.
    struct Case {
        int failures, count, delay;
        bool loggedIn;
        std::vector<unsigned long> pauses;
    } cases[] = {
        { -1, 3, 7, false, { 7000, 7000, 7000 } },
        { 2, 4, 2, true, { 2000, 2000 } },
        { -1, 3, -5, false, { 0, 0, 0 } },
        { 0, 3, 7, true, {} },
    };
    for (const Case& c : cases) {
        g_pauses.clear();
        SetEnvironmentVariableW(L"GW_STANDIN_FAIL_LOGINS", std::to_wstring(c.failures).c_str());
        CGroupWiseEngineDlg dialog;
        std::memset(&dialog.m_loginRequest, 0, sizeof dialog.m_loginRequest);
        dialog.m_loginRequest.mode = 1;
        dialog.m_loginRequest.retryLogin = 1;
        dialog.m_loginRequest.batchRun = 1;
        dialog.m_loginRequest.retryCount = c.count;
        dialog.m_loginRequest.retryDelaySeconds = c.delay;
        EXPECT_EQ(c.loggedIn, LoginWithRetries(dialog, false)) << c.failures;
        EXPECT_EQ(c.pauses, g_pauses) << c.failures;
        LogoutGroupWise();
    }
    // Without batch retrying a failed login is not retried, so nothing waits.
    g_pauses.clear();
    SetEnvironmentVariableW(L"GW_STANDIN_FAIL_LOGINS", L"-1");
    CGroupWiseEngineDlg single;
    // batchRun stays 0 after this, so the count of 3 and the 7 seconds set below have no effect.
    std::memset(&single.m_loginRequest, 0, sizeof single.m_loginRequest);
    single.m_loginRequest.mode = 1;
    single.m_loginRequest.retryLogin = 1;
    single.m_loginRequest.retryCount = 3;
    single.m_loginRequest.retryDelaySeconds = 7;
    EXPECT_FALSE(LoginWithRetries(single, false));
    EXPECT_TRUE(g_pauses.empty());
    SetEnvironmentVariableW(L"GW_STANDIN_FAIL_LOGINS", nullptr);
    g_loginRetryPause = sleep;
    CoUninitialize();
}

// Messages of a small store written by the test.
class ItemTexts : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_root = TempFilePath(L"gwunit-store") + L"\\";
        Write(L"store.ini", "[postoffice]\ndefault-user=u\n[user u]\nmailbox=box\n");
        Write(L"box\\mailbox.ini", "owner=U\n");
        // The index lists the ten item files written below; each holds only the lines its tests
        // need, so a missing line, such as created or from, is part of the case.
        Write(L"box\\root\\index.txt",
              "item both.item\nitem at.item\nitem addr.item\nitem none.item\nitem atts.item\nitem noatt.item\n"
              "item appt.item\nitem task.item\nitem delivered.item\nitem old.item\n");
        Write(L"box\\root\\old.item", "id=old\ncreated=1850-06-01 09:00\nbody:\n");
        Write(L"box\\root\\appt.item", "id=appt\nclass=GW.MESSAGE.APPOINTMENT\ncreated=2009-03-05 10:00\nbody:\n");
        Write(L"box\\root\\delivered.item", "id=delivered\ndelivered=2009-03-05 10:00\nbody:\n");
        Write(L"box\\root\\task.item", "id=task\nclass=GW.MESSAGE.TASK.XYZ\ncreated=2009-03-05 10:00\nbody:\n");
        Write(L"box\\root\\both.item", "id=both\nfrom=Ann Example\nsender=Ann Example <ann@x.test>\nbody:\n");
        Write(L"box\\root\\at.item", "id=at\nfrom=ann@x.test (Ann)\nsender=Other <other@x.test>\nbody:\n");
        Write(L"box\\root\\addr.item", "id=addr\nsender=bob@x.test\nbody:\n");
        Write(L"box\\root\\none.item", "id=none\nbody:\n");
        Write(L"box\\root\\atts.item",
              "id=atts\nattach=a.doc|f.txt\nattach=b.xls|f.txt\nattach-hidden=TEXT.htm|f.txt\n"
              "attach=|f.txt\nbody:\n");
        Write(L"box\\root\\noatt.item", "id=noatt\nbody:\n");
        Write(L"box\\root\\f.txt", "x\n");
        SetEnvironmentVariableW(L"GW_STANDIN_STORE", m_root.c_str());
        SetEnvironmentVariableW(L"GW_STANDIN_LOG", nullptr);
        SetStandInSwitch(L"GW_STANDIN_FAIL_ITEM", nullptr);
        CoInitialize(nullptr);
        IDispatch* session = nullptr;
        ASSERT_EQ(S_OK, CoCreateInstance(CLSID_GWSession, nullptr, CLSCTX_INPROC_SERVER, IID_IGWSession,
                                         reinterpret_cast<void**>(&session)));
        // Every reference goes into m_held as soon as it is obtained: session 0, account 1, root
        // folder 2, messages 3. One test takes the root by this index, so the order must stay.
        m_held.push_back(session);
        VARIANT result;
        ASSERT_EQ(S_OK, CComDispatch::CallMethod(session, L"Login", &result));
        IDispatch* account = CComDispatch::Query(V_UNKNOWN(&result), IID_IGWAccount);
        VariantClear(&result);
        ASSERT_NE(nullptr, account);
        m_held.push_back(account);
        IDispatch* root = CComDispatch::GetObject(account, L"RootFolder", IID_IGWFolder);
        m_held.push_back(root);
        m_messages = CComDispatch::GetObject(root, L"Messages", IID_IGWMessages);
        m_held.push_back(m_messages);
    }
    void TearDown() override
    {
        // Released in reverse order, so that messages go before their folder and the session goes
        // last. Null entries are skipped, so a pointer may be stored before it is known to be
        // good.
        for (auto it = m_held.rbegin(); it != m_held.rend(); ++it)
            if (*it)
                (*it)->Release();
        CoUninitialize();
        // Directories can be removed only when empty, so every file that SetUp writes has to be
        // named here, and box\root goes before box.
        const wchar_t* files[] = { L"box\\root\\old.item", L"box\\root\\delivered.item", L"box\\root\\appt.item", L"box\\root\\task.item", L"box\\root\\f.txt", L"box\\root\\noatt.item", L"box\\root\\atts.item",
                                   L"box\\root\\none.item", L"box\\root\\addr.item", L"box\\root\\at.item",
                                   L"box\\root\\both.item", L"box\\root\\index.txt", L"box\\mailbox.ini",
                                   L"store.ini" };
        for (const wchar_t* f : files)
            DeleteFileW((m_root + f).c_str());
        RemoveDirectoryW((m_root + L"box\\root").c_str());
        RemoveDirectoryW((m_root + L"box").c_str());
        RemoveDirectoryW(m_root.c_str());
    }
    void Write(const std::wstring& rel, const std::string& text)
    {
        std::wstring path = m_root + rel;
        for (size_t p = path.find(L'\\', 3); p != std::wstring::npos; p = path.find(L'\\', p + 1))
            CreateDirectoryW(path.substr(0, p).c_str(), nullptr);
        ASSERT_TRUE(WriteBytes(path, text)) << Utf8(path);
    }
    // The reference belongs to m_held and is released in TearDown; callers use the pointer without
    // releasing it.
    IDispatch* Message(const wchar_t* id)
    {
        IDispatch* m = CComDispatch::GetItemByKey(m_messages, id, IID_IGWMessage);
        m_held.push_back(m);
        return m;
    }
    std::wstring m_root;
    IDispatch* m_messages = nullptr;
    std::vector<IDispatch*> m_held;
};

TEST_F(ItemTexts, SenderTextFromFromTextAndAddress)
{
    // For "both" the name comes from the from line and the address from between the brackets of
    // the sender line. "addr" has no from text, so its address stands in both places.
    const struct { const wchar_t* id; const wchar_t* text; } cases[] = {
        { L"both", L"Ann Example<ann@x.test>" },  // no blank before '<'
        { L"at", L"ann@x.test (Ann)" },           // the address is not read
        { L"addr", L"bob@x.test<bob@x.test>" },
        { L"none", L"" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(CString(c.text), GetItemSenderText(Message(c.id))) << Utf8(c.id);
    EXPECT_EQ(CString(), GetItemSenderText(nullptr));
}

TEST_F(ItemTexts, AttachmentNamesInCollectionOrderSkippingUnreadableOnes)
{
    CStringArray names;
    // The array is not empty, which shows that names are added behind what is there: 1 + 4 = 5.
    names.Add(L"kept");
    GetAttachmentNames(Message(L"atts"), names);
    ASSERT_EQ(5, names.GetSize());
    EXPECT_EQ(CString(L"kept"), names[0]);
    EXPECT_EQ(CString(L"a.doc"), names[1]);
    EXPECT_EQ(CString(L"b.xls"), names[2]);
    EXPECT_EQ(CString(L"TEXT.htm"), names[3]);
    EXPECT_EQ(CString(L""), names[4]);  // an attachment without a name

    // The position counts from 1, so b.xls is the one that fails. It drops out without leaving a
    // gap, and the nameless attachment is still third.
    SetStandInSwitch(L"GW_STANDIN_FAIL_ITEM", L"Attachments:atts:2");
    CStringArray some;
    GetAttachmentNames(Message(L"atts"), some);
    ASSERT_EQ(3, some.GetSize());
    EXPECT_EQ(CString(L"a.doc"), some[0]);
    EXPECT_EQ(CString(L"TEXT.htm"), some[1]);

    // A name that cannot be read is an empty name, never another member's text.
    SetStandInSwitch(L"GW_STANDIN_FAIL_ITEM", nullptr);
    SetStandInSwitch(L"GW_STANDIN_HIDE", L"Attachment.DisplayName");
    CStringArray unnamed;
    GetAttachmentNames(Message(L"atts"), unnamed);
    // Taken back before the checks, because a fatal assertion leaves the test at once and neither
    // fixture's SetUp clears this switch.
    SetStandInSwitch(L"GW_STANDIN_HIDE", nullptr);
    ASSERT_EQ(4, unnamed.GetSize());
    for (INT_PTR i = 0; i < unnamed.GetSize(); ++i)
        EXPECT_EQ(CString(), unnamed[i]) << i;

    CStringArray none;
    GetAttachmentNames(Message(L"noatt"), none);
    GetAttachmentNames(nullptr, none);
    EXPECT_EQ(0, none.GetSize());
}

TEST_F(ItemTexts, TypeFlagsDecideBeforeTheDate)
{
    // A reference into the engine's global state, which IsItemSelected reads. The copy below is
    // put back at the end, or later tests would run with these flags.
    CSaveOptions& options = EngineState().m_saveOptions;
    const CSaveOptions saved = options;
    options = CSaveOptions();
    options.dateFilterMode = 2;  // no date filter
    const struct { uint8_t mail, calendar, tasks; bool both, appt, task; } cases[] = {
        { 1, 1, 1, true, true, true },
        { 0, 1, 1, false, true, true },
        { 1, 0, 1, true, false, true },
        { 1, 1, 0, true, true, false },  // a task is never exported without the task flag
    };
    for (const auto& c : cases) {
        options.includeMail = c.mail;
        options.includeCalendar = c.calendar;
        options.includeTasks = c.tasks;
        EXPECT_EQ(c.both, IsItemSelected(Message(L"both")));  // a mail without a class line
        EXPECT_EQ(c.appt, IsItemSelected(Message(L"appt")));
        EXPECT_EQ(c.task, IsItemSelected(Message(L"task")));
    }
    // The creation date goes through the date filter; an item without one matches no range,
    // whatever its delivered date.
    options.dateFilterMode = 1;
    options.dateRangeCount = 1;
    // The appointment was created on 5 March 2009 at 10:00. A range of that single day includes
    // it, and one that starts on 6 March does not.
    strcpy(options.dateRanges[0], "03/05/2009$03/05/2009");
    EXPECT_TRUE(IsItemSelected(Message(L"appt")));
    EXPECT_FALSE(IsItemSelected(Message(L"delivered")));
    strcpy(options.dateRanges[0], "03/06/2009$03/31/2009");
    EXPECT_FALSE(IsItemSelected(Message(L"appt")));
    EXPECT_FALSE(IsItemSelected(Message(L"delivered")));
    EXPECT_FALSE(IsItemSelected(nullptr));
    // A date before 1900 is a date like any other.
    strcpy(options.dateRanges[0], "06/01/1850$06/01/1850");
    // OLE dates count from 30 December 1899, so this one is negative; its time of 09:00 must not
    // push it out of its day.
    EXPECT_TRUE(IsItemSelected(Message(L"old")));
    EXPECT_FALSE(IsItemSelected(Message(L"appt")));
    options = saved;
}

// A folder whose messages, or a preview whose message, cannot be had says so to the diagnostic sink.
TEST_F(ItemTexts, MissingMessagesAreReportedByTheirInterface)
{
    IDispatch* root = m_held[2];
    CString path, text;
    SetStandInSwitch(L"GW_STANDIN_FAIL_QI", L"Messages");
    BeginItemDiagnostics();
    ProcessFolderItems(root, LOOP_MODE_LIST, false);
    EXPECT_EQ(std::wstring(L"QueryInterface Failed on IID_IGWMessages\r\n"), TakeItemDiagnostics().GetString());
    BeginItemDiagnostics();
    PreviewFolderItem(root, L"appt", path, text);
    EXPECT_EQ(std::wstring(L"QueryInterface Failed on IID_IGWMessages\r\n"), TakeItemDiagnostics().GetString());
    // The collection works again, so the next failure is that of the single message; the two texts
    // differ only in the last letter of the interface.
    SetStandInSwitch(L"GW_STANDIN_FAIL_QI", nullptr);
    BeginItemDiagnostics();
    PreviewFolderItem(root, L"no such item", path, text);
    EXPECT_EQ(std::wstring(L"QueryInterface Failed on IID_IGWMessage\r\n"), TakeItemDiagnostics().GetString());
    EXPECT_TRUE(path.IsEmpty());
    EXPECT_TRUE(text.IsEmpty());
}

TEST(TextLimit, CutsAtTheFieldSize)
{
    // The limit is 65535 characters: 65536 loses one, 70000 loses 4465, and shorter texts stay as
    // they are.
    const struct { int length, expected; } cases[] = { { 0, 0 }, { 65534, 65534 }, { 65535, 65535 }, { 65536, 65535 },
                                                       { 70000, 65535 } };
    for (const auto& c : cases) {
        CString text(L'x', c.length);
        // The last character is marked, so a text at or below the limit can be shown to have kept
        // its end. An empty text has no position to set.
        if (c.length)
            text.SetAt(c.length - 1, L'z');
        LimitTextLength(text);
        EXPECT_EQ(c.expected, text.GetLength()) << c.length;
        if (c.length == c.expected && c.length) {
            EXPECT_EQ(L'z', text[c.length - 1]);
        }
    }
}

TEST(ItemType, FromClassName)
{
    // Case does not matter, and the name may begin before the class text. At its end the two
    // differ: APPOINTMENT.X is an appointment but APPOINTMENTS is not, while TASKLIST still counts
    // as a task. The other names are mail, the empty one included.
    const struct { const wchar_t* name; int type; } cases[] = {
        { L"GW.MESSAGE.APPOINTMENT", ITEM_TYPE_APPOINTMENT }, { L"gw.message.appointment", ITEM_TYPE_APPOINTMENT },
        { L"GW.MESSAGE.APPOINTMENT.X", ITEM_TYPE_APPOINTMENT }, { L"GW.MESSAGE.TASK", ITEM_TYPE_TASK },
        { L"GW.MESSAGE.TASK.XYZ", ITEM_TYPE_TASK },             { L"x.gw.message.task", ITEM_TYPE_TASK },
        { L"GW.MESSAGE.TASKLIST", ITEM_TYPE_TASK },             { L"GW.MESSAGE.APPOINTMENTS", ITEM_TYPE_MAIL },
        { L"GW.MESSAGE.MAIL", ITEM_TYPE_MAIL },                { L"GW.MESSAGE.DOCUMENTREFERENCE", ITEM_TYPE_MAIL },
        { L"GW.MESSAGE.NOTE", ITEM_TYPE_MAIL },                { L"", ITEM_TYPE_MAIL },
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.type, ItemTypeFromClassName(c.name)) << Utf8(c.name);
}

DATE At(int y, int m, int d, int hh = 0, int mm = 0)
{
    DATE day = 0;
    EXPECT_TRUE(MakeDate(y, m, d, day));
    // An OLE date counts whole days and holds the time as a fraction: 14:00 adds 840 / 1440 =
    // 0.583. Adding it is right only from 30 December 1899 on, since before that the time counts
    // away from zero.
    return day + (hh * 60 + mm) / 1440.0;
}

// (item date, mode, period, ranges) -> selected.
struct FilterCase {
    const char* what;
    DATE item;
    // 0 selects by period, 1 by the ranges; other values put no limit on the date.
    int mode;
    // An index into the engine's table of periods, not a number of days: 1 is 7 days, 2 is 14, 4
    // is 30, 8 is 365 and 10 is 1095; 0 has no limit.
    int period;
    std::vector<const char*> ranges;
    DATE now;
    bool selected;
};

TEST(SelectionFilter, TableOfDatesModesPeriodsAndRanges)
{
    // Seven days before this is 3 March at 14:00. An item of 3 March 23:59 counts as that day's
    // midnight and falls out, one of 4 March stays in. The upper end is the whole of today, so
    // 20:00 is selected although it is later than now.
    const DATE now = At(2009, 3, 10, 14, 0);
    const std::vector<FilterCase> cases = {
        { "period 0 takes anything", At(1990, 1, 1), 0, 0, {}, now, true },
        { "7 days: first day", At(2009, 3, 4, 23, 0), 0, 1, {}, now, true },
        { "7 days: the day before", At(2009, 3, 3, 23, 59), 0, 1, {}, now, false },
        { "7 days: today later on", At(2009, 3, 10, 20, 0), 0, 1, {}, now, true },
        { "7 days: tomorrow", At(2009, 3, 11, 0, 0), 0, 1, {}, now, false },
        // The window starts at now minus N days (14:00); an item's day starts at midnight.
        { "30 days over a month end", At(2009, 2, 9, 10, 0), 0, 4, {}, now, true },
        { "30 days: one too far", At(2009, 2, 8, 23, 0), 0, 4, {}, now, false },
        { "365 days over a year end", At(2008, 3, 11, 0, 0), 0, 8, {}, now, true },
        { "365 days, leap day in between", At(2008, 3, 10, 15, 0), 0, 8, {}, now, false },
        { "1095 days", At(2006, 3, 12), 0, 10, {}, now, true },
        { "1095 days: one too far", At(2006, 3, 11, 20, 0), 0, 10, {}, now, false },
        { "14 days over a year end", At(2008, 12, 31), 0, 2, {}, At(2009, 1, 13, 0, 0), true },
        { "14 days over a year end, too far", At(2008, 12, 29), 0, 2, {}, At(2009, 1, 12, 0, 1), false },
        { "index outside the table", At(2009, 3, 10), 0, 11, {}, now, false },
        { "negative index", At(2009, 3, 10), 0, -1, {}, now, false },
        { "period at midnight now", At(2009, 3, 10), 0, 1, {}, At(2009, 3, 10), true },
        { "range: first day", At(2009, 3, 1, 8, 0), 1, 0, { "03/01/2009$03/31/2009" }, now, true },
        { "range: last day late", At(2009, 3, 31, 23, 59), 1, 0, { "03/01/2009$03/31/2009" }, now, true },
        { "range: day after", At(2009, 4, 1), 1, 0, { "03/01/2009$03/31/2009" }, now, false },
        { "range: day before", At(2009, 2, 28, 23, 0), 1, 0, { "03/01/2009$03/31/2009" }, now, false },
        { "range over a year end", At(2009, 1, 1), 1, 0, { "12/31/2008$01/01/2009" }, now, true },
        { "range: 29 Feb of a leap year", At(2008, 2, 29), 1, 0, { "02/29/2008$02/29/2008" }, now, true },
        { "range: 29 Feb of a common year", At(2009, 3, 1), 1, 0, { "02/29/2009$03/31/2009" }, now, false },
        { "range: 30 Feb skipped, next taken", At(2009, 3, 5), 1, 0, { "02/30/2009$03/31/2009", "03/05/2009$03/05/2009" }, now, true },
        { "range: short month refused", At(2009, 3, 5), 1, 0, { "3/1/2009$3/31/2009" }, now, false },
        { "range: no dollar", At(2009, 3, 5), 1, 0, { "03/01/2009-03/31/2009" }, now, false },
        { "range: empty side", At(2009, 3, 5), 1, 0, { "$03/31/2009", "03/01/2009$" }, now, false },
        { "range: day text '1/'", At(2009, 3, 1), 1, 0, { "03/1/ 2009$03/01/2009" }, now, true },
        { "range: month 13", At(2009, 3, 5), 1, 0, { "13/01/2009$03/31/2009" }, now, false },
        { "range: year 0 to 9999", At(2009, 3, 5), 1, 0, { "01/01/0000$12/31/9999" }, now, true },
        { "ranges: second matches", At(2010, 6, 15), 1, 0, { "03/01/2009$03/31/2009", "06/01/2010$06/30/2010" }, now, true },
        { "mode 1 without ranges", At(2009, 3, 5), 1, 0, {}, now, false },
        { "mode 2: no date filter", At(1950, 1, 1), 2, 5, {}, now, true },
        { "mode -1: no date filter", At(2050, 1, 1), -1, 5, {}, now, true },
    };
    for (const auto& c : cases) {
        CSaveOptions options;
        options.dateFilterMode = c.mode;
        options.periodIndex = c.period;
        options.dateRangeCount = static_cast<int32_t>(c.ranges.size());
        for (size_t i = 0; i < c.ranges.size(); ++i)
            strncpy(options.dateRanges[i], c.ranges[i], ENG_DATE_RANGE_BYTES - 1);
        EXPECT_EQ(c.selected, MatchesDateFilter(options, c.item, true, c.now)) << c.what;
    }
}

TEST(SelectionFilter, UnreadableDatesAndBadCounts)
{
    CSaveOptions options;
    const DATE now = At(2009, 3, 10, 12, 0);
    EXPECT_TRUE(MatchesDateFilter(options, 0, false, now));  // no limit: selected
    options.periodIndex = 3;
    EXPECT_FALSE(MatchesDateFilter(options, now, false, now));
    options.dateFilterMode = 1;
    options.dateRangeCount = 1;
    strcpy(options.dateRanges[0], "01/01/2000$12/31/2020");
    // The range covers now, so only the flag can refuse it; the next line passes the same date as
    // readable and is selected.
    EXPECT_FALSE(MatchesDateFilter(options, now, false, now));
    EXPECT_TRUE(MatchesDateFilter(options, now, true, now));
    options.dateRangeCount = -3;
    EXPECT_FALSE(MatchesDateFilter(options, now, true, now));
    options.dateRangeCount = 5000;  // more than the table holds: only the table is read
    EXPECT_TRUE(MatchesDateFilter(options, now, true, now));
    // A slot without its terminator is read only to its end.
    std::memset(options.dateRanges[0], '1', ENG_DATE_RANGE_BYTES);
    options.dateRangeCount = 1;
    // The slot is full of digits and has no dollar sign, so it holds no range and nothing matches.
    EXPECT_FALSE(MatchesDateFilter(options, now, true, now));
}

TEST(SelectionFilter, DatesBefore1900KeepTheirDay)
{
    // 29 Dec 1899 06:00 is the OLE date -1.25: day -1, a quarter day in.
    EXPECT_DOUBLE_EQ(-1.0, At(1899, 12, 29));
    // The fraction is cut toward zero. Rounding down would turn -1.25 into -2, the day before.
    EXPECT_DOUBLE_EQ(-1.0, DayOfDate(-1.25));
    EXPECT_DOUBLE_EQ(40000.0, DayOfDate(40000.75));
}

TEST(SelectionFilter, ParseFilterDateTakesTheDocumentedPieces)
{
    int d = 0, m = 0, y = 0;
    // The results come in the order day, month, year, while the text starts with the month; as 3
    // and 1 differ, a mix-up would show.
    EXPECT_TRUE(ParseFilterDate(L"03/01/2009", d, m, y));
    EXPECT_EQ(3, m);
    EXPECT_EQ(1, d);
    EXPECT_EQ(2009, y);
    // The text must have ten characters. Here the two after the first slash are "3/" and the last
    // four are the year.
    EXPECT_TRUE(ParseFilterDate(L"12/3/ 2009", d, m, y));  // day "3/" reads as 3
    EXPECT_EQ(3, d);
    EXPECT_FALSE(ParseFilterDate(L"3/1/2009", d, m, y));   // 8 characters
    EXPECT_FALSE(ParseFilterDate(L"03-01-2009", d, m, y));
    EXPECT_FALSE(ParseFilterDate(L"03/012009x", d, m, y)); // one slash only
    EXPECT_FALSE(ParseFilterDate(L"/03/012009", d, m, y)); // empty month
}

// A client object made of named members, each answered by a function of the test's.
class FakeClientObject : public IDispatch {
public:
    using Member = std::function<HRESULT(DISPPARAMS* params, VARIANT* result)>;
    // A member's dispatch identifier is its index plus 1, so the list must not be reordered once a
    // name has been looked up.
    std::vector<std::pair<std::wstring, Member>> m_members;

    // Every interface asked for is answered with the one IDispatch pointer, which is enough as
    // long as members are reached through Invoke.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** out) override
    {
        *out = static_cast<IDispatch*>(this);
        return S_OK;
    }
    // The counts are fixed and Release deletes nothing, because the fakes are locals of the test
    // and live until it ends.
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* n) override
    {
        *n = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR* names, UINT, LCID, DISPID* ids) override
    {
        // Only the first name is looked up, and its case must match. Identifiers start at 1, since
        // 0 is DISPID_VALUE, the default member.
        for (size_t i = 0; i < m_members.size(); ++i)
            if (m_members[i].first == names[0]) {
                ids[0] = static_cast<DISPID>(i + 1);
                return S_OK;
            }
        return DISP_E_UNKNOWNNAME;
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT* result, EXCEPINFO*,
                                     UINT*) override
    {
        // 0 and negative identifiers are refused before the subtraction below could produce an
        // index outside the list. The call's flags are ignored, so reading a property and calling
        // a method reach the same function.
        if (id < 1 || static_cast<size_t>(id) > m_members.size())
            return DISP_E_MEMBERNOTFOUND;
        return m_members[id - 1].second(params, result);
    }
};

HRESULT ReturnText(VARIANT* result, const wchar_t* text)
{
    // The text is allocated because the receiver frees it with the result.
    V_VT(result) = VT_BSTR;
    V_BSTR(result) = SysAllocString(text);
    return S_OK;
}

HRESULT ReturnNumber(VARIANT* result, long number)
{
    V_VT(result) = VT_I4;
    V_I4(result) = number;
    return S_OK;
}

HRESULT ReturnObject(VARIANT* result, IDispatch* object)
{
    V_VT(result) = VT_DISPATCH;
    V_DISPATCH(result) = object;
    object->AddRef();
    return S_OK;
}

// A folder with a name and an identifier, its messages unreadable, its subfolders `children`
// (none when null).
void MakeFakeFolder(FakeClientObject& folder, const wchar_t* name, const wchar_t* id, IDispatch* children)
{
    // The functions keep the pointers they are given and copy nothing, so name, identifier and
    // children must outlive the folder; the test passes literals and locals.
    folder.m_members = {
        { L"Name", [name](DISPPARAMS*, VARIANT* r) { return ReturnText(r, name); } },
        { L"FolderID", [id](DISPPARAMS*, VARIANT* r) { return ReturnText(r, id); } },
        { L"ObjType", [](DISPPARAMS*, VARIANT* r) { return ReturnNumber(r, 1); } },
        { L"Messages", [](DISPPARAMS*, VARIANT*) { return E_FAIL; } },
        { L"Folders", [children](DISPPARAMS*, VARIANT* r) { return children ? ReturnObject(r, children) : E_FAIL; } },
    };
}

}  // namespace

// The folder walk reads every position of a subfolder collection, however many it counts.
TEST(FolderWalk, ReachesEverySubfolderTheCollectionCounts)
{
    // Only the last of these positions yields a folder, so a walk that stops early at some fixed
    // bound misses it.
    const long count = 100001;
    FakeClientObject last;
    MakeFakeFolder(last, L"Last", L"ID.last", nullptr);
    FakeClientObject children;
    children.m_members = {
        { L"Count", [count](DISPPARAMS*, VARIANT* r) { return ReturnNumber(r, count); } },
        { L"Item",
          [&last, count](DISPPARAMS* params, VARIANT* r) {
              VARIANT index;
              VariantInit(&index);
              // The caller may send the index as another number type, so it is converted to a
              // 32-bit number before it is compared.
              if (params->cArgs != 1 || FAILED(VariantChangeType(&index, &params->rgvarg[0], 0, VT_I4)))
                  return E_INVALIDARG;
              // Positions count from 1, so the one equal to count is the last. All others fail,
              // and the walk has to go on past 100,000 failures.
              return V_I4(&index) == count ? ReturnObject(r, &last) : E_FAIL;
          } },
    };
    FakeClientObject root;
    MakeFakeFolder(root, L"Mailbox", L"ID.root", &children);
    int counter = 0;
    CountFolderSubtree(&root, CString(), counter);
    // The root and Last. Giving up at the first failing position would leave 1.
    EXPECT_EQ(2, counter);
}
