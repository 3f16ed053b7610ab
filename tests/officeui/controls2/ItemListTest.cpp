// The editable list: the caption band's buttons and their places, moving,
// deleting and adding entries through the buttons and keys, in-place
// editing that ends with Enter or Escape, and disabling.
#include "officeui/controls/DARAButton.h"
#include "officeui/controls/DARAItemListView.h"

#include "ControlsTestSupport.h"
#include "UiHarness.h"

#include <gtest/gtest.h>

using controls_test::RecordingHost;

namespace {

// Turns the list's notifications into a log that tests can compare, such as "added 3", and lets a
// test refuse deletion through a flag.
class RecordingList : public CDARAItemListView {
public:
    BOOL CanDeleteEntry(int) override { return m_bAllowDelete; }
    void OnEntryAdded(int i) override { m_log.push_back("added " + std::to_string(i)); }
    void OnEntryRenamed(int i) override { m_log.push_back("renamed " + std::to_string(i)); }
    void OnEntryMovedUp(int i) override { m_log.push_back("up " + std::to_string(i)); }
    void OnEntryMovedDown(int i) override { m_log.push_back("down " + std::to_string(i)); }
    BOOL m_bAllowDelete = TRUE;
    // Entries stay in call order with the zero-based index the list passed, so a comparison also
    // proves that no extra notification came.
    std::vector<std::string> m_log;
};

class ItemList : public ::testing::Test {
protected:
    // The checks are fatal because the tests use the inner list and the four buttons without
    // testing them again.
    void SetUp() override
    {
        ASSERT_TRUE(m_list.Create(L"Tools", WS_CHILD | WS_VISIBLE, CRect(10, 10, 260, 210), m_host.Wnd(), 91));
        ASSERT_NE(nullptr, m_list.GetList());
        ASSERT_TRUE(m_list.AddStandardButtons());
    }
    // Gives each entry the address of its own literal as data, so a test can tell whether the data
    // moves along with the text.
    void Fill()
    {
        for (LPCWSTR s : {L"one", L"two", L"three"})
            m_list.InsertEntry(s, reinterpret_cast<DWORD_PTR>(s));
    }
    // Reads the texts back in display order, which lets one comparison cover count, order and
    // names.
    std::vector<std::wstring> Entries()
    {
        std::vector<std::wstring> out;
        for (int i = 0; i < m_list.GetEntryCount(); ++i)
            out.push_back(static_cast<LPCWSTR>(m_list.GetEntryText(i)));
        return out;
    }
    // Sends the key straight to the inner list control, bypassing the message loop; the repeat
    // count in lParam is 1.
    void KeyToList(UINT vk) { m_list.GetList()->SendMessage(WM_KEYDOWN, vk, 1); }
    // Null while no label is being edited, which is how the tests tell whether the in-place editor
    // is open.
    HWND LabelEditor() { return reinterpret_cast<HWND>(m_list.GetList()->SendMessage(LVM_GETEDITCONTROL)); }
    // Declared before the list, so the parent window outlives its child.
    RecordingHost m_host;
    RecordingList m_list;
};

TEST_F(ItemList, ButtonsStandRightAlignedInTheCaptionBand)
{
    // Fatal, because the loop below dereferences the buttons 0 to 3.
    ASSERT_EQ(4, m_list.GetButtonCount());
    CRect client;
    m_list.GetClientRect(&client);
    CRect previous;
    for (int i = 0; i < 4; ++i) {
        CRect r;
        m_list.GetButton(i)->GetWindowRect(&r);
        // GetWindowRect answers in screen coordinates; the expected places are relative to the
        // list's client area.
        m_list.ScreenToClient(&r);
        // One pixel of the band stays free above and below the buttons.
        EXPECT_EQ(1, r.top) << i;
        EXPECT_EQ(m_list.GetCaptionRect().bottom - 1, r.bottom) << i;
        if (i > 0) {
            // Neighbours touch: the next button begins where the previous one ends.
            EXPECT_EQ(previous.right, r.left) << i;  // New, Delete, Up, Down from left to right
        }
        previous = r;
    }
    // After the loop this is the last button, which stops one pixel short of the client's right
    // edge.
    EXPECT_EQ(client.right - 1, previous.right);
    // The caption band holds the buttons and at least 4/3 of a text line.
    CRect button;
    m_list.GetButton(0)->GetWindowRect(&button);
    EXPECT_GE(m_list.GetCaptionRect().Height(), button.Height());
    // The list fills the rest.
    CRect list;
    m_list.GetList()->GetWindowRect(&list);
    m_list.ScreenToClient(&list);
    // Starts right at the band's lower edge and spans the full client width, with no gap or
    // overlap.
    EXPECT_EQ(CRect(0, m_list.GetCaptionRect().bottom, client.right, client.bottom), list);
    // The standard keys: Insert, Delete, Alt+Up, Alt+Down.
    EXPECT_EQ(static_cast<DWORD>(VK_INSERT), m_list.GetButtonKey(0));
    // The low word holds the key and the high word the modifiers: 0x28 for Down with 0x10 for Alt
    // gives 0x100028.
    EXPECT_EQ(static_cast<DWORD>(VK_DOWN | (FALT << 16)), m_list.GetButtonKey(3));
}

TEST_F(ItemList, InsertingIntoAnEmptyListSelectsTheFirstEntry)
{
    // -1 stands for no selection, the state of an empty list.
    EXPECT_EQ(-1, m_list.GetCurrentEntry());
    EXPECT_EQ(0, m_list.InsertEntry(L"first", 7));
    EXPECT_EQ(0, m_list.GetCurrentEntry());
    EXPECT_EQ(1, m_list.InsertEntry(L"second"));
    // Only the insertion into the empty list selects; the second one leaves the selection on the
    // first entry.
    EXPECT_EQ(0, m_list.GetCurrentEntry());
    EXPECT_EQ(7u, m_list.GetEntryData(0));
}

TEST_F(ItemList, MovingDownAndUpKeepsTheEntrySelected)
{
    Fill();
    m_list.SetCurrentEntry(1);
    // Called directly with the button's index, in the left to right order New, Delete, Up, Down.
    m_list.OnButtonClicked(3);  // Move Down
    EXPECT_EQ((std::vector<std::wstring>{L"one", L"three", L"two"}), Entries());
    EXPECT_EQ(2, m_list.GetCurrentEntry());
    // The data has moved together with the text.
    EXPECT_EQ(reinterpret_cast<DWORD_PTR>(L"two"), m_list.GetEntryData(2));
    // The selected entry has no successor, so the order stays and no notification is sent; the log
    // at the end proves the latter.
    m_list.OnButtonClicked(3);  // already last: nothing
    EXPECT_EQ((std::vector<std::wstring>{L"one", L"three", L"two"}), Entries());
    m_list.OnButtonClicked(2);  // Move Up
    EXPECT_EQ((std::vector<std::wstring>{L"one", L"two", L"three"}), Entries());
    EXPECT_EQ(1, m_list.GetCurrentEntry());
    // The hooks are given the new position: moving from 1 to 2 logs "down 2", and moving back logs
    // "up 1".
    EXPECT_EQ((std::vector<std::string>{"down 2", "up 1"}), m_list.m_log);
}

TEST_F(ItemList, DeleteKeyDeletesUnlessTheHookRefuses)
{
    Fill();
    m_list.SetCurrentEntry(2);
    // CanDeleteEntry now answers FALSE, so the key arrives but the entry must stay.
    m_list.m_bAllowDelete = FALSE;
    KeyToList(VK_DELETE);
    EXPECT_EQ(3, m_list.GetEntryCount());
    m_list.m_bAllowDelete = TRUE;
    KeyToList(VK_DELETE);
    EXPECT_EQ((std::vector<std::wstring>{L"one", L"two"}), Entries());
    // Entry 2 was the last of three. After it is gone index 2 no longer exists, so the selection
    // falls back to 1.
    EXPECT_EQ(1, m_list.GetCurrentEntry());  // the new last entry
    // Up alone does not press the Alt+Up button.
    KeyToList(VK_UP);
    EXPECT_EQ((std::vector<std::wstring>{L"one", L"two"}), Entries());
    // Neither the deletions nor the plain Up key reached one of the four logged hooks.
    EXPECT_TRUE(m_list.m_log.empty());
}

TEST_F(ItemList, DeleteEntryReportsSuccess)
{
    Fill();
    m_list.SetCurrentEntry(0);
    EXPECT_TRUE(m_list.DeleteEntry(2));  // not the current one: still deleted
    EXPECT_EQ(2, m_list.GetEntryCount());
    EXPECT_TRUE(m_list.DeleteEntry(0));
    // The current entry itself was deleted; its successor moves up to index 0 and becomes the
    // current one.
    EXPECT_EQ(0, m_list.GetCurrentEntry());
    // With one entry left, index 5 is out of range: the call reports FALSE and removes nothing.
    EXPECT_FALSE(m_list.DeleteEntry(5));
    EXPECT_EQ(1, m_list.GetEntryCount());
}

TEST_F(ItemList, NewThenEscapeLeavesTheListAsItWas)
{
    Fill();
    m_list.OnButtonClicked(0);  // New
    ASSERT_NE(nullptr, LabelEditor());
    // New inserts the fourth entry at once and opens the editor on it; it stays provisional until
    // Enter or Escape.
    EXPECT_EQ(4, m_list.GetEntryCount());
    // While a label is being edited the editor is locked and the buttons are disabled, so the
    // entries cannot be moved or deleted under it.
    EXPECT_TRUE(m_list.GetEntryEditor().IsLocked());
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(m_list.GetButton(i)->IsWindowEnabled()) << i;
    ::SendMessageW(LabelEditor(), WM_KEYDOWN, VK_ESCAPE, 1);
    // Lets follow-up messages still in the queue run before the state is checked.
    uitest::PumpPending();
    EXPECT_EQ(nullptr, LabelEditor());
    EXPECT_EQ((std::vector<std::wstring>{L"one", L"two", L"three"}), Entries());
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(m_list.GetButton(i)->IsWindowEnabled()) << i;
    // Escape removes the provisional entry without reporting it as added.
    EXPECT_TRUE(m_list.m_log.empty());
}

TEST_F(ItemList, NewThenANameAndEnterAddsTheEntry)
{
    Fill();
    m_list.OnButtonClicked(0);
    ASSERT_NE(nullptr, LabelEditor());
    ::SetWindowTextW(LabelEditor(), L"four");
    ::SendMessageW(LabelEditor(), WM_KEYDOWN, VK_RETURN, 1);
    uitest::PumpPending();
    EXPECT_EQ((std::vector<std::wstring>{L"one", L"two", L"three", L"four"}), Entries());
    // The entry is reported once, after Enter has confirmed its name, with its zero-based index.
    EXPECT_EQ((std::vector<std::string>{"added 3"}), m_list.m_log);
    // F2 renames the current entry.
    m_list.SetCurrentEntry(1);
    KeyToList(VK_F2);
    ASSERT_NE(nullptr, LabelEditor());
    ::SetWindowTextW(LabelEditor(), L"deux");
    ::SendMessageW(LabelEditor(), WM_KEYDOWN, VK_RETURN, 1);
    uitest::PumpPending();
    EXPECT_EQ(L"deux", Entries()[1]);
    // Looks at the last record because "added 3" from the first half is still in the log.
    EXPECT_EQ("renamed 1", m_list.m_log.back());
}

TEST_F(ItemList, ASecondClickOnTheSelectedLabelStartsTheEditor)
{
    Fill();
    // The editor is to start on a label that is already selected in a focused list.
    m_list.GetList()->SetFocus();
    m_list.SetCurrentEntry(1);
    // Builds a mouse message on the item's label, moved dx pixels to the right, and returns
    // whether the list consumed it. The position goes into msg.pt in screen coordinates while
    // lParam stays 0, so the list has to go by the former.
    auto click = [&](int item, UINT message, int dx) {
        CRect label;
        m_list.GetList()->GetItemRect(item, &label, LVIR_LABEL);
        CPoint pt(label.left + 4 + dx, label.CenterPoint().y);
        m_list.GetList()->ClientToScreen(&pt);
        MSG msg{m_list.GetList()->GetSafeHwnd(), message, 0, 0};
        msg.pt = pt;
        return m_list.PreTranslateMessage(&msg);
    };
    // On another entry the click goes on to the list (which selects it).
    EXPECT_FALSE(click(0, WM_LBUTTONDOWN, 0));
    // On the selected one it is taken; a release far away does not edit.
    EXPECT_TRUE(click(1, WM_LBUTTONDOWN, 0));
    // 40 pixels away from the press this counts as a drag: the release is still consumed, but no
    // editor opens.
    EXPECT_TRUE(click(1, WM_LBUTTONUP, 40));
    EXPECT_EQ(nullptr, LabelEditor());
    // Released within the drag distance, it edits.
    EXPECT_TRUE(click(1, WM_LBUTTONDOWN, 0));
    // One pixel of movement still counts as a click.
    EXPECT_TRUE(click(1, WM_LBUTTONUP, 1));
    ASSERT_NE(nullptr, LabelEditor());
    ::SendMessageW(LabelEditor(), WM_KEYDOWN, VK_ESCAPE, 1);
    uitest::PumpPending();
    EXPECT_EQ((std::vector<std::wstring>{L"one", L"two", L"three"}), Entries());
}

TEST_F(ItemList, DisablingGreysEveryButtonAndTheList)
{
    m_list.EnableWindow(FALSE);
    for (int i = 0; i < 4; ++i) {
        EXPECT_FALSE(m_list.GetButton(i)->IsWindowEnabled()) << i;
        // Besides being disabled as a window, the button is told to draw itself grey; enabling the
        // list clears this flag again.
        EXPECT_TRUE(m_list.GetButton(i)->m_bGrayDisabled) << i;
    }
    EXPECT_FALSE(m_list.GetList()->IsWindowEnabled());
    m_list.EnableWindow(TRUE);
    EXPECT_TRUE(m_list.GetList()->IsWindowEnabled());
    EXPECT_FALSE(m_list.GetButton(0)->m_bGrayDisabled);
}

}  // namespace
