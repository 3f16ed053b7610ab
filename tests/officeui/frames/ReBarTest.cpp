// The rebar docked along a frame's top edge with toolbars in its bands: the
// toolbars size their bands, the dock bar and dock manager find them by id
// through the rebar, the control gets the mouse, the looks paint the rebar
// background under the bars (a customize button in a band is a plain one)
// and the bars leave their sizing to the control.
#include "FrameBars.h"

#include "officeui/docking/DARAReBar.h"
#include "officeui/foundation/DARAGlobals.h"
#include "officeui/foundation/DARAVisualManager.h"
#include "officeui/toolbars/DARAToolBar.h"
#include "officeui/visualmanagers/DARAVisualManager2003.h"
#include "officeui/visualmanagers/DARAVisualManagerXP.h"

#include <gtest/gtest.h>

namespace {

constexpr UINT kReBarId = 0x7300;
constexpr UINT kToolsId = 0x7402;
constexpr UINT kFormatId = 0x7403;

REBARBANDINFOW BandOf(CDARAReBar* reBar, HWND child)
{
    REBARBANDINFOW band{};
    band.cbSize = sizeof band;
    band.fMask = RBBIM_CHILD | RBBIM_CHILDSIZE | RBBIM_IDEALSIZE;
    const int index = CDARAReBar::FindBandOfChild(reBar->GetSafeHwnd(), child);
    EXPECT_GE(index, 0);
    reBar->SendMessage(RB_GETBANDINFOW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&band));
    return band;
}

CRect BandRect(CDARAReBar* reBar, HWND child)
{
    CRect rect;
    reBar->SendMessage(RB_GETRECT, static_cast<WPARAM>(CDARAReBar::FindBandOfChild(reBar->GetSafeHwnd(), child)),
                       reinterpret_cast<LPARAM>(&rect));
    return rect;
}

// The colour a window's drawing code leaves at a client point, drawn into a
// memory bitmap.
template <class Draw>
COLORREF ProbeDrawing(CWnd* wnd, CPoint at, Draw draw)
{
    CRect client;
    wnd->GetClientRect(&client);
    CClientDC screen(wnd);
    CDC dc;
    dc.CreateCompatibleDC(&screen);
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(&screen, client.Width(), client.Height());
    CBitmap* old = dc.SelectObject(&bitmap);
    dc.FillSolidRect(&client, RGB(255, 0, 255));
    draw(dc, client);
    const COLORREF colour = dc.GetPixel(at.x, at.y);
    dc.SelectObject(old);
    return colour;
}

class ReBarTest : public frametest::FrameBarsTest {
protected:
    void SetUp() override
    {
        FrameBarsTest::SetUp();
        reBar = new CDARAReBar;
        bars.emplace_back(reBar);
        // Floatable, so that the bar's own drag code would start on a press
        // that reached it.
        ASSERT_TRUE(reBar->Create(frame, RBS_BANDBORDERS,
                                  WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | CBRS_TOP, kReBarId,
                                  DARA_CBRS_FLOAT));
        reBar->EnableDocking(CBRS_ALIGN_TOP);
        Manager()->DockControlBar(reBar, AFX_IDW_DOCKBAR_TOP);
        tools = MakeToolBar(kToolsId, 3);
        ASSERT_TRUE(reBar->AddBar(tools, L"Tools"));
        tools->AdjustLayout();
        frame->RecalcLayout();
    }
    void TearDown() override
    {
        CDARAVisualManager::ChangeVisualManager(nullptr);
        FrameBarsTest::TearDown();
    }
    CDARAToolBar* MakeToolBar(UINT id, int buttons)
    {
        auto* bar = new CDARAToolBar;
        bars.emplace_back(bar);
        EXPECT_TRUE(bar->Create(frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, id));
        for (int i = 0; i < buttons; ++i)
            bar->InsertButton(new CDARAToolbarButton(0x7500 + id + static_cast<UINT>(i), -1, L"B"));
        return bar;
    }
    CDARAReBar* reBar = nullptr;
    CDARAToolBar* tools = nullptr;
};

}  // namespace

