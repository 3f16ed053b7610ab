// The class library's own resources: the framework's strings (prompts,
// indicator names, data-exchange messages) and cursors (splitter bars and
// friends). A program's own resources of the same id win; these stand in
// when it has none, so the library needs no resource script of its own.
#pragma once

#include "classlib/String.h"

// The library's text for a string id; FALSE when it has none.
BOOL GwLoadLayerString(UINT id, CString& text);
// The library's cursor for an AFX_IDC_ id (made once, kept for the
// process); null for ids it does not know.
HCURSOR GwLoadLayerCursor(UINT id);
// A string from the program's resources, else from the library's.
CString AfxLoadFrameworkString(UINT id);
// A cursor from the program's resources, else from the library's.
HCURSOR AfxLoadFrameworkCursor(UINT id);
