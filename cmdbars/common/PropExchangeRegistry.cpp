/*
 * Keeps each property as a named value under a registry key, one key per section. ExchangeProp
 * hands over to LoadProp or StoreProp, and both go through OnBeforeExchange, which opens the key
 * at first use. Integers become REG_DWORD, floating-point numbers and blobs REG_BINARY, and
 * strings, rectangles and sizes REG_SZ text. When defaults are enabled, a load falls back on them
 * and a store leaves out values equal to them. Subsections open their keys below this section's
 * key.
 */
#include "cmdbars/common/PropExchange.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>

namespace {

// Bytes of a value of a fixed-size type; 0 for the others.
UINT FixedSize(VARTYPE type)
{
    // A result of 0 also tells IsEqualToDefault and CopyDefault that the type is no plain block of
    // bytes and needs its own case.
    switch (type) {
    case TKPVT_I2: return 2;
    case TKPVT_I4: case TKPVT_R4: case TKPVT_BOOL: return 4;
    case TKPVT_R8: case TKPVT_CY: case TKPVT_SIZE: return 8;
    case TKPVT_UI1: return 1;
    case TKPVT_RECT: return 16;
    default: return 0;
    }
}

bool IsEqualToDefault(VARTYPE type, const void* value, const void* defaultValue)
{
    // Two null pointers count as equal too; a single null counts as different.
    if (value == defaultValue)
        return true;
    if (!value || !defaultValue)
        return false;
    // The comparison is by bytes, so 0.0 and -0.0 differ and such a value is still written.
    if (UINT size = FixedSize(type))
        return std::memcmp(value, defaultValue, size) == 0;
    switch (type) {
    case TKPVT_DATE: {
        auto* a = static_cast<const COleDateTime*>(value);
        auto* b = static_cast<const COleDateTime*>(defaultValue);
        return a->GetStatus() == b->GetStatus() && static_cast<DATE>(*a) == static_cast<DATE>(*b);
    }
    // A null BSTR is by convention an empty string, so it is compared as one.
    case TKPVT_BSTR:
        return std::wcscmp(*static_cast<const BSTR*>(value) ? *static_cast<const BSTR*>(value) : L"",
                           *static_cast<const BSTR*>(defaultValue) ? *static_cast<const BSTR*>(defaultValue) : L"") == 0;
    // The two sides differ in type: the value is a CString, but its default is a plain character
    // pointer. CopyDefault relies on the same rule.
    case TKPVT_STRING:
        return std::wcscmp(*static_cast<const CString*>(value), static_cast<LPCWSTR>(defaultValue)) == 0;
    case TKPVT_VARIANT:
        return *static_cast<const COleVariant*>(value) == *static_cast<const COleVariant*>(defaultValue);
    default:
        return false;
    }
}

BOOL CopyDefault(VARTYPE type, void* value, const void* defaultValue)
{
    // Without a default the value stays as it was and the load reports FALSE.
    if (!defaultValue || !value)
        return FALSE;
    if (UINT size = FixedSize(type)) {
        std::memcpy(value, defaultValue, size);
        return TRUE;
    }
    switch (type) {
    case TKPVT_DATE:
        *static_cast<COleDateTime*>(value) = *static_cast<const COleDateTime*>(defaultValue);
        return TRUE;
    // The caller receives a string of its own, to be released with SysFreeString.
    case TKPVT_BSTR:
        *static_cast<BSTR*>(value) = ::SysAllocString(*static_cast<const BSTR*>(defaultValue));
        return TRUE;
    case TKPVT_STRING:
        *static_cast<CString*>(value) = static_cast<LPCWSTR>(defaultValue);
        return TRUE;
    case TKPVT_VARIANT:
        try {
            *static_cast<COleVariant*>(value) = *static_cast<const COleVariant*>(defaultValue);
        } catch (CException* e) {
            e->Delete();
            return FALSE;
        }
        return TRUE;
    default:
        return FALSE;
    }
}

bool QueryString(HKEY key, LPCWSTR name, CString& text)
{
    DWORD type = 0, bytes = 0;
    if (::RegQueryValueExW(key, name, nullptr, &type, nullptr, &bytes) != ERROR_SUCCESS)
        return false;
    // Registry text may lack its terminator, so one zero character is added. "abc" stored as 6
    // bytes gives 6 / 2 + 1 = 4 characters, the last of them zero.
    std::wstring buffer(bytes / sizeof(WCHAR) + 1, L'\0');
    if (::RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&buffer[0]), &bytes) != ERROR_SUCCESS)
        return false;
    text = buffer.c_str();  // up to the first terminator
    return true;
}

}  // namespace

