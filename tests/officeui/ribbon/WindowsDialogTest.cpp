// The windows dialog of an MDI frame, driven by messages: which children it
// lists, which buttons the selection allows, and closing, cascading and
// activating the selected windows.
#include "RibbonFixtures.h"

#include "UiHarness.h"
#include "officeui/frames/DARAMDIChildWnd.h"
#include "officeui/frames/DARAMDIFrameWnd.h"
#include "officeui/docking/DARADockManager.h"
#include "officeui/foundation/DARAGlobals.h"
#include "officeui/ribbon/DARAWindowsDialog.h"

#include <memory>
#include <vector>

namespace {

// Drives the windows dialog, and the ribbon's windows menu that lists the same children, by
// messages and direct calls on a real MDI frame. Child lets a test decide per window whether it is
// listed, is read-only or refuses to close. For the dialog, a test makes its children, sets the
// flags that decide the list and then calls Open; after that Select and Click send the
// notifications its controls would, so button states and windows can be checked as soon as they
// return.
class Child : public CDARAMDIChildWnd {
public:
    BOOL CanShowOnWindowsList() override { return m_bListed; }
    BOOL IsReadOnly() override { return m_bReadOnly; }
    BOOL m_bListed = TRUE;
    BOOL m_bReadOnly = FALSE;
    BOOL m_bRefuseClose = FALSE;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // Returning 0 without calling the base class leaves the window open, which is how a child
        // refuses to close.
        if (message == WM_CLOSE && m_bRefuseClose)
            return 0;
        return CDARAMDIChildWnd::WindowProc(message, wParam, lParam);
    }
};

class WindowsDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        frame = new CDARAMDIFrameWnd;  // deletes itself with its window
        ASSERT_TRUE(frame->Create(nullptr, L"mdi", WS_POPUP | WS_CLIPCHILDREN, CRect(40, 40, 640, 440)));
        frame->ShowWindow(SW_SHOWNOACTIVATE);
        frame->RecalcLayout();
    }
    // The dialog goes first, since its list holds handles of the frame's children. The bar, null
    // in tests without a ribbon, is deleted once the frame's window is gone.
    void TearDown() override
    {
        if (dialog && dialog->GetSafeHwnd())
            dialog->DestroyWindow();
        dialog.reset();
        if (frame && frame->GetSafeHwnd())
            frame->DestroyWindow();
        delete bar;
    }
    // The default style includes WS_SYSMENU; passing another style can make a child without a
    // system menu. Returns null if the window cannot be created.
    Child* MakeChild(LPCWSTR title, DWORD style = WS_OVERLAPPEDWINDOW)
    {
        auto* child = new Child;  // deletes itself with its window
        if (!child->Create(nullptr, title, WS_CHILD | WS_VISIBLE | style, CRect(10, 10, 210, 160), frame))
            return nullptr;
        children.push_back(child);
        return child;
    }
    void Open()
    {
        dialog = std::make_unique<CDARAWindowsDialog>(frame);
        ASSERT_TRUE(dialog->CreateModeless(frame));
    }
    // The list keeps a child's window handle as item data. Returns -1 for a child that is not
    // listed.
    int IndexOf(CWnd* child) const
    {
        for (int i = 0; i < dialog->m_wndList.GetCount(); ++i)
            if ((HWND)dialog->m_wndList.GetItemData(i) == child->GetSafeHwnd())
                return i;
        return -1;
    }
    // Replaces the selection. LB_SELITEMRANGEEX with the first index above the last deselects the
    // range, so three items are cleared with 2 to 0. Pass listed children only: SetSel takes the
    // -1 from IndexOf to mean all items. Selecting by message sends no LBN_SELCHANGE, so the
    // notification is sent by hand to have the buttons updated.
    void Select(std::initializer_list<CWnd*> selection)
    {
        CListBox& list = dialog->m_wndList;
        list.SendMessage(LB_SELITEMRANGEEX, list.GetCount() - 1, 0);
        for (CWnd* child : selection)
            list.SetSel(IndexOf(child), TRUE);
        dialog->SendMessage(WM_COMMAND, MAKEWPARAM(CDARAWindowsDialog::IdList, LBN_SELCHANGE),
                            (LPARAM)list.GetSafeHwnd());
    }
    // The command goes to the dialog and not to the button, so it arrives even when the button is
    // disabled.
    void Click(UINT id)
    {
        dialog->SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), (LPARAM)dialog->GetDlgItem(id)->GetSafeHwnd());
    }
    BOOL Enabled(UINT id) const { return dialog->GetDlgItem(id)->IsWindowEnabled(); }
    HWND Active() const { return frame->MDIGetActive() ? frame->MDIGetActive()->GetSafeHwnd() : nullptr; }

    CDARAMDIFrameWnd* frame = nullptr;
    CDARARibbonBar* bar = nullptr;
    std::vector<Child*> children;
    std::unique_ptr<CDARAWindowsDialog> dialog;
};

}  // namespace

