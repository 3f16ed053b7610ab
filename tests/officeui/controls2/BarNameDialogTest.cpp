// The bar name dialog: OK follows whether a name was typed, and the name is
// read back after OK.
#include "officeui/controls/DARABarNameDialog.h"

#include "ControlsTestSupport.h"

#include <gtest/gtest.h>

using controls_test::RecordingHost;

namespace {

TEST(BarNameDialog, OkFollowsTheNameAndTheNameIsReadBack)
{
    RecordingHost host;
    CDARABarNameDialog dialog(host.Wnd());
    // Created modeless, so the test can send messages to the controls directly without a modal
    // loop.
    ASSERT_TRUE(dialog.Create(16130, host.Wnd()));
    CWnd* ok = dialog.GetDlgItem(IDOK);
    CWnd* edit = dialog.GetDlgItem(16516);
    ASSERT_NE(nullptr, ok);
    ASSERT_NE(nullptr, edit);
    EXPECT_FALSE(ok->IsWindowEnabled());
    // The edit control notifies its parent while it handles WM_CHAR, so the button state and the
    // member are already up to date on the next line.
    edit->SendMessage(WM_CHAR, L'T', 1);
    EXPECT_TRUE(ok->IsWindowEnabled());
    EXPECT_EQ(CString(L"T"), dialog.m_strToolbarName);
    edit->SendMessage(WM_CHAR, VK_BACK, 1);
    EXPECT_FALSE(ok->IsWindowEnabled());
    edit->SetWindowText(L"Mail tools");
    // UpdateData(TRUE) copies the controls into the members without closing the window.
    dialog.UpdateData(TRUE);
    EXPECT_EQ(CString(L"Mail tools"), dialog.m_strToolbarName);
    dialog.DestroyWindow();
}

TEST(BarNameDialog, AGivenNameEnablesOkAtOnce)
{
    RecordingHost host;
    CDARABarNameDialog dialog(host.Wnd());
    // The name has to be set before Create, because the members are copied to the controls while
    // the dialog initialises.
    dialog.m_strToolbarName = L"Standard";
    ASSERT_TRUE(dialog.Create(16130, host.Wnd()));
    EXPECT_TRUE(dialog.GetDlgItem(IDOK)->IsWindowEnabled());
    CString shown;
    dialog.GetDlgItem(16516)->GetWindowText(shown);
    EXPECT_EQ(CString(L"Standard"), shown);
    dialog.DestroyWindow();
}

}  // namespace
