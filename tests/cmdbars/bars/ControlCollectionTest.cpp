// The control collection as customization uses it: clones and copies of
// controls and bars, comparison, duplicates and the original controls.
#include "BarTestKit.h"
#include "BarsTestApp.h"
#include "cmdbars/bars/Control.h"
#include "cmdbars/bars/ControlButton.h"
#include "cmdbars/bars/ControlComboBox.h"
#include "cmdbars/bars/ControlCustom.h"
#include "cmdbars/bars/ControlEdit.h"
#include "cmdbars/bars/ControlLabel.h"
#include "cmdbars/bars/Controls.h"
#include "cmdbars/bars/ToolBar.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

// Returns a new button that the caller must either hand to a collection through AddControl or end
// with InternalRelease.
CTKPControl* Button(int id, LPCWSTR caption)
{
    auto* control = new CTKPControlButton;
    control->Id = id;
    control->SetCaption(caption);
    return control;
}

}  // namespace

// Each case changes one property on a fresh clone and compares in both directions, so cases cannot
// affect each other and Compare has to be symmetric.
TEST(ControlCompare, WhatCountsAsAChange)
{
    struct Case {
        const char* name;
        std::function<void(CTKPControl*)> change;
        bool equal;
    };
    // The originals have id 7, so IconId 7 only repeats what the control would show anyway and
    // counts as equal, while CustomIconId 99 is a change. Of the hide flags, TKPHIDE_CUSTOMIZE
    // counts and TKPHIDE_WRAP does not. Tag, Category and the check state also stay out of the
    // comparison.
    const Case cases[] = {
        {"nothing", [](CTKPControl*) {}, true},
        {"caption", [](CTKPControl* c) { c->Caption = L"Other"; }, false},
        {"custom caption", [](CTKPControl* c) { c->CustomCaption = L"Mine"; }, false},
        {"tooltip", [](CTKPControl* c) { c->TooltipText = L"tip"; }, false},
        {"description", [](CTKPControl* c) { c->DescriptionText = L"d"; }, false},
        {"parameter", [](CTKPControl* c) { c->Parameter = L"p"; }, false},
        {"id", [](CTKPControl* c) { c->Id = 8; }, false},
        {"flags", [](CTKPControl* c) { c->Flags = 0x1; }, false},
        {"group", [](CTKPControl* c) { c->BeginGroup = TRUE; }, false},
        {"style", [](CTKPControl* c) { c->Style = TKPSTYLE_CAPTION; }, false},
        {"custom icon", [](CTKPControl* c) { c->CustomIconId = 99; }, false},
        {"own icon equal to the id", [](CTKPControl* c) { c->IconId = 7; }, true},
        {"hidden by the user", [](CTKPControl* c) { c->HideFlags = TKPHIDE_CUSTOMIZE; }, false},
        {"hidden for lack of room", [](CTKPControl* c) { c->HideFlags = TKPHIDE_WRAP; }, true},
        {"tag", [](CTKPControl* c) { c->Tag = 5; }, true},
        {"category", [](CTKPControl* c) { c->Category = L"File"; }, true},
        {"checked", [](CTKPControl* c) { c->m_bChecked = 1; }, true},
    };
    for (const Case& test : cases) {
        CTKPControl* original = Button(7, L"&Open");
        CTKPControl* changed = original->Clone();
        // Stops the test here if cloning failed, since the change functions dereference the clone.
        ASSERT_NE(changed, nullptr);
        EXPECT_TRUE(changed->IsKindOf(RUNTIME_CLASS(CTKPControlButton)));
        test.change(changed);
        // Compare gives a BOOL; testing it against FALSE turns it into a bool that can be matched
        // with the expected value.
        EXPECT_EQ(original->Compare(changed) != FALSE, test.equal) << test.name;
        EXPECT_EQ(changed->Compare(original) != FALSE, test.equal) << test.name;
        // Neither button went into a collection, so both references are released here.
        original->InternalRelease();
        changed->InternalRelease();
    }
}

