// Colour boxes on their own (tips, swatches, frames, borders of the checked
// state) and the colour menu button: its colour reaches every button and
// bar of its command, and its strip under the image.
#include "ColorFixture.h"

#include "officeui/foundation/DARAGlobals.h"
#include "officeui/foundation/DARAImageStrip.h"
#include "officeui/foundation/DARAMenuGlyphs.h"
#include "officeui/foundation/DARAVisualManager.h"

#include "UiHarness.h"

#include <memory>

namespace colortest {
namespace {

using uitest::DibCanvas;

// Checks colour buttons from the outside: the tip text they hand out, the pixels they paint into a
// memory canvas, and the colour they pass on. The first tests use single boxes, which need no
// window to be drawn. The later ones use two toolbars that share a command: a colour set with
// notification, or chosen in a bar or popup, must reach the buttons and bars of that command and
// be remembered for it. Popups finish their work through the message queue, so those tests pump
// messages before they look at the outcome.
CString Tip(CDARAToolBarColorButton& button)
{
    TOOLINFOW tool{};
    tool.cbSize = sizeof(tool);
    // A refused hit test and a missing text both count as no tip.
    if (!button.OnToolHitTest(nullptr, &tool) || !tool.lpszText)
        return L"<none>";
    CString text = tool.lpszText;
    // The button allocates the text and the caller frees it, so it is copied into the string
    // first.
    free(tool.lpszText);
    return text;
}

TEST_F(ColorBarTest, BoxTipsNameOrSpellTheColour)
{
    CDARAToolBarColorButton box;
    box.m_Color = RGB(0x12, 0xAB, 0xFF);
    // The parts come in the order red, green, blue, each as two capital hex digits: 0x12, 0xAB and
    // 0xFF give 12, AB and FF, and a zero is written 00.
    EXPECT_EQ(Tip(box), L"Hex={12,AB,FF}");
    box.m_Color = RGB(255, 0, 0);
    EXPECT_EQ(Tip(box), L"Hex={FF,00,00}");
    // Names belong to the class and not to one bar. The box existed before the name was set and
    // still shows it, so the tip is worked out at each request.
    CDARAColorBar::SetColorName(RGB(255, 0, 0), L"Red");
    EXPECT_EQ(Tip(box), L"Red");
    // Text buttons show their caption, never a colour.
    CDARAToolBarColorButton other;
    other.m_bIsOther = TRUE;
    other.m_Color = RGB(255, 0, 0);
    other.m_strText = L"More Colors...";
    EXPECT_EQ(Tip(other), L"More Colors...");
    // No tip for a disabled box, nor while tips are off.
    box.m_nStyle |= DARA_TBBS_DISABLED;
    EXPECT_EQ(Tip(box), L"<none>");
    // The style is cleared first, so that the missing tip can be due to the tooltip switch alone.
    // The switch is shared by all toolbars and is turned on again at the end.
    box.m_nStyle = 0;
    CDARAToolBar::s_bShowTooltips = FALSE;
    EXPECT_EQ(Tip(box), L"<none>");
    CDARAToolBar::s_bShowTooltips = TRUE;
}

// A 24 x 24 picture of one button, painted while the object is constructed. Each object has a
// fresh canvas, so nothing of an earlier drawing can be mistaken for the present one.
struct Drawn {
    explicit Drawn(CDARAToolBarColorButton& button, BOOL highlight = FALSE) : canvas(24, 24, RGB(1, 2, 3))
    {
        CDC dc;
        dc.Attach(canvas.Dc());
        button.OnDraw(&dc, CRect(0, 0, 24, 24), nullptr, TRUE, FALSE, highlight, TRUE, TRUE);
        // The canvas owns the device context; without the detach, the CDC would delete it on
        // leaving the constructor.
        dc.Detach();
    }
    DibCanvas canvas;
};

TEST_F(ColorBarTest, BoxDrawsItsSwatchUnlessDisabled)
{
    const COLORREF swatch = RGB(200, 30, 90);
    const COLORREF shadow = DARAGlobals().m_clrBarShadow;
    CDARAToolBarColorButton box;
    box.m_Color = swatch;
    {
        Drawn d(box);
        EXPECT_EQ(d.canvas.Pixel(11, 11), swatch);
        // Inner rectangle (2..21) with its one-pixel outline in the bar shadow colour.
        EXPECT_EQ(d.canvas.Pixel(2, 11), shadow);
        EXPECT_EQ(d.canvas.Pixel(11, 2), shadow);
        // The outline is one pixel wide at 2, so 3 is the first pixel of the swatch in both
        // directions.
        EXPECT_EQ(d.canvas.Pixel(3, 3), swatch);
    }
    box.m_nStyle = DARA_TBBS_DISABLED;
    {
        Drawn d(box);
        // The whole canvas is searched, so a swatch drawn at any other place would be found as
        // well.
        EXPECT_EQ(d.canvas.CountColor(CRect(0, 0, 24, 24), swatch), 0);
        // The etched frame: bar highlight at the inner rectangle's top-left.
        EXPECT_EQ(d.canvas.Pixel(2, 11), DARAGlobals().m_clrBarHighlight);
    }
}

TEST_F(ColorBarTest, CheckedBoxDrawsPressedAndKeepsItsStyle)
{
    CDARAToolBarColorButton box;
    box.m_Color = RGB(0, 0, 255);
    box.m_nStyle = 0;
    DibCanvas plain(24, 24, RGB(1, 2, 3));
    {
        CDC dc;
        dc.Attach(plain.Dc());
        box.OnDraw(&dc, CRect(0, 0, 24, 24), nullptr);
        dc.Detach();
    }
    box.m_bChecked = TRUE;
    Drawn checked(box);
    // Drawing may set the checked bit in the style for a moment but has to put the old value back;
    // otherwise the box would stay pressed after its check mark is gone.
    EXPECT_EQ(box.m_nStyle, 0u) << "the checked bit is lent for drawing only";
    // The pressed look changes the border ring that the plain box leaves alone.
    int differing = 0;
    // The top row, y = 0, lies outside the inner rectangle that begins at 2, so a difference here
    // comes from the border and not from the swatch. How the border looks is left open; it must
    // merely differ.
    for (int i = 0; i < 24; ++i)
        differing += plain.Pixel(i, 0) != checked.canvas.Pixel(i, 0);
    EXPECT_GT(differing, 0);
    // The swatch is the same either way.
    EXPECT_EQ(checked.canvas.Pixel(11, 11), RGB(0, 0, 255));
}

TEST_F(ColorBarTest, AutomaticButtonDrawsASampleOnlyForARealColour)
{
    const COLORREF sample = RGB(40, 160, 40);
    CDARAToolBarColorButton automatic;
    automatic.m_bIsAutomatic = TRUE;
    automatic.m_Color = sample;
    DibCanvas canvas(80, 24, RGB(1, 2, 3));
    CDC dc;
    dc.Attach(canvas.Dc());
    automatic.OnDraw(&dc, CRect(0, 0, 80, 24), nullptr);
    // The sample square at the left: inner rectangle (2..22) less 3 pixels.
    const RECT bounds = canvas.BoundsOfColor(sample);
    // The inner rectangle starts at 2, and 3 pixels less on each side gives 5; the sample colour
    // itself begins one pixel further in, at 6. Equal width and height make it a square although
    // the button is 80 wide.
    EXPECT_EQ(bounds.left, 6);
    EXPECT_EQ(bounds.top, 6);
    EXPECT_EQ(bounds.right - bounds.left, bounds.bottom - bounds.top);
    // The first sample is wiped out, or the count at the end would find its pixels again.
    canvas.Fill(RGB(1, 2, 3));
    automatic.m_Color = (COLORREF)-1;
    automatic.OnDraw(&dc, CRect(0, 0, 80, 24), nullptr);
    dc.Detach();
    EXPECT_EQ(canvas.CountColor(CRect(0, 0, 80, 24), sample), 0);
}

TEST_F(ColorBarTest, ButtonLinksToTheColourBarThatHoldsIt)
{
    CDARAColorBar bar(SixColors(), (COLORREF)-1, nullptr, nullptr, nullptr, {}, 3, 0, 0, (COLORREF)-1, kColorCmd);
    Create(bar);
    CDARAToolBarColorButton* box = FindBox(bar, RGB(255, 0, 0));
    ASSERT_TRUE(box);
    EXPECT_EQ(box->m_pParentBar, &bar);
    CDARAToolBar plain;
    ASSERT_TRUE(plain.Create(&sink, WS_CHILD | WS_VISIBLE | CBRS_TOP, 0x9000));
    // The link follows the type of the new parent: a colour bar is remembered, while a plain
    // toolbar sets the pointer to null.
    box->OnChangeParentWnd(&plain);
    EXPECT_EQ(box->m_pParentBar, nullptr);
    plain.DestroyWindow();
}

// ---- the colour menu button ----

class ColorMenuButtonTest : public ColorBarTest {
protected:
    // Gives the tests two toolbars: the first has one button for kColorCmd, the second has one for
    // the same command and one for the next. The base class goes first, because the toolbars are
    // created as children of sink.
    void SetUp() override
    {
        ColorBarTest::SetUp();
        savedAnimation = CDARAPopupMenu::GetAnimationType();
        // Without animation a popup is complete as soon as it opens. The setting is shared by all
        // popups, so the old value is kept and restored in TearDown.
        CDARAPopupMenu::SetAnimationType(DARA_ANIMATION_NONE);
        ASSERT_TRUE(first.Create(&sink, WS_CHILD | WS_VISIBLE | CBRS_TOP, 0x9001));
        ASSERT_TRUE(second.Create(&sink, WS_CHILD | WS_VISIBLE | CBRS_TOP, 0x9002));
        CDARAColorMenuButton prototype;
        prototype.m_nID = kColorCmd;
        prototype.m_Colors = SixColors();
        first.InsertButton(prototype);
        second.InsertButton(prototype);
        // InsertButton has stored copies, so the prototype can be altered and used again without
        // changing the buttons already inserted.
        prototype.m_nID = kColorCmd + 1;
        second.InsertButton(prototype);
    }
    void TearDown() override
    {
        // The toolbars are destroyed before the base class clears up, in the reverse order of
        // SetUp.
        first.DestroyWindow();
        second.DestroyWindow();
        CDARAPopupMenu::SetAnimationType(savedAnimation);
        ColorBarTest::TearDown();
    }
    // Null if the button at this index is of another class.
    CDARAColorMenuButton* At(CDARAToolBar& bar, int i) { return DYNAMIC_DOWNCAST(CDARAColorMenuButton, bar.GetButton(i)); }
    CDARAToolBar first;
    CDARAToolBar second;
    int savedAnimation = 0;
};

// One light 16 x 16 image, under which a colour strip stands out; its index.
int AddLightImage(CDARAImageStrip& images)
{
    images.SetImageSize(CSize(16, 16));
    CBitmap bitmap;
    {
        DibCanvas source(16, 16, RGB(250, 250, 250));
        // The canvas owns its bitmap and deletes it at the end of the block, so the strip is given
        // a copy; sizes of 0 keep the original's 16 x 16.
        bitmap.Attach(::CopyImage(source.Bitmap(), IMAGE_BITMAP, 0, 0, 0));
    }
    return images.AddImage(bitmap);
}

// The button drawn at 30 x 30 with the images; the rectangle its image
// took (empty when the images could not draw).
CRect DrawWithImage(CDARAColorMenuButton& button, CDARAImageStrip& images, DibCanvas& canvas)
{
    CDARAImageDrawInfo info;
    // The image strip can draw only between PrepareDrawing and EndDrawing. The early return skips
    // EndDrawing, as nothing was prepared, and callers see the failure as an empty rectangle.
    if (!images.PrepareDrawing(info, CSize(16, 16), FALSE))
        return CRect();
    CDC dc;
    dc.Attach(canvas.Dc());
    button.OnDraw(&dc, CRect(0, 0, 30, 30), &images, TRUE, FALSE, FALSE, TRUE, TRUE);
    dc.Detach();
    // The rectangle is read straight after the button drew, while it still belongs to this image.
    const CRect image = images.GetLastDrawnRect();
    images.EndDrawing(info);
    return image;
}

TEST_F(ColorMenuButtonTest, ColourReachesEveryButtonAndBarOfTheCommand)
{
    CDARAColorBar bar(SixColors(), (COLORREF)-1, nullptr, nullptr, nullptr, {}, 3, 0, 0, (COLORREF)-1, kColorCmd);
    Create(bar);
    CDARAColorBar otherBar(SixColors(), (COLORREF)-1, nullptr, nullptr, nullptr, {}, 3, 0, 0, (COLORREF)-1,
                           kColorCmd + 1);
    Create(otherBar);
    // TRUE asks for notification. The colour goes to the second toolbar's first button and to the
    // bar with the same command, while that toolbar's second button and the other bar, one command
    // higher, stay automatic.
    At(first, 0)->SetColor(RGB(0, 255, 0), TRUE);
    EXPECT_EQ(At(second, 0)->GetColor(), RGB(0, 255, 0));
    EXPECT_EQ(At(second, 1)->GetColor(), (COLORREF)-1) << "another command keeps its colour";
    EXPECT_EQ(bar.GetColor(), RGB(0, 255, 0));
    EXPECT_TRUE(FindBox(bar, RGB(0, 255, 0))->m_bChecked);
    EXPECT_EQ(otherBar.GetColor(), (COLORREF)-1);
    EXPECT_EQ(CDARAColorBar::GetLastColor(kColorCmd), RGB(0, 255, 0));
    // Without notification only the button itself changes.
    At(second, 0)->SetColor(RGB(255, 0, 0), FALSE);
    EXPECT_EQ(At(first, 0)->GetColor(), RGB(0, 255, 0));
    // A colour chosen in a stand-alone bar reaches the buttons too.
    const CPoint at = FindBox(bar, RGB(0, 0, 255))->m_rect.CenterPoint();
    // At this point the two buttons differ, green in the first toolbar and red in the second; the
    // choice of blue brings both to the same colour again.
    bar.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
    EXPECT_EQ(At(first, 0)->GetColor(), RGB(0, 0, 255));
    EXPECT_EQ(At(second, 0)->GetColor(), RGB(0, 0, 255));
}

TEST_F(ColorMenuButtonTest, CopyAndSavedStateKeepTheSettingsAndTheCommandsColour)
{
    CDARAColorMenuButton source;
    source.m_nID = kColorCmd;
    source.m_Color = RGB(3, 4, 5);
    source.m_colorAutomatic = RGB(6, 7, 8);
    source.m_Colors = SixColors();
    source.m_nColumns = 3;
    source.m_nHorzDockRows = 2;
    source.m_nVertDockColumns = 4;
    source.m_bShowAutomatic = source.m_bShowOther = source.m_bShowDocColors = TRUE;
    source.m_strAutomaticLabel = L"Auto";
    source.m_strOtherLabel = L"Other";
    source.m_strDocColorsLabel = L"Docs";
    source.m_bSystemColorDialog = TRUE;
    // The first toolbar's button is still automatic, so this is the one button of the command with
    // a colour of its own. It differs from the source's (3, 4, 5), which shows where the loaded
    // colour came from.
    At(second, 0)->m_Color = RGB(9, 9, 9);
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        // Writing the pointer stores the class along with the data, so reading can create an
        // object of the right type by itself.
        ar << &source;
        ar << static_cast<DWORD>(0xC0FFEE);
    }
    file.SeekToBegin();
    CObject* object = nullptr;
    DWORD marker = 0;
    {
        CArchive ar(&file, CArchive::load);
        ar >> object;
        ar >> marker;
    }
    EXPECT_EQ(marker, 0xC0FFEEu);
    auto* loaded = DYNAMIC_DOWNCAST(CDARAColorMenuButton, object);
    ASSERT_TRUE(loaded);
    // The colour is not stored: the loaded button took the colour of the
    // command's button on the toolbar that has one.
    EXPECT_EQ(loaded->m_Color, RGB(9, 9, 9));
    CDARAColorMenuButton copy;
    // Unlike storing, copying takes the colour along with the settings.
    copy.CopyFrom(*loaded);
    EXPECT_EQ(copy.m_Color, RGB(9, 9, 9));
    for (CDARAColorMenuButton* b : {loaded, &copy}) {
        EXPECT_EQ(b->m_colorAutomatic, RGB(6, 7, 8));
        EXPECT_EQ(b->m_Colors, SixColors());
        EXPECT_EQ(b->m_nColumns, 3);
        EXPECT_EQ(b->m_nHorzDockRows, 2);
        EXPECT_EQ(b->m_nVertDockColumns, 4);
        EXPECT_TRUE(b->m_bShowAutomatic && b->m_bShowOther && b->m_bShowDocColors && b->m_bSystemColorDialog);
        EXPECT_EQ(b->m_strDocColorsLabel, L"Docs");
    }
    // The archive created the object on the heap and handed it over, so the test deletes it.
    delete object;
}

TEST_F(ColorMenuButtonTest, SavedFieldsFollowTheMenuButtonsOwnInOrder)
{
    CDARAColorMenuButton source;
    source.m_nID = kColorCmd + 7;
    source.m_Colors = {RGB(1, 2, 3)};
    source.m_nColumns = 5;
    source.m_nVertDockColumns = 6;
    source.m_nHorzDockRows = 7;
    source.m_bShowAutomatic = TRUE;
    source.m_colorAutomatic = RGB(10, 20, 30);
    source.m_bSystemColorDialog = TRUE;
    // What a plain menu button writes comes first.
    CMemFile plainFile;
    {
        CArchive ar(&plainFile, CArchive::store);
        // The qualified call bypasses the override and writes the menu button's part alone; its
        // length tells where the colour fields start.
        source.CDARAToolbarMenuButton::Serialize(ar);
    }
    const ULONGLONG skip = plainFile.GetLength();
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        source.Serialize(ar);
    }
    // The position must be set before the loading archive is made, since the archive reads on from
    // where the file stands.
    file.Seek(static_cast<LONGLONG>(skip), CFile::begin);
    CArchive ar(&file, CArchive::load);
    LONG count = 0, columns = 0, vertColumns = 0, horzRows = 0, showAuto = 0, showOther = 0, showDoc = 0;
    DWORD colour = 0, automatic = 0;
    LONG system = 0;
    CString a, b, c;
    // The colour list is a count followed by one DWORD for each colour, so a list of one needs a
    // single read. The vertical columns come before the horizontal rows; the distinct values 6 and
    // 7 would expose a swap. The automatic colour lies behind the three strings, so it comes out
    // right only if the flags and strings were read in their proper sizes.
    ar >> count >> colour >> columns >> vertColumns >> horzRows >> showAuto >> showOther >> showDoc >> a >> b >> c >>
        automatic >> system;
    EXPECT_EQ(count, 1);
    EXPECT_EQ(colour, RGB(1, 2, 3));
    EXPECT_EQ(columns, 5);
    EXPECT_EQ(vertColumns, 6);
    EXPECT_EQ(horzRows, 7);
    EXPECT_EQ(showAuto, 1);
    EXPECT_EQ(automatic, RGB(10, 20, 30));
    EXPECT_EQ(system, 1);
}

