#include "ItemConverter.h"

#include <windows.h>

#include <exception>

#include "CalendarWriter.h"
#include "ContactCard.h"
#include "EngineRecords.h"
#include "PipelineText.h"

namespace pipeline {

ExportResult CItemConverter::ConvertItem(const std::wstring& messagePath, const std::wstring& htmlPath) {
  // An exception ends this item's conversion where it stood (files written so far stay) and the
  // next item is converted normally.
  try {
    CExportedItem& item = m_target.m_item;
    item = CExportedItem();
    ReadItemTextFile(item);
    return ConvertReadItem(item, messagePath, htmlPath);
  } catch (const std::exception& e) {
    m_target.m_error = L"the conversion stopped: " + FromUtf8(e.what() ? e.what() : "");
  } catch (...) {
    m_target.m_error = L"the conversion stopped";
  }
  return ExportResult::Failed;
}

ExportResult CItemConverter::ConvertReadItem(const CExportedItem& item, const std::wstring& messagePath,
                                             const std::wstring& htmlPath) {
  m_target.m_error.clear();
  m_target.m_errorCode = 0;
  m_target.m_note.clear();
  if (item.m_nType == ITEM_UNKNOWN) {
    // The item was meant to be migrated and is not: a failure, not something left out.
    m_target.m_error = L"the item text file is missing or names no item type";
    return ExportResult::Failed;
  }
  if (!m_target.m_locationReady) {
    m_target.m_error = L"No output folder";
    return ExportResult::Failed;
  }
  switch (item.m_nType) {
    case ITEM_EMAIL:
    case ITEM_TASK:
      return m_target.WriteMessage(item, messagePath, htmlPath);
    case ITEM_CALENDAR:
      return WriteCalendarEntry(item);
    default:
      return WriteContactCard(item);
  }
}

void CItemConverter::ReadItemTextFile(CExportedItem& item) const {
  ReadItemTextFile(GetTempFolder() + L"11comtextjj.t", item);
}

std::wstring CItemConverter::GetTempFolder() const { return m_target.EngineTempFolder(); }

CItemDate CItemConverter::ParseDateText(const std::wstring& line) {
  return CItemDate::FromText(StripLabel(line, L"Creation Date : "));
}

std::wstring CItemConverter::StripLineBreaks(const std::wstring& line) { return RemoveLineBreaks(line); }

bool CItemConverter::ReadWholeFile(const std::wstring& path, std::string& bytes) {
  bytes.clear();
  HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  LARGE_INTEGER size{};
  bool ok = GetFileSizeEx(file, &size) && size.QuadPart < (1LL << 31);
  if (ok && size.QuadPart > 0) {
    bytes.resize(static_cast<size_t>(size.QuadPart));
    DWORD read = 0;
    ok = ReadFile(file, &bytes[0], static_cast<DWORD>(bytes.size()), &read, nullptr) && read == bytes.size();
    if (!ok) bytes.clear();
  }
  CloseHandle(file);
  return ok;
}

ExportResult CItemConverter::WriteCalendarEntry(const CExportedItem& item) {
  const COutputLocation& location = m_target.m_location;
  std::wstring base = item.m_strSubject.empty() ? location.name : SafeFileComponent(item.m_strSubject);
  SYSTEMTIME now;
  GetSystemTime(&now);
  std::string text = BuildCalendarText(item, CalendarUid(item), now);
  if (m_target.m_current && m_target.m_current->files.Take("ics:" + SideFileKey(text)))
    return ExportResult::AlreadyThere;
  return m_target.WriteNumberedFile(base, L".ics", text) ? ExportResult::Written : ExportResult::Failed;
}

ExportResult CItemConverter::WriteContactCard(const CExportedItem& item) {
  const COutputLocation& location = m_target.m_location;
  auto book = m_target.m_bookFolders.emplace(item.m_strAddressBook, location.folder);
  if (!book.second && book.first->second != location.folder) {
    m_target.m_note = L"Address book " + item.m_strAddressBook + L": written again here; it was already written to " +
                      book.first->second;
    book.first->second = location.folder;  // named once per copy
  }
  CContactCard card;
  card.ApplyEntry(item);
  card.ApplyElements(item.m_strBody);
  std::wstring base = card.Name().empty() ? location.name : SafeFileComponent(card.Name());
  std::string text = card.BuildCardText();
  if (m_target.m_current && m_target.m_current->files.Take("vcf:" + SideFileKey(text)))
    return ExportResult::AlreadyThere;
  return m_target.WriteNumberedFile(base, L".VCF", text) ? ExportResult::Written : ExportResult::Failed;
}

}  // namespace pipeline
