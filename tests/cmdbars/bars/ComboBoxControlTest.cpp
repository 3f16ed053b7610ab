// The combo box of a bar driven by messages: the list's height, prefix
// completion while typing, Esc and the CBN_* notifications its owner hears;
// the open list closing on a click elsewhere, keys, the application losing
// the front and its frame moving.
#include "BarHost.h"
#include "DemoFrame.h"
#include "cmdbars/bars/ControlComboBox.h"
#include "cmdbars/common/Hooks.h"
#include "cmdbars/common/MouseTracker.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Sets the edit mode and the items before the control joins the host's bar. The tests use the
// returned pointer without releasing it.
CTKPControlComboBox* Combo(CBarHost& host, std::initializer_list<LPCWSTR> items, BOOL hasEdit)
{
    auto* combo = new CTKPControlComboBox;
    combo->SetHasEdit(hasEdit);
    for (LPCWSTR item : items)
        combo->AddString(item);
    return host.Add(combo);
}

// The start and end of the selection as one value to compare; equal numbers mean a bare caret.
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
    // The rows are the items, but at least one and at most the drop-down count: 20 items with a
    // count of 12 give 12 rows, 16 * 12 + 4 = 196 high, and an empty list still gets one row, 20
    // high.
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
    // Asked of the list itself, so that the expected height does not depend on the font in use.
    int itemHeight = static_cast<int>(list->SendMessage(LB_GETITEMHEIGHT));
    EXPECT_EQ(window.Height(), 3 * itemHeight + 4);
    // The control's rectangle is in the bar's client coordinates, while the list is a window
    // placed on the screen, so the corner is converted before the two are compared.
    CPoint below(combo->GetRect().left, combo->GetRect().bottom);
    host.bar->ClientToScreen(&below);
    EXPECT_EQ(window.TopLeft(), below);
    EXPECT_TRUE(host.site.Heard(CBN_DROPDOWN));
    // Closing the list without having confirmed an item counts as a cancel, so the owner hears
    // CBN_SELENDCANCEL as well as CBN_CLOSEUP.
    combo->OnSetPopup(FALSE);
    EXPECT_FALSE(list->IsWindowVisible());
    EXPECT_TRUE(host.site.Heard(CBN_SELENDCANCEL));
    EXPECT_TRUE(host.site.Heard(CBN_CLOSEUP));
}

