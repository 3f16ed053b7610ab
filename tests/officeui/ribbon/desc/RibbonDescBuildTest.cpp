// Building ribbon bars and status bars from descriptions: what each
// description becomes, the shared numbering of panel default buttons, and a
// ribbon built in code, written, read back and built again.
#include "RibbonDescSamples.h"
#include "RibbonImages.h"

#include "officeui/ribbon/DARARibbonColorButton.h"
#include "officeui/ribbon/DARARibbonDescBuilder.h"
#include "officeui/ribbon/DARARibbonDescLoader.h"
#include "officeui/ribbon/DARARibbonElements.h"
#include "officeui/ribbon/DARARibbonMainPanel.h"
#include "officeui/ribbon/DARARibbonStatusBarPane.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

// The copy runs up to the terminating null, and the std::wstring it gives compares by content and
// goes into a wide stream as characters.
std::wstring Text(const CString& s) { return std::wstring(s.GetString()); }

// One line per element with everything the builder sets, nested by menus
// and groups, so that two bars compare element by element.
void DescribeElement(std::wostringstream& out, CDARABaseRibbonElement* element, int depth)
{
    // Two blanks per level of nesting. The class name comes from the runtime class of the object,
    // so an element built as the wrong class changes the text even when its other fields agree.
    out << std::wstring(depth * 2, L' ') << element->GetRuntimeClass()->m_lpszClassName << L" id=" << element->m_nID
        << L" text=[" << Text(element->m_strText) << L"] tip=[" << Text(element->m_strToolTip) << L"] descr=["
        << Text(element->m_strDescription) << L"] keys=[" << Text(element->m_strKeys) << L"/"
        << Text(element->m_strMenuKeys) << L"]";
    // Each cast adds the fields of one class, so a derived element collects several groups: an
    // undo button is a palette button too and prints its button mode as well. The icon is reduced
    // to present or absent because handle values differ between two bars built from equal
    // descriptions.
    if (auto* button = dynamic_cast<CDARARibbonButton*>(element))
        out << L" img=" << button->m_nSmallImageIndex << L"/" << button->m_nLargeImageIndex << L" dflt="
            << button->m_bIsDefaultCommand << L" large=" << button->m_bIsAlwaysLarge << L" descr="
            << button->m_bAlwaysShowDescription << L" icon=" << (button->m_hIconSmall != nullptr);
    if (auto* edit = dynamic_cast<CDARARibbonEdit*>(element))
        out << L" width=" << edit->m_nWidth << L"/" << edit->m_nWidthFloaty;
    if (auto* palette = dynamic_cast<CDARARibbonPaletteButton*>(element))
        out << L" buttonmode=" << palette->m_bIsButtonMode;
    out << L"\n";
    // The recursion follows menus first and group members second, each one level deeper, so a
    // changed order or a lost item shows up as a difference.
    if (auto* button = dynamic_cast<CDARARibbonButton*>(element))
        for (INT_PTR i = 0; i < button->m_arSubItems.GetSize(); ++i)
            DescribeElement(out, button->m_arSubItems[i], depth + 1);
    if (auto* group = dynamic_cast<CDARARibbonButtonsGroup*>(element))
        for (int i = 0; i < group->GetCount(); ++i)
            DescribeElement(out, group->GetButton(i), depth + 1);
}

