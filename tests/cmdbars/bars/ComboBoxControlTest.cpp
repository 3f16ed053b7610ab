// The combo box of a bar driven by messages: the list's height, prefix
// completion while typing, Esc and the CBN_* notifications its owner hears.
#include "BarHost.h"
#include "cmdbars/bars/ControlComboBox.h"

#include <gtest/gtest.h>

namespace {

CTKPControlComboBox* Combo(CBarHost& host, std::initializer_list<LPCWSTR> items, BOOL hasEdit)
{
    auto* combo = new CTKPControlComboBox;
    combo->SetHasEdit(hasEdit);
    for (LPCWSTR item : items)
        combo->AddString(item);
    return host.Add(combo);
}

std::pair<int, int> Selection(CTKPEdit* edit)
{
    int start = 0, end = 0;
    edit->GetSel(start, end);
    return {start, end};
}

}  // namespace

TEST(ComboBoxList, RowsFollowTheItems)
{
    struct Case {
        int items, dropDownCount, rows;
    };
    const Case cases[] = {{3, 12, 3}, {0, 12, 1}, {20, 12, 12}, {5, 1, 1}};
    for (const Case& test : cases) {
        CSize size = CTKPControlComboBoxList::ListSize(16, test.items, test.dropDownCount, 120);
        EXPECT_EQ(size, CSize(120, 16 * test.rows + 4)) << test.items << " " << test.dropDownCount;
    }
}

TEST(ComboBoxList, OpensBelowTheControlAsHighAsItsItems)
{
    CBarHost host;
    CTKPControlComboBox* combo = Combo(host, {L"one", L"two", L"three"}, FALSE);
    combo->OnSetPopup(TRUE);
    CTKPControlComboBoxList* list = combo->GetList();
    ASSERT_TRUE(list->GetSafeHwnd());
    EXPECT_TRUE(list->IsWindowVisible());
    CRect window;
    list->GetWindowRect(&window);
    int itemHeight = static_cast<int>(list->SendMessage(LB_GETITEMHEIGHT));
    EXPECT_EQ(window.Height(), 3 * itemHeight + 4);
    CPoint below(combo->GetRect().left, combo->GetRect().bottom);
    host.bar->ClientToScreen(&below);
    EXPECT_EQ(window.TopLeft(), below);
    EXPECT_TRUE(host.site.Heard(CBN_DROPDOWN));
    combo->OnSetPopup(FALSE);
    EXPECT_FALSE(list->IsWindowVisible());
    EXPECT_TRUE(host.site.Heard(CBN_SELENDCANCEL));
    EXPECT_TRUE(host.site.Heard(CBN_CLOSEUP));
}

TEST(ComboBoxList, AClickInTheListSelectsAndConfirms)
{
    CBarHost host;
    CTKPControlComboBox* combo = Combo(host, {L"one", L"two", L"three"}, FALSE);
    combo->Id = 4100;
    combo->OnSetPopup(TRUE);
    CTKPControlComboBoxList* list = combo->GetList();
    int itemHeight = static_cast<int>(list->SendMessage(LB_GETITEMHEIGHT));
    LPARAM secondItem = MAKELPARAM(5, itemHeight + itemHeight / 2);
    list->SendMessage(WM_MOUSEMOVE, 0, secondItem);
    list->SendMessage(WM_LBUTTONUP, 0, secondItem);
    EXPECT_EQ(combo->GetCurSel(), 1);
    EXPECT_EQ(combo->GetListText(), CString(L"two"));
    EXPECT_TRUE(host.site.Heard(CBN_SELCHANGE));
    EXPECT_TRUE(host.site.Heard(CBN_SELENDOK));
    EXPECT_FALSE(host.site.Heard(CBN_SELENDCANCEL));
    EXPECT_FALSE(combo->IsPopupOpen());
    ASSERT_EQ(host.site.commands.size(), 1u);
    EXPECT_EQ(host.site.commands[0], 4100);
}

