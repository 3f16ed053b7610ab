// The recent-file list of the File menu: most recent first, kept in the
// application's profile ("Recent File List", entries "File1"...).
#pragma once

#include "classlib/String.h"

#include <vector>

class CCmdUI;

#define AFX_ABBREV_FILENAME_LEN 30

class CRecentFileList {
public:
    CRecentFileList(UINT start, LPCWSTR section, LPCWSTR entryFormat, int size,
                    int maxDisplayLength = AFX_ABBREV_FILENAME_LEN);
    virtual ~CRecentFileList() = default;

    int GetSize() const { return static_cast<int>(m_arrNames.size()); }
    CString& operator[](int index) { return m_arrNames[static_cast<size_t>(index)]; }
    // Adds (or moves) a file to the front; the full path is kept, names
    // compare without regard to case.
    virtual void Add(LPCWSTR path);
    virtual void Remove(int index);
    // The menu text: the file name alone when the file is in the current
    // folder, else the path shortened to the display length.
    virtual BOOL GetDisplayName(CString& name, int index, LPCWSTR currentDir, int currentDirLength,
                                BOOL atLeastName = TRUE) const;
    // Replaces the list's menu items ("&1 name", ...) at the command UI's
    // item; an empty list shows the item disabled.
    virtual void UpdateMenu(CCmdUI* cmdUI);
    virtual void ReadList();
    virtual void WriteList();

    int m_nSize;
    std::vector<CString> m_arrNames;  // empty strings past the last file
    CString m_strSectionName;
    CString m_strEntryFormat;
    UINT m_nStart;
    int m_nMaxDisplayLength;
    CString m_strOriginal;  // the menu item's text before the list took it
};

// Shortens a path for display: "C:\...\folder\name.ext" fitting maxLength
// characters (the name alone when even that is too long).
void AfxAbbreviateName(CString& path, int maxLength, BOOL atLeastName);
