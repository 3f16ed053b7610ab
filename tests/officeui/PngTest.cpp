// PNG images: decoded into DIB sections (32 bits with alpha, else 24), and
// loaded into image strips from files and "PNG" resources.
#include "officeui/controls/DARAPngBitmap.h"
#include "officeui/foundation/DARAImageStrip.h"

#include "UiHarness.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::wstring DataFile(const wchar_t* name)
{
    wchar_t module[MAX_PATH] = {};
    ::GetModuleFileNameW(nullptr, module, MAX_PATH);
    std::wstring path = module;
    path = path.substr(0, path.find_last_of(L"\\/") + 1);
    return path + name;
}

}  // namespace

TEST(PngBitmap, AlphaImageBecomesA32BitBottomUpDib)
{
    CDARAPngBitmap png;
    ASSERT_TRUE(png.LoadFromResource(L"ALPHA4X2"));
    DIBSECTION dib = {};
    ASSERT_EQ(static_cast<int>(sizeof(dib)), ::GetObjectW(png.GetSafeHandle(), sizeof(dib), &dib));
    EXPECT_EQ(4, dib.dsBm.bmWidth);
    EXPECT_EQ(2, dib.dsBm.bmHeight);
    EXPECT_EQ(32, dib.dsBm.bmBitsPixel);
    const DWORD* px = static_cast<const DWORD*>(dib.dsBm.bmBits);
    // Bottom-up: the PNG's first row is the last in memory; BGRA, alpha not
    // premultiplied.
    EXPECT_EQ(0xFFFF0000u, px[4 + 0]);
    EXPECT_EQ(0x800000FFu, px[4 + 1]);
    EXPECT_EQ(0x00000000u, px[4 + 2]);
    EXPECT_EQ(0xFF00FF00u, px[4 + 3]);
    EXPECT_EQ(0xFFFFFFFFu, px[0]);
}

TEST(PngBitmap, ImageWithoutAlphaIs24Bit)
{
    CDARAPngBitmap png;
    ASSERT_TRUE(png.LoadFromFile(DataFile(L"rgb2x1.png").c_str()));
    BITMAP bmp = {};
    ::GetObjectW(png.GetSafeHandle(), sizeof(bmp), &bmp);
    EXPECT_EQ(24, bmp.bmBitsPixel);
    const BYTE* p = static_cast<const BYTE*>(bmp.bmBits);
    EXPECT_EQ(0, p[0]);    // blue of the red pixel
    EXPECT_EQ(255, p[2]);  // red
    EXPECT_EQ(255, p[3]);  // blue of the blue pixel
}

TEST(PngBitmap, BadInputIsRefused)
{
    CDARAPngBitmap png;
    EXPECT_FALSE(png.LoadFromFile(DataFile(L"no-such-file.png").c_str()));
    EXPECT_EQ(nullptr, png.GetSafeHandle());
    const BYTE notPng[16] = {'G', 'I', 'F', '8', '9', 'a'};
    EXPECT_FALSE(png.LoadFromBuffer(notPng, sizeof(notPng)));
    // A valid signature with a truncated stream.
    const BYTE truncated[12] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13};
    EXPECT_FALSE(png.LoadFromBuffer(truncated, sizeof(truncated)));
    EXPECT_FALSE(png.LoadFromResource(L"NO_SUCH_PNG"));
}

TEST(ImageStripPng, ResourceAsPngWinsAndIsPremultiplied)
{
    CDARAImageStrip strip;
    strip.SetImageSize(CSize(2, 2));
    // Resource 301 exists both as "PNG" (4 x 2 with alpha) and as a bitmap
    // (the 324 x 9 glyph strip): the PNG is taken.
    ASSERT_TRUE(strip.Load(301, nullptr, FALSE));
    EXPECT_EQ(32, strip.GetBitsPerPixel());
    EXPECT_EQ(2, strip.GetCount());
    DIBSECTION dib = {};
    ::GetObjectW(strip.GetImageWell(), sizeof(dib), &dib);
    const DWORD* px = static_cast<const DWORD*>(dib.dsBm.bmBits);
    EXPECT_EQ(0x80000080u, px[4 + 1]);  // half-transparent blue, premultiplied

    uitest::DibCanvas canvas(10, 4, RGB(255, 255, 255));
    CDC dc;
    dc.Attach(canvas.Dc());
    EXPECT_TRUE(strip.DrawImageAligned(&dc, CRect(0, 0, 4, 2), 0, 0, 0, CRect(0, 0, 4, 2), 255));
    dc.Detach();
    EXPECT_EQ(RGB(255, 0, 0), canvas.Pixel(0, 0));
    EXPECT_TRUE(uitest::ColorNear(RGB(127, 127, 255), canvas.Pixel(1, 0), 2))
        << uitest::DescribeColor(canvas.Pixel(1, 0));
    EXPECT_EQ(RGB(255, 255, 255), canvas.Pixel(2, 0));  // fully transparent: background
}

TEST(ImageStripPng, FileLoadAndReload)
{
    CDARAImageStrip strip;
    strip.SetImageSize(CSize(1, 1));
    ASSERT_TRUE(strip.LoadFromFile(DataFile(L"rgb2x1.png").c_str()));
    EXPECT_TRUE(strip.IsLoadedFromFile());
    EXPECT_EQ(2, strip.GetCount());
    strip.ReloadImages();
    EXPECT_EQ(2, strip.GetCount());
    EXPECT_FALSE(strip.LoadFromFile(DataFile(L"no-such-file.png").c_str()));
    EXPECT_EQ(nullptr, strip.GetImageWell());
}
