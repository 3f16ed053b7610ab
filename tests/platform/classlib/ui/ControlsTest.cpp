// Control wrappers: the check list box's own behaviour, list and tree
// views, image lists drawn into memory, menus and tool hit tests.
#include "UiHarness.h"
#include "UiTestApp.h"
#include "UiTestIds.h"

#include <gtest/gtest.h>

namespace {

// A parent that records the commands of its children.
class CRecordingParent : public CWnd {
public:
    std::vector<std::pair<UINT, UINT>> m_commands;  // id, code
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        // Only a control's notification carries its window handle in lParam. Menu and accelerator
        // commands leave it zero and are not recorded.
        if (lParam)
            m_commands.emplace_back(LOWORD(wParam), HIWORD(wParam));
        // The base class still handles the command, so recording does not change how notifications
        // are routed.
        return CWnd::OnCommand(wParam, lParam);
    }
};

}  // namespace

TEST(Controls, CheckListBoxDrawsItsItemsWhenTheParentAsks)
{
    // The list asks its parent to draw each item; the parent hands the
    // request back to the list, which draws the box (with its mark when
    // checked) and the selection.
    CUiTestApp::EnsureStarted();
    CRecordingParent parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, L"parent", WS_POPUP | WS_VISIBLE, CRect(0, 0, 200, 200), nullptr, 0));
    CCheckListBox list;
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 180, 120), &parent, 78));
    list.AddString(L"");
    list.AddString(L"");
    // The check goes on item 0 and the selection on item 1, so the mark and the highlight fall on
    // different rows and each can be tested alone.
    list.SetCheck(0, 1);
    list.SetCurSel(1);
    // The canvas starts in a colour no system colour is likely to match, so a spot the list failed
    // to paint does not pass for its background.
    const COLORREF unpainted = RGB(1, 2, 3);
    uitest::DibCanvas canvas(180, 120, unpainted);
    // WM_PRINTCLIENT paints into the canvas's device context before SendMessage returns, so the
    // pixels below do not depend on a screen repaint.
    list.SendMessage(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(canvas.Dc()), PRF_CLIENT | PRF_ERASEBKGND);

    CRect checked, unchecked;
    list.GetItemRect(0, &checked);
    list.GetItemRect(1, &unchecked);
    EXPECT_GE(checked.Height(), list.CheckBoxRect(checked).Height());
    auto markPixels = [&](const CRect& item) {
        CRect inside = list.CheckBoxRect(item);
        // Cutting two pixels from each side leaves the outline of the box out of the count, so
        // only the mark inside it is measured.
        inside.DeflateRect(2, 2);
        return canvas.CountColor(inside, ::GetSysColor(COLOR_WINDOWTEXT));
    };
    // A lower bound is enough here. It shows that a mark was drawn without fixing its exact shape,
    // while the unchecked box must have no such pixel at all.
    EXPECT_GT(markPixels(checked), 4) << "the checked item's mark";
    EXPECT_EQ(markPixels(unchecked), 0);
    // Beside the box: the window colour, the selected item highlighted.
    EXPECT_EQ(canvas.Pixel(checked.right - 3, checked.CenterPoint().y), ::GetSysColor(COLOR_WINDOW));
    EXPECT_EQ(canvas.Pixel(unchecked.right - 3, unchecked.CenterPoint().y), ::GetSysColor(COLOR_HIGHLIGHT));
    parent.DestroyWindow();
}

