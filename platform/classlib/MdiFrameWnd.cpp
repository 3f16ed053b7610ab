/*
 * Implements the MDI frame and its child windows on top of the system's MDICLIENT window. The
 * frame creates the client, and each child is created by sending that client WM_MDICREATE.
 * Commands go to the active child first and then to the frame. When activation moves, the child's
 * WM_MDIACTIVATE handler updates its view, the shared menu bar and the frame's caption. Both
 * classes must pass unhandled messages to the MDI default procedures, which do the system's share
 * of this work.
 */
#include "classlib/MdiFrameWnd.h"

#include "classlib/CmdUI.h"
#include "classlib/DocTemplate.h"
#include "classlib/Document.h"
#include "classlib/LayerResources.h"
#include "classlib/Menu.h"
#include "classlib/View.h"
#include "classlib/WinApp.h"
#include "classlib/WndClasses.h"

IMPLEMENT_DYNCREATE(CMDIFrameWnd, CFrameWnd)
IMPLEMENT_DYNCREATE(CMDIChildWnd, CFrameWnd)

BEGIN_MESSAGE_MAP(CMDIFrameWnd, CFrameWnd)
    ON_COMMAND(ID_WINDOW_NEW, OnWindowNew)
    ON_COMMAND_EX(ID_WINDOW_ARRANGE, OnMDIWindowCmd)
    ON_COMMAND_EX(ID_WINDOW_CASCADE, OnMDIWindowCmd)
    ON_COMMAND_EX(ID_WINDOW_TILE_HORZ, OnMDIWindowCmd)
    ON_COMMAND_EX(ID_WINDOW_TILE_VERT, OnMDIWindowCmd)
    ON_UPDATE_COMMAND_UI(ID_WINDOW_ARRANGE, OnUpdateMDIWindowCmd)
    ON_UPDATE_COMMAND_UI(ID_WINDOW_CASCADE, OnUpdateMDIWindowCmd)
    ON_UPDATE_COMMAND_UI(ID_WINDOW_TILE_HORZ, OnUpdateMDIWindowCmd)
    ON_UPDATE_COMMAND_UI(ID_WINDOW_TILE_VERT, OnUpdateMDIWindowCmd)
    ON_UPDATE_COMMAND_UI(ID_WINDOW_NEW, OnUpdateMDIWindowCmd)
END_MESSAGE_MAP()

BOOL CMDIFrameWnd::PreCreateWindow(CREATESTRUCTW& cs)
{
    // The class is registered only when the caller named none, and before the base call, so
    // CFrameWnd already sees a class name.
    if (!cs.lpszClass) {
        if (!AfxDeferRegisterClass(AFX_WNDMDIFRAME_REG))
            return FALSE;
        cs.lpszClass = AFX_WNDMDIFRAME;
    }
    if (!CFrameWnd::PreCreateWindow(cs))
        return FALSE;
    // The MDI client has the edge.
    cs.dwExStyle &= ~WS_EX_CLIENTEDGE;
    return TRUE;
}

// Finds the window menu in the menu passed at creation, or else in the one the frame has now. A
// derived frame can override this to build a different client area.
BOOL CMDIFrameWnd::OnCreateClient(LPCREATESTRUCT create, CCreateContext*)
{
    CMenu* menu = CMenu::FromHandle(GetWindowMenuPopup(create->hMenu ? create->hMenu : ::GetMenu(m_hWnd)));
    return CreateClient(create, menu);
}

