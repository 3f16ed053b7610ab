// The edit with its browse button: which characters the calculator mode
// takes, the button's size and place, its mouse handling, and the file and
// folder choices with their notifications.
#include "officeui/controls/DARAEdit.h"

#include "officeui/controls/DARACalculatorPopup.h"
#include "officeui/controls/DARAShellHelper.h"
#include "officeui/foundation/DARAGlobals.h"
#include "officeui/foundation/DARAResourceScope.h"

#include "ControlsTestSupport.h"
#include "UiHarness.h"

#include "classlib/CommonDialogs.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <string>
#include <vector>

using controls_test::CRecordingLook;
using controls_test::LookScope;
using controls_test::RecordingHost;

namespace {

// Answers the file dialog with a fixed path, or cancels it.
class FileAnswer : public GwCommonDialogSeam {
public:
    // The path pointer is kept, not copied, so its text must outlive this object. Construction
    // puts the object in as the dialog seam and holds on to the previous one for the destructor to
    // put back, so nested answers have to end in reverse order of creation.
    explicit FileAnswer(LPCWSTR path) : m_path(path) { m_old = GwSetCommonDialogSeam(this); }
    ~FileAnswer() override { GwSetCommonDialogSeam(m_old); }
    INT_PTR Run(CCommonDialog* dialog) override
    {
        ++m_runs;
        // The run is counted before the type check, so a dialog that is not a file dialog, or one
        // about to be cancelled for a null path, still adds to m_runs.
        auto* file = dynamic_cast<CFileDialog*>(dialog);
        if (!file || !m_path)
            return IDCANCEL;
        // The same buffer carries the proposed name in and the chosen name out, so the proposal
        // has to be read before the copy below overwrites it.
        m_initial = file->m_ofn.lpstrFile;
        // wcsncpy fills what is left of its range with zeros, so a chosen path shorter than the
        // proposed one leaves no tail of the old name behind.
        wcsncpy(file->m_ofn.lpstrFile, m_path, file->m_ofn.nMaxFile - 1);
        return IDOK;
    }
    LPCWSTR m_path;
    int m_runs = 0;
    CString m_initial;
    GwCommonDialogSeam* m_old;
};

// Opens the edit's inner state to the tests: it sets browse modes directly, counts paint messages
// and keeps the last rejected file name.
class CountingEdit : public CDARAEdit {
public:
    // The handle still belongs to the edit's image list; callers may draw from it but must not
    // destroy it.
    HIMAGELIST Pictures() { return m_BrowseImages.GetSafeHandle(); }
    // The file and folder modes, set as a class built on the edit sets them.
    void UseFileButton(LPCWSTR ext, LPCWSTR filter)
    {
        // Showing the button sets the mode to BrowseCustom, so the file mode has to be assigned
        // afterwards or it would be overwritten.
        ShowBrowseButton(TRUE, L"...");
        m_nBrowseMode = BrowseFile;
        m_strDefaultExt = ext;
        m_strFilter = filter;
    }
    void UseFolderButton()
    {
        // The same order as for the file button: show first, then replace the mode that showing
        // has set.
        ShowBrowseButton(TRUE, L"...");
        m_nBrowseMode = BrowseFolder;
    }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // Counting here rather than in a paint handler catches each WM_PAINT that reaches the
        // window, whatever the edit then does with it.
        if (message == WM_PAINT)
            ++m_paints;
        return CDARAEdit::WindowProc(message, wParam, lParam);
    }
    int m_paints = 0;
    BOOL OnBadFileName(CString& name) override
    {
        // Keeps the refused name for the test to compare. With FALSE returned, browsing ends
        // without a dialog.
        m_bad = name;
        return FALSE;
    }
    CString m_bad;
};

