// Menus with a check column of their own beside the icons, in each theme;
// the frame of a dropped menu opening towards the button it came from; the
// gradient look's bands of a floating toolbar and of a wrapped docked one.
#include "BarTestKit.h"
#include "../common/FakeSystem.h"
#include "../common/SolidIcon.h"

#include "BarsTestApp.h"
#include "FixedBar.h"
#include "UiHarness.h"
#include "cmdbars/bars/Control.h"
#include "cmdbars/bars/ControlButton.h"
#include "cmdbars/bars/Controls.h"
#include "cmdbars/bars/PopupBar.h"
#include "cmdbars/bars/ThemeDefault.h"
#include "cmdbars/bars/ThemeFlat.h"
#include "cmdbars/bars/ThemeGradient.h"
#include "cmdbars/common/DrawScopes.h"
#include "cmdbars/common/DrawUtil.h"
#include "cmdbars/common/ImageManager.h"
#include "cmdbars/common/MouseTracker.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

constexpr UINT kIconId = 48311;

// An opaque red icon, destroyed with the object.
struct RedIcon {
    ~RedIcon() { ::DestroyIcon(icon); }
    HICON icon = SolidIcon(16, 16, RGB(255, 0, 0));
};

bool Reddish(COLORREF c)
{
    return GetRValue(c) > 150 && GetGValue(c) < 110 && GetBValue(c) < 110;
}

// Columns [from, to) of the canvas rows [top, bottom) holding a pixel that
// passes the test.
int CountColumns(const uitest::DibCanvas& canvas, int from, int to, int top, int bottom,
                 const std::function<bool(COLORREF)>& test)
{
    int count = 0;
    for (int x = from; x < to; ++x)
        for (int y = top; y < bottom; ++y)
            if (test(canvas.Pixel(x, y))) {
                ++count;
                break;
            }
    return count;
}

struct ThemeCase {
    const char* name;
    std::function<CTKPBarPaintManager*()> make;
    // The width of one column of a menu with 16-pixel icons.
    std::function<int(int textHeight)> column;
    // The colour of the check mark.
    std::function<COLORREF(CTKPBarPaintManager*)> mark;
};

const ThemeCase kThemes[] = {
    {"default", [] { return static_cast<CTKPBarPaintManager*>(MakeTheme<CTKPBarThemeDefault>()); },
     [](int text) { return std::max(text, 20); },
     [](CTKPBarPaintManager* theme) { return theme->GetColor(COLOR_BTNTEXT); }},
    {"flat", [] { return static_cast<CTKPBarPaintManager*>(MakeTheme<CTKPBarThemeFlat>()); },
     [](int text) { return std::max(text + 4, 20); }, [](CTKPBarPaintManager*) { return RGB(0, 0, 0); }},
    {"gradient", [] { return static_cast<CTKPBarPaintManager*>(MakeTheme<CTKPBarThemeGradient>()); },
     [](int text) { return std::max(text + 4, 20); }, [](CTKPBarPaintManager*) { return RGB(0, 0, 0); }},
};

// A popup of a frame's collection in the theme, with one checked item that
// has an icon.
struct CheckedMenu {
    explicit CheckedMenu(CTKPBarPaintManager* theme) : theme(theme)
    {
        CTKPImageManager::Get()->SetIcon(CTKPIconHandle(red.icon), kIconId, 16, 16);
        host.bars->SetPaintManager(theme);
        popup = CTKPPopupBar::CreatePopupBar(host.bars);
        item = popup->GetControls()->Add(TKPCONTROL_BUTTON, static_cast<int>(kIconId));
        item->SetCaption(L"Bold");
        item->SetChecked(TRUE);
    }
    ~CheckedMenu()
    {
        if (CTKPMouseTracker* tracker = CTKPMouseTracker::GetIfAny())
            tracker->CloseAllTracking();
        popup->InternalRelease();
        theme->InternalRelease();
    }
    RedIcon red;
    CTKPBarPaintManager* theme;
    CBarsHost host;
    CTKPPopupBar* popup;
    CTKPControl* item;
};

