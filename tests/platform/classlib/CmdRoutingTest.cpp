// Command routing through command targets, the handler query, command-UI
// updates, reference counting and interface maps.
#include "classlib/Afx.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The ids differ in which maps list them. ID_NOBODY is in none, ID_CHECKED has only an update
// entry, and the two zoom ids are the inclusive ends of one range entry.
const UINT ID_OPEN = 100;
const UINT ID_SAVE = 101;
const UINT ID_PRINT = 102;
const UINT ID_ZOOM_FIRST = 200;
const UINT ID_ZOOM_LAST = 209;
const UINT ID_DECLINED = 300;
const UINT ID_NOBODY = 400;
const UINT ID_CHECKED = 500;

// Handlers append here in the order they run, so comparing the whole vector also catches a handler
// that ran too often or should not have run. Constructing a Chain empties it, so build the Chain
// before the calls to be recorded.
std::vector<std::string> g_calls;

class CTestApp : public CCmdTarget {
public:
    void OnOpen() { g_calls.push_back("app open"); }
    void OnDeclined() { g_calls.push_back("app declined"); }
    // Runs only when the document's update handler for the same id passes the update on, since the
    // document is asked first.
    void OnUpdateSave(CCmdUI* ui) { g_calls.push_back("app update save"); ui->Enable(FALSE); }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CTestApp, CCmdTarget)
    ON_COMMAND(ID_OPEN, OnOpen)
    ON_COMMAND(ID_DECLINED, OnDeclined)
    ON_UPDATE_COMMAND_UI(ID_SAVE, OnUpdateSave)
END_MESSAGE_MAP()

class CTestDoc : public CCmdTarget {
public:
    void OnSave() { g_calls.push_back("doc save"); }
    // Logs the offset within the range, which shows that the handler gets the actual id: 203 is
    // logged as 3.
    void OnZoom(UINT id) { g_calls.push_back("doc zoom " + std::to_string(id - ID_ZOOM_FIRST)); }
    BOOL OnDeclined(UINT id)
    {
        g_calls.push_back("doc declined " + std::to_string(id));
        return FALSE;  // lets the next target have it
    }
    // Without ContinueRouting the update would count as handled here and the application's handler
    // would not run.
    void OnUpdateSave(CCmdUI* ui)
    {
        g_calls.push_back("doc update save");
        ui->ContinueRouting();
    }
    // Sets the check mark only. The enabled state stays undecided, so DoUpdate still settles it by
    // looking for a command handler.
    void OnUpdateChecked(CCmdUI* ui) { ui->SetCheck(1); }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CTestDoc, CCmdTarget)
    ON_COMMAND(ID_SAVE, OnSave)
    ON_COMMAND_RANGE(ID_ZOOM_FIRST, ID_ZOOM_LAST, OnZoom)
    ON_COMMAND_EX(ID_DECLINED, OnDeclined)
    ON_UPDATE_COMMAND_UI(ID_SAVE, OnUpdateSave)
    ON_UPDATE_COMMAND_UI(ID_CHECKED, OnUpdateChecked)
END_MESSAGE_MAP()

class CTestViewBase : public CCmdTarget {
public:
    // Not reached through a CTestView, whose own map lists ID_PRINT and is searched first. ID_OPEN
    // is missing there, so the search goes on to this class's map and finds OnOpen.
    void OnPrint() { g_calls.push_back("view base print"); }
    void OnOpen() { g_calls.push_back("view base open"); }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CTestViewBase, CCmdTarget)
    ON_COMMAND(ID_PRINT, OnPrint)
    ON_COMMAND(ID_OPEN, OnOpen)
END_MESSAGE_MAP()

// A derived map comes before its base's.
class CTestView : public CTestViewBase {
public:
    // Hides the base method without overriding it, as neither is virtual. The order in which the
    // maps are searched decides which one runs.
    void OnPrint() { g_calls.push_back("view print"); }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CTestView, CTestViewBase)
    ON_COMMAND(ID_PRINT, OnPrint)
END_MESSAGE_MAP()

// Routes as a frame does: view, itself, document, application.
class CRouter : public CCmdTarget {
public:
    // The three targets are borrowed, not owned, and must outlive the router. Chain sets them all
    // before anything is routed.
    CCmdTarget* m_view = nullptr;
    CCmdTarget* m_doc = nullptr;
    CCmdTarget* m_app = nullptr;
    BOOL OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* info) override
    {
        // The null entry stands for the router itself. It needs the cast because a braced list
        // deduces a single element type, and a bare nullptr has a type of its own.
        for (CCmdTarget* target : { m_view, static_cast<CCmdTarget*>(nullptr), m_doc, m_app }) {
            if (!target) {
                // The qualified call searches the router's own map. An unqualified call would come
                // back to this override and recurse without end.
                if (CCmdTarget::OnCmdMsg(id, code, extra, info))
                    return TRUE;
            } else if (target->OnCmdMsg(id, code, extra, info)) {
                return TRUE;
            }
        }
        return FALSE;
    }
};

