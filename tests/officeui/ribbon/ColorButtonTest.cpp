// The colour button: its palette and document colours by index, the popup
// with the automatic and other-colours entries around five columns of
// boxes, a pick setting every copy's colour and sending the command, and
// the colour bar under its image.
#include "RibbonFixtures.h"

#include "UiHarness.h"
#include "officeui/controls/DARAColorButton.h"
#include "officeui/foundation/DARAVisualManager.h"
#include "officeui/ribbon/DARARibbonPanelMenu.h"
#include "officeui/toolbars/DARAColorBar.h"
#include "officeui/toolbars/DARAToolBar.h"
#include "tests/officeui/LookRestorer.h"

#include <cstdlib>
#include <vector>

using ribbontest::RibbonFrameTest;

namespace {

// RGB() leaves the top byte zero, so this value can't equal a colour built with it; the tests use
// it for a button that has no colour of its own.
const COLORREF kAutomatic = (COLORREF)-1;

// Fixture with one ribbon colour button, command 7500, that starts red and has navy as its
// automatic colour. The colour dialog is swapped for Pick, so a test decides through s_picked what
// the dialog answers and reads from s_pickCalls and s_initial how it was asked.
class ColorButtonTest : public RibbonFrameTest {
protected:
    void SetUp() override
    {
        // The base set-up has to come first, because bar and frame are used straight after it.
        RibbonFrameTest::SetUp();
        CDARARibbonCategory* home = bar->AddCategory(L"Home", 0, 0, CSize(16, 16), CSize(32, 32));
        // Red differs from the automatic navy, so the automatic entry starts unchecked and a copy
        // that was left alone can be told from one that took a pick.
        colour = new CDARARibbonColorButton(7500, L"Colour", FALSE, -1, -1, RGB(255, 0, 0));
        colour->EnableAutomaticButton(L"Automatic", RGB(0, 0, 128));
        colour->EnableOtherButton(L"More Colours...");
        home->AddPanel(L"Font")->Add(colour);
        frame->ShowWindow(SW_SHOWNA);
        frame->RecalcLayout();
        // Statics outlive a test, so an earlier test's pick or count would leak into this one.
        // s_initial needs no reset, as it is read only after Pick has set it.
        s_picked = 0;
        s_pickCalls = 0;
        // The hook is a static shared by all colour buttons, so the old pointer is kept before it
        // is replaced and put back in TearDown.
        saved = CDARARibbonColorButton::s_pfnPickColor;
        CDARARibbonColorButton::s_pfnPickColor = Pick;
    }
    void TearDown() override
    {
        CDARARibbonColorButton::s_pfnPickColor = saved;
        // A failed ASSERT leaves a test early, possibly with its popup still open. Popups are
        // closed here while the frame and the ribbon still exist; the loop ends once no menu is
        // active.
        while (CDARARibbonPanelMenu* open = CDARARibbonPanelMenu::GetActive())
            open->CloseMenu();
        RibbonFrameTest::TearDown();
    }
    // Answers in place of the colour dialog. With s_picked at 0 it acts as a cancel: it returns
    // FALSE and leaves chosen untouched. Black is also 0, so a test can't have black picked this
    // way.
    static BOOL Pick(COLORREF init, CWnd*, COLORREF& chosen)
    {
        ++s_pickCalls;
        s_initial = init;
        if (!s_picked)
            return FALSE;
        chosen = s_picked;
        return TRUE;
    }
    // Drops the button's popup down and returns the panel inside it, or null if no popup became
    // active. The tests call it again after a popup has closed and look the boxes and entries up
    // afresh in the new panel.
    CDARARibbonPanel* Open()
    {
        colour->OnShowPopupMenu();
        CDARARibbonPanelMenu* popup = CDARARibbonPanelMenu::GetActive();
        return popup ? popup->GetRibbonMenuBar()->GetPanel() : nullptr;
    }
    // Clicks the centre of an element with real mouse messages to the popup's menu bar. A popup
    // must be active and element must not be null. A pick closes the popup, so the panel and its
    // elements must not be used after this returns.
    void Click(CDARABaseRibbonElement* element)
    {
        CDARARibbonPanelMenuBar& menuBar = *CDARARibbonPanelMenu::GetActive()->GetRibbonMenuBar();
        const CPoint at = element->m_rect.CenterPoint();
        // The move comes first because it is what highlights the element under the pointer, as it
        // would be before a real press.
        menuBar.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(at.x, at.y));
        menuBar.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
        menuBar.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
    }
    // Finds a box by its colour index, not its position, since the panel also holds the entries
    // and the group captions. Null means there is no such box, which the document colours test
    // relies on.
    static CDARARibbonPaletteIcon* Box(CDARARibbonPanel* panel, int nIndex)
    {
        for (int i = 0; i < panel->GetCount(); ++i) {
            // DYNAMIC_DOWNCAST gives null for an element of another class, so entries and labels
            // are skipped.
            auto* icon = DYNAMIC_DOWNCAST(CDARARibbonPaletteIcon, panel->GetElement(i));
            if (icon && icon->m_nIndex == nIndex)
                return icon;
        }
        return nullptr;
    }
    // The popup's automatic or other-colours entry.
    static CDARARibbonColorMenuButton* Entry(CDARARibbonPanel* panel, int type)
    {
        for (int i = 0; i < panel->GetCount(); ++i) {
            auto* entry = DYNAMIC_DOWNCAST(CDARARibbonColorMenuButton, panel->GetElement(i));
            if (entry && entry->m_nButtonType == type)
                return entry;
        }
        return nullptr;
    }
    // Counts only labels with text. The main group's caption is empty and so is left out, which
    // makes the result the number of captions a user can read.
    static int CountLabels(CDARARibbonPanel* panel)
    {
        int labels = 0;
        for (int i = 0; i < panel->GetCount(); ++i)
            if (DYNAMIC_DOWNCAST(CDARARibbonLabel, panel->GetElement(i)) &&
                !panel->GetElement(i)->m_strText.IsEmpty())
                ++labels;
        return labels;
    }