TEST_F(WindowsDialogTest, ItListsTheChildrenThatAgreeAndSelectsTheActiveOne)
{
    Child* first = MakeChild(L"First");
    Child* hidden = MakeChild(L"Hidden");
    hidden->m_bListed = FALSE;
    Child* third = MakeChild(L"Third");
    ASSERT_TRUE(first && hidden && third);
    // Third is the newest child, so activating First shows that the selection follows the active
    // window and not the order of creation.
    frame->MDIActivate(first);
    Open();
    ASSERT_EQ(2, dialog->m_wndList.GetCount());
    EXPECT_EQ(-1, IndexOf(hidden));
    EXPECT_TRUE(dialog->m_bMDIActions);
    EXPECT_EQ(1, dialog->m_wndList.GetSelCount());
    // GetSel gives -1 for a bad index, which would pass as true; only a value above 0 means
    // selected.
    EXPECT_GT(dialog->m_wndList.GetSel(IndexOf(first)), 0);
    EXPECT_TRUE(Enabled(CDARAWindowsDialog::IdActivate));
    EXPECT_TRUE(Enabled(CDARAWindowsDialog::IdMinimize));
    EXPECT_FALSE(Enabled(CDARAWindowsDialog::IdCascade));
    Select({first, third});
    EXPECT_FALSE(Enabled(CDARAWindowsDialog::IdActivate));
    EXPECT_TRUE(Enabled(CDARAWindowsDialog::IdCascade));
    EXPECT_TRUE(Enabled(CDARAWindowsDialog::IdTileHorz));
    EXPECT_TRUE(Enabled(CDARAWindowsDialog::IdTileVert));
}

TEST_F(WindowsDialogTest, AChildWithoutSystemMenuStopsArrangingTheList)
{
    Child* a = MakeChild(L"A");
    // Without WS_SYSMENU the child has no system menu. It need not be selected to matter: its
    // presence in the list keeps Minimize off for A alone as well.
    Child* b = MakeChild(L"B", WS_CAPTION | WS_THICKFRAME);
    ASSERT_TRUE(a && b);
    Open();
    EXPECT_FALSE(dialog->m_bMDIActions);
    Select({a});
    EXPECT_FALSE(Enabled(CDARAWindowsDialog::IdMinimize));
    Select({a, b});
    EXPECT_FALSE(Enabled(CDARAWindowsDialog::IdCascade));
    EXPECT_FALSE(Enabled(CDARAWindowsDialog::IdTileVert));
}

