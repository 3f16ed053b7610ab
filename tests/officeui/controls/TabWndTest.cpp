// The tab window: its strip geometry in every look at a fixed width, tab
// widths, shrinking and scrolling, the shared scroll bar, hiding the strip,
// auto colours, painting probed in memory, and keyboard activation.
#include "officeui/controls/DARATabWnd.h"
#include "officeui/foundation/DARAGlobals.h"
#include "officeui/foundation/DARAVisualManager.h"

#include "UiHarness.h"
#include "tests/officeui/LookRestorer.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <vector>

// googletest finds this through the type of its argument. CRect is a global type, so the function
// has to stand outside the unnamed namespace. Failures then show (2,180,298,200) and not raw
// bytes.
inline void PrintTo(const CRect& r, std::ostream* os)
{
    *os << "(" << r.left << "," << r.top << "," << r.right << "," << r.bottom << ")";
}

namespace {

// Paints into any DC, for probing.
class ProbedTabWnd : public CDARATabWnd {
public:
    // Lets a test paint into a bitmap and read the pixels back, with no WM_PAINT and no screen
    // involved.
    void PaintInto(CDC& dc) { PaintTabs(dc); }
    // Sets the member and nothing else, so the effect shows only in the next painting.
    void SetFlatFrame(BOOL bFlatFrame) { m_bFlatFrame = bFlatFrame; }
};

// The tab window's parent: keeps the registered messages it is sent.
class TabParentRecorder : public CWnd {
public:
    // Raw values as they arrived. An address in lParam may no longer be valid when a test looks at
    // it, so compare it but do not follow it.
    struct Sent {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
    };
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // This is the range from which RegisterWindowMessage hands out its numbers. Ordinary
        // messages are not recorded, and all of them still reach the base class.
        if (message >= 0xC000 && message <= 0xFFFF)
            m_sent.push_back({message, wParam, lParam});
        return CWnd::WindowProc(message, wParam, lParam);
    }
    // Gives the first match in order of arrival, or null. The pointer leads into m_sent, so the
    // next recorded message can make it invalid; use it before sending more.
    const Sent* Find(UINT message) const
    {
        for (const Sent& sent : m_sent)
            if (sent.message == message)
                return &sent;
        return nullptr;
    }
    std::vector<Sent> m_sent;
};

// Gives each test a visible host window; the test then calls Make for the look it wants and
// AddPage for its tabs. m_pages owns the page objects, while the tab window is only given their
// addresses.
class TabWndTest : public ::testing::Test {
protected:
    static constexpr int kWidth = 300;
    static constexpr int kHeight = 200;

    void SetUp() override
    {
        // The host is visible because IsWindowVisible would otherwise be FALSE for each page
        // inside it.
        ASSERT_TRUE(m_host.CreateEx(0, AfxRegisterWndClass(0), L"host", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN,
                                    CRect(0, 0, kWidth, kHeight), nullptr, 0));
    }
    // The tab window goes first and takes the pages' windows with it as its children; then the
    // page objects are released, and the host goes last. The handle is checked because a test may
    // already have destroyed the tab window.
    void TearDown() override
    {
        if (m_tabs.GetSafeHwnd())
            m_tabs.DestroyWindow();
        m_pages.clear();
        m_host.DestroyWindow();
    }
    // A loop may call this again once the previous tab window is destroyed. A failed assertion in
    // here leaves only this helper, not the test that called it.
    void Make(int style, int location = CDARATabWnd::LOCATION_BOTTOM, int width = kWidth, int height = kHeight)
    {
        ASSERT_TRUE(m_tabs.Create(style, CRect(0, 0, width, height), &m_host, 100, location));
    }
    // A page window; labels are empty unless given, so widths do not depend on the font.
    CWnd* AddPage(LPCWSTR label = L"", int id = 0)
    {
        auto page = std::make_unique<CWnd>();
        // Without an id of their own, pages count up from 200: the first gets 200, the second 201.
        // Clearing m_pages starts the count again.
        const int ctrlId = id ? id : 200 + static_cast<int>(m_pages.size());
        EXPECT_TRUE(page->Create(AfxRegisterWndClass(0), L"", WS_CHILD, CRect(0, 0, 10, 10), &m_tabs, ctrlId));
        m_tabs.AddTab(page.get(), label, (UINT)-1, FALSE);
        // Moving the pointer leaves the window object at its address, so what AddTab was given
        // stays good.
        m_pages.push_back(std::move(page));
        return m_pages.back().get();
    }
    // Drops the return value of GetTabRect; tests that expect no visible tab look for an empty
    // rectangle.
    CRect TabRect(int i)
    {
        CRect rect;
        m_tabs.GetTabRect(i, rect);
        return rect;
    }

    TabParentRecorder m_host;
    ProbedTabWnd m_tabs;
    std::vector<std::unique_ptr<CWnd>> m_pages;
};

}  // namespace

// Checks the layout against strip height h and border b in a window 200 high. With h 20 and b 1, a
// bottom strip spans 180 to 200 and the pages span 2 to 179; a top strip spans 0 to 20 and the
// pages span 21 to 198.
TEST_F(TabWndTest, StripAndPageAreasFollowTheLocation)
{
    for (int location : {CDARATabWnd::LOCATION_BOTTOM, CDARATabWnd::LOCATION_TOP}) {
        SCOPED_TRACE(location);
        Make(CDARATabWnd::STYLE_3D, location);
        CWnd* page = AddPage();
        AddPage();
        const int h = m_tabs.GetTabsHeight();
        ASSERT_GT(h, 0);
        const int b = m_tabs.m_nTabBorderSize;
        CRect area;
        m_tabs.GetTabsRect(area);
        // The strip keeps 2 pixels clear at each end, so it runs from 2 to 298 here.
        EXPECT_EQ(2, area.left);
        EXPECT_EQ(kWidth - 2, area.right);
        EXPECT_EQ(h, area.Height());
        const CRect wnd = m_tabs.GetWndArea();
        if (location == CDARATabWnd::LOCATION_TOP) {
            EXPECT_EQ(0, area.top);
            EXPECT_EQ(area.bottom + b, wnd.top);
            EXPECT_EQ(kHeight - b - 1, wnd.bottom);
        } else {
            EXPECT_EQ(kHeight, area.bottom);
            EXPECT_EQ(area.top - b, wnd.bottom);
            EXPECT_EQ(b + 1, wnd.top);
        }
        // The active page fills the page area; the inactive one is hidden.
        CRect pageRect;
        page->GetWindowRect(&pageRect);
        m_tabs.ScreenToClient(&pageRect);
        EXPECT_EQ(wnd, pageRect);
        EXPECT_TRUE(page->IsWindowVisible());
        EXPECT_FALSE(m_pages[1]->IsWindowVisible());
        // The next pass creates the same m_tabs object again, which needs the old window gone
        // first.
        m_tabs.DestroyWindow();
        m_pages.clear();
    }
}

