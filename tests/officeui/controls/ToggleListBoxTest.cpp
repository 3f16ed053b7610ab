// The check list box with locked items: the lock flags follow their items
// through inserts and deletes, locked check boxes refuse the mouse and the
// space bar, and the tooltip look record's defaults and readers.
#include "officeui/controls/DARAToggleListBox.h"
#include "officeui/controls/DARAToolTipParams.h"
#include "officeui/foundation/DARAVisualManager.h"

#include "UiHarness.h"
#include "tests/officeui/LookRestorer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Counts the check-change notifications the list sends its parent.
class NotifiedParent : public CWnd {
public:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        // The notification code arrives in the high word of wParam. The message is only counted
        // here and still goes on to CWnd, so the normal command handling is unchanged.
        if (HIWORD(wParam) == CLBN_CHKCHANGE)
            ++checkChanges;
        return CWnd::OnCommand(wParam, lParam);
    }
    int checkChanges = 0;
};

class ToggleList : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A failed ASSERT in SetUp keeps the test body from running, so the tests can rely on both
        // windows being there.
        ASSERT_TRUE(m_parent.CreateEx(0, AfxRegisterWndClass(0), L"host", WS_POPUP, CRect(0, 0, 300, 300), nullptr, 0));
        // LBS_HASSTRINGS makes the owner-drawn list keep its texts, which Flags() reads back.
        // Without LBS_SORT, AddString appends, so indexes follow the order of the calls.
        ASSERT_TRUE(m_list.Create(WS_CHILD | WS_VISIBLE | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_NOTIFY,
                                  CRect(0, 0, 200, 200), &m_parent, 11));
    }
    void TearDown() override
    {
        // The child goes first, because destroying the parent would destroy the list's window
        // along with it.
        m_list.DestroyWindow();
        m_parent.DestroyWindow();
    }
    // "A+" for an unlocked item A, "B-" for a locked one.
    std::string Flags()
    {
        std::string out;
        for (int i = 0; i < m_list.GetCount(); ++i) {
            CString text;
            m_list.GetText(i, text);
            // Only the first character is kept, narrowed to char, so items read through Flags()
            // need distinct one-letter names.
            out += static_cast<char>(text[0]);
            out += m_list.IsCheckEnabled(i) ? '+' : '-';
        }
        return out;
    }
    // Gives the centre of an item's check box in client coordinates, packed the way mouse messages
    // carry them in lParam.
    LPARAM CheckBoxPoint(int index)
    {
        CRect item;
        m_list.GetItemRect(index, &item);
        const CPoint centre = m_list.CheckBoxRect(item).CenterPoint();
        return MAKELPARAM(centre.x, centre.y);
    }
    LPARAM TextPoint(int index)
    {
        CRect item;
        m_list.GetItemRect(index, &item);
        // Ten pixels in from the right edge, at mid height, to land on the row but clear of its
        // check box.
        return MAKELPARAM(item.right - 10, item.CenterPoint().y);
    }
    NotifiedParent m_parent;
    CDARAToggleListBox m_list;
};

}  // namespace

TEST_F(ToggleList, FlagsMoveWithTheirItems)
{
    m_list.AddString(L"A");
    m_list.AddString(L"B");
    m_list.AddString(L"C");
    EXPECT_EQ("A+B+C+", Flags());
    m_list.EnableCheck(1, FALSE);
    EXPECT_EQ("A+B-C+", Flags());

    // An insert before the locked item must shift its flag: B moves from index 1 to 2 and stays
    // the only locked one.
    m_list.InsertString(0, L"D");
    EXPECT_EQ("D+A+B-C+", Flags());
    // The edge case is an insert exactly at the locked index. E takes index 2 unlocked, and B
    // carries its lock to 3.
    m_list.InsertString(2, L"E");
    EXPECT_EQ("D+A+E+B-C+", Flags());
    m_list.AddString(L"F");
    EXPECT_EQ("D+A+E+B-C+F+", Flags());
    // DeleteString returns the number of items left, here 6 - 1 = 5. Removing A at index 1 brings
    // B and its lock back from 3 to 2.
    EXPECT_EQ(5, m_list.DeleteString(1));
    EXPECT_EQ("D+E+B-C+F+", Flags());
    // Deleting what is not there changes nothing.
    EXPECT_EQ(-1, static_cast<int>(m_list.SendMessage(LB_DELETESTRING, 17, 0)));
    EXPECT_EQ("D+E+B-C+F+", Flags());
    // Now the locked item itself goes. C slides into index 2 and must not inherit B's lock.
    m_list.DeleteString(2);
    EXPECT_EQ("D+E+C+F+", Flags());

    m_list.ResetContent();
    EXPECT_EQ("", Flags());
    // G reuses index 0 after the reset and starts unlocked, like any new item.
    m_list.AddString(L"G");
    EXPECT_EQ("G+", Flags());
}