TEST_F(WindowsDialogTest, CloseNeedsEverySelectedWindowAndSaveOneBeforeTheFirstThatCannotClose)
{
    // The list shows the newest child first.
    Child* plain = MakeChild(L"Plain");
    Child* stuck = MakeChild(L"Stuck");
    Child* readOnly = MakeChild(L"Read only");
    Child* locked = MakeChild(L"Locked");
    ASSERT_TRUE(plain && stuck && readOnly && locked);
    // A greyed Close in the system menu is what marks a window as unable to close. GetSystemMenu
    // with FALSE returns the window's own copy, so the other children keep theirs.
    for (Child* noClose : {stuck, locked})
        ::EnableMenuItem(::GetSystemMenu(noClose->GetSafeHwnd(), FALSE), SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);
    locked->m_bReadOnly = TRUE;
    readOnly->m_bReadOnly = TRUE;
    Open();
    ASSERT_LT(IndexOf(locked), IndexOf(readOnly));
    ASSERT_LT(IndexOf(readOnly), IndexOf(stuck));
    ASSERT_LT(IndexOf(stuck), IndexOf(plain));
    // Close needs every selected window to be closable; Save needs one that is not read-only,
    // looked for in list order up to and including the first that cannot close. With readOnly and
    // stuck, the walk passes readOnly, finds that stuck can be saved and ends there: Close is off,
    // Save on.
    const struct {
        std::initializer_list<CWnd*> selection;
        BOOL close, save;
    } cases[] = {
        {{}, FALSE, FALSE},
        {{plain}, TRUE, TRUE},
        {{readOnly}, TRUE, FALSE},
        {{locked}, FALSE, FALSE},
        {{readOnly, plain}, TRUE, TRUE},
        // The walk in list order ends after the first window that cannot
        // close: one that saves after it does not count.
        {{locked, plain}, FALSE, FALSE},
        {{readOnly, stuck}, FALSE, TRUE},
    };
    for (const auto& c : cases) {
        Select(c.selection);
        EXPECT_EQ(c.close, Enabled(CDARAWindowsDialog::IdClose)) << c.selection.size();
        EXPECT_EQ(c.save, Enabled(CDARAWindowsDialog::IdSave)) << c.selection.size();
    }
}

TEST_F(WindowsDialogTest, ClosingGoesUpTheListAndStopsAtAWindowThatRefuses)
{
    Child* first = MakeChild(L"One");
    Child* middle = MakeChild(L"Two");
    Child* last = MakeChild(L"Three");
    ASSERT_TRUE(first && middle && last);
    Open();
    // The middle item of the list refuses; the walk starts at the bottom.
    ASSERT_EQ(3, dialog->m_wndList.GetCount());
    const HWND top = (HWND)dialog->m_wndList.GetItemData(0);
    const HWND refusing = (HWND)dialog->m_wndList.GetItemData(1);
    const HWND bottom = (HWND)dialog->m_wndList.GetItemData(2);
    // FromHandlePermanent returns the object made by MakeChild, so the cast holds. The flag is
    // read when WM_CLOSE arrives, so it can be set after Open.
    static_cast<Child*>(CWnd::FromHandlePermanent(refusing))->m_bRefuseClose = TRUE;
    Select({first, middle, last});
    Click(CDARAWindowsDialog::IdClose);
    EXPECT_FALSE(::IsWindow(bottom));
    EXPECT_TRUE(::IsWindow(refusing));
    EXPECT_TRUE(::IsWindow(top));
    EXPECT_EQ(2, dialog->m_wndList.GetCount());
    EXPECT_EQ(1, dialog->m_wndList.GetSelCount());  // the active window, selected again
}

TEST_F(WindowsDialogTest, CascadeRestoresTheSelectedAndMinimisesTheOthers)
{
    std::vector<Child*> four;
    for (LPCWSTR title : {L"1", L"2", L"3", L"4"})
        four.push_back(MakeChild(title));
    Open();
    Select({four[2]});
    // With one window selected the button is disabled, but Click still delivers the command. The
    // selected window is left restored and the other three are minimised.
    Click(CDARAWindowsDialog::IdCascade);
    for (Child* child : four)
        EXPECT_EQ(child != four[2], child->IsIconic() != FALSE) << (LPCWSTR)[&] {
            CString title;
            child->GetWindowText(title);
            return title;
        }();
}

