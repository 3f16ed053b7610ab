// Appointments of the day view under the 2007 look, with each of the
// planner's draw flags: the gradient's two ends, the rounded corners, the
// strip of exact times as part of the shape, the drop shadow, the duration
// strips of long appointments, and the appointment images. Probed in
// memory DCs; no appointment has a text.
#include "officeui/foundation/DARADCPainter.h"
#include "officeui/foundation/DARAGlobals.h"
#include "officeui/planner/DARAPlannerHelpers.h"
#include "officeui/visualmanagers/DARAVisualManager2007.h"
#include "PlannerViewTestSupport.h"
#include "LookSkinColours.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

using planner_test::kDuration;
using planner_test::PlannerWindow;
using uitest::ColorNear;
using uitest::DescribeColor;

namespace {

class PlannerAppointment2007 : public PlannerWindow {
protected:
    void SetUp() override
    {
        CDARAVisualManager2007::CleanUpResources();
        CDARAVisualManager::ChangeVisualManager(RUNTIME_CLASS(CDARAVisualManager2007));
        CDARAGlobals& g = DARAGlobals();
        g.m_nBitsPerPixel = 32;
        g.m_bIsBlackHighContrast = g.m_bIsWhiteHighContrast = FALSE;
        ASSERT_TRUE(static_cast<CDARAVisualManager2007*>(CDARAVisualManager::GetInstance())->IsStyleUsable());
    }
    void TearDown() override
    {
        CDARAVisualManager::ChangeVisualManager(nullptr);
        CDARAVisualManager2007::CleanUpResources();
        DARAGlobals().UpdateSysColors();
        PlannerWindow::TearDown();
    }
    // A one-day view of a Monday; flags -1 keeps the look's own.
    void MakeDay(long flags, int days = 1)
    {
        Make(400, 460);
        DARAGlobals().m_nBitsPerPixel = 32;
        if (flags >= 0)
            m_planner->SetDrawFlags(static_cast<DWORD>(flags), FALSE);
        m_planner->SetDateInterval(D(2023, 5, 8), D(2023, 5, 8 + days - 1), FALSE);
    }
    CDARAPlannerViewDay* View() const { return static_cast<CDARAPlannerViewDay*>(m_planner->GetCurrentView()); }
    void Paint(uitest::DibCanvas& canvas) const
    {
        CDC* dc = CDC::FromHandle(canvas.Dc());
        dc->SelectObject(CFont::FromHandle(static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT))));
        View()->OnPaint(dc, CRect(0, 0, 400, 460));
    }
    // The colours the look gives an unselected short appointment of its own colour.
    static void Colours(DWORD flags, COLORREF& back1, COLORREF& back2, COLORREF& frame)
    {
        COLORREF frameSelected = 0, text = 0xFF000000;
        back1 = planner_test::kBack;
        CDARAVisualManager::GetInstance()->GetPlannerAppointmentColors(nullptr, FALSE, TRUE, flags, back1, back2, frame,
                                                                      frameSelected, text);
    }
};

TEST_F(PlannerAppointment2007, TheLookAsksForEveryForm)
{
    MakeDay(-1);
    // Gradient, rounded, the strip in the shape, no duration strips.
    EXPECT_EQ(0xF1Fu, m_planner->GetDrawFlags());
}

