// In-place editing of an appointment's description in a real child edit,
// and drawing through the view's appointment drawing.
#include "officeui/planner/DARAAppointment.h"
#include "officeui/planner/DARAPlannerEdit.h"
#include "officeui/planner/DARAPlannerPrint.h"
#include "officeui/planner/DARAPlannerView.h"
#include "PlannerBareView.h"
#include "PlannerTestSeries.h"
#include "PlannerTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A top-level window that can play the planner: it answers a row height
// and accepts or refuses edited appointments, counting the requests.
class HostWnd : public CWnd, public CDARAPlannerEditHost {
public:
    // The defaults suit most tests: a row of 20 pixels is as tall as the edit that Prepare sets
    // up, so the edit stays single-line unless a test asks for other heights.
    explicit HostWnd(BOOL accept, int rowHeight = 20) : m_bAccept(accept), m_nRowHeight(rowHeight)
    {
        // A real window is needed, because the edit is created as its child and sends its
        // notifications to it.
        CreateEx(0, AfxRegisterWndClass(0), L"planner host", WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 200), nullptr, 0);
    }
    // Destroying the window here, while the object is still a HostWnd, lets the last messages
    // reach a whole object. The tests declare the host before their appointments, so the
    // appointments are destroyed first and never outlive the parent of their edit.
    ~HostWnd() override { DestroyWindow(); }
    int GetEditRowHeight() const override { return m_nRowHeight; }
    BOOL AcceptEditedAppointment(CDARAAppointment*, const COleDateTime&) override
    {
        // Counted before the answer is given, so a refused request counts too.
        ++m_nRequests;
        return m_bAccept;
    }
    BOOL m_bAccept;
    int m_nRowHeight;
    int m_nRequests = 0;
};

// Brings an appointment into the state BeginEdit needs: selected, with a place for the edit. Both
// rectangles start at y = 10 and share the height, so editHeight 60 gives 10 to 70; the text
// rectangle begins 20 pixels further right.
void Prepare(CDARAAppointment& app, int editHeight = 20)
{
    app.SetInterval(D(2023, 5, 8, 9), D(2023, 5, 8, 10));
    app.SetDescription(L"Old");
    app.SetSelected(TRUE);
    app.SetRectEditText(CRect(10, 10, 200, 10 + editHeight), CRect(30, 10, 200, 10 + editHeight));
}

// Hands the key straight to the edit's PreTranslateMessage, since no message loop runs here. An
// edit must be open. A key that ends the edit also takes the control away, so callers must fetch
// it anew afterwards instead of keeping the pointer.
BOOL SendKey(CDARAAppointment& app, UINT vk, UINT message = WM_KEYDOWN)
{
    CDARAPlannerEdit* edit = app.GetEditControl();
    MSG msg = {edit->GetSafeHwnd(), message, vk, 0, 0, {0, 0}};
    return edit->PreTranslateMessage(&msg);
}

}  // namespace

// Each refusal is tried with the other conditions met: first only the parent is missing, then only
// the selection. The last BeginEdit fails because an edit is already open, and that edit must
// survive the refused call with its text.
TEST(AppointmentEdit, RefusedWithoutParentSelectionOrWhileEditing)
{
    HostWnd host(TRUE);
    CDARAAppointment app;
    Prepare(app);
    EXPECT_FALSE(app.BeginEdit(nullptr));
    app.SetSelected(FALSE);
    EXPECT_FALSE(app.BeginEdit(&host));
    EXPECT_FALSE(app.EndEdit(FALSE));  // nothing to end
    app.SetSelected(TRUE);
    ASSERT_TRUE(app.BeginEdit(&host));
    EXPECT_FALSE(app.BeginEdit(&host));
    CString text;
    app.GetEditControl()->GetWindowText(text);
    EXPECT_EQ(CString(L"Old"), text);
    // The child ID is part of what is tested: the edit's notifications carry it to the parent.
    EXPECT_EQ(2, ::GetDlgCtrlID(app.GetEditControl()->GetSafeHwnd()));
}

// Enter and Tab ask the host once and store the new text. Escape must restore nothing and ask
// nobody: the description was never touched, so it still reads "Old" and the request count stays
// 0.
TEST(AppointmentEdit, KeysApplyOrDiscard)
{
    // Any keyboard message with the key ends the edit, not only the press.
    struct {
        UINT vk, message;
        const wchar_t* expected;
    } cases[] = {{VK_RETURN, WM_KEYDOWN, L"New"}, {VK_TAB, WM_KEYDOWN, L"New"}, {VK_ESCAPE, WM_KEYDOWN, L"Old"},
                 {VK_RETURN, WM_KEYUP, L"New"},   {VK_TAB, WM_CHAR, L"New"},     {VK_ESCAPE, WM_KEYUP, L"Old"}};
    for (const auto& c : cases) {
        // A fresh host for each case starts the request count at 0 again.
        HostWnd host(TRUE);
        CDARAAppointment app;
        Prepare(app);
        ASSERT_TRUE(app.BeginEdit(&host));
        // The handle is kept from before the key, because GetEditControl returns null afterwards
        // and could not show that the window itself is gone.
        HWND editWnd = app.GetEditControl()->GetSafeHwnd();
        app.GetEditControl()->SetWindowText(L"New");
        EXPECT_TRUE(SendKey(app, c.vk, c.message)) << c.vk;
        EXPECT_EQ(CString(c.expected), app.GetDescription()) << c.vk;
        EXPECT_EQ(nullptr, app.GetEditControl());
        EXPECT_FALSE(::IsWindow(editWnd));
        EXPECT_EQ(c.vk == VK_ESCAPE ? 0 : 1, host.m_nRequests);
    }
}

