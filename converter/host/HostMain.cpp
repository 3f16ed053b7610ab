// gwmbox-host: a minimal main frame for the conversion pipeline. It sets what the wizard
// would set from its command line, lists the mailbox's folders (single mailbox) or works
// through a batch file, writes the saving step's texts and log lines to the migration log
// and ends when the run is over.
#include <windows.h>
#include <objbase.h>
#include <psapi.h>

#include <cstdio>
#include <memory>
#include <string>

#include "HostOptions.h"
#include "MigrationDriver.h"
#include "OutputFileWriter.h"
#include "OutputPaths.h"
#include "PipelineText.h"

using namespace pipeline;

namespace {

// Both messages are posted, not sent, so the work behind them starts from the message loop once
// the handler that asked for it has returned.
const UINT WM_HOST_BEGIN_RUN = WM_APP + 1;
const UINT WM_HOST_FINISH = WM_APP + 2;

// Writes raw UTF-8 bytes to the standard output handle, so the text does not pass through the C
// runtime's wide-character conversion. Only when WriteFile refuses the handle does the same text
// go through stdout.
void PrintLine(const std::wstring& text) {
  std::string utf8 = ToUtf8(text + L"\n");
  DWORD done = 0;
  HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
  if (!WriteFile(out, utf8.data(), static_cast<DWORD>(utf8.size()), &done, nullptr)) std::fputs(utf8.c_str(), stdout);
}

// The trailing separator is kept, so a name can be appended directly: "C:\a\b.txt" gives "C:\a\".
// A bare file name gives an empty string.
std::wstring FolderOf(const std::wstring& path) {
  size_t slash = path.find_last_of(L"\\/");
  return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash + 1);
}

// GetFullPathNameW returns 0 on failure and the needed size when the buffer is too small, so only
// a count from 1 to 32767 means the buffer holds the result. Otherwise the path comes back as it
// was given.
std::wstring FullPath(const std::wstring& path) {
  wchar_t buffer[32768];
  DWORD n = GetFullPathNameW(path.c_str(), 32768, buffer, nullptr);
  return n && n < 32768 ? std::wstring(buffer, n) : path;
}

// One object plays both wizard steps for the driver. The order is Create, OpenLog, Begin, Run,
// Shutdown, Report, ExitCode. It must stay at one address while its window exists, because the
// window keeps a raw pointer to it.
class CHostFrame : public IPipelineHost {
 public:
  explicit CHostFrame(CHostOptions options) : m_options(std::move(options)) {}

  bool Create() {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = &CHostFrame::WindowProc;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"GwMboxHostFrame";
    RegisterClassW(&windowClass);
    // The style lacks WS_VISIBLE and nothing shows the window later, so it serves only to receive
    // messages. The last argument hands this object to WindowProc through WM_NCCREATE.
    m_window = CreateWindowExW(0, windowClass.lpszClassName, L"GroupWise to MBOX migration", WS_OVERLAPPEDWINDOW, 0,
                               0, 200, 100, nullptr, nullptr, windowClass.hInstance, this);
    if (!m_window) return false;
    // The driver needs the window handle, so it can only be made here. Until then WindowProc
    // passes every message to the default handler.
    m_driver = std::make_unique<CMigrationDriver>(m_window, *this);
    Configure();
    return true;
  }

