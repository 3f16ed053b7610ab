// The image manager with large image strips: N cells of 16 x 16 in a 32-bit
// strip with alpha and in a masked 24-bit strip are cut into icons, every
// masked icon is scaled to 24 pixels, the faded, shadow and disabled forms
// are made, everything is drawn into a memory surface, and all images go
// through an archive and back.
//   image_bench [CELLS]
#include "cmdbars/common/ImageBits.h"
#include "cmdbars/common/ImageManager.h"
#include "bench/BenchClock.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

void Report(const char* what, int count, double from)
{
    const double seconds = BenchSeconds() - from;
    std::printf("%-40s %8d  %8.1f ms  %8.2f us each\n", what, count, seconds * 1000, seconds * 1e6 / count);
}

// A strip of cells with a pattern per cell; alpha strips get a soft edge.
HBITMAP MakeStrip(int cells, bool alpha)
{
    CTKPPixels32 pixels;
    pixels.cx = cells * 16;
    pixels.cy = 16;
    pixels.bits.resize(static_cast<size_t>(pixels.cx) * 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < pixels.cx; ++x) {
            const int cell = x / 16, cx = x % 16;
            const bool ground = cx == 0 || y == 0 || cx == 15 || y == 15;
            DWORD rgb = (static_cast<DWORD>(cell * 37 % 256) << 16) | (static_cast<DWORD>(y * 16) << 8) |
                        static_cast<DWORD>(cx * 16);
            if (!alpha && ground)
                rgb = 0xFF00FF;  // the mask colour
            const DWORD a = alpha ? (ground ? 0x40u : 0xFFu) : 0u;
            pixels.At(x, y) = (a << 24) | rgb;
        }
    return TKPCreateDib32(pixels);
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    const int cells = argc > 1 ? _wtoi(argv[1]) : 2000;
    std::vector<UINT> alphaIds(static_cast<size_t>(cells)), maskedIds(static_cast<size_t>(cells));
    for (int i = 0; i < cells; ++i) {
        alphaIds[static_cast<size_t>(i)] = 1000 + static_cast<UINT>(i);
        maskedIds[static_cast<size_t>(i)] = 100000 + static_cast<UINT>(i);
    }
    HBITMAP alphaStrip = MakeStrip(cells, true), maskedStrip = MakeStrip(cells, false);
    CTKPImageManager manager;
    manager.SetMaskColor(RGB(255, 0, 255));

    double t = BenchSeconds();
    manager.SetIconsFromBitmapHandle(alphaStrip, alphaIds.data(), cells, 16, 16, TKPIMAGE_NORMAL, TRUE);
    Report("cut 32-bit strip into alpha images", cells, t);
    t = BenchSeconds();
    manager.SetIconsFromBitmapHandle(maskedStrip, maskedIds.data(), cells, 16, 16, TKPIMAGE_NORMAL, FALSE);
    Report("cut masked strip into icons", cells, t);

    t = BenchSeconds();
    for (UINT id : maskedIds)
        manager.GetImage(id, 24);
    Report("scale icons to width 24", cells, t);

    t = BenchSeconds();
    for (const std::vector<UINT>* ids : {&alphaIds, &maskedIds})
        for (UINT id : *ids) {
            CTKPImageIcon* icon = manager.GetImage(id, 16);
            icon->GetFadedIcon();
            icon->GetShadowIcon();
            icon->GetDisabledIcon(TRUE);
        }
    Report("faded, shadow and disabled forms", 2 * cells, t);

    void* bits = nullptr;
    HBITMAP surface = TKPCreateDib32(640, 480, &bits);
    HDC dc = ::CreateCompatibleDC(nullptr);
    HGDIOBJ old = ::SelectObject(dc, surface);
    t = BenchSeconds();
    int drawn = 0;
    for (const std::vector<UINT>* ids : {&alphaIds, &maskedIds})
        for (UINT id : *ids) {
            CTKPImageIcon* icon = manager.GetImage(id, 16);
            icon->Draw(CDC::FromHandle(dc), CPoint((drawn % 40) * 16, (drawn / 40 % 30) * 16));
            ++drawn;
        }
    ::GdiFlush();
    Report("draw at 16", drawn, t);

    CMemFile file;
    t = BenchSeconds();
    {
        CArchive ar(&file, CArchive::store);
        manager.Serialize(ar);
    }
    Report("store every image in an archive", 2 * cells, t);
    const ULONGLONG bytes = file.GetLength();
    file.SeekToBegin();
    CTKPImageManager back;
    t = BenchSeconds();
    {
        CArchive ar(&file, CArchive::load);
        back.Serialize(ar);
    }
    Report("load them back", 2 * cells, t);
    std::printf("archive: %llu bytes\n", static_cast<unsigned long long>(bytes));

    ::SelectObject(dc, old);
    ::DeleteDC(dc);
    ::DeleteObject(surface);
    ::DeleteObject(alphaStrip);
    ::DeleteObject(maskedStrip);
    return 0;
}
