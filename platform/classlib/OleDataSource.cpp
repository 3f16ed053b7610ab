/*
 * Offers data to the clipboard or to a drag through the IDataObject embedded in COleDataSource.
 * The cache and delay calls go through Add, which keeps one entry per format, aspect and lindex; a
 * cached entry owns its medium, a delayed one holds TYMED_NULL. When a receiver calls GetData,
 * Find picks the entry, and then either CopyMedium duplicates the cached medium or OnRenderData
 * makes the data on the spot. g_clipboardSource remembers the source last put on the clipboard,
 * for GetClipboardOwner and FlushClipboard.
 */
#include "classlib/OleDataSource.h"

#include "classlib/ModuleState.h"
#include "classlib/OleDragDrop.h"
#include "classlib/OleVariant.h"

#include <cstring>

IMPLEMENT_DYNAMIC(COleDataSource, CCmdTarget)

BEGIN_INTERFACE_MAP(COleDataSource, CCmdTarget)
    INTERFACE_PART(COleDataSource, IID_IDataObject, DataObject)
END_INTERFACE_MAP()

namespace {

// The source this program put on the clipboard, if any.
COleDataSource* g_clipboardSource = nullptr;

// A snapshot of formats, for EnumFormatEtc.
class FormatEnumerator : public IEnumFORMATETC {
public:
    // The formats can be copied as plain values because Add clears ptd, so none of them points to
    // a device block needing its own copy.
    explicit FormatEnumerator(std::vector<FORMATETC> formats) : m_formats(std::move(formats)) {}
    STDMETHODIMP QueryInterface(REFIID iid, void** object) override
    {
        if (!object)
            return E_POINTER;
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IEnumFORMATETC)) {
            *object = this;
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&m_refs)); }
    STDMETHODIMP_(ULONG) Release() override
    {
        // The result is kept in a local because m_refs is gone once the object has deleted itself.
        LONG refs = InterlockedDecrement(&m_refs);
        if (refs == 0)
            delete this;
        return static_cast<ULONG>(refs);
    }
    // Gives as many formats as are left: with 3 remaining, a request for 5 copies 3, reports 3 as
    // fetched and returns S_FALSE.
    STDMETHODIMP Next(ULONG count, FORMATETC* formats, ULONG* fetched) override
    {
        ULONG done = 0;
        while (done < count && m_next < m_formats.size())
            formats[done++] = m_formats[m_next++];
        if (fetched)
            *fetched = done;
        return done == count ? S_OK : S_FALSE;
    }
    STDMETHODIMP Skip(ULONG count) override
    {
        m_next += count;
        // Landing exactly on the end still counts as success; going beyond it stops at the end and
        // returns S_FALSE.
        if (m_next > m_formats.size()) {
            m_next = m_formats.size();
            return S_FALSE;
        }
        return S_OK;
    }
    STDMETHODIMP Reset() override
    {
        m_next = 0;
        return S_OK;
    }
    STDMETHODIMP Clone(IEnumFORMATETC** clone) override
    {
        if (!clone)
            return E_POINTER;
        auto* copy = new FormatEnumerator(m_formats);
        // A clone continues from the same position, not from the start.
        copy->m_next = m_next;
        *clone = copy;
        return S_OK;
    }

private:
    // Private, so that the object can end only through Release.
    virtual ~FormatEnumerator() = default;
    std::vector<FORMATETC> m_formats;
    size_t m_next = 0;
    // Starts at 1: that reference belongs to whoever receives the new object, so EnumFormatEtc and
    // Clone add none.
    LONG m_refs = 1;
};

