// PNG decoding from hand-built files: colour types and depths, palette
// transparency with and without a background colour, row padding, and the
// files a decoder must refuse without crashing (truncated, bad checksum,
// sides beyond the limit, a header whose buffer would overflow).
#include "officeui/controls/DARAPngBitmap.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <fcntl.h>
#include <io.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<BYTE>;

// Small PNG files are put together in memory, so that the header, the chunks and the damage done
// to them are under the tests' control. BuildPng writes the signature and then uses Chunk to frame
// each part with its length and checksum, both stored through Put32. Decode loads such a file into
// a CDARAPngBitmap and copies the resulting DIB out, so pixels can be checked after the bitmap is
// gone. The failure tests cut or alter finished files and load them directly, to look at the
// bitmap's handle as well.
void Put32(Bytes& out, uint32_t v)
{
    // PNG stores numbers with the highest byte first: 0x4001 is written as 00 00 40 01.
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<BYTE>(v >> shift));
}

void Chunk(Bytes& out, const char* type, const Bytes& data)
{
    // The length counts the data alone, without the four type bytes or the checksum.
    Put32(out, static_cast<uint32_t>(data.size()));
    Bytes body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    out.insert(out.end(), body.begin(), body.end());
    // The checksum covers the type and the data but not the length, which is why the two are
    // joined in body first.
    Put32(out, static_cast<uint32_t>(crc32(0, body.data(), static_cast<uInt>(body.size()))));
}

struct PngLayout {
    uint32_t width, height;
    BYTE depth, colorType;
    Bytes rows;  // unfiltered samples, row after row (filter bytes are added)
    // An empty vector leaves its chunk out of the file.
    Bytes palette, transparency, background;
};

Bytes BuildPng(const PngLayout& layout)
{
    Bytes out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes header;
    Put32(header, layout.width);
    Put32(header, layout.height);
    // The three zeros are the compression method, the filter method and no interlacing.
    header.insert(header.end(), {layout.depth, layout.colorType, 0, 0, 0});
    Chunk(out, "IHDR", header);
    // The order matters: PNG wants the palette before the transparency and background that refer
    // to it, and all three before the image data.
    if (!layout.palette.empty())
        Chunk(out, "PLTE", layout.palette);
    if (!layout.transparency.empty())
        Chunk(out, "tRNS", layout.transparency);
    if (!layout.background.empty())
        Chunk(out, "bKGD", layout.background);
    // Without rows no IDAT is written, which gives the "no image data" file. The height check also
    // prevents a division by zero below.
    if (layout.height > 0 && !layout.rows.empty()) {
        // The row length comes from the data: 18 bytes over 2 rows gives 9, or three RGB pixels.
        // The size of rows must therefore be a multiple of the height.
        const size_t rowBytes = layout.rows.size() / layout.height;
        Bytes raw;
        for (uint32_t y = 0; y < layout.height; ++y) {
            // Filter type 0, meaning that the row's bytes are stored as they are.
            raw.push_back(0);
            raw.insert(raw.end(), layout.rows.begin() + y * rowBytes, layout.rows.begin() + (y + 1) * rowBytes);
        }
        // Starts as the upper limit for the packed data; compress replaces it with the real
        // length, to which the buffer is then cut.
        uLongf size = compressBound(static_cast<uLong>(raw.size()));
        Bytes packed(size);
        compress(packed.data(), &size, raw.data(), static_cast<uLong>(raw.size()));
        packed.resize(size);
        Chunk(out, "IDAT", packed);
    }
    Chunk(out, "IEND", {});
    return out;
}

struct Decoded {
    int bits = 0, width = 0, height = 0, stride = 0;
    Bytes bits_;
    // Bytes of the pixel at (x, y), y counted from the top of the image.
    const BYTE* At(int x, int y) const { return bits_.data() + (height - 1 - y) * stride + x * bits / 8; }
};

