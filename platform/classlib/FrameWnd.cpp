// CFrameWnd: creation from resources, the main pane, layout of control bars,
// activation and command routing.
#include "classlib/FrameWnd.h"

#include "classlib/CmdUI.h"
#include "classlib/ControlBar.h"
#include "classlib/DocTemplate.h"
#include "classlib/Document.h"
#include "classlib/LayerResources.h"
#include "classlib/View.h"
#include "classlib/WinApp.h"
#include "classlib/WndClasses.h"

IMPLEMENT_DYNCREATE(CFrameWnd, CWnd)

const CRect CFrameWnd::rectDefault(CW_USEDEFAULT, CW_USEDEFAULT, 0, 0);

// The three bar commands share one pair of handlers, which have to tell the bars apart by command
// id.
BEGIN_MESSAGE_MAP(CFrameWnd, CWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_CLOSE()
    ON_WM_SIZE()
    ON_WM_NCACTIVATE()
    ON_WM_MENUSELECT()
    ON_WM_SYSCOMMAND()
    ON_MESSAGE(WM_SETFOCUS, OnSetFocusMessage)
    ON_MESSAGE(WM_ACTIVATE, OnActivateMessage)
    ON_MESSAGE(WM_INITMENUPOPUP, OnInitMenuPopupMessage)
    ON_MESSAGE(WM_ENTERIDLE, OnEnterIdleMessage)
    ON_MESSAGE(WM_SETCURSOR, OnSetCursorMessage)
    ON_MESSAGE(WM_SETMESSAGESTRING, OnSetMessageString)
    ON_MESSAGE(WM_POPMESSAGESTRING, OnPopMessageString)
    ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
    ON_MESSAGE(WM_COMMANDHELP, OnCommandHelp)
    ON_MESSAGE(WM_HELPHITTEST, OnHelpHitTest)
    ON_NOTIFY_EX_RANGE(TTN_NEEDTEXTW, 0, 0xFFFF, OnToolTipText)
    ON_UPDATE_COMMAND_UI(ID_VIEW_STATUS_BAR, OnUpdateControlBarMenu)
    ON_COMMAND_EX(ID_VIEW_STATUS_BAR, OnBarCheck)
    ON_UPDATE_COMMAND_UI(ID_VIEW_TOOLBAR, OnUpdateControlBarMenu)
    ON_COMMAND_EX(ID_VIEW_TOOLBAR, OnBarCheck)
    ON_UPDATE_COMMAND_UI(ID_VIEW_REBAR, OnUpdateControlBarMenu)
    ON_COMMAND_EX(ID_VIEW_REBAR, OnBarCheck)
    ON_UPDATE_COMMAND_UI(ID_INDICATOR_CAPS, OnUpdateKeyIndicator)
    ON_UPDATE_COMMAND_UI(ID_INDICATOR_NUM, OnUpdateKeyIndicator)
    ON_UPDATE_COMMAND_UI(ID_INDICATOR_SCRL, OnUpdateKeyIndicator)
    ON_COMMAND(ID_CONTEXT_HELP, OnContextHelp)
    ON_COMMAND(ID_HELP, OnHelp)
END_MESSAGE_MAP()

CFrameWnd::CFrameWnd() = default;

// Accelerator tables loaded from resources go with the module.
CFrameWnd::~CFrameWnd() = default;

// Supplies the default frame class, registered on first use, when the caller named none. With
// FWS_ADDTOTITLE the document name is put first in the caption. The client edge added here is
// taken off again by CreateView if the view has its own.
BOOL CFrameWnd::PreCreateWindow(CREATESTRUCTW& cs)
{
    if (!cs.lpszClass) {
        if (!AfxDeferRegisterClass(AFX_WNDFRAMEORVIEW_REG))
            return FALSE;
        cs.lpszClass = AFX_WNDFRAMEORVIEW;
    }
    if (cs.style & FWS_ADDTOTITLE)
        cs.style |= FWS_PREFIXTITLE;
    cs.dwExStyle |= WS_EX_CLIENTEDGE;
    return TRUE;
}

// Creates the frame window. The context travels as the creation parameter and comes back in
// OnCreate, so the client view is built before this returns. FALSE if the named menu cannot be
// loaded or the window cannot be created.
BOOL CFrameWnd::Create(LPCWSTR className, LPCWSTR title, DWORD style, const RECT& rect, CWnd* parent,
                       LPCWSTR menuName, DWORD exStyle, CCreateContext* context)
{
    // Ours until the window exists; from then on the window destroys it.
    HMENU menu = nullptr;
    if (menuName) {
        HINSTANCE module = AfxFindResourceHandle(menuName, MAKEINTRESOURCEW(4) /* RT_MENU */);
        menu = ::LoadMenuW(module, menuName);
        if (!menu)
            return FALSE;
    }
    m_strTitle = title;
    if (!CWnd::CreateEx(exStyle, className, title, style, rect.left, rect.top, rect.right - rect.left,
                        rect.bottom - rect.top, parent ? parent->m_hWnd : nullptr, menu, context)) {
        // The frame may be gone (PostNcDestroy): only the menu is ours here.
        if (menu)
            ::DestroyMenu(menu);
        return FALSE;
    }
    return TRUE;
}

// One id names the title string, icon, menu, accelerator table and help topic. Icon, menu and
// accelerators may be missing; only a failed Create makes this fail.
BOOL CFrameWnd::LoadFrame(UINT id, DWORD style, CWnd* parent, CCreateContext* context)
{
    m_nIDHelp = id;
    CString full = AfxLoadFrameworkString(id);
    // Only the part before the first line break is the title: "App\nDoc" gives "App".
    int end = full.Find(L'\n');
    m_strTitle = end < 0 ? full : full.Left(end);

    // A window class with the frame's icon, when the program has one.
    LPCWSTR className = nullptr;
    HINSTANCE module = AfxFindResourceHandle(MAKEINTRESOURCEW(id), MAKEINTRESOURCEW(14) /* RT_GROUP_ICON */);
    // Without an icon className stays null, and PreCreateWindow picks the default class.
    if (HICON icon = ::LoadIconW(module, MAKEINTRESOURCEW(id))) {
        className = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursorW(nullptr, MAKEINTRESOURCEW(32512)),
                                        reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1), icon);
    }
    HINSTANCE menuModule = AfxFindResourceHandle(MAKEINTRESOURCEW(id), MAKEINTRESOURCEW(4));
    // Looked up first because Create fails when it is given a menu name it cannot load.
    bool hasMenu = ::FindResourceW(menuModule, MAKEINTRESOURCEW(id), MAKEINTRESOURCEW(4)) != nullptr;
    if (!Create(className, m_strTitle, style, rectDefault, parent, hasMenu ? MAKEINTRESOURCEW(id) : nullptr, 0,
                context))
        return FALSE;
    // OnUpdateFrameMenu falls back to this menu, and OnDestroy puts it back.
    m_hMenuDefault = ::GetMenu(m_hWnd);
    LoadAccelTable(MAKEINTRESOURCEW(id));
    // With a context the initial update is left to InitialUpdateFrame, which sends the same
    // message once it makes the frame visible.
    if (!context)
        SendMessageToDescendants(WM_INITIALUPDATE, 0, 0, TRUE, TRUE);
    return TRUE;
}

