// The customization sheet: the names and ids new toolbars get, shortcut
// keys assigned and removed on the Keyboard page, what the control context
// menu offers, and the sheet running once at a time.
#include "BarHost.h"
#include "FixedBar.h"
#include "UiHarness.h"
#include "cmdbars/bars/ControlButton.h"
#include "cmdbars/bars/ControlEdit.h"
#include "cmdbars/bars/Controls.h"
#include "cmdbars/bars/CustomizeDrag.h"
#include "cmdbars/bars/CustomizeRules.h"
#include "cmdbars/bars/CustomizeSheet.h"
#include "cmdbars/bars/PopupBar.h"
#include "cmdbars/bars/res/TkBarsRes.h"
#include "cmdbars/common/ImageManager.h"
#include "cmdbars/common/MouseTracker.h"
#include "cmdbars/common/ResourceLoader.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// Builds a virtual-key entry: FVIRTKEY is added to the modifiers, and the cast is needed because
// the OR yields an int, which braces would not narrow to a BYTE. The command defaults to 0 for
// entries that serve just as a key to look up, where the command plays no part.
ACCEL Key(BYTE modifiers, WORD key, WORD command = 0)
{
    return ACCEL{static_cast<BYTE>(FVIRTKEY | modifiers), key, command};
}

// A keyboard page whose questions are answered by the test.
class CAnsweringKeyboardPage : public CTKPCustomizeKeyboardPage {
public:
    using CTKPCustomizeKeyboardPage::CTKPCustomizeKeyboardPage;
    // Stands in for the question put when a key already belongs to another command. It returns at
    // once with the preset answer, so no box waits for a user, and the count lets a test tell
    // whether and how often it was asked.
    BOOL ConfirmReassign() override
    {
        ++asked;
        return answer;
    }
    // FALSE refuses, so a test that expects no question does not move a key by accident.
    BOOL answer = FALSE;
    int asked = 0;
};

// A sheet made modeless over a frame with a collection, its keyboard page
// filled from the test menu (File: New 57600, Exit 57665).
struct SheetHost {
    // The categories are put in the page before it is added and before the sheet is created, so
    // the page has its commands by the time its lists come up. The sheet needs the collection of
    // `host`, which as a member is built before this body runs.
    SheetHost()
    {
        sheet = new CTKPCustomizeSheet(host.bars);
        keyboard = new CAnsweringKeyboardPage(sheet);
        keyboard->m_categories.AddCategories(128);
        sheet->AddPage(keyboard);
        // Create makes the sheet modeless and returns at once, which lets a test call the page's
        // methods directly instead of driving them from inside a modal loop.
        sheet->Create(&host.frame, WS_POPUP | WS_CAPTION | DS_MODALFRAME | DS_SETFONT);
    }
    ~SheetHost()
    {
        // The handle is null when Create failed or when a test has already destroyed the window.
        if (sheet->GetSafeHwnd())
            sheet->DestroyWindow();
        // The sheet was given a pointer to the page, so it goes first and the page after it. Both
        // are gone before `host`, whose destructor runs after this body, so the bars outlive the
        // sheet made over them.
        delete sheet;
        delete keyboard;
    }
    std::vector<ACCEL> Table() const
    {
        // Reads the entries out of the manager's current accelerator table on every call. The
        // result is a copy: take it again after assigning or removing a key, since an older one
        // does not follow the change.
        return TKPAcceleratorEntries(host.bars->GetShortcutManager()->GetAccelTable());
    }
    // Chooses a command as a user would in the list. The page is activated first because a
    // property page gets its window, and with it its list, when it is first shown. An id that is
    // not in the list leaves the selection as it was, so callers that depend on it check
    // GetSelectedCommand or the resulting table.
    void SelectCommand(int id)
    {
        sheet->SetActivePage(keyboard);
        for (int i = 0; i < keyboard->m_commandList.GetCount(); ++i)
            if (reinterpret_cast<CTKPControl*>(keyboard->m_commandList.GetItemData(i))->GetID() == id)
                keyboard->m_commandList.SetCurSel(i);
        // SetCurSel sends the parent no selection notification, so the handler is called by hand;
        // without this the page would not hear of the new command.
        keyboard->OnCommandChanged();
    }
    CBarsHost host;
    CTKPCustomizeSheet* sheet;
    CAnsweringKeyboardPage* keyboard;
};

}  // namespace

// The Toolbars and Commands pages can be made from their classes, as a
// program adding them to its own sheet may.
TEST(CustomizeSheet, ThePagesAreMadeFromTheirClasses)
{
    // CreateObject gives null for a class that does not support dynamic creation, and that is what
    // the assertion would catch.
    for (CRuntimeClass* runtimeClass : {RUNTIME_CLASS(CTKPCustomizeToolbarsPage), RUNTIME_CLASS(CTKPCustomizeCommandsPage)}) {
        CObject* page = runtimeClass->CreateObject();
        ASSERT_NE(page, nullptr) << runtimeClass->m_lpszClassName;
        EXPECT_TRUE(page->IsKindOf(runtimeClass));
        // CObject has a virtual destructor, so deleting through the base pointer destroys the
        // whole page.
        delete page;
    }
}

TEST(NewToolbar, NamesCountUpFromOneAvoidingTakenTitles)
{
    struct Case {
        std::vector<CString> titles;
        CString name;
    };
    // The lowest free number wins, whatever the order of the bars: with "Custom 2" and "Custom 1"
    // taken the name is "Custom 3", while with "Custom 2" alone the gap at 1 is filled. Other
    // titles such as "Standard" do not count.
    const Case cases[] = {
        {{}, L"Custom 1"},
        {{L"Standard"}, L"Custom 1"},
        {{L"Custom 1"}, L"Custom 2"},
        {{L"Custom 2", L"Custom 1"}, L"Custom 3"},
        {{L"Custom 2"}, L"Custom 1"},
    };
    for (const Case& test : cases) {
        // Each row gets a collection of its own, so titles from one row cannot take names in the
        // next.
        CBarsHost host;
        int id = 100;
        for (const CString& title : test.titles)
            host.Add(TKPBAR_TOP, 50, 24, id++)->Title = title;
        EXPECT_EQ(TKPNewToolbarName(host.bars), test.name) << test.titles.size();
    }
}