TEST(PopupCheckColumn, ChecksGetAColumnBesideTheIconsInEveryTheme)
{
    FakeSystem system;
    for (const ThemeCase& test : kThemes) {
        SCOPED_TRACE(test.name);
        CheckedMenu menu(test.make());
        uitest::DibCanvas canvas(300, 40, kBack);
        CDC* dc = CDC::FromHandle(canvas.Dc());
        const int column = test.column(menu.theme->GetTextHeight());
        const COLORREF mark = test.mark(menu.theme);

        CSize single = menu.item->GetSize(dc);
        menu.popup->DoubleGripper = TRUE;
        CSize twin = menu.item->GetSize(dc);
        EXPECT_EQ(twin.cx - single.cx, column);
        EXPECT_EQ(twin.cy, single.cy);

        // One column: the icon stands for the check, no mark is drawn.
        menu.popup->DoubleGripper = FALSE;
        menu.item->SetRect(CRect(0, 0, 300, single.cy));
        menu.item->Draw(dc);
        EXPECT_GT(CountColumns(canvas, 0, column, 0, single.cy, Reddish), 10);
        EXPECT_EQ(CountColumns(canvas, column + 1, 2 * column, 0, single.cy, Reddish), 0);
        EXPECT_EQ(canvas.CountColor(CRect(0, 0, column, single.cy), mark), 0);

        // Two columns: the mark in the first, the icon in the second.
        canvas.Fill(kBack);
        menu.popup->DoubleGripper = TRUE;
        menu.item->Draw(dc);
        EXPECT_EQ(CountColumns(canvas, 0, column, 0, single.cy, Reddish), 0);
        EXPECT_GT(CountColumns(canvas, column, 2 * column + 1, 0, single.cy, Reddish), 10);
        EXPECT_GT(canvas.CountColor(CRect(0, 0, column, single.cy), mark), 3);
    }
}

TEST(PopupCheckColumn, FlatLooksShadeTheWiderColumn)
{
    FakeSystem system;
    for (const ThemeCase& test : kThemes) {
        if (std::string(test.name) == "default")
            continue;  // the classic look has no shaded column
        SCOPED_TRACE(test.name);
        CheckedMenu menu(test.make());
        auto* flat = static_cast<CTKPBarThemeFlat*>(menu.theme);
        const int column = test.column(flat->GetTextHeight());
        EXPECT_EQ(flat->GetIconColumnWidth(menu.popup), column + 1);
        menu.popup->DoubleGripper = TRUE;
        EXPECT_EQ(flat->GetIconColumnWidth(menu.popup), 2 * column + 1);

        menu.host.frame.ShowWindow(SW_SHOWNA);
        ASSERT_TRUE(menu.popup->PopupAt(100, 100));
        CRect client;
        menu.popup->GetClientRect(&client);
        uitest::DibCanvas canvas(client.Width(), client.Height(), kBack);
        CDC* dc = CDC::FromHandle(canvas.Dc());
        const int probe = column + 6;  // inside the second column only
        flat->FillCommandBar(dc, menu.popup);
        COLORREF twin = canvas.Pixel(probe, client.Height() / 2);
        menu.popup->DoubleGripper = FALSE;
        flat->FillCommandBar(dc, menu.popup);
        COLORREF single = canvas.Pixel(probe, client.Height() / 2);
        EXPECT_EQ(single, flat->GetColor(41)) << uitest::DescribeColor(single);
        EXPECT_NE(twin, flat->GetColor(41)) << uitest::DescribeColor(twin);
    }
}

// A docked toolbar with a button that drops a menu, in a shown frame.
struct DroppingBar {
    explicit DroppingBar(CTKPBarPaintManager* theme) : theme(theme)
    {
        host.bars->SetPaintManager(theme);
        bar = host.bars->AddToolBar(L"Format", TKPBAR_TOP);
        button = static_cast<CTKPControlPopup*>(bar->GetControls()->Add(TKPCONTROL_BUTTONPOPUP, 0));
        button->SetCaption(L"Colour");
        button->Style = TKPSTYLE_CAPTION;
        button->GetCommandBar()->GetControls()->Add(TKPCONTROL_BUTTON, 48313)->SetCaption(L"Red");
        host.frame.ShowWindow(SW_SHOWNA);
        host.bars->RecalcFrameLayout(FALSE);
        bar->OnRecalcLayout();
    }
    ~DroppingBar()
    {
        if (CTKPMouseTracker* tracker = CTKPMouseTracker::GetIfAny())
            tracker->CloseAllTracking();
        theme->InternalRelease();
    }
    CTKPBarPaintManager* theme;
    CBarsHost host;
    CTKPToolBar* bar;
    CTKPControlPopup* button;
};

