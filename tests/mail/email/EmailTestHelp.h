// Small helpers shared by the e-mail object tests: files in the working
// folder, the saved text of a message, the last call log.
#pragma once

#include "core/DataBuffer.h"
#include "core/MailFile.h"
#include "core/StringBuffer.h"
#include "mime/ClsEmail.h"
#include "mime/Email2.h"
#include "mime/MkEmail.h"

#include <stdio.h>
#include <string>

namespace emailtest {

struct TempFile {
    explicit TempFile(std::string name) : m_name(std::move(name)) { deleteFileUtf8(m_name.c_str(), nullptr); }
    ~TempFile() { deleteFileUtf8(m_name.c_str(), nullptr); }
    const char* path() const { return m_name.c_str(); }
    std::string m_name;
};

inline bool writeFile(const char* path, const std::string& bytes)
{
    FILE* f = fopen(path, "wb");
    if (!f)
        return false;
    bool ok = fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return fclose(f) == 0 && ok;
}

inline std::string readFile(const char* path)
{
    DataBuffer b;
    if (!b.loadFileUtf8(path, nullptr))
        return std::string();
    return std::string((const char*)b.getData(), b.getSize());
}

inline std::string logText(MkEmail& e)
{
    MkString s;
    e.getLastErrorText(s);
    std::string text;
    for (const char* p = s.getString(); *p; ++p)
        if (*p != '\r')
            text += *p;
    return text;
}

// The model written as MIME text (no file).
inline std::string assemble(Email2& e)
{
    StringBuffer out;
    LogNull log;
    e.AssembleMime(&e, out, nullptr, nullptr, nullptr, log, 0, false, false);
    return std::string(out.getString(), (size_t)out.getSize());
}

inline Email2* loadText(const std::string& mime)
{
    DataBuffer b;
    b.append(mime.data(), (unsigned)mime.size());
    LogNull log;
    return Email2::createFromMimeBytes(b, true, log);
}

// Names of the header fields in order, joined by '|'.
inline std::string fieldOrder(const Email2& e)
{
    std::string out;
    for (int i = 0; i < e.header().getNumFields(); ++i) {
        if (i)
            out += '|';
        out += e.header().getField(i)->getName();
    }
    return out;
}

inline std::string field(const Email2& e, const char* name)
{
    StringBuffer v;
    e.getHeaderField(name, v);
    return v.getString();
}

inline std::string bodyOf(Email2* e)
{
    return e ? std::string((const char*)e->m_body.getData(), e->m_body.getSize()) : std::string("<none>");
}

} // namespace emailtest
