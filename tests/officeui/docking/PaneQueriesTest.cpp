// What a docking pane and a dock bar answer for themselves: no accessible
// object of their own, and the state a pane copies from another.
#include "DockingFixture.h"

#include "officeui/docking/DARADockingControlBar.h"
#include "officeui/docking/DARAGlobalUtils.h"
#include "officeui/foundation/DARAGlobals.h"
#include "officeui/frames/DARADockBar.h"

#include <oleacc.h>

namespace {

using docktest::DockingFrameTest;

class PaneQueries : public DockingFrameTest {
protected:
    void SetUp() override
    {
        DockingFrameTest::SetUp();
        m_saved = DARAGlobals().m_bAccessibilitySupport;
        DARAGlobals().m_bAccessibilitySupport = TRUE;
    }
    void TearDown() override
    {
        DARAGlobals().m_bAccessibilitySupport = m_saved;
        DockingFrameTest::TearDown();
    }
    BOOL m_saved = FALSE;
};

// With accessibility on, the library's own windows answer WM_GETOBJECT;
// panes and dock bars leave it to the system (answer 0).
TEST_F(PaneQueries, PanesAndDockBarsServeNoAccessibleObject)
{
    CDARADockingControlBar* pane = MakePane(501, CSize(120, 90));
    ASSERT_NE(nullptr, pane);
    EXPECT_EQ(0, pane->SendMessage(WM_GETOBJECT, 0, static_cast<LPARAM>(OBJID_CLIENT)));
    CWnd* dockBar = frame->GetDlgItem(AFX_IDW_DOCKBAR_TOP);
    ASSERT_NE(nullptr, dockBar);
    ASSERT_TRUE(dockBar->IsKindOf(RUNTIME_CLASS(CDARADockBar)));
    EXPECT_EQ(0, dockBar->SendMessage(WM_GETOBJECT, 0, static_cast<LPARAM>(OBJID_CLIENT)));
}

TEST_F(PaneQueries, CopyStateTakesTheSlideMode)
{
    CDARADockingControlBar* source = MakePane(501, CSize(120, 90));
    CDARADockingControlBar* copy = MakePane(502, CSize(120, 90));
    ASSERT_NE(nullptr, source);
    ASSERT_NE(nullptr, copy);
    source->m_ahSlideMode = 2;
    source->m_nLastPercent = 40;
    copy->CopyState(source);
    EXPECT_EQ(2, copy->GetAutoHideSlideMode());
    EXPECT_EQ(40, copy->m_nLastPercent);
}

}  // namespace

namespace {

using GroupTarget = docktest::WithFloatingGroup<DockingFrameTest>;

// A pane in a group frame floats, though not alone: only a window that can
// float with several bars may dock beside it there.
TEST_F(GroupTarget, OnlyMultiFloatingWindowsTargetAPaneOfAGroup)
{
    ASSERT_FALSE(first->IsFloating());
    CRect window;
    first->GetWindowRect(&window);
    const CPoint edge(window.right - 5, window.CenterPoint().y);
    CDARAGlobalUtils& utils = CDARAGlobalUtils::Instance();
    const struct {
        const char* name;
        DWORD style;
        bool found;
    } cases[] = {
        {"plain pane", 0, false},
        {"multi-floating pane", CBRS_FLOAT_MULTI, true},
    };
    UINT id = 700;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CDARADockingControlBar* dragged = MakePane(++id, CSize(120, 100));
        ASSERT_NE(nullptr, dragged);
        dragged->SetBarStyle(dragged->GetBarStyle() | c.style);
        CRect rect;
        BOOL attach = FALSE;
        CDARADockingControlBar* target = nullptr;
        utils.GetDockingTarget(&group->GetContainerManager(), dragged, edge, rect, attach, target);
        EXPECT_EQ(c.found ? first : nullptr, target);
        EXPECT_EQ(c.found, !rect.IsRectEmpty());
    }
}

}  // namespace