TEST(ComboBoxEdit, TypingTheStartOfAnItemCompletesIt)
{
    CBarHost host;
    CTKPControlComboBox* combo = Combo(host, {L"banana", L"apple", L"apricot"}, TRUE);
    combo->SetAutoComplete(TRUE);
    CTKPEdit* edit = combo->GetEditCtrl();
    ASSERT_TRUE(edit && edit->GetSafeHwnd());
    edit->SetFocus();
    ASSERT_TRUE(combo->IsFocused());

    // Typed "ap" with the caret at the end: the first item starting so.
    edit->SetWindowText(L"ap");
    edit->SetSel(2, 2);
    combo->MarkTextStale();
    combo->m_bSuppressCompletion = FALSE;
    combo->OnEditChanged();
    EXPECT_EQ(combo->GetEditText(), CString(L"apple"));
    EXPECT_EQ(Selection(edit), std::make_pair(2, 5));
    EXPECT_EQ(combo->GetCurSel(), 1);
    EXPECT_TRUE(host.site.Heard(CBN_EDITCHANGE));

    // Backspace removes the tail and does not complete again.
    EXPECT_EQ(combo->OnHookKeyDown(VK_BACK, 0), 1);
    EXPECT_TRUE(combo->m_bSuppressCompletion);
    edit->SetWindowText(L"ap");
    edit->SetSel(2, 2);
    combo->MarkTextStale();
    combo->OnEditChanged();
    EXPECT_EQ(combo->GetEditText(), CString(L"ap"));
    EXPECT_EQ(combo->GetCurSel(), -1);

    // Text matching no item clears the list's selection.
    edit->SetWindowText(L"cherry");
    combo->MarkTextStale();
    combo->OnEditChanged();
    EXPECT_EQ(combo->GetCurSel(), -1);
}

TEST(ComboBoxEdit, EscapeRestoresTheSelectionFromWhenTheFocusCame)
{
    CBarHost host;
    CTKPControlComboBox* combo = Combo(host, {L"one", L"two", L"three"}, FALSE);
    combo->SetCurSel(0);
    combo->SetFocused(TRUE);
    EXPECT_TRUE(host.site.Heard(CBN_SETFOCUS));
    combo->OnSetPopup(TRUE);
    EXPECT_EQ(combo->OnHookKeyDown(VK_DOWN, 0), 1);
    EXPECT_EQ(combo->OnHookKeyDown(VK_DOWN, 0), 1);
    EXPECT_EQ(combo->GetCurSel(), 2);
    EXPECT_EQ(combo->OnHookKeyDown(VK_ESCAPE, 0), 1);
    EXPECT_EQ(combo->GetCurSel(), 0);
    EXPECT_FALSE(combo->IsPopupOpen());
    EXPECT_FALSE(combo->IsFocused());
    EXPECT_TRUE(host.site.Heard(CBN_KILLFOCUS));
}

TEST(ComboBoxEdit, F4OpensAndClosesTheList)
{
    CBarHost host;
    CTKPControlComboBox* combo = Combo(host, {L"one"}, TRUE);
    combo->SetFocused(TRUE);
    EXPECT_EQ(combo->OnHookKeyDown(VK_F4, 0), 1);
    EXPECT_TRUE(combo->IsPopupOpen());
    EXPECT_EQ(combo->OnHookKeyDown(VK_F4, 0), 1);
    EXPECT_FALSE(combo->IsPopupOpen());
    EXPECT_EQ(combo->OnHookKeyDown(VK_TAB, 0), 0);
    EXPECT_EQ(combo->OnHookKeyDown(VK_RETURN, 0), 0);
}

TEST(ComboBoxEdit, ClonesKeepTheirOwnListWithTheItems)
{
    CBarHost host;
    CTKPControlComboBox* combo = Combo(host, {L"one", L"two"}, TRUE);
    combo->m_nWidth = 140;
    auto* copy = static_cast<CTKPControlComboBox*>(combo->Clone());
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy->GetList(), combo->GetList());
    EXPECT_EQ(copy->GetCount(), 2);
    EXPECT_EQ(copy->m_nWidth, 140);
    EXPECT_TRUE(copy->HasEdit());
    EXPECT_TRUE(combo->Compare(copy));
    copy->m_nWidth = 90;
    EXPECT_FALSE(combo->Compare(copy));
    copy->InternalRelease();
}

TEST(ComboBoxList, MadeByTypeTheComboKeepsItsOwnList)
{
    CBarHost host;
    auto* combo = DYNAMIC_DOWNCAST(CTKPControlComboBox, host.Controls()->Add(TKPCONTROL_COMBOBOX, 4150));
    ASSERT_NE(combo, nullptr);
    ASSERT_NE(combo->GetList(), nullptr);
    EXPECT_EQ(combo->GetList()->GetPosition(), TKPBAR_LIST);
}
