// The ribbon's keyboard dialog, created modeless over a frame with a default
// accelerator table and driven by messages: categories and commands listed,
// a typed key's owner shown, keys assigned and removed (the frame's table
// checked each time), Reset All answered No and Yes, and the customize
// page's Keyboard button.
#include "RibbonFixtures.h"

#include "officeui/ribbon/DARARibbonCustomize.h"
#include "officeui/ribbon/DARARibbonKeyboardCustomizeDialog.h"
#include "officeui/ribbon/DARARibbonMainPanel.h"
#include "officeui/toolbars/DARAKeyboardManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace keyboarddialogtest {

using ribbontest::s_boxes;
UINT s_resets = 0;

// Counts the reset notice sent to the frame.
HWND s_frame = nullptr;
// A WH_CALLWNDPROC hook sees messages passed with SendMessage before the window gets them, but not
// posted ones. It only counts, and has to pass every call on to the next hook.
LRESULT CALLBACK WatchSends(int code, WPARAM wParam, LPARAM lParam)
{
    // Windows gives the same number to every caller that registers the same string. The spelling
    // must therefore match the sender's letter for letter, or nothing is counted.
    static const UINT reset = ::RegisterWindowMessageW(L"VIVOVADODE_RESETKEYBAORD");
    const auto* sent = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (code == HC_ACTION && sent->hwnd == s_frame && sent->message == reset)
        ++s_resets;
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

std::vector<ACCEL> TableOf(HACCEL table)
{
    // With a null buffer the call returns the number of entries, which sizes the vector for the
    // second call.
    std::vector<ACCEL> entries(static_cast<size_t>(::CopyAcceleratorTableW(table, nullptr, 0)));
    if (!entries.empty())
        ::CopyAcceleratorTableW(table, entries.data(), static_cast<int>(entries.size()));
    return entries;
}

bool HasEntry(const std::vector<ACCEL>& entries, BYTE fVirt, WORD key, WORD cmd)
{
    // The mask 0x1D keeps FVIRTKEY, FSHIFT, FCONTROL and FALT (1 + 4 + 8 + 16). Other bits, such
    // as FNOINVERT, do not make two entries differ.
    for (const ACCEL& a : entries)
        if ((a.fVirt & 0x1D) == fVirt && a.key == key && a.cmd == cmd)
            return true;
    return false;
}

class RibbonKeyboardDialogTest : public ribbontest::RibbonFrameTest {
protected:
    void SetUp() override
    {
        // Has to come first, as it provides the bar and the frame used below.
        RibbonFrameTest::SetUp();
        // The categories are added in the order File, Home, View, and the tests pick Home by its
        // index 1.
        bar->AddMainCategory(L"File", 0, 0)->Add(new CDARARibbonMainPanelButton(10, L"New"));
        CDARARibbonPanel* panel = bar->AddCategory(L"Home", 0, 0)->AddPanel(L"Panel");
        panel->Add(new CDARARibbonButton(101, L"Bold"));
        panel->Add(new CDARARibbonButton(102, L"Italic"));
        panel->Add(new CDARARibbonSeparator());
        // Without a label the dialog has to fall back on the tooltip when it names this command.
        auto* unlabelled = new CDARARibbonButton(103, L"");
        unlabelled->SetToolTipText(L"Save All");
        panel->Add(unlabelled);
        bar->AddCategory(L"View", 0, 0)->AddPanel(L"P")->Add(new CDARARibbonButton(201, L"Zoom"));
        // Command 999 belongs to no ribbon element, which gives the tests a key whose owner has no
        // name.
        ACCEL table[] = {
            {FVIRTKEY | FCONTROL, 'S', 103},
            {FVIRTKEY | FCONTROL, 'B', 101},
            {FVIRTKEY | FCONTROL, 'Q', 999},
        };
        // The table is in place before the dialog is created, because the dialog lists the frame's
        // keys from it.
        frame->m_hAccelTable = ::CreateAcceleratorTableW(table, 3);
        manager = std::make_unique<CDARAKeyboardManager>();
        dialog = std::make_unique<CDARARibbonKeyboardCustomizeDialog>(bar, frame);
        ASSERT_TRUE(dialog->Create(CDARARibbonKeyboardCustomizeDialog::IDD, frame));
        ribbontest::s_boxExcept = dialog->GetSafeHwnd();
    }
    void TearDown() override
    {
        // The window goes before its C++ object, and both go before the manager and the frame they
        // were created with.
        if (dialog && dialog->GetSafeHwnd())
            dialog->DestroyWindow();
        dialog.reset();
        manager.reset();
        RibbonFrameTest::TearDown();
    }
    void Command(UINT id, UINT code)
    {
        dialog->SendMessage(WM_COMMAND, MAKEWPARAM(id, code), (LPARAM)dialog->GetDlgItem(id)->GetSafeHwnd());
    }
    void Select(CListBox& list, int index, UINT id)
    {
        list.SetCurSel(index);
        // SetCurSel does not send LBN_SELCHANGE to the parent, so the notice a user's click would
        // cause is sent by hand.
        Command(id, LBN_SELCHANGE);
    }
    // Clicks the key box (so that the next key counts), then presses the
    // key with Ctrl held.
    void TypeCtrl(WORD key)
    {
        CDARAKeyAssignEdit& box = dialog->m_wndNewKey;
        const HWND h = box.GetSafeHwnd();
        MSG click{h, WM_LBUTTONDOWN, 0, 0};
        box.PreTranslateMessage(&click);
        // The messages go straight to PreTranslateMessage, as no message loop runs here. Ctrl
        // comes as a key press of its own, before the letter, since no real key is held down.
        MSG ctrl{h, WM_KEYDOWN, VK_CONTROL, 1};
        box.PreTranslateMessage(&ctrl);
        MSG down{h, WM_KEYDOWN, key, 1};
        box.PreTranslateMessage(&down);
    }
    static std::vector<CString> Texts(const CListBox& list) { return ribbontest::ListTexts(list); }
    CString AssignedTo()
    {
        CString text;
        dialog->GetDlgItemText(16527, text);
        return text;
    }
    BOOL Enabled(UINT id) { return dialog->GetDlgItem(id)->IsWindowEnabled(); }
    void SelectCommand(UINT id)
    {
        // Looks only through the commands now listed, so the command's category has to be selected
        // first.
        const int index = dialog->m_wndCommandsList.GetCommandIndex(id);
        ASSERT_GE(index, 0);
        Select(dialog->m_wndCommandsList, index, 16641);
    }

    std::unique_ptr<CDARAKeyboardManager> manager;
    std::unique_ptr<CDARARibbonKeyboardCustomizeDialog> dialog;
};

TEST_F(RibbonKeyboardDialogTest, ListsCategoriesCommandsAndKeys)
{
    EXPECT_EQ(Texts(dialog->m_wndCategoryList), (std::vector<CString>{L"File", L"Home", L"View"}));
    ASSERT_EQ(dialog->m_wndViewTypeList.GetCount(), 1);
    CString table;
    dialog->m_wndViewTypeList.GetLBText(0, table);
    EXPECT_EQ(table, CString(L"Default"));

    Select(dialog->m_wndCategoryList, 1, 16601);
    // No separators in this list; the panel's own button is a command too.
    ASSERT_EQ(dialog->m_wndCommandsList.GetCount(), 4);
    // Three buttons are listed at 0 to 2, with the separator left out, and the panel's own button
    // follows at 3.
    auto* panelButton = dynamic_cast<CDARARibbonButton*>(dialog->m_wndCommandsList.GetCommand(3));
    ASSERT_NE(panelButton, nullptr);
    EXPECT_TRUE(panelButton->IsDefaultPanelButton());
    EXPECT_EQ(dialog->m_wndCommandsList.GetCommand(0)->m_nID, 101u);
    EXPECT_FALSE(dialog->m_wndCommandsList.GetSeparator());
    // The first command is chosen with its key.
    EXPECT_EQ(Texts(dialog->m_wndCurrentKeysList), std::vector<CString>{L"Ctrl+B"});
    // 16646 removes a key and is enabled only while a key is selected in the list, not merely
    // because the list has one.
    EXPECT_FALSE(Enabled(16646));
    Select(dialog->m_wndCurrentKeysList, 0, 16643);
    EXPECT_TRUE(Enabled(16646));
    SelectCommand(102);
    EXPECT_TRUE(Texts(dialog->m_wndCurrentKeysList).empty());
    EXPECT_FALSE(Enabled(16646));
    EXPECT_TRUE(Enabled(16644));
}

TEST_F(RibbonKeyboardDialogTest, TypedKeyShowsItsOwner)
{
    Select(dialog->m_wndCategoryList, 1, 16601);
    SelectCommand(102);
    // A key that already has an owner cannot be assigned again, even when the owner has no name to
    // show. Only a free key enables 16645, the assign button.
    struct Case {
        WORD key;
        LPCWSTR owner;
        BOOL assignable;
    } const cases[] = {
        {'S', L"Save All", FALSE},  // label empty: the tooltip
        {'B', L"Bold", FALSE},
        {'Q', L"????", FALSE},  // no element, no string
        {'K', L"[Unassigned]", TRUE},
    };
    for (const Case& c : cases) {
        TypeCtrl(c.key);
        EXPECT_EQ(AssignedTo(), CString(c.owner)) << c.key;
        EXPECT_EQ(Enabled(16645), c.assignable) << c.key;
        // Tests the style bit because IsWindowVisible would also require every parent window to be
        // visible.
        EXPECT_TRUE((dialog->GetDlgItem(16528)->GetStyle() & WS_VISIBLE)) << c.key;
        dialog->m_wndNewKey.Reset();
    }
}

TEST_F(RibbonKeyboardDialogTest, AssignTwoKeysThenRemoveThem)
{
    Select(dialog->m_wndCategoryList, 1, 16601);
    SelectCommand(102);
    TypeCtrl('I');
    Command(16645, BN_CLICKED);
    TypeCtrl('J');
    Command(16645, BN_CLICKED);
    // Both listed with their own texts after the array moved twice.
    EXPECT_EQ(Texts(dialog->m_wndCurrentKeysList), (std::vector<CString>{L"Ctrl+I", L"Ctrl+J"}));
    for (int i = 0; i < 2; ++i) {
        // Each list item points at an entry inside the dialog's array. Adding an entry can move
        // the array, so the pointers have to be renewed each time. The range check catches one
        // left over from the old storage.
        auto* entry = static_cast<const ACCEL*>(dialog->m_wndCurrentKeysList.GetItemDataPtr(i));
        ASSERT_GE(entry, dialog->GetEntries().data());
        ASSERT_LT(entry, dialog->GetEntries().data() + dialog->GetEntries().size());
        EXPECT_EQ(entry->key, i == 0 ? 'I' : 'J');
    }
    // The box is cleared and the frame's table holds both.
    EXPECT_EQ(dialog->m_wndNewKey.m_keyAccel.key, 0);
    EXPECT_FALSE(Enabled(16645));
    // The handle is read from the frame again after each change, since a change can install a new
    // table. Three keys at the start plus two make five.
    std::vector<ACCEL> installed = TableOf(frame->m_hAccelTable);
    EXPECT_EQ(installed.size(), 5u);
    EXPECT_TRUE(HasEntry(installed, FVIRTKEY | FCONTROL, 'I', 102));
    EXPECT_TRUE(HasEntry(installed, FVIRTKEY | FCONTROL, 'J', 102));

    // Remove the first: the second stays, pointing at its moved entry.
    Select(dialog->m_wndCurrentKeysList, 0, 16643);
    Command(16646, BN_CLICKED);
    EXPECT_EQ(Texts(dialog->m_wndCurrentKeysList), std::vector<CString>{L"Ctrl+J"});
    installed = TableOf(frame->m_hAccelTable);
    EXPECT_FALSE(HasEntry(installed, FVIRTKEY | FCONTROL, 'I', 102));
    EXPECT_TRUE(HasEntry(installed, FVIRTKEY | FCONTROL, 'J', 102));
    EXPECT_TRUE(HasEntry(installed, FVIRTKEY | FCONTROL, 'S', 103));
    Select(dialog->m_wndCurrentKeysList, 0, 16643);
    Command(16646, BN_CLICKED);
    EXPECT_TRUE(Texts(dialog->m_wndCurrentKeysList).empty());
    EXPECT_FALSE(Enabled(16646));
    // Back to the three keys the fixture installed, so nothing but the two new ones was removed.
    EXPECT_EQ(TableOf(frame->m_hAccelTable).size(), 3u);
    // The key just freed now counts as unassigned.
    TypeCtrl('J');
    EXPECT_EQ(AssignedTo(), CString(L"[Unassigned]"));
}

TEST_F(RibbonKeyboardDialogTest, ResetAllAsksFirst)
{
    s_resets = 0;
    Select(dialog->m_wndCategoryList, 1, 16601);
    SelectCommand(102);
    TypeCtrl('I');
    Command(16645, BN_CLICKED);
    // Set only now, so that messages sent while the key was assigned are not counted.
    s_frame = frame->GetSafeHwnd();
    HHOOK hook = ::SetWindowsHookExW(WH_CALLWNDPROC, WatchSends, nullptr, ::GetCurrentThreadId());
    ASSERT_TRUE(hook);
    // No comes first and must leave the count at 0. Yes then brings it to 1, so the counter needs
    // no reset in between.
    for (int answer : {IDNO, IDYES}) {
        ribbontest::s_boxAnswer = answer;
        s_boxes = 0;
        // The click below does not return until the message box is closed. The timer fires inside
        // the box's own message loop and gives the answer from there.
        const UINT_PTR timer = ::SetTimer(nullptr, 0, 20, ribbontest::AnswerBoxTimer);
        Command(16647, BN_CLICKED);
        ::KillTimer(nullptr, timer);
        EXPECT_EQ(s_boxes, 1);
        EXPECT_EQ(s_resets, answer == IDYES ? 1u : 0u);
    }
    ::UnhookWindowsHookEx(hook);
    // The dialog read the frame's table again.
    EXPECT_EQ(dialog->GetEntries().size(), TableOf(frame->m_hAccelTable).size());
}

TEST(RibbonKeyboardButton, ShownOnlyWithAKeyboardManager)
{
    // Borrows the fixture's set-up for a plain TEST, where the keyboard manager must not exist
    // from the start. TestBody is pure virtual and needs a body, and the using lines make the
    // protected members public.
    struct Fixture : ribbontest::RibbonFrameTest {
        void TestBody() override {}
        using RibbonFrameTest::bar;
        using RibbonFrameTest::frame;
        using RibbonFrameTest::SetUp;
        using RibbonFrameTest::TearDown;
    } f;
    f.SetUp();
    for (bool withManager : {false, true}) {
        // Declared before the sheet, so it exists when the sheet is created and outlives it in
        // each pass.
        std::unique_ptr<CDARAKeyboardManager> manager;
        if (withManager)
            manager = std::make_unique<CDARAKeyboardManager>();
        CDARARibbonCustomize sheet(f.frame, f.bar);
        ASSERT_TRUE(sheet.Create(f.frame, WS_POPUP | WS_CAPTION | DS_MODALFRAME));
        CDARARibbonCustomizePage* page = sheet.GetCustomizePage();
        EXPECT_EQ((page->GetDlgItem(17079)->GetStyle() & WS_VISIBLE) != 0, withManager);
        EXPECT_EQ((page->GetDlgItem(16996)->GetStyle() & WS_VISIBLE) != 0, withManager);
        sheet.DestroyWindow();
    }
    f.TearDown();
}

}  // namespace keyboarddialogtest
namespace keyboarddialogtest {

// The commands list draws its entries when its parent is asked to.
TEST_F(RibbonKeyboardDialogTest, CommandsDrawnThroughTheDialog)
{
    Select(dialog->m_wndCategoryList, 1, 16601);
    CListBox& list = dialog->m_wndCommandsList;
    const CRect item(0, 0, 120, list.GetItemHeight(0));
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap bitmap;
    // A new memory DC holds a one-pixel monochrome bitmap, so nothing could be drawn without
    // selecting a larger one in colour.
    bitmap.CreateBitmap(item.Width(), item.Height(), 1, 32, nullptr);
    CBitmap* old = dc.SelectObject(&bitmap);
    dc.PatBlt(0, 0, item.Width(), item.Height(), WHITENESS);
    // Zeroed, so the item is drawn as neither selected nor focused, and dark pixels cannot come
    // from a highlight.
    DRAWITEMSTRUCT dis{};
    dis.CtlType = ODT_LISTBOX;
    dis.CtlID = static_cast<UINT>(list.GetDlgCtrlID());
    dis.itemID = 0;
    dis.hDC = dc.GetSafeHdc();
    dis.rcItem = item;
    dis.hwndItem = list.GetSafeHwnd();
    dialog->SendMessage(WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
    bool text = false;
    // Starts at the text offset, so that an icon is not taken for text. White adds up to 765 and
    // black to 0, so a sum below 250 means a dark pixel, and the first one ends both loops.
    for (int y = 0; y < item.Height() && !text; ++y)
        for (int x = dialog->m_wndCommandsList.GetTextOffset(); x < item.Width() && !text; ++x) {
            const COLORREF c = dc.GetPixel(x, y);
            text = GetRValue(c) + GetGValue(c) + GetBValue(c) < 250;
        }
    // The bitmap is destroyed before the DC, and GDI does not delete a bitmap that is still
    // selected.
    dc.SelectObject(old);
    EXPECT_TRUE(text);
}

}  // namespace keyboarddialogtest
