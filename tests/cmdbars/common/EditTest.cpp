// The edit and browse edit: the context menu's enabled commands, the browse
// button's place and look by kind, the dialogs it opens (answered by
// stand-ins), Enter and Space on the button, and the busy flag that keeps
// a second menu from opening.
#include "cmdbars/common/Edit.h"

#include "ControlHost.h"
#include "UiHarness.h"

#include "classlib/AfxRes.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

struct MenuState {
    UINT id;
    bool enabled;
};

// The edit menu as the edit prepares it before it shows.
std::vector<MenuState> PreparedMenu(CTKEdit& edit)
{
    CMenu menu;
    EXPECT_TRUE(menu.LoadMenu(9014));
    HMENU popup = ::GetSubMenu(menu.GetSafeHmenu(), 1);
    // The edit gets the message a window receives before a popup opens: the popup in wParam, its
    // position 1 in the low word of lParam and FALSE in the high word, as it is not the window
    // menu. Nothing appears on the screen.
    edit.SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup), MAKELPARAM(1, FALSE));
    // The states are copied out because the menu is gone once this function returns.
    std::vector<MenuState> states;
    for (int i = 0; i < ::GetMenuItemCount(popup); ++i) {
        const UINT id = ::GetMenuItemID(popup, i);
        // Separators have the id 0 and are skipped.
        if (id)
            states.push_back({id, !(::GetMenuState(popup, static_cast<UINT>(i), MF_BYPOSITION) & MF_GRAYED)});
    }
    return states;
}

bool IsEnabled(const std::vector<MenuState>& states, UINT id)
{
    for (const auto& s : states)
        if (s.id == id)
            return s.enabled;
    // A missing item is reported as a failure of its own; returning false alone would let an
    // EXPECT_FALSE pass for an item that is not in the menu.
    ADD_FAILURE() << "no item " << id;
    return false;
}

TEST(Edit, TheContextMenuEnablesWhatTheEditCanDo)
{
    ControlHost host;
    CTKEdit edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, CRect(10, 10, 200, 32), &host, 50));
    ASSERT_TRUE(edit.Initialize(&host));
    EXPECT_EQ(edit.m_pParentWnd, &host);

    // The clipboard is shared with programs running beside the test: it is
    // held open while the menu is prepared.
    ASSERT_TRUE(::OpenClipboard(nullptr));
    ::EmptyClipboard();
    // With no text, no selection and an empty clipboard, every command checked here must be grey.
    auto states = PreparedMenu(edit);
    ::CloseClipboard();
    EXPECT_FALSE(IsEnabled(states, ID_EDIT_CUT));
    EXPECT_FALSE(IsEnabled(states, ID_EDIT_COPY));
    EXPECT_FALSE(IsEnabled(states, ID_EDIT_CLEAR));
    EXPECT_FALSE(IsEnabled(states, ID_EDIT_PASTE));
    EXPECT_FALSE(IsEnabled(states, ID_EDIT_SELECT_ALL));
    EXPECT_FALSE(IsEnabled(states, ID_EDIT_UNDO));

    edit.SetWindowText(L"C:\\Migration\\Out");
    edit.SendMessage(WM_COMMAND, ID_EDIT_SELECT_ALL);
    EXPECT_TRUE(edit.HasSelection());
    ASSERT_TRUE(::OpenClipboard(nullptr));
    ::EmptyClipboard();
    // Four bytes hold "abc" and its terminating zero. After SetClipboardData() the memory belongs
    // to the system, so the test does not free it.
    HGLOBAL text = ::GlobalAlloc(GMEM_MOVEABLE, 4);
    std::memcpy(::GlobalLock(text), "abc", 4);
    ::GlobalUnlock(text);
    ::SetClipboardData(CF_TEXT, text);
    EXPECT_TRUE(edit.CanPaste());
    states = PreparedMenu(edit);
    ::CloseClipboard();
    EXPECT_TRUE(IsEnabled(states, ID_EDIT_CUT));
    EXPECT_TRUE(IsEnabled(states, ID_EDIT_COPY));
    EXPECT_TRUE(IsEnabled(states, ID_EDIT_CLEAR));
    EXPECT_TRUE(IsEnabled(states, ID_EDIT_PASTE));
    EXPECT_TRUE(IsEnabled(states, ID_EDIT_SELECT_ALL));

    edit.SendMessage(WM_COMMAND, ID_EDIT_CLEAR);
    EXPECT_EQ(edit.GetWindowTextLength(), 0);
    EXPECT_TRUE(IsEnabled(PreparedMenu(edit), ID_EDIT_UNDO));
    edit.SendMessage(WM_COMMAND, ID_EDIT_UNDO);
    // The path has 16 characters, so undo has brought back all of the deleted text.
    EXPECT_EQ(edit.GetWindowTextLength(), 16);
}