class BrowseEdit : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The control id 21 is what Notifications() filters on, so the two must be changed
        // together.
        ASSERT_TRUE(m_edit.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, CRect(10, 10, 210, 34),
                                  m_host.Wnd(), 21));
    }
    // The edit notifications posted to the owner (the edit's own sent ones,
    // already logged, are left out).
    std::vector<WORD> Notifications()
    {
        // Posted messages are still waiting in the queue here, so clearing the log loses none of
        // them. Pumping then delivers them to the host, which also means a second call returns
        // nothing unless more were posted in between.
        m_host.Log().clear();
        uitest::PumpPending();
        std::vector<WORD> codes;
        // WM_COMMAND carries the control id in the low word, the notification code in the high
        // word and the control's window in lParam. Other codes, such as focus changes, are
        // dropped, and the order of arrival is kept.
        for (const auto& m : m_host.Of(WM_COMMAND))
            if (LOWORD(m.wParam) == 21 && reinterpret_cast<HWND>(m.lParam) == m_edit.GetSafeHwnd() &&
                (HIWORD(m.wParam) == EN_CHANGE || HIWORD(m.wParam) == EN_UPDATE))
                codes.push_back(HIWORD(m.wParam));
        return codes;
    }
    // The host is declared before the edit, so it is destroyed after it and the parent window
    // outlives its child.
    RecordingHost m_host;
    CountingEdit m_edit;
};

TEST_F(BrowseEdit, CalculatorModeAcceptsOnlyNumberCharacters)
{
    // Each row is a text, a caret position and the character typed there. One decimal separator is
    // allowed in total: with "1.2" a comma is refused just as a second point would be. A minus
    // passes only at position 0 and only if none is there yet. Backspace and Enter pass because
    // they edit or confirm rather than add text.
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
        // Equal ends give a bare caret with nothing selected. This has to follow SetWindowText,
        // which moves the caret.
        m_edit.SetSel(c.selStart, c.selStart);
        EXPECT_EQ(c.accepted, m_edit.AcceptsCalculatorChar(c.ch)) << "case " << (&c - cases);
    }
    // A refused character is dropped before the edit sees it.
    m_edit.ShowCalculatorButton();
    m_edit.SetWindowText(L"1.5");
    // "1.5" already holds a point, so this one is refused. TRUE from PreTranslateMessage marks the
    // message as handled, and a message loop would then not dispatch it.
    MSG second{m_edit.GetSafeHwnd(), WM_CHAR, L'.', 0};
    EXPECT_TRUE(m_edit.PreTranslateMessage(&second));
    MSG digit{m_edit.GetSafeHwnd(), WM_CHAR, L'4', 0};
    // FALSE leaves the digit to be dispatched to the edit in the normal way.
    EXPECT_FALSE(m_edit.PreTranslateMessage(&digit));
}

TEST_F(BrowseEdit, ButtonWidthAndPlace)
{
    CRect before;
    // The bare client width is the baseline for all later checks, so the test does not depend on
    // how thick the border is.
    m_edit.GetClientRect(&before);
    EXPECT_TRUE(m_edit.GetBrowseRect().IsRectEmpty());

    m_edit.ShowBrowseButton(TRUE, L"...");
    EXPECT_EQ(CDARAEdit::BrowseCustom, m_edit.GetBrowseMode());
    EXPECT_EQ(20, m_edit.GetBrowseWidth());
    CRect client;
    m_edit.GetClientRect(&client);
    // The button's room is cut from the client area, not laid over it. If the bare client were 198
    // wide, the text would now have 178 and the button would span 178 to 198 in client
    // coordinates.
    EXPECT_EQ(before.Width() - 20, client.Width());
    // The button lies just right of the client area.
    EXPECT_EQ(20, m_edit.GetBrowseRect().Width());
    EXPECT_EQ(client.right, m_edit.GetBrowseRect().left);

    m_edit.ShowCalculatorButton();
    // The calculator button takes the place of the text button: the client loses 24 pixels against
    // the bare edit, not 20 plus 24.
    EXPECT_EQ(24, m_edit.GetBrowseWidth());
    m_edit.GetClientRect(&client);
    EXPECT_EQ(before.Width() - 24, client.Width());

    m_edit.ShowBrowseButton(FALSE, L"...");
    m_edit.GetClientRect(&client);
    EXPECT_EQ(before.Width(), client.Width());
    EXPECT_TRUE(m_edit.GetBrowseRect().IsRectEmpty());
}

