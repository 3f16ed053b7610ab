// GDI objects: pens, brushes, fonts, bitmaps, regions and palettes. An object
// made by one of the Create functions owns its handle and deletes it when it
// is destroyed; FromHandle wraps a handle nobody here owns, for this thread
// until its next idle time.
#pragma once

#include "classlib/AfxCore.h"
#include "classlib/Geometry.h"

#include <commctrl.h>

class CDC;

// Base of the wrappers below. The derived classes add no data, only typed creation calls and
// conversions, so the handle and its place in the map are managed here alone.
class CGdiObject : public CObject {
    DECLARE_DYNAMIC(CGdiObject)
public:
    CGdiObject() = default;
    ~CGdiObject() override;
    // A copy would hold the same handle, and both destructors would then delete it.
    CGdiObject(const CGdiObject&) = delete;
    CGdiObject& operator=(const CGdiObject&) = delete;

    // Null while the object holds nothing. Writing it directly bypasses the permanent map, as
    // CreateStockObject does on purpose; use Attach and Detach for a handle the object is to own.
    HGDIOBJ m_hObject = nullptr;
    operator HGDIOBJ() const { return m_hObject; }
    HGDIOBJ GetSafeHandle() const { return m_hObject; }

    // Null gives null. A pointer to a temporary wrapper must not be kept past the thread's next
    // cleanup; call FromHandle again instead.
    static CGdiObject* FromHandle(HGDIOBJ handle);
    // Frees this thread's temporary wrappers (of every kind of handle).
    static void DeleteTempMap();

    // Takes ownership on success. It returns FALSE for a null handle or when the object already
    // holds one, so the Create functions, which end here, need an empty object: call DeleteObject
    // before creating again.
    BOOL Attach(HGDIOBJ handle);
    // Hands the handle to the caller, who must delete it from then on; the wrapper can be attached
    // to another one afterwards.
    HGDIOBJ Detach();
    // Deletes the handle (FALSE when there is none or GDI refuses).
    BOOL DeleteObject();

    // Returns the number of bytes GDI stored, or 0 when there is no handle, so the thin getters in
    // the derived classes report failure as 0.
    int GetObject(int size, LPVOID buffer) const;
    UINT GetObjectType() const;
    BOOL CreateStockObject(int index);
    BOOL UnrealizeObject();
    // Compares handles, not contents: two pens made with the same style, width and colour differ,
    // while two empty objects are equal.
    bool operator==(const CGdiObject& o) const { return m_hObject == o.m_hObject; }
    bool operator!=(const CGdiObject& o) const { return m_hObject != o.m_hObject; }
};

class CPen : public CGdiObject {
    DECLARE_DYNAMIC(CPen)
public:
    CPen() = default;
    // A constructor cannot report failure, so check GetSafeHandle() where creation may fail. The
    // same goes for the other creating constructors here.
    CPen(int style, int width, COLORREF color) { CreatePen(style, width, color); }
    CPen(int style, int width, const LOGBRUSH* brush, int styleCount = 0, const DWORD* styles = nullptr)
    {
        CreatePen(style, width, brush, styleCount, styles);
    }
    // The downcast is unchecked. It holds for temporary wrappers of pen handles because
    // GdiTraits::Make picks the class from the handle's kind, and for owned pens that were
    // attached to a CPen; the other FromHandle functions rely on the same.
    static CPen* FromHandle(HPEN pen) { return static_cast<CPen*>(CGdiObject::FromHandle(pen)); }
    operator HPEN() const { return static_cast<HPEN>(m_hObject); }

    BOOL CreatePen(int style, int width, COLORREF color) { return Attach(::CreatePen(style, width, color)); }
    // Makes a geometric or cosmetic pen through ExtCreatePen; styles holds styleCount dash and gap
    // lengths and is needed only with a user-defined style.
    BOOL CreatePen(int style, int width, const LOGBRUSH* brush, int styleCount = 0, const DWORD* styles = nullptr)
    {
        return Attach(::ExtCreatePen(style, width, brush, styleCount, styles));
    }
    BOOL CreatePenIndirect(LPLOGPEN logPen) { return Attach(::CreatePenIndirect(logPen)); }
    int GetLogPen(LOGPEN* logPen) const { return GetObject(sizeof(LOGPEN), logPen); }
    int GetExtLogPen(EXTLOGPEN* logPen) const { return GetObject(sizeof(EXTLOGPEN), logPen); }
};

class CBrush : public CGdiObject {
    DECLARE_DYNAMIC(CBrush)
public:
    CBrush() = default;
    explicit CBrush(COLORREF color) { CreateSolidBrush(color); }
    // The order of arguments matters: the hatch style comes first, and both are plain integers, so
    // the compiler will not notice a swap.
    CBrush(int hatch, COLORREF color) { CreateHatchBrush(hatch, color); }
    static CBrush* FromHandle(HBRUSH brush) { return static_cast<CBrush*>(CGdiObject::FromHandle(brush)); }
    operator HBRUSH() const { return static_cast<HBRUSH>(m_hObject); }

