// LogBase rendering that goes through the mail date formatter.
#include "core/LogBase.h"
#include "core/StringBuffer.h"
#include "mime/DateTime.h"

void LogBase::LogSystemTime(const char* tag, const SystemTimeValue& date) {
    SystemTimeValue copy = date;  // the formatter may normalise its argument
    StringBuffer text;
    DateParser formatter;
    formatter.formatRfc822Date(copy, text);
    LogData(tag, text.getString());
}
