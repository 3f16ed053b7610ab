// A test converter for the export side of the engine: starts its own copy of
// gwengine.exe (so that its temporary folder is this test's alone), sends
// requests over WM_COPYDATA and hands every reply to a handler while the
// engine waits, as the converter reads an item's files during its 1141.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/EngineProtocol.h"

struct Reply {
    UINT code;
    std::vector<uint8_t> data;
};

class ExportDriver {
public:
    // Answer for a reply; the default answers 1.
    std::function<LRESULT(const Reply&)> m_onReply;
    std::vector<Reply> m_replies;

    explicit ExportDriver(const std::wstring& programFolder);
    ~ExportDriver();

    bool Start(const std::vector<std::pair<std::wstring, std::wstring>>& env = {});
    LRESULT Send(UINT code, const void* record, DWORD size);
    // Pumps until a reply with that code arrives (counting from `from`), or the time is up.
    bool WaitFor(UINT code, size_t from, DWORD timeoutMs);
    // Pumps for a while to catch replies that should not come.
    void Drain(DWORD ms);
    bool Close(DWORD timeoutMs);

    // Peak working set and peak committed memory of the engine process, in bytes.
    bool PeakMemory(size_t& workingSet, size_t& committed) const;

    std::wstring TempFolder() const { return m_folder + L"Temp\\"; }
    std::wstring AttachmentFolder() const { return m_folder + L"Temp\\temp\\"; }

    // Replies of one code from index `from` on.
    std::vector<const Reply*> Of(UINT code, size_t from = 0) const;

private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void Pump();

    std::wstring m_folder;
    HWND m_window = nullptr;
    HWND m_engine = nullptr;
    PROCESS_INFORMATION m_process = {};
};

template <typename Record>
Record As(const Reply& reply)
{
    Record r = {};
    if (reply.data.size() == sizeof(Record))
        memcpy(&r, reply.data.data(), sizeof(Record));
    return r;
}

template <size_t N>
std::wstring Text(const wchar_t (&field)[N])
{
    return std::wstring(field, FieldTextLength(field, N));
}

template <size_t N>
void SetText(wchar_t (&field)[N], const std::wstring& text)
{
    CopyFieldText(field, N, text.c_str(), text.size());
}

std::wstring WinePath(const std::string& unixPath);
std::string Utf8(const std::wstring& text);
std::string ReadBytes(const std::wstring& path);
bool WriteBytes(const std::wstring& path, const std::string& bytes);
// Copies every file of a folder (not its subfolders) into another, which is created.
int CopyFolderFiles(const std::wstring& from, const std::wstring& to);
