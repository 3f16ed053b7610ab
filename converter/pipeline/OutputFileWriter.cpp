#include "OutputFileWriter.h"

#include <windows.h>

#include <exception>

#include "CalendarWriter.h"
#include "EngineLink.h"
#include "EngineRecords.h"
#include "ContactCard.h"
#include "MailMessageBuilder.h"
#include "PipelineText.h"

namespace pipeline {

std::wstring ProgramFolder() {
  std::wstring path(32768, L'\0');
  DWORD n = GetModuleFileNameW(nullptr, &path[0], static_cast<DWORD>(path.size()));
  path.resize(n);
  size_t slash = path.find_last_of(L"\\/");
  return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash + 1);
}

void COutputFileWriter::CloseEngineWindowByTitle() {
  if (m_strWindowTitle.empty()) return;
  if (HWND window = FindEngineWindow(m_strWindowTitle)) {
    DWORD_PTR ignored = 0;
    SendMessageTimeoutW(window, WM_CLOSE, 0, 0, SMTO_NORMAL, 60000, &ignored);
  }
}

void COutputFileWriter::SetTempFolder(const std::wstring& folder) {
  m_tempFolder = folder;
  if (!m_tempFolder.empty() && m_tempFolder.back() != L'\\') m_tempFolder += L'\\';
}

void COutputFileWriter::SetAddToEarlier(bool add) {
  m_addToEarlier = add;
  m_earlier.clear();
  m_current = nullptr;
}

bool COutputFileWriter::SetOutputFolder(const std::wstring& mappedFolderPath, bool rootAlreadyDropped,
                                        const std::wstring& folderKey) {
  m_mbox.Close();
  m_folderNotes.clear();
  m_current = nullptr;
  m_location = m_folderNames.Assign(m_destination, mappedFolderPath, rootAlreadyDropped, folderKey);
  m_locationReady = CreateFolderTree(m_location.folder);
  if (!m_locationReady) {
    m_errorCode = GetLastError();
    m_error = L"Cannot create the folder " + m_location.folder;
    return false;
  }
  if (m_addToEarlier) ReadEarlierOutput();
  return true;
}

void COutputFileWriter::ReadEarlierOutput() {
  auto entry = m_earlier.emplace(ToUpper(m_location.folder), CEarlierItems());
  m_current = &entry.first->second;
  // Read when the run first came to the folder: what it has written there since is its own.
  if (!entry.second) return;
  CMboxContents mbox;
  std::wstring error;
  if (!ReadMboxContents(MboxPath(), mbox, error))
    m_folderNotes.push_back(error + L"; its messages cannot be told apart and are written again");
  if (mbox.cutOffset >= 0)
    m_folderNotes.push_back(L"Removed the end of " + MboxPath() + L" (" + std::to_wstring(mbox.cutBytes) +
                            L" bytes): a message an earlier run began and did not finish");
  m_current->messages = std::move(mbox.ids);
  m_current->heldMessages = mbox.entries > 0;
  CSideFiles side;
  ReadSideFiles(m_location.folder, side);
  for (const auto& path : side.removed)
    m_folderNotes.push_back(L"Removed " + path + L": a file an earlier run began and did not finish");
  m_current->files = std::move(side.keys);
}

void COutputFileWriter::SetEngineTitle(const std::wstring& title) {
  m_engineFolder = title.empty() ? std::wstring() : EngineWorkFolderName(title) + L"\\";
}

std::wstring COutputFileWriter::EngineTempFolder() const {
  return (m_tempFolder.empty() ? ProgramFolder() + L"Temp\\" : m_tempFolder) + m_engineFolder;
}

CExportedItem COutputFileWriter::ReadExportedItem() const {
  return ReadItemTextFile(EngineTempFolder() + L"11comtextjj.t");
}

CItemReport COutputFileWriter::ReadItemReport() const {
  return ReadItemReportFile(EngineTempFolder() + L"ItemExportReport.txt");
}

ExportResult COutputFileWriter::ExportItem(const std::wstring& messagePath, const std::wstring& htmlPath) {
  // An exception ends this item's conversion where it stood (files written so far stay) and the
  // next item is converted normally.
  try {
    m_item = ReadExportedItem();
    return ExportParsedItem(m_item, messagePath, htmlPath);
  } catch (const std::exception& e) {
    m_error = L"the conversion stopped: " + FromUtf8(e.what() ? e.what() : "");
  } catch (...) {
    m_error = L"the conversion stopped";
  }
  return ExportResult::Failed;
}

