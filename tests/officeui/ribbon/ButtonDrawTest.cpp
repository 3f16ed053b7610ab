// How a ribbon button draws itself where no frame is needed: as a plain menu
// item, with its description, disabled, as an icon, as the application
// button and as a quick access copy without an image.
#include "RibbonFixtures.h"
#include "RibbonImages.h"
#include "officeui/toolbars/DARAToolbarMenuButton.h"

#include "UiHarness.h"
#include "officeui/foundation/DARAGlobals.h"
#include "officeui/foundation/DARAVisualManager.h"

using ribbontest::MeasureDC;

namespace {

const COLORREF kPaper = RGB(255, 0, 255);

// Pixels of the area that are dark (text and glyph ink).
int DarkPixels(const uitest::DibCanvas& canvas, const CRect& area)
{
    int dark = 0;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x) {
            const COLORREF c = canvas.Pixel(x, y);
            if (GetRValue(c) < 96 && GetGValue(c) < 96 && GetBValue(c) < 96)
                ++dark;
        }
    return dark;
}

// Lays the button out alone at its size for the mode it is in.
void LayOut(CDARARibbonButton& button, CPoint at = CPoint(0, 0))
{
    MeasureDC dc;
    button.OnCalcTextSize(dc.Get());
    button.m_rect = CRect(at, button.GetSize(dc.Get()));
    button.OnAfterChangeRect(dc.Get());
}

}  // namespace

TEST(RibbonButtonDraw, APlainMenuItemIsDrawnAsAMenuItemWithItsCheckMark)
{
    // The image column of a plain item without image stays empty, the
    // label starting after it, until the item is checked.
    const int margin = CDARAVisualManager::GetInstance()->GetMenuImageMargin();
    const CRect column(margin, 0, 2 * margin + CDARAToolBar::GetMenuImageSize().cx, 22);
    for (const BOOL checked : {FALSE, TRUE}) {
        CDARARibbonButton item(100, L"Item");
        item.m_bIsDefaultMenuLook = TRUE;
        item.m_bMenuMode = TRUE;
        item.m_bIsChecked = checked;
        item.m_rect = CRect(0, 0, 120, 22);
        uitest::DibCanvas canvas(120, 22, kPaper);
        CDC* dc = CDC::FromHandle(canvas.Dc());
        CFont* old = dc->SelectObject(&DARAGlobals().m_fontRegular);
        item.OnDraw(dc);
        dc->SelectObject(old);
        if (checked)
            EXPECT_GT(DarkPixels(canvas, column), 0);
        else
            EXPECT_EQ(0, DarkPixels(canvas, column));
        EXPECT_GT(DarkPixels(canvas, CRect(column.right, 0, 120, 22)), 0) << checked;
    }
}

TEST(RibbonButtonDraw, ADescriptionIsDrawnUnderTheLabel)
{
    CDARARibbonButton button(100, L"Label", -1, -1, TRUE);
    button.SetDescription(L"Words of a description under it");
    button.m_bMenuMode = TRUE;
    LayOut(button);
    const CRect r = button.m_rect;
    ASSERT_GT(r.Height(), 2 * DARAGlobals().m_nTextHeight);
    uitest::DibCanvas canvas(r.right, r.bottom, kPaper);
    CDC* dc = CDC::FromHandle(canvas.Dc());
    CFont* old = dc->SelectObject(&DARAGlobals().m_fontRegular);
    button.OnDraw(dc);
    dc->SelectObject(old);
    // Below the label's line there is ink of the description.
    const int labelBottom = r.top + button.m_szMargin.cy + (r.Height() - button.m_sizeTextRight.cy) / 2 +
                            DARAGlobals().m_nTextHeight + button.m_szMargin.cy;
    EXPECT_GT(DarkPixels(canvas, CRect(r.left, labelBottom, r.right, r.bottom)), 0);
}

TEST(RibbonButtonDraw, ADisabledMenuButtonWithACommandShowsNoHighlight)
{
    // In a menu a highlighted item is filled; disabled, an item that has a
    // command is not, whether it runs it or only opens its menu.
    struct Case {
        UINT id;
        BOOL defaultCommand, filled;
    } cases[] = {{0, FALSE, TRUE}, {100, FALSE, FALSE}, {100, TRUE, FALSE}};
    for (const Case& c : cases) {
        CDARARibbonButton button(c.id, L"Menu");
        button.AddSubItem(new CDARARibbonButton(101, L"Item"));
        button.m_bIsDefaultMenuLook = FALSE;
        button.m_bIsDefaultCommand = c.defaultCommand;
        button.m_bMenuMode = TRUE;
        button.m_bIsDisabled = TRUE;
        button.m_bIsHighlighted = TRUE;
        button.m_rect = CRect(0, 0, 100, 22);
        uitest::DibCanvas canvas(100, 22, kPaper);
        button.OnDraw(CDC::FromHandle(canvas.Dc()));
        EXPECT_EQ(c.filled, canvas.Pixel(1, 1) != kPaper) << c.id << " " << c.defaultCommand;
    }
}