TEST(Controls, CheckListBoxTogglesOnTheBoxAndKeepsItemDataApart)
{
    CUiTestApp::EnsureStarted();
    CRecordingParent parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, L"parent", WS_POPUP | WS_VISIBLE, CRect(0, 0, 200, 200), nullptr, 0));
    CCheckListBox list;
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL, CRect(0, 0, 180, 180), &parent, 77));
    // The two strings are already in alphabetical order, so the indexes 0 and 1 hold whether or
    // not the list sorts.
    EXPECT_EQ(0, list.AddString(L"alpha"));
    EXPECT_EQ(1, list.AddString(L"beta"));
    // The data is set before the item's box is clicked and read again after the toggle and after a
    // deletion, so the check state must not leak into the caller's value.
    list.SetItemData(1, 0xBEEF);
    list.SetCheck(0, 1);
    EXPECT_EQ(1, list.GetCheck(0));
    EXPECT_EQ(0, list.GetCheck(1));
    EXPECT_EQ(static_cast<DWORD_PTR>(0xBEEF), list.GetItemData(1)) << "the caller's data beside the check";

    // A click on the second item's box toggles it and tells the parent.
    CRect item;
    list.GetItemRect(1, &item);
    CPoint box = list.CheckBoxRect(item).CenterPoint();
    // The point is in client coordinates, like the rectangle from GetItemRect. The message is
    // handled before SendMessage returns, so its effects can be read at once.
    list.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(box.x, box.y));
    EXPECT_EQ(1, list.GetCheck(1));
    // A count of one also shows that the SetCheck call above sent no notification; only the click
    // did.
    ASSERT_EQ(1u, parent.m_commands.size());
    EXPECT_EQ(77u, parent.m_commands[0].first);
    EXPECT_EQ(static_cast<UINT>(CLBN_CHKCHANGE), parent.m_commands[0].second);
    // A click on the text selects without toggling.
    list.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(item.right - 5, box.y));
    // The previous click left this item checked, so a toggle here would show as 0.
    EXPECT_EQ(1, list.GetCheck(1));
    // A disabled item does not toggle.
    list.Enable(0, FALSE);
    // Item 0 was checked before it was disabled, so a toggle that ignored the disabled state would
    // turn 1 into 0.
    list.ToggleCheck(0);
    EXPECT_EQ(1, list.GetCheck(0));
    // "beta" moves from index 1 to index 0. Both items were checked, so it is the 0xBEEF data that
    // proves the state read below belongs to the right one.
    list.DeleteString(0);
    EXPECT_EQ(1, list.GetCheck(0)) << "the remaining item kept its state";
    EXPECT_EQ(static_cast<DWORD_PTR>(0xBEEF), list.GetItemData(0));
    parent.DestroyWindow();
}

TEST(Controls, ListAndTreeViewsKeepTheirItems)
{
    CUiTestApp::EnsureStarted();
    uitest::ScopedWindow host(CRect(0, 0, 300, 300), WS_POPUP);
    // The host object owns the window; this pointer is only looked up from its handle and is not
    // deleted here.
    CWnd* parent = CWnd::FromHandle(host);
    CListCtrl list;
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(0, 0, 290, 140), parent, 10));
    EXPECT_EQ(0, list.InsertColumn(0, L"Name", LVCFMT_LEFT, 100));
    EXPECT_EQ(1, list.InsertColumn(1, L"Size", LVCFMT_RIGHT, 60));
    for (int i = 0; i < 3; ++i) {
        int index = list.InsertItem(i, (L"item " + std::to_wstring(i)).c_str());
        // Row i gets the size i * 10 and the data 100 + i, so row 2 reads "20" and row 1 holds 101
        // below.
        list.SetItemText(index, 1, std::to_wstring(i * 10).c_str());
        list.SetItemData(index, 100 + i);
    }
    EXPECT_EQ(3, list.GetItemCount());
    EXPECT_EQ(CString(L"20"), list.GetItemText(2, 1));
    EXPECT_EQ(static_cast<DWORD_PTR>(101), list.GetItemData(1));
    // The check boxes must be switched on before SetCheck, because the control keeps a check as
    // one of the state images this style brings in.
    list.SetExtendedStyle(LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT);
    list.SetCheck(1);
    EXPECT_TRUE(list.GetCheck(1));
    EXPECT_FALSE(list.GetCheck(0));
    // Rows 0 and 2 are selected with a gap between them, so the walk below has to skip row 1 and
    // not just count upwards.
    list.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    list.SetItemState(2, LVIS_SELECTED, LVIS_SELECTED);
    std::vector<int> selected;
    // GetNextSelectedItem returns the current index and moves pos on; pos becomes null after the
    // last selected row and ends the loop.
    for (POSITION pos = list.GetFirstSelectedItemPosition(); pos;)
        selected.push_back(list.GetNextSelectedItem(pos));
    EXPECT_EQ((std::vector<int>{ 0, 2 }), selected);

    CTreeCtrl tree;
    ASSERT_TRUE(tree.Create(WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS, CRect(0, 150, 290, 290), parent, 11));
    HTREEITEM root = tree.InsertItem(L"Mailbox");
    HTREEITEM inbox = tree.InsertItem(L"Inbox", root);
    HTREEITEM sent = tree.InsertItem(L"Sent", root);
    tree.SetItemData(sent, 42);
    EXPECT_EQ(root, tree.GetRootItem());
    EXPECT_EQ(inbox, tree.GetChildItem(root));
    EXPECT_EQ(sent, tree.GetNextSiblingItem(inbox));
    EXPECT_EQ(root, tree.GetParentItem(sent));
    EXPECT_EQ(CString(L"Sent"), tree.GetItemText(sent));
    EXPECT_EQ(static_cast<DWORD_PTR>(42), tree.GetItemData(sent));
    EXPECT_TRUE(tree.ItemHasChildren(root) || tree.GetChildItem(root) != nullptr);
    EXPECT_TRUE(tree.SelectItem(sent));
    EXPECT_EQ(sent, tree.GetSelectedItem());
    // The count covers every level of the tree: the root and its two children.
    EXPECT_EQ(3u, tree.GetCount());
    tree.DeleteItem(inbox);
    EXPECT_EQ(sent, tree.GetChildItem(root));
}

