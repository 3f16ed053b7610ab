// Bar controls driven by real messages: the press of a button that follows
// the mouse, the controls made by type, edit fields with their hint, Esc
// and vertical hiding, and hosted custom windows.
#include "BarHost.h"
#include "UiHarness.h"
#include "cmdbars/bars/CommandBars.h"
#include "cmdbars/bars/ControlButton.h"
#include "cmdbars/bars/PaintManager.h"
#include "cmdbars/bars/PopupBar.h"
#include "cmdbars/bars/ControlComboBox.h"
#include "cmdbars/bars/ControlCustom.h"
#include "cmdbars/bars/ControlEdit.h"
#include "cmdbars/bars/ControlLabel.h"
#include "cmdbars/common/ColorTable.h"
#include "cmdbars/common/MouseTracker.h"
#include "cmdbars/common/ResourceLoader.h"

#include <gtest/gtest.h>

#include <set>

namespace {

LPARAM At(int x, int y)
{
    return MAKELPARAM(x, y);
}

CString WindowText(CWnd* wnd)
{
    CString text;
    wnd->GetWindowText(text);
    return text;
}

}  // namespace

TEST(ControlPress, TheReleasePointDecides)
{
    // The button lies at (2, 2)-(25, 24) or so; the points are in the bar.
    struct Case {
        const char* name;
        std::vector<CPoint> moves;
        CPoint up;
        bool runs;
    };
    const Case cases[] = {
        {"pressed and released in place", {}, {10, 10}, true},
        {"moved off and back", {{200, 10}, {10, 10}}, {10, 10}, true},
        {"moved off and released off", {{200, 10}}, {200, 10}, false},
        {"released off without any move", {}, {300, 30}, false},
        {"last move inside but released off", {{10, 10}}, {300, 30}, false},
        {"moved off, released on it without moving back", {{200, 10}}, {10, 10}, false},
    };
    for (const Case& test : cases) {
        CBarHost host;
        auto* button = host.Add(new CTKPControlButton);
        button->Id = 4001;
        ASSERT_TRUE(button->GetRect().PtInRect(CPoint(10, 10))) << test.name;
        for (CPoint move : test.moves)
            host.bar->PostMessage(WM_MOUSEMOVE, 0, At(move.x, move.y));
        host.bar->PostMessage(WM_LBUTTONUP, 0, At(test.up.x, test.up.y));
        button->OnClick(FALSE, CPoint(10, 10));
        EXPECT_EQ(host.site.commands.size() == 1, test.runs) << test.name;
        EXPECT_EQ(button->GetPressed(), test.runs ? 2 : 0) << test.name;
        EXPECT_EQ(::GetCapture(), nullptr) << test.name;
    }
}

TEST(ControlPress, KeyboardRunsAtOnceAndDisabledNever)
{
    CBarHost host;
    auto* button = host.Add(new CTKPControlButton);
    button->Id = 4002;
    button->OnClick(TRUE, CPoint(0, 0));
    ASSERT_EQ(host.site.commands.size(), 1u);
    EXPECT_EQ(host.site.commands[0], 4002);
    button->SetEnabled(FALSE);
    button->OnClick(TRUE, CPoint(0, 0));
    EXPECT_EQ(host.site.commands.size(), 1u);
}

TEST(ControlPress, ASiteThatTakesTheNotificationGetsNoCommand)
{
    CBarHost host;
    host.site.answer = 1;
    auto* button = host.Add(new CTKPControlButton);
    button->Id = 4003;
    button->OnClick(TRUE, CPoint(0, 0));
    EXPECT_TRUE(host.site.Heard(TKPN_EXECUTE));
    EXPECT_TRUE(host.site.commands.empty());
}

TEST(ControlTypes, AddMakesTheClassOfTheType)
{
    struct Case {
        int type;
        CRuntimeClass* made;  // null: nothing
    };
    const Case cases[] = {
        {TKPCONTROL_BUTTON, RUNTIME_CLASS(CTKPControlButton)},
        {TKPCONTROL_COMBOBOX, RUNTIME_CLASS(CTKPControlComboBox)},
        {TKPCONTROL_EDIT, RUNTIME_CLASS(CTKPControlEdit)},
        {TKPCONTROL_CUSTOM, RUNTIME_CLASS(CTKPControlCustom)},
        {TKPCONTROL_LABEL, RUNTIME_CLASS(CTKPControlLabel)},
        {0, nullptr},
        {9, nullptr},
    };
    CBarHost host;
    for (const Case& test : cases) {
        CTKPControl* control = host.Controls()->Add(test.type, 100);
        if (!test.made) {
            EXPECT_EQ(control, nullptr) << test.type;
            continue;
        }
        ASSERT_NE(control, nullptr) << test.type;
        EXPECT_EQ(control->GetRuntimeClass(), test.made) << test.type;
        EXPECT_EQ(control->GetType(), test.type);
    }
    auto* label = DYNAMIC_DOWNCAST(CTKPControlLabel, host.Controls()->FindControl(TKPCONTROL_LABEL, 100));
    ASSERT_NE(label, nullptr);
    label->OnSetSelected(1);
    EXPECT_EQ(label->GetSelected(), 0);
    EXPECT_EQ(label->Flags, 0x12u);
}

