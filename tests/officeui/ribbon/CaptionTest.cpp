// A ribbon that draws the frame's caption: its system buttons, the caption
// of a context over its tabs, and the application button's image.
#include "RibbonFixtures.h"

#include "UiHarness.h"
#include "officeui/docking/DARADockManager.h"
#include "officeui/foundation/DARADCPainter.h"
#include "officeui/foundation/DARAGlobals.h"
#include "officeui/foundation/DARAVisualManager.h"
#include "tests/officeui/LookRestorer.h"

#include <algorithm>
#include <vector>

using ribbontest::RibbonFrameTest;

namespace {

// Fixture for a frame without glass. The inherited frame and bar are filled with one ordinary
// category, Home, and one visible context category, so a test starts with tabs, a context caption
// and caption buttons already laid out.
class CaptionTest : public RibbonFrameTest {
protected:
    void SetUp() override
    {
        frame = new ribbontest::RecordingFrame;
        // There is no WS_MAXIMIZEBOX, so the caption has a close and a minimise button only. Tests
        // that need the frame to maximise add the style themselves.
        ASSERT_TRUE(frame->Create(nullptr, L"caption test", WS_POPUP | WS_CLIPCHILDREN | WS_MINIMIZEBOX | WS_SYSMENU,
                                  CRect(0, 0, 640, 400)));
        frame->GetDockManager()->EnableDocking(CBRS_ALIGN_ANY);
        bar = new CDARARibbonBar(TRUE);
        ASSERT_TRUE(bar->Create(frame));
        bar->AddCategory(L"Home", 0, 0);
        // The 3 is the context's ID. Tests pass the same number to FindContextCaption to reach the
        // caption drawn over this tab.
        context = bar->AddContextCategory(L"Design", L"Table Tools", 3, 2, 0, 0);
        bar->ShowCategory(bar->GetCategoryIndex(context), TRUE);
        frame->ShowWindow(SW_SHOWNA);
        frame->RecalcLayout();
    }
    // Plays a whole mouse click through the bar's window. The press is at the element's centre and
    // the release wherever the caller says, so one helper covers both a click and a drag off the
    // element. Points are in the bar's client coordinates, as m_rect is.
    void Click(CDARABaseRibbonElement* element, CPoint release)
    {
        const CPoint at = element->m_rect.CenterPoint();
        bar->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(at.x, at.y));
        bar->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
        // The pointer moves to the release point with the button still down, so the bar sees it
        // leave the pressed element before the button comes up.
        bar->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(release.x, release.y));
        bar->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(release.x, release.y));
    }
    CDARARibbonCategory* context = nullptr;
};

}  // namespace

TEST_F(CaptionTest, TheFramesButtonsStandAtTheRightOfTheCaption)
{
    ASSERT_GT(bar->GetCaptionHeight(), 0);
    CRect client;
    bar->GetClientRect(&client);
    // Caption buttons are indexed 0 minimise, 1 maximise, 2 close, and stand in that order from
    // left to right with close at the client's edge.
    const CRect close = bar->GetCaptionButton(2).m_rect;
    const CRect minimize = bar->GetCaptionButton(0).m_rect;
    EXPECT_EQ(client.right, close.right);
    EXPECT_TRUE(bar->GetCaptionButton(1).m_rect.IsRectEmpty());  // no maximise box
    // The missing maximise button leaves no gap: minimise ends exactly where close begins.
    EXPECT_EQ(close.left, minimize.right);
    EXPECT_LE(bar->m_rectCaptionText.right, minimize.left);
    EXPECT_EQ(&bar->GetCaptionButton(2), bar->HitTest(close.CenterPoint()));
}