// Works out where each tab must lie from the margins, the strip's height and a table row for the
// look, then compares. Slanted looks add width for their edges and take back part of it as overlap
// with the next tab.
TEST_F(TabWndTest, TabWidthsAndOverlapsOfEachLook)
{
    // Empty labels: full width = 2 x text margin + image margin, plus the look's extra.
    struct Case {
        int style;
        int extraPerH2;  // extra width in half tab heights
        int extraFixed;
        int overlapPerH2;
        int overlapFixed;
    };
    const int m = CDARABaseTabWnd::kImageMargin;
    // With a strip 20 high and m at 4, the VS2005 row adds 20 + 8 = 28 to the width and overlaps
    // by 20 - 5 = 15. The OneNote row adds 20 and overlaps by the same 15; the rounded row adds 10
    // and overlaps by 10.
    const Case cases[] = {
        {CDARATabWnd::STYLE_3D, 0, 0, 0, 0},
        {CDARATabWnd::STYLE_3D_SCROLLED, 0, 0, 0, 0},
        {CDARATabWnd::STYLE_3D_VS2005, 2, 2 * m, 2, -m - 1},
        {CDARATabWnd::STYLE_3D_ONENOTE, 2, 0, 2, -m - 1},
        {CDARATabWnd::STYLE_3D_ROUNDED_SCROLL, 1, 0, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        Make(c.style);
        for (int i = 0; i < 3; ++i)
            AddPage();
        CRect area;
        m_tabs.GetTabsRect(area);
        const int H = area.Height();
        // Multiplies before it halves, so an odd height loses nothing when the factor is 2: for 21
        // the result is 21, while halving first would give 20.
        const int width = 2 * CDARABaseTabWnd::kTextMargin + m + c.extraPerH2 * H / 2 + c.extraFixed;
        const int overlap = c.overlapPerH2 * H / 2 + c.overlapFixed;
        int x = area.left;
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(x, TabRect(i).left) << "tab " << i;
            EXPECT_EQ(width, TabRect(i).Width()) << "tab " << i;
            EXPECT_EQ(area.bottom - 2, TabRect(i).bottom);
            // The extra 1 is a gap between neighbours. Without overlap, a tab 30 wide that starts
            // at 2 ends at 32 and the next one starts at 33.
            x += width - overlap + 1;
        }
        m_tabs.DestroyWindow();
        m_pages.clear();
    }
}

// Six long labels cannot fit into 120 pixels. A look that scrolls keeps the full widths and lets
// the last tab run past the strip; the others have to share the room and report nothing to scroll.
TEST_F(TabWndTest, StripThatCannotScrollShrinksItsTabs)
{
    // Style 6 does not scroll and shrinks; style 7 is the same look and scrolls.
    for (int style : {CDARATabWnd::STYLE_3D, CDARATabWnd::STYLE_3D_ROUNDED, CDARATabWnd::STYLE_3D_ROUNDED_SCROLL}) {
        SCOPED_TRACE(style);
        Make(style, CDARATabWnd::LOCATION_BOTTOM, 120, 100);
        for (int i = 0; i < 6; ++i)
            AddPage(L"A long enough label");
        CRect area;
        m_tabs.GetTabsRect(area);
        if (style == CDARATabWnd::STYLE_3D_ROUNDED_SCROLL) {
            EXPECT_TRUE(m_tabs.IsScrollable());
            EXPECT_GT(m_tabs.GetMaxScrollOffset(), 0);
            EXPECT_GT(TabRect(5).right, area.right);
        } else {
            EXPECT_FALSE(m_tabs.IsScrollable());
            EXPECT_EQ(0, m_tabs.GetMaxScrollOffset());
            // Every tab gets the same share and the last ends inside the strip.
            for (int i = 1; i < 6; ++i)
                EXPECT_EQ(TabRect(0).Width(), TabRect(i).Width());
            // The last tab may stick out by up to half the strip's height; the check sets a bound,
            // not an exact place.
            EXPECT_LE(TabRect(5).right, area.right + area.Height() / 2);
            EXPECT_GE(TabRect(0).left, area.left);
        }
        m_tabs.DestroyWindow();
        m_pages.clear();
    }
}