  // Must succeed before Begin, since a run without a log is refused. On failure it returns false
  // with the reason in error, and m_log is left at INVALID_HANDLE_VALUE.
  bool OpenLog(std::wstring& error) {
    std::wstring path = m_options.logPath;
    if (path.empty()) {
      SYSTEMTIME now;
      GetLocalTime(&now);
      wchar_t name[64];
      swprintf(name, 64, L"%04u-%02u-%02u %02u-%02u-%02u.txt", now.wYear, now.wMonth, now.wDay, now.wHour,
               now.wMinute, now.wSecond);
      path = ProgramFolder() + L"Migration Log\\" + name;
    }
    m_logPath = FullPath(path);
    CreateFolderTree(FolderOf(m_logPath));
    // FILE_APPEND_DATA without general write access puts each write at the end, so an existing log
    // named on the command line is continued, not overwritten. Other programs may read the log
    // during the run but not write to it.
    m_log = CreateFileW(m_logPath.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                        FILE_ATTRIBUTE_NORMAL, nullptr);
    if (m_log == INVALID_HANDLE_VALUE) {
      error = L"the migration log " + m_logPath + L" cannot be created (" + FileErrorText(GetLastError()) +
              L"); nothing was migrated";
      return false;
    }
    // A device name ("nul.log", "CON") opens the device, and every line would vanish unseen.
    if (GetFileType(m_log) != FILE_TYPE_DISK) {
      CloseHandle(m_log);
      m_log = INVALID_HANDLE_VALUE;
      error = L"the migration log " + path + L" names a device, not a file; nothing was migrated";
      return false;
    }
    LARGE_INTEGER size{};
    GetFileSizeEx(m_log, &size);
    // Only an empty log gets the byte order mark; a continued one would otherwise carry it in the
    // middle of its text.
    if (size.QuadPart == 0) WriteLog("\xEF\xBB\xBF");  // UTF-8, so every script survives
    return true;
  }

  // The folder step of a single mailbox: start the engine and list the folders.
  bool Begin() {
    m_startTick = GetTickCount();
    // Mode 2 is the batch run. It has no folder list to wait for, so the run is queued at once; in
    // the other modes the queueing is done by ENG_REP_FOLDERS_DONE.
    if (m_options.sourceMode == 2) {
      PostMessageW(m_window, WM_HOST_BEGIN_RUN, 0, 0);
      return true;
    }
    if (!m_driver->m_engine.ConnectAndListFolders(m_options.login)) {
      AppendLog(L"Login fail.... " + m_driver->m_engine.Error());
      m_exitCode = 1;
      return false;
    }
    m_driver->ArmEngineWatch();
    return true;
  }

  // The loop ends on WM_QUIT, and also on -1, which GetMessageW returns for an error. The result
  // comes from m_exitCode, so the 0 given to PostQuitMessage does not hide a failed run.
  int Run() {
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
    return m_exitCode;
  }

  // 3 when the run went well but its log could not be kept.
  int ExitCode(int code) {
    if (m_log != INVALID_HANDLE_VALUE && !m_logFailed && !FlushFileBuffers(m_log)) ReportLogFailure(GetLastError());
    return code == 0 && m_logFailed ? 3 : code;
  }

  // Also runs after a failed Begin, so it has to cope with a run that never started.
  void Report() {
    if (m_options.sourceMode == 2) {
      for (const auto& mailbox : m_options.batch)
        PrintLine(L"Output folder: " + FullPath(EmptyMarkerToBlank(mailbox.destination)));
    } else {
      PrintLine(L"Output folder: " + FullPath(m_options.destination));
    }
    PrintLine(L"Migration log: " + m_logPath);
    const CMigrationDriver& d = *m_driver;
    PrintLine(L"Migrated: " + std::to_wstring(d.m_nWrittenByKind[ITEM_EMAIL]) + L" mail, " +
              std::to_wstring(d.m_nWrittenByKind[ITEM_CALENDAR]) + L" calendar items, " +
              std::to_wstring(d.m_nWrittenByKind[ITEM_TASK]) + L" tasks, " +
              std::to_wstring(d.m_nWrittenByKind[ITEM_CONTACT]) + L" contacts");
    PrintLine(L"Items written: " + std::to_wstring(d.m_nItemsWritten) + L", partial: " +
              std::to_wstring(d.m_nItemsPartial) + L", failed: " + std::to_wstring(d.m_nItemsFailed) +
              L", skipped: " + std::to_wstring(d.m_nItemsSkipped) + L", not attempted: " +
              std::to_wstring(d.m_nItemsNotAttempted));
    if (d.m_nItemsAlreadyThere > 0)
      PrintLine(L"Already in the destination (written by an earlier run, not written again): " +
                std::to_wstring(d.m_nItemsAlreadyThere));
    if (d.m_nMemberCopiesWritten > 0)
      PrintLine(L"Group member cards written again: " + std::to_wstring(d.m_nMemberCopiesWritten));
    DWORD end = GetTickCount();
    // If the run never began, m_listedTick is still 0. The whole time then counts as login and
    // listing, and the export shows 0.00 s.
    DWORD listed = m_listedTick ? m_listedTick : end;
    PROCESS_MEMORY_COUNTERS counters{};
    GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
    wchar_t stats[256];
    LARGE_INTEGER frequency{};
    QueryPerformanceFrequency(&frequency);
    swprintf(stats, 256,
             L"Timing: login and folder list %.2f s, export %.2f s (conversion of items %.2f s); peak memory: "
             L"converter %.1f MB, engine %.1f MB",
             (listed - m_startTick) / 1000.0, (end - listed) / 1000.0,
             frequency.QuadPart ? double(m_conversionTicks) / double(frequency.QuadPart) : 0.0,
             counters.PeakWorkingSetSize / 1048576.0, m_driver->m_engine.EnginePeakBytes() / 1048576.0);
    PrintLine(stats);
  }

