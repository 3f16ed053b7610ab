/*
 * Shows where a dragged pane can dock: one marker near each edge of the dock area, a diamond of up
 * to five arms over a target, and a coloured hint over the place the pane would take. The manager
 * creates these windows once, and Start and Stop bracket each drag. During a drag, TrackPoint
 * finds the marker under the cursor and makes it hot, and the Preview methods move the hint.
 * Images are loaded with a colour key, which also gives the regions used for hit testing. Colours,
 * images and diamond measures come from one shared settings object, which the arms also write to.
 */
#include "officeui/docking/DARASmartDocking.h"

#include "officeui/docking/DARABaseControlBar.h"
#include "officeui/docking/DARAMiniFrameWnd.h"
#include "officeui/docking/DARADockManager.h"
#include "officeui/docking/DARATabbedBar.h"
#include "officeui/foundation/DARADCPainter.h"
#include "officeui/foundation/DARAGlobals.h"
#include "officeui/foundation/DARAImageStrip.h"
#include "officeui/foundation/DARAVisualManager.h"

#include <algorithm>
#include <vector>

// Run-time creation is needed because the manager makes its markers and central group through
// CRuntimeClass::CreateObject, so that a caller can pass derived classes.
IMPLEMENT_DYNCREATE(CDARASmartDockingMarker, CObject)
IMPLEMENT_DYNCREATE(CDARASDCentralGroup, CObject)

CDARASmartDockingSettings CDARASmartDockingManager::s_settings;

namespace {

const COLORREF kMarkerFill = RGB(47, 103, 190);
const COLORREF kHighlight = RGB(65, 113, 202);
const COLORREF kShade1 = RGB(198, 198, 198);
const COLORREF kShade2 = RGB(206, 206, 206);
// Means that no colour was set. Load skips recolouring when either tone has this value, and the
// central group then keeps the visual manager's base colours.
const COLORREF kNoColour = (COLORREF)-1;
// A disabled image is drawn half opaque, as the library's image strips draw
// one on screens of more than 256 colours.
const BYTE kDisabledAlpha = CDARAImageStrip::s_nDisabledImageAlpha;

// The built-in images of the two looks, by image number (left, right, top,
// bottom, centre).
const UINT kPlainImages[5] = {17035, 17037, 17033, 17034, 17036};
const UINT kShadedImages[5] = {17127, 17129, 17125, 17126, 17128};
const UINT kShadedHotImages[5] = {17132, 17134, 17130, 17131, 17133};
// Drawn behind the arms in place of the diamond, when neither a custom base bitmap nor a custom
// left marker is set.
const UINT kShadedBackground = 17135;

// The one class of the marker, group and hint windows, registered by the
// first of them made: the hint asks for no class style, the others for
// their own device context and saved bits.
LPCWSTR SmartDockingClass(UINT nClassStyle)
{
    // The name is kept for the life of the process, so the class style of the first call holds for
    // later callers as well, whatever style they pass.
    static CString name;
    if (name.IsEmpty())
        name = AfxRegisterWndClass(nClassStyle, ::LoadCursorW(nullptr, IDC_ARROW));
    return name;
}

LPCWSTR MarkerClass()
{
    return SmartDockingClass(CS_OWNDC | CS_SAVEBITS);
}

// The header of a 32-bit image of the size, top row first.
BITMAPINFO TopDown32(CSize size)
{
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = size.cx;
    // A negative height makes the rows run from the top down, so pixel (x, y) is at index y *
    // width + x throughout the code here.
    info.bmiHeader.biHeight = -size.cy;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    return info;
}

// The bits of a bitmap as 32-bit pixels, top row first.
std::vector<DWORD> PixelsOf(HBITMAP bitmap, CSize size)
{
    // The result is empty when the bits can't be read, and callers test for that. GetDIBits needs
    // a bitmap that isn't selected into a device context, which is why the drawing methods select
    // the old object back before they return. The top byte of a pixel carries no meaning here, so
    // callers mask with 0xFFFFFF.
    std::vector<DWORD> pixels(static_cast<size_t>(size.cx) * size.cy);
    BITMAPINFO info = TopDown32(size);
    HDC screen = ::GetDC(nullptr);
    if (!::GetDIBits(screen, bitmap, 0, size.cy, pixels.data(), &info, DIB_RGB_COLORS))
        pixels.clear();
    ::ReleaseDC(nullptr, screen);
    return pixels;
}

// A COLORREF holds red in its lowest byte, while a 32-bit DIB pixel holds blue there, so the two
// can't be compared directly. RGB(47, 103, 190) is 0xBE672F as a COLORREF and becomes 0x2F67BE as
// a pixel.
DWORD PixelOf(COLORREF colour)
{
    return (GetRValue(colour) << 16) | (GetGValue(colour) << 8) | GetBValue(colour);
}

// A 32-bit top-down section the caller frees.
HBITMAP MakeSection(CSize size, DWORD** ppBits)
{
    const BITMAPINFO info = TopDown32(size);
    void* bits = nullptr;
    // The bits belong to the bitmap and are gone once it is deleted. They start as zero, which in
    // premultiplied form is fully transparent, so pixels nobody draws stay invisible in a layered
    // window.
    HBITMAP bitmap = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (bitmap && bits)
        std::fill_n(static_cast<DWORD*>(bits), static_cast<size_t>(size.cx) * size.cy, 0u);
    *ppBits = static_cast<DWORD*>(bits);
    return bitmap;
}

// A program that does not carry the library's images still gets markers:
// the plain look's square with an arrow toward its side (or a frame for
// the centre), drawn here.
HBITMAP DrawFallbackImage(int nImage)
{
    const CSize size(29, 29);
    DWORD* bits = nullptr;
    HBITMAP bitmap = MakeSection(size, &bits);
    if (!bitmap)
        return nullptr;
    HDC dc = ::CreateCompatibleDC(nullptr);
    HGDIOBJ old = ::SelectObject(dc, bitmap);
    RECT rect = {0, 0, size.cx, size.cy};
    HBRUSH face = ::CreateSolidBrush(RGB(240, 242, 248));
    ::FillRect(dc, &rect, face);
    ::DeleteObject(face);
    HBRUSH mark = ::CreateSolidBrush(kMarkerFill);
    // Centre and half size of the mark. With r / 2 = 3, the left arrow has its tip at (7, 14) and
    // its base from (17, 7) to (17, 21); the centre frame runs from (7, 7) to (21, 21).
    const int cx = 14, cy = 14, r = 7;
    if (nImage == 4) {
        RECT pane = {cx - r, cy - r, cx + r, cy + r};
        ::FrameRect(dc, &pane, mark);
    } else {
        POINT arrow[3];
        switch (nImage) {
        case 0:
            arrow[0] = {cx - r, cy}, arrow[1] = {cx + r / 2, cy - r}, arrow[2] = {cx + r / 2, cy + r};
            break;
        case 1:
            arrow[0] = {cx + r, cy}, arrow[1] = {cx - r / 2, cy - r}, arrow[2] = {cx - r / 2, cy + r};
            break;
        case 2:
            arrow[0] = {cx, cy - r}, arrow[1] = {cx - r, cy + r / 2}, arrow[2] = {cx + r, cy + r / 2};
            break;
        default:
            arrow[0] = {cx, cy + r}, arrow[1] = {cx - r, cy - r / 2}, arrow[2] = {cx + r, cy - r / 2};
            break;
        }
        HGDIOBJ oldBrush = ::SelectObject(dc, mark);
        // Without the null pen, Polygon would also outline the arrow in the context's default
        // black pen.
        HGDIOBJ oldPen = ::SelectObject(dc, ::GetStockObject(NULL_PEN));
        ::Polygon(dc, arrow, 3);
        ::SelectObject(dc, oldPen);
        ::SelectObject(dc, oldBrush);
    }
    ::DeleteObject(mark);
    ::SelectObject(dc, old);
    ::DeleteDC(dc);
    return bitmap;
}

// LineTo leaves out the end point, so a line from x 3 to x 8 colours pixels 3 to 7. Callers count
// on this when they join lines at corners.
void Line(HDC dc, int x1, int y1, int x2, int y2, COLORREF colour)
{
    HPEN pen = ::CreatePen(PS_SOLID, 1, colour);
    HGDIOBJ old = ::SelectObject(dc, pen);
    ::MoveToEx(dc, x1, y1, nullptr);
    ::LineTo(dc, x2, y2);
    ::SelectObject(dc, old);
    ::DeleteObject(pen);
}

// The plain look's two-line shade inside a marker's box: along its top
// edge, or its left edge for markers that point up or down.
void DrawShade(HDC dc, const CRect& box, BOOL bAlongLeft)
{
    for (int i = 0; i < 2; ++i) {
        const COLORREF colour = i == 0 ? kShade1 : kShade2;
        if (bAlongLeft)
            Line(dc, box.left + 1 + i, box.top + 1, box.left + 1 + i, box.bottom - 1, colour);
        else
            Line(dc, box.left + 1, box.top + 1 + i, box.right - 1, box.top + 1 + i, colour);
    }
}

// Hands a premultiplied 32-bit image to a layered window and keeps the window where it is. The
// constant alpha multiplies the alpha of each pixel: side markers pass opaque pixels and fade
// through the constant, while the central group passes 255 because its pixels already carry their
// own alpha.
void PushLayered(HWND hwnd, HBITMAP image, CSize size, BYTE nConstantAlpha)
{
    if (!hwnd || !image)
        return;
    HDC screen = ::GetDC(nullptr);
    HDC dc = ::CreateCompatibleDC(screen);
    HGDIOBJ old = ::SelectObject(dc, image);
    RECT window;
    ::GetWindowRect(hwnd, &window);
    POINT at = {window.left, window.top}, origin = {0, 0};
    SIZE extent = {size.cx, size.cy};
    BLENDFUNCTION blend = {AC_SRC_OVER, 0, nConstantAlpha, AC_SRC_ALPHA};
    DARAGlobals().UpdateLayered(hwnd, screen, &at, &extent, dc, &origin, 0, &blend, ULW_ALPHA);
    ::SelectObject(dc, old);
    ::DeleteDC(dc);
    ::ReleaseDC(nullptr, screen);
}

}  // namespace