TEST(ControlTypes, TheToolbarsOwnButtonsHaveTipsAmongTheToolkitsStrings)
{
    // The expand button and a floating toolbar's close button are made with these ids, so a
    // translated string table gives them their tips.
    struct Case {
        UINT id;
        const wchar_t* prompt;
    };
    for (const Case& c : {Case{TKP_ID_EXPAND_TOOLBAR, L"\nToolbar Options"}, Case{TKP_ID_CLOSE_TOOLBAR, L"\nClose"}}) {
        CString prompt;
        EXPECT_TRUE(CTKPResourceLoader::Get()->LoadString(prompt, c.id)) << c.id;
        EXPECT_EQ(prompt, CString(c.prompt)) << c.id;
        CBarHost h;
        CTKPControl* button = h.Controls()->Add(TKPCONTROL_BUTTON, static_cast<int>(c.id), L"", -1, TRUE);
        EXPECT_EQ(button->GetTooltip(), CString(c.prompt + 1)) << c.id;
    }
}

TEST(ControlTypes, TheTabGroupCommandsHaveTheirPrompts)
{
    const std::pair<UINT, const wchar_t*> prompts[] = {{9420, L"\nMove to P&revious Tab Group"},
                                                       {9421, L"\nMove to Ne&xt Tab Group"},
                                                       {9422, L"\nNew Hori&zontal Tab Group"},
                                                       {9423, L"\nNew &Vertical Tab Group"}};
    for (const auto& [id, text] : prompts) {
        CString prompt;
        EXPECT_TRUE(CTKPResourceLoader::Get()->LoadString(prompt, id)) << id;
        EXPECT_EQ(prompt, CString(text)) << id;
    }
}

TEST(ControlTypes, ABarsOwnPaintManagerIsRefreshedAsItIsSet)
{
    CBarHost h;
    CTKPBarPaintManager* theme = CTKPBarPaintManager::CreateTheme(TKPTHEME_FLAT);
    ASSERT_NE(theme, nullptr);
    theme->m_clrStatusText = RGB(1, 2, 3);  // stale: metrics of another day
    h.bar->SetPaintManager(theme);
    EXPECT_EQ(theme->m_clrStatusText, theme->GetColor(COLOR_BTNTEXT));
    EXPECT_EQ(h.bar->GetPaintManager(), theme);
    theme->InternalRelease();
}

TEST(ControlTypes, NumberedCaptions)
{
    struct Case {
        LPCWSTR title;
        int number;
        LPCWSTR caption;
    };
    const Case cases[] = {
        {L"Report", 0, L"Report"},     {L"Report", 1, L"&1 Report"},   {L"Report", 9, L"&9 Report"},
        {L"Report", 10, L"1&0 Report"}, {L"Report", 11, L"11 Report"}, {L"Q&A", 2, L"&2 Q&&A"},
    };
    for (const Case& test : cases)
        EXPECT_EQ(TKPNumberedCaption(test.title, test.number), CString(test.caption)) << test.number;
}

// Controls taken off their bar (the collection given no bar) lose their
// windows with it.
TEST(EditControl, ItsWindowGoesWhenTheControlsLeaveTheBar)
{
    CBarHost host;
    auto* edit = host.Add(new CTKPControlEdit);
    ASSERT_NE(edit->GetEditCtrl(), nullptr);
    ASSERT_TRUE(edit->GetEditCtrl()->GetSafeHwnd());
    host.Controls()->SetParent(nullptr);
    EXPECT_EQ(edit->GetParent(), nullptr);
    EXPECT_FALSE(edit->GetEditCtrl() && edit->GetEditCtrl()->GetSafeHwnd());
    host.Controls()->SetParent(host.bar);
    EXPECT_EQ(edit->GetParent(), host.bar);
}

