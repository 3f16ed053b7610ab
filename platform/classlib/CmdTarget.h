// Objects that take commands: message maps, command routing, the handler
// query, reference counting and interface maps.
//
// A class lists what it handles between BEGIN_MESSAGE_MAP and
// END_MESSAGE_MAP (see MessageMap.h). OnCmdMsg looks a command up in the
// class's map, then in its bases' maps; frames pass commands on to their
// view, document and application by overriding OnCmdMsg.
#pragma once

#include "classlib/AfxCore.h"

#include <objbase.h>
#include <oleauto.h>

class CCmdTarget;
class CCmdUI;
class CWnd;

// Framework messages.
#define WM_SIZEPARENT 0x0361
#define WM_SETMESSAGESTRING 0x0362
#define WM_IDLEUPDATECMDUI 0x0363
#define WM_INITIALUPDATE 0x0364
#define WM_COMMANDHELP 0x0365
#define WM_HELPHITTEST 0x0366
#define WM_EXITHELPMODE 0x0367
#define WM_RECALCPARENT 0x0368
#define WM_SIZECHILD 0x0369
#define WM_KICKIDLE 0x036A
#define WM_QUERYCENTERWND 0x036B
#define WM_DISABLEMODAL 0x036C
#define WM_FLOATSTATUS 0x036D
#define WM_ACTIVATETOPLEVEL 0x036E
#define WM_SOCKET_NOTIFY 0x0373
#define WM_SOCKET_DEAD 0x0374
#define WM_POPMESSAGESTRING 0x0375
#define WM_HELPPROMPTADDR 0x0376
#define WM_OCC_LOADFROMSTREAM 0x0377
#define WM_OCC_LOADFROMSTORAGE 0x0378
#define WM_OCC_INITNEW 0x0379
#define WM_QUEUE_SENTINEL 0x037A
#define WM_OCC_LOADFROMSTREAM_EX 0x037B
#define WM_OCC_LOADFROMSTORAGE_EX 0x037C

// A notification a parent reflects back to the control that sent it
// arrives at the control as WM_REFLECT_BASE + the original message.
#define WM_REFLECT_BASE 0xBC00

// The pseudo message that ON_WM_CTLCOLOR maps: every WM_CTLCOLORxxx arrives
// there with its CTLCOLOR_ kind.
#ifndef WM_CTLCOLOR
#define WM_CTLCOLOR 0x0019
#endif

// Codes of OnCmdMsg.
#define CN_COMMAND 0
#define CN_UPDATE_COMMAND_UI ((UINT)(-1))
#define CN_EVENT ((UINT)(-2))
#define CN_OLEVERB ((UINT)(-3))
#define CN_OLE_UNREGISTER ((UINT)(-4))

typedef void (CCmdTarget::*AFX_PMSG)();

// How a map entry's handler is called. Window messages are cracked by a
// function of the entry's own (see MessageMap.h); the rest are command forms.
enum AfxSig : UINT_PTR {
    AfxSig_end = 0,
    AfxSig_wm,           // window message, cracked by the entry's cracker
    AfxSigCmd_v,         // void (): ON_COMMAND, ON_CONTROL, ON_CONTROL_REFLECT
    AfxSigCmd_b,         // BOOL (): ON_CONTROL_REFLECT_EX
    AfxSigCmd_RANGE,     // void (UINT): ON_COMMAND_RANGE, ON_CONTROL_RANGE
    AfxSigCmd_EX,        // BOOL (UINT): ON_COMMAND_EX(_RANGE)
    AfxSigNotify_v,      // void (NMHDR*, LRESULT*): ON_NOTIFY, ON_NOTIFY_REFLECT
    AfxSigNotify_b,      // BOOL (NMHDR*, LRESULT*): ON_NOTIFY_REFLECT_EX
    AfxSigNotify_RANGE,  // void (UINT, NMHDR*, LRESULT*): ON_NOTIFY_RANGE
    AfxSigNotify_EX,     // BOOL (UINT, NMHDR*, LRESULT*): ON_NOTIFY_EX(_RANGE)
    AfxSigCmdUI,         // void (CCmdUI*): ON_UPDATE_COMMAND_UI(_RANGE, _REFLECT)
    AfxSig_thread,       // void (WPARAM, LPARAM): ON_THREAD_MESSAGE
};

