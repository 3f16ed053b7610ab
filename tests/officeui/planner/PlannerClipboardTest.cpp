// Appointments through the planner's private clipboard format: the archive
// round trip and the move to the target date, streams that must be refused,
// copy, cut and paste through the real clipboard, the parent's veto, and
// drags between days played through the window's drop handlers.
#include "officeui/planner/DARAPlannerHelpers.h"
#include "officeui/planner/DARAPlannerManagerCtrl.h"
#include "PlannerTestSeries.h"
#include "PlannerTestSupport.h"
#include "PlannerViewTestSupport.h"
#include "UiHarness.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using planner_test::kBack;
using planner_test::PlannerWindow;

// An appointment that may refuse to be copied.
class CRefusingAppointment : public CDARAAppointment {
    DECLARE_SERIAL(CRefusingAppointment)
public:
    BOOL CanCopy() const override { return m_bCopy; }
    BOOL m_bCopy = TRUE;
};
IMPLEMENT_SERIAL(CRefusingAppointment, CDARAAppointment, VERSIONABLE_SCHEMA | 1)

// An appointment whose stored form fails to load with another error than a
// short stream's.
class CUnreadableAppointment : public CDARAAppointment {
    DECLARE_SERIAL(CUnreadableAppointment)
public:
    void Serialize(CArchive& ar) override
    {
        CDARAAppointment::Serialize(ar);
        if (ar.IsLoading())
            AfxThrowNotSupportedException();
    }
};
IMPLEMENT_SERIAL(CUnreadableAppointment, CDARAAppointment, VERSIONABLE_SCHEMA | 1)

// An appointment that counts the living ones of its kind.
class CCountedAppointment : public CDARAAppointment {
public:
    CCountedAppointment() { ++s_alive; }
    ~CCountedAppointment() override { --s_alive; }
    static int s_alive;
};
int CCountedAppointment::s_alive = 0;

// The message boxes the program shows, answered at once.
struct RecordedBoxes : GwMessageBoxSeam {
    int Show(HWND, LPCWSTR text, LPCWSTR, UINT type) override
    {
        texts.push_back(text);
        types.push_back(type);
        return IDOK;
    }
    std::vector<CString> texts;
    std::vector<UINT> types;
};

CDARAAppointment* MakeApp(const COleDateTime& start, const COleDateTime& finish, LPCWSTR text, BOOL allDay = FALSE)
{
    auto* app = new CDARAAppointment;
    app->SetInterval(start, finish);
    app->SetDescription(text);
    app->SetAllDay(allDay);
    app->SetBackgroundColor(kBack);
    return app;
}

std::vector<BYTE> Write(const CDARAAppointmentArray& apps)
{
    return Store([&](CArchive& ar) { EXPECT_TRUE(CDARAPlannerManagerCtrl::WriteAppointments(ar, apps)); });
}

struct Owned {
    CDARAAppointmentArray apps;
    ~Owned()
    {
        for (INT_PTR i = 0; i < apps.GetSize(); ++i)
            delete apps[i];
    }
};

bool Read(const std::vector<BYTE>& bytes, Owned& out, int viewType, const COleDateTime& target, BOOL& result)
{
    return LoadWith(bytes, [&](CArchive& ar) {
        result = CDARAPlannerManagerCtrl::ReadAppointments(ar, out.apps, viewType, target);
    });
}

TEST(PlannerClipboardFormat, RoundTripKeepsTheAppointments)
{
    Owned in;
    in.apps.Add(MakeApp(D(2023, 5, 8, 9, 20), D(2023, 5, 8, 10, 5), L"Review"));
    in.apps.Add(MakeApp(D(2023, 5, 9), D(2023, 5, 10), L"Trip", TRUE));
    in.apps[1]->SetDurationColor(RGB(1, 2, 3));
    const std::vector<BYTE> bytes = Write(in.apps);
    ASSERT_GE(bytes.size(), 4u);
    EXPECT_EQ(2, bytes[0]);  // the count, little-endian
    EXPECT_EQ(0, bytes[1] | bytes[2] | bytes[3]);
    EXPECT_EQ(0xFF, bytes[4]);  // a new class tag follows
    EXPECT_EQ(0xFF, bytes[5]);

    Owned out;
    BOOL read = FALSE;
    ASSERT_TRUE(Read(bytes, out, CDARAPlannerManagerCtrl::VIEW_DAY, COleDateTime(), read));
    ASSERT_TRUE(read);
    ASSERT_EQ(2, out.apps.GetSize());
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(in.apps[i]->GetStart(), out.apps[i]->GetStart());
        EXPECT_EQ(in.apps[i]->GetFinish(), out.apps[i]->GetFinish());
        EXPECT_EQ(in.apps[i]->GetDescription(), out.apps[i]->GetDescription());
        EXPECT_EQ(in.apps[i]->IsAllDay(), out.apps[i]->IsAllDay());
        EXPECT_EQ(in.apps[i]->GetBackgroundColor(), out.apps[i]->GetBackgroundColor());
    }
    EXPECT_EQ(RGB(1, 2, 3), out.apps[1]->GetDurationColor());
}

