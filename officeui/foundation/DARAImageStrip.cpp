// Image strip: construction, loading, adding, copying and the colour and
// alpha preparation applied while loading.
#include "officeui/foundation/DARAImageStrip.h"

#include "officeui/controls/DARAPngBitmap.h"
#include "officeui/foundation/DARABlendLibrary.h"
#include "officeui/foundation/DARADCPainter.h"
#include "officeui/foundation/DARAGlobals.h"
#include "officeui/foundation/DARAResourceScope.h"

#include <commctrl.h>

#include <algorithm>

// Keeps equal-sized images side by side in one bitmap, the image well, where image i starts at x =
// i times the cell width. Pixels come in from resources, files, bitmaps or icons, are
// colour-mapped or premultiplied, and reach the well through SetWell; UpdateCount then derives the
// image count and DeleteDerived drops the faded and shadow copies made from the old pixels.
// Resource ids, their modules and the file path are remembered so that ReloadImages can build the
// well again. A shared view holds the same bitmap through this counted holder, and the loading,
// adding and remapping methods refuse to work on such a view.
struct CDARAImageStrip::SharedBitmap {
    HBITMAP handle;
    explicit SharedBitmap(HBITMAP h) : handle(h) {}
    ~SharedBitmap()
    {
        if (handle)
            ::DeleteObject(handle);
    }
};

BOOL CDARAImageStrip::s_bMultiThreaded = FALSE;
double CDARAImageStrip::s_dblColorTolerance = 0.2;
BOOL CDARAImageStrip::s_bInitialised = FALSE;
BOOL CDARAImageStrip::s_bIsRTL = FALSE;
// Usable only after InitialiseClass has run, which the constructor sees to.
CRITICAL_SECTION CDARAImageStrip::s_lock;

namespace {

// The two memory DCs every strip draws through, deleted at program exit.
struct StripDCs {
    CDC source;
    CDC mask;
    // This body runs before the two member DCs are destroyed and gives back the blend library that
    // InitialiseClass may have bound.
    ~StripDCs() { CDARABlendLibrary::Release(); }
};

// A function-local static is built at the first call, so a strip that is itself a static of
// another file finds it whatever the initialisation order. The DCs in it stay empty until
// InitialiseClass creates them.
StripDCs& DCs()
{
    static StripDCs dcs;
    return dcs;
}

// False for a null handle as well as for one GDI cannot describe. In the null case bmp is not
// written, which is why callers zero it first.
BOOL ReadBitmap(HBITMAP bitmap, BITMAP& bmp)
{
    return bitmap && ::GetObjectW(bitmap, sizeof(bmp), &bmp) != 0;
}

}  // namespace

CDC& CDARAImageStrip::SourceDC() { return DCs().source; }
CDC& CDARAImageStrip::MaskDC() { return DCs().mask; }

// The first strip constructed does the work and later ones return at once. The flag is set as the
// last step, after the DCs exist and the blend functions have been looked for.
void CDARAImageStrip::InitialiseClass()
{
    if (s_bInitialised)
        return;
    ::InitializeCriticalSection(&s_lock);
    StripDCs& dcs = DCs();
    if (!dcs.source.CreateCompatibleDC(nullptr) || !dcs.mask.CreateCompatibleDC(nullptr))
        AfxThrowResourceException();
    OSVERSIONINFOW version = {};
    version.dwOSVersionInfoSize = sizeof(version);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    ::GetVersionExW(&version);
#pragma GCC diagnostic pop
    // Windows 2000 (5.0) and Windows 98 (4.10) pass the two tests and get the blend functions
    // bound; NT 4 and Windows 95, which both report 4.0, do not. A failed version query leaves
    // zeros, which do not pass either.
    const bool oldNT = version.dwPlatformId == VER_PLATFORM_WIN32_NT && version.dwMajorVersion < 5;
    if (!oldNT && (version.dwMajorVersion > 4 || (version.dwMajorVersion == 4 && version.dwMinorVersion != 0)))
        CDARABlendLibrary::Bind(DARAGlobals().m_bIsWin9x);
    s_bInitialised = TRUE;
}

CDARAImageStrip::CDARAImageStrip()
{
    m_clrImageShadow = DARAGlobals().m_clrShadow;
    // The bucket count is chosen while the map is still empty, before Load puts the first offset
    // in.
    m_mapOrigResOffsets.InitHashTable(17);
    InitialiseClass();
    ReloadImages();
}

CDARAImageStrip::~CDARAImageStrip()
{
    // GDI does not delete a bitmap while it is selected into a DC, so m_dcMem gets its original
    // one back before the well is let go.
    if (m_pBmpOriginal && m_dcMem.GetSafeHdc())
        m_dcMem.SelectObject(m_pBmpOriginal);
    // Clear refuses a shared view, so the view is taken apart by hand here: the raw handle is
    // forgotten and the count lowered, and the bitmap goes only when no other holder is left.
    if (m_bShared) {
        // The image bitmap is the source's; the faded and shadow copies were
        // made for this view alone.
        m_hbmImageWell = nullptr;
        m_sharedWell.reset();
        DeleteDerived();
    } else {
        Clear();
    }
}

BOOL CDARAImageStrip::IsAlphaBlendSupported() { return DARAGlobals().m_bIsLayeredSupported; }

// Gives (0, 0) for a null icon, for a failed query and for a monochrome icon, which has no colour
// bitmap to measure.
CSize CDARAImageStrip::GetIconBitmapSize(HICON hIcon)
{
    CSize size(0, 0);
    ICONINFO info{};
    if (!hIcon || !::GetIconInfo(hIcon, &info))
        return size;
    BITMAP bm{};
    if (info.hbmColor && ::GetObjectW(info.hbmColor, sizeof(bm), &bm))
        size = CSize(bm.bmWidth, bm.bmHeight);
    // GetIconInfo creates both bitmaps for the caller, so each call would leak two GDI objects
    // without these deletions.
    if (info.hbmColor)
        ::DeleteObject(info.hbmColor);
    if (info.hbmMask)
        ::DeleteObject(info.hbmMask);
    return size;
}

