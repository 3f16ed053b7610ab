// A date as the engine writes it: the platform's variant date (days since 30 Dec 1899,
// local time) with a validity flag.
#pragma once
#include <windows.h>

#include <string>

namespace pipeline {

struct CItemDate {
  double value = 0.0;
  bool valid = false;

  // Converts a date text the way the platform converts a text variant to a date.
  static CItemDate FromText(const std::wstring& text);
  static CItemDate FromSystemTime(const SYSTEMTIME& time);
  bool ToSystemTime(SYSTEMTIME& time) const;
  // "20120305T140322", empty when invalid.
  std::string ToICalendar() const;
  // "2012-03-05T14:03:22" (or only the date part), empty when invalid.
  std::string ToIso(bool withTime) const;
};

}  // namespace pipeline
