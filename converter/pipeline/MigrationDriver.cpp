#include "MigrationDriver.h"

#include <cstring>

#include "BatchFolderFilter.h"
#include "ItemConverter.h"
#include "MailMessageBuilder.h"
#include "PipelineText.h"

namespace pipeline {

namespace {
const wchar_t kTrashFolderId[] = L"TRASH_FOLDER";
const wchar_t kNoDestination[] = L"Saving Directory Does not exist ";

// A folder name may hold a NUL character, which would end the path at it, without its closing
// backslash (as if it were cut for length). Where the rest of a whole path follows the NUL, each
// NUL becomes U+FFFD so that the folder keeps its place; true when there was one.
bool ShowNulsInPath(wchar_t* path, size_t units) {
  size_t end = units;
  while (end > 0 && path[end - 1] == 0) --end;
  if (end == 0 || path[end - 1] != L'\\') return false;
  bool replaced = false;
  for (size_t i = 0; i < end; ++i) {
    if (path[i] == 0) {
      path[i] = 0xFFFD;
      replaced = true;
    }
  }
  return replaced;
}

// What the item's status line adds when it has no date it could be filed under: its creation
// line held a text that is no date, or nothing (the engine leaves out a date the client has
// none for, or only its empty day or one no calendar has). The date was left out (nothing is
// invented), and the log says so. Empty otherwise, and always for contacts, which carry none.
std::wstring InvalidDateNote(const CExportedItem& item) {
  if (item.m_dtCreated.valid || item.m_nType == ITEM_CONTACT || item.m_nType == ITEM_UNKNOWN)
    return std::wstring();
  std::wstring text = RemoveLineBreaks(item.m_strCreatedText);
  size_t first = text.find_first_not_of(L" \t");
  if (first == std::wstring::npos) return L"it has no valid creation date, so its date was left out";
  text = text.substr(first, text.find_last_not_of(L" \t") - first + 1);
  if (text.size() > 60) text = text.substr(0, 60) + L"...";
  return L"its creation date \"" + text + L"\" is not a valid date and was left out";
}

bool IsDiskFull(unsigned long error) { return error == ERROR_DISK_FULL || error == ERROR_HANDLE_DISK_FULL; }

std::wstring FirstLevelRest(const std::wstring& path, bool& shortened) {
  shortened = false;
  size_t slash = path.find(L'\\');
  if (slash == std::wstring::npos || slash == 0) return path;
  shortened = true;
  return path.substr(slash + 1);
}
}  // namespace

ExistingOutput IPipelineHost::AskExistingOutput(const std::wstring&, size_t) { return ExistingOutput::Refuse; }

CMigrationDriver::CMigrationDriver(HWND mainWindow, IPipelineHost& host) : m_mainWindow(mainWindow), m_host(host) {
  m_engine.SetReplyWindow(mainWindow);
}

void CMigrationDriver::Log(const std::wstring& text) {
  SendMessageW(m_host.LogWindow(), WM_SAVING_LOG_LINE, reinterpret_cast<WPARAM>(text.c_str()), 0);
}

void CMigrationDriver::StopRun() {
  m_bStopRun = true;
  DisarmEngineWatch();
  if (m_bRunActive) CountItemsNotAttempted(false);
  m_exporter.Close();
  m_engine.ShutdownEngine();
  m_bRunActive = false;
  m_bRunFinished = true;
}

void CMigrationDriver::PostNextFolder() {
  if (!m_bStopRun) PostMessageW(m_mainWindow, WM_MIGRATE_NEXT_FOLDER, 0, 0);
}

void CMigrationDriver::ArmEngineWatch() {
  m_bEngineWatched = true;
  m_lastReplyTick = GetTickCount();
  SetTimer(m_mainWindow, kEngineWatchTimer, 1000, nullptr);
}

void CMigrationDriver::DisarmEngineWatch() {
  KillTimer(m_mainWindow, kEngineWatchTimer);
  m_bEngineWatched = false;
}

bool CMigrationDriver::KnownFolderRecord(const CFolderRecord& record) const {
  const std::wstring path = ReadField(record.path, 1000);
  const std::wstring key = ReadField(record.folderKey, ENG_FOLDER_KEY_CHARS);
  for (const auto& known : m_folderRecords)
    if (ReadField(known.path, 1000) == path && ReadField(known.folderKey, ENG_FOLDER_KEY_CHARS) == key) return true;
  return false;
}

const CFolderRecord* CMigrationDriver::FolderRecordAt(int index) const {
  if (index < 0 || index >= static_cast<int>(m_arrFolderPaths.size())) return nullptr;
  // Two folders may share a path: the n-th listing of a path is its n-th record.
  const std::wstring& path = m_arrFolderPaths[index];
  int occurrence = 0;
  for (int i = 0; i < index; ++i)
    if (m_arrFolderPaths[i] == path) ++occurrence;
  for (const auto& record : m_folderRecords)
    if (ReadField(record.path, 1000) == path && occurrence-- == 0) return &record;
  return nullptr;
}

LRESULT CMigrationDriver::OnCopyData(HWND /*sender*/, const COPYDATASTRUCT* copy) {
  if (!copy) return 0;
  m_lastReplyTick = GetTickCount();
  const unsigned code = static_cast<unsigned>(copy->dwData);
  const unsigned size = copy->cbData;
  const bool batchRun = m_nSourceMode == 2 && !m_bBatchListing;
  LRESULT answer = 0;
  switch (code) {
    case ENG_REP_LOGIN_FAILED: {
      // The reply carries no record: anything sent with it is not looked at.
      m_bLoginFailed = true;
      if (m_bBatchListing || !batchRun) {
        m_host.PostToFolderStep(ENG_REP_LOGIN_FAILED, nullptr);
      } else {
        Log(L"Fail to Login GroupWise");
        m_batchOutcomes.Fail(L"could not be logged in to");
        m_arrFolderPaths.clear();
        m_folderRecords.clear();
        PostNextFolder();
      }
      break;
    }
    case ENG_REP_FOLDER: {
      if (size != sizeof(CFolderRecord) || !copy->lpData) return 0;
      CFolderRecord record;
      std::memcpy(&record, copy->lpData, sizeof record);
      // Texts are used only up to the end of their fields.
      record.path[999] = 0;
      record.folderKey[ENG_FOLDER_KEY_CHARS - 1] = 0;
      if (ShowNulsInPath(record.path, 999)) m_nulPaths.push_back(ReadField(record.path, 1000));
      if (m_bBatchListing) {
        m_host.PostToFolderStep(ENG_REP_FOLDER, &record);
      } else if (KnownFolderRecord(record)) {
        // The engine reported this folder already: it is listed and migrated once.
      } else if (!batchRun) {
        m_host.PostToFolderStep(ENG_REP_FOLDER, &record);
        m_folderRecords.push_back(record);
      } else {
        Log(L"Folder Found :" + ReadField(record.path, 1000));
        m_folderRecords.push_back(record);
      }
      break;
    }
    case ENG_REP_FOLDERS_DONE:
      if (m_bBatchListing || !batchRun) {
        m_host.PostToFolderStep(ENG_REP_FOLDERS_DONE, nullptr);
      } else {
        Log(L"Received Information of folders: Done");
        if (!m_bStopRun) {
          m_strDestination = EmptyMarkerToBlank(m_batchMailboxes[m_nBatchIndex].destination);
          StartOutputTarget();
        }
      }
      break;
    case ENG_REP_ITEM_SUMMARY:
      if (size != sizeof(CItemSummaryRecord)) return 0;
      return m_host.PostToFolderStep(ENG_REP_ITEM_SUMMARY, copy->lpData);
    case ENG_REP_ITEM_TEXT:
      if (size != sizeof(CItemPreviewRecord)) return 0;
      m_host.PostToFolderStep(ENG_REP_ITEM_TEXT, copy->lpData);
      return 0;
    case ENG_REP_FOLDER_DONE:
      if (m_bRunActive) {
        // What the engine passed over after a stop was not attempted, not left out on purpose.
        if (m_bStopRun)
          CountItemsNotAttempted(true);
        else
          CountItemsLeftOut();
        ++m_nFolderIndex;
        PostNextFolder();
      } else {
        m_host.PostToFolderStep(ENG_REP_FOLDER_DONE, nullptr);
      }
      break;
    case ENG_REP_CONTACT_TEXT:
      if (size != sizeof(CContactTextRecord)) return 0;
      return m_host.PostToFolderStep(ENG_REP_CONTACT_TEXT, copy->lpData);
    case ENG_REP_ITEM_SAVED: {
      if (size != sizeof(CItemSavedRecord) || !copy->lpData) return 0;
      CItemSavedRecord record;
      std::memcpy(&record, copy->lpData, sizeof record);
      HandleItemSaved(record, answer);
      break;
    }
    case ENG_REP_LOGIN_RETRY:
      Log(L"Retrying GroupWise Login...");
      break;
    case ENG_REP_TARGET_READY:
      HandleTargetReady(answer);
      break;
    default:
      break;
  }
  return answer;
}

std::wstring CMigrationDriver::ItemLogName(const CExportedItem& item, const CItemReport& report) const {
  std::wstring folder = m_nFolderIndex >= 0 && m_nFolderIndex < static_cast<int>(m_arrFolderPaths.size())
                            ? m_arrFolderPaths[m_nFolderIndex] : std::wstring();
  std::wstring name = L"item";
  if (item.m_nType == ITEM_CONTACT) {
    // An entry by its display name, else by its name field, else by its address;
    // the item that stands for a group by the group's name.
    std::wstring shown = !item.m_strChildGroup.empty() ? item.m_strChildGroup : item.m_strDisplayName;
    if (shown.empty()) shown = CItemConverter::ContactName(item.m_strBody);
    if (shown.empty()) shown = item.m_strEmailAddress;
    name = (item.m_strChildGroup.empty() ? L"contact \"" : L"group \"") + RemoveLineBreaks(shown) + L"\"";
  } else if (item.m_nType != ITEM_UNKNOWN) {
    std::wstring subject = RemoveLineBreaks(item.m_strSubject);
    if (subject.size() > 200) subject = subject.substr(0, 200) + L"...";  // the id names it anyway
    name += L" \"" + subject + L"\"";
  }
  const std::wstring& id = report.id.empty() ? item.m_strItemId : report.id;
  if (!id.empty()) name += L" (GroupWise id " + id + L")";
  return name + L" in " + folder;
}

void CMigrationDriver::HandleItemSaved(const CItemSavedRecord& record, LRESULT& answer) {
  int go = m_host.PostToSavingStep(ENG_REP_ITEM_SAVED, &record);
  if (go == 0) {
    m_bStopRun = true;
    answer = 0;
    return;
  }
  if (record.itemTotal > m_nFolderItemTotal) m_nFolderItemTotal = record.itemTotal;
  // The engine of this run wrote the item's files into its own folder.
  m_exporter.SetEngineTitle(m_engine.Title());
  std::wstring messagePath = ReadField(record.emlPath, 500);
  std::wstring htmlPath = ReadField(record.htmlPath, 500);
  // An item with a part missing is still migrated with everything else it has; one of no known
  // type writes nothing.
  const ExportResult result = m_exporter.ExportItem(messagePath, htmlPath);
  const CExportedItem& item = m_exporter.LastItem();
  // A group's members come again, each as a card of its own after the book's own entry: copies,
  // which the book's count of entries (and so what a stopped run had still to do) leaves out.
  const bool memberCopy = item.m_nType == ITEM_CONTACT && !item.m_strGroup.empty();
  if (!memberCopy) ++m_nFolderItemsSeen;
  // A complete item's report names only its id, which its text file names too: the report is
  // read when it can say more (three file round trips fewer for most items).
  CItemReport report;
  if (!record.saved || item.m_strItemId.empty()) report = m_exporter.ReadItemReport();
  const std::wstring who = ItemLogName(item, report);
  std::wstring missing;
  for (const auto& part : report.missing) missing += (missing.empty() ? L"" : L"; ") + part;
  if (!record.saved && item.m_nType == ITEM_UNKNOWN) {
    // Nothing of the item can be had: say so, and let the engine go on with the rest of the folder.
    ++m_nItemsFailed;
    Log(L"\t\tSave Status : Fail... " + who + L": the GroupWise engine could not export the item" +
        (missing.empty() ? L"" : L" (" + missing + L")"));
    m_bStopRun = false;
    answer = go;
    return;
  }
  const std::wstring dateNote = InvalidDateNote(item);
  switch (result) {
    case ExportResult::Written:
      if (memberCopy) {
        ++m_nMemberCopiesWritten;
        Log(L"\t\tSave Status : Success... " + who + L" (a copy for group \"" + RemoveLineBreaks(item.m_strGroup) +
            L"\")");
        if (!m_exporter.LastNote().empty()) Log(L"\t\t" + m_exporter.LastNote());
        break;
      }
      if (item.m_nType >= 0 && item.m_nType < 4) ++m_nWrittenByKind[item.m_nType];
      if (!record.saved) {
        ++m_nItemsPartial;
        Log(L"\t\tSave Status : Partial... " + who + L": " +
            (missing.empty() ? std::wstring(L"a part of the item could not be exported") : missing) +
            (dateNote.empty() ? L"" : L"; " + dateNote));
      } else {
        ++m_nItemsWritten;
        Log(L"\t\tSave Status : Success... " + who + (dateNote.empty() ? L"" : L": " + dateNote));
      }
      if (!m_exporter.LastNote().empty()) Log(L"\t\t" + m_exporter.LastNote());
      break;
    case ExportResult::Skipped:
      ++m_nItemsSkipped;
      Log(L"\t\tSave Status : Skipped... " + who + L": " + m_exporter.LastError());
      break;
    case ExportResult::AlreadyThere:
      // Found whole in the destination, where an earlier run this one adds to wrote it.
      if (!memberCopy) ++m_nItemsAlreadyThere;
      Log(L"\t\tSave Status : Already saved... " + who + L": an earlier run wrote it into the destination");
      break;
    case ExportResult::Failed:
      ++m_nItemsFailed;
      Log(L"\t\tSave Status : Fail... " + who + L": " + m_exporter.LastError());
      if (IsDiskFull(m_exporter.LastErrorCode()) && !m_bDiskFull) {
        // Said once, where the first item failed for it: how the run is completed.
        m_bDiskFull = true;
        Log(L"\t\tThe disk is full: free space on it, then " + m_host.AddToEarlierAdvice() +
            L"; the items already written are not written again");
      }
      break;
  }
  m_bStopRun = false;
  answer = go;
}

void CMigrationDriver::CountItemsLeftOut() {
  // The engine passes over what the run leaves out on purpose (sent copies, items outside the
  // filters, entries that are not messages); the folder's count tells how many there were.
  const CFolderRecord* record = FolderRecordAt(m_nFolderIndex);
  int total = m_nFolderItemTotal;
  if (record && record->itemCount > total) total = record->itemCount;
  int leftOut = total - m_nFolderItemsSeen;
  if (leftOut > 0 && !m_bStopRun) {
    m_nItemsSkipped += leftOut;
    Log(L"\t\tSkipped " + std::to_wstring(leftOut) + L" item(s) of " + m_arrFolderPaths[m_nFolderIndex] +
        L": left out by the item filters, sent copies or entries that are not messages");
  }
  m_nFolderItemsSeen = 0;
  m_nFolderItemTotal = 0;
}

void CMigrationDriver::HandleTargetReady(LRESULT& answer) {
  m_host.PostToSavingStep(ENG_REP_TARGET_READY, nullptr);
  Log(L"Successfull logon to MBox");
  m_nFolderIndex = 0;
  if (m_nSourceMode == 2 && !ChooseBatchFolders()) {
    answer = 0;
    return;
  }
  PostMessageW(m_mainWindow, WM_MIGRATE_NEXT_FOLDER, 0, 0);
}

bool CMigrationDriver::FindGridSelection(std::wstring& key) {
  if (m_nBatchIndex < 0 || m_nBatchIndex >= static_cast<int>(m_batchMailboxes.size())) return false;
  CBatchMailbox blank = m_batchMailboxes[m_nBatchIndex];
  for (std::wstring* value : {&blank.mode, &blank.userId, &blank.password, &blank.address, &blank.port,
                              &blank.cachingPath, &blank.remotePath, &blank.commandLine, &blank.shareUser,
                              &blank.sharePassword, &blank.computer, &blank.destination, &blank.archiveFlag,
                              &blank.archivePath})
    *value = EmptyMarkerToBlank(*value);
  key = m_host.ConnectionSummary(blank, m_nBatchIndex + 1);
  return m_host.GridHasSelection(key);
}

bool CMigrationDriver::ChooseBatchFolders() {
  std::vector<std::wstring> candidates;
  for (const auto& record : m_folderRecords) candidates.push_back(ReadField(record.path, 1000));
  std::vector<std::wstring> result;
  switch (m_nBatchFolderMode) {
    case 1:
      if (m_bAskFolderSelection) {
        bool neverAgain = false;
        std::vector<std::wstring> chosen;
        if (m_host.AskFolderSelection(candidates, chosen, neverAgain)) {
          m_bAskFolderSelection = !neverAgain;
          result = chosen;
        }
      } else {
        result = candidates;
      }
      break;
    case 2:
    case 4: {
      if (m_bShowFilterDialog) {
        m_bShowFilterDialog = false;
        bool include = true;
        std::vector<std::wstring> names;
        if (!m_host.AskIncludeExclude(m_nBatchFolderMode == 4, include, names)) {
          m_bFilterCancelled = true;
          m_bStopRun = true;
          SendMessageW(m_host.LogWindow(), WM_SAVING_STOP, 0, 0);
          m_host.PostToSavingStep(SAVE_STATUS_ERROR, nullptr);
          return false;
        }
        m_nFilterMode = include ? 1 : 0;
        m_arrFilterNames = names;
      }
      if (!m_bFilterCancelled) {
        for (const auto& record : m_folderRecords) {
          const std::wstring path = ReadField(record.path, 1000);
          if (m_nBatchFolderMode == 4 && !IsAddressBookPath(path)) continue;
          // The trash is reported beside the mailbox's root, as a first component; it is still
          // a folder of the mailbox, which a name in the list takes or leaves out.
          const bool trash = ReadField(record.folderKey, ENG_FOLDER_KEY_CHARS) == kTrashFolderId || record.kind == 100;
          const std::wstring tested = trash ? candidates.front() + path : path;
          if (FilterRetains(tested, m_nFilterMode == 1, m_arrFilterNames)) result.push_back(path);
        }
      }
      break;
    }
    case 3: {
      std::wstring key;
      if (FindGridSelection(key)) {
        m_nFolderIndex = 0;
        m_host.GridCopySelection(key, m_folderRecords, result);
      } else {
        result = candidates;
      }
      break;
    }
    default:
      result = candidates;
      break;
  }
  m_arrFolderPaths = result;
  return true;
}

void CMigrationDriver::OnMigrateNextFolder() {
  if (m_nFolderIndex < 0 || m_nFolderIndex >= static_cast<int>(m_arrFolderPaths.size())) {
    // End of this mailbox's folders.
    if (const int added = m_exporter.TakeMessagesAddedToEarlier())
      Log(L"\t\tWritten into mailbox files of the earlier migration: " + std::to_wstring(added) +
          L" message(s) they did not hold (deleted there since, or not reached by the earlier run)");
    if (m_nSourceMode == 2) {
      m_batchOutcomes.EndMailbox(LossCounts());
      ++m_nBatchIndex;
      if (m_nBatchIndex < static_cast<int>(m_batchMailboxes.size())) {
        StartMailbox();
        return;
      }
    }
    m_exporter.Close();
    m_host.PostToSavingStep(SAVE_STATUS_COMPLETE, nullptr);
    DisarmEngineWatch();
    m_bRunActive = false;
    m_engine.ShutdownEngine();
    m_bRunFinished = true;
    return;
  }
  const std::wstring listed = m_arrFolderPaths[m_nFolderIndex];
  std::wstring path = listed;
  Log(L"Sending Request to Create folder (MBOX) : " + path);
  for (const auto& nulPath : m_nulPaths)
    if (nulPath == listed)
      Log(L"\t\tThe folder's name holds a NUL character, written as " + std::wstring(1, wchar_t(0xFFFD)) + L": " + listed);
  const CFolderRecord* record = FolderRecordAt(m_nFolderIndex);
  if (listed.empty() || listed.back() != L'\\') {
    // The engine cuts a path that does not fit its record and leaves off the closing
    // backslash: where the folder belongs is unknown, so it is not filed anywhere.
    int items = record && record->itemCount > 0 ? record->itemCount : 0;
    ++m_nFoldersFailed;
    m_nItemsFailed += items;
    Log(L"\t\tFolder Status : Fail... " + listed + L"...: the folder's path is longer than the 1,000 characters "
        L"the GroupWise engine can report; its " + std::to_wstring(items) + L" item(s) were not migrated");
    ++m_nFolderIndex;
    PostNextFolder();
    return;
  }
  std::wstring folderId = record ? ReadField(record->folderKey, ENG_FOLDER_KEY_CHARS) : std::wstring();
  const bool isTrash = folderId == kTrashFolderId || (record && record->kind == 100);
  bool rootDropped = false;
  if (!IsContactsPath(listed) && m_mapping.dropRootFolder) {
    bool shortened = false;
    std::wstring rest = FirstLevelRest(path, shortened);
    if (shortened && rest.empty() && !isTrash) {
      // The mailbox's root folder itself is not migrated with this option.
      ++m_nFolderIndex;
      PostNextFolder();
      return;
    }
    if (shortened && !rest.empty()) path = rest;
    rootDropped = true;  // the trash keeps its one level
  }
  Log(L"Sending Request to GroupWise , for email item to save ");
  int result = m_engine.RequestSaveItems(folderId, m_filter.mail, m_filter.calendar, m_filter.tasks, m_filter.contacts,
                                         m_filter.dateFilterMode, m_filter.period, &m_filter.dateRanges,
                                         m_nSourceMode != 2);
  if (!m_exporter.SetOutputFolder(MapFolderPath(path, m_mapping), rootDropped, folderId))
    Log(L"\t\t" + m_exporter.LastError());
  for (const auto& note : m_exporter.FolderNotes()) Log(L"\t\t" + note);
  if (result == -2) {
    // The engine is gone: none of this mailbox's folders can be had any more.
    Log(kCannotCommunicate);
    DisarmEngineWatch();
    PostMessageW(m_mainWindow, WM_ENGINE_WINDOW_GONE, 0, 0);
  }
}

CLossCounts CMigrationDriver::LossCounts() const {
  CLossCounts counts;
  counts.foldersFailed = m_nFoldersFailed;
  counts.itemsFailed = m_nItemsFailed;
  counts.itemsNotAttempted = m_nItemsNotAttempted;
  return counts;
}

std::wstring CMigrationDriver::WhatTheRunLeftUnsaved() const {
  if (m_nSourceMode == 2 && m_batchOutcomes.AnyFailed()) return m_batchOutcomes.Summary(m_batchMailboxes.size());
  if (m_bEngineLost) return L"the GroupWise engine ended or stopped answering before every folder was saved";
  if (m_bLoginFailed) return L"a mailbox could not be logged in to";
  if (m_nFoldersFailed > 0) return L"a folder could not be migrated";
  if (m_bDiskFull)
    return L"some items were not saved: the disk is full; free space on it, then " + m_host.AddToEarlierAdvice() +
           L" (the items already there are not written again)";
  if (m_nItemsFailed > 0 || m_nItemsNotAttempted > 0) return L"some items were not saved";
  return L"";
}

void CMigrationDriver::StartMailbox() {
  m_exporter.TakeMessagesAddedToEarlier();  // a stopped run's count is not this one's
  m_bStopRun = false;
  m_bRunActive = false;
  m_bRunFinished = false;
  m_exporter.SetDestination(m_strDestination);
  if (m_nSourceMode != 2) {
    // The engine was started and logged in while the folders were listed; watch it during the run.
    if (!m_engine.Title().empty()) ArmEngineWatch();
    StartOutputTarget();
    return;
  }
  if (m_nBatchIndex < 0 || m_nBatchIndex >= static_cast<int>(m_batchMailboxes.size())) {
    PostNextFolder();
    return;
  }
  std::wstring key;
  const bool gridWay = m_nBatchFolderMode == 3 && FindGridSelection(key);
  DisarmEngineWatch();
  m_engine.ShutdownEngine();
  const CBatchMailbox& mailbox = m_batchMailboxes[m_nBatchIndex];
  // The first mailbox begins the run's account of them.
  if (m_nBatchIndex == 0) m_batchOutcomes.Clear();
  m_batchOutcomes.BeginMailbox(m_nBatchIndex + 1, mailbox, LossCounts());
  Log(kLogSeparator);
  Log(BuildLogHeader(mailbox));
  Log(gridWay ? L"Retrieving folders information from grid" : L"Sending Request to get folder information");
  m_folderRecords.clear();
  CEngineLoginParams params = BatchLoginParams(mailbox);
  ApplyLoginSettings(params);
  int started = gridWay ? m_engine.Connect(params) : m_engine.ConnectAndListFolders(params);
  if (!started) {
    // Report at once and end the mailbox; the link has already ended a process whose window never came.
    Log(m_engine.Error());
    m_batchOutcomes.Fail(L"its GroupWise engine could not be started");
    m_engine.ShutdownEngine();
    m_bLoginFailed = true;
    PostMessageW(m_mainWindow, WM_ENGINE_WINDOW_GONE, 0, 0);
    return;
  }
  ArmEngineWatch();
}

void CMigrationDriver::StartOutputTarget() {
  m_exporter.Close();
  if (m_nSourceMode != 2) Log(L"Saving Mode: Single File ");
  if (StartMboxTarget()) {
    m_bRunActive = true;
    return;
  }
  m_host.PostToSavingStep(ENG_REP_TARGET_FAILED, m_strTargetError.empty() ? nullptr : m_strTargetError.c_str());
  // In a batch the next mailbox goes on, but this one was not migrated.
  if (m_nSourceMode == 2)
    m_batchOutcomes.Fail(m_strTargetError.empty() ? std::wstring(L"its destination could not be prepared")
                                                  : m_strTargetError);
  m_arrFolderPaths.clear();
  m_folderRecords.clear();
  PostNextFolder();
}

void CMigrationDriver::RefuseTarget(const std::wstring& why) {
  m_strTargetError = why + m_strDestination;
  // The box of a missing destination says just that; the other refusals name the destination.
  // A batch goes on to its next mailbox once the box is answered, with this one logged as failed.
  m_host.ShowError(why == kNoDestination ? why : m_strTargetError);
}

bool CMigrationDriver::StartMboxTarget() {
  m_strTargetError.clear();
  Log(L"Saving Type: MBOX");
  m_exporter.SetDestination(m_strDestination);
  if (m_strDestination.empty() || !FileExists(m_strDestination)) {
    // The host logs the reason the refusal carries: it is not logged here as well.
    RefuseTarget(kNoDestination);
    return false;
  }
  if (!PrepareDestination()) return false;
  COPYDATASTRUCT copy{ENG_REP_TARGET_READY, 1, nullptr};
  SendMessageW(m_mainWindow, WM_COPYDATA, reinterpret_cast<WPARAM>(m_mainWindow), reinterpret_cast<LPARAM>(&copy));
  return true;
}

bool CMigrationDriver::PrepareDestination() {
  m_exporter.SetAddToEarlier(false);
  std::vector<std::wstring> earlier = FindMigratedFiles(m_strDestination);
  if (earlier.empty()) return true;
  const std::wstring count = std::to_wstring(earlier.size()) + L" migrated file(s)";
  ExistingOutput choice = m_existing;
  if (choice == ExistingOutput::Refuse) choice = m_host.AskExistingOutput(m_strDestination, earlier.size());
  switch (choice) {
    case ExistingOutput::Append:
      // Completes an earlier run (stopped, killed, or ended by a full disk) without doubling it.
      Log(L"Adding to the " + count + L" already in " + m_strDestination +
          L": items found there whole are not written again");
      m_exporter.SetAddToEarlier(true);
      return true;
    case ExistingOutput::Replace: {
      Log(L"Replacing the " + count + L" already in " + m_strDestination);
      for (const auto& path : earlier) {
        if (!DeleteFileW(path.c_str())) {
          Log(L"Saving Directory: cannot remove the earlier file " + path);
          m_host.ShowError(L"Cannot replace the earlier migration in " + m_strDestination);
          return false;
        }
      }
      return true;
    }
    default:
      // Writing on would add every item a second time to each .mbox.
      Log(L"Saving Directory already holds " + count + L"; nothing was written: choose to add to them or to "
          L"replace them " + m_strDestination);
      m_strTargetError = L"The destination already holds " + count + L" of an earlier migration; nothing was "
                         L"written (" + m_host.ExistingOutputAdvice() + L"): " + m_strDestination;
      m_host.ShowError(L"The destination already holds " + count + L" of an earlier migration; nothing was "
                       L"written (" + m_host.ExistingOutputAdvice() + L"): " + m_strDestination);
      return false;
  }
}

void CMigrationDriver::OnTimer(UINT_PTR id) {
  if (id != kEngineWatchTimer || !m_bEngineWatched) return;
  bool gone = !FindWindowW(nullptr, m_engine.Title().c_str());
  bool silent = m_replyTimeoutMs && GetTickCount() - m_lastReplyTick > m_replyTimeoutMs;
  if (gone || silent) {
    if (silent && !gone) {
      Log(L"No answer from the GroupWise engine for " + std::to_wstring(m_replyTimeoutMs / 1000) +
          L" seconds: it is ended");
      m_bEngineHung = true;
    }
    DisarmEngineWatch();
    PostMessageW(m_mainWindow, WM_ENGINE_WINDOW_GONE, 0, 0);
  }
}

void CMigrationDriver::CountItemsNotAttempted(bool currentFolderOnly) {
  // What the engine had still to export: the rest of the folder it was in, and the folders after it.
  int count = 0;
  const int end = currentFolderOnly ? m_nFolderIndex + 1 : static_cast<int>(m_arrFolderPaths.size());
  for (int i = m_nFolderIndex; i >= 0 && i < end && i < static_cast<int>(m_arrFolderPaths.size()); ++i) {
    const CFolderRecord* record = FolderRecordAt(i);
    int total = record ? record->itemCount : 0;
    if (i == m_nFolderIndex) {
      if (m_nFolderItemTotal > total) total = m_nFolderItemTotal;
      total -= m_nFolderItemsSeen;
    }
    if (total > 0) count += total;
  }
  m_nFolderItemsSeen = 0;
  m_nFolderItemTotal = 0;
  if (count > 0) {
    m_nItemsNotAttempted += count;
    Log(L"\t\tNot attempted: " + std::to_wstring(count) + L" item(s) the GroupWise engine had still to export");
  }
}

void CMigrationDriver::OnEngineWindowGone() {
  if (m_bRunActive) CountItemsNotAttempted(false);
  m_bEngineLost = true;
  m_batchOutcomes.Fail(L"the GroupWise engine ended or stopped answering");
  m_exporter.Close();
  m_host.PostToSavingStep(SAVE_STATUS_ERROR, nullptr);
  m_bLoginFailed = true;
  // A process that lost its window is closed; one that stopped answering is ended at once.
  if (m_bEngineHung)
    m_engine.TerminateEngine();
  else
    m_engine.ShutdownEngine();
  m_bEngineHung = false;
  m_arrFolderPaths.clear();
  m_folderRecords.clear();
  m_nFolderIndex = 0;
  PostNextFolder();
}

void CMigrationDriver::ApplyLoginSettings(CEngineLoginParams& params) const {
  params.sentItems = m_bSentItems;
  params.retryLogin = m_bRetryLogin;
  params.retryCount = m_nRetryCount;
  params.retrySeconds = m_nRetrySeconds;
}

}  // namespace pipeline
