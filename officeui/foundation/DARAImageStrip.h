// A row of equally sized images in one bitmap (toolbar buttons, menu images,
// glyphs, skin parts): loaded from bitmap or PNG resources or files, with
// derived copies for drawing (faded, shadow), effects, scaling and
// mirroring. 32-bit images are kept with premultiplied alpha.
#pragma once

#include "classlib/Afx.h"

#include <memory>

// The handles a caller keeps between PrepareDrawing and EndDrawing.
struct CDARAImageDrawInfo {
    HBITMAP hbmMask = nullptr;
    HBITMAP hbmMaskOld = nullptr;
    HBITMAP hbmSourceOld = nullptr;
};

class CDARAImageStrip : public CObject {
public:
    CDARAImageStrip();
    ~CDARAImageStrip() override;
    CDARAImageStrip(const CDARAImageStrip&) = delete;
    CDARAImageStrip& operator=(const CDARAImageStrip&) = delete;

    // ---- loading and adding ----
    BOOL Load(LPCTSTR lpszResourceName, HINSTANCE hinstRes, BOOL bAdd);
    BOOL Load(UINT uiResID, HINSTANCE hinstRes, BOOL bAdd)
    {
        return Load(MAKEINTRESOURCE(uiResID), hinstRes, bAdd);
    }
    BOOL LoadFromFile(LPCTSTR lpszPath);
    void ReloadImages();
    int GetFirstImageOfResource(UINT uiResID) const;
    int AddImage(HBITMAP hbmp, BOOL bSetBitPerPixel = FALSE);
    int AddIcon(HICON hIcon, BOOL bAlpha = FALSE);
    BOOL ReplaceImage(int nIndex, HBITMAP hbmp);
    void UpdateCount();
    void RefreshFromBitmap();
    BOOL Clear();
    BOOL CopyTo(CDARAImageStrip& dest);
    BOOL CopyAsShared(CDARAImageStrip& dest);
    HICON ExtractIcon(int nIndex);
    BOOL CopyImageToClipboard(int nIndex);

    // ---- colour preparation ----
    BOOL MapTo3dColors(BOOL bRGBQuad, COLORREF clrSrc = (COLORREF)-1, COLORREF clrDest = (COLORREF)-1);
    static BOOL MapTo3dColors(HBITMAP& hbmp, BOOL bRGBQuad, COLORREF clrSrc, COLORREF clrDest);
    static COLORREF MapToSysColor(COLORREF color, BOOL bUseRGBQUAD);
    static COLORREF MapFromSysColor(COLORREF color, BOOL bUseRGBQUAD);
    static BOOL PreMultiplyAlpha(HBITMAP hbmp, BOOL bAutoCheckPremlt);
    BOOL PreMultiplyAlpha(HBITMAP hbmp);
    static HBITMAP CopyBitmap(HBITMAP hbmp);
    static BOOL IsAlphaBlendSupported();
    // The size of an icon's colour bitmap; 0 x 0 when it has none.
    static CSize GetIconBitmapSize(HICON hIcon);
    static void EnableRTL(BOOL bIsRTL) { s_bIsRTL = bIsRTL; }
    static BOOL IsRTL() { return s_bIsRTL; }

    // ---- drawing ----
    BOOL PrepareDrawing(CDARAImageDrawInfo& info, CSize sizeDest, BOOL bFadeInactive);
    void EndDrawing(CDARAImageDrawInfo& info);
    BOOL DrawImage(CDC* pDC, int x, int y, int iImage, BOOL bHilite, BOOL bDisabled,
                   BOOL bIndeterminate, BOOL bShadow, BOOL bInactive, BYTE alphaSrc = 255);
    BOOL DrawImageAligned(CDC* pDC, const CRect& rectDest, int iImage, int nHorzAlign, int nVertAlign,
                          CRect rectSrc, BYTE alphaSrc);
    static void DrawTransparent(HDC hdcDest, int nXDest, int nYDest, int nWidth, int nHeight, CDC* pDcImage,
                                int nXSrc, int nYSrc, COLORREF colorTransparent, int nWidthDest = -1,
                                int nHeightDest = -1);
    static void FillDitheredRect(CDC* pDC, const CRect& rect);
    void CreateMask(int iImage, BOOL bHilight, BOOL bHilightShadow);
    BOOL CreateDerivedImage(int nKind);
    // The faded copy of a low-colour image: a 32-bit copy of the bitmap in
    // which every pixel but those of the transparent colour (the face colour
    // when none is given) is lightened by the percentage. Null when the copy
    // cannot be made; the caller frees it.
    static HBITMAP CreateFadedCopy(HBITMAP hbmSource, COLORREF clrTransparent,
                                   int nPercentage = s_nDefaultFadePercentage);
    // Makes the faded and shadow copies the strip holds again when the
    // library's colours changed since they were made.
    void RefreshDerivedImages();
    BOOL GrayImages(int nGrayPercentage);

    // ---- transforms ----
    static BOOL MirrorBitmap(HBITMAP& hbmp, int cxImage);
    BOOL Mirror();
    static BOOL FlipBitmapVertically(HBITMAP& hbmp, int cyImage);
    BOOL FlipVertically();
    void RecolorImages(COLORREF clrBase, COLORREF clrTarget);
    BOOL ConvertTo32Bits(COLORREF clrTransparent);
    static HRGN CreateRegionFromImage(HBITMAP bmp, COLORREF clrTransparent);
    BOOL ResizeImages(double dblScale);

