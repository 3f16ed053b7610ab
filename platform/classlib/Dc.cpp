/*
 * Wraps GDI device contexts in objects that can hold two handles: m_hDC takes the output, and
 * m_hAttribDC answers queries about mapping, position and text size. Attach sets both to the same
 * handle and registers the object in a handle map; CreateEnhanced later splits them. Setters
 * change the attribute DC first and the output DC last, so both stay in step. The CDC destructor
 * deletes a handle that is still attached, so the paint, client, window and metafile classes
 * detach theirs in their own destructors and give it back in the matching way. Print job calls
 * pass through a replaceable hook.
 */
#include "classlib/Dc.h"

#include "classlib/HandleMap.h"
#include "classlib/String.h"
#include "classlib/Wnd.h"

IMPLEMENT_DYNAMIC(CDC, CObject)
IMPLEMENT_DYNAMIC(CPaintDC, CDC)
IMPLEMENT_DYNAMIC(CClientDC, CDC)
IMPLEMENT_DYNAMIC(CWindowDC, CDC)
IMPLEMENT_DYNAMIC(CMetaFileDC, CDC)

namespace {

struct DcTraits {
    // The new wrapper starts with both handles equal, so setters run once on it. It does not
    // register itself as Attach does.
    static CDC* Make(HDC handle)
    {
        auto* dc = new CDC;
        dc->m_hDC = dc->m_hAttribDC = handle;
        return dc;
    }
    // With both handles null the destructor skips DeleteDC, so the wrapper can be destroyed
    // without deleting the DC behind it.
    static void ClearHandle(CDC* dc) { dc->m_hDC = dc->m_hAttribDC = nullptr; }
};

using DcMap = GwHandleMap<CDC, HDC, DcTraits>;

// Null means that the print calls go straight to GDI. The pointer is shared by every CDC and is
// not owned here, so the object must outlive its use.
GwPrintSeam* g_printSeam = nullptr;

}  // namespace

// Returns the previous hook so that the caller can put it back; passing null restores direct GDI
// printing.
GwPrintSeam* GwSetPrintSeam(GwPrintSeam* seam)
{
    GwPrintSeam* old = g_printSeam;
    g_printSeam = seam;
    return old;
}

// Deletes whatever is still attached. A DC that must be released in another way has to be detached
// before this runs, as the derived destructors do.
CDC::~CDC()
{
    if (m_hDC)
        DeleteDC();
}

CDC* CDC::FromHandle(HDC dc)
{
    return DcMap::FromHandle(dc);
}

void CDC::DeleteTempMap()
{
    DcMap::DeleteTemp();
}

// Refuses a null handle, so the Create methods can pass a GDI result straight in and return FALSE
// on failure. It also refuses to replace a handle already held; call Detach or DeleteDC first.
BOOL CDC::Attach(HDC dc)
{
    if (!dc || m_hDC)
        return FALSE;
    m_hDC = m_hAttribDC = dc;
    DcMap::SetPermanent(dc, this);
    return TRUE;
}

// Hands the DC to the caller, who must then release it; returns null if nothing was attached.
HDC CDC::Detach()
{
    HDC dc = m_hDC;
    // The map entry is removed only if it belongs to this object, so another object's registration
    // of the same handle survives.
    if (dc && DcMap::LookupPermanent(dc) == this)
        DcMap::RemoveHandle(dc);
    m_hDC = m_hAttribDC = nullptr;
    return dc;
}

BOOL CDC::CreateDC(LPCWSTR driver, LPCWSTR device, LPCWSTR output, const DEVMODEW* init)
{
    return Attach(::CreateDCW(driver, device, output, init));
}

BOOL CDC::CreateIC(LPCWSTR driver, LPCWSTR device, LPCWSTR output, const DEVMODEW* init)
{
    return Attach(::CreateICW(driver, device, output, init));
}

// A null dc gives a memory DC compatible with the screen.
BOOL CDC::CreateCompatibleDC(CDC* dc)
{
    return Attach(::CreateCompatibleDC(dc ? dc->m_hDC : nullptr));
}

BOOL CDC::DeleteDC()
{
    if (!m_hDC)
        return FALSE;
    // Detach runs first, so the map entry is gone before GDI frees the handle and may reuse its
    // value. A second call finds null and returns FALSE.
    return ::DeleteDC(Detach());
}

