// Image strips: loading, adding, drawing with transparency and alpha,
// effects and resampling, probed in memory DCs.
#include "officeui/foundation/DARABlendLibrary.h"
#include "officeui/foundation/DARAControlRenderer.h"
#include "officeui/foundation/DARADCPainter.h"
#include "officeui/foundation/DARAGlobals.h"
#include "officeui/foundation/DARAImageStrip.h"
#include "officeui/foundation/DARAMenuGlyphs.h"
#include "officeui/foundation/DARAResampleWeights.h"

#include "LookRestorer.h"
#include "UiHarness.h"
#include "tests/officeui/customize/ClipboardBitmaps.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

using uitest::DibCanvas;

namespace {

// A 32-bit DIB of w x h filled by a function of (x, y) giving 0xAARRGGBB
// (straight alpha; the strip premultiplies).
HBITMAP MakeDib32(int w, int h, DWORD (*pixel)(int, int))
{
    // The pixel memory belongs to the bitmap, so the pointer is good only until the bitmap is
    // deleted.
    LPVOID bits = nullptr;
    HBITMAP bmp = CDARADCPainter::Create32BitDib(CSize(w, h), &bits);
    auto* px = static_cast<DWORD*>(bits);
    // The callback sees row 0 as the top, while the memory starts with the bottom row, hence the
    // flip. In a 4 x 2 bitmap, pixel (1, 0) goes to index (2 - 1 - 0) * 4 + 1 = 5.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            px[(h - 1 - y) * w + x] = pixel(x, y);
    // The caller owns the bitmap. The tests delete it right after AddImage and go on using the
    // strip, which therefore holds its own copy.
    return bmp;
}

// A 24-bit DIB: left half red, right half magenta (the transparent colour).
HBITMAP MakeDib24(int w, int h)
{
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = w;
    info.bmiHeader.biHeight = h;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    LPVOID bits = nullptr;
    HBITMAP bmp = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    // Rows of a DIB are padded to a multiple of four bytes: 18 pixels take 54 bytes and a stride
    // of 56. Leaving the padding out would skew the rows of such widths.
    const int stride = (w * 3 + 3) & ~3;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // The row is not flipped here, because the colour depends on x alone and all rows are
            // alike.
            BYTE* p = static_cast<BYTE*>(bits) + y * stride + x * 3;
            // The pattern repeats after 16 columns, so a 32-pixel bitmap holds two equal 16-pixel
            // cells. Cut into 8-pixel cells, it gives a red cell followed by a magenta one.
            const bool left = (x % 16) < 8;
            // The bytes of a 24-bit pixel lie in the order blue, green, red: 0, 0, 255 is red and
            // 255, 0, 255 is magenta.
            p[0] = left ? 0 : 255;
            p[1] = 0;
            p[2] = 255;
        }
    return bmp;
}

// Writes a bottom-up 24-bit BMP file of w x h whose pixels come from a
// function of (x, y) giving a COLORREF; returns its path in the temp folder.
CString WriteBmp24(LPCWSTR name, int w, int h, COLORREF (*pixel)(int, int))
{
    wchar_t folder[MAX_PATH] = {};
    ::GetTempPathW(MAX_PATH, folder);
    // GetTempPathW returns the folder with its closing backslash, so the name can follow directly.
    CString path = CString(folder) + name;
    const int stride = (w * 3 + 3) & ~3;
    BITMAPFILEHEADER file = {};
    BITMAPINFOHEADER info = {};
    info.biSize = sizeof(info);
    info.biWidth = w;
    info.biHeight = h;
    info.biPlanes = 1;
    info.biBitCount = 24;
    // The letters "BM", low byte first, which mark a bitmap file.
    file.bfType = 0x4D42;
    // The pixels follow the two headers at once, 14 + 40 = 54 bytes into the file; a 24-bit bitmap
    // needs no colour table between them.
    file.bfOffBits = sizeof(file) + sizeof(info);
    file.bfSize = file.bfOffBits + stride * h;
    // The vector starts zeroed, so the padding bytes at the row ends are written as zeros.
    std::vector<BYTE> rows(static_cast<size_t>(stride) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const COLORREF c = pixel(x, y);
            // A positive height means that the file stores the bottom row first, so row y of the
            // callback goes to row h - 1 - y.
            BYTE* p = rows.data() + (h - 1 - y) * stride + x * 3;
            p[0] = GetBValue(c);
            p[1] = GetGValue(c);
            p[2] = GetRValue(c);
        }
    // CREATE_ALWAYS replaces a file left by an earlier run under the same name.
    HANDLE out = ::CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD written = 0;
    ::WriteFile(out, &file, sizeof(file), &written, nullptr);
    ::WriteFile(out, &info, sizeof(info), &written, nullptr);
    ::WriteFile(out, rows.data(), static_cast<DWORD>(rows.size()), &written, nullptr);
    ::CloseHandle(out);
    // The file stays on disk; the caller deletes it when done.
    return path;
}

// The colour of a strip's bitmap at (x, y).
using testbitmaps::PixelOf;

// Turns the strips' right-to-left switch on for one scope.
struct RightToLeftScope {
    // The switch is static and so affects strips made by other code too, such as the menu glyphs,
    // for as long as the scope lasts.
    RightToLeftScope() { CDARAImageStrip::EnableRTL(TRUE); }
    // Runs on an early return from a failed ASSERT as well, so later tests do not load mirrored
    // images. It sets FALSE whatever the state was before, so these scopes must not be nested.
    ~RightToLeftScope() { CDARAImageStrip::EnableRTL(FALSE); }
};

}  // namespace

// Runs the basic path: add a bitmap, name its transparent colour, then draw between PrepareDrawing
// and EndDrawing. Image numbers outside the strip must be refused without ending the bracket.
TEST(ImageStrip, AddDrawTransparent24)
{
    CDARAImageStrip strip;
    strip.SetImageSize(CSize(16, 16));
    strip.SetMapTo3DColors(FALSE);
    HBITMAP bmp = MakeDib24(32, 16);
    // The 32-pixel bitmap is cut into two 16-pixel cells, and the result is the index of the last
    // one added, not the number added.
    EXPECT_EQ(1, strip.AddImage(bmp, TRUE));
    ::DeleteObject(bmp);
    EXPECT_EQ(2, strip.GetCount());
    strip.SetTransparentColor(RGB(255, 0, 255));

    DibCanvas canvas(40, 20, RGB(0, 255, 0));
    CDC dc;
    dc.Attach(canvas.Dc());
    CDARAImageDrawInfo info;
    // A size of (0, 0) draws the images at their own size; another size stretches them, as in the
    // stretching test further down.
    ASSERT_TRUE(strip.PrepareDrawing(info, CSize(0, 0), FALSE));
    EXPECT_TRUE(strip.DrawImage(&dc, 2, 2, 1, FALSE, FALSE, FALSE, FALSE, FALSE));
    // With two images the valid indexes are 0 and 1, so 2 is the first one past the end.
    EXPECT_FALSE(strip.DrawImage(&dc, 2, 2, 2, FALSE, FALSE, FALSE, FALSE, FALSE));
    EXPECT_FALSE(strip.DrawImage(&dc, 2, 2, -1, FALSE, FALSE, FALSE, FALSE, FALSE));
    strip.EndDrawing(info);
    EXPECT_EQ(RGB(255, 0, 0), canvas.Pixel(3, 5));    // red half of the cell
    EXPECT_EQ(RGB(0, 255, 0), canvas.Pixel(14, 5));   // magenta half stays the background
    canvas.SavePng(L"officeui-strip24");
    dc.Detach();
}

