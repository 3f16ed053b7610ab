// Decoding of uuencoded files found in message text. There is no encoder.
#pragma once

#include "core/StringBuffer.h"

class DataBuffer;
class ExtPtrArray;

class Uu {
public:
    Uu() {}
    virtual ~Uu() {}

    // Decodes the first uuencoded file of text and appends its bytes to out;
    // its name is kept (getFileName). False when there is no "begin" line
    // with a mode and a name.
    bool uudecodeSb(const StringBuffer& text, DataBuffer& out);

    // Decodes every uuencoded file of text, once each: appends a new
    // DataBuffer and a new StringBuffer (its name) per file to the two lists,
    // which then own them. Returns the number of files.
    int uudecodeFiles(const DataBuffer& text, ExtPtrArray& files, ExtPtrArray& names);

    // The name of the file the last uudecodeSb found (uudecodeFiles hands its names out in its list).
    const StringBuffer& getFileName() const { return m_fileName; }

private:
    StringBuffer m_fileName;
};