TEST(ComboBoxList, AClickInTheListSelectsAndConfirms)
{
    CBarHost host;
    CTKPControlComboBox* combo = Combo(host, {L"one", L"two", L"three"}, FALSE);
    // An id of its own, by which the command recorded by the site is recognised below.
    combo->Id = 4100;
    combo->OnSetPopup(TRUE);
    CTKPControlComboBoxList* list = combo->GetList();
    int itemHeight = static_cast<int>(list->SendMessage(LB_GETITEMHEIGHT));
    // The middle of the second row: with rows 16 high, y is 16 + 8 = 24, which lies in the row of
    // index 1.
    LPARAM secondItem = MAKELPARAM(5, itemHeight + itemHeight / 2);
    list->SendMessage(WM_MOUSEMOVE, 0, secondItem);
    list->SendMessage(WM_LBUTTONUP, 0, secondItem);
    EXPECT_EQ(combo->GetCurSel(), 1);
    EXPECT_EQ(combo->GetListText(), CString(L"two"));
    EXPECT_TRUE(host.site.Heard(CBN_SELCHANGE));
    EXPECT_TRUE(host.site.Heard(CBN_SELENDOK));
    EXPECT_FALSE(host.site.Heard(CBN_SELENDCANCEL));
    EXPECT_FALSE(combo->IsPopupOpen());
    // One click must reach the owner as exactly one command, although the selection change and the
    // confirmation are notified separately.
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
    // The focus goes to the edit window itself; the combo box has to notice that and report itself
    // as focused.
    edit->SetFocus();
    ASSERT_TRUE(combo->IsFocused());

    // Typed "ap" with the caret at the end: the first item starting so.
    edit->SetWindowText(L"ap");
    // The test does by hand what a keystroke would lead to: text in place, caret behind it, text
    // marked stale, and then the change handler called.
    edit->SetSel(2, 2);
    combo->MarkTextStale();
    combo->m_bSuppressCompletion = FALSE;
    combo->OnEditChanged();
    EXPECT_EQ(combo->GetEditText(), CString(L"apple"));
    // Both "apple" and "apricot" start with "ap", and the first in list order wins, at index 1.
    // The added tail "ple", positions 2 to 5, stays selected, so that the next typed letter
    // replaces it.
    EXPECT_EQ(Selection(edit), std::make_pair(2, 5));
    EXPECT_EQ(combo->GetCurSel(), 1);
    EXPECT_TRUE(host.site.Heard(CBN_EDITCHANGE));

    // Backspace removes the tail and does not complete again.
    EXPECT_EQ(combo->OnHookKeyDown(VK_BACK, 0), 1);
    // The flag must last until the next change of the text. Otherwise the same "ap" would be
    // completed again at once, and the tail could never be deleted.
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
    // Chosen before the focus comes, because that is the selection Escape has to return to: 0
    // here, moved to 2 by two Down keys, then 0 again.
    combo->SetCurSel(0);
    combo->SetFocused(TRUE);
    EXPECT_TRUE(host.site.Heard(CBN_SETFOCUS));
    combo->OnSetPopup(TRUE);
    EXPECT_EQ(combo->OnHookKeyDown(VK_DOWN, 0), 1);
    EXPECT_EQ(combo->OnHookKeyDown(VK_DOWN, 0), 1);
    EXPECT_EQ(combo->GetCurSel(), 2);
    // A single Escape closes the list, takes the selection back and gives up the focus.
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
    // With the list closed, Tab and Enter answer 0, not handled, whereas F4 answered 1 for both
    // opening and closing.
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
    // A shared list would let a change of the items or of the selection in one control show up in
    // the other.
    EXPECT_NE(copy->GetList(), combo->GetList());
    EXPECT_EQ(copy->GetCount(), 2);
    EXPECT_EQ(copy->m_nWidth, 140);
    EXPECT_TRUE(copy->HasEdit());
    // The copy equals its source until the width differs, so Compare has to take the width into
    // account.
    EXPECT_TRUE(combo->Compare(copy));
    copy->m_nWidth = 90;
    EXPECT_FALSE(combo->Compare(copy));
    // The clone was never added to a bar, so the test gives up its reference itself.
    copy->InternalRelease();
}

TEST(ComboBoxList, MadeByTypeTheComboKeepsItsOwnList)
{
    CBarHost host;
    // Here the bar's controls make the combo box from its type, instead of receiving one made with
    // new as the other tests do. The list must exist even so, before it is first opened.
    auto* combo = DYNAMIC_DOWNCAST(CTKPControlComboBox, host.Controls()->Add(TKPCONTROL_COMBOBOX, 4150));
    ASSERT_NE(combo, nullptr);
    ASSERT_NE(combo->GetList(), nullptr);
    EXPECT_EQ(combo->GetList()->GetPosition(), TKPBAR_LIST);
}

namespace {

// The screen rectangle of the open list.
CRect ListRect(CTKPControlComboBox* combo)
{
    CRect window;
    combo->GetList()->GetWindowRect(&window);
    return window;
}

}  // namespace

