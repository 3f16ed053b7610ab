/*
 * Stores command images in two levels: the manager maps a command id to an icon set, and the set
 * maps a width to an image. A lookup for a missing width picks the nearest image and, for icons,
 * stores a scaled copy in the set for later calls. Changes travel the other way: an image given a
 * new picture notifies its set, which drops the scaled copies and computed variants. Each map
 * entry owns one reference, given back when the entry is removed or replaced. The manager also
 * does the alpha blending, through a function looked up at run time.
 */
#include "cmdbars/common/ImageManager.h"

#include <shlwapi.h>

#include <cstdlib>

// ---------------------------------------------------------------- icon set

CTKPImageIconSet::CTKPImageIconSet(UINT id, CTKPImageManager* manager) : m_nID(id), m_pManager(manager)
{
    m_mapIcons.InitHashTable(17);
}

CTKPImageIconSet::~CTKPImageIconSet()
{
    RemoveAll();
}

void CTKPImageIconSet::RemoveAll()
{
    POSITION pos = m_mapIcons.GetStartPosition();
    while (pos) {
        UINT width = 0;
        CTKPImageIcon* icon = nullptr;
        m_mapIcons.GetNextAssoc(pos, width, icon);
        // Gives back only the map's reference, so an image that someone else still holds lives on.
        icon->InternalRelease();
    }
    m_mapIcons.RemoveAll();
}

CTKPImageIcon* CTKPImageIconSet::CreateIcon(UINT width)
{
    CTKPImageIcon* icon = nullptr;
    if (!m_mapIcons.Lookup(width, icon)) {
        // The height of 15 is provisional: SetIcon replaces both sides with the size of the
        // picture. The reference from new passes to the map.
        icon = new CTKPImageIcon(m_nID, static_cast<int>(width), 15, this);
        m_mapIcons[width] = icon;
    }
    return icon;
}

// The set takes over the caller's reference. The test against the old entry keeps an image that is
// added twice at one width from being released while it is still in the map.
void CTKPImageIconSet::AddIcon(UINT width, CTKPImageIcon* icon)
{
    CTKPImageIcon* old = nullptr;
    if (m_mapIcons.Lookup(width, old) && old != icon)
        old->InternalRelease();
    icon->m_pIconSet = this;
    m_mapIcons[width] = icon;
}

void CTKPImageIconSet::SetIcon(const CTKPIconHandle& icon, UINT width)
{
    CreateIcon(width)->SetIcon(icon);
}

void CTKPImageIconSet::SetDisabledIcon(const CTKPIconHandle& icon, UINT width)
{
    CreateIcon(width)->SetDisabledIcon(icon);
}

void CTKPImageIconSet::SetHotIcon(const CTKPIconHandle& icon, UINT width)
{
    CreateIcon(width)->SetHotIcon(icon);
}

void CTKPImageIconSet::SetCheckedIcon(const CTKPIconHandle& icon, UINT width)
{
    CreateIcon(width)->SetCheckedIcon(icon);
}

void CTKPImageIconSet::OnPictureChanged(CTKPImageIcon*)
{
    RefreshAll();
}

// Scaled copies are removed because they can be made again from the images that were set, which
// lose only their computed variants. Widths are collected first and removed in a second pass, so
// the map does not change while it is being walked.
void CTKPImageIconSet::RefreshAll()
{
    CArray<UINT, UINT> scaled;
    POSITION pos = m_mapIcons.GetStartPosition();
    while (pos) {
        UINT width = 0;
        CTKPImageIcon* icon = nullptr;
        m_mapIcons.GetNextAssoc(pos, width, icon);
        if (icon->IsScaled())
            scaled.Add(width);
        else
            icon->ClearMadeVariants();
    }
    for (INT_PTR i = 0; i < scaled.GetSize(); ++i) {
        CTKPImageIcon* icon = nullptr;
        if (m_mapIcons.Lookup(scaled[i], icon)) {
            // The entry leaves the map before the release, so the map never points at a destroyed
            // image.
            m_mapIcons.RemoveKey(scaled[i]);
            icon->InternalRelease();
        }
    }
}

