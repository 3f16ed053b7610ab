/*
 * Renders the frames of a control renderer once at a given size into 32-bit bitmaps and draws from
 * these afterwards. The cache keeps two parallel arrays, items and sizes, so an index found in one
 * is valid in the other. Cache builds an item through Create, which takes the number of frames
 * from FrameCount and hands the rendered bitmaps to AddImage. Clear deletes the items, so a
 * pointer got from Get must not be used after it.
 */
#include "officeui/visualmanagers/DARABitmapCache.h"

#include <cstdint>

int CDARABitmapCacheItem::FrameCount(CDARAControlRenderer& renderer)
{
    CDARAImageStrip& strip = renderer.GetImageStrip();
    // A count other than 1 is returned as it is. A single bitmap 88 pixels high with an image
    // rectangle 22 high gives 88 / 22 = 4 frames; a remainder is dropped.
    int count = strip.GetCount();
    if (count == 1) {
        // One image: the frames are stacked in it. An image rectangle of no
        // height holds no frame (and must not be divided by).
        const int frameHeight = renderer.GetParams().m_rectImage.Height();
        BITMAP info = {};
        if (frameHeight <= 0 || !strip.GetImageWell() ||
            !::GetObject(strip.GetImageWell(), sizeof(info), &info))
            return 0;
        count = info.bmHeight / frameHeight;
    }
    return count;
}

void CDARABitmapCacheItem::Create(const CSize& size, CDARAControlRenderer& renderer)
{
    m_Images.Clear();
    const int frames = FrameCount(renderer);
    if (frames < 1 || size.cx <= 0 || size.cy <= 0)
        return;
    m_Images.SetImageSize(size);
    m_Images.SetTransparentColor((COLORREF)-1);

    m_bMirror = renderer.IsMirror();
    // Paired with the second Mirror call after the loop; a return added between the two would
    // leave the renderer changed for its owner.
    if (m_bMirror)
        renderer.Mirror();
    const bool opaque = renderer.GetImageStrip().GetBitsPerPixel() < 32;
    HDC screen = ::GetDC(nullptr);
    HDC memory = ::CreateCompatibleDC(screen);
    ::ReleaseDC(nullptr, screen);
    for (int i = 0; i < frames && memory; ++i) {
        BITMAPINFO bmi = {};
        bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        bmi.bmiHeader.biWidth = size.cx;
        bmi.bmiHeader.biHeight = size.cy;
        bmi.bmiHeader.biPlanes = 1;
        bmi.bmiHeader.biBitCount = 32;
        bmi.bmiHeader.biCompression = BI_RGB;
        void* bits = nullptr;
        HBITMAP dib = ::CreateDIBSection(nullptr, &bmi, DIB_RGB_COLORS, &bits, nullptr, 0);
        // Frames rendered before the failure are kept, so GetCount can be lower than FrameCount.
        if (!dib)
            break;
        HGDIOBJ old = ::SelectObject(memory, dib);
        {
            CDC dc;
            dc.Attach(memory);
            renderer.Draw(&dc, CRect(0, 0, size.cx, size.cy), i, 255);
            // Without this the CDC destructor would delete the memory DC, which the next frame
            // still needs.
            dc.Detach();
        }
        ::GdiFlush();
        // A skin without an alpha channel is opaque; what GDI drew into the
        // copy carries no alpha, which would blend the copy away.
        if (opaque && bits) {
            auto* pixel = static_cast<uint32_t*>(bits);
            // Sets only the alpha byte: 0x00336699 becomes 0xFF336699. The pixels can be walked as
            // one run because 32-bit rows have no padding.
            for (long n = static_cast<long>(size.cx) * size.cy; n > 0; --n, ++pixel)
                *pixel |= 0xFF000000u;
        }
        ::SelectObject(memory, old);
        AddImage(dib);
        ::DeleteObject(dib);
    }
    if (memory)
        ::DeleteDC(memory);
    if (m_bMirror)
        renderer.Mirror();
}