TEST(NewToolbar, IdsAndRefusedNames)
{
    struct Case {
        const char* name;
        std::vector<std::pair<int, LPCWSTR>> bars;  // id, title
        LPCWSTR newName;
        bool renamingFirst;
        int result;
        // Compared just for rows that accept a new toolbar; the zeros in the refused and renaming
        // rows are not checked.
        UINT id;
    };
    // The second row lists 0xE801 before 0xE800 so that a search relying on the order of the bars
    // would fail: both are taken and 0xE802 is the answer. In the last two rows the first bar is
    // the one being renamed. Its own title is not a clash, but the title of the other bar is.
    const Case cases[] = {
        {"first free id", {{100, L"Standard"}}, L"Mine", false, TKPNAME_OK, 0xE800},
        {"taken ids are skipped", {{0xE801, L"B"}, {0xE800, L"A"}}, L"Mine", false, TKPNAME_OK, 0xE802},
        {"blank", {}, L"", false, TKPNAME_BLANK, 0},
        {"a title in use", {{100, L"Standard"}}, L"Standard", false, TKPNAME_EXISTS, 0},
        {"a bar keeps its own name", {{0xE800, L"Mine"}}, L"Mine", true, TKPNAME_OK, 0},
        {"renamed to another's title", {{0xE800, L"Mine"}, {100, L"Standard"}}, L"Standard", true, TKPNAME_EXISTS, 0},
    };
    for (const Case& test : cases) {
        CBarsHost host;
        for (auto& [barId, title] : test.bars)
            host.Add(TKPBAR_TOP, 50, 24, barId)->Title = title;
        UINT id = 0;
        // Null means the name is for a new toolbar, which also needs a free id. A bar passed here
        // is left out of the search for equal titles.
        CTKPCommandBar* renamed = test.renamingFirst ? host.bars->GetAt(0) : nullptr;
        EXPECT_EQ(TKPCheckToolbarName(host.bars, test.newName, renamed, id), test.result) << test.name;
        if (test.result == TKPNAME_OK && !test.renamingFirst) {
            EXPECT_EQ(id, test.id) << test.name;
        }
    }
}

TEST(NewToolbar, WhenEveryIdIsTakenTheLimitIsReached)
{
    CBarsHost host;
    // The range includes its last id, hence <=. One id left free would give TKPNAME_OK instead of
    // the limit. The bars go straight into the vector because an id is all the check needs from
    // them; no windows are made.
    for (UINT id = TKPID_FIRSTUSERBAR; id <= TKPID_LASTUSERBAR; ++id) {
        auto* bar = new CTKPToolBar;
        bar->BarID = static_cast<int>(id);
        host.bars->bars.push_back(bar);
    }
    UINT id = 0;
    // The name is neither blank nor in use, so the ids are the one reason left for a refusal.
    EXPECT_EQ(TKPCheckToolbarName(host.bars, L"One more", nullptr, id), TKPNAME_LIMIT);
}

namespace {

// The naming dialog over the frame, its messages kept instead of shown.
class CRecordingNewToolbarDlg : public CTKPNewToolbarDlg {
public:
    using CTKPNewToolbarDlg::CTKPNewToolbarDlg;
    using CTKPNewToolbarDlg::OnOK;
    // Replaces the message box, which would hold up OnOK until someone closed it. A second message
    // would overwrite the first.
    void ShowError(const CString& text, UINT icon) override
    {
        shown = text;
        shownIcon = icon;
    }
    CString shown;
    // Means that no message was shown. Zero cannot serve for that, because the limit message is
    // passed with icon 0.
    UINT shownIcon = 0xFFFF;
};

}  // namespace

// OK with a refused name keeps the dialog and shows an error; with every id
// taken the limit is told without an icon and the dialog is cancelled.
TEST(NewToolbar, OkTellsWhyANameOrIdIsRefused)
{
    struct Case {
        const char* name;
        bool allIdsTaken;
        CString typed;
        CString message;
        UINT icon;
        int result;  // -1: the dialog stays open
    };
    // The accepted row expects the untouched starting values of the recorder, an empty text and
    // icon 0xFFFF, which shows that no message came up at all.
    const Case cases[] = {
        {"blank", false, L"", L"The toolbar name cannot be blank. Type a name.", MB_ICONERROR, -1},
        {"a title in use", false, L"Standard", L"A toolbar named 'Standard' already exists. Type another name.",
         MB_ICONERROR, -1},
        {"no id left", true, L"One more", L"Sorry you have reached your limit.", 0, IDCANCEL},
        {"accepted", false, L"Mine", L"", 0xFFFF, IDOK},
    };
    for (const Case& c : cases) {
        CBarsHost host;
        host.Add(TKPBAR_TOP, 50, 24, 100)->Title = L"Standard";
        // "Standard" with id 100 stays beside these bars, so the typed "One more" is still a free
        // name and the check gets as far as the ids.
        if (c.allIdsTaken) {
            for (UINT id = TKPID_FIRSTUSERBAR; id <= TKPID_LASTUSERBAR; ++id) {
                auto* bar = new CTKPToolBar;
                bar->BarID = static_cast<int>(id);
                host.bars->bars.push_back(bar);
            }
        }
        CRecordingNewToolbarDlg dialog(host.bars, nullptr, &host.frame);
        // The dialog is created modeless from the toolkit's own template, so OnOK can be called
        // straight from the test with no modal loop to run or leave.
        ASSERT_TRUE(dialog.CreateIndirect(CTKPResourceLoader::Get()->LoadDialogTemplate(IDD_TKP_NEW_TOOLBAR),
                                          &host.frame))
            << c.name;
        dialog.SetDlgItemText(IDC_TKP_TOOLBAR_NAME, c.typed);
        // A value that is neither IDOK nor IDCANCEL, so a dialog that stays open can be told from
        // one that was ended.
        dialog.m_nModalResult = -1;
        dialog.OnOK();
        EXPECT_EQ(dialog.shown, c.message) << c.name;
        EXPECT_EQ(dialog.shownIcon, c.icon) << c.name;
        EXPECT_EQ(dialog.m_nModalResult, c.result) << c.name;
        // A row may leave the window open or closed; either way it must be gone before the dialog
        // object and the frame are.
        if (dialog.GetSafeHwnd())
            dialog.DestroyWindow();
    }
}