// Cracks a window message into a handler's arguments and calls it.
typedef LRESULT (*AfxMsgCracker)(CCmdTarget* target, AFX_PMSG handler, WPARAM wParam, LPARAM lParam);

struct AFX_MSGMAP_ENTRY {
    UINT nMessage;  // window message, or 0xC000 for a registered one
    UINT nCode;     // control notification or command code
    UINT nID;       // first control or command id
    UINT nLastID;   // last id of a range
    UINT_PTR nSig;  // AfxSig, or for registered messages the address of the id
    AFX_PMSG pfn;
    AfxMsgCracker pfnCrack;
};

struct AFX_MSGMAP {
    const AFX_MSGMAP* (*pfnGetBaseMap)();
    const AFX_MSGMAP_ENTRY* lpEntries;
};

// What the handler query of OnCmdMsg gives back.
struct AFX_CMDHANDLERINFO {
    CCmdTarget* pTarget;
    AFX_PMSG pmf;
};

// What OnCmdMsg's pExtra carries for WM_NOTIFY.
struct AFX_NOTIFY {
    LRESULT* pResult;
    NMHDR* pNMHDR;
};

// Interface maps: which interface of an object answers which IID.
struct AFX_INTERFACEMAP_ENTRY {
    const IID* piid;  // null ends the map
    size_t nOffset;   // of the nested part in the object
};

struct AFX_INTERFACEMAP {
    const AFX_INTERFACEMAP* (*pfnGetBaseMap)();
    const AFX_INTERFACEMAP_ENTRY* pEntry;
};

class CCmdTarget : public CObject {
    DECLARE_DYNAMIC(CCmdTarget)
public:
    CCmdTarget();
    ~CCmdTarget() override;

    // Routes a command, a control notification (code = MAKELONG(code,
    // WM_NOTIFY) for notifies) or a command-UI update through the maps.
    // With handlerInfo, only says whether a handler exists and which.
    virtual BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo);

    // Reference count; starts at 1, the object deletes itself through
    // OnFinalRelease when it falls to 0.
    DWORD InternalAddRef();
    DWORD InternalRelease();
    DWORD InternalQueryInterface(const void* iid, LPVOID* object);
    DWORD ExternalAddRef();
    DWORD ExternalRelease();
    DWORD ExternalQueryInterface(const void* iid, LPVOID* object);
    virtual void OnFinalRelease();

    // Automation: the object answers IDispatch (an empty dispatch map unless
    // a class adds one) once enabled.
    void EnableAutomation();
    LPDISPATCH GetIDispatch(BOOL addRef);
    static CCmdTarget* FromIDispatch(LPDISPATCH dispatch);
    LPUNKNOWN GetControllingUnknown();
    LPUNKNOWN GetInterface(const void* iid);

    // The wait cursor, counted.
    void BeginWaitCursor();
    void EndWaitCursor();
    void RestoreWaitCursor();

    virtual const AFX_MSGMAP* GetMessageMap() const { return GetThisMessageMap(); }
    static const AFX_MSGMAP* GetThisMessageMap();
    virtual const AFX_INTERFACEMAP* GetInterfaceMap() const { return GetThisInterfaceMap(); }
    static const AFX_INTERFACEMAP* GetThisInterfaceMap();

    long m_dwRef = 1;
    LPUNKNOWN m_pOuterUnknown = nullptr;

protected:
    // Finds the entry of a map chain that handles a message; null if none.
    static const AFX_MSGMAP_ENTRY* FindMessageEntry(const AFX_MSGMAP* map, UINT message, UINT code, UINT id);
    // A nested interface that answers an IID the interface map does not list.
    virtual LPUNKNOWN GetInterfaceHook(const void* iid);

private:
    struct XDispatch : IDispatch {
        STDMETHOD(QueryInterface)(REFIID iid, void** object) override;
        STDMETHOD_(ULONG, AddRef)() override;
        STDMETHOD_(ULONG, Release)() override;
        STDMETHOD(GetTypeInfoCount)(UINT* count) override;
        STDMETHOD(GetTypeInfo)(UINT index, LCID lcid, ITypeInfo** info) override;
        STDMETHOD(GetIDsOfNames)(REFIID iid, LPOLESTR* names, UINT count, LCID lcid, DISPID* ids) override;
        STDMETHOD(Invoke)(DISPID id, REFIID iid, LCID lcid, WORD flags, DISPPARAMS* params, VARIANT* result,
                          EXCEPINFO* exception, UINT* argError) override;
        CCmdTarget* m_pOwner = nullptr;
    };
    XDispatch m_xDispatch;
    bool m_bAutomation = false;
};

