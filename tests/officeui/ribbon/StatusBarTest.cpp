// The ribbon status bar: its two rows of elements, the size grip, the
// customisation items and commands from its elements.
#include "RibbonFixtures.h"

#include "UiHarness.h"
#include "officeui/docking/DARADockManager.h"
#include "officeui/foundation/DARAVisualManager.h"
#include "officeui/ribbon/DARARibbonStatusBarPane.h"

using ribbontest::RibbonFrameTest;

namespace {

// Puts a status bar with known contents on a frame and checks where its elements land, how it
// answers hit tests and clicks, and how its customise items and pane colours behave. SetUp adds
// Ready as element 0, a separator as 1 and a hidden pane as 2, with Zoom as extended element 0;
// tests address elements by these indexes, so a new order there breaks them. The pane colour test
// needs no frame: it swaps the visual manager and fills a lone pane on an off-screen canvas.
class StatusBarTest : public RibbonFrameTest {
protected:
    void SetUp() override
    {
        RibbonFrameTest::SetUp();
        // The sizing border is added before the bar is created, since the grip test expects a
        // non-empty size box.
        frame->ModifyStyle(0, WS_THICKFRAME);
        status = new CDARARibbonStatusBar;
        ASSERT_TRUE(status->Create(frame));
        status->AddElement(new CDARARibbonButton(901, L"Ready"), L"Status");
        status->AddSeparator();
        // FALSE adds the pane invisible. It still takes index 2, but its rectangle stays empty
        // until its customise item is clicked.
        status->AddElement(new CDARARibbonButton(902, L"Hidden"), L"Hidden pane", FALSE);
        status->AddExtendedElement(new CDARARibbonButton(903, L"Zoom"), L"Zoom");
        frame->ShowWindow(SW_SHOWNA);
        frame->RecalcLayout();
    }
    void TearDown() override
    {
        // The bar object is deleted last, so it is still alive while the base class tears down its
        // part.
        RibbonFrameTest::TearDown();
        delete status;
    }
    CDARARibbonStatusBar* status = nullptr;
};

}  // namespace

TEST_F(StatusBarTest, ElementsFillFromBothEndsAndHiddenOnesGetNoPlace)
{
    CRect client, window;
    status->GetClientRect(&client);
    status->GetWindowRect(&window);
    frame->ScreenToClient(&window);
    CRect frameClient;
    frame->GetClientRect(&frameClient);
    EXPECT_EQ(frameClient.bottom, window.bottom);  // docked at the bottom
    CDARABaseRibbonElement* ready = status->GetElement(0);
    CDARABaseRibbonElement* hidden = status->GetElement(2);
    CDARABaseRibbonElement* zoom = status->GetExElement(0);
    EXPECT_LT(ready->m_rect.left, 10);
    EXPECT_TRUE(hidden->m_rect.IsRectEmpty());
    EXPECT_FALSE(zoom->m_rect.IsRectEmpty());
    EXPECT_LE(zoom->m_rect.right, status->m_rectSizeBox.left);
    EXPECT_TRUE(status->IsExtendedElement(zoom));
    EXPECT_FALSE(status->IsExtendedElement(ready));
    EXPECT_EQ(frame->GetRibbonBar(), bar);  // the status bar is not the frame's ribbon
}

TEST_F(StatusBarTest, TheGripSizesTheFrameFromItsCorner)
{
    ASSERT_FALSE(status->m_rectSizeBox.IsRectEmpty());
    CPoint inGrip = status->m_rectSizeBox.CenterPoint();
    status->ClientToScreen(&inGrip);
    EXPECT_EQ(HTBOTTOMRIGHT, status->SendMessage(WM_NCHITTEST, 0, MAKELPARAM(inGrip.x, inGrip.y)));
    // A right-to-left layout mirrors client coordinates, so the same rectangle now maps to the
    // other side of the screen and the point is worked out again. The grip then has to size from
    // the bottom left corner.
    status->ModifyStyleEx(0, WS_EX_LAYOUTRTL);
    inGrip = status->m_rectSizeBox.CenterPoint();
    status->ClientToScreen(&inGrip);
    EXPECT_EQ(HTBOTTOMLEFT, status->SendMessage(WM_NCHITTEST, 0, MAKELPARAM(inGrip.x, inGrip.y)));
    status->ModifyStyleEx(WS_EX_LAYOUTRTL, 0);
    CPoint elsewhere = status->GetElement(0)->m_rect.CenterPoint();
    status->ClientToScreen(&elsewhere);
    EXPECT_EQ(HTCLIENT, status->SendMessage(WM_NCHITTEST, 0, MAKELPARAM(elsewhere.x, elsewhere.y)));
}