CWnd* CDC::GetWindow() const
{
    return CWnd::FromHandle(::WindowFromDC(m_hDC));
}

// Selections go to both DCs when they differ (print preview); the previous
// object comes from the output DC.
HGDIOBJ CDC::SelectObject(HGDIOBJ object)
{
    HGDIOBJ old = nullptr;
    // Equal handles must be skipped here: selecting twice into one DC would return the object just
    // selected instead of the previous one.
    if (m_hDC != m_hAttribDC && m_hAttribDC)
        old = ::SelectObject(m_hAttribDC, object);
    if (m_hDC)
        old = ::SelectObject(m_hDC, object);
    return old;
}

CGdiObject* CDC::SelectStockObject(int index)
{
    return CGdiObject::FromHandle(SelectObject(::GetStockObject(index)));
}

// GDI returns the previous object of the same kind, hence the cast to CPen. A null pen passes a
// null handle, which selects nothing.
CPen* CDC::SelectObject(CPen* pen)
{
    return static_cast<CPen*>(CGdiObject::FromHandle(SelectObject(pen ? pen->m_hObject : nullptr)));
}

CBrush* CDC::SelectObject(CBrush* brush)
{
    return static_cast<CBrush*>(CGdiObject::FromHandle(SelectObject(brush ? brush->m_hObject : nullptr)));
}

CFont* CDC::SelectObject(CFont* font)
{
    return static_cast<CFont*>(CGdiObject::FromHandle(SelectObject(font ? font->m_hObject : nullptr)));
}

// GDI accepts bitmaps only in memory DCs, and a bitmap can be selected into just one DC at a time.
CBitmap* CDC::SelectObject(CBitmap* bitmap)
{
    return static_cast<CBitmap*>(CGdiObject::FromHandle(SelectObject(bitmap ? bitmap->m_hObject : nullptr)));
}

// A region becomes the clip region, so the result is a region type such as SIMPLEREGION, not the
// previous object.
int CDC::SelectObject(CRgn* region)
{
    return SelectClipRgn(region);
}

CGdiObject* CDC::SelectObject(CGdiObject* object)
{
    return CGdiObject::FromHandle(SelectObject(object ? object->m_hObject : nullptr));
}

// Unlike the other selections, this one goes to the output DC alone.
CPalette* CDC::SelectPalette(CPalette* palette, BOOL forceBackground)
{
    HPALETTE old = ::SelectPalette(m_hDC, palette ? static_cast<HPALETTE>(*palette) : nullptr, forceBackground);
    return CPalette::FromHandle(old);
}

// Attribute setters change both DCs; the result is the output DC's.
#define GW_BOTH_DCS(call, type)                              \
    type old{};                                              \
    if (m_hDC != m_hAttribDC && m_hAttribDC)                 \
        old = call(m_hAttribDC);                             \
    if (m_hDC)                                               \
        old = call(m_hDC);                                   \
    return old;

// When the handles differ, the lambda runs twice and the second result overwrites the first. With
// no handle at all, the zero-initialized value is returned.
COLORREF CDC::SetBkColor(COLORREF color) { GW_BOTH_DCS([&](HDC d) { return ::SetBkColor(d, color); }, COLORREF) }
int CDC::SetBkMode(int mode) { GW_BOTH_DCS([&](HDC d) { return ::SetBkMode(d, mode); }, int) }
COLORREF CDC::SetTextColor(COLORREF color) { GW_BOTH_DCS([&](HDC d) { return ::SetTextColor(d, color); }, COLORREF) }
UINT CDC::SetTextAlign(UINT flags) { GW_BOTH_DCS([&](HDC d) { return ::SetTextAlign(d, flags); }, UINT) }
int CDC::SetROP2(int mode) { GW_BOTH_DCS([&](HDC d) { return ::SetROP2(d, mode); }, int) }
int CDC::SetPolyFillMode(int mode) { GW_BOTH_DCS([&](HDC d) { return ::SetPolyFillMode(d, mode); }, int) }
int CDC::SetStretchBltMode(int mode) { GW_BOTH_DCS([&](HDC d) { return ::SetStretchBltMode(d, mode); }, int) }
// Changing the attribute DC too matters to the HIMETRIC conversions below, which switch the mode
// and then read the extents from that DC.
int CDC::SetMapMode(int mode) { GW_BOTH_DCS([&](HDC d) { return ::SetMapMode(d, mode); }, int) }

