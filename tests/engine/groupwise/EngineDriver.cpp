/*
 * Runs the engine as a child process and talks to it through WM_COPYDATA messages. The constructor
 * creates the window that takes the replies, Start launches the engine and finds its window, and
 * Send passes a record over. WindowProc appends the replies to m_replies, where WaitForReply looks
 * for a code while it keeps messages moving. The window procedure reaches its driver through one
 * global pointer, so drivers must be used one after another. The free functions supply paths, file
 * bytes and UTF-8 text.
 */
#include "EngineDriver.h"

#include <objbase.h>

namespace {

EngineDriver* g_driver = nullptr;
const wchar_t kClassName[] = L"GwTestConverterWindow";

}  // namespace

std::wstring WinePath(const std::string& unixPath)
{
    std::wstring out = L"Z:";
    // Wine shows the Unix root as drive Z:, so /work/a becomes Z:\work\a. The cast through
    // unsigned char keeps a byte such as E9 from being sign-extended to FFE9.
    for (char c : unixPath)
        out += c == '/' ? L'\\' : static_cast<wchar_t>(static_cast<unsigned char>(c));
    return out;
}

std::wstring SampleStorePath()
{
    const char* src = getenv("GW_SOURCE_DIR");
    return WinePath(src ? src : "/work/main") + L"\\tests\\data\\mailstore";
}

std::wstring TempFilePath(const wchar_t* name)
{
    wchar_t dir[MAX_PATH];
    GetTempPathW(MAX_PATH, dir);
    // GetTempPathW ends its result with a backslash. The process id keeps parallel runs apart, but
    // the same name gives the same path within one process.
    return std::wstring(dir) + name + L"-" + std::to_wstring(GetCurrentProcessId());
}

std::string ReadFileBytes(const std::wstring& path)
{
    std::string out;
    // Full sharing lets a file be read while another process still has it open for writing. A file
    // that cannot be opened gives the same empty string as an empty one.
    HANDLE h = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                           nullptr, OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return out;
    char buf[4096];
    DWORD got = 0;
    while (ReadFile(h, buf, sizeof buf, &got, nullptr) && got)
        out.append(buf, got);
    CloseHandle(h);
    return out;
}

std::string Utf8(const std::wstring& text)
{
    if (text.empty())
        return std::string();
    // The first call just measures. As the length is passed explicitly, no terminating null is
    // counted and embedded nulls survive.
    int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), (int)text.size(), nullptr, 0, nullptr, nullptr);
    std::string s(n, '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), (int)text.size(), &s[0], n, nullptr, nullptr);
    return s;
}

EngineDriver::EngineDriver()
{
    g_driver = this;
    WNDCLASSW wc = {};
    wc.lpfnWndProc = WindowProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = kClassName;
    RegisterClassW(&wc);
    m_window = CreateWindowW(kClassName, L"test converter", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr,
                             wc.hInstance, nullptr);
}

EngineDriver::~EngineDriver()
{
    if (m_process.hProcess) {
        // Polls first, so an engine that has already ended is not asked to close. One that does
        // not leave within the time limits is terminated.
        if (WaitForSingleObject(m_process.hProcess, 0) != WAIT_OBJECT_0 && !Close(10000))
            TerminateProcess(m_process.hProcess, 1);
        CloseHandle(m_process.hProcess);
        CloseHandle(m_process.hThread);
    }
    if (m_window)
        DestroyWindow(m_window);
    g_driver = nullptr;
}

