/*
 * Shows a small bitmap as a grid of enlarged cells and edits it with the mouse. SetBitmap derives
 * the cell size on which drawing and coordinate conversion rest; CanEdit is false until that size
 * is usable. A press takes the capture, moves paint with the pen or stretch an inverted band, and
 * the release writes shapes and fills into the bitmap or picks a colour. The bitmap is the
 * caller's own and is edited in place, selected into m_dcMem only for the length of each
 * operation.
 */
#include "officeui/controls/DARAImageEditArea.h"

#include "officeui/controls/DARAButtonImageEditor.h"

#include "officeui/foundation/DARAGlobals.h"
#include "officeui/foundation/DARAResourceScope.h"

namespace {

// The tool cursors of the library's resources, in tool order.
const UINT kToolCursors[6] = {16144, 16142, 16143, 16140, 16141, 16145};

// The standard colour shown for a pixel that holds a current system colour.
COLORREF ShownColor(COLORREF clr)
{
    // The pairs are tried in order, so where two system colours are equal the first one decides.
    // This affects the display alone: the bitmap keeps its colour, and the picker returns that
    // stored value.
    struct Pair {
        int sysColor;
        COLORREF standard;
    } const pairs[] = {{COLOR_BTNTEXT, RGB(0, 0, 0)},
                       {COLOR_BTNSHADOW, RGB(128, 128, 128)},
                       {COLOR_BTNFACE, RGB(192, 192, 192)},
                       {COLOR_BTNHIGHLIGHT, RGB(255, 255, 255)}};
    for (const Pair& p : pairs)
        if (clr == ::GetSysColor(p.sysColor))
            return p.standard;
    return clr;
}

}  // namespace

BEGIN_MESSAGE_MAP(CDARAImageEditArea, CButton)
    ON_WM_ERASEBKGND()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_CANCELMODE()
    ON_WM_SETCURSOR()
    ON_WM_DRAWITEM_REFLECT()
END_MESSAGE_MAP()

CDARAImageEditArea::CDARAImageEditArea(CDARAButtonImageEditor* pOwner) : m_pOwner(pOwner)
{
    // One memory DC serves all access to the bitmap. A bitmap can be selected into only one DC at
    // a time, so each user of m_dcMem has to put the old one back.
    m_dcMem.CreateCompatibleDC(nullptr);
    m_penDraw.CreatePen(PS_SOLID, 1, m_clrDraw);
}

CDARAImageEditArea::~CDARAImageEditArea()
{
    // The cursors were loaded without LR_SHARED, so they belong to this object and have to be
    // destroyed.
    for (HCURSOR& cursor : m_hCursors)
        if (cursor) {
            ::DestroyCursor(cursor);
            cursor = nullptr;
        }
}

void CDARAImageEditArea::LoadCursors()
{
    CDARAResourceScope scope;
    // Slots already filled are kept, so a repeated call loads nothing twice. A cursor that fails
    // to load stays null, and OnSetCursor then uses the default.
    for (int i = 0; i < 6; ++i)
        if (!m_hCursors[i])
            m_hCursors[i] = static_cast<HCURSOR>(::LoadImageW(AfxGetResourceHandle(), MAKEINTRESOURCEW(kToolCursors[i]),
                                                              IMAGE_CURSOR, 0, 0, LR_DEFAULTSIZE));
}

void CDARAImageEditArea::PreSubclassWindow()
{
    LoadCursors();
    CButton::PreSubclassWindow();
}

