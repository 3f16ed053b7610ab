// A docked toolbar's expand button at fixed control sizes: when it shows,
// where it goes, its menu of the controls that did not fit with the
// add-or-remove lists, hiding a control through the list and the reset.
#include "FixedBar.h"
#include "UiHarness.h"
#include "cmdbars/bars/Control.h"
#include "cmdbars/bars/ControlButton.h"
#include "cmdbars/bars/Controls.h"
#include "cmdbars/bars/PopupBar.h"

#include <gtest/gtest.h>

namespace {

class CSizedButton : public CTKPControlButton {
public:
    CSizedButton() = default;
    CSize GetSize(CDC*) override { return CSize(20, 20); }
};

constexpr DWORD kDockedHideWrap = TKPLM_HORZ | TKPLM_HORZDOCK | TKPLM_COMMIT | TKPLM_HIDEWRAP;

// A toolbar of five 20 x 20 buttons (a group from the third) in a frame's
// collection, in the classic theme.
struct ExpandHost {
    ExpandHost()
    {
        UseClassicTheme(host.bars);
        host.bars->customizable = TRUE;
        bar = host.bars->AddToolBar(L"Standard", TKPBAR_TOP);
        bar->BarID = 300;
        for (int i = 0; i < 5; ++i) {
            CTKPControl* control = bar->GetControls()->AddControl(new CSizedButton, 100 + i, L"", -1, FALSE);
            control->SetCaption(i == 0 ? L"&First" : L"Button");
            control->BeginGroup = i == 2;
        }
        bar->GetControls()->CreateOriginalControls();
        host.frame.ShowWindow(SW_SHOWNA);
        host.Layout();
    }
    ~ExpandHost()
    {
        if (CTKPMouseTracker* tracker = CTKPMouseTracker::GetIfAny())
            tracker->CloseAllTracking();
    }
    CTKPControl* At(int i) const { return bar->GetControls()->GetAt(i); }
    CTKPControl* Expand() const { return bar->GetControls()->FindControl(TKP_ID_EXPAND_TOOLBAR); }

