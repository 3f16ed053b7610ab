// Bars and controls as accessible objects, their IAccessible methods called
// directly: children, names, roles, states, locations, hit tests and the
// default action.
#include "BarsTestApp.h"
#include "TestWindows.h"
#include "cmdbars/bars/Control.h"
#include "cmdbars/bars/ControlButton.h"
#include "cmdbars/bars/Controls.h"
#include "cmdbars/bars/PopupBar.h"
#include "cmdbars/bars/ToolBar.h"

#include "AccVariant.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Calls the accessibility methods of a toolbar, its controls and a popup bar directly and checks
// what they return. AccessibleBar builds the scene for every test: a bar with three buttons and a
// popup control. Child id 0 (CHILDID_SELF) means the object itself and ids from 1 its children, so
// child n of the bar is the control at index n - 1. Strings and interface pointers returned
// through out parameters belong to the caller: Text frees the strings, and the tests release the
// pointers.
VARIANT (&Child)(long) = uitest::IntVariant;

// Copies the string and frees it, so a BSTR may be passed only once. A null string gives an empty
// result, which means a test for null has to look at the pointer itself.
std::wstring Text(BSTR text)
{
    std::wstring result = text ? text : L"";
    ::SysFreeString(text);
    return result;
}

// A toolbar window at (100, 50) with three 30 x 20 buttons and a popup
// control.
struct AccessibleBar {
    AccessibleBar()
    {
        bar = new CTKPToolBar;
        bar->Title = L"Standard";
        bar->Position = TKPBAR_TOP;
        // Commands executed on the bar end up in site.commands, where the default action test
        // looks for them.
        bar->m_pSite = &site;
        bar->m_bHideCaret = FALSE;
        // A popup window without a parent, so the rectangle is in screen coordinates and the
        // expected locations can be worked out from (100, 50).
        bar->CreateEx(0, AfxRegisterWndClass(0), L"bar", WS_POPUP | WS_VISIBLE, CRect(100, 50, 300, 80), nullptr, 0);
        const wchar_t* captions[] = {L"&Open", L"&Save\tCtrl+S", L"P&rint"};
        for (int i = 0; i < 3; ++i) {
            auto* button = new CTKPControlButton;
            // The ids are 700, 701 and 702 by index, which is how a command is traced back to its
            // button.
            button->Id = 700 + i;
            button->SetCaption(captions[i]);
            button->DescriptionText = L"does things";
            bar->GetControls()->AddControl(button);
            // Relative to the bar: button 1 covers x 30 to 60, which is 130 to 160 on the screen.
            button->SetRect(CRect(i * 30, 0, i * 30 + 30, 20));
        }
        popup = bar->GetControls()->Add(TKPCONTROL_POPUP, 0);
        popup->SetCaption(L"&More");
        popup->SetRect(CRect(90, 0, 120, 20));
    }
    ~AccessibleBar()
    {
        // A test may leave the bar in tracking mode, as the one selecting a control does, so
        // tracking ends before the bar is released.
        bar->SetTrackingMode(0, TRUE, FALSE);
        bar->InternalRelease();
    }
    CTKPControl* At(int i) const { return bar->GetControls()->GetAt(i); }
    // Only for children that exist: for an unknown id the call still succeeds but returns an empty
    // variant, whose lVal means nothing.
    long State(CTKPAccessible* object, long child = CHILDID_SELF) const
    {
        VARIANT state;
        EXPECT_EQ(object->AccGetState(Child(child), &state), S_OK);
        return state.lVal;
    }
    long Role(CTKPAccessible* object, long child = CHILDID_SELF) const
    {
        VARIANT role;
        EXPECT_EQ(object->AccGetRole(Child(child), &role), S_OK);
        return role.lVal;
    }

    // The bar holds a pointer to this object. It outlives the bar, because the destructor's body
    // releases the bar before the members are destroyed.
    CCommandSite site;
    CTKPToolBar* bar;
    CTKPControl* popup;
};

