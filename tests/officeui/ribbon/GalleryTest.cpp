// Galleries: the inline grid, its scrolling and the selection every copy of
// a gallery shares.
#include "RibbonFixtures.h"

#include "officeui/foundation/DARAMenuGlyphs.h"
#include "officeui/ribbon/DARARibbonGallery.h"

using ribbontest::MeasureDC;

namespace {

// An owner-drawn gallery of 10 icons of 30 x 30 (large icons: the
// category's small images are 16 wide) laid out inline at a given size.
class GalleryTest : public ::testing::Test {
protected:
    CDARARibbonCategory category{nullptr, L"Home", 0, 0, CSize(16, 16), CSize(32, 32)};
    // The fixture does not delete the gallery: SetUp hands it to a panel of category through Add.
    CDARARibbonPaletteButton* gallery = new CDARARibbonPaletteButton(700, L"Styles", -1, -1, CSize(30, 30), 10);
    MeasureDC dc;
    void SetUp() override
    {
        category.AddPanel(L"Styles")->Add(gallery);
        gallery->SetInitialMode(FALSE);
        // The returned size is dropped; the call is made so that the gallery has been measured
        // before Layout gives it a rectangle.
        gallery->GetRegularSize(dc.Get());
    }
    // Cells are 38 x 38; the grid starts 2 pixels in and the edge buttons
    // take glyph width + 9 on the right.
    void Layout(int columns, int rows)
    {
        // Four columns come to 4 * 38 = 152, plus the glyph width, plus 11 for the 2 pixels on the
        // left and the 9 beside the glyph.
        const int width = columns * 38 + CDARAMenuGlyphs::GetGlyphSize().cx + 11;
        const int height = rows * 38 + 8;
        gallery->m_rect = CRect(0, 0, width, height);
        // Setting m_rect alone places no icons; this call rebuilds the grid from it, so tests read
        // icon rectangles after Layout.
        gallery->OnAfterChangeRect(dc.Get());
    }
    CDARARibbonPaletteIcon* Icon(int index)
    {
        // The edge buttons sit in the same array as the icons under index constants of their own,
        // so the search compares m_nIndex instead of using the array position. A miss gives
        // nullptr, which the callers do not check.
        for (INT_PTR i = 0; i < gallery->m_arIcons.GetSize(); ++i) {
            auto* icon = DYNAMIC_DOWNCAST(CDARARibbonPaletteIcon, gallery->m_arIcons[i]);
            if (icon && icon->m_nIndex == index)
                return icon;
        }
        return nullptr;
    }
};

}  // namespace

TEST(RibbonGallery, ScrollTotalIsNeverNegativeAndNeedsColumns)
{
    // Ten icons in 4 columns fill 3 rows; with 2 showing, 1 is left to scroll. Three icons fill a
    // single row, and 1 - 2 is held at 0. Zero columns must give 0 rather than a division by zero.
    struct Case {
        int icons, columns, rows, total;
    } cases[] = {{10, 4, 2, 1}, {8, 4, 2, 0}, {3, 4, 2, 0}, {0, 4, 2, 0}, {10, 0, 2, 0}, {10, 3, 1, 3}};
    for (const Case& c : cases)
        EXPECT_EQ(c.total, CDARARibbonPaletteButton::ScrollTotal(c.icons, c.columns, c.rows))
            << c.icons << " icons in " << c.columns << " x " << c.rows;
}

TEST_F(GalleryTest, TheInlineGridShowsTheRowsThatFit)
{
    Layout(4, 2);
    EXPECT_EQ(4, gallery->m_nIconsInRow);
    EXPECT_EQ(2, gallery->m_nVisibleRows);
    EXPECT_EQ(1, gallery->m_nScrollTotal);
    EXPECT_FALSE(Icon(0)->m_rect.IsRectEmpty());
    EXPECT_EQ(Icon(0)->m_rect.right, Icon(1)->m_rect.left);
    // With four icons in a row, icon 4 starts the second row directly under icon 0.
    EXPECT_EQ(Icon(0)->m_rect.bottom, Icon(4)->m_rect.top);
    EXPECT_TRUE(Icon(0)->m_bIsFirstInRow && Icon(3)->m_bIsLastInRow && Icon(7)->m_bIsLastInColumn);
    // Icon 8 falls on the third row. An icon scrolled out of sight is marked by an empty
    // rectangle, not by leaving the array.
    EXPECT_TRUE(Icon(8)->m_rect.IsRectEmpty());
    EXPECT_TRUE(Icon(CDARARibbonPaletteIcon::ScrollUp)->IsDisabled());
    EXPECT_FALSE(Icon(CDARARibbonPaletteIcon::ScrollDown)->IsDisabled());
    // The three edge buttons stack in the column right of the icons.
    const CRect up = Icon(CDARARibbonPaletteIcon::ScrollUp)->m_rect;
    const CRect down = Icon(CDARARibbonPaletteIcon::ScrollDown)->m_rect;
    const CRect menu = Icon(CDARARibbonPaletteIcon::MenuButton)->m_rect;
    EXPECT_GE(up.left, Icon(3)->m_rect.right);
    EXPECT_EQ(up.bottom, down.top);
    EXPECT_EQ(down.bottom, menu.top);
}

