// Starting a Windows program of the build tree from a test driver, as a person starts it.
#pragma once
#include <windows.h>

#include <string>

// ctest hands over the build tree's paths as the host writes them.
inline std::wstring WindowsPath(std::wstring path) {
  if (path.empty() || path[0] != L'/') return path;
  for (wchar_t& c : path)
    if (c == L'/') c = L'\\';
  return L"Z:" + path;
}

// Starts the program without arguments; false when it does not start.
inline bool StartProgram(const std::wstring& program, PROCESS_INFORMATION& process) {
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  process = PROCESS_INFORMATION{};
  std::wstring commandLine = L"\"" + program + L"\"";
  return ::CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                          &process) != FALSE;
}
