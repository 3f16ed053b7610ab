// What the grid paints, probed in a memory DC: row colours, the selection,
// the current cell, group rows and the header.
#include "GridTestSupport.h"
#include "UiHarness.h"
#include "tests/officeui/LookRestorer.h"

#include "officeui/foundation/DARADCPainter.h"
#include "officeui/foundation/DARAGlobals.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>

using namespace grid_test;

namespace {

const COLORREF kEven = RGB(250, 240, 200);
const COLORREF kOdd = RGB(200, 240, 250);
const COLORREF kSelected = RGB(20, 160, 60);
const COLORREF kGroup = RGB(0, 120, 130);

class GridPaint : public ::testing::Test {
protected:
    GridPaint() : m_f(3, 90), m_canvas(400, 300, RGB(1, 2, 3))
    {
        CDARAGridCtrl& g = m_f.Grid();
        g.m_colors.evenRows.background = kEven;
        g.m_colors.oddRows.background = kOdd;
        g.m_colors.selection.background = kSelected;
        g.m_colors.groupRows.background = kGroup;
        g.UpdateColors();
        // Rows without text, so that probes never meet a glyph.
        for (int i = 0; i < 4; ++i)
            m_f.AddRow({Str(L""), Str(L""), Str(L"")}, FALSE);
        g.RecalcLayout();
    }
    void Paint()
    {
        CDC dc;
        dc.Attach(m_canvas.Dc());
        m_f.Grid().OnDraw(&dc);
        dc.Detach();
    }
    // A point well inside a cell.
    CPoint Inside(int row, int column)
    {
        const CRect& rect = m_f.Grid().GetShownRow(row)->GetItem(column)->GetRect();
        return CPoint(rect.left + 10, rect.CenterPoint().y);
    }
    COLORREF At(CPoint pt) { return m_canvas.Pixel(pt.x, pt.y); }
    GridFixture m_f;
    uitest::DibCanvas m_canvas;
};

}  // namespace

TEST_F(GridPaint, EvenAndOddRowsTakeTheirColours)
{
    Paint();
    EXPECT_EQ(kEven, At(Inside(0, 1)));
    EXPECT_EQ(kOdd, At(Inside(1, 1)));
    EXPECT_EQ(kEven, At(Inside(2, 2)));
    // Grid lines at each cell's right and bottom edge.
    const CRect& cell = m_f.Grid().GetShownRow(0)->GetItem(1)->GetRect();
    EXPECT_NE(kEven, m_canvas.Pixel(cell.CenterPoint().x, cell.bottom));
    EXPECT_NE(kEven, m_canvas.Pixel(cell.right, cell.CenterPoint().y));
}

TEST_F(GridPaint, ARowGradientRunsFromItsColourToItsGradientColourAtItsAngle)
{
    CDARAGridCtrl& g = m_f.Grid();
    g.m_colors.evenRows.gradient = RGB(0, 0, 250);
    const CRect cell = g.GetShownRow(0)->GetItem(1)->GetRect();
    const int top = cell.top + 2, bottom = cell.bottom - 2, left = cell.left + 2, right = cell.right - 3;
    struct Ends {
        COLORREF top, bottom, left, right;
    };
    auto paintAt = [&](int angle) {
        g.m_colors.evenRows.gradientAngle = angle;
        Paint();
        const int x = cell.CenterPoint().x, y = cell.CenterPoint().y;
        return Ends{m_canvas.Pixel(x, top), m_canvas.Pixel(x, bottom), m_canvas.Pixel(left, y), m_canvas.Pixel(right, y)};
    };
    // Two probes the same distance from opposite ends meet bands a step apart at most.
    auto similar = [](COLORREF a, COLORREF b) {
        return std::abs(GetRValue(a) - GetRValue(b)) < 24 && std::abs(GetGValue(a) - GetGValue(b)) < 24 &&
               std::abs(GetBValue(a) - GetBValue(b)) < 24;
    };
    // 90 and 270 run down the cell, the one the other way round; 0 and 180 run across it.
    const Ends down = paintAt(90), up = paintAt(270), across = paintAt(0), back = paintAt(180);
    EXPECT_FALSE(similar(down.top, down.bottom));
    EXPECT_EQ(down.left, down.right);
    EXPECT_TRUE(similar(down.top, up.bottom));
    EXPECT_TRUE(similar(down.bottom, up.top));
    EXPECT_FALSE(similar(down.top, up.top));
    EXPECT_FALSE(similar(across.left, across.right));
    EXPECT_EQ(across.top, across.bottom);
    EXPECT_TRUE(similar(across.left, back.right));
    EXPECT_TRUE(similar(across.right, back.left));
    EXPECT_FALSE(similar(across.left, back.left));
    // The ends take the two colours: the row colour's red at one end, next to none at the other.
    const int redTop = GetRValue(down.top), redBottom = GetRValue(down.bottom);
    EXPECT_TRUE((redTop > 180 && redBottom < 70) || (redBottom > 180 && redTop < 70)) << redTop << " " << redBottom;
}

TEST_F(GridPaint, SelectedCellsAndTheFramedCurrentCell)
{
    CDARAGridCtrl& g = m_f.Grid();
    g.m_showSelBorder = FALSE;
    g.SetCurSel(1, 0, 0x20 | 0x80);
    g.SetCurSel(2, 2, 0x20 | 0x100);
    Paint();
    EXPECT_EQ(kSelected, At(Inside(2, 1)));
    EXPECT_EQ(kSelected, At(Inside(2, 2)));
    EXPECT_EQ(kEven, At(Inside(0, 1)));
    // The current cell is drawn as the window with a dark frame.
    const CRect& current = g.GetShownRow(1)->GetItem(0)->GetRect();
    EXPECT_EQ(::GetSysColor(COLOR_WINDOW), At(Inside(1, 0)));
    EXPECT_EQ(::GetSysColor(COLOR_3DDKSHADOW), m_canvas.Pixel(current.left + 3, current.top + 1));
}

