/*
 * Opens, reads, writes, deletes and inspects files through the sys layer, and converts path names
 * into forms Windows accepts. The open functions all lead to openFile, which cleans the name,
 * chooses the ANSI or the wide call and returns a MailHandle that owns the system handle. Short
 * names that the ANSI code page can express take the ANSI call; others are expanded by
 * toLongPathForm to get past the usual length limit. Failures come back as false, null or a
 * special value, with details written to the log if one is given.
 */
#include "core/MailFile.h"

#include <cstring>
#include <new>

#include "core/LogBase.h"
#include "core/StringBuffer.h"
#include "core/XString.h"

namespace {
// The classic Windows path limit. It includes the terminating null, so a name of 259 characters
// still fits.
const unsigned kMaxPathChars = 260;
const uint32_t kPathBufferChars = 2048;
// With the pause below, a file that stays locked delays the caller by about 150 ms before the open
// fails.
const int kSharingRetries = 3;
const unsigned kSharingRetryMs = 50;

bool isOldSystem() {
    WindowsVersion v;
    return v.isMajorVersion4();
}

// A copy of name with '/' turned into '\'.
void withBackslashes(const XString& name, XString& out) {
    // The const is cast away because XString's text getters are not const.
    XString& src = const_cast<XString&>(name);
    StringBuffer sb(src.getUtf8());
    // Replacing single bytes is fine in UTF-8: the bytes of a multi-byte character are all 0x80 or
    // above, so none can be mistaken for a slash.
    sb.replaceCharInPlace('/', '\\');
    out.setFromUtf8(sb.getString());
}

// The code is passed in rather than read here, so callers can save it before other calls replace
// it.
void logOsError(LogBase* log, const char* tag, uint32_t code) {
    if (!log) return;
    StringBuffer text;
    text.appendWindowsErrorText(code);
    log->LogData(tag, text.getString());
}

// Counts the characters before a position by skipping continuation bytes, which have the form
// 10xxxxxx. A colon after one two-byte letter is at byte 2 but has index 1.
int utf8CharIndex(const char* s, const char* at) {
    int n = 0;
    for (const char* p = s; p < at; ++p)
        if ((static_cast<unsigned char>(*p) & 0xC0) != 0x80) ++n;
    return n;
}
}  // namespace

WindowsVersion::WindowsVersion() : m_major(sys::majorVersion()) {}
WindowsVersion::~WindowsVersion() {}

// ---- MailHandle ----

MailHandle::MailHandle() : m_handle(sys::invalidHandle()) {}
MailHandle::MailHandle(sys::FileHandle h) : m_handle(h) {}
MailHandle::~MailHandle() { close(); }

// Null counts as closed as well as the invalid value, so neither is ever passed to closeHandle by
// close.
bool MailHandle::isOpen() const { return m_handle != sys::invalidHandle() && m_handle != nullptr; }

void MailHandle::close() {
    if (isOpen()) sys::closeHandle(m_handle);
    // Forgetting the handle makes a second close, such as the one in the destructor, do nothing.
    m_handle = sys::invalidHandle();
}

void MailHandle::takeFrom(MailHandle& other) {
    // Without this test, taking from itself would close the very handle that is to be kept.
    if (&other == this) return;
    close();
    m_handle = other.m_handle;
    // The source gives up the handle, so exactly one object closes it.
    other.m_handle = sys::invalidHandle();
}

bool MailHandle::seekToEnd(LogBase* log) {
    if (!isOpen() || !sys::setFilePointer(m_handle, 0, 2, nullptr)) {
        if (log) {
            log->LogError("Failed to SetFilePointer to end of file.");
            log->LogDataLong("windowsErrorCode", static_cast<int>(sys::lastError()));
        }
        return false;
    }
    return true;
}

bool MailHandle::seekTo(int64_t position, LogBase* log) {
    if (!isOpen()) return false;
    if (!sys::setFilePointer(m_handle, position, 0, nullptr)) {
        if (log) {
            log->LogError("Failed to SetFilePointer to absolute file position");
            log->LogDataLong("windowsErrorCode", static_cast<int>(sys::lastError()));
            log->LogDataInt64("position", position);
        }
        return false;
    }
    return true;
}

