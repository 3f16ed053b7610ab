/*
 * Wraps a comctl32 image list handle in an owning object and registers it in a handle map, so that
 * a raw handle can be turned back into its wrapper. Each Create overload ends in Attach, which
 * takes ownership and registers the object. Destruction goes through DeleteImageList and Detach,
 * which undo that. The drawing and editing calls pass the held handle straight on to comctl32.
 */
#include "classlib/ImageList.h"

#include "classlib/HandleMap.h"
#include "classlib/WinApp.h"
#include "classlib/Wnd.h"

IMPLEMENT_DYNAMIC(CImageList, CObject)

namespace {

struct ImageListTraits {
    static CImageList* Make(HIMAGELIST list)
    {
        auto* wrapper = new CImageList;
        wrapper->m_hImageList = list;
        return wrapper;
    }
    // A wrapper cleared this way destroys no list when it is deleted, because DeleteImageList then
    // finds a null handle.
    static void ClearHandle(CImageList* list) { list->m_hImageList = nullptr; }
};

using ImageListMap = GwHandleMap<CImageList, HIMAGELIST, ImageListTraits>;

}  // namespace

CImageList::~CImageList()
{
    DeleteImageList();
}

CImageList* CImageList::FromHandle(HIMAGELIST list)
{
    return ImageListMap::FromHandle(list);
}

CImageList* CImageList::FromHandlePermanent(HIMAGELIST list)
{
    return ImageListMap::LookupPermanent(list);
}

void CImageList::DeleteTempMap()
{
    ImageListMap::DeleteTemp();
}

BOOL CImageList::Attach(HIMAGELIST list)
{
    // Refusing null turns a failed ImageList_Create into FALSE. A second handle is refused while
    // one is still held.
    if (!list || m_hImageList)
        return FALSE;
    m_hImageList = list;
    ImageListMap::SetPermanent(list, this);
    return TRUE;
}

HIMAGELIST CImageList::Detach()
{
    HIMAGELIST list = m_hImageList;
    // Only the registered owner removes the map entry; another wrapper around the same handle
    // leaves it in place.
    if (list && ImageListMap::LookupPermanent(list) == this)
        ImageListMap::RemoveHandle(list);
    m_hImageList = nullptr;
    return list;
}

BOOL CImageList::DeleteImageList()
{
    // Detach comes first so that the map entry is gone before the handle dies. An empty object
    // gives FALSE.
    HIMAGELIST list = Detach();
    return list ? ImageList_Destroy(list) : FALSE;
}

BOOL CImageList::Create(int cx, int cy, UINT flags, int initial, int grow)
{
    return Attach(ImageList_Create(cx, cy, flags, initial, grow));
}

BOOL CImageList::Create(UINT bitmapId, int cx, int grow, COLORREF mask)
{
    return Create(MAKEINTRESOURCEW(bitmapId), cx, grow, mask);
}

BOOL CImageList::Create(LPCWSTR bitmapName, int cx, int grow, COLORREF mask)
{
    HINSTANCE module = AfxFindResourceHandle(bitmapName, MAKEINTRESOURCEW(2));
    // The bitmap's width sets the image count: 64 pixels with cx 16 gives four images.
    return Attach(ImageList_LoadImageW(module, bitmapName, cx, grow, mask, IMAGE_BITMAP, LR_CREATEDIBSECTION));
}

int CImageList::Add(CBitmap* bitmap, CBitmap* mask)
{
    return ImageList_Add(m_hImageList, bitmap ? static_cast<HBITMAP>(*bitmap) : nullptr,
                         mask ? static_cast<HBITMAP>(*mask) : nullptr);
}

int CImageList::Add(CBitmap* bitmap, COLORREF mask)
{
    return ImageList_AddMasked(m_hImageList, bitmap ? static_cast<HBITMAP>(*bitmap) : nullptr, mask);
}

BOOL CImageList::Replace(int index, CBitmap* bitmap, CBitmap* mask)
{
    return ImageList_Replace(m_hImageList, index, bitmap ? static_cast<HBITMAP>(*bitmap) : nullptr,
                             mask ? static_cast<HBITMAP>(*mask) : nullptr);
}

BOOL CImageList::Draw(CDC* dc, int index, POINT point, UINT style)
{
    return ImageList_Draw(m_hImageList, index, dc->m_hDC, point.x, point.y, style);
}

BOOL CImageList::DrawEx(CDC* dc, int index, POINT point, SIZE size, COLORREF background, COLORREF foreground,
                        UINT style)
{
    return ImageList_DrawEx(m_hImageList, index, dc->m_hDC, point.x, point.y, size.cx, size.cy, background,
                            foreground, style);
}

BOOL CImageList::DragEnter(CWnd* lock, CPoint point)
{
    // With a lock window the point counts from that window's upper-left corner, not its client
    // area; with none it is in screen coordinates.
    return ImageList_DragEnter(lock ? lock->m_hWnd : nullptr, point.x, point.y);
}

BOOL CImageList::DragLeave(CWnd* lock)
{
    return ImageList_DragLeave(lock ? lock->m_hWnd : nullptr);
}
