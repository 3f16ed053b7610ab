// Element texts, mnemonics, size-mode steps and command sending.
#include "RibbonFixtures.h"

#include "officeui/foundation/DARADCPainter.h"
#include "officeui/foundation/DARAGlobals.h"
#include "officeui/toolbars/DARAToolBar.h"
#include "officeui/toolbars/DARAUserTools.h"
#include "tests/officeui/LookRestorer.h"

using ribbontest::FixedElement;

// The text is split at the first newline only: "A\nB\nC" gives the label "A" and the keys "B\nC",
// so a second newline stays in the keys. The label loses its outer spaces, and a null text is
// accepted and leaves both strings empty.
TEST(RibbonElement, SetTextSplitsKeysAndTrimsTheLabel)
{
    struct Case {
        const wchar_t* text;
        const wchar_t* label;
        const wchar_t* keys;
    } cases[] = {
        {L"  Paste \nV", L"Paste", L"V"},
        {L"Copy", L"Copy", L""},
        {nullptr, L"", L""},
        {L"A\nB\nC", L"A", L"B\nC"},
    };
    for (const Case& c : cases) {
        FixedElement e;
        e.SetText(c.text);
        EXPECT_STREQ(c.label, (LPCTSTR)e.m_strText);
        EXPECT_STREQ(c.keys, (LPCTSTR)e.m_strKeys);
    }
}

// A single ampersand marks the key and is dropped from the label, while a doubled one stands for a
// literal ampersand. That is why "A && B" has no key, and neither does "End&", where no character
// follows the mark.
TEST(RibbonElement, MnemonicsAreStrippedAndFound)
{
    EXPECT_STREQ(L"Save & Close", (LPCTSTR)CDARABaseRibbonElement::StripMnemonics(L"&Save && Close"));
    EXPECT_STREQ(L"x", (LPCTSTR)CDARABaseRibbonElement::MnemonicKey(L"E&xit"));
    EXPECT_STREQ(L"", (LPCTSTR)CDARABaseRibbonElement::MnemonicKey(L"A && B"));
    EXPECT_STREQ(L"", (LPCTSTR)CDARABaseRibbonElement::MnemonicKey(L"End&"));
}

TEST(RibbonElement, SizeStepsFollowTheAvailableModes)
{
    // The element starts large and passes through the intermediate mode on its way to compact. The
    // two flags exclude each other, so the step to compact must also clear m_bIntermediateMode.
    FixedElement full;
    EXPECT_TRUE(full.ChangeSizeStep(TRUE));
    EXPECT_TRUE(full.m_bIntermediateMode);
    EXPECT_TRUE(full.ChangeSizeStep(TRUE));
    EXPECT_TRUE(full.m_bCompactMode);
    EXPECT_FALSE(full.m_bIntermediateMode);
    // A shrink at the smallest size still returns TRUE, so the result does not tell a caller that
    // the size changed. CanShrink is the call that does.
    EXPECT_TRUE(full.ChangeSizeStep(TRUE));  // compact stays compact
    EXPECT_FALSE(full.CanShrink());
    // Growing undoes only the step from compact to intermediate. The next step returns FALSE, so
    // these steps alone do not bring the element back to large.
    EXPECT_TRUE(full.ChangeSizeStep(FALSE));
    EXPECT_TRUE(full.m_bIntermediateMode);
    EXPECT_FALSE(full.ChangeSizeStep(FALSE));  // intermediate does not grow

    // With an empty middle size the shrink fails and the element stays large. It does not skip
    // ahead to the 20 by 20 size.
    FixedElement noLabel(CSize(40, 60), CSize(0, 0), CSize(20, 20));
    EXPECT_FALSE(noLabel.ChangeSizeStep(TRUE));
    EXPECT_TRUE(noLabel.IsLarge());
}

TEST(RibbonElement, InitialModeInAGroupIsCompact)
{
    CDARARibbonButtonsGroup group;
    auto* child = new FixedElement;
    group.AddButton(child);
    // The same call with the same argument returns TRUE both times but ends differently: the child
    // of a group becomes compact, the lone element stays large.
    EXPECT_TRUE(child->SetInitialMode(FALSE));
    EXPECT_TRUE(child->m_bCompactMode);
    FixedElement alone;
    EXPECT_TRUE(alone.SetInitialMode(FALSE));
    EXPECT_TRUE(alone.IsLarge());
}

