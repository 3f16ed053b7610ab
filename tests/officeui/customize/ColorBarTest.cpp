// The colour bar: its columns and rows, where each role lands at fixed box
// sizes, which box shows the selected colour, how a chosen colour reaches
// the owner, and its saved state.
#include "ColorFixture.h"

#include "officeui/controls/DARADialog.h"

#include "UiHarness.h"

namespace colortest {
namespace {

// Builds colour bars with chosen palettes, columns, captions and commands, and compares their box
// rectangles, check marks and messages with values worked out by hand. Create, from the fixture,
// gets a bar ready; geometry is then mostly stated in terms of the bar's own box size and text row
// height rather than in fixed pixels. Mouse and key input goes straight to the bar, and what
// reaches the owner is read from the lists in sink. The colour dialog hook and the customizing
// flag are static, so a test that needs them sets them itself.
TEST_F(ColorBarTest, ColumnsAndRowsFollowTheColourCount)
{
    // Rows are the colour count divided by the columns, rounded up. For 16 colours without a
    // column count the root is 4, so there are 5 columns, and 16 boxes need 4 rows. Both 0 and -1
    // count as unset, and no colours still give one column, with no rows.
    struct Case {
        size_t colors;
        int columns;
        CSize expected;
    };
    // Unset columns: integer square root plus one.
    const Case cases[] = {{20, 0, CSize(5, 4)}, {0, 0, CSize(1, 0)}, {6, 0, CSize(3, 2)},
                          {16, -1, CSize(5, 4)}, {6, 4, CSize(4, 2)}, {7, 7, CSize(7, 1)}};
    for (const Case& c : cases) {
        CDARAColorBar bar;
        bar.m_Colors.assign(c.colors, RGB(1, 2, 3));
        bar.m_nColumns = c.columns;
        EXPECT_EQ(bar.GetColumnsAndRows(FALSE), c.expected) << c.colors << " colours, " << c.columns << " columns";
    }
}

TEST_F(ColorBarTest, DockedTearOffUsesItsDockingNumbers)
{
    CDARAColorBar bar;
    bar.m_Colors.assign(10, RGB(1, 2, 3));
    bar.m_nHorzDockRows = 2;
    bar.m_nVertDockColumns = 3;
    // FALSE asks for the horizontal layout, where the rows are given: 10 colours in 2 rows make 5
    // columns. TRUE asks for the vertical one, where the columns are given: 10 colours in 3
    // columns need 4 rows.
    EXPECT_EQ(bar.GetColumnsAndRows(FALSE), CSize(5, 2));
    EXPECT_EQ(bar.GetColumnsAndRows(TRUE), CSize(3, 4));
    // Inside a popup the docking numbers do not count.
    CDARAColorBar inPopup(bar.m_Colors, (COLORREF)-1, nullptr, nullptr, nullptr, {}, 0, 2, 3, (COLORREF)-1, 1);
    // No column count was passed, so the square root rule applies: the root of 10 is 3, plus one
    // makes 4 columns, and 10 boxes then need 3 rows.
    EXPECT_EQ(inPopup.GetColumnsAndRows(FALSE), CSize(4, 3));
}

TEST_F(ColorBarTest, SystemPaletteBoxesFillFiveColumnsOfFour)
{
    CDARAColorBar bar;
    Create(bar);
    ASSERT_EQ(bar.m_Colors.size(), 20u);
    EXPECT_EQ(bar.m_Colors[0], RGB(0, 0, 0));
    EXPECT_EQ(bar.m_Colors[19], RGB(255, 255, 255));
    const CSize box = bar.GetBoxSize();
    ASSERT_GT(box.cx, 1);
    EXPECT_EQ(bar.GetTextRowHeight(), box.cy * 3 / 2);
    // The 8 is a margin of 4 on both sides; the boxes touch, so nothing is added between them.
    EXPECT_EQ(bar.CalcSize(TRUE), CSize(5 * box.cx + 8, 4 * box.cy + 8));
    ASSERT_EQ(bar.GetCount(), 20);
    // Boxes run row by row. Box 7 is in column 7 % 5 = 2 and row 7 / 5 = 1, so its left edge is 4
    // + 2 * box.cx and its top 4 + box.cy.
    for (int i = 0; i < 20; ++i) {
        const CRect expected(4 + (i % 5) * box.cx, 4 + (i / 5) * box.cy, 4 + (i % 5 + 1) * box.cx,
                             4 + (i / 5 + 1) * box.cy);
        EXPECT_EQ(bar.GetButton(i)->m_rect, expected) << "box " << i;
    }
}

TEST_F(ColorBarTest, AutomaticSelectionHidesTheLastColourBox)
{
    // The arguments are the palette, the selected colour, the captions of the automatic,
    // other-colours and document groups, the document colours, the column count, the docking rows
    // and columns, the automatic colour and the command. A selection of -1 stands for automatic,
    // and a null caption leaves its group out.
    CDARAColorBar bar(SixColors(), (COLORREF)-1, L"Automatic", L"More Colors...", nullptr, {}, 3, 0, 0,
                      RGB(0, 0, 0), kColorCmd);
    Create(bar);
    const CSize box = bar.GetBoxSize();
    const int row = bar.GetTextRowHeight();
    CDARAToolBarColorButton* automatic = Find(bar, &CDARAToolBarColorButton::m_bIsAutomatic);
    CDARAToolBarColorButton* other = Find(bar, &CDARAToolBarColorButton::m_bIsOther);
    CDARAToolBarColorButton* last = Find(bar, &CDARAToolBarColorButton::m_bIsLastColor);
    ASSERT_TRUE(automatic && other && last);
    EXPECT_TRUE(automatic->m_bChecked);
    EXPECT_EQ(automatic->m_rect, CRect(4, 4, 4 + 3 * box.cx, 4 + row - 2));
    // The boxes start under the automatic row.
    EXPECT_EQ(FindBox(bar, RGB(255, 0, 0))->m_rect.TopLeft(), CPoint(4, 4 + row - 2));
    EXPECT_EQ(FindBox(bar, RGB(0, 255, 255))->m_rect.TopLeft(), CPoint(4 + box.cx, 4 + row - 2 + box.cy));
    // The last-colour button exists even when it has nothing to show; the empty rectangle is what
    // hides it.
    EXPECT_TRUE(last->m_rect.IsRectEmpty());
    // The other-colours button spans the whole width, less half a margin.
    EXPECT_EQ(other->m_rect.left, 4 + 2);
    EXPECT_EQ(other->m_rect.right, 4 + 3 * box.cx - 2);
}

TEST_F(ColorBarTest, ColourOutsideThePaletteShowsInTheLastBox)
{
    // Neither a palette colour nor the automatic one, so no ordinary box can show this selection.
    const COLORREF odd = RGB(10, 20, 30);
    CDARAColorBar bar(SixColors(), odd, L"Automatic", L"More Colors...", nullptr, {}, 3, 0, 0, RGB(0, 0, 0),
                      kColorCmd);
    Create(bar);
    const CSize box = bar.GetBoxSize();
    CDARAToolBarColorButton* other = Find(bar, &CDARAToolBarColorButton::m_bIsOther);
    CDARAToolBarColorButton* last = Find(bar, &CDARAToolBarColorButton::m_bIsLastColor);
    ASSERT_TRUE(other && last);
    EXPECT_FALSE(Find(bar, &CDARAToolBarColorButton::m_bIsAutomatic)->m_bChecked);
    EXPECT_TRUE(last->m_bChecked);
    EXPECT_EQ(last->m_Color, odd);
    ASSERT_FALSE(last->m_rect.IsRectEmpty());
    EXPECT_EQ(last->m_rect.Size(), box);
    // Right of the shortened other-colours button, at the bar's right margin.
    EXPECT_EQ(last->m_rect.right, 4 + 3 * box.cx);
    // The last box takes its width from the button: with three columns it starts at 4 + 2 *
    // box.cx, and the button ends two pixels before that.
    EXPECT_EQ(other->m_rect.right, last->m_rect.left - 2);
    // Vertically centred on the other-colours row.
    const int rowTop = other->m_rect.top - 2;
    const int rowHeight = bar.GetTextRowHeight() - 2;
    // With a box 16 high a text row is 24 and this row 22, so the box starts (22 - 16) / 2 = 3
    // pixels below the top of the row.
    EXPECT_EQ(last->m_rect.top, rowTop + (rowHeight - box.cy) / 2);
    for (COLORREF c : SixColors())
        EXPECT_FALSE(FindBox(bar, c)->m_bChecked);
}

TEST_F(ColorBarTest, ColourFoundOnlyAmongDocumentColoursChecksThatBox)
{
    const COLORREF doc = RGB(1, 99, 200);
    CDARAColorBar bar(SixColors(), doc, nullptr, L"More Colors...", L"Document", {RGB(9, 9, 9), doc}, 3, 0, 0,
                      (COLORREF)-1, kColorCmd);
    Create(bar);
    // TRUE asks for a box of the document group, so a palette box cannot satisfy the checks that
    // follow.
    CDARAToolBarColorButton* box = FindBox(bar, doc, TRUE);
    ASSERT_TRUE(box);
    EXPECT_TRUE(box->m_bChecked);
    EXPECT_FALSE(box->m_rect.IsRectEmpty());
    EXPECT_TRUE(Find(bar, &CDARAToolBarColorButton::m_bIsLastColor)->m_rect.IsRectEmpty());
    // The caption row is left of the document boxes and holds no colour.
    CDARAToolBarColorButton* caption = Find(bar, &CDARAToolBarColorButton::m_bIsDocCaption);
    ASSERT_TRUE(caption);
    EXPECT_LT(caption->m_rect.bottom, box->m_rect.bottom);
    EXPECT_EQ(caption->m_Color, (COLORREF)-1);
}

TEST_F(ColorBarTest, DocumentGroupOfADockedTearOffIsHidden)
{
    CDARAColorBar source(SixColors(), (COLORREF)-1, nullptr, nullptr, L"Document", {RGB(9, 9, 9)}, 3, 0, 0,
                         (COLORREF)-1, kColorCmd);
    // This constructor takes over the settings of another bar under a command of its own and marks
    // the new bar as torn off.
    CDARAColorBar torn(source, kColorCmd);
    EXPECT_TRUE(torn.m_bTearOff);
    Create(torn);
    const CSize box = torn.GetBoxSize();
    // Six colours in three columns make two rows, so there is room for the palette and the margins
    // alone: with a box 16 high, 2 * 16 + 8 = 40.
    EXPECT_EQ(torn.CalcSize(TRUE).cy, 2 * box.cy + 8);
    EXPECT_TRUE(Find(torn, &CDARAToolBarColorButton::m_bIsDocCaption)->m_rect.IsRectEmpty());
    EXPECT_TRUE(FindBox(torn, RGB(9, 9, 9), TRUE)->m_rect.IsRectEmpty());
    // The popup's own bar shows the group and grows by its rows.
    CDARAColorBar inPopup(SixColors(), (COLORREF)-1, nullptr, nullptr, L"Document", {RGB(9, 9, 9)}, 3, 0, 0,
                          (COLORREF)-1, kColorCmd);
    Create(inPopup);
    // Two rows of boxes are the palette's and one is the document colour's; the caption adds a
    // text row and two gaps of 4. With a box 16 high that is 48 + 4 + 24 + 4 + 8 = 88.
    EXPECT_EQ(inPopup.CalcSize(TRUE).cy, 3 * box.cy + 4 + inPopup.GetTextRowHeight() + 4 + 8);
    EXPECT_FALSE(FindBox(inPopup, RGB(9, 9, 9), TRUE)->m_rect.IsRectEmpty());
}

TEST_F(ColorBarTest, SetColorMovesTheCheckMarks)
{
    // Blue is a palette colour and the automatic colour at once, so a single SetColor has two
    // buttons to check.
    const COLORREF automatic = RGB(0, 0, 255);
    CDARAColorBar bar(SixColors(), RGB(255, 0, 0), L"Automatic", L"More Colors...", nullptr, {}, 3, 0, 0, automatic,
                      kColorCmd);
    Create(bar);
    EXPECT_TRUE(FindBox(bar, RGB(255, 0, 0))->m_bChecked);
    // The automatic colour's value checks the automatic button and its box.
    bar.SetColor(automatic);
    EXPECT_FALSE(FindBox(bar, RGB(255, 0, 0))->m_bChecked);
    EXPECT_TRUE(FindBox(bar, automatic)->m_bChecked);
    EXPECT_TRUE(Find(bar, &CDARAToolBarColorButton::m_bIsAutomatic)->m_bChecked);
    EXPECT_TRUE(Find(bar, &CDARAToolBarColorButton::m_bIsLastColor)->m_rect.IsRectEmpty());
    // A colour of no box: the last box appears, the other button shrinks.
    CDARAToolBarColorButton* other = Find(bar, &CDARAToolBarColorButton::m_bIsOther);
    // This is the full width, measured while the last box is hidden. The button pointer is used
    // again after further SetColor calls, so these must rearrange the buttons the bar has and not
    // replace them.
    const int wide = other->m_rect.Width();
    bar.SetColor(RGB(7, 7, 7));
    CDARAToolBarColorButton* last = Find(bar, &CDARAToolBarColorButton::m_bIsLastColor);
    EXPECT_FALSE(last->m_rect.IsRectEmpty());
    EXPECT_EQ(last->m_Color, RGB(7, 7, 7));
    EXPECT_EQ(other->m_rect.Width(), wide - bar.GetBoxSize().cx);
    EXPECT_FALSE(FindBox(bar, automatic)->m_bChecked);
    // Automatic again: the last box goes.
    bar.SetColor((COLORREF)-1);
    EXPECT_TRUE(Find(bar, &CDARAToolBarColorButton::m_bIsAutomatic)->m_bChecked);
    EXPECT_TRUE(last->m_rect.IsRectEmpty());
    EXPECT_EQ(other->m_rect.Width(), wide);
}

TEST_F(ColorBarTest, ClickingABoxReportsTheColourToTheOwner)
{
    CDARAColorBar bar(SixColors(), (COLORREF)-1, nullptr, nullptr, nullptr, {}, 3, 0, 0, (COLORREF)-1, kColorCmd);
    bar.m_bTearOff = TRUE;
    Create(bar);
    CDARAToolBarColorButton* blue = FindBox(bar, RGB(0, 0, 255));
    const CPoint at = blue->m_rect.CenterPoint();
    // The release makes the choice and the press reports nothing by itself, so the pair gives one
    // command.
    bar.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
    bar.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
    ASSERT_EQ(sink.m_commands.size(), 1u);
    EXPECT_EQ(sink.m_commands[0], kColorCmd);
    EXPECT_EQ(bar.GetColor(), RGB(0, 0, 255));
    EXPECT_TRUE(blue->m_bChecked);
    EXPECT_EQ(CDARAColorBar::GetLastColor(kColorCmd), RGB(0, 0, 255));
    // A release between boxes (on the margin) chooses nothing.
    bar.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(1, 1));
    EXPECT_EQ(sink.m_commands.size(), 1u);
    // While toolbars are customized the bar ignores the mouse.
    CDARAToolBar::s_bCustomizing = TRUE;
    const CPoint red = FindBox(bar, RGB(255, 0, 0))->m_rect.CenterPoint();
    bar.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(red.x, red.y));
    CDARAToolBar::s_bCustomizing = FALSE;
    EXPECT_EQ(sink.m_commands.size(), 1u);
    EXPECT_EQ(bar.GetColor(), RGB(0, 0, 255));
}

