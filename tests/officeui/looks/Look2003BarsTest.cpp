// The 2003 look's bar backgrounds by bar kind (Outlook panes among them),
// its toolbar grippers and separators kept to the buttons' images,
// highlights along the button's orientation and the customize button's
// notched strip, probed pixel by pixel in memory DCs.
#include "officeui/docking/DARAStatusBar.h"
#include "officeui/foundation/DARADCPainter.h"
#include "officeui/foundation/DARAGlobals.h"
#include "officeui/frames/DARADockBar.h"
#include "officeui/frames/DARAOutlookBarPane.h"
#include "officeui/frames/DARAOutlookBarToolBar.h"
#include "officeui/frames/DARAToolBox.h"
#include "officeui/ribbon/DARARibbonButton.h"
#include "officeui/ribbon/DARARibbonStatusBar.h"
#include "officeui/toolbars/DARADropDownToolBar.h"
#include "officeui/toolbars/DARAMenuBar.h"
#include "officeui/toolbars/DARAPopupMenu.h"
#include "officeui/toolbars/DARAToolBar.h"
#include "officeui/toolbars/DARAToolbarMenuButton.h"
#include "officeui/visualmanagers/DARAVisualManager2003.h"

#include "UiHarness.h"
#include "tests/officeui/LookRestorer.h"
#include "LookSkinColours.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using uitest::ColorNear;
using uitest::DescribeColor;

// The globals this file changes, put back afterwards.
struct RestoreWorkAreaAndColours {
    CRect workArea = DARAGlobals().m_rectWorkArea;
    ~RestoreWorkAreaAndColours()
    {
        DARAGlobals().m_rectWorkArea = workArea;
        DARAGlobals().UpdateSysColors();
    }
};

// A full-colour 2003 look with distinct bar colours.
struct Look : CDARAVisualManager2003 {
    Look() : CDARAVisualManager2003(TRUE)
    {
        CDARAGlobals& g = DARAGlobals();
        g.m_nBitsPerPixel = 32;
        g.m_bIsBlackHighContrast = g.m_bIsWhiteHighContrast = FALSE;
        m_clrToolBarGradientLight = m_clrToolBarGradientVertLight = RGB(250, 250, 250);
        m_clrToolBarGradientDark = m_clrToolBarGradientVertDark = RGB(50, 50, 50);
        m_clrBarGradientDark = RGB(40, 40, 160);
        m_clrBarGradientLight = RGB(240, 240, 250);
    }
};

struct Canvas {
    uitest::DibCanvas canvas;
    CDC dc;
    Canvas(int cx, int cy) : canvas(cx, cy, kBack) { dc.Attach(canvas.Dc()); }
    ~Canvas() { dc.Detach(); }
    COLORREF operator()(int x, int y) const { return canvas.Pixel(x, y); }
};

TEST(Look2003Bars, BackgroundGradientByBarKind)
{
    RestoreWorkAreaAndColours restore;
    Look look;
    DARAGlobals().m_rectWorkArea = CRect(0, 0, 190, 100);

    // The menu bar shares one dark-to-light gradient with the other bars
    // across the work area (200 pixels), not the toolbar's.
    CDARAMenuBar menuBar;
    menuBar.m_dwStyle = CBRS_ALIGN_TOP;
    Canvas menu(200, 20);
    look.OnFillBarBackground(&menu.dc, &menuBar, CRect(0, 0, 100, 20), CRect(), FALSE);
    EXPECT_TRUE(ColorNear(look.m_clrBarGradientDark, menu(0, 10), 4)) << DescribeColor(menu(0, 10));
    EXPECT_EQ(menu(50, 0), menu(50, 19));
    // Half way across the work area at the bar's right end; the light end
    // lies beyond it.
    EXPECT_TRUE(ColorNear(RGB(140, 140, 205), menu(99, 10), 6)) << DescribeColor(menu(99, 10));
    EXPECT_TRUE(ColorNear(look.m_clrBarGradientLight, menu(199, 10), 6)) << DescribeColor(menu(199, 10));

    // A tool box page: left light, right dark, no flat part.
    CDARAToolBoxPage page;
    Canvas box(40, 20);
    look.OnFillBarBackground(&box.dc, &page, CRect(0, 0, 40, 20), CRect(), FALSE);
    EXPECT_TRUE(ColorNear(look.m_clrBarGradientLight, box(0, 10), 6)) << DescribeColor(box(0, 10));
    EXPECT_TRUE(ColorNear(look.m_clrBarGradientDark, box(39, 10), 6)) << DescribeColor(box(39, 10));
    EXPECT_NE(box(0, 10), box(5, 10));
}

TEST(Look2003OutlookPane, PaneTakesTheToolbarGradient)
{
    RestoreWorkAreaAndColours restore;
    Look look;
    // A pane answers only its left or right alignment, so it always takes
    // the gradient of a toolbar standing upright: left to right, the left
    // quarter flat.
    for (DWORD align : {DWORD(CBRS_ALIGN_LEFT), DWORD(CBRS_ALIGN_RIGHT), DWORD(CBRS_ALIGN_TOP)}) {
        SCOPED_TRACE(align);
        CDARAOutlookBarPane pane;
        ASSERT_FALSE(pane.HasBackgroundPicture());
        pane.m_dwStyle = align;
        Canvas canvas(80, 40);
        look.OnFillBarBackground(&canvas.dc, &pane, CRect(0, 0, 80, 40), CRect(), FALSE);
        for (int x : {0, 18})
            EXPECT_TRUE(ColorNear(look.m_clrToolBarGradientVertLight, canvas(x, 20), 6)) << x << " "
                                                                                         << DescribeColor(canvas(x, 20));
        EXPECT_TRUE(ColorNear(look.m_clrToolBarGradientVertDark, canvas(79, 20), 12)) << DescribeColor(canvas(79, 20));
        // Each column is one colour from top to bottom.
        EXPECT_EQ(canvas(50, 0), canvas(50, 39));
        EXPECT_NE(look.m_clrBarBkgnd, canvas(50, 20));
    }
}

