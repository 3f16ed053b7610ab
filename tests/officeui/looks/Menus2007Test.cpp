// The 2007 look's popup menus probed in memory DCs: the border chosen by
// where the menu came from, check and radio marks (greyed for a disabled
// item), the show-all row, the rarely used items' column and the item text
// colours, each against the 2003 look when the style cannot be used.
#include "officeui/foundation/DARAGlobals.h"
#include "officeui/ribbon/DARARibbonPanel.h"
#include "officeui/ribbon/DARARibbonPanelMenu.h"
#include "officeui/ribbon/DARATagParser.h"
#include "officeui/toolbars/DARAPopupMenu.h"
#include "officeui/toolbars/DARAPopupMenuBar.h"
#include "officeui/toolbars/DARAToolBar.h"
#include "officeui/toolbars/DARAToolbarMenuButton.h"
#include "officeui/visualmanagers/DARAVisualManager2007.h"

#include "CanvasDraw.h"
#include "FullColourStyle.h"
#include "UiHarness.h"
#include "LookSkinColours.h"

#include <gtest/gtest.h>

#include <vector>

using uitest::DibCanvas;

namespace {

// Fills of the test skins' frames (tools/make_look_skins.py).
COLORREF Button(int frame)
{
    // The index is not checked, so frame must be 0, 1 or 2.
    const COLORREF fills[] = {RGB(200, 40, 40), RGB(40, 200, 40), RGB(40, 40, 200)};
    return fills[frame];
}

using Menus2007 = FullColourStyle;

using Older = CDARAVisualManager2003;

// The look follows the menu to its parent button and on to that button's parent window. A toolbar
// there means the 2003 border; a menu bar of a popup, or no parent button at all, means the skin.
TEST_F(Menus2007, BorderOfContextMenusFromTheSkinOfToolbarMenusInherited)
{
    Look2007WithStyle look;
    // Without a valid skin the context menu would get the inherited border too, and the pixel
    // checks below would fail for the wrong reason.
    ASSERT_TRUE(look.m_ctrlPopupBorder.IsValid());
    // The bars are never created as windows, so the look has only the parent objects to go by.
    // They are declared before the buttons, and the buttons before the popups, so each object
    // outlives those that point to it.
    CDARAToolBar toolbar;
    CDARAPopupMenuBar menuBar;
    CDARAToolbarMenuButton onToolbar, onMenu;
    onToolbar.m_pWndParent = &toolbar;
    onMenu.m_pWndParent = &menuBar;
    CDARAPopupMenu context, fromToolbar, fromMenu;
    fromToolbar.SetParentButton(&onToolbar);
    fromMenu.SetParentButton(&onMenu);

    const struct {
        const char* name;
        CDARAPopupMenu* menu;
        bool skin;
    } cases[] = {
        {"context menu", &context, true},
        {"menu of a menu item", &fromMenu, true},
        {"menu of a toolbar button", &fromToolbar, false},
    };
    const CRect rect(0, 0, 40, 30);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.skin) {
            // The qualified call to Older skips virtual dispatch and runs the 2003 drawing on the
            // same object. Both sides thus use the same colours, and a difference can only come
            // from the 2007 override.
            ExpectSamePixels(
                40, 30, kBack, [&](CDC* dc) { look.OnDrawMenuBorder(dc, c.menu, rect); },
                [&](CDC* dc) { look.Older::OnDrawMenuBorder(dc, c.menu, rect); },
                {CPoint(0, 15), CPoint(1, 15), CPoint(20, 0), CPoint(39, 29), CPoint(20, 15)});
            continue;
        }
        DibCanvas canvas(40, 30, kBack);
        DrawOn(canvas, [&](CDC* dc) { look.OnDrawMenuBorder(dc, c.menu, rect); });
        // Frame 0 of the skin: its one-pixel outline, then its fill, on
        // every side; the inside is left alone.
        EXPECT_EQ(RGB(0, 0, 0), canvas.Pixel(0, 15));
        // The fill is probed one pixel inside the left, top and right edges. In a 40 pixel wide
        // rectangle the right outline is column 39, so its fill is column 38.
        EXPECT_EQ(Eight(0), canvas.Pixel(1, 15));
        EXPECT_EQ(Eight(0), canvas.Pixel(20, 1));
        EXPECT_EQ(Eight(0), canvas.Pixel(38, 15));
        EXPECT_EQ(RGB(0, 0, 0), canvas.Pixel(20, 29));
        EXPECT_EQ(kBack, canvas.Pixel(20, 15));
    }
}