// A press moves this look by 20 pixels, and the offset is held between 0 and GetMaxScrollOffset.
// At either end, the button that would lead further is disabled.
TEST_F(TabWndTest, ScrollButtonsMoveTheStripAndClamp)
{
    Make(CDARATabWnd::STYLE_3D_SCROLLED, CDARATabWnd::LOCATION_BOTTOM, 150, 100);
    for (int i = 0; i < 8; ++i)
        AddPage(L"Label");
    const int maxOffset = m_tabs.GetMaxScrollOffset();
    // There must be room for more than one step, or the first press would already be cut short and
    // the 20 expected below would not come about.
    ASSERT_GT(maxOffset, 20);
    CDARATabButton& left = m_tabs.GetScrollLeftButton();
    CDARATabButton& right = m_tabs.GetScrollRightButton();
    EXPECT_FALSE(left.IsWindowEnabled());
    EXPECT_TRUE(right.IsWindowEnabled());
    // Sends what a clicked button sends to its parent. The button's handle in lParam has to be
    // right, since a command from another window is not taken for the button's.
    auto press = [&](CDARATabButton& button) {
        m_tabs.SendMessage(WM_COMMAND, MAKEWPARAM(button.GetDlgCtrlID(), BN_CLICKED),
                           reinterpret_cast<LPARAM>(button.GetSafeHwnd()));
    };
    const int firstLeft = TabRect(0).left;
    press(right);
    EXPECT_EQ(20, m_tabs.GetScrollOffset());
    EXPECT_EQ(firstLeft - 20, TabRect(0).left);
    EXPECT_TRUE(left.IsWindowEnabled());
    // Far more presses than needed, so the end is surely reached. The last step may be a short
    // one: with a maximum of 130, the offset goes from 120 to 130 and stays there.
    for (int i = 0; i < 100; ++i)
        press(right);
    EXPECT_EQ(maxOffset, m_tabs.GetScrollOffset());
    EXPECT_FALSE(right.IsWindowEnabled());
    for (int i = 0; i < 100; ++i)
        press(left);
    EXPECT_EQ(0, m_tabs.GetScrollOffset());

    // Activating the last tab scrolls it into view.
    ASSERT_TRUE(m_tabs.SetActiveTab(7));
    CRect area;
    m_tabs.GetTabsRect(area);
    EXPECT_LE(TabRect(7).right, area.right);
    EXPECT_GE(TabRect(7).left, area.left);
}

// This look scrolls by whole tabs, so the first shown tab is what changes and the offset follows
// it. One press to the right and one to the left must give an offset of exactly 0, with nothing
// left over from the overlap.
TEST_F(TabWndTest, OverlappingLookScrollsTabByTabAndComesBackToTheStart)
{
    Make(CDARATabWnd::STYLE_3D_ONENOTE, CDARATabWnd::LOCATION_BOTTOM, 150, 100);
    for (int i = 0; i < 8; ++i)
        AddPage(L"Label");
    auto press = [&](CDARATabButton& button) {
        m_tabs.SendMessage(WM_COMMAND, MAKEWPARAM(button.GetDlgCtrlID(), BN_CLICKED),
                           reinterpret_cast<LPARAM>(button.GetSafeHwnd()));
    };
    press(m_tabs.GetScrollRightButton());
    EXPECT_EQ(1, m_tabs.GetFirstShownTab());
    EXPECT_GT(m_tabs.GetScrollOffset(), 0);
    press(m_tabs.GetScrollLeftButton());
    EXPECT_EQ(0, m_tabs.GetFirstShownTab());
    EXPECT_EQ(0, m_tabs.GetScrollOffset());
}

// A hit goes by the tab's outline and not by its rectangle. The top left corner of active tab 1
// counts as tab 0, the bottom right corner as tab 1, and a point outside the strip gives -1.
TEST_F(TabWndTest, SlantedEdgeOfTheActiveTabBelongsToItsLeftNeighbour)
{
    Make(CDARATabWnd::STYLE_3D_VS2005);
    AddPage();
    AddPage();
    ASSERT_TRUE(m_tabs.SetActiveTab(1));
    const CRect active = TabRect(1);
    EXPECT_EQ(0, m_tabs.GetTabFromPoint(CPoint(active.left + 1, active.top + 1)));
    EXPECT_EQ(1, m_tabs.GetTabFromPoint(CPoint(active.right - 2, active.bottom - 2)));
    EXPECT_EQ(-1, m_tabs.GetTabFromPoint(CPoint(5, 5)));  // above the strip
}

// A window 8 pixels high has no room for a flat strip; the strip then reports no width, although
// the window is 200 wide.
TEST_F(TabWndTest, FlatStripTooLowForTheWindowHasNoWidth)
{
    Make(CDARATabWnd::STYLE_FLAT, CDARATabWnd::LOCATION_BOTTOM, 200, 8);
    AddPage();
    CRect area;
    m_tabs.GetTabsRect(area);
    EXPECT_EQ(0, area.Width());
}

TEST_F(TabWndTest, OneNoteStripIsTheFontsCharacterHeightPlusSix)
{
    Make(CDARATabWnd::STYLE_3D_ONENOTE);
    AddPage();
    const CDARAGlobals& g = DARAGlobals();
    // Taking the margin from the text height leaves the height of the characters. With a text
    // height of 20 and a margin of 4, the strip is 20 - 4 + 6 = 22 high.
    EXPECT_EQ(g.m_nTextHeight - g.m_nTextMargin + 6, m_tabs.GetTabsHeight());
}

// With one tab, the strip's height, the tab's rectangle and the frame size all drop to nothing.
// Adding a second tab brings the strip back with no further call.
TEST_F(TabWndTest, LoneTabHidesTheStrip)
{
    Make(CDARATabWnd::STYLE_3D);
    m_tabs.HideSingleTab(TRUE);
    AddPage();
    EXPECT_EQ(0, m_tabs.GetTabsHeight());
    EXPECT_TRUE(TabRect(0).IsRectEmpty());
    EXPECT_EQ(0, m_tabs.GetTabFrameSize());
    AddPage();
    EXPECT_GT(m_tabs.GetTabsHeight(), 0);
    EXPECT_FALSE(TabRect(1).IsRectEmpty());
}

// Creating with this style gives a flat look, yet modifying to the same code clears that look and
// keeps the shared scroll bar. The two ways lead to different states, so one cannot simply stand
// in for the other.
TEST_F(TabWndTest, ModifyingToTheSharedScrollCodeKeepsTheScrollBarButNotTheFlatLook)
{
    Make(CDARATabWnd::STYLE_FLAT_SHARED_HORZ_SCROLL);
    EXPECT_TRUE(m_tabs.IsFlatTab());
    ASSERT_TRUE(m_tabs.ModifyTabStyle(CDARATabWnd::STYLE_FLAT_SHARED_HORZ_SCROLL));
    EXPECT_FALSE(m_tabs.IsFlatTab());
    EXPECT_TRUE(m_tabs.IsSharedScroll());
}

