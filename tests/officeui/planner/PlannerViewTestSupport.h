// A planner window on a hidden host for the view tests, the Shift key held
// in the thread's key state, and a host that records registered messages.
#pragma once

#include "officeui/planner/DARAPlannerHelpers.h"
#include "officeui/planner/DARAPlannerManagerCtrl.h"
#include "PlannerTestSupport.h"
#include "UiHarness.h"

#include <gtest/gtest.h>

#include <memory>

#include <string>

// Rectangles in failure messages.
inline std::string Str(const RECT& r)
{
    return "(" + std::to_string(r.left) + ", " + std::to_string(r.top) + ", " + std::to_string(r.right) + ", " +
           std::to_string(r.bottom) + ")";
}

namespace planner_test {

const COLORREF kBack = RGB(200, 120, 40);
const COLORREF kDuration = RGB(220, 0, 0);
// The row of nine o'clock, the first row shown with 30-minute rows.
const int kNineOClockRow = 18;

class PlannerWindow : public ::testing::Test {
protected:
    void TearDown() override { CDARAPlannerManagerCtrl::SetFirstDayOfWeek(-1); }
    void Make(int width, int height, DWORD style = 0)
    {
        m_planner.reset();
        m_host = std::make_unique<uitest::ScopedWindow>(RECT{0, 0, width + 50, height + 50}, WS_POPUP);
        m_planner = std::make_unique<CDARAPlannerManagerCtrl>();
        m_planner->SetRowHeight(16);
        // WS_VSCROLL asks for the planner's scroll bar; without it the view
        // has the whole width.
        m_planner->m_bShowScrollBar = (style & WS_VSCROLL) != 0;
        ASSERT_TRUE(m_planner->Create(WS_CHILD | WS_VISIBLE | style, CRect(0, 0, width, height),
                                      CWnd::FromHandle(m_host->Get()), 100));
    }
    CDARAAppointment* Add(const COleDateTime& start, const COleDateTime& finish, BOOL allDay = FALSE,
                          LPCWSTR text = L"")
    {
        auto* app = new CDARAAppointment;
        app->SetInterval(start, finish);
        app->SetAllDay(allDay);
        app->SetDescription(text);
        app->SetBackgroundColor(kBack);
        app->SetDurationColor(kDuration);
        EXPECT_TRUE(m_planner->AddAppointment(app));
        return app;
    }

    // A mouse message to the planner window at a client point.
    void Send(UINT message, WPARAM wParam, CPoint point) const
    {
        ::SendMessageW(m_planner->GetSafeHwnd(), message, wParam, MAKELPARAM(point.x, point.y));
    }
    // The centre of a shown day's rectangle in the current view.
    CPoint DayCentre(const COleDateTime& day) const
    {
        const CDARAPlannerView* view = m_planner->GetCurrentView();
        const int index = static_cast<int>((day - DARADayOf(view->GetDateStart())).GetDays());
        return view->GetViewRects()[index].CenterPoint();
    }

    std::unique_ptr<uitest::ScopedWindow> m_host;
    std::unique_ptr<CDARAPlannerManagerCtrl> m_planner;
};

// A resource of a multi storage: its name and, when set, its working hours.
class CTestResource : public CDARAAppointmentBaseResourceInfo {
public:
    explicit CTestResource(LPCWSTR name) : m_strName(name) {}
    CString GetDescription() const override { return m_strName; }
    COleDateTime GetWorkStart() const override { return m_dtStart; }
    COleDateTime GetWorkEnd() const override { return m_dtEnd; }
    CString m_strName;
    COleDateTime m_dtStart, m_dtEnd;
};

// The day view's clock stands still at the given time while one lives.
class StoppedClock {
public:
    explicit StoppedClock(const COleDateTime& now) : m_saved(CDARAPlannerViewDay::s_pfnNow)
    {
        Now() = now;
        CDARAPlannerViewDay::s_pfnNow = &Read;
    }
    ~StoppedClock() { CDARAPlannerViewDay::s_pfnNow = m_saved; }
    StoppedClock(const StoppedClock&) = delete;
    StoppedClock& operator=(const StoppedClock&) = delete;

private:
    static COleDateTime& Now()
    {
        static COleDateTime now;
        return now;
    }
    static COleDateTime Read() { return Now(); }
    COleDateTime (*m_saved)();
};

// Holds Shift down in the thread's key state, which GetKeyState reads.
class ScopedShift {
public:
    explicit ScopedShift(bool down) : m_down(down)
    {
        if (m_down)
            Set(0x80);
    }
    ~ScopedShift()
    {
        if (m_down)
            Set(0);
    }

private:
    static void Set(BYTE state)
    {
        BYTE keys[256] = {};
        ::GetKeyboardState(keys);
        keys[VK_SHIFT] = keys[VK_LSHIFT] = state;
        ::SetKeyboardState(keys);
    }
    bool m_down;
};

// Subclasses a window to count one registered message and answer it (with
// 1 unless told otherwise; only for the given wParam when one is given, else 0).
class ClickCatcher {
public:
    ClickCatcher(HWND hwnd, UINT message, int refuseOnly = -1, LRESULT answer = 1)
        : m_hwnd(hwnd), m_message(message), m_refuseOnly(refuseOnly), m_answer(answer)
    {
        s_current = this;
        m_old = reinterpret_cast<WNDPROC>(
            ::SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ClickCatcher::Proc)));
    }
    ~ClickCatcher()
    {
        ::SetWindowLongPtrW(m_hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_old));
        s_current = nullptr;
    }
    int Count() const { return m_count; }
    WPARAM LastWParam() const { return m_wParam; }

private:
    static LRESULT CALLBACK Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
    {
        ClickCatcher* self = s_current;
        if (self && message == self->m_message) {
            ++self->m_count;
            self->m_wParam = wParam;
            return self->m_refuseOnly < 0 || static_cast<int>(wParam) == self->m_refuseOnly ? self->m_answer : 0;
        }
        return ::CallWindowProcW(self ? self->m_old : ::DefWindowProcW, hwnd, message, wParam, lParam);
    }
    static inline ClickCatcher* s_current = nullptr;
    HWND m_hwnd;
    UINT m_message;
    int m_refuseOnly;
    LRESULT m_answer;
    WNDPROC m_old = nullptr;
    int m_count = 0;
    WPARAM m_wParam = 0;
};

}  // namespace planner_test
