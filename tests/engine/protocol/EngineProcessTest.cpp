// gwengine.exe driven as the converter drives it: started as a process with
// the "<GUID>" marker, found by its title, sent real WM_COPYDATA requests and
// WM_CLOSE from this process.
#include "TestConverter.h"
#include "../../TestEnvironment.h"
#include "engine/EngineProtocol.h"

#include <gtest/gtest.h>
#include <windows.h>
#include <objbase.h>

#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// The engine runs from a folder of this test's own, so that its "Temp"
// folder is not shared with other tests that run the engine at the same time.
std::wstring EngineFolder()
{
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder(path);
    return folder.substr(0, folder.rfind(L'\\')) + L"\\engine-under-test";
}
std::wstring EnginePath() { return EngineFolder() + L"\\gwengine.exe"; }
std::wstring EngineTempFolder() { return EngineFolder() + L"\\Temp"; }
// The folder of the engine started under this title: its own inside "Temp".
std::wstring EngineWorkFolder(const std::wstring& title) { return EngineTempFolder() + L"\\" + EngineWorkFolderName(title); }
std::wstring EngineExportFolder(const std::wstring& title) { return EngineWorkFolder(title) + L"\\temp"; }

// A window of the test that plays the converter's main window: it records
// every reply it receives.
struct ReceivedReply {
    ULONG_PTR code;
    DWORD size;
    std::wstring text;  // the data read as UTF-16 text
};
std::map<HWND, std::vector<ReceivedReply>> g_replies;
std::function<void(ULONG_PTR code)> g_onReply;  // runs inside the engine's send

LRESULT CALLBACK ReceiverProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_COPYDATA) {
        auto* data = reinterpret_cast<COPYDATASTRUCT*>(lParam);
        std::wstring text;
        if (data->lpData && data->cbData >= sizeof(wchar_t))
            text.assign(static_cast<const wchar_t*>(data->lpData), data->cbData / sizeof(wchar_t));
        g_replies[hwnd].push_back({ data->dwData, data->cbData, text });
        if (g_onReply)
            g_onReply(data->dwData);
        return 1;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

// A GroupWise calendar window that counts WM_CLOSE and never closes.
int g_calendarCloses = 0;
LRESULT CALLBACK StubbornCalendarProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_CLOSE) {
        ++g_calendarCloses;
        return 0;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

class EngineProcess {
public:
    ~EngineProcess()
    {
        if (m_process.hProcess) {
            if (WaitForSingleObject(m_process.hProcess, 0) == WAIT_TIMEOUT)
                TerminateProcess(m_process.hProcess, 1);
            CloseHandle(m_process.hProcess);
            CloseHandle(m_process.hThread);
        }
    }

    // Every GroupWise login of the engine fails (the stand-in's steering,
    // inherited through the environment; without the stand-in it fails too).
    bool StartWithFailingLogins(const std::wstring& parameter)
    {
        SetEnvironmentVariableW(L"GW_STANDIN_FAIL_LOGINS", L"1000");
        bool started = Start(parameter);
        SetEnvironmentVariableW(L"GW_STANDIN_FAIL_LOGINS", nullptr);
        return started;
    }

    // Started so, under a new "<GUID>" title: its window, or null when none appears.
    HWND StartWithFailingLoginsAndFindWindow(std::wstring* titleOut = nullptr)
    {
        const std::wstring title = L"<GUID>" + NewGuidText();
        if (titleOut)
            *titleOut = title;
        return StartWithFailingLogins(title) ? FindByTitle(title) : nullptr;
    }

    bool Start(const std::wstring& parameter) { return StartEngineProcess(EnginePath(), parameter, m_process); }

    HWND FindByTitle(const std::wstring& title)
    {
        HWND found = nullptr;
        PumpUntil([&] {
            found = FindWindowW(nullptr, title.c_str());
            return found != nullptr || HasExited();
        });
        return found;
    }

    bool HasExited() const { return WaitForSingleObject(m_process.hProcess, 0) == WAIT_OBJECT_0; }

    // Ends the process at once, as a crash or a kill would: no clean-up of its own runs.
    void Kill()
    {
        TerminateProcess(m_process.hProcess, 9);
        WaitForSingleObject(m_process.hProcess, ScaledWaitMs(60000));
    }

    // Waits for the end of the process; its exit code, or -1 when it does not end.
    long WaitForExit()
    {
        if (!PumpUntil([&] { return HasExited(); }, 60000))
            return -1;
        DWORD code = 0;
        GetExitCodeProcess(m_process.hProcess, &code);
        return static_cast<long>(code);
    }

private:
    PROCESS_INFORMATION m_process = {};
};

// The record size of each reply code; -1 for a code that is not a reply.
long ReplySize(ULONG_PTR code)
{
    switch (code) {
    case ENG_REP_LOGIN_FAILED:
    case ENG_REP_FOLDERS_DONE:
    case ENG_REP_FOLDER_DONE:
    case ENG_REP_LOGIN_RETRY: return 0;
    case ENG_REP_FOLDER: return 3012;
    case ENG_REP_ITEM_SUMMARY: return 145477;
    case ENG_REP_ITEM_TEXT: return 132072;
    case ENG_REP_CONTACT_TEXT: return 131076;
    case ENG_REP_ITEM_SAVED: return 2013;
    default: return -1;
    }
}

std::unique_ptr<CEngineLoginRecord> LoginRecord(int32_t mode)
{
    auto record = NewRecord<CEngineLoginRecord>();
    record->mode = mode;
    wcscpy(record->userId, L"nobody");
    wcscpy(record->password, L"wrong");
    return record;
}

// The converter's record of a failing online login that retries `count` times without waiting.
std::unique_ptr<CEngineLoginRecord> BatchRetryLogin(int32_t count)
{
    auto login = LoginRecord(ENG_LOGIN_ONLINE);
    login->retryLogin = 1;
    login->batchRun = 1;
    login->retryCount = count;
    login->retryDelaySeconds = 0;
    return login;
}

// An empty file in the engine's export folder (Temp\temp), which a save
// request's work empties first; the file's path, or empty when it cannot be made.
std::wstring MakeStrayExportFile(const std::wstring& title)
{
    CreateDirectoryW(EngineTempFolder().c_str(), nullptr);
    CreateDirectoryW(EngineWorkFolder(title).c_str(), nullptr);
    CreateDirectoryW(EngineExportFolder(title).c_str(), nullptr);
    const std::wstring stray = EngineExportFolder(title) + L"\\left-over.eml";
    return WriteBytes(stray, std::string()) ? stray : std::wstring();
}

class EngineProcessTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        CreateDirectoryW(EngineFolder().c_str(), nullptr);
        CopyFileW(BuiltEnginePath().c_str(), EnginePath().c_str(), FALSE);
    }
    void SetUp() override
    {
        ASSERT_TRUE(FileExists(EnginePath())) << "engine not built or not copied";
        m_receiver = MakeWindow(L"GwEngineTestReceiver", ReceiverProc);
        ASSERT_NE(nullptr, m_receiver);
        g_replies.clear();
        g_onReply = nullptr;
    }
    void TearDown() override
    {
        g_onReply = nullptr;
        DestroyWindow(m_receiver);
    }

    HWND m_receiver = nullptr;
};

}  // namespace