// Along the strip come the tabs, a splitter 5 pixels wide and the scroll bar. Each starts exactly
// where the one before it ends, with no gap.
TEST_F(TabWndTest, SharedScrollBarSitsRightOfTheTabsWithASplitter)
{
    Make(CDARATabWnd::STYLE_FLAT_SHARED_HORZ_SCROLL, CDARATabWnd::LOCATION_BOTTOM, 400, 100);
    AddPage();
    AddPage();
    // Names the size the window already has, width in the low word and height in the high word, so
    // that the layout runs again with both tabs in place.
    m_tabs.SendMessage(WM_SIZE, 0, MAKELPARAM(400, 100));
    CRect bar;
    m_tabs.GetSharedScrollBar().GetWindowRect(&bar);
    m_tabs.ScreenToClient(&bar);
    const CRect splitter = m_tabs.GetSplitterRect();
    ASSERT_FALSE(bar.IsRectEmpty());
    EXPECT_EQ(5, splitter.Width());
    EXPECT_EQ(bar.left, splitter.right);
    CRect area;
    m_tabs.GetTabsRect(area);
    EXPECT_EQ(splitter.left, area.right);
    EXPECT_EQ(m_tabs.m_nHorzScrollWidth, bar.Width());
}

// Eighteen tabs are more than either palette holds, so the colours must start over: tab 17 takes
// colour 17 % 16 = 1 from the palette of 16, or 17 % 5 = 2 from the palette of 5.
TEST_F(TabWndTest, AutoColoursCycleAndOwnColoursStay)
{
    Make(CDARATabWnd::STYLE_3D);
    for (int i = 0; i < 18; ++i)
        AddPage();
    m_tabs.EnableAutoColor(TRUE);
    const auto& colours = m_tabs.GetAutoColors();
    ASSERT_TRUE(colours.GetSize() == 16 || colours.GetSize() == 5);
    EXPECT_EQ(colours[0], m_tabs.GetTabBackColour(0));
    EXPECT_EQ(colours[1 % colours.GetSize()], m_tabs.GetTabBackColour(1));
    EXPECT_EQ(colours[17 % colours.GetSize()], m_tabs.GetTabBackColour(17));
    m_tabs.SetTabBackColour(2, RGB(1, 2, 3));
    EXPECT_EQ(RGB(1, 2, 3), m_tabs.GetTabBackColour(2));
    m_tabs.EnableAutoColor(FALSE);
    // (COLORREF)-1 means that a tab has no colour set.
    EXPECT_EQ((COLORREF)-1, m_tabs.GetTabBackColour(0));
    EXPECT_FALSE(m_tabs.HasColouredTabs());
}

// An empty tab window fills its background with the face colour. Once it has a tab, the erase
// message must leave the DC untouched.
TEST_F(TabWndTest, ErasingPaintsNothingWhileTabsShow)
{
    Make(CDARATabWnd::STYLE_3D);
    uitest::DibCanvas canvas(kWidth, kHeight, RGB(1, 2, 3));
    // WM_ERASEBKGND carries the DC in wParam, so the fill lands in the canvas and not on the
    // screen.
    m_tabs.SendMessage(WM_ERASEBKGND, reinterpret_cast<WPARAM>(canvas.Dc()));
    EXPECT_EQ(DARAGlobals().m_clrBarFace, canvas.Pixel(10, 10));
    AddPage();
    // Filled afresh, so that the second half cannot pass or fail on what the first half painted.
    canvas.Fill(RGB(1, 2, 3));
    m_tabs.SendMessage(WM_ERASEBKGND, reinterpret_cast<WPARAM>(canvas.Dc()));
    EXPECT_EQ(RGB(1, 2, 3), canvas.Pixel(10, 10));
}

TEST_F(TabWndTest, FlatActiveTabIsFilledWithTheActiveColour)
{
    Make(CDARATabWnd::STYLE_FLAT, CDARATabWnd::LOCATION_BOTTOM);
    AddPage();
    AddPage();
    m_tabs.SetActiveTabBackColour(RGB(0, 200, 0));
    ASSERT_TRUE(m_tabs.SetActiveTab(1));
    uitest::DibCanvas canvas(kWidth, kHeight, RGB(1, 2, 3));
    CDC* dc = CDC::FromHandle(canvas.Dc());
    m_tabs.PaintInto(*dc);
    const CRect active = TabRect(1);
    // The labels are empty, so no text can lie under the probe at the centre.
    const CPoint centre = active.CenterPoint();
    EXPECT_EQ(RGB(0, 200, 0), canvas.Pixel(centre.x, centre.y)) << uitest::DescribeColor(canvas.Pixel(centre.x, centre.y));
    // The inactive tab is not the active colour; the page area is left alone.
    const CPoint other = TabRect(0).CenterPoint();
    EXPECT_NE(RGB(0, 200, 0), canvas.Pixel(other.x, other.y));
}

// A look that paints the pages' area itself, noting what it was given.
class PagesLook : public CDARAVisualManager {
    DECLARE_DYNCREATE(PagesLook)
public:
    // Notes its arguments and fills the whole rectangle it was given in blue; TRUE says that the
    // look has painted the area itself.
    BOOL OnEraseTabsFrame(CDC* pDC, CRect rect, const CDARABaseTabWnd* pTabWnd) override
    {
        s_rect = rect;
        s_tabs = pTabWnd;
        pDC->FillSolidRect(&rect, RGB(0, 0, 250));
        return TRUE;
    }
    // Static, because the look is installed by class and the test never holds the instance.
    static CRect s_rect;
    static const CDARABaseTabWnd* s_tabs;
};
IMPLEMENT_DYNCREATE(PagesLook, CDARAVisualManager)
CRect PagesLook::s_rect;
const CDARABaseTabWnd* PagesLook::s_tabs = nullptr;

