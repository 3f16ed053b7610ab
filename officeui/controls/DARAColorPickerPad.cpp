/*
 * Draws a colour surface as an owner-drawn button and turns mouse and arrow keys into a colour.
 * The type selects a preview, a luminance strip, a spectrum or one of two honeycombs. The state is
 * a colour plus its hue, lightness and saturation as 0..1 values, which the setters and input
 * handlers update together. User input changes the state, marks the old and new marker areas for
 * repainting and sends BN_CLICKED to the parent, which reads the result back; the setters send
 * nothing. The honeycomb's cells and the spectrum's bitmap are built on first paint and dropped
 * when the size changes.
 */
#include "officeui/controls/DARAColorPickerPad.h"

#include "officeui/foundation/DARADCPainter.h"
#include "officeui/foundation/DARAGlobals.h"

#include <cmath>

namespace {

const double kPi = 3.14159265358979323846;

// Above 8 bits per pixel colours are drawn directly; at 8 or fewer they go through the palette.
bool DeepDisplay()
{
    return DARAGlobals().m_nBitsPerPixel > 8;
}

// The colour a cell is drawn in: its own colour, or on a palette display the
// nearest palette entry to the colour before snapping.
COLORREF DrawColorFor(COLORREF color, COLORREF unsnapped, CPalette* pPalette)
{
    if (!pPalette || !pPalette->GetSafeHandle() || DeepDisplay())
        return color;
    return PALETTEINDEX(::GetNearestPaletteIndex(*pPalette, unsnapped));
}

COLORREF Snap(COLORREF clr, int tolerance)
{
    return RGB(CDARAColorPickerPad::SnapComponent(GetRValue(clr), tolerance),
               CDARAColorPickerPad::SnapComponent(GetGValue(clr), tolerance),
               CDARAColorPickerPad::SnapComponent(GetBValue(clr), tolerance));
}

// A hexagon's vertices around a centre for a size.
void Hexagon(POINT* pts, int x, int y, int size)
{
    // The size is the width between the two upright sides, and 0.57735026 is 1 / sqrt(3), the
    // ratio of side to width in a regular hexagon. For size 20 the side is 11, so d is 5 and h is
    // 10: the upright sides run from y - 5 to y + 5, and the tips lie at y - 10 and y + 10.
    const int d = static_cast<int>(size * 0.57735026) / 2;
    const int h = size / 2;
    const POINT p[6] = {{x - h, y - d}, {x, y - h}, {x + h, y - d}, {x + h, y + d}, {x, y + h}, {x - h, y + d}};
    memcpy(pts, p, sizeof(p));
}

// Draws the outline only: the null brush leaves the cell's fill in place. The old pen and brush go
// back before the local pen is destroyed, as GDI does not delete a selected object.
void FrameHexagon(CDC* pDC, int x, int y, int size, COLORREF color, int width)
{
    POINT pts[6];
    Hexagon(pts, x, y, size);
    CPen pen(PS_SOLID, width, color);
    CPen* oldPen = pDC->SelectObject(&pen);
    HGDIOBJ oldBrush = ::SelectObject(pDC->GetSafeHdc(), ::GetStockObject(NULL_BRUSH));
    pDC->Polygon(pts, 6);
    ::SelectObject(pDC->GetSafeHdc(), oldBrush);
    pDC->SelectObject(oldPen);
}

}  // namespace

// ---------------------------------------------------------------- cells

CDARAColorCell::CDARAColorCell(int x, int y, int size, COLORREF color, COLORREF drawColor)
    : m_color(color), m_drawColor(drawColor), m_x(x), m_y(y), m_size(size)
{
    // The vertices are computed once, and both painting and hit testing use them, so the two
    // agree.
    Hexagon(m_pts, x, y, size);
}