  void Shutdown() { m_driver->m_engine.ShutdownEngine(); }

  // IPipelineHost
  HWND LogWindow() override { return m_window; }

  int PostToFolderStep(int code, const void* data) override {
    switch (code) {
      case ENG_REP_FOLDER:
        m_listed.push_back(ReadField(static_cast<const CFolderRecord*>(data)->path, 1000));
        break;
      case ENG_REP_FOLDERS_DONE:
        // Posted so that the engine's report is answered first; BeginRun then starts from the
        // message loop and not inside this callback.
        PostMessageW(m_window, WM_HOST_BEGIN_RUN, 0, 0);
        break;
      case ENG_REP_LOGIN_FAILED: {
        const wchar_t* why = static_cast<const wchar_t*>(data);
        std::wstring line = why && *why ? std::wstring(L"Login fail.... ") + why : std::wstring(L"Login fail....");
        AppendLog(line);
        PrintLine(line);
        m_exitCode = 1;
        PostMessageW(m_window, WM_HOST_FINISH, 0, 0);
        break;
      }
      default:
        break;
    }
    return 1;
  }

  int PostToSavingStep(int code, const void* data) override {
    switch (code) {
      case ENG_REP_ITEM_SAVED:
        if (data) ShowProgress(*static_cast<const CItemSavedRecord*>(data));
        break;
      case ENG_REP_TARGET_READY:
        AppendLog(L"Login successfull ....");
        break;
      // Marks the run as failed but does not end the loop. That is left to SAVE_STATUS_COMPLETE or
      // to a stop message.
      case ENG_REP_TARGET_FAILED: {
        const wchar_t* text = static_cast<const wchar_t*>(data);
        // A refused destination says why; only a failed login is a login failure.
        AppendLog(text && *text ? std::wstring(text) : L"Login fail....");
        m_exitCode = 1;
        break;
      }
      case SAVE_STATUS_COMPLETE: {
        // Only a run that saved everything it set out to is complete, as the wizard says it.
        const std::wstring missing = m_driver->WhatTheRunLeftUnsaved();
        AppendLog(missing.empty() ? L"Saving Complete" : L"Saving Incomplete: " + missing);
        if (m_driver->RunHadFailures()) {
          // Only a log that holds the whole run can be pointed to.
          PrintLine(m_logFailed ? L"Some error occurred while saving the converted GroupWise mailboxes; the log "
                                  L"could not be written in full, so not every detail is kept"
                                : L"Some error occurred while saving the converted GroupWise mailboxes, please see "
                                  L"the log file for details");
          m_exitCode = 1;
        }
        PostQuitMessage(0);
        break;
      }
      case SAVE_STATUS_ERROR:
        AppendLog(L"Some error occoured while saving");
        m_exitCode = 1;
        break;
      default:
        break;
    }
    // The answer is 1 until WM_SAVING_STOP has been handled and 0 from then on, whatever the code
    // was.
    return m_stopped ? 0 : 1;
  }