CPoint CDC::SetViewportOrg(int x, int y)
{
    // Both calls write to the same variable, so the output DC's old origin is the one left at the
    // end.
    POINT old{};
    if (m_hDC != m_hAttribDC && m_hAttribDC)
        ::SetViewportOrgEx(m_hAttribDC, x, y, &old);
    if (m_hDC)
        ::SetViewportOrgEx(m_hDC, x, y, &old);
    return old;
}

// Each DC moves relative to its own current origin, so the two match afterwards only if they
// matched before.
CPoint CDC::OffsetViewportOrg(int dx, int dy)
{
    POINT old{};
    if (m_hDC != m_hAttribDC && m_hAttribDC)
        ::OffsetViewportOrgEx(m_hAttribDC, dx, dy, &old);
    if (m_hDC)
        ::OffsetViewportOrgEx(m_hDC, dx, dy, &old);
    return old;
}

// GDI ignores new extents in the fixed-scale mapping modes. In MM_ISOTROPIC, set the window extent
// before the viewport extent.
CSize CDC::SetViewportExt(int cx, int cy)
{
    SIZE old{};
    if (m_hDC != m_hAttribDC && m_hAttribDC)
        ::SetViewportExtEx(m_hAttribDC, cx, cy, &old);
    if (m_hDC)
        ::SetViewportExtEx(m_hDC, cx, cy, &old);
    return old;
}

CPoint CDC::SetWindowOrg(int x, int y)
{
    POINT old{};
    if (m_hDC != m_hAttribDC && m_hAttribDC)
        ::SetWindowOrgEx(m_hAttribDC, x, y, &old);
    if (m_hDC)
        ::SetWindowOrgEx(m_hDC, x, y, &old);
    return old;
}

CPoint CDC::OffsetWindowOrg(int dx, int dy)
{
    POINT old{};
    if (m_hDC != m_hAttribDC && m_hAttribDC)
        ::OffsetWindowOrgEx(m_hAttribDC, dx, dy, &old);
    if (m_hDC)
        ::OffsetWindowOrgEx(m_hDC, dx, dy, &old);
    return old;
}

CSize CDC::SetWindowExt(int cx, int cy)
{
    SIZE old{};
    if (m_hDC != m_hAttribDC && m_hAttribDC)
        ::SetWindowExtEx(m_hAttribDC, cx, cy, &old);
    if (m_hDC)
        ::SetWindowExtEx(m_hDC, cx, cy, &old);
    return old;
}

// Like the other queries, this prefers the attribute DC and falls back to the output DC when there
// is none.
CPoint CDC::GetViewportOrg() const
{
    POINT p{};
    ::GetViewportOrgEx(m_hAttribDC ? m_hAttribDC : m_hDC, &p);
    return p;
}

CSize CDC::GetViewportExt() const
{
    SIZE s{};
    ::GetViewportExtEx(m_hAttribDC ? m_hAttribDC : m_hDC, &s);
    return s;
}

CPoint CDC::GetWindowOrg() const
{
    POINT p{};
    ::GetWindowOrgEx(m_hAttribDC ? m_hAttribDC : m_hDC, &p);
    return p;
}

CSize CDC::GetWindowExt() const
{
    SIZE s{};
    ::GetWindowExtEx(m_hAttribDC ? m_hAttribDC : m_hDC, &s);
    return s;
}

void CDC::DPtoLP(LPSIZE size) const
{
    // Sizes scale by the extents but do not move with the origins.
    CSize window = GetWindowExt(), viewport = GetViewportExt();
    // Extents are negative on a flipped axis, so abs keeps the sign of the size itself. With a
    // window extent of 1000 and a viewport extent of 200, 50 device units become 250 logical ones.
    // A zero divisor is replaced by 1, because MulDiv would return -1 for it.
    size->cx = ::MulDiv(size->cx, abs(window.cx), abs(viewport.cx ? viewport.cx : 1));
    size->cy = ::MulDiv(size->cy, abs(window.cy), abs(viewport.cy ? viewport.cy : 1));
}