// A 32-bit strip drawn through AlphaBlend takes its transparency from the alpha channel, so no
// colour key applies and (COLORREF)-1 is the answer. Without the blend function the key colour is
// used at this depth too.
COLORREF CDARAImageStrip::EffectiveTransparent() const
{
    if (m_nBitsPerPixel == 32 && CDARABlendLibrary::s_pfnAlphaBlend)
        return (COLORREF)-1;
    return m_clrTransparent;
}

// Both handles are nulled after deletion, so a second call does nothing. Code that changes the
// well's pixels has to call this, or the faded and shadow copies would still show the old images.
void CDARAImageStrip::DeleteDerived()
{
    if (m_hbmImageLight)
        ::DeleteObject(m_hbmImageLight);
    if (m_hbmImageShadow)
        ::DeleteObject(m_hbmImageShadow);
    m_hbmImageLight = m_hbmImageShadow = nullptr;
}

// Replaces the image bitmap: one that a shared view also holds lives on
// until the last holder lets it go.
void CDARAImageStrip::SetWell(HBITMAP hbmp)
{
    // Once m_sharedWell is set, the counted holder owns the handle. Deleting it here as well would
    // pull the bitmap from under the views and delete it a second time when the count reaches
    // zero.
    if (m_hbmImageWell && m_hbmImageWell != hbmp && !m_sharedWell)
        ::DeleteObject(m_hbmImageWell);
    m_sharedWell.reset();
    m_hbmImageWell = hbmp;
}

// Tries the name as a PNG resource first and falls back to an ordinary bitmap resource. The caller
// owns the returned handle; Detach takes it out of the PNG object before that object is destroyed.
HBITMAP CDARAImageStrip::LoadResourceBitmap(LPCTSTR name, HINSTANCE instance, UINT extraFlags, BOOL mapColors)
{
    {
        CDARAPngBitmap png;
        if (png.LoadFromResource(name, instance))
            return static_cast<HBITMAP>(png.Detach());
    }
    HINSTANCE module = instance ? instance : AfxGetResourceHandle();
    // A DIB section is asked for because PreMultiplyAlpha needs direct access to the pixel bits
    // and turns down a device-dependent bitmap.
    UINT flags = LR_CREATEDIBSECTION | extraFlags;
    if (mapColors)
        flags |= LR_LOADMAP3DCOLORS;
    return static_cast<HBITMAP>(::LoadImageW(module, name, IMAGE_BITMAP, 0, 0, flags));
}

// Bitmaps of 8 bits or fewer normally had their colours mapped by LoadImage already, so only
// deeper ones are mapped here. Under black high contrast Load does not ask LoadImage for that
// mapping, so each depth below 32 is mapped here. The handle is passed by reference because
// mapping replaces the bitmap and deletes the old one.
void CDARAImageStrip::PrepareLoaded(HBITMAP& bitmap, int bitsPerPixel)
{
    if (bitsPerPixel >= 32)
        PreMultiplyAlpha(bitmap);
    else if ((bitsPerPixel > 8 && m_bMapTo3DColors) || DARAGlobals().m_bIsBlackHighContrast)
        MapTo3dColors(bitmap, FALSE, (COLORREF)-1, (COLORREF)-1);
}

BOOL CDARAImageStrip::Load(LPCTSTR lpszResourceName, HINSTANCE hinstRes, BOOL bAdd)
{
    if (m_bShared || !lpszResourceName)
        return FALSE;
    // A reload must read the module current now, not whichever is current then.
    if (!hinstRes)
        hinstRes = AfxGetResourceHandle();
    // A resource given by a string name gets id 0, which means it is neither checked for
    // duplicates nor recorded for reloading.
    const UINT id = IS_INTRESOURCE(lpszResourceName) ? static_cast<UINT>(reinterpret_cast<UINT_PTR>(lpszResourceName)) : 0;
    // A replacing load empties the lists and records no id of its own, so a later ReloadImages
    // finds no source and leaves its images as they are.
    if (!bAdd) {
        SetWell(nullptr);
        // The resource replaces the file as the images: reloading must not
        // bring the file back.
        m_bUserImagesList = FALSE;
        m_strUDLPath.Empty();
        m_bReadOnly = FALSE;
        m_lstOrigResIds.RemoveAll();
        m_lstOrigResInstances.RemoveAll();
        m_mapOrigResOffsets.RemoveAll();
    } else if (id != 0 && m_lstOrigResIds.Find(id)) {
        // An id that was added before counts as success and its images are not appended a second
        // time, so the recorded offsets stay valid.
        return TRUE;
    }

    HBITMAP bitmap = LoadResourceBitmap(lpszResourceName, hinstRes, 0,
                                        m_bMapTo3DColors && !DARAGlobals().m_bIsBlackHighContrast);
    BITMAP bmp = {};
    if (!bitmap || !ReadBitmap(bitmap, bmp)) {
        if (bitmap)
            ::DeleteObject(bitmap);
        return FALSE;
    }
    PrepareLoaded(bitmap, bmp.bmBitsPixel);
    // Resources of different depths may be added to one strip; the highest depth seen is kept, so
    // adding a 4-bit bitmap to a 32-bit strip leaves 32.
    m_nBitsPerPixel = std::max<int>(m_nBitsPerPixel, bmp.bmBitsPixel);

    if (bAdd) {
        // The count before the append is the index of the resource's first image: with 12 images
        // present, the new ones start at 12. AddImage raises m_iCount, so the offset has to be
        // stored before it runs.
        if (id != 0)
            m_mapOrigResOffsets.SetAt(id, m_iCount);
        AddImage(bitmap, FALSE);
        if (id != 0) {
            m_lstOrigResIds.AddTail(id);
            m_lstOrigResInstances.AddTail(hinstRes);
        }
        ::DeleteObject(bitmap);
    } else {
        // Not mirrored here: the owners of replacing loads (skins, glyphs,
        // parsed images) mirror them themselves under right-to-left.
        SetWell(bitmap);
    }
    UpdateCount();
    DeleteDerived();
    return TRUE;
}

BOOL CDARAImageStrip::LoadFromFile(LPCTSTR lpszPath)
{
    return LoadFile(lpszPath, s_bIsRTL);
}