TEST(PopupGap, TheDroppedMenusFrameOpensTowardsItsButton)
{
    FakeSystem system;
    struct Case {
        const char* name;
        CTKPBarThemeFlat* theme;
        int gapColor;
    };
    const Case cases[] = {
        {"flat", MakeTheme<CTKPBarThemeFlat>(), 30},
        {"gradient", MakeTheme<CTKPBarThemeGradient>(), 41},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        DroppingBar drop(test.theme);
        ASSERT_TRUE(drop.button->OnSetPopup(TRUE));
        CTKPCommandBar* popup = drop.button->GetCommandBar();
        ASSERT_TRUE(popup->GetSafeHwnd());
        CRect item = drop.button->GetRect();
        drop.bar->ClientToScreen(&item);
        CRect window;
        popup->GetWindowRect(&window);
        ASSERT_EQ(window.top, item.bottom - 1) << "the menu overlaps the button's last row";
        CRect client;
        popup->GetClientRect(&client);
        uitest::DibCanvas canvas(client.Width(), client.Height(), kBack);
        test.theme->FillCommandBar(CDC::FromHandle(canvas.Dc()), popup);
        const COLORREF frame = test.theme->GetColor(43), gap = test.theme->GetColor(test.gapColor);
        ASSERT_NE(frame, gap);
        const int left = item.left - window.left, right = item.right - window.left;  // in the popup
        ASSERT_GE(left, 0);
        // The top edge over the button, less a pixel at each end, takes the
        // button's colour; the rest of the frame stays.
        EXPECT_EQ(canvas.Pixel(left + 1, 0), gap) << uitest::DescribeColor(canvas.Pixel(left + 1, 0));
        EXPECT_EQ(canvas.Pixel((left + right) / 2, 0), gap);
        EXPECT_EQ(canvas.Pixel(right - 2, 0), gap);
        EXPECT_EQ(canvas.Pixel(left, 0), frame);
        EXPECT_EQ(canvas.Pixel(right - 1, 0), frame);
        if (right < client.Width()) {
            EXPECT_EQ(canvas.Pixel(right, 0), frame);
        }
        EXPECT_EQ(canvas.Pixel(0, client.Height() / 2), frame);
        EXPECT_EQ(canvas.Pixel(client.Width() / 2, client.Height() - 1), frame);
        // A context menu (no button) keeps its whole frame.
        drop.button->OnSetPopup(FALSE);
        auto* context = static_cast<CTKPPopupBar*>(popup);
        ASSERT_TRUE(context->PopupAt(window.left, window.top));
        canvas.Fill(kBack);
        test.theme->FillCommandBar(CDC::FromHandle(canvas.Dc()), popup);
        EXPECT_EQ(canvas.Pixel(left + 1, 0), frame);
    }
}

// A button placed by the test: its rectangle, row and wrap mark.
class CPlacedButton : public CTKPControlButton {
public:
    CPlacedButton(CRect rect, CRect row, BOOL wrap)
    {
        m_rcControl = rect;
        m_rcRow = row;
        m_bWrap = wrap;
    }
};

struct GradientBars {
    GradientBars()
    {
        theme = MakeTheme<CTKPBarThemeGradient>();
        // Overrides, as a program sets its own colours: a bar given the theme refreshes its
        // standard colours.
        theme->m_grcToolBar.m_clrFirst.m_clrOverride = RGB(250, 0, 0);
        theme->m_grcToolBar.m_clrSecond.m_clrOverride = RGB(0, 0, 250);
        CTKPDrawUtil::EnableSystemGradient(FALSE);
    }
    ~GradientBars()
    {
        CTKPDrawUtil::EnableSystemGradient(TRUE);
        theme->InternalRelease();
    }
    CTKPBarThemeGradient* theme;
};