TEST(Look2003OutlookPane, ClassicColoursKeepTheXPBackground)
{
    RestoreWorkAreaAndColours restore;
    Look look;
    DARAGlobals().m_nBitsPerPixel = 8;
    CDARAOutlookBarPane pane;
    pane.m_dwStyle = CBRS_ALIGN_LEFT;
    Canvas canvas(40, 40);
    look.OnFillBarBackground(&canvas.dc, &pane, CRect(0, 0, 40, 40), CRect(), FALSE);
    EXPECT_EQ(look.m_clrBarBkgnd, canvas(2, 20));
    EXPECT_EQ(look.m_clrBarBkgnd, canvas(38, 20));
}

// The themed drawing calls of the look: part and rectangle, with the
// theme's handle and state.
struct ThemeDraw {
    int part;
    CRect rect;
    INT_PTR theme;
    int state;
};
std::vector<ThemeDraw> g_statusDraws;
HRESULT WINAPI RecordStatusDraw(HTHEME theme, HDC, int part, int state, const RECT* rect, const RECT*)
{
    g_statusDraws.push_back({part, CRect(*rect), reinterpret_cast<INT_PTR>(theme), state});
    return S_OK;
}

constexpr INT_PTR kStatusTheme = 0x5a, kHeaderTheme = 0x5b;

// The status bar and header classes "open", their drawing recorded.
struct ThemedStatusLook : Look {
    ThemedStatusLook()
    {
        m_saved = m_pfnDrawThemeBackground;
        m_pfnDrawThemeBackground = RecordStatusDraw;
        m_hThemeStatusBar = reinterpret_cast<HTHEME>(kStatusTheme);
        m_hThemeHeader = reinterpret_cast<HTHEME>(kHeaderTheme);
        g_statusDraws.clear();
    }
    ~ThemedStatusLook() override
    {
        m_hThemeStatusBar = m_hThemeHeader = nullptr;
        m_pfnDrawThemeBackground = m_saved;
    }
    PFN_DrawThemeBackground m_saved;
};

TEST(Look2003Bars, StatusBarsTakeTheThemedBackgroundAndSeparators)
{
    RestoreWorkAreaAndColours restore;
    {
        ThemedStatusLook look;
        CDARAStatusBar status;
        CDARARibbonStatusBar ribbonStatus;
        Canvas canvas(60, 30);
        look.OnFillBarBackground(&canvas.dc, &status, CRect(0, 0, 60, 30), CRect(), FALSE);
        look.OnFillBarBackground(&canvas.dc, &ribbonStatus, CRect(0, 0, 50, 25), CRect(), FALSE);
        look.OnDrawSeparator(&canvas.dc, &ribbonStatus, CRect(10, 5, 12, 20), TRUE);
        ASSERT_EQ(3u, g_statusDraws.size());
        for (const ThemeDraw& draw : g_statusDraws) {
            EXPECT_EQ(kStatusTheme, draw.theme);
            EXPECT_EQ(0, draw.state);
        }
        EXPECT_EQ(0, g_statusDraws[0].part);
        EXPECT_EQ(CRect(0, 0, 60, 30), g_statusDraws[0].rect);
        EXPECT_EQ(CRect(0, 0, 50, 25), g_statusDraws[1].rect);
        // The separator part, grown by 1 across and 5 along.
        EXPECT_EQ(1, g_statusDraws[2].part);
        EXPECT_EQ(CRect(9, 0, 13, 25), g_statusDraws[2].rect);
        EXPECT_EQ(60 * 30, canvas.canvas.CountColor(CRect(0, 0, 60, 30), kBack));
    }
    // Without the status theme the bar is filled, not themed.
    Look plain;
    CDARAStatusBar status;
    Canvas canvas(60, 30);
    g_statusDraws.clear();
    plain.OnFillBarBackground(&canvas.dc, &status, CRect(0, 0, 60, 30), CRect(), FALSE);
    EXPECT_TRUE(g_statusDraws.empty());
    EXPECT_NE(kBack, canvas(30, 15));
}

TEST(Look2003Bars, ToolbarsButNotMenuBarsAreShaped)
{
    RestoreWorkAreaAndColours restore;
    Look look;
    CDARAToolBar toolbar;
    CDARAMenuBar menuBar;
    EXPECT_TRUE(look.IsToolbarShaped(&toolbar));
    EXPECT_FALSE(look.IsToolbarShaped(&menuBar));
    // The XP look keeps every toolbar rectangular.
    CDARAVisualManagerXP xp(TRUE);
    EXPECT_FALSE(xp.IsToolbarShaped(&toolbar));
}