// Creates the MDICLIENT window that will parent the children. MDIS_ALLCHILDSTYLES makes it accept
// the styles that CMDIChildWnd::Create sends, instead of limiting them to a few. A null windowMenu
// means that no menu lists the children.
BOOL CMDIFrameWnd::CreateClient(LPCREATESTRUCT, CMenu* windowMenu)
{
    // The client adds the children's titles to this menu, numbering their commands upwards from
    // AFX_IDM_FIRST_MDICHILD. OnCommand passes such commands back to the MDI default.
    CLIENTCREATESTRUCT client = { windowMenu ? windowMenu->m_hMenu : nullptr, AFX_IDM_FIRST_MDICHILD };
    // The client takes the main pane's id: the frame's layout sizes it.
    m_hWndMDIClient = ::CreateWindowExW(WS_EX_CLIENTEDGE, L"MDICLIENT", nullptr,
                                        WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS | WS_HSCROLL |
                                            WS_VSCROLL | MDIS_ALLCHILDSTYLES,
                                        0, 0, 0, 0, m_hWnd, reinterpret_cast<HMENU>(AFX_IDW_PANE_FIRST),
                                        AfxGetInstanceHandle(), &client);
    if (!m_hWndMDIClient)
        return FALSE;
    ::BringWindowToTop(m_hWndMDIClient);
    return TRUE;
}

// Looks one level deep only. Returns null when no popup has a command in the window range; callers
// pass that on as "no window menu".
HMENU CMDIFrameWnd::GetWindowMenuPopup(HMENU menuBar)
{
    // The popup that holds the window commands, searched from the right.
    if (!menuBar)
        return nullptr;
    // A failed count of -1 starts the loop at -2, so it does not run.
    for (int i = ::GetMenuItemCount(menuBar) - 1; i >= 0; --i) {
        HMENU popup = ::GetSubMenu(menuBar, i);
        if (!popup)
            continue;
        for (int j = ::GetMenuItemCount(popup) - 1; j >= 0; --j) {
            // An item that opens a submenu has no id and gives 0xFFFFFFFF, which falls outside the
            // range.
            UINT id = ::GetMenuItemID(popup, j);
            if (id >= AFX_IDM_WINDOW_FIRST && id <= AFX_IDM_WINDOW_LAST)
                return popup;
        }
    }
    return nullptr;
}

// DefFrameProcW takes the client's handle as well, because it forwards some messages, such as menu
// commands for children, to the client.
LRESULT CMDIFrameWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    return ::DefFrameProcW(m_hWnd, m_hWndMDIClient, message, wParam, lParam);
}

// The result is null when there is no client, no active child, or the active window has no
// CMDIChildWnd wrapper. The maximized flag is optional.
CMDIChildWnd* CMDIFrameWnd::MDIGetActive(BOOL* maximized) const
{
    // This exit leaves *maximized unwritten, so callers set it to FALSE beforehand.
    if (!m_hWndMDIClient)
        return nullptr;
    HWND active = reinterpret_cast<HWND>(
        ::SendMessageW(m_hWndMDIClient, WM_MDIGETACTIVE, 0, reinterpret_cast<LPARAM>(maximized)));
    return dynamic_cast<CMDIChildWnd*>(CWnd::FromHandlePermanent(active));
}

void CMDIFrameWnd::MDIActivate(CWnd* child)
{
    ::SendMessageW(m_hWndMDIClient, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(child->m_hWnd), 0);
}

void CMDIFrameWnd::MDIIconArrange() { ::SendMessageW(m_hWndMDIClient, WM_MDIICONARRANGE, 0, 0); }
void CMDIFrameWnd::MDIMaximize(CWnd* child) { ::SendMessageW(m_hWndMDIClient, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(child->m_hWnd), 0); }
void CMDIFrameWnd::MDINext() { ::SendMessageW(m_hWndMDIClient, WM_MDINEXT, 0, 0); }
// The same message as MDINext; the nonzero lParam reverses the direction. The zero wParam means
// counting from the active child.
void CMDIFrameWnd::MDIPrev() { ::SendMessageW(m_hWndMDIClient, WM_MDINEXT, 0, 1); }
void CMDIFrameWnd::MDIRestore(CWnd* child) { ::SendMessageW(m_hWndMDIClient, WM_MDIRESTORE, reinterpret_cast<WPARAM>(child->m_hWnd), 0); }
void CMDIFrameWnd::MDITile(int type) { ::SendMessageW(m_hWndMDIClient, WM_MDITILE, static_cast<WPARAM>(type), 0); }
void CMDIFrameWnd::MDICascade(int type) { ::SendMessageW(m_hWndMDIClient, WM_MDICASCADE, static_cast<WPARAM>(type), 0); }