TEST(BarAccessibility, TheBarAndItsChildren)
{
    AccessibleBar a;
    long count = 0;
    EXPECT_EQ(a.bar->AccGetChildCount(&count), S_OK);
    EXPECT_EQ(count, 4);
    BSTR name = nullptr;
    EXPECT_EQ(a.bar->AccGetName(Child(CHILDID_SELF), &name), S_OK);
    EXPECT_EQ(Text(name), L"Standard");
    EXPECT_EQ(a.bar->AccGetName(Child(2), &name), S_OK);
    // The & that marks the access key is dropped, while the tab and the shortcut text behind it
    // stay in the name.
    EXPECT_EQ(Text(name), L"Save\tCtrl+S");
    // A child id the bar does not have gets an empty value.
    name = ::SysAllocString(L"stale");
    EXPECT_EQ(a.bar->AccGetName(Child(9), &name), S_OK);
    EXPECT_EQ(name, nullptr);
    EXPECT_EQ(a.Role(a.bar), ROLE_SYSTEM_TOOLBAR);
    // Asked through the bar, a button is a menu item; asked directly, the same button reports
    // itself as a push button.
    EXPECT_EQ(a.Role(a.bar, 1), ROLE_SYSTEM_MENUITEM);

    IDispatch* child = nullptr;
    ASSERT_EQ(a.bar->AccGetChild(Child(3), &child), S_OK);
    EXPECT_EQ(child, a.At(2)->GetAccessible());
    child->Release();
    // Starts out non-null to show that the call clears it: id 0 is the bar itself and not one of
    // its children.
    child = a.bar->GetAccessible();
    EXPECT_EQ(a.bar->AccGetChild(Child(0), &child), S_OK);
    EXPECT_EQ(child, nullptr);
    VARIANT value;
    value.vt = VT_I4;
    EXPECT_EQ(a.bar->AccGetRole(Child(9), &value), S_OK);
    EXPECT_EQ(value.vt, VT_EMPTY);
    value.vt = VT_I4;
    EXPECT_EQ(a.bar->AccGetState(Child(9), &value), S_OK);
    EXPECT_EQ(value.vt, VT_EMPTY);

    long left, top, width, height;
    EXPECT_EQ(a.bar->AccLocation(&left, &top, &width, &height, Child(2)), S_OK);
    // The bar's left edge 100 plus the button's offset 30; the top is the bar's 50 plus 0.
    EXPECT_EQ(left, 130);
    EXPECT_EQ(top, 50);
    EXPECT_EQ(width, 30);
    EXPECT_EQ(height, 20);
    EXPECT_EQ(a.bar->AccLocation(&left, &top, &width, &height, Child(9)), S_OK);
    // An unknown child succeeds with an empty rectangle, and the sum is a short check that all
    // four values were zeroed.
    EXPECT_EQ(left + top + width + height, 0);
}

TEST(BarAccessibility, SelectedControlIsFocusedSelectedAndHot)
{
    AccessibleBar a;
    // Tracking is turned on before the selection is made. Index 1 here is child id 2 in the checks
    // below.
    a.bar->SetTrackingMode(1, FALSE, TRUE);
    a.bar->SetSelected(1, TRUE);
    const long hot = STATE_SYSTEM_FOCUSED | STATE_SYSTEM_SELECTED | STATE_SYSTEM_HOTTRACKED;
    // Selectable is reported only when the bar is asked about a child; the control itself reports
    // just focusable.
    const long selectable = STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_SELECTABLE;
    EXPECT_EQ(a.State(a.bar, 2), selectable | hot);
    EXPECT_EQ(a.State(a.bar, 1), selectable);
    EXPECT_EQ(a.State(a.At(1)), STATE_SYSTEM_FOCUSABLE | hot);
    EXPECT_EQ(a.State(a.At(0)), STATE_SYSTEM_FOCUSABLE);
    a.bar->ShowWindow(SW_HIDE);
    EXPECT_EQ(a.State(a.bar) & STATE_SYSTEM_INVISIBLE, 0);  // the toolbar still wants to be shown
    a.bar->ShowWindow(SW_SHOWNA);
    a.bar->m_bVisible = FALSE;  // a bar that does not want to be shown, its window still up
    EXPECT_EQ(a.State(a.bar), STATE_SYSTEM_INVISIBLE);
    // The controls follow their bar: one that is not hidden itself is still invisible on a bar
    // that is.
    EXPECT_EQ(a.State(a.At(0)) & STATE_SYSTEM_INVISIBLE, STATE_SYSTEM_INVISIBLE);
}

