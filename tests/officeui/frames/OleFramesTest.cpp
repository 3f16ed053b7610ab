// OLE in-place frames: the container's frame wrapped once for the server's
// bars, the top-level role handed on and back as in-place frames are
// activated, deactivated and destroyed, and the border space the server's
// docked bars negotiate with the container.
#include "DockingFixture.h"

#include "officeui/frames/DARAFrameImpl.h"
#include "officeui/frames/DARAOleFrames.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Drives OLE in-place frames with real windows and reads back what the messages and calls changed.
// MakeInPlace creates a frame; WrapContainer attaches the platform's wrapper to a container window
// and lets OnCreateControlBars put the library's wrapper in its place. For the border space, a
// fake container frame records what it is asked and told, while switches on it make it refuse.
// Cleanup order matters where a container is wrapped: the in-place frame's pointers are cut before
// its window is destroyed, then the wrapper is deleted, and the container window goes last.
class OleFramesTest : public ::testing::Test {
protected:
    template <class TFrame>
    TFrame* MakeInPlace()
    {
        auto* frame = new TFrame;  // deletes itself with its window
        // EXPECT rather than ASSERT, because a fatal assertion can only be used in a function
        // returning void. The template type has to be named by the caller, as no argument reveals
        // it.
        EXPECT_TRUE(frame->Create(nullptr, L"in place", WS_POPUP, CRect(10, 10, 210, 110)));
        return frame;
    }
    // The override is static and outlives a test, so it is cleared even when an ASSERT has ended
    // the test early.
    void TearDown() override { CDARAFrameImpl::SetTopLevelFrameOverride(nullptr); }
    // The container's window under the platform's wrapper, then handed to
    // the in-place frame's bars: the library's wrapper, or null.
    template <class TFrame>
    CDARAOleCntrFrameWnd* WrapContainer(TFrame* ipFrame, HWND container)
    {
        auto* platformWrapper = new COleCntrFrameWnd(ipFrame);
        EXPECT_TRUE(platformWrapper->Attach(container));
        // OnCreateControlBars replaces this member, so the result is read back from it and not
        // from the local pointer.
        ipFrame->m_pMainFrame = platformWrapper;
        EXPECT_TRUE(ipFrame->OnCreateControlBars(platformWrapper, nullptr));
        // The cast yields null when the member still holds the platform's own class, so a missing
        // replacement shows up as null in the caller.
        return DYNAMIC_DOWNCAST(CDARAOleCntrFrameWnd, ipFrame->m_pMainFrame);
    }
};

}  // namespace

TEST_F(OleFramesTest, ContainerFrameIsWrappedOnceForTheServersBars)
{
    const HWND container = ::CreateWindowExW(0, L"STATIC", L"container", WS_POPUP, 0, 0, 300, 200, nullptr, nullptr,
                                             nullptr, nullptr);
    ASSERT_NE(nullptr, container);
    auto* ipFrame = MakeInPlace<CDARAOleIPFrameWnd>();
    CDARAOleCntrFrameWnd* wrapper = WrapContainer(ipFrame, container);
    ASSERT_NE(nullptr, wrapper);
    EXPECT_EQ(container, wrapper->GetSafeHwnd());
    // FromHandlePermanent looks only in the permanent handle map and creates no temporary object,
    // so a match proves that the window is now attached to the new wrapper and no longer to the
    // platform's.
    EXPECT_EQ(wrapper, CWnd::FromHandlePermanent(container));
    EXPECT_EQ(wrapper, wrapper->GetDockManager()->GetDockSite());

    // A second call keeps the library's wrapper.
    ASSERT_TRUE(ipFrame->OnCreateControlBars(wrapper, nullptr));
    EXPECT_EQ(wrapper, ipFrame->m_pMainFrame);

    // Cut first so that the in-place frame holds no pointer to the wrapper while it is destroyed;
    // the test deletes the wrapper itself.
    ipFrame->m_pMainFrame = nullptr;
    ipFrame->DestroyWindow();
    delete wrapper;
    EXPECT_TRUE(::IsWindow(container)) << "the container's window is the container's";
    ::DestroyWindow(container);
}

