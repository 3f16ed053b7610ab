#include "BatchMigrationFile.h"

#include <windows.h>

namespace BatchMigrationFile {

const wchar_t* const kTags[kBatchFieldCount] = {
    L"<MODE>",          L"<USERID>",        L"<PASSWORD>",           L"<ADDRESS>",
    L"<PORT>",          L"<CACHING_MAILBOX_PATH>", L"<REMOTE_MAILBOX_PATH>", L"<COMMANDLINE>",
    L"<REMOTE_USER>",   L"<REMOTE_PASSWORD>", L"<REMOTE_DOMAIN>",     L"<PSTFILEPATH>",
    L"<IF_ARCHIVE>",    L"<ARCHIVE_PATH>"};
const wchar_t kEmptyMarker[] = L"<Empty>";
const wchar_t kCommandLineMode[] = L"Command Line";
const wchar_t kCommandLineModeStored[] = L"Command Line (for advance migration)";

const int kFieldLimits[kBatchFieldCount] = {
    36,    // mode: "Command Line (for advance migration)"
    256,   // user id
    999,   // password
    259,   // address
    5,     // port
    200,   // caching mailbox path
    200,   // remote mailbox path
    1999,  // command line
    399,   // share user name
    399,   // share password
    399,   // computer name or IP
    200,   // destination path
    3,     // save archive: YES or NO
    200};  // archive path

bool IsPort(const std::wstring& text) {
  if (text.empty() || text.size() > 5) return false;
  long value = 0;
  for (wchar_t c : text) {
    if (c < L'0' || c > L'9') return false;
    value = value * 10 + (c - L'0');
  }
  return value >= 1 && value <= 65535;
}

namespace {
const char kLineEnd[] = "\r\r\n";  // what the original text-mode writer made of CR LF
const char kRecordEnd[] = "<END>";

void AppendLine(std::string& out, const std::wstring& text) {
  for (wchar_t c : text) out += static_cast<char>(static_cast<unsigned char>(c));
  out += kLineEnd;
}
}  // namespace

std::wstring EmptyToMarker(const std::wstring& text) { return text.empty() ? kEmptyMarker : text; }

std::wstring StripLineBreaks(const std::wstring& text) {
  std::wstring out;
  out.reserve(text.size());
  for (wchar_t c : text)
    if (c != L'\r' && c != L'\n') out += c;
  return out;
}

void WriteField(std::string& file, const wchar_t* tag, const std::wstring& value) {
  AppendLine(file, tag);
  const bool commandLineMode = std::wstring(tag) == kTags[0] && value == kCommandLineMode;
  AppendLine(file, EmptyToMarker(commandLineMode ? std::wstring(kCommandLineModeStored) : value));
}

std::wstring CheckStorable(const std::wstring& value) {
  for (wchar_t c : value) {
    if (c == L'\r' || c == L'\n') return L"it holds a line break";
    if (c == 0x1A) return L"it holds the character 0x1A, which ends the file when it is read";
    if (c > 0xFF) return L"it holds a character that a batch file cannot store (only Latin-1 text)";
  }
  return std::wstring();
}

CEncodeResult Encode(const std::vector<CBatchRow>& rows) {
  CEncodeResult result;
  for (size_t r = 0; r < rows.size(); ++r)
    for (int c = 0; c < kBatchFieldCount; ++c) {
      std::wstring why = CheckStorable(rows[r][c]);
      if (!why.empty()) {
        result.badRow = static_cast<int>(r);
        result.badColumn = c;
        result.reason = why;
        return result;
      }
    }
  for (const CBatchRow& row : rows) {
    for (int c = 0; c < kBatchFieldCount; ++c) WriteField(result.bytes, kTags[c], row[c]);
    AppendLine(result.bytes, std::wstring(kRecordEnd, kRecordEnd + 5));
  }
  result.ok = true;
  return result;
}

CDecodeResult Decode(const std::string& bytes) {
  // A text-mode stream: 0x1A is the end of the file, CR LF reads as LF; a lone CR stays (and is
  // stripped from values below).
  std::vector<std::wstring> lines;
  std::wstring line;
  bool open = false;
  for (size_t i = 0; i < bytes.size(); ++i) {
    unsigned char b = static_cast<unsigned char>(bytes[i]);
    if (b == 0x1A) break;
    open = true;
    if (b == '\n') {
      lines.push_back(line);
      line.clear();
      open = false;
    } else if (!(b == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')) {
      line += static_cast<wchar_t>(b);
    }
  }
  if (open) lines.push_back(line);

  CDecodeResult result;
  size_t at = 0;
  while (at < lines.size()) {
    if (lines[at].compare(0, 6, kTags[0]) != 0) return result;
    CBatchRow row;
    size_t start = at;
    int n = 0;
    for (; n < kBatchFieldCount && at < lines.size(); ++n) {
      ++at;  // the tag line; only the first of a record is compared
      if (at < lines.size()) row[n] = StripLineBreaks(lines[at++]);
    }
    // No tag line left for a field: the record is cut off (a missing last value reads empty,
    // as gwmbox reads it).
    if (n < kBatchFieldCount) {
      result.cutOffLine = static_cast<int>(start + 1);
      result.cutOffFields = n;
    }
    result.rows.push_back(row);
    ++at;  // "<END>", not compared
  }
  result.ok = true;
  return result;
}

ReadResult ReadFileBytes(const std::wstring& path, std::string& bytes) {
  HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return ReadResult::cannotOpen;
  std::string data;
  char buffer[65536];
  DWORD got = 0;
  bool ok = true;
  for (;;) {
    if (!ReadFile(file, buffer, sizeof buffer, &got, nullptr)) {
      ok = false;
      break;
    }
    if (got == 0) break;
    data.append(buffer, got);
  }
  CloseHandle(file);
  if (!ok) return ReadResult::readError;
  bytes.swap(data);
  return ReadResult::read;
}

bool ReadAllBytes(const std::wstring& path, std::string& bytes) { return ReadFileBytes(path, bytes) == ReadResult::read; }

bool ReplaceFileBytes(const std::wstring& path, const std::string& bytes) {
  return WriteFileBytes(path, bytes) == WriteResult::written;
}

WriteResult WriteFileBytes(const std::wstring& path, const std::string& bytes, unsigned long* osError) {
  std::wstring temp = path + L".saving";
  HANDLE file = CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return WriteResult::cannotOpen;
  size_t done = 0;
  bool ok = true;
  DWORD error = NO_ERROR;
  while (ok && done < bytes.size()) {
    DWORD chunk = static_cast<DWORD>(bytes.size() - done > 1u << 20 ? 1u << 20 : bytes.size() - done);
    DWORD wrote = 0;
    ok = WriteFile(file, bytes.data() + done, chunk, &wrote, nullptr) && wrote == chunk;
    if (!ok) error = GetLastError();
    done += wrote;
  }
  if (ok && !FlushFileBuffers(file)) {
    ok = false;
    error = GetLastError();
  }
  if (!CloseHandle(file) && ok) {
    ok = false;
    error = GetLastError();
  }
  if (!ok) {
    DeleteFileW(temp.c_str());
    if (osError) *osError = error;
    return WriteResult::writeError;
  }
  // The old file is replaced only now: one that cannot be replaced is one that cannot be opened.
  if (!MoveFileExW(temp.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    DeleteFileW(temp.c_str());
    return WriteResult::cannotOpen;
  }
  return WriteResult::written;
}

}  // namespace BatchMigrationFile