// Every box stands for the bar's command: the message line shows that
// command's prompt whichever box the pointer is on, and goes idle when the
// pointer leaves the bar.
TEST_F(ColorBarTest, MessageLineShowsTheBarsCommandOverAnyBox)
{
    constexpr UINT kIdle = 0xE001;
    struct Case {
        const char* name;
        UINT command;
        UINT expected;
    } const cases[] = {{"the bar's command", kColorCmd, kColorCmd}, {"no command", (UINT)-1, kIdle}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CDARAColorBar bar(SixColors(), (COLORREF)-1, nullptr, nullptr, nullptr, {}, 3, 0, 0, (COLORREF)-1, c.command);
        Create(bar);
        // Red and cyan lie in different rows. The list is cleared before each move, so back()
        // cannot return the prompt of an earlier one.
        for (COLORREF color : {RGB(255, 0, 0), RGB(0, 255, 255)}) {
            sink.m_prompts.clear();
            const CPoint at = FindBox(bar, color)->m_rect.CenterPoint();
            bar.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(at.x, at.y));
            ASSERT_FALSE(sink.m_prompts.empty());
            EXPECT_EQ(sink.m_prompts.back(), c.expected);
        }
        // In the pass without a command the prompt is idle already, so the leave message proves
        // something only if the list starts empty.
        sink.m_prompts.clear();
        bar.SendMessage(WM_MOUSELEAVE);
        ASSERT_FALSE(sink.m_prompts.empty());
        EXPECT_EQ(sink.m_prompts.back(), kIdle);
        bar.DestroyWindow();
    }
}

