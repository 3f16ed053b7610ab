// The image button list: tile geometry and wrapping, the scroll bar when the
// tiles do not fit, selection by mouse, keys and image with one parent
// notification per change, and what it draws enabled and disabled.
#include "officeui/controls/DARAImageButtonList.h"
#include "officeui/controls/DARAToolbarEditBoxButton.h"
#include "officeui/foundation/DARAGlobals.h"
#include "officeui/toolbars/DARAToolbarButton.h"

#include "ToolbarFixtures.h"
#include "UiHarness.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using uitest::DibCanvas;

namespace {

// The list is created with this id and OnCommand compares against it, so a BN_CLICKED from a
// control with another id leaves the count alone.
constexpr int kListId = 77;

// The parent: counts the list's BN_CLICKED notifications.
class CListHost : public CWnd {
public:
    CListHost()
    {
        CreateEx(0, AfxRegisterWndClass(0), L"host", WS_POPUP | WS_VISIBLE, CRect(0, 0, 400, 300), nullptr, 0);
    }
    ~CListHost() override { DestroyWindow(); }
    int m_clicks = 0;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM) override
    {
        // WM_COMMAND carries the control id in the low word of wParam and the notification code in
        // the high word; both must match.
        if (LOWORD(wParam) == kListId && HIWORD(wParam) == BN_CLICKED)
            ++m_clicks;
        return TRUE;
    }
};

// A tile that measures wider than any list.
class CWideButton : public CDARAToolbarButton {
public:
    // The height follows the default, so the tile fits a normal row and the width of 1000 is the
    // one thing that tests wrapping and cutting.
    CSize CalculateSize(CDC*, const CSize& sizeDefault, BOOL) override { return CSize(1000, sizeDefault.cy); }
};

class ImageButtonList : public ::testing::Test {
protected:
    // A list whose tile area is `tileWidth` wide and `tileHeight` high.
    void Make(int tileWidth, int tileHeight, int buttons)
    {
        FillTestStrip(m_strip);
        // Tiles start at x = 4 and y = 5, so 8 and 10 are the margins of both sides. Room for the
        // vertical scroll bar is included even where none appears, which keeps the tile area at
        // `tileWidth` in both situations.
        const int width = tileWidth + 8 + ::GetSystemMetrics(SM_CXVSCROLL) + 1;
        ASSERT_TRUE(m_list.Create(L"", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW | WS_TABSTOP,
                                  CRect(10, 10, 10 + width, 10 + tileHeight + 10), &m_host, kListId));
        m_list.SetImages(&m_strip);
        Add(buttons);
    }
    // The fixture owns the buttons and the list gets plain pointers. Calling this again after
    // RemoveButtons() appends to m_buttons, so Button(0) is still the first button made, not the
    // first one of the refilled list.
    void Add(int count)
    {
        for (int i = 0; i < count; ++i) {
            // The images repeat 0, 1, 2, 3, so the fifth tile shows image 0 again.
            m_buttons.push_back(std::make_unique<CDARAToolbarButton>(0, i % 4));
            m_list.AddButton(m_buttons.back().get());
        }
    }
    CDARAToolbarButton* Button(int i) { return m_buttons[static_cast<size_t>(i)].get(); }
    void Key(UINT vk) { m_list.SendMessage(WM_KEYDOWN, vk, 0); }
    // m_buttons is declared last and therefore destroyed first, while m_list still exists.
    // Emptying the list here keeps it from holding pointers to deleted buttons.
    void TearDown() override
    {
        if (m_list.GetSafeHwnd())
            m_list.RemoveButtons();
    }

    // Declared first so that it is destroyed last: the list's window is a child of the host's
    // window.
    CListHost m_host;
    CDARAImageStrip m_strip;
    CDARAImageButtonList m_list;
    std::vector<std::unique_ptr<CDARAToolbarButton>> m_buttons;
};

