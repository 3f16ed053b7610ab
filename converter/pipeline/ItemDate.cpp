#include "ItemDate.h"

#include <oleauto.h>

#include <cstdio>

namespace pipeline {

CItemDate CItemDate::FromText(const std::wstring& text) {
  CItemDate date;
  size_t begin = text.find_first_not_of(L" \t");
  if (begin == std::wstring::npos) return date;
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