// A bitmap on the clipboard becomes the selected button's image, whatever
// its size.
TEST(CustomizeSheet, PasteButtonImageTakesAClipboardBitmap)
{
    // One size fits a button and the other is far wider than its height, to show that the width
    // alone does not get a bitmap refused.
    for (CSize size : {CSize(16, 16), CSize(300, 16)}) {
        SheetHost s;
        CTKPToolBar* bar = s.host.bars->AddToolBar(L"Standard", TKPBAR_TOP);
        CTKPControl* button = bar->GetControls()->Add(TKPCONTROL_BUTTON, 700);
        // The drag control is the selected control of customization, and PasteButtonImage takes
        // its target from there.
        s.host.bars->SetDragControl(button);
        HDC screen = ::GetDC(nullptr);
        // Made compatible with the screen, not with the memory DC: a fresh memory DC holds a
        // monochrome bitmap, and a bitmap compatible with it would be monochrome too. It is
        // deselected before it goes to the clipboard, as a bitmap selected in a DC cannot be
        // handed over.
        HBITMAP bitmap = ::CreateCompatibleBitmap(screen, size.cx, size.cy);
        HDC memory = ::CreateCompatibleDC(screen);
        HGDIOBJ old = ::SelectObject(memory, bitmap);
        RECT all{0, 0, size.cx, size.cy};
        ::FillRect(memory, &all, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
        ::SelectObject(memory, old);
        ::DeleteDC(memory);
        ::ReleaseDC(nullptr, screen);
        // A real window is passed because EmptyClipboard makes it the owner, and with a null owner
        // SetClipboardData fails. Once the data is set the bitmap belongs to the system, so it is
        // not deleted here.
        ASSERT_TRUE(::OpenClipboard(s.sheet->GetSafeHwnd()));
        ::EmptyClipboard();
        ::SetClipboardData(CF_BITMAP, bitmap);
        ::CloseClipboard();
        EXPECT_TRUE(s.sheet->PasteButtonImage()) << size.cx;
        // A positive id marks a custom icon. The next check asks the bars' image manager for that
        // id at size 16, for the wide bitmap as well, so the picture must be there and not just
        // the number.
        EXPECT_GT(button->CustomIconId, 0) << size.cx;
        EXPECT_NE(s.host.bars->GetImageManager()->GetImage(static_cast<UINT>(button->CustomIconId), 16), nullptr)
            << size.cx;
        // The selection is dropped while the button still exists, before the sheet and the bars
        // are torn down.
        s.host.bars->SetDragControl(nullptr);
    }
}

// Assign is offered as soon as the field holds a valid key, Remove when a
// key of the command is selected.
TEST(KeyboardPage, TheButtonsFollowTheFieldAndTheKeyList)
{
    SheetHost host;
    host.SelectCommand(57600);
    CWnd* assign = host.keyboard->GetDlgItem(IDC_TKP_KEY_ASSIGN);
    CWnd* remove = host.keyboard->GetDlgItem(IDC_TKP_KEY_REMOVE);
    ASSERT_TRUE(assign && remove);
    EXPECT_FALSE(assign->IsWindowEnabled());  // an empty field
    // No command chosen: the key in the field still enables Assign.
    host.keyboard->m_commandList.SetCurSel(-1);
    // The flags after the key are Shift and then Control, as the tests below show: N with the
    // second flag gives FCONTROL, and F5 with the first gives FSHIFT. This is therefore Ctrl+K.
    EXPECT_TRUE(host.keyboard->m_shortcutEdit.OnKey('K', FALSE, TRUE, FALSE));
    host.keyboard->UpdateButtons();
    EXPECT_TRUE(assign->IsWindowEnabled());
    EXPECT_FALSE(remove->IsWindowEnabled());
    // Assigning then does nothing.
    const std::vector<ACCEL> before = host.Table();
    // An enabled Assign button does not promise a command. OnAssign has to check for one itself,
    // return FALSE and leave the table as it was.
    EXPECT_FALSE(host.keyboard->OnAssign());
    EXPECT_EQ(host.Table().size(), before.size());
}

TEST(ShortcutTable, FindIgnoresNoInvertAndRemoveMovesTheLastIntoPlace)
{
    // The second entry carries FNOINVERT, which affects menu highlighting and not which keys
    // match. A search for plain Ctrl+O must still find it at index 1.
    std::vector<ACCEL> table{Key(FCONTROL, 'N', 1), Key(FCONTROL | FNOINVERT, 'O', 2), Key(FALT, 'X', 3)};
    EXPECT_EQ(TKPFindShortcut(table, Key(FCONTROL, 'O')), 1);
    // Each of the other modifiers has to match exactly: an added Shift makes it another shortcut.
    EXPECT_EQ(TKPFindShortcut(table, Key(FCONTROL | FSHIFT, 'O')), -1);
    // Alt and N both occur in the table but in different entries, so nothing matches.
    EXPECT_EQ(TKPFindShortcut(table, Key(FALT, 'N')), -1);
    // An index of -1 appends, and the new position is returned: three entries before, so 3.
    EXPECT_EQ(TKPAssignShortcut(table, Key(FSHIFT, VK_F2), 9, -1), 3);
    EXPECT_EQ(table.back().cmd, 9);
    // With an index the entry there is given the new command instead. The table keeps its four
    // entries and the same index comes back.
    EXPECT_EQ(TKPAssignShortcut(table, Key(FCONTROL, 'O'), 7, 1), 1);
    EXPECT_EQ(table[1].cmd, 7);
    EXPECT_EQ(table.size(), 4u);
    // Commands are now 1, 7, 3, 9. Removing index 0 puts the last entry in its place, giving 9, 7,
    // 3. The order is not kept, so an index found before a removal must be looked up again.
    ASSERT_TRUE(TKPRemoveShortcut(table, 0));
    ASSERT_EQ(table.size(), 3u);
    EXPECT_EQ(table[0].cmd, 9);  // the last moved in
    // With three entries left, index 3 is one past the end and is refused.
    EXPECT_FALSE(TKPRemoveShortcut(table, 3));
}

TEST(KeyboardPage, AssignAndRemoveAKey)
{
    SheetHost host;
    host.SelectCommand(57600);
    ASSERT_NE(host.keyboard->GetSelectedCommand(), nullptr);
    EXPECT_TRUE(host.keyboard->m_shortcutEdit.OnKey('N', FALSE, TRUE, FALSE));
    // Takes the key from the field and the command from the list, and writes the pair to the
    // manager's table, from which Table reads it back.
    ASSERT_TRUE(host.keyboard->OnAssign());
    std::vector<ACCEL> table = host.Table();
    ASSERT_EQ(table.size(), 1u);
    EXPECT_EQ(table[0].cmd, 57600);
    EXPECT_EQ(table[0].key, 'N');
    // The mask leaves out FVIRTKEY and FNOINVERT, so just the three modifiers are compared:
    // Control and nothing else.
    EXPECT_EQ(table[0].fVirt & (FCONTROL | FALT | FSHIFT), FCONTROL);
    EXPECT_EQ(host.keyboard->m_keyList.GetCount(), 1);
    // The field is emptied after a successful assignment, so pressing Assign again cannot repeat
    // it.
    EXPECT_FALSE(host.keyboard->m_shortcutEdit.IsKeyDefined());

    // OnRemove works on the key selected in this list. Assigning the key has put it there, as the
    // count above shows.
    host.keyboard->m_keyList.SetCurSel(0);
    ASSERT_TRUE(host.keyboard->OnRemove());
    EXPECT_TRUE(host.Table().empty());
    EXPECT_EQ(host.keyboard->m_keyList.GetCount(), 0);
}

TEST(KeyboardPage, AKeyHeldByAnotherCommandMovesOnlyWhenTheUserAgrees)
{
    SheetHost host;
    host.SelectCommand(57600);
    host.keyboard->m_shortcutEdit.OnKey('N', FALSE, TRUE, FALSE);
    ASSERT_TRUE(host.keyboard->OnAssign());

    // Ctrl+N now belongs to 57600; the same key is tried for 57665.
    host.SelectCommand(57665);
    host.keyboard->answer = FALSE;
    host.keyboard->m_shortcutEdit.OnKey('N', FALSE, TRUE, FALSE);
    EXPECT_FALSE(host.keyboard->OnAssign());
    // One question in all: the earlier assignment of the free key asked nothing, and this one
    // asked once.
    EXPECT_EQ(host.keyboard->asked, 1);
    ASSERT_EQ(host.Table().size(), 1u);
    EXPECT_EQ(host.Table()[0].cmd, 57600);

    host.keyboard->answer = TRUE;
    // The key is not typed again, so this also shows that a refusal leaves it in the field for
    // another try.
    EXPECT_TRUE(host.keyboard->OnAssign());
    // Still one entry: the key has moved to the new command. A second entry with the same key
    // would leave it open which command runs.
    ASSERT_EQ(host.Table().size(), 1u);
    EXPECT_EQ(host.Table()[0].cmd, 57665);
    EXPECT_EQ(host.keyboard->m_keyList.GetCount(), 1);
}

TEST(KeyboardPage, ModifiersAloneDefineNoKey)
{
    SheetHost host;
    // The edit has no window until its page has been shown once.
    host.sheet->SetActivePage(host.keyboard);
    CTKPShortcutKeyEdit& edit = host.keyboard->m_shortcutEdit;
    ASSERT_TRUE(edit.GetSafeHwnd());
    // Control arrives both as the key itself and as a modifier flag. A modifier needs another key
    // to go with it, so the press is not accepted and the field stays undefined.
    EXPECT_FALSE(edit.OnKey(VK_CONTROL, FALSE, TRUE, FALSE));
    EXPECT_FALSE(edit.IsKeyDefined());
    EXPECT_TRUE(edit.OnKey(VK_F5, TRUE, FALSE, FALSE));
    // The whole flag byte is compared here, so the field adds no FNOINVERT or other modifier of
    // its own.
    EXPECT_EQ(edit.GetAccel().fVirt, FVIRTKEY | FSHIFT);
    CString text;
    edit.GetWindowText(text);
    EXPECT_FALSE(text.IsEmpty());
}

TEST(ContextMenu, WhatItOffersForAControl)
{
    struct Case {
        const char* name;
        int type;
        int index;
        UINT id;
        BOOL enabled, checked;
    };
    // Index 1 places the control after button 500 and index 0 places it before. That position
    // decides the begin-group row, as a separator in front of the first control would divide
    // nothing. The reset rows expect FALSE because the control is fresh, with no custom style,
    // caption or image.
    const Case cases[] = {
        {"reset needs something custom", TKPCONTROL_BUTTON, 1, ID_TKP_CUSTOMIZE_RESET, FALSE, FALSE},
        {"delete always", TKPCONTROL_EDIT, 1, ID_TKP_CUSTOMIZE_DELETE, TRUE, FALSE},
        {"a button's image can be copied", TKPCONTROL_BUTTON, 1, ID_TKP_CUSTOMIZE_COPYIMAGE, TRUE, FALSE},
        {"an edit has no image", TKPCONTROL_EDIT, 1, ID_TKP_CUSTOMIZE_COPYIMAGE, FALSE, FALSE},
        {"default style is checked", TKPCONTROL_BUTTON, 1, ID_TKP_CUSTOMIZE_DEFAULTSTYLE, TRUE, TRUE},
        {"styles are not an edit's", TKPCONTROL_EDIT, 1, ID_TKP_CUSTOMIZE_TEXTONLY, FALSE, FALSE},
        {"the first control begins no group", TKPCONTROL_BUTTON, 0, ID_TKP_CUSTOMIZE_BEGINGROUP, FALSE, FALSE},
        {"reset image needs a custom image", TKPCONTROL_BUTTON, 1, ID_TKP_CUSTOMIZE_RESETIMAGE, FALSE, FALSE},
    };
    // A new bar for each row, so the control under test stands beside button 500 and nothing else.
    for (const Case& test : cases) {
        CBarHost host;
        host.Controls()->Add(TKPCONTROL_BUTTON, 500);
        CTKPControl* control = host.Controls()->Add(test.type, 501, nullptr, test.index);
        ASSERT_NE(control, nullptr);
        TKPCONTEXTSTATE state = TKPContextCommandState(control, test.id, FALSE);
        EXPECT_EQ(state.enabled, test.enabled) << test.name;
        EXPECT_EQ(state.checked, test.checked) << test.name;
    }
}

TEST(ContextMenu, CommandsChangeTheControl)
{
    CBarHost host;
    host.Controls()->Add(TKPCONTROL_BUTTON, 500);
    CTKPControl* control = host.Controls()->Add(TKPCONTROL_BUTTON, 501);
    // Null is passed as the first argument for each command in this test, as the changes made here
    // need nothing beyond the control.
    EXPECT_TRUE(TKPApplyContextCommand(nullptr, control, ID_TKP_CUSTOMIZE_TEXTONLY));
    EXPECT_EQ(control->CustomStyle, TKPSTYLE_CAPTION);
    EXPECT_TRUE(TKPContextCommandState(control, ID_TKP_CUSTOMIZE_TEXTONLY, FALSE).checked);
    // The custom style set above is enough to make Reset available; for a fresh button it is
    // disabled.
    EXPECT_TRUE(TKPContextCommandState(control, ID_TKP_CUSTOMIZE_RESET, FALSE).enabled);
    EXPECT_TRUE(TKPApplyContextCommand(nullptr, control, ID_TKP_CUSTOMIZE_BEGINGROUP));
    EXPECT_TRUE(control->GetBeginGroup());
    control->CustomCaption = L"Mine";
    // One reset undoes both the text-only style set by the command and the caption set directly.
    EXPECT_TRUE(TKPApplyContextCommand(nullptr, control, ID_TKP_CUSTOMIZE_RESET));
    EXPECT_EQ(control->CustomStyle, 0);
    EXPECT_TRUE(control->CustomCaption.IsEmpty());
    // After this `control` must not be used any more; the test turns to the count of the
    // collection, where button 500 is left.
    EXPECT_TRUE(TKPApplyContextCommand(nullptr, control, ID_TKP_CUSTOMIZE_DELETE));
    EXPECT_EQ(host.Controls()->GetCount(), 1);
}

// The menu's "&Name:" field renames the selected control when it executes
// (Enter); leaving the field without Enter keeps the control's name.
TEST(ContextMenu, TheNameFieldRenamesTheControlWhenItExecutes)
{
    SheetHost sheet;
    CTKPToolBar* bar = sheet.host.bars->AddToolBar(L"Standard", TKPBAR_TOP);
    CTKPControl* button = bar->GetControls()->Add(TKPCONTROL_BUTTON, 700);
    sheet.host.bars->SetDragControl(button);
    // FindControl returns the base class, and the downcast gives null if the item is missing or is
    // not an edit.
    auto* name = DYNAMIC_DOWNCAST(
        CTKPControlEdit, sheet.sheet->GetContextMenu()->GetControls()->FindControl(ID_TKP_CUSTOMIZE_NAME));
    ASSERT_NE(name, nullptr);
    name->SetEditText(L"Mine");
    // What the field's window reports when it takes and then loses the focus.
    name->SetFocused(TRUE);
    name->OnEditKillFocus();
    EXPECT_TRUE(button->CustomCaption.IsEmpty());
    // With no custom caption the display caption falls back to the control's own.
    EXPECT_STREQ(button->GetDisplayCaption().GetString(), button->GetCaption().GetString());
    name->OnExecute();
    EXPECT_STREQ(button->CustomCaption.GetString(), L"Mine");
}

// The toolbar's expand menu and reset take their texts from the toolkit's
// string table, where a program that translates its resources finds them.
TEST(ToolBarStrings, TheExpandMenuAndResetTextsAreStrings)
{
    // The ids are written as numbers, since translated resources are matched by number: a
    // renumbered string would fail here even if the code still agreed with itself.
    const struct {
        UINT id;
        const wchar_t* text;
    } rows[] = {
        {9300, L"&Add or Remove Buttons"},
        {9349, L"Are you sure you want to reset the changes made to the '%s' toolbar?"},
        {9395, L"Reset"},
    };
    for (const auto& row : rows) {
        CString text;
        EXPECT_TRUE(CTKPResourceLoader::Get()->LoadString(text, row.id)) << row.id;
        EXPECT_STREQ(text.GetString(), row.text) << row.id;
    }
}

// An application that records when its modeless dialogs are turned off and on.
class CRecordingApp : public CWinApp {
public:
    // Constructing a CWinApp makes it the current application of MFC, which is how EnableModeless
    // gets called on it. The object therefore has to exist before the sheet runs.
    CRecordingApp() : CWinApp(L"customize sheet") {}
    // Records without calling the base, so nothing is really disabled and the order of the calls
    // can be compared.
    void EnableModeless(BOOL enable) override { calls.push_back(enable); }
    std::vector<BOOL> calls;
};

TEST(CustomizeSheet, RunsOnceAtATimeAndLeavesCustomizationWhenClosed)
{
    CRecordingApp app;
    CBarsHost host;
    host.frame.ShowWindow(SW_SHOWNA);
    CTKPCustomizeSheet sheet(host.bars);
    CTKPCustomizeSheet second(host.bars);
    // The timer procedures are lambdas without captures, as a plain function pointer requires, so
    // what they share with the test has to be static. The values are set afresh below because
    // statics outlive the test.
    static CTKPCustomizeSheet* s_second;
    static INT_PTR s_secondResult;
    static BOOL s_customizing;
    s_second = &second;
    s_secondResult = -1;
    s_customizing = FALSE;
    // While the first runs: the second is refused and the first is closed.
    UINT_PTR timer = ::SetTimer(nullptr, 0, 10, [](HWND, UINT, UINT_PTR id, DWORD) {
        ::KillTimer(nullptr, id);
        // Null if the sheet is not running at this tick. The callback then leaves the results at
        // -1 and FALSE, and the checks after DoModal fail.
        CTKPCustomizeSheet* running = CTKPCustomizeSheet::GetRunning();
        if (!running)
            return;
        s_customizing = running->GetCommandBars()->customizeMode;
        // Called from inside the loop of the first sheet. A refusal returns IDCANCEL at once; if
        // the second sheet did run, this call would not come back before that sheet was closed.
        s_secondResult = s_second->DoModal();
        running->PressButton(PSBTN_CANCEL);
    });
    // Closed in any case after three seconds (times the load scale).
    UINT_PTR deadline = ::SetTimer(nullptr, 0, uitest::ScaledWait(3000), [](HWND, UINT, UINT_PTR id, DWORD) {
        ::KillTimer(nullptr, id);
        if (CTKPCustomizeSheet* running = CTKPCustomizeSheet::GetRunning())
            running->PressButton(PSBTN_CANCEL);
    });
    // Blocks until a timer presses Cancel, and the sheet's own message loop is what delivers the
    // timers. They are killed afterwards because the deadline is usually still pending.
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
    ::KillTimer(nullptr, timer);
    ::KillTimer(nullptr, deadline);
    EXPECT_TRUE(s_customizing);
    EXPECT_EQ(s_secondResult, IDCANCEL);
    EXPECT_EQ(CTKPCustomizeSheet::GetRunning(), nullptr);
    EXPECT_FALSE(host.bars->customizeMode);
    EXPECT_EQ(host.bars->GetCustomizeWindow(), nullptr);
    // Exactly one pair, off and then on again: the refused second sheet adds no calls of its own.
    EXPECT_EQ(app.calls, (std::vector<BOOL>{FALSE, TRUE})) << "the modeless dialogs wait while it runs";
}

TEST(CustomizeSheet, TheContextMenuIsBuiltFromItsMenu)
{
    CBarsHost host;
    CTKPCustomizeSheet sheet(host.bars);
    ASSERT_NE(sheet.GetContextMenu(), nullptr);
    // It draws with the sheet's images.
    EXPECT_EQ(sheet.GetContextMenu()->GetImageManager(), sheet.GetImageManager());
    CTKPControls* items = sheet.GetContextMenu()->GetControls();
    ASSERT_EQ(items->GetCount(), 12);
    EXPECT_EQ(items->GetAt(0)->GetID(), ID_TKP_CUSTOMIZE_RESET);
    EXPECT_EQ(items->GetAt(2)->GetType(), TKPCONTROL_EDIT);
    EXPECT_TRUE(items->GetAt(3)->GetBeginGroup());
    CTKPControl* change = items->FindControl(ID_TKP_CUSTOMIZE_CHANGEIMAGE);
    ASSERT_NE(change, nullptr);
    // The change-image item is a popup with a command bar of its own, the palette examined below.
    ASSERT_NE(change->GetCommandBar(), nullptr);
    // The palette is filled once, when it first opens.
    sheet.OnPopupShowing(change->GetCommandBar());
    // The second call below must leave this count at 16; filling the palette again would double it
    // to 32.
    EXPECT_EQ(change->GetCommandBar()->GetControls()->GetCount(), sheet.m_nStockImages);
    EXPECT_EQ(sheet.m_nStockImages, 16);
    sheet.OnPopupShowing(change->GetCommandBar());
    EXPECT_EQ(change->GetCommandBar()->GetControls()->GetCount(), 16);
    // The width is 4 * 23 + 6 = 98, which makes the images wrap after the fourth.
    EXPECT_EQ(change->GetCommandBar()->MRUWidth, 4 * 23 + 6);
    // It shows as a square of images: four rows of four.
    CTKPCommandBar* palette = change->GetCommandBar();
    // The controls get their rectangles from the layout, so it has to run before they are
    // measured.
    palette->CalcDynamicLayout(0, 0);
    // Sets keep distinct values, so sixteen cells with four different tops and four different
    // lefts can just be a grid of four by four. A single row would give one top and sixteen lefts.
    std::set<LONG> rows, columns;
    for (int i = 0; i < palette->GetControls()->GetCount(); ++i) {
        CRect cell = palette->GetControls()->GetAt(i)->GetRect();
        rows.insert(cell.top);
        columns.insert(cell.left);
        EXPECT_LE(cell.Width(), 24) << i;
    }
    EXPECT_EQ(rows.size(), 4u);
    EXPECT_EQ(columns.size(), 4u);

    // A stock image becomes the selected control's custom icon.
    CTKPToolBar* bar = host.bars->AddToolBar(L"Standard", TKPBAR_TOP);
    CTKPControl* button = bar->GetControls()->Add(TKPCONTROL_BUTTON, 700);
    // ChangeButtonImage has no control argument; it changes the control selected here.
    host.bars->SetDragControl(button);
    ASSERT_TRUE(sheet.ChangeButtonImage(3));
    EXPECT_GT(button->CustomIconId, 0);
    EXPECT_NE(host.bars->GetImageManager()->GetImage(static_cast<UINT>(button->CustomIconId), 16), nullptr);
}

TEST(CommandsPage, ListsTheCategoryAndDrawsItsCommands)
{
    CBarsHost host;
    CTKPCustomizeSheet sheet(host.bars);
    sheet.GetCommandsPage()->m_categories.AddCategories(128);
    // Comes after the menu's categories, which makes it entry 2 in the list, the one selected
    // further down.
    sheet.GetCommandsPage()->m_categories.InsertAllCommandsCategory(IDS_TKP_ALL_COMMANDS);
    ASSERT_TRUE(sheet.Create(&host.frame, WS_POPUP | WS_CAPTION | DS_MODALFRAME | DS_SETFONT));
    sheet.SetActivePage(sheet.GetCommandsPage());
    CTKPCustomizeCommandsPage* page = sheet.GetCommandsPage();
    // File, Help and the category of all commands. The first is selected when the page opens, so
    // the command list already shows File.
    ASSERT_EQ(page->m_categoryList.GetCount(), 3);
    // File: New and Exit.
    ASSERT_EQ(page->m_commandList.GetCount(), 2);
    EXPECT_EQ(reinterpret_cast<CTKPControl*>(page->m_commandList.GetItemData(1))->GetID(), 57665);
    page->m_categoryList.SetCurSel(2);
    // Needed by hand, as SetCurSel does not notify the page.
    page->OnCategoryChanged();
    EXPECT_EQ(page->m_commandList.GetCount(), 3);  // every command of File and Help
    // The entries are drawn by the paint manager: a selected one is
    // highlighted.
    page->m_commandList.SetCurSel(0);
    CRect item;
    page->m_commandList.SendMessage(LB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&item));
    // The canvas starts in a colour unlikely to be drawn, so pixels nobody painted can be
    // recognised. It is one pixel larger than the item each way.
    uitest::DibCanvas canvas(item.Width() + 1, item.Height() + 1, RGB(1, 2, 3));
    // What Windows would send for an owner-drawn entry, except that the DC is the canvas and the
    // rectangle is moved to its origin. The item data has to be that of entry 0, because it holds
    // the control to draw.
    DRAWITEMSTRUCT draw{ODT_LISTBOX, IDC_TKP_COMMANDS_LIST, 0, ODA_DRAWENTIRE, ODS_SELECTED,
                        page->m_commandList.GetSafeHwnd(), canvas.Dc(),
                        CRect(0, 0, item.Width(), item.Height()), page->m_commandList.GetItemData(0)};
    // Owner-draw requests go to the parent of the list, so the message is sent to the page.
    page->SendMessage(WM_DRAWITEM, IDC_TKP_COMMANDS_LIST, reinterpret_cast<LPARAM>(&draw));
    // Four pixels from the right edge at half height, where the highlight shows and not the icon
    // or caption at the left.
    EXPECT_EQ(canvas.Pixel(item.Width() - 4, item.Height() / 2), ::GetSysColor(COLOR_HIGHLIGHT));
    // The window goes first; the sheet and the bars it refers to are locals that end with the
    // test.
    sheet.DestroyWindow();
}