// Settles who colours the area around the pages: the look if it paints there itself, else the
// active tab's own colour, else the face colour. Whether a frame is drawn must not change the
// answer.
TEST_F(TabWndTest, PagesAreaIsTheLooksOrTheActiveTabsOrTheFace)
{
    // A pixel that still has kBack after painting was never touched.
    const COLORREF kBack = RGB(1, 2, 3), kOwn = RGB(200, 0, 100);
    const struct {
        const char* name;
        BOOL drawFrame;
        COLORREF own;
        COLORREF expected;
    } cases[] = {
        {"plain tabs without a frame: the face", FALSE, (COLORREF)-1, DARAGlobals().m_clrBarFace},
        {"plain tabs with a frame: the face", TRUE, (COLORREF)-1, DARAGlobals().m_clrBarFace},
        {"active tab with its own colour", FALSE, kOwn, kOwn},
        {"active tab with its own colour inside a frame", TRUE, kOwn, kOwn},
    };
    Make(CDARATabWnd::STYLE_3D, CDARATabWnd::LOCATION_BOTTOM);
    AddPage();
    AddPage();
    ASSERT_TRUE(m_tabs.SetActiveTab(1));
    CRect strip;
    m_tabs.GetTabsRect(strip);
    // The page windows' own area is never painted; the frame around it is.
    const CPoint page(kWidth / 2, strip.top / 2);
    // One pixel in from the left edge, beside the pages' area but level with the other probe. The
    // two assertions below make sure that the points lie on either side of the border.
    const CPoint frame(1, strip.top / 2);
    ASSERT_TRUE(m_tabs.GetWndArea().PtInRect(page));
    ASSERT_FALSE(m_tabs.GetWndArea().PtInRect(frame));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_tabs.SetDrawFrame(c.drawFrame);
        // Set in each pass, (COLORREF)-1 included, so no row depends on the one before it.
        m_tabs.SetTabBackColour(1, c.own);
        uitest::DibCanvas canvas(kWidth, kHeight, kBack);
        m_tabs.PaintInto(*CDC::FromHandle(canvas.Dc()));
        EXPECT_EQ(kBack, canvas.Pixel(page.x, page.y)) << uitest::DescribeColor(canvas.Pixel(page.x, page.y));
        EXPECT_EQ(c.expected, canvas.Pixel(frame.x, frame.y)) << uitest::DescribeColor(canvas.Pixel(frame.x, frame.y));
    }

    // A look that paints the pages itself is given the whole client area
    // and keeps what it painted, frame or not.
    m_tabs.SetTabBackColour(1, (COLORREF)-1);
    const LookRestorer restoreLook(RUNTIME_CLASS(PagesLook));
    for (BOOL drawFrame : {FALSE, TRUE}) {
        SCOPED_TRACE(drawFrame ? "framed" : "unframed");
        m_tabs.SetDrawFrame(drawFrame);
        // Cleared in each pass, so that a painting which never asks the look is noticed.
        PagesLook::s_tabs = nullptr;
        uitest::DibCanvas canvas(kWidth, kHeight, kBack);
        m_tabs.PaintInto(*CDC::FromHandle(canvas.Dc()));
        EXPECT_EQ(&m_tabs, PagesLook::s_tabs);
        EXPECT_EQ(CRect(0, 0, kWidth, kHeight), PagesLook::s_rect);
        EXPECT_EQ(RGB(0, 0, 250), canvas.Pixel(frame.x, frame.y));
        // The look filled the whole client area, yet this pixel kept the canvas colour, so the
        // pages' area must be kept out of the painting before the look is called.
        EXPECT_EQ(kBack, canvas.Pixel(page.x, page.y));
    }
}

// Checks the rows where a top strip meets the pages, once with a flat frame and once with a double
// one. The probes lie 20 pixels from the right end, beyond the narrow tab, so that no tab edge
// gets in the way.
TEST_F(TabWndTest, FlatStripMeetsThePagesOverAFaceBandAndABlackLine)
{
    Make(CDARATabWnd::STYLE_FLAT, CDARATabWnd::LOCATION_TOP);
    AddPage();
    const COLORREF kBack = RGB(1, 2, 3);
    CRect strip;
    m_tabs.GetTabsRect(strip);
    const CRect pages = m_tabs.GetWndArea();
    // At least two rows must lie between strip and pages, or the probe for the band could not be
    // told from the strip's edge.
    ASSERT_LT(strip.bottom + 1, pages.top);
    // Right of the only (empty) tab.
    const int x = kWidth - 20;
    COLORREF dark, black, highlight, face, darkShadow, light;
    CBrush* brFace = nullptr;
    CBrush* brBlack = nullptr;
    // Asks the current look for the colours, so the test does not rest on fixed values.
    CDARAVisualManager::GetInstance()->GetTabFrameColors(&m_tabs, dark, black, highlight, face, darkShadow, light,
                                                         brFace, brBlack);
    for (BOOL flatFrame : {TRUE, FALSE}) {
        SCOPED_TRACE(flatFrame ? "flat frame" : "3D double frame");
        m_tabs.SetFlatFrame(flatFrame);
        uitest::DibCanvas canvas(kWidth, kHeight, kBack);
        m_tabs.PaintInto(*CDC::FromHandle(canvas.Dc()));
        // The band between the strip and the pages takes the face.
        EXPECT_EQ(face, canvas.Pixel(x, pages.top - 1)) << uitest::DescribeColor(canvas.Pixel(x, pages.top - 1));
        // The double frame draws the strip's inner edge as a black line
        // (the flat frame outlines over it).
        if (!flatFrame) {
            EXPECT_EQ(black, canvas.Pixel(x, strip.bottom - 1))
                << uitest::DescribeColor(canvas.Pixel(x, strip.bottom - 1));
        }
    }
}

