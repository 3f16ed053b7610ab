// The mail library's only door to the operating system. SystemCallsWin.cpp
// implements it with Win32; SystemCallsPosix.cpp is the native counterpart
// used by the portable (Linux) build. Values follow the Win32 conventions
// (error codes, access and disposition flags) on both sides.
#pragma once
#include <cstdint>

class StringBuffer;
struct hostent;

namespace sys {

// Code pages of the system (GetACP / GetOEMCP; 1252 and 437 natively).
int ansiCodePage();
int oemCodePage();

uint32_t tickCount();
uint32_t lastError();
void setLastError(uint32_t code);
void sleepMs(unsigned ms);
// Appends the system's message text for code (nothing when there is none).
void appendErrorText(uint32_t code, StringBuffer& out);
// Major version of the running system (4 for the NT 4 / 9x family).
unsigned majorVersion();

// Win32 constants used by the file layer.
enum : uint32_t {
    kGenericRead = 0x80000000u, kGenericWrite = 0x40000000u,
    kShareRead = 1, kShareWrite = 2,
    kCreateAlways = 2, kOpenExisting = 3, kOpenAlways = 4,
    kAttrReadOnly = 0x1, kAttrHidden = 0x2, kAttrDirectory = 0x10, kAttrNormal = 0x80,
    kInvalidAttributes = 0xFFFFFFFFu,
    kErrFileNotFound = 2, kErrPathNotFound = 3, kErrAccessDenied = 5, kErrNotEnoughMemory = 8,
    kErrSharingViolation = 32, kErrHandleEof = 38, kErrInvalidParameter = 87,
};

using FileHandle = void*;
FileHandle invalidHandle();
FileHandle createFileA(const char* name, uint32_t access, uint32_t share, uint32_t disposition,
                       uint32_t attributes);
FileHandle createFileW(const wchar_t* name, uint32_t access, uint32_t share, uint32_t disposition,
                       uint32_t attributes);
bool closeHandle(FileHandle h);
bool readFile(FileHandle h, void* buf, uint32_t n, uint32_t* got);
bool writeFile(FileHandle h, const void* p, uint32_t n, uint32_t* written);
// method: 0 begin, 2 end.
bool setFilePointer(FileHandle h, int64_t distance, int method, int64_t* newPos);
bool getFileSize(FileHandle h, uint64_t* size);
uint32_t getFileAttributesA(const char* name);
uint32_t getFileAttributesW(const wchar_t* name);
bool setFileAttributesA(const char* name, uint32_t attributes);
bool setFileAttributesW(const wchar_t* name, uint32_t attributes);
bool deleteFileA(const char* name);
bool deleteFileW(const wchar_t* name);
// Full path into out (UTF-16 units / ANSI bytes, null-terminated); returns the
// length, 0 on failure, or the needed size when cap is too small. filePart
// (may be null) receives the index of the final component, -1 when the path
// ends in a separator.
uint32_t getFullPathNameA(const char* path, uint32_t cap, char* out, int* filePart);
uint32_t getFullPathNameW(const wchar_t* path, uint32_t cap, wchar_t* out, int* filePart);
uint32_t getCurrentDirectoryA(uint32_t cap, char* out);
uint32_t getCurrentDirectoryW(uint32_t cap, wchar_t* out);

// User and computer names (ANSI); false when unavailable.
bool userName(char* out, uint32_t cap);
bool computerName(char* out, uint32_t cap);

// Cryptographic provider: 0 when none could be acquired.
uintptr_t acquireCryptProvider(uint32_t flags);
bool cryptGenRandom(uintptr_t provider, uint32_t n, void* out);
void releaseCryptProvider(uintptr_t provider);

// Registry (natively there is none: every open fails with kErrFileNotFound).
using RegKey = void*;
RegKey regRootClassesRoot();
RegKey regRootCurrentUser();
RegKey regRootLocalMachine();
RegKey regRootUsers();
long regOpenKey(RegKey parent, const char* subKey, uint32_t access, RegKey* out);
void regCloseKey(RegKey key);

// Sockets.
int wsaStartup(int major, int minor);  // 0 or a WSA error code
bool loadSocketLibrary();
bool socketFunctionPresent(const char* name);
int wsaLastError();
int getHostNameA(char* out, int cap);  // 0 on success
const hostent* getHostByNameA(const char* name);
const char* hostentName(const hostent* h);

// Critical sections (re-entrant).
void* createCriticalSection();
void deleteCriticalSection(void* cs);
void enterCriticalSection(void* cs);
void leaveCriticalSection(void* cs);

// stdio append of one text line (debug logs); false when the file cannot be opened.
bool appendTextLine(const char* ansiPath, const char* line);

}  // namespace sys
