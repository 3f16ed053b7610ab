/*
 * Routes commands, thread messages and COM calls on an object to the code that handles them.
 * OnCmdMsg splits its code into a message and a notification code, FindMessageEntry searches the
 * class's map and then its bases' maps, and DispatchCommand calls the handler by the form its
 * entry declares. Interfaces work alike: GetInterface walks a chain of interface maps, and the
 * External methods pass calls to an outer object when there is one. The wait cursor is a nesting
 * count shared by the process and changed under a lock.
 */
#include "classlib/CmdTarget.h"

#include "classlib/CmdUI.h"
#include "classlib/MessageMap.h"
#include "classlib/ModuleState.h"

IMPLEMENT_DYNAMIC(CCmdTarget, CObject)

namespace {

const AFX_MSGMAP_ENTRY kNoMessages[] = { { 0, 0, 0, 0, AfxSig_end, nullptr, nullptr } };
const AFX_INTERFACEMAP_ENTRY kNoInterfaces[] = { { nullptr, 0 } };

// Calls a command handler by the form its map entry declares.
BOOL DispatchCommand(CCmdTarget* target, UINT id, const AFX_MSGMAP_ENTRY* entry, void* extra)
{
    // Handlers are stored under one plain member-pointer type. Each case casts back to the type
    // that nSig stands for, so an entry whose nSig doesn't fit its handler calls it with the wrong
    // arguments.
    AFX_PMSG pfn = entry->pfn;
    // The cast is made before the form is known, but just the AfxSigNotify cases read it. For
    // AfxSigCmdUI the same pointer is a CCmdUI.
    auto* notify = static_cast<AFX_NOTIFY*>(extra);
    switch (entry->nSig) {
    case AfxSigCmd_v:
        (target->*pfn)();
        return TRUE;
    case AfxSigCmd_b:
        return (target->*reinterpret_cast<BOOL (CCmdTarget::*)()>(pfn))();
    case AfxSigCmd_RANGE:
        (target->*reinterpret_cast<void (CCmdTarget::*)(UINT)>(pfn))(id);
        return TRUE;
    case AfxSigCmd_EX:
        return (target->*reinterpret_cast<BOOL (CCmdTarget::*)(UINT)>(pfn))(id);
    case AfxSigNotify_v:
        (target->*reinterpret_cast<void (CCmdTarget::*)(NMHDR*, LRESULT*)>(pfn))(notify->pNMHDR, notify->pResult);
        return TRUE;
    case AfxSigNotify_b:
        return (target->*reinterpret_cast<BOOL (CCmdTarget::*)(NMHDR*, LRESULT*)>(pfn))(notify->pNMHDR,
                                                                                        notify->pResult);
    case AfxSigNotify_RANGE:
        (target->*reinterpret_cast<void (CCmdTarget::*)(UINT, NMHDR*, LRESULT*)>(pfn))(id, notify->pNMHDR,
                                                                                       notify->pResult);
        return TRUE;
    case AfxSigNotify_EX:
        return (target->*reinterpret_cast<BOOL (CCmdTarget::*)(UINT, NMHDR*, LRESULT*)>(pfn))(id, notify->pNMHDR,
                                                                                              notify->pResult);
    case AfxSigCmdUI: {
        auto* cmdUI = static_cast<CCmdUI*>(extra);
        // Cleared first so that a request left by an earlier target doesn't count. When the
        // handler calls ContinueRouting, the result is FALSE, as if nothing here had handled the
        // update.
        cmdUI->m_bContinueRouting = FALSE;
        (target->*reinterpret_cast<void (CCmdTarget::*)(CCmdUI*)>(pfn))(cmdUI);
        return !cmdUI->m_bContinueRouting;
    }
    default:
        return FALSE;
    }
}

// Wait-cursor nesting of the process.
int g_waitCount = 0;
HCURSOR g_cursorBeforeWait = nullptr;

// A change of 0 shows the wait cursor again while a level is open. Begin, Begin, End, End takes
// the count through 1, 2, 1, 0, and the cursor changes at the first and last call.
void DoWaitCursor(int change)
{
    AfxLockGlobals(CRIT_WAITCURSOR);
    if (change == 0) {
        if (g_waitCount > 0)
            ::SetCursor(::LoadCursorW(nullptr, MAKEINTRESOURCEW(32514) /* IDC_WAIT */));
    } else {
        int before = g_waitCount;
        g_waitCount += change;
        // An End without its Begin leaves 0, not -1, so the next Begin still counts as the
        // outermost one.
        if (g_waitCount < 0)
            g_waitCount = 0;
        if (before == 0 && g_waitCount > 0)
            g_cursorBeforeWait = ::SetCursor(::LoadCursorW(nullptr, MAKEINTRESOURCEW(32514)));
        else if (before > 0 && g_waitCount == 0)
            ::SetCursor(g_cursorBeforeWait);
    }
    AfxUnlockGlobals(CRIT_WAITCURSOR);
}

}  // namespace