// Collects the state of a whole bar in a fixed order: settings, main button and panel, tab row,
// quick access commands, then the categories with their panels and hidden elements. A field that
// is not printed here is not compared by the tests that rely on this text, so a new builder field
// needs a place here or in DescribeElement.
std::wstring Describe(CDARARibbonBar& bar)
{
    std::wostringstream out;
    out << L"tips=" << bar.m_bToolTip << bar.m_bToolTipDescr << L" keytips=" << bar.m_bKeyTips << L" preview="
        << bar.IsPrintPreviewEnabled() << L" qatTop=" << bar.m_bQuickAccessToolbarOnTop << L"\n";
    // A bar without a main button or a main panel leaves these parts out, so a description with
    // neither can still be compared.
    if (bar.m_pMainButton) {
        out << L"main ";
        DescribeElement(out, bar.m_pMainButton, 0);
    }
    if (CDARARibbonMainPanel* main = bar.GetMainPanel()) {
        out << L"main panel [" << Text(bar.GetMainCategory()->m_strName) << L"] commands=" << main->GetCommandCount()
            << L" bottom=" << main->GetBottomCount() << L" right=" << main->m_nRightPaneWidth << L"\n";
        for (int e = 0; e < main->GetCount(); ++e)
            DescribeElement(out, main->GetElement(e), 1);
    }
    for (int i = 0; i < bar.m_TabElements.GetCount(); ++i)
        DescribeElement(out, bar.m_TabElements.GetButton(i), 0);
    // The commands are printed in list order, so two bars with the same commands in a different
    // order do not compare equal.
    CList<UINT, UINT> qat;
    bar.GetQuickAccessCommands(qat);
    out << L"qat:";
    for (POSITION pos = qat.GetHeadPosition(); pos;)
        out << L" " << qat.GetNext(pos);
    out << L"\n";
    for (int c = 0; c < bar.GetCategoryCount(); ++c) {
        CDARARibbonCategory* category = bar.GetCategory(c);
        out << L"category [" << Text(category->m_strName) << L"] context=" << category->GetContextID()
            << L" colour=" << category->GetColorIndex() << L" keys=" << Text(category->GetTab().m_strKeys) << L"\n";
        for (int p = 0; p < category->GetPanelCount(); ++p) {
            CDARARibbonPanel* panel = category->GetPanel(p);
            // The default button number is cast to int because the ID field is unsigned; -10 would
            // otherwise print as 4294967286.
            out << L" panel [" << Text(panel->m_strName) << L"] keys=" << Text(panel->GetDefaultButton().m_strKeys)
                << L" default=" << (int)panel->GetDefaultButton().m_nID << L" justify=" << panel->m_bJustifyColumns
                << L" centre=" << panel->m_bCenterColumnVert << L" launch=" << panel->GetLaunchButton().m_nID
                << L"/" << Text(panel->GetLaunchButton().m_strToolTip) << L"\n";
            for (int e = 0; e < panel->GetCount(); ++e)
                DescribeElement(out, panel->GetElement(e), 2);
        }
        // These elements belong to the category itself and stand on no panel, so the loop over the
        // panels does not reach them.
        for (INT_PTR h = 0; h < category->m_arElements.GetSize(); ++h) {
            out << L" hidden ";
            DescribeElement(out, category->m_arElements[h], 0);
        }
    }
    return out.str();
}

TEST(RibbonDescBuild, OneCategoryPanelAndButton)
{
    // The smallest useful description: one button in one panel in one category. The objects made
    // with new are handed to the arrays and not deleted by the test.
    CDARARibbonDescription description;
    auto* category = new CDARARibbonCategoryDesc;
    category->m_strName = L"Home";
    auto* panel = new CDARARibbonPanelDesc;
    panel->m_strName = L"Clipboard";
    panel->m_arElements.Add(ribbondesctest::NewButton(100, L"Paste", 0));
    category->m_arPanels.Add(panel);
    description.m_RibbonBar.m_arCategories.Add(category);

    CDARARibbonBar bar;
    CDARARibbonDescBuilder(description).BuildRibbonBar(bar);
    ASSERT_EQ(bar.GetCategoryCount(), 1);
    EXPECT_EQ(bar.GetCategory(0)->m_strName, CString(L"Home"));
    ASSERT_EQ(bar.GetCategory(0)->GetPanelCount(), 1);
    CDARARibbonPanel* built = bar.GetCategory(0)->GetPanel(0);
    // The first panel's default button gets -10. The number is negative, hence the cast of the
    // unsigned ID before comparing.
    EXPECT_EQ((int)built->GetDefaultButton().m_nID, -10);
    ASSERT_EQ(built->GetCount(), 1);
    auto* button = dynamic_cast<CDARARibbonButton*>(built->GetElement(0));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->m_nID, 100u);
    EXPECT_EQ(button->m_strText, CString(L"Paste"));
    EXPECT_EQ(button->m_nSmallImageIndex, 0);
    // The parent of a panel element is the category, not the panel.
    EXPECT_EQ(button->m_pParent, bar.GetCategory(0));

    // A second bar gets the same default-button numbers.
    CDARARibbonBar second;
    // The same description is built a second time by a fresh builder, so building must neither use
    // up the description nor carry the numbering over from the first bar.
    CDARARibbonDescBuilder(description).BuildRibbonBar(second);
    EXPECT_EQ((int)second.GetCategory(0)->GetPanel(0)->GetDefaultButton().m_nID, -10);
    EXPECT_EQ(Describe(second), Describe(bar));
}