// A copy of a cached medium for a caller, who releases it.
HRESULT CopyMedium(const STGMEDIUM& from, CLIPFORMAT format, STGMEDIUM* to)
{
    // This also leaves pUnkForRelease null, which tells the receiver that the copy is its own to
    // free.
    std::memset(to, 0, sizeof(*to));
    to->tymed = from.tymed;
    switch (from.tymed) {
    case TYMED_HGLOBAL: {
        // GlobalSize can report more than was first requested, so a receiver may see extra bytes
        // after the data.
        SIZE_T size = ::GlobalSize(from.hGlobal);
        to->hGlobal = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, size);
        if (!to->hGlobal)
            return E_OUTOFMEMORY;
        const void* source = ::GlobalLock(from.hGlobal);
        void* target = ::GlobalLock(to->hGlobal);
        if (source && target)
            std::memcpy(target, source, size);
        ::GlobalUnlock(to->hGlobal);
        ::GlobalUnlock(from.hGlobal);
        return S_OK;
    }
    case TYMED_ISTREAM:
        // Streams and storages are not duplicated: the receiver gets a counted reference to the
        // same object and shares its read position or contents.
        to->pstm = from.pstm;
        to->pstm->AddRef();
        return S_OK;
    case TYMED_ISTORAGE:
        to->pstg = from.pstg;
        to->pstg->AddRef();
        return S_OK;
    case TYMED_GDI:
    case TYMED_MFPICT:
    case TYMED_ENHMF:
        // The handles in STGMEDIUM share a union, so hGlobal reads the bitmap or metafile handle
        // as well. The format tells OleDuplicateData what kind of handle it has to copy.
        to->hGlobal = static_cast<HGLOBAL>(::OleDuplicateData(from.hGlobal, format, 0));
        return to->hGlobal ? S_OK : E_OUTOFMEMORY;
    default:
        return DV_E_TYMED;
    }
}

}  // namespace

COleDataSource::COleDataSource() = default;

COleDataSource::~COleDataSource()
{
    // Without this, GetClipboardOwner would go on to use a pointer to a deleted source.
    if (g_clipboardSource == this)
        g_clipboardSource = nullptr;
    Empty();
}

void COleDataSource::Empty()
{
    for (auto& entry : m_entries) {
        // Delayed entries hold no medium, so there is nothing to release for them.
        if (entry.m_medium.tymed != TYMED_NULL)
            ::ReleaseStgMedium(&entry.m_medium);
        if (entry.m_format.ptd)
            ::CoTaskMemFree(entry.m_format.ptd);
    }
    m_entries.clear();
}

// Stores an offer; a null medium marks it as delayed. The medium is copied as a plain structure,
// so its handle or pointer now belongs to the entry and the caller must not release it.
void COleDataSource::Add(CLIPFORMAT format, LPFORMATETC formatEtc, DWORD defaultTymed, const STGMEDIUM* medium)
{
    Entry entry{};
    AfxFillFormatEtc(&entry.m_format, format, formatEtc, defaultTymed);
    entry.m_format.ptd = nullptr;  // no target devices here
    if (medium) {
        entry.m_medium = *medium;
        // The offered tymed follows the real medium, whatever formatEtc said, so an entry that
        // passes the tymed check in Find can be served from its cache.
        entry.m_format.tymed = medium->tymed;
    } else {
        entry.m_medium.tymed = TYMED_NULL;
    }
    // A format offered again replaces the earlier offer.
    if (Entry* old = Find(&entry.m_format, false)) {
        // The replaced entry owned its medium. Assigning in place also keeps the format's position
        // in the enumeration, which receivers may read as an order of preference.
        if (old->m_medium.tymed != TYMED_NULL)
            ::ReleaseStgMedium(&old->m_medium);
        *old = entry;
        return;
    }
    m_entries.push_back(entry);
}

void COleDataSource::CacheGlobalData(CLIPFORMAT format, HGLOBAL memory, LPFORMATETC formatEtc)
{
    STGMEDIUM medium{};
    medium.tymed = TYMED_HGLOBAL;
    medium.hGlobal = memory;
    Add(format, formatEtc, TYMED_HGLOBAL, &medium);
}

