// Switching the look at run time: every open window of a registered frame
// paints again, and paints with the new look's colours.
#include "officeui/foundation/DARAGlobals.h"
#include "officeui/frames/DARAFrameImpl.h"
#include "officeui/visualmanagers/DARAVisualManager2003.h"

#include "UiHarness.h"

#include <gtest/gtest.h>

namespace {

// A child that paints its client area with the current look's menu
// background (or the window colour in the base look) and remembers which
// look painted it last.
class LookProbe : public CWnd {
public:
    CRuntimeClass* m_pPaintedBy = nullptr;
    COLORREF m_clrPainted = (COLORREF)-1;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_PAINT) {
            PAINTSTRUCT ps;
            HDC hdc = ::BeginPaint(m_hWnd, &ps);
            CDARAVisualManager* look = CDARAVisualManager::GetInstance();
            auto* xp = DYNAMIC_DOWNCAST(CDARAVisualManagerXP, look);
            m_clrPainted = xp ? xp->m_clrMenuLight : DARAGlobals().m_clrWindow;
            CBrush brush(m_clrPainted);
            ::FillRect(hdc, &ps.rcPaint, brush);
            m_pPaintedBy = look->GetRuntimeClass();
            ::EndPaint(m_hWnd, &ps);
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

TEST(LookSwitch, EveryOpenWindowRepaintsInTheNewLook)
{
    auto* frame = new CFrameWnd;
    ASSERT_TRUE(frame->Create(nullptr, L"looks", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 300, 200)));
    CDARAFrameImpl::AddFrame(frame);
    LookProbe probes[3];
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(probes[i].Create(nullptr, L"probe", WS_CHILD | WS_VISIBLE, CRect(i * 60, 0, i * 60 + 50, 50),
                                     frame, 100 + i));
    // Nested below another child too.
    LookProbe nested;
    ASSERT_TRUE(nested.Create(nullptr, L"nested", WS_CHILD | WS_VISIBLE, CRect(5, 5, 25, 25), &probes[2], 200));
    uitest::PumpPending();

    CRuntimeClass* const looks[] = {RUNTIME_CLASS(CDARAVisualManagerXP), RUNTIME_CLASS(CDARAVisualManager2003),
                                    RUNTIME_CLASS(CDARAVisualManager)};
    for (CRuntimeClass* look : looks) {
        SCOPED_TRACE(look->m_lpszClassName);
        CDARAVisualManager::ChangeVisualManager(look);
        // The change repaints synchronously; nothing is left for the queue.
        for (LookProbe* probe : {&probes[0], &probes[1], &probes[2], &nested}) {
            EXPECT_EQ(look, probe->m_pPaintedBy);
            EXPECT_FALSE(::GetUpdateRect(probe->GetSafeHwnd(), nullptr, FALSE));
        }
        auto* xp = DYNAMIC_DOWNCAST(CDARAVisualManagerXP, CDARAVisualManager::GetInstance());
        EXPECT_EQ(xp ? xp->m_clrMenuLight : DARAGlobals().m_clrWindow, probes[1].m_clrPainted);
    }

    CDARAFrameImpl::RemoveFrame(frame);
    frame->DestroyWindow();
    CDARAVisualManager::ChangeVisualManager(nullptr);
    DARAGlobals().UpdateSysColors();
}

}  // namespace