TEST(RibbonDescBuild, SeparatorsEditsAndTheQuickAccessToolbar)
{
    CDARARibbonDescription description;
    auto* category = new CDARARibbonCategoryDesc;
    auto* panel = new CDARARibbonPanelDesc;
    panel->m_arElements.Add(ribbondesctest::NewButton(1, L"A"));
    panel->m_arElements.Add(new CDARARibbonSeparatorDesc);
    // The floaty width is left unset here. The built edit is expected to fall back to its normal
    // width, 100, while the next edit keeps its own 60.
    auto* plain = new CDARARibbonEditDesc;
    plain->m_nWidth = 100;
    panel->m_arElements.Add(plain);
    auto* floaty = new CDARARibbonEditDesc;
    floaty->m_nWidth = 100;
    floaty->m_nWidthFloaty = 60;
    panel->m_arElements.Add(floaty);
    // Container kinds are not elements: nothing is built for them.
    panel->m_arElements.Add(ribbondesctest::NewButton(2, L"B"));
    category->m_arPanels.Add(panel);
    description.m_RibbonBar.m_arCategories.Add(category);
    // The description asks for the opposite of what the bar is given below. If the builder applied
    // the position despite the empty item list, TRUE would turn into FALSE.
    description.m_RibbonBar.m_QAToolbar.m_bOnTop = FALSE;

    CDARARibbonBar bar;
    bar.SetQuickAccessToolbarOnTop(TRUE);
    CDARARibbonDescBuilder(description).BuildRibbonBar(bar);
    CDARARibbonPanel* built = bar.GetCategory(0)->GetPanel(0);
    // Button, separator, two edits and button: the separator counts as an element, so the edits
    // stand at indexes 2 and 3.
    ASSERT_EQ(built->GetCount(), 5);
    EXPECT_TRUE(built->GetElement(1)->IsSeparator());
    // A separator has to know its panel just as the other elements do.
    EXPECT_EQ(built->GetElement(1)->GetParentPanel(), built);
    auto* edit = dynamic_cast<CDARARibbonEdit*>(built->GetElement(2));
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->m_nWidth, 100);
    EXPECT_EQ(edit->m_nWidthFloaty, 100);
    EXPECT_EQ(dynamic_cast<CDARARibbonEdit&>(*built->GetElement(3)).m_nWidthFloaty, 60);
    // No quick access items: neither the commands nor the position change.
    EXPECT_TRUE(bar.m_bQuickAccessToolbarOnTop);
    EXPECT_EQ(bar.GetQuickAccessToolbar().m_DefaultState.m_arCommands.GetSize(), 0);
}

