// The description model and its XML form: the type-name factory with its
// defaults, the writer's layout and omissions, the value encodings, and
// documents that are malformed, truncated or hostile.
#include "RibbonDescSamples.h"

#include "officeui/ribbon/DARARibbonDesc.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using Desc = std::unique_ptr<CDARARibbonElementDesc>;

// For the failure messages.
std::string Utf8(LPCWSTR text)
{
    // The length -1 makes the call count the closing zero too, so n is the byte count plus one:
    // "ab" gives 3 and a string of 2. An empty text gives 1 and a failed call 0, and both end as
    // an empty string without the second call.
    const int n = ::WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string out(n > 0 ? n - 1 : 0, '\0');
    if (n > 1)
        ::WideCharToMultiByte(CP_UTF8, 0, text, -1, &out[0], n, nullptr, nullptr);
    return out;
}

// Reads straight into a new T, past the factory, so a fragment such as <COLOR>255</COLOR> is
// enough and needs no ELEMENT_NAME. Fields the fragment does not mention keep their constructor
// values, which the tests compare against.
template <class T>
std::unique_ptr<T> ReadAs(LPCWSTR text)
{
    std::unique_ptr<T> desc(new T);
    desc->Read(text);
    return desc;
}

CString Written(const CDARARibbonElementDesc& desc)
{
    CString text;
    desc.Write(text);
    return text;
}

// Find returns -1 when the part is absent and 0 for a match at the very start, hence the
// comparison with >= 0. The search is case-sensitive.
bool Contains(const CString& text, LPCWSTR part) { return text.Find(part) >= 0; }

TEST(RibbonDescFactory, EveryTypeNameMakesItsClassAndNothingElse)
{
    const LPCWSTR names[] = {L"Panel", L"Category_Main", L"Category", L"RibbonBar", L"StatusBar", L"QAT",
                             L"Context", L"Button", L"Button_Check", L"Button_Radio", L"Button_Color",
                             L"Button_Undo", L"Button_Palette", L"Button_Hyperlink", L"Button_Main",
                             L"Button_Main_Panel", L"Button_Launch", L"Label", L"Edit", L"ComboBox",
                             L"ComboBox_Font", L"Slider", L"Progress", L"Separator", L"Group", L"StatusPane"};
    for (LPCWSTR name : names) {
        Desc desc(CDARARibbonElementDesc::CreateFromName(name));
        // Stops the test here on null, because the next line dereferences the pointer. Comparing
        // GetTypeName with the requested name then catches a name that makes the wrong class.
        ASSERT_NE(desc, nullptr) << Utf8(name);
        EXPECT_EQ(desc->GetTypeName(), CString(name));
    }
    // The match is exact in case and length, so even a trailing blank is refused. Trimming happens
    // one step earlier, in CreateFromText, which accepts " Label ".
    for (LPCWSTR name : {L"button", L"BUTTON", L"Buttons", L"", L"Category ", L"DARA_RIBBON"})
        EXPECT_EQ(Desc(CDARARibbonElementDesc::CreateFromName(name)), nullptr) << Utf8(name);
    // Containers are not elements.
    EXPECT_EQ(Desc(CDARARibbonElementDesc::CreateElementFromName(L"Panel")), nullptr);
}