TEST_F(StatusBarTest, CustomizeItemsToggleTheirElementAndAreDroppedOnChange)
{
    status->BuildCustomizeButtons();
    ASSERT_EQ(3, (int)status->m_arCustomizeButtons.GetSize());  // the separator gets none
    // Item indexes skip the separator: item 1 belongs to element 2, the hidden pane.
    auto* item = DYNAMIC_DOWNCAST(CDARARibbonStatusBarCustomizeButton, status->m_arCustomizeButtons[1]);
    ASSERT_NE(nullptr, item);
    EXPECT_EQ(status->GetElement(2), item->GetElement());
    item->OnClick(CPoint(0, 0));
    EXPECT_TRUE(status->GetElement(2)->m_bIsVisible);
    EXPECT_FALSE(status->GetElement(2)->m_rect.IsRectEmpty());
    status->AddElement(new CDARARibbonButton(904, L"More"), L"More");
    EXPECT_EQ(0, (int)status->m_arCustomizeButtons.GetSize());
    const CString sixty(L'x', 60);
    // Fifty characters are kept whole, but a longer text is cut to 49, so 60 gives 49 and not 50.
    EXPECT_EQ(49, CDARARibbonStatusBarCustomizeButton::ItemLabel(sixty).GetLength());
    EXPECT_EQ(50, CDARARibbonStatusBarCustomizeButton::ItemLabel(CString(L'x', 50)).GetLength());
}

TEST_F(StatusBarTest, ACustomizeItemIsNamedByItsLabelAndShowsTheElementsAfterIt)
{
    status->BuildCustomizeButtons();
    auto* item = DYNAMIC_DOWNCAST(CDARARibbonStatusBarCustomizeButton, status->m_arCustomizeButtons[0]);
    ASSERT_NE(nullptr, item);
    CDARABaseRibbonElement* ready = status->GetElement(0);
    ASSERT_EQ(ready, item->GetElement());
    EXPECT_STREQ(L"Status", (LPCTSTR)item->m_strText);
    CClientDC dc(status);
    // With the ribbon font selected, the text extents below can be compared with the item's own
    // widths.
    CFont* old = dc.SelectObject(status->GetRibbonFont());
    item->OnCalcTextSize(&dc);
    // The checks use differences from this width: whatever else the item's size holds cancels out,
    // which leaves the change in the element's text.
    const int withReady = item->GetIntermediateSize(&dc).cx;
    ready->m_strText = L"Ready for the next mailbox";
    const int withLonger = item->GetIntermediateSize(&dc).cx;
    EXPECT_EQ(dc.GetTextExtent(L"Ready for the next mailbox").cx - dc.GetTextExtent(L"Ready").cx,
              withLonger - withReady);
    ready->m_strText = CString(L'w', 60);  // cut to its first 49 characters
    EXPECT_EQ(dc.GetTextExtent(CString(L'w', 49)).cx - dc.GetTextExtent(L"Ready").cx,
              item->GetIntermediateSize(&dc).cx - withReady);
    dc.SelectObject(old);
}

TEST_F(StatusBarTest, ClickingAnElementSendsItsCommand)
{
    const CPoint at = status->GetExElement(0)->m_rect.CenterPoint();
    // Mouse messages carry client coordinates, so the centre needs no conversion, unlike the point
    // of a hit test.
    status->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(at.x, at.y));
    status->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
    status->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
    EXPECT_EQ(std::vector<UINT>{903}, frame->m_commands);
    status->SetInformation(L"Migrating 3 of 12 mailboxes");
    EXPECT_TRUE(status->GetElement(0)->m_rect.IsRectEmpty());  // the text stands in for them
    EXPECT_FALSE(status->GetExElement(0)->m_rect.IsRectEmpty());
}