TEST_F(OleFramesTest, ActivationHandsTheTopLevelRoleOnAndBack)
{
    // The container's main frame is the top-level frame to start with.
    auto* main = new CFrameWnd;  // deletes itself with its window
    ASSERT_TRUE(main->Create(nullptr, L"main", WS_POPUP, CRect(0, 0, 300, 200)));
    CDARAFrameImpl::SetTopLevelFrameOverride(main);
    auto* ipFrame = MakeInPlace<CDARAOleIPFrameWnd>();
    auto* docFrame = MakeInPlace<CDARAOleDocIPFrameWnd>();
    const struct {
        const char* name;
        CWnd* frame;
        UINT state;
        CWnd* current;
    } steps[] = {
        {"in-place frame activated", ipFrame, WA_ACTIVE, ipFrame},
        {"deactivated: the main frame again", ipFrame, WA_INACTIVE, main},
        {"activated by a click", ipFrame, WA_CLICKACTIVE, ipFrame},
        {"activated twice keeps the main frame to go back to", ipFrame, WA_ACTIVE, ipFrame},
        {"deactivated", ipFrame, WA_INACTIVE, main},
        {"a frame that is not current leaves the role alone", docFrame, WA_INACTIVE, main},
        {"document frame activated", docFrame, WA_ACTIVE, docFrame},
    };
    // The rows depend on their order, each starting from the state the last one left. Row four
    // activates ipFrame while it is already current: if it then remembered itself as the frame to
    // return to, row five would yield ipFrame instead of main.
    for (const auto& step : steps) {
        // The low word of wParam is the activation state; the high word, the minimized flag, stays
        // 0.
        step.frame->SendMessage(WM_ACTIVATE, MAKEWPARAM(step.state, 0), 0);
        EXPECT_EQ(step.current, CDARAFrameImpl::GetTopLevelFrameOverride()) << step.name;
    }
    // Destroying the current one hands the role back too.
    docFrame->DestroyWindow();
    // The last row left docFrame current, so its destruction has to restore main without any
    // deactivation message.
    EXPECT_EQ(main, CDARAFrameImpl::GetTopLevelFrameOverride());
    ipFrame->DestroyWindow();
    // This frame was not current, so destroying it must leave the role where it is.
    EXPECT_EQ(main, CDARAFrameImpl::GetTopLevelFrameOverride());
    main->DestroyWindow();
}

TEST_F(OleFramesTest, ADoubleClickOutsideAnOpenPopupClosesItInEitherInPlaceFrame)
{
    const UINT messages[] = {WM_LBUTTONDBLCLK, WM_RBUTTONDBLCLK, WM_MBUTTONDBLCLK};
    for (int kind = 0; kind < 2; ++kind) {
        CFrameWnd* frame = kind == 0 ? static_cast<CFrameWnd*>(MakeInPlace<CDARAOleIPFrameWnd>())
                                     : static_cast<CFrameWnd*>(MakeInPlace<CDARAOleDocIPFrameWnd>());
        frame->ShowWindow(SW_SHOWNOACTIVATE);
        // Each message gets a new popup, since the one before should be gone.
        for (UINT message : messages) {
            auto* popup = new CFrameWnd;  // deletes itself with its window
            ASSERT_TRUE(popup->Create(nullptr, L"popup", WS_POPUP | WS_VISIBLE, CRect(400, 300, 460, 360)));
            // The handle is saved now because the object is deleted with its window; afterwards
            // only the handle can still be asked about.
            const HWND popupHwnd = popup->GetSafeHwnd();
            CDARAFrameImpl::SetActivePopupMenu(popup);
            // The frame's corner is at (10, 10), so client point (20, 20) lies near screen (30,
            // 30), well outside the popup at (400, 300) to (460, 360).
            MSG msg = {frame->GetSafeHwnd(), message, 0, MAKELPARAM(20, 20), 0, {0, 0}};
            frame->PreTranslateMessage(&msg);
            EXPECT_FALSE(::IsWindow(popupHwnd)) << "frame " << kind << " message " << message;
            if (::IsWindow(popupHwnd))
                popup->DestroyWindow();
            // Clears the static pointer, which would otherwise be left naming a deleted popup.
            CDARAFrameImpl::SetActivePopupMenu(nullptr);
        }
        frame->DestroyWindow();
    }
}

