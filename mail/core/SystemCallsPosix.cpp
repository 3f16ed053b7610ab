// Native (POSIX) side of the platform layer (see SystemCalls.h): the same
// contracts as the Win32 side, with Win32 error codes, so that the portable
// build runs the library's own logic unchanged.
#ifndef _WIN32
#include "core/SystemCalls.h"

#include <errno.h>
#include <fcntl.h>
#include <netdb.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <string>

#include "core/StringBuffer.h"

namespace sys {

namespace {
// Kept per thread, as Win32 does, so a failure in one thread does not overwrite the code another
// is about to read.
thread_local uint32_t t_lastError = 0;

uint32_t errnoToWin(int e) {
    switch (e) {
        case ENOENT: return kErrFileNotFound;
        case ENOTDIR: return kErrPathNotFound;
        case EACCES: case EPERM: case EISDIR: case EROFS: return kErrAccessDenied;
        case ENOMEM: return kErrNotEnoughMemory;
        // This is what a non-blocking flock reports when another open holds a conflicting lock, so
        // createFileA's lock conflicts come out as sharing violations.
        case EWOULDBLOCK: return kErrSharingViolation;
        case EEXIST: return 80;
        case ENOSPC: return 112;
        default: return 31;  // a device attached to the system is not functioning
    }
}

void failWith(int e) { t_lastError = errnoToWin(e); }

// Windows-style names on the native side: '\' separates, the long-path
// prefix means nothing.
std::string nativePath(const char* name) {
    // A null name becomes an empty string, which createFileA rejects before opening anything.
    std::string s(name ? name : "");
    for (char& c : s)
        if (c == '\\') c = '/';
    // The longer prefix must be tested first, because it also begins with "//?/". After the slash
    // change, \\?\UNC\srv\d gives //srv/d, while \\?\C:\x gives C:/x.
    if (s.compare(0, 8, "//?/UNC/") == 0)
        s = "//" + s.substr(8);
    else if (s.compare(0, 4, "//?/") == 0)
        s = s.substr(4);
    return s;
}

std::string fromUtf16(const wchar_t* w) {
    std::string s;
    if (!w) return s;
    for (size_t i = 0; w[i]; ++i) {
        // Each wchar_t carries one UTF-16 unit even where the type is 32 bits wide, so only its
        // low 16 bits count.
        uint32_t c = static_cast<uint16_t>(w[i]);
        if (c >= 0xD800 && c < 0xDC00 && w[i + 1] >= 0xDC00 && static_cast<uint16_t>(w[i + 1]) < 0xE000) {
            // Joins a surrogate pair into one code point: D83D DE00 gives 0x10000 + (0x3D << 10) +
            // 0x200 = 0x1F600, written below as four bytes. The extra step of i skips the second
            // unit.
            c = 0x10000 + ((c - 0xD800) << 10) + (static_cast<uint16_t>(w[i + 1]) - 0xDC00);
            ++i;
        }
        if (c < 0x80) {
            s += static_cast<char>(c);
        } else if (c < 0x800) {
            s += static_cast<char>(0xC0 | (c >> 6));
            s += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            s += static_cast<char>(0xE0 | (c >> 12));
            s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            s += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            s += static_cast<char>(0xF0 | (c >> 18));
            s += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            s += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return s;
}

// UTF-8 to UTF-16 units into out (cap units incl. terminator); returns the
// unit count, or the needed count + 1 when cap is too small.
uint32_t toUtf16(const std::string& s, uint32_t cap, wchar_t* out) {
    std::u16string u;
    for (size_t i = 0; i < s.size();) {
        unsigned char b = static_cast<unsigned char>(s[i]);
        uint32_t c = b;
        int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
        if (extra && i + extra < s.size() + 0) {
            // The mask keeps the payload bits of the lead byte, and each following byte adds six
            // more. E2 82 AC starts with 2, becomes 0x82 and ends as 0x20AC. Following bytes are
            // not checked for their 10xxxxxx form.
            c = b & (0x3F >> extra);
            for (int k = 1; k <= extra; ++k) c = (c << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        }
        i += 1 + extra;
        if (c >= 0x10000) {
            // Code points above 0xFFFF need two units: 0x1F600 less 0x10000 is 0xF600, whose upper
            // bits give D83D and lower ten bits DE00.
            c -= 0x10000;
            u += static_cast<char16_t>(0xD800 + (c >> 10));
            u += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
        } else {
            u += static_cast<char16_t>(c);
        }
    }
    // The result tells both cases apart: success returns a count below cap, while this return is
    // above cap and leaves out untouched. getFullPathNameW relies on that.
    if (u.size() + 1 > cap) return static_cast<uint32_t>(u.size() + 1);
    for (size_t i = 0; i < u.size(); ++i) out[i] = static_cast<wchar_t>(u[i]);
    out[u.size()] = 0;
    return static_cast<uint32_t>(u.size());
}

// Handles are the descriptor plus one, so descriptor 0 becomes 1 and a null handle never stands
// for an open file. Both helpers must keep the same offset.
inline int fdOf(FileHandle h) { return static_cast<int>(reinterpret_cast<intptr_t>(h)) - 1; }
inline FileHandle handleOf(int fd) { return reinterpret_cast<FileHandle>(static_cast<intptr_t>(fd) + 1); }
}  // namespace

int ansiCodePage() { return 1252; }
int oemCodePage() { return 437; }

uint32_t tickCount() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    // The sum is formed in 64 bits and then cut to 32, so the count wraps to 0 after about 49.7
    // days. Compare ticks by unsigned subtraction.
    return static_cast<uint32_t>(static_cast<uint64_t>(ts.tv_sec) * 1000u + static_cast<uint64_t>(ts.tv_nsec) / 1000000u);
}

uint32_t lastError() { return t_lastError; }
void setLastError(uint32_t code) { t_lastError = code; }

void sleepMs(unsigned ms) {
    timespec ts;
    ts.tv_sec = ms / 1000;
    ts.tv_nsec = static_cast<long>(ms % 1000) * 1000000L;
    // nanosleep writes the unslept time back into ts, so a signal leads to sleeping the remainder
    // rather than starting again. 1500 ms starts as 1 s and 500000000 ns.
    while (nanosleep(&ts, &ts) != 0 && errno == EINTR) {
    }
}

void appendErrorText(uint32_t code, StringBuffer& out) {
    static const struct { uint32_t code; const char* text; } kTexts[] = {
        {0, "The operation completed successfully."},
        {2, "The system cannot find the file specified."},
        {3, "The system cannot find the path specified."},
        {5, "Access is denied."},
        {8, "Not enough memory resources are available to process this command."},
        {32, "The process cannot access the file because it is being used by another process."},
        {38, "Reached the end of the file."},
        {80, "The file exists."},
        {87, "The parameter is incorrect."},
        {112, "There is not enough space on the disk."},
    };
    // Codes without an entry, such as the 31 that errnoToWin uses as its default, leave out
    // unchanged. The CR LF end matches what Windows puts after its system messages.
    for (const auto& t : kTexts) {
        if (t.code == code) {
            out.append(t.text);
            out.append("\r\n");
            return;
        }
    }
}

unsigned majorVersion() { return 6; }

// All bits set, like INVALID_HANDLE_VALUE. Null is not the failure value of the create functions,
// so callers must compare with this one.
FileHandle invalidHandle() { return reinterpret_cast<FileHandle>(static_cast<intptr_t>(-1)); }

FileHandle createFileA(const char* name, uint32_t access, uint32_t share, uint32_t disposition, uint32_t attributes) {
    (void)attributes;
    std::string path = nativePath(name);
    if (path.empty()) {
        t_lastError = kErrPathNotFound;
        return invalidHandle();
    }
    int flags = 0;
    bool r = access & kGenericRead, w = access & kGenericWrite;
    // Asking for neither read nor write still opens the file for reading, since POSIX has no open
    // without an access mode.
    flags = (r && w) ? O_RDWR : w ? O_WRONLY : O_RDONLY;
    // O_TRUNC is left out on purpose of order: the file is emptied further down, once the lock is
    // held. Truncating in open would wipe a file that another holder has locked.
    if (disposition == kCreateAlways) flags |= O_CREAT;
    if (disposition == kOpenAlways) flags |= O_CREAT;
    struct stat st;
    // POSIX lets a directory be opened for reading, so it is refused here with the access error
    // that Win32 callers expect.
    if (stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
        t_lastError = kErrAccessDenied;
        return invalidHandle();
    }
    // The umask may take further bits off 0644. O_CLOEXEC keeps the descriptor, and with it the
    // lock, from passing to programs started through exec.
    int fd = open(path.c_str(), flags | O_CLOEXEC, 0644);
    if (fd < 0) {
        failWith(errno);
        return invalidHandle();
    }
    // Sharing: an open that lets nobody else write holds an exclusive lock.
    int lockKind = (share & kShareWrite) ? LOCK_SH : LOCK_EX;
    // The lock is taken without waiting, so a conflict fails at once with code 32. It is advisory,
    // binding only those who also use flock, and it applies between two opens in one process too.
    // kShareRead has no influence on it.
    if (flock(fd, lockKind | LOCK_NB) != 0) {
        // errno is saved first because close may change it.
        int e = errno;
        close(fd);
        failWith(e);
        return invalidHandle();
    }
    if (disposition == kCreateAlways && ftruncate(fd, 0) != 0) {
        int e = errno;
        close(fd);
        failWith(e);
        return invalidHandle();
    }
    // Success resets the code to 0, also when kOpenAlways or kCreateAlways found an existing file.
    t_lastError = 0;
    return handleOf(fd);
}

FileHandle createFileW(const wchar_t* name, uint32_t access, uint32_t share, uint32_t disposition,
                       uint32_t attributes) {
    // The temporary UTF-8 string lives until the end of the full expression, so its pointer stays
    // valid during the call.
    return createFileA(fromUtf16(name).c_str(), access, share, disposition, attributes);
}

// Closing the descriptor also gives up the flock that createFileA took on it.
bool closeHandle(FileHandle h) { return close(fdOf(h)) == 0; }

bool readFile(FileHandle h, void* buf, uint32_t n, uint32_t* got) {
    *got = 0;
    size_t done = 0;
    // read may deliver fewer bytes than asked, so the loop goes on until n bytes or the end of the
    // file. Reaching the end is a success with a smaller count, and 0 means nothing was left.
    // After an error, got still tells how many bytes arrived before it.
    while (done < n) {
        ssize_t r = read(fdOf(h), static_cast<char*>(buf) + done, n - done);
        if (r < 0) {
            if (errno == EINTR) continue;
            failWith(errno);
            *got = static_cast<uint32_t>(done);
            return false;
        }
        if (r == 0) break;
        done += static_cast<size_t>(r);
    }
    *got = static_cast<uint32_t>(done);
    return true;
}

bool writeFile(FileHandle h, const void* p, uint32_t n, uint32_t* written) {
    *written = 0;
    size_t done = 0;
    // Short writes are continued with the rest. When the disk fills up midway, the call fails with
    // code 112 and written holds the part that did get out.
    while (done < n) {
        ssize_t r = write(fdOf(h), static_cast<const char*>(p) + done, n - done);
        if (r < 0) {
            if (errno == EINTR) continue;
            failWith(errno);
            *written = static_cast<uint32_t>(done);
            return false;
        }
        done += static_cast<size_t>(r);
    }
    *written = static_cast<uint32_t>(done);
    return true;
}

bool setFilePointer(FileHandle h, int64_t distance, int method, int64_t* newPos) {
    // Values other than 1 and 2 count from the beginning. Seeking beyond the end is allowed and
    // does not by itself change the file size.
    off_t r = lseek(fdOf(h), static_cast<off_t>(distance), method == 2 ? SEEK_END : method == 1 ? SEEK_CUR : SEEK_SET);
    if (r < 0) {
        failWith(errno);
        // Replaces the general code 31 that failWith has just stored for EINVAL, so this line must
        // come after it.
        if (errno == EINVAL) t_lastError = 131;  // negative seek
        return false;
    }
    if (newPos) *newPos = static_cast<int64_t>(r);
    return true;
}

bool getFileSize(FileHandle h, uint64_t* size) {
    struct stat st;
    if (fstat(fdOf(h), &st) != 0) {
        failWith(errno);
        return false;
    }
    *size = static_cast<uint64_t>(st.st_size);
    return true;
}

uint32_t getFileAttributesA(const char* name) {
    struct stat st;
    std::string path = nativePath(name);
    if (stat(path.c_str(), &st) != 0) {
        failWith(errno);
        return kInvalidAttributes;
    }
    // A directory returns this flag alone, whatever its permissions.
    if (S_ISDIR(st.st_mode)) return kAttrDirectory;
    uint32_t a = 0;
    if (!(st.st_mode & S_IWUSR)) a |= kAttrReadOnly;
    // kAttrNormal is valid only when no other flag is set: mode 0444 gives kAttrReadOnly, mode
    // 0644 gives kAttrNormal.
    return a ? a : kAttrNormal;
}

uint32_t getFileAttributesW(const wchar_t* name) { return getFileAttributesA(fromUtf16(name).c_str()); }

bool setFileAttributesA(const char* name, uint32_t a) {
    struct stat st;
    std::string path = nativePath(name);
    if (stat(path.c_str(), &st) != 0) {
        failWith(errno);
        return false;
    }
    mode_t mode = st.st_mode & 07777;
    // Read-only removes write permission for owner, group and others, but clearing it gives back
    // the owner's alone: 0664 becomes 0444 and then 0644. Other attribute flags are ignored.
    mode = (a & kAttrReadOnly) ? (mode & ~static_cast<mode_t>(0222)) : (mode | S_IWUSR);
    if (chmod(path.c_str(), mode) != 0) {
        failWith(errno);
        return false;
    }
    return true;
}

bool setFileAttributesW(const wchar_t* name, uint32_t a) { return setFileAttributesA(fromUtf16(name).c_str(), a); }

bool deleteFileA(const char* name) {
    // A directory is not removed: on Linux unlink answers EISDIR, which becomes the access error.
    if (unlink(nativePath(name).c_str()) != 0) {
        failWith(errno);
        return false;
    }
    return true;
}

bool deleteFileW(const wchar_t* name) { return deleteFileA(fromUtf16(name).c_str()); }

namespace {
// Works on the text alone: the target need not exist and symbolic links are not followed. From
// /home/a/../b//c.txt it makes /home/b/c.txt with filePart 8. An empty result means the current
// directory could not be read.
std::string fullPath(const char* path, int* filePart) {
    std::string p = nativePath(path);
    if (p.empty() || p[0] != '/') {
        char cwd[4096];
        if (!getcwd(cwd, sizeof cwd)) return std::string();
        p = std::string(cwd) + "/" + p;
    }
    // Resolve "." and ".." and repeated separators.
    std::string out;
    size_t i = 0;
    while (i < p.size()) {
        size_t j = p.find('/', i);
        if (j == std::string::npos) j = p.size();
        std::string seg = p.substr(i, j - i);
        if (seg == "..") {
            size_t k = out.rfind('/');
            // out carries no trailing separator inside the loop, so cutting at its last '/' drops
            // exactly one component. Above the root it is already empty and stays so.
            out = k == std::string::npos ? std::string() : out.substr(0, k);
        } else if (!seg.empty() && seg != ".") {
            out += "/" + seg;
        }
        i = j + 1;
    }
    bool trailing = !p.empty() && p.back() == '/';
    // The loop loses a final separator, so it is put back here; an empty result stands for the
    // root and becomes "/".
    if (out.empty() || trailing) out += "/";
    if (filePart) {
        size_t k = out.rfind('/');
        *filePart = (k + 1 < out.size()) ? static_cast<int>(k + 1) : -1;
    }
    return out;
}
}  // namespace

uint32_t getFullPathNameA(const char* path, uint32_t cap, char* out, int* filePart) {
    int part = -1;
    std::string full = fullPath(path, &part);
    // Set before the early returns, so a failed or too small call leaves -1 rather than an old
    // index.
    if (filePart) *filePart = -1;
    if (full.empty()) return 0;
    // The needed size counts the terminator, the length returned on success does not: /tmp/a with
    // cap 6 returns 7, with cap 7 it returns 6.
    if (full.size() + 1 > cap) return static_cast<uint32_t>(full.size() + 1);
    memcpy(out, full.c_str(), full.size() + 1);
    if (filePart) *filePart = part;
    return static_cast<uint32_t>(full.size());
}

uint32_t getFullPathNameW(const wchar_t* path, uint32_t cap, wchar_t* out, int* filePart) {
    int part = -1;
    std::string full = fullPath(fromUtf16(path).c_str(), &part);
    if (filePart) *filePart = -1;
    if (full.empty()) return 0;
    uint32_t n = toUtf16(full, cap, out);
    if (n >= cap) return n;
    // part counts UTF-8 bytes, so the text before the final component is converted again to count
    // its units. In /é/a the component starts at byte 4 but at unit 3.
    if (filePart && part >= 0) {
        // Index in UTF-16 units of the final component.
        wchar_t tmp[4096];
        std::string head = full.substr(0, static_cast<size_t>(part));
        *filePart = static_cast<int>(toUtf16(head, 4096, tmp));
    }
    return n;
}

uint32_t getCurrentDirectoryA(uint32_t cap, char* out) {
    char cwd[4096];
    if (!getcwd(cwd, sizeof cwd)) return 0;
    size_t n = strlen(cwd);
    // Same size rule as getFullPathNameA: a result above cap means nothing was copied.
    if (n + 1 > cap) return static_cast<uint32_t>(n + 1);
    memcpy(out, cwd, n + 1);
    return static_cast<uint32_t>(n);
}

uint32_t getCurrentDirectoryW(uint32_t cap, wchar_t* out) {
    char cwd[4096];
    if (!getcwd(cwd, sizeof cwd)) return 0;
    return toUtf16(cwd, cap, out);
}

bool userName(char* out, uint32_t cap) {
    const char* u = getenv("USER");
    // The name comes from the environment, so it is unavailable when USER is unset or empty. A
    // name too long for cap fails instead of being cut.
    if (!u || !*u || strlen(u) + 1 > cap) return false;
    memcpy(out, u, strlen(u) + 1);
    return true;
}

bool computerName(char* out, uint32_t cap) {
    char name[256];
    if (gethostname(name, sizeof name) != 0) return false;
    // gethostname need not terminate a name it had to cut, so the last byte is forced to zero
    // before strchr runs.
    name[sizeof name - 1] = 0;
    char* dot = strchr(name, '.');
    // Keeps the first label only, as a Windows computer name has no domain: mail.example becomes
    // mail.
    if (dot) *dot = 0;
    if (strlen(name) + 1 > cap) return false;
    memcpy(out, name, strlen(name) + 1);
    return true;
}

uintptr_t acquireCryptProvider(uint32_t flags) {
    (void)flags;
    // Must be nonzero, because 0 tells callers that no provider could be acquired and makes
    // cryptGenRandom fail.
    return 1;  // the kernel's generator needs no context
}

bool cryptGenRandom(uintptr_t provider, uint32_t n, void* out) {
    if (!provider) return false;
    size_t done = 0;
    while (done < n) {
        // getrandom may return fewer bytes than asked or be interrupted by a signal, hence the
        // loop. With flags 0 it waits until the kernel's generator has been seeded. After a false
        // result the buffer may be partly filled and must not be used.
        ssize_t r = getrandom(static_cast<char*>(out) + done, n - done, 0);
        if (r < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(r);
    }
    return true;
}

void releaseCryptProvider(uintptr_t) {}

// The four roots are just distinct non-null markers here, since regOpenKey ignores its parent.
RegKey regRootClassesRoot() { return reinterpret_cast<RegKey>(static_cast<uintptr_t>(0x80000000u)); }
RegKey regRootCurrentUser() { return reinterpret_cast<RegKey>(static_cast<uintptr_t>(0x80000001u)); }
RegKey regRootLocalMachine() { return reinterpret_cast<RegKey>(static_cast<uintptr_t>(0x80000002u)); }
RegKey regRootUsers() { return reinterpret_cast<RegKey>(static_cast<uintptr_t>(0x80000003u)); }

long regOpenKey(RegKey, const char*, uint32_t, RegKey* out) {
    *out = nullptr;
    // Callers take the same path as for a key that does not exist on Windows. No key is ever
    // handed out, so regCloseKey has nothing to release.
    return kErrFileNotFound;
}

void regCloseKey(RegKey) {}

// POSIX sockets need no start-up or library loading, so these three report success at once.
int wsaStartup(int, int) { return 0; }
bool loadSocketLibrary() { return true; }
bool socketFunctionPresent(const char*) { return true; }

namespace {
// Separate from t_lastError, so file errors and socket errors do not overwrite each other.
// Successful calls leave the old value, so read it only after a failure.
thread_local int t_socketError = 0;
}

int wsaLastError() { return t_socketError; }

int getHostNameA(char* out, int cap) {
    if (gethostname(out, static_cast<size_t>(cap)) != 0) {
        t_socketError = 10014;
        return -1;
    }
    // Guarantees a terminator even when the name was cut; cap must therefore be at least 1.
    out[cap - 1] = 0;
    return 0;
}

const hostent* getHostByNameA(const char* name) {
    // The result lies in storage owned by the C library and may be overwritten by the next lookup.
    // Callers must copy what they need and must not free it.
    const hostent* h = gethostbyname(name);
    if (!h) t_socketError = 11001;
    return h;
}

const char* hostentName(const hostent* h) { return h ? h->h_name : nullptr; }

// Returns null when memory runs out; enter and leave then do nothing, so the caller runs without a
// lock.
void* createCriticalSection() { return new (std::nothrow) std::recursive_mutex(); }
// Deleting null is harmless, but the mutex must not be held by a thread at this point.
void deleteCriticalSection(void* cs) { delete static_cast<std::recursive_mutex*>(cs); }
void enterCriticalSection(void* cs) {
    // The owning thread may enter again without blocking, and needs one leave for each enter, made
    // from that same thread.
    if (cs) static_cast<std::recursive_mutex*>(cs)->lock();
}
void leaveCriticalSection(void* cs) {
    if (cs) static_cast<std::recursive_mutex*>(cs)->unlock();
}

bool appendTextLine(const char* ansiPath, const char* line) {
    // Append mode creates a missing file and keeps earlier lines; opening and closing per call
    // leaves no file open in between.
    FILE* f = fopen(nativePath(ansiPath).c_str(), "a");
    if (!f) return false;
    // Text mode on Windows stores each line feed as CR LF; do the same here.
    for (const char* p = line; *p; ++p) {
        // No line end is added, so the line must bring its own. One that already ends in CR LF
        // gets a second CR, as in Windows text mode.
        if (*p == '\n') fputc('\r', f);
        fputc(*p, f);
    }
    fclose(f);
    return true;
}

}  // namespace sys
#endif