TEST(PlannerClipboardFormat, ReadMovesToTheTarget)
{
    struct Case {
        int viewType;
        COleDateTime target, start0, start1;
    } cases[] = {
        // The day views keep the minutes past the hour.
        {CDARAPlannerManagerCtrl::VIEW_DAY, D(2023, 6, 1, 14), D(2023, 6, 1, 14, 20), D(2023, 6, 2, 16, 20)},
        {CDARAPlannerManagerCtrl::VIEW_WORK_WEEK, D(2023, 6, 1, 14, 30), D(2023, 6, 1, 14, 50), D(2023, 6, 2, 16, 50)},
        // Earlier than the copied ones works as well.
        {CDARAPlannerManagerCtrl::VIEW_DAY, D(2023, 5, 1, 8), D(2023, 5, 1, 8, 20), D(2023, 5, 2, 10, 20)},
        // The week and month views keep the time of day.
        {CDARAPlannerManagerCtrl::VIEW_MONTH, D(2023, 6, 1), D(2023, 6, 1, 9, 20), D(2023, 6, 2, 11, 20)},
        {CDARAPlannerManagerCtrl::VIEW_WEEK, D(2023, 6, 1), D(2023, 6, 1, 9, 20), D(2023, 6, 2, 11, 20)},
        // The zero date moves nothing.
        {CDARAPlannerManagerCtrl::VIEW_DAY, COleDateTime(), D(2023, 5, 8, 9, 20), D(2023, 5, 9, 11, 20)},
    };
    Owned in;
    in.apps.Add(MakeApp(D(2023, 5, 9, 11, 20), D(2023, 5, 9, 12), L"Second"));
    in.apps.Add(MakeApp(D(2023, 5, 8, 9, 20), D(2023, 5, 8, 10), L"First"));
    const std::vector<BYTE> bytes = Write(in.apps);
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(&c - cases));
        Owned out;
        BOOL read = FALSE;
        ASSERT_TRUE(Read(bytes, out, c.viewType, c.target, read));
        ASSERT_TRUE(read);
        ASSERT_EQ(2, out.apps.GetSize());
        EXPECT_EQ(c.start1, out.apps[0]->GetStart());  // order and spacing kept
        EXPECT_EQ(c.start0, out.apps[1]->GetStart());
        EXPECT_EQ(40, Round((out.apps[1]->GetFinish() - out.apps[1]->GetStart()).GetTotalMinutes()));
    }
}

TEST(PlannerClipboardFormat, RefusesStreamsItCannotRead)
{
    Owned in;
    in.apps.Add(MakeApp(D(2023, 5, 8, 9), D(2023, 5, 8, 10), L"A"));
    std::vector<BYTE> good = Write(in.apps);
    std::vector<BYTE> overCount = good;
    overCount[0] = 3;  // three announced, one present
    std::vector<BYTE> hugeCount = good;
    hugeCount[3] = 0x7F;
    std::vector<BYTE> zeroCount = good;
    zeroCount[0] = 0;
    std::vector<BYTE> truncated(good.begin(), good.begin() + good.size() / 2);
    // Finish before start, written by another program: the finish's date
    // bytes (its second occurrence) patched to an hour before the start.
    Owned point;
    point.apps.Add(MakeApp(D(2023, 5, 8, 10), D(2023, 5, 8, 10), L"B"));
    std::vector<BYTE> reversed = Write(point.apps);
    const double ten = D(2023, 5, 8, 10).m_dt, nine = D(2023, 5, 8, 9).m_dt;
    int seen = 0;
    for (size_t i = 0; i + 8 <= reversed.size(); ++i)
        if (memcmp(&reversed[i], &ten, 8) == 0 && ++seen == 2)
            memcpy(&reversed[i], &nine, 8);
    ASSERT_EQ(2, seen);
    const std::vector<BYTE>* streams[] = {&overCount, &hugeCount, &zeroCount, &truncated, &reversed};
    for (const std::vector<BYTE>* bytes : streams) {
        SCOPED_TRACE(static_cast<int>(bytes - streams[0]));
        Owned out;
        BOOL read = TRUE;
        Read(*bytes, out, CDARAPlannerManagerCtrl::VIEW_DAY, D(2023, 6, 1, 9), read);
        EXPECT_FALSE(read);
        EXPECT_EQ(0, out.apps.GetSize());  // nothing read is left behind
    }
    // The point in time itself is sound.
    Owned out;
    BOOL read = FALSE;
    Read(Write(point.apps), out, CDARAPlannerManagerCtrl::VIEW_DAY, COleDateTime(), read);
    EXPECT_TRUE(read);
}