TEST_F(PlannerAppointment2007, EachDrawFlagShapesAnHourLongAppointment)
{
    struct Case {
        const char* name;
        long flags;
        bool gradient, rounded, stripInShape;
    } cases[] = {
        {"plain", 0x0, false, false, false},
        {"gradient", 0x1, true, false, false},
        {"rounded", 0x2, false, true, false},
        // (Without the days' duration strips, whose band lies under the piece's left.)
        {"strip in the shape", 0x110, false, false, true},
        {"the look's own", -1, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MakeDay(c.flags);
        // The hours off have a colour of their own, unlike the strip's band.
        m_planner->m_clrBackground = RGB(200, 220, 255);
        // 7:10 to 8:00 with hour rows: the strip leaves the row's first sixth out.
        CDARAAppointment* app = Add(D(2023, 5, 8, 7, 10), D(2023, 5, 8, 8));
        uitest::DibCanvas canvas(400, 460);
        Paint(canvas);
        const CRect r = app->GetRectDraw();
        ASSERT_GE(r.Height(), 16);
        COLORREF back1 = 0, back2 = 0, frame = 0;
        Colours(m_planner->GetDrawFlags(), back1, back2, frame);
        const int mid = (r.left + r.right) / 2;
        // A short piece's round rectangle leaves the rect's last column and row out.
        const int inset = c.rounded ? 1 : 0;

        // Gradient: the look's light colour at the top, the appointment's at the bottom.
        const COLORREF top = canvas.Pixel(mid, r.top + 1), bottom = canvas.Pixel(mid, r.bottom - 2 - inset);
        if (c.gradient) {
            EXPECT_TRUE(ColorNear(back2, top, 24)) << DescribeColor(top) << " vs " << DescribeColor(back2);
            EXPECT_TRUE(ColorNear(back1, bottom, 24)) << DescribeColor(bottom);
            EXPECT_GT(Brightness(top), Brightness(bottom) + 30);
        } else {
            EXPECT_EQ(planner_test::kBack, top);
            EXPECT_EQ(planner_test::kBack, bottom);
        }

        // Rounded: the top right corner is the row's, not the frame's.
        const COLORREF corner = canvas.Pixel(r.right - 1, r.top);
        const COLORREF edge = canvas.Pixel(r.right - 1 - inset, (r.top + r.bottom) / 2);
        EXPECT_TRUE(ColorNear(frame, edge, 8)) << DescribeColor(edge) << " vs " << DescribeColor(frame);
        if (c.rounded) {
            EXPECT_NE(frame, corner) << DescribeColor(corner);
            EXPECT_FALSE(ColorNear(back1, corner, 24)) << DescribeColor(corner);
        } else {
            EXPECT_TRUE(ColorNear(frame, corner, 8)) << DescribeColor(corner);
        }

        // The strip: in the shape it leaves the row visible above the 10:10
        // mark; in its own band that place is the window colour.
        const COLORREF aboveStrip = canvas.Pixel(r.left + 2, r.top + 1);
        const COLORREF inStrip = canvas.Pixel(r.left + 3, r.bottom - 4);
        EXPECT_EQ(kDuration, inStrip) << DescribeColor(inStrip);
        if (c.stripInShape)
            EXPECT_NE(DARAGlobals().m_clrWindow, aboveStrip) << DescribeColor(aboveStrip);
        else
            EXPECT_EQ(DARAGlobals().m_clrWindow, aboveStrip) << DescribeColor(aboveStrip);

        // The shadow darkens the row below the appointment, fading out.
        const COLORREF shade = canvas.Pixel(mid, r.bottom + 2);
        const COLORREF clear = canvas.Pixel(mid, r.bottom + 10);
        EXPECT_LT(Brightness(shade) + 20, Brightness(clear)) << DescribeColor(shade) << " vs " << DescribeColor(clear);
        std::wstring name = L"planner_2007_flags_";
        for (const char* ch = c.name; *ch; ++ch)
            name += *ch == ' ' || *ch == '\'' ? L'_' : static_cast<wchar_t>(*ch);
        canvas.SavePng(name);
        m_planner->RemoveAllAppointments(FALSE);
    }
}

TEST_F(PlannerAppointment2007, ASelectedAppointmentHasNoShadowUnlessItsStripIsInTheShape)
{
    for (long flags : {0x0L, 0x10L}) {
        SCOPED_TRACE(flags);
        MakeDay(flags);
        CDARAAppointment* app = Add(D(2023, 5, 8, 10), D(2023, 5, 8, 11));
        app->SetSelected(TRUE);
        uitest::DibCanvas canvas(400, 460);
        Paint(canvas);
        const CRect r = app->GetRectDraw();
        const int mid = (r.left + r.right) / 2;
        // Below the resize handle (4 pixels) the row is clear without the
        // shadow; with the strip in the shape there is no handle, but a shadow.
        const COLORREF clear = canvas.Pixel(mid, r.bottom + 12);
        if (flags == 0) {
            const COLORREF below = canvas.Pixel(mid, r.bottom + 5);
            EXPECT_EQ(clear, below) << DescribeColor(below);
        } else {
            const COLORREF below = canvas.Pixel(mid, r.bottom + 2);
            EXPECT_LT(Brightness(below) + 10, Brightness(clear)) << DescribeColor(below);
        }
        m_planner->RemoveAllAppointments(FALSE);
    }
}

// The shadow lies 5 pixels down and right of the piece and fades out, for
// a square piece and a rounded one, of an hour and of a quarter hour (lower
// than the shadow's two corners); nothing above the piece or beyond the
// shadow is darkened, and a second paint darkens no further.
TEST_F(PlannerAppointment2007, TheShadowFollowsThePieceAtEveryHeight)
{
    const struct {
        const char* name;
        long flags;
        int minutes;
    } cases[] = {{"square hour", 0x0, 60}, {"square quarter", 0x0, 15}, {"rounded hour", 0x2, 60}, {"rounded quarter", 0x2, 15}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MakeDay(c.flags, 2);  // a day right of the piece's
        m_planner->m_clrBackground = RGB(240, 240, 240);
        CDARAAppointment* app = Add(D(2023, 5, 8, 10), D(2023, 5, 8, 10) + COleDateTimeSpan(0, 0, c.minutes, 0));
        // The time selection (the working day's first row, 9:00) away from
        // the rows the probes look at.
        View()->SetSelection(D(2023, 5, 8, 3), D(2023, 5, 8, 3), FALSE);
        uitest::DibCanvas canvas(400, 460);
        Paint(canvas);
        const CRect r = app->GetRectDraw();
        ASSERT_GE(r.Height(), 4);
        ASSERT_LT(r.right + 2, 400);
        const int midY = (r.top + r.bottom) / 2 + 2, midX = (r.left + r.right) / 2;
        // Right of the piece: dark at its edge, clear beside the piece's top
        // (above where the shadow starts) as the row above is.
        const COLORREF right = canvas.Pixel(r.right + 1, midY), rightClear = canvas.Pixel(r.right + 1, r.top + 2);
        EXPECT_LT(Brightness(right) + 20, Brightness(rightClear)) << DescribeColor(right);
        EXPECT_EQ(canvas.Pixel(r.right + 1, r.top - 3), rightClear);
        // Below the piece: dark under its middle, clear past the shadow.
        const COLORREF below = canvas.Pixel(midX, r.bottom + 1), belowClear = canvas.Pixel(midX, r.bottom + 6);
        EXPECT_LT(Brightness(below) + 20, Brightness(belowClear)) << DescribeColor(below);
        // The shadow starts 5 pixels in: left of it the row below is clear.
        EXPECT_EQ(canvas.Pixel(r.left + 1, r.bottom + 12), canvas.Pixel(r.left + 1, r.bottom + 1));
        // Painting again gives the same picture.
        Paint(canvas);
        EXPECT_EQ(right, canvas.Pixel(r.right + 1, midY));
        EXPECT_EQ(below, canvas.Pixel(midX, r.bottom + 1));
        m_planner->RemoveAllAppointments(FALSE);
    }
}

TEST_F(PlannerAppointment2007, ThreeHoursShowTheirExactTimesInTheStrip)
{
    MakeDay(0);
    // 9:20 to 12:20 over the rows of 9, 10, 11 and 12: a third of the first row
    // is left out at the top and two thirds of the last at the bottom.
    CDARAAppointment* app = Add(D(2023, 5, 8, 9, 20), D(2023, 5, 8, 12, 20));
    uitest::DibCanvas canvas(400, 460);
    Paint(canvas);
    const CRect r = app->GetRectDraw();
    ASSERT_GE(r.Height(), 4 * 16) << Str(r);
    const double unit = r.Height() / 4.0;
    const int stripTop = r.top + Round(unit / 3.0);
    const int stripBottom = r.bottom - Round(unit * 2.0 / 3.0);
    const int x = r.left + 3;
    EXPECT_EQ(DARAGlobals().m_clrWindow, canvas.Pixel(x, stripTop - 2));
    EXPECT_EQ(kDuration, canvas.Pixel(x, stripTop + 2));
    EXPECT_EQ(kDuration, canvas.Pixel(x, (stripTop + stripBottom) / 2));
    EXPECT_EQ(kDuration, canvas.Pixel(x, stripBottom - 2));
    EXPECT_EQ(DARAGlobals().m_clrWindow, canvas.Pixel(x, stripBottom + 2));
}

TEST_F(PlannerAppointment2007, LongAppointmentsGetDurationStripsBesideTheRows)
{
    for (long flags : {0x0L, 0x100L}) {
        SCOPED_TRACE(flags);
        MakeDay(flags, 2);
        // Monday 10:00 to Tuesday 14:00, a long appointment in the all-day area.
        Add(D(2023, 5, 8, 10), D(2023, 5, 9, 14));
        uitest::DibCanvas canvas(400, 460);
        Paint(canvas);
        CDARAPlannerViewDay* view = View();
        const int row = view->GetRowHeight();
        const CRect monday = view->GetViewRects()[0], tuesday = view->GetViewRects()[1];
        // The time of an hour's row, scrolled as the view is.
        auto y = [&](const CRect& day, double hour) {
            return day.top - 1 + Round(hour * row) - view->GetScrollOffset() * row;
        };
        const struct Probe {
            const char* name;
            CPoint at;
            bool strip;
        } probes[] = {
            {"Monday before ten", CPoint(monday.left + 3, y(monday, 9.5)), false},
            {"Monday after ten", CPoint(monday.left + 3, y(monday, 10.5)), true},
            {"Monday evening", CPoint(monday.left + 3, y(monday, 20)), true},
            {"Tuesday morning", CPoint(tuesday.left + 3, y(tuesday, 12)), true},
            {"Tuesday after two", CPoint(tuesday.left + 3, y(tuesday, 15)), false},
        };
        for (const Probe& p : probes) {
            SCOPED_TRACE(p.name);
            if (p.at.y <= monday.top || p.at.y >= monday.bottom)
                continue;  // scrolled out of view
            const COLORREF got = canvas.Pixel(p.at.x, p.at.y);
            if (p.strip && flags == 0)
                EXPECT_EQ(kDuration, got) << DescribeColor(got);
            else
                EXPECT_NE(kDuration, got) << DescribeColor(got);
        }
        m_planner->RemoveAllAppointments(FALSE);
    }
}

TEST_F(PlannerAppointment2007, AppointmentImagesComeFromTheSharedList)
{
    ASSERT_TRUE(CDARAPlannerManagerCtrl::SetImages(CDARAPlannerManagerCtrl::IDB_DARA_PLANNER_APPOINTMENT_IMAGES));
    EXPECT_EQ(CSize(16, 14), CDARAPlannerManagerCtrl::GetImageSize());
    EXPECT_EQ(5, CDARAPlannerManagerCtrl::GetImageCount());
    // A strip that is not there leaves no list; the library's comes back.
    EXPECT_FALSE(CDARAPlannerManagerCtrl::SetImages(1));
    EXPECT_EQ(CSize(0, 0), CDARAPlannerManagerCtrl::GetImageSize());
    ASSERT_TRUE(CDARAPlannerManagerCtrl::SetImages(CDARAPlannerManagerCtrl::IDB_DARA_PLANNER_APPOINTMENT_IMAGES));

    // The key (image 3) is a dark ring; with flag 0x40 the appointment shows no images.
    for (long flags : {0x0L, 0x40L}) {
        SCOPED_TRACE(flags);
        MakeDay(flags);
        CDARAAppointment* app = Add(D(2023, 5, 8, 10), D(2023, 5, 8, 11));
        app->AddImage(3);
        uitest::DibCanvas canvas(400, 460);
        Paint(canvas);
        const CRect r = app->GetRectDraw();
        // Right of the strip's band and the text's inset, centred in the row.
        const int x = r.left + 7 + 4, y = r.top + (std::min(r.Height(), View()->GetRowHeight()) - 14) / 2;
        const COLORREF ring = canvas.Pixel(x + 2, y + 4);
        if (flags == 0)
            EXPECT_EQ(RGB(60, 60, 60), ring) << DescribeColor(ring);
        else
            EXPECT_EQ(planner_test::kBack, ring) << DescribeColor(ring);
        EXPECT_EQ(planner_test::kBack, canvas.Pixel(x + 4, y + 4));  // the ring's hole
        m_planner->RemoveAllAppointments(FALSE);
    }
    // An index the list does not have draws nothing.
    uitest::DibCanvas canvas(20, 20, RGB(1, 2, 3));
    EXPECT_FALSE(CDARAPlannerManagerCtrl::DrawImage(CDC::FromHandle(canvas.Dc()), CPoint(0, 0), 5));
    EXPECT_TRUE(CDARAPlannerManagerCtrl::DrawImage(CDC::FromHandle(canvas.Dc()), CPoint(0, 0), 4));
    EXPECT_EQ(RGB(1, 2, 3), canvas.Pixel(0, 0));  // the mask colour stays clear
    EXPECT_EQ(RGB(200, 0, 0), canvas.Pixel(7, 3));
}

TEST_F(PlannerAppointment2007, TheSelectionTakesThePlannersOwnColour)
{
    MakeDay(-1);
    auto* look = static_cast<CDARAVisualManager2007*>(CDARAVisualManager::GetInstance());
    m_planner->m_clrBackground = RGB(200, 120, 40);
    EXPECT_EQ(CDARAVisualManager2007::MakePlannerSelectionColor(RGB(200, 120, 40)),
              look->GetPlannerSelectionColor(View()));
    EXPECT_EQ(CDARAVisualManager2007::MakePlannerSelectionTextColor(RGB(200, 120, 40)),
              look->GetPlannerSelectionTextColor(View()));
    // The selected rows show it: the selection is 10:00 to 10:59.
    View()->SetSelection(D(2023, 5, 8, 10), D(2023, 5, 8, 10, 59) + COleDateTimeSpan(0, 0, 0, 59), FALSE);
    uitest::DibCanvas canvas(400, 460);
    Paint(canvas);
    const CRect day = View()->GetViewRects()[0];
    const int y = day.top - 1 + Round(10.5 * View()->GetRowHeight()) - View()->GetScrollOffset() * View()->GetRowHeight();
    EXPECT_EQ(look->GetPlannerSelectionColor(View()), canvas.Pixel(day.left + 40, y));
    // Without a colour of its own the planner takes the look's.
    m_planner->m_clrBackground = 0xFF000000;
    EXPECT_EQ(CDARAVisualManager2007::MakePlannerSelectionColor(look->m_clrPlannerWork),
              look->GetPlannerSelectionColor(View()));
}

TEST_F(PlannerAppointment2007, WeekBarsTakeTheGradientAndTheRoundedForm)
{
    for (long flags : {0x0L, 0x3L}) {
        SCOPED_TRACE(flags);
        MakeDay(flags);
        ASSERT_TRUE(m_planner->SetType(CDARAPlannerManagerCtrl::VIEW_WEEK, FALSE));
        // A two-day appointment: a bar over Monday and Tuesday.
        CDARAAppointment* app = Add(D(2023, 5, 8), D(2023, 5, 10), TRUE);
        uitest::DibCanvas canvas(400, 460);
        CDC* dc = CDC::FromHandle(canvas.Dc());
        dc->SelectObject(CFont::FromHandle(static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT))));
        m_planner->GetCurrentView()->OnPaint(dc, CRect(0, 0, 400, 460));
        const CRect r = app->GetRectDraw(D(2023, 5, 8));
        ASSERT_GE(r.Height(), 8) << Str(r);
        COLORREF back1 = 0, back2 = 0, frame = 0;
        Colours(m_planner->GetDrawFlags(), back1, back2, frame);
        // Right of the text, which is centred.
        const int x = r.right - 6;
        const COLORREF top = canvas.Pixel(x, r.top + 1), bottom = canvas.Pixel(x, r.bottom - 2);
        const COLORREF corner = canvas.Pixel(r.left + 2, r.top);  // the bar starts here, 2 in
        if (flags) {
            EXPECT_GT(Brightness(top), Brightness(bottom) + 20) << DescribeColor(top) << " " << DescribeColor(bottom);
            EXPECT_FALSE(ColorNear(frame, corner, 40)) << DescribeColor(corner);
        } else {
            // A square bar stands in from its piece: a pixel at the top and
            // the bottom, five at the start it holds.
            const COLORREF inTop = canvas.Pixel(x, r.top + 2), inBottom = canvas.Pixel(x, r.bottom - 3);
            const COLORREF frameTop = canvas.Pixel(r.left + 7, r.top + 1);
            EXPECT_EQ(planner_test::kBack, inTop) << DescribeColor(inTop);
            EXPECT_EQ(planner_test::kBack, inBottom) << DescribeColor(inBottom);
            EXPECT_TRUE(ColorNear(frame, frameTop, 8)) << DescribeColor(frameTop);
            EXPECT_FALSE(ColorNear(frame, canvas.Pixel(r.left + 2, r.top + 1), 8)) << "nothing before the start's inset";
        }
    }
}

}  // namespace
