// "AttachmentNamesInfo.txt" of the item being exported: for every attachment saved under a GUID
// name, that name and the attachment's own name, each on a line of its own (UTF-8, CR LF, so
// that no name is refused). Nothing reads it back; a failure to write it is reported and changes
// nothing else.
#pragma once

#include "classlib/String.h"

#include <windows.h>

class CAttachmentNamesFile {
public:
    CAttachmentNamesFile() = default;
    ~CAttachmentNamesFile() { Close(); }
    CAttachmentNamesFile(const CAttachmentNamesFile&) = delete;
    CAttachmentNamesFile& operator=(const CAttachmentNamesFile&) = delete;

    // Creates the item's file, empty (a file of an earlier item is replaced).
    void Open(const CString& path);
    bool IsOpen() const { return m_file != INVALID_HANDLE_VALUE; }
    void Add(const CString& savedName, const CString& ownName);
    // Closes the file; returns its path when this item created it, else empty.
    CString Close();

private:
    HANDLE m_file = INVALID_HANDLE_VALUE;
    CString m_created;  // the file this item created
};