TEST(ImageStrip, AlphaImagesBlendAndDisabledHalfStrength)
{
    CDARAImageStrip strip;
    strip.SetImageSize(CSize(8, 8));
    // Opaque blue in the left half, half-transparent blue on the right.
    HBITMAP bmp = MakeDib32(8, 8, [](int x, int) -> DWORD { return x < 4 ? 0xFF0000FF : 0x800000FF; });
    // The bitmap was written with straight alpha. Drawing expects colour already multiplied by
    // alpha, so the half-transparent blue goes from 255 to 128 before it is added.
    ASSERT_TRUE(CDARAImageStrip::PreMultiplyAlpha(bmp, FALSE));
    EXPECT_EQ(0, strip.AddImage(bmp, TRUE));
    ::DeleteObject(bmp);
    EXPECT_EQ(32, strip.GetBitsPerPixel());

    DibCanvas canvas(30, 10, RGB(255, 255, 255));
    CDC dc;
    dc.Attach(canvas.Dc());
    CDARAImageDrawInfo info;
    ASSERT_TRUE(strip.PrepareDrawing(info, CSize(0, 0), FALSE));
    strip.DrawImage(&dc, 0, 0, 0, FALSE, FALSE, FALSE, FALSE, FALSE);
    strip.DrawImage(&dc, 10, 0, 0, FALSE, TRUE, FALSE, FALSE, FALSE);  // disabled: blended at 127
    strip.EndDrawing(info);
    EXPECT_TRUE(uitest::ColorNear(RGB(0, 0, 255), canvas.Pixel(1, 1), 1));
    // Column 6 is half-transparent blue over white: the background keeps 127 of 255 in red and
    // green, and blue adds up to 128 + 127 = 255.
    EXPECT_TRUE(uitest::ColorNear(RGB(127, 127, 255), canvas.Pixel(6, 1), 2)) << uitest::DescribeColor(canvas.Pixel(6, 1));
    // Column 1 of the second drawing is opaque, but disabled drawing blends it at 127, so white
    // keeps 255 - 127 = 128 in red and green.
    EXPECT_TRUE(uitest::ColorNear(RGB(128, 128, 255), canvas.Pixel(11, 1), 2)) << uitest::DescribeColor(canvas.Pixel(11, 1));
    canvas.SavePng(L"officeui-strip32");
    dc.Detach();
}

namespace {

// Has the signature of the bound blend function, so it can take its place. It draws nothing and
// reports failure.
BOOL WINAPI FailingAlphaBlend(HDC, int, int, int, int, HDC, int, int, int, int, BLENDFUNCTION) { return FALSE; }

}  // namespace

// Aligned drawing whose direct blend fails draws the image through the
// drawing bracket instead of giving up.
TEST(ImageStrip, AlignedDrawingFallsBackWhenTheDirectBlendFails)
{
    CDARAImageStrip strip;
    strip.SetImageSize(CSize(8, 8));
    HBITMAP bmp = MakeDib32(8, 8, [](int, int) -> DWORD { return 0xFF0000FF; });
    EXPECT_EQ(0, strip.AddImage(bmp, TRUE));
    ::DeleteObject(bmp);
    ASSERT_EQ(32, strip.GetBitsPerPixel());

    const CDARABlendLibrary::PFN_AlphaBlend bound = CDARABlendLibrary::s_pfnAlphaBlend;
    // Checked before the pointer is replaced, so a failure here cannot leave the stub bound for
    // later tests.
    ASSERT_NE(nullptr, bound);
    CDARABlendLibrary::s_pfnAlphaBlend = FailingAlphaBlend;
    DibCanvas canvas(20, 10, RGB(255, 255, 255));
    CDC dc;
    dc.Attach(canvas.Dc());
    const BOOL drawn = strip.DrawImageAligned(&dc, CRect(2, 1, 10, 9), 0, 0, 0, CRect(), 255);
    // The pointer is shared by the whole library, so it goes back before the checks.
    CDARABlendLibrary::s_pfnAlphaBlend = bound;
    dc.Detach();
    EXPECT_TRUE(drawn);
    // The target rectangle spans columns 2 to 9 and rows 1 to 8, so (3, 2) lies inside it and (1,
    // 2) is just left of it.
    EXPECT_EQ(RGB(0, 0, 255), canvas.Pixel(3, 2));
    EXPECT_EQ(RGB(255, 255, 255), canvas.Pixel(1, 2));
}

TEST(ImageStrip, GreyingPremultipliedPixelsKeepsSoftEdges)
{
    CDARAImageStrip strip;
    strip.SetImageSize(CSize(2, 1));
    // A half-transparent pure white pixel: premultiplied it is 0x80808080.
    HBITMAP bmp = MakeDib32(2, 1, [](int x, int) -> DWORD { return x == 0 ? 0x80FFFFFF : 0xFF000000; });
    CDARAImageStrip::PreMultiplyAlpha(bmp, FALSE);
    strip.AddImage(bmp, TRUE);
    ::DeleteObject(bmp);
    // The stored pixels already carry their alpha. Greying has to take that into account and not
    // multiply by alpha a second time, which would turn 0x80 into about 0x40.
    ASSERT_TRUE(strip.GrayImages(100));
    DIBSECTION dib = {};
    // The full DIBSECTION size comes back only for a bitmap whose pixel memory can be read
    // directly, as the next lines do.
    ASSERT_EQ(static_cast<int>(sizeof(dib)), ::GetObjectW(strip.GetImageWell(), sizeof(dib), &dib));
    const DWORD* px = static_cast<const DWORD*>(dib.dsBm.bmBits);
    // White stays white: alpha applied once, so the channel equals alpha.
    EXPECT_EQ(0x80u, px[0] >> 24);
    EXPECT_EQ(0x80u, px[0] & 0xFF);
}

