// The point of a mouse message, signed, as windowsx.h gives it; that header
// would also bring macros (SelectFont and others) that clash with member
// names of files compiled in the same unity batch.
#pragma once

#ifndef GET_X_LPARAM
#define GET_X_LPARAM(lp) (static_cast<int>(static_cast<short>(LOWORD(lp))))
#define GET_Y_LPARAM(lp) (static_cast<int>(static_cast<short>(HIWORD(lp))))
#endif