TEST(BarAccessibility, ControlStatesAndRoles)
{
    AccessibleBar a;
    a.At(0)->m_bEnabled = FALSE;
    a.At(2)->m_bChecked = 1;
    EXPECT_EQ(a.State(a.At(0)), STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_UNAVAILABLE);
    EXPECT_EQ(a.State(a.At(2)), STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_CHECKED);
    EXPECT_EQ(a.State(a.popup), STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_HASPOPUP);
    // Hidden for any reason, also because it did not fit the bar.
    for (DWORD hide : {0x1u, 0x2u, 0x20u}) {
        a.At(1)->HideFlags = hide;
        EXPECT_EQ(a.State(a.At(1)), STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_INVISIBLE) << hide;
    }
    // Cleared because the same control is used again for the name and description checks below.
    a.At(1)->HideFlags = 0;
    EXPECT_EQ(a.Role(a.At(0)), ROLE_SYSTEM_PUSHBUTTON);
    EXPECT_EQ(a.Role(a.popup), ROLE_SYSTEM_BUTTONMENU);
    // On a popup bar a control is a menu item.
    CTKPCommandBar* menu = a.popup->GetCommandBar();
    CTKPControl* item = menu->GetControls()->Add(TKPCONTROL_BUTTON, 900);
    // The role depends on the bar the control sits on: the same type of control on the toolbar was
    // a push button.
    EXPECT_EQ(a.Role(item), ROLE_SYSTEM_MENUITEM);
    EXPECT_EQ(a.Role(menu), ROLE_SYSTEM_MENUPOPUP);

    BSTR text = nullptr;
    EXPECT_EQ(a.At(1)->AccGetName(Child(CHILDID_SELF), &text), S_OK);
    EXPECT_EQ(Text(text), L"Save\tCtrl+S");
    EXPECT_EQ(a.At(2)->AccGetName(Child(CHILDID_SELF), &text), S_OK);
    EXPECT_EQ(Text(text), L"Print");
    // Here a control differs from the bar, which answers an unknown child's name with S_OK and a
    // null string.
    EXPECT_EQ(a.At(1)->AccGetName(Child(1), &text), E_INVALIDARG);
    // Other requests for a child id the control does not have get an empty value.
    text = ::SysAllocString(L"stale");
    EXPECT_EQ(a.At(1)->AccGetDescription(Child(1), &text), S_OK);
    EXPECT_EQ(text, nullptr);
    VARIANT value;
    value.vt = VT_I4;
    EXPECT_EQ(a.At(1)->AccGetRole(Child(1), &value), S_OK);
    EXPECT_EQ(value.vt, VT_EMPTY);
    value.vt = VT_I4;
    EXPECT_EQ(a.At(1)->AccGetState(Child(1), &value), S_OK);
    EXPECT_EQ(value.vt, VT_EMPTY);
    IDispatch* none = a.At(1)->GetAccessible();
    EXPECT_EQ(a.At(1)->AccGetChild(Child(1), &none), S_OK);  // a button has no popup child
    EXPECT_EQ(none, nullptr);
    EXPECT_EQ(a.At(1)->AccGetDescription(Child(CHILDID_SELF), &text), S_OK);
    EXPECT_EQ(Text(text), L"does things");
    EXPECT_EQ(a.At(1)->AccGetDefaultAction(Child(CHILDID_SELF), &text), S_OK);
    EXPECT_EQ(Text(text), L"Click");
}

