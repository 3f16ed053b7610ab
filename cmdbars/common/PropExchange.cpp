/*
 * Supplies the part of property exchange that does not depend on the store: class names, archives,
 * counts and raw buffers come down to ExchangeProp and ExchangeBlob, which a derived store
 * provides. The direction hangs on m_bLoading, so one sequence of calls serves saving and loading.
 * GetArchive and ReleaseArchive must be paired: on load the blob is read by the first, on store it
 * is written by the second. An enumerator exchanges a count first and then hands out numbered
 * sections.
 */
#include "cmdbars/common/PropExchange.h"

#include <cstdlib>
#include <string>

void CTKPPropExchange::InheritFrom(const CTKPPropExchange& parent)
{
    m_pOwner = parent.m_pOwner;
    m_bLoading = parent.m_bLoading;
    m_dwSchema = parent.m_dwSchema;
    m_bEmptied = parent.m_bEmptied;
    m_bUseDefaultOnLoad = parent.m_bUseDefaultOnLoad;
    m_bUseDefaultOnStore = parent.m_bUseDefaultOnStore;
    // m_bOpened is not taken over, so a section keeps its own opened state.
    m_bChildSection = TRUE;
}

BOOL CTKPPropExchange::ExchangeBlob(LPCWSTR, BYTE**, DWORD*)
{
    // For a store without blobs this makes GetArchive return null on load, and Read return 0.
    return FALSE;
}

BOOL CTKPPropExchange::ExchangeRuntimeClass(LPCWSTR name, CRuntimeClass** runtimeClass, CRuntimeClass* defaultClass)
{
    if (!runtimeClass)
        return FALSE;
    if (!m_bLoading) {
        CString className((*runtimeClass) ? (*runtimeClass)->m_lpszClassName : "");
        CString defaultName(defaultClass ? defaultClass->m_lpszClassName : "");
        return ExchangeProp(name, TKPVT_STRING, &className, static_cast<LPCWSTR>(defaultName));
    }
    CString className;
    // No default is passed, so a FALSE here is what selects defaultClass. That counts as success
    // even when defaultClass is null.
    if (!ExchangeProp(name, TKPVT_STRING, &className, nullptr)) {
        *runtimeClass = defaultClass;
        return TRUE;
    }
    // The name in the ANSI code page, looked up among the registered classes.
    const int bytes = ::WideCharToMultiByte(CP_ACP, 0, className, -1, nullptr, 0, nullptr, nullptr);
    if (bytes <= 0)
        return FALSE;
    // The length passed was -1, so bytes includes the terminating null: a name of five ASCII
    // letters gives 6.
    std::string ansi(static_cast<size_t>(bytes), '\0');
    ::WideCharToMultiByte(CP_ACP, 0, className, -1, &ansi[0], bytes, nullptr, nullptr);
    CRuntimeClass* found = CRuntimeClass::FromName(ansi.c_str());
    if (!found)
        return FALSE;
    *runtimeClass = found;
    return TRUE;
}

BOOL CTKPPropExchange::ExchangeObjectInstance(CObject** object, CRuntimeClass* expectedClass)
{
    if (!object)
        return FALSE;
    CRuntimeClass* runtimeClass = m_bLoading || !*object ? nullptr : (*object)->GetRuntimeClass();
    if (!ExchangeRuntimeClass(L"Class", &runtimeClass, expectedClass))
        return FALSE;
    // Only the class name is exchanged here; the object's own state is left to the caller.
    if (!m_bLoading)
        return TRUE;
    if (!runtimeClass)
        return FALSE;
    // The caller owns the new object. *object is not touched until the class check has passed.
    CObject* made = runtimeClass->CreateObject();
    if (!made)
        return FALSE;
    if (expectedClass && !made->IsKindOf(expectedClass)) {
        delete made;
        return FALSE;
    }
    *object = made;
    return TRUE;
}

CArchive* CTKPPropExchange::GetArchive(LPCWSTR name)
{
    // On store the name plays no part yet; ReleaseArchive uses it when the blob is complete.
    if (!m_bLoading) {
        auto* file = new CMemFile(1024);
        return new CArchive(file, CArchive::store, 4096);
    }
    BYTE* data = nullptr;
    DWORD count = 0;
    if (!ExchangeBlob(name, &data, &count) || !data || count == 0) {
        std::free(data);
        return nullptr;
    }
    // A CMemFile made on a given buffer reads it in place and does not free it, so data must live
    // until ReleaseArchive.
    auto* file = new CMemFile(data, count);
    return new CArchive(file, CArchive::load, 4096);
}

void CTKPPropExchange::ReleaseArchive(LPCWSTR name, CArchive* archive)
{
    if (!archive)
        return;
    auto* file = static_cast<CMemFile*>(archive->GetFile());
    BYTE* data = nullptr;
    if (!m_bLoading) {
        // The file's length does not count what is still in the archive's buffer, so without the
        // flush the end of the data would be lost.
        archive->Flush();
        DWORD count = static_cast<DWORD>(file->GetLength());
        data = file->Detach();
        ExchangeBlob(name, &data, &count);
    } else {
        data = file->Detach();  // the blob read in GetArchive
    }
    // Abort closes the archive without writing to the file, whose buffer has been detached by now.
    archive->Abort();
    file->Close();
    // Both kinds of buffer come from malloc: CMemFile's own on store, ExchangeBlob's on load.
    std::free(data);
    delete file;
    delete archive;
}

void CTKPPropExchange::WriteCount(DWORD count)
{
    int value = static_cast<int>(count);
    const int none = 0;
    ExchangeProp(L"Count", TKPVT_I4, &value, &none);
}