// The router points at the sibling members, so a copied Chain would still route into the original.
// Build a new one for each case instead.
struct Chain {
    CTestApp app;
    CTestDoc doc;
    CTestView view;
    CRouter router;
    Chain()
    {
        router.m_view = &view;
        router.m_doc = &doc;
        router.m_app = &app;
        g_calls.clear();
    }
};

struct RouteCase {
    UINT id;
    bool handled;
    std::vector<std::string> calls;
};

TEST(CommandRouting, CommandsReachTheFirstTargetThatHandlesThem)
{
    // ID_OPEN has handlers in the view's base and in the application, and the view wins by
    // position. 210 lies just past the zoom range. ID_DECLINED runs in the document, which returns
    // FALSE, so the application runs too and the result is TRUE.
    const RouteCase cases[] = {
        { ID_PRINT, true, { "view print" } },
        { ID_OPEN, true, { "view base open" } },
        { ID_SAVE, true, { "doc save" } },
        { ID_ZOOM_FIRST + 3, true, { "doc zoom 3" } },
        { ID_ZOOM_LAST, true, { "doc zoom 9" } },
        { ID_ZOOM_LAST + 1, false, {} },
        { ID_DECLINED, true, { "doc declined 300", "app declined" } },
        { ID_NOBODY, false, {} },
    };
    for (const auto& c : cases) {
        Chain chain;
        EXPECT_EQ(c.handled, chain.router.OnCmdMsg(c.id, CN_COMMAND, nullptr, nullptr) != FALSE) << c.id;
        EXPECT_EQ(c.calls, g_calls) << c.id;
    }
}

TEST(CommandRouting, HandlerQueryNamesTheTargetWithoutCallingIt)
{
    Chain chain;
    AFX_CMDHANDLERINFO info{};
    // A non-null info turns the call into a query: the target and its handler are filled in and
    // nothing is run, so g_calls stays empty.
    ASSERT_TRUE(chain.router.OnCmdMsg(ID_SAVE, CN_COMMAND, nullptr, &info));
    EXPECT_EQ(&chain.doc, info.pTarget);
    // The map keeps handlers of different classes and signatures under one member pointer type, so
    // the expected one needs the same cast before comparing.
    EXPECT_EQ(static_cast<AFX_PMSG>(&CTestDoc::OnSave), info.pmf);
    EXPECT_TRUE(g_calls.empty());
    EXPECT_FALSE(chain.router.OnCmdMsg(ID_NOBODY, CN_COMMAND, nullptr, &info));
    // An update handler is no command handler.
    EXPECT_FALSE(chain.app.OnCmdMsg(ID_SAVE, CN_COMMAND, nullptr, &info));
}

struct UpdateCase {
    UINT id;
    BOOL disableIfNoHandler;
    bool enabled;
    int check;
    std::vector<std::string> calls;
};

// Records what an update asked for.
class CRecordingCmdUI : public CCmdUI {
public:
    // Starts as enabled, so true can also mean that Enable was never called, as for ID_NOBODY with
    // disableIfNoHandler FALSE.
    bool m_enabled = true;
    // -1 means SetCheck was never called, which 0 for "unchecked" could not express.
    int m_check = -1;
    void Enable(BOOL on) override
    {
        m_enabled = on != FALSE;
        // Tells DoUpdate that the state has been decided. Without it ID_SAVE would be enabled
        // again, because the document has a command handler for it.
        m_bEnableChanged = TRUE;
    }
    void SetCheck(int check) override { m_check = check; }
};

