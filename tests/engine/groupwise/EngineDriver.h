// A test converter: starts gwengine.exe as the converter does, finds its
// window by title, sends requests over WM_COPYDATA and records the replies
// that arrive at its own window.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct CapturedReply {
    UINT code;
    std::vector<uint8_t> data;
    DWORD tick;
};

class EngineDriver {
public:
    EngineDriver();
    ~EngineDriver();

    // Starts the engine with these extra environment variables (the stand-in's
    // steering); false when the engine's window does not appear.
    bool Start(const std::vector<std::pair<std::wstring, std::wstring>>& env);
    // Sends one request; returns the engine's answer (0 when it cannot be sent).
    LRESULT Send(UINT code, const void* record, DWORD size);
    // Pumps messages until a reply with one of the codes arrives, the engine
    // ends, or the time is up; true when such a reply arrived.
    bool WaitForReply(std::initializer_list<UINT> codes, DWORD timeoutMs);
    // Pumps messages until the engine process has ended.
    bool WaitForExit(DWORD timeoutMs);
    // Closes the engine as the converter does (WM_CLOSE) and waits for it to end.
    bool Close(DWORD timeoutMs);

    std::vector<CapturedReply> m_replies;

private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void Pump();

    HWND m_window = nullptr;
    HWND m_engine = nullptr;
    PROCESS_INFORMATION m_process = {};
};

// Wine maps the Linux file system to drive Z:.
std::wstring WinePath(const std::string& unixPath);
std::wstring SampleStorePath();
std::wstring TempFilePath(const wchar_t* name);
std::string ReadFileBytes(const std::wstring& path);
std::string Utf8(const std::wstring& text);