// The inverse scaling: with the same extents of 1000 and 200, 250 logical units become 50 device
// units. MulDiv rounds, so a round trip may be off by a little.
void CDC::LPtoDP(LPSIZE size) const
{
    CSize window = GetWindowExt(), viewport = GetViewportExt();
    size->cx = ::MulDiv(size->cx, abs(viewport.cx), abs(window.cx ? window.cx : 1));
    size->cy = ::MulDiv(size->cy, abs(viewport.cy), abs(window.cy ? window.cy : 1));
}

void CDC::HIMETRICtoDP(LPSIZE size) const
{
    int mode = GetMapMode();
    // True for the fixed-scale modes from MM_LOMETRIC to MM_TWIPS. In MM_ISOTROPIC and
    // MM_ANISOTROPIC, switching to MM_HIMETRIC would overwrite the extents the caller had set, and
    // switching back would not restore them.
    if (mode < MM_ISOTROPIC && mode != MM_TEXT) {
        // Logical units already measure length: go through HIMETRIC.
        const_cast<CDC*>(this)->SetMapMode(MM_HIMETRIC);
        LPtoDP(size);
        const_cast<CDC*>(this)->SetMapMode(mode);
    } else {
        // An inch is 2540 HIMETRIC units, so at 96 pixels per inch 1270 units give 48 pixels.
        size->cx = ::MulDiv(size->cx, GetDeviceCaps(LOGPIXELSX), 2540);
        size->cy = ::MulDiv(size->cy, GetDeviceCaps(LOGPIXELSY), 2540);
    }
}

// Mirrors HIMETRICtoDP, with the same choice of modes; at 96 pixels per inch, 48 pixels give 1270
// units.
void CDC::DPtoHIMETRIC(LPSIZE size) const
{
    int mode = GetMapMode();
    if (mode < MM_ISOTROPIC && mode != MM_TEXT) {
        const_cast<CDC*>(this)->SetMapMode(MM_HIMETRIC);
        DPtoLP(size);
        const_cast<CDC*>(this)->SetMapMode(mode);
    } else {
        size->cx = ::MulDiv(size->cx, 2540, GetDeviceCaps(LOGPIXELSX));
        size->cy = ::MulDiv(size->cy, 2540, GetDeviceCaps(LOGPIXELSY));
    }
}

// A null region removes the clipping. GDI copies the region, so the caller still owns it and may
// delete it afterwards. The result stays ERROR if there is no DC.
int CDC::SelectClipRgn(CRgn* region)
{
    HRGN h = region ? static_cast<HRGN>(*region) : nullptr;
    int result = ERROR;
    if (m_hDC != m_hAttribDC && m_hAttribDC)
        result = ::SelectClipRgn(m_hAttribDC, h);
    if (m_hDC)
        result = ::SelectClipRgn(m_hDC, h);
    return result;
}

// GDI accepts a null region only with RGN_COPY, where it resets the clipping.
int CDC::SelectClipRgn(CRgn* region, int mode)
{
    HRGN h = region ? static_cast<HRGN>(*region) : nullptr;
    int result = ERROR;
    if (m_hDC != m_hAttribDC && m_hAttribDC)
        result = ::ExtSelectClipRgn(m_hAttribDC, h, mode);
    if (m_hDC)
        result = ::ExtSelectClipRgn(m_hDC, h, mode);
    return result;
}

// The rectangle is in logical units, unlike the regions given to SelectClipRgn, which are in
// device units. Each DC cuts it out of its own clip region.
int CDC::ExcludeClipRect(int l, int t, int r, int b)
{
    int result = ERROR;
    if (m_hDC != m_hAttribDC && m_hAttribDC)
        result = ::ExcludeClipRect(m_hAttribDC, l, t, r, b);
    if (m_hDC)
        result = ::ExcludeClipRect(m_hDC, l, t, r, b);
    return result;
}