void CDARABitmapCacheItem::AddImage(HBITMAP hBitmap)
{
    // The caller keeps ownership of hBitmap; the working copy is deleted here.
    HBITMAP copy = CDARAImageStrip::CopyBitmap(hBitmap);
    if (copy) {
        m_Images.AddImage(copy, TRUE);
        ::DeleteObject(copy);
    }
}

void CDARABitmapCacheItem::Draw(CDC* pDC, int x, int y, int nFrame, BYTE alpha)
{
    const CSize size = m_Images.GetImageSize();
    m_Images.DrawImageAligned(pDC, CRect(CPoint(x, y), size), nFrame, 0, 0, CRect(0, 0, 0, 0), alpha);
}

void CDARABitmapCacheItem::DrawStretchedHorz(CDC* pDC, const CRect& rect, int nLeft, int nRight, int nFrame,
                                             BYTE alpha)
{
    // Only the width follows rect; the height is the cached one. With w = 20, nLeft = 3, nRight =
    // 4 and a rect from 0 to 100, unmirrored source columns 0-3 go to 0-3, 16-20 to 96-100, and
    // 3-16 fill 3-96.
    const CSize size = m_Images.GetImageSize();
    const int w = size.cx, h = size.cy;
    if (nLeft >= 1) {
        const CRect src = m_bMirror ? CRect(w - nLeft, 0, w, h) : CRect(0, 0, nLeft, h);
        m_Images.DrawImageAligned(pDC, CRect(rect.left, rect.top, rect.left + nLeft, rect.top + h), nFrame, 0, 0,
                                  src, alpha);
    }
    if (nRight >= 1) {
        const CRect src = m_bMirror ? CRect(0, 0, nRight, h) : CRect(w - nRight, 0, w, h);
        m_Images.DrawImageAligned(pDC, CRect(rect.right - nRight, rect.top, rect.right, rect.top + h), nFrame, 2,
                                  0, src, alpha);
    }
    const CRect middle(rect.left + nLeft, rect.top, rect.right - nRight, rect.top + h);
    if (middle.Width() > 0 && w - nLeft - nRight > 0)
        m_Images.DrawImageAligned(pDC, middle, nFrame, 3, 0, CRect(nLeft, 0, w - nRight, h), alpha);
}

CDARABitmapCache::~CDARABitmapCache()
{
    Clear();
}

int CDARABitmapCache::Cache(const CSize& size, CDARAControlRenderer& renderer)
{
    // The size alone is the key, so renderers that differ need caches of their own. An item that
    // got no frames is stored too and keeps its size taken until Clear.
    if (FindIndex(size) >= 0)
        return -1;
    auto* item = new CDARABitmapCacheItem;
    item->Create(size, renderer);
    m_arItems.Add(item);
    m_arSizes.Add(size);
    return static_cast<int>(m_arItems.GetSize()) - 1;
}

int CDARABitmapCache::CacheY(int nHeight, CDARAControlRenderer& renderer)
{
    // Takes the width of the renderer's image rectangle, so only the height is the caller's
    // choice.
    return Cache(CSize(renderer.GetParams().m_rectImage.Width(), nHeight), renderer);
}

int CDARABitmapCache::FindIndex(const CSize& size) const
{
    for (INT_PTR i = 0; i < m_arSizes.GetSize(); ++i)
        if (m_arSizes[i] == size)
            return static_cast<int>(i);
    return -1;
}

CDARABitmapCacheItem* CDARABitmapCache::Get(int nIndex)
{
    if (nIndex < 0 || nIndex >= m_arItems.GetSize())
        return nullptr;
    return m_arItems[nIndex];
}

void CDARABitmapCache::Clear()
{
    for (INT_PTR i = 0; i < m_arItems.GetSize(); ++i)
        delete m_arItems[i];
    // Both arrays are emptied together to keep their indices matched.
    m_arItems.RemoveAll();
    m_arSizes.RemoveAll();
}