    CBarsHost host;
    CTKPToolBar* bar;
};

BOOL AlwaysReset(CTKPToolBar*)
{
    return TRUE;
}

BOOL NeverReset(CTKPToolBar*)
{
    return FALSE;
}

TEST(ToolBarExpand, ShownWhenControlsDoNotFitOrAlways)
{
    struct Case {
        const char* name;
        BOOL always;
        int length;
        bool expandShown;
        int hidden;  // controls hidden because they did not fit
    };
    const Case cases[] = {
        {"fits, shown only when needed", FALSE, 400, false, 0},
        {"fits, always shown", TRUE, 400, true, 0},
        {"too short, shown when needed", FALSE, 80, true, 3},
        {"too short, always shown", TRUE, 80, true, 3},
    };
    for (const Case& c : cases) {
        ExpandHost e;
        e.host.bars->options->showExpandButtonAlways = c.always;
        CSize size = e.bar->CalcDockingLayout(c.length, kDockedHideWrap);
        CTKPControl* expand = e.Expand();
        ASSERT_NE(expand, nullptr) << c.name;
        EXPECT_TRUE(expand->m_bTemporary) << c.name;
        EXPECT_EQ(expand->GetType(), TKPCONTROL_BUTTONPOPUP) << c.name;
        EXPECT_EQ(expand->HideFlags == 0, c.expandShown) << c.name;
        int hidden = 0;
        for (int i = 0; i < 5; ++i)
            hidden += e.At(i)->HideFlags == TKPHIDE_WRAP ? 1 : 0;
        EXPECT_EQ(hidden, c.hidden) << c.name;
        if (c.expandShown) {
            // At the far end of the row, inside the bar.
            CRect rect = expand->GetRect();
            EXPECT_EQ(rect.right, size.cx - 2) << c.name;
            for (int i = 0; i < 5; ++i)
                if (e.At(i)->HideFlags == 0) {
                    EXPECT_LE(e.At(i)->GetRect().right, rect.left) << c.name << " control " << i;
                }
        }
    }
}

TEST(ToolBarExpand, QueryLeavesRoomForTheButton)
{
    // Asked for its size, a bar that shows the button only when needed
    // still claims the button's 11 pixels beyond its shortest layout, as a
    // bar that always shows it does.
    ExpandHost e;
    const DWORD query = TKPLM_HORZ | TKPLM_HORZDOCK | TKPLM_HIDEWRAP;
    e.host.bars->options->showExpandButtonAlways = TRUE;
    CSize always = e.bar->CalcDockingLayout(1, query);
    e.host.bars->options->showExpandButtonAlways = FALSE;
    CSize whenNeeded = e.bar->CalcDockingLayout(1, query);
    EXPECT_EQ(whenNeeded, always);
    e.bar->m_bShowExpandButton = FALSE;
    EXPECT_EQ(e.bar->CalcDockingLayout(1, query).cx, always.cx - 11);
}

TEST(ToolBarExpand, MenuHoldsTheHiddenControlsAndTheAddRemoveList)
{
    ExpandHost e;
    e.host.bars->options->showExpandButtonAlways = FALSE;
    e.bar->CalcDockingLayout(80, kDockedHideWrap);
    CTKPControl* expand = e.Expand();
    ASSERT_EQ(expand->HideFlags, 0u);
    expand->OnClick(FALSE, expand->GetRect().CenterPoint());
    CTKPCommandBar* popup = expand->GetCommandBar();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->IsKindOf(RUNTIME_CLASS(CTKPPopupToolBar)));
    EXPECT_TRUE(popup->GetSafeHwnd() && popup->IsWindowVisible());
    CTKPControls* items = popup->GetControls();
    // The three buttons that did not fit, without their group mark, then
    // "&Add or Remove Buttons".
    ASSERT_EQ(items->GetCount(), 4);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(items->GetAt(i)->GetID(), 102 + i);
        EXPECT_EQ(items->GetAt(i)->HideFlags, 0u);
        EXPECT_FALSE(items->GetAt(i)->BeginGroup);
    }
    CTKPControl* addRemove = items->GetAt(3);
    EXPECT_EQ(addRemove->GetCaption(), CString(L"&Add or Remove Buttons"));
    EXPECT_TRUE(addRemove->BeginGroup);
    // Its list: one submenu per bar of the row, then the customize command.
    CTKPControls* bars = addRemove->GetCommandBar()->GetControls();
    ASSERT_EQ(bars->GetCount(), 2);
    EXPECT_EQ(bars->GetAt(0)->GetCaption(), CString(L"Standard"));
    EXPECT_TRUE(bars->GetAt(0)->GetEnabled());
    EXPECT_EQ(bars->GetAt(1)->GetID(), static_cast<int>(TKP_ID_CUSTOMIZE));
    auto* list = DYNAMIC_DOWNCAST(CTKPPopupBar, bars->GetAt(0)->GetCommandBar());
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->DoubleGripper);
    // Five check entries and "Reset".
    ASSERT_EQ(list->GetControls()->GetCount(), 6);
    EXPECT_EQ(list->GetControls()->GetAt(0)->GetCaption(), CString(L"&First"));
    EXPECT_TRUE(list->GetControls()->GetAt(0)->GetChecked());
    EXPECT_EQ(list->GetControls()->GetAt(5)->GetCaption(), CString(L"Reset"));
    EXPECT_TRUE(list->GetControls()->GetAt(5)->BeginGroup);
}