  void ShowError(const std::wstring& text) override {
    // The console names the destination also where the box's text does not.
    const std::wstring& destination = m_driver->m_strDestination;
    // An empty destination is found in any text, so the text is then printed unchanged.
    PrintLine(text.find(destination) == std::wstring::npos ? text + destination : text);
    m_exitCode = 1;
  }

  // Stands in for the dialog with answers from the options. On cancel it returns false and leaves
  // both output parameters untouched. With candidates A, B, C and a keep list of C and A, chosen
  // becomes C, A; an empty keep list takes all three, as C, B, A.
  bool AskFolderSelection(const std::vector<std::wstring>& candidates, std::vector<std::wstring>& chosen,
                          bool& neverAskAgain) override {
    if (m_options.selectionCancel) return false;
    neverAskAgain = m_options.selectionNeverAgain;
    // The dialog lists the candidates last first, every one ticked.
    for (auto it = candidates.rbegin(); it != candidates.rend(); ++it) {
      bool keep = m_options.selectionKeep.empty();
      for (const auto& name : m_options.selectionKeep) keep = keep || name == *it;
      if (keep) chosen.push_back(*it);
    }
    return true;
  }

  bool AskIncludeExclude(bool /*addressBooks*/, bool& include, std::vector<std::wstring>& names) override {
    if (m_options.filterCancel) return false;
    include = m_options.filterInclude;
    names = m_options.filterNames;
    return true;
  }

 private:
  // Must run before Begin, which passes m_options.login to the engine. The sent-items and retry
  // settings go to two places, the driver and the login record, and the two copies have to agree.
  void Configure() {
    CMigrationDriver& d = *m_driver;
    d.m_nSourceMode = m_options.sourceMode;
    d.m_batchMailboxes = m_options.batch;
    d.m_nBatchFolderMode = m_options.batchFolderMode;
    d.m_strDestination = m_options.destination;
    d.m_mapping = m_options.mapping;
    d.m_filter = m_options.filter;
    d.m_bSentItems = m_options.sentItems;
    d.m_bRetryLogin = m_options.retryLogin;
    d.m_nRetryCount = m_options.retryCount;
    d.m_nRetrySeconds = m_options.retrySeconds;
    // The option is in seconds and the driver counts in milliseconds, so 90 becomes 90000. The
    // engine gets the same converted value below.
    d.m_replyTimeoutMs = m_options.replyTimeoutSeconds * 1000;
    d.m_existing = m_options.existing;
    d.m_engine.SetReplyTimeout(d.m_replyTimeoutMs);
    std::wstring engine = m_options.engineProgram.empty() ? ProgramFolder() + L"gwengine.exe"
                                                           : FullPath(m_options.engineProgram);
    d.m_engine.SetEngineProgram(engine);
    // The engine writes its exported files into a folder of its own inside "Temp\" beside its
    // program file (the driver names it by the engine's title).
    d.m_exporter.SetTempFolder(m_options.tempFolder.empty() ? FolderOf(engine) + L"Temp\\"
                                                            : FullPath(m_options.tempFolder));
    m_options.login.sentItems = m_options.sentItems;
    m_options.login.retryLogin = m_options.retryLogin;
    m_options.login.retryCount = m_options.retryCount;
    m_options.login.retrySeconds = m_options.retrySeconds;
    m_options.login.showAllAddressBooks = true;
  }

  // Turns the folder list into the driver's work list and starts the first mailbox. StartMailbox
  // comes last because the list, the login flag and the batch index must be set before it.
  void BeginRun() {
    m_listedTick = GetTickCount();
    CMigrationDriver& d = *m_driver;
    if (d.m_nSourceMode != 2) {
      // The folders checked in the folder step, in the order the engine reported them.
      d.m_arrFolderPaths.clear();
      for (const auto& path : m_listed) {
        // No folders named means every folder is kept. Otherwise the whole path must match
        // exactly, including case, and naming a parent does not bring in its subfolders.
        bool keep = m_options.folders.empty();
        for (const auto& wanted : m_options.folders) keep = keep || wanted == path;
        if (keep) d.m_arrFolderPaths.push_back(path);
      }
      for (const auto& wanted : m_options.folders) {
        bool found = false;
        for (const auto& path : m_listed) found = found || wanted == path;
        // A wanted folder that was not listed is only logged; the run goes on with the others and
        // the exit code is not changed here.
        if (!found) AppendLog(L"Folder not found : " + wanted);
      }
    }
    d.m_bLoginFailed = false;
    d.m_nBatchIndex = 0;
    d.StartMailbox();
  }

