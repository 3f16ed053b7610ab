/*
 * These helpers give the engine's tests their Windows paths and small file operations, with plain
 * Win32 calls underneath. Paths from the build or environment pass through WinePath first.
 * Failures come back as an empty string, false or a lower count, and RemoveFolderTree reports
 * nothing. The folder functions join names directly, so their arguments must end in a backslash.
 */
#include "TestFiles.h"

#include <cstdlib>

#include "../../TestEnvironment.h"

std::wstring WinePath(const std::string& unixPath)
{
    std::wstring out = L"Z:";
    // "/a/b" becomes "Z:\a\b"; the unsigned cast keeps bytes from 0x80 up from sign-extending.
    for (char c : unixPath)
        out += c == '/' ? L'\\' : static_cast<wchar_t>(static_cast<unsigned char>(c));
    return out;
}

std::wstring SampleStorePath()
{
    return WinePath(RequiredTestEnv("GW_SOURCE_DIR")) + L"\\tests\\data\\mailstore";
}

std::wstring BuiltEnginePath()
{
    return WinePath(GWENGINE_EXE);
}

std::wstring TempFilePath(const wchar_t* name)
{
    wchar_t dir[MAX_PATH];
    GetTempPathW(MAX_PATH, dir);
    return std::wstring(dir) + name + L"-" + std::to_wstring(GetCurrentProcessId());
}

bool FileExists(const std::wstring& path)
{
    // Also true for a folder, since only the attributes are asked for.
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::string Utf8(const std::wstring& text)
{
    // WideCharToMultiByte treats a zero length as an error.
    if (text.empty())
        return std::string();
    int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), (int)text.size(), nullptr, 0, nullptr, nullptr);
    std::string s(n, '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), (int)text.size(), &s[0], n, nullptr, nullptr);
    return s;
}

std::string ReadBytes(const std::wstring& path)
{
    std::string out;
    // Full sharing lets a file be read while another process still has it open for writing.
    HANDLE h = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                           nullptr, OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return out;
    char buf[65536];
    DWORD got = 0;
    // A successful read of zero bytes marks the end of the file.
    while (ReadFile(h, buf, sizeof buf, &got, nullptr) && got)
        out.append(buf, got);
    CloseHandle(h);
    return out;
}

bool WriteBytes(const std::wstring& path, const std::string& bytes)
{
    HANDLE h = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    DWORD done = 0;
    // CREATE_ALWAYS has already emptied the file, so no bytes need no write.
    bool ok = bytes.empty() || (WriteFile(h, bytes.data(), (DWORD)bytes.size(), &done, nullptr) && done == bytes.size());
    CloseHandle(h);
    return ok;
}

int CopyFolderFiles(const std::wstring& from, const std::wstring& to)
{
    CreateDirectoryW(to.c_str(), nullptr);
    WIN32_FIND_DATAW found;
    HANDLE find = FindFirstFileW((from + L"*").c_str(), &found);
    if (find == INVALID_HANDLE_VALUE)
        return 0;
    int copied = 0;
    do {
        // In a do-while, continue still runs FindNextFileW, so the loop advances.
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            continue;
        if (CopyFileW((from + found.cFileName).c_str(), (to + found.cFileName).c_str(), FALSE))
            ++copied;
    } while (FindNextFileW(find, &found));
    FindClose(find);
    return copied;
}

void RemoveFolderTree(const std::wstring& folder)
{
    WIN32_FIND_DATAW found;
    HANDLE find = FindFirstFileW((folder + L"*").c_str(), &found);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            std::wstring name = found.cFileName;
            // Following ".." would climb out and delete the parent folder.
            if (name == L"." || name == L"..")
                continue;
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                RemoveFolderTree(folder + name + L"\\");
            } else {
                // DeleteFileW refuses read-only files.
                SetFileAttributesW((folder + name).c_str(), FILE_ATTRIBUTE_NORMAL);
                DeleteFileW((folder + name).c_str());
            }
        } while (FindNextFileW(find, &found));
        // An open search handle can keep the folder from being removed.
        FindClose(find);
    }
    RemoveDirectoryW(folder.c_str());
}
