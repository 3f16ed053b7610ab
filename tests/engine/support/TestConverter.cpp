/*
 * Runs a copy of the engine program and plays the other end of its WM_COPYDATA exchange from a
 * window in the test process. Starting launches the copy under a unique title and finds its window
 * by that title; requests are then sent to that window. Replies reach the window procedure only
 * while the test thread pumps messages or waits in a send, and collect in one list that the
 * waiting and lookup methods search from a given index. A global pointer ties the window procedure
 * to the converter, so only one converter may exist at a time.
 */
#include "TestConverter.h"

#include "../../TestEnvironment.h"

#include <objbase.h>
#include <psapi.h>

namespace {

TestConverter* g_converter = nullptr;

}  // namespace

// The text takes 38 characters and a terminator, which fit in the 40.
std::wstring NewGuidText()
{
    GUID guid;
    CoCreateGuid(&guid);
    wchar_t text[40];
    StringFromGUID2(guid, text, 40);
    return text;
}

// The command line is a local string because CreateProcessW may write into it. The path is quoted
// in case it contains spaces. On success the caller owns both handles in the process structure.
bool StartEngineProcess(const std::wstring& exe, const std::wstring& parameter, PROCESS_INFORMATION& process)
{
    std::wstring commandLine = L"\"" + exe + L"\" " + parameter;
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    return CreateProcessW(exe.c_str(), &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                          &process) != FALSE;
}