ExportResult COutputFileWriter::ExportParsedItem(const CExportedItem& item, const std::wstring& messagePath,
                                                 const std::wstring& htmlPath) {
  m_error.clear();
  m_errorCode = 0;
  m_note.clear();
  if (item.m_nType == ITEM_UNKNOWN) {
    // The item was meant to be migrated and is not: a failure, not something left out.
    m_error = L"the item text file is missing or names no item type";
    return ExportResult::Failed;
  }
  if (!m_locationReady) {
    m_error = L"No output folder";
    return ExportResult::Failed;
  }
  switch (item.m_nType) {
    case ITEM_EMAIL:
    case ITEM_TASK:
      return WriteMessage(item, messagePath, htmlPath);
    case ITEM_CALENDAR:
      return WriteCalendar(item);
    default:
      return WriteContact(item);
  }
}

ExportResult COutputFileWriter::WriteMessage(const CExportedItem& item, const std::wstring& messagePath,
                                             const std::wstring& htmlPath) {
  // The message carries the item's id, by which a run that adds to this one finds it.
  const std::string id = MboxItemIdValue(item.m_strItemId);
  if (m_current && !id.empty() && m_current->messages.Take(id)) return ExportResult::AlreadyThere;
  CBuiltMessage message;
  if (!BuildMailMessage(item, messagePath, htmlPath, EngineTempFolder(), message, m_error))
    return ExportResult::Failed;
  m_note = message.security;
  SYSTEMTIME date;
  if (item.m_dtCreated.ToSystemTime(date)) m_lastMessageDate = date;
  if (!m_mbox.Append(MboxPath(), EnvelopeSender(ItemSender(item)), m_lastMessageDate, message.bytes.data(),
                     message.bytes.size(), id)) {
    m_error = m_mbox.LastError();
    m_errorCode = m_mbox.LastErrorCode();
    return ExportResult::Failed;
  }
  if (m_current && m_current->heldMessages) ++m_addedToEarlier;
  return ExportResult::Written;
}

bool COutputFileWriter::WriteNumberedFile(const std::wstring& base, const std::wstring& extension,
                                          const std::string& bytes) {
  // The names come from one listing of the folder: a file another program made since then
  // turns up here, and the next free name is taken instead. Never an existing file replaced.
  HANDLE file = INVALID_HANDLE_VALUE;
  std::wstring path;
  for (int attempt = 0; attempt < 1000 && file == INVALID_HANDLE_VALUE; ++attempt) {
    path = m_names.Pick(m_location.folder, base, extension);
    file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD why = file == INVALID_HANDLE_VALUE ? GetLastError() : ERROR_SUCCESS;
    if (why != ERROR_FILE_EXISTS && why != ERROR_ALREADY_EXISTS) break;
  }
  if (file == INVALID_HANDLE_VALUE) {
    m_errorCode = GetLastError();
    m_error = L"Cannot create " + path + L": " + FileErrorText(m_errorCode);
    return false;
  }
  DWORD done = 0;
  const bool wrote = WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &done, nullptr) != 0;
  // A write that takes fewer bytes than it was given found the disk full.
  const DWORD why = !wrote ? GetLastError() : done != bytes.size() ? ERROR_DISK_FULL : ERROR_SUCCESS;
  bool ok = CloseHandle(file) && why == ERROR_SUCCESS;
  if (!ok) {
    DeleteFileW(path.c_str());
    m_errorCode = why != ERROR_SUCCESS ? why : GetLastError();
    m_error = L"Cannot write " + path + L": " + FileErrorText(m_errorCode);
  }
  return ok;
}

ExportResult COutputFileWriter::WriteCalendar(const CExportedItem& item) {
  std::wstring base = item.m_strSubject.empty() ? m_location.name : SafeFileComponent(item.m_strSubject);
  SYSTEMTIME now;
  GetSystemTime(&now);
  std::string text = BuildCalendarText(item, CalendarUid(item), now);
  if (m_current && m_current->files.Take("ics:" + SideFileKey(text))) return ExportResult::AlreadyThere;
  return WriteNumberedFile(base, L".ics", text) ? ExportResult::Written : ExportResult::Failed;
}

ExportResult COutputFileWriter::WriteContact(const CExportedItem& item) {
  auto book = m_bookFolders.emplace(item.m_strAddressBook, m_location.folder);
  if (!book.second && book.first->second != m_location.folder) {
    m_note = L"Address book " + item.m_strAddressBook + L": written again here; it was already written to " +
             book.first->second;
    book.first->second = m_location.folder;  // named once per copy
  }
  CContactCard card;
  card.ApplyEntry(item);
  card.ApplyElements(item.m_strBody);
  std::wstring base = card.Name().empty() ? m_location.name : SafeFileComponent(card.Name());
  std::string text = card.BuildCardText();
  if (m_current && m_current->files.Take("vcf:" + SideFileKey(text))) return ExportResult::AlreadyThere;
  return WriteNumberedFile(base, L".VCF", text) ? ExportResult::Written : ExportResult::Failed;
}

}  // namespace pipeline