int CDC::IntersectClipRect(int l, int t, int r, int b)
{
    int result = ERROR;
    if (m_hDC != m_hAttribDC && m_hAttribDC)
        result = ::IntersectClipRect(m_hAttribDC, l, t, r, b);
    if (m_hDC)
        result = ::IntersectClipRect(m_hDC, l, t, r, b);
    return result;
}

int CDC::OffsetClipRgn(int dx, int dy)
{
    int result = ERROR;
    if (m_hDC != m_hAttribDC && m_hAttribDC)
        result = ::OffsetClipRgn(m_hAttribDC, dx, dy);
    if (m_hDC)
        result = ::OffsetClipRgn(m_hDC, dx, dy);
    return result;
}

int CDC::ExcludeUpdateRgn(CWnd* wnd)
{
    return ::ExcludeUpdateRgn(m_hDC, wnd->m_hWnd);
}

CPoint CDC::GetCurrentPosition() const
{
    POINT p{};
    ::GetCurrentPositionEx(m_hAttribDC ? m_hAttribDC : m_hDC, &p);
    return p;
}

CPoint CDC::MoveTo(int x, int y)
{
    POINT old{};
    if (m_hDC != m_hAttribDC && m_hAttribDC)
        ::MoveToEx(m_hAttribDC, x, y, &old);
    if (m_hDC)
        ::MoveToEx(m_hDC, x, y, &old);
    return old;
}

BOOL CDC::LineTo(int x, int y)
{
    // The attribute DC just moves to the end point without drawing, so GetCurrentPosition agrees
    // with the output DC after the line.
    if (m_hDC != m_hAttribDC && m_hAttribDC)
        ::MoveToEx(m_hAttribDC, x, y, nullptr);
    return ::LineTo(m_hDC, x, y);
}

// Opaque text output with an empty string paints the rectangle in the background color, so no
// brush has to be created. The old color is put back afterwards; the attribute DC is not involved.
void CDC::FillSolidRect(LPCRECT rect, COLORREF color)
{
    COLORREF old = ::SetBkColor(m_hDC, color);
    ::ExtTextOutW(m_hDC, 0, 0, ETO_OPAQUE, rect, nullptr, 0, nullptr);
    ::SetBkColor(m_hDC, old);
}

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF color)
{
    RECT r = { x, y, x + cx, y + cy };
    FillSolidRect(&r, color);
}

void CDC::Draw3dRect(LPCRECT rect, COLORREF topLeft, COLORREF bottomRight)
{
    Draw3dRect(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, topLeft, bottomRight);
}

// The top and left edges stop one unit short, so the top right and bottom left corners take the
// bottomRight color. For cx 10 and cy 5 at the origin, the top edge covers x 0 to 8 and the right
// edge is x 9 with y 0 to 4.
void CDC::Draw3dRect(int x, int y, int cx, int cy, COLORREF topLeft, COLORREF bottomRight)
{
    FillSolidRect(x, y, cx - 1, 1, topLeft);
    FillSolidRect(x, y, 1, cy - 1, topLeft);
    FillSolidRect(x + cx - 1, y, 1, cy, bottomRight);
    FillSolidRect(x, y + cy - 1, cx, 1, bottomRight);
}

