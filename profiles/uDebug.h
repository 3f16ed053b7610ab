// The trace hook of the server: its texts go to the debugger's output
// (visible under Wine with WINEDEBUG=+debugstr), nowhere else.
#pragma once
#include <string>

namespace tessmor {

void DebugTrace(const std::string& text);

}  // namespace tessmor
