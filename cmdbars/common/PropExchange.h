// Property exchange: one routine of an object both saves and loads its state
// by naming each property, its type, its value and an optional default. Two
// stores share the interface: a class-library archive (values in call order,
// names unused) and a registry key (one value per name, sub-keys for
// sections, values equal to their defaults left out).
#pragma once

#include "classlib/Afx.h"
#include "classlib/OleVariant.h"

// Value types: the automation VARTYPE numbers, plus the toolkit's own.
enum TKPPropType : VARTYPE {
    TKPVT_I2 = VT_I2,
    TKPVT_I4 = VT_I4,
    TKPVT_R4 = VT_R4,
    TKPVT_R8 = VT_R8,
    TKPVT_CY = VT_CY,
    TKPVT_DATE = VT_DATE,      // COleDateTime
    TKPVT_BSTR = VT_BSTR,
    TKPVT_BOOL = VT_BOOL,      // a 32-bit BOOL
    TKPVT_VARIANT = VT_VARIANT,  // COleVariant
    TKPVT_UI1 = VT_UI1,
    TKPVT_STRING = 30,         // CString; its default is a plain wide string
    TKPVT_RECT = 100,
    TKPVT_SIZE = 101,
};

class CTKPPropExchangeEnumerator;

class CTKPPropExchange : public CCmdTarget {
public:
    CTKPPropExchange() = default;
    ~CTKPPropExchange() override = default;

    BOOL IsLoading() const { return m_bLoading; }
    UINT GetSchema() const { return m_dwSchema; }

    virtual BOOL ExchangeProp(LPCWSTR name, VARTYPE type, void* value, const void* defaultValue = nullptr) = 0;
    // On load a null *data is allocated with malloc (the caller frees it) and
    // *count set; a given buffer must hold the stored data.
    virtual BOOL ExchangeBlob(LPCWSTR name, BYTE** data, DWORD* count);
    virtual BOOL ExchangeRuntimeClass(LPCWSTR name, CRuntimeClass** runtimeClass, CRuntimeClass* defaultClass);
    virtual BOOL ExchangeObjectInstance(CObject** object, CRuntimeClass* expectedClass);
    virtual CArchive* GetArchive(LPCWSTR name);
    virtual void ReleaseArchive(LPCWSTR name, CArchive* archive);
    // A nested section, deleted by the caller.
    virtual CTKPPropExchange* GetSection(LPCWSTR name) = 0;
    virtual void EmptySection() { m_bEmptied = TRUE; }
    virtual void WriteCount(DWORD count);
    virtual DWORD ReadCount();
    virtual BOOL Write(LPCWSTR name, const BYTE* buffer, DWORD count);
    virtual DWORD Read(LPCWSTR name, BYTE* buffer, DWORD count);
    virtual BOOL IsAllowDefaultValues() const { return TRUE; }
    virtual BOOL IsAllowBlobValues() const { return FALSE; }
    virtual BOOL OnBeforeExchange();
    // Walks the sections base0, base1, ...; deleted by the caller.
    virtual CTKPPropExchangeEnumerator* GetEnumerator(LPCWSTR baseName);

    // Serialises the object through an archive of this exchange.
    BOOL ExchangeSection(LPCWSTR name, CObject* object);
    // Whether defaults passed with values count: on load an absent value
    // takes its default, on store a value equal to its default is left out.
    void SetUseDefaults(BOOL onLoad, BOOL onStore)
    {
        m_bUseDefaultOnLoad = onLoad;
        m_bUseDefaultOnStore = onStore;
    }

    void* m_pOwner = nullptr;

protected:
    void InheritFrom(const CTKPPropExchange& parent);

    BOOL m_bLoading = FALSE;
    UINT m_dwSchema = 16;
    BOOL m_bChildSection = FALSE;
    BOOL m_bEmptied = FALSE;
    BOOL m_bOpened = FALSE;
    BOOL m_bUseDefaultOnLoad = TRUE;
    BOOL m_bUseDefaultOnStore = TRUE;
};

class CTKPPropExchangeEnumerator {
public:
    CTKPPropExchangeEnumerator(CTKPPropExchange* exchange, LPCWSTR baseName);
    virtual ~CTKPPropExchangeEnumerator() = default;
    // Exchanges the count ("Count", or the exchange's own count operations);
    // the position of the first section, 0 when there is none.
    virtual DWORD GetPosition(DWORD count, BOOL useCountOperations);
    // The section at the position, then the next position (0 after the last).
    virtual CTKPPropExchange* GetNext(DWORD& position);

protected:
    CTKPPropExchange* m_pExchange;
    CString m_strBaseName;
    DWORD m_nCount = 0;
};