TEST_F(GridPaint, GroupRowsShowTheGroupColourAcrossTheRow)
{
    CDARAGridCtrl& g = m_f.Grid();
    g.InsertGroupColumn(0, 0);
    Paint();
    CDARAGridRow* group = g.GetShownRow(0);
    ASSERT_TRUE(group->IsAutoGroup());
    const CRect& rect = group->GetRect();
    // The caption band runs from right of the expand box to the row's end.
    EXPECT_EQ(kGroup, m_canvas.Pixel(rect.right - 5, rect.top + 3));
    EXPECT_EQ(kGroup, m_canvas.Pixel(rect.right - 1, rect.top + 3));
    EXPECT_EQ(kGroup, m_canvas.Pixel(rect.left + g.GetExpandBoxWidth(), rect.top + 3));
    ASSERT_LT(rect.right + 2, g.m_rectRows.right);
    EXPECT_NE(kGroup, m_canvas.Pixel(rect.right + 2, rect.top + 3)) << "past the row's end";
    // Its rows are indented by a level and keep their row colours.
    CDARAGridRow* data = g.GetShownRow(1);
    EXPECT_GT(data->GetItem(0)->GetRect().left, rect.left + g.m_rowHeight);
}

TEST_F(GridPaint, OwnColoursWinOverRowColours)
{
    m_f.Grid().GetShownRow(3)->GetItem(2)->SetBackgroundColor(RGB(90, 10, 90), FALSE);
    Paint();
    EXPECT_EQ(RGB(90, 10, 90), At(Inside(3, 2)));
    EXPECT_EQ(kOdd, At(Inside(3, 1)));
}

TEST_F(GridPaint, TheHeaderSpansTheColumnsAboveTheRows)
{
    Paint();
    CDARAGridCtrl& g = m_f.Grid();
    EXPECT_EQ(0, g.m_rectHeader.top);
    EXPECT_EQ(g.m_rowHeight + 4, g.m_rectHeader.Height());
    EXPECT_EQ(g.m_rectHeader.bottom, g.m_rectRows.top);
    CRect column;
    g.GetColumnsInfo().GetColumnRect(1, column);
    // The header cell's face, not a row colour and not the background.
    const COLORREF face = m_canvas.Pixel(column.right - 20, column.bottom - 3);
    EXPECT_NE(kEven, face);
    EXPECT_NE(RGB(1, 2, 3), face);
    // No vertical bar while the rows fit.
    EXPECT_EQ(0, g.m_vScrollMax);
}

TEST_F(GridPaint, TheHeaderOfASelectedColumnTakesTheSelectedHeaderColour)
{
    CDARAGridCtrl& g = m_f.Grid();
    g.m_colors.header.background = RGB(230, 230, 230);
    g.m_colors.selectedHeader.background = RGB(255, 200, 60);
    g.SetCurSel(0, 1, 0x20 | 0x04 | 0x80);  // the whole column
    EXPECT_TRUE(g.IsColumnSelected(1));
    EXPECT_FALSE(g.IsColumnSelected(2));
    EXPECT_TRUE(g.IsRowSelected(3));
    EXPECT_FALSE(g.IsAllSelected());
    Paint();
    CRect one, two;
    g.GetColumnsInfo().GetColumnRect(1, one);
    g.GetColumnsInfo().GetColumnRect(2, two);
    EXPECT_EQ(RGB(255, 200, 60), m_canvas.Pixel(one.right - 4, one.top + 2));
    EXPECT_EQ(RGB(230, 230, 230), m_canvas.Pixel(two.right - 4, two.top + 2));
    g.SelectAll();
    EXPECT_TRUE(g.IsAllSelected());
}

TEST_F(GridPaint, WithoutCellLinesTheGridDrawsItsOwnInTheLineColours)
{
    CDARAGridCtrl& g = m_f.Grid();
    g.m_cellGridLines = FALSE;
    g.m_colors.horzLine = RGB(255, 0, 0);
    g.m_colors.vertLine = RGB(0, 0, 255);
    g.UpdateColors();
    Paint();
    CRect column;
    g.GetColumnsInfo().GetColumnRect(1, column);
    const CRect& cell = g.GetShownRow(1)->GetItem(1)->GetRect();
    EXPECT_EQ(RGB(0, 0, 255), m_canvas.Pixel(column.right - 1, cell.CenterPoint().y));
    // The line under a row lies on its bottom edge, where the next row's
    // cells leave a pixel.
    const CRect& row = g.GetShownRow(1)->GetRect();
    EXPECT_EQ(RGB(255, 0, 0), m_canvas.Pixel(cell.left + 10, row.bottom));
    EXPECT_EQ(kOdd, m_canvas.Pixel(cell.left + 10, row.bottom - 1));
    EXPECT_EQ(kOdd, At(Inside(1, 1)));
    // The column lines run on down the rows area below the last row.
    const CRect& last = g.GetShownRow(3)->GetRect();
    ASSERT_LT(last.bottom + 10, g.m_rectRows.bottom);
    EXPECT_EQ(RGB(0, 0, 255), m_canvas.Pixel(column.right - 1, last.bottom + 5));
    EXPECT_EQ(RGB(0, 0, 255), m_canvas.Pixel(column.right - 1, g.m_rectRows.bottom - 1));
}

#include "officeui/foundation/DARAVisualManager.h"
#include "officeui/ribbon/DARATagParser.h"