// The commands list paints its background together with its items, so the
// part below the last command is never left as it was.
TEST(CommandsPage, TheListPaintsItsBackgroundWithItsItems)
{
    CBarsHost host;
    CTKPCustomizeSheet sheet(host.bars);
    sheet.GetCommandsPage()->m_categories.AddCategories(128);
    ASSERT_TRUE(sheet.Create(&host.frame, WS_POPUP | WS_CAPTION | DS_MODALFRAME | DS_SETFONT));
    sheet.SetActivePage(sheet.GetCommandsPage());
    CTKPCustomizeCommandList& list = sheet.GetCommandsPage()->m_commandList;
    ASSERT_EQ(list.GetCount(), 2);
    CRect client, last;
    list.GetClientRect(&client);
    list.SendMessage(LB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&last));
    // The probe point must lie below the last command. If the two entries filled the list there
    // would be no empty part to look at.
    ASSERT_LT(last.bottom + 4, client.bottom);
    const CPoint below(client.Width() / 2, client.bottom - 2);

    uitest::DibCanvas background(client.Width(), client.Height(), RGB(1, 2, 3));
    // Draws the background alone, with no control, as the reference for the pixel compared later.
    // Comparing with it keeps the test free of any fixed theme colour.
    host.bars->GetPaintManager()->DrawListItemControl(CDC::FromHandle(background.Dc()), nullptr, client, FALSE, TRUE,
                                                      host.bars);
    // Guards the comparison below: a reference still in the fill colour would also match a list
    // that painted nothing.
    ASSERT_NE(background.Pixel(below.x, below.y), RGB(1, 2, 3));

    uitest::DibCanvas canvas(client.Width(), client.Height(), RGB(1, 2, 3));
    // The list draws into the DC passed in wParam, so the canvas gets the whole picture without
    // the window having to be visible.
    list.SendMessage(WM_PAINT, reinterpret_cast<WPARAM>(canvas.Dc()), 0);
    EXPECT_EQ(canvas.Pixel(below.x, below.y), background.Pixel(below.x, below.y));
    // Counts the pixels of the last entry still in the fill colour. If that were all of them,
    // width times height, the entry was not drawn.
    EXPECT_NE(canvas.CountColor(last, RGB(1, 2, 3)), last.Width() * last.Height());  // the item is there
    sheet.DestroyWindow();
}