// Answers in place of the colour dialog. The hook is a plain function pointer without a context
// argument, so the answer to give and the colour received are static. On a refusal the result
// stays untouched, as after a cancelled dialog.
struct ColorDialogAnswer {
    static BOOL s_ok;
    static COLORREF s_color;
    static COLORREF s_initial;
    static BOOL Run(const CDARAColorBar*, COLORREF init, COLORREF& result)
    {
        s_initial = init;
        if (s_ok)
            result = s_color;
        return s_ok;
    }
};
BOOL ColorDialogAnswer::s_ok = FALSE;
COLORREF ColorDialogAnswer::s_color = 0;
COLORREF ColorDialogAnswer::s_initial = 0;

TEST_F(ColorBarTest, OtherColoursButtonReportsOnlyAChosenColour)
{
    CDARAColorBar bar(SixColors(), (COLORREF)-1, L"Automatic", L"More Colors...", nullptr, {}, 3, 0, 0,
                      RGB(0, 128, 0), kColorCmd);
    Create(bar);
    CDARAColorBar::s_pfnColorDialog = &ColorDialogAnswer::Run;
    // One point serves both clicks: the cancelled dialog leaves the selection automatic, so the
    // last box has not yet shortened the button.
    const CPoint at = Find(bar, &CDARAToolBarColorButton::m_bIsOther)->m_rect.CenterPoint();
    ColorDialogAnswer::s_ok = FALSE;
    bar.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
    EXPECT_EQ(ColorDialogAnswer::s_initial, RGB(0, 128, 0)) << "automatic selection starts from the automatic colour";
    EXPECT_TRUE(sink.m_commands.empty());
    EXPECT_EQ(bar.GetColor(), (COLORREF)-1);
    ColorDialogAnswer::s_ok = TRUE;
    ColorDialogAnswer::s_color = RGB(12, 34, 56);
    bar.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
    ASSERT_EQ(sink.m_commands.size(), 1u);
    EXPECT_EQ(bar.GetColor(), RGB(12, 34, 56));
    EXPECT_TRUE(Find(bar, &CDARAToolBarColorButton::m_bIsLastColor)->m_bChecked);
}