LRESULT CALLBACK EngineDriver::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_COPYDATA && g_driver) {
        const COPYDATASTRUCT* cds = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
        CapturedReply reply;
        reply.code = static_cast<UINT>(cds->dwData);
        // The sender's data is valid just during this message, hence the copy.
        if (cds->lpData && cds->cbData)
            reply.data.assign(static_cast<const uint8_t*>(cds->lpData),
                              static_cast<const uint8_t*>(cds->lpData) + cds->cbData);
        reply.tick = GetTickCount();
        g_driver->m_replies.push_back(std::move(reply));
        return 1;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

bool EngineDriver::Start(const std::vector<std::pair<std::wstring, std::wstring>>& env)
{
    const wchar_t* steering[] = { L"GW_STANDIN_STORE", L"GW_STANDIN_LOG", L"GW_STANDIN_FAIL_LOGINS",
                                  L"GW_STANDIN_FAIL_QI", L"GW_STANDIN_FAIL_ITEM" };
    // The child inherits this process's environment, so settings left by an earlier test are
    // cleared first. The caller's values come last and can replace even the sample store.
    for (const wchar_t* name : steering)
        SetEnvironmentVariableW(name, nullptr);
    SetEnvironmentVariableW(L"GW_STANDIN_STORE", SampleStorePath().c_str());
    for (const auto& e : env)
        SetEnvironmentVariableW(e.first.c_str(), e.second.c_str());

    GUID guid;
    CoCreateGuid(&guid);
    wchar_t guidText[64];
    StringFromGUID2(guid, guidText, 64);
    // A fresh GUID in the title makes FindWindowW find this engine and not another one still
    // running.
    std::wstring title = std::wstring(L"<GUID>") + guidText;
    std::wstring exe = WinePath(GWENGINE_EXE);
    std::wstring commandLine = L"\"" + exe + L"\" " + title;
    STARTUPINFOW si = {};
    si.cb = sizeof si;
    if (!CreateProcessW(exe.c_str(), &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &m_process))
        return false;
    // Up to 400 rounds of 25 ms, about 10 seconds. Waiting on the process serves as the pause and
    // also notices an early exit.
    for (int i = 0; i < 400 && !m_engine; ++i) {
        m_engine = FindWindowW(nullptr, title.c_str());
        if (!m_engine) {
            if (WaitForSingleObject(m_process.hProcess, 25) == WAIT_OBJECT_0)
                return false;
        }
    }
    return m_engine != nullptr;
}

LRESULT EngineDriver::Send(UINT code, const void* record, DWORD size)
{
    if (!m_engine)
        return 0;
    COPYDATASTRUCT cds = { code, size, const_cast<void*>(record) };
    // Blocks until the engine has handled the message. Replies it sends meanwhile are delivered to
    // WindowProc during the wait, so m_replies may have grown on return.
    return SendMessageW(m_engine, WM_COPYDATA, reinterpret_cast<WPARAM>(m_window), reinterpret_cast<LPARAM>(&cds));
}

void EngineDriver::Pump()
{
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

bool EngineDriver::WaitForReply(std::initializer_list<UINT> codes, DWORD timeoutMs)
{
    // Starting at 0 means that a matching reply recorded before the call ends the wait at once.
    size_t seen = 0;
    DWORD start = GetTickCount();
    for (;;) {
        Pump();
        for (; seen < m_replies.size(); ++seen)
            for (UINT c : codes)
                if (m_replies[seen].code == c)
                    return true;
        // Unsigned subtraction stays right when the tick count wraps: from FFFFFFF0 to 10 gives 32
        // ms.
        DWORD elapsed = GetTickCount() - start;
        if (elapsed >= timeoutMs)
            return false;
        DWORD rc = MsgWaitForMultipleObjects(1, &m_process.hProcess, FALSE, timeoutMs - elapsed, QS_ALLINPUT);
        if (rc == WAIT_OBJECT_0) {
            // The process has ended, but its last replies may not have been looked at yet.
            Pump();
            for (; seen < m_replies.size(); ++seen)
                for (UINT c : codes)
                    if (m_replies[seen].code == c)
                        return true;
            return false;
        }
    }
}

bool EngineDriver::WaitForExit(DWORD timeoutMs)
{
    DWORD start = GetTickCount();
    for (;;) {
        // Pumping goes on during shutdown, as an engine blocked on sending a reply could not exit.
        Pump();
        DWORD elapsed = GetTickCount() - start;
        if (WaitForSingleObject(m_process.hProcess, 0) == WAIT_OBJECT_0)
            return true;
        if (elapsed >= timeoutMs)
            return false;
        MsgWaitForMultipleObjects(1, &m_process.hProcess, FALSE, timeoutMs - elapsed, QS_ALLINPUT);
    }
}

bool EngineDriver::Close(DWORD timeoutMs)
{
    // The timeout applies to the message and again to the exit, so 10000 can take up to about 20
    // seconds.
    if (m_engine && IsWindow(m_engine))
        SendMessageTimeoutW(m_engine, WM_CLOSE, 0, 0, SMTO_NORMAL, timeoutMs, nullptr);
    return WaitForExit(timeoutMs);
}