void COleDataSource::CacheData(CLIPFORMAT format, LPSTGMEDIUM medium, LPFORMATETC formatEtc)
{
    if (!medium)
        AfxThrowInvalidArgException();
    Add(format, formatEtc, medium->tymed, medium);
}

void COleDataSource::DelayRenderData(CLIPFORMAT format, LPFORMATETC formatEtc)
{
    Add(format, formatEtc, TYMED_HGLOBAL, nullptr);
}

// Announces a stream as well as global memory, though OnRenderData as written here produces only
// global memory.
void COleDataSource::DelayRenderFileData(CLIPFORMAT format, LPFORMATETC formatEtc)
{
    Add(format, formatEtc, TYMED_ISTREAM | TYMED_HGLOBAL, nullptr);
}

// Returns the first entry that matches; one shared tymed bit is enough. Passing false for
// checkTymed lets callers tell an unknown format from a known one asked for in a medium that is
// not offered.
COleDataSource::Entry* COleDataSource::Find(const FORMATETC* wanted, bool checkTymed)
{
    for (auto& entry : m_entries) {
        if (entry.m_format.cfFormat == wanted->cfFormat && entry.m_format.dwAspect == wanted->dwAspect &&
            entry.m_format.lindex == wanted->lindex && (!checkTymed || (entry.m_format.tymed & wanted->tymed)))
            return &entry;
    }
    return nullptr;
}

// Tries OnRenderGlobalData first and OnRenderFileData second, so a derived class need override
// only one of them. A request without TYMED_HGLOBAL fails here.
BOOL COleDataSource::OnRenderData(LPFORMATETC formatEtc, LPSTGMEDIUM medium)
{
    if (formatEtc->tymed & TYMED_HGLOBAL) {
        HGLOBAL memory = nullptr;
        if (OnRenderGlobalData(formatEtc, &memory) && memory) {
            medium->tymed = TYMED_HGLOBAL;
            medium->hGlobal = memory;
            medium->pUnkForRelease = nullptr;
            return TRUE;
        }
        // Or as a file in global memory.
        CSharedFile file(GMEM_MOVEABLE | GMEM_DDESHARE);
        if (OnRenderFileData(formatEtc, &file)) {
            medium->tymed = TYMED_HGLOBAL;
            // Detach takes the block out of the file before the file is destroyed at the end of
            // this scope; the receiver then owns it.
            medium->hGlobal = file.Detach();
            medium->pUnkForRelease = nullptr;
            return medium->hGlobal != nullptr;
        }
    }
    return FALSE;
}

// The base renderers decline by returning FALSE; GetData reports that to the receiver as
// DV_E_FORMATETC.
BOOL COleDataSource::OnRenderGlobalData(LPFORMATETC, HGLOBAL*)
{
    return FALSE;
}

BOOL COleDataSource::OnRenderFileData(LPFORMATETC, CFile*)
{
    return FALSE;
}

// Declining here makes SetData answer E_NOTIMPL, so a source is read-only unless a derived class
// overrides this.
BOOL COleDataSource::OnSetData(LPFORMATETC, LPSTGMEDIUM, BOOL)
{
    return FALSE;
}

void COleDataSource::SetClipboard()
{
    LPDATAOBJECT dataObject = &m_xDataObject;
    HRESULT hr = ::OleSetClipboard(dataObject);
    // Throws before our reference is given up, so after a failure the caller still owns the
    // source.
    if (FAILED(hr))
        AfxThrowOleException(hr);
    g_clipboardSource = this;
    // The clipboard holds its own reference; ours goes.
    InternalRelease();
}

void COleDataSource::FlushClipboard()
{
    // Flushing is limited to our own source; data another program has put there is left alone.
    if (GetClipboardOwner())
        ::OleFlushClipboard();
}

COleDataSource* COleDataSource::GetClipboardOwner()
{
    // The pointer alone proves nothing, since another program may have replaced the clipboard
    // contents since; OLE is asked whether our object is still the current one.
    if (g_clipboardSource && ::OleIsCurrentClipboard(&g_clipboardSource->m_xDataObject) == S_OK)
        return g_clipboardSource;
    return nullptr;
}

