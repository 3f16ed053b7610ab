/*
 * Runs a private copy of the engine as a child process and talks to it through WM_COPYDATA. Start
 * launches the copy and finds its window by title, Send passes requests to that window, and
 * WindowProc appends what comes back to m_replies, which WaitFor and Of search by code. Replies
 * get in only while the thread that built the driver pumps messages or is inside a sending call.
 * WindowProc finds its driver through g_driver, so only one driver can be in use at a time.
 */
#include "ExportDriver.h"

#include <objbase.h>
#include <psapi.h>

namespace {

ExportDriver* g_driver = nullptr;
const wchar_t kClassName[] = L"GwExportTestConverter";

}  // namespace

// "/work/main" becomes "Z:\work\main". The cast through unsigned char keeps bytes above 127 from
// being sign-extended.
std::wstring WinePath(const std::string& unixPath)
{
    std::wstring out = L"Z:";
    for (char c : unixPath)
        out += c == '/' ? L'\\' : static_cast<wchar_t>(static_cast<unsigned char>(c));
    return out;
}

std::string Utf8(const std::wstring& text)
{
    // WideCharToMultiByte fails on a length of zero, so empty text is answered before the
    // measuring call.
    if (text.empty())
        return std::string();
    int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), (int)text.size(), nullptr, 0, nullptr, nullptr);
    std::string s(n, '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), (int)text.size(), &s[0], n, nullptr, nullptr);
    return s;
}

// A file that cannot be opened and an empty file both give an empty string.
std::string ReadBytes(const std::wstring& path)
{
    std::string out;
    HANDLE h = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                           nullptr, OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return out;
    char buf[65536];
    DWORD got = 0;
    while (ReadFile(h, buf, sizeof buf, &got, nullptr) && got)
        out.append(buf, got);
    CloseHandle(h);
    return out;
}

bool WriteBytes(const std::wstring& path, const std::string& bytes)
{
    HANDLE h = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    DWORD done = 0;
    // Empty content needs no write, since CREATE_ALWAYS has already cut the file to nothing.
    bool ok = bytes.empty() || (WriteFile(h, bytes.data(), (DWORD)bytes.size(), &done, nullptr) && done == bytes.size());
    CloseHandle(h);
    return ok;
}

// Both folder names must end in a backslash, because file names are appended directly. Subfolders
// are skipped, existing files are overwritten, and the result counts only successful copies.
int CopyFolderFiles(const std::wstring& from, const std::wstring& to)
{
    CreateDirectoryW(to.c_str(), nullptr);
    WIN32_FIND_DATAW found;
    HANDLE find = FindFirstFileW((from + L"*").c_str(), &found);
    if (find == INVALID_HANDLE_VALUE)
        return 0;
    int copied = 0;
    do {
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            continue;
        if (CopyFileW((from + found.cFileName).c_str(), (to + found.cFileName).c_str(), FALSE))
            ++copied;
    } while (FindNextFileW(find, &found));
    FindClose(find);
    return copied;
}

ExportDriver::ExportDriver(const std::wstring& programFolder) : m_folder(programFolder)
{
    g_driver = this;
    WNDCLASSW wc = {};
    wc.lpfnWndProc = WindowProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = kClassName;
    RegisterClassW(&wc);
    m_window = CreateWindowW(kClassName, L"export test converter", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr,
                             wc.hInstance, nullptr);
}

ExportDriver::~ExportDriver()
{
    if (m_process.hProcess) {
        // The engine is killed only if it is still running and does not end after being asked to
        // close.
        if (WaitForSingleObject(m_process.hProcess, 0) != WAIT_OBJECT_0 && !Close(10000))
            TerminateProcess(m_process.hProcess, 1);
        CloseHandle(m_process.hProcess);
        CloseHandle(m_process.hThread);
    }
    if (m_window)
        DestroyWindow(m_window);
    g_driver = nullptr;
}