TEST_F(CaptionTest, TheCloseButtonFollowsTheSystemMenusCloseCommand)
{
    // With FALSE the call returns the window's own copy of the system menu, so the changes below
    // touch this frame alone.
    HMENU system = ::GetSystemMenu(frame->GetSafeHwnd(), FALSE);
    ASSERT_TRUE(::IsMenu(system));
    const struct {
        const char* name;
        UINT flags;
        bool disabled;
    } cases[] = {{"greyed", MF_GRAYED, true}, {"enabled", MF_ENABLED, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ::EnableMenuItem(system, SC_CLOSE, MF_BYCOMMAND | c.flags);
        // The button does not watch the menu. Its state is checked after a new layout, which has
        // to pick up the changed item.
        bar->UpdatePositionRecord();
        EXPECT_EQ(c.disabled, bar->GetCaptionButton(2).IsDisabled() != FALSE);
    }
}

TEST_F(CaptionTest, ACaptionButtonActsOnlyWhenReleasedOnIt)
{
    CDARARibbonCaptionButton& minimize = bar->GetCaptionButton(0);
    Click(&minimize, CPoint(300, 60));  // released elsewhere
    // The predicate never holds, so the queue is pumped for the full time. Without this a minimise
    // that was wrongly posted would still be waiting and the check below would pass too early.
    uitest::PumpUntil([] { return false; }, 50);
    EXPECT_FALSE(frame->IsIconic());
    Click(&minimize, minimize.m_rect.CenterPoint());
    // The minimise may arrive through the queue, so the test waits for the frame to change instead
    // of looking at once.
    EXPECT_TRUE(uitest::PumpUntil([&] { return frame->IsIconic() != FALSE; }, 2000));
}

TEST_F(CaptionTest, AContextCaptionSpansItsTabAndActivatesIt)
{
    CDARARibbonContextCaption* caption = bar->FindContextCaption(3);
    ASSERT_NE(nullptr, caption);
    EXPECT_EQ(context->m_Tab.m_rect.left, caption->m_rect.left);
    EXPECT_EQ(context->m_Tab.m_rect.right, caption->m_rect.right);
    EXPECT_EQ(bar->m_rectCaption.top, caption->m_rect.top);
    // The context has a single tab here, so the right edge of its last tab is that tab's own right
    // edge.
    EXPECT_EQ(context->m_Tab.m_rect.right, caption->m_nRightTabX);
    Click(caption, caption->m_rect.CenterPoint());
    EXPECT_EQ(context, bar->GetActiveCategory());
}

TEST(RibbonMainButton, TheImageIsReplacedOrCleared)
{
    CDARARibbonMainButton button;
    EXPECT_EQ(CSize(0, 0), button.GetImageSize(0));
    // The bits are left undefined because only the bitmap's size is read back.
    HBITMAP bitmap = ::CreateBitmap(26, 26, 1, 32, nullptr);
    button.SetImage(bitmap);
    EXPECT_EQ(CSize(26, 26), button.GetImageSize(1));
    button.SetImage(nullptr);
    EXPECT_EQ(CSize(0, 0), button.GetImageSize(0));
    EXPECT_FALSE(button.CanBeAddedToQuickAccessToolBar());
    ::DeleteObject(bitmap);
}

// Uses the base fixture directly, so the tab row starts without a context category and holds just
// what the test adds.
TEST_F(RibbonFrameTest, AMaximisedChildsSystemButtonsStayAtTheEndOfTheTabRow)
{
    bar->AddCategory(L"Home", 0, 0);
    bar->AddToTabs(new CDARARibbonButton(9001, L"Help"));
    CWnd child;
    // A hidden static window plays the maximised document. It needs WS_SYSMENU because the state
    // of the close button is taken from its system menu.
    ASSERT_TRUE(child.CreateEx(0, L"STATIC", L"Document",
                               WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX,
                               CRect(0, 0, 100, 80), nullptr, 0));
    bar->SetMaximizeMode(TRUE, &child);
    // Lists the command IDs of the tab row from first to last, so the comparisons check order as
    // well as content.
    auto ids = [this] {
        std::vector<UINT> result;
        for (int i = 0; i < bar->m_TabElements.GetCount(); ++i)
            result.push_back(bar->m_TabElements.GetButton(i)->GetID());
        return result;
    };
    EXPECT_EQ((std::vector<UINT>{9001, SC_MINIMIZE, SC_RESTORE, SC_CLOSE}), ids());
    // Index 3 is the close button, as the order just compared shows: 9001, minimise, restore,
    // close. The cast relies on that order.
    auto* close = static_cast<CDARARibbonCaptionButton*>(bar->m_TabElements.GetButton(3));
    EXPECT_FALSE(close->IsDisabled());
    EXPECT_EQ(child.GetSafeHwnd(), close->m_hwndMDIChild);
    // An element added while the system buttons are present goes in before them, after 9001, and
    // not at the end of the row.
    bar->AddToTabs(new CDARARibbonButton(9002, L"About"));
    EXPECT_EQ((std::vector<UINT>{9001, 9002, SC_MINIMIZE, SC_RESTORE, SC_CLOSE}), ids());
    // Clearing the active child drops the window handle only. The button object must live on,
    // since it is read right after.
    bar->SetActiveMDIChild(nullptr);
    EXPECT_EQ(nullptr, close->m_hwndMDIChild);

    // Restored: the buttons go; maximised again with Close greyed: disabled.
    bar->SetMaximizeMode(FALSE, nullptr);
    EXPECT_EQ((std::vector<UINT>{9001, 9002}), ids());
    ::EnableMenuItem(::GetSystemMenu(child.GetSafeHwnd(), FALSE), SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);
    bar->SetMaximizeMode(TRUE, &child);
    ASSERT_EQ(5, bar->m_TabElements.GetCount());
    // Two added elements precede minimise, restore and close, so close is now at index 4. It is
    // fetched afresh because the earlier pointer belongs to the set of buttons that was taken
    // away.
    EXPECT_TRUE(bar->m_TabElements.GetButton(4)->IsDisabled());
    // The maximised mode ends before the child window is destroyed, so the bar is not left with
    // buttons that refer to a dead window.
    bar->SetMaximizeMode(FALSE, nullptr);
    child.DestroyWindow();
}

namespace {

// Desktop composition as a test says: on or off, the glass margins asked
// for, and the frame's caption buttons at the right end of the strip.
struct FakeComposition {
    // The members are static because the library calls these functions through plain function
    // pointers, which carry no object. A test steers the fake by writing to them.
    static BOOL s_enabled;
    static MARGINS s_margins;
    static int s_extends;
    // A screen x coordinate: hits at or to the right of it count as the frame's buttons.
    static LONG s_buttonsFrom;
    static HRESULT WINAPI IsEnabled(BOOL* pEnabled)
    {
        *pEnabled = s_enabled;
        return S_OK;
    }
    static HRESULT WINAPI Extend(HWND, const MARGINS* pMargins)
    {
        // The structure is copied because the pointer belongs to the caller and need not outlive
        // the call. A later request overwrites it, so tests see the last margins asked for.
        s_margins = *pMargins;
        ++s_extends;
        return S_OK;
    }
    // Stands for the system's hit test of the glass buttons. With s_buttonsFrom at 500, a
    // WM_NCHITTEST at x 510 gives HTCLOSE and one at 490 gives HTNOWHERE. The x is read as a
    // signed short because screen coordinates can be negative on a monitor left of the primary
    // one.
    static BOOL WINAPI DefWindowProc(HWND, UINT message, WPARAM, LPARAM lParam, LRESULT* pResult)
    {
        *pResult = message == WM_NCHITTEST && (short)LOWORD(lParam) >= s_buttonsFrom ? HTCLOSE : HTNOWHERE;
        return TRUE;
    }
};
BOOL FakeComposition::s_enabled = TRUE;
MARGINS FakeComposition::s_margins{};
int FakeComposition::s_extends = 0;
LONG FakeComposition::s_buttonsFrom = 0;

// Fixture for a ribbon on glass that does not depend on the machine's real composition. It swaps
// the library's composition function pointers for the fake ones, builds a frame and bar, and puts
// the pointers back afterwards. It owns the bar and has its own teardown.
class GlassCaptionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CDARAGlobals& g = DARAGlobals();
        // The old values are saved before being replaced, in the order in which the members of
        // saved are declared.
        saved = {g.m_pfnDwmIsCompositionEnabled, g.m_pfnDwmExtendFrameIntoClientArea, g.m_pfnDwmDefWindowProc,
                 g.m_bDisableDwm};
        // The pointers must be in place before the frame and bar exist, because creating them
        // already asks whether composition is on.
        g.m_pfnDwmIsCompositionEnabled = FakeComposition::IsEnabled;
        g.m_pfnDwmExtendFrameIntoClientArea = FakeComposition::Extend;
        g.m_pfnDwmDefWindowProc = FakeComposition::DefWindowProc;
        g.m_bDisableDwm = FALSE;
        FakeComposition::s_enabled = TRUE;
        FakeComposition::s_extends = 0;
        frame = new ribbontest::RecordingFrame;
        ASSERT_TRUE(frame->Create(nullptr, L"glass", WS_POPUP | WS_CLIPCHILDREN | WS_SYSMENU | WS_MINIMIZEBOX |
                                                         WS_MAXIMIZEBOX,
                                  CRect(0, 0, 640, 400)));
        frame->GetDockManager()->EnableDocking(CBRS_ALIGN_ANY);
        bar = new CDARARibbonBar(TRUE);
        ASSERT_TRUE(bar->Create(frame));
        bar->AddCategory(L"Home", 0, 0)->AddPanel(L"Edit")->Add(new CDARARibbonButton(9101, L"Undo"));
        frame->ShowWindow(SW_SHOWNA);
        frame->RecalcLayout();
    }
    void TearDown() override
    {
        // SetUp can stop at a failed assertion, so the frame may be null or have no window. It is
        // only destroyed, as MFC frame windows delete themselves, while the bar is deleted
        // explicitly.
        if (frame && frame->GetSafeHwnd())
            frame->DestroyWindow();
        delete bar;
        // The real pointers return only after both windows are gone, so anything the bar asks for
        // while closing still reaches the fake.
        CDARAGlobals& g = DARAGlobals();
        g.m_pfnDwmIsCompositionEnabled = saved.isEnabled;
        g.m_pfnDwmExtendFrameIntoClientArea = saved.extend;
        g.m_pfnDwmDefWindowProc = saved.defProc;
        g.m_bDisableDwm = saved.disabled;
    }
    struct {
        CDARAGlobals::PFN_DwmIsCompositionEnabled isEnabled;
        CDARAGlobals::PFN_DwmExtendFrameIntoClientArea extend;
        CDARAGlobals::PFN_DwmDefWindowProc defProc;
        BOOL disabled;
    } saved{};
    ribbontest::RecordingFrame* frame = nullptr;
    CDARARibbonBar* bar = nullptr;
};

}  // namespace