TEST_F(ImageButtonList, TilesLieFourApartAndRowsTwentySevenApart)
{
    // Room for three tiles of 22 (22 + 4 + 22 + 4 + 22 = 74) but not four.
    Make(80, 200, 5);
    EXPECT_EQ(CSize(22, 22), m_list.GetTileSize());
    const CPoint origin(4, 5);
    // Offsets from the first tile. A column step is 22 + 4 = 26 and a row step 22 + 5 = 27. A
    // fourth tile would end at 3 * 26 + 22 = 100, beyond 80, so index 3 starts the second row.
    const CPoint expected[] = {{0, 0}, {26, 0}, {52, 0}, {0, 27}, {26, 27}};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(CRect(origin + expected[i], CSize(22, 22)), Button(i)->m_rect);
    }
    EXPECT_EQ(nullptr, m_list.GetScrollBarCtrl(SB_VERT)) << "everything fits";
    // The point (31, 33) is one pixel inside the last tile, whose corner is at (30, 32).
    EXPECT_EQ(Button(4), m_list.HitTest(CPoint(4 + 26 + 1, 5 + 27 + 1)));
    // The first tile covers x 4 to 25 and the second starts at 30, so x = 27 hits neither.
    EXPECT_EQ(nullptr, m_list.HitTest(CPoint(4 + 23, 6))) << "between tiles";
}

// A tile wider than the tile area is cut to its width where it starts a row;
// after another tile it wraps to the next row and keeps its width.
TEST_F(ImageButtonList, ATileWiderThanTheListIsCutOnlyAtTheStartOfARow)
{
    Make(80, 200, 0);
    CWideButton first;
    m_list.AddButton(&first);
    EXPECT_EQ(CRect(4, 5, 4 + 80, 5 + 22), first.m_rect);
    // The wide buttons are locals of the test and are gone before TearDown runs, so each must be
    // taken off the list within the body.
    m_list.RemoveButtons();

    Add(1);
    CWideButton wrapped;
    m_list.AddButton(&wrapped);
    // The narrow tile already occupies the first row, so the wide one moves to y = 5 + 27 = 32 and
    // reaches to x = 1004, far past the tile area's end at 84.
    EXPECT_EQ(CRect(4, 5 + 27, 4 + 1000, 5 + 27 + 22), wrapped.m_rect);
    m_list.RemoveButtons();
}

TEST_F(ImageButtonList, ScrollsWhenTheRowsDoNotFitAndAgainAfterARefill)
{
    // Two whole rows of 27 are visible; twelve tiles make four rows.
    Make(80, 60, 12);
    CScrollBar* bar = m_list.GetScrollBarCtrl(SB_VERT);
    ASSERT_NE(nullptr, bar);
    // Twelve tiles at three to a row make four rows, and 60 / 27 leaves two whole rows in view, so
    // (4 - 2) * 27 = 54.
    EXPECT_EQ(2 * 27, m_list.GetScrollMaximum()) << "four rows needed, two visible";
    m_list.SendMessage(WM_VSCROLL, SB_LINEDOWN, reinterpret_cast<LPARAM>(bar->GetSafeHwnd()));
    EXPECT_EQ(27, m_list.GetScrollOffset());
    EXPECT_EQ(27, bar->GetScrollPos());
    // Hit testing adds the scroll offset: y = 7 in the window is 7 + 27 = 34 in the list, inside
    // the second row, which spans 32 to 53 and begins with index 3.
    EXPECT_EQ(Button(3), m_list.HitTest(CPoint(6, 7))) << "the second row shows at the top";
    // The steps build on each other, starting at offset 27. A thumb position goes to the nearest
    // row: 40 / 27 is 1.48 and gives 27, 41 / 27 is 1.52 and gives 54. Thumb tracking leaves the
    // offset as it was, and line up at 0 stays at 0.
    struct Step {
        UINT code, pos;
        int offset;
    } const steps[] = {
        {SB_PAGEDOWN, 0, 54}, {SB_LINEUP, 0, 27}, {SB_TOP, 0, 0}, {SB_BOTTOM, 0, 54},
        {SB_THUMBPOSITION, 40, 27}, {SB_THUMBPOSITION, 41, 54}, {SB_THUMBTRACK, 0, 54}, {SB_PAGEUP, 0, 0},
        {SB_LINEUP, 0, 0},
    };
    for (const Step& s : steps) {
        m_list.SendMessage(WM_VSCROLL, MAKEWPARAM(s.code, s.pos), reinterpret_cast<LPARAM>(bar->GetSafeHwnd()));
        EXPECT_EQ(s.offset, m_list.GetScrollOffset()) << s.code << " " << s.pos;
    }
    // Selecting a tile below the view scrolls its bottom to the list's bottom.
    m_list.SelectButton(Button(11));
    // Tile 11 is in the fourth row and ends at 5 + 81 + 22 = 108. The list is 70 high, so the
    // offset becomes 38, which is not a multiple of the row height: selecting does not align to
    // rows as the scroll bar does.
    EXPECT_EQ(5 + 3 * 27 + 22 - 70, m_list.GetScrollOffset());

    m_list.RemoveButtons();
    EXPECT_EQ(0, m_list.GetScrollOffset());
    EXPECT_EQ(0, m_list.GetScrollMaximum());
    EXPECT_EQ(nullptr, m_list.GetSelected());
    Add(12);
    EXPECT_EQ(2 * 27, m_list.GetScrollMaximum());
    // The bar pointer fetched before the list was emptied is used again, so the test relies on the
    // same scroll bar control serving the refilled list.
    m_list.SendMessage(WM_VSCROLL, SB_BOTTOM, reinterpret_cast<LPARAM>(bar->GetSafeHwnd()));
    EXPECT_EQ(54, m_list.GetScrollOffset());
}

