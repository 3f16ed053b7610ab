#include "engine/EngineUtil.h"

#include <cstdio>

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
    // The engine has no window to show it in: the text goes to a debugger's
    // output and to the standard error stream that a caller may keep.
    if (!text)
        return;
    ::OutputDebugStringW(text);
    std::fwprintf(stderr, L"gwengine: %ls\n", text);
    std::fflush(stderr);
    if (!g_collecting || !*text)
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