  // One console line when a folder's items begin and at most one a second after that.
  void ShowProgress(const CItemSavedRecord& record) {
    const CMigrationDriver& d = *m_driver;
    std::wstring folder = d.m_nFolderIndex >= 0 && d.m_nFolderIndex < static_cast<int>(d.m_arrFolderPaths.size())
                              ? d.m_arrFolderPaths[d.m_nFolderIndex] : std::wstring();
    DWORD now = GetTickCount();
    // Counted before the early return below, so items without a console line still enter the rate.
    ++m_itemsDone;
    if (m_exportStartTick == 0) m_exportStartTick = now;
    // The unsigned subtraction stays right when the tick counter wraps to 0. A change of folder
    // prints at once, whatever the time since the last line.
    if (folder == m_progressFolder && now - m_progressTick < 1000) return;
    m_progressFolder = folder;
    m_progressTick = now;
    double seconds = (now - m_exportStartTick) / 1000.0;
    wchar_t rate[64];
    // The rate is the average over the whole run, not over the current folder: 50 items in 2 s
    // give 25.0. Below 0.05 s it shows 0.0, which avoids a division by zero on the first item.
    swprintf(rate, 64, L"%.1f", seconds > 0.05 ? m_itemsDone / seconds : 0.0);
    PrintLine(L"  " + folder + L": " + std::to_wstring(record.itemNumber) + L" of " +
              std::to_wstring(record.itemTotal) + L" items (" + rate + L" items/s)");
  }

  // Every line goes to the file as it comes (no buffer of ours to lose); the first that cannot
  // be written is said on the console, and the run's exit status says so too.
  void WriteLog(const std::string& bytes) {
    // After the first failure all later lines are dropped here, so the console message appears
    // once.
    if (m_log == INVALID_HANDLE_VALUE || m_logFailed) return;
    DWORD done = 0;
    BOOL wrote = WriteFile(m_log, bytes.data(), static_cast<DWORD>(bytes.size()), &done, nullptr);
    if (wrote && done == bytes.size()) return;
    // A short write is a full disk; the thread's last error then belongs to some earlier call.
    DWORD error = wrote ? ERROR_DISK_FULL : GetLastError();
    ReportLogFailure(error == 0 ? ERROR_DISK_FULL : error);
  }

  // Reports through PrintLine and not AppendLog, since the log is what has just failed.
  // m_logFailed is never reset.
  void ReportLogFailure(DWORD error) {
    m_logFailed = true;
    bool full = error == ERROR_DISK_FULL || error == ERROR_HANDLE_DISK_FULL;
    PrintLine(L"gwmbox-host: the migration log " + m_logPath + L" cannot be written (" +
              (full ? std::wstring(L"the disk is full") : L"error " + std::to_wstring(error)) +
              L"); the migration goes on, its later log lines are lost");
  }

