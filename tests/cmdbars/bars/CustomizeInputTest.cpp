// The customization sheet worked with the real mouse (SendInput under Xvfb):
// it opens clear of the bars it serves, and a command dragged from its
// Commands page onto the toolbar shows there while the sheet is still open.
#include "BarHost.h"
#include "BarsTestApp.h"
#include "CommandFrame.h"
#include "RealMouse.h"
#include "UiHarness.h"
#include "cmdbars/bars/CommandBars.h"
#include "cmdbars/bars/Control.h"
#include "cmdbars/bars/Controls.h"
#include "cmdbars/bars/CustomizeSheet.h"
#include "cmdbars/bars/res/TkBarsRes.h"
#include "cmdbars/common/MouseTracker.h"

#include <gtest/gtest.h>

namespace {

// Steps run by a thread timer inside the sheet's modal loop: each tick
// looks at the state and moves on when it is reached; the sheet is closed
// at the end, or when the ticks run out.
struct SheetScript {
    CTKPCustomizeSheet* sheet = nullptr;
    CTKPToolBar* bar = nullptr;
    CTKPToolBar* menu = nullptr;
    int step = 0;
    int ticks = 0;
    int controlsBefore = 0;
    int draggedId = 0;
    CRect sheetRect, barRect, menuRect;
    bool shown = false;       // the dropped control laid out in the bar, sheet open
    bool timedOut = false;

    void Tick()
    {
        // Ticks of 50 ms: twenty seconds, times the load scale.
        if (++ticks * 50 > static_cast<int>(uitest::ScaledWait(20000))) {
            timedOut = true;
            Close();
            return;
        }
        if (step == 0 && sheet->GetSafeHwnd() && sheet->IsWindowVisible()) {
            sheetRect = realmouse::WindowRect(sheet);
            barRect = realmouse::WindowRect(bar);
            menuRect = realmouse::WindowRect(menu);
            CListBox& list = sheet->GetCommandsPage()->m_commandList;
            if (!list.GetSafeHwnd() || list.GetCount() == 0)
                return;
            draggedId = reinterpret_cast<CTKPControl*>(list.GetItemData(0))->GetID();
            CRect item;
            list.GetItemRect(0, &item);
            list.ClientToScreen(&item);
            CRect last = bar->GetControls()->GetAt(bar->GetControls()->GetCount() - 1)->GetRect();
            bar->ClientToScreen(&last);
            controlsBefore = bar->GetControls()->GetCount();
            step = 1;
            realmouse::Drag(CPoint(item.left + 12, item.CenterPoint().y), CPoint(last.right - 2, last.CenterPoint().y));
            return;
        }
        if (step == 1 && bar->GetControls()->GetCount() > controlsBefore && !::GetCapture()) {
            // Laid out: the new control has its place inside the bar's window.
            CTKPControl* added = bar->GetControls()->FindControl(draggedId);
            CRect client;
            bar->GetClientRect(&client);
            CRect placed = added ? added->GetRect() : CRect();
            if (added && added->IsVisible() && !placed.IsRectEmpty() && placed.right <= client.right) {
                shown = sheet->IsWindowVisible() != FALSE;
                step = 2;
                Close();
            }
        }
    }
    void Close()
    {
        if (sheet->GetSafeHwnd())
            sheet->PostMessage(WM_COMMAND, IDCANCEL, 0);
    }
    static inline SheetScript* s_running = nullptr;
    static void CALLBACK OnTimer(HWND, UINT, UINT_PTR, DWORD)
    {
        if (s_running)
            s_running->Tick();
    }
};

}  // namespace

TEST(CustomizeRealInput, ACommandDraggedFromTheSheetShowsOnTheToolbarAtOnce)
{
    if (!uitest::RealInputAvailable())
        GTEST_SKIP() << "no display: real input needs Xvfb";
    BarsApp();
    CCommandFrame frame(CRect(100, 80, 700, 520));
    frame.toolBar->LoadToolBar(9016);
    frame.RecalcLayout();
    frame.ShowWindow(SW_SHOW);
    frame.SetForegroundWindow();
    uitest::PumpUntil([&] { return ::GetActiveWindow() == frame.GetSafeHwnd(); }, 2000);
    uitest::PumpPending();

    CTKPCustomizeSheet sheet(frame.GetCommandBars(), 1);  // the Commands page
    sheet.GetCommandsPage()->m_categories.AddCategories(128);
    SheetScript script;
    script.sheet = &sheet;
    script.bar = frame.toolBar;
    script.menu = frame.menuBar;
    SheetScript::s_running = &script;
    const UINT_PTR timer = ::SetTimer(nullptr, 0, 50, &SheetScript::OnTimer);
    sheet.DoModal();
    ::KillTimer(nullptr, timer);
    SheetScript::s_running = nullptr;
    if (CTKPMouseTracker* tracker = CTKPMouseTracker::GetIfAny())
        tracker->CloseAllTracking();

    EXPECT_FALSE(script.timedOut) << "step " << script.step;
    EXPECT_TRUE(script.shown);
    // The sheet opened below the bars, not over them.
    CRect overlap;
    EXPECT_FALSE(overlap.IntersectRect(&script.sheetRect, &script.barRect))
        << ::testing::PrintToString(script.sheetRect) << " " << ::testing::PrintToString(script.barRect);
    EXPECT_FALSE(overlap.IntersectRect(&script.sheetRect, &script.menuRect));
    EXPECT_TRUE(frame.toolBar->GetControls()->FindControl(script.draggedId));
}