namespace {

// Leaves pane backgrounds open and names the text colour apart.
class PaneTextLook : public CDARAVisualManager {
    DECLARE_DYNCREATE(PaneTextLook)
public:
    // (COLORREF)-1 means that the look gives no colour; the test switches this value between its
    // cases.
    COLORREF OnDrawRibbonStatusBarPane(CDC*, CObject*, CDARABaseRibbonElement*) override { return s_background; }
    COLORREF GetRibbonStatusBarPaneTextColor(CDARABaseRibbonElement* pPane) override
    {
        s_asked = pPane;
        return RGB(1, 2, 3);
    }
    static COLORREF s_background;
    static CDARABaseRibbonElement* s_asked;
};
IMPLEMENT_DYNCREATE(PaneTextLook, CDARAVisualManager)
COLORREF PaneTextLook::s_background = (COLORREF)-1;
CDARABaseRibbonElement* PaneTextLook::s_asked = nullptr;

// OnFillBackground returns the colour for the pane's text. If the look's background call gives -1,
// the look is asked for a text colour and RGB(1, 2, 3) comes back; if it gives RGB(9, 9, 9), that
// colour is returned as it is and s_asked stays null.
TEST(RibbonStatusBarPaneText, LooksColourServesWhereTheBackgroundGivesNone)
{
    CDARAVisualManager::ChangeVisualManager(RUNTIME_CLASS(PaneTextLook));
    CDARARibbonStatusBarPane pane;
    uitest::DibCanvas canvas(10, 10, RGB(10, 200, 10));
    struct Case {
        COLORREF background, text;
        bool asked;
    } cases[] = {{(COLORREF)-1, RGB(1, 2, 3), true}, {RGB(9, 9, 9), RGB(9, 9, 9), false}};
    for (const Case& c : cases) {
        PaneTextLook::s_background = c.background;
        PaneTextLook::s_asked = nullptr;
        COLORREF text = 0;
        {
            CDC dc;
            dc.Attach(canvas.Dc());
            text = pane.OnFillBackground(&dc);
            // CDC deletes a handle it still holds when it is destroyed. Detaching leaves the
            // canvas its device context, which the next case uses again.
            dc.Detach();
        }
        EXPECT_EQ(c.text, text);
        EXPECT_EQ(c.asked ? &pane : nullptr, PaneTextLook::s_asked);
    }
    CDARAVisualManager::ChangeVisualManager(nullptr);
    CDARAVisualManager base(TRUE);
    EXPECT_EQ((COLORREF)-1, base.GetRibbonStatusBarPaneTextColor(&pane));
}

}  // namespace

TEST_F(StatusBarTest, AGroupOnTheStatusBarIsInsetByAPixelAboveAndBelow)
{
    auto* group = new CDARARibbonButtonsGroup;
    group->AddButton(new CDARARibbonButton(911, L"One"));
    group->AddButton(new CDARARibbonButton(912, L"Two"));
    status->AddElement(group, L"Views");
    // The group was added after SetUp laid out the bar, so the layout is run again before its
    // rectangle is read.
    status->ForceRecalcLayout();
    ASSERT_FALSE(group->m_rect.IsRectEmpty());
    CDARABaseRibbonElement* one = group->GetButton(0);
    CDARABaseRibbonElement* two = group->GetButton(1);
    // Two pixels wider than its children, which sit a pixel in from its
    // top and bottom edges.
    EXPECT_EQ(one->m_rect.Width() + two->m_rect.Width() + 2, group->m_rect.Width());
    for (CDARABaseRibbonElement* child : {one, two}) {
        EXPECT_EQ(group->m_rect.top + 1, child->m_rect.top);
        EXPECT_EQ(group->m_rect.bottom - 1, child->m_rect.bottom);
    }
}

TEST_F(StatusBarTest, ShownOverTheFramesBottomBorderItHasTheFrameRecomputeItsLook)
{
    const UINT change = CDARAVisualManager::GetChangeMessage();
    MSG msg;
    struct Case {
        BOOL bottomFrame, posted;
    } cases[] = {{FALSE, FALSE}, {TRUE, TRUE}};
    for (const Case& c : cases) {
        // Drains change messages already in the queue, so that the check below sees only one
        // posted by this case.
        while (::PeekMessageW(&msg, frame->GetSafeHwnd(), change, change, PM_REMOVE)) {
        }
        status->m_bBottomFrame = c.bottomFrame;
        // The bar is already visible, so it is hidden first to make the next call a real show.
        status->ShowWindow(SW_HIDE);
        status->ShowWindow(SW_SHOWNA);
        EXPECT_EQ(c.posted, ::PeekMessageW(&msg, frame->GetSafeHwnd(), change, change, PM_REMOVE)) << c.bottomFrame;
    }
    status->m_bBottomFrame = FALSE;
}