    BOOL CreateSolidBrush(COLORREF color) { return Attach(::CreateSolidBrush(color)); }
    BOOL CreateHatchBrush(int hatch, COLORREF color) { return Attach(::CreateHatchBrush(hatch, color)); }
    BOOL CreateBrushIndirect(const LOGBRUSH* logBrush) { return Attach(::CreateBrushIndirect(logBrush)); }
    // Returns FALSE for a null bitmap. GDI copies the pattern, so the bitmap may be deleted once
    // the brush exists.
    BOOL CreatePatternBrush(class CBitmap* bitmap);
    BOOL CreateDIBPatternBrush(const void* packedDib, UINT usage)
    {
        return Attach(::CreateDIBPatternBrushPt(packedDib, usage));
    }
    // Takes the system colour as it is now. The brush is an ordinary one that this object owns and
    // deletes, and it does not follow later colour changes; recreate it when the system colours
    // change.
    BOOL CreateSysColorBrush(int index) { return Attach(::CreateSolidBrush(::GetSysColor(index))); }
    int GetLogBrush(LOGBRUSH* logBrush) const { return GetObject(sizeof(LOGBRUSH), logBrush); }
};

// The 50% grey checkerboard brush of drag rectangles and disabled splitters;
// one per process, never deleted.
CBrush* GwGetHalftoneBrush();

class CFont : public CGdiObject {
    DECLARE_DYNAMIC(CFont)
public:
    static CFont* FromHandle(HFONT font) { return static_cast<CFont*>(CGdiObject::FromHandle(font)); }
    operator HFONT() const { return static_cast<HFONT>(m_hObject); }

    // Takes lfHeight as logical units, unlike CreatePointFontIndirect, which reads the same field
    // as tenths of a point.
    BOOL CreateFontIndirect(const LOGFONTW* logFont) { return Attach(::CreateFontIndirectW(logFont)); }
    BOOL CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic,
                    BYTE underline, BYTE strikeOut, BYTE charSet, BYTE outPrecision, BYTE clipPrecision,
                    BYTE quality, BYTE pitchAndFamily, LPCWSTR faceName);
    // Height in tenths of a point, converted for the DC (the screen by
    // default) in the logical units of its mapping mode.
    BOOL CreatePointFont(int pointSize, LPCWSTR faceName, CDC* dc = nullptr);
    // The caller's structure is left unchanged; the conversion works on a copy.
    BOOL CreatePointFontIndirect(const LOGFONTW* logFont, CDC* dc = nullptr);
    int GetLogFont(LOGFONTW* logFont) const { return GetObject(sizeof(LOGFONTW), logFont); }
};

class CBitmap : public CGdiObject {
    DECLARE_DYNAMIC(CBitmap)
public:
    static CBitmap* FromHandle(HBITMAP bitmap) { return static_cast<CBitmap*>(CGdiObject::FromHandle(bitmap)); }
    operator HBITMAP() const { return static_cast<HBITMAP>(m_hObject); }

    BOOL LoadBitmap(UINT id);
    BOOL LoadBitmap(LPCWSTR name);
    // A null module makes LoadBitmapW look among the system's predefined bitmaps instead of the
    // program's resources.
    BOOL LoadOEMBitmap(UINT id) { return Attach(::LoadBitmapW(nullptr, MAKEINTRESOURCEW(id))); }
    BOOL LoadMappedBitmap(UINT id, UINT flags = 0, LPCOLORMAP colorMap = nullptr, int mapSize = 0);
    BOOL CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits)
    {
        return Attach(::CreateBitmap(width, height, planes, bitsPerPixel, bits));
    }
    BOOL CreateBitmapIndirect(LPBITMAP bitmap) { return Attach(::CreateBitmapIndirect(bitmap)); }
    BOOL CreateCompatibleBitmap(CDC* dc, int width, int height);
    // Makes an ordinary compatible bitmap, so the contents are not discarded and the object owns
    // it like any other.
    BOOL CreateDiscardableBitmap(CDC* dc, int width, int height) { return CreateCompatibleBitmap(dc, width, height); }
    // With a BITMAP-sized buffer this yields dimensions and format, not the pixels; GetBitmapBits
    // copies those.
    int GetBitmap(BITMAP* bitmap) const { return GetObject(sizeof(BITMAP), bitmap); }
    DWORD SetBitmapBits(DWORD count, const void* bits) { return ::SetBitmapBits(*this, count, bits); }
    DWORD GetBitmapBits(DWORD count, LPVOID bits) const { return ::GetBitmapBits(*this, count, bits); }
    CSize SetBitmapDimension(int width, int height);
    CSize GetBitmapDimension() const;
};