TEST(CommandUI, UpdatesFollowTheRoutingAndEnableByHandlerExistence)
{
    const UpdateCase cases[] = {
        // The document passes the update on; the application disables it.
        { ID_SAVE, TRUE, false, -1, { "doc update save", "app update save" } },
        // No update handler: enabled exactly when a command handler exists.
        { ID_PRINT, TRUE, true, -1, {} },
        { ID_NOBODY, TRUE, false, -1, {} },
        { ID_NOBODY, FALSE, true, -1, {} },
        { ID_ZOOM_FIRST + 1, TRUE, true, -1, {} },
        // Checked by its handler, enabled since no handler changed that:
        // there is no command handler either, so it is disabled.
        { ID_CHECKED, TRUE, false, 1, {} },
    };
    for (const auto& c : cases) {
        Chain chain;
        CRecordingCmdUI ui;
        ui.m_nID = c.id;
        // The update is routed first. If no handler changed the enabled state and the flag is set,
        // the existence of a command handler decides. For 201 the zoom range entry is found but
        // not called, so the item is enabled and the log stays empty.
        ui.DoUpdate(&chain.router, c.disableIfNoHandler);
        EXPECT_EQ(c.enabled, ui.m_enabled) << c.id;
        EXPECT_EQ(c.check, ui.m_check) << c.id;
        EXPECT_EQ(c.calls, g_calls) << c.id;
    }
}

TEST(CommandUI, UpdatesMenuItemsByPosition)
{
    CMenu menu;
    ASSERT_TRUE(menu.Attach(CreatePopupMenu()));
    AppendMenuW(menu.m_hMenu, MF_STRING, ID_OPEN, L"Open");
    AppendMenuW(menu.m_hMenu, MF_STRING, ID_SAVE, L"Save");
    CCmdUI ui;
    ui.m_pMenu = &menu;
    // Positions count from 0, so 1 is "Save". "Open" at 0 must stay untouched, which the last
    // check confirms.
    ui.m_nIndex = 1;
    ui.m_nID = ID_SAVE;
    ui.m_nIndexMax = 2;
    ui.Enable(FALSE);
    // A radio mark is a checked state plus a radio item type, so both are tested below, the first
    // through GetMenuState and the second through fType.
    ui.SetRadio(TRUE);
    ui.SetText(L"Save As");
    UINT state = GetMenuState(menu.m_hMenu, 1, MF_BYPOSITION);
    EXPECT_TRUE(state & MF_GRAYED);
    EXPECT_TRUE(state & MF_CHECKED);
    MENUITEMINFOW info{};
    // GetMenuItemInfoW needs the structure size set beforehand. Its TRUE argument makes the 1 a
    // position, not a command id.
    info.cbSize = sizeof(info);
    info.fMask = MIIM_FTYPE | MIIM_ID;
    ASSERT_TRUE(GetMenuItemInfoW(menu.m_hMenu, 1, TRUE, &info));
    EXPECT_TRUE(info.fType & MFT_RADIOCHECK);
    EXPECT_EQ(ID_SAVE, info.wID);
    wchar_t text[32] = {};
    GetMenuStringW(menu.m_hMenu, 1, text, 32, MF_BYPOSITION);
    EXPECT_STREQ(L"Save As", text);
    EXPECT_TRUE(GetMenuState(menu.m_hMenu, 1, MF_BYPOSITION) & MF_GRAYED);  // text kept the state
    EXPECT_FALSE(GetMenuState(menu.m_hMenu, 0, MF_BYPOSITION) & MF_GRAYED);
}

TEST(CommandUI, UpdatesControls)
{
    HWND parent = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
    // For a child window the menu argument carries the control id, here 1, the same value as m_nID
    // below.
    HWND check = CreateWindowExW(0, L"BUTTON", L"old", WS_CHILD | BS_AUTOCHECKBOX, 0, 0, 50, 20, parent,
                                 reinterpret_cast<HMENU>(1), nullptr, nullptr);
    ASSERT_NE(nullptr, check);
    CWnd other;
    other.m_hWnd = check;
    CCmdUI ui;
    ui.m_pOther = &other;
    ui.m_nID = 1;
    ui.SetCheck(1);
    EXPECT_EQ(BST_CHECKED, SendMessageW(check, BM_GETCHECK, 0, 0));
    ui.Enable(FALSE);
    EXPECT_FALSE(IsWindowEnabled(check));
    ui.SetText(L"new");
    wchar_t text[16] = {};
    GetWindowTextW(check, text, 16);
    EXPECT_STREQ(L"new", text);
    // The handle was assigned directly, not through Attach, so it is taken out again before the
    // window goes. Destroying the parent destroys the check box with it.
    other.m_hWnd = nullptr;
    DestroyWindow(parent);
}

// Reference counting and interface maps.
class CCounted : public CCmdTarget {
public:
    // Static, so it can still be read after the object has deleted itself.
    static int s_finalReleases;
    // Gives the object its IDispatch, which the reference test asks for later.
    CCounted() { EnableAutomation(); }
    void OnFinalRelease() override
    {
        ++s_finalReleases;
        // The base call deletes the object, so nothing may touch members after it.
        CCmdTarget::OnFinalRelease();
    }
    BEGIN_INTERFACE_PART(Persist, IPersist)
        STDMETHOD(GetClassID)(CLSID* id) override;
    // The macros declare a nested class XPersist and a member m_xPersist. The part shares the
    // reference count of the object that contains it.
    END_INTERFACE_PART(Persist)
    DECLARE_INTERFACE_MAP()
};
int CCounted::s_finalReleases = 0;

