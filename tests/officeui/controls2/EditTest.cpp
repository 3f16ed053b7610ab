// The edit with its browse button: which characters the calculator mode
// takes, the button's size and place, its mouse handling, and the file and
// folder choices with their notifications.
#include "officeui/controls/DARAEdit.h"

#include "ControlsTestSupport.h"
#include "UiHarness.h"

#include "classlib/CommonDialogs.h"

#include <gtest/gtest.h>

using controls_test::CRecordingLook;
using controls_test::LookScope;
using controls_test::RecordingHost;

namespace {

// Answers the file dialog with a fixed path, or cancels it.
class FileAnswer : public GwCommonDialogSeam {
public:
    explicit FileAnswer(LPCWSTR path) : m_path(path) { m_old = GwSetCommonDialogSeam(this); }
    ~FileAnswer() override { GwSetCommonDialogSeam(m_old); }
    INT_PTR Run(CCommonDialog* dialog) override
    {
        ++m_runs;
        auto* file = dynamic_cast<CFileDialog*>(dialog);
        if (!file || !m_path)
            return IDCANCEL;
        m_initial = file->m_ofn.lpstrFile;
        wcsncpy(file->m_ofn.lpstrFile, m_path, file->m_ofn.nMaxFile - 1);
        return IDOK;
    }
    LPCWSTR m_path;
    int m_runs = 0;
    CString m_initial;
    GwCommonDialogSeam* m_old;
};

class CountingEdit : public CDARAEdit {
public:
    BOOL OnBadFileName(CString& name) override
    {
        m_bad = name;
        return FALSE;
    }
    CString m_bad;
};

class BrowseEdit : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_edit.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, CRect(10, 10, 210, 34),
                                  m_host.Wnd(), 21));
    }
    // The edit notifications posted to the owner (the edit's own sent ones,
    // already logged, are left out).
    std::vector<WORD> Notifications()
    {
        m_host.Log().clear();
        uitest::PumpPending();
        std::vector<WORD> codes;
        for (const auto& m : m_host.Of(WM_COMMAND))
            if (LOWORD(m.wParam) == 21 && reinterpret_cast<HWND>(m.lParam) == m_edit.GetSafeHwnd() &&
                (HIWORD(m.wParam) == EN_CHANGE || HIWORD(m.wParam) == EN_UPDATE))
                codes.push_back(HIWORD(m.wParam));
        return codes;
    }
    RecordingHost m_host;
    CountingEdit m_edit;
};

TEST_F(BrowseEdit, CalculatorModeAcceptsOnlyNumberCharacters)
{
    struct Case {
        LPCWSTR text;
        int selStart;
        WCHAR ch;
        BOOL accepted;
    } const cases[] = {
        {L"12", 2, L'7', TRUE},     {L"12", 2, L'a', FALSE},    {L"12", 2, L'.', TRUE},
        {L"1.2", 3, L',', FALSE},   {L"1,2", 3, L'.', FALSE},   {L"12", 0, L'-', TRUE},
        {L"12", 1, L'-', FALSE},    {L"-12", 0, L'-', FALSE},   {L"12", 2, L'\b', TRUE},
        {L"12", 2, L'\r', TRUE},    {L"12", 2, L' ', FALSE},    {L"12", 2, L'+', FALSE},
    };
    for (const Case& c : cases) {
        m_edit.SetWindowText(c.text);
        m_edit.SetSel(c.selStart, c.selStart);
        EXPECT_EQ(c.accepted, m_edit.AcceptsCalculatorChar(c.ch)) << "case " << (&c - cases);
    }
    // A refused character is dropped before the edit sees it.
    m_edit.ShowCalculatorButton();
    m_edit.SetWindowText(L"1.5");
    MSG second{m_edit.GetSafeHwnd(), WM_CHAR, L'.', 0};
    EXPECT_TRUE(m_edit.PreTranslateMessage(&second));
    MSG digit{m_edit.GetSafeHwnd(), WM_CHAR, L'4', 0};
    EXPECT_FALSE(m_edit.PreTranslateMessage(&digit));
}

