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
  // Names this run's file: <folder>Migration Log\<timestamp>.txt; the file appears with the first line.
  void Begin(const std::wstring& programFolder, const SYSTEMTIME& now);
  // Opens the file, appends the line in UTF-8 with CR LF and closes it; false when it cannot be written.
  bool Append(const std::wstring& line);
  // Adds the line to the screen text (previous text + CR LF + line), keeping the last 5000 characters.
  static void AddToScreen(std::wstring& screen, const std::wstring& line);
  const std::wstring& Path() const { return m_path; }

 private:
  std::wstring m_path;
};