// Tests against the hexagon itself, not its bounding box, which overlaps the neighbouring cells.
// If the region cannot be made, the answer is FALSE.
BOOL CDARAColorCell::HitTest(const CPoint& pt) const
{
    HRGN rgn = ::CreatePolygonRgn(m_pts, 6, WINDING);
    const BOOL inside = rgn && ::PtInRegion(rgn, pt.x, pt.y);
    if (rgn)
        ::DeleteObject(rgn);
    return inside;
}

// Pulls a component to 0, 128, 192 or 255 when it lies closer than t. With t = 16, 10 becomes 0,
// 120 becomes 128, 200 becomes 192, 245 becomes 255, and 60 stays. The comparison is strict, so 16
// itself stays too. A tolerance of 0 turns snapping off.
int CDARAColorPickerPad::SnapComponent(int c, int t)
{
    if (t == 0)
        return c;
    if (c < t)
        return 0;
    if (c > 255 - t)
        return 255;
    if (std::abs(c - 128) < t)
        return 128;
    if (std::abs(c - 192) < t)
        return 192;
    return c;
}

// Builds a white centre cell and six rings round it, 1 + 6 * (1 + 2 + 3 + 4 + 5 + 6) = 127 cells
// in all.
std::vector<CDARAColorCell> CDARAColorPickerPad::BuildColorCells(const CRect& clientIn, CPalette* pPalette)
{
    CRect client = clientIn;
    // Cuts the area to a centred square: 200 by 130 loses 35 on the left and right and becomes 130
    // by 130.
    if (client.Width() > client.Height())
        client.DeflateRect((client.Width() - client.Height()) / 2, 0);
    else
        client.DeflateRect(0, (client.Height() - client.Width()) / 2);
    // Thirteen cells fit across, six rings on both sides of the centre. A width of 130 gives a
    // cell size of 11.
    const int s = client.Width() / 13 + 1;
    const int cx = client.CenterPoint().x, cy = client.CenterPoint().y;

    std::vector<CDARAColorCell> cells;
    const COLORREF white = RGB(255, 255, 255);
    cells.emplace_back(cx, cy, s, white, DrawColorFor(white, white, pPalette));
    const float k866 = 0.8660254f;
    // The six directions along a ring's sides, starting at its rightmost cell. As y grows
    // downwards, the first step goes down and to the left.
    const double steps[6][2] = {{-0.5, k866}, {-1, 0}, {-0.5, -k866}, {0.5, -k866}, {1, 0}, {0.5, k866}};
    for (int ring = 1; ring <= 6; ++ring) {
        int x = cx + ring * s, y = cy;
        // Runs from 6/7 + 0.1, about 0.96, in the first ring down to 1/7 + 0.1, about 0.24, in the
        // outer one, so the colours darken outwards.
        const double lightness = (7.0 - ring) / 7.0 + 0.1;
        for (const auto& step : steps) {
            // Truncation towards zero treats opposite steps alike: for s = 11 the slanted steps
            // are 5 and 9 pixels either way. The six sides therefore cancel out, and the walk ends
            // where it began.
            const int dx = static_cast<int>(s * step[0]), dy = static_cast<int>(s * step[1]);
            for (int n = 0; n < ring; ++n) {
                // The cell's angle round the centre is its hue. It comes out as -180 to 180
                // degrees and is passed on in that form.
                double hue = std::atan2(static_cast<double>(y - cy), static_cast<double>(x - cx)) * 180.0 / kPi;
                const COLORREF raw = CDARADCPainter::HlsToRgbDegrees(hue, lightness, 1.0);
                const COLORREF snapped = Snap(raw, 16);
                // The snapped colour is what the cell stands for, while the palette match uses the
                // raw one, so snapping does not shift the match.
                cells.emplace_back(x, y, s, snapped, DrawColorFor(snapped, raw, pPalette));
                x += dx;
                y += dy;
            }
        }
    }
    return cells;
}

