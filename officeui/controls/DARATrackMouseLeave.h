// Mouse-leave tracking for the library's controls: the platform's
// TrackMouseEvent, called in one place so that a test can see who asked.
#pragma once

#include "classlib/Afx.h"

BOOL DARATrackMouseLeave(HWND hwnd);
