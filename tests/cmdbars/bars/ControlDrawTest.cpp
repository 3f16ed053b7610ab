// Controls drawn and measured by the paint manager: toolbar layout of
// buttons and popups, menu items in the default and flat themes,
// separators and control rectangles.
#include "BarTestKit.h"
#include "../common/FakeSystem.h"

#include "BarsTestApp.h"
#include "UiHarness.h"
#include "cmdbars/bars/Control.h"
#include "cmdbars/bars/Controls.h"
#include "cmdbars/bars/ThemeDefault.h"
#include "cmdbars/bars/ThemeFlat.h"
#include "cmdbars/bars/ThemeGradient.h"
#include "cmdbars/bars/ToolBar.h"
#include "cmdbars/common/ColorTable.h"
#include "cmdbars/common/ImageManager.h"

#include <gtest/gtest.h>

namespace {

// A bar of the given type and position with its own theme and controls.
struct Bar {
    Bar(CTKPBarPaintManager* theme, int type, int position)
    {
        bar = new CTKPToolBar;
        bar->Type = type;
        bar->Position = position;
        bar->SetPaintManager(theme);
        controls.SetParent(bar);
    }
    ~Bar()
    {
        controls.RemoveAll();
        bar->InternalRelease();
    }
    CTKPControl* Add(CTKPControl* control, LPCWSTR caption, int id = 0)
    {
        control->Id = id;
        control->SetCaption(caption);
        return controls.AddControl(control);
    }
    CTKPToolBar* bar;
    CTKPControls controls;
};

CSize TextSize(CDC* dc, CFont* font, LPCWSTR text)
{
    HGDIOBJ old = ::SelectObject(dc->GetSafeHdc(), font->GetSafeHandle());
    SIZE size{};
    ::GetTextExtentPoint32W(dc->GetSafeHdc(), text, lstrlenW(text), &size);
    ::SelectObject(dc->GetSafeHdc(), old);
    return CSize(size.cx, size.cy);
}

TEST(ControlText, CaptionsAndTheirShortcutsAndPrompts)
{
    CTKPControl control;
    control.SetCaption(L"&Open...\tCtrl+O");
    EXPECT_EQ(control.Caption, CString(L"&Open..."));
    EXPECT_EQ(control.GetShortcutText(), CString(L"Ctrl+O"));
    control.SetCaption(L"A\tB\tC");
    EXPECT_EQ(control.m_strShortcutTextAuto, CString(L"B\tC"));
    CTKPControl prompt;
    prompt.SetPrompt(L"Close the active document\nClose");
    EXPECT_EQ(prompt.DescriptionText, CString(L"Close the active document"));
    EXPECT_EQ(prompt.TooltipText, CString(L"Close"));
    EXPECT_EQ(prompt.Caption, CString(L"Close"));
    prompt.SetPrompt(L"");
    EXPECT_EQ(prompt.TooltipText, CString(L"Close"));
    prompt.ShortcutText = L"F4";
    EXPECT_EQ(prompt.GetShortcutText(), CString(L"F4"));
}

TEST(ControlDrawing, ToolbarControlSizes)
{
    FakeSystem system;
    CTKPBarThemeDefault* theme = MakeTheme<CTKPBarThemeDefault>();
    {
        Bar bar(theme, TKPBARTYPE_NORMAL, TKPBAR_TOP);
        uitest::DibCanvas canvas(10, 10);
        CDC* dc = CDC::FromHandle(canvas.Dc());
        // A caption-only button counts as 23 x 23 beside its caption.
        CTKPControl* button = bar.Add(new CTKPControl, L"&Save");
        button->Type = TKPCONTROL_BUTTON;
        button->Style = TKPSTYLE_CAPTION;
        CSize text = TextSize(dc, theme->GetRegularFont(), L"Save");
        EXPECT_EQ(button->GetSize(dc), CSize(7 + text.cx, std::max<int>(23, text.cy + 6)));
        // An icon-only popup: button height + 7 by button height.
        CTKPControlPopup* popup = new CTKPControlPopup;
        bar.Add(popup, L"Pick", 48222);
        popup->Style = TKPSTYLE_ICON;
        EXPECT_FALSE(popup->IsCaptionVisible());
        CSize popupSize = popup->GetSize(dc);
        ::SelectObject(dc->GetSafeHdc(), theme->GetRegularFont()->GetSafeHandle());
        CSize plain = theme->DrawControlText(dc, L"Pick", CRect(), FALSE, FALSE, TRUE, TRUE, FALSE, TRUE);
        EXPECT_EQ(popupSize, CSize(plain.cx + 6, plain.cy + 6));  // no icon: the caption with its arrow
        // Measuring an empty caption takes one space; the arrow adds 10.
        CSize space = TextSize(dc, theme->GetRegularFont(), L" ");
        ::SelectObject(dc->GetSafeHdc(), theme->GetRegularFont()->GetSafeHandle());
        EXPECT_EQ(theme->DrawControlText(dc, L"", CRect(), FALSE, FALSE, FALSE, FALSE, FALSE, TRUE), space);
        EXPECT_EQ(theme->DrawControlText(dc, L"", CRect(), FALSE, FALSE, FALSE, TRUE, FALSE, TRUE),
                  CSize(space.cx + 10, space.cy));
        // A split button without icon or caption: 23 + 11 wide.
        CTKPControlPopup* split = new CTKPControlPopup;
        bar.Add(split, L"", 0);
        split->Type = TKPCONTROL_SPLITBUTTONPOPUP;
        EXPECT_EQ(split->GetSize(dc), CSize(34, 23));
    }
    theme->InternalRelease();
}

TEST(ControlDrawing, IconOnlyPopupMeasuresButtonHeightPlusSeven)
{
    FakeSystem system;
    CTKPBarThemeDefault* theme = MakeTheme<CTKPBarThemeDefault>();
    HICON icon = ::LoadIconW(nullptr, IDI_APPLICATION);
    CTKPImageManager::Get()->SetIcon(CTKPIconHandle(icon), 48223, 16, 16);
    {
        Bar bar(theme, TKPBARTYPE_NORMAL, TKPBAR_TOP);
        uitest::DibCanvas canvas(10, 10);
        CTKPControlPopup* popup = new CTKPControlPopup;
        bar.Add(popup, L"", 48223);
        popup->Style = TKPSTYLE_ICON;
        EXPECT_EQ(popup->GetSize(CDC::FromHandle(canvas.Dc())), CSize(30, 23));
        CTKPControl* button = bar.Add(new CTKPControl, L"", 48223);
        button->Type = TKPCONTROL_BUTTON;
        EXPECT_EQ(button->GetSize(CDC::FromHandle(canvas.Dc())), CSize(23, 23));
    }
    theme->InternalRelease();
}

TEST(ControlDrawing, DefaultMenuItems)
{
    FakeSystem system;
    CTKPBarThemeDefault* theme = MakeTheme<CTKPBarThemeDefault>();
    {
        Bar bar(theme, TKPBARTYPE_POPUP, TKPBAR_POPUP);
        uitest::DibCanvas canvas(200, 40, kBack);
        CDC* dc = CDC::FromHandle(canvas.Dc());
        CTKPControl* item = bar.Add(new CTKPControl, L"Open\tCtrl+O");
        item->Type = TKPCONTROL_BUTTON;
        CSize size = item->GetSize(dc);
        int column = std::max<int>(theme->GetTextHeight(), 20);
        EXPECT_EQ(size.cy, std::max<int>(theme->GetTextHeight(), 20));
        CSize caption = TextSize(dc, theme->GetRegularFont(), L"Open");
        CSize shortcut = TextSize(dc, theme->GetRegularFont(), L"Ctrl+O");
        EXPECT_EQ(size.cx, caption.cx + shortcut.cx + column + 40);

        // A rarely used item keeps its light background when not selected.
        item->m_bRarelyUsed = 1;
        item->SetRect(CRect(0, 0, 200, size.cy));
        item->Draw(dc);
        EXPECT_EQ(canvas.Pixel(199, 1), theme->GetColor(COLOR_3DLIGHT));
        // Selected: the highlight band over the item.
        item->m_nSelected = 1;
        item->Draw(dc);
        EXPECT_EQ(canvas.Pixel(199, 1), theme->GetColor(COLOR_HIGHLIGHT));
    }
    theme->InternalRelease();
}

// A checked menu item's check box: dithered button face and highlight while
// the item is not chosen, a plain sunken box once it is.
TEST(ControlDrawing, DefaultCheckedMenuItemDithersItsBoxUntilChosen)
{
    FakeSystem system;
    CTKPBarThemeDefault* theme = MakeTheme<CTKPBarThemeDefault>();
    {
        Bar bar(theme, TKPBARTYPE_POPUP, TKPBAR_POPUP);
        uitest::DibCanvas canvas(200, 40, kBack);
        CDC* dc = CDC::FromHandle(canvas.Dc());
        CTKPControl* item = bar.Add(new CTKPControl, L"Wrap");
        item->Type = TKPCONTROL_BUTTON;
        item->m_bChecked = 1;
        CSize size = item->GetSize(dc);
        item->SetRect(CRect(0, 0, 200, size.cy));
        const COLORREF face = theme->GetColor(COLOR_BTNFACE), light = theme->GetColor(COLOR_BTNHIGHLIGHT);
        // Inside the box's frame, away from the check mark in its middle.
        const CRect inside(2, 2, 5, 5);
        item->Draw(dc);
        EXPECT_GT(canvas.CountColor(inside, face), 0);
        EXPECT_GT(canvas.CountColor(inside, light), 0);
        item->m_nSelected = 1;
        canvas.Fill(kBack);
        item->Draw(dc);
        EXPECT_EQ(canvas.CountColor(inside, light), 0);
    }
    theme->InternalRelease();
}

TEST(ControlDrawing, FlatMenuItemsAndLabels)
{
    FakeSystem system;
    CTKPBarThemeFlat* theme = MakeTheme<CTKPBarThemeFlat>();
    {
        Bar bar(theme, TKPBARTYPE_POPUP, TKPBAR_POPUP);
        uitest::DibCanvas canvas(200, 40, kBack);
        CDC* dc = CDC::FromHandle(canvas.Dc());
        CTKPControl* item = bar.Add(new CTKPControl, L"Open");
        item->Type = TKPCONTROL_BUTTON;
        CSize size = item->GetSize(dc);
        EXPECT_EQ(size.cy, std::max<int>(theme->GetTextHeight(), 22));
        item->SetRect(CRect(0, 0, 200, size.cy));
        item->m_nSelected = 1;
        item->Draw(dc);
        EXPECT_EQ(canvas.Pixel(0, 0), theme->GetColor(32));      // box border
        EXPECT_EQ(canvas.Pixel(100, 1), theme->GetColor(31));
        item->m_nSelected = 0;
        item->m_bRarelyUsed = 1;
        canvas.Fill(kBack);
        item->Draw(dc);
        EXPECT_EQ(canvas.Pixel(2, 1), theme->GetColor(42));
    }
    theme->InternalRelease();
}

TEST(ControlDrawing, SeparatorsBeforeControls)
{
    FakeSystem system;
    CTKPBarThemeDefault* classic = MakeTheme<CTKPBarThemeDefault>();
    CTKPBarThemeGradientSystem* gradient = MakeTheme<CTKPBarThemeGradientSystem>();
    {
        Bar bar(classic, TKPBARTYPE_NORMAL, TKPBAR_TOP);
        CTKPControl* control = bar.Add(new CTKPControl, L"x");
        control->m_rcControl = CRect(30, 2, 53, 25);
        control->m_rcRow = CRect(0, 2, 200, 25);
        uitest::DibCanvas canvas(100, 30, kBack);
        CDC* dc = CDC::FromHandle(canvas.Dc());
        EXPECT_EQ(classic->DrawSeparator(dc, bar.bar, control, FALSE), CSize(6, 6));
        classic->DrawSeparator(dc, bar.bar, control, TRUE);
        EXPECT_EQ(canvas.Pixel(26, 10), classic->GetColor(16));  // sunken, two wide: (26 .. 28)
        EXPECT_EQ(canvas.Pixel(27, 10), classic->GetColor(20));
        EXPECT_EQ(canvas.Pixel(28, 10), kBack);

        bar.bar->SetPaintManager(gradient);
        canvas.Fill(kBack);
        gradient->DrawSeparator(dc, bar.bar, control, TRUE);
        EXPECT_EQ(canvas.Pixel(26, 10), gradient->GetColor(39));
        EXPECT_EQ(canvas.Pixel(27, 10), kBack);  // single line in the system variant
    }
    classic->InternalRelease();
    gradient->InternalRelease();
}

TEST(ControlDrawing, ControlRectangleAdjustments)
{
    FakeSystem system;
    CTKPBarThemeDefault* classic = MakeTheme<CTKPBarThemeDefault>();
    CTKPBarThemeFlat* flat = MakeTheme<CTKPBarThemeFlat>();
    {
        Bar toolbar(classic, TKPBARTYPE_NORMAL, TKPBAR_TOP);
        Bar popup(classic, TKPBARTYPE_POPUP, TKPBAR_POPUP);
        CTKPControl* onBar = toolbar.Add(new CTKPControl, L"a");
        CTKPControl* inPopup = popup.Add(new CTKPControl, L"b");
        CTKPControl* combo = toolbar.Add(new CTKPControl, L"c");
        combo->Type = TKPCONTROL_COMBOBOX;
        struct Case {
            CTKPBarPaintManager* theme;
            CTKPControl* control;
            BOOL vertical;
            CRect expected;
        } cases[] = {
            {classic, onBar, FALSE, CRect(9, 10, 31, 30)},   {classic, onBar, TRUE, CRect(10, 9, 30, 31)},
            {classic, inPopup, FALSE, CRect(11, 10, 29, 30)}, {classic, combo, FALSE, CRect(10, 10, 30, 30)},
            {flat, onBar, FALSE, CRect(10, 11, 30, 29)},     {flat, onBar, TRUE, CRect(11, 10, 29, 30)},
            {flat, inPopup, FALSE, CRect(9, 10, 31, 30)},    {flat, combo, TRUE, CRect(10, 10, 30, 30)},
        };
        for (size_t i = 0; i < sizeof(cases) / sizeof(cases[0]); ++i) {
            CRect rect(10, 10, 30, 30);
            cases[i].theme->AdjustControlRect(rect, cases[i].control, cases[i].vertical);
            EXPECT_EQ(rect, cases[i].expected) << "case " << i;
        }
    }
    classic->InternalRelease();
    flat->InternalRelease();
}

}  // namespace