// Values in call order in a class-library archive; names are not used.
class CTKPPropExchangeArchive : public CTKPPropExchange {
public:
    explicit CTKPPropExchangeArchive(CArchive& archive);

    BOOL ExchangeProp(LPCWSTR name, VARTYPE type, void* value, const void* defaultValue = nullptr) override;
    BOOL ExchangeBlob(LPCWSTR name, BYTE** data, DWORD* count) override;
    BOOL ExchangeRuntimeClass(LPCWSTR name, CRuntimeClass** runtimeClass, CRuntimeClass* defaultClass) override;
    BOOL ExchangeObjectInstance(CObject** object, CRuntimeClass* expectedClass) override;
    CArchive* GetArchive(LPCWSTR) override { return m_pArchive; }
    void ReleaseArchive(LPCWSTR, CArchive*) override {}
    CTKPPropExchange* GetSection(LPCWSTR name) override;
    void WriteCount(DWORD count) override;
    DWORD ReadCount() override;
    BOOL Write(LPCWSTR name, const BYTE* buffer, DWORD count) override;
    DWORD Read(LPCWSTR name, BYTE* buffer, DWORD count) override;
    BOOL IsAllowDefaultValues() const override { return FALSE; }
    BOOL IsAllowBlobValues() const override { return TRUE; }

private:
    CArchive* m_pArchive;
};

// One registry key per section below a parent key.
class CTKPPropExchangeRegistry : public CTKPPropExchange {
public:
    CTKPPropExchangeRegistry(BOOL loading, HKEY parentKey, LPCWSTR section);
    ~CTKPPropExchangeRegistry() override;

    BOOL ExchangeProp(LPCWSTR name, VARTYPE type, void* value, const void* defaultValue = nullptr) override;
    BOOL ExchangeBlob(LPCWSTR name, BYTE** data, DWORD* count) override;
    CTKPPropExchange* GetSection(LPCWSTR name) override;
    // Deletes the section's key and everything below it.
    void EmptySection() override;
    BOOL IsAllowBlobValues() const override { return TRUE; }
    BOOL OnBeforeExchange() override;

private:
    BOOL LoadProp(LPCWSTR name, VARTYPE type, void* value, const void* defaultValue);
    BOOL StoreProp(LPCWSTR name, VARTYPE type, const void* value, const void* defaultValue);
    void CloseKey();

    HKEY m_hSectionKey = nullptr;
    HKEY m_hParentKey;
    CString m_strSection;
};

// Holds a sub-section for one scope and gives it up with the class
// library's release, however the exchange in it ends.
class CTKPSectionHolder {
public:
    explicit CTKPSectionHolder(CTKPPropExchange* section) : m_pSection(section) {}
    ~CTKPSectionHolder()
    {
        if (m_pSection)
            m_pSection->InternalRelease();
    }
    CTKPSectionHolder(const CTKPSectionHolder&) = delete;
    CTKPSectionHolder& operator=(const CTKPSectionHolder&) = delete;
    CTKPPropExchange* operator->() const { return m_pSection; }
    CTKPPropExchange* Get() const { return m_pSection; }
    explicit operator bool() const { return m_pSection != nullptr; }

private:
    CTKPPropExchange* m_pSection;
};

BOOL PropExchangeInt(CTKPPropExchange* px, LPCWSTR name, int* value);
BOOL PropExchangeInt(CTKPPropExchange* px, LPCWSTR name, int* value, int defaultValue);
BOOL PropExchangeBool(CTKPPropExchange* px, LPCWSTR name, BOOL* value, BOOL defaultValue);
BOOL PropExchangeString(CTKPPropExchange* px, LPCWSTR name, CString* value);
BOOL PropExchangeString(CTKPPropExchange* px, LPCWSTR name, CString* value, LPCWSTR defaultValue);
BOOL PropExchangeSize(CTKPPropExchange* px, LPCWSTR name, SIZE* value, SIZE defaultValue);
BOOL PropExchangeRect(CTKPPropExchange* px, LPCWSTR name, RECT* value, RECT defaultValue);
BOOL PropExchangeRuntimeClass(CTKPPropExchange* px, LPCWSTR name, CRuntimeClass** value, CRuntimeClass* defaultClass);
BOOL PropExchangeBlob(CTKPPropExchange* px, LPCWSTR name, BYTE** data, DWORD* count);
