// The toolbar's combo box button: its own item list and selection, the
// hidden combo window it keeps in step, two buttons of one command kept
// alike, the edit field's typing and Enter driven by messages, and the
// archive form at each saved-state version.
#include "ToolbarFixtures.h"
#include "toolbar_tests_res.h"

#include "officeui/foundation/DARAGlobals.h"
#include "officeui/toolbars/DARAToolbarComboBoxButton.h"

#include "UiHarness.h"

#include <gtest/gtest.h>

#include <oleacc.h>

#include <vector>

namespace {

class ComboFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(bar.Create(&frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, 100));
        list = new CDARAToolbarComboBoxButton(ID_TEST_SAVE, -1, CBS_DROPDOWNLIST, 0);
        ASSERT_EQ(bar.InsertButton(list), 0);
        field = new CDARAToolbarComboBoxButton(ID_TEST_OPEN, -1, CBS_DROPDOWN, 120);
        ASSERT_EQ(bar.InsertButton(field), 1);
        const CSize size = bar.CalcFixedLayout(FALSE, TRUE);
        bar.SetWindowPos(nullptr, 0, 0, 400, size.cy, SWP_NOZORDER | SWP_NOACTIVATE);
        bar.AdjustLocations();
    }
    // What the combo window says it shows.
    static int ComboSel(CDARAToolbarComboBoxButton* button)
    {
        return static_cast<int>(::SendMessageW(button->GetHwnd(), CB_GETCURSEL, 0, 0));
    }
    static int ComboCount(CDARAToolbarComboBoxButton* button)
    {
        return static_cast<int>(::SendMessageW(button->GetHwnd(), CB_GETCOUNT, 0, 0));
    }

    CTestFrame frame;
    CDARAToolBar bar;
    CDARAToolbarComboBoxButton* list = nullptr;
    CDARAToolbarComboBoxButton* field = nullptr;
};

TEST_F(ComboFixture, WindowsAreMadeOnTheBarAndTheComboStaysHidden)
{
    ASSERT_NE(list->GetHwnd(), nullptr);
    EXPECT_EQ(list->m_iWidth, 150) << "width 0 means 150";
    CRect combo;
    ::GetWindowRect(list->GetHwnd(), &combo);
    EXPECT_EQ(combo.Width(), 148);
    EXPECT_FALSE(::IsWindowVisible(list->GetHwnd()));
    EXPECT_EQ(list->GetEditCtrl(), nullptr) << "a drop-down list has no edit";
    ASSERT_NE(field->GetEditCtrl(), nullptr);
    EXPECT_TRUE(field->GetEditCtrl()->GetStyle() & WS_VISIBLE);
    EXPECT_TRUE(field->OwnsWindow(field->GetEditCtrl()->GetSafeHwnd()));
    EXPECT_FALSE(field->OwnsWindow(list->GetHwnd()));
    // The edit lies over the field, left of the painted drop button.
    CRect edit;
    field->GetEditCtrl()->GetWindowRect(&edit);
    bar.ScreenToClient(&edit);
    EXPECT_GE(edit.left, field->m_rectCombo.left);
    EXPECT_LE(edit.right, field->m_rectButton.left);
}

TEST_F(ComboFixture, ItemsAreKeptOnceAndSelectedInTheCombo)
{
    EXPECT_EQ(list->AddItem(L"Arial", 1), 0);
    EXPECT_EQ(list->GetText(), L"Arial") << "the first item becomes the text";
    EXPECT_EQ(list->AddItem(L"Courier", 2), 1);
    EXPECT_EQ(ComboSel(list), 1);
    EXPECT_EQ(list->GetItemData(0), 1u);
    // The same text in another case adds nothing but selects the entry.
    EXPECT_EQ(list->AddItem(L"ARIAL", 9), 1);
    EXPECT_EQ(list->GetCount(), 2);
    EXPECT_EQ(ComboCount(list), 2);
    EXPECT_EQ(ComboSel(list), 0);

    struct Case {
        int index;
        BOOL result;
        int sel;
        const wchar_t* text;
    };
    const Case cases[] = {{1, TRUE, 1, L"Courier"}, {0, TRUE, 0, L"Arial"}, {2, FALSE, 0, L"Arial"},
                          {-1, TRUE, -1, L""}};
    for (const Case& c : cases) {
        EXPECT_EQ(list->SelectItem(c.index, FALSE), c.result) << c.index;
        EXPECT_EQ(ComboSel(list), c.sel) << c.index;
        EXPECT_EQ(list->GetText(), c.text) << c.index;
    }
    EXPECT_EQ(list->GetItem(5), nullptr);
    EXPECT_STREQ(list->GetItem(1), L"Courier");
}

