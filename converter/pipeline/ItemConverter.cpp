#include "ItemConverter.h"

#include <windows.h>

#include <exception>

#include "CalendarWriter.h"
#include "EngineRecords.h"
#include "MboxWriter.h"
#include "PipelineText.h"
#include "mime/MkEmail.h"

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
  // One e-mail object per item; only mail and tasks put anything into it.
  MkEmail email;
  switch (item.m_nType) {
    case ITEM_EMAIL:
    case ITEM_TASK:
      return ConvertMessage(email, item, messagePath, htmlPath);
    case ITEM_CALENDAR:
      return WriteCalendarEntry(email, messagePath, item);
    default:
      return WriteContactCard(email, messagePath, item, htmlPath);
  }
}

ExportResult CItemConverter::ConvertMessage(MkEmail& email, const CExportedItem& item, const std::wstring& messagePath,
                                            const std::wstring& htmlPath) {
  // The message carries the item's id, by which a run that adds to this one finds it.
  m_strMboxItemId = MboxItemIdValue(item.m_strItemId);
  if (m_target.m_current && !m_strMboxItemId.empty() && m_target.m_current->messages.Take(m_strMboxItemId))
    return ExportResult::AlreadyThere;
  // A preparation that failed part-way is no message to append: the item fails with the reason.
  if (!PrepareMessage(email, messagePath, item, htmlPath)) return ExportResult::Failed;
  // The finished message is rendered in memory and goes straight into the .mbox: the exported
  // file is read once and never rewritten, so a failed render loses nothing. The .mbox ends
  // every line with CRLF: a part whose bytes hold bare line ends goes in base64.
  email.EncodeBareLineEndLeaves();
  std::string message;
  if (!email.GetMimeBytes(message) || message.empty()) {
    m_target.m_error = L"The message could not be written";
    return ExportResult::Failed;
  }
  return AppendMessageFile(message, static_cast<ExportedItemType>(item.m_nType)) ? ExportResult::Written
                                                                                   : ExportResult::Failed;
}

bool CItemConverter::AppendMessageFile(const std::string& message, ExportedItemType type) {
  return m_target.AppendMessage(message.data(), message.size(), type, m_strEnvelopeSender, m_strMboxItemId);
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

ExportResult CItemConverter::WriteCalendarEntry(MkEmail& /*email*/, const std::wstring& /*messagePath*/,
                                                const CExportedItem& item) {
  const COutputLocation& location = m_target.m_location;
  std::wstring base = item.m_strSubject.empty() ? location.name : SafeFileComponent(item.m_strSubject);
  SYSTEMTIME now;
  GetSystemTime(&now);
  std::string text = BuildCalendarText(item, CalendarUid(item), now);
  if (m_target.m_current && m_target.m_current->files.Take("ics:" + SideFileKey(text)))
    return ExportResult::AlreadyThere;
  return m_target.WriteNumberedFile(base, L".ics", text) ? ExportResult::Written : ExportResult::Failed;
}

}  // namespace pipeline