// A refusal still ends the edit, so EndEdit returns TRUE; only the text is dropped. An occurrence
// of a series is used because a change that slipped through would also show in IsExceptionChanged.
TEST(AppointmentEdit, ThePlannerMayRefuseTheChange)
{
    HostWnd host(FALSE);
    CDARAAppointment pattern;
    MakeDailyPattern(pattern, COleDateTimeSpan(0, 9, 0, 0), COleDateTimeSpan(0, 10, 0, 0));
    pattern.SetRecurrenceID(1);
    // The caller owns the occurrence. The daily pattern runs from 9:00 to 10:00, and 2 March 2023
    // is the day asked for.
    std::unique_ptr<CDARAAppointment> occurrence(pattern.CreateOccurrence(D(2023, 3, 2)));
    ASSERT_TRUE(occurrence);
    occurrence->SetDescription(L"Old");
    occurrence->SetSelected(TRUE);
    occurrence->SetRectEditText(CRect(10, 10, 200, 30), CRect(30, 10, 200, 30));
    ASSERT_TRUE(occurrence->BeginEdit(&host));
    occurrence->GetEditControl()->SetWindowText(L"New");
    EXPECT_TRUE(occurrence->EndEdit(FALSE));
    EXPECT_EQ(1, host.m_nRequests);
    EXPECT_EQ(CString(L"Old"), occurrence->GetDescription());
    EXPECT_FALSE(occurrence->IsExceptionChanged());
}

// The edit wraps lines only when it is taller than the host's row: 60 against 20 does, the equal
// heights 20 and 20 do not. With 30 against 40 it stays single-line, though 30 would exceed the
// default row, so the height must come from the host.
TEST(AppointmentEdit, TallAppointmentsWrapLines)
{
    struct {
        int rowHeight, editHeight;
        bool multiline;
    } cases[] = {{20, 60, true}, {20, 20, false}, {40, 30, false}};
    for (const auto& c : cases) {
        HostWnd host(TRUE, c.rowHeight);
        CDARAAppointment app;
        Prepare(app, c.editHeight);
        ASSERT_TRUE(app.BeginEdit(&host));
        const LONG style = ::GetWindowLongW(app.GetEditControl()->GetSafeHwnd(), GWL_STYLE);
        EXPECT_EQ(c.multiline, (style & ES_MULTILINE) != 0) << c.rowHeight << " " << c.editHeight;
        // Closes the edit without going through EndEdit, while its parent window still exists.
        app.DestroyEditControl();
    }
}

TEST(AppointmentEdit, LosingTheFocusApplies)
{
    HostWnd host(TRUE);
    CDARAAppointment app;
    Prepare(app);
    ASSERT_TRUE(app.BeginEdit(&host));
    app.GetEditControl()->SetWindowText(L"Focus lost");
    // SendMessage returns only after the message is handled, so the result can be checked at once
    // without pumping messages.
    app.GetEditControl()->SendMessage(WM_KILLFOCUS, 0, 0);
    // The edit reports EN_KILLFOCUS to the host, which reflects it back.
    EXPECT_EQ(CString(L"Focus lost"), app.GetDescription());
    EXPECT_EQ(nullptr, app.GetEditControl());
}

namespace {
// Records the pieces the appointments draw through it.
class RecordingView : public CPlannerBareView {
public:
    void DrawAppointment(CDC*, CDARAAppointment*, CDARAAppointmentDrawPartEx* part) override
    {
        rects.push_back(part->m_Rect);
        edges.push_back(part->m_Edges);
        // The view answers through the part. These values are distinct and match nothing set by
        // the test, so finding them in the appointment later proves they were copied back from
        // here.
        part->m_RectEdit = CRect(1, 2, 3, 4);
        part->m_RectText = CRect(5, 6, 7, 8);
        part->m_DrawFlags = 9;
    }
    std::vector<CRect> rects;
    std::vector<int> edges;
};
}  // namespace

