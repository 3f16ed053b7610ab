// Data exchange between a dialog's controls and its members: both ways for
// each kind of control, the checks that refuse bad input with the
// framework's messages, and a modal dialog ended by a posted OK.
#include "UiTestApp.h"
#include "UiTestIds.h"

#include <gtest/gtest.h>

namespace {

class CExchangeDialog : public CDialog {
public:
    CExchangeDialog() : CDialog(IDD_EXCHANGE) {}
    CString m_name = L"Ann";
    int m_count = 3;
    int m_enabled = 1;
    int m_radio = 2;
    int m_kindIndex = 1;
    CString m_item = L"two";
    CEdit m_after;
    int m_nameChanges = 0;
    bool m_postOk = false;

protected:
    void DoDataExchange(CDataExchange* dx) override
    {
        DDX_Text(dx, IDC_NAME, m_name);
        DDV_MaxChars(dx, m_name, 5);
        DDX_Text(dx, IDC_COUNT, m_count);
        DDV_MinMaxInt(dx, m_count, 1, 10);
        DDX_Check(dx, IDC_ENABLED, m_enabled);
        DDX_Radio(dx, IDC_RADIO_A, m_radio);
        DDX_CBIndex(dx, IDC_KIND, m_kindIndex);
        DDX_LBString(dx, IDC_ITEMS, m_item);
        DDX_Control(dx, IDC_AFTER, m_after);
    }
    BOOL OnInitDialog() override
    {
        for (LPCWSTR item : { L"one", L"two", L"three" })
            SendDlgItemMessage(IDC_ITEMS, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
        CDialog::OnInitDialog();
        if (m_postOk)
            PostMessage(WM_COMMAND, IDOK);
        return TRUE;
    }
    void OnNameChange() { m_nameChanges++; }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CExchangeDialog, CDialog)
    ON_EN_CHANGE(IDC_NAME, OnNameChange)
END_MESSAGE_MAP()

CString Text(CWnd* dialog, int id)
{
    CString text;
    dialog->GetDlgItemText(id, text);
    return text;
}

}  // namespace

TEST(DataExchange, MembersIntoControlsAndBack)
{
    CUiTestApp::EnsureStarted();
    CExchangeDialog dialog;
    ASSERT_TRUE(dialog.Create(IDD_EXCHANGE));

    // The combo box got its items from the template's initial data.
    EXPECT_EQ(2, static_cast<int>(dialog.SendDlgItemMessage(IDC_KIND, CB_GETCOUNT)));
    // Loaded by OnInitDialog; the change notifications of that are not
    // acted on.
    EXPECT_EQ(CString(L"Ann"), Text(&dialog, IDC_NAME));
    EXPECT_EQ(CString(L"3"), Text(&dialog, IDC_COUNT));
    EXPECT_EQ(BST_CHECKED, dialog.IsDlgButtonChecked(IDC_ENABLED));
    EXPECT_EQ(BST_CHECKED, dialog.IsDlgButtonChecked(IDC_RADIO_C)) << "the third radio button; the label does not count";
    EXPECT_EQ(BST_UNCHECKED, dialog.IsDlgButtonChecked(IDC_RADIO_A));
    EXPECT_EQ(1, static_cast<int>(dialog.SendDlgItemMessage(IDC_KIND, CB_GETCURSEL)));
    EXPECT_EQ(1, static_cast<int>(dialog.SendDlgItemMessage(IDC_ITEMS, LB_GETCURSEL)));
    EXPECT_EQ(::GetDlgItem(dialog.m_hWnd, IDC_AFTER), dialog.m_after.m_hWnd) << "attached by DDX_Control";
    EXPECT_EQ(0, dialog.m_nameChanges);

    // The user's edits come back into the members; a typed change is heard.
    dialog.SetDlgItemText(IDC_NAME, L"Bob");
    EXPECT_EQ(1, dialog.m_nameChanges);
    dialog.SetDlgItemText(IDC_COUNT, L"  7 ");
    dialog.CheckDlgButton(IDC_ENABLED, BST_UNCHECKED);
    dialog.CheckRadioButton(IDC_RADIO_A, IDC_RADIO_C, IDC_RADIO_B);
    dialog.SendDlgItemMessage(IDC_KIND, CB_SETCURSEL, 0);
    dialog.SendDlgItemMessage(IDC_ITEMS, LB_SETCURSEL, 2);
    ASSERT_TRUE(dialog.UpdateData(TRUE));
    EXPECT_EQ(CString(L"Bob"), dialog.m_name);
    EXPECT_EQ(7, dialog.m_count);
    EXPECT_EQ(0, dialog.m_enabled);
    EXPECT_EQ(1, dialog.m_radio);
    EXPECT_EQ(0, dialog.m_kindIndex);
    EXPECT_EQ(CString(L"three"), dialog.m_item);

    // No radio button checked reads as -1.
    dialog.CheckRadioButton(IDC_RADIO_A, IDC_RADIO_C, 0);
    ASSERT_TRUE(dialog.UpdateData(TRUE));
    EXPECT_EQ(-1, dialog.m_radio);
    dialog.DestroyWindow();
}

TEST(DataExchange, BadInputIsRefusedWithTheFrameworksMessage)
{
    CUiTestApp::EnsureStarted();
    // Text that is no number never reaches the member; a number out of
    // range does (the check comes after the exchange) but is refused.
    struct Case {
        int control;
        LPCWSTR text;
        LPCWSTR message;
        bool keepsMember;
    } cases[] = {
        { IDC_COUNT, L"abc", L"Please enter an integer.", true },
        { IDC_COUNT, L"", L"Please enter an integer.", true },
        { IDC_COUNT, L"4x", L"Please enter an integer.", true },
        { IDC_COUNT, L"99999999999", L"Please enter an integer.", true },
        { IDC_COUNT, L"11", L"Please enter an integer between 1 and 10.", false },
        { IDC_COUNT, L"0", L"Please enter an integer between 1 and 10.", false },
        { IDC_NAME, L"Robert", L"Please enter no more than 5 characters.", false },
    };
    for (const Case& c : cases) {
        CExchangeDialog dialog;
        ASSERT_TRUE(dialog.Create(IDD_EXCHANGE));
        dialog.ShowWindow(SW_SHOW);
        dialog.SetDlgItemText(c.control, c.text);
        RecordingMessageBoxes boxes;
        int countBefore = dialog.m_count;
        EXPECT_FALSE(dialog.UpdateData(TRUE)) << c.text;
        ASSERT_EQ(1u, boxes.m_texts.size()) << c.text;
        EXPECT_EQ(std::wstring(c.message), boxes.m_texts[0]);
        EXPECT_EQ(::GetDlgItem(dialog.m_hWnd, c.control), ::GetFocus()) << "focus on the bad control";
        if (c.keepsMember) {
            EXPECT_EQ(countBefore, dialog.m_count) << c.text;
        }
        dialog.DestroyWindow();
    }
}

TEST(DataExchange, ModalDialogEndedByAPostedOkSavesItsControls)
{
    CUiTestApp::EnsureStarted();
    CExchangeDialog dialog;
    dialog.m_postOk = true;
    dialog.m_count = 9;
    ModalWatchdog watchdog(&dialog);
    EXPECT_EQ(IDOK, dialog.DoModal());
    EXPECT_EQ(9, dialog.m_count);
    EXPECT_EQ(CString(L"two"), dialog.m_item);
    EXPECT_EQ(nullptr, dialog.m_hWnd);
    EXPECT_EQ(nullptr, dialog.m_after.m_hWnd) << "the control object let go with its window";
}
