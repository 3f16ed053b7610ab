// A test converter: starts gwengine.exe as the converter does (with the
// "<GUID>" marker as its title), finds its window, sends requests over
// WM_COPYDATA and records every reply that arrives at its own window, handing
// each to a handler while the engine waits (as the converter reads an item's
// files during its 1141). Also the lower-level pieces for tests that drive the
// engine process themselves.
#pragma once

#include <windows.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "TestFiles.h"
#include "engine/EngineProtocol.h"

struct Reply {
    UINT code;
    std::vector<uint8_t> data;
    DWORD tick;  // when it arrived
};

class TestConverter {
public:
    // The engine always runs from a copy of its own, so that its temporary
    // folder (beside the exe, emptied on every save and deleted on close) is
    // this converter's alone even when other tests run engines at the same
    // time. The copy goes into the given program folder, or into a new
    // folder that is removed again when the converter ends.
    explicit TestConverter(const std::wstring& programFolder = std::wstring());
    ~TestConverter();
    TestConverter(const TestConverter&) = delete;
    TestConverter& operator=(const TestConverter&) = delete;

    // Starts the engine with the sample store and these extra environment
    // variables (the stand-in's steering); false when its window does not appear.
    bool Start(const std::vector<std::pair<std::wstring, std::wstring>>& env = {});
    // Sends one request; returns the engine's answer (0 when it cannot be sent).
    LRESULT Send(UINT code, const void* record, DWORD size);
    // Pumps messages until a reply (from index `from` on) has one of the codes,
    // the engine ends, or the time is up; true when such a reply arrived. Every
    // wait here grows with the suite's load scale (ScaledWaitMs).
    bool WaitForReply(std::initializer_list<UINT> codes, DWORD timeoutMs, size_t from = 0);
    // Pumps for a while to catch replies that should not come.
    void Drain(DWORD ms);
    // Pumps messages until the engine process has ended.
    bool WaitForExit(DWORD timeoutMs);
    // Closes the engine as the converter does (WM_CLOSE) and waits for it to end.
    bool Close(DWORD timeoutMs);

    // Replies of one code from index `from` on.
    std::vector<const Reply*> Of(UINT code, size_t from = 0) const;
    // Peak working set and peak committed memory of the engine process, in bytes.
    bool PeakMemory(size_t& workingSet, size_t& committed) const;

    // The engine's own folder inside "Temp" (named after its title) and its export folder.
    std::wstring TempFolder() const { return m_folder + L"Temp\\" + EngineWorkFolderName(m_title) + L"\\"; }
    std::wstring AttachmentFolder() const { return TempFolder() + L"temp\\"; }

    // Answer for a reply; without one every reply is answered 1.
    std::function<LRESULT(const Reply&)> m_onReply;
    std::vector<Reply> m_replies;

private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    bool HasReply(std::initializer_list<UINT> codes, size_t from) const;

    std::wstring m_folder;
    std::wstring m_title;
    bool m_ownFolder = false;
    HWND m_window = nullptr;
    HWND m_engine = nullptr;
    PROCESS_INFORMATION m_process = {};
};

// "{xxxxxxxx-...}" of a new GUID.
std::wstring NewGuidText();
// Starts `exe` with one command-line parameter, as the converter does.
bool StartEngineProcess(const std::wstring& exe, const std::wstring& parameter, PROCESS_INFORMATION& process);
// Handles every waiting sent and posted message of this thread.
void PumpMessages();
// Pumps messages until the condition holds or a generous limit passes (a limit
// only against hanging, not a timing check).
bool PumpUntil(const std::function<bool()>& done, DWORD limitMs = 30000);
LRESULT SendCopyData(HWND engine, WPARAM replyTo, ULONG_PTR code, const void* record, DWORD size);
// A top-level window of this process with its own class (registered once).
HWND MakeWindow(const wchar_t* className, WNDPROC proc, const wchar_t* title = L"");

// A reply's record; all zero when the reply's size is not the record's.
template <typename Record>
Record As(const Reply& reply)
{
    Record r = {};
    if (reply.data.size() == sizeof(Record))
        memcpy(&r, reply.data.data(), sizeof(Record));
    return r;
}

// A request record as the converter allocates it: every byte zero.
template <typename Record>
std::unique_ptr<Record> NewRecord()
{
    auto r = std::make_unique<Record>();
    std::memset(r.get(), 0, sizeof *r);
    return r;
}

// A login of the sample mailbox's user, as the converter fills it from its settings.
std::unique_ptr<CEngineLoginRecord> SampleLoginRecord(int32_t mode);
// A save request for every kind of item of a folder, without a date filter.
std::unique_ptr<CSaveRequestRecord> SaveEverythingRecord(const std::wstring& folderKey);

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
