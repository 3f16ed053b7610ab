// The library's drawing helper for what a device context does not offer by
// itself (gradients, highlighting and greying, soft shadows, mirrored areas,
// anti-aliased ellipses, lines and rectangles that keep the alpha channel),
// and the colour arithmetic every look derives its tints with. Made on the
// stack around a CDC for one drawing.
#pragma once

#include "classlib/Afx.h"

class CDARADCPainter : public CObject {
public:
    explicit CDARADCPainter(CDC& dc) : m_dc(dc) {}
    ~CDARADCPainter() override = default;

    // While set the target keeps an alpha channel (glass, layered surfaces):
    // fills go through 32-bit layers with opaque alpha instead of GDI fills.
    static BOOL m_bIsDrawOnGlass;

    // ---- colour arithmetic ----
    static COLORREF ScaleColor(COLORREF clr, int nPercentage);
    static COLORREF ScaleColorChannels(COLORREF clr, double dRed, double dGreen, double dBlue);
    static COLORREF MixColors(COLORREF clr1, COLORREF clr2, int nPercentage1);
    static COLORREF InterpolateColor(COLORREF clrFrom, COLORREF clrTo, double dFactor);
    static void RgbToHls(COLORREF clr, double* pH, double* pS, double* pL);
    static COLORREF HlsToRgb(double H, double L, double S);
    static COLORREF HlsToRgbDegrees(double H, double L, double S);
    static void RgbToHsv(COLORREF clr, double* pH, double* pS, double* pV);
    static COLORREF HsvToRgb(double H, double S, double V);
    static COLORREF MixColorsHsv(COLORREF clr1, COLORREF clr2, double dLightness, int nWeight1, int nWeight2);
    static double HueToRgb(double m1, double m2, double h);
    static BYTE HueToRgbDegrees(float m1, float m2, float h);

    // ---- layer helpers ----
    static HBITMAP Create32BitDib(const CSize& size, LPVOID* ppBits);
    static HBITMAP CreateBitmap32(HBITMAP hBitmap, COLORREF clrTransparent);
    static void SetDibPixel(LPDWORD pBits, int cx, int cy, int x, int y, COLORREF clr);
    static void AlphaBlendOrBlt(CDC* pDstDC, const CRect& rectDst, CDC* pSrcDC, const CRect& rectSrc, BYTE nOpacity);
    static HBITMAP CreateShadowBitmap(int nDepth, COLORREF clr, int nMinBrightness, int nMaxBrightness);

    // ---- drawing ----
    BOOL HighlightArea(CRect rect, int nPercentage, COLORREF clrTransparent, int nTolerance, COLORREF clrBlend);
    BOOL GrayRect(CRect rect, int nPercentage, COLORREF clrTransparent, COLORREF clrDisabled);
    void MirrorRect(CRect rect, BOOL bHorz);
    void FillGradientBands(CRect rect, COLORREF clr1, COLORREF clr2, BOOL bHorz, int nStartFlat, int nEndFlat);
    void FillLinearGradient(CRect rect, COLORREF clr1, COLORREF clr2, BOOL bHorz, int nStartFlat = 0,
                            int nEndFlat = 0);
    void FillGradientEx(CRect rect, COLORREF clrStart, COLORREF clrFinish, int nAngle);
    void FillSplitGradient(CRect rect, COLORREF clr1Start, COLORREF clr1Finish, COLORREF clr2Start,
                           COLORREF clr2Finish, BOOL bHorz, int nPercentage);
    BOOL DrawGradientRing(CRect rect, COLORREF clrStart, COLORREF clrFinish, COLORREF clrBorder, int nAngle,
                          int nWidth, COLORREF clrFace);
    BOOL DrawDropShadow(CRect rect, int nDepth, int nMinBrightness, int nMaxBrightness, CBitmap* pBmpSaveBottom,
                        CBitmap* pBmpSaveSide, COLORREF clrBase, BOOL bRightShadow);
    void DrawPixelLine(int x1, int y1, int x2, int y2, COLORREF clr);
    void DrawEllipse(const CRect& rect, COLORREF clrFill, COLORREF clrBorder);
    void DrawPixelRect(const CRect& rect, COLORREF clrFill, COLORREF clrBorder);
    void SetAlphaChannel(const CRect& rect, BYTE bAlpha);

private:
    // Whether AlphaBlend is usable here: bound by the image strips and not
    // on the old consumer systems.
    static BOOL CanAlphaBlend();

    // Shallow copy of the pixel order: COLORREF 0x00BBGGRR to 0xAARRGGBB.
    static DWORD ToLayer(COLORREF clr, BYTE alpha = 0xFF)
    {
        return (static_cast<DWORD>(alpha) << 24) | (static_cast<DWORD>(GetRValue(clr)) << 16) |
               (static_cast<DWORD>(GetGValue(clr)) << 8) | GetBValue(clr);
    }

    CDC& m_dc;

    friend class CDARAPainterLayer;
};

// The painter's glass switch under the name the controls and the ribbon use.
inline BOOL& g_bDrawOnGlass = CDARADCPainter::m_bIsDrawOnGlass;
// ... and under the name the toolbars use.
inline BOOL& DARADrawOnGlass = CDARADCPainter::m_bIsDrawOnGlass;

// Saves the painter's glass switch and restores it when it ends.
class CDARAPainterSwitchScope {
public:
    explicit CDARAPainterSwitchScope(BOOL bOnGlass) : m_bOld(CDARADCPainter::m_bIsDrawOnGlass)
    {
        CDARADCPainter::m_bIsDrawOnGlass = bOnGlass;
    }
    virtual ~CDARAPainterSwitchScope() { CDARADCPainter::m_bIsDrawOnGlass = m_bOld; }
    CDARAPainterSwitchScope(const CDARAPainterSwitchScope&) = delete;
    CDARAPainterSwitchScope& operator=(const CDARAPainterSwitchScope&) = delete;

private:
    BOOL m_bOld;
};