TEST_F(ColorBarTest, EnterRunsTheHighlightedBox)
{
    CDARAColorBar bar(SixColors(), RGB(0, 255, 0), nullptr, nullptr, nullptr, {}, 3, 0, 0, (COLORREF)-1, kColorCmd);
    Create(bar);
    // SetColor highlights the checked box.
    bar.SetColor(RGB(255, 255, 0));
    // No mouse message is sent, so the highlight left by SetColor decides which box Enter runs.
    // The bar was made with green selected; getting yellow shows that the highlight moved.
    EXPECT_TRUE(bar.OnKey(VK_RETURN));
    ASSERT_EQ(sink.m_commands.size(), 1u);
    EXPECT_EQ(CDARAColorBar::GetLastColor(kColorCmd), RGB(255, 255, 0));
}

TEST_F(ColorBarTest, SavedStateKeepsColoursCaptionsAndCommand)
{
    CDARAColorBar source(SixColors(), RGB(255, 0, 0), L"Auto", L"Other", L"Docs", {RGB(1, 1, 1)}, 2, 3, 4,
                         RGB(5, 6, 7), kColorCmd);
    source.m_bSystemColorDialog = TRUE;
    // The command is one higher than the source's, so the value found after loading shows that the
    // copy's own command was stored.
    CDARAColorBar torn(source, kColorCmd + 1);
    Create(torn);
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        torn.Serialize(ar);
        // A marker behind the bar's data; it is read back intact if loading consumes exactly the
        // bytes that storing wrote.
        ar << static_cast<DWORD>(0xC0FFEE);
    }
    // The end of the block closed the storing archive and so flushed it into the file, which must
    // happen before the file is read.
    file.SeekToBegin();
    auto* loaded = static_cast<CDARAColorBar*>(RUNTIME_CLASS(CDARAColorBar)->CreateObject());
    ASSERT_TRUE(loaded);
    // The window is there before the state is read, so loading has to exchange the buttons of a
    // live bar.
    Create(*loaded);
    {
        CArchive ar(&file, CArchive::load);
        loaded->Serialize(ar);
        DWORD marker = 0;
        ar >> marker;
        EXPECT_EQ(marker, 0xC0FFEEu);
    }
    EXPECT_EQ(loaded->m_Colors, SixColors());
    EXPECT_EQ(loaded->m_strAutomaticCaption, L"Auto");
    EXPECT_EQ(loaded->m_strOtherCaption, L"Other");
    EXPECT_EQ(loaded->m_strDocColorsCaption, L"Docs");
    EXPECT_EQ(loaded->m_nCommandID, kColorCmd + 1);
    EXPECT_EQ(loaded->m_nColumns, 2);
    EXPECT_EQ(loaded->m_nHorzDockRows, 3);
    EXPECT_EQ(loaded->m_nVertDockColumns, 4);
    EXPECT_EQ(loaded->m_colorAutomatic, RGB(5, 6, 7));
    EXPECT_TRUE(loaded->m_bSystemColorDialog);
    EXPECT_EQ(loaded->GetColor(), (COLORREF)-1) << "the selection is not saved";
    EXPECT_TRUE(loaded->m_documentColors.empty());
    // The buttons were rebuilt from what was read: automatic, six boxes, the other pair.
    EXPECT_TRUE(FindBox(*loaded, RGB(255, 0, 255)));
    EXPECT_TRUE(Find(*loaded, &CDARAToolBarColorButton::m_bIsOther));
    loaded->DestroyWindow();
    delete loaded;
}