TEST(ComboBoxList, ClosesOnAClickOutsideOnEscapeAndWhenTheApplicationLosesTheFront)
{
    // The mouse and keyboard reach the list through the thread's hooks, as
    // real input would; each way of closing is a cancel.
    struct Case {
        const char* name;
        std::function<void(CBarHost&, CTKPControlComboBox*)> act;
        // Whether the action should close the list; the last two cases check that it stays open.
        bool closes;
    };
    const Case cases[] = {
        {"a click beside the list",
         [](CBarHost&, CTKPControlComboBox* combo) {
             // A point 30 pixels beyond the list's lower right corner, in screen coordinates as
             // the tracker gets them.
             CRect list = ListRect(combo);
             CTKPMouseTracker::Get()->OnHookMessage(WM_LBUTTONDOWN, CPoint(list.right + 30, list.bottom + 30));
         },
         true},
        {"a right click beside the list",
         [](CBarHost&, CTKPControlComboBox* combo) {
             CRect list = ListRect(combo);
             CTKPMouseTracker::Get()->OnHookMessage(WM_RBUTTONDOWN, CPoint(list.left - 30, list.bottom + 30));
         },
         true},
        {"Escape", [](CBarHost&, CTKPControlComboBox*) { CTKPHookList::Get().Dispatch(WM_KEYDOWN, VK_ESCAPE, 0); },
         true},
        {"another application coming forward",
         [](CBarHost& host, CTKPControlComboBox*) { host.site.SendMessage(WM_ACTIVATEAPP, FALSE, 0); }, true},
        {"a click in the list",
         [](CBarHost&, CTKPControlComboBox* combo) {
             CTKPMouseTracker::Get()->OnHookMessage(WM_LBUTTONDOWN, ListRect(combo).CenterPoint());
         },
         false},
        {"a click on the box (the box's own click closes it)",
         [](CBarHost& host, CTKPControlComboBox* combo) {
             CRect box = combo->GetRect();
             host.bar->ClientToScreen(&box);
             CTKPMouseTracker::Get()->OnHookMessage(WM_LBUTTONDOWN, box.CenterPoint());
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh host for each case, so that notifications heard in an earlier one cannot satisfy
        // the checks.
        CBarHost host;
        CTKPControlComboBox* combo = Combo(host, {L"one", L"two", L"three"}, FALSE);
        // The selection differs from the row moved to below, 1 against 2, so a cancel that wrongly
        // kept the moved-to row would show.
        combo->SetCurSel(1);
        combo->OnSetPopup(TRUE);
        ASSERT_TRUE(combo->IsPopupOpen());
        combo->GetList()->SendMessage(LB_SETCURSEL, 2);  // moved over, not confirmed
        c.act(host, combo);
        EXPECT_EQ(!combo->IsPopupOpen(), c.closes);
        EXPECT_EQ(combo->GetList()->IsWindowVisible() == FALSE, c.closes);
        EXPECT_EQ(host.site.Heard(CBN_CLOSEUP), c.closes);
        if (c.closes) {
            EXPECT_TRUE(host.site.Heard(CBN_SELENDCANCEL));
            EXPECT_EQ(combo->GetCurSel(), 1);
            // The tracker is shared by the whole process. A list still tracked, or a capture loop
            // still counted, would carry over into whatever opens next.
            EXPECT_EQ(CTKPMouseTracker::Get()->GetTrackedCount(), 0);
            EXPECT_EQ(CTKPMouseTracker::Get()->m_nCaptureLoop, 0);
            EXPECT_EQ(combo->GetCount(), 3);  // the items stay for the next opening
        } else {
            // The list is still open in these cases and has to be closed before the host goes away
            // at the end of the round.
            combo->OnSetPopup(FALSE);
        }
    }
}

TEST(ComboBoxList, EnterConfirmsTheItemMovedTo)
{
    CBarHost host;
    CTKPControlComboBox* combo = Combo(host, {L"one", L"two", L"three"}, FALSE);
    combo->Id = 4101;
    combo->OnSetPopup(TRUE);
    // Nothing is selected at first, so the first Down goes to index 0 and the second to 1. The
    // keys go through the hook list, where the open list must answer that it handled them.
    EXPECT_TRUE(CTKPHookList::Get().Dispatch(WM_KEYDOWN, VK_DOWN, 0));
    EXPECT_TRUE(CTKPHookList::Get().Dispatch(WM_KEYDOWN, VK_DOWN, 0));
    EXPECT_TRUE(CTKPHookList::Get().Dispatch(WM_KEYDOWN, VK_RETURN, 0));
    EXPECT_FALSE(combo->IsPopupOpen());
    EXPECT_EQ(combo->GetCurSel(), 1);
    EXPECT_TRUE(host.site.Heard(CBN_SELENDOK));
    EXPECT_FALSE(host.site.Heard(CBN_SELENDCANCEL));
    // Enter runs the control's command once, just as a click on an item does.
    ASSERT_EQ(host.site.commands.size(), 1u);
    EXPECT_EQ(host.site.commands[0], 4101);
}

TEST(ComboBoxList, ClosesWhenItsFrameMoves)
{
    // Uses a whole frame instead of the bar host, since it is the frame's move that has to reach
    // the open list.
    CDemoFrame frame;
    auto* combo = new CTKPControlComboBox;
    combo->AddString(L"one");
    frame.toolBar->GetControls()->AddControl(combo);
    frame.RecalcLayout();
    combo->OnSetPopup(TRUE);
    ASSERT_TRUE(combo->IsPopupOpen());
    // Changes the position alone: size, stacking order and activation stay as they are, so that
    // none of these can be what closes the list.
    frame.SetWindowPos(nullptr, 40, 30, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_FALSE(combo->IsPopupOpen());
    EXPECT_FALSE(combo->GetList()->IsWindowVisible());
}

// The wheel turned while the list is open scrolls the list: the frame hands
// the message to the open list instead of letting the bar swallow it.
TEST(ComboBoxList, TheWheelScrollsTheOpenList)
{
    CDemoFrame frame;
    auto* combo = new CTKPControlComboBox;
    // More items than the list shows at once, as otherwise there would be nothing to scroll.
    for (int i = 0; i < 40; ++i) {
        CString item;
        item.Format(L"item %d", i);
        combo->AddString(item);
    }
    frame.toolBar->GetControls()->AddControl(combo);
    frame.RecalcLayout();
    combo->OnSetPopup(TRUE);
    ASSERT_TRUE(combo->IsPopupOpen());
    CTKPControlComboBoxList* list = combo->GetList();
    // Starts from the top row, so that a greater top index afterwards can only come from the
    // wheel.
    ASSERT_EQ(list->SendMessage(LB_GETTOPINDEX), 0);
    CRect rect;
    list->GetWindowRect(&rect);
    // As the message loop hands it to the frame: away from the user, one notch.
    MSG wheel{frame.GetSafeHwnd(), WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)),
              MAKELPARAM(rect.CenterPoint().x, rect.CenterPoint().y), 0, rect.CenterPoint()};
    // The message is addressed to the frame, with a point inside the list. TRUE means that it was
    // dealt with here and goes no further. The negative delta scrolls down, so the top index grows
    // from 0.
    EXPECT_TRUE(frame.PreTranslateMessage(&wheel));
    EXPECT_GT(list->SendMessage(LB_GETTOPINDEX), 0);
    EXPECT_TRUE(combo->IsPopupOpen());
    combo->OnSetPopup(FALSE);
}

namespace {

// Reads the colour from the edit window's default character format, not from the control, so it
// shows what the window really uses.
COLORREF DefaultTextColor(CTKPEdit* window)
{
    CHARFORMAT2W format{};
    // The window tells the versions of this structure apart by its size, so this must be set
    // before the message is sent.
    format.cbSize = sizeof(format);
    window->SendMessage(EM_GETCHARFORMAT, SCF_DEFAULT, reinterpret_cast<LPARAM>(&format));
    return format.crTextColor;
}

}  // namespace

// A change of the text gives an edit field its colours again; the combo
// box's edit keeps the colours it has.
TEST(ComboBoxEdit, AChangedTextLeavesTheColoursOfTheBoxAlone)
{
    // A colour that the field would not choose by itself, so it is plain afterwards whether the
    // colours were set again.
    const COLORREF odd = RGB(1, 2, 3);
    for (bool combo : {false, true}) {
        CBarHost host;
        // The same steps run on both kinds of edit window: the plain edit control must lose the
        // odd colour and the combo box must keep it.
        CTKPEdit* window = combo ? Combo(host, {L"one"}, TRUE)->GetEditCtrl()
                                 : host.Add(new CTKPControlEdit)->GetEditCtrl();
        ASSERT_TRUE(window && window->GetSafeHwnd());
        CHARFORMAT2W format{};
        format.cbSize = sizeof(format);
        format.dwMask = CFM_COLOR;
        format.crTextColor = odd;
        window->SendMessage(EM_SETCHARFORMAT, SCF_DEFAULT, reinterpret_cast<LPARAM>(&format));
        // Makes sure that the colour was taken; without this, the plain field could pass below
        // merely because it never had it.
        ASSERT_EQ(DefaultTextColor(window), odd);
        // Sent as the edit window would notify its parent. The id is 0, so it is the window handle
        // that tells the bar which control changed.
        host.bar->SendMessage(WM_COMMAND, MAKEWPARAM(0, EN_CHANGE), reinterpret_cast<LPARAM>(window->GetSafeHwnd()));
        if (combo) {
            EXPECT_EQ(DefaultTextColor(window), odd);
        } else {
            EXPECT_NE(DefaultTextColor(window), odd);
        }
    }
}

// In a drop-down list with the focus, a letter selects the next item that
// starts with it, as in the platform's list.
TEST(ComboBoxList, ALetterSelectsTheNextItemStartingWithIt)
{
    CBarHost host;
    CTKPControlComboBox* combo = Combo(host, {L"Alpha", L"Beta", L"Gamma"}, FALSE);
    combo->SetFocused(TRUE);
    ASSERT_TRUE(combo->IsFocused());
    // Built like the lParam of WM_KEYDOWN: a repeat count of 1 in the low word and the scan code
    // from bit 16 on. A scan code of 0x22 gives 0x220001.
    const LPARAM keyData = 1 | (static_cast<LPARAM>(::MapVirtualKeyW('G', MAPVK_VK_TO_VSC)) << 16);
    EXPECT_EQ(combo->OnHookKeyDown('G', keyData), 1);
    EXPECT_EQ(combo->GetCurSel(), 2);
    EXPECT_EQ(combo->GetEditText(), CString(L"Gamma"));
    EXPECT_TRUE(host.site.Heard(CBN_SELCHANGE));
    // The focus and the tracking are given up here, because the tracker outlives this host and
    // serves the following tests too.
    combo->SetFocused(FALSE);
    CTKPMouseTracker::Get()->CloseAllTracking();
}

// A click opens the list as the bar's open popup: another popup of the bar
// opening closes it.
TEST(ComboBoxList, AClickOpensTheListAsThePopupOfItsBar)
{
    CBarHost host;
    CTKPControlComboBox* combo = Combo(host, {L"one", L"two"}, FALSE);
    auto* menu = DYNAMIC_DOWNCAST(CTKPControlPopup, host.Controls()->Add(TKPCONTROL_POPUP, 4200));
    ASSERT_NE(menu, nullptr);
    menu->GetCommandBar()->GetControls()->Add(TKPCONTROL_BUTTON, 4201);
    // The controls need their rectangles before the click, which is aimed at the middle of the
    // combo box.
    host.Layout();
    combo->OnClick(FALSE, combo->GetRect().CenterPoint());
    ASSERT_TRUE(combo->GetList()->IsWindowVisible());
    // The bar remembers its open popup by the control's index. The list has to be entered there,
    // or the bar would not know what to close when another popup opens.
    EXPECT_EQ(host.bar->GetPopuped(), combo->m_nIndex);
    host.bar->SetPopuped(menu->m_nIndex);
    EXPECT_FALSE(combo->GetList()->IsWindowVisible());
    EXPECT_TRUE(host.site.Heard(CBN_CLOSEUP));
    // The menu opened last is still up and is closed before the host goes away.
    CTKPMouseTracker::Get()->CloseAllTracking();
}
