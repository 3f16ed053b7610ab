// The 2007 look with the application button in the tab row: the button
// becomes a plain group button, panels are parted by lines instead of their
// skins, and the caption shows the frame's icon with the quick access
// toolbar set off by two lines.
#include "officeui/frames/DARAFrameWnd.h"
#include "officeui/ribbon/DARARibbonBar.h"
#include "officeui/ribbon/DARARibbonElements.h"
#include "officeui/ribbon/DARARibbonQuickAccessToolbar.h"
#include "officeui/visualmanagers/DARAVisualManager2007.h"

#include "../frames/SolidImages.h"
#include "CanvasDraw.h"
#include "FullColourStyle.h"
#include "UiHarness.h"
#include "LookSkinColours.h"

#include <gtest/gtest.h>

using uitest::DibCanvas;

namespace {

// The eight-frame test skin: a black rim around one colour per frame.
const COLORREF kLineDark = RGB(200, 20, 20), kLineLight = RGB(20, 20, 200);

// The look is built anew for each test and its two separator pens are replaced. A test can then
// tell the dark line, the light line and the untouched background apart by exact pixel colours.
class RibbonTabRow2007 : public FullColourStyle {
protected:
    void SetUp() override
    {
        FullColourStyle::SetUp();
        m_look = std::make_unique<Look2007WithStyle>();
        ASSERT_TRUE(m_look->m_bStyleLoaded);
        // Separators in colours of their own, so that each line is found.
        for (auto* pen : {&m_look->m_penBottomLineLight, &m_look->m_penSeparatorLight})
            pen->DeleteObject();
        // CreatePen attaches a new handle to the pen object, so the old pen has to be deleted
        // first, as the loop above does.
        m_look->m_penBottomLineLight.CreatePen(PS_SOLID, 1, kLineDark);
        m_look->m_penSeparatorLight.CreatePen(PS_SOLID, 1, kLineLight);
    }
    void TearDown() override
    {
        m_look.reset();
        FullColourStyle::TearDown();
    }
    // Held by pointer because the look has to be made after the base SetUp and released before the
    // base TearDown.
    std::unique_ptr<CDARAVisualManager2007> m_look;
};

TEST_F(RibbonTabRow2007, TheFlagIsOffUnlessSetAndFollowsTheBar)
{
    CDARARibbonBar bar;
    EXPECT_FALSE(bar.m_bMainButtonInTabRow);
    CDARARibbonCategory category;
    CDARARibbonPanel panel(L"Panel");
    // With no parent set, the question is answered with no instead of following a null pointer.
    EXPECT_FALSE(category.IsMainButtonInTabRow());
    EXPECT_FALSE(panel.IsMainButtonInTabRow());
    panel.m_pParent = &category;
    category.m_pParentRibbonBar = &bar;
    // The chain from panel to category to bar is complete here, yet the answer stays no until the
    // bar's flag is set.
    EXPECT_FALSE(panel.IsMainButtonInTabRow());
    bar.m_bMainButtonInTabRow = TRUE;
    // Neither object is told of the change: the flag is read from the bar at each call, so setting
    // it after linking is enough.
    EXPECT_TRUE(category.IsMainButtonInTabRow());
    EXPECT_TRUE(panel.IsMainButtonInTabRow());
}

TEST_F(RibbonTabRow2007, ApplicationButtonIsAGroupButtonInTheTabRow)
{
    // A dropped down button shows the pressed frame 2 even when it is neither hot nor pressed.
    const struct {
        const char* name;
        BOOL hot, pressed, dropped;
        int frame;
    } cases[] = {
        {"idle", FALSE, FALSE, FALSE, 0},
        {"hot", TRUE, FALSE, FALSE, 1},
        {"pressed while hot", TRUE, TRUE, FALSE, 2},
        {"dropped down", FALSE, FALSE, TRUE, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (BOOL inTabRow : {FALSE, TRUE}) {
            SCOPED_TRACE(inTabRow ? "in the tab row" : "over the caption");
            CDARARibbonBar bar;
            bar.m_bMainButtonInTabRow = inTabRow;
            CDARARibbonMainButton button;
            // The button learns through this pointer whether it stands in the tab row.
            button.m_pRibbonBar = &bar;
            button.m_rect = CRect(10, 10, 40, 34);
            button.m_bIsHighlighted = c.hot;
            button.m_bIsPressed = c.pressed;
            button.m_bIsDroppedDown = c.dropped;
            DibCanvas canvas(50, 44, kBack);
            DrawOn(canvas, [&](CDC* dc) { m_look->OnDrawRibbonApplicationButton(dc, &button); });
            if (inTabRow) {
                // The skin over the whole button, moved right and up by one.
                EXPECT_EQ(Eight(c.frame), canvas.Pixel(25, 21));
                // The rectangle (10, 10, 40, 34) becomes (11, 9, 41, 33). The black rim therefore
                // starts at column 11 and row 9, while column 10 and row 33 keep the background,
                // since the right and bottom edges are exclusive.
                EXPECT_EQ(RGB(0, 0, 0), canvas.Pixel(11, 21));
                EXPECT_EQ(RGB(0, 0, 0), canvas.Pixel(25, 9));
                EXPECT_EQ(kBack, canvas.Pixel(10, 21));
                EXPECT_EQ(kBack, canvas.Pixel(25, 33));
            } else {
                // Over the caption the button is drawn another way; the test asks only that the
                // group button's frame colour is not found there.
                EXPECT_NE(Eight(c.frame), canvas.Pixel(25, 21));
            }
        }
    }
}

TEST_F(RibbonTabRow2007, PanelsArePartedByLinesInsteadOfTheirSkins)
{
    // The panel is 60 wide on a canvas of 70, which leaves room at its right for the lines in
    // columns 60 and 61.
    const CRect rect(0, 0, 60, 50), caption(0, 35, 60, 50);
    // Lines need the tab row and a panel that is neither in a menu nor collapsed. The skin is left
    // out in all four tab row cases, even where no line replaces it, and being hot then changes
    // only the text colour.
    const struct {
        const char* name;
        BOOL inTabRow, menuMode, collapsed, hot;
        bool line, skin;
        COLORREF text;
    } cases[] = {
        {"tab row", TRUE, FALSE, FALSE, FALSE, true, false, RGB(5, 6, 7)},
        {"tab row, hot", TRUE, FALSE, FALSE, TRUE, true, false, RGB(8, 9, 10)},
        {"tab row, in a menu", TRUE, TRUE, FALSE, FALSE, false, false, RGB(5, 6, 7)},
        {"tab row, collapsed", TRUE, FALSE, TRUE, FALSE, false, false, RGB(5, 6, 7)},
        {"over the caption", FALSE, FALSE, FALSE, FALSE, false, true, RGB(5, 6, 7)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CDARARibbonBar bar;
        bar.m_bMainButtonInTabRow = c.inTabRow;
        CDARARibbonCategory category;
        category.m_pParentRibbonBar = &bar;
        CDARARibbonPanel panel(L"Panel");
        panel.m_pParent = &category;
        panel.m_bMenuMode = c.menuMode;
        panel.m_bIsHighlighted = c.hot;
        // A default button with a rectangle that is not empty is what makes the panel count as
        // collapsed.
        if (c.collapsed)
            panel.GetDefaultButton().m_rect = CRect(0, 0, 40, 50);
        DibCanvas canvas(70, 50, kBack);
        COLORREF text = 0;
        DrawOn(canvas, [&](CDC* dc) { text = m_look->OnDrawRibbonPanel(dc, &panel, rect, caption); });
        EXPECT_EQ(c.text, text);
        // The pixel (30, 17) lies in the middle of the part above the caption, which starts at row
        // 35.
        EXPECT_EQ(c.skin, canvas.Pixel(30, 17) == Eight(0)) << uitest::DescribeColor(canvas.Pixel(30, 17));
        // Two lines just right of the panel, short of its top and bottom
        // by four pixels.
        EXPECT_EQ(c.line ? kLineDark : kBack, canvas.Pixel(60, 25));
        EXPECT_EQ(c.line ? kLineLight : kBack, canvas.Pixel(61, 25));
        // For a panel 50 high the lines run from row 4 to row 45. Rows 3 and 46 keep the
        // background in every case, with or without lines.
        EXPECT_EQ(c.line ? kLineDark : kBack, canvas.Pixel(60, 4));
        EXPECT_EQ(kBack, canvas.Pixel(60, 3));
        EXPECT_EQ(c.line ? kLineDark : kBack, canvas.Pixel(60, 45));
        EXPECT_EQ(kBack, canvas.Pixel(60, 46));
    }
}

TEST_F(RibbonTabRow2007, CaptionShowsTheIconAndSetsTheToolbarOffByLines)
{
    const COLORREF iconColour = RGB(200, 40, 170), quickSkin = RGB(250, 20, 20);
    // The frames only borrow the icon, so it is destroyed after the loop, when both of them are
    // gone.
    HICON icon = SolidIcon(iconColour);
    ASSERT_NE(nullptr, icon);
    for (BOOL inTabRow : {FALSE, TRUE}) {
        SCOPED_TRACE(inTabRow ? "in the tab row" : "over the caption");
        auto* frame = new CDARAFrameWnd;  // deletes itself with its window
        ASSERT_TRUE(frame->Create(nullptr, L"", WS_OVERLAPPEDWINDOW, CRect(40, 40, 440, 240)));
        frame->SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
        {
            CDARARibbonBar bar;
            ASSERT_TRUE(bar.Create(frame));
            bar.m_bMainButtonInTabRow = inTabRow;
            bar.m_bReplaceFrameCaption = TRUE;
            bar.m_dwHideFlags = 0;
            CDARARibbonQuickAccessToolbar& toolbar = bar.GetQuickAccessToolbar();
            for (int i = 0; i < 2; ++i)
                toolbar.AddButton(new CDARARibbonButton(100 + i, L""));
            // The rectangles are given by hand so that the expected positions below follow from
            // these numbers and not from a layout pass.
            toolbar.m_rect = CRect(40, 22, 100, 44);
            toolbar.m_rectCommands = CRect(40, 22, 80, 44);
            DibCanvas canvas(200, 60, kBack);
            DrawOn(canvas, [&](CDC* dc) {
                m_look->OnDrawRibbonCaption(dc, &bar, CRect(20, 20, 180, 50), CRect(110, 20, 160, 50));
            });
            // The icon two pixels in from the caption's left, centred in its height.
            const CSize size(::GetSystemMetrics(SM_CXSMICON), ::GetSystemMetrics(SM_CYSMICON));
            // The caption starts at (20, 20) and is 30 high. With a small icon of 16 by 16 the
            // middle is x = 22 + 8 = 30 and y = 20 + 7 + 8 = 35.
            const CPoint iconMiddle(22 + size.cx / 2, 20 + (30 - size.cy) / 2 + size.cy / 2);
            // Comparing two truth values checks both ways: the icon has to be there in the tab row
            // and has to be missing otherwise.
            EXPECT_EQ(inTabRow == TRUE, canvas.Pixel(iconMiddle.x, iconMiddle.y) == iconColour)
                << uitest::DescribeColor(canvas.Pixel(iconMiddle.x, iconMiddle.y));
            // The toolbar's skin gives way to a line each side: one left of
            // the toolbar, one six pixels before the title; both from the
            // toolbar's top + 3 to its bottom - 5.
            EXPECT_EQ(inTabRow == FALSE, canvas.Pixel(60, 33) == quickSkin);
            // The toolbar's left edge 40 puts the first pair at columns 38 and 39; the title's
            // left edge 110 less six puts the second at 104 and 105. With the toolbar from 22 to
            // 44 the lines cover rows 25 to 38, so rows 24 and 39 must be free of them.
            for (int x : {38, 104}) {
                SCOPED_TRACE(x);
                EXPECT_EQ(inTabRow == TRUE, canvas.Pixel(x, 30) == kLineDark);
                EXPECT_EQ(inTabRow == TRUE, canvas.Pixel(x + 1, 30) == kLineLight);
                EXPECT_EQ(inTabRow == TRUE, canvas.Pixel(x, 25) == kLineDark);
                // Only the line's colour is ruled out here, because the caption may have painted
                // its own background over kBack.
                EXPECT_NE(kLineDark, canvas.Pixel(x, 24));
                EXPECT_EQ(inTabRow == TRUE, canvas.Pixel(x, 38) == kLineDark);
                EXPECT_NE(kLineDark, canvas.Pixel(x, 39));
            }
            // The frame takes the bar's window down with it while the bar object still exists, so
            // the bar's destructor at the end of this block finds no window left. The frame
            // pointer is dead from here on.
            frame->DestroyWindow();
        }
    }
    ::DestroyIcon(icon);
}

}  // namespace