TEST(BarAccessibility, PopupFamily)
{
    AccessibleBar a;
    // Starts at a value no child count can have, so a call that writes nothing is noticed.
    long count = -1;
    EXPECT_EQ(a.popup->AccGetChildCount(&count), S_OK);
    // The popup bar is the popup control's one child; a plain button has none.
    EXPECT_EQ(count, 1);
    EXPECT_EQ(a.At(0)->AccGetChildCount(&count), S_OK);
    EXPECT_EQ(count, 0);
    IDispatch* dispatch = nullptr;
    ASSERT_EQ(a.popup->AccGetChild(Child(1), &dispatch), S_OK);
    EXPECT_EQ(dispatch, a.popup->GetCommandBar()->GetAccessible());
    dispatch->Release();
    // The control is its parent's child; an open popup's parent is the
    // control that opened it.
    ASSERT_EQ(a.At(0)->AccGetParent(&dispatch), S_OK);
    EXPECT_EQ(dispatch, a.bar->GetAccessible());
    dispatch->Release();
    auto* popupBar = DYNAMIC_DOWNCAST(CTKPPopupBar, a.popup->GetCommandBar());
    // Sets the link to the opening control by hand, so the parent can be checked without opening
    // the popup on the screen.
    popupBar->m_pControlPopup = static_cast<CTKPControlPopup*>(a.popup);
    ASSERT_EQ(popupBar->AccGetParent(&dispatch), S_OK);
    EXPECT_EQ(dispatch, a.popup->GetAccessible());
    dispatch->Release();
    // The link is removed again, because with it the parent would still be the control and the
    // failing case below could not be reached.
    popupBar->m_pControlPopup = nullptr;
    // Without a window the bar has no parent and no place.
    EXPECT_EQ(popupBar->AccGetParent(&dispatch), E_FAIL);
    // All four start non-zero, so the zero sum shows that the call wrote them.
    long left = 1, top = 1, width = 1, height = 1;
    EXPECT_EQ(popupBar->AccLocation(&left, &top, &width, &height, Child(CHILDID_SELF)), S_OK);
    EXPECT_EQ(left + top + width + height, 0);
    VARIANT hit;
    EXPECT_EQ(popupBar->AccHitTest(10, 10, &hit), S_FALSE);
    EXPECT_EQ(hit.vt, VT_EMPTY);
}

TEST(BarAccessibility, HitTests)
{
    AccessibleBar a;
    VARIANT hit;
    // On the bar this is the point (35, 5), inside button 1, which covers x 30 to 60 and y 0 to
    // 20.
    ASSERT_EQ(a.bar->AccHitTest(135, 55, &hit), S_OK);  // on the second button
    ASSERT_EQ(hit.vt, VT_DISPATCH);
    EXPECT_EQ(hit.pdispVal, a.At(1)->GetAccessible());
    // The variant carries a reference of its own, which has to be given back.
    hit.pdispVal->Release();
    // On the bar this is (150, 25): right of the popup control, which ends at 120, and below the
    // 20 pixel high controls, but inside the 200 by 30 window.
    ASSERT_EQ(a.bar->AccHitTest(250, 75, &hit), S_OK);  // inside the bar, on no control
    EXPECT_EQ(hit.vt, VT_I4);
    EXPECT_EQ(hit.lVal, CHILDID_SELF);
    EXPECT_EQ(a.bar->AccHitTest(10, 10, &hit), S_FALSE);

    EXPECT_EQ(a.At(1)->AccHitTest(135, 55, &hit), S_OK);
    // S_FALSE comes in two forms: a point elsewhere on the bar still returns CHILDID_SELF, while a
    // point outside the bar returns an empty variant.
    EXPECT_EQ(a.At(1)->AccHitTest(105, 55, &hit), S_FALSE);  // in the bar, on another control
    EXPECT_EQ(hit.lVal, CHILDID_SELF);
    EXPECT_EQ(a.At(1)->AccHitTest(10, 10, &hit), S_FALSE);
    EXPECT_EQ(hit.vt, VT_EMPTY);
}

