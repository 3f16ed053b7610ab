/*
 * Holds the period names and turns the folder step's date choice into a filter. Typed dates take
 * precedence over the chosen period.
 */
#include "FilterChoices.h"

#include "FolderPaths.h"

const wchar_t* const kPeriodNames[kPeriodCount] = {
    L"All time",             L"Latest 1 week items",  L"Latest 2 week items", L"Latest 3 week items",
    L"Latest 1 month items", L"Latest 3 month items", L"Latest 6 month items", L"Latest 9 month items",
    L"Latest 1 year items",  L"Latest 2 year items",  L"Latest 3 year items",
};

std::wstring FillDateFilter(int periodIndex, const std::wstring& from, const std::wstring& to,
                            pipeline::CFilterSettings& filter) {
  filter.dateRanges.clear();
  filter.period = 0;
  // Mode 2 with no period and no ranges stays in place for "All time", an index outside the list
  // and a refused range.
  filter.dateFilterMode = 2;
  if (!from.empty() || !to.empty()) {
    std::wstring range;
    if (!MakeDateRange(from, to, range)) return L"Please enter the dates as mm/dd/yyyy";
    // "mm/dd/yyyy$mm/dd/yyyy": compare year, month, day.
    std::wstring start = range.substr(6, 4) + range.substr(0, 5), end = range.substr(17, 4) + range.substr(11, 5);
    // "03/05/2024" was rearranged to "202403/05", so comparing as text follows the calendar. Equal
    // dates pass.
    if (start > end) return L"End date cannot be greater than start date.";
    filter.dateFilterMode = 1;
    filter.dateRanges.push_back(range);
    return std::wstring();
  }
  if (periodIndex > 0 && periodIndex < kPeriodCount) {
    filter.dateFilterMode = 0;
    filter.period = periodIndex;
  }
  return std::wstring();
}