  void AppendLog(const std::wstring& text) { WriteLog(ToUtf8(text + L"\r\n")); }

  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
      auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
      // Falls through to DefWindowProcW, as there is no driver yet; returning 0 for WM_NCCREATE
      // would make the window creation fail.
      SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* self = reinterpret_cast<CHostFrame*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (!self || !self->m_driver) return DefWindowProcW(window, message, wParam, lParam);
    CMigrationDriver& d = *self->m_driver;
    switch (message) {
      case WM_COPYDATA: {
        // The engine waits while an exported item is converted: the time spent here is the
        // converter's share of the export.
        auto* copy = reinterpret_cast<COPYDATASTRUCT*>(lParam);
        bool item = copy && copy->dwData == ENG_REP_ITEM_SAVED;
        LARGE_INTEGER from{}, to{};
        if (item) QueryPerformanceCounter(&from);
        LRESULT answer = d.OnCopyData(reinterpret_cast<HWND>(wParam), copy);
        if (item) {
          QueryPerformanceCounter(&to);
          self->m_conversionTicks += to.QuadPart - from.QuadPart;
        }
        return answer;
      }
      case WM_MIGRATE_NEXT_FOLDER:
        d.OnMigrateNextFolder();
        return 0;
      case WM_ENGINE_WINDOW_GONE:
        d.OnEngineWindowGone();
        return 0;
      case WM_TIMER:
        d.OnTimer(wParam);
        return 0;
      case WM_SAVING_LOG_LINE:
        // wParam is a pointer to the text, which is read here and not freed, so it has to stay
        // valid until this message is handled.
        if (wParam) self->AppendLog(reinterpret_cast<const wchar_t*>(wParam));
        return 0;
      case WM_SAVING_STOP:
        // Set before the finish message is posted, so any report that arrives in between is
        // already answered with 0.
        self->m_stopped = true;
        self->m_exitCode = 1;
        PostMessageW(window, WM_HOST_FINISH, 0, 0);
        return 0;
      case WM_HOST_BEGIN_RUN:
        self->BeginRun();
        return 0;
      case WM_HOST_FINISH:
        // The watch goes off first, so that ending the engine on purpose does not count as losing
        // it. wmain calls ShutdownEngine again after the loop, so it has to bear a second call.
        d.DisarmEngineWatch();
        d.m_engine.ShutdownEngine();
        PostQuitMessage(0);
        return 0;
      case WM_CLOSE:
        // Not passed to DefWindowProcW, which would destroy the window at once, while the engine
        // is still running.
        PostMessageW(window, WM_HOST_FINISH, 0, 0);
        return 0;
      default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
  }

  CHostOptions m_options;
  HWND m_window = nullptr;
  std::unique_ptr<CMigrationDriver> m_driver;
  std::vector<std::wstring> m_listed;
  HANDLE m_log = INVALID_HANDLE_VALUE;
  std::wstring m_logPath;
  bool m_stopped = false;
  bool m_logFailed = false;
  DWORD m_startTick = 0;
  DWORD m_listedTick = 0;
  std::wstring m_progressFolder;
  DWORD m_progressTick = 0, m_exportStartTick = 0;
  int m_itemsDone = 0;
  long long m_conversionTicks = 0;  // performance-counter ticks spent converting exported items
  // Only ever raised from 0 to 1, so a later success cannot cover an earlier failure.
  int m_exitCode = 0;
};

}  // namespace

// Exit codes: 0 for success or help, 1 for a failed start or run, 2 for a bad command line, 3 for
// a good run whose log could not be kept.
int wmain(int argc, wchar_t** argv) {
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  CHostOptions options;
  std::wstring error;
  // Parsing happens inside this condition and fills options and error, which the next test relies
  // on. Without arguments it is skipped, and the usage text is shown with code 2.
  if (argc >= 2 && ParseHostOptions(argc, argv, options, error) && options.showHelp) {
    PrintLine(kHostUsage);
    return 0;
  }
  if (argc < 2 || !error.empty()) {
    if (!error.empty()) PrintLine(L"gwmbox-host: " + error);
    PrintLine(kHostUsage);
    return 2;
  }
  CHostFrame frame(options);
  if (!frame.Create()) {
    PrintLine(L"gwmbox-host: cannot create the main window");
    return 1;
  }
  // A log that cannot be made is a fault of the place, not of the command line.
  if (!frame.OpenLog(error)) {
    PrintLine(L"gwmbox-host: " + error);
    return 1;
  }
  // When Begin fails there is nothing to wait for and no quit message is coming, so Run must be
  // skipped or it would block.
  int code = frame.Begin() ? frame.Run() : 1;
  frame.Shutdown();
  frame.Report();
  code = frame.ExitCode(code);
  CoUninitialize();
  return code;
}