// Pass a null lastRect for the first frame, then the previous rectangle, size and brush on each
// move. A size of zero makes the new frame empty, so with the same brush the call just erases the
// last one. The rectangles become clip regions, which GDI takes in device units.
void CDC::DrawDragRect(LPCRECT rect, SIZE size, LPCRECT lastRect, SIZE lastSize, CBrush* brush, CBrush* lastBrush)
{
    // The frame is the rectangle less its inside, drawn with PATINVERT so
    // that drawing it twice restores the screen.
    CRgn region, inside, last, lastInside, update;
    CRect r(rect);
    region.CreateRectRgnIndirect(&r);
    r.InflateRect(-size.cx, -size.cy);
    // Keeps the inside within the rectangle. If the border is thicker than half the rectangle, the
    // shrunken one is inverted, the intersection is empty and the frame becomes the whole
    // rectangle.
    r.IntersectRect(&r, rect);
    inside.CreateRectRgnIndirect(&r);
    // The inside lies within the outer region, so XOR leaves just the border: for a 10 by 10
    // rectangle and size 2, the ring around the square from 2 to 8.
    region.CombineRgn(&region, &inside, RGN_XOR);

    // The defaults must be filled in before the brushes are compared below: leaving both null
    // makes them equal and takes the cheaper path.
    if (!brush)
        brush = GwGetHalftoneBrush();
    if (!lastBrush)
        lastBrush = brush;

    if (lastRect) {
        CRect lr(lastRect);
        last.CreateRectRgnIndirect(&lr);
        lr.InflateRect(-lastSize.cx, -lastSize.cy);
        lr.IntersectRect(&lr, lastRect);
        lastInside.CreateRectRgnIndirect(&lr);
        last.CombineRgn(&last, &lastInside, RGN_XOR);
    }

    if (lastRect && brush == lastBrush) {
        // Only what changed: the symmetric difference of both frames.
        update.CreateRectRgn(0, 0, 0, 0);
        // Pixels in both frames would be inverted twice and end up unchanged, so leaving them out
        // avoids flicker. CombineRgn needs an existing target, hence the empty region made first.
        update.CombineRgn(&last, &region, RGN_XOR);
        SelectClipRgn(&update);
    } else if (lastRect) {
        // With different brushes the patterns do not cancel out, so the old frame is first erased
        // with its own brush, and the new one is drawn below.
        SelectClipRgn(&last);
        CRect box;
        GetClipBox(&box);
        CBrush* old = SelectObject(lastBrush);
        PatBlt(box.left, box.top, box.Width(), box.Height(), PATINVERT);
        SelectObject(old);
        SelectClipRgn(&region);
    } else {
        SelectClipRgn(&region);
    }
    CRect box;
    // The box only bounds the fill; the clip region limits it to the frame's pixels. GetClipBox
    // returns logical units, as PatBlt expects.
    GetClipBox(&box);
    CBrush* old = SelectObject(brush);
    PatBlt(box.left, box.top, box.Width(), box.Height(), PATINVERT);
    SelectObject(old);
    // Removes all clipping, including any that the caller had selected before the call.
    SelectClipRgn(nullptr);
}

BOOL CDC::DrawState(CPoint p, CSize size, HBITMAP bitmap, UINT flags, HBRUSH brush)
{
    return ::DrawStateW(m_hDC, brush, nullptr, reinterpret_cast<LPARAM>(bitmap), 0, p.x, p.y, size.cx, size.cy,
                        flags | DST_BITMAP);
}

// The bitmap must not be null, since it is dereferenced; the brush may be.
BOOL CDC::DrawState(CPoint p, CSize size, CBitmap* bitmap, UINT flags, CBrush* brush)
{
    return DrawState(p, size, static_cast<HBITMAP>(*bitmap), flags, brush ? static_cast<HBRUSH>(*brush) : nullptr);
}

BOOL CDC::DrawState(CPoint p, CSize size, HICON icon, UINT flags, HBRUSH brush)
{
    return ::DrawStateW(m_hDC, brush, nullptr, reinterpret_cast<LPARAM>(icon), 0, p.x, p.y, size.cx, size.cy,
                        flags | DST_ICON);
}

BOOL CDC::DrawState(CPoint p, CSize size, HICON icon, UINT flags, CBrush* brush)
{
    return DrawState(p, size, icon, flags, brush ? static_cast<HBRUSH>(*brush) : nullptr);
}

// A length of 0 lets GDI count the characters of a null-terminated text.
BOOL CDC::DrawState(CPoint p, CSize size, LPCWSTR text, UINT flags, BOOL prefixText, int length, HBRUSH brush)
{
    return ::DrawStateW(m_hDC, brush, nullptr, reinterpret_cast<LPARAM>(text), length, p.x, p.y, size.cx,
                        size.cy, flags | (prefixText ? DST_PREFIXTEXT : DST_TEXT));
}

// The source may be null for raster operations that read none, such as PATCOPY or BLACKNESS.
BOOL CDC::BitBlt(int x, int y, int w, int h, CDC* source, int sx, int sy, DWORD rop)
{
    return ::BitBlt(m_hDC, x, y, w, h, source ? source->m_hDC : nullptr, sx, sy, rop);
}

