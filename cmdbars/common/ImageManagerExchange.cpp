// The images of a command through the property exchange (archives, the
// registry, the clipboard). Data read back may be damaged or foreign: a
// wrong check sum or unusable image data ends the load with the class
// library's archive exception, and a paste that fails answers 0.
#include "cmdbars/common/ImageBits.h"
#include "cmdbars/common/ImageManager.h"
#include "cmdbars/common/PropExchange.h"

#include "classlib/OleDataObject.h"

#include <cstring>
#include <memory>

namespace {

// This text is stored ahead of the images of one command and compared on load, so changing it
// makes data stored earlier unreadable.
const wchar_t kCheckSum[] = L"CTKPImageManagerIcons";

}  // namespace

// Both directions run through this method: the exchange says whether it is loading, and the
// loading half returns before the storing half begins. DoPropExchange calls it once per command
// with a section of its own, while the clipboard methods call it directly on an archive holding a
// single command.
void CTKPImageManager::DoPropExchangeIcons(UINT id, CTKPPropExchange* px)
{
    // The counter is kept at or above the ids that pass through here, because PasteFromClipboard
    // takes the next one as its new id. With the counter at 68266, loading id 70000 makes the next
    // paste use 70001.
    if (m_nNextId < id)
        m_nNextId = id;
    CString check = px->IsLoading() ? CString() : CString(kCheckSum);
    // A check sum that cannot be read is as wrong as another one.
    const BOOL read = PropExchangeString(px, L"CheckSum", &check, kCheckSum);
    if (px->IsLoading() && (!read || check != kCheckSum))
        AfxThrowArchiveException(CArchiveException::badClass);

    if (px->IsLoading()) {
        // Loading replaces the set instead of merging into it, so widths missing from the data do
        // not survive from before.
        CTKPImageIconSet* set = GetOrCreateSet(id);
        set->RemoveAll();
        std::unique_ptr<CTKPPropExchangeEnumerator> icons(px->GetEnumerator(L"Icon"));
        DWORD pos = icons->GetPosition(0, TRUE);
        while (pos) {
            std::unique_ptr<CTKPPropExchange> section(icons->GetNext(pos));
            if (!section)
                AfxThrowArchiveException(CArchiveException::badIndex);
            // The width becomes the key in the set and the size of the icon, so it has to lie in 1
            // to TKP_MAX_IMAGE_SIDE before an icon is made with it.
            int width = 16;
            PropExchangeInt(section.get(), L"Width", &width);
            if (width <= 0 || width > TKP_MAX_IMAGE_SIDE)
                AfxThrowArchiveException(CArchiveException::badIndex);
            auto* icon = new CTKPImageIcon(id, width, 15, set);
            if (!section->ExchangeSection(L"Data", icon)) {
                // Until AddIcon hands the icon to the set it belongs to this loop, so it must be
                // released before the throw.
                icon->InternalRelease();
                AfxThrowArchiveException(CArchiveException::badIndex);
            }
            set->AddIcon(static_cast<UINT>(width), icon);
        }
        return;
    }

    // Storing looks the set up without creating it, so an unknown id writes a count of zero and
    // leaves the map as it was.
    CTKPImageIconSet* set = GetIconSet(id);
    // The number of sections is needed before the first one is written, hence two walks over the
    // map. Both must skip the same icons: widths 16 and 32 plus a scaled 24 give a count of 2.
    DWORD count = 0;
    if (set) {
        POSITION p = set->m_mapIcons.GetStartPosition();
        while (p) {
            UINT width = 0;
            CTKPImageIcon* icon = nullptr;
            set->m_mapIcons.GetNextAssoc(p, width, icon);
            if (!icon->IsScaled())
                ++count;
        }
    }
    std::unique_ptr<CTKPPropExchangeEnumerator> icons(px->GetEnumerator(L"Icon"));
    DWORD pos = icons->GetPosition(count, TRUE);
    POSITION p = set ? set->m_mapIcons.GetStartPosition() : nullptr;
    while (p && pos) {
        UINT key = 0;
        CTKPImageIcon* icon = nullptr;
        set->m_mapIcons.GetNextAssoc(p, key, icon);
        // Scaled copies can be made again from the stored widths. The skip comes before GetNext so
        // that no section is used up for them.
        if (icon->IsScaled())
            continue;
        std::unique_ptr<CTKPPropExchange> section(icons->GetNext(pos));
        if (!section)
            break;
        int width = static_cast<int>(key);
        PropExchangeInt(section.get(), L"Width", &width);
        section->ExchangeSection(L"Data", icon);
    }
}