    CDARARibbonColorButton* colour = nullptr;
    BOOL (*saved)(COLORREF, CWnd*, COLORREF&) = nullptr;
    // Static because Pick is called through a plain function pointer and has no fixture object to
    // reach.
    static COLORREF s_picked, s_initial;
    static int s_pickCalls;
};

COLORREF ColorButtonTest::s_picked = 0;
COLORREF ColorButtonTest::s_initial = 0;
int ColorButtonTest::s_pickCalls = 0;

}  // namespace

// Indices run through the main colours and then straight on into the document colours; anything
// outside both gives the automatic value. With 20 main and 2 document colours, 19 is the last main
// one, 20 and 21 are the document ones and 22 is past the end.
TEST(ColorButton, ColoursByIndexAreTheMainThenTheDocumentColours)
{
    CDARARibbonColorButton button(1, L"Colour", FALSE, -1, -1);
    EXPECT_EQ(kAutomatic, button.GetColor());
    // The stock default palette: black first, white last.
    ASSERT_EQ(20, button.m_Colors.GetSize());
    CArray<COLORREF, COLORREF> documents;
    documents.Add(RGB(1, 2, 3));
    documents.Add(RGB(4, 5, 6));
    button.SetDocumentColors(L"Document", documents);
    // The cases sit on both sides of each boundary, where an off-by-one would show.
    const struct {
        int index;
        COLORREF expected;
    } cases[] = {{-5, kAutomatic},   {-1, kAutomatic},       {0, RGB(0, 0, 0)}, {19, RGB(255, 255, 255)},
                 {20, RGB(1, 2, 3)}, {21, RGB(4, 5, 6)}, {22, kAutomatic}};
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, button.GetColorByIndex(c.index)) << c.index;
    // An empty palette leaves no main colours; owner groups keep theirs.
    CPalette empty;
    // A palette header with no entries; 0x300 is the version GDI expects in a LOGPALETTE.
    LOGPALETTE header{0x300, 0, {}};
    ASSERT_TRUE(empty.CreatePalette(&header));
    button.SetPalette(&empty);
    EXPECT_EQ(0, button.m_Colors.GetSize());
    // Document indices are counted from the end of the main colours, so with none left the first
    // document colour moves from index 20 to 0.
    EXPECT_EQ(RGB(1, 2, 3), button.GetColorByIndex(0));
    // With colour groups set, a null palette must not bring the twenty stock colours back, so the
    // list stays empty.
    button.m_bHasColorGroups = TRUE;
    button.SetPalette(nullptr);
    EXPECT_EQ(0, button.m_Colors.GetSize());
}