// True does not mean that data arrived: at the end of the file the call succeeds with zero bytes
// and sets endOfFile. Callers should go by bytesRead, which may also be less than n.
bool MailHandle::read(void* buf, unsigned n, unsigned* bytesRead, bool* endOfFile, LogBase* log) {
    if (bytesRead) *bytesRead = 0;
    if (endOfFile) *endOfFile = false;
    if (!buf || n == 0) {
        if (log) log->LogError("NULL buf or bufSize");
        return false;
    }
    uint32_t got = 0;
    bool ok = sys::readFile(m_handle, buf, n, &got);
    if (ok) {
        if (bytesRead) *bytesRead = got;
        // For a file, a successful read of zero bytes is how Windows reports the end.
        if (got == 0 && endOfFile) *endOfFile = true;
        return true;
    }
    uint32_t err = sys::lastError();
    // Some reads report the end as an error code instead; it is turned into the same successful
    // result.
    if (err == sys::kErrHandleEof) {
        if (endOfFile) *endOfFile = true;
        return true;
    }
    if (log) log->LogDataLong("windowsErrorCode", static_cast<int>(err));
    return false;
}

// Writes everything or returns false. Data from before a failure stays in the file, and
// bytesWritten then tells how much went out in complete chunks.
bool MailHandle::write(const void* p, int64_t n, int64_t* bytesWritten, LogBase* log) {
    if (!isOpen()) {
        if (log) log->LogError("Failed to write because file is not open.");
        return false;
    }
    if (bytesWritten) *bytesWritten = 0;
    // A negative length is a caller's error: nothing can be written for it.
    if (n <= 0) return n == 0;
    const unsigned char* q = static_cast<const unsigned char*>(p);
    int64_t remaining = n;
    while (remaining > 0) {
        // The system call takes a 32-bit count, so a 64-bit length has to go out in pieces.
        uint32_t chunk = remaining > kMaxWriteChunk ? kMaxWriteChunk : static_cast<uint32_t>(remaining);
        uint32_t done = 0;
        // A short write is treated as a failure, not continued.
        if (!sys::writeFile(m_handle, q, chunk, &done) || done != chunk) {
            logOsError(log, "WriteFileError", sys::lastError());
            return false;
        }
        q += chunk;
        remaining -= chunk;
        if (bytesWritten) *bytesWritten += chunk;
    }
    return true;
}

// The low 32 bits of the size; callers that may meet files of 4 GB or more
// use getFileSize64.
unsigned MailHandle::getFileSize32(LogBase* log) {
    // All bits set stands for failure.
    if (!isOpen()) return 0xFFFFFFFFu;
    uint64_t size = 0;
    if (!sys::getFileSize(m_handle, &size)) {
        logOsError(log, "WindowsError", sys::lastError());
        if (log) log->LogError("Failed to get file size (32)");
        return 0xFFFFFFFFu;
    }
    // A file of 4 GB plus 5 bytes gives 5 here.
    return static_cast<unsigned>(size & 0xFFFFFFFFull);
}

int64_t MailHandle::getFileSize64(LogBase* log) {
    uint64_t size = 0;
    if (!isOpen() || !sys::getFileSize(m_handle, &size)) {
        logOsError(log, "WindowsError", sys::lastError());
        if (log) log->LogError("Failed to get file size (64)");
        // A real size is never negative, so -1 is unambiguous.
        return -1;
    }
    return static_cast<int64_t>(size);
}

// ---- creating and opening ----

// Hands an opened system handle to a new MailHandle; when memory is short the
// handle is closed again and null returned.
static MailHandle* adoptHandle(sys::FileHandle fh) {
    // Owns the handle from the start: if the allocation fails, nothing is taken from it and its
    // destructor closes the handle.
    MailHandle opened(fh);
    MailHandle* h = new (std::nothrow) MailHandle();
    if (h) h->takeFrom(opened);
    return h;
}

