// Which number formats show a date or a time, so that such cells read as dates.
#pragma once

#include <cstdint>
#include <string>

namespace jet {

// True for the built-in format numbers that show dates or times.
bool IsBuiltInDateFormat(uint16_t formatIndex);
// True when a format code shows a date or a time: it has day, month, year,
// hour or second fields outside quoted text, escapes and bracketed colours.
bool IsDateFormatCode(const std::u16string& code);

// An Excel serial day number as an OLE date (days since 1899-12-30). In the
// 1900 date mode Excel counts a 29 February 1900 that never was; serials
// before 1 March 1900 are shifted by one day. Values below 1 are times of day
// alone in both modes (OLE day 0). False for negative serials, which are no dates.
bool SerialToOleDate(double serial, bool mode1904, double& oleDate);

}  // namespace jet