TEST(RibbonDescBuild, PanelIconsComeFromTheBarImages)
{
    CDARARibbonDescription description;
    // Three squares of 16 pixels in red, green and blue, so the valid indexes are 0 to 2 and the
    // colour tells which square was cut out.
    ribbontest::FillStrip(description.m_RibbonBar.m_Images.m_Image, 16,
                          {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255)});
    auto* category = new CDARARibbonCategoryDesc;
    // Index 2 picks the blue square, and -1 stands for no image and must leave the second panel
    // without an icon.
    for (int index : {2, -1}) {
        auto* panel = new CDARARibbonPanelDesc;
        panel->m_nImageIndex = index;
        category->m_arPanels.Add(panel);
    }
    description.m_RibbonBar.m_arCategories.Add(category);
    // Index 1 lies inside the strip of three and 7 lies past it; both cases are checked at the end
    // of the test.
    description.m_RibbonBar.m_TabElements.m_arSubItems.Add(ribbondesctest::NewButton(9, L"Help", 1));
    description.m_RibbonBar.m_TabElements.m_arSubItems.Add(ribbondesctest::NewButton(10, L"About", 7));

    CDARARibbonBar bar;
    CDARARibbonDescBuilder(description).BuildRibbonBar(bar);
    HICON icon = bar.GetCategory(0)->GetPanel(0)->GetDefaultButton().m_hPanelIcon;
    // The check stops the test before any drawing objects exist, so a missing icon leaves nothing
    // to release.
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(bar.GetCategory(0)->GetPanel(1)->GetDefaultButton().m_hPanelIcon, nullptr);

    // The icon is the third square: probe its middle.
    HDC screen = ::GetDC(nullptr);
    HDC dc = ::CreateCompatibleDC(screen);
    // The bitmap is made for the screen and not for the memory DC: a new memory DC holds a
    // monochrome bitmap, and one compatible with it would lose the blue.
    HBITMAP canvas = ::CreateCompatibleBitmap(screen, 16, 16);
    ::ReleaseDC(nullptr, screen);
    // The former bitmap is kept so that it can be selected back before the canvas is deleted; a
    // bitmap still selected into a DC cannot be deleted.
    HGDIOBJ old = ::SelectObject(dc, canvas);
    ::PatBlt(dc, 0, 0, 16, 16, WHITENESS);
    ::DrawIconEx(dc, 0, 0, icon, 16, 16, 0, nullptr, DI_NORMAL);
    // The canvas was painted white first, so an icon that draws nothing reads as white here and
    // not as blue.
    EXPECT_EQ(::GetPixel(dc, 8, 8), RGB(0, 0, 255));
    ::SelectObject(dc, old);
    ::DeleteObject(canvas);
    ::DeleteDC(dc);

    // A tab-row button takes its icon from the same strip and drops the index.
    ASSERT_EQ(bar.m_TabElements.GetCount(), 2);
    auto* help = dynamic_cast<CDARARibbonButton*>(bar.m_TabElements.GetButton(0));
    ASSERT_NE(help, nullptr);
    EXPECT_NE(help->m_hIconSmall, nullptr);
    EXPECT_EQ(help->m_nSmallImageIndex, -1);
    // The icon was cut from the strip for this button, so the flag that leaves its destruction to
    // the button has to be set along with it.
    EXPECT_TRUE(help->m_bAutoDestroyIcon);
    // An index past the strip gives no icon, and no index either: kept, it
    // would pick an image of the category's list instead.
    auto* about = dynamic_cast<CDARARibbonButton*>(bar.m_TabElements.GetButton(1));
    ASSERT_NE(about, nullptr);
    EXPECT_EQ(about->m_hIconSmall, nullptr);
    EXPECT_EQ(about->m_nSmallImageIndex, -1);
}

TEST(RibbonDescBuild, StatusBarElementsWithLabels)
{
    CDARARibbonDescription description;
    // The smallest sample also fills the ribbon bar part. Building the status bar must take its
    // elements from the status bar part alone.
    ribbondesctest::FillSample(description, 1, 1, 1);
    CDARARibbonStatusBar status;
    CDARARibbonDescBuilder(description).BuildStatusBar(status);
    ASSERT_EQ(status.GetCount(), 2);
    EXPECT_EQ(status.GetElement(0)->m_strText, CString(L"Ready"));
    // Labels sit in an array of their own, matched to the elements by index; the extended elements
    // have a second pair of the same kind.
    EXPECT_EQ(status.m_arElementLabels[0], CString(L"Status"));
    EXPECT_TRUE(status.GetElement(1)->IsSeparator());
    ASSERT_EQ(status.GetExCount(), 1);
    EXPECT_NE(dynamic_cast<CDARARibbonButtonsGroup*>(status.GetExElement(0)), nullptr);
    EXPECT_EQ(status.m_arExElementLabels[0], CString(L"View & <zoom>"));
}