    // ---- accessors ----
    void SetImageSize(SIZE size) { m_sizeImage = size; }
    CSize GetImageSize() const { return m_sizeImage; }
    void SetTransparentColor(COLORREF clr) { m_clrTransparent = clr; }
    COLORREF GetTransparentColor() const { return m_clrTransparent; }
    void SetMapTo3DColors(BOOL b) { m_bMapTo3DColors = b; }
    BOOL GetMapTo3DColors() const { return m_bMapTo3DColors; }
    void SetFadePercentage(int n) { m_nFadePercentage = n; }
    int GetFadePercentage() const { return m_nFadePercentage; }
    void SetFadeDeepImages(BOOL b) { m_bFadeDeepImages = b; }
    BOOL GetFadeDeepImages() const { return m_bFadeDeepImages; }
    void SetPreMultiplyAutoCheck(BOOL b) { m_bAutoCheckPremlt = b; }
    BOOL GetPreMultiplyAutoCheck() const { return m_bAutoCheckPremlt; }
    void SetCreateMonoDC(BOOL b) { m_bCreateMonoDC = b; }
    BOOL GetCreateMonoDC() const { return m_bCreateMonoDC; }
    int GetCount() const { return m_iCount; }
    int GetBitsPerPixel() const { return m_nBitsPerPixel; }
    HBITMAP GetImageWell() const { return m_hbmImageWell; }
    HBITMAP GetFadedImageWell() const { return m_hbmImageLight; }
    HBITMAP GetShadowImageWell() const { return m_hbmImageShadow; }
    BOOL IsModified() const { return m_bModified; }
    BOOL IsReadOnly() const { return m_bReadOnly; }
    BOOL IsShared() const { return m_bShared; }
    BOOL IsLoadedFromFile() const { return m_bUserImagesList; }
    double GetScale() const { return m_dblScale; }
    COLORREF GetSavedTransparentColor() const { return m_clrTransparentOriginal; }
    CRect GetLastDrawnRect() const { return m_rectLastDraw; }

    // Class-wide switches.
    static BOOL s_bMultiThreaded;
    static const BYTE s_nDisabledImageAlpha = 127;
    static const BYTE s_nFadedImageAlpha = 150;
    // How much a faded copy lightens an image unless a strip is told otherwise.
    static const int s_nDefaultFadePercentage = 130;
    static double s_dblColorTolerance;

private:
    static void InitialiseClass();
    static CDC& SourceDC();
    static CDC& MaskDC();
    HBITMAP LoadResourceBitmap(LPCTSTR name, HINSTANCE instance, UINT extraFlags, BOOL mapColors);
    void PrepareLoaded(HBITMAP& bitmap, int bitsPerPixel);
    // LoadFromFile, mirroring for right-to-left only when asked.
    BOOL LoadFile(LPCTSTR lpszPath, BOOL bMirror);
    void DeleteDerived();
    void SetWell(HBITMAP hbmp);
    // Fills a new bitmap from the DC holding the source; FALSE when it cannot.
    static BOOL FillCopy(HDC dst, HBITMAP copy, HDC src, int width, int height);
    // A copy of the bitmap with the colours mapped; NULL on any failure.
    static HBITMAP MappedCopy(HBITMAP hbmp, BOOL bRGBQuad, COLORREF clrSrc, COLORREF clrDest);
    COLORREF EffectiveTransparent() const;

    struct SharedBitmap;

    CSize m_sizeImage = CSize(16, 15);
    CSize m_sizeImageOriginal = CSize(0, 0);
    CSize m_sizeImageDest = CSize(0, 0);
    HBITMAP m_hbmImageWell = nullptr;
    HBITMAP m_hbmImageLight = nullptr;
    HBITMAP m_hbmImageShadow = nullptr;
    BOOL m_bUserImagesList = FALSE;
    CString m_strUDLPath;
    BOOL m_bModified = FALSE;
    int m_iCount = 0;
    CList<UINT, UINT> m_lstOrigResIds;
    CList<HINSTANCE, HINSTANCE> m_lstOrigResInstances;
    CMap<UINT, UINT, int, int> m_mapOrigResOffsets;
    BOOL m_bStretch = FALSE;
    CDC m_dcMem;
    CBitmap m_bmpMem;
    CBitmap* m_pBmpOriginal = nullptr;
    COLORREF m_clrTransparent = (COLORREF)-1;
    COLORREF m_clrTransparentOriginal = (COLORREF)-1;
    BOOL m_bReadOnly = FALSE;
    BOOL m_bShared = FALSE;
    COLORREF m_clrImageShadow = 0;
    BOOL m_bFadeInactive = FALSE;
    int m_nBitsPerPixel = 0;
    BOOL m_bIsGray = FALSE;
    int m_nGrayPercentage = 0;
    int m_nFadePercentage = s_nDefaultFadePercentage;
    BOOL m_bMapTo3DColors = TRUE;
    BOOL m_bFadeDeepImages = FALSE;
    CRect m_rectLastDraw;
    CRect m_rectSubImage;
    BOOL m_bAutoCheckPremlt = FALSE;
    BOOL m_bCreateMonoDC = TRUE;
    double m_dblScale = 1.0;

    // The library's colours count (g_nBarColorsVersion) the derived copies
    // were made at.
    int m_nDerivedColorsVersion = -1;

    // A shared view keeps the source's bitmap alive through this count, so
    // the view stays valid when its source reloads or goes away.
    std::shared_ptr<SharedBitmap> m_sharedWell;

    static BOOL s_bInitialised;
    static BOOL s_bIsRTL;
    static CRITICAL_SECTION s_lock;
};
