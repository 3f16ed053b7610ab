// The planner window's notices reach its parent through real messages, and
// the parent's refusals hold.
#include "officeui/foundation/DARAVisualManager.h"
#include "officeui/planner/DARAAppointmentStorage.h"
#include "officeui/planner/DARAPlannerHelpers.h"
#include "officeui/planner/DARARecurrenceRule.h"
#include "PlannerTestSeries.h"
#include "PlannerViewTestSupport.h"
#include "tests/officeui/LookRestorer.h"

#include <map>
#include <vector>

using planner_test::PlannerWindow;

namespace {

using Ctrl = CDARAPlannerManagerCtrl;

// One message as the host received it. An lParam that carries an appointment is compared as an
// address and not followed, so it stays usable in a check after the appointment is gone.
struct Notice {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

// Subclasses the host to record every planner notice, answering each with
// what it was told (0 by default).
class NoticeRecorder {
public:
    // The current recorder is set before the window procedure is swapped, because Proc finds its
    // object through that pointer from the first message on.
    explicit NoticeRecorder(HWND hwnd) : m_hwnd(hwnd)
    {
        s_current = this;
        m_old = reinterpret_cast<WNDPROC>(
            ::SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&NoticeRecorder::Proc)));
    }
    // The old procedure goes back before the pointer is cleared, so the host does not call Proc
    // with no recorder behind it. The host window must still exist at this point.
    ~NoticeRecorder()
    {
        ::SetWindowLongPtrW(m_hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_old));
        s_current = nullptr;
    }
    // The answer holds for that message until another call replaces it. Answering 0 amounts to
    // having set nothing.
    void Answer(UINT message, LRESULT answer) { m_answers[message] = answer; }
    // An answer for one appointment (lParam) only, before the general one.
    void AnswerFor(UINT message, LPARAM lParam, LRESULT answer) { m_answersFor[{message, lParam}] = answer; }
    // Copies the matching notices in the order they arrived. A result held by a test does not grow
    // with later messages, so a fresh count needs another call.
    std::vector<Notice> Of(UINT message) const
    {
        std::vector<Notice> found;
        for (const Notice& n : m_notices)
            if (n.message == message)
                found.push_back(n);
        return found;
    }
    // Forgets what was recorded but keeps the answers. A refusal set earlier still applies until
    // it is overwritten.
    void Clear() { m_notices.clear(); }

private:
    // The notices are listed one by one. One that is not listed goes on to the host's old
    // procedure, is not recorded, and Of finds nothing for it.
    static bool IsNotice(UINT message)
    {
        const UINT notices[] = {Ctrl::DARA_PLANNER_ADD_APPOINTMENT,
                                Ctrl::DARA_PLANNER_REMOVE_APPOINTMENT,
                                Ctrl::DARA_PLANNER_REMOVE_ALL_APPOINTMENTS,
                                Ctrl::DARA_PLANNER_BEFORE_SELECT_APPOINTMENT,
                                Ctrl::DARA_PLANNER_SELECT_APPOINTMENT,
                                Ctrl::DARA_PLANNER_TYPE_CHANGED,
                                Ctrl::DARA_PLANNER_DATE_CHANGED,
                                Ctrl::DARA_PLANNER_LBUTTONDBLCLK,
                                Ctrl::DARA_PLANNER_KEYDOWN,
                                Ctrl::DARA_PLANNER_BEFORE_UPDATE_APPOINTMENT,
                                Ctrl::DARA_PLANNER_UPDATE_APPOINTMENT,
                                Ctrl::DARA_PLANNER_DAYCAPTION_CLICK,
                                Ctrl::DARA_PLANNER_WEEKCAPTION_CLICK,
                                Ctrl::DARA_PLANNER_ICONUPDOWN_CLICK};
        for (UINT n : notices)
            if (n == message)
                return true;
        return false;
    }
    // Records the notice first and then picks the answer: the one for this message and lParam,
    // else the one for the message, else 0. A notice ends here, while other messages pass to the
    // host's old procedure.
    static LRESULT CALLBACK Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
    {
        NoticeRecorder* self = s_current;
        if (self && IsNotice(message)) {
            self->m_notices.push_back({message, wParam, lParam});
            const auto one = self->m_answersFor.find({message, lParam});
            // With an answer of 1 filed for appointment b alone, a notice about b returns 1, while
            // the same notice about a falls through to the general answer or 0.
            if (one != self->m_answersFor.end())
                return one->second;
            const auto it = self->m_answers.find(message);
            return it == self->m_answers.end() ? 0 : it->second;
        }
        // Without a recorder there is no saved procedure to pass the message to, so the default
        // one takes it.
        return ::CallWindowProcW(self ? self->m_old : ::DefWindowProcW, hwnd, message, wParam, lParam);
    }
    // A window procedure is a plain function with no object, hence the static pointer. It holds
    // one recorder, so two must not be alive at the same time.
    static inline NoticeRecorder* s_current = nullptr;
    HWND m_hwnd;
    WNDPROC m_old = nullptr;
    std::vector<Notice> m_notices;
    std::map<UINT, LRESULT> m_answers;
    // The key joins message and lParam, so an appointment can be refused for one kind of notice
    // and still get the general answer for another.
    std::map<std::pair<UINT, LPARAM>, LRESULT> m_answersFor;
};

// Gives an appointment's address in the form a notice carries it, for comparing with a recorded
// lParam.
LPARAM P(const CDARAAppointment* app)
{
    return reinterpret_cast<LPARAM>(app);
}

