// The toolbar's combo box button: its own item list and selection, the
// hidden combo window it keeps in step, two buttons of one command kept
// alike, the edit field's typing and Enter driven by messages, and the
// archive form at each saved-state version.
#include "ToolbarFixtures.h"
#include "toolbar_tests_res.h"

#include "officeui/controls/DARAComboBox.h"
#include "officeui/foundation/DARAGlobals.h"
#include "officeui/foundation/DARAMenuGlyphs.h"
#include "officeui/foundation/DARAVisualManager.h"
#include "officeui/toolbars/DARAContextMenuManager.h"
#include "officeui/toolbars/DARAToolbarComboBoxButton.h"

#include "UiHarness.h"

#include <gtest/gtest.h>

#include <oleacc.h>

#include <vector>

namespace {

// A toolbar in a test frame with two combo buttons: a drop-down list at index 0 and a drop-down
// with an edit field at index 1. Both are handed to the bar, and the pointers kept here are for
// the tests' use only.
class ComboFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(bar.Create(&frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, 100));
        list = new CDARAToolbarComboBoxButton(ID_TEST_SAVE, -1, CBS_DROPDOWNLIST, 0);
        ASSERT_EQ(bar.InsertButton(list), 0);
        field = new CDARAToolbarComboBoxButton(ID_TEST_OPEN, -1, CBS_DROPDOWN, 120);
        ASSERT_EQ(bar.InsertButton(field), 1);
        // The tests compare real rectangles, so the bar needs its size and then its buttons their
        // places. The 400 leave room for the fields of 150 and 120.
        const CSize size = bar.CalcFixedLayout(FALSE, TRUE);
        bar.SetWindowPos(nullptr, 0, 0, 400, size.cy, SWP_NOZORDER | SWP_NOACTIVATE);
        bar.AdjustLocations();
    }
    // What the combo window says it shows.
    static int ComboSel(CDARAToolbarComboBoxButton* button)
    {
        // Asks the window and not the button, so that a test can compare the button's own
        // selection with what the hidden combo holds.
        return static_cast<int>(::SendMessageW(button->GetHwnd(), CB_GETCURSEL, 0, 0));
    }
    static int ComboCount(CDARAToolbarComboBoxButton* button)
    {
        return static_cast<int>(::SendMessageW(button->GetHwnd(), CB_GETCOUNT, 0, 0));
    }
    static BOOL Dropped(CDARAToolbarComboBoxButton* button)
    {
        return static_cast<BOOL>(::SendMessageW(button->GetHwnd(), CB_GETDROPPEDSTATE, 0, 0));
    }
    // The key as the message loop delivers it to the focused window:
    // pre-translation from it up to the frame, then the window itself.
    void Key(UINT vk)
    {
        // The key goes to whichever window has the focus, so a test must set the focus first.
        // TranslateMessage is not called, so a key sent this way types no character.
        MSG msg{::GetFocus(), WM_KEYDOWN, vk, 0, 0, {0, 0}};
        if (!CWnd::WalkPreTranslateTree(frame.GetSafeHwnd(), &msg))
            ::DispatchMessageW(&msg);
        // Lets messages posted by the key's handlers arrive before the test looks at the result.
        uitest::PumpPending();
    }

    // Declared before the bar and so destroyed after it, which keeps the parent alive while the
    // bar goes.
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
    // The combo window is 2 narrower than the button's 150.
    EXPECT_EQ(combo.Width(), 148);
    EXPECT_FALSE(::IsWindowVisible(list->GetHwnd()));
    EXPECT_EQ(list->GetEditCtrl(), nullptr) << "a drop-down list has no edit";
    ASSERT_NE(field->GetEditCtrl(), nullptr);
    EXPECT_TRUE(field->GetEditCtrl()->GetStyle() & WS_VISIBLE);
    // A button owns its edit window as well as its combo, but not the windows of another button.
    EXPECT_TRUE(field->OwnsWindow(field->GetEditCtrl()->GetSafeHwnd()));
    EXPECT_FALSE(field->OwnsWindow(list->GetHwnd()));
    // The edit lies over the field, left of the painted drop button.
    CRect edit;
    field->GetEditCtrl()->GetWindowRect(&edit);
    bar.ScreenToClient(&edit);
    EXPECT_GE(edit.left, field->m_rectCombo.left);
    EXPECT_LE(edit.right, field->m_rectButton.left);
}

