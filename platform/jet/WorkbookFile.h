// The "Workbook" stream of an Excel 97-2003 file, read through the
// platform's structured storage.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

namespace jet {

// False with a message for the user when the file cannot be read as a workbook.
bool ReadWorkbookStream(const std::wstring& path, std::vector<uint8_t>& stream, std::wstring& message);

}  // namespace jet