// A look with grid colours of its own: even and odd rows and the selection.
class GridColoursLook : public CDARAVisualManager {
    DECLARE_DYNCREATE(GridColoursLook)
public:
    static constexpr COLORREF kLookEven = RGB(10, 200, 30);
    static constexpr COLORREF kLookOdd = RGB(200, 10, 30);
    static constexpr COLORREF kLookSelected = RGB(30, 10, 200);
    BOOL GetGridColors(CWnd* pGrid, CDARAGridColors& colors, COLORREF clrLeftOffset) override
    {
        s_grids.push_back(pGrid);
        s_leftOffset = clrLeftOffset;
        colors.m_EvenColors.m_clrBackground = kLookEven;
        colors.m_OddColors.m_clrBackground = kLookOdd;
        colors.m_SelColors.m_clrBackground = kLookSelected;
        return TRUE;
    }
    static std::vector<CWnd*> s_grids;
    static COLORREF s_leftOffset;
};
IMPLEMENT_DYNCREATE(GridColoursLook, CDARAVisualManager)
std::vector<CWnd*> GridColoursLook::s_grids;
COLORREF GridColoursLook::s_leftOffset = 0;

namespace {

using GridLook = LookRestorer;

}  // namespace

// Colours the application leaves unset come from the current look, the next
// paint after the look changes; the application's own colours win.
TEST_F(GridPaint, UnsetColoursComeFromTheLook)
{
    CDARAGridCtrl& g = m_f.Grid();
    g.m_colors.oddRows.background = (COLORREF)-1;
    g.m_colors.selection.background = (COLORREF)-1;
    g.m_showSelBorder = FALSE;
    g.SetCurSel(3, 0, 0x20 | 0x80);
    g.SetCurSel(3, 2, 0x20 | 0x100);
    {
        GridLook look(RUNTIME_CLASS(GridColoursLook));
        GridColoursLook::s_grids.clear();
        Paint();
        ASSERT_FALSE(GridColoursLook::s_grids.empty());
        EXPECT_EQ(&g, GridColoursLook::s_grids.front());
        EXPECT_EQ(CDARAVisualManager::GetInstance()->GetGridLeftOffsetColor(&g), GridColoursLook::s_leftOffset);
        EXPECT_EQ(kEven, At(Inside(0, 1))) << "the application's even rows";
        EXPECT_EQ(GridColoursLook::kLookOdd, At(Inside(1, 1))) << "the look's odd rows";
        EXPECT_EQ(GridColoursLook::kLookSelected, At(Inside(3, 1))) << "the look's selection";
        EXPECT_EQ(CDARAGridCtrl().m_colors.oddRows.background, g.m_colors.oddRows.background)
            << "the application's set is left as it was";
    }
    // Back under the base look, which has no grid colours: as before.
    Paint();
    EXPECT_EQ(kEven, At(Inside(0, 1)));
    EXPECT_NE(GridColoursLook::kLookOdd, At(Inside(1, 1)));
    EXPECT_NE(GridColoursLook::kLookSelected, At(Inside(3, 1)));
}

// A look whose group-by box title and left offset have colours of their own.
class GridOffsetLook : public CDARAVisualManager {
    DECLARE_DYNCREATE(GridOffsetLook)
public:
    static constexpr COLORREF kTitle = RGB(201, 17, 99);
    static constexpr COLORREF kLeftOffset = RGB(17, 160, 201);
    COLORREF GetGridGroupByBoxTitleColor() const override { return kTitle; }
    COLORREF GetGridBackgroundColor(CDARAGridCtrl*) override { return kLeftOffset; }
};
IMPLEMENT_DYNCREATE(GridOffsetLook, CDARAVisualManager)

TEST_F(GridPaint, TheGroupByTitleAndTheLeftOffsetTakeTheLooksColours)
{
    CDARAGridCtrl& g = m_f.Grid();
    GridLook look(RUNTIME_CLASS(GridOffsetLook));
    g.m_showGroupBox = TRUE;
    g.RecalcLayout();
    Paint();
    m_canvas.SavePng(L"grid_group_by_title");
    ASSERT_GT(g.m_groupBoxHeight, 0);
    const CRect box(0, 0, m_canvas.Width(), g.m_groupBoxHeight);
    EXPECT_GT(m_canvas.CountColor(box, GridOffsetLook::kTitle), 0) << "the empty box's title";

    // Grouped: the title gives way to the entry, and the rows under a group
    // are indented in the look's grid background.
    g.InsertGroupColumn(0, 0);
    Paint();
    m_canvas.SavePng(L"grid_left_offset");
    EXPECT_EQ(0, m_canvas.CountColor(CRect(0, 0, m_canvas.Width(), g.m_groupBoxHeight), GridOffsetLook::kTitle));
    CDARAGridRow* data = g.GetShownRow(1);
    ASSERT_FALSE(data->IsGroup());
    const CRect& row = data->GetRect();
    ASSERT_GT(data->GetItem(0)->GetRect().left, row.left + 2);
    EXPECT_EQ(GridOffsetLook::kLeftOffset, m_canvas.Pixel(row.left + 1, row.CenterPoint().y))
        << uitest::DescribeColor(m_canvas.Pixel(row.left + 1, row.CenterPoint().y));
}

// A look that paints expand boxes solid: one colour for the grid's own box,
// another for the general one.
class GridExpandBoxLook : public CDARAVisualManager {
    DECLARE_DYNCREATE(GridExpandBoxLook)
public:
    static constexpr COLORREF kGridBox = RGB(222, 33, 144);
    static constexpr COLORREF kGeneralBox = RGB(33, 222, 144);
    void OnDrawGridExpandBox(CDC* pDC, CRect rect, BOOL, COLORREF) override { pDC->FillSolidRect(rect, kGridBox); }
    void OnDrawExpandBox(CDC* pDC, CRect rect, BOOL, COLORREF) override { pDC->FillSolidRect(rect, kGeneralBox); }
};
IMPLEMENT_DYNCREATE(GridExpandBoxLook, CDARAVisualManager)

