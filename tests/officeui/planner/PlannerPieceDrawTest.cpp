// A piece of an appointment drawn alone by the day view, with the library's
// images and clock faces that this test program carries: what the piece
// shows as its room allows.
#include "officeui/planner/DARAPlannerManagerCtrl.h"
#include "PlannerTestSupport.h"
#include "PlannerViewTestSupport.h"
#include "UiHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using planner_test::kBack;
using planner_test::kDuration;

const COLORREF kField = RGB(0, 128, 0);

// What a piece of an appointment shows, drawn alone on a field: the pixels
// and whether the piece leaves its text to the tooltip.
struct DrawnPiece {
    std::vector<COLORREF> pixels;
    BOOL cut = FALSE;
    int FirstDifference(const DrawnPiece& other, int width) const
    {
        int first = width;
        for (size_t i = 0; i < pixels.size(); ++i)
            if (pixels[i] != other.pixels[i])
                first = std::min(first, static_cast<int>(i % static_cast<size_t>(width)));
        return first;
    }
};

DrawnPiece DrawPiece(CDARAPlannerView* view, const COleDateTime& start, const COleDateTime& finish,
                     const CString& description, const CRect& piece, BOOL image,
                     int edges = CDARAAppointmentDrawPart::EdgeStart | CDARAAppointmentDrawPart::EdgeFinish)
{
    CDARAAppointment app;
    app.SetInterval(start, finish);
    app.SetBackgroundColor(kBack);
    app.SetDurationColor(kDuration);
    app.SetDescription(description);
    if (image)
        app.AddImage(0);
    CDARAAppointmentDrawPartEx part;
    part.m_Rect = piece;
    part.m_Edges = edges;
    uitest::DibCanvas canvas(400, 60, kField);
    view->DrawAppointment(CDC::FromHandle(canvas.Dc()), &app, &part);
    DrawnPiece drawn;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 400; ++x)
            drawn.pixels.push_back(canvas.Pixel(x, y));
    drawn.cut = (part.m_DrawFlags & 1) != 0;
    return drawn;
}

// The texts and icons inside a piece: times left out of a narrow piece cut
// nothing, an image that does not fit hides the description, and a start
// clock moves the text right by its width and 3 pixels.
TEST(PlannerPieceDraw, APieceShowsItsTimesImagesAndTextAsRoomAllows)
{
    uitest::ScopedWindow host(RECT{0, 0, 750, 510}, WS_POPUP);
    CDARAPlannerManagerCtrl planner;
    ASSERT_TRUE(planner.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 700, 460), CWnd::FromHandle(host.Get()), 100));
    planner.SetDate(D(2023, 5, 8), FALSE);
    CDARAPlannerView* view = planner.GetCurrentView();
    ASSERT_TRUE(view && view->IsKindOf(RUNTIME_CLASS(CDARAPlannerViewDay)));
    const COleDateTime from(2023, 5, 8, 10, 0, 0), to(2023, 5, 9, 11, 0, 0);

    // Times as texts on a long piece too narrow for them: left out, and the
    // short description still fits.
    planner.SetDrawFlags(0x08, FALSE);
    const DrawnPiece narrow = DrawPiece(view, from, to, L"a", CRect(10, 10, 60, 28), FALSE);
    EXPECT_FALSE(narrow.cut);
    const DrawnPiece bare = DrawPiece(view, from, to, L"", CRect(10, 10, 60, 28), FALSE);
    EXPECT_NE(bare.pixels, narrow.pixels);  // the description is drawn

    // A short piece whose first image does not fit: the description is not
    // drawn and the piece counts as cut.
    planner.SetDrawFlags(0, FALSE);
    const CSize image = CDARAPlannerManagerCtrl::GetImageSize();
    ASSERT_GT(image.cx, 8);
    const CRect thin(10, 10, 26, 50);
    const DrawnPiece hidden = DrawPiece(view, D(2023, 5, 8, 10), D(2023, 5, 8, 11), L"WWWW", thin, TRUE);
    const DrawnPiece empty = DrawPiece(view, D(2023, 5, 8, 10), D(2023, 5, 8, 11), L"", thin, TRUE);
    EXPECT_TRUE(hidden.cut);
    EXPECT_EQ(empty.pixels, hidden.pixels);

    // A start clock narrows the text area by its width and 3 pixels: a text
    // too wide to be centred starts that much further right than on a piece
    // whose start (midnight) shows no clock.
    const CSize clock = view->GetClockIconSize();
    ASSERT_GT(clock.cx, 0);
    const CString wide(L'W', 80);
    const CRect bar(10, 10, 390, 10 + std::max<int>(clock.cy + 4, 18));
    const DrawnPiece clocked = DrawPiece(view, D(2023, 5, 8, 10), D(2023, 5, 10), wide, bar, FALSE);
    const DrawnPiece clockedBare = DrawPiece(view, D(2023, 5, 8, 10), D(2023, 5, 10), L"", bar, FALSE);
    const DrawnPiece plain = DrawPiece(view, D(2023, 5, 8), D(2023, 5, 10), wide, bar, FALSE);
    const DrawnPiece plainBare = DrawPiece(view, D(2023, 5, 8), D(2023, 5, 10), L"", bar, FALSE);
    const int textAfterClock = clocked.FirstDifference(clockedBare, 400);
    const int textAlone = plain.FirstDifference(plainBare, 400);
    ASSERT_LT(textAlone, 400);
    EXPECT_EQ(textAlone + clock.cx + 3, textAfterClock);

    // A gradient fills inside the outline only: the side of a square long
    // piece that goes on from the day before keeps what lay under it.
    planner.SetDrawFlags(0x01, FALSE);
    const CRect goesOn(10, 10, 200, 28);
    const DrawnPiece graded = DrawPiece(view, D(2023, 5, 7), D(2023, 5, 10), L"", goesOn, FALSE,
                                        CDARAAppointmentDrawPart::EdgeFinish);
    const int y = goesOn.CenterPoint().y;
    EXPECT_EQ(kField, graded.pixels[static_cast<size_t>(y * 400 + goesOn.left + 4)]);
    EXPECT_NE(kField, graded.pixels[static_cast<size_t>(y * 400 + goesOn.left + 5)]);
}

