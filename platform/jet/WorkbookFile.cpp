#include "WorkbookFile.h"

#include <objbase.h>

#include <algorithm>

namespace jet {

namespace {
// Streams past this size are no Excel 97-2003 workbook (its sheets hold at most 65536 × 256 cells).
constexpr ULONGLONG kLargestStream = 1ull << 30;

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
  Released<IStorage> storage;
  HRESULT hr = StgOpenStorage(path.c_str(), nullptr, STGM_READ | STGM_SHARE_DENY_WRITE, nullptr, 0, &storage.p);
  if (hr == STG_E_SHAREVIOLATION || hr == STG_E_LOCKVIOLATION) {
    // Open in another program: read a snapshot of it.
    hr = StgOpenStorage(path.c_str(), nullptr, STGM_READ | STGM_TRANSACTED | STGM_SHARE_DENY_NONE, nullptr, 0,
                        &storage.p);
  }
  if (hr == STG_E_ACCESSDENIED || hr == STG_E_SHAREVIOLATION || hr == STG_E_LOCKVIOLATION) {
    message = L"The file " + quoted + L" cannot be opened: access is denied or another program holds it.";
    return false;
  }
  if (FAILED(hr) || !storage.p) {
    message = L"The file " + quoted + L" is not an Excel 97-2003 workbook, or it is damaged.";
    return false;
  }
  Released<IStream> data;
  hr = storage.p->OpenStream(L"Workbook", nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, &data.p);
  if (FAILED(hr) || !data.p) {
    Released<IStream> older;
    if (SUCCEEDED(storage.p->OpenStream(L"Book", nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, &older.p)))
      message = L"The file " + quoted + L" is an Excel 5.0/95 workbook; only Excel 97-2003 workbooks can be read.";
    else
      message = L"The file " + quoted + L" holds no workbook: it is not an Excel 97-2003 file.";
    return false;
  }
  STATSTG stat = {};
  if (FAILED(data.p->Stat(&stat, STATFLAG_NONAME)) || stat.cbSize.QuadPart > kLargestStream) {
    message = L"The workbook stream of " + quoted + L" cannot be read.";
    return false;
  }
  stream.resize(static_cast<size_t>(stat.cbSize.QuadPart));
  size_t done = 0;
  while (done < stream.size()) {
    ULONG chunk = static_cast<ULONG>(std::min<size_t>(stream.size() - done, 1u << 24));
    ULONG read = 0;
    hr = data.p->Read(stream.data() + done, chunk, &read);
    if (FAILED(hr) || read == 0) break;
    done += read;
  }
  if (done < stream.size()) {
    // The compound file says the stream is longer than the sectors it has: keep what was read,
    // and let the record reader say where it ends.
    stream.resize(done);
  }
  return true;
}

}  // namespace jet
