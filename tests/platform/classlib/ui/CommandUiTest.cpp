// Command routing through a frame, its view, the view's document and the
// application, and command-UI updates at idle time (toolbar buttons,
// status-bar indicators, menus, dialog bars).
#include "UiTestApp.h"
#include "UiTestIds.h"

#include <gtest/gtest.h>

namespace {

// The tests run one document with its frame and view, made through a document template, and find
// out which of them handles a command. Handlers append their target's name to a log kept in the
// application object, which is shared by all tests, so the fixture empties it once the windows are
// up. Commands are sent to the frame as window messages, while idle updates, popup opening and key
// translation are triggered by hand, without a running message loop. The fixture closes the main
// window after each test, but the application and its template stay.
std::vector<std::string>& Calls()
{
    return TestApp().m_calls;
}

class CRouteDoc : public CDocument {
    // The template is given only the runtime class and creates the object from it, which needs
    // this macro. The view and the frame have it for the same reason.
    DECLARE_DYNCREATE(CRouteDoc)
public:
    void OnDocCommand() { Calls().push_back("doc"); }
    // The view's map also has this command and is asked earlier, so this line must not turn up in
    // the log.
    void OnEveryone() { Calls().push_back("doc everyone"); }
    void OnUpdateChecked(CCmdUI* ui) { ui->SetCheck(1); }
    DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(CRouteDoc, CDocument)
BEGIN_MESSAGE_MAP(CRouteDoc, CDocument)
    ON_COMMAND(ID_TEST_DOC, OnDocCommand)
    ON_COMMAND(ID_TEST_EVERYONE, OnEveryone)
    ON_UPDATE_COMMAND_UI(ID_TEST_CHECKED, OnUpdateChecked)
END_MESSAGE_MAP()

class CRouteView : public CView {
    DECLARE_DYNCREATE(CRouteView)
public:
    void OnDraw(CDC*) override {}
    // Logs each initial update, which lets a test see that File New updated the existing view
    // again.
    void OnInitialUpdate() override
    {
        Calls().push_back("initial update");
        CView::OnInitialUpdate();
    }
    void OnViewCommand() { Calls().push_back("view"); }
    void OnEveryone() { Calls().push_back("view everyone"); }
    // The command itself is handled by the frame, but update requests take the same route as
    // commands, so the view can disable it from here.
    void OnUpdateDisabled(CCmdUI* ui) { ui->Enable(FALSE); }
    void OnRefresh() { Calls().push_back("view refresh"); }
    DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(CRouteView, CView)
BEGIN_MESSAGE_MAP(CRouteView, CView)
    ON_COMMAND(ID_TEST_VIEW, OnViewCommand)
    ON_COMMAND(ID_TEST_EVERYONE, OnEveryone)
    ON_UPDATE_COMMAND_UI(ID_TEST_DISABLED, OnUpdateDisabled)
    ON_COMMAND(ID_TEST_REFRESH, OnRefresh)
END_MESSAGE_MAP()

class CRouteFrame : public CFrameWnd {
    DECLARE_DYNCREATE(CRouteFrame)
public:
    CToolBar m_toolbar;
    CStatusBar m_status;
    CDialogBar m_dialogBar;
    // Connected to two ids. For ID_TEST_EVERYONE it would run only if neither the view nor the
    // document took the command.
    void OnFrameCommand() { Calls().push_back("frame"); }
    // Leaves a trace if the command runs in spite of the view's update handler.
    void OnDisabledCommand() { Calls().push_back("disabled ran"); }

protected:
    // The base class must finish first, because the bars are created as children of this frame.
    // Returning -1 makes the creation of the window fail.
    int OnCreate(LPCREATESTRUCT create)
    {
        if (CFrameWnd::OnCreate(create) == -1)
            return -1;
        // The counts 5 and 3 passed below must match these arrays. ID_TEST_DISABLED is both a
        // button and an indicator, so a single update handler is seen at work on both.
        static const UINT buttons[] = { ID_TEST_VIEW, ID_TEST_FRAME, ID_TEST_NOBODY, ID_TEST_CHECKED, ID_TEST_DISABLED };
        static const UINT indicators[] = { ID_SEPARATOR, ID_INDICATOR_CAPS, ID_TEST_DISABLED };
        if (!m_toolbar.Create(this) || !m_toolbar.SetButtons(buttons, 5) || !m_status.Create(this) ||
            !m_dialogBar.Create(this, IDD_BAR, CBRS_BOTTOM | WS_VISIBLE, AFX_IDW_DIALOGBAR))
            return -1;
        m_status.SetIndicators(indicators, 3);
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(CRouteFrame, CFrameWnd)
BEGIN_MESSAGE_MAP(CRouteFrame, CFrameWnd)
    ON_WM_CREATE()
    ON_COMMAND(ID_TEST_FRAME, OnFrameCommand)
    ON_COMMAND(ID_TEST_EVERYONE, OnFrameCommand)
    ON_COMMAND(ID_TEST_DISABLED, OnDisabledCommand)
END_MESSAGE_MAP()

// One SDI document with its frame and view, made through the template as
// File New would.
class RoutingFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        CUiTestApp::EnsureStarted();
        CUiTestApp& app = TestApp();
        // Adds the template just once, because the application object lives on between tests. With
        // a second template, File New in MFC asks the user which one to use.
        if (!app.m_pDocManager || !app.GetFirstDocTemplatePosition()) {
            app.AddDocTemplate(new CSingleDocTemplate(IDR_TESTFRAME, RUNTIME_CLASS(CRouteDoc),
                                                      RUNTIME_CLASS(CRouteFrame), RUNTIME_CLASS(CRouteView)));
        }
        app.m_nCmdShow = SW_SHOWNORMAL;
        Calls().clear();
        app.OnFileNew();
        // The cast gives null for a missing or different window, and the assertion then ends the
        // set-up before the pointer is used.
        m_frame = dynamic_cast<CRouteFrame*>(app.m_pMainWnd);
        ASSERT_NE(nullptr, m_frame);
        m_view = dynamic_cast<CRouteView*>(m_frame->GetActiveView());
        ASSERT_NE(nullptr, m_view);
        m_doc = dynamic_cast<CRouteDoc*>(m_view->GetDocument());
        ASSERT_NE(nullptr, m_doc);
        // Drops the "initial update" line that File New has just logged, so the tests see only
        // their own calls.
        Calls().clear();
    }
    void TearDown() override
    {
        CUiTestApp& app = TestApp();
        // The main window can be missing when the set-up failed early.
        if (app.m_pMainWnd)
            app.m_pMainWnd->DestroyWindow();
        // The frame's end posts WM_QUIT for a main window: not for the tests.
        MSG msg;
        while (::PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {}
    }
    // A menu command as the frame gets it.
    void Command(UINT id) { m_frame->SendMessage(WM_COMMAND, id, 0); }

    // Borrowed pointers: the framework owns these objects, and they are not to be used once
    // TearDown has destroyed the frame.
    CRouteFrame* m_frame = nullptr;
    CRouteView* m_view = nullptr;
    CRouteDoc* m_doc = nullptr;
};

}  // namespace

TEST_F(RoutingFixture, FileNewMadeTheFrameViewAndDocumentAndUpdatedTheView)
{
    EXPECT_EQ(m_frame, AfxGetMainWnd());
    EXPECT_TRUE(m_frame->IsWindowVisible());
    EXPECT_EQ(CString(L"Test Doc - Gw Test"), m_frame->GetWindowText()) << "title from the document string";
    EXPECT_EQ(1, m_doc->GetViewCount());
    EXPECT_EQ(CString(L"Test Doc"), m_doc->GetTitle());
    // File New again reuses the one document: the view is updated anew.
    TestApp().OnFileNew();
    // The same pointer as before: the single-document template kept its frame and did not open a
    // second one.
    EXPECT_EQ(m_frame, AfxGetMainWnd());
    std::vector<std::string> expected = { "initial update" };
    EXPECT_EQ(expected, Calls());
}

TEST_F(RoutingFixture, CommandsGoToTheViewTheDocumentTheFrameThenTheApplication)
{
    struct Case {
        UINT id;
        const char* handledBy;
    } cases[] = {
        { ID_TEST_VIEW, "view" },
        { ID_TEST_DOC, "doc" },
        { ID_TEST_FRAME, "frame" },
        { ID_TEST_APP, "app" },
        { ID_TEST_EVERYONE, "view everyone" },  // the view comes first
    };
    for (const Case& c : cases) {
        // Each case starts with an empty log, so its expected list holds exactly one name. For
        // ID_TEST_EVERYONE this also proves that the search stops at the first handler.
        Calls().clear();
        Command(c.id);
        std::vector<std::string> expected = { c.handledBy };
        EXPECT_EQ(expected, Calls()) << c.handledBy;
    }
    // Nobody handles it: nothing runs, nothing breaks.
    Calls().clear();
    Command(ID_TEST_NOBODY);
    EXPECT_TRUE(Calls().empty());

    // The handler query names the first target that would run it.
    AFX_CMDHANDLERINFO info{};
    // Passing an info structure turns the call into a question: it fills in the target and does
    // not call the handler.
    EXPECT_TRUE(m_frame->OnCmdMsg(ID_TEST_DOC, CN_COMMAND, nullptr, &info));
    EXPECT_EQ(static_cast<CCmdTarget*>(m_doc), info.pTarget);
    EXPECT_TRUE(Calls().empty()) << "a query runs nothing";
}

TEST_F(RoutingFixture, AMenuCommandDisabledByItsUpdateHandlerDoesNotRun)
{
    // Sent with a zero lParam, as from a menu, so the update handler is asked first and the
    // frame's handler stays silent.
    Command(ID_TEST_DISABLED);
    EXPECT_TRUE(Calls().empty());
    // From a control (lParam set) it is not checked: the control was enabled.
    m_frame->SendMessage(WM_COMMAND, MAKEWPARAM(ID_TEST_DISABLED, BN_CLICKED),
                         reinterpret_cast<LPARAM>(m_frame->m_dialogBar.m_hWnd));
    std::vector<std::string> expected = { "disabled ran" };
    EXPECT_EQ(expected, Calls());
}

TEST_F(RoutingFixture, IdleUpdatesSetButtonsIndicatorsAndDialogBarControls)
{
    // Before idle time everything is as made: enabled and unchecked.
    CToolBarCtrl& buttons = m_frame->m_toolbar.GetToolBarCtrl();
    EXPECT_TRUE(buttons.IsButtonEnabled(ID_TEST_NOBODY));

    // The first idle step runs the update handlers, and its TRUE result asks for another step.
    ASSERT_TRUE(TestApp().OnIdle(0));
    EXPECT_TRUE(buttons.IsButtonEnabled(ID_TEST_VIEW));
    EXPECT_TRUE(buttons.IsButtonEnabled(ID_TEST_FRAME));
    // A command without any handler on the route is disabled automatically, although no update
    // handler mentions it.
    EXPECT_FALSE(buttons.IsButtonEnabled(ID_TEST_NOBODY)) << "no handler anywhere";
    EXPECT_FALSE(buttons.IsButtonEnabled(ID_TEST_DISABLED)) << "its update handler said so";
    EXPECT_TRUE(buttons.IsButtonChecked(ID_TEST_CHECKED)) << "the document's update handler";
    EXPECT_FALSE(buttons.IsButtonChecked(ID_TEST_VIEW));

    // A disabled indicator shows no text.
    int pane = m_frame->m_status.CommandToIndex(ID_TEST_DISABLED);
    EXPECT_NE(0u, m_frame->m_status.GetPaneStyle(pane) & SBPS_DISABLED);
    // The bar remembers the pane's text while it is disabled, but the status control itself is
    // given an empty string. That is why the two queries differ.
    EXPECT_EQ(CString(L"DIS"), m_frame->m_status.GetPaneText(pane));
    EXPECT_EQ(CString(), m_frame->m_status.GetStatusBarCtrl().GetText(pane));

    // Dialog-bar buttons follow their commands too.
    EXPECT_TRUE(::IsWindowEnabled(m_frame->m_dialogBar.GetDlgItem(ID_TEST_FRAME)->m_hWnd));
    EXPECT_FALSE(::IsWindowEnabled(m_frame->m_dialogBar.GetDlgItem(ID_TEST_NOBODY)->m_hWnd));
    // A dialog-bar button's click reaches the frame through the bar.
    HWND button = m_frame->m_dialogBar.GetDlgItem(ID_TEST_FRAME)->m_hWnd;
    // Sent to the bar and not to the frame, so the "frame" line shows that the bar passed it on.
    m_frame->m_dialogBar.SendMessage(WM_COMMAND, MAKEWPARAM(ID_TEST_FRAME, BN_CLICKED), reinterpret_cast<LPARAM>(button));
    std::vector<std::string> expected = { "frame" };
    EXPECT_EQ(expected, Calls());

    // The second idle step (temporary objects) asks for no more.
    EXPECT_FALSE(TestApp().OnIdle(1));
}

TEST_F(RoutingFixture, MenuItemsAreUpdatedWhenTheirPopupOpens)
{
    CMenu* bar = m_frame->GetMenu();
    ASSERT_NE(nullptr, bar);
    // Position 1 is the second popup of the menu bar, counted from zero.
    HMENU test = ::GetSubMenu(bar->m_hMenu, 1);
    // The low word repeats that position, and FALSE says that it is not the system menu. The items
    // are updated during this call, before it returns.
    m_frame->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(test), MAKELPARAM(1, FALSE));
    // The state is a set of bits, so each check picks out the single flag it is about.
    EXPECT_EQ(0u, ::GetMenuState(test, ID_TEST_VIEW, MF_BYCOMMAND) & MF_GRAYED);
    EXPECT_NE(0u, ::GetMenuState(test, ID_TEST_NOBODY, MF_BYCOMMAND) & MF_GRAYED);
    EXPECT_NE(0u, ::GetMenuState(test, ID_TEST_CHECKED, MF_BYCOMMAND) & MF_CHECKED);
}

TEST_F(RoutingFixture, AcceleratorsOfTheFrameReachTheView)
{
    // A hand-made F5 key press addressed to the view: repeat count 1 in the low word of lParam and
    // scan code 0x3F above it.
    MSG msg = { m_view->m_hWnd, WM_KEYDOWN, VK_F5, 0x003F0001, 0, { 0, 0 } };
    // The key is looked up in the frame's table although the view is the target. The resulting
    // command then travels the normal route and ends at the view's handler.
    ASSERT_TRUE(AfxPreTranslateMessage(&msg)) << "translated by the frame's table";
    std::vector<std::string> expected = { "view refresh" };
    EXPECT_EQ(expected, Calls());
}