TEST_F(ColorBarTest, ControlFitsSquareBoxesCentredInItsRectangle)
{
    CDARAColorBar bar;
    const CRect rect(10, 10, 130, 90);
    // The 20 default colours in five columns need four rows. Of 120 x 80, less the margins, that
    // leaves 112 / 5 = 22 pixels across and 72 / 4 = 18 down for a box, so the height limits the
    // square.
    ASSERT_TRUE(bar.CreateControl(&sink, rect, 555, 5));
    CRect placed;
    bar.GetWindowRect(&placed);
    // The rectangle was given in the parent's client coordinates, but GetWindowRect answers in
    // screen coordinates.
    sink.ScreenToClient(&placed);
    EXPECT_EQ(placed, rect);
    const CSize box = bar.GetBoxSize();
    EXPECT_EQ(box.cx, box.cy);
    EXPECT_EQ(bar.m_nCommandID, 555u);
    CRect client;
    bar.GetClientRect(&client);
    CRect all;
    for (int i = 0; i < bar.GetCount(); ++i) {
        const CRect r = bar.GetButton(i)->m_rect;
        // PtInRect leaves out the right and bottom edges, so it suits a box's first pixel; a box's
        // right and bottom lie one past its last pixel and may equal the client edge.
        EXPECT_TRUE(client.PtInRect(r.TopLeft()) && r.right <= client.right && r.bottom <= client.bottom) << i;
        all.UnionRect(all, r);
    }
    // Centred: the space left and right differs by at most one pixel.
    EXPECT_LE(std::abs((all.left - client.left) - (client.right - all.right)), 1);
    // An odd remainder cannot be halved: 5 spare pixels become 2 and 3, hence the tolerance of
    // one.
    EXPECT_LE(std::abs((all.top - client.top) - (client.bottom - all.bottom)), 1);
    // A chosen box goes to the dialog as the control's command.
    const CPoint at = bar.GetButton(3)->m_rect.CenterPoint();
    bar.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
    ASSERT_EQ(sink.m_commands.size(), 1u);
    EXPECT_EQ(sink.m_commands[0], 555u);
}