BEGIN_INTERFACE_MAP(CCounted, CCmdTarget)
    INTERFACE_PART(CCounted, IID_IPersist, Persist)
END_INTERFACE_MAP()

GW_DELEGATE_IUNKNOWN(CCounted, Persist)
STDMETHODIMP CCounted::XPersist::GetClassID(CLSID* id)
{
    *id = CLSID_NULL;
    return S_OK;
}

// The count goes 1 at creation, 2 with persist, 3 with dispatch, then back down by one with each
// release. Only the last release reaches zero and triggers OnFinalRelease.
TEST(CmdTargetReferences, StartAtOneAndReleaseAtZero)
{
    CCounted::s_finalReleases = 0;
    auto* object = new CCounted;
    EXPECT_EQ(1, object->m_dwRef);
    IPersist* persist = nullptr;
    ASSERT_EQ(S_OK, static_cast<HRESULT>(object->ExternalQueryInterface(&IID_IPersist, reinterpret_cast<void**>(&persist))));
    ASSERT_EQ(reinterpret_cast<IPersist*>(&object->m_xPersist), persist);
    EXPECT_EQ(2, object->m_dwRef);
    IDispatch* dispatch = nullptr;
    // Asked through the IPersist part, yet answered by the whole object, since the part forwards
    // its IUnknown calls.
    ASSERT_EQ(S_OK, persist->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&dispatch)));
    EXPECT_EQ(object, CCmdTarget::FromIDispatch(dispatch));
    UINT count = 9;
    EXPECT_EQ(S_OK, dispatch->GetTypeInfoCount(&count));
    EXPECT_EQ(0u, count);
    IUnknown* unknown = nullptr;
    // A failed query must not add a reference, or the last release below would leave the object
    // alive.
    EXPECT_EQ(E_NOINTERFACE, dispatch->QueryInterface(IID_IStream, reinterpret_cast<void**>(&unknown)));
    EXPECT_EQ(nullptr, unknown);
    dispatch->Release();
    persist->Release();
    EXPECT_EQ(0, CCounted::s_finalReleases);
    object->ExternalRelease();  // the creator's reference
    EXPECT_EQ(1, CCounted::s_finalReleases);
}

// Messages of a thread reach ON_THREAD_MESSAGE entries.
UINT g_registeredThreadMessage = RegisterWindowMessageW(L"GwClasslibTestThreadMessage");

class CThreadTarget : public CCmdTarget {
public:
    std::vector<std::pair<WPARAM, LPARAM>> m_seen;
    void OnPing(WPARAM w, LPARAM l) { m_seen.emplace_back(w, l); }
    // The added 1000 shows which handler ran: a posted 5 is recorded as 1005.
    void OnRegistered(WPARAM w, LPARAM l) { m_seen.emplace_back(w + 1000, l); }
    DECLARE_MESSAGE_MAP()
};
// The registered entry takes a variable because the system assigns that message number at run
// time.
BEGIN_MESSAGE_MAP(CThreadTarget, CCmdTarget)
    ON_THREAD_MESSAGE(WM_APP + 7, OnPing)
    ON_REGISTERED_THREAD_MESSAGE(g_registeredThreadMessage, OnRegistered)
END_MESSAGE_MAP()

TEST(ThreadMessages, DispatchByMessageAndRegisteredId)
{
    CThreadTarget target;
    PostThreadMessageW(GetCurrentThreadId(), WM_APP + 7, 3, 4);
    PostThreadMessageW(GetCurrentThreadId(), g_registeredThreadMessage, 5, 6);
    // No entry matches this message, so it is the one counted as unhandled.
    PostThreadMessageW(GetCurrentThreadId(), WM_APP + 8, 0, 0);
    MSG msg;
    int unhandled = 0;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (!AfxDispatchThreadMessage(&target, &msg))
            ++unhandled;
    }
    ASSERT_EQ(2u, target.m_seen.size());
    EXPECT_EQ(std::make_pair(WPARAM(3), LPARAM(4)), target.m_seen[0]);
    EXPECT_EQ(std::make_pair(WPARAM(1005), LPARAM(6)), target.m_seen[1]);
    EXPECT_EQ(1, unhandled);
}

}  // namespace