// ---- images ----

BOOL CDARASDMarkerImage::Load(UINT nResId, COLORREF clrToneSrc, COLORREF clrToneDest)
{
    // Whatever was loaded before is dropped first, so a failed load leaves the image empty. Id 0
    // is a normal way to ask for no image, and callers then check IsEmpty.
    Free();
    if (nResId == 0)
        return FALSE;
    HINSTANCE module = AfxFindResourceHandle(MAKEINTRESOURCEW(nResId), RT_BITMAP);
    auto bitmap = static_cast<HBITMAP>(
        ::LoadImageW(module, MAKEINTRESOURCEW(nResId), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    // The resource search may settle on another module than the application; the application's own
    // resources get a second try before the load fails.
    if (!bitmap && module != AfxGetInstanceHandle())
        bitmap = static_cast<HBITMAP>(::LoadImageW(AfxGetInstanceHandle(), MAKEINTRESOURCEW(nResId), IMAGE_BITMAP,
                                                   0, 0, LR_CREATEDIBSECTION));
    if (!bitmap)
        return FALSE;
    Attach(bitmap);
    BITMAP loaded = {};
    ::GetObjectW(bitmap, sizeof(loaded), &loaded);
    // Both tones must be set. Pixels that match the source tone exactly are replaced and the
    // others are copied. If the copy can't be made, the image stays in its own colours and the
    // load still succeeds.
    if (clrToneSrc != kNoColour && clrToneDest != kNoColour) {
        // Recoloured into a copy of our own.
        std::vector<DWORD> pixels = PixelsOf(m_hBitmap, m_size);
        DWORD* bits = nullptr;
        HBITMAP toned = MakeSection(m_size, &bits);
        if (toned && !pixels.empty()) {
            const DWORD from = PixelOf(clrToneSrc), to = PixelOf(clrToneDest);
            for (size_t i = 0; i < pixels.size(); ++i)
                bits[i] = (pixels[i] & 0xFFFFFF) == from ? to : (pixels[i] & 0xFFFFFF);
            Attach(toned);
        } else if (toned) {
            ::DeleteObject(toned);
        }
    }
    // Stored last because Attach goes through Free, which resets the depth to 0. It is the depth
    // of the resource, not of the 32-bit recoloured copy, and MakeFadedCopy decides by it.
    m_nLoadedBitsPerPixel = loaded.bmBitsPixel;
    return TRUE;
}

// Takes ownership of the bitmap: Free or the next Attach deletes it. The depth stays 0, so an
// image attached directly, such as the drawn fallback, doesn't get a faded copy.
void CDARASDMarkerImage::Attach(HBITMAP hBitmap)
{
    Free();
    m_hBitmap = hBitmap;
    BITMAP info = {};
    if (hBitmap && ::GetObjectW(hBitmap, sizeof(info), &info))
        m_size = CSize(info.bmWidth, info.bmHeight);
}

void CDARASDMarkerImage::Free()
{
    if (m_hBitmap)
        ::DeleteObject(m_hBitmap);
    m_hBitmap = nullptr;
    m_size = CSize(0, 0);
    m_nLoadedBitsPerPixel = 0;
}

BOOL CDARASDMarkerImage::MakeFadedCopy(CDARASDMarkerImage& target, COLORREF clrTransparent) const
{
    target.Free();
    // A faded copy is made just for resources of 1 to 4 bits per pixel on a screen of more than 8.
    // In other cases the target is left empty and WindowImage falls back to the normal image.
    if (!m_hBitmap || m_nLoadedBitsPerPixel == 0 || m_nLoadedBitsPerPixel > 4 || DARAGlobals().m_nBitsPerPixel <= 8)
        return FALSE;
    HBITMAP faded = CDARAImageStrip::CreateFadedCopy(m_hBitmap, clrTransparent);
    if (!faded)
        return FALSE;
    target.Attach(faded);
    return TRUE;
}

// The caller owns the region. Without readable pixels it is an empty region, not null, so it can
// still be combined, measured and deleted like any other.
HRGN CDARASDMarkerImage::CreateOpaqueRegion(COLORREF clrTransparent, CPoint offset) const
{
    HRGN region = ::CreateRectRgn(0, 0, 0, 0);
    if (!m_hBitmap)
        return region;
    const std::vector<DWORD> pixels = PixelsOf(m_hBitmap, m_size);
    if (pixels.empty())
        return region;
    const DWORD key = PixelOf(clrTransparent);
    // One rectangle per run of opaque pixels in a row.
    for (int y = 0; y < m_size.cy; ++y) {
        const DWORD* row = &pixels[static_cast<size_t>(y) * m_size.cx];
        for (int x = 0; x < m_size.cx;) {
            if ((row[x] & 0xFFFFFF) == key) {
                ++x;
                continue;
            }
            // For a row of key, key, red, red, key the run starts at 2 and ends at x = 4, giving a
            // rectangle from 2 to 4, as the right edge of a region rectangle is exclusive.
            const int start = x;
            while (x < m_size.cx && (row[x] & 0xFFFFFF) != key)
                ++x;
            HRGN run = ::CreateRectRgn(offset.x + start, offset.y + y, offset.x + x, offset.y + y + 1);
            ::CombineRgn(region, region, run, RGN_OR);
            ::DeleteObject(run);
        }
    }
    return region;
}

void CDARASDMarkerImage::Draw(HDC hdc, CPoint at, COLORREF clrTransparent) const
{
    if (!m_hBitmap)
        return;
    HDC source = ::CreateCompatibleDC(hdc);
    HGDIOBJ old = ::SelectObject(source, m_hBitmap);
    ::TransparentBlt(hdc, at.x, at.y, m_size.cx, m_size.cy, source, 0, 0, m_size.cx, m_size.cy, clrTransparent);
    ::SelectObject(source, old);
    ::DeleteDC(source);
}

// Builds a half-transparent copy in memory and blends that onto the target. The section starts out
// transparent, so key pixels leave the target untouched.
void CDARASDMarkerImage::DrawDisabled(HDC hdc, CPoint at, COLORREF clrTransparent) const
{
    if (!m_hBitmap)
        return;
    DWORD* bits = nullptr;
    HBITMAP faded = MakeSection(m_size, &bits);
    if (!faded)
        return;
    DrawAlpha(bits, m_size, CPoint(0, 0), kDisabledAlpha, clrTransparent);
    HDC source = ::CreateCompatibleDC(hdc);
    HGDIOBJ old = ::SelectObject(source, faded);
    const BLENDFUNCTION blend = {AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    ::GdiAlphaBlend(hdc, at.x, at.y, m_size.cx, m_size.cy, source, 0, 0, m_size.cx, m_size.cy, blend);
    ::SelectObject(source, old);
    ::DeleteDC(source);
    ::DeleteObject(faded);
}

// Writes the image into premultiplied 32-bit pixels, skipping key pixels and clipping at the
// target's edges. Pixels are replaced, not blended: an arm drawn at alpha 192 over an opaque
// diamond makes that part of the group see-through.
void CDARASDMarkerImage::DrawAlpha(DWORD* pPixels, CSize sizeTarget, CPoint at, BYTE nAlpha,
                                   COLORREF clrTransparent) const
{
    if (!m_hBitmap || !pPixels)
        return;
    const std::vector<DWORD> pixels = PixelsOf(m_hBitmap, m_size);
    if (pixels.empty())
        return;
    const DWORD key = PixelOf(clrTransparent);
    // Adding 127 before dividing by 255 rounds to the nearest value. A channel of 200 at alpha 192
    // gives (38400 + 127) / 255 = 151. Layered windows need this scaling; unscaled channels would
    // come out too bright.
    for (int y = 0; y < m_size.cy; ++y) {
        const int ty = at.y + y;
        if (ty < 0 || ty >= sizeTarget.cy)
            continue;
        for (int x = 0; x < m_size.cx; ++x) {
            const int tx = at.x + x;
            const DWORD p = pixels[static_cast<size_t>(y) * m_size.cx + x] & 0xFFFFFF;
            if (tx < 0 || tx >= sizeTarget.cx || p == key)
                continue;
            // Premultiplied: every channel scaled by the alpha.
            auto scale = [nAlpha](DWORD c) { return (c * nAlpha + 127) / 255; };
            pPixels[static_cast<size_t>(ty) * sizeTarget.cx + tx] =
                (static_cast<DWORD>(nAlpha) << 24) | (scale((p >> 16) & 0xFF) << 16) |
                (scale((p >> 8) & 0xFF) << 8) | scale(p & 0xFF);
        }
    }
}

// ---- side marker window ----

BEGIN_MESSAGE_MAP(CDARASDMarkerWindow, CWnd)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_CLOSE()
END_MESSAGE_MAP()

BOOL CDARASDMarkerWindow::Create(CWnd* pOwner, DWORD dwExStyle, CSize size)
{
    m_size = size;
    // The window must not take activation, or the drag under way would lose it. It starts at the
    // screen origin and hidden; PlaceOn moves it and Show makes it visible.
    return CWnd::CreateEx(WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE | dwExStyle, MarkerClass(), L"",
                          WS_POPUP, CRect(CPoint(0, 0), size), pOwner, 0);
}

// The image is borrowed from the marker that owns this window. The marker must set it again after
// reloading its images and must destroy the window before the images go.
void CDARASDMarkerWindow::SetImage(const CDARASDMarkerImage* pImage, BOOL bBuiltIn, BOOL bVertical)
{
    m_pImage = pImage;
    m_bBuiltIn = bBuiltIn;
    m_bVertical = bVertical;
    if (GetSafeHwnd())
        Invalidate(FALSE);
}

void CDARASDMarkerWindow::Highlight(BOOL bHot)
{
    m_bHighlighted = bHot;
    if (GetSafeHwnd())
        Invalidate(FALSE);
}

void CDARASDMarkerWindow::Draw(CDC* pDC) const
{
    if (!m_pImage)
        return;
    const COLORREF key = CDARASmartDockingManager::s_settings.m_clrTransparent;
    m_pImage->Draw(pDC->GetSafeHdc(), CPoint(0, 0), key);
    // Custom images and the shaded look's images carry their own edge, so they are done here. For
    // the remaining built-in ones the frame colour is what shows the highlight.
    if (!m_bBuiltIn || CDARASmartDockingManager::GetTheme() == 2)
        return;
    // The plain look's images are bare: the frame and shade are ours.
    const CRect box(CPoint(0, 0), m_pImage->GetSize());
    HBRUSH frame = ::CreateSolidBrush(m_bHighlighted ? kHighlight : m_clrFrame);
    ::FrameRect(pDC->GetSafeHdc(), &box, frame);
    ::DeleteObject(frame);
    DrawShade(pDC->GetSafeHdc(), box, m_bVertical);
}

// The caller deletes the bitmap. Pixels are fully opaque or fully transparent here; the fading of
// a marker that isn't hot is applied in PushAlpha.
HBITMAP CDARASDMarkerWindow::CreateAlphaImage() const
{
    if (!m_pImage || m_pImage->IsEmpty())
        return nullptr;
    DWORD* bits = nullptr;
    HBITMAP image = MakeSection(m_pImage->GetSize(), &bits);
    if (image)
        m_pImage->DrawAlpha(bits, m_pImage->GetSize(), CPoint(0, 0), 255,
                            CDARASmartDockingManager::s_settings.m_clrTransparent);
    return image;
}

// A window updated this way isn't painted through WM_PAINT, so each change of image or highlight
// has to be pushed again. A hot marker is opaque, another is shown at 192 of 255, about three
// quarters.
void CDARASDMarkerWindow::PushAlpha()
{
    if (!GetSafeHwnd() || !(GetExStyle() & WS_EX_LAYERED))
        return;
    if (HBITMAP image = CreateAlphaImage()) {
        PushLayered(GetSafeHwnd(), image, m_pImage->GetSize(), m_bHighlighted ? 255 : 192);
        ::DeleteObject(image);
    }
}

void CDARASDMarkerWindow::OnPaint()
{
    CPaintDC dc(this);
    Draw(&dc);
}

BOOL CDARASDMarkerWindow::OnEraseBkgnd(CDC*)
{
    // Reports the background as erased, which keeps the system from clearing it before OnPaint and
    // so avoids flicker.
    return TRUE;
}

// Default handling of WM_CLOSE would destroy the window while its marker still uses it. The group
// and hint windows ignore the message for the same reason.
void CDARASDMarkerWindow::OnClose() {}

// ---- side marker ----

CDARASmartDockingMarker::~CDARASmartDockingMarker()
{
    CDARASmartDockingMarker::Destroy();
}

// Picks the images for the marker's side, then derives the hit region and the size from them. It
// can run again on a live marker: the window is then given the new image and colour key. The
// result tells whether there is a normal image; a missing highlighted one is no failure.
BOOL CDARASmartDockingMarker::LoadImages(const CDARASmartDockingSettings& settings)
{
    const int image = ImageOf(m_nMarker);
    m_imageNormal.Free();
    m_imageHot.Free();
    m_imageFaded.Free();
    UINT normal = settings.m_uiMarkerBmpResID[image];
    UINT hot = settings.m_uiMarkerLightBmpResID[image];
    // A custom image for this side switches off the built-in frame and shade for this marker.
    // Other sides are judged by their own ids.
    m_bBuiltIn = normal == 0;
    if (m_bBuiltIn) {
        // The shaded look brings its own highlighted images; the plain one
        // keeps a custom highlighted image given for the side.
        const int theme = CDARASmartDockingManager::GetTheme();
        normal = theme == 2 ? kShadedImages[image] : kPlainImages[image];
        m_imageNormal.Load(normal);
        // The fallback covers a program without the library's bitmaps, so the window still gets a
        // size and a region that can be hit.
        if (m_imageNormal.IsEmpty())
            m_imageNormal.Attach(DrawFallbackImage(image));
        if (theme == 2)
            m_imageHot.Load(kShadedHotImages[image]);
        else
            m_imageHot.Load(hot, settings.m_clrToneSrc, settings.m_clrToneDest);
    } else {
        m_imageNormal.Load(normal, settings.m_clrToneSrc, settings.m_clrToneDest);
        m_imageHot.Load(hot, settings.m_clrToneSrc, settings.m_clrToneDest);
    }
    m_imageNormal.MakeFadedCopy(m_imageFaded, settings.m_clrTransparent);
    if (m_hRgn)
        ::DeleteObject(m_hRgn);
    // The region comes from the normal image even when the highlighted one is on show, so the area
    // that reacts to the cursor doesn't change as the marker lights up.
    m_hRgn = m_imageNormal.CreateOpaqueRegion(settings.m_clrTransparent);
    CRect box;
    ::GetRgnBox(m_hRgn, &box);
    // Size of the opaque part, not of the bitmap. PlaceOn measures its margins and centring with
    // it.
    m_cxImage = box.Width();
    m_cyImage = box.Height();
    if (m_pWnd && m_pWnd->GetSafeHwnd()) {
        m_pWnd->SetImage(WindowImage(FALSE), m_bBuiltIn, m_nMarker == sdTOP || m_nMarker == sdBOTTOM);
        if (m_bLayered && !CDARASmartDockingManager::IsAlphaLook())
            DARAGlobals().SetLayeredAttributes(m_pWnd->GetSafeHwnd(), settings.m_clrTransparent, 0, LWA_COLORKEY);
    }
    return !m_imageNormal.IsEmpty();
}

// May be called again, since the old window, region and images go first. Images have to be loaded
// before the window is made, because the window takes its size from the normal image.
BOOL CDARASmartDockingMarker::Create(int nMarker, CWnd* pOwner)
{
    Destroy();
    m_nMarker = nMarker;
    const CDARASmartDockingSettings& settings = CDARASmartDockingManager::s_settings;
    LoadImages(settings);
    CDARAGlobals& g = DARAGlobals();
    // Layering is used just on screens of more than 8 bits per pixel; otherwise the window is cut
    // to shape with a region.
    m_bLayered = g.m_bIsLayeredSupported && g.m_nBitsPerPixel > 8;
    const BOOL alpha = CDARASmartDockingManager::IsAlphaLook();
    m_pWnd = new CDARASDMarkerWindow;
    m_pWnd->m_clrFrame = ::GetSysColor(COLOR_3DSHADOW);
    const CSize size = m_imageNormal.GetSize();
    if (!m_pWnd->Create(pOwner, m_bLayered ? WS_EX_LAYERED : 0, size)) {
        delete m_pWnd;
        m_pWnd = nullptr;
        return FALSE;
    }
    m_pWnd->SetImage(WindowImage(FALSE), m_bBuiltIn, nMarker == sdTOP || nMarker == sdBOTTOM);
    if (m_bLayered) {
        if (alpha)
            m_pWnd->PushAlpha();
        else
            g.SetLayeredAttributes(m_pWnd->GetSafeHwnd(), settings.m_clrTransparent, 0, LWA_COLORKEY);
    } else {
        // SetWindowRgn takes ownership of the region it is given. The marker keeps m_hRgn for hit
        // testing and deletes it itself, so the window must get a copy.
        HRGN copy = ::CreateRectRgn(0, 0, 0, 0);
        ::CombineRgn(copy, m_hRgn, nullptr, RGN_COPY);
        ::SetWindowRgn(m_pWnd->GetSafeHwnd(), copy, FALSE);
    }
    return TRUE;
}

// Can be called repeatedly, as each handle and pointer is cleared once freed. The window goes
// before the images, because it holds a pointer to one of them.
void CDARASmartDockingMarker::Destroy()
{
    if (m_pWnd) {
        if (m_pWnd->GetSafeHwnd())
            m_pWnd->DestroyWindow();
        delete m_pWnd;
        m_pWnd = nullptr;
    }
    if (m_hRgn)
        ::DeleteObject(m_hRgn);
    m_hRgn = nullptr;
    m_imageNormal.Free();
    m_imageHot.Free();
    m_imageFaded.Free();
    m_bShown = FALSE;
}

void CDARASmartDockingMarker::Show(BOOL bShow)
{
    // Recorded even without a window: the arms of the central group have none of their own and use
    // this flag in their hit test.
    m_bShown = bShow;
    // Shown without activation, so the window being dragged keeps the focus.
    if (m_pWnd && m_pWnd->GetSafeHwnd())
        m_pWnd->ShowWindow(bShow ? SW_SHOWNOACTIVATE : SW_HIDE);
}

// Sets the marker 16 pixels inside its edge and centred along it. For an area of 1000 by 800 at
// the origin and a 29 by 29 image, the left marker goes to (16, 386), the right to (955, 386), the
// top to (486, 16) and the bottom to (486, 755).
void CDARASmartDockingMarker::PlaceOn(const CRect& rectOuter)
{
    const int w = std::max(0, m_cxImage), h = std::max(0, m_cyImage);
    const int l = rectOuter.left, t = rectOuter.top, r = rectOuter.right, b = rectOuter.bottom;
    CPoint at;
    switch (m_nMarker) {
    case sdLEFT:
        at = CPoint(l + 16, ((t + b) >> 1) - (h >> 1));
        break;
    case sdRIGHT:
        at = CPoint(r - w - 16, ((t + b) >> 1) - (h >> 1));
        break;
    case sdTOP:
        at = CPoint(((l + r) >> 1) - (w >> 1), t + 16);
        break;
    case sdBOTTOM:
        at = CPoint(((l + r) >> 1) - (w >> 1), b - h - 16);
        break;
    default:
        return;
    }
    m_rectScreen = CRect(at, CSize(w, h));
    // Placed as topmost again on each move, which keeps the marker above the hint.
    if (m_pWnd && m_pWnd->GetSafeHwnd())
        m_pWnd->SetWindowPos(&CWnd::wndTopMost, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
}

void CDARASmartDockingMarker::SetHot(BOOL bHot)
{
    const BOOL alpha = CDARASmartDockingManager::IsAlphaLook();
    // With the state unchanged, the alpha look still pushes its image again, while other looks do
    // nothing.
    if (m_bHot == bHot) {
        if (alpha && m_pWnd)
            m_pWnd->PushAlpha();
        return;
    }
    m_bHot = bHot;
    if (!m_pWnd)
        return;
    m_pWnd->Highlight(bHot);
    // The plain built-in look keeps its image and shows the highlight through the frame colour
    // alone; custom and shaded markers swap to the highlighted image.
    if (!m_bBuiltIn || CDARASmartDockingManager::GetTheme() == 2) {
        m_pWnd->SetImage(WindowImage(bHot), m_bBuiltIn, m_nMarker == sdTOP || m_nMarker == sdBOTTOM);
    }
    if (alpha)
        m_pWnd->PushAlpha();
}

// Falls back to the normal image whenever the special one is missing, so the result isn't null,
// though it may point to an empty image.
const CDARASDMarkerImage* CDARASmartDockingMarker::WindowImage(BOOL bHot) const
{
    if (bHot)
        return m_imageHot.IsEmpty() ? &m_imageNormal : &m_imageHot;
    return m_imageFaded.IsEmpty() ? &m_imageNormal : &m_imageFaded;
}

BOOL CDARASmartDockingMarker::Contains(CPoint ptScreen) const
{
    if (!m_pWnd || !m_pWnd->GetSafeHwnd() || !m_bShown || !m_pWnd->IsWindowVisible())
        return FALSE;
    // The region is in window coordinates, so the point is moved there first. For a marker placed
    // at (16, 386), screen point (20, 400) is tested as (4, 14). Transparent corners of the image
    // therefore don't count as hits.
    CPoint point = ptScreen - m_rectScreen.TopLeft();
    return m_hRgn && ::PtInRegion(m_hRgn, point.x, point.y);
}

// ---- arms of the central group ----

CDARASDGroupArm::~CDARASDGroupArm()
{
    FreeRegion();
}

// Clearing the handle matters: the base Destroy also deletes m_hRgn, and it runs after this for
// each arm.
void CDARASDGroupArm::FreeRegion()
{
    if (m_hRgn)
        ::DeleteObject(m_hRgn);
    m_hRgn = nullptr;
}

// Loads the arm's images and places the arm within the group's square. An arm gets no window; the
// group's window draws it. For the plain look, with an 88 by 88 square and a 29 by 29 image, the
// spare space is 59: left goes to (0, 29), right to (59, 29), top to (29, 0), bottom to (29, 59)
// and the middle to (29, 29).
BOOL CDARASDGroupArm::CreateInDiamond(int nMarker, CDARASDCentralGroup* pGroup)
{
    m_nMarker = nMarker;
    m_pGroup = pGroup;
    CDARASmartDockingSettings& settings = CDARASmartDockingManager::s_settings;
    LoadImages(settings);
    // The built-in looks fix the measures of the diamond, so they are written back to the shared
    // settings, where the offsets below and the group's Create read them. With custom images the
    // values already in the settings are used.
    if (m_bBuiltIn) {
        const BOOL shaded = CDARASmartDockingManager::GetTheme() == 2;
        settings.m_sizeTotal = shaded ? CSize(110, 110) : CSize(88, 88);
        settings.m_nCentralGroupOffset = shaded ? 5 : 9;
    }
    COLORREF fill = RGB(228, 228, 228), border = RGB(181, 181, 181);
    CDARAVisualManager::GetInstance()->GetSmartDockingBaseMarkerColors(fill, border);
    m_clrFrame = border;
    const CSize image = m_imageNormal.GetSize();
    const int dx = settings.m_sizeTotal.cx - image.cx, dy = settings.m_sizeTotal.cy - image.cy;
    switch (nMarker) {
    case sdCLEFT:
        m_nOffsetX = 0, m_nOffsetY = dy / 2;
        break;
    case sdCRIGHT:
        m_nOffsetX = dx, m_nOffsetY = dy / 2;
        break;
    case sdCTOP:
        m_nOffsetX = dx / 2, m_nOffsetY = 0;
        break;
    case sdCBOTTOM:
        m_nOffsetX = dx / 2, m_nOffsetY = dy;
        break;
    default:
        m_nOffsetX = dx / 2, m_nOffsetY = dy / 2;
        break;
    }
    ::OffsetRgn(m_hRgn, m_nOffsetX, m_nOffsetY);
    return !m_imageNormal.IsEmpty();
}

void CDARASDGroupArm::PlaceOn(const CRect& rectGroup)
{
    m_rectScreen = CRect(rectGroup.TopLeft() + GetOffset(), m_imageNormal.GetSize());
}

BOOL CDARASDGroupArm::Contains(CPoint ptScreen) const
{
    // Two separate flags must agree: m_bShown follows the group being on screen, m_bVisible
    // follows the sides the pane may dock to.
    if (!m_bShown || !m_bVisible || !m_hRgn || !m_pGroup)
        return FALSE;
    // The region was shifted by the arm's offset when it was made, so it is in group coordinates
    // and the point is taken relative to the group, not to the arm.
    const CPoint point = ptScreen - m_pGroup->GetScreenRect().TopLeft();
    return ::PtInRegion(m_hRgn, point.x, point.y);
}

void CDARASDGroupArm::Draw(CDC* pDC, BOOL bAlpha)
{
    if (bAlpha)
        return;  // the alpha look draws through DrawAlpha
    const CDARASDMarkerImage& image = m_bHot && !m_imageHot.IsEmpty() ? m_imageHot : m_imageNormal;
    HDC dc = pDC->GetSafeHdc();
    // A custom image with no highlighted one shows it is not the hot one
    // by looking disabled.
    if (!m_bHot && !m_bBuiltIn && m_imageHot.IsEmpty())
        image.DrawDisabled(dc, GetOffset(), CDARASmartDockingManager::s_settings.m_clrTransparent);
    else
        image.Draw(dc, GetOffset(), CDARASmartDockingManager::s_settings.m_clrTransparent);
    if (!m_bBuiltIn || CDARASmartDockingManager::GetTheme() == 2 || m_nMarker == sdCMIDDLE)
        return;
    // Three sides of the box; the side toward the centre is left open and
    // its neighbours stop 7 pixels short of it.
    CRect box;
    ::GetRgnBox(m_hRgn, &box);
    const COLORREF pen = m_bHot ? kHighlight : m_clrFrame;
    // The right and bottom of a region's box are exclusive, so the last pixels inside are one
    // less.
    const int r = box.right - 1, b = box.bottom - 1;
    switch (m_nMarker) {
    case sdCLEFT:  // open to the right
        Line(dc, box.left, box.top, box.left, b, pen);
        Line(dc, box.left, box.top, r - 7, box.top, pen);
        Line(dc, box.left, b, r - 7, b, pen);
        break;
    case sdCRIGHT:  // open to the left
        Line(dc, r, box.top, r, b, pen);
        Line(dc, box.left + 7, box.top, r, box.top, pen);
        Line(dc, box.left + 7, b, r, b, pen);
        break;
    case sdCTOP:  // open below
        Line(dc, box.left, box.top, r, box.top, pen);
        Line(dc, box.left, box.top, box.left, b - 7, pen);
        Line(dc, r, box.top, r, b - 7, pen);
        break;
    default:  // open above
        Line(dc, box.left, b, r, b, pen);
        Line(dc, box.left, box.top + 7, box.left, b, pen);
        Line(dc, r, box.top + 7, r, b, pen);
        break;
    }
    DrawShade(dc, box, m_nMarker == sdCTOP || m_nMarker == sdCBOTTOM);
}

// The alpha is put into the pixels here, because the whole group is pushed as one image and a
// window-wide alpha would fade the hot arm along with the rest.
void CDARASDGroupArm::DrawAlpha(DWORD* pPixels, CSize sizeGroup)
{
    const CDARASDMarkerImage& image = m_bHot && !m_imageHot.IsEmpty() ? m_imageHot : m_imageNormal;
    image.DrawAlpha(pPixels, sizeGroup, GetOffset(), m_bHot ? 255 : 192,
                    CDARASmartDockingManager::s_settings.m_clrTransparent);
}

// ---- central group ----

BEGIN_MESSAGE_MAP(CDARASDGroupWindow, CWnd)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_CLOSE()
END_MESSAGE_MAP()

void CDARASDGroupWindow::OnPaint()
{
    CPaintDC dc(this);
    if (m_pGroup)
        m_pGroup->Draw(&dc);
}

BOOL CDARASDGroupWindow::OnEraseBkgnd(CDC*)
{
    return TRUE;
}

void CDARASDGroupWindow::OnClose() {}

CDARASDCentralGroup::~CDARASDCentralGroup()
{
    CDARASDCentralGroup::Destroy();
}

// Builds the window in a fixed order: arms, union of their regions, diamond, background, then
// window size. After success a second call does nothing until Destroy.
BOOL CDARASDCentralGroup::Create(CWnd* pOwner)
{
    if (m_bCreated)
        return TRUE;
    CDARASmartDockingSettings& settings = CDARASmartDockingManager::s_settings;
    HRGN all = ::CreateRectRgn(0, 0, 0, 0);
    for (int i = 0; i < 5; ++i) {
        // Must come before the diamond is computed, because creating a built-in arm sets the
        // margin in the shared settings that is read below.
        m_arms[i].CreateInDiamond(sdCLEFT + i, this);
        if (m_arms[i].GetRegion())
            ::CombineRgn(all, all, m_arms[i].GetRegion(), RGN_OR);
    }
    // The visual manager supplies the base colours first; colours set explicitly in the settings
    // then win over them.
    CDARAVisualManager::GetInstance()->GetSmartDockingBaseMarkerColors(m_clrFill, m_clrBorder);
    if (settings.m_clrBaseBackground != kNoColour)
        m_clrFill = settings.m_clrBaseBackground;
    if (settings.m_clrBaseBorder != kNoColour)
        m_clrBorder = settings.m_clrBaseBorder;
    // A custom base bitmap comes first, then the shaded look's own if the markers are built in.
    // Otherwise the id is 0, nothing is loaded, and the diamond is drawn instead.
    const UINT background = settings.m_uiBaseBmpResID != 0
                                ? settings.m_uiBaseBmpResID
                                : (settings.m_uiMarkerBmpResID[0] == 0 && CDARASmartDockingManager::GetTheme() == 2
                                       ? kShadedBackground
                                       : 0);
    m_imageBackground.Load(background);
    // The diamond through the middles of the arms' box, inset by the margin.
    CRect box;
    ::GetRgnBox(all, &box);
    // If the arms fill the plain 88 by 88 square, the margin of 9 leaves a box from 9 to 79, and
    // the diamond gets its corners at (9, 44), (44, 79), (79, 44) and (44, 9).
    box.DeflateRect(settings.m_nCentralGroupOffset, settings.m_nCentralGroupOffset);
    const POINT diamond[4] = {{box.left, box.CenterPoint().y},
                              {box.CenterPoint().x, box.bottom},
                              {box.right, box.CenterPoint().y},
                              {box.CenterPoint().x, box.top}};
    // A diamond can remain from an earlier call that failed to make the window, as m_bCreated was
    // then not set.
    if (m_hDiamond)
        ::DeleteObject(m_hDiamond);
    m_hDiamond = ::CreatePolygonRgn(diamond, 4, ALTERNATE);
    ::CombineRgn(all, all, m_hDiamond, RGN_OR);
    if (!m_imageBackground.IsEmpty()) {
        HRGN back = m_imageBackground.CreateOpaqueRegion(settings.m_clrTransparent);
        ::CombineRgn(all, all, back, RGN_OR);
        ::DeleteObject(back);
    }
    CRect bounds;
    ::GetRgnBox(all, &bounds);
    // Right and bottom are used instead of width and height because regions and offsets count from
    // the window's origin. Using the width would cut off the far edge if the shape didn't start at
    // 0.
    const CSize size(bounds.right, bounds.bottom);

    CDARAGlobals& g = DARAGlobals();
    m_bLayered = g.m_bIsLayeredSupported && g.m_nBitsPerPixel > 8;
    // Set before the window exists, so that OnPaint has a group to draw from the first message on.
    m_wnd.m_pGroup = this;
    if (!m_wnd.CreateEx(WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE | (m_bLayered ? WS_EX_LAYERED : 0),
                        MarkerClass(), L"", WS_POPUP, CRect(CPoint(0, 0), size), pOwner, 0)) {
        ::DeleteObject(all);
        return FALSE;
    }
    // Needed before the first Redraw, since the alpha image takes its size from this rectangle.
    m_rectScreen = CRect(CPoint(0, 0), size);
    if (m_bLayered) {
        ::DeleteObject(all);
        if (CDARASmartDockingManager::IsAlphaLook())
            Redraw();
        else
            g.SetLayeredAttributes(m_wnd.GetSafeHwnd(), settings.m_clrTransparent, 0, LWA_COLORKEY);
    } else {
        // The window owns the region from here on, so this branch doesn't delete it, unlike the
        // layered one.
        m_wnd.SetWindowRgn(all, FALSE);
    }
    m_bCreated = TRUE;
    return TRUE;
}

void CDARASDCentralGroup::Destroy()
{
    if (m_wnd.GetSafeHwnd())
        m_wnd.DestroyWindow();
    // Regions, images and flags of the arms are released, but the arm objects are members and
    // stay, so Create can fill them again.
    for (auto& arm : m_arms) {
        arm.FreeRegion();
        arm.CDARASmartDockingMarker::Destroy();
    }
    if (m_hDiamond)
        ::DeleteObject(m_hDiamond);
    m_hDiamond = nullptr;
    m_imageBackground.Free();
    m_bShown = FALSE;
    m_bCreated = FALSE;
}

void CDARASDCentralGroup::Draw(CDC* pDC)
{
    const CDARASmartDockingSettings& settings = CDARASmartDockingManager::s_settings;
    HDC dc = pDC->GetSafeHdc();
    const CRect bounds(CPoint(0, 0), m_rectScreen.Size());
    // Whatever stays in the key colour disappears: a layered window drops that colour, and one
    // without layering is cut to its region.
    HBRUSH key = ::CreateSolidBrush(settings.m_clrTransparent);
    ::FillRect(dc, &bounds, key);
    ::DeleteObject(key);
    if (!m_imageBackground.IsEmpty()) {
        m_imageBackground.Draw(dc, CPoint(0, 0), settings.m_clrTransparent);
    } else if (m_hDiamond) {
        HBRUSH fill = ::CreateSolidBrush(m_clrFill);
        ::FillRgn(dc, m_hDiamond, fill);
        ::DeleteObject(fill);
        const CDARASDGroupArm& centre = m_arms[4];
        // With a built-in diamond, the outline of the base lights up for the centre arm, which
        // draws no frame of its own.
        const BOOL hotCentre =
            m_bCentre && centre.IsBuiltIn() && settings.m_uiMarkerBmpResID[0] == 0 && centre.IsShown() && centre.IsHot();
        HBRUSH frame = ::CreateSolidBrush(hotCentre ? kHighlight : m_clrBorder);
        ::FrameRgn(dc, m_hDiamond, frame, 1, 1);
        ::DeleteObject(frame);
    }
    CDC* cdc = pDC;
    for (int i = 0; i < 5; ++i) {
        if (i == 4 && !m_bCentre)
            continue;
        if (m_arms[i].m_bVisible)
            m_arms[i].Draw(cdc, FALSE);
    }
}

// Composes the base and then the arms into one bitmap that the caller deletes. The order counts,
// since arms overwrite the pixels under them.
HBITMAP CDARASDCentralGroup::CreateAlphaImage()
{
    const CDARASmartDockingSettings& settings = CDARASmartDockingManager::s_settings;
    const CSize size = m_rectScreen.Size();
    DWORD* bits = nullptr;
    HBITMAP image = MakeSection(size, &bits);
    if (!image)
        return nullptr;
    if (!m_imageBackground.IsEmpty()) {
        m_imageBackground.DrawAlpha(bits, size, CPoint(0, 0), 192, settings.m_clrTransparent);
    } else if (m_hDiamond) {
        // The diamond drawn opaque into a plain copy, then taken over.
        HDC dc = ::CreateCompatibleDC(nullptr);
        DWORD* plainBits = nullptr;
        // GDI fills don't set a usable alpha value, so the diamond is drawn into a scratch section
        // and its pixels are copied with alpha 255. Testing the region per pixel keeps those
        // outside the diamond transparent.
        HBITMAP plain = MakeSection(size, &plainBits);
        HGDIOBJ old = ::SelectObject(dc, plain);
        HBRUSH fill = ::CreateSolidBrush(m_clrFill);
        ::FillRgn(dc, m_hDiamond, fill);
        ::DeleteObject(fill);
        HBRUSH frame = ::CreateSolidBrush(m_clrBorder);
        ::FrameRgn(dc, m_hDiamond, frame, 1, 1);
        ::DeleteObject(frame);
        ::GdiFlush();
        for (int y = 0; y < size.cy; ++y)
            for (int x = 0; x < size.cx; ++x)
                if (::PtInRegion(m_hDiamond, x, y))
                    bits[static_cast<size_t>(y) * size.cx + x] =
                        0xFF000000u | (plainBits[static_cast<size_t>(y) * size.cx + x] & 0xFFFFFF);
        ::SelectObject(dc, old);
        ::DeleteObject(plain);
        ::DeleteDC(dc);
    }
    for (int i = 0; i < 5; ++i) {
        if (i == 4 && !m_bCentre)
            continue;
        if (m_arms[i].m_bVisible)
            m_arms[i].DrawAlpha(bits, size);
    }
    return image;
}

// The alpha look has to push a complete new image; other looks are simply invalidated and
// repainted through Draw.
void CDARASDCentralGroup::Redraw()
{
    if (!m_wnd.GetSafeHwnd())
        return;
    if (m_bLayered && CDARASmartDockingManager::IsAlphaLook()) {
        if (HBITMAP image = CreateAlphaImage()) {
            PushLayered(m_wnd.GetSafeHwnd(), image, m_rectScreen.Size(), 255);
            ::DeleteObject(image);
        }
        return;
    }
    m_wnd.Invalidate(FALSE);
}

void CDARASDCentralGroup::Show(BOOL bShow)
{
    m_bShown = bShow;
    for (int i = 0; i < 5; ++i)
        m_arms[i].Show(bShow && (i != 4 || m_bCentre));
    if (m_wnd.GetSafeHwnd())
        m_wnd.ShowWindow(bShow ? SW_SHOWNOACTIVATE : SW_HIDE);
    if (bShow)
        Redraw();
}

// Centres the group on the rectangle and tells whether it moved. A value of 1 or 0 for nCentre
// shows or hides the centre arm, and another value leaves it as it is. That change is made before
// the position is compared, so it takes effect even when the result is FALSE.
BOOL CDARASDCentralGroup::PlaceOn(const CRect& rect, int nCentre)
{
    if ((nCentre == 0 || nCentre == 1) && m_bCentre != (nCentre == 1)) {
        m_bCentre = nCentre == 1;
        m_arms[4].Show(m_bShown && m_bCentre);
        Redraw();
    }
    const CSize size = m_rectScreen.Size();
    // A group of 88 by 88 over a target from (100, 100) to (500, 400) goes to ((600 - 88) / 2,
    // (500 - 88) / 2) = (256, 206).
    const CPoint at((rect.left + rect.right - size.cx) >> 1, (rect.top + rect.bottom - size.cy) >> 1);
    if (at == m_rectScreen.TopLeft())
        return FALSE;
    m_rectScreen = CRect(at, size);
    for (auto& arm : m_arms)
        arm.PlaceOn(m_rectScreen);
    if (m_wnd.GetSafeHwnd())
        m_wnd.SetWindowPos(&CWnd::wndTopMost, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
    return TRUE;
}

CDARASmartDockingMarker* CDARASDCentralGroup::MarkerOf(int nMarker)
{
    // Arm numbers follow one another from sdCLEFT to sdCMIDDLE in the order of the array; other
    // numbers give null.
    return nMarker >= sdCLEFT && nMarker <= sdCMIDDLE ? &m_arms[nMarker - sdCLEFT] : nullptr;
}

void CDARASDCentralGroup::SetArms(DWORD dwEnabledAlignment)
{
    // Same order as the first four arms. The centre arm isn't touched here, as PlaceOn controls
    // it.
    const DWORD sides[4] = {CBRS_ALIGN_LEFT, CBRS_ALIGN_RIGHT, CBRS_ALIGN_TOP, CBRS_ALIGN_BOTTOM};
    for (int i = 0; i < 4; ++i)
        m_arms[i].m_bVisible = (dwEnabledAlignment & sides[i]) != 0;
    Redraw();
}

// ---- hint ----

BEGIN_MESSAGE_MAP(CDARASmartDockingHintWnd, CWnd)
    ON_WM_PAINT()
    ON_MESSAGE(WM_PRINTCLIENT, OnPrintClient)
    ON_WM_ERASEBKGND()
    ON_WM_CLOSE()
END_MESSAGE_MAP()

CDARASmartDockingHintWnd::~CDARASmartDockingHintWnd()
{
    Destroy();
}

BOOL CDARASmartDockingHintWnd::Create(CWnd* pOwner)
{
    // Kept so that Hide can repaint the owner at once.
    m_pOwner = pOwner;
    CDARAGlobals& g = DARAGlobals();
    m_bLayered = g.m_bIsLayeredSupported && g.m_nBitsPerPixel > 8;
    // Not topmost: the markers, which are, stay over it.
    if (!CWnd::CreateEx(WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE | (m_bLayered ? WS_EX_LAYERED : 0), SmartDockingClass(0),
                        L"", WS_POPUP, CRect(0, 0, 0, 0), pOwner, 0))
        return FALSE;
    if (m_bLayered)
        g.SetLayeredAttributes(GetSafeHwnd(), 0, 100, LWA_ALPHA);
    m_bUseCaptionColor = CDARASmartDockingManager::s_settings.m_bUseCaptionColor;
    return TRUE;
}

void CDARASmartDockingHintWnd::Destroy()
{
    if (GetSafeHwnd())
        DestroyWindow();
    m_bShown = m_bShaped = FALSE;
    m_rect.SetRectEmpty();
    m_rectTab.SetRectEmpty();
}

COLORREF CDARASmartDockingHintWnd::HintColor() const
{
    return m_bUseCaptionColor ? ::GetSysColor(COLOR_ACTIVECAPTION) : kMarkerFill;
}

void CDARASmartDockingHintWnd::PlaceShown(const CRect& rect)
{
    // Rectangle and flag are set before the window is touched, because the redraw below paints at
    // once and Paint does nothing while m_bShown is off.
    m_rect = rect;
    m_bShown = TRUE;
    if (!GetSafeHwnd())
        return;
    CWnd::SetWindowPos(&wndTop, rect.left, rect.top, rect.Width(), rect.Height(),
                       SWP_SHOWWINDOW | SWP_NOACTIVATE | SWP_NOREDRAW);
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void CDARASmartDockingHintWnd::ShowRect(const CRect& rect)
{
    // Called again and again as the cursor moves; an unchanged plain rectangle returns early and
    // doesn't flicker.
    if (m_bShown && !m_bShaped && rect == m_rect)
        return;
    if (GetSafeHwnd()) {
        // Hidden while its region and place change, so that no half-changed shape is seen;
        // PlaceShown brings it back.
        ShowWindow(SW_HIDE);
        if (m_bShaped)
            SetWindowRgn(nullptr, FALSE);
    }
    m_bShaped = FALSE;
    m_rectTab.SetRectEmpty();
    PlaceShown(rect);
}

void CDARASmartDockingHintWnd::ShowTabbedRect(const CRect& rectBar, int nTabOffset, int nTabWidth, int nTabHeight,
                                              BOOL bTabsOnTop)
{
    // Window coordinates for the pane and its tab. Take a pane of 200 by 100 at (300, 400) and a
    // tab at offset 10, 60 wide and 20 high. Below the pane, the tab is (10, 100) to (70, 120) and
    // the window ends at y 520. On top, the tab is (10, 0) to (70, 20), the body moves down by 20
    // and the window starts at y 380.
    CRect window = rectBar, tab, body(0, 0, rectBar.Width(), rectBar.Height());
    if (bTabsOnTop) {
        tab.SetRect(nTabOffset, 0, nTabOffset + nTabWidth, nTabHeight);
        body.OffsetRect(0, nTabHeight);
        window.top -= nTabHeight;
    } else {
        tab.SetRect(nTabOffset, rectBar.Height(), nTabOffset + nTabWidth, rectBar.Height() + nTabHeight);
        window.bottom += nTabHeight;
    }
    if (m_bShown && m_bShaped && window == m_rect && tab == m_rectTab)
        return;
    m_bShaped = TRUE;
    m_rectTab = tab;
    if (GetSafeHwnd()) {
        HRGN shape = ::CreateRectRgnIndirect(&body);
        HRGN tabPart = ::CreateRectRgnIndirect(&tab);
        ::CombineRgn(shape, shape, tabPart, RGN_OR);
        ::DeleteObject(tabPart);
        SetWindowRgn(shape, FALSE);  // the window owns the region now
    }
    PlaceShown(window);
}

void CDARASmartDockingHintWnd::Hide()
{
    if (!m_bShown)
        return;
    // m_bShaped is left alone, because the region is still on the window: the next ShowRect sees
    // the flag and takes the region off.
    m_bShown = FALSE;
    if (GetSafeHwnd())
        ShowWindow(SW_HIDE);
    // What the hint covered is painted again at once, not after the drag.
    for (CWnd* wnd : {m_pOwner, m_pDraggedWnd})
        if (wnd && wnd->GetSafeHwnd())
            wnd->RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    m_rect.SetRectEmpty();
    m_rectTab.SetRectEmpty();
}

void CDARASmartDockingHintWnd::OnPaint()
{
    CPaintDC dc(this);
    Paint(dc.GetSafeHdc());
}

LRESULT CDARASmartDockingHintWnd::OnPrintClient(WPARAM wParam, LPARAM)
{
    Paint(reinterpret_cast<HDC>(wParam));
    return 0;
}

void CDARASmartDockingHintWnd::Paint(HDC hdc)
{
    if (!m_bShown || !hdc)
        return;
    CRect client;
    GetClientRect(&client);
    const COLORREF colour = HintColor();
    // The screen depth is checked again at paint time, as it can change after the window was made.
    if (m_bLayered && DARAGlobals().m_nBitsPerPixel > 8) {
        HBRUSH brush = ::CreateSolidBrush(CDARADCPainter::ScaleColor(colour, 105));
        ::FillRect(hdc, &client, brush);
        ::DeleteObject(brush);
        return;
    }
    // Without a translucent layer, an inverted pattern keeps what is under
    // it readable.
    const COLORREF inverted = RGB(255 - GetRValue(colour), 255 - GetGValue(colour), 255 - GetBValue(colour));
    HBRUSH brush = ::CreateSolidBrush(CDARADCPainter::ScaleColor(inverted, 50));
    HGDIOBJ old = ::SelectObject(hdc, brush);
    ::PatBlt(hdc, client.left, client.top, client.Width(), client.Height(), PATINVERT);
    ::SelectObject(hdc, old);
    ::DeleteObject(brush);
}

BOOL CDARASmartDockingHintWnd::OnEraseBkgnd(CDC*)
{
    return TRUE;
}

void CDARASmartDockingHintWnd::OnClose() {}

// ---- manager ----

CDARASmartDockingManager::~CDARASmartDockingManager()
{
    Destroy();
}

// Decides the look in order of weight: a custom left marker image gives 0, then a style set on the
// dock manager, then the visual manager's choice. Value 2 is the shaded look throughout.
int CDARASmartDockingManager::GetTheme()
{
    if (s_settings.m_uiMarkerBmpResID[0] != 0)
        return 0;
    if (CDARADockManager::s_nSmartDockingStyle != 0)
        return CDARADockManager::s_nSmartDockingStyle;
    return CDARAVisualManager::GetInstance()->GetSmartDockingTheme();
}

// The shaded look always uses per-pixel alpha; the others do when the settings ask for it. Drawing
// code asks here to choose between pushing an image and plain painting.
BOOL CDARASmartDockingManager::IsAlphaLook()
{
    return GetTheme() == 2 || s_settings.m_bIsAlphaMarkers;
}

// Builds the full set afresh, hidden, ready for Start. The caller may pass derived classes; an
// object that isn't of the expected base is deleted and the call fails.
BOOL CDARASmartDockingManager::Create(CWnd* pOwner, CRuntimeClass* pMarkerRTC, CRuntimeClass* pGroupRTC)
{
    Destroy();
    m_nTheme = GetTheme();
    m_pOwner = pOwner;
    CObject* group = (pGroupRTC ? pGroupRTC : RUNTIME_CLASS(CDARASDCentralGroup))->CreateObject();
    m_pCentralGroup = DYNAMIC_DOWNCAST(CDARASDCentralGroup, group);
    if (!m_pCentralGroup) {
        delete group;
        return FALSE;
    }
    for (int i = 0; i < 4; ++i) {
        CObject* object = (pMarkerRTC ? pMarkerRTC : RUNTIME_CLASS(CDARASmartDockingMarker))->CreateObject();
        m_pSideMarkers[i] = DYNAMIC_DOWNCAST(CDARASmartDockingMarker, object);
        if (!m_pSideMarkers[i]) {
            delete object;
            // Removes the central group and the markers made so far, so a failed call leaves
            // nothing half built.
            Destroy();
            return FALSE;
        }
        m_pSideMarkers[i]->Create(i, pOwner);
    }
    m_pCentralGroup->Create(pOwner);
    m_hint.Create(pOwner);
    m_bCreated = TRUE;
    return TRUE;
}

void CDARASmartDockingManager::Destroy()
{
    // Stop comes first because it still uses the markers and the hint that are deleted below.
    Stop();
    for (auto*& marker : m_pSideMarkers) {
        delete marker;
        marker = nullptr;
    }
    delete m_pCentralGroup;
    m_pCentralGroup = nullptr;
    m_hint.Destroy();
    m_bCreated = FALSE;
}

CDARASmartDockingMarker* CDARASmartDockingManager::GetMarker(int nMarker) const
{
    // Numbers from sdLEFT to sdBOTTOM index the side markers directly; others go to the central
    // group, which gives null for a number it doesn't know.
    if (nMarker >= sdLEFT && nMarker <= sdBOTTOM)
        return m_pSideMarkers[nMarker];
    return m_pCentralGroup ? m_pCentralGroup->MarkerOf(nMarker) : nullptr;
}

// Begins a drag, and does nothing before Create or while one is already running. The side markers
// are placed from the area last given to SetDockArea.
void CDARASmartDockingManager::Start(CWnd* pDraggedWnd)
{
    if (!m_bCreated || m_bStarted)
        return;
    m_pDraggedWnd = pDraggedWnd;
    m_hint.SetDraggedWnd(pDraggedWnd);
    m_nHighlighted = sdNONE;
    // Sides are open by default. When the dragged window is a mini frame whose first bar is a
    // docking pane, that pane's own limits decide which side markers appear.
    m_dwEnabledAlignment = CBRS_ALIGN_ANY;
    if (auto* mini = DYNAMIC_DOWNCAST(CDARAMiniFrameWnd, pDraggedWnd))
        if (auto* pane = DYNAMIC_DOWNCAST(CDARADockingControlBar, mini->GetFirstControlBar()))
            m_dwEnabledAlignment = pane->GetEnabledAlignment();
    static const DWORD sides[4] = {CBRS_ALIGN_LEFT, CBRS_ALIGN_RIGHT, CBRS_ALIGN_TOP, CBRS_ALIGN_BOTTOM};
    for (int i = 0; i < 4; ++i) {
        m_pSideMarkers[i]->PlaceOn(m_rectOuter);
        m_pSideMarkers[i]->Show((m_dwEnabledAlignment & sides[i]) != 0);
    }
    // The diamond waits for ShowDiamond, as it needs a target to stand over.
    m_bCentralGroupShown = FALSE;
    m_bShown = TRUE;
    m_bStarted = TRUE;
}

void CDARASmartDockingManager::Stop()
{
    if (!m_bStarted)
        return;
    m_nHighlighted = sdNONE;
    m_hint.Hide();
    for (auto* marker : m_pSideMarkers)
        if (marker) {
            // Cleared here so the next drag doesn't open with a marker still lit from this one.
            marker->SetHot(FALSE);
            marker->Show(FALSE);
        }
    if (m_pCentralGroup)
        m_pCentralGroup->Show(FALSE);
    m_bCentralGroupShown = FALSE;
    m_bShown = FALSE;
    m_bStarted = FALSE;
}

// Hides or brings back the markers in the middle of a drag without ending it. The diamond returns
// only if it was wanted, which m_bCentralGroupShown remembers.
void CDARASmartDockingManager::Show(BOOL bShow)
{
    if (!m_bStarted || m_bShown == bShow)
        return;
    m_bShown = bShow;
    if (m_bCentralGroupShown && m_pCentralGroup)
        m_pCentralGroup->Show(bShow);
    static const DWORD sides[4] = {CBRS_ALIGN_LEFT, CBRS_ALIGN_RIGHT, CBRS_ALIGN_TOP, CBRS_ALIGN_BOTTOM};
    for (int i = 0; i < 4; ++i)
        if (m_dwEnabledAlignment & sides[i])
            m_pSideMarkers[i]->Show(bShow);
    if (!bShow) {
        m_nHighlighted = sdNONE;
        // A tab-shaped hint stays: the pane still joins there as a tab.
        if (!m_hint.IsShaped())
            m_hint.Hide();
    }
}

void CDARASmartDockingManager::TrackPoint(CPoint ptScreen)
{
    if (!m_bStarted)
        return;
    m_nHighlighted = sdNONE;
    // Counts down from the centre, so an arm of the diamond wins over a side marker where the two
    // overlap. The loop goes on after a hit, because the markers that were hot before must be
    // switched off.
    for (int n = sdCMIDDLE; n >= sdLEFT; --n) {
        CDARASmartDockingMarker* marker = GetMarker(n);
        if (!marker)
            continue;
        const BOOL hit = m_nHighlighted == sdNONE && marker->Contains(ptScreen);
        marker->SetHot(hit);
        if (hit)
            m_nHighlighted = n;
    }
}

void CDARASmartDockingManager::SetDockArea(const CRect& rectClient)
{
    // Kept even when no drag is running, as Start places the markers from it. The rectangle comes
    // in the owner's client coordinates and is stored in screen ones.
    m_rectOuter = rectClient;
    if (m_pOwner && m_pOwner->GetSafeHwnd())
        m_pOwner->ClientToScreen(&m_rectOuter);
    if (!m_bStarted)
        return;
    static const DWORD sides[4] = {CBRS_ALIGN_LEFT, CBRS_ALIGN_RIGHT, CBRS_ALIGN_TOP, CBRS_ALIGN_BOTTOM};
    for (int i = 0; i < 4; ++i) {
        m_pSideMarkers[i]->PlaceOn(m_rectOuter);
        m_pSideMarkers[i]->Show((m_dwEnabledAlignment & sides[i]) != 0);
    }
    if (m_pCentralGroup)
        m_pCentralGroup->PlaceOn(m_rectOuter, -1);
}

void CDARASmartDockingManager::PreviewRect(const CRect& rect)
{
    // A plain preview needs a marker under the cursor. The tabbed one below doesn't, since a pane
    // can also join tabs without a marker being hit.
    if (m_bStarted && m_bShown && m_nHighlighted != sdNONE)
        m_hint.ShowRect(rect);
}

void CDARASmartDockingManager::PreviewTabbedRect(const CRect& rectBar, int nTabOffset, int nTabWidth, int nTabHeight)
{
    if (m_bStarted)
        m_hint.ShowTabbedRect(rectBar, nTabOffset, nTabWidth, nTabHeight, CDARATabbedControlBar::s_bTabsOnTop);
}

void CDARASmartDockingManager::HidePreview()
{
    if (m_bStarted)
        m_hint.Hide();
}

void CDARASmartDockingManager::PlaceDiamond(const CRect& rectTarget, BOOL bCentre, DWORD dwEnabledAlignment)
{
    if (!m_bStarted || !m_pCentralGroup)
        return;
    m_pCentralGroup->SetArms(dwEnabledAlignment);
    // Once the diamond has moved, the marker found earlier may no longer be under the cursor, so
    // nothing counts as hit until the next TrackPoint.
    if (m_pCentralGroup->PlaceOn(rectTarget, bCentre ? 1 : 0))
        m_nHighlighted = sdNONE;
}

void CDARASmartDockingManager::ShowDiamond(BOOL bShow, DWORD dwEnabledAlignment)
{
    if (m_bStarted && m_bShown && m_pCentralGroup && bShow != m_bCentralGroupShown) {
        m_pCentralGroup->SetArms(dwEnabledAlignment);
        m_pCentralGroup->Show(bShow);
    }
    // Recorded even while the markers are hidden, so that Show can bring the diamond back later in
    // the state last asked for.
    m_bCentralGroupShown = bShow;
}

void CDARASmartDockingManager::AbortDrag()
{
    // Sent, not posted, so the dragged window has handled the message by the time this returns.
    // The manager's own state isn't changed here.
    if (m_bStarted && m_pDraggedWnd && m_pDraggedWnd->GetSafeHwnd())
        m_pDraggedWnd->SendMessage(WM_CANCELMODE);
}
