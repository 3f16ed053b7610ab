// What the panes that keep a binary value of their own in the registry
// share: the key of a pane's state, and writing or reading the value as the
// image of an archive.
#pragma once

#include "classlib/Afx.h"

#include <functional>

// "<section path><name>-<index>", or with an id "<section path><idPrefix><name>-<index><id in hex>".
CString DARAPaneStateKey(LPCTSTR lpszSection, LPCTSTR lpszProfileName, LPCTSTR lpszName, int nIndex, UINT uiID,
                         LPCTSTR lpszIdPrefix = L"");
// Archives through the writer into a memory file and stores the bytes as the
// binary value; FALSE when the archive or the registry fails (nothing thrown).
BOOL DARAWriteArchiveValue(const CString& strKey, LPCTSTR lpszValue, const std::function<void(CArchive&)>& writer);
// Reads the binary value and hands it to the reader as a loading archive;
// FALSE when the key or value is missing, or the reader throws or answers FALSE.
BOOL DARAReadArchiveValue(const CString& strKey, LPCTSTR lpszValue, const std::function<BOOL(CArchive&)>& reader);