TEST(RibbonDescFactory, DefaultsDependOnTheType)
{
    Desc button(CDARARibbonElementDesc::CreateFromName(L"Button"));
    auto* b = dynamic_cast<CDARARibbonButtonDesc*>(button.get());
    ASSERT_NE(b, nullptr);
    // -1 is the value for an index that was not given, and the writer leaves it out. 0 is a real
    // index and is written, as the Clipboard panel below shows.
    EXPECT_EQ(b->m_nSmallImageIndex, -1);
    EXPECT_EQ(b->m_nLargeImageIndex, -1);
    EXPECT_TRUE(b->m_bIsDefaultCommand);
    EXPECT_FALSE(b->m_bIsAlwaysShowDescription);

    struct Mode {
        LPCWSTR name;
        BOOL buttonMode;
    } modes[] = {{L"Button_Palette", FALSE}, {L"Button_Color", TRUE}, {L"Button_Undo", TRUE}};
    for (const Mode& mode : modes) {
        Desc desc(CDARARibbonElementDesc::CreateFromName(mode.name));
        // All three classes derive from the palette button and differ only in this default. A cast
        // to a reference throws std::bad_cast for an unrelated class, so no null check follows it.
        EXPECT_EQ(dynamic_cast<CDARARibbonPaletteButtonDesc&>(*desc).m_bIsButtonMode, mode.buttonMode)
            << Utf8(mode.name);
    }

    Desc combo(CDARARibbonElementDesc::CreateFromName(L"ComboBox"));
    EXPECT_EQ(dynamic_cast<CDARARibbonComboBoxDesc&>(*combo).m_nWidth, 108);
    EXPECT_FALSE(dynamic_cast<CDARARibbonComboBoxDesc&>(*combo).m_bHasEditBox);
    Desc font(CDARARibbonElementDesc::CreateFromName(L"ComboBox_Font"));
    auto& f = dynamic_cast<CDARARibbonFontComboBoxDesc&>(*font);
    // The font box has the plain combo box's width but, unlike it, starts with an edit box.
    EXPECT_EQ(f.m_nWidth, 108);
    EXPECT_TRUE(f.m_bHasEditBox);
    EXPECT_EQ(f.m_nFontType, 7);
    EXPECT_EQ(f.m_nCharSet, 1);

    // The bars' icon strips are square from the start, outside a document too.
    Desc bar(CDARARibbonElementDesc::CreateFromName(L"RibbonBar"));
    EXPECT_EQ(dynamic_cast<CDARARibbonBarDesc&>(*bar).m_Images.m_Image.GetImageSize(), CSize(16, 16));
    Desc status(CDARARibbonElementDesc::CreateFromName(L"StatusBar"));
    EXPECT_EQ(dynamic_cast<CDARARibbonStatusBarDesc&>(*status).m_Images.m_Image.GetImageSize(), CSize(16, 16));
}

TEST(RibbonDescFactory, CreateFromTextNeedsATypeName)
{
    // No name, a blank name and an unknown name all give null rather than some default element.
    EXPECT_EQ(Desc(CDARARibbonElementDesc::CreateFromText(L"<TEXT>x</TEXT>")), nullptr);
    EXPECT_EQ(Desc(CDARARibbonElementDesc::CreateFromText(L"<ELEMENT_NAME>  </ELEMENT_NAME><TEXT>x</TEXT>")), nullptr);
    EXPECT_EQ(Desc(CDARARibbonElementDesc::CreateFromText(L"<ELEMENT_NAME>Buton</ELEMENT_NAME>")), nullptr);
    // The blanks around the name are trimmed before the lookup, and the new label then reads its
    // own fields from the same text.
    Desc desc(CDARARibbonElementDesc::CreateFromText(L"<ELEMENT_NAME> Label </ELEMENT_NAME><TEXT>Hi</TEXT>"));
    ASSERT_NE(desc, nullptr);
    EXPECT_EQ(dynamic_cast<CDARARibbonLabelDesc&>(*desc).m_strText, CString(L"Hi"));
}

// Counts its destructions, to show who deletes what.
struct CountedButton : CDARARibbonButtonDesc {
    static int s_deleted;
    // Runs for a delete through a base class pointer only because the base destructor is virtual.
    // The override keyword makes the compiler insist on that.
    ~CountedButton() override { ++s_deleted; }
};
int CountedButton::s_deleted = 0;

TEST(RibbonDescModel, ACategoryOwnsEverythingBelowIt)
{
    // The counter is static and outlives the test, so a repeated run in the same process would
    // otherwise start from the old count.
    CountedButton::s_deleted = 0;
    {
        auto* category = new CDARARibbonCategoryDesc;
        auto* panel = new CDARARibbonPanelDesc;
        auto* withMenu = new CountedButton;
        withMenu->m_arSubItems.Add(new CountedButton);
        withMenu->m_arSubItems.Add(new CountedButton);
        // The arrays take raw pointers and nothing here deletes them. From this call on the panel
        // is responsible for the button, and through it for the two menu items.
        panel->m_arElements.Add(withMenu);
        panel->m_arElements.Add(new CountedButton);
        category->m_arPanels.Add(panel);
        category->m_arElements.Add(new CountedButton);
        // Destroyed at the closing brace below, which has to free the whole tree before the count
        // is checked.
        CDARARibbonDescription description;
        description.m_RibbonBar.m_arCategories.Add(category);
        description.m_StatusBar.m_Elements.Add(new CountedButton, L"x", TRUE);
    }
    // One button with a menu, its two menu items, the panel's second button, the category's own
    // element and the status bar's: 1 + 2 + 1 + 1 + 1 = 6. A leak would give a smaller number.
    EXPECT_EQ(CountedButton::s_deleted, 6);
}