TEST_F(GlassCaptionTest, WithoutGlassTheFrameUnderTheRibbonGetsRoundedTopCorners)
{
    const struct {
        const char* name;
        BOOL composition;
        bool region;
    } cases[] = {{"glass", TRUE, false}, {"no glass", FALSE, true}};
    // Each pass uses another width, 600 and then 580, so that SetWindowPos really changes the size
    // and the frame has cause to set or drop its region.
    int width = 600;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeComposition::s_enabled = c.composition;
        frame->SetWindowPos(nullptr, 0, 0, width, 380, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE);
        HRGN region = ::CreateRectRgn(0, 0, 0, 0);
        // GetWindowRgn copies into an existing region, hence the empty one made above, and returns
        // ERROR when the window has no region.
        const bool shaped = ::GetWindowRgn(frame->GetSafeHwnd(), region) != ERROR;
        EXPECT_EQ(c.region, shaped);
        if (shaped) {
            // Only the two top corners are cut. The top row is already inside at x 5, and the
            // bottom corners stay square: with a height of 380 the last row is 379.
            EXPECT_FALSE(::PtInRegion(region, 0, 0));
            EXPECT_FALSE(::PtInRegion(region, width - 1, 0));
            EXPECT_TRUE(::PtInRegion(region, 5, 0));
            EXPECT_TRUE(::PtInRegion(region, width / 2, 0));
            EXPECT_TRUE(::PtInRegion(region, 0, 379));
            EXPECT_TRUE(::PtInRegion(region, width - 1, 379));
        }
        ::DeleteObject(region);
        width -= 20;
    }
}

