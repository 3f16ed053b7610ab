// Appointments dragged within the planner window's day views: the preview
// that follows the drag, a drop onto the all-day area, a drop into another
// resource's column, Escape, scrolling while the drag rests near an edge,
// and a drop on a day of the planner's calendar.
#include "officeui/planner/DARAPlannerHelpers.h"
#include "officeui/planner/DARAPlannerManagerCtrl.h"
#include "PlannerTestSeries.h"
#include "PlannerTestSupport.h"
#include "PlannerViewTestSupport.h"
#include "UiHarness.h"

#include "classlib/MemFile.h"
#include "officeui/controls/DARACalendarBar.h"
#include "officeui/foundation/DARAGlobals.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

using planner_test::CTestResource;
using planner_test::kBack;
using planner_test::PlannerWindow;

// A planner window whose drag loop is the test's: it gets the dragged data
// and plays the drop target's calls as the system's loop would.
class CScriptedPlanner : public CDARAPlannerManagerCtrl {
public:
    std::function<DROPEFFECT(COleDataObject&, DROPEFFECT)> m_loop;

protected:
    DROPEFFECT DoDragDrop(COleDataSource& source, DROPEFFECT allowed) override
    {
        COleDataObject data;
        data.Attach(static_cast<LPDATAOBJECT>(source.GetInterface(&IID_IDataObject)), FALSE);
        return m_loop ? m_loop(data, allowed) : DROPEFFECT_NONE;
    }
};


// The first row shown: 9:00 with rows of 30 minutes.
using planner_test::kNineOClockRow;

class PlannerDayDrag : public PlannerWindow {
protected:
    void MakeScripted(int width = 400, int height = 420)
    {
        m_host = std::make_unique<uitest::ScopedWindow>(RECT{0, 0, width + 50, height + 50}, WS_POPUP);
        m_scripted = new CScriptedPlanner;
        m_planner.reset(m_scripted);
        m_planner->SetRowHeight(16);
        ASSERT_TRUE(m_planner->Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, width, height),
                                      CWnd::FromHandle(m_host->Get()), 100));
        m_planner->SetTimeDelta(1, FALSE);  // 30-minute rows
        m_planner->SetDate(D(2023, 5, 8), FALSE);
    }
    // An appointment of the day, scrolled into view.
    CDARAAppointment* AddShown(const COleDateTime& start, const COleDateTime& finish)
    {
        CDARAAppointment* app = Add(start, finish, FALSE, L"M");
        Day()->OnVScroll(SB_THUMBPOSITION, kNineOClockRow);
        return app;
    }
    CDARAPlannerViewDay* Day() const { return static_cast<CDARAPlannerViewDay*>(m_planner->GetCurrentView()); }
    // Presses on the appointment and moves past the drag threshold: the
    // drag loop runs inside.
    void Drag(CDARAAppointment* app, const COleDateTime& day)
    {
        const CPoint from = app->GetRectDraw(day).CenterPoint();
        const HWND hwnd = m_planner->GetSafeHwnd();
        ::SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(from.x, from.y));
        ::SendMessageW(hwnd, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(from.x + 20, from.y + 20));
        ::SendMessageW(hwnd, WM_LBUTTONUP, 0, MAKELPARAM(from.x + 20, from.y + 20));
    }
    // A point of the area in the column of the point x.
    CPoint FindArea(int x, int area) const
    {
        for (int y = 0; y < Day()->GetRect().bottom; ++y)
            if (Day()->HitTestArea(CPoint(x, y)) == area)
                return CPoint(x, y + 2);
        return CPoint(-1, -1);
    }
    // Every stored appointment, of every resource.
    std::vector<CDARAAppointment*> All() const
    {
        CDARAAppointmentArray all;
        auto* multi = dynamic_cast<CDARAAppointmentBaseMultiStorage*>(m_planner->GetStorage());
        const UINT current = multi ? multi->GetCurrentResourceID() : 0;
        if (multi)
            multi->SetCurrentResourceID(0);
        m_planner->GetStorage()->QueryAll(all);
        if (multi)
            multi->SetCurrentResourceID(current);
        return std::vector<CDARAAppointment*>(all.GetData(), all.GetData() + all.GetSize());
    }
    // Pixels of the appointments' colour in the rectangle, as the view
    // paints now.
    int BackPixels(const CRect& rect) const
    {
        const CRect client(0, 0, 400, 420);
        uitest::DibCanvas canvas(client.Width(), client.Height());
        Day()->OnPaint(CDC::FromHandle(canvas.Dc()), client);
        return canvas.CountColor(rect, kBack);
    }

    // Planner data of one appointment, offered by the source as a drag
    // would offer it.
    static bool Offer(COleDataSource& source, COleDataObject& data, const COleDateTime& start,
                      const COleDateTime& finish, LPCWSTR text)
    {
        CDARAAppointment app;
        app.SetInterval(start, finish);
        app.SetDescription(text);
        CDARAAppointmentArray apps;
        apps.Add(&app);
        CSharedFile file(GMEM_MOVEABLE | GMEM_DDESHARE, 4096);
        if (!CDARAPlannerManagerCtrl::SerializeAppointmentsToFile(&file, apps))
            return false;
        source.CacheGlobalData(CDARAPlannerManagerCtrl::GetClipboardFormat(), file.Detach());
        data.Attach(static_cast<LPDATAOBJECT>(source.GetInterface(&IID_IDataObject)), FALSE);
        return true;
    }

    CScriptedPlanner* m_scripted = nullptr;
};

}  // namespace