TEST_F(ColorMenuButtonTest, ACopyRecordsItsColourAsTheCommandsLastColour)
{
    // No other test here uses this command number, so the remembered colour cannot come from one
    // of them. The source's colour is assigned directly, without SetColor, and it is the copying
    // that records it.
    CDARAColorMenuButton source;
    source.m_nID = kColorCmd + 8;
    source.m_Color = RGB(40, 50, 60);
    CDARAColorMenuButton copy;
    copy.CopyFrom(source);
    EXPECT_EQ(CDARAColorBar::LastColors()[kColorCmd + 8], RGB(40, 50, 60));
}

TEST_F(ColorMenuButtonTest, StripUnderTheImageShowsTheColour)
{
    CDARAImageStrip images;
    ASSERT_GE(AddLightImage(images), 0);
    CDARAColorMenuButton* button = At(first, 0);
    button->m_iImage = 0;
    button->m_bImage = TRUE;
    button->m_Color = RGB(255, 0, 0);
    DibCanvas canvas(40, 40, RGB(1, 2, 3));
    const CRect image = DrawWithImage(*button, images, canvas);
    ASSERT_FALSE(image.IsRectEmpty());
    // The strip's place is derived from the rectangle the image took, so the button has to be
    // drawn first.
    const CRect strip = button->GetColorStripRect(image, FALSE);
    EXPECT_EQ(strip.Height(), 5);
    EXPECT_EQ(canvas.Pixel(strip.CenterPoint().x, strip.CenterPoint().y), RGB(255, 0, 0));
    // Automatic shows the automatic colour.
    button->m_Color = (COLORREF)-1;
    button->m_colorAutomatic = RGB(0, 0, 200);
    // The strip rectangle of the first drawing is reused, as the button's layout has not changed.
    // The canvas still shows red there, so blue proves that the strip was painted again.
    ASSERT_FALSE(DrawWithImage(*button, images, canvas).IsRectEmpty());
    EXPECT_EQ(canvas.Pixel(strip.CenterPoint().x, strip.CenterPoint().y), RGB(0, 0, 200));
}