TEST(RibbonDescXml, EscapesRoundTripExactly)
{
    // Several texts already look escaped. They catch an unescape that runs over its own output:
    // "&lt;" is escaped to "&amp;lt;" and must come back as "&lt;", not as "<".
    const LPCWSTR texts[] = {
        L"Fish & Chips",       L"<b>", L"a \"quoted\" 'word'", L"tab\there",
        L"&lt; stays literal", L"&amp;amp;", L"&#09;", L"&", L"&&;;<<>>",
    };
    for (LPCWSTR text : texts) {
        const CString escaped = CDARARibbonElementDesc::EscapeText(text);
        // The ampersand is not in this set because every escape sequence starts with one.
        EXPECT_EQ(escaped.FindOneOf(L"<>\"'\t"), -1) << Utf8(text);
        EXPECT_EQ(CDARARibbonElementDesc::UnescapeText(escaped), CString(text)) << Utf8(text);
    }
    EXPECT_EQ(CDARARibbonElementDesc::EscapeText(L"a&<b>"), CString(L"a&amp;&lt;b&gt;"));
    // An unknown or cut sequence is left as it stands.
    EXPECT_EQ(CDARARibbonElementDesc::UnescapeText(L"&nbsp; &am"), CString(L"&nbsp; &am"));
}

TEST(RibbonDescXml, WriterIndentsBlocksWithTabsAndCrLf)
{
    CDARARibbonPanelDesc panel;
    panel.m_strName = L"Clipboard";
    panel.m_arElements.Add(ribbondesctest::NewButton(100, L"Paste", 0));
    // A plain value stays on the line of its tags, while a block puts its tags on lines of their
    // own and its content one tab deeper. There is no line break after the last tag. The small
    // index 0 appears and the unset large index does not.
    EXPECT_EQ(Written(panel), CString(L"<ELEMENT_NAME>Panel</ELEMENT_NAME>\r\n"
                                      L"<NAME>Clipboard</NAME>\r\n"
                                      L"<ELEMENTS>\r\n"
                                      L"\t<ELEMENT>\r\n"
                                      L"\t\t<ELEMENT_NAME>Button</ELEMENT_NAME>\r\n"
                                      L"\t\t<ID>\r\n"
                                      L"\t\t\t<VALUE>100</VALUE>\r\n"
                                      L"\t\t</ID>\r\n"
                                      L"\t\t<TEXT>Paste</TEXT>\r\n"
                                      L"\t\t<INDEX_SMALL>0</INDEX_SMALL>\r\n"
                                      L"\t</ELEMENT>\r\n"
                                      L"</ELEMENTS>"));
}

TEST(RibbonDescXml, DefaultsAreLeftOut)
{
    // The quick access and tab blocks are written even when they hold nothing, each with just its
    // type name.
    CDARARibbonBarDesc bar;
    const CString text = Written(bar);
    EXPECT_EQ(text, CString(L"<ELEMENT_NAME>RibbonBar</ELEMENT_NAME>\r\n"
                            L"<QAT_ELEMENTS>\r\n\t<ELEMENT_NAME>QAT</ELEMENT_NAME>\r\n</QAT_ELEMENTS>\r\n"
                            L"<TAB_ELEMENTS>\r\n\t<ELEMENT_NAME>Group</ELEMENT_NAME>\r\n</TAB_ELEMENTS>"));

    // FALSE is written although it is the palette button's own default, and the colour button's
    // TRUE is left out. So the writer omits TRUE for every type, and a reader must not assume that
    // a missing tag means the type's default was FALSE.
    EXPECT_TRUE(Contains(Written(CDARARibbonPaletteButtonDesc()), L"<BUTTON_MODE>FALSE</BUTTON_MODE>"));
    EXPECT_FALSE(Contains(Written(CDARARibbonColorButtonDesc()), L"BUTTON_MODE"));
    // The type name Button_Color is in this text too, but the case-sensitive search does not take
    // it for the COLOR tag.
    EXPECT_FALSE(Contains(Written(CDARARibbonColorButtonDesc()), L"COLOR"));

    CDARARibbonDescription description;
    CString document;
    description.Write(document);
    EXPECT_TRUE(Contains(document, L"<VERSION>1</VERSION>"));
    // Image sizes are written only when they differ from the defaults, whereas the version is
    // there even for an empty description.
    EXPECT_FALSE(Contains(document, L"SIZES"));
    // Position 0 means that the root tag comes first, with no XML declaration before it. The
    // reader accepts one all the same.
    EXPECT_EQ(document.Find(L"<DARA_RIBBON>"), 0);

    CDARARibbonPanelDesc panel;
    EXPECT_FALSE(Contains(Written(panel), L"BUTTON_LAUNCH"));
    // A command ID is enough for the launch button to count as present. Without one the panel
    // writes no block for it.
    panel.m_btnLaunch.m_ID.m_nValue = 7;
    EXPECT_TRUE(Contains(Written(panel), L"<BUTTON_LAUNCH>"));

    CDARARibbonSliderDesc slider;
    slider.m_nMax = 50;
    const CString sliderText = Written(slider);
    EXPECT_FALSE(Contains(sliderText, L"<MIN>"));
    EXPECT_TRUE(Contains(sliderText, L"<MAX>50</MAX>"));
    // The missing MIN reads back as the constructor's 0, so leaving out a default loses nothing as
    // long as writer and constructor agree on it.
    auto back = ReadAs<CDARARibbonSliderDesc>(sliderText);
    EXPECT_EQ(back->m_nMin, 0);
    EXPECT_EQ(back->m_nMax, 50);
}