TEST(EditControl, TheHintShowsWhileEmptyAndIsNeverTheText)
{
    CBarHost host;
    auto* edit = new CTKPControlEdit;
    edit->SetEditHint(L"Search");
    host.Add(edit);
    ASSERT_NE(edit->GetEditCtrl(), nullptr);
    ASSERT_TRUE(edit->GetEditCtrl()->GetSafeHwnd());
    EXPECT_EQ(WindowText(edit->GetEditCtrl()), CString(L"Search"));
    EXPECT_EQ(edit->GetEditText(), CString());

    edit->SetEditText(L"mailbox");
    EXPECT_EQ(WindowText(edit->GetEditCtrl()), CString(L"mailbox"));
    EXPECT_EQ(edit->GetEditText(), CString(L"mailbox"));
    edit->SetEditText(L"");
    EXPECT_EQ(WindowText(edit->GetEditCtrl()), CString(L"Search"));
    EXPECT_EQ(edit->GetEditText(), CString());

    // The hint shows in the grey of a disabled text.
    CHARFORMAT2W format;
    edit->GetCharFormat(&format);
    EXPECT_EQ(format.crTextColor, CTKPColorTable::Get().GetColor(17));
    edit->SetEditText(L"typed");
    edit->GetCharFormat(&format);
    EXPECT_EQ(format.crTextColor, CTKPColorTable::Get().GetColor(18));
    EXPECT_EQ(format.dwMask, static_cast<DWORD>(CFM_COLOR | CFM_BACKCOLOR));
}

TEST(EditControl, TheWindowSitsInTheBoxAfterTheLabel)
{
    CBarHost host;
    auto* edit = new CTKPControlEdit;
    edit->m_nWidth = 150;
    edit->ShowLabel(FALSE);
    host.Add(edit);
    CRect rect = edit->GetRect();
    EXPECT_EQ(rect.Width(), 150);
    CRect window;
    edit->GetEditCtrl()->GetWindowRect(&window);
    host.bar->ScreenToClient(&window);
    EXPECT_EQ(window, CRect(rect.left + 4, rect.top + 3, rect.right - 3, rect.bottom - 3));
    EXPECT_EQ(::GetParent(edit->GetEditCtrl()->GetSafeHwnd()), host.bar->GetSafeHwnd());
    EXPECT_TRUE(edit->GetEditCtrl()->IsWindowVisible());
}

TEST(EditControl, EscapeRestoresTheTextFromWhenTheFocusCame)
{
    CBarHost host;
    auto* edit = host.Add(new CTKPControlEdit);
    edit->SetEditText(L"before");
    edit->GetEditCtrl()->SetFocus();
    ASSERT_TRUE(edit->IsFocused());
    EXPECT_TRUE(host.site.Heard(EN_SETFOCUS));
    edit->GetEditCtrl()->SetWindowText(L"after");
    edit->MarkTextStale();
    EXPECT_EQ(edit->GetEditText(), CString(L"after"));
    EXPECT_EQ(edit->OnHookKeyDown(VK_ESCAPE, 0), 1);
    EXPECT_EQ(edit->GetEditText(), CString(L"before"));
    EXPECT_FALSE(edit->IsFocused());
    EXPECT_TRUE(host.site.Heard(EN_KILLFOCUS));
    // Keys reach the bar again once the field let go.
    EXPECT_EQ(edit->OnHookKeyDown(VK_LEFT, 0), 0);
}

TEST(EditControl, KeysWhileFocused)
{
    struct Case {
        UINT key;
        int answer;
    };
    // Tab and Enter go to the bar; navigation keys to the field.
    const Case cases[] = {{VK_TAB, 0}, {VK_RETURN, 0}, {VK_HOME, 1}, {VK_DELETE, 1}};
    CBarHost host;
    auto* edit = host.Add(new CTKPControlEdit);
    edit->SetEditText(L"text");
    edit->GetEditCtrl()->SetFocus();
    ASSERT_TRUE(edit->IsFocused());
    for (const Case& test : cases)
        EXPECT_EQ(edit->OnHookKeyDown(test.key, 0), test.answer) << test.key;
}

// Tab from a button onto an edit field of the tracking bar puts the caret in
// the field.
TEST(EditControl, TabOntoTheFieldGivesItTheFocus)
{
    CBarHost host;
    host.Add(new CTKPControlButton)->SetID(100);
    auto* edit = host.Add(new CTKPControlEdit);
    edit->SetID(101);
    host.site.SetFocus();
    host.bar->SetTrackingMode(1, FALSE, TRUE);
    host.bar->SetSelected(0, TRUE);
    EXPECT_EQ(host.bar->ProcessKey(VK_TAB, 0), TKPHOOK_HANDLED);
    EXPECT_EQ(host.bar->GetSelected(), 1);
    EXPECT_TRUE(edit->IsFocused());
    EXPECT_EQ(::GetFocus(), edit->GetEditCtrl()->GetSafeHwnd());
    host.bar->SetTrackingMode(0, TRUE, FALSE);
}