// The strip's frame: 3-D in a look without flat frames; in a flat look a
// dark line only round a strip of the bar's own face colour. Unframed, the
// strip is a rectangle filled without an outline, which leaves its last
// column and row to what lies under it.
TEST_F(ColorMenuButtonTest, StripIsFramedAsTheLookWants)
{
    const CDARAGlobals& g = DARAGlobals();
    // The colours expected at the strip's first and last corner pixels. When bottomRightDrawn is
    // FALSE, the last pixel must not have the colour given for it.
    struct Case {
        BOOL flat;
        COLORREF colour;
        COLORREF topLeft, bottomRight;
        BOOL bottomRightDrawn;
    };
    const COLORREF red = RGB(255, 0, 0);
    for (const Case& c : {Case{FALSE, red, g.m_clrBarShadow, g.m_clrBarLight, TRUE}, Case{TRUE, red, red, red, FALSE},
                          Case{TRUE, g.m_clrBarFace, g.m_clrBarDarkShadow, g.m_clrBarDarkShadow, TRUE}}) {
        SCOPED_TRACE(c.flat);
        CDARAVisualManager* look = CDARAVisualManager::GetInstance();
        // The visual manager is shared, so its flag is saved and put back right after the drawing,
        // ahead of the pixel checks.
        const BOOL saved = look->m_bFlatFrames;
        look->m_bFlatFrames = c.flat;
        CDARAImageStrip images;
        ASSERT_GE(AddLightImage(images), 0);
        CDARAColorMenuButton* button = At(first, 0);
        button->m_iImage = 0;
        button->m_bImage = TRUE;
        button->m_Color = c.colour;
        DibCanvas canvas(40, 40, RGB(1, 2, 3));
        const CRect image = DrawWithImage(*button, images, canvas);
        look->m_bFlatFrames = saved;
        ASSERT_FALSE(image.IsRectEmpty());
        const CRect strip = button->GetColorStripRect(image, FALSE);
        EXPECT_EQ(canvas.Pixel(strip.left, strip.top), c.topLeft);
        // Comparing the equality with the flag covers both outcomes. For the flat red strip the
        // last pixel must differ from red, because a GDI rectangle without a pen stops one pixel
        // short at the right and bottom.
        EXPECT_EQ(canvas.Pixel(strip.right - 1, strip.bottom - 1) == c.bottomRight, c.bottomRightDrawn);
        // One pixel further in is the strip's own colour in all three cases: inside a one-pixel
        // frame as well as in the unframed fill.
        EXPECT_EQ(canvas.Pixel(strip.right - 2, strip.bottom - 2), c.colour);
        EXPECT_EQ(canvas.Pixel(strip.CenterPoint().x, strip.CenterPoint().y), c.colour);
    }
}

