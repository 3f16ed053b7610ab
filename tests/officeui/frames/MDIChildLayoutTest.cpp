// The MDI child's own layout: its bars and view follow every change of
// size, a caption taken by a server in place comes back on restore, and the
// client shows a new tabbed child only once it is in place.
#include "DockingFixture.h"  // rectangles in failure messages
#include "MDIFixture.h"

#include "classlib/AfxOle.h"
#include "officeui/docking/DARADockingControlBar.h"

#include <string>

using mditest::DocChild;
using mditest::MDIFrameFixture;

namespace {

// Serves both as the bits to strip and as the mask for comparing. A case that expects the caption
// passes only when the whole set is back, and one that expects none passes only when not a single
// bit of it is left.
constexpr DWORD kCaptionStyles = WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;

class MDIChildLayout : public MDIFrameFixture {
protected:
    // The base teardown runs while the pane objects still exist, so windows that go down in it
    // find their C++ objects alive. Clearing the vector first would leave such windows with
    // deleted objects behind them.
    void TearDown() override
    {
        MDIFrameFixture::TearDown();
        panes.clear();
    }
    // A pane docked along the child's left side.
    CDARADockingControlBar* DockPane(CDARAMDIChildWnd* child, UINT id)
    {
        child->GetDockManager()->EnableDocking(CBRS_ALIGN_ANY);
        auto* pane = new CDARADockingControlBar;
        // The vector owns the pane from before its window exists, so a failing Create does not
        // leak it. The pointer returned to the caller is only borrowed and holds until TearDown.
        panes.emplace_back(pane);
        EXPECT_TRUE(pane->Create(L"Folders", child, CRect(0, 0, 120, 200), TRUE, id,
                                 WS_CHILD | WS_VISIBLE | CBRS_LEFT, 0x20, DARA_CBRS_FULL));
        pane->EnableDocking(CBRS_ALIGN_ANY);
        child->DockControlBar(pane, AFX_IDW_DOCKBAR_LEFT);
        child->RecalcLayout();
        return pane;
    }
    // A plain window in the view's place.
    static HWND MakePaneWindow(CWnd* child)
    {
        // For a child window the menu argument carries the control ID, and AFX_IDW_PANE_FIRST is
        // the ID by which a frame's layout finds its view. The window starts at 10 by 10, so a
        // client-sized result can only come from a layout.
        return ::CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, child->GetSafeHwnd(),
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(AFX_IDW_PANE_FIRST)), nullptr, nullptr);
    }
    std::vector<std::unique_ptr<CDARADockingControlBar>> panes;
};

}  // namespace

// The steps run in order on one child, and a step starts from what the one before it left: the
// restore needs the maximised child, and the last resize works on the restored one. Reordering the
// table changes what is tested.
TEST_F(MDIChildLayout, TheBarsAndTheViewFollowEveryChangeOfSize)
{
    DocChild* child = MakeChild(L"doc");
    CDARADockingControlBar* pane = DockPane(child, 0x7501);
    const HWND view = MakePaneWindow(child);
    ASSERT_NE(nullptr, view);
    child->RecalcLayout();

    const struct {
        const char* name;
        // The lambdas capture nothing, so they convert to a plain function pointer and the table
        // needs no std::function.
        void (*change)(CMDIChildWnd*);
    } cases[] = {
        {"resized", [](CMDIChildWnd* c) { c->SetWindowPos(nullptr, 0, 0, 300, 260, SWP_NOMOVE | SWP_NOZORDER); }},
        {"maximised", [](CMDIChildWnd* c) { c->MDIMaximize(); }},
        {"restored from maximised", [](CMDIChildWnd* c) { c->MDIRestore(); }},
        {"resized again", [](CMDIChildWnd* c) { c->SetWindowPos(nullptr, 0, 0, 240, 180, SWP_NOMOVE | SWP_NOZORDER); }},
    };
    for (const auto& c : cases) {
        // No RecalcLayout follows the change. The child has to lay itself out in answer to its new
        // size, or the checks below see the old positions.
        c.change(child);
        CRect client;
        child->GetClientRect(&client);
        const CRect bar = WindowIn(pane->GetSafeHwnd(), child->GetSafeHwnd());
        EXPECT_EQ(0, bar.left) << c.name;
        EXPECT_EQ(0, bar.top) << c.name;
        EXPECT_EQ(client.Height(), bar.Height()) << c.name << ": the pane runs along the whole side";
        // The view takes the rest, beyond the pane's slider.
        const CRect placed = WindowIn(view, child->GetSafeHwnd());
        // The left edge is copied from the measured rectangle, so this line tests only top, right
        // and bottom. The two checks below bound the left edge: with a pane ending at 120, the
        // view may start anywhere from 120 to 128, which leaves room for the slider.
        EXPECT_EQ(CRect(placed.left, 0, client.right, client.bottom), placed) << c.name;
        EXPECT_GE(placed.left, bar.right) << c.name;
        EXPECT_LE(placed.left, bar.right + 8) << c.name;
    }
}