TEST_F(EngineProcessTest, ServesRequestsHiddenIgnoresEnterAndEscapeAndRemovesItsTempFolderOnClose)
{
    const std::wstring title = L"<GUID>" + NewGuidText();
    EngineProcess engine;
    ASSERT_TRUE(engine.Start(title));
    HWND window = engine.FindByTitle(title);
    ASSERT_NE(nullptr, window) << "engine window not found by its title";

    wchar_t text[128] = {};
    GetWindowTextW(window, text, 128);
    EXPECT_EQ(title, text);


    // Answers to records of wrong sizes and to codes the engine does not serve.
    struct Case {
        ULONG_PTR code;
        DWORD size;
        LRESULT answer;
    } cases[] = {
        { ENG_REQ_LOGIN_FOLDERS, 13016, 0 }, { ENG_REQ_LOGIN, 13018, 0 },    { ENG_REQ_FOLDER_ITEMS, 999, 1 },
        { ENG_REQ_ITEM_TEXT, 1000, 1 },      { ENG_REQ_SAVE_ITEMS, 35016, 1 }, { 5, 4, 1 },
        { ENG_REP_TARGET_READY, 0, 1 },      { ENG_REP_TARGET_FAILED, 0, 1 },
    };
    std::vector<unsigned char> record(40000, 0);
    for (const Case& c : cases) {
        EXPECT_EQ(c.answer, SendCopyData(window, reinterpret_cast<WPARAM>(m_receiver), c.code,
                                        c.size ? record.data() : nullptr, c.size))
            << "code " << c.code << " size " << c.size;
    }

    // Enter and Escape reach the dialog through its message loop; the save
    // request posted after them shows when they have been handled.
    PostMessageW(window, WM_KEYDOWN, VK_RETURN, 0);
    PostMessageW(window, WM_KEYDOWN, VK_ESCAPE, 0);

    // The export folder is emptied when a save request's work starts.
    const std::wstring stray = MakeStrayExportFile(title);
    ASSERT_FALSE(stray.empty());

    auto save = NewRecord<CSaveRequestRecord>();
    wcscpy(save->folderKey, L"FOLDER.1");
    save->includeMail = save->includeCalendar = save->includeTasks = save->includeContacts = 1;
    save->reserved = 1;
    EXPECT_EQ(1, SendCopyData(window, reinterpret_cast<WPARAM>(m_receiver), ENG_REQ_SAVE_ITEMS, save.get(),
                             sizeof *save));
    EXPECT_TRUE(PumpUntil([&] { return !FileExists(stray) && FileExists(EngineExportFolder(title)); }))
        << "the save request's work did not run (did Enter or Escape end the engine?)";
    EXPECT_TRUE(IsWindow(window));
    EXPECT_FALSE(engine.HasExited());

    // Never shown, even after its modal loop has gone idle.
    EXPECT_EQ(1, SendCopyData(window, reinterpret_cast<WPARAM>(m_receiver), 5, nullptr, 0));
    EXPECT_FALSE(IsWindowVisible(window));
    EXPECT_EQ(0, GetWindowLongW(window, GWL_STYLE) & WS_VISIBLE);

    SendMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(0, engine.WaitForExit());
    EXPECT_FALSE(FileExists(EngineTempFolder())) << "Temp folder left behind";
}