TEST_F(ComboFixture, SortedItemsGoInOrder)
{
    for (const wchar_t* name : {L"Tahoma", L"Arial", L"Verdana", L"Courier"})
        list->AddSortedItem(name);
    std::vector<CString> order;
    for (int i = 0; i < list->GetCount(); ++i)
        order.push_back(list->GetItem(i));
    EXPECT_EQ(order, (std::vector<CString>{L"Arial", L"Courier", L"Tahoma", L"Verdana"}));
    for (int i = 0; i < 4; ++i) {
        CString shown;
        CComboBox* combo = list->GetComboBox();
        combo->GetLBText(i, shown);
        EXPECT_EQ(shown, order[static_cast<size_t>(i)]);
    }
    EXPECT_EQ(list->AddSortedItem(L"Tahoma"), 2) << "present: its place";
}

TEST_F(ComboFixture, PickingInOneButtonSelectsTheSameInItsTwin)
{
    auto* twin = new CDARAToolbarComboBoxButton(ID_TEST_SAVE, -1, CBS_DROPDOWNLIST, 0);
    bar.InsertButton(twin);
    for (CDARAToolbarComboBoxButton* button : {list, twin}) {
        button->AddItem(L"10");
        button->AddItem(L"12");
        button->AddItem(L"14");
    }
    // The user picks "14" in the first: the combo reports it to the bar.
    ::SendMessageW(list->GetHwnd(), CB_SETCURSEL, 2, 0);
    bar.SendMessage(WM_COMMAND, MAKEWPARAM(ID_TEST_SAVE, CBN_SELENDOK), reinterpret_cast<LPARAM>(list->GetHwnd()));
    EXPECT_EQ(list->GetText(), L"14");
    EXPECT_EQ(twin->GetCurSel(), 2);
    EXPECT_EQ(ComboSel(twin), 2);
    EXPECT_EQ(twin->GetText(), L"14");
}

TEST_F(ComboFixture, TypingIsSharedAndEnterSendsTheCommandOnce)
{
    auto* twin = new CDARAToolbarComboBoxButton(ID_TEST_OPEN, -1, CBS_DROPDOWN, 100);
    bar.InsertButton(twin);
    field->AddItem(L"Budget");
    field->AddItem(L"Minutes");
    field->SelectItem(-1, FALSE);
    CEdit* edit = field->GetEditCtrl();
    ASSERT_NE(edit, nullptr);
    edit->SetWindowText(L"Min");  // EN_CHANGE reaches the bar, then the edit
    EXPECT_EQ(field->GetText(), L"Min");
    EXPECT_EQ(ComboSel(field), 1) << "found by its beginning";
    EXPECT_EQ(twin->GetText(), L"Min");
    CString twinShown;
    twin->GetEditCtrl()->GetWindowText(twinShown);
    EXPECT_EQ(twinShown, L"Min");

    edit->SendMessage(WM_KEYDOWN, VK_RETURN, 0);
    ASSERT_TRUE(uitest::PumpUntil([&] { return !frame.m_commands.empty(); }));
    uitest::PumpPending();
    EXPECT_EQ(frame.m_commands, (std::vector<UINT>{ID_TEST_OPEN}));
}

TEST_F(ComboFixture, EnterPreTranslatedByTheBarStaysTheEdits)
{
    // The bar's dialog navigation must not take Enter for a default button.
    field->AddItem(L"Budget");
    field->SelectItem(-1, FALSE);
    CEdit* edit = field->GetEditCtrl();
    ASSERT_NE(edit, nullptr);
    edit->SetWindowText(L"Bud");
    MSG enter = {edit->GetSafeHwnd(), WM_KEYDOWN, VK_RETURN, 0};
    if (!bar.PreTranslateMessage(&enter))
        ::DispatchMessageW(&enter);
    ASSERT_TRUE(uitest::PumpUntil([&] { return !frame.m_commands.empty(); }));
    uitest::PumpPending();
    EXPECT_EQ(frame.m_commands, (std::vector<UINT>{ID_TEST_OPEN}));
}