// Taking 2 pixels off at each end leaves a strip 4 wide in a window of 8. That is too narrow for
// any tab, so none may be drawn even though one exists.
TEST_F(TabWndTest, NarrowStripDrawsNoTabs)
{
    Make(CDARATabWnd::STYLE_3D, CDARATabWnd::LOCATION_BOTTOM, 8, 100);
    AddPage();
    m_tabs.SetActiveTabBackColour(RGB(0, 200, 0));
    uitest::DibCanvas canvas(8, 100, RGB(1, 2, 3));
    m_tabs.PaintInto(*CDC::FromHandle(canvas.Dc()));
    CRect area;
    m_tabs.GetTabsRect(area);
    ASSERT_LE(area.Width(), 5);
    // Only the frame and the strip's background: no tab edges in the highlight colour.
    EXPECT_EQ(0, canvas.CountColor(CRect(area.left, area.top + 3, area.right, area.bottom - 1),
                                   DARAGlobals().m_clrBarHighlight));
}

// Starts on tab 2 with tab 1 hidden. Page Down goes round the end to 0, and Page Up goes back
// round the start to 2. With tab 0 hidden as well there is nowhere to go, but the key is still
// consumed.
TEST_F(TabWndTest, CtrlPageKeysWrapAndAreConsumed)
{
    Make(CDARATabWnd::STYLE_3D);
    AddPage();
    AddPage();
    AddPage();
    m_tabs.ShowTab(1, FALSE);
    ASSERT_TRUE(m_tabs.SetActiveTab(2));
    // Leaves before Ctrl is pressed, so a skipped run has no key to release.
    if (!uitest::RealInputAvailable())
        GTEST_SKIP() << "Ctrl is read from the keyboard itself: needs real input";
    // Ctrl held on the keyboard; its key message is not yet read by anyone.
    INPUT ctrl{};
    ctrl.type = INPUT_KEYBOARD;
    ctrl.ki.wVk = VK_CONTROL;
    ::SendInput(1, &ctrl, sizeof(INPUT));
    // The message names only the Page Down key; whether Ctrl is down comes from the keyboard,
    // which is why it is really pressed above.
    MSG msg = {m_tabs.GetSafeHwnd(), WM_KEYDOWN, VK_NEXT, 0};
    EXPECT_TRUE(m_tabs.PreTranslateMessage(&msg));
    EXPECT_EQ(0, m_tabs.GetActiveTab());  // wrapped, skipping nothing
    msg.wParam = VK_PRIOR;
    EXPECT_TRUE(m_tabs.PreTranslateMessage(&msg));
    EXPECT_EQ(2, m_tabs.GetActiveTab());  // the hidden tab 1 is skipped
    m_tabs.ShowTab(0, FALSE);
    EXPECT_TRUE(m_tabs.PreTranslateMessage(&msg));
    EXPECT_EQ(2, m_tabs.GetActiveTab());  // alone: consumed, nothing changes
    // Releases Ctrl, which would otherwise stay down for whatever runs next. The pump then clears
    // the key messages out of the queue.
    ctrl.ki.dwFlags = KEYEVENTF_KEYUP;
    ::SendInput(1, &ctrl, sizeof(INPUT));
    uitest::PumpPending();
}

// Pages are children of the tab window, so their commands arrive in the same place as those of its
// buttons. The sender has to decide, not the id alone, or a page's command with a low id could
// scroll the strip or close a tab.
TEST_F(TabWndTest, CommandsOfTheTabsWindowsAreNotTakenForTheButtons)
{
    Make(CDARATabWnd::STYLE_3D_SCROLLED, CDARATabWnd::LOCATION_BOTTOM, 150, 100);
    for (int i = 0; i < 8; ++i)
        AddPage(L"Label");
    // Without room to scroll, an offset of 0 would prove nothing.
    ASSERT_GT(m_tabs.GetMaxScrollOffset(), 20);
    // Kept as a bare handle, because it is still asked about after the window is gone.
    const HWND page = m_pages[0]->GetSafeHwnd();
    // A tab's window reports commands of low ids to the tab window, its parent.
    for (UINT id = 1; id <= 5; ++id)
        m_tabs.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(page));
    EXPECT_EQ(0, m_tabs.GetScrollOffset());
    EXPECT_TRUE(::IsWindow(page));
    // The buttons' own clicks still scroll and close.
    CDARATabButton& right = m_tabs.GetScrollRightButton();
    m_tabs.SendMessage(WM_COMMAND, MAKEWPARAM(right.GetDlgCtrlID(), BN_CLICKED),
                       reinterpret_cast<LPARAM>(right.GetSafeHwnd()));
    EXPECT_EQ(20, m_tabs.GetScrollOffset());
    CDARATabButton& close = m_tabs.GetCloseButton();
    m_tabs.SendMessage(WM_COMMAND, MAKEWPARAM(close.GetDlgCtrlID(), BN_CLICKED),
                       reinterpret_cast<LPARAM>(close.GetSafeHwnd()));
    // The close button acts on the active tab, here the first, and its window is destroyed with
    // it. The page object itself stays in m_pages until TearDown.
    EXPECT_FALSE(::IsWindow(page));
}

// The right scroll button also serves as the tab list button. Its tooltip has to follow the mode
// both ways, on and off again, and the loop checks this for a flat and a 3D look.
TEST_F(TabWndTest, TabListModeNamesTheListButtonInEveryLook)
{
    for (int style : {CDARATabWnd::STYLE_FLAT, CDARATabWnd::STYLE_3D_SCROLLED}) {
        SCOPED_TRACE(style);
        Make(style, CDARATabWnd::LOCATION_BOTTOM);
        AddPage();
        CDARATabButton& right = m_tabs.GetScrollRightButton();
        m_tabs.SetTabListMode(TRUE);
        EXPECT_STREQ(DARALoadTabString(17043, L"Active Files"), right.GetTooltip());
        m_tabs.SetTabListMode(FALSE);
        EXPECT_STREQ(DARALoadTabString(16035, L"Scroll Right"), right.GetTooltip());
        m_tabs.DestroyWindow();
        m_pages.clear();
    }
}