TEST(ToolBarExpand, HidingThroughTheListAndResetBringsItBack)
{
    ExpandHost e;
    CTKPPopupBar* list = CTKPPopupBar::CreatePopupBar(e.host.bars);
    e.bar->FillAddRemoveList(list);
    ASSERT_EQ(list->GetControls()->GetCount(), 6);
    CTKPControl* second = list->GetControls()->GetAt(1);
    second->OnExecute();
    EXPECT_EQ(e.At(1)->HideFlags & TKPHIDE_CUSTOMIZE, static_cast<DWORD>(TKPHIDE_CUSTOMIZE));
    EXPECT_FALSE(second->GetChecked());
    EXPECT_TRUE(e.bar->GetControls()->IsChanged());
    second->OnExecute();
    EXPECT_EQ(e.At(1)->HideFlags & TKPHIDE_CUSTOMIZE, 0u);
    second->OnExecute();

    // A control the user removed comes back in the list, unchecked, from
    // the originals.
    e.bar->GetControls()->RemoveAt(3);
    CTKPPopupBar* again = CTKPPopupBar::CreatePopupBar(e.host.bars);
    e.bar->FillAddRemoveList(again);
    ASSERT_EQ(again->GetControls()->GetCount(), 6);
    EXPECT_EQ(e.bar->GetControls()->GetAt(3)->GetID(), 103);
    EXPECT_EQ(e.bar->GetControls()->GetAt(3)->HideFlags & TKPHIDE_CUSTOMIZE, static_cast<DWORD>(TKPHIDE_CUSTOMIZE));
    EXPECT_FALSE(again->GetControls()->GetAt(3)->GetChecked());
    EXPECT_TRUE(again->GetControls()->GetAt(3)->GetEnabled());

    // Cancel keeps the change, OK restores the originals.
    auto* previous = CTKPToolBar::s_pfnConfirmReset;
    CTKPToolBar::s_pfnConfirmReset = &NeverReset;
    e.bar->ResetToolBar();
    EXPECT_TRUE(e.bar->GetControls()->IsChanged());
    CTKPToolBar::s_pfnConfirmReset = &AlwaysReset;
    again->GetControls()->GetAt(5)->OnExecute();  // "Reset"
    CTKPToolBar::s_pfnConfirmReset = previous;
    EXPECT_FALSE(e.bar->GetControls()->IsChanged());
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(e.At(i)->HideFlags & TKPHIDE_CUSTOMIZE, 0u) << i;
    list->InternalRelease();
    again->InternalRelease();
}

// Building the list takes out the controls the user hid and merges them
// in again: the toolbar's selection and open popup keep naming their controls.
TEST(ToolBarExpand, TheListKeepsTheToolbarsSelectionAndOpenPopup)
{
    ExpandHost e;
    e.At(0)->HideFlags |= TKPHIDE_CUSTOMIZE;  // hidden by the user, before the others
    CTKPControl* selected = e.At(2);
    CTKPControl* open = e.At(4);
    e.bar->m_nSelected = 2;
    e.bar->m_nPopuped = 4;
    CTKPPopupBar* list = CTKPPopupBar::CreatePopupBar(e.host.bars);
    e.bar->FillAddRemoveList(list);
    ASSERT_EQ(e.bar->GetControl(e.bar->GetSelected()), selected);
    ASSERT_EQ(e.bar->GetControl(e.bar->GetPopuped()), open);
    e.bar->m_nSelected = e.bar->m_nPopuped = -1;
    list->InternalRelease();
}

TEST(ToolBarExpand, FindSameControlMatchesIdAndType)
{
    ExpandHost e;
    CTKPControls* controls = e.bar->GetControls();
    EXPECT_EQ(CTKPToolBar::FindSameControl(controls, e.At(2), 0), 2);
    EXPECT_EQ(CTKPToolBar::FindSameControl(controls, e.At(2), 3), -1);
    CTKPControls other;
    CTKPControl* popup = other.Add(TKPCONTROL_POPUP, 0);
    popup->Id = 102;
    EXPECT_EQ(CTKPToolBar::FindSameControl(controls, popup, 0), -1);
}

}  // namespace