// Peeking also delivers messages sent from other processes, such as WM_COPYDATA, straight to the
// window procedure. They never show up in the loop body, so replies arrive even when it does not
// run once.
void PumpMessages()
{
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

// The condition is tested after each pump and before the time limit, so it is tried at least once
// even with a limit of 0.
bool PumpUntil(const std::function<bool()>& done, DWORD limitMs)
{
    limitMs = ScaledWaitMs(limitMs);
    DWORD start = GetTickCount();
    for (;;) {
        PumpMessages();
        if (done())
            return true;
        // Unsigned subtraction gives the right span even when the tick counter wraps around in
        // between.
        if (GetTickCount() - start > limitMs)
            return false;
        // Wakes after 20 ms without any message, because the condition may depend on something
        // that sends none, such as a file.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
    }
}

// Blocks without a time limit until the engine has answered. The record needs to stay valid only
// until then.
LRESULT SendCopyData(HWND engine, WPARAM replyTo, ULONG_PTR code, const void* record, DWORD size)
{
    COPYDATASTRUCT data = {code, size, const_cast<void*>(record)};
    return SendMessageW(engine, WM_COPYDATA, replyTo, reinterpret_cast<LPARAM>(&data));
}

HWND MakeWindow(const wchar_t* className, WNDPROC proc, const wchar_t* title)
{
    WNDCLASSW wc = {};
    wc.lpfnWndProc = proc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = className;
    RegisterClassW(&wc);  // a second registration fails harmlessly
    return CreateWindowExW(0, className, title, WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr,
                           wc.hInstance, nullptr);
}

TestConverter::TestConverter(const std::wstring& programFolder) : m_folder(programFolder)
{
    if (m_folder.empty()) {
        // Numbers the folders, so that converters made one after another in a run do not share
        // one. A folder passed in must end with a backslash, as the program name is appended
        // directly, and it is not removed afterwards.
        static int s_made = 0;
        m_folder = TempFilePath((L"gwengine-" + std::to_wstring(++s_made)).c_str()) + L"\\";
        m_ownFolder = true;
    }
    // Set before the window exists, so that the window procedure finds its converter from the
    // first message on.
    g_converter = this;
    m_window = MakeWindow(L"GwTestConverterWindow", WindowProc, L"test converter");
}

TestConverter::~TestConverter()
{
    if (m_process.hProcess) {
        // An engine that still runs is asked to close and is ended by force only if that fails.
        // The process has to be gone before the folder is removed, since Windows does not delete a
        // running program.
        if (WaitForSingleObject(m_process.hProcess, 0) != WAIT_OBJECT_0 && !Close(10000)) {
            TerminateProcess(m_process.hProcess, 1);
            WaitForSingleObject(m_process.hProcess, ScaledWaitMs(10000));  // so that its copy can be deleted
        }
        CloseHandle(m_process.hProcess);
        CloseHandle(m_process.hThread);
    }
    if (m_window)
        DestroyWindow(m_window);
    if (m_ownFolder)
        RemoveFolderTree(m_folder);
    g_converter = nullptr;
}

LRESULT CALLBACK TestConverter::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_COPYDATA && g_converter) {
        const COPYDATASTRUCT* cds = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
        Reply reply;
        reply.code = static_cast<UINT>(cds->dwData);
        // The bytes are copied because the sender's data is valid only while this message is
        // handled.
        if (cds->lpData && cds->cbData)
            reply.data.assign(static_cast<const uint8_t*>(cds->lpData),
                              static_cast<const uint8_t*>(cds->lpData) + cds->cbData);
        reply.tick = GetTickCount();
        // The callback chooses the answer the engine receives; without one it is 1. It runs before
        // the reply joins the list, so it does not find the current reply there.
        LRESULT answer = g_converter->m_onReply ? g_converter->m_onReply(reply) : 1;
        g_converter->m_replies.push_back(std::move(reply));
        return answer;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

bool TestConverter::Start(const std::vector<std::pair<std::wstring, std::wstring>>& env)
{
    const wchar_t* steering[] = {L"GW_STANDIN_STORE", L"GW_STANDIN_LOG", L"GW_STANDIN_FAIL_LOGINS",
                                 L"GW_STANDIN_FAIL_QI", L"GW_STANDIN_FAIL_ITEM", L"GW_STANDIN_HIDE",
                                 L"GW_STANDIN_THROW"};
    // The engine inherits this process's environment, so values left by an earlier start must be
    // cleared. The caller's pairs are set last and can replace the sample store.
    for (const wchar_t* name : steering)
        SetEnvironmentVariableW(name, nullptr);
    SetEnvironmentVariableW(L"GW_STANDIN_STORE", SampleStorePath().c_str());
    for (const auto& e : env)
        SetEnvironmentVariableW(e.first.c_str(), e.second.c_str());

    // The result is ignored because the folder may exist already. If it could not be made, the
    // copy below fails.
    CreateDirectoryW(m_folder.c_str(), nullptr);
    std::wstring exe = m_folder + L"gwengine.exe";
    if (!CopyFileW(BuiltEnginePath().c_str(), exe.c_str(), FALSE))
        return false;
    std::wstring title = L"<GUID>" + NewGuidText();
    m_title = title;
    if (!StartEngineProcess(exe, title, m_process))
        return false;
    const DWORD start = GetTickCount(), limit = ScaledWaitMs(10000);
    while (!m_engine) {
        m_engine = FindWindowW(nullptr, title.c_str());
        // The 25 ms wait is both the pause between searches and the check that the engine has not
        // ended early. After a failure the destructor still cleans up the process.
        if (!m_engine && (WaitForSingleObject(m_process.hProcess, 25) == WAIT_OBJECT_0 || GetTickCount() - start > limit))
            return false;
    }
    return true;
}

// Returns 0 when no engine window was found, which looks the same as an engine that answers 0.
LRESULT TestConverter::Send(UINT code, const void* record, DWORD size)
{
    if (!m_engine)
        return 0;
    return SendCopyData(m_engine, reinterpret_cast<WPARAM>(m_window), code, record, size);
}

// To ignore older replies, note the size of the list before sending and pass it as the start
// index.
bool TestConverter::HasReply(std::initializer_list<UINT> codes, size_t from) const
{
    for (size_t i = from; i < m_replies.size(); ++i)
        for (UINT c : codes)
            if (m_replies[i].code == c)
                return true;
    return false;
}

bool TestConverter::WaitForReply(std::initializer_list<UINT> codes, DWORD timeoutMs, size_t from)
{
    timeoutMs = ScaledWaitMs(timeoutMs);
    DWORD start = GetTickCount();
    for (;;) {
        PumpMessages();
        if (HasReply(codes, from))
            return true;
        DWORD elapsed = GetTickCount() - start;
        if (elapsed >= timeoutMs)
            return false;
        if (MsgWaitForMultipleObjects(1, &m_process.hProcess, FALSE, timeoutMs - elapsed, QS_ALLINPUT) ==
            WAIT_OBJECT_0) {
            // The engine has ended, but its last replies may not have been handled yet, so one
            // more pump comes before the final verdict.
            PumpMessages();
            return HasReply(codes, from);
        }
    }
}

// Always runs for the full time, and unlike the other waits takes it unscaled.
void TestConverter::Drain(DWORD ms)
{
    DWORD start = GetTickCount();
    while (GetTickCount() - start < ms) {
        PumpMessages();
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
    }
    PumpMessages();
}

bool TestConverter::WaitForExit(DWORD timeoutMs)
{
    if (!m_process.hProcess)
        return false;
    timeoutMs = ScaledWaitMs(timeoutMs);
    DWORD start = GetTickCount();
    for (;;) {
        // Pumping goes on during the wait because an engine that sends a reply while closing would
        // otherwise block on this thread and never exit.
        PumpMessages();
        if (WaitForSingleObject(m_process.hProcess, 0) == WAIT_OBJECT_0)
            return true;
        DWORD elapsed = GetTickCount() - start;
        if (elapsed >= timeoutMs)
            return false;
        MsgWaitForMultipleObjects(1, &m_process.hProcess, FALSE, timeoutMs - elapsed, QS_ALLINPUT);
    }
}

// The limit applies to the close message and then again to the exit, so a call can take up to
// twice the given time.
bool TestConverter::Close(DWORD timeoutMs)
{
    if (m_engine && IsWindow(m_engine))
        SendMessageTimeoutW(m_engine, WM_CLOSE, 0, 0, SMTO_NORMAL, ScaledWaitMs(timeoutMs), nullptr);
    return WaitForExit(timeoutMs);
}

// The pointers lead into the reply list. A reply that arrives later can move its storage, so do
// not pump or send while still using them.
std::vector<const Reply*> TestConverter::Of(UINT code, size_t from) const
{
    std::vector<const Reply*> out;
    for (size_t i = from; i < m_replies.size(); ++i)
        if (m_replies[i].code == code)
            out.push_back(&m_replies[i]);
    return out;
}

// Reports the highest values since the process began, in bytes. On failure both outputs keep their
// old values.
bool TestConverter::PeakMemory(size_t& workingSet, size_t& committed) const
{
    PROCESS_MEMORY_COUNTERS counters = {};
    counters.cb = sizeof counters;
    if (!m_process.hProcess || !GetProcessMemoryInfo(m_process.hProcess, &counters, sizeof counters))
        return false;
    workingSet = counters.PeakWorkingSetSize;
    committed = counters.PeakPagefileUsage;
    return true;
}

// Fills in just the mode and the account texts; the retry, archive and other fields stay as the
// new record has them.
std::unique_ptr<CEngineLoginRecord> SampleLoginRecord(int32_t mode)
{
    auto r = NewRecord<CEngineLoginRecord>();
    r->mode = mode;
    SetText(r->userId, L"jdoe");
    SetText(r->password, L"Secret#1");
    SetText(r->address, L"gw.example.test");
    SetText(r->port, L"1677");
    return r;
}

// Switches on all four kinds of item and leaves the range count and period as they are in the new
// record.
std::unique_ptr<CSaveRequestRecord> SaveEverythingRecord(const std::wstring& folderKey)
{
    auto r = NewRecord<CSaveRequestRecord>();
    SetText(r->folderKey, folderKey);
    r->includeMail = r->includeCalendar = r->includeTasks = r->includeContacts = 1;
    r->dateFilterMode = 2;
    r->reserved = 1;
    return r;
}