// While the toolbars are customized the fields are disabled; they still
// paint as fields, in the window colours their button gives them.
TEST_F(ComboFixture, WhileCustomizingTheFieldIsColouredAsAWindow)
{
    CWnd* edit = field->GetEditCtrl();
    ASSERT_NE(nullptr, edit);
    CDARAGlobals& g = DARAGlobals();
    // A disabled edit asks its parent for colours with WM_CTLCOLORSTATIC. This sends that question
    // to the bar by hand: the answer is the brush, and the bar sets the text and background
    // colours in the given DC.
    auto colour = [&](CDC& dc) {
        return reinterpret_cast<HBRUSH>(
            bar.SendMessage(WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc.GetSafeHdc()),
                            reinterpret_cast<LPARAM>(edit->GetSafeHwnd())));
    };
    CDARAToolBar::SwitchCustomizeMode(TRUE);
    {
        CClientDC dc(edit);
        EXPECT_EQ(colour(dc), static_cast<HBRUSH>(g.m_brWindow.GetSafeHandle()));
        EXPECT_EQ(dc.GetBkColor(), g.m_clrWindow);
        EXPECT_EQ(dc.GetTextColor(), g.m_clrWindowText);
    }
    // The mode is switched for the whole class and not for this bar alone, so it has to be
    // switched off again for the checks below and for later tests.
    CDARAToolBar::SwitchCustomizeMode(FALSE);
    // A new DC, so that the colours set during customization play no part.
    CClientDC dc(edit);
    EXPECT_NE(colour(dc), static_cast<HBRUSH>(g.m_brWindow.GetSafeHandle())) << "outside customization: the default";
}

TEST_F(ComboFixture, ItemsAreKeptOnceAndSelectedInTheCombo)
{
    EXPECT_EQ(list->AddItem(L"Arial", 1), 0);
    EXPECT_EQ(list->GetText(), L"Arial") << "the first item becomes the text";
    EXPECT_EQ(list->AddItem(L"Courier", 2), 1);
    // Adding an item also selects it in the combo.
    EXPECT_EQ(ComboSel(list), 1);
    EXPECT_EQ(list->GetItemData(0), 1u);
    // The same text in another case adds nothing but selects the entry.
    EXPECT_EQ(list->AddItem(L"ARIAL", 9), 1);
    EXPECT_EQ(list->GetCount(), 2);
    EXPECT_EQ(ComboCount(list), 2);
    // For text already present the call above returns the last index, 1, while the entry selected
    // is the match at 0. The result is therefore not the place of the entry found.
    EXPECT_EQ(ComboSel(list), 0);

    struct Case {
        int index;
        BOOL result;
        int sel;
        const wchar_t* text;
    };
    // The rows build on each other. Index 2 is past the end, so it is refused and the selection of
    // the row before stays, while -1 is accepted and clears both the selection and the text.
    const Case cases[] = {{1, TRUE, 1, L"Courier"}, {0, TRUE, 0, L"Arial"}, {2, FALSE, 0, L"Arial"},
                          {-1, TRUE, -1, L""}};
    for (const Case& c : cases) {
        EXPECT_EQ(list->SelectItem(c.index, FALSE), c.result) << c.index;
        EXPECT_EQ(ComboSel(list), c.sel) << c.index;
        EXPECT_EQ(list->GetText(), c.text) << c.index;
    }
    // An index past the end gives null and not an empty string.
    EXPECT_EQ(list->GetItem(5), nullptr);
    EXPECT_STREQ(list->GetItem(1), L"Courier");
}