TEST(ImageStrip, ReloadingAddedImagesLeavesThemAsTheyAre)
{
    // Images added from bitmaps have no source to reload from: a change of
    // system colours leaves them alone, greyed ones included.
    for (const bool greyed : {false, true}) {
        SCOPED_TRACE(greyed);
        CDARAImageStrip strip;
        strip.SetImageSize(CSize(4, 4));
        HBITMAP bmp = MakeDib32(4, 4, [](int, int) -> DWORD { return 0xFF3080C0; });
        ASSERT_EQ(0, strip.AddImage(bmp, TRUE));
        ::DeleteObject(bmp);
        if (greyed) {
            ASSERT_TRUE(strip.GrayImages(80));
        }
        // Reads one stored pixel straight from memory, after GdiFlush has completed pending GDI
        // drawing. A failed read gives 0, which the ASSERT on the first reading rules out, so two
        // failed reads cannot pass as equal.
        auto pixel = [&strip]() {
            DIBSECTION dib = {};
            ::GdiFlush();
            return ::GetObjectW(strip.GetImageWell(), sizeof(dib), &dib) == sizeof(dib)
                       ? static_cast<const DWORD*>(dib.dsBm.bmBits)[5]
                       : 0u;
        };
        const DWORD before = pixel();
        ASSERT_NE(0u, before);
        // Reloaded twice: greying that was applied again on a reload would show up as a changed
        // pixel.
        strip.ReloadImages();
        strip.ReloadImages();
        EXPECT_EQ(before, pixel());
        EXPECT_EQ(1, strip.GetCount());
    }
}

TEST(ImageStrip, ReloadingAddedImagesTakesTheNewShadowColour)
{
    // The base look: no shadow copies and no image shadow colour of its own.
    LookRestorer look(RUNTIME_CLASS(CDARAVisualManager));
    CDARAImageStrip strip;
    strip.SetImageSize(CSize(16, 16));
    strip.SetMapTo3DColors(FALSE);
    HBITMAP bmp = MakeDib24(16, 16);
    ASSERT_EQ(0, strip.AddImage(bmp, TRUE));
    ::DeleteObject(bmp);

    // The system shadow colour changes to red, and the strip is told so.
    CDARAGlobals& globals = DARAGlobals();
    const COLORREF saved = globals.m_clrShadow;
    // Changes the colour in the library's data, not in Windows. It is put back right after the
    // reload, so the drawing below can show red only if the strip took the colour over while
    // reloading.
    globals.m_clrShadow = RGB(255, 0, 0);
    strip.ReloadImages();
    globals.m_clrShadow = saved;

    DibCanvas canvas(20, 20, RGB(255, 255, 255));
    CDC dc;
    dc.Attach(canvas.Dc());
    CDARAImageDrawInfo info;
    ASSERT_TRUE(strip.PrepareDrawing(info, CSize(0, 0), FALSE));
    EXPECT_TRUE(strip.DrawImage(&dc, 0, 0, 0, FALSE, FALSE, FALSE, TRUE, FALSE));
    strip.EndDrawing(info);
    dc.Detach();
    // Under the mask, the bits set in the shadow colour keep the white
    // background and the others take the shadow brush.
    const COLORREF brush = ::GetSysColor(COLOR_3DSHADOW);
    // The shadow colour is pure red, so the red channel stays at the white background's 255 while
    // green and blue come from the brush. With a brush of (160, 160, 160) the pixel would be (255,
    // 160, 160).
    EXPECT_EQ(RGB(255, GetGValue(brush), GetBValue(brush)), canvas.Pixel(3, 3))
        << uitest::DescribeColor(canvas.Pixel(3, 3));
}

TEST(ImageStrip, ZeroImageWidthHoldsNoImages)
{
    CDARAImageStrip strip;
    strip.SetImageSize(CSize(16, 16));
    HBITMAP bmp = MakeDib24(32, 16);
    strip.AddImage(bmp);
    ::DeleteObject(bmp);
    strip.SetImageSize(CSize(0, 16));
    // The number of images follows from the bitmap's width and the cell's width. A cell width of 0
    // cannot be divided by, and the answer must be 0 although the bitmap is still there.
    strip.UpdateCount();
    EXPECT_EQ(0, strip.GetCount());
}

TEST(ImageStrip, SharedViewOutlivesItsSource)
{
    CDARAImageStrip view;
    {
        CDARAImageStrip source;
        source.SetImageSize(CSize(16, 16));
        HBITMAP bmp = MakeDib24(16, 16);
        source.AddImage(bmp);
        ::DeleteObject(bmp);
        // The view uses the source's bitmap instead of a copy, and may be the last to hold it.
        EXPECT_TRUE(source.CopyAsShared(view));
        EXPECT_TRUE(view.IsShared());
        // A shared view refuses to be cleared, while its source may be cleared and destroyed as
        // happens next.
        EXPECT_FALSE(view.Clear());
        source.Clear();
    }
    BITMAP info = {};
    // GetObjectW returns 0 for a deleted bitmap, so any other result shows that the view kept it
    // alive.
    EXPECT_NE(0, ::GetObjectW(view.GetImageWell(), sizeof(info), &info));
    EXPECT_EQ(16, info.bmWidth);
}

TEST(ImageStrip, MappingTheSourceColoursKeepsASharedViewsImages)
{
    CDARAImageStrip view;
    CDARAImageStrip source;
    source.SetImageSize(CSize(16, 16));
    HBITMAP bmp = MakeDib24(16, 16);
    source.AddImage(bmp);
    ::DeleteObject(bmp);
    ASSERT_TRUE(source.CopyAsShared(view));
    // Turns red into blue in the source. The result has to go into a new bitmap, since recolouring
    // the shared one in place would change the view as well.
    ASSERT_TRUE(source.MapTo3dColors(FALSE, RGB(255, 0, 0), RGB(0, 0, 255)));
    // The source holds the mapped images; the view still the red ones.
    DibCanvas canvas(16, 16);
    for (CDARAImageStrip* strip : {&source, &view}) {
        HDC dc = ::CreateCompatibleDC(nullptr);
        HGDIOBJ old = ::SelectObject(dc, strip->GetImageWell());
        // Selecting fails when the bitmap is still selected into another DC, so this also shows
        // that the mapping let go of both bitmaps.
        ASSERT_NE(nullptr, old);
        ::BitBlt(canvas.Dc(), 0, 0, 16, 16, dc, 0, 0, SRCCOPY);
        ::SelectObject(dc, old);
        ::DeleteDC(dc);
        EXPECT_EQ(strip == &source ? RGB(0, 0, 255) : RGB(255, 0, 0), canvas.Pixel(2, 2));
    }
}