TEST(AppointmentEdit, DrawingGoesThroughTheView)
{
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    RecordingView view;
    CDARAAppointment one;
    one.SetInterval(D(2023, 5, 8, 9), D(2023, 5, 8, 10));
    one.SetRectDraw(CRect(0, 0, 50, 20));
    one.OnDraw(&dc, &view);
    ASSERT_EQ(1u, view.rects.size());
    // Edge 1 marks the piece with the start and 2 the piece with the end, as the printing test
    // shows; a one-day appointment has both, 1 + 2 = 3.
    EXPECT_EQ(3, view.edges[0]);
    EXPECT_EQ(CRect(1, 2, 3, 4), one.GetRectEdit());
    EXPECT_EQ(9, one.GetDrawFlags());
    // Without a device context or a view nothing is drawn, so the count stays at 1.
    one.OnDraw(nullptr, &view);
    one.OnDraw(&dc, nullptr);
    EXPECT_EQ(1u, view.rects.size());

    RecordingView pieces;
    CDARAAppointment multi;
    multi.SetInterval(D(2023, 5, 8, 9), D(2023, 5, 10, 10));
    // Merging is off because the test expects each visible day's rectangle just as it was set.
    multi.GetDrawParts().m_bMerge = FALSE;
    for (int d = 0; d < 3; ++d) {
        // The days 8, 9 and 10 May get the spans 0 to 50, 50 to 100 and 100 to 150.
        multi.SetRectDraw(CRect(50 * d, 0, 50 * d + 50, 20), D(2023, 5, 8 + d));
        multi.SetVisibleDraw(d != 1, D(2023, 5, 8 + d));  // Tuesday hidden
    }
    multi.OnDraw(&dc, &pieces);
    ASSERT_EQ(2u, pieces.rects.size());
    EXPECT_EQ(CRect(0, 0, 50, 20), pieces.rects[0]);
    EXPECT_EQ(CRect(100, 0, 150, 20), pieces.rects[1]);
    // Given a day, OnDraw draws that day's piece alone, so the count grows from 2 to 3.
    multi.OnDraw(&dc, &pieces, D(2023, 5, 10));
    ASSERT_EQ(3u, pieces.rects.size());
    EXPECT_EQ(CRect(100, 0, 150, 20), pieces.rects[2]);
    multi.OnDraw(&dc, &pieces, D(2023, 5, 9));  // hidden: nothing
    EXPECT_EQ(3u, pieces.rects.size());
}

namespace {
// The printer's counterpart of RecordingView: it receives the plain draw part and writes nothing
// back.
class RecordingPrinter : public CDARAPlannerPrint {
public:
    void DrawAppointment(CDC*, CDARAAppointment*, CDARAAppointmentDrawPart* part) override
    {
        rects.push_back(part->m_Rect);
        edges.push_back(part->m_Edges);
    }
    std::vector<CRect> rects;
    std::vector<int> edges;
};
}  // namespace

TEST(AppointmentEdit, PrintingGoesThroughThePrinter)
{
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    RecordingPrinter printer;
    CDARAAppointment one;
    one.SetInterval(D(2023, 5, 8, 9), D(2023, 5, 8, 10));
    one.SetRectPrint(CRect(0, 0, 80, 30));
    one.OnPrint(&dc, 0, 0, CSize(1, 1), 0);  // no printer yet
    EXPECT_TRUE(printer.rects.empty());
    one.SetPrinter(&printer);
    one.OnPrint(&dc, 0, 0, CSize(1, 1), 0);
    ASSERT_EQ(1u, printer.rects.size());
    EXPECT_EQ(CRect(0, 0, 80, 30), printer.rects[0]);
    EXPECT_EQ(3, printer.edges[0]);
    // A hidden appointment is skipped even with a printer set, so the count remains 1.
    one.SetVisiblePrint(FALSE);
    one.OnPrint(&dc, 0, 0, CSize(1, 1), 0);
    EXPECT_EQ(1u, printer.rects.size());

    CDARAAppointment multi;
    multi.SetInterval(D(2023, 5, 8, 9), D(2023, 5, 9, 10));
    multi.SetRectPrint(CRect(0, 0, 50, 20), D(2023, 5, 8));
    // The second day lies lower as well as further right, so the two rectangles cannot be taken
    // for one strip.
    multi.SetRectPrint(CRect(50, 30, 100, 50), D(2023, 5, 9));
    multi.SetVisiblePrint(TRUE, D(2023, 5, 8));
    multi.SetVisiblePrint(TRUE, D(2023, 5, 9));
    multi.SetPrinter(&printer);
    multi.OnPrint(&dc, 0, 0, CSize(1, 1), 0);
    // The printer is shared with the first half, whose piece holds index 0. The two days follow at
    // 1 and 2: the first carries only the start edge, the last only the end edge.
    ASSERT_EQ(3u, printer.rects.size());
    EXPECT_EQ(1, printer.edges[1]);
    EXPECT_EQ(2, printer.edges[2]);
}