// A planner window on 8 May 2023 whose host is watched by a recorder. Tests act on the window,
// then compare the recorded notices with what the storage and the selection hold.
class PlannerNotices : public PlannerWindow {
protected:
    // The recorder is attached last, so whatever creating the window and setting its date tell the
    // host is not counted. Each test starts with an empty record.
    void SetUp() override
    {
        Make(500, 400);
        m_planner->SetDate(D(2023, 5, 8), FALSE);
        m_recorder = std::make_unique<NoticeRecorder>(m_host->Get());
    }
    // The recorder's destructor writes to the host window, so it must run before the base class
    // cleans up. Left to member destruction, it would run only after the base's TearDown.
    void TearDown() override
    {
        m_recorder.reset();
        PlannerWindow::TearDown();
    }
    // Counts in the storage and not in the query, so appointments outside the days shown count
    // too, and a series counts once however many occurrences are on view.
    int CountStored() const
    {
        CDARAAppointmentArray all;
        m_planner->GetStorage()->QueryAll(all);
        return static_cast<int>(all.GetSize());
    }
    // Presses and releases at the centre of the drawn rectangle, so the appointment must be laid
    // out in the view shown. SendMessage returns after the window has handled the message, so the
    // notices are recorded when this returns. Passing MK_CONTROL toggles the appointment and
    // leaves the others selected.
    void Click(const CDARAAppointment* app, UINT keys = 0)
    {
        const CPoint at = app->GetRectDraw().CenterPoint();
        const HWND hwnd = m_planner->GetSafeHwnd();
        ::SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON | keys, MAKELPARAM(at.x, at.y));
        ::SendMessageW(hwnd, WM_LBUTTONUP, keys, MAKELPARAM(at.x, at.y));
    }
    std::unique_ptr<NoticeRecorder> m_recorder;
};

// Follows the add notice through acceptance, refusal and silence, checking each time that the
// storage agrees with the answer the parent gave.
TEST_F(PlannerNotices, AddingAsksTheParentWhichMayRefuse)
{
    CDARAAppointment* kept = Add(D(2023, 5, 8, 9), D(2023, 5, 8, 10));
    auto adds = m_recorder->Of(Ctrl::DARA_PLANNER_ADD_APPOINTMENT);
    ASSERT_EQ(1u, adds.size());
    EXPECT_EQ(P(kept), adds[0].lParam);

    // For this notice -1 is the refusal; the default answer of 0 let the first appointment in.
    m_recorder->Answer(Ctrl::DARA_PLANNER_ADD_APPOINTMENT, -1);
    auto* refused = new CDARAAppointment;
    refused->SetInterval(D(2023, 5, 8, 11), D(2023, 5, 8, 12));
    EXPECT_FALSE(m_planner->AddAppointment(refused));
    // The refused attempt was asked about as well, so the count rises to 2 while storage and query
    // stay at 1.
    EXPECT_EQ(2u, m_recorder->Of(Ctrl::DARA_PLANNER_ADD_APPOINTMENT).size());
    EXPECT_EQ(1, CountStored());
    EXPECT_EQ(1, m_planner->GetQueryedAppointments().GetSize());
    delete refused;  // refused: still the caller's

    // Notices off: added without asking.
    m_planner->m_bNotifyParent = FALSE;
    // The recorder would still answer -1, so this add succeeds only because no question is sent:
    // the notice count stays at 2 and the storage grows to 2.
    Add(D(2023, 5, 8, 13), D(2023, 5, 8, 14));
    EXPECT_EQ(2u, m_recorder->Of(Ctrl::DARA_PLANNER_ADD_APPOINTMENT).size());
    EXPECT_EQ(2, CountStored());
}

// Selecting takes two notices: a question before, which the parent can refuse, and a report after.
// In both, wParam says whether the appointment is being selected and lParam says which one it is.
TEST_F(PlannerNotices, ClicksSelectThroughTheParent)
{
    CDARAAppointment* a = Add(D(2023, 5, 8, 9), D(2023, 5, 8, 10));
    CDARAAppointment* b = Add(D(2023, 5, 8, 12), D(2023, 5, 8, 13));
    Click(a);
    auto before = m_recorder->Of(Ctrl::DARA_PLANNER_BEFORE_SELECT_APPOINTMENT);
    auto after = m_recorder->Of(Ctrl::DARA_PLANNER_SELECT_APPOINTMENT);
    ASSERT_EQ(1u, before.size());
    EXPECT_EQ(TRUE, static_cast<BOOL>(before[0].wParam));
    EXPECT_EQ(P(a), before[0].lParam);
    ASSERT_EQ(1u, after.size());
    EXPECT_EQ(P(a), after[0].lParam);
    EXPECT_TRUE(a->IsSelected());

    // Another click moves the selection: a is unselected, b selected.
    m_recorder->Clear();
    Click(b);
    after = m_recorder->Of(Ctrl::DARA_PLANNER_SELECT_APPOINTMENT);
    // One click gives two reports, and their order matters: the old selection is dropped first,
    // then the new one is made.
    ASSERT_EQ(2u, after.size());
    EXPECT_EQ(FALSE, static_cast<BOOL>(after[0].wParam));
    EXPECT_EQ(P(a), after[0].lParam);
    EXPECT_EQ(TRUE, static_cast<BOOL>(after[1].wParam));
    EXPECT_EQ(P(b), after[1].lParam);

    // A refusing parent keeps the selection as it was.
    m_recorder->Clear();
    // Here a nonzero answer of 1 refuses, unlike the -1 used for adding and removing.
    m_recorder->Answer(Ctrl::DARA_PLANNER_BEFORE_SELECT_APPOINTMENT, 1);
    Click(b, MK_CONTROL);  // would unselect b
    // The question was asked and turned down, so no report follows it.
    EXPECT_EQ(1u, m_recorder->Of(Ctrl::DARA_PLANNER_BEFORE_SELECT_APPOINTMENT).size());
    EXPECT_TRUE(m_recorder->Of(Ctrl::DARA_PLANNER_SELECT_APPOINTMENT).empty());
    EXPECT_TRUE(b->IsSelected());
    EXPECT_FALSE(a->IsSelected());
}