// Reading empties the array it is given: what the array held stays the
// caller's, whether the stream reads or not.
TEST(PlannerClipboardFormat, ReadingLeavesTheCallersAppointmentsAlone)
{
    Owned in;
    in.apps.Add(MakeApp(D(2023, 5, 8, 9), D(2023, 5, 8, 10), L"Copied"));
    const std::vector<BYTE> good = Write(in.apps);
    const std::vector<BYTE> truncated(good.begin(), good.begin() + good.size() / 2);
    const struct {
        const std::vector<BYTE>* bytes;
        BOOL read;
    } cases[] = {{&good, TRUE}, {&truncated, FALSE}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.read);
        auto* mine = new CCountedAppointment;
        mine->SetInterval(D(2023, 5, 1, 9), D(2023, 5, 1, 10));
        Owned out;
        out.apps.Add(mine);
        BOOL read = !c.read;
        Read(*c.bytes, out, CDARAPlannerManagerCtrl::VIEW_DAY, COleDateTime(), read);
        EXPECT_EQ(c.read, read);
        ASSERT_EQ(1, CCountedAppointment::s_alive);  // not deleted by the reading
        EXPECT_EQ(D(2023, 5, 1, 9), mine->GetStart());
        delete mine;
        ASSERT_EQ(c.read ? 1 : 0, out.apps.GetSize());
        if (c.read) {
            EXPECT_EQ(CString(L"Copied"), out.apps[0]->GetDescription());
        }
    }
}

TEST(PlannerClipboardFormat, OnlyCopyableAppointmentsAreWritten)
{
    Owned in;
    for (int i = 0; i < 3; ++i) {
        auto* app = new CRefusingAppointment;
        app->SetInterval(D(2023, 5, 8, 9 + i), D(2023, 5, 8, 10 + i));
        app->m_bCopy = i != 1;
        in.apps.Add(app);
    }
    const std::vector<BYTE> bytes = Write(in.apps);
    EXPECT_EQ(2, bytes[0]);
    Owned out;
    BOOL read = FALSE;
    ASSERT_TRUE(Read(bytes, out, CDARAPlannerManagerCtrl::VIEW_DAY, COleDateTime(), read));
    ASSERT_EQ(2, out.apps.GetSize());
    EXPECT_TRUE(out.apps[0]->IsKindOf(RUNTIME_CLASS(CRefusingAppointment)));
    EXPECT_EQ(D(2023, 5, 8, 9), out.apps[0]->GetStart());
    EXPECT_EQ(D(2023, 5, 8, 11), out.apps[1]->GetStart());
    // None to copy writes nothing.
    for (INT_PTR i = 0; i < in.apps.GetSize(); ++i)
        static_cast<CRefusingAppointment*>(in.apps[i])->m_bCopy = FALSE;
    std::vector<BYTE> none = Store([&](CArchive& ar) { EXPECT_FALSE(CDARAPlannerManagerCtrl::WriteAppointments(ar, in.apps)); });
    EXPECT_TRUE(none.empty());
}

class PlannerClipboard : public PlannerWindow {
protected:
    void SetUp() override { ASSERT_TRUE(m_clipboard.Held()); }
    const uitest::ClipboardTurn m_clipboard;
    void MakeMonth()
    {
        CDARAPlannerManagerCtrl::SetFirstDayOfWeek(1);
        Make(700, 500);
        m_planner->SetDate(D(2023, 5, 8), FALSE);
        ASSERT_TRUE(m_planner->SetType(CDARAPlannerManagerCtrl::VIEW_MONTH, FALSE));
    }
    int CountStored() const
    {
        CDARAAppointmentArray all;
        all.RemoveAll();
        m_planner->GetStorage()->QueryAll(all);
        return static_cast<int>(all.GetSize());
    }
    CRect Day(int i) const { return m_planner->GetCurrentView()->GetViewRects()[i]; }
};