TEST(RibbonDescBuild, WrittenReadAndBuiltAgainComparesEqual)
{
    CDARARibbonDescription original;
    // Eight elements per panel are needed to get each of the eight kinds the sample can make.
    ribbondesctest::FillSample(original, 3, 3, 8);
    CString xml;
    original.Write(xml);

    CDARARibbonDescription reread;
    // The loader fills the description it is given, and the part argument limits the reading to
    // the ribbon bar. The status bar of the sample is therefore not part of this comparison.
    CDARARibbonDescLoader loader(reread, CDARARibbonDescription::PartRibbonBar);
    ASSERT_TRUE(loader.LoadFromText(xml));

    CDARARibbonBar first, second;
    // Both descriptions go through the same builder, so a difference in the text points to a value
    // that was lost or altered while writing or reading.
    CDARARibbonDescBuilder(original).BuildRibbonBar(first);
    CDARARibbonDescBuilder(reread).BuildRibbonBar(second);
    const std::wstring a = Describe(first), b = Describe(second);
    EXPECT_EQ(a, b);
    // The comparison covers the whole ribbon: 3 categories and a context one,
    // 3 panels of 8 elements each, with menus and groups.
    EXPECT_EQ(first.GetCategoryCount(), 4);
    // The context category comes after the three ordinary ones and carries the ID of its context,
    // 42.
    EXPECT_EQ(first.GetCategory(3)->GetContextID(), 42u);
    EXPECT_EQ(first.GetCategory(0)->GetPanel(2)->GetCount(), 8);
    EXPECT_NE(a.find(L"CDARARibbonUndoButton"), std::wstring::npos);
    // Six blanks mean depth 3: panel elements start at depth 2 and their menu items lie one
    // deeper. The first launch button takes 1000, the first element 1001, and its first menu item
    // 1001 + 50000 = 51001.
    EXPECT_NE(a.find(L"      CDARARibbonButton id=51001"), std::wstring::npos);
    // Command 1001 is in the sample's list too but marked as not visible, so it is missing between
    // the two.
    EXPECT_NE(a.find(L"qat: 1000 1002"), std::wstring::npos);
    EXPECT_NE(a.find(L"keytips=0"), std::wstring::npos);
    // The ampersand and angle brackets would break the document if written unescaped. They are
    // looked for in the first bar, and the equality above carries the finding over to the reread
    // one.
    EXPECT_NE(a.find(L"[Item 1001 & <more>]"), std::wstring::npos);
    // New and Open are the two commands and Exit is the one bottom button. The right pane takes
    // its width of 250 from the recent list settings.
    EXPECT_NE(a.find(L"main panel [File] commands=2 bottom=1 right=250"), std::wstring::npos);
    EXPECT_NE(a.find(L" CDARARibbonRecentFilesList id=0 text=[Recent Documents]"), std::wstring::npos);
}

namespace {

// A palette description of the type with the flags of a row of the table
// below and two menu items, the first one asking for the top itself.
struct PaletteCase {
    // Picks the description class in NewPalette; a name other than the colour and undo ones gives
    // a plain palette.
    LPCWSTR type;
    // The exact class expected in the built bar.
    CRuntimeClass* built;
    // The two menu items take id + 1 and id + 2, so the rows are spaced ten apart to keep the IDs
    // distinct.
    UINT id;
    // Set on the description and expected unchanged on the built palette, except that top is
    // checked on the menu items.
    BOOL buttonMode, resize, vertical, top;
};

CDARARibbonPaletteButtonDesc* NewPalette(const PaletteCase& c)
{
    CDARARibbonPaletteButtonDesc* palette = nullptr;
    // One side must be a CString, as comparing two plain wide pointers would compare addresses.
    if (c.type == CString(L"Button_Color")) {
        auto* colour = new CDARARibbonColorButtonDesc;
        // Values unlike plain black and zero sizes, so that a colour button which loses them in
        // writing or building fails the checks.
        colour->m_clrColor = RGB(200, 10, 20);
        colour->m_sizeBox = CSize(18, 16);
        colour->m_bIsSimpleLook = TRUE;
        palette = colour;
    } else if (c.type == CString(L"Button_Undo")) {
        palette = new CDARARibbonUndoButtonDesc;
    } else {
        palette = new CDARARibbonPaletteButtonDesc;
    }
    palette->m_ID.m_nValue = c.id;
    palette->m_strText = L"Palette & <co>";
    palette->m_nSmallImageIndex = 1;
    palette->m_nLargeImageIndex = 2;
    palette->m_bIsButtonMode = c.buttonMode;
    palette->m_bEnableMenuResize = c.resize;
    palette->m_bMenuResizeVertical = c.vertical;
    palette->m_bIsOnPaletteTop = c.top;
    CDARARibbonButtonDesc* first = ribbondesctest::NewButton(c.id + 1, L"More...");
    // Together with the second item, which does not ask for the top, this tests both directions: a
    // palette saying FALSE must override this item, and one saying TRUE must lift the other.
    first->m_bIsOnPaletteTop = TRUE;
    palette->m_arSubItems.Add(first);
    palette->m_arSubItems.Add(ribbondesctest::NewButton(c.id + 2, L"Clear"));
    return palette;
}

}  // namespace