MailHandle* createFileAnsi(const char* name, uint32_t access, uint32_t share, void*, uint32_t disposition,
                           uint32_t flags, void*, LogBase* log) {
    StringBuffer path(name ? name : "");
    path.replaceCharInPlace('/', '\\');
    sys::FileHandle fh = sys::createFileA(path.getString(), access, share, disposition, flags);
    // Only a sharing violation is worth waiting for, as the other program may be done in a moment;
    // any other error ends the loop at once. With the first try there are at most four attempts.
    for (int retry = 0; fh == sys::invalidHandle() && sys::lastError() == sys::kErrSharingViolation &&
                        retry < kSharingRetries;
         ++retry) {
        // Sharing for reading alone conflicts with a program that has the file open for writing,
        // so the retry allows writers as well. Other share modes are kept as requested.
        if (share == sys::kShareRead) share = sys::kShareRead | sys::kShareWrite;
        sys::sleepMs(kSharingRetryMs);
        fh = sys::createFileA(path.getString(), access, share, disposition, flags);
    }
    if (fh == sys::invalidHandle()) {
        // Saved before logging, which makes system calls of its own, and put back at the end so
        // the caller still finds the reason for the failed open.
        uint32_t err = sys::lastError();
        if (log) {
            log->LogError("Failed to open file (2)");
            log->LogData("filename", path.getString());
            XString cwd;
            getCurrentDirectory(cwd);
            log->LogData("currentWorkingDirectory", cwd.getUtf8());
            logOsError(log, "osErrorInfo", err);
        }
        sys::setLastError(err);
        return nullptr;
    }
    return adoptHandle(fh);
}

MailHandle* createFileWide(const wchar_t* name, uint32_t access, uint32_t share, void*, uint32_t disposition,
                           uint32_t flags, void*, LogBase* log) {
    sys::FileHandle fh = sys::createFileW(name, access, share, disposition, flags);
    for (int retry = 0; fh == sys::invalidHandle() && sys::lastError() == sys::kErrSharingViolation &&
                        retry < kSharingRetries;
         ++retry) {
        sys::sleepMs(kSharingRetryMs);
        fh = sys::createFileW(name, access, share, disposition, flags);
    }
    if (fh == sys::invalidHandle()) {
        uint32_t err = sys::lastError();
        if (log) {
            log->LogError("Failed to open file (3)");
            XString n;
            n.setFromUtf16(name);
            log->LogData("utf8Filename", n.getUtf8());
            logOsError(log, "osErrorInfo", err);
        }
        sys::setLastError(err);
        return nullptr;
    }
    return adoptHandle(fh);
}

// The caller owns the returned handle and must delete it, which closes the file. Null means that
// the name was empty or the open failed.
MailHandle* openFile(const XString& name, bool read, bool write, bool shareable, bool hidden, bool append,
                     LogBase* log) {
    XString path;
    withBackslashes(name, path);
    // Characters that are not allowed are replaced without a log entry, so the file opened may
    // have a slightly different name from the one requested.
    makeValidWindowsFilename(path, nullptr);
    if (path.isEmpty()) return nullptr;

    uint32_t access = (read ? sys::kGenericRead : 0) | (write ? sys::kGenericWrite : 0);
    // Reading and writing keeps existing contents and creates a missing file; writing alone
    // empties an existing file; reading alone needs the file to exist.
    uint32_t disposition = (read && write) ? sys::kOpenAlways : write ? sys::kCreateAlways : sys::kOpenExisting;
    // A file opened only for writing is not shared, whatever shareable says.
    uint32_t share = (read && shareable) ? (sys::kShareRead | sys::kShareWrite) : 0;
    uint32_t attrs = hidden ? sys::kAttrHidden : sys::kAttrNormal;

    // The ANSI call needs a name within the classic limit. On top of that the name must survive
    // conversion to the ANSI code page, a condition waived on old systems.
    bool useAnsi = path.getNumChars() < static_cast<int>(kMaxPathChars) && (isOldSystem() || path.isAnsiRepresentable());
    XString longForm;
    if (!useAnsi) toLongPathForm(path, longForm);

    MailHandle* h = useAnsi ? createFileAnsi(path.getAnsi(), access, share, nullptr, disposition, attrs, nullptr, log)
                            : createFileWide(longForm.getUtf16(), access, share, nullptr, disposition, attrs, nullptr, log);
    if (!h) {
        unsigned attributes = 0;
        // The read-only attribute may be what blocked the open, so it is cleared and the same open
        // is tried once more. It is not set again afterwards.
        if (getFileAttributes(path, &attributes, nullptr) && (attributes & sys::kAttrReadOnly)) {
            setFileAttributes(path, attributes & ~sys::kAttrReadOnly);
            h = useAnsi ? createFileAnsi(path.getAnsi(), access, share, nullptr, disposition, attrs, nullptr, log)
                        : createFileWide(longForm.getUtf16(), access, share, nullptr, disposition, attrs, nullptr, log);
        }
    }
    if (!h) {
        if (log) log->LogData("Filename", path.getUtf8());
        return nullptr;
    }
    // Old contents are there to append to only if read and write were both requested, since
    // writing alone has already emptied the file.
    if (append) h->seekToEnd(log);
    return h;
}