TEST(Look2003Bars, DockedToolBarEndsAndClientLineUp)
{
    RestoreWorkAreaAndColours restore;
    Look look;
    CDARADockBar dock;
    CDARAToolBar docked;
    docked.m_dwStyle = CBRS_ALIGN_TOP;
    docked.SetParentDockBar(&dock);
    CDARAToolBar loose;
    loose.m_dwStyle = CBRS_ALIGN_TOP;

    // Non-client pass: the body starts flat, the one-pixel end columns do
    // not, and the top-left pixel is left to the dock bar.
    look.m_penBottomLine.DeleteObject();
    look.m_penBottomLine.CreatePen(PS_SOLID, 1, RGB(5, 6, 7));
    Canvas nc(30, 40);
    look.OnFillBarBackground(&nc.dc, &docked, CRect(0, 0, 30, 40), CRect(), TRUE);
    EXPECT_EQ(kBack, nc(0, 0));
    // The line along the bottom, from 2 pixels in to the end (no customize
    // button here).
    EXPECT_NE(RGB(5, 6, 7), nc(1, 39));
    EXPECT_EQ(RGB(5, 6, 7), nc(2, 39));
    EXPECT_EQ(RGB(5, 6, 7), nc(29, 39));
    EXPECT_NE(RGB(5, 6, 7), nc(15, 38));
    EXPECT_EQ(RGB(250, 250, 250), nc(15, 5));
    EXPECT_NE(RGB(250, 250, 250), nc(0, 5));
    EXPECT_NE(kBack, nc(0, 5));
    EXPECT_NE(RGB(250, 250, 250), nc(29, 5));
    EXPECT_NE(kBack, nc(29, 5));
    EXPECT_NE(kBack, nc(29, 0));

    // Client pass: the gradient runs over the client grown by the borders
    // (2 above and below here), so it is lighter at the client's bottom
    // than a loose toolbar's.
    docked.m_cyTopBorder = docked.m_cyBottomBorder = 2;
    Canvas inDock(30, 40), alone(30, 40);
    look.OnFillBarBackground(&inDock.dc, &docked, CRect(0, 0, 30, 40), CRect(), FALSE);
    look.OnFillBarBackground(&alone.dc, &loose, CRect(0, 0, 30, 40), CRect(), FALSE);
    EXPECT_GT(GetRValue(inDock(15, 39)), GetRValue(alone(15, 39)) + 4)
        << DescribeColor(inDock(15, 39)) << " vs " << DescribeColor(alone(15, 39));
    EXPECT_EQ(RGB(250, 250, 250), inDock(15, 8));

    // A drop-down toolbar is painted as a client area even when asked for
    // its non-client pass: its top-left pixel is filled too.
    CDARADropDownToolBar dropDown;
    dropDown.m_dwStyle = CBRS_ALIGN_TOP;
    dropDown.SetParentDockBar(&dock);
    Canvas drop(30, 40);
    look.OnFillBarBackground(&drop.dc, &dropDown, CRect(0, 0, 30, 40), CRect(), TRUE);
    EXPECT_NE(kBack, drop(0, 0));
    EXPECT_EQ(RGB(250, 250, 250), drop(0, 5));
}

TEST(Look2003Bars, DockedToolBarCornerShowsTheDockBarBehindIt)
{
    RestoreWorkAreaAndColours restore;
    Look look;
    DARAGlobals().m_rectWorkArea = CRect(0, 0, 390, 300);
    uitest::ScopedWindow host(CRect(0, 0, 400, 200), WS_POPUP | WS_VISIBLE);
    CDARADockBar dock;
    ASSERT_TRUE(dock.Create(WS_VISIBLE | CBRS_ALIGN_TOP, CRect(0, 0, 0, 0), CWnd::FromHandle(host)));
    dock.MoveWindow(CRect(0, 0, 400, 60));
    CDARAToolBar bar;
    ASSERT_TRUE(bar.Create(&dock, WS_CHILD | WS_VISIBLE | CBRS_TOP, 0x9712));
    bar.SetParentDockBar(&dock);
    bar.m_dwStyle = CBRS_ALIGN_TOP;
    bar.MoveWindow(CRect(100, 10, 220, 50));

    // The dock bar's gradient runs across the work area: at its x 100 it
    // differs from its left end.
    Canvas behind(400, 60);
    look.OnFillBarBackground(&behind.dc, &dock, CRect(0, 0, 400, 60), CRect(), FALSE);
    ASSERT_NE(behind(0, 10), behind(100, 10));

    Canvas nc(120, 40);
    look.OnFillBarBackground(&nc.dc, &bar, CRect(0, 0, 120, 40), CRect(), TRUE);
    EXPECT_EQ(behind(100, 10), nc(0, 0));
    EXPECT_EQ(RGB(250, 250, 250), nc(60, 2));
    // No customize button: the right end is the toolbar's grey.
    EXPECT_EQ(GetRValue(nc(119, 20)), GetBValue(nc(119, 20)));

    // With one, its strip runs on through the border to the bar's end.
    look.m_clrCustomizeButtonGradientLight = RGB(200, 220, 255);
    look.m_clrCustomizeButtonGradientDark = RGB(0, 40, 140);
    bar.InsertButton(CDARAToolbarButton(0x9713, -1, L""));
    bar.ShowCustomizeButton(TRUE, 0x9714, L"");
    bar.AdjustLayout();
    CDARACustomizeButton* chevron = bar.GetCustomizeButton();
    ASSERT_NE(nullptr, chevron);
    CRect window, client;
    bar.GetWindowRect(&window);
    bar.GetClientRect(&client);
    bar.ClientToScreen(&client);
    ASSERT_GT(window.right, client.right) << "no border to run through";
    ASSERT_FALSE(chevron->m_rect.IsRectEmpty());
    Canvas withButton(120, 40);
    look.OnFillBarBackground(&withButton.dc, &bar, CRect(0, 0, 120, 40), CRect(), TRUE);
    const int y = client.top - window.top + chevron->m_rect.CenterPoint().y;
    const COLORREF end = withButton(119, y);
    EXPECT_GT(GetBValue(end), GetRValue(end) + 40) << DescribeColor(end);

    bar.SetParentDockBar(nullptr);
    bar.DestroyWindow();
    dock.DestroyWindow();
}

