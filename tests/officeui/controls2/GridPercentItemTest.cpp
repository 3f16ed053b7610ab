// The grid's percent item: the number reader, the shown text, and taking the
// editor's text, with refused and unreadable values.
#include "officeui/controls/DARAGridPercentItem.h"
#include "officeui/grid/DARAGridCtrl.h"

#include "ControlsTestSupport.h"

#include <gtest/gtest.h>

using controls_test::RecordingHost;

namespace {

// Spaces are dropped wherever they stand, a comma counts as a decimal point, and a second
// separator or any other sign refuses the text, as does a text without digits.
TEST(PercentReader, NumberTable)
{
    struct Case {
        LPCWSTR text;
        BOOL ok;
        double value;
    } const cases[] = {
        {L"75", TRUE, 75},          {L" 7 5 ", TRUE, 75},        {L"0,5", TRUE, 0.5},
        {L"12.25", TRUE, 12.25},    {L"-5", TRUE, -5},           {L"+3", TRUE, 3},
        {L"000012", TRUE, 12},      {L"1.2.3", FALSE, 0},        {L"1,2.3", FALSE, 0},
        {L"7%5", FALSE, 0},         {L"", FALSE, 0},             {L"  ", FALSE, 0},
        {L"5-", FALSE, 0},          {L"--5", FALSE, 0},          {L".", FALSE, 0},
        {L"1234567890123456789", TRUE, 1.2345678901234e18},
        {L"0.1234567890123456789", TRUE, 0.12345678901234},
    };
    for (const Case& c : cases) {
        // Refused rows don't look at the value again, so the table fixes no rule for what the
        // reader leaves in it after a failure.
        double value = -999;
        EXPECT_EQ(c.ok, CDARAGridPercentItem::ReadNumber(c.text, value)) << (&c - cases);
        if (c.ok) {
            // The tolerance is relative, so the two long rows pass whether the reader keeps 14
            // significant digits or more: at 1.2e18 it allows an error of about 1.2e6.
            EXPECT_NEAR(c.value, value, std::abs(c.value) * 1e-12) << (&c - cases);
        }
    }
    double value = 0;
    // 400 nines lie beyond the largest double, about 1.8e308, so the reader must refuse them
    // instead of returning infinity.
    EXPECT_FALSE(CDARAGridPercentItem::ReadNumber(std::wstring(400, L'9').c_str(), value));
}

TEST(PercentItem, ShownTextTable)
{
    struct Case {
        double value;
        int decimals;
        LPCWSTR text;
    } const cases[] = {{0.25, 0, L"25 %"}, {0.5, 2, L"50.00 %"}, {0.123456, 12, L"12.34560000 %"},
                       {1.0, -3, L"100 %"}, {0.0, 0, L"0 %"}};
    for (const Case& c : cases) {
        CDARAGridPercentItem item;
        // The count of decimals is limited at both ends: 12 shows eight places, as in 12.34560000
        // %, and -3 shows none.
        item.SetDecimals(c.decimals);
        item.SetValue(COleVariant(c.value));
        EXPECT_EQ(CString(c.text), item.GetDisplayText()) << c.value;
    }
    // Another numeric type is converted; text that is no number shows nothing.
    CDARAGridPercentItem item;
    // The long is taken as a fraction like a double, so 3 means 300 %.
    item.SetValue(COleVariant(3L));
    EXPECT_EQ(CString(L"300 %"), item.GetDisplayText());
    // An item keeps the type of its first value: the text goes to a new one.
    CDARAGridPercentItem text;
    text.SetValue(COleVariant(L"not a number"));
    EXPECT_EQ(CString(), text.GetDisplayText());
}

// Stands in for the grid to count the change notices an item sends and keep the cell of the last
// one; -1 means that none came.
class CountingGrid : public CDARAGridCtrl {
public:
    void OnItemChanged(CDARAGridItem* item, int row, int column) override
    {
        ++m_changes;
        m_row = row;
        m_column = column;
        EXPECT_NE(nullptr, item);
    }
    int m_changes = 0, m_row = -1, m_column = -1;
};

class PercentEdit : public ::testing::Test {
protected:
    // The item is wired to its editor and grid through its fields, with no grid window. Row 4 and
    // column 2 differ so that swapped arguments would show. Setting the first value sends no
    // change notice.
    void SetUp() override
    {
        ASSERT_TRUE(m_editor.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 20), m_host.Wnd(), 61));
        m_item.m_pWndInPlace = &m_editor;
        m_item.m_pGridCtrl = &m_grid;
        m_item.m_nRow = 4;
        m_item.m_nColumn = 2;
        m_item.SetValue(COleVariant(0.25));
    }
    BOOL Apply(LPCWSTR text)
    {
        m_editor.SetWindowText(text);
        return m_item.ApplyEditorText();
    }
    // Reads the variant's double directly, which has a meaning only while its type is VT_R8.
    double Value() const { return m_item.GetValue().dblVal; }
    RecordingHost m_host;
    CEdit m_editor;
    CountingGrid m_grid;
    // Declared last and so destroyed first, while the editor and grid it points to still exist.
    CDARAGridPercentItem m_item;
};

