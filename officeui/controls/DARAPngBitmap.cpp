/*
 * Decodes PNG data with libpng and turns it into a DIB section owned by the bitmap object. The
 * resource, file and memory loaders all end in LoadFromStream, which decodes into a temporary
 * image, converts that to a DIB and only then replaces the current bitmap. Errors inside libpng
 * jump back to one cleanup point in ReadPng, so code between there and the end of the read must
 * not depend on locals changed after the jump point was set.
 */
#include "officeui/controls/DARAPngBitmap.h"

#include <png.h>

#include <csetjmp>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

// Kept on the heap and reached through a pointer that does not change, so
// that nothing is lost when libpng jumps back.
struct CDARAPngBitmap::Image {
    std::vector<BYTE> pixels;
    // Pointers into pixels, valid only while that vector is not resized; they are needed just for
    // the read.
    std::vector<png_bytep> rows;
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    int channels = 0;
    // Distance between rows in pixels; it may not be less than width times channels.
    size_t rowBytes = 0;
};

namespace {

// The flag carries a failure out of the handlers, so png_error jumps only after the exception has
// been disposed of. A short read counts as failure, and so does a count beyond UINT_MAX, which
// leaves got at 0.
void ReadFromFile(png_structp png, png_bytep out, png_size_t count)
{
    auto* file = static_cast<CFile*>(png_get_io_ptr(png));
    UINT got = 0;
    bool failed = false;
    // A file exception must not unwind through libpng's C frames.
    try {
        got = count > UINT_MAX ? 0 : file->Read(out, static_cast<UINT>(count));
    } catch (CException* e) {
        e->Delete();
        failed = true;
    } catch (...) {
        failed = true;
    }
    if (failed || got != count)
        png_error(png, "Read Error");
}

// Does nothing itself: libpng then reports the message and abandons the read
// (it jumps back to the read's jump point).
void OnError(png_structp, png_const_charp) {}

// The size of the pixel buffer, or 0 when it would not fit in memory.
size_t PixelBytes(size_t rowBytes, png_uint_32 height)
{
    // Dividing avoids an overflow in the test itself. With a 32-bit size_t, 65536 bytes by 65536
    // rows gives 65536 > 65535, so the result is 0.
    if (rowBytes == 0 || height == 0 || rowBytes > SIZE_MAX / height)
        return 0;
    return rowBytes * height;
}

}  // namespace

BOOL CDARAPngBitmap::ReadPng(CFile& file, Image* image)
{
    BYTE signature[8];
    try {
        if (file.Read(signature, 8) != 8)
            return FALSE;
    } catch (CException* e) {
        e->Delete();
        return FALSE;
    }
    // png_sig_cmp returns 0 for a match. These 8 bytes are now consumed, which png_set_sig_bytes
    // must tell libpng below.
    if (png_sig_cmp(signature, 0, 8) != 0)
        return FALSE;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, OnError, nullptr);
    if (!png)
        return FALSE;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return FALSE;
    }
    // setjmp returns 0 at first and nonzero when libpng reports an error. Both pointers are set
    // before it and stay unchanged during the read, so they can be relied on here.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        image->pixels.clear();
        image->rows.clear();
        return FALSE;
    }
    // A forged header must not make libpng or us allocate without bound.
    png_set_user_limits(png, CDARAPngBitmap::kMaxSide, CDARAPngBitmap::kMaxSide);
    // 8 MiB for a single chunk; like the side limits, it has to be set before the header is read.
    png_set_chunk_malloc_max(png, 8u << 20);
    png_set_read_fn(png, &file, ReadFromFile);
    png_set_sig_bytes(png, 8);
    png_read_info(png, info);

    png_uint_32 width = 0, height = 0;
    int depth = 0, colorType = 0;
    png_get_IHDR(png, info, &width, &height, &depth, &colorType, nullptr, nullptr, nullptr);
    if (depth == 16)
        png_set_strip_16(png);
    // Expansion turns palette entries into RGB, widens small grey samples to 8 bits and makes tRNS
    // transparency a real alpha channel.
    if (colorType == PNG_COLOR_TYPE_PALETTE || depth < 8 || png_get_valid(png, info, PNG_INFO_tRNS))
        png_set_expand(png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(png);
    png_color_16p background = nullptr;
    // Compositing over the file's background removes the alpha channel, so such an image ends with
    // 3 channels.
    if (png_get_bKGD(png, info, &background))
        png_set_background(png, background, PNG_BACKGROUND_GAMMA_FILE, 1, 1.0);
    double gamma = 0;
    if (png_get_gAMA(png, info, &gamma))
        png_set_gamma(png, 2.2, gamma);
    // Applies the requested transformations to info, so the depth, channels and row size queried
    // next describe the output rows and not the file.
    png_read_update_info(png, info);

    png_get_IHDR(png, info, &width, &height, &depth, &colorType, nullptr, nullptr, nullptr);
    image->width = width;
    image->height = height;
    image->channels = png_get_channels(png, info);
    image->rowBytes = png_get_rowbytes(png, info);
    const size_t total = PixelBytes(image->rowBytes, height);
    // Whatever is not 8-bit RGB or RGBA by now takes the same error path as a libpng failure.
    if (total == 0 || depth != 8 || (image->channels != 3 && image->channels != 4) ||
        image->rowBytes < static_cast<size_t>(width) * image->channels)
        png_error(png, "Visual PNG: unsupported image");
    try {
        image->pixels.resize(total);
        image->rows.resize(height);
    } catch (...) {
        png_error(png, "Visual PNG: out of memory");
    }
    for (png_uint_32 y = 0; y < height; ++y)
        image->rows[y] = image->pixels.data() + image->rowBytes * y;
    // Reads all interlace passes, which is why every row pointer must be ready beforehand.
    png_read_image(png, image->rows.data());
    // An error in the chunks after the pixels still discards the image.
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    image->rows.clear();
    return TRUE;
}