namespace {

// What the control context menu was like while it ran its loop; the first
// tick of a thread timer looks at it and ends the loop.
struct ContextMenuProbe {
    // A timer procedure receives no pointer of the caller's, so the probe is reached through this
    // static. Returning a reference to the pointer lets the test set and clear it by assignment.
    static ContextMenuProbe*& Current()
    {
        static ContextMenuProbe* current = nullptr;
        return current;
    }
    static void CALLBACK Tick(HWND, UINT, UINT_PTR id, DWORD)
    {
        ::KillTimer(nullptr, id);
        ContextMenuProbe* probe = Current();
        if (!probe)
            return;  // the menu ran no loop of its own
        CTKPPopupBar* menu = probe->sheet->GetContextMenu();
        // The window rectangle is read just for a visible menu; otherwise it stays empty and the
        // test stops at its check of `visible`.
        probe->visible = menu->GetSafeHwnd() && menu->IsWindowVisible();
        if (probe->visible)
            menu->GetWindowRect(&probe->window);
        CTKPControl* group = menu->GetControls()->FindControl(ID_TKP_CUSTOMIZE_BEGINGROUP);
        probe->groupEnabled = group && group->GetEnabled();
        // Ends the menu's loop, which lets the SendMessage that started it return. Without this
        // the test would hang.
        CTKPMouseTracker::Get()->CloseAllTracking();
    }
    CTKPCustomizeSheet* sheet = nullptr;
    bool visible = false;
    bool groupEnabled = false;
    CRect window;
};

}  // namespace

