// Scope objects that redirect drawing into an off-screen surface and put the
// result on the real DC when they end: the flicker-free buffer of paint
// handlers, and a layer whose drawing is blended on with a constant opacity.
#pragma once

#include "classlib/Afx.h"

#include <uxtheme.h>

class CDARABufferedDC {
public:
    CDARABufferedDC(CDC* pDC, CWnd* pWnd, BYTE nAlpha = 0);
    CDARABufferedDC(CDC* pDC, const CRect& rect, BYTE nAlpha = 0);
    virtual ~CDARABufferedDC();
    CDARABufferedDC(const CDARABufferedDC&) = delete;
    CDARABufferedDC& operator=(const CDARABufferedDC&) = delete;

    CDC* GetDrawDC() { return m_bMemDC ? &m_dcMem : m_pDC; }

    // Whether a compatible bitmap stands in when buffered painting is missing.
    static BOOL m_bUseMemoryBitmap;

private:
    void Begin();

    CDC* m_pDC;
    BOOL m_bMemDC = FALSE;
    HPAINTBUFFER m_hBufferedPaint = nullptr;
    CDC m_dcMem;
    CBitmap m_bmp;
    CBitmap* m_pOldBmp = nullptr;
    CRect m_rect;
    BYTE m_nAlpha = 0;
};

class CDARAAlphaLayerDC : public CDC {
public:
    CDARAAlphaLayerDC(CDC& dc, const CRect& rect, double dblOpacity);
    ~CDARAAlphaLayerDC() override;

    void Initialize();

private:
    HDC m_hTargetDC;
    CRect m_rect;
    HBITMAP m_hLayer = nullptr;
    HGDIOBJ m_hOldBitmap = nullptr;
    BYTE m_nOpacity;
    DWORD* m_pBits = nullptr;
};