// Two switches that look alike are kept apart here: a lock on the manager's window updates still
// lets AdjustDockingLayout move the view, while the static suspend flag stops it.
TEST_F(MDIChildLayout, TheViewIsPlacedWhileUpdatesAreLockedButNotWhileTheLayoutIsSuspended)
{
    const struct {
        const char* name;
        bool lockUpdate;
        bool suspend;
        bool placed;
    } cases[] = {
        {"window updates locked", true, false, true},
        {"layout suspended", false, true, false},
    };
    for (const auto& c : cases) {
        DocChild* child = MakeChild(L"doc");
        const HWND view = MakePaneWindow(child);
        ASSERT_NE(nullptr, view) << c.name;
        child->GetDockManager()->LockUpdate(c.lockUpdate);
        ASSERT_EQ(c.lockUpdate, !!child->GetDockManager()->IsUpdateLocked()) << c.name;
        // The flag is static and so shared by the dock managers of the frame and its children. It
        // is set around the single layout call and cleared before any check can leave the test.
        CDARADockManager::s_bLayoutSuspended = c.suspend;
        child->AdjustDockingLayout();
        CDARADockManager::s_bLayoutSuspended = FALSE;
        child->GetDockManager()->LockUpdate(FALSE);
        CRect client;
        child->GetClientRect(&client);
        // No pane is docked in this child, so a view that was placed covers the client area
        // exactly. One that was not placed keeps its first 10 by 10 pixels.
        EXPECT_EQ(c.placed, WindowIn(view, child->GetSafeHwnd()) == client) << c.name;
        child->DestroyWindow();
    }
}

TEST_F(MDIChildLayout, RestoringAChildUnderAServerInPlaceGivesItsCaptionBack)
{
    // The hook has no active item. The cases only need it to be present as m_pNotifyHook, which is
    // how a frame knows of an object active in place.
    COleFrameHook hook(frame, nullptr);
    const struct {
        const char* name;
        COleFrameHook* hook;
        BOOL tabs;
        bool minimise;  // minimised, not maximised, before the restore
        bool caption;
    } cases[] = {
        {"no server in place: the caption stays as it was set", nullptr, FALSE, false, false},
        {"a server in place: restored from maximised, the caption is back", &hook, FALSE, false, true},
        {"restored from minimised: not the server's doing, left alone", &hook, FALSE, true, false},
        {"with MDI tabs the child shows no caption", &hook, TRUE, false, false},
    };
    for (const auto& c : cases) {
        frame->EnableMDITabs(c.tabs);
        DocChild* child = MakeChild(L"doc");
        if (c.minimise)
            child->ShowWindow(SW_MINIMIZE);
        else
            child->MDIMaximize();
        // Both states are checked before the styles are touched, since the expected caption
        // depends on which of the two the child is restored from.
        ASSERT_EQ(c.minimise, child->IsIconic() != FALSE) << c.name;
        ASSERT_EQ(!c.minimise, child->IsZoomed() != FALSE) << c.name;
        // What a server active in place does to the maximised child.
        child->ModifyStyle(kCaptionStyles, 0, SWP_FRAMECHANGED);
        // Set only after the styles are gone, so among the steps of a case it is the restore that
        // first meets the hook. The same stripped child without a hook stays without its caption.
        child->m_pNotifyHook = c.hook;
        child->MDIRestore();
        EXPECT_FALSE(child->IsZoomed() || child->IsIconic()) << c.name;
        EXPECT_EQ(c.caption ? kCaptionStyles : 0u, child->GetStyle() & kCaptionStyles) << c.name;
        // The hook is a local of the test, so the child drops its pointer and then closes as an
        // ordinary child.
        child->m_pNotifyHook = nullptr;
        child->MDIDestroy();
    }
}

