// Image icons: the pixel arithmetic of the faded, shadow and disabled
// variants on alpha images and icons, the fall-backs of the hot and checked
// pictures, drawing sizes, scaling, and the archive form (round trip, old
// versions, and damaged data that must be refused before it is used).
#include "cmdbars/common/ColorTable.h"
#include "cmdbars/common/ImageBits.h"
#include "cmdbars/common/ImageIcon.h"
#include "cmdbars/common/ImageManager.h"

#include "UiHarness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// An alpha bitmap whose every pixel is the given 0xAARRGGBB value.
HBITMAP SolidAlpha(int cx, int cy, DWORD pixel)
{
    CTKPPixels32 pixels;
    pixels.cx = cx;
    pixels.cy = cy;
    // One DWORD for each pixel and no padding between rows: 4 x 4 gives 16 entries.
    pixels.bits.assign(static_cast<size_t>(cx * cy), pixel);
    // The caller owns the bitmap and must delete it, also after SetIcon: several tests delete it
    // at once and go on using the icon.
    return TKPCreateDib32(pixels);
}

DWORD FirstPixel(HBITMAP bitmap)
{
    CTKPPixels32 pixels;
    // A failed read gives a value that no test expects, so it shows up as a failed comparison and
    // the vector is not indexed.
    return TKPReadPixels32(bitmap, pixels) ? pixels.bits[0] : 0xDEADBEEF;
}

// An icon of one colour in its left half; the right half is transparent
// (black under a set mask, as icons are made).
HICON HalfSolidIcon(int cx, int cy, COLORREF color)
{
    HDC screen = ::GetDC(nullptr);
    // Made from the screen's DC: a new memory DC holds a monochrome bitmap, and a bitmap
    // compatible with that would have no colours.
    HBITMAP colorBitmap = ::CreateCompatibleBitmap(screen, cx, cy);
    HDC dc = ::CreateCompatibleDC(screen);
    HGDIOBJ old = ::SelectObject(dc, colorBitmap);
    HBRUSH brush = ::CreateSolidBrush(color);
    RECT all = {0, 0, cx, cy};
    ::FillRect(dc, &all, brush);
    ::PatBlt(dc, cx / 2, 0, cx - cx / 2, cy, BLACKNESS);
    ::DeleteObject(brush);
    ::SelectObject(dc, old);
    // One bit for each pixel: 0 shows the colour, 1 keeps the background. The colour bitmap must
    // be black under the 1s, because its pixels are combined with the background by XOR there.
    HBITMAP mask = ::CreateBitmap(cx, cy, 1, 1, nullptr);
    old = ::SelectObject(dc, mask);
    ::PatBlt(dc, 0, 0, cx, cy, BLACKNESS);
    ::PatBlt(dc, cx / 2, 0, cx - cx / 2, cy, WHITENESS);
    ::SelectObject(dc, old);
    ::DeleteDC(dc);
    ::ReleaseDC(nullptr, screen);
    // CreateIconIndirect copies both bitmaps, so they are deleted right after. They must no longer
    // be selected into a DC at this point.
    ICONINFO info = {TRUE, 0, 0, mask, colorBitmap};
    HICON icon = ::CreateIconIndirect(&info);
    ::DeleteObject(mask);
    ::DeleteObject(colorBitmap);
    // The caller must destroy the icon.
    return icon;
}

// The colour of an icon's pixel, drawn on white.
COLORREF IconPixel(HICON icon, int x, int y)
{
    // Zero width and height without DI_DEFAULTSIZE draw the icon at its own size, so x and y count
    // in the icon's pixels.
    uitest::DibCanvas canvas(64, 64);
    ::DrawIconEx(canvas.Dc(), 0, 0, icon, 0, 0, 0, nullptr, DI_NORMAL);
    return canvas.Pixel(x, y);
}