TEST_F(Menus2007, BorderWithoutTheSkinIsThe2003Border)
{
    Look2007WithStyle look;
    // A context menu is used because it is a kind that takes the skin when there is one, so only
    // the missing skin can lead to the 2003 border here.
    look.m_ctrlPopupBorder.CleanUp();
    CDARAPopupMenu context;
    const CRect rect(0, 0, 40, 30);
    ExpectSamePixels(
        40, 30, kBack, [&](CDC* dc) { look.OnDrawMenuBorder(dc, &context, rect); },
        [&](CDC* dc) { look.Older::OnDrawMenuBorder(dc, &context, rect); },
        {CPoint(0, 15), CPoint(1, 15), CPoint(20, 0), CPoint(39, 29), CPoint(20, 15)});
}

TEST_F(Menus2007, MenuResizeBarFromTheSkinWithTheGripOfItsKind)
{
    Look2007WithStyle look;
    // With an unusable style the look would fall back to the 2003 bar, and none of the skin
    // colours below would appear.
    ASSERT_TRUE(look.IsStyleUsable());
    // The test style has the corner grip of a bar on top only.
    DibCanvas canvas(40, 10, kBack);
    // The bar is as large as the canvas, and the grip sits in its top right corner: its edge shows
    // at (34, 0) and its fill at (36, 2), while (36, 7) is already below it and shows the back
    // skin again.
    DrawOn(canvas, [&](CDC* dc) { look.OnDrawMenuResizeBar(dc, CRect(0, 0, 40, 10), 3); });
    EXPECT_EQ(RGB(0, 0, 0), canvas.Pixel(0, 5));      // the back skin's edge
    EXPECT_EQ(RGB(0, 100, 200), canvas.Pixel(10, 5));  // its fill
    EXPECT_EQ(RGB(90, 0, 90), canvas.Pixel(34, 0));    // the grip, top right
    EXPECT_EQ(RGB(250, 240, 10), canvas.Pixel(36, 2));
    EXPECT_EQ(RGB(0, 100, 200), canvas.Pixel(36, 7));

    // Without the kind's grip, or without the back skin: the 2003 bar.
    const CRect rect(0, 0, 40, 10);
    // The back skin is still loaded in these passes, so the missing grip alone must be enough to
    // send the whole bar to the 2003 drawing, not just its corner.
    for (int flags : {0, 1, 2}) {
        SCOPED_TRACE(flags);
        ExpectSamePixels(
            40, 10, kBack, [&](CDC* dc) { look.OnDrawMenuResizeBar(dc, rect, flags); },
            [&](CDC* dc) { look.Older::OnDrawMenuResizeBar(dc, rect, flags); },
            {CPoint(0, 5), CPoint(10, 5), CPoint(20, 5), CPoint(34, 5), CPoint(36, 2)});
    }
    // Kind 3 does have its grip, as shown above, so this fallback is due to the back skin alone.
    look.m_ctrlPopupResizeBar.CleanUp();
    ExpectSamePixels(
        40, 10, kBack, [&](CDC* dc) { look.OnDrawMenuResizeBar(dc, rect, 3); },
        [&](CDC* dc) { look.Older::OnDrawMenuResizeBar(dc, rect, 3); },
        {CPoint(0, 5), CPoint(10, 5), CPoint(20, 5), CPoint(34, 5), CPoint(36, 2)});
}

// The line runs along the left edge of the rectangle when vertical and along its top edge when
// horizontal. For the vertical case, rows 2 to 17 shortened by 2 at each end leave rows 4 to 15,
// which is 12 pixels.
TEST_F(Menus2007, SplitButtonLineStopsTwoPixelsShortOfTheEnds)
{
    Look2007WithStyle look;
    ASSERT_TRUE(look.IsStyleUsable());
    const COLORREF line = look.m_clrMenuItemBorder;
    struct Case {
        BOOL vert;
        // The second rectangle is the one-pixel strip across the whole canvas in which the line
        // must lie.
        CRect rect, along;
    } cases[] = {{TRUE, CRect(10, 2, 18, 18), CRect(10, 0, 11, 20)}, {FALSE, CRect(2, 12, 18, 18), CRect(0, 12, 20, 13)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.vert);
        DibCanvas canvas(20, 20, kBack);
        // No button is passed, so with a usable style the line must be drawn without looking at
        // one.
        DrawOn(canvas, [&](CDC* dc) { look.OnDrawButtonSeparator(dc, nullptr, c.rect, 2, c.vert); });
        EXPECT_EQ(12, canvas.CountColor(c.along, line));  // 16 long, 2 off each end
        // The same count over the whole canvas as in the strip proves that no line pixel lies
        // outside it.
        EXPECT_EQ(12, canvas.CountColor(CRect(0, 0, 20, 20), line));
        const CPoint first = c.vert ? CPoint(10, 4) : CPoint(4, 12);
        const CPoint beforeFirst = c.vert ? CPoint(10, 3) : CPoint(3, 12);
        EXPECT_EQ(line, canvas.Pixel(first.x, first.y));
        EXPECT_EQ(kBack, canvas.Pixel(beforeFirst.x, beforeFirst.y));
    }
}

