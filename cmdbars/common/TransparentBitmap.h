// A bitmap whose top-left pixel names its transparent colour, and the icon
// made from it (the themed button shows bitmaps this way).
#pragma once

#include "classlib/Afx.h"

class CTKPTransparentBitmap {
public:
    void Attach(HBITMAP bitmap) { m_hBitmap = bitmap; }
    HBITMAP GetHandle() const { return m_hBitmap; }
    // The colour of pixel (0, 0); CLR_INVALID without a bitmap.
    COLORREF GetTransparentColor() const;
    // A new icon of the whole bitmap, masked by the transparent colour; null
    // without a bitmap or for an empty one. The caller destroys it.
    HICON CreateIcon() const;

private:
    HBITMAP m_hBitmap = nullptr;
};
