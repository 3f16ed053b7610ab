/*
 * Holds the state that the library's global functions work from: a module state with the
 * application and its instance and resource handles, and a per-thread state naming the module a
 * thread currently works for. AfxGetModuleState asks the thread first and falls back to the
 * program's own module, and the other getters build on it. Per-thread objects live in a table in
 * fiber-local storage, made on first use and deleted when the thread ends; process-wide ones
 * belong to their slot.
 */
#include "classlib/ModuleState.h"

#include "classlib/WinApp.h"

#include <map>

namespace {

struct GlobalLocks {
    CRITICAL_SECTION m_locks[CRIT_MAX];
    GlobalLocks()
    {
        for (auto& lock : m_locks)
            InitializeCriticalSection(&lock);
    }
};

// Built on the first call, so the locks work even when that call comes during static construction.
GlobalLocks& Locks()
{
    static GlobalLocks locks;
    return locks;
}

// Each thread's slots: one table per thread in a fiber-local slot, whose
// callback deletes the table's objects when the thread ends.
using SlotTable = std::map<const CThreadSlotBase*, CNoTrackObject*>;

void WINAPI DeleteSlotTable(void* data)
{
    auto* table = static_cast<SlotTable*>(data);
    if (!table)
        return;
    for (auto& entry : *table)
        delete entry.second;
    delete table;
}

DWORD SlotIndex()
{
    static DWORD index = FlsAlloc(&DeleteSlotTable);
    return index;
}

// Without create, a thread that has no table gets null, so looking up or destroying a slot
// allocates nothing.
SlotTable* ThreadTable(bool create)
{
    auto* table = static_cast<SlotTable*>(FlsGetValue(SlotIndex()));
    if (!table && create) {
        table = new SlotTable;
        FlsSetValue(SlotIndex(), table);
    }
    return table;
}

AFX_MODULE_STATE g_appModuleState;
CThreadLocal<AFX_THREAD_STATE> g_threadState;

}  // namespace

CNoTrackObject* CThreadSlotBase::GetSlotData(Factory factory) const
{
    SlotTable* table = ThreadTable(true);
    // The reference stays valid if the factory uses other slots and so inserts into the table,
    // because std::map does not move its entries.
    CNoTrackObject*& object = (*table)[this];
    if (!object)
        object = factory();
    return object;
}

CNoTrackObject* CThreadSlotBase::GetSlotDataNoCreate() const
{
    SlotTable* table = ThreadTable(false);
    if (!table)
        return nullptr;
    auto it = table->find(this);
    return it == table->end() ? nullptr : it->second;
}

CThreadSlotBase::~CThreadSlotBase()
{
    // Only this thread's object can be reached here; other threads' objects
    // go with their threads.
    SlotTable* table = ThreadTable(false);
    if (!table)
        return;
    auto it = table->find(this);
    if (it != table->end()) {
        delete it->second;
        // Otherwise DeleteSlotTable would delete the object again at thread end.
        table->erase(it);
    }
}

CNoTrackObject* CProcessSlotBase::GetSlotData(Factory factory) const
{
    if (!m_pObject) {
        AfxLockGlobals(CRIT_LOCKSHARED);
        if (!m_pObject)
            m_pObject = factory();
        AfxUnlockGlobals(CRIT_LOCKSHARED);
    }
    return m_pObject;
}

CProcessSlotBase::~CProcessSlotBase()
{
    delete m_pObject;
    m_pObject = nullptr;
}

void AfxLockGlobals(int lock)
{
    // A number out of range is ignored here and in AfxUnlockGlobals alike, so calls stay paired.
    if (lock >= 0 && lock < CRIT_MAX)
        EnterCriticalSection(&Locks().m_locks[lock]);
}

void AfxUnlockGlobals(int lock)
{
    if (lock >= 0 && lock < CRIT_MAX)
        LeaveCriticalSection(&Locks().m_locks[lock]);
}

AFX_MODULE_STATE* AfxGetAppModuleState()
{
    return &g_appModuleState;
}

AFX_THREAD_STATE* AfxGetThreadState()
{
    return g_threadState.GetData();
}

AFX_MODULE_STATE* AfxGetModuleState()
{
    // Serial classes register during static construction, before any thread
    // state need exist; they belong to the program's own module.
    AFX_THREAD_STATE* thread = g_threadState.GetDataNA();
    return thread && thread->m_pModuleState ? thread->m_pModuleState : &g_appModuleState;
}

// The earlier state is kept in the object, so scopes can nest; they must end in reverse order and
// on the thread that began them.
AFX_MAINTAIN_STATE2::AFX_MAINTAIN_STATE2(AFX_MODULE_STATE* state)
{
    AFX_THREAD_STATE* thread = AfxGetThreadState();
    m_pPrevious = thread->m_pModuleState;
    thread->m_pModuleState = state;
}

AFX_MAINTAIN_STATE2::~AFX_MAINTAIN_STATE2()
{
    AfxGetThreadState()->m_pModuleState = m_pPrevious;
}

CWinApp* AfxGetApp()
{
    return AfxGetModuleState()->m_pCurrentWinApp;
}

CWnd* AfxGetMainWnd()
{
    CWinApp* app = AfxGetApp();
    return app ? app->m_pMainWnd : nullptr;
}

LPCWSTR AfxGetAppName()
{
    return AfxGetModuleState()->m_lpszCurrentAppName;
}

HINSTANCE AfxGetInstanceHandle()
{
    AFX_MODULE_STATE* state = AfxGetModuleState();
    return state->m_hCurrentInstanceHandle ? state->m_hCurrentInstanceHandle : ::GetModuleHandleW(nullptr);
}

HINSTANCE AfxGetResourceHandle()
{
    AFX_MODULE_STATE* state = AfxGetModuleState();
    return state->m_hCurrentResourceHandle ? state->m_hCurrentResourceHandle : AfxGetInstanceHandle();
}

void AfxSetResourceHandle(HINSTANCE resources)
{
    // Null brings back the fallback to the instance handle.
    AfxGetModuleState()->m_hCurrentResourceHandle = resources;
}

HINSTANCE AfxFindResourceHandle(LPCWSTR name, LPCWSTR type)
{
    HINSTANCE resources = AfxGetResourceHandle();
    if (::FindResourceW(resources, name, type))
        return resources;
    HINSTANCE program = AfxGetInstanceHandle();
    if (program != resources && ::FindResourceW(program, name, type))
        return program;
    // When neither module has the resource, the caller still gets a module and learns of the
    // failure only on loading from it.
    return resources;
}
