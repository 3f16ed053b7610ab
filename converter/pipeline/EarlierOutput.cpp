#include "EarlierOutput.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "MboxWriter.h"
#include "OutputPaths.h"
#include "PipelineText.h"

namespace pipeline {

bool CItemKeys::Take(const std::string& key) {
  auto found = m_counts.find(key);
  if (found == m_counts.end()) return false;
  if (--found->second == 0) m_counts.erase(found);
  --m_total;
  return true;
}

namespace {

bool StartsWith(const std::string& text, const char* prefix) {
  return text.compare(0, std::strlen(prefix), prefix) == 0;
}

// Lines of a file from any offset, read through a window of the file: only the beginning of
// each line is kept, which is all the entries' separators and header lines need.
class CLineReader {
 public:
  CLineReader(HANDLE file, LONGLONG size) : m_file(file), m_size(size) {}

  // The line at 'pos' (at most kKept bytes of it, without its line end) and the offset after
  // it. 'whole' is false when it runs to the end of the file without a line end. False at the
  // end of the file or when the file cannot be read.
  bool Line(LONGLONG pos, std::string& line, LONGLONG& next, bool& whole) {
    line.clear();
    LONGLONG at = pos;
    while (at < m_size) {
      if (!Cover(at)) return false;
      const char* begin = m_window.data() + (at - m_start);
      const size_t available = m_window.size() - static_cast<size_t>(at - m_start);
      const void* lf = std::memchr(begin, '\n', available);
      const size_t take = lf ? static_cast<size_t>(static_cast<const char*>(lf) - begin) : available;
      if (line.size() < kKept) line.append(begin, std::min(take, kKept - line.size()));
      if (lf) {
        next = at + static_cast<LONGLONG>(take) + 1;
        whole = true;
        if (!line.empty() && line.back() == '\r' && line.size() < kKept) line.pop_back();
        return true;
      }
      at += static_cast<LONGLONG>(available);
    }
    if (at == pos) return false;
    next = m_size;
    whole = false;
    return true;
  }

  // The bytes [pos, pos + count), which must lie in the file.
  bool Bytes(LONGLONG pos, size_t count, std::string& out) {
    out.clear();
    while (out.size() < count) {
      if (!Cover(pos)) return false;
      const size_t offset = static_cast<size_t>(pos - m_start);
      const size_t take = std::min(count - out.size(), m_window.size() - offset);
      out.append(m_window.data() + offset, take);
      pos += static_cast<LONGLONG>(take);
    }
    return true;
  }

 private:
  static const size_t kKept = 512;
  static const DWORD kWindow = 1 << 20;

  bool Cover(LONGLONG pos) {
    if (pos >= m_start && pos < m_start + static_cast<LONGLONG>(m_window.size())) return true;
    LARGE_INTEGER to{};
    to.QuadPart = pos;
    const DWORD want = static_cast<DWORD>(std::min<LONGLONG>(kWindow, m_size - pos));
    m_window.resize(want);
    DWORD read = 0;
    if (want == 0 || !SetFilePointerEx(m_file, to, nullptr, FILE_BEGIN) ||
        !ReadFile(m_file, &m_window[0], want, &read, nullptr) || read == 0) {
      m_window.clear();
      return false;
    }
    m_window.resize(read);
    m_start = pos;
    return true;
  }