TEST(RibbonElement, CopiesPointAtTheRootAndQuickAccessRanges)
{
    FixedElement root, first, second;
    first.SetOriginal(&root);
    // The order matters: first already has its original when second is given first, so second
    // resolves to root and not to the copy in between.
    second.SetOriginal(&first);
    EXPECT_EQ(&root, second.m_pOriginal);

    // Zero and -1 are refused along with several reserved ids. One boundary is pinned exactly:
    // 0xE10F is allowed and 0xE110, the next id, is not.
    struct Case {
        UINT id;
        BOOL allowed;
    } cases[] = {{0, FALSE}, {(UINT)-1, FALSE}, {0xE110, FALSE}, {0xF000, FALSE}, {0xE215, FALSE},
                 {0xFF00, FALSE}, {100, TRUE}, {0xE10F, TRUE}};
    for (const Case& c : cases) {
        FixedElement e;
        e.SetID(c.id);
        EXPECT_EQ(c.allowed, e.CanBeAddedToQuickAccessToolBar()) << c.id;
    }
}

TEST(RibbonElement, TheUserToolsCommandStaysOffTheQuickAccessToolbar)
{
    CDARAUserToolsManager tools(700, 710, 719);
    // From here the manager's first number, 700, is reserved, while its neighbour 701 is not.
    DARASetUserToolsManager(&tools);
    FixedElement placeholder, other;
    placeholder.SetID(700);
    other.SetID(701);
    EXPECT_FALSE(placeholder.CanBeAddedToQuickAccessToolBar());
    EXPECT_TRUE(other.CanBeAddedToQuickAccessToolBar());
    // Clearing the pointer sets up the last check and also keeps the global from pointing at a
    // local object once the test has ended.
    DARASetUserToolsManager(nullptr);
    EXPECT_TRUE(placeholder.CanBeAddedToQuickAccessToolBar()) << "no manager, no reserved command";
}

// A list box for the customisation rows.
class RibbonElementList : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_list.Create(WS_POPUP | LBS_HASSTRINGS, CRect(0, 0, 200, 200), nullptr, 0)); }
    void TearDown() override
    {
        m_list.DestroyWindow();
        // The list of barred commands is static, so a command left in it would stay barred in
        // later tests.
        CDARAToolBar::s_barredCommands.clear();
    }
    CListBox m_list;
};

TEST_F(RibbonElementList, AnUnpermittedCommandTakesNoRoomAndNoRow)
{
    CDARAToolBar::s_barredCommands.push_back(120);
    ribbontest::MeasureDC dc;
    FixedElement barred;
    barred.SetID(120);
    FixedElement allowed;
    allowed.SetID(121);
    struct Mode {
        BOOL intermediate, compact;
    } modes[] = {{FALSE, FALSE}, {TRUE, FALSE}, {FALSE, TRUE}};
    // Both elements pass through the same three modes. The permitted one is the control: it shows
    // that an empty size comes from the permission and not from the mode.
    for (const Mode& m : modes) {
        barred.m_bIntermediateMode = allowed.m_bIntermediateMode = m.intermediate;
        barred.m_bCompactMode = allowed.m_bCompactMode = m.compact;
        EXPECT_EQ(CSize(0, 0), barred.GetSize(dc.Get())) << m.intermediate << m.compact;
        EXPECT_NE(CSize(0, 0), allowed.GetSize(dc.Get())) << m.intermediate << m.compact;
    }
    // AddToListBox returns the index of the new row, or -1 when it adds none. The permitted
    // element then gets index 0, so the refused one left nothing behind.
    EXPECT_EQ(-1, barred.AddToListBox(&m_list, FALSE));
    EXPECT_EQ(0, m_list.GetCount());
    EXPECT_EQ(0, allowed.AddToListBox(&m_list, FALSE));
}