// Builds a large white cell, fifteen greys in two interlocking rows and a large black cell,
// centred as a group.
std::vector<CDARAColorCell> CDARAColorPickerPad::BuildGreyCells(const CRect& client, CPalette* pPalette)
{
    // The size is made even so that the half steps below are exact. A client of 200 by 50 gives
    // min(23, 15) = 15, raised to 16.
    int s = std::min(client.Height() / 2 - 2, client.Width() / 13);
    if (s % 2)
        ++s;
    const int cy = (client.top + client.bottom) / 2;
    // The distance between two rows of touching hexagons, one and a half sides: 13 for size 16.
    // With the middle at 25, the rows lie at 19 and 32.
    const int e = static_cast<int>(s * 0.57735026 * 1.5);
    const int y1 = cy - e / 2, y2 = y1 + e;

    const COLORREF white = RGB(255, 255, 255), black = RGB(0, 0, 0);
    std::vector<CDARAColorCell> cells;
    int endX = 0;
    // The first pass only measures how far the row reaches; the second uses that to centre it and
    // adds the cells. With width 200 and size 16, the last grey is at 48 + 14 * 8 = 160, so x0 is
    // (200 - 8 - 160 - 32) / 2 = 0.
    for (int pass = 0; pass < 2; ++pass) {
        const int x0 = pass == 0 ? client.left : (client.right - s / 2 - endX - 2 * s) / 2;
        if (pass == 1)
            cells.emplace_back(x0 + s, cy, 2 * s, white, DrawColorFor(white, white, pPalette));
        int x = x0 + 3 * s;
        for (int i = 0; i < 15; ++i) {
            // Runs from 240 down to 30. With the tolerance of 7, only 195 is changed, to 192.
            const int grey = 240 - 15 * i;
            const COLORREF raw = RGB(grey, grey, grey);
            const COLORREF snapped = Snap(raw, 7);
            if (pass == 1)
                cells.emplace_back(x, i % 2 == 0 ? y1 : y2, s, snapped, DrawColorFor(snapped, raw, pPalette));
            endX = x;
            x += s / 2;
        }
        if (pass == 1)
            cells.emplace_back(endX + s / 2 + s - 1, cy, 2 * s, black, DrawColorFor(black, black, pPalette));
        else
            endX -= client.left;
    }
    return cells;
}

// ---------------------------------------------------------------- set-up

BEGIN_MESSAGE_MAP(CDARAColorPickerPad, CButton)
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_MOUSEMOVE()
    ON_WM_KEYDOWN()
    ON_WM_GETDLGCODE()
    ON_WM_SETFOCUS()
    ON_WM_KILLFOCUS()
    ON_WM_SIZE()
    ON_WM_ERASEBKGND()
    ON_WM_QUERYNEWPALETTE()
    ON_WM_PALETTECHANGED()
    ON_WM_DRAWITEM_REFLECT()
END_MESSAGE_MAP()

BOOL CDARAColorPickerPad::PreCreateWindow(CREATESTRUCTW& cs)
{
    // Covers a pad created through Create: the button type bits are replaced, because DrawItem
    // does the painting.
    cs.style = (cs.style & ~(BS_TYPEMASK)) | BS_OWNERDRAW;
    return CButton::PreCreateWindow(cs);
}

void CDARAColorPickerPad::PreSubclassWindow()
{
    // A pad attached to a control from a dialog template does not pass through PreCreateWindow, so
    // the style is set here as well.
    ModifyStyle(BS_TYPEMASK, BS_OWNERDRAW);
    CButton::PreSubclassWindow();
}

COLORREF CDARAColorPickerPad::FromHLS() const
{
    return CDARADCPainter::HlsToRgb(m_hue, m_lightness, m_saturation);
}

// Keeps the pointer only, so the palette object has to outlive the pad's painting. The spectrum
// bitmap is dropped, as it was made for the former palette, and is rebuilt at the next paint.
void CDARAColorPickerPad::SetPalette(CPalette* pPalette)
{
    m_pPalette = pPalette;
    m_bmpSpectrum.DeleteObject();
    if (::IsWindow(m_hWnd)) {
        Invalidate();
        UpdateWindow();
    }
}

