/*
 * Paints a row of solid squares into a 24-bit DIB section and adds it to an image strip; icons
 * come from the shared global helper.
 */
#include "RibbonImages.h"

#include "tests/cmdbars/common/SolidIcon.h"

#include <vector>

namespace ribbontest {

void FillStrip(CDARAImageStrip& strip, int side, std::initializer_list<COLORREF> colours)
{
    const int count = (int)colours.size();
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = side * count;
    // A negative height stores the rows top down, so y = 0 is the first row in memory.
    info.bmiHeader.biHeight = -side;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    void* bits = nullptr;
    HBITMAP bitmap = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!bitmap)
        return;
    // DIB rows are padded to 4 bytes: three squares of side 5 need 45 bytes, rounded up to 48.
    const int stride = ((side * count * 3) + 3) & ~3;
    auto* bytes = static_cast<BYTE*>(bits);
    int i = 0;
    for (COLORREF colour : colours) {
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x) {
                BYTE* p = bytes + y * stride + (i * side + x) * 3;
                p[0] = GetBValue(colour);
                p[1] = GetGValue(colour);
                p[2] = GetRValue(colour);
            }
        ++i;
    }
    strip.SetImageSize(CSize(side, side));
    strip.SetTransparentColor(RGB(255, 0, 255));
    strip.AddImage(bitmap, TRUE);
    ::DeleteObject(bitmap);
}

HICON SolidIcon(int side, COLORREF colour)
{
    return ::SolidIcon(side, side, colour);
}

}  // namespace ribbontest