TEST_F(PlannerClipboard, CopyAndPasteThroughTheClipboard)
{
    MakeMonth();
    CDARAAppointment* a = Add(D(2023, 5, 2, 9, 20), D(2023, 5, 2, 10), FALSE, L"Alpha");
    CDARAAppointment* b = Add(D(2023, 5, 3, 11), D(2023, 5, 3, 12), FALSE, L"Beta");
    Add(D(2023, 5, 4, 11), D(2023, 5, 4, 12), FALSE, L"Gamma");
    EXPECT_FALSE(m_planner->CanCopy());
    m_planner->SelectAppointment(b, TRUE, FALSE);
    m_planner->SelectAppointment(a, TRUE, FALSE);
    ASSERT_TRUE(m_planner->CanCopy());
    ASSERT_TRUE(m_planner->Copy());
    EXPECT_TRUE(m_planner->CanPaste());

    // The descriptions as text for other programs, in the order selected.
    ASSERT_TRUE(::OpenClipboard(m_planner->GetSafeHwnd()));
    HGLOBAL text = ::GetClipboardData(CF_UNICODETEXT);
    ASSERT_NE(nullptr, text);
    EXPECT_STREQ(L"Beta\r\nAlpha", static_cast<LPCWSTR>(::GlobalLock(text)));
    ::GlobalUnlock(text);
    ::CloseClipboard();

    // Pasted on a later day in the month view: both move by whole days, times kept.
    ASSERT_TRUE(m_planner->Paste(D(2023, 5, 16)));
    EXPECT_EQ(5, CountStored());
    CDARAAppointmentArray day;
    m_planner->GetStorage()->Query(day, D(2023, 5, 16), D(2023, 5, 17) - COleDateTimeSpan(0, 0, 0, 1));
    ASSERT_EQ(1, day.GetSize());
    EXPECT_EQ(D(2023, 5, 16, 9, 20), day[0]->GetStart());
    EXPECT_EQ(L"Alpha", day[0]->GetDescription());
    m_planner->GetStorage()->Query(day, D(2023, 5, 17), D(2023, 5, 18) - COleDateTimeSpan(0, 0, 0, 1));
    ASSERT_EQ(1, day.GetSize());
    EXPECT_EQ(D(2023, 5, 17, 11), day[0]->GetStart());

    // Into another window's day view at its selection: within the hour.
    CDARAPlannerManagerCtrl other;
    ASSERT_TRUE(other.Create(WS_CHILD, CRect(0, 0, 400, 400), CWnd::FromHandle(m_host->Get()), 101));
    other.SetDate(D(2023, 7, 3), FALSE);
    ASSERT_TRUE(other.Paste(D(2023, 7, 3, 14)));
    CDARAAppointmentArray pasted;
    other.GetStorage()->QueryAll(pasted);
    ASSERT_EQ(2, pasted.GetSize());
    EXPECT_EQ(D(2023, 7, 3, 14, 20), std::min(pasted[0]->GetStart(), pasted[1]->GetStart()));
    // Without a date: at the selection's top, also when it was dragged
    // upwards and starts at its later end.
    other.GetCurrentView()->SetSelection(D(2023, 7, 3, 16), D(2023, 7, 3, 11), FALSE);
    ASSERT_TRUE(other.Paste());
    pasted.RemoveAll();
    other.GetStorage()->QueryAll(pasted);
    ASSERT_EQ(4, pasted.GetSize());
    int atTop = 0, betaAfter = 0;
    for (INT_PTR i = 0; i < pasted.GetSize(); ++i) {
        atTop += pasted[i]->GetStart() == D(2023, 7, 3, 11, 20) ? 1 : 0;         // Alpha
        betaAfter += pasted[i]->GetStart() == D(2023, 7, 4, 13) ? 1 : 0;          // a day and 1:40 later
    }
    EXPECT_EQ(1, atTop);
    EXPECT_EQ(1, betaAfter);
}

// Data on the clipboard that fails to load tells the user so, and adds
// nothing.
TEST_F(PlannerClipboard, APasteThatCannotBeReadTellsTheUser)
{
    MakeMonth();
    auto* app = new CUnreadableAppointment;
    app->SetInterval(D(2023, 5, 2, 9), D(2023, 5, 2, 10));
    ASSERT_TRUE(m_planner->AddAppointment(app));
    m_planner->SelectAppointment(app, TRUE, FALSE);
    ASSERT_TRUE(m_planner->Copy());
    RecordedBoxes boxes;
    GwMessageBoxSeam* old = GwSetMessageBoxSeam(&boxes);
    EXPECT_FALSE(m_planner->Paste(D(2023, 5, 16)));
    GwSetMessageBoxSeam(old);
    ASSERT_EQ(1u, boxes.texts.size());
    EXPECT_EQ(static_cast<UINT>(MB_ICONERROR), boxes.types[0] & MB_ICONMASK);
    EXPECT_EQ(AfxLoadFrameworkString(16008), boxes.texts[0]);
    EXPECT_EQ(1, CountStored());
}

TEST_F(PlannerClipboard, CutRemovesAndTheParentMayRefuse)
{
    MakeMonth();
    CDARAAppointment* a = Add(D(2023, 5, 2, 9), D(2023, 5, 2, 10), FALSE, L"Alpha");
    m_planner->SelectAppointment(a, TRUE, FALSE);
    m_planner->m_bReadOnly = TRUE;
    EXPECT_FALSE(m_planner->CanCut());
    EXPECT_FALSE(m_planner->Cut());
    EXPECT_FALSE(m_planner->CanPaste());
    m_planner->m_bReadOnly = FALSE;
    {
        planner_test::ClickCatcher veto(m_host->Get(), CDARAPlannerManagerCtrl::DARA_PLANNER_BEGIN_CHANGE_OPERATION);
        EXPECT_FALSE(m_planner->Cut());
        EXPECT_EQ(1, veto.Count());
        EXPECT_EQ(static_cast<WPARAM>(CDARAPlannerManagerCtrl::OPERATION_CUT), veto.LastWParam());
    }
    EXPECT_EQ(1, CountStored());
    EXPECT_EQ(CDARAPlannerManagerCtrl::OPERATION_NONE, m_planner->GetChangeOperation());
    ASSERT_TRUE(m_planner->Cut());
    EXPECT_EQ(0, CountStored());
    EXPECT_EQ(0, m_planner->GetQueryedAppointments().GetSize());
    // What was cut comes back on paste.
    ASSERT_TRUE(m_planner->Paste(D(2023, 5, 5)));
    CDARAAppointmentArray all;
    all.RemoveAll();
    m_planner->GetStorage()->QueryAll(all);
    ASSERT_EQ(1, all.GetSize());
    EXPECT_EQ(D(2023, 5, 5, 9), all[0]->GetStart());
}