TEST_F(PlannerNotices, RemovingAsksForEachAndTheParentMaySkipOne)
{
    CDARAAppointment* a = Add(D(2023, 5, 8, 9), D(2023, 5, 8, 10));
    m_planner->SelectAppointment(Add(D(2023, 5, 8, 12), D(2023, 5, 8, 13)), TRUE, FALSE);
    // Selected after both appointments exist, because adding one queries again and drops the
    // selection. Selecting a before the second Add would lose it.
    m_planner->SelectAppointment(a, TRUE, FALSE);

    // -1 skips each one.
    m_recorder->Answer(Ctrl::DARA_PLANNER_REMOVE_APPOINTMENT, -1);
    // The result counts removals and not questions: two appointments are asked about, both are
    // skipped, and 0 comes back.
    EXPECT_EQ(0, m_planner->RemoveSelectedAppointments());
    EXPECT_EQ(2u, m_recorder->Of(Ctrl::DARA_PLANNER_REMOVE_APPOINTMENT).size());
    EXPECT_EQ(2, CountStored());

    m_recorder->Clear();
    m_recorder->Answer(Ctrl::DARA_PLANNER_REMOVE_APPOINTMENT, 0);
    // Leaves everything but a selected, so the removal below has exactly one candidate and a must
    // survive it.
    for (INT_PTR i = 0; i < m_planner->GetQueryedAppointments().GetSize(); ++i)
        m_planner->SelectAppointment(m_planner->GetQueryedAppointments()[i], m_planner->GetQueryedAppointments()[i] != a, FALSE);
    EXPECT_EQ(1, m_planner->RemoveSelectedAppointments());
    auto removes = m_recorder->Of(Ctrl::DARA_PLANNER_REMOVE_APPOINTMENT);
    ASSERT_EQ(1u, removes.size());
    EXPECT_NE(P(a), removes[0].lParam);
    EXPECT_EQ(1, CountStored());

    // Emptying a storage that held something is told; an empty one is not.
    m_recorder->Clear();
    EXPECT_TRUE(m_planner->RemoveAllAppointments());
    EXPECT_EQ(1u, m_recorder->Of(Ctrl::DARA_PLANNER_REMOVE_ALL_APPOINTMENTS).size());
    // The record is not cleared between the two calls, so a count still at 1 means this second
    // call on an empty storage sent nothing.
    m_planner->RemoveAllAppointments();
    EXPECT_EQ(1u, m_recorder->Of(Ctrl::DARA_PLANNER_REMOVE_ALL_APPOINTMENTS).size());
}

// For an occurrence the parent's answer chooses the scope: 0 takes out that single day, 1 takes
// the whole series. The first part uses the recorder's default answer of 0.
TEST_F(PlannerNotices, AnOccurrenceGoesWithItsSeriesOnlyWhenTheParentSaysSo)
{
    auto* pattern = new CDARAAppointment;
    pattern->SetInterval(D(2023, 3, 1, 9), D(2023, 3, 1, 10));
    // The series runs daily from 1 March, 9:00 to 10:00, so the work week of 8 to 12 May shows
    // five occurrences of one stored appointment.
    MakeDailyPattern(*pattern, COleDateTimeSpan(0, 9, 0, 0), COleDateTimeSpan(0, 10, 0, 0));
    ASSERT_TRUE(m_planner->AddAppointment(pattern));
    ASSERT_TRUE(m_planner->SetType(Ctrl::VIEW_WORK_WEEK, FALSE));
    // Selects whatever the last query found and returns how many that was. It must be called again
    // after a removal, since the query and the selection have changed by then.
    auto selectAll = [this] {
        for (INT_PTR i = 0; i < m_planner->GetQueryedAppointments().GetSize(); ++i)
            m_planner->SelectAppointment(m_planner->GetQueryedAppointments()[i], TRUE, FALSE);
        return m_planner->GetQueryedAppointments().GetSize();
    };
    ASSERT_EQ(5, m_planner->GetQueryedAppointments().GetSize());
    // An answer of 0 removes that occurrence alone: the series keeps the others.
    CDARAAppointment* wednesday = m_planner->GetQueryedAppointments()[2];
    // The day is copied out before the removal, so the checks below need not touch the removed
    // occurrence. Index 2 counts from Monday the 8th and gives Wednesday the 10th.
    const COleDateTime removedDay = DARADayOf(wednesday->GetStart());
    m_planner->SelectAppointment(wednesday, TRUE, FALSE);
    EXPECT_EQ(1, m_planner->RemoveSelectedAppointments());
    ASSERT_EQ(4, m_planner->GetQueryedAppointments().GetSize());
    for (INT_PTR i = 0; i < 4; ++i)
        EXPECT_NE(removedDay, DARADayOf(m_planner->GetQueryedAppointments()[i]->GetStart()));
    // Four occurrences are on view, but the storage still holds one appointment, the series
    // itself.
    EXPECT_EQ(1, CountStored());
    EXPECT_EQ(0, m_planner->GetSelectedAppointmentsCount());
    // More than one occurrence has to be selectable, or being asked once for the whole series
    // below would prove nothing.
    ASSERT_GT(selectAll(), 1);

    // 1 removes the series, asked once for all its occurrences.
    m_recorder->Clear();
    selectAll();
    m_recorder->Answer(Ctrl::DARA_PLANNER_REMOVE_APPOINTMENT, 1);
    // Four occurrences are selected, yet the result is 1 and one question is sent: the series
    // counts as a single removal.
    EXPECT_EQ(1, m_planner->RemoveSelectedAppointments());
    EXPECT_EQ(1u, m_recorder->Of(Ctrl::DARA_PLANNER_REMOVE_APPOINTMENT).size());
    EXPECT_EQ(0, m_planner->GetQueryedAppointments().GetSize());
    EXPECT_EQ(0, CountStored());
}

TEST_F(PlannerNotices, ViewTypeAndDateChangesAreTold)
{
    ASSERT_TRUE(m_planner->SetType(Ctrl::VIEW_WEEK, FALSE));
    auto types = m_recorder->Of(Ctrl::DARA_PLANNER_TYPE_CHANGED);
    ASSERT_EQ(1u, types.size());
    // The type notice carries the old type in wParam and the new one in lParam.
    EXPECT_EQ(static_cast<WPARAM>(Ctrl::VIEW_DAY), types[0].wParam);
    EXPECT_EQ(static_cast<LPARAM>(Ctrl::VIEW_WEEK), types[0].lParam);
    // The same type again and one the storage cannot show change nothing.
    m_planner->SetType(Ctrl::VIEW_WEEK, FALSE);
    // The window's plain storage has no resources, so the multi view is refused and the type count
    // stays at 1.
    EXPECT_FALSE(m_planner->SetType(Ctrl::VIEW_MULTI, FALSE));
    EXPECT_EQ(1u, m_recorder->Of(Ctrl::DARA_PLANNER_TYPE_CHANGED).size());
    EXPECT_TRUE(m_recorder->Of(Ctrl::DARA_PLANNER_DATE_CHANGED).empty());

    m_planner->SetDate(D(2023, 6, 14), FALSE);
    EXPECT_EQ(1u, m_recorder->Of(Ctrl::DARA_PLANNER_DATE_CHANGED).size());
    // Two days do not fit the week view, so the window goes back to days. One call therefore gives
    // both a date notice and a type notice, bringing each count to 2.
    m_planner->SetDateInterval(D(2023, 6, 1), D(2023, 6, 2), FALSE);
    EXPECT_EQ(2u, m_recorder->Of(Ctrl::DARA_PLANNER_DATE_CHANGED).size());
    EXPECT_EQ(2u, m_recorder->Of(Ctrl::DARA_PLANNER_TYPE_CHANGED).size());  // back to a day view
}

