// The rounded outline of an appointment piece: a round rectangle with
// corners of 5 x 5 that covers the piece's pixels exactly.
#pragma once

#include "classlib/Afx.h"

// Windows leaves the right column and the bottom row out of a round
// rectangle region (unlike a rectangle region); the region is widened by
// them only where the platform does so.
inline HRGN DARACreatePieceRoundRgn(int left, int top, int right, int bottom)
{
    HRGN region = ::CreateRoundRectRgn(left, top, right, bottom, 5, 5);
    RECT box = {};
    if (region && ::GetRgnBox(region, &box) != ERROR && (box.right < right || box.bottom < bottom)) {
        ::DeleteObject(region);
        region = ::CreateRoundRectRgn(left, top, right + 1, bottom + 1, 5, 5);
    }
    return region;
}