TEST(ImageStrip, CopyThatCannotReadItsSourceReportsFailure)
{
    CDARAImageStrip source;
    source.SetImageSize(CSize(16, 16));
    HBITMAP bmp = MakeDib24(16, 16);
    source.AddImage(bmp);
    ::DeleteObject(bmp);
    // A bitmap selected into another DC cannot be selected for the copy.
    HDC holder = ::CreateCompatibleDC(nullptr);
    // GDI allows a bitmap in one memory DC at a time. Holding it here makes the copy's own
    // selection fail, which is a way to provoke the error without changing the library.
    HGDIOBJ old = ::SelectObject(holder, source.GetImageWell());
    ASSERT_NE(nullptr, old);
    CDARAImageStrip dest;
    EXPECT_FALSE(source.CopyTo(dest));
    // A failed copy must leave the target empty, not with a blank bitmap that looks like a result.
    EXPECT_EQ(nullptr, dest.GetImageWell());
    ::SelectObject(holder, old);
    ::DeleteDC(holder);
    // The same call works once the bitmap is released, so the hold was the cause of the failure.
    EXPECT_TRUE(source.CopyTo(dest));
    EXPECT_EQ(1, dest.GetCount());
}

TEST(ImageStrip, ColourMappingThatCannotReadTheBitmapReportsFailureAndKeepsIt)
{
    // Both forms of the mapping go through the same checks. The lambdas capture nothing, so they
    // convert to plain function pointers.
    const struct {
        const char* form;
        BOOL (*map)(CDARAImageStrip&);
    } forms[] = {
        {"member", [](CDARAImageStrip& s) { return s.MapTo3dColors(FALSE, RGB(255, 0, 0), RGB(0, 0, 255)); }},
        {"static",
         [](CDARAImageStrip& s) {
             // The static form takes the handle by reference and could replace it. It gets a local
             // copy, so a replaced handle can be told from the strip's own and is reported as
             // TRUE, which fails the caller's check.
             HBITMAP well = s.GetImageWell();
             const BOOL mapped = CDARAImageStrip::MapTo3dColors(well, FALSE, RGB(255, 0, 0), RGB(0, 0, 255));
             // The handle passed by reference must still be the strip's.
             return mapped || well != s.GetImageWell() ? TRUE : FALSE;
         }},
    };
    for (const auto& form : forms) {
        SCOPED_TRACE(form.form);
        CDARAImageStrip strip;
        strip.SetImageSize(CSize(16, 16));
        HBITMAP bmp = MakeDib24(16, 16);
        strip.AddImage(bmp);
        ::DeleteObject(bmp);
        HBITMAP well = strip.GetImageWell();
        // Held by another DC, the bitmap cannot be selected for the copy.
        HDC holder = ::CreateCompatibleDC(nullptr);
        HGDIOBJ old = ::SelectObject(holder, well);
        ASSERT_NE(nullptr, old);
        EXPECT_FALSE(form.map(strip));
        EXPECT_EQ(well, strip.GetImageWell());
        // The images are as they were: red, not a blank copy.
        DibCanvas canvas(16, 16);
        ::BitBlt(canvas.Dc(), 0, 0, 16, 16, holder, 0, 0, SRCCOPY);
        // The pixels are read through the DC that holds the bitmap, because no other DC could
        // select it at this point.
        EXPECT_EQ(RGB(255, 0, 0), canvas.Pixel(2, 2));
        ::SelectObject(holder, old);
        ::DeleteDC(holder);
    }
}

TEST(ImageStrip, ChangingASharedViewIsRefusedAndLeavesItsSourceAlone)
{
    // Two 4 x 2 cells of opaque reds that differ in every pixel.
    CDARAImageStrip source;
    source.SetImageSize(CSize(4, 2));
    // Red depends on the row and green on the column, so pixel (3, 1) is 0xFFE80300. Mirroring,
    // flipping or shifting the images would therefore change the stored values.
    HBITMAP bmp = MakeDib32(8, 2, [](int x, int y) -> DWORD {
        return 0xFF000000u | (static_cast<DWORD>(0xF0 - 8 * y) << 16) | (static_cast<DWORD>(x) << 8);
    });
    ASSERT_EQ(1, source.AddImage(bmp, TRUE));
    ::DeleteObject(bmp);
    // Copies the 8 x 2 = 16 stored pixels. When the bitmap cannot be read the result is empty,
    // which the size check below catches.
    auto pixels = [&source]() {
        std::vector<DWORD> out;
        DIBSECTION dib = {};
        ::GdiFlush();
        if (::GetObjectW(source.GetImageWell(), sizeof(dib), &dib) == sizeof(dib)) {
            const DWORD* px = static_cast<const DWORD*>(dib.dsBm.bmBits);
            out.assign(px, px + 16);
        }
        return out;
    };
    const std::vector<DWORD> before = pixels();
    ASSERT_EQ(16u, before.size());

    CDARAImageStrip view;
    ASSERT_TRUE(source.CopyAsShared(view));
    // Changes that would write to the bitmap or replace it. Through a shared view each must return
    // FALSE.
    const struct {
        const char* name;
        BOOL (*change)(CDARAImageStrip&);
    } refused[] = {
        {"Mirror", [](CDARAImageStrip& s) { return s.Mirror(); }},
        {"FlipVertically", [](CDARAImageStrip& s) { return s.FlipVertically(); }},
        {"ConvertTo32Bits", [](CDARAImageStrip& s) { return s.ConvertTo32Bits((COLORREF)-1); }},
        {"ResizeImages", [](CDARAImageStrip& s) { return s.ResizeImages(2.0); }},
        {"GrayImages", [](CDARAImageStrip& s) { return s.GrayImages(0); }},
        {"MapTo3dColors", [](CDARAImageStrip& s) { return s.MapTo3dColors(FALSE, RGB(240, 0, 0), RGB(0, 0, 255)); }},
    };
    for (const auto& row : refused) {
        SCOPED_TRACE(row.name);
        // The return value alone is not enough: the source's pixels, the shared handle and the
        // view's cell size must be unchanged too, so a refusal after half the work is noticed.
        EXPECT_FALSE(row.change(view));
        EXPECT_EQ(before, pixels());
        EXPECT_EQ(source.GetImageWell(), view.GetImageWell());
        EXPECT_EQ(CSize(4, 2), view.GetImageSize());
    }
    // Kept out of the table and judged by the source's pixels alone.
    view.RecolorImages(RGB(255, 0, 0), RGB(0, 0, 255));
    EXPECT_EQ(before, pixels());
}