// Mirroring is a parameter so that ReloadImages can put it off until after the load, while
// LoadFromFile follows the right-to-left setting directly.
BOOL CDARAImageStrip::LoadFile(LPCTSTR lpszPath, BOOL bMirror)
{
    if (m_bShared)
        return FALSE;
    SetWell(nullptr);

    CString path = lpszPath ? lpszPath : L"";
    // A bare file name is looked up beside the program and not in the current directory:
    // "icons.bmp" with a program in C:\App becomes C:\App\icons.bmp. A path with a separator or
    // drive colon is used as given.
    if (path.FindOneOf(L"\\/:") < 0) {
        wchar_t module[MAX_PATH] = {};
        ::GetModuleFileNameW(AfxGetInstanceHandle(), module, MAX_PATH);
        CString folder = module;
        const int slash = folder.ReverseFind(L'\\');
        folder = slash >= 0 ? folder.Left(slash + 1) : CString();
        path = folder + path;
    }
    const int dot = path.ReverseFind(L'.');
    HBITMAP bitmap = nullptr;
    // The extension alone decides, ignoring case. A path with no dot gives -1 and goes to
    // LoadImage.
    if (dot >= 0 && path.Mid(dot).CompareNoCase(L".png") == 0) {
        CDARAPngBitmap png;
        if (png.LoadFromFile(path))
            bitmap = static_cast<HBITMAP>(png.Detach());
    } else {
        UINT flags = LR_LOADFROMFILE | LR_CREATEDIBSECTION;
        if (m_bMapTo3DColors)
            flags |= LR_LOADMAP3DCOLORS;
        bitmap = static_cast<HBITMAP>(::LoadImageW(nullptr, path, IMAGE_BITMAP, 0, 0, flags));
    }
    if (!bitmap)
        return FALSE;
    BITMAP bmp = {};
    if (!ReadBitmap(bitmap, bmp)) {
        ::DeleteObject(bitmap);
        return FALSE;
    }
    SetWell(bitmap);
    m_bUserImagesList = TRUE;
    m_strUDLPath = path;
    const DWORD attributes = ::GetFileAttributesW(path);
    m_bReadOnly = attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY);
    m_nBitsPerPixel = bmp.bmBitsPixel;
    // The member itself is passed by reference, so the mapped bitmap that replaces it lands
    // straight in the well. This bypasses SetWell, which works because the call above left the
    // bitmap with no shared holder.
    if (m_nBitsPerPixel > 8 && m_nBitsPerPixel < 32)
        MapTo3dColors(m_hbmImageWell, FALSE, (COLORREF)-1, (COLORREF)-1);
    else if (m_nBitsPerPixel >= 32)
        PreMultiplyAlpha(m_hbmImageWell);
    UpdateCount();
    // Mirroring comes last, cell by cell, so it needs the cell width and works on the finished
    // pixels.
    if (bMirror)
        MirrorBitmap(m_hbmImageWell, m_sizeImage.cx);
    DeleteDerived();
    return TRUE;
}

// Builds the well again from its recorded sources, for example after the system colours changed.
// Three cases: images from a file are read from that file, images from resource ids are loaded one
// by one in their order, and images without a recorded source are kept.
void CDARAImageStrip::ReloadImages()
{
    if (m_bShared)
        return;
    // The sources hold unscaled images, so the original cell size and key colour come back first.
    // With the scale still set, AddImage would resample each resource and the count would be taken
    // with the wrong cell width.
    if (m_dblScale != 1.0) {
        m_dblScale = 1.0;
        m_nBitsPerPixel = 0;
        if (m_clrTransparentOriginal != (COLORREF)-1) {
            m_clrTransparent = m_clrTransparentOriginal;
            m_clrTransparentOriginal = (COLORREF)-1;
        }
        m_sizeImage = m_sizeImageOriginal;
        m_sizeImageOriginal = CSize(0, 0);
        m_sizeImageDest = CSize(0, 0);
        m_rectLastDraw.SetRectEmpty();
        m_rectSubImage.SetRectEmpty();
    }
    bool fromFile = false;
    if (m_hbmImageWell) {
        if (m_bUserImagesList) {
            // Mirrored below, with the resource images already mirrored by
            // AddImage, so that each image is mirrored once.
            LoadFile(m_strUDLPath, FALSE);
            fromFile = true;
        } else if (m_lstOrigResIds.IsEmpty()) {
            // Images added from bitmaps have no source: they stay as they
            // are (greying them again would darken them on each reload).
            // The shadow mask still follows the new system colours.
            m_clrImageShadow = DARAGlobals().m_clrShadow;
            return;
        } else {
            // The well is emptied before the loop so that AddImage starts from nothing and appends
            // in the order of first loading, which gives the images the same indices again.
            SetWell(nullptr);
            const BOOL mapColors = m_bMapTo3DColors && !DARAGlobals().m_bIsBlackHighContrast &&
                                   !DARAGlobals().m_bIsWhiteHighContrast;
            POSITION posId = m_lstOrigResIds.GetHeadPosition();
            POSITION posInst = m_lstOrigResInstances.GetHeadPosition();
            // The two lists run in parallel: Load appends an id and its module together, so both
            // positions advance together.
            while (posId && posInst) {
                const UINT id = m_lstOrigResIds.GetNext(posId);
                HINSTANCE inst = m_lstOrigResInstances.GetNext(posInst);
                HBITMAP bitmap = LoadResourceBitmap(MAKEINTRESOURCE(id), inst, 0, mapColors);
                BITMAP bmp = {};
                if (!bitmap || !ReadBitmap(bitmap, bmp)) {
                    if (bitmap)
                        ::DeleteObject(bitmap);
                    continue;
                }
                m_nBitsPerPixel = bmp.bmBitsPixel;
                PrepareLoaded(bitmap, bmp.bmBitsPixel);
                AddImage(bitmap, FALSE);
                ::DeleteObject(bitmap);
            }
        }
    }
    UpdateCount();
    if (s_bIsRTL && fromFile)
        MirrorBitmap(m_hbmImageWell, m_sizeImage.cx);
    DeleteDerived();
    // The pixels just loaded are in full colour again, so a strip that was greyed has to be greyed
    // once more.
    if (m_bIsGray)
        GrayImages(m_nGrayPercentage);
    m_clrImageShadow = DARAGlobals().m_clrShadow;
}

