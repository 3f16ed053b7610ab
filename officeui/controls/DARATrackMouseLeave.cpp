/*
 * Asks Windows for one WM_MOUSELEAVE message; each later leave needs a new call.
 */
#include "officeui/controls/DARATrackMouseLeave.h"

BOOL DARATrackMouseLeave(HWND hwnd)
{
    TRACKMOUSEEVENT tme{};
    tme.cbSize = sizeof(tme);
    tme.dwFlags = TME_LEAVE;
    tme.hwndTrack = hwnd;
    tme.dwHoverTime = HOVER_DEFAULT;
    return ::TrackMouseEvent(&tme);
}