TEST(ColorButton, TheTooltipOfABoxIsItsHexColour)
{
    CDARARibbonColorButton button(1, L"Colour", FALSE, -1, -1);
    button.m_Colors.RemoveAll();
    // Three different components prove the red, green, blue order, and 0x0A proves that a single
    // digit is padded to two.
    button.m_Colors.Add(RGB(0xFF, 0x0A, 0xC3));
    CDARARibbonPaletteIcon box(&button, 0);
    EXPECT_STREQ(L"Hex={FF,0A,C3}", (LPCTSTR)button.GetIconToolTip(&box));
    // A colour the colour bar has a name for shows that name.
    CDARAColorBar::SetColorName(RGB(0xFF, 0x0A, 0xC3), L"Rose");
    EXPECT_STREQ(L"Rose", (LPCTSTR)button.GetIconToolTip(&box));
    // The names are set through static calls and would otherwise still be there for later tests.
    CDARAColorBar::ClearColorNames();
}

TEST_F(ColorButtonTest, TheEntriesShowTheDialogsIconAndTheAutomaticColour)
{
    CDARARibbonPanel* panel = Open();
    ASSERT_NE(nullptr, panel);
    auto* automatic = Entry(panel, CDARARibbonColorMenuButton::TypeAutomatic);
    auto* other = Entry(panel, CDARARibbonColorMenuButton::TypeOther);
    ASSERT_NE(nullptr, automatic);
    ASSERT_NE(nullptr, other);
    // Width of the image column at the left of an entry: the menu image, a margin on both sides
    // and 2 more pixels. The icon and the colour box are looked for only within it.
    const int column = CDARAToolBar::GetMenuImageSize().cx + 2 * CDARAVisualManager::GetInstance()->GetMenuImageMargin() + 2;
    for (CDARARibbonColorMenuButton* entry : {automatic, other}) {
        const CRect r = entry->m_rect;
        // The entry draws at its own place in the panel, not at the origin, so the canvas has to
        // reach to its right and bottom edges.
        uitest::DibCanvas canvas(r.right, r.bottom, RGB(255, 255, 255));
        entry->OnDraw(CDC::FromHandle(canvas.Dc()));
        const CRect image(r.left, r.top, r.left + column, r.bottom);
        if (entry == other) {
            // The icon's red quarter.
            EXPECT_GT(canvas.CountColor(image, RGB(0xE0, 0x30, 0x30)), 10);
        } else {
            // The automatic colour fills a square box.
            const RECT navy = canvas.BoundsOfColor(RGB(0, 0, 128));
            // Makes sure some navy was found before its bounds are measured; an empty rectangle
            // would pass the squareness check below.
            ASSERT_LT(navy.left, navy.right);
            EXPECT_TRUE(image.PtInRect(CPoint(navy.left, navy.top)));
            // One pixel of difference between width and height is allowed for rounding.
            EXPECT_LE(std::abs((navy.right - navy.left) - (navy.bottom - navy.top)), 1);
        }
    }
}

