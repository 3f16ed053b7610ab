// Win32 side of the platform layer (see SystemCalls.h).
#ifdef _WIN32
#include "core/SystemCalls.h"

#include <winsock2.h>
#include <windows.h>
#include <wincrypt.h>

#include <cstdio>
#include <cstring>

#include "core/StringBuffer.h"

namespace sys {

int ansiCodePage() { return static_cast<int>(GetACP()); }
int oemCodePage() { return static_cast<int>(GetOEMCP()); }
uint32_t tickCount() { return GetTickCount(); }
uint32_t lastError() { return GetLastError(); }
void setLastError(uint32_t code) { SetLastError(code); }
void sleepMs(unsigned ms) { Sleep(ms); }

// Appends nothing when the system has no message for the code, so out keeps its earlier content.
void appendErrorText(uint32_t code, StringBuffer& out) {
    char* text = nullptr;
    // With FORMAT_MESSAGE_ALLOCATE_BUFFER the call allocates the text itself and expects the
    // address of a pointer where it normally takes a buffer, hence the cast. IGNORE_INSERTS leaves
    // sequences such as %1 untouched, which is needed because no argument array is passed.
    DWORD n = FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_IGNORE_INSERTS |
                                 FORMAT_MESSAGE_FROM_SYSTEM,
                             nullptr, code, 0x400, reinterpret_cast<char*>(&text), 0, nullptr);
    if (n && text) out.append(text);
    // The system allocated this text, so it has to go back through LocalFree rather than delete or
    // free.
    if (text) LocalFree(text);
}

// Returns 0 if the query fails. On recent Windows the reported number depends on the application
// manifest, so it can be lower than that of the running system.
unsigned majorVersion() {
    OSVERSIONINFOA info;
    memset(&info, 0, sizeof info);
    // The structure size tells GetVersionExA which layout it was given; the call fails if it is
    // not set first.
    info.dwOSVersionInfoSize = sizeof info;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    if (!GetVersionExA(&info)) return 0;
#pragma GCC diagnostic pop
    return info.dwMajorVersion;
}

// This value is not null, so a handle from createFileA or createFileW must be compared with it to
// detect failure.
FileHandle invalidHandle() { return INVALID_HANDLE_VALUE; }

FileHandle createFileA(const char* name, uint32_t access, uint32_t share, uint32_t disposition, uint32_t attributes) {
    return CreateFileA(name, access, share, nullptr, disposition, attributes, nullptr);
}

FileHandle createFileW(const wchar_t* name, uint32_t access, uint32_t share, uint32_t disposition,
                       uint32_t attributes) {
    return CreateFileW(name, access, share, nullptr, disposition, attributes, nullptr);
}

bool closeHandle(FileHandle h) { return CloseHandle(h) != 0; }

// For an ordinary file, true with *got equal to 0 means end of file. The count is stored on
// failure too, so got must not be null.
bool readFile(FileHandle h, void* buf, uint32_t n, uint32_t* got) {
    DWORD done = 0;
    BOOL ok = ReadFile(h, buf, n, &done, nullptr);
    *got = done;
    return ok != 0;
}

bool writeFile(FileHandle h, const void* p, uint32_t n, uint32_t* written) {
    DWORD done = 0;
    BOOL ok = WriteFile(h, p, n, &done, nullptr);
    *written = done;
    return ok != 0;
}

// Method 1 counts from the current position, 2 from the end, and other values from the start. For
// example, distance -10 with method 2 lands ten bytes before the end. newPos may be null and is
// left alone on failure.
bool setFilePointer(FileHandle h, int64_t distance, int method, int64_t* newPos) {
    LARGE_INTEGER d, out;
    d.QuadPart = distance;
    if (!SetFilePointerEx(h, d, &out, method == 2 ? FILE_END : method == 1 ? FILE_CURRENT : FILE_BEGIN))
        return false;
    if (newPos) *newPos = out.QuadPart;
    return true;
}

bool getFileSize(FileHandle h, uint64_t* size) {
    DWORD high = 0;
    // A low half of 0xFFFFFFFF is either the failure marker or a real size, such as 0x1FFFFFFFF,
    // and the last error decides which. Clearing it first keeps a stale error from turning a real
    // size into a failure.
    SetLastError(0);
    DWORD low = GetFileSize(h, &high);
    if (low == INVALID_FILE_SIZE && GetLastError() != NO_ERROR) return false;
    *size = (static_cast<uint64_t>(high) << 32) | low;
    return true;
}

uint32_t getFileAttributesA(const char* name) { return GetFileAttributesA(name); }
uint32_t getFileAttributesW(const wchar_t* name) { return GetFileAttributesW(name); }
bool setFileAttributesA(const char* name, uint32_t a) { return SetFileAttributesA(name, a) != 0; }
bool setFileAttributesW(const wchar_t* name, uint32_t a) { return SetFileAttributesW(name, a) != 0; }
bool deleteFileA(const char* name) { return DeleteFileA(name) != 0; }
bool deleteFileW(const wchar_t* name) { return DeleteFileW(name) != 0; }