TEST(RibbonDescXml, MainCategoryKeepsItsNameAndImagesWithoutCommands)
{
    CDARARibbonMainCategoryDesc main;
    // Unlike a panel or a bar, an untouched main category writes nothing at all, not even its type
    // name. A name or an image name alone must be enough to make it write.
    EXPECT_TRUE(Written(main).IsEmpty());
    main.m_strName = L"File";
    main.m_SmallImages.m_strName = L"IDB_MAIN_SMALL";
    auto back = ReadAs<CDARARibbonMainCategoryDesc>(Written(main));
    EXPECT_EQ(back->m_strName, CString(L"File"));
    EXPECT_EQ(back->m_SmallImages.m_strName, CString(L"IDB_MAIN_SMALL"));
}

TEST(RibbonDescXml, ColoursAndSizesInTheirForms)
{
    // Each row sets one of the two fields and expects the other at its default, colour 0 or a 22 x
    // 22 box. A single number is taken as a COLORREF, whose low byte is red, so 255 equals
    // RGB(255, 0, 0). Components are cut to a byte: 300 & 0xFF is 44. Two numbers make no colour
    // and one number makes no size, so the default stays.
    struct Case {
        LPCWSTR xml;
        COLORREF colour;
        CSize box;
    } cases[] = {
        {L"<COLOR>255, 0, 0</COLOR>", RGB(255, 0, 0), CSize(22, 22)},
        {L"<COLOR><R>255</R><G>0</G><B>0</B></COLOR>", RGB(255, 0, 0), CSize(22, 22)},
        {L"<COLOR>255</COLOR>", 255, CSize(22, 22)},
        {L"<COLOR>1, 2</COLOR>", 0, CSize(22, 22)},
        {L"<COLOR>300, 1, 2</COLOR>", RGB(300 & 0xFF, 1, 2), CSize(22, 22)},
        {L"<SIZE_BOX>30, 20</SIZE_BOX>", 0, CSize(30, 20)},
        {L"<SIZE_BOX><WIDTH>12</WIDTH><HEIGHT>14</HEIGHT></SIZE_BOX>", 0, CSize(12, 14)},
        {L"<SIZE_BOX>30</SIZE_BOX>", 0, CSize(22, 22)},
        {L"<SIZE_BOX></SIZE_BOX>", 0, CSize(22, 22)},
    };
    for (const Case& c : cases) {
        auto colour = ReadAs<CDARARibbonColorButtonDesc>(c.xml);
        EXPECT_EQ(colour->m_clrColor, c.colour) << Utf8(c.xml);
        EXPECT_EQ(colour->m_sizeBox, c.box) << Utf8(c.xml);
    }
    CDARARibbonColorButtonDesc red;
    red.m_clrColor = RGB(255, 0, 0);
    // Of the three forms the reader accepts, the writer uses the one with commas.
    EXPECT_TRUE(Contains(Written(red), L"<COLOR>255, 0, 0</COLOR>"));
}

