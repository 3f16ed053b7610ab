#include "CalendarWriter.h"

#include <objbase.h>

#include <cstdio>

#include "ContentLines.h"
#include "PipelineText.h"

namespace pipeline {

namespace {

// A date the item really has: the engine writes the zero date (30 Dec 1899) for
// a date that is not set.
bool IsSet(const CItemDate& date) { return date.valid && date.value != 0.0; }

std::string UtcText(const SYSTEMTIME& utc) {
  char text[32];
  std::snprintf(text, sizeof text, "%04u%02u%02uT%02u%02u%02uZ", utc.wYear, utc.wMonth, utc.wDay, utc.wHour,
                utc.wMinute, utc.wSecond);
  return text;
}

// Start and end times: the date's own local time without a zone mark, for example
// 20120305T140322 (the year without leading zeros).
std::string LocalValue(const CItemDate& date) {
  SYSTEMTIME local;
  if (!IsSet(date) || !date.ToSystemTime(local)) return std::string();
  char text[32];
  std::snprintf(text, sizeof text, "%u%02u%02uT%02u%02u%02u", local.wYear, local.wMonth, local.wDay, local.wHour,
                local.wMinute, local.wSecond);
  return text;
}

}  // namespace

std::string NewCalendarUid() {
  GUID guid{};
  CoCreateGuid(&guid);
  wchar_t text[64] = {};
  StringFromGUID2(guid, text, 64);
  std::wstring id(text);
  if (id.size() > 2) id = id.substr(1, id.size() - 2);
  return ToUtf8(id) + "@gwmbox";
}

std::string CalendarUid(const CExportedItem& item) {
  // The GroupWise item id is the item's for good: a second run gives the same UID.
  if (item.m_strItemId.empty()) return NewCalendarUid();
  return ToUtf8(item.m_strItemId) + "@gwmbox";
}

std::string BuildCalendarText(const CExportedItem& item, const std::string& uid, const SYSTEMTIME& stampUtc) {
  std::string out;
  AppendContentLine(out, "BEGIN", "VCALENDAR");
  AppendContentLine(out, "VERSION", "2.0");
  AppendContentLine(out, "PRODID", "-//gwmbox//GroupWise Mailbox Migration//EN");
  AppendContentLine(out, "BEGIN", "VEVENT");
  AppendContentLine(out, "UID", EscapeText(FromUtf8(uid)));
  AppendContentLine(out, "DTSTAMP", UtcText(stampUtc));
  // An event needs a start: fall back on the creation date.
  const CItemDate& start = IsSet(item.m_dtStart) ? item.m_dtStart : item.m_dtCreated;
  const CItemDate& finish = item.m_dtEnd;
  // An end before the start makes the file one that readers refuse: it is left out.
  const bool finishAfterStart = !IsSet(start) || (IsSet(finish) && finish.value >= start.value);
  std::string startText = LocalValue(start);
  if (!startText.empty()) AppendContentLine(out, "DTSTART", startText);
  std::string finishText = LocalValue(finish);
  if (!finishText.empty() && finishAfterStart) AppendContentLine(out, "DTEND", finishText);
  AppendContentLine(out, "LOCATION", EscapeText(item.m_strLocation));
  AppendContentLine(out, "DESCRIPTION", EscapeText(item.m_strBody));
  AppendContentLine(out, "SUMMARY", EscapeText(item.m_strSubject));
  AppendContentLine(out, "PRIORITY", "3");
  AppendContentLine(out, "END", "VEVENT");
  AppendContentLine(out, "END", "VCALENDAR");
  return out;
}

}  // namespace pipeline