// Esc hands the focus back to the window it came from, each time the field
// is entered: first from one window, then, once the bar stopped tracking,
// from another.
TEST(EditControl, EscapeReturnsTheFocusWhereItCameFromEachTime)
{
    CBarHost host;
    auto* edit = host.Add(new CTKPControlEdit);
    CWnd first, second;
    ASSERT_TRUE(first.CreateEx(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE, CRect(0, 60, 100, 80), &host.site, 1));
    ASSERT_TRUE(second.CreateEx(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE, CRect(0, 90, 100, 110), &host.site, 2));
    for (CWnd* from : {&first, &second}) {
        from->SetFocus();
        edit->GetEditCtrl()->SetFocus();
        ASSERT_TRUE(edit->IsFocused());
        EXPECT_EQ(edit->OnHookKeyDown(VK_ESCAPE, 0), 1);
        EXPECT_EQ(::GetFocus(), from->GetSafeHwnd()) << from->GetDlgCtrlID();
        host.bar->SetTrackingMode(0, TRUE, FALSE);
    }
    first.DestroyWindow();
    second.DestroyWindow();
}

// A command nobody handles disables its field, and the field's window with
// it: nothing can be typed into a disabled command.
TEST(EditControl, ADisabledCommandDisablesTheFieldsWindow)
{
    CBarHost host;
    auto* edit = host.Add(new CTKPControlEdit);
    edit->SetID(4711);
    ASSERT_TRUE(edit->GetEditCtrl()->IsWindowEnabled());
    host.bar->SendMessage(WM_IDLEUPDATECMDUI, TRUE);
    EXPECT_FALSE(edit->GetEnabled());
    EXPECT_FALSE(edit->GetEditCtrl()->IsWindowEnabled());
}

// A field that no longer fits on the bar hides its window too.
TEST(EditControl, AFieldThatDoesNotFitHidesItsWindow)
{
    CBarHost host;
    host.Add(new CTKPControlButton)->SetID(100);
    auto* edit = host.Add(new CTKPControlEdit);
    ASSERT_TRUE(edit->GetEditCtrl()->IsWindowVisible());
    CClientDC dc(host.bar);
    host.Controls()->CalcDynamicSize(&dc, 40, TKPLM_HORZ | TKPLM_HORZDOCK | TKPLM_HIDEWRAP | TKPLM_COMMIT,
                                     CRect(2, 2, 2, 2));
    EXPECT_EQ(edit->GetHideFlags(), static_cast<DWORD>(TKPHIDE_WRAP));
    EXPECT_FALSE(edit->GetEditCtrl()->IsWindowVisible());
    host.Layout();
    EXPECT_EQ(edit->GetHideFlags(), 0u);
    EXPECT_TRUE(edit->GetEditCtrl()->IsWindowVisible());
}

TEST(EditControl, AVerticalBarHidesTheField)
{
    CBarHost host;
    auto* edit = host.Add(new CTKPControlEdit);
    edit->OnCalcDynamicSize(TKPLM_VERTDOCK);
    EXPECT_TRUE(edit->GetHideFlags() & TKPHIDE_VERTICAL);
    edit->OnCalcDynamicSize(TKPLM_HORZDOCK | TKPLM_HORZ);
    EXPECT_FALSE(edit->GetHideFlags() & TKPHIDE_VERTICAL);
    edit->SetHideFlags(TKPHIDE_GENERIC);
    EXPECT_FALSE(edit->GetEditCtrl()->IsWindowVisible());
    edit->SetHideFlags(0);
    EXPECT_TRUE(edit->GetEditCtrl()->IsWindowVisible());
}

TEST(EditControl, CutAndCopyNeedASelection)
{
    CBarHost host;
    auto* edit = host.Add(new CTKPControlEdit);
    edit->SetEditText(L"abc");
    CTKPEdit* window = edit->GetEditCtrl();
    window->SetSel(0, 0);
    EXPECT_FALSE(window->IsEditCommandEnabled(57634));
    EXPECT_FALSE(window->IsEditCommandEnabled(57635));
    window->SetSel(0, 2);
    EXPECT_TRUE(window->IsEditCommandEnabled(57634));
    EXPECT_TRUE(window->IsEditCommandEnabled(57635));
}

