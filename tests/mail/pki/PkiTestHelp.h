// Fixture access for the PKI tests.
#pragma once
#include <cstdio>
#include <string>

#include "core/DataBuffer.h"
#include "core/LogBase.h"
#include "core/Logger.h"
#include "core/StringBuffer.h"
#include "core/XString.h"
#include "pki/Certificate.h"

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

// A certificate's serial number as the certificate gives it; empty when it has none.
inline std::string serialOf(const Certificate& cert)
{
    XString s;
    return cert.getSerial(s) ? s.getUtf8() : std::string();
}

#ifndef _WIN32
// What an openssl command prints (stderr discarded): the independent reader
// of the native runs.
inline std::string opensslOutput(const std::string& args)
{
    std::string out;
    FILE* p = popen(("openssl " + args + " 2>/dev/null").c_str(), "r");
    if (!p)
        return out;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0)
        out.append(buf, n);
    pclose(p);
    return out;
}
#endif