TEST_F(ComboFixture, SortedItemsGoInOrder)
{
    // The names are added out of order, so the order seen below can only come from the insertion.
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
        // The combo window must have the same order as the button's list, since selections are
        // passed between them by index.
        EXPECT_EQ(shown, order[static_cast<size_t>(i)]);
    }
    // Unlike AddItem, this returns the place of the entry that is already there.
    EXPECT_EQ(list->AddSortedItem(L"Tahoma"), 2) << "present: its place";
    // As with AddItem, the combo shows what was added last.
    EXPECT_EQ(ComboSel(list), 2);
    list->AddSortedItem(L"Bodoni", 7);
    // Bodoni goes between Arial and Courier, so its index is 1, and its data of 7 lies at the same
    // index.
    EXPECT_EQ(ComboSel(list), 1);
    EXPECT_EQ(list->GetItemData(1), 7u);
}

TEST_F(ComboFixture, PickingInOneButtonSelectsTheSameInItsTwin)
{
    auto* twin = new CDARAToolbarComboBoxButton(ID_TEST_SAVE, -1, CBS_DROPDOWNLIST, 0);
    // The twin has the same command ID as the first button, which is what links the two.
    bar.InsertButton(twin);
    // Both lists get the same items, so index 2 means "14" in either of them.
    for (CDARAToolbarComboBoxButton* button : {list, twin}) {
        button->AddItem(L"10");
        button->AddItem(L"12");
        button->AddItem(L"14");
    }
    // The user picks "14" in the first: the combo reports it to the bar.
    ::SendMessageW(list->GetHwnd(), CB_SETCURSEL, 2, 0);
    // CB_SETCURSEL sends no notification, so the one that a user's choice would cause is sent here
    // by hand.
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
    // AddItem has selected an entry; clearing it makes sure that the selection seen later comes
    // from the typing.
    field->SelectItem(-1, FALSE);
    CEdit* edit = field->GetEditCtrl();
    ASSERT_NE(edit, nullptr);
    edit->SetWindowText(L"Min");  // EN_CHANGE reaches the bar, then the edit
    EXPECT_EQ(field->GetText(), L"Min");
    EXPECT_EQ(ComboSel(field), 1) << "found by its beginning";
    // The twin has no items at all, so it is the text that is shared here and not an index.
    EXPECT_EQ(twin->GetText(), L"Min");
    CString twinShown;
    twin->GetEditCtrl()->GetWindowText(twinShown);
    EXPECT_EQ(twinShown, L"Min");

    edit->SetFocus();
    Key(VK_RETURN);
    // The command may come only after the key has been handled, so the test waits for it instead
    // of looking at once.
    ASSERT_TRUE(uitest::PumpUntil([&] { return !frame.m_commands.empty(); }));
    // Gives a second command the chance to arrive, so that the comparison below would catch one
    // sent twice.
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
    // As the message loop hands it on: the field, then the bar, then the frame may take it.
    edit->SetFocus();
    // If the bar took the key in its pre-translation, no command would reach the frame and the
    // wait below would fail.
    Key(VK_RETURN);
    ASSERT_TRUE(uitest::PumpUntil([&] { return !frame.m_commands.empty(); }));
    uitest::PumpPending();
    EXPECT_EQ(frame.m_commands, (std::vector<UINT>{ID_TEST_OPEN}));
}