// Menu trackers and dialogs that answer for the user.
int g_menus = 0;
UINT g_menuFlags = 0;
// Stands in for the call that shows a popup and returns at once, since a real menu would wait for
// the user. The counter and the flags let the tests see whether and how a menu was asked for.
UINT RecordingTracker(CMenu* menu, UINT flags, int, int, CWnd*, UINT)
{
    ++g_menus;
    g_menuFlags = flags;
    return menu ? 1 : 0;
}

CString g_pickerStart;
INT_PTR PickFolder(CTKFolderPicker& picker)
{
    // The preset path is saved before it is overwritten, since the picker uses one buffer for the
    // starting folder and the answer.
    g_pickerStart = picker.GetPath();
    lstrcpynW(picker.m_szPath, L"C:\\Chosen", MAX_PATH);
    return IDOK;
}

DWORD g_dialogSize = 0;
INT_PTR CancelFile(CFileDialog& dialog)
{
    // The size is noted while the dialog object exists; the tests can only look at it afterwards.
    g_dialogSize = dialog.m_ofn.lStructSize;
    return IDCANCEL;
}

TEST(BrowseEdit, TheFolderKindShrinksTheEditForADotsButton)
{
    ControlHost host;
    CTKBrowseEdit edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(10, 10, 210, 32), &host, 60));
    ASSERT_TRUE(edit.Initialize(&host, TKBES_FOLDER));
    const int width = CTKBrowseButton::GetButtonWidth();
    EXPECT_EQ(width, ::GetSystemMetrics(SM_CXHTHUMB) + 2 * ::GetSystemMetrics(SM_CXEDGE));
    CRect editRect, buttonRect;
    edit.GetWindowRect(&editRect);
    host.ScreenToClient(&editRect);
    // The button takes its space from the edit: edit, gap and button together still end at 210,
    // the right edge given to Create(). The width comes from system metrics, so the numbers are
    // calculated rather than fixed.
    EXPECT_EQ(editRect, CRect(10, 10, 210 - edit.m_nGap - width, 32));
    CTKBrowseButton& button = edit.GetBrowseButton();
    ASSERT_TRUE(button.GetSafeHwnd());
    button.GetWindowRect(&buttonRect);
    host.ScreenToClient(&buttonRect);
    EXPECT_EQ(buttonRect, CRect(editRect.right + edit.m_nGap, 10, editRect.right + edit.m_nGap + width, 32));
    EXPECT_EQ(button.GetDlgCtrlID(), 9124);
    CString text;
    button.GetWindowText(text);
    EXPECT_STREQ(static_cast<LPCWSTR>(text), L"...");
    EXPECT_EQ(button.GetXButtonStyle(), static_cast<DWORD>(TKBS_SHOW_FOCUS | TKBS_VISUAL_STYLE));

    // Enabling, hiding and moving the edit carry the button along.
    edit.EnableWindow(FALSE);
    EXPECT_FALSE(button.IsWindowEnabled());
    edit.EnableWindow(TRUE);
    EXPECT_TRUE(button.IsWindowEnabled());
    edit.ShowWindow(SW_HIDE);
    EXPECT_FALSE(button.IsWindowVisible());
    edit.ShowWindow(SW_SHOW);
    EXPECT_TRUE(button.IsWindowVisible());
    edit.MoveWindow(20, 50, 100, 22);
    button.GetWindowRect(&buttonRect);
    host.ScreenToClient(&buttonRect);
    // The edit now spans 20 to 120 and keeps its full 100 pixels. Only Initialize() shrinks it; a
    // later move places the button beyond the new right edge.
    EXPECT_EQ(buttonRect.left, 120 + edit.m_nGap);
    EXPECT_EQ(buttonRect.top, 50);

    // Enter on the button opens the picker, which starts at the edit's text.
    auto previous = CTKBrowseEdit::s_pfnRunFolderPicker;
    CTKBrowseEdit::s_pfnRunFolderPicker = &PickFolder;
    edit.SetWindowText(L"C:\\Start");
    // The key goes straight to PreTranslateMessage() without a message loop. TRUE means that the
    // button has used it up; the letter further down returns FALSE and is left to normal handling.
    MSG enter = {button.GetSafeHwnd(), WM_KEYDOWN, VK_RETURN, 0};
    EXPECT_TRUE(button.PreTranslateMessage(&enter));
    CTKBrowseEdit::s_pfnRunFolderPicker = previous;
    EXPECT_STREQ(static_cast<LPCWSTR>(g_pickerStart), L"C:\\Start");
    edit.GetWindowText(text);
    EXPECT_STREQ(static_cast<LPCWSTR>(text), L"C:\\Chosen");
    // The flag must be clear again after the dialog, or the next browse would be refused.
    EXPECT_FALSE(edit.IsBusy());
    MSG letter = {button.GetSafeHwnd(), WM_KEYDOWN, 'A', 0};
    EXPECT_FALSE(button.PreTranslateMessage(&letter));
}