// Engines of one install started together keep their files apart: each works in a folder of
// its own inside "Temp", which another engine's start or end leaves alone while it runs. What a
// killed engine left (its last item's text and .eml), and the files of the layout in which every
// engine wrote into "Temp" itself, go when the next engine starts.
TEST_F(EngineProcessTest, EnginesOfOneInstallKeepTheirFilesApartAndTheNextRemovesWhatAKilledOneLeft)
{
    auto startEngine = [&](EngineProcess& engine, std::wstring& title) {
        title = L"<GUID>" + NewGuidText();
        return engine.Start(title) && engine.FindByTitle(title) != nullptr;
    };
    EngineProcess first;
    std::wstring firstTitle;
    ASSERT_TRUE(startEngine(first, firstTitle));
    ASSERT_TRUE(FileExists(EngineWorkFolder(firstTitle))) << "no folder of its own";
    const std::wstring firstText = EngineWorkFolder(firstTitle) + L"\\11comtextjj.t";
    const std::wstring firstEml = EngineExportFolder(firstTitle) + L"\\{LAST-ITEM}.eml";
    CreateDirectoryW(EngineExportFolder(firstTitle).c_str(), nullptr);
    ASSERT_TRUE(WriteBytes(firstText, std::string("ITEM TYPE - EMAIL")));
    ASSERT_TRUE(WriteBytes(firstEml, std::string("Subject: first engine's item\r\n\r\n")));

    EngineProcess second;
    std::wstring secondTitle;
    ASSERT_TRUE(startEngine(second, secondTitle));
    EXPECT_NE(EngineWorkFolder(firstTitle), EngineWorkFolder(secondTitle));
    EXPECT_TRUE(FileExists(EngineWorkFolder(secondTitle)));
    EXPECT_TRUE(FileExists(firstText) && FileExists(firstEml)) << "a starting engine took a running one's files";
    SendMessageW(second.FindByTitle(secondTitle), WM_CLOSE, 0, 0);
    EXPECT_EQ(0, second.WaitForExit());
    EXPECT_FALSE(FileExists(EngineWorkFolder(secondTitle))) << "its own folder left behind";
    EXPECT_TRUE(FileExists(firstText) && FileExists(firstEml)) << "an ending engine took a running one's files";

    // Killed: its folder stays, as do the files of the shared layout.
    first.Kill();
    EXPECT_TRUE(FileExists(firstText) && FileExists(firstEml));
    const std::wstring sharedText = EngineTempFolder() + L"\\11comtextjj.t";
    const std::wstring sharedExport = EngineTempFolder() + L"\\temp";
    ASSERT_TRUE(WriteBytes(sharedText, std::string("ITEM TYPE - EMAIL")));
    CreateDirectoryW(sharedExport.c_str(), nullptr);
    ASSERT_TRUE(WriteBytes(sharedExport + L"\\{OLD}.eml", std::string("Subject: old\r\n\r\n")));

    EngineProcess third;
    std::wstring thirdTitle;
    ASSERT_TRUE(startEngine(third, thirdTitle));
    EXPECT_FALSE(FileExists(EngineWorkFolder(firstTitle))) << "the killed engine's files were not removed";
    EXPECT_FALSE(FileExists(sharedText));
    EXPECT_FALSE(FileExists(sharedExport));
    EXPECT_TRUE(FileExists(EngineWorkFolder(thirdTitle)));
    SendMessageW(third.FindByTitle(thirdTitle), WM_CLOSE, 0, 0);
    EXPECT_EQ(0, third.WaitForExit());
    EXPECT_FALSE(FileExists(EngineTempFolder())) << "Temp folder left behind";
}