BOOL CFrameWnd::LoadAccelTable(LPCWSTR name)
{
    // The table is loaded once; a later call fails and keeps the first one.
    if (m_hAccelTable)
        return FALSE;
    HINSTANCE module = AfxFindResourceHandle(name, MAKEINTRESOURCEW(9) /* RT_ACCELERATOR */);
    m_hAccelTable = ::LoadAcceleratorsW(module, name);
    return m_hAccelTable != nullptr;
}

HACCEL CFrameWnd::GetDefaultAccelerator()
{
    // The active document's template may bring its own table (MDI).
    CDocument* doc = GetActiveDocument();
    if (doc && doc->GetDocTemplate() && doc->GetDocTemplate()->m_hAccelTable)
        return doc->GetDocTemplate()->m_hAccelTable;
    return m_hAccelTable;
}

int CFrameWnd::OnCreate(LPCREATESTRUCT create)
{
    return OnCreateHelper(create, static_cast<CCreateContext*>(create->lpCreateParams));
}

// Returning -1 makes the window creation fail. The client is created before the layout, so that
// the pane exists when the space is divided.
int CFrameWnd::OnCreateHelper(LPCREATESTRUCT create, CCreateContext* context)
{
    if (CWnd::OnCreate(create) == -1)
        return -1;
    if (!OnCreateClient(create, context))
        return -1;
    // The idle prompt once the frame runs.
    PostMessage(WM_SETMESSAGESTRING, AFX_IDS_IDLEMESSAGE);
    RecalcLayout();
    return 0;
}