// In a menu the button keeps its image, and with it the colour strip, where
// other menu items drop theirs.
TEST_F(ColorMenuButtonTest, InAMenuTheButtonKeepsItsImageAndColourStrip)
{
    CDARAImageStrip images;
    ASSERT_GE(AddLightImage(images), 0);
    CDARAColorMenuButton button;
    button.CopyFrom(*At(first, 0));
    button.m_iImage = 0;
    button.m_bImage = TRUE;
    button.m_strText = L"Colour";
    button.m_Color = RGB(255, 0, 0);
    CDARAPopupMenuBar menu;
    button.OnChangeParentWnd(&menu);
    EXPECT_TRUE(button.m_bImage) << "the image stays shown in a menu";
    DibCanvas canvas(160, 30, RGB(1, 2, 3));
    CDC dc;
    dc.Attach(canvas.Dc());
    CDARAImageDrawInfo info;
    ASSERT_TRUE(images.PrepareDrawing(info, CSize(16, 16), FALSE));
    button.OnDraw(&dc, CRect(0, 0, 150, 24), &images, TRUE, FALSE, FALSE, TRUE, TRUE);
    images.EndDrawing(info);
    dc.Detach();
    EXPECT_GT(canvas.CountColor(CRect(0, 0, 160, 30), RGB(255, 0, 0)), 10) << "the strip shows the colour";
    // The menu bar was declared after the button and is destroyed before it, so the button is
    // detached while its parent still exists.
    button.OnChangeParentWnd(nullptr);
}

