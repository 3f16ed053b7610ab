#include "classlib/AfxCore.h"

#include "classlib/ModuleState.h"

#include <cstring>
#include <new>

CRuntimeClass CObject::classCObject = { "CObject", static_cast<int>(sizeof(CObject)), 0xFFFF, nullptr,
                                        &CObject::_GetBaseClass, nullptr };

CRuntimeClass* CObject::GetRuntimeClass() const
{
    return RUNTIME_CLASS(CObject);
}

BOOL CObject::IsKindOf(const CRuntimeClass* rtClass) const
{
    return GetRuntimeClass()->IsDerivedFrom(rtClass);
}

BOOL CObject::IsSerializable() const
{
    return GetRuntimeClass()->m_wSchema != 0xFFFF;
}

void CObject::Serialize(CArchive&)
{
}

CObject* AfxDynamicDownCast(CRuntimeClass* rtClass, CObject* object)
{
    return object && object->IsKindOf(rtClass) ? object : nullptr;
}

CObject* CRuntimeClass::CreateObject() const
{
    if (!m_pfnCreateObject)
        return nullptr;
    try {
        return m_pfnCreateObject();
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

BOOL CRuntimeClass::IsDerivedFrom(const CRuntimeClass* baseClass) const
{
    for (const CRuntimeClass* c = this; c; c = c->m_pfnGetBaseClass ? c->m_pfnGetBaseClass() : nullptr) {
        if (c == baseClass)
            return TRUE;
    }
    return FALSE;
}

CRuntimeClass* CRuntimeClass::FromName(LPCSTR className)
{
    if (!className)
        return nullptr;
    AFX_MODULE_STATE* state = AfxGetModuleState();
    AfxLockGlobals(CRIT_RUNTIMECLASSLIST);
    CRuntimeClass* found = nullptr;
    for (CRuntimeClass* c = state->m_pClassList; c && !found; c = c->m_pNextClass) {
        if (std::strcmp(c->m_lpszClassName, className) == 0)
            found = c;
    }
    AfxUnlockGlobals(CRIT_RUNTIMECLASSLIST);
    return found;
}

CRuntimeClass* CRuntimeClass::FromName(LPCWSTR className)
{
    if (!className)
        return nullptr;
    // Class names are plain ASCII identifiers; anything else matches none.
    char narrow[256];
    size_t i = 0;
    for (; className[i]; ++i) {
        if (i + 1 >= sizeof(narrow) || className[i] > 0x7F)
            return nullptr;
        narrow[i] = static_cast<char>(className[i]);
    }
    narrow[i] = 0;
    return FromName(narrow);
}

CObject* CRuntimeClass::CreateObject(LPCSTR className)
{
    CRuntimeClass* c = FromName(className);
    return c ? c->CreateObject() : nullptr;
}

CObject* CRuntimeClass::CreateObject(LPCWSTR className)
{
    CRuntimeClass* c = FromName(className);
    return c ? c->CreateObject() : nullptr;
}

AFX_CLASSINIT::AFX_CLASSINIT(CRuntimeClass* newClass)
{
    AFX_MODULE_STATE* state = AfxGetModuleState();
    AfxLockGlobals(CRIT_RUNTIMECLASSLIST);
    newClass->m_pNextClass = state->m_pClassList;
    state->m_pClassList = newClass;
    AfxUnlockGlobals(CRIT_RUNTIMECLASSLIST);
}