TEST_F(ColorButtonTest, ThePopupHasTheAutomaticEntryOnTopFiveColumnsOfBoxesAndTheOtherEntryBelow)
{
    CDARARibbonPanel* panel = Open();
    ASSERT_NE(nullptr, panel);
    EXPECT_TRUE(colour->IsDroppedDown());
    // The entries, the main group's empty caption and twenty boxes.
    ASSERT_EQ(23, panel->GetCount());
    // Both entries are looked up by type, as their position in the panel's element list is not
    // part of what is checked.
    auto* automatic = Entry(panel, CDARARibbonColorMenuButton::TypeAutomatic);
    auto* other = Entry(panel, CDARARibbonColorMenuButton::TypeOther);
    ASSERT_NE(nullptr, automatic);
    ASSERT_NE(nullptr, other);
    EXPECT_FALSE(automatic->IsChecked());  // the colour is red, not automatic
    CDARARibbonPaletteIcon* first = Box(panel, 0);
    ASSERT_NE(nullptr, first);
    // Twenty boxes in five columns make four rows: 0 to 4 on top, 15 to 19 at the bottom. So box 0
    // stands for the top edge of the grid and box 19 for its bottom edge.
    EXPECT_LE(automatic->m_rect.bottom, first->m_rect.top);
    EXPECT_GE(other->m_rect.top, Box(panel, 19)->m_rect.bottom);
    EXPECT_EQ(first->m_rect.top, Box(panel, 4)->m_rect.top);
    // Box 5 starts the second row: it lies right under box 0 with no gap between them.
    EXPECT_EQ(first->m_rect.bottom, Box(panel, 5)->m_rect.top);
    EXPECT_EQ(first->m_rect.left, Box(panel, 5)->m_rect.left);
    EXPECT_EQ(CSize(22, 22), first->m_rect.Size());
    // Box edges: the corner box starts its row and column.
    EXPECT_TRUE(first->m_bIsFirstInRow);
    EXPECT_TRUE(first->m_bIsFirstInColumn);
    EXPECT_FALSE(first->m_bIsLastInRow);
    EXPECT_TRUE(Box(panel, 19)->m_bIsLastInColumn);
    EXPECT_EQ(0, CountLabels(panel));
}

// Document boxes are numbered on from the twenty main ones, so two document colours become boxes
// 20 and 21 under a caption of their own.
TEST_F(ColorButtonTest, DocumentColoursAreAGroupOfTheOpeningTheyWereSetFor)
{
    CArray<COLORREF, COLORREF> documents;
    documents.Add(RGB(10, 20, 30));
    documents.Add(RGB(40, 50, 60));
    colour->SetDocumentColors(L"Document Colours", documents);
    CDARARibbonPanel* panel = Open();
    ASSERT_NE(nullptr, panel);
    EXPECT_EQ(1, CountLabels(panel));
    ASSERT_NE(nullptr, Box(panel, 21));
    EXPECT_GT(Box(panel, 20)->m_rect.top, Box(panel, 19)->m_rect.top);
    colour->ClosePopupMenu();
    // Closing takes the document boxes out of the count again, from 22 back to 20, so they don't
    // add up from one opening to the next.
    EXPECT_EQ(20, colour->m_nIcons);
    colour->m_DocumentColors.RemoveAll();
    panel = Open();
    ASSERT_NE(nullptr, panel);
    EXPECT_EQ(0, CountLabels(panel));
    EXPECT_EQ(nullptr, Box(panel, 20));
}

TEST_F(ColorButtonTest, APickSetsTheColourOfEveryCopyClosesThePopupAndSendsTheCommand)
{
    // Putting the command on the quick access toolbar gives the ribbon a second element with the
    // same ID, hence two copies below.
    CList<UINT, UINT> qat;
    qat.AddTail(7500u);
    bar->SetQuickAccessCommands(qat, FALSE);
    CDARARibbonElementArray copies;
    bar->GetElementsByID(7500, copies);
    ASSERT_EQ(2, copies.GetSize());
    CDARARibbonPanel* panel = Open();
    ASSERT_NE(nullptr, panel);
    Click(Box(panel, 12));
    EXPECT_EQ(nullptr, CDARARibbonPanelMenu::GetActive());
    EXPECT_FALSE(colour->IsDroppedDown());
    // The expected colour is read from the button's own palette, so the test doesn't depend on
    // which colour stands at index 12.
    const COLORREF picked = colour->m_Colors[12];
    EXPECT_EQ(picked, colour->GetColor());
    for (INT_PTR i = 0; i < copies.GetSize(); ++i)
        EXPECT_EQ(picked, static_cast<CDARARibbonColorButton*>(copies[i])->GetColor());
    // The command need not have reached the frame when the click returns, so messages are pumped
    // until it is recorded or the time runs out.
    EXPECT_TRUE(uitest::PumpUntil([&] { return !frame->m_commands.empty(); }, 2000));
    EXPECT_EQ(std::vector<UINT>{7500}, frame->m_commands);
}

