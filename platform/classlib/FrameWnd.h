// Frame windows: a top-level window that lays out its control bars around a
// main pane (WM_SIZEPARENT), shows prompts in its status bar, translates its
// accelerators, routes commands to the active view, its document and the
// application, and updates its command UI at idle time.
#pragma once

#include "classlib/AfxRes.h"
#include "classlib/Gdi.h"
#include "classlib/Wnd.h"

#include <vector>

class CControlBar;
class CDocTemplate;
class CDocument;
class CView;
class CFrameWnd;
class COleFrameHook;

// What a frame is made for: the view class to create, the document it
// shows, the template, the view to split and the frame being made.
struct CCreateContext {
    CRuntimeClass* m_pNewViewClass = nullptr;
    CDocument* m_pCurrentDoc = nullptr;
    CDocTemplate* m_pNewDocTemplate = nullptr;
    CView* m_pLastView = nullptr;
    CFrameWnd* m_pCurrentFrame = nullptr;
};

// Frame styles (in the window style's class-specific part).
#define FWS_ADDTOTITLE 0x00008000L
#define FWS_PREFIXTITLE 0x00004000L
#define FWS_SNAPTOBARS 0x00020000L

// NegotiateBorderSpace commands.
#define BORDER_GET 1
#define BORDER_REQUEST 2
#define BORDER_SET 3

// Floating-window status (WM_FLOATSTATUS).
#define FS_SHOW 0x01
#define FS_HIDE 0x02
#define FS_ACTIVATE 0x04
#define FS_DEACTIVATE 0x08
#define FS_ENABLE 0x10
#define FS_DISABLE 0x20
#define FS_SYNCACTIVE 0x40

// What a frame saves on entering print preview.
struct CPrintPreviewState {
    UINT nIDMainPane = AFX_IDW_PANE_FIRST;
    HMENU hMenu = nullptr;
    DWORD dwStates = 0;  // visible bars: bit per bar, in m_listControlBars order
    CView* pViewActiveOld = nullptr;
    BOOL(CALLBACK* lpfnCloseProc)(CFrameWnd*) = nullptr;
    HACCEL hAccelTable = nullptr;
};

class CFrameWnd : public CWnd {
    DECLARE_DYNCREATE(CFrameWnd)
public:
    static const CRect rectDefault;

    CFrameWnd();
    ~CFrameWnd() override;

    BOOL Create(LPCWSTR className, LPCWSTR title, DWORD style = WS_OVERLAPPEDWINDOW, const RECT& rect = rectDefault,
                CWnd* parent = nullptr, LPCWSTR menuName = nullptr, DWORD exStyle = 0,
                CCreateContext* context = nullptr);
    // Creates the frame from the resources of id: title (string id, up to
    // the first '\n'), menu, accelerators and icon.
    virtual BOOL LoadFrame(UINT id, DWORD style = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, CWnd* parent = nullptr,
                           CCreateContext* context = nullptr);
    CWnd* CreateView(CCreateContext* context, UINT id = AFX_IDW_PANE_FIRST);

    // Activity.
    virtual CFrameWnd* GetActiveFrame();
    virtual CDocument* GetActiveDocument();
    CView* GetActiveView() const { return m_pViewActive; }
    void SetActiveView(CView* view, BOOL notify = TRUE);
    virtual void ActivateFrame(int cmdShow = -1);
    void InitialUpdateFrame(CDocument* doc, BOOL makeVisible);
    BOOL IsFrameWnd() const override { return TRUE; }

    // Layout.
    virtual void RecalcLayout(BOOL notify = TRUE);
    void DelayRecalcLayout(BOOL notify = TRUE);
    virtual BOOL NegotiateBorderSpace(UINT command, LPRECT border);
    CRect m_rectBorder;
    BOOL m_bInRecalcLayout = FALSE;

    // Control bars.
    CControlBar* GetControlBar(UINT id);
    void ShowControlBar(CControlBar* bar, BOOL show, BOOL delay);
    void EnableDocking(DWORD dockStyle);
    void DockControlBar(CControlBar* bar, UINT dockBarId = 0, LPCRECT rect = nullptr);
    void AddControlBar(CControlBar* bar);
    void RemoveControlBar(CControlBar* bar);
    std::vector<CControlBar*> m_listControlBars;
    DWORD m_dwDockStyle = 0;

    // Prompts in the status bar.
    virtual void GetMessageString(UINT id, CString& message) const;
    void SetMessageText(LPCWSTR text);
    void SetMessageText(UINT id);
    virtual CWnd* GetMessageBar();
    UINT m_nIDTracking = 0;
    UINT m_nIDLastMessage = 0;

    // Title and menus.
    virtual void OnUpdateFrameTitle(BOOL addToTitle);
    void UpdateFrameTitleForDocument(LPCWSTR docName);
    virtual void OnUpdateFrameMenu(HMENU menuAlt);
    virtual void DelayUpdateFrameMenu(HMENU menuAlt);
    void DelayUpdateFrameTitle() { m_nIdleFlags |= idleTitle; }
    void SetTitle(LPCWSTR title) { m_strTitle = title; }
    CString GetTitle() const { return m_strTitle; }
    CString m_strTitle;
    HMENU m_hMenuDefault = nullptr;
    HMENU m_hMenuAlt = nullptr;
    BOOL m_bAutoMenuEnable = TRUE;
    int m_nWindow = -1;  // window number in the title (">1" for a document's second frame)