namespace {

// The MDI client's redrawing and the moves of its children, in order.
HWND g_client = nullptr;
// A hook procedure gets no pointer of the caller's, so the client handle and the list of events
// have to live at file scope.
std::vector<std::string> g_layoutEvents;
// A WH_CALLWNDPROC hook sees sent messages before the window procedure does, so events are listed
// in the order they were sent. It only watches and passes the call on.
LRESULT CALLBACK RecordRedrawAndMoves(int code, WPARAM wParam, LPARAM lParam)
{
    const auto* message = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (code == HC_ACTION && message->hwnd == g_client && message->message == WM_SETREDRAW)
        g_layoutEvents.push_back(message->wParam ? "redraw on" : "redraw off");
    if (code == HC_ACTION && message->message == WM_WINDOWPOSCHANGING && ::GetParent(message->hwnd) == g_client) {
        const auto* pos = reinterpret_cast<const WINDOWPOS*>(message->lParam);
        // A child that covers the client has its own frame outside it, so both coordinates are
        // negative. Creation at (10, 10) is therefore not recorded, while a move to (-4, -30)
        // would be.
        if (!(pos->flags & SWP_NOMOVE) && pos->x < 0 && pos->y < 0)
            g_layoutEvents.push_back("moved over the client");
    }
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

}  // namespace

TEST_F(MDIChildLayout, AChildWithoutSystemMenuIsPlacedOverTheClientWhileItDoesNotRedraw)
{
    const struct {
        const char* name;
        DWORD style;
        bool clientHidden;
        // The lists are compared whole, so a missing, extra or misplaced event fails the case. An
        // empty list means neither a redraw switch nor a move over the client was seen.
        std::vector<std::string> events;
    } cases[] = {
        {"no system menu: moved while the client is frozen", WS_CAPTION | WS_THICKFRAME, false,
         {"redraw off", "moved over the client", "redraw on"}},
        {"a system menu: left where it was made", WS_OVERLAPPEDWINDOW, false, {}},
        {"a hidden client is not shown by the child", WS_CAPTION | WS_THICKFRAME, true, {"moved over the client"}},
    };
    g_client = frame->m_hWndMDIClient;
    for (const auto& c : cases) {
        ::ShowWindow(g_client, c.clientHidden ? SW_HIDE : SW_SHOWNOACTIVATE);
        g_layoutEvents.clear();
        // Installed for this thread only and after the client is shown or hidden, so the record
        // covers nothing but the creation of the child.
        HHOOK recorder = ::SetWindowsHookExW(WH_CALLWNDPROC, RecordRedrawAndMoves, nullptr, ::GetCurrentThreadId());
        ASSERT_NE(nullptr, recorder);
        auto* child = new DocChild(L"doc");  // deletes itself with its window
        const BOOL made = child->Create(nullptr, L"doc", WS_CHILD | WS_VISIBLE | c.style, CRect(10, 10, 210, 160), frame);
        ::UnhookWindowsHookEx(recorder);
        // Checked only after the hook is removed. An assertion leaves the test at once and would
        // otherwise keep the recorder running in later tests.
        ASSERT_TRUE(made) << c.name;
        EXPECT_EQ(c.events, g_layoutEvents) << c.name;
        // WM_SETREDRAW with TRUE also gives a window WS_VISIBLE, so switching redraw off and on
        // for a hidden client would show it. That is why the hidden case expects the move alone.
        EXPECT_EQ(!c.clientHidden, (::GetWindowLongW(g_client, GWL_STYLE) & WS_VISIBLE) != 0) << c.name;
        // WS_OVERLAPPEDWINDOW contains WS_SYSMENU, so the middle case skips this check and only
        // the two children without a system menu must fill the client.
        if (!(c.style & WS_SYSMENU)) {
            EXPECT_EQ(ClientOnScreen(g_client), ClientOnScreen(child->GetSafeHwnd())) << c.name;
        }
        child->MDIDestroy();
    }
}

namespace {

class PlainView : public CView {
public:
    // OnDraw is pure virtual in CView, so even a view that is only there to be placed has to
    // define it.
    void OnDraw(CDC*) override {}
};

// An embedded object active in place in a view, its frame hook counting
// the layouts it hears of.
class InPlaceItem : public COleClientItem {
public:
    InPlaceItem(COleDocument* document, CView* view) : COleClientItem(document)
    {
        // State and view are written directly, so the item counts as active in place without a
        // server being started.
        m_nItemState = activeUIState;
        m_pView = view;
    }
};

class CountingHook : public COleFrameHook {
public:
    explicit CountingHook(CFrameWnd* frame) : COleFrameHook(frame, nullptr) {}
    // The base is not called: the hook counts and passes nothing on to an object.
    void OnRecalcLayout() override { ++m_nLayouts; }
    int m_nLayouts = 0;
};

class MDIChildViewLayout : public MDIChildLayout {
protected:
    // A child with a pane on its left and a view of the document.
    template <class View>
    View* MakeView(CDARAMDIChildWnd* child)
    {
        DockPane(child, m_nextId++);
        auto* view = new View;  // deletes itself with its window
        EXPECT_TRUE(view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 50, 50), child,
                                 AFX_IDW_PANE_FIRST));
        view->m_pDocument = &document;
        child->SetActiveView(view, FALSE);
        return view;
    }
    static CRect ClientOf(CWnd* wnd)
    {
        CRect rect;
        wnd->GetClientRect(&rect);
        return rect;
    }
    // The document outlives the frame, torn down first.
    COleDocument document;
    UINT m_nextId = 0x7520;
};

}  // namespace

