#include "engine/EngineUtil.h"

#include <vector>

#include "engine/EngineProtocol.h"

#include <objbase.h>

CString MakeGuidString()
{
    GUID guid{};
    ::CoCreateGuid(&guid);
    wchar_t text[40] = {};
    ::StringFromGUID2(guid, text, 40);
    return CString(text);
}

CString GetEngineTempFolder()
{
    wchar_t module[260] = {};
    DWORD length = ::GetModuleFileNameW(nullptr, module, 260);
    CString folder(module, static_cast<int>(length < 260 ? length : 259));
    int slash = folder.ReverseFind(L'\\');
    if (slash >= 0)
        folder = folder.Left(slash);
    if (folder.IsEmpty() || folder[folder.GetLength() - 1] != L'\\')
        folder += L'\\';
    folder += L"Temp\\";
    CreateFolderPath(folder);
    return folder;
}

namespace {
CString g_workFolderName;
HANDLE g_workLock = INVALID_HANDLE_VALUE;

CString WorkFolderName()
{
    if (g_workFolderName.IsEmpty())
        g_workFolderName.Format(L"engine-%lu", ::GetCurrentProcessId());
    return g_workFolderName;
}
}  // namespace

void SetEngineWorkFolderName(const CString& name)
{
    g_workFolderName = name;
}

CString GetEngineWorkFolder()
{
    CString folder = GetEngineTempFolder() + WorkFolderName() + L"\\";
    ::CreateDirectoryW(folder, nullptr);
    return folder;
}

bool ClaimEngineWorkFolder()
{
    if (g_workLock != INVALID_HANDLE_VALUE)
        return true;
    // Another engine's clean-up may take the folder while it is still empty: made again then.
    for (int attempt = 0; attempt < 5; ++attempt) {
        CString lock = GetEngineWorkFolder() + ENG_WORK_FOLDER_LOCK;
        g_workLock = ::CreateFileW(lock, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                                   FILE_ATTRIBUTE_NORMAL, nullptr);
        if (g_workLock != INVALID_HANDLE_VALUE)
            return true;
        if (::GetLastError() != ERROR_PATH_NOT_FOUND)
            break;
    }
    ReportDiagnostic(L"the engine's own temporary folder could not be claimed");
    return false;
}

void RemoveAbandonedEngineFolders()
{
    const CString temp = GetEngineTempFolder();
    const CString own = WorkFolderName();
    struct Entry {
        CString name;
        bool folder;
    };
    std::vector<Entry> entries;
    WIN32_FIND_DATAW found;
    HANDLE search = ::FindFirstFileW(temp + L"*", &found);
    if (search == INVALID_HANDLE_VALUE)
        return;
    do {
        CString name(found.cFileName);
        if (name == L"." || name == L".." || name.CompareNoCase(own) == 0)
            continue;
        entries.push_back({ name, (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 });
    } while (::FindNextFileW(search, &found));
    ::FindClose(search);

    for (const Entry& entry : entries) {
        const CString path = temp + entry.name;
        if (!entry.folder) {
            // Engines keep nothing in the temporary folder itself: the item text file or report
            // of a version that wrote there.
            ::DeleteFileW(path);
            continue;
        }
        // A running engine holds its lock file, and nobody else can open it then.
        HANDLE lock = ::CreateFileW(path + L"\\" + ENG_WORK_FOLDER_LOCK, GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
        if (lock != INVALID_HANDLE_VALUE) {
            ::CloseHandle(lock);
            DeleteFolderTree(path);
        } else if (::GetLastError() == ERROR_FILE_NOT_FOUND) {
            if (entry.name.CompareNoCase(L"temp") == 0)
                DeleteFolderTree(path);  // the export folder of a version that wrote there
            else
                ::RemoveDirectoryW(path);  // only when empty: an engine may be making its folder now
        }
    }
}

void RemoveEngineWorkFolder()
{
    if (g_workLock != INVALID_HANDLE_VALUE) {
        ::CloseHandle(g_workLock);
        g_workLock = INVALID_HANDLE_VALUE;
    }
    // Made first so that the path is known even when the folder was gone.
    const CString temp = GetEngineTempFolder();
    DeleteFolderTree(temp + WorkFolderName());
    ::RemoveDirectoryW(temp.Left(temp.GetLength() - 1));
}

bool CreateFolderPath(const CString& path)
{
    if (path.Find(L'\\') < 0)
        return false;
    for (int i = 0; i < path.GetLength(); ++i) {
        if (path[i] == L'\\' && i > 0)
            ::CreateDirectoryW(path.Left(i), nullptr);
    }
    ::CreateDirectoryW(path, nullptr);
    return true;
}

namespace {
CString WithoutTrailingSlashes(const CString& folder)
{
    CString base(folder);
    while (base.GetLength() > 1 && base[base.GetLength() - 1] == L'\\')
        base.Delete(base.GetLength() - 1);
    return base;
}
}  // namespace

bool EmptyFolder(const CString& folder)
{
    CString base = WithoutTrailingSlashes(folder);
    if (base.IsEmpty())
        return false;
    WIN32_FIND_DATAW entry;
    HANDLE search = ::FindFirstFileW(base + L"\\*.*", &entry);
    if (search == INVALID_HANDLE_VALUE)
        return false;
    do {
        CString name(entry.cFileName);
        if (name == L"." || name == L"..")
            continue;
        CString path = base + L'\\' + name;
        bool isFolder = (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        bool isLink = (entry.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
        if (entry.dwFileAttributes & FILE_ATTRIBUTE_READONLY)
            ::SetFileAttributesW(path, entry.dwFileAttributes & ~FILE_ATTRIBUTE_READONLY);
        if (isFolder && !isLink)
            DeleteFolderTree(path);
        else if (isFolder)
            ::RemoveDirectoryW(path);
        else
            ::DeleteFileW(path);
    } while (::FindNextFileW(search, &entry));
    ::FindClose(search);
    return true;
}

bool DeleteFolderTree(const CString& folder)
{
    CString base = WithoutTrailingSlashes(folder);
    if (base.IsEmpty())
        return false;
    EmptyFolder(base);
    return ::RemoveDirectoryW(base) != FALSE;
}

namespace {
bool g_collecting = false;
CString g_diagnostics;
}  // namespace

void ReportDiagnostic(LPCWSTR text)
{
    // The engine keeps no log and shows nothing: the text is dropped, unless an item is being
    // exported, whose report says what of it is missing.
    if (!text || !g_collecting || !*text)
        return;
    CString line(text);
    // One line each: the converter reads them as lines.
    for (int i = 0; i < line.GetLength(); ++i)
        if (line[i] < 0x20)
            line.SetAt(i, L' ');
    if ((CString(L"\n") + g_diagnostics).Find(CString(L"\n") + line + L"\r\n") >= 0)
        return;
    // A store that fails on every part must not grow the report without end.
    if (g_diagnostics.GetLength() < 16000)
        g_diagnostics += line + L"\r\n";
}

void BeginItemDiagnostics()
{
    g_diagnostics.Empty();
    g_collecting = true;
}

CString TakeItemDiagnostics()
{
    g_collecting = false;
    CString text = g_diagnostics;
    g_diagnostics.Empty();
    return text;
}