TEST_F(ImageButtonList, KeysMoveInListOrderAndEachChangeNotifiesOnce)
{
    Make(80, 200, 5);
    // With nothing selected, the first down key takes tile 0. Down and up step by one tile, not by
    // one row: down from 0 gives 1, not 3. A key that leaves the selection where it is, such as
    // right on the last tile, adds no notification.
    struct Step {
        UINT key;
        int selected;  // index, -1 none
        int clicks;    // notifications so far
    } const steps[] = {
        {VK_DOWN, 0, 1},  {VK_DOWN, 1, 2},  {VK_RIGHT, 2, 3}, {VK_UP, 1, 4}, {VK_END, 4, 5},
        {VK_RIGHT, 4, 5}, {VK_DOWN, 4, 5},  {VK_HOME, 0, 6},  {VK_LEFT, 0, 6}, {VK_HOME, 0, 6},
    };
    for (const Step& s : steps) {
        Key(s.key);
        SCOPED_TRACE(s.key);
        EXPECT_EQ(s.selected < 0 ? nullptr : Button(s.selected), m_list.GetSelected());
        EXPECT_EQ(s.clicks, m_host.m_clicks);
    }
    // The dialog manager asks with this message; the answer keeps it from using the arrow keys to
    // move the focus away from the list.
    EXPECT_EQ(static_cast<UINT>(DLGC_WANTARROWS), static_cast<UINT>(m_list.SendMessage(WM_GETDLGCODE)));
    // The mouse selects the tile under it; a press between tiles does nothing.
    m_list.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(4 + 52 + 3, 5 + 3));
    EXPECT_EQ(Button(2), m_list.GetSelected());
    EXPECT_EQ(7, m_host.m_clicks);
    m_list.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(4 + 23, 6));
    EXPECT_EQ(Button(2), m_list.GetSelected());
    EXPECT_EQ(7, m_host.m_clicks);
}

TEST_F(ImageButtonList, SelectionByImage)
{
    Make(80, 200, 3);
    // The tile's standard image is 1; with the user flag set it is found under 9 instead.
    Button(1)->m_bUserButton = TRUE;
    Button(1)->m_iUserImage = 9;  // a user image counts, not the standard one
    EXPECT_TRUE(m_list.SelectButtonByImage(9));
    EXPECT_EQ(Button(1), m_list.GetSelected());
    // A failed search keeps the old selection and sends nothing, which is why the count below is
    // still 1.
    EXPECT_FALSE(m_list.SelectButtonByImage(1)) << "button 1 shows its user image";
    EXPECT_EQ(Button(1), m_list.GetSelected());
    EXPECT_EQ(1, m_host.m_clicks);
    // Image -1 clears the selection. That succeeds even with nothing selected, but notifies only
    // when a selection was really dropped.
    EXPECT_TRUE(m_list.SelectButtonByImage(-1));
    EXPECT_EQ(nullptr, m_list.GetSelected());
    EXPECT_EQ(2, m_host.m_clicks);
    EXPECT_TRUE(m_list.SelectButtonByImage(-1));
    EXPECT_EQ(2, m_host.m_clicks) << "nothing was selected: no notification";
}

TEST(ImageButtonListEmpty, KeysOnAnEmptyListDoNothing)
{
    CListHost host;
    CDARAImageButtonList list;
    // No images and no buttons are given, so the keys meet a list without a first or last tile to
    // go to.
    ASSERT_TRUE(list.Create(L"", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(0, 0, 100, 60), &host, kListId));
    for (UINT key : {VK_HOME, VK_END, VK_DOWN, VK_UP})
        list.SendMessage(WM_KEYDOWN, key, 0);
    EXPECT_EQ(nullptr, list.GetSelected());
    EXPECT_EQ(0, host.m_clicks);
}