TEST(ImageStrip, ASharedViewRefusesIconsAndRefreshing)
{
    // A 24-bit source of two 8 x 4 cells.
    CDARAImageStrip source;
    source.SetImageSize(CSize(8, 4));
    HBITMAP bmp = MakeDib24(16, 4);
    ASSERT_EQ(1, source.AddImage(bmp, TRUE));
    ::DeleteObject(bmp);
    ASSERT_EQ(24, source.GetBitsPerPixel());

    CDARAImageStrip view;
    ASSERT_TRUE(source.CopyAsShared(view));
    // A stock system icon is shared, so the test does not destroy it.
    HICON icon = ::LoadIconW(nullptr, MAKEINTRESOURCEW(32512));  // IDI_APPLICATION
    ASSERT_NE(nullptr, icon);
    EXPECT_EQ(-1, view.AddIcon(icon, TRUE));
    // Still 24 bits: the refusal must come before any conversion made to fit the icon in.
    EXPECT_EQ(24, view.GetBitsPerPixel());
    EXPECT_EQ(2, view.GetCount());

    // The bitmap is 16 x 4, so a view that took its cell size from it would no longer report 8 x 4
    // and two images. No faded or shadow copies may appear either.
    view.RefreshFromBitmap();
    EXPECT_EQ(CSize(8, 4), view.GetImageSize());
    EXPECT_EQ(2, view.GetCount());
    EXPECT_EQ(nullptr, view.GetFadedImageWell());
    EXPECT_EQ(nullptr, view.GetShadowImageWell());
    EXPECT_EQ(source.GetImageWell(), view.GetImageWell());
}

TEST(ImageStrip, ASharedViewLeavesNoCopiesOfItsOwnBehind)
{
    CDARAImageStrip source;
    source.SetImageSize(CSize(8, 4));
    HBITMAP bmp = MakeDib24(16, 4);
    ASSERT_EQ(1, source.AddImage(bmp, TRUE));
    ::DeleteObject(bmp);

    // Drawing through the view with fading and image shadows on makes a
    // faded and a shadow copy that only the view holds.
    LookRestorer look;
    CDARAVisualManager* manager = CDARAVisualManager::GetInstance();
    const BOOL shadows = manager->m_bShadowHotImages;
    // Must be set before PrepareDrawing, which is where the shadow copy is made.
    manager->m_bShadowHotImages = TRUE;
    HBITMAP faded = nullptr, shadow = nullptr;
    {
        CDARAImageStrip view;
        ASSERT_TRUE(source.CopyAsShared(view));
        view.SetFadeDeepImages(TRUE);
        CDARAImageDrawInfo info;
        ASSERT_TRUE(view.PrepareDrawing(info, CSize(0, 0), TRUE));
        view.EndDrawing(info);
        // The handles are noted while the view exists, since they are needed after its destructor
        // has run.
        faded = view.GetFadedImageWell();
        shadow = view.GetShadowImageWell();
    }
    // The visual manager outlives this test, so its setting is put back before the checks that may
    // return early.
    manager->m_bShadowHotImages = shadows;
    ASSERT_NE(nullptr, faded);
    ASSERT_NE(nullptr, shadow);
    BITMAP info = {};
    // A result of 0 means that the handle no longer names a bitmap: the view deleted its own
    // copies but not the shared bitmap.
    EXPECT_EQ(0, ::GetObjectW(faded, sizeof(info), &info));
    EXPECT_EQ(0, ::GetObjectW(shadow, sizeof(info), &info));
    // The source's own images are still there.
    EXPECT_NE(0, ::GetObjectW(source.GetImageWell(), sizeof(info), &info));
    EXPECT_EQ(2, source.GetCount());
}

TEST(ImageStrip, MirrorKeepsCellsApart)
{
    CDARAImageStrip strip;
    strip.SetImageSize(CSize(4, 1));
    HBITMAP bmp = MakeDib32(8, 1, [](int x, int) -> DWORD { return 0xFF000000u | static_cast<DWORD>(x); });
    strip.AddImage(bmp, TRUE);
    ::DeleteObject(bmp);
    // Each cell is reversed in its own place, so 0 1 2 3 | 4 5 6 7 becomes 3 2 1 0 | 7 6 5 4.
    // Reversing the whole row would also swap the two images.
    ASSERT_TRUE(strip.Mirror());
    DIBSECTION dib = {};
    ::GetObjectW(strip.GetImageWell(), sizeof(dib), &dib);
    const DWORD* px = static_cast<const DWORD*>(dib.dsBm.bmBits);
    const DWORD expected[8] = {3, 2, 1, 0, 7, 6, 5, 4};
    for (int x = 0; x < 8; ++x)
        EXPECT_EQ(expected[x], px[x] & 0xFF) << x;
}

TEST(ImageStrip, ResizeImages)
{
    CDARAImageStrip low;
    low.SetImageSize(CSize(16, 15));
    HBITMAP b24 = MakeDib24(32, 15);
    low.AddImage(b24, TRUE);
    ::DeleteObject(b24);
    low.SetTransparentColor(RGB(255, 0, 255));
    // Resampling mixes neighbouring pixels, so an exact transparent colour would no longer match
    // at the edges. The result is a 32-bit strip with alpha, its transparent colour is -1, and the
    // old one is kept apart.
    ASSERT_TRUE(low.ResizeImages(2.0));
    EXPECT_EQ(CSize(32, 30), low.GetImageSize());
    EXPECT_EQ(32, low.GetBitsPerPixel());
    EXPECT_EQ((COLORREF)-1, low.GetTransparentColor());
    EXPECT_EQ(RGB(255, 0, 255), low.GetSavedTransparentColor());
    EXPECT_EQ(2, low.GetCount());
    EXPECT_DOUBLE_EQ(2.0, low.GetScale());

    CDARAImageStrip odd;
    odd.SetImageSize(CSize(10, 15));
    HBITMAP b = MakeDib32(10, 15, [](int, int) -> DWORD { return 0xFF808080; });
    odd.AddImage(b, TRUE);
    ::DeleteObject(b);
    ASSERT_TRUE(odd.ResizeImages(1.5));
    // 15 * 1.5 is 22.5, and the height is rounded up to 23.
    EXPECT_EQ(23, odd.GetImageSize().cy);
    // A flat grey stays flat grey whatever the filter does at the edges.
    DIBSECTION dib = {};
    ::GetObjectW(odd.GetImageWell(), sizeof(dib), &dib);
    const DWORD* px = static_cast<const DWORD*>(dib.dsBm.bmBits);
    // The first and last pixels in memory are opposite corners, where a filter reaches past the
    // image. Weights that did not add up to 1 there would darken or brighten them.
    EXPECT_NEAR(0x80, static_cast<int>(px[0] & 0xFF), 1);
    EXPECT_NEAR(0x80, static_cast<int>(px[dib.dsBm.bmWidth * dib.dsBm.bmHeight - 1] & 0xFF), 1);

    odd.ReloadImages();  // no resources: keeps its images but returns to scale 1
    EXPECT_DOUBLE_EQ(1.0, odd.GetScale());
}

