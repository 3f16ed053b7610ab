#include "CalendarWriter.h"

#include <objbase.h>

#include <cstdio>

#include "ContentLines.h"
#include "PipelineText.h"

namespace pipeline {

std::string NewCalendarUid() {
  GUID guid{};
  CoCreateGuid(&guid);
  wchar_t text[64] = {};
  StringFromGUID2(guid, text, 64);
  std::wstring id(text);
  if (id.size() > 2) id = id.substr(1, id.size() - 2);
  return ToUtf8(id) + "@gwmbox";
}

std::string BuildCalendarText(const CExportedItem& item, const std::string& uid, const SYSTEMTIME& stampUtc) {
  const bool task = item.m_nType == ITEM_TASK;
  const char* component = task ? "VTODO" : "VEVENT";
  std::string out;
  AppendContentLine(out, "BEGIN", "VCALENDAR");
  AppendContentLine(out, "VERSION", "2.0");
  AppendContentLine(out, "PRODID", "-//gwmbox//GroupWise Mailbox Migration//EN");
  AppendContentLine(out, "BEGIN", component);
  AppendContentLine(out, "UID", EscapeText(FromUtf8(uid)));
  char stamp[32];
  std::snprintf(stamp, sizeof stamp, "%04u%02u%02uT%02u%02u%02uZ", stampUtc.wYear, stampUtc.wMonth, stampUtc.wDay,
                stampUtc.wHour, stampUtc.wMinute, stampUtc.wSecond);
  AppendContentLine(out, "DTSTAMP", stamp);
  if (item.m_dtCreated.valid) AppendContentLine(out, "CREATED", item.m_dtCreated.ToICalendar());
  // An event needs a start: fall back on the creation date; never write an empty value.
  CItemDate start = item.m_dtStart.valid ? item.m_dtStart : (task ? CItemDate() : item.m_dtCreated);
  std::string startText = start.ToICalendar();
  if (!startText.empty()) AppendContentLine(out, "DTSTART", startText);
  const CItemDate& finish = task ? item.m_dtDue : item.m_dtEnd;
  std::string finishText = finish.ToICalendar();
  bool finishAfterStart = !start.valid || (finish.valid && finish.value >= start.value);
  if (!finishText.empty() && finishAfterStart && !(start.valid && finish.value == start.value && task))
    AppendContentLine(out, task ? "DUE" : "DTEND", finishText);
  if (!task) AppendContentLine(out, "LOCATION", EscapeText(item.m_strLocation));
  AppendContentLine(out, "DESCRIPTION", EscapeText(item.m_strBody));
  AppendContentLine(out, "SUMMARY", EscapeText(item.m_strSubject));
  AppendContentLine(out, "PRIORITY", task ? "5" : "3");
  AppendContentLine(out, "END", component);
  AppendContentLine(out, "END", "VCALENDAR");
  return out;
}

}  // namespace pipeline
