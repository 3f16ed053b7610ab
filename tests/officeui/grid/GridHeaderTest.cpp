// The header driven by real mouse messages and probed in memory DCs: hot
// cells and header buttons following WM_MOUSEMOVE and cleared by
// WM_MOUSELEAVE, the press of a header button, sort arrows, the pressed
// cell of a drag, column images, and the caption that follows a drag.
#include "GridTestSupport.h"
#include "UiHarness.h"
#include "tests/officeui/LookRestorer.h"

#include "officeui/foundation/DARAGlobals.h"
#include "officeui/grid/DARAGridDragWindows.h"

#include <gtest/gtest.h>

#include <utility>

using namespace grid_test;

namespace {

// A grid whose column 1 has a header button; it records what it was asked
// to draw and the button presses.
class ButtonGrid : public CDARAGridCtrl {
public:
    BOOL HasHeaderButtons(int nColumn) const override { return nColumn == 1; }
    void OnHeaderButtonClick(int nColumn, CRect rect) override { m_clicks.emplace_back(nColumn, rect); }
    void DrawHeaderPart(CDC* pDC, GridHeaderPart& part) override
    {
        if (part.kind == 1)
            m_states.emplace_back(part.column, part.state);
        CDARAGridCtrl::DrawHeaderPart(pDC, part);
    }
    void DrawSortArrow(CDC* pDC, CRect rect, BOOL bAscending) override
    {
        m_arrows.emplace_back(rect, bAscending);
        CDARAGridCtrl::DrawSortArrow(pDC, rect, bAscending);
    }
    // The state each header cell was last drawn in.
    int StateOf(int nColumn) const
    {
        for (auto it = m_states.rbegin(); it != m_states.rend(); ++it)
            if (it->first == nColumn)
                return it->second;
        return 0;
    }
    std::vector<std::pair<int, CRect>> m_clicks;
    std::vector<std::pair<int, int>> m_states;
    std::vector<std::pair<CRect, BOOL>> m_arrows;
};

class GridHeader : public ::testing::Test {
protected:
    GridHeader() : m_grid(new ButtonGrid), m_f(m_grid, 3, 90), m_canvas(400, 300, RGB(1, 2, 3)) {}
    CRect Cell(int column)
    {
        CRect rect;
        m_grid->GetColumnsInfo().GetColumnRect(column, rect);
        return rect;
    }
    CRect Button() { return m_grid->GetHeaderButtonRect(Cell(1), 1); }
    void Move(CPoint pt) { m_grid->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(pt.x, pt.y)); }
    void Paint()
    {
        m_canvas.Fill(RGB(1, 2, 3));
        CDC dc;
        dc.Attach(m_canvas.Dc());
        m_grid->OnDraw(&dc);
        dc.Detach();
    }
    // Pixels in the rectangle that are not of the colour.
    int Other(CRect rect, COLORREF color)
    {
        return rect.Width() * rect.Height() - m_canvas.CountColor(rect, color);
    }
    ButtonGrid* m_grid;
    GridFixture m_f;
    uitest::DibCanvas m_canvas;
};

}  // namespace

TEST_F(GridHeader, TheHotCellAndHotButtonFollowTheMouseAndTheLeaveClearsThem)
{
    const CRect button = Button();
    ASSERT_FALSE(button.IsRectEmpty());
    EXPECT_EQ(Cell(1).right, button.right);
    EXPECT_EQ(Cell(1).Height(), button.Width());

    Move(CPoint(Cell(0).left + 10, Cell(0).CenterPoint().y));
    EXPECT_EQ(0, m_grid->GetHotColumn());
    EXPECT_EQ(-1, m_grid->GetHotButtonColumn());
    // The move redrew the header with the cell hot.
    EXPECT_EQ(2, m_grid->StateOf(0));
    EXPECT_EQ(1, m_grid->StateOf(1));

    Move(button.CenterPoint());
    EXPECT_EQ(-1, m_grid->GetHotColumn());
    EXPECT_EQ(1, m_grid->GetHotButtonColumn());
    EXPECT_EQ(1, m_grid->StateOf(0));
    Paint();
    const DWORD raised = DARAGlobals().m_clrBarHighlight;
    EXPECT_EQ(raised, m_canvas.Pixel(button.left, button.CenterPoint().y));

    // On a border neither is hot.
    Move(CPoint(Cell(0).right, Cell(0).CenterPoint().y));
    EXPECT_EQ(-1, m_grid->GetHotColumn());
    EXPECT_EQ(-1, m_grid->GetHotButtonColumn());

    Move(CPoint(Cell(2).left + 10, Cell(2).CenterPoint().y));
    EXPECT_EQ(2, m_grid->GetHotColumn());
    m_grid->SendMessage(WM_MOUSELEAVE, 0, 0);
    EXPECT_EQ(-1, m_grid->GetHotColumn());
    EXPECT_EQ(1, m_grid->StateOf(2));

    Move(button.CenterPoint());
    m_grid->SendMessage(WM_MOUSELEAVE, 0, 0);
    EXPECT_EQ(-1, m_grid->GetHotButtonColumn());
    Paint();
    EXPECT_NE(raised, m_canvas.Pixel(button.left, button.CenterPoint().y));

    // Cancelling the mode cools the header too.
    Move(CPoint(Cell(1).left + 10, Cell(1).CenterPoint().y));
    EXPECT_EQ(1, m_grid->GetHotColumn());
    m_grid->SendMessage(WM_CANCELMODE, 0, 0);
    EXPECT_EQ(-1, m_grid->GetHotColumn());
    EXPECT_EQ(1, m_grid->StateOf(1));

    // Over the rows nothing in the header is hot.
    Move(CPoint(Cell(2).left + 10, Cell(2).CenterPoint().y));
    Move(CPoint(Cell(2).left + 10, m_grid->m_rectRows.top + 5));
    EXPECT_EQ(-1, m_grid->GetHotColumn());
}