TEST_F(BrowseEdit, ButtonWidthAndPlace)
{
    CRect before;
    m_edit.GetClientRect(&before);
    EXPECT_TRUE(m_edit.GetBrowseRect().IsRectEmpty());

    m_edit.ShowBrowseButton(TRUE, L"...");
    EXPECT_EQ(CDARAEdit::BrowseCustom, m_edit.GetBrowseMode());
    EXPECT_EQ(20, m_edit.GetBrowseWidth());
    CRect client;
    m_edit.GetClientRect(&client);
    EXPECT_EQ(before.Width() - 20, client.Width());
    // The button lies just right of the client area.
    EXPECT_EQ(20, m_edit.GetBrowseRect().Width());
    EXPECT_EQ(client.right, m_edit.GetBrowseRect().left);

    m_edit.ShowCalculatorButton();
    EXPECT_EQ(24, m_edit.GetBrowseWidth());
    m_edit.GetClientRect(&client);
    EXPECT_EQ(before.Width() - 24, client.Width());

    m_edit.ShowBrowseButton(FALSE);
    m_edit.GetClientRect(&client);
    EXPECT_EQ(before.Width(), client.Width());
    EXPECT_TRUE(m_edit.GetBrowseRect().IsRectEmpty());
}

TEST_F(BrowseEdit, TheLookPaintsTheButtonInItsState)
{
    LookScope look(RUNTIME_CLASS(CRecordingLook));
    m_edit.ShowBrowseButton(TRUE, L"...");
    CRecordingLook::Calls().clear();
    m_edit.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW);
    auto calls = CRecordingLook::CallsOf("browse");
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(0, calls.back().state);
    EXPECT_EQ(20, calls.back().rect.Width());

    const CRect button = m_edit.GetBrowseRect();
    const CPoint inside = button.CenterPoint();
    m_edit.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(inside.x, inside.y));
    EXPECT_TRUE(m_edit.IsBrowsePressed());
    EXPECT_EQ(m_edit.GetSafeHwnd(), ::GetCapture());
    CRecordingLook::Calls().clear();
    m_edit.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW);
    ASSERT_FALSE(CRecordingLook::CallsOf("browse").empty());
    EXPECT_EQ(1, CRecordingLook::CallsOf("browse").back().state);
    // Moving off releases the pressed look; releasing outside does not browse.
    m_edit.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(5, 5));
    EXPECT_FALSE(m_edit.IsBrowsePressed());
    m_edit.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    EXPECT_NE(m_edit.GetSafeHwnd(), ::GetCapture());
}

TEST_F(BrowseEdit, CalculatorOpensByAltDownAndClosesOnTheSecondBrowse)
{
    static int opened = 0;
    static double value = -1;
    static CWnd* popup = nullptr;
    opened = 0;
    CDARAEdit::s_pfnOpenCalculator = [](CDARAEdit*, double v, const CStringList& extra) -> CWnd* {
        ++opened;
        value = v;
        EXPECT_EQ(2, extra.GetCount());
        popup = new CWnd;
        popup->CreateEx(0, AfxRegisterWndClass(0), L"calc", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr);
        return popup;
    };
    CStringList extra;
    extra.AddTail(L"sin");
    extra.AddTail(L"cos");
    m_edit.ShowCalculatorButton(&extra);
    m_edit.SetWindowText(L"2,5");
    MSG altDown{m_edit.GetSafeHwnd(), WM_SYSKEYDOWN, VK_DOWN, 0};
    EXPECT_TRUE(m_edit.PreTranslateMessage(&altDown));
    EXPECT_EQ(1, opened);
    EXPECT_DOUBLE_EQ(2.5, value);  // a comma reads as the decimal point
    ASSERT_EQ(popup, m_edit.GetCalculatorPopup());
    const HWND popupWnd = popup->GetSafeHwnd();
    m_edit.DoBrowse();
    EXPECT_EQ(nullptr, m_edit.GetCalculatorPopup());
    EXPECT_FALSE(::IsWindow(popupWnd));
    EXPECT_EQ(1, opened);
    CDARAEdit::s_pfnOpenCalculator = nullptr;
    delete popup;
}