void CTKPImageManager::DoPropExchange(CTKPPropExchange* px)
{
    std::unique_ptr<CTKPPropExchangeEnumerator> sets(px->GetEnumerator(L"IconSet"));
    if (px->IsLoading()) {
        // The old images go before the first section is read, so a load that throws later does not
        // bring them back.
        RemoveAll();
        DWORD pos = sets->GetPosition(0, TRUE);
        while (pos) {
            std::unique_ptr<CTKPPropExchange> section(sets->GetNext(pos));
            if (!section)
                AfxThrowArchiveException(CArchiveException::badIndex);
            int id = 0;
            PropExchangeInt(section.get(), L"ID", &id);
            DoPropExchangeIcons(static_cast<UINT>(id), section.get());
        }
        return;
    }
    // Empty sets are counted too, since the loop below takes one section per map entry.
    DWORD pos = sets->GetPosition(static_cast<DWORD>(m_mapImages.GetCount()), TRUE);
    POSITION p = m_mapImages.GetStartPosition();
    while (p && pos) {
        UINT id = 0;
        CTKPImageIconSet* set = nullptr;
        m_mapImages.GetNextAssoc(p, id, set);
        std::unique_ptr<CTKPPropExchange> section(sets->GetNext(pos));
        if (!section)
            break;
        // The id travels as an int and is cast back to UINT on load, which restores the same
        // value.
        int value = static_cast<int>(id);
        PropExchangeInt(section.get(), L"ID", &value);
        DoPropExchangeIcons(id, section.get());
    }
}

void CTKPImageManager::Serialize(CArchive& ar)
{
    CTKPPropExchangeArchive px(ar);
    DoPropExchange(&px);
}

BOOL CTKPImageManager::CopyToClipboard(UINT id)
{
    CMemFile file(1024);
    HGLOBAL global = nullptr;
    try {
        CArchive ar(&file, CArchive::store, 4096);
        CTKPPropExchangeArchive px(ar);
        DoPropExchangeIcons(id, &px);
        // Closing flushes the buffered bytes inside the try block, so a failing write reaches the
        // catch and the length taken below is complete.
        ar.Close();
    } catch (CException* e) {
        e->Delete();
        return FALSE;
    }
    const ULONGLONG length = file.GetLength();
    // The clipboard requires movable global memory.
    global = ::GlobalAlloc(GMEM_MOVEABLE, static_cast<SIZE_T>(length));
    if (!global)
        return FALSE;
    void* target = ::GlobalLock(global);
    file.SeekToBegin();
    file.Read(target, static_cast<UINT>(length));
    ::GlobalUnlock(global);
    // Once this succeeds the system owns the block, so it is freed here only on failure.
    if (!::SetClipboardData(GetClipboardFormat(), global)) {
        ::GlobalFree(global);
        return FALSE;
    }
    return TRUE;
}

UINT CTKPImageManager::PasteFromClipboard(COleDataObject& data)
{
    HGLOBAL global = data.GetGlobalData(static_cast<CLIPFORMAT>(GetClipboardFormat()));
    if (!global)
        return 0;
    const SIZE_T size = ::GlobalSize(global);
    auto* bytes = static_cast<BYTE*>(::GlobalLock(global));
    UINT id = 0;
    if (bytes && size > 0 && size < 0x7FFFFFFF) {
        // The id is taken before the load, so a failed paste uses it up and the next one gets a
        // higher id.
        const UINT newId = ++m_nNextId;
        // The file reads straight from the locked block without a copy, so the block must stay
        // locked until the archive and the file are done with it.
        CMemFile file(bytes, static_cast<UINT>(size));
        try {
            CArchive ar(&file, CArchive::load, 4096);
            CTKPPropExchangeArchive px(ar);
            DoPropExchangeIcons(newId, &px);
            // Reached only when the whole load succeeded; after an exception the id stays 0.
            id = newId;
        } catch (CException* e) {
            e->Delete();
        }
        file.Detach();
    }
    if (bytes)
        ::GlobalUnlock(global);
    ::GlobalFree(global);
    return id;
}
