// Dialogs from templates run by the library's modal loop, with message maps.
#include "DialogTestIds.h"
#include "classlib/Dialog.h"
#include "classlib/Gdi.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Messages from WM_APP upwards are left to applications, so these cannot collide with system or
// control messages.
const UINT WM_TEST_FINISH = WM_APP + 1;
const UINT WM_TEST_KEY = WM_APP + 2;

// A dialog steered by its public members: a test sets the switches before the dialog is created
// and reads the recorded events afterwards. The posted messages carry it through the loop without
// user input.
class CTestDialog : public CDialog {
public:
    explicit CTestDialog(UINT id) : CDialog(id) {}

    std::vector<std::wstring> m_events;
    bool m_failCreate = false;
    bool m_vetoShow = false;
    bool m_swallowEscape = false;
    bool m_endOnShowRequest = false;
    bool m_visibleAtEnd = false;
    UINT m_postOnInit = 0;
    WPARAM m_postParam = 0;
    std::wstring m_copyData;
    HWND m_copySender = nullptr;

protected:
    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        m_events.push_back(L"init");
        // A posted message is handled only once the message loop runs, after initialization. The
        // value 0 posts nothing.
        if (m_postOnInit)
            PostMessage(m_postOnInit, m_postParam, 0);
        return TRUE;
    }
    BOOL PreTranslateMessage(MSG* msg) override
    {
        if (m_swallowEscape && msg->message == WM_KEYDOWN && msg->wParam == VK_ESCAPE)
            return TRUE;
        return CDialog::PreTranslateMessage(msg);
    }
    int OnCreate(LPCREATESTRUCT create)
    {
        // Recorded before the failure switch is looked at, so a refused creation still leaves its
        // event.
        m_events.push_back(L"create");
        // Returning -1 from the WM_CREATE handler makes Windows give up the creation.
        if (m_failCreate)
            return -1;
        return CDialog::OnCreate(create);
    }
    void OnDestroy()
    {
        m_events.push_back(L"destroy");
        CDialog::OnDestroy();
    }
    void OnWindowPosChanging(WINDOWPOS* pos)
    {
        // Read before the veto clears the flag; otherwise a vetoed dialog would not notice the
        // request and would never post its end.
        bool showRequest = (pos->flags & SWP_SHOWWINDOW) != 0;
        if (m_vetoShow)
            pos->flags &= ~SWP_SHOWWINDOW;
        CDialog::OnWindowPosChanging(pos);
        // Ends the dialog after the request has taken effect (or not).
        if (showRequest && m_endOnShowRequest)
            PostMessage(WM_TEST_FINISH, 6, 0);
    }
    BOOL OnCopyData(CWnd* sender, COPYDATASTRUCT* data)
    {
        m_copySender = sender ? sender->m_hWnd : nullptr;
        // cbData counts bytes and the record has no terminator, so the length must be given: 12
        // bytes / 2 = 6 characters for "record".
        m_copyData.assign(static_cast<const wchar_t*>(data->lpData), data->cbData / sizeof(wchar_t));
        return 77;
    }
    LRESULT OnFinish(WPARAM result, LPARAM)
    {
        m_events.push_back(L"finish");
        // Has to be read before EndDialog, while the dialog is still in the state under test.
        m_visibleAtEnd = IsWindowVisible() != FALSE;
        EndDialog(static_cast<int>(result));
        return 0;
    }
    LRESULT OnPostKey(WPARAM key, LPARAM)
    {
        // Keys reach the dialog through the queue, as typed keys do.
        PostMessage(WM_KEYDOWN, key, 0);
        // Queued behind the key. If Escape cancels the dialog, the result is IDCANCEL; the 9 comes
        // through only when the key was swallowed.
        PostMessage(WM_TEST_FINISH, 9, 0);
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

// OnCreate, OnDestroy and the other handlers here are not virtual overrides; these entries are
// what connects them to their messages.
BEGIN_MESSAGE_MAP(CTestDialog, CDialog)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_WINDOWPOSCHANGING()
    ON_WM_COPYDATA()
    ON_MESSAGE(WM_TEST_FINISH, OnFinish)
    ON_MESSAGE(WM_TEST_KEY, OnPostKey)
END_MESSAGE_MAP()

}  // namespace

TEST(CDialog, ModalLoopRunsHandlersAndEndsWithTheEndDialogResult)
{
    CTestDialog dialog(IDD_TEST_PLAIN);
    dialog.m_postOnInit = WM_TEST_FINISH;
    dialog.m_postParam = 42;
    EXPECT_EQ(42, dialog.DoModal());
    std::vector<std::wstring> expected = { L"create", L"init", L"finish", L"destroy" };
    EXPECT_EQ(expected, dialog.m_events);
    EXPECT_EQ(nullptr, dialog.m_hWnd);
}