TEST_F(ToggleList, IndexesOutsideTheListAreIgnored)
{
    m_list.AddString(L"A");
    // With one item only index 0 is valid, so these are one below the range, one just past its end
    // and one far beyond. For such an index IsCheckEnabled answers FALSE, and the lock of A must
    // stay as it was.
    for (int index : {-1, 1, 1000}) {
        m_list.EnableCheck(index, FALSE);
        EXPECT_FALSE(m_list.IsCheckEnabled(index));
    }
    EXPECT_EQ("A+", Flags());
}

TEST_F(ToggleList, LockedCheckBoxRefusesMouseAndSpace)
{
    m_list.AddString(L"A");
    m_list.AddString(L"B");
    m_list.EnableCheck(1, FALSE);

    struct Case {
        const char* name;
        UINT message;
        int index;
        bool onBox;
        int checkAfter;
    };
    const Case cases[] = {
        {"click unlocked box", WM_LBUTTONDOWN, 0, true, 1},
        {"click locked box", WM_LBUTTONDOWN, 1, true, 0},
        {"double-click locked box", WM_LBUTTONDBLCLK, 1, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row starts unchecked, so checkAfter 1 means that the click toggled the box and 0
        // that it was refused.
        m_list.SetCheck(c.index, 0);
        m_list.SendMessage(c.message, MK_LBUTTON, c.onBox ? CheckBoxPoint(c.index) : TextPoint(c.index));
        // The button-up ends the mouse tracking that a list box begins on button-down, so one row
        // cannot disturb the next.
        m_list.SendMessage(WM_LBUTTONUP, 0, c.onBox ? CheckBoxPoint(c.index) : TextPoint(c.index));
        EXPECT_EQ(c.checkAfter, m_list.GetCheck(c.index));
    }

    // The text of a locked item still selects it.
    m_list.SetCurSel(0);
    m_list.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, TextPoint(1));
    m_list.SendMessage(WM_LBUTTONUP, 0, TextPoint(1));
    EXPECT_EQ(1, m_list.GetCurSel());
    EXPECT_EQ(0, m_list.GetCheck(1));

    // Space on the locked caret item is dropped; on an unlocked one it toggles.
    m_list.SetCurSel(1);
    // The space bar acts on the caret item, so the test first makes sure that SetCurSel moved the
    // caret too. Otherwise an unchanged check mark would prove nothing.
    ASSERT_EQ(1, m_list.GetCaretIndex());
    m_list.SendMessage(WM_KEYDOWN, VK_SPACE, 0);
    EXPECT_EQ(0, m_list.GetCheck(1));
    // The first mouse case left item 0 checked. Clearing it makes the expected toggle go from 0 to
    // 1.
    m_list.SetCheck(0, 0);
    m_list.SetCurSel(0);
    ASSERT_EQ(0, m_list.GetCaretIndex());
    m_list.SendMessage(WM_KEYDOWN, VK_SPACE, 0);
    EXPECT_EQ(1, m_list.GetCheck(0));
}

TEST_F(ToggleList, DoubleClickOnAnUnlockedItemTellsTheParent)
{
    m_list.AddString(L"A");
    m_list.AddString(L"B");
    m_list.EnableCheck(1, FALSE);
    m_parent.checkChanges = 0;
    // The double-click lands on the text, not on the box, and still has to report exactly one
    // check change.
    m_list.SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, TextPoint(0));
    EXPECT_EQ(1, m_parent.checkChanges);
    m_parent.checkChanges = 0;
    // The same message on a locked box must stay silent: the parent hears of no change because
    // none took place.
    m_list.SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, CheckBoxPoint(1));
    EXPECT_EQ(0, m_parent.checkChanges);
}

