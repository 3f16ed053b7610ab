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
    CRect addedRect;          // where the dropped control stands (bar client)
    // With removeId set, that control is first dragged off the bar onto the sheet.
    int removeId = 0;
    bool removed = false;
    int removedWidth = -1, barWidthBefore = -1, barWidthAfter = -1;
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
            if (removeId && !removed) {
                CTKPControl* control = bar->GetControls()->FindControl(removeId);
                if (!control)
                    return;
                CRect rect = control->GetRect();
                bar->ClientToScreen(&rect);
                removedWidth = rect.Width();
                barWidthBefore = realmouse::WindowRect(bar).Width();
                controlsBefore = bar->GetControls()->GetCount();
                step = 10;
                realmouse::Drag(rect.CenterPoint(), realmouse::WindowRect(sheet).CenterPoint());
                return;
            }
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
        if (step == 10 && bar->GetControls()->GetCount() < controlsBefore && !::GetCapture()) {
            // What the user sees of the bar while the sheet stays open.
            uitest::PumpPending();
            barWidthAfter = realmouse::WindowRect(bar).Width();
            removed = true;
            step = 0;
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
                addedRect = placed;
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

// The bars showcase's toolbar: two icons, then a group of two captioned buttons.
void ShowShowcaseToolBar(CCommandFrame& frame)
{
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
}

}  // namespace

TEST(CustomizeRealInput, ACommandDraggedFromTheSheetShowsOnTheToolbarAtOnce)
{
    if (!uitest::RealInputAvailable())
        GTEST_SKIP() << "no display: real input needs Xvfb";
    BarsApp();
    CCommandFrame frame(CRect(100, 80, 700, 520));
    ShowShowcaseToolBar(frame);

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

// A screen shot of the rectangle (client coordinates of the window).
static std::vector<COLORREF> ShotOf(CWnd* window, CRect rect)
{
    window->ClientToScreen(&rect);
    uitest::DibCanvas canvas(rect.Width(), rect.Height());
    HDC screen = ::GetDC(nullptr);
    ::BitBlt(canvas.Dc(), 0, 0, rect.Width(), rect.Height(), screen, rect.left, rect.top, SRCCOPY);
    ::ReleaseDC(nullptr, screen);
    std::vector<COLORREF> pixels;
    for (int y = 0; y < rect.Height(); ++y)
        for (int x = 0; x < rect.Width(); ++x)
            pixels.push_back(canvas.Pixel(x, y));
    return pixels;
}

// A command dragged off the toolbar while the sheet is open leaves no gap: the bar narrows at
// once. When the sheet closes, the control dropped last loses its selection frame on screen.
TEST(CustomizeRealInput, ARemovedCommandLeavesNoGapAndTheSelectionGoesWithTheSheet)
{
    if (!uitest::RealInputAvailable())
        GTEST_SKIP() << "no display: real input needs Xvfb";
    BarsApp();
    CCommandFrame frame(CRect(100, 80, 700, 520));
    ShowShowcaseToolBar(frame);

    CTKPCustomizeSheet sheet(frame.GetCommandBars(), 1);
    sheet.GetCommandsPage()->m_categories.AddCategories(128);
    SheetScript script;
    script.sheet = &sheet;
    script.bar = frame.toolBar;
    script.menu = frame.menuBar;
    script.removeId = 57665;  // "Exit"
    SheetScript::s_running = &script;
    const UINT_PTR timer = ::SetTimer(nullptr, 0, 50, &SheetScript::OnTimer);
    sheet.DoModal();
    ::KillTimer(nullptr, timer);
    SheetScript::s_running = nullptr;
    if (CTKPMouseTracker* tracker = CTKPMouseTracker::GetIfAny())
        tracker->CloseAllTracking();

    ASSERT_FALSE(script.timedOut) << "step " << script.step;
    EXPECT_FALSE(frame.toolBar->GetControls()->FindControl(57665));
    ASSERT_GT(script.removedWidth, 0);
    EXPECT_EQ(script.barWidthAfter, script.barWidthBefore - script.removedWidth)
        << "the removed command's place stays as a blank gap";

    // The bar as the screen shows it after the sheet closed, and as it paints itself afresh.
    uitest::PumpPending();
    ASSERT_FALSE(script.addedRect.IsRectEmpty());
    const std::vector<COLORREF> left = ShotOf(frame.toolBar, script.addedRect);
    frame.toolBar->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    uitest::PumpPending();
    const std::vector<COLORREF> fresh = ShotOf(frame.toolBar, script.addedRect);
    ASSERT_EQ(left.size(), fresh.size());
    int stale = 0;
    for (size_t i = 0; i < left.size(); ++i)
        if (!uitest::ColorNear(left[i], fresh[i], 8))
            ++stale;
    EXPECT_EQ(stale, 0) << "the dropped control keeps its selection frame after the sheet closed";
}
