// COM helpers: an exception for failed HRESULTs, an interface smart pointer
// whose calls through operator-> on a null pointer raise that exception, and
// owners for BSTR and VARIANT. ComError is thrown by value.
#pragma once

#include "classlib/String.h"

#include <objbase.h>
#include <oleauto.h>
#include <utility>

class ComError {
public:
    explicit ComError(HRESULT hr) : m_hr(hr) {}
    HRESULT Error() const { return m_hr; }
    // The system's text for the error, or "Unknown error 0x..." when none.
    CString ErrorMessage() const;

private:
    HRESULT m_hr;
};

[[noreturn]] void ThrowComError(HRESULT hr);
inline HRESULT ThrowIfFailed(HRESULT hr)
{
    if (FAILED(hr))
        ThrowComError(hr);
    return hr;
}

template <class I>
class ComPtr {
public:
    ComPtr() = default;
    ComPtr(std::nullptr_t) {}
    // Takes a reference of its own (AddRef) unless told to adopt one.
    explicit ComPtr(I* p, bool addRef = true) : m_p(p)
    {
        if (m_p && addRef)
            m_p->AddRef();
    }
    ComPtr(const ComPtr& o) : ComPtr(o.m_p) {}
    ComPtr(ComPtr&& o) noexcept : m_p(o.m_p) { o.m_p = nullptr; }
    ~ComPtr() { Reset(); }
    ComPtr& operator=(const ComPtr& o)
    {
        ComPtr copy(o);
        Swap(copy);
        return *this;
    }
    ComPtr& operator=(ComPtr&& o) noexcept
    {
        ComPtr moved(std::move(o));
        Swap(moved);
        return *this;
    }
    ComPtr& operator=(std::nullptr_t)
    {
        Reset();
        return *this;
    }

    // A call through a null pointer raises ComError(E_POINTER).
    I* operator->() const
    {
        if (!m_p)
            ThrowComError(E_POINTER);
        return m_p;
    }
    I* Get() const { return m_p; }
    explicit operator bool() const { return m_p != nullptr; }

    void Reset()
    {
        I* p = m_p;
        m_p = nullptr;
        if (p)
            p->Release();
    }
    void Attach(I* p)
    {
        Reset();
        m_p = p;
    }
    I* Detach()
    {
        I* p = m_p;
        m_p = nullptr;
        return p;
    }
    // For out parameters: releases what is held first.
    I** ReleaseAndGetAddressOf()
    {
        Reset();
        return &m_p;
    }
    void Swap(ComPtr& o) noexcept { std::swap(m_p, o.m_p); }

    // These raise ComError when the object cannot be made or has no such
    // interface, for code that handles failures in one catch.
    static ComPtr Create(REFCLSID clsid, REFIID iid,
                         DWORD context = CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER | CLSCTX_LOCAL_SERVER)
    {
        ComPtr result;
        ThrowIfFailed(result.CreateInstance(clsid, iid, nullptr, context));
        if (!result)
            ThrowComError(E_NOINTERFACE);
        return result;
    }
    static ComPtr Query(IUnknown* source, REFIID iid)
    {
        ComPtr result;
        ThrowIfFailed(result.QueryFrom(source, iid));
        if (!result)
            ThrowComError(E_NOINTERFACE);
        return result;
    }

    // These report failure by result, like the calls they wrap.
    HRESULT CreateInstance(REFCLSID clsid, REFIID iid, IUnknown* outer = nullptr,
                           DWORD context = CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER | CLSCTX_LOCAL_SERVER)
    {
        Reset();
        return ::CoCreateInstance(clsid, outer, context, iid, reinterpret_cast<void**>(&m_p));
    }
    HRESULT QueryFrom(IUnknown* source, REFIID iid)
    {
        Reset();
        if (!source)
            return E_POINTER;
        return source->QueryInterface(iid, reinterpret_cast<void**>(&m_p));
    }

private:
    I* m_p = nullptr;
};

class ComBstr {
public:
    ComBstr() = default;
    ComBstr(LPCWSTR text);
    ComBstr(const CString& text);
    ComBstr(const ComBstr& o);
    ComBstr(ComBstr&& o) noexcept : m_b(o.m_b) { o.m_b = nullptr; }
    ~ComBstr() { ::SysFreeString(m_b); }
    ComBstr& operator=(const ComBstr& o);
    ComBstr& operator=(ComBstr&& o) noexcept;

    BSTR Get() const { return m_b; }
    operator BSTR() const { return m_b; }
    UINT Length() const { return ::SysStringLen(m_b); }
    CString ToString() const { return CString(m_b, static_cast<int>(Length())); }

    void Attach(BSTR b);
    BSTR Detach();
    // For out parameters: frees what is held first.
    BSTR* ReleaseAndGetAddressOf();

private:
    BSTR m_b = nullptr;
};

class ComVariant : public VARIANT {
public:
    ComVariant() { ::VariantInit(this); }
    ComVariant(const VARIANT& v);                   // copies
    ComVariant(const ComVariant& v) : ComVariant(static_cast<const VARIANT&>(v)) {}
    ComVariant(ComVariant&& v) noexcept;
    ComVariant(LPCWSTR text);                        // VT_BSTR
    ComVariant(const CString& text);                 // VT_BSTR
    ComVariant(short value, VARTYPE type = VT_I2);   // VT_I2 or VT_BOOL
    ComVariant(long value) { ::VariantInit(this); vt = VT_I4; lVal = value; }
    ComVariant(int value) { ::VariantInit(this); vt = VT_I4; lVal = value; }
    ComVariant(bool value) { ::VariantInit(this); vt = VT_BOOL; boolVal = value ? VARIANT_TRUE : VARIANT_FALSE; }
    ComVariant(double value, VARTYPE type = VT_R8);  // VT_R8 or VT_DATE
    ComVariant(IDispatch* object, bool addRef = true);
    ~ComVariant() { ::VariantClear(this); }
    ComVariant& operator=(const ComVariant& v);
    ComVariant& operator=(ComVariant&& v) noexcept;

    // An optional argument that is left out.
    static ComVariant Missing();

    void Clear() { ::VariantClear(this); }
    // Converts in place; raises ComError on failure.
    void ChangeType(VARTYPE type);
    // Takes over a VARIANT (the source is left VT_EMPTY) / hands ours over.
    void Attach(VARIANT& source);
    VARIANT Detach();
    VARIANT* ReleaseAndGetAddressOf()
    {
        Clear();
        return this;
    }

    bool IsEmpty() const { return vt == VT_EMPTY || vt == VT_NULL; }
    // Conversions that do not raise: the fallback on failure.
    CString ToString(LPCWSTR fallback = L"") const;
    long ToLong(long fallback = 0) const;
    DATE ToDate(DATE fallback = 0) const;
    // A new reference to the object held (VT_DISPATCH or VT_UNKNOWN), or null.
    ComPtr<IDispatch> ToDispatch() const;
};