TEST(RibbonDescBuild, PalettesAndColourButtonsSurviveWritingAndBuilding)
{
    const PaletteCase cases[] = {
        {L"Button_Color", RUNTIME_CLASS(CDARARibbonColorButton), 300, FALSE, TRUE, FALSE, TRUE},
        {L"Button_Color", RUNTIME_CLASS(CDARARibbonColorButton), 310, TRUE, FALSE, FALSE, FALSE},
        // Button mode is not the palette's default.
        {L"Button_Palette", RUNTIME_CLASS(CDARARibbonPaletteButton), 320, TRUE, TRUE, TRUE, FALSE},
        {L"Button_Palette", RUNTIME_CLASS(CDARARibbonPaletteButton), 330, FALSE, FALSE, TRUE, TRUE},
        {L"Button_Undo", RUNTIME_CLASS(CDARARibbonUndoButton), 340, FALSE, TRUE, TRUE, TRUE},
    };
    CDARARibbonDescription original;
    auto* category = new CDARARibbonCategoryDesc;
    auto* panel = new CDARARibbonPanelDesc;
    for (const PaletteCase& c : cases)
        panel->m_arElements.Add(NewPalette(c));
    category->m_arPanels.Add(panel);
    original.m_RibbonBar.m_arCategories.Add(category);
    CString xml;
    original.Write(xml);
    CDARARibbonDescription reread;
    ASSERT_TRUE(reread.Read(xml));
    CString again;
    reread.Write(again);
    // Writing what was read must give the same text, which also catches a value that is read back
    // changed but that the checks below do not look at.
    EXPECT_EQ(std::wstring(xml), std::wstring(again));

    // The same checks run on the original and on the reread description, so a failure in both
    // points at the builder and a failure in the second alone at writing or reading.
    for (const CDARARibbonDescription* description : {&original, &reread}) {
        CDARARibbonBar bar;
        CDARARibbonDescBuilder(*description).BuildRibbonBar(bar);
        ASSERT_EQ(bar.GetCategoryCount(), 1);
        CDARARibbonPanel* built = bar.GetCategory(0)->GetPanel(0);
        ASSERT_EQ(built->GetCount(), (int)std::size(cases));
        for (int i = 0; i < (int)std::size(cases); ++i) {
            const PaletteCase& c = cases[i];
            // Names the row and the description in a failure message, for example "320 reread".
            const std::string where = std::to_string(c.id) + (description == &original ? " built" : " reread");
            auto* palette = dynamic_cast<CDARARibbonPaletteButton*>(built->GetElement(i));
            ASSERT_NE(palette, nullptr) << where;
            // The cast above also accepts derived classes; comparing the runtime class demands the
            // exact one, so a colour button built as a plain palette fails.
            EXPECT_EQ(palette->GetRuntimeClass(), c.built) << where;
            EXPECT_EQ(palette->m_nID, c.id) << where;
            EXPECT_EQ(palette->m_strText, CString(L"Palette & <co>")) << where;
            EXPECT_EQ(palette->m_bIsButtonMode, c.buttonMode) << where;
            EXPECT_EQ(palette->m_bMenuResize, c.resize) << where;
            EXPECT_EQ(palette->m_bMenuResizeVertical, c.vertical) << where;
            // Every item stands where the palette says, whatever it says itself.
            ASSERT_GE(palette->m_arSubItems.GetSize(), 2) << where;
            // The described items are found from the end, because a palette may hold further items
            // in front of them. With exactly two items last is 1, and they stand at 0 and 1.
            const INT_PTR last = palette->m_arSubItems.GetSize() - 1;
            EXPECT_EQ(palette->m_arSubItems[last - 1]->m_nID, c.id + 1) << where;
            EXPECT_EQ(palette->m_arSubItems[last]->m_nID, c.id + 2) << where;
            EXPECT_EQ(palette->m_arSubItems[last - 1]->m_bIsOnPaletteTop, c.top) << where;
            EXPECT_EQ(palette->m_arSubItems[last]->m_bIsOnPaletteTop, c.top) << where;
            // The cast gives null for the plain palette and undo rows, which have no colour values
            // to check.
            if (auto* colour = dynamic_cast<CDARARibbonColorButton*>(palette)) {
                EXPECT_EQ(colour->GetColor(), RGB(200, 10, 20)) << where;
                EXPECT_TRUE(colour->m_bSimpleButtonLook) << where;
                EXPECT_EQ(colour->m_sizeBox, CSize(18, 16)) << where;
                EXPECT_EQ(colour->m_nSmallImageIndex, 1) << where;
                EXPECT_EQ(colour->m_nLargeImageIndex, 2) << where;
            }
        }
    }
}

