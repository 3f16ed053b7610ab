// Process-, module- and thread-wide state of the class library, and the
// slots with which a program keeps objects per thread or per process.
#pragma once

#include "classlib/AfxCore.h"

class CWinApp;
class CWnd;

// Base of objects kept in thread- and process-local slots: deleted by the
// library when the thread ends (or at process exit).
class CNoTrackObject {
public:
    virtual ~CNoTrackObject() = default;
};

// State of the module (program or DLL) whose code runs: the application
// object, its instance and resource handles, its serial classes.
struct AFX_MODULE_STATE : CNoTrackObject {
    CWinApp* m_pCurrentWinApp = nullptr;
    HINSTANCE m_hCurrentInstanceHandle = nullptr;
    HINSTANCE m_hCurrentResourceHandle = nullptr;
    LPCWSTR m_lpszCurrentAppName = nullptr;
    BOOL m_bDLL = FALSE;
    CRuntimeClass* m_pClassList = nullptr;
};

// State of one thread: the message being dispatched and the last message a
// window procedure received (what reflection passes on to a child).
struct AFX_THREAD_STATE : CNoTrackObject {
    MSG m_msgCur{};
    MSG m_lastSentMsg{};
    AFX_MODULE_STATE* m_pModuleState = nullptr;  // set while AFX_MANAGE_STATE holds
    HWND m_hLockoutNotifyWindow = nullptr;       // its controls' notifications are ignored
    BOOL m_bNeedTerm = FALSE;                    // this thread initialised OLE
    BOOL m_bOleInitialized = FALSE;
};

AFX_MODULE_STATE* AfxGetModuleState();
AFX_MODULE_STATE* AfxGetAppModuleState();
AFX_THREAD_STATE* AfxGetThreadState();

// Makes a module's state current for the rest of the scope (entry points of
// a DLL that has its own state).
class AFX_MAINTAIN_STATE2 {
public:
    explicit AFX_MAINTAIN_STATE2(AFX_MODULE_STATE* state);
    ~AFX_MAINTAIN_STATE2();
    AFX_MAINTAIN_STATE2(const AFX_MAINTAIN_STATE2&) = delete;
    AFX_MAINTAIN_STATE2& operator=(const AFX_MAINTAIN_STATE2&) = delete;

private:
    AFX_MODULE_STATE* m_pPrevious;
};
#define AFX_MANAGE_STATE(state) AFX_MAINTAIN_STATE2 _ctlState(state);

// Global locks of the library.
enum {
    CRIT_DYNLINKLIST = 0,
    CRIT_RUNTIMECLASSLIST,
    CRIT_OBJECTFACTORYLIST,
    CRIT_LOCKSHARED,
    CRIT_REGCLASSLIST,
    CRIT_WAITCURSOR,
    CRIT_HANDLEMAP,
    CRIT_MAX
};
void AfxLockGlobals(int lock);
void AfxUnlockGlobals(int lock);

// One object per thread, created on first use and deleted when the thread
// ends. The slot object itself is static.
class CThreadSlotBase {
protected:
    using Factory = CNoTrackObject* (*)();
    CNoTrackObject* GetSlotData(Factory factory) const;
    CNoTrackObject* GetSlotDataNoCreate() const;
    ~CThreadSlotBase();
};

template <class TYPE>
class CThreadLocal : public CThreadSlotBase {
public:
    TYPE* GetData() const { return static_cast<TYPE*>(GetSlotData(&Create)); }
    TYPE* GetDataNA() const { return static_cast<TYPE*>(GetSlotDataNoCreate()); }
    operator TYPE*() const { return GetData(); }
    TYPE* operator->() const { return GetData(); }

private:
    static CNoTrackObject* Create() { return new TYPE; }
};

// One object per process, created on first use.
class CProcessSlotBase {
protected:
    using Factory = CNoTrackObject* (*)();
    CNoTrackObject* GetSlotData(Factory factory) const;
    ~CProcessSlotBase();

private:
    mutable CNoTrackObject* volatile m_pObject = nullptr;
};

template <class TYPE>
class CProcessLocal : public CProcessSlotBase {
public:
    TYPE* GetData() const { return static_cast<TYPE*>(GetSlotData(&Create)); }
    operator TYPE*() const { return GetData(); }
    TYPE* operator->() const { return GetData(); }

private:
    static CNoTrackObject* Create() { return new TYPE; }
};

#define THREAD_LOCAL(class_name, ident_name) CThreadLocal<class_name> ident_name;
#define PROCESS_LOCAL(class_name, ident_name) CProcessLocal<class_name> ident_name;

// The application and its handles.
CWinApp* AfxGetApp();
CWnd* AfxGetMainWnd();
LPCWSTR AfxGetAppName();
HINSTANCE AfxGetInstanceHandle();
HINSTANCE AfxGetResourceHandle();
void AfxSetResourceHandle(HINSTANCE resources);
// The module that holds a resource: the resource module when it has it,
// else the program itself.
HINSTANCE AfxFindResourceHandle(LPCWSTR name, LPCWSTR type);