TEST(ImageIcon, AlphaVariantsChangeColoursAndKeepAlpha)
{
    // Black at alpha 128. The variants must change only the lower three bytes and keep the 0x80.
    HBITMAP black = SolidAlpha(4, 4, 0x80000000);
    CTKPImageIcon icon(1, 4, 4);
    icon.SetIcon(CTKPIconHandle(black));
    ASSERT_TRUE(icon.IsAlpha());
    EXPECT_EQ(icon.GetWidth(), 4);

    EXPECT_EQ(FirstPixel(icon.GetFadedIcon().GetBitmap()), 0x804C4C4Cu);  // 76 = trunc(0 * 0.7 + 76.5)
    EXPECT_EQ(FirstPixel(icon.GetDisabledIcon(TRUE).GetBitmap()), 0x80000000u);

    // Taken from the colour table at run time, so the expected shadow fits whatever highlight
    // colour is in force.
    const COLORREF hot = CTKPColorTable::Get().GetColor(TKPCOLOR_HIGHLIGHT);
    // COLORREF keeps red in the lowest byte and the bitmap pixel keeps it in bits 16 to 23, hence
    // the shifts. Each channel is cut to three quarters in whole numbers: 106 gives 79.
    const DWORD shadow = (static_cast<DWORD>(GetRValue(hot) * 3 / 4) << 16) |
                         (static_cast<DWORD>(GetGValue(hot) * 3 / 4) << 8) | static_cast<DWORD>(GetBValue(hot) * 3 / 4);
    EXPECT_EQ(FirstPixel(icon.GetShadowIcon().GetBitmap()), 0x80000000u | shadow);
    ::DeleteObject(black);

    // Grey form: white stays white, mid grey (128) becomes trunc(sqrt(128/255) * 255).
    struct Case {
        // For 128 the root of 0.502 is 0.7085, times 255 is 180.7, cut to 180 or 0xB4. The last
        // row shows that a low alpha of 0x40 is kept.
        DWORD pixel, grey;
    } greys[] = {{0xFFFFFFFF, 0xFFFFFFFF}, {0xFF808080, 0xFFB4B4B4}, {0x40000000, 0x40000000}};
    for (const Case& c : greys) {
        HBITMAP bitmap = SolidAlpha(2, 2, c.pixel);
        CTKPImageIcon grey(2, 2, 2);
        grey.SetIcon(CTKPIconHandle(bitmap));
        EXPECT_EQ(FirstPixel(grey.GetDisabledIcon(TRUE).GetBitmap()), c.grey) << std::hex << c.pixel;
        ::DeleteObject(bitmap);
    }

    // Two colours: dark pixels take the dark colour, bright ones the light.
    HBITMAP white = SolidAlpha(2, 2, 0xFFFFFFFF), dark = SolidAlpha(2, 2, 0xFF000000);
    CTKPImageIcon bright(3, 2, 2), shade(4, 2, 2);
    bright.SetIcon(CTKPIconHandle(white));
    shade.SetIcon(CTKPIconHandle(dark));
    // The light colour comes first, the dark one second. White therefore turns into 200, 100, 50
    // (C8 64 32) and black into 10, 20, 30 (0A 14 1E).
    bright.CreateDisabledIcon(RGB(200, 100, 50), RGB(10, 20, 30));
    shade.CreateDisabledIcon(RGB(200, 100, 50), RGB(10, 20, 30));
    EXPECT_EQ(FirstPixel(bright.GetDisabledIcon(TRUE).GetBitmap()), 0xFFC86432u);
    EXPECT_EQ(FirstPixel(shade.GetDisabledIcon(TRUE).GetBitmap()), 0xFF0A141Eu);
    ::DeleteObject(white);
    ::DeleteObject(dark);
}

TEST(ImageIcon, IconVariantsChangeOnlyThePixelsInsideTheMask)
{
    HICON red = HalfSolidIcon(16, 16, RGB(255, 0, 0));
    CTKPImageIcon icon(1, 16, 16);
    // The icon handle is destroyed right after this and the variants are still made from the
    // picture, so SetIcon must keep a copy of its own.
    icon.SetIcon(CTKPIconHandle(red));
    ::DestroyIcon(red);
    ASSERT_FALSE(icon.IsAlpha());
    const COLORREF disabled = IconPixel(icon.GetDisabledIcon(TRUE).GetIcon(), 2, 2);
    // The root of 0.299 is 0.5468, times 255 gives 139 after the cut.
    const int grey = static_cast<int>(std::sqrt(0.299) * 255);  // luminance of pure red
    EXPECT_TRUE(uitest::ColorNear(disabled, RGB(grey, grey, grey), 1)) << uitest::DescribeColor(disabled);
    // Column 12 lies in the transparent half, columns 8 to 15, so the white canvas shows through.
    EXPECT_EQ(IconPixel(icon.GetDisabledIcon(TRUE).GetIcon(), 12, 2), RGB(255, 255, 255));  // still transparent
    const COLORREF faded = IconPixel(icon.GetFadedIcon().GetIcon(), 2, 2);
    // Red stays at 255 * 0.7 + 76.5 = 255, while green and blue rise from 0 to 76.
    EXPECT_TRUE(uitest::ColorNear(faded, RGB(255, 76, 76), 1)) << uitest::DescribeColor(faded);
}