TEST_F(PlannerClipboard, ChangeOperationsFollowTheNoticeSwitch)
{
    MakeMonth();
    CDARAAppointment* a = Add(D(2023, 5, 2, 9), D(2023, 5, 2, 10), FALSE, L"Alpha");
    m_planner->SelectAppointment(a, TRUE, FALSE);
    // With notices off the parent is neither asked nor told: its veto does not hold.
    m_planner->m_bNotifyParent = FALSE;
    {
        planner_test::ClickCatcher veto(m_host->Get(), CDARAPlannerManagerCtrl::DARA_PLANNER_BEGIN_CHANGE_OPERATION);
        EXPECT_TRUE(m_planner->Cut());
        EXPECT_EQ(0, veto.Count());
    }
    EXPECT_EQ(0, CountStored());
    MSG msg;
    EXPECT_FALSE(::PeekMessageW(&msg, m_host->Get(), CDARAPlannerManagerCtrl::DARA_PLANNER_END_CHANGE_OPERATION,
                                CDARAPlannerManagerCtrl::DARA_PLANNER_END_CHANGE_OPERATION, PM_REMOVE));
    // Back on, the end of a paste is posted to the parent.
    m_planner->m_bNotifyParent = TRUE;
    ASSERT_TRUE(m_planner->Paste(D(2023, 5, 5)));
    EXPECT_TRUE(::PeekMessageW(&msg, m_host->Get(), CDARAPlannerManagerCtrl::DARA_PLANNER_END_CHANGE_OPERATION,
                               CDARAPlannerManagerCtrl::DARA_PLANNER_END_CHANGE_OPERATION, PM_REMOVE));
    EXPECT_EQ(static_cast<WPARAM>(CDARAPlannerManagerCtrl::OPERATION_PASTE), msg.wParam);
    EXPECT_EQ(1, msg.lParam);
}

TEST_F(PlannerClipboard, CopyAnnouncesOwnerDrawnData)
{
    MakeMonth();
    m_planner->SelectAppointment(Add(D(2023, 5, 2, 9), D(2023, 5, 2, 10), FALSE, L"Alpha"), TRUE, FALSE);
    ASSERT_TRUE(m_planner->Copy());
    EXPECT_TRUE(::IsClipboardFormatAvailable(CDARAPlannerManagerCtrl::GetClipboardFormat()));
    EXPECT_TRUE(::IsClipboardFormatAvailable(CF_OWNERDISPLAY));
    EXPECT_TRUE(::IsClipboardFormatAvailable(CF_UNICODETEXT));
}

// Appointments without descriptions still announce a text, with no data.
TEST_F(PlannerClipboard, CopyAnnouncesATextAlsoWithoutDescriptions)
{
    MakeMonth();
    m_planner->SelectAppointment(Add(D(2023, 5, 2, 9), D(2023, 5, 2, 10), FALSE, L""), TRUE, FALSE);
    ASSERT_TRUE(m_planner->Copy());
    EXPECT_TRUE(::IsClipboardFormatAvailable(CDARAPlannerManagerCtrl::GetClipboardFormat()));
    EXPECT_TRUE(::IsClipboardFormatAvailable(CF_OWNERDISPLAY));
    EXPECT_TRUE(::IsClipboardFormatAvailable(CF_UNICODETEXT));
}

// A pasted series stays a series: its pattern is filed as one and shows its
// occurrences.
TEST_F(PlannerClipboard, APastedSeriesStaysASeries)
{
    MakeMonth();
    Owned in;
    auto* pattern = new CDARAAppointment;
    MakeDailyPattern(*pattern, COleDateTimeSpan(0, 8, 0, 0), COleDateTimeSpan(0, 9, 0, 0));
    pattern->SetDescription(L"Daily");
    in.apps.Add(pattern);
    CMemFile file;
    ASSERT_TRUE(CDARAPlannerManagerCtrl::SerializeAppointmentsToFile(&file, in.apps));
    file.SeekToBegin();
    ASSERT_TRUE(m_planner->PasteFromFile(&file, COleDateTime()));
    CDARAAppointmentArray all;
    m_planner->GetStorage()->QueryAll(all);
    ASSERT_EQ(1, all.GetSize());
    EXPECT_TRUE(all[0]->IsRecurrence());
    EXPECT_FALSE(all[0]->IsRecurrenceClone());
    CDARAAppointmentArray week;
    m_planner->GetStorage()->Query(week, D(2023, 5, 8), D(2023, 5, 14, 23, 59));
    int daily = 0;
    for (INT_PTR i = 0; i < week.GetSize(); ++i) {
        daily += week[i]->IsRecurrenceClone() && week[i]->GetDescription() == L"Daily" ? 1 : 0;
        if (week[i]->IsRecurrenceClone())
            delete week[i];
    }
    EXPECT_EQ(7, daily);
}

