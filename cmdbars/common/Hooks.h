// Messages of windows that are not the command bars' own reach them through
// two mechanisms: the subclass manager replaces a window's procedure once and
// offers each of its messages to the clients registered for it, and the
// thread's hook list offers every key-down of the thread while at least one
// client is registered. In both the client registered last is asked first.
#pragma once

#include "classlib/Afx.h"

#include <vector>

// Answers of CTKPHookClient::OnHookMessage.
enum TKPHookAnswer : int {
    TKPHOOK_PASS = 0,     // not handled: ask the next client
    TKPHOOK_HANDLED = 1,  // handled: the result is returned, nobody else sees it
    TKPHOOK_STOP = 2,     // ask no further clients; the message goes on unhandled
};

class CTKPHookClient {
public:
    virtual ~CTKPHookClient() = default;
    virtual int OnHookMessage(HWND hwnd, UINT message, WPARAM& wParam, LPARAM& lParam, LRESULT& result) = 0;
};

class CTKPWindowSubclass {
public:
    explicit CTKPWindowSubclass(HWND hwnd);
    ~CTKPWindowSubclass();  // the previous procedure returns
    CTKPWindowSubclass(const CTKPWindowSubclass&) = delete;
    CTKPWindowSubclass& operator=(const CTKPWindowSubclass&) = delete;

    // The clients (CTKPHookClient*, not owned), in the order they came.
    CPtrArray m_clients;
    WNDPROC m_pfnPrevious;
    HWND m_hWnd;
};

class CTKPSubclassManager {
public:
    static void SetHook(HWND hwnd, CTKPHookClient* client);
    static void RemoveHook(HWND hwnd, CTKPHookClient* client);
    // Takes the client off every window (bar destructors call this).
    static void RemoveAll(CTKPHookClient* client);
    static bool IsSubclassed(HWND hwnd);

private:
    static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    static CTKPWindowSubclass* Lookup(HWND hwnd);
};

// The thread's keyboard and call-window-procedure hooks, installed while a
// client is registered.
class CTKPHookList {
public:
    ~CTKPHookList();
    static CTKPHookList& Get();  // the current thread's

    // The client's node in the list.
    POSITION Add(CTKPHookClient* client);
    void Remove(CTKPHookClient* client);
    // Offers a message to the clients, last added first. True only when one
    // handled it: a key nobody claims goes on to the window.
    BOOL Dispatch(UINT message, WPARAM wParam, LPARAM lParam);
    bool IsInstalled() const { return m_hKeyboardHook != nullptr; }
    bool IsEmpty() const { return m_clients.IsEmpty() != FALSE; }
    // True while the keyboard hook offers a key: that key is still in the queue, and a
    // message loop run from here would receive it again.
    bool IsInKeyboardHook() const { return m_nKeyboardHookDepth > 0; }

    static LRESULT CALLBACK KeyboardProc(int code, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK CallWndProc(int code, WPARAM wParam, LPARAM lParam);

private:
    void Unhook();

    HHOOK m_hKeyboardHook = nullptr;
    HHOOK m_hCallWndHook = nullptr;
    CPtrList m_clients{10};  // CTKPHookClient*, not owned
    int m_nKeyboardHookDepth = 0;
};