TEST(ImageIcon, HotAndCheckedFallBackAndSettingAVariantDropsTheMadeOnes)
{
    HBITMAP normal = SolidAlpha(2, 2, 0xFF000000), hot = SolidAlpha(2, 2, 0xFFFF0000);
    CTKPImageIcon icon(1, 2, 2);
    icon.SetIcon(CTKPIconHandle(normal));
    // The addresses are compared: without a picture of its own the getter returns the normal
    // picture itself, not an equal copy.
    EXPECT_EQ(&icon.GetCheckedIcon(), &icon.GetIcon());
    EXPECT_EQ(&icon.GetHotIcon(), &icon.GetIcon());
    EXPECT_FALSE(icon.HasDisabledIcon());
    // FALSE asks only for a disabled picture that already exists, while TRUE elsewhere in these
    // tests also makes one.
    EXPECT_TRUE(icon.GetDisabledIcon(FALSE).IsEmpty());
    // Called for its effect only: a made variant now exists when the hot picture is set.
    icon.GetFadedIcon();
    icon.SetHotIcon(CTKPIconHandle(hot));
    // Checked falls back to the hot picture first and to the normal one only when there is no hot
    // one.
    EXPECT_EQ(FirstPixel(icon.GetCheckedIcon().GetBitmap()), 0xFFFF0000u);
    // The shadow now comes from the hot picture: made anew.
    EXPECT_FALSE(icon.GetShadowIcon().IsEmpty());
    // Neither setting the hot picture nor making the shadow creates a disabled picture.
    EXPECT_FALSE(icon.HasDisabledIcon());
    ::DeleteObject(normal);
    ::DeleteObject(hot);
}

TEST(ImageIcon, DrawingSizesFollowTheWidth)
{
    HICON red = HalfSolidIcon(16, 15, RGB(255, 0, 0));
    CTKPImageIcon icon(1, 16, 15);
    icon.SetIcon(CTKPIconHandle(red));
    ::DestroyIcon(red);
    EXPECT_EQ(icon.GetHeight(), 15);
    uitest::DibCanvas canvas(64, 64);
    CDC* dc = CDC::FromHandle(canvas.Dc());
    // Only the width is given and the height follows from the 16 x 15 extent: 24 * 15 / 16 is
    // 22.5, drawn as 22 rows. CreateScaledCopy rounds the same value up to 23.
    icon.Draw(dc, CPoint(4, 4), icon.GetIcon(), 24, 0);
    // The left half of the picture is opaque: 12 of 24 columns, 22 rows.
    const RECT red24 = canvas.BoundsOfColor(RGB(255, 0, 0));
    EXPECT_EQ(red24.top, 4);
    EXPECT_EQ(red24.bottom - red24.top, 22);
    EXPECT_EQ(red24.left, 4);
    EXPECT_EQ(red24.right - red24.left, 12);

    HBITMAP alpha = SolidAlpha(8, 8, 0xFF0000FF);
    CTKPImageIcon blue(2, 8, 8);
    blue.SetIcon(CTKPIconHandle(alpha));
    ::DeleteObject(alpha);
    uitest::DibCanvas second(64, 64);
    // Without a width the picture keeps its own 8 x 8 size, so it ends at 18 and 28.
    blue.Draw(CDC::FromHandle(second.Dc()), CPoint(10, 20));
    // Where alpha drawing is not supported the result on the canvas is left unchecked.
    if (CTKPImageManager::Get()->IsAlphaIconsSupported()) {
        const RECT drawn = second.BoundsOfColor(RGB(0, 0, 255));
        EXPECT_EQ(drawn.left, 10);
        EXPECT_EQ(drawn.top, 20);
        EXPECT_EQ(drawn.right, 18);
        EXPECT_EQ(drawn.bottom, 28);
    }
    CTKPIconHandle empty;
    icon.Draw(dc, CPoint(0, 0), empty);  // draws nothing, and does not fail
}

