// Common base of the class library: Windows headers, CObject with its
// run-time class record, and the exception base that the library throws by
// pointer (callers catch "CException*" and call Delete()).
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

class CObject;
class CArchive;

// Schema numbers of serial classes. A versionable class reads objects of
// any schema and asks the archive which one it is reading.
#define VERSIONABLE_SCHEMA (0x80000000)

// What the library knows of a class at run time: its name, size, schema,
// a factory (dynamic-creation classes only) and its base.
struct CRuntimeClass {
    LPCSTR m_lpszClassName;
    int m_nObjectSize;
    UINT m_wSchema;  // 0xFFFF for classes that are not serial
    CObject* (*m_pfnCreateObject)();
    CRuntimeClass* (*m_pfnGetBaseClass)();
    CRuntimeClass* m_pNextClass;  // link in the module's list of serial classes

    // A new object of the class; null when the class cannot be created
    // dynamically or memory runs out.
    CObject* CreateObject() const;
    BOOL IsDerivedFrom(const CRuntimeClass* baseClass) const;

    // The registered (serial) class of exactly this name, or null.
    static CRuntimeClass* FromName(LPCSTR className);
    static CRuntimeClass* FromName(LPCWSTR className);
    static CObject* CreateObject(LPCSTR className);
    static CObject* CreateObject(LPCWSTR className);

    // The class's archive form: schema, name length and name.
    void Store(CArchive& ar) const;
    static CRuntimeClass* Load(CArchive& ar, UINT* schema);
};

// Enters a serial class into the module's class list at start-up.
struct AFX_CLASSINIT {
    explicit AFX_CLASSINIT(CRuntimeClass* newClass);
};

class CObject {
public:
    static CRuntimeClass classCObject;
    static CRuntimeClass* _GetBaseClass() { return nullptr; }
    virtual CRuntimeClass* GetRuntimeClass() const;
    virtual ~CObject() = default;

    BOOL IsKindOf(const CRuntimeClass* rtClass) const;
    BOOL IsSerializable() const;
    virtual void Serialize(CArchive& ar);

protected:
    CObject() = default;
    CObject(const CObject&) = default;
    CObject& operator=(const CObject&) = default;
};

#define RUNTIME_CLASS(class_name) (&class_name::class##class_name)

// The object as a pointer to the class when it is of that class (or derived
// from it); null otherwise.
CObject* AfxDynamicDownCast(CRuntimeClass* rtClass, CObject* object);
#define DYNAMIC_DOWNCAST(class_name, object) \
    (static_cast<class_name*>(AfxDynamicDownCast(RUNTIME_CLASS(class_name), (object))))
#define STATIC_DOWNCAST(class_name, object) (static_cast<class_name*>(object))

#define DECLARE_DYNAMIC(class_name)                                   \
public:                                                               \
    static CRuntimeClass class##class_name;                           \
    static CRuntimeClass* _GetBaseClass();                            \
    CRuntimeClass* GetRuntimeClass() const override;

#define DECLARE_DYNCREATE(class_name) \
    DECLARE_DYNAMIC(class_name)       \
    static CObject* CreateObject();

#define DECLARE_SERIAL(class_name) \
    DECLARE_DYNCREATE(class_name)  \
    friend CArchive& operator>>(CArchive& ar, class_name*& object);

#define GW_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, schema, factory)                    \
    CRuntimeClass class_name::class##class_name = { #class_name, static_cast<int>(sizeof(class_name)), \
                                                    (schema), (factory), &class_name::_GetBaseClass,   \
                                                    nullptr };                                         \
    CRuntimeClass* class_name::_GetBaseClass() { return RUNTIME_CLASS(base_class_name); }              \
    CRuntimeClass* class_name::GetRuntimeClass() const { return RUNTIME_CLASS(class_name); }

#define IMPLEMENT_DYNAMIC(class_name, base_class_name) \
    GW_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, 0xFFFF, nullptr)

#define IMPLEMENT_DYNCREATE(class_name, base_class_name)                  \
    CObject* class_name::CreateObject() { return new class_name; }        \
    GW_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, 0xFFFF, &class_name::CreateObject)

// Reads an object of (or derived from) the class from the archive; used by
// the extraction operator that IMPLEMENT_SERIAL defines.
CObject* AfxReadObjectOfClass(CArchive& ar, const CRuntimeClass* rtClass);

#define IMPLEMENT_SERIAL(class_name, base_class_name, schema)                                     \
    CObject* class_name::CreateObject() { return new class_name; }                                \
    GW_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, schema, &class_name::CreateObject)     \
    static AFX_CLASSINIT _init_##class_name(RUNTIME_CLASS(class_name));                           \
    [[maybe_unused]] CArchive& operator>>(CArchive& ar, class_name*& object)                      \
    {                                                                                             \
        object = static_cast<class_name*>(AfxReadObjectOfClass(ar, RUNTIME_CLASS(class_name)));   \
        return ar;                                                                                \
    }

class CException : public CObject {
    DECLARE_DYNAMIC(CException)
public:
    CException() = default;
    // Frees an exception caught by pointer.
    void Delete() { delete this; }
    // Copies a readable text of the error into the buffer; FALSE when none.
    virtual BOOL GetErrorMessage(LPWSTR text, UINT maxChars, PUINT helpContext = nullptr) const;
    // Shows the error's text in a message box of the given type (the
    // string of messageId, or a general text, when the error has none);
    // returns the button chosen.
    virtual int ReportError(UINT type = MB_OK, UINT messageId = 0) const;
};

class CMemoryException : public CException {
    DECLARE_DYNAMIC(CMemoryException)
public:
    BOOL GetErrorMessage(LPWSTR text, UINT maxChars, PUINT helpContext = nullptr) const override;
};

class CNotSupportedException : public CException {
    DECLARE_DYNAMIC(CNotSupportedException)
public:
    BOOL GetErrorMessage(LPWSTR text, UINT maxChars, PUINT helpContext = nullptr) const override;
};

class CResourceException : public CException {
    DECLARE_DYNAMIC(CResourceException)
public:
    BOOL GetErrorMessage(LPWSTR text, UINT maxChars, PUINT helpContext = nullptr) const override;
};

class CInvalidArgException : public CException {
    DECLARE_DYNAMIC(CInvalidArgException)
public:
    BOOL GetErrorMessage(LPWSTR text, UINT maxChars, PUINT helpContext = nullptr) const override;
};

class CUserException : public CException {
    DECLARE_DYNAMIC(CUserException)
};

[[noreturn]] void AfxThrowMemoryException();
[[noreturn]] void AfxThrowNotSupportedException();
[[noreturn]] void AfxThrowResourceException();
[[noreturn]] void AfxThrowUserException();
[[noreturn]] void AfxThrowInvalidArgException();

// Copies text into a caller's buffer of maxChars characters, cut to fit.
BOOL GwCopyErrorText(LPCWSTR text, LPWSTR buffer, UINT maxChars, PUINT helpContext);
