// Renderer frames pre-rendered at fixed sizes, so that skins drawn again and
// again at the same size (ribbon backgrounds, group buttons) are copied
// instead of being stretched each time.
#pragma once

#include "officeui/foundation/DARAControlRenderer.h"

class CDARABitmapCacheItem : public CObject {
public:
    CDARABitmapCacheItem() = default;

    // Renders every frame of the renderer at the size; a renderer without
    // frames (no bitmap, or an image rectangle of no height) gives none.
    void Create(const CSize& size, CDARAControlRenderer& renderer);
    void AddImage(HBITMAP hBitmap);
    void Draw(CDC* pDC, int x, int y, int nFrame, BYTE alpha = 255);
    void DrawStretchedHorz(CDC* pDC, const CRect& rect, int nLeft, int nRight, int nFrame, BYTE alpha = 255);
    int GetCount() const { return m_Images.GetCount(); }

    // The number of frames a renderer's bitmap holds.
    static int FrameCount(CDARAControlRenderer& renderer);

    CDARAImageStrip m_Images;
    BOOL m_bMirror = FALSE;
};

class CDARABitmapCache : public CObject {
public:
    CDARABitmapCache() = default;
    ~CDARABitmapCache() override;
    CDARABitmapCache(const CDARABitmapCache&) = delete;
    CDARABitmapCache& operator=(const CDARABitmapCache&) = delete;

    // -1 when the size is cached already, else the new item's index.
    int Cache(const CSize& size, CDARAControlRenderer& renderer);
    int CacheY(int nHeight, CDARAControlRenderer& renderer);
    int FindIndex(const CSize& size) const;
    CDARABitmapCacheItem* Get(int nIndex);
    void Clear();
    int GetCount() const { return static_cast<int>(m_arItems.GetSize()); }

private:
    CArray<CDARABitmapCacheItem*, CDARABitmapCacheItem*> m_arItems;
    CArray<CSize, CSize> m_arSizes;
};