TEST_F(BrowseEdit, TheLookPaintsTheButtonInItsState)
{
    LookScope look(RUNTIME_CLASS(CRecordingLook));
    m_edit.ShowBrowseButton(TRUE, L"...");
    // Showing the button may already have painted it, so earlier calls are dropped before the
    // forced redraw.
    CRecordingLook::Calls().clear();
    // The button lies outside the client area, so RDW_FRAME is needed for it to be drawn.
    // RDW_UPDATENOW makes the painting happen before the call returns, so the record can be read
    // at once.
    m_edit.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW);
    auto calls = CRecordingLook::CallsOf("browse");
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(0, calls.back().state);
    EXPECT_EQ(20, calls.back().rect.Width());

    const CRect button = m_edit.GetBrowseRect();
    const CPoint inside = button.CenterPoint();
    // The point is in client coordinates although it lies to the right of the client area,
    // matching the space GetBrowseRect() uses.
    m_edit.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(inside.x, inside.y));
    EXPECT_TRUE(m_edit.IsBrowsePressed());
    // With the capture the edit keeps receiving mouse messages after the pointer leaves it, which
    // the move and release below rely on.
    EXPECT_EQ(m_edit.GetSafeHwnd(), ::GetCapture());
    CRecordingLook::Calls().clear();
    m_edit.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW);
    ASSERT_FALSE(CRecordingLook::CallsOf("browse").empty());
    // State 1 is the pressed button; the untouched one above was drawn with state 0.
    EXPECT_EQ(1, CRecordingLook::CallsOf("browse").back().state);
    // Moving off releases the pressed look; releasing outside does not browse.
    m_edit.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(5, 5));
    EXPECT_FALSE(m_edit.IsBrowsePressed());
    m_edit.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    EXPECT_NE(m_edit.GetSafeHwnd(), ::GetCapture());
}

TEST_F(BrowseEdit, CancelModeEndsTheMouseCaptureWhileEnabled)
{
    m_edit.ShowBrowseButton(TRUE, L"...");
    // Another window of the thread holds the mouse when the mode is cancelled.
    CWnd other;
    // The window belongs to the same thread as the edit, since mouse capture is kept per thread
    // and the edit could not release that of another one.
    ASSERT_TRUE(other.CreateEx(0, AfxRegisterWndClass(0), L"other", WS_POPUP | WS_VISIBLE, CRect(300, 300, 340, 340),
                               nullptr, 0));
    // An enabled edit gives up the thread's capture even when another window holds it; a disabled
    // edit leaves it alone.
    struct Case {
        BOOL enabled;
        bool captureKept;
    } cases[] = {{TRUE, false}, {FALSE, true}};
    for (const Case& c : cases) {
        m_edit.EnableWindow(c.enabled);
        // Capture is taken after EnableWindow because disabling a window sends it WM_CANCELMODE by
        // itself, which must not be mistaken for the message under test.
        other.SetCapture();
        ASSERT_EQ(other.GetSafeHwnd(), ::GetCapture());
        m_edit.SendMessage(WM_CANCELMODE);
        EXPECT_EQ(c.captureKept, ::GetCapture() == other.GetSafeHwnd()) << c.enabled;
        EXPECT_FALSE(m_edit.IsBrowsePressed());
        EXPECT_FALSE(m_edit.IsBrowseHot());
        ::ReleaseCapture();
    }
    m_edit.EnableWindow(TRUE);
    other.DestroyWindow();
}

TEST_F(BrowseEdit, CalculatorOpensByAltDownAndClosesOnTheSecondBrowse)
{
    CStringList extra;
    extra.AddTail(L"sin");
    extra.AddTail(L"cos");
    m_edit.ShowCalculatorButton(&extra);
    m_edit.SetWindowText(L"2,5");
    // With Alt held, the down arrow arrives as WM_SYSKEYDOWN rather than WM_KEYDOWN.
    MSG altDown{m_edit.GetSafeHwnd(), WM_SYSKEYDOWN, VK_DOWN, 0};
    EXPECT_TRUE(m_edit.PreTranslateMessage(&altDown));
    auto* popup = DYNAMIC_DOWNCAST(CDARACalculatorPopup, m_edit.GetCalculatorPopup());
    ASSERT_NE(nullptr, popup);
    // The handle is saved because the edit forgets its popup on the second browse, while the
    // window's end still has to be watched.
    const HWND popupWnd = popup->GetSafeHwnd();
    ASSERT_TRUE(::IsWindow(popupWnd));
    EXPECT_DOUBLE_EQ(2.5, popup->GetCalculator().GetValue());  // a comma reads as the decimal point
    EXPECT_EQ(2, popup->GetCalculator().GetAdditionalCommands().GetCount());
    m_edit.DoBrowse();
    EXPECT_EQ(nullptr, m_edit.GetCalculatorPopup());
    // The edit's pointer is already null, but the window may go only once messages are handled, so
    // the test pumps until the handle is dead.
    EXPECT_TRUE(uitest::PumpUntil([&] { return !::IsWindow(popupWnd); }));
    EXPECT_EQ(::GetFocus(), m_edit.GetSafeHwnd());
}