// A rectangle too small for any box: the search shrinks the boxes until the
// bar is smaller than the rectangle, then takes one pixel more off each side.
// 20 colours in 5 columns and 4 rows, margins 4: a height of 8 + 4 x 0 and a
// width of 8 + 5 x 0 are the first below 10, so the boxes end at -1 x -1.
TEST_F(ColorBarTest, AControlTooSmallForItsBoxesShrinksThemAsTheSearchGoes)
{
    CDARAColorBar bar;
    // A rectangle this small does not make the creation fail.
    ASSERT_TRUE(bar.CreateControl(&sink, CRect(0, 0, 10, 10), 556, 5));
    EXPECT_EQ(bar.GetBoxSize(), CSize(-1, -1));
}

TEST_F(ColorBarTest, WithoutAnUpdateHandlerTheBoxesAreEnabledOnlyForACommandTheFrameHandles)
{
    CDARAColorBar bar;
    Create(bar);
    bar.m_nCommandID = kColorCmd;  // the sink has no handler of any kind for it
    // At least one box must exist, or a bar without boxes would pass as wholly disabled.
    auto boxesDisabled = [&] {
        int disabled = 0, boxes = 0;
        for (int i = 0; i < bar.GetCount(); ++i) {
            if (CDARAToolBarColorButton* box = Button(bar, i)) {
                ++boxes;
                disabled += (box->m_nStyle & DARA_TBBS_DISABLED) != 0;
            }
        }
        return boxes > 0 && disabled == boxes;
    };
    // Both values must give the same result. FALSE goes first, so the disabled state seen in its
    // pass cannot be left over from the TRUE pass.
    for (BOOL disableIfNoHandler : {FALSE, TRUE}) {
        SCOPED_TRACE(disableIfNoHandler ? "disable if no handler" : "keep without handler");
        bar.OnUpdateCmdUI(&sink, disableIfNoHandler);
        EXPECT_TRUE(boxesDisabled());
    }
}