// A group row's expand box is the look's: its grid box in the bar colours,
// its general box for a grid inside a dialog.
TEST_F(GridPaint, GroupExpandBoxesAreDrawnByTheLook)
{
    CDARAGridCtrl& g = m_f.Grid();
    GridLook look(RUNTIME_CLASS(GridExpandBoxLook));
    g.InsertGroupColumn(0, 0);
    const struct {
        const char* name;
        BOOL notInDialog;
        COLORREF shown;
        COLORREF absent;
    } cases[] = {
        {"outside a dialog", TRUE, GridExpandBoxLook::kGridBox, GridExpandBoxLook::kGeneralBox},
        {"inside a dialog", FALSE, GridExpandBoxLook::kGeneralBox, GridExpandBoxLook::kGridBox},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        g.m_notInDialog = c.notInDialog;
        m_canvas.Fill(RGB(1, 2, 3));
        Paint();
        CDARAGridRow* group = g.GetShownRow(0);
        ASSERT_TRUE(group->IsAutoGroup());
        const CRect& row = group->GetRect();
        const CRect box(row.left, row.top, row.left + g.m_rowHeight, row.bottom);
        EXPECT_EQ(c.shown, m_canvas.Pixel(box.CenterPoint().x, box.CenterPoint().y));
        EXPECT_EQ(0, m_canvas.CountColor(box, c.absent));
    }
}

namespace {

// The pixels of the group caption of row 0 that are not the group colour.
int GroupCaptionInk(CDARAGridCtrl& g)
{
    uitest::DibCanvas canvas(400, 300, RGB(1, 2, 3));
    CDC dc;
    dc.Attach(canvas.Dc());
    g.OnDraw(&dc);
    dc.Detach();
    CDARAGridRow* group = g.GetShownRow(0);
    if (!group || !group->IsAutoGroup())
        return -1;
    CRect rect = group->GetRect();
    rect.left += 2 * g.m_rowHeight;
    rect.DeflateRect(0, 2);
    return rect.Width() * rect.Height() - canvas.CountColor(rect, kGroup);
}

}  // namespace

TEST(GridFonts, GroupCaptionsAreBoldWhetherOrNotTheGridWasGivenAFont)
{
    // A grid that never received WM_SETFONT draws with the default font;
    // its group captions are as bold as after being given that font.
    GridHost host;
    CDARAGridCtrl* g = new CDARAGridCtrl;
    ASSERT_TRUE(g->Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 400, 300), &host, 7));
    g->InsertColumn(0, L"Name", 200);
    g->m_colors.groupRows.background = kGroup;
    g->UpdateColors();
    CDARAGridRow* row = g->CreateRow(0);
    row->AddItem(new CDARAGridItem(Str(L"Wednesday mailboxes")));
    g->AddRow(row, TRUE);
    g->InsertGroupColumn(0, 0);
    const int unset = GroupCaptionInk(*g);
    ASSERT_GT(unset, 0);
    g->SendMessage(WM_SETFONT, 0, 0);
    EXPECT_EQ(GroupCaptionInk(*g), unset);
    g->DestroyWindow();
    delete g;
}

TEST(GridFonts, InPlaceEditorsAreMovedLeftByTheEditMarginOfTheGridsFont)
{
    GridFixture f(2, 120);
    f.AddRow({Str(L"alpha"), Str(L"beta")});
    CDARAGridCtrl& g = f.Grid();
    // The margin an edit control gives that font, read independently.
    CEdit probe;
    ASSERT_TRUE(probe.Create(WS_CHILD, CRect(0, 0, 100, 20), &f.m_host, 99));
    probe.SendMessage(WM_SETFONT, g.SendMessage(WM_GETFONT), 0);
    const int margin = LOWORD(probe.GetMargins());
    probe.DestroyWindow();
    ASSERT_GT(margin, 0);
    g.SetCurSel(0, 1);
    CDARAGridRow* row = g.GetShownRow(0);
    ASSERT_TRUE(g.EditItem(row));
    CWnd* edit = row->GetItem(1)->GetInPlaceWnd();
    ASSERT_NE(nullptr, edit);
    CRect rect;
    edit->GetWindowRect(rect);
    g.ScreenToClient(rect);
    EXPECT_EQ(row->GetItem(1)->GetRect().left + 3 - margin, rect.left);
    g.EndEditItem(FALSE);
}