// The centre pixel tells which picture was used, and the two pixels near the top and left edges
// show that it was neither stretched nor put in a corner. The 6-pixel check mark in a 20-pixel
// square starts at (20 - 6) / 2 = 7 and covers 7 to 12, so 10 is inside and 3 is outside.
TEST_F(Menus2007, CheckAndRadioMarksCentredAndGreyedWhenDisabled)
{
    Look2007WithStyle look;
    CDARAToolbarMenuButton enabled, disabled;
    // The style bit is set on the button itself, because OnDrawMenuCheck is not told separately
    // that the item is disabled.
    disabled.m_nStyle = DARA_TBBS_DISABLED;
    const struct {
        const char* name;
        CDARAToolbarMenuButton* button;
        BOOL radio;
        COLORREF centre;
    } cases[] = {
        // The check mark skin is one 6-pixel picture with a border.
        {"check", &enabled, FALSE, RGB(250, 240, 10)},
        // The radio picture of a disabled item is the one below it.
        {"radio", &enabled, TRUE, Icon(0)},
        {"disabled radio", &disabled, TRUE, Icon(1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DibCanvas canvas(20, 20, kBack);
        DrawOn(canvas, [&](CDC* dc) { look.OnDrawMenuCheck(dc, c.button, CRect(0, 0, 20, 20), FALSE, c.radio); });
        EXPECT_EQ(c.centre, canvas.Pixel(10, 10));
        EXPECT_EQ(kBack, canvas.Pixel(10, 3));
        EXPECT_EQ(kBack, canvas.Pixel(3, 10));
    }
}

TEST_F(Menus2007, CheckMarkIsMirroredInARightToLeftLayout)
{
    Look2007WithStyle look;
    CDARAToolbarMenuButton item;
    // A mirrored mark keeps its place and shape; the strip is back as it
    // was afterwards.
    DARAGlobals().m_bIsRTL = TRUE;
    DibCanvas canvas(20, 20, kBack);
    DrawOn(canvas, [&](CDC* dc) { look.OnDrawMenuCheck(dc, &item, CRect(0, 0, 20, 20), FALSE, TRUE); });
    // The flag is global, so it is cleared before the second drawing, which must run left to right
    // to show that the look's own picture strip was not left mirrored.
    DARAGlobals().m_bIsRTL = FALSE;
    EXPECT_EQ(Icon(0), canvas.Pixel(10, 10));
    EXPECT_EQ(kBack, canvas.Pixel(10, 3));
    DibCanvas after(20, 20, kBack);
    DrawOn(after, [&](CDC* dc) { look.OnDrawMenuCheck(dc, &item, CRect(0, 0, 20, 20), FALSE, TRUE); });
    EXPECT_EQ(Icon(0), after.Pixel(10, 10));
}

TEST_F(Menus2007, MarksWithoutAPictureOrStyleAreThe2003Marks)
{
    CDARAToolbarMenuButton item;
    Look2007WithStyle look;
    const CRect rect(0, 0, 40, 30);
    // The probes lie around (20, 15), the middle of the 40 by 30 rectangle, where a centred mark
    // has its pixels.
    const std::initializer_list<CPoint> probes = {CPoint(20, 15), CPoint(19, 14), CPoint(21, 16), CPoint(18, 15)};
    const struct {
        const char* name;
        BOOL radio;
        bool lowColour;
    } cases[] = {
        {"radio without a picture", TRUE, false},
        {"check on a low-colour display", FALSE, true},
    };
    // Only the radio picture is removed, and it stays removed for both rows. The check row still
    // has its skin, so there it is the colour depth that brings the 2003 mark.
    look.m_imgMenuItemMarkerR.Clear();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The depth is not set back inside the loop, so the low-colour row has to stay last; a
        // full-colour row after it would be tested at 8 bits.
        if (c.lowColour)
            DARAGlobals().m_nBitsPerPixel = 8;
        ExpectSamePixels(
            40, 30, kBack, [&](CDC* dc) { look.OnDrawMenuCheck(dc, &item, rect, FALSE, c.radio); },
            [&](CDC* dc) { look.Older::OnDrawMenuCheck(dc, &item, rect, FALSE, c.radio); }, probes);
        // The inherited mark is drawn at all.
        DibCanvas canvas(40, 30, kBack);
        // Two empty canvases would also match, so this makes sure that at least one of the 1200
        // pixels was painted.
        DrawOn(canvas, [&](CDC* dc) { look.OnDrawMenuCheck(dc, &item, rect, FALSE, c.radio); });
        EXPECT_LT(canvas.CountColor(CRect(0, 0, 40, 30), kBack), 40 * 30);
    }
}

TEST_F(Menus2007, ShowAllRowTakesTheSkinPictureByState)
{
    Look2007WithStyle look;
    ASSERT_TRUE(look.m_ctrlMenuItemShowAll.IsValid());
    // Both looks are asked for the height with a null DC, so neither calculation may measure
    // anything with it here.
    CDC* none = nullptr;
    // The picture's height and three pixels above and below.
    EXPECT_EQ(14, look.GetShowAllMenuItemsHeight(none, CSize(16, 16)));
    const struct {
        int state;
        int frame;
    } cases[] = {{0, 0}, {1, 0}, {2, 1}};
    // States 0 and 1 share the first frame and only state 2 moves to the second. The picture is 8
    // pixels high, which gives the height above: 8 + 2 * 3 = 14, whatever text size is passed.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        DibCanvas canvas(40, 30, kBack);
        DrawOn(canvas, [&](CDC* dc) { look.OnDrawShowAllMenuItems(dc, CRect(0, 0, 40, 30), c.state); });
        // Centred at its own size: (16, 11) to (24, 19).
        EXPECT_EQ(Button(c.frame), canvas.Pixel(20, 15));
        EXPECT_EQ(RGB(20, 20, 20), canvas.Pixel(16, 15));
        EXPECT_EQ(kBack, canvas.Pixel(15, 15));
        EXPECT_EQ(kBack, canvas.Pixel(20, 10));
    }

    // Height and drawing must fall back together; otherwise the row would be laid out for one look
    // and painted by the other.
    look.m_ctrlMenuItemShowAll.CleanUp();
    EXPECT_EQ(look.Older::GetShowAllMenuItemsHeight(none, CSize(16, 16)),
              look.GetShowAllMenuItemsHeight(none, CSize(16, 16)));
    ExpectSamePixels(
        40, 30, kBack, [&](CDC* dc) { look.OnDrawShowAllMenuItems(dc, CRect(0, 0, 40, 30), 2); },
        [&](CDC* dc) { look.Older::OnDrawShowAllMenuItems(dc, CRect(0, 0, 40, 30), 2); },
        {CPoint(20, 15), CPoint(16, 15), CPoint(2, 2), CPoint(20, 12)});
}