TEST_F(GridHeader, APressOnAHeaderButtonClicksItInsteadOfStartingADrag)
{
    const CRect button = Button();
    HeldLeftButton held;
    m_grid->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(button.CenterPoint().x, button.CenterPoint().y));
    ASSERT_EQ(1u, m_grid->m_clicks.size());
    EXPECT_EQ(1, m_grid->m_clicks[0].first);
    EXPECT_EQ(button, m_grid->m_clicks[0].second);
    EXPECT_EQ(-1, m_grid->m_dragColumn);
    m_grid->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(button.CenterPoint().x, button.CenterPoint().y));
    EXPECT_EQ(0, m_grid->GetColumnsInfo().GetSortState(1));

    // The caption beside it still starts a drag.
    const CRect cell = Cell(1);
    m_grid->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(cell.left + 10, cell.CenterPoint().y));
    EXPECT_EQ(1, m_grid->m_dragColumn);
    EXPECT_EQ(1u, m_grid->m_clicks.size());
    m_grid->SendMessage(WM_CANCELMODE, 0, 0);
    EXPECT_EQ(-1, m_grid->m_dragColumn);
}

TEST_F(GridHeader, SortArrowsTakeTheButtonOrASquareAtTheCellsRightEnd)
{
    Paint();
    EXPECT_TRUE(m_grid->m_arrows.empty());

    m_grid->EnableMultipleSort();
    m_grid->SetSortColumn(1, TRUE, FALSE);
    m_grid->SetSortColumn(2, FALSE, TRUE);
    ASSERT_NE(0, m_grid->GetColumnsInfo().GetSortState(2));
    m_grid->m_arrows.clear();
    Paint();
    ASSERT_EQ(2u, m_grid->m_arrows.size());
    // In the header button, deflated by 5.
    CRect inButton = Button();
    inButton.DeflateRect(5, 5);
    EXPECT_EQ(inButton, m_grid->m_arrows[0].first);
    EXPECT_TRUE(m_grid->m_arrows[0].second);
    // Elsewhere a square at the right end of the cell deflated by 5, with
    // 13.4 % of its height kept free at top and bottom.
    CRect square = Cell(2);
    square.DeflateRect(5, 5);
    square.left = square.right - square.Height();
    const int cut = static_cast<int>(square.Height() * 0.134);
    square.DeflateRect(0, cut);
    EXPECT_EQ(square, m_grid->m_arrows[1].first);
    EXPECT_FALSE(m_grid->m_arrows[1].second);

    // The caption that follows a drag draws no arrow.
    m_grid->m_arrows.clear();
    CDARAGridHeaderDragWnd caption(m_grid, 2);
    CDC dc;
    dc.Attach(m_canvas.Dc());
    caption.Draw(&dc, CRect(CPoint(0, 0), Cell(2).Size()));
    dc.Detach();
    EXPECT_TRUE(m_grid->m_arrows.empty());
}

