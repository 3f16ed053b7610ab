// Image lists: a row of same-sized images (with masks) drawn by index.
#pragma once

#include "classlib/Gdi.h"

#include <commctrl.h>

// Owns at most one list at a time: the destructor destroys whatever m_hImageList still holds. Most
// members are thin calls on that handle, so a list must be created or attached before they are
// useful.
class CImageList : public CObject {
    DECLARE_DYNAMIC(CImageList)
public:
    CImageList() = default;
    ~CImageList() override;
    // A copy would hold the same handle, and both destructors would destroy it.
    CImageList(const CImageList&) = delete;
    CImageList& operator=(const CImageList&) = delete;

    HIMAGELIST m_hImageList = nullptr;
    // Lends the handle without giving up ownership; Detach is the way to take it over.
    operator HIMAGELIST() const { return m_hImageList; }
    HIMAGELIST GetSafeHandle() const { return m_hImageList; }
    static CImageList* FromHandle(HIMAGELIST list);
    static CImageList* FromHandlePermanent(HIMAGELIST list);
    static void DeleteTempMap();

    BOOL Create(int cx, int cy, UINT flags, int initial, int grow);
    // A bitmap resource cut into images of width cx, masked by a colour.
    BOOL Create(UINT bitmapId, int cx, int grow, COLORREF mask);
    BOOL Create(LPCWSTR bitmapName, int cx, int grow, COLORREF mask);
    // Duplicating gives this object a list of its own, so either object can be destroyed without
    // harming the other.
    BOOL Create(CImageList* source) { return Attach(ImageList_Duplicate(source ? source->m_hImageList : nullptr)); }
    BOOL Attach(HIMAGELIST list);
    HIMAGELIST Detach();
    BOOL DeleteImageList();

    int GetImageCount() const { return ImageList_GetImageCount(m_hImageList); }
    // Slots gained by growing hold no defined picture until Replace fills them.
    BOOL SetImageCount(UINT count) { return ImageList_SetImageCount(m_hImageList, count); }
    BOOL GetImageInfo(int index, IMAGEINFO* info) const { return ImageList_GetImageInfo(m_hImageList, index, info); }
    BOOL GetIconSize(int& cx, int& cy) const { return ImageList_GetIconSize(m_hImageList, &cx, &cy); }
    COLORREF SetBkColor(COLORREF color) { return ImageList_SetBkColor(m_hImageList, color); }
    COLORREF GetBkColor() const { return ImageList_GetBkColor(m_hImageList); }

    int Add(CBitmap* bitmap, CBitmap* mask);
    int Add(CBitmap* bitmap, COLORREF mask);
    // Returns the new image's index, or -1 on failure.
    int Add(HICON icon) { return ImageList_AddIcon(m_hImageList, icon); }
    // Later images move down: after removing index 1, the old index 3 is 2. An index of -1 removes
    // all images.
    BOOL Remove(int index) { return ImageList_Remove(m_hImageList, index); }
    BOOL Replace(int index, CBitmap* bitmap, CBitmap* mask);
    // An index of -1 appends the icon instead of replacing one.
    int Replace(int index, HICON icon) { return ImageList_ReplaceIcon(m_hImageList, index, icon); }
    // Makes a new icon, which the caller must free with DestroyIcon.
    HICON ExtractIcon(int index) { return ImageList_ExtractIcon(nullptr, m_hImageList, index); }
    BOOL Draw(CDC* dc, int index, POINT point, UINT style);
    BOOL DrawEx(CDC* dc, int index, POINT point, SIZE size, COLORREF background, COLORREF foreground, UINT style);
    // Overlay numbers start at 1, while image indexes start at 0.
    BOOL SetOverlayImage(int image, int overlay) { return ImageList_SetOverlayImage(m_hImageList, image, overlay); }
    // Starts a drag; DragEnter then shows the image, DragMove follows the mouse, and DragLeave and
    // EndDrag finish. The later calls are static because comctl32 keeps a single current drag
    // image.
    BOOL BeginDrag(int image, CPoint hotSpot) { return ImageList_BeginDrag(m_hImageList, image, hotSpot.x, hotSpot.y); }
    static void EndDrag() { ImageList_EndDrag(); }
    static BOOL DragMove(CPoint point) { return ImageList_DragMove(point.x, point.y); }
    static BOOL DragEnter(CWnd* lock, CPoint point);
    static BOOL DragLeave(CWnd* lock);
    static BOOL DragShowNolock(BOOL show) { return ImageList_DragShowNolock(show); }
};
