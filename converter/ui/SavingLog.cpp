/*
 * Writes the log of one run and trims its on-screen copy. Begin settles the file's path from the
 * program folder and the start time, and Append then reopens that path for each line, so Begin
 * must come first. AddToScreen works on the caller's string alone and touches no file.
 */
#include "SavingLog.h"

#include <cstdio>

#include "OutputPaths.h"
#include "PipelineText.h"

std::wstring MakeLogTimestamp(const SYSTEMTIME& t) {
  static const wchar_t* const kDays[] = {L"Sunday",   L"Monday", L"Tuesday", L"Wednesday",
                                         L"Thursday", L"Friday", L"Saturday"};
  static const wchar_t* const kMonths[] = {L"Jan", L"Feb", L"Mar",  L"Apr", L"May", L"June",
                                           L"July", L"Aug", L"Sep", L"Oct", L"Nov", L"Dec"};
  const wchar_t* day = t.wDayOfWeek < 7 ? kDays[t.wDayOfWeek] : L"Error finding day";
  const wchar_t* month = t.wMonth >= 1 && t.wMonth <= 12 ? kMonths[t.wMonth - 1] : L"";
  wchar_t text[96];
  swprintf(text, 96, L"%ls %02d %ls %02d %02d %02d %02d", day, t.wDay, month, t.wYear, t.wHour, t.wMinute, t.wSecond);
  return text;
}

std::wstring GetModuleFolder() {
  std::wstring path(32768, L'\0');
  DWORD n = GetModuleFileNameW(nullptr, &path[0], static_cast<DWORD>(path.size()));
  // The returned length leaves out the terminator, so this trims the buffer to the path itself. On
  // failure the length is 0, no backslash is found and the result is an empty string.
  path.resize(n);
  size_t slash = path.rfind(L'\\');
  return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash + 1);
}

void CSavingLog::Begin(const std::wstring& programFolder, const SYSTEMTIME& now) {
  std::wstring folder = programFolder + L"Migration Log\\";
  pipeline::CreateFolderTree(folder);
  m_path = folder + MakeLogTimestamp(now) + L".txt";
}

bool CSavingLog::Append(const std::wstring& line) {
  if (m_path.empty()) return false;
  std::string bytes = pipeline::ToUtf8(line + L"\r\n");
  // Opened and closed for every line: the file on disk holds every line written, whatever
  // ends the program.
  HANDLE file = CreateFileW(m_path.c_str(), GENERIC_READ | GENERIC_WRITE,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  // A new file is marked as UTF-8, so that every script survives in any editor.
  LARGE_INTEGER size{};
  // The mark joins the first line's bytes, so the check of 'done' at the end covers it too.
  if (GetFileSizeEx(file, &size) && size.QuadPart == 0) bytes.insert(0, "\xEF\xBB\xBF");
  LARGE_INTEGER none{};
  DWORD done = 0;
  const BOOL ok = SetFilePointerEx(file, none, nullptr, FILE_END) &&
                  WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &done, nullptr);
  CloseHandle(file);
  return ok && done == bytes.size();
}

void CSavingLog::AddToScreen(std::wstring& screen, const std::wstring& line) {
  screen += L"\r\n";
  screen += line;
  // The oldest text goes first, even in mid-line: 4990 characters plus CR LF plus a line of 20
  // make 5012, so the first 12 are erased.
  if (screen.size() > kScreenLimit) screen.erase(0, screen.size() - kScreenLimit);
}
