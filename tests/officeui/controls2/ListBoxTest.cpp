// The themed list box: row height, hot tracking and how a row is painted
// with and without the look's mode.
#include "officeui/controls/DARAWnd.h"
#include "officeui/controls/DARAListBox.h"
#include "officeui/foundation/DARAGlobals.h"

#include "ControlsTestSupport.h"
#include "UiHarness.h"

#include <gtest/gtest.h>

using controls_test::CRecordingLook;
using controls_test::LookScope;
using controls_test::RecordingHost;

namespace {

class ThemedListBox : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The record of calls is static and would otherwise still hold those of an earlier test.
        CRecordingLook::Calls().clear();
        ASSERT_TRUE(m_list.Create(WS_CHILD | WS_VISIBLE | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_NOTIFY,
                                  CRect(10, 10, 210, 210), m_host.Wnd(), 12));
        for (LPCWSTR s : {L"one", L"two", L"three"})
            m_list.AddString(s);
    }
    // Draws row i into a canvas as the list box would, with the state.
    COLORREF DrawRowAndProbe(int index, UINT state, int x, int y)
    {
        uitest::DibCanvas canvas(200, 40, RGB(1, 2, 3));
        DRAWITEMSTRUCT dis{};
        dis.CtlType = ODT_LISTBOX;
        // itemID is unsigned: an index of -1 becomes the largest UINT, the value Windows sends for
        // a list box without items.
        dis.itemID = index;
        dis.itemState = state;
        dis.hwndItem = m_list.GetSafeHwnd();
        dis.hDC = canvas.Dc();
        dis.rcItem = CRect(0, 0, 200, 40);
        m_list.DrawItem(&dis);
        return canvas.Pixel(x, y);
    }
    RecordingHost m_host;
    CDARAListBox m_list;
    // Members are constructed before SetUp runs, so the look is chosen before the list's window is
    // created. Being last, it is also destroyed first, while the list still exists.
    LookScope m_look{RUNTIME_CLASS(CRecordingLook)};
};

TEST_F(ThemedListBox, RowsAreNineFifthsOfTheTextHeight)
{
    // The multiplication comes first because this is integer arithmetic; 9 / 5 on its own would be
    // 1.
    EXPECT_EQ(DARAGlobals().m_nTextHeight * 9 / 5, CDARAListBox::RowHeight());
    EXPECT_EQ(CDARAListBox::RowHeight(), static_cast<int>(m_list.SendMessage(LB_GETITEMHEIGHT, 0)));
    // The text height is shared by the whole process, so it is saved here and restored at the end.
    const int saved = DARAGlobals().m_nTextHeight;
    DARAGlobals().m_nTextHeight = 15;
    // 15 * 9 / 5 = 135 / 5 = 27.
    EXPECT_EQ(27, CDARAListBox::RowHeight());
    DARAGlobals().m_nTextHeight = saved;
}

TEST_F(ThemedListBox, HotRowFollowsTheMouseAndLeavingClearsIt)
{
    const int h = CDARAListBox::RowHeight();
    // Two pixels below the top of row 1, as rows are h pixels high and counted from 0.
    m_list.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(20, h + 2));
    EXPECT_EQ(1, m_list.GetHotRow());
    m_list.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(20, 2 * h + 2));
    EXPECT_EQ(2, m_list.GetHotRow());
    // The three rows end at 3 * h, so this point lies 20 pixels below the last one.
    m_list.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(20, 3 * h + 20));  // below the rows
    EXPECT_EQ(-1, m_list.GetHotRow());
    m_list.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(20, 2));
    EXPECT_EQ(0, m_list.GetHotRow());
    m_list.SendMessage(WM_MOUSELEAVE);
    EXPECT_EQ(-1, m_list.GetHotRow());
}

TEST_F(ThemedListBox, PlainModeFillsHotAndSelectedRowsWithTheHighlight)
{
    const COLORREF highlight = ::GetSysColor(COLOR_HIGHLIGHT);
    const COLORREF window = DARAGlobals().m_clrWindow;
    // The probe at x = 190 is near the right end of the row, clear of the short text, and so hits
    // the background.
    EXPECT_EQ(window, DrawRowAndProbe(0, 0, 190, 20));
    EXPECT_EQ(highlight, DrawRowAndProbe(0, ODS_SELECTED, 190, 20));
    m_list.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(20, 2));
    // The item state is 0 here, so the highlight comes from the hot row alone.
    EXPECT_EQ(highlight, DrawRowAndProbe(0, 0, 190, 20));  // hot
    EXPECT_EQ(window, DrawRowAndProbe(1, 0, 190, 20));
    // Without the look's mode the list box fills these rows itself and does not ask the look.
    EXPECT_TRUE(CRecordingLook::CallsOf("row").empty());
}