// The Create functions need an empty object, whereas SetRectRgn, CombineRgn, CopyRgn and OffsetRgn
// change a region that already exists.
class CRgn : public CGdiObject {
    DECLARE_DYNAMIC(CRgn)
public:
    static CRgn* FromHandle(HRGN region) { return static_cast<CRgn*>(CGdiObject::FromHandle(region)); }
    operator HRGN() const { return static_cast<HRGN>(m_hObject); }

    // The right and bottom edges are excluded: (0, 0, 10, 10) covers pixels 0 to 9 each way.
    BOOL CreateRectRgn(int l, int t, int r, int b) { return Attach(::CreateRectRgn(l, t, r, b)); }
    BOOL CreateRectRgnIndirect(LPCRECT rect) { return Attach(::CreateRectRgnIndirect(rect)); }
    BOOL CreateEllipticRgn(int l, int t, int r, int b) { return Attach(::CreateEllipticRgn(l, t, r, b)); }
    BOOL CreateEllipticRgnIndirect(LPCRECT rect) { return Attach(::CreateEllipticRgnIndirect(rect)); }
    BOOL CreatePolygonRgn(const POINT* points, int count, int fillMode)
    {
        return Attach(::CreatePolygonRgn(points, count, fillMode));
    }
    BOOL CreatePolyPolygonRgn(const POINT* points, const INT* counts, int polygons, int fillMode)
    {
        return Attach(::CreatePolyPolygonRgn(points, counts, polygons, fillMode));
    }
    BOOL CreateRoundRectRgn(int l, int t, int r, int b, int w, int h)
    {
        return Attach(::CreateRoundRectRgn(l, t, r, b, w, h));
    }
    BOOL CreateFromData(const XFORM* xform, int count, const RGNDATA* data)
    {
        return Attach(::ExtCreateRegion(xform, count, data));
    }
    // Combines a and b into this region, which must exist already.
    int CombineRgn(const CRgn* a, const CRgn* b, int mode);
    int CopyRgn(const CRgn* source);
    // Reshapes the existing region in place, which keeps its handle and map entry and saves a
    // delete and a create.
    void SetRectRgn(int l, int t, int r, int b) { ::SetRectRgn(*this, l, t, r, b); }
    void SetRectRgn(LPCRECT r) { ::SetRectRgn(*this, r->left, r->top, r->right, r->bottom); }
    // Compares the areas, unlike operator==, which compares handles. The argument is dereferenced
    // and must not be null.
    BOOL EqualRgn(const CRgn* other) const { return ::EqualRgn(*this, *other); }
    int OffsetRgn(int dx, int dy) { return ::OffsetRgn(*this, dx, dy); }
    int OffsetRgn(POINT p) { return OffsetRgn(p.x, p.y); }
    int GetRgnBox(LPRECT rect) const { return ::GetRgnBox(*this, rect); }
    BOOL PtInRegion(int x, int y) const { return ::PtInRegion(*this, x, y); }
    BOOL PtInRegion(POINT p) const { return PtInRegion(p.x, p.y); }
    BOOL RectInRegion(LPCRECT rect) const { return ::RectInRegion(*this, rect); }
    // The buffer comes before its size here, the reverse of the Win32 call. With null data the
    // call returns the number of bytes needed, so ask once for the size and again for the data.
    int GetRegionData(LPRGNDATA data, int count) const { return ::GetRegionData(*this, count, data); }
};

class CPalette : public CGdiObject {
    DECLARE_DYNAMIC(CPalette)
public:
    static CPalette* FromHandle(HPALETTE palette) { return static_cast<CPalette*>(CGdiObject::FromHandle(palette)); }
    operator HPALETTE() const { return static_cast<HPALETTE>(m_hObject); }

    BOOL CreatePalette(const LOGPALETTE* logPalette) { return Attach(::CreatePalette(logPalette)); }
    // Returns FALSE for a null device context; otherwise the palette is made for m_hDC and owned
    // by this object.
    BOOL CreateHalftonePalette(CDC* dc);
    int GetEntryCount() const;
    UINT GetPaletteEntries(UINT start, UINT count, LPPALETTEENTRY entries) const
    {
        return ::GetPaletteEntries(*this, start, count, entries);
    }
    // The entries array must hold at least count elements, the first of which goes to palette
    // index start.
    UINT SetPaletteEntries(UINT start, UINT count, const PALETTEENTRY* entries)
    {
        return ::SetPaletteEntries(*this, start, count, entries);
    }
    void AnimatePalette(UINT start, UINT count, const PALETTEENTRY* entries)
    {
        ::AnimatePalette(*this, start, count, entries);
    }
    UINT GetNearestPaletteIndex(COLORREF color) const { return ::GetNearestPaletteIndex(*this, color); }
    BOOL ResizePalette(UINT entries) { return ::ResizePalette(*this, entries); }
};