TEST_F(GridPaint, GroupByEntriesFormAStaircaseJoinedByConnectors)
{
    CDARAGridCtrl& g = m_f.Grid();
    g.m_showGroupBox = TRUE;
    g.InsertGroupColumn(0, 0);
    g.InsertGroupColumn(1, 1);
    g.RecalcLayout();
    CClientDC dc(&g);
    HGDIOBJ old = ::SelectObject(dc.GetSafeHdc(), reinterpret_cast<HGDIOBJ>(g.SendMessage(WM_GETFONT)));
    const int w0 = dc.GetTextExtent(L"C0").cx + 52, w1 = dc.GetTextExtent(L"C1").cx + 52;
    CRect item0, item1, none;
    EXPECT_EQ(0, g.GetGroupByItemRect(0, item0, &dc));
    EXPECT_EQ(1, g.GetGroupByItemRect(1, item1, &dc));
    EXPECT_EQ(-1, g.GetGroupByItemRect(2, none, &dc));
    ::SelectObject(dc.GetSafeHdc(), old);
    EXPECT_TRUE(none.IsRectEmpty());
    const int height = std::min(g.m_rowHeight + 3, g.m_groupBoxHeight - 7);
    EXPECT_EQ(CRect(9, 7, 9 + w0, 7 + height), item0);
    EXPECT_EQ(CRect(9 + w0 + 4, 17, 9 + w0 + 4 + w1, std::min(17 + g.m_rowHeight + 3, g.m_groupBoxHeight)), item1);
    // A click on the second entry finds its column.
    CRect hit;
    EXPECT_EQ(1, g.GroupBoxHitTest(item1.CenterPoint(), hit));
    EXPECT_EQ(item1, hit);
    // The connector: 4 pixels down from 5 left of the first entry's right
    // edge, then 10 pixels right, in the bar-text colour.
    Paint();
    const COLORREF line = DARAGlobals().m_clrBarText;
    ASSERT_NE(line, DARAGlobals().m_clrShadow);
    EXPECT_EQ(line, m_canvas.Pixel(item0.right - 5, item0.bottom + 2));
    EXPECT_EQ(line, m_canvas.Pixel(item0.right + 2, item0.bottom + 4));
    EXPECT_EQ(DARAGlobals().m_clrShadow, m_canvas.Pixel(item0.right - 7, item0.bottom + 2));
}

TEST_F(GridPaint, TheSelectionBorderFramesTheCellsFromTheCurrentCellToTheMovingEnd)
{
    CDARAGridCtrl& g = m_f.Grid();
    const COLORREF dark = DARAGlobals().m_clrDarkShadow;
    auto cell = [&](int row, int column) { return g.GetShownRow(row)->GetItem(column)->GetRect(); };
    auto frameAround = [&](CRect a, CRect b) {
        CRect u;
        u.UnionRect(a, b);
        u.InflateRect(2, 1, 2, 2);
        return u;
    };
    // One cell, then extended to a block: the frame follows the moving end.
    g.SetCurSel(1, 1, 0x20 | 0x80);
    EXPECT_EQ(frameAround(cell(1, 1), cell(1, 1)), g.m_rectSelBorder);
    g.SetCurSel(2, 2, 0x20 | 0x100);
    const CRect frame = frameAround(cell(1, 1), cell(2, 2));
    EXPECT_EQ(frame, g.m_rectSelBorder);
    Paint();
    EXPECT_EQ(dark, m_canvas.Pixel(frame.right - 2, frame.CenterPoint().y));
    EXPECT_EQ(dark, m_canvas.Pixel(frame.CenterPoint().x, frame.bottom - 2));
    // A second range: no frame.
    g.SetCurSel(0, 0, 0x20 | 0x200);
    EXPECT_TRUE(g.m_rectSelBorder.IsRectEmpty());
    Paint();
    EXPECT_NE(dark, m_canvas.Pixel(frame.right - 2, frame.CenterPoint().y));
    // None while grouping either.
    g.InsertGroupColumn(0, 0);
    ASSERT_FALSE(g.GetShownRow(1)->IsGroup());
    g.SetCurSel(1, 1, 0x20 | 0x80);
    Paint();
    ASSERT_FALSE(g.m_rectSelBorder.IsRectEmpty());
    const CRect grouped = g.m_rectSelBorder;
    EXPECT_NE(dark, m_canvas.Pixel(grouped.right - 2, grouped.CenterPoint().y));
}

TEST_F(GridPaint, TheBandsAboveAndBelowTheRowsShowTheButtonFace)
{
    CDARAGridCtrl& g = m_f.Grid();
    g.m_topBandHeight = 10;
    g.m_bottomBandHeight = 12;
    g.RecalcLayout();
    Paint();
    const COLORREF face = DARAGlobals().m_clrFace;
    ASSERT_NE(face, ::GetSysColor(COLOR_WINDOW));
    const CRect top(0, g.m_rectHeader.bottom, g.m_rectRows.right, g.m_rectRows.top);
    ASSERT_EQ(10, top.Height());
    EXPECT_EQ(top.Width() * top.Height(), m_canvas.CountColor(top, face));
    CRect client;
    g.GetClientRect(client);
    const CRect bottom(0, g.m_rectRows.bottom, g.m_rectRows.right, client.bottom);
    ASSERT_GE(bottom.Height(), 12);
    EXPECT_EQ(bottom.Width() * bottom.Height(), m_canvas.CountColor(bottom, face));
}

namespace {

// A grid that paints its own background.
class OwnBackgroundGrid : public CDARAGridCtrl {
public:
    void FillBackground(CDC* pDC, CRect rect) override { pDC->FillSolidRect(rect, RGB(0, 128, 0)); }
};

}  // namespace

TEST(GridBackground, ADerivedGridPaintsTheBackgroundUnderTheRows)
{
    GridFixture f(new OwnBackgroundGrid, 2, 90);
    f.AddRow({Str(L""), Str(L"")});
    uitest::DibCanvas canvas(400, 300, RGB(1, 2, 3));
    CDC dc;
    dc.Attach(canvas.Dc());
    f.Grid().OnDraw(&dc);
    dc.Detach();
    const CRect& rows = f.Grid().m_rectRows;
    const CRect& last = f.Grid().GetShownRow(0)->GetRect();
    ASSERT_GT(rows.bottom, last.bottom + 10);
    EXPECT_EQ(RGB(0, 128, 0), canvas.Pixel(rows.right - 5, rows.bottom - 5));
}

namespace {

// Pixels of the colour inside the rectangle of the canvas.
int CountIn(const uitest::DibCanvas& canvas, const CRect& rect, COLORREF color)
{
    return canvas.CountColor(rect, color);
}

CDC* AttachCanvas(CDC& dc, uitest::DibCanvas& canvas)
{
    dc.Attach(canvas.Dc());
    return &dc;
}

}  // namespace