// A null frameMenu leaves the current menu bar in place. The result is the previous frame menu.
// The bar is not redrawn here, so the caller must call DrawMenuBar.
CMenu* CMDIFrameWnd::MDISetMenu(CMenu* frameMenu, CMenu* windowMenu)
{
    HMENU old = reinterpret_cast<HMENU>(::SendMessageW(m_hWndMDIClient, WM_MDISETMENU,
                                                       reinterpret_cast<WPARAM>(frameMenu ? frameMenu->m_hMenu : nullptr),
                                                       reinterpret_cast<LPARAM>(windowMenu ? windowMenu->m_hMenu : nullptr)));
    return CMenu::FromHandle(old);
}

// Falls back to the frame itself, so the result is never null.
CFrameWnd* CMDIFrameWnd::GetActiveFrame()
{
    CMDIChildWnd* child = MDIGetActive();
    return child ? static_cast<CFrameWnd*>(child) : this;
}

void CMDIFrameWnd::OnUpdateFrameTitle(BOOL addToTitle)
{
    // CMDIChildWnd::DestroyWindow relies on this test: it clears the style bit to hold the caption
    // still while a child goes away.
    if (!(GetStyle() & FWS_ADDTOTITLE))
        return;
    BOOL maximized = FALSE;
    CMDIChildWnd* child = MDIGetActive(&maximized);
    // A maximized child's title is shown by the system next to the frame's.
    CDocument* doc = child ? child->GetActiveDocument() : nullptr;
    // The document's title comes first, then the child's own. With neither, or with a maximized
    // child, no title is passed.
    if (addToTitle && child && !maximized && doc)
        UpdateFrameTitleForDocument(doc->GetTitle());
    else if (child && !maximized && !child->GetTitle().IsEmpty())
        UpdateFrameTitleForDocument(child->GetTitle());
    else
        UpdateFrameTitleForDocument(nullptr);
}

void CMDIFrameWnd::OnUpdateFrameMenu(HMENU menuAlt)
{
    // The active child decides, because it may have a menu of its own. The frame sets the menu
    // itself only when no child is active.
    if (CMDIChildWnd* child = MDIGetActive()) {
        child->OnUpdateFrameMenu(TRUE, child, menuAlt);
        return;
    }
    // WM_MDISETMENU does not repaint the bar, hence the DrawMenuBar call after it.
    HMENU menu = menuAlt ? menuAlt : m_hMenuDefault;
    ::SendMessageW(m_hWndMDIClient, WM_MDISETMENU, reinterpret_cast<WPARAM>(menu),
                   reinterpret_cast<LPARAM>(GetWindowMenuPopup(menu)));
    ::DrawMenuBar(m_hWnd);
}

BOOL CMDIFrameWnd::OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo)
{
    // The active child (its view and document) before the frame.
    CMDIChildWnd* child = MDIGetActive();
    // A handler in the child, its view or its document therefore hides one for the same id in the
    // frame.
    if (child && child->OnCmdMsg(id, code, extra, handlerInfo))
        return TRUE;
    return CFrameWnd::OnCmdMsg(id, code, extra, handlerInfo);
}

BOOL CMDIFrameWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // Message map handlers get the command first; only what they leave is tested against the
    // system range below.
    if (CFrameWnd::OnCommand(wParam, lParam))
        return TRUE;
    // The children's entries of the window menu and the system commands of
    // a maximized child: the MDI default handles them.
    UINT id = LOWORD(wParam);
    // A zero lParam rules out notifications from controls. The mask accepts 0xF000 to 0xFFFF:
    // SC_CLOSE, 0xF060, gives 0xF000 and passes, while 0xE100 gives 0xE000 and does not.
    if (!lParam && (id & 0xF000) == 0xF000) {
        DefWindowProc(WM_COMMAND, wParam, lParam);
        return TRUE;
    }
    return FALSE;
}