// One plain button and the customize button on the bar, laid out over the
// rectangle (in the bar's parent).
CDARACustomizeButton* AddCustomizeButton(CDARAToolBar& bar, UINT id, const CRect& rect)
{
    bar.InsertButton(CDARAToolbarButton(id, -1, L""));
    bar.ShowCustomizeButton(TRUE, id + 1, L"");
    bar.MoveWindow(rect);
    bar.AdjustLayout();
    return bar.GetCustomizeButton();
}

// A toolbar docked in a dock bar of its side, with one button and the
// customize button, under the current look.
struct DockedToolBarWithCustomize {
    uitest::ScopedWindow host{CRect(0, 0, 400, 300), WS_POPUP | WS_VISIBLE};
    CDARADockBar dock;
    CDARAToolBar bar;
    CDARACustomizeButton* chevron = nullptr;

    explicit DockedToolBarWithCustomize(BOOL bHorz)
    {
        const DWORD align = bHorz ? CBRS_ALIGN_TOP : CBRS_ALIGN_LEFT;
        EXPECT_TRUE(dock.Create(WS_VISIBLE | align, CRect(0, 0, 0, 0), CWnd::FromHandle(host)));
        dock.MoveWindow(bHorz ? CRect(0, 0, 400, 60) : CRect(0, 0, 60, 300));
        // A wide border after the buttons (the right border runs along the
        // bar, at its bottom when upright), for the area to run through.
        EXPECT_TRUE(bar.CreateEx(&dock, 0x0800, WS_CHILD | WS_VISIBLE | (bHorz ? CBRS_TOP : CBRS_LEFT),
                                 CRect(1, 1, 9, 1), 0x9732));
        bar.SetParentDockBar(&dock);
        bar.m_dwStyle = align;
        chevron = AddCustomizeButton(bar, 0x9733, bHorz ? CRect(100, 10, 220, 50) : CRect(10, 100, 50, 220));
    }
    ~DockedToolBarWithCustomize()
    {
        bar.SetParentDockBar(nullptr);
        bar.DestroyWindow();
        dock.DestroyWindow();
    }
    // The client area within the window rectangle.
    CRect ClientInWindow() const
    {
        CRect window, client;
        bar.GetWindowRect(&window);
        bar.GetClientRect(&client);
        bar.ClientToScreen(&client);
        client.OffsetRect(-window.left, -window.top);
        return client;
    }
    CSize WindowSize() const
    {
        CRect window;
        bar.GetWindowRect(&window);
        return window.Size();
    }
    // The bar as the screen shows it: the border pass over the window
    // rectangle (client area left out), then the bar's own paint.
    void Paint(CDC& dc)
    {
        const CRect client = ClientInWindow();
        const CSize size = WindowSize();
        int saved = dc.SaveDC();
        dc.ExcludeClipRect(&client);
        CDARAVisualManager::GetInstance()->OnFillBarBackground(&dc, &bar, CRect(CPoint(0, 0), size), CRect(), TRUE);
        dc.RestoreDC(saved);
        saved = dc.SaveDC();
        dc.IntersectClipRect(&client);
        dc.SetViewportOrg(client.TopLeft());
        bar.DoPaint(&dc);
        dc.RestoreDC(saved);
    }
};

// The 2003 look made current with distinct customize colours.
struct Current2003 : LookRestorer {
    Current2003()
    {
        DARAGlobals().m_nBitsPerPixel = 32;
        DARAGlobals().m_bIsBlackHighContrast = DARAGlobals().m_bIsWhiteHighContrast = FALSE;
        CDARAVisualManager::ChangeVisualManager(RUNTIME_CLASS(CDARAVisualManager2003));
        look = static_cast<CDARAVisualManager2003*>(CDARAVisualManager::GetInstance());
        look->m_clrCustomizeButtonGradientLight = RGB(200, 220, 255);
        look->m_clrCustomizeButtonGradientDark = RGB(0, 40, 140);
    }
    CDARAVisualManager2003* look = nullptr;
};

bool IsCustomizeBlue(COLORREF c)
{
    return GetBValue(c) > GetRValue(c) + 40;
}

TEST(Look2003Bars, CustomizeAreaRunsOnToTheDockedBarsEnd)
{
    RestoreWorkAreaAndColours restore;
    Current2003 current;
    ASSERT_TRUE(current.look->IsKindOf(RUNTIME_CLASS(CDARAVisualManager2003)));
    for (BOOL horz : {TRUE, FALSE}) {
        SCOPED_TRACE(horz ? "docked at the top" : "docked at the left");
        DockedToolBarWithCustomize docked(horz);
        ASSERT_NE(nullptr, docked.chevron);
        ASSERT_FALSE(docked.chevron->m_rect.IsRectEmpty());
        const CRect client = docked.ClientInWindow();
        const CSize size = docked.WindowSize();
        ASSERT_GE(horz ? size.cx - client.right : size.cy - client.bottom, 8) << "no border to run through";

        Canvas canvas(size.cx, size.cy);
        docked.Paint(canvas.dc);
        CRect button = docked.chevron->m_rect;
        button.OffsetRect(client.TopLeft());
        // The border pass recorded how far the area runs past the button.
        EXPECT_EQ(horz ? CSize(size.cx - button.right, 0) : CSize(0, size.cy - button.bottom),
                  docked.chevron->m_sizeExtra);

        // Along the band the hidden-buttons chevron would take (none here),
        // one colour of the customize gradient from inside the button,
        // across the client edge, to the bar's last pixel.
        const int across = horz ? button.top + 2 : button.left + 2;
        const int from = horz ? button.left + 4 : button.top + 4;
        const int to = horz ? size.cx : size.cy;
        const COLORREF first = horz ? canvas(from, across) : canvas(across, from);
        EXPECT_TRUE(IsCustomizeBlue(first)) << DescribeColor(first);
        for (int along = from; along < to; ++along) {
            const COLORREF c = horz ? canvas(along, across) : canvas(across, along);
            ASSERT_EQ(first, c) << along << ": " << DescribeColor(c);
        }

        // The customize arrow is the look's (black over a white copy),
        // drawn once, centred across the whole area and not just the
        // button: horizontally within x 2 pixels in from the area's
        // notched left edge to the bar's end.
        CRect area = button;
        (horz ? area.right : area.bottom) = to;
        const CRect black(canvas.canvas.BoundsOfColor(RGB(0, 0, 0)));
        ASSERT_FALSE(black.IsRectEmpty());
        EXPECT_TRUE(CRect().IntersectRect(black, area) && black == (black & area)) << "marks outside the area";
        EXPECT_GT(canvas.canvas.CountColor(area, RGB(255, 255, 255)), 0);
        const int markCentre2 = horz ? black.left + black.right : black.top + black.bottom;
        const int areaCentre2 = horz ? area.left + 2 + area.right : area.top + 2 + area.bottom;
        EXPECT_NEAR(areaCentre2, markCentre2, 2) << "mark " << black.left << "," << black.top << "-" << black.right
                                                 << "," << black.bottom;

        // Out of its dock bar the border keeps the bar's own background, and
        // the area no longer runs into it.
        docked.bar.SetParentDockBar(nullptr);
        Canvas loose(size.cx, size.cy);
        docked.Paint(loose.dc);
        EXPECT_EQ(CSize(0, 0), docked.chevron->m_sizeExtra);
    }
}

