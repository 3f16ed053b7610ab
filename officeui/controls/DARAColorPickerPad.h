// One owner-drawn button for every colour surface of the more-colours dialog:
// the new/current preview, the luminance bar, the hue/saturation spectrum,
// and the colour and grey honeycombs. It keeps its colour as RGB and as hue,
// lightness and saturation, tracks the mouse and the arrow keys and tells
// its parent about every change with BN_CLICKED.
#pragma once

#include "classlib/Afx.h"

#include <vector>

// A hexagonal cell of a honeycomb: vertical left and right sides, points at
// top and bottom.
struct CDARAColorCell {
    POINT m_pts[6];
    COLORREF m_color = 0;
    COLORREF m_drawColor = 0;
    int m_x = 0, m_y = 0, m_size = 0;

    CDARAColorCell() = default;
    CDARAColorCell(int x, int y, int size, COLORREF color, COLORREF drawColor);
    BOOL HitTest(const CPoint& pt) const;
};

class CDARAColorPickerPad : public CButton {
public:
    enum Type { TypePreview = 0, TypeLuminance = 1, TypeSpectrum = 2, TypeHoneycomb = 3, TypeGreyHoneycomb = 4 };

    CDARAColorPickerPad() = default;
    ~CDARAColorPickerPad() override = default;

    void SetType(int nType) { m_nType = nType; }
    int GetType() const { return m_nType; }
    void SetPalette(CPalette* pPalette);
    void SetColor(COLORREF color);
    void SetRGB(BYTE r, BYTE g, BYTE b);
    void SetCurrentColor(COLORREF color) { m_colorCurrent = color; }
    void SetHLS(double hue, double lightness, double saturation, BOOL bRedraw = TRUE);
    void GetHLS(double* hue, double* lightness, double* saturation) const;
    void SetStripWidth(int nWidth);
    COLORREF GetColor() const { return m_color; }
    int GetStripWidth() const { return m_stripWidth; }
    // The honeycomb's cells (built on the first paint, rebuilt on a resize).
    const std::vector<CDARAColorCell>& GetCells() const { return m_arCells; }

    // The cells of a colour or grey honeycomb laid into a client rectangle.
    static std::vector<CDARAColorCell> BuildColorCells(const CRect& client, CPalette* pPalette = nullptr);
    static std::vector<CDARAColorCell> BuildGreyCells(const CRect& client, CPalette* pPalette = nullptr);
    // A colour component snapped to 0, 128, 192 or 255 within a tolerance.
    static int SnapComponent(int c, int tolerance);

    void DrawItem(LPDRAWITEMSTRUCT lpDIS) override;
    virtual void DrawMarker(CDC* pDC, const CRect& rect);

protected:
    BOOL PreCreateWindow(CREATESTRUCTW& cs) override;
    void PreSubclassWindow() override;

    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    void OnLButtonDblClk(UINT nFlags, CPoint point);
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    UINT OnGetDlgCode();
    void OnSetFocus(CWnd* pOldWnd);
    void OnKillFocus(CWnd* pNewWnd);
    void OnSize(UINT nType, int cx, int cy);
    BOOL OnEraseBkgnd(CDC* pDC);
    BOOL OnQueryNewPalette();
    void OnPaletteChanged(CWnd* pFocusWnd);
    DECLARE_MESSAGE_MAP()

private:
    CRect GetMarkerRect() const;
    // The strip's rows that carry the lightness scale.
    void GetLuminanceRange(int& top, int& bottom) const;
    double LightnessAt(int y) const;
    void HandlePoint(CPoint point);
    void Notify(UINT code);
    void RedrawMarkers(const CRect& oldMarker);
    void DrawSpectrum(CDC* pDC, const CRect& rect);
    void DrawHoneycomb(CDC* pDC);
    COLORREF FromHLS() const;

    int m_nType = TypeSpectrum;
    double m_lightness = 0.5;
    double m_saturation = 0;
    double m_hue = 0;
    COLORREF m_color = 0;
    COLORREF m_colorCurrent = 0;
    int m_stripWidth = 20;
    CPalette* m_pPalette = nullptr;
    CBitmap m_bmpSpectrum;
    std::vector<CDARAColorCell> m_arCells;
};
