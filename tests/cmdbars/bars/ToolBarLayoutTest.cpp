// Toolbar buttons: the control collection made by type and from toolbar
// resources, and the layout of controls of fixed sizes in rows, columns,
// wrapped, hidden, narrowed and stretched; a toolbar docked in a frame
// shows its buttons' icons.
#include "BarsTestApp.h"
#include "DemoFrame.h"
#include "TestWindows.h"
#include "UiHarness.h"
#include "cmdbars/bars/Control.h"
#include "cmdbars/bars/ControlButton.h"
#include "cmdbars/bars/Controls.h"
#include "cmdbars/bars/PopupBar.h"
#include "cmdbars/bars/ToolBar.h"

#include "cmdbars/common/ImageManager.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A control of a fixed size, whatever the theme measures.
class CFixedControl : public CTKPControl {
public:
    explicit CFixedControl(CSize size, DWORD flags = 0) : m_size(size) { Flags = flags; }
    CSize GetSize(CDC*) override { return m_size; }
    CSize m_size;
};

struct Spec {
    int cx, cy;
    bool beginGroup;
    DWORD flags;
};

// A toolbar with the classic theme (separators 6 x 6) holding fixed controls.
struct LayoutBar {
    explicit LayoutBar(const std::vector<Spec>& specs)
    {
        bar = new CTKPToolBar;
        bar->Position = TKPBAR_TOP;
        UseClassicTheme(bar);
        for (const Spec& spec : specs) {
            CTKPControl* control = bar->GetControls()->AddControl(new CFixedControl(CSize(spec.cx, spec.cy), spec.flags));
            control->BeginGroup = spec.beginGroup;
        }
    }
    ~LayoutBar() { bar->InternalRelease(); }
    CSize Layout(int length, DWORD flags, CRect borders = CRect(0, 0, 0, 0), int minimum = 0)
    {
        CClientDC dc(nullptr);
        return bar->GetControls()->CalcDynamicSize(&dc, length, flags, borders, minimum);
    }
    CTKPControl* At(int i) const { return bar->GetControls()->GetAt(i); }
    CTKPToolBar* bar;
};

std::vector<Spec> Equal(int count, int groupAt = -1)
{
    std::vector<Spec> specs;
    for (int i = 0; i < count; ++i)
        specs.push_back({20, 20, i == groupAt, 0});
    return specs;
}

constexpr DWORD kDockedHorz = TKPLM_HORZ | TKPLM_HORZDOCK | TKPLM_COMMIT;

}  // namespace

TEST(ControlCollection, AddByTypeInsertsAndRenumbers)
{
    CTKPControls controls;
    CTKPControl* first = controls.Add(TKPCONTROL_BUTTON, 100);
    CTKPControl* last = controls.Add(TKPCONTROL_BUTTON, 300, L"p", 7, TRUE);  // outside: appended
    CTKPControl* middle = controls.Add(TKPCONTROL_BUTTON, 200, nullptr, 1);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->IsKindOf(RUNTIME_CLASS(CTKPControlButton)));
    EXPECT_EQ(controls.GetCount(), 3);
    EXPECT_EQ(controls.GetAt(1), middle);
    EXPECT_EQ(controls.GetAt(2), last);
    EXPECT_EQ(last->m_nIndex, 2);
    EXPECT_EQ(middle->m_nIndex, 1);
    EXPECT_EQ(last->GetID(), 300);
    EXPECT_EQ(last->Parameter, CString(L"p"));
    EXPECT_TRUE(last->m_bTemporary);
    EXPECT_EQ(last->m_pControls, &controls);
    EXPECT_EQ(controls.FindControl(200), middle);
    EXPECT_EQ(controls.Add(0, 1), nullptr);
    EXPECT_EQ(controls.Add(9, 1), nullptr);
    EXPECT_EQ(controls.GetCount(), 3);
}

TEST(ToolBarLayout, EmptyBarIsBordersAroundOneButton)
{
    LayoutBar bar({});
    EXPECT_EQ(bar.Layout(500, kDockedHorz, CRect(2, 3, 4, 5)), CSize(2 + 4 + 23, 3 + 5 + 22));
    EXPECT_EQ(bar.Layout(500, kDockedHorz, CRect(2, 3, 4, 5), 40), CSize(29, 40));
    LayoutBar hidden(Equal(2));
    hidden.At(0)->HideFlags = TKPHIDE_GENERIC;
    hidden.At(1)->HideFlags = TKPHIDE_CUSTOMIZE;
    hidden.At(0)->SetRect(CRect(5, 6, 25, 26));
    EXPECT_EQ(hidden.Layout(500, kDockedHorz), CSize(23, 22));
    // Nothing to show takes no more room when the bar is asked to stretch,
    // and the hidden controls keep their places.
    EXPECT_EQ(hidden.Layout(500, kDockedHorz | TKPLM_STRETCH), CSize(23, 22));
    EXPECT_EQ(hidden.Layout(500, TKPLM_VERTDOCK | TKPLM_STRETCH | TKPLM_COMMIT), CSize(23, 22));
    EXPECT_EQ(hidden.At(0)->GetRect(), CRect(5, 6, 25, 26));
    LayoutBar mixed(Equal(2));
    mixed.At(1)->HideFlags = TKPHIDE_GENERIC;
    mixed.At(1)->SetRect(CRect(5, 6, 25, 26));
    EXPECT_EQ(mixed.Layout(500, kDockedHorz), CSize(20, 20));
    EXPECT_EQ(mixed.At(1)->GetRect(), CRect(5, 6, 25, 26));
}