TEST_F(GlassCaptionTest, TheCaptionStripGoesOnTheFramesGlassAndLeavesItsButtonsToTheFrame)
{
    ASSERT_TRUE(bar->m_bIsTransparentCaption);
    // The glass has to reach exactly to the caption's lower edge, since the tab row below it is
    // not part of the strip.
    EXPECT_EQ(bar->m_rectCaption.bottom, FakeComposition::s_margins.cyTopHeight);
    EXPECT_EQ(0, FakeComposition::s_margins.cxLeftWidth);
    EXPECT_GT(bar->m_rectCaption.Height(), ::GetSystemMetrics(SM_CYCAPTION));  // the sizing edge is on top
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(bar->GetCaptionButton(i).m_rect.IsRectEmpty()) << i;
    // The structure's size has to be set before the call. The test then expects the bar to keep
    // free the width of three system caption buttons.
    NONCLIENTMETRICSW metrics{sizeof(metrics)};
    ::SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0);
    EXPECT_EQ(3 * metrics.iCaptionWidth, bar->m_rectSysButtons.Width());
    EXPECT_EQ(bar->m_rectCaption.right, bar->m_rectSysButtons.right);
    EXPECT_LE(bar->m_rectCaptionText.right, bar->m_rectSysButtons.left);

    // The frame's buttons are reached through the bar; the top edge sizes.
    CRect sys = bar->m_rectSysButtons;
    // WM_NCHITTEST carries screen coordinates, so the points are converted before they are sent.
    bar->ClientToScreen(&sys);
    FakeComposition::s_buttonsFrom = sys.left;
    // Half way down the strip, so the hit cannot be mistaken for the sizing edge at the top.
    const CPoint onButtons(sys.left + 5, sys.top + sys.Height() / 2);
    // HTTRANSPARENT makes the system ask the window of the same thread beneath the bar, here the
    // frame, which then handles its own buttons.
    EXPECT_EQ(HTTRANSPARENT, bar->SendMessage(WM_NCHITTEST, 0, MAKELPARAM(onButtons.x, onButtons.y)));
    // The top row gives the sizing edge, and 40 pixels from the left keeps clear of the corner.
    CPoint onEdge(bar->m_rectCaption.left + 40, bar->m_rectCaption.top);
    bar->ClientToScreen(&onEdge);
    EXPECT_EQ(HTTOP, bar->SendMessage(WM_NCHITTEST, 0, MAKELPARAM(onEdge.x, onEdge.y)));

    // Composition goes: the caption is drawn by the bar with its buttons.
    FakeComposition::s_enabled = FALSE;
    // Changing the fake sends no notification, so the bar is told directly.
    bar->OnCompositionChanged();
    EXPECT_FALSE(bar->m_bIsTransparentCaption);
    EXPECT_TRUE(bar->m_rectSysButtons.IsRectEmpty());
    EXPECT_FALSE(bar->GetCaptionButton(2).m_rect.IsRectEmpty());
    // The same screen point as before, with the fake's button position unchanged, so the different
    // answer comes from composition alone.
    EXPECT_NE(HTTRANSPARENT, bar->SendMessage(WM_NCHITTEST, 0, MAKELPARAM(onButtons.x, onButtons.y)));
}