TEST_F(PlannerDayDrag, DropOnTheAllDayAreaMakesItAllDay)
{
    MakeScripted();
    m_planner->SetDrawFlags(4, FALSE);  // selected ones keep their colour
    CDARAAppointment* app = AddShown(D(2023, 5, 8, 10), D(2023, 5, 8, 11));
    const CRect before = app->GetRectDraw(D(2023, 5, 8));
    ASSERT_FALSE(before.IsRectEmpty());
    ASSERT_GT(BackPixels(before), 50);
    const CPoint allDay = FindArea(before.CenterPoint().x, CDARAPlannerView::HT_AllDay);
    ASSERT_GE(allDay.y, 0);
    int previews = -1, atOrigin = -1, inPreview = -1;
    BOOL previewAllDay = FALSE;
    m_scripted->m_loop = [&](COleDataObject& data, DROPEFFECT allowed) -> DROPEFFECT {
        const DROPEFFECT effect = m_planner->OnDragEnter(&data, MK_LBUTTON, allDay) & allowed;
        const CDARAAppointmentArray& preview = Day()->GetDragAppointments();
        previews = static_cast<int>(preview.GetSize());
        if (previews == 1) {
            previewAllDay = preview[0]->IsAllDay();
            inPreview = BackPixels(preview[0]->GetRectDraw(D(2023, 5, 8)));
        }
        atOrigin = BackPixels(before);  // the moved original is not drawn
        return m_planner->OnDrop(&data, effect, allDay) ? effect : DROPEFFECT_NONE;
    };
    Drag(app, D(2023, 5, 8));
    EXPECT_EQ(1, previews);
    EXPECT_TRUE(previewAllDay);
    EXPECT_GT(inPreview, 50);
    EXPECT_EQ(0, atOrigin);

    const std::vector<CDARAAppointment*> all = All();
    ASSERT_EQ(1u, all.size());
    EXPECT_TRUE(all[0]->IsAllDay());
    EXPECT_EQ(D(2023, 5, 8), all[0]->GetStart());
    EXPECT_EQ(L"M", all[0]->GetDescription());
    // The selection covers the first row of the day it landed on.
    EXPECT_EQ(D(2023, 5, 8), Day()->GetSelectionStart());
    EXPECT_EQ(COleDateTime(2023, 5, 8, 0, 29, 59), Day()->GetSelectionEnd());
    EXPECT_EQ(0, Day()->GetDragAppointments().GetSize());
    EXPECT_FALSE(m_planner->IsDragging());

    // Back into the rows it becomes a timed appointment at the row dropped on.
    CDARAAppointment* allDayApp = m_planner->GetQueryedAppointments()[0];
    m_planner->SelectAppointment(allDayApp, TRUE, FALSE);
    const CRect bar = allDayApp->GetRectDraw(D(2023, 5, 8));
    const CPoint row = CPoint(bar.CenterPoint().x, before.top + 2);
    const COleDateTime rowTime = Day()->GetDateFromPoint(row);
    m_scripted->m_loop = [&](COleDataObject& data, DROPEFFECT allowed) -> DROPEFFECT {
        const DROPEFFECT effect = m_planner->OnDragEnter(&data, MK_LBUTTON, row) & allowed;
        return m_planner->OnDrop(&data, effect, row) ? effect : DROPEFFECT_NONE;
    };
    Drag(allDayApp, D(2023, 5, 8));
    const std::vector<CDARAAppointment*> back = All();
    ASSERT_EQ(1u, back.size());
    EXPECT_FALSE(back[0]->IsAllDay());
    EXPECT_EQ(rowTime, back[0]->GetStart());
    EXPECT_EQ(D(2023, 5, 8, 10), rowTime);
}

// While a move is on its way the moved appointment keeps its place in the
// layout: the preview beside it shares the day's columns with it.
TEST_F(PlannerDayDrag, TheMovedAppointmentKeepsItsPlaceWhileThePreviewIsLaidOut)
{
    MakeScripted();
    CDARAAppointment* app = AddShown(D(2023, 5, 8, 10), D(2023, 5, 8, 11));
    const CRect before = app->GetRectDraw(D(2023, 5, 8));
    const CPoint to(before.CenterPoint().x, before.CenterPoint().y + Day()->GetRowHeight());  // 30 minutes on
    CRect preview, original;
    m_scripted->m_loop = [&](COleDataObject& data, DROPEFFECT) -> DROPEFFECT {
        m_planner->OnDragEnter(&data, MK_LBUTTON, to);
        const CDARAAppointmentArray& shown = Day()->GetDragAppointments();
        if (shown.GetSize() == 1)
            preview = shown[0]->GetRectDraw(D(2023, 5, 8));
        original = app->GetRectDraw(D(2023, 5, 8));
        m_planner->OnDragLeave();
        return DROPEFFECT_NONE;
    };
    Drag(app, D(2023, 5, 8));
    ASSERT_FALSE(preview.IsRectEmpty());
    EXPECT_EQ(before.left, original.left);
    EXPECT_LT(original.right, before.right);  // narrowed: the preview overlaps it
    EXPECT_GT(preview.left, before.left);     // in the next column
}

// An occurrence dragged to another time of its day stays one of its series,
// an exception at its new place: no second appointment is made, and the
// parent is asked about it where it goes.
TEST_F(PlannerDayDrag, AnOccurrenceMovedStaysOneOfItsSeries)
{
    MakeScripted();
    auto* pattern = new CDARAAppointment;
    MakeDailyPattern(*pattern, COleDateTimeSpan(0, 10, 0, 0), COleDateTimeSpan(0, 11, 0, 0));
    pattern->SetDescription(L"Daily");
    pattern->SetBackgroundColor(kBack);
    ASSERT_TRUE(m_planner->AddAppointment(pattern));
    Day()->OnVScroll(SB_THUMBPOSITION, kNineOClockRow);
    ASSERT_EQ(1, m_planner->GetQueryedAppointments().GetSize());
    CDARAAppointment* occurrence = m_planner->GetQueryedAppointments()[0];
    ASSERT_TRUE(occurrence->IsRecurrenceClone());
    const CRect bar = occurrence->GetRectDraw(D(2023, 5, 8));
    // Where the press lands, and two hours further down.
    const COleDateTime pressed = Day()->GetDateFromPoint(bar.CenterPoint());
    CPoint to(bar.CenterPoint().x, bar.CenterPoint().y);
    while (to.y < Day()->GetRect().bottom && Day()->GetDateFromPoint(to) < pressed + COleDateTimeSpan(0, 2, 0, 0))
        ++to.y;
    ASSERT_EQ(pressed + COleDateTimeSpan(0, 2, 0, 0), Day()->GetDateFromPoint(to));
    static COleDateTime s_asked;
    static WNDPROC s_old;
    s_asked = COleDateTime();
    s_old = reinterpret_cast<WNDPROC>(::SetWindowLongPtrW(
        m_host->Get(), GWLP_WNDPROC,
        reinterpret_cast<LONG_PTR>(+[](HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
            if (message == CDARAPlannerManagerCtrl::DARA_PLANNER_BEFORE_UPDATE_APPOINTMENT && lParam)
                s_asked = reinterpret_cast<const CDARAAppointment*>(lParam)->GetStart();
            return ::CallWindowProcW(s_old, hwnd, message, wParam, lParam);
        })));
    m_scripted->m_loop = [&](COleDataObject& data, DROPEFFECT allowed) -> DROPEFFECT {
        const DROPEFFECT effect = m_planner->OnDragEnter(&data, MK_LBUTTON, to) & allowed;
        return m_planner->OnDrop(&data, effect, to) ? effect : DROPEFFECT_NONE;
    };
    // The drag begins a little off the press, past the threshold.
    const HWND hwnd = m_planner->GetSafeHwnd();
    const CPoint from = bar.CenterPoint();
    ::SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(from.x, from.y));
    ::SendMessageW(hwnd, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(from.x + 20, from.y));
    ::SendMessageW(hwnd, WM_LBUTTONUP, 0, MAKELPARAM(from.x + 20, from.y));
    ::SetWindowLongPtrW(m_host->Get(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(s_old));
    EXPECT_EQ(D(2023, 5, 8, 12), s_asked);
    const CDARAAppointmentArray& shown = m_planner->GetQueryedAppointments();
    ASSERT_EQ(1, shown.GetSize());
    EXPECT_TRUE(shown[0]->IsRecurrenceClone());
    EXPECT_EQ(D(2023, 5, 8, 12), shown[0]->GetStart());
    EXPECT_EQ(D(2023, 5, 8, 13), shown[0]->GetFinish());
}