// In the customization command list the button's row is a drop-down
// menu's: the arrow area at its right end, whatever command it carries.
TEST_F(ColorMenuButtonTest, CommandListRowShowsTheDropDownArrow)
{
    CDARAColorMenuButton* button = At(first, 0);
    button->m_strText = L"Colour";
    DibCanvas canvas(200, 22, RGB(1, 2, 3));
    CDC dc;
    dc.Attach(canvas.Dc());
    // The row is drawn with the font selected into the context. The old font goes back before the
    // detach, so the canvas gets its context back as it was.
    CFont* old = dc.SelectObject(&DARAGlobals().m_fontRegular);
    button->DrawInCommandList(&dc, CRect(0, 0, 200, 22), FALSE);
    dc.SelectObject(old);
    dc.Detach();
    const CSize glyph = CDARAMenuGlyphs::GetGlyphSize();
    // The area searched is as wide as one menu glyph at the right end, so the caption at the left
    // does not count as the arrow.
    EXPECT_GT(canvas.CountColor(CRect(200 - glyph.cx, 0, 200, 22), RGB(0, 0, 0)), 3) << "the arrow at the right end";
    EXPECT_EQ(button->m_nID, kColorCmd) << "the button keeps its command";
}

TEST_F(ColorMenuButtonTest, PopupOffersTheColoursAndAChoiceRunsTheCommand)
{
    CDARAColorMenuButton* button = At(first, 0);
    button->m_bShowAutomatic = TRUE;
    button->m_strAutomaticLabel = L"Automatic";
    button->m_bShowOther = TRUE;
    button->m_strOtherLabel = L"More Colors...";
    button->m_Color = RGB(0, 0, 255);
    ASSERT_TRUE(button->OpenPopupMenu(&first));
    auto* popup = DYNAMIC_DOWNCAST(CColorPopup, button->GetPopupMenu());
    ASSERT_TRUE(popup);
    CDARAColorBar& bar = popup->GetColorBar();
    ASSERT_TRUE(bar.GetSafeHwnd());
    EXPECT_EQ(popup->GetMenuBar(), &bar);
    EXPECT_EQ(bar.m_Colors, SixColors());
    EXPECT_EQ(bar.GetColor(), RGB(0, 0, 255));
    EXPECT_TRUE(FindBox(bar, RGB(0, 0, 255))->m_bChecked);
    // The popup is as large as its bar plus the border.
    CRect window, client;
    popup->GetWindowRect(&window);
    bar.GetClientRect(&client);
    EXPECT_EQ(client.Size(), bar.CalcSize(TRUE));
    EXPECT_GE(window.Width(), client.Width());
    // Choosing yellow: the buttons of the command follow and the command runs.
    const CPoint at = FindBox(bar, RGB(255, 255, 0))->m_rect.CenterPoint();
    // The choice closes the popup, which holds the bar, so neither is touched after this message.
    // The point was worked out beforehand, and later checks use the buttons and sink.
    bar.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
    uitest::PumpUntil([&] { return button->GetPopupMenu() == nullptr; }, 3000);
    EXPECT_EQ(button->GetColor(), RGB(255, 255, 0));
    EXPECT_EQ(At(second, 0)->GetColor(), RGB(255, 255, 0));
    // The command may arrive later than the closing of the popup, so it gets a wait of its own.
    uitest::PumpUntil([&] { return !sink.m_commands.empty(); }, 3000);
    ASSERT_EQ(sink.m_commands.size(), 1u);
    EXPECT_EQ(sink.m_commands[0], kColorCmd);
}

