/*
 * Reads data offered through an IDataObject, taken from the clipboard or handed in by Attach.
 * COleDataObject holds at most one data object and one format enumerator, and lets go of the old
 * ones before it takes a new object. Requests are built with AfxFillFormatEtc and go through
 * GetData, whose medium GetGlobalData and GetFileData turn into a memory block or a file.
 * GetNextFormat yields formats only after BeginEnumFormats has obtained an enumerator.
 */
#include "classlib/OleDataObject.h"

#include <cstring>

// With a source, defaultTymed is ignored, and a nonzero format still replaces the one copied from
// the source.
void AfxFillFormatEtc(LPFORMATETC formatEtc, CLIPFORMAT format, LPFORMATETC source, DWORD defaultTymed)
{
    if (source) {
        *formatEtc = *source;
        if (format)
            formatEtc->cfFormat = format;
        return;
    }
    formatEtc->cfFormat = format;
    formatEtc->ptd = nullptr;
    formatEtc->dwAspect = DVASPECT_CONTENT;
    // An lindex of -1 asks for the whole content rather than one page or piece.
    formatEtc->lindex = -1;
    formatEtc->tymed = defaultTymed;
}

void COleDataObject::Attach(LPDATAOBJECT dataObject, BOOL autoRelease)
{
    Release();
    m_lpDataObject = dataObject;
    m_bAutoRelease = autoRelease;
    m_bClipboard = FALSE;
}

// The enumerator belongs to the object being given up, so it goes too. The object itself is not
// released: its reference passes to the caller.
LPDATAOBJECT COleDataObject::Detach()
{
    if (m_lpEnumerator) {
        m_lpEnumerator->Release();
        m_lpEnumerator = nullptr;
    }
    LPDATAOBJECT dataObject = m_lpDataObject;
    m_lpDataObject = nullptr;
    m_bClipboard = FALSE;
    return dataObject;
}

void COleDataObject::Release()
{
    // Detach clears the pointer, so calling this twice releases the object once.
    BOOL release = m_bAutoRelease;
    LPDATAOBJECT dataObject = Detach();
    if (dataObject && release)
        dataObject->Release();
}

BOOL COleDataObject::AttachClipboard()
{
    Release();
    LPDATAOBJECT dataObject = nullptr;
    if (FAILED(::OleGetClipboard(&dataObject)) || !dataObject)
        return FALSE;
    Attach(dataObject, TRUE);
    // Attach resets m_bClipboard, so the flag has to be set after it.
    m_bClipboard = TRUE;
    return TRUE;
}

LPDATAOBJECT COleDataObject::GetIDataObject(BOOL addRef)
{
    if (m_lpDataObject && addRef)
        m_lpDataObject->AddRef();
    return m_lpDataObject;
}

void COleDataObject::BeginEnumFormats()
{
    if (m_lpEnumerator) {
        m_lpEnumerator->Release();
        m_lpEnumerator = nullptr;
    }
    if (m_lpDataObject)
        m_lpDataObject->EnumFormatEtc(DATADIR_GET, &m_lpEnumerator);
}

BOOL COleDataObject::GetNextFormat(LPFORMATETC format)
{
    if (!m_lpEnumerator || !format)
        return FALSE;
    ULONG fetched = 0;
    if (m_lpEnumerator->Next(1, format, &fetched) != S_OK || fetched != 1)
        return FALSE;
    if (format->ptd) {
        // The caller gets no device; free it here.
        ::CoTaskMemFree(format->ptd);
        format->ptd = nullptr;
    }
    return TRUE;
}

BOOL COleDataObject::IsDataAvailable(CLIPFORMAT format, LPFORMATETC formatEtc)
{
    if (!m_lpDataObject)
        return FALSE;
    FORMATETC wanted;
    AfxFillFormatEtc(&wanted, format, formatEtc, TYMED_HGLOBAL | TYMED_ISTREAM | TYMED_FILE | TYMED_ISTORAGE |
                                                     TYMED_GDI | TYMED_MFPICT | TYMED_ENHMF);
    return m_lpDataObject->QueryGetData(&wanted) == S_OK;
}