TEST_F(BrowseEdit, ChoosingAFileSetsTheTextAndNotifiesOnlyOnAChange)
{
    m_edit.UseFileButton(L"txt", L"Text (*.txt)|*.txt||");
    m_edit.SetWindowText(L"C:\\data\\a.txt");
    m_host.Log().clear();
    {
        // The block limits the answer to one browse; at its end the previous dialog seam is back.
        FileAnswer answer(L"C:\\data\\a.txt");
        m_edit.DoBrowse();
        EXPECT_EQ(1, answer.m_runs);
        EXPECT_EQ(CString(L"C:\\data\\a.txt"), answer.m_initial);
    }
    // Choosing the path already in the edit counts as no change: nothing is posted and the
    // modified flag stays clear.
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
    // The posted order is EN_CHANGE, then EN_UPDATE, the reverse of what a standard edit sends
    // while typing. The extra parentheses keep the macro from splitting its argument at the comma
    // in the braces.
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
    m_edit.UseFileButton(L"", L"");
    m_edit.SetWindowText(L"C:\\data\\*.txt");
    // The answer is in place although no dialog is expected, so one that did appear would be
    // counted instead of waiting for a user.
    FileAnswer answer(L"C:\\x.txt");
    m_edit.DoBrowse();
    EXPECT_EQ(0, answer.m_runs);
    EXPECT_EQ(CString(L"C:\\data\\*.txt"), m_edit.m_bad);
}

// Answers the shell's folder browser as a user would: selects the folder
// and presses OK, or cancels when no folder is given. Records the folder the
// browser opened on.
class FolderAnswer {
public:
    explicit FolderAnswer(LPCWSTR folder)
    {
        // A timer callback gets no pointer to its object, so the folder and the results are
        // static. Only one answer may therefore exist at a time, and the folder text must outlive
        // it.
        s_folder = folder;
        s_opened.clear();
        s_runs = 0;
        // A timer without a window runs its callback from whichever message loop the thread is in,
        // so it also fires inside the modal browser while DoBrowse() is still waiting.
        m_timer = ::SetTimer(nullptr, 0, 50, &FolderAnswer::Tick);
    }
    ~FolderAnswer() { ::KillTimer(nullptr, m_timer); }
    static std::wstring s_opened;
    static int s_runs;

private:
    static BOOL CALLBACK FindBrowser(HWND hwnd, LPARAM out)
    {
        wchar_t cls[16] = {};
        ::GetClassNameW(hwnd, cls, 16);
        // "#32770" is the system's window class for dialogs. Returning FALSE stops the enumeration
        // at the first visible one.
        if (::IsWindowVisible(hwnd) && wcscmp(cls, L"#32770") == 0) {
            *reinterpret_cast<HWND*>(out) = hwnd;
            return FALSE;
        }
        return TRUE;
    }
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD)
    {
        HWND browser = nullptr;
        ::EnumThreadWindows(::GetCurrentThreadId(), FindBrowser, reinterpret_cast<LPARAM>(&browser));
        // Until the browser is on screen each tick ends here, and the repeating timer tries again.
        if (!browser)
            return;
        ++s_runs;
        wchar_t path[MAX_PATH] = {};
        // The selection the browser opened with, as the user sees it.
        ::SendMessageW(browser, BFFM_ENABLEOK, 0, TRUE);
        // The tree is looked for among the direct children only. Without one, or without a
        // selection, the path stays empty.
        if (HWND tree = ::FindWindowExW(browser, nullptr, WC_TREEVIEWW, nullptr)) {
            TVITEMW item{};
            // TVIF_TEXT yields the label shown in the tree, not a full path, so callers can
            // compare only the last folder name.
            item.mask = TVIF_TEXT;
            item.hItem = TreeView_GetSelection(tree);
            item.pszText = path;
            item.cchTextMax = MAX_PATH;
            if (item.hItem)
                TreeView_GetItem(tree, &item);
        }
        s_opened = path;
        // The selection is sent, so it is complete before the command is handled. The button press
        // is posted, so this callback returns before the browser closes. Posted messages are taken
        // ahead of timer messages, which helps keep one browser from being counted twice.
        if (s_folder) {
            ::SendMessageW(browser, BFFM_SETSELECTIONW, TRUE, reinterpret_cast<LPARAM>(s_folder));
            ::PostMessageW(browser, WM_COMMAND, IDOK, 0);
        } else {
            ::PostMessageW(browser, WM_COMMAND, IDCANCEL, 0);
        }
    }
    static LPCWSTR s_folder;
    UINT_PTR m_timer;
};
std::wstring FolderAnswer::s_opened;
int FolderAnswer::s_runs = 0;
LPCWSTR FolderAnswer::s_folder = nullptr;