// No context, or one without a view class, is not an error: the frame simply starts without a
// view.
BOOL CFrameWnd::OnCreateClient(LPCREATESTRUCT, CCreateContext* context)
{
    if (context && context->m_pNewViewClass)
        return CreateView(context, AFX_IDW_PANE_FIRST) != nullptr;
    return TRUE;
}

// Creates the view with an empty rectangle; the later RecalcLayout gives it its real size. Returns
// null if there is no view class, the object is not a window, or the window cannot be created.
CWnd* CFrameWnd::CreateView(CCreateContext* context, UINT id)
{
    if (!context || !context->m_pNewViewClass)
        return nullptr;
    auto* view = dynamic_cast<CWnd*>(context->m_pNewViewClass->CreateObject());
    if (!view)
        return nullptr;
    // A view deletes itself (PostNcDestroy) when its window goes, also when
    // creation fails.
    if (!view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(0, 0, 0, 0), this, id, context))
        return nullptr;
    // The view's edge replaces the frame's.
    if (view->GetExStyle() & WS_EX_CLIENTEDGE)
        ModifyStyleEx(WS_EX_CLIENTEDGE, 0, SWP_FRAMECHANGED);
    return view;
}

void CFrameWnd::OnDestroy()
{
    // Bars are our children and go with us; forget them first.
    m_listControlBars.clear();
    // Windows destroys the menu attached to a window along with it. A document template's shared
    // menu must outlive this frame, so the frame's own menu is put back to be destroyed instead.
    if (m_hMenuDefault && ::GetMenu(m_hWnd) != m_hMenuDefault) {
        ::SetMenu(m_hWnd, m_hMenuDefault);
    }
    CWnd::OnDestroy();
}

// The last step in the frame's life. The object deletes itself, so it must have been created with
// new and may not be touched afterwards. If it was the main window, the message loop is told to
// end.
void CFrameWnd::PostNcDestroy()
{
    CWinApp* app = AfxGetApp();
    if (app && app->m_pMainWnd == this) {
        app->m_pMainWnd = nullptr;
        ::PostQuitMessage(0);
    }
    delete this;
}

// Each stage can stop the close: the preview hook takes it over, the active document may refuse,
// and for the main window the application may refuse. Only then are the documents closed and the
// window destroyed.
void CFrameWnd::OnClose()
{
    if (m_lpfnCloseProc) {
        // Closing in print preview ends the preview.
        (*m_lpfnCloseProc)(this);
        return;
    }
    CDocument* doc = GetActiveDocument();
    if (doc && !doc->CanCloseFrame(this))
        return;
    CWinApp* app = AfxGetApp();
    if (app && app->m_pMainWnd == this) {
        // Asked here only when no active document has already been asked through CanCloseFrame.
        if (!doc && !app->SaveAllModified())
            return;
        // The test that follows looks at the application instead of a member, because
        // PostNcDestroy clears m_pMainWnd and then deletes this object.
        app->CloseAllDocuments(FALSE);
        // Closing the documents may have destroyed this frame already.
        if (app->m_pMainWnd == nullptr)
            return;
    }
    if (doc)
        doc->PreCloseFrame(this);
    DestroyWindow();
}

void CFrameWnd::OnSize(UINT type, int cx, int cy)
{
    CWnd::OnSize(type, cx, cy);
    // A minimized window has no useful client area to divide.
    if (type != SIZE_MINIMIZED)
        RecalcLayout();
}

// Places the bars and gives the rest to the main pane, less the border held in m_rectBorder.
// Moving children can lead back here, so a nested call returns at once; it is dropped, not queued.
void CFrameWnd::RecalcLayout(BOOL)
{
    if (m_bInRecalcLayout)
        return;
    m_bInRecalcLayout = TRUE;
    RepositionBars(0, 0xFFFF, AFX_IDW_PANE_FIRST, reposExtra, &m_rectBorder);
    m_bInRecalcLayout = FALSE;
}