TEST_F(BrowseEdit, ChoosingAFileSetsTheTextAndNotifiesOnlyOnAChange)
{
    m_edit.EnableFileBrowseButton(L"txt", L"Text (*.txt)|*.txt||");
    m_edit.SetWindowText(L"C:\\data\\a.txt");
    m_host.Log().clear();
    {
        FileAnswer answer(L"C:\\data\\a.txt");
        m_edit.DoBrowse();
        EXPECT_EQ(1, answer.m_runs);
        EXPECT_EQ(CString(L"C:\\data\\a.txt"), answer.m_initial);
    }
    EXPECT_TRUE(Notifications().empty());
    EXPECT_FALSE(m_edit.GetModify());
    {
        FileAnswer answer(L"C:\\data\\b.txt");
        m_edit.DoBrowse();
    }
    CString text;
    m_edit.GetWindowText(text);
    EXPECT_EQ(CString(L"C:\\data\\b.txt"), text);
    EXPECT_TRUE(m_edit.GetModify());
    EXPECT_EQ((std::vector<WORD>{EN_CHANGE, EN_UPDATE}), Notifications());
    // A cancelled dialog changes nothing.
    m_host.Log().clear();
    {
        FileAnswer answer(nullptr);
        m_edit.DoBrowse();
    }
    EXPECT_TRUE(Notifications().empty());
}

TEST_F(BrowseEdit, AWildcardFileNameIsReportedAndTheDialogNotShown)
{
    m_edit.EnableFileBrowseButton();
    m_edit.SetWindowText(L"C:\\data\\*.txt");
    FileAnswer answer(L"C:\\x.txt");
    m_edit.DoBrowse();
    EXPECT_EQ(0, answer.m_runs);
    EXPECT_EQ(CString(L"C:\\data\\*.txt"), m_edit.m_bad);
}

TEST_F(BrowseEdit, ChoosingAFolderGoesThroughTheFolderBrowser)
{
    static CString initial;
    CDARAEdit::s_pfnBrowseForFolder = [](CWnd*, const CString& start, CString& folder) -> BOOL {
        initial = start;
        folder = L"C:\\target";
        return TRUE;
    };
    m_edit.EnableFolderBrowseButton();
    m_edit.SetWindowText(L"C:\\source");
    m_host.Log().clear();
    m_edit.DoBrowse();
    CDARAEdit::s_pfnBrowseForFolder = nullptr;
    EXPECT_EQ(CString(L"C:\\source"), initial);
    CString text;
    m_edit.GetWindowText(text);
    EXPECT_EQ(CString(L"C:\\target"), text);
    EXPECT_EQ((std::vector<WORD>{EN_CHANGE, EN_UPDATE}), Notifications());
    // Without a folder browser the button does nothing.
    m_edit.DoBrowse();
    m_edit.GetWindowText(text);
    EXPECT_EQ(CString(L"C:\\target"), text);
}

}  // namespace

namespace {

TEST(BrowseEditBorder, TheLookDrawsTheBorderUnlessTheEditScrolls)
{
    LookScope look(RUNTIME_CLASS(CRecordingLook));
    RecordingHost host;
    struct Case {
        const char* name;
        DWORD style;
        BOOL vmMode;
        size_t borders;
    } const cases[] = {
        {"plain", 0, FALSE, 0},
        {"look's mode", 0, TRUE, 1},
        {"look's mode with a scroll bar", WS_VSCROLL | ES_MULTILINE, TRUE, 0},
    };
    UINT id = 30;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CDARAEdit edit;
        ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | c.style, CRect(10, 10, 200, 60), host.Wnd(), id++));
        edit.m_bControlVMMode = c.vmMode;
        CRecordingLook::Calls().clear();
        edit.SendMessage(WM_NCPAINT, 1);
        EXPECT_EQ(c.borders, CRecordingLook::CallsOf("border").size());
    }
}

}  // namespace
