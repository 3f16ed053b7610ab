/*
 * Hands out COM objects made from the program's own CCmdTarget classes. Each factory links itself
 * into one module-wide list when constructed and unlinks itself when destroyed; the list is
 * changed and walked under CRIT_OBJECTFACTORYLIST. RegisterAll gives the listed factories to COM,
 * after which a client's request arrives at CreateInstance, which gets the object from
 * OnCreateObject. A nonzero m_dwRegister marks a registration that is held, so Register and Revoke
 * can be repeated without effect.
 */
#include "classlib/OleObjectFactory.h"

#include "classlib/ModuleState.h"
#include "classlib/OleVariant.h"

IMPLEMENT_DYNAMIC(COleObjectFactory, CCmdTarget)

BEGIN_INTERFACE_MAP(COleObjectFactory, CCmdTarget)
    INTERFACE_PART(COleObjectFactory, IID_IClassFactory, ClassFactory)
END_INTERFACE_MAP()

namespace {

// The module's factories; they are static objects, entered at start-up.
COleObjectFactory*& FactoryList()
{
    static COleObjectFactory* head = nullptr;
    return head;
}

}  // namespace

COleObjectFactory::COleObjectFactory(REFCLSID clsid, CRuntimeClass* runtimeClass, BOOL multiInstance, LPCWSTR progId)
    : m_clsid(clsid), m_pRuntimeClass(runtimeClass), m_bMultiInstance(multiInstance), m_lpszProgID(progId)
{
    AfxLockGlobals(CRIT_OBJECTFACTORYLIST);
    m_pNextFactory = FactoryList();
    FactoryList() = this;
    AfxUnlockGlobals(CRIT_OBJECTFACTORYLIST);
}

COleObjectFactory::~COleObjectFactory()
{
    Revoke();
    AfxLockGlobals(CRIT_OBJECTFACTORYLIST);
    // Walking the links rather than the nodes lets the head be unlinked like any other entry.
    for (COleObjectFactory** link = &FactoryList(); *link; link = &(*link)->m_pNextFactory) {
        if (*link == this) {
            *link = m_pNextFactory;
            break;
        }
    }
    AfxUnlockGlobals(CRIT_OBJECTFACTORYLIST);
}

BOOL COleObjectFactory::Register()
{
    if (m_dwRegister)
        return TRUE;
    // A single-use registration serves one client request, so the next makes COM start another
    // server process; a multiple-use one serves them all from this process.
    HRESULT hr = ::CoRegisterClassObject(m_clsid, &m_xClassFactory, CLSCTX_LOCAL_SERVER | CLSCTX_INPROC_SERVER,
                                         m_bMultiInstance ? REGCLS_SINGLEUSE : REGCLS_MULTIPLEUSE, &m_dwRegister);
    if (FAILED(hr)) {
        m_dwRegister = 0;
        return FALSE;
    }
    return TRUE;
}

void COleObjectFactory::Revoke()
{
    if (!m_dwRegister)
        return;
    ::CoRevokeClassObject(m_dwRegister);
    m_dwRegister = 0;
}

BOOL COleObjectFactory::RegisterAll()
{
    BOOL all = TRUE;
    AfxLockGlobals(CRIT_OBJECTFACTORYLIST);
    // Register stands before && so that it runs for every factory even after a failure: if the
    // second of three fails, the third is still registered and the result is FALSE.
    for (COleObjectFactory* factory = FactoryList(); factory; factory = factory->m_pNextFactory)
        all = factory->Register() && all;
    AfxUnlockGlobals(CRIT_OBJECTFACTORYLIST);
    return all;
}

void COleObjectFactory::RevokeAll()
{
    AfxLockGlobals(CRIT_OBJECTFACTORYLIST);
    for (COleObjectFactory* factory = FactoryList(); factory; factory = factory->m_pNextFactory)
        factory->Revoke();
    AfxUnlockGlobals(CRIT_OBJECTFACTORYLIST);
}

CCmdTarget* COleObjectFactory::OnCreateObject()
{
    CObject* object = m_pRuntimeClass ? m_pRuntimeClass->CreateObject() : nullptr;
    auto* target = object ? DYNAMIC_DOWNCAST(CCmdTarget, object) : nullptr;
    if (object && !target)
        delete object;  // not a command target: no interfaces to hand out
    return target;
}

GW_DELEGATE_IUNKNOWN(COleObjectFactory, ClassFactory)

STDMETHODIMP COleObjectFactory::XClassFactory::CreateInstance(LPUNKNOWN outer, REFIID iid, LPVOID* object)
{
    METHOD_PROLOGUE(COleObjectFactory, ClassFactory)
    if (!object)
        return E_POINTER;
    *object = nullptr;
    if (outer)
        return CLASS_E_NOAGGREGATION;
    CCmdTarget* target = nullptr;
    try {
        target = pThis->OnCreateObject();
    } catch (CException* e) {
        HRESULT hr = COleException::Process(e);
        e->Delete();
        return hr;
    }
    // From the default OnCreateObject, null covers a missing run-time class, a failed creation and
    // an object of the wrong kind alike.
    if (!target)
        return E_OUTOFMEMORY;
    // The new object starts with one reference, which becomes the client's
    // through the query (or goes, when the query fails).
    HRESULT hr = static_cast<HRESULT>(target->InternalQueryInterface(&iid, object));
    target->InternalRelease();
    return hr;
}

// Counts the lock as a reference on the factory itself; the empty OnFinalRelease keeps the last
// unlock from deleting the static object.
STDMETHODIMP COleObjectFactory::XClassFactory::LockServer(BOOL lock)
{
    METHOD_PROLOGUE(COleObjectFactory, ClassFactory)
    if (lock)
        pThis->InternalAddRef();
    else
        pThis->InternalRelease();
    return S_OK;
}