TEST_F(ComboFixture, FieldKeysBelongToTheFieldBeforeTheFrame)
{
    field->AddItem(L"Budget");
    field->AddItem(L"Minutes");
    CEdit* edit = field->GetEditCtrl();
    ASSERT_NE(edit, nullptr);
    // A second tab stop beside the bar.
    CEdit other;
    // The frame's next tab stop after the bar, where Tab is expected to lead.
    ASSERT_TRUE(other.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(0, 100, 80, 120), &frame, 4321));

    edit->SetFocus();
    Key(VK_DOWN);
    EXPECT_TRUE(Dropped(field)) << "Down opens the list";
    // Opening the list leaves the keyboard with the edit, so the user can go on typing.
    EXPECT_EQ(::GetFocus(), edit->GetSafeHwnd());
    Key(VK_ESCAPE);
    EXPECT_FALSE(Dropped(field));
    EXPECT_EQ(::GetFocus(), frame.GetSafeHwnd()) << "Escape hands the keyboard to the frame";

    edit->SetFocus();
    Key(VK_TAB);
    EXPECT_EQ(::GetFocus(), other.GetSafeHwnd()) << "Tab goes on to the next tab stop";
    // Also with Shift held: the field has no way back.
    CEdit last;
    // A third tab stop makes the direction visible: going back from the field would not end at the
    // same window as going on.
    ASSERT_TRUE(last.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(0, 130, 80, 150), &frame, 4322));
    BYTE keys[256] = {};
    ::GetKeyboardState(keys);
    const BYTE shift = keys[VK_SHIFT];
    // The high bit marks a key as held down. The state is set for this thread, where the handlers
    // of the key can read it.
    keys[VK_SHIFT] = 0x80;
    ::SetKeyboardState(keys);
    edit->SetFocus();
    Key(VK_TAB);
    // Put back at once, or Shift would seem held in the tests that follow.
    keys[VK_SHIFT] = shift;
    ::SetKeyboardState(keys);
    EXPECT_EQ(::GetFocus(), other.GetSafeHwnd()) << "Shift+Tab goes on to the next tab stop too";
    last.DestroyWindow();
    other.DestroyWindow();
}

// Records the context menus it is asked to show.
class RecordingContextMenus : public CDARAContextMenuManager {
public:
    // Notes the request and opens nothing. A real menu would run its own message loop and hold up
    // the test.
    CWnd* ShowContextMenu(HMENU hMenu, int x, int y, CWnd* pWndOwner, BOOL bOwnMessage, BOOL bAutoDestroy,
                          BOOL bRightAlign) override
    {
        // The first command is read during the call, so the record does not depend on how long the
        // menu handle lives.
        m_firstCommand = ::GetMenuItemID(hMenu, 0);
        m_at = CPoint(x, y);
        m_owner = pWndOwner;
        m_flags = {bOwnMessage, bAutoDestroy, bRightAlign};
        return nullptr;
    }
    std::vector<BOOL> m_flags;
    UINT m_firstCommand = 0;
    CPoint m_at{0, 0};
    CWnd* m_owner = nullptr;
};

TEST_F(ComboFixture, RightClickShowsTheButtonsContextMenu)
{
    // The object is not handed to anything: creating it is enough for the field to find it as the
    // context menu manager.
    RecordingContextMenus menus;
    CEdit* edit = field->GetEditCtrl();
    ASSERT_NE(edit, nullptr);
    // Without a menu of its own the field does what an edit does: the
    // platform's edit menu, ended here by a timer.
    static bool s_platformMenu;
    s_platformMenu = false;
    // The platform's menu runs its own message loop inside SendMessage, so the call below would
    // not return until something ends the menu. The lambda captures nothing, because only then can
    // it be a timer callback; that is why the flag is static.
    const UINT_PTR timer = ::SetTimer(nullptr, 0, 100, [](HWND, UINT, UINT_PTR, DWORD) {
        s_platformMenu = true;
        ::EndMenu();
    });
    edit->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(edit->GetSafeHwnd()), MAKELPARAM(30, 40));
    // Still the start value, so the manager was not asked.
    EXPECT_EQ(menus.m_firstCommand, 0u);
    EXPECT_TRUE(s_platformMenu) << "the edit's own menu was tracked";

    // The timer stays to end a platform menu that should not come.
    s_platformMenu = false;
    field->m_uiMenuResID = IDR_TEST_CONTEXT;
    CPoint cursor;
    ::GetCursorPos(&cursor);
    // The point in the message is 7 and 9 away from the cursor, so the check below can tell which
    // of the two the menu uses.
    edit->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(edit->GetSafeHwnd()),
                      MAKELPARAM(cursor.x + 7, cursor.y + 9));
    ::KillTimer(nullptr, timer);
    EXPECT_FALSE(s_platformMenu);
    EXPECT_EQ(menus.m_firstCommand, static_cast<UINT>(ID_TEST_CONTEXT_CUT)) << "the first submenu";
    EXPECT_EQ(menus.m_at, cursor) << "at the cursor";
    EXPECT_EQ(menus.m_owner, &frame) << "its commands go to the bar's owner";
    // The order is bOwnMessage, bAutoDestroy, bRightAlign.
    EXPECT_EQ(menus.m_flags, (std::vector<BOOL>{FALSE, TRUE, FALSE})) << "as every control asks for it";
}

