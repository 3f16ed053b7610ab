// OLE start-up for the thread that runs the user interface.
#pragma once

#include "classlib/AfxCore.h"

// Initialises OLE on this thread (once; later calls only answer). FALSE when
// OLE could not be initialised.
BOOL AfxOleInit();
// Undoes AfxOleInit on this thread (the clipboard is flushed first, so data
// this program put there stays readable).
void AfxOleTerm(BOOL justRevoke = FALSE);
// Whether AfxOleInit succeeded on this thread.
BOOL AfxOleInitialized();
