// The planner window's tooltips: tools for the appointments whose text is
// cut and for resource names that do not fit their columns, rebuilt by the
// paint after a layout, and the text asked for under the pointer.
#include "officeui/planner/DARAPlannerHelpers.h"
#include "officeui/planner/DARAPlannerManagerCtrl.h"
#include "PlannerTestSupport.h"
#include "PlannerViewTestSupport.h"

#include <commctrl.h>
#include <gtest/gtest.h>

namespace {

using planner_test::PlannerWindow;

using planner_test::CTestResource;

class PlannerToolTips : public PlannerWindow {
protected:
    int Tools() const
    {
        CToolTipCtrl* tip = m_planner->GetToolTip();
        return tip && tip->GetSafeHwnd() ? tip->GetToolCount() : -1;
    }
    void Paint() { m_planner->SendMessage(WM_PAINT); }
    // Places the pointer over a client point; FALSE where the pointer
    // cannot be placed.
    BOOL PointAt(CPoint client)
    {
        CPoint screen = client;
        m_planner->ClientToScreen(&screen);
        ::SetCursorPos(screen.x, screen.y);
        CPoint now;
        ::GetCursorPos(&now);
        return now == screen;
    }
    // What the tooltip is told to show with the pointer over the point.
    CString Ask(CPoint client)
    {
        if (!PointAt(client))
            return L"<pointer not placed>";
        NMTTDISPINFOW info{};
        info.hdr.hwndFrom = m_planner->GetToolTip()->GetSafeHwnd();
        info.hdr.idFrom = 1;
        info.hdr.code = TTN_NEEDTEXTW;
        m_planner->SendMessage(WM_NOTIFY, 1, reinterpret_cast<LPARAM>(&info));
        return info.lpszText ? CString(info.lpszText) : CString();
    }
    // A tool that covers the point, by the tooltip's own hit test.
    BOOL HasToolAt(CPoint client) const
    {
        TTHITTESTINFOW hit{};
        hit.hwnd = m_planner->GetSafeHwnd();
        hit.pt = client;
        hit.ti.cbSize = sizeof(hit.ti);
        return ::SendMessageW(m_planner->GetToolTip()->GetSafeHwnd(), TTM_HITTESTW, 0,
                              reinterpret_cast<LPARAM>(&hit)) != 0;
    }
};

}  // namespace

TEST_F(PlannerToolTips, CutAppointmentTextGetsATool)
{
    Make(300, 400);
    ASSERT_NE(m_planner->GetToolTip(), nullptr);
    m_planner->SetDate(D(2023, 5, 8), FALSE);
    CDARAAppointment* cut = Add(D(2023, 5, 8, 9), D(2023, 5, 8, 10), FALSE,
                                L"Quarterly review of the mailbox migration with every department head");
    CDARAAppointment* fits = Add(D(2023, 5, 8, 11), D(2023, 5, 8, 12), FALSE, L"Tea");
    Paint();
    const CRect cutRect = cut->GetRectDraw(D(2023, 5, 8)), fitsRect = fits->GetRectDraw(D(2023, 5, 8));
    ASSERT_FALSE(cutRect.IsRectEmpty());
    EXPECT_EQ(1, Tools());
    EXPECT_TRUE(HasToolAt(cutRect.CenterPoint()));
    EXPECT_FALSE(HasToolAt(fitsRect.CenterPoint()));

    const CString text = Ask(cutRect.CenterPoint());
    if (text == L"<pointer not placed>")
        GTEST_SKIP() << "the pointer cannot be placed here";
    EXPECT_EQ(cut->GetToolTipText(), text);
    EXPECT_NE(-1, text.Find(L"every department head"));
    EXPECT_EQ(CString(), Ask(CPoint(cutRect.CenterPoint().x, fitsRect.bottom + 40)));  // an empty row

    // Every appointment when asked for all; none with tooltips off.
    m_planner->m_bToolTipsForAll = TRUE;
    m_planner->UpdateToolTips();
    EXPECT_EQ(2, Tools());
    EXPECT_TRUE(HasToolAt(fitsRect.CenterPoint()));
    m_planner->m_bShowToolTips = FALSE;
    m_planner->UpdateToolTips();
    EXPECT_EQ(0, Tools());
    EXPECT_EQ(CString(), Ask(cutRect.CenterPoint()));
}