TEST(ImageStrip, AddingToAScaledStripTakesOnlyImagesItCanResample)
{
    CDARAImageStrip strip;
    strip.SetImageSize(CSize(16, 15));
    HBITMAP b24 = MakeDib24(32, 15);
    ASSERT_EQ(1, strip.AddImage(b24, TRUE));
    // The cells are now 32 x 30, so the bitmap is 64 pixels wide.
    ASSERT_TRUE(strip.ResizeImages(2.0));
    ASSERT_EQ(2, strip.GetCount());

    // A 16-bit bitmap at the unscaled height cannot be resampled: it is not
    // added, and the strip keeps its scaled images.
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = 16;
    info.bmiHeader.biHeight = 15;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 16;
    LPVOID bits = nullptr;
    HBITMAP b16 = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_NE(nullptr, b16);
    // The result -1 means not added. The checks after it make sure that neither the count nor the
    // 64-pixel bitmap was touched before the failure was found.
    EXPECT_EQ(-1, strip.AddImage(b16));
    EXPECT_EQ(2, strip.GetCount());
    BITMAP well = {};
    ASSERT_NE(0, ::GetObjectW(strip.GetImageWell(), sizeof(well), &well));
    EXPECT_EQ(64, well.bmWidth);
    ::DeleteObject(b16);

    // A 24-bit one is resampled to the scaled cell and added.
    ::DeleteObject(b24);
    b24 = MakeDib24(16, 15);
    // The new image comes at the unscaled 16 x 15 and is brought to 32 x 30 first, so the bitmap
    // grows to 3 * 32 = 96 pixels.
    EXPECT_EQ(2, strip.AddImage(b24));
    EXPECT_EQ(3, strip.GetCount());
    ASSERT_NE(0, ::GetObjectW(strip.GetImageWell(), sizeof(well), &well));
    EXPECT_EQ(96, well.bmWidth);
    EXPECT_EQ(30, well.bmHeight);
    ::DeleteObject(b24);
}

TEST(ResampleWeights, EveryFilterSumsToOneAndStaysInTheCell)
{
    for (int filter = 0; filter < CDARAResampleWeights::kFilterCount; ++filter) {
        // The pairs are source and target lengths. They cover enlarging, shrinking, a single
        // target pixel and an unchanged size, where rounding at the ends is most likely to go
        // wrong.
        for (auto sizes : {std::pair<int, int>{32, 48}, {32, 16}, {3, 1}, {2, 9}, {16, 16}}) {
            CDARAResampleWeights w;
            w.Build(sizes.first, sizes.second, 0, sizes.first, filter);
            ASSERT_EQ(sizes.second, w.GetDestCount());
            for (int i = 0; i < w.GetDestCount(); ++i) {
                double sum = 0;
                for (const auto& c : w.Contributions(i)) {
                    // The indexes are used to read source pixels, so one outside 0 to source
                    // length - 1 would read beyond the row.
                    EXPECT_GE(c.index, 0);
                    EXPECT_LT(c.index, sizes.first);
                    sum += c.weight;
                }
                // A target pixel may have no contributions at all; its sum would be 0 and says
                // nothing about the weights.
                if (!w.Contributions(i).empty()) {
                    // A sum of 1 keeps flat areas at their colour.
                    EXPECT_NEAR(1.0, sum, 1e-9) << "filter " << filter << " " << sizes.first << "->" << sizes.second;
                }
            }
        }
    }
}

TEST(ImageStrip, RecolorWrapsHue)
{
    CDARAImageStrip strip;
    strip.SetImageSize(CSize(1, 1));
    // A red pixel recoloured by a hue shift that carries it past 1.0.
    HBITMAP bmp = MakeDib32(1, 1, [](int, int) -> DWORD { return 0xFFFF0000; });
    strip.AddImage(bmp, TRUE);
    ::DeleteObject(bmp);
    // The two colours lie on either side of the point where hue 1.0 meets 0: their hues are about
    // 0.974 and 0.026. The shift takes the red pixel out of the range, and it must be brought back
    // in before the conversion to RGB.
    strip.RecolorImages(RGB(255, 0, 40), RGB(255, 40, 0));
    DIBSECTION dib = {};
    ::GetObjectW(strip.GetImageWell(), sizeof(dib), &dib);
    const DWORD px = *static_cast<const DWORD*>(dib.dsBm.bmBits);
    // Still a saturated red-orange, not grey.
    EXPECT_GT(static_cast<int>((px >> 16) & 0xFF) - static_cast<int>(px & 0xFF), 100);
}

TEST(ImageStrip, RecolorOutsideTheHueToleranceLeavesPixelsAsStored)
{
    // Premultiplied soft-edge green, a faint green, opaque blue: every hue is
    // 0.2 or more from the red base colour.
    const std::vector<DWORD> stored = {0x02000100, 0x40002000, 0xFF0000FF};
    CDARAImageStrip strip;
    strip.SetImageSize(CSize(1, 1));
    LPVOID bits = nullptr;
    HBITMAP bmp = CDARADCPainter::Create32BitDib(CSize(3, 1), &bits);
    // The values are already premultiplied and are copied as they stand, without a call to
    // PreMultiplyAlpha.
    std::copy(stored.begin(), stored.end(), static_cast<DWORD*>(bits));
    strip.AddImage(bmp, TRUE);
    ::DeleteObject(bmp);
    strip.RecolorImages(RGB(255, 0, 0), RGB(0, 0, 255));
    DIBSECTION dib = {};
    ASSERT_EQ(static_cast<int>(sizeof(dib)), ::GetObjectW(strip.GetImageWell(), sizeof(dib), &dib));
    const DWORD* px = static_cast<const DWORD*>(dib.dsBm.bmBits);
    // Compared exactly. A pixel out of tolerance has to be skipped: with an alpha of only 2, as in
    // the first one, converting to hue and back could round its colour away.
    for (size_t i = 0; i < stored.size(); ++i)
        EXPECT_EQ(stored[i], px[i]) << "pixel " << i;
}

TEST(ImageStrip, LoadResourceTwiceAddsOnce)
{
    CDARAImageStrip strip;
    strip.SetImageSize(CSize(9, 9));
    // The last argument decides between adding to the strip (TRUE) and replacing its images
    // (FALSE).
    ASSERT_TRUE(strip.Load(300, nullptr, TRUE));
    const int count = strip.GetCount();
    EXPECT_EQ(36, count);
    // Loading the same resource again succeeds but adds nothing, so the count stays at 36.
    EXPECT_TRUE(strip.Load(300, nullptr, TRUE));
    EXPECT_EQ(count, strip.GetCount());
    // Answers with the index at which the resource's images begin, or -1 for a resource that the
    // strip did not load.
    EXPECT_EQ(0, strip.GetFirstImageOfResource(300));
    EXPECT_EQ(-1, strip.GetFirstImageOfResource(302));
    EXPECT_FALSE(strip.Load(302, nullptr, FALSE));
    EXPECT_EQ(nullptr, strip.ExtractIcon(-1));
}