// A right click on a control while customizing selects it and runs its
// context menu at the click, opening to the left of it for right-to-left
// command bars.
TEST(CustomizeSheet, ARightClickWhileCustomizingSelectsTheControlAndOpensItsMenu)
{
    for (BOOL rtl : {FALSE, TRUE}) {
        CBarsHost host;
        host.bars->rightToLeft = rtl;
        // Room on the screen on both sides of the click.
        host.frame.SetWindowPos(nullptr, 400, 200, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        host.frame.ShowWindow(SW_SHOWNA);
        CTKPToolBar* bar = host.bars->AddToolBar(L"Standard", TKPBAR_TOP);
        bar->GetControls()->Add(TKPCONTROL_BUTTON, 700);
        CTKPControl* second = bar->GetControls()->Add(TKPCONTROL_BUTTON, 701);
        // The buttons need their rectangles before the click point can be taken from one of them.
        host.Layout();
        bar->OnRecalcLayout();
        CTKPCustomizeSheet sheet(host.bars);
        ASSERT_TRUE(sheet.Create(&host.frame, WS_POPUP | WS_CAPTION | DS_MODALFRAME | DS_SETFONT));
        // The sheet is created modeless here, not run with DoModal, so the test itself turns
        // customizing on and names the sheet as the customize window, through which the click
        // finds the context menu.
        host.bars->SetCustomizeMode(TRUE);
        host.bars->GetCustomizeContext()->m_pCustomizeWindow = &sheet;
        CPoint centre = second->GetRect().CenterPoint();
        // Two forms of the same point: the mouse message takes client coordinates, while the
        // menu's window rectangle is in screen coordinates.
        CPoint screen = centre;
        bar->ClientToScreen(&screen);
        ContextMenuProbe probe;
        probe.sheet = &sheet;
        // The probe and its timer must be ready before the click, because SendMessage does not
        // return while the menu is running.
        ContextMenuProbe::Current() = &probe;
        ::SetTimer(nullptr, 0, 10, &ContextMenuProbe::Tick);
        bar->SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(centre.x, centre.y));
        // The probe is a local, so a tick that came late would otherwise reach a dead object.
        ContextMenuProbe::Current() = nullptr;
        EXPECT_EQ(host.bars->dragControl, second) << rtl;
        ASSERT_TRUE(probe.visible) << rtl;
        // The menu ends at the click for right-to-left bars and starts there otherwise, with one
        // pixel allowed for rounding at the edge.
        if (rtl) {
            EXPECT_LE(probe.window.right, screen.x + 1) << "right-aligned at the click";
        } else {
            EXPECT_GE(probe.window.left, screen.x - 1) << "left-aligned at the click";
        }
        // The second control may begin a group.
        EXPECT_TRUE(probe.groupEnabled) << rtl;
        EXPECT_FALSE(sheet.GetContextMenu()->IsTracking()) << "the loop ended with the menu";
        // The context must not keep the address of a sheet that is about to leave scope.
        host.bars->GetCustomizeContext()->m_pCustomizeWindow = nullptr;
        host.bars->SetCustomizeMode(FALSE);
        sheet.DestroyWindow();
    }
}

