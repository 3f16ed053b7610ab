/*
 * Stores and loads properties as a plain sequence of values in a CArchive. Property names are
 * ignored, so a load has to ask for the same types in the same order as the store did. The
 * archive's own direction decides which way values move, and Guarded turns an archive exception
 * into FALSE for the exchanges run through it. A section is another exchanger over the same
 * archive, so it carries on at the shared position instead of having a space of its own.
 */
#include "cmdbars/common/PropExchange.h"

#include <cstdlib>

namespace {

// Raw bytes of a value, in either direction.
void Raw(CArchive& ar, void* value, UINT size)
{
    if (ar.IsLoading())
        ar.Read(value, size);
    else
        ar.Write(value, size);
}

// Archive errors (a short or damaged stream, an unknown class) end the
// exchange with false instead of reaching the caller.
template <class Fn> BOOL Guarded(Fn fn)
{
    try {
        return fn();
    } catch (CException* e) {
        // MFC throws exceptions by pointer, so the handler that ends one has to release it through
        // Delete.
        e->Delete();
        return FALSE;
    }
}

} // namespace

CTKPPropExchangeArchive::CTKPPropExchangeArchive(CArchive& archive)
    : m_pArchive(&archive)
{
    m_bLoading = archive.IsLoading();
}

BOOL CTKPPropExchangeArchive::ExchangeProp(LPCWSTR, VARTYPE type, void* value, const void*)
{
    // The default is ignored in both directions. A value left out for equalling its default would
    // shift every value behind it, as no name marks the gap.
    OnBeforeExchange();
    CArchive& ar = *m_pArchive;
    return Guarded([&]() -> BOOL {
        switch (type) {
        case TKPVT_I2:
            Raw(ar, value, 2);
            break;
        case TKPVT_I4:
        case TKPVT_R4:
        case TKPVT_BOOL:
            Raw(ar, value, 4);
            break;
        case TKPVT_R8:
            Raw(ar, value, 8);
            break;
        case TKPVT_CY: {
            auto* cy = static_cast<CY*>(value);
            Raw(ar, &cy->Lo, 4);
            Raw(ar, &cy->Hi, 4);
            break;
        }
        // Dates, variants and strings go through the archive's operators, because their raw bytes
        // would miss a length or hold pointers.
        case TKPVT_DATE:
            if (m_bLoading)
                ar >> *static_cast<COleDateTime*>(value);
            else
                ar << *static_cast<const COleDateTime*>(value);
            break;
        case TKPVT_VARIANT:
            if (m_bLoading)
                ar >> *static_cast<COleVariant*>(value);
            else
                ar << *static_cast<const COleVariant*>(value);
            break;
        case TKPVT_UI1:
            Raw(ar, value, 1);
            break;
        case TKPVT_STRING:
            if (m_bLoading)
                ar >> *static_cast<CString*>(value);
            else
                ar << *static_cast<const CString*>(value);
            break;
        case TKPVT_RECT:
            Raw(ar, value, 16);
            break;
        case TKPVT_SIZE:
            Raw(ar, value, 8);
            break;
        default:
            break; // nothing is kept for other types
        }
        return TRUE;
    });
}

BOOL CTKPPropExchangeArchive::ExchangeBlob(LPCWSTR, BYTE** data, DWORD* count)
{
    // The count comes first, then the bytes. On load, a null *data asks for a buffer made with
    // malloc, which the caller then owns; otherwise *count gives the capacity of the caller's
    // buffer.
    if (!data || !count)
        return FALSE;
    return Guarded([&]() -> BOOL {
        if (!m_bLoading) {
            WriteCount(*count);
            if (*count)
                m_pArchive->Write(*data, *count);
            return TRUE;
        }
        const DWORD stored = ReadCount();
        // At least one byte is requested, since malloc(0) may return null and would pass for a
        // failure. A stored count of 5 yields a 5-byte buffer, while a caller's buffer of 4 is
        // refused.
        if (!*data) {
            *data = static_cast<BYTE*>(std::malloc(stored ? stored : 1));
            if (!*data)
                return FALSE;
            *count = stored;
        } else if (*count < stored) {
            return FALSE;
        }
        return m_pArchive->Read(*data, stored) == stored;
    });
}

BOOL CTKPPropExchangeArchive::ExchangeRuntimeClass(LPCWSTR, CRuntimeClass** runtimeClass, CRuntimeClass* defaultClass)
{
    if (!runtimeClass)
        return FALSE;
    return Guarded([&]() -> BOOL {
        if (!m_bLoading) {
            m_pArchive->WriteClass(*runtimeClass ? *runtimeClass : defaultClass);
            return TRUE;
        }
        UINT schema = 0;
        // A null class request accepts whichever class the archive names.
        CRuntimeClass* found = m_pArchive->ReadClass(nullptr, &schema);
        if (!found)
            return FALSE;
        m_dwSchema = schema;
        *runtimeClass = found;
        return TRUE;
    });
}

BOOL CTKPPropExchangeArchive::ExchangeObjectInstance(CObject** object, CRuntimeClass* expectedClass)
{
    // The mapping below runs in both directions, since storing and loading must number their
    // objects alike.
    if (!CTKPPropExchange::ExchangeObjectInstance(object, expectedClass))
        return FALSE;
    m_pArchive->MapObject(*object); // later references in the archive resolve to it
    return TRUE;
}

CTKPPropExchange* CTKPPropExchangeArchive::GetSection(LPCWSTR)
{
    // Nothing here keeps the pointer, so the new section belongs to the caller.
    auto* section = new CTKPPropExchangeArchive(*m_pArchive);
    section->InheritFrom(*this);
    return section;
}

void CTKPPropExchangeArchive::WriteCount(DWORD count) { m_pArchive->WriteCount(count); }

DWORD CTKPPropExchangeArchive::ReadCount()
{
    DWORD count = 0;
    Guarded([&]() -> BOOL {
        count = static_cast<DWORD>(m_pArchive->ReadCount());
        return TRUE;
    });
    return count;
}

BOOL CTKPPropExchangeArchive::Write(LPCWSTR, const BYTE* buffer, DWORD count)
{
    m_pArchive->Write(buffer, count);
    return TRUE;
}

DWORD CTKPPropExchangeArchive::Read(LPCWSTR, BYTE* buffer, DWORD count)
{
    // Stays 0 when the archive throws; a stream that merely ends early gives the smaller number of
    // bytes read.
    DWORD read = 0;
    Guarded([&]() -> BOOL {
        read = m_pArchive->Read(buffer, count);
        return TRUE;
    });
    return read;
}
