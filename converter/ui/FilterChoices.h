// What the operator chooses to take from the folders: the item types and the dates, as the
// save requests carry them.
#pragma once
#include <string>

#include "MigrationDriver.h"

// The period list, in the index order the engine's period numbers follow.
constexpr int kPeriodCount = 11;
extern const wchar_t* const kPeriodNames[kPeriodCount];
// The save request holds this many date ranges; the dialogs take no more.
constexpr int kMaxDateRanges = 1000;

// The folder step's date choice: a range when either date is typed (both must be m/d/yyyy,
// the start no later than the end), else the chosen period ("All time" filters nothing).
// Returns the message to show, empty when the filter was filled.
std::wstring FillDateFilter(int periodIndex, const std::wstring& from, const std::wstring& to,
                            pipeline::CFilterSettings& filter);