// Counts the bar's non-client paints.
class NcCountingToolBar : public CDARAToolBar {
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_NCPAINT)
            ++m_ncPaints;
        return CDARAToolBar::WindowProc(message, wParam, lParam);
    }
    int m_ncPaints = 0;
};

TEST(Look2003Bars, CustomizeButtonRedrawTakesItsBorderPartAlong)
{
    RestoreWorkAreaAndColours restore;
    uitest::ScopedWindow host(CRect(0, 0, 400, 200), WS_POPUP | WS_VISIBLE);
    NcCountingToolBar bar;
    ASSERT_TRUE(bar.Create(CWnd::FromHandle(host), WS_CHILD | WS_VISIBLE | CBRS_TOP, 0x9741));
    CDARACustomizeButton* chevron = AddCustomizeButton(bar, 0x9742, CRect(0, 0, 200, 30));
    ASSERT_NE(nullptr, chevron);
    const int index = bar.ButtonToIndex(chevron);
    const struct {
        const char* name;
        CSize extra;
        bool border;
    } cases[] = {
        {"area within the button: client only", CSize(0, 0), false},
        {"area running on through the border: frame too", CSize(3, 0), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        bar.UpdateWindow();
        bar.m_ncPaints = 0;
        chevron->m_sizeExtra = c.extra;
        bar.InvalidateButton(index);
        bar.UpdateWindow();
        EXPECT_EQ(c.border, bar.m_ncPaints > 0) << bar.m_ncPaints;
    }
    chevron->m_sizeExtra = CSize(0, 0);
    bar.DestroyWindow();
}

TEST(Look2003Bars, BarDockedAtTheRightContinuesTheFramesGradient)
{
    RestoreWorkAreaAndColours restore;
    Look look;
    DARAGlobals().m_rectWorkArea = CRect(0, 0, 390, 300);
    // A frame deletes itself when its window goes.
    auto* frame = new CFrameWnd;
    ASSERT_TRUE(frame->Create(nullptr, L"frame", WS_POPUP | WS_VISIBLE, CRect(0, 0, 400, 300)));
    CDARADockBar right;
    ASSERT_TRUE(right.Create(WS_VISIBLE | CBRS_ALIGN_RIGHT, CRect(0, 0, 0, 0), frame));
    right.MoveWindow(CRect(360, 0, 400, 300));

    // The gradient as it runs across the frame from its left edge.
    CDARADockBar top;
    Canvas across(400, 20);
    look.OnFillBarBackground(&across.dc, &top, CRect(0, 0, 400, 20), CRect(), FALSE);
    ASSERT_NE(across(0, 5), across(360, 5));

    Canvas bar(40, 300);
    look.OnFillBarBackground(&bar.dc, &right, CRect(0, 0, 40, 300), CRect(), FALSE);
    EXPECT_EQ(across(360, 5), bar(0, 10));
    EXPECT_EQ(across(399, 5), bar(39, 200));

    right.DestroyWindow();
    frame->DestroyWindow();
}

TEST(Look2003Bars, GripperAndSeparatorKeepToTheButtonImages)
{
    RestoreWorkAreaAndColours restore;
    Look look;
    look.m_clrGripperDots = RGB(1, 2, 3);
    look.m_penSeparator.DeleteObject();
    look.m_penSeparator.CreatePen(PS_SOLID, 1, RGB(100, 100, 100));
    CDARAToolBar toolbar;
    struct Case {
        CSize button, image;
        int dots, firstDot, sepTop, sepBottom;
    } cases[] = {
        // Half of 22 - 16: 3 pixels off each end of the strip.
        {{23, 22}, {16, 16}, 2, 6, 3, 26},
        // Images larger than their buttons: the strip stays whole.
        {{16, 16}, {20, 20}, 4, 2, 0, 29},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button.cy);
        toolbar.SetLockedSizes(c.button, c.image);
        Canvas grip(12, 30);
        look.OnDrawBarGripper(&grip.dc, CRect(0, 0, 10, 20), TRUE, &toolbar);
        EXPECT_EQ(4 * c.dots, grip.canvas.CountColor(CRect(0, 0, 12, 30), RGB(1, 2, 3)));
        EXPECT_EQ(RGB(1, 2, 3), grip(6, c.firstDot));
        EXPECT_EQ(kBack, grip(6, c.firstDot - 1));

        Canvas sep(20, 40);
        look.OnDrawSeparator(&sep.dc, &toolbar, CRect(4, 0, 12, 30), TRUE);
        EXPECT_EQ(RGB(100, 100, 100), sep(7, c.sepTop));
        EXPECT_EQ(RGB(100, 100, 100), sep(7, c.sepBottom - 1));
        EXPECT_EQ(kBack, sep(7, c.sepBottom));
        if (c.sepTop > 0) {
            EXPECT_EQ(kBack, sep(7, c.sepTop - 1));
        }
    }
}

