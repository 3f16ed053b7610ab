// The contents of the mail library's buffers and logs as std::string, for
// comparing in tests.
#pragma once

#include "core/DataBuffer.h"
#include "core/Logger.h"
#include "core/StringBuffer.h"

#include <string>

inline std::string str(const StringBuffer& sb)
{
    return std::string(sb.getString(), static_cast<size_t>(sb.getSize()));
}

inline std::string bytes(const DataBuffer& db)
{
    return std::string(reinterpret_cast<const char*>(db.getData()), db.getSize());
}

inline std::string str(const DataBuffer& db) { return bytes(db); }

inline std::string logText(Logger& log)
{
    StringBuffer sb;
    log.getLogText(sb);
    return sb.getString();
}
