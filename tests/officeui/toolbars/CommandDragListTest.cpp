// The customization page's command list: row heights, rows drawn by their
// buttons under the list's text, and a press on a row that starts the drag
// of its command with the from-collection flag set only for the export.
#include "officeui/controls/DARACommandDragList.h"
#include "officeui/foundation/DARAGlobals.h"
#include "officeui/toolbars/DARAToolBar.h"
#include "officeui/toolbars/DARAToolbarButton.h"
#include "officeui/toolbars/DARAToolbarDragDrop.h"

#include "UiHarness.h"

#include "classlib/AfxOle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// A row's button that records how it was drawn and exported.
class CRecordingButton : public CDARAToolbarButton {
public:
    CRecordingButton(UINT id, LPCTSTR text) : CDARAToolbarButton(id, -1, text) {}
    int DrawInCommandList(CDC*, const CRect& rect, BOOL bSelected) override
    {
        // Copied during the call, because the caption differs only while the row is drawn: the
        // test expects "New mailbox" here and "&New" again afterwards.
        m_drawnText = m_strText;
        m_drawnSelected = bSelected;
        m_drawnRect = rect;
        ++m_draws;
        return rect.Width();
    }
    BOOL ExportToDataSource(COleDataSource& source) override
    {
        // Sampled inside the export, since the flag is expected to be cleared again by the time
        // the press returns, so a check after the press would miss it.
        m_exportedFromCollection = m_bDragFromCollection;
        ++m_exports;
        // The attempt is already counted at this point, so a refused export still shows in
        // m_exports while the base class adds nothing to the source.
        if (m_failExport)
            return FALSE;
        return CDARAToolbarButton::ExportToDataSource(source);
    }
    BOOL m_failExport = FALSE;
    CString m_drawnText;
    BOOL m_drawnSelected = FALSE;
    CRect m_drawnRect;
    int m_draws = 0;
    BOOL m_exportedFromCollection = FALSE;
    int m_exports = 0;
};

// Records the drag's start rectangle and abandons the drag at once.
class CRecordingDropSource : public COleDropSource {
public:
    // The base class is not called, so there is no wait for real mouse movement. Returning FALSE
    // ends the drag before it starts, which lets a press sent by a test return by itself.
    BOOL OnBeginDrag(CWnd* pWnd) override
    {
        m_waiter = pWnd ? pWnd->GetSafeHwnd() : nullptr;
        m_start = m_rectStartDrag;
        ++m_begun;
        return FALSE;
    }
    CRect m_start;
    int m_begun = 0;
    HWND m_waiter = nullptr;
};

class CommandDragList : public ::testing::Test {
protected:
    void SetUp() override
    {
        const CRect frame(100, 100, 300, 300);
        m_parent = std::make_unique<uitest::ScopedWindow>(frame, WS_POPUP | WS_VISIBLE);
        // LBS_HASSTRINGS makes the owner-drawn list keep each row's text beside its item data.
        // There is no LBS_SORT, so rows stay in insertion order and the tests can rely on 0 for
        // New, 1 for Open and 2 for Save.
        ASSERT_TRUE(m_list.Create(WS_CHILD | WS_VISIBLE | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_NOTIFY,
                                  CRect(0, 0, 200, 200), CWnd::FromHandle(m_parent->Get()), 31));
        for (auto* b : {&m_new, &m_open, &m_save}) {
            // The first row's text differs from its button's caption by more than the ampersand,
            // so the drawing test can tell which of the two was used.
            const int row = m_list.AddString(b == &m_new ? L"New mailbox" : b == &m_open ? L"Open" : L"Save");
            // The row holds a bare pointer; the fixture owns the button.
            m_list.SetItemDataPtr(row, b);
        }
        CDARACommandDragList::s_pDropSource = &m_source;
    }
    // The pointer is static and outlives the fixture, while m_source does not, so it must be
    // cleared before the next test.
    void TearDown() override { CDARACommandDragList::s_pDropSource = nullptr; }

    std::unique_ptr<uitest::ScopedWindow> m_parent;
    CDARACommandDragList m_list;
    CRecordingButton m_new{101, L"&New"}, m_open{102, L"&Open"}, m_save{103, L"&Save"};
    CRecordingDropSource m_source;
};

TEST_F(CommandDragList, RowsAreAtLeastTheTextAndTheMenuImageHigh)
{
    // The larger of the two heights wins: with a text height of 15 and an image 16 high, the row
    // is max(15, 16 + 6) = 22.
    const int expected = std::max(DARAGlobals().m_nTextHeight,
                                  static_cast<int>(CDARAToolBar::GetMenuImageSize().cy) + 6);
    EXPECT_EQ(expected, m_list.GetRowHeight());
    EXPECT_EQ(expected, static_cast<int>(m_list.SendMessage(LB_GETITEMHEIGHT, 0))) << "the list's own rows";
    MEASUREITEMSTRUCT mis{};
    mis.CtlType = ODT_LISTBOX;
    // Below any expected height, as the image alone already brings 6, so MeasureItem has to raise
    // it.
    mis.itemHeight = 3;
    m_list.MeasureItem(&mis);
    EXPECT_EQ(static_cast<UINT>(expected), mis.itemHeight);
    // This check holds only while the expected height is at most 40; with larger fonts or images
    // MeasureItem would have to raise this value too.
    mis.itemHeight = 40;
    m_list.MeasureItem(&mis);
    EXPECT_EQ(40u, mis.itemHeight) << "a taller row stays";
}