// The result is borrowed from the set. Making a copy at a new width drops the earlier scaled ones,
// so a caller that keeps the pointer across another request needs its own reference.
CTKPImageIcon* CTKPImageIconSet::GetIcon(UINT width, BOOL scaled)
{
    CTKPImageIcon* icon = nullptr;
    if (m_mapIcons.Lookup(width, icon))
        return icon;
    if (!scaled)
        return nullptr;
    CTKPImageIcon* nearest = nullptr;
    long long best = 0;
    POSITION pos = m_mapIcons.GetStartPosition();
    while (pos) {
        UINT key = 0;
        CTKPImageIcon* candidate = nullptr;
        m_mapIcons.GetNextAssoc(pos, key, candidate);
        // Widened to a signed type because UINT subtraction would wrap. With widths 16 and 32
        // stored and 20 wanted, the distances are 4 and 12 and 16 wins; on a tie the first one met
        // stays.
        const long long difference = std::llabs(static_cast<long long>(key) - static_cast<long long>(width));
        if (!nearest || difference < best) {
            nearest = candidate;
            best = difference;
        }
    }
    // An alpha image is returned at its own width, since CreateScaledCopy works on icons only. The
    // caller must therefore not assume that the result has the requested width.
    if (!nearest || nearest->IsAlpha() || width == 0)
        return nearest;
    // Making the copy drops the set's scaled copies, which may include the
    // nearest icon itself: it is held until the copy is complete.
    nearest->InternalAddRef();
    CTKPImageIcon* copy = nearest->CreateScaledCopy(static_cast<int>(width));
    if (!copy) {
        nearest->InternalRelease();  // a failed copy changes nothing in the set
        return nearest;
    }
    // This may be the last reference, if the refresh during the copy removed the nearest icon from
    // the map.
    nearest->InternalRelease();
    // Marked only now because SetIcon, called while copying, resets the flag. From here on the
    // next refresh may drop the copy.
    copy->m_bScaled = TRUE;
    m_mapIcons[width] = copy;
    return copy;
}

// ---------------------------------------------------------------- manager

CTKPImageManager::CTKPImageManager()
{
    m_mapImages.InitHashTable(17);
    // Loaded at run time: without the library or its function the pointer is not set and
    // AlphaBlendBitmap returns FALSE.
    m_hMsImg32 = ::LoadLibraryW(L"msimg32.dll");
    if (m_hMsImg32)
        m_pfnAlphaBlend =
            reinterpret_cast<AlphaBlendFn>(reinterpret_cast<void*>(::GetProcAddress(m_hMsImg32, "AlphaBlend")));
}

CTKPImageManager::~CTKPImageManager()
{
    RemoveAll();
    if (m_hMsImg32)
        ::FreeLibrary(m_hMsImg32);
}

CTKPImageManager* CTKPImageManager::Get()
{
    // Built on the first call, so it is ready even for static initialisers that run earlier than
    // those below.
    static CTKPImageManager manager;
    return &manager;
}

UINT CTKPImageManager::GetClipboardFormat()
{
    // Windows returns the same number for the same name, so programs that register this name share
    // the format.
    static const UINT format = ::RegisterClipboardFormatW(L"Toolkit ToolBar Image");
    return format;
}

UINT CTKPImageManager::GetAlphaClipboardFormat()
{
    static const UINT format = ::RegisterClipboardFormatW(L"Alpha Bitmap Image");
    return format;
}

namespace {
// Both formats exist from the start, as programs offer them before any
// image has been copied.
const UINT g_registerFormats = (CTKPImageManager::GetClipboardFormat(), CTKPImageManager::GetAlphaClipboardFormat());
// The process-wide manager exists before the program's own code runs.
[[maybe_unused]] CTKPImageManager* const g_processManager = CTKPImageManager::Get();
}  // namespace

CTKPImageIconSet* CTKPImageManager::GetIconSet(UINT id) const
{
    CTKPImageIconSet* set = nullptr;
    return m_mapImages.Lookup(id, set) ? set : nullptr;
}

CTKPImageIconSet* CTKPImageManager::GetOrCreateSet(UINT id)
{
    CTKPImageIconSet* set = GetIconSet(id);
    if (!set) {
        set = new CTKPImageIconSet(id, this);
        m_mapImages[id] = set;
    }
    return set;
}

