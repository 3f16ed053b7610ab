// Scoped GDI helpers for painting routines: window rectangles, selectors that
// put a pen, brush, font or bitmap into a DC and take it out again, and
// memory DCs that draw off-screen and copy the result back. Each restores
// what it changed when it goes out of scope.
#pragma once

#include "classlib/Afx.h"

class CTKPGradientColor;

class CTKPRectEmpty : public CRect {
public:
    CTKPRectEmpty() { SetRectEmpty(); }
};

// GetWindowRect; empty for a null handle or one that is not a window.
class CTKPRectOfWindow : public CRect {
public:
    explicit CTKPRectOfWindow(HWND hwnd);
    explicit CTKPRectOfWindow(const CWnd* wnd) : CTKPRectOfWindow(wnd ? wnd->GetSafeHwnd() : nullptr) {}
};

class CTKPRectOfClient : public CRect {
public:
    explicit CTKPRectOfClient(const CWnd* wnd);
};

// The cursor position in the window's client coordinates.
class CTKPClientCursorPos : public CPoint {
public:
    explicit CTKPClientCursorPos(const CWnd* wnd);
};

class CTKPBitmapSelector {
public:
    CTKPBitmapSelector(CDC* dc, CGdiObject* object);
    ~CTKPBitmapSelector();
    CTKPBitmapSelector(const CTKPBitmapSelector&) = delete;
    CTKPBitmapSelector& operator=(const CTKPBitmapSelector&) = delete;

private:
    HDC m_hDC = nullptr;
    HGDIOBJ m_hOld = nullptr;
};

class CTKPFontSelector {
public:
    CTKPFontSelector(CDC* dc, CFont* font);
    ~CTKPFontSelector();
    CTKPFontSelector(const CTKPFontSelector&) = delete;
    CTKPFontSelector& operator=(const CTKPFontSelector&) = delete;

private:
    HDC m_hDC = nullptr;
    HGDIOBJ m_hOld = nullptr;
};

// A solid one-pixel pen of its own, deleted when done.
class CTKPPenSelector {
public:
    CTKPPenSelector(HDC hdc, COLORREF color);
    ~CTKPPenSelector();
    CTKPPenSelector(const CTKPPenSelector&) = delete;
    CTKPPenSelector& operator=(const CTKPPenSelector&) = delete;
    COLORREF GetColor() const;

private:
    HDC m_hDC;
    HPEN m_hPen;
    HGDIOBJ m_hOld;
};

// A solid brush of its own, deleted when done.
class CTKPBrushSelector {
public:
    CTKPBrushSelector(HDC hdc, COLORREF color);
    ~CTKPBrushSelector();
    CTKPBrushSelector(const CTKPBrushSelector&) = delete;
    CTKPBrushSelector& operator=(const CTKPBrushSelector&) = delete;
    void SetColor(COLORREF color);

private:
    void Release();

    HDC m_hDC;
    HBRUSH m_hBrush = nullptr;
    HGDIOBJ m_hOld = nullptr;
};

// A memory DC (compatible with the DC, or the screen) with the caller's
// bitmap selected.
class CTKPCompatibleDC : public CDC {
public:
    CTKPCompatibleDC(CDC* dc, CBitmap* bitmap);
    ~CTKPCompatibleDC() override;

private:
    HGDIOBJ m_hOldBitmap = nullptr;
};

// Draws off-screen in the target's own coordinates; the rectangle is copied
// to the target when the object goes.
class CTKPOffscreenDC : public CDC {
public:
    CTKPOffscreenDC(HDC target, const RECT& rect);
    ~CTKPOffscreenDC() override;

private:
    HDC m_hTarget;
    CRect m_rect;
    HBITMAP m_hBitmap = nullptr;
    HGDIOBJ m_hOldBitmap = nullptr;
};

// Draws off-screen with (0, 0) at the rectangle's top-left corner, on an
// optional gradient background; copied to the target when the object goes.
class CTKMemDC : public CDC {
public:
    CTKMemDC(CDC* target, const RECT& rect, const CTKPGradientColor& background, BOOL horizontal = FALSE);
    ~CTKMemDC() override;
    BOOL IsValid() const { return m_bValid; }
    const CRect& GetRect() const { return m_rect; }

private:
    CDC* m_pTarget;
    BOOL m_bValid = FALSE;
    CRect m_rect;
    HBITMAP m_hBitmap = nullptr;
    HGDIOBJ m_hOldBitmap = nullptr;
};