TEST(BrowseEdit, TheFileKindUsesTheLargerDialogRecordAndACancelKeepsTheText)
{
    ControlHost host;
    CTKBrowseEdit edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(10, 10, 210, 32), &host, 60));
    ASSERT_TRUE(edit.Initialize(&host, TKBES_FILE));
    edit.SetWindowText(L"keep.txt");
    auto previous = CTKBrowseEdit::s_pfnRunFileDialog;
    CTKBrowseEdit::s_pfnRunFileDialog = &CancelFile;
    MSG space = {edit.GetBrowseButton().GetSafeHwnd(), WM_KEYDOWN, VK_SPACE, 0};
    EXPECT_TRUE(edit.GetBrowseButton().PreTranslateMessage(&space));
    CTKBrowseEdit::s_pfnRunFileDialog = previous;
    EXPECT_EQ(g_dialogSize, sizeof(OPENFILENAMEW));
    CString text;
    edit.GetWindowText(text);
    EXPECT_STREQ(static_cast<LPCWSTR>(text), L"keep.txt");
    // The filter uses the CFileDialog form, a description and a pattern separated by bars with two
    // bars at the end. Neither it nor the extension was set by the test, so these are the
    // defaults.
    EXPECT_STREQ(static_cast<LPCWSTR>(edit.m_strFilter), L"All Files (*.*)|*.*||");
    EXPECT_STREQ(static_cast<LPCWSTR>(edit.m_strDefExt), L"*.*");
}

TEST(BrowseEdit, TheMenuKindShowsAnArrowAndOneMenuAtATime)
{
    ControlHost host;
    CTKBrowseEdit edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(10, 10, 210, 32), &host, 60));
    ASSERT_TRUE(edit.Initialize(&host, TKBES_MENU, 9014, 1));
    CTKBrowseButton& button = edit.GetBrowseButton();
    EXPECT_TRUE(button.GetStyle() & BS_ICON);
    ASSERT_NE(button.GetImage(), nullptr);
    EXPECT_EQ(button.GetImage()->GetExtent(), CSize(11, 11));

    TKPPopupMenuTracker previous = TKPSetPopupMenuTracker(&RecordingTracker);
    // The counter is global and may hold menus counted by another test.
    g_menus = 0;
    edit.Browse();
    EXPECT_EQ(g_menus, 1);
    EXPECT_EQ(g_menuFlags, static_cast<UINT>(TPM_VERTICAL));
    // Setting the flag by hand imitates an open menu, because the recording tracker returns at
    // once and leaves no time in which one is showing. The count must stay at 1.
    edit.m_bBusy = 1;  // a menu is open
    edit.ShowBrowseMenu();
    EXPECT_EQ(g_menus, 1);
    edit.m_bBusy = 0;

    // The context menu goes through the same tracker.
    edit.SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(edit.GetSafeHwnd()), MAKELPARAM(-1, -1));
    EXPECT_EQ(g_menus, 2);
    EXPECT_EQ(g_menuFlags, static_cast<UINT>(TPM_RIGHTBUTTON));
    TKPSetPopupMenuTracker(previous);
}

}  // namespace