// A whole session against the stand-in's sample mailbox (folder tree, listing of
// mail and of an address book, preview, export): every reply is one the
// converter knows, with its record's exact size, and every kind is seen.
TEST(EngineReplies, EveryReplyOfASessionHasItsRecordsExactSize)
{
    TestConverter engine;
    ASSERT_TRUE(engine.Start());
    auto login = SampleLoginRecord(ENG_LOGIN_ONLINE);
    login->showAllAddressBooks = 1;
    ASSERT_EQ(1, engine.Send(ENG_REQ_LOGIN_FOLDERS, login.get(), sizeof *login));
    ASSERT_TRUE(engine.WaitForReply({ ENG_REP_FOLDERS_DONE, ENG_REP_LOGIN_FAILED }, 60000));
    for (const wchar_t* key : { L"F-MAILBOX", L"All AddressBook Contacts\\John's \"Personal\" Book\\" }) {
        CFolderItemsRequest list = {};
        SetText(list.folderKey, key);
        const size_t from = engine.m_replies.size();
        ASSERT_EQ(1, engine.Send(ENG_REQ_FOLDER_ITEMS, &list, sizeof list));
        ASSERT_TRUE(engine.WaitForReply({ ENG_REP_FOLDER_DONE }, 60000, from));
    }
    CItemTextRequest preview = {};
    SetText(preview.folderKey, L"F-MAILBOX");
    SetText(preview.itemId, L"M-0001");
    size_t from = engine.m_replies.size();
    ASSERT_EQ(1, engine.Send(ENG_REQ_ITEM_TEXT, &preview, sizeof preview));
    ASSERT_TRUE(engine.WaitForReply({ ENG_REP_ITEM_TEXT }, 30000, from));
    auto save = SaveEverythingRecord(L"F-CAL");
    from = engine.m_replies.size();
    ASSERT_EQ(1, engine.Send(ENG_REQ_SAVE_ITEMS, save.get(), sizeof *save));
    ASSERT_TRUE(engine.WaitForReply({ ENG_REP_FOLDER_DONE }, 60000, from));

    std::map<UINT, int> seen;
    for (const Reply& reply : engine.m_replies) {
        EXPECT_EQ(ReplySize(reply.code), long(reply.data.size())) << "reply " << reply.code;
        ++seen[reply.code];
    }
    for (UINT code : { ENG_REP_FOLDER, ENG_REP_FOLDERS_DONE, ENG_REP_ITEM_SUMMARY, ENG_REP_CONTACT_TEXT,
                       ENG_REP_ITEM_TEXT, ENG_REP_ITEM_SAVED, ENG_REP_FOLDER_DONE })
        EXPECT_LT(0, seen[code]) << "no reply " << code;
    EXPECT_TRUE(engine.Close(30000));
}

TEST_F(EngineProcessTest, StartWithoutMarkerEndsAtOnceWithoutWindow)
{
    const std::wstring guid = NewGuidText();
    EngineProcess engine;
    ASSERT_TRUE(engine.Start(guid));
    EXPECT_EQ(0, engine.WaitForExit());
    EXPECT_EQ(nullptr, FindWindowW(nullptr, guid.c_str()));
    EXPECT_EQ(nullptr, FindWindowW(nullptr, (L"<GUID>" + guid).c_str()));
}

