/*
 * Turns a bitmap into an icon, masking out the colour found at its top-left pixel.
 */
#include "cmdbars/common/TransparentBitmap.h"

#include "cmdbars/common/DrawScopes.h"

#include <commctrl.h>

COLORREF CTKPTransparentBitmap::GetTransparentColor() const
{
    if (!m_hBitmap)
        return CLR_INVALID;
    CBitmap bitmap;
    // The CBitmap only borrows the handle: without the Detach below, its destructor would delete
    // the bitmap that m_hBitmap still names.
    bitmap.Attach(m_hBitmap);
    COLORREF color = CLR_INVALID;
    {
        CTKPCompatibleDC dc(nullptr, &bitmap);
        color = ::GetPixel(dc.GetSafeHdc(), 0, 0);
    }
    bitmap.Detach();
    return color;
}

HICON CTKPTransparentBitmap::CreateIcon() const
{
    BITMAP info = {};
    if (!m_hBitmap || !::GetObjectW(m_hBitmap, sizeof(info), &info) || info.bmWidth <= 0 || info.bmHeight <= 0)
        return nullptr;
    HIMAGELIST list = ImageList_Create(info.bmWidth, info.bmHeight, ILC_COLOR24 | ILC_MASK, 0, 1);
    if (!list)
        return nullptr;
    HICON icon = nullptr;
    // ImageList_AddMasked returns the index of the first new image, so 0 means success in this
    // fresh list and -1 failure.
    if (ImageList_AddMasked(list, m_hBitmap, GetTransparentColor()) == 0)
        icon = ImageList_GetIcon(list, 0, ILD_NORMAL);
    ImageList_Destroy(list);
    return icon;
}