TEST(Look2003Bars, HighlightRunsAlongTheButtonOrientation)
{
    RestoreWorkAreaAndColours restore;
    Look look;
    look.m_bIsStandardWinXPTheme = FALSE;
    // A dropped-down bar menu button takes the toolbar pair.
    const COLORREF dark = CDARADCPainter::ScaleColor(look.m_clrToolBarGradientDark,
                                                     look.m_bIsStandardWinXPTheme ? 101 : 120);
    const COLORREF light = CDARADCPainter::ScaleColor(look.m_clrToolBarGradientLight, 110);
    CDARAToolbarMenuButton button;
    button.m_bDroppedDown = TRUE;
    // Across a horizontal button top light, bottom dark; along a vertical
    // one left dark, right light; flat the other way.
    struct Case {
        BOOL horz;
        CPoint light, dark, flatA, flatB;
    } cases[] = {{TRUE, {20, 0}, {20, 39}, {0, 20}, {39, 20}}, {FALSE, {39, 20}, {0, 20}, {20, 0}, {20, 39}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.horz);
        button.m_bHorz = c.horz;
        Canvas canvas(40, 40);
        look.OnFillHighlightedArea(&canvas.dc, CRect(0, 0, 40, 40), &look.m_brHighlight, &button);
        EXPECT_TRUE(ColorNear(light, canvas(c.light.x, c.light.y), 6)) << DescribeColor(canvas(c.light.x, c.light.y));
        EXPECT_TRUE(ColorNear(dark, canvas(c.dark.x, c.dark.y), 6)) << DescribeColor(canvas(c.dark.x, c.dark.y));
        EXPECT_EQ(canvas(c.flatA.x, c.flatA.y), canvas(c.flatB.x, c.flatB.y));
    }
}

TEST(Look2003Bars, ComboDropButtonLineLeftOutOnTheRibbon)
{
    RestoreWorkAreaAndColours restore;
    Look look;
    look.m_clrMenuItemBorder = RGB(1, 2, 3);
    CDARARibbonButton ribbonCombo;
    for (CObject* owner : {static_cast<CObject*>(nullptr), static_cast<CObject*>(&ribbonCombo)}) {
        Canvas canvas(20, 20);
        look.OnDrawComboDropButton(&canvas.dc, CRect(2, 2, 18, 18), FALSE, FALSE, TRUE, owner);
        const bool line = canvas(2, 10) == RGB(1, 2, 3);
        EXPECT_EQ(owner == nullptr, line) << DescribeColor(canvas(2, 10));
        EXPECT_NE(kBack, canvas(10, 4));
    }
}

TEST(Look2003Bars, CustomizeButtonIsANotchedStripWithItsMarks)
{
    RestoreWorkAreaAndColours restore;
    Look look;
    look.m_clrCustomizeButtonGradientLight = RGB(200, 220, 255);
    look.m_clrCustomizeButtonGradientDark = RGB(0, 40, 140);
    look.m_clrHighlightGradientLight = RGB(255, 250, 200);
    look.m_clrHighlightGradientDark = RGB(250, 180, 60);

    struct Case {
        int highlighted;
        COLORREF top, bottom;
    } cases[] = {{0, RGB(200, 220, 255), RGB(0, 40, 140)}, {2, RGB(255, 250, 200), RGB(250, 180, 60)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.highlighted);
        Canvas strip(14, 40);
        look.OnDrawCustomizeButtonGlyphs(&strip.dc, CRect(0, 0, 12, 30), TRUE, c.highlighted, FALSE, FALSE);
        EXPECT_TRUE(ColorNear(c.top, strip(8, 0), 8)) << DescribeColor(strip(8, 0));
        EXPECT_TRUE(ColorNear(c.bottom, strip(8, 29), 8)) << DescribeColor(strip(8, 29));
        // The notch along the leading edge keeps what was there.
        EXPECT_EQ(kBack, strip(0, 15));
        EXPECT_EQ(kBack, strip(1, 15));
        EXPECT_NE(kBack, strip(4, 15));
        EXPECT_EQ(kBack, strip(12, 15));
    }

    // The marks: the customize arrow in the bottom band, the chevron in the
    // top band, each black over a white copy one pixel down and right.
    Canvas none(14, 40), marks(14, 40);
    look.OnDrawCustomizeButtonGlyphs(&none.dc, CRect(0, 0, 12, 40), TRUE, 0, FALSE, FALSE);
    look.OnDrawCustomizeButtonGlyphs(&marks.dc, CRect(0, 0, 12, 40), TRUE, 0, TRUE, TRUE);
    const CRect top(0, 0, 14, 16), bottom(0, 24, 14, 40);
    EXPECT_GT(marks.canvas.CountColor(top, RGB(0, 0, 0)), 0);
    EXPECT_GT(marks.canvas.CountColor(bottom, RGB(0, 0, 0)), 0);
    EXPECT_GT(marks.canvas.CountColor(bottom, RGB(255, 255, 255)), 0);
    EXPECT_EQ(0, none.canvas.CountColor(CRect(0, 0, 14, 40), RGB(0, 0, 0)));

    // A toolbar's customize button takes the strip and no border; other
    // buttons keep the XP look's.
    CDARAToolBar toolbar;
    CDARACustomizeButton customize(0, CString());
    customize.m_pWndParent = &toolbar;
    Canvas button(14, 40);
    look.OnFillButtonInterior(&button.dc, &customize, CRect(0, 0, 12, 30), 0);
    EXPECT_EQ(kBack, button(0, 15));
    EXPECT_TRUE(ColorNear(look.m_clrCustomizeButtonGradientLight, button(8, 0), 8)) << DescribeColor(button(8, 0));
    Canvas border(14, 40);
    look.OnDrawButtonBorder(&border.dc, &customize, CRect(0, 0, 12, 30), 2);
    EXPECT_EQ(14 * 40, border.canvas.CountColor(CRect(0, 0, 14, 40), kBack));
    CDARAToolbarButton plain;
    plain.m_pWndParent = &toolbar;
    look.OnDrawButtonBorder(&border.dc, &plain, CRect(0, 0, 12, 30), 2);
    EXPECT_LT(border.canvas.CountColor(CRect(0, 0, 14, 40), kBack), 14 * 40);
}