TEST(RibbonDescXml, NumbersAreReadWithoutOverflow)
{
    // Leading blanks are skipped and reading stops at the first character that is not a digit, so
    // "  -7x" gives -7 and a text without digits gives 0. Values out of range stick at the limit:
    // 2147483648 is INT_MAX + 1 and becomes INT_MAX instead of wrapping to a negative width.
    struct Case {
        LPCWSTR text;
        int expected;
    } ints[] = {
        {L"42", 42},
        {L"  -7x", -7},
        {L"", 0},
        {L"abc", 0},
        {L"99999999999999999999999999", INT_MAX},
        {L"-99999999999999999999999999", INT_MIN},
        {L"2147483648", INT_MAX},
    };
    for (const auto& c : ints) {
        CString xml;
        xml.Format(L"<WIDTH>%s</WIDTH>", c.text);
        EXPECT_EQ(ReadAs<CDARARibbonEditDesc>(xml)->m_nWidth, c.expected) << Utf8(c.text);
    }
    // Unsigned values accept a minus sign: -1 becomes 0xFFFFFFFF. The limits are lopsided, with
    // UINT_MAX at the top and INT_MIN at the bottom, whose bits are 0x80000000.
    struct UCase {
        LPCWSTR text;
        UINT expected;
    } uints[] = {
        {L"4294967295", 0xFFFFFFFFu},
        {L"-1", 0xFFFFFFFFu},
        {L"99999999999999999999", 0xFFFFFFFFu},
        {L"-99999999999999999999", 0x80000000u},
        {L"57616", 57616u},
    };
    for (const auto& c : uints)
        EXPECT_EQ(CDARARibbonElementDesc::ParseUnsigned(c.text), c.expected) << Utf8(c.text);

    CDARARibbonButtonDesc button;
    button.m_ID.m_nValue = 0xFFFFFFFFu;
    // The largest ID has to survive in whichever form it is written, since "-1" and "4294967295"
    // both read as 0xFFFFFFFF.
    EXPECT_EQ(ReadAs<CDARARibbonButtonDesc>(Written(button))->m_ID.m_nValue, 0xFFFFFFFFu);
    // The character set is held to one byte: 511 is 0x1FF and comes out as 0xFF.
    EXPECT_EQ(ReadAs<CDARARibbonFontComboBoxDesc>(L"<CHAR_SET>511</CHAR_SET>")->m_nCharSet, 0xFF);
}

TEST(RibbonDescXml, TextsSurviveTheRoundTrip)
{
    CDARARibbonButtonDesc button;
    button.m_strText = L"Fish & <Chips>";
    button.m_strToolTip = L"&lt; is not <";
    // The hard case for indentation: a text with its own line break and its own tab. The reader
    // has to remove the tabs that nesting adds after the break and keep the one that belongs to
    // the text.
    button.m_strDescription = L"first line\r\nsecond\tline";
    button.m_arSubItems.Add(ribbondesctest::NewButton(5, L"Menu item text"));
    // The button two blocks deep, as in a panel's list.
    CString text;
    button.Write(text);
    CString nested;
    // AppendBlock moves every line of its content one tab to the right, so the two calls put two
    // tabs in front of "second".
    CDARARibbonElementDesc::AppendBlock(nested, L"ELEMENT", text);
    CString list;
    CDARARibbonElementDesc::AppendBlock(list, L"ELEMENTS", nested);
    EXPECT_TRUE(Contains(list, L"Fish &amp; &lt;Chips&gt;"));
    // The text's own tab is written as &#09;, which keeps it apart from the two indentation tabs
    // before it.
    EXPECT_TRUE(Contains(list, L"first line\r\n\t\tsecond&#09;line"));

    CDARARibbonPanelDesc read;
    read.Read(list);
    ASSERT_EQ(read.m_arElements.GetSize(), 1);
    auto* back = dynamic_cast<CDARARibbonButtonDesc*>(read.m_arElements[0]);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->m_strText, button.m_strText);
    EXPECT_EQ(back->m_strToolTip, button.m_strToolTip);
    EXPECT_EQ(back->m_strDescription, button.m_strDescription);
    // The menu item's text does not replace the button's own.
    ASSERT_EQ(back->m_arSubItems.GetSize(), 1);
    // Both buttons have a TEXT tag, and the inner one lies inside the outer one's block. Each must
    // take only the tag at its own level. The cast is unchecked because the item was written as a
    // button a few lines above.
    EXPECT_EQ(static_cast<CDARARibbonButtonDesc*>(back->m_arSubItems[0])->m_strText, CString(L"Menu item text"));
}