TEST_F(Menus2007, RarelyUsedItemsColumnIsFlat)
{
    Look2007WithStyle look;
    look.m_clrMenuRarelyUsed = RGB(1, 2, 3);
    // The colour and its brush are separate members, so both are replaced to keep them in step.
    // The old brush has to be deleted first, because a CBrush that still owns a handle cannot take
    // a new one.
    look.m_brMenuRarelyUsed.DeleteObject();
    look.m_brMenuRarelyUsed.CreateSolidBrush(look.m_clrMenuRarelyUsed);
    DibCanvas canvas(80, 30, kBack);
    DrawOn(canvas, [&](CDC* dc) { look.OnHighlightRareMenuItems(dc, CRect(10, 0, 80, 30)); });
    // One pixel left of the rectangle, as wide as the image column.
    const int right = 9 + CDARAToolBar::GetMenuImageSize().cx + 2 * look.GetMenuImageMargin() + 2;
    // The same colour at the left end, in the middle and at the right end rules out a gradient.
    for (int x : {9, right / 2, right - 1})
        EXPECT_EQ(RGB(1, 2, 3), canvas.Pixel(x, 15)) << x;
    EXPECT_EQ(RGB(1, 2, 3), canvas.Pixel(right - 1, 29));
    EXPECT_EQ(kBack, canvas.Pixel(8, 15));
    EXPECT_EQ(kBack, canvas.Pixel(right, 15));

    // At 8 bits per pixel the style cannot be used, so the inherited column is expected even
    // though the colour and brush set above are still in place.
    DARAGlobals().m_nBitsPerPixel = 8;
    ExpectSamePixels(
        40, 30, kBack, [&](CDC* dc) { look.OnHighlightRareMenuItems(dc, CRect(10, 0, 40, 30)); },
        [&](CDC* dc) { look.Older::OnHighlightRareMenuItems(dc, CRect(10, 0, 40, 30)); },
        {CPoint(9, 15), CPoint(12, 2), CPoint(20, 28)});
}