MailHandle* openFileForRead(const XString& name, LogBase* log) {
    return openFile(name, true, false, true, false, false, log);
}

MailHandle* createFileForWrite(const XString& name, LogBase* log) {
    return openFile(name, false, true, false, false, false, log);
}

MailHandle* openFileReadWrite(const XString& name, bool exclusive, LogBase* log) {
    return openFile(name, true, true, !exclusive, false, false, log);
}

namespace {
// Moves the handle into the caller's object and deletes the emptied holder. If the open failed,
// out is left alone and keeps any file it already had; on success that file is closed.
bool moveInto(MailHandle* h, MailHandle& out) {
    if (!h) return false;
    out.takeFrom(*h);
    delete h;
    return true;
}
}  // namespace

bool openForReadHandle(const XString& name, MailHandle& out, LogBase* log) {
    return moveInto(openFileForRead(name, log), out);
}

bool openForWriteHandle(const XString& name, MailHandle& out, LogBase* log) {
    return moveInto(createFileForWrite(name, log), out);
}

bool openReadWriteHandle(const XString& name, bool exclusive, MailHandle& out, LogBase* log) {
    return moveInto(openFileReadWrite(name, exclusive, log), out);
}

// ---- other file functions ----

bool deleteFile(const XString& name, LogBase* log) {
    XString path;
    withBackslashes(name, path);
    if (isOldSystem()) return sys::deleteFileA(path.getAnsi());
    if (path.getNumChars() <= static_cast<int>(kMaxPathChars)) {
        // Short names go to the wide call as they are, without the long path prefix.
        if (sys::deleteFileW(path.getUtf16())) return true;
        uint32_t err = sys::lastError();
        if (log) {
            log->LogDataLong("windowsErrorCode", static_cast<int>(err));
            log->LogData("failedToDeleteFilepath", path.getUtf8());
        }
        // A file that is not there needs no deleting.
        return err == sys::kErrFileNotFound;
    }
    XString full;
    getFullPath(path, full);
    XString prefixed;
    prefixed.setFromUtf8("\\\\?\\");
    prefixed.appendX(full);
    if (sys::deleteFileW(prefixed.getUtf16())) return true;
    return sys::lastError() == sys::kErrFileNotFound;
}

bool deleteFileUtf8(const char* utf8Name, LogBase* log) {
    XString name;
    name.setFromUtf8(utf8Name);
    return deleteFile(name, log);
}

bool getFileAttributes(const XString& name, unsigned* attributes, LogBase* log) {
    // Set at the start so that the caller has a defined value even when the name is empty.
    if (attributes) *attributes = sys::kInvalidAttributes;
    XString path;
    withBackslashes(name, path);
    if (path.isEmpty()) {
        if (log) log->LogError("GetAttributes: filename is empty");
        return false;
    }
    uint32_t a;
    if (path.getNumChars() < static_cast<int>(kMaxPathChars) && (path.isAnsiRepresentable() || isOldSystem())) {
        a = sys::getFileAttributesA(path.getAnsi());
    } else {
        XString longForm;
        toLongPathForm(path, longForm);
        a = sys::getFileAttributesW(longForm.getUtf16());
    }
    if (attributes) *attributes = a;
    // The invalid value marks a failed query, most often a file that does not exist, so this also
    // works as an existence test. That failure is not logged.
    return a != sys::kInvalidAttributes;
}

bool setFileAttributes(const XString& name, unsigned attributes) {
    XString path;
    withBackslashes(name, path);
    // The same cleaning as in openFile, so that both arrive at the same file for the same name.
    makeValidWindowsFilename(path, nullptr);
    if (isOldSystem()) return sys::setFileAttributesA(path.getAnsi(), attributes);
    XString longForm;
    toLongPathForm(path, longForm);
    return sys::setFileAttributesW(longForm.getUtf16(), attributes);
}

