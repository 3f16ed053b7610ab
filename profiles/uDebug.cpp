/*
 * Prefixes each text, ends it with a newline and passes it to OutputDebugStringA.
 */
#include "uDebug.h"

#include <windows.h>

namespace tessmor {

void DebugTrace(const std::string& text) { OutputDebugStringA(("Tessmor: " + text + "\n").c_str()); }

}  // namespace tessmor