TEST_F(WindowsDialogTest, ActivateBringsTheSelectedWindowForwardAndEndsTheDialog)
{
    Child* first = MakeChild(L"First");
    Child* second = MakeChild(L"Second");
    ASSERT_TRUE(first && second);
    frame->MDIActivate(second);
    // Second is minimised and inactive before the dialog opens, so both its restoring and its
    // activation must come from the command.
    second->ShowWindow(SW_MINIMIZE);
    frame->MDIActivate(first);
    Open();
    Select({first, second});
    Click(CDARAWindowsDialog::IdActivate);  // two selected: nothing
    EXPECT_EQ(first->GetSafeHwnd(), Active());
    Select({second});
    Click(CDARAWindowsDialog::IdActivate);
    EXPECT_EQ(second->GetSafeHwnd(), Active());
    EXPECT_FALSE(second->IsIconic());
    EXPECT_FALSE(dialog->IsWindowVisible());
}

TEST_F(WindowsDialogTest, AWindowsMenuListsAtMostNineChildrenThenTheDialogCommand)
{
    frame->GetDockManager()->EnableDocking(CBRS_ALIGN_ANY);
    bar = new CDARARibbonBar(FALSE);
    ASSERT_TRUE(bar->Create(frame));
    frame->m_uiWindowsDlgMenuId = 7700;
    frame->m_strWindowsDlgMenuText = L"&Windows...";
    auto* windows = new CDARARibbonButton(0, L"Switch Windows");
    windows->m_bIsWindowsMenu = TRUE;
    windows->AddSubItem(new CDARARibbonButton(7701, L"New Window"));
    bar->AddCategory(L"View", 0, 0)->AddPanel(L"Window")->Add(windows);
    for (int i = 0; i < 12; ++i) {
        CString title;
        title.Format(L"Doc %d", i);
        ASSERT_NE(nullptr, MakeChild(title));
    }
    // The second child in window order is kept off the list.
    const HWND second = ::GetWindow(::GetWindow(frame->m_hWndMDIClient, GW_CHILD), GW_HWNDNEXT);
    static_cast<Child*>(CWnd::FromHandlePermanent(second))->m_bListed = FALSE;
    for (int opening = 0; opening < 2; ++opening) {
        // The second pass shows that filling again replaces the earlier items: the count stays 1 +
        // 1 + 8 + 1 = 11.
        windows->FillWindowsMenu();
        // The item, a separator, eight of the first nine windows, the dialog.
        ASSERT_EQ(11, windows->GetSubItemCount()) << opening;
        // The button's own New Window item is not counted: 11 - 1 = 10.
        EXPECT_EQ(10, windows->m_nWindowsMenuItems);
        EXPECT_EQ(7701u, windows->m_arSubItems[0]->GetID());
        EXPECT_TRUE(windows->m_arSubItems[1]->IsSeparator());
        EXPECT_STREQ(L"&1 ", (LPCTSTR)windows->m_arSubItems[2]->m_strText.Left(3));
        // Numbers count the windows walked, not those listed. The child kept off the list uses up
        // number 2, so the labels run 1, 3, 4 and on to 9, at indexes 2 to 9.
        EXPECT_STREQ(L"&3 ", (LPCTSTR)windows->m_arSubItems[3]->m_strText.Left(3));
        EXPECT_STREQ(L"&9 ", (LPCTSTR)windows->m_arSubItems[9]->m_strText.Left(3));
        EXPECT_EQ((DWORD_PTR)::GetWindow(frame->m_hWndMDIClient, GW_CHILD), windows->m_arSubItems[2]->m_dwData);
        EXPECT_EQ(7700u, windows->m_arSubItems[10]->GetID());
    }
}