void CDARAImageEditArea::SetBitmap(CBitmap* pBitmap)
{
    // Only the pointer is kept, so the bitmap must outlive its use here. The window has to exist
    // first, because without one the cells stay 0, and no size handler recomputes them: after a
    // resize this must be called again.
    m_nCellWidth = m_nCellHeight = 0;
    m_pBitmap = pBitmap;
    if (!pBitmap || !pBitmap->GetSafeHandle()) {
        m_pBitmap = nullptr;
        m_nBitmapWidth = m_nBitmapHeight = 0;
        return;
    }
    BITMAP bm{};
    pBitmap->GetBitmap(&bm);
    m_nBitmapWidth = bm.bmWidth;
    m_nBitmapHeight = bm.bmHeight;
    CRect inner;
    if (::IsWindow(m_hWnd))
        GetClientRect(&inner);
    inner.DeflateRect(1, 1);
    // A bitmap larger than the area (or of no size) leaves cells of 0: the
    // area then takes no mouse input.
    if (m_nBitmapWidth > 0 && m_nBitmapHeight > 0) {
        // Whole-number division keeps the cells equal and leaves any rest unused: an inner area of
        // 160 x 160 with a 16 x 15 bitmap gives cells of 10 x 10, with 10 rows of screen pixels
        // left over.
        m_nCellWidth = std::max(0, inner.Width()) / m_nBitmapWidth;
        m_nCellHeight = std::max(0, inner.Height()) / m_nBitmapHeight;
    }
    m_penFeedback.DeleteObject();
    // The band's pen is as wide as the smaller cell side, so the preview looks about one bitmap
    // pixel thick.
    m_penFeedback.CreatePen(PS_SOLID, std::min(m_nCellWidth, m_nCellHeight), ::GetSysColor(COLOR_BTNTEXT));
}

void CDARAImageEditArea::SetPenColor(COLORREF color)
{
    m_clrDraw = color;
    // The old pen must be deleted before CreatePen can attach a new handle to the same object.
    m_penDraw.DeleteObject();
    m_penDraw.CreatePen(PS_SOLID, 1, color);
}

BOOL CDARAImageEditArea::CanEdit() const
{
    return m_pBitmap && m_nCellWidth > 0 && m_nCellHeight > 0 && m_nBitmapWidth > 0 && m_nBitmapHeight > 0;
}

CRect CDARAImageEditArea::CellField() const
{
    return CRect(0, 0, m_nBitmapWidth * m_nCellWidth, m_nBitmapHeight * m_nCellHeight);
}

CRect CDARAImageEditArea::PressField() const
{
    CRect field = CellField();
    field.DeflateRect(1, 1);
    return field;
}

// Turns a client point into a bitmap pixel, taking off the border of 1. With cells of 10 and a
// width of 16, x = 25 gives column 2, and x = 200 is limited to column 15, so a point outside
// still names an edge pixel.
void CDARAImageEditArea::ClientToPixel(CPoint& point) const
{
    if (m_nCellWidth <= 0 || m_nCellHeight <= 0 || m_nBitmapWidth <= 0 || m_nBitmapHeight <= 0) {
        point = CPoint(0, 0);
        return;
    }
    point.x = std::min(std::max(static_cast<int>(point.x - 1) / m_nCellWidth, 0), m_nBitmapWidth - 1);
    point.y = std::min(std::max(static_cast<int>(point.y - 1) / m_nCellHeight, 0), m_nBitmapHeight - 1);
}

void CDARAImageEditArea::PixelRectToClient(CRect& rect) const
{
    rect.left = rect.left * m_nCellWidth + 1;
    rect.right = rect.right * m_nCellWidth + 1;
    rect.top = rect.top * m_nCellHeight + 1;
    rect.bottom = rect.bottom * m_nCellHeight + 1;
    // Half a cell moves the corners from cell edges to cell centres, where the wide pen covers
    // whole cells: with cells of 10, column 2 starts at 21 and its centre is 26.
    rect.OffsetRect(m_nCellWidth / 2, m_nCellHeight / 2);
}

void CDARAImageEditArea::InvalidatePreview()
{
    if (m_rectPreview.IsRectEmpty())
        return;
    // The preview is drawn by the parent, and m_rectPreview is in the parent's client coordinates.
    if (CWnd* parent = GetParent())
        parent->InvalidateRect(&m_rectPreview);
}