  HANDLE m_file;
  LONGLONG m_size;
  std::string m_window;
  LONGLONG m_start = 0;
};

// The value of "Field: value" when the line is that field's, else false.
bool FieldValue(const std::string& line, const char* field, std::string& value) {
  const size_t n = std::strlen(field);
  if (line.size() < n + 1 || line.compare(0, n, field) != 0 || line[n] != ':') return false;
  size_t begin = line.find_first_not_of(' ', n + 1);
  value = begin == std::string::npos ? std::string() : line.substr(begin);
  return true;
}

// Where an entry that starts at 'start' ends, by the writer's own header lines: -1 when it has
// none; -2 when the file ends inside its first lines (begun and never finished).
LONGLONG EntryEnd(CLineReader& reader, LONGLONG start, LONGLONG afterSeparator, LONGLONG size, std::string& id) {
  LONGLONG length = -1;
  LONGLONG at = afterSeparator;
  for (int k = 0; k < 2; ++k) {
    std::string line, value;
    LONGLONG next = 0;
    bool whole = false;
    if (!reader.Line(at, line, next, whole)) return length < 0 ? -2 : start + length;
    if (!whole) return length < 0 ? -2 : start + length;
    if (FieldValue(line, kMboxEntryLengthField, value)) {
      length = _atoi64(value.c_str());
      if (length <= 0) return -1;
    } else if (FieldValue(line, kMboxItemIdField, value)) {
      id = value;
    } else {
      break;
    }
    at = next;
  }
  return length < 0 ? -1 : start + length;
}

// Where the next entry begins after 'pos' (a line beginning "From "), or the end of the file.
bool NextSeparator(CLineReader& reader, LONGLONG pos, LONGLONG size, LONGLONG& at) {
  std::string line;
  while (pos < size) {
    LONGLONG next = 0;
    bool whole = false;
    if (!reader.Line(pos, line, next, whole)) return false;
    if (StartsWith(line, "From ")) break;
    pos = next;
  }
  at = pos;
  return true;
}

}  // namespace

bool ReadMboxContents(const std::wstring& path, CMboxContents& contents, std::wstring& error) {
  contents = CMboxContents();
  HANDLE file = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    const DWORD why = GetLastError();
    if (why == ERROR_FILE_NOT_FOUND || why == ERROR_PATH_NOT_FOUND) return true;
    error = L"Cannot read " + path + L": " + FileErrorText(why);
    return false;
  }
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(file, &size)) {
    error = L"Cannot read " + path + L": " + FileErrorText(GetLastError());
    CloseHandle(file);
    return false;
  }
  CLineReader reader(file, size.QuadPart);
  LONGLONG pos = 0;
  std::string line;
  // Set once an entry of ours is shorter than its length says: the file was changed since we
  // wrote it (another program rewrote its line ends, say), and a length running past its end is
  // then no proof of a write we began: nothing is cut from such a file.
  bool changedSince = false;
  while (pos < size.QuadPart) {
    LONGLONG next = 0;
    bool whole = false;
    if (!reader.Line(pos, line, next, whole)) {
      error = L"Cannot read " + path + L": " + FileErrorText(GetLastError());
      CloseHandle(file);
      return false;
    }
    if (!StartsWith(line, "From ")) {
      pos = next;  // inside an entry of another writer: on to the next separator
      continue;
    }
    const LONGLONG start = pos;
    std::string id;
    const LONGLONG end = whole ? EntryEnd(reader, start, next, size.QuadPart, id) : -2;
    if (end == -2 || end > size.QuadPart) {
      if (!changedSince) contents.cutOffset = start;
      break;  // not counted either way: an add writes the item again rather than lose it
    }
    if (end == -1) {
      ++contents.entries;  // another writer's entry: whole as far as anyone can tell
      pos = next;
      continue;
    }
    // A whole entry ends with its blank line, and the next one (if any) begins right there.
    std::string tail, following;
    const bool endsWell = end - start >= 4 && reader.Bytes(end - 4, 4, tail) && tail == "\r\n\r\n";
    const bool nextWell = end == size.QuadPart ||
                          (end + 5 <= size.QuadPart && reader.Bytes(end, 5, following) && following == "From ");
    if (!endsWell || !nextWell) {
      // Not what its length says. Longer, up to the next separator: a mail reader added its
      // header lines (status, flags, its own lengths); the message is still whole, and still
      // the item its id names. Shorter: it may have been cut, and is not counted; and the file
      // was changed in a way that makes a length running past its end no proof of a cut.
      LONGLONG realEnd = 0;
      if (!NextSeparator(reader, next, size.QuadPart, realEnd)) {
        error = L"Cannot read " + path + L": " + FileErrorText(GetLastError());
        CloseHandle(file);
        return false;
      }
      if (realEnd > end) {
        ++contents.entries;
        if (!id.empty()) contents.ids.Add(id);
      } else {
        changedSince = true;
      }
      pos = realEnd;
      continue;
    }
    ++contents.entries;
    if (!id.empty()) contents.ids.Add(id);
    pos = end;
  }
  bool ok = true;
  if (contents.cutOffset >= 0) {
    contents.cutBytes = size.QuadPart - contents.cutOffset;
    LARGE_INTEGER to{};
    to.QuadPart = contents.cutOffset;
    ok = SetFilePointerEx(file, to, nullptr, FILE_BEGIN) && SetEndOfFile(file);
    if (!ok) error = L"Cannot repair " + path + L": " + FileErrorText(GetLastError());
  }
  CloseHandle(file);
  // Nothing whole was left: no empty mailbox stands for a folder whose items were not written.
  if (ok && contents.cutOffset == 0) DeleteFileW(path.c_str());
  return ok;
}