CCmdTarget::CCmdTarget()
{
    // The IDispatch part forwards its calls through this pointer, so it must be set before the
    // part is handed out.
    m_xDispatch.m_pOwner = this;
}

CCmdTarget::~CCmdTarget() = default;

const AFX_MSGMAP* CCmdTarget::GetThisMessageMap()
{
    // The null base pointer ends the walk up the chain of maps.
    static const AFX_MSGMAP map = { nullptr, kNoMessages };
    return &map;
}

const AFX_INTERFACEMAP* CCmdTarget::GetThisInterfaceMap()
{
    static const AFX_INTERFACEMAP map = { nullptr, kNoInterfaces };
    return &map;
}

// The most derived map is searched first, so a class's entry wins over its base's, and within a
// map the first match wins. The id range includes both ends.
const AFX_MSGMAP_ENTRY* CCmdTarget::FindMessageEntry(const AFX_MSGMAP* map, UINT message, UINT code, UINT id)
{
    for (; map; map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr) {
        for (const AFX_MSGMAP_ENTRY* e = map->lpEntries; e->nSig != AfxSig_end; ++e) {
            if (e->nMessage == message && e->nCode == code && id >= e->nID && id <= e->nLastID)
                return e;
        }
    }
    return nullptr;
}

BOOL CCmdTarget::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    // The message travels in the high word of the code (0 = WM_COMMAND),
    // except for CN_UPDATE_COMMAND_UI, which is -1 as a whole.
    UINT message = 0;
    UINT code = static_cast<UINT>(nCode);
    if (code != CN_UPDATE_COMMAND_UI) {
        // MAKELONG(5, WM_NOTIFY) gives message WM_NOTIFY and code 5. A negative notification code
        // keeps just its low 16 bits, -2 becoming 0xFFFE, so map entries must hold the code in
        // that form to match.
        message = HIWORD(code);
        code = LOWORD(code);
    }
    if (message == 0)
        message = WM_COMMAND;

    const AFX_MSGMAP_ENTRY* entry = FindMessageEntry(GetMessageMap(), message, code, nID);
    // These handlers need a WPARAM and an LPARAM, which a command doesn't carry.
    if (!entry || entry->nSig == AfxSig_wm || entry->nSig == AfxSig_thread)
        return FALSE;
    // A query returns before the handler is called, so it has no side effects on the target.
    if (pHandlerInfo) {
        pHandlerInfo->pTarget = this;
        pHandlerInfo->pmf = entry->pfn;
        return TRUE;
    }
    return DispatchCommand(this, nID, entry, pExtra);
}

BOOL AfxDispatchThreadMessage(CCmdTarget* target, MSG* msg)
{
    if (!target || !msg || msg->hwnd)
        return FALSE;
    for (const AFX_MSGMAP* map = target->GetMessageMap(); map;
         map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr) {
        for (const AFX_MSGMAP_ENTRY* e = map->lpEntries; e->nSig != AfxSig_end; ++e) {
            bool plain = e->nSig == AfxSig_thread && e->nMessage == msg->message;
            // For a registered message nSig is the address of the id, not an AfxSig. The tests of
            // nMessage and pfnCrack must come before it is read as a pointer.
            bool registered = e->nMessage == 0xC000 && e->pfnCrack == &GwCrack::ThreadMessage &&
                              msg->message >= 0xC000 && *reinterpret_cast<const UINT*>(e->nSig) == msg->message;
            if (plain || registered) {
                e->pfnCrack(target, e->pfn, msg->wParam, msg->lParam);
                return TRUE;
            }
        }
    }
    return FALSE;
}

// --- Reference counting and interfaces ---------------------------------------

DWORD CCmdTarget::InternalAddRef()
{
    return static_cast<DWORD>(InterlockedIncrement(&m_dwRef));
}

DWORD CCmdTarget::InternalRelease()
{
    long count = InterlockedDecrement(&m_dwRef);
    if (count == 0)
        OnFinalRelease();
    // Uses the local count, since the object may be gone once OnFinalRelease has run.
    return static_cast<DWORD>(count);
}

// Fits objects made with new; a class whose objects live elsewhere must override it.
void CCmdTarget::OnFinalRelease()
{
    delete this;
}

// Adds no reference. IID_IUnknown gives the first entry found, so the same object keeps answering
// with the same pointer, as COM identity needs. The maps come before the built-in IDispatch, so an
// IDispatch that a class lists itself wins; the hook is asked last.
LPUNKNOWN CCmdTarget::GetInterface(const void* iid)
{
    const IID& wanted = *static_cast<const IID*>(iid);
    bool unknown = IsEqualIID(wanted, IID_IUnknown);
    for (const AFX_INTERFACEMAP* map = GetInterfaceMap(); map;
         map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr) {
        for (const AFX_INTERFACEMAP_ENTRY* e = map->pEntry; e->piid; ++e) {
            if (unknown || IsEqualIID(*e->piid, wanted))
                return reinterpret_cast<LPUNKNOWN>(reinterpret_cast<BYTE*>(this) + e->nOffset);
        }
    }
    if (m_bAutomation && (unknown || IsEqualIID(wanted, IID_IDispatch)))
        return &m_xDispatch;
    return GetInterfaceHook(iid);
}

