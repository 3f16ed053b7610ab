#include "ItemDate.h"

#include <oleauto.h>

#include <cstdio>

namespace pipeline {

namespace {

// A numeric year-month-day text (a four-digit year first) with a field out of
// range ("0000-00-00"): the conversion would roll it over into another day
// (1999-11-30), so it is no date, like any other text that names none. Texts
// that begin with the day or month ("5-3-2012") are the locale's to read.
bool OutOfRangeNumericDate(const std::wstring& text, size_t begin) {
  unsigned fields[3] = {0, 0, 0};
  size_t i = begin;
  for (int f = 0; f < 3; ++f) {
    size_t start = i;
    while (i < text.size() && text[i] >= L'0' && text[i] <= L'9' && i - start < 6)
      fields[f] = fields[f] * 10 + static_cast<unsigned>(text[i++] - L'0');
    if (i == start || (f == 0 && i - start != 4)) return false;
    if (f < 2) {
      if (i >= text.size() || text[i] != L'-') return false;
      ++i;
    }
  }
  return fields[1] < 1 || fields[1] > 12 || fields[2] < 1 || fields[2] > 31;
}

}  // namespace

CItemDate CItemDate::FromText(const std::wstring& text) {
  CItemDate date;
  size_t begin = text.find_first_not_of(L" \t");
  if (begin == std::wstring::npos) return date;
  if (OutOfRangeNumericDate(text, begin)) return date;
  VARIANT in, out;
  VariantInit(&in);
  VariantInit(&out);
  in.vt = VT_BSTR;
  in.bstrVal = SysAllocStringLen(text.data() + begin, static_cast<UINT>(text.size() - begin));
  if (in.bstrVal && SUCCEEDED(VariantChangeTypeEx(&out, &in, LOCALE_USER_DEFAULT, 0, VT_DATE))) {
    date.value = out.date;
    date.valid = true;
  }
  VariantClear(&in);
  VariantClear(&out);
  return date;
}

CItemDate CItemDate::FromSystemTime(const SYSTEMTIME& time) {
  CItemDate date;
  SYSTEMTIME copy = time;
  date.valid = SystemTimeToVariantTime(&copy, &date.value) != 0;
  return date;
}

bool CItemDate::ToSystemTime(SYSTEMTIME& time) const {
  if (!valid) return false;
  return VariantTimeToSystemTime(value, &time) != 0;
}

std::string CItemDate::ToICalendar() const {
  SYSTEMTIME time;
  if (!ToSystemTime(time)) return std::string();
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%04u%02u%02uT%02u%02u%02u", time.wYear, time.wMonth, time.wDay,
                time.wHour, time.wMinute, time.wSecond);
  return buffer;
}

std::string CItemDate::ToIso(bool withTime) const {
  SYSTEMTIME time;
  if (!ToSystemTime(time)) return std::string();
  char buffer[32];
  if (withTime)
    std::snprintf(buffer, sizeof buffer, "%04u-%02u-%02uT%02u:%02u:%02u", time.wYear, time.wMonth, time.wDay,
                  time.wHour, time.wMinute, time.wSecond);
  else
    std::snprintf(buffer, sizeof buffer, "%04u-%02u-%02u", time.wYear, time.wMonth, time.wDay);
  return buffer;
}

}  // namespace pipeline