LRESULT CALLBACK ExportDriver::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_COPYDATA && g_driver) {
        const COPYDATASTRUCT* cds = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
        Reply reply;
        reply.code = static_cast<UINT>(cds->dwData);
        // The sender's buffer is valid only while this message is handled, so the bytes are
        // copied.
        if (cds->lpData && cds->cbData)
            reply.data.assign(static_cast<const uint8_t*>(cds->lpData),
                              static_cast<const uint8_t*>(cds->lpData) + cds->cbData);
        // The handler runs before the reply is stored, so m_replies does not hold it yet. Its
        // answer is what the engine's send returns.
        LRESULT answer = g_driver->m_onReply ? g_driver->m_onReply(reply) : 1;
        g_driver->m_replies.push_back(std::move(reply));
        return answer;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

bool ExportDriver::Start(const std::vector<std::pair<std::wstring, std::wstring>>& env)
{
    const wchar_t* steering[] = {L"GW_STANDIN_STORE", L"GW_STANDIN_LOG", L"GW_STANDIN_FAIL_LOGINS",
                                 L"GW_STANDIN_FAIL_QI", L"GW_STANDIN_FAIL_ITEM"};
    // Clearing these first keeps settings of an earlier run from being inherited; the caller's env
    // comes last and can override the default store.
    for (const wchar_t* name : steering)
        SetEnvironmentVariableW(name, nullptr);
    const char* src = getenv("GW_SOURCE_DIR");
    SetEnvironmentVariableW(L"GW_STANDIN_STORE",
                            (WinePath(src ? src : "/work/main") + L"\\tests\\data\\mailstore").c_str());
    for (const auto& e : env)
        SetEnvironmentVariableW(e.first.c_str(), e.second.c_str());

    // A copy of the engine of our own: its temporary folder lies beside it.
    CreateDirectoryW(m_folder.c_str(), nullptr);
    std::wstring exe = m_folder + L"gwengine.exe";
    if (!CopyFileW(WinePath(GWENGINE_EXE).c_str(), exe.c_str(), FALSE))
        return false;

    GUID guid;
    CoCreateGuid(&guid);
    wchar_t guidText[64];
    StringFromGUID2(guid, guidText, 64);
    // A fresh GUID makes the title unique, so FindWindowW cannot pick up another engine's window.
    std::wstring title = std::wstring(L"<GUID>") + guidText;
    std::wstring commandLine = L"\"" + exe + L"\" " + title;
    STARTUPINFOW si = {};
    si.cb = sizeof si;
    if (!CreateProcessW(exe.c_str(), &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &m_process))
        return false;
    // Up to 400 rounds of 25 ms, about 10 seconds, cut short if the process ends.
    for (int i = 0; i < 400 && !m_engine; ++i) {
        m_engine = FindWindowW(nullptr, title.c_str());
        if (!m_engine && WaitForSingleObject(m_process.hProcess, 25) == WAIT_OBJECT_0)
            return false;
    }
    return m_engine != nullptr;
}

// Blocks until the engine has handled the request, and replies may arrive meanwhile. Take the
// reply count before calling and pass it as from to WaitFor.
LRESULT ExportDriver::Send(UINT code, const void* record, DWORD size)
{
    if (!m_engine)
        return 0;
    COPYDATASTRUCT cds = {code, size, const_cast<void*>(record)};
    return SendMessageW(m_engine, WM_COPYDATA, reinterpret_cast<WPARAM>(m_window), reinterpret_cast<LPARAM>(&cds));
}

void ExportDriver::Pump()
{
    MSG msg;
    // PeekMessageW itself delivers messages sent from other processes, WM_COPYDATA included; the
    // loop body handles posted ones.
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

bool ExportDriver::WaitFor(UINT code, size_t from, DWORD timeoutMs)
{
    DWORD start = GetTickCount();
    for (;;) {
        Pump();
        for (size_t i = from; i < m_replies.size(); ++i)
            if (m_replies[i].code == code)
                return true;
        // Unsigned subtraction stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10
        // gives 32 ms.
        DWORD elapsed = GetTickCount() - start;
        if (elapsed >= timeoutMs)
            return false;
        if (MsgWaitForMultipleObjects(1, &m_process.hProcess, FALSE, timeoutMs - elapsed, QS_ALLINPUT) ==
            WAIT_OBJECT_0) {
            // The engine has ended, but a last reply may have come in just before, so look once
            // more.
            Pump();
            for (size_t i = from; i < m_replies.size(); ++i)
                if (m_replies[i].code == code)
                    return true;
            return false;
        }
    }
}

// Always takes the full time, even when nothing arrives.
void ExportDriver::Drain(DWORD ms)
{
    DWORD start = GetTickCount();
    while (GetTickCount() - start < ms) {
        Pump();
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
    }
    Pump();
}

bool ExportDriver::Close(DWORD timeoutMs)
{
    if (m_engine && IsWindow(m_engine))
        SendMessageTimeoutW(m_engine, WM_CLOSE, 0, 0, SMTO_NORMAL, timeoutMs, nullptr);
    // The clock starts afresh after the WM_CLOSE send, so the whole call can take about twice
    // timeoutMs.
    DWORD start = GetTickCount();
    while (WaitForSingleObject(m_process.hProcess, 0) != WAIT_OBJECT_0) {
        Pump();
        if (GetTickCount() - start >= timeoutMs)
            return false;
        MsgWaitForMultipleObjects(1, &m_process.hProcess, FALSE, 50, QS_ALLINPUT);
    }
    return true;
}

// The pointers lead into m_replies and are not copies, so use them before more replies come in.
std::vector<const Reply*> ExportDriver::Of(UINT code, size_t from) const
{
    std::vector<const Reply*> out;
    for (size_t i = from; i < m_replies.size(); ++i)
        if (m_replies[i].code == code)
            out.push_back(&m_replies[i]);
    return out;
}

bool ExportDriver::PeakMemory(size_t& workingSet, size_t& committed) const
{
    PROCESS_MEMORY_COUNTERS counters = {};
    counters.cb = sizeof counters;
    if (!m_process.hProcess || !GetProcessMemoryInfo(m_process.hProcess, &counters, sizeof counters))
        return false;
    workingSet = counters.PeakWorkingSetSize;
    committed = counters.PeakPagefileUsage;
    return true;
}
