// The planner window's icons: the more-appointments arrows and the
// replaceable clock faces.
#include "officeui/planner/DARAPlannerManagerCtrl.h"

namespace {

constexpr UINT kUpDownBitmapId = 17059;
// Fills the ground of the drawn strip and is the colour InitUpDownIcons masks out, so a library
// bitmap has to use it as its ground as well.
constexpr COLORREF kUpDownMask = RGB(255, 0, 255);

// The arrows drawn as the library's bitmap has them: a strip of two 16 x 16
// images on the mask colour, a black triangle up and one down.
BOOL DrawUpDownStrip(CBitmap& strip)
{
    const int size = 16;
    HDC screen = ::GetDC(nullptr);
    HDC mem = ::CreateCompatibleDC(screen);
    // Made from the screen DC: a new memory DC holds a one-bit bitmap, and a bitmap compatible
    // with that would lose the mask colour.
    HBITMAP bmp = ::CreateCompatibleBitmap(screen, 2 * size, size);
    ::ReleaseDC(nullptr, screen);
    // Either one can fail alone, so the one that was made is freed before giving up.
    if (!mem || !bmp) {
        if (bmp)
            ::DeleteObject(bmp);
        if (mem)
            ::DeleteDC(mem);
        return FALSE;
    }
    HGDIOBJ oldBmp = ::SelectObject(mem, bmp);
    const RECT all = {0, 0, 2 * size, size};
    HBRUSH back = ::CreateSolidBrush(kUpDownMask);
    ::FillRect(mem, &all, back);
    ::DeleteObject(back);
    // Each row is 2 * step + 1 pixels wide about column 8. Up: step 0 fills column 8 of row 5,
    // step 5 fills columns 3 to 13 of row 10. Down is the mirror image 16 columns further right,
    // from its tip at row 11 to its base at row 6.
    for (int step = 0; step < 6; ++step) {
        const RECT up = {8 - step, 5 + step, 8 + step + 1, 6 + step};
        const RECT down = {size + 8 - step, 11 - step, size + 8 + step + 1, 12 - step};
        ::FillRect(mem, &up, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
        ::FillRect(mem, &down, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
    }
    ::SelectObject(mem, oldBmp);
    ::DeleteDC(mem);
    // From here the strip owns the bitmap. It was selected out of the DC first, as a bitmap still
    // selected cannot be deleted.
    return strip.Attach(bmp);
}

}  // namespace

// Builds the arrow list from the library's strip or, when that cannot be loaded, from the drawn
// one. When no strip or list can be made there is no list handle, which GetUpDownIcon answers with
// null.
void CDARAPlannerManagerCtrl::InitUpDownIcons()
{
    CBitmap strip;
    const LPCWSTR name = MAKEINTRESOURCEW(kUpDownBitmapId);
    HINSTANCE module = AfxFindResourceHandle(name, MAKEINTRESOURCEW(2));
    HANDLE loaded = ::LoadImageW(module, name, IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION);
    // Attach hands the loaded bitmap to the strip, whose destructor frees it on the returns below.
    if (!(loaded ? strip.Attach(static_cast<HBITMAP>(loaded)) : DrawUpDownStrip(strip)))
        return;
    BITMAP info = {};
    if (!strip.GetBitmap(&info) || info.bmWidth < 2 || info.bmHeight < 1)
        return;
    // Two images side by side: the drawn strip, 32 pixels wide, gives a width of 16.
    const int width = info.bmWidth / 2;
    if (!m_ImagesUpDown.Create(width, info.bmHeight, ILC_MASK | ILC_COLOR24, 2, 0))
        return;
    if (m_ImagesUpDown.Add(&strip, kUpDownMask) < 0) {
        m_ImagesUpDown.DeleteImageList();
        return;
    }
    m_sizeUpDown = CSize(width, info.bmHeight);
}

// The icon is made anew from the list at each call, so the caller has to destroy it.
HICON CDARAPlannerManagerCtrl::GetUpDownIcon(int index)
{
    if (!m_ImagesUpDown.GetSafeHandle() || index < 0 || index >= m_ImagesUpDown.GetImageCount())
        return nullptr;
    return m_ImagesUpDown.ExtractIcon(index);
}

// A null class, or one not derived from the clock icons, gives the default faces. With bDelete the
// old object is deleted and null returned; without it the old object passes to the caller.
CDARAPlannerClockIcons* CDARAPlannerManagerCtrl::SetClockIcons(CRuntimeClass* pClass, BOOL bDelete)
{
    auto* icons =
        static_cast<CDARAPlannerClockIcons*>(DARACreateObjectOf(pClass, RUNTIME_CLASS(CDARAPlannerClockIcons)));
    if (!icons)
        icons = new CDARAPlannerClockIcons;
    CDARAPlannerClockIcons* old = m_pClockIcons;
    m_pClockIcons = icons;
    if (bDelete) {
        delete old;
        old = nullptr;
    }
    // The constructor comes here too, before there is a window to repaint.
    if (GetSafeHwnd())
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    return old;
}

namespace {

// The appointment images all planner windows share, kept for the life of
// the process (the list is small and windows come and go).
struct SharedAppointmentImages {
    HIMAGELIST list = nullptr;
    // Stays (0, 0) while there is no list: InitImages takes a width other than 0 to mean that
    // images are loaded.
    CSize size{0, 0};
    BOOL triedLibrary = FALSE;  // a module without the strip is not searched at every layout
};

SharedAppointmentImages& AppointmentImages()
{
    static SharedAppointmentImages images;
    return images;
}

}  // namespace

// Replaces the list for all planner windows. The old list is destroyed first, so a failure further
// down leaves no images rather than the old ones. No window is repainted here.
BOOL CDARAPlannerManagerCtrl::SetImages(UINT nResID, int cxImage, COLORREF clrTransparent)
{
    SharedAppointmentImages& images = AppointmentImages();
    if (images.list)
        ::ImageList_Destroy(images.list);
    images.list = nullptr;
    images.size = CSize(0, 0);
    if (cxImage <= 0)
        return FALSE;
    const LPCWSTR name = MAKEINTRESOURCEW(nResID);
    HINSTANCE module = AfxFindResourceHandle(name, MAKEINTRESOURCEW(2));
    HBITMAP bitmap = static_cast<HBITMAP>(::LoadImageW(module, name, IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    if (!bitmap)
        return FALSE;
    BITMAP info = {};
    // A strip narrower than one image would give a count of 0 below.
    if (!::GetObjectW(bitmap, sizeof(info), &info) || info.bmWidth < cxImage || info.bmHeight < 1) {
        ::DeleteObject(bitmap);
        return FALSE;
    }
    // The list keeps the strip's colour depth; a 32-bit strip carries its
    // own alpha and is masked only by it unless a colour is given.
    const BOOL masked = clrTransparent != static_cast<COLORREF>(-1);
    UINT flags = 0;
    // Other depths, 1 and 24 bits among them, get a 24-bit list.
    switch (info.bmBitsPixel) {
    case 4: flags = ILC_COLOR4; break;
    case 8: flags = ILC_COLOR8; break;
    case 16: flags = ILC_COLOR16; break;
    case 32: flags = ILC_COLOR32 | ILC_MASK; break;
    default: flags = ILC_COLOR24; break;
    }
    if (masked)
        flags |= ILC_MASK;
    // Sets the list's first capacity: a strip 50 wide with images of 16 gives 3.
    const int count = info.bmWidth / cxImage;
    images.list = ::ImageList_Create(cxImage, info.bmHeight, flags, count, 0);
    int added = -1;
    if (images.list)
        added = info.bmBitsPixel == 32 && !masked ? ::ImageList_Add(images.list, bitmap, nullptr)
                                                  : ::ImageList_AddMasked(images.list, bitmap, clrTransparent);
    ::DeleteObject(bitmap);
    // The index is still -1 when no list was made, so both failures end here.
    if (added < 0) {
        if (images.list)
            ::ImageList_Destroy(images.list);
        images.list = nullptr;
        return FALSE;
    }
    images.size = CSize(cxImage, info.bmHeight);
    return TRUE;
}

// Images set earlier through SetImages win: the library's strip is loaded only while the width is
// 0.
void CDARAPlannerManagerCtrl::InitImages()
{
    SharedAppointmentImages& images = AppointmentImages();
    if (images.size.cx != 0 || images.triedLibrary)
        return;
    images.triedLibrary = TRUE;
    SetImages(IDB_DARA_PLANNER_APPOINTMENT_IMAGES, 16, RGB(255, 0, 255));
}

// FALSE also when there is nothing to draw: no DC, no list or an index outside it.
BOOL CDARAPlannerManagerCtrl::DrawImage(CDC* pDC, CPoint point, int index)
{
    SharedAppointmentImages& images = AppointmentImages();
    if (!pDC || !pDC->GetSafeHdc() || !images.list || index < 0 || index >= ::ImageList_GetImageCount(images.list))
        return FALSE;
    return ::ImageList_Draw(images.list, index, pDC->GetSafeHdc(), point.x, point.y, ILD_TRANSPARENT);
}

CSize CDARAPlannerManagerCtrl::GetImageSize()
{
    return AppointmentImages().size;
}

int CDARAPlannerManagerCtrl::GetImageCount()
{
    const SharedAppointmentImages& images = AppointmentImages();
    return images.list ? ::ImageList_GetImageCount(images.list) : 0;
}