TEST_F(WindowsDialogTest, AWindowsListItemRestoresAMinimisedChildAndActivatesIt)
{
    frame->GetDockManager()->EnableDocking(CBRS_ALIGN_ANY);
    bar = new CDARARibbonBar(FALSE);
    ASSERT_TRUE(bar->Create(frame));
    auto* windows = new CDARARibbonButton(0, L"Switch Windows");
    windows->m_bIsWindowsMenu = TRUE;
    bar->AddCategory(L"View", 0, 0)->AddPanel(L"Window")->Add(windows);
    for (BOOL withDelay : {FALSE, TRUE}) {
        SCOPED_TRACE(withDelay ? "posted" : "sent");
        Child* first = MakeChild(L"First");
        Child* second = MakeChild(L"Second");
        ASSERT_TRUE(first && second);
        first->ShowWindow(SW_MINIMIZE);
        frame->MDIActivate(second);
        ASSERT_TRUE(first->IsIconic());
        windows->FillWindowsMenu();
        CDARABaseRibbonElement* item = nullptr;
        for (INT_PTR i = 0; i < windows->GetSubItemCount(); ++i)
            if (windows->m_arSubItems[i]->m_dwData == (DWORD_PTR)first->GetSafeHwnd())
                item = windows->m_arSubItems[i];
        ASSERT_NE(nullptr, item);
        EXPECT_EQ(kWindowsListItemID, item->GetID());
        ASSERT_TRUE(item->NotifyCommand(withDelay));
        // No message is pumped before this check, so the restore must happen within the call even
        // when the command is posted. The activation may still wait in the queue, hence the
        // pumping for up to two seconds after it.
        EXPECT_FALSE(first->IsIconic()) << "restored at once";
        EXPECT_TRUE(uitest::PumpUntil([&] { return Active() == first->GetSafeHwnd(); }, 2000));
        // Both children are destroyed so that the next pass starts without them; the stored
        // pointers are then stale and are dropped.
        for (Child* child : {first, second})
            ::SendMessageW(frame->m_hWndMDIClient, WM_MDIDESTROY, (WPARAM)child->GetSafeHwnd(), 0);
        children.clear();
    }
}

TEST_F(WindowsDialogTest, ASelectedItemTakesTheLibrarysHighlightColours)
{
    Child* first = MakeChild(L"First");
    ASSERT_TRUE(first);
    Open();
    CDARAGlobals& g = DARAGlobals();
    const COLORREF saved = g.m_clrSelectionText;
    g.m_clrSelectionText = RGB(255, 0, 255);  // as a look's style may set it
    uitest::DibCanvas canvas(200, 20, RGB(1, 2, 3));
    DRAWITEMSTRUCT item{};
    item.CtlType = ODT_LISTBOX;
    item.CtlID = CDARAWindowsDialog::IdList;
    item.itemID = 0;
    item.itemAction = ODA_DRAWENTIRE;
    item.itemState = ODS_SELECTED;
    item.hwndItem = dialog->m_wndList.GetSafeHwnd();
    item.hDC = canvas.Dc();
    item.rcItem = CRect(0, 0, 200, 20);
    item.itemData = (ULONG_PTR)first->GetSafeHwnd();
    ::SelectObject(canvas.Dc(), DARAGlobals().m_fontRegular.GetSafeHandle());
    // The dialog owns the list, so WM_DRAWITEM goes to it. The hand-made structure has it draw
    // into the canvas, where pixels can be counted, instead of on the screen.
    dialog->SendMessage(WM_DRAWITEM, CDARAWindowsDialog::IdList, (LPARAM)&item);
    // Put back before the checks, as the globals are shared with other tests.
    g.m_clrSelectionText = saved;
    const CRect text(24, 0, 200, 20);  // right of the icon square
    EXPECT_GT(canvas.CountColor(text, RGB(255, 0, 255)), 0);
    EXPECT_EQ(0, canvas.CountColor(text, ::GetSysColor(COLOR_HIGHLIGHTTEXT)));
    EXPECT_GT(canvas.CountColor(text, g.m_clrSelection), 0);  // the highlight fill
}