TEST_F(ReBarTest, DocksAsTallAsItsRowsAcrossTheFrame)
{
    ASSERT_EQ(tools->GetParent(), reBar);
    const int barHeight = static_cast<int>(reBar->SendMessage(RB_GETBARHEIGHT));
    EXPECT_GT(barHeight, 0);
    const CRect placed = InFrame(reBar);
    EXPECT_EQ(barHeight, placed.Height());
    EXPECT_EQ(kWidth, placed.Width());
    EXPECT_EQ(reBar, Top()->FindBarById(kReBarId));
    // The control placed the toolbar inside the rebar.
    CRect inside;
    tools->GetWindowRect(&inside);
    reBar->ScreenToClient(&inside);
    EXPECT_GE(inside.top, 0);
    EXPECT_LE(inside.bottom, barHeight);
}

TEST_F(ReBarTest, ToolbarSizesItsBandFromItsButtons)
{
    // The control draws the band's gripper: the toolbar keeps no room for
    // one of its own.
    CRect window;
    tools->GetWindowRect(&window);
    CPoint clientOrigin(0, 0);
    tools->ClientToScreen(&clientOrigin);
    EXPECT_LE(clientOrigin.x - window.left, tools->m_cxLeftBorder + 1);

    REBARBANDINFOW band = BandOf(reBar, tools->GetSafeHwnd());
    const CSize content = tools->CalcSize(FALSE);
    EXPECT_EQ(static_cast<UINT>(CDARAToolBar::s_sizeButton.cx), band.cxMinChild);
    EXPECT_EQ(static_cast<UINT>(content.cy + tools->m_cyTopBorder + tools->m_cyBottomBorder), band.cyMinChild);
    EXPECT_EQ(static_cast<UINT>(content.cx + tools->m_cxLeftBorder + tools->m_cxRightBorder), band.cxIdeal);
    // The band follows the buttons.
    const UINT idealBefore = band.cxIdeal;
    tools->InsertButton(new CDARAToolbarButton(0x7600, -1, L"B"));
    tools->AdjustLayout();
    band = BandOf(reBar, tools->GetSafeHwnd());
    EXPECT_GT(band.cxIdeal, idealBefore);
    EXPECT_EQ(static_cast<UINT>(tools->CalcSize(FALSE).cx + tools->m_cxLeftBorder + tools->m_cxRightBorder),
              band.cxIdeal);
}

TEST_F(ReBarTest, DockBarAndDockManagerFindTheToolbarThroughTheReBar)
{
    CDARAToolBar* format = MakeToolBar(kFormatId, 2);
    ASSERT_TRUE(reBar->AddBar(format, L"Format"));
    // A window of the rebar that is no bar answers no id.
    CWnd plain;
    ASSERT_TRUE(plain.Create(L"STATIC", L"", WS_CHILD, CRect(0, 0, 10, 10), reBar, 0x7777));

    const struct {
        UINT id;
        CWnd* expected;
    } cases[] = {{kToolsId, tools}, {kFormatId, format}, {kReBarId, reBar}, {0x7777, nullptr}, {0x7999, nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(c.expected, Top()->FindBarById(c.id));
        EXPECT_EQ(c.expected, Manager()->FindBarWithId(c.id));
        EXPECT_EQ(c.expected, Manager()->FindBarWithId(c.id, TRUE));
    }
    EXPECT_EQ(Top(), Manager()->DockBarHoldingBar(tools));
    plain.DestroyWindow();
}

TEST_F(ReBarTest, DockManagerAsksAReBarItHoldsDirectly)
{
    // A rebar registered with the manager itself, not docked in a dock bar.
    auto* loose = new CDARAReBar;
    bars.emplace_back(loose);
    ASSERT_TRUE(loose->Create(frame, RBS_BANDBORDERS, WS_CHILD | WS_VISIBLE | CBRS_TOP, 0x7310));
    ASSERT_TRUE(Manager()->AddControlBar(loose));
    CDARAToolBar* format = MakeToolBar(kFormatId, 2);
    ASSERT_TRUE(loose->AddBar(format));
    EXPECT_EQ(format, Manager()->FindBarWithId(kFormatId));
    EXPECT_EQ(loose, Manager()->FindBarWithId(0x7310));
}

TEST_F(ReBarTest, BarsMenuListsTheBarsOfTheBandsNotTheReBar)
{
    CDARAToolBar* format = MakeToolBar(kFormatId, 2);
    ASSERT_TRUE(reBar->AddBar(format, L"Format"));
    tools->SetWindowText(L"Tools");
    format->SetWindowText(L"Format");
    CMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    Manager()->BuildBarsMenu(menu);
    EXPECT_NE(static_cast<UINT>(-1), menu.GetMenuState(kToolsId, MF_BYCOMMAND));
    EXPECT_NE(static_cast<UINT>(-1), menu.GetMenuState(kFormatId, MF_BYCOMMAND));
    EXPECT_EQ(static_cast<UINT>(-1), menu.GetMenuState(kReBarId, MF_BYCOMMAND));
    // Each bar once.
    int toolsItems = 0;
    for (UINT i = 0; i < menu.GetMenuItemCount(); ++i)
        toolsItems += menu.GetMenuItemID(static_cast<int>(i)) == kToolsId;
    EXPECT_EQ(1, toolsItems);
}

TEST_F(ReBarTest, TheControlMovesItsBandsWithTheMouse)
{
    CDARAToolBar* format = MakeToolBar(kFormatId, 2);
    ASSERT_TRUE(reBar->AddBar(format, L"Format"));
    frame->RecalcLayout();
    const CRect first = BandRect(reBar, tools->GetSafeHwnd());
    const CRect second = BandRect(reBar, format->GetSafeHwnd());
    ASSERT_EQ(first.top, second.top) << "both bands share the first row";

    // Press on the second band's gripper and drag it 40 pixels right.
    const CPoint grip(second.left + 3, second.CenterPoint().y);
    reBar->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(grip.x, grip.y));
    EXPECT_FALSE(reBar->IsDragMode());
    EXPECT_FALSE(reBar->m_bCaptured);
    EXPECT_EQ(reBar->GetSafeHwnd(), ::GetCapture());
    for (int dx = 5; dx <= 40; dx += 5)
        reBar->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(grip.x + dx, grip.y));
    reBar->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(grip.x + 40, grip.y));
    EXPECT_FALSE(reBar->IsDragMode());
    EXPECT_NE(reBar->GetSafeHwnd(), ::GetCapture());

    EXPECT_GT(BandRect(reBar, format->GetSafeHwnd()).left, second.left);
    // The rebar stayed where it was docked.
    EXPECT_EQ(Top(), reBar->GetParent());
}