TEST_F(ColorBarTest, AControlKeepsItsSizeInLargeIconsModeAndTakesItsDialogsLook)
{
    // A dialog with the library look.
    alignas(4) WORD dialogTemplate[] = {LOWORD(WS_POPUP), HIWORD(WS_POPUP), 0, 0, 0, 0, 0, 200, 150, 0, 0, 0};
    CDARADialog dialog(0u);
    // The words form a DLGTEMPLATE: style, extended style, no controls, the position, a size of
    // 200 x 150 dialog units, then an empty menu, class and title. The structure must be aligned
    // to a DWORD.
    ASSERT_TRUE(dialog.CreateIndirect(reinterpret_cast<LPCDLGTEMPLATEW>(dialogTemplate), &sink));
    dialog.EnableVisualManagerStyle(TRUE);
    CDARAToolBar plain;  // a toolbar follows the mode
    const CSize small = plain.GetButtonSize();
    CDARAToolBar::SwitchLargeIcons(TRUE);
    const CSize large = plain.GetButtonSize();
    CDARAColorBar bar;
    // The result is kept and checked after large icons are off again: a failing ASSERT returns at
    // once and would leave the shared mode on for later tests.
    const BOOL created = bar.CreateControl(&dialog, CRect(10, 10, 130, 90), 556, 5);
    const CSize controlSize = bar.GetButtonSize();
    CDARAToolBar::SwitchLargeIcons(FALSE);
    ASSERT_TRUE(created);
    // If the mode did not change a plain toolbar, the comparison that follows would prove nothing.
    ASSERT_NE(small, large);
    EXPECT_EQ(small, controlSize) << "the large-icons mode leaves the control alone";
    EXPECT_TRUE(bar.m_bVisualManagerStyle);
    bar.DestroyWindow();
    dialog.DestroyWindow();
}

}  // namespace
}  // namespace colortest
