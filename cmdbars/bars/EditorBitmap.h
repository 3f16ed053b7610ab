// The pictures of the button image editor: 32-bit DIB sections in which
// ordinary images mark transparent pixels with one key colour and alpha
// images keep per-pixel alpha.
#pragma once

#include "classlib/Afx.h"

// The transparent key colour (red 255, green 254, blue 255).
constexpr COLORREF TKP_EDITOR_KEY_COLOR = 0xFFFEFF;

// A 32-bit DIB section of the size (bottom-up), all pixels zero; null on
// failure or for a size outside 1 to 256.
HBITMAP TKPCreateEditorDib(int width, int height);

class CTKPEditorBitmap {
public:
    CTKPEditorBitmap() = default;
    ~CTKPEditorBitmap();
    CTKPEditorBitmap(const CTKPEditorBitmap&) = delete;
    CTKPEditorBitmap& operator=(const CTKPEditorBitmap&) = delete;

    // A width x height picture filled with the key colour, the source drawn
    // at (x, y) when there is one; pixels of oldColor become newColor
    // (ordinary sources only). The alpha flag follows the source.
    BOOL CopyFrom(const CTKPEditorBitmap* source, int width, int height, int x = 0, int y = 0,
                  COLORREF oldColor = 0, COLORREF newColor = 0);
    // The same from a plain bitmap handle (clipboard, files).
    BOOL CopyFromBitmap(HBITMAP source, BOOL alpha, int width, int height, int x = 0, int y = 0,
                        COLORREF oldColor = 0, COLORREF newColor = 0);
    void Attach(HBITMAP bitmap, BOOL alpha);
    HBITMAP Detach();

    HBITMAP GetHandle() const { return m_hBitmap; }
    BOOL IsAlpha() const { return m_bAlpha; }
    CSize GetSize() const;
    // Pixels by picture coordinates (top row 0); outside: the key colour.
    COLORREF GetPixel(int x, int y) const;
    BYTE GetAlpha(int x, int y) const;
    void SetPixel(int x, int y, COLORREF color);
    // Every pixel of oldColor becomes newColor.
    void ReplaceColor(COLORREF oldColor, COLORREF newColor);
    // Pixels that differ from the reference and are not the key colour
    // become opaque (after GDI drew on an alpha image, which clears alpha).
    void MergeAlpha(const CTKPEditorBitmap& reference);

    HBITMAP m_hBitmap = nullptr;
    BOOL m_bAlpha = FALSE;

private:
    DWORD* PixelAddress(int x, int y) const;
};