// Waits until the mouse has left the start rectangle, then runs the OLE drag loop, which returns
// only when the drag has ended.
DROPEFFECT COleDataSource::DoDragDrop(DWORD effects, LPCRECT startRect, COleDropSource* dropSource)
{
    COleDropSource defaultSource;
    if (!dropSource)
        dropSource = &defaultSource;
    if (startRect) {
        dropSource->m_rectStartDrag = *startRect;
    } else {
        POINT cursor;
        ::GetCursorPos(&cursor);
        dropSource->m_rectStartDrag = CRect(cursor.x, cursor.y, cursor.x, cursor.y);
    }
    dropSource->m_bDragStarted = FALSE;
    // Only a rectangle of four zeros skips the wait. Another one without area, such as the single
    // cursor point used by default, is widened below.
    if (dropSource->m_rectStartDrag.IsRectNull()) {
        dropSource->m_bDragStarted = TRUE;  // no waiting for the mouse
    } else if (dropSource->m_rectStartDrag.IsRectEmpty()) {
        // Widens on each side: a point at (100, 200) with drag metrics of 4 becomes 96 to 104
        // across and 196 to 204 down.
        dropSource->m_rectStartDrag.InflateRect(::GetSystemMetrics(SM_CXDRAG), ::GetSystemMetrics(SM_CYDRAG));
    }
    // FALSE from OnBeginDrag means the drag never began, so OLE is not called at all.
    if (!dropSource->m_bDragStarted && !dropSource->OnBeginDrag(CWnd::FromHandle(::GetCapture())))
        return DROPEFFECT_NONE;
    DWORD result = DROPEFFECT_NONE;
    HRESULT hr = ::DoDragDrop(&m_xDataObject, &dropSource->m_xDropSource, effects, &result);
    // A cancelled or failed drag reports DROPEFFECT_NONE, so a caller does not delete its data as
    // if it had been moved.
    return hr == DRAGDROP_S_DROP ? result : DROPEFFECT_NONE;
}

// --- IDataObject --------------------------------------------------------------------

GW_DELEGATE_IUNKNOWN(COleDataSource, DataObject)

STDMETHODIMP COleDataSource::XDataObject::GetData(LPFORMATETC formatEtc, LPSTGMEDIUM medium)
{
    METHOD_PROLOGUE(COleDataSource, DataObject)
    if (!formatEtc || !medium)
        return E_INVALIDARG;
    Entry* entry = pThis->Find(formatEtc, true);
    // The second search only picks the error: DV_E_TYMED if the format exists in another medium,
    // DV_E_FORMATETC if it is not offered.
    if (!entry)
        return pThis->Find(formatEtc, false) ? DV_E_TYMED : DV_E_FORMATETC;
    if (entry->m_medium.tymed != TYMED_NULL)
        return CopyMedium(entry->m_medium, formatEtc->cfFormat, medium);
    std::memset(medium, 0, sizeof(*medium));
    FORMATETC asked = *formatEtc;
    // Leaves just the media both sides accept: a request for HGLOBAL or ISTREAM against an offer
    // of HGLOBAL reaches the renderer as HGLOBAL alone.
    asked.tymed &= entry->m_format.tymed;
    // Rendering runs program code that may throw; the exception has to become an HRESULT because
    // it must not cross the COM boundary.
    try {
        return pThis->OnRenderData(&asked, medium) ? S_OK : DV_E_FORMATETC;
    } catch (CException* e) {
        HRESULT hr = COleException::Process(e);
        e->Delete();
        return hr;
    }
}