namespace {

// Elements that note whether they were drawn on glass.
class GlassProbeButton : public CDARARibbonButton {
    // Dynamic creation lets an instance be made from the runtime class alone, which is why the
    // default constructor exists.
    DECLARE_DYNCREATE(GlassProbeButton)
public:
    GlassProbeButton() = default;
    GlassProbeButton(UINT nID, LPCTSTR lpszText) : CDARARibbonButton(nID, lpszText) {}
    void OnDraw(CDC* pDC) override
    {
        // The button in the panel is drawn by the same OnDrawBar call. Only the toolbar's instance
        // may record, or the panel's would overwrite the result.
        if (m_bQuickAccessMode)
            s_toolbarOnGlass = CDARADCPainter::m_bIsDrawOnGlass ? 1 : 0;
        CDARARibbonButton::OnDraw(pDC);
    }
    // -1 means not drawn yet, 0 drawn off glass, 1 drawn on glass. It is static so the test can
    // read it without a pointer to the toolbar's element.
    static inline int s_toolbarOnGlass = -1;
};
IMPLEMENT_DYNCREATE(GlassProbeButton, CDARARibbonButton)

class GlassProbeMainButton : public CDARARibbonMainButton {
public:
    void OnDraw(CDC*) override { m_onGlass = CDARADCPainter::m_bIsDrawOnGlass ? 1 : 0; }
    int m_onGlass = -1;
};

}  // namespace

TEST_F(GlassCaptionTest, TheToolbarInTheCaptionAndTheApplicationButtonAreDrawnOnGlass)
{
    // The toolbar is given command IDs only, so a button with that ID is put in a category first.
    bar->GetCategory(0)->GetPanel(0)->Add(new GlassProbeButton(9102, L"Redo"));
    CList<UINT, UINT> commands;
    commands.AddTail(9102);
    bar->SetQuickAccessCommands(commands, FALSE);
    auto* button = new GlassProbeMainButton;
    bar->SetApplicationButton(button, CSize(40, 40));
    // Leaves the deletion of the button to the bar; the test does not delete it.
    bar->m_bAutoDestroyMainButton = TRUE;
    frame->RecalcLayout();
    ASSERT_FALSE(button->m_rect.IsRectEmpty());
    ASSERT_FALSE(bar->m_QAToolbar.m_rect.IsRectEmpty());
    CRect client;
    bar->GetClientRect(&client);
    CClientDC windowDC(bar);
    CDC dc;
    dc.CreateCompatibleDC(&windowDC);
    CBitmap bitmap;
    // Made from the window's DC because a bitmap compatible with a fresh memory DC would be
    // monochrome.
    bitmap.CreateCompatibleBitmap(&windowDC, client.Width(), client.Height());
    CBitmap* old = dc.SelectObject(&bitmap);
    const struct {
        BOOL glass;
        int onGlass;
    } cases[] = {{TRUE, 1}, {FALSE, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.glass);
        // The flag is set directly and no layout follows, so both passes draw the same rectangles
        // and differ only in the glass.
        bar->m_bIsTransparentCaption = c.glass;
        // Back to -1 in each pass, so an element that is not drawn at all fails instead of keeping
        // the last result.
        GlassProbeButton::s_toolbarOnGlass = -1;
        button->m_onGlass = -1;
        bar->OnDrawBar(&dc, client);
        EXPECT_EQ(c.onGlass, GlassProbeButton::s_toolbarOnGlass);
        EXPECT_EQ(c.onGlass, button->m_onGlass);
        // The painter's flag is shared by all drawing, so it must be off again once the bar is
        // done, or later drawing would be treated as on glass.
        EXPECT_FALSE(CDARADCPainter::m_bIsDrawOnGlass);
    }
    dc.SelectObject(old);
}

TEST_F(GlassCaptionTest, AHiddenBarTakesItsGlassAway)
{
    ASSERT_TRUE(bar->m_bIsTransparentCaption);
    bar->ShowWindow(SW_HIDE);
    EXPECT_EQ(0, FakeComposition::s_margins.cyTopHeight);
}