// While the colour dialog of the other-colours button runs, the popup chain
// counts as busy: a cancel sent to its button meanwhile (as a frame does when
// it loses the focus) leaves the popup, and the colour chosen in the dialog
// still reaches the button and runs the command.
struct CancelDuringDialog {
    static inline CDARAColorMenuButton* s_button = nullptr;
    static BOOL Run(const CDARAColorBar*, COLORREF, COLORREF& result)
    {
        // This runs inside the bar's own handling of the click. Were the popup closed now, the bar
        // would vanish before it could use the colour returned here.
        s_button->OnCancelMode();
        result = RGB(12, 34, 56);
        return TRUE;
    }
};

TEST_F(ColorMenuButtonTest, TheColourDialogKeepsItsPopupOpenUntilItChose)
{
    CDARAColorMenuButton* button = At(first, 0);
    button->m_bShowOther = TRUE;
    button->m_strOtherLabel = L"More Colors...";
    ASSERT_TRUE(button->OpenPopupMenu(&first));
    auto* popup = DYNAMIC_DOWNCAST(CColorPopup, button->GetPopupMenu());
    ASSERT_TRUE(popup);
    CDARAColorBar& bar = popup->GetColorBar();
    // The hook receives no button, so the static pointer must be set before the click that starts
    // the dialog.
    CancelDuringDialog::s_button = button;
    CDARAColorBar::s_pfnColorDialog = &CancelDuringDialog::Run;
    const CPoint at = Find(bar, &CDARAToolBarColorButton::m_bIsOther)->m_rect.CenterPoint();
    bar.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
    EXPECT_EQ(button->GetColor(), RGB(12, 34, 56));
    EXPECT_EQ(At(second, 0)->GetColor(), RGB(12, 34, 56));
    uitest::PumpUntil([&] { return !sink.m_commands.empty(); }, 3000);
    ASSERT_EQ(sink.m_commands.size(), 1u);
    EXPECT_EQ(sink.m_commands[0], kColorCmd);
}