BOOL CDC::StretchBlt(int x, int y, int w, int h, CDC* source, int sx, int sy, int sw, int sh, DWORD rop)
{
    return ::StretchBlt(m_hDC, x, y, w, h, source ? source->m_hDC : nullptr, sx, sy, sw, sh, rop);
}

BOOL CDC::MaskBlt(int x, int y, int w, int h, CDC* source, int sx, int sy, CBitmap& mask, int mx, int my, DWORD rop)
{
    return ::MaskBlt(m_hDC, x, y, w, h, source ? source->m_hDC : nullptr, sx, sy, mask, mx, my, rop);
}

// The source is required here and in AlphaBlend, as both dereference it unchecked.
BOOL CDC::TransparentBlt(int x, int y, int w, int h, CDC* source, int sx, int sy, int sw, int sh, UINT transparent)
{
    return ::GdiTransparentBlt(m_hDC, x, y, w, h, source->m_hDC, sx, sy, sw, sh, transparent);
}

BOOL CDC::AlphaBlend(int x, int y, int w, int h, CDC* source, int sx, int sy, int sw, int sh, BLENDFUNCTION blend)
{
    return ::GdiAlphaBlend(m_hDC, x, y, w, h, source->m_hDC, sx, sy, sw, sh, blend);
}

// The mode decides how mesh is read: as GRADIENT_RECT entries for the rectangle modes, as
// GRADIENT_TRIANGLE entries for triangles.
BOOL CDC::GradientFill(TRIVERTEX* vertices, ULONG count, void* mesh, ULONG meshCount, DWORD mode)
{
    return ::GdiGradientFill(m_hDC, vertices, count, mesh, meshCount, mode);
}

BOOL CDC::TextOut(int x, int y, LPCWSTR text, int length)
{
    return ::TextOutW(m_hDC, x, y, text, length);
}

BOOL CDC::TextOut(int x, int y, const CString& text)
{
    return TextOut(x, y, text, text.GetLength());
}

BOOL CDC::ExtTextOut(int x, int y, UINT options, LPCRECT rect, LPCWSTR text, UINT length, const INT* widths)
{
    return ::ExtTextOutW(m_hDC, x, y, options, rect, text, length, widths);
}

CSize CDC::TabbedTextOut(int x, int y, LPCWSTR text, int length, int tabs, const INT* tabStops, int origin)
{
    // GDI packs the extent into one value, with the width in the low word and the height in the
    // high word.
    return CSize(static_cast<DWORD>(::TabbedTextOutW(m_hDC, x, y, text, length, tabs, tabStops, origin)));
}

// With DT_CALCRECT nothing is drawn and rect receives the size needed. A length of -1 means
// null-terminated text.
int CDC::DrawText(LPCWSTR text, int length, LPRECT rect, UINT format)
{
    return ::DrawTextW(m_hDC, text, length, rect, format);
}

int CDC::DrawText(const CString& text, LPRECT rect, UINT format)
{
    return DrawText(text, text.GetLength(), rect, format);
}

// The text is writable because DT_MODIFYSTRING lets GDI store the shortened string in it.
int CDC::DrawTextEx(LPWSTR text, int length, LPRECT rect, UINT format, LPDRAWTEXTPARAMS params)
{
    return ::DrawTextExW(m_hDC, text, length, rect, format, params);
}

BOOL CDC::GrayString(CBrush* brush, GRAYSTRINGPROC output, LPARAM data, int length, int x, int y, int w, int h)
{
    return ::GrayStringW(m_hDC, brush ? static_cast<HBRUSH>(*brush) : nullptr, output, data, length, x, y, w, h);
}

// Measures on the attribute DC, so layout follows the reference device when the two differ;
// GetOutputTextExtent measures on the output DC instead.
CSize CDC::GetTextExtent(LPCWSTR text, int length) const
{
    SIZE size{};
    ::GetTextExtentPoint32W(m_hAttribDC ? m_hAttribDC : m_hDC, text, length, &size);
    return size;
}

CSize CDC::GetTextExtent(const CString& text) const
{
    return GetTextExtent(text, text.GetLength());
}

CSize CDC::GetOutputTextExtent(LPCWSTR text, int length) const
{
    SIZE size{};
    ::GetTextExtentPoint32W(m_hDC, text, length, &size);
    return size;
}