TEST_F(Menus2007, ItemTextColoursFromTheStyle)
{
    Look2007WithStyle look;
    CDARAToolbarMenuButton item;
    // The last argument stands for a disabled item and decides alone here: the grey is the same
    // whether or not the argument before it is set.
    EXPECT_EQ(RGB(0, 0, 0), look.GetMenuItemTextColor(&item, FALSE, FALSE));
    EXPECT_EQ(RGB(0, 0, 0), look.GetMenuItemTextColor(&item, TRUE, FALSE));
    EXPECT_EQ(RGB(141, 141, 141), look.GetMenuItemTextColor(&item, FALSE, TRUE));
    EXPECT_EQ(RGB(141, 141, 141), look.GetMenuItemTextColor(&item, TRUE, TRUE));

    // A colour the style left out is the older look's.
    look.m_clrMenuTextDisabled = (COLORREF)-1;
    // The fallback works colour by colour: the disabled text now comes from the 2003 look, while
    // the enabled text keeps the style's black.
    EXPECT_EQ(look.Older::GetMenuItemTextColor(&item, FALSE, TRUE), look.GetMenuItemTextColor(&item, FALSE, TRUE));
    EXPECT_EQ(RGB(0, 0, 0), look.GetMenuItemTextColor(&item, FALSE, FALSE));
    look.m_clrToolBarBtnTextDisabled = (COLORREF)-1;
    EXPECT_EQ(look.Older::GetToolbarDisabledTextColor(), look.GetToolbarDisabledTextColor());
    // The style's colour is put back so that the fallback checked next can only come from the high
    // contrast flag, not from a missing colour.
    look.m_clrMenuTextDisabled = RGB(141, 141, 141);

    // High contrast outranks the style: even colours the style does supply give way to the older
    // look's.
    DARAGlobals().m_bIsWhiteHighContrast = TRUE;
    EXPECT_EQ(look.Older::GetMenuItemTextColor(&item, FALSE, TRUE), look.GetMenuItemTextColor(&item, FALSE, TRUE));
    EXPECT_EQ(look.Older::GetMenuItemTextColor(&item, TRUE, FALSE), look.GetMenuItemTextColor(&item, TRUE, FALSE));
}