BOOL COleDataObject::GetData(CLIPFORMAT format, LPSTGMEDIUM medium, LPFORMATETC formatEtc)
{
    if (!m_lpDataObject || !medium)
        return FALSE;
    FORMATETC wanted;
    AfxFillFormatEtc(&wanted, format, formatEtc, TYMED_HGLOBAL | TYMED_ISTREAM | TYMED_FILE | TYMED_ISTORAGE |
                                                     TYMED_GDI | TYMED_MFPICT | TYMED_ENHMF);
    // Gives defined values to fields the source leaves alone, above all pUnkForRelease, by which
    // GetGlobalData decides who owns the block.
    std::memset(medium, 0, sizeof(*medium));
    return SUCCEEDED(m_lpDataObject->GetData(&wanted, medium));
}

HGLOBAL COleDataObject::GetGlobalData(CLIPFORMAT format, LPFORMATETC formatEtc)
{
    FORMATETC wanted;
    AfxFillFormatEtc(&wanted, format, formatEtc, TYMED_HGLOBAL);
    // A passed formatEtc may allow other media, as the one from GetFileData does; only a global
    // block is of use here.
    wanted.tymed = TYMED_HGLOBAL;
    STGMEDIUM medium;
    if (!GetData(format, &medium, &wanted))
        return nullptr;
    if (medium.tymed != TYMED_HGLOBAL) {
        ::ReleaseStgMedium(&medium);
        return nullptr;
    }
    if (!medium.pUnkForRelease)
        return medium.hGlobal;  // ours to keep
    // The source keeps its block: copy it.
    SIZE_T size = ::GlobalSize(medium.hGlobal);
    HGLOBAL copy = ::GlobalAlloc(GMEM_MOVEABLE, size);
    if (copy) {
        const void* from = ::GlobalLock(medium.hGlobal);
        void* to = ::GlobalLock(copy);
        if (from && to)
            std::memcpy(to, from, size);
        ::GlobalUnlock(copy);
        ::GlobalUnlock(medium.hGlobal);
    }
    ::ReleaseStgMedium(&medium);
    return copy;
}

CFile* COleDataObject::GetFileData(CLIPFORMAT format, LPFORMATETC formatEtc)
{
    FORMATETC wanted;
    AfxFillFormatEtc(&wanted, format, formatEtc, TYMED_HGLOBAL | TYMED_ISTREAM);
    STGMEDIUM medium;
    if (!GetData(format, &medium, &wanted))
        return nullptr;
    CFile* file = nullptr;
    if (medium.tymed == TYMED_HGLOBAL) {
        HGLOBAL memory = medium.hGlobal;
        if (medium.pUnkForRelease) {
            // Not ours: read a copy.
            ::ReleaseStgMedium(&medium);
            // Asks the source a second time; GetGlobalData returns a block that is ours, copying
            // it if the source keeps its own.
            memory = GetGlobalData(format, &wanted);
            if (!memory)
                return nullptr;
        }
        auto* shared = new CSharedFile;
        shared->SetHandle(memory, FALSE);
        file = shared;
    } else if (medium.tymed == TYMED_ISTREAM && medium.pstm) {
        // Read the stream into memory.
        auto* memoryFile = new CMemFile;
        LARGE_INTEGER zero{};
        // The stream may arrive with its position anywhere, for instance at the end after an
        // earlier reader.
        medium.pstm->Seek(zero, STREAM_SEEK_SET, nullptr);
        BYTE piece[4096];
        ULONG got = 0;
        // Only the bytes really read are written: a stream of 5000 bytes can come as 4096 and 904,
        // and the following read of 0 ends the loop.
        while (SUCCEEDED(medium.pstm->Read(piece, sizeof(piece), &got)) && got > 0)
            memoryFile->Write(piece, got);
        memoryFile->SeekToBegin();
        ::ReleaseStgMedium(&medium);
        file = memoryFile;
    } else {
        ::ReleaseStgMedium(&medium);
    }
    return file;
}