TEST_F(GridHeader, APressedCellIsInvertedOnlyForADragFromTheHeader)
{
    const COLORREF face = DARAGlobals().m_clrFace;
    const COLORREF inverted = RGB(255 - GetRValue(face), 255 - GetGValue(face), 255 - GetBValue(face));
    struct Case {
        BOOL fromGroupBox;
        COLORREF expected;
    } cases[] = {{FALSE, inverted}, {TRUE, face}};
    HeldLeftButton held;
    for (const Case& c : cases) {
        const CRect cell = Cell(2);
        ASSERT_TRUE(m_grid->StartDragColumn(2, cell, c.fromGroupBox, FALSE));
        Paint();
        EXPECT_EQ(c.expected, m_canvas.Pixel(cell.right - 20, cell.bottom - 4)) << c.fromGroupBox;
        EXPECT_EQ(face, m_canvas.Pixel(Cell(0).right - 20, cell.bottom - 4));
        m_grid->StopDragColumn(-1, -1, FALSE);
    }
}

// A look that paints the grid's header frames and the corner's face in one
// colour when it is told it draws the corner, in another otherwise.
class CornerTellingLook : public CDARAVisualManager {
    DECLARE_DYNCREATE(CornerTellingLook)
public:
    static constexpr COLORREF kCorner = RGB(200, 0, 0);
    static constexpr COLORREF kOther = RGB(0, 160, 0);
    BOOL OnDrawGridHeaderItemBorder(CDARAGridCtrl*, CDC* pDC, CRect rect, BOOL bCorner) override
    {
        return Frame(pDC, rect, bCorner);
    }
    BOOL OnDrawGridRowHeaderItemBorder(CDARAGridCtrl*, CDC* pDC, CRect rect, BOOL bCorner) override
    {
        return Frame(pDC, rect, bCorner);
    }
    BOOL OnDrawGridSelectAllAreaBorder(CDARAGridCtrl*, CDC* pDC, CRect rect, BOOL bCorner) override
    {
        return Frame(pDC, rect, bCorner);
    }
    void OnFillGridSelectAllArea(CDARAGridCtrl*, CDC* pDC, CRect rect, BOOL bCorner) override
    {
        pDC->FillSolidRect(rect, bCorner ? kCorner : kOther);
    }

private:
    static BOOL Frame(CDC* pDC, CRect rect, BOOL bCorner)
    {
        const COLORREF color = bCorner ? kCorner : kOther;
        pDC->FillSolidRect(rect.left, rect.top, rect.Width(), 2, color);
        pDC->FillSolidRect(rect.right - 2, rect.top, 2, rect.Height(), color);
        return TRUE;
    }
};
IMPLEMENT_DYNCREATE(CornerTellingLook, CDARAVisualManager)

// The look is told which frame is the corner's; a pressed header cell is
// framed as any other and then shown inverted.
TEST_F(GridHeader, TheLookIsToldWhichFrameIsTheCorners)
{
    LookRestorer look(RUNTIME_CLASS(CornerTellingLook));
    for (int i = 0; i < 3; ++i)
        m_f.AddRow({I4(i), I4(i), I4(i)}, FALSE);
    m_grid->m_showRowHeader = TRUE;
    m_grid->RecalcLayout();
    ASSERT_FALSE(m_grid->m_rectCorner.IsRectEmpty());
    const COLORREF corner = CornerTellingLook::kCorner, other = CornerTellingLook::kOther;
    const COLORREF invertedOther = RGB(255 - GetRValue(other), 255 - GetGValue(other), 255 - GetBValue(other));
    HeldLeftButton held;
    ASSERT_TRUE(m_grid->StartDragColumn(2, Cell(2), FALSE, FALSE));
    Paint();
    const CRect rowHeader(m_grid->m_rectRowHeader.left, m_grid->GetShownRow(1)->GetRect().top,
                          m_grid->m_rectRowHeader.right, m_grid->GetShownRow(1)->GetRect().bottom);
    struct Case {
        const char* name;
        CPoint at;
        COLORREF expected;
    } const cases[] = {
        {"corner face", m_grid->m_rectCorner.CenterPoint(), corner},
        {"corner frame", CPoint(m_grid->m_rectCorner.right - 1, m_grid->m_rectCorner.CenterPoint().y), corner},
        {"header cell", CPoint(Cell(0).right - 1, Cell(0).CenterPoint().y), other},
        {"pressed header cell", CPoint(Cell(2).right - 1, Cell(2).CenterPoint().y), invertedOther},
        {"row header", CPoint(rowHeader.right - 1, rowHeader.CenterPoint().y), other},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, m_canvas.Pixel(c.at.x, c.at.y))
            << c.name << ": " << uitest::DescribeColor(m_canvas.Pixel(c.at.x, c.at.y));
    m_grid->StopDragColumn(-1, -1, FALSE);
}