// The result is the length without the terminator if the path fits, the needed size with the
// terminator if it does not, and 0 on error. filePart receives an index into out: "C:\mail\a.txt"
// gives 8.
uint32_t getFullPathNameA(const char* path, uint32_t cap, char* out, int* filePart) {
    char* part = nullptr;
    DWORD n = GetFullPathNameA(path, cap, out, &part);
    // The index is meaningful only if out was filled, which n < cap proves. A path ending in a
    // separator has no file part and gives -1.
    if (filePart) *filePart = (n && n < cap && part) ? static_cast<int>(part - out) : -1;
    return n;
}

uint32_t getFullPathNameW(const wchar_t* path, uint32_t cap, wchar_t* out, int* filePart) {
    wchar_t* part = nullptr;
    DWORD n = GetFullPathNameW(path, cap, out, &part);
    // The subtraction counts wchar_t units, not bytes.
    if (filePart) *filePart = (n && n < cap && part) ? static_cast<int>(part - out) : -1;
    return n;
}

uint32_t getCurrentDirectoryA(uint32_t cap, char* out) { return GetCurrentDirectoryA(cap, out); }
uint32_t getCurrentDirectoryW(uint32_t cap, wchar_t* out) { return GetCurrentDirectoryW(cap, out); }

bool userName(char* out, uint32_t cap) {
    // The API overwrites n with the resulting length, so it works on a copy of cap.
    DWORD n = cap;
    return GetUserNameA(out, &n) != 0;
}

bool computerName(char* out, uint32_t cap) {
    DWORD n = cap;
    return GetComputerNameA(out, &n) != 0;
}

// Returns 0 on failure. A nonzero handle belongs to the caller, who must give it to
// releaseCryptProvider.
uintptr_t acquireCryptProvider(uint32_t flags) {
    HCRYPTPROV prov = 0;
    if (!CryptAcquireContextA(&prov, nullptr, "Microsoft Base Cryptographic Provider v1.0", PROV_RSA_FULL, flags))
        return 0;
    return static_cast<uintptr_t>(prov);
}

bool cryptGenRandom(uintptr_t provider, uint32_t n, void* out) {
    return CryptGenRandom(static_cast<HCRYPTPROV>(provider), n, static_cast<BYTE*>(out)) != 0;
}

void releaseCryptProvider(uintptr_t provider) {
    if (provider) CryptReleaseContext(static_cast<HCRYPTPROV>(provider), 0);
}

RegKey regRootClassesRoot() { return HKEY_CLASSES_ROOT; }
RegKey regRootCurrentUser() { return HKEY_CURRENT_USER; }
RegKey regRootLocalMachine() { return HKEY_LOCAL_MACHINE; }
RegKey regRootUsers() { return HKEY_USERS; }

// Registry calls return their error code directly instead of through lastError(), so callers must
// test the result. *out is null on failure.
long regOpenKey(RegKey parent, const char* subKey, uint32_t access, RegKey* out) {
    HKEY key = nullptr;
    LONG rc = RegOpenKeyExA(static_cast<HKEY>(parent), subKey, 0, access, &key);
    *out = rc == ERROR_SUCCESS ? key : nullptr;
    return rc;
}

void regCloseKey(RegKey key) { RegCloseKey(static_cast<HKEY>(key)); }

namespace {
HMODULE g_ws2 = nullptr;
}

int wsaStartup(int major, int minor) {
    WSADATA data;
    return WSAStartup(MAKEWORD(major, minor), &data);
}

// Once the library is loaded the handle is reused; after a failure the next call tries again.
bool loadSocketLibrary() {
    if (!g_ws2) g_ws2 = LoadLibraryA("ws2_32.dll");
    return g_ws2 != nullptr;
}

bool socketFunctionPresent(const char* name) {
    return g_ws2 && GetProcAddress(g_ws2, name) != nullptr;
}

int wsaLastError() { return WSAGetLastError(); }
int getHostNameA(char* out, int cap) { return gethostname(out, cap); }
// Winsock owns the returned structure and may overwrite it at the next lookup on the same thread.
// Callers must not free it and should copy what they need to keep.
const hostent* getHostByNameA(const char* name) { return gethostbyname(name); }
const char* hostentName(const hostent* h) { return h ? h->h_name : nullptr; }

// The section lives on the heap because an initialised CRITICAL_SECTION must not be moved or
// copied. Release it with deleteCriticalSection.
void* createCriticalSection() {
    CRITICAL_SECTION* cs = new CRITICAL_SECTION;
    InitializeCriticalSection(cs);
    return cs;
}

void deleteCriticalSection(void* cs) {
    // The system's resources must be released before the memory goes, and no thread may still hold
    // the section.
    DeleteCriticalSection(static_cast<CRITICAL_SECTION*>(cs));
    delete static_cast<CRITICAL_SECTION*>(cs);
}

// The owning thread may enter again without blocking, but needs one leave for each enter.
void enterCriticalSection(void* cs) { EnterCriticalSection(static_cast<CRITICAL_SECTION*>(cs)); }
void leaveCriticalSection(void* cs) { LeaveCriticalSection(static_cast<CRITICAL_SECTION*>(cs)); }

// No newline is added, so line must carry its own. Append mode creates the file if it does not
// exist.
bool appendTextLine(const char* ansiPath, const char* line) {
    FILE* f = fopen(ansiPath, "a");
    if (!f) return false;
    fputs(line, f);
    fclose(f);
    return true;
}

}  // namespace sys
#endif
