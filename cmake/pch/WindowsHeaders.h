// The Windows headers the programs and their tests share, on top of the
// standard ones.
#pragma once
#include "StdHeaders.h"
#include <windows.h>
#include <commctrl.h>
#include <ole2.h>
#include <olectl.h>
#include <shellapi.h>
#include <shlobj.h>