TEST_F(CommandDragList, RowsDrawTheirButtonUnderTheListText)
{
    uitest::DibCanvas canvas(200, 30);
    struct Case {
        // Only selection and focus together count as selected for the button; either state alone
        // draws it as unselected.
        UINT state;
        BOOL selected;
    } const cases[] = {{0, FALSE}, {ODS_SELECTED, FALSE}, {ODS_FOCUS, FALSE}, {ODS_SELECTED | ODS_FOCUS, TRUE}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        DRAWITEMSTRUCT dis{};
        dis.CtlType = ODT_LISTBOX;
        // The item number and the item data both describe row 0, as they would in a real draw
        // request for that row.
        dis.itemID = 0;
        dis.itemState = c.state;
        dis.hDC = canvas.Dc();
        dis.rcItem = CRect(0, 0, 200, 24);
        dis.itemData = reinterpret_cast<ULONG_PTR>(&m_new);
        m_list.DrawItem(&dis);
        EXPECT_EQ(CString(L"New mailbox"), m_new.m_drawnText);
        EXPECT_EQ(c.selected, m_new.m_drawnSelected);
        EXPECT_EQ(CRect(0, 0, 200, 24), m_new.m_drawnRect);
        EXPECT_EQ(CString(L"&New"), m_new.m_strText) << "the caption comes back";
    }
    DRAWITEMSTRUCT none{};
    // Windows sends item -1 when a list box has no item to draw, for example to show focus in an
    // empty list. There is no button behind it, so the draw count must stay as it was.
    none.itemID = static_cast<UINT>(-1);
    none.hDC = canvas.Dc();
    const int draws = m_new.m_draws;
    m_list.DrawItem(&none);
    EXPECT_EQ(draws, m_new.m_draws);
}

TEST_F(CommandDragList, APressOnARowSelectsItAndDragsItsCommandAtOnce)
{
    const int row = m_list.GetCurSel();
    EXPECT_EQ(LB_ERR, row);
    CRect second;
    m_list.GetItemRect(1, &second);
    const CPoint press = second.CenterPoint();
    // SendMessage returns only after the press is handled, so selection, export and the abandoned
    // drag can all be checked right away.
    m_list.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(press.x, press.y));
    EXPECT_EQ(1, m_list.GetCurSel());
    EXPECT_EQ(1, m_open.m_exports);
    EXPECT_TRUE(m_open.m_exportedFromCollection) << "the dragged copy comes from the collection";
    EXPECT_FALSE(m_open.m_bDragFromCollection) << "the list's own button keeps the flag cleared";
    EXPECT_EQ(0, m_new.m_exports);
    // Fatal on failure, because the recorded rectangle and window mean nothing unless a drag
    // began.
    ASSERT_EQ(1, m_source.m_begun);
    // GetItemRect gives client coordinates, while the drag's start rectangle is in screen
    // coordinates.
    CRect screen = second;
    m_list.ClientToScreen(&screen);
    EXPECT_EQ(screen, m_source.m_start) << "the drag starts once the mouse leaves the row";
    EXPECT_EQ(m_list.GetSafeHwnd(), m_source.m_waiter) << "the list holds the mouse while the drag waits to start";
    EXPECT_NE(m_list.GetSafeHwnd(), ::GetCapture());

    // A button that puts nothing on the data source is dragged all the same.
    m_save.m_failExport = TRUE;
    CRect third;
    m_list.GetItemRect(2, &third);
    m_list.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(third.CenterPoint().x, third.CenterPoint().y));
    EXPECT_EQ(1, m_save.m_exports);
    EXPECT_EQ(2, m_source.m_begun);
    // Both are reset so that the zero expected after the last press speaks for that press alone.
    m_save.m_failExport = FALSE;
    m_save.m_exports = 0;

    // Below the last row nothing is dragged.
    CRect last;
    m_list.GetItemRect(2, &last);
    // With rows 22 high, row 2 ends at 66 and this press lands at 86, past every row. The drag
    // count must stay at the 2 reached above.
    m_list.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, last.bottom + 20));
    EXPECT_EQ(2, m_source.m_begun);
    EXPECT_EQ(0, m_save.m_exports);
}

// Without another source the drag is the toolbar layer's own: the one that
// shows the library's cursors and records how the drag ended.
TEST_F(CommandDragList, TheDragIsTheToolbarsOwnByDefault)
{
    // SetUp pointed this at the recording source; null selects the default.
    CDARACommandDragList::s_pDropSource = nullptr;
    CBarButtonDropSource& toolbarSource = CDARAToolBar::GetDropSource();
    // Set beforehand so that finding it FALSE afterwards proves this source handled the drag.
    toolbarSource.m_bDragStarted = TRUE;
    CRect first;
    m_list.GetItemRect(0, &first);
    const CPoint press = first.CenterPoint();
    // The button comes up before the drag starts.
    m_list.PostMessage(WM_LBUTTONUP, 0, MAKELPARAM(press.x, press.y));
    m_list.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(press.x, press.y));
    EXPECT_EQ(1, m_new.m_exports);
    EXPECT_EQ(0, m_source.m_begun);
    EXPECT_FALSE(toolbarSource.m_bDragStarted) << "the toolbar's source ran the drag, which never started";
    EXPECT_NE(nullptr, toolbarSource.m_hcurDelete) << "with the library's cursors";
    EXPECT_NE(m_list.GetSafeHwnd(), ::GetCapture());
}

}  // namespace