LPUNKNOWN CCmdTarget::GetInterfaceHook(const void*)
{
    return nullptr;
}

DWORD CCmdTarget::InternalQueryInterface(const void* iid, LPVOID* object)
{
    if (!object)
        return static_cast<DWORD>(E_POINTER);
    LPUNKNOWN found = GetInterface(iid);
    *object = found;
    if (!found)
        return static_cast<DWORD>(E_NOINTERFACE);
    found->AddRef();
    return S_OK;
}

// With an outer object, the count and the interface queries are the outer object's; the Internal
// methods work on this object alone.
DWORD CCmdTarget::ExternalAddRef()
{
    return m_pOuterUnknown ? m_pOuterUnknown->AddRef() : InternalAddRef();
}

DWORD CCmdTarget::ExternalRelease()
{
    return m_pOuterUnknown ? m_pOuterUnknown->Release() : InternalRelease();
}

DWORD CCmdTarget::ExternalQueryInterface(const void* iid, LPVOID* object)
{
    if (m_pOuterUnknown)
        return static_cast<DWORD>(m_pOuterUnknown->QueryInterface(*static_cast<const IID*>(iid), object));
    return InternalQueryInterface(iid, object);
}

LPUNKNOWN CCmdTarget::GetControllingUnknown()
{
    return m_pOuterUnknown ? m_pOuterUnknown : GetInterface(&IID_IUnknown);
}

void CCmdTarget::EnableAutomation()
{
    m_bAutomation = true;
}

// Without addRef the caller gets a borrowed pointer and must not release it.
LPDISPATCH CCmdTarget::GetIDispatch(BOOL addRef)
{
    if (!m_bAutomation)
        return nullptr;
    if (addRef)
        ExternalAddRef();
    return &m_xDispatch;
}

// Adds no reference to the object it returns. A pointer from another implementation of IDispatch
// has another vtable and gives null.
CCmdTarget* CCmdTarget::FromIDispatch(LPDISPATCH dispatch)
{
    // Ours when it has the vtable of our own IDispatch part.
    static XDispatch probe;
    if (!dispatch || *reinterpret_cast<void**>(dispatch) != *reinterpret_cast<void**>(&probe))
        return nullptr;
    return static_cast<XDispatch*>(dispatch)->m_pOwner;
}

STDMETHODIMP CCmdTarget::XDispatch::QueryInterface(REFIID iid, void** object)
{
    return static_cast<HRESULT>(m_pOwner->ExternalQueryInterface(&iid, object));
}

STDMETHODIMP_(ULONG) CCmdTarget::XDispatch::AddRef()
{
    return m_pOwner->ExternalAddRef();
}

STDMETHODIMP_(ULONG) CCmdTarget::XDispatch::Release()
{
    return m_pOwner->ExternalRelease();
}

HRESULT GwNoTypeInfoCount(UINT* count)
{
    if (!count)
        return E_POINTER;
    *count = 0;
    return S_OK;
}

HRESULT GwNoTypeInfo(ITypeInfo** info)
{
    if (info)
        *info = nullptr;
    return DISP_E_BADINDEX;
}

HRESULT GwNoNames(UINT count, DISPID* ids)
{
    for (UINT i = 0; ids && i < count; ++i)
        ids[i] = DISPID_UNKNOWN;
    return DISP_E_UNKNOWNNAME;
}

STDMETHODIMP CCmdTarget::XDispatch::GetTypeInfoCount(UINT* count)
{
    return GwNoTypeInfoCount(count);
}

STDMETHODIMP CCmdTarget::XDispatch::GetTypeInfo(UINT, LCID, ITypeInfo** info)
{
    return GwNoTypeInfo(info);
}

STDMETHODIMP CCmdTarget::XDispatch::GetIDsOfNames(REFIID, LPOLESTR*, UINT count, LCID, DISPID* ids)
{
    return GwNoNames(count, ids);
}

STDMETHODIMP CCmdTarget::XDispatch::Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*)
{
    return DISP_E_MEMBERNOTFOUND;
}

// --- Wait cursor ---------------------------------------------------------------

void CCmdTarget::BeginWaitCursor()
{
    DoWaitCursor(1);
}

void CCmdTarget::EndWaitCursor()
{
    DoWaitCursor(-1);
}

void CCmdTarget::RestoreWaitCursor()
{
    DoWaitCursor(0);
}
