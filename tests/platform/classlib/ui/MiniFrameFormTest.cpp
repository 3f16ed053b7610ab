// Mini frames that follow their owner's activation, and form views that
// exchange data with their template's controls.
#include "UiTestApp.h"
#include "UiTestIds.h"

#include <gtest/gtest.h>

// Both tests drive real windows and then read the outcome back through Win32 calls or object
// members. In the first, an owner frame passes float-status flags to the mini frame it owns, which
// answers or changes its state. In the second, a frame builds a form view from a create context,
// and text then moves from a member to an edit box and back.
TEST(MiniFrame, FollowsItsOwnersActivationThroughFloatStatus)
{
    CUiTestApp::EnsureStarted();
    // Created with new and not deleted here, since a frame window deletes itself once its window
    // is destroyed.
    auto* frame = new CFrameWnd;
    ASSERT_TRUE(frame->Create(nullptr, L"owner", WS_OVERLAPPEDWINDOW, CRect(0, 0, 300, 200)));
    auto* mini = new CMiniFrameWnd;
    // The mini frame is not a child window, so the frame passed as parent becomes its owner, which
    // GW_OWNER confirms below.
    ASSERT_TRUE(mini->CreateEx(0, nullptr, L"tools", WS_CAPTION | WS_SYSMENU | MFS_SYNCACTIVE | WS_VISIBLE,
                               CRect(10, 10, 110, 90), frame));
    EXPECT_NE(0u, mini->GetExStyle() & WS_EX_TOOLWINDOW);
    EXPECT_EQ(frame->m_hWnd, ::GetWindow(mini->m_hWnd, GW_OWNER));
    EXPECT_EQ(1, mini->SendMessage(WM_FLOATSTATUS, FS_SYNCACTIVE)) << "it follows its owner";

    frame->NotifyFloatingWindows(FS_DEACTIVATE);
    EXPECT_EQ(0, ::SendMessageW(mini->m_hWnd, WM_FLOATSTATUS, 0, 0));
    frame->NotifyFloatingWindows(FS_DISABLE | FS_HIDE);
    EXPECT_FALSE(mini->IsWindowEnabled());
    EXPECT_EQ(0u, mini->GetStyle() & WS_VISIBLE);
    frame->NotifyFloatingWindows(FS_ENABLE | FS_SHOW | FS_ACTIVATE);
    EXPECT_TRUE(mini->IsWindowEnabled());
    EXPECT_NE(0u, mini->GetStyle() & WS_VISIBLE);
    frame->DestroyWindow();  // takes the owned mini frame with it
}

namespace {

class CNameForm : public CFormView {
    DECLARE_DYNCREATE(CNameForm)
public:
    CNameForm() : CFormView(IDD_FORM) {}
    CString m_name = L"Zoe";

protected:
    // One line serves both directions: the exchange object decides whether m_name fills the
    // control or the control's text replaces m_name.
    void DoDataExchange(CDataExchange* dx) override { DDX_Text(dx, IDC_NAME, m_name); }
};
IMPLEMENT_DYNCREATE(CNameForm, CFormView)

}  // namespace

TEST(FormView, ItsTemplatesControlsFillTheViewAndTakeItsData)
{
    CUiTestApp::EnsureStarted();
    auto* frame = new CFrameWnd;
    CCreateContext context;
    // The frame creates the view itself from this runtime class, which is why CNameForm needs
    // dynamic creation and a constructor without arguments.
    context.m_pNewViewClass = RUNTIME_CLASS(CNameForm);
    ASSERT_TRUE(frame->Create(nullptr, L"form", WS_OVERLAPPEDWINDOW, CRect(0, 0, 300, 200), nullptr, nullptr, 0,
                              &context));
    auto* form = dynamic_cast<CNameForm*>(frame->GetDescendantWindow(AFX_IDW_PANE_FIRST, TRUE));
    ASSERT_NE(nullptr, form);
    EXPECT_NE(0u, form->GetStyle() & WS_CHILD);
    EXPECT_GT(form->m_sizeTemplate.cx, 0);
    frame->InitialUpdateFrame(nullptr, FALSE);
    // The initial update is what copies "Zoe" from m_name into the edit box.
    frame->SendMessageToDescendants(WM_INITIALUPDATE, 0, 0, TRUE, TRUE);
    CString text;
    form->GetDlgItemText(IDC_NAME, text);
    EXPECT_EQ(CString(L"Zoe"), text);
    form->SetDlgItemText(IDC_NAME, L"Max");
    // TRUE means from controls to members; until this call m_name still holds "Zoe".
    ASSERT_TRUE(form->UpdateData(TRUE));
    EXPECT_EQ(CString(L"Max"), form->m_name);
    // The pane fills the frame's client area.
    CRect client, pane;
    frame->GetClientRect(&client);
    form->GetWindowRect(&pane);
    // GetWindowRect answers in screen coordinates, so the pane must be converted before it can
    // equal a client rectangle.
    frame->ScreenToClient(&pane);
    EXPECT_EQ(client, pane);
    frame->DestroyWindow();
}