TEST_F(EngineProcessTest, CalendarWindowsAreClosedAtStartAndAtEndWithoutHoldingTheEngine)
{
    g_calendarCloses = 0;
    HWND calendar = MakeWindow(L"OFCalView", StubbornCalendarProc);
    ASSERT_NE(nullptr, calendar);

    // Text after the GUID is part of the title.
    const std::wstring title = L"<GUID>" + NewGuidText();
    EngineProcess engine;
    ASSERT_TRUE(engine.Start(title + L" tail"));
    HWND window = engine.FindByTitle(title + L" tail");
    ASSERT_NE(nullptr, window);
    EXPECT_EQ(nullptr, FindWindowW(nullptr, title.c_str()));

    EXPECT_TRUE(PumpUntil([] { return g_calendarCloses >= 1; })) << "no WM_CLOSE at start";
    int atStart = g_calendarCloses;

    // The engine closes calendar windows again when it is closed, while this
    // thread waits in SendMessage; a window that stays must not hold it.
    SendMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_GE(g_calendarCloses - atStart, 2) << "calendar window not asked again until it closes";
    EXPECT_EQ(0, engine.WaitForExit());
    DestroyWindow(calendar);
}

TEST_F(EngineProcessTest, RepliesGoToTheLastWindowThatSentARequest)
{
    HWND other = MakeWindow(L"GwEngineTestReceiver", ReceiverProc);
    ASSERT_NE(nullptr, other);
    EngineProcess engine;
    HWND window = engine.StartWithFailingLoginsAndFindWindow();
    ASSERT_NE(nullptr, window);

    // While the engine's login loop waits in its first retry reply, requests
    // from other windows arrive: an unknown code names a new reply window, a
    // wParam that is no window (or none) does not.
    std::vector<LRESULT> nestedAnswers;
    g_onReply = [&](ULONG_PTR) {
        if (!nestedAnswers.empty())
            return;
        nestedAnswers.push_back(SendCopyData(window, reinterpret_cast<WPARAM>(other), 5, nullptr, 0));
        nestedAnswers.push_back(SendCopyData(window, static_cast<WPARAM>(0x7FFF0123), 5, nullptr, 0));
        nestedAnswers.push_back(SendCopyData(window, 0, ENG_REQ_FOLDER_ITEMS, nullptr, 0));
    };

    auto login = BatchRetryLogin(3);
    EXPECT_EQ(1, SendCopyData(window, reinterpret_cast<WPARAM>(m_receiver), ENG_REQ_LOGIN_FOLDERS, login.get(),
                             sizeof *login));
    // Three failed attempts, then the failure is reported and the engine ends.
    EXPECT_EQ(0, engine.WaitForExit());
    g_onReply = nullptr;

    EXPECT_EQ(std::vector<LRESULT>({ 1, 1, 1 }), nestedAnswers);
    ASSERT_EQ(1u, g_replies[m_receiver].size());
    EXPECT_EQ(ULONG_PTR(ENG_REP_LOGIN_RETRY), g_replies[m_receiver][0].code);
    const std::vector<ReceivedReply>& later = g_replies[other];
    ASSERT_EQ(3u, later.size());
    EXPECT_EQ(ULONG_PTR(ENG_REP_LOGIN_RETRY), later[0].code);
    EXPECT_EQ(ULONG_PTR(ENG_REP_LOGIN_RETRY), later[1].code);
    EXPECT_EQ(ULONG_PTR(ENG_REP_LOGIN_FAILED), later[2].code);
    EXPECT_EQ(0u, later[0].size);
    EXPECT_EQ(0u, later[1].size);
    EXPECT_EQ(0u, later[2].size);
    EXPECT_FALSE(FileExists(EngineTempFolder()));
    DestroyWindow(other);
}