// Keeps the colour exactly as given and derives the components from it. DrawHoneycomb finds the
// framed cell by equality, so the colour must not be rounded by a trip through HLS.
void CDARAColorPickerPad::SetColor(COLORREF color)
{
    m_color = color;
    CDARADCPainter::RgbToHls(color, &m_hue, &m_saturation, &m_lightness);
    if (::IsWindow(m_hWnd))
        Invalidate();
}

void CDARAColorPickerPad::SetRGB(BYTE r, BYTE g, BYTE b)
{
    SetColor(RGB(r, g, b));
    // Unlike SetColor, this repaints before it returns.
    if (::IsWindow(m_hWnd))
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void CDARAColorPickerPad::SetHLS(double hue, double lightness, double saturation, BOOL bRedraw)
{
    if (hue != -1.0)
        m_hue = hue;
    if (lightness != -1.0)
        m_lightness = lightness;
    if (saturation != -1.0)
        m_saturation = saturation;
    m_color = FromHLS();
    if (bRedraw && ::IsWindow(m_hWnd)) {
        Invalidate();
        UpdateWindow();
    }
}

// A null pointer skips that component.
void CDARAColorPickerPad::GetHLS(double* hue, double* lightness, double* saturation) const
{
    if (hue)
        *hue = m_hue;
    if (lightness)
        *lightness = m_lightness;
    if (saturation)
        *saturation = m_saturation;
}

void CDARAColorPickerPad::SetStripWidth(int nWidth)
{
    m_stripWidth = nWidth;
    if (::IsWindow(m_hWnd)) {
        CRect client;
        GetClientRect(&client);
        // Leaves at least a quarter of the client width beside the strip for its marker: in a
        // client 16 wide, a strip of 14 becomes 12. Without a window the width is stored
        // unlimited.
        m_stripWidth = std::min(m_stripWidth, client.Width() * 3 / 4);
        Invalidate();
    }
}

// ---------------------------------------------------------------- geometry

void CDARAColorPickerPad::GetLuminanceRange(int& top, int& bottom) const
{
    CRect client;
    GetClientRect(&client);
    // The margin of 5 leaves room for the marker, which reaches 4 pixels above and 5 below its
    // point, at both ends of the strip.
    top = client.top + 5;
    bottom = client.bottom - 5;
}

// Maps a row to a lightness of 1 at the top and 0 at the bottom. With a range of 5 to 105, row 30
// gives 75 / 100 = 0.75. Rows beyond the ends count as the ends, and a window too low for a range
// gives 0 instead of a division by zero.
double CDARAColorPickerPad::LightnessAt(int y) const
{
    int top = 0, bottom = 0;
    GetLuminanceRange(top, bottom);
    if (bottom <= top)
        return 0;
    y = std::min(std::max(y, top), bottom);
    return static_cast<double>(bottom - y) / (bottom - top);
}

CRect CDARAColorPickerPad::GetMarkerRect() const
{
    CRect client;
    GetClientRect(&client);
    if (m_nType == TypeLuminance) {
        int top = 0, bottom = 0;
        GetLuminanceRange(top, bottom);
        // The inverse of LightnessAt: 0.75 in a range of 5 to 105 leads back to row 30.
        const CPoint pt(client.left + m_stripWidth + 6, top + static_cast<int>((bottom - top) * (1 - m_lightness)));
        return CRect(pt.x - 4, pt.y - 4, pt.x + 5, pt.y + 5);
    }
    if (m_nType == TypeSpectrum) {
        // Hue runs from left to right and saturation from bottom to top. In a client of 200 by
        // 100, hue 0.25 and saturation 0.75 give (50, 25). The rectangle extends 9 pixels before
        // and 10 after, so its centre is that point again, which HandlePoint and DrawMarker rely
        // on.
        const CPoint pt(static_cast<int>(client.Width() * m_hue),
                        static_cast<int>((1 - m_saturation) * client.Height()));
        return CRect(pt.x - 9, pt.y - 9, pt.x + 10, pt.y + 10);
    }
    return CRect();
}

// ---------------------------------------------------------------- painting

void CDARAColorPickerPad::DrawSpectrum(CDC* pDC, const CRect& rect)
{
    // Setting the pixels one by one is slow, so the picture is drawn once and then copied until a
    // new size or palette drops it. Lightness is fixed at 0.5, so a change of lightness needs no
    // new picture.
    if (!m_bmpSpectrum.GetSafeHandle()) {
        CDC mem;
        mem.CreateCompatibleDC(pDC);
        m_bmpSpectrum.CreateCompatibleBitmap(pDC, rect.Width(), rect.Height());
        CBitmap* old = mem.SelectObject(&m_bmpSpectrum);
        // On a palette display, blocks of 4 by 4 pixels are enough for the few colours and take a
        // sixteenth of the calls.
        const int step = DeepDisplay() ? 1 : 4;
        for (int v = 0; v < rect.Height(); v += step)
            for (int x = 0; x < rect.Width(); x += step) {
                const COLORREF clr = CDARADCPainter::HlsToRgb(static_cast<double>(x) / rect.Width(), 0.5,
                                                              static_cast<double>(v) / rect.Height());
                // Turns the picture over so that saturation grows upwards: at height 100, v = 0 is
                // row 99, and a block of 4 covers rows 96 to 99.
                const int y = rect.Height() - 1 - v;
                if (step == 1)
                    mem.SetPixel(x, y, clr);
                else
                    mem.FillSolidRect(x, y - step + 1, step, step, clr);
            }
        // The bitmap has to leave this device context before the one below can select it.
        mem.SelectObject(old);
    }
    CDC mem;
    mem.CreateCompatibleDC(pDC);
    CBitmap* old = mem.SelectObject(&m_bmpSpectrum);
    pDC->BitBlt(rect.left, rect.top, rect.Width(), rect.Height(), &mem, 0, 0, SRCCOPY);
    mem.SelectObject(old);
}

void CDARAColorPickerPad::DrawHoneycomb(CDC* pDC)
{
    CRect client;
    GetClientRect(&client);
    // Hit testing uses this same list, so there is nothing to hit before the first paint.
    if (m_arCells.empty())
        m_arCells = m_nType == TypeHoneycomb ? BuildColorCells(client, m_pPalette) : BuildGreyCells(client, m_pPalette);
    const CDARAColorCell* selected = nullptr;
    for (const CDARAColorCell& cell : m_arCells) {
        CBrush brush(cell.m_drawColor);
        CPen pen(PS_SOLID, 1, cell.m_drawColor);
        CBrush* oldBrush = pDC->SelectObject(&brush);
        CPen* oldPen = pDC->SelectObject(&pen);
        pDC->Polygon(const_cast<POINT*>(cell.m_pts), 6);
        pDC->SelectObject(oldPen);
        pDC->SelectObject(oldBrush);
        // Several cells can share a colour after snapping; the last one is framed.
        if (cell.m_color == m_color)
            selected = &cell;
    }
    // The frame comes after the loop, or cells drawn later would cover it. A white line between
    // two black ones stays visible on light and dark cells alike.
    if (selected) {
        FrameHexagon(pDC, selected->m_x, selected->m_y - 1, selected->m_size + 2, RGB(255, 255, 255), 2);
        FrameHexagon(pDC, selected->m_x, selected->m_y, selected->m_size + 2, RGB(0, 0, 0), 1);
        FrameHexagon(pDC, selected->m_x, selected->m_y, selected->m_size - 1, RGB(0, 0, 0), 1);
    }
}

// Paints into a memory bitmap and copies it in one go to avoid flicker. If the bitmap or its
// device context cannot be made, it paints straight to the target.
void CDARAColorPickerPad::DrawItem(LPDRAWITEMSTRUCT lpDIS)
{
    CDC* pDCPaint = CDC::FromHandle(lpDIS->hDC);
    const CRect rect(lpDIS->rcItem);
    CDC mem;
    CBitmap bmp;
    CDC* pDC = pDCPaint;
    CBitmap* oldBmp = nullptr;
    if (mem.CreateCompatibleDC(pDCPaint) && bmp.CreateCompatibleBitmap(pDCPaint, rect.Width(), rect.Height())) {
        oldBmp = mem.SelectObject(&bmp);
        // Shifts the origin so that the drawing code uses the same coordinates on either target.
        mem.SetWindowOrg(rect.left, rect.top);
        pDC = &mem;
    }
    CPalette* oldPal = nullptr;
    CPalette* oldPalPaint = nullptr;
    // The palette is needed in both device contexts: for drawing into the bitmap and for the final
    // copy.
    if (m_pPalette && m_pPalette->GetSafeHandle()) {
        oldPal = pDC->SelectPalette(m_pPalette, FALSE);
        pDC->RealizePalette();
        if (pDC != pDCPaint) {
            oldPalPaint = pDCPaint->SelectPalette(m_pPalette, FALSE);
            pDCPaint->RealizePalette();
        }
    }
    // The parent's background shows around the surface.
    DARAGlobals().PaintParentBackground(this, pDC, &rect);

    switch (m_nType) {
    case TypePreview: {
        // The new colour is above and the current one below. At an odd height such as 51, two
        // halves of 25 leave the last row to the frame.
        const int half = rect.Height() / 2;
        pDC->FillSolidRect(rect.left, rect.top, rect.Width(), half, m_color);
        pDC->FillSolidRect(rect.left, rect.top + half, rect.Width(), half, m_colorCurrent);
        CRect frame = rect;
        pDC->Draw3dRect(&frame, ::GetSysColor(COLOR_3DDKSHADOW), ::GetSysColor(COLOR_3DDKSHADOW));
        break;
    }
    case TypeLuminance: {
        int top = 0, bottom = 0;
        GetLuminanceRange(top, bottom);
        // One line for each row, using the same mapping as the mouse, so a click on a row picks
        // the colour shown there.
        for (int y = top; y < bottom; ++y)
            pDC->FillSolidRect(rect.left, y, m_stripWidth, 1,
                               CDARADCPainter::HlsToRgb(m_hue, LightnessAt(y), m_saturation));
        DrawMarker(pDC, GetMarkerRect());
        break;
    }
    case TypeSpectrum:
        DrawSpectrum(pDC, rect);
        DrawMarker(pDC, GetMarkerRect());
        pDC->Draw3dRect(&rect, ::GetSysColor(COLOR_3DDKSHADOW), ::GetSysColor(COLOR_3DHILIGHT));
        break;
    default: DrawHoneycomb(pDC); break;
    }

    if (pDC != pDCPaint)
        pDCPaint->BitBlt(rect.left, rect.top, rect.Width(), rect.Height(), pDC, rect.left, rect.top, SRCCOPY);
    // The palettes are put back only after the copy, which still needs them.
    if (oldPal)
        pDC->SelectPalette(oldPal, FALSE);
    if (oldPalPaint)
        pDCPaint->SelectPalette(oldPalPaint, FALSE);
    // The local bitmap is destroyed before its device context, so it has to be deselected first.
    if (oldBmp)
        mem.SelectObject(oldBmp);
}

// Draws an arrow pointing at the strip, or four ticks round an open middle that leaves the chosen
// colour visible. The marker's colour also shows whether the pad has the focus.
void CDARAColorPickerPad::DrawMarker(CDC* pDC, const CRect& rect)
{
    const BOOL focused = ::GetFocus() == m_hWnd;
    if (m_nType == TypeLuminance) {
        const POINT pts[3] = {{rect.left, rect.top + rect.Height() / 2}, {rect.right - 1, rect.top},
                              {rect.right - 1, rect.bottom - 1}};
        CPen pen(PS_SOLID, 1, ::GetSysColor(COLOR_BTNTEXT));
        CBrush brush(::GetSysColor(focused ? COLOR_BTNTEXT : COLOR_BTNSHADOW));
        CPen* oldPen = pDC->SelectObject(&pen);
        CBrush* oldBrush = pDC->SelectObject(&brush);
        pDC->Polygon(const_cast<POINT*>(pts), 3);
        pDC->SelectObject(oldBrush);
        pDC->SelectObject(oldPen);
    } else if (m_nType == TypeSpectrum) {
        const COLORREF clr = focused ? RGB(0, 0, 0) : RGB(255, 255, 255);
        const CPoint c = rect.CenterPoint();
        pDC->FillSolidRect(c.x - 1, rect.top, 3, 5, clr);
        pDC->FillSolidRect(c.x - 1, rect.bottom - 5, 3, 5, clr);
        pDC->FillSolidRect(rect.left, c.y - 1, 5, 3, clr);
        pDC->FillSolidRect(rect.right - 5, c.y - 1, 5, 3, clr);
    }
}

// ---------------------------------------------------------------- input

void CDARAColorPickerPad::Notify(UINT code)
{
    // Sent like a button's own notice, and synchronously: the parent has read the new colour and
    // updated its other controls when this returns.
    if (CWnd* parent = GetParent())
        parent->SendMessage(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), code), reinterpret_cast<LPARAM>(m_hWnd));
}