// Answers from the offsets that Load stores for added resources; -1 for an id never added and for
// one loaded as a replacement.
int CDARAImageStrip::GetFirstImageOfResource(UINT uiResID) const
{
    int first = -1;
    return m_mapOrigResOffsets.Lookup(uiResID, first) ? first : -1;
}

// Builds a wider bitmap, copies the old images and then the new ones into it, and makes it the
// well. The result is the index of the last image, not the first: three images added to a strip of
// five give 7. On failure it is -1 and the old well is kept. The caller still owns hbmp.
int CDARAImageStrip::AddImage(HBITMAP hbmp, BOOL bSetBitPerPixel)
{
    if (m_bShared)
        return -1;
    HBITMAP working = hbmp;
    HBITMAP mirrored = nullptr, resized = nullptr;
    if (s_bIsRTL && working) {
        // Mirroring changes pixels in place, so it is done on a copy and the caller's bitmap stays
        // as it was.
        mirrored = static_cast<HBITMAP>(::CopyImage(working, IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
        if (!mirrored)
            return -1;
        MirrorBitmap(mirrored, m_sizeImage.cx);
        working = mirrored;
    }
    BITMAP bmp = {};
    // Only bitmaps whose height differs from the scaled cell are resampled. With a cell 24 high, a
    // 16-high bitmap is resized and a 24-high one is appended as it is.
    if (m_dblScale != 1.0 && ReadBitmap(working, bmp) && bmp.bmHeight != m_sizeImage.cy &&
        m_sizeImageOriginal.cx > 0) {
        // Unscaled images that cannot be resampled are not added: they
        // would fill only part of a scaled cell.
        CDARAImageStrip unscaled;
        unscaled.m_sizeImage = m_sizeImageOriginal;
        // The temporary strip gets its own copy because it deletes its well when it goes, which
        // must not hit the caller's bitmap.
        unscaled.m_hbmImageWell = CopyBitmap(working);
        unscaled.m_nBitsPerPixel = bmp.bmBitsPixel;
        unscaled.UpdateCount();
        if (!unscaled.m_hbmImageWell || !unscaled.ResizeImages(m_dblScale)) {
            if (mirrored)
                ::DeleteObject(mirrored);
            return -1;
        }
        resized = unscaled.m_hbmImageWell;
        // Taking the handle out of the temporary strip keeps its destructor from deleting the
        // resized bitmap; from here cleanup owns it.
        unscaled.m_hbmImageWell = nullptr;
        working = resized;
    }
    auto cleanup = [&]() {
        if (mirrored)
            ::DeleteObject(mirrored);
        if (resized)
            ::DeleteObject(resized);
    };
    // Read again, since working may now be the resized bitmap with other dimensions.
    if (!ReadBitmap(working, bmp)) {
        cleanup();
        return -1;
    }
    if (bSetBitPerPixel)
        m_nBitsPerPixel = bmp.bmBitsPixel;

    BITMAP current = {};
    const bool haveCurrent = ReadBitmap(m_hbmImageWell, current);
    const int oldWidth = haveCurrent ? current.bmWidth : 0;
    // An existing strip sets the height, so the part of a taller bitmap below it is cut off; only
    // the first bitmap sets its own.
    const int height = haveCurrent ? current.bmHeight : bmp.bmHeight;
    const int newWidth = oldWidth + bmp.bmWidth;

    CDC dstDc, srcDc;
    dstDc.CreateCompatibleDC(nullptr);
    srcDc.CreateCompatibleDC(nullptr);
    HBITMAP model = haveCurrent ? m_hbmImageWell : working;
    HBITMAP result = nullptr;
    {
        // Same kind of bitmap as the model: a 32-bit DIB keeps its alpha.
        BITMAP modelBmp = {};
        ReadBitmap(model, modelBmp);
        if (modelBmp.bmBitsPixel == 32)
            result = CDARADCPainter::Create32BitDib(CSize(newWidth, height), nullptr);
        else {
            // A new memory DC holds a monochrome bitmap, and one compatible with it would be
            // monochrome too. Selecting the model first makes the result take the model's colour
            // format.
            HGDIOBJ old = ::SelectObject(srcDc, model);
            result = ::CreateCompatibleBitmap(srcDc, newWidth, height);
            ::SelectObject(srcDc, old);
        }
    }
    if (!result) {
        cleanup();
        return -1;
    }
    HGDIOBJ oldDst = ::SelectObject(dstDc, result);
    // SelectObject gives null when a bitmap cannot be selected, for instance because another DC
    // holds it. Carrying on would produce a blank part in the strip, so that counts as failure.
    bool ok = oldDst != nullptr;
    if (ok && haveCurrent) {
        HGDIOBJ oldSrc = ::SelectObject(srcDc, m_hbmImageWell);
        ok = oldSrc != nullptr && ::BitBlt(dstDc, 0, 0, oldWidth, height, srcDc, 0, 0, SRCCOPY);
        if (oldSrc)
            ::SelectObject(srcDc, oldSrc);
    }
    if (ok) {
        HGDIOBJ oldSrc = ::SelectObject(srcDc, working);
        // New images start where the old ones end: after five images of 16 pixels that is x = 80.
        ok = oldSrc != nullptr && ::BitBlt(dstDc, oldWidth, 0, bmp.bmWidth, bmp.bmHeight, srcDc, 0, 0, SRCCOPY);
        if (oldSrc)
            ::SelectObject(srcDc, oldSrc);
    }
    if (oldDst)
        ::SelectObject(dstDc, oldDst);
    ::GdiFlush();
    if (!ok) {
        ::DeleteObject(result);
        cleanup();
        return -1;
    }
    // Only now, with both copies made, is the old bitmap given up. SetWell leaves it to any view
    // that still holds it.
    SetWell(result);
    m_bModified = TRUE;
    UpdateCount();
    DeleteDerived();
    cleanup();
    return m_iCount - 1;
}

// Draws the icon into a bitmap of one cell and hands that to AddImage, whose index or -1 it
// returns. A null icon adds an empty cell in the face colour.
int CDARAImageStrip::AddIcon(HICON hIcon, BOOL bAlpha)
{
    if (m_bShared)
        return -1;
    // In a scaled strip the icon is drawn at the original size, because AddImage resamples to the
    // scaled cell itself.
    const CSize cell = m_dblScale != 1.0 ? m_sizeImageOriginal : m_sizeImage;
    HBITMAP bitmap = nullptr;
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    if (!hIcon || !bAlpha) {
        HDC screen = ::GetDC(nullptr);
        // Made compatible with the screen, since the memory DC still holds its monochrome default
        // bitmap.
        bitmap = ::CreateCompatibleBitmap(screen, cell.cx, cell.cy);
        ::ReleaseDC(nullptr, screen);
    } else {
        LPVOID bits = nullptr;
        bitmap = CDARADCPainter::Create32BitDib(cell, &bits);
        // Zeroed pixels have alpha 0, so whatever the icon does not cover stays fully transparent.
        if (bits)
            ZeroMemory(bits, static_cast<size_t>(cell.cx) * cell.cy * 4);
    }
    if (!bitmap)
        return -1;
    HGDIOBJ old = ::SelectObject(dc, bitmap);
    if (!hIcon || !bAlpha)
        ::FillRect(dc, CRect(0, 0, cell.cx, cell.cy), DARAGlobals().m_brFace);
    if (hIcon)
        ::DrawStateW(dc, nullptr, nullptr, reinterpret_cast<LPARAM>(hIcon), 0, 0, 0, cell.cx, cell.cy, DST_ICON);
    ::SelectObject(dc, old);
    ::GdiFlush();
    if (hIcon && bAlpha) {
        m_nBitsPerPixel = 32;
        // The check is forced on here: if drawing the icon left colours already multiplied by
        // alpha, multiplying again would darken its soft edges.
        PreMultiplyAlpha(bitmap, TRUE);
    }
    const int index = AddImage(bitmap, FALSE);
    ::DeleteObject(bitmap);
    return index;
}

// Works only on images loaded from a file. It writes into the existing bitmap instead of replacing
// it, so views sharing that bitmap show the new pixels as well. With 16-pixel cells, image 3 goes
// to x = 48.
BOOL CDARAImageStrip::ReplaceImage(int nIndex, HBITMAP hbmp)
{
    if (!m_bUserImagesList || m_bShared || !m_hbmImageWell || !hbmp)
        return FALSE;
    CDC dst, src;
    dst.CreateCompatibleDC(nullptr);
    src.CreateCompatibleDC(nullptr);
    HGDIOBJ oldDst = ::SelectObject(dst, m_hbmImageWell);
    HGDIOBJ oldSrc = ::SelectObject(src, hbmp);
    ::BitBlt(dst, nIndex * m_sizeImage.cx, 0, m_sizeImage.cx, m_sizeImage.cy, src, 0, 0, SRCCOPY);
    ::SelectObject(dst, oldDst);
    ::SelectObject(src, oldSrc);
    m_bModified = TRUE;
    DeleteDerived();
    return TRUE;
}

void CDARAImageStrip::UpdateCount()
{
    BITMAP bmp = {};
    // An image width of 0 (settable through the accessor) holds no images.
    if (!ReadBitmap(m_hbmImageWell, bmp) || m_sizeImage.cx <= 0) {
        m_iCount = 0;
        return;
    }
    // Integer division leaves out an incomplete last cell: a bitmap 100 pixels wide with 16-pixel
    // cells holds 6 images.
    m_iCount = bmp.bmWidth / m_sizeImage.cx;
}

// Takes the whole bitmap as a single image, whatever the cell size was before, and makes the
// derived images from it again.
void CDARAImageStrip::RefreshFromBitmap()
{
    if (m_bShared)
        return;
    BITMAP bmp = {};
    if (!ReadBitmap(m_hbmImageWell, bmp))
        return;
    m_sizeImage = CSize(bmp.bmWidth, bmp.bmHeight);
    m_iCount = 1;
    CreateDerivedImage(0);
    CreateDerivedImage(1);
}

// An unscaled strip keeps its cell size, so it can be filled again with images of the same size; a
// scaled one returns to the original size. The well goes through SetWell, so views sharing it keep
// theirs.
BOOL CDARAImageStrip::Clear()
{
    if (m_bShared)
        return FALSE;
    SetWell(nullptr);
    DeleteDerived();
    m_lstOrigResIds.RemoveAll();
    m_lstOrigResInstances.RemoveAll();
    m_mapOrigResOffsets.RemoveAll();
    m_strUDLPath.Empty();
    m_bUserImagesList = FALSE;
    m_iCount = 0;
    m_bModified = FALSE;
    m_bIsGray = FALSE;
    m_nGrayPercentage = 0;
    m_nBitsPerPixel = 0;
    if (m_dblScale != 1.0) {
        m_sizeImage = m_sizeImageOriginal;
        m_sizeImageOriginal = CSize(0, 0);
        m_dblScale = 1.0;
    }
    return TRUE;
}

// The caller owns the copy; null means no input or a failed step. Before Vista CopyImage does the
// work, later systems copy by blitting into a 32-bit DIB or a bitmap of the source's own format.
HBITMAP CDARAImageStrip::CopyBitmap(HBITMAP hbmp)
{
    if (!hbmp)
        return nullptr;
    if (!DARAGlobals().m_bIsVistaOrLater)
        return static_cast<HBITMAP>(::CopyImage(hbmp, IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    BITMAP bmp = {};
    if (!ReadBitmap(hbmp, bmp))
        return nullptr;
    CDC src, dst;
    if (!src.CreateCompatibleDC(nullptr) || !dst.CreateCompatibleDC(nullptr))
        return nullptr;
    HGDIOBJ oldSrc = ::SelectObject(src, hbmp);
    if (!oldSrc)
        return nullptr;
    HBITMAP copy = bmp.bmBitsPixel == 32 ? CDARADCPainter::Create32BitDib(CSize(bmp.bmWidth, bmp.bmHeight), nullptr)
                                         : ::CreateCompatibleBitmap(src, bmp.bmWidth, bmp.bmHeight);
    if (copy && !FillCopy(dst, copy, src, bmp.bmWidth, bmp.bmHeight)) {
        ::DeleteObject(copy);
        copy = nullptr;
    }
    ::SelectObject(src, oldSrc);
    return copy;
}

// On failure the bitmap is not deleted here; that is left to the caller that created it. The flush
// makes GDI finish the blit before anyone reads the pixel bits directly.
BOOL CDARAImageStrip::FillCopy(HDC dst, HBITMAP copy, HDC src, int width, int height)
{
    HGDIOBJ oldDst = ::SelectObject(dst, copy);
    if (!oldDst)
        return FALSE;
    const BOOL copied = ::BitBlt(dst, 0, 0, width, height, src, 0, 0, SRCCOPY);
    ::SelectObject(dst, oldDst);
    ::GdiFlush();
    return copied;
}

// Makes an independent copy with its own bitmaps, unlike CopyAsShared. A shared view cannot be the
// destination.
BOOL CDARAImageStrip::CopyTo(CDARAImageStrip& dest)
{
    if (dest.m_bShared)
        return FALSE;
    if (dest.m_hbmImageWell)
        dest.Clear();
    if (!DARAGlobals().m_bIsVistaOrLater) {
        dest.m_hbmImageWell = CopyBitmap(m_hbmImageWell);
        dest.m_hbmImageLight =
            m_hbmImageLight ? static_cast<HBITMAP>(::CopyImage(m_hbmImageLight, IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION))
                            : nullptr;
        dest.m_hbmImageShadow =
            m_hbmImageShadow
                ? static_cast<HBITMAP>(::CopyImage(m_hbmImageShadow, IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION))
                : nullptr;
        // A source bitmap whose copy is missing means failure, and the destination is then emptied
        // so that it does not keep half a copy.
        if ((m_hbmImageWell && !dest.m_hbmImageWell) || (m_hbmImageLight && !dest.m_hbmImageLight) ||
            (m_hbmImageShadow && !dest.m_hbmImageShadow)) {
            dest.Clear();
            return FALSE;
        }
    } else if (m_hbmImageWell) {
        BITMAP bmp = {};
        if (!ReadBitmap(m_hbmImageWell, bmp))
            return FALSE;
        CDC src, dst;
        if (!src.CreateCompatibleDC(nullptr) || !dst.CreateCompatibleDC(nullptr))
            return FALSE;
        HGDIOBJ oldSrc = ::SelectObject(src, m_hbmImageWell);
        if (!oldSrc)
            return FALSE;
        HBITMAP copy = nullptr;
        // From 24 bits up the copy is a DIB section of the same depth, which keeps the alpha bytes
        // of 32-bit images within reach of PreMultiplyAlpha. Lower depths take the source's format
        // through the DC it is selected into.
        if (bmp.bmBitsPixel >= 24) {
            BITMAPINFO info = {};
            info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
            info.bmiHeader.biWidth = bmp.bmWidth;
            info.bmiHeader.biHeight = bmp.bmHeight;
            info.bmiHeader.biPlanes = bmp.bmPlanes;
            info.bmiHeader.biBitCount = bmp.bmBitsPixel;
            LPVOID bits = nullptr;
            copy = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        } else {
            copy = ::CreateCompatibleBitmap(src, bmp.bmWidth, bmp.bmHeight);
        }
        if (copy && !FillCopy(dst, copy, src, bmp.bmWidth, bmp.bmHeight)) {
            ::DeleteObject(copy);
            copy = nullptr;
        }
        ::SelectObject(src, oldSrc);
        if (!copy)
            return FALSE;
        dest.m_hbmImageWell = copy;
    }
    dest.m_sizeImage = m_sizeImage;
    dest.m_sizeImageDest = m_sizeImageDest;
    dest.m_bUserImagesList = m_bUserImagesList;
    dest.m_strUDLPath = m_strUDLPath;
    dest.m_bModified = m_bModified;
    dest.m_iCount = m_iCount;
    dest.m_clrTransparent = m_clrTransparent;
    dest.m_bReadOnly = m_bReadOnly;
    dest.m_clrImageShadow = m_clrImageShadow;
    dest.m_bFadeInactive = m_bFadeInactive;
    dest.m_nBitsPerPixel = m_nBitsPerPixel;
    dest.m_dblScale = m_dblScale;
    dest.m_sizeImageOriginal = m_sizeImageOriginal;
    // Ids, modules and offsets go along, so the copy can reload itself and answer
    // GetFirstImageOfResource. The ids and modules are appended in order, because ReloadImages
    // reads the two lists in step.
    for (POSITION pos = m_lstOrigResIds.GetHeadPosition(); pos;)
        dest.m_lstOrigResIds.AddTail(m_lstOrigResIds.GetNext(pos));
    for (POSITION pos = m_lstOrigResInstances.GetHeadPosition(); pos;)
        dest.m_lstOrigResInstances.AddTail(m_lstOrigResInstances.GetNext(pos));
    for (POSITION pos = m_mapOrigResOffsets.GetStartPosition(); pos;) {
        UINT key;
        int value;
        m_mapOrigResOffsets.GetNextAssoc(pos, key, value);
        dest.m_mapOrigResOffsets.SetAt(key, value);
    }
    return TRUE;
}

BOOL CDARAImageStrip::CopyAsShared(CDARAImageStrip& dest)
{
    // The flag has to drop first, because Clear refuses a shared strip. If dest was already a
    // view, SetWell inside Clear only lets go of its share and does not delete the bitmap.
    dest.m_bShared = FALSE;
    dest.Clear();
    // The bitmap is held by both strips through one count, so neither a
    // reload of this strip nor its destruction leaves the view without it.
    if (m_hbmImageWell && !m_sharedWell)
        m_sharedWell = std::make_shared<SharedBitmap>(m_hbmImageWell);
    dest.m_sharedWell = m_sharedWell;
    // From here on the view refuses loading, adding and replacing, and its destructor gives up a
    // share instead of deleting the handle.
    dest.m_bShared = TRUE;
    dest.m_bReadOnly = TRUE;
    dest.m_hbmImageWell = m_hbmImageWell;
    dest.m_sizeImage = m_sizeImage;
    dest.m_sizeImageDest = m_sizeImageDest;
    dest.m_bUserImagesList = m_bUserImagesList;
    dest.m_iCount = m_iCount;
    dest.m_nBitsPerPixel = m_nBitsPerPixel;
    return TRUE;
}

// Builds a temporary image list from the whole strip and takes one icon out of it; null for an
// index outside the strip. The caller owns the icon and has to destroy it.
HICON CDARAImageStrip::ExtractIcon(int nIndex)
{
    if (nIndex < 0 || nIndex >= m_iCount)
        return nullptr;
    UINT flags;
    switch (m_nBitsPerPixel) {
    case 8: flags = ILC_COLOR8; break;
    case 16: flags = ILC_COLOR16; break;
    case 24: flags = ILC_COLOR24; break;
    case 32: flags = ILC_COLOR32; break;
    default: flags = ILC_COLOR4; break;
    }
    // At 32 bits the alpha channel carries the transparency; other depths need the mask that the
    // key colour gives.
    if (m_nBitsPerPixel != 32)
        flags |= ILC_MASK;
    HIMAGELIST list = ImageList_Create(m_sizeImage.cx, m_sizeImage.cy, flags, 0, 0);
    if (!list)
        return nullptr;
    HBITMAP copy = CopyBitmap(m_hbmImageWell);
    // A strip without a key colour uses the face colour as its background, so pixels of that
    // colour become transparent in the icon.
    const COLORREF mask = m_clrTransparent == (COLORREF)-1 ? DARAGlobals().m_clrFace : m_clrTransparent;
    // The list cuts the bitmap into cells of the given width, so its indices match the strip's. It
    // stores its own pixels, which is why the copy can be deleted right after.
    ImageList_AddMasked(list, copy, mask);
    if (copy)
        ::DeleteObject(copy);
    HICON icon = ImageList_GetIcon(list, nIndex, ILD_NORMAL);
    ImageList_Destroy(list);
    return icon;
}

BOOL CDARAImageStrip::CopyImageToClipboard(int nIndex)
{
    // The library's own texts (the scope below makes its resources current).
    constexpr UINT kCopyFailedText = 16010;
    constexpr UINT kCopyErrorText = 16008;
    CDARAResourceScope scope;
    BOOL result = FALSE;
    try {
        CDC mem;
        mem.CreateCompatibleDC(nullptr);
        HDC screen = ::GetDC(nullptr);
        // A screen-compatible bitmap filled with the face colour stands behind the image, because
        // CF_BITMAP pasted elsewhere has no key colour to tell transparent parts.
        HBITMAP bitmap = ::CreateCompatibleBitmap(screen, m_sizeImage.cx, m_sizeImage.cy);
        ::ReleaseDC(nullptr, screen);
        if (!bitmap) {
            AfxMessageBox(kCopyFailedText);
            return FALSE;
        }
        HGDIOBJ old = ::SelectObject(mem, bitmap);
        ::FillRect(mem, CRect(0, 0, m_sizeImage.cx, m_sizeImage.cy), DARAGlobals().m_brFace);
        CDARAImageDrawInfo info;
        if (PrepareDrawing(info, CSize(0, 0), FALSE)) {
            DrawImage(&mem, 0, 0, nIndex, FALSE, FALSE, FALSE, FALSE, FALSE);
            EndDrawing(info);
        }
        ::SelectObject(mem, old);
        // The clipboard needs the bitmap free of any DC, so it was selected out just above.
        // Without a main window the clipboard is opened with no owner window.
        CWnd* main = AfxGetMainWnd();
        if (!::OpenClipboard(main ? main->GetSafeHwnd() : nullptr)) {
            ::DeleteObject(bitmap);
            AfxMessageBox(kCopyFailedText);
            return FALSE;
        }
        // After SetClipboardData succeeds the system owns the bitmap and it must not be deleted
        // here; on the failure paths it is still ours.
        if (!::EmptyClipboard() || !::SetClipboardData(CF_BITMAP, bitmap)) {
            ::CloseClipboard();
            ::DeleteObject(bitmap);
            AfxMessageBox(kCopyFailedText);
            return FALSE;
        }
        ::CloseClipboard();
        result = TRUE;
    } catch (CException* e) {
        e->Delete();
        AfxMessageBox(kCopyErrorText);
    }
    return result;
}

// Swaps four fixed greys for the matching system colours and returns other colours unchanged. With
// bUseRGBQUAD the result has red and blue exchanged: a button face of RGB(212, 208, 200) comes
// back as RGB(200, 208, 212). The comparison needs no exchange, since greys read the same in both
// orders.
COLORREF CDARAImageStrip::MapToSysColor(COLORREF color, BOOL bUseRGBQUAD)
{
    static const struct {
        COLORREF fixed;
        int index;
    } table[] = {{RGB(0, 0, 0), COLOR_BTNTEXT},
                 {RGB(128, 128, 128), COLOR_BTNSHADOW},
                 {RGB(192, 192, 192), COLOR_BTNFACE},
                 {RGB(255, 255, 255), COLOR_BTNHIGHLIGHT}};
    for (const auto& entry : table) {
        if (entry.fixed == color) {
            const COLORREF sys = DARAGlobals().GetColor(entry.index);
            return bUseRGBQUAD ? RGB(GetBValue(sys), GetGValue(sys), GetRValue(sys)) : sys;
        }
    }
    return color;
}

// The reverse lookup. When two system colours are equal the earlier row wins: if face and
// highlight are the same, both turn into 192 grey, so a round trip need not restore the original.
COLORREF CDARAImageStrip::MapFromSysColor(COLORREF color, BOOL bUseRGBQUAD)
{
    static const struct {
        COLORREF fixed;
        int index;
    } table[] = {{RGB(0, 0, 0), COLOR_BTNTEXT},
                 {RGB(128, 128, 128), COLOR_BTNSHADOW},
                 {RGB(192, 192, 192), COLOR_BTNFACE},
                 {RGB(255, 255, 255), COLOR_BTNHIGHLIGHT}};
    for (const auto& entry : table) {
        COLORREF sys = DARAGlobals().GetColor(entry.index);
        COLORREF fixed = entry.fixed;
        if (bUseRGBQUAD) {
            sys = RGB(GetBValue(sys), GetGValue(sys), GetRValue(sys));
            fixed = RGB(GetBValue(fixed), GetGValue(fixed), GetRValue(fixed));
        }
        if (sys == color)
            return fixed;
    }
    return color;
}

BOOL CDARAImageStrip::MapTo3dColors(BOOL bRGBQuad, COLORREF clrSrc, COLORREF clrDest)
{
    if (m_bShared)
        return FALSE;
    HBITMAP copy = MappedCopy(m_hbmImageWell, bRGBQuad, clrSrc, clrDest);
    if (!copy)
        return FALSE;
    // Through SetWell: shared views keep the old bitmap alive through its count.
    SetWell(copy);
    return TRUE;
}

// On success the caller's bitmap is deleted and the handle replaced, so no other holder may rely
// on the old one. On failure both stay as they were.
BOOL CDARAImageStrip::MapTo3dColors(HBITMAP& hbmp, BOOL bRGBQuad, COLORREF clrSrc, COLORREF clrDest)
{
    HBITMAP copy = MappedCopy(hbmp, bRGBQuad, clrSrc, clrDest);
    if (!copy)
        return FALSE;
    ::DeleteObject(hbmp);
    hbmp = copy;
    return TRUE;
}

// Leaves the source as it is and returns a new bitmap, or null on failure. A source colour of -1
// means mapping through the system colour table; a given source colour needs a destination colour
// as well.
HBITMAP CDARAImageStrip::MappedCopy(HBITMAP hbmp, BOOL bRGBQuad, COLORREF clrSrc, COLORREF clrDest)
{
    if (!hbmp || (clrSrc != (COLORREF)-1 && clrDest == (COLORREF)-1))
        return nullptr;
    BITMAP bmp = {};
    if (!ReadBitmap(hbmp, bmp))
        return nullptr;
    CDC src, dst;
    if (!src.CreateCompatibleDC(nullptr) || !dst.CreateCompatibleDC(nullptr))
        return nullptr;
    // A bitmap that cannot be read (one selected into another DC) would
    // give a blank copy in place of the images.
    HGDIOBJ oldSrc = ::SelectObject(src, hbmp);
    if (!oldSrc)
        return nullptr;
    HBITMAP copy = bmp.bmBitsPixel == 32 ? CDARADCPainter::Create32BitDib(CSize(bmp.bmWidth, bmp.bmHeight), nullptr)
                                         : ::CreateCompatibleBitmap(src, bmp.bmWidth, bmp.bmHeight);
    HGDIOBJ oldDst = copy ? ::SelectObject(dst, copy) : nullptr;
    if (!oldDst || !::BitBlt(dst, 0, 0, bmp.bmWidth, bmp.bmHeight, src, 0, 0, SRCCOPY)) {
        if (oldDst)
            ::SelectObject(dst, oldDst);
        if (copy)
            ::DeleteObject(copy);
        ::SelectObject(src, oldSrc);
        return nullptr;
    }
    for (int y = 0; y < bmp.bmHeight; ++y) {
        for (int x = 0; x < bmp.bmWidth; ++x) {
            const COLORREF px = ::GetPixel(dst, x, y);
            COLORREF mapped = px;
            if (clrSrc == (COLORREF)-1) {
                // GetPixel answers in COLORREF order; the table is asked in
                // the order the caller named.
                const COLORREF asked = bRGBQuad ? RGB(GetBValue(px), GetGValue(px), GetRValue(px)) : px;
                COLORREF answer = MapToSysColor(asked, bRGBQuad);
                // The answer comes in the order asked for, so it is exchanged back to COLORREF
                // before it is compared and written. A colour the table does not know thus ends up
                // equal to px.
                mapped = bRGBQuad ? RGB(GetBValue(answer), GetGValue(answer), GetRValue(answer)) : answer;
            } else if (px == clrSrc) {
                mapped = clrDest;
            }
            // Pixels that do not change are not written, so they keep what the blit gave them,
            // including the alpha byte of a 32-bit image.
            if (mapped != px)
                ::SetPixelV(dst, x, y, mapped);
        }
    }
    ::SelectObject(dst, oldDst);
    ::SelectObject(src, oldSrc);
    return copy;
}

BOOL CDARAImageStrip::PreMultiplyAlpha(HBITMAP hbmp) { return PreMultiplyAlpha(hbmp, m_bAutoCheckPremlt); }

// Multiplies each colour byte by its pixel's alpha, the form AlphaBlend expects for per-pixel
// alpha. Returns FALSE, with the bitmap unchanged, for anything but a 32-bit DIB section. The
// check for already multiplied pixels is optional.
BOOL CDARAImageStrip::PreMultiplyAlpha(HBITMAP hbmp, BOOL bAutoCheckPremlt)
{
    // GetObject fills a whole DIBSECTION only for a DIB section; for a device-dependent bitmap it
    // reports a smaller size, and there are no bits to reach.
    DIBSECTION dib = {};
    if (!hbmp || ::GetObjectW(hbmp, sizeof(dib), &dib) != sizeof(dib) || dib.dsBm.bmBitsPixel != 32 ||
        !dib.dsBm.bmBits)
        return FALSE;
    ::GdiFlush();
    auto* px = static_cast<BYTE*>(dib.dsBm.bmBits);
    // Rows of 32-bit pixels need no padding, so the bitmap can be walked as one run of width times
    // height pixels. The height may be negative, hence the absolute value.
    const size_t n = static_cast<size_t>(dib.dsBm.bmWidth) * std::abs(dib.dsBm.bmHeight);
    if (bAutoCheckPremlt) {
        bool premultiplied = true;
        for (size_t i = 0; i < n && premultiplied; ++i) {
            const BYTE* p = px + i * 4;
            // A premultiplied colour can never exceed its alpha, so a single pixel such as alpha
            // 128 with red 200 proves the image is not. If no such pixel turns up, the image is
            // taken as done and left alone.
            premultiplied = p[3] >= p[0] && p[3] >= p[1] && p[3] >= p[2];
        }
        if (premultiplied)
            return TRUE;
    }
    for (size_t i = 0; i < n; ++i) {
        BYTE* p = px + i * 4;
        // The fourth byte is the alpha and stays. Red 200 at alpha 128 becomes 200 * 128 / 255 =
        // 100, rounded down; at alpha 255 the colour does not change.
        for (int c = 0; c < 3; ++c)
            p[c] = static_cast<BYTE>(p[c] * p[3] / 255);
    }
    return TRUE;
}