TEST_F(ThemedListBox, LookModeLetsTheLookPaintHotAndSelectedRows)
{
    // The message switches the list box to painting through the look; wParam carries the new mode.
    EXPECT_EQ(0, m_list.SendMessage(VUZU_ONSETCONTROLVMMODE, TRUE));
    ASSERT_TRUE(m_list.m_bControlVMMode);
    m_list.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(20, 2));
    // The hot row was repainted by the look at once.
    EXPECT_FALSE(CRecordingLook::CallsOf("row").empty());
    // Drops the calls made by the mouse move, so that exactly one call from the next draw can be
    // expected.
    CRecordingLook::Calls().clear();
    EXPECT_EQ(RGB(255, 200, 0), DrawRowAndProbe(0, ODS_SELECTED, 190, 20));
    auto rows = CRecordingLook::CallsOf("row");
    ASSERT_EQ(1u, rows.size());
    // For row calls the recorded state is the row index.
    EXPECT_EQ(0, rows[0].state);
    EXPECT_TRUE(rows[0].flag1);  // hot counts as highlighted
    // The second flag stands for the selection, passed separately from the highlight.
    EXPECT_TRUE(rows[0].flag2);
    // A plain row is not given to the look.
    CRecordingLook::Calls().clear();
    EXPECT_EQ(DARAGlobals().m_clrWindow, DrawRowAndProbe(2, 0, 190, 20));
    EXPECT_TRUE(CRecordingLook::CallsOf("row").empty());
    // Nothing is drawn for row -1.
    EXPECT_EQ(RGB(1, 2, 3), DrawRowAndProbe(-1, 0, 190, 20));
}

// A look of an application's own that paints the list box's rows itself.
class RowLook : public CDARAVisualManager {
    DECLARE_DYNCREATE(RowLook)
public:
    // Records its arguments, then fills the row with a colour of its own, so the test can check
    // both the call and its effect on the canvas.
    COLORREF OnFillListBoxRow(CDC* pDC, CDARAListBox* pListBox, int nRow, CRect rect, BOOL bHighlighted,
                              BOOL bSelected) override
    {
        s_calls.push_back({pListBox, nRow, bHighlighted, bSelected});
        pDC->FillSolidRect(&rect, kFill);
        // -1 names no text colour, which leaves the list box to use the ordinary window text
        // colour.
        return (COLORREF)-1;
    }
    struct Call {
        CDARAListBox* listBox;
        int row;
        BOOL highlighted, selected;
    };
    static constexpr COLORREF kFill = RGB(0, 160, 80);
    // Static because the look is created from its runtime class and the test has no pointer to the
    // instance.
    static std::vector<Call> s_calls;
};
IMPLEMENT_DYNCREATE(RowLook, CDARAVisualManager)
std::vector<RowLook::Call> RowLook::s_calls;

TEST_F(ThemedListBox, ALookThatPaintsListBoxRowsIsGivenTheListBox)
{
    // Takes the place of the fixture's recording look until the end of this test.
    LookScope look(RUNTIME_CLASS(RowLook));
    m_list.SendMessage(VUZU_ONSETCONTROLVMMODE, TRUE);
    // Forgets rows that may have been painted when the mode was switched on.
    RowLook::s_calls.clear();
    EXPECT_EQ(RowLook::kFill, DrawRowAndProbe(1, ODS_SELECTED, 190, 20));
    ASSERT_EQ(1u, RowLook::s_calls.size());
    // The look receives the very list box object, not just its window.
    EXPECT_EQ(&m_list, RowLook::s_calls[0].listBox);
    EXPECT_EQ(1, RowLook::s_calls[0].row);
    // The mouse was not moved over the list, so the row is selected without being hot.
    EXPECT_FALSE(RowLook::s_calls[0].highlighted);
    EXPECT_TRUE(RowLook::s_calls[0].selected);
    // The look answered -1: the text is the window text on the look's fill.
    uitest::DibCanvas canvas(200, 40, RGB(1, 2, 3));
    // Draws the row a second time on a canvas of its own, as the helper returns a single pixel and
    // this check has to search the whole row for text.
    DRAWITEMSTRUCT dis{};
    dis.CtlType = ODT_LISTBOX;
    dis.itemID = 1;
    dis.itemState = ODS_SELECTED;
    dis.hwndItem = m_list.GetSafeHwnd();
    dis.hDC = canvas.Dc();
    dis.rcItem = CRect(0, 0, 200, 40);
    m_list.DrawItem(&dis);
    // One pixel in the exact text colour is enough, so smoothed glyph edges do not matter.
    EXPECT_GT(canvas.CountColor(CRect(0, 0, 200, 40), DARAGlobals().m_clrWindowText), 0);
}

}  // namespace