std::string SideFileKey(const std::string& text) {
  // Two 64-bit FNV-1a hashes of the kept lines: 128 bits, so that different files never meet.
  unsigned long long a = 0xcbf29ce484222325ULL, b = 0x84222325cbf29ce4ULL;
  bool dropping = false;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    end = end == std::string::npos ? text.size() : end + 1;
    const char first = text[pos];
    if (first == ' ' || first == '\t') {
      if (dropping) {  // a folded continuation of a dropped line
        pos = end;
        continue;
      }
    } else {
      std::string name = text.substr(pos, std::min<size_t>(8, end - pos));
      for (char& c : name) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
      dropping = StartsWith(name, "DTSTAMP:") || StartsWith(name, "DTSTAMP;") || StartsWith(name, "UID:") ||
                 StartsWith(name, "UID;");
      if (dropping) {
        pos = end;
        continue;
      }
    }
    for (size_t i = pos; i < end; ++i) {
      const unsigned char c = static_cast<unsigned char>(text[i]);
      a = (a ^ c) * 0x100000001b3ULL;
      b = (b ^ (c + 0x5bU)) * 0x100000001b3ULL;
    }
    pos = end;
  }
  char key[40];
  std::snprintf(key, sizeof key, "%016llx%016llx", a, b);
  return key;
}

namespace {
bool HasExtension(const std::wstring& name, const wchar_t* extension) {
  const size_t n = wcslen(extension);
  return name.size() > n && _wcsicmp(name.c_str() + name.size() - n, extension) == 0;
}

// The whole of a calendar or contact file (they are small); false when it cannot be read.
bool ReadSmallFile(const std::wstring& path, std::string& bytes) {
  HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  LARGE_INTEGER size{};
  bool ok = GetFileSizeEx(file, &size) && size.QuadPart < (64LL << 20);
  if (ok) {
    bytes.resize(static_cast<size_t>(size.QuadPart));
    DWORD read = 0;
    ok = bytes.empty() || (ReadFile(file, &bytes[0], static_cast<DWORD>(bytes.size()), &read, nullptr) &&
                           read == bytes.size());
  }
  CloseHandle(file);
  return ok;
}

bool EndsWith(const std::string& text, const char* suffix) {
  const size_t n = std::strlen(suffix);
  return text.size() >= n && text.compare(text.size() - n, n, suffix) == 0;
}
}  // namespace

void ReadSideFiles(const std::wstring& folder, CSideFiles& files) {
  files = CSideFiles();
  std::wstring base = folder;
  if (!base.empty() && base.back() != L'\\') base += L'\\';
  std::vector<std::wstring> names;
  WIN32_FIND_DATAW found;
  HANDLE search = FindFirstFileW((base + L"*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return;
  do {
    if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
    std::wstring name = found.cFileName;
    if (HasExtension(name, L".ics") || HasExtension(name, L".vcf")) names.push_back(name);
  } while (FindNextFileW(search, &found));
  FindClose(search);
  for (const auto& name : names) {
    const std::wstring path = base + name;
    std::string text;
    if (!ReadSmallFile(path, text)) continue;
    const bool calendar = HasExtension(name, L".ics");
    const char* begin = calendar ? "BEGIN:VCALENDAR" : "BEGIN:VCARD";
    const char* end = calendar ? "END:VCALENDAR\r\n" : "END:VCARD\r\n";
    if (text.empty() || (StartsWith(text, begin) && !EndsWith(text, end))) {
      // Begun and never finished: no reader may take it for the item.
      if (DeleteFileW(path.c_str())) files.removed.push_back(path);
      continue;
    }
    files.keys.Add(std::string(calendar ? "ics:" : "vcf:") + SideFileKey(text));
  }
}

}  // namespace pipeline