// Replaces any existing contents. With a null pointer or zero length it leaves an empty file and
// returns true; after a failed write the partly written file remains.
bool writeWholeFile(const XString& name, const void* p, unsigned n, LogBase* log) {
    XString& nm = const_cast<XString&>(name);
    if (nm.isEmpty()) return false;
    MailHandle* h = createFileForWrite(name, log);
    if (!h) {
        if (log) {
            log->LogData("filename", nm.getUtf8());
            log->LogError("Failed to write complete file (7)");
        }
        return false;
    }
    bool ok = true;
    if (p && n > 0 && !h->write(p, n, nullptr, log)) {
        if (log) {
            log->LogData("filename", nm.getUtf8());
            log->LogError("Failed to write complete file (1)");
        }
        ok = false;
    }
    // Deleting the handle closes the file, so it is available to others by the time this returns.
    delete h;
    return ok;
}

bool writeWholeFileAnsiName(const char* ansiName, const void* p, unsigned n, LogBase* log) {
    XString name;
    name.setFromAnsi(ansiName);
    return writeWholeFile(name, p, n, log);
}

namespace {
// Full path through the platform; false when the call fails.
bool fullPathOf(const XString& path, XString& out, int* filePartChars) {
    XString& src = const_cast<XString&>(path);
    if (filePartChars) *filePartChars = -1;
    if (isOldSystem()) {
        char* buf = new (std::nothrow) char[kPathBufferChars];
        if (!buf) return false;
        int part = -1;
        uint32_t n = sys::getFullPathNameA(src.getAnsi(), kPathBufferChars, buf, &part);
        // Zero means failure, and a result as large as the buffer or larger is the size that would
        // have been needed, so the buffer then holds no usable path.
        bool ok = n > 0 && n < kPathBufferChars;
        if (ok) {
            out.setFromAnsi(buf);
            if (filePartChars && part >= 0) *filePartChars = static_cast<int>(n) - part;
        }
        delete[] buf;
        return ok;
    }
    wchar_t* buf = new (std::nothrow) wchar_t[kPathBufferChars];
    if (!buf) return false;
    int part = -1;
    uint32_t n = sys::getFullPathNameW(src.getUtf16(), kPathBufferChars, buf, &part);
    bool ok = n > 0 && n < kPathBufferChars;
    if (ok) {
        out.setFromUtf16N(buf, static_cast<int>(n));
        // part is the offset of the file name in the buffer. C:\dir\a.txt has 12 characters with
        // the name at offset 7, which leaves 5.
        if (filePartChars && part >= 0) *filePartChars = static_cast<int>(n) - part;
    }
    delete[] buf;
    return ok;
}
}  // namespace

void getFullPath(const XString& path, XString& out) {
    // The same object may be passed for both; a copy keeps the source intact while out is being
    // written.
    if (&path == &out) {
        XString copy;
        copy.copyFrom(path);
        getFullPath(copy, out);
        return;
    }
    // If the path cannot be resolved the caller gets it back unchanged, not an empty one.
    if (!fullPathOf(path, out, nullptr)) out.copyFrom(path);
}

void getFileNamePart(const XString& path, XString& out) {
    XString full;
    int partChars = -1;
    // Copied before out is cleared, so path and out may be the same object.
    XString copy;
    copy.copyFrom(path);
    out.clear();
    // A path that ends in a backslash has no file part, and out stays empty.
    if (!fullPathOf(copy, full, &partChars) || partChars <= 0) return;
    full.getUtf16();
    int total = full.getNumChars();
    XString part;
    // For C:\dir\a.txt this starts at 12 - 5 = 7 and takes the five characters of a.txt.
    part.setFromUtf16N(full.getUtf16() + (total - partChars), partChars);
    out.copyFrom(part);
}

void removeFileNamePart(XString& path) {
    XString part;
    getFileNamePart(path, part);
    int n = part.getNumChars();
    if (n > 0) path.shortenBy(n);
}