// Two popups are equal when the contents of their popup bars are, even if the bars are different
// objects.
TEST(ControlCompare, PopupsCompareTheirPopupBars)
{
    OwnedBar menu;
    menu.Controls()->AddControl(Button(1, L"One"));
    auto* popup = new CTKPControlPopup;
    popup->SetCaption(L"&File");
    popup->SetCommandBar(menu.bar);

    // With FALSE the clone points at the very same popup bar; with TRUE it gets a bar of its own,
    // so the later caption edit reaches the deep copy and not the original.
    CTKPControl* shared = popup->Clone(FALSE);
    CTKPControl* deep = popup->Clone(TRUE);
    ASSERT_NE(deep->GetCommandBar(), nullptr);
    EXPECT_EQ(shared->GetCommandBar(), menu.bar);
    EXPECT_NE(deep->GetCommandBar(), menu.bar);
    EXPECT_TRUE(deep->GetCommandBar()->IsKindOf(RUNTIME_CLASS(CTKPToolBar)));
    EXPECT_TRUE(popup->Compare(deep));
    // A change inside the copied popup makes the popups differ.
    deep->GetCommandBar()->GetControls()->GetAt(0)->Caption = L"Two";
    EXPECT_FALSE(popup->Compare(deep));
    // A button is never like a popup.
    CTKPControl* button = Button(0, L"&File");
    // The button takes the popup's caption and a popup type, so neither of these can be what makes
    // the comparison fail.
    button->Type = TKPCONTROL_POPUP;
    EXPECT_FALSE(popup->Compare(button));

    button->InternalRelease();
    deep->InternalRelease();
    shared->InternalRelease();
    popup->InternalRelease();
}

// Temporary controls are the ones added with TRUE as the last argument of Add. They are neither
// copied by Duplicate nor counted by Compare.
TEST(ControlCollection, DuplicateLeavesOutTemporaryControlsAndCompareSkipsThem)
{
    OwnedBar owner;
    CTKPControls* controls = owner.Controls();
    controls->AddControl(Button(1, L"One"));
    controls->AddControl(Button(2, L"Two"));
    // The temporary control goes in ahead of Two, so the copy has to number its controls itself:
    // Two is at index 1 there.
    controls->Add(TKPCONTROL_BUTTON, 3, nullptr, 1, TRUE);
    CTKPControls* copy = controls->Duplicate();
    ASSERT_EQ(copy->GetCount(), 2);
    EXPECT_EQ(copy->GetAt(1)->GetID(), 2);
    EXPECT_EQ(copy->GetAt(1)->m_nIndex, 1);
    EXPECT_NE(copy->GetAt(0), controls->GetAt(0));
    // The source holds three controls and the copy two, yet they are equal because the temporary
    // one is skipped on either side.
    EXPECT_TRUE(controls->Compare(copy));
    EXPECT_TRUE(copy->Compare(controls));
    // Added without the temporary argument, this control counts, so three permanent controls now
    // stand against two.
    copy->Add(TKPCONTROL_BUTTON, 4);
    EXPECT_FALSE(controls->Compare(copy));
    EXPECT_FALSE(copy->Compare(controls));
    copy->InternalRelease();
}

// IsChanged compares the controls with the stored originals and answers TRUE when there are none.
// The steps below make a change, undo it and check again.
TEST(ControlCollection, OriginalControlsTellWhetherTheUserChangedTheBar)
{
    OwnedBar owner;
    CTKPControls* controls = owner.Controls();
    EXPECT_TRUE(controls->IsChanged());  // no originals
    // Loading the toolbar resource also stores the originals, so the bar starts out unchanged.
    ASSERT_TRUE(owner.bar->LoadToolBar(128, FALSE));
    ASSERT_NE(controls->GetOriginalControls(), nullptr);
    EXPECT_FALSE(controls->IsChanged());
    controls->GetAt(2)->HideFlags |= TKPHIDE_CUSTOMIZE;
    EXPECT_TRUE(controls->IsChanged());
    // Takes the first change back, so that the next result comes from the removal alone.
    controls->GetAt(2)->HideFlags = 0;
    controls->RemoveAt(0);
    EXPECT_TRUE(controls->IsChanged());
    // Puts a copy of the first original back at position 0. Equal content in the same order is
    // enough; it need not be the removed object.
    controls->AddClone(controls->GetOriginalControls()->GetAt(0), 0);
    EXPECT_FALSE(controls->IsChanged());
    // A temporary control does not count.
    controls->Add(TKPCONTROL_BUTTON, 9400, nullptr, -1, TRUE);
    EXPECT_FALSE(controls->IsChanged());
    // Without originals the answer is TRUE again, as at the start.
    controls->ClearOriginalControls();
    EXPECT_TRUE(controls->IsChanged());
}