TEST(GridRowPaint, ADisabledRowShowsItsTextGreyAndAFocusedCurrentRowCanBeOutlined)
{
    GridFixture f(2, 120);
    CDARAGridRow* enabled = f.AddRow({Str(L"WWWWWW"), Str(L"MMMMMM")}, FALSE);
    CDARAGridRow* disabled = f.AddRow({Str(L"WWWWWW"), Str(L"MMMMMM")}, FALSE);
    disabled->Enable(FALSE);
    CDARAGridCtrl& g = f.Grid();
    g.RecalcLayout();
    CRect client;
    g.GetClientRect(client);
    const COLORREF grey = ::GetSysColor(COLOR_GRAYTEXT);
    auto paint = [&](uitest::DibCanvas& canvas) {
        CDC dc;
        g.OnDraw(AttachCanvas(dc, canvas));
        dc.Detach();
    };
    uitest::DibCanvas plain(client.Width(), client.Height());
    paint(plain);
    // The texts, inside the cells' grid lines (drawn in the shadow colour).
    auto text = [](CDARAGridRow* row) {
        CRect rect = row->GetItem(1)->GetRect();
        rect.DeflateRect(3, 2, 3, 3);
        return rect;
    };
    EXPECT_GT(CountIn(plain, text(disabled), grey), 10);
    EXPECT_EQ(0, CountIn(plain, text(enabled), grey));

    // Whole-row selection with the outline asked for: the focused current row
    // gets a dotted frame; the other rows do not.
    g.m_wholeRowSel = TRUE;
    g.SetCurSel(0, 0);
    g.m_hasFocus = TRUE;
    uitest::DibCanvas without(client.Width(), client.Height()), with(client.Width(), client.Height());
    paint(without);
    g.m_focusRowOutline = TRUE;
    paint(with);
    auto differing = [&](const CRect& rect) {
        int n = 0;
        for (int y = rect.top; y < rect.bottom; ++y)
            for (int x = rect.left; x < rect.right; ++x)
                n += with.Pixel(x, y) != without.Pixel(x, y);
        return n;
    };
    const CRect current = enabled->GetRect();
    EXPECT_GT(differing(CRect(current.left, current.top + 1, current.right, current.top + 2)), 20)
        << "the outline's top edge";
    EXPECT_EQ(0, differing(disabled->GetRect()));
}

TEST_F(GridPaint, RowHeadersInTheHeaderColourKeepTheLooksFrame)
{
    CDARAGridCtrl& g = m_f.Grid();
    const COLORREF kHeader = RGB(90, 30, 160);
    g.m_colors.header.background = kHeader;
    g.UpdateColors();
    g.m_showRowHeader = TRUE;
    g.RecalcLayout();
    Paint();
    const CRect row = g.GetShownRow(1)->GetRect();
    const CRect part(g.m_rectRowHeader.left, row.top, g.m_rectRowHeader.right, row.bottom);
    // Inside: the application's colour; the edges: the look's 3-D frame.
    EXPECT_EQ(kHeader, m_canvas.Pixel(part.CenterPoint().x, part.CenterPoint().y));
    const CDARAGlobals& globals = DARAGlobals();
    EXPECT_EQ(globals.m_clrHighlight, m_canvas.Pixel(part.left, part.CenterPoint().y));
    EXPECT_EQ(globals.m_clrDarkShadow, m_canvas.Pixel(part.right - 1, part.CenterPoint().y));
}

TEST(GridScrollBars, TheSquareBetweenTheTwoScrollBarsShowsTheFace)
{
    GridFixture f(6, 200);
    FillPastBothScrollEdges(f);
    CDARAGridCtrl& g = f.Grid();
    ASSERT_GT(g.m_vScrollMax, 0);
    ASSERT_GT(g.m_hScrollMax, 0);
    CRect client;
    g.GetClientRect(client);
    uitest::DibCanvas canvas(client.Width(), client.Height(), RGB(1, 2, 3));
    ASSERT_TRUE(uitest::CapturePaintedClient(g.GetSafeHwnd(), canvas));
    const CDARAGlobals& globals = DARAGlobals();
    const COLORREF face = g.m_notInDialog ? globals.m_clrBarFace : globals.m_clrFace;
    ASSERT_LT(g.m_rectRows.right, client.right);
    ASSERT_LT(g.m_rectRows.bottom, client.bottom);
    EXPECT_EQ(face, canvas.Pixel(client.right - 2, client.bottom - 2));
    EXPECT_EQ(face, canvas.Pixel(g.m_rectRows.right, g.m_rectRows.bottom));
}

TEST(GridRowPaint, WithoutRowHeadersTheCurrentRowsMarkerStandsLeftOfItsFirstCell)
{
    GridFixture f(2, 100);
    for (int i = 0; i < 4; ++i)
        f.AddRow({Str(L""), Str(L"")}, FALSE);
    CDARAGridCtrl& g = f.Grid();
    g.RecalcLayout();
    ASSERT_FALSE(g.m_showRowHeader);
    g.SetCurSel(2, 1);
    CRect client;
    g.GetClientRect(client);
    uitest::DibCanvas canvas(client.Width(), client.Height(), RGB(1, 2, 3));
    CDC dc;
    dc.Attach(canvas.Dc());
    g.OnDraw(&dc);
    dc.Detach();
    // The strip left of each row's first cell: marked on the current row
    // only.
    auto strip = [&](int row) {
        const CDARAGridRow* r = g.GetShownRow(row);
        return CRect(r->GetRect().left, r->GetRect().top + 1, r->GetItem(0)->GetRect().left, r->GetRect().bottom);
    };
    auto differing = [&](const CRect& a, const CRect& b) {
        int n = 0;
        for (int y = 0; y < std::min(a.Height(), b.Height()); ++y)
            for (int x = 0; x < std::min(a.Width(), b.Width()); ++x)
                n += canvas.Pixel(a.left + x, a.top + y) != canvas.Pixel(b.left + x, b.top + y);
        return n;
    };
    ASSERT_GT(strip(2).Width(), 4);
    EXPECT_GT(differing(strip(2), strip(1)), 5) << "the marker's glyph";
    EXPECT_EQ(0, differing(strip(1), strip(3)));
}