namespace {

// The container's frame as the server sees it through OLE: the border it
// offers, and what the server asked for and set.
class FakeContainerFrame : public IOleInPlaceFrame {
public:
    explicit FakeContainerFrame(HWND hwnd) : m_hwnd(hwnd) {}
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override
    {
        // The four interfaces form a single inheritance chain, so one pointer answers for each of
        // them. Anything else gets a null pointer and E_NOINTERFACE, as COM requires.
        if (riid == IID_IUnknown || riid == IID_IOleWindow || riid == IID_IOleInPlaceUIWindow ||
            riid == IID_IOleInPlaceFrame) {
            *ppv = static_cast<IOleInPlaceFrame*>(this);
            AddRef();
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++m_refs; }
    // Only counts and does not delete at zero, because the test keeps the object on its stack.
    ULONG STDMETHODCALLTYPE Release() override { return --m_refs; }
    HRESULT STDMETHODCALLTYPE GetWindow(HWND* phwnd) override
    {
        *phwnd = m_hwnd;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(BOOL) override { return S_OK; }
    // The rectangle is filled in even when the call fails, so the caller has to go by the result
    // code.
    HRESULT STDMETHODCALLTYPE GetBorder(LPRECT rect) override
    {
        *rect = m_border;
        return m_bBorderKnown ? S_OK : INPLACE_E_NOTOOLSPACE;
    }
    HRESULT STDMETHODCALLTYPE RequestBorderSpace(LPCBORDERWIDTHS widths) override
    {
        // Recorded before the answer is chosen, so a refused request appears in the list too.
        m_requested.push_back(*widths);
        return m_bRefuse ? INPLACE_E_NOTOOLSPACE : S_OK;
    }
    HRESULT STDMETHODCALLTYPE SetBorderSpace(LPCBORDERWIDTHS widths) override
    {
        // A null pointer means that no border space is wanted. It is stored as four times -1,
        // which no real width can equal; a request for zero width therefore stays distinct from
        // none. The fields are widths per side, not coordinates.
        m_set.push_back(widths ? CRect(*widths) : CRect(-1, -1, -1, -1));
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE SetActiveObject(IOleInPlaceActiveObject*, LPCOLESTR) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE InsertMenus(HMENU, LPOLEMENUGROUPWIDTHS) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetMenu(HMENU, HOLEMENU, HWND) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE RemoveMenus(HMENU) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetStatusText(LPCOLESTR) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE EnableModeless(BOOL) override { return S_OK; }
    // S_FALSE reports that the keystroke was not translated.
    HRESULT STDMETHODCALLTYPE TranslateAccelerator(LPMSG, WORD) override { return S_FALSE; }

    HWND m_hwnd;
    ULONG m_refs = 1;
    RECT m_border = {0, 0, 400, 300};
    BOOL m_bBorderKnown = TRUE;
    BOOL m_bRefuse = FALSE;
    std::vector<CRect> m_requested;
    std::vector<CRect> m_set;  // (-1, -1, -1, -1): none set
};

// An in-place frame whose active document is the server's.
class ServerFrame : public CDARAOleIPFrameWnd {
public:
    // Lets a test switch the active document on and off through the member; null stands for no
    // document.
    CDocument* GetActiveDocument() override { return m_pDocument; }
    CDocument* m_pDocument = nullptr;
};

}  // namespace

TEST_F(OleFramesTest, TheServersDockedBarsNegotiateTheContainersBorderSpace)
{
    const HWND container = ::CreateWindowExW(0, L"STATIC", L"container", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300,
                                             nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(nullptr, container);
    auto* ipFrame = MakeInPlace<ServerFrame>();
    COleServerDoc document;
    document.m_pInPlaceFrame = ipFrame;
    CDARAOleCntrFrameWnd* wrapper = WrapContainer(ipFrame, container);
    ASSERT_NE(nullptr, wrapper);
    FakeContainerFrame fake(container);
    ipFrame->m_lpFrame = &fake;

    // Without an active document nothing is asked.
    wrapper->RecalcLayout();
    EXPECT_TRUE(fake.m_requested.empty());

    // A bar 30 high docked at the top takes a top border of 30.
    ASSERT_TRUE(wrapper->GetDockManager()->EnableDocking(CBRS_ALIGN_ANY));
    auto* bar = new docktest::SizedBar(CSize(200, 30));
    // The bar's parent is the wrapper, so it docks in the container's window and not in the
    // in-place frame.
    ASSERT_TRUE(bar->Create(nullptr, WS_CHILD | WS_VISIBLE | CBRS_TOP, CRect(0, 0, 200, 30), wrapper, 0x7501,
                            DARA_CBRS_FULL));
    bar->EnableDocking(CBRS_ALIGN_ANY);
    wrapper->GetDockManager()->DockControlBar(bar, AFX_IDW_DOCKBAR_TOP);
    // Set only now: the earlier layout had to run without a document to show that nothing is
    // requested then.
    ipFrame->m_pDocument = &document;
    wrapper->RecalcLayout();
    ASSERT_FALSE(fake.m_requested.empty());
    const CRect asked = fake.m_requested.back();
    EXPECT_EQ(0, asked.left);
    EXPECT_EQ(0, asked.right);
    EXPECT_EQ(0, asked.bottom);
    // Checked as a range because docking may add edges around the 30 of the bar. Staying below 60
    // rules out room for a second bar of the same height.
    EXPECT_GE(asked.top, 30) << "room for the docked bar";
    EXPECT_LT(asked.top, 60);
    ASSERT_FALSE(fake.m_set.empty());
    EXPECT_EQ(asked, fake.m_set.back());
    EXPECT_EQ(asked, wrapper->m_rectGrantedBorder);

    // Refused, or with no border to offer, the server sets none.
    const struct {
        const char* name;
        BOOL refuse, borderKnown;
    } cases[] = {{"refused", TRUE, TRUE}, {"no border", FALSE, FALSE}};
    // In the first case GetBorder succeeds and the request is refused; in the second the fake
    // would grant a request, but GetBorder already fails. Both must end in SetBorderSpace with
    // null.
    for (const auto& c : cases) {
        fake.m_bRefuse = c.refuse;
        fake.m_bBorderKnown = c.borderKnown;
        // Emptied so that the entry read below must come from this layout and not from an earlier
        // one.
        fake.m_set.clear();
        wrapper->RecalcLayout();
        ASSERT_FALSE(fake.m_set.empty()) << c.name;
        EXPECT_EQ(CRect(-1, -1, -1, -1), fake.m_set.back()) << c.name;
        // The grant left by the successful layout must be dropped, or the wrapper would keep
        // counting on space it no longer has.
        EXPECT_TRUE(wrapper->m_rectGrantedBorder.IsRectEmpty()) << c.name;
    }

    // A border smaller than the bars limits what is asked.
    fake.m_bRefuse = FALSE;
    fake.m_bBorderKnown = TRUE;
    fake.m_border = {0, 0, 400, 10};
    wrapper->RecalcLayout();
    // The bar wants at least 30 but the border is only 10 high, so the top width is cut to 10 and
    // the other sides stay 0.
    EXPECT_EQ(CRect(0, 10, 0, 0), fake.m_requested.back());

    // The fake and the document live on this stack and the wrapper is deleted below, so the frame
    // lets go of all three before its window is destroyed.
    ipFrame->m_lpFrame = nullptr;
    ipFrame->m_pDocument = nullptr;
    ipFrame->m_pMainFrame = nullptr;
    ipFrame->DestroyWindow();
    // The bar's window is a child of the wrapped container, so it goes while its parent still
    // exists.
    bar->DestroyWindow();
    delete bar;
    delete wrapper;
    ::DestroyWindow(container);
}

TEST_F(OleFramesTest, ViewCommandsToggleAnInPlaceFramesBar)
{
    auto* ipFrame = MakeInPlace<CDARAOleIPFrameWnd>();
    ASSERT_TRUE(ipFrame->GetDockManager()->EnableDocking(CBRS_ALIGN_ANY));
    auto bar = std::make_unique<docktest::SizedBar>(CSize(150, 24));
    ASSERT_TRUE(bar->Create(nullptr, WS_CHILD | WS_VISIBLE | CBRS_TOP, CRect(0, 0, 150, 24), ipFrame,
                            ID_VIEW_TOOLBAR, DARA_CBRS_FULL));
    bar->EnableDocking(CBRS_ALIGN_ANY);
    ipFrame->DockControlBar(bar.get(), AFX_IDW_DOCKBAR_TOP);
    ASSERT_EQ(bar.get(), ipFrame->GetControlBar(ID_VIEW_TOOLBAR));

    // Stands in for a menu item and keeps the last check state it was given; -1 means that none
    // was set.
    struct CheckRecorder : CCmdUI {
        void SetCheck(int check) override { m_check = check; }
        int m_check = -1;
    };
    CheckRecorder ui;
    ui.m_nID = ID_VIEW_TOOLBAR;
    // Asks the frame directly for the state of the command, whose ID is also the bar's control ID;
    // that shared ID ties the command to the bar.
    EXPECT_TRUE(ipFrame->OnCmdMsg(ID_VIEW_TOOLBAR, CN_UPDATE_COMMAND_UI, &ui, nullptr));
    EXPECT_EQ(1, ui.m_check);
    ipFrame->SendMessage(WM_COMMAND, ID_VIEW_TOOLBAR);
    // Reads the style bit because the frame itself is not shown: IsWindowVisible also looks at the
    // parents and would report false even for a bar that is switched on.
    EXPECT_FALSE(bar->GetStyle() & WS_VISIBLE);
    EXPECT_TRUE(ipFrame->OnCmdMsg(ID_VIEW_TOOLBAR, CN_UPDATE_COMMAND_UI, &ui, nullptr));
    EXPECT_EQ(0, ui.m_check);
    ipFrame->SendMessage(WM_COMMAND, ID_VIEW_TOOLBAR);
    EXPECT_TRUE(bar->GetStyle() & WS_VISIBLE);
    // The frame goes first, taking the bar's child window with it while the bar object is still
    // alive; the unique_ptr frees the object afterwards.
    ipFrame->DestroyWindow();
}

namespace {

// A server's frame that shows and hides its toolbar itself.
class OwnViewFrame : public CDARAOleIPFrameWnd {
public:
    void OnOwnToolbar() { ++m_calls; }
    int m_calls = 0;
    DECLARE_MESSAGE_MAP()
};
// Naming the library's frame as the base sends whatever this map does not list on to the library's
// handlers.
BEGIN_MESSAGE_MAP(OwnViewFrame, CDARAOleIPFrameWnd)
    ON_COMMAND(ID_VIEW_TOOLBAR, OnOwnToolbar)
END_MESSAGE_MAP()

}  // namespace

// The frame's own handler of a view command comes before the library's.
TEST_F(OleFramesTest, ADerivedInPlaceFrameHandlesAViewCommandItself)
{
    auto* ipFrame = MakeInPlace<OwnViewFrame>();
    ASSERT_TRUE(ipFrame->GetDockManager()->EnableDocking(CBRS_ALIGN_ANY));
    auto bar = std::make_unique<docktest::SizedBar>(CSize(150, 24));
    ASSERT_TRUE(bar->Create(nullptr, WS_CHILD | WS_VISIBLE | CBRS_TOP, CRect(0, 0, 150, 24), ipFrame,
                            ID_VIEW_TOOLBAR, DARA_CBRS_FULL));
    bar->EnableDocking(CBRS_ALIGN_ANY);
    ipFrame->DockControlBar(bar.get(), AFX_IDW_DOCKBAR_TOP);
    ipFrame->SendMessage(WM_COMMAND, ID_VIEW_TOOLBAR);
    EXPECT_EQ(1, ipFrame->m_calls);
    // One call and a bar still visible together show that the library's toggle did not run as
    // well; had it run, the bar would now be hidden.
    EXPECT_TRUE(bar->GetStyle() & WS_VISIBLE);
    ipFrame->DestroyWindow();
}

#include "officeui/toolbars/DARAMenuBar.h"

TEST_F(OleFramesTest, AMenuBarOfAnInPlaceFrameTakesTheFramesMenu)
{
    auto* ipFrame = MakeInPlace<CDARAOleIPFrameWnd>();
    HMENU menu = ::CreateMenu();
    ::AppendMenuW(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(::CreatePopupMenu()), L"&File");
    ::AppendMenuW(menu, MF_STRING, 0x7510, L"&Help");
    // Set before the bar is created, because creation alone has to fill the bar: the test makes no
    // separate call to build it from a menu.
    ipFrame->m_hMenuDefault = menu;
    {
        // The inner scope ends the bar's life while the frame and the menu it refers to still
        // exist.
        CDARAMenuBar bar;
        ASSERT_TRUE(bar.Create(ipFrame, WS_CHILD | WS_VISIBLE | CBRS_TOP));
        ASSERT_EQ(bar.GetCount(), 2);
        EXPECT_EQ(bar.GetButton(0)->m_strText, L"&File");
        EXPECT_EQ(bar.GetButton(1)->m_nID, 0x7510u);
        // The same handle is expected, not a copy of the menu.
        EXPECT_EQ(bar.GetHMenu(), menu);
        CString name;
        bar.GetWindowText(name);
        EXPECT_EQ(name, L"Menu Bar");
        bar.DestroyWindow();
    }
    // Detached before the frame is destroyed, since the test owns the menu and destroys it last,
    // together with its File popup.
    ipFrame->m_hMenuDefault = nullptr;
    ipFrame->DestroyWindow();
    ::DestroyMenu(menu);
}
