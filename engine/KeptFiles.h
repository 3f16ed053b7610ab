// Files that the engine writes over for every item of a folder (the item text file, the report,
// the item's .eml): while a walk keeps them, each stays open from its first write to the end of
// the walk, so that an item's write needs no open and close of its own (under Wine three server
// round trips per file and item). Kept files are shared for reading and writing, as the
// converter opens them; between requests none is open, as others may hold them then.
#pragma once

#include "classlib/String.h"

#include <windows.h>

// While one lives, files written through WriteKeptFile stay open; all close when the last ends.
class KeptFilesScope {
public:
    KeptFilesScope();
    ~KeptFilesScope();
    KeptFilesScope(const KeptFilesScope&) = delete;
    KeptFilesScope& operator=(const KeptFilesScope&) = delete;
};

// Replaces the content of the file at path by the bytes, through the handle kept for it (opened
// at the first write); false when no scope keeps files or the write failed, and then the file is
// no longer held, so that the caller's own way of writing it can be tried.
bool WriteKeptFile(const CString& path, const void* data, DWORD size);

// Lets go of the file at path, before it is deleted or written another way.
void CloseKeptFile(const CString& path);