TEST(BarAccessibility, DefaultActionAndSelect)
{
    AccessibleBar a;
    EXPECT_EQ(a.At(2)->AccDoDefaultAction(Child(CHILDID_SELF)), S_OK);
    ASSERT_EQ(a.site.commands.size(), 1u);
    // The command of the control at index 2, 700 + 2.
    EXPECT_EQ(a.site.commands[0], 702u);
    EXPECT_EQ(a.At(2)->AccSelect(SELFLAG_TAKEFOCUS, Child(CHILDID_SELF)), S_OK);
    // Taking the focus puts the bar into tracking mode as well as selecting the control.
    EXPECT_EQ(a.bar->m_nTrackingMode, 1);
    EXPECT_EQ(a.bar->GetSelected(), 2);
    // The control's own answer is the index 2, not a plain yes or no.
    EXPECT_EQ(a.At(2)->GetSelected(), 2);
}

TEST(BarAccessibility, WindowObjectRequests)
{
    AccessibleBar a;
    // The bar answers for its client and menu objects only; the answer is a
    // reference the caller takes (or an error where oleacc is missing).
    LRESULT client = a.bar->SendMessage(WM_GETOBJECT, 0, static_cast<LPARAM>(OBJID_CLIENT));
    // Only a positive result holds an object; zero and error codes have nothing to unpack.
    if (client > 0) {
        IAccessible* accessible = nullptr;
        using ObjectFromLresultFn = HRESULT(WINAPI*)(LRESULT, REFIID, WPARAM, void**);
        HMODULE oleacc = ::LoadLibraryW(L"oleacc.dll");
        auto fn = reinterpret_cast<ObjectFromLresultFn>(
            reinterpret_cast<void*>(::GetProcAddress(oleacc, "ObjectFromLresult")));
        ASSERT_NE(fn, nullptr);
        // Turns the message result back into an interface pointer. A result can be used for this
        // only once, and the pointer must be released.
        ASSERT_EQ(fn(client, IID_IAccessible, 0, reinterpret_cast<void**>(&accessible)), S_OK);
        long count = 0;
        EXPECT_EQ(accessible->get_accChildCount(&count), S_OK);
        EXPECT_EQ(count, 4);
        accessible->Release();
    }
    EXPECT_EQ(a.bar->SendMessage(WM_GETOBJECT, 0, static_cast<LPARAM>(OBJID_VSCROLL)), 0);
}

TEST(BarAccessibility, TheCommandTargetGivesTheInterfaceAndItsIdentity)
{
    AccessibleBar a;
    // A bar and a control each: their own interface lookup finds the
    // accessibility interface, and every interface of it is the same object.
    struct Object {
        // Both members point to one object through different bases: the target does the interface
        // lookup and holds the reference count, the other gives the expected interface.
        CCmdTarget* target;
        CTKPAccessible* accessible;
    } objects[] = {{a.bar, a.bar}, {a.At(1), a.At(1)}};
    for (const Object& o : objects) {
        // The count is compared with this starting value, since the object already has references
        // from its owners.
        const long before = o.target->m_dwRef;
        IAccessible* found = nullptr;
        ASSERT_EQ(static_cast<HRESULT>(o.target->ExternalQueryInterface(&IID_IAccessible, reinterpret_cast<void**>(&found))),
                  S_OK);
        EXPECT_EQ(found, o.accessible->GetAccessible());
        EXPECT_EQ(o.target->m_dwRef, before + 1);
        // Both requests must return the pointer already held. COM identifies an object by its
        // IUnknown, so a differing pointer there would look like another object.
        for (const IID* iid : {&IID_IUnknown, &IID_IDispatch}) {
            void* other = nullptr;
            ASSERT_EQ(found->QueryInterface(*iid, &other), S_OK);
            EXPECT_EQ(other, static_cast<void*>(found));
            static_cast<IUnknown*>(other)->Release();
        }
        found->Release();
        // Every reference taken in the loop has been released, so the count must be back where it
        // began; a higher one would mean a leaked reference.
        EXPECT_EQ(o.target->m_dwRef, before);
    }
}

}  // namespace
