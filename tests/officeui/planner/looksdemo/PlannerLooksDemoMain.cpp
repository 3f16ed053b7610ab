// A small program that shows the planner's day view in each look: top left
// the plain look, top right XP, bottom left 2003, bottom right 2007. Each
// shows two days, the second of them today at 10:30 (the clock stands
// still), so that the time scale carries the current-time marker; an
// all-day conference, a meeting and a selected appointment.
// Run with "--styles MODULE" it shows the 2007 look in each of the style
// module's four styles instead: Blue, Black (top), Aqua, Silver (bottom).
#include "officeui/planner/DARAPlannerManagerCtrl.h"
#include "officeui/visualmanagers/DARAVisualManager2003.h"
#include "officeui/visualmanagers/DARAVisualManager2007.h"
#include "officeui/visualmanagers/DARAVisualManagerXP.h"

#include "DemoHost.h"
#include "StyleModuleArgument.h"
#include "PlannerDemoAppointment.h"
#include "DemoWindow.h"

namespace {

COleDateTime T(int day, int hour, int minute = 0) { return COleDateTime(2023, 5, day, hour, minute, 0); }

COleDateTime DemoNow() { return T(9, 10, 30); }

// A planner window that paints in a look of its own: the look becomes the
// current one for its paint.
class CLookedPlanner : public CDARAPlannerManagerCtrl {
public:
    explicit CLookedPlanner(CRuntimeClass* pLook) : m_pLook(pLook) {}

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_PAINT &&
            CDARAVisualManager::GetInstance()->GetRuntimeClass() != m_pLook)
            CDARAVisualManager::ChangeVisualManager(m_pLook);
        return CDARAPlannerManagerCtrl::WindowProc(message, wParam, lParam);
    }

private:
    CRuntimeClass* m_pLook;
};

// A planner window that paints in the 2007 look in one style of the style
// module: the style becomes the current one for its paint.
class CStyledPlanner : public CLookedPlanner {
public:
    CStyledPlanner(HINSTANCE hModule, int nStyle)
        : CLookedPlanner(RUNTIME_CLASS(CDARAVisualManager2007)), m_hModule(hModule), m_nStyle(nStyle)
    {
    }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_PAINT) {
            if (!DYNAMIC_DOWNCAST(CDARAVisualManager2007, CDARAVisualManager::GetInstance()))
                CDARAVisualManager::ChangeVisualManager(RUNTIME_CLASS(CDARAVisualManager2007));
            SelectStyleFromModule(m_hModule, m_nStyle);
        }
        return CLookedPlanner::WindowProc(message, wParam, lParam);
    }

private:
    HINSTANCE m_hModule;
    int m_nStyle;
};

CDARAAppointment* FindDemo(CDARAPlannerManagerCtrl& planner, LPCWSTR text)
{
    CDARAAppointmentArray all;
    planner.GetStorage()->QueryAll(all);
    for (INT_PTR i = 0; i < all.GetSize(); ++i)
        if (all[i]->GetDescription() == text)
            return all[i];
    return nullptr;
}

BOOL MakePlanner(CDARAPlannerManagerCtrl& planner, CWnd& host, const CRect& rect, UINT id)
{
    planner.SetRowHeight(16);
    // The scroll bar would paint in whichever look painted last.
    planner.m_bShowScrollBar = FALSE;
    if (!planner.Create(WS_CHILD | WS_VISIBLE, rect, &host, id))
        return FALSE;
    planner.SetDateInterval(T(8, 0), T(9, 0), FALSE);
    AddDemoAppointment(planner, T(8, 0), T(9, 0), L"Conference", RGB(230, 190, 230), TRUE);
    AddDemoAppointment(planner, T(8, 9), T(8, 10), L"Team meeting", RGB(255, 220, 140));
    AddDemoAppointment(planner, T(9, 13), T(9, 14, 30), L"Review", RGB(200, 210, 255), FALSE, TRUE);
    // Off the rows, with its times before the text and two images (reminder, private).
    AddDemoAppointment(planner, T(9, 10, 20), T(9, 11, 40), L"Call", RGB(190, 230, 190));
    if (CDARAAppointment* call = FindDemo(planner, L"Call")) {
        call->AddImage(2);
        call->AddImage(3);
    }
    // The adds only queried the days: the appointments are placed here.
    planner.AdjustLayout(TRUE);
    // From 7:00, so that the marker at 10:30 is in view.
    planner.GetCurrentView()->OnVScroll(SB_THUMBPOSITION, 7);
    return TRUE;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, LPWSTR, int)
{
    CDARAPlannerViewDay::s_pfnNow = &DemoNow;
    DemoHost host;
    if (!host.Make(L"planner looks", 1000, 700))
        return 1;
    if (const HINSTANCE module = StyleModuleFromCommandLine()) {
        CStyledPlanner blue(module, 0), black(module, 1), aqua(module, 2), silver(module, 3);
        if (!MakePlanner(blue, host, CRect(0, 0, 500, 350), 100) ||
            !MakePlanner(black, host, CRect(500, 0, 1000, 350), 101) ||
            !MakePlanner(aqua, host, CRect(0, 350, 500, 700), 102) ||
            !MakePlanner(silver, host, CRect(500, 350, 1000, 700), 103))
            return 1;
        host.Invalidate();
        return uitest::RunDemoLoop();
    }
    CLookedPlanner plain(RUNTIME_CLASS(CDARAVisualManager)), xp(RUNTIME_CLASS(CDARAVisualManagerXP)),
        look2003(RUNTIME_CLASS(CDARAVisualManager2003)), look2007(RUNTIME_CLASS(CDARAVisualManager2007));
    if (!MakePlanner(plain, host, CRect(0, 0, 500, 350), 100) || !MakePlanner(xp, host, CRect(500, 0, 1000, 350), 101) ||
        !MakePlanner(look2003, host, CRect(0, 350, 500, 700), 102) ||
        !MakePlanner(look2007, host, CRect(500, 350, 1000, 700), 103))
        return 1;
    host.Invalidate();
    return uitest::RunDemoLoop();
}
