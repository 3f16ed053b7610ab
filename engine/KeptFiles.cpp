#include "engine/KeptFiles.h"

namespace {

struct KeptFile {
    CString path;
    HANDLE handle = INVALID_HANDLE_VALUE;
    LONGLONG length = 0;
};

KeptFile g_keptFiles[3];
int g_keepDepth = 0;

void Release(KeptFile& kept)
{
    if (kept.handle != INVALID_HANDLE_VALUE)
        CloseHandle(kept.handle);
    kept = KeptFile();
}

KeptFile* OpenKeptFile(const CString& path)
{
    KeptFile* free = nullptr;
    for (KeptFile& kept : g_keptFiles) {
        if (kept.handle != INVALID_HANDLE_VALUE && kept.path.CompareNoCase(path) == 0)
            return &kept;
        if (kept.handle == INVALID_HANDLE_VALUE && !free)
            free = &kept;
    }
    if (!free)
        return nullptr;
    HANDLE file = CreateFileW(path, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return nullptr;
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file, &size)) {
        CloseHandle(file);
        return nullptr;
    }
    free->path = path;
    free->handle = file;
    free->length = size.QuadPart;
    return free;
}

}  // namespace

KeptFilesScope::KeptFilesScope()
{
    ++g_keepDepth;
}

KeptFilesScope::~KeptFilesScope()
{
    if (--g_keepDepth == 0)
        for (KeptFile& kept : g_keptFiles)
            Release(kept);
}

bool WriteKeptFile(const CString& path, const void* data, DWORD size)
{
    if (g_keepDepth <= 0)
        return false;
    KeptFile* kept = OpenKeptFile(path);
    if (!kept)
        return false;
    // Written from the start, and only what the last content left beyond the new one is cut:
    // a file emptied first is flushed to disk when it is closed, by file systems that guard a
    // rewritten file that way.
    // From the start by the file pointer: a write given its offset would have Wine post a
    // completion for it, a server round trip of its own.
    LARGE_INTEGER start{};
    DWORD written = 0;
    bool ok = SetFilePointerEx(kept->handle, start, nullptr, FILE_BEGIN) &&
              (size == 0 || (WriteFile(kept->handle, data, size, &written, nullptr) && written == size));
    if (ok && kept->length > static_cast<LONGLONG>(size)) {
        FILE_END_OF_FILE_INFO end = {};
        end.EndOfFile.QuadPart = size;
        ok = SetFileInformationByHandle(kept->handle, FileEndOfFileInfo, &end, sizeof end) != 0;
    }
    if (!ok) {
        Release(*kept);
        return false;
    }
    kept->length = size;
    return true;
}

void CloseKeptFile(const CString& path)
{
    for (KeptFile& kept : g_keptFiles)
        if (kept.handle != INVALID_HANDLE_VALUE && kept.path.CompareNoCase(path) == 0)
            Release(kept);
}