TEST(ControlCollection, RemovingTheSelectedControlClearsTheSelection)
{
    OwnedBar owner;
    CTKPControls* controls = owner.Controls();
    // Ids 1 to 3 land at indexes 0 to 2.
    for (int id = 1; id <= 3; ++id)
        controls->AddControl(Button(id, L"B"));
    // Only a bar with a window selects.
    ASSERT_TRUE(owner.bar->CreateEx(0, AfxRegisterWndClass(0), L"", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
    owner.bar->SetSelected(1);
    // Any renumbering leaves nothing selected: the index may name another control now.
    controls->RemoveAt(2);
    EXPECT_EQ(owner.bar->m_nSelected, -1);
    // The removal above cleared the selection, so it is set again before the selected control
    // itself is removed.
    owner.bar->SetSelected(1);
    controls->RemoveAt(1);
    EXPECT_EQ(owner.bar->m_nSelected, -1);
    // Three controls less the two removed leave one.
    EXPECT_EQ(controls->GetCount(), 1);
    controls->RemoveAt(5);  // outside: nothing
    EXPECT_EQ(controls->GetCount(), 1);
}

TEST(ToolBarCopy, CloneTakesSettingsAndCopiesOfTheControls)
{
    OwnedBar owner;
    owner.bar->Title = L"Standard";
    owner.bar->BarID = 128;
    owner.bar->Flags = 0x3F;
    owner.bar->BuiltIn = FALSE;
    owner.bar->TearOff = TRUE;
    owner.bar->IconSize = CSize(24, 24);
    owner.Controls()->AddControl(Button(1, L"One"));
    // This temporary control must not reach the clone, which is why the clone is expected to hold
    // one control and not two.
    owner.Controls()->Add(TKPCONTROL_BUTTON, 2, nullptr, -1, TRUE);
    CTKPCommandBar* clone = owner.bar->Clone(TRUE);
    ASSERT_NE(clone, nullptr);
    // DYNAMIC_DOWNCAST gives null for another class, so the check below also proves that the clone
    // is a toolbar.
    auto* toolBar = DYNAMIC_DOWNCAST(CTKPToolBar, clone);
    ASSERT_NE(toolBar, nullptr);
    EXPECT_EQ(toolBar->Title, CString(L"Standard"));
    EXPECT_EQ(toolBar->BarID, 128);
    EXPECT_EQ(toolBar->Flags, 0x3Fu);
    EXPECT_FALSE(toolBar->BuiltIn);
    EXPECT_TRUE(toolBar->TearOff);
    EXPECT_EQ(toolBar->IconSize, CSize(24, 24));
    ASSERT_EQ(toolBar->GetControls()->GetCount(), 1);
    CTKPControl* copied = toolBar->GetControls()->GetAt(0);
    EXPECT_NE(copied, owner.Controls()->GetAt(0));
    // The copied control must belong to the clone and not to the bar it was copied from.
    EXPECT_EQ(copied->GetParent(), clone);
    EXPECT_EQ(copied->Caption, CString(L"One"));
    // Ends the clone's reference; toolBar and copied refer to the same clone and its control, so
    // nothing may use them afterwards.
    clone->InternalRelease();
}

namespace {

}  // namespace

TEST(ControlCollection, AddMakesPopupsWithTheirPopupBars)
{
    struct Case {
        int type;
        // For these types the id names the menu resource that fills the popup bar, and 0 loads
        // none.
        int id;
        const wchar_t* caption;  // from the menu resource's first item
        int items;               // in the popup bar
        int controlId;           // a plain popup keeps id 0
    };
    // Menu 128 gives a plain popup its caption and two items but not its id, which stays 0. The
    // button and split button popups keep the id they were made with.
    const Case cases[] = {
        {TKPCONTROL_POPUP, 0, L"", 0, 0},
        {TKPCONTROL_POPUP, 128, L"&File", 2, 0},
        {TKPCONTROL_BUTTONPOPUP, 129, L"&File", 1, 129},
        {TKPCONTROL_SPLITBUTTONPOPUP, 128, L"&File", 2, 128},
        {TKPCONTROL_POPUP, 4242, L"", 0, 0},  // no such menu: an empty popup
    };
    for (const Case& c : cases) {
        // A new collection for each case keeps the controls of earlier cases out of it.
        CTKPControls controls;
        CTKPControl* control = controls.Add(c.type, c.id);
        ASSERT_NE(control, nullptr) << c.type << "/" << c.id;
        EXPECT_TRUE(control->IsKindOf(RUNTIME_CLASS(CTKPControlPopup))) << c.id;
        EXPECT_EQ(control->GetType(), c.type);
        EXPECT_EQ(control->GetID(), c.controlId) << c.type << "/" << c.id;
        EXPECT_EQ(control->GetCaption(), CString(c.caption)) << c.id;
        CTKPCommandBar* popup = control->GetCommandBar();
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->GetType(), TKPBARTYPE_POPUP);
        EXPECT_EQ(popup->GetControls()->GetCount(), c.items) << c.type << "/" << c.id;
    }
}

TEST(ControlCollection, TypesMakeTheirOwnClasses)
{
    CTKPControls controls;
    const std::pair<int, CRuntimeClass*> builtIn[] = {
        {TKPCONTROL_COMBOBOX, RUNTIME_CLASS(CTKPControlComboBox)},
        {TKPCONTROL_EDIT, RUNTIME_CLASS(CTKPControlEdit)},
        {TKPCONTROL_CUSTOM, RUNTIME_CLASS(CTKPControlCustom)},
        {TKPCONTROL_LABEL, RUNTIME_CLASS(CTKPControlLabel)},
    };
    for (const auto& [type, runtimeClass] : builtIn) {
        CTKPControl* control = controls.Add(type, 5);
        ASSERT_NE(control, nullptr) << type;
        // This asks for the exact class, where IsKindOf would also accept a derived one.
        EXPECT_EQ(control->GetRuntimeClass(), runtimeClass) << type;
        EXPECT_EQ(control->GetType(), type);
        EXPECT_EQ(control->GetID(), 5);
    }
    // For types 9 and 0 Add returns null and adds nothing, so the count stays at the four controls
    // made above.
    EXPECT_EQ(controls.Add(9, 5), nullptr);
    EXPECT_EQ(controls.Add(0, 5), nullptr);
    EXPECT_EQ(controls.GetCount(), 4);
}

// A recursive search looks into the popup bars of popup controls (types 2
// to 4) only: the list of a combo box is not searched.
TEST(ControlCollection, RecursiveFindSearchesThePopupsOfPopupControlsOnly)
{
    CTKPControls controls;
    CTKPControl* combo = controls.Add(TKPCONTROL_COMBOBOX, 5);
    ASSERT_NE(combo, nullptr);
    ASSERT_NE(combo->GetCommandBar(), nullptr);
    combo->GetCommandBar()->GetControls()->AddControl(Button(77, L"In the list"));
    CTKPControl* popup = controls.Add(TKPCONTROL_POPUP, 0);
    ASSERT_NE(popup, nullptr);
    // AddControl returns the control it added, so the search result can be checked by pointer.
    CTKPControl* inPopup = popup->GetCommandBar()->GetControls()->AddControl(Button(88, L"In the popup"));
    // The last argument turns on the search in nested bars. Even then, button 77 in the combo
    // box's list is not found.
    EXPECT_EQ(controls.FindControl(0, 77, FALSE, TRUE), nullptr);
    EXPECT_EQ(controls.FindControl(0, 88, FALSE, TRUE), inPopup);
    // Without recursion, button 88 is out of reach because it sits in the popup's bar and not in
    // this collection.
    EXPECT_EQ(controls.FindControl(0, 88, FALSE, FALSE), nullptr);
}