TEST(RibbonDescLoad, FromTextAndFromResources)
{
    CDARARibbonBar bar;
    // A null text and a text without a header are refused, and the failed loads must leave no
    // category behind.
    EXPECT_FALSE(bar.LoadFromText(nullptr));
    EXPECT_FALSE(bar.LoadFromText(L"no header here"));
    EXPECT_EQ(bar.GetCategoryCount(), 0);
    EXPECT_FALSE(bar.LoadFromResource(L"NO_SUCH_RIBBON"));
    EXPECT_FALSE(bar.LoadFromResource(L"BROKEN_RIBBON"));
    EXPECT_EQ(bar.GetCategoryCount(), 0);

    ASSERT_TRUE(bar.LoadFromResource(L"SAMPLE_RIBBON"));
    ASSERT_EQ(bar.GetCategoryCount(), 1);
    // The name holds angle brackets and letters outside ASCII, so it is right only if both the
    // UTF-8 conversion and the unescaping worked.
    EXPECT_EQ(Text(bar.GetCategory(0)->m_strName), std::wstring(L"<Gr\u00f6\u00dfe> Form"));
    EXPECT_EQ(bar.GetCategory(0)->GetPanel(0)->GetElement(0)->m_nID, 321u);

    // An image that cannot be loaded loses its name; loading goes on.
    CDARARibbonDescription description;
    // The loader is used directly here because the description itself has to be looked at, which
    // the bar's own load calls do not hand out.
    CDARARibbonDescLoader loader(description, CDARARibbonDescription::PartRibbonBar);
    ASSERT_TRUE(loader.LoadFromResource(L"SAMPLE_RIBBON", L"DARA_RIBBON_XML", nullptr));
    EXPECT_TRUE(description.m_RibbonBar.m_Images.m_strName.IsEmpty());
    EXPECT_EQ(description.m_RibbonBar.m_arCategories.GetSize(), 1);
    // The null module passed above is resolved to the module of the running program.
    EXPECT_EQ(loader.GetModule(), ::GetModuleHandleW(nullptr));
}

TEST(RibbonDescLoad, ByResourceNumberAndFromXml)
{
    const struct {
        // The second row is 65536 + 4711 = 70247. It loads the same ribbon as 4711, so the bits
        // above the low 16 do not count; 4712 and 0 find nothing.
        UINT id;
        BOOL loads;
    } cases[] = {{4711, TRUE}, {0x10000u | 4711, TRUE}, {4712, FALSE}, {0, FALSE}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        // A fresh bar for each row, so the category count shows this load alone.
        CDARARibbonBar bar;
        // Compared with TRUE itself, so a success reported as some other nonzero value would fail.
        EXPECT_EQ(c.loads, bar.LoadFromResourceID(c.id));
        ASSERT_EQ(c.loads ? 1 : 0, bar.GetCategoryCount());
        if (c.loads) {
            EXPECT_EQ(bar.GetCategory(0)->GetPanel(0)->GetElement(0)->m_nID, 321u);
        }
    }
    CDARARibbonBar bar;
    EXPECT_FALSE(bar.LoadFromXML(nullptr));
    EXPECT_FALSE(bar.LoadFromXML(L"no header here"));
    EXPECT_EQ(bar.GetCategoryCount(), 0);
}