TEST_F(BrowseEdit, ChoosingAFolderGoesThroughTheLibrarysFolderBrowser)
{
    // These two folders exist on any Windows system and differ from each other, so the test needs
    // no folders of its own.
    CString windows, system;
    ::GetWindowsDirectoryW(windows.GetBuffer(MAX_PATH), MAX_PATH);
    windows.ReleaseBuffer();
    ::GetSystemDirectoryW(system.GetBuffer(MAX_PATH), MAX_PATH);
    system.ReleaseBuffer();
    m_edit.UseFolderButton();
    m_edit.SetWindowText(windows);

    // Without the library's folder browser the button does nothing.
    ASSERT_EQ(nullptr, g_pDARAShellHelper);
    {
        FolderAnswer answer(system);
        m_edit.DoBrowse();
        EXPECT_EQ(0, FolderAnswer::s_runs);
    }

    // The global must point to a live helper while browsing and is set back to null before this
    // local one goes out of scope.
    CDARAShellHelper helper;
    g_pDARAShellHelper = &helper;
    m_host.Log().clear();
    {
        FolderAnswer answer(system);
        m_edit.DoBrowse();
        EXPECT_EQ(1, FolderAnswer::s_runs);
        // The browser opened on the edit's folder.
        const CString leaf = windows.Mid(windows.ReverseFind(L'\\') + 1);
        // For a Windows folder of C:\Windows the last backslash is at index 2, so Mid(3) gives
        // "Windows", the label the tree shows. Case is ignored, as it is for folder names.
        EXPECT_EQ(0, leaf.CompareNoCase(FolderAnswer::s_opened.c_str()))
            << "opened on a folder of " << FolderAnswer::s_opened.size() << " characters";
    }
    CString text;
    m_edit.GetWindowText(text);
    EXPECT_EQ(0, text.CompareNoCase(system));
    EXPECT_TRUE(m_edit.GetModify());
    EXPECT_EQ((std::vector<WORD>{EN_CHANGE, EN_UPDATE}), Notifications());
    EXPECT_EQ(::GetFocus(), m_edit.GetSafeHwnd());

    // The same folder again, or a cancelled browser, changes nothing.
    m_edit.SetWindowText(system);
    // The flag and the log are reset after the text is set, so whatever shows up later comes from
    // the browsing alone.
    m_edit.SetModify(FALSE);
    m_host.Log().clear();
    // Both entries are cast because the braced list needs one common type, which a CString and a
    // nullptr would not give.
    for (LPCWSTR folder : {static_cast<LPCWSTR>(system), static_cast<LPCWSTR>(nullptr)}) {
        FolderAnswer answer(folder);
        m_edit.DoBrowse();
        EXPECT_EQ(1, FolderAnswer::s_runs);
    }
    g_pDARAShellHelper = nullptr;
    m_edit.GetWindowText(text);
    EXPECT_EQ(0, text.CompareNoCase(system));
    EXPECT_FALSE(m_edit.GetModify());
    EXPECT_TRUE(Notifications().empty());
}