namespace {

// A grid of three empty rows in the base look, each test's colours set and
// its options applied, painted by its own WM_PAINT.
class PaintedGrid {
public:
    explicit PaintedGrid(const std::function<void(CDARAGridCtrl&)>& prepare) : m_f(3, 90)
    {
        for (int i = 0; i < 3; ++i)
            m_f.AddRow({Str(L""), Str(L""), Str(L"")}, FALSE);
        prepare(m_f.Grid());
        m_f.Grid().UpdateColors();
        m_f.Grid().RecalcLayout();
        CRect client;
        m_f.Grid().GetClientRect(client);
        m_canvas = std::make_unique<uitest::DibCanvas>(client.Width(), client.Height(), RGB(1, 2, 3));
        m_captured = uitest::CapturePaintedClient(m_f.Grid().GetSafeHwnd(), *m_canvas);
    }
    CDARAGridCtrl& Grid() { return m_f.Grid(); }
    COLORREF At(int x, int y) const { return m_canvas->Pixel(x, y); }
    bool m_captured = false;

private:
    LookRestorer m_look{RUNTIME_CLASS(CDARAVisualManager)};
    GridFixture m_f;
    std::unique_ptr<uitest::DibCanvas> m_canvas;
};

}  // namespace

// Rows under a group are indented by a strip from the row's left edge up to
// its first cell, the group row's expand box standing in it, all in the
// look's grid background: a 94 % shade of the face the grid stands on.
TEST(GridRowPaint, TheIndentReachesTheFirstCellInTheLooksGridBackground)
{
    PaintedGrid p([](CDARAGridCtrl& g) { g.InsertGroupColumn(0, 0); });
    ASSERT_TRUE(p.m_captured);
    CDARAGridCtrl& g = p.Grid();
    const CDARAGlobals& globals = DARAGlobals();
    ASSERT_GT(globals.m_nBitsPerPixel, 8);
    const COLORREF shade = CDARADCPainter::ScaleColor(g.m_notInDialog ? globals.m_clrBarFace : globals.m_clrFace, 94);
    CDARAGridRow* group = g.GetShownRow(0);
    CDARAGridRow* data = g.GetShownRow(1);
    ASSERT_TRUE(group->IsGroup());
    ASSERT_FALSE(data->IsGroup());
    const CRect row = data->GetRect();
    const int firstCell = data->GetItem(0)->GetRect().left;
    ASSERT_GT(firstCell - 2, row.left + 1);
    EXPECT_EQ(shade, p.At(row.left + 1, row.CenterPoint().y)) << uitest::DescribeColor(p.At(row.left + 1, row.CenterPoint().y));
    EXPECT_EQ(shade, p.At(firstCell - 2, row.CenterPoint().y)) << uitest::DescribeColor(p.At(firstCell - 2, row.CenterPoint().y));
    EXPECT_EQ(shade, p.At(group->GetRect().left + 1, group->GetRect().top + 2)) << "beside the expand box";
}

// A group row's caption band takes the group colour, else the grid's
// background colour, else the window colour of the look.
TEST(GridRowPaint, AGroupCaptionFallsBackFromItsColourToTheBackgroundAndThenTheWindow)
{
    const COLORREF kGroupColour = RGB(0, 120, 130), kBackground = RGB(200, 30, 30);
    struct Case {
        const char* name;
        COLORREF group, background, expected;
    };
    const Case cases[] = {
        {"group colour", kGroupColour, kBackground, kGroupColour},
        {"background", (COLORREF)-1, kBackground, kBackground},
        {"neither", (COLORREF)-1, (COLORREF)-1, DARAGlobals().m_clrWindow},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PaintedGrid p([&](CDARAGridCtrl& g) {
            g.m_colors.groupRows.background = c.group;
            g.m_colors.background = c.background;
            g.InsertGroupColumn(0, 0);
        });
        ASSERT_TRUE(p.m_captured);
        const CRect rect = p.Grid().GetShownRow(0)->GetRect();
        EXPECT_EQ(c.expected, p.At(rect.right - 3, rect.CenterPoint().y))
            << uitest::DescribeColor(p.At(rect.right - 3, rect.CenterPoint().y));
    }
}

// Below the last row the row-header strip is background, as the rows area
// is; beside a row it shows the row's header cell.
TEST(GridRowPaint, BelowTheLastRowTheRowHeaderStripShowsTheBackground)
{
    const COLORREF kBackground = RGB(40, 90, 200);
    for (COLORREF background : {(COLORREF)-1, kBackground}) {
        PaintedGrid p([&](CDARAGridCtrl& g) {
            g.m_showRowHeader = TRUE;
            g.m_colors.background = background;
        });
        ASSERT_TRUE(p.m_captured);
        CDARAGridCtrl& g = p.Grid();
        const COLORREF expected = background != (COLORREF)-1 ? background : DARAGlobals().m_clrWindow;
        const CRect last = g.GetShownRow(2)->GetRect();
        const int x = g.m_rectRowHeader.CenterPoint().x;
        ASSERT_LT(last.bottom + 10, g.m_rectRowHeader.bottom);
        EXPECT_EQ(expected, p.At(x, last.bottom + 5)) << uitest::DescribeColor(p.At(x, last.bottom + 5));
        EXPECT_EQ(expected, p.At(x, g.m_rectRowHeader.bottom - 2));
        EXPECT_NE(expected, p.At(x, last.CenterPoint().y)) << "the row's header cell";
    }
}