TEST_F(EngineProcessTest, CloseDuringAReplyWaitsForTheRunningWorkToUnwind)
{
    EngineProcess engine;
    std::wstring title;
    HWND window = engine.StartWithFailingLoginsAndFindWindow(&title);
    ASSERT_NE(nullptr, window);

    // A file of the engine's that its clean-up deletes.
    const std::wstring marker = EngineWorkFolder(title) + L"\\11comtextjj.t";
    CreateDirectoryW(EngineWorkFolder(title).c_str(), nullptr);
    ASSERT_TRUE(WriteBytes(marker, std::string()));

    // The converter closes the engine from inside its handling of a reply,
    // while the engine's login loop waits in its send.
    bool closedInsideReply = false;
    bool markerSurvivedClose = false;
    bool engineAliveAfterClose = false;
    g_onReply = [&](ULONG_PTR code) {
        if (code != ENG_REP_LOGIN_RETRY || closedInsideReply)
            return;
        closedInsideReply = true;
        SendMessageW(window, WM_CLOSE, 0, 0);
        markerSurvivedClose = FileExists(marker);
        engineAliveAfterClose = IsWindow(window) && !engine.HasExited();
    };

    auto login = BatchRetryLogin(50);
    EXPECT_EQ(1, SendCopyData(window, reinterpret_cast<WPARAM>(m_receiver), ENG_REQ_LOGIN_FOLDERS, login.get(),
                             sizeof *login));
    EXPECT_EQ(0, engine.WaitForExit());
    g_onReply = nullptr;

    ASSERT_TRUE(closedInsideReply) << "no retry reply arrived";
    EXPECT_TRUE(markerSurvivedClose) << "clean-up ran under the running loop";
    EXPECT_TRUE(engineAliveAfterClose);
    // The loop stopped at once: one retry reply, and nothing after the close.
    ASSERT_EQ(1u, g_replies[m_receiver].size());
    EXPECT_EQ(ULONG_PTR(ENG_REP_LOGIN_RETRY), g_replies[m_receiver][0].code);
    // The clean-up ran once the loop had unwound.
    EXPECT_FALSE(FileExists(EngineTempFolder()));
}

TEST_F(EngineProcessTest, SaveRequestsThatWouldOverrunAreAnsweredButNotRun)
{
    EngineProcess engine;
    std::wstring title;
    HWND window = engine.StartWithFailingLoginsAndFindWindow(&title);
    ASSERT_NE(nullptr, window);

    // A save request's work starts by emptying the export folder.
    const std::wstring stray = MakeStrayExportFile(title);
    ASSERT_FALSE(stray.empty());

    struct Case {
        size_t keyLength;
        int32_t rangeCount;
    } cases[] = { { 500, 0 }, { 5000, 0 }, { 8, 1001 }, { 8, -1 } };
    for (const Case& c : cases) {
        auto save = NewRecord<CSaveRequestRecord>();
        std::fill(save->folderKey, save->folderKey + c.keyLength, L'K');
        save->dateRangeCount = c.rangeCount;
        save->reserved = 1;
        EXPECT_EQ(1, SendCopyData(window, reinterpret_cast<WPARAM>(m_receiver), ENG_REQ_SAVE_ITEMS, save.get(),
                                 sizeof *save))
            << c.keyLength << "/" << c.rangeCount;
    }

    // Work runs in the order it was accepted: when the failed login of a
    // later request is reported, any save work would have run before it.
    bool strayAtLoginReply = false;
    g_onReply = [&](ULONG_PTR code) {
        if (code == ENG_REP_LOGIN_FAILED)
            strayAtLoginReply = FileExists(stray);
    };
    auto login = LoginRecord(ENG_LOGIN_DEFAULT);
    EXPECT_EQ(1, SendCopyData(window, reinterpret_cast<WPARAM>(m_receiver), ENG_REQ_LOGIN, login.get(),
                             sizeof *login));
    EXPECT_EQ(0, engine.WaitForExit());
    g_onReply = nullptr;
    ASSERT_EQ(1u, g_replies[m_receiver].size());
    EXPECT_TRUE(strayAtLoginReply) << "a refused save request ran";
}

TEST(EngineResources, ProgramIconAndWindowTemplateAreInTheExecutable)
{
    HMODULE engine = LoadLibraryExW(BuiltEnginePath().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(nullptr, engine);
    EXPECT_NE(nullptr, LoadIconW(engine, MAKEINTRESOURCEW(128)));
    HRSRC dialog = FindResourceW(engine, MAKEINTRESOURCEW(102), MAKEINTRESOURCEW(5) /* RT_DIALOG */);
    ASSERT_NE(nullptr, dialog);
    // An extended template: version 1, signature 0xFFFF, then help id, styles and size.
    const auto* words = static_cast<const WORD*>(LockResource(LoadResource(engine, dialog)));
    ASSERT_NE(nullptr, words);
    EXPECT_EQ(1, words[0]);
    EXPECT_EQ(0xFFFF, words[1]);
    DWORD style = *reinterpret_cast<const DWORD*>(words + 6);
    EXPECT_EQ(DWORD(WS_POPUP | WS_CAPTION | WS_VISIBLE), style & (WS_POPUP | WS_CAPTION | WS_VISIBLE));
    EXPECT_EQ(0, words[8]);     // no controls
    EXPECT_EQ(272, words[11]);  // width in dialog units
    EXPECT_EQ(97, words[12]);   // height
    FreeLibrary(engine);
}