TEST(EditControl, RichEditLibraryFallsBackToTheOlderOne)
{
    TKPRICHEDITLIBRARY older = TKPLoadRichEditLibrary(L"no-such-riched.dll", L"RICHED32.DLL");
    ASSERT_NE(older.module, nullptr);
    EXPECT_EQ(older.className, CString(L"RICHEDIT"));
    EXPECT_FALSE(older.richEdit2);
    TKPRICHEDITLIBRARY none = TKPLoadRichEditLibrary(L"no-such-riched.dll", L"nor-this.dll");
    EXPECT_EQ(none.module, nullptr);
    TKPRICHEDITLIBRARY newer = TKPLoadRichEditLibrary(L"RICHED20.DLL", L"RICHED32.DLL");
    EXPECT_EQ(newer.className, CString(L"RichEdit20W"));
    EXPECT_TRUE(newer.richEdit2);
}

TEST(CustomControl, WithoutAWindowItIsAButton)
{
    CBarHost host;
    auto* custom = host.Add(new CTKPControlCustom);
    auto* button = host.Add(new CTKPControlButton);
    custom->Id = button->Id = 4010;
    host.Layout();
    EXPECT_EQ(custom->GetRect().Size(), button->GetRect().Size());
    custom->OnClick(TRUE, CPoint(0, 0));
    EXPECT_EQ(host.site.commands.size(), 1u);
    // A saved id that names no window leaves it without one.
    custom->m_nControlId = 7777;
    EXPECT_FALSE(custom->FindControlById());
    EXPECT_EQ(custom->GetControl(), nullptr);
}

TEST(CustomControl, HostsTheWindowAndFollowsTheBarsOrientation)
{
    CBarHost host;
    HWND hosted = ::CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ::SetWindowLongPtrW(hosted, GWLP_ID, 321);
    auto* custom = new CTKPControlCustom;
    custom->SetControl(hosted);
    custom->SetSize(CSize(80, 18));
    custom->SetBorders(2, 3, 2, 3);
    custom->SetVerticalPositionOption(TKPCUSTOM_VERT_BUTTON);
    host.Add(custom);
    EXPECT_EQ(custom->GetRect().Size(), CSize(84, 24));
    EXPECT_EQ(::GetParent(hosted), host.bar->GetSafeHwnd());
    EXPECT_TRUE(::GetWindowLongW(hosted, GWL_STYLE) & WS_CHILD);
    EXPECT_FALSE(::GetWindowLongW(hosted, GWL_STYLE) & WS_POPUP);
    CRect placed;
    ::GetWindowRect(hosted, &placed);
    host.bar->ScreenToClient(&placed);
    CRect expected = custom->GetRect();
    expected.DeflateRect(2, 3, 2, 3);
    EXPECT_EQ(placed, expected);
    EXPECT_TRUE(::IsWindowVisible(hosted));

    // Docked at the side the window goes and a button stands in.
    custom->OnCalcDynamicSize(TKPLM_VERTDOCK);
    EXPECT_FALSE(::IsWindowVisible(hosted));
    EXPECT_FALSE(custom->GetHideFlags() & TKPHIDE_VERTICAL);
    custom->OnCalcDynamicSize(TKPLM_HORZ | TKPLM_HORZDOCK);
    EXPECT_TRUE(::IsWindowVisible(hosted));

    custom->SetEnabled(FALSE);
    EXPECT_FALSE(::IsWindowEnabled(hosted));

    host.Controls()->Remove(custom);
    ::DestroyWindow(hosted);
}

TEST(ControlDocTemplates, AssignedAndExcludedSetsHideTheControl)
{
    struct Case {
        std::set<int> assigned, excluded;
        int active;
        bool hidden;
    };
    const Case cases[] = {
        {{}, {}, 5, false},          {{5, 6}, {}, 5, false}, {{5, 6}, {}, 7, true},
        {{}, {7}, 7, true},          {{}, {7}, 5, false},    {{5}, {5}, 5, true},
    };
    for (const Case& test : cases) {
        CTKPControlButton button;
        button.DocTemplatesAssigned = test.assigned;
        button.DocTemplatesExcluded = test.excluded;
        EXPECT_EQ(button.UpdateDocTemplateVisibility(test.active) != FALSE, test.hidden) << test.active;
        EXPECT_EQ((button.GetHideFlags() & TKPHIDE_DOCTEMPLATE) != 0, test.hidden) << test.active;
        // Unchanged the second time.
        EXPECT_FALSE(button.UpdateDocTemplateVisibility(test.active));
    }
    // The sets come along with a clone.
    CTKPControlButton source;
    source.DocTemplatesAssigned = {3};
    CTKPControl* clone = source.Clone();
    EXPECT_EQ(clone->DocTemplatesAssigned, std::set<int>{3});
    EXPECT_TRUE(source.Compare(clone));
    clone->InternalRelease();
}