// ---------------------------------------------------------------- drawing

void CDARAImageEditArea::DrawItem(LPDRAWITEMSTRUCT lpDIS)
{
    CDC* pDC = CDC::FromHandle(lpDIS->hDC);
    const CRect item(lpDIS->rcItem);
    pDC->FillRect(&item, &DARAGlobals().m_brFace);
    CRect inner = item;
    inner.DeflateRect(1, 1);
    const CRect grid(inner.left, inner.top, inner.left + m_nBitmapWidth * m_nCellWidth,
                     inner.top + m_nBitmapHeight * m_nCellHeight);
    pDC->Draw3dRect(&grid, ::GetSysColor(COLOR_3DDKSHADOW), ::GetSysColor(COLOR_BTNHIGHLIGHT));

    CPen gridPen(PS_SOLID, 1, ::GetSysColor(COLOR_BTNSHADOW));
    CPen* oldPen = pDC->SelectObject(&gridPen);
    for (int k = 1; k < m_nBitmapWidth; ++k) {
        pDC->MoveTo(grid.left + k * m_nCellWidth, grid.top + 1);
        pDC->LineTo(grid.left + k * m_nCellWidth, grid.bottom - 1);
    }
    for (int k = 1; k < m_nBitmapHeight; ++k) {
        pDC->MoveTo(grid.left + 1, grid.top + k * m_nCellHeight);
        pDC->LineTo(grid.right - 1, grid.top + k * m_nCellHeight);
    }
    pDC->SelectObject(oldPen);

    if (!m_pBitmap || m_nCellWidth <= 0 || m_nCellHeight <= 0)
        return;
    CBitmap* oldBmp = m_dcMem.SelectObject(m_pBitmap);
    for (int x = 0; x < m_nBitmapWidth; ++x)
        for (int y = 0; y < m_nBitmapHeight; ++y) {
            const COLORREF clr = m_dcMem.GetPixel(x, y);
            if (clr == CLR_INVALID)
                continue;
            CRect cell(inner.left + x * m_nCellWidth, inner.top + y * m_nCellHeight,
                       inner.left + (x + 1) * m_nCellWidth, inner.top + (y + 1) * m_nCellHeight);
            // The cell shrinks by 1 on each side so that the fill leaves the grid lines visible.
            cell.DeflateRect(1, 1);
            pDC->FillSolidRect(&cell, ShownColor(clr));
        }
    m_dcMem.SelectObject(oldBmp);
}

BOOL CDARAImageEditArea::OnEraseBkgnd(CDC*)
{
    // DrawItem fills the whole item itself, so erasing first would only add flicker.
    return TRUE;
}

// ---------------------------------------------------------------- tools

void CDARAImageEditArea::SetPixelAt(CPoint point)
{
    // Takes a client point, unlike FloodFillAt, which expects a bitmap pixel.
    if (!CanEdit())
        return;
    ClientToPixel(point);
    CRect cell(1 + point.x * m_nCellWidth, 1 + point.y * m_nCellHeight, 1 + (point.x + 1) * m_nCellWidth,
               1 + (point.y + 1) * m_nCellHeight);
    cell.DeflateRect(1, 1);
    if (::IsWindow(m_hWnd)) {
        CClientDC dc(this);
        // The one cell is painted at once, so a pen stroke needs no repaint of the whole grid.
        dc.FillSolidRect(&cell, m_clrDraw);
    }
    // Every tool writes the drawing colour as it is; the display shows the
    // current system colours as the standard ones.
    CBitmap* oldBmp = m_dcMem.SelectObject(m_pBitmap);
    m_dcMem.SetPixel(point.x, point.y, m_clrDraw);
    m_dcMem.SelectObject(oldBmp);
    InvalidatePreview();
}