TEST(RibbonDescXml, ComboItemsSkipEmptyOnes)
{
    CDARARibbonComboBoxDesc combo;
    combo.m_arItems.Add(L"one & only");
    combo.m_arItems.Add(L"");
    combo.m_arItems.Add(L"three");
    const CString text = Written(combo);
    auto back = ReadAs<CDARARibbonComboBoxDesc>(text);
    // The empty item is gone after the round trip, so indices are not kept: "three" moves from 2
    // to 1.
    ASSERT_EQ(back->m_arItems.GetSize(), 2);
    EXPECT_EQ(back->m_arItems[0], CString(L"one & only"));
    EXPECT_EQ(back->m_arItems[1], CString(L"three"));
}

TEST(RibbonDescXml, SmallestDocumentsAndMissingHeader)
{
    // A closed HEADER is all a document needs. The XML declaration and the root tag around it are
    // optional, and a version other than 1 is accepted.
    const LPCWSTR good[] = {
        L"<HEADER></HEADER>",
        L"<?xml version=\"1.0\"?>\r\n<DARA_RIBBON><HEADER><VERSION>3</VERSION></HEADER></DARA_RIBBON>",
        L"<HEADER/><HEADER><SIZES><IMAGE_SMALL>20, 20</IMAGE_SMALL></SIZES></HEADER>",
    };
    for (LPCWSTR text : good) {
        CDARARibbonDescription description;
        EXPECT_TRUE(description.Read(text)) << Utf8(text);
        EXPECT_EQ(description.m_RibbonBar.m_arCategories.GetSize(), 0);
        // A document that does not mention the ribbon bar leaves its defaults alone.
        EXPECT_TRUE(description.m_RibbonBar.m_bToolTip);
    }
    // Each of these lacks a usable header: none at all, one without its closing tag, or one in
    // lower case, as tag names are case-sensitive.
    const LPCWSTR bad[] = {L"", L"garbage", L"<RIBBON_BAR></RIBBON_BAR>", L"<HEADER>never closed",
                           L"<header></header>"};
    for (LPCWSTR text : bad) {
        CDARARibbonDescription description;
        EXPECT_FALSE(description.Read(text)) << Utf8(text);
    }
    CDARARibbonDescription maskless;
    // With no part asked for, Read fails even though the header is good.
    EXPECT_FALSE(maskless.Read(L"<HEADER></HEADER>", 0));

    CDARARibbonDescription sized;
    ASSERT_TRUE(sized.Read(L"<HEADER><SIZES><IMAGE_SMALL>20, 18</IMAGE_SMALL></SIZES></HEADER>"
                           L"<RIBBON_BAR><CATEGORIES><CATEGORY><ELEMENT_NAME>Category</ELEMENT_NAME>"
                           L"</CATEGORY></CATEGORIES></RIBBON_BAR>"));
    ASSERT_EQ(sized.m_RibbonBar.m_arCategories.GetSize(), 1);
    // The sizes in the header reach the image lists of the bar and of each category made
    // afterwards, so they have to be known before the categories are read. The large size is not
    // given and stays 32 x 32.
    EXPECT_EQ(sized.m_RibbonBar.m_arCategories[0]->m_SmallImages.m_Image.GetImageSize(), CSize(20, 18));
    EXPECT_EQ(sized.m_RibbonBar.m_arCategories[0]->m_LargeImages.m_Image.GetImageSize(), CSize(32, 32));
    EXPECT_EQ(sized.m_RibbonBar.m_Images.m_Image.GetImageSize(), CSize(20, 18));
}