TEST_F(GlassCaptionTest, OnGlassTheBarCarriesTheCaptionStylesAndTheFrameKeepsItsCaption)
{
    const DWORD glass = WS_MAXIMIZE | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
    EXPECT_EQ(glass, bar->GetStyle() & glass);
    // A frame with a caption keeps it on glass and loses it to the bar without.
    struct Case {
        BOOL composition;
    } cases[] = {{TRUE}, {FALSE}};
    for (const Case& c : cases) {
        // Set before the windows are created, since the styles are compared straight after Create.
        FakeComposition::s_enabled = c.composition;
        auto* captioned = new ribbontest::RecordingFrame;
        ASSERT_TRUE(captioned->Create(nullptr, L"captioned", WS_OVERLAPPEDWINDOW, CRect(20, 20, 600, 400)));
        captioned->GetDockManager()->EnableDocking(CBRS_ALIGN_ANY);
        auto* ribbon = new CDARARibbonBar(TRUE);
        ASSERT_TRUE(ribbon->Create(captioned));
        // WS_CAPTION is made of two bits, WS_BORDER and WS_DLGFRAME, so the whole mask is
        // compared; a frame with just a border would pass a plain bit test.
        EXPECT_EQ(c.composition, (captioned->GetStyle() & WS_CAPTION) == WS_CAPTION) << c.composition;
        EXPECT_EQ(c.composition, (ribbon->GetStyle() & glass) == glass) << c.composition;
        captioned->DestroyWindow();
        delete ribbon;
    }
}

TEST_F(GlassCaptionTest, AMaximisedFramesStripMovesDownOutOfTheScreensEdge)
{
    const int sizeFrame = ::GetSystemMetrics(SM_CYSIZEFRAME);
    const int height = bar->CalcFixedLayout(FALSE, TRUE).cy;
    const int captionTop = bar->m_rectCaption.top;
    EXPECT_FALSE(bar->m_bIsMaximized);
    frame->ShowWindow(SW_MAXIMIZE);
    ASSERT_TRUE(frame->IsZoomed());
    frame->RecalcLayout();
    EXPECT_TRUE(bar->m_bIsMaximized);
    // With a sizing frame of 8 the bar grows by 8 - 2 = 6 and the caption moves down by 8 / 2 + 2
    // = 6. With 4 the figures are 2 and 4, so the two shifts are not the same in general.
    EXPECT_EQ(height + sizeFrame - 2, bar->CalcFixedLayout(FALSE, TRUE).cy);
    EXPECT_EQ(captionTop + sizeFrame / 2 + 2, bar->m_rectCaption.top);
    frame->ShowWindow(SW_RESTORE);
    frame->RecalcLayout();
    EXPECT_FALSE(bar->m_bIsMaximized);
    // The restored values must match the first ones exactly, so the maximised offset does not pile
    // up over repeated changes.
    EXPECT_EQ(height, bar->CalcFixedLayout(FALSE, TRUE).cy);
    EXPECT_EQ(captionTop, bar->m_rectCaption.top);
}

TEST_F(GlassCaptionTest, TheQuickAccessToolbarInTheCaptionStartsTwoPixelsLowerOnGlass)
{
    CList<UINT, UINT> commands;
    commands.AddTail(9101u);
    bar->SetQuickAccessCommands(commands, FALSE);
    bar->SetQuickAccessToolbarOnTop(TRUE);
    CDARARibbonQuickAccessToolbar& qat = bar->GetQuickAccessToolbar();
    for (const BOOL composition : {TRUE, FALSE}) {
        SCOPED_TRACE(composition ? "glass" : "no glass");
        FakeComposition::s_enabled = composition;
        bar->OnCompositionChanged();
        frame->RecalcLayout();
        ASSERT_EQ(composition, bar->m_bIsTransparentCaption);
        ribbontest::MeasureDC dc;
        const int height = qat.GetRegularSize(dc.Get()).cy;
        ASSERT_GT(height, 0);
        const CRect text = bar->m_rectCaptionText;
        // With a text area from 0 to 30 and a toolbar 22 high the centred top is 4. On glass the
        // top becomes 6 while the bottom stays 26, so the toolbar loses two pixels of height and
        // is not simply shifted. The max keeps a toolbar taller than the caption at the top edge.
        const int centred = text.top + std::max(0, (text.Height() - height) / 2);
        EXPECT_EQ(centred + (composition ? 2 : 0), qat.m_rect.top);
        EXPECT_EQ(centred + height, qat.m_rect.bottom);
    }
}

namespace {

// The width a tab's text takes in the bar's font.
int TextWidth(CDARARibbonBar& bar, const CString& text)
{
    CClientDC dc(&bar);
    // The extent is measured in the font selected into the DC, so the ribbon's font goes in first
    // and the old one returns before the DC is released.
    CFont* old = dc.SelectObject(bar.GetRibbonFont());
    const int width = dc.GetTextExtent(text).cx;
    dc.SelectObject(old);
    return width;
}

}  // namespace