TEST(GradientBands, AFloatingToolbarGetsOneBandPerRow)
{
    FakeSystem system;
    GradientBars g;
    CBarsHost host;
    CFixedBar* bar = host.Add(TKPBAR_TOP, 120, 90, 4200);
    ASSERT_NE(bar, nullptr);
    bar->SetPaintManager(g.theme);
    ASSERT_TRUE(host.bars->FloatBar(bar));
    CRect client;
    bar->GetClientRect(&client);
    uitest::DibCanvas canvas(client.Width(), client.Height(), kBack);
    CDC* dc = CDC::FromHandle(canvas.Dc());
    const int h = [&] {
        CTKPFontSelector select(dc, g.theme->GetCaptionFont());
        SIZE size{};
        ::GetTextExtentPoint32W(dc->GetSafeHdc(), L" ", 1, &size);
        return static_cast<int>(size.cy);
    }();
    const int bodyTop = h < 15 ? 17 : h + 2, bodyBottom = client.Height() - 2;
    ASSERT_GT(bodyBottom - bodyTop, 30);
    const int secondRow = bodyTop + (bodyBottom - bodyTop) / 2;
    bar->GetControls()->AddControl(new CPlacedButton(CRect(4, bodyTop + 2, 24, secondRow - 2),
                                                     CRect(2, bodyTop, 100, secondRow), FALSE));
    bar->GetControls()->AddControl(new CPlacedButton(CRect(4, secondRow, 24, bodyBottom - 2),
                                                     CRect(2, secondRow, 100, bodyBottom), TRUE));
    g.theme->FillCommandBar(dc, bar);
    const int x = client.Width() / 2;
    auto redness = [&](int y) { return static_cast<int>(GetRValue(canvas.Pixel(x, y))); };
    // Each band starts red and runs to blue.
    EXPECT_GT(redness(bodyTop), 200) << uitest::DescribeColor(canvas.Pixel(x, bodyTop));
    EXPECT_LT(redness(secondRow - 1), 60) << uitest::DescribeColor(canvas.Pixel(x, secondRow - 1));
    EXPECT_GT(redness(secondRow), 200) << uitest::DescribeColor(canvas.Pixel(x, secondRow));
    EXPECT_LT(redness(bodyBottom - 1), 60);
    bar->GetControls()->RemoveAll();
}

TEST(GradientBands, AWrappedDockedToolbarsBandEndsBelowItsFirstRow)
{
    FakeSystem system;
    GradientBars g;
    CBarsHost host;
    CFixedBar* bar = host.Add(TKPBAR_TOP, 200, 60, 4201);
    ASSERT_NE(bar, nullptr);
    bar->SetPaintManager(g.theme);
    CRect client;
    bar->GetClientRect(&client);
    ASSERT_EQ(client.Height(), 60);
    bar->GetControls()->AddControl(new CPlacedButton(CRect(8, 2, 30, 26), CRect(0, 2, 200, 26), FALSE));
    bar->GetControls()->AddControl(new CPlacedButton(CRect(8, 30, 30, 54), CRect(0, 30, 200, 54), TRUE));
    uitest::DibCanvas canvas(client.Width(), client.Height(), kBack);
    g.theme->FillCommandBar(CDC::FromHandle(canvas.Dc()), bar);
    const int x = 100;
    // The band runs from the top to one pixel below the first row...
    EXPECT_GT(GetRValue(canvas.Pixel(x, 1)), 200) << uitest::DescribeColor(canvas.Pixel(x, 1));
    EXPECT_LT(GetRValue(canvas.Pixel(x, 26)), 60) << uitest::DescribeColor(canvas.Pixel(x, 26));
    // ...and below it the end colour holds down to the edge line.
    EXPECT_EQ(canvas.Pixel(x, 40), g.theme->m_grcToolBar.m_clrSecond.GetEffective())
        << uitest::DescribeColor(canvas.Pixel(x, 40));
    EXPECT_EQ(canvas.Pixel(x, 58), g.theme->m_grcToolBar.m_clrSecond.GetEffective());
    bar->GetControls()->RemoveAll();
}

}  // namespace
