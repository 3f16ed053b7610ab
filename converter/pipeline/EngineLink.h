// The converter's handle on one gwengine process: start it with a fresh window title,
// find its hidden window, send it requests, and shut down the process it started.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

namespace pipeline {

struct CEngineLoginParams {
  int mode = 1;  // 1 default, 2 online, 3 caching, 4 remote, 5 command line, -1 unknown
  std::wstring userId, password, address, port, commandLine, cachingPath, remotePath;
  std::wstring shareUser, sharePassword, computer;
  bool openArchive = false;
  std::wstring archivePath;
  bool showAllAddressBooks = true;
  bool sentItems = false;
  bool retryLogin = false;
  int retryCount = 0;
  int retrySeconds = 0;
  bool batchRun = false;
};

// FindWindowW by title; when nothing is found, up to three more tries, each after 1000 ms.
HWND FindEngineWindow(const std::wstring& title);

extern const wchar_t kCannotCommunicate[];  // "Can not communicate with service"

// Finds the engine window titled 'title' (FindEngineWindow) and sends it one request as
// WM_COPYDATA {dwData, cbData, lpData}, with 'replyWindow' (the main frame) as the window for its
// replies. True when the engine answered non-zero; the error text is left as it was then. No
// window, or none that takes the request within 'timeoutMs': the error text becomes
// "Can not communicate with service" and the result is false.
bool SendEngineRequest(const std::wstring& title, unsigned dwData, unsigned cbData, const void* lpData,
                       std::wstring& error, HWND replyWindow, DWORD timeoutMs);

class CGroupWiseEngineLink {
 public:
  CGroupWiseEngineLink() = default;
  CGroupWiseEngineLink(const CGroupWiseEngineLink&) = delete;
  CGroupWiseEngineLink& operator=(const CGroupWiseEngineLink&) = delete;
  // Does not stop the engine: owners call ShutdownEngine.
  virtual ~CGroupWiseEngineLink();

  // Window that receives the engine's replies (the main frame).
  void SetReplyWindow(HWND window) { m_replyWindow = window; }
  // Engine program to start; by default gwengine.exe beside this program.
  void SetEngineProgram(const std::wstring& path) { m_strProgram = path; }
  // The longest the link waits for the engine to take a request or a close (0: its own bounds).
  void SetReplyTimeout(DWORD ms) { m_replyTimeoutMs = ms; }

  int ConnectAndListFolders(const CEngineLoginParams& params);  // shown, request 100
  int Connect(const CEngineLoginParams& params);                // hidden, request 104
  void RequestFolderItems(const std::wstring& folderPath);
  int RequestItemText(const std::wstring& folderPath, const std::wstring& itemKey);
  int RequestSaveItems(const std::wstring& folderId, bool mail, bool calendar, bool tasks, bool contacts,
                       int dateFilterMode, int period, const std::vector<std::wstring>* dateRanges, bool lastByte);
  // Closes the engine window and ends the process this link started, with bounded waits.
  void ShutdownEngine();
  // Ends an engine that stopped answering at once: a polite close would only wait on it.
  void TerminateEngine();
  void SetError(const std::wstring& text) { m_strError = text; }

  const std::wstring& Error() const { return m_strError; }
  const std::wstring& Title() const { return m_strTitle; }
  const std::wstring& EnginePath() const { return m_strEnginePath; }
  DWORD ProcessId() const { return m_hProcess ? GetProcessId(m_hProcess) : 0; }
  bool EngineRunning() const;
  // Peak working set of the last engine this link shut down, in bytes (0 when unknown).
  size_t EnginePeakBytes() const { return m_enginePeakBytes; }

  std::wstring m_strError;
  std::wstring m_strTitle;
  std::wstring m_strEnginePath;

 private:
  int Start(const CEngineLoginParams& params, int showMode, unsigned request);
  bool Send(unsigned code, unsigned size, const void* data);
  void EndOwnProcess();

  HWND m_replyWindow = nullptr;
  HANDLE m_hProcess = nullptr;
  HANDLE m_hJob = nullptr;
  size_t m_enginePeakBytes = 0;
  std::wstring m_strProgram;
  DWORD m_replyTimeoutMs = 0;
  DWORD Bounded(DWORD ms) const { return m_replyTimeoutMs && m_replyTimeoutMs < ms ? m_replyTimeoutMs : ms; }
};

}  // namespace pipeline