TEST(Controls, ImageListDrawsItsMaskedImages)
{
    CUiTestApp::EnsureStarted();
    CImageList images;
    ASSERT_TRUE(images.Create(8, 8, ILC_COLOR32 | ILC_MASK, 2, 2));
    // Two images in one strip: red, and blue with a magenta (masked) corner.
    uitest::DibCanvas strip(16, 8, RGB(255, 0, 0));
    ::SetPixel(strip.Dc(), 8, 0, RGB(0, 0, 255));
    CDC stripDc;
    // The wrapper only borrows the canvas's device context. Without the Detach further down, its
    // destructor would delete a context it does not own.
    stripDc.Attach(strip.Dc());
    stripDc.FillSolidRect(CRect(8, 0, 16, 8), RGB(0, 0, 255));
    // Each image is 8 pixels wide, so x = 8 in the strip is x = 0 of image 1, and this 2 x 2 block
    // becomes that image's top left corner.
    stripDc.FillSolidRect(CRect(8, 0, 10, 2), RGB(255, 0, 255));
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&stripDc, 16, 8));
    CDC copy;
    copy.CreateCompatibleDC(&stripDc);
    CBitmap* old = copy.SelectObject(&bitmap);
    copy.BitBlt(0, 0, 16, 8, &stripDc, 0, 0, SRCCOPY);
    // The bitmap has to leave this device context before the image list uses it, since GDI allows
    // a bitmap in only one context at a time.
    copy.SelectObject(old);
    stripDc.Detach();
    // Add returns the index of the first new image. The 16 pixel strip is cut into two images of
    // 8, and magenta pixels become transparent.
    EXPECT_EQ(0, images.Add(&bitmap, RGB(255, 0, 255)));
    EXPECT_EQ(2, images.GetImageCount());

    uitest::DibCanvas target(20, 10, RGB(0, 255, 0));
    CDC dc;
    dc.Attach(target.Dc());
    // Image 1 covers x 10 to 17 and y 1 to 8. Pixel (15, 6) is therefore its blue point (5, 5),
    // (10, 1) its masked corner, and (5, 5) lies to its left.
    ASSERT_TRUE(images.Draw(&dc, 1, CPoint(10, 1), ILD_NORMAL));
    dc.Detach();
    EXPECT_EQ(RGB(0, 0, 255), target.Pixel(15, 6));
    EXPECT_EQ(RGB(0, 255, 0), target.Pixel(10, 1)) << "the masked corner shows what was there";
    EXPECT_EQ(RGB(0, 255, 0), target.Pixel(5, 5)) << "only the image's own rectangle";
    HICON icon = images.ExtractIcon(0);
    EXPECT_NE(nullptr, icon);
    ::DestroyIcon(icon);
}