TEST_F(ComboFixture, TooltipToolIsTheFieldOrTheButtonsPlace)
{
    CToolTipCtrl* tips = bar.GetToolTip();
    ASSERT_NE(tips, nullptr);
    // Registers the tools for the present layout; the queries below would find nothing new without
    // it.
    bar.UpdateTooltips();
    // The drop-down style's tool is its edit window...
    TOOLINFOW tool{};
    // The tooltip control uses cbSize to tell which form of the structure it was given, so it must
    // be set before the query.
    tool.cbSize = sizeof(tool);
    tool.hwnd = bar.GetSafeHwnd();
    tool.uId = reinterpret_cast<UINT_PTR>(field->GetEditCtrl()->GetSafeHwnd());
    EXPECT_TRUE(tips->SendMessage(TTM_GETTOOLINFOW, 0, reinterpret_cast<LPARAM>(&tool)));
    // With TTF_IDISHWND the tool's ID is a window handle, so the tip follows the edit window and
    // not a rectangle.
    EXPECT_NE(tool.uFlags & TTF_IDISHWND, 0u);
    // ...the list's the button's rectangle under its index + 1.
    TOOLINFOW place{};
    place.cbSize = sizeof(place);
    place.hwnd = bar.GetSafeHwnd();
    // The list is at index 0, hence 1.
    place.uId = 1;
    ASSERT_TRUE(tips->SendMessage(TTM_GETTOOLINFOW, 0, reinterpret_cast<LPARAM>(&place)));
    EXPECT_EQ(CRect(place.rect), list->m_rect);
}

// A combo that draws its own items and records what it was asked to draw.
class OwnerDrawnCombo : public CDARAComboBox {
public:
    // Keeps a copy, since the structure belongs to the caller and is only sure to exist during the
    // call.
    void DrawItem(LPDRAWITEMSTRUCT item) override { m_drawn.push_back(*item); }
    std::vector<DRAWITEMSTRUCT> m_drawn;
};

class OwnerDrawnComboButton : public CDARAToolbarComboBoxButton {
public:
    OwnerDrawnComboButton() : CDARAToolbarComboBoxButton(ID_TEST_BOLD, -1, CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS, 0) {}
    // Puts the recording combo in place of the button's usual one. If the window cannot be made,
    // the object is deleted here and null is returned; otherwise the caller gets it, and m_combo
    // is only a second pointer for the test.
    CComboBox* CreateCombo(CWnd* pWndParent, const CRect& rect) override
    {
        auto* combo = new OwnerDrawnCombo;
        if (!combo->Create(m_dwStyle, rect, pWndParent, m_nID)) {
            delete combo;
            return nullptr;
        }
        m_combo = combo;
        return combo;
    }
    OwnerDrawnCombo* m_combo = nullptr;
};