TEST(Look2003Bars, OutlookPageToolbarsCustomizeButtonKeepsAPlainFace)
{
    RestoreWorkAreaAndColours restore;
    Look look;
    // Customize colours far from any highlight.
    look.m_clrCustomizeButtonGradientLight = RGB(255, 120, 255);
    look.m_clrCustomizeButtonGradientDark = RGB(120, 0, 120);
    // It draws its own two marks; the look's customize area with its marks
    // would put a second set beside them.
    CDARAOutlookBarToolBar pageBar;
    CDARAOutlookCustomizeButton customize;
    customize.m_pWndParent = &pageBar;
    customize.m_bDrawMarks = TRUE;
    Canvas idle(14, 40);
    look.OnFillButtonInterior(&idle.dc, &customize, CRect(0, 0, 12, 30), 0);
    EXPECT_EQ(14 * 40, idle.canvas.CountColor(CRect(0, 0, 14, 40), kBack));
    EXPECT_TRUE(customize.m_bDrawMarks);
    // Hot, it takes the look's highlight like any button.
    Canvas hot(14, 40);
    look.OnFillButtonInterior(&hot.dc, &customize, CRect(0, 0, 12, 30), 2);
    EXPECT_NE(kBack, hot(6, 15));
    for (COLORREF strip : {look.m_clrCustomizeButtonGradientLight, look.m_clrCustomizeButtonGradientDark})
        for (int y : {1, 15, 28})
            EXPECT_FALSE(ColorNear(strip, hot(6, y), 40)) << y << ": " << DescribeColor(hot(6, y));
}

TEST(Look2003Bars, MenuColumnsFollowTheMenuImageSize)
{
    RestoreWorkAreaAndColours restore;
    Look look;
    look.m_clrMenuRarelyUsed = RGB(240, 240, 240);
    look.m_clrToolBarGradientDark = RGB(40, 40, 40);
    const CSize saved = CDARAToolBar::s_sizeMenuImage;
    for (int width : {16, 32}) {
        SCOPED_TRACE(width);
        CDARAToolBar::s_sizeMenuImage = CSize(width, width);
        const int imageWidth = CDARAToolBar::GetMenuImageSize().cx;
        const int margin = look.GetMenuImageMargin();
        // Rarely used items: from one pixel left of the item to
        // left + 1 + 2 margins + the image width.
        Canvas rare(80, 10);
        look.OnHighlightRareMenuItems(&rare.dc, CRect(10, 0, 70, 10));
        const int end = 10 + 1 + 2 * margin + imageWidth;
        EXPECT_NE(kBack, rare(9, 5));
        EXPECT_NE(kBack, rare(end - 1, 5));
        EXPECT_EQ(kBack, rare(end, 5));
        EXPECT_EQ(kBack, rare(8, 5));

        // An unselected command row: the image column is margin + image
        // width + 2 wide, the rest the menu background.
        Canvas row(80, 10);
        look.OnDrawCommandListRow(&row.dc, CRect(0, 0, 80, 10), FALSE);
        const int column = margin + imageWidth + 2;
        EXPECT_EQ(look.m_clrMenuLight, row(column, 5));
        EXPECT_NE(look.m_clrMenuLight, row(column - 1, 5));
    }
    CDARAToolBar::s_sizeMenuImage = saved;
}