TEST_F(PlannerClipboard, AnOpenEditorTakesTheEditCommands)
{
    MakeMonth();
    CDARAAppointment* a = Add(D(2023, 5, 2, 9), D(2023, 5, 2, 10), FALSE, L"Alpha");
    m_planner->SelectAppointment(a, TRUE, FALSE);
    // The in-place editor is the window's child 2: its selected text is what is copied.
    HWND edit = ::CreateWindowExW(0, L"EDIT", L"Typed text", WS_CHILD | WS_VISIBLE, 0, 0, 100, 20,
                                  m_planner->GetSafeHwnd(), reinterpret_cast<HMENU>(2), nullptr, nullptr);
    ASSERT_NE(nullptr, edit);
    ::SendMessageW(edit, EM_SETSEL, 0, 5);
    EXPECT_TRUE(m_planner->CanCopy());
    EXPECT_FALSE(m_planner->Copy());  // the editor copied, not the window
    ASSERT_TRUE(::OpenClipboard(m_planner->GetSafeHwnd()));
    EXPECT_FALSE(::IsClipboardFormatAvailable(CDARAPlannerManagerCtrl::GetClipboardFormat()));
    HGLOBAL text = ::GetClipboardData(CF_UNICODETEXT);
    ASSERT_NE(nullptr, text);
    EXPECT_STREQ(L"Typed", static_cast<LPCWSTR>(::GlobalLock(text)));
    ::GlobalUnlock(text);
    ::CloseClipboard();
    EXPECT_FALSE(m_planner->Cut());
    EXPECT_EQ(1, CountStored());  // the appointment stays
    ::DestroyWindow(edit);
}

// A planner window whose drag loop plays moves and a drop through its own
// drop handlers, as the system's loop would over this window.
class CPlayedPlanner : public CDARAPlannerManagerCtrl {
public:
    CPoint m_ptDrop;
    DWORD m_keys = 0;
    int m_nOvers = 0;

protected:
    DROPEFFECT DoDragDrop(COleDataSource& source, DROPEFFECT allowed) override
    {
        COleDataObject data;
        data.Attach(static_cast<LPDATAOBJECT>(source.GetInterface(&IID_IDataObject)), FALSE);
        DROPEFFECT effect = OnDragEnter(&data, m_keys, m_ptDrop);
        ++m_nOvers;
        effect = OnDragOver(&data, m_keys, m_ptDrop) & allowed;
        if (effect == DROPEFFECT_NONE) {
            OnDragLeave();
            return DROPEFFECT_NONE;
        }
        return OnDrop(&data, effect, m_ptDrop) ? effect : DROPEFFECT_NONE;
    }
};

class PlannerDrag : public PlannerClipboard {
protected:
    void MakePlayed()
    {
        CDARAPlannerManagerCtrl::SetFirstDayOfWeek(1);
        m_host = std::make_unique<uitest::ScopedWindow>(RECT{0, 0, 750, 550}, WS_POPUP);
        m_played = new CPlayedPlanner;
        m_planner.reset(m_played);
        m_planner->SetRowHeight(16);
        ASSERT_TRUE(m_planner->Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 700, 500), CWnd::FromHandle(m_host->Get()), 100));
        m_planner->SetDate(D(2023, 5, 8), FALSE);
        ASSERT_TRUE(m_planner->SetType(CDARAPlannerManagerCtrl::VIEW_MONTH, FALSE));
    }
    // Press on the appointment, then move far enough to start a drag.
    void Drag(CDARAAppointment* app, CPoint to, DWORD keys = 0)
    {
        m_played->m_nOvers = 0;
        m_played->m_ptDrop = to;
        m_played->m_keys = keys;
        const CPoint from = app->GetRectDraw().CenterPoint();
        const HWND hwnd = m_planner->GetSafeHwnd();
        ::SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(from.x, from.y));
        ::SendMessageW(hwnd, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(from.x + 1, from.y));  // inside the threshold
        EXPECT_EQ(0, m_played->m_nOvers);
        ::SendMessageW(hwnd, WM_MOUSEMOVE, MK_LBUTTON | keys, MAKELPARAM(to.x, to.y));
        ::SendMessageW(hwnd, WM_LBUTTONUP, 0, MAKELPARAM(to.x, to.y));
    }
    CPlayedPlanner* m_played = nullptr;
};