TEST_F(Menus2007, LineBeforeASubMenuPart)
{
    Look2007WithStyle look;
    ASSERT_TRUE(look.m_ctrlMenuButtonBorder.IsValid());
    CDARAToolbarMenuButton item;
    const COLORREF shadow = DARAGlobals().m_clrShadow, skinEdge = RGB(90, 0, 90);
    struct Probe {
        int x, y;
        COLORREF clr;
    };
    // The calls below pass x as 10 and the rows 0 to 30. The hot line covers columns 9 and 10 from
    // row 1 on and leaves row 29 free; the idle line is column 9 alone, from row 4 to row 25. At
    // two columns wide, the skin shows only its edge colour.
    const struct {
        const char* name;
        BOOL hot;
        std::vector<Probe> probes;
    } cases[] = {
        // Hot: the skin over the two columns left of x, a pixel in from
        // the top and the bottom.
        {"hot", TRUE,
         {{9, 15, skinEdge}, {10, 15, skinEdge}, {9, 1, skinEdge}, {9, 0, kBack}, {9, 29, kBack}, {11, 15, kBack}}},
        // Idle: one column in the shadow colour, four pixels in.
        {"idle", FALSE,
         {{9, 4, shadow}, {9, 25, shadow}, {9, 3, kBack}, {9, 26, kBack}, {10, 15, kBack}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DibCanvas canvas(20, 30, kBack);
        DrawOn(canvas, [&](CDC* dc) { look.OnDrawMenuImageSeparator(dc, &item, 10, 0, 20, 30, c.hot, 0); });
        for (const Probe& p : c.probes)
            EXPECT_EQ(p.clr, canvas.Pixel(p.x, p.y)) << p.x << "," << p.y;
    }
    // The hot line is the one that uses this skin, so it is the state compared once the skin is
    // gone.
    look.m_ctrlMenuButtonBorder.CleanUp();
    ExpectSamePixels(
        20, 30, kBack, [&](CDC* dc) { look.OnDrawMenuImageSeparator(dc, &item, 10, 0, 20, 30, TRUE, 0); },
        [&](CDC* dc) { look.Older::OnDrawMenuImageSeparator(dc, &item, 10, 0, 20, 30, TRUE, 0); },
        {CPoint(9, 15), CPoint(10, 15), CPoint(9, 1), CPoint(9, 0)});
}

// The border is chosen from flags on the menu's bar and panel, and for a plain panel also from the
// style type. Each kind is recognised by two pixels at the left edge, and the centre must stay
// untouched in every case.
TEST_F(Menus2007, RibbonPopupBordersByKind)
{
    Look2007WithStyle look;
    ASSERT_EQ(10, look.m_nStyleType);
    // The helper takes the resource before the parameters, the reverse of ParseControlRenderer, so
    // each call below reads as renderer, picture, layout.
    auto load = [](CDARAControlRenderer& renderer, LPCWSTR resource, LPCWSTR params) {
        return CDARATagParser::ParseControlRenderer(params, renderer, resource);
    };
    // Each kind on a skin of its own, told apart by its fill.
    ASSERT_TRUE(load(look.m_ctrlPopupBorder, L"TEST_IDB_OFFICE2007_TAB_FLAT", L"<SIZE>10, 10</SIZE><CORNERS>2, 2, 2, 2</CORNERS>"));
    ASSERT_TRUE(load(look.m_ctrlRibbonBorder_QAT, L"TEST_IDB_OFFICE2007_MENUBAR_BTN", L"<SIZE>12, 12</SIZE><CORNERS>2, 2, 2, 2</CORNERS>"));
    ASSERT_TRUE(load(look.m_ctrlRibbonBorder_Floaty, L"TEST_SKIN_TALL", L"<SIZE>8, 20</SIZE><CORNERS>2, 2, 2, 2</CORNERS>"));
    ASSERT_TRUE(look.m_ctrlRibbonCategoryBack.IsValid());

    CDARARibbonElementArray none;
    // All four menus are empty and differ only in the flags set next. The one named panel gets
    // none of them and so stands for the ordinary case.
    CDARARibbonPanelMenu floaty(nullptr, none, TRUE), qat(nullptr, none, FALSE), panel(nullptr, none, FALSE),
        items(nullptr, none, FALSE);
    floaty.GetRibbonMenuBar()->m_bIsFloaty = TRUE;  // as a floaty's bar is
    qat.GetRibbonMenuBar()->GetPanel()->m_bIsQATPopup = TRUE;
    items.GetRibbonMenuBar()->m_bIsItemsMenu = TRUE;
    // The plain panel appears twice because its border depends on the style type: at 10 it has the
    // category skin's outline, at 20 it has none. The items menu keeps a border at 20, taken from
    // the popup skin loaded above.
    const struct {
        const char* name;
        CDARARibbonPanelMenu* menu;
        int styleType;
        // The pixels at x 0 and 1, half way down.
        COLORREF edge, inner;
    } cases[] = {
        {"floaty", &floaty, 10, RGB(0, 0, 0), RGB(0, 100, 200)},
        {"quick access overflow", &qat, 10, RGB(0, 0, 0), RGB(250, 20, 20)},
        // The category skin's frame is a single pixel.
        {"panel, older style", &panel, 10, RGB(0, 0, 0), kBack},
        {"panel, newer style", &panel, 20, kBack, kBack},
        {"items menu", &items, 20, RGB(0, 0, 0), RGB(0, 60, 250)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Only the type changes here; the skins stay as loaded, so a different border between rows
        // comes from the choice and not from other pictures.
        look.m_nStyleType = c.styleType;
        DibCanvas canvas(40, 30, kBack);
        DrawOn(canvas, [&](CDC* dc) { look.OnDrawMenuBorder(dc, c.menu, CRect(0, 0, 40, 30)); });
        EXPECT_EQ(c.edge, canvas.Pixel(0, 15));
        EXPECT_EQ(c.inner, canvas.Pixel(1, 15));
        EXPECT_EQ(kBack, canvas.Pixel(20, 15));
    }
}

}  // namespace
