#include "OutputFileWriter.h"

#include <windows.h>

#include "CalendarWriter.h"
#include "EngineLink.h"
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

bool COutputFileWriter::SetOutputFolder(const std::wstring& mappedFolderPath, bool rootAlreadyDropped,
                                        const std::wstring& folderKey) {
  m_mbox.Close();
  m_location = m_folderNames.Assign(m_destination, mappedFolderPath, rootAlreadyDropped, folderKey);
  m_locationReady = CreateFolderTree(m_location.folder);
  if (!m_locationReady) m_error = L"Cannot create the folder " + m_location.folder;
  return m_locationReady;
}

std::wstring COutputFileWriter::EngineTempFolder() const {
  return m_tempFolder.empty() ? ProgramFolder() + L"Temp\\" : m_tempFolder;
}

CExportedItem COutputFileWriter::ReadExportedItem() const {
  return ReadItemTextFile(EngineTempFolder() + L"11comtextjj.t");
}

CItemReport COutputFileWriter::ReadItemReport() const {
  return ReadItemReportFile(EngineTempFolder() + L"ItemExportReport.txt");
}

ExportResult COutputFileWriter::ExportItem(const std::wstring& messagePath, const std::wstring& htmlPath) {
  return ExportParsedItem(ReadExportedItem(), messagePath, htmlPath);
}

ExportResult COutputFileWriter::ExportParsedItem(const CExportedItem& item, const std::wstring& messagePath,
                                                 const std::wstring& htmlPath) {
  m_error.clear();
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
      return WriteMessage(item, messagePath, htmlPath);
    case ITEM_TASK: {
      // A task goes into the folder's .mbox like mail, and as a to-do into an .ics file;
      // it counts as written only when both are.
      ExportResult message = WriteMessage(item, messagePath, htmlPath);
      std::wstring messageError = m_error;
      ExportResult todo = WriteCalendar(item);
      if (message != ExportResult::Written) {
        m_error = messageError;
        return ExportResult::Failed;
      }
      return todo;
    }
    case ITEM_CALENDAR:
      return WriteCalendar(item);
    default:
      return WriteContact(item);
  }
}

ExportResult COutputFileWriter::WriteMessage(const CExportedItem& item, const std::wstring& messagePath,
                                             const std::wstring& htmlPath) {
  CBuiltMessage message;
  if (!BuildMailMessage(item, messagePath, htmlPath, message, m_error))
    return ExportResult::Failed;
  m_note = message.security;
  SYSTEMTIME date;
  if (item.m_dtCreated.ToSystemTime(date)) m_lastMessageDate = date;
  if (!m_mbox.Append(MboxPath(), EnvelopeSender(ItemSender(item)), m_lastMessageDate, message.bytes.data(),
                     message.bytes.size())) {
    m_error = m_mbox.LastError();
    return ExportResult::Failed;
  }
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
    m_error = L"Cannot create " + path;
    return false;
  }
  DWORD done = 0;
  bool ok = WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &done, nullptr) && done == bytes.size();
  CloseHandle(file);
  if (!ok) {
    DeleteFileW(path.c_str());
    m_error = L"Cannot write " + path;
  }
  return ok;
}

ExportResult COutputFileWriter::WriteCalendar(const CExportedItem& item) {
  std::wstring base = item.m_strSubject.empty() ? m_location.name : SafeFileComponent(item.m_strSubject);
  SYSTEMTIME now;
  GetSystemTime(&now);
  std::string text = BuildCalendarText(item, CalendarUid(item), now);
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
  std::wstring base = card.FileBaseName().empty() ? m_location.name : SafeFileComponent(card.FileBaseName());
  std::string text = card.BuildCardText();
  return WriteNumberedFile(base, L".VCF", text) ? ExportResult::Written : ExportResult::Failed;
}

}  // namespace pipeline