namespace {

// A collection whose active document template the test chooses.
class CTemplateBars : public CTKPCommandBars {
public:
    UINT active = 0;
    UINT GetActiveDocTemplate() const override { return active; }
};

// A bar that answers the command-state request reflected to itself.
class CReflectingBar : public CTKPToolBar {
public:
    int reflected = 0;
    void OnReflectedUpdate(CCmdUI* ui)
    {
        ++reflected;
        ui->Enable(TRUE);
        ui->SetCheck(1);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CReflectingBar, CTKPToolBar)
    ON_UPDATE_COMMAND_UI_REFLECT(OnReflectedUpdate)
END_MESSAGE_MAP()

}  // namespace

// Updating its command states, the bar shows each control only for the
// document templates it is meant for.
TEST(ControlDocTemplates, TheBarHidesControlsForTheActiveTemplate)
{
    CBarHost host;
    auto* bars = new CTemplateBars;
    host.bar->SetCommandBars(bars);
    CTKPControl* assigned = host.Controls()->Add(TKPCONTROL_BUTTON, 100);
    CTKPControl* excluded = host.Controls()->Add(TKPCONTROL_BUTTON, 101);
    CTKPControl* always = host.Controls()->Add(TKPCONTROL_BUTTON, 102);
    assigned->DocTemplatesAssigned = {130};
    excluded->DocTemplatesExcluded = {130};
    for (UINT active : {130u, 140u, 130u}) {
        bars->active = active;
        host.bar->SendMessage(WM_IDLEUPDATECMDUI, TRUE);
        EXPECT_EQ(assigned->IsVisible() != FALSE, active == 130) << active;
        EXPECT_EQ(excluded->IsVisible() != FALSE, active != 130) << active;
        EXPECT_TRUE(always->IsVisible()) << active;
    }
    host.bar->SetCommandBars(nullptr);
    bars->InternalRelease();
}

// The bar offers each control's command state to itself as a reflected
// request before anyone else: what it answers there stands.
TEST(ControlCommandUpdate, TheBarsReflectedHandlerComesFirst)
{
    CRecordingSite site;
    auto* bar = new CReflectingBar;
    bar->Position = TKPBAR_TOP;
    ASSERT_TRUE(bar->CreateEx(0, AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 600, 40), &site, 0));
    CTKPControl* control = bar->GetControls()->Add(TKPCONTROL_BUTTON, 4321);
    bar->SendMessage(WM_IDLEUPDATECMDUI, TRUE);
    EXPECT_EQ(bar->reflected, 1);
    // Nothing at the site handles the id: without the reflected answer the control would be disabled.
    EXPECT_TRUE(control->GetEnabled());
    EXPECT_TRUE(control->GetChecked());
    bar->InternalRelease();
}

// Every control's command state is offered, one without a command id too:
// while customizing the bar enables it.
TEST(ControlCommandUpdate, CustomizingEnablesAControlWithoutCommand)
{
    CBarHost host;
    auto* bars = new CTemplateBars;
    host.bar->SetCommandBars(bars);
    CTKPControl* submenu = host.Controls()->Add(TKPCONTROL_POPUP, 0);
    submenu->m_bEnabled = FALSE;
    host.bar->SendMessage(WM_IDLEUPDATECMDUI, TRUE);
    EXPECT_FALSE(submenu->GetEnabled());  // outside customization nothing handles id 0
    bars->customizeMode = TRUE;
    host.bar->SendMessage(WM_IDLEUPDATECMDUI, TRUE);
    EXPECT_TRUE(submenu->GetEnabled());
    bars->customizeMode = FALSE;
    host.bar->SetCommandBars(nullptr);
    bars->InternalRelease();
}

// A control without command runs nothing: it sends nothing and, keeping the
// menus open, leaves the bar's command states alone (its pressed mark stays
// until the next update).
TEST(ControlPress, AControlWithoutCommandStopsAfterClosingNothing)
{
    CBarHost host;
    auto* button = host.Add(new CTKPControlButton);
    button->CloseSubMenuOnClick = FALSE;
    button->OnExecute();
    EXPECT_TRUE(host.site.codes.empty());
    EXPECT_TRUE(host.site.commands.empty());
    EXPECT_EQ(button->GetPressed(), 2);
    button->Id = 4004;
    button->OnExecute();
    EXPECT_EQ(host.site.commands.size(), 1u);
    EXPECT_EQ(button->GetPressed(), 0);  // the bar's update after the command reset it
}