// The caller takes the old marker's rectangle before it changes a component, because GetMarkerRect
// computes from the current values. The extra pixel on each side leaves a margin round the marker.
void CDARAColorPickerPad::RedrawMarkers(const CRect& oldMarker)
{
    CRect r = oldMarker;
    r.InflateRect(1, 1);
    InvalidateRect(&r, FALSE);
    r = GetMarkerRect();
    r.InflateRect(1, 1);
    InvalidateRect(&r, FALSE);
}

void CDARAColorPickerPad::HandlePoint(CPoint point)
{
    CRect client;
    GetClientRect(&client);
    // During a captured drag the point can lie outside. The right and bottom edges are included so
    // that the full range is reached: at width 200, x = 250 becomes 200 and the hue 1.0.
    point.x = std::min(std::max(point.x, client.left), client.right);
    point.y = std::min(std::max(point.y, client.top), client.bottom);
    const CRect oldMarker = GetMarkerRect();
    switch (m_nType) {
    case TypeLuminance:
        m_lightness = LightnessAt(point.y);
        m_color = FromHLS();
        RedrawMarkers(oldMarker);
        break;
    case TypeSpectrum: {
        const CPoint marker = oldMarker.CenterPoint();
        // Ctrl holds the hue and Shift the saturation by putting the marker's own coordinate in
        // place of the mouse's.
        if (::GetKeyState(VK_CONTROL) < 0)
            point.x = marker.x;
        if (::GetKeyState(VK_SHIFT) < 0)
            point.y = marker.y;
        if (client.Width() > 0)
            m_hue = static_cast<double>(point.x) / client.Width();
        if (client.Height() > 0)
            m_saturation = 1.0 - static_cast<double>(point.y) / client.Height();
        m_color = FromHLS();
        RedrawMarkers(oldMarker);
        break;
    }
    default: {
        const CDARAColorCell* hit = nullptr;
        for (const CDARAColorCell& cell : m_arCells)
            if (cell.HitTest(point)) {
                hit = &cell;
                break;
            }
        // A point between or outside the cells changes nothing and sends no notice.
        if (!hit)
            return;
        SetColor(hit->m_color);
        Invalidate();
        break;
    }
    }
    // The parent is told first and the pad repaints afterwards, so changes the parent makes to
    // this pad are part of the same paint.
    Notify(BN_CLICKED);
    UpdateWindow();
}

