// Floating panes becoming MDI tabbed documents: dropped on the central
// marker over the view of an MDI frame with tabs, or by their frame's call;
// a frame without MDI tabs shows no such marker and the pane stays floating.
#include "DockingFixture.h"

#include "UiHarness.h"

#include "officeui/docking/DARASmartDocking.h"
#include "officeui/frames/DARAMDIChildWnd.h"
#include "officeui/frames/DARAMDIFrameWnd.h"

#include <gtest/gtest.h>

namespace {

// Plays out mouse drags in an MDI frame without a real mouse, then checks which window each pane
// has for a parent. SetUp routes the docking layer's cursor reads to FakeCursor and turns smart
// docking on; a test floats panes with FloatingPane, grabs a mini frame's caption, steers it with
// MoveTo and sends the button-up that drops it. Other tests call the conversion directly. The
// cursor hook and the docking mode are static, shared with other tests, so TearDown puts both
// back.
class TabbedDocumentTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CDARADragFrameImpl::s_pfnGetCursorPos = &FakeCursor;
        frame = new CDARAMDIFrameWnd;  // deletes itself with its window
        // Tabbed documents are off in a new frame; without the next call no drop in these tests
        // could make one.
        ASSERT_FALSE(frame->AreTabbedDocumentsOn());
        frame->SetTabbedDocumentsOn(TRUE);
        ASSERT_TRUE(frame->Create(nullptr, L"mdi", WS_POPUP | WS_CLIPCHILDREN, CRect(40, 40, 640, 440)));
        frame->ShowWindow(SW_SHOWNOACTIVATE);
        ASSERT_TRUE(frame->GetDockManager()->EnableDocking(CBRS_ALIGN_ANY));
        frame->RecalcLayout();
        CDARADockManager::SetDockingMode(DT_SMART);
    }
    void TearDown() override
    {
        CDARADockManager::SetDockingMode(DT_STANDARD);
        if (frame && frame->GetSafeHwnd())
            frame->DestroyWindow();
        // The pane objects go only after the frame's window: destroying it destroys its child
        // windows too, and their last messages still need live objects.
        panes.clear();
        CDARADragFrameImpl::s_pfnGetCursorPos = ::GetCursorPos;
    }
    static BOOL WINAPI FakeCursor(LPPOINT point)
    {
        *point = docktest::g_cursor;
        return TRUE;
    }
    // Makes a pane and floats it with its top left corner at a client point of the frame, in a
    // rectangle of 130 by 110. Returns null when creating or floating fails. The extra style is
    // how a test asks for CBRS_FLOAT_MULTI.
    CDARADockingControlBar* FloatingPane(UINT id, CPoint at, DWORD style = 0)
    {
        auto* pane = new CDARADockingControlBar;
        // Owned before Create, so the early return below leaks nothing.
        panes.emplace_back(pane);
        if (!pane->Create(L"Folders", frame, CRect(0, 0, 120, 100), TRUE, id, WS_CHILD | CBRS_LEFT | style, 0x20,
                          DARA_CBRS_FULL))
            return nullptr;
        pane->EnableDocking(CBRS_ALIGN_ANY);
        pane->ShowWindow(SW_SHOWNOACTIVATE);
        CPoint screen = at;
        frame->ClientToScreen(&screen);
        return pane->FloatControlBar(CRect(screen, CSize(130, 110)), DM_UNKNOWN, true) ? pane : nullptr;
    }
    void MoveTo(CDARAMiniFrameWnd* mini, CPoint screen)
    {
        // The cursor must be set before the message goes out: the message carries no position (its
        // lParam is 0), so the drag code can learn the point only through the cursor hook.
        // SendMessage returns when the move has been handled, so a test can check markers at once.
        docktest::SetCursor(screen.x, screen.y);
        mini->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, 0);
    }
    // The middle of the view, on the screen.
    CPoint ViewCentre()
    {
        CRect inner = frame->GetDockManager()->GetInnerRect();
        frame->ClientToScreen(&inner);
        return inner.CenterPoint();
    }

    CDARAMDIFrameWnd* frame = nullptr;
    // Owns the panes; they live until TearDown, also after their windows are gone.
    std::vector<std::unique_ptr<CDARADockingControlBar>> panes;
};

}  // namespace