// All three buttons share id 130, so only the menu tells them apart. The search for an existing
// row has to pass over row 0, which opens a menu, and stop at row 1.
TEST_F(RibbonElementList, OnlyARowWithoutAMenuStandsForItsCommand)
{
    CDARARibbonButton withMenu(130, L"Paste", 0, 0);
    withMenu.AddSubItem(new CDARARibbonButton(131, L"Special"));
    CDARARibbonButton plain(130, L"Paste", 0, 0);
    CDARARibbonButton again(130, L"Paste", 0, 0);
    EXPECT_EQ(0, withMenu.AddToListBox(&m_list, FALSE));
    EXPECT_EQ(1, plain.AddToListBox(&m_list, FALSE)) << "the row above opens a menu";
    EXPECT_EQ(-1, again.AddToListBox(&m_list, FALSE)) << "the plain row already lists the command";
    EXPECT_EQ(2, m_list.GetCount());
}

TEST(RibbonElement, APressedElementOrAHotMenuItemIsFocusedToAccessibility)
{
    // Being pressed is enough for focus in or out of a menu, but a highlight counts only in menu
    // mode, as the third and fourth rows show.
    const struct {
        BOOL pressed, highlighted, inMenu, focused;
    } cases[] = {{FALSE, FALSE, FALSE, FALSE}, {TRUE, FALSE, FALSE, TRUE},  {FALSE, TRUE, FALSE, FALSE},
                 {FALSE, TRUE, TRUE, TRUE},    {TRUE, FALSE, TRUE, TRUE}};
    for (const auto& c : cases) {
        // The three flags are packed into one decimal number for the failure message: a
        // highlighted menu item that is not pressed reads 11, a pressed one without highlight 101.
        SCOPED_TRACE(c.pressed * 100 + c.highlighted * 10 + c.inMenu);
        FixedElement e;
        e.SetText(L"Paste");
        e.m_bIsPressed = c.pressed;
        e.m_bIsHighlighted = c.highlighted;
        e.m_bMenuMode = c.inMenu;
        CDARAAccessibilityData data;
        ASSERT_TRUE(e.SetACCData(nullptr, data));
        EXPECT_EQ(c.inMenu ? ROLE_SYSTEM_MENUITEM : ROLE_SYSTEM_PUSHBUTTON, data.m_nAccRole);
        EXPECT_EQ(STATE_SYSTEM_FOCUSABLE | (c.focused ? STATE_SYSTEM_FOCUSED : 0), data.m_bAccState);
    }
}

// The answer depends on the two image indexes: a large one must be set and the small one must be
// -1. An icon changes nothing, as the second and fourth rows show.
TEST(RibbonElement, AButtonWithALargeImageOnlyIsAlwaysLarge)
{
    const HICON icon = ::LoadIconW(nullptr, IDI_APPLICATION);
    const struct {
        int small, large;
        HICON icon;
        BOOL alwaysLarge;
    } cases[] = {{-1, 3, nullptr, TRUE}, {-1, 3, icon, TRUE}, {2, 3, nullptr, FALSE}, {-1, -1, icon, FALSE}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.small << "," << c.large << (c.icon ? " icon" : ""));
        CDARARibbonButton button(10, L"Paste", c.icon);
        // The indexes are overwritten after construction, so each row tests exactly its own pair
        // whatever the constructor chose.
        button.m_nSmallImageIndex = c.small;
        button.m_nLargeImageIndex = c.large;
        EXPECT_EQ(c.alwaysLarge, button.IsAlwaysLarge());
    }
}

TEST(RibbonElement, AButtonRefusesASubItemOutsideItsRange)
{
    CDARARibbonButton button(10, L"Paste", 0, 0);
    auto* item = new CDARARibbonButton(11, L"Special");
    // Position 2 lies past the end of an empty list. The refusal leaves the item with the caller,
    // which is why the same pointer can be added again below.
    EXPECT_FALSE(button.AddSubItem(item, 2));
    EXPECT_EQ(0, button.GetSubItemCount());
    EXPECT_TRUE(button.AddSubItem(item, 0));  // now the button owns it
    auto* separator = new CDARARibbonSeparator;
    EXPECT_TRUE(button.AddSubItem(separator));
    // AddSubItem turns a separator horizontal, since the items of a menu lie one above the other.
    EXPECT_TRUE(separator->m_bIsHorizontal);
    EXPECT_TRUE(button.HasMenu());
    EXPECT_EQ(item, button.FindByID(11));
}