TEST_F(GalleryTest, ScrollingStopsAtTheLastRow)
{
    Layout(4, 2);
    gallery->OnClickPaletteIcon(Icon(CDARARibbonPaletteIcon::ScrollDown));
    // The total is 1, so the second click has no row left to go to and must leave the offset at 1.
    gallery->OnClickPaletteIcon(Icon(CDARARibbonPaletteIcon::ScrollDown));
    EXPECT_EQ(1, gallery->m_nScrollOffset);
    EXPECT_TRUE(Icon(CDARARibbonPaletteIcon::ScrollDown)->IsDisabled());
    EXPECT_FALSE(Icon(CDARARibbonPaletteIcon::ScrollDown)->OnAutoRepeat());  // repetition ends
    EXPECT_TRUE(Icon(0)->m_rect.IsRectEmpty());
    EXPECT_FALSE(Icon(8)->m_rect.IsRectEmpty());
    gallery->OnClickPaletteIcon(Icon(CDARARibbonPaletteIcon::ScrollUp));
    gallery->OnClickPaletteIcon(Icon(CDARARibbonPaletteIcon::ScrollUp));
    EXPECT_EQ(0, gallery->m_nScrollOffset);
}

TEST_F(GalleryTest, FewIconsNeverShiftTheGrid)
{
    Layout(6, 2);  // room for 12, only 10
    EXPECT_EQ(0, gallery->m_nScrollTotal);
    // Ten icons in 6 columns take 2 rows and both show, so selecting icon 9 on the second row has
    // nothing to bring into view.
    gallery->OnClickPaletteIcon(Icon(9));
    EXPECT_EQ(0, gallery->m_nScrollOffset);
    EXPECT_EQ(Icon(0)->m_rect.top, Icon(5)->m_rect.top);
}

TEST_F(GalleryTest, SelectingAScrolledOutIconBringsItsRowAndIsShared)
{
    Layout(4, 1);
    ASSERT_EQ(2, gallery->m_nScrollTotal);
    // Icon 9 is on row 9 / 4 = 2, and one row shows, so the offset must become 2. The click goes
    // straight to the handler, which is why an icon with an empty rectangle can be chosen.
    gallery->OnClickPaletteIcon(Icon(9));
    EXPECT_EQ(9, gallery->GetSelectedItem());
    EXPECT_EQ(2, gallery->m_nScrollOffset);
    EXPECT_TRUE(Icon(9)->IsChecked());
    EXPECT_FALSE(Icon(0)->IsChecked());
    EXPECT_EQ(9, CDARARibbonPaletteButton::GetSelectedItem(700));
    // A copy (on the quick access toolbar, in a popup) reads the same map.
    CDARARibbonPaletteButton copy;
    copy.CopyFrom(*gallery);
    EXPECT_EQ(9, CDARARibbonPaletteButton::GetSelectedItem(copy.GetID()));
    // After clearing, the lookup by command ID reports -1, meaning no selection.
    gallery->Clear();
    EXPECT_EQ(-1, CDARARibbonPaletteButton::GetSelectedItem(700));
}

TEST_F(GalleryTest, ADisabledGalleryFindsNothingUnderThePointer)
{
    Layout(4, 2);
    const CPoint inside = Icon(1)->m_rect.CenterPoint();
    EXPECT_EQ(Icon(1), gallery->HitTest(inside));
    gallery->m_bIsDisabled = TRUE;
    EXPECT_EQ(nullptr, gallery->HitTest(inside));
}

TEST_F(GalleryTest, ShrinkingDropsColumnsThenCollapsesToAButton)
{
    ASSERT_TRUE(gallery->CanReduceWidth());
    const int before = gallery->GetRegularSize(dc.Get()).cx;
    gallery->ReduceWidth();
    EXPECT_EQ(before - 38, gallery->GetRegularSize(dc.Get()).cx);
    // Together with the call above this makes four reductions, after which the gallery is no
    // longer inline and refuses to shrink further.
    for (int i = 0; i < 3; ++i)
        gallery->ReduceWidth();
    EXPECT_FALSE(gallery->CanReduceWidth());
    EXPECT_FALSE(gallery->IsInline());
}