TEST(Controls, MenusFromResourcesAndTheirTemporaryWrappers)
{
    CUiTestApp::EnsureStarted();
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(IDR_TESTFRAME));
    // Loading attached the handle to this object, so the lookup returns the object itself and no
    // new wrapper.
    EXPECT_EQ(&menu, CMenu::FromHandle(menu.m_hMenu));
    CMenu* file = menu.GetSubMenu(0);
    ASSERT_NE(nullptr, file);
    EXPECT_EQ(nullptr, CMenu::FromHandlePermanent(file->m_hMenu)) << "a wrapper for this thread";
    CString text;
    file->GetMenuString(ID_FILE_OPEN, text, MF_BYCOMMAND);
    EXPECT_EQ(CString(L"&Open..."), text);
    EXPECT_EQ(static_cast<UINT>(ID_FILE_NEW), file->GetMenuItemID(0));
    // EnableMenuItem returns the earlier state. MF_ENABLED is zero, so a masked result of zero
    // means the item was not yet grayed; the next line sees the new state.
    EXPECT_EQ(static_cast<UINT>(MF_ENABLED), file->EnableMenuItem(ID_FILE_NEW, MF_GRAYED) & MF_GRAYED);
    EXPECT_NE(0u, file->GetMenuState(ID_FILE_NEW, MF_BYCOMMAND) & MF_GRAYED);
    // After Detach the object no longer owns the menu, so the test has to destroy the handle
    // itself.
    HMENU handle = menu.Detach();
    EXPECT_EQ(nullptr, CMenu::FromHandlePermanent(handle));
    EXPECT_TRUE(::DestroyMenu(handle));
}

TEST(Controls, ToolHitTestNamesTheChildUnderThePoint)
{
    CUiTestApp::EnsureStarted();
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, L"tips", WS_POPUP | WS_VISIBLE, CRect(0, 0, 200, 100), nullptr, 0));
    CButton button;
    ASSERT_TRUE(button.Create(L"go", WS_CHILD | WS_VISIBLE, CRect(10, 10, 60, 40), &parent, 55));
    TOOLINFOW ti{};
    ti.cbSize = sizeof ti;
    // The point lies inside the button's rectangle (10, 10)-(60, 40), so its control id comes
    // back. The later point (150, 80) is over no child and gives -1.
    EXPECT_EQ(55, parent.OnToolHitTest(CPoint(20, 20), &ti));
    EXPECT_EQ(parent.m_hWnd, ti.hwnd);
    // With TTF_IDISHWND set, uId holds the child's window handle and not its control id.
    EXPECT_EQ(reinterpret_cast<UINT_PTR>(button.m_hWnd), ti.uId);
    EXPECT_NE(0u, ti.uFlags & TTF_IDISHWND);
    EXPECT_EQ(LPSTR_TEXTCALLBACKW, ti.lpszText);
    EXPECT_EQ(-1, parent.OnToolHitTest(CPoint(150, 80), &ti));

    CToolTipCtrl tips;
    ASSERT_TRUE(tips.Create(&parent));
    EXPECT_TRUE(tips.AddTool(&button, L"Starts it"));
    EXPECT_EQ(1, tips.GetToolCount());
    CString tip;
    tips.GetText(tip, &button);
    EXPECT_EQ(CString(L"Starts it"), tip);
    // The tool is found by its window, so this replaces the text of the existing entry and adds no
    // second one.
    tips.UpdateTipText(L"Goes", &button);
    tips.GetText(tip, &button);
    EXPECT_EQ(CString(L"Goes"), tip);
    tips.DelTool(&button);
    EXPECT_EQ(0, tips.GetToolCount());
    tips.DestroyWindow();
    parent.DestroyWindow();
}