namespace {

// A look whose bars' fade colour the test sets, and that shadows hot images.
class FadeLook : public CDARAVisualManager {
    DECLARE_DYNCREATE(FadeLook)
public:
    FadeLook() { m_bShadowHotImages = TRUE; }
    COLORREF GetToolbarFadeColor() override { return s_fade; }
    // Static because the look is made from its runtime class and the test holds no pointer to the
    // object.
    static COLORREF s_fade;
};
IMPLEMENT_DYNCREATE(FadeLook, CDARAVisualManager)
COLORREF FadeLook::s_fade = RGB(150, 0, 0);

}  // namespace

TEST(RibbonButtonsGroup, ACopyOfItsImagesMadeBeforeAColourChangeIsMadeAgainWhenItDraws)
{
    // Declared before restoreColours, so its destructor runs last: the system colours are updated
    // first, and the look is dealt with after that.
    const LookRestorer restoreLook(RUNTIME_CLASS(FadeLook));
    struct RestoreColours {
        ~RestoreColours() { DARAGlobals().UpdateSysColors(); }
    } restoreColours;
    // Fixed so that both draws run at the same depth whatever the display uses. It is set again
    // after UpdateSysColors below for the same reason.
    DARAGlobals().m_nBitsPerPixel = 32;
    // A 24-bit image: a red square on the transparent magenta.
    BITMAPINFO info = {};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), 16, 16, 1, 24};
    LPVOID bits = nullptr;
    HBITMAP bmp = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_NE(nullptr, bmp);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            // Sixteen pixels of three bytes make 48, a multiple of four, so the rows need no
            // padding. The bytes run blue, green, red. A positive height stores the rows bottom
            // up, which does not matter here because the square is symmetrical.
            BYTE* p = static_cast<BYTE*>(bits) + y * 48 + x * 3;
            const bool inside = x >= 4 && x < 12 && y >= 4 && y < 12;
            p[0] = inside ? 0 : 255;
            p[1] = 0;
            p[2] = 255;
        }
    CDARARibbonButtonsGroup group;
    group.m_Images.SetImageSize(CSize(16, 16));
    group.m_Images.SetMapTo3DColors(FALSE);
    group.m_Images.SetTransparentColor(RGB(255, 0, 255));
    ASSERT_EQ(0, group.m_Images.AddImage(bmp, TRUE));
    ::DeleteObject(bmp);
    auto* button = new CDARARibbonButton(10, L"", 0);
    group.AddButton(button);

    // The shadow a hot image casts, as the strip draws it.
    auto shadowAt = [&](CDARAImageStrip& strip) {
        uitest::DibCanvas canvas(20, 20, RGB(0, 255, 0));
        CDC* dc = CDC::FromHandle(canvas.Dc());
        CDARAImageDrawInfo drawInfo;
        EXPECT_TRUE(strip.PrepareDrawing(drawInfo, CSize(0, 0), FALSE));
        strip.DrawImage(dc, 0, 0, 0, FALSE, FALSE, FALSE, TRUE, FALSE);
        strip.EndDrawing(drawInfo);
        return canvas.Pixel(8, 8);
    };
    uitest::DibCanvas canvas(20, 20);
    FadeLook::s_fade = RGB(150, 0, 0);
    // This first draw makes the group prepare its images with the old fade colour. Without it
    // there would be no outdated copy to replace, and the final check would prove little.
    group.OnDrawImage(CDC::FromHandle(canvas.Dc()), CRect(0, 0, 20, 20), button, 0);
    ASSERT_EQ(CDARADCPainter::ScaleColor(RGB(150, 0, 0), 67), shadowAt(group.m_Images));

    // The colours change; the group draws again before the shadow shows.
    FadeLook::s_fade = RGB(0, 0, 150);
    DARAGlobals().UpdateSysColors();
    DARAGlobals().m_nBitsPerPixel = 32;
    group.OnDrawImage(CDC::FromHandle(canvas.Dc()), CRect(0, 0, 20, 20), button, 0);
    EXPECT_EQ(CDARADCPainter::ScaleColor(RGB(0, 0, 150), 67), shadowAt(group.m_Images));
}