BOOL CMDIFrameWnd::PreTranslateMessage(MSG* msg)
{
    if (msg->message >= WM_KEYFIRST && msg->message <= WM_KEYLAST) {
        // The frame's own table, then the MDI keys (Ctrl+F4, Ctrl+F6).
        if (m_hAccelTable && ::TranslateAcceleratorW(m_hWnd, m_hAccelTable, msg))
            return TRUE;
        // The MDI keys are tried only on key-down messages, and after the frame's own table, so an
        // accelerator of the program can take over Ctrl+F6.
        if ((msg->message == WM_KEYDOWN || msg->message == WM_SYSKEYDOWN) &&
            ::TranslateMDISysAccel(m_hWndMDIClient, msg))
            return TRUE;
    }
    return FALSE;
}

// Opens another window on the active child's document, using the template that the document came
// from.
void CMDIFrameWnd::OnWindowNew()
{
    CMDIChildWnd* active = MDIGetActive();
    CDocument* doc = active ? active->GetActiveDocument() : nullptr;
    CDocTemplate* docTemplate = doc ? doc->GetDocTemplate() : nullptr;
    // Also covers a missing child or document, since each lookup above passes null on. The command
    // then does nothing.
    if (!docTemplate)
        return;
    CFrameWnd* frame = docTemplate->CreateNewFrame(doc, active);
    if (!frame) {
        AfxMessageBox(AFX_IDP_COMMAND_FAILURE);
        return;
    }
    // Runs after creation has succeeded, because it needs the finished frame to show it and start
    // its views.
    docTemplate->InitialUpdateFrame(frame, doc);
}

// Shared by four ON_COMMAND_EX entries. Returning FALSE for any other id lets the command go on to
// further handlers.
BOOL CMDIFrameWnd::OnMDIWindowCmd(UINT id)
{
    switch (id) {
    case ID_WINDOW_ARRANGE: MDIIconArrange(); break;
    case ID_WINDOW_CASCADE: MDICascade(); break;
    case ID_WINDOW_TILE_HORZ: MDITile(MDITILE_HORIZONTAL); break;
    case ID_WINDOW_TILE_VERT: MDITile(MDITILE_VERTICAL); break;
    default: return FALSE;
    }
    return TRUE;
}

// Greys the arranging commands and New Window while no child is active.
void CMDIFrameWnd::OnUpdateMDIWindowCmd(CCmdUI* cmdUI)
{
    cmdUI->Enable(MDIGetActive() != nullptr);
}

// --- Children ---------------------------------------------------------------

BEGIN_MESSAGE_MAP(CMDIChildWnd, CFrameWnd)
    ON_WM_CREATE()
    ON_MESSAGE(WM_MDIACTIVATE, OnMDIActivateMessage)
END_MESSAGE_MAP()

BOOL CMDIChildWnd::PreCreateWindow(CREATESTRUCTW& cs)
{
    if (!CFrameWnd::PreCreateWindow(cs))
        return FALSE;
    // An MDI child lives inside the client window, so WS_CHILD is forced whatever the caller or
    // the base class chose.
    cs.style |= WS_CHILD;
    cs.dwExStyle &= ~WS_EX_CLIENTEDGE;
    return TRUE;
}

