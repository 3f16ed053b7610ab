// The signed mouse position a message carries in its LPARAM, as <windowsx.h>
// gives it. That header also defines message-cracker macros (SelectFont,
// SubclassWindow, ...) that would silently rename members of our classes in
// any file compiled after it.
#pragma once
#include <windows.h>

#ifndef GET_X_LPARAM
#define GET_X_LPARAM(lp) ((int)(short)LOWORD(lp))
#define GET_Y_LPARAM(lp) ((int)(short)HIWORD(lp))
#endif
