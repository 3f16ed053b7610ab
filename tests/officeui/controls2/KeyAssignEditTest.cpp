// The key entry box and the key-name formatter: a pressed accelerator is
// recorded and shown, repeats keep it, a fresh key starts over, Tab and
// Escape reset it, and the key that brought the focus in is not recorded.
#include "officeui/controls/DARAKeyAssignEdit.h"

#include "ControlsTestSupport.h"

#include <gtest/gtest.h>

using controls_test::RecordingHost;

namespace {

TEST(KeyHelper, FormatTable)
{
    // Rows without FVIRTKEY hold a character code instead of a virtual key, so 'x' keeps its lower
    // case, and character 27 yields no text.
    struct Case {
        BYTE fVirt;
        WORD key;
        LPCWSTR text;
    } const cases[] = {
        {FVIRTKEY | FCONTROL | FSHIFT, VK_F2, L"Ctrl+Shift+F2"},
        {FVIRTKEY | FALT, VK_F4, L"Alt+F4"},
        {FVIRTKEY, VK_PAUSE, L"Pause"},
        {FVIRTKEY | FCONTROL, 'S', L"Ctrl+S"},
        {FVIRTKEY, VK_DELETE, L"Delete"},
        {FCONTROL, 'x', L"Ctrl+x"},
        {0, 27, L""},
    };
    for (const Case& c : cases) {
        ACCEL accel{c.fVirt, c.key, 0};
        CDARAKeyHelper helper(&accel);
        // Starts with a leftover text to show that Format replaces the string rather than
        // appending to it.
        CString text = L"old";
        helper.Format(text);
        // The pointer difference is the index of the failing row in the table.
        EXPECT_EQ(CString(c.text), text) << (&c - cases);
    }
    // Without an accelerator there is nothing to name, and the old text must still be cleared.
    CDARAKeyHelper none;
    CString text = L"old";
    none.Format(text);
    EXPECT_TRUE(text.IsEmpty());
}

class KeyBox : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_box.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(10, 10, 200, 32), m_host.Wnd(), 81));
    }
    // Feeds one key message to the box the way a message loop would and returns whether the box
    // consumed it.
    BOOL Key(UINT msg, UINT vk, bool repeat = false)
    {
        // Bit 30 of lParam says that the key was already down, which marks an auto-repeat; the low
        // word is the repeat count of 1.
        MSG m{m_box.GetSafeHwnd(), msg, vk, repeat ? 0x40000001 : 1};
        return m_box.PreTranslateMessage(&m);
    }
    CString Text()
    {
        CString text;
        m_box.GetWindowText(text);
        return text;
    }
    // A click arms the box, so that the keys that follow are recorded.
    void Click()
    {
        MSG m{m_box.GetSafeHwnd(), WM_LBUTTONDOWN, MK_LBUTTON, 0};
        EXPECT_TRUE(m_box.PreTranslateMessage(&m));
    }
    RecordingHost m_host;
    CDARAKeyAssignEdit m_box;
};

TEST_F(KeyBox, ClickThenCtrlShiftF2IsRecordedAndKept)
{
    Click();
    EXPECT_TRUE(m_box.IsArmed());
    EXPECT_TRUE(Key(WM_KEYDOWN, VK_CONTROL));
    // While only modifiers are down the text ends with an open plus sign and the entry is not yet
    // complete.
    EXPECT_EQ(CString(L"Ctrl+"), Text());
    EXPECT_TRUE(Key(WM_KEYDOWN, VK_SHIFT));
    EXPECT_TRUE(Key(WM_KEYDOWN, VK_F2));
    // The first key that is not a modifier completes the entry.
    EXPECT_TRUE(m_box.m_bKeyComplete);
    EXPECT_EQ(CString(L"Ctrl+Shift+F2"), Text());
    EXPECT_EQ(FVIRTKEY | FCONTROL | FSHIFT, m_box.m_keyAccel.fVirt);
    EXPECT_EQ(VK_F2, m_box.m_keyAccel.key);
    // Releasing the keys leaves it.
    for (UINT vk : {VK_F2, VK_SHIFT, VK_CONTROL})
        EXPECT_TRUE(Key(WM_KEYUP, vk));
    EXPECT_EQ(CString(L"Ctrl+Shift+F2"), Text());
    EXPECT_EQ(FVIRTKEY | FCONTROL | FSHIFT, m_box.m_keyAccel.fVirt);
}

TEST_F(KeyBox, RepeatsKeepTheKeyAndAFreshKeyStartsOver)
{
    Click();
    Key(WM_KEYDOWN, VK_CONTROL);
    Key(WM_KEYDOWN, 'K');
    ASSERT_EQ(CString(L"Ctrl+K"), Text());
    // If the repeat were taken for a fresh press, it would start the entry over.
    Key(WM_KEYDOWN, 'K', true);  // auto-repeat
    EXPECT_EQ(CString(L"Ctrl+K"), Text());
    EXPECT_TRUE(m_box.m_bKeyComplete);
    Key(WM_KEYUP, 'K');
    Key(WM_KEYUP, VK_CONTROL);
    // A fresh press after a completed entry discards it. Ctrl was released, so the result is plain
    // F5 and the Ctrl flag is gone.
    Key(WM_KEYDOWN, VK_F5);
    EXPECT_EQ(CString(L"F5"), Text());
    EXPECT_EQ(FVIRTKEY, m_box.m_keyAccel.fVirt);
}

TEST_F(KeyBox, TabAndEscapeResetTheBox)
{
    Click();
    // FALSE leaves the message to the dialog, so Tab can still move the focus.
    EXPECT_FALSE(Key(WM_KEYDOWN, VK_TAB));  // on to the dialog
    EXPECT_TRUE(Text().IsEmpty());
    EXPECT_FALSE(m_box.m_bKeyComplete);
    Key(WM_KEYDOWN, VK_CONTROL);
    Key(WM_KEYDOWN, 'Q');
    Key(WM_KEYUP, 'Q');
    Key(WM_KEYUP, VK_CONTROL);
    // Unlike Tab, Escape is consumed by the box.
    EXPECT_TRUE(Key(WM_KEYDOWN, VK_ESCAPE));
    EXPECT_TRUE(Text().IsEmpty());
    // Even FVIRTKEY is cleared, so no half-filled accelerator remains.
    EXPECT_EQ(0, m_box.m_keyAccel.fVirt);
}

TEST_F(KeyBox, TheKeyThatBroughtTheFocusInIsNotRecorded)
{
    m_box.SetFocus();
    // The press went to the previously focused control, so the box sees just the release. It
    // consumes that without showing a name.
    EXPECT_TRUE(Key(WM_KEYUP, VK_TAB));  // the release of the Tab that moved the focus
    EXPECT_TRUE(Text().IsEmpty());
    // Armed without a click, since the focus came in by other means.
    EXPECT_TRUE(m_box.IsArmed());
    Key(WM_KEYDOWN, VK_INSERT);
    EXPECT_EQ(CString(L"Insert"), Text());
    // Losing the focus disarms the box.
    ::SetFocus(m_host.Get());
    EXPECT_FALSE(m_box.IsArmed());
    // Reset also clears a recorded key while the box is disarmed.
    m_box.Reset();
    EXPECT_TRUE(Text().IsEmpty());
    EXPECT_FALSE(m_box.m_bKeyComplete);
}

}  // namespace