TEST_F(PlannerDrag, MovesAndCopiesBetweenDays)
{
    MakePlayed();
    CDARAAppointment* a = Add(D(2023, 5, 2, 9, 15), D(2023, 5, 2, 10), FALSE, L"Alpha");
    // Tuesday 2 May to Thursday 4 May: moved by two days, the time kept.
    {
        planner_test::ClickCatcher dragged(m_host->Get(), CDARAPlannerManagerCtrl::DARA_PLANNER_DRAG_APPOINTMENTS);
        Drag(a, CPoint(Day(3).left + 20, Day(3).top + 50));
        EXPECT_EQ(1, dragged.Count());
        EXPECT_EQ(static_cast<WPARAM>(DROPEFFECT_MOVE), dragged.LastWParam());
    }
    EXPECT_EQ(1, m_played->m_nOvers);
    CDARAAppointmentArray all;
    all.RemoveAll();
    m_planner->GetStorage()->QueryAll(all);
    ASSERT_EQ(1, all.GetSize());
    EXPECT_EQ(D(2023, 5, 4, 9, 15), all[0]->GetStart());
    EXPECT_EQ(D(2023, 5, 4, 10), all[0]->GetFinish());
    EXPECT_EQ(L"Alpha", all[0]->GetDescription());
    EXPECT_EQ(CDARAPlannerManagerCtrl::OPERATION_NONE, m_planner->GetChangeOperation());

    // With Ctrl held a copy lands on the next week's Monday and the original stays.
    CDARAAppointment* moved = m_planner->GetQueryedAppointments()[0];
    Drag(moved, CPoint(Day(7).left + 20, Day(7).top + 50), MK_CONTROL);
    all.RemoveAll();
    m_planner->GetStorage()->QueryAll(all);
    ASSERT_EQ(2, all.GetSize());
    EXPECT_EQ(D(2023, 5, 4, 9, 15), std::min(all[0]->GetStart(), all[1]->GetStart()));
    EXPECT_EQ(D(2023, 5, 8, 9, 15), std::max(all[0]->GetStart(), all[1]->GetStart()));
}

TEST_F(PlannerDrag, NothingChangesOnTheSameDayOrWhenRefused)
{
    MakePlayed();
    CDARAAppointment* a = Add(D(2023, 5, 2, 9), D(2023, 5, 2, 10), FALSE, L"Alpha");
    // Back onto its own day: no drop, nothing removed.
    Drag(a, CPoint(Day(1).left + 60, Day(1).top + 70));
    CDARAAppointmentArray all;
    all.RemoveAll();
    m_planner->GetStorage()->QueryAll(all);
    ASSERT_EQ(1, all.GetSize());
    EXPECT_EQ(D(2023, 5, 2, 9), all[0]->GetStart());

    // Onto the header row: no drop either.
    Drag(m_planner->GetQueryedAppointments()[0], CPoint(300, 5));
    all.RemoveAll();
    m_planner->GetStorage()->QueryAll(all);
    ASSERT_EQ(1, all.GetSize());
    EXPECT_EQ(D(2023, 5, 2, 9), all[0]->GetStart());

    // The parent refuses the move of the appointment itself (-1): it stays, no copy is left.
    {
        planner_test::ClickCatcher veto(m_host->Get(), CDARAPlannerManagerCtrl::DARA_PLANNER_BEFORE_UPDATE_APPOINTMENT,
                                        -1, -1);
        Drag(m_planner->GetQueryedAppointments()[0], CPoint(Day(4).left + 20, Day(4).top + 50));
        EXPECT_EQ(1, veto.Count());
        all.RemoveAll();
        m_planner->GetStorage()->QueryAll(all);
        ASSERT_EQ(1, all.GetSize());
        EXPECT_EQ(D(2023, 5, 2, 9), all[0]->GetStart());
    }
    // Any other answer lets it move, and the parent hears of the moved one.
    {
        planner_test::ClickCatcher updated(m_host->Get(), CDARAPlannerManagerCtrl::DARA_PLANNER_UPDATE_APPOINTMENT);
        Drag(m_planner->GetQueryedAppointments()[0], CPoint(Day(3).left + 20, Day(3).top + 50));
        EXPECT_EQ(1, updated.Count());
        all.RemoveAll();
        m_planner->GetStorage()->QueryAll(all);
        ASSERT_EQ(1, all.GetSize());
        EXPECT_EQ(D(2023, 5, 4, 9), all[0]->GetStart());
        Drag(m_planner->GetQueryedAppointments()[0], CPoint(Day(1).left + 20, Day(1).top + 50));  // back to Tuesday
    }

    // The parent refuses the drag, or only the drop: the appointment stays where it was.
    for (int refused : {CDARAPlannerManagerCtrl::OPERATION_DRAG, CDARAPlannerManagerCtrl::OPERATION_DROP}) {
        planner_test::ClickCatcher veto(m_host->Get(), CDARAPlannerManagerCtrl::DARA_PLANNER_BEGIN_CHANGE_OPERATION,
                                        refused);
        Drag(m_planner->GetQueryedAppointments()[0], CPoint(Day(4).left + 20, Day(4).top + 50));
        EXPECT_EQ(refused == CDARAPlannerManagerCtrl::OPERATION_DROP ? 1 : 0, m_played->m_nOvers);
        EXPECT_EQ(static_cast<WPARAM>(refused), veto.LastWParam());
        all.RemoveAll();
        m_planner->GetStorage()->QueryAll(all);
        ASSERT_EQ(1, all.GetSize());
        EXPECT_EQ(D(2023, 5, 2, 9), all[0]->GetStart());
    }
    all.RemoveAll();
    m_planner->GetStorage()->QueryAll(all);
    ASSERT_EQ(1, all.GetSize());
    EXPECT_EQ(D(2023, 5, 2, 9), all[0]->GetStart());
}