// WM_PRINT with a DC: the bar paints itself into it whatever drawing flags
// come along.
TEST(BarPainting, PrintPaintsIntoTheGivenDc)
{
    CBarHost host;
    host.Add(new CTKPControlButton)->Id = 4005;
    CClientDC screen(host.bar);
    CDC memory;
    memory.CreateCompatibleDC(&screen);
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(&screen, 600, 40);
    CBitmap* old = memory.SelectObject(&bitmap);
    const COLORREF marker = RGB(1, 2, 3);
    memory.FillSolidRect(0, 0, 600, 40, marker);
    host.bar->SendMessage(WM_PRINT, reinterpret_cast<WPARAM>(memory.GetSafeHdc()), 0);
    int painted = 0;
    for (int x = 0; x < 600; x += 7)
        painted += memory.GetPixel(x, 30) != marker ? 1 : 0;
    memory.SelectObject(old);
    EXPECT_GT(painted, 80);  // the bar's background fills its width
}

// Resting on an open menu item for the full-menu delay shows the rarely
// used commands of its menu; a button whose click opens a popup does not
// expand its popup.
TEST(ControlPopups, TheFullMenuDelayExpandsOnlyAMenuItemsPopup)
{
    for (int type : {TKPCONTROL_POPUP, TKPCONTROL_BUTTONPOPUP}) {
        CBarHost host;
        auto* control = static_cast<CTKPControlPopup*>(host.Controls()->Add(type, 0));
        control->SetCaption(L"&Edit");
        auto* popup = DYNAMIC_DOWNCAST(CTKPPopupBar, control->GetCommandBar());
        ASSERT_NE(popup, nullptr);
        popup->GetControls()->Add(TKPCONTROL_BUTTON, 4010);
        host.Layout();
        ASSERT_TRUE(host.bar->SetPopuped(control->m_nIndex, TRUE)) << type;
        ASSERT_TRUE(popup->IsTracking()) << type;
        popup->m_bHasHidden = TRUE;  // as a personalized menu with rarely used commands
        popup->m_bExpanded = FALSE;
        CPoint over = control->GetRect().CenterPoint();
        host.bar->ClientToScreen(&over);
        ASSERT_TRUE(::SetCursorPos(over.x, over.y));
        host.bar->SendMessage(WM_TIMER, TKPTIMER_FULLMENU, 0);
        EXPECT_EQ(popup->IsExpanded() != FALSE, type == TKPCONTROL_POPUP) << type;
        host.bar->SetTrackingMode(0, TRUE, FALSE);
    }
}

// Controls added, removed or renumbered leave no index naming the wrong control.
TEST(ControlCommandUpdate, ChangedControlsLeaveNothingSelected)
{
    CBarHost host;
    for (int id = 200; id < 204; ++id)
        host.Controls()->Add(TKPCONTROL_BUTTON, id);
    host.Layout();
    ASSERT_TRUE(host.bar->SetSelected(2));
    ASSERT_EQ(host.bar->GetSelected(), 2);
    host.Controls()->Remove(host.Controls()->GetAt(0));
    EXPECT_EQ(host.bar->GetSelected(), -1);
    EXPECT_EQ(host.bar->GetPopuped(), -1);
}

TEST(ControlPopups, ContainmentFollowsThePopupTree)
{
    // outer -> menu A holding inner -> menu B; other -> menu C.
    auto* menuA = new CTKPToolBar;
    auto* menuB = new CTKPToolBar;
    auto* menuC = new CTKPToolBar;
    CTKPControlPopup* outer = CTKPControlPopup::CreateControlPopup(TKPCONTROL_POPUP);
    CTKPControlPopup* inner = CTKPControlPopup::CreateControlPopup(TKPCONTROL_BUTTONPOPUP);
    CTKPControlPopup* other = CTKPControlPopup::CreateControlPopup(TKPCONTROL_POPUP);
    EXPECT_EQ(inner->GetType(), TKPCONTROL_BUTTONPOPUP);
    outer->SetCommandBar(menuA);
    inner->SetCommandBar(menuB);
    other->SetCommandBar(menuC);
    menuA->GetControls()->AddControl(inner);
    EXPECT_TRUE(outer->IsContainPopup(outer));
    EXPECT_TRUE(outer->IsContainPopup(inner));
    EXPECT_FALSE(inner->IsContainPopup(outer));
    EXPECT_FALSE(outer->IsContainPopup(other));
    outer->InternalRelease();
    other->InternalRelease();
    for (CTKPToolBar* bar : {menuA, menuB, menuC})
        bar->InternalRelease();
}