TEST(ImageStrip, AReplacingLoadIsNotTurnedBackIntoTheFileOnReload)
{
    // 18 x 9 pixels make two 9 x 9 cells, a count that cannot be confused with the resource's 36.
    const CString path = WriteBmp24(L"gw_strip_replaced.bmp", 18, 9, [](int x, int) -> COLORREF {
        return RGB(200, 50, 10 + 10 * x);
    });
    CDARAImageStrip strip;
    strip.SetImageSize(CSize(9, 9));
    ASSERT_TRUE(strip.LoadFromFile(path));
    ASSERT_EQ(2, strip.GetCount());
    ASSERT_TRUE(strip.Load(300, nullptr, FALSE));
    EXPECT_EQ(36, strip.GetCount());
    // The replacing load must also forget the file. Otherwise the reload below would read it again
    // and bring back its two images.
    EXPECT_FALSE(strip.IsLoadedFromFile());
    strip.ReloadImages();
    EXPECT_EQ(36, strip.GetCount());
    ::DeleteFileW(path);
}

TEST(ImageStrip, RightToLeftMirrorsLoadedImagesOnce)
{
    // Two 4 x 1 cells whose columns differ.
    const CString path = WriteBmp24(L"gw_strip_rtl.bmp", 8, 1, [](int x, int) -> COLORREF {
        return RGB(200, 50, 10 + 20 * x);
    });
    // Loaded before right-to-left is switched on, so these pixels serve as the unmirrored
    // reference.
    CDARAImageStrip plain;
    plain.SetImageSize(CSize(9, 9));
    ASSERT_TRUE(plain.Load(300, nullptr, FALSE));
    // A cell that does not read the same the other way round (mirroring
    // could not be seen on a symmetric one), read left to right.
    int cell = -1;
    std::vector<COLORREF> pixels(81);
    // Stops at the first cell that differs from its mirror image, so the array still holds that
    // cell's pixels afterwards. Column x is compared with column 8 - x.
    for (int c = 0; c < plain.GetCount() && cell < 0; ++c) {
        bool symmetric = true;
        for (int y = 0; y < 9; ++y)
            for (int x = 0; x < 9; ++x) {
                pixels[y * 9 + x] = PixelOf(plain.GetImageWell(), c * 9 + x, y);
                symmetric = symmetric && pixels[y * 9 + x] == PixelOf(plain.GetImageWell(), c * 9 + 8 - x, y);
            }
        if (!symmetric)
            cell = c;
    }
    // Without such a cell the comparisons below would prove nothing.
    ASSERT_GE(cell, 0);

    RightToLeftScope rtl;
    CDARAImageStrip file;
    file.SetImageSize(CSize(4, 1));
    ASSERT_TRUE(file.LoadFromFile(path));
    // Blue is 10 + 20 * x, so the first cell reads 10, 30, 50, 70 and the second 90, 110, 130,
    // 150. Mirrored cell by cell, they begin with 70 and 150.
    const COLORREF mirrored[2] = {RGB(200, 50, 70), RGB(200, 50, 150)};
    EXPECT_EQ(mirrored[0], PixelOf(file.GetImageWell(), 0, 0));
    EXPECT_EQ(mirrored[1], PixelOf(file.GetImageWell(), 4, 0));
    // The reload reads the file anew and must mirror it once more. Mirroring twice, or not at all,
    // would put blue 10 back in the first column.
    file.ReloadImages();
    EXPECT_EQ(mirrored[0], PixelOf(file.GetImageWell(), 0, 0));
    EXPECT_EQ(mirrored[1], PixelOf(file.GetImageWell(), 4, 0));

    // A replacing load keeps the images as read: its owner mirrors them.
    CDARAImageStrip replaced;
    replaced.SetImageSize(CSize(9, 9));
    ASSERT_TRUE(replaced.Load(300, nullptr, FALSE));
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 9; ++x)
            EXPECT_EQ(pixels[y * 9 + x], PixelOf(replaced.GetImageWell(), cell * 9 + x, y)) << x << "," << y;

    // The standard glyphs built under right-to-left come out mirrored once.
    CDARAMenuGlyphs::ResetStrips();
    ASSERT_TRUE(CDARAMenuGlyphs::EnsureLoaded());
    const HBITMAP glyphs = CDARAMenuGlyphs::Strip(0).GetImageWell();
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 9; ++x)
            EXPECT_EQ(pixels[y * 9 + 8 - x], PixelOf(glyphs, cell * 9 + x, y)) << x << "," << y;
    // The glyph strips are shared, so the mirrored ones are dropped here; the next use builds them
    // afresh.
    CDARAMenuGlyphs::ResetStrips();
    ::DeleteFileW(path);
}

TEST(ImageStrip, ReloadReadsTheModuleCurrentAtLoad)
{
    CDARAImageStrip strip;
    strip.SetImageSize(CSize(9, 9));
    ASSERT_TRUE(strip.Load(300, nullptr, TRUE));
    ASSERT_EQ(36, strip.GetCount());
    // Another resource module, without this bitmap, is current at reload.
    const HINSTANCE current = AfxGetResourceHandle();
    // kernel32 is always loaded, so its handle serves as a valid module that lacks the bitmap.
    AfxSetResourceHandle(::GetModuleHandleW(L"kernel32.dll"));
    strip.ReloadImages();
    // Put back before the check, since later loads rely on the application's own module.
    AfxSetResourceHandle(current);
    // The strip has to remember the module it was loaded from; reading from the current one would
    // lose the images.
    EXPECT_EQ(36, strip.GetCount());
}

TEST(MenuGlyphs, CentringAndDrawing)
{
    // Half the difference, with halves rounded away from zero on both sides: 11 gives 6, and -3
    // gives -2. Plain integer division would give 5 and -1.
    struct {
        int diff, offset;
    } cases[] = {{11, 6}, {7, 4}, {-1, -1}, {5, 3}, {-3, -2}, {0, 0}, {4, 2}, {-4, -2}};
    for (const auto& c : cases)
        EXPECT_EQ(c.offset, CDARAMenuGlyphs::CentreOffset(c.diff)) << c.diff;

    ASSERT_TRUE(CDARAMenuGlyphs::EnsureLoaded());
    const CSize size = CDARAMenuGlyphs::GetGlyphSize();
    EXPECT_EQ(CSize(9, 9), size);
    DibCanvas canvas(30, 20, RGB(255, 255, 255));
    CDC dc;
    dc.Attach(canvas.Dc());
    // Glyph 12 (radio dot: a 3x3 block at 3..5) centred in 20x16 lands at (6, 4).
    EXPECT_TRUE(CDARAMenuGlyphs::DrawGlyphCentred(&dc, 12, CRect(0, 0, 20, 16), 0, CSize(0, 0)));
    // The offsets are (20 - 9) / 2, rounded to 6, and (16 - 9) / 2, rounded to 4. The 3 x 3 dot
    // thus covers columns 9 to 11 and rows 7 to 9, nine black pixels in all.
    EXPECT_EQ(9, canvas.CountColor(CRect(0, 0, 30, 20), RGB(0, 0, 0)));
    EXPECT_EQ(RGB(0, 0, 0), canvas.Pixel(9, 7));
    // One pixel up and to the left of the dot's corner, so an offset that is too small by one is
    // noticed.
    EXPECT_EQ(RGB(255, 255, 255), canvas.Pixel(8, 6));
    // Variant 7 is the black variant; variant 3 white.
    canvas.Fill(RGB(0, 0, 255));
    EXPECT_TRUE(CDARAMenuGlyphs::DrawGlyphAt(&dc, 12, CPoint(0, 0), 3, CSize(0, 0)));
    EXPECT_EQ(RGB(255, 255, 255), canvas.Pixel(4, 4));
    EXPECT_EQ(RGB(0, 0, 255), canvas.Pixel(0, 0));
    canvas.SavePng(L"officeui-glyphs");
    dc.Detach();
    // A colour change empties the strips; the next use rebuilds them.
    DARAGlobals().UpdateSysColors();
    // Strip does not load anything itself, so EnsureLoaded must be called before the glyphs are
    // used again.
    EXPECT_EQ(0, CDARAMenuGlyphs::Strip(0).GetCount());
    EXPECT_TRUE(CDARAMenuGlyphs::EnsureLoaded());
}

