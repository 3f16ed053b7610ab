// LogBase renderings that go through the content codecs.
#include "core/ContentCoding.h"
#include "core/LogBase.h"
#include "core/StringBuffer.h"

#include <cstring>

void LogBase::LogDataQP(const char* tag, const char* text) {
    StringBuffer encoded;
    if (text && *text) {
        ContentCoding coding;
        coding.encodeQuotedPrintable(text, static_cast<unsigned>(strlen(text)), encoded);
    }
    LogData(tag, encoded.getString());
}