    // Accelerators.
    virtual HACCEL GetDefaultAccelerator();
    BOOL LoadAccelTable(LPCWSTR name);
    HACCEL m_hAccelTable = nullptr;

    // Help.
    virtual BOOL CanEnterHelpMode();
    void ExitHelpMode();
    BOOL m_bHelpMode = FALSE;
    UINT m_nIDHelp = 0;
    DWORD m_dwPromptContext = 0;

    // Print preview.
    virtual void OnSetPreviewMode(BOOL preview, CPrintPreviewState* state);
    BOOL(CALLBACK* m_lpfnCloseProc)(CFrameWnd*) = nullptr;

    // Modal state: a modal dialog of this frame disables it and its
    // floating windows.
    virtual void BeginModalState();
    virtual void EndModalState();
    BOOL InModalState() const { return m_cModalStack != 0; }
    void NotifyFloatingWindows(DWORD flags);

    // Idle-time work (WM_IDLEUPDATECMDUI).
    enum IdleFlags { idleMenu = 1, idleTitle = 2, idleNotify = 4, idleLayout = 8 };
    UINT m_nIdleFlags = 0;
    int m_nShowDelay = -1;

    COleFrameHook* m_pNotifyHook = nullptr;

    BOOL OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL PreTranslateMessage(MSG* msg) override;
    BOOL PreCreateWindow(CREATESTRUCTW& cs) override;

protected:
    virtual BOOL OnCreateClient(LPCREATESTRUCT create, CCreateContext* context);
    int OnCreateHelper(LPCREATESTRUCT create, CCreateContext* context);
    void PostNcDestroy() override;

    CView* m_pViewActive = nullptr;
    int m_cModalStack = 0;
    std::vector<HWND> m_disabledForModal;

    int OnCreate(LPCREATESTRUCT create);
    void OnDestroy();
    void OnClose();
    void OnSize(UINT type, int cx, int cy);
    BOOL OnNcActivate(BOOL active);
    void OnMenuSelect(UINT itemId, UINT flags, HMENU sysMenu);
    void OnSysCommand(UINT id, LPARAM lParam);
    LRESULT OnSetFocusMessage(WPARAM, LPARAM);
    LRESULT OnActivateMessage(WPARAM, LPARAM);
    LRESULT OnInitMenuPopupMessage(WPARAM, LPARAM);
    LRESULT OnEnterIdleMessage(WPARAM, LPARAM);
    LRESULT OnSetMessageString(WPARAM, LPARAM);
    LRESULT OnPopMessageString(WPARAM, LPARAM);
    LRESULT OnIdleUpdateCmdUI(WPARAM, LPARAM);
    LRESULT OnCommandHelp(WPARAM, LPARAM);
    LRESULT OnHelpHitTest(WPARAM, LPARAM);
    LRESULT OnSetCursorMessage(WPARAM, LPARAM);
    BOOL OnToolTipText(UINT id, NMHDR* header, LRESULT* result);
    void OnUpdateControlBarMenu(CCmdUI* cmdUI);
    BOOL OnBarCheck(UINT id);
    void OnUpdateKeyIndicator(CCmdUI* cmdUI);
    void OnContextHelp();
    void OnHelp();
    DECLARE_MESSAGE_MAP()

    friend class CView;
    friend class CControlBar;
};

// A small floating frame (tool window caption); MFS_SYNCACTIVE keeps its
// caption's active look in step with the frame that owns it.
#define MFS_SYNCACTIVE 0x00000100L
#define MFS_4THICKFRAME 0x00000200L
#define MFS_THICKFRAME 0x00000400L
#define MFS_MOVEFRAME 0x00000800L
#define MFS_BLOCKSYSMENU 0x00001000L

class CMiniFrameWnd : public CFrameWnd {
    DECLARE_DYNCREATE(CMiniFrameWnd)
public:
    CMiniFrameWnd() = default;
    BOOL Create(LPCWSTR className, LPCWSTR title, DWORD style, const RECT& rect, CWnd* parent = nullptr, UINT id = 0);
    BOOL CreateEx(DWORD exStyle, LPCWSTR className, LPCWSTR title, DWORD style, const RECT& rect,
                  CWnd* parent = nullptr, UINT id = 0);
    BOOL PreCreateWindow(CREATESTRUCTW& cs) override;

protected:
    BOOL OnNcActivate(BOOL active);
    LRESULT OnFloatStatus(WPARAM flags, LPARAM);
    void OnSysCommand(UINT id, LPARAM lParam);
    BOOL m_bSyncActive = FALSE;
    BOOL m_bActive = FALSE;
    DECLARE_MESSAGE_MAP()
};