TEST_F(PlannerNotices, KeysAndDoubleClicksAreTold)
{
    const HWND hwnd = m_planner->GetSafeHwnd();
    // A key that moves to the next day: the key and the date change.
    const COleDateTime day = m_planner->GetCurrentView()->GetDate();
    ::SendMessageW(hwnd, WM_KEYDOWN, VK_RIGHT, MAKELPARAM(3, 0x4D));
    auto keys = m_recorder->Of(Ctrl::DARA_PLANNER_KEYDOWN);
    ASSERT_EQ(1u, keys.size());
    EXPECT_EQ(static_cast<WPARAM>(VK_RIGHT), keys[0].wParam);
    // The key notice keeps the lParam of WM_KEYDOWN whole: the repeat count 3 in the low word and
    // the scan code 0x4D in the high word.
    EXPECT_EQ(3, LOWORD(keys[0].lParam));
    EXPECT_EQ(0x4D, HIWORD(keys[0].lParam));
    // Makes sure the key really moved the day, so the single date notice below belongs to a real
    // change.
    ASSERT_NE(day, m_planner->GetCurrentView()->GetDate());
    EXPECT_EQ(1u, m_recorder->Of(Ctrl::DARA_PLANNER_DATE_CHANGED).size());

    // A key the view ignores is still told, with no date change.
    ::SendMessageW(hwnd, WM_KEYDOWN, 'Q', 1);
    EXPECT_EQ(2u, m_recorder->Of(Ctrl::DARA_PLANNER_KEYDOWN).size());
    EXPECT_EQ(1u, m_recorder->Of(Ctrl::DARA_PLANNER_DATE_CHANGED).size());

    ::SendMessageW(hwnd, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(120, 200));
    auto clicks = m_recorder->Of(Ctrl::DARA_PLANNER_LBUTTONDBLCLK);
    ASSERT_EQ(1u, clicks.size());
    EXPECT_EQ(static_cast<WPARAM>(MK_LBUTTON), clicks[0].wParam);
    // The point is packed as in a mouse message, x in the low word and y in the high word. The
    // cast to short keeps the sign a coordinate can have.
    EXPECT_EQ(120, static_cast<short>(LOWORD(clicks[0].lParam)));
    EXPECT_EQ(200, static_cast<short>(HIWORD(clicks[0].lParam)));
}

}  // namespace

// An update starts from an appointment that was already changed, so the caller passes the old
// start along. The parent is asked before the storage files it again and told afterwards.
TEST_F(PlannerNotices, AnUpdateIsAskedForAndFiledUnderItsNewDay)
{
    CDARAAppointment* app = Add(D(2023, 5, 8, 9), D(2023, 5, 8, 10));
    // Must be read before SetInterval overwrites it, as the appointment does not give its former
    // start afterwards.
    const COleDateTime oldStart = app->GetStart();
    app->SetInterval(D(2023, 5, 9, 14), D(2023, 5, 9, 15));
    m_recorder->Clear();

    m_recorder->Answer(Ctrl::DARA_PLANNER_BEFORE_UPDATE_APPOINTMENT, -1);
    // A refusal leaves the new interval on the appointment: the later call with the same arguments
    // succeeds without setting it again and files it under 9 May.
    EXPECT_FALSE(m_planner->UpdateAppointment(app, oldStart));
    ASSERT_EQ(1u, m_recorder->Of(Ctrl::DARA_PLANNER_BEFORE_UPDATE_APPOINTMENT).size());
    EXPECT_EQ(P(app), m_recorder->Of(Ctrl::DARA_PLANNER_BEFORE_UPDATE_APPOINTMENT)[0].lParam);
    EXPECT_TRUE(m_recorder->Of(Ctrl::DARA_PLANNER_UPDATE_APPOINTMENT).empty());

    // Clear does not remove answers, so the -1 has to be overwritten for the second attempt to
    // pass.
    m_recorder->Answer(Ctrl::DARA_PLANNER_BEFORE_UPDATE_APPOINTMENT, 0);
    m_recorder->Clear();
    ASSERT_TRUE(m_planner->UpdateAppointment(app, oldStart));
    ASSERT_EQ(1u, m_recorder->Of(Ctrl::DARA_PLANNER_UPDATE_APPOINTMENT).size());
    EXPECT_EQ(P(app), m_recorder->Of(Ctrl::DARA_PLANNER_UPDATE_APPOINTMENT)[0].lParam);
    // Still one appointment: the update moved it to the new day and did not file a second one.
    EXPECT_EQ(1, CountStored());
    // Queried again: no longer on its old day, found on its new one.
    EXPECT_EQ(0, m_planner->GetQueryedAppointments().GetSize());
    m_planner->SetDate(D(2023, 5, 9), FALSE);
    ASSERT_EQ(1, m_planner->GetQueryedAppointments().GetSize());
    EXPECT_EQ(app, m_planner->GetQueryedAppointments()[0]);
}

