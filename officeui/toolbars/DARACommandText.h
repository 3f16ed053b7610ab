// Texts a command's string resource holds: "prompt\ntip\nmenu text".
#pragma once

#include "classlib/Afx.h"

// The part after the first line break, cut at the next one; empty when the
// string or that part is missing.
CString DARAGetCommandMenuText(UINT uiCmd);