// Dispatches a message of a thread (no window) through a target's
// ON_THREAD_MESSAGE entries; FALSE when none handles it.
BOOL AfxDispatchThreadMessage(CCmdTarget* target, MSG* msg);

// Interface map macros.
#define DECLARE_INTERFACE_MAP()                                          \
public:                                                                  \
    static const AFX_INTERFACEMAP* GetThisInterfaceMap();                \
    const AFX_INTERFACEMAP* GetInterfaceMap() const override;

#define BEGIN_INTERFACE_PART(localClass, baseInterface)                          \
    class X##localClass : public baseInterface {                                 \
    public:                                                                      \
        STDMETHOD_(ULONG, AddRef)() override;                                    \
        STDMETHOD_(ULONG, Release)() override;                                   \
        STDMETHOD(QueryInterface)(REFIID iid, LPVOID* ppvObj) override;

#define INIT_INTERFACE_PART(theClass, localClass)

#define END_INTERFACE_PART(localClass) \
    } m_x##localClass;                 \
    friend class X##localClass;

// Where a nested interface part lies in its object. Taken on aligned storage
// that holds no object: offsetof is not defined for classes with virtuals.
template <class Outer, class Member>
size_t GwMemberOffset(Member Outer::*member)
{
    alignas(Outer) static unsigned char storage[sizeof(Outer)];
    Outer* probe = reinterpret_cast<Outer*>(storage);
    return static_cast<size_t>(reinterpret_cast<unsigned char*>(&(probe->*member)) - storage);
}
#define GW_OFFSET_OF(theClass, member) GwMemberOffset(&theClass::member)

#define BEGIN_INTERFACE_MAP(theClass, theBase)                                                      \
    const AFX_INTERFACEMAP* theClass::GetInterfaceMap() const { return GetThisInterfaceMap(); }     \
    const AFX_INTERFACEMAP* theClass::GetThisInterfaceMap()                                        \
    {                                                                                               \
        using ThisClass [[maybe_unused]] = theClass;                                                \
        typedef theBase TheBaseClass;                                                               \
        static const AFX_INTERFACEMAP_ENTRY entries[] = {

#define INTERFACE_PART(theClass, iid, localClass) { &(iid), GW_OFFSET_OF(theClass, m_x##localClass) },

#define END_INTERFACE_MAP()                                                             \
            { nullptr, 0 }                                                              \
        };                                                                              \
        static const AFX_INTERFACEMAP map = { &TheBaseClass::GetThisInterfaceMap, entries }; \
        return &map;                                                                    \
    }

// Inside a nested interface's method: pThis is the outer object.
#define METHOD_PROLOGUE(theClass, localClass) \
    theClass* pThis = reinterpret_cast<theClass*>(reinterpret_cast<BYTE*>(this) - GW_OFFSET_OF(theClass, m_x##localClass)); \
    (void)pThis;
#define METHOD_PROLOGUE_EX(theClass, localClass) METHOD_PROLOGUE(theClass, localClass)

// The IUnknown of a nested interface part: the object's own count and map.
#define GW_DELEGATE_IUNKNOWN(theClass, localClass)                                  \
    STDMETHODIMP_(ULONG) theClass::X##localClass::AddRef()                          \
    {                                                                               \
        METHOD_PROLOGUE(theClass, localClass)                                       \
        return pThis->ExternalAddRef();                                             \
    }                                                                               \
    STDMETHODIMP_(ULONG) theClass::X##localClass::Release()                         \
    {                                                                               \
        METHOD_PROLOGUE(theClass, localClass)                                       \
        return pThis->ExternalRelease();                                            \
    }                                                                               \
    STDMETHODIMP theClass::X##localClass::QueryInterface(REFIID iid, LPVOID* object) \
    {                                                                               \
        METHOD_PROLOGUE(theClass, localClass)                                       \
        return static_cast<HRESULT>(pThis->ExternalQueryInterface(&iid, object));  \
    }

// What an IDispatch without type information answers.
HRESULT GwNoTypeInfoCount(UINT* count);
HRESULT GwNoTypeInfo(ITypeInfo** info);
HRESULT GwNoNames(UINT count, DISPID* ids);

#define METHOD_PROLOGUE_EX_(theClass, localClass) METHOD_PROLOGUE(theClass, localClass)