// The parent key is borrowed and never closed here; only the section's own key is. No key is
// opened until the first exchange.
CTKPPropExchangeRegistry::CTKPPropExchangeRegistry(BOOL loading, HKEY parentKey, LPCWSTR section)
    : m_hParentKey(parentKey), m_strSection(section)
{
    m_bLoading = loading;
}

CTKPPropExchangeRegistry::~CTKPPropExchangeRegistry()
{
    CloseKey();
}

void CTKPPropExchangeRegistry::CloseKey()
{
    if (m_hSectionKey)
        ::RegCloseKey(m_hSectionKey);
    // Clearing the handle keeps the destructor from closing it again after EmptySection.
    m_hSectionKey = nullptr;
}

BOOL CTKPPropExchangeRegistry::OnBeforeExchange()
{
    // The key is created once per section (again only after EmptySection);
    // a failure is not retried at every value.
    if (!m_bOpened) {
        m_bOpened = TRUE;
        // RegCreateKeyExW opens an existing key or makes a missing one, so loading can create an
        // empty section too.
        if (m_hParentKey)
            ::RegCreateKeyExW(m_hParentKey, m_strSection, 0, nullptr, 0, m_bLoading ? KEY_READ : KEY_WRITE, nullptr,
                              &m_hSectionKey, nullptr);
    }
    return m_hSectionKey != nullptr;
}

BOOL CTKPPropExchangeRegistry::ExchangeProp(LPCWSTR name, VARTYPE type, void* value, const void* defaultValue)
{
    // A null default switches the fallback off: a load then fails on a missing value, and a store
    // writes the value even if it equals the default.
    return m_bLoading ? LoadProp(name, type, value, m_bUseDefaultOnLoad ? defaultValue : nullptr)
                      : StoreProp(name, type, value, m_bUseDefaultOnStore ? defaultValue : nullptr);
}

BOOL CTKPPropExchangeRegistry::LoadProp(LPCWSTR name, VARTYPE type, void* value, const void* defaultValue)
{
    if (!OnBeforeExchange())
        return CopyDefault(type, value, defaultValue);
    switch (type) {
    case TKPVT_I2:
    case TKPVT_I4:
    case TKPVT_BOOL:
    case TKPVT_UI1: {
        // Data longer than a DWORD makes the query fail, which leads to the default.
        DWORD raw = 0, bytes = sizeof(raw);
        if (::RegQueryValueExW(m_hSectionKey, name, nullptr, nullptr, reinterpret_cast<BYTE*>(&raw), &bytes) !=
            ERROR_SUCCESS)
            return CopyDefault(type, value, defaultValue);
        // Takes the low bytes of the DWORD. A 2-byte -2 is stored as 0x0000FFFE, and its low half,
        // 0xFFFE, reads back as -2.
        std::memcpy(value, &raw, FixedSize(type));
        return TRUE;
    }
    case TKPVT_R4:
    case TKPVT_R8: {
        // Written as binary of the value's exact size.
        BYTE raw[8] = {};
        DWORD kind = 0, bytes = sizeof(raw);
        // Both kind and size must match, so a 4-byte float is not taken for half of an 8-byte
        // double.
        if (::RegQueryValueExW(m_hSectionKey, name, nullptr, &kind, raw, &bytes) != ERROR_SUCCESS ||
            kind != REG_BINARY || bytes != FixedSize(type))
            return CopyDefault(type, value, defaultValue);
        std::memcpy(value, raw, bytes);
        return TRUE;
    }
    case TKPVT_STRING:
    case TKPVT_RECT:
    case TKPVT_SIZE: {
        CString text;
        if (!QueryString(m_hSectionKey, name, text))
            return CopyDefault(type, value, defaultValue);
        if (type == TKPVT_STRING) {
            *static_cast<CString*>(value) = text;
            return TRUE;
        }
        // The numbers are parsed into a scratch array and copied only when all of them were found.
        // A rectangle stored as "1, 2, 3" yields 3 fields instead of 4 and gives way to the
        // default.
        int f[4] = {};
        if (type == TKPVT_SIZE) {
            if (swscanf(text, L"%i, %i", &f[0], &f[1]) != 2)
                return CopyDefault(type, value, defaultValue);
            *static_cast<SIZE*>(value) = {f[0], f[1]};
        } else {
            if (swscanf(text, L"%i, %i, %i, %i", &f[0], &f[1], &f[2], &f[3]) != 4)
                return CopyDefault(type, value, defaultValue);
            *static_cast<RECT*>(value) = {f[0], f[1], f[2], f[3]};
        }
        return TRUE;
    }
    // Dates, currency and variants have no registry form here; StoreProp has no case for them
    // either.
    default:
        return FALSE;
    }
}