TEST_F(TabbedDocumentTest, TheCentreMarkerOverTheViewMakesThePaneATabbedDocument)
{
    struct Case {
        const char* name;
        BOOL tabs, documents;
        // Both switches are needed, so only the first of the three cases ends in a document.
        BOOL Tabbed() const { return tabs && documents; }
    } const cases[] = {{"MDI tabs", TRUE, TRUE},
                       {"no MDI tabs", FALSE, TRUE},
                       {"MDI tabs, tabbed documents off", TRUE, FALSE}};
    UINT id = 0x7201;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        frame->SetTabbedDocumentsOn(c.documents);
        frame->EnableMDITabs(c.tabs);
        frame->RecalcLayout();
        CDARADockingControlBar* pane = FloatingPane(id++, CPoint(20, 20));
        ASSERT_NE(nullptr, pane);
        // Follows the MDI tabs alone: the third case expects TRUE here and still gets no centre
        // marker.
        EXPECT_EQ(c.tabs, pane->CanBeTabbedDocument());
        CDARAMiniFrameWnd* mini = pane->GetParentMiniFrame(TRUE);
        ASSERT_NE(nullptr, mini);
        // Kept as a handle because the frame object may be gone after the drop, while IsWindow can
        // still be asked about the handle.
        const HWND miniHandle = mini->GetSafeHwnd();
        docktest::GrabCaption(mini);
        ASSERT_TRUE(mini->IsMoving());
        MoveTo(mini, ViewCentre() + CPoint(40, 40));
        MoveTo(mini, ViewCentre());
        CDARASmartDockingManager* sd = frame->GetDockManager()->GetSmartDockingManager();
        ASSERT_TRUE(sd->IsStarted());
        EXPECT_EQ(c.Tabbed() ? sdCMIDDLE : sdNONE, sd->GetHighlightedMarker());
        if (c.Tabbed()) {
            // The hint covers the whole view the document would take.
            CRect inner = frame->GetDockManager()->GetInnerRect();
            frame->ClientToScreen(&inner);
            EXPECT_TRUE(sd->GetHint().IsShown());
            EXPECT_EQ(inner, sd->GetHint().GetRect());
        }
        // Over the view the group shows its arms too: its left arm docks
        // the pane at the view's left.
        sd->TrackPoint(ViewCentre() + CPoint(-35, 0));
        // Expected in all three cases: a missing centre marker does not take the arms away.
        EXPECT_EQ(sdCLEFT, sd->GetHighlightedMarker());
        // Back to the centre before the release, or the drop would happen with the left arm
        // highlighted.
        sd->TrackPoint(ViewCentre());
        mini->SendMessage(WM_LBUTTONUP, 0, 0);

        EXPECT_FALSE(sd->IsStarted());
        EXPECT_EQ(nullptr, ::GetCapture());
        EXPECT_EQ(c.Tabbed(), pane->IsMDITabbed());
        if (c.Tabbed()) {
            auto* child = DYNAMIC_DOWNCAST(CDARAMDIChildWnd, pane->GetParent());
            ASSERT_NE(nullptr, child);
            EXPECT_EQ(child, frame->MDIGetActive());
            // The emptied mini frame need not be gone when the button-up returns, so messages are
            // pumped until its window is, for up to 2000 ms.
            EXPECT_TRUE(uitest::PumpUntil([&] { return !::IsWindow(miniHandle); }, 2000));
        } else {
            EXPECT_EQ(mini, pane->GetParentMiniFrame(TRUE));
            EXPECT_TRUE(pane->IsFloating());
        }
    }
}