TEST(ToolTipParams, DefaultsAndTheColoursThatStandForUnset)
{
    CDARAToolTipParams params;
    EXPECT_FALSE(params.m_bBalloonTooltip);
    EXPECT_TRUE(params.m_bDrawIcon);
    EXPECT_TRUE(params.m_bDrawDescription);
    EXPECT_EQ(200, params.m_nMaxDescrWidth);
    EXPECT_FALSE(params.m_bRoundedCorners);
    EXPECT_TRUE(params.m_bBoldLabel);
    // (COLORREF)-1 has all its bits set, while RGB() leaves the top byte zero, so no colour built
    // with RGB() can be mistaken for "unset".
    EXPECT_EQ((COLORREF)-1, params.m_clrFill);
    EXPECT_EQ((COLORREF)-1, params.m_clrFillGradient);
    EXPECT_EQ((COLORREF)-1, params.m_clrText);
    EXPECT_EQ((COLORREF)-1, params.m_clrBorder);
    EXPECT_FALSE(params.m_bDrawSeparator);
    EXPECT_FALSE(params.m_bFromVisualManager);

    EXPECT_EQ(90, params.GetGradientAngle());
    // The readers turn an unset text or border colour into the system's tooltip text colour. The
    // fields themselves keep -1, as checked above.
    EXPECT_EQ(::GetSysColor(COLOR_INFOTEXT), params.GetTextColor());
    EXPECT_EQ(::GetSysColor(COLOR_INFOTEXT), params.GetBorderColor());
    params.m_nGradientAngle = 45;
    params.m_clrText = RGB(1, 2, 3);
    params.m_clrBorder = RGB(4, 5, 6);
    EXPECT_EQ(45, params.GetGradientAngle());
    EXPECT_EQ(RGB(1, 2, 3), params.GetTextColor());
    EXPECT_EQ(RGB(4, 5, 6), params.GetBorderColor());
}

namespace {

class RoundTipsManager : public CDARAVisualManager {
    DECLARE_DYNCREATE(RoundTipsManager)
public:
    BOOL GetToolTipParams(DWORD* pParams, UINT nType) override
    {
        // The base class runs first, so that nothing it writes can undo the three slots set below.
        // The record is passed as an array of DWORDs, which makes the slot numbers part of the
        // contract with CDARAToolTipParams.
        CDARAVisualManager::GetToolTipParams(pParams, nType);
        pParams[4] = TRUE;           // rounded corners
        pParams[6] = RGB(9, 8, 7);   // fill
        pParams[12] = TRUE;          // from the visual manager
        return TRUE;
    }
};
IMPLEMENT_DYNCREATE(RoundTipsManager, CDARAVisualManager)

}  // namespace

TEST(ToolTipParams, VisualManagerFillsTheRecordFieldByField)
{
    const LookRestorer restoreLook(RUNTIME_CLASS(RoundTipsManager));
    CDARAToolTipParams params;
    // 13 is a marker that differs from the default. Reading 200 after the load shows that the load
    // also replaces fields that RoundTipsManager does not set itself.
    params.m_nMaxDescrWidth = 13;
    ASSERT_TRUE(params.LoadFromVisualManager());
    EXPECT_TRUE(params.m_bRoundedCorners);
    EXPECT_EQ(RGB(9, 8, 7), params.m_clrFill);
    EXPECT_TRUE(params.m_bFromVisualManager);
    EXPECT_EQ(200, params.m_nMaxDescrWidth);
    EXPECT_TRUE(params.m_bBoldLabel);
}

TEST_F(ToggleList, ItemsArePainted)
{
    m_list.AddString(L"Inbox");
    m_list.SetCheck(0, 1);
    uitest::DibCanvas canvas(200, 200, RGB(255, 0, 255));
    // WM_PRINTCLIENT has the list paint into the canvas DC, so the pixels can be checked although
    // the host window is never shown.
    m_list.SendMessage(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(canvas.Dc()), PRF_CLIENT | PRF_ERASEBKGND);
    CRect item;
    m_list.GetItemRect(0, &item);
    // The row is filled (no magenta left in it) and has dark text and mark pixels.
    EXPECT_EQ(0, canvas.CountColor(item, RGB(255, 0, 255)));
    // A pixel counts as dark when both red and green are below 100. Blue is ignored, so dark blue
    // counts as well, while left-over magenta, with red at 255, does not.
    int dark = 0;
    for (int x = item.left; x < item.right; ++x)
        for (int y = item.top; y < item.bottom; ++y)
            if (GetRValue(canvas.Pixel(x, y)) < 100 && GetGValue(canvas.Pixel(x, y)) < 100)
                ++dark;
    EXPECT_GT(dark, 10);
}
