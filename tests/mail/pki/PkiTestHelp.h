// Fixture access for the PKI tests.
#pragma once
#include <string>

#include "core/DataBuffer.h"
#include "core/LogBase.h"
#include "core/Logger.h"
#include "core/StringBuffer.h"

inline std::string pkiPath(const char* name) { return std::string(GW_PKI_DATA) + name; }

inline bool loadFixture(const char* name, DataBuffer& out)
{
    out.clear();
    LogNull log;
    return out.loadFileUtf8(pkiPath(name).c_str(), &log);
}

inline std::string logText(Logger& log)
{
    StringBuffer sb;
    log.getLogText(sb);
    return sb.getString();
}
