// The planner window's icons: the more-appointments arrows and the
// replaceable clock faces.
#include "officeui/planner/DARAPlannerManagerCtrl.h"

namespace {

constexpr UINT kUpDownBitmapId = 17059;
constexpr COLORREF kUpDownMask = RGB(255, 0, 255);

// The arrows drawn as the library's bitmap has them: a strip of two 16 x 16
// images on the mask colour, a black triangle up and one down.
BOOL DrawUpDownStrip(CBitmap& strip)
{
    const int size = 16;
    HDC screen = ::GetDC(nullptr);
    HDC mem = ::CreateCompatibleDC(screen);
    HBITMAP bmp = ::CreateCompatibleBitmap(screen, 2 * size, size);
    ::ReleaseDC(nullptr, screen);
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
    for (int step = 0; step < 6; ++step) {
        const RECT up = {8 - step, 5 + step, 8 + step + 1, 6 + step};
        const RECT down = {size + 8 - step, 11 - step, size + 8 + step + 1, 12 - step};
        ::FillRect(mem, &up, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
        ::FillRect(mem, &down, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
    }
    ::SelectObject(mem, oldBmp);
    ::DeleteDC(mem);
    return strip.Attach(bmp);
}

}  // namespace

void CDARAPlannerManagerCtrl::InitUpDownIcons()
{
    CBitmap strip;
    const LPCWSTR name = MAKEINTRESOURCEW(kUpDownBitmapId);
    HINSTANCE module = AfxFindResourceHandle(name, MAKEINTRESOURCEW(2));
    HANDLE loaded = ::LoadImageW(module, name, IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION);
    if (!(loaded ? strip.Attach(static_cast<HBITMAP>(loaded)) : DrawUpDownStrip(strip)))
        return;
    BITMAP info = {};
    if (!strip.GetBitmap(&info) || info.bmWidth < 2 || info.bmHeight < 1)
        return;
    const int width = info.bmWidth / 2;
    if (!m_ImagesUpDown.Create(width, info.bmHeight, ILC_MASK | ILC_COLOR24, 2, 0))
        return;
    if (m_ImagesUpDown.Add(&strip, kUpDownMask) < 0) {
        m_ImagesUpDown.DeleteImageList();
        return;
    }
    m_sizeUpDown = CSize(width, info.bmHeight);
}

HICON CDARAPlannerManagerCtrl::GetUpDownIcon(int index)
{
    if (!m_ImagesUpDown.GetSafeHandle() || index < 0 || index >= m_ImagesUpDown.GetImageCount())
        return nullptr;
    return m_ImagesUpDown.ExtractIcon(index);
}

CDARAPlannerClockIcons* CDARAPlannerManagerCtrl::SetClockIcons(CRuntimeClass* pClass, BOOL bDelete)
{
    CObject* made = nullptr;
    if (pClass && pClass->IsDerivedFrom(RUNTIME_CLASS(CDARAPlannerClockIcons)))
        made = pClass->CreateObject();
    auto* icons = dynamic_cast<CDARAPlannerClockIcons*>(made);
    if (!icons) {
        delete made;
        icons = new CDARAPlannerClockIcons;
    }
    CDARAPlannerClockIcons* old = m_pClockIcons;
    m_pClockIcons = icons;
    if (bDelete) {
        delete old;
        old = nullptr;
    }
    if (GetSafeHwnd())
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    return old;
}