// Takes the capture so that a drag goes on outside the pad, and the focus so that the arrow keys
// work afterwards.
void CDARAColorPickerPad::OnLButtonDown(UINT, CPoint point)
{
    SetCapture();
    SetFocus();
    HandlePoint(point);
}

void CDARAColorPickerPad::OnMouseMove(UINT, CPoint point)
{
    // Moves count only while a press on this pad holds the capture.
    if (::GetCapture() == m_hWnd)
        HandlePoint(point);
}

void CDARAColorPickerPad::OnLButtonUp(UINT, CPoint)
{
    if (::GetCapture() == m_hWnd)
        ::ReleaseCapture();
}

void CDARAColorPickerPad::OnLButtonDblClk(UINT, CPoint)
{
    // The strip and the preview send no double click, so only a pad where a colour is picked
    // directly can close the dialog this way.
    if (m_nType == TypeSpectrum || m_nType == TypeHoneycomb || m_nType == TypeGreyHoneycomb)
        Notify(BN_DOUBLECLICKED);
}

UINT CDARAColorPickerPad::OnGetDlgCode()
{
    // Without this the dialog would use the arrow keys to move the focus, and OnKeyDown would not
    // see them.
    return DLGC_WANTARROWS;
}

// Picks the component that an arrow key changes for the current type and moves it by 0.05, so the
// full range takes twenty steps. Keys with no meaning here go on to the default handling.
void CDARAColorPickerPad::OnKeyDown(UINT nChar, UINT, UINT)
{
    double* value = nullptr;
    double delta = 0;
    if (m_nType == TypeLuminance && (nChar == VK_UP || nChar == VK_DOWN)) {
        value = &m_lightness;
        delta = nChar == VK_UP ? 0.05 : -0.05;
    } else if (m_nType == TypeSpectrum && (nChar == VK_LEFT || nChar == VK_RIGHT)) {
        value = &m_hue;
        delta = nChar == VK_RIGHT ? 0.05 : -0.05;
    } else if (m_nType == TypeSpectrum && (nChar == VK_UP || nChar == VK_DOWN)) {
        value = &m_saturation;
        delta = nChar == VK_UP ? 0.05 : -0.05;
    }
    if (!value) {
        Default();
        return;
    }
    // A step past the end stops at the limit, 0.98 + 0.05 becoming 1.0. At the limit nothing
    // changes, so no notice is sent.
    const double updated = std::min(1.0, std::max(0.0, *value + delta));
    if (updated == *value)
        return;
    const CRect oldMarker = GetMarkerRect();
    *value = updated;
    m_color = FromHLS();
    RedrawMarkers(oldMarker);
    Notify(BN_CLICKED);
    UpdateWindow();
}