TEST_F(PlannerDayDrag, EscapeLeavesEverythingAsItWas)
{
    MakeScripted();
    CDARAAppointment* app = AddShown(D(2023, 5, 8, 10), D(2023, 5, 8, 11));
    const CRect before = app->GetRectDraw(D(2023, 5, 8));
    const CPoint later(before.CenterPoint().x, before.bottom + 40);
    int previews = -1;
    COleDateTime previewStart;
    m_scripted->m_loop = [&](COleDataObject& data, DROPEFFECT allowed) -> DROPEFFECT {
        m_planner->OnDragEnter(&data, MK_LBUTTON, later);
        previews = static_cast<int>(Day()->GetDragAppointments().GetSize());
        if (previews == 1)
            previewStart = Day()->GetDragAppointments()[0]->GetStart();
        // The user presses Escape: the drop source cancels, the target hears the drag leave.
        COleDropSource source;
        if (source.QueryContinueDrag(TRUE, MK_LBUTTON) != DRAGDROP_S_CANCEL)
            return allowed;
        m_planner->OnDragLeave();
        return DROPEFFECT_NONE;
    };
    Drag(app, D(2023, 5, 8));
    EXPECT_EQ(1, previews);
    EXPECT_GT(previewStart, D(2023, 5, 8, 11));
    EXPECT_EQ(0, Day()->GetDragAppointments().GetSize());
    EXPECT_FALSE(m_planner->IsDragging());
    EXPECT_EQ(CDARAPlannerManagerCtrl::OPERATION_NONE, m_planner->GetChangeOperation());
    const std::vector<CDARAAppointment*> all = All();
    ASSERT_EQ(1u, all.size());
    EXPECT_EQ(D(2023, 5, 8, 10), all[0]->GetStart());
    EXPECT_EQ(D(2023, 5, 8, 11), all[0]->GetFinish());
    EXPECT_GT(BackPixels(before), 50);  // drawn where it was
}