void CDARAImageEditArea::FloodFillAt(CPoint pixel)
{
    if (!CanEdit())
        return;
    CBitmap* oldBmp = m_dcMem.SelectObject(m_pBitmap);
    CBrush brush(m_clrDraw);
    CBrush* oldBrush = m_dcMem.SelectObject(&brush);
    // FLOODFILLSURFACE spreads over connected pixels of the given colour, so the colour under the
    // start point is read first.
    const COLORREF target = m_dcMem.GetPixel(pixel.x, pixel.y);
    ::ExtFloodFill(m_dcMem.GetSafeHdc(), pixel.x, pixel.y, target, FLOODFILLSURFACE);
    m_dcMem.SelectObject(oldBrush);
    m_dcMem.SelectObject(oldBmp);
    Invalidate();
    UpdateWindow();
    InvalidatePreview();
}

// Serves both the band on the screen and the final shape in the bitmap; the caller selects pen,
// brush and raster mode. GDI leaves out a line's end point and a rectangle's right and bottom
// edges, which OnLButtonUp makes up for.
void CDARAImageEditArea::DrawShape(CDC* pDC, int tool, const CRect& r) const
{
    switch (tool) {
    case ToolLine:
        pDC->MoveTo(r.left, r.top);
        pDC->LineTo(r.right, r.bottom);
        break;
    case ToolRectangle: pDC->Rectangle(&r); break;
    case ToolEllipse: pDC->Ellipse(&r); break;
    default: break;
    }
}

void CDARAImageEditArea::DrawBand(const CRect& pixels)
{
    if (pixels.TopLeft() == pixels.BottomRight())
        return;
    CRect r = pixels;
    PixelRectToClient(r);
    CClientDC dc(this);
    const CRect field = PressField();
    dc.IntersectClipRect(&field);
    CPen* oldPen = dc.SelectObject(&m_penFeedback);
    HGDIOBJ oldBrush = ::SelectObject(dc.GetSafeHdc(), ::GetStockObject(NULL_BRUSH));
    // R2_NOT inverts the screen, so drawing the same band a second time removes it. The rectangle
    // passed for removal must therefore be exactly the one drawn before.
    const int oldRop = dc.SetROP2(R2_NOT);
    DrawShape(&dc, m_nTool, r);
    dc.SetROP2(oldRop);
    ::SelectObject(dc.GetSafeHdc(), oldBrush);
    dc.SelectObject(oldPen);
}

// ---------------------------------------------------------------- mouse

void CDARAImageEditArea::OnLButtonDown(UINT, CPoint point)
{
    if (!CanEdit() || !PressField().PtInRect(point))
        return;
    if (m_nTool == ToolPen) {
        SetPixelAt(point);
    } else if (m_nTool == ToolLine || m_nTool == ToolRectangle || m_nTool == ToolEllipse) {
        CPoint pixel = point;
        ClientToPixel(pixel);
        // An empty rectangle at the pressed pixel marks the anchor; DrawBand draws nothing until
        // the drag reaches another pixel.
        m_rectDrag = CRect(pixel, pixel);
    }
    // The fill and the picker also take the capture here but act on release, at the pixel where
    // the button comes up.
    SetCapture();
}

void CDARAImageEditArea::OnMouseMove(UINT nFlags, CPoint point)
{
    // Only a press inside the cells (which took the capture) starts a
    // drag: a move without one would start a band at pixel (0, 0).
    if ((nFlags & MK_LBUTTON) == 0 || ::GetCapture() != m_hWnd || !CanEdit())
        return;
    CRect client;
    GetClientRect(&client);
    // With the capture held, points may lie outside the window; they are pulled back to its edge
    // so that the stroke or band follows the border.
    point.x = std::min(std::max(point.x, client.left), client.right);
    point.y = std::min(std::max(point.y, client.top), client.bottom);
    if (m_nTool == ToolPen) {
        SetPixelAt(point);
        return;
    }
    if (m_nTool != ToolLine && m_nTool != ToolRectangle && m_nTool != ToolEllipse)
        return;
    // The old band goes before the rectangle changes, and the new one is drawn after it.
    DrawBand(m_rectDrag);
    CPoint end = point;
    ClientToPixel(end);
    m_rectDrag.right = end.x;
    m_rectDrag.bottom = end.y;
    DrawBand(m_rectDrag);
}