// Separators of unequal sides: the first value lies between the controls of a
// row or column, the second between rows or columns.
TEST(ToolBarLayout, SeparatorSidesKeepTheirMeaningInRowsAndColumns)
{
    struct UnequalSeparators : CTKPBarThemeDefault {
        CSize DrawSeparator(CDC*, CTKPCommandBar*, CTKPControl*, BOOL) override { return CSize(4, 10); }
    };
    LayoutBar bar({{20, 20, false, 0}, {20, 20, true, 0}});
    auto* theme = new UnequalSeparators;
    theme->RefreshMetrics();
    bar.bar->SetPaintManager(theme);
    theme->InternalRelease();
    bar.Layout(500, kDockedHorz);
    EXPECT_EQ(bar.At(1)->GetRect(), CRect(24, 0, 44, 20));
    EXPECT_EQ(bar.Layout(30, kDockedHorz), CSize(30, 20 + 10 + 20));
    EXPECT_EQ(bar.At(1)->GetRect(), CRect(0, 30, 20, 50));
    bar.Layout(500, TKPLM_VERTDOCK | TKPLM_COMMIT);
    EXPECT_EQ(bar.At(1)->GetRect(), CRect(0, 24, 20, 44));
    EXPECT_EQ(bar.Layout(30, TKPLM_VERTDOCK | TKPLM_COMMIT), CSize(20 + 10 + 20, 30));
    EXPECT_EQ(bar.At(1)->GetRect().right + 10, bar.At(0)->GetRect().left);
}

TEST(ToolBarLayout, OneRowWithSeparatorInsideBorders)
{
    LayoutBar bar({{20, 20, false, 0}, {20, 16, false, 0}, {30, 20, true, 0}});
    EXPECT_EQ(bar.Layout(500, kDockedHorz, CRect(8, 2, 2, 2)), CSize(8 + 20 + 20 + 6 + 30 + 2, 24));
    EXPECT_EQ(bar.At(0)->GetRect(), CRect(8, 2, 28, 22));
    EXPECT_EQ(bar.At(1)->GetRect(), CRect(28, 4, 48, 20));  // centred across the row
    EXPECT_EQ(bar.At(2)->GetRect(), CRect(54, 2, 84, 22));
    EXPECT_EQ(bar.At(2)->GetRowRect(), CRect(0, 0, 86, 24));
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(bar.At(i)->GetWrap());
}

TEST(ToolBarLayout, DockedBarWrapsAtTheGroupStartBeforeTheOverflow)
{
    // 20 20 | 20 20 20: the fourth button overflows 80, the group begins
    // at the third.
    LayoutBar bar(Equal(5, 2));
    CSize size = bar.Layout(80, kDockedHorz);
    EXPECT_EQ(size, CSize(80, 20 + 6 + 20));  // takes the whole length
    EXPECT_TRUE(bar.At(2)->GetWrap());
    EXPECT_EQ(bar.At(2)->GetRect(), CRect(0, 26, 20, 46));
    EXPECT_EQ(bar.At(4)->GetRect(), CRect(40, 26, 60, 46));
    EXPECT_EQ(bar.At(0)->GetRowRect(), CRect(0, 0, 80, 20));
    EXPECT_EQ(bar.At(3)->GetRowRect(), CRect(0, 26, 80, 46));
    // Without a group start the overflowing button wraps itself.
    LayoutBar plain(Equal(5));
    EXPECT_EQ(plain.Layout(70, kDockedHorz), CSize(70, 40));
    EXPECT_TRUE(plain.At(3)->GetWrap());
    EXPECT_EQ(plain.At(3)->GetRect(), CRect(0, 20, 20, 40));
}

