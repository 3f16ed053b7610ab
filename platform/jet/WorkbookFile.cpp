/*
 * Loads an Excel file into memory, checks its container and copies out the "Workbook" stream. The
 * bytes go from the file into a global memory block, through CheckCompoundFile, and only then into
 * structured storage opened over that same block. Each failure sets a message and returns false
 * with the output stream still empty. Ownership of the block changes midway: it is freed by hand
 * until the ILockBytes object takes it over.
 */
#include "WorkbookFile.h"

#include "biff/CompoundFileCheck.h"

#include <objbase.h>

#include <algorithm>

namespace jet {

namespace {
// Streams past this size are no Excel 97-2003 workbook (its sheets hold at most 65536 × 256 cells).
constexpr ULONGLONG kLargestStream = 1ull << 30;

// Releases its COM pointer at scope end, so the early returns need no cleanup. Locals are
// destroyed in reverse order: the stream goes first, then the storage, then the lock bytes with
// the memory.
template <class T>
struct Released {
  T* p = nullptr;
  ~Released() {
    if (p) p->Release();
  }
};
}  // namespace

bool ReadWorkbookStream(const std::wstring& path, std::vector<uint8_t>& stream, std::wstring& message) {
  stream.clear();
  const std::wstring quoted = L"'" + path + L"'";
  DWORD attributes = path.empty() ? INVALID_FILE_ATTRIBUTES : GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    message = L"The file " + quoted + L" cannot be found.";
    return false;
  }
  if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
    message = L"The path " + quoted + L" names a folder, not a workbook.";
    return false;
  }
  // The whole file is read first (another program may hold it open), checked,
  // and only then given to the structured storage, from memory.
  HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    message = L"The file " + quoted + L" cannot be opened: access is denied or another program holds it.";
    return false;
  }
  LARGE_INTEGER fileSize = {};
  if (!GetFileSizeEx(file, &fileSize) || fileSize.QuadPart > static_cast<LONGLONG>(kLargestStream)) {
    CloseHandle(file);
    message = L"The file " + quoted + L" is too large for an Excel 97-2003 workbook.";
    return false;
  }
  size_t size = static_cast<size_t>(fileSize.QuadPart);
  // A zero-byte moveable block could not be locked, so an empty file gets one byte and reaches the
  // format check.
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, size ? size : 1);
  uint8_t* bytes = memory ? static_cast<uint8_t*>(GlobalLock(memory)) : nullptr;
  size_t done = 0;
  while (bytes && done < size) {
    DWORD read = 0;
    DWORD chunk = static_cast<DWORD>(std::min<size_t>(size - done, 1u << 24));
    // A read of zero bytes means the file ended before its reported size; stopping here avoids an
    // endless loop, and the test below reports the failure.
    if (!ReadFile(file, bytes + done, chunk, &read, nullptr) || read == 0) break;
    done += read;
  }
  CloseHandle(file);
  if (!bytes || done < size) {
    if (bytes) GlobalUnlock(memory);
    if (memory) GlobalFree(memory);
    message = L"The file " + quoted + L" cannot be read.";
    return false;
  }
  std::string problem;
  bool sound = CheckCompoundFile(bytes, size, u"Workbook", problem) && CheckCompoundFile(bytes, size, u"Book", problem);
  GlobalUnlock(memory);
  if (!sound) {
    GlobalFree(memory);
    message = L"The file " + quoted + L" is not an Excel 97-2003 workbook, or it is damaged: " +
              std::wstring(problem.begin(), problem.end()) + L".";
    return false;
  }
  Released<ILockBytes> lockBytes;
  // TRUE makes the lock bytes free the block on their final release, so GlobalFree must not be
  // called once this succeeds.
  if (FAILED(CreateILockBytesOnHGlobal(memory, TRUE, &lockBytes.p))) {
    GlobalFree(memory);
    message = L"The file " + quoted + L" cannot be read.";
    return false;
  }
  Released<IStorage> storage;
  HRESULT hr = StgOpenStorageOnILockBytes(lockBytes.p, nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, nullptr, 0, &storage.p);
  if (FAILED(hr) || !storage.p) {
    message = L"The file " + quoted + L" is not an Excel 97-2003 workbook, or it is damaged.";
    return false;
  }
  Released<IStream> data;
  hr = storage.p->OpenStream(L"Workbook", nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, &data.p);
  if (FAILED(hr) || !data.p) {
    // The older stream is opened only to choose the message; its contents are not read.
    Released<IStream> older;
    if (SUCCEEDED(storage.p->OpenStream(L"Book", nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, &older.p)))
      message = L"The file " + quoted + L" is an Excel 5.0/95 workbook; only Excel 97-2003 workbooks can be read.";
    else
      message = L"The file " + quoted + L" holds no workbook: it is not an Excel 97-2003 file.";
    return false;
  }
  STATSTG stat = {};
  // STATFLAG_NONAME leaves out the stream's name, which would otherwise have to be freed here.
  if (FAILED(data.p->Stat(&stat, STATFLAG_NONAME)) || stat.cbSize.QuadPart > kLargestStream) {
    message = L"The workbook stream of " + quoted + L" cannot be read.";
    return false;
  }
  stream.resize(static_cast<size_t>(stat.cbSize.QuadPart));
  done = 0;
  while (done < stream.size()) {
    ULONG chunk = static_cast<ULONG>(std::min<size_t>(stream.size() - done, 1u << 24));
    ULONG read = 0;
    hr = data.p->Read(stream.data() + done, chunk, &read);
    if (FAILED(hr) || read == 0) break;
    done += read;
  }
  // A stream longer than its sectors keeps what was read; the record reader says where it ends.
  stream.resize(done);
  return true;
}

}  // namespace jet