TEST(ImageIcon, EmbossedDrawingPaintsTheShapeInOneColourAndSkipsAlphaImages)
{
    HICON red = HalfSolidIcon(16, 16, RGB(255, 0, 0));
    CTKPImageIcon icon(1, 16, 16);
    icon.SetIcon(CTKPIconHandle(red));
    ::DestroyIcon(red);
    uitest::DibCanvas canvas(32, 32);
    // The mask decides the shape and the given colour fills it; the picture's own red must not
    // appear anywhere.
    icon.DrawDisabledEmbossed(CDC::FromHandle(canvas.Dc()), CPoint(4, 4), icon.GetIcon(), RGB(0, 0, 255));
    // Canvas column 6 is picture column 2 after the offset of 4, and column 16 is picture column
    // 12.
    EXPECT_EQ(canvas.Pixel(6, 10), RGB(0, 0, 255));   // the opaque half
    EXPECT_EQ(canvas.Pixel(16, 10), RGB(255, 255, 255));  // the transparent half
    EXPECT_EQ(canvas.CountColor(CRect(0, 0, 32, 32), RGB(255, 0, 0)), 0);

    HBITMAP alpha = SolidAlpha(8, 8, 0xFF00FF00);
    CTKPImageIcon alphaIcon(2, 8, 8);
    alphaIcon.SetIcon(CTKPIconHandle(alpha));
    ::DeleteObject(alpha);
    // Wipes the first drawing, so that all 1024 pixels being white proves the alpha picture drew
    // nothing.
    canvas.Fill(RGB(255, 255, 255));
    alphaIcon.DrawDisabledEmbossed(CDC::FromHandle(canvas.Dc()), CPoint(0, 0), alphaIcon.GetIcon(), RGB(0, 0, 255));
    EXPECT_EQ(canvas.CountColor(CRect(0, 0, 32, 32), RGB(255, 255, 255)), 32 * 32);
}

TEST(ImageIcon, ScalingMakesIconsOfTheNewWidthOnly)
{
    HICON red = HalfSolidIcon(16, 15, RGB(255, 0, 0));
    // A target width of 0 or an empty source extent gives no icon, so callers must be ready for
    // null.
    EXPECT_EQ(TKPScaleIcon(red, 16, 15, 0), nullptr);
    EXPECT_EQ(TKPScaleIcon(red, 0, 0, 24), nullptr);
    HICON scaled = TKPScaleIcon(red, 16, 15, 32);
    ASSERT_NE(scaled, nullptr);
    // The height keeps the proportion: 32 * 15 / 16 = 30.
    EXPECT_EQ(CTKPIconHandle::GetIconExtent(scaled), CSize(32, 30));
    ::DestroyIcon(scaled);

    CTKPImageIcon icon(5, 16, 15);
    icon.SetIcon(CTKPIconHandle(red));
    icon.SetHotIcon(CTKPIconHandle(red));
    // The copy is reference counted, so the pointer gives it back through InternalRelease and not
    // through delete.
    std::unique_ptr<CTKPImageIcon, void (*)(CTKPImageIcon*)> copy(icon.CreateScaledCopy(24),
                                                                  [](CTKPImageIcon* i) { i->InternalRelease(); });
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->GetID(), 5u);
    EXPECT_EQ(copy->GetExtent(), CSize(24, 23));  // MulDiv rounds 22.5 up
    EXPECT_FALSE(copy->GetHotIcon().IsEmpty());
    EXPECT_FALSE(copy->HasDisabledIcon());
    ::DestroyIcon(red);

    HBITMAP alpha = SolidAlpha(16, 16, 0xFF00FF00);
    CTKPImageIcon alphaIcon(6, 16, 16);
    alphaIcon.SetIcon(CTKPIconHandle(alpha));
    ::DeleteObject(alpha);
    // Only icons are scaled; for an alpha picture the caller gets null and must do without a copy.
    EXPECT_EQ(alphaIcon.CreateScaledCopy(32), nullptr);
}

std::vector<BYTE> Store(CTKPImageIcon& icon)
{
    CMemFile file;
    {
        // The inner block ends the archive first: its destructor flushes the buffer, and until
        // then the file may be shorter than the data.
        CArchive ar(&file, CArchive::store);
        icon.Serialize(ar);
    }
    std::vector<BYTE> bytes(static_cast<size_t>(file.GetLength()));
    file.SeekToBegin();
    file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
    return bytes;
}