// A picker control borrows the ribbon button's palette. While they are linked, a pick goes to the
// picker and to the button whose palette is shown, but isn't spread to the other ribbon copies as
// an ordinary pick is.
TEST_F(ColorButtonTest, APaletteHostedInAColourPickerButtonHandsItsPicksToThatButton)
{
    CList<UINT, UINT> qat;
    qat.AddTail(7500u);
    bar->SetQuickAccessCommands(qat, FALSE);
    CDARARibbonElementArray copies;
    bar->GetElementsByID(7500, copies);
    ASSERT_EQ(2, copies.GetSize());
    CDARAColorButton picker;
    ASSERT_TRUE(picker.Create(L"", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(10, 150, 70, 190), frame, 0x7601));
    picker.SetColorGallery(colour);
    // Linking the palette doesn't hand over the ribbon button's red.
    EXPECT_EQ(kAutomatic, picker.GetColor());

    // Space and the down arrow open the palette; other keys do not.
    const struct {
        UINT key;
        bool opens;
    } keys[] = {{VK_RIGHT, false}, {VK_SPACE, true}, {VK_DOWN, true}};
    for (const auto& k : keys) {
        picker.SendMessage(WM_KEYDOWN, k.key, 0);
        EXPECT_EQ(k.opens, CDARARibbonPanelMenu::GetActive() != nullptr) << k.key;
        // Closed after each key, so that the next one is tested with no popup open.
        while (CDARARibbonPanelMenu* open = CDARARibbonPanelMenu::GetActive())
            open->CloseMenu();
    }
    // A press takes the focus and opens it.
    picker.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 20));
    EXPECT_EQ(picker.GetSafeHwnd(), ::GetFocus());
    CDARARibbonPanelMenu* popup = CDARARibbonPanelMenu::GetActive();
    ASSERT_NE(nullptr, popup);
    CDARARibbonPanel* panel = popup->GetRibbonMenuBar()->GetPanel();
    Click(Box(panel, 12));
    const COLORREF picked = colour->m_Colors[12];
    EXPECT_EQ(picked, colour->GetColor());
    // The button takes the colour and shows it; the ribbon's copies keep theirs.
    EXPECT_EQ(picked, picker.GetColor());
    for (INT_PTR i = 0; i < copies.GetSize(); ++i) {
        // The button that hosts the palette did take the pick, so only the other copy is expected
        // to be red still.
        if (copies[i] != colour) {
            EXPECT_EQ(RGB(255, 0, 0), static_cast<CDARARibbonColorButton*>(copies[i])->GetColor());
        }
    }
    // Forces the pending repaint now, so that the pixel read below shows the new colour.
    picker.UpdateWindow();
    {
        CClientDC dc(&picker);
        // The control is 60 by 40, so this is its centre.
        EXPECT_EQ(picked, dc.GetPixel(30, 20));
    }
    // Unlinked before the picker goes away: the ribbon button outlives this local object and would
    // be left with a dangling m_pParentControl.
    picker.SetColorGallery(nullptr);
    EXPECT_EQ(nullptr, colour->m_pParentControl);
    picker.DestroyWindow();
}

TEST_F(ColorButtonTest, TheAutomaticEntryClearsTheColourAndTheOtherEntryAsksTheDialog)
{
    CDARARibbonPanel* panel = Open();
    Click(Entry(panel, CDARARibbonColorMenuButton::TypeAutomatic));
    EXPECT_EQ(nullptr, CDARARibbonPanelMenu::GetActive());
    EXPECT_EQ(kAutomatic, colour->GetColor());
    // GetColor keeps the automatic value while GetShownColor turns it into the real navy to
    // display.
    EXPECT_EQ(RGB(0, 0, 128), colour->GetShownColor());
    EXPECT_TRUE(uitest::PumpUntil([&] { return !frame->m_commands.empty(); }, 2000));
    EXPECT_EQ(std::vector<UINT>{7500}, frame->m_commands);

    // A cancelled dialog changes nothing and sends nothing.
    frame->m_commands.clear();
    panel = Open();
    ASSERT_TRUE(Entry(panel, CDARARibbonColorMenuButton::TypeAutomatic)->IsChecked());
    Click(Entry(panel, CDARARibbonColorMenuButton::TypeOther));
    EXPECT_EQ(1, s_pickCalls);
    // The dialog starts from the shown navy; the automatic value itself is no colour a dialog
    // could select.
    EXPECT_EQ(RGB(0, 0, 128), s_initial);
    EXPECT_EQ(nullptr, CDARARibbonPanelMenu::GetActive());
    EXPECT_EQ(kAutomatic, colour->GetColor());
    // The condition is never met, so this simply pumps for the full time and gives a command sent
    // by mistake the chance to arrive before the check.
    uitest::PumpUntil([] { return false; }, 50);
    EXPECT_TRUE(frame->m_commands.empty());

    s_picked = RGB(12, 34, 56);
    panel = Open();
    Click(Entry(panel, CDARARibbonColorMenuButton::TypeOther));
    EXPECT_EQ(RGB(12, 34, 56), colour->GetColor());
    // Checked without pumping, unlike after a pick from the boxes: here the command must already
    // have arrived when the click returns.
    EXPECT_EQ(std::vector<UINT>{7500}, frame->m_commands);  // sent at once
}