// Only records the request, so several changes in a row can share one layout.
void CFrameWnd::DelayRecalcLayout(BOOL notify)
{
    m_nIdleFlags |= idleLayout | (notify ? idleNotify : 0);
}

// Handles requests for space around the main pane. BORDER_GET reports the pane's rectangle,
// BORDER_REQUEST tests a border without applying it, and BORDER_SET applies it.
BOOL CFrameWnd::NegotiateBorderSpace(UINT command, LPRECT border)
{
    CRect available;
    switch (command) {
    case BORDER_GET:
        RepositionBars(0, 0xFFFF, AFX_IDW_PANE_FIRST, reposQuery, border);
        return TRUE;
    case BORDER_REQUEST:
        // A query only: no window moves. In a pane 300 wide, borders of 100 and 150 fit, while 200
        // and 150 do not.
        RepositionBars(0, 0xFFFF, AFX_IDW_PANE_FIRST, reposQuery, &available);
        // The borders must leave the pane room.
        return border->left + border->right <= available.Width() &&
               border->top + border->bottom <= available.Height() && border->left >= 0 && border->top >= 0 &&
               border->right >= 0 && border->bottom >= 0;
    case BORDER_SET:
        // Null gives the space back. A layout runs only when the border really changes.
        if (!border) {
            if (!m_rectBorder.IsRectNull()) {
                m_rectBorder.SetRectEmpty();
                RecalcLayout();
            }
        } else if (m_rectBorder != *border) {
            m_rectBorder = *border;
            RecalcLayout();
        }
        return TRUE;
    default:
        return FALSE;
    }
}

// Bars whose window does not exist are skipped, since their id cannot be asked for.
CControlBar* CFrameWnd::GetControlBar(UINT id)
{
    for (CControlBar* bar : m_listControlBars)
        if (bar->m_hWnd && static_cast<UINT>(bar->GetDlgCtrlID()) == id)
            return bar;
    return nullptr;
}

// Adding a bar twice has no effect, so RemoveControlBar can stop at the first match.
void CFrameWnd::AddControlBar(CControlBar* bar)
{
    for (CControlBar* known : m_listControlBars)
        if (known == bar)
            return;
    m_listControlBars.push_back(bar);
}

// Only forgets the pointer; the bar itself is not destroyed. A bar that is not listed is ignored.
void CFrameWnd::RemoveControlBar(CControlBar* bar)
{
    for (auto it = m_listControlBars.begin(); it != m_listControlBars.end(); ++it)
        if (*it == bar) {
            m_listControlBars.erase(it);
            return;
        }
}