// Loads an icon back; false when the archive refused the data.
bool Load(std::vector<BYTE> bytes, CTKPImageIcon& icon)
{
    // The file works directly on the bytes of the vector, which was passed by value, so the
    // caller's data cannot change.
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    try {
        // Declared inside the try, so the archive is gone before the file is detached on either
        // path.
        CArchive ar(&file, CArchive::load);
        icon.Serialize(ar);
    } catch (CException* e) {
        // MFC throws pointers, and whoever catches one without passing it on must delete it.
        e->Delete();
        file.Detach();
        return false;
    }
    file.Detach();
    return true;
}

// Icons and an alpha bitmap are mixed in one object, so each record has to bring back the kind of
// its own picture as well as its pixels.
TEST(ImageIcon, ArchiveRoundTripRestoresEveryPicture)
{
    HICON red = HalfSolidIcon(16, 16, RGB(255, 0, 0)), green = HalfSolidIcon(16, 16, RGB(0, 255, 0));
    HBITMAP blue = SolidAlpha(16, 16, 0xFF0000FF);
    CTKPImageIcon icon(1, 16, 16);
    icon.SetIcon(CTKPIconHandle(red));
    icon.SetDisabledIcon(CTKPIconHandle(green));
    icon.SetHotIcon(CTKPIconHandle(blue));
    icon.SetCheckedIcon(CTKPIconHandle(red));
    const std::vector<BYTE> bytes = Store(icon);
    ASSERT_GT(bytes.size(), 8u);
    // The height takes the first four bytes; the version follows with its low byte first.
    EXPECT_EQ(bytes[4], 16);  // the version

    // Starts with a height of 15, so the 16 found after loading can only come from the archive.
    CTKPImageIcon back(1, 16, 15);
    ASSERT_TRUE(Load(bytes, back));
    EXPECT_EQ(back.GetHeight(), 16);
    EXPECT_FALSE(back.IsAlpha());
    EXPECT_EQ(IconPixel(back.GetIcon().GetIcon(), 2, 2), RGB(255, 0, 0));
    EXPECT_EQ(IconPixel(back.GetIcon().GetIcon(), 12, 2), RGB(255, 255, 255));
    EXPECT_EQ(IconPixel(back.GetDisabledIcon(TRUE).GetIcon(), 2, 2), RGB(0, 255, 0));
    ASSERT_TRUE(back.GetHotIcon().IsAlpha());
    EXPECT_EQ(FirstPixel(back.GetHotIcon().GetBitmap()), 0xFF0000FFu);
    EXPECT_EQ(IconPixel(back.GetCheckedIcon().GetIcon(), 2, 2), RGB(255, 0, 0));

    // Written before version 8 there is no checked picture.
    std::vector<BYTE> old = bytes;
    // Only the version changes. The bytes of the checked picture are still there, but a reader of
    // version 7 must not look for them.
    old[4] = 7;
    CTKPImageIcon older(1, 16, 15);
    ASSERT_TRUE(Load(old, older));
    EXPECT_FALSE(older.GetIcon().IsEmpty());
    // With no checked picture loaded, the getter falls back to the hot one, the same object.
    EXPECT_EQ(&older.GetCheckedIcon(), &older.GetHotIcon());
    ::DestroyIcon(red);
    ::DestroyIcon(green);
    ::DeleteObject(blue);
}