TEST_F(ReBarTest, LooksFillTheReBarAndItsBarsWithTheReBarBackground)
{
    // A toolbar docked beside the rebar, for the look's own toolbar fill.
    CDARAToolBar* docked = MakeToolBar(kFormatId, 1);
    docked->EnableDocking(CBRS_ALIGN_ANY);
    Manager()->DockControlBar(docked, AFX_IDW_DOCKBAR_BOTTOM);
    frame->RecalcLayout();

    for (CRuntimeClass* look : {RUNTIME_CLASS(CDARAVisualManagerXP), RUNTIME_CLASS(CDARAVisualManager2003)}) {
        SCOPED_TRACE(look->m_lpszClassName);
        CDARAVisualManager::ChangeVisualManager(look);
        CDARAVisualManager* manager = CDARAVisualManager::GetInstance();
        auto fill = [manager](CDARABaseControlBar* bar) {
            return [manager, bar](CDC& dc, const CRect& client) {
                manager->OnFillBarBackground(&dc, bar, client, client, FALSE);
            };
        };
        // What the look's rebar background leaves, next to the plain fill.
        const COLORREF reBarFill = ProbeDrawing(reBar, CPoint(2, 2), [manager, this](CDC& dc, const CRect& client) {
            manager->FillRebarPane(&dc, reBar, client);
        });
        // Top and bottom, where the look's toolbar gradient has its two ends.
        CRect toolsClient, dockedClient;
        tools->GetClientRect(&toolsClient);
        docked->GetClientRect(&dockedClient);
        for (const CPoint at : {CPoint(1, 1), CPoint(toolsClient.CenterPoint().x, toolsClient.bottom - 2)})
            EXPECT_EQ(reBarFill, ProbeDrawing(tools, at, fill(tools)));
        const COLORREF outside =
            ProbeDrawing(docked, CPoint(dockedClient.CenterPoint().x, dockedClient.bottom - 2), fill(docked));
        EXPECT_NE(outside, reBarFill) << "the look's own toolbar fill differs from the rebar's";
        // The rebar's own erase goes through the look.
        const COLORREF erased = ProbeDrawing(reBar, CPoint(2, 2), [this](CDC& dc, const CRect&) {
            reBar->SendMessage(WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc.GetSafeHdc()));
        });
        EXPECT_EQ(reBarFill, erased);
        EXPECT_NE(RGB(255, 0, 255), erased);
    }
}