// Two hooks play different parts. The one on the child only tells the layout that an object is in
// place, while the one on the item counts the notices, so a count above zero means the layout went
// from the child through its view to the item.
TEST_F(MDIChildViewLayout, AnObjectInPlaceInTheFrontChildHearsOfTheLayoutAndTheViewKeepsItsFullSize)
{
    DocChild* child = MakeChild(L"doc");
    DocChild* other = MakeChild(L"other");
    auto* view = MakeView<PlainView>(child);
    CountingHook itemHook(child);
    (new InPlaceItem(&document, view))->m_pInPlaceFrame = &itemHook;
    COleFrameHook childHook(child, nullptr);

    const struct {
        const char* name;
        COleFrameHook* hook;  // on the child: an object is active in place
        bool front;           // the MDI frame's active child
        void (*layout)(CDARAMDIChildWnd*);
        bool heard;
        bool fullSize;
    } cases[] = {
        {"in front: the object hears, the view keeps the whole client", &childHook, true,
         [](CDARAMDIChildWnd* c) { c->RecalcLayout(TRUE); }, true, true},
        {"without notice the object hears nothing", &childHook, true,
         [](CDARAMDIChildWnd* c) { c->RecalcLayout(FALSE); }, false, true},
        {"maximised in front: the object hears", &childHook, true, [](CDARAMDIChildWnd* c) { c->MDIMaximize(); },
         true, true},
        {"behind another child: laid out beside the pane", &childHook, false,
         [](CDARAMDIChildWnd* c) { c->RecalcLayout(TRUE); }, false, false},
        {"no object in place: laid out beside the pane", nullptr, true,
         [](CDARAMDIChildWnd* c) { c->RecalcLayout(TRUE); }, false, false},
    };
    for (const auto& c : cases) {
        // The third case leaves the child maximised. MDI hands that state on to the next child
        // activated, so it is undone before the case that brings the other child to the front.
        if (child->IsZoomed())
            child->MDIRestore();
        frame->MDIActivate(c.front ? static_cast<CWnd*>(child) : other);
        ASSERT_EQ(c.front, Active() == child->GetSafeHwnd()) << c.name;
        child->m_pNotifyHook = c.hook;
        // Zeroed after the restore and the activation, which may lay the child out themselves, so
        // only the layout under test is counted.
        itemHook.m_nLayouts = 0;
        c.layout(child);
        EXPECT_EQ(c.heard, itemHook.m_nLayouts > 0) << c.name;
        const CRect placed = WindowIn(view->GetSafeHwnd(), child->GetSafeHwnd());
        if (c.fullSize)
            EXPECT_EQ(ClientOf(child), placed) << c.name;
        else
            EXPECT_EQ(child->GetDockManager()->GetInnerRect(), placed) << c.name;
    }
    child->m_pNotifyHook = nullptr;
}

TEST_F(MDIChildViewLayout, APreviewTakesWhatTheBarsLeaveWithoutAServersBorder)
{
    DocChild* child = MakeChild(L"doc");
    DocChild* other = MakeChild(L"other");
    // The view is a CPreviewView in all three cases, including the one without preview. What
    // changes the result is the manager's preview mode, not the class of the view.
    auto* preview = MakeView<CPreviewView>(child);
    // A server in place left a border around the document window's view.
    child->m_rectBorder = CRect(4, 6, 4, 6);
    const struct {
        const char* name;
        BOOL previewMode;
        bool front;
        bool bordered;
    } cases[] = {
        {"previewing: the preview takes the child's whole area", TRUE, true, false},
        {"previewing behind another child: the same", TRUE, false, false},
        {"not previewing: the view keeps within the border", FALSE, true, true},
    };
    for (const auto& c : cases) {
        frame->MDIActivate(c.front ? static_cast<CWnd*>(child) : other);
        ASSERT_EQ(c.front, Active() == child->GetSafeHwnd()) << c.name;
        child->GetDockManager()->SetPrintPreviewMode(c.previewMode);
        child->RecalcLayout();
        // Read after the layout, because preview mode changes it: with the pane hidden the inner
        // area grows to the whole client, which the unbordered cases check.
        CRect expected = child->GetDockManager()->GetInnerRect();
        if (c.bordered)
            expected.DeflateRect(4, 6, 4, 6);
        else
            EXPECT_EQ(ClientOf(child), expected) << c.name << ": the pane is hidden in preview";
        EXPECT_EQ(expected, WindowIn(preview->GetSafeHwnd(), child->GetSafeHwnd())) << c.name;
    }
    child->GetDockManager()->SetPrintPreviewMode(FALSE);
}
