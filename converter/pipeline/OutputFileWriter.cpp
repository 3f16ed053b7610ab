/*
 * Turns the files an engine leaves in its temporary folder into output files for the mailbox
 * folder being saved. SetOutputFolder must succeed before anything is written: it sets m_location,
 * from which the .mbox path and the numbered file names are built. ExportItem then hands each item
 * to a fresh CItemConverter, which writes through this object. The write methods report failure as
 * false and leave the text and system code in m_error and m_errorCode. In a run that adds to an
 * earlier one, m_current points at what was already found in the folder.
 */
#include "OutputFileWriter.h"

#include <windows.h>

#include "EngineLink.h"
#include "EngineRecords.h"
#include "ItemConverter.h"
#include "PipelineText.h"

namespace pipeline {

std::wstring ProgramFolder() {
  // The buffer starts at 32768 characters and is cut to the length the call returns. A failed call
  // returns 0, so no backslash is found and the result is empty.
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
    // The timeout bounds the wait to 60 seconds when the window does not answer; the outcome is
    // not examined.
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
  // m_current points into the map just cleared, so it has to be dropped with it.
  m_current = nullptr;
}

bool COutputFileWriter::SetOutputFolder(const std::wstring& mappedFolderPath, bool rootAlreadyDropped,
                                        const std::wstring& folderKey) {
  m_mbox.Close();
  m_folderNotes.clear();
  // Stays null when the folder cannot be made or the run does not add to an earlier one, so the
  // previous folder's entry is not used by mistake.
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
  // Keyed in upper case because Windows file names ignore case. Map entries do not move when
  // others are added, so m_current stays valid.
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

CItemReport COutputFileWriter::ReadItemReport() const {
  return ReadItemReportFile(EngineTempFolder() + L"ItemExportReport.txt");
}

ExportResult COutputFileWriter::ExportItem(const std::wstring& messagePath, const std::wstring& htmlPath) {
  CItemConverter converter(*this);
  return converter.ConvertItem(messagePath, htmlPath);
}

ExportResult COutputFileWriter::ExportParsedItem(const CExportedItem& item, const std::wstring& messagePath,
                                                 const std::wstring& htmlPath) {
  CItemConverter converter(*this);
  return converter.ConvertReadItem(item, messagePath, htmlPath);
}

bool COutputFileWriter::AppendMessage(const char* bytes, size_t length, ExportedItemType /*type*/,
                                      const std::string& sender, const std::string& itemId) {
  if (!m_mbox.Append(MboxPath(), sender, m_lastMessageDate, bytes, length, itemId)) {
    m_error = m_mbox.LastError();
    m_errorCode = m_mbox.LastErrorCode();
    return false;
  }
  // Reached only after a successful append, so failed messages are not counted.
  if (m_current && m_current->heldMessages) ++m_addedToEarlier;
  return true;
}

bool COutputFileWriter::WriteNumberedFile(const std::wstring& base, const std::wstring& extension,
                                          const std::string& bytes) {
  // The names come from one listing of the folder: a file another program made since then
  // turns up here, and the next free name is taken instead. Never an existing file replaced.
  HANDLE file = INVALID_HANDLE_VALUE;
  std::wstring path;
  // Pick reserves each name it returns, so a retry gets a new one: Note.ics, then Note(1).ics.
  // Success, or an error other than an existing file, ends the loop early.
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
  // CloseHandle stands first in the test so that the handle is closed even after a failed write.
  // The file was opened without sharing, so DeleteFileW below needs it closed.
  bool ok = CloseHandle(file) && why == ERROR_SUCCESS;
  if (!ok) {
    DeleteFileW(path.c_str());
    m_errorCode = why != ERROR_SUCCESS ? why : GetLastError();
    m_error = L"Cannot write " + path + L": " + FileErrorText(m_errorCode);
  }
  return ok;
}

}  // namespace pipeline