void CDARAImageEditArea::OnLButtonUp(UINT, CPoint point)
{
    if (::GetCapture() == m_hWnd)
        ::ReleaseCapture();
    if (!CanEdit()) {
        m_rectDrag.SetRectEmpty();
        return;
    }
    CRect drag = m_rectDrag;
    if (m_nTool == ToolRectangle || m_nTool == ToolEllipse) {
        // The larger coordinate grows by one because GDI excludes it: a drag from (2, 2) to (5, 4)
        // becomes right 6 and bottom 5, covering columns 2 to 5 and rows 2 to 4. In a drag up or
        // to the left, top or left is the larger one and grows instead.
        if (drag.bottom != drag.top)
            (drag.bottom > drag.top ? drag.bottom : drag.top)++;
        if (drag.right != drag.left)
            (drag.right > drag.left ? drag.right : drag.left)++;
    }
    const bool single = drag.TopLeft() == drag.BottomRight();
    switch (m_nTool) {
    case ToolPen: SetPixelAt(point); break;
    case ToolFill: {
        CPoint pixel = point;
        ClientToPixel(pixel);
        FloodFillAt(pixel);
        break;
    }
    case ToolLine:
    case ToolRectangle:
    case ToolEllipse:
        if (single) {
            SetPixelAt(point);
        } else {
            CBitmap* oldBmp = m_dcMem.SelectObject(m_pBitmap);
            CPen* oldPen = m_dcMem.SelectObject(&m_penDraw);
            HGDIOBJ oldBrush = ::SelectObject(m_dcMem.GetSafeHdc(), ::GetStockObject(NULL_BRUSH));
            DrawShape(&m_dcMem, m_nTool, drag);
            ::SelectObject(m_dcMem.GetSafeHdc(), oldBrush);
            m_dcMem.SelectObject(oldPen);
            m_dcMem.SelectObject(oldBmp);
            if (m_nTool == ToolLine)
                SetPixelAt(point);
        }
        // The full repaint shows the new shape and also wipes the last inverted band, which is not
        // removed by a second DrawBand.
        Invalidate();
        UpdateWindow();
        InvalidatePreview();
        break;
    case ToolPicker: {
        CPoint pixel = point;
        ClientToPixel(pixel);
        CBitmap* oldBmp = m_dcMem.SelectObject(m_pBitmap);
        const COLORREF picked = m_dcMem.GetPixel(pixel.x, pixel.y);
        m_dcMem.SelectObject(oldBmp);
        // The editor makes it the palette's selection and the pen's colour,
        // and returns to the pen.
        if (m_pOwner)
            m_pOwner->OnPickColor(picked);
        break;
    }
    default: break;
    }
    m_rectDrag.SetRectEmpty();
}

void CDARAImageEditArea::OnCancelMode()
{
    // Once the capture is gone, OnMouseMove ignores further moves even with the button still down.
    if (::GetCapture() == m_hWnd)
        ::ReleaseCapture();
}

BOOL CDARAImageEditArea::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
{
    CPoint pt;
    ::GetCursorPos(&pt);
    ScreenToClient(&pt);
    // The tool number indexes the cursor table, so it is checked first; outside the cells, or
    // without a loaded cursor, the default handling chooses.
    if (m_nTool >= 0 && m_nTool < 6 && m_hCursors[m_nTool] && CellField().PtInRect(pt)) {
        ::SetCursor(m_hCursors[m_nTool]);
        return TRUE;
    }
    return CButton::OnSetCursor(pWnd, nHitTest, message);
}