// Checks the read-only side of the window: view, days shown, selection count, sort order and
// working hours, each after the change that should move it.
TEST_F(PlannerNotices, AccessorsFollowTheShownViewAndSelection)
{
    EXPECT_EQ(1, m_planner->GetViewDuration());
    // The window made its five views when it was created.
    ASSERT_NE(nullptr, m_planner->GetView(Ctrl::VIEW_MONTH));
    EXPECT_TRUE(m_planner->GetView(Ctrl::VIEW_MONTH)->IsKindOf(RUNTIME_CLASS(CDARAPlannerViewMonth)));
    m_planner->SetType(Ctrl::VIEW_WORK_WEEK, FALSE);
    EXPECT_EQ(5, m_planner->GetViewDuration());
    EXPECT_EQ(m_planner->GetCurrentView(), m_planner->GetView(Ctrl::VIEW_WORK_WEEK));
    EXPECT_EQ(D(2023, 5, 8), DARADayOf(m_planner->GetDateStart()));
    EXPECT_EQ(D(2023, 5, 12), DARADayOf(m_planner->GetDateEnd()));
    // A value outside the known view types yields a null view, so callers with a computed type
    // must check the result.
    EXPECT_EQ(nullptr, m_planner->GetView(static_cast<Ctrl::ViewType>(7)));

    CDARAAppointment* a = Add(D(2023, 5, 8, 9), D(2023, 5, 8, 10));
    Add(D(2023, 5, 9, 9), D(2023, 5, 9, 10));
    EXPECT_EQ(0, m_planner->GetSelectedAppointmentsCount());
    // The control's order is the views' order: earlier first.
    const CDARAAppointmentArray& shown = m_planner->GetQueryedAppointments();
    ASSERT_EQ(2, shown.GetSize());
    EXPECT_EQ(-1, Ctrl::CompareAppointments(shown[0], shown[1]));
    EXPECT_EQ(1, Ctrl::CompareAppointments(shown[1], shown[0]));
    // Given in the wrong order on purpose, so the sort has to swap the two. It works in place on a
    // plain array and takes the element count.
    CDARAAppointment* reversed[] = {shown[1], shown[0]};
    Ctrl::SortAppointments(reversed, 2);
    EXPECT_EQ(a, reversed[0]);
    Click(a);
    EXPECT_EQ(1, m_planner->GetSelectedAppointmentsCount());

    struct Case {
        double value;
        int hour, minute;
    };
    // The digits after the point are minutes and not a fraction of an hour: 7.45 means 7:45, where
    // 0.45 of an hour would be 27 minutes.
    for (const Case& c : {Case{9.0, 9, 0}, Case{8.30, 8, 30}, Case{7.45, 7, 45}}) {
        m_planner->m_dFirstWorkingHour = c.value;
        EXPECT_EQ(c.hour, m_planner->GetFirstWorkingHour()) << c.value;
        EXPECT_EQ(c.minute, m_planner->GetFirstWorkingMinute()) << c.value;
    }
}

// A change of view queries again and then selects the former appointments anew, asking the parent
// for each. A refusal at that moment drops one from the selection and keeps the rest.
TEST_F(PlannerNotices, ChangingTheViewKeepsTheSelectionAndTheParentMayRefuseOne)
{
    CDARAAppointment* a = Add(D(2023, 5, 8, 9), D(2023, 5, 8, 10));
    CDARAAppointment* b = Add(D(2023, 5, 8, 12), D(2023, 5, 8, 13));
    CDARAAppointment* c = Add(D(2023, 5, 8, 14), D(2023, 5, 8, 15));
    Click(a);
    Click(b, MK_CONTROL);
    ASSERT_TRUE(a->IsSelected() && b->IsSelected() && !c->IsSelected());

    // The parent lets a be selected again but refuses b.
    m_recorder->Clear();
    // Refuses b alone. The question about a finds no entry and gets 0, which allows it.
    m_recorder->AnswerFor(Ctrl::DARA_PLANNER_BEFORE_SELECT_APPOINTMENT, P(b), 1);
    ASSERT_TRUE(m_planner->SetType(Ctrl::VIEW_WEEK));

    EXPECT_TRUE(a->IsSelected());
    EXPECT_FALSE(b->IsSelected());
    EXPECT_FALSE(c->IsSelected());
    EXPECT_EQ(1, m_planner->GetSelectedAppointmentsCount());
    // Both were asked again, in query order.
    auto asked = m_recorder->Of(Ctrl::DARA_PLANNER_BEFORE_SELECT_APPOINTMENT);
    ASSERT_EQ(2u, asked.size());
    EXPECT_EQ(P(a), asked[0].lParam);
    EXPECT_EQ(P(b), asked[1].lParam);
}

TEST_F(PlannerNotices, RestoringSelectsOnlyQueriedAppointmentsOfTheList)
{
    CDARAAppointment* a = Add(D(2023, 5, 8, 9), D(2023, 5, 8, 10));
    CDARAAppointment* b = Add(D(2023, 5, 8, 12), D(2023, 5, 8, 13));
    CDARAAppointment* other = Add(D(2023, 5, 20, 9), D(2023, 5, 20, 10));  // not shown
    Click(a);
    // The list mixes a shown appointment with one from 20 May, outside the day on view. Only the
    // shown one can be selected.
    CDARAAppointmentList list;
    list.AddTail(b);
    list.AddTail(other);
    m_recorder->Clear();
    m_planner->RestoreAppointmentSelection(list, FALSE);
    EXPECT_FALSE(a->IsSelected());
    EXPECT_TRUE(b->IsSelected());
    EXPECT_FALSE(other->IsSelected());
    auto after = m_recorder->Of(Ctrl::DARA_PLANNER_SELECT_APPOINTMENT);
    // Two reports, a unselected and then b selected, also show that the appointment off the view
    // was passed over without a notice.
    ASSERT_EQ(2u, after.size());
    EXPECT_EQ(P(a), after[0].lParam);
    EXPECT_EQ(FALSE, static_cast<BOOL>(after[0].wParam));
    EXPECT_EQ(P(b), after[1].lParam);
    EXPECT_EQ(TRUE, static_cast<BOOL>(after[1].wParam));
}