BOOL CTKPPropExchangeRegistry::StoreProp(LPCWSTR name, VARTYPE type, const void* value, const void* defaultValue)
{
    if (!OnBeforeExchange())
        return FALSE;
    // An older value has to be deleted, or the next load would return it instead of the default.
    // The result of the delete is ignored, as the value is often not there.
    if (defaultValue && IsEqualToDefault(type, value, defaultValue)) {
        if (!m_bEmptied)
            ::RegDeleteValueW(m_hSectionKey, name);
        return TRUE;
    }
    LONG result = ERROR_INVALID_PARAMETER;
    switch (type) {
    case TKPVT_I2:
    case TKPVT_I4:
    case TKPVT_BOOL:
    case TKPVT_UI1: {
        DWORD raw = 0;  // zero-extended
        std::memcpy(&raw, value, FixedSize(type));
        result = ::RegSetValueExW(m_hSectionKey, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&raw), sizeof(raw));
        break;
    }
    case TKPVT_R4:
    case TKPVT_R8:
        result = ::RegSetValueExW(m_hSectionKey, name, 0, REG_BINARY, static_cast<const BYTE*>(value), FixedSize(type));
        break;
    case TKPVT_STRING:
    case TKPVT_RECT:
    case TKPVT_SIZE: {
        CString text;
        // The longest rectangle fits: four numbers of up to 11 characters and three separators of
        // 2 make 50, plus the terminator.
        WCHAR formatted[64];
        if (type == TKPVT_STRING) {
            text = *static_cast<const CString*>(value);
        } else if (type == TKPVT_RECT) {
            auto* r = static_cast<const RECT*>(value);
            swprintf(formatted, 64, L"%i, %i, %i, %i", static_cast<int>(r->left), static_cast<int>(r->top),
                     static_cast<int>(r->right), static_cast<int>(r->bottom));
            text = formatted;
        } else {
            auto* s = static_cast<const SIZE*>(value);
            swprintf(formatted, 64, L"%i, %i", static_cast<int>(s->cx), static_cast<int>(s->cy));
            text = formatted;
        }
        // The size is in bytes and includes the terminator: "abc" is written as (3 + 1) * 2 = 8
        // bytes.
        result = ::RegSetValueExW(m_hSectionKey, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(static_cast<LPCWSTR>(text)),
                                  static_cast<DWORD>((text.GetLength() + 1) * sizeof(WCHAR)));
        break;
    }
    default:
        return FALSE;
    }
    return result == ERROR_SUCCESS;
}

BOOL CTKPPropExchangeRegistry::ExchangeBlob(LPCWSTR name, BYTE** data, DWORD* count)
{
    // On load, a null *data asks for a malloc buffer that the caller then owns; otherwise *count
    // must give the buffer's capacity. On success it becomes the number of bytes read.
    if (!data || !count || !OnBeforeExchange())
        return FALSE;
    if (!m_bLoading)
        return ::RegSetValueExW(m_hSectionKey, name, 0, REG_BINARY, *data, *count) == ERROR_SUCCESS;
    DWORD bytes = 0;
    if (::RegQueryValueExW(m_hSectionKey, name, nullptr, nullptr, nullptr, &bytes) != ERROR_SUCCESS)
        return FALSE;
    bool allocated = false;
    if (!*data) {
        *data = static_cast<BYTE*>(std::malloc(bytes ? bytes : 1));
        if (!*data)
            return FALSE;
        allocated = true;
    } else if (*count < bytes) {
        return FALSE;
    }
    if (::RegQueryValueExW(m_hSectionKey, name, nullptr, nullptr, *data, &bytes) != ERROR_SUCCESS) {
        // Only a buffer made here is freed, and the pointer returns to null so that the caller is
        // not left with a dead one.
        if (allocated) {
            std::free(*data);
            *data = nullptr;
        }
        return FALSE;
    }
    *count = bytes;
    return TRUE;
}

CTKPPropExchange* CTKPPropExchangeRegistry::GetSection(LPCWSTR name)
{
    // The child borrows this section's key as its parent, so the key must be open now and stay
    // open while the child may still open or empty its own.
    OnBeforeExchange();
    auto* section = new CTKPPropExchangeRegistry(m_bLoading, m_hSectionKey, name);
    section->InheritFrom(*this);
    return section;
}

void CTKPPropExchangeRegistry::EmptySection()
{
    CTKPPropExchange::EmptySection();
    // The handle is closed before the tree is deleted, since a handle to a deleted key can no
    // longer be written through. Resetting m_bOpened then lets the next exchange create the key
    // afresh.
    CloseKey();
    if (m_hParentKey)
        ::RegDeleteTreeW(m_hParentKey, m_strSection);
    m_bOpened = FALSE;
}