TEST_F(CaptionTest, ALoneTabOfAContextIsAtLeastAsWideAsItsCaption)
{
    const CString caption = L"Table Tools with a long caption";
    ASSERT_NE(nullptr, bar->FindContextCaption(3));
    // Changing the text alone moves nothing; the new layout below is what widens the tab.
    bar->FindContextCaption(3)->m_strText = caption;
    bar->UpdatePositionRecord();
    const int captionWidth = TextWidth(*bar, caption);
    EXPECT_EQ(captionWidth + 28, context->GetTab().m_rect.Width());
    // With a second tab in the context each takes its own text's width.
    CDARARibbonCategory* layout = bar->AddContextCategory(L"Layout", L"Table Tools", 3, 2, 0, 0);
    bar->ShowCategory(bar->GetCategoryIndex(layout), TRUE);
    bar->UpdatePositionRecord();
    const int nameWidth = TextWidth(*bar, L"Design");
    // The division is on integers, so a name 45 wide gives 45 + 2 * 1 + 28 = 75, and one narrower
    // than 40 gets nothing beyond the 28.
    EXPECT_EQ(nameWidth + 2 * (nameWidth / 40) + 28, context->GetTab().m_rect.Width());
}

TEST_F(CaptionTest, TheCaptionButtonsTipsAreTheSystemMenusWords)
{
    HMENU system = ::GetSystemMenu(frame->GetSafeHwnd(), FALSE);
    ASSERT_TRUE(::IsMenu(system));
    ::ModifyMenuW(system, SC_CLOSE, MF_BYCOMMAND | MF_STRING, SC_CLOSE, L"&Shut this\tAlt+F4");
    bar->UpdatePositionRecord();
    // The tip is the menu text without the ampersand of the mnemonic and without the tab and the
    // shortcut after it.
    EXPECT_EQ(CString(L"Shut this"), bar->GetCaptionButton(2).GetToolTipText());
}

TEST_F(CaptionTest, TheApplicationButtonGrowsWithTheLibrarysScale)
{
    CDARAGlobals& g = DARAGlobals();
    const double savedScale = g.m_dblScale;
    const BOOL savedScaling = g.m_bScaleImages;
    CDARARibbonMainButton* button = ribbontest::AddApplicationButton(*bar);
    const struct {
        double scale;
        BOOL scaling;
        // At scale 1.5 the side is 40 * 1.5 = 60. The last case keeps the scale but turns image
        // scaling off, and the button stays at 40.
        int side;
    } cases[] = {{1.0, TRUE, 40}, {1.5, TRUE, 60}, {1.5, FALSE, 40}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scale);
        g.m_dblScale = c.scale;
        g.m_bScaleImages = c.scaling;
        bar->UpdatePositionRecord();
        EXPECT_EQ(c.side, button->m_rect.Width());
        EXPECT_EQ(c.side, button->m_rect.Height());
    }
    // Scale and scaling are global to the library, so they go back and the bar is laid out once
    // more at the old size.
    g.m_dblScale = savedScale;
    g.m_bScaleImages = savedScaling;
    bar->UpdatePositionRecord();
}

TEST_F(CaptionTest, TheToolbarGivesWayToTheFirstContextCaptionAndTheTitleMovesBehindIt)
{
    CList<UINT, UINT> commands;
    // Twenty commands, 9201 to 9220, make the toolbar want more room than there is left of the
    // context's caption.
    for (UINT id = 9201; id < 9221; ++id) {
        bar->GetCategory(0)->AddPanel(L"P")->Add(new CDARARibbonButton(id, L"C"));
        commands.AddTail(id);
    }
    bar->SetQuickAccessCommands(commands, FALSE);
    bar->SetQuickAccessToolbarOnTop(TRUE);
    bar->UpdatePositionRecord();
    const CRect caption = bar->FindContextCaption(3)->m_rect;
    ASSERT_FALSE(caption.IsRectEmpty());
    const CRect toolbar = bar->GetQuickAccessToolbar().m_rect;
    // The toolbar may end up with no rectangle at all, so its edge is checked only when it is
    // shown. For a caption from 200 to 300 it ends at 186 and the title starts at 314.
    if (!toolbar.IsRectEmpty()) {
        EXPECT_EQ(caption.left - 14, toolbar.right);
    }
    EXPECT_EQ(caption.right + 14, bar->m_rectCaptionText.left);
}