// Creates the child through the client window instead of CreateWindowEx, so that the client can
// track it. The steps are PreCreateWindow, a hidden WM_MDICREATE, then showing and activating.
BOOL CMDIChildWnd::Create(LPCWSTR className, LPCWSTR title, DWORD style, const RECT& rect, CMDIFrameWnd* parent,
                          CCreateContext* context)
{
    // Without a parent, the application's main window is used, provided it is an MDI frame.
    if (!parent)
        parent = dynamic_cast<CMDIFrameWnd*>(AfxGetMainWnd());
    if (!parent || !parent->m_hWndMDIClient)
        return FALSE;
    CREATESTRUCTW cs{};
    cs.lpszClass = className;
    cs.lpszName = title;
    cs.style = style;
    // No window exists yet, so no destroy message will come; the final cleanup is called by hand.
    if (!PreCreateWindow(cs)) {
        PostNcDestroy();
        return FALSE;
    }
    m_strTitle = title;
    MDICREATESTRUCTW mdi{};
    // Taken from cs and not from className, because PreCreateWindow may have filled in a class.
    mdi.szClass = cs.lpszClass;
    mdi.szTitle = title;
    mdi.hOwner = AfxGetInstanceHandle();
    mdi.x = rect.left;
    mdi.y = rect.top;
    // The structure wants a size, not edges: left 10 and right 310 give a width of 300.
    mdi.cx = rect.right - rect.left;
    mdi.cy = rect.bottom - rect.top;
    // A default left edge makes the position and the size default together, replacing the four
    // values just computed.
    if (rect.left == CW_USEDEFAULT) {
        mdi.x = mdi.y = mdi.cx = mdi.cy = CW_USEDEFAULT;
    }
    // Always made hidden: shown below once complete.
    mdi.style = cs.style & ~(WS_MAXIMIZE | WS_VISIBLE);
    // OnCreate reads the context back from here. SendMessageW returns only after creation, so a
    // context on the caller's stack lives long enough.
    mdi.lParam = reinterpret_cast<LPARAM>(context);
    // Must come directly before the creating message, and the unhook directly after it, so that
    // the hook covers this one window.
    GwHookWindowCreate(this);
    HWND hwnd = reinterpret_cast<HWND>(
        ::SendMessageW(parent->m_hWndMDIClient, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&mdi)));
    if (!GwUnhookWindowCreate())
        PostNcDestroy();
    if (!hwnd)
        return FALSE;
    // Tests the caller's style, since WS_VISIBLE and WS_MAXIMIZE were removed from mdi.style.
    // Minimized wins if both states are asked for.
    if (style & WS_VISIBLE) {
        ::BringWindowToTop(hwnd);
        ::ShowWindow(hwnd, (style & WS_MINIMIZE) ? SW_SHOWMINIMIZED : (style & WS_MAXIMIZE) ? SW_SHOWMAXIMIZED
                                                                                             : SW_SHOWNORMAL);
        // Activation brings in this child's menu and the frame's caption; the refresh after it
        // updates the window menu's list.
        parent->MDIActivate(this);
        ::SendMessageW(parent->m_hWndMDIClient, WM_MDIREFRESHMENU, 0, 0);
    }
    return TRUE;
}

int CMDIChildWnd::OnCreate(LPCREATESTRUCT create)
{
    // The context comes through the MDI create structure.
    auto* mdi = static_cast<MDICREATESTRUCTW*>(create->lpCreateParams);
    // Either pointer may be null; the helper then gets a null context.
    auto* context = mdi ? reinterpret_cast<CCreateContext*>(mdi->lParam) : nullptr;
    return OnCreateHelper(create, context);
}

// Sets up menu, accelerators, title and window class from one resource id, then calls Create. The
// handles are stored first because activation during Create already uses the menu.
BOOL CMDIChildWnd::LoadFrame(UINT id, DWORD style, CWnd* parent, CCreateContext* context)
{
    m_nIDHelp = id;
    style |= WS_CHILD;
    // Menu and accelerators are the template's, shared by its children.
    if (context && context->m_pNewDocTemplate) {
        m_hMenuShared = context->m_pNewDocTemplate->m_hMenuShared;
        m_hAccelTable = context->m_pNewDocTemplate->m_hAccelTable;
    }
    CString full = AfxLoadFrameworkString(id), title;
    // Parts are counted from 0 and split at newlines, so "Editor\nNote\nNote Files" gives "Note".
    AfxExtractSubString(title, full, 1);  // the document name
    LPCWSTR className = nullptr;
    HINSTANCE module = AfxFindResourceHandle(MAKEINTRESOURCEW(id), MAKEINTRESOURCEW(14));
    // A class of its own is registered only to carry the icon. Otherwise className stays null and
    // PreCreateWindow settles the class.
    if (HICON icon = ::LoadIconW(module, MAKEINTRESOURCEW(id)))
        className = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursorW(nullptr, MAKEINTRESOURCEW(32512)),
                                        reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1), icon);
    // The cast gives null for a parent that is no MDI frame, and Create then tries the main
    // window.
    return Create(className, title, style, rectDefault, dynamic_cast<CMDIFrameWnd*>(parent), context);
}

