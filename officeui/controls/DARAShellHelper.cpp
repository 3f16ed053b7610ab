/*
 * Shows the shell's folder dialog and turns the chosen item into a path. BrowseForFolder passes
 * its own object as the callback data, so BrowseCallbackProc can read the starting path, which the
 * member holds only while the dialog runs. The item list that comes back is freed through the
 * shell allocator fetched in the constructor.
 */
#include "officeui/controls/DARAShellHelper.h"

IMPLEMENT_DYNAMIC(CDARAShellHelper, CObject)

CDARAShellHelper* g_pDARAShellHelper = nullptr;

CDARAShellHelper::CDARAShellHelper()
{
    if (FAILED(::SHGetMalloc(&m_pMalloc)))
        m_pMalloc = nullptr;
}

CDARAShellHelper::~CDARAShellHelper()
{
    if (m_pMalloc)
        m_pMalloc->Release();
}

void CDARAShellHelper::FreeItemList(LPITEMIDLIST pidl)
{
    if (pidl && m_pMalloc)
        m_pMalloc->Free(pidl);
}

int CALLBACK CDARAShellHelper::BrowseCallbackProc(HWND hwnd, UINT uMsg, LPARAM, LPARAM lpData)
{
    auto* helper = reinterpret_cast<CDARAShellHelper*>(lpData);
    // The selection can be set only once the dialog exists, which this message reports; TRUE marks
    // the LPARAM as a path string rather than an item list.
    if (uMsg == BFFM_INITIALIZED && helper && !helper->m_strInitialPath.IsEmpty())
        ::SendMessageW(hwnd, BFFM_SETSELECTIONW, TRUE,
                       reinterpret_cast<LPARAM>(static_cast<LPCWSTR>(helper->m_strInitialPath)));
    return 0;
}

BOOL CDARAShellHelper::BrowseForFolder(CString& strOutFolder, CWnd* pWndParent, LPCTSTR lplszInitialFolder,
                                       LPCTSTR lpszTitle, UINT ulFlags, LPINT piFolderImage)
{
    wchar_t displayName[MAX_PATH] = {};
    BROWSEINFOW info = {};
    info.hwndOwner = pWndParent ? pWndParent->GetSafeHwnd() : nullptr;
    info.pszDisplayName = displayName;
    info.lpszTitle = lpszTitle ? lpszTitle : L"";
    info.ulFlags = ulFlags;
    info.lpfn = BrowseCallbackProc;
    info.lParam = reinterpret_cast<LPARAM>(this);
    info.iImage = -1;
    m_strInitialPath = lplszInitialFolder ? lplszInitialFolder : L"";
    BOOL result = FALSE;
    if (LPITEMIDLIST pidl = ::SHBrowseForFolderW(&info)) {
        wchar_t path[MAX_PATH] = {};
        // An item without a file-system path fails here and leaves the outputs untouched, but its
        // list is still freed.
        if (::SHGetPathFromIDListW(pidl, path)) {
            strOutFolder = path;
            if (piFolderImage)
                *piFolderImage = info.iImage;
            result = TRUE;
        }
        FreeItemList(pidl);
    }
    m_strInitialPath.Empty();
    return result;
}