namespace {

// Picks the third stock image of the open context menu's palette, as a
// click on it would, on the first tick of a thread timer.
struct StockImagePicker {
    static CTKPCustomizeSheet*& Sheet()
    {
        static CTKPCustomizeSheet* sheet = nullptr;
        return sheet;
    }
    static void CALLBACK Tick(HWND, UINT, UINT_PTR id, DWORD)
    {
        ::KillTimer(nullptr, id);
        CTKPCustomizeSheet* sheet = Sheet();
        if (!sheet)
            return;
        CTKPPopupBar* menu = sheet->GetContextMenu();
        CTKPControl* change = menu->GetControls()->FindControl(ID_TKP_CUSTOMIZE_CHANGEIMAGE);
        // Opening the item as a popup is also what fills the palette, so its controls are looked
        // at after this and not before.
        if (change && menu->SetPopuped(change->m_nIndex)) {
            CTKPCommandBar* palette = change->GetCommandBar();
            // The count is checked first because index 2, the third image, is used next.
            if (palette && palette->GetControls()->GetCount() > 2) {
                // Executing the image is expected to close the menu and end its loop, so tracking
                // is not closed here.
                palette->GetControls()->GetAt(2)->OnExecute();
                return;
            }
        }
        // Reached when the palette did not open or was too short. The loop is still ended, so the
        // test fails on the missing icon instead of hanging.
        CTKPMouseTracker::Get()->CloseAllTracking();
    }
};

}  // namespace

// Choosing a stock image in the context menu's palette gives the selected
// control that image and closes the menu.
TEST(CustomizeSheet, AStockImageChosenFromThePaletteBecomesTheControlsImage)
{
    CBarsHost host;
    host.frame.ShowWindow(SW_SHOWNA);
    CTKPToolBar* bar = host.bars->AddToolBar(L"Standard", TKPBAR_TOP);
    CTKPControl* button = bar->GetControls()->Add(TKPCONTROL_BUTTON, 700);
    host.Layout();
    bar->OnRecalcLayout();
    CTKPCustomizeSheet sheet(host.bars);
    ASSERT_TRUE(sheet.Create(&host.frame, WS_POPUP | WS_CAPTION | DS_MODALFRAME | DS_SETFONT));
    host.bars->SetCustomizeMode(TRUE);
    host.bars->GetCustomizeContext()->m_pCustomizeWindow = &sheet;
    // Set before the click for the same reason as the probe above: the click returns after the
    // menu has closed.
    StockImagePicker::Sheet() = &sheet;
    ::SetTimer(nullptr, 0, 10, &StockImagePicker::Tick);
    CPoint centre = button->GetRect().CenterPoint();
    bar->SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(centre.x, centre.y));
    StockImagePicker::Sheet() = nullptr;
    EXPECT_FALSE(sheet.GetContextMenu()->IsTracking());
    ASSERT_GT(button->CustomIconId, 0);
    CTKPImageIcon* chosen = host.bars->GetImageManager()->GetImage(static_cast<UINT>(button->CustomIconId), 16);
    ASSERT_NE(chosen, nullptr);
    // The chosen picture keeps the size of a stock image.
    EXPECT_EQ(chosen->GetExtent(), CSize(16, 16));
    host.bars->GetCustomizeContext()->m_pCustomizeWindow = nullptr;
    host.bars->SetCustomizeMode(FALSE);
    sheet.DestroyWindow();
}