// A frame procedure that answers the document-colours question.
struct DocColorsHook {
    // The question carries the command in wParam and, in lParam, a vector that the frame fills
    // with its colours. Other messages go on to the procedure that was there before.
    static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
    {
        if (msg == CDARAColorMenuButton::GetDocumentColorsMessage()) {
            s_command = static_cast<UINT>(wp);
            reinterpret_cast<std::vector<COLORREF>*>(lp)->push_back(RGB(9, 8, 7));
            return 0;
        }
        return ::CallWindowProcW(s_old, hwnd, msg, wp, lp);
    }
    static inline WNDPROC s_old = nullptr;
    static inline UINT s_command = 0;
};

TEST_F(ColorMenuButtonTest, PopupAsksTheFrameForDocumentColours)
{
    CDARAColorMenuButton* button = At(first, 0);
    button->m_bShowDocColors = TRUE;
    button->m_strDocColorsLabel = L"Document";
    DocColorsHook::s_command = 0;
    DocColorsHook::s_old = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtrW(sink.GetSafeHwnd(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&DocColorsHook::Proc)));
    // The procedure is replaced for this one call, so the colours must be asked for while the
    // popup is created, before it is opened.
    std::unique_ptr<CDARAPopupMenu> popup(button->CreatePopupMenu());
    ::SetWindowLongPtrW(sink.GetSafeHwnd(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(DocColorsHook::s_old));
    auto* colors = DYNAMIC_DOWNCAST(CColorPopup, popup.get());
    ASSERT_TRUE(colors);
    EXPECT_EQ(DocColorsHook::s_command, kColorCmd);
    ASSERT_EQ(colors->GetColorBar().m_documentColors.size(), 1u);
    EXPECT_EQ(colors->GetColorBar().m_documentColors[0], RGB(9, 8, 7));
    EXPECT_EQ(colors->GetColorBar().m_strDocColorsCaption, L"Document");
}


TEST_F(ColorMenuButtonTest, PopupAnimatesAndShowsItsColoursWhenTheAnimationEnds)
{
    CDARAPopupMenu::SetAnimationType(DARA_ANIMATION_SLIDE);
    CDARAColorMenuButton* button = At(first, 0);
    ASSERT_TRUE(button->OpenPopupMenu(&first));
    auto* popup = DYNAMIC_DOWNCAST(CColorPopup, button->GetPopupMenu());
    ASSERT_TRUE(popup);
    // The handle is kept apart from the object: the wait checks it first and asks the popup about
    // its animation only while the window exists.
    const HWND window = popup->GetSafeHwnd();
    EXPECT_FALSE(popup->IsAnimationDone());
    // This tests the bar's own visible bit; IsWindowVisible, used after the animation, also
    // requires that its parents are visible.
    EXPECT_FALSE(popup->GetColorBar().GetStyle() & WS_VISIBLE);
    EXPECT_TRUE(uitest::PumpUntil([&] { return !::IsWindow(window) || popup->IsAnimationDone(); }, 5000));
    ASSERT_TRUE(::IsWindow(window));
    EXPECT_TRUE(popup->GetColorBar().IsWindowVisible());
    popup->SendMessage(WM_CLOSE);
    uitest::PumpUntil([&] { return button->GetPopupMenu() == nullptr; }, 3000);
}

TEST_F(ColorMenuButtonTest, TornOffBarKeepsTheColoursAndTheCommand)
{
    CDARAColorMenuButton* button = At(first, 0);
    button->m_bShowOther = TRUE;
    button->m_strOtherLabel = L"More Colors...";
    button->m_bSystemColorDialog = TRUE;
    std::unique_ptr<CDARAPopupMenu> popup(button->CreatePopupMenu());
    auto* colors = DYNAMIC_DOWNCAST(CColorPopup, popup.get());
    ASSERT_TRUE(colors);
    // Only the popup of a colour button can be torn off.
    EXPECT_EQ(colors->CreateTearOffBar(&sink, 0x9400, L"Colors"), nullptr);
    colors->SetParentButton(button);
    // With a parent button set, the same call succeeds. The link is removed again at once, before
    // the popup object is destroyed.
    CDARAToolBar* torn = colors->CreateTearOffBar(&sink, 0x9400, L"Colors");
    colors->SetParentButton(nullptr);
    auto* bar = DYNAMIC_DOWNCAST(CDARAColorBar, torn);
    ASSERT_TRUE(bar);
    EXPECT_TRUE(bar->m_bTearOff);
    EXPECT_EQ(bar->m_nCommandID, kColorCmd);
    EXPECT_EQ(bar->m_Colors, SixColors());
    EXPECT_EQ(bar->m_strOtherCaption, L"More Colors...");
    EXPECT_TRUE(bar->m_bSystemColorDialog);
    CString title;
    bar->GetWindowText(title);
    EXPECT_EQ(title, L"Colors");
    EXPECT_TRUE(bar->m_dwStyle & CBRS_TOOLTIPS);
    // The caller owns the new bar: the window is destroyed first, then the object.
    bar->DestroyWindow();
    delete bar;
}