TEST(ControlRenderer, NinePartSkinAndShadow)
{
    CDARAControlRenderer renderer;
    CDARAControlRendererParams params(MAKEINTRESOURCE(999), CRect(0, 0, 9, 9), CRect(2, 2, 2, 2), CRect(0, 0, 0, 0),
                                      CRect(0, 0, 0, 0));
    // A named skin that does not load is a failure.
    EXPECT_FALSE(renderer.Create(params, FALSE));
    CDARAControlRendererParams glyphs(MAKEINTRESOURCE(300), CRect(0, 0, 9, 9), CRect(2, 2, 2, 2), CRect(0, 0, 0, 0),
                                      CRect(0, 0, 0, 0));
    EXPECT_TRUE(renderer.Create(glyphs, FALSE));
    EXPECT_EQ(CRect(2, 2, 2, 2), renderer.GetParams().m_rectSides);
    // The inner part is what the margins leave of the 9 x 9 image: from 2 to 9 - 2 = 7 both ways.
    EXPECT_EQ(CRect(2, 2, 7, 7), renderer.GetParams().m_rectInter);
    CDARAControlRenderer flipped;
    CDARAControlRendererParams uneven(MAKEINTRESOURCE(300), CRect(0, 0, 9, 9), CRect(1, 2, 3, 4), CRect(0, 0, 0, 0),
                                      CRect(0, 0, 0, 0));
    EXPECT_TRUE(flipped.Create(uneven, TRUE));
    // Flipping swaps the top and bottom margins, 2 and 4, and leaves left and right at 1 and 3.
    EXPECT_EQ(CRect(1, 4, 3, 2), flipped.GetParams().m_rectCorners);

    CDARAShadowRenderer shadow;
    ASSERT_TRUE(shadow.Create(1, RGB(0, 0, 0), 0, 100, TRUE));
    // The generated image has corners of 3 pixels with one pixel between them: 3 + 1 + 3 = 7.
    EXPECT_EQ(CSize(7, 7), shadow.GetImageStrip().GetImageSize());
    EXPECT_EQ(CRect(3, 3, 3, 3), shadow.GetParams().m_rectCorners);
    // Creating again on the same object must succeed and not trip over the image it already holds.
    EXPECT_TRUE(shadow.Create(1, RGB(0, 0, 0), 0, 100, TRUE));
    DibCanvas canvas(40, 40, RGB(255, 255, 255));
    CDC dc;
    dc.Attach(canvas.Dc());
    shadow.Draw(&dc, CRect(0, 0, 30, 30), 0, 255);
    EXPECT_EQ(RGB(255, 255, 255), canvas.Pixel(1, 1));
    EXPECT_NE(RGB(255, 255, 255), canvas.Pixel(28, 15));  // the right edge is shaded
    canvas.SavePng(L"officeui-shadow");
    dc.Detach();
}

TEST(ImageStrip, StretchedTransparentAndHighlightStates)
{
    CDARAImageStrip strip;
    strip.SetImageSize(CSize(16, 16));
    strip.SetMapTo3DColors(FALSE);
    HBITMAP bmp = MakeDib24(16, 16);
    strip.AddImage(bmp, TRUE);
    ::DeleteObject(bmp);
    strip.SetTransparentColor(RGB(255, 0, 255));

    // Stretched to twice the size: the red half covers 16 columns and the
    // transparent half leaves the background.
    DibCanvas canvas(40, 40, RGB(0, 255, 0));
    CDC dc;
    dc.Attach(canvas.Dc());
    CDARAImageDrawInfo info;
    ASSERT_TRUE(strip.PrepareDrawing(info, CSize(32, 32), FALSE));
    EXPECT_TRUE(strip.DrawImage(&dc, 0, 0, 0, FALSE, FALSE, FALSE, FALSE, FALSE));
    // Must be read before EndDrawing, which empties the rectangle as checked below.
    EXPECT_EQ(CRect(0, 0, 32, 32), strip.GetLastDrawnRect());
    strip.EndDrawing(info);
    EXPECT_EQ(RGB(255, 0, 0), canvas.Pixel(1, 20));
    EXPECT_EQ(RGB(255, 0, 0), canvas.Pixel(14, 20));
    EXPECT_EQ(RGB(0, 255, 0), canvas.Pixel(18, 20));
    // Column 35 lies outside the 32-pixel target, so the stretching has not run over its edge.
    EXPECT_EQ(RGB(0, 255, 0), canvas.Pixel(35, 20));
    EXPECT_TRUE(strip.GetLastDrawnRect().IsRectEmpty());

    // A disabled 24-bit image on a deep screen is copied, then greyed.
    canvas.Fill(RGB(0, 255, 0));
    // The same info object can be used again once EndDrawing has closed the first bracket.
    ASSERT_TRUE(strip.PrepareDrawing(info, CSize(0, 0), FALSE));
    EXPECT_TRUE(strip.DrawImage(&dc, 0, 0, 0, FALSE, TRUE, FALSE, FALSE, FALSE));
    strip.EndDrawing(info);
    // Equal red and green rule out both the red of the image and the green of the background.
    const COLORREF grey = canvas.Pixel(3, 3);
    EXPECT_EQ(GetRValue(grey), GetGValue(grey)) << uitest::DescribeColor(grey);
    // Column 12 is in the transparent half; the greying must skip it and leave the background as
    // it was.
    EXPECT_EQ(RGB(0, 255, 0), canvas.Pixel(12, 3));
    canvas.SavePng(L"officeui-strip-states");
    dc.Detach();
}