// A move within the window is announced as an update, never as an add: a
// parent that refuses every add still lets it move. A copy is an add, which
// the parent hears and may refuse.
TEST_F(PlannerDrag, AMoveWithinTheWindowIsAnUpdateNotAnAdd)
{
    MakePlayed();
    CDARAAppointment* a = Add(D(2023, 5, 2, 9), D(2023, 5, 2, 10), FALSE, L"Alpha");
    planner_test::ClickCatcher adds(m_host->Get(), CDARAPlannerManagerCtrl::DARA_PLANNER_ADD_APPOINTMENT, -1, -1);
    Drag(a, CPoint(Day(3).left + 20, Day(3).top + 50));
    EXPECT_EQ(0, adds.Count());
    CDARAAppointmentArray all;
    m_planner->GetStorage()->QueryAll(all);
    ASSERT_EQ(1, all.GetSize());
    EXPECT_EQ(D(2023, 5, 4, 9), all[0]->GetStart());

    Drag(m_planner->GetQueryedAppointments()[0], CPoint(Day(7).left + 20, Day(7).top + 50), MK_CONTROL);
    EXPECT_EQ(1, adds.Count());
    all.RemoveAll();
    m_planner->GetStorage()->QueryAll(all);
    ASSERT_EQ(1, all.GetSize());
    EXPECT_EQ(D(2023, 5, 4, 9), all[0]->GetStart());
}

TEST_F(PlannerDrag, DropFromAnotherWindowAddsAtTheDay)
{
    MakePlayed();
    // The data of another window's selection.
    Owned source;
    source.apps.Add(MakeApp(D(2023, 3, 1, 13, 45), D(2023, 3, 1, 14, 30), L"Visit"));
    CSharedFile file(GMEM_MOVEABLE | GMEM_DDESHARE, 4096);
    ASSERT_TRUE(CDARAPlannerManagerCtrl::SerializeAppointmentsToFile(&file, source.apps));
    COleDataSource data;
    data.CacheGlobalData(CDARAPlannerManagerCtrl::GetClipboardFormat(), file.Detach());
    COleDataObject object;
    object.Attach(static_cast<LPDATAOBJECT>(data.GetInterface(&IID_IDataObject)), FALSE);

    const CPoint fri(Day(11).left + 20, Day(11).top + 50);  // Friday 12 May
    EXPECT_EQ(DROPEFFECT_MOVE, m_planner->OnDragOver(&object, 0, fri));
    EXPECT_EQ(DROPEFFECT_COPY, m_planner->OnDragOver(&object, MK_CONTROL, fri));
    EXPECT_EQ(DROPEFFECT_NONE, m_planner->OnDragOver(&object, 0, CPoint(300, 5)));
    ASSERT_TRUE(m_planner->OnDrop(&object, DROPEFFECT_COPY, fri));
    CDARAAppointmentArray all;
    all.RemoveAll();
    m_planner->GetStorage()->QueryAll(all);
    ASSERT_EQ(1, all.GetSize());
    EXPECT_EQ(D(2023, 5, 12, 13, 45), all[0]->GetStart());
    EXPECT_TRUE(m_planner->GetCurrentView()->IsDateInSelection(D(2023, 5, 12, 20)));

    // A read-only window takes nothing, and a data object without planner data is ignored.
    m_planner->m_bReadOnly = TRUE;
    EXPECT_EQ(DROPEFFECT_NONE, m_planner->OnDragOver(&object, 0, fri));
    EXPECT_FALSE(m_planner->OnDrop(&object, DROPEFFECT_COPY, fri));
    m_planner->m_bReadOnly = FALSE;
    COleDataSource empty;
    empty.CacheGlobalData(CF_UNICODETEXT, ::GlobalAlloc(GMEM_MOVEABLE, 4));
    COleDataObject plain;
    plain.Attach(static_cast<LPDATAOBJECT>(empty.GetInterface(&IID_IDataObject)), FALSE);
    EXPECT_EQ(DROPEFFECT_NONE, m_planner->OnDragOver(&plain, 0, fri));
    EXPECT_FALSE(m_planner->OnDrop(&plain, DROPEFFECT_COPY, fri));
    all.RemoveAll();
    m_planner->GetStorage()->QueryAll(all);
    EXPECT_EQ(1, all.GetSize());
}

}  // namespace