namespace {

// A look that notes the texts it is asked to draw on glass.
class GlassTextLook : public CDARAVisualManager {
    DECLARE_DYNCREATE(GlassTextLook)
public:
    // Records the request and returns TRUE without painting anything.
    BOOL DrawTextOnGlass(CDC*, CString strText, CRect, DWORD dwFlags, int nGlowSize, COLORREF clrText) override
    {
        s_drawn.push_back({strText, dwFlags, nGlowSize, clrText});
        return TRUE;
    }
    struct Drawn {
        CString text;
        DWORD flags;
        int glow;
        COLORREF colour;
    };
    // Static because ChangeVisualManager is given only the class, so the test holds no pointer to
    // the look in use.
    static inline std::vector<Drawn> s_drawn;
};
IMPLEMENT_DYNCREATE(GlassTextLook, CDARAVisualManager)

}  // namespace

TEST_F(CaptionTest, OnGlassAContextsNameGlows)
{
    // Declared before the look is changed and kept as a named object, so that the previous look
    // returns at the end of the test, even after a failed assertion.
    const LookRestorer restoreLook;
    CDARAVisualManager::ChangeVisualManager(RUNTIME_CLASS(GlassTextLook));
    CDARARibbonContextCaption* caption = bar->FindContextCaption(3);
    ASSERT_NE(nullptr, caption);
    ASSERT_FALSE(caption->m_rect.IsRectEmpty());
    CClientDC dc(bar);
    struct Case {
        BOOL glass;
        size_t drawn;
    } cases[] = {{FALSE, 0}, {TRUE, 1}};
    for (const Case& c : cases) {
        GlassTextLook::s_drawn.clear();
        bar->m_bIsTransparentCaption = c.glass;
        caption->OnDraw(&dc);
        std::vector<GlassTextLook::Drawn> drawn;
        // Other texts may go through the same function, so only the requests for the caption's own
        // text are counted.
        for (const auto& d : GlassTextLook::s_drawn)
            if (d.text == caption->m_strText)
                drawn.push_back(d);
        ASSERT_EQ(c.drawn, drawn.size()) << c.glass;
        if (c.glass) {
            EXPECT_EQ(10, drawn[0].glow);
            EXPECT_EQ((COLORREF)-1, drawn[0].colour);
            EXPECT_EQ((DWORD)(DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX), drawn[0].flags);
        }
    }
    // The flag was set by hand, so it is put back by hand before the fixture closes the bar.
    bar->m_bIsTransparentCaption = FALSE;
}

TEST_F(CaptionTest, ADoubleClickOnTheEmptyCaptionIsTheFramesOwn)
{
    // The fixture's frame has no maximise box; it is added so that a double click on the caption
    // can maximise the frame.
    frame->ModifyStyle(0, WS_MAXIMIZEBOX);
    ASSERT_FALSE(bar->m_rectCaption.IsRectEmpty());
    const CPoint empty(bar->m_rectCaption.CenterPoint());
    // The point must hit no element, or the double click would test that element and not the bare
    // caption.
    ASSERT_EQ(nullptr, bar->HitTest(empty));
    ASSERT_FALSE(frame->IsZoomed());
    bar->SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(empty.x, empty.y));
    EXPECT_TRUE(frame->IsZoomed());
    frame->ShowWindow(SW_RESTORE);
}

TEST_F(CaptionTest, ADoubleClickOnAContextsCaptionIsTheFramesAndOnTheApplicationButtonClosesIt)
{
    frame->ModifyStyle(0, WS_MAXIMIZEBOX);
    CDARARibbonContextCaption* caption = bar->FindContextCaption(3);
    ASSERT_NE(nullptr, caption);
    ASSERT_FALSE(caption->m_rect.IsRectEmpty());
    const CPoint onCaption = caption->m_rect.CenterPoint();
    // Here the point does hit an element, unlike the bare caption, and the double click must reach
    // the frame all the same.
    ASSERT_EQ(caption, bar->HitTest(onCaption));
    ASSERT_FALSE(frame->IsZoomed());
    bar->SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(onCaption.x, onCaption.y));
    EXPECT_TRUE(frame->IsZoomed());
    frame->ShowWindow(SW_RESTORE);

    auto* appButton = new CDARARibbonMainButton;
    bar->SetApplicationButton(appButton, CSize(40, 40));
    bar->m_bAutoDestroyMainButton = TRUE;
    // The new button has an empty rectangle until the bar is laid out again.
    bar->ForceRecalcLayout();
    ASSERT_FALSE(appButton->m_rect.IsRectEmpty());
    const CPoint onButton = appButton->m_rect.CenterPoint();
    bar->SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(onButton.x, onButton.y));
    // The frame is asked to close (taken off the queue here, so it stays).
    MSG msg = {};
    // The message can be taken from the queue only because the close is posted; if it were sent,
    // the frame would have handled it before the double click returned.
    ASSERT_TRUE(::PeekMessageW(&msg, frame->GetSafeHwnd(), WM_SYSCOMMAND, WM_SYSCOMMAND, PM_REMOVE));
    EXPECT_EQ((WPARAM)SC_CLOSE, msg.wParam);
}
