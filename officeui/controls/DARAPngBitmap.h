// A bitmap decoded from PNG data (a resource of type "PNG" or a file): a DIB
// section, 32 bits per pixel when the image has alpha (not premultiplied),
// else 24, rows bottom-up in BGR order.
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
    // Decodes PNG bytes held in memory.
    BOOL LoadFromBuffer(const BYTE* data, size_t size);
};