// Each bitmap record carries the BITMAPINFO the system reports for the
// bitmap's own format, image size included: the icon's colour bitmap at its
// own depth, the mask at one bit per pixel with its two colours.
TEST(ImageIcon, ArchiveRecordsCarryTheBitmapsOwnFormat)
{
    HICON red = HalfSolidIcon(16, 16, RGB(255, 0, 0));
    CTKPImageIcon icon(1, 16, 16);
    icon.SetIcon(CTKPIconHandle(red));
    ::DestroyIcon(red);
    ICONINFO parts = {};
    // GetIconInfo hands out new copies of both bitmaps, which the caller has to delete.
    ASSERT_TRUE(::GetIconInfo(icon.GetIcon().GetIcon(), &parts));
    BITMAP color = {};
    ::GetObjectW(parts.hbmColor, sizeof(color), &color);
    ::DeleteObject(parts.hbmColor);
    ::DeleteObject(parts.hbmMask);

    const std::vector<BYTE> bytes = Store(icon);
    // height(4) version(4), then per record: count(2) BITMAPINFO(52) count(2) pixels.
    const size_t colorInfo = 10, pixels = 16 * 16 * 4, maskInfo = colorInfo + 52 + 2 + pixels + 2;
    // The colour pixels take 1024 bytes, so the mask's BITMAPINFO starts at 10 + 52 + 2 + 1024 + 2
    // = 1090. This counts on a colour bitmap of 32 bits per pixel.
    ASSERT_GT(bytes.size(), maskInfo + 52);
    BITMAPINFOHEADER colorHeader, maskHeader;
    // Copied out because the offsets in the byte vector need not be aligned for the structure.
    std::memcpy(&colorHeader, &bytes[colorInfo], sizeof(colorHeader));
    std::memcpy(&maskHeader, &bytes[maskInfo], sizeof(maskHeader));
    EXPECT_EQ(colorHeader.biBitCount, color.bmBitsPixel);
    // The row width times 16 rows; at 32 bits that is 64 * 16 = 1024.
    EXPECT_EQ(colorHeader.biSizeImage, static_cast<DWORD>(color.bmWidthBytes * 16));
    EXPECT_EQ(maskHeader.biBitCount, 1);
    EXPECT_EQ(maskHeader.biSizeImage, 4u * 16);  // rows of 16 bits padded to 4 bytes
    RGBQUAD maskColors[2];
    // The colour table follows the 40-byte header: black for a mask bit of 0, then white for 1,
    // whose channels add up to 765.
    std::memcpy(maskColors, &bytes[maskInfo + 40], sizeof(maskColors));
    EXPECT_EQ(maskColors[0].rgbRed + maskColors[0].rgbGreen + maskColors[0].rgbBlue, 0);
    EXPECT_EQ(maskColors[1].rgbRed + maskColors[1].rgbGreen + maskColors[1].rgbBlue, 3 * 255);

    // Read back it is the same picture.
    CTKPImageIcon back(1, 16, 16);
    ASSERT_TRUE(Load(bytes, back));
    EXPECT_EQ(IconPixel(back.GetIcon().GetIcon(), 2, 2), RGB(255, 0, 0));
    EXPECT_EQ(IconPixel(back.GetIcon().GetIcon(), 12, 2), RGB(255, 255, 255));
}

TEST(ImageIcon, DamagedArchiveDataIsRefusedBeforeUse)
{
    HBITMAP blue = SolidAlpha(4, 4, 0xFF0000FF);
    CTKPImageIcon icon(1, 4, 4);
    icon.SetIcon(CTKPIconHandle(blue));
    ::DeleteObject(blue);
    const std::vector<BYTE> good = Store(icon);
    // height(4) version(4) count(2) then the 52-byte BITMAPINFO.
    const size_t info = 10, width = info + 4, height = info + 8, bits = info + 14, pixelCount = info + 52;
    // The low byte of the count before the header. Should the layout ever move, the test stops
    // here, before the offsets point at other fields.
    ASSERT_EQ(good[info - 2], 52);

    struct Case {
        const char* what;
        size_t offset;
        // Bytes to write, lowest first. The widths become 0x7FFFFFFF and -4, and the height
        // 0x40000000, where 16 bytes a row would overflow a 32-bit size. The pixel count 0x41 is
        // 65, one more than the 4 * 4 * 4 bytes needed, and 0xFFFF is the archive's sign that a
        // longer count follows.
        std::vector<BYTE> value;
    } cases[] = {
        {"info count", info - 2, {51, 0}},
        {"huge width", width, {0xFF, 0xFF, 0xFF, 0x7F}},
        {"negative width", width, {0xFC, 0xFF, 0xFF, 0xFF}},
        {"huge height", height, {0, 0, 0, 0x40}},
        {"odd depth", bits, {33, 0}},
        {"pixel count", pixelCount, {0x41, 0}},
        {"pixel count escape", pixelCount, {0xFF, 0xFF}},
    };
    for (const Case& c : cases) {
        std::vector<BYTE> bad = good;
        // Overwrites bytes in place, so the length stays right and each row damages one field
        // only.
        std::copy(c.value.begin(), c.value.end(), bad.begin() + static_cast<std::ptrdiff_t>(c.offset));
        CTKPImageIcon back(1, 4, 4);
        EXPECT_FALSE(Load(bad, back)) << c.what;
    }
    // Cuts the data within the BITMAPINFO, which runs from byte 10 to 61, so the archive ends in
    // the middle of a read.
    std::vector<BYTE> truncated(good.begin(), good.begin() + 40);
    CTKPImageIcon back(1, 4, 4);
    EXPECT_FALSE(Load(truncated, back));
    // The undamaged bytes load into the same object that has just refused the short data, so a
    // refusal leaves it usable.
    EXPECT_TRUE(Load(good, back));
}

}  // namespace
