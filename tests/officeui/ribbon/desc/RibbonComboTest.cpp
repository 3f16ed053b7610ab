// The ribbon combo box and font combo box: items, selection and its
// mirroring to the combos of the same command, where a click opens the
// list, the layout of box and drop-down button, and the font list.
#include "RibbonFixtures.h"

#include "officeui/controls/DARAFontList.h"
#include "officeui/foundation/DARAVisualManager.h"
#include "officeui/ribbon/DARARibbonComboBox.h"
#include "officeui/ribbon/DARARibbonDescBuilder.h"

#include <gtest/gtest.h>

#include <set>

namespace combotest {

using ribbontest::MeasureDC;

// Walks one combo through adding, finding, selecting and clearing. The steps build on each other,
// so the indices and item data checked later depend on the table of adds.
TEST(RibbonComboBox, ItemsAndSelection)
{
    // A width of -1 selects the default, which is 108 for both the normal and the floaty width.
    CDARARibbonComboBox combo(20, FALSE, -1, L"Zoom");
    EXPECT_EQ(combo.m_nWidth, 108);
    EXPECT_EQ(combo.m_nWidthFloaty, 108);
    // Each row gives the text, the index AddItem must return and the count afterwards. Texts match
    // without regard to case, so "ONE" returns 0, the index of "One", and the count stays 2. The
    // empty text is an ordinary item and gets index 2.
    struct Add {
        LPCWSTR text;
        int index;
        int count;
    } adds[] = {{L"One", 0, 1}, {L"Two", 1, 2}, {L"ONE", 0, 2}, {L"two", 1, 2}, {L"", 2, 3}, {L"Three", 3, 4}};
    for (const Add& a : adds) {
        // The data is 100 plus the count before the add: "One" gets 100 and "Two" 101. "ONE" is
        // offered with 102, but the existing item keeps its 100, as the check after the loop
        // shows.
        EXPECT_EQ(combo.AddItem(a.text, 100 + combo.GetCount()), a.index) << a.text[0];
        EXPECT_EQ(combo.GetCount(), a.count);
    }
    EXPECT_EQ(combo.GetItemData(0), 100u);
    EXPECT_EQ(combo.FindItem(L"three"), 3);
    EXPECT_EQ(combo.FindItem(L"Four"), -1);

    // Index -1 stands for the current selection, so it gives nullptr and 0 while nothing is
    // selected, and "Two" with its data 101 once item 1 is.
    EXPECT_EQ(combo.GetItem(-1), nullptr);
    EXPECT_EQ(combo.GetItemData(-1), 0u);
    // With four items, 4 is one past the end: the call fails and leaves the selection alone.
    EXPECT_FALSE(combo.SelectItem(4));
    EXPECT_EQ(combo.GetCurSel(), -1);
    EXPECT_TRUE(combo.SelectItem(1));
    EXPECT_EQ(combo.GetEditText(), CString(L"Two"));
    EXPECT_EQ(CString(combo.GetItem(-1)), CString(L"Two"));
    EXPECT_EQ(combo.GetItemData(-1), 101u);
    // A negative index is a valid request to select nothing. It succeeds and also empties the edit
    // text.
    EXPECT_TRUE(combo.SelectItem(-5));
    EXPECT_EQ(combo.GetCurSel(), -1);
    EXPECT_TRUE(combo.GetEditText().IsEmpty());
    EXPECT_EQ(combo.GetItem(7), nullptr);

    // Selects an item first, so that RemoveAllItems has a selection and an edit text to clear.
    combo.SelectItem(3);
    combo.RemoveAllItems();
    EXPECT_EQ(combo.GetCount(), 0);
    EXPECT_EQ(combo.GetCurSel(), -1);
    EXPECT_TRUE(combo.GetEditText().IsEmpty());
}

// Mirroring goes by command ID: two combos share 30, while the third has 31 and must stay
// untouched.
TEST(RibbonComboBox, SameCommandCombosSelectTogether)
{
    CDARARibbonBar bar;
    CDARARibbonCategory* category = bar.AddCategory(L"Home", 0, 0);
    auto* first = new CDARARibbonComboBox(30, FALSE);
    auto* second = new CDARARibbonComboBox(30, TRUE);
    auto* other = new CDARARibbonComboBox(31, FALSE);
    for (CDARARibbonComboBox* combo : {first, second, other})
        for (LPCWSTR item : {L"A", L"B", L"C"})
            combo->AddItem(item);
    category->AddPanel(L"One")->Add(first);
    category->AddPanel(L"Two")->Add(second);
    // Shares a panel with the first combo, which shows that the ID decides and not the panel.
    category->GetPanel(0)->Add(other);
    ASSERT_TRUE(first->SelectItem(2));
    EXPECT_EQ(second->GetCurSel(), 2);
    EXPECT_EQ(second->GetEditText(), CString(L"C"));
    EXPECT_EQ(other->GetCurSel(), -1);
    // Selects from the other side, since mirroring has to work in both directions.
    second->SelectItem(0);
    EXPECT_EQ(first->GetCurSel(), 0);
}

// Counts requests to open the list and does not call the base class, so clicks can be tested
// without a list appearing.
class CountingCombo : public CDARARibbonComboBox {
public:
    using CDARARibbonComboBox::CDARARibbonComboBox;
    void DropDownList() override { ++m_drops; }
    int m_drops = 0;
};

TEST(RibbonComboBox, LayoutAndWhereAClickOpensTheList)
{
    MeasureDC dc;
    for (BOOL editBox : {FALSE, TRUE}) {
        CountingCombo combo(40, editBox, 80);
        combo.GetIntermediateSize(dc.Get());
        // The row is 200 wide, more than the 80 of the box needs, so the spare room shows on the
        // left. The rectangle has to be set before OnAfterChangeRect, which places box and button
        // within it.
        combo.m_rect = CRect(10, 0, 210, 22);
        combo.OnAfterChangeRect(dc.Get());
        const int arrow = combo.GetDropDownImageWidth();
        // The button takes the arrow width plus 6 at the right end, less one pixel all round. With
        // an arrow 5 wide, it would run from 200 to 209 and the box from 119 to 199.
        EXPECT_EQ(combo.GetDropDownRect(), CRect(210 - 6 - arrow + 1, 1, 209, 21));
        // The box keeps its width right before the button.
        EXPECT_EQ(combo.GetEditRect(), CRect(210 - 6 - arrow - 80, 0, 210 - 6 - arrow, 22));
        // A click in the box opens the list only when there is no edit box; with one, only the
        // button does. The counts add up over both clicks: 1 then 2 without an edit box, 0 then 1
        // with one.
        combo.OnLButtonDown(CPoint(combo.GetEditRect().left + 5, 10));
        EXPECT_EQ(combo.m_drops, editBox ? 0 : 1) << editBox;
        combo.OnLButtonDown(combo.GetDropDownRect().CenterPoint());
        EXPECT_EQ(combo.m_drops, editBox ? 1 : 2) << editBox;
        // Already dropped down: not again.
        combo.m_bIsDroppedDown = TRUE;
        combo.OnLButtonDown(combo.GetDropDownRect().CenterPoint());
        EXPECT_EQ(combo.m_drops, editBox ? 1 : 2);
    }
    CDARARibbonComboBox plain(41, FALSE, 80);
    CDARARibbonEdit edit(42, 80);
    EXPECT_EQ(plain.GetIntermediateSize(dc.Get()).cx,
              edit.GetIntermediateSize(dc.Get()).cx + plain.GetDropDownImageWidth() + 7);
}

// Records where the look is asked to fill a combo's box.
class FillLook : public CDARAVisualManager {
    DECLARE_DYNCREATE(FillLook)
public:
    COLORREF OnFillRibbonButton(CDC* pDC, CDARABaseRibbonElement* pButton) override
    {
        // Has to be read during the call: OnDraw narrows m_rect for the fill and puts it back
        // afterwards.
        s_filled = pButton->m_rect;
        return CDARAVisualManager::OnFillRibbonButton(pDC, pButton);
    }
    // Static because the manager is created from its runtime class, so the test holds no pointer
    // to the instance.
    static CRect s_filled;
};
IMPLEMENT_DYNCREATE(FillLook, CDARAVisualManager)
CRect FillLook::s_filled;

// The box is filled from the end of the label, also where the edit part
// keeps its width further right.
TEST(RibbonComboBox, TheBoxIsFilledFromTheEndOfTheLabel)
{
    MeasureDC dc;
    CDARAVisualManager::ChangeVisualManager(RUNTIME_CLASS(FillLook));
    CountingCombo combo(40, FALSE, 80, L"Size");
    combo.GetIntermediateSize(dc.Get());
    combo.m_rect = CRect(10, 0, 210, 22);
    combo.OnAfterChangeRect(dc.Get());
    // If the edit part began right at the end of the label, the fill check below could not tell
    // the two starting points apart.
    ASSERT_GT(combo.GetEditRect().left, 10 + combo.m_nLabelWidth);  // moved right to keep its width
    combo.OnDraw(dc.Get());
    EXPECT_EQ(FillLook::s_filled, CRect(10 + combo.m_nLabelWidth, 0, 210, 22));
    EXPECT_EQ(combo.m_rect, CRect(10, 0, 210, 22));
    // The visual manager is shared by the whole program, so the default one is put back for the
    // tests that follow.
    CDARAVisualManager::ChangeVisualManager(RUNTIME_CLASS(CDARAVisualManager));
}

TEST(RibbonComboBox, CopiesTakeItemsAndSelection)
{
    CDARARibbonComboBox source(50, TRUE, 90);
    source.AddItem(L"x", 7);
    source.AddItem(L"y", 8);
    source.SelectItem(1);
    source.SetDropDownWidth(200);
    CDARARibbonComboBox copy;
    copy.CopyFrom(source);
    EXPECT_EQ(copy.GetCount(), 2);
    EXPECT_EQ(copy.GetItemData(1), 8u);
    EXPECT_EQ(copy.GetCurSel(), 1);
    EXPECT_EQ(copy.GetEditText(), CString(L"y"));
    EXPECT_TRUE(copy.HasEditBox());
    EXPECT_EQ(copy.m_nDropDownWidth, 200);
}

TEST(RibbonFontComboBox, ListsTrueTypeFontsOnce)
{
    CDARARibbonFontComboBox fonts(60, TRUETYPE_FONTTYPE);
    ASSERT_GT(fonts.GetCount(), 0) << "no TrueType font found";
    std::set<std::wstring> names;
    for (int i = 0; i < fonts.GetCount(); ++i) {
        // The item data of a font combo is a pointer to its font entry.
        auto* entry = reinterpret_cast<CDARAFontEntry*>(fonts.GetItemData(i));
        ASSERT_NE(entry, nullptr);
        EXPECT_TRUE(entry->m_nType & TRUETYPE_FONTTYPE) << i;
        // Names are compared in lower case, so two that differ only in case count as a duplicate.
        CString lower = fonts.GetItem(i);
        lower.MakeLower();
        EXPECT_TRUE(names.insert(lower.GetString()).second) << "listed twice: " << i;
        // A face listed in several scripts names its script.
        const CString item = fonts.GetItem(i);
        EXPECT_TRUE(item == entry->m_strName || item == entry->GetFullName()) << i;
    }
    const int count = fonts.GetCount();
    const DWORD_PTR firstData = fonts.GetItemData(0);
    fonts.Setup(TRUETYPE_FONTTYPE, DEFAULT_CHARSET, DEFAULT_PITCH);  // unchanged: not enumerated again
    EXPECT_EQ(fonts.GetItemData(0), firstData);
    EXPECT_EQ(fonts.GetCount(), count);
    // Other filters enumerate again.
    fonts.Setup(TRUETYPE_FONTTYPE | RASTER_FONTTYPE, DEFAULT_CHARSET, DEFAULT_PITCH);
    // Not strictly greater, because a system may have no raster fonts to add.
    EXPECT_GE(fonts.GetCount(), count);
    fonts.Setup(TRUETYPE_FONTTYPE, DEFAULT_CHARSET, DEFAULT_PITCH);
    EXPECT_EQ(fonts.GetCount(), count);

    // A copy shares the entries and leaves them to the original.
    {
        CDARARibbonFontComboBox copy;
        copy.CopyFrom(fonts);
        // Names the combo that keeps the entries. The copy is destroyed at the end of this block,
        // and the entry read after it must still be alive.
        copy.SetOriginal(&fonts);
        EXPECT_EQ(copy.GetItemData(0), fonts.GetItemData(0));
    }
    auto* first = reinterpret_cast<CDARAFontEntry*>(fonts.GetItemData(0));
    EXPECT_FALSE(first->m_strName.IsEmpty());
}

TEST(RibbonComboBox, BuiltFromDescriptions)
{
    CDARARibbonDescription description;
    // The first combo gives a floaty width but no normal one, so the latter falls back to 108. Its
    // second "8" is a duplicate, which leaves two items, and "&amp;" is read as "&".
    ASSERT_TRUE(description.Read(
        L"<HEADER></HEADER><RIBBON_BAR><CATEGORIES><CATEGORY><ELEMENT_NAME>Category</ELEMENT_NAME>"
        L"<PANELS><PANEL><ELEMENT_NAME>Panel</ELEMENT_NAME><ELEMENTS>"
        L"<ELEMENT><ELEMENT_NAME>ComboBox</ELEMENT_NAME><ID><VALUE>70</VALUE></ID><TEXT>Size</TEXT>"
        L"<WIDTH_FLOATY>50</WIDTH_FLOATY><EDIT_BOX>TRUE</EDIT_BOX><DROPDOWN_LIST_RESIZE>FALSE</DROPDOWN_LIST_RESIZE>"
        L"<ITEMS><ITEM>8</ITEM><ITEM>10 &amp; more</ITEM><ITEM>8</ITEM></ITEMS></ELEMENT>"
        L"<ELEMENT><ELEMENT_NAME>ComboBox_Font</ELEMENT_NAME><ID><VALUE>71</VALUE></ID><FONT_TYPE>4</FONT_TYPE>"
        L"</ELEMENT>"
        L"</ELEMENTS></PANEL></PANELS></CATEGORY></CATEGORIES></RIBBON_BAR>"));
    CDARARibbonBar bar;
    CDARARibbonDescBuilder(description).BuildRibbonBar(bar);
    CDARARibbonPanel* panel = bar.GetCategory(0)->GetPanel(0);
    ASSERT_EQ(panel->GetCount(), 2);
    auto* combo = dynamic_cast<CDARARibbonComboBox*>(panel->GetElement(0));
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(dynamic_cast<CDARARibbonFontComboBox*>(combo), nullptr);
    EXPECT_EQ(combo->m_nID, 70u);
    EXPECT_EQ(combo->m_nWidth, 108);
    EXPECT_EQ(combo->m_nWidthFloaty, 50);
    EXPECT_TRUE(combo->HasEditBox());
    EXPECT_FALSE(combo->m_bResizeDropDownList);
    ASSERT_EQ(combo->GetCount(), 2);
    EXPECT_EQ(CString(combo->GetItem(1)), CString(L"10 & more"));
    auto* font = dynamic_cast<CDARARibbonFontComboBox*>(panel->GetElement(1));
    ASSERT_NE(font, nullptr);
    // The font type 4 in the description is the value of TRUETYPE_FONTTYPE.
    EXPECT_EQ(font->m_nFontType, TRUETYPE_FONTTYPE);
    // The description has no EDIT_BOX for the font combo, yet it gets an edit box.
    EXPECT_TRUE(font->HasEditBox());
}

}  // namespace combotest