void CFrameWnd::ShowControlBar(CControlBar* bar, BOOL show, BOOL delay)
{
    if (!bar || !bar->m_hWnd)
        return;
    // The delayed form leaves the window alone for now: the bar notes its new state and the frame
    // is flagged for a layout.
    if (delay) {
        bar->DelayShow(show);
        DelayRecalcLayout();
        return;
    }
    bar->SetWindowPos(nullptr, 0, 0, 0, 0,
                      SWP_NOZORDER | SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE |
                          (show ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
    bar->DelayShow(show);
    // A bar in a dock bar changes its dock bar's size too.
    if (bar->m_pDockBar)
        bar->m_pDockBar->Invalidate();
    RecalcLayout();
}

CFrameWnd* CFrameWnd::GetActiveFrame()
{
    return this;
}

// Found through the active view, so a frame without an active view has no active document, even if
// one is open.
CDocument* CFrameWnd::GetActiveDocument()
{
    CView* view = GetActiveView();
    return view ? view->GetDocument() : nullptr;
}

// Switches the active view and, with notify, tells the old view first and then the new one. Either
// may be null; setting the same view again does nothing.
void CFrameWnd::SetActiveView(CView* view, BOOL notify)
{
    CView* old = m_pViewActive;
    if (view == old)
        return;
    // While the old view handles its notice the frame has no active view, so commands and focus
    // are not sent to a view on its way out.
    m_pViewActive = nullptr;
    if (notify && old)
        old->OnActivateView(FALSE, view, old);
    // The old view may have gone meanwhile.
    m_pViewActive = view;
    if (notify && view && view->m_hWnd) {
        view->OnActivateView(TRUE, view, old);
    }
}

// With -1 the window keeps its state unless it is hidden, when it is shown normally, or minimized,
// when it is restored. Any other value goes to ShowWindow as it is.
void CFrameWnd::ActivateFrame(int cmdShow)
{
    if (cmdShow == -1) {
        if (!IsWindowVisible())
            cmdShow = SW_SHOWNORMAL;
        else if (IsIconic())
            cmdShow = SW_RESTORE;
    }
    BringWindowToTop();
    if (cmdShow != -1) {
        ShowWindow(cmdShow);
        BringWindowToTop();
    }
}

// Finishes a new frame once its windows exist: picks the active view, sends the initial update,
// shows the frame, then refreshes window numbers and title.
void CFrameWnd::InitialUpdateFrame(CDocument* doc, BOOL makeVisible)
{
    // The first view becomes the active one.
    CView* view = nullptr;
    // If a view is already active, the local view stays null and no activation notices are sent
    // below.
    if (!GetActiveView()) {
        CWnd* pane = GetDescendantWindow(AFX_IDW_PANE_FIRST, TRUE);
        view = dynamic_cast<CView*>(pane);
        // Set without notice because the view has not had its initial update yet; the notices
        // follow after that message.
        if (view)
            SetActiveView(view, FALSE);
    }
    if (makeVisible) {
        SendMessageToDescendants(WM_INITIALUPDATE, 0, 0, TRUE, TRUE);
        if (view)
            view->OnActivateView(TRUE, view, view);
        int cmdShow = -1;
        CWinApp* app = AfxGetApp();
        if (app && app->m_pMainWnd == this) {
            // The show state the program was started with applies to the main window's first
            // showing. After that, -1 lets ActivateFrame decide.
            cmdShow = app->m_nCmdShow;
            app->m_nCmdShow = -1;  // once only
        }
        ActivateFrame(cmdShow);
        if (view)
            view->OnActivateView(TRUE, view, view);
    }
    if (doc)
        doc->UpdateFrameCounts();
    OnUpdateFrameTitle(TRUE);
}

// Frames without FWS_ADDTOTITLE keep whatever caption they have.
void CFrameWnd::OnUpdateFrameTitle(BOOL addToTitle)
{
    if (!(GetStyle() & FWS_ADDTOTITLE))
        return;
    CDocument* doc = GetActiveDocument();
    if (addToTitle && doc)
        UpdateFrameTitleForDocument(doc->GetTitle());
    else
        UpdateFrameTitleForDocument(nullptr);
}

// Builds the caption from the frame title and document name. With title "Edit", document "a.txt"
// and m_nWindow 2, the prefix style gives "a.txt:2 - Edit" and the other order "Edit - a.txt:2". A
// null or empty name leaves just the frame title.
void CFrameWnd::UpdateFrameTitleForDocument(LPCWSTR docName)
{
    CString title;
    if (GetStyle() & FWS_ADDTOTITLE) {
        if (docName && *docName) {
            CString name = docName;
            if (m_nWindow > 0) {
                wchar_t number[16];
                swprintf(number, 16, L":%d", m_nWindow);
                name += number;
            }
            if (GetStyle() & FWS_PREFIXTITLE)
                title = name + L" - " + m_strTitle;
            else
                title = m_strTitle + L" - " + name;
        } else {
            title = m_strTitle;
        }
    } else {
        title = m_strTitle;
    }
    // Only when it changed: setting it makes the caption flicker.
    if (GetWindowText() != title)
        SetWindowText(title);
}

// Chooses the menu in this order: the one passed in, the active document template's, the frame's
// default. If all are null the current menu stays.
void CFrameWnd::OnUpdateFrameMenu(HMENU menuAlt)
{
    if (!menuAlt) {
        // The active document's template may have its own menu.
        CDocument* doc = GetActiveDocument();
        if (doc && doc->GetDocTemplate())
            menuAlt = doc->GetDocTemplate()->m_hMenuShared;
    }
    HMENU menu = menuAlt ? menuAlt : m_hMenuDefault;
    if (menu && ::GetMenu(m_hWnd) != menu)
        ::SetMenu(m_hWnd, menu);
}

// Stores the menu and sets a flag; the window's menu is not changed here.
void CFrameWnd::DelayUpdateFrameMenu(HMENU menuAlt)
{
    m_hMenuAlt = menuAlt;
    m_nIdleFlags |= idleMenu;
}

// The first object that takes the message ends the search. OnCommand sends its enable query along
// this same route, so the object that would run a command also decides whether it is enabled.
BOOL CFrameWnd::OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo)
{
    // The active view (and through it the document) first, then the frame,
    // then the application.
    CView* view = GetActiveView();
    if (view && view->OnCmdMsg(id, code, extra, handlerInfo))
        return TRUE;
    if (CWnd::OnCmdMsg(id, code, extra, handlerInfo))
        return TRUE;
    CWinApp* app = AfxGetApp();
    return app && app->OnCmdMsg(id, code, extra, handlerInfo);
}

BOOL CFrameWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    HWND control = reinterpret_cast<HWND>(lParam);
    UINT id = LOWORD(wParam);
    CFrameWnd* top = GetTopLevelFrame();
    // The help commands themselves are let through. Notifications from controls, which carry a
    // window handle, also work as usual.
    if (top && top->m_bHelpMode && !control && id != ID_HELP && id != ID_DEFAULT_HELP && id != ID_CONTEXT_HELP) {
        // In help mode a command asks for its help instead of running.
        if (!SendMessage(WM_COMMANDHELP, 0, HID_BASE_COMMAND + id))
            SendMessage(WM_COMMAND, ID_DEFAULT_HELP);
        return TRUE;
    }
    if (!control) {
        // Menus and accelerators: a command disabled since the menu was
        // drawn does not run.
        CTestCmdUI state;
        state.m_nID = id;
        OnCmdMsg(id, CN_UPDATE_COMMAND_UI, &state, nullptr);
        if (!state.m_bEnabled)
            return TRUE;
        // The prompt goes back to idle once the command ran.
        m_nFlags |= WF_NOPOPMSG;
    }
    return CWnd::OnCommand(wParam, lParam);
}

