/*
 * Ties GDI handles to wrapper objects and creates the fonts, bitmaps, brushes and palettes that
 * take more than a one-line call. Attach stores a handle and enters it in the permanent map, so
 * that FromHandle finds the same object again; Detach undoes both, and DeleteObject and the
 * destructor go through it. A handle that the permanent map does not know gets a temporary wrapper
 * from GdiTraits.
 */
#include "classlib/GdiObject.h"

#include "classlib/Dc.h"
#include "classlib/HandleMap.h"
#include "classlib/WinApp.h"

IMPLEMENT_DYNAMIC(CGdiObject, CObject)
IMPLEMENT_DYNAMIC(CPen, CGdiObject)
IMPLEMENT_DYNAMIC(CBrush, CGdiObject)
IMPLEMENT_DYNAMIC(CFont, CGdiObject)
IMPLEMENT_DYNAMIC(CBitmap, CGdiObject)
IMPLEMENT_DYNAMIC(CRgn, CGdiObject)
IMPLEMENT_DYNAMIC(CPalette, CGdiObject)

namespace {

// A temporary wrapper is made of the class that matches the handle's kind,
// so that CPen::FromHandle and friends hand out real objects of their type.
struct GdiTraits {
    static CGdiObject* Make(HGDIOBJ handle)
    {
        CGdiObject* object;
        switch (::GetObjectType(handle)) {
        case OBJ_PEN:
        case OBJ_EXTPEN: object = new CPen; break;
        case OBJ_BRUSH: object = new CBrush; break;
        case OBJ_FONT: object = new CFont; break;
        case OBJ_BITMAP: object = new CBitmap; break;
        case OBJ_REGION: object = new CRgn; break;
        case OBJ_PAL: object = new CPalette; break;
        default: object = new CGdiObject; break;
        }
        // Set directly rather than through Attach, which would enter the wrapper in the permanent
        // map as an owner.
        object->m_hObject = handle;
        return object;
    }
    // Must run before the wrapper is deleted: with a null handle the destructor's DeleteObject
    // does nothing, and the borrowed handle survives.
    static void ClearHandle(CGdiObject* object) { object->m_hObject = nullptr; }
};

using GdiMap = GwHandleMap<CGdiObject, HGDIOBJ, GdiTraits>;

}  // namespace

CGdiObject::~CGdiObject()
{
    DeleteObject();
}

CGdiObject* CGdiObject::FromHandle(HGDIOBJ handle)
{
    return GdiMap::FromHandle(handle);
}

void CGdiObject::DeleteTempMap()
{
    GdiMap::DeleteTemp();
}

BOOL CGdiObject::Attach(HGDIOBJ handle)
{
    if (!handle || m_hObject)
        return FALSE;
    m_hObject = handle;
    GdiMap::SetPermanent(handle, this);
    return TRUE;
}

HGDIOBJ CGdiObject::Detach()
{
    HGDIOBJ handle = m_hObject;
    // The entry goes only if it names this object; a stock handle was never mapped, and another
    // object may have attached the same handle since.
    if (handle && GdiMap::LookupPermanent(handle) == this)
        GdiMap::RemoveHandle(handle);
    m_hObject = nullptr;
    return handle;
}

BOOL CGdiObject::DeleteObject()
{
    if (!m_hObject)
        return FALSE;
    // Detach runs first, so the map entry is gone before GDI can give the same handle value to a
    // new object. The wrapper ends up empty whatever GDI answers.
    return ::DeleteObject(Detach());
}

int CGdiObject::GetObject(int size, LPVOID buffer) const
{
    return m_hObject ? ::GetObjectW(m_hObject, size, buffer) : 0;
}

UINT CGdiObject::GetObjectType() const
{
    return m_hObject ? ::GetObjectType(m_hObject) : 0;
}

BOOL CGdiObject::CreateStockObject(int index)
{
    // Stock objects are not ours to delete: hold the handle unmapped.
    if (m_hObject)
        return FALSE;
    m_hObject = ::GetStockObject(index);
    return m_hObject != nullptr;
}

BOOL CGdiObject::UnrealizeObject()
{
    return m_hObject ? ::UnrealizeObject(m_hObject) : FALSE;
}

BOOL CBrush::CreatePatternBrush(CBitmap* bitmap)
{
    return bitmap ? Attach(::CreatePatternBrush(*bitmap)) : FALSE;
}