TEST(RibbonButtonDraw, ADisabledIconIsGreyed)
{
    HICON red = ribbontest::SolidIcon(16, RGB(255, 0, 0));
    for (const BOOL disabled : {FALSE, TRUE}) {
        CDARARibbonButton button(100, L"", red, FALSE, red);
        button.m_bIsDisabled = disabled;
        uitest::DibCanvas canvas(20, 20, kPaper);
        button.DrawImage(CDC::FromHandle(canvas.Dc()), CDARABaseRibbonElement::ImageSmall, CRect(2, 2, 18, 18));
        const COLORREF middle = canvas.Pixel(10, 10);
        EXPECT_EQ(!disabled, middle == RGB(255, 0, 0)) << uitest::DescribeColor(middle);
        EXPECT_NE(kPaper, middle);
    }
    ::DestroyIcon(red);
}

TEST(RibbonButtonDraw, TheApplicationButtonsImageTakesTheLooksOffset)
{
    CDARAImageStrip blueSquare;
    ribbontest::FillStrip(blueSquare, 20, {RGB(0, 0, 255)});
    CDARARibbonMainButton main;
    main.m_Image.SetImageSize(CSize(20, 20));
    main.m_Image.AddImage(blueSquare.GetImageWell(), TRUE);
    ASSERT_EQ(1, main.m_Image.GetCount());
    main.m_rect = CRect(0, 0, 40, 40);
    CDARAVisualManager* look = CDARAVisualManager::GetInstance();
    const CPoint offset = look->m_ptRibbonMainImageOffset;
    for (const CPoint shift : {CPoint(0, 0), CPoint(5, 3)}) {
        look->m_ptRibbonMainImageOffset = shift;
        uitest::DibCanvas canvas(50, 50, kPaper);
        main.OnDraw(CDC::FromHandle(canvas.Dc()));
        const RECT blue = canvas.BoundsOfColor(RGB(0, 0, 255));
        EXPECT_EQ(10 + shift.x, blue.left);
        EXPECT_EQ(10 + shift.y, blue.top);
    }
    look->m_ptRibbonMainImageOffset = offset;
}

TEST(RibbonButtonDraw, AQuickAccessCopyWithoutSmallImageShowsThePlaceholder)
{
    // A command with only a large image: its quick access copy, which shows
    // small images, draws the placeholder instead.
    CDARARibbonCategory category;
    ribbontest::FillStrip(category.m_LargeImages, 32, {RGB(255, 0, 0)});
    CDARARibbonButton source(100, L"Big", -1, 0);
    source.SetParentCategory(&category);
    ASSERT_EQ(CSize(32, 32), source.GetImageSize(CDARABaseRibbonElement::ImageLarge));
    CDARARibbonButton copy;
    copy.CopyFrom(source);
    copy.m_bQuickAccessMode = TRUE;
    LayOut(copy);
    ASSERT_FALSE(copy.m_rect.IsRectEmpty());
    uitest::DibCanvas canvas(copy.m_rect.right, copy.m_rect.bottom, kPaper);
    copy.OnDraw(CDC::FromHandle(canvas.Dc()));
    CRect inner = copy.m_rect;
    inner.DeflateRect(copy.m_szMargin);
    EXPECT_LT(canvas.CountColor(inner, kPaper), inner.Width() * inner.Height());
}

using ribbontest::RibbonFrameTest;

TEST_F(RibbonFrameTest, AMenuItemsImageIsDrawnByTheRibbonsElementOfItsCommand)
{
    CDARARibbonCategory* home = bar->AddCategory(L"Home", 0, 0, CSize(16, 16), CSize(32, 32));
    ribbontest::FillStrip(home->m_SmallImages, 16, {RGB(255, 0, 0), RGB(0, 0, 255)});
    CDARARibbonPanel* panel = home->AddPanel(L"Edit");
    panel->Add(new CDARARibbonButton(7401, L"Bold", 0));
    panel->Add(new CDARARibbonButton(ID_EDIT_CUT, L"Cut", 1));
    struct Case {
        UINT menuID;
        BOOL drawn;
        COLORREF centre;
    } cases[] = {{7401, TRUE, RGB(255, 0, 0)}, {(UINT)-10002, TRUE, RGB(0, 0, 255)}, {7499, FALSE, kPaper}, {0, FALSE, kPaper}};
    for (const Case& c : cases) {
        CDARAToolbarMenuButton item;
        item.m_nID = c.menuID;
        uitest::DibCanvas canvas(24, 24, kPaper);
        EXPECT_EQ(c.drawn, bar->DrawMenuImage(CDC::FromHandle(canvas.Dc()), &item, CRect(0, 0, 24, 24))) << c.menuID;
        // Centred: the image's square is 4 pixels in from every side.
        EXPECT_EQ(c.centre, canvas.Pixel(12, 12)) << c.menuID;
        EXPECT_EQ(kPaper, canvas.Pixel(2, 2)) << c.menuID;
        // The menus ask the frame, which draws through its ribbon bar.
        uitest::DibCanvas framed(24, 24, kPaper);
        EXPECT_EQ(c.drawn, frame->OnDrawMenuImage(CDC::FromHandle(framed.Dc()), &item, CRect(0, 0, 24, 24)))
            << c.menuID;
        EXPECT_EQ(c.centre, framed.Pixel(12, 12)) << c.menuID;
    }
}
