// Windows with message maps.
//
// A class lists the messages it handles between BEGIN_MESSAGE_MAP and
// END_MESSAGE_MAP; a message that no class of the chain handles goes to the
// window's default procedure. A CWnd is attached to its HWND for the window's
// whole life, so FromHandlePermanent finds it again from a handle.
#pragma once

#include "classlib/AfxCore.h"
#include "classlib/String.h"

class CCmdTarget;
class CWnd;

// How a map entry's handler is called.
enum GwMessageSignature : int {
    GwSig_end = 0,
    GwSig_lwl,          // LRESULT (WPARAM, LPARAM): ON_MESSAGE
    GwSig_is,           // int (LPCREATESTRUCT): WM_CREATE
    GwSig_vv,           // void (): WM_PAINT, WM_CLOSE, WM_DESTROY
    GwSig_hv,           // HCURSOR (): WM_QUERYDRAGICON
    GwSig_vpos,         // void (WINDOWPOS*): WM_WINDOWPOSCHANGING / CHANGED
    GwSig_bwcds,        // BOOL (CWnd*, COPYDATASTRUCT*): WM_COPYDATA
    GwSig_vwii,         // void (UINT, int, int): WM_SIZE
    GwSig_vtimer,       // void (UINT_PTR): WM_TIMER
};

typedef void (CCmdTarget::*GwMessageHandler)();

struct GwMessageMapEntry {
    UINT message;
    int signature;
    GwMessageHandler handler;
};

struct GwMessageMap {
    const GwMessageMap* (*base)();
    const GwMessageMapEntry* entries;
};

class CCmdTarget : public CObject {
public:
    virtual const GwMessageMap* GetMessageMap() const { return GetThisMessageMap(); }
protected:
    static const GwMessageMap* GetThisMessageMap();
};

#define DECLARE_MESSAGE_MAP()                                  \
protected:                                                     \
    static const GwMessageMap* GetThisMessageMap();            \
    const GwMessageMap* GetMessageMap() const override;

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                         \
    const GwMessageMap* theClass::GetMessageMap() const { return GetThisMessageMap(); } \
    const GwMessageMap* theClass::GetThisMessageMap()                                  \
    {                                                                                  \
        typedef theClass ThisClass;                                                    \
        typedef baseClass TheBaseClass;                                                \
        static_assert(sizeof(ThisClass) > 0, "complete class");                        \
        static const GwMessageMapEntry entries[] = {

#define END_MESSAGE_MAP()                                                       \
            { 0, GwSig_end, nullptr }                                           \
        };                                                                      \
        static const GwMessageMap map = { &TheBaseClass::GetThisMessageMap, entries }; \
        return &map;                                                            \
    }

#define GW_MAP_ENTRY(msg, sig, type, fn) \
    { msg, sig, reinterpret_cast<GwMessageHandler>(static_cast<type>(&ThisClass::fn)) },

#define ON_MESSAGE(msg, fn) GW_MAP_ENTRY(msg, GwSig_lwl, LRESULT (CWnd::*)(WPARAM, LPARAM), fn)
#define ON_WM_CREATE() GW_MAP_ENTRY(WM_CREATE, GwSig_is, int (CWnd::*)(LPCREATESTRUCT), OnCreate)
#define ON_WM_PAINT() GW_MAP_ENTRY(WM_PAINT, GwSig_vv, void (CWnd::*)(), OnPaint)
#define ON_WM_CLOSE() GW_MAP_ENTRY(WM_CLOSE, GwSig_vv, void (CWnd::*)(), OnClose)
#define ON_WM_DESTROY() GW_MAP_ENTRY(WM_DESTROY, GwSig_vv, void (CWnd::*)(), OnDestroy)
#define ON_WM_QUERYDRAGICON() GW_MAP_ENTRY(WM_QUERYDRAGICON, GwSig_hv, HCURSOR (CWnd::*)(), OnQueryDragIcon)
#define ON_WM_WINDOWPOSCHANGING() \
    GW_MAP_ENTRY(WM_WINDOWPOSCHANGING, GwSig_vpos, void (CWnd::*)(WINDOWPOS*), OnWindowPosChanging)
#define ON_WM_WINDOWPOSCHANGED() \
    GW_MAP_ENTRY(WM_WINDOWPOSCHANGED, GwSig_vpos, void (CWnd::*)(WINDOWPOS*), OnWindowPosChanged)
#define ON_WM_COPYDATA() GW_MAP_ENTRY(WM_COPYDATA, GwSig_bwcds, BOOL (CWnd::*)(CWnd*, COPYDATASTRUCT*), OnCopyData)
#define ON_WM_SIZE() GW_MAP_ENTRY(WM_SIZE, GwSig_vwii, void (CWnd::*)(UINT, int, int), OnSize)
#define ON_WM_TIMER() GW_MAP_ENTRY(WM_TIMER, GwSig_vtimer, void (CWnd::*)(UINT_PTR), OnTimer)

class CRect;

class CWnd : public CCmdTarget {
public:
    CWnd() = default;
    ~CWnd() override;
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;

    HWND m_hWnd = nullptr;
    HWND GetSafeHwnd() const { return m_hWnd; }
    operator HWND() const { return m_hWnd; }

    // The CWnd attached to a handle, or null when the window is not ours.
    static CWnd* FromHandlePermanent(HWND hwnd);
    // The attached CWnd, else a temporary one for this thread that lives
    // until its next idle time (never null for a non-null handle).
    static CWnd* FromHandle(HWND hwnd);
    static void DeleteTempMap();
    // Attaches this object to an existing window and routes its messages
    // through the message map.
    BOOL SubclassWindow(HWND hwnd);
    HWND Detach();

    // Messages the program sends or posts to itself.
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);

    void SetWindowText(LPCWSTR text);
    CString GetWindowText() const;
    void GetClientRect(LPRECT rect) const;
    BOOL IsIconic() const;
    BOOL IsWindowVisible() const;
    BOOL ShowWindow(int command);
    HICON SetIcon(HICON icon, BOOL big);
    BOOL DestroyWindow();

    // Hook points.
    virtual BOOL PreTranslateMessage(MSG* msg);
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    virtual void PostNcDestroy() {}

    // Handlers that message maps name; each default passes the message on.
    int OnCreate(LPCREATESTRUCT create);
    void OnPaint();
    void OnClose();
    void OnDestroy();
    HCURSOR OnQueryDragIcon();
    void OnWindowPosChanging(WINDOWPOS* pos);
    void OnWindowPosChanged(WINDOWPOS* pos);
    BOOL OnCopyData(CWnd* sender, COPYDATASTRUCT* data);
    void OnSize(UINT type, int cx, int cy);
    void OnTimer(UINT_PTR id);

    // The current message, passed to the default procedure.
    LRESULT Default();

    // Offers a queued message to the PreTranslateMessage of the window it is
    // for and of its parents up to (and including) stopAt.
    static BOOL WalkPreTranslateTree(HWND stopAt, MSG* msg);

protected:
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);

    // The procedure the window had before we attached (the class procedure).
    WNDPROC m_superProc = nullptr;

    friend LRESULT CALLBACK GwWindowProc(HWND, UINT, WPARAM, LPARAM);
    friend class CDialog;

private:
    void Attach(HWND hwnd);
    struct CurrentMessage {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
    };
    CurrentMessage m_current{};
};

// Window procedure of every window attached to a CWnd.
LRESULT CALLBACK GwWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// Makes the next window created on this thread attach to wnd before its first
// message (WM_NCCREATE / WM_CREATE reach the message map).
void GwHookWindowCreate(CWnd* wnd);
bool GwUnhookWindowCreate();
