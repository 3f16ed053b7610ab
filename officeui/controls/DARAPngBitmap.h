// A bitmap decoded from PNG data (a resource of type "PNG", a file or bytes
// in memory): a DIB section, 32 bits per pixel when the image has alpha (not
// premultiplied), else 24, rows bottom-up in BGR order. A background colour
// in the file is composited under the alpha, giving 24 bits.
#pragma once

#include "classlib/Afx.h"

class CDARAPngBitmap : public CBitmap {
public:
    CDARAPngBitmap() = default;
    ~CDARAPngBitmap() override;

    BOOL LoadFromResource(LPCTSTR lpszResourceName, HINSTANCE hinstRes = nullptr);
    BOOL LoadFromResource(UINT uiResID, HINSTANCE hinstRes = nullptr)
    {
        return LoadFromResource(MAKEINTRESOURCE(uiResID), hinstRes);
    }
    BOOL LoadFromFile(LPCTSTR lpszPath);
    // Decodes PNG bytes held in memory (not copied).
    BOOL LoadFromBuffer(const BYTE* data, size_t size);
    // Decodes from an open file, from its current position.
    BOOL LoadFromStream(CFile& file);

    // Images beyond these sides are refused before any pixel is allocated.
    static constexpr UINT kMaxSide = 0x4000;

private:
    // What one read produces: the pixels, one row after another, and their shape.
    struct Image;
    // Decodes the stream with libpng (its transformations give 8-bit RGB or
    // RGBA rows); FALSE for any error, nothing kept.
    static BOOL ReadPng(CFile& file, Image* image);
    // A bottom-up DIB section of 24 or 32 bits with the pixels in BGR order.
    static HBITMAP CreateDib(const Image& image);
};