TEST_F(PlannerDayDrag, ResourceColumnGivesItsResource)
{
    MakeScripted(500, 420);
    auto* storage = new CDARAAppointmentMultiStorage;
    storage->AddStorage(1, new CDARAAppointmentStorage, new CTestResource(L"Anna"));
    storage->AddStorage(2, new CDARAAppointmentStorage, new CTestResource(L"Bob"));
    ASSERT_TRUE(m_planner->SetStorage(storage));
    ASSERT_TRUE(m_planner->SetType(CDARAPlannerManagerCtrl::VIEW_MULTI, FALSE));
    m_planner->SetDateInterval(D(2023, 5, 8), D(2023, 5, 8), FALSE);
    auto* view = static_cast<CDARAPlannerViewMulti*>(m_planner->GetCurrentView());
    auto* app = new CDARAAppointment;
    app->SetInterval(D(2023, 5, 8, 10), D(2023, 5, 8, 11));
    app->SetResourceID(1);
    app->SetBackgroundColor(kBack);
    ASSERT_TRUE(m_planner->AddAppointment(app));
    view->OnVScroll(SB_THUMBPOSITION, kNineOClockRow);
    ASSERT_EQ(1u, view->GetCurrentResourceID());
    const CRect annaBar = app->GetRectDraw(D(2023, 5, 8));
    const CRect bobColumn = view->GetResource(1).m_arDayRects[0];
    const CPoint target(bobColumn.CenterPoint().x, annaBar.CenterPoint().y);
    ASSERT_EQ(2u, view->GetResourceIDFromPoint(target));
    UINT previewResource = 0;
    m_scripted->m_loop = [&](COleDataObject& data, DROPEFFECT allowed) -> DROPEFFECT {
        const DROPEFFECT effect = m_planner->OnDragEnter(&data, MK_LBUTTON, target) & allowed;
        if (view->GetDragAppointments().GetSize() == 1)
            previewResource = view->GetDragAppointments()[0]->GetResourceID();
        return m_planner->OnDrop(&data, effect, target) ? effect : DROPEFFECT_NONE;
    };
    planner_test::ClickCatcher changed(m_host->Get(), CDARAPlannerManagerCtrl::DARA_PLANNER_RESOURCEID_CHANGED);
    // The order in which the parent hears of the drop and of the resource.
    static std::vector<UINT> s_heard;
    static WNDPROC s_before;
    s_heard.clear();
    s_before = reinterpret_cast<WNDPROC>(::SetWindowLongPtrW(
        m_host->Get(), GWLP_WNDPROC,
        reinterpret_cast<LONG_PTR>(+[](HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
            if (message == CDARAPlannerManagerCtrl::DARA_PLANNER_DROP_APPOINTMENTS ||
                message == CDARAPlannerManagerCtrl::DARA_PLANNER_RESOURCEID_CHANGED)
                s_heard.push_back(message);
            return ::CallWindowProcW(s_before, hwnd, message, wParam, lParam);
        })));
    Drag(app, D(2023, 5, 8));
    ::SetWindowLongPtrW(m_host->Get(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(s_before));
    EXPECT_EQ((std::vector<UINT>{CDARAPlannerManagerCtrl::DARA_PLANNER_DROP_APPOINTMENTS,
                                 CDARAPlannerManagerCtrl::DARA_PLANNER_RESOURCEID_CHANGED}),
              s_heard);
    EXPECT_EQ(2u, previewResource);
    const std::vector<CDARAAppointment*> all = All();
    ASSERT_EQ(1u, all.size());
    EXPECT_EQ(2u, all[0]->GetResourceID());
    EXPECT_EQ(D(2023, 5, 8, 10), all[0]->GetStart());
    EXPECT_EQ(2u, view->GetCurrentResourceID());
    EXPECT_EQ(1, changed.Count());
    const CRect bobBar = m_planner->GetQueryedAppointments()[0]->GetRectDraw(D(2023, 5, 8));
    EXPECT_GE(bobBar.left, bobColumn.left);
}

TEST_F(PlannerDayDrag, RestingNearAnEdgeScrollsTheRows)
{
    MakeScripted();
    CDARAAppointment* app = AddShown(D(2023, 5, 8, 10), D(2023, 5, 8, 11));
    const CRect rows = Day()->GetRect();
    const int x = app->GetRectDraw(D(2023, 5, 8)).CenterPoint().x;
    const CPoint bottom(x, rows.bottom - 3), middle(x, rows.CenterPoint().y), top(x, rows.top + 3);
    // Every call in the band past the first scrolls: no waiting between lines.
    struct Pace {
        UINT delay = CDARADropTarget::nScrollDelay, interval = CDARADropTarget::nScrollInterval;
        Pace() { CDARADropTarget::nScrollDelay = CDARADropTarget::nScrollInterval = 0; }
        ~Pace()
        {
            CDARADropTarget::nScrollDelay = delay;
            CDARADropTarget::nScrollInterval = interval;
        }
    } pace;
    CDARADropTarget& target = m_planner->GetDropTarget();
    CWnd* wnd = m_planner.get();
    std::vector<int> offsets;
    COleDateTime previewBefore, previewAfter;
    const DROPEFFECT scrollMove = DROPEFFECT_SCROLL | DROPEFFECT_MOVE;
    m_scripted->m_loop = [&](COleDataObject& data, DROPEFFECT) -> DROPEFFECT {
        offsets.push_back(Day()->GetScrollOffset());
        target.OnDragEnter(wnd, &data, MK_LBUTTON, bottom);
        // Coming into the band: no line yet.
        EXPECT_EQ(scrollMove, target.OnDragScroll(wnd, MK_LBUTTON, bottom));
        EXPECT_EQ(static_cast<UINT>(MAKEWORD(0xFF, SB_LINEDOWN)), target.GetScrollCode());
        EXPECT_EQ(offsets[0], Day()->GetScrollOffset());
        if (Day()->GetDragAppointments().GetSize() == 1)
            previewBefore = Day()->GetDragAppointments()[0]->GetStart();
        EXPECT_EQ(scrollMove, target.OnDragScroll(wnd, MK_LBUTTON, bottom));
        EXPECT_EQ(scrollMove, target.OnDragScroll(wnd, MK_LBUTTON, bottom));
        offsets.push_back(Day()->GetScrollOffset());
        if (Day()->GetDragAppointments().GetSize() == 1)
            previewAfter = Day()->GetDragAppointments()[0]->GetStart();
        // Away from the edges the scrolling stops; Ctrl asks for a copy.
        EXPECT_EQ(static_cast<DROPEFFECT>(DROPEFFECT_NONE), target.OnDragScroll(wnd, MK_LBUTTON, middle));
        EXPECT_EQ(static_cast<UINT>(CDARADropTarget::kNoScroll), target.GetScrollCode());
        target.OnDragOver(wnd, &data, MK_LBUTTON, middle);
        offsets.push_back(Day()->GetScrollOffset());
        EXPECT_EQ(static_cast<DROPEFFECT>(DROPEFFECT_SCROLL | DROPEFFECT_COPY),
                  target.OnDragScroll(wnd, MK_LBUTTON | MK_CONTROL, top));
        EXPECT_EQ(static_cast<UINT>(MAKEWORD(0xFF, SB_LINEUP)), target.GetScrollCode());
        target.OnDragScroll(wnd, MK_LBUTTON, top);
        offsets.push_back(Day()->GetScrollOffset());
        target.OnDragLeave(wnd);
        EXPECT_EQ(static_cast<UINT>(CDARADropTarget::kNoScroll), target.GetScrollCode());
        return DROPEFFECT_NONE;
    };
    Drag(app, D(2023, 5, 8));
    ASSERT_EQ(4u, offsets.size());
    EXPECT_EQ(offsets[0] + 2, offsets[1]);
    EXPECT_EQ(offsets[1], offsets[2]);
    EXPECT_EQ(offsets[2] - 1, offsets[3]);
    // Two rows of 30 minutes scrolled under the resting pointer.
    EXPECT_NEAR(60.0, (previewAfter - previewBefore).GetTotalMinutes(), 0.01);
    EXPECT_FALSE(m_planner->IsDragScrolling());

    // At the last row there is nothing to scroll down to.
    m_planner->SendMessage(WM_VSCROLL, SB_BOTTOM);
    EXPECT_FALSE(Day()->CanScroll(SB_LINEDOWN));
    EXPECT_TRUE(Day()->CanScroll(SB_LINEUP));
    // A view with rows to scroll takes any side of its band; one with no line up or down
    // in it moves nothing.
    EXPECT_TRUE(m_planner->OnScroll(MAKEWORD(SB_LINEUP, 0xFF), 0, FALSE));
    const int offset = Day()->GetScrollOffset();
    EXPECT_TRUE(m_planner->OnScroll(MAKEWORD(SB_LINEUP, 0xFF), 0, TRUE));
    EXPECT_EQ(offset, Day()->GetScrollOffset());
}

// While a drop's appointments land, the parent can read where they land.
TEST_F(PlannerDayDrag, TheParentHearsOfADropWhileItsDateIsKnown)
{
    MakeScripted();
    CDARAAppointment* app = AddShown(D(2023, 5, 8, 10), D(2023, 5, 8, 11));
    const CRect bar = app->GetRectDraw(D(2023, 5, 8));
    const CPoint to(bar.CenterPoint().x, bar.bottom + 3 * 16);
    const COleDateTime toTime = Day()->GetDateFromPoint(to);
    ASSERT_NE(0.0, toTime.m_dt);
    // The parent reads the window's drop date when it hears of the drop.
    // By then the window lists the appointment where it landed.
    static CDARAPlannerManagerCtrl* s_planner;
    static COleDateTime s_heard, s_listed;
    static WNDPROC s_old;
    s_planner = m_planner.get();
    s_heard = s_listed = COleDateTime();
    s_old = reinterpret_cast<WNDPROC>(::SetWindowLongPtrW(
        m_host->Get(), GWLP_WNDPROC,
        reinterpret_cast<LONG_PTR>(+[](HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
            if (message == CDARAPlannerManagerCtrl::DARA_PLANNER_DROP_APPOINTMENTS) {
                s_heard = s_planner->m_dtDrop;
                const CDARAAppointmentArray& listed = s_planner->GetQueryedAppointments();
                if (listed.GetSize() == 1)
                    s_listed = listed[0]->GetStart();
            }
            return ::CallWindowProcW(s_old, hwnd, message, wParam, lParam);
        })));
    m_scripted->m_loop = [&](COleDataObject& data, DROPEFFECT allowed) -> DROPEFFECT {
        const DROPEFFECT effect = m_planner->OnDragEnter(&data, MK_LBUTTON, to) & allowed;
        return m_planner->OnDrop(&data, effect, to) ? effect : DROPEFFECT_NONE;
    };
    Drag(app, D(2023, 5, 8));
    ::SetWindowLongPtrW(m_host->Get(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(s_old));
    EXPECT_EQ(toTime, s_heard);
    EXPECT_EQ(toTime, s_listed);
    EXPECT_EQ(0.0, m_planner->m_dtDrop.m_dt) << "only while it lands";
    const std::vector<CDARAAppointment*> all = All();
    ASSERT_EQ(1u, all.size());
    EXPECT_EQ(toTime, all[0]->GetStart());
}

// The window's drop source: its own move or copy cursor when the program
// set one, the default cursors otherwise, Escape remembered; each drag from
// the window starts it afresh, and the drag's state ends with the drag.
TEST_F(PlannerDayDrag, TheDropSourceShowsItsOwnCursorsAndStartsEachDragAfresh)
{
    MakeScripted();
    CDARAPlannerDropSource& source = m_planner->GetDropSource();
    source.m_hcurMove = static_cast<HCURSOR>(::CopyIcon(::LoadCursorW(nullptr, IDC_CROSS)));
    ASSERT_NE(nullptr, source.m_hcurMove);
    EXPECT_EQ(S_OK, source.GiveFeedback(DROPEFFECT_MOVE | DROPEFFECT_SCROLL));
    EXPECT_EQ(source.m_hcurMove, ::GetCursor());
    EXPECT_EQ(DRAGDROP_S_USEDEFAULTCURSORS, source.GiveFeedback(DROPEFFECT_COPY)) << "no copy cursor of its own";
    EXPECT_EQ(DRAGDROP_S_CANCEL, source.QueryContinueDrag(TRUE, MK_LBUTTON));
    EXPECT_TRUE(source.m_bEscapePressed);

    CDARAAppointment* app = AddShown(D(2023, 5, 8, 10), D(2023, 5, 8, 11));
    HCURSOR moveCursorInDrag = source.m_hcurMove;
    BOOL escapeInDrag = TRUE, dragging = FALSE;
    m_scripted->m_loop = [&](COleDataObject&, DROPEFFECT) -> DROPEFFECT {
        moveCursorInDrag = source.m_hcurMove;
        escapeInDrag = source.m_bEscapePressed;
        dragging = m_planner->IsDragging();
        return DROPEFFECT_NONE;
    };
    Drag(app, D(2023, 5, 8));
    EXPECT_TRUE(dragging);
    EXPECT_EQ(nullptr, moveCursorInDrag) << "the default cursors in every drag";
    EXPECT_FALSE(escapeInDrag);
    EXPECT_FALSE(m_planner->IsDragging());
    EXPECT_EQ(static_cast<DROPEFFECT>(0), m_planner->StopDragDrop()) << "no drag runs";
}

// A drag of appointments from another window through the system's drag
// loop, resting in the band along the bottom of the day view's rows: the
// planner's drop target scrolls the rows a line at a time, telling the
// source that it scrolls, the preview follows the rows, and away from the
// band the scrolling stops.
// A drag resting at the bottom of a read-only window's rows scrolls them as
// in any other window, though the window takes no drop.
// Dropped on a calendar day the window already shows, the appointments are
// listed at once.
TEST_F(PlannerDayDrag, DropOnTheShownCalendarDayListsThemAtOnce)
{
    MakeScripted();
    COleDataSource source;
    COleDataObject data;
    ASSERT_TRUE(Offer(source, data, D(2023, 3, 1, 10), D(2023, 3, 1, 11), L"Visit"));
    ASSERT_TRUE(m_planner->DropAppointmentsAtDate(&data, DROPEFFECT_COPY, D(2023, 5, 8)));
    const CDARAAppointmentArray& listed = m_planner->GetQueryedAppointments();
    ASSERT_EQ(1, listed.GetSize());
    EXPECT_EQ(D(2023, 5, 8, 10), listed[0]->GetStart());
    EXPECT_EQ(CString(L"Visit"), listed[0]->GetDescription());
}

TEST_F(PlannerDayDrag, AReadOnlyWindowScrollsUnderADragToo)
{
    MakeScripted();
    m_planner->m_bReadOnly = TRUE;
    Day()->OnVScroll(SB_THUMBPOSITION, kNineOClockRow);
    const int firstRow = Day()->GetScrollOffset();
    const CRect rows = Day()->GetRect();
    const CPoint band(rows.CenterPoint().x, rows.bottom - CDARADropTarget::nScrollInset / 2);
    COleDataSource source;
    COleDataObject data;
    ASSERT_TRUE(Offer(source, data, D(2023, 5, 8, 10), D(2023, 5, 8, 11), L"M"));
    CDARADropTarget target;
    target.Register(m_planner.get());
    CWnd* wnd = m_planner.get();
    EXPECT_EQ(static_cast<DROPEFFECT>(DROPEFFECT_NONE), target.OnDragEnter(wnd, &data, MK_LBUTTON, band));
    // No wait before the first line.
    const UINT delay = CDARADropTarget::nScrollDelay;
    CDARADropTarget::nScrollDelay = 0;
    const DROPEFFECT entering = target.OnDragScroll(wnd, MK_LBUTTON, band);
    const DROPEFFECT resting = target.OnDragScroll(wnd, MK_LBUTTON, band);
    CDARADropTarget::nScrollDelay = delay;
    target.OnDragLeave(wnd);
    EXPECT_EQ(static_cast<DROPEFFECT>(DROPEFFECT_SCROLL | DROPEFFECT_MOVE), entering);
    EXPECT_EQ(static_cast<DROPEFFECT>(DROPEFFECT_SCROLL | DROPEFFECT_MOVE), resting);
    EXPECT_EQ(firstRow + 1, Day()->GetScrollOffset());
    EXPECT_TRUE(All().empty());
}

// The window's mode cancelled while its own drag runs (a message box, say):
// the drag's state ends there (no effect held, the source reset), and a
// drop back onto the window is still its own move: the appointment goes to
// its new time and no copy stays behind.
TEST_F(PlannerDayDrag, ACancelledModeEndsTheDragStateAndItsOwnDropStaysAMove)
{
    MakeScripted();
    CDARAAppointment* app = AddShown(D(2023, 5, 8, 10), D(2023, 5, 8, 11));
    const CRect before = app->GetRectDraw(D(2023, 5, 8));
    const CPoint to(before.CenterPoint().x, before.CenterPoint().y + 2 * Day()->GetRowHeight());  // an hour on
    CWnd* wnd = m_planner.get();
    DROPEFFECT entered = DROPEFFECT_NONE, heldBefore = DROPEFFECT_NONE, heldAfter = DROPEFFECT_NONE;
    BOOL draggingBefore = FALSE, draggingAfter = TRUE;
    m_scripted->m_loop = [&](COleDataObject& data, DROPEFFECT allowed) -> DROPEFFECT {
        CDARADropTarget& target = m_planner->GetDropTarget();
        entered = target.OnDragEnter(wnd, &data, MK_LBUTTON, to) & allowed;
        heldBefore = m_planner->m_dwDragDropEffect;
        draggingBefore = m_planner->IsDragging();
        ::SendMessageW(m_planner->GetSafeHwnd(), WM_CANCELMODE, 0, 0);
        heldAfter = m_planner->m_dwDragDropEffect;
        draggingAfter = m_planner->IsDragging();
        return m_planner->OnDrop(&data, DROPEFFECT_MOVE, to) ? DROPEFFECT_MOVE : DROPEFFECT_NONE;
    };
    Drag(app, D(2023, 5, 8));
    EXPECT_EQ(static_cast<DROPEFFECT>(DROPEFFECT_MOVE), entered);
    EXPECT_TRUE(draggingBefore);
    EXPECT_EQ(static_cast<DROPEFFECT>(DROPEFFECT_MOVE), heldBefore);
    EXPECT_FALSE(draggingAfter);
    EXPECT_EQ(static_cast<DROPEFFECT>(DROPEFFECT_NONE), heldAfter);
    const std::vector<CDARAAppointment*> all = All();
    ASSERT_EQ(1u, all.size());
    EXPECT_EQ(D(2023, 5, 8, 11), all[0]->GetStart());
    EXPECT_EQ(D(2023, 5, 8, 12), all[0]->GetFinish());
}

// A drag that comes into the window straight into the band along the rows'
// bottom: on that very first call the drop target enters it as any other
// drag (the preview shows) and tells the source that it scrolls there.
TEST_F(PlannerDayDrag, ADragEnteringStraightIntoTheBandScrollsFromTheFirstCall)
{
    // OLE comes before the planner, whose drop target registers with it,
    // and goes after it.
    struct OleScope {
        OleScope() { EXPECT_TRUE(SUCCEEDED(::OleInitialize(nullptr))); }
        ~OleScope() { ::OleUninitialize(); }
    } ole;
    struct Finally {
        std::function<void()> run;
        ~Finally() { run(); }
    } windowsFirst{[this] {
        m_planner.reset();
        m_host.reset();
    }};
    MakeScripted();
    Day()->OnVScroll(SB_THUMBPOSITION, kNineOClockRow);
    const CRect rows = Day()->GetRect();
    CPoint band(rows.CenterPoint().x, rows.bottom - CDARADropTarget::nScrollInset / 2);
    m_planner->ClientToScreen(&band);
    COleDataSource source;
    COleDataObject data;
    ASSERT_TRUE(Offer(source, data, D(2023, 5, 8, 10), D(2023, 5, 8, 11), L"M"));
    CDARADropTarget& target = m_planner->GetDropTarget();
    auto* drop = static_cast<IDropTarget*>(target.GetInterface(&IID_IDropTarget));
    ASSERT_NE(nullptr, drop);
    DWORD effect = DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_SCROLL;
    ASSERT_EQ(S_OK, drop->DragEnter(data.GetIDataObject(FALSE), MK_LBUTTON, POINTL{band.x, band.y}, &effect));
    const UINT code = target.GetScrollCode();
    const INT_PTR previewed = Day()->GetDragAppointments().GetSize();
    drop->DragLeave();
    EXPECT_EQ(static_cast<DWORD>(DROPEFFECT_SCROLL | DROPEFFECT_MOVE), effect);
    EXPECT_EQ(static_cast<UINT>(MAKEWORD(0xFF, SB_LINEDOWN)), code);
    EXPECT_EQ(1, previewed);
}

TEST_F(PlannerDayDrag, ADragRestingAtTheRowsBottomScrollsThroughTheDropTarget)
{
    // OLE comes before the planner, whose drop target registers with it,
    // and goes after it.
    struct OleScope {
        OleScope() { EXPECT_TRUE(SUCCEEDED(::OleInitialize(nullptr))); }
        ~OleScope() { ::OleUninitialize(); }
    } ole;
    struct Finally {
        std::function<void()> run;
        ~Finally() { run(); }
    } windowsFirst{[this] {
        m_planner.reset();
        m_host.reset();
    }};
    m_host = std::make_unique<uitest::ScopedWindow>(RECT{0, 0, 450, 470}, WS_POPUP | WS_VISIBLE);
    ::SetWindowPos(m_host->Get(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    m_planner = std::make_unique<CDARAPlannerManagerCtrl>();
    m_planner->SetRowHeight(16);
    ASSERT_TRUE(m_planner->Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 400, 420), CWnd::FromHandle(m_host->Get()), 100));
    m_planner->SetTimeDelta(1, FALSE);  // 30-minute rows
    m_planner->SetDate(D(2023, 5, 8), FALSE);
    Day()->OnVScroll(SB_THUMBPOSITION, kNineOClockRow);
    const int firstRow = Day()->GetScrollOffset();
    const CRect rows = Day()->GetRect();
    auto onScreen = [&](CPoint p) {
        m_planner->ClientToScreen(&p);
        return p;
    };
    const CPoint band = onScreen(CPoint(rows.CenterPoint().x, rows.bottom - CDARADropTarget::nScrollInset / 2));
    const CPoint middle = onScreen(rows.CenterPoint());
    ::SetCursorPos(band.x, band.y);

    // The source rests in the band until two rows went by (or a long bound
    // passed), then in the middle for a few rounds, and cancels.
    class CRestingSource : public COleDropSource {
    public:
        std::function<SCODE()> m_next;
        std::vector<DROPEFFECT> m_feedback;
        SCODE QueryContinueDrag(BOOL, DWORD) override { return m_next(); }
        SCODE GiveFeedback(DROPEFFECT effect) override
        {
            m_feedback.push_back(effect);
            return DRAGDROP_S_USEDEFAULTCURSORS;
        }
    } dropSource;
    struct Seen {
        int offset;
        COleDateTime preview;
    };
    std::vector<Seen> seen;
    size_t feedbackInBand = 0;
    int roundsInMiddle = -1;
    int offsetLeavingBand = -1;
    const DWORD startedAt = ::GetTickCount(), bound = uitest::ScaledWait(30000);
    dropSource.m_next = [&]() -> SCODE {
        const CDARAAppointmentArray& preview = Day()->GetDragAppointments();
        if (preview.GetSize() == 1 && (seen.empty() || seen.back().offset != Day()->GetScrollOffset()))
            seen.push_back({Day()->GetScrollOffset(), preview[0]->GetStart()});
        if (::GetTickCount() - startedAt > bound)
            return DRAGDROP_S_CANCEL;  // the bound: the checks below fail
        if (roundsInMiddle < 0) {
            if (Day()->GetScrollOffset() < firstRow + 2)
                return S_OK;
            feedbackInBand = dropSource.m_feedback.size();
            ::SetCursorPos(middle.x, middle.y);
            roundsInMiddle = 0;
            return S_OK;
        }
        // Once the feedback has no scrolling in it, a few rounds more.
        const bool stopped =
            !dropSource.m_feedback.empty() && !(dropSource.m_feedback.back() & DROPEFFECT_SCROLL);
        if (stopped && roundsInMiddle++ == 0)
            offsetLeavingBand = Day()->GetScrollOffset();
        return roundsInMiddle < 5 ? S_OK : DRAGDROP_S_CANCEL;
    };

    COleDataSource source;
    COleDataObject data;
    ASSERT_TRUE(Offer(source, data, D(2023, 5, 8, 10), D(2023, 5, 8, 11), L"M"));
    const CRect noWait(0, 0, 0, 0);
    const DROPEFFECT effect =
        source.DoDragDrop(DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_SCROLL, &noWait, &dropSource);
    EXPECT_EQ(static_cast<DROPEFFECT>(DROPEFFECT_NONE), effect);

    ASSERT_GE(offsetLeavingBand, firstRow + 2) << "the rows scrolled while the drag rested in the band";
    // While it scrolled, the source heard so: a scroll with a move.
    ASSERT_GT(feedbackInBand, 0u);
    const DROPEFFECT inBand = dropSource.m_feedback[feedbackInBand - 1];
    EXPECT_EQ(static_cast<DROPEFFECT>(DROPEFFECT_SCROLL | DROPEFFECT_MOVE), inBand);
    // Out of the band: no more scrolling, and no more rows went by.
    EXPECT_EQ(5, roundsInMiddle);
    EXPECT_EQ(static_cast<DROPEFFECT>(DROPEFFECT_MOVE), dropSource.m_feedback.back());
    EXPECT_EQ(offsetLeavingBand, Day()->GetScrollOffset());
    // The preview followed the rows: 30 minutes a row under the pointer.
    ASSERT_GE(seen.size(), 2u);
    for (size_t i = 1; i < seen.size() && seen[i].offset <= offsetLeavingBand; ++i) {
        EXPECT_NEAR(30.0 * (seen[i].offset - seen[0].offset), (seen[i].preview - seen[0].preview).GetTotalMinutes(),
                    0.01)
            << i;
    }
    // Cancelled: the storage holds nothing new and the preview is gone.
    EXPECT_EQ(0, Day()->GetDragAppointments().GetSize());
    EXPECT_TRUE(All().empty());
}

TEST_F(PlannerDayDrag, DropOnACalendarDayKeepsTheTimeOfDay)
{
    MakeScripted();
    COleDataSource source;
    COleDataObject data;
    ASSERT_TRUE(Offer(source, data, D(2023, 3, 1, 13, 45), D(2023, 3, 1, 14, 30), L"Visit"));

    m_planner->m_bReadOnly = TRUE;
    EXPECT_FALSE(m_planner->DropAppointmentsAtDate(&data, DROPEFFECT_COPY, D(2023, 5, 20)));
    m_planner->m_bReadOnly = FALSE;
    EXPECT_TRUE(All().empty());
    {
        planner_test::ClickCatcher dropped(m_host->Get(), CDARAPlannerManagerCtrl::DARA_PLANNER_DROP_APPOINTMENTS);
        ASSERT_TRUE(m_planner->DropAppointmentsAtDate(&data, DROPEFFECT_COPY, D(2023, 5, 20, 8)));
        EXPECT_EQ(1, dropped.Count());
    }
    const std::vector<CDARAAppointment*> all = All();
    ASSERT_EQ(1u, all.size());
    EXPECT_EQ(D(2023, 5, 20, 13, 45), all[0]->GetStart());
    EXPECT_EQ(D(2023, 5, 20, 14, 30), all[0]->GetFinish());
    EXPECT_EQ(D(2023, 5, 20), DARADayOf(m_planner->GetCurrentView()->GetDate()));
    EXPECT_EQ(CDARAPlannerManagerCtrl::OPERATION_NONE, m_planner->GetChangeOperation());
}

// A drag from the planner onto a day of its calendar, through the calendar's
// registered drop target as the system's drag loop calls it.
TEST_F(PlannerDayDrag, DragOntoALinkedCalendarDayMovesThemThere)
{
    MakeScripted();
    // The calendar registers its drop target with the system; the bar goes
    // (and revokes it) before OLE does.
    struct OleScope {
        OleScope() { EXPECT_TRUE(SUCCEEDED(::OleInitialize(nullptr))); }
        ~OleScope() { ::OleUninitialize(); }
    } ole;
    CDARACalendarBar bar;
    ASSERT_TRUE(bar.CreateControl(CWnd::FromHandle(m_host->Get()), CRect(0, 0, 240, 220), 300, TRUE));
    CDARACalendar& calendar = bar.GetCalendar();
    EXPECT_EQ(nullptr, calendar.m_DropTarget.m_hWnd);
    ASSERT_TRUE(m_planner->SetCalendar(&bar));
    EXPECT_EQ(m_planner.get(), calendar.m_pPlanner);
    EXPECT_EQ(calendar.GetSafeHwnd(), calendar.m_DropTarget.m_hWnd);

    CDARAAppointment* app = AddShown(D(2023, 5, 8, 10, 15), D(2023, 5, 8, 11));
    m_planner->SelectAppointment(app, TRUE, FALSE);
    CRect cell;
    ASSERT_TRUE(calendar.GetDayCellRect(2023, 5, 20, &cell));
    CRect month;
    ASSERT_TRUE(calendar.GetMonthRectByDate(2023, 5, &month));
    auto screen = [&](CPoint p) {
        calendar.ClientToScreen(&p);
        return POINTL{p.x, p.y};
    };
    auto* target = static_cast<IDropTarget*>(calendar.m_DropTarget.GetInterface(&IID_IDropTarget));
    ASSERT_NE(nullptr, target);

    struct Over {
        CPoint point;
        DWORD keys;
        DROPEFFECT expected;
        bool framed;
    };
    const Over overs[] = {
        {CPoint(month.left + 3, month.top + 3), MK_LBUTTON, DROPEFFECT_NONE, false},  // the caption: no day
        {cell.CenterPoint(), MK_LBUTTON | MK_CONTROL, DROPEFFECT_COPY, true},
        {cell.CenterPoint(), MK_LBUTTON, DROPEFFECT_MOVE, true},
    };
    std::vector<DROPEFFECT> seen;
    std::vector<CRect> frames;
    DROPEFFECT readOnlyEffect = DROPEFFECT_COPY;
    CRect afterDrop(1, 1, 2, 2);
    m_scripted->m_loop = [&](COleDataObject& data, DROPEFFECT allowed) -> DROPEFFECT {
        DWORD effect = allowed;
        target->DragEnter(data.GetIDataObject(FALSE), MK_LBUTTON, screen(cell.CenterPoint()), &effect);
        for (const Over& over : overs) {
            effect = allowed;
            target->DragOver(over.keys, screen(over.point), &effect);
            seen.push_back(effect);
            frames.push_back(calendar.GetDropCellRect());
        }
        // A read-only planner takes nothing through its calendar.
        m_planner->m_bReadOnly = TRUE;
        DWORD refused = allowed;
        target->DragOver(MK_LBUTTON, screen(cell.CenterPoint()), &refused);
        readOnlyEffect = refused;
        m_planner->m_bReadOnly = FALSE;
        effect = allowed;
        target->DragOver(MK_LBUTTON, screen(cell.CenterPoint()), &effect);
        effect = allowed;
        target->Drop(data.GetIDataObject(FALSE), MK_LBUTTON, screen(cell.CenterPoint()), &effect);
        afterDrop = calendar.GetDropCellRect();
        return effect;
    };
    Drag(app, D(2023, 5, 8));

    ASSERT_EQ(3u, seen.size());
    for (size_t i = 0; i < seen.size(); ++i) {
        EXPECT_EQ(overs[i].expected, seen[i]) << i;
        EXPECT_EQ(overs[i].framed, !frames[i].IsRectEmpty()) << i;
        if (overs[i].framed) {
            EXPECT_EQ(Str(cell), Str(frames[i])) << i;
        }
    }
    EXPECT_EQ(DROPEFFECT_NONE, readOnlyEffect);
    EXPECT_TRUE(afterDrop.IsRectEmpty());

    // Moved, not copied: one appointment, on the day dropped on, at its time.
    const std::vector<CDARAAppointment*> all = All();
    ASSERT_EQ(1u, all.size());
    EXPECT_EQ(D(2023, 5, 20, 10, 15), all[0]->GetStart());
    EXPECT_EQ(D(2023, 5, 20, 11), all[0]->GetFinish());
    EXPECT_EQ(D(2023, 5, 20), DARADayOf(m_planner->GetCurrentView()->GetDate()));
    EXPECT_FALSE(m_planner->IsDragging());
    // The calendar follows: the day shown is selected and marked bold.
    EXPECT_TRUE(calendar.IsDateSelected(D(2023, 5, 20)));
    EXPECT_TRUE(calendar.IsDateMarked(2023, 5, 20));
    EXPECT_FALSE(calendar.IsDateMarked(2023, 5, 8));

    // Unlinked, the calendar takes no more drops.
    ASSERT_TRUE(m_planner->SetCalendar(nullptr));
    EXPECT_EQ(nullptr, calendar.m_pPlanner);
    EXPECT_EQ(nullptr, calendar.m_DropTarget.m_hWnd);
}

// The frame around the day cell under a drag, as the calendar paints it.
TEST_F(PlannerDayDrag, CalendarFramesTheDayUnderTheDrag)
{
    MakeScripted();
    CDARACalendarBar bar;
    ASSERT_TRUE(bar.CreateControl(CWnd::FromHandle(m_host->Get()), CRect(0, 0, 240, 220), 300, TRUE));
    ASSERT_TRUE(m_planner->SetCalendar(&bar));
    CDARACalendar& calendar = bar.GetCalendar();
    CRect cell;
    ASSERT_TRUE(calendar.GetDayCellRect(2023, 5, 24, &cell));

    COleDataSource source;
    COleDataObject data;
    ASSERT_TRUE(Offer(source, data, D(2023, 3, 1, 9), D(2023, 3, 1, 10), L""));

    CRect client;
    calendar.GetClientRect(&client);
    const COLORREF frame = DARAGlobals().m_clrWindowText;
    // Shown, so that the calendar paints what the user sees.
    ::ShowWindow(m_host->Get(), SW_SHOWNOACTIVATE);
    ASSERT_TRUE(calendar.IsWindowVisible());
    auto framePixels = [&]() {
        uitest::DibCanvas canvas(client.Width(), client.Height());
        EXPECT_TRUE(uitest::CapturePaintedClient(calendar.m_hWnd, canvas));
        // The two rings just outside the cell's left edge and on it.
        return canvas.CountColor(CRect(cell.left - 1, cell.top + 1, cell.left + 1, cell.bottom - 1), frame);
    };
    const int before = framePixels();
    EXPECT_EQ(DROPEFFECT_MOVE, calendar.OnDragEnter(&data, MK_LBUTTON, cell.CenterPoint()));
    const int ring = 2 * (cell.Height() - 2);
    EXPECT_LT(before, ring);
    EXPECT_EQ(ring, framePixels());
    calendar.OnDragLeave();
    EXPECT_EQ(before, framePixels());
    EXPECT_TRUE(calendar.GetDropCellRect().IsRectEmpty());
}

// The appointments a move by drag takes away from a day leave it without an icon for them.
TEST_F(PlannerDayDrag, ADayWhoseHiddenOnesAreDraggedAwayShowsNoMoreIcon)
{
    MakeScripted(500, 420);
    ASSERT_TRUE(m_planner->SetType(CDARAPlannerManagerCtrl::VIEW_MONTH, FALSE));
    CDARAPlannerView* month = m_planner->GetCurrentView();
    CDARAAppointment* calm = Add(D(2023, 5, 17, 10), D(2023, 5, 17, 11), FALSE, L"M");
    // One more than the day's cell shows.
    for (int i = 0; i < 14 && month->GetDownRects().GetSize() == 0; ++i) {
        Add(D(2023, 5, 10, 8 + i), D(2023, 5, 10, 8 + i, 30), FALSE, L"C");
        m_planner->AdjustLayout(FALSE);
    }
    ASSERT_EQ(1, month->GetDownRects().GetSize()) << "the crowded day hides one";
    // Every hidden one selected, and the calm day's one added with Ctrl.
    const CDARAAppointmentArray& queried = m_planner->GetQueryedAppointments();
    for (INT_PTR i = 0; i < queried.GetSize(); ++i)
        if (!queried[i]->IsVisibleDraw(D(2023, 5, 10)) && DARADayOf(queried[i]->GetStart()) == D(2023, 5, 10))
            m_planner->SelectAppointment(queried[i], TRUE, FALSE);
    ASSERT_GT(m_planner->GetSelectedAppointmentsCount(), 0);
    const CPoint from = calm->GetRectDraw(D(2023, 5, 17)).CenterPoint();
    const CPoint to = month->GetViewRects()[static_cast<INT_PTR>(
                                                (D(2023, 5, 24) - DARADayOf(month->GetDateStart())).GetDays())]
                          .CenterPoint();
    int iconsWhileAway = -1;
    m_scripted->m_loop = [&](COleDataObject& data, DROPEFFECT) -> DROPEFFECT {
        m_planner->OnDragEnter(&data, MK_LBUTTON, to);
        m_planner->OnDragOver(&data, MK_LBUTTON, to);
        m_planner->AdjustLayout(FALSE);
        iconsWhileAway = static_cast<int>(month->GetDownRects().GetSize() + month->GetUpRects().GetSize());
        m_planner->OnDragLeave();
        return DROPEFFECT_NONE;
    };
    const HWND hwnd = m_planner->GetSafeHwnd();
    ::SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON | MK_CONTROL, MAKELPARAM(from.x, from.y));
    ::SendMessageW(hwnd, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(from.x + 20, from.y + 20));
    ::SendMessageW(hwnd, WM_LBUTTONUP, 0, MAKELPARAM(from.x + 20, from.y + 20));
    EXPECT_EQ(0, iconsWhileAway);
}