TEST_F(PlannerNotices, TheSelectionIsKeptInTheOrderItWasMade)
{
    CDARAAppointment* a = Add(D(2023, 5, 8, 9), D(2023, 5, 8, 10));
    CDARAAppointment* b = Add(D(2023, 5, 8, 11), D(2023, 5, 8, 12));
    CDARAAppointment* c = Add(D(2023, 5, 8, 14), D(2023, 5, 8, 15));
    // The later appointment is selected first, so the order of selection (c, a) differs from the
    // order in time (a, c) and the test can tell them apart.
    m_planner->SelectAppointment(c, TRUE, FALSE);
    m_planner->SelectAppointment(a, TRUE, FALSE);
    ASSERT_EQ(2, m_planner->GetSelectedAppointmentsCount());
    // Tab with two selected keeps the last one selected (a, not the later c).
    const HWND hwnd = m_planner->GetSafeHwnd();
    ::SendMessageW(hwnd, WM_KEYDOWN, VK_TAB, 1);
    ASSERT_EQ(1, m_planner->GetSelectedAppointmentsCount());
    EXPECT_TRUE(a->IsSelected());
    // With one selected the next one in time order follows.
    ::SendMessageW(hwnd, WM_KEYDOWN, VK_TAB, 1);
    // From a at 9:00 the next in time is b at 11:00; c at 14:00 would come after it.
    EXPECT_TRUE(b->IsSelected());
    EXPECT_FALSE(a->IsSelected());

    // Clearing tells the parent from the last selected back.
    m_planner->SelectAppointment(c, TRUE, FALSE);
    m_recorder->Clear();
    m_planner->ClearAppointmentSelection(FALSE);
    auto cleared = m_recorder->Of(Ctrl::DARA_PLANNER_SELECT_APPOINTMENT);
    ASSERT_EQ(2u, cleared.size());
    // Selected in the order b, c, so they are reported as c, b.
    EXPECT_EQ(P(c), cleared[0].lParam);
    EXPECT_EQ(P(b), cleared[1].lParam);

    // A new query starts with no selection, each unselected one told.
    m_planner->SelectAppointment(b, TRUE, FALSE);
    m_recorder->Clear();
    // Adding makes the window query again, and that drops the selection. Only b was selected,
    // hence the single notice below.
    Add(D(2023, 5, 8, 16), D(2023, 5, 8, 17));
    EXPECT_EQ(0, m_planner->GetSelectedAppointmentsCount());
    EXPECT_FALSE(b->IsSelected());
    auto unselected = m_recorder->Of(Ctrl::DARA_PLANNER_SELECT_APPOINTMENT);
    ASSERT_EQ(1u, unselected.size());
    EXPECT_EQ(P(b), unselected[0].lParam);
    EXPECT_EQ(FALSE, static_cast<BOOL>(unselected[0].wParam));
}

TEST_F(PlannerNotices, DatesAndRangesFollowTheViewTypes)
{
    // The work week: a day of its weekend changes nothing but is told.
    ASSERT_TRUE(m_planner->SetType(Ctrl::VIEW_WORK_WEEK, FALSE));
    m_planner->SetDate(D(2023, 5, 10), FALSE);
    m_recorder->Clear();
    m_planner->SetDate(D(2023, 5, 13), FALSE);  // its Saturday
    // The work week runs from the 8th to the 12th, so the 13th lies outside it: start and date
    // stay put, yet the parent gets one notice.
    EXPECT_EQ(D(2023, 5, 8), DARADayOf(m_planner->GetDateStart()));
    EXPECT_EQ(D(2023, 5, 10), DARADayOf(m_planner->GetDate()));
    EXPECT_EQ(1u, m_recorder->Of(Ctrl::DARA_PLANNER_DATE_CHANGED).size());
    // Another day of the week shown only moves the date; the selected
    // time goes along at its time of day.
    m_planner->GetCurrentView()->SetSelection(D(2023, 5, 10, 14), COleDateTime(2023, 5, 10, 15, 59, 59), FALSE);
    m_planner->SetDate(D(2023, 5, 12), FALSE);
    EXPECT_EQ(D(2023, 5, 8), DARADayOf(m_planner->GetDateStart()));
    EXPECT_EQ(D(2023, 5, 12), DARADayOf(m_planner->GetDate()));
    // The selection of 14:00 to 15:59:59 moves from the 10th to the 12th with both times
    // unchanged. Its end is the last second inside the selection, not the start of the next hour.
    EXPECT_EQ(D(2023, 5, 12, 14), m_planner->GetSelectionStart());
    EXPECT_EQ(COleDateTime(2023, 5, 12, 15, 59, 59), m_planner->GetSelectionEnd());
    // The same date again changes nothing and tells nothing.
    m_recorder->Clear();
    m_planner->SetDate(D(2023, 5, 12), FALSE);
    EXPECT_TRUE(m_recorder->Of(Ctrl::DARA_PLANNER_DATE_CHANGED).empty());

    // A few days are shown in the day view, not in the work week.
    m_planner->SetDateInterval(D(2023, 5, 15), D(2023, 5, 17), FALSE);
    EXPECT_EQ(Ctrl::VIEW_DAY, m_planner->GetType());
    // Both ends of the interval count: 15 to 17 May makes three days.
    EXPECT_EQ(3, m_planner->GetViewDuration());
    // A week that does not begin on the first day of the week is days too.
    const COleDateTime notFirst = CDARAPlannerManagerCtrl::GetFirstDayOfWeek() == 1 ? D(2023, 5, 16) : D(2023, 5, 15);
    // Six days added to the start give seven shown, both ends counted: 16 to 22 May, or 15 to 21
    // May.
    m_planner->SetDateInterval(notFirst, notFirst + COleDateTimeSpan(6, 0, 0, 0), FALSE);
    EXPECT_EQ(Ctrl::VIEW_DAY, m_planner->GetType());
    EXPECT_EQ(7, m_planner->GetViewDuration());
}

TEST_F(PlannerNotices, ArrowClicksAskTheParentFirstInEveryView)
{
    // Thirty-minute rows: an evening appointment lies below the rows shown.
    m_planner->SetTimeDelta(1, FALSE);
    Add(D(2023, 5, 8, 22), D(2023, 5, 8, 23));
    // Paints before the call returns, so the arrow rectangles read next belong to a window that
    // has been drawn.
    m_planner->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    CDARAPlannerView* view = m_planner->GetCurrentView();
    // Guards the index below: exactly one day is shown, and it has an appointment hidden beneath
    // its last visible row.
    ASSERT_EQ(1, view->GetDownRects().GetSize());
    const CPoint arrow = view->GetDownRects()[0].CenterPoint();
    const HWND hwnd = m_planner->GetSafeHwnd();
    const COleDateTime before = view->GetSelectionStart();
    // Handled by the parent: the day view does not take the click.
    m_recorder->Answer(Ctrl::DARA_PLANNER_ICONUPDOWN_CLICK, 1);
    ::SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(arrow.x, arrow.y));
    ::SendMessageW(hwnd, WM_LBUTTONUP, 0, MAKELPARAM(arrow.x, arrow.y));
    auto clicks = m_recorder->Of(Ctrl::DARA_PLANNER_ICONUPDOWN_CLICK);
    ASSERT_EQ(1u, clicks.size());
    // wParam is the view's hit code, which tells the parent that it was the lower arrow.
    EXPECT_EQ(static_cast<WPARAM>(CDARAPlannerView::HT_DownIcon), clicks[0].wParam);
    // An unchanged selection shows that the press did not reach the view as an ordinary click on a
    // time row.
    EXPECT_EQ(before, view->GetSelectionStart());
    EXPECT_NE(hwnd, ::GetCapture());
}