// The base class looks at the message first. Only key messages are tried as accelerators; a match
// arrives in OnCommand as a command without a control handle.
BOOL CFrameWnd::PreTranslateMessage(MSG* msg)
{
    if (CWnd::PreTranslateMessage(msg))
        return TRUE;
    if (msg->message >= WM_KEYFIRST && msg->message <= WM_KEYLAST) {
        HACCEL accel = GetDefaultAccelerator();
        return accel && ::TranslateAcceleratorW(m_hWnd, accel, msg);
    }
    return FALSE;
}

// Passes the focus on to the active view, so that typing reaches the document and not the frame.
LRESULT CFrameWnd::OnSetFocusMessage(WPARAM wParam, LPARAM lParam)
{
    if (m_pViewActive && m_pViewActive->m_hWnd) {
        m_pViewActive->SetFocus();
        return 0;
    }
    return DefWindowProc(WM_SETFOCUS, wParam, lParam);
}

// Lets the default handling run first, then records in WF_STAYACTIVE whether the caption should
// look active and gives the focus back to the active view. OnNcActivate reads that flag.
LRESULT CFrameWnd::OnActivateMessage(WPARAM wParam, LPARAM lParam)
{
    LRESULT result = DefWindowProc(WM_ACTIVATE, wParam, lParam);
    UINT state = LOWORD(wParam);
    HWND other = reinterpret_cast<HWND>(lParam);
    if (state == WA_INACTIVE) {
        // Deactivated for one of our sync-active floating windows: the
        // caption keeps looking active.
        if (other && ::GetWindow(other, GW_OWNER) == m_hWnd &&
            ::SendMessageW(other, WM_FLOATSTATUS, FS_SYNCACTIVE, 0))
            m_nFlags |= WF_STAYACTIVE;
        else
            m_nFlags &= ~WF_STAYACTIVE;
    } else if (!IsIconic()) {
        m_nFlags &= ~WF_STAYACTIVE;
        if (m_pViewActive && m_pViewActive->m_hWnd)
            m_pViewActive->SetFocus();
    }
    return result;
}