TEST(ColorButton, TheBarUnderTheImageShowsTheColourAndABorderWhileAutomatic)
{
    uitest::DibCanvas surface(40, 40);
    CDC* pDC = CDC::FromHandle(surface.Dc());
    CDARARibbonColorButton button(1, L"Colour", FALSE, -1, -1, RGB(200, 30, 40));
    // No layout runs for this button, so its rectangle is set by hand.
    button.m_rect = CRect(0, 0, 21, 24);  // odd width: the bar is not shifted
    const CRect image(4, 4, 20, 20);
    pDC->FillSolidRect(0, 0, 40, 40, RGB(255, 255, 255));
    button.DrawImage(pDC, CDARABaseRibbonElement::ImageSmall, image);
    // The bar: the last five rows of the image rectangle, bottom excluded.
    EXPECT_EQ(RGB(200, 30, 40), surface.Pixel(12, 17));
    EXPECT_EQ(RGB(200, 30, 40), surface.Pixel(4, 16));
    EXPECT_EQ(RGB(255, 255, 255), surface.Pixel(12, 20));

    button.SetColor(kAutomatic);
    button.m_ColorAutomatic = RGB(0, 0, 255);
    button.m_bAutomaticButtonBorder = TRUE;
    // The surface is wiped before each drawing, or the bar from the one before could pass for the
    // new result.
    pDC->FillSolidRect(0, 0, 40, 40, RGB(255, 255, 255));
    button.DrawImage(pDC, CDARABaseRibbonElement::ImageSmall, image);
    // Column 4 is the left edge of the bar, where the grey border is; column 12 below is well
    // inside and shows the automatic colour.
    EXPECT_EQ(RGB(197, 197, 197), surface.Pixel(4, 17));
    EXPECT_EQ(RGB(0, 0, 255), surface.Pixel(12, 17));

    button.m_bSimpleButtonLook = TRUE;
    pDC->FillSolidRect(0, 0, 40, 40, RGB(255, 255, 255));
    button.DrawImage(pDC, CDARABaseRibbonElement::ImageSmall, image);
    // The simple look draws no bar, so the white background is still there.
    EXPECT_EQ(RGB(255, 255, 255), surface.Pixel(12, 17));
}