TEST_F(PlannerToolTips, ToolsFollowTheNextLayout)
{
    Make(300, 400);
    m_planner->SetDate(D(2023, 5, 8), FALSE);
    CDARAAppointment* app = Add(D(2023, 5, 8, 9), D(2023, 5, 8, 10), FALSE,
                                L"Quarterly review of the mailbox migration with every department head");
    Paint();
    EXPECT_EQ(1, Tools());
    // Shown on another day the appointment has no piece, and no tool.
    m_planner->SetDate(D(2023, 5, 9), FALSE);
    Paint();
    EXPECT_EQ(0, Tools());
    m_planner->SetDate(D(2023, 5, 8), FALSE);
    Paint();
    EXPECT_EQ(1, Tools());
    EXPECT_TRUE(HasToolAt(app->GetRectDraw(D(2023, 5, 8)).CenterPoint()));
    // A window taken down leaves no tooltip window behind.
    const HWND tip = m_planner->GetToolTip()->GetSafeHwnd();
    m_planner->DestroyWindow();
    EXPECT_FALSE(::IsWindow(tip));
    EXPECT_EQ(nullptr, m_planner->GetToolTip());
}

TEST_F(PlannerToolTips, ClippedResourceNameGetsATool)
{
    Make(420, 400);
    auto* storage = new CDARAAppointmentMultiStorage;
    storage->AddStorage(1, new CDARAAppointmentStorage, new CTestResource(L"Ann"));
    storage->AddStorage(2, new CDARAAppointmentStorage,
                        new CTestResource(L"Bartholomew Featherstonehaugh-Cholmondeley"));
    ASSERT_TRUE(m_planner->SetStorage(storage));
    m_planner->SetDate(D(2023, 5, 8), FALSE);
    ASSERT_TRUE(m_planner->SetType(CDARAPlannerManagerCtrl::VIEW_MULTI, FALSE));
    m_planner->SetDateInterval(D(2023, 5, 8), D(2023, 5, 9), FALSE);
    Paint();
    auto* view = static_cast<CDARAPlannerViewMulti*>(m_planner->GetCurrentView());
    ASSERT_EQ(2, view->GetResourceCount());
    ASSERT_FALSE(view->GetResource(0).m_bNameCut);
    ASSERT_TRUE(view->GetResource(1).m_bNameCut);
    // One tool per day for the long name, none for the short one.
    EXPECT_EQ(2, Tools());
    const int nameY = view->GetHeaderHeight() * 3 / 4;
    const CRect ann = view->GetResource(0).m_arDayRects[0], bart = view->GetResource(1).m_arDayRects[1];
    EXPECT_TRUE(HasToolAt(CPoint(bart.CenterPoint().x, nameY)));
    EXPECT_FALSE(HasToolAt(CPoint(ann.CenterPoint().x, nameY)));
    EXPECT_FALSE(HasToolAt(CPoint(bart.CenterPoint().x, view->GetHeaderHeight() / 4)));  // the date caption

    const CString text = Ask(CPoint(bart.CenterPoint().x, nameY));
    if (text == L"<pointer not placed>")
        GTEST_SKIP() << "the pointer cannot be placed here";
    EXPECT_EQ(CString(L"Bartholomew Featherstonehaugh-Cholmondeley"), text);

    // Wide enough for the name: the tools go at the next paint.
    m_planner->SetWindowPos(nullptr, 0, 0, 1400, 400, SWP_NOMOVE | SWP_NOZORDER);
    Paint();
    EXPECT_FALSE(view->GetResource(1).m_bNameCut);
    EXPECT_EQ(0, Tools());
}