TEST_F(ComboFixture, ArchiveFormFollowsTheSavedStateVersion)
{
    list->AddItem(L"Arial", 7);
    list->AddItem(L"Courier", 8);
    list->m_uiMenuResID = 0x1234;
    struct Case {
        int major, minor;
        bool menuId;
    };
    const Case cases[] = {{6, 40, false}, {6, 41, true}, {-1, -1, false}};
    for (const Case& c : cases) {
        WorkspaceVersion version(c.major, c.minor);
        CDARAToolbarComboBoxButton loaded;
        EXPECT_EQ(RoundTripWithMarker(*list, loaded), 0xC0FFEEu) << c.major << "." << c.minor;
        EXPECT_EQ(loaded.GetCount(), 2);
        EXPECT_EQ(loaded.GetItemData(1), 8u);
        EXPECT_EQ(loaded.GetCurSel(), 1);
        EXPECT_EQ(loaded.m_iWidth, 150);
        EXPECT_EQ(loaded.m_uiMenuResID, c.menuId ? 0x1234u : 0u);
    }
}

TEST_F(ComboFixture, CopiesTakeComboFieldsOnlyFromCombos)
{
    list->AddItem(L"Arial");
    CDARAToolbarComboBoxButton copy;
    copy.CopyFrom(*list);
    EXPECT_EQ(copy.GetCount(), 1);
    EXPECT_EQ(copy.m_iWidth, 150);
    // A plain button of the same command gives only the plain fields.
    CDARAToolbarButton plain(ID_TEST_SAVE, -1, L"Save");
    CDARAToolbarComboBoxButton fromPlain;
    fromPlain.AddItem(L"kept");
    fromPlain.CopyFrom(plain);
    EXPECT_EQ(fromPlain.m_nID, static_cast<UINT>(ID_TEST_SAVE));
    EXPECT_EQ(fromPlain.GetCount(), 1);
    EXPECT_STREQ(fromPlain.GetItem(0), L"kept");
}

TEST_F(ComboFixture, AccessibleAsAListOrAComboWithItsText)
{
    list->AddItem(L"Arial");
    field->AddItem(L"Budget");
    struct Case {
        CDARAToolbarComboBoxButton* button;
        int role;
        const wchar_t* value;
    };
    const Case cases[] = {{list, ROLE_SYSTEM_DROPLIST, L"Arial"}, {field, ROLE_SYSTEM_COMBOBOX, L"Budget"}};
    for (const Case& c : cases) {
        CDARAAccessibilityData data;
        ASSERT_TRUE(c.button->FillAccessibilityData(&bar, data));
        EXPECT_EQ(data.m_nAccRole, c.role);
        EXPECT_EQ(data.m_strAccValue, c.value);
        EXPECT_EQ(data.m_strAccDefAction, L"Open");
        EXPECT_NE(data.m_bAccState & STATE_SYSTEM_FOCUSABLE, 0u);
    }
}

TEST_F(ComboFixture, FieldIsPaintedByTheButton)
{
    list->AddItem(L"Arial");
    uitest::DibCanvas canvas(400, 40, RGB(1, 2, 3));
    CDC dc;
    dc.Attach(canvas.Dc());
    list->OnDraw(&dc, list->m_rect, nullptr, TRUE, FALSE, FALSE);
    dc.Detach();
    const CRect inside = list->m_rectCombo;
    EXPECT_EQ(canvas.Pixel(inside.left + 4, inside.top + 3), DARAGlobals().m_clrWindow);
    const CPoint button = list->m_rectButton.CenterPoint();
    EXPECT_NE(canvas.Pixel(button.x, button.y), RGB(1, 2, 3)) << "the look's drop button";
    EXPECT_NE(canvas.Pixel(button.x, button.y), DARAGlobals().m_clrWindow);
    EXPECT_EQ(canvas.Pixel(inside.right + 5, inside.top + 3), RGB(1, 2, 3)) << "nothing beside the field";
}

}  // namespace