// Copies into a block the caller has already allocated. The data is first fetched through GetData
// into a temporary medium, which is released on each path once it has been obtained.
STDMETHODIMP COleDataSource::XDataObject::GetDataHere(LPFORMATETC formatEtc, LPSTGMEDIUM medium)
{
    METHOD_PROLOGUE(COleDataSource, DataObject)
    if (!formatEtc || !medium || medium->tymed != TYMED_HGLOBAL || !medium->hGlobal)
        return DV_E_TYMED;
    STGMEDIUM ours;
    HRESULT hr = GetData(formatEtc, &ours);
    if (FAILED(hr))
        return hr;
    SIZE_T size = ::GlobalSize(ours.hGlobal);
    // The caller's block is never resized: 100 bytes of data do not go into a block of 64, and
    // nothing is copied.
    if (ours.tymed != TYMED_HGLOBAL || ::GlobalSize(medium->hGlobal) < size) {
        ::ReleaseStgMedium(&ours);
        return STG_E_MEDIUMFULL;
    }
    void* target = ::GlobalLock(medium->hGlobal);
    const void* source = ::GlobalLock(ours.hGlobal);
    if (target && source)
        std::memcpy(target, source, size);
    ::GlobalUnlock(ours.hGlobal);
    ::GlobalUnlock(medium->hGlobal);
    ::ReleaseStgMedium(&ours);
    return S_OK;
}

// Answers from the entries alone with the same codes as GetData, without rendering. A delayed
// format can therefore be reported as available and still fail when it is fetched.
STDMETHODIMP COleDataSource::XDataObject::QueryGetData(LPFORMATETC formatEtc)
{
    METHOD_PROLOGUE(COleDataSource, DataObject)
    if (!formatEtc)
        return E_INVALIDARG;
    if (pThis->Find(formatEtc, true))
        return S_OK;
    return pThis->Find(formatEtc, false) ? DV_E_TYMED : DV_E_FORMATETC;
}

// Tells the receiver that the format it passed is already the canonical one; ptd has to be null in
// that answer.
STDMETHODIMP COleDataSource::XDataObject::GetCanonicalFormatEtc(LPFORMATETC, LPFORMATETC out)
{
    if (out)
        out->ptd = nullptr;
    return DATA_S_SAMEFORMATETC;
}

STDMETHODIMP COleDataSource::XDataObject::SetData(LPFORMATETC formatEtc, LPSTGMEDIUM medium, BOOL release)
{
    METHOD_PROLOGUE(COleDataSource, DataObject)
    try {
        return pThis->OnSetData(formatEtc, medium, release) ? S_OK : E_NOTIMPL;
    } catch (CException* e) {
        HRESULT hr = COleException::Process(e);
        e->Delete();
        return hr;
    }
}

STDMETHODIMP COleDataSource::XDataObject::EnumFormatEtc(DWORD direction, LPENUMFORMATETC* enumerator)
{
    METHOD_PROLOGUE(COleDataSource, DataObject)
    if (!enumerator)
        return E_POINTER;
    *enumerator = nullptr;
    // Only formats that can be read are listed; those a derived OnSetData might accept are not.
    if (direction != DATADIR_GET)
        return E_NOTIMPL;
    std::vector<FORMATETC> formats;
    for (const auto& entry : pThis->m_entries)
        formats.push_back(entry.m_format);
    *enumerator = new FormatEnumerator(std::move(formats));
    return S_OK;
}

// Change notifications are not supported, so this and the two methods below refuse; receivers have
// to ask again for fresh data.
STDMETHODIMP COleDataSource::XDataObject::DAdvise(LPFORMATETC, DWORD, LPADVISESINK, LPDWORD)
{
    return OLE_E_ADVISENOTSUPPORTED;
}

STDMETHODIMP COleDataSource::XDataObject::DUnadvise(DWORD)
{
    return OLE_E_ADVISENOTSUPPORTED;
}

STDMETHODIMP COleDataSource::XDataObject::EnumDAdvise(LPENUMSTATDATA*)
{
    return OLE_E_ADVISENOTSUPPORTED;
}