TEST_F(PlannerNotices, TheWindowsOwnStepsAndItsEnd)
{
    // Made by the library's registration, opened on today at the working
    // day's start.
    wchar_t name[64] = {};
    ::GetClassNameW(m_planner->GetSafeHwnd(), name, 64);
    // Compares the first 22 characters, the length of this name, so a class name with something
    // after it would pass too.
    EXPECT_EQ(0, wcsncmp(name, L"DARAPlannerManagerCtrl", 22));
    CDARAPlannerManagerCtrl fresh;
    ASSERT_TRUE(fresh.Create(WS_CHILD, CRect(0, 0, 300, 300), CWnd::FromHandle(m_host->Get()), 101));
    const COleDateTime today = DARADayOf(COleDateTime::GetCurrentTime());
    EXPECT_EQ(today, DARADayOf(fresh.GetDate()));
    // With no date or selection set, the window stands on today with the selection starting at
    // 9:00.
    EXPECT_EQ(today + COleDateTimeSpan(0, 9, 0, 0), fresh.GetSelectionStart());
    // The rule classes are known to the archives.
    EXPECT_GE(CDARARecurrenceRuleRegistrator::GetRules().GetSize(), 4);

    // The window goes and its appointments with it; the parent is told.
    CDARAAppointment* app = Add(D(2023, 5, 8, 9), D(2023, 5, 8, 10));
    m_planner->SelectAppointment(app, TRUE, FALSE);
    m_recorder->Clear();
    m_planner->DestroyWindow();
    // The window handle is gone but the C++ object is not, so its accessors must still answer: no
    // view, and empty query and selection.
    EXPECT_EQ(nullptr, m_planner->GetCurrentView());
    EXPECT_EQ(0, m_planner->GetQueryedAppointments().GetSize());
    EXPECT_EQ(0, m_planner->GetSelectedAppointmentsCount());
    EXPECT_EQ(0, CountStored());
    EXPECT_EQ(1u, m_recorder->Of(Ctrl::DARA_PLANNER_REMOVE_ALL_APPOINTMENTS).size());
    // Ended after the count above was checked, so nothing this second window tells the shared host
    // can enter it.
    fresh.DestroyWindow();
}

// A plain storage has no resource to choose: the current one is 0 and setting another fails. With
// a storage of several resources the choice is held and given to new appointments.
TEST_F(PlannerNotices, AResourceIsTheWindowsWhenItHasManyOfThem)
{
    EXPECT_EQ(0u, m_planner->GetCurrentResourceID());
    EXPECT_FALSE(m_planner->SetCurrentResourceID(2, FALSE));
    // The storage class is handed to the constructor, which is why the cast below holds. No window
    // is created here; resource and storage calls work without one.
    CDARAPlannerManagerCtrl multi(RUNTIME_CLASS(CDARAAppointmentMultiStorage));
    ASSERT_TRUE(multi.IsMultiResource());
    auto* storage = static_cast<CDARAAppointmentMultiStorage*>(multi.GetStorage());
    ASSERT_TRUE(storage->AddStorage(2, new CDARAAppointmentStorage, nullptr));
    ASSERT_TRUE(storage->AddStorage(3, new CDARAAppointmentStorage, nullptr));
    // 0 is not among the added resources 2 and 3, so it is refused.
    EXPECT_FALSE(multi.SetCurrentResourceID(0, FALSE));
    ASSERT_TRUE(multi.SetCurrentResourceID(3, FALSE));
    EXPECT_EQ(3u, multi.GetCurrentResourceID());
    // An appointment without a resource goes to the one shown.
    auto* app = new CDARAAppointment;
    app->SetInterval(D(2023, 5, 8, 9), D(2023, 5, 8, 10));
    ASSERT_TRUE(multi.AddAppointment(app, FALSE, FALSE));
    // The appointment was added with no resource set and took 3, the current one, not 2, the first
    // one added.
    EXPECT_EQ(3u, app->GetResourceID());
}

// Kept apart from the notice tests because these windows are made with a scroll bar, and each test
// decides when and how its window is created.
class PlannerScrollBar : public PlannerWindow {};

TEST_F(PlannerScrollBar, HidingTheScrollBarGivesItsWidthToTheView)
{
    Make(400, 300, WS_VSCROLL);
    const int bar = ::GetSystemMetrics(SM_CXVSCROLL);
    // The window has no bar of its own; its child stands at the right edge.
    EXPECT_FALSE(m_planner->GetStyle() & WS_VSCROLL);
    CRect client;
    m_planner->GetClientRect(&client);
    ASSERT_EQ(400, client.Width());
    CDARAScrollBar& child = m_planner->m_wndScrollVert;
    ASSERT_TRUE(child.GetSafeHwnd() != nullptr);
    EXPECT_EQ(m_planner->GetSafeHwnd(), ::GetParent(child.GetSafeHwnd()));
    EXPECT_EQ(1, ::GetDlgCtrlID(child.GetSafeHwnd()));
    EXPECT_EQ(&child, m_planner->GetScrollBarCtrl(SB_VERT));
    EXPECT_TRUE((child.GetStyle() & WS_VISIBLE));
    CRect place;
    child.GetWindowRect(&place);
    // GetWindowRect gives screen coordinates, so they are converted before being compared with a
    // place in the planner.
    m_planner->ScreenToClient(&place);
    EXPECT_EQ(CRect(400 - bar, 0, 400, 300), place);
    const int right = m_planner->GetCurrentView()->GetViewRects()[0].right;
    // The view ends where the bar begins: with a 17 pixel bar, the days end at 383 of 400.
    EXPECT_EQ(400 - bar, right);

    m_planner->SetShowScrollBar(FALSE);
    EXPECT_FALSE((child.GetStyle() & WS_VISIBLE));
    EXPECT_EQ(right + bar, m_planner->GetCurrentView()->GetViewRects()[0].right);
    // Scrolling still works but the bar stays hidden.
    const int offset = m_planner->GetCurrentView()->GetScrollOffset();
    ::SendMessageW(m_planner->GetSafeHwnd(), WM_VSCROLL, SB_LINEDOWN, 0);
    // The message goes to the planner and not to the bar, so one line down moves one row even
    // while the bar is hidden.
    EXPECT_EQ(offset + 1, m_planner->GetCurrentView()->GetScrollOffset());
    EXPECT_FALSE((child.GetStyle() & WS_VISIBLE));

    m_planner->SetShowScrollBar(TRUE);
    EXPECT_TRUE((child.GetStyle() & WS_VISIBLE));
    EXPECT_EQ(right, m_planner->GetCurrentView()->GetViewRects()[0].right);
}