// A look that draws a flat browse face, sets the colour of what lies on it
// and keeps pressed pictures in place.
class FlatBrowseLook : public CDARAVisualManager {
    // Lets the look be created from its runtime class, which is all that LookScope is given.
    DECLARE_DYNCREATE(FlatBrowseLook)
public:
    BOOL OnDrawBrowseButton(CDC* pDC, CRect rect, CWnd*, int, int) override
    {
        pDC->FillSolidRect(&rect, kFace);
        // The colour stays selected in the device context after the return, so a caption drawn
        // next picks it up.
        pDC->SetTextColor(kCaption);
        return TRUE;
    }
    BOOL OffsetsPressedImage() const override { return FALSE; }
    static constexpr COLORREF kFace = RGB(200, 210, 220);
    // Green exceeds blue by 90 here, while in the face blue exceeds green by 10. A half blend of
    // the two is (105, 165, 125), still greener than blue; a black caption blended the same way
    // gives (100, 105, 110), which is not.
    static constexpr COLORREF kCaption = RGB(10, 120, 30);
};
IMPLEMENT_DYNCREATE(FlatBrowseLook, CDARAVisualManager)

TEST_F(BrowseEdit, TheButtonsContentFollowsTheLook)
{
    LookScope look(RUNTIME_CLASS(FlatBrowseLook));
    const CRect face(0, 0, 24, 22);
    uitest::DibCanvas canvas(face.Width(), face.Height());
    // The caption takes the colour the look set.
    m_edit.ShowBrowseButton(TRUE, L"...");
    // Drawing straight into a bitmap lets the test read single pixels without a visible window
    // frame.
    m_edit.DrawBrowseButton(CDC::FromHandle(canvas.Dc()), face, TRUE, FALSE);
    // (The caption may be smoothed into the face: a green caption keeps its
    // pixels greener than blue, a black one would not.)
    int captionPixels = 0, greenPixels = 0;
    for (int y = 0; y < face.Height(); ++y)
        for (int x = 0; x < face.Width(); ++x)
            if (const COLORREF c = canvas.Pixel(x, y); c != FlatBrowseLook::kFace) {
                ++captionPixels;
                greenPixels += GetGValue(c) > GetBValue(c);
            }
    EXPECT_GT(captionPixels, 0);
    EXPECT_EQ(captionPixels, greenPixels);
    // No pixel may carry the default button text colour, which would mean the look's colour had
    // been replaced.
    EXPECT_EQ(0, canvas.CountColor(face, DARAGlobals().m_clrButtonText));

    // A look that keeps pressed pictures in place draws the pressed
    // calculator button as the normal one.
    m_edit.ShowCalculatorButton();
    auto render = [&](BOOL pressed) {
        // Each rendering starts from black, so pixels left by the one before cannot make the two
        // look alike.
        canvas.Fill(RGB(0, 0, 0));
        m_edit.DrawBrowseButton(CDC::FromHandle(canvas.Dc()), face, pressed, FALSE);
    };
    const int facePixels = face.Width() * face.Height();
    render(FALSE);
    // Of the 24 x 22 = 528 pixels some must differ from the face. Otherwise no picture was drawn
    // and the comparison below would pass without proving anything.
    ASSERT_LT(canvas.CountColor(face, FlatBrowseLook::kFace), facePixels) << "the picture shows";
    std::vector<COLORREF> normal;
    for (int y = 0; y < face.Height(); ++y)
        for (int x = 0; x < face.Width(); ++x)
            normal.push_back(canvas.Pixel(x, y));
    render(TRUE);
    size_t differing = 0;
    // Pixels were stored row by row, so (3, 2) is found at 2 * 24 + 3 = 51.
    for (int y = 0; y < face.Height(); ++y)
        for (int x = 0; x < face.Width(); ++x)
            differing += canvas.Pixel(x, y) != normal[static_cast<size_t>(y * face.Width() + x)];
    EXPECT_EQ(0u, differing);
}

}  // namespace

namespace {

TEST(BrowseEditBorder, TheLookDrawsTheBorderUnlessTheEditScrolls)
{
    LookScope look(RUNTIME_CLASS(CRecordingLook));
    RecordingHost host;
    // The look is asked for a border only when the edit is in the look's mode and has no scroll
    // bar; each row changes one condition from the row before.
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
        // Creating the visible edit may have drawn borders already, so only calls from the message
        // below are counted.
        CRecordingLook::Calls().clear();
        // A wParam of 1 stands for the whole window instead of a region handle, so the complete
        // frame is painted.
        edit.SendMessage(WM_NCPAINT, 1);
        EXPECT_EQ(c.borders, CRecordingLook::CallsOf("border").size());
    }
}

}  // namespace