// The three labels are too wide for 150 pixels. List mode keeps the active tab 1 in view by hiding
// the wide first tab, while the menu still lists all three.
TEST_F(TabWndTest, TabListModeHidesOverflowingTabsAndListsTheRest)
{
    Make(CDARATabWnd::STYLE_3D_SCROLLED, CDARATabWnd::LOCATION_BOTTOM, 150, 100);
    AddPage(L"A fairly wide first label");
    AddPage(L"b");
    AddPage(L"c && d & e");
    ASSERT_TRUE(m_tabs.SetActiveTab(1));
    m_tabs.SetTabListMode(TRUE);
    EXPECT_TRUE(m_tabs.IsTabListHidingTabs());
    EXPECT_TRUE(TabRect(0).IsRectEmpty());  // the wide first tab gave way
    EXPECT_FALSE(TabRect(1).IsRectEmpty());

    // Static, because the tracking hook gets a lambda without captures, which can still reach
    // static variables.
    static std::vector<CString> s_items;
    static UINT s_choice;
    // Stands in for the popup menu, which would wait for a user: copies the items' texts and
    // returns a choice made beforehand.
    CDARATabWnd::s_pfnTrackTabListMenu = [](CMenu& menu, CPoint, CWnd*) -> UINT {
        s_items.clear();
        for (UINT i = 0; i < menu.GetMenuItemCount(); ++i) {
            CString text;
            menu.GetMenuString(i, text, MF_BYPOSITION);
            s_items.push_back(text);
        }
        return s_choice;
    };
    // The choice for a tab is -100 minus its index, so tab 2 is -102, passed as an unsigned value.
    s_choice = static_cast<UINT>(-100 - 2);
    m_tabs.ShowTabListMenu(0, 0);
    // Removed at once, so that no later tab list goes through the test's hook.
    CDARATabWnd::s_pfnTrackTabListMenu = nullptr;
    ASSERT_EQ(3u, s_items.size());
    // Sorted without regard to case; ampersands shown literally.
    EXPECT_STREQ(L"A fairly wide first label", s_items[0]);
    EXPECT_STREQ(L"b", s_items[1]);
    // A menu takes a single ampersand as the mark of a shortcut letter, so it is doubled. The pair
    // already in the label stays a pair and does not become four.
    EXPECT_STREQ(L"c && d && e", s_items[2]);
    EXPECT_EQ(2, m_tabs.GetActiveTab());
}

// A look that keeps the strip's ends clear by a margin of its choice.
class MarginLook : public CDARAVisualManager {
    DECLARE_DYNCREATE(MarginLook)
public:
    // Notes who asked, so the test can tell that the tab window passed itself.
    int GetTabsMargin(const CDARABaseTabWnd* pTabWnd) override
    {
        s_asked.push_back(pTabWnd);
        return s_margin;
    }
    static int s_margin;
    static std::vector<const CDARABaseTabWnd*> s_asked;
};
IMPLEMENT_DYNCREATE(MarginLook, CDARAVisualManager)
int MarginLook::s_margin = 0;
std::vector<const CDARABaseTabWnd*> MarginLook::s_asked;

// The look's margin is added to the standard 2 pixels at both ends, and a negative one counts as
// 0: 7 gives 9, while -5 still gives 2.
TEST_F(TabWndTest, StripEndsKeepTheLooksTabsMargin)
{
    const LookRestorer look(RUNTIME_CLASS(MarginLook));
    Make(CDARATabWnd::STYLE_3D, CDARATabWnd::LOCATION_BOTTOM);
    AddPage();
    AddPage();
    const struct {
        int margin, inset;
    } cases[] = {{0, 2}, {7, 9}, {-5, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.margin);
        MarginLook::s_margin = c.margin;
        MarginLook::s_asked.clear();
        // Changing the static tells the tab window nothing; only a new layout makes it ask the
        // look again.
        m_tabs.RecalcLayout();
        ASSERT_FALSE(MarginLook::s_asked.empty());
        EXPECT_EQ(&m_tabs, MarginLook::s_asked.front());
        CRect area;
        m_tabs.GetTabsRect(area);
        EXPECT_EQ(c.inset, area.left);
        EXPECT_EQ(kWidth - c.inset, area.right);
        EXPECT_EQ(area.left, TabRect(0).left) << "the first tab starts at the strip's start";
    }
}

namespace {

// A look that picks the glyph colour of the tab window's buttons.
class GlyphLook : public CDARAVisualManager {
    DECLARE_DYNCREATE(GlyphLook)
public:
    int GetTabButtonGlyphStyle(CDARAButton*, const CDARABaseTabWnd*) override { return s_style; }
    static int s_style;
};
IMPLEMENT_DYNCREATE(GlyphLook, CDARAVisualManager)
int GlyphLook::s_style = -1;

}  // namespace

// A look that answers -1 leaves the choice to the button, which ends up with variant 4 here. Any
// other answer is taken as it is, and 0 has to count as a choice of its own, not as none.
TEST_F(TabWndTest, LookMayChooseTheButtonGlyphColour)
{
    const LookRestorer look(RUNTIME_CLASS(GlyphLook));
    Make(CDARATabWnd::STYLE_3D_SCROLLED, CDARATabWnd::LOCATION_BOTTOM);
    AddPage();
    const struct {
        int look, variant;
    } cases[] = {{-1, 4}, {2, 2}, {0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.look);
        GlyphLook::s_style = c.look;
        CDARATabButton& button = m_tabs.GetScrollLeftButton();
        uitest::DibCanvas canvas(20, 20);
        // The variant is read after drawing, so each case draws the button first; the picture
        // itself is not looked at.
        button.OnDraw(CDC::FromHandle(canvas.Dc()), CRect(0, 0, 20, 20), 0);
        EXPECT_EQ(c.variant, button.m_nStdImageState);
    }
}