TEST_F(GridHeader, TheAreaRightOfTheLastColumnHasAFaceOfItsOwn)
{
    Paint();
    const CRect& header = m_grid->m_rectHeader;
    const int x = (Cell(2).right + header.right) / 2;
    EXPECT_EQ(DARAGlobals().m_clrDarkShadow, m_canvas.Pixel(x, header.bottom - 1));
    EXPECT_EQ(DARAGlobals().m_clrFace, m_canvas.Pixel(x, header.CenterPoint().y));
    EXPECT_EQ(DARAGlobals().m_clrHighlight, m_canvas.Pixel(Cell(2).right, header.CenterPoint().y));
}

namespace {

const COLORREF kImage = RGB(255, 0, 0);
const COLORREF kHeader = RGB(190, 220, 250);

// A grid of two columns, the first with a solid red 8 x 8 header image.
class GridColumnImage : public ::testing::Test {
protected:
    GridColumnImage() : m_f(0, 90), m_canvas(400, 300, RGB(1, 2, 3))
    {
        HIMAGELIST list = ::ImageList_Create(8, 8, ILC_COLOR24, 1, 1);
        CBitmap bitmap;
        uitest::DibCanvas red(8, 8, kImage);
        HBITMAP copy = static_cast<HBITMAP>(::CopyImage(red.Bitmap(), IMAGE_BITMAP, 8, 8, 0));
        ::ImageList_Add(list, copy, nullptr);
        ::DeleteObject(copy);
        m_images.Attach(list);
        CDARAGridCtrl& g = m_f.Grid();
        g.SetHeaderImageList(&m_images);
        g.InsertColumn(0, L"Mail", 90, 0);
        g.InsertColumn(1, L"Size", 90);
        g.RecalcLayout();
    }
    CRect Cell(int column)
    {
        CRect rect;
        m_f.Grid().GetColumnsInfo().GetColumnRect(column, rect);
        return rect;
    }
    int Count(CRect rect, COLORREF color) { return m_canvas.CountColor(rect, color); }
    // The inside of column 0's header cell after a paint of the grid.
    CRect PaintedCell()
    {
        m_canvas.Fill(RGB(1, 2, 3));
        CDC dc;
        dc.Attach(m_canvas.Dc());
        m_f.Grid().OnDraw(&dc);
        dc.Detach();
        CRect cell = Cell(0);
        cell.DeflateRect(1, 1);
        return cell;
    }
    GridFixture m_f;
    CImageList m_images;
    uitest::DibCanvas m_canvas;
};

}  // namespace

TEST_F(GridColumnImage, TheHeaderBarShowsOnlyTheImage)
{
    CDARAGridCtrl& g = m_f.Grid();
    g.m_colors.header.background = kHeader;
    const CRect cell = PaintedCell();
    EXPECT_EQ(64, Count(cell, kImage));
    // Nothing but the face and the image: no caption.
    EXPECT_EQ(cell.Width() * cell.Height(), Count(cell, kHeader) + Count(cell, kImage));
    // The column without an image shows its caption.
    CRect other = Cell(1);
    other.DeflateRect(1, 1);
    EXPECT_GT(other.Width() * other.Height() - Count(other, kHeader), 0);
}

TEST_F(GridColumnImage, AColumnWhoseImageCannotBeShownShowsNeitherImageNorCaption)
{
    // Without the image list, and in a cell too narrow for the image.
    CDARAGridCtrl& g = m_f.Grid();
    g.m_colors.header.background = kHeader;
    struct Case {
        BOOL withList;
        int width;
    } cases[] = {{FALSE, 90}, {TRUE, 8}};
    for (const Case& c : cases) {
        g.SetHeaderImageList(c.withList ? &m_images : nullptr);
        g.GetColumnsInfo().SetColumnWidth(0, c.width);
        g.RecalcLayout();
        const CRect cell = PaintedCell();
        ASSERT_FALSE(cell.IsRectEmpty());
        EXPECT_EQ(cell.Width() * cell.Height(), Count(cell, kHeader)) << c.withList;
    }
}

// A grid that paints its header bar's face itself.
class OwnFaceGrid : public CDARAGridCtrl {
public:
    void FillHeaderBackground(CDC* pDC, CRect rect) override { pDC->FillSolidRect(rect, RGB(0, 128, 0)); }
};

