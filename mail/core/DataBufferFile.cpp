// Loading whole files into a DataBuffer.
#include <cstdlib>

#include "core/DataBuffer.h"
#include "core/LogBase.h"
#include "core/MailFile.h"
#include "core/XString.h"

namespace {
// Size + 4 zero bytes must fit in 32 bits; larger files are refused rather
// than silently truncated.
const uint64_t kMaxLoadSize = 0xFFFFFFFFull - 4;
}

// The block is handed to db before the read, so the returns after that point leave its release to
// db and do not free it here. An empty file succeeds without a block.
static bool loadFromHandle(DataBuffer& db, MailHandle& file, bool ansiPath, const char* name, LogBase* log) {
    int64_t size = file.getFileSize64(log);
    if (size < 0) return false;
    if (size == 0) return true;
    if (static_cast<uint64_t>(size) > kMaxLoadSize) {
        if (log) {
            log->LogError("Out of memory for data buffer");
            log->LogDataInt64("fileSize", size);
        }
        return false;
    }
    unsigned n = static_cast<unsigned>(size);
    // The read is limited to n bytes, so four zero bytes follow the contents in memory. The final
    // size leaves them out.
    void* block = calloc(static_cast<size_t>(n) + 4, 1);
    if (!block) {
        if (log) {
            log->LogError(ansiPath ? "Out of memory" : "Out of memory when loading Unicode file into data buffer.");
            log->LogDataLong("fileSize", static_cast<int>(n));
        }
        return false;
    }
    db.takeMemory(block, n + 4);
    // The size must cover file bytes only, so it stays 0 until the read reports how many arrived.
    db.setSizeClamped(0);
    unsigned got = 0;
    bool eof = false;
    bool ok = file.read(block, n, &got, &eof, log);
    // Set before the result is tested, so that even after a failed read the size agrees with the
    // count reported.
    db.setSizeClamped(got);
    if (!ok) {
        if (log) {
            if (ansiPath) {
                log->LogData("filename", name);
                XString cwd;
                getCurrentDirectory(cwd);
                log->LogData("current_dir", cwd.getUtf8());
            } else {
                log->LogLastWindowsError();
            }
        }
        return false;
    }
    if (got != n) {
        if (log && ansiPath) log->LogError("Failed to read the entire file");
        return false;
    }
    return true;
}

static bool loadXString(DataBuffer& db, const XString& name, bool ansiPath, LogBase* log) {
    // Runs before the open, so a file that cannot be opened leaves no earlier contents behind. It
    // also gives an empty file its empty result.
    db.takeMemory(nullptr, 0);
    MailHandle file;
    if (!openForReadHandle(name, file, log)) return false;
    XString& nm = const_cast<XString&>(name);
    bool ok = loadFromHandle(db, file, ansiPath, nm.getUtf8(), log);
    file.close();
    return ok;
}

bool DataBuffer::loadFileAnsi(const char* ansiName, LogBase* log) {
    XString name;
    name.setFromAnsi(ansiName);
    return loadXString(*this, name, true, log);
}

bool DataBuffer::loadFileWide(const wchar_t* wideName, LogBase* log) {
    XString name;
    name.setFromUtf16(wideName);
    return loadXString(*this, name, false, log);
}

bool DataBuffer::loadFileUtf8(const char* utf8Name, LogBase* log) {
    XString name;
    name.setFromUtf8(utf8Name);
    // The flag changes only what is logged on failure; both branches open the file from the same
    // XString.
    if (name.isAnsiRepresentable()) return loadXString(*this, name, true, log);
    return loadXString(*this, name, false, log);
}