namespace {

// "&View": "&Status Bar" (59393) and the popup "&Toolbars" holding
// "&Standard" (59400) and "&Customize..." (35001).
HMENU ViewMenu()
{
    HMENU toolbars = ::CreatePopupMenu();
    ::AppendMenuW(toolbars, MF_STRING, 59400, L"&Standard");
    ::AppendMenuW(toolbars, MF_STRING, 35001, L"&Customize...");
    HMENU view = ::CreatePopupMenu();
    ::AppendMenuW(view, MF_STRING, 59393, L"&Status Bar");
    ::AppendMenuW(view, MF_POPUP, reinterpret_cast<UINT_PTR>(toolbars), L"&Toolbars");
    return view;
}

// Reads the entries as text in list order, which lets a whole list be compared in one step, with
// its length and order.
std::vector<CString> ListTexts(CListBox& list)
{
    std::vector<CString> texts;
    for (int i = 0; i < list.GetCount(); ++i) {
        CString text;
        list.GetText(i, text);
        texts.push_back(text);
    }
    return texts;
}

}  // namespace

TEST(KeyboardPage, ASubmenusCommandsGoByThePopupsNameAndTheirOwn)
{
    CBarsHost host;
    CTKPCustomizeSheet sheet(host.bars);
    CTKPCustomizeKeyboardPage keyboard(&sheet);
    HMENU view = ViewMenu();
    // Both pages get their categories from the same menu, which is destroyed before the sheet is
    // created. The categories must therefore hold commands of their own and not go back to the
    // menu.
    keyboard.m_categories.AddCategory(L"&View", view, TRUE);
    sheet.GetCommandsPage()->m_categories.AddCategory(L"&View", view, TRUE);
    ::DestroyMenu(view);
    sheet.AddPage(&keyboard);
    ASSERT_TRUE(sheet.Create(&host.frame, WS_POPUP | WS_CAPTION | DS_MODALFRAME | DS_SETFONT));
    sheet.SetActivePage(&keyboard);
    // The ampersands are gone and the popup's name stands before each of its commands. The popup
    // has no entry of its own, as a key can be given to its commands but not to it.
    EXPECT_EQ(ListTexts(keyboard.m_commandList),
              (std::vector<CString>{L"Status Bar", L"Toolbars | Standard", L"Toolbars | Customize..."}));
    // The commands page drags the commands themselves: their own captions.
    sheet.SetActivePage(sheet.GetCommandsPage());
    CTKPCustomizeCommandsPage* commands = sheet.GetCommandsPage();
    // Four entries against three on the keyboard page: the popup counts as an item here. The last
    // one keeps its caption with the ampersand.
    ASSERT_EQ(commands->m_commandList.GetCount(), 4);
    EXPECT_EQ(reinterpret_cast<CTKPControl*>(commands->m_commandList.GetItemData(3))->GetCaption(),
              CString(L"&Customize..."));
    sheet.DestroyWindow();
}

TEST(CustomizeSheet, AltAndATabsLetterBringsItsPageForward)
{
    SheetHost s;
    struct Case {
        UINT key;
        int page;  // -1: no page has the letter
    };
    // Toolbars, Commands, Keyboard.
    for (const Case& c : {Case{'K', 2}, Case{'C', 1}, Case{'T', 0}, Case{'Z', -1}}) {
        EXPECT_EQ(s.sheet->FindPageByMnemonic(c.key), c.page) << static_cast<char>(c.key);
        // Starts on a page other than the expected one, so a change is visible: page 1 when 0 is
        // expected, otherwise page 0. For Z the sheet starts on 0 and must stay there.
        s.sheet->SetActivePage(c.page == 0 ? 1 : 0);
        const int before = s.sheet->GetActiveIndex();
        // Bit 29 of lParam says that Alt is held, as in a real WM_SYSKEYDOWN.
        MSG msg{s.sheet->GetSafeHwnd(), WM_SYSKEYDOWN, c.key, 1 << 29, 0, {0, 0}};
        const BOOL taken = s.sheet->PreTranslateMessage(&msg);
        // For a letter without a page the return value is left open; what counts is that the
        // active page does not change.
        if (c.page >= 0) {
            EXPECT_TRUE(taken) << static_cast<char>(c.key);
        }
        EXPECT_EQ(s.sheet->GetActiveIndex(), c.page >= 0 ? c.page : before) << static_cast<char>(c.key);
    }
}

TEST(CustomizeSheet, RightToLeftBarsGiveTheListsRightToLeftStyles)
{
    for (BOOL rtl : {FALSE, TRUE}) {
        CBarsHost host;
        host.bars->rightToLeft = rtl;
        CTKPCustomizeSheet sheet(host.bars);
        EXPECT_EQ(sheet.GetImageManager()->IsDrawReverted(), rtl) << "the images face the bars' way";
        CTKPCustomizeKeyboardPage keyboard(&sheet);
        sheet.AddPage(&keyboard);
        ASSERT_TRUE(sheet.Create(&host.frame, WS_POPUP | WS_CAPTION | DS_MODALFRAME | DS_SETFONT));
        // Both pages are shown once so that their lists have windows whose styles can be read.
        sheet.SetActivePage(sheet.GetCommandsPage());
        sheet.SetActivePage(&keyboard);
        const DWORD rtlList = WS_EX_RIGHT | WS_EX_RTLREADING | WS_EX_LEFTSCROLLBAR;
        CTKPCustomizeCommandsPage* commands = sheet.GetCommandsPage();
        // The commands list is mirrored as a whole with WS_EX_LAYOUTRTL, while the plain lists and
        // the combo box below get the right-aligned, right-to-left reading and left scrollbar
        // styles.
        EXPECT_EQ((commands->m_commandList.GetExStyle() & WS_EX_LAYOUTRTL) != 0, rtl != FALSE);
        // The mask drops unrelated extended styles. All three bits must be set for right-to-left
        // bars and none of them otherwise.
        EXPECT_EQ(commands->m_categoryList.GetExStyle() & rtlList, rtl ? rtlList : 0u);
        EXPECT_EQ(keyboard.m_keyList.GetExStyle() & rtlList, rtl ? rtlList : 0u);
        EXPECT_EQ(keyboard.m_categoryCombo.GetExStyle() & rtlList, rtl ? rtlList : 0u);
        // The commands list is the page's own: the keyboard page's stays as it is.
        EXPECT_EQ(keyboard.m_commandList.GetExStyle() & rtlList, 0u);
        sheet.DestroyWindow();
    }
}
