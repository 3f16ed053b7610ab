#include "classlib/RecentFileList.h"

#include "classlib/CmdUI.h"
#include "classlib/Menu.h"
#include "classlib/WinApp.h"

#include <cwchar>

CRecentFileList::CRecentFileList(UINT start, LPCWSTR section, LPCWSTR entryFormat, int size, int maxDisplayLength)
    : m_nSize(size > 0 ? size : 1), m_strSectionName(section), m_strEntryFormat(entryFormat), m_nStart(start),
      m_nMaxDisplayLength(maxDisplayLength)
{
    m_arrNames.resize(static_cast<size_t>(m_nSize));
}

void CRecentFileList::Add(LPCWSTR path)
{
    if (!path || !*path)
        return;
    wchar_t full[MAX_PATH];
    DWORD length = ::GetFullPathNameW(path, MAX_PATH, full, nullptr);
    CString name = length > 0 && length < MAX_PATH ? full : path;
    // Where it is already, or the last place.
    int found = m_nSize - 1;
    for (int i = 0; i < m_nSize; ++i)
        if (m_arrNames[static_cast<size_t>(i)].CompareNoCase(name) == 0) {
            found = i;
            break;
        }
    for (int i = found; i > 0; --i)
        m_arrNames[static_cast<size_t>(i)] = m_arrNames[static_cast<size_t>(i - 1)];
    m_arrNames[0] = name;
}

void CRecentFileList::Remove(int index)
{
    if (index < 0 || index >= m_nSize)
        return;
    for (int i = index; i < m_nSize - 1; ++i)
        m_arrNames[static_cast<size_t>(i)] = m_arrNames[static_cast<size_t>(i + 1)];
    m_arrNames[static_cast<size_t>(m_nSize - 1)].Empty();
}

void AfxAbbreviateName(CString& path, int maxLength, BOOL atLeastName)
{
    int length = path.GetLength();
    // The name part and the root ("C:\" or "\\server\share\").
    int nameStart = path.ReverseFind(L'\\') + 1;
    CString name = path.Mid(nameStart);
    if (maxLength <= 0 || length <= maxLength)
        return;
    if (name.GetLength() >= maxLength || nameStart == 0) {
        if (atLeastName)
            path = name;
        else
            path.Empty();
        return;
    }
    int rootEnd = 0;
    if (path.Left(2) == L"\\\\") {
        int slashes = 0;
        for (rootEnd = 2; rootEnd < length && slashes < 2; ++rootEnd)
            if (path[rootEnd] == L'\\')
                ++slashes;
    } else {
        rootEnd = path.Find(L'\\') + 1;
    }
    CString root = path.Left(rootEnd);
    // Drop folders after the root until "root\...\rest" fits.
    for (int cut = rootEnd; cut < nameStart; ++cut) {
        if (path[cut] != L'\\')
            continue;
        CString candidate = root + L"..." + path.Mid(cut);
        if (candidate.GetLength() <= maxLength) {
            path = candidate;
            return;
        }
    }
    CString shortest = root + L"...\\" + name;
    path = shortest.GetLength() <= maxLength ? shortest : (atLeastName ? name : CString());
}

BOOL CRecentFileList::GetDisplayName(CString& name, int index, LPCWSTR currentDir, int currentDirLength,
                                     BOOL atLeastName) const
{
    if (index < 0 || index >= m_nSize || m_arrNames[static_cast<size_t>(index)].IsEmpty())
        return FALSE;
    const CString& full = m_arrNames[static_cast<size_t>(index)];
    CString dir = currentDir ? CString(currentDir, currentDirLength) : CString();
    // A file in the current folder shows by its name alone.
    int nameStart = full.ReverseFind(L'\\') + 1;
    CString folder = full.Left(nameStart > 0 ? nameStart - 1 : 0);
    CString trimmedDir = dir;
    trimmedDir.TrimRight(L"\\");
    if (!trimmedDir.IsEmpty() && folder.CompareNoCase(trimmedDir) == 0) {
        name = full.Mid(nameStart);
        return TRUE;
    }
    name = full;
    AfxAbbreviateName(name, m_nMaxDisplayLength, atLeastName);
    return TRUE;
}

void CRecentFileList::UpdateMenu(CCmdUI* cmdUI)
{
    if (!cmdUI->m_pMenu)
        return;
    HMENU menu = cmdUI->m_pMenu->m_hMenu;
    if (m_strOriginal.IsEmpty()) {
        wchar_t text[256] = {};
        ::GetMenuStringW(menu, cmdUI->m_nID, text, 256, MF_BYCOMMAND);
        m_strOriginal = text;
    }
    if (m_arrNames[0].IsEmpty()) {
        // No files: the original item, disabled.
        if (!m_strOriginal.IsEmpty())
            ::ModifyMenuW(menu, cmdUI->m_nID, MF_BYCOMMAND | MF_STRING, cmdUI->m_nID, m_strOriginal);
        cmdUI->Enable(FALSE);
        return;
    }
    // Drop the old items of the list, then insert one per file.
    for (int i = 0; i < m_nSize; ++i)
        ::DeleteMenu(menu, cmdUI->m_nID + static_cast<UINT>(i), MF_BYCOMMAND);
    wchar_t current[MAX_PATH] = {};
    DWORD currentLength = ::GetCurrentDirectoryW(MAX_PATH, current);
    for (int i = 0; i < m_nSize; ++i) {
        CString name;
        if (!GetDisplayName(name, i, current, static_cast<int>(currentLength)))
            break;
        // Ampersands in names must show, not underline.
        name.Replace(L"&", L"&&");
        wchar_t label[MAX_PATH + 16];
        swprintf(label, MAX_PATH + 16, L"&%d %ls", (i + 1 + static_cast<int>(m_nStart)) % 10, name.GetString());
        ::InsertMenuW(menu, cmdUI->m_nIndex++, MF_STRING | MF_BYPOSITION, cmdUI->m_nID++, label);
    }
    // The command UI continues after the inserted items.
    cmdUI->m_nIndex--;
    cmdUI->m_nIndexMax = static_cast<UINT>(::GetMenuItemCount(menu));
    cmdUI->m_bEnableChanged = TRUE;
}

void CRecentFileList::ReadList()
{
    CWinApp* app = AfxGetApp();
    if (!app)
        return;
    for (int i = 0; i < m_nSize; ++i) {
        wchar_t entry[64];
        swprintf(entry, 64, m_strEntryFormat.GetString(), i + 1);
        m_arrNames[static_cast<size_t>(i)] = app->GetProfileString(m_strSectionName, entry, L"");
    }
}

void CRecentFileList::WriteList()
{
    CWinApp* app = AfxGetApp();
    if (!app)
        return;
    // The section is written anew: entries of removed files go.
    app->WriteProfileString(m_strSectionName, nullptr, nullptr);
    for (int i = 0; i < m_nSize; ++i) {
        const CString& name = m_arrNames[static_cast<size_t>(i)];
        if (name.IsEmpty())
            break;
        wchar_t entry[64];
        swprintf(entry, 64, m_strEntryFormat.GetString(), i + 1);
        app->WriteProfileString(m_strSectionName, entry, name);
    }
}