// Leaves out empty if the directory cannot be determined. The ANSI call below serves old systems
// and also steps in when the wide one gives nothing.
void getCurrentDirectory(XString& out) {
    out.clear();
    if (!isOldSystem()) {
        wchar_t* buf = new (std::nothrow) wchar_t[kPathBufferChars];
        if (buf) {
            uint32_t n = sys::getCurrentDirectoryW(kPathBufferChars, buf);
            if (n > 0 && n < kPathBufferChars) out.setFromUtf16N(buf, static_cast<int>(n));
            delete[] buf;
            if (n > 0 && n < kPathBufferChars) return;
        }
    }
    char buf[kPathBufferChars];
    uint32_t n = sys::getCurrentDirectoryA(kPathBufferChars, buf);
    if (n > 0 && n < kPathBufferChars) out.setFromAnsi(buf);
}

void toLongPathForm(const XString& path, XString& out) {
    XString full;
    getFullPath(path, full);
    // Tested first, because a name that already has the prefix also begins with two backslashes
    // and would be taken for a network path.
    if (full.beginsWithUtf8("\\\\?\\")) {
        out.copyFrom(full);
    } else if (full.beginsWithUtf8("\\\\")) {
        out.setFromUtf8("\\\\?\\UNC");
        // Skips one of the two leading backslashes: \\server\share\f becomes
        // \\?\UNC\server\share\f.
        out.appendUtf8(full.getUtf8() + 1);
    } else {
        out.setFromUtf8("\\\\?\\");
        out.appendX(full);
    }
}

// Replaces characters that Windows forbids in names with underscores and changes name in place. A
// colon near the start can belong to a drive, so it is handled separately from the other
// characters.
void makeValidWindowsFilename(XString& name, LogBase* log) {
    StringBuffer sb(name.getUtf8());
    bool changed = false;
    const char* colon = strchr(sb.getString(), ':');
    if (colon) {
        // Counted in characters, so letters that take several bytes in UTF-8 do not push a colon
        // past the limit below.
        int i = utf8CharIndex(sb.getString(), colon);
        if (i > 7) {
            StringBuffer before(sb);
            sb.replaceCharInPlace(':', '_');
            if (log) {
                log->LogInfo("The : character is not allowed in Windows filenames.");
                log->LogData("filename", before.getString());
                log->LogData("modifiedFilename", sb.getString());
            }
            changed = true;
        } else if (i >= 1 && strchr(colon + 1, ':')) {
            StringBuffer before(sb);
            // Keep the drive or scheme colon: mark it, replace the later ones,
            // then put it back where the mark is.
            int first = static_cast<int>(colon - sb.getString());
            StringBuffer marked;
            marked.appendN(sb.getString(), first);
            marked.append("_COLON_");
            marked.append(colon + 1);
            // C:\a:b has become C_COLON_\a:b by now, so this call can only reach the later colon
            // and gives C_COLON_\a_b.
            marked.replaceCharInPlace(':', '_');
            sb.clear();
            sb.appendN(marked.getString(), first);
            sb.appendChar(':');
            // The mark is seven characters long. Skipping it after the restored colon turns the
            // example into C:\a_b.
            sb.append(marked.getString() + first + 7);
            if (log) {
                log->LogInfo("The : character is not allowed in Windows filenames..");
                log->LogData("filename", before.getString());
                log->LogData("modifiedFilename", sb.getString());
            }
            changed = true;
        }
    }
    static const struct { char c; const char* message; } kRules[] = {
        {'|', "The | character is not allowed in Windows filenames."},
        {'*', "The asterisk character is not allowed in Windows filenames."},
        {'<', "The open-angle-bracket character is not allowed in Windows filenames."},
        {'>', "The close-angle-bracket character is not allowed in Windows filenames."},
        {'"', "The double-quote character is not allowed in Windows filenames."},
    };
    for (const auto& rule : kRules) {
        if (!sb.containsChar(rule.c)) continue;
        if (log) {
            log->LogInfo(rule.message);
            // Logged before the replacement, so the entry shows the name with the offending
            // character still in it.
            log->LogData("filename", sb.getString());
        }
        // All occurrences go at once, and the rules build on each other: a|b*.txt becomes a_b*.txt
        // and then a_b_.txt.
        sb.replaceCharInPlace(rule.c, '_');
        changed = true;
    }
    // A name that needed no change is not written back.
    if (changed) name.setFromUtf8(sb.getString());
}