TEST_F(PercentEdit, EditorTextsAreStoredAsFractions)
{
    struct Case {
        LPCWSTR text;
        double stored;
    } const cases[] = {{L"75", 0.75}, {L"75 %", 0.75}, {L" 7 5 %", 0.75}, {L"150", 1.0}, {L"0,5", 0.005}};
    for (const Case& c : cases) {
        // Without this reset the second and third rows would store 0.75 over 0.75, which is no
        // change, and the count below would not reach five.
        m_item.SetValue(COleVariant(0.25));
        EXPECT_TRUE(Apply(c.text)) << (&c - cases);
        EXPECT_EQ(VT_R8, m_item.GetValue().vt);
        EXPECT_DOUBLE_EQ(c.stored, Value()) << (&c - cases);
    }
    EXPECT_EQ(5, m_grid.m_changes);
    EXPECT_EQ(4, m_grid.m_row);
    EXPECT_EQ(2, m_grid.m_column);
    EXPECT_TRUE(m_item.IsChanged());
}

TEST_F(PercentEdit, RefusedTextsKeepTheValue)
{
    // The last text loses its spaces and percent sign and is then -5, so it is refused as
    // negative.
    for (LPCWSTR text : {L"1.2.3", L"7%5", L"", L"-5", L"- 5 %"}) {
        EXPECT_FALSE(Apply(text)) << CString(text).GetLength();
        EXPECT_DOUBLE_EQ(0.25, Value());
    }
    EXPECT_EQ(0, m_grid.m_changes);
    EXPECT_FALSE(m_item.IsChanged());
}

TEST_F(PercentEdit, TheSameValueReportsNoChange)
{
    // The return value tells that the text was accepted, not that the value changed.
    EXPECT_TRUE(Apply(L"25 %"));
    EXPECT_EQ(0, m_grid.m_changes);
    // A negative maximum limits to 0.
    m_item.SetMaximum(-1);
    EXPECT_TRUE(Apply(L"10"));
    EXPECT_DOUBLE_EQ(0.0, Value());
    EXPECT_EQ(1, m_grid.m_changes);
}

TEST_F(PercentEdit, WithoutPermissionTheValueIsNotStored)
{
    m_grid.m_commitEdit = FALSE;
    // Here too the text is valid, so the result is TRUE although the grid's flag keeps 0.25 in
    // place.
    EXPECT_TRUE(Apply(L"40"));
    EXPECT_DOUBLE_EQ(0.25, Value());
    m_grid.m_commitEdit = TRUE;
    // Without an editor nothing is taken.
    m_item.m_pWndInPlace = nullptr;
    EXPECT_FALSE(m_item.ApplyEditorText());
}

TEST_F(PercentEdit, AnUnreadableOldValueIsReplaced)
{
    CDARAGridPercentItem item;
    item.m_pWndInPlace = &m_editor;
    item.m_pGridCtrl = &m_grid;
    // As its first value is text, the item starts with a string type; the entry must still end up
    // as a double for the check of dblVal to hold.
    item.SetValue(COleVariant(L"garbage"));
    m_editor.SetWindowText(L"30");
    EXPECT_TRUE(item.ApplyEditorText());
    EXPECT_DOUBLE_EQ(0.30, item.GetValue().dblVal);
    EXPECT_EQ(1, m_grid.m_changes);
    item.m_pWndInPlace = nullptr;
}

TEST(PercentItemClass, IsCreatedByItsRuntimeClass)
{
    // CreateObject gives null for a class without dynamic creation support; otherwise the caller
    // owns the new object.
    CObject* object = RUNTIME_CLASS(CDARAGridPercentItem)->CreateObject();
    ASSERT_NE(nullptr, object);
    EXPECT_TRUE(object->IsKindOf(RUNTIME_CLASS(CDARAGridItem)));
    delete object;
}

}  // namespace