bool Decode(const Bytes& png, Decoded* out)
{
    CDARAPngBitmap bitmap;
    if (!bitmap.LoadFromBuffer(png.data(), png.size()))
        return false;
    DIBSECTION dib = {};
    // GetObject fills a whole DIBSECTION only for a DIB section; for another bitmap it returns a
    // smaller size, and the image is refused.
    if (::GetObjectW(bitmap.GetSafeHandle(), sizeof(dib), &dib) != sizeof(dib))
        return false;
    out->bits = dib.dsBm.bmBitsPixel;
    out->width = dib.dsBm.bmWidth;
    out->height = dib.dsBm.bmHeight;
    out->stride = dib.dsBm.bmWidthBytes;
    const BYTE* bits = static_cast<const BYTE*>(dib.dsBm.bmBits);
    // Copied because the pixel memory belongs to the bitmap, which is destroyed on return.
    out->bits_.assign(bits, bits + out->stride * out->height);
    return true;
}

// Three RGB entries: index 0 is red, 1 is green and 2 is blue.
const Bytes kPalette = {255, 0, 0, 0, 255, 0, 0, 0, 255};

}  // namespace

TEST(PngDecode, ColourTypesBecomeBgrDibs)
{
    struct Case {
        const char* name;
        PngLayout layout;
        int bits;
        int x, y;
        Bytes bgra;  // expected bytes at (x, y), alpha only for 32 bits
    };
    // Expected bytes are in blue, green, red order. For 16-bit grey the high byte 0xAB is kept.
    // The background case shows index 2, blue, in place of the transparent entry and needs no
    // alpha. The byte 0x1B holds the 2-bit samples 0, 1, 2, 3, and the last one expands to 255.
    const Case cases[] = {
        {"rgb, odd width", {3, 2, 8, 2, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18}}, 24, 2, 1,
         {18, 17, 16}},
        {"rgba keeps alpha unpremultiplied", {2, 1, 8, 6, {200, 100, 50, 128, 0, 0, 0, 0}}, 32, 0, 0,
         {50, 100, 200, 128}},
        {"16-bit grey", {1, 1, 16, 0, {0xAB, 0xCD}}, 24, 0, 0, {0xAB, 0xAB, 0xAB}},
        {"palette with a transparent entry", {2, 1, 8, 3, {0, 1}, kPalette, {0, 255}}, 32, 0, 0, {0, 0, 255, 0}},
        {"palette's opaque entry", {2, 1, 8, 3, {0, 1}, kPalette, {0, 255}}, 32, 1, 0, {0, 255, 0, 255}},
        {"palette on a background colour", {2, 1, 8, 3, {0, 1}, kPalette, {0, 255}, {2}}, 24, 0, 0, {255, 0, 0}},
        {"2-bit grey expands", {4, 1, 2, 0, {0x1B}}, 24, 3, 0, {255, 255, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Decoded image;
        ASSERT_TRUE(Decode(BuildPng(c.layout), &image));
        EXPECT_EQ(c.bits, image.bits);
        EXPECT_EQ(static_cast<int>(c.layout.width), image.width);
        EXPECT_EQ(static_cast<int>(c.layout.height), image.height);
        EXPECT_EQ(0, image.stride % 4);
        // In the first case (2, 1) is on the bottom row, stored first: (2 - 1 - 1) * 12 + 2 * 24 /
        // 8 = 6.
        const BYTE* pixel = image.At(c.x, c.y);
        for (size_t i = 0; i < c.bgra.size(); ++i)
            EXPECT_EQ(c.bgra[i], pixel[i]) << "byte " << i;
    }
}

TEST(PngDecode, RowsAreBottomUpAndPadded)
{
    PngLayout layout = {3, 2, 8, 2, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18}};
    Decoded image;
    ASSERT_TRUE(Decode(BuildPng(layout), &image));
    // Three pixels of 3 bytes make 9, rounded up to the next multiple of 4.
    EXPECT_EQ(12, image.stride);
    // The top row of the image is the last row of the DIB.
    EXPECT_EQ(3, image.bits_[image.stride * 1 + 0]);
    EXPECT_EQ(18, image.bits_[0 + 6]);  // last pixel of the bottom row, blue first
}