TEST(ToolBarLayout, HideWrapHidesWhatDoesNotFit)
{
    LayoutBar bar(Equal(5, 2));
    EXPECT_EQ(bar.Layout(80, kDockedHorz | TKPLM_HIDEWRAP), CSize(80, 20));
    EXPECT_EQ(bar.At(2)->GetHideFlags(), 0u);
    EXPECT_EQ(bar.At(3)->GetHideFlags(), static_cast<DWORD>(TKPHIDE_WRAP));
    EXPECT_EQ(bar.At(4)->GetHideFlags(), static_cast<DWORD>(TKPHIDE_WRAP));
    EXPECT_EQ(bar.bar->GetControls()->GetVisibleCount(TRUE), 3);
    // Room again: the hidden buttons come back.
    EXPECT_EQ(bar.Layout(500, kDockedHorz | TKPLM_HIDEWRAP), CSize(106, 20));
    EXPECT_EQ(bar.At(4)->GetHideFlags(), 0u);
}

TEST(ToolBarLayout, VerticalDockRunsInColumns)
{
    LayoutBar bar({{20, 20, false, 0}, {16, 20, false, 0}, {20, 20, true, 0}});
    EXPECT_EQ(bar.Layout(500, TKPLM_VERTDOCK | TKPLM_COMMIT), CSize(20, 66));
    EXPECT_EQ(bar.At(0)->GetRect(), CRect(0, 0, 20, 20));
    EXPECT_EQ(bar.At(1)->GetRect(), CRect(2, 20, 18, 40));
    EXPECT_EQ(bar.At(2)->GetRect(), CRect(0, 46, 20, 66));
    // Too short: a second column left of the first.
    EXPECT_EQ(bar.Layout(50, TKPLM_VERTDOCK | TKPLM_COMMIT), CSize(20 + 6 + 20, 50));
    EXPECT_TRUE(bar.At(2)->GetWrap());
    EXPECT_LT(bar.At(2)->GetRect().left, bar.At(0)->GetRect().left);
}

TEST(ToolBarLayout, FloatingBarTakesTheNarrowestWidthOfItsRows)
{
    LayoutBar bar(Equal(6));
    EXPECT_EQ(bar.Layout(80, TKPLM_HORZ | TKPLM_COMMIT), CSize(60, 40));
    EXPECT_TRUE(bar.At(3)->GetWrap());
    EXPECT_EQ(bar.At(5)->GetRect(), CRect(40, 20, 60, 40));
    // A height given: as narrow as fits three rows of 20.
    EXPECT_EQ(bar.Layout(60, TKPLM_HORZ | TKPLM_LENGTHY | TKPLM_COMMIT), CSize(40, 60));
}

TEST(ToolBarLayout, RightAlignedAndStretchedControls)
{
    LayoutBar aligned({{20, 20, false, 0}, {20, 20, false, 0x1}, {20, 20, false, 0x1}});
    EXPECT_EQ(aligned.Layout(200, kDockedHorz | TKPLM_STRETCH), CSize(200, 20));
    EXPECT_EQ(aligned.At(0)->GetRect(), CRect(0, 0, 20, 20));
    EXPECT_EQ(aligned.At(1)->GetRect(), CRect(160, 0, 180, 20));
    EXPECT_EQ(aligned.At(2)->GetRect(), CRect(180, 0, 200, 20));

    // 110 free pixels shared by two stretching controls: 55 each; the
    // control after them moves along.
    LayoutBar stretched({{20, 20, false, 0}, {30, 20, false, 0x20}, {20, 20, false, 0x20}, {20, 20, false, 0}});
    EXPECT_EQ(stretched.Layout(200, kDockedHorz | TKPLM_STRETCH), CSize(200, 20));
    EXPECT_EQ(stretched.At(1)->GetRect(), CRect(20, 0, 105, 20));
    EXPECT_EQ(stretched.At(2)->GetRect(), CRect(105, 0, 180, 20));
    EXPECT_EQ(stretched.At(3)->GetRect(), CRect(180, 0, 200, 20));
}

// A popup toolbar wraps at its remembered width; without one, its buttons
// are not a single column but a bar about as wide as tall.
TEST(ToolBarLayout, APopupToolbarWithoutWidthIsSquareish)
{
    constexpr DWORD kPopup = TKPLM_HORZ | TKPLM_COMMIT | TKPLM_GROUPWRAP;
    LayoutBar square(Equal(9));
    square.bar->MRUWidth = 0;
    EXPECT_EQ(square.Layout(0, kPopup), CSize(60, 60));
    EXPECT_EQ(square.At(3)->GetRect(), CRect(0, 20, 20, 40));
    EXPECT_EQ(square.At(8)->GetRect(), CRect(40, 40, 60, 60));
    // A remembered width is kept; so is a column not three times taller than wide.
    LayoutBar remembered(Equal(9));
    remembered.bar->MRUWidth = 80;
    EXPECT_EQ(remembered.Layout(0, kPopup), CSize(80, 60));
    LayoutBar three(Equal(3));
    three.bar->MRUWidth = 0;
    EXPECT_EQ(three.Layout(0, kPopup), CSize(20, 60));
}

