// Draws a control part of any size from a small skin bitmap cut into nine
// parts (corners at their size, sides and interior stretched or aligned),
// and a renderer whose skin is a generated soft shadow.
#pragma once

#include "officeui/foundation/DARAImageStrip.h"

class CDARAControlRendererParams {
public:
    CDARAControlRendererParams() { Reset(); }
    CDARAControlRendererParams(LPCTSTR lpszResID, const CRect& rectImage, const CRect& rectCorners,
                               const CRect& rectSides, const CRect& rectInter);
    CDARAControlRendererParams(const CDARAControlRendererParams& rSrc) { *this = rSrc; }

    void Reset();
    LPCTSTR GetResourceID() const;
    void SetResourceID(LPCTSTR lpszID);
    void SetBaseColors(COLORREF clrBase, COLORREF clrTarget)
    {
        m_clrBase = clrBase;
        m_clrTarget = clrTarget;
    }
    CDARAControlRendererParams& operator=(const CDARAControlRendererParams& rSrc);

    UINT m_uiBmpResID = 0;
    CString m_strBmpResID;
    CRect m_rectImage;
    CRect m_rectCorners;
    CRect m_rectSides;
    CRect m_rectInter;
    COLORREF m_clrTransparent = 0xFF000000;
    BOOL m_bPreMultiplyCheck = TRUE;
    COLORREF m_clrBase = (COLORREF)-1;
    COLORREF m_clrTarget = (COLORREF)-1;
};

class CDARAControlRenderer : public CObject {
    DECLARE_DYNCREATE(CDARAControlRenderer)
public:
    CDARAControlRenderer() = default;
    ~CDARAControlRenderer() override;

    virtual BOOL Create(const CDARAControlRendererParams& params, BOOL bFlipvert);
    virtual void Draw(CDC* pDC, CRect rect, UINT index = 0, BYTE alphaSrc = 255);
    virtual void DrawFrame(CDC* pDC, CRect rect, UINT index, BYTE alphaSrc);
    virtual BOOL FillInterior(CDC* pDC, CRect rect, int nHorz, int nVert, UINT index, BYTE alphaSrc);
    virtual BOOL FillInterior(CDC* pDC, CRect rect, UINT index, BYTE alphaSrc);
    // One frame's whole picture aligned in the rectangle (0 left or top,
    // 1 centre, 2 right or bottom, 3 stretch), not cut into parts.
    BOOL DrawImage(CDC* pDC, CRect rect, UINT index, int nHorz, int nVert, BYTE alphaSrc);
    virtual BOOL ReLoad();
    virtual BOOL Mirror();
    virtual void CleanUp();
    virtual BOOL CopyTo(CDARAControlRenderer& dest);
    BOOL SmoothResize(double dblScale);
    // Scales the skin to the screen: as SmoothResize, and the corner and
    // side margins grow with it, so that the stretched parts keep their
    // share of the bigger image.
    BOOL ResizeImages(double dblScale);

    const CDARAControlRendererParams& GetParams() const { return m_Params; }
    CDARAImageStrip& GetImageStrip() { return m_Strip; }
    BOOL IsMirror() const { return m_bMirror; }
    BOOL IsScaled() const { return m_bIsScaled; }
    // Whether a skin bitmap is loaded (Create also succeeds without one).
    BOOL IsValid() const { return m_Strip.GetImageWell() != nullptr; }

protected:
    // The source rectangle of a state and the strip index that holds it.
    CRect StateSource(UINT index, int& image) const;
    void DrawPart(CDC* pDC, const CRect& dest, const CRect& src, int image, int horz, int vert, BYTE alpha);

    CDARAImageStrip m_Strip;
    CDARAControlRendererParams m_Params;
    BOOL m_bMirror = FALSE;
    BOOL m_bIsScaled = FALSE;
};

class CDARAShadowRenderer : public CDARAControlRenderer {
    DECLARE_DYNCREATE(CDARAShadowRenderer)
public:
    CDARAShadowRenderer() = default;

    BOOL Create(const CDARAControlRendererParams& params, BOOL bFlipvert) override;
    void Draw(CDC* pDC, CRect rect, UINT index = 0, BYTE alphaSrc = 255) override;
    void DrawFrame(CDC* pDC, CRect rect, UINT index, BYTE alphaSrc) override;
    BOOL ReLoad() override { return FALSE; }
    BOOL CopyTo(CDARAControlRenderer& dest) override;
    virtual BOOL Create(int nDepth, COLORREF clrBase, int iMinBrightness, int iMaxBrightness, BOOL bCanMirror);

    int GetDepth() const { return m_nDepth; }

protected:
    int m_nDepth = 0;
    COLORREF m_clrBase = 0;
    int m_iMinBrightness = 0;
    int m_iMaxBrightness = 100;
};