// A look that draws scroll bars: the planner's bar then tracks the mouse
// itself and tells the planner what it did.
class CScrollDrawingLook : public CDARAVisualManager {
    // Lets the look be named by its runtime class, which is how the test below hands it over.
    DECLARE_DYNCREATE(CScrollDrawingLook)
public:
    // This answer is what puts the planner's bar into its custom mode, checked below with
    // IsCustom.
    BOOL DrawsScrollBars() const override { return TRUE; }
};
IMPLEMENT_DYNCREATE(CScrollDrawingLook, CDARAVisualManager)

TEST_F(PlannerScrollBar, ArrowAndThumbOfTheBarScrollTheRows)
{
    // Declared before the window is made, so the bar is created under this look and not switched
    // to it later.
    const LookRestorer scope(RUNTIME_CLASS(CScrollDrawingLook));
    Make(400, 300, WS_VSCROLL);
    m_planner->SetTimeDelta(1, FALSE);  // 48 half-hour rows
    m_planner->SetDate(D(2023, 5, 8), FALSE);
    CDARAPlannerView* view = m_planner->GetCurrentView();
    CDARAScrollBar& bar = m_planner->m_wndScrollVert;
    ASSERT_TRUE(bar.IsCustom());
    // Reads the bar's own state as a control (SB_CTL). cbSize must be filled in or the call fails;
    // the rest of the structure starts at zero.
    auto info = [&bar] {
        SCROLLINFO si = {sizeof(si), SIF_ALL};
        ::GetScrollInfo(bar.GetSafeHwnd(), SB_CTL, &si);
        return si;
    };
    // The coordinates are in the bar's client area, not the planner's.
    auto send = [&bar](UINT message, UINT flags, int x, int y) { bar.SendMessage(message, flags, MAKELPARAM(x, y)); };
    // The pointer comes over the part, presses and lets go.
    auto click = [&send](int x, int y) {
        send(WM_MOUSEMOVE, 0, x, y);
        send(WM_LBUTTONDOWN, MK_LBUTTON, x, y);
        send(WM_LBUTTONUP, 0, x, y);
    };
    CRect client;
    bar.GetClientRect(&client);
    const int start = view->GetScrollOffset();
    EXPECT_EQ(start, info().nPos);
    // 48 rows are numbered from 0, so the last position is 47.
    EXPECT_EQ(47, info().nMax);
    ASSERT_GT(static_cast<int>(info().nPage), 0);

    // The down arrow: a row at once (the repeat waits for its timer).
    click(client.Width() / 2, client.bottom - 3);
    // View and bar are checked separately, since each holds a position of its own and the two must
    // agree after a step.
    EXPECT_EQ(start + 1, view->GetScrollOffset());
    EXPECT_EQ(start + 1, info().nPos);
    // The up arrow takes it back.
    click(client.Width() / 2, 3);
    EXPECT_EQ(start, view->GetScrollOffset());
    EXPECT_EQ(start, info().nPos);

    // The thumb dragged down a third of its travel: the rows follow the
    // tracked position, and stay there when it is let go.
    const SCROLLINFO si = info();
    const CRect thumb = bar.GetThumbRect(client, FALSE);
    ASSERT_FALSE(thumb.IsRectEmpty());
    const int arrow = ::GetSystemMetrics(SM_CYVSCROLL);
    // The distance the thumb can move: the bar's height less both arrows and the thumb. With a
    // height of 300, arrows of 17 and a thumb of 100 that is 166, and a third of it is 55.
    const int travel = client.Height() - 2 * arrow - thumb.Height();
    const int x = client.Width() / 2, y0 = thumb.top + 3, dy = travel / 3;
    send(WM_MOUSEMOVE, 0, x, y0);
    send(WM_LBUTTONDOWN, MK_LBUTTON, x, y0);
    send(WM_MOUSEMOVE, MK_LBUTTON, x, y0 + dy);
    // The thumb's offset below the upper arrow plus the distance dragged, turned into a row. With
    // an arrow of 17, a thumb top at 60 and a drag of 55, that is 98 out of a travel of 166.
    const int tracked = CDARAScrollBar::CalcPosFromThumb(thumb.top - arrow + dy, 0, travel, si);
    // Requires more than a single step, so a drag mistaken for an arrow click could not pass.
    ASSERT_GT(tracked, start + 1);
    // Checked while the button is still down: the rows follow during the drag and do not wait for
    // the release.
    EXPECT_EQ(tracked, view->GetScrollOffset());
    send(WM_LBUTTONUP, 0, x, y0 + dy);
    EXPECT_EQ(tracked, view->GetScrollOffset());
    EXPECT_EQ(tracked, info().nPos);
}

TEST_F(PlannerScrollBar, TurnedOffBeforeCreationTheBarNeverShows)
{
    m_host = std::make_unique<uitest::ScopedWindow>(RECT{0, 0, 450, 350}, WS_POPUP);
    m_planner = std::make_unique<CDARAPlannerManagerCtrl>();
    // Must be set between construction and Create, so this test builds the host and the planner by
    // hand.
    m_planner->m_bShowScrollBar = FALSE;
    ASSERT_TRUE(m_planner->Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL, CRect(0, 0, 400, 300),
                                  CWnd::FromHandle(m_host->Get()), 100));
    m_planner->SetDate(D(2023, 5, 8));
    EXPECT_FALSE(m_planner->GetStyle() & WS_VSCROLL);
    EXPECT_FALSE(m_planner->m_wndScrollVert.GetStyle() & WS_VISIBLE);
    // With the bar off from the start, the day reaches the full 400 pixels although WS_VSCROLL was
    // asked for.
    EXPECT_EQ(400, m_planner->GetCurrentView()->GetViewRects()[0].right);
}
