#include "EngineLink.h"

#include <objbase.h>
#include <psapi.h>
#include <shellapi.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>

#include "EngineRecords.h"
#include "OutputFileWriter.h"
#include "OutputPaths.h"
#include "PipelineText.h"

namespace pipeline {

const wchar_t kCannotCommunicate[] = L"Can not communicate with service";

namespace {
const DWORD kRequestTimeoutMs = 60000;  // the engine copies a request and answers at once
const DWORD kCloseTimeoutMs = 60000;    // its close handling logs out and cleans its folder
const DWORD kExitWaitMs = 10000;
}  // namespace

HWND FindEngineWindow(const std::wstring& title) {
  for (int attempt = 0;; ++attempt) {
    HWND window = FindWindowW(nullptr, title.c_str());
    if (window || attempt >= 3) return window;
    Sleep(1000);
  }
}

CGroupWiseEngineLink::~CGroupWiseEngineLink() {
  if (m_hProcess) CloseHandle(m_hProcess);
  if (m_hJob) CloseHandle(m_hJob);
}

bool CGroupWiseEngineLink::EngineRunning() const {
  return m_hProcess && WaitForSingleObject(m_hProcess, 0) == WAIT_TIMEOUT;
}

bool SendEngineRequest(const std::wstring& title, unsigned dwData, unsigned cbData, const void* lpData,
                       std::wstring& error, HWND replyWindow, DWORD timeoutMs) {
  HWND window = FindEngineWindow(title);
  if (!window) {
    error = kCannotCommunicate;
    return false;
  }
  COPYDATASTRUCT copy{dwData, cbData, const_cast<void*>(lpData)};
  DWORD_PTR answer = 0;
  if (!SendMessageTimeoutW(window, WM_COPYDATA, reinterpret_cast<WPARAM>(replyWindow), reinterpret_cast<LPARAM>(&copy),
                           SMTO_NORMAL, timeoutMs, &answer)) {
    error = kCannotCommunicate;
    return false;
  }
  return answer != 0;
}

bool CGroupWiseEngineLink::Send(unsigned code, unsigned size, const void* data) {
  return SendEngineRequest(m_strTitle, code, size, data, m_strError, m_replyWindow, Bounded(kRequestTimeoutMs));
}

int CGroupWiseEngineLink::Start(const CEngineLoginParams& params, int showMode, unsigned request) {
  // A start ends an engine that this link started before and that is still running.
  if (m_hProcess) ShutdownEngine();
  GUID guid{};
  CoCreateGuid(&guid);
  wchar_t text[260] = {};
  StringFromGUID2(guid, text, 260);
  m_strTitle = std::wstring(L"<GUID>") + text;

  std::wstring path = m_strProgram.empty() ? ProgramFolder() + L"gwengine.exe" : m_strProgram;
  if (!FileExists(path)) {
    m_strError = L"Unable to open GroupWise engne";
    return 0;
  }
  m_strEnginePath = path;
  SHELLEXECUTEINFOW info{};
  info.cbSize = sizeof info;
  info.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_FLAG_NO_UI;
  info.lpVerb = L"open";
  info.lpFile = path.c_str();
  info.lpParameters = m_strTitle.c_str();
  info.nShow = showMode;
  // A launch that fails shows up as a window that never comes.
  if (ShellExecuteExW(&info) && info.hProcess) {
    m_hProcess = info.hProcess;
    // The engine goes with this program: should the converter end abruptly, closing the job ends it.
    if (!m_hJob) {
      m_hJob = CreateJobObjectW(nullptr, nullptr);
      JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
      limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
      if (m_hJob) SetInformationJobObject(m_hJob, JobObjectExtendedLimitInformation, &limits, sizeof limits);
    }
    if (m_hJob) AssignProcessToJobObject(m_hJob, m_hProcess);
  }

  // The engine needs a moment to make its window: wait, then look for it (and again up to three
  // more times a second apart). No window: no request is sent, and the process without one is
  // not left behind.
  Sleep(500);
  if (!FindEngineWindow(m_strTitle)) {
    m_strError = kCannotCommunicate;
    EndOwnProcess();
    return 0;
  }

  auto record = std::make_unique<CEngineLoginRecord>();
  std::memset(record.get(), 0, sizeof *record);
  record->mode = params.mode;
  CopyToField(record->userId, 1000, params.userId);
  CopyToField(record->password, 1000, params.password);
  CopyToField(record->address, 260, params.address);
  CopyToField(record->port, 260, params.port);
  CopyToField(record->cachingPath, 260, params.cachingPath);
  CopyToField(record->remotePath, 260, params.remotePath);
  CopyToField(record->commandLine, 2000, params.commandLine);
  CopyToField(record->shareUser, 400, params.shareUser);
  CopyToField(record->sharePassword, 400, params.sharePassword);
  CopyToField(record->computerName, 400, params.computer);
  record->openArchive = params.openArchive ? 1 : 0;
  // The archive path field lies at an odd offset: copy it unit by unit through memcpy.
  wchar_t archive[260];
  CopyToField(archive, 260, params.archivePath);
  std::memcpy(reinterpret_cast<char*>(record.get()) + offsetof(CEngineLoginRecord, archivePath), archive,
              sizeof archive);
  record->showAllAddressBooks = params.showAllAddressBooks ? 1 : 0;
  record->useSentItemsFolder = params.sentItems ? 1 : 0;
  record->retryLogin = params.retryLogin ? 1 : 0;
  record->retryCount = params.retryCount;
  record->retryDelaySeconds = params.retrySeconds;
  record->batchRun = params.batchRun ? 1 : 0;
  bool accepted = Send(request, sizeof *record, record.get());
  std::memset(record.get(), 0, sizeof *record);  // do not leave the password lying in memory
  if (!accepted && m_strError == kCannotCommunicate) EndOwnProcess();  // a process without a window is not left behind
  return accepted ? 1 : 0;
}

int CGroupWiseEngineLink::ConnectAndListFolders(const CEngineLoginParams& params) {
  return Start(params, SW_SHOW, ENG_REQ_LOGIN_FOLDERS);
}

int CGroupWiseEngineLink::Connect(const CEngineLoginParams& params) {
  return Start(params, SW_HIDE, ENG_REQ_LOGIN);
}

void CGroupWiseEngineLink::RequestFolderItems(const std::wstring& folderPath) {
  CFolderItemsRequest request{};
  CopyToField(request.folderKey, ENG_FOLDER_KEY_CHARS, folderPath);
  Send(ENG_REQ_FOLDER_ITEMS, sizeof request, &request);
}

int CGroupWiseEngineLink::RequestItemText(const std::wstring& folderPath, const std::wstring& itemKey) {
  m_strError.clear();
  CItemTextRequest request{};
  CopyToField(request.folderKey, ENG_FOLDER_KEY_CHARS, folderPath);
  CopyToField(request.itemId, ENG_FOLDER_KEY_CHARS, itemKey);
  Send(ENG_REQ_ITEM_TEXT, sizeof request, &request);
  return m_strError == kCannotCommunicate ? -2 : 1;
}

int CGroupWiseEngineLink::RequestSaveItems(const std::wstring& folderId, bool mail, bool calendar, bool tasks,
                                           bool contacts, int dateFilterMode, int period,
                                           const std::vector<std::wstring>* dateRanges, bool lastByte) {
  auto record = std::make_unique<CSaveRequestRecord>();
  std::memset(record.get(), 0, sizeof *record);
  // The engine keeps at most a folder key's width of the id.
  CopyToField(record->folderKey, ENG_FOLDER_KEY_CHARS, folderId);
  record->includeMail = mail;
  record->includeCalendar = calendar;
  record->includeTasks = tasks;
  record->includeContacts = contacts;
  record->dateFilterMode = dateFilterMode;
  record->periodIndex = period;
  record->reserved = lastByte;
  if (dateRanges) {
    size_t count = std::min<size_t>(dateRanges->size(), ENG_DATE_RANGE_SLOTS);
    for (size_t i = 0; i < count; ++i) {
      const std::wstring& range = (*dateRanges)[i];
      size_t n = std::min<size_t>(range.size(), ENG_DATE_RANGE_BYTES - 1);
      for (size_t k = 0; k < n; ++k) record->dateRanges[i][k] = static_cast<char>(range[k] & 0xFF);
    }
    record->dateRangeCount = static_cast<int32_t>(count);
  }
  m_strError.clear();
  Send(ENG_REQ_SAVE_ITEMS, sizeof *record, record.get());
  return m_strError == kCannotCommunicate ? -2 : 1;
}

void CGroupWiseEngineLink::EndOwnProcess() {
  if (!m_hProcess) return;
  if (WaitForSingleObject(m_hProcess, Bounded(kExitWaitMs)) == WAIT_TIMEOUT) {
    TerminateProcess(m_hProcess, 1);
    WaitForSingleObject(m_hProcess, kExitWaitMs);
  }
  CloseHandle(m_hProcess);
  m_hProcess = nullptr;
}

void CGroupWiseEngineLink::ShutdownEngine() {
  if (m_strTitle.empty()) return;
  HWND window = FindEngineWindow(m_strTitle);
  PROCESS_MEMORY_COUNTERS counters{};
  if (m_hProcess && GetProcessMemoryInfo(m_hProcess, &counters, sizeof counters))
    m_enginePeakBytes = counters.PeakWorkingSetSize;
  if (window) {
    // The engine cleans its folder and logs out before it answers; one that hangs is not waited
    // on for ever.
    DWORD_PTR ignored = 0;
    SendMessageTimeoutW(window, WM_CLOSE, 0, 0, SMTO_NORMAL, Bounded(kCloseTimeoutMs), &ignored);
  }
  EndOwnProcess();
}

void CGroupWiseEngineLink::TerminateEngine() {
  if (m_hProcess && EngineRunning()) {
    TerminateProcess(m_hProcess, 1);
    WaitForSingleObject(m_hProcess, kExitWaitMs);
  }
  ShutdownEngine();
}

}  // namespace pipeline