void CDARAColorPickerPad::OnSetFocus(CWnd*)
{
    Default();
    // The marker is drawn differently with the focus, so the pad has to be painted again here and
    // in OnKillFocus.
    Invalidate(FALSE);
}

void CDARAColorPickerPad::OnKillFocus(CWnd*)
{
    Default();
    Invalidate(FALSE);
}

void CDARAColorPickerPad::OnSize(UINT, int, int)
{
    Default();
    // The bitmap has the old size; DrawSpectrum makes a new one at the next paint.
    m_bmpSpectrum.DeleteObject();
    // The honeycomb's cells follow the new size, so hit testing matches
    // what is drawn.
    m_arCells.clear();
    Invalidate();
}

BOOL CDARAColorPickerPad::OnEraseBkgnd(CDC*)
{
    // DrawItem covers the whole surface, background included, so erasing first would only flicker.
    return TRUE;
}

BOOL CDARAColorPickerPad::OnQueryNewPalette()
{
    // The repaint realizes the palette in DrawItem, so nothing has to be realized here.
    Invalidate();
    return TRUE;
}

void CDARAColorPickerPad::OnPaletteChanged(CWnd* pFocusWnd)
{
    // The window that caused the change is left out; otherwise its own repaint would realize the
    // palette again and could start another round.
    if (pFocusWnd != this)
        Invalidate();
}