TEST(RibbonDescLoad, AStatusBarTakesOnlyTheStatusBarPart)
{
    CDARARibbonStatusBar status;
    EXPECT_FALSE(status.LoadFromText(nullptr));
    // The elements are well formed but there is no header, and that is enough for refusal. The
    // text at the end of this test has an empty header and loads.
    EXPECT_FALSE(status.LoadFromText(L"<STATUS_BAR><ELEMENTS><ELEMENT><ELEMENT_NAME>StatusPane</ELEMENT_NAME>"
                                     L"</ELEMENT></ELEMENTS></STATUS_BAR>"));
    EXPECT_FALSE(status.LoadFromResource(nullptr));
    EXPECT_FALSE(status.LoadFromResource(L"NO_SUCH_RIBBON"));
    EXPECT_FALSE(status.LoadFromResource(L"BROKEN_RIBBON"));
    // None of the five failed loads may leave elements behind, or the counts after the successful
    // load would be off.
    EXPECT_EQ(status.GetCount(), 0);
    EXPECT_EQ(status.GetExCount(), 0);

    ASSERT_TRUE(status.LoadFromResource(L"SAMPLE_RIBBON"));
    // The ribbon bar part of the same document builds nothing here.
    EXPECT_EQ(status.GetCategoryCount(), 0);
    ASSERT_EQ(status.GetCount(), 2);
    EXPECT_EQ(status.GetElement(0)->m_nID, 601u);
    EXPECT_EQ(status.GetElement(0)->m_strText, CString(L"Ready"));
    EXPECT_EQ(status.m_arElementLabels[0], CString(L"State"));
    EXPECT_TRUE(status.GetElement(0)->m_bIsVisible);
    EXPECT_NE(dynamic_cast<CDARARibbonStatusBarPane*>(status.GetElement(0)), nullptr);
    EXPECT_TRUE(status.GetElement(1)->IsSeparator());
    ASSERT_EQ(status.GetExCount(), 1);
    EXPECT_EQ(status.GetExElement(0)->m_nID, 602u);
    EXPECT_EQ(status.m_arExElementLabels[0], CString(L"Zoom"));
    // Visibility comes from the document for each element: the extended one is hidden while the
    // first main one is shown.
    EXPECT_FALSE(status.GetExElement(0)->m_bIsVisible);

    // A ribbon bar loading the same resource leaves the status bar alone:
    // its categories come, no status elements.
    CDARARibbonBar bar;
    ASSERT_TRUE(bar.LoadFromResource(L"SAMPLE_RIBBON"));
    EXPECT_EQ(bar.GetCategoryCount(), 1);

    // A text adds to what the bar holds.
    ASSERT_TRUE(status.LoadFromText(L"<HEADER></HEADER><STATUS_BAR><ELEMENTS><ELEMENT><ELEMENT_NAME>StatusPane"
                                    L"</ELEMENT_NAME><TEXT>Line 1</TEXT></ELEMENT></ELEMENTS></STATUS_BAR>"));
    // Two elements from the resource and one from the text; the new one is appended at index 2,
    // and the extended list keeps its single entry.
    ASSERT_EQ(status.GetCount(), 3);
    EXPECT_EQ(status.GetElement(2)->m_strText, CString(L"Line 1"));
    EXPECT_EQ(status.GetExCount(), 1);
}

TEST(RibbonDescLoad, Utf8Conversion)
{
    // Starts at a value that no conversion gives, so a length left unset is noticed.
    int length = -1;
    const BYTE text[] = {'<', 'A', '>', 0xC3, 0xA9, '<', '/', 'A', '>'};
    LPWSTR wide = CDARARibbonDescLoader::Utf8ToWide(text, sizeof(text), length);
    ASSERT_NE(wide, nullptr);
    // Nine bytes become eight characters because C3 A9 is one letter. The length leaves out the
    // terminating null, which the buffer does have, as the next check reads it as a string.
    EXPECT_EQ(length, 8);
    EXPECT_EQ(std::wstring(wide), std::wstring(L"<A>\u00e9</A>"));
    // The buffer belongs to the caller and is an array, hence delete[].
    delete[] wide;
    const BYTE one[] = {'x'};
    // A single byte is too short to be converted and gives null, so there is nothing to free.
    EXPECT_EQ(CDARARibbonDescLoader::Utf8ToWide(one, 1, length), nullptr);
    // A stray byte that is not UTF-8 costs its character, not the document.
    const BYTE invalid[] = {'<', 'A', 0xC3, 0x28, 0xFF, '>'};
    wide = CDARARibbonDescLoader::Utf8ToWide(invalid, sizeof(invalid), length);
    ASSERT_NE(wide, nullptr);
    EXPECT_EQ(std::wstring(wide), std::wstring(L"<A\ufffd(\ufffd>"));
    EXPECT_EQ(length, 6);
    delete[] wide;
    // A null pointer is refused even when the size claims five bytes.
    EXPECT_EQ(CDARARibbonDescLoader::Utf8ToWide(nullptr, 5, length), nullptr);
}

}  // namespace