// DefMDIChildProcW handles what a plain child window lacks, such as maximizing inside the client
// and moving activation.
LRESULT CMDIChildWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    return ::DefMDIChildProcW(m_hWnd, message, wParam, lParam);
}

// The frame is two levels up: the child's parent is the client, and the client's parent is the
// frame. Null when that window has no CMDIFrameWnd wrapper.
CMDIFrameWnd* CMDIChildWnd::GetMDIFrame() const
{
    HWND client = ::GetParent(m_hWnd);
    return dynamic_cast<CMDIFrameWnd*>(CWnd::FromHandlePermanent(client ? ::GetParent(client) : nullptr));
}

// Asks the client to destroy the child, so that the client can activate another one and correct
// its window menu.
void CMDIChildWnd::MDIDestroy()
{
    HWND client = ::GetParent(m_hWnd);
    ::SendMessageW(client, WM_MDIDESTROY, reinterpret_cast<WPARAM>(m_hWnd), 0);
}

void CMDIChildWnd::MDIActivate()
{
    ::SendMessageW(::GetParent(m_hWnd), WM_MDIACTIVATE, reinterpret_cast<WPARAM>(m_hWnd), 0);
}

void CMDIChildWnd::MDIMaximize()
{
    ::SendMessageW(::GetParent(m_hWnd), WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(m_hWnd), 0);
}

void CMDIChildWnd::MDIRestore()
{
    ::SendMessageW(::GetParent(m_hWnd), WM_MDIRESTORE, reinterpret_cast<WPARAM>(m_hWnd), 0);
}

// Only stores the handles. The menu bar changes at the next OnUpdateFrameMenu call, and the old
// handles are not freed.
void CMDIChildWnd::SetHandles(HMENU menu, HACCEL accel)
{
    m_hMenuShared = menu;
    m_hAccelTable = accel;
}

BOOL CMDIChildWnd::DestroyWindow()
{
    if (!m_hWnd)
        return FALSE;
    // The frame's caption stays as it is while the child goes.
    CMDIFrameWnd* frame = GetMDIFrame();
    // The handle and style are kept in locals because nothing after MDIDestroy may touch this
    // object's members; the object may have gone with its window.
    HWND frameHwnd = frame ? frame->m_hWnd : nullptr;
    LONG_PTR style = frameHwnd ? ::GetWindowLongPtrW(frameHwnd, GWL_STYLE) : 0;
    if (frameHwnd)
        ::SetWindowLongPtrW(frameHwnd, GWL_STYLE, style & ~FWS_ADDTOTITLE);
    // Destroying moves activation, and each caption update on the way stops at the cleared style
    // bit. One update follows when the style is back.
    MDIDestroy();
    if (frameHwnd && ::IsWindow(frameHwnd)) {
        ::SetWindowLongPtrW(frameHwnd, GWL_STYLE, style);
        frame->OnUpdateFrameTitle(TRUE);
    }
    return TRUE;
}

// With cmdShow at -1 the state is chosen here: maximized if the active child or this one is,
// minimized if this one is. Otherwise -1 goes on to the base class.
void CMDIChildWnd::ActivateFrame(int cmdShow)
{
    CMDIFrameWnd* frame = GetMDIFrame();
    if (cmdShow == -1 && frame) {
        BOOL maximized = FALSE;
        frame->MDIGetActive(&maximized);
        DWORD style = GetStyle();
        if (maximized || (style & WS_MAXIMIZE))
            cmdShow = SW_SHOWMAXIMIZED;
        else if (style & WS_MINIMIZE)
            cmdShow = SW_SHOWMINIMIZED;
    }
    CFrameWnd::ActivateFrame(cmdShow);
    // Activation follows showing, and the refresh comes last so that the window menu shows the new
    // state.
    if (frame) {
        frame->MDIActivate(this);
        ::SendMessageW(frame->m_hWndMDIClient, WM_MDIREFRESHMENU, 0, 0);
    }
}