TEST_F(ComboFixture, FieldTextCaptionAndOwnerDrawnItem)
{
    auto* drawn = new OwnerDrawnComboButton;
    ASSERT_GE(bar.InsertButton(drawn), 0);
    bar.AdjustLocations();
    // Set by CreateCombo, so this shows that the bar had the button make its window.
    ASSERT_NE(drawn->m_combo, nullptr);
    drawn->AddItem(L"Bold", 5);
    drawn->AddItem(L"Italic", 6);
    drawn->SelectItem(1, FALSE);

    uitest::DibCanvas canvas(600, 80, RGB(1, 2, 3));
    CDC dc;
    // The canvas keeps its DC: dc only borrows it and must detach before its destructor, which
    // would delete it.
    dc.Attach(canvas.Dc());
    CFont* old = dc.SelectObject(&DARAGlobals().m_fontRegular);
    // The owner-drawn combo draws the field's item itself.
    drawn->m_combo->m_drawn.clear();
    drawn->OnDraw(&dc, drawn->m_rect, nullptr, TRUE, FALSE, FALSE);
    ASSERT_EQ(drawn->m_combo->m_drawn.size(), 1u);
    const DRAWITEMSTRUCT& item = drawn->m_combo->m_drawn[0];
    EXPECT_EQ(item.CtlType, static_cast<UINT>(ODT_COMBOBOX));
    EXPECT_EQ(item.CtlID, static_cast<UINT>(ID_TEST_BOLD));
    // The item drawn is the selected one, "Italic" at index 1 with its data of 6. ODS_COMBOBOXEDIT
    // tells the combo that it draws the field and not a row of the list.
    EXPECT_EQ(item.itemID, 1u);
    EXPECT_EQ(item.itemData, 6u);
    EXPECT_NE(item.itemState & ODS_COMBOBOXEDIT, 0u);
    EXPECT_EQ(item.itemState & ODS_DISABLED, 0u);

    // A plain field's text takes the hot text colour while highlighted.
    list->AddItem(L"WWWW");
    const COLORREF hot = CDARAToolBar::GetHotTextColor();
    // The last argument is what differs from the other calls: it asks for the highlighted state.
    list->OnDraw(&dc, list->m_rect, nullptr, TRUE, FALSE, TRUE);
    EXPECT_GT(canvas.CountColor(list->m_rectCombo, hot), 0);

    // A caption below the field when the bar shows text labels.
    canvas.Fill(RGB(1, 2, 3));
    list->m_strText = L"WWWW";
    list->m_bTextBelow = TRUE;
    list->m_sizeText = CSize(40, 14);
    CRect rect = list->m_rect;
    // Leaves 20 below the field for the caption.
    rect.bottom = list->m_rectCombo.bottom + 20;
    const COLORREF ink = CDARAVisualManager::GetInstance()->GetToolbarButtonTextColor(list, 0);
    list->OnDraw(&dc, rect, nullptr, TRUE, FALSE, FALSE);
    // Only the strip under the field is counted, so the same word drawn inside the field cannot
    // satisfy the check.
    EXPECT_GT(canvas.CountColor(CRect(rect.left, list->m_rectCombo.bottom, rect.right, rect.bottom), ink), 0);
    list->m_bTextBelow = FALSE;
    // The borrowed font goes out of the DC before the DC is given back to the canvas.
    dc.SelectObject(old);
    dc.Detach();
}

TEST_F(ComboFixture, DropButtonIsTwoMenuGlyphsWide)
{
    // A glyph 9 wide, for example, would give a button of 2 * 9 - 4 = 14.
    EXPECT_EQ(list->m_rectButton.Width(), 2 * CDARAMenuGlyphs::GetGlyphSize().cx - 4);
    // The drop button keeps 2 from the field's right edge.
    EXPECT_EQ(list->m_rectButton.right, list->m_rectCombo.right - 2);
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
    // The menu ID is part of the saved form from 6.41 on. The version -1.-1 is treated like the
    // older form, without it.
    const Case cases[] = {{6, 40, false}, {6, 41, true}, {-1, -1, false}};
    for (const Case& c : cases) {
        WorkspaceVersion version(c.major, c.minor);
        CDARAToolbarComboBoxButton loaded;
        // The marker follows the button in the archive and comes back right only if loading reads
        // exactly as much as saving wrote.
        EXPECT_EQ(RoundTripWithMarker(*list, loaded), 0xC0FFEEu) << c.major << "." << c.minor;
        EXPECT_EQ(loaded.GetCount(), 2);
        EXPECT_EQ(loaded.GetItemData(1), 8u);
        // Courier was added last and was therefore the selected item when the button was saved.
        EXPECT_EQ(loaded.GetCurSel(), 1);
        EXPECT_EQ(loaded.m_iWidth, 150);
        // Where the form has no menu ID the loaded button keeps 0, although the saved one had
        // 0x1234.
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
    // An item of its own shows whether copying from a plain button touches the list.
    fromPlain.AddItem(L"kept");
    fromPlain.CopyFrom(plain);
    EXPECT_EQ(fromPlain.m_nID, static_cast<UINT>(ID_TEST_SAVE));
    EXPECT_EQ(fromPlain.GetCount(), 1);
    EXPECT_STREQ(fromPlain.GetItem(0), L"kept");
}

TEST(ComboButton, MenuItemTextIsTheCommandsStringAfterItsPrompt)
{
    // Whatever the button's own text, and the string however long.
    const struct {
        UINT id;
        CString text;
    } cases[] = {{ID_TEST_OPEN, L"Open"}, {ID_TEST_LONGNAME, CString(L'L', 300)}};
    for (const auto& c : cases) {
        CDARAToolbarComboBoxButton combo(c.id, -1);
        // A text of its own that must not turn up in the menu item.
        combo.m_strText = L"Field";
        CDARAToolbarMenuButton item;
        // The combo is on no bar here, so exporting works without any windows.
        EXPECT_TRUE(combo.ExportToMenuItem(item));
        EXPECT_EQ(item.m_strText, c.text);
    }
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
        // The accessible value is the text shown, which here is the first item added.
        EXPECT_EQ(data.m_strAccValue, c.value);
        EXPECT_EQ(data.m_strAccDefAction, L"Open");
        EXPECT_NE(data.m_bAccState & STATE_SYSTEM_FOCUSABLE, 0);
    }
}