// Scrolled sideways, the cells pass under the row headers: none of their
// pixels (values, grid lines) shows in the row-header strip, down to the
// last row's bottom line.
TEST(GridRowPaint, CellsScrolledUnderTheRowHeadersStayOutOfThem)
{
    const COLORREF kCells = RGB(30, 170, 90), kLines = RGB(200, 20, 160);
    PaintedGrid p([&](CDARAGridCtrl& g) {
        g.m_showRowHeader = TRUE;
        g.m_colors.evenRows.background = kCells;
        g.m_colors.oddRows.background = kCells;
        g.m_colors.horzLine = kLines;
        g.m_colors.vertLine = kLines;
        for (int column = 0; column < 3; ++column)
            g.SetColumnWidth(column, 200);
        g.m_hScrollPos = 40;
    });
    ASSERT_TRUE(p.m_captured);
    CDARAGridCtrl& g = p.Grid();
    ASSERT_FALSE(g.m_rectRowHeader.IsRectEmpty());
    ASSERT_LT(g.GetShownRow(0)->GetItem(0)->GetRect().left, g.m_rectRows.left) << "the first cell passes under";
    const CRect last = g.GetShownRow(2)->GetRect();
    const CRect strip(g.m_rectRowHeader.left, g.m_rectRows.top, g.m_rectRowHeader.right, last.bottom + 2);
    int stray = 0;
    for (int y = strip.top; y < strip.bottom; ++y)
        for (int x = strip.left; x < strip.right; ++x)
            stray += p.At(x, y) == kCells || p.At(x, y) == kLines;
    EXPECT_EQ(0, stray);
    // The cells themselves are there, right of the strip.
    EXPECT_EQ(kCells, p.At(g.m_rectRows.left + 2, g.GetShownRow(1)->GetRect().CenterPoint().y));
}

TEST(GridRowPaint, LinesWithoutAColourOfTheirOwnAreInTheButtonFace)
{
    for (const BOOL cellLines : {TRUE, FALSE}) {
        SCOPED_TRACE(cellLines);
        GridFixture f(2, 100);
        for (int i = 0; i < 3; ++i)
            f.AddRow({Str(L""), Str(L"")}, FALSE);
        CDARAGridCtrl& g = f.Grid();
        g.m_cellGridLines = cellLines;
        g.RecalcLayout();
        CRect client;
        g.GetClientRect(client);
        uitest::DibCanvas canvas(client.Width(), client.Height(), RGB(1, 2, 3));
        CDC dc;
        dc.Attach(canvas.Dc());
        g.OnDraw(&dc);
        dc.Detach();
        // The line below the middle row's cell (the cells' own lines) and the
        // one right of its first cell (or the column's line down the rows).
        const CRect cell = g.GetShownRow(1)->GetItem(1)->GetRect();
        const COLORREF face = DARAGlobals().m_clrFace;
        if (cellLines) {
            EXPECT_EQ(face, canvas.Pixel(cell.CenterPoint().x, g.GetShownRow(1)->GetRect().bottom));
        }
        const CRect first = g.GetShownRow(1)->GetItem(0)->GetRect();
        CRect header;
        ASSERT_TRUE(g.GetColumnsInfo().GetColumnRect(0, header));
        EXPECT_EQ(face, canvas.Pixel(cellLines ? first.right : header.right - 1, first.CenterPoint().y));
    }
}

// Without the cells' own lines, each column's line stands one pixel left of
// its right edge, counted from the rows area's left; the tree column (not
// necessarily the first) carries the indent, so the lines meet the cells.
TEST(GridRowPaint, ColumnLinesFollowTheTreeColumnsIndent)
{
    const COLORREF kLines = RGB(0, 0, 255);
    struct Case {
        const char* name;
        int treeColumn;
    };
    const Case cases[] = {{"first column", -1}, {"second column", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GridFixture f(3, 100);
        for (int i = 0; i < 2; ++i)
            f.AddRow({I4(i), Str(L""), Str(L"")}, FALSE);
        CDARAGridCtrl& g = f.Grid();
        g.m_cellGridLines = FALSE;
        g.m_colors.vertLine = kLines;
        g.m_treeColumn = c.treeColumn;
        g.InsertGroupColumn(0, 0);
        g.UpdateColors();
        g.RecalcLayout();
        const int indent = g.GetGroupIndent() + g.GetExpandBoxWidth();
        ASSERT_GT(indent, 0);
        CRect client;
        g.GetClientRect(client);
        uitest::DibCanvas canvas(client.Width(), client.Height(), RGB(1, 2, 3));
        CDC dc;
        dc.Attach(canvas.Dc());
        g.OnDraw(&dc);
        dc.Detach();
        const int last = g.GetShownRowCount(FALSE) - 1;
        const int y = g.GetShownRow(last)->GetRect().bottom + 5;
        ASSERT_LT(y, g.m_rectRows.bottom);
        const int left = g.m_rectRows.left;
        const int firstLine = left + 100 + (c.treeColumn < 0 ? indent : 0) - 1;
        const int secondLine = left + 200 + indent - 1;
        EXPECT_EQ(kLines, canvas.Pixel(firstLine, y)) << uitest::DescribeColor(canvas.Pixel(firstLine, y));
        EXPECT_EQ(kLines, canvas.Pixel(secondLine, y)) << uitest::DescribeColor(canvas.Pixel(secondLine, y));
        EXPECT_NE(kLines, canvas.Pixel(firstLine + (c.treeColumn < 0 ? -indent : indent), y));
    }
}
