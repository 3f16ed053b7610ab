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

#include <algorithm>
#include <map>
#include <vector>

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
    std::vector<CTKPControl*> before;  // the bar's controls before the drop
    CRect sheetRect, barRect, menuRect;
    bool shown = false;       // the dropped control laid out in the bar, sheet open
    bool moved = false;       // the sheet moved off the bars, as a user moves it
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
            if (!moved) {
                // The sheet opens where the system puts it; the user moves it off the bars.
                moved = true;
                sheet->SetWindowPos(nullptr, sheetRect.left, std::max(barRect.bottom, menuRect.bottom) + 8, 0, 0,
                                    SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
                return;
            }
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
            for (int i = 0; i < controlsBefore; ++i)
                before.push_back(bar->GetControls()->GetAt(i));
            step = 1;
            realmouse::Drag(CPoint(item.left + 12, item.CenterPoint().y), CPoint(last.right - 2, last.CenterPoint().y));
            return;
        }
        if (step == 1 && bar->GetControls()->GetCount() > controlsBefore && !::GetCapture()) {
            // Laid out: the new control (the bar may hold the command already) has its place
            // inside the bar's window.
            CTKPControl* added = nullptr;
            for (int i = 0; i < bar->GetControls()->GetCount(); ++i)
                if (std::find(before.begin(), before.end(), bar->GetControls()->GetAt(i)) == before.end())
                    added = bar->GetControls()->GetAt(i);
            CRect client;
            bar->GetClientRect(&client);
            CRect placed = added ? added->GetRect() : CRect();
            if (added && added->IsVisible() && !placed.IsRectEmpty() && placed.right <= client.right) {
                shown = sheet->IsWindowVisible() != FALSE;
                ReadPixels(added);
                step = 2;
                Close();
            }
        }
    }
    // What the screen shows of the bar right after the drop, the sheet still open: ink (pixels
    // unlike their row's background) where the new control and the separators stand.
    int addedInk = -1;
    std::vector<int> separatorInk;  // one per control that begins a group
    void ReadPixels(CTKPControl* added)
    {
        uitest::PumpPending();
        const CRect window = realmouse::WindowRect(bar);
        uitest::DibCanvas canvas(window.Width(), window.Height());
        HDC screen = ::GetDC(nullptr);
        ::BitBlt(canvas.Dc(), 0, 0, window.Width(), window.Height(), screen, window.left, window.top, SRCCOPY);
        ::ReleaseDC(nullptr, screen);
        canvas.SavePng(L"cmdbars-customize-dropped");
        CPoint origin(0, 0);
        bar->ClientToScreen(&origin);
        origin -= window.TopLeft();
        addedInk = Ink(canvas, added->GetRect() + origin);
        CTKPControls* controls = bar->GetControls();
        for (int i = 0; i < controls->GetCount(); ++i) {
            CTKPControl* control = controls->GetAt(i);
            if (i > 0 && control->GetBeginGroup() && control->IsVisible()) {
                // The separator stands in the few pixels before the control.
                CRect before = control->GetRect() + origin;
                separatorInk.push_back(Ink(canvas, CRect(before.left - 6, before.top + 2, before.left, before.bottom - 2)));
            }
        }
    }
    // Pixels of the rectangle that differ from the commonest colour of their row across the bar.
    static int Ink(const uitest::DibCanvas& canvas, const CRect& rect)
    {
        int ink = 0;
        for (int y = rect.top; y < rect.bottom; ++y) {
            std::map<COLORREF, int> counts;
            for (int x = 0; x < canvas.Width(); ++x)
                ++counts[canvas.Pixel(x, y)];
            COLORREF background = counts.begin()->first;
            for (const auto& [color, n] : counts)
                if (n > counts[background])
                    background = color;
            for (int x = rect.left; x < rect.right; ++x)
                if (!uitest::ColorNear(canvas.Pixel(x, y), background, 40))
                    ++ink;
        }
        return ink;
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
    // The bars showcase's toolbar: two icons, then a group of two captioned buttons.
    frame.toolBar->LoadToolBar(9016);
    for (int id : {57664, 57665}) {
        CTKPControl* control = frame.toolBar->GetControls()->Add(TKPCONTROL_BUTTON, id);
        control->SetCaption(id == 57664 ? L"About" : L"Exit");
        control->Style = TKPSTYLE_CAPTION;
        control->BeginGroup = id == 57664;
    }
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
    EXPECT_TRUE(frame.toolBar->GetControls()->FindControl(script.draggedId));
    // Drawn at once: the new button's image or text, and every separator of the bar.
    EXPECT_GT(script.addedInk, 20) << "the dropped command shows as a blank gap";
    for (size_t i = 0; i < script.separatorInk.size(); ++i)
        EXPECT_GT(script.separatorInk[i], 3) << "separator " << i << " is not drawn";
}
