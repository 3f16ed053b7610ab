// A structural check of an OLE2 compound file before the platform's
// structured storage reads it: every sector chain that opening the workbook
// stream follows (the FAT's DIFAT chain, the directory, the mini stream and
// its FAT, the stream's own chain) must stay inside the file and end, and
// the directory tree must have no cycle. Wine's storage follows a damaged
// chain that loops back on itself forever; a file that fails here is
// reported as damaged instead.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace jet {

// True when the chains and the directory of `data` are sound and
// `streamName` (a top-level stream, if present) can be read without
// looping; otherwise false with the problem in `problem`.
bool CheckCompoundFile(const uint8_t* data, size_t size, const std::u16string& streamName, std::string& problem);

}  // namespace jet