CSize CDC::GetTabbedTextExtent(LPCWSTR text, int length, int tabs, const INT* tabStops) const
{
    return CSize(static_cast<DWORD>(
        ::GetTabbedTextExtentW(m_hAttribDC ? m_hAttribDC : m_hDC, text, length, tabs, tabStops)));
}

// The hook, when set, replaces the GDI call entirely and supplies the result. GDI expects StartDoc
// first, then StartPage and EndPage around each page, then EndDoc.
int CDC::StartDoc(LPDOCINFOW info)
{
    return g_printSeam ? g_printSeam->StartDoc(m_hDC, info) : ::StartDocW(m_hDC, info);
}

int CDC::StartDoc(LPCWSTR name)
{
    DOCINFOW info{};
    info.cbSize = sizeof(info);
    info.lpszDocName = name;
    // Goes through the other overload so that the hook sees this call too.
    return StartDoc(&info);
}

int CDC::StartPage()
{
    return g_printSeam ? g_printSeam->StartPage(m_hDC) : ::StartPage(m_hDC);
}

int CDC::EndPage()
{
    return g_printSeam ? g_printSeam->EndPage(m_hDC) : ::EndPage(m_hDC);
}

int CDC::EndDoc()
{
    return g_printSeam ? g_printSeam->EndDoc(m_hDC) : ::EndDoc(m_hDC);
}

int CDC::AbortDoc()
{
    return g_printSeam ? g_printSeam->AbortDoc(m_hDC) : ::AbortDoc(m_hDC);
}

// Meant for WM_PAINT handling: BeginPaint validates the update region and fills m_ps, which
// EndPaint needs again. The window must not be null.
CPaintDC::CPaintDC(CWnd* wnd) : m_hWnd(wnd->m_hWnd)
{
    Attach(::BeginPaint(m_hWnd, &m_ps));
}

CPaintDC::~CPaintDC()
{
    ::EndPaint(m_hWnd, &m_ps);
    // EndPaint has already released the DC; detaching keeps the base destructor from deleting it.
    Detach();
}

// A null window gives the DC of the whole screen.
CClientDC::CClientDC(CWnd* wnd) : m_hWnd(wnd ? wnd->m_hWnd : nullptr)
{
    Attach(::GetDC(m_hWnd));
}

// Detach supplies the handle and clears it in one step, so the base destructor finds nothing to
// delete.
CClientDC::~CClientDC()
{
    ::ReleaseDC(m_hWnd, Detach());
}

CWindowDC::CWindowDC(CWnd* wnd) : m_hWnd(wnd ? wnd->m_hWnd : nullptr)
{
    Attach(::GetWindowDC(m_hWnd));
}

CWindowDC::~CWindowDC()
{
    ::ReleaseDC(m_hWnd, Detach());
}

// A recording that was never closed is finished and its metafile handle deleted. For a metafile on
// disk this frees the handle but keeps the file.
CMetaFileDC::~CMetaFileDC()
{
    if (m_hDC)
        ::DeleteEnhMetaFile(CloseEnhanced());
}

BOOL CMetaFileDC::CreateEnhanced(CDC* reference, LPCWSTR fileName, LPCRECT bounds, LPCWSTR description)
{
    HDC ref = reference ? reference->m_hDC : nullptr;
    if (!Attach(::CreateEnhMetaFileW(ref, fileName, bounds, description)))
        return FALSE;
    // Queries read the reference device (the screen by default).
    m_ownsAttrib = ref == nullptr;
    // Replaces the handle that Attach stored, so from here on the two DCs differ. A caller's
    // reference DC is borrowed and must stay valid while recording; the screen DC is ours to
    // release.
    m_hAttribDC = ref ? ref : ::GetDC(nullptr);
    return TRUE;
}

HENHMETAFILE CMetaFileDC::CloseEnhanced()
{
    // Read before Detach, which clears both handles.
    HDC attrib = m_hAttribDC;
    HDC dc = Detach();
    if (m_ownsAttrib && attrib && attrib != dc)
        ::ReleaseDC(nullptr, attrib);
    m_ownsAttrib = false;
    // The caller owns the returned metafile and must delete it. A second call returns null.
    return dc ? ::CloseEnhMetaFile(dc) : nullptr;
}