DWORD CTKPPropExchange::ReadCount()
{
    int value = 0;
    const int none = 0;
    ExchangeProp(L"Count", TKPVT_I4, &value, &none);
    // A failed exchange leaves the 0 set above, and a negative stored count also reads as 0.
    return value > 0 ? static_cast<DWORD>(value) : 0;
}

BOOL CTKPPropExchange::Write(LPCWSTR name, const BYTE* buffer, DWORD count)
{
    // The cast only suits ExchangeBlob's two-way signature. Call this while storing, since on load
    // the same call would fill the buffer.
    BYTE* data = const_cast<BYTE*>(buffer);
    return ExchangeBlob(name, &data, &count);
}

DWORD CTKPPropExchange::Read(LPCWSTR name, BYTE* buffer, DWORD count)
{
    if (!buffer)
        return 0;  // a null buffer would be allocated here and lost
    return ExchangeBlob(name, &buffer, &count) ? count : 0;
}

BOOL CTKPPropExchange::OnBeforeExchange()
{
    m_bOpened = TRUE;
    return TRUE;
}

CTKPPropExchangeEnumerator* CTKPPropExchange::GetEnumerator(LPCWSTR baseName)
{
    return new CTKPPropExchangeEnumerator(this, baseName);
}

BOOL CTKPPropExchange::ExchangeSection(LPCWSTR name, CObject* object)
{
    CArchive* archive = GetArchive(name);
    if (!archive)
        return FALSE;
    BOOL ok = TRUE;
    // An exception must not skip ReleaseArchive, which frees the archive, its file and the data;
    // the caller sees FALSE instead.
    try {
        object->Serialize(*archive);
    } catch (CException* e) {
        e->Delete();
        ok = FALSE;
    }
    ReleaseArchive(name, archive);
    return ok;
}

CTKPPropExchangeEnumerator::CTKPPropExchangeEnumerator(CTKPPropExchange* exchange, LPCWSTR baseName)
    : m_pExchange(exchange), m_strBaseName(baseName)
{
}

DWORD CTKPPropExchangeEnumerator::GetPosition(DWORD count, BOOL useCountOperations)
{
    if (!m_pExchange)
        return 0;
    m_nCount = count;
    if (!useCountOperations) {
        // On load the stored count replaces the caller's; if the exchange leaves value alone,
        // count stands.
        int value = static_cast<int>(count);
        const int none = 0;
        m_pExchange->ExchangeProp(L"Count", TKPVT_I4, &value, &none);
        m_nCount = value > 0 ? static_cast<DWORD>(value) : 0;
    } else if (m_pExchange->IsLoading()) {
        m_nCount = m_pExchange->ReadCount();
    } else {
        m_pExchange->WriteCount(count);
    }
    return m_nCount ? 1 : 0;
}

CTKPPropExchange* CTKPPropExchangeEnumerator::GetNext(DWORD& position)
{
    WCHAR name[300];
    // Positions start at 1 and names at 0. With base name Bar and a count of 2, position 1 gives
    // Bar0 and becomes 2, then gives Bar1, becomes 3 and turns to 0. Never pass 0, which means the
    // end.
    wsprintfW(name, L"%s%i", static_cast<LPCWSTR>(m_strBaseName), static_cast<int>(position - 1));
    CTKPPropExchange* section = m_pExchange->GetSection(name);
    ++position;
    if (position > m_nCount)
        position = 0;
    return section;
}

BOOL PropExchangeInt(CTKPPropExchange* px, LPCWSTR name, int* value)
{
    return px->ExchangeProp(name, TKPVT_I4, value, nullptr);
}

BOOL PropExchangeInt(CTKPPropExchange* px, LPCWSTR name, int* value, int defaultValue)
{
    return px->ExchangeProp(name, TKPVT_I4, value, &defaultValue);
}

BOOL PropExchangeBool(CTKPPropExchange* px, LPCWSTR name, BOOL* value, BOOL defaultValue)
{
    return px->ExchangeProp(name, TKPVT_BOOL, value, &defaultValue);
}

BOOL PropExchangeString(CTKPPropExchange* px, LPCWSTR name, CString* value)
{
    return px->ExchangeProp(name, TKPVT_STRING, value, nullptr);
}

BOOL PropExchangeString(CTKPPropExchange* px, LPCWSTR name, CString* value, LPCWSTR defaultValue)
{
    // The string pointer itself is passed, not its address as with the other types, because a
    // TKPVT_STRING default is a plain wide string.
    return px->ExchangeProp(name, TKPVT_STRING, value, defaultValue);
}

BOOL PropExchangeSize(CTKPPropExchange* px, LPCWSTR name, SIZE* value, SIZE defaultValue)
{
    return px->ExchangeProp(name, TKPVT_SIZE, value, &defaultValue);
}

BOOL PropExchangeRect(CTKPPropExchange* px, LPCWSTR name, RECT* value, RECT defaultValue)
{
    return px->ExchangeProp(name, TKPVT_RECT, value, &defaultValue);
}

BOOL PropExchangeRuntimeClass(CTKPPropExchange* px, LPCWSTR name, CRuntimeClass** value, CRuntimeClass* defaultClass)
{
    // A class has no property type of its own, so the exchange's virtual method decides how it is
    // kept.
    return px->ExchangeRuntimeClass(name, value, defaultClass);
}

BOOL PropExchangeBlob(CTKPPropExchange* px, LPCWSTR name, BYTE** data, DWORD* count)
{
    return px->ExchangeBlob(name, data, count);
}