TEST_F(ComboFixture, FieldIsPaintedByTheButton)
{
    list->AddItem(L"Arial");
    // The canvas colour serves as a marker: a pixel that still has it was not painted.
    uitest::DibCanvas canvas(400, 40, RGB(1, 2, 3));
    CDC dc;
    dc.Attach(canvas.Dc());
    list->OnDraw(&dc, list->m_rect, nullptr, TRUE, FALSE, FALSE);
    dc.Detach();
    const CRect inside = list->m_rectCombo;
    EXPECT_EQ(canvas.Pixel(inside.left + 4, inside.top + 3), DARAGlobals().m_clrWindow);
    const CPoint button = list->m_rectButton.CenterPoint();
    EXPECT_NE(canvas.Pixel(button.x, button.y), RGB(1, 2, 3)) << "the look's drop button";
    // The drop button is neither left unpainted nor merely covered by the field's background.
    EXPECT_NE(canvas.Pixel(button.x, button.y), DARAGlobals().m_clrWindow);
    EXPECT_EQ(canvas.Pixel(inside.right + 5, inside.top + 3), RGB(1, 2, 3)) << "nothing beside the field";

    // Laid out for a vertical bar the field has no place: drawn across
    // nevertheless, it paints no field.
    const CRect across = list->m_rect;
    CClientDC barDC(&bar);
    // FALSE lays the button out for a vertical bar. The horizontal rectangle was saved first,
    // since the drawing below still uses it.
    list->CalculateSize(&barDC, CSize(23, 22), FALSE);
    list->OnMove();
    ASSERT_TRUE(list->m_rectCombo.IsRectEmpty());
    // A second canvas, because the first already holds the painted field.
    uitest::DibCanvas empty(400, 40, RGB(1, 2, 3));
    dc.Attach(empty.Dc());
    list->OnDraw(&dc, across, nullptr, TRUE, FALSE, FALSE);
    dc.Detach();
    EXPECT_EQ(empty.Pixel(across.left + 6, across.CenterPoint().y), RGB(1, 2, 3));
}

}  // namespace

TEST_F(ComboFixture, TheKeyboardsOkInTheBarGoesToTheOwnerAsTheFocusedFieldsCommand)
{
    CEdit* edit = field->GetEditCtrl();
    ASSERT_NE(edit, nullptr);
    // The focus decides the result: the bar is told only IDOK and has to find out which field it
    // is meant for.
    edit->SetFocus();
    uitest::PumpPending();
    // Whatever came before, the command compared below must be the answer to IDOK.
    frame.m_commands.clear();
    // No control handle goes with it, so the message itself does not name the field.
    bar.SendMessage(WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(uitest::PumpUntil([&] { return !frame.m_commands.empty(); }));
    uitest::PumpPending();
    // The owner gets the field's own command, once, and not IDOK.
    EXPECT_EQ(frame.m_commands, (std::vector<UINT>{ID_TEST_OPEN}));
}