CBrush* GwGetHalftoneBrush()
{
    static CBrush* brush = [] {
        WORD pattern[8];
        // Even rows get 0x5555 and odd rows 0xAAAA, so set pixels alternate both across and down.
        // Rows of a monochrome bitmap are padded to 16 bits, hence one WORD for 8 pixels.
        for (int i = 0; i < 8; ++i)
            pattern[i] = static_cast<WORD>(0x5555 << (i & 1));
        HBITMAP bits = ::CreateBitmap(8, 8, 1, 1, pattern);
        auto* b = new CBrush;
        b->Attach(::CreatePatternBrush(bits));
        ::DeleteObject(bits);
        return b;
    }();
    return brush;
}

BOOL CFont::CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic,
                       BYTE underline, BYTE strikeOut, BYTE charSet, BYTE outPrecision, BYTE clipPrecision,
                       BYTE quality, BYTE pitchAndFamily, LPCWSTR faceName)
{
    return Attach(::CreateFontW(height, width, escapement, orientation, weight, italic, underline, strikeOut,
                                charSet, outPrecision, clipPrecision, quality, pitchAndFamily, faceName));
}

BOOL CFont::CreatePointFont(int pointSize, LPCWSTR faceName, CDC* dc)
{
    LOGFONTW logFont{};
    logFont.lfCharSet = DEFAULT_CHARSET;
    // Still tenths of a point here; CreatePointFontIndirect turns it into a logical height.
    logFont.lfHeight = pointSize;
    if (faceName)
        lstrcpynW(logFont.lfFaceName, faceName, LF_FACESIZE);
    return CreatePointFontIndirect(&logFont, dc);
}

BOOL CFont::CreatePointFontIndirect(const LOGFONTW* logFont, CDC* dc)
{
    HDC hdc = dc ? (dc->m_hAttribDC ? dc->m_hAttribDC : dc->m_hDC) : ::GetDC(nullptr);
    LOGFONTW copy = *logFont;
    // Tenths of a point to device pixels, then to the DC's logical units.
    POINT height = { 0, ::MulDiv(::GetDeviceCaps(hdc, LOGPIXELSY), logFont->lfHeight, 720) };
    POINT origin = { 0, 0 };
    ::DPtoLP(hdc, &height, 1);
    ::DPtoLP(hdc, &origin, 1);
    // DPtoLP converts positions, so subtracting the converted origin leaves a pure distance. The
    // abs covers mapping modes whose y axis points up, and the minus sign asks for character
    // height rather than cell height.
    copy.lfHeight = -abs(height.y - origin.y);
    if (!dc)
        ::ReleaseDC(nullptr, hdc);
    return CreateFontIndirect(&copy);
}

BOOL CBitmap::LoadBitmap(UINT id)
{
    return LoadBitmap(MAKEINTRESOURCEW(id));
}

BOOL CBitmap::LoadBitmap(LPCWSTR name)
{
    HINSTANCE module = AfxFindResourceHandle(name, MAKEINTRESOURCEW(2) /* RT_BITMAP */);
    return Attach(::LoadBitmapW(module, name));
}

BOOL CBitmap::LoadMappedBitmap(UINT id, UINT flags, LPCOLORMAP colorMap, int mapSize)
{
    HINSTANCE module = AfxFindResourceHandle(MAKEINTRESOURCEW(id), MAKEINTRESOURCEW(2));
    return Attach(::CreateMappedBitmap(module, id, flags, colorMap, mapSize));
}

BOOL CBitmap::CreateCompatibleBitmap(CDC* dc, int width, int height)
{
    return dc ? Attach(::CreateCompatibleBitmap(dc->m_hDC, width, height)) : FALSE;
}

CSize CBitmap::SetBitmapDimension(int width, int height)
{
    SIZE old{};
    ::SetBitmapDimensionEx(*this, width, height, &old);
    return old;
}

CSize CBitmap::GetBitmapDimension() const
{
    SIZE size{};
    ::GetBitmapDimensionEx(*this, &size);
    return size;
}

int CRgn::CombineRgn(const CRgn* a, const CRgn* b, int mode)
{
    return ::CombineRgn(*this, a ? static_cast<HRGN>(*a) : nullptr, b ? static_cast<HRGN>(*b) : nullptr, mode);
}

int CRgn::CopyRgn(const CRgn* source)
{
    // The source is dereferenced and must not be null; this region must already exist, since
    // CombineRgn overwrites a region and does not create one.
    return ::CombineRgn(*this, *source, nullptr, RGN_COPY);
}

BOOL CPalette::CreateHalftonePalette(CDC* dc)
{
    return dc ? Attach(::CreateHalftonePalette(dc->m_hDC)) : FALSE;
}

int CPalette::GetEntryCount() const
{
    WORD count = 0;
    // For a palette GetObject writes a 16-bit entry count; without a handle it writes nothing and
    // the zero stands.
    GetObject(sizeof(count), &count);
    return count;
}