TEST_F(ReBarTest, FixedSizeRecalculationLeavesABarInTheReBarAlone)
{
    tools->SetWindowPos(nullptr, 0, 0, 77, 13, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    ASSERT_NE(CSize(77, 13), tools->CalcFixedLayout(FALSE, TRUE));
    tools->RecalcFixedSize(TRUE);
    CRect window;
    tools->GetWindowRect(&window);
    EXPECT_EQ(CSize(77, 13), window.Size());
}

TEST_F(ReBarTest, CustomizeButtonInABandIsAPlainButtonUnderThe2003Look)
{
    CDARAVisualManager::ChangeVisualManager(RUNTIME_CLASS(CDARAVisualManager2003));
    auto* look = static_cast<CDARAVisualManager2003*>(CDARAVisualManager::GetInstance());
    look->m_clrCustomizeButtonGradientLight = RGB(200, 220, 255);
    look->m_clrCustomizeButtonGradientDark = RGB(0, 40, 140);
    // The same toolbar docked in a dock bar, then moved into the rebar.
    CDARAToolBar* bar = MakeToolBar(kFormatId, 1);
    bar->ShowCustomizeButton(TRUE, 0x7610, L"");
    bar->EnableDocking(CBRS_ALIGN_ANY);
    Manager()->DockControlBar(bar, AFX_IDW_DOCKBAR_BOTTOM);
    frame->RecalcLayout();
    bar->AdjustLayout();
    CDARACustomizeButton* chevron = bar->GetCustomizeButton();
    ASSERT_NE(nullptr, chevron);
    const CRect button(0, 0, 12, 22);
    auto interior = [&](CDC& dc, const CRect&) { look->OnFillButtonInterior(&dc, chevron, button, 0); };
    const auto isCustomizeBlue = [](COLORREF c) { return GetBValue(c) > GetRValue(c) + 40; };

    const COLORREF docked = ProbeDrawing(bar, CPoint(6, 16), interior);
    EXPECT_TRUE(isCustomizeBlue(docked)) << std::hex << docked;

    ASSERT_TRUE(reBar->AddBar(bar));
    const COLORREF inBand = ProbeDrawing(bar, CPoint(6, 16), interior);
    EXPECT_FALSE(isCustomizeBlue(inBand)) << std::hex << inBand;
}

TEST_F(ReBarTest, ABandBreakingToASecondRowMakesTheDockedReBarTaller)
{
    CDARAToolBar* format = MakeToolBar(kFormatId, 2);
    ASSERT_TRUE(reBar->AddBar(format, L"Format"));
    frame->RecalcLayout();
    const int oneRow = InFrame(reBar).Height();
    ASSERT_EQ(1u, reBar->SendMessage(RB_GETROWCOUNT));

    // The control moves the band to a row of its own and says the height
    // changed; the bar takes the new height in its dock bar.
    REBARBANDINFOW band{};
    band.cbSize = sizeof band;
    band.fMask = RBBIM_STYLE;
    const int index = CDARAReBar::FindBandOfChild(reBar->GetSafeHwnd(), format->GetSafeHwnd());
    reBar->SendMessage(RB_GETBANDINFOW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&band));
    band.fStyle |= RBBS_BREAK;
    reBar->SendMessage(RB_SETBANDINFOW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&band));
    ASSERT_EQ(2u, reBar->SendMessage(RB_GETROWCOUNT));
    const int twoRows = static_cast<int>(reBar->SendMessage(RB_GETBARHEIGHT));
    EXPECT_GT(twoRows, oneRow);
    EXPECT_EQ(twoRows, InFrame(reBar).Height());
    EXPECT_EQ(twoRows, InFrame(Top()).Height());
}

TEST_F(ReBarTest, ADockedBarMovedIntoABandLeavesItsDockBar)
{
    CDARAToolBar* bar = MakeToolBar(kFormatId, 2);
    bar->EnableDocking(CBRS_ALIGN_ANY);
    Manager()->DockControlBar(bar, AFX_IDW_DOCKBAR_BOTTOM);
    frame->RecalcLayout();
    CDARADockBar* bottom = Manager()->DockBarOfSide(CBRS_ALIGN_BOTTOM);
    ASSERT_EQ(bar, bottom->FindBarById(kFormatId));

    ASSERT_TRUE(reBar->AddBar(bar));
    EXPECT_EQ(nullptr, bottom->FindBarById(kFormatId));
    EXPECT_EQ(nullptr, bar->GetParentDockBar());
    EXPECT_EQ(bar, Top()->FindBarById(kFormatId));
    EXPECT_EQ(reBar, bar->GetParent());
}
