// The encoding settings that the API objects with binary results share:
// the encoding mode by name and the uuencode header's mode and file name.
#pragma once
#include "core/StringBuffer.h"
#include "core/XString.h"

class ClsEncode {
public:
    ClsEncode() : m_encodingMode(1), m_uuMode("644") { m_uuFilename.appendUtf8("file.dat"); }
    virtual ~ClsEncode() {}

    // "base64", "qp", "hex", "url", "html", "ansi", "base32", "uu", "modBase64";
    // an unknown name is base64.
    void put_EncodingMode(const char* name);
    const char* get_EncodingMode() const;
    int encodingModeId() const { return m_encodingMode; }
    const StringBuffer& uuMode() const { return m_uuMode; }
    XString& uuFilename() { return m_uuFilename; }

private:
    int m_encodingMode;
    StringBuffer m_uuMode;
    XString m_uuFilename;
};
