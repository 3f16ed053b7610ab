// The shell's folder browser with an initial selection: the chosen path and
// the folder's system image index. The library keeps one instance behind
// g_pDARAShellHelper, which stays null unless the program makes one; the
// edit field's folder button does nothing while it is null.
#pragma once

#include "classlib/Afx.h"

#include <shlobj.h>

class CDARAShellHelper : public CObject {
    DECLARE_DYNAMIC(CDARAShellHelper)
public:
    CDARAShellHelper();
    ~CDARAShellHelper() override;

    // FALSE when cancelled or when the folder has no file-system path; the
    // out string is then left as it was.
    BOOL BrowseForFolder(CString& strOutFolder, CWnd* pWndParent = nullptr, LPCTSTR lplszInitialFolder = nullptr,
                         LPCTSTR lpszTitle = nullptr, UINT ulFlags = BIF_RETURNONLYFSDIRS,
                         LPINT piFolderImage = nullptr);
    void FreeItemList(LPITEMIDLIST pidl);

    // The dialog's callback: selects the remembered folder when it opens.
    static int CALLBACK BrowseCallbackProc(HWND hwnd, UINT uMsg, LPARAM lParam, LPARAM lpData);

protected:
    LPMALLOC m_pMalloc = nullptr;
    CString m_strInitialPath;
};

extern CDARAShellHelper* g_pDARAShellHelper;