TEST(CDialog, EscapeCancelsUnlessPreTranslateMessageTakesIt)
{
    CTestDialog plain(IDD_TEST_PLAIN);
    plain.m_postOnInit = WM_TEST_KEY;
    plain.m_postParam = VK_ESCAPE;
    EXPECT_EQ(IDCANCEL, plain.DoModal());

    CTestDialog guarded(IDD_TEST_PLAIN);
    guarded.m_postOnInit = WM_TEST_KEY;
    guarded.m_postParam = VK_ESCAPE;
    guarded.m_swallowEscape = true;
    EXPECT_EQ(9, guarded.DoModal());
}

TEST(CDialog, ShownOnceIdleUnlessThePositionChangeIsVetoed)
{
    CTestDialog shown(IDD_TEST_PLAIN);  // template without the visible style
    // The dialog ends only through a show request, so DoModal returning 6 proves that one was
    // made.
    shown.m_endOnShowRequest = true;
    EXPECT_EQ(6, shown.DoModal());
    EXPECT_TRUE(shown.m_visibleAtEnd);

    // This template asks to be visible by itself, and the veto has to hold against that too.
    CTestDialog hidden(IDD_TEST_VISIBLE);
    hidden.m_endOnShowRequest = true;
    hidden.m_vetoShow = true;
    EXPECT_EQ(6, hidden.DoModal());
    EXPECT_FALSE(hidden.m_visibleAtEnd);
}

TEST(CDialog, FailedCreationEndsDoModalWithMinusOne)
{
    CTestDialog dialog(IDD_TEST_PLAIN);
    dialog.m_failCreate = true;
    EXPECT_EQ(-1, dialog.DoModal());
    EXPECT_EQ(nullptr, dialog.m_hWnd);

    CTestDialog noTemplate(999);
    EXPECT_EQ(-1, noTemplate.DoModal());
    // Without a template no window is made, so not even the create event is recorded, unlike in
    // the case above.
    EXPECT_TRUE(noTemplate.m_events.empty());
}

TEST(CWnd, CopyDataHandlerGetsTheSenderAndTheRecord)
{
    // A window of ours driven outside a modal loop.
    CTestDialog dialog(IDD_TEST_PLAIN);
    // Has to precede CreateDialogParamW, which knows nothing of the C++ object; the hook ties the
    // new window to it. The unhook result then confirms that the hook was used.
    GwHookWindowCreate(&dialog);
    HWND hwnd = CreateDialogParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDD_TEST_PLAIN), nullptr,
                                   GwDialogProc, 0);
    ASSERT_TRUE(GwUnhookWindowCreate());
    ASSERT_EQ(hwnd, dialog.m_hWnd);
    EXPECT_EQ(&dialog, CWnd::FromHandlePermanent(hwnd));

    HWND sender = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    const wchar_t text[] = L"record";
    // The size leaves out the terminator: 14 - 2 = 12 bytes.
    COPYDATASTRUCT data = { 7, sizeof text - sizeof(wchar_t), const_cast<wchar_t*>(text) };
    EXPECT_EQ(77, SendMessageW(hwnd, WM_COPYDATA, reinterpret_cast<WPARAM>(sender), reinterpret_cast<LPARAM>(&data)));
    EXPECT_EQ(sender, dialog.m_copySender);
    EXPECT_EQ(L"record", dialog.m_copyData);

    DestroyWindow(sender);
    dialog.DestroyWindow();
    // The handle map must forget the window, or a later window with the same handle value would
    // lead to this object.
    EXPECT_EQ(nullptr, CWnd::FromHandlePermanent(hwnd));
    EXPECT_EQ(nullptr, dialog.m_hWnd);
}

TEST(CRect, SizesAndPoints)
{
    CRect r(10, 20, 110, 70);
    EXPECT_EQ(100, r.Width());
    EXPECT_EQ(50, r.Height());
    EXPECT_EQ(60, r.CenterPoint().x);
    EXPECT_TRUE(r.PtInRect(POINT{ 10, 20 }));
    // The left and top edges belong to the rectangle, the right and bottom edges do not.
    EXPECT_FALSE(r.PtInRect(POINT{ 110, 20 }));
    r.OffsetRect(-10, -20);
    EXPECT_TRUE(r == CRect(0, 0, 100, 50));
    // Takes 50 from each side: left 0 + 50 and right 100 - 50 meet at 50, and a width of zero
    // counts as empty.
    r.DeflateRect(50, 0);
    EXPECT_TRUE(r.IsRectEmpty());
}