// Floating windows are told the adjusted state, so they look active or inactive together with the
// caption.
BOOL CFrameWnd::OnNcActivate(BOOL active)
{
    if (m_nFlags & WF_STAYACTIVE)
        active = TRUE;
    NotifyFloatingWindows(active ? FS_ACTIVATE : FS_DEACTIVATE);
    return static_cast<BOOL>(DefWindowProc(WM_NCACTIVATE, active, 0));
}

namespace {

// Carries both values through the single LPARAM of the enumeration. It may live on the caller's
// stack because EnumThreadWindows returns only after the last callback.
struct FloatNotice {
    HWND frame;
    DWORD flags;
};

BOOL CALLBACK NotifyFloating(HWND hwnd, LPARAM param)
{
    auto* notice = reinterpret_cast<FloatNotice*>(param);
    // Follows the whole chain of owners, so a window owned by one of the frame's own floating
    // windows is told as well.
    for (HWND owner = ::GetWindow(hwnd, GW_OWNER); owner; owner = ::GetWindow(owner, GW_OWNER))
        if (owner == notice->frame) {
            ::SendMessageW(hwnd, WM_FLOATSTATUS, notice->flags, 0);
            break;
        }
    // TRUE keeps the enumeration going.
    return TRUE;
}

}  // namespace

void CFrameWnd::NotifyFloatingWindows(DWORD flags)
{
    FloatNotice notice = { m_hWnd, flags };
    ::EnumThreadWindows(::GetCurrentThreadId(), NotifyFloating, reinterpret_cast<LPARAM>(&notice));
}

// In help mode a system command shows its help instead of running. The low four bits are masked
// off because the system uses them itself. SC_CLOSE, 0xF060, gives (0xF060 - 0xF000) / 16 = 6, the
// seventh prompt from AFX_IDS_SCFIRST.
void CFrameWnd::OnSysCommand(UINT id, LPARAM lParam)
{
    CFrameWnd* top = GetTopLevelFrame();
    if (top && top->m_bHelpMode) {
        // Help on the system command instead.
        UINT prompt = AFX_IDS_SCFIRST + ((id & 0xFFF0) - 0xF000) / 16;
        if (!SendMessage(WM_COMMANDHELP, 0, HID_BASE_COMMAND + prompt))
            SendMessage(WM_COMMAND, ID_DEFAULT_HELP);
        return;
    }
    DefWindowProc(WM_SYSCOMMAND, id, lParam);
}

namespace {

struct ModalCollect {
    HWND frame;
    std::vector<HWND>* list;
};

// Takes only windows owned directly by the frame and enabled now. One that was already disabled
// for another reason is not listed, so EndModalState does not enable it by mistake.
BOOL CALLBACK DisableOwned(HWND hwnd, LPARAM param)
{
    auto* c = reinterpret_cast<ModalCollect*>(param);
    if (hwnd != c->frame && ::GetWindow(hwnd, GW_OWNER) == c->frame && ::IsWindowEnabled(hwnd)) {
        c->list->push_back(hwnd);
        ::EnableWindow(hwnd, FALSE);
    }
    return TRUE;
}

}  // namespace

// Calls may nest: only the first one disables windows, and each needs its own EndModalState.
void CFrameWnd::BeginModalState()
{
    if (m_cModalStack++ > 0)
        return;
    // Disable this frame and the enabled windows it owns.
    m_disabledForModal.clear();
    ModalCollect collect = { m_hWnd, &m_disabledForModal };
    ::EnumThreadWindows(::GetCurrentThreadId(), DisableOwned, reinterpret_cast<LPARAM>(&collect));
    // A frame that was already disabled is left off the list and so stays disabled afterwards.
    if (::IsWindowEnabled(m_hWnd)) {
        m_disabledForModal.push_back(m_hWnd);
        ::EnableWindow(m_hWnd, FALSE);
    }
}

// Two begins raise the count to 2; the first end lowers it to 1 and changes nothing, the second
// reaches 0 and enables the windows. A call without a matching begin is ignored.
void CFrameWnd::EndModalState()
{
    if (m_cModalStack == 0 || --m_cModalStack > 0)
        return;
    // Window handles are kept because a listed window may have been destroyed during the modal
    // state.
    for (HWND hwnd : m_disabledForModal)
        if (::IsWindow(hwnd))
            ::EnableWindow(hwnd, TRUE);
    m_disabledForModal.clear();
}