void CMDIChildWnd::OnUpdateFrameMenu(BOOL activate, CWnd* activateWnd, HMENU menuAlt)
{
    CMDIFrameWnd* frame = GetMDIFrame();
    if (!frame)
        return;
    // An explicit menuAlt wins over the template's shared menu.
    if (!menuAlt)
        menuAlt = m_hMenuShared;
    // When activation passes from A to B, A arrives with activate FALSE and B as activateWnd, so
    // it only refreshes; B then arrives with TRUE and sets its menu. The frame's default returns
    // only when no child follows.
    if (menuAlt && activate) {
        ::SendMessageW(frame->m_hWndMDIClient, WM_MDISETMENU, reinterpret_cast<WPARAM>(menuAlt),
                       reinterpret_cast<LPARAM>(frame->GetWindowMenuPopup(menuAlt)));
    } else if (!activate && !activateWnd) {
        // The last child goes: the frame's own menu again.
        ::SendMessageW(frame->m_hWndMDIClient, WM_MDISETMENU, reinterpret_cast<WPARAM>(frame->m_hMenuDefault),
                       reinterpret_cast<LPARAM>(frame->GetWindowMenuPopup(frame->m_hMenuDefault)));
    } else {
        ::SendMessageW(frame->m_hWndMDIClient, WM_MDIREFRESHMENU, 0, 0);
    }
    ::DrawMenuBar(frame->m_hWnd);
}

// Both the child losing activation and the one gaining it get this message, and each handles its
// own half.
LRESULT CMDIChildWnd::OnMDIActivateMessage(WPARAM wParam, LPARAM lParam)
{
    LRESULT result = DefWindowProc(WM_MDIACTIVATE, wParam, lParam);
    HWND deactivated = reinterpret_cast<HWND>(wParam), activated = reinterpret_cast<HWND>(lParam);
    bool activate = activated == m_hWnd;
    CView* view = GetActiveView();
    // The old view is told before the menu and caption change, and the new view after them, so it
    // starts with its own menu in place.
    if (!activate && view)
        view->OnActivateView(FALSE, view, view);
    OnUpdateFrameMenu(activate, activate ? this : CWnd::FromHandle(activated), nullptr);
    if (CMDIFrameWnd* frame = GetMDIFrame())
        frame->OnUpdateFrameTitle(TRUE);
    if (activate && view)
        view->OnActivateView(TRUE, view, view);
    (void)deactivated;
    return result;
}

void CMDIChildWnd::OnUpdateFrameTitle(BOOL addToTitle)
{
    // The frame is updated first, and even when this child's own style keeps its caption fixed.
    if (CMDIFrameWnd* frame = GetMDIFrame())
        frame->OnUpdateFrameTitle(addToTitle);
    if (!(GetStyle() & FWS_ADDTOTITLE))
        return;
    CDocument* doc = GetActiveDocument();
    if (addToTitle) {
        CString title = doc ? doc->GetTitle() : m_strTitle;
        // Tells several windows on one document apart: "Report" in window 2 becomes "Report:2". At
        // 0 no number is added.
        if (m_nWindow > 0) {
            wchar_t number[16];
            // Sixteen characters are enough for the colon, ten digits and the terminator.
            swprintf(number, 16, L":%d", m_nWindow);
            title += number;
        }
        // Skips the call when nothing changed, which avoids redrawing the caption for no reason.
        if (GetWindowText() != title)
            SetWindowText(title);
    }
}

BOOL CMDIChildWnd::PreTranslateMessage(MSG* msg)
{
    // The template's accelerators send their commands to the MDI frame.
    if (msg->message >= WM_KEYFIRST && msg->message <= WM_KEYLAST) {
        CMDIFrameWnd* frame = GetMDIFrame();
        HACCEL accel = GetDefaultAccelerator();
        // The frame gets the command, and its OnCmdMsg offers it to the active child first, so the
        // child's handlers still see it.
        if (frame && accel && ::TranslateAcceleratorW(frame->m_hWnd, accel, msg))
            return TRUE;
    }
    return FALSE;
}