// Activating a tab gives its window the focus, wherever the focus was before. Only the static
// switch stops that, so the test tries it with the focus in the old page, with the switch off, and
// with the focus in an unrelated window.
TEST_F(TabWndTest, ActivatedTabsWindowTakesTheFocus)
{
    Make(CDARATabWnd::STYLE_3D, CDARATabWnd::LOCATION_BOTTOM);
    CWnd* first = AddPage();
    CWnd* second = AddPage();
    ASSERT_EQ(0, m_tabs.GetActiveTab());
    first->SetFocus();
    ASSERT_EQ(first->m_hWnd, ::GetFocus());
    // Asked by the program, not the user: the new window takes the focus all the same.
    ASSERT_TRUE(m_tabs.SetActiveTab(1));
    EXPECT_EQ(second->m_hWnd, ::GetFocus());
    // Unless the library's focus switch is off.
    CDARATabWnd::s_bEnableFocus = FALSE;
    ASSERT_TRUE(m_tabs.SetActiveTab(0));
    // Shared by all tab windows, so it goes back on as soon as the one call is done.
    CDARATabWnd::s_bEnableFocus = TRUE;
    // Tab 0 is active now, yet the focus has stayed with the second page.
    EXPECT_EQ(second->m_hWnd, ::GetFocus());
    // Also while the focus is in another window: the switch alone decides.
    uitest::ScopedWindow other(CRect(500, 500, 600, 560), WS_POPUP | WS_VISIBLE);
    ::SetFocus(other.Get());
    ASSERT_EQ(other.Get(), ::GetFocus());
    ASSERT_TRUE(m_tabs.SetActiveTab(1));
    EXPECT_EQ(second->m_hWnd, ::GetFocus());
    EXPECT_EQ(1, m_tabs.GetActiveTab());
}

namespace {

// A look that moves the close button inside the active tab and says whether
// tabs light up under the mouse.
class HoverLook : public CDARAVisualManager {
    DECLARE_DYNCREATE(HoverLook)
public:
    int GetTabCloseButtonOffset(const CDARABaseTabWnd*) override { return s_offset; }
    BOOL IsHighlight3DTabs() override { return s_3d; }
    BOOL IsHighlightStyle4Tabs() override { return s_style4; }
    static int s_offset;
    static BOOL s_3d, s_style4;
};
IMPLEMENT_DYNCREATE(HoverLook, CDARAVisualManager)
int HoverLook::s_offset = 0;
BOOL HoverLook::s_3d = FALSE;
BOOL HoverLook::s_style4 = FALSE;

}  // namespace

// First compares the close button's place with and without an offset from the look, then tries the
// look's two answers about highlighting. Either answer alone is enough to light up the tabs of
// this style.
TEST_F(TabWndTest, LookPlacesTheCloseButtonAndDecidesTheHoverHighlight)
{
    const LookRestorer look(RUNTIME_CLASS(HoverLook));
    Make(CDARATabWnd::STYLE_3D_VS2005, CDARATabWnd::LOCATION_TOP);
    // Puts the close button inside the active tab, where the look's offset applies.
    m_tabs.m_bCloseOnActiveTab = TRUE;
    AddPage();
    AddPage();
    HoverLook::s_offset = 0;
    m_tabs.RecalcLayout();
    // The place with offset 0 is the yardstick, so the test need not know where the button really
    // lies: an offset of 5 moves its left edge 5 pixels to the left.
    const CRect plain = m_tabs.m_rectCloseButton;
    ASSERT_FALSE(plain.IsRectEmpty());
    HoverLook::s_offset = 5;
    m_tabs.RecalcLayout();
    EXPECT_EQ(plain.left - 5, m_tabs.m_rectCloseButton.left);

    const struct {
        BOOL threeD, style4, highlight;
    } cases[] = {{FALSE, FALSE, FALSE}, {FALSE, TRUE, TRUE}, {TRUE, FALSE, TRUE}};
    for (const auto& c : cases) {
        // Gives the rows the trace numbers 0, 1 and 10, so a failure shows which answer was on.
        SCOPED_TRACE(c.threeD * 10 + c.style4);
        HoverLook::s_3d = c.threeD;
        HoverLook::s_style4 = c.style4;
        // The tab window learns the look's new answers only when the mouse moves, so each row
        // sends a move before it checks the flag.
        m_tabs.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(1, 1));
        EXPECT_EQ(c.highlight, m_tabs.m_bHighLightTabs);
    }
}

TEST_F(TabWndTest, ParentIsToldWhichTabWindowAsksForDragBoundsAndWhatTheSharedBarScrolled)
{
    Make(CDARATabWnd::STYLE_FLAT_SHARED_HORZ_SCROLL, CDARATabWnd::LOCATION_BOTTOM, 400, 100);
    AddPage();
    // Written straight into the member, so the WM_SIZE on the next line is needed to give the
    // resize bar its place.
    m_tabs.m_nResizeMode = CDARATabWnd::RESIZE_VERT;
    m_tabs.SendMessage(WM_SIZE, 0, MAKELPARAM(400, 100));
    const CRect bar = m_tabs.GetResizeBarRect();
    ASSERT_FALSE(bar.IsRectEmpty());
    const CPoint press = bar.CenterPoint();
    m_tabs.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(press.x, press.y));
    // Windows gives the same number for the same string, so registering the name again yields the
    // id that the tab window sends.
    const TabParentRecorder::Sent* bounds = m_host.Find(::RegisterWindowMessageW(L"VUZU_GETDRAGBOUNDS"));
    ASSERT_NE(nullptr, bounds);
    // The tab window passes its own address, so a parent with several of them can tell which one
    // asks.
    EXPECT_EQ(reinterpret_cast<WPARAM>(&m_tabs), bounds->wParam);
    EXPECT_NE(0, bounds->lParam);

    m_tabs.SendMessage(WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 7),
                       reinterpret_cast<LPARAM>(m_tabs.GetSharedScrollBar().GetSafeHwnd()));
    const TabParentRecorder::Sent* scrolled = m_host.Find(::RegisterWindowMessageW(L"VUZU_ON_HSCROLL"));
    ASSERT_NE(nullptr, scrolled);
    // The scroll request is passed on unchanged, with the code in the low word and position 7 in
    // the high word. lParam is 0 and does not carry the bar's handle.
    EXPECT_EQ(MAKEWPARAM(SB_THUMBPOSITION, 7), scrolled->wParam);
    EXPECT_EQ(0, scrolled->lParam);
}
