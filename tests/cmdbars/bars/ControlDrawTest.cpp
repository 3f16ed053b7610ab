// Controls drawn and measured by the paint manager: toolbar layout of
// buttons and popups, menu items in the default and flat themes,
// separators and control rectangles.
#include "BarTestKit.h"
#include "../common/FakeSystem.h"
#include "../common/SolidIcon.h"

#include "BarsTestApp.h"
#include "UiHarness.h"
#include "cmdbars/bars/Control.h"
#include "cmdbars/bars/Controls.h"
#include "cmdbars/bars/ThemeDefault.h"
#include "cmdbars/bars/ThemeFlat.h"
#include "cmdbars/bars/ThemeGradient.h"
#include "cmdbars/bars/ToolBar.h"
#include "cmdbars/common/ColorTable.h"
#include "cmdbars/common/DrawUtil.h"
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
        // Types the toolbar layout does not know (a custom control's code
        // among them) take no room.
        CTKPControl* other = bar.Add(new CTKPControl, L"Gauge");
        other->Type = TKPCONTROL_CUSTOM;
        other->Style = TKPSTYLE_CAPTION;
        EXPECT_EQ(other->GetSize(dc), CSize(0, 0));
    }
    theme->InternalRelease();
}

// An empty caption drawn centred with its arrow: the arrow alone (5 pixels
// of layout) is centred, and its triangle starts 3 pixels into it.
TEST(ControlDrawing, EmptyCaptionCentresItsArrowAlone)
{
    FakeSystem system;
    CTKPBarThemeDefault* theme = MakeTheme<CTKPBarThemeDefault>();
    uitest::DibCanvas canvas(40, 20, kBack);
    CDC* dc = CDC::FromHandle(canvas.Dc());
    ::SelectObject(dc->GetSafeHdc(), theme->GetRegularFont()->GetSafeHandle());
    ASSERT_GT(TextSize(dc, theme->GetRegularFont(), L" ").cx, 1);
    const COLORREF ink = RGB(200, 0, 0);
    dc->SetTextColor(ink);
    theme->DrawControlText(dc, L"", CRect(0, 0, 40, 20), TRUE, FALSE, TRUE, TRUE, FALSE, TRUE);
    const int left = (40 - 5) / 2, y = 20 / 2 - 1;
    EXPECT_EQ(canvas.Pixel(left + 3, y), ink);      // (L + d - 2, y), d = 5
    EXPECT_EQ(canvas.Pixel(left + 2, y), kBack);
    EXPECT_EQ(canvas.Pixel(left + 5, y + 2), ink);  // (L + d, y + 2)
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

// A menu item is as wide as its caption and shortcut as drawn: a shortcut's
// "&" marks the next letter, as in the caption, and takes no room (default
// and flat looks).
TEST(ControlDrawing, MenuItemsMeasureTheirShortcutsAsDrawn)
{
    FakeSystem system;
    CTKPBarPaintManager* themes[] = {MakeTheme<CTKPBarThemeDefault>(), MakeTheme<CTKPBarThemeFlat>()};
    for (CTKPBarPaintManager* theme : themes) {
        {
            Bar bar(theme, TKPBARTYPE_POPUP, TKPBAR_POPUP);
            uitest::DibCanvas canvas(300, 40, kBack);
            CDC* dc = CDC::FromHandle(canvas.Dc());
            CTKPControl* item = bar.Add(new CTKPControl, L"Open");
            item->Type = TKPCONTROL_BUTTON;
            item->ShortcutText = L"Alt+&W";
            const BOOL flat = theme->IsFlatLook();
            const int column = flat ? std::max<int>(theme->GetTextHeight() + 4, 20)
                                    : std::max<int>(theme->GetTextHeight(), 20);
            const CSize caption = TextSize(dc, theme->GetRegularFont(), L"Open");
            const CSize shortcut = TextSize(dc, theme->GetRegularFont(), L"Alt+W");
            EXPECT_EQ(item->GetSize(dc).cx, caption.cx + shortcut.cx + column + 40) << (flat ? "flat" : "default");
        }
        theme->InternalRelease();
    }
}

// With flat selection a chosen, checked item without icon shows its check
// mark in the item's text colour on the highlight band, whatever colour the
// DC held before.
TEST(ControlDrawing, FlatSelectionCheckMarkTakesTheItemsTextColour)
{
    FakeSystem system;
    CTKPBarThemeDefault* theme = MakeTheme<CTKPBarThemeDefault>();
    theme->m_bFlatSelection = TRUE;
    {
        Bar bar(theme, TKPBARTYPE_POPUP, TKPBAR_POPUP);
        uitest::DibCanvas canvas(200, 40, kBack);
        CDC* dc = CDC::FromHandle(canvas.Dc());
        CTKPControl* item = bar.Add(new CTKPControl, L"Wrap");
        item->Type = TKPCONTROL_BUTTON;
        item->m_bChecked = 1;
        item->m_nSelected = 1;
        CSize size = item->GetSize(dc);
        item->SetRect(CRect(0, 0, 200, size.cy));
        const COLORREF left = RGB(7, 8, 9);  // what an earlier drawing left in the DC
        dc->SetTextColor(left);
        item->Draw(dc);
        const CRect column(0, 0, std::max<int>(theme->GetTextHeight(), 20), size.cy);
        const COLORREF text = theme->GetColor(COLOR_HIGHLIGHTTEXT);
        ASSERT_NE(text, theme->GetColor(COLOR_HIGHLIGHT));
        EXPECT_GT(canvas.CountColor(column, text), 0);
        EXPECT_EQ(canvas.CountColor(column, left), 0);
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

// A disabled menu item's check box and icon column take the disabled look: a
// sunken box without dithering, and no raised face when the item is selected.
TEST(ControlDrawing, DefaultDisabledMenuItemsDrawTheirColumnsDisabled)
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
        item->m_bEnabled = FALSE;
        CSize size = item->GetSize(dc);
        item->SetRect(CRect(0, 0, 200, size.cy));
        const COLORREF shadow = theme->GetColor(COLOR_BTNSHADOW), light = theme->GetColor(COLOR_BTNHIGHLIGHT);
        item->Draw(dc);
        EXPECT_EQ(canvas.Pixel(0, 1), shadow);  // the sunken frame's left edge
        EXPECT_EQ(canvas.CountColor(CRect(2, 2, 5, 5), light), 0);

        // With an icon, selected and not checked: the icon's column gets no raised frame.
        CTKPImageManager::Get()->SetIcon(CTKPIconHandle(::LoadIconW(nullptr, IDI_APPLICATION)), 48225, 16, 16);
        CTKPControl* iconItem = bar.Add(new CTKPControl, L"Print", 48225);
        iconItem->Type = TKPCONTROL_BUTTON;
        iconItem->m_bEnabled = FALSE;
        iconItem->m_nSelected = 1;
        iconItem->SetRect(CRect(0, 0, 200, size.cy));
        canvas.Fill(kBack);
        iconItem->Draw(dc);
        EXPECT_EQ(canvas.Pixel(0, 1), kBack);
        EXPECT_EQ(canvas.Pixel(1, 0), kBack);
    }
    theme->InternalRelease();
}

// The customization list shows an icon where the control's style shows one:
// an automatic-style popup control (a menu) shows none, a button does.
TEST(ControlDrawing, CustomizeListItemsShowIconsAsTheirStyleDoes)
{
    FakeSystem system;
    CTKPBarThemeDefault* theme = MakeTheme<CTKPBarThemeDefault>();
    HICON red = ::SolidIcon(16, 16, RGB(255, 0, 0));  // the shared helper, not another test file's
    CTKPImageManager::Get()->SetIcon(CTKPIconHandle(red), 48226, 16, 16);
    {
        Bar bar(theme, TKPBARTYPE_POPUP, TKPBAR_POPUP);
        uitest::DibCanvas canvas(200, 40, kBack);
        CDC* dc = CDC::FromHandle(canvas.Dc());
        const CRect row(0, 0, 200, 30);
        CTKPControl* button = bar.Add(new CTKPControl, L"Tools", 48226);
        button->Type = TKPCONTROL_BUTTON;
        theme->DrawListItemControl(dc, button, row, FALSE, TRUE, nullptr);
        EXPECT_GT(canvas.CountColor(CRect(0, 0, 30, 30), RGB(255, 0, 0)), 0);
        CTKPControl* menu = bar.Add(new CTKPControlPopup, L"Tools", 48226);
        canvas.Fill(kBack);
        theme->DrawListItemControl(dc, menu, row, FALSE, TRUE, nullptr);
        EXPECT_EQ(canvas.CountColor(CRect(0, 0, 30, 30), RGB(255, 0, 0)), 0);
    }
    ::DestroyIcon(red);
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

// The customization list in the flat look: the entry on colour 41 beside the
// shaded icon column, a chosen entry in the flat hot box.
TEST(ControlDrawing, FlatCustomizeListItems)
{
    FakeSystem system;
    CTKPBarThemeFlat* theme = MakeTheme<CTKPBarThemeFlat>();
    ASSERT_NE(theme->GetColor(41), theme->GetColor(COLOR_BTNFACE));
    ASSERT_NE(theme->GetColor(30), theme->GetColor(COLOR_BTNFACE));
    {
        Bar bar(theme, TKPBARTYPE_POPUP, TKPBAR_POPUP);
        uitest::DibCanvas canvas(200, 40, kBack);
        CDC* dc = CDC::FromHandle(canvas.Dc());
        const CSize size = theme->DrawListItemControl(dc, nullptr, CRect(), FALSE, FALSE, nullptr);
        EXPECT_EQ(size, CSize(std::max<int>(theme->GetTextHeight() + 4, 20), std::max<int>(theme->GetTextHeight(), 22)));
        const CRect row(0, 0, 200, size.cy);
        theme->DrawListItemControl(dc, nullptr, row, FALSE, TRUE, nullptr);
        EXPECT_EQ(canvas.Pixel(199, size.cy / 2), theme->GetColor(41));
        EXPECT_EQ(canvas.Pixel(size.cx, size.cy / 2), theme->GetColor(30));  // the column is one wider
        EXPECT_EQ(canvas.Pixel(size.cx + 1, size.cy / 2), theme->GetColor(41));
        CTKPControl* button = bar.Add(new CTKPControl, L"");
        button->Type = TKPCONTROL_BUTTON;
        canvas.Fill(kBack);
        theme->DrawListItemControl(dc, button, row, TRUE, TRUE, nullptr);
        EXPECT_EQ(canvas.Pixel(199, 0), theme->GetColor(32));
        EXPECT_EQ(canvas.Pixel(150, size.cy / 2), theme->GetColor(31));
    }
    theme->InternalRelease();
}

// The hints of an entry's kind in the customization list, in each look's
// colours: a popup's triangle in the caption's colour, the frame of an edit
// box, and a combo box's drop arrow.
TEST(ControlDrawing, CustomizeListItemsHintTheirKindInTheLooksColours)
{
    FakeSystem system;
    struct Case {
        bool flat;
        BOOL selected;
        int text, box, arrow;
    };
    const Case cases[] = {
        {false, FALSE, COLOR_BTNTEXT, COLOR_BTNFACE, COLOR_BTNTEXT},
        {false, TRUE, COLOR_HIGHLIGHTTEXT, COLOR_HIGHLIGHT, COLOR_BTNTEXT},
        {true, FALSE, 44, COLOR_BTNFACE, 46},
        {true, TRUE, 45, 32, 45},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.flat ? "flat" : "default") << " selected " << c.selected);
        CTKPBarPaintManager* theme = c.flat ? static_cast<CTKPBarPaintManager*>(MakeTheme<CTKPBarThemeFlat>())
                                            : MakeTheme<CTKPBarThemeDefault>();
        {
            Bar bar(theme, TKPBARTYPE_POPUP, TKPBAR_POPUP);
            uitest::DibCanvas canvas(200, 40, kBack);
            CDC* dc = CDC::FromHandle(canvas.Dc());
            const int height = theme->DrawListItemControl(dc, nullptr, CRect(), FALSE, FALSE, nullptr).cy;
            const CRect row(0, 0, 200, height);
            const int mid = height / 2;

            CTKPControl* popup = bar.Add(new CTKPControl, L"Go");
            popup->Type = TKPCONTROL_POPUP;
            theme->DrawListItemControl(dc, popup, row, c.selected, TRUE, nullptr);
            EXPECT_EQ(canvas.Pixel(190, mid), theme->GetColor(c.text));  // inside the triangle

            CTKPControl* edit = bar.Add(new CTKPControl, L"Go");
            edit->Type = TKPCONTROL_EDIT;
            canvas.Fill(kBack);
            theme->DrawListItemControl(dc, edit, row, c.selected, TRUE, nullptr);
            EXPECT_EQ(canvas.Pixel(199, mid), theme->GetColor(c.box));
            EXPECT_EQ(canvas.Pixel(150, mid), theme->GetColor(COLOR_WINDOW));

            CTKPControl* combo = bar.Add(new CTKPControl, L"Go");
            combo->Type = TKPCONTROL_COMBOBOX;
            canvas.Fill(kBack);
            theme->DrawListItemControl(dc, combo, row, c.selected, TRUE, nullptr);
            const CRect drop(200 - height, 0, 200, height);
            EXPECT_GT(canvas.CountColor(drop, theme->GetColor(c.arrow)), 0);
            EXPECT_EQ(canvas.Pixel(150, mid), theme->GetColor(COLOR_WINDOW));
        }
        theme->InternalRelease();
    }
}