HBITMAP CDARAPngBitmap::CreateDib(const Image& image)
{
    BITMAPINFO bmi = {};
    bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bmi.bmiHeader.biWidth = static_cast<LONG>(image.width);
    bmi.bmiHeader.biHeight = static_cast<LONG>(image.height);
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = static_cast<WORD>(image.channels == 4 ? 32 : 24);
    bmi.bmiHeader.biCompression = BI_RGB;
    LPVOID bits = nullptr;
    HBITMAP bitmap = ::CreateDIBSection(nullptr, &bmi, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!bitmap || !bits) {
        if (bitmap)
            ::DeleteObject(bitmap);
        return nullptr;
    }
    const size_t channels = static_cast<size_t>(image.channels);
    // DIB rows are padded to 4 bytes: 5 pixels of 3 bytes are 15, and (15 + 3) & ~3 gives 16.
    const size_t stride = (static_cast<size_t>(image.width) * channels + 3) & ~static_cast<size_t>(3);
    for (png_uint_32 y = 0; y < image.height; ++y) {
        const BYTE* source = image.pixels.data() + image.rowBytes * y;
        // A positive biHeight means bottom-up, so with 10 rows the PNG's row 0 goes to DIB row 9.
        BYTE* target = static_cast<BYTE*>(bits) + stride * (image.height - 1 - y);
        for (png_uint_32 x = 0; x < image.width; ++x, source += channels, target += channels) {
            target[0] = source[2];
            target[1] = source[1];
            target[2] = source[0];
            if (channels == 4)
                target[3] = source[3];
        }
    }
    return bitmap;
}

CDARAPngBitmap::~CDARAPngBitmap()
{
    DeleteObject();
}

BOOL CDARAPngBitmap::LoadFromStream(CFile& file)
{
    auto image = std::make_unique<Image>();
    if (!ReadPng(file, image.get()))
        return FALSE;
    HBITMAP bitmap = CreateDib(*image);
    if (!bitmap)
        return FALSE;
    // The old bitmap goes only after the new one exists, so a failed load keeps it. It must go
    // before Attach, which takes over the new handle.
    DeleteObject();
    return Attach(bitmap);
}

BOOL CDARAPngBitmap::LoadFromBuffer(const BYTE* data, size_t size)
{
    if (!data || size == 0 || size > UINT_MAX)
        return FALSE;
    // CMemFile works directly on the caller's bytes, which need to last only for this call; the
    // cast is harmless to them as the decoder only reads.
    CMemFile file(const_cast<BYTE*>(data), static_cast<UINT>(size));
    return LoadFromStream(file);
}

BOOL CDARAPngBitmap::LoadFromResource(LPCTSTR lpszResourceName, HINSTANCE hinstRes)
{
    HINSTANCE module = hinstRes ? hinstRes : AfxGetResourceHandle();
    HRSRC resource = ::FindResourceW(module, lpszResourceName, L"PNG");
    if (!resource)
        return FALSE;
    HGLOBAL loaded = ::LoadResource(module, resource);
    if (!loaded)
        return FALSE;
    // Resource memory belongs to the module and is not freed here. A null pointer or zero size is
    // refused by LoadFromBuffer.
    const BYTE* data = static_cast<const BYTE*>(::LockResource(loaded));
    return LoadFromBuffer(data, ::SizeofResource(module, resource));
}

BOOL CDARAPngBitmap::LoadFromFile(LPCTSTR lpszPath)
{
    CFile file;
    if (!lpszPath || !file.Open(lpszPath, CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary))
        return FALSE;
    return LoadFromStream(file);
}