TEST_F(ImageButtonList, DrawsTheSelectedTileHighlightedUnlessDisabled)
{
    Make(80, 60, 3);
    m_list.SelectButton(Button(1));
    CDARAGlobals& g = DARAGlobals();
    CRect client;
    m_list.GetClientRect(&client);
    struct Case {
        BOOL enabled;
        COLORREF background;
        bool selectedBordered;
    } const cases[] = {{TRUE, ::GetSysColor(COLOR_WINDOW), true}, {FALSE, ::GetSysColor(COLOR_BTNFACE), false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.enabled);
        m_list.EnableWindow(c.enabled);
        // The ground colour differs from the colours probed below, so a pixel that was never
        // painted cannot pass for the background or the border.
        DibCanvas canvas(client.Width(), client.Height(), RGB(1, 2, 3));
        // The background comes from the erase message and the tiles from the draw message, so both
        // go to the same canvas, in this order.
        m_list.SendMessage(WM_ERASEBKGND, reinterpret_cast<WPARAM>(canvas.Dc()));
        DRAWITEMSTRUCT dis{};
        dis.CtlType = ODT_BUTTON;
        dis.hwndItem = m_list.GetSafeHwnd();
        dis.hDC = canvas.Dc();
        dis.rcItem = client;
        // An owner-drawn button's WM_DRAWITEM goes to its parent, which reflects it to the
        // control. Sending the reflected form directly makes the list draw on the canvas.
        m_list.SendMessage(WM_REFLECT_BASE + WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&dis));
        // The single row of tiles ends at y = 27, while this point is at 70 - 8 = 62, where only
        // background can be.
        EXPECT_EQ(c.background, canvas.Pixel(client.right - 20, client.bottom - 8));
        // The first tile's image (red) sits 3 pixels into its tile.
        const CRect first = Button(0)->m_rect;
        const COLORREF image = canvas.Pixel(first.left + 10, first.top + 10);
        if (c.enabled)
            EXPECT_EQ(RGB(255, 0, 0), image);
        else
            EXPECT_NE(RGB(255, 0, 0), image) << "drawn disabled";
        // A raised border: the bar shadow on the bottom right corner.
        const CRect selected = Button(1)->m_rect;
        // The right and bottom of a CRect lie just outside it, so the last pixel of the tile is at
        // minus one in both directions.
        EXPECT_EQ(c.selectedBordered, canvas.Pixel(selected.right - 1, selected.bottom - 1) == g.m_clrBarShadow)
            << uitest::DescribeColor(canvas.Pixel(selected.right - 1, selected.bottom - 1));
        EXPECT_NE(g.m_clrBarShadow, canvas.Pixel(first.right - 1, first.bottom - 1));
        if (c.enabled)
            canvas.SavePng(L"officeui_image_button_list");
    }
}

}  // namespace

namespace {

TEST_F(ImageButtonList, AHostedWindowIsDisabledAndColouredByItsButton)
{
    Make(200, 100, 1);
    CDARAToolbarEditBoxButton field;
    field.m_nID = 900;
    field.m_rect = CRect(0, 0, 150, 22);
    m_list.AddButton(&field);
    // The button creates its edit window when it is added, as a child of the list.
    ASSERT_NE(nullptr, field.GetHwnd());
    EXPECT_EQ(m_list.GetSafeHwnd(), ::GetParent(field.GetHwnd()));
    EXPECT_FALSE(::IsWindowEnabled(field.GetHwnd())) << "tiles show pictures, not working controls";
    uitest::DibCanvas canvas(4, 4);
    // An edit control asks its parent for colours this way. The list answers with the background
    // brush and sets the text colour on the DC it was handed, so both are checked.
    const LRESULT brush =
        m_list.SendMessage(WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(canvas.Dc()), reinterpret_cast<LPARAM>(field.GetHwnd()));
    EXPECT_EQ(reinterpret_cast<LRESULT>(DARAGlobals().m_brWindow.GetSafeHandle()), brush);
    EXPECT_EQ(DARAGlobals().m_clrWindowText, ::GetTextColor(canvas.Dc()));
    // Removing the button also takes its window away, and it has to happen here because the button
    // is a local that ends before TearDown.
    m_list.RemoveButtons();
    EXPECT_EQ(nullptr, field.GetField()) << "taken off the list, the button has no window";
}

}  // namespace