// Files a copy of the picture under its id, width and state. The width alone is the key within the
// set; the height serves only in the zero tests.
BOOL CTKPImageManager::SetIcon(const CTKPIconHandle& icon, UINT id, UINT width, UINT height, int state)
{
    if (icon.IsEmpty())
        return FALSE;
    // Both sides zero means the picture's own size, and the call fails when that cannot be read
    // either.
    if (width == 0 && height == 0) {
        const CSize extent = icon.GetExtent();
        width = static_cast<UINT>(extent.cx);
        height = static_cast<UINT>(extent.cy);
    }
    if (width == 0 && height == 0)
        return FALSE;
    CTKPImageIconSet* set = GetIconSet(id);
    if (!set) {
        // A state picture only adds to an existing command image, so the normal picture must be
        // set first.
        if (state != TKPIMAGE_NORMAL)
            return FALSE;
        set = GetOrCreateSet(id);
    }
    switch (state) {
    case TKPIMAGE_NORMAL:
        set->SetIcon(icon, width);
        break;
    case TKPIMAGE_DISABLED:
        set->SetDisabledIcon(icon, width);
        break;
    case TKPIMAGE_HOT:
        set->SetHotIcon(icon, width);
        break;
    case TKPIMAGE_CHECKED:
        set->SetCheckedIcon(icon, width);
        break;
    default:
        break;
    }
    return TRUE;
}

// Numbers come from a counter raised before use, and the picture is filed under its own width.
UINT CTKPImageManager::AddCustomIcon(const CTKPIconHandle& icon)
{
    const UINT id = ++m_nNextId;
    const CSize extent = icon.GetExtent();
    GetOrCreateSet(id)->SetIcon(icon, static_cast<UINT>(extent.cx));
    return id;
}

// Null for an unknown id or an empty set; otherwise the nearest image may come back at another
// width.
CTKPImageIcon* CTKPImageManager::GetImage(UINT id, UINT width)
{
    CTKPImageIconSet* set = GetIconSet(id);
    return set && !set->IsEmpty() ? set->GetIcon(width, TRUE) : nullptr;
}

void CTKPImageManager::RemoveAll()
{
    POSITION pos = m_mapImages.GetStartPosition();
    while (pos) {
        UINT id = 0;
        CTKPImageIconSet* set = nullptr;
        m_mapImages.GetNextAssoc(pos, id, set);
        set->InternalRelease();
    }
    m_mapImages.RemoveAll();
}

// Computed variants keep the colours they were made with, so a changed highlight colour reaches
// existing shadows only through a refresh like this.
void CTKPImageManager::RefreshAll()
{
    POSITION pos = m_mapImages.GetStartPosition();
    while (pos) {
        UINT id = 0;
        CTKPImageIconSet* set = nullptr;
        m_mapImages.GetNextAssoc(pos, id, set);
        set->RefreshAll();
    }
}

// Stretches the source rectangle over the target. The bitmap must already be premultiplied and
// must not be selected into another DC.
BOOL CTKPImageManager::AlphaBlendBitmap(HDC dc, HBITMAP bitmap, const RECT& source, const RECT& target) const
{
    if (!m_pfnAlphaBlend || !bitmap || !dc)
        return FALSE;
    HDC memory = ::CreateCompatibleDC(dc);
    if (!memory)
        return FALSE;
    HGDIOBJ old = ::SelectObject(memory, bitmap);
    // A constant alpha of 255 leaves the transparency entirely to the pixels.
    const BLENDFUNCTION blend = {AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    const BOOL done = m_pfnAlphaBlend(dc, target.left, target.top, target.right - target.left,
                                      target.bottom - target.top, memory, source.left, source.top,
                                      source.right - source.left, source.bottom - source.top, blend);
    ::SelectObject(memory, old);
    ::DeleteDC(memory);
    return done;
}

// Asks the common controls library itself for its version; major version 6 or higher gives TRUE. A
// missing library or DllGetVersion gives FALSE.
BOOL TKPIsComCtl6()
{
    HMODULE module = ::LoadLibraryW(L"comctl32.dll");
    if (!module)
        return FALSE;
    BOOL result = FALSE;
    auto get = reinterpret_cast<HRESULT(CALLBACK*)(DLLVERSIONINFO*)>(
        reinterpret_cast<void*>(::GetProcAddress(module, "DllGetVersion")));
    if (get) {
        DLLVERSIONINFO info = {};
        // DllGetVersion uses the size to tell which structure it was given, so it must be set
        // before the call.
        info.cbSize = sizeof(info);
        result = SUCCEEDED(get(&info)) && info.dwMajorVersion > 5;
    }
    ::FreeLibrary(module);
    return result;
}
