#include "officeui/controls/DARAPngBitmap.h"

#include <png.h>

#include <csetjmp>
#include <cstring>
#include <vector>

namespace {

struct MemoryReader {
    const BYTE* data;
    size_t size;
    size_t pos;
};

void ReadFromMemory(png_structp png, png_bytep out, png_size_t count)
{
    auto* reader = static_cast<MemoryReader*>(png_get_io_ptr(png));
    if (reader->pos + count > reader->size)
        png_error(png, "truncated PNG data");
    memcpy(out, reader->data + reader->pos, count);
    reader->pos += count;
}

void OnError(png_structp png, png_const_charp) { longjmp(png_jmpbuf(png), 1); }
void OnWarning(png_structp, png_const_charp) {}

HBITMAP Decode(const BYTE* data, size_t size)
{
    if (!data || size < 8 || png_sig_cmp(data, 0, 8) != 0)
        return nullptr;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, OnError, OnWarning);
    if (!png)
        return nullptr;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return nullptr;
    }
    MemoryReader reader = {data, size, 0};
    HBITMAP bitmap = nullptr;
    std::vector<png_bytep> rows;
    std::vector<BYTE> pixels;
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        if (bitmap)
            ::DeleteObject(bitmap);
        return nullptr;
    }
    png_set_read_fn(png, &reader, ReadFromMemory);
    png_read_info(png, info);
    // Everything becomes 8-bit RGB or RGBA in BGR order.
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_bgr(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS))
        png_set_tRNS_to_alpha(png);
    png_read_update_info(png, info);
    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    const int channels = png_get_channels(png, info);
    if (width == 0 || height == 0 || (channels != 3 && channels != 4) || width > 0x4000 || height > 0x4000) {
        png_destroy_read_struct(&png, &info, nullptr);
        return nullptr;
    }
    const size_t rowBytes = png_get_rowbytes(png, info);
    pixels.resize(rowBytes * height);
    rows.resize(height);
    for (png_uint_32 y = 0; y < height; ++y)
        rows[y] = pixels.data() + rowBytes * y;
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);

    BITMAPINFO bmi = {};
    bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bmi.bmiHeader.biWidth = static_cast<LONG>(width);
    bmi.bmiHeader.biHeight = static_cast<LONG>(height);
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = static_cast<WORD>(channels * 8);
    bmi.bmiHeader.biCompression = BI_RGB;
    LPVOID bits = nullptr;
    bitmap = ::CreateDIBSection(nullptr, &bmi, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!bitmap || !bits) {
        if (bitmap)
            ::DeleteObject(bitmap);
        return nullptr;
    }
    const size_t stride = (static_cast<size_t>(width) * channels + 3) & ~static_cast<size_t>(3);
    for (png_uint_32 y = 0; y < height; ++y)
        memcpy(static_cast<BYTE*>(bits) + stride * (height - 1 - y), rows[y], static_cast<size_t>(width) * channels);
    return bitmap;
}

}  // namespace

CDARAPngBitmap::~CDARAPngBitmap()
{
    DeleteObject();
}

BOOL CDARAPngBitmap::LoadFromBuffer(const BYTE* data, size_t size)
{
    HBITMAP bitmap = Decode(data, size);
    if (!bitmap)
        return FALSE;
    DeleteObject();
    return Attach(bitmap);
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
    const BYTE* data = static_cast<const BYTE*>(::LockResource(loaded));
    return LoadFromBuffer(data, ::SizeofResource(module, resource));
}

BOOL CDARAPngBitmap::LoadFromFile(LPCTSTR lpszPath)
{
    HANDLE file = ::CreateFileW(lpszPath, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return FALSE;
    LARGE_INTEGER size = {};
    std::vector<BYTE> data;
    BOOL ok = ::GetFileSizeEx(file, &size) && size.QuadPart > 0 && size.QuadPart < (64 << 20);
    if (ok) {
        data.resize(static_cast<size_t>(size.QuadPart));
        DWORD read = 0;
        ok = ::ReadFile(file, data.data(), static_cast<DWORD>(data.size()), &read, nullptr) && read == data.size();
    }
    ::CloseHandle(file);
    return ok && LoadFromBuffer(data.data(), data.size());
}
