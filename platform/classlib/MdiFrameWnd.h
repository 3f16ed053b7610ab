// Multiple-document frames: the main frame holds an MDI client window in
// which each document's child frame lives; the active child gets commands
// first and brings its document's menu and accelerators.
#pragma once

#include "classlib/FrameWnd.h"

class CMDIChildWnd;

class CMDIFrameWnd : public CFrameWnd {
    DECLARE_DYNCREATE(CMDIFrameWnd)
public:
    // Creation by runtime class, which DECLARE_DYNCREATE sets up, constructs the object without
    // arguments, so this constructor has to stay.
    CMDIFrameWnd() = default;

    virtual BOOL CreateClient(LPCREATESTRUCT create, CMenu* windowMenu);
    virtual HMENU GetWindowMenuPopup(HMENU menuBar);
    CMDIChildWnd* MDIGetActive(BOOL* maximized = nullptr) const;
    void MDIActivate(CWnd* child);
    void MDIIconArrange();
    void MDIMaximize(CWnd* child);
    void MDINext();
    void MDIPrev();
    void MDIRestore(CWnd* child);
    CMenu* MDISetMenu(CMenu* frameMenu, CMenu* windowMenu);
    void MDITile(int type = MDITILE_HORIZONTAL);
    void MDICascade(int type = 0);
    // Null from construction until a client window has been made, so code that runs early has to
    // allow for null.
    HWND m_hWndMDIClient = nullptr;

    CFrameWnd* GetActiveFrame() override;
    void OnUpdateFrameTitle(BOOL addToTitle) override;
    void OnUpdateFrameMenu(HMENU menuAlt) override;
    BOOL OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL PreTranslateMessage(MSG* msg) override;
    BOOL PreCreateWindow(CREATESTRUCTW& cs) override;

protected:
    BOOL OnCreateClient(LPCREATESTRUCT create, CCreateContext* context) override;
    // Win32 expects an MDI frame to pass its unhandled messages to DefFrameProc, which also takes
    // the client window's handle, and not to the plain DefWindowProc; MDI children have
    // DefMDIChildProc for the same purpose.
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnWindowNew();
    // Takes the command id and returns BOOL, the signature ON_COMMAND_EX requires, so one handler
    // can serve several window commands.
    BOOL OnMDIWindowCmd(UINT id);
    void OnUpdateMDIWindowCmd(CCmdUI* cmdUI);
    DECLARE_MESSAGE_MAP()
};

class CMDIChildWnd : public CFrameWnd {
    DECLARE_DYNCREATE(CMDIChildWnd)
public:
    CMDIChildWnd() = default;

    virtual BOOL Create(LPCWSTR className, LPCWSTR title,
                        DWORD style = WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, const RECT& rect = rectDefault,
                        CMDIFrameWnd* parent = nullptr, CCreateContext* context = nullptr);
    BOOL LoadFrame(UINT id, DWORD style = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, CWnd* parent = nullptr,
                   CCreateContext* context = nullptr) override;
    BOOL DestroyWindow() override;
    void ActivateFrame(int cmdShow = -1) override;
    CMDIFrameWnd* GetMDIFrame() const;
    void MDIDestroy();
    void MDIActivate();
    void MDIMaximize();
    void MDIRestore();
    void SetHandles(HMENU menu, HACCEL accel);
    // A new virtual, not an override: CMDIFrameWnd overrides the one-argument form, while this one
    // has three. Declaring it here hides the inherited form from calls made through CMDIChildWnd.
    virtual void OnUpdateFrameMenu(BOOL activate, CWnd* activateWnd, HMENU menuAlt);
    void OnUpdateFrameTitle(BOOL addToTitle) override;
    BOOL PreTranslateMessage(MSG* msg) override;
    BOOL PreCreateWindow(CREATESTRUCTW& cs) override;

    HMENU m_hMenuShared = nullptr;

protected:
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // As the answer to WM_CREATE, a result of -1 makes Windows abandon the window.
    int OnCreate(LPCREATESTRUCT create);
    LRESULT OnMDIActivateMessage(WPARAM, LPARAM);
    DECLARE_MESSAGE_MAP()
};