namespace {

// The three calculator pictures of a list side by side on white.
std::vector<uint32_t> DrawnPictures(HIMAGELIST list)
{
    // Three pictures of 16 pixels each fill the 48 x 16 canvas exactly.
    uitest::DibCanvas canvas(48, 16);
    for (int i = 0; i < 3; ++i)
        ::ImageList_Draw(list, i, canvas.Dc(), 16 * i, 0, ILD_NORMAL);
    ::GdiFlush();
    // The bits are read directly from memory, so pending GDI drawing has to be flushed first. The
    // copy of 768 pixels stays valid after the canvas is gone.
    return std::vector<uint32_t>(canvas.Bits(), canvas.Bits() + 48 * 16);
}

// The library's picture strip of that resource, as the edit loads it.
std::vector<uint32_t> LibraryPictures(UINT id)
{
    CDARAResourceScope scope;
    HBITMAP bitmap = static_cast<HBITMAP>(
        ::LoadImageW(AfxGetResourceHandle(), MAKEINTRESOURCEW(id), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    // The list starts empty and grows as the strip is added, cut into pictures 16 pixels wide.
    // Magenta becomes transparent. The list holds its own copy of the pixels, so the bitmap can be
    // deleted before drawing.
    HIMAGELIST list = ::ImageList_Create(16, 16, ILC_COLOR24 | ILC_MASK, 0, 0);
    ::ImageList_AddMasked(list, bitmap, RGB(255, 0, 255));
    ::DeleteObject(bitmap);
    std::vector<uint32_t> drawn = DrawnPictures(list);
    ::ImageList_Destroy(list);
    return drawn;
}

}  // namespace

TEST_F(BrowseEdit, CalculatorPicturesAreHighColourOnlyWhileTheGlobalSwitchIsOn)
{
    CDARAGlobals& g = DARAGlobals();
    // Both globals are shared by the whole process and are put back at the end so that other tests
    // see them unchanged.
    const int savedBits = g.m_nBitsPerPixel;
    const BOOL savedSwitch = g.m_bUse32BitImages;
    // The colour depth is fixed at 32 bits so that the result depends on the switch and not on the
    // screen the test runs on.
    g.m_nBitsPerPixel = 32;
    const std::vector<uint32_t> high = LibraryPictures(17049), low = LibraryPictures(17032);
    // If both strips drew alike, the comparisons in the loop could not tell which one the edit had
    // loaded.
    ASSERT_NE(high, low);
    for (BOOL on : {TRUE, FALSE}) {
        SCOPED_TRACE(on ? "switch on" : "switch off");
        g.m_bUse32BitImages = on;
        // Showing the button again makes the edit load its pictures anew under the current switch.
        m_edit.ShowCalculatorButton();
        EXPECT_EQ(on ? high : low, DrawnPictures(m_edit.Pictures()));
    }
    g.m_bUse32BitImages = savedSwitch;
    g.m_nBitsPerPixel = savedBits;
}

TEST_F(BrowseEdit, OnGlassAMoveRepaintsWheneverTheCaretIsPastTheStart)
{
    m_edit.SetWindowText(L"12345");
    m_edit.m_bControlAero = TRUE;
    // A caret at the very start needs no repaint; one at 3, or a selection from 1 to 4, does.
    struct Case {
        int start, end;
        bool repaint;
    } cases[] = {{0, 0, false}, {3, 3, true}, {1, 4, true}};
    for (const Case& c : cases) {
        m_edit.SetSel(c.start, c.end);
        // Moving the selection can itself cause painting, so that is worked off before the counter
        // is cleared.
        uitest::PumpPending();
        m_edit.m_paints = 0;
        m_edit.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(2, 2));
        // Nothing is pumped after the move, so a counted paint must have happened while the move
        // was being handled.
        EXPECT_EQ(c.repaint, m_edit.m_paints > 0) << c.start << ".." << c.end;
    }
    m_edit.m_bControlAero = FALSE;
}