// The shortcut joins "Alt", the keys of the category's tab and the element's own keys with commas.
// A tab without keys still takes its place, giving "Alt, , P"; only a missing category drops that
// part.
TEST(RibbonElement, TheAccessibleShortcutNamesTheTabOfItsCategoryEvenWithoutKeys)
{
    CDARARibbonCategory home, blank;
    home.m_Tab.m_strKeys = L"H";
    blank.m_Tab.m_strKeys.Empty();
    const struct {
        CDARARibbonCategory* category;
        const wchar_t* keys;
    } cases[] = {{&home, L"Alt, H, P"}, {&blank, L"Alt, , P"}, {nullptr, L"Alt, P"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        FixedElement e;
        e.SetText(L"Paste\nP");
        e.m_pParent = c.category;
        CDARAAccessibilityData data;
        ASSERT_TRUE(e.SetACCData(nullptr, data));
        EXPECT_STREQ(c.keys, (LPCTSTR)data.m_strAccKeys);
    }
}

// Both flags are set beforehand because a wrongful reset would not show on flags that were already
// FALSE.
TEST(RibbonElement, ClosingAPopupThatIsNotOpenLeavesTheElementsStateAlone)
{
    FixedElement e;
    e.m_bIsHighlighted = TRUE;
    e.m_bIsPressed = TRUE;
    e.ClosePopupMenu();
    EXPECT_TRUE(e.IsHighlighted());
    EXPECT_TRUE(e.IsPressed());
}

// The fixture's frame records the commands it receives in m_commands, which shows whether
// NotifyCommand got through.
class RibbonElementCommand : public ribbontest::RibbonFrameTest {};

TEST_F(RibbonElementCommand, TheCommandGoesThroughTheRibbonOfTheElementACopyStandsFor)
{
    // A copy on the bar whose source sits on no ribbon sends nothing.
    FixedElement source, copy;
    source.m_nID = 4100;
    copy.CopyFrom(source);
    copy.m_bQuickAccessMode = TRUE;
    // The copy has a ribbon of its own, yet the route is looked up through its original, so this
    // ribbon must not be used.
    copy.SetParentRibbonBar(bar);
    copy.SetOriginal(&source);
    EXPECT_FALSE(copy.NotifyCommand(FALSE));
    EXPECT_TRUE(frame->m_commands.empty());

    // An element of a popup whose category is on no ribbon reaches the
    // ribbon its panel menu came from.
    CDARARibbonCategory detached;
    CDARARibbonPanelMenuBar menuBar;
    menuBar.m_pRibbonBar = bar;
    FixedElement item;
    item.m_nID = 4101;
    item.m_pParent = &detached;
    item.SetParentMenu(&menuBar);
    EXPECT_EQ(bar, item.GetTopLevelRibbonBar());
    EXPECT_TRUE(item.NotifyCommand(FALSE));
    // Comparing the whole list also shows that 4101 arrived just once and that 4100 never did.
    EXPECT_EQ(std::vector<UINT>{4101}, frame->m_commands);
}

TEST_F(RibbonElementCommand, APressOnASplitButtonClosesTheMenuItHasOpen)
{
    CDARARibbonCategory* home = bar->AddCategory(L"Home", 0, 0);
    auto* split = new CDARARibbonButton(7030, L"Paste");
    split->AddSubItem(new CDARARibbonButton(7031, L"Paste &Special"));
    home->AddPanel(L"Clipboard")->Add(split);
    // The command and menu rectangles are empty until the ribbon has been laid out, and the
    // presses below take their points from them.
    frame->ShowWindow(SW_SHOWNA);
    frame->RecalcLayout();
    bar->ForceRecalcLayout();
    bar->UpdateWindow();
    ASSERT_FALSE(split->m_rectMenu.IsRectEmpty());
    split->OnLButtonDown(split->m_rectMenu.CenterPoint());
    ASSERT_TRUE(split->IsDroppedDown());
    ASSERT_NE(nullptr, CDARARibbonPanelMenu::GetActive());
    // A press on its command part closes that menu.
    split->OnLButtonDown(split->m_rectCommand.CenterPoint());
    EXPECT_FALSE(split->IsDroppedDown());
    EXPECT_EQ(nullptr, CDARARibbonPanelMenu::GetActive());
    // If an expectation above failed, a menu may still be open. Closing whatever is active keeps
    // it from reaching the next test.
    while (CDARARibbonPanelMenu* open = CDARARibbonPanelMenu::GetActive())
        open->CloseMenu();
}