// A torn-off bar stands in the frame as any toolbar does: the layout gives
// it the boxes' size plus the toolbar's border, the boxes fill exactly the
// client area inside it, and the border is drawn round them.
TEST_F(ColorMenuButtonTest, TornOffBarHasTheToolbarBorderRoundItsBoxes)
{
    CDARAColorMenuButton* button = At(first, 0);
    std::unique_ptr<CDARAPopupMenu> popup(button->CreatePopupMenu());
    auto* colors = DYNAMIC_DOWNCAST(CColorPopup, popup.get());
    ASSERT_TRUE(colors);
    colors->SetParentButton(button);
    std::unique_ptr<CDARAColorBar> bar(DYNAMIC_DOWNCAST(CDARAColorBar, colors->CreateTearOffBar(&sink, 0x9400, L"Colors")));
    colors->SetParentButton(nullptr);
    ASSERT_TRUE(bar);
    const CSize window = bar->CalcFixedLayout(FALSE, TRUE);
    const CSize boxes = bar->CalcSize(FALSE);
    ASSERT_GT(window.cx, boxes.cx) << "the layout leaves room for the gripper and the borders";
    ASSERT_GT(window.cy, boxes.cy) << "and for the line under the bar";
    // SWP_FRAMECHANGED makes Windows work out the client area afresh, even where the size stays
    // the same; AdjustLocations then places the boxes in it.
    bar->SetWindowPos(nullptr, 20, 20, window.cx, window.cy, SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    bar->AdjustLocations();
    CRect placed, client;
    bar->GetWindowRect(&placed);
    bar->GetClientRect(&client);
    EXPECT_EQ(placed.Size(), window);
    EXPECT_EQ(client.Size(), boxes) << "the border takes what the layout added, no more";
    CPoint origin(0, 0);
    bar->ClientToScreen(&origin);
    // The client origin relative to the window's corner, which is the width of the border at the
    // left and at the top.
    origin -= placed.TopLeft();
    EXPECT_GT(origin.x, 0);
    EXPECT_GT(origin.y, 0);
    // Every box lies inside the client area, whole.
    for (int i = 0; i < bar->GetCount(); ++i) {
        const CRect r = bar->GetButton(i)->m_rect;
        // An empty rectangle marks a hidden button, which has no place to check.
        if (!r.IsRectEmpty()) {
            EXPECT_TRUE(r.left >= 0 && r.top >= 0 && r.right <= client.right && r.bottom <= client.bottom) << i;
        }
    }
    // What the window shows: the line under the bar and the bar's face
    // between the window's edge and the boxes.
    sink.ShowWindow(SW_SHOWNOACTIVATE);
    sink.UpdateWindow();
    // The window has to be on the screen before its pixels can be copied. A wParam of 1 asks for
    // the whole frame to be painted.
    bar->SendMessage(WM_NCPAINT, 1);
    DibCanvas canvas(window.cx, window.cy, RGB(1, 2, 3));
    // The window context covers the border too, with 0, 0 at the window's corner and not at the
    // client area's.
    HDC windowDc = ::GetWindowDC(bar->GetSafeHwnd());
    ASSERT_TRUE(windowDc);
    ASSERT_TRUE(::BitBlt(canvas.Dc(), 0, 0, window.cx, window.cy, windowDc, 0, 0, SRCCOPY));
    ::ReleaseDC(bar->GetSafeHwnd(), windowDc);
    canvas.SavePng(L"colorbar-torn-off-border");
    CDARAGlobals& g = DARAGlobals();
    const int middle = window.cx / 2;
    EXPECT_EQ(canvas.Pixel(middle, window.cy - 1), g.m_clrBarShadow)
        << "the line under the bar: " << uitest::DescribeColor(canvas.Pixel(middle, window.cy - 1));
    EXPECT_EQ(canvas.Pixel(2, window.cy - 1), g.m_clrBarShadow) << "the line runs the bar's width";
    // Half of the left border's width lies beside the boxes, and three pixels from the bottom lies
    // above the line.
    EXPECT_EQ(canvas.Pixel(origin.x / 2, window.cy - 3), g.m_clrBarFace)
        << "the strip beside the boxes: " << uitest::DescribeColor(canvas.Pixel(origin.x / 2, window.cy - 3));
    bar->DestroyWindow();
}

}  // namespace
}  // namespace colortest
