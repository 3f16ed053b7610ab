// Class factories for the program's own COM classes: a static factory per
// class (IMPLEMENT_OLECREATE) enters itself in the module's list; RegisterAll
// makes every factory's class creatable by COM in this process and RevokeAll
// takes them back. The objects are CCmdTarget classes made through their
// run-time class.
#pragma once

#include "classlib/CmdTarget.h"

class COleObjectFactory : public CCmdTarget {
    DECLARE_DYNAMIC(COleObjectFactory)
public:
    COleObjectFactory(REFCLSID clsid, CRuntimeClass* runtimeClass, BOOL multiInstance, LPCWSTR progId);
    ~COleObjectFactory() override;

    BOOL Register();
    void Revoke();
    BOOL IsRegistered() const { return m_dwRegister != 0; }
    REFCLSID GetClassID() const { return m_clsid; }
    LPCWSTR GetProgID() const { return m_lpszProgID; }

    static BOOL RegisterAll();
    static void RevokeAll();

    // The next factory of the module's list.
    COleObjectFactory* m_pNextFactory = nullptr;

protected:
    // A new object for a client; the default makes one of the run-time
    // class. Null when it cannot be made.
    virtual CCmdTarget* OnCreateObject();
    // Factories are static objects: COM's last release does not delete them.
    void OnFinalRelease() override {}

    BEGIN_INTERFACE_PART(ClassFactory, IClassFactory)
        STDMETHOD(CreateInstance)(LPUNKNOWN outer, REFIID iid, LPVOID* object) override;
        STDMETHOD(LockServer)(BOOL lock) override;
    END_INTERFACE_PART(ClassFactory)
    DECLARE_INTERFACE_MAP()

private:
    CLSID m_clsid;
    CRuntimeClass* m_pRuntimeClass;
    BOOL m_bMultiInstance;
    LPCWSTR m_lpszProgID;
    DWORD m_dwRegister = 0;
};

#define DECLARE_OLECREATE(class_name) \
public:                               \
    static COleObjectFactory factory; \
    static const GUID guid;

#define IMPLEMENT_OLECREATE(class_name, external_name, l, w1, w2, b1, b2, b3, b4, b5, b6, b7, b8)            \
    const GUID class_name::guid = { l, w1, w2, { b1, b2, b3, b4, b5, b6, b7, b8 } };                         \
    COleObjectFactory class_name::factory(class_name::guid, RUNTIME_CLASS(class_name), FALSE, L##external_name);