TEST(RibbonDescXml, ChildrenOfTheWrongKindAreSkipped)
{
    CDARARibbonDescription description;
    ASSERT_TRUE(description.Read(
        L"<HEADER></HEADER><RIBBON_BAR><CATEGORIES>"
        L"<CATEGORY><ELEMENT_NAME>Panel</ELEMENT_NAME></CATEGORY>"
        L"<CATEGORY><ELEMENT_NAME>Category_Main</ELEMENT_NAME></CATEGORY>"
        L"<CATEGORY><ELEMENT_NAME>Category</ELEMENT_NAME><NAME>Home</NAME><PANELS>"
        L"<PANEL><ELEMENT_NAME>Button</ELEMENT_NAME></PANEL>"
        L"<PANEL><ELEMENT_NAME>Panel</ELEMENT_NAME><NAME>Font</NAME><ELEMENTS>"
        L"<ELEMENT><ELEMENT_NAME>Panel</ELEMENT_NAME></ELEMENT>"
        L"<ELEMENT><ELEMENT_NAME>Nothing</ELEMENT_NAME></ELEMENT>"
        L"<ELEMENT><TEXT>no name</TEXT></ELEMENT>"
        L"<ELEMENT><ELEMENT_NAME>Button</ELEMENT_NAME><TEXT>Bold</TEXT></ELEMENT>"
        L"</ELEMENTS></PANEL></PANELS></CATEGORY></CATEGORIES>"
        L"<CONTEXTS><CONTEXT><ELEMENT_NAME>Category</ELEMENT_NAME></CONTEXT></CONTEXTS>"
        L"<QAT_ELEMENTS><ITEMS><ITEM><VISIBLE>FALSE</VISIBLE></ITEM><ITEM><ID><VALUE>9</VALUE></ID></ITEM></ITEMS>"
        L"</QAT_ELEMENTS></RIBBON_BAR>"));
    const CDARARibbonBarDesc& bar = description.m_RibbonBar;
    // Three categories went in. One names a panel and one the main category, which has no place in
    // this list, so only "Home" is left.
    ASSERT_EQ(bar.m_arCategories.GetSize(), 1);
    EXPECT_EQ(bar.m_arCategories[0]->m_strName, CString(L"Home"));
    ASSERT_EQ(bar.m_arCategories[0]->m_arPanels.GetSize(), 1);
    const CDARARibbonPanelDesc& panel = *bar.m_arCategories[0]->m_arPanels[0];
    EXPECT_EQ(panel.m_strName, CString(L"Font"));
    // A panel, an unknown type and an element without a type name are dropped one by one. The
    // button after them is still read, so one bad child does not end the list.
    ASSERT_EQ(panel.m_arElements.GetSize(), 1);
    EXPECT_EQ(panel.m_arElements[0]->m_strText, CString(L"Bold"));
    EXPECT_EQ(bar.m_arContexts.GetSize(), 0);
    // The item without an ID is dropped, so the second item of the document is the first here. Its
    // visible flag is the default TRUE and not the FALSE of the dropped one.
    ASSERT_EQ(bar.m_QAToolbar.m_arItems.size(), 1u);
    EXPECT_EQ(bar.m_QAToolbar.m_arItems[0].m_ID.m_nValue, 9u);
    EXPECT_TRUE(bar.m_QAToolbar.m_arItems[0].m_bVisible);
}

TEST(RibbonDescXml, TruncatedAndHostileDocumentsFailCleanly)
{
    // A closing tag cut off: the element counts as missing, the rest is read.
    CDARARibbonDescription cut;
    // CATEGORY is never closed, but the blocks around it are. The damage stays inside CATEGORIES,
    // and Read still succeeds.
    EXPECT_TRUE(cut.Read(L"<HEADER></HEADER><RIBBON_BAR><ENABLE_KEYS>FALSE</ENABLE_KEYS><CATEGORIES>"
                         L"<CATEGORY><ELEMENT_NAME>Category</ELEMENT_NAME></CATEGORIES></RIBBON_BAR>"));
    EXPECT_FALSE(cut.m_RibbonBar.m_bKeyTips);
    EXPECT_EQ(cut.m_RibbonBar.m_arCategories.GetSize(), 0);

    // Menus nested far deeper than any ribbon: refused, without running out
    // of stack.
    CString deep = L"<HEADER></HEADER><RIBBON_BAR><TAB_ELEMENTS><ELEMENTS>";
    // The second loop closes every tag again, so the document is well formed and its depth is the
    // only reason to refuse it.
    const int levels = 5000;
    for (int i = 0; i < levels; ++i)
        deep += L"<ELEMENT><ELEMENT_NAME>Button</ELEMENT_NAME><ELEMENTS>";
    for (int i = 0; i < levels; ++i)
        deep += L"</ELEMENTS></ELEMENT>";
    deep += L"</ELEMENTS></TAB_ELEMENTS></RIBBON_BAR>";
    CDARARibbonDescription hostile;
    EXPECT_FALSE(hostile.Read(deep));
    // The next document is read normally again.
    CDARARibbonDescription next;
    // A refused read must leave no nesting count behind that would make later documents fail.
    EXPECT_TRUE(next.Read(L"<HEADER></HEADER>"));

    // Nesting within the limit is fine.
    CString fair = L"<HEADER></HEADER><RIBBON_BAR><TAB_ELEMENTS><ELEMENTS>";
    for (int i = 0; i < 8; ++i)
        fair += L"<ELEMENT><ELEMENT_NAME>Button</ELEMENT_NAME><ELEMENTS>";
    for (int i = 0; i < 8; ++i)
        fair += L"</ELEMENTS></ELEMENT>";
    fair += L"</ELEMENTS></TAB_ELEMENTS></RIBBON_BAR>";
    CDARARibbonDescription nested;
    ASSERT_TRUE(nested.Read(fair));
    int depth = 0;
    const CDARARibbonBaseElementDescArray* items = &nested.m_RibbonBar.m_TabElements.m_arSubItems;
    // Goes down through the single child of each level, starting at the tab elements, and stops at
    // the innermost button, whose menu is empty. The unchecked cast holds because every level was
    // written as a Button.
    while (items->GetSize() == 1) {
        ++depth;
        items = &static_cast<CDARARibbonButtonDesc*>((*items)[0])->m_arSubItems;
    }
    EXPECT_EQ(depth, 8);
}