TEST(EditControl, TheContextMenuOffersCutAndCopyForASelection)
{
    CBarHost host;
    CTKPCommandBars* bars = static_cast<CTKPCommandBars*>(RUNTIME_CLASS(CTKPCommandBars)->CreateObject());
    bars->SetSite(&host.site);
    host.bar->m_pCommandBars = bars;
    auto* edit = host.Add(new CTKPControlEdit);
    edit->SetEditText(L"some text");
    edit->GetEditCtrl()->SetSel(0, 4);
    // While the menu runs: note its items, then end it with Esc.
    static std::vector<std::pair<int, BOOL>> s_items;
    s_items.clear();
    UINT_PTR timer = ::SetTimer(nullptr, 0, 10, [](HWND, UINT, UINT_PTR id, DWORD) {
        ::KillTimer(nullptr, id);
        CTKPMouseTracker* tracker = CTKPMouseTracker::Get();
        if (tracker->GetTrackedCount() > 0) {
            auto* popup = dynamic_cast<CTKPCommandBar*>(tracker->GetTrackedBar(tracker->GetTrackedCount() - 1));
            for (int i = 0; popup && i < popup->GetControls()->GetCount(); ++i)
                s_items.emplace_back(popup->GetControls()->GetAt(i)->GetID(), popup->GetControls()->GetAt(i)->GetEnabled());
        }
        tracker->CloseAllTracking();
    });
    EXPECT_TRUE(edit->GetEditCtrl()->ShowContextMenu(edit, CPoint(5, 5)));
    ::KillTimer(nullptr, timer);
    ASSERT_EQ(s_items.size(), 3u);
    EXPECT_EQ(s_items[0], std::make_pair(57635, TRUE));  // Cut
    EXPECT_EQ(s_items[1], std::make_pair(57634, TRUE));  // Copy
    EXPECT_EQ(s_items[2].first, 57637);
    EXPECT_EQ(s_items[2].second, ::IsClipboardFormatAvailable(CF_TEXT));
    host.bar->m_pCommandBars = nullptr;
    bars->InternalRelease();
}

// A field whose window was laid out right to left gets a new window in the
// same place, with the same rectangle.
TEST(EditControl, AWindowMadeRightToLeftIsMadeAgainInPlace)
{
    CBarHost host;
    auto* edit = host.Add(new CTKPControlEdit);
    edit->SetEditText(L"kept");
    CTKPEdit* window = edit->GetEditCtrl();
    ASSERT_TRUE(window->GetSafeHwnd());
    window->ModifyStyleEx(0, WS_EX_LAYOUTRTL);
    edit->SetRect(edit->GetRect());
    ASSERT_TRUE(window->GetSafeHwnd());
    EXPECT_EQ(window->GetExStyle() & WS_EX_LAYOUTRTL, 0u);
    EXPECT_TRUE(window->IsWindowVisible());
    EXPECT_EQ(WindowText(window), CString(L"kept"));
}

namespace {

// An edit window that keeps the sizes of the character formats it is given.
class CFormatRecordingEditWnd : public CTKPControlEditWnd {
public:
    using CTKPControlEditWnd::CTKPControlEditWnd;
    std::vector<UINT> sizes;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == EM_SETCHARFORMAT && lParam)
            sizes.push_back(reinterpret_cast<const CHARFORMATW*>(lParam)->cbSize);
        return CTKPControlEditWnd::WindowProc(message, wParam, lParam);
    }
};

class CFormatRecordingEdit : public CTKPControlEdit {
public:
    CTKPEdit* CreateEditWindow() override { return new CFormatRecordingEditWnd(this); }
};

}  // namespace

// Rich edit 2 windows get the 116-byte character format, rich edit 1
// windows the 60-byte one.
TEST(EditControl, TheCharacterFormatHasTheSizeOfTheRichEditVersion)
{
    for (BOOL richEdit2 : {TRUE, FALSE}) {
        CBarHost host;
        auto* edit = host.Add(new CFormatRecordingEdit);
        auto* window = static_cast<CFormatRecordingEditWnd*>(edit->GetEditCtrl());
        ASSERT_TRUE(window->GetSafeHwnd());
        window->m_bRichEdit2 = richEdit2;
        window->sizes.clear();
        window->ApplyCharFormat();
        ASSERT_EQ(window->sizes.size(), 1u);
        EXPECT_EQ(window->sizes[0], richEdit2 ? 116u : 60u);
    }
}