TEST(ToolBarResource, ButtonsAndGroupsFromTheResource)
{
    LayoutBar bar({});
    ASSERT_TRUE(bar.bar->LoadToolBar(128, FALSE));
    CTKPControls* controls = bar.bar->GetControls();
    ASSERT_EQ(controls->GetCount(), 8);
    const int ids[] = {57600, 57601, 57603, 57635, 57634, 57637, 57607, 57664};
    const bool groups[] = {false, false, false, true, false, false, true, true};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(controls->GetAt(i)->GetID(), ids[i]) << i;
        EXPECT_EQ(controls->GetAt(i)->GetBeginGroup() != FALSE, groups[i]) << i;
        EXPECT_EQ(controls->GetAt(i)->GetType(), TKPCONTROL_BUTTON);
    }
    EXPECT_EQ(bar.bar->BarID, 128);

    ASSERT_TRUE(bar.bar->LoadToolBar(9016, TRUE));
    ASSERT_EQ(controls->GetCount(), 2);
    EXPECT_FALSE(controls->GetAt(1)->GetBeginGroup());
    // No bitmap 128: the buttons stay, the answer is no.
    EXPECT_FALSE(bar.bar->LoadToolBar(128, TRUE));
    EXPECT_EQ(controls->GetCount(), 8);
    EXPECT_FALSE(bar.bar->LoadToolBar(4711, FALSE));
    EXPECT_EQ(controls->GetCount(), 0);
}

// Any bar fills from a toolbar resource: a popup bar takes its buttons and
// groups; only a toolbar takes the resource id as its own.
TEST(ToolBarResource, APopupBarLoadsTheResourceToo)
{
    BarsApp();
    CTKPPopupBar* popup = CTKPPopupBar::CreatePopupBar(nullptr);
    ASSERT_TRUE(popup->LoadToolBar(128, FALSE));
    CTKPControls* controls = popup->GetControls();
    ASSERT_EQ(controls->GetCount(), 8);
    EXPECT_EQ(controls->GetAt(3)->GetID(), 57635);
    EXPECT_TRUE(controls->GetAt(3)->GetBeginGroup());
    EXPECT_NE(popup->BarID, 128);
    EXPECT_FALSE(popup->LoadToolBar(4711, FALSE));
    EXPECT_EQ(controls->GetCount(), 0);
    popup->InternalRelease();
}

// The icons of the resource go to the bar's image manager: a bar with a
// manager of its own keeps them there.
TEST(ToolBarResource, IconsGoToTheBarsOwnImageManager)
{
    LayoutBar bar({});
    auto* own = new CTKPImageManager;
    bar.bar->SetImageManager(own);
    ASSERT_EQ(own->GetImage(57601, 16), nullptr);
    ASSERT_TRUE(bar.bar->LoadToolBar(9016, TRUE));
    EXPECT_NE(own->GetImage(57601, 16), nullptr);
    EXPECT_EQ(bar.bar->GetControls()->GetAt(1)->GetImage(16), own->GetImage(57601, 16));
}

TEST(ToolBarResource, DockedToolBarShowsItsButtons)
{
    CDemoFrame frame;
    ASSERT_TRUE(frame.toolBar->LoadToolBar(9016, TRUE));
    frame.RecalcLayout();
    frame.ShowWindow(SW_SHOWNA);
    uitest::PumpPending();
    CTKPControl* red = frame.toolBar->GetControls()->GetAt(0);
    CTKPControl* blue = frame.toolBar->GetControls()->GetAt(1);
    CRect first = red->GetRect(), second = blue->GetRect();
    ASSERT_FALSE(first.IsRectEmpty());
    EXPECT_LE(first.right, second.left);
    CRect window;
    frame.toolBar->GetClientRect(&window);
    EXPECT_TRUE(window.PtInRect(second.CenterPoint()));

    CRect client;
    frame.GetClientRect(&client);
    uitest::DibCanvas canvas(client.Width(), client.Height());
    RenderWindowTree(frame.m_hWnd, canvas);
    canvas.SavePng(L"toolbar-buttons");
    CPoint offset(0, 0);
    frame.toolBar->MapWindowPoints(&frame, &offset, 1);
    CPoint a = first.CenterPoint() + offset, b = second.CenterPoint() + offset;
    EXPECT_TRUE(uitest::ColorNear(canvas.Pixel(a.x, a.y), RGB(255, 0, 0), 8))
        << uitest::DescribeColor(canvas.Pixel(a.x, a.y));
    EXPECT_TRUE(uitest::ColorNear(canvas.Pixel(b.x, b.y), RGB(0, 0, 255), 8))
        << uitest::DescribeColor(canvas.Pixel(b.x, b.y));
}