TEST_F(ColorButtonTest, TheArrowsMoveThroughTheBoxesAsTheyStandAndEnterPicks)
{
    CDARARibbonPanel* panel = Open();
    ASSERT_NE(nullptr, panel);
    auto key = [](UINT nChar) { CDARARibbonPanelMenu::GetActive()->SendMessage(WM_KEYDOWN, nChar); };
    // Gives the index of the highlighted box, or -1 when the highlight is on something else or
    // nowhere.
    auto highlighted = [panel] {
        auto* box = DYNAMIC_DOWNCAST(CDARARibbonPaletteIcon, panel->GetHighlighted());
        return box ? box->m_nIndex : -1;
    };
    key(VK_HOME);
    EXPECT_EQ(Entry(panel, CDARARibbonColorMenuButton::TypeAutomatic), panel->GetHighlighted());
    key(VK_DOWN);
    // Only the row is checked, because which of its boxes is reached from the wide entry above is
    // left open.
    EXPECT_GE(highlighted(), 0);  // a box of the first row
    EXPECT_LT(highlighted(), 5);
    // From the first box the arrows go to its neighbours in the grid.
    const CPoint at = Box(panel, 0)->m_rect.CenterPoint();
    // The pointer sets a known starting point, as the steps below need to begin at box 0.
    CDARARibbonPanelMenu::GetActive()->GetRibbonMenuBar()->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(at.x, at.y));
    ASSERT_EQ(0, highlighted());
    // Left and right change the index by 1, up and down by the five columns: 0, 1, 6, 11, 10, 5.
    const struct {
        UINT key;
        int box;
    } steps[] = {{VK_RIGHT, 1}, {VK_DOWN, 6}, {VK_DOWN, 11}, {VK_LEFT, 10}, {VK_UP, 5}};
    for (const auto& step : steps) {
        key(step.key);
        EXPECT_EQ(step.box, highlighted()) << step.key;
    }
    key(VK_RETURN);
    EXPECT_EQ(nullptr, CDARARibbonPanelMenu::GetActive());
    EXPECT_EQ(colour->m_Colors[5], colour->GetColor());
    EXPECT_TRUE(uitest::PumpUntil([&] { return !frame->m_commands.empty(); }, 2000));
    EXPECT_EQ(std::vector<UINT>{7500}, frame->m_commands);
}

namespace {

// Records the button, icon and colour of each colour box the look is asked for.
class PaletteBoxLook : public CDARAVisualManager {
    // The look is handed over as a run-time class, which must therefore be able to create the
    // object.
    DECLARE_DYNCREATE(PaletteBoxLook)
public:
    struct Call {
        CDARARibbonColorButton* button;
        CDARARibbonPaletteIcon* icon;
        COLORREF color;
        BOOL checked;
    };
    // Only records the call and draws nothing, so the tests judge the arguments and not the
    // pixels.
    void OnDrawRibbonColorPaletteBox(CDC*, CDARARibbonColorButton* pColorButton, CDARARibbonPaletteIcon* pIcon,
                                     COLORREF color, CRect, BOOL, BOOL, BOOL, BOOL bIsChecked, BOOL) override
    {
        s_calls.push_back({pColorButton, pIcon, color, bIsChecked});
    }
    // Static, so that the test can read the calls without having the look object at hand.
    static std::vector<Call> s_calls;
};
IMPLEMENT_DYNCREATE(PaletteBoxLook, CDARAVisualManager)
std::vector<PaletteBoxLook::Call> PaletteBoxLook::s_calls;

}  // namespace

TEST_F(ColorButtonTest, TheLookDrawsEachBoxKnowingItsButtonAndIcon)
{
    const LookRestorer restoreLook(RUNTIME_CLASS(PaletteBoxLook));
    CDARARibbonPanel* panel = Open();
    ASSERT_NE(nullptr, panel);
    CDARARibbonPaletteIcon* box = Box(panel, 3);
    ASSERT_NE(nullptr, box);
    uitest::DibCanvas surface(60, 60);
    CDC* pDC = CDC::FromHandle(surface.Dc());
    // Opening the popup may already have painted its boxes through this look; those calls must not
    // be counted.
    PaletteBoxLook::s_calls.clear();
    // No colour is given here, so the button has to find it from index 3 itself.
    colour->OnDrawPaletteIcon(pDC, CRect(0, 0, 22, 22), 3, box, (COLORREF)-1);
    // Index -1 without an icon must give the automatic navy, even though the button's current
    // colour is red.
    colour->OnDrawPaletteIcon(pDC, CRect(0, 0, 22, 22), -1, nullptr, (COLORREF)-1);
    ASSERT_EQ(2u, PaletteBoxLook::s_calls.size());
    EXPECT_EQ(colour, PaletteBoxLook::s_calls[0].button);
    EXPECT_EQ(box, PaletteBoxLook::s_calls[0].icon);
    EXPECT_EQ(colour->GetColorByIndex(3), PaletteBoxLook::s_calls[0].color);
    // The automatic entry's box: no icon, the automatic colour.
    EXPECT_EQ(colour, PaletteBoxLook::s_calls[1].button);
    EXPECT_EQ(nullptr, PaletteBoxLook::s_calls[1].icon);
    EXPECT_EQ(RGB(0, 0, 128), PaletteBoxLook::s_calls[1].color);
}