TEST(Look2003Bars, CustomizeMenuStaysClosedTowardsItsButton)
{
    RestoreWorkAreaAndColours restore;
    const int animation = CDARAPopupMenu::GetAnimationType();
    CDARAPopupMenu::SetAnimationType(DARA_ANIMATION_NONE);
    Look look;
    uitest::ScopedWindow host(CRect(0, 0, 300, 200), WS_POPUP | WS_VISIBLE);
    CDARAToolBar bar;
    ASSERT_TRUE(bar.Create(CWnd::FromHandle(host), WS_CHILD | WS_VISIBLE | CBRS_TOP, 0x9701));
    bar.InsertButton(CDARAToolbarMenuButton(0x9702, nullptr, -1, L""));
    bar.ShowCustomizeButton(TRUE, 0x9703, L"");
    bar.MoveWindow(CRect(0, 0, 300, 30));
    bar.AdjustLayout();
    CDARACustomizeButton* chevron = bar.GetCustomizeButton();
    ASSERT_NE(nullptr, chevron);
    ASSERT_TRUE(chevron->OnClick(&bar, FALSE));
    CDARAToolbarMenuButton* chevronMenu = chevron->GetMenuButton();
    ASSERT_TRUE(chevronMenu && chevronMenu->GetPopupMenu());
    CDARAPopupMenu* popup = chevronMenu->GetPopupMenu();
    popup->SetDirection(DARA_POPUP_BELOW);
    CRect client;
    popup->GetClientRect(&client);

    // The menu's top row at x, under the given parent button.
    auto topRow = [&](CDARAToolbarMenuButton* parent, CDARAVisualManagerXP& drawing, int x) {
        popup->SetParentButton(parent);
        CPoint under(parent->m_rect.left, parent->m_rect.bottom);
        bar.ClientToScreen(&under);
        popup->SetWindowPos(nullptr, under.x, under.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        Canvas canvas(client.Width(), client.Height());
        drawing.OnDrawMenuBorder(&canvas.dc, popup, client);
        return canvas(x, 0);
    };
    auto* plain = DYNAMIC_DOWNCAST(CDARAToolbarMenuButton, bar.GetButton(0));
    ASSERT_NE(nullptr, plain);
    plain->m_rect = CRect(10, 0, 40, 20);
    CDARAVisualManagerXP xp(TRUE);
    ASSERT_GT(chevronMenu->m_rect.Width(), 4);
    // The XP look opens the frame towards either button; the 2003 look
    // towards an ordinary menu button only.
    EXPECT_EQ(xp.m_clrBarBkgnd, topRow(chevronMenu, xp, 2));
    EXPECT_EQ(look.m_clrBarBkgnd, topRow(plain, look, 2));
    EXPECT_EQ(look.m_clrMenuBorder, topRow(chevronMenu, look, 2));
    // The look's setting is left as it was.
    EXPECT_TRUE(look.m_bConnectMenuToParent);

    popup->SetParentButton(chevronMenu);
    popup->SendMessage(WM_CLOSE);
    bar.DestroyWindow();
    CDARAPopupMenu::SetAnimationType(animation);
}

TEST(Look2003Gantt, HeaderCellIsThemedWheneverTheHeaderClassIsOpen)
{
    RestoreWorkAreaAndColours restore;
    {
        ThemedStatusLook look;
        for (int bits : {32, 8}) {
            SCOPED_TRACE(bits);
            DARAGlobals().m_nBitsPerPixel = bits;
            g_statusDraws.clear();
            Canvas canvas(40, 20);
            CRect cell(2, 2, 30, 18);
            look.OnDrawGanttHeaderCell(0, &canvas.dc, &cell, FALSE, nullptr);
            ASSERT_EQ(1u, g_statusDraws.size());
            EXPECT_EQ(kHeaderTheme, g_statusDraws[0].theme);
            EXPECT_EQ(1, g_statusDraws[0].part);
            EXPECT_EQ(1, g_statusDraws[0].state);
            EXPECT_EQ(cell, g_statusDraws[0].rect);
            EXPECT_EQ(40 * 20, canvas.canvas.CountColor(CRect(0, 0, 40, 20), kBack));
        }
    }
    // Without the header theme: the bar face in a raised frame.
    Look look;
    const CDARAGlobals& g = DARAGlobals();
    look.m_hThemeHeader = nullptr;
    Canvas canvas(40, 20);
    CRect cell(2, 2, 30, 18);
    look.OnDrawGanttHeaderCell(0, &canvas.dc, &cell, FALSE, nullptr);
    EXPECT_EQ(g.m_clrBarFace, canvas(15, 10));
    EXPECT_EQ(g.m_clrHighlight, canvas(2, 10));
    EXPECT_EQ(g.m_clrDarkShadow, canvas(29, 10));
}

TEST(Look2003Gantt, ProgressSplitsTheBarIntoTwoGradients)
{
    RestoreWorkAreaAndColours restore;
    Look look;
    const COLORREF c = RGB(60, 120, 200);
    const COLORREF upperTop = CDARADCPainter::InterpolateColor(c, RGB(255, 255, 255), 0.15);
    const COLORREF upperBottom = CDARADCPainter::InterpolateColor(c, RGB(255, 255, 255), 0.3);
    const COLORREF lowerBottom = CDARADCPainter::InterpolateColor(c, RGB(0, 0, 0), 0.2);
    struct Case {
        double progress;
        COLORREF top, aboveLine, belowLine, bottom;
        int line;
    } cases[] = {
        {0.5, upperTop, upperBottom, c, lowerBottom, 20},
        // Clamped: all upper, all lower.
        {1.5, upperTop, upperBottom, upperBottom, upperBottom, 40},
        {-0.5, c, c, c, lowerBottom, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.progress);
        Canvas canvas(10, 40);
        look.OnDrawGanttItemProgress(nullptr, &canvas.dc, CRect(0, 0, 10, 40), c, k.progress);
        EXPECT_TRUE(ColorNear(k.top, canvas(5, 0), 4)) << DescribeColor(canvas(5, 0));
        EXPECT_TRUE(ColorNear(k.bottom, canvas(5, 39), 4)) << DescribeColor(canvas(5, 39));
        if (k.line > 0 && k.line < 40) {
            EXPECT_TRUE(ColorNear(k.aboveLine, canvas(5, k.line - 1), 4)) << DescribeColor(canvas(5, k.line - 1));
            EXPECT_TRUE(ColorNear(k.belowLine, canvas(5, k.line), 4)) << DescribeColor(canvas(5, k.line));
        }
    }
    // At 256 colours the bar is filled plainly.
    DARAGlobals().m_nBitsPerPixel = 8;
    Canvas plain(10, 40);
    look.OnDrawGanttItemProgress(nullptr, &plain.dc, CRect(0, 0, 10, 40), c, 0.5);
    EXPECT_EQ(c, plain(5, 0));
    EXPECT_EQ(c, plain(5, 39));
}

}  // namespace
