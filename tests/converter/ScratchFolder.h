// Scratch folders for the pipeline's unit tests.
#pragma once

#include <windows.h>

#include <string>

#include "OutputPaths.h"

namespace pipeline_test {

// A fresh folder under the temporary folder, named after `name`. Wine reuses
// process ids, so a per-run stamp keeps runs apart.
inline std::wstring MakeScratch(const wchar_t* name) {
  static const LARGE_INTEGER stamp = [] {
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return now;
  }();
  wchar_t temp[MAX_PATH];
  GetTempPathW(MAX_PATH, temp);
  std::wstring dir = std::wstring(temp) + L"gwpipe-" + name + L"-" + std::to_wstring(GetCurrentProcessId()) +
                     L"-" + std::to_wstring(stamp.QuadPart) + L"\\";
  pipeline::CreateFolderTree(dir);
  return dir;
}

}  // namespace pipeline_test
