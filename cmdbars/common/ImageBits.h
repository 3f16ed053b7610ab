// 32-bit pixel work for the command images: a bitmap read into memory as
// top-down BGRA rows, changed there and made into a new DIB section.
#pragma once

#include "classlib/Afx.h"

#include <vector>

struct CTKPPixels32 {
    int cx = 0;
    int cy = 0;
    std::vector<DWORD> bits;  // top-down rows, 0xAARRGGBB

    DWORD& At(int x, int y) { return bits[static_cast<size_t>(y) * static_cast<size_t>(cx) + static_cast<size_t>(x)]; }
    bool IsEmpty() const { return bits.empty(); }
};

// The bitmap's pixels in 32 bits (a monochrome mask reads as black and
// white); false when the bitmap cannot be read.
BOOL TKPReadPixels32(HBITMAP bitmap, CTKPPixels32& pixels);
// A new 32-bit DIB section holding the pixels; null when it cannot be made.
HBITMAP TKPCreateDib32(const CTKPPixels32& pixels);
HBITMAP TKPCreateDib32(int cx, int cy, void** bits);
// The description of a 32-bit DIB of cx by cy pixels: a positive cy makes
// it bottom-up, a negative one top-down.
BITMAPINFO TKPBitmapInfo32(int cx, int cy);

// Largest side of an image the toolkit reads from untrusted data.
constexpr int TKP_MAX_IMAGE_SIDE = 1024;