TEST(GridHeaderFace, ADerivedGridPaintsTheHeaderBarsFace)
{
    GridFixture f(new OwnFaceGrid, 1, 90);
    uitest::DibCanvas canvas(400, 300, RGB(1, 2, 3));
    CDC dc;
    dc.Attach(canvas.Dc());
    f.Grid().OnDraw(&dc);
    dc.Detach();
    CRect rest = f.Grid().m_rectHeader;
    CRect cell;
    f.Grid().GetColumnsInfo().GetColumnRect(0, cell);
    rest.left = cell.right + 2;
    ASSERT_FALSE(rest.IsRectEmpty());
    // The area right of the last column is drawn over the face with its own
    // frame; inside that frame the derived face shows.
    EXPECT_EQ(RGB(0, 128, 0), canvas.Pixel(rest.CenterPoint().x, rest.CenterPoint().y));
}

TEST_F(GridColumnImage, TheDragCaptionDrawsTheWholeCellWithImageAndCaption)
{
    CDARAGridCtrl& g = m_f.Grid();
    CDARAGlobals& glob = DARAGlobals();
    const CRect cell = Cell(0);
    struct Case {
        int column;
        BOOL overZone;
        int imagePixels;
    } cases[] = {{0, TRUE, 64}, {0, FALSE, 64}, {1, TRUE, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column * 10 + c.overZone);
        m_canvas.Fill(RGB(1, 2, 3));
        CDARAGridHeaderDragWnd caption(&g, c.column);
        caption.m_bOverZone = c.overZone;
        const CRect rect(0, 0, cell.Width(), cell.Height());
        CDC dc;
        dc.Attach(m_canvas.Dc());
        caption.Draw(&dc, rect);
        dc.Detach();
        // The group-by box's framed face over the whole rectangle.
        EXPECT_EQ(glob.m_clrBarWindow, m_canvas.Pixel(0, 0));
        EXPECT_EQ(glob.m_clrButtonText, m_canvas.Pixel(rect.right - 1, rect.bottom - 1));
        EXPECT_EQ(glob.m_clrFace, m_canvas.Pixel(rect.right - 6, rect.CenterPoint().y));
        EXPECT_EQ(0, Count(CRect(rect.right, 0, 400, 300), glob.m_clrFace));
        // The image at the cell's left edge, the caption right of it in the
        // text colour of the zone.
        EXPECT_EQ(c.imagePixels, Count(rect, kImage));
        if (c.imagePixels) {
            EXPECT_EQ(kImage, m_canvas.Pixel(1, (rect.Height() - 8) / 2 + 1));
        }
        const CRect text(c.imagePixels ? 9 : 1, 2, rect.right - 2, rect.bottom - 2);
        const COLORREF ink = c.overZone ? glob.m_clrButtonText : glob.m_clrGrayText;
        const COLORREF other = c.overZone ? glob.m_clrGrayText : glob.m_clrButtonText;
        EXPECT_GT(Count(text, ink), 0);
        EXPECT_EQ(0, Count(text, other));
    }
}

TEST_F(GridColumnImage, ARealDragShowsTheCaptionWindowTheSizeOfTheCell)
{
    CDARAGridCtrl& g = m_f.Grid();
    const CRect cell = Cell(0);
    HeldLeftButton held;
    ASSERT_TRUE(g.StartDragColumn(0, cell, FALSE, FALSE));
    CPoint beyond = cell.CenterPoint();
    g.ClientToScreen(&beyond);
    beyond.y += 40;
    g.DragColumn(beyond);
    CDARAGridHeaderDragWnd* wnd = g.GetDragWnd();
    ASSERT_NE(nullptr, wnd);
    CRect window;
    wnd->GetWindowRect(window);
    EXPECT_EQ(cell.Size(), window.Size());
    g.StopDragColumn(-1, -1, FALSE);
    EXPECT_EQ(nullptr, g.GetDragWnd());
}

// A header caption takes the header's own text colour when the grid has one;
// without it, the text colour the grid paints in (its cells' text colour).
TEST_F(GridHeader, CaptionsTakeTheHeaderTextColourElseTheGridsTextColour)
{
    const COLORREF kGridText = RGB(200, 0, 0), kHeaderText = RGB(0, 150, 0);
    struct Case {
        const char* name;
        COLORREF headerText, expected, absent;
    };
    const Case cases[] = {
        {"header colour", kHeaderText, kHeaderText, kGridText},
        {"grid text colour", (COLORREF)-1, kGridText, kHeaderText},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_grid->m_colors.text = kGridText;
        m_grid->m_colors.header.text = c.headerText;
        m_grid->UpdateColors();
        m_grid->RecalcLayout();
        Paint();
        const CRect cell = Cell(0);
        ASSERT_FALSE(m_grid->GetColumnsInfo().GetColumnName(0).IsEmpty());
        EXPECT_GT(m_canvas.CountColor(cell, c.expected), 0);
        EXPECT_EQ(0, m_canvas.CountColor(cell, c.absent));
    }
}