// The rounded outline: a short piece's round rectangle leaves its last
// column and row to the field, a long piece's reaches its edge.
TEST(PlannerPieceDraw, TheRoundedOutlineOfShortAndLongPieces)
{
    uitest::ScopedWindow host(RECT{0, 0, 750, 510}, WS_POPUP);
    CDARAPlannerManagerCtrl planner;
    ASSERT_TRUE(planner.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 700, 460), CWnd::FromHandle(host.Get()), 100));
    planner.SetDate(D(2023, 5, 8), FALSE);
    CDARAPlannerView* view = planner.GetCurrentView();
    auto at = [](const DrawnPiece& p, int x, int y) { return p.pixels[static_cast<size_t>(y * 400 + x)]; };
    for (int flags : {0x02, 0x12}) {
        SCOPED_TRACE(flags);
        planner.SetDrawFlags(flags, FALSE);
        const CRect shortPiece(10, 10, 60, 50);
        const DrawnPiece s = DrawPiece(view, D(2023, 5, 8, 10), D(2023, 5, 8, 11), L"", shortPiece, FALSE);
        const COLORREF frame = at(s, 30, shortPiece.top);
        EXPECT_EQ(frame, at(s, shortPiece.right - 2, 30));
        EXPECT_EQ(frame, at(s, 30, shortPiece.bottom - 2));
        EXPECT_NE(frame, at(s, shortPiece.right - 1, 30));
        EXPECT_NE(frame, at(s, 30, shortPiece.bottom - 1));

        const CRect longPiece(10, 10, 200, 28);
        const DrawnPiece l = DrawPiece(view, D(2023, 5, 7), D(2023, 5, 10), L"", longPiece, FALSE, 0);
        const COLORREF longFrame = at(l, 100, longPiece.top);
        EXPECT_EQ(longFrame, at(l, 100, longPiece.bottom - 1));
        EXPECT_EQ(longFrame, at(l, longPiece.right - 1, 19));
    }
}

// An appointment that is a point in time off the rows shows its start time
// alone before its text, with the duration strips shown or not.
TEST(PlannerPieceDraw, APointInTimeShowsItsStartTimeAlone)
{
    uitest::ScopedWindow host(RECT{0, 0, 750, 510}, WS_POPUP);
    CDARAPlannerManagerCtrl planner;
    ASSERT_TRUE(planner.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 700, 460), CWnd::FromHandle(host.Get()), 100));
    planner.SetDate(D(2023, 5, 8), FALSE);
    CDARAPlannerView* view = planner.GetCurrentView();
    const COleDateTime point = D(2023, 5, 8, 9, 10);
    CDARAAppointment app;
    app.SetInterval(point, point);
    ASSERT_FALSE(app.GetFinishTimeText().IsEmpty());
    uitest::DibCanvas measure(10, 10);
    const int startWidth = CDC::FromHandle(measure.Dc())->GetTextExtent(app.GetStartTimeText()).cx;
    const int bothWidth =
        CDC::FromHandle(measure.Dc())->GetTextExtent(app.GetStartTimeText() + L"-" + app.GetFinishTimeText()).cx;
    ASSERT_GT(bothWidth, startWidth + 4);
    const CRect piece(10, 10, 390, 50);
    // The last column where the point's piece differs from one on the rows,
    // which shows no time.
    auto lastDifference = [](const DrawnPiece& a, const DrawnPiece& b) {
        int last = -1;
        for (size_t i = 0; i < a.pixels.size(); ++i)
            if (a.pixels[i] != b.pixels[i])
                last = std::max(last, static_cast<int>(i % 400));
        return last;
    };
    // Drawn without strips, the time starts 4 pixels into the piece.
    planner.SetDrawFlags(0x20, FALSE);
    const DrawnPiece atPoint = DrawPiece(view, point, point, L"", piece, FALSE);
    const DrawnPiece onRows = DrawPiece(view, D(2023, 5, 8, 9), D(2023, 5, 8, 9), L"", piece, FALSE);
    const int last = lastDifference(atPoint, onRows);
    EXPECT_GT(last, piece.left + 4 + startWidth / 2);
    EXPECT_LT(last, piece.left + 4 + startWidth + 2);
}

}  // namespace