// The gradient looks' expand buttons: a 12-pixel button at the toolbar's end
// in the expand gradient, rounded at the end and open towards the bar, and an
// 18-pixel row at the bottom of popups.
TEST(ControlDrawing, GradientExpandButtons)
{
    FakeSystem system;
    CTKPBarThemeGradient* theme = MakeTheme<CTKPBarThemeGradient>();
    CTKPDrawUtil::EnableSystemGradient(FALSE);
    {
        Bar bar(theme, TKPBARTYPE_NORMAL, TKPBAR_TOP);
        uitest::DibCanvas canvas(60, 30, kBack);
        CDC* dc = CDC::FromHandle(canvas.Dc());
        CTKPControl* expand = bar.Add(new CTKPControl, L"");
        int available[2] = {60, 26};
        theme->DrawSpecialControl(dc, 0, expand, bar.bar, FALSE, available);
        EXPECT_EQ(expand->GetRect(), CRect(48, 1, 60, 26));
        int noneHidden[2] = {0, 0};
        theme->DrawSpecialControl(dc, 0, expand, bar.bar, TRUE, noneHidden);
        const COLORREF start = theme->m_grcExpand.m_clrFirst.GetEffective();
        ASSERT_NE(start, kBack);
        EXPECT_EQ(canvas.Pixel(50, 1), start);  // the gradient's first row
        EXPECT_EQ(canvas.Pixel(59, 1), kBack);  // a rounded corner
        EXPECT_EQ(canvas.Pixel(48, 10), kBack);  // the side joining the bar
        CTKPControl* more = bar.Add(new CTKPControl, L"");
        EXPECT_EQ(theme->DrawSpecialControl(dc, 1, more, bar.bar, FALSE, nullptr), CSize(0, 18));
    }
    CTKPDrawUtil::EnableSystemGradient(TRUE);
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