TEST(RibbonDescXml, WholeDocumentRoundTrip)
{
    CDARARibbonDescription original;
    // The default arguments give two categories of two panels with six elements each. The values
    // expected below come from FillSample, so a change there has to be repeated here.
    ribbondesctest::FillSample(original);
    original.m_sizeImage[0] = CSize(20, 20);
    original.m_nVersion = 7;
    CString first;
    original.Write(first);

    CDARARibbonDescription read;
    ASSERT_TRUE(read.Read(first));
    EXPECT_EQ(read.m_sizeImage[0], CSize(20, 20));
    EXPECT_EQ(read.m_nVersion, 7u);
    EXPECT_FALSE(read.m_RibbonBar.m_bKeyTips);
    ASSERT_NE(read.m_RibbonBar.m_btnMain, nullptr);
    EXPECT_EQ(read.m_RibbonBar.m_btnMain->m_ID.m_nValue, 57600u);
    EXPECT_EQ(read.m_RibbonBar.m_arCategories.GetSize(), 2);
    ASSERT_EQ(read.m_RibbonBar.m_arContexts.GetSize(), 1);
    EXPECT_EQ(read.m_RibbonBar.m_arContexts[0]->m_ID.m_strName, CString(L"ID_CONTEXT_TABLE"));
    EXPECT_EQ(read.m_RibbonBar.m_arContexts[0]->m_nColor, 3);
    EXPECT_EQ(read.m_StatusBar.m_Elements.GetCount(), 2);
    ASSERT_EQ(read.m_StatusBar.m_ExElements.GetCount(), 1);
    // Label, visible flag and element of an extra pane are kept in parallel arrays, so the same
    // index must give all three.
    EXPECT_EQ(read.m_StatusBar.m_ExElements.m_arLabels[0], CString(L"View & <zoom>"));
    EXPECT_FALSE(read.m_StatusBar.m_ExElements.m_arVisible[0]);
    EXPECT_EQ(read.m_StatusBar.m_ExElements.m_arElements[0]->GetTypeName(), CString(L"Group"));
    // Every value survived: writing again gives the same text.
    CString second;
    read.Write(second);
    // Comparing the two texts covers every field that is written, without naming each one. A field
    // the writer never puts out would not be noticed here.
    EXPECT_EQ(second, first);

    // Only the parts asked for are read and written.
    CDARARibbonDescription statusOnly;
    // The same full text is read again with only the status bar asked for, so the categories in it
    // must be passed over.
    ASSERT_TRUE(statusOnly.Read(first, CDARARibbonDescription::PartStatusBar));
    EXPECT_EQ(statusOnly.m_RibbonBar.m_arCategories.GetSize(), 0);
    EXPECT_EQ(statusOnly.m_StatusBar.m_Elements.GetCount(), 2);
    CString statusText;
    original.Write(statusText, CDARARibbonDescription::PartStatusBar);
    EXPECT_FALSE(Contains(statusText, L"RIBBON_BAR"));
    EXPECT_TRUE(Contains(statusText, L"STATUS_BAR"));
    CString nothing;
    // An empty mask leaves out the root tag and the header as well.
    original.Write(nothing, 0);
    EXPECT_TRUE(nothing.IsEmpty());
}

}  // namespace