// The centre marker is highlighted here as well, but it belongs to the pane underneath, so the
// marker alone must not decide that a document is made.
TEST_F(TabbedDocumentTest, ADropOnAFloatingPaneOverTheViewIsNoTabbedDocument)
{
    frame->EnableMDITabs(TRUE);
    frame->RecalcLayout();
    // Another pane floats over the middle of the view.
    const CPoint middle = frame->GetDockManager()->GetInnerRect().CenterPoint();
    // Covers the middle: starting 60 left of it and 50 above, a frame of 130 by 110 reaches 70
    // right of it and 60 below.
    CDARADockingControlBar* under = FloatingPane(0x7210, middle - CPoint(60, 50));
    ASSERT_NE(nullptr, under);
    CDARADockingControlBar* pane = FloatingPane(0x7211, CPoint(20, 20));
    ASSERT_NE(nullptr, pane);
    CDARAMiniFrameWnd* mini = pane->GetParentMiniFrame(TRUE);
    docktest::GrabCaption(mini);
    MoveTo(mini, ViewCentre() + CPoint(40, 40));
    MoveTo(mini, ViewCentre());
    ASSERT_EQ(sdCMIDDLE, frame->GetDockManager()->GetSmartDockingManager()->GetHighlightedMarker());
    mini->SendMessage(WM_LBUTTONUP, 0, 0);
    EXPECT_FALSE(pane->IsMDITabbed());
    EXPECT_FALSE(under->IsMDITabbed());
    EXPECT_TRUE(pane->IsFloating());
    EXPECT_EQ(nullptr, ::GetCapture());
}

// Needs no drag: the group frame's own call converts both panes. CBRS_FLOAT_MULTI is what gets the
// first pane a CDARAMultiMiniFrameWnd, which can take in the second.
TEST_F(TabbedDocumentTest, AGroupFrameMakesEachVisiblePaneATabbedDocument)
{
    frame->EnableMDITabs(TRUE);
    frame->RecalcLayout();
    CDARADockingControlBar* first = FloatingPane(0x7220, CPoint(20, 20), CBRS_FLOAT_MULTI);
    CDARADockingControlBar* second = FloatingPane(0x7221, CPoint(300, 200), CBRS_FLOAT_MULTI);
    ASSERT_NE(nullptr, first);
    ASSERT_NE(nullptr, second);
    auto* group = DYNAMIC_DOWNCAST(CDARAMultiMiniFrameWnd, first->GetParentMiniFrame(TRUE));
    ASSERT_NE(nullptr, group);
    CRect window;
    first->GetWindowRect(&window);
    // Puts the cursor 5 pixels inside the first pane's right edge at half its height, the spot at
    // which the second pane is to join the group.
    docktest::SetCursor(window.right - 5, window.CenterPoint().y);
    ASSERT_EQ(0, group->DockBar(second));
    const HWND groupHandle = group->GetSafeHwnd();

    group->ConvertToTabbedDocument();
    for (CDARADockingControlBar* pane : {first, second}) {
        EXPECT_TRUE(pane->IsMDITabbed());
        EXPECT_NE(nullptr, DYNAMIC_DOWNCAST(CDARAMDIChildWnd, pane->GetParent()));
    }
    EXPECT_TRUE(uitest::PumpUntil([&] { return !::IsWindow(groupHandle); }, 2000));
}

TEST_F(TabbedDocumentTest, HidingOrDestroyingATabbedDocumentPaneClosesItsDocument)
{
    frame->EnableMDITabs(TRUE);
    frame->RecalcLayout();
    for (const bool destroy : {false, true}) {
        SCOPED_TRACE(destroy ? "destroyed" : "hidden");
        // The ids differ because the hidden pane of the first round still exists when the second
        // is made.
        CDARADockingControlBar* pane = FloatingPane(destroy ? 0x7231 : 0x7230, CPoint(20, 20));
        ASSERT_NE(nullptr, pane);
        pane->ConvertToTabbedDocument(TRUE);
        ASSERT_TRUE(pane->IsMDITabbed());
        auto* child = DYNAMIC_DOWNCAST(CDARAMDIChildWnd, pane->GetParent());
        ASSERT_NE(nullptr, child);
        // Taken while the document is open; afterwards the child frame object may no longer be
        // used, only its handle tested.
        const HWND childHandle = child->GetSafeHwnd();
        if (destroy)
            pane->DestroyWindow();
        else
            pane->ShowControlBar(FALSE, FALSE, FALSE);
        EXPECT_TRUE(uitest::PumpUntil([&] { return !::IsWindow(childHandle); }, 2000));
    }
}
