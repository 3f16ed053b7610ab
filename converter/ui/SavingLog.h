// The migration log of a run: one file per run in "Migration Log" beside the program, UTF-8,
// each line followed by CR LF, and the tail that the saving step shows on screen.
#pragma once
#include <windows.h>

#include <string>

// "Wednesday 05 June 2024 14 03 09" (no colons: it names the log file).
std::wstring MakeLogTimestamp(const SYSTEMTIME& time);
// The folder of the running program, ending with a backslash.
std::wstring GetModuleFolder();

class CSavingLog {
 public:
  static constexpr size_t kScreenLimit = 5000;
  CSavingLog() = default;
  CSavingLog(const CSavingLog&) = delete;
  CSavingLog& operator=(const CSavingLog&) = delete;
  ~CSavingLog();
  // Names this run's file: <folder>Migration Log\<timestamp>.txt; the file appears with the first line.
  void Begin(const std::wstring& programFolder, const SYSTEMTIME& now);
  // Closes the file until the next line (the run is over).
  void End();
  // Appends the line in UTF-8 with CR LF; false when the file cannot be written.
  bool Append(const std::wstring& line);
  // Adds the line to the screen text (previous text + CR LF + line), keeping the last 5000 characters.
  static void AddToScreen(std::wstring& screen, const std::wstring& line);
  const std::wstring& Path() const { return m_path; }

 private:
  std::wstring m_path;
  HANDLE m_file = INVALID_HANDLE_VALUE;
};