TEST(PngDecode, BadFilesAreRefusedWithoutABitmap)
{
    const PngLayout good = {2, 2, 8, 2, Bytes(12, 7)};
    const Bytes whole = BuildPng(good);

    // Removes the 12-byte IEND chunk, the IDAT checksum and the last 4 bytes of compressed data.
    Bytes truncated(whole.begin(), whole.end() - 20);
    Bytes badChecksum = whole;
    // The checksum starts at 29: 8 bytes of signature, 4 of length, 4 of type and 13 of header
    // data.
    badChecksum[29] ^= 0xFF;  // inside the IHDR's checksum
    Bytes notPng = whole;
    notPng[1] = 'Q';
    // Sides past the limit, and a header whose pixel buffer would overflow
    // 32-bit arithmetic: both refused from the header alone.
    const Bytes tooWide = BuildPng({0x4001, 1, 8, 2, {}});
    // 0x10000 * 0x10000 * 4 bytes is 2^34, which becomes 0 in 32 bits.
    const Bytes overflowing = BuildPng({0x10000, 0x10000, 8, 6, {}});
    const Bytes noPixels = BuildPng({2, 2, 8, 2, {}});

    struct Case {
        const char* name;
        const Bytes* data;
    } cases[] = {{"truncated", &truncated}, {"bad checksum", &badChecksum}, {"not a PNG", &notPng},
                 {"too wide", &tooWide},   {"overflowing", &overflowing},  {"no image data", &noPixels}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CDARAPngBitmap bitmap;
        EXPECT_FALSE(bitmap.LoadFromBuffer(c.data->data(), c.data->size()));
        EXPECT_EQ(nullptr, bitmap.GetSafeHandle());
    }

    CDARAPngBitmap bitmap;
    EXPECT_FALSE(bitmap.LoadFromBuffer(nullptr, 10));
    // Four bytes are fewer than the 8-byte signature.
    EXPECT_FALSE(bitmap.LoadFromBuffer(whole.data(), 4));
    EXPECT_FALSE(bitmap.LoadFromFile(L"no such file.png"));
}

TEST(PngDecode, AFailedLoadKeepsThePreviousImage)
{
    CDARAPngBitmap bitmap;
    const Bytes good = BuildPng({1, 1, 8, 2, {9, 9, 9}});
    ASSERT_TRUE(bitmap.LoadFromBuffer(good.data(), good.size()));
    HGDIOBJ before = bitmap.GetSafeHandle();
    // Cuts the IEND chunk and 3 of the 4 bytes of the IDAT checksum, so loading fails late, after
    // the pixel data.
    const Bytes truncated(good.begin(), good.end() - 15);
    EXPECT_FALSE(bitmap.LoadFromBuffer(truncated.data(), truncated.size()));
    EXPECT_EQ(before, bitmap.GetSafeHandle());
}

TEST(PngDecode, AShortReadIsReportedByTheDecoderAsAReadError)
{
    const Bytes good = BuildPng({2, 2, 8, 2, Bytes(12, 7)});
    const Bytes truncated(good.begin(), good.end() - 20);
    // What the decoder reports goes to the standard error stream: kept in a file here.
    wchar_t folder[MAX_PATH] = {}, path[MAX_PATH] = {};
    ASSERT_NE(0u, ::GetTempPathW(MAX_PATH, folder));
    // With 0 as the number, the call creates the file itself, so it can be opened below without a
    // create flag.
    ASSERT_NE(0u, ::GetTempFileNameW(folder, L"png", 0, path));
    // Sends text that is already buffered to the original stream, so it does not end up in the
    // captured file.
    std::fflush(stderr);
    // Keeps a second descriptor for the original stream, from which it is restored after the load.
    const int saved = _dup(_fileno(stderr));
    const int file = _wopen(path, _O_WRONLY | _O_TRUNC | _O_BINARY);
    ASSERT_GE(saved, 0);
    ASSERT_GE(file, 0);
    _dup2(file, _fileno(stderr));
    CDARAPngBitmap bitmap;
    const BOOL loaded = bitmap.LoadFromBuffer(truncated.data(), truncated.size());
    // Pushes the decoder's message into the file before the descriptor is switched back.
    std::fflush(stderr);
    _dup2(saved, _fileno(stderr));
    _close(saved);
    // An open descriptor would keep the file from being deleted below.
    _close(file);
    std::string reported;
    // If the file cannot be opened, reported stays empty and the search for the message fails.
    if (FILE* in = _wfopen(path, L"rb")) {
        char buffer[512];
        for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, in)) > 0;)
            reported.append(buffer, got);
        std::fclose(in);
    }
    ::DeleteFileW(path);
    // Checked after the stream is restored and the file deleted, so a failure here leaves nothing
    // behind.
    EXPECT_FALSE(loaded);
    EXPECT_EQ(nullptr, bitmap.GetSafeHandle());
    EXPECT_NE(std::string::npos, reported.find("Read Error")) << reported;
}
